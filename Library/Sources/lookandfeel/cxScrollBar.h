// Scroll bars painted by the look-and-feel painters: a helper that serves a
// stand-alone windowed bar or a bar drawn inside another control, with its
// geometry (view info), mouse handling and auto-repeat (controller), drawing
// (painter) and fading parts.
// GUI thread only.
#pragma once

#include "cxLookAndFeels.h"
#include "cxScrollBarLayout.h"
#include "dxFading.h"

#include "Forms.h"  // TScrollBarKind

#include <optional>

// Declared ahead because the classes point at one another: the helper owns the other three and
// each of them refers back to it.
class TcxScrollBarHelper;
class TcxScrollBarViewInfo;
class TcxScrollBarController;
class TcxScrollBarPainter;
class TcxScrollBarPartViewInfo;

using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

// The standard thickness of a vertical (cx) and a horizontal (cy) bar.
TSize GetScrollBarSize();

// The window that hosts a bar and the look and feel it is drawn in.
class IcxScrollBarOwner : public virtual IInterface {
 public:
  // May return null: the helper then has no window handle, skips invalidation and leaves screen
  // points unconverted.
  virtual TWinControl* GetControl() = 0;
  // Must not return null, as the helper uses the result without a test.
  virtual TcxLookAndFeel* GetLookAndFeel() = 0;
};

// Fades one arrow or the thumb between its normal and hot pictures. The base class runs the fade;
// this class supplies the two images, asks for repaints and reports state changes.
class TcxScrollBarPartFadingHelper : public TdxFadingObjectHelper {
  NV_CLASS(TcxScrollBarPartFadingHelper, TdxFadingObjectHelper)
 public:
  virtual void Create(TcxScrollBarPartViewInfo* AOwner);
  bool CanFade() override;
  void DrawFadeImage() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  // Starts a fade when the part's state changed since the last call.
  void UpdateState();

 private:
  // Points back to the part that owns this helper; it is not freed here.
  TcxScrollBarPartViewInfo* FOwner = nullptr;
  // The state last handed to CheckStartFading. It starts as normal, so a part that is hot at the
  // first update counts as changed.
  TcxButtonState FState = cxbsNormal;
};

// One part of the bar. It stores neither its rectangle nor whether it is hot, but looks both up in
// the view info that owns it, so it cannot disagree with the layout.
class TcxScrollBarPartViewInfo : public TObject {
  NV_CLASS(TcxScrollBarPartViewInfo, TObject)
 public:
  virtual void Create(TcxScrollBarViewInfo* AOwner, TcxScrollBarPart APart);
  void Destroy() override;
  void UpdateState();

  const TRect& Bounds() const;
  TcxScrollBarPartFadingHelper* FadingHelper() const { return FFadingHelper; }
  TcxScrollBarPart Part() const { return FPart; }
  // Computed on each call from the enabled flag, the hot and pressed parts and the painter.
  // Painting is therefore right even if UpdateState has not run since the last change.
  TcxButtonState State() { return GetState(); }
  TcxScrollBarViewInfo* Owner() const { return FOwner; }

 private:
  TcxButtonState GetState();
  TcxScrollBarViewInfo* FOwner = nullptr;
  // Owned. Null for the page areas.
  TcxScrollBarPartFadingHelper* FFadingHelper = nullptr;
  TcxScrollBarPart FPart = sbpNone;
  // The result of the last UpdateState; State() does not read it.
  TcxButtonState FState = cxbsNormal;
};

// Holds what the controller and the painter share: the layout and the hot and pressed parts. The
// controller writes them, and the part objects turn them into states for drawing and fading.
class TcxScrollBarViewInfo : public TObject {
  NV_CLASS(TcxScrollBarViewInfo, TObject)
 public:
  // Override this to give the arrows another length; LayoutParams passes the result on to the
  // layout.
  virtual Integer GetArrowButtonLength();
  virtual void Create(TcxScrollBarHelper* AScrollBar);
  void Destroy() override;
  virtual void Calculate();

  void AdjustPageRects() { cxAdjustScrollBarPageRects(FLayout); }
  void CalculateThumbnailRect();
  // Gives sbpNone for a point that hits no part, which the controller treats as nothing to press.
  TcxScrollBarPart GetPart(const TPoint& P) const { return cxGetScrollBarPart(FLayout, P); }
  // Moves the thumb in pixels, ANearEdge being its left or top edge. The bar's position is not
  // touched, so the caller has to derive it from the layout.
  void SetThumbnailPos(Integer ANearEdge) { cxMoveScrollBarThumbnail(FLayout, ANearEdge); }
  // Updates every part's fading state.
  void UpdatePartsState();

  Integer ArrowButtonLength() const { return FLayout.ArrowButtonLength; }
  TcxScrollBarPart HotPart() const { return FHotPart; }
  // Only records the part. The caller follows up with UpdatePartsState for the fading and with a
  // repaint; the same goes for SetPressedPart.
  void SetHotPart(TcxScrollBarPart Value) { FHotPart = Value; }
  TcxScrollBarPart PressedPart() const { return FPressedPart; }
  void SetPressedPart(TcxScrollBarPart Value) { FPressedPart = Value; }
  TScrollBarKind Kind() const { return FKind; }
  Integer Length() const { return FLayout.Length; }
  Integer MinThumbnailSize() const { return FMinThumbnailSize; }
  const TcxScrollBarLayout& Layout() const { return FLayout; }
  // Valid from sbpLineUp to sbpPageDown; the entry for sbpNone is null.
  TcxScrollBarPartViewInfo* PartInfo(TcxScrollBarPart APart) const { return FPartInfos[APart]; }
  TcxScrollBarHelper* ScrollBar() const { return FScrollBar; }

 private:
  TcxScrollBarLayoutParams LayoutParams();
  TcxScrollBarLayout FLayout;
  // A copy made by Calculate. After SetKind on the helper it holds the old direction until the
  // next calculation.
  TScrollBarKind FKind = sbHorizontal;
  TcxScrollBarPart FHotPart = sbpNone;
  Integer FMinThumbnailSize = 0;
  TcxScrollBarPartViewInfo* FPartInfos[sbpPageDown + 1] = {};
  // Also tells whether a press is in progress: sbpNone means no, the thumbnail means a drag, and
  // another part means a repeating step.
  TcxScrollBarPart FPressedPart = sbpNone;
  TcxScrollBarHelper* FScrollBar = nullptr;
};
using TcxScrollBarViewInfoClass = TClassRef<TcxScrollBarViewInfo>;

// Turns mouse events and timer ticks into scroll codes. Whether a press is active is kept in the
// view info's PressedPart; the fields here matter only during a thumb drag, apart from the timer.
class TcxScrollBarController : public TObject {
  NV_CLASS(TcxScrollBarController, TObject)
 public:
  virtual void DoMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DoMouseEnter(TControl* AControl);
  virtual void DoMouseLeave(TControl* AControl);
  virtual void DoMouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void SetThumbnailValue(Integer AValue, bool AUpdatePosition);
  virtual void Create(TcxScrollBarHelper* AScrollBar);
  void Destroy() override;

  // Ends a press: a dragged thumb settles, AHotPart becomes hot.
  void FinishScrolling(TcxScrollBarPart AHotPart);
  TcxTimer* Timer() const { return FTimer; }

 private:
  void DoScroll(TcxScrollBarPart APart);
  bool IsRepeatPart(TcxScrollBarPart APart) const;
  Integer AxisCoord(const TPoint& P) const;
  void OnTimer(TObject* Sender);
  // Where the thumb was grabbed. The pointer's offset from this point gives the thumb's new place.
  TPoint FDownMousePos;
  // The last pointer place handled in a drag, used to skip moves that do not change the coordinate
  // along the bar.
  TPoint FLastMousePos;
  // The position at the start of the drag, restored while the pointer is outside the tracking
  // rectangle.
  Integer FSavePosition = 0;
  // The thumb's top left corner at the press. It stays fixed during the drag, so rounding in
  // earlier moves does not add up.
  TPoint FSaveThumbnailPos;
  TcxScrollBarHelper* FScrollBar = nullptr;
  TcxTimer* FTimer = nullptr;
};
using TcxScrollBarControllerClass = TClassRef<TcxScrollBarController>;

// Draws the bar through the look-and-feel painter. That painter is looked up again for each call
// and not kept, so a change of look and feel cannot leave a stale pointer here.
class TcxScrollBarPainter : public TObject {
  NV_CLASS(TcxScrollBarPainter, TObject)
 public:
  // Takes the rectangle and state as arguments instead of reading them from the part, which lets
  // the fading helper draw a part into a bitmap in a state it is not in.
  virtual void DoDrawScrollBarPart(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                   TcxScrollBarPart APart);
  virtual void DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawScrollBarPart(TcxCanvas* ACanvas, TcxScrollBarPart APart);
  virtual bool FadingAvailable();
  virtual Integer GetMinThumbnailSize();
  virtual void Create(TcxScrollBarHelper* AScrollBar);
  virtual bool IsButtonHotTrack();
  virtual void Paint(TcxCanvas* ACanvas);

 private:
  TcxScrollBarHelper* FScrollBar = nullptr;
};
using TcxScrollBarPainterClass = TClassRef<TcxScrollBarPainter>;

// The bar without a window of its own. Its owner has to set the bounds, call Calculate, and pass
// on painting and mouse events. The helper keeps the range and position and owns the view info,
// controller and painter.
class TcxScrollBarHelper : public TcxIUnknownObject {
  NV_CLASS(TcxScrollBarHelper, TcxIUnknownObject)
 public:
  virtual void Change();
  virtual void DoPaint(TcxCanvas* ACanvas);
  virtual TcxScrollBarControllerClass GetControllerClass();
  virtual TcxScrollBarPainterClass GetPainterClass();
  virtual TcxScrollBarViewInfoClass GetViewInfoClass();
  virtual void Invalidate();
  virtual void InvalidateRect(const TRect& R, bool AEraseBackground);
  virtual bool IsOwnerControlCapture();
  virtual TPoint ScreenToClient(const TPoint& P);
  virtual void Scroll(TScrollCode AScrollCode, Integer& AScrollPos);
  virtual void Create(IcxScrollBarOwner* AOwner);
  void Destroy() override;
  virtual void Calculate();
  virtual void CancelMode();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void Paint(TcxCanvas* ACanvas);
  // Draws through a temporary bitmap and copies the finished bar to the DC.
  virtual void Paint(HDC DC);
  virtual void Repaint();

  // Max < Min or a page above the range raise EInvalidOperation "Scrollbar
  // property out of range" and change nothing.
  void SetScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw = true);
  // Scrolls from the current position by a code.
  void InternalScroll(TScrollCode AScrollCode);
  // Like InternalScroll, but the step is taken from APosition. The result is still compared with
  // the stored position, and OnChange follows only when they differ and the code is not scTrack.
  void SetPositionValue(TScrollCode AScrollCode, Integer APosition);
  void RefreshNCPart(const TRect& R);

  HWND Handle();
  bool HandleAllocated();
  TcxLookAndFeel* LookAndFeel();
  TcxCustomLookAndFeelPainter* GetLookAndFeelPainter();
  IcxScrollBarOwner* Owner() const { return FOwner; }

  const TRect& BoundsRect() const { return FBoundsRect; }
  // Only stores the rectangle. Call Calculate afterwards, or the parts stay at their old places.
  virtual void SetBoundsRect(const TRect& Value) { FBoundsRect = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool IsNonClient() const { return FIsNonClient; }
  // Says that the bar lies in the owner's frame, so repaints go through RefreshNCPart and not
  // through the client area.
  void SetIsNonClient(bool Value) { FIsNonClient = Value; }
  TScrollBarKind Kind() const { return FKind; }
  // Only stores the direction; as with the bounds, Calculate has to follow.
  void SetKind(TScrollBarKind Value) { FKind = Value; }
  Integer LargeChange() const { return FLargeChange; }
  void SetLargeChange(Integer Value) { FLargeChange = SmallInt(Value); }
  Integer Max() const { return FMax; }
  // Each of these setters checks the new value against the other three current ones, so the order
  // counts. To go from 0..100 to 200..300, SetMin(200) first would raise because Max is still 100,
  // while SetMax(300) first works. SetScrollParams changes all of them in one step.
  void SetMax(Integer Value) { SetScrollParams(FMin, Value, FPosition, FPageSize); }
  Integer Min() const { return FMin; }
  void SetMin(Integer Value) { SetScrollParams(Value, FMax, FPosition, FPageSize); }
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer Value) { SetScrollParams(FMin, FMax, FPosition, Value); }
  Integer Position() const { return FPosition; }
  void SetPosition(Integer Value) { SetScrollParams(FMin, FMax, Value, FPageSize); }
  // The position alone, as a thumb drag stores it (no OnChange).
  void StorePosition(Integer Value) { FPosition = Value; }
  Integer SmallChange() const { return FSmallChange; }
  void SetSmallChange(Integer Value) { FSmallChange = SmallInt(Value); }
  bool UnlimitedTracking() const { return FUnlimitedTracking; }
  void SetUnlimitedTracking(bool Value) { FUnlimitedTracking = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TcxScrollBarController* Controller() const { return FController; }
  TcxScrollBarPainter* Painter() const { return FPainter; }
  TcxScrollBarViewInfo* ViewInfo() const { return FViewInfo; }

  // Raised after the new position is stored, and only when it differs from the old one.
  TNotifyEvent OnChange;
  // Raised for each scroll code, scEndScroll included, before the resulting position is stored.
  // The handler may change ScrollPos; the value is then limited to the range.
  TScrollEvent OnScroll;

 private:
  TRect FBoundsRect;
  TcxScrollBarController* FController = nullptr;
  bool FEnabled = true;
  bool FIsNonClient = false;
  TScrollBarKind FKind = sbHorizontal;
  TScrollBarInc FLargeChange = 1;
  // These starting values are repeated as defaults in TcxScrollBar::Published and must be kept
  // equal to them.
  Integer FMax = 100;
  Integer FMin = 0;
  IcxScrollBarOwner* FOwner = nullptr;
  Integer FPageSize = 0;
  TcxScrollBarPainter* FPainter = nullptr;
  Integer FPosition = 0;
  TScrollBarInc FSmallChange = 1;
  bool FUnlimitedTracking = false;
  TcxScrollBarViewInfo* FViewInfo = nullptr;
  bool FVisible = false;
};
using TcxScrollBarHelperClass = TClassRef<TcxScrollBarHelper>;

// The stand-alone windowed scroll bar. It paints off-screen, rebuilds the
// standard track patterns on theme and system colour changes, and under a
// skin draws without the 3-D frame while remembering the Ctl3D it was given.
class TcxScrollBar : public TCustomControl, public IcxScrollBarOwner, public IdxSkinSupport {
  NV_CLASS(TcxScrollBar, TCustomControl)
  NV_MESSAGES(TcxScrollBar)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // The position comes first here, while SetScrollParams takes it third. The page size is kept.
  void SetParams(Integer APosition, Integer AMin, Integer AMax);
  void SetScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw = true) {
    FHelper->SetScrollParams(AMin, AMax, APosition, APageSize, ARedraw);
  }

  // IcxScrollBarOwner
  TWinControl* GetControl() override { return this; }
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel; }

  TcxScrollBarHelper* Helper() const { return FHelper; }
  TScrollBarKind Kind() const { return FHelper->Kind(); }
  void SetKind(TScrollBarKind Value);
  Integer LargeChange() const { return FHelper->LargeChange(); }
  void SetLargeChange(Integer Value) { FHelper->SetLargeChange(Value); }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  // Copies the settings into the bar's own object. The caller keeps Value, and the change handler
  // set in Create stays connected.
  void SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }
  // While a form loads, the range takes effect in Loaded, so the order of
  // the stored values does not matter.
  Integer Max() const { return FLoadingParams ? FLoadingParams->Max : FHelper->Max(); }
  void SetMax(Integer Value);
  Integer Min() const { return FLoadingParams ? FLoadingParams->Min : FHelper->Min(); }
  void SetMin(Integer Value);
  Integer PageSize() const { return FLoadingParams ? FLoadingParams->PageSize : FHelper->PageSize(); }
  void SetPageSize(Integer Value);
  Integer Position() const { return FLoadingParams ? FLoadingParams->Position : FHelper->Position(); }
  void SetPosition(Integer Value);
  Integer SmallChange() const { return FHelper->SmallChange(); }
  void SetSmallChange(Integer Value) { FHelper->SetSmallChange(Value); }
  bool UnlimitedTracking() const { return FHelper->UnlimitedTracking(); }
  void SetUnlimitedTracking(bool Value) { FHelper->SetUnlimitedTracking(Value); }
  // The Ctl3D given to the bar, kept while a skin turns it off.
  bool RealCtl3D() const { return FRealCtl3D; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;
  static void Published(TPropertyTable& P);

 protected:
  // Reached from the helper's OnChange, so an override sees changes made by mouse and by code
  // alike.
  virtual void Change();
  virtual TcxScrollBarHelperClass GetHelperClass();
  virtual void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  virtual void DoPaint(TcxCanvas* ACanvas);
  virtual void Scroll(TScrollCode AScrollCode, Integer& AScrollPos);

  void Loaded() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Resize() override;
  void ThemeChanged();
  void WMEraseBkgnd(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void WMGestureNotify(TWMGestureNotify& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CNCtlColorScrollBar(TMessage& Message);
  void CNScroll(TMessage& Message);

 private:
  // LoadingParams fills this by position, so the order of the fields must match its initializer.
  struct TParams {
    Integer Min, Max, Position, PageSize;
  };
  TParams& LoadingParams();
  void SetParam(Integer TParams::*AField, void (TcxScrollBarHelper::*ASetter)(Integer), Integer Value);
  void HelperChange(TObject* Sender);
  void HelperScroll(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos);
  void LookAndFeelChangeHandler(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  // A Ctl3D taken over from the parent is not stored, so the bar goes on following the parent
  // after loading.
  bool IsCtl3DStored() const { return !ParentCtl3D(); }
  // Sets Ctl3D without taking it as the bar's own.
  void SetInternalCtl3D(bool Value);
  TcxScrollBarHelper* FHelper = nullptr;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  bool FRealCtl3D = true;
  // True only while SetInternalCtl3D runs; it marks the resulting CM_CTL3DCHANGED as the bar's own
  // doing.
  bool FSettingInternalCtl3D = false;
  // Holds a value from the first range property set during loading until Loaded applies it. While
  // it does, the four getters answer from it and the helper still has the old range.
  std::optional<TParams> FLoadingParams;
  TdxThemeChangedNotificator* FThemeChangedNotificator = nullptr;
};
