/*
 * Runs cross-fades between the normal and hot pictures of control parts. A state change reaches
 * the global fader, which fetches both pictures, keeps one element per fading object and lets a
 * shared timer step them all. Each new frame makes the object repaint, and during that repaint it
 * asks the fader to draw the frame. Such a repaint can start, end or free fades, so code that goes
 * on afterwards uses local copies or checks the element's address and serial number first.
 */
#include "cxGraphicsWin.h"
#include "dxFading.h"

#include "cxControlsHelpers.h"

#include <algorithm>

TdxFader* dxFader = nullptr;

namespace {
// Without a screen canvas the answer is 0, which IsReady takes as too few colours to fade.
Integer SystemScreenBitsPerPixel() {
  TcxScreenCanvas* Screen = cxScreenCanvas();
  if (!Screen) return 0;
  const Integer Result = GetDeviceCaps(Screen->Handle(), BITSPIXEL);
  Screen->Dormant();
  return Result;
}

bool SystemMenuAnimation() {
  BOOL Value = FALSE;
  TdxSystemInfo* Info = dxSystemInfo();
  return Info && Info->GetParameter(SPI_GETMENUANIMATION, &Value) && Value;
}
}  // namespace

Integer (*dxFadingScreenBitsPerPixel)() = SystemScreenBitsPerPixel;
bool (*dxFadingMenuAnimation)() = SystemMenuAnimation;

// ---------------------------------------------------------------------------
// Elements.
void TdxFadingElement::Create(TdxFader* AOwner, TObject* AElement) {
  inherited::Create();
  FOwner = AOwner;
  FElement = AElement;
  FFadingObject = Supports<IdxFadingObject>(AElement);
  // The serial tells this element from a later one that is allocated at the same address.
  FSerial = ++AOwner->FNextSerial;
}

void TdxFadingElement::Destroy() {
  FreeAndNil(FWorkImage);
  // Leaves the owner's list, which also stops the timer when this was the last fade.
  if (FOwner) FOwner->ElementRemoved(this);
  inherited::Destroy();
}

void TdxFadingElement::SetAnimationParams(Integer AAnimationFrameCount, Integer AAnimationFrameDelay) {
  FAnimationFrameCount = std::clamp(AAnimationFrameCount, 1, dxFadeMaxAnimationFrameCount);
  FAnimationFrameDelay = std::clamp(AAnimationFrameDelay, 1, dxFadeMaxAnimationFrameDelay);
  // The delay becomes whole timer ticks, rounded down but at least one: 15 ms gives 1 tick, 20 ms
  // gives 2.
  FDelayCount = std::max(FAnimationFrameDelay / dxFadeTimerInterval, 1);
  FDelayIndex = 0;
}

void TdxFadingElement::SetImages(TBitmap* AImage1, TBitmap* AImage2) {
  GetBitmapBits(AImage1, FImage1Colors, true);
  GetBitmapBits(AImage2, FImage2Colors, true);
  TdxFadingHelper::CorrectAlphaChannel(FImage1Colors);
  TdxFadingHelper::CorrectAlphaChannel(FImage2Colors);
  FImageSize = TSize{AImage1->Width(), AImage1->Height()};
}

void TdxFadingElement::CallDrawFadeImage() {
  if (FFadingObject) FFadingObject->DrawFadeImage();
}

void TdxFadingElement::BuildWorkImage() {
  const TRGBColors Frame = dxFadingBlendFrame(FImage1Colors, FImage2Colors, FStage, FAnimationFrameCount);
  TdxGPImage* Previous = FWorkImage;
  // The new frame must be in place before the repaint, because the object draws it through
  // TdxFader::DrawFadeImage.
  FWorkImage = TdxGPImage::CreateFromBits(FImageSize.cx, FImageSize.cy, Frame, true);
  // The repaint may end or free this element; the old frame is ours to free.
  CallDrawFadeImage();
  FreeObj(Previous);
}

void TdxFadingElement::Step() {
  // With FDelayCount 2 the index runs 1, 0, 1, 0, so every second tick goes on. A four-frame fade
  // builds stages 1 to 4, and the next step that is due ends it.
  FDelayIndex = (FDelayIndex + 1) % FDelayCount;
  if (FDelayIndex != 0) return;
  if (FStage < FAnimationFrameCount) {
    ++FStage;
    BuildWorkImage();
  } else
    Finish();
}

void TdxFadingElement::Finish() {
  // A repaint that stops the fade again while it ends changes nothing.
  if (FFinishing) return;
  FFinishing = true;
  // The owner and serial are copied because the repaint below may free this element, after which
  // its fields cannot be read.
  TdxFader* Owner = FOwner;
  const Cardinal Serial = FSerial;
  TdxGPImage* Frame = FWorkImage;
  // With no work image DrawFadeImage answers False, so the object paints its own look instead of
  // the last frame.
  FWorkImage = nullptr;
  CallDrawFadeImage();
  FreeObj(Frame);
  // The repaint may have freed this element already.
  if (Owner->IsAlive(this, Serial)) Free();
}

void TdxFadingList::Clear() {
  while (Count() > 0) {
    TdxFadingElement* E = Items(Count() - 1);
    E->Free();
    // Destroying an element normally takes it out of the list. An entry that is still there is
    // deleted by hand, or the loop would never end.
    if (Count() > 0 && Items(Count() - 1) == E) Delete(Count() - 1);
  }
  TList::Clear();
}

// ---------------------------------------------------------------------------
// The fader.
void TdxFader::Create() {
  inherited::Create();
  FList = New<TdxFadingList>();
  FTimer = New<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(dxFadeTimerInterval);
  FTimer->SetOnTimer(TNotifyEvent(this, &TdxFader::TimerHandler));
}

void TdxFader::Destroy() {
  // Elements call ElementRemoved as they go, which uses the list and the timer, so both must still
  // exist here.
  Clear();
  FreeAndNil(FTimer);
  FreeAndNil(FList);
  inherited::Destroy();
}

bool TdxFader::Active() {
  switch (FState) {
    case fasEnabled: return true;
    case fasDisabled: return false;
    default: return dxFadingMenuAnimation();
  }
}

bool TdxFader::IsReady() {
  // The order matters: CheckGdiPlus loads GDI+ on first use, and it is not reached while animation
  // is switched off.
  return Active() && FMaxAnimationCount > 0 && CheckGdiPlus(false) && dxFadingScreenBitsPerPixel() > 16;
}

// AFadingObject can be set even when the answer is False, namely when the object itself declines
// to fade.
bool TdxFader::CanFade(TObject* AObject, IdxFadingObject*& AFadingObject) {
  AFadingObject = nullptr;
  if (!IsReady()) return false;
  AFadingObject = Supports<IdxFadingObject>(AObject);
  return AFadingObject && AFadingObject->CanFade();
}

bool TdxFader::CanFade(TObject* AObject) {
  IdxFadingObject* FadingObject;
  return CanFade(AObject, FadingObject);
}

void TdxFader::Fade(TObject* AObject, TdxFadingState AState) {
  IdxFadingObject* FadingObject;
  if (!CanFade(AObject, FadingObject)) return;
  // Both start as nil, so an object that supplies no picture is turned down by the overload below,
  // which also takes over ownership.
  TcxBitmap* FadeOutImage = nullptr;
  TcxBitmap* FadeInImage = nullptr;
  FadingObject->GetFadingImages(FadeOutImage, FadeInImage);
  TOwned<TdxFadingOptions> Options(New<TdxFadingOptions>());
  if (auto* Provider = Supports<IdxFadingObjectFadingOptions>(AObject))
    if (TdxFadingOptions* Source = Provider->GetFadingOptions()) Options->Assign(Source);
  // A fade-in runs from the normal picture to the hot one, a fade-out the other way round.
  if (AState == fsFadeIn)
    Fade(AObject, FadeOutImage, FadeInImage, Options->FadeInFrameCount(), Options->FadeInFrameDelay());
  else
    Fade(AObject, FadeInImage, FadeOutImage, Options->FadeOutFrameCount(), Options->FadeOutFrameDelay());
}

void TdxFader::Fade(TObject* AObject, TBitmap* AImage1, TBitmap* AImage2, Integer AAnimationFrameCount,
                    Integer AAnimationFrameDelay) {
  // Ownership is taken before any check, so each early return frees both bitmaps.
  TOwned<TBitmap> Image1(AImage1), Image2(AImage2);
  if (!CanFade(AObject) || !AImage1 || !AImage2 || AImage1->Empty() || AImage2->Empty() ||
      AImage1->Width() != AImage2->Width() || AImage1->Height() != AImage2->Height() || AAnimationFrameCount <= 0)
    return;
  TdxFadingElement* Element;
  if (Find(AObject, Element)) {
    // Reversing a running fade starts from the frame on screen.
    if (Element->WorkImage() && Element->ImageSize() == TSize{AImage1->Width(), AImage1->Height()})
      Image1.reset(Element->WorkImage()->GetAsBitmap());
    Element->SetAnimationParams(AAnimationFrameCount, AAnimationFrameDelay);
    // Stage 0 shows Image1 unmixed. A fade reversed halfway therefore starts from the half-mixed
    // picture, with no jump.
    Element->SetStage(0);
  } else {
    Element = New<TdxFadingElement>(this, AObject);
    Element->SetAnimationParams(AAnimationFrameCount, AAnimationFrameDelay);
    // ValidateQueue may finish older fades, and their repaints may free this new element too. Its
    // serial is read beforehand so that IsAlive can tell.
    const Cardinal Serial = Element->Serial();
    FList->Add(Element);
    ValidateQueue();
    if (!IsAlive(Element, Serial)) return;
  }
  Element->SetImages(Image1.get(), Image2.get());
  Element->BuildWorkImage();
}

bool TdxFader::DrawFadeImage(TObject* AObject, HDC DC, const TRect& R) {
  TdxFadingElement* Element;
  if (!Find(AObject, Element) || !Element->WorkImage()) return false;
  Element->WorkImage()->StretchDraw(DC, R, dxFadeMaxAlpha);
  return true;
}

bool TdxFader::Contains(TObject* AObject) {
  TdxFadingElement* Element;
  return Find(AObject, Element);
}

// Fade adds an element only when this finds none, so an object has at most one.
bool TdxFader::Find(TObject* AObject, TdxFadingElement*& AFadingElement) {
  for (Integer I = 0; I < FList->Count(); ++I)
    if (FList->Items(I)->Element() == AObject) {
      AFadingElement = FList->Items(I);
      return true;
    }
  AFadingElement = nullptr;
  return false;
}

void TdxFader::Remove(TObject* AObject, bool ADestroying) {
  TdxFadingElement* Element;
  if (!Find(AObject, Element)) return;
  // An object being destroyed must not be asked to repaint, so its element is freed without the
  // DrawFadeImage call that Finish makes.
  if (ADestroying)
    Element->Free();
  else
    Element->Finish();
}

void TdxFader::Clear() { FList->Clear(); }

void TdxFader::SetMaxAnimationCount(Integer Value) {
  // Lowering the limit ends the oldest surplus fades at once; 0 ends them all and makes IsReady
  // answer False.
  FMaxAnimationCount = std::clamp(Value, 0, dxFadeMaxAnimationCount);
  ValidateQueue();
}

bool TdxFader::IsAlive(TdxFadingElement* AElement, Cardinal ASerial) const {
  // The list is searched by address first, so a freed element is never read.
  return FList->IndexOf(AElement) >= 0 && AElement->Serial() == ASerial;
}

void TdxFader::ElementRemoved(TdxFadingElement* AElement) {
  FList->Remove(AElement);
  if (FTimer) FTimer->SetEnabled(FList->Count() > 0);
}

// New fades are added at the end, so index 0 is the oldest. With the limit at 10, an eleventh fade
// finishes the first.
void TdxFader::ValidateQueue() {
  while (FList->Count() > FMaxAnimationCount) FList->Items(0)->Finish();
  FTimer->SetEnabled(FList->Count() > 0);
}

void TdxFader::TimerHandler(TObject*) {
  // A repaint may start, end or free fades: step a copy, skipping the gone.
  std::vector<std::pair<TdxFadingElement*, Cardinal>> Snapshot;
  for (Integer I = 0; I < FList->Count(); ++I) Snapshot.emplace_back(FList->Items(I), FList->Items(I)->Serial());
  for (auto It = Snapshot.rbegin(); It != Snapshot.rend(); ++It)
    if (IsAlive(It->first, It->second)) It->first->Step();
}

// ---------------------------------------------------------------------------
// Fading objects.
void TdxFadingObjectHelper::Destroy() {
  // The fader holds plain pointers to this object, so its fade has to go before the object does.
  if (dxFader) dxFader->Remove(this, true);
  inherited::Destroy();
}

void TdxFadingObjectHelper::CheckStartFading(TcxButtonState APrevState, TcxButtonState AState) {
  if (APrevState == AState) return;
  // Default and normal count as the same look. A change between these two, or from hot to some
  // other state, shows no fade and stops a running one.
  const bool PrevNormal = APrevState == cxbsDefault || APrevState == cxbsNormal;
  const bool Normal = AState == cxbsDefault || AState == cxbsNormal;
  if (AState == cxbsHot && PrevNormal)
    FadeIn();
  else if (APrevState == cxbsHot && Normal)
    FadeOut();
  else
    StopFading();
}

bool TdxFadingObjectHelper::DrawImage(HDC DC, const TRect& R) { return dxFader && dxFader->DrawFadeImage(this, DC, R); }

void TdxFadingObjectHelper::FadeIn() {
  if (dxFader) dxFader->FadeIn(this);
}

void TdxFadingObjectHelper::FadeOut() {
  if (dxFader) dxFader->FadeOut(this);
}

void TdxFadingObjectHelper::StopFading() {
  if (dxFader) dxFader->Remove(this, false);
}

bool TdxFadingObjectHelper::Active() { return dxFader && dxFader->Contains(this); }

// ---------------------------------------------------------------------------
namespace {
void dxFadingInitialization() { dxFader = New<TdxFader>(); }
// The pointer becomes nil, and the helper's methods test for that, so parts that outlive the fader
// simply stop fading.
void dxFadingFinalization() { FreeAndNil(dxFader); }
}  // namespace

const TdxModule dxFadingModule = {u"dxFading", dxFadingInitialization, dxFadingFinalization};
