// The drop-down editors' popup window: a framework popup owned by its edit,
// with a frame, an optional shadow and client edge, and an optional system
// panel carrying a close button and a size grip; it is sized and placed
// against the edit and the work area and resized by its grip or frame.
#pragma once

#include "cxContainerPopup.h"
#include "cxDragImage.h"
#include "cxEditPopupGeometry.h"
#include "cxEditProperties.h"
#include "cxTextEdit.h"

// Sent to the popup with a character in wParam: typed into the control
// that has the focus while the popup is shown.
inline constexpr Cardinal DXM_POPUPCONTROLKEY = 0x8096;
inline constexpr Cardinal DXM_DROPDOWNBYPASTE = 0x8097;

class TcxCustomEditPopupWindow;

// What the popup window asks of the edit that owns it.
class IcxEditPopupWindowOwner : public virtual IInterface {
 public:
  // The edit's bounds in its parent's coordinates.
  virtual TRect GetPopupWindowOwnerControlBounds() = 0;
  virtual TSize GetPopupWindowClientPreferredSize() = 0;
  virtual bool PopupWindowAcceptsAnySize() = 0;
  // Lookup data shown in the popup, when visual; else nil.
  virtual IcxTextEditLookupData* GetPopupVisualLookupData() = 0;
  virtual void PositionPopupWindowChilds(const TRect& AClientRect) = 0;
  // After a user resize: the size is marked changed and stored.
  virtual void PopupWindowResized(TcxCustomEditPopupWindow* APopup) = 0;
  virtual void CloseUp(TcxEditCloseUpReason AReason) = 0;
  virtual void DoFinalizePopup() = 0;
};

using TcxCustomDrawBorderEvent = TEvent<void(TcxContainerViewInfo* AViewInfo, TcxCanvas* ACanvas, const TRect& R,
                                             bool& AHandled, Integer& ABorderWidth)>;

class TcxCustomEditPopupWindowViewInfo : public TcxContainerViewInfo {
  NV_CLASS(TcxCustomEditPopupWindowViewInfo, TcxContainerViewInfo)
 public:
  void Create() override;

  // Virtual operations added, in slot order.
  void DrawBorder(TcxCanvas* ACanvas, TRect R) override;
  virtual TRect GetBorderExtent();
  virtual TRect GetClientExtent() { return GetBorderExtent(); }
  virtual Integer GetSysPanelHeight();

  void InternalPaint(TcxCanvas* ACanvas) override;

  Integer GetBorderWidth();
  Integer GetClientEdgeWidth();
  TRect GetSysPanelBorders();
  Integer GetSysPanelDefaultHeight();
  TcxEditPopupExtentsInfo GetExtentsInfo();

  TcxCustomDrawBorderEvent FOnCustomDrawBorder;
  TcxEditPopupBorderStyle BorderStyle = epbsDefault;
  bool ClientEdge = false;
  Integer MinSysPanelHeight = 0;
  bool Shadow = false;
  bool ShowCloseButton = false;
  TRect CloseButtonRect;
  TcxButtonState CloseButtonState = cxbsNormal;
  bool Sizeable = false;
  TdxCorner SizeGripCorner = coBottomRight;
  TRect SizeGripRect;
  TRect SizeGripSizingRect;
  Integer SysPanelHeight = 0;
  TRect SysPanelBounds;
  bool SysPanelStyle = false;
};

class TcxCustomEditPopupWindow : public TcxCustomPopupWindow {
  NV_CLASS(TcxCustomEditPopupWindow, TcxCustomPopupWindow)
  NV_MESSAGES(TcxCustomEditPopupWindow)
 public:
  void Create(TWinControl* AOwnerControl) override;
  void Destroy() override;

  // Virtual operations added, in slot order.
  virtual void CalculateViewInfo();
  virtual void DoPopupControlKey(Char AKey);
  virtual TSize GetMinSize();

  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  bool AcceptsAnySize() override;
  void ModalCloseUp() override;
  void PopupWindowStyleChanged(TObject* Sender) override;
  TcxContainerViewInfoClass GetViewInfoClass() override {
    return ClassOf<TcxCustomEditPopupWindowViewInfo>();
  }
  void Popup(TWinControl* AFocusedControl) override;
  void CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize) override;
  TSize CalculateSize() override;
  TPoint CalculatePosition(const TSize& ASize) override;
  void DoClosing() override;
  void DoShowed() override;
  void DoShowing() override;

  TcxCustomEditPopupWindowViewInfo* ViewInfo() const;
  IcxEditPopupWindowOwner* EditOwner();
  // The frame widths, the system panel included.
  TRect GetExtents();
  TSize GetMaxVisualAreaSize();
  Integer GetHitTest(const TPoint& P);
  // Sets the bounds after a user resize and tells the edit.
  void ResizePopupWindow(const TRect& R);
  // Owner bounds, layout, children, repaint.
  void RefreshPopupWindow();
  void SetEditPopupWindowShadowRegion();
  void LockCheckSize(bool ALock) { FLockCheckSizeCount += ALock ? 1 : -1; }
  void EndResize(bool AApply);

  bool PopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool V) { FPopupAutoSize = V; }
  TcxEditPopupBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxEditPopupBorderStyle V);
  bool ClientEdge() const { return FClientEdge; }
  void SetClientEdge(bool V);
  bool CloseButton() const { return FCloseButton; }
  void SetCloseButton(bool V);
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer V) { FMinHeight = V; }
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer V) { FMinWidth = V; }
  Integer MinSysPanelHeight() const { return ViewInfo()->MinSysPanelHeight; }
  void SetMinSysPanelHeight(Integer V);
  bool NativeStyle() const { return FNativeStyle; }
  void SetNativeStyle(bool V);
  Integer PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer V) { FPopupHeight = V; }
  Integer PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer V) { FPopupWidth = V; }
  bool Shadow() const { return FShadow; }
  void SetShadow(bool V);
  bool ShowContentWhileResize() const { return FShowContentWhileResize; }
  void SetShowContentWhileResize(bool V) { FShowContentWhileResize = V; }
  bool Sizeable() const { return FSizeable; }
  void SetSizeable(bool V);
  bool SysPanelStyle() const { return FSysPanelStyle; }
  void SetSysPanelStyle(bool V);
  bool SizingCapture() const { return FSizingCapture; }
  TcxSizeFrame* SizeFrame() const { return FSizeFrame; }
  TdxCorner SizeGripCorner() const { return ViewInfo()->SizeGripCorner; }

 protected:
  void AdjustClientRect(TRect& Rect) override;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave(TControl* AControl) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Resize() override;

  void DoResize(const TPoint& P);
  void DrawSizeFrame(const TRect& R);
  void UpdateSysPanelState(const TPoint& P, TShiftState Shift);
  void DXMPopupControlKey(TMessage& Message);

  bool FPopupAutoSize = false;
  TcxEditPopupBorderStyle FBorderStyle = epbsDefault;
  bool FClientEdge = false;
  bool FCloseButton = false;
  Integer FMinHeight = 0, FMinWidth = 0;
  bool FNativeStyle = false;
  Integer FPopupHeight = 0, FPopupWidth = 0;
  bool FShadow = false;
  bool FShowContentWhileResize = false;
  bool FSizeable = false;
  TcxSizeFrame* FSizeFrame = nullptr;
  bool FSysPanelStyle = false;
  TPoint FCapturePoint;  // screen coordinates
  bool FSizingCapture = false;
  Integer FSizingHitTest = htNone;
  Integer FLockCheckSizeCount = 0;
  // The last frame drawn and the bounds a release applies.
  TRect FPaintedSizeFrameBounds, FSizeFrameBounds;
};
using TcxCustomEditPopupWindowClass = TClassRef<TcxCustomEditPopupWindow>;

// The cursor of each hit-test code.
TCursor cxEditPopupHitTestCursor(Integer AHitTest);
