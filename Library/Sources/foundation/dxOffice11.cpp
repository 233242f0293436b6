/*
 * Computes the palette, which lives in global variables, and the geometry and pixel values of the
 * look without drawing anything. InitOffice11Colors fills the palette in two steps: either
 * InitSchemeColors copies a fixed table or InitSystemColors derives the colours from the system's,
 * then InitCommonColors derives the remaining entries from what the first step left. That order
 * matters, since many entries are computed from others. The functions for the grip cells,
 * size-grip runs and recoloured pixels depend on their arguments alone and can be called without a
 * palette.
 */
#include "dxOffice11.h"

#include <algorithm>

// The colours are zero until the first InitOffice11Colors.
TColor dxOffice11DockColor1, dxOffice11DockColor2;
TColor dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2;
TColor dxOffice11BarMarkColors1[3], dxOffice11BarMarkColors2[3];
TColor dxOffice11BarBorderColors[2];
// Entries 0 to 2 are set by InitSchemeColors or InitSystemColors, entries 3 to 5 by
// InitCommonColors.
TColor dxOffice11BarBorderMarkColors[6];
TColor dxOffice11BarFingerColor1, dxOffice11BarFingerColor2;
TColor dxOffice11BarSeparatorColor1, dxOffice11BarSeparatorColor2;
TColor dxOffice11BarMarkArrowColor1, dxOffice11BarMarkArrowColor2;
TColor dxOffice11BarFloatingBorderColor1, dxOffice11BarFloatingBorderColor2, dxOffice11BarFloatingBorderColor3;
TColor dxOffice11BarFloatingCaptionColor;
TColor dxOffice11BarFloatingCaptionTextColor1, dxOffice11BarFloatingCaptionTextColor2,
    dxOffice11BarFloatingCaptionTextColor3;
TColor dxOffice11MenuColor;
TColor dxOffice11MenuDownedColor1, dxOffice11MenuDownedColor2;
TColor dxOffice11MenuIndentColor1, dxOffice11MenuIndentColor2;
TColor dxOffice11MenuNonRecentIndentColor1, dxOffice11MenuNonRecentIndentColor2;
TColor dxOffice11DropDownBorderColor1, dxOffice11DropDownBorderColor2;
TColor dxOffice11ToolbarSelectedColor;
TColor dxOffice11SelectedBorderColor;
TColor dxOffice11SelectedColor1, dxOffice11SelectedColor2;
TColor dxOffice11SelectedDownColor1, dxOffice11SelectedDownColor2;
TColor dxOffice11OwnerControlDownedColor;
TColor dxOffice11DownedColor, dxOffice11DownedSelectedColor;
TColor dxOffice11DetachableColor, dxOffice11DetachableSelectedColor;
TColor dxOffice11TextEnabledColor, dxOffice11TextDisabledColor;
TColor dxOffice11StaticBorderColor;
TColor dxOffice11DateHeaderColor;
TColor dxOffice11InPlaceSubItemColor, dxOffice11InPlaceSubItemTextColor;
TColor dxOffice11ControlBorderColor;
TColor dxOffice11GroupColor;
TColor dxOffice11DayNavigatorSelectedColor;
TColor dxOffice11OutlookBorderColor, dxOffice11OutlookControlColor;
TColor dxOffice11GroupIndentColor;
TColor dxOffice11GroupRowTextColor, dxOffice11GroupRowSeparatorColor;
TColor dxOffice11NavPaneBorder;
TColor dxOffice11NavPaneGroupCaptionColor1, dxOffice11NavPaneGroupCaptionColor2;
TColor dxOffice11NavPaneGroupCaptionHotColor1, dxOffice11NavPaneGroupCaptionHotColor2;
TColor dxOffice11NavPaneGroupCaptionPressedColor1, dxOffice11NavPaneGroupCaptionPressedColor2;
TColor dxOffice11NavPaneGroupCaptionPressedHotColor1, dxOffice11NavPaneGroupCaptionPressedHotColor2;
TColor dxOffice11NavPaneHeaderColor1, dxOffice11NavPaneHeaderColor2;
TColor dxOffice11NavPaneHeaderFontColor;
TColor dxOffice11NavPaneSplitterColor1, dxOffice11NavPaneSplitterColor2;
// Unlike the others, these two are set by CreateOffice11Brushes and are the same for every
// palette.
TColor dxOffice11ExpandButtonColor1, dxOffice11ExpandButtonColor2;
Integer GradientPercent;

// The position in this list is the column in Office11Colors, so both must change together. The
// mark colours alternate with the second set first: in the blue row, column 4 (0x913500) goes to
// dxOffice11BarMarkColors2[0] and column 5 (0xF1A675) to dxOffice11BarMarkColors1[0].
TColor* const dxOffice11SchemeColorGlobals[dxOffice11SchemeColorCount] = {
    &dxOffice11ToolbarsColor1,
    &dxOffice11ToolbarsColor2,
    &dxOffice11DockColor1,
    &dxOffice11DockColor2,
    &dxOffice11BarMarkColors2[0],
    &dxOffice11BarMarkColors1[0],
    &dxOffice11BarMarkColors2[1],
    &dxOffice11BarMarkColors1[1],
    &dxOffice11BarMarkColors2[2],
    &dxOffice11BarMarkColors1[2],
    &dxOffice11BarBorderColors[0],
    &dxOffice11BarBorderColors[1],
    &dxOffice11BarFingerColor1,
    &dxOffice11BarFingerColor2,
    &dxOffice11BarSeparatorColor1,
    &dxOffice11BarSeparatorColor2,
    &dxOffice11BarFloatingBorderColor1,
    &dxOffice11BarFloatingBorderColor2,
    &dxOffice11DropDownBorderColor1,
    &dxOffice11MenuColor,
    &dxOffice11ToolbarSelectedColor,
    &dxOffice11SelectedBorderColor,
    &dxOffice11SelectedColor1,
    &dxOffice11SelectedColor2,
    &dxOffice11SelectedDownColor1,
    &dxOffice11SelectedDownColor2,
    &dxOffice11OwnerControlDownedColor,
    &dxOffice11DownedColor,
    &dxOffice11DownedSelectedColor,
    &dxOffice11DetachableColor,
    &dxOffice11TextEnabledColor,
    &dxOffice11TextDisabledColor,
    &dxOffice11GroupColor,
    &dxOffice11DayNavigatorSelectedColor,
    &dxOffice11OutlookControlColor,
    &dxOffice11OutlookBorderColor,
    &dxOffice11GroupRowTextColor,
    &dxOffice11NavPaneBorder,
    &dxOffice11NavPaneGroupCaptionColor1,
    &dxOffice11NavPaneGroupCaptionColor2,
    &dxOffice11NavPaneGroupCaptionHotColor1,
    &dxOffice11NavPaneGroupCaptionHotColor2,
    &dxOffice11NavPaneGroupCaptionPressedColor1,
    &dxOffice11NavPaneGroupCaptionPressedColor2,
    &dxOffice11NavPaneGroupCaptionPressedHotColor1,
    &dxOffice11NavPaneGroupCaptionPressedHotColor2,
    &dxOffice11NavPaneHeaderColor1,
    &dxOffice11NavPaneHeaderColor2,
    &dxOffice11NavPaneHeaderFontColor,
};

// The values are written as 0xBBGGRR, with red in the lowest byte: the first blue entry, 0xFEECDD,
// is red 221, green 236, blue 254.
const TColor Office11Colors[3][dxOffice11SchemeColorCount] = {
    // Blue.
    {0xFEECDD, 0xE2A981, 0xF5BE9E, 0xF9DAC3, 0x913500, 0xF1A675, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
     0x9C613B, 0xE0A47B, 0x764127, 0xFFFFFF, 0xCB8C6A, 0xFFF9F1, 0xC9662A, 0xF9DBC4, 0x962D00, 0xF6F6F6,
     0xC2EEFF, 0x800000, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xFCE1CB, 0x6FC0FF, 0x3E80FE, 0xF0C7A9,
     0x000000, 0x8D8D8D, 0xFBDABE, 0x94E6FB, 0xFADAC4, 0x962D00, 0xB96837, 0x962D00, 0xFBE5D3, 0xE4AE88,
     0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xD68759, 0x933803, 0xFFFFFF},
    // Olive.
    {0xDEF7F4, 0x91C6B7, 0xA7D9D9, 0xE4F0F2, 0x6B7760, 0x8CC2B0, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
     0x588060, 0x8FC4B5, 0x335E51, 0xFFFFFF, 0x588060, 0xDEF7F4, 0x5E8674, 0xADDEE1, 0x5E8D75, 0xEEF4F4,
     0xC2EEFF, 0x385D3F, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xB6E3D8, 0x6FC0FF, 0x3E80FE, 0x9FD4C5,
     0x000000, 0x8D8D8D, 0x91BAAF, 0x94E6FB, 0xE4F1F2, 0x588060, 0x548973, 0x5E8D75, 0xDBF5F2, 0x97C9BC,
     0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0x82C0AF, 0x447A63, 0xFFFFFF},
    // Silver.
    {0xFAF4F3, 0xB59799, 0xE5D7D7, 0xF7F3F3, 0x927476, 0xC8B2B3, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
     0x947C7C, 0xB09193, 0x755454, 0xFFFFFF, 0x8F6D6E, 0xFFFFFF, 0x99797A, 0xE4DADB, 0x947C7C, 0xFFFAFD,
     0xC2EEFF, 0x6F4B4B, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xE7D3D6, 0x6FC0FF, 0x3E80FE, 0xD3C0C0,
     0x000000, 0x8D8D8D, 0xEBE5E5, 0x94E6FB, 0xF7F3F3, 0x947C7C, 0x916F70, 0x947C7C, 0xF8F1F0, 0xBA9EA0,
     0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xBFA7A8, 0x916F70, 0xFFFFFF},
};

// In the row order of Office11Colors. A value may exceed 100, as the olive one does.
const Integer Office11GradientPercents[3] = {41, 125, 40};

namespace {
// The scheme as passed to InitOffice11Colors, kept even when the system colours are used instead
// of its palette.
TdxOffice11Scheme FOffice11Scheme = schUnknown;
// True only while the fixed table supplies the palette.
bool FXPStandardScheme = false;

TColor Rgb(TColor AColor) { return ColorToRGB(AColor); }
// APercent is the share of AColor1: 100 gives AColor1 and 0 gives AColor2. System colours are
// accepted too.
TColor Middle(TColor AColor1, TColor AColor2, Integer APercent) { return dxGetMiddleRGB(AColor1, AColor2, APercent); }
TColor Nearest(TColor AColor) { return dxGetNearestColor(AColor); }

// AScheme must be a known scheme: schUnknown would select row -1. InitOffice11Colors makes sure of
// that before the call.
void InitSchemeColors(TdxOffice11Scheme AScheme) {
  const TColor* Colors = Office11Colors[AScheme - 1];
  // Writes through the pointer list; everything below that reads a palette global relies on this
  // loop having run.
  for (Integer I = 0; I < dxOffice11SchemeColorCount; ++I) *dxOffice11SchemeColorGlobals[I] = Colors[I];
  GradientPercent = Office11GradientPercents[AScheme - 1];
  // Only the first three entries; each is 90 percent mark colour and 10 percent toolbar colour.
  for (Integer I = 0; I < 3; ++I)
    dxOffice11BarBorderMarkColors[I] = Middle(dxOffice11BarMarkColors1[I], dxOffice11ToolbarsColor1, 90);
  dxOffice11BarMarkArrowColor1 = clBlack;
  dxOffice11BarMarkArrowColor2 = clWhite;
  dxOffice11BarFloatingCaptionTextColor1 = clWhite;
  dxOffice11BarFloatingCaptionTextColor2 = clBlack;
  dxOffice11BarFloatingCaptionTextColor3 = clBlack;
  dxOffice11GroupIndentColor = 0xC9EEFD;
  // These three are plain copies of table entries, so they follow the table's scheme without
  // columns of their own.
  dxOffice11GroupRowSeparatorColor = dxOffice11BarBorderColors[1];
  dxOffice11NavPaneSplitterColor1 = dxOffice11NavPaneHeaderColor1;
  dxOffice11NavPaneSplitterColor2 = dxOffice11NavPaneHeaderColor2;
}

// The statements are ordered by dependency: several read globals assigned further up, such as
// dxOffice11ToolbarsColor2 and dxOffice11DownedColor. Moving one above its source would pick up
// the colour of the previous palette. The results are fixed RGB values, so a change of the system
// colours shows only after another InitOffice11Colors.
void InitSystemColors() {
  dxOffice11DockColor1 = Rgb(clBtnFace);
  // One fifth button face and four fifths window colour.
  dxOffice11DockColor2 = Middle(clBtnFace, clWindow, 20);
  dxOffice11ToolbarsColor1 = Middle(clBtnFace, clWindow, 22);
  dxOffice11ToolbarsColor2 = Middle(clBtnFace, clWindow, 96);
  dxOffice11BarMarkColors2[0] = Rgb(clBtnShadow);
  dxOffice11BarMarkColors1[0] = Middle(clBtnShadow, clWindow, 74);
  // Marks 1 and 2 get the same colour at both ends, so here only mark 0 has two different ones.
  dxOffice11BarMarkColors1[1] = dxOffice11BarMarkColors2[1] = Nearest(GetLightColor(-15, 29, 86));
  dxOffice11BarMarkColors1[2] = dxOffice11BarMarkColors2[2] = Nearest(GetLightColor(42, 11, 47));
  dxOffice11BarBorderColors[0] = Middle(clBtnFace, clWindow, 85);
  dxOffice11BarBorderColors[1] = Rgb(clBtnFace);
  // Blends the second mark colours with the window colour, where InitSchemeColors blends the first
  // ones with the toolbar colour.
  for (Integer I = 0; I < 3; ++I) dxOffice11BarBorderMarkColors[I] = Middle(dxOffice11BarMarkColors2[I], clWindow, 50);
  dxOffice11BarFingerColor1 = Middle(clBtnShadow, clWindow, 76);
  dxOffice11BarFingerColor2 = Rgb(clWindow);
  dxOffice11BarSeparatorColor1 = Middle(clBtnShadow, clWindow, 70);
  dxOffice11BarSeparatorColor2 = clWhite;
  dxOffice11BarMarkArrowColor1 = Rgb(clBtnText);
  dxOffice11BarMarkArrowColor2 = Rgb(clWindow);
  dxOffice11BarFloatingBorderColor1 = Rgb(clBtnShadow);
  dxOffice11BarFloatingBorderColor2 = dxOffice11ToolbarsColor2;
  dxOffice11BarFloatingCaptionTextColor1 = Rgb(clBtnHighlight);
  dxOffice11BarFloatingCaptionTextColor2 = Rgb(clBtnText);
  dxOffice11BarFloatingCaptionTextColor3 = Rgb(clBtnText);
  dxOffice11DropDownBorderColor1 = Rgb(clBtnShadow);
  dxOffice11MenuColor = Rgb(clWindow);
  dxOffice11ToolbarSelectedColor = Nearest(GetLightColor(-2, 30, 72));
  dxOffice11SelectedBorderColor = Rgb(clHighlight);
  // In this palette the selection has no gradient: both ends are the toolbar's selected colour.
  dxOffice11SelectedColor1 = dxOffice11SelectedColor2 = dxOffice11ToolbarSelectedColor;
  dxOffice11OwnerControlDownedColor = dxOffice11DetachableColor = dxOffice11ToolbarsColor2;
  dxOffice11DownedColor = GetLightColor(41, 11, 48);
  dxOffice11DownedSelectedColor = dxOffice11SelectedDownColor1 = dxOffice11SelectedDownColor2 =
      Nearest(GetLightColor(14, 44, 40));
  dxOffice11TextEnabledColor = Rgb(clBtnText);
  dxOffice11TextDisabledColor = Rgb(clGrayText);
  GradientPercent = 75;
  dxOffice11GroupColor = dxOffice11GroupIndentColor = Rgb(clBtnFace);
  // Copied from the entry set above, as are the two Outlook colours below.
  dxOffice11DayNavigatorSelectedColor = dxOffice11DownedColor;
  dxOffice11OutlookControlColor = dxOffice11DockColor1;
  dxOffice11OutlookBorderColor = dxOffice11DropDownBorderColor1;
  dxOffice11GroupRowTextColor = dxOffice11GroupRowSeparatorColor = Rgb(clBtnShadow);
  dxOffice11NavPaneBorder = Nearest(clBtnShadow);
  // Computed from clBtnFace directly, so these two do not depend on the order here.
  dxOffice11NavPaneGroupCaptionColor1 = GetdxOffice11NavPaneGroupCaptionColor(true);
  dxOffice11NavPaneGroupCaptionColor2 = GetdxOffice11NavPaneGroupCaptionColor(false);
  dxOffice11NavPaneGroupCaptionHotColor1 = dxOffice11SelectedColor1;
  dxOffice11NavPaneGroupCaptionHotColor2 = dxOffice11SelectedColor2;
  dxOffice11NavPaneGroupCaptionPressedColor1 = dxOffice11NavPaneGroupCaptionPressedColor2 = dxOffice11DownedColor;
  dxOffice11NavPaneGroupCaptionPressedHotColor1 = dxOffice11NavPaneGroupCaptionPressedHotColor2 =
      dxOffice11DownedSelectedColor;
  // Uses the border colour for both ends, giving a plain header; the splitter below ends in the
  // same colour.
  dxOffice11NavPaneHeaderColor1 = dxOffice11NavPaneHeaderColor2 = dxOffice11NavPaneBorder;
  dxOffice11NavPaneHeaderFontColor = Rgb(clHighlightText);
  dxOffice11NavPaneSplitterColor1 = Nearest(clBtnFace);
  dxOffice11NavPaneSplitterColor2 = dxOffice11NavPaneBorder;
}

// The entries both palettes derive alike.
void InitCommonColors() {
  // Fills entries 3 to 5, half mark colour and half dxOffice11BarBorderColors[1], which both
  // palettes have set by now.
  for (Integer I = 0; I < 3; ++I)
    dxOffice11BarBorderMarkColors[3 + I] = Middle(dxOffice11BarMarkColors2[I], dxOffice11BarBorderColors[1], 50);
  dxOffice11BarFloatingBorderColor3 = dxOffice11ToolbarsColor1;
  dxOffice11BarFloatingCaptionColor = dxOffice11BarFloatingBorderColor1;
  dxOffice11DropDownBorderColor2 = dxOffice11MenuColor;
  dxOffice11MenuDownedColor1 = dxOffice11MenuIndentColor1 = dxOffice11ToolbarsColor1;
  dxOffice11MenuDownedColor2 = dxOffice11MenuIndentColor2 = dxOffice11ToolbarsColor2;
  // Darkens slightly: 92 percent of the colour and 8 percent black. The second line reads
  // dxOffice11MenuIndentColor2, assigned just above.
  dxOffice11MenuNonRecentIndentColor1 = Middle(dxOffice11ToolbarsColor1, clBlack, 92);
  dxOffice11MenuNonRecentIndentColor2 = Middle(dxOffice11MenuIndentColor2, clBlack, 92);
  dxOffice11DetachableSelectedColor = dxOffice11ToolbarSelectedColor;
  // CreateOffice11Brushes relies on the static border equalling dxOffice11DropDownBorderColor1 and
  // lets both share one brush. The same holds for the second drop-down border with the menu
  // colour, and for the selected detachable colour with the selected toolbar colour.
  dxOffice11StaticBorderColor = dxOffice11ControlBorderColor = dxOffice11DropDownBorderColor1;
  dxOffice11DateHeaderColor = dxOffice11DockColor1;
  // Needs entry 3 from the loop at the top of this function.
  dxOffice11InPlaceSubItemColor = dxOffice11BarBorderMarkColors[3];
  dxOffice11InPlaceSubItemTextColor = dxOffice11BarFloatingCaptionTextColor1;
}
}  // namespace

TdxOffice11Scheme dxOffice11SchemeOfTheme(const String& AThemeFileName, const String& AColorName,
                                          Integer AMajorVersion) {
  // With major version 5, a path ending in Luna.msstyles passes in any letter case and another
  // file gives schUnknown, even if its colour name is a known one. From version 6 on the file name
  // is not looked at.
  if (AMajorVersion < 6 && UpperCase(ExtractFileName(AThemeFileName)) != u"LUNA.MSSTYLES") return schUnknown;
  const String Color = UpperCase(AColorName);
  if (Color == u"NORMALCOLOR") return schNormalColor;
  if (Color == u"HOMESTEAD") return schHomestead;
  if (Color == u"METALLIC") return schMetallic;
  // An unlisted colour name leads InitOffice11Colors to the system-colour palette.
  return schUnknown;
}

void InitOffice11Colors(TdxOffice11Scheme AScheme, bool AVisualStyles) {
  FOffice11Scheme = AScheme;
  // Both conditions are needed. With schHomestead and AVisualStyles false, GetOffice11Scheme
  // returns schHomestead, yet IsXPStandardScheme is false and the colours come from the system.
  FXPStandardScheme = AVisualStyles && AScheme != schUnknown;
  if (FXPStandardScheme)
    InitSchemeColors(AScheme);
  else
    InitSystemColors();
  // Has to come last, because it reads what either branch has just set.
  InitCommonColors();
}

TdxOffice11Scheme GetOffice11Scheme() { return FOffice11Scheme; }

bool IsXPStandardScheme() { return FXPStandardScheme; }

TColor GetdxOffice11NavPaneGroupCaptionColor(bool AStartColor) {
  const Cardinal Face = Cardinal(ColorToRGB(clBtnFace));
  Cardinal Result = 0;
  // Handles red, green and blue in turn; the top byte stays 0.
  for (Integer Shift = 0; Shift < 24; Shift += 8) {
    const Integer C = Integer(Face >> Shift & 0xFF);
    // The start colour maps 0..255 to 128..255 and the other one to 4..255, so neither overflows
    // the byte. For a channel of 240 the start value is 240 * 127 / 255 + 128 = 247 and the other
    // 240 + 4 - 3 = 241.
    const Integer V = AStartColor ? C * 127 / 255 + 128 : C + 4 - C * 4 / 255;
    Result |= Cardinal(Byte(V)) << Shift;
  }
  return dxGetNearestColor(TColor(Result));
}

std::vector<TRect> dxOffice11FingerCells(const TRect& R, bool AVertical) {
  const Integer Extent = AVertical ? cxRectHeight(R) : cxRectWidth(R);
  // Spreads the pixels left over by whole cells: a remainder of 2 or 3 shifts the first cell by 1,
  // and a remainder of 1 also by 1. A width of 22 leaves 2, so the cells start at 1, 5, 9, 13 and
  // 17 from the left, and one pixel stays free at each end.
  Integer Offset = Extent % 4;
  if (Offset >= 2) Offset /= 2;
  const Integer DX = AVertical ? 0 : 1, DY = AVertical ? 1 : 0;
  TRect Cell = cxRectOffset(TRect{R.Left, R.Top, R.Left + 4, R.Top + 4}, DX * Offset, DY * Offset);
  std::vector<TRect> Cells;
  // Tests after adding, so there is at least one cell, even when R is shorter than 4 and the cell
  // reaches past it.
  do {
    Cells.push_back(Cell);
    Cell = cxRectOffset(Cell, DX * 4, DY * 4);
  } while (AVertical ? R.Bottom >= Cell.Bottom : R.Right >= Cell.Right);
  return Cells;
}

std::vector<TRect> dxOffice11SizeGripRuns(const TRect& R) {
  std::vector<TRect> Runs;
  // For a right edge of 100 and a bottom of 50 the runs are (88, 47, 100, 50), (92, 43, 100, 46)
  // and (96, 39, 100, 42). Their widths of 12, 8 and 4 hold three, two and one cells without a
  // shift, so the dots line up in columns and form a triangle in the corner.
  TRect Run{R.Right - 12, R.Bottom - 3, R.Right, R.Bottom};
  for (Integer I = 0; I < 3; ++I) {
    Runs.push_back(Run);
    Run.Left += 4;
    Run = cxRectOffset(Run, 0, -4);
  }
  return Runs;
}

void dxOffice11PrepareSubMenuExpandPixels(TRGBColors& APixels, Integer AWidth, Integer AHeight, TColor AColor1,
                                          TColor AColor2) {
  // An empty size or too short a buffer leaves the pixels as they are, and pixel 0 is known to
  // exist below.
  if (AWidth <= 0 || AHeight <= 0 || APixels.size() < size_t(AWidth) * size_t(AHeight)) return;
  // Equal colours would give every pixel the same shade, so black, or white if the colour is
  // itself black, becomes the second one.
  if (AColor1 == AColor2) AColor2 = AColor1 == clBlack ? clWhite : clBlack;
  const TRGBQuad Background = APixels[0];
  // Compares the three colour channels only; rgbReserved plays no part.
  auto Recoloured = [&Background](const TRGBQuad& P) {
    const bool IsBackground =
        P.rgbRed == Background.rgbRed && P.rgbGreen == Background.rgbGreen && P.rgbBlue == Background.rgbBlue;
    const bool IsBlack = P.rgbRed == 0 && P.rgbGreen == 0 && P.rgbBlue == 0;
    return !IsBackground && !IsBlack;
  };
  const size_t Count = size_t(AWidth) * size_t(AHeight);
  // If no pixel qualifies, these start values remain, but then the second loop changes nothing
  // either.
  Integer Smallest = 255, Largest = 1;
  // The full range of red values must be known before the first pixel is rewritten, hence two
  // passes.
  for (size_t I = 0; I < Count; ++I)
    if (Recoloured(APixels[I])) {
      Smallest = std::min<Integer>(Smallest, APixels[I].rgbRed);
      Largest = std::max<Integer>(Largest, APixels[I].rgbRed);
    }
  for (size_t I = 0; I < Count; ++I) {
    TRGBQuad& P = APixels[I];
    if (!Recoloured(P)) continue;
    // One shade everywhere would divide by zero: it takes the second colour.
    const Integer Percent = Largest > Smallest ? MulDiv(P.rgbRed - Smallest, 100, Largest - Smallest) : 0;
    // The lightest red gets AColor1, the darkest AColor2. With reds from 100 to 200, a pixel of
    // 150 gives 50 percent, an even mix. The old rgbReserved is handed on.
    const TRGBQuad C = dxColorToRGBQuad(dxGetMiddleRGB(AColor1, AColor2, Percent), P.rgbReserved);
    P = C;
  }
}
