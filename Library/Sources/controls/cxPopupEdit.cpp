// The popup edit: an application's control shown in the popup, moved in
// when it opens and given back, as it was, when it closes.
#include "cxPopupEdit.h"

#include "cxEditConsts.h"
#include "cxEditExceptions.h"

// ---------------------------------------------------------------------------
// Properties.

TcxCustomEditClass TcxCustomPopupEditProperties::TMeta::GetContainerClass() const { return ClassOf<TcxPopupEdit>(); }

TcxCustomEditPopupWindowClass TcxCustomPopupEditProperties::TMeta::GetPopupWindowClass() const {
  return ClassOf<TcxPopupEditPopupWindow>();
}

// These values must agree with the SetDefault calls in Published: a property equal to its declared
// default is normally left out of the stream, so it gets its value from here when read back.
void TcxCustomPopupEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FPopupAutoSize = true;
  FPopupHeight = 200;
  FPopupMinHeight = 100;
  FPopupMinWidth = 100;
  FPopupSizeable = true;
  FPopupWidth = 250;
  // Created without an owner, so Destroy has to free it. It reports the freeing of the popup
  // control, which belongs to the application and may go at any time.
  FPopupControlNotificator = New<TcxFreeNotificator>(nullptr);
  FPopupControlNotificator->OnFreeNotification =
      TcxFreeNotificationEvent::Bind([this](TComponent* Sender) { FreeNotification(Sender); });
}

void TcxCustomPopupEditProperties::Destroy() {
  // Goes before the inherited teardown, so that no notice of a freed control can reach properties
  // that are half destroyed.
  FreeAndNil(FPopupControlNotificator);
  inherited::Destroy();
}

void TcxCustomPopupEditProperties::SetPopupControl(TControl* Value) {
  if (FPopupControl == Value) return;
  // One control at a time is watched: the old one is dropped before the pointer changes, the new
  // one added after. Either may be null.
  if (FPopupControl) FPopupControlNotificator->RemoveSender(FPopupControl);
  FPopupControl = Value;
  if (FPopupControl) FPopupControlNotificator->AddSender(FPopupControl);
  Changed();
}

void TcxCustomPopupEditProperties::FreeNotification(TComponent* Sender) {
  inherited::FreeNotification(Sender);
  if (Sender == FPopupControl) {
    // Cleared directly and not through SetPopupControl, which would call RemoveSender on the
    // component that is just being freed.
    FPopupControl = nullptr;
    Changed();
  }
}

void TcxCustomPopupEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  if (auto* P = dynamic_cast<TcxCustomPopupEditProperties*>(AProperties)) SetPopupControl(P->PopupControl());
}

void TcxPopupEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FImmediateDropDownWhenActivated = true;
}

void TcxPopupEditProperties::Published(TPropertyTable& P) {
  using T = TcxPopupEditProperties;
  PublishMask(P, false);
  PublishDropDown(P);
  P.Property(u"ImmediateDropDownWhenActivated", &T::ImmediateDropDownWhenActivated,
             &T::SetImmediateDropDownWhenActivated)
      .SetDefault(1);
  P.Property(u"PopupAutoSize", &T::PopupAutoSize, &T::SetPopupAutoSize).SetDefault(1);
  P.Property(u"PopupClientEdge", &T::PopupClientEdge, &T::SetPopupClientEdge).SetDefault(0);
  P.Property(u"PopupControl", &T::PopupControl, &T::SetPopupControl);
  P.Property(u"PopupHeight", &T::PopupHeight, &T::SetPopupHeight).SetDefault(200);
  P.Property(u"PopupMinHeight", &T::PopupMinHeight, &T::SetPopupMinHeight).SetDefault(100);
  P.Property(u"PopupMinWidth", &T::PopupMinWidth, &T::SetPopupMinWidth).SetDefault(100);
  P.Property(u"PopupSizeable", &T::PopupSizeable, &T::SetPopupSizeable).SetDefault(1);
  P.Property(u"PopupSysPanelStyle", &T::PopupSysPanelStyle, &T::SetPopupSysPanelStyle).SetDefault(0);
  P.Property(u"PopupWidth", &T::PopupWidth, &T::SetPopupWidth).SetDefault(250);
  P.Property(u"OnCloseQuery", &T::OnCloseQuery, &T::OnCloseQuery);
}

// ---------------------------------------------------------------------------
// Popup window.

void TcxPopupEditPopupWindowViewInfo::DrawBorder(TcxCanvas* ACanvas, TRect R) {
  const bool Prev = ClientEdge;
  // The inherited drawing reads ClientEdge, so it is forced on for this call. The guard puts the
  // former value back even when the drawing throws.
  ClientEdge = true;
  TFinally Restore([&] { ClientEdge = Prev; });
  inherited::DrawBorder(ACanvas, R);
}

// ---------------------------------------------------------------------------
// The edit.

void TcxPopupEdit::Published(TPropertyTable& P) {
  using T = TcxPopupEdit;
  TcxTextEdit::Published(P);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
}

void TcxCustomPopupEdit::Destroy() {
  // An edit destroyed with its popup open still hands the control back, and does so before the
  // inherited teardown because the restore needs PopupWindow().
  if (HasPopupWindow()) RestorePopupControlData();
  inherited::Destroy();
}

namespace {
// The control is the edit, one of its parents or the popup itself.
bool IsCircular(TControl* AControl, TWinControl* AEdit, TWinControl* APopup) {
  if (AControl == APopup) return true;
  // Walks from the edit itself up through its parents. Moving one of them into the popup would
  // make a window its own ancestor. A null control matches none of them, as the loop ends at the
  // null parent.
  for (TControl* C = AEdit; C; C = C->Parent())
    if (C == AControl) return true;
  return false;
}
}  // namespace

void TcxCustomPopupEdit::DoInitPopup() {
  // Checked before the inherited initialisation, so a circular control raises the error before
  // anything has been moved.
  if (IsCircular(ActiveProperties()->PopupControl(), this, PopupWindow()))
    throw EcxEditError(cxGetResourceString(cxSEditPopupCircularReferencingError));
  inherited::DoInitPopup();
}

TSize TcxCustomPopupEdit::GetPopupWindowClientPreferredSize() {
  TControl* C = ActiveProperties()->PopupControl();
  return C ? TSize{C->Width(), C->Height()} : TSize{};
}

TWinControl* TcxCustomPopupEdit::GetPopupFocusedControl() {
  return dynamic_cast<TWinControl*>(ActiveProperties()->PopupControl());
}

void TcxCustomPopupEdit::SavePopupControlData() {
  TControl* C = ActiveProperties()->PopupControl();
  TcxPrevPopupControlData& D = FPrevPopupControlData;
  // Every step here needs a popup control, as C is used without a null check; CanDropDown refuses
  // to open without one.
  D.Align = C->Align();
  if (auto* F = dynamic_cast<TCustomForm*>(C)) {
    D.BorderStyle = F->BorderStyle();
    F->SetBorderStyle(bsNone);
  }
  D.Bounds = C->BoundsRect();
  D.Parent = C->Parent();
  D.Visible = C->Visible();
  // Forgets the focus of an earlier opening. PopupWindowClosing fills it in again when this popup
  // closes.
  D.ActiveControl = nullptr;
  FPopupControlSaved = true;
}

void TcxCustomPopupEdit::SetupPopupWindow() {
  TControl* C = ActiveProperties()->PopupControl();
  // The state has to be saved first, since the next two lines overwrite the parent and the
  // visibility.
  SavePopupControlData();
  C->SetParent(PopupWindow());
  C->SetVisible(true);
  inherited::SetupPopupWindow();
  // Aligned after the inherited set-up: alClient makes the control follow the window, while
  // GetPopupWindowClientPreferredSize reads the control's own width and height. Set earlier, the
  // window's size could feed back into its own calculation.
  C->SetAlign(alClient);
}

void TcxCustomPopupEdit::PositionPopupWindowChilds(const TRect& R) {
  if (TControl* C = ActiveProperties()->PopupControl())
    C->SetBounds(R.Left, R.Top, cxRectWidth(R), cxRectHeight(R));
}

void TcxCustomPopupEdit::PopupWindowClosing(TObject* Sender) {
  inherited::PopupWindowClosing(Sender);
  // Noted while the popup is closing, before PopupWindowClosed moves the control out; the restore
  // uses it to send the exit messages.
  FPrevPopupControlData.ActiveControl = PopupWindow()->ActiveControl();
}

void TcxCustomPopupEdit::PopupWindowClosed(TObject* Sender) {
  RestorePopupControlData();
  inherited::PopupWindowClosed(Sender);
}

void TcxCustomPopupEdit::RestorePopupControlData() {
  TControl* C = ActiveProperties()->PopupControl();
  // The flag lets the restore run once per opening, though both PopupWindowClosed and Destroy may
  // ask for it.
  if (!C || !FPopupControlSaved) return;
  FPopupControlSaved = false;
  const TcxPrevPopupControlData& D = FPrevPopupControlData;
  // Sends CM_EXIT to the control that had the focus and then to its parents, stopping below the
  // popup, so they can finish their editing while still in place. Controls without a handle are
  // passed over.
  for (TWinControl* W = D.ActiveControl; W && W != PopupWindow(); W = W->Parent())
    if (W->HandleAllocated()) W->Perform(CM_EXIT, 0, 0);
  C->SetVisible(false);
  PopupWindow()->InternalEnableWindow(false);
  {
    // The popup is disabled while the control changes parent; the guard enables it again even if
    // SetParent throws.
    TFinally Enable([this] { PopupWindow()->InternalEnableWindow(true); });
    C->SetParent(D.Parent);
  }
  // The order matters from here: a new border can change a form's size and an alClient still set
  // would override the bounds, so both go before SetBoundsRect. Visibility comes last, so the
  // control appears in its final place.
  if (auto* F = dynamic_cast<TCustomForm*>(C)) F->SetBorderStyle(D.BorderStyle);
  C->SetAlign(D.Align);
  C->SetBoundsRect(D.Bounds);
  C->SetVisible(D.Visible);
}

void TcxCustomPopupEdit::HidePopup(TcxEditCloseUpReason AReason) {
  // Stored before the call, so that the reason is already in place while the popup closes.
  FCloseUpReason = AReason;
  PopupWindow()->ClosePopup();
}
