// The fader under Wine with its tick driven directly: frame timing, the
// reversal from the frame on screen, the queue limit, the conditions under
// which nothing fades, and repaints that end or free fades.
#include "cxGraphicsWin.h"
#include "dxFading.h"

#include "PngArtefact.h"
#include "WinServicesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/SheetChecks.h"

#include <functional>

namespace {

using gxtest::PixelAt;

// The caller owns the picture. Alpha is set last, so the result is opaque whatever the fill left
// in that channel.
TcxBitmap* SolidPicture(TColor AColor, Integer W = 4, Integer H = 4) {
  auto* B = New<TcxBitmap32>(W, H);
  B->cxCanvas()->FillRect(B->ClientRect(), AColor);
  B->SetAlphaChannel(255);
  return B;
}

// A part whose normal look is blue and whose hot look is red.
class TTestFadingObject : public TdxFadingObjectHelper {
  NV_CLASS(TTestFadingObject, TdxFadingObjectHelper)
 public:
  bool CanFade() override { return Fadeable; }
  void DrawFadeImage() override {
    ++Repaints;
    if (OnRepaint) OnRepaint();
  }
  // Makes new pictures on each call and hands them over. ImageRequests lets a test see whether a
  // fade was refused before or after the pictures were asked for.
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override {
    ++ImageRequests;
    AFadeOutImage = SolidPicture(clBlue, Size, Size);
    AFadeInImage = SolidPicture(clRed, Size, Size);
  }
  bool Fadeable = true;
  Integer Size = 4;
  Integer Repaints = 0;
  Integer ImageRequests = 0;
  std::function<void()> OnRepaint;
};

class TOptionsFadingObject : public TTestFadingObject, public IdxFadingObjectFadingOptions {
  NV_CLASS(TOptionsFadingObject, TTestFadingObject)
 public:
  void Create() {
    inherited::Create();
    Options = New<TdxFadingOptions>();
  }
  void Destroy() override {
    FreeAndNil(Options);
    inherited::Destroy();
  }
  TdxFadingOptions* GetFadingOptions() override { return Options; }
  TdxFadingOptions* Options = nullptr;
};

Integer Bits32() { return 32; }
Integer Bits16() { return 16; }
bool MenuAnimationOn() { return true; }
bool MenuAnimationOff() { return false; }

// The fader is one global object, so the fixture forces it on, fixes the screen depth at 32 bits
// and afterwards puts back the state, limit and hooks that tests change.
struct dxFading : ::testing::Test {
  void SetUp() override {
    ASSERT_NE(dxFader, nullptr);
    dxFader->SetState(fasEnabled);
    dxFadingScreenBitsPerPixel = Bits32;
  }
  void TearDown() override {
    dxFader->Clear();
    dxFader->SetState(fasDefault);
    dxFader->SetMaxAnimationCount(10);
    dxFadingScreenBitsPerPixel = SavedBits;
    dxFadingMenuAnimation = SavedMenuAnimation;
  }
  // One call to the handler is one timer tick, so tests count frames exactly and don't wait for
  // real time.
  static void Tick(Integer N = 1) {
    for (Integer I = 0; I < N; ++I) dxFader->TimerHandler(nullptr);
  }
  // Null when the object has no fade. Fetch it again after a tick or a new fade, because the
  // element may be gone by then.
  static TdxFadingElement* ElementOf(TObject* AObject) {
    TdxFadingElement* E = nullptr;
    dxFader->Find(AObject, E);
    return E;
  }
  // The current frame's top-left pixel.
  static TColor FramePixel(TObject* AObject) {
    auto S = gxtest::Surface(4, 4);
    EXPECT_TRUE(dxFader->DrawFadeImage(AObject, S->Canvas()->Handle(), S->ClientRect()));
    return PixelAt(S.get(), 0, 0);
  }
  Integer (*SavedBits)() = dxFadingScreenBitsPerPixel;
  bool (*SavedMenuAnimation)() = dxFadingMenuAnimation;
};

TEST_F(dxFading, FadeInEndsAfterFiveTicks) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  O->FadeIn();
  ASSERT_TRUE(O->Active());
  EXPECT_TRUE(dxFader->Timer()->Enabled());
  EXPECT_EQ(O->Repaints, 1);  // the first frame: the normal look
  EXPECT_EQ(FramePixel(O.get()), clBlue);
  // Four frames of one tick each, so tick 2 is halfway: about 128 of red, in the low byte of a
  // TColor, and 127 of blue, in bits 16 to 23. Tick 4 shows pure red and the fade stays active
  // until tick 5.
  Tick(2);
  EXPECT_EQ(ElementOf(O.get())->Stage(), 2);
  const TColor Half = FramePixel(O.get());
  EXPECT_NEAR(Half & 0xFF, 128, 1);  // red
  EXPECT_NEAR(Half >> 16 & 0xFF, 127, 1);
  Tick(2);
  EXPECT_EQ(FramePixel(O.get()), clRed);
  EXPECT_TRUE(O->Active());
  Tick();
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->Repaints, 6);  // four frames and the end
  EXPECT_FALSE(dxFader->Timer()->Enabled());
  auto S = gxtest::Surface(4, 4);
  // Without a fade nothing is drawn, so the surface keeps its white and the caller has to paint
  // its own look.
  EXPECT_FALSE(O->DrawImage(S->Canvas()->Handle(), S->ClientRect()));
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clWhite);
}

TEST_F(dxFading, FadeOutShowsTwelveFramesEveryTwoTicks) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  O->FadeOut();
  ASSERT_TRUE(O->Active());
  EXPECT_EQ(FramePixel(O.get()), clRed);
  // Each frame lasts two ticks: 24 reach frame 12 and two more end the fade. Repaints come to 1 at
  // the start, 12 frames and 1 at the end, 14 in all.
  for (Integer Frame = 1; Frame <= 12; ++Frame) {
    Tick();
    EXPECT_EQ(ElementOf(O.get())->Stage(), Frame - 1);
    Tick();
    EXPECT_EQ(ElementOf(O.get())->Stage(), Frame);
  }
  EXPECT_EQ(FramePixel(O.get()), clBlue);
  Tick();
  EXPECT_TRUE(O->Active());
  Tick();
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->Repaints, 14);
}

TEST_F(dxFading, ReversalStartsFromTheFrameOnScreen) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  O->CheckStartFading(cxbsNormal, cxbsHot);
  Tick(2);
  const TColor Half = FramePixel(O.get());
  O->CheckStartFading(cxbsHot, cxbsNormal);
  EXPECT_EQ(O->ImageRequests, 2);
  TdxFadingElement* E = ElementOf(O.get());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Stage(), 0);
  EXPECT_EQ(E->AnimationFrameCount(), 12);
  EXPECT_EQ(E->DelayCount(), 2);
  // The new fade starts from the half-way mix, not from pure red, so the colour on screen doesn't
  // jump when the direction changes.
  EXPECT_EQ(FramePixel(O.get()), Half);
  Tick(24);
  EXPECT_EQ(FramePixel(O.get()), clBlue);
  Tick(2);
  EXPECT_FALSE(O->Active());
}

TEST_F(dxFading, ButtonStateChanges) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  O->CheckStartFading(cxbsHot, cxbsHot);
  EXPECT_FALSE(O->Active());
  O->CheckStartFading(cxbsDefault, cxbsHot);
  EXPECT_TRUE(O->Active());
  // Pressing ends the fade at once: the object repaints its own look.
  const Integer Repaints = O->Repaints;
  O->CheckStartFading(cxbsHot, cxbsPressed);
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->Repaints, Repaints + 1);
  O->CheckStartFading(cxbsPressed, cxbsNormal);
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->ImageRequests, 1);
}

TEST_F(dxFading, EleventhFadeFinishesTheOldest) {
  std::vector<TOwned<TTestFadingObject>> Objects;
  for (Integer I = 0; I < 11; ++I) {
    Objects.emplace_back(New<TTestFadingObject>());
    Objects.back()->FadeIn();
  }
  EXPECT_EQ(dxFader->List()->Count(), 10);
  EXPECT_FALSE(Objects[0]->Active());
  EXPECT_EQ(Objects[0]->Repaints, 2);  // its first frame, then its end
  for (Integer I = 1; I < 11; ++I) EXPECT_TRUE(Objects[size_t(I)]->Active()) << I;
  // Objects 1 to 10 are fading. The limit of 3 ends the oldest seven at once, leaving 8, 9 and 10.
  dxFader->SetMaxAnimationCount(3);
  EXPECT_EQ(dxFader->List()->Count(), 3);
  EXPECT_TRUE(Objects[10]->Active());
  EXPECT_FALSE(Objects[7]->Active());
  dxFader->SetMaxAnimationCount(50);
  EXPECT_EQ(dxFader->MaxAnimationCount(), 20);
}

TEST_F(dxFading, NothingFadesWhenNotReady) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  dxFadingScreenBitsPerPixel = Bits16;
  O->FadeIn();
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->ImageRequests, 0);

  dxFadingScreenBitsPerPixel = Bits32;
  // In the default state the menu animation hook decides. Here it is off, and the fade is refused
  // before any picture is made.
  dxFader->SetState(fasDefault);
  dxFadingMenuAnimation = MenuAnimationOff;
  O->FadeIn();
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->ImageRequests, 0);
  dxFadingMenuAnimation = MenuAnimationOn;
  O->FadeIn();
  EXPECT_TRUE(O->Active());
  O->StopFading();

  dxFader->SetState(fasDisabled);
  O->FadeIn();
  EXPECT_FALSE(O->Active());
  dxFader->SetState(fasEnabled);
  O->Fadeable = false;
  O->FadeIn();
  EXPECT_FALSE(O->Active());
  // The one request comes from the fade that did start; the refusals made no pictures that would
  // have to be freed.
  EXPECT_EQ(O->ImageRequests, 1);
}

TEST_F(dxFading, UnsuitablePicturesStartNothing) {
  TOwned<TTestFadingObject> O(New<TTestFadingObject>());
  const long Before = wstest::GdiObjects();
  // The fader takes over the pictures even when it starts nothing, so it must free them on each
  // refusal: unequal sizes, one or both missing, no frames, empty bitmaps. The GDI count at the
  // end would show a leak.
  dxFader->Fade(O.get(), SolidPicture(clRed, 4, 4), SolidPicture(clBlue, 5, 4), 4, 15);
  dxFader->Fade(O.get(), SolidPicture(clRed), nullptr, 4, 15);
  dxFader->Fade(O.get(), nullptr, nullptr, 4, 15);
  dxFader->Fade(O.get(), SolidPicture(clRed), SolidPicture(clBlue), 0, 15);
  dxFader->Fade(O.get(), New<TcxBitmap32>(0, 0), New<TcxBitmap32>(0, 0), 4, 15);
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(O->Repaints, 0);
  wstest::ExpectNoGdiLeak(Before);
}

TEST_F(dxFading, DelaysFromOptionsAndDirect) {
  TOwned<TOptionsFadingObject> O(New<TOptionsFadingObject>());
  // The options raise 5 to their minimum of 10, while the direct call below keeps a delay of 5.
  // There the frame count is what gets limited, from 40 to 32.
  O->Options->SetFadeInFrameDelay(5);
  O->Options->SetFadeInFrameCount(2);
  EXPECT_EQ(O->Options->FadeInFrameDelay(), 10);
  O->FadeIn();
  TdxFadingElement* E = ElementOf(O.get());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->AnimationFrameDelay(), 10);
  EXPECT_EQ(E->AnimationFrameCount(), 2);
  EXPECT_EQ(E->DelayCount(), 1);
  O->StopFading();

  dxFader->Fade(O.get(), SolidPicture(clRed), SolidPicture(clBlue), 40, 5);
  E = ElementOf(O.get());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->AnimationFrameDelay(), 5);
  EXPECT_EQ(E->AnimationFrameCount(), 32);
  EXPECT_EQ(E->DelayCount(), 1);
}

// A repaint may stop its own fade or free another object's.
TEST_F(dxFading, RepaintsThatEndOrFreeFades) {
  TOwned<TTestFadingObject> A(New<TTestFadingObject>());
  TTestFadingObject* B = New<TTestFadingObject>();
  A->FadeIn();
  B->FadeIn();
  // The tick steps B first (newest first); B's repaint frees A's fade
  // silently; then B itself is freed, fade and all.
  bool Removed = false;
  B->OnRepaint = [&] {
    if (Removed) return;
    Removed = true;
    dxFader->Remove(A.get(), true);
  };
  Tick();
  EXPECT_FALSE(A->Active());
  EXPECT_TRUE(B->Active());
  B->Free();
  EXPECT_EQ(dxFader->List()->Count(), 0);

  // Stopping one's own fade from its repaint.
  A->FadeIn();
  A->OnRepaint = [&] {
    // Ending a fade repaints the object once more, which runs this hook again. The Active check
    // stops that from recursing.
    if (A->Active()) A->StopFading();
  };
  Tick();
  EXPECT_FALSE(A->Active());
  A->OnRepaint = nullptr;

  // A repaint that starts another fade meanwhile.
  TOwned<TTestFadingObject> C(New<TTestFadingObject>());
  A->FadeIn();
  A->OnRepaint = [&] {
    if (!C->Active()) C->FadeIn();
  };
  // C starts during the first of these ticks, so when A ends on the fifth, C still has its last
  // frame on screen.
  Tick(5);
  EXPECT_FALSE(A->Active());
  EXPECT_TRUE(C->Active());
}

// The destructor ends the fade without a repaint.
TEST_F(dxFading, FreedObjectLeavesTheFader) {
  auto* O = New<TTestFadingObject>();
  O->FadeIn();
  const Integer Repaints = O->Repaints;
  // Set after FadeIn, which repaints for the first frame and would trip this check.
  O->OnRepaint = [] { ADD_FAILURE() << "repaint of a freed object"; };
  O->Free();
  EXPECT_EQ(dxFader->List()->Count(), 0);
  EXPECT_FALSE(dxFader->Timer()->Enabled());
  EXPECT_GE(Repaints, 1);
}

// A button-like part fading in (first row, every tick) and out (second
// row, every second tick), frame by frame.
class TButtonPart : public TTestFadingObject {
  NV_CLASS(TButtonPart, TTestFadingObject)
 public:
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override {
    AFadeOutImage = Picture(0xE0E0E0, 0x808080);
    AFadeInImage = Picture(0x8ED3FF, 0x800000);
  }
  // The size must match W and H in the sheet test. The bar covers 12,8 to 20,12, so the point
  // sampled there, 4,4, shows the plain fill.
  static TcxBitmap* Picture(TColor AFill, TColor AFrame) {
    auto* B = New<TcxBitmap32>(32, 20);
    B->cxCanvas()->FillRect(B->ClientRect(), AFill);
    B->cxCanvas()->FrameRect(B->ClientRect(), AFrame);
    B->cxCanvas()->FillRect(TRect{12, 8, 20, 12}, AFrame);
    B->SetAlphaChannel(255);
    return B;
  }
};

// Each frame covers its cell and nothing else; the fade in runs from the
// normal picture to the hot one and the fade out back, a step nearer each frame.
TEST_F(dxFading, ContactSheet) {
  TOwned<TButtonPart> O(New<TButtonPart>());
  // Thirteen columns hold the fade out, frames 0 to 12. The fade in fills only five.
  const Integer W = 32, H = 20, Gap = 4, Columns = 13;
  const TColor Normal = 0xE0E0E0, Hot = 0x8ED3FF;
  auto Sheet = gxtest::Surface(Columns * (W + Gap) + Gap, 2 * (H + Gap) + Gap);
  // Sum of the three channel differences. Normal to Hot is 31 + 13 + 82 = 126.
  auto Distance = [](TColor A, TColor B) {
    Integer D = 0;
    for (Integer Shift : {0, 8, 16}) D += std::abs(Integer(A >> Shift & 0xFF) - Integer(B >> Shift & 0xFF));
    return D;
  };
  std::vector<TColor> Faces[2];
  auto Frame = [&](Integer ARow, Integer ACol) {
    const Integer X = Gap + ACol * (W + Gap), Y = Gap + ARow * (H + Gap);
    const TRect Cell{X, Y, X + W, Y + H};
    sheet::ExpectDrawsInside(Sheet.get(), Cell, [&] { O->DrawImage(Sheet->Canvas()->Handle(), Cell); },
                             "frame " + std::to_string(ARow) + "," + std::to_string(ACol), W * H);
    Faces[ARow].push_back(PixelAt(Sheet.get(), X + 4, Y + 4));
  };
  O->FadeIn();
  // The fifth tick ends the fade in, so FadeOut below starts afresh from the hot picture and not
  // as a reversal.
  for (Integer C = 0; C <= 4; ++C) {
    Frame(0, C);
    Tick();
  }
  O->FadeOut();
  // Thirteen rounds of two ticks make 26, which is just enough to end the fade, as the check after
  // the loop expects.
  for (Integer C = 0; C <= 12; ++C) {
    Frame(1, C);
    Tick(2);
  }
  EXPECT_FALSE(O->Active());
  EXPECT_EQ(Faces[0].front(), Normal);
  EXPECT_EQ(Faces[0].back(), Hot);
  EXPECT_EQ(Faces[1].front(), Hot);
  EXPECT_EQ(Faces[1].back(), Normal);
  // Strictly less, so a frame that repeats the one before also fails.
  for (size_t I = 1; I < Faces[0].size(); ++I) EXPECT_LT(Distance(Faces[0][I], Hot), Distance(Faces[0][I - 1], Hot)) << I;
  for (size_t I = 1; I < Faces[1].size(); ++I)
    EXPECT_LT(Distance(Faces[1][I], Normal), Distance(Faces[1][I - 1], Normal)) << I;
  // Makes the saved sheet opaque. The file is for looking at; the test compares nothing with it.
  Sheet->SetAlphaChannel(255);
  pngart::SavePng(Sheet.get(), "fading_frames.png");
}

}  // namespace
