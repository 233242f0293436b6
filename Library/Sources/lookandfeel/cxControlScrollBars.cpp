/*
 * Supplies a control's scroll bars and size grip, either as child windows or as bars painted on
 * the control's own surface. In both forms the wanted state sits in a TcxScrollBarData record, and
 * ApplyData carries it into the bar. Windowed bars are created without a parent, attached to the
 * owner by InitScrollBars, and report scrolling through DoScroll to the owner's Scroll. For
 * painted bars the manager receives the owner's mouse messages, keeps one hot bar and a capture
 * flag, and forwards the events to that bar. While a control offers a locked-state picture, bars
 * and grip copy their part of it instead of drawing themselves.
 */
#include "cxControlScrollBars.h"

#include "cxControls.h"
#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxGraphicsWin.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Scroll-bar data and windowed bars.

void TcxScrollBarData::Validate() { FIsValid = Max >= Min && PageSize <= Max - Min && Position >= Min; }

namespace {
// The held picture ASource offers, if any.
TcxBitmap* LockedStateImage(TControl* ASource, TWinControl** AImageControl = nullptr) {
  // A null ASource is fine, since the cast then yields null and no picture is found. That covers a
  // bar without a parent.
  auto* Locked = dynamic_cast<IcxLockedStatePaint*>(ASource);
  TcxBitmap* Image = Locked ? Locked->GetLockedStateImage() : nullptr;
  // Written only when there is a picture, so callers initialise the variable themselves.
  if (Image && AImageControl) *AImageControl = Locked->GetLockedStateTopmostControl();
  return Image;
}
}  // namespace

// Returns False when there is no picture, which tells the caller to paint normally.
bool cxPaintLockedStateImage(TControl* ASource, TWinControl* APlace, HDC DC, bool AStretchOwn) {
  TWinControl* ImageControl = nullptr;
  TcxBitmap* Image = LockedStateImage(ASource, &ImageControl);
  if (!Image) return false;
  const TRect R = APlace->ClientRect();
  const HDC Source = Image->Canvas()->Handle();
  // The picture shows APlace itself, so all of it is scaled to the current client area, even if
  // the size has changed since it was taken.
  if (AStretchOwn && ImageControl == APlace) {
    ::StretchBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Source, 0, 0, Image->Width(),
                 Image->Height(), SRCCOPY);
  } else {
    // Finds where APlace lies inside the pictured control by going through screen coordinates. A
    // bar whose corner is at (80, 0) in that control copies from (80, 0) of the picture; without a
    // pictured control the copy starts at its top left corner.
    const TPoint Origin =
        ImageControl ? ImageControl->ScreenToClient(APlace->ClientToScreen(TPoint{0, 0})) : TPoint{0, 0};
    ::BitBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Source, Origin.X, Origin.Y, SRCCOPY);
  }
  return true;
}

NV_MESSAGE_MAP(TcxControlScrollBar) {
  // A result of 1 lets the bar handle the mouse at design time, and for CM_HINTSHOW it suppresses
  // the hint.
  M.On<&TcxControlScrollBar::CMAnswerOne>(CM_DESIGNHITTEST);
  M.On<&TcxControlScrollBar::CMAnswerOne>(CM_HINTSHOW);
}

void TcxControlScrollBar::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetColor(clBtnFace);
  SetControlStyle(ControlStyle() - TControlStyle{csFramed} + TControlStyle{csNoDesignVisible});
  SetTabStop(false);
  SetVisible(false);
  FData = New<TcxScrollBarData>();
  SetParentShowHint(false);
  // With its own hints on, the bar is the control asked about a hint and can refuse it in
  // CMAnswerOne. Otherwise the search would move on to the parent.
  SetShowHint(true);
}

void TcxControlScrollBar::Destroy() {
  FreeAndNil(FData);
  // Clears the links still pointing here, which is how WndProc learns that the bar was freed while
  // it moved the focus.
  cxClearObjectLinks(this);
  inherited::Destroy();
}

void TcxControlScrollBar::ApplyData() {
  // Validate accepts a page no larger than Max - Min and a position not below Min. With Min 0 and
  // Max 99 a page of 10 passes and a page of 100 does not; the bar then keeps its former range,
  // but still takes over Enabled and Visible.
  if (FData->Visible && FData->IsValid()) {
    SetScrollParams(FData->Min, FData->Max, FData->Position, FData->PageSize, true);
    SetSmallChange(FData->SmallChange);
    SetLargeChange(FData->LargeChange);
  }
  SetEnabled(FData->Enabled);
  if (Visible() != FData->Visible) {
    SetVisible(FData->Visible);
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
}

void TcxControlScrollBar::FocusParent() {
  TWinControl* P = Parent();
  if (!P) return;
  // A TcxControl decides for itself whether a click on its child focuses it; any other parent is
  // focused whenever it can be.
  if (P->Is<TcxControl>()) {
    if (static_cast<TcxControl*>(P)->FocusWhenChildIsClicked(this)) P->SetFocus();
  } else if (P->CanFocus())
    P->SetFocus();
}

void TcxControlScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    // Focusing the parent may free the bar.
    TcxObjectLink* Link = cxAddObjectLink(this);
    FocusParent();
    // Must be read before the link is removed. After a False result no member may be touched, so
    // the message is dropped without calling the inherited handler.
    const bool Alive = Link->Ref != nullptr;
    cxRemoveObjectLink(Link);
    if (!Alive) return;
  }
  inherited::WndProc(Message);
}

void TcxControlScrollBar::CMAnswerOne(TMessage& Message) { Message.Result = 1; }

void TcxControlScrollBar::DoPaint(TcxCanvas* ACanvas) {
  if (!cxPaintLockedStateImage(Parent(), this, ACanvas->Handle(), false)) inherited::DoPaint(ACanvas);
}

namespace {
// Bar and grip windows go to the top of their parent's children without
// erasing on the way.
void RaiseWindow(TWinControl* AControl) {
  // Without a window there is nothing to raise, and asking for Handle would create one.
  if (AControl->HandleAllocated())
    ::SetWindowPos(AControl->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_DEFERERASE);
}
}  // namespace

// The argument is ignored, so sending the bar to the back raises it as well.
void TcxControlScrollBar::SetZOrder(bool) { RaiseWindow(this); }

NV_MESSAGE_MAP(TcxSizeGrip) { M.On<&TcxSizeGrip::WMEraseBkgnd>(WM_ERASEBKGND); }

void TcxSizeGrip::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetColor(clBtnFace);
  SetControlStyle(ControlStyle() + TControlStyle{csNoDesignVisible});
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxSizeGrip::LookAndFeelChanged);
}

void TcxSizeGrip::Destroy() {
  FreeAndNil(FLookAndFeel);
  inherited::Destroy();
}

void TcxSizeGrip::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Invalidate(); }

void TcxSizeGrip::Draw(TCanvas* ACanvas) {
  TcxCustomLookAndFeelPainter* P = FLookAndFeel->Painter();
  // Without a painter the grip falls back to the plain button face colour.
  ACanvas->Brush()->SetColor(P ? P->DefaultSizeGripAreaColor() : TColor(clBtnFace));
  ACanvas->FillRect(ClientRect());
}

void TcxSizeGrip::Paint() {
  if (!cxPaintLockedStateImage(Parent(), this, inherited::Canvas()->Handle(), false)) Draw(inherited::Canvas());
}

// Reports the background as erased. Paint covers the client area anyway, and a separate erase
// would only flicker.
void TcxSizeGrip::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxSizeGrip::SetZOrder(bool) { RaiseWindow(this); }

// ---------------------------------------------------------------------------
// Painted bars and their manager.

void TcxControlScrollBarHelper::Create(IcxScrollBarOwner* AOwner) {
  inherited::Create(AOwner);
  FData = New<TcxScrollBarData>();
}

void TcxControlScrollBarHelper::Destroy() {
  FreeAndNil(FData);
  inherited::Destroy();
}

void TcxControlScrollBarHelper::ApplyData() {
  if (FData->Visible && FData->IsValid()) {
    // Passes the visibility from before this call; a bar about to be shown still hands over False
    // here.
    SetScrollParams(FData->Min, FData->Max, FData->Position, FData->PageSize, Visible());
    SetSmallChange(FData->SmallChange);
    SetLargeChange(FData->LargeChange);
  }
  SetEnabled(FData->Enabled);
  if (Visible() != FData->Visible) SetVisible(FData->Visible);
  // Comes last, so the layout is worked out from the new range, enabled state and visibility.
  Calculate();
}

void TcxControlScrollBarHelper::SetBoundsRect(const TRect& Value) {
  if (Value == BoundsRect()) return;
  inherited::SetBoundsRect(Value);
  Calculate();
}

void TcxControlScrollBarHelper::Repaint() {
  TWinControl* W = Owner()->GetControl();
  // While a locked-state picture is offered the bar must not draw over it.
  if (!W || !W->HandleAllocated() || LockedStateImage(W)) return;
  if (IsNonClient()) {
    inherited::Repaint();
    return;
  }
  const HDC DC = ::GetDC(W->Handle());
  try {
    Paint(DC);
  } catch (...) {
    ::ReleaseDC(W->Handle(), DC);
    // The device context is released on this path too before the exception goes on.
    throw;
  }
  ::ReleaseDC(W->Handle(), DC);
}

void TcxControlScrollBarsManager::Create(TcxControl* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

void TcxControlScrollBarsManager::Destroy() {
  // Tracking holds this object as its receiver, so it has to end before the object goes away.
  EndMouseTracking(this);
  // Only forgets the bars; the manager does not own them.
  FScrollBars.clear();
  inherited::Destroy();
}

void TcxControlScrollBarsManager::RegisterScrollBar(TcxControlScrollBarHelper* ABar) { FScrollBars.push_back(ABar); }

void TcxControlScrollBarsManager::UnRegisterScrollBar(TcxControlScrollBarHelper* ABar) {
  // Done while ABar still exists, because SetHotScrollBar calls its MouseLeave. Skipping it would
  // leave FHotScrollBar pointing at a removed bar.
  if (FHotScrollBar == ABar) SetHotScrollBar(nullptr);
  FScrollBars.erase(std::remove(FScrollBars.begin(), FScrollBars.end(), ABar), FScrollBars.end());
}

bool TcxControlScrollBarsManager::IsScrollBarsArea(const TPoint& P) {
  for (TcxControlScrollBarHelper* B : FScrollBars)
    if (B->Visible() && cxRectPtIn(B->BoundsRect(), P)) return true;
  return false;
}

void TcxControlScrollBarsManager::Paint(TcxCanvas* ACanvas) {
  for (TcxControlScrollBarHelper* B : FScrollBars)
    if (B->Visible() && ACanvas->RectVisible(B->BoundsRect())) {
      B->Paint(ACanvas);
      // Cuts the painted bar out of the clipping region, so whatever is drawn afterwards on this
      // canvas cannot cover it.
      ACanvas->ExcludeClipRect(B->BoundsRect());
    }
}

void TcxControlScrollBarsManager::SetHotScrollBar(TcxControlScrollBarHelper* Value) {
  if (FHotScrollBar == Value) return;
  if (FHotScrollBar) {
    // The old bar is told to leave, and its tracking ended, before the new bar is entered, so at
    // most one bar is hot at a time.
    FHotScrollBar->MouseLeave(nullptr);
    EndMouseTracking(this);
  }
  FHotScrollBar = Value;
  if (FHotScrollBar) {
    FHotScrollBar->MouseEnter(nullptr);
    BeginMouseTracking(FOwner, FHotScrollBar->BoundsRect(), this);
  }
}

void TcxControlScrollBarsManager::MouseLeave() { SetHotScrollBar(nullptr); }

bool TcxControlScrollBarsManager::PtInCaller(const TPoint& P) {
  // During a capture every point counts as inside, so dragging the thumb off the bar does not end
  // its hot state.
  return FIsCapture || (FHotScrollBar && cxRectPtIn(FHotScrollBar->BoundsRect(), P));
}

// True means that the message is used up and the owner should not process it further.
bool TcxControlScrollBarsManager::HandleMessage(TMessage& Message) {
  const Cardinal Msg = Message.Msg;
  // The range from WM_LBUTTONDOWN to WM_MBUTTONDBLCLK covers down, up and double click of the
  // three buttons.
  const bool MouseMsg = Msg == WM_MOUSEMOVE || (Msg >= WM_LBUTTONDOWN && Msg <= WM_MBUTTONDBLCLK);
  if (Msg == WM_CAPTURECHANGED) {
    FIsCapture = false;
    // The capture went elsewhere, so a drag in progress is abandoned. Returning False lets the
    // owner see the message too.
    if (FHotScrollBar) FHotScrollBar->CancelMode();
    return false;
  }
  if (!MouseMsg) return false;
  // 16-bit message coordinates wrap in controls this big: ask the cursor.
  TPoint P{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
  // An X of 40000, for example, would arrive as 40000 - 65536 = -25536.
  if (FOwner->HandleAllocated() && (FOwner->Width() > 0x8000 || FOwner->Height() > 0x8000))
    P = FOwner->ScreenToClient(Mouse->CursorPos());
  const TShiftState Shift = KeysToShiftState(Word(Message.WParam));
  TMouseButton Button = mbMiddle;
  if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK)
    Button = mbLeft;
  else if (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONDBLCLK)
    Button = mbRight;
  switch (Msg) {
    case WM_MOUSEMOVE:
      if (!ProcessMouseMove(Shift, P.X, P.Y)) return false;
      if (Application) Application->CancelHint();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return ProcessMouseDown(Button, Shift, P.X, P.Y);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return ProcessMouseUp(Button, Shift, P.X, P.Y);
    default:
      return false;
  }
}

bool TcxControlScrollBarsManager::ProcessMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOwner->IsSizeGripArea(TPoint{X, Y})) return true;
  if (!FHotScrollBar) return false;
  // Other buttons and disabled bars do nothing, but the click is still used up so that it does not
  // reach the content beneath.
  if (Button != mbLeft || !FHotScrollBar->Enabled()) return true;
  ::SetCapture(FOwner->Handle());
  FIsCapture = true;
  if (FOwner->CanFocusOnClick(X, Y)) {
    // Focusing may run events that free the control.
    TcxObjectLink* Link = cxAddObjectLink(FOwner);
    FOwner->SetActivateType(atByMouseNonClientArea);
    FOwner->SetFocus();
    const bool Alive = Link->Ref != nullptr;
    cxRemoveObjectLink(Link);
    // The manager may be gone together with its owner, so no field is read after this point.
    if (!Alive) return true;
  }
  // The focus change may also have removed the hot bar. The capture taken above is then given
  // back.
  if (FHotScrollBar)
    FHotScrollBar->MouseDown(Button, Shift, X, Y);
  else {
    FIsCapture = false;
    ::ReleaseCapture();
  }
  return true;
}

bool TcxControlScrollBarsManager::ProcessMouseMove(TShiftState Shift, Integer X, Integer Y) {
  const TPoint P{X, Y};
  // The owner holds the mouse for an operation of its own, such as a selection drag, and the bars
  // stay out of it.
  if (!FIsCapture && FOwner->HandleAllocated() && ::GetCapture() == FOwner->Handle()) return false;
  if (!FIsCapture) {
    TcxControlScrollBarHelper* Hot = nullptr;
    for (TcxControlScrollBarHelper* B : FScrollBars)
      if (B->Visible() && B->Enabled() && cxRectPtIn(B->BoundsRect(), P)) Hot = B;
    // Hot is null when the pointer is over no enabled bar, which cools the previous one. During a
    // capture this step is skipped and the pressed bar stays hot.
    SetHotScrollBar(Hot);
  }
  if (FHotScrollBar) {
    FHotScrollBar->MouseMove(Shift, X, Y);
    return true;
  }
  return FOwner->IsSizeGripArea(P);
}

bool TcxControlScrollBarsManager::ProcessMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!FIsCapture) return false;
  // Runs before the release, because ReleaseCapture sends WM_CAPTURECHANGED and HandleMessage
  // answers that by cancelling the bar's current mode.
  if (FHotScrollBar) FHotScrollBar->MouseUp(Button, Shift, X, Y);
  FIsCapture = false;
  if (FOwner->HandleAllocated() && ::GetCapture() == FOwner->Handle()) ::ReleaseCapture();
  return true;
}

// ---------------------------------------------------------------------------
// The control's scroll-bars objects.

void TcxControlCustomScrollBars::Create(TcxControl* AOwner) {
  inherited::Create();
  FOwner = AOwner;
  // Needs FOwner set first, since creating windowed bars asks the owner for their classes.
  CreateScrollBars();
}

void TcxControlCustomScrollBars::Destroy() {
  DestroyScrollBars();
  inherited::Destroy();
}

void TcxControlCustomScrollBars::CreateScrollBars() {
  FHScrollBar = CreateScrollBar(sbHorizontal);
  FVScrollBar = CreateScrollBar(sbVertical);
  FSizeGrip = CreateSizeGrip();
}

void TcxControlCustomScrollBars::DestroyScrollBars() {
  FreeAndNil(FSizeGrip);
  FreeAndNil(FVScrollBar);
  FreeAndNil(FHScrollBar);
}

void TcxControlCustomScrollBars::ApplyData() {
  GetScrollBar(sbHorizontal)->ApplyData();
  GetScrollBar(sbVertical)->ApplyData();
}

IcxControlScrollBar* TcxControlCustomScrollBars::GetScrollBar(TScrollBarKind AKind) {
  // The fields hold plain objects, so the interface is reached by a cross cast; a bar not yet
  // created gives null.
  return dynamic_cast<IcxControlScrollBar*>(AKind == sbVertical ? FVScrollBar : FHScrollBar);
}

bool TcxControlCustomScrollBars::IsScrollBarVisible(TScrollBarKind AKind) {
  IcxControlScrollBar* B = GetScrollBar(AKind);
  // During a calculation the data already holds the wanted visibility while the bar itself still
  // shows the old one, because ApplyData has not run yet.
  return FCalculating ? B->GetData()->Visible : B->GetVisible();
}

void TcxControlCustomScrollBars::DoScroll(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos) {
  FOwner->Scroll(dynamic_cast<IcxControlScrollBar*>(Sender)->GetKind(), AScrollCode, AScrollPos);
}

TObject* TcxControlWindowedScrollBars::CreateScrollBar(TScrollBarKind AKind) {
  // Created without an owner component, so DestroyScrollBars or the parent window has to free it.
  TcxControlScrollBar* B = FOwner->GetScrollBarClass(AKind).Create(nullptr);
  B->SetKind(AKind);
  // Only the thickness counts here; the length of 100 lasts until SetInternalControlsBounds places
  // the bar.
  const TSize S = GetScrollBarSize();
  if (AKind == sbVertical)
    B->SetBounds(0, 0, S.cx, 100);
  else
    B->SetBounds(0, 0, 100, S.cy);
  B->OnScroll = TScrollEvent(this, &TcxControlWindowedScrollBars::ScrollHandler);
  B->LookAndFeel()->SetMasterLookAndFeel(FOwner->LookAndFeel());
  B->SetControlStyle(B->ControlStyle() + TControlStyle{csReplicatable});
  return B;
}

TObject* TcxControlWindowedScrollBars::CreateSizeGrip() {
  TcxSizeGrip* G = FOwner->GetSizeGripClass().Create(nullptr);
  G->LookAndFeel()->SetMasterLookAndFeel(FOwner->LookAndFeel());
  G->SetControlStyle(G->ControlStyle() + TControlStyle{csReplicatable});
  G->SetVisible(false);
  return G;
}

void TcxControlWindowedScrollBars::DestroyScrollBars() {
  // A control being destroyed frees its child windows itself.
  if (FOwner->IsDestroying() && GetSizeGrip() && GetSizeGrip()->Parent() == FOwner) return;
  inherited::DestroyScrollBars();
}

void TcxControlWindowedScrollBars::InitScrollBars() {
  for (TWinControl* C : {static_cast<TWinControl*>(GetHScrollBar()), static_cast<TWinControl*>(GetVScrollBar()),
                         static_cast<TWinControl*>(GetSizeGrip())}) {
    // The parent comes first, because creating a child window requires it.
    C->SetParent(FOwner);
    C->HandleNeeded();
  }
}

bool TcxControlWindowedScrollBars::IsInternalControl(TControl* AControl) {
  // The null test keeps a null argument from matching a bar or grip that does not exist.
  return AControl && (AControl == FHScrollBar || AControl == FVScrollBar || AControl == FSizeGrip);
}

// Returns True only if the thickness had to change. A 17 pixel wide bar with a system size of 20
// is set to 20 and gives True; the next call gives False.
bool TcxControlWindowedScrollBars::CheckSize(TScrollBarKind AKind) {
  const TSize S = GetScrollBarSize();
  if (AKind == sbVertical) {
    if (GetVScrollBar()->Width() == S.cx) return false;
    GetVScrollBar()->SetWidth(S.cx);
  } else {
    if (GetHScrollBar()->Height() == S.cy) return false;
    GetHScrollBar()->SetHeight(S.cy);
  }
  return true;
}

void TcxControlWindowedScrollBars::CheckSizeGripVisible(bool AValue) { GetSizeGrip()->SetVisible(AValue); }

void TcxControlWindowedScrollBars::SetInternalControlsBounds() {
  // Hidden controls keep their old bounds, so this has to run again after one becomes visible.
  if (GetHScrollBar()->Visible()) GetHScrollBar()->SetBoundsRect(FOwner->GetHScrollBarBounds());
  if (GetVScrollBar()->Visible()) GetVScrollBar()->SetBoundsRect(FOwner->GetVScrollBarBounds());
  if (GetSizeGrip()->Visible()) GetSizeGrip()->SetBoundsRect(FOwner->GetSizeGripBounds());
}

namespace {
template <class F>
void ForVisible(TcxControlWindowedScrollBars* S, F&& Fn) {
  for (TWinControl* C : {static_cast<TWinControl*>(S->GetHScrollBar()), static_cast<TWinControl*>(S->GetVScrollBar()),
                         static_cast<TWinControl*>(S->GetSizeGrip())})
    if (C->Visible()) Fn(C);
}
}  // namespace

void TcxControlWindowedScrollBars::UpdateInternalControlsState() {
  ForVisible(this, [](TWinControl* C) { C->UpdateControlState(); });
}
void TcxControlWindowedScrollBars::BringInternalControlsToFront() {
  // The controls are raised in turn, horizontal bar, vertical bar, grip, so the grip ends up on
  // top.
  ForVisible(this, [](TWinControl* C) { C->BringToFront(); });
}
void TcxControlWindowedScrollBars::Invalidate() {
  ForVisible(this, [](TWinControl* C) { C->Invalidate(); });
}

void TcxControlWindowedScrollBars::PaintTo(TcxCanvas* ACanvas) {
  ForVisible(this, [&](TWinControl* C) {
    const TRect R = C->BoundsRect();
    // Leaves the lambda only, so the remaining controls are still painted.
    if (!ACanvas->RectVisible(R)) return;
    const HDC DC = ACanvas->Handle();
    const Integer Saved = ::SaveDC(DC);
    try {
      // Moving the origin lets each control paint from its own (0, 0). With an origin of (10, 5)
      // and a bar at (200, 0) the new origin is (210, 5). The clipping set next keeps it within
      // its bounds, and RestoreDC undoes both.
      POINT Org;
      ::GetViewportOrgEx(DC, &Org);
      ::SetViewportOrgEx(DC, Org.x + R.Left, Org.y + R.Top, nullptr);
      ::IntersectClipRect(DC, 0, 0, R.Right - R.Left, R.Bottom - R.Top);
      // Draw accepts a foreign canvas, whereas the grip's Paint would go to its own window.
      if (C == GetSizeGrip())
        GetSizeGrip()->Draw(ACanvas->Canvas());
      else
        static_cast<TcxControlScrollBar*>(C)->Helper()->Paint(ACanvas);
    } catch (...) {
      ::RestoreDC(DC, Saved);
      throw;
    }
    ::RestoreDC(DC, Saved);
  });
}
