// The scroll bars of the base control: what each should show, the windowed
// bars with their size grip, the painted bars and the manager routing the
// mouse to them.
#pragma once

#include "cxClasses.h"
#include "cxControlServices.h"
#include "cxGeometry.h"
#include "cxLookAndFeels.h"
#include "cxScrollBar.h"

#include "Controls.h"

#include <vector>

class TcxControl;


// What a control wants its scroll bar to show.
class TcxScrollBarData : public TObject {
  NV_CLASS(TcxScrollBarData, TObject)
 public:
  // Valid exactly when Max >= Min, PageSize <= Max - Min and Position >= Min.
  void Validate();
  bool AllowHide = false;
  bool AllowShow = false;
  bool Enabled = false;
  bool IsValid() const { return FIsValid; }
  TScrollBarInc LargeChange = 1;
  Integer Min = 0, Max = 0, Position = 0, PageSize = 0;
  TScrollBarInc SmallChange = 1;
  bool Visible = false;

 private:
  bool FIsValid = false;
};

// A control shown as a held picture of itself (while it is being rebuilt,
// say): its painting, its bars' and its grip's show the picture instead.
class IcxLockedStatePaint : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{EB45AB76-3681-4838-BDA8-7D0081B4C184}");
  // The held picture, or nil when the control paints as usual.
  virtual TcxBitmap* GetLockedStateImage() = 0;
  // The control the picture was taken of.
  virtual TWinControl* GetLockedStateTopmostControl() = 0;
};
// Shows, instead of painting APlace, the picture ASource holds: stretched
// over the client area when it is APlace's own picture and AStretchOwn,
// otherwise the part of it under APlace. False without a picture.
bool cxPaintLockedStateImage(TControl* ASource, TWinControl* APlace, HDC DC, bool AStretchOwn);
// Told of font changes while such a picture is held.
class IcxLockedStateFontChanged : public virtual IInterface {
 public:
  virtual void LockedStateFontChanged(TFont* AFont) = 0;
};

// What a control needs of either kind of scroll bar.
class IcxControlScrollBar : public virtual IInterface {
 public:
  virtual void ApplyData() = 0;
  virtual TWinControl* GetControl() = 0;  // nil for a painted bar
  virtual TcxScrollBarData* GetData() = 0;
  virtual TRect GetBoundsRect() = 0;
  virtual bool GetEnabled() = 0;
  virtual TScrollBarKind GetKind() = 0;
  virtual bool GetVisible() = 0;
  virtual Integer GetMin() = 0;
  virtual Integer GetMax() = 0;
  virtual Integer GetPageSize() = 0;
  virtual Integer GetPosition() = 0;
};

// A windowed bar of a control.
class TcxControlScrollBar : public TcxScrollBar, public IcxControlScrollBar {
  NV_CLASS(TcxControlScrollBar, TcxScrollBar)
  NV_MESSAGES(TcxControlScrollBar)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // Shown with the data only when it is visible and valid.
  void ApplyData() override;
  TWinControl* GetControl() override { return this; }
  TcxScrollBarData* GetData() override { return FData; }
  TRect GetBoundsRect() override { return BoundsRect(); }
  bool GetEnabled() override { return Enabled(); }
  TScrollBarKind GetKind() override { return Kind(); }
  bool GetVisible() override { return Visible(); }
  Integer GetMin() override { return Min(); }
  Integer GetMax() override { return Max(); }
  Integer GetPageSize() override { return PageSize(); }
  Integer GetPosition() override { return Position(); }
  virtual void FocusParent();
  void SetZOrder(bool ATopMost) override;

 protected:
  void DoPaint(TcxCanvas* ACanvas) override;
  void WndProc(TMessage& Message) override;
  void CMAnswerOne(TMessage& Message);

 private:
  TcxScrollBarData* FData = nullptr;
};
using TcxControlScrollBarClass = TClassRef<TcxControlScrollBar>;

// The corner between two windowed bars.
class TcxSizeGrip : public TCustomControl {
  NV_CLASS(TcxSizeGrip, TCustomControl)
  NV_MESSAGES(TcxSizeGrip)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  virtual void Draw(TCanvas* ACanvas);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  void SetZOrder(bool ATopMost) override;

 protected:
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message);

 private:
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  TcxLookAndFeel* FLookAndFeel = nullptr;
};
using TcxSizeGripClass = TClassRef<TcxSizeGrip>;

class TcxControlCustomScrollBars : public TcxIUnknownObject {
  NV_CLASS(TcxControlCustomScrollBars, TcxIUnknownObject)
 public:
  virtual void ApplyData();
  virtual void BringInternalControlsToFront() {}
  virtual bool CheckSize(TScrollBarKind) { return false; }
  virtual void CheckSizeGripVisible(bool AValue) = 0;
  virtual TObject* CreateScrollBar(TScrollBarKind AKind) = 0;
  virtual void CreateScrollBars();
  virtual TObject* CreateSizeGrip() = 0;
  virtual void DestroyScrollBars();
  virtual void DoScroll(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos);
  virtual IcxControlScrollBar* GetScrollBar(TScrollBarKind AKind);
  virtual void InitScrollBars() {}
  virtual bool IsInternalControl(TControl*) { return false; }
  virtual bool IsScrollBarVisible(TScrollBarKind AKind);
  virtual bool IsSizeGripArea(const TPoint&) { return false; }
  virtual void SetInternalControlsBounds() {}
  virtual void UpdateInternalControlsState() {}
  virtual void Create(TcxControl* AOwner);
  void Destroy() override;
  virtual void Invalidate() {}
  virtual void DrawSizeGrip(TcxCanvas*) {}

  bool Calculating() const { return FCalculating; }
  void SetCalculating(bool Value) { FCalculating = Value; }
  TcxControl* Owner() const { return FOwner; }

 protected:
  bool FCalculating = false;
  TcxControl* FOwner = nullptr;
  TObject* FHScrollBar = nullptr;
  TObject* FSizeGrip = nullptr;
  TObject* FVScrollBar = nullptr;
};
using TcxControlCustomScrollBarsClass = TClassRef<TcxControlCustomScrollBars>;

class TcxControlWindowedScrollBars : public TcxControlCustomScrollBars {
  NV_CLASS(TcxControlWindowedScrollBars, TcxControlCustomScrollBars)
 public:
  bool CheckSize(TScrollBarKind AKind) override;
  void CheckSizeGripVisible(bool AValue) override;
  TObject* CreateScrollBar(TScrollBarKind AKind) override;
  TObject* CreateSizeGrip() override;
  void DestroyScrollBars() override;
  void InitScrollBars() override;
  bool IsInternalControl(TControl* AControl) override;
  void SetInternalControlsBounds() override;
  void UpdateInternalControlsState() override;
  void BringInternalControlsToFront() override;
  void Invalidate() override;

  TcxControlScrollBar* GetHScrollBar() const { return static_cast<TcxControlScrollBar*>(FHScrollBar); }
  TcxControlScrollBar* GetVScrollBar() const { return static_cast<TcxControlScrollBar*>(FVScrollBar); }
  TcxSizeGrip* GetSizeGrip() const { return static_cast<TcxSizeGrip*>(FSizeGrip); }
  // Draws the visible bars and the grip at their places into a canvas other
  // than the control's window (memory DCs, printing); on screen the windows
  // paint themselves.
  void PaintTo(TcxCanvas* ACanvas);

 private:
  void ScrollHandler(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos) {
    DoScroll(Sender, AScrollCode, AScrollPos);
  }
};

// A bar drawn inside its control (the control is the bar's owner).
class TcxControlScrollBarHelper : public TcxScrollBarHelper, public IcxControlScrollBar {
  NV_CLASS(TcxControlScrollBarHelper, TcxScrollBarHelper)
 public:
  void Create(IcxScrollBarOwner* AOwner) override;
  void Destroy() override;
  // Redraws only while visible; Enabled and Visible come from the data.
  void ApplyData() override;
  TWinControl* GetControl() override { return nullptr; }
  TcxScrollBarData* GetData() override { return FData; }
  TRect GetBoundsRect() override { return BoundsRect(); }
  bool GetEnabled() override { return Enabled(); }
  TScrollBarKind GetKind() override { return Kind(); }
  bool GetVisible() override { return Visible(); }
  Integer GetMin() override { return Min(); }
  Integer GetMax() override { return Max(); }
  Integer GetPageSize() override { return PageSize(); }
  Integer GetPosition() override { return Position(); }
  void SetBoundsRect(const TRect& Value) override;
  Integer Left() const { return BoundsRect().Left; }
  void SetLeft(Integer Value) { SetBoundsRect(cxRectSetLeft(BoundsRect(), Value)); }
  Integer Top() const { return BoundsRect().Top; }
  void SetTop(Integer Value) { SetBoundsRect(cxRectSetTop(BoundsRect(), Value)); }
  Integer Width() const { return BoundsRect().Right - BoundsRect().Left; }
  void SetWidth(Integer Value) { SetBoundsRect(cxRectSetWidth(BoundsRect(), Value)); }
  Integer Height() const { return BoundsRect().Bottom - BoundsRect().Top; }
  void SetHeight(Integer Value) { SetBoundsRect(cxRectSetHeight(BoundsRect(), Value)); }
  // Paints at once on a DC of the owner's window; nothing while the owner
  // shows a held picture.
  void Repaint() override;

 private:
  TcxScrollBarData* FData = nullptr;
};

// Routes the control's mouse messages and painting to its painted bars.
class TcxControlScrollBarsManager : public TcxIUnknownObject, public IcxMouseTrackingCaller2 {
  NV_CLASS(TcxControlScrollBarsManager, TcxIUnknownObject)
 public:
  virtual bool ProcessMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual bool ProcessMouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual bool ProcessMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void Create(TcxControl* AOwner);
  void Destroy() override;
  // True when the message was handled.
  virtual bool HandleMessage(TMessage& Message);
  virtual bool IsScrollBarsArea(const TPoint& P);
  // Each visible bar paints itself and is then clipped out of the canvas.
  virtual void Paint(TcxCanvas* ACanvas);

  void RegisterScrollBar(TcxControlScrollBarHelper* ABar);
  void UnRegisterScrollBar(TcxControlScrollBarHelper* ABar);
  TcxControlScrollBarHelper* HotScrollBar() const { return FHotScrollBar; }
  bool IsCapture() const { return FIsCapture; }

  // IcxMouseTrackingCaller2
  void MouseLeave() override;
  bool PtInCaller(const TPoint& P) override;

 private:
  void SetHotScrollBar(TcxControlScrollBarHelper* Value);
  bool FIsCapture = false;
  TcxControlScrollBarHelper* FHotScrollBar = nullptr;
  TcxControl* FOwner = nullptr;
  std::vector<TcxControlScrollBarHelper*> FScrollBars;  // not owned
};
