/*
 * Draws a design-time selector rectangle over a control and lets hit tests pass through it. A
 * helper hooks the control's window procedure, and because child windows paint over their parent,
 * a tree of helpers follows the tree of child windows. The bounds are set at the root and handed
 * down, translated into each child's client coordinates. Window messages and control notifications
 * keep the tree current, and a helper goes away when its control does.
 */
#include "cxDesignSelector.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxGraphicsWin.h"
#include "dxThemeManager.h"

#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TdxControlsDesignSelectorHelper

void TdxControlsDesignSelectorHelper::Create(TComponent* AOwner) {
  // The control is watched, not made the owner, so its destruction reaches the helper through
  // Notification.
  inherited::Create(nullptr);
  if (!AOwner) nv::detail::RaiseInvalidCast();
  FControl = AOwner->As<TControl>();
  FSelectorBounds = cxInvalidRect;
  FChildren = New<TcxComponentList>();
  StoreWndProc();
  FControl->FreeNotification(this);
}

void TdxControlsDesignSelectorHelper::Destroy() {
  if (FControl) FControl->RemoveFreeNotification(this);
  RestoreWndProc();
  // The loop relies on a freed child leaving the list; otherwise the count would not reach zero.
  if (FChildren) {
    while (FChildren->Count() > 0) FChildren->Items(FChildren->Count() - 1)->Free();
    FreeAndNil(FChildren);
  }
  inherited::Destroy();
}

void TdxControlsDesignSelectorHelper::Assign(TPersistent* Source) {
  if (auto* ASource = dynamic_cast<TdxControlsDesignSelectorHelper*>(Source)) {
    // The source translates its bounds for this helper, and CheckChildren then carries them one
    // level further down.
    FSelectorBounds = ASource->GetSelectorBoundsForChild(this);
    CheckChildren();
  } else {
    inherited::Assign(Source);
  }
}

void TdxControlsDesignSelectorHelper::StoreWndProc() {
  if (FControl && cxWindowProcController())
    FWindowProcObject =
        cxWindowProcController()->Add(FControl, TWndMethod(this, &TdxControlsDesignSelectorHelper::ControlWndProc));
}

void TdxControlsDesignSelectorHelper::RestoreWndProc() {
  if (FWindowProcObject && cxWindowProcController()) cxWindowProcController()->Remove(FWindowProcObject);
  // Clearing the pointer makes a second call harmless: both Notification and Destroy come here.
  FWindowProcObject = nullptr;
}

HWND TdxControlsDesignSelectorHelper::GetControlWnd() {
  auto* AWinControl = dynamic_cast<TWinControl*>(FControl);
  // Reading Handle would create a missing window, hence the test for an existing one first.
  return AWinControl && AWinControl->HandleAllocated() ? AWinControl->Handle() : nullptr;
}

bool TdxControlsDesignSelectorHelper::PointInSelectorBounds(const TPoint& P) const {
  return P.X >= FSelectorBounds.Left && P.X < FSelectorBounds.Right && P.Y >= FSelectorBounds.Top &&
         P.Y < FSelectorBounds.Bottom;
}

void TdxControlsDesignSelectorHelper::ControlWndProc(TMessage& Message) {
  // The handler may be gone once the message has been passed on.
  TcxObjectLinkGuard AGuard(this);
  if (!DoControlWndProc(Message) && FWindowProcObject) FWindowProcObject->DefaultProc(Message);
  if (!AGuard.Alive()) return;
  // The control has handled the message by now, so the selector lands on top of its painting and
  // the child list reflects the change.
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (IsActiveDesignSelector()) {
        if (Message.WParam != 0) {
          DrawDesignSelector(HDC(Message.WParam));
        } else if (HWND AWnd = GetControlWnd()) {
          // A window DC starts at the window's corner, not the client area's, which
          // DoDrawDesignSelector allows for.
          HDC DC = GetWindowDC(AWnd);
          DrawDesignSelector(DC);
          ReleaseDC(AWnd, DC);
        }
      }
      break;
    case WM_WINDOWPOSCHANGED:
      // Moving a child changes its offset from the parent, so its share of the bounds is worked
      // out again. The root has no parent and keeps its bounds.
      if (FParent) SetSelectorBounds(FParent->GetSelectorBoundsForChild(this));
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY) CheckChildren();
      break;
    case CM_CONTROLCHANGE:
      CheckChildren();
      break;
  }
}

namespace {

// The halves are signed: 0xFFF6 means -10, as on a monitor left of the primary one.
TPoint LParamToPoint(LPARAM AParam) { return TPoint{SmallInt(LOWORD(AParam)), SmallInt(HIWORD(AParam))}; }

}  // namespace

// Returns true when the message is answered here and must not reach the control. HTTRANSPARENT
// sends the mouse on to the window beneath.
bool TdxControlsDesignSelectorHelper::DoControlWndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    if (IsActiveDesignSelector() &&
        IsHitTestTransparent(FControl->ScreenToClient(LParamToPoint(Message.LParam)))) {
      Message.Result = HTTRANSPARENT;
      return true;
    }
  } else if (Message.Msg == CM_HITTEST) {
    // Unlike WM_NCHITTEST, this message carries client coordinates, so no conversion is needed.
    if (IsActiveDesignSelector() &&
        PointInSelectorBounds(LParamToPoint(Message.LParam))) {
      Message.Result = 0;
      return true;
    }
  }
  return false;
}

bool TdxControlsDesignSelectorHelper::IsHitTestTransparent(const TPoint& P) { return PointInSelectorBounds(P); }

namespace {

bool IsDesignSelectorExcluded(TControl* AControl) {
  auto* AExcluded = Supports<IdxDesignSelectorExcludedControl>(AControl);
  return AExcluded && AExcluded->IsDesignSelectorExcluded();
}

}  // namespace

// Brings the child helpers in line with the child windows by mark and sweep: all marks are
// cleared, PrepareChild marks those still wanted, and the rest are freed. If this control has no
// window or is excluded, nothing gets marked and all children go.
void TdxControlsDesignSelectorHelper::CheckChildren() {
  if (!FChildren) return;
  for (Integer I = 0; I < FChildren->Count(); ++I)
    static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(I))->FChecked = false;
  auto* AWinControl = dynamic_cast<TWinControl*>(FControl);
  if (AWinControl && AWinControl->HandleAllocated() && !IsDesignSelectorExcluded(FControl)) {
    for (Integer I = 0; I < AWinControl->ControlCount(); ++I) {
      auto* AChildControl = dynamic_cast<TWinControl*>(AWinControl->Controls(I));
      if (!AChildControl || AChildControl->ComponentState().Contains(csDestroying) ||
          IsDesignSelectorExcluded(AChildControl) || !AChildControl->HandleAllocated())
        continue;
      // An existing helper is reused, so a control is not hooked twice by the same parent.
      TdxControlsDesignSelectorHelper* AChild = nullptr;
      for (Integer J = 0; J < FChildren->Count() && !AChild; ++J) {
        auto* ACandidate = static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(J));
        if (ACandidate->FControl == AChildControl) AChild = ACandidate;
      }
      if (!AChild) AChild = GetChildClass().Create(AChildControl);
      PrepareChild(AChild);
    }
  }
  // Runs backwards because freeing shortens the list; the index is tested again in case more than
  // one entry has gone.
  for (Integer I = FChildren->Count() - 1; I >= 0; --I)
    if (I < FChildren->Count()) {
      auto* AChild = static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(I));
      if (!AChild->FChecked) AChild->Free();
    }
}

// The child may be calling this on itself, so it must not touch its own members afterwards. A
// parent being destroyed skips the rebuild.
void TdxControlsDesignSelectorHelper::DestroyChild(TdxControlsDesignSelectorHelper* AChild) {
  AChild->Free();
  if (!ComponentState().Contains(csDestroying)) CheckChildren();
}

TdxControlsDesignSelectorHelperClass TdxControlsDesignSelectorHelper::GetChildClass() {
  // Children get the class of this helper, so a derived helper yields a tree of its own kind.
  return TdxControlsDesignSelectorHelperClass(ClassType());
}

void TdxControlsDesignSelectorHelper::PrepareChild(TdxControlsDesignSelectorHelper* AChild) {
  if (FChildren->IndexOf(AChild) < 0) FChildren->Add(AChild);
  AChild->FParent = this;
  AChild->Assign(this);
  // Set last, as the mark that keeps the child through the sweep in CheckChildren.
  AChild->FChecked = true;
}

TRect TdxControlsDesignSelectorHelper::GetSelectorBoundsForChild(TdxControlsDesignSelectorHelper* AChild) {
  if (!FControl || !AChild->FControl) return FSelectorBounds;
  // With bounds (100, 50, 116, 66) and the child's client origin at (80, 10) in this control, the
  // child gets (20, 40, 36, 56).
  const TPoint AOrigin = FControl->ScreenToClient(AChild->FControl->ClientOrigin());
  return cxRectOffset(FSelectorBounds, -AOrigin.X, -AOrigin.Y);
}

void TdxControlsDesignSelectorHelper::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) {
    RestoreWndProc();
    FControl = nullptr;
    // Must stay the last step, since the parent frees this helper.
    if (FParent) FParent->DestroyChild(this);
  }
}

void TdxControlsDesignSelectorHelper::SetSelectorBounds(const TRect& Value) {
  // Unchanged bounds end here, sparing a walk through the children and a repaint.
  if (FSelectorBounds == Value) return;
  FSelectorBounds = Value;
  CheckChildren();
  if (FControl && FControl->Visible()) FControl->Invalidate();
}

bool TdxControlsDesignSelectorHelper::IsValid() {
  return !ComponentState().Contains(csDestroying) && FControl &&
         !FControl->ComponentState().Contains(csDestroying);
}

bool TdxControlsDesignSelectorHelper::IsActiveDesignSelector() { return IsValid(); }

bool TdxControlsDesignSelectorHelper::IsSelected() {
  // Selection belongs to the root's control, so the whole tree draws in the same state.
  if (FParent) return FParent->IsSelected();
  return cxDesignHelper && cxDesignHelper->IsObjectSelected(FControl);
}

bool TdxControlsDesignSelectorHelper::CanDrawDesignSelector() {
  if (!IsActiveDesignSelector()) return false;
  // The root needs no visible window of its own, while a child does.
  if (!FParent) return true;
  HWND AWnd = GetControlWnd();
  return AWnd && IsWindowVisible(AWnd);
}

void TdxControlsDesignSelectorHelper::DrawDesignSelector(HDC DC) {
  if (CanDrawDesignSelector()) DoDrawDesignSelector(DC);
}

void TdxControlsDesignSelectorHelper::DoDrawDesignSelector(HDC DC) {
  TcxPaintCanvas* ACanvas = cxPaintCanvas();
  if (!ACanvas) return;
  TRect R = FSelectorBounds;
  if (!FControl->ControlState().Contains(csPaintCopy)) {
    // From client to window coordinates: the client origin in the parent's
    // coordinates minus the control's top-left.
    TPoint AOffset = FControl->ClientOrigin();
    if (FControl->Parent()) AOffset = FControl->Parent()->ScreenToClient(AOffset);
    // A control at Left 10 whose client area starts at 12 in the parent shifts the rectangle right
    // by 2. With csPaintCopy the client coordinates are used as they are.
    R = cxRectOffset(R, AOffset.X - FControl->Left(), AOffset.Y - FControl->Top());
  }
  ACanvas->BeginPaint(DC);
  // Ends the painting also when drawing throws.
  TFinally AEnd([&] { ACanvas->EndPaint(); });
  // Removes the DC's clip region, which could otherwise cut off part of the selector.
  SelectClipRgn(DC, nullptr);
  cxDrawDesignRect(ACanvas, R, IsSelected());
}
