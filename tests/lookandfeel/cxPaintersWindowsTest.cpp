// Window-level pieces of the base painter: edit popup borders, size grips in
// every corner, the popup panel, the clock, the back button and the
// scheduler's outlines.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"

using namespace ptest;

// Checks the base painter by calling its drawing and measuring methods and looking at what they
// leave behind. Drawing goes to small memory surfaces, white unless another colour is given, where
// pixels are probed or counted. The measuring methods take rectangles by reference, so the client
// area or the bounds are both input and result. One test paints on a real window instead, because
// it counts the GDI objects left afterwards.
TEST(PainterWindows, EditPopupBorderShrinksByItsStyle) {
  auto P = BasePainter();
  struct Case {
    TcxEditPopupBorderStyle Style;
    Integer Shrink;
  };
  // epbsDefault measures 0 yet still shrinks by one: the popup relies on it.
  for (const Case& C : {Case{epbsSingle, 1}, Case{epbsFlat, 2}, Case{epbsFrame3D, 4}, Case{epbsDefault, 1}})
    for (bool ClientEdge : {false, true}) {
      auto S = Surface(40, 40);
      TRect R{0, 0, 40, 40};
      // The call narrows R in place, so each case starts with a fresh one. For epbsFrame3D the 40
      // x 40 rectangle comes back as (4, 4, 36, 36), with or without the client edge.
      P->DrawEditPopupWindowBorder(S->cxCanvas(), R, C.Style, ClientEdge);
      EXPECT_EQ(R, cxRectInflate(TRect{0, 0, 40, 40}, -C.Shrink)) << Integer(C.Style);
      // Nothing is drawn inside the remaining rectangle.
      EXPECT_EQ(CountNot(S.get(), R, clWhite), 0) << Integer(C.Style);
    }
  EXPECT_EQ(P->GetEditPopupWindowBorderWidth(epbsDefault), 0);
}

TEST(PainterWindows, SizeGripInOtherCornersIsTheTurnedGripOverTheCanvas) {
  auto P = BasePainter();
  constexpr Integer N = 17;
  const TRect R{0, 0, N, N};
  // Which pixels the bottom-right grip leaves alone on a plain background.
  auto Plain = Surface(N, N, clFuchsia);
  P->DrawSizeGrip(Plain->cxCanvas(), R, clNone, coBottomRight);
  auto Direct = Surface(N, N, clFuchsia);
  P->DoDrawSizeGrip(Direct->cxCanvas(), R);
  for (Integer Y = 0; Y < N; ++Y)
    for (Integer X = 0; X < N; ++X) ASSERT_EQ(PixelAt(Plain.get(), X, Y), PixelAt(Direct.get(), X, Y));
  // Without this, a grip that draws nothing would pass the corner comparisons below, as each pixel
  // would just be expected to keep its stripe.
  ASSERT_GT(CountNot(Plain.get(), R, clFuchsia), 0);

  // A striped canvas: the pixels the grip does not paint keep their stripes.
  auto Stripes = [&] {
    auto S = Surface(N, N);
    // The column number goes into the blue byte, from 0 up to 16 * 9 = 144, over a fixed red of
    // 0x40. No two columns match, so a background turned along with the grip would show, and none
    // is fuchsia.
    for (Integer X = 0; X < N; ++X) S->cxCanvas()->FillRect(TRect{X, 0, X + 1, N}, TColor(0x010000 * (X * 9) | 0x40));
    return S;
  };
  struct Case {
    TdxCorner Corner;
    bool MirrorX, MirrorY;
  };
  for (const Case& C : {Case{coTopLeft, true, true}, Case{coTopRight, false, true}, Case{coBottomLeft, true, false}}) {
    auto Original = Stripes();
    auto S = Stripes();
    P->DrawSizeGrip(S->cxCanvas(), R, clNone, C.Corner);
    for (Integer Y = 0; Y < N; ++Y)
      for (Integer X = 0; X < N; ++X) {
        // Looks up the bottom-right grip's pixel that lands here after mirroring: for coTopLeft,
        // (0, 0) takes (16, 16).
        const TColor Grip = PixelAt(Plain.get(), C.MirrorX ? N - 1 - X : X, C.MirrorY ? N - 1 - Y : Y);
        const TColor Expected = Grip == RGBOf(clFuchsia) ? PixelAt(Original.get(), X, Y) : Grip;
        ASSERT_EQ(PixelAt(S.get(), X, Y), Expected) << Integer(C.Corner) << " at " << X << "," << Y;
      }
  }
}

TEST(PainterWindows, PopupPanelAtTheBottomRight) {
  auto P = BasePainter();
  TRect Client{0, 0, 200, 100}, Panel, Grip, Close;
  P->CalculatePopupPanelClientRect(Client, Panel, Grip, Close, coBottomRight, cxNullRect, cxNullRect);
  const Integer H = P->PopupPanelSize();
  EXPECT_EQ(H, std::max({GetSystemMetrics(SM_CYHSCROLL) + 3, P->SizeGripSize().cy + 4,
                         P->SmallCloseButtonSize().cy + 6}));
  EXPECT_EQ(Panel, (TRect{0, 100 - H, 200, 100}));
  EXPECT_EQ(Client, (TRect{0, 0, 200, 100 - H}));
  const TSize G = P->SizeGripSize();
  // Two pixels in from the panel's right and bottom edges: 200 - 2 = 198 and 100 - 2 = 98.
  EXPECT_EQ(Grip, (TRect{198 - G.cx, 98 - G.cy, 198, 98}));
  EXPECT_EQ(Close, cxRectCenter(TRect{0, 100 - H, H, 100}, P->SmallCloseButtonSize()));

  TRect Client2{0, 0, 200, 100};
  // A top corner puts the panel above the client. The border of 1 comes off first, then the given
  // height of 20, so the panel ends and the client starts at 21. With both flags false, grip and
  // close button are cleared.
  P->CalculatePopupPanelClientRect(Client2, Panel, Grip, Close, coTopLeft, TRect{1, 1, 1, 1}, cxNullRect, 20, false,
                                   false);
  EXPECT_EQ(Panel, (TRect{1, 1, 199, 21}));
  EXPECT_EQ(Client2, (TRect{1, 21, 199, 99}));
  EXPECT_EQ(Grip, cxNullRect);
  EXPECT_EQ(Close, cxNullRect);
}

TEST(PainterWindows, ClockAtThreeOClock) {
  auto P = BasePainter();
  auto S = Surface(130, 130);
  P->DrawClock(S->cxCanvas(), TRect{0, 0, 130, 130}, EncodeTime(3, 0, 0, 0), clWhite);
  const TColor Teal = RGBOf(clTeal);
  // Hour hand to the right (tip at 0.75 of 63 from 65), minute hand up.
  EXPECT_EQ(PixelAt(S.get(), 110, 65), Teal);
  // Column 64, not 65, because the second hand covers the middle of the minute hand.
  EXPECT_EQ(PixelAt(S.get(), 64, 30), Teal);
  EXPECT_NE(PixelAt(S.get(), 30, 65), Teal);
  EXPECT_NE(PixelAt(S.get(), 65, 100), Teal);
  // The hour dots sit on the rim, the one at 12 o'clock at (65, 2).
  EXPECT_EQ(PixelAt(S.get(), 65, 2), Teal);
  // The second hand points up too, in red, over the minute hand.
  EXPECT_EQ(PixelAt(S.get(), 65, 20), clRed);
}

TEST(PainterWindows, BackButtonRowFollowsTheState) {
  auto P = BasePainter();
  EXPECT_EQ(P->GetBackButtonSize(), (TSize{30, 30}));
  struct Case {
    TcxButtonState State;
    TColor Face;
  };
  // TColor keeps blue in the high byte, so 0xA56E3A is red 3A, green 6E and blue A5. cxbsDefault
  // shares the normal face.
  for (const Case& C : {Case{cxbsNormal, 0xA56E3A}, Case{cxbsDefault, 0xA56E3A}, Case{cxbsHot, 0xD89555},
                        Case{cxbsPressed, 0x784B25}, Case{cxbsDisabled, 0xB4B4B4}}) {
    auto S = Surface(30, 30);
    P->DrawBackButton(S->cxCanvas(), TRect{0, 0, 30, 30}, C.State);
    EXPECT_EQ(PixelAt(S.get(), 4, 15), C.Face) << Integer(C.State);
  }
}

TEST(PainterWindows, SchedulerOutlines) {
  // From each bottom corner the outline runs inwards and up by h: (19, 8) leads to (16, 5) and (0,
  // 8) to (3, 5), which leaves a pointed leg at each end.
  const std::vector<TPoint> Group = cxGetSchedulerGroupPolygon(TRect{0, 0, 20, 10});
  // r = (0, 2, 19, 8): 6 high, h = 3.
  const std::vector<TPoint> ExpectedGroup = {{0, 2}, {19, 2}, {19, 8}, {16, 5}, {3, 5}, {0, 8}};
  EXPECT_EQ(Group, ExpectedGroup);
  // A centred 9 x 9 square, its side made even: c = 8.
  const std::vector<TPoint> Milestone = cxGetSchedulerMilestonePolygon(TRect{0, 0, 9, 20});
  // Half of c is 4, so the corners lie 4 from the centre (4, 9): left, top, right, bottom.
  const std::vector<TPoint> ExpectedMilestone = {{0, 9}, {4, 5}, {8, 9}, {4, 13}};
  EXPECT_EQ(Milestone, ExpectedMilestone);
  EXPECT_EQ(cxTextRect(TRect{0, 0, 10, 10}), (TRect{2, 2, 8, 8}));

  auto P = BasePainter();
  auto S = Surface(9, 20);
  P->DrawSchedulerMilestone(S->cxCanvas(), TRect{0, 0, 9, 20});
  EXPECT_EQ(PixelAt(S.get(), 4, 9), RGBOf(clGray));
  EXPECT_EQ(PixelAt(S.get(), 0, 0), RGBOf(clWhite));
}

TEST(PainterWindows, SchedulerButtonRectsKeepTheBoundsForNarrowTexts) {
  auto P = BasePainter();
  TRect Bounds{0, 0, 20, 200}, Text, Arrow;
  P->CalculateSchedulerNavigationButtonRects(true, false, TSize{40, 10}, TSize{50, 10}, Bounds, Text, Arrow);
  EXPECT_EQ(Bounds, (TRect{0, 0, 20, 200}));
  // Borders (2, 6, 0, 6), arrow 7 x 7 centred in the top 21 rows.
  EXPECT_EQ(Arrow, cxRectCenter(TRect{2, 6, 20, 27}, 7, 7));
  EXPECT_EQ(Text, (TRect{2, 32, 20, 180}));

  // Bounds goes in again as the first call left it. The text runs along the height: the 160 wide
  // one gets 172 rows where 148 were there before, and the missing 24 are added to Bounds as 12
  // above and 12 below.
  P->CalculateSchedulerNavigationButtonRects(true, false, TSize{40, 10}, TSize{160, 10}, Bounds, Text, Arrow);
  EXPECT_EQ(Bounds, (TRect{0, -12, 20, 212}));
  EXPECT_EQ(cxRectHeight(Text), 172);
}

TEST(PainterWindows, PopupNonClientPanelGivesItsDeviceContextBack) {
  auto P = BasePainter();
  HWND Wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_BORDER, 100, 100, 200, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(Wnd, nullptr);
  RECT W;
  GetWindowRect(Wnd, &W);
  const TRect Grip = cxRectBounds(W.right - 20, W.bottom - 20, 16, 16);
  const TRect Close = cxRectBounds(W.left + 4, W.bottom - 20, 14, 15);
  P->DrawPopupNCPanel(Wnd, true, false, coBottomRight, Close, Grip, clBlack);  // loads and caches first
  // Counted after the first call, so that what the painter caches is not taken for a leak.
  const Integer Before = gxtest::GdiObjectCount();
  // Alternating the flag runs both variants ten times; one object lost per call in either would
  // raise the count by ten.
  for (Integer I = 0; I < 20; ++I) P->DrawPopupNCPanel(Wnd, I % 2 == 0, true, coTopLeft, Close, Grip, clBlack);
  EXPECT_EQ(gxtest::GdiObjectCount(), Before);
  DestroyWindow(Wnd);
}

TEST(PainterWindows, NavigatorGlyphTakesTheDisabledLookWhenDisabled) {
  auto P = BasePainter();
  TOwned<TImageList> Images(New<TImageList>(11, 11));
  auto Glyph = Surface(11, 11, clRed);
  Glyph->cxCanvas()->FillRect(TRect{0, 0, 11, 1}, clWhite);  // the bottom-left pixel is not the transparent one
  Images->Add(Glyph.get(), nullptr);
  auto Enabled = Surface(11, 11), Disabled = Surface(11, 11), Empty = Surface(11, 11);
  P->DrawNavigatorButtonGlyph(Enabled->cxCanvas(), Images.get(), 0, TRect{0, 0, 11, 11}, true, false);
  P->DrawNavigatorButtonGlyph(Disabled->cxCanvas(), Images.get(), 0, TRect{0, 0, 11, 11}, false, false);
  P->DrawNavigatorButtonGlyph(Empty->cxCanvas(), Images.get(), 0, TRect{0, 0, 0, 11}, true, false);
  EXPECT_EQ(PixelAt(Enabled.get(), 5, 5), clRed);
  EXPECT_NE(PixelAt(Disabled.get(), 5, 5), clRed);
  // Neither the plain red nor the bare surface: something is drawn, but in another colour.
  EXPECT_NE(PixelAt(Disabled.get(), 5, 5), clWhite);
  EXPECT_EQ(CountNot(Empty.get(), Empty->ClientRect(), clWhite), 0);
}
