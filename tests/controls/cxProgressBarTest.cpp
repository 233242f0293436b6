// The progress bar under Wine: read from a form description, its property
// rules, position clamping, listeners, the texts, the pixels of every style
// (standard and "Black" through the skin painter), the animation's steps and
// restart delay; and one screenshot of the bars and track bars in "Black".
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "NvForegroundTurn.h"
#include "PngArtefact.h"
#include "cxProgressBar.h"
#include "cxTrackBar.h"

using gxtest::PixelAt;

namespace {

using namespace ctltest;

class TProgressBarForm : public TForm {
  NV_CLASS(TProgressBarForm, TForm)
};

class cxProgressBar : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(40, 40, 520, 420);
    F->Show();
    Pump(30);
  }
  void TearDown() override { F.reset(); }
  TcxProgressBar* AddBar(Integer X, Integer Y, Integer W, Integer H) {
    auto* B = New<TcxProgressBar>(F.get());
    B->SetParent(F.get());
    B->SetAutoSize(false);
    B->SetBounds(X, Y, W, H);
    B->Style()->LookAndFeel()->SetNativeStyle(false);
    B->Style()->SetBorderStyle(cbsNone);
    return B;
  }
  // The bar painted into a bitmap of its size.
  static TOwned<TcxBitmap32> Paint(TcxProgressBar* B) {
    B->CalculateViewInfo(false);
    TOwned<TcxBitmap32> Bmp = gxtest::Surface(B->Width(), B->Height(), clWhite);
    B->ViewInfo()->Paint(Bmp->cxCanvas());
    Bmp->MakeOpaque();
    return Bmp;
  }
  TOwned<TForm> F;
};

TEST_F(cxProgressBar, ReadFromAFormDescriptionAndRegistered) {
  Descriptions()[u"TPROGRESSBARFORM"] =
      "object ProgressBarForm: TProgressBarForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 200\n"
      "  object Bar: TcxProgressBar\n"
      "    Left = 8\n    Top = 8\n"
      "    Position = 150.000000000000000000\n"
      "    Properties.BarStyle = cxbsGradientLEDs\n"
      "    Properties.Max = 200.000000000000000000\n"
      "    Properties.ShowPeak = True\n"
      "    Properties.PeakColor = clLime\n"
      "  end\n"
      "end\n";
  TProgressBarForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TProgressBarForm>(), Raw);
  TOwned<TProgressBarForm> Form(Raw);
  auto* B = dynamic_cast<TcxProgressBar*>(Form->FindComponent(u"Bar"));
  ASSERT_NE(B, nullptr);
  // Read before the maximum it needs: kept while loading, not cut to 100.
  EXPECT_EQ(B->Position(), 150);
  EXPECT_EQ(B->EditValue().AsDouble(), 150);
  EXPECT_EQ(B->Properties()->BarStyle(), cxbsGradientLEDs);
  EXPECT_EQ(B->Properties()->Max(), 200);
  EXPECT_TRUE(B->Properties()->AssignedValues()->MaxValue());
  EXPECT_TRUE(B->Properties()->ShowPeak());
  EXPECT_EQ(B->Properties()->PeakColor(), clLime);
  EXPECT_EQ(B->Width(), 121);
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  EXPECT_EQ(R->GetDescriptionByClass(TcxProgressBarProperties::StaticClass()), u"ProgressBar");
  EXPECT_EQ(R->GetHintByClass(TcxProgressBarProperties::StaticClass()), u"Represents a ProgressBar");
}

TEST_F(cxProgressBar, PropertyRules) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  TcxProgressBarProperties* P = B->Properties();
  EXPECT_EQ(P->Min(), 0);
  EXPECT_EQ(P->Max(), 100);
  EXPECT_FALSE(P->AssignedValues()->MaxValue());
  P->SetMin(50);
  P->SetMax(20);
  EXPECT_EQ(P->Max(), 20);
  EXPECT_EQ(P->Min(), 20);
  P->SetMin(0);
  P->SetMax(100);
  P->SetOverloadValue(150);
  EXPECT_EQ(P->OverloadValue(), 100);
  P->SetAnimationSpeed(25);
  EXPECT_EQ(P->AnimationSpeed(), 20);
  P->SetBarStyle(cxbsAnimation);
  EXPECT_EQ(P->BeginColor(), TColor(0x00D328));
  P->SetMarquee(true);
  EXPECT_EQ(P->ShowTextStyle(), cxtsText);
  P->SetShowTextStyle(cxtsPercent);
  EXPECT_EQ(P->ShowTextStyle(), cxtsText);
  P->SetMarquee(false);
  P->SetShowTextStyle(cxtsPercent);
  EXPECT_EQ(P->ShowTextStyle(), cxtsPercent);
  P->SetText(u"");
  EXPECT_EQ(P->ShowTextStyle(), cxtsPercent);
  P->SetText(u"Copying");
  EXPECT_EQ(P->ShowTextStyle(), cxtsText);
  EXPECT_TRUE(P->GetSupportedOperations() ==
              (TcxEditSupportedOperations{esoAlwaysHotTrack, esoFiltering, esoSorting}));
  EXPECT_FALSE(B->CanFocus());
}

TEST_F(cxProgressBar, RangeKeptConsistentWithOneNotification) {
  TOwned<TcxProgressBarProperties> P(New<TcxProgressBarProperties>(static_cast<TPersistent*>(nullptr)));
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  P->SetMax(10);
  EXPECT_EQ(Changes, 1);
  P->SetMin(20);  // drags Max along without a second notification
  EXPECT_EQ(P->Max(), 20);
  EXPECT_EQ(Changes, 2);
  P->SetMax(5);
  EXPECT_EQ(P->Min(), 5);
  EXPECT_EQ(Changes, 3);
  EXPECT_FALSE(P->ChangedLocked());
}

TEST_F(cxProgressBar, PositionTextsAndListeners) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  B->CalculateViewInfo(false);
  EXPECT_EQ(B->ViewInfo()->GetDrawText(), u"0 %");
  Integer Calls = 0;
  TOwned<TcxProgressBarListener> L(New<TcxProgressBarListener>(static_cast<TcxCustomProgressBar*>(B)));
  L->OnChanged = TNotifyEvent::Bind([&](TObject* S) {
    EXPECT_EQ(S, static_cast<TObject*>(B));
    ++Calls;
  });
  B->RegisterListener(L.get());
  B->SetPosition(37);
  EXPECT_EQ(Calls, 1);
  B->CalculateViewInfo(false);
  EXPECT_EQ(B->ViewInfo()->GetDrawText(), u"37 %");
  B->SetPosition(37);
  EXPECT_EQ(Calls, 1);  // unchanged: no notification
  B->Properties()->SetBeginColor(clRed);
  EXPECT_EQ(Calls, 2);  // properties changes notify too
  B->SetPosition(150);
  EXPECT_EQ(B->Position(), 100);
  B->SetPosition(-5);
  EXPECT_EQ(B->Position(), 0);
  B->UnRegisterListener(L.get());
  B->SetPosition(10);
  EXPECT_EQ(Calls, 4);
  // A text that is no number shows as 0; a numeric one is read.
  B->SetEditValueProp(Variant(u"abc"));
  EXPECT_EQ(B->Position(), 0);
  B->SetEditValueProp(Variant(u"12.5"));
  EXPECT_EQ(B->Position(), 12.5);
  EXPECT_EQ(B->Properties()->GetDisplayText(Variant(u"40")), u"40 %");
  // 33.3 on a 200-pixel area fills 66 pixels and shows 33 %.
  B->SetWidth(200 + 200 - cxRectWidth(B->ViewInfo()->AreaRect));
  B->SetPosition(33.3);
  B->CalculateViewInfo(false);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  EXPECT_EQ(cxRectWidth(V->AreaRect), 200);
  EXPECT_EQ(cxRectWidth(V->ProgressBarRect), 66);
  EXPECT_EQ(V->GetDrawText(), u"33 %");
  EXPECT_EQ(B->PercentDone(), 33);
}

TEST_F(cxProgressBar, StylesInPixels) {
  // A 200-pixel area: the bar is wider by the frame's inset.
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  B->CalculateViewInfo(false);
  B->SetWidth(200 + 200 - cxRectWidth(B->ViewInfo()->AreaRect));
  TcxProgressBarProperties* P = B->Properties();
  P->SetShowText(false);
  P->SetBeginColor(clRed);
  P->SetEndColor(clBlue);
  B->SetPosition(50);
  B->CalculateViewInfo(false);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  const TRect A = V->AreaRect;
  ASSERT_EQ(cxRectWidth(A), 200);
  const Integer X0 = A.Left, Y = (A.Top + A.Bottom) / 2;
  // Solid: filled to 100 pixels, background beyond.
  TOwned<TcxBitmap32> Solid = Paint(B);
  EXPECT_EQ(PixelAt(Solid.get(), X0 + 50, Y), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(Solid.get(), X0 + 99, Y), ColorToRGB(clRed));
  EXPECT_NE(PixelAt(Solid.get(), X0 + 101, Y), ColorToRGB(clRed));
  // Gradient: a column's colour does not depend on the position.
  P->SetBarStyle(cxbsGradient);
  const TColor At40 = PixelAt(Paint(B).get(), X0 + 40, Y);
  B->SetPosition(90);
  EXPECT_EQ(PixelAt(Paint(B).get(), X0 + 40, Y), At40);
  EXPECT_NE(At40, ColorToRGB(clRed));
  EXPECT_NE(At40, ColorToRGB(clBlue));
  // LEDs: cells of 2/3 of the thickness plus 2, each followed by a 2-pixel gap.
  P->SetBarStyle(cxbsLEDs);
  TOwned<TcxBitmap32> LEDs = Paint(B);
  const Integer L = cxRectHeight(V->ProgressBarRect) * 2 / 3 + 2;
  EXPECT_EQ(PixelAt(LEDs.get(), X0 + L - 3, Y), ColorToRGB(clRed));
  EXPECT_NE(PixelAt(LEDs.get(), X0 + L - 1, Y), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(LEDs.get(), X0 + L + 1, Y), ColorToRGB(clRed));
  // Overload: from 80 on in its colour.
  P->SetBarStyle(cxbsSolid);
  P->SetShowOverload(true);
  P->SetOverloadBeginColor(clLime);
  TOwned<TcxBitmap32> Over = Paint(B);
  EXPECT_EQ(PixelAt(Over.get(), X0 + 150, Y), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(Over.get(), X0 + 170, Y), ColorToRGB(clLime));
  P->SetShowOverload(false);
  // Peak: stays at the highest position reached, never past the end.
  P->SetShowPeak(true);
  P->SetPeakColor(clYellow);
  B->SetPosition(60);
  P->SetPeakValue(0);  // the peak followed the earlier positions while hidden
  Paint(B);
  B->SetPosition(20);
  TOwned<TcxBitmap32> Peak = Paint(B);
  EXPECT_EQ(P->PeakValue(), 60);
  EXPECT_EQ(V->PeakValue, 60);
  EXPECT_EQ(V->PeakBarRect.Left, X0 + 120);
  EXPECT_EQ(PixelAt(Peak.get(), X0 + 120, Y), ColorToRGB(clYellow));
  EXPECT_EQ(PixelAt(Peak.get(), X0 + 121, Y), ColorToRGB(clYellow));
  EXPECT_NE(PixelAt(Peak.get(), X0 + 110, Y), ColorToRGB(clYellow));
  P->SetPeakValue(0);
  B->SetPosition(100);
  TOwned<TcxBitmap32> End = Paint(B);
  EXPECT_EQ(PixelAt(End.get(), X0 + 199, Y), ColorToRGB(clYellow));
  EXPECT_EQ(PixelAt(End.get(), X0 + 198, Y), ColorToRGB(clYellow));
  EXPECT_EQ(PixelAt(End.get(), X0 + 197, Y), ColorToRGB(clRed));
  P->SetShowPeak(false);
  // Bevels: a lowered bar has a shadow edge on top, a raised one a light one.
  B->SetPosition(50);
  P->SetBarBevelOuter(cxbvLowered);
  EXPECT_EQ(PixelAt(Paint(B).get(), X0 + 50, V->ProgressBarRect.Top), TColor(GetSysColor(COLOR_3DDKSHADOW)));
  P->SetBarBevelOuter(cxbvRaised);
  EXPECT_EQ(PixelAt(Paint(B).get(), X0 + 50, V->ProgressBarRect.Top), TColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
  P->SetBarBevelOuter(cxbvNone);
  // Vertical: filled from the bottom up.
  B->SetBounds(10, 10, 24, 204);
  P->SetOrientation(cxorVertical);
  TOwned<TcxBitmap32> Vert = Paint(B);
  const TRect VA = V->AreaRect;
  EXPECT_EQ(PixelAt(Vert.get(), 12, VA.Bottom - 10), ColorToRGB(clRed));
  EXPECT_NE(PixelAt(Vert.get(), 12, VA.Top + 10), ColorToRGB(clRed));
}

TEST_F(cxProgressBar, CaptionIsCentred) {
  TcxProgressBar* B = AddBar(10, 10, 200, 24);
  B->Properties()->SetBeginColor(clWhite);
  B->Properties()->SetSolidTextColor(true);
  B->Style()->SetTextColor(clRed);
  B->SetPosition(100);
  TOwned<TcxBitmap32> Bmp = Paint(B);
  const TRect Ink = gxtest::InkBounds(Bmp.get(), ColorToRGB(clRed));
  ASSERT_FALSE(cxRectIsEmpty(Ink));
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 100, 3);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 12, 3);
}

TEST_F(cxProgressBar, AnimationSteps) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  TcxProgressBarProperties* P = B->Properties();
  P->SetBarStyle(cxbsAnimation);
  B->SetPosition(100);
  Paint(B);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  B->SetWidth(200 + 200 - cxRectWidth(V->ProgressBarRect));
  Paint(B);
  ASSERT_EQ(cxRectWidth(V->ProgressBarRect), 200);
  ASSERT_TRUE(V->AnimationRunning());
  // 20 pixels a tick; 13 ticks to 260 > 250, then back to 0.
  for (Integer I = 1; I <= 12; ++I) {
    V->CalcAnimationCurrentPosition();
    EXPECT_EQ(V->AnimationPosition(), 20 * I);
  }
  V->CalcAnimationCurrentPosition();
  EXPECT_EQ(V->AnimationPosition(), 0);
  // The restart delay holds the block once.
  P->SetAnimationRestartDelay(150);
  Paint(B);
  for (Integer I = 0; I < 13; ++I) V->CalcAnimationCurrentPosition();
  EXPECT_TRUE(V->RestartDelayRunning());
  V->CalcAnimationCurrentPosition();
  EXPECT_EQ(V->AnimationPosition(), 0);
  EXPECT_TRUE(PumpUntil([&] { return !V->RestartDelayRunning(); }, 3000));
  // The real timer moves it.
  P->SetAnimationRestartDelay(0);
  const Integer Before = V->AnimationPosition();
  EXPECT_TRUE(PumpUntil([&] { return V->AnimationPosition() != Before; }, 2000));
  // No animation in place or while designing, nor at speed 0.
  P->SetAnimationSpeed(0);
  Paint(B);
  Pump(80);
  EXPECT_FALSE(V->AnimationRunning());
  TOwned<TcxCustomProgressBarViewInfo> InPlace(
      static_cast<TcxCustomProgressBarViewInfo*>(P->ClassMeta()->GetViewInfoClass().Create()));
  InPlace->IsInplace = true;
  InPlace->SetBarStyle(cxbsAnimation);
  EXPECT_FALSE(InPlace->CanAnimationBarShow());
  InPlace->IsInplace = false;
  InPlace->IsDesigning = true;
  InPlace->SetMarquee(true);
  EXPECT_FALSE(InPlace->CanAnimationBarShow());
}

TEST_F(cxProgressBar, MarqueeBlockMovesAndShowsNoPercent) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  B->Properties()->SetMarquee(true);
  B->Properties()->SetBeginColor(clRed);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  Paint(B);
  EXPECT_EQ(V->GetDrawText(), u"");
  ASSERT_TRUE(V->AnimationRunning());
  for (Integer I = 0; I < 5; ++I) V->CalcAnimationCurrentPosition();
  // The cycling block enters from outside: after 5 ticks it ends at 100 - 50 + 50.
  const TRect Block = V->AnimationBlockRect();
  EXPECT_EQ(Block.Left, V->ProgressBarRect.Left + 100 - 50);
  TOwned<TcxBitmap32> Bmp = Paint(B);
  EXPECT_NE(PixelAt(Bmp.get(), 75, 10), ColorToRGB(clWhite));
  EXPECT_EQ(PixelAt(Bmp.get(), 160, 10), PixelAt(Bmp.get(), 190, 10));
}

// The moving light block over the animated bar: a light strip across the
// top, graded up from the bar colour, solid over the block's 10-pixel core,
// graded back.
TEST_F(cxProgressBar, LightBlockHasAGradedTopStrip) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  B->Properties()->SetBarStyle(cxbsAnimation);
  B->Properties()->SetBeginColor(clRed);
  B->SetPosition(100);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  Paint(B);
  ASSERT_TRUE(V->AnimationRunning());
  for (Integer I = 0; I < 3; ++I) V->CalcAnimationCurrentPosition();
  TOwned<TcxBitmap32> Bmp = Paint(B);
  const TRect Block = V->AnimationBlockRect(), PB = V->ProgressBarRect;
  const Integer Y = PB.Top + 2, Start = Block.Left, Half = cxRectWidth(Block) / 2;
  ASSERT_GE(Start + Half - 5, PB.Left);
  ASSERT_LE(Start + 3 * Half, PB.Left + 100);
  const TColor Light = dxGetLighterColor(ColorToRGB(clRed), 60);
  auto Close = [](TColor A, TColor B) {
    for (int S = 0; S < 24; S += 8)
      if (std::abs(Integer((A >> S) & 0xFF) - Integer((B >> S) & 0xFF)) > 12) return false;
    return true;
  };
  for (Integer X = Start + Half - 5; X < Start + Half + 5; ++X) EXPECT_EQ(PixelAt(Bmp.get(), X, Y), Light) << X;
  EXPECT_TRUE(Close(PixelAt(Bmp.get(), Start + 3 * Half - 1, Y), ColorToRGB(clRed)));
  EXPECT_FALSE(Close(PixelAt(Bmp.get(), Start + 2 * Half, Y), ColorToRGB(clRed)));
}

TEST_F(cxProgressBar, BlackSkinPaintsBorderAndChunk) {
  TcxProgressBar* B = AddBar(10, 10, 200, 20);
  B->Style()->LookAndFeel()->SetSkinName(u"Black");
  B->Properties()->SetShowText(false);
  B->SetPosition(50);
  TOwned<TcxBitmap32> Bmp = Paint(B);
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  ASSERT_TRUE(V->UseSkins);
  TcxCustomLookAndFeelPainter* Black = V->Painter;
  // The same parts drawn by the painter over the same background.
  TOwned<TcxBitmap32> Own = gxtest::Surface(200, 20, clWhite);
  Own->cxCanvas()->FillRect({0, 0, 200, 20}, V->BackgroundColor());
  cxDrawTransparentControlBackground(B, Own->cxCanvas(), V->Bounds, TPoint{0, 0});
  const TRect Frame = V->BarRect;
  const TRect Border = Black->ProgressBarBorderSize(false);
  const TRect Content{Frame.Left + Border.Left, Frame.Top + Border.Top, Frame.Right - Border.Right,
                      Frame.Bottom - Border.Bottom};
  Black->DrawProgressBarBorder(Own->cxCanvas(), Frame, false);
  TRect Chunk = Content;
  Chunk.Right = Chunk.Left + cxRectWidth(Content) / 2;
  Own->cxCanvas()->SaveClipRegion();
  Own->cxCanvas()->IntersectClipRect(Content);
  Black->DrawProgressBarChunk(Own->cxCanvas(), Chunk, false);
  Own->cxCanvas()->RestoreClipRegion();
  Own->MakeOpaque();
  Integer Diff = 0;
  for (Integer Y = 0; Y < 20; ++Y)
    for (Integer X = 0; X < 200; ++X) Diff += PixelAt(Bmp.get(), X, Y) != PixelAt(Own.get(), X, Y);
  EXPECT_EQ(Diff, 0);
  // The chunk differs from the empty part.
  EXPECT_NE(PixelAt(Bmp.get(), Content.Left + 10, 10), PixelAt(Bmp.get(), Content.Right - 10, 10));
}

// Both bars are filtered through a spin edit over their range, found in
// the registry by their properties class.
TEST_F(cxProgressBar, FilterHelpersSpinOverTheBarsRange) {
  TcxFilterEditsController* C = FilterEditsController();
  ASSERT_EQ(TClass(C->FindHelper(TcxProgressBarProperties::StaticClass())), TcxFilterProgressBarHelper::StaticClass());
  ASSERT_EQ(TClass(C->FindHelper(TcxTrackBarProperties::StaticClass())), TcxFilterTrackBarHelper::StaticClass());
  TOwned<TcxProgressBarProperties> Bar(New<TcxProgressBarProperties>(nullptr));
  Bar->SetMin(10);
  Bar->SetMax(50);
  TOwned<TcxTrackBarProperties> Track(New<TcxTrackBarProperties>(nullptr));
  Track->SetMin(-3);
  Track->SetMax(40);
  Track->SetPageSize(7);
  struct TCase {
    TcxCustomEditProperties* Source;
    TClass Props;
    Double Min, Max;
  };
  const TCase Cases[] = {{Bar.get(), TcxProgressBarProperties::StaticClass(), 10, 50},
                         {Track.get(), TcxTrackBarProperties::StaticClass(), -3, 40}};
  for (const TCase& T : Cases) {
    TcxCustomFilterEditHelperClass H = C->FindHelper(T.Props);
    EXPECT_EQ(TClass(H->GetFilterEditClass()), TcxSpinEdit::StaticClass());
    TOwned<TcxSpinEditProperties> Filter(New<TcxSpinEditProperties>(nullptr));
    H->InitializeProperties(Filter.get(), T.Source, false);
    EXPECT_EQ(Filter->MinValue(), T.Min);
    EXPECT_EQ(Filter->MaxValue(), T.Max);
    EXPECT_TRUE(Filter->CanEdit());
    // The bar's properties bring no buttons; the two the helper adds are
    // the spin edit's own pair, not two more beside it.
    EXPECT_EQ(Filter->Buttons()->Count(), 2);
    if (T.Source == Track.get()) {
      EXPECT_EQ(Filter->LargeIncrement(), 7);
    }
  }
}

// The native marquee block is the theme's chunk faded in from its start and
// out towards its end, over the bar's own picture.
TEST_F(cxProgressBar, NativeMarqueeBlockFadesAtItsEnds) {
  TcxProgressBar* B = AddBar(10, 10, 300, 20);
  B->Style()->LookAndFeel()->SetNativeStyle(true);
  B->Properties()->SetBarStyle(cxbsAnimation);
  B->Properties()->SetMarquee(true);
  Paint(B);  // starts the block's timer
  TcxCustomProgressBarViewInfo* V = B->ViewInfo();
  if (!V->NativeStyle) GTEST_SKIP() << "no visual style for progress bars in this Wine prefix";
  for (Integer I = 0; I < 10; ++I) V->CalcAnimationCurrentPosition();
  TOwned<TcxBitmap32> With = Paint(B);
  const TRect Block = V->AnimationBlockRect();
  ASSERT_GT(cxRectWidth(Block), 20);
  B->Properties()->SetAnimationSpeed(0);  // no block: the bar alone
  TOwned<TcxBitmap32> Without = Paint(B);
  const Integer Y = (V->ProgressBarRect.Top + V->ProgressBarRect.Bottom) / 2;
  auto Change = [&](Integer X) {
    const TColor A = PixelAt(With.get(), X, Y), C = PixelAt(Without.get(), X, Y);
    return std::abs(GetRValue(A) - GetRValue(C)) + std::abs(GetGValue(A) - GetGValue(C)) +
           std::abs(GetBValue(A) - GetBValue(C));
  };
  const Integer Mid = (Block.Left + Block.Right) / 2;
  EXPECT_GT(Change(Mid), Change(Block.Left + 2));
  EXPECT_GT(Change(Mid), Change(Block.Right - 2));
  EXPECT_EQ(Change(Block.Right + 5), 0);
}

// The skin path keeps finished pictures per chunk and caption: a position
// shown again, a new caption over the same chunk and a new font each give
// the picture a bar drawing them for the first time gives.
TEST_F(cxProgressBar, BlackPicturesKeptMatchFreshOnes) {
  auto Setup = [&](Integer Y) {
    TcxProgressBar* B = AddBar(10, Y, 200, 20);
    B->Style()->LookAndFeel()->SetSkinName(u"Black");
    return B;
  };
  auto Same = [](TcxBitmap32* A, TcxBitmap32* B) {
    Integer Diff = 0;
    for (Integer Y = 0; Y < A->Height(); ++Y)
      for (Integer X = 0; X < A->Width(); ++X) Diff += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return Diff;
  };
  TcxProgressBar* Kept = Setup(10);
  TcxProgressBar* Fresh = Setup(10);
  Fresh->SetVisible(false);
  auto Check = [&](const char* What, auto&& AChange) {
    SCOPED_TRACE(What);
    AChange(Kept);
    TOwned<TcxBitmap32> K = Paint(Kept);
    Fresh->Free();
    Fresh = Setup(10);
    Fresh->SetVisible(false);
    AChange(Fresh);
    TOwned<TcxBitmap32> N = Paint(Fresh);
    EXPECT_EQ(Same(K.get(), N.get()), 0);
    return K;
  };
  TOwned<TcxBitmap32> At30 = Check("30", [](TcxProgressBar* B) { B->SetPosition(30); });
  Check("60", [](TcxProgressBar* B) { B->SetPosition(60); });
  TOwned<TcxBitmap32> Again = Check("30 again", [](TcxProgressBar* B) { B->SetPosition(30); });
  EXPECT_EQ(Same(At30.get(), Again.get()), 0);
  TOwned<TcxBitmap32> Text = Check("text", [](TcxProgressBar* B) {
    B->SetPosition(30);
    B->Properties()->SetText(u"Kopyalanıyor");
  });
  EXPECT_GT(Same(At30.get(), Text.get()), 0);
  Check("font", [](TcxProgressBar* B) {
    B->SetPosition(30);
    B->Properties()->SetText(u"Kopyalanıyor");
    B->Style()->Font()->SetStyle({fsBold});
  });
  // The bars keep what earlier steps set; the fresh one is given it again.
  Check("overload", [](TcxProgressBar* B) {
    B->Properties()->SetText(u"Kopyalanıyor");
    B->Style()->Font()->SetStyle({fsBold});
    B->SetPosition(90);
    B->Properties()->SetShowOverload(true);
  });
}

// A new position shows in the window at its next update, without a repaint
// asked for, and as a full calculation paints it: after property changes, a
// resize and a new text, in the standard look and under a skin, and with the
// mouse over the bar (which stays hot).
TEST_F(cxProgressBar, PositionChangesPaintInTheWindowAsAFullCalculation) {
  auto WindowPixels = [](TWinControl* C) {
    TOwned<TcxBitmap32> Bmp = gxtest::Surface(C->Width(), C->Height(), clWhite);
    HDC DC = GetDC(C->Handle());
    BitBlt(Bmp->cxCanvas()->Handle(), 0, 0, C->Width(), C->Height(), DC, 0, 0, SRCCOPY);
    ReleaseDC(C->Handle(), DC);
    Bmp->MakeOpaque();
    return Bmp;
  };
  // What the view paints: the whole control under a skin, else the bar
  // (the parent's erase fills the rest).
  auto Differing = [](TcxProgressBar* C, TcxBitmap32* A, TcxBitmap32* B) {
    const TRect R = C->ViewInfo()->UseSkins ? TRect{0, 0, C->Width(), C->Height()} : C->ViewInfo()->BarRect;
    Integer Diff = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) Diff += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return Diff;
  };
  struct TStep {
    const char* What;
    std::function<void(TcxProgressBar*)> Change;
    Double Position;
  };
  const TStep Steps[] = {
      {"position", [](TcxProgressBar*) {}, 30},
      {"colour", [](TcxProgressBar* B) { B->Properties()->SetBeginColor(clRed); }, 55},
      {"overload and peak",
       [](TcxProgressBar* B) {
         B->Properties()->SetShowOverload(true);
         B->Properties()->SetShowPeak(true);
         B->SetPosition(90);
         B->Update();
       },
       45},
      {"resize", [](TcxProgressBar* B) { B->SetBounds(10, 10, 260, 24); }, 70},
      {"text", [](TcxProgressBar* B) { B->Properties()->SetText(u"Kopyalanıyor"); }, 20},
      {"disabled", [](TcxProgressBar* B) { B->SetEnabled(false); }, 85},
      {"enabled again", [](TcxProgressBar* B) { B->SetEnabled(true); }, 95},
  };
  for (const bool Black : {false, true}) {
    SCOPED_TRACE(Black ? "Black" : "standard");
    TcxProgressBar* B = AddBar(10, 10, 200, 20);
    if (Black) B->Style()->LookAndFeel()->SetSkinName(u"Black");
    Settle();
    for (const TStep& S : Steps) {
      SCOPED_TRACE(S.What);
      S.Change(B);
      Settle();
      B->SetPosition(S.Position);
      B->Update();
      TOwned<TcxBitmap32> Shown = WindowPixels(B);
      EXPECT_EQ(Differing(B, Shown.get(), Paint(B).get()), 0);
    }
    // The mouse over the bar: it is hot, and stays so through a position.
    {
      nv::test::TForegroundTurn Turn;
      SetForegroundWindow(F->Handle());
      SendMouse(B, 40, 8, MOUSEEVENTF_MOVE);
      Settle();
      ASSERT_TRUE(B->ViewInfo()->ContainerState.Contains(csHotTrack));
      B->SetPosition(60);
      B->Update();
      EXPECT_TRUE(B->ViewInfo()->ContainerState.Contains(csHotTrack));
      TOwned<TcxBitmap32> Shown = WindowPixels(B);
      EXPECT_EQ(Differing(B, Shown.get(), Paint(B).get()), 0);
      SetCursorPos(1010, 750);
      Settle();
    }
    B->Free();
  }
}

// Every bar style and both track bar orientations in "Black" on one form,
// read back from the screen and saved for people to look at.
TEST_F(cxProgressBar, ScreenshotOfEveryStyleInBlack) {
  const TcxProgressBarBarStyle Styles[] = {cxbsSolid,  cxbsLEDs,       cxbsGradient,  cxbsGradientLEDs,
                                           cxbsBitmap, cxbsBitmapLEDs, cxbsAnimation, cxbsAnimationLEDs};
  TOwned<TBitmap> Pattern(New<TBitmap>());
  Pattern->SetSize(8, 8);
  Pattern->Canvas()->Brush()->SetColor(clTeal);
  Pattern->Canvas()->FillRect({0, 0, 8, 8});
  Pattern->Canvas()->Brush()->SetColor(clAqua);
  Pattern->Canvas()->FillRect({0, 0, 4, 4});
  for (Integer I = 0; I < 8; ++I) {
    TcxProgressBar* B = AddBar(10, 10 + 30 * I, 220, 22);
    B->Style()->LookAndFeel()->SetSkinName(u"Black");
    B->Properties()->SetBarStyle(Styles[I]);
    B->Properties()->SetForegroundImage(Pattern.get());
    B->SetPosition(20 + 10 * I);
  }
  // The same styles in the standard look.
  for (Integer I = 0; I < 8; ++I) {
    TcxProgressBar* B = AddBar(240, 10 + 30 * I, 150, 22);
    B->Style()->LookAndFeel()->SetKind(lfStandard);
    B->Properties()->SetBarStyle(Styles[I]);
    B->Properties()->SetForegroundImage(Pattern.get());
    B->Properties()->SetShowPeak(true);
    B->SetPosition(20 + 10 * I);
  }
  auto* H = New<TcxTrackBar>(F.get());
  H->SetParent(F.get());
  H->SetBounds(10, 255, 300, 50);
  H->Style()->LookAndFeel()->SetSkinName(u"Black");
  H->Properties()->SetTickMarks(cxtmBoth);
  H->Properties()->SetShowChangeButtons(true);
  H->SetPosition(6);
  auto* V = New<TcxTrackBar>(F.get());
  V->SetParent(F.get());
  V->SetBounds(420, 10, 60, 300);
  V->Style()->LookAndFeel()->SetSkinName(u"Black");
  V->Properties()->SetOrientation(tboVertical);
  V->Properties()->SetTickType(tbttTicksAndNumbers);
  V->SetPosition(3);
  F->SetClientWidth(500);
  F->SetClientHeight(320);
  SetForegroundWindow(F->Handle());
  Settle();
  F->Repaint();
  Settle();
  HDC Screen = GetDC(nullptr);
  const TPoint Origin = F->ClientToScreen({0, 0});
  TOwned<TcxBitmap32> Sheet = gxtest::Surface(500, 320, clWhite);
  BitBlt(Sheet->cxCanvas()->Handle(), 0, 0, 500, 320, Screen, Origin.X, Origin.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  Sheet->MakeOpaque();
  pngart::SavePng(Sheet.get(), "progress-track-black.png", "controls");
  // The skinned track bars show their painter's thumb: not the form colour.
  H->CalculateViewInfo(false);
  const TRect T = H->ViewInfo()->VisibleThumbRect;
  EXPECT_NE(PixelAt(Sheet.get(), 10 + (T.Left + T.Right) / 2, 255 + (T.Top + T.Bottom) / 2),
            PixelAt(Sheet.get(), 5, 250));
}

}  // namespace
