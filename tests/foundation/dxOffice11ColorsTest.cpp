// The Office 2003 palette: the scheme decision, the three fixed palettes
// and what is derived from them, the system-colour palette (the portable
// build resolves system colours to the standard scheme), and the geometry
// and pixel maths of the drawing routines.
#include "dxOffice11.h"

#include <gtest/gtest.h>

#include "GeometryPrinters.h"

namespace {

// One theme as the system reports it, with the scheme it should map to. A major version below 6
// means before Vista, where the file name counts too.
struct TSchemeCase {
  const char16_t* FileName;
  const char16_t* ColorName;
  Integer MajorVersion;
  TdxOffice11Scheme Expected;
};

TEST(dxOffice11Colors, SchemeOfTheme) {
  // The rows mix upper and lower case in both file and colour names, because neither comparison
  // may depend on case: LUNA.MSSTYLES and HOMESTEAD have to match.
  const TSchemeCase Cases[] = {
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"HomeStead", 5, schHomestead},
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\LUNA.MSSTYLES", u"NormalColor", 5, schNormalColor},
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", u"metallic", 5, schMetallic},
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", u"Blue", 5, schUnknown},
      // Another file before Vista: unknown whatever the colour.
      {u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"NormalColor", 5, schUnknown},
      {u"", u"NormalColor", 5, schUnknown},
      // From Vista on the colour name alone decides.
      {u"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles", u"normalcolor", 6, schNormalColor},
      {u"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles", u"HOMESTEAD", 10, schHomestead},
      {u"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles", u"Blue", 10, schUnknown},
  };
  for (const TSchemeCase& C : Cases)
    EXPECT_EQ(dxOffice11SchemeOfTheme(C.FileName, C.ColorName, C.MajorVersion), C.Expected)
        << String(C.FileName).size() << " " << C.MajorVersion << " " << C.Expected;
}

TEST(dxOffice11Colors, SchemePalettes) {
  // The order matters: the loop index S also picks the row of Office11Colors and the entry of
  // Percents, so a scheme moved here must move in both.
  const TdxOffice11Scheme Schemes[] = {schNormalColor, schHomestead, schMetallic};
  const Integer Percents[] = {41, 125, 40};
  for (Integer S = 0; S < 3; ++S) {
    SCOPED_TRACE(S);
    // The second argument says whether visual styles are on; with false even a known scheme would
    // get the system palette.
    InitOffice11Colors(Schemes[S], true);
    EXPECT_EQ(GetOffice11Scheme(), Schemes[S]);
    EXPECT_TRUE(IsXPStandardScheme());
    EXPECT_EQ(GradientPercent, Percents[S]);
    for (Integer I = 0; I < dxOffice11SchemeColorCount; ++I)
      EXPECT_EQ(*dxOffice11SchemeColorGlobals[I], Office11Colors[S][I]) << I;

    for (Integer I = 0; I < 3; ++I) {
      // Six border colours come from three pairs of mark colours: 0 to 2 mix the first mark colour
      // at 90 % with the toolbar colour, 3 to 5 mix the second at 50 % with the bar border.
      EXPECT_EQ(dxOffice11BarBorderMarkColors[I],
                dxGetMiddleRGB(dxOffice11BarMarkColors1[I], dxOffice11ToolbarsColor1, 90));
      EXPECT_EQ(dxOffice11BarBorderMarkColors[3 + I],
                dxGetMiddleRGB(dxOffice11BarMarkColors2[I], dxOffice11BarBorderColors[1], 50));
    }
    EXPECT_EQ(dxOffice11BarMarkArrowColor1, clBlack);
    EXPECT_EQ(dxOffice11BarMarkArrowColor2, clWhite);
    EXPECT_EQ(dxOffice11BarFloatingCaptionTextColor1, clWhite);
    EXPECT_EQ(dxOffice11BarFloatingCaptionTextColor2, clBlack);
    EXPECT_EQ(dxOffice11BarFloatingCaptionTextColor3, clBlack);
    // A fixed value in all three schemes; the system palette uses the button face here instead.
    EXPECT_EQ(dxOffice11GroupIndentColor, 0xC9EEFD);
    EXPECT_EQ(dxOffice11GroupRowSeparatorColor, dxOffice11BarBorderColors[1]);
    EXPECT_EQ(dxOffice11NavPaneSplitterColor1, dxOffice11NavPaneHeaderColor1);
    EXPECT_EQ(dxOffice11NavPaneSplitterColor2, dxOffice11NavPaneHeaderColor2);
    // Shared by both palettes.
    EXPECT_EQ(dxOffice11BarFloatingBorderColor3, dxOffice11ToolbarsColor1);
    EXPECT_EQ(dxOffice11BarFloatingCaptionColor, dxOffice11BarFloatingBorderColor1);
    EXPECT_EQ(dxOffice11DropDownBorderColor2, dxOffice11MenuColor);
    EXPECT_EQ(dxOffice11MenuDownedColor1, dxOffice11ToolbarsColor1);
    EXPECT_EQ(dxOffice11MenuIndentColor1, dxOffice11ToolbarsColor1);
    EXPECT_EQ(dxOffice11MenuDownedColor2, dxOffice11ToolbarsColor2);
    EXPECT_EQ(dxOffice11MenuIndentColor2, dxOffice11ToolbarsColor2);
    // Mixing with black at 92 % gives a slightly darker toolbar colour.
    EXPECT_EQ(dxOffice11MenuNonRecentIndentColor1, dxGetMiddleRGB(dxOffice11ToolbarsColor1, clBlack, 92));
    EXPECT_EQ(dxOffice11MenuNonRecentIndentColor2, dxGetMiddleRGB(dxOffice11ToolbarsColor2, clBlack, 92));
    EXPECT_EQ(dxOffice11DetachableSelectedColor, dxOffice11ToolbarSelectedColor);
    EXPECT_EQ(dxOffice11StaticBorderColor, dxOffice11DropDownBorderColor1);
    EXPECT_EQ(dxOffice11ControlBorderColor, dxOffice11DropDownBorderColor1);
    EXPECT_EQ(dxOffice11DateHeaderColor, dxOffice11DockColor1);
    // This is the first of the 50 % mixes checked above, so a change to that mix changes this
    // entry too.
    EXPECT_EQ(dxOffice11InPlaceSubItemColor, dxOffice11BarBorderMarkColors[3]);
    EXPECT_EQ(dxOffice11InPlaceSubItemTextColor, clWhite);
  }
}

// A few entries worked by hand, so that a wrong mix or table order shows.
TEST(dxOffice11Colors, PaletteSpotValues) {
  InitOffice11Colors(schNormalColor, true);
  EXPECT_EQ(dxOffice11ToolbarsColor1, 0xFEECDD);
  EXPECT_EQ(dxOffice11BarMarkColors2[0], 0x913500);
  EXPECT_EQ(dxOffice11BarMarkColors1[0], 0xF1A675);
  EXPECT_EQ(dxOffice11NavPaneHeaderFontColor, 0xFFFFFF);
  // Colours are written blue, green, red. For blue, 241 x 90 % + 254 x 10 % = 242.3, which gives
  // 0xF2.
  EXPECT_EQ(dxOffice11BarBorderMarkColors[0], 0xF2AD7F);        // 90 % of 0xF1A675 over 0xFEECDD
  // Blue is 254 x 92 % = 233.68 and has to come out as 234, 0xEA; cutting off the fraction would
  // give 0xE9.
  EXPECT_EQ(dxOffice11MenuNonRecentIndentColor1, 0xEAD9CB);     // 92 % of 0xFEECDD over black

  // The palettes are switched without a reset in between, so each call has to replace what the
  // last one left in the globals.
  InitOffice11Colors(schHomestead, true);
  EXPECT_EQ(GradientPercent, 125);
  EXPECT_EQ(dxOffice11ToolbarsColor2, 0x91C6B7);
  EXPECT_EQ(dxOffice11SelectedBorderColor, 0x385D3F);

  InitOffice11Colors(schMetallic, true);
  EXPECT_EQ(dxOffice11MenuColor, 0xFFFAFD);
  EXPECT_EQ(dxOffice11NavPaneHeaderColor2, 0x916F70);
}

// The portable build resolves system colours to the standard scheme; under
// Wine the system's own colours stand, so the worked values hold only there.
bool StandardSystemColors() {
  // The literal values in the tests are worked from these three colours, so all three must match
  // before the literals can be compared.
  return ColorToRGB(clBtnFace) == 0xF0F0F0 && ColorToRGB(clBtnShadow) == 0xA0A0A0 &&
         ColorToRGB(clWindow) == 0xFFFFFF;
}

// Without visual styles a known scheme still takes the system colours.
TEST(dxOffice11Colors, SystemPalette) {
  // clBtnFace and clBtnShadow are system colour codes, not RGB values, so they are resolved before
  // being compared with palette entries.
  const TColor Face = ColorToRGB(clBtnFace), Shadow = ColorToRGB(clBtnShadow);
  for (TdxOffice11Scheme Scheme : {schUnknown, schHomestead}) {
    SCOPED_TRACE(Scheme);
    // Each round fails a different condition for the fixed palettes: first an unknown scheme with
    // visual styles on, then a known scheme with them off.
    InitOffice11Colors(Scheme, Scheme == schUnknown);
    EXPECT_FALSE(IsXPStandardScheme());
    // The scheme is reported as given even though its palette is not used. Only IsXPStandardScheme
    // tells which kind of palette is in force.
    EXPECT_EQ(GetOffice11Scheme(), Scheme);
    EXPECT_EQ(GradientPercent, 75);

    if (StandardSystemColors()) {
      // Face 0xF0F0F0, shadow 0xA0A0A0, window white.
      EXPECT_EQ(dxOffice11DockColor2, 0xFCFCFC);
      EXPECT_EQ(dxOffice11ToolbarsColor1, 0xFCFCFC);
      // 240 x 96 % = 230.4 and 255 x 4 % = 10.2. The result 240 fits each part being rounded
      // before the sum, 230 + 10; rounding the sum of 240.6 would give 241.
      EXPECT_EQ(dxOffice11ToolbarsColor2, 0xF0F0F0);
      EXPECT_EQ(dxOffice11BarFingerColor1, 0xB7B7B7);
    }
    EXPECT_EQ(dxOffice11DockColor1, Face);
    // The percentage belongs to the first colour: 20 % of 240 plus 80 % of 255 is 48 + 204 = 252,
    // the 0xFC above.
    EXPECT_EQ(dxOffice11DockColor2, dxGetMiddleRGB(clBtnFace, clWindow, 20));
    EXPECT_EQ(dxOffice11ToolbarsColor2, dxGetMiddleRGB(clBtnFace, clWindow, 96));
    EXPECT_EQ(dxOffice11BarMarkColors2[0], Shadow);
    EXPECT_EQ(dxOffice11BarMarkColors1[0], dxGetMiddleRGB(clBtnShadow, clWindow, 74));
    EXPECT_EQ(dxOffice11BarMarkColors1[1], dxGetNearestColor(GetLightColor(-15, 29, 86)));
    EXPECT_EQ(dxOffice11BarMarkColors2[2], dxGetNearestColor(GetLightColor(42, 11, 47)));
    EXPECT_EQ(dxOffice11BarBorderMarkColors[1], dxGetMiddleRGB(dxOffice11BarMarkColors2[1], clWindow, 50));
    EXPECT_EQ(dxOffice11BarSeparatorColor2, clWhite);
    EXPECT_EQ(dxOffice11SelectedBorderColor, ColorToRGB(clHighlight));
    EXPECT_EQ(dxOffice11TextDisabledColor, ColorToRGB(clGrayText));
    EXPECT_EQ(dxOffice11ToolbarSelectedColor, dxGetNearestColor(GetLightColor(-2, 30, 72)));
    EXPECT_EQ(dxOffice11DownedColor, GetLightColor(41, 11, 48));

    // Entries that share one value.
    EXPECT_EQ(dxOffice11BarMarkColors1[1], dxOffice11BarMarkColors2[1]);
    EXPECT_EQ(dxOffice11SelectedColor1, dxOffice11ToolbarSelectedColor);
    EXPECT_EQ(dxOffice11SelectedColor2, dxOffice11ToolbarSelectedColor);
    EXPECT_EQ(dxOffice11OwnerControlDownedColor, dxOffice11ToolbarsColor2);
    EXPECT_EQ(dxOffice11DetachableColor, dxOffice11ToolbarsColor2);
    EXPECT_EQ(dxOffice11BarFloatingBorderColor2, dxOffice11ToolbarsColor2);
    EXPECT_EQ(dxOffice11DownedSelectedColor, dxOffice11SelectedDownColor1);
    EXPECT_EQ(dxOffice11SelectedDownColor2, dxOffice11SelectedDownColor1);
    EXPECT_EQ(dxOffice11DayNavigatorSelectedColor, dxOffice11DownedColor);
    EXPECT_EQ(dxOffice11GroupColor, Face);
    // The group indent and the row separator below differ in source from the fixed palettes, which
    // use 0xC9EEFD and the second bar border colour.
    EXPECT_EQ(dxOffice11GroupIndentColor, Face);
    EXPECT_EQ(dxOffice11OutlookControlColor, dxOffice11DockColor1);
    EXPECT_EQ(dxOffice11OutlookBorderColor, dxOffice11DropDownBorderColor1);
    EXPECT_EQ(dxOffice11GroupRowSeparatorColor, Shadow);
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionHotColor1, dxOffice11SelectedColor1);
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionPressedColor1, dxOffice11DownedColor);
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionPressedColor2, dxOffice11DownedColor);
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionPressedHotColor2, dxOffice11DownedSelectedColor);
    EXPECT_EQ(dxOffice11NavPaneHeaderColor1, dxOffice11NavPaneBorder);
    EXPECT_EQ(dxOffice11NavPaneHeaderColor2, dxOffice11NavPaneBorder);
    // The fixed palettes take both splitter colours from the header; here the first is the button
    // face and only the second follows the header's colour.
    EXPECT_EQ(dxOffice11NavPaneSplitterColor1, dxGetNearestColor(clBtnFace));
    EXPECT_EQ(dxOffice11NavPaneSplitterColor2, dxOffice11NavPaneBorder);
    EXPECT_EQ(dxOffice11NavPaneHeaderFontColor, ColorToRGB(clHighlightText));
    EXPECT_EQ(dxOffice11InPlaceSubItemTextColor, ColorToRGB(clBtnHighlight));
    EXPECT_EQ(dxOffice11BarFloatingCaptionTextColor2, ColorToRGB(clBtnText));
  }
}

// Face 240: start 240 x 127 div 255 + 128 = 247, end 240 + 4 - 960 div 255 = 241.
TEST(dxOffice11Colors, NavPaneGroupCaptionColors) {
  if (StandardSystemColors()) {
    // These literals hold only for a grey face of 240, hence the check; the formulas below cover
    // other face colours.
    EXPECT_EQ(GetdxOffice11NavPaneGroupCaptionColor(true), 0xF7F7F7);
    EXPECT_EQ(GetdxOffice11NavPaneGroupCaptionColor(false), 0xF1F1F1);
  }
  // Per channel, whatever the face colour.
  const Integer C = ColorToRGB(clBtnFace) & 0xFF;
  // Neither formula can overflow a byte: for C from 0 to 255 the start colour runs from 128 to 255
  // and the end colour from 4 to 255.
  EXPECT_EQ(GetdxOffice11NavPaneGroupCaptionColor(true) & 0xFF, C * 127 / 255 + 128);
  EXPECT_EQ(GetdxOffice11NavPaneGroupCaptionColor(false) & 0xFF, C + 4 - C * 4 / 255);
  // The functions work from the system colour and need no palette; the two globals hold their
  // results once the system palette has been set up.
  InitOffice11Colors(schUnknown, false);
  EXPECT_EQ(dxOffice11NavPaneGroupCaptionColor1, GetdxOffice11NavPaneGroupCaptionColor(true));
  EXPECT_EQ(dxOffice11NavPaneGroupCaptionColor2, GetdxOffice11NavPaneGroupCaptionColor(false));
}

// A rectangle, the direction in which the cells run, and the cells expected in drawing order.
struct TFingerCase {
  TRect R;
  bool Vertical;
  std::vector<TRect> Cells;
};

TEST(dxOffice11Colors, FingerCells) {
  // Cells are 4 pixels square and leave a margin at the start when the length is not a multiple of
  // 4. The rectangle 3 wide gets a cell from 11 to 15, past its right edge at 13, so drawing is
  // not confined to the rectangle. Heights of 13 and 15 both start at 1; with 15 the last two
  // pixels stay empty.
  const TFingerCase Cases[] = {
      // 14 mod 4 = 2, halved: offset 1, three cells.
      {{0, 0, 14, 4}, false, {{1, 0, 5, 4}, {5, 0, 9, 4}, {9, 0, 13, 4}}},
      // Narrower than a cell: still one.
      {{10, 2, 13, 6}, false, {{11, 2, 15, 6}}},
      {{0, 0, 4, 16}, true, {{0, 0, 4, 4}, {0, 4, 4, 8}, {0, 8, 4, 12}, {0, 12, 4, 16}}},
      {{0, 0, 4, 13}, true, {{0, 1, 4, 5}, {0, 5, 4, 9}, {0, 9, 4, 13}}},
      {{0, 0, 4, 15}, true, {{0, 1, 4, 5}, {0, 5, 4, 9}, {0, 9, 4, 13}}},
  };
  for (const TFingerCase& C : Cases) EXPECT_EQ(dxOffice11FingerCells(C.R, C.Vertical), C.Cells) << C.R;
}

TEST(dxOffice11Colors, SizeGripRuns) {
  // The runs sit in the bottom right corner, listed from the bottom up. All end at the right edge,
  // each starts 4 pixels further right and 4 higher than the one before, so the widths are 12, 8
  // and 4.
  const std::vector<TRect> Expected = {{88, 47, 100, 50}, {92, 43, 100, 46}, {96, 39, 100, 42}};
  EXPECT_EQ(dxOffice11SizeGripRuns(TRect{0, 0, 100, 50}), Expected);
  size_t Dots = 0;
  // A cell is 4 wide, so the widths 12, 8 and 4 hold 3, 2 and 1 cells.
  for (const TRect& Run : Expected) Dots += dxOffice11FingerCells(Run, false).size();
  EXPECT_EQ(Dots, 6u);  // a triangle of 3 + 2 + 1
}

// TRGBQuad stores blue first, while the arguments come in the usual red, green, blue order.
TRGBQuad Quad(Byte R, Byte G, Byte B) { return TRGBQuad{B, G, R, 0}; }
// The mask drops the top byte, so the comparisons look at the three colour channels only.
TColor ColorOfQuad(const TRGBQuad& Q) { return dxRGBQuadToColor(Q) & 0xFFFFFF; }

TEST(dxOffice11Colors, SubMenuExpandPixels) {
  const TColor C1 = 0x204060, C2 = 0xA0C0E0;
  // Background, black, then the darkest and the lightest shade and one halfway.
  TRGBColors P = {Quad(255, 0, 255), Quad(0, 0, 0), Quad(100, 100, 100), Quad(200, 200, 200), Quad(150, 1, 1)};
  // The pixels form one row of five. Background and black must stay out of the search for the
  // darkest and lightest shade; counted in, they would widen the range and the pixels of 100 and
  // 200 would no longer get the pure colours.
  dxOffice11PrepareSubMenuExpandPixels(P, 5, 1, C1, C2);
  EXPECT_EQ(ColorOfQuad(P[0]), 0xFF00FF);
  EXPECT_EQ(ColorOfQuad(P[1]), 0);
  EXPECT_EQ(ColorOfQuad(P[2]), C2);
  EXPECT_EQ(ColorOfQuad(P[3]), C1);
  // (150 - 100) / (200 - 100) is 50 %. The pixel counts as shade 150 although its green and blue
  // are 1, so the channels are not averaged.
  EXPECT_EQ(ColorOfQuad(P[4]), dxGetMiddleRGB(C1, C2, 50));

  // Equal toolbar colours: the second becomes black (white over black).
  for (TColor C : {TColor(0x808080), clBlack}) {
    // White is the background here. The shade of 10 is close to black but not black, so it is
    // recoloured as the darkest one.
    TRGBColors Q = {Quad(255, 255, 255), Quad(10, 10, 10), Quad(250, 250, 250)};
    dxOffice11PrepareSubMenuExpandPixels(Q, 3, 1, C, C);
    // Without the replacement both shades would get the same colour and the picture would vanish.
    // Black cannot stand out against black, so there white is used.
    EXPECT_EQ(ColorOfQuad(Q[1]), C == clBlack ? clWhite : clBlack);
    EXPECT_EQ(ColorOfQuad(Q[2]), C);
  }
}

// One shade everywhere takes the second colour instead of dividing by zero.
TEST(dxOffice11Colors, SubMenuExpandOneShade) {
  TRGBColors P = {Quad(255, 255, 255), Quad(128, 128, 128), Quad(128, 128, 128)};
  dxOffice11PrepareSubMenuExpandPixels(P, 3, 1, 0x112233, 0x445566);
  EXPECT_EQ(ColorOfQuad(P[1]), 0x445566);
  EXPECT_EQ(ColorOfQuad(P[2]), 0x445566);
  // With no pixels there is not even a first one to take the background from.
  TRGBColors Empty;
  dxOffice11PrepareSubMenuExpandPixels(Empty, 0, 0, 0x112233, 0x445566);  // nothing to do, no crash
}

}  // namespace
