/*
 * Connects the window of a drop-down editor's popup to the window-free cxEditPopup* functions: it
 * collects settings, painter metrics and the edit's bounds, passes them on and applies what comes
 * back. CalculateSize resets the grip corner and CalculatePosition then sets the one that fits the
 * placement; layout, hit test, drag and window region read that corner from the view info.
 * CalculateViewInfo must have run before painting or hit testing, as both use the rectangles it
 * stores. A resize drag starts in MouseDown, is fed by MouseMove through DoResize and ends in
 * EndResize, or in DoClosing when the popup closes first.
 */
#include "cxEditPopupWindow.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxLookAndFeelPainters.h"
#include "dxCore.h"

#include <algorithm>

// htNone and htCloseButton share the default branch, so moving off a sizing area brings the
// default cursor back.
TCursor cxEditPopupHitTestCursor(Integer AHitTest) {
  switch (AHitTest) {
    case htSizeGripNWSE: return crSizeNWSE;
    case htSizeGripNESW: return crSizeNESW;
    case htSizeNCNS: return crSizeNS;
    case htSizeNCWE: return crSizeWE;
    default: return crDefault;
  }
}

// ---------------------------------------------------------------------------
// View info.

void TcxCustomEditPopupWindowViewInfo::Create() {
  inherited::Create();
  CloseButtonState = cxbsNormal;
}

// A custom border handler is asked for its width with a nil canvas.
Integer TcxCustomEditPopupWindowViewInfo::GetBorderWidth() {
  if (FOnCustomDrawBorder) {
    bool Handled = false;
    Integer Width = 0;
    // The null canvas marks a measuring call; DrawBorder invokes the same handler with a real one,
    // so a handler has to check the canvas before drawing.
    FOnCustomDrawBorder(this, nullptr, cxNullRect, Handled, Width);
    if (Handled) return Width;
  }
  return Painter->GetEditPopupWindowBorderWidth(BorderStyle);
}

// Gives 0 without a client edge, which lets CalculateViewInfo deflate by it unconditionally.
Integer TcxCustomEditPopupWindowViewInfo::GetClientEdgeWidth() {
  return ClientEdge ? Painter->GetEditPopupWindowClientEdgeWidth(BorderStyle) : 0;
}

Integer TcxCustomEditPopupWindowViewInfo::GetSysPanelDefaultHeight() {
  return SysPanelStyle ? Painter->PopupPanelSize() : 0;
}

// Built afresh on each call, so the extents follow a changed grip corner, style or panel setting
// without a cache to reset.
TcxEditPopupExtentsInfo TcxCustomEditPopupWindowViewInfo::GetExtentsInfo() {
  TcxEditPopupExtentsInfo I;
  I.BorderWidth = GetBorderWidth();
  I.ClientEdge = ClientEdge;
  I.ClientEdgeWidth = GetClientEdgeWidth();
  I.Shadow = Shadow;
  I.SysPanelStyle = SysPanelStyle;
  I.SysPanelDefaultHeight = GetSysPanelDefaultHeight();
  I.MinSysPanelHeight = MinSysPanelHeight;
  I.SizeGripCorner = SizeGripCorner;
  return I;
}

TRect TcxCustomEditPopupWindowViewInfo::GetBorderExtent() {
  const TcxEditPopupExtentsInfo I = GetExtentsInfo();
  // Measuring the extents also stores the panel height, so this call changes the view info.
  SysPanelHeight = cxEditPopupSysPanelHeight(I);
  return cxEditPopupExtents(I);
}

Integer TcxCustomEditPopupWindowViewInfo::GetSysPanelHeight() { return cxEditPopupSysPanelHeight(GetExtentsInfo()); }

TRect TcxCustomEditPopupWindowViewInfo::GetSysPanelBorders() {
  return cxEditPopupSysPanelBorders(SizeGripCorner, NativeStyle || BorderStyle == epbsSingle || UseSkins);
}

// A handler that sets Handled replaces the painter's border. The width it returns is ignored here;
// layout asks for it through GetBorderWidth.
void TcxCustomEditPopupWindowViewInfo::DrawBorder(TcxCanvas* ACanvas, TRect R) {
  if (FOnCustomDrawBorder) {
    bool Handled = false;
    Integer Width = 0;
    FOnCustomDrawBorder(this, ACanvas, R, Handled, Width);
    if (Handled) return;
  }
  Painter->DrawEditPopupWindowBorder(ACanvas, R, BorderStyle, ClientEdge);
}

void TcxCustomEditPopupWindowViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  TRect R = Bounds;
  // Keeps the border off the shadow band: Bounds of 0, 0, 203, 103 leave 0, 0, 200, 100 for it.
  if (Shadow) {
    R.Right -= cxEditPopupShadowSize;
    R.Bottom -= cxEditPopupShadowSize;
    DrawContainerShadow(ACanvas, R);
  }
  DrawBorder(ACanvas, R);
  if (ClientEdge) {
    // ClientRect already lies inside the client edge, so inflating it by the edge width gives back
    // the edge's outer rectangle.
    const TRect Edge = cxRectInflate(ClientRect, GetClientEdgeWidth());
    ACanvas->DrawEdge(Edge, true, true);
    // The second edge, one pixel further in, is left out only for a flat border without native
    // style.
    if (BorderStyle != epbsFlat || NativeStyle) ACanvas->DrawEdge(cxRectInflate(Edge, -1), true, false);
  }
  if (SysPanelStyle)
    Painter->DrawPopupPanelBand(ACanvas, SysPanelBounds, SizeGripRect, CloseButtonRect, SizeGripCorner,
                                CloseButtonState, GetSysPanelBorders(), Painter->GetContainerBorderColor(false), true,
                                ShowCloseButton);
  Painter->DrawWindowContent(ACanvas, ClientRect);
}

// ---------------------------------------------------------------------------
// The window.

NV_MESSAGE_MAP(TcxCustomEditPopupWindow) {
  M.On<&TcxCustomEditPopupWindow::DXMPopupControlKey>(DXM_POPUPCONTROLKEY);
}

void TcxCustomEditPopupWindow::Create(TWinControl* AOwnerControl) {
  inherited::Create(AOwnerControl);
  FShowContentWhileResize = false;
}

void TcxCustomEditPopupWindow::Destroy() {
  // The frame has this popup as its popup parent, so it goes before the window itself is torn
  // down.
  FreeAndNil(FSizeFrame);
  inherited::Destroy();
}

TcxCustomEditPopupWindowViewInfo* TcxCustomEditPopupWindow::ViewInfo() const {
  // The unchecked cast relies on GetViewInfoClass: a descendant overriding it must return this
  // view info class or one derived from it.
  return static_cast<TcxCustomEditPopupWindowViewInfo*>(inherited::ViewInfo());
}

// Null when the owner control does not implement the interface, so callers test the result before
// use.
IcxEditPopupWindowOwner* TcxCustomEditPopupWindow::EditOwner() {
  return dynamic_cast<IcxEditPopupWindowOwner*>(OwnerControl());
}

// Like the setters below that keep a field, this writes the value twice: the window's code reads
// the field, while painting and extents read the view info. Setting only one would let them
// disagree. No layout or repaint follows; RefreshPopupWindow does that.
void TcxCustomEditPopupWindow::SetBorderStyle(TcxEditPopupBorderStyle V) {
  FBorderStyle = V;
  ViewInfo()->BorderStyle = V;
}

void TcxCustomEditPopupWindow::SetClientEdge(bool V) {
  FClientEdge = V;
  ViewInfo()->ClientEdge = V;
}

void TcxCustomEditPopupWindow::SetCloseButton(bool V) {
  FCloseButton = V;
  ViewInfo()->ShowCloseButton = V;
}

void TcxCustomEditPopupWindow::SetMinSysPanelHeight(Integer V) { ViewInfo()->MinSysPanelHeight = V; }

void TcxCustomEditPopupWindow::SetNativeStyle(bool V) {
  FNativeStyle = V;
  ViewInfo()->NativeStyle = V;
}

void TcxCustomEditPopupWindow::SetShadow(bool V) {
  FShadow = V;
  ViewInfo()->Shadow = V;
}

void TcxCustomEditPopupWindow::SetSizeable(bool V) {
  FSizeable = V;
  ViewInfo()->Sizeable = V;
}

void TcxCustomEditPopupWindow::SetSysPanelStyle(bool V) {
  FSysPanelStyle = V;
  ViewInfo()->SysPanelStyle = V;
}

TRect TcxCustomEditPopupWindow::GetExtents() {
  // The frame widths come from the view info's painter, so the current style is applied before
  // measuring.
  ViewInfo()->UpdateStyle(Style());
  return ViewInfo()->GetClientExtent();
}

TSize TcxCustomEditPopupWindow::GetMinSize() {
  const TRect E = GetExtents();
  // Read after GetExtents, which has just run UpdateStyle on the view info.
  TcxCustomLookAndFeelPainter* P = ViewInfo()->Painter;
  // The grip's sizing rectangle reaches from the grip to the panel's edge.
  const Integer Close = FCloseButton ? P->SmallCloseButtonSize().cx : 0;
  const Integer Grip = FSizeable ? P->SizeGripSize().cx + 2 : 0;
  return cxEditPopupMinSize(E, FSizeable, FSysPanelStyle, Close, Grip);
}

TSize TcxCustomEditPopupWindow::GetMaxVisualAreaSize() {
  const TRect O = GetOwnerScreenBounds();
  // The work area is looked up from the edit's top-left corner, whereas CalculatePosition looks it
  // up from the popup's own position.
  const TRect W = GetDesktopWorkArea(TPoint{O.Left, O.Top});
  return cxEditPopupMaxVisualAreaSize(Direction(), O, W, ViewInfo()->Shadow, GetExtents());
}

bool TcxCustomEditPopupWindow::AcceptsAnySize() {
  IcxEditPopupWindowOwner* O = EditOwner();
  return O ? O->PopupWindowAcceptsAnySize() : inherited::AcceptsAnySize();
}

void TcxCustomEditPopupWindow::CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize) {
  inherited::CorrectBoundsWithDesktopWorkArea(APosition, ASize);
}

TSize TcxCustomEditPopupWindow::CalculateSize() {
  // The extents put the system panel on the grip's side, so a corner left over from an earlier
  // opening above the edit must not enter the measurement.
  ViewInfo()->SizeGripCorner = coBottomRight;
  IcxEditPopupWindowOwner* O = EditOwner();
  // Has to precede the OwnerWidth step below, which reads these bounds.
  if (O) SetOwnerBounds(O->GetPopupWindowOwnerControlBounds());
  TcxEditPopupSizeInfo I;
  I.AutoSize = FPopupAutoSize;
  // The edit is asked for its preferred size only when auto-sizing.
  if (FPopupAutoSize && O) I.PreferredClientSize = O->GetPopupWindowClientPreferredSize();
  I.PopupWidth = FPopupWidth;
  I.PopupHeight = FPopupHeight;
  I.MinWidth = FMinWidth;
  I.MinHeight = FMinHeight;
  I.Sizeable = FSizeable;
  I.Extents = GetExtents();
  I.MinSize = GetMinSize();
  I.OwnerWidth = cxRectWidth(OwnerBounds());
  return cxEditPopupCalculateSize(I);
}

TPoint TcxCustomEditPopupWindow::CalculatePosition(const TSize& ASize) {
  if (IcxEditPopupWindowOwner* O = EditOwner()) SetOwnerBounds(O->GetPopupWindowOwnerControlBounds());
  TPoint P = inherited::CalculatePosition(ASize);
  const TRect Owner = GetOwnerScreenBounds();
  // P is both input and output: with the shadow on, a popup opening above is moved down by the
  // band, for example from top 400 to 403, and so overlaps the edit by 3 rows.
  // SetEditPopupWindowShadowRegion cuts that overlap out again.
  ViewInfo()->SizeGripCorner =
      cxEditPopupPlace(AlignHorz(), AlignVert(), Owner, GetDesktopWorkArea(P), ASize, FShadow, P);
  return P;
}

void TcxCustomEditPopupWindow::CalculateViewInfo() {
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  V->UpdateStyle(Style());
  V->Bounds = TRect{0, 0, Width(), Height()};
  // ClientRect is narrowed from the outside in, so the order of the steps matters. A 200 by 100
  // window with shadow, a border of 1, a client edge of 2 and no panel goes from 0, 0, 200, 100 to
  // 0, 0, 197, 97, then 1, 1, 196, 96 and finally 3, 3, 194, 94.
  V->ClientRect = V->Bounds;
  if (V->Shadow) {
    V->ClientRect.Right -= cxEditPopupShadowSize;
    V->ClientRect.Bottom -= cxEditPopupShadowSize;
  }
  const Integer BW = V->GetBorderWidth();
  if (V->SysPanelStyle) {
    V->SysPanelHeight = V->GetSysPanelHeight();
    // The painter receives the border width along with the panel data; the branch without a panel
    // takes the border off itself.
    V->Painter->CalculatePopupPanelClientRect(V->ClientRect, V->SysPanelBounds, V->SizeGripRect, V->CloseButtonRect,
                                              V->SizeGripCorner, TRect{BW, BW, BW, BW}, V->GetSysPanelBorders(),
                                              V->SysPanelHeight, V->ShowCloseButton, V->Sizeable);
    V->SizeGripSizingRect =
        cxEditPopupSizeGripSizingRect(V->SizeGripRect, V->SysPanelBounds, V->SizeGripCorner, V->Sizeable);
  } else {
    V->SysPanelHeight = 0;
    V->ClientRect = cxRectInflate(V->ClientRect, -BW);
    // Emptied so that rectangles from an earlier layout with a panel cannot still be hit by the
    // mouse.
    V->SysPanelBounds = V->CloseButtonRect = V->SizeGripRect = V->SizeGripSizingRect = cxNullRect;
  }
  V->ClientRect = cxRectInflate(V->ClientRect, -V->GetClientEdgeWidth());
  V->SetCalculated(true);
  // Without a handle the cursor cannot be converted to client coordinates, and the button keeps
  // its state.
  if (HandleAllocated()) {
    POINT P;
    GetCursorPos(&P);
    ::ScreenToClient(Handle(), &P);
    const bool Hit = cxRectPtIn(V->CloseButtonRect, TPoint{P.x, P.y});
    // No mouse message is at hand here, so the button is polled; a negative result means it is
    // down.
    V->CloseButtonState = !Hit ? cxbsNormal : (GetAsyncKeyState(VK_LBUTTON) < 0 ? cxbsPressed : cxbsHot);
  }
}

void TcxCustomEditPopupWindow::RefreshPopupWindow() {
  IcxEditPopupWindowOwner* O = EditOwner();
  if (O) SetOwnerBounds(O->GetPopupWindowOwnerControlBounds());
  CalculateViewInfo();
  // The children are placed in the ClientRect that CalculateViewInfo has just worked out.
  if (O) O->PositionPopupWindowChilds(ViewInfo()->ClientRect);
  Invalidate();
  // Paints at once instead of waiting for the message queue, so a live drag keeps up with the
  // mouse.
  Update();
}

void TcxCustomEditPopupWindow::SetEditPopupWindowShadowRegion() {
  if (!HandleAllocated()) return;
  RECT W;
  GetWindowRect(Handle(), &W);
  const TRect Window{W.left, W.top, W.right, W.bottom};
  // The region is in window coordinates, so the rectangle starts at 0, 0 whatever the screen
  // position.
  TRect Content{0, 0, cxRectWidth(Window), cxRectHeight(Window)};
  TRect Exclude = cxNullRect;
  // A native-style popup keeps its full rectangle, since its shadow comes from the window class
  // set in CreateParams.
  if (!FNativeStyle && FShadow) {
    Content.Right -= cxEditPopupShadowSize;
    Content.Bottom -= cxEditPopupShadowSize;
    Exclude = cxEditPopupShadowExcludeRect(ViewInfo()->SizeGripCorner, Window, GetOwnerScreenBounds());
  }
  SetWindowShadowRegion(Handle(), Content, cxNullRect, FNativeStyle, FShadow, Exclude);
}

void TcxCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (!IsOwnerControlVisible())
    if (IcxEditPopupWindowOwner* O = EditOwner()) O->DoFinalizePopup();
  inherited::Popup(AFocusedControl);
}

void TcxCustomEditPopupWindow::AdjustClientRect(TRect& Rect) {
  // The form aligns its children while it is made, before the view info.
  if (!inherited::ViewInfo()) {
    inherited::AdjustClientRect(Rect);
    return;
  }
  // The incoming rectangle is replaced, not narrowed: aligned children get the window less its
  // whole frame, panel included.
  Rect = cxRectContent(TRect{0, 0, Width(), Height()}, GetExtents());
}

void TcxCustomEditPopupWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FNativeStyle && IsWinVistaOrLater) Params.WindowClass.style |= CS_DROPSHADOW;
}

// The size was checked when it was worked out: showing does not snap it again.
void TcxCustomEditPopupWindow::DoShowing() {
  // Must be balanced by the unlock in DoShowed; while the count is above 0, CanResize lets any
  // size through.
  LockCheckSize(true);
  inherited::DoShowing();
}

void TcxCustomEditPopupWindow::DoShowed() {
  LockCheckSize(false);
  RefreshPopupWindow();
  // Follows the showing because it reads the window's actual screen bounds.
  SetEditPopupWindowShadowRegion();
  inherited::DoShowed();
}

void TcxCustomEditPopupWindow::DoClosing() {
  // Closing in the middle of a drag drops it: the frame is removed and its bounds are not applied.
  FSizingCapture = false;
  DrawSizeFrame(cxNullRect);
  inherited::DoClosing();
}

void TcxCustomEditPopupWindow::ModalCloseUp() {
  IcxEditPopupWindowOwner* O = EditOwner();
  if (!O) {
    inherited::ModalCloseUp();
    return;
  }
  // With an owning edit the base class is bypassed and the edit closes the popup, told the reason;
  // results other than mrOk and mrCancel arrive as crUnknown.
  switch (ModalResult()) {
    case mrOk: O->CloseUp(crEnter); break;
    case mrCancel: O->CloseUp(crCancel); break;
    default: O->CloseUp(crUnknown); break;
  }
}

void TcxCustomEditPopupWindow::PopupWindowStyleChanged(TObject*) {
  ViewInfo()->UpdateStyle(Style());
  // A hidden popup needs no layout now, as DoShowed refreshes it.
  if (Visible()) RefreshPopupWindow();
}

// Never refuses: it returns true and corrects the two sizes in place. They stay untouched for a
// popup that is not sizeable, while the check is locked, or when the size equals the current one.
bool TcxCustomEditPopupWindow::CanResize(Integer& NewWidth, Integer& NewHeight) {
  if (!FSizeable || FLockCheckSizeCount > 0 || (NewWidth == Width() && NewHeight == Height())) return true;
  TcxEditPopupResizeInfo I;
  I.Sizeable = FSizeable;
  I.Current = TSize{Width(), Height()};
  I.MinSize = GetMinSize();
  I.MinWidth = FMinWidth;
  I.MinHeight = FMinHeight;
  I.Extents = GetExtents();
  TcxVisualAreaResizer Resizer;
  IcxEditPopupWindowOwner* O = EditOwner();
  // Only an edit with visual lookup data gets a say in the size; otherwise the resizer stays
  // empty. The lambda holds a bare pointer, which is enough because it is used only within this
  // call.
  if (IcxTextEditLookupData* L = O ? O->GetPopupVisualLookupData() : nullptr) {
    I.MaxVisualAreaSize = GetMaxVisualAreaSize();
    Resizer = [L](TSize& S, Integer AMaxHeight, Integer AMaxWidth) {
      return L->CanResizeVisualArea(S, AMaxHeight, AMaxWidth);
    };
  }
  cxEditPopupCanResize(I, Resizer, NewWidth, NewHeight);
  return true;
}

Integer TcxCustomEditPopupWindow::GetHitTest(const TPoint& P) {
  const TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  TcxEditPopupHitTestInfo I;
  I.Bounds = V->Bounds;
  I.ClientRect = V->ClientRect;
  I.CloseButtonRect = V->CloseButtonRect;
  I.SizeGripSizingRect = V->SizeGripSizingRect;
  I.Sizeable = FSizeable;
  I.SysPanel = V->SysPanelStyle;
  I.Corner = V->SizeGripCorner;
  return cxEditPopupHitTest(I, P);
}

void TcxCustomEditPopupWindow::UpdateSysPanelState(const TPoint& P, TShiftState Shift) {
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  const bool Hit = cxRectPtIn(V->CloseButtonRect, P);
  // Holding the left button and sliding off the close button gives normal, sliding back gives
  // pressed again.
  const TcxButtonState State = !Hit ? cxbsNormal : Shift.Contains(ssLeft) ? cxbsPressed : cxbsHot;
  if (State != V->CloseButtonState) {
    V->CloseButtonState = State;
    if (HandleAllocated()) InvalidateRect(Handle(), AsRECT(V->CloseButtonRect), FALSE);
  }
  SetCursor(cxEditPopupHitTestCursor(GetHitTest(P)));
}

void TcxCustomEditPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  const TPoint P{X, Y};
  UpdateSysPanelState(P, Shift);
  const Integer Code = GetHitTest(P);
  // The sizing codes run from 1 to 4, so htNone (-1) and htCloseButton (0) leave here; the close
  // button acts on release, in MouseUp.
  if (Button != mbLeft || Code < htSizeGripNWSE || Code > htSizeNCWE) return;
  SetCaptureControl(this);
  // Without the capture, moves and the release outside the window would not arrive, so no drag is
  // begun.
  if (!HasCapture()) return;
  // Kept in screen coordinates because client coordinates shift when a live resize moves the
  // window's origin.
  FCapturePoint = ClientToScreen(P);
  // Set before the frame is drawn, as DrawSizeFrame ignores a non-empty rectangle outside a drag.
  FSizingCapture = true;
  FSizingHitTest = Code;
  // Starting from the current bounds makes a press and release without movement change nothing.
  FSizeFrameBounds = BoundsRect();
  if (!FShowContentWhileResize) DrawSizeFrame(BoundsRect());
}

void TcxCustomEditPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  UpdateSysPanelState(TPoint{X, Y}, Shift);
  if (FSizingCapture) DoResize(ClientToScreen(TPoint{X, Y}));
}

void TcxCustomEditPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TPoint P{X, Y};
  // Taken before UpdateSysPanelState below, which overwrites the pressed state once the button is
  // up.
  const bool ClosePressed =
      ViewInfo()->CloseButtonState == cxbsPressed && cxRectPtIn(ViewInfo()->CloseButtonRect, P);
  inherited::MouseUp(Button, Shift, X, Y);
  UpdateSysPanelState(P, Shift);
  if (Button != mbLeft) return;
  // The end of a drag takes precedence, so releasing over the close button does not also close the
  // popup.
  if (FSizingCapture)
    EndResize(true);
  else if (ClosePressed && CloseQuery())
    if (IcxEditPopupWindowOwner* O = EditOwner()) O->CloseUp(crUnknown);
}

void TcxCustomEditPopupWindow::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl);
  // During a drag the mouse may well leave the window; cursor and button state are then left
  // alone.
  if (FSizingCapture || !HandleAllocated()) return;
  POINT P;
  GetCursorPos(&P);
  ::ScreenToClient(Handle(), &P);
  UpdateSysPanelState(TPoint{P.x, P.y}, {});
}

void TcxCustomEditPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  // A framed drag has not moved the window yet, so cancelling leaves it at its old size.
  if (Key == VK_ESCAPE && FSizingCapture) EndResize(false);
  inherited::KeyDown(Key, Shift);
}

void TcxCustomEditPopupWindow::Resize() {
  inherited::Resize();
  // The region is built from the window's size and has to be renewed with it.
  SetEditPopupWindowShadowRegion();
}

void TcxCustomEditPopupWindow::DoResize(const TPoint& P) {
  // A framed drag leaves the window as it was at the press; a live one
  // moves the capture point along with each applied step.
  const TRect Start = BoundsRect();
  // With the mouse first 5, then 12 pixels from the press, a framed drag asks for 5 and then 12
  // more than the unchanged bounds; a live one that applied the 5 asks for the remaining 7.
  TSize S = cxEditPopupDragSize(FSizingHitTest, ViewInfo()->SizeGripCorner, cxRectSize(Start), FCapturePoint, P);
  Integer W = S.cx, H = S.cy;
  // Called directly because ResizePopupWindow locks the check; W and H come back with minimums and
  // the content's limits applied.
  CanResize(W, H);
  const TRect R = cxEditPopupResizedBounds(Start, TSize{W, H}, ViewInfo()->SizeGripCorner, GetOwnerScreenBounds());
  if (FShowContentWhileResize) {
    if (R != BoundsRect()) {
      ResizePopupWindow(R);
      // Moves only along with the bounds, so small movements swallowed by a limit or by row
      // snapping add up until the next step is reached.
      FCapturePoint = P;
    }
  } else if (R != FPaintedSizeFrameBounds) {
    DrawSizeFrame(R);
  }
}

void TcxCustomEditPopupWindow::DrawSizeFrame(const TRect& R) {
  // An empty rectangle is the request to remove the frame, and works whether or not a drag is on.
  if (cxRectIsEmpty(R)) {
    FreeAndNil(FSizeFrame);
    FPaintedSizeFrameBounds = R;
    return;
  }
  if (!FSizingCapture) return;
  if (!FSizeFrame) {
    // As thick as the popup's border but at least 2 pixels: a border of 1 gives 2, one of 4 stays
    // 4.
    FSizeFrame = New<TcxSizeFrame>(std::max(ViewInfo()->GetBorderWidth(), 2));
    FSizeFrame->SetPopupParent(this);
  }
  FSizeFrame->DrawSizeFrame(R);
  // Shown without activation, so the popup and the focused control keep their state during the
  // drag.
  if (!FSizeFrame->Visible()) FSizeFrame->Show(SW_SHOWNOACTIVATE);
  FPaintedSizeFrameBounds = R;
  FSizeFrameBounds = R;
}

void TcxCustomEditPopupWindow::EndResize(bool AApply) {
  if (HasCapture()) SetCaptureControl(nullptr);
  FSizingCapture = false;
  // Copied first, because the stored bounds are cleared before the window is resized.
  const TRect R = FSizeFrameBounds;
  DrawSizeFrame(cxNullRect);
  FSizeFrameBounds = cxNullRect;
  // A live drag has applied its steps already, so only the framed kind still has a size to set.
  if (AApply && !FShowContentWhileResize && !cxRectIsEmpty(R) && R != BoundsRect()) ResizePopupWindow(R);
}

void TcxCustomEditPopupWindow::ResizePopupWindow(const TRect& R) {
  // DoResize has already checked these bounds; the lock keeps SetBounds from adjusting them a
  // second time and is released on leaving the method.
  const TcxScopedLock CheckSizeLock(this, &TcxCustomEditPopupWindow::LockCheckSize);
  SetBounds(R.Left, R.Top, cxRectWidth(R), cxRectHeight(R));
  RefreshPopupWindow();
  if (IcxEditPopupWindowOwner* O = EditOwner()) O->PopupWindowResized(this);
}

void TcxCustomEditPopupWindow::DoPopupControlKey(Char AKey) {
  if (!Visible()) return;
  // GetFocus is null when no window of this thread has the focus, and the character is then
  // dropped. SendMessageW returns only after the control has handled it.
  if (HWND F = GetFocus()) SendMessageW(F, WM_CHAR, WPARAM(AKey), 0);
}

void TcxCustomEditPopupWindow::DXMPopupControlKey(TMessage& Message) { DoPopupControlKey(Char(Message.WParam)); }
