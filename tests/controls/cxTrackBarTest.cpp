// The track bar and the zoom track bar under Wine: read from a form
// description, the key table, clicks on the track and the change buttons with
// their repeat, the Shift selection, the position hint, a vertical bar, and
// the pixels of ticks, labels and thumb states, standard and "Black".
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "cxTrackBar.h"
#include "dxZoomTrackBar.h"

using gxtest::PixelAt;

namespace {

using namespace ctltest;

class TTrackBarForm : public TForm {
  NV_CLASS(TTrackBarForm, TForm)
};

class cxTrackBar : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(40, 40, 460, 320);
    F->Show();
    SetForegroundWindow(F->Handle());
    Pump(30);
  }
  void TearDown() override {
    F.reset();
    SetKeyDown(VK_SHIFT, false);
    SetKeyDown(VK_CONTROL, false);
    SetKeyDown(VK_LBUTTON, false);
    SetCursorPos(1010, 750);
  }
  TcxTrackBar* AddBar(Integer X = 10, Integer Y = 10, Integer W = 196, Integer H = 40) {
    auto* B = New<TcxTrackBar>(F.get());
    B->SetParent(F.get());
    B->SetBounds(X, Y, W, H);
    B->Style()->LookAndFeel()->SetNativeStyle(false);
    return B;
  }
  void Key(TcxTrackBar* B, Word VK) {
    PostKey(B->Handle(), VK);
    Settle();
  }
  // The client point at the middle of a horizontal-form rectangle.
  static TPoint Centre(TcxTrackBar* B, const TRect& R) {
    TRect Real = B->ViewInfo()->RealRect(R);
    return {(Real.Left + Real.Right) / 2, (Real.Top + Real.Bottom) / 2};
  }
  // The button's key state follows, as the mouse-enter check reads it.
  void Press(TcxTrackBar* B, TPoint P, TShiftState Shift = {}) {
    SetKeyDown(VK_LBUTTON, true);
    SendMouseEvent(B, WM_LBUTTONDOWN, Shift + TShiftState{ssLeft}, P);
  }
  void Release(TcxTrackBar* B, TPoint P) {
    SetKeyDown(VK_LBUTTON, false);
    SendMouseEvent(B, WM_LBUTTONUP, {}, P);
  }
  void Move(TcxTrackBar* B, TPoint P, TShiftState Shift = {}) { SendMouseEvent(B, WM_MOUSEMOVE, Shift, P); }
  TOwned<TForm> F;
};

TEST_F(cxTrackBar, ReadFromAFormDescriptionAndRegistered) {
  Descriptions()[u"TTRACKBARFORM"] =
      "object TrackBarForm: TTrackBarForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 200\n"
      "  object Bar: TcxTrackBar\n"
      "    Left = 8\n    Top = 8\n"
      "    Position = 7\n"
      "    Properties.Max = 20\n"
      "    Properties.TickMarks = cxtmBoth\n"
      "    Properties.TickType = tbttNumbers\n"
      "    Properties.ThumbStep = cxtsJump\n"
      "    Properties.SelectionColor = clRed\n"
      "  end\n"
      "end\n";
  TTrackBarForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TTrackBarForm>(), Raw);
  TOwned<TTrackBarForm> Form(Raw);
  auto* B = dynamic_cast<TcxTrackBar*>(Form->FindComponent(u"Bar"));
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Position(), 7);
  EXPECT_EQ(B->Properties()->Max(), 20);
  EXPECT_EQ(B->Properties()->TickMarks(), cxtmBoth);
  EXPECT_EQ(B->Properties()->TickType(), tbttNumbers);
  EXPECT_EQ(B->Properties()->ThumbStep(), cxtsJump);
  EXPECT_EQ(B->Properties()->SelectionColor(), clRed);
  EXPECT_EQ(B->Width(), 196);
  EXPECT_EQ(B->Height(), 76);
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  EXPECT_EQ(R->GetDescriptionByClass(TcxTrackBarProperties::StaticClass()), u"TrackBar");
  EXPECT_EQ(R->GetHintByClass(TcxTrackBarProperties::StaticClass()), u"Represents a TrackBar");
}

TEST_F(cxTrackBar, SetterRulesAndPositionClamping) {
  TcxTrackBar* B = AddBar();
  TcxTrackBarProperties* P = B->Properties();
  P->SetMin(20);
  EXPECT_EQ(P->Max(), 20);
  P->SetMax(5);
  EXPECT_EQ(P->Min(), 5);
  P->SetMin(0);
  P->SetMax(10);
  P->SetFrequency(-3);
  EXPECT_EQ(P->Frequency(), 0);
  P->SetBorderWidth(-1);
  EXPECT_EQ(P->BorderWidth(), 0);
  B->SetPosition(50);
  EXPECT_EQ(B->Position(), 10);
  B->SetPosition(-4);
  EXPECT_EQ(B->Position(), 0);
  B->SetEditValueProp(Variant(u"7"));
  EXPECT_EQ(B->Position(), 7);
  B->SetEditValueProp(Null());
  EXPECT_EQ(B->Position(), 0);
  EXPECT_EQ(P->GetDisplayText(Variant(99)), u"10");
  EXPECT_TRUE(P->GetSupportedOperations() ==
              (TcxEditSupportedOperations{esoAlwaysHotTrack, esoEditing, esoFiltering, esoSorting, esoTransparency}));
  EXPECT_EQ(P->GetValidateErrorText(ekValueOutOfBounds), u"Value out of bounds");
  EXPECT_EQ(B->Perform(WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST_F(cxTrackBar, KeyTable) {
  TcxTrackBar* B = AddBar();
  B->SetFocus();
  PumpUntil([&] { return B->Focused(); }, 1000);
  struct TCase {
    Word Key;
    bool Reverse;
    Integer From, To;
  };
  for (TCase T : {TCase{VK_RIGHT, false, 4, 5}, TCase{VK_DOWN, false, 4, 5}, TCase{VK_LEFT, false, 4, 3},
                  TCase{VK_UP, false, 4, 3}, TCase{VK_NEXT, false, 4, 6}, TCase{VK_PRIOR, false, 4, 2},
                  TCase{VK_END, false, 4, 10}, TCase{VK_HOME, false, 4, 0}, TCase{VK_RIGHT, true, 4, 3},
                  TCase{VK_HOME, true, 4, 10}, TCase{VK_END, true, 4, 0}, TCase{VK_NEXT, true, 4, 2},
                  TCase{VK_RIGHT, false, 10, 10}, TCase{VK_LEFT, false, 0, 0}}) {
    B->Properties()->SetReverseDirection(T.Reverse);
    B->SetPosition(T.From);
    Key(B, T.Key);
    EXPECT_EQ(B->Position(), T.To) << T.Key << " " << T.Reverse;
  }
}

TEST_F(cxTrackBar, ShiftSelectsAndCtrlClickClears) {
  TcxTrackBar* B = AddBar();
  B->SetFocus();
  PumpUntil([&] { return B->Focused(); }, 1000);
  B->SetPosition(2);
  SetKeyDown(VK_SHIFT, true);
  PostMessageW(B->Handle(), WM_KEYDOWN, VK_SHIFT, 1);
  Key(B, VK_RIGHT);
  EXPECT_EQ(B->Position(), 3);
  EXPECT_EQ(B->Properties()->SelectionStart(), 2);
  EXPECT_EQ(B->Properties()->SelectionEnd(), 3);
  SetKeyDown(VK_SHIFT, false);
  PostMessageW(B->Handle(), WM_KEYUP, VK_SHIFT, LPARAM(1 | (3u << 30)));
  Settle();
  EXPECT_EQ(B->Controller()->SlideState(), tbksNormal);
  B->ViewInfo()->Paint(B->Canvas());  // the selection shows
  // Ctrl+click on the thumb clears it.
  B->CalculateViewInfo(false);
  const TPoint T = Centre(B, B->ViewInfo()->VisibleThumbRect);
  SetKeyDown(VK_CONTROL, true);
  Press(B, T, {ssCtrl});
  Release(B, T);
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(B->Properties()->SelectionStart(), 0);
  EXPECT_EQ(B->Properties()->SelectionEnd(), 0);
  EXPECT_EQ(B->Position(), 3);
}

TEST_F(cxTrackBar, TrackClicksByThumbStep) {
  TcxTrackBar* B = AddBar();
  B->SetPosition(4);
  B->CalculateViewInfo(false);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  const Integer Y = Centre(B, V->TrackRect).Y;
  // cxtsNormal: one page toward the mouse on either side of the thumb.
  Press(B, {V->TrackRect.Right - 3, Y});
  Release(B, {V->TrackRect.Right - 3, Y});
  EXPECT_EQ(B->Position(), 6);
  B->CalculateViewInfo(false);
  Press(B, {V->TrackRect.Left + 2, Y});
  Release(B, {V->TrackRect.Left + 2, Y});
  EXPECT_EQ(B->Position(), 4);
  // cxtsJump: to the position under the mouse, then sliding from there.
  B->Properties()->SetThumbStep(cxtsJump);
  B->CalculateViewInfo(false);
  const Integer X8 = V->GetCoordinate(8);
  Press(B, {X8, Y});
  EXPECT_EQ(B->Position(), 8);
  EXPECT_TRUE(V->MouseStates.Contains(tbmpSliding));
  Move(B, {V->GetCoordinate(9), Y}, {ssLeft});
  EXPECT_EQ(B->Position(), 9);
  Release(B, {V->GetCoordinate(9), Y});
  EXPECT_FALSE(V->MouseStates.Contains(tbmpSliding));
  // Dragging the thumb itself follows the mouse in whole positions.
  B->CalculateViewInfo(false);
  const TPoint T = Centre(B, V->VisibleThumbRect);
  Press(B, T);
  Move(B, {T.X - Integer(3 * V->PixelsPerPositionStep), T.Y}, {ssLeft});
  EXPECT_EQ(B->Position(), 6);
  Move(B, {T.X - 1000, T.Y}, {ssLeft});
  EXPECT_EQ(B->Position(), 0);
  Release(B, {T.X - 1000, T.Y});
}

TEST_F(cxTrackBar, ChangeButtonsStepAndRepeat) {
  TcxTrackBar* B = AddBar(10, 10, 260, 40);
  B->Properties()->SetShowChangeButtons(true);
  B->Properties()->SetLineSize(3);
  B->SetPosition(4);
  B->CalculateViewInfo(false);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  ASSERT_FALSE(cxRectIsEmpty(V->RightButtonRect));
  const TPoint R = Centre(B, V->RightButtonRect), L = Centre(B, V->LeftButtonRect);
  // 4 + 3 snapped down to 6; 4 - 3 snapped up to 3.
  Press(B, R);
  EXPECT_EQ(B->Position(), 6);
  EXPECT_EQ(V->ButtonRightState(), cxbsPressed);
  Release(B, R);
  EXPECT_EQ(V->ButtonRightState(), cxbsHot);
  B->SetPosition(4);
  Press(B, L);
  EXPECT_EQ(B->Position(), 3);
  Release(B, L);
  // Held: at once, after 400 ms, then every 60 ms.
  B->Properties()->SetLineSize(1);
  B->Properties()->SetMax(1000);
  B->SetPosition(0);
  B->CalculateViewInfo(false);
  const TPoint R2 = Centre(B, V->RightButtonRect);
  // A position is read before the clock, so the time read after it bounds
  // what the timer can have done, however slow the machine.
  const ULONGLONG Start = GetTickCount64();
  Press(B, R2);
  EXPECT_EQ(B->Position(), 1);
  Pump(300);
  const Integer Early = B->Position();
  if (GetTickCount64() - Start < 380) {
    EXPECT_EQ(Early, 1);  // nothing before 400 ms
  }
  PumpUntil([&] { return GetTickCount64() - Start >= 1000; }, 2000);
  const Integer Held = B->Position();
  const ULONGLONG HeldMs = GetTickCount64() - Start;
  Release(B, R2);
  EXPECT_EQ(B->Controller()->Timer(), nullptr);
  // 1 + 1 at 400 ms + one per 60 ms after: at least two in those 600 ms (a
  // repeat as slow as the first delay makes one), never more than the time
  // held allows (GetTickCount64 ticks in steps of up to 16 ms; one more for
  // a timer a little early).
  EXPECT_GE(Held, 4);
  EXPECT_LE(Held, 3 + Integer((HeldMs + 16 - 400) / 60));
  Pump(200);
  EXPECT_EQ(B->Position(), Held);
  // Read-only properties never repeat.
  B->Properties()->SetReadOnly(true);
  Press(B, R2);
  EXPECT_EQ(B->Controller()->Timer(), nullptr);
  Release(B, R2);
}

TEST_F(cxTrackBar, PositionHintShowsOverTheThumbAndHidesASecondAfterLeaving) {
  TcxTrackBar* B = AddBar(10, 60);
  B->Properties()->SetShowPositionHint(true);
  B->SetPosition(5);
  B->CalculateViewInfo(false);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  const TPoint T = Centre(B, V->VisibleThumbRect);
  Move(B, T);
  TcxTrackBarPositionHintHelper* H = V->PositionHintHelper();
  EXPECT_TRUE(H->Visible());
  EXPECT_EQ(H->Text(), u"5");
  EXPECT_TRUE(V->MouseStates.Contains(tbmpUnderThumb));
  // Above the thumb for ticks below it.
  const TPoint Screen = B->ClientToScreen({0, V->RealRect(V->ThumbRect).Top});
  EXPECT_LE(H->WindowRect().Bottom, Screen.Y - 10 + 1);
  Move(B, {T.X, 2});
  EXPECT_TRUE(H->HidingTimerEnabled());
  Pump(600);
  EXPECT_TRUE(H->Visible());
  EXPECT_TRUE(PumpUntil([&] { return !H->Visible(); }, 1500));
  // OnGetPositionHint changes the text or refuses.
  B->Properties()->OnGetPositionHint = TcxTrackBarGetCustomHintEvent::Bind(
      [](TObject*, const Integer APos, String& AText, bool& ACanShow, bool&) {
        AText = u"at " + IntToStr(APos);
        ACanShow = APos != 6;
      });
  Move(B, T);
  EXPECT_EQ(H->Text(), u"at 5");
  B->SetPosition(6);
  B->CalculateViewInfo(false);
  Move(B, Centre(B, V->VisibleThumbRect));
  EXPECT_FALSE(H->Visible());
}

TEST_F(cxTrackBar, VerticalBarUsesYAndFillsItsTicksToTheRight) {
  TcxTrackBar* B = AddBar(10, 10, 50, 200);
  B->Properties()->SetOrientation(tboVertical);
  B->SetPosition(0);
  B->CalculateViewInfo(false);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  const TRect Track = V->RealRect(V->TrackRect);
  EXPECT_GT(cxRectHeight(Track), cxRectWidth(Track));
  // Position 0 at the top; a click below the thumb pages down the bar.
  const TRect Thumb = V->RealRect(V->VisibleThumbRect);
  EXPECT_LT(Thumb.Top, 30);
  Press(B, {(Track.Left + Track.Right) / 2, Track.Bottom - 3});
  Release(B, {(Track.Left + Track.Right) / 2, Track.Bottom - 3});
  EXPECT_EQ(B->Position(), 2);
  B->SetFocus();
  PumpUntil([&] { return B->Focused(); }, 1000);
  Key(B, VK_DOWN);
  EXPECT_EQ(B->Position(), 3);
  // Tick lines right of the thumb (cxtmBottomRight).
  B->Properties()->SetTickColor(clRed);
  B->CalculateViewInfo(false);
  TOwned<TcxBitmap32> Bmp = gxtest::Surface(50, 200, clWhite);
  V->Paint(Bmp->cxCanvas());
  const TRect T2 = V->RealRect(V->ThumbRect);
  EXPECT_GT(gxtest::CountColor(Bmp.get(), {T2.Right, 0, 50, 200}, ColorToRGB(clRed)), 0);
  EXPECT_EQ(gxtest::CountColor(Bmp.get(), {0, 0, T2.Left, 200}, ColorToRGB(clRed)), 0);
}

TOwned<TcxBitmap32> PaintBar(TcxTrackBar* B);

// The orientation helper answers rectangles and the mouse coordinate in the
// bar's own orientation and follows orientation changes.
TEST_F(cxTrackBar, OrientationHelperFollowsTheBar) {
  TcxTrackBar* B = AddBar(10, 10, 196, 50);
  B->Properties()->SetShowChangeButtons(true);
  B->CalculateViewInfo(false);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  for (TcxTrackBarOrientation O : {tboVertical, tboHorizontal}) {
    SCOPED_TRACE(O == tboVertical ? "vertical" : "horizontal");
    B->Properties()->SetOrientation(O);
    if (O == tboVertical) B->SetBounds(10, 10, 50, 196);
    else B->SetBounds(10, 10, 196, 50);
    B->CalculateViewInfo(false);
    TcxHorizontalTrackBarViewInfoHelper* H = V->OrientationHelper();
    EXPECT_EQ(H->Is<TcxVerticalTrackBarViewInfoHelper>(), O == tboVertical);
    EXPECT_EQ(H->GetCurrentMousePos(3, 7), O == tboVertical ? 7 : 3);
    EXPECT_EQ(H->GetTrackRect(), V->RealRect(V->TrackRect));
    EXPECT_EQ(H->GetLeftButtonRect(), V->RealRect(V->LeftButtonRect));
    EXPECT_EQ(H->GetVisibleThumbRect(), V->RealRect(V->VisibleThumbRect));
    const TRect Track = H->GetTrackRect();
    EXPECT_EQ(O == tboVertical ? cxRectHeight(Track) > cxRectWidth(Track) : cxRectWidth(Track) > cxRectHeight(Track),
              true);
    // The track grows by one pixel at its far end, along the bar.
    const TRect Grown = H->InflateTrackRect(Track);
    EXPECT_EQ(cxRectWidth(Grown) - cxRectWidth(Track), O == tboVertical ? 0 : 1);
    EXPECT_EQ(cxRectHeight(Grown) - cxRectHeight(Track), O == tboVertical ? 1 : 0);
  }
}

// Under a skin the thumb and the change buttons fade between their normal
// and hot pictures; buttons that are not shown do not fade.
TEST_F(cxTrackBar, ThumbAndButtonsFadeUnderASkin) {
  TcxTrackBar* B = AddBar(10, 10, 260, 40);
  B->Style()->LookAndFeel()->SetSkinName(u"Black");
  PaintBar(B);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  ASSERT_TRUE(V->UseSkins);
  EXPECT_TRUE(V->ThumbFadingHelper()->CanFade());
  EXPECT_FALSE(V->ButtonFadingHelper(true)->CanFade());
  TcxBitmap *Out = nullptr, *In = nullptr;
  V->ThumbFadingHelper()->GetFadingImages(Out, In);
  TOwned<TcxBitmap> OutOwned(Out), InOwned(In);
  const TRect Thumb = V->RealRect(V->VisibleThumbRect);
  ASSERT_TRUE(Out && In);
  EXPECT_EQ(Out->Width(), cxRectWidth(Thumb));
  EXPECT_EQ(In->Height(), cxRectHeight(Thumb));
  Integer Diff = 0;
  for (Integer Y = 0; Y < Out->Height(); ++Y)
    for (Integer X = 0; X < Out->Width(); ++X)
      Diff += GetPixel(Out->Canvas()->Handle(), X, Y) != GetPixel(In->Canvas()->Handle(), X, Y);
  EXPECT_GT(Diff, 0);
  // The normal picture is the thumb as the bar paints it.
  TOwned<TcxBitmap32> Bar = PaintBar(B);
  EXPECT_EQ(TColor(GetPixel(Out->Canvas()->Handle(), Out->Width() / 2, Out->Height() / 2)) & 0xFFFFFF,
            PixelAt(Bar.get(), (Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2));
  B->Properties()->SetShowChangeButtons(true);
  PaintBar(B);
  for (bool Left : {true, false}) {
    TcxTrackBarCustomButtonFadingHelper* H = V->ButtonFadingHelper(Left);
    EXPECT_TRUE(H->CanFade());
    TcxBitmap *BOut = nullptr, *BIn = nullptr;
    H->GetFadingImages(BOut, BIn);
    TOwned<TcxBitmap> O1(BOut), O2(BIn);
    EXPECT_EQ(BOut->Width(), cxRectWidth(H->GetButtonRect()));
  }
}

// A bar painted into a bitmap with its current properties.
TOwned<TcxBitmap32> PaintBar(TcxTrackBar* B) {
  B->CalculateViewInfo(false);
  TOwned<TcxBitmap32> Bmp = gxtest::Surface(B->Width(), B->Height(), clWhite);
  B->ViewInfo()->Paint(Bmp->cxCanvas());
  return Bmp;
}

TEST_F(cxTrackBar, TicksLabelsAndThumbStatesInPixels) {
  TcxTrackBar* B = AddBar(10, 10, 196, 60);
  B->Properties()->SetTickColor(clRed);
  B->Properties()->SetTrackColor(clLime);
  B->Properties()->SetThumbColor(clBlue);
  B->Properties()->SetThumbHighlightColor(clYellow);
  B->Style()->LookAndFeel()->SetKind(lfStandard);
  B->SetPosition(5);
  TOwned<TcxBitmap32> Bmp = PaintBar(B);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  // Eleven tick lines below the thumb, one at each position's coordinate.
  const TcxTrackBarTickLine Line = cxTrackBarTickLine(V->Geometry, tbttTicks, false, false);
  for (Integer P = 0; P <= 10; ++P)
    EXPECT_EQ(PixelAt(Bmp.get(), V->GetCoordinate(P), Line.From), ColorToRGB(clRed)) << P;
  EXPECT_NE(PixelAt(Bmp.get(), V->GetCoordinate(0) + 3, Line.From), ColorToRGB(clRed));
  // The track and the thumb in their colours; hot and sliding highlight it.
  const TRect Thumb = V->VisibleThumbRect;
  const TPoint C{(Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2};
  EXPECT_EQ(PixelAt(Bmp.get(), C.X, C.Y), ColorToRGB(clBlue));
  EXPECT_GT(gxtest::CountColor(Bmp.get(), V->TrackRect, ColorToRGB(clLime)), 0);
  V->MouseStates += tbmpUnderThumb;
  EXPECT_EQ(PixelAt(PaintBar(B).get(), C.X, C.Y), ColorToRGB(clYellow));
  V->MouseStates -= tbmpUnderThumb;
  B->SetEnabled(false);
  EXPECT_EQ(PixelAt(PaintBar(B).get(), C.X, C.Y), ColorToRGB(clBtnShadow));
  B->SetEnabled(true);
  // Without ticks nothing red is drawn.
  B->Properties()->SetShowTicks(false);
  EXPECT_EQ(gxtest::CountColor(PaintBar(B).get(), {0, 0, 196, 60}, ColorToRGB(clRed)), 0);
}

TEST_F(cxTrackBar, OverlappingLabelsAreSkipped) {
  TcxTrackBar* B = AddBar(10, 10, 196, 70);
  B->Properties()->SetTickType(tbttNumbers);
  B->Properties()->SetTickMarks(cxtmBoth);
  B->Properties()->SetMax(100);
  B->Properties()->SetFrequency(10);
  std::vector<Integer> Drawn;
  B->Properties()->OnGetTickLabel =
      TcxTrackBarGetCustomTextEvent::Bind([&](TObject*, const Integer APos, String& AText) {
        AText = u"00" + IntToStr(APos);
        Drawn.push_back(APos);
      });
  TOwned<TcxBitmap32> Bmp = PaintBar(B);
  Bmp->MakeOpaque();
  // Labels four digits wide every ~17 pixels overlap: not all fit, but both
  // ends and some in between do, each at most once per side.
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  const TRect Thumb = V->ThumbRect;
  const TColor Text = ColorToRGB(clWindowText);
  const Integer Below = gxtest::CountColor(Bmp.get(), {0, Thumb.Bottom + 1, 196, 70}, Text);
  const Integer Above = gxtest::CountColor(Bmp.get(), {0, 0, 196, Thumb.Top - 1}, Text);
  EXPECT_GT(Below, 0);
  EXPECT_GT(Above, 0);
  // A label column between two drawn ones stays empty: count the inked
  // columns below the bar, far fewer than if all 11 labels were drawn.
  Integer Runs = 0;
  bool In = false;
  for (Integer X = 0; X < 196; ++X) {
    bool Ink = gxtest::CountColor(Bmp.get(), {X, Thumb.Bottom + 1, X + 1, 70}, Text) > 0;
    Integer Gap = 0;
    while (!Ink && Gap < 3 && X + Gap + 1 < 196) {  // letters of one label are less than 3 px apart
      ++Gap;
      Ink = gxtest::CountColor(Bmp.get(), {X + Gap, Thumb.Bottom + 1, X + Gap + 1, 70}, Text) > 0;
    }
    if (Ink && !In) ++Runs;
    In = Ink;
  }
  EXPECT_GE(Runs, 3);
  EXPECT_LT(Runs, 11);
}

TEST_F(cxTrackBar, BlackSkinPaintsThroughThePainter) {
  TcxTrackBar* B = AddBar(10, 10, 196, 40);
  B->Style()->LookAndFeel()->SetSkinName(u"Black");
  B->SetPosition(3);
  TOwned<TcxBitmap32> Bmp = PaintBar(B);
  TcxCustomTrackBarViewInfo* V = B->ViewInfo();
  ASSERT_TRUE(V->UseSkins);
  TcxCustomLookAndFeelPainter* Black = V->Painter;
  // The bar without its thumb, then the painter's thumb over it.
  B->Properties()->SetThumbType(cxttNone);
  TOwned<TcxBitmap32> Own = PaintBar(B);
  B->Properties()->SetThumbType(cxttRegular);
  B->CalculateViewInfo(false);
  Black->DrawTrackBarThumb(Own->cxCanvas(), V->VisibleThumbRect, cxbsNormal, true, tbtaDown);
  Integer Diff = 0;
  const TRect T = V->VisibleThumbRect;
  for (Integer Y = T.Top; Y < T.Bottom; ++Y)
    for (Integer X = T.Left; X < T.Right; ++X) Diff += PixelAt(Bmp.get(), X, Y) != PixelAt(Own.get(), X, Y);
  EXPECT_EQ(Diff, 0);
  EXPECT_EQ(V->ThumbSize, Black->TrackBarThumbSize(true).cx);
  EXPECT_EQ(V->TrackHeight, Black->TrackBarTrackSize());
  // Hot differs from normal.
  V->MouseStates += tbmpUnderThumb;
  TOwned<TcxBitmap32> Hot = PaintBar(B);
  Integer HotDiff = 0;
  for (Integer Y = T.Top; Y < T.Bottom; ++Y)
    for (Integer X = T.Left; X < T.Right; ++X) HotDiff += PixelAt(Bmp.get(), X, Y) != PixelAt(Hot.get(), X, Y);
  EXPECT_GT(HotDiff, 0);
}

// ---------------------------------------------------------------------------
// The zoom bar, driven through the track bar interface as the image editor
// drives it.

class TZoomHost : public TObject, public IcxTrackBar {
  NV_CLASS(TZoomHost, TObject)
 public:
  virtual void Create() {
    Props = New<TdxCustomZoomTrackBarProperties>(static_cast<TPersistent*>(nullptr));
    View = static_cast<TdxCustomZoomTrackBarViewInfo*>(Props->ClassMeta()->GetViewInfoClass().Create());
    Owner = New<TcxTrackBar>(nullptr);  // the host's style, as the image editor gives its own
    Style = Owner->Style();
    Style->LookAndFeel()->SetNativeStyle(false);
    Controller = New<TdxZoomTrackBarController>(static_cast<IcxTrackBar*>(this));
  }
  void Destroy() override {
    FreeAndNil(Controller);
    FreeAndNil(View);
    FreeAndNil(Owner);
    FreeAndNil(Props);
    TObject::Destroy();
  }
  void Calculate(Integer W = 220, Integer H = 30) {
    View->SetPosition(Position);
    TOwned<TcxCustomEditViewData> D(Props->CreateViewData(Style, true));
    D->EditValueToDrawValue(Variant(Position), View);
    TOwned<TcxBitmap32> B = gxtest::Surface(W, H);
    D->Calculate(B->cxCanvas(), {0, 0, W, H}, {-1, -1}, cxmbNone, {}, View, false);
  }
  TcxCustomTrackBarProperties* GetTrackBarActiveProperties() override { return Props; }
  bool IsTrackBarInplace() override { return true; }
  TPoint GetTrackBarMouseDownPos() override { return Down; }
  Integer GetTrackBarPosition() override { return Position; }
  TcxCustomTrackBarProperties* GetTrackBarProperties() override { return Props; }
  TcxCustomTrackBarViewInfo* GetTrackBarViewInfo() override { return View; }
  void SetTrackBarPosition(Integer Value) override { Position = Props->FixPosition(Value); }
  void TrackBarRefresh() override {}

  TdxCustomZoomTrackBarProperties* Props = nullptr;
  TdxCustomZoomTrackBarViewInfo* View = nullptr;
  TcxTrackBar* Owner = nullptr;
  TcxCustomEditStyle* Style = nullptr;
  TdxZoomTrackBarController* Controller = nullptr;
  Integer Position = 100;
  TPoint Down{};
};

TEST(cxZoomTrackBar, DefaultsAndStoredBounds) {
  TOwned<TZoomHost> H(New<TZoomHost>());
  TdxCustomZoomTrackBarProperties* P = H->Props;
  EXPECT_EQ(P->Min(), 10);
  EXPECT_EQ(P->Max(), 500);
  EXPECT_TRUE(P->ShowChangeButtons());
  EXPECT_FALSE(P->ShowTicks());
  EXPECT_EQ(P->ThumbStep(), cxtsJump);
  EXPECT_EQ(P->FirstRange()->LineSize(), 10);
  EXPECT_EQ(P->SecondRange()->PageSize(), 20);
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  P->SetMin(150);
  EXPECT_EQ(P->Min(), 100);
  P->SetMax(50);
  EXPECT_EQ(P->Max(), 100);
  P->SecondRange()->SetLineSize(40);
  P->FirstRange()->SetFrequency(-2);
  EXPECT_EQ(P->FirstRange()->Frequency(), 0);
  EXPECT_EQ(Changes, 4);
  // Assignment copies both ranges.
  TOwned<TdxCustomZoomTrackBarProperties> Copy(
      New<TdxCustomZoomTrackBarProperties>(static_cast<TPersistent*>(nullptr)));
  Copy->Assign(P);
  EXPECT_EQ(Copy->SecondRange()->LineSize(), 40);
  EXPECT_EQ(Copy->Max(), 100);
}

TEST(cxZoomTrackBar, StepsAndSlideThroughTheController) {
  TOwned<TZoomHost> H(New<TZoomHost>());
  H->Props->SecondRange()->SetLineSize(40);
  H->Calculate();
  TdxCustomZoomTrackBarViewInfo* V = H->View;
  ASSERT_GT(V->PixelsPerPositionFirstRange, 0);
  // 100 in the middle of the track.
  const Integer Mid = (V->TrackRect.Left + V->TrackRect.Right) / 2;
  EXPECT_NEAR(V->GetCoordinate(100), Mid, 1);
  EXPECT_EQ(V->GetCalculatedPosition(95, true, true, true), 100);
  EXPECT_EQ(V->GetCalculatedPosition(110, false, true, true), 100);
  EXPECT_EQ(V->GetCalculatedPosition(100, false, true, true), 90);
  // The right change button steps by the second range from 100.
  const TPoint R{(V->RightButtonRect.Left + V->RightButtonRect.Right) / 2,
                 (V->RightButtonRect.Top + V->RightButtonRect.Bottom) / 2};
  H->Down = R;
  H->Controller->MouseDown(mbLeft, {ssLeft}, R.X, R.Y);
  EXPECT_EQ(H->Position, 140);
  H->Controller->MouseUp(mbLeft, {}, R.X, R.Y);
  // Dragging from 100 by 3 pixels keeps 100 until the drag once went past
  // 10 pixels; back within 4 pixels of the centre it snaps again.
  H->Position = 100;
  H->Calculate();
  const TPoint T{(V->VisibleThumbRect.Left + V->VisibleThumbRect.Right) / 2,
                 (V->VisibleThumbRect.Top + V->VisibleThumbRect.Bottom) / 2};
  H->Down = T;
  H->Controller->MouseDown(mbLeft, {ssLeft}, T.X, T.Y);
  EXPECT_TRUE(V->MouseStates.Contains(tbmpSliding));
  EXPECT_FALSE(H->Controller->CanThumbJumpToCenter());
  H->Controller->MouseMove({ssLeft}, T.X + 3, T.Y);
  EXPECT_NE(H->Position, 100);
  H->Controller->MouseMove({ssLeft}, T.X + 30, T.Y);
  EXPECT_TRUE(H->Controller->CanThumbJumpToCenter());
  EXPECT_GT(H->Position, 100);
  H->Controller->MouseMove({ssLeft}, T.X + 3, T.Y);
  EXPECT_EQ(H->Position, 100);
  H->Controller->MouseUp(mbLeft, {}, T.X + 3, T.Y);
  // A jump click left of the middle lands below 100.
  H->Calculate();
  H->Controller->MouseDown(mbLeft, {ssLeft}, V->TrackRect.Left + 20, T.Y);
  EXPECT_LT(H->Position, 100);
  EXPECT_GE(H->Position, 10);
  H->Controller->MouseUp(mbLeft, {}, V->TrackRect.Left + 20, T.Y);
}

TEST(cxZoomTrackBar, CentreTickShowsWithoutTicks) {
  TOwned<TZoomHost> H(New<TZoomHost>());
  H->Props->SetTickColor(clRed);
  H->Calculate(220, 40);
  TOwned<TcxBitmap32> B = gxtest::Surface(220, 40, clWhite);
  H->View->Paint(B->cxCanvas());
  const Integer C = H->View->GetCoordinate(100);
  EXPECT_GT(gxtest::CountColor(B.get(), {C, 0, C + 1, 40}, ColorToRGB(clRed)), 0);
  EXPECT_EQ(gxtest::CountColor(B.get(), {0, 0, C, 40}, ColorToRGB(clRed)), 0);
  EXPECT_EQ(gxtest::CountColor(B.get(), {C + 1, 0, 220, 40}, ColorToRGB(clRed)), 0);
}

}  // namespace
