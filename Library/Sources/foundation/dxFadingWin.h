// The Windows half of dxFading (included by dxFading.h): the fading
// interfaces, the global fader on its 10 ms timer and the helper that
// control parts fade through.
// GUI thread only.
#pragma once

#include "cxGraphicsWin.h"
#include "dxCoreClasses.h"
#include "dxGDIPlusClasses.h"

#include "ExtCtrls.h"

class TdxFader;

// What a fading object offers the fader.
class IdxFadingObject : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{73AB2A92-CDD9-4F13-965A-DC799DE837F9}");
  // Whether the object wants to fade now.
  virtual bool CanFade() = 0;
  // A new frame (or the end of the fade): the object repaints itself.
  virtual void DrawFadeImage() = 0;
  // The normal and the hot picture; the fader owns them from here on.
  virtual void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) = 0;
};

class IdxFadingObjectFadingOptions : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{FAAAF4F8-7F10-42CD-9368-2BB5A1F1482B}");
  // Nil for the defaults.
  virtual TdxFadingOptions* GetFadingOptions() = 0;
};

// One running fade: the two pictures as pixels and the current frame.
class TdxFadingElement : public TcxIUnknownObject {
  NV_CLASS(TdxFadingElement, TcxIUnknownObject)
 public:
  void Create(TdxFader* AOwner, TObject* AElement);
  void Destroy() override;

  void SetAnimationParams(Integer AAnimationFrameCount, Integer AAnimationFrameDelay);
  // Takes both pictures' pixels; the caller keeps the bitmaps.
  void SetImages(TBitmap* AImage1, TBitmap* AImage2);
  // A new frame of the current stage; the object repaints.
  void BuildWorkImage();
  // One timer tick: a new frame every FDelayCount ticks, the end after the last.
  void Step();
  // Drops the frame, lets the object repaint its normal look, frees itself.
  void Finish();

  TObject* Element() const { return FElement; }
  IdxFadingObject* FadingObject() const { return FFadingObject; }
  const TSize& ImageSize() const { return FImageSize; }
  Integer AnimationFrameCount() const { return FAnimationFrameCount; }
  Integer AnimationFrameDelay() const { return FAnimationFrameDelay; }
  Integer DelayCount() const { return FDelayCount; }
  Integer Stage() const { return FStage; }
  void SetStage(Integer Value) { FStage = Value; }
  TdxGPImage* WorkImage() const { return FWorkImage; }
  Cardinal Serial() const { return FSerial; }

 private:
  void CallDrawFadeImage();
  TObject* FElement = nullptr;
  IdxFadingObject* FFadingObject = nullptr;
  TRGBColors FImage1Colors;
  TRGBColors FImage2Colors;
  TSize FImageSize;
  Integer FAnimationFrameCount = 1;
  Integer FAnimationFrameDelay = 1;
  Integer FDelayCount = 1;
  Integer FDelayIndex = 0;
  Integer FStage = 0;
  TdxGPImage* FWorkImage = nullptr;
  TdxFader* FOwner = nullptr;
  Cardinal FSerial = 0;
  bool FFinishing = false;
};

// The running fades, oldest first.
class TdxFadingList : public TList {
  NV_CLASS(TdxFadingList, TList)
 public:
  TdxFadingElement* Items(Integer Index) const { return static_cast<TdxFadingElement*>(TList::Items(Index)); }
  // Frees every element (each leaves the list), then empties it.
  void Clear() override;
};

class TdxFader : public TObject {
  NV_CLASS(TdxFader, TObject)
 public:
  virtual void Create();
  void Destroy() override;

  void FadeIn(TObject* AObject) { Fade(AObject, fsFadeIn); }
  void FadeOut(TObject* AObject) { Fade(AObject, fsFadeOut); }
  void Fade(TObject* AObject, TdxFadingState AState);
  // Fades from AImage1 to AImage2; the fader frees both bitmaps in every case.
  void Fade(TObject* AObject, TBitmap* AImage1, TBitmap* AImage2, Integer AAnimationFrameCount,
            Integer AAnimationFrameDelay);
  // The object's current frame stretched into R; False (nothing drawn) without one.
  bool DrawFadeImage(TObject* AObject, HDC DC, const TRect& R);
  bool Contains(TObject* AObject);
  bool Find(TObject* AObject, TdxFadingElement*& AFadingElement);
  // ADestroying frees the fade silently; otherwise it ends (the object repaints).
  void Remove(TObject* AObject, bool ADestroying);
  bool CanFade(TObject* AObject);
  bool CanFade(TObject* AObject, IdxFadingObject*& AFadingObject);
  void Clear();
  bool IsReady();

  bool Active();
  Integer MaxAnimationCount() const { return FMaxAnimationCount; }
  void SetMaxAnimationCount(Integer Value);
  TdxFaderAnimationState State() const { return FState; }
  void SetState(TdxFaderAnimationState Value) { FState = Value; }
  TdxFadingList* List() const { return FList; }
  TTimer* Timer() const { return FTimer; }

  // The timer's tick: every element one step, the newest first.
  void TimerHandler(TObject* Sender);

 private:
  friend class TdxFadingElement;
  // The element is still in the list (and not a newer one at its address).
  bool IsAlive(TdxFadingElement* AElement, Cardinal ASerial) const;
  void ElementRemoved(TdxFadingElement* AElement);
  void ValidateQueue();
  TdxFadingList* FList = nullptr;
  TTimer* FTimer = nullptr;
  Integer FMaxAnimationCount = 10;
  TdxFaderAnimationState FState = fasDefault;
  Cardinal FNextSerial = 0;
};

// The global fader, alive between the module's start and stop.
extern TdxFader* dxFader;

// Test seams: the screen's bits per pixel and the system's menu-animation
// setting as the fader reads them.
extern Integer (*dxFadingScreenBitsPerPixel)();
extern bool (*dxFadingMenuAnimation)();

// The base of control parts that fade: descendants say whether they can,
// repaint on each frame and give their two pictures.
class TdxFadingObjectHelper : public TcxIUnknownObject, public IdxFadingObject {
  NV_CLASS(TdxFadingObjectHelper, TcxIUnknownObject)
 public:
  void Destroy() override;

  bool CanFade() override { return false; }
  void DrawFadeImage() override {}
  void GetFadingImages(TcxBitmap*&, TcxBitmap*&) override {}

  // Into the hot state fades in, out of it fades out, other changes stop.
  void CheckStartFading(TcxButtonState APrevState, TcxButtonState AState);
  // True when the fader drew the current frame into R.
  bool DrawImage(HDC DC, const TRect& R);
  void FadeIn();
  void FadeOut();
  void StopFading();
  bool Active();
};

extern const TdxModule dxFadingModule;
