// The Office 2003 look under Wine: the reference-counted brushes and
// bitmaps, the drawing routines painted into 32-bit bitmaps, and a contact
// sheet of the palettes for people to look at.
#include "cxGraphicsWin.h"
#include "dxOffice11.h"

#include "PngArtefact.h"
#include "WinServicesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/SheetChecks.h"

namespace {

using gxtest::PixelAt;
using gxtest::Surface;

bool IsBrush(HBRUSH B) { return B && GetObjectType(B) == OBJ_BRUSH; }

// Leaves the set released whatever a test did.
struct dxOffice11 : ::testing::Test {
  void TearDown() override {
    while (Office11ColorsUserCount() > 0) ReleaseOffice11Colors();
  }
};

TEST_F(dxOffice11, BrushesLiveWhileUsed) {
  // A first round warms whatever the system caches on first use.
  CreateOffice11Colors();
  ReleaseOffice11Colors();
  const long Before = wstest::GdiObjects();

  CreateOffice11Colors();
  CreateOffice11Colors();
  EXPECT_EQ(Office11ColorsUserCount(), 2);
  EXPECT_TRUE(IsBrush(dxOffice11MenuBrush));
  EXPECT_TRUE(IsBrush(dxOffice11InPlaceSubItemBrush));
  EXPECT_EQ(dxOffice11StaticBorderBrush, dxOffice11DropDownBorderBrush1);
  EXPECT_EQ(dxOffice11DropDownBorderBrush2, dxOffice11MenuBrush);
  EXPECT_EQ(dxOffice11DetachableSelectedBrush, dxOffice11ToolbarSelectedBrush);
  ReleaseOffice11Colors();
  EXPECT_TRUE(IsBrush(dxOffice11MenuBrush));
  EXPECT_TRUE(IsBrush(dxOffice11BarFingerBrush1));
  ASSERT_NE(dxOffice11SubMenuExpandBitmap, nullptr);

  ReleaseOffice11Colors();
  EXPECT_EQ(dxOffice11MenuBrush, nullptr);
  EXPECT_EQ(dxOffice11StaticBorderBrush, nullptr);
  EXPECT_EQ(dxOffice11SubMenuExpandBitmap, nullptr);
  wstest::ExpectNoGdiLeak(Before);

  // A release without a user changes nothing; the next create makes the set again.
  ReleaseOffice11Colors();
  EXPECT_EQ(Office11ColorsUserCount(), 0);
  CreateOffice11Colors();
  EXPECT_TRUE(IsBrush(dxOffice11MenuBrush));
  ReleaseOffice11Colors();
  wstest::ExpectNoGdiLeak(Before);
}

TEST_F(dxOffice11, RefreshRemakesTheSetInUse) {
  RefreshOffice11Colors();  // no user: colours only
  EXPECT_EQ(dxOffice11MenuBrush, nullptr);
  CreateOffice11Colors();
  const long Before = wstest::GdiObjects();
  RefreshOffice11Colors();
  EXPECT_TRUE(IsBrush(dxOffice11MenuBrush));
  EXPECT_NE(dxOffice11ExpandButtonBitmap1, nullptr);
  wstest::ExpectNoGdiLeak(Before);
  EXPECT_EQ(Office11ColorsUserCount(), 1);
}

// Wine runs its own visual style, not one of the three standard schemes.
TEST_F(dxOffice11, RunningSystemScheme) {
  InitOffice11Colors();
  EXPECT_EQ(GetOffice11Scheme(), dxGetOffice11Scheme());
  if (!IsXPStandardScheme()) {
    EXPECT_EQ(GradientPercent, 75);
    EXPECT_EQ(dxOffice11DockColor1, ColorToRGB(clBtnFace));
  }
}

TEST_F(dxOffice11, BitmapsLoad) {
  CreateOffice11Colors();
  ASSERT_NE(dxOffice11ExpandButtonBitmap1, nullptr);
  ASSERT_NE(dxOffice11ExpandButtonBitmap2, nullptr);
  EXPECT_EQ(dxOffice11ExpandButtonBitmap1->Width(), 11);
  EXPECT_EQ(dxOffice11ExpandButtonBitmap1->Height(), 11);
  EXPECT_EQ(dxOffice11ExpandButtonBitmap2->Width(), 11);
  EXPECT_EQ(dxOffice11ExpandButtonColor1, TColor(RGB(158, 174, 191)));
  EXPECT_EQ(dxOffice11ExpandButtonColor2, TColor(RGB(46, 70, 95)));

  // The arrow keeps its background and outline; its lightest shade takes the
  // first toolbar colour and its darkest the second.
  TBitmap* B = dxOffice11SubMenuExpandBitmap;
  ASSERT_NE(B, nullptr);
  TRGBColors P;
  ASSERT_TRUE(GetBitmapBits(B, P, true));
  auto At = [&](Integer X, Integer Y) { return dxRGBQuadToColor(P[size_t(Y * B->Width() + X)]) & 0xFFFFFF; };
  EXPECT_EQ(At(0, 0), 0xFF00FF);
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(3, 2), dxGetNearestColor(dxOffice11ToolbarsColor1));
  EXPECT_EQ(At(5, 4), dxGetNearestColor(dxOffice11ToolbarsColor2));
}

TEST_F(dxOffice11, FingerElementsAndSizeGrip) {
  CreateOffice11Colors();
  const HBRUSH Dark = CreateSolidBrush(RGB(255, 0, 0)), Light = CreateSolidBrush(RGB(0, 255, 0));
  auto S = Surface(14, 4);
  Office11DrawFingerElements(S->Canvas()->Handle(), TRect{0, 0, 14, 4}, false, Dark, Light);
  // Cells at 1, 5 and 9: the dark square at the cell's corner, light below right.
  for (Integer X : {1, 5, 9}) {
    EXPECT_EQ(PixelAt(S.get(), X, 0), clRed) << X;
    EXPECT_EQ(PixelAt(S.get(), X + 1, 1), clRed) << X;
    EXPECT_EQ(PixelAt(S.get(), X + 2, 2), clLime) << X;
    EXPECT_EQ(PixelAt(S.get(), X + 3, 0), clWhite) << X;
  }
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clWhite);
  EXPECT_EQ(PixelAt(S.get(), 13, 0), clWhite);
  DeleteObject(Dark);
  DeleteObject(Light);

  // The default brushes are used, never deleted.
  auto G = Surface(20, 20);
  const long Before = wstest::GdiObjects();
  Office11DrawSizeGrip(G->Canvas()->Handle(), G->ClientRect());
  EXPECT_TRUE(IsBrush(dxOffice11BarFingerBrush1));
  EXPECT_TRUE(IsBrush(dxOffice11BarFingerBrush2));
  EXPECT_EQ(PixelAt(G.get(), 8, 17), ColorToRGB(dxOffice11BarFingerColor1));
  EXPECT_EQ(PixelAt(G.get(), 16, 9), ColorToRGB(dxOffice11BarFingerColor1));
  EXPECT_EQ(PixelAt(G.get(), 8, 9), clWhite);  // outside the triangle
  Office11DrawSizeGrip(G->Canvas()->Handle(), G->ClientRect(), clNavy, clYellow);
  EXPECT_EQ(PixelAt(G.get(), 8, 17), clNavy);
  EXPECT_EQ(PixelAt(G.get(), 10, 19), clYellow);
  wstest::ExpectNoGdiLeak(Before);
}

TEST_F(dxOffice11, FrameSelectedRect) {
  CreateOffice11Colors();
  auto S = Surface(10, 10);
  Office11FrameSelectedRect(S->Canvas()->Handle(), TRect{1, 1, 9, 9});
  const TColor Expected = IsHighContrastBlack() || IsHighContrast2() ? ColorToRGB(clHighlightText)
                                                                     : dxGetNearestColor(dxOffice11SelectedBorderColor);
  EXPECT_EQ(PixelAt(S.get(), 1, 1), Expected);
  EXPECT_EQ(PixelAt(S.get(), 8, 5), Expected);
  EXPECT_EQ(PixelAt(S.get(), 4, 4), clWhite);
}

// One row per palette (blue, olive, silver, system): the 49 table entries,
// derived entries, tube gradients each way, grips, a selected button and the
// three pictures, recoloured for the palette. Each piece lands in its place
// only and in the palette's colours, and the palettes' rows differ.
TEST_F(dxOffice11, ContactSheet) {
  CreateOffice11Colors();
  const Integer Cell = 12, Rows = 4, RowHeight = 3 * Cell + 8, Width = 49 * Cell + 4;
  auto Sheet = Surface(Width, Rows * RowHeight, clWhite);
  HDC DC = Sheet->Canvas()->Handle();
  const TdxOffice11Scheme Schemes[Rows] = {schNormalColor, schHomestead, schMetallic, schUnknown};
  auto Piece = [&](const TRect& R, const std::function<void()>& ADraw, const std::string& AName, Integer AMin) {
    sheet::ExpectDrawsInside(Sheet.get(), R, ADraw, AName, AMin);
  };
  // A rectangle filled with one colour, all of it in that colour.
  auto Fill = [&](const TRect& R, TColor AColor, const std::string& AName) {
    Piece(R, [&] { FillRectByColor(DC, R, AColor); }, AName, 0);
    EXPECT_EQ(sheet::CountColor(Sheet.get(), R, ColorToRGB(AColor)), cxRectWidth(R) * cxRectHeight(R)) << AName;
  };
  std::vector<TRect> Tables;
  for (Integer R = 0; R < Rows; ++R) {
    InitOffice11Colors(Schemes[R], Schemes[R] != schUnknown);
    const std::string Row = "palette " + std::to_string(R) + " ";
    const Integer Top = R * RowHeight + 2, Bottom = Top + 3 * Cell;
    for (Integer I = 0; I < dxOffice11SchemeColorCount; ++I)
      Fill(TRect{2 + I * Cell, Top, 2 + (I + 1) * Cell - 1, Top + Cell}, *dxOffice11SchemeColorGlobals[I],
           Row + "entry " + std::to_string(I));
    Tables.push_back(TRect{2, Top, 2 + dxOffice11SchemeColorCount * Cell, Top + Cell});
    const TColor Derived[] = {dxOffice11BarBorderMarkColors[0], dxOffice11BarBorderMarkColors[3],
                              dxOffice11MenuNonRecentIndentColor1, dxOffice11MenuNonRecentIndentColor2,
                              dxOffice11InPlaceSubItemColor, dxOffice11GroupIndentColor};
    for (Integer I = 0; I < Integer(std::size(Derived)); ++I)
      Fill(TRect{2 + I * Cell, Top + Cell + 1, 2 + (I + 1) * Cell - 1, Top + 2 * Cell}, Derived[I],
           Row + "derived " + std::to_string(I));
    Integer X = 2 + 7 * Cell;
    const TRect Tube{X, Top + Cell + 1, X + 120, Bottom};
    Piece(Tube, [&] { Office11FillTubeGradientRect(DC, Tube, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, false); },
          Row + "tube", 0);
    // A vertical tube runs from the first colour at the top to the second at the bottom.
    EXPECT_EQ(PixelAt(Sheet.get(), Tube.Left + 60, Tube.Top), ColorToRGB(dxOffice11ToolbarsColor1)) << Row;
    EXPECT_EQ(PixelAt(Sheet.get(), Tube.Left + 60, Tube.Bottom - 1), ColorToRGB(dxOffice11ToolbarsColor2)) << Row;
    const HBRUSH Dark = CreateSolidBrush(COLORREF(dxOffice11BarFingerColor1));
    const HBRUSH Light = CreateSolidBrush(COLORREF(dxOffice11BarFingerColor2));
    const TRect Fingers[] = {{X + 2, Top + Cell + 3, X + 6, Bottom - 2}, {X + 10, Top + Cell + 3, X + 50, Top + Cell + 7}};
    for (Integer I = 0; I < 2; ++I) {
      Piece(Fingers[I], [&] { Office11DrawFingerElements(DC, Fingers[I], I == 0, Dark, Light); },
            Row + "fingers " + std::to_string(I), 4);
      EXPECT_GT(sheet::CountColor(Sheet.get(), Fingers[I], ColorToRGB(dxOffice11BarFingerColor1)), 0) << Row;
    }
    DeleteObject(Dark);
    DeleteObject(Light);
    X += 124;
    Office11FillTubeGradientRect(DC, TRect{X, Top + Cell + 1, X + 24, Bottom}, dxOffice11ToolbarsColor1,
                                 dxOffice11ToolbarsColor2, true);
    EXPECT_EQ(PixelAt(Sheet.get(), X, Top + Cell + 10), ColorToRGB(dxOffice11ToolbarsColor1)) << Row;
    X += 28;
    const TRect Grip{X, Top + Cell + 1, X + 2 * Cell, Bottom};
    FillRectByColor(DC, Grip, dxOffice11DockColor1);
    Piece(Grip, [&] { Office11DrawSizeGrip(DC, Grip, dxOffice11BarFingerColor1, dxOffice11BarFingerColor2); },
          Row + "size grip", 6);
    EXPECT_GT(sheet::CountColor(Sheet.get(), Grip, ColorToRGB(dxOffice11BarFingerColor1)), 0) << Row;
    X += 2 * Cell + 4;
    const TRect Selected{X, Top + Cell + 1, X + 3 * Cell, Bottom};
    Office11FillTubeGradientRect(DC, Selected, dxOffice11SelectedColor1, dxOffice11SelectedColor2, true);
    FrameRectByColor(DC, Selected, dxOffice11SelectedBorderColor);
    EXPECT_EQ(PixelAt(Sheet.get(), Selected.Left, Selected.Top + 5), ColorToRGB(dxOffice11SelectedBorderColor)) << Row;
    X += 3 * Cell + 4;
    FillRectByColor(DC, TRect{X, Top + Cell + 1, X + 80, Bottom}, dxOffice11MenuColor);
    TOwned<TBitmap> Arrow(New<TBitmap>());
    Arrow->LoadFromResourceName(NativeUInt(GetModuleHandleW(nullptr)), u"DXSUBMENUEXPAND");
    PrepareSubMenuExpandBitmap(Arrow.get());
    X += 4;
    for (TBitmap* B : {Arrow.get(), dxOffice11ExpandButtonBitmap1, dxOffice11ExpandButtonBitmap2}) {
      const TRect Picture = cxRectBounds(X, Top + Cell + 2, 2 * B->Width(), 2 * B->Height());
      Piece(Picture,
            [&] {
              StretchBlt(DC, X, Top + Cell + 2, 2 * B->Width(), 2 * B->Height(), B->Canvas()->Handle(), 0, 0,
                         B->Width(), B->Height(), SRCCOPY);
            },
            Row + "picture", 4);
      X += 2 * B->Width() + 4;
    }
  }
  sheet::ExpectAllDiffer(Sheet.get(), Tables, "palette tables");
  Sheet->SetAlphaChannel(255);
  pngart::SavePng(Sheet.get(), "office11_schemes.png");
}

}  // namespace
