// The drop-down edit: its settings, the drop-down and close-up protocol,
// keys, activation, mouse and the look-and-feel of controls in the popup.
#include "cxDropDownEdit.h"

#include "cxControlsInput.h"
#include "cxEditPaintUtils.h"
#include "cxGeometry.h"
#include "cxVariants.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------
// Properties.

TcxCustomEditViewDataClass TcxCustomDropDownEditProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomDropDownEditViewData>();
}

TcxCustomEditClass TcxCustomDropDownEditProperties::TMeta::GetContainerClass() const {
  return ClassOf<TcxCustomDropDownEdit>();
}

TcxCustomEditPopupWindowClass TcxCustomDropDownEditProperties::TMeta::GetPopupWindowClass() const {
  return ClassOf<TcxCustomEditPopupWindow>();
}

void TcxCustomDropDownEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  // Taken before the button is added below. Until then it may lie past the end of the buttons,
  // which is why ButtonGlyph and SetButtonGlyph compare it with the count.
  FGlyphButtonIndex = DropDownButtonVisibleIndex();
  FImmediateDropDownWhenActivated = false;
  FImmediateDropDownWhenKeyPressed = true;
  FPopupAutoSize = true;
  FPopupDirection = pdVertical;
  FPopupHorzAlignment = pahLeft;
  FPopupVertAlignment = pavBottom;
  // The arrow button that DoButtonDown answers to. Its kind later follows its glyph through
  // ApplyGlyphRule.
  Buttons()->Add()->SetKind(bkDown);
}

// Null when the application has removed the button.
TBitmap* TcxCustomDropDownEditProperties::ButtonGlyph() {
  if (FGlyphButtonIndex >= Buttons()->Count()) return nullptr;
  return Buttons()->Items(FGlyphButtonIndex)->Glyph();
}

// Keeps the button's kind in step with its bitmap. A usable bitmap makes it bkGlyph, a bkGlyph
// button without one goes back to bkDown, and a button of another kind without a bitmap stays as
// it is.
void TcxCustomDropDownEditProperties::ApplyGlyphRule(Integer AIndex) {
  TcxEditButton* B = Buttons()->Items(AIndex);
  // Glyph is called only where HasGlyph says there is one.
  if (VerifyBitmap(B->HasGlyph() ? B->Glyph() : nullptr))
    B->SetKind(bkGlyph);
  else if (B->Kind() == bkGlyph)
    B->SetKind(bkDown);
}

void TcxCustomDropDownEditProperties::SetButtonGlyph(TBitmap* Value) {
  if (FGlyphButtonIndex >= Buttons()->Count()) return;
  Buttons()->Items(FGlyphButtonIndex)->SetGlyph(Value);
  ApplyGlyphRule(FGlyphButtonIndex);
}

void TcxCustomDropDownEditProperties::DoChanged() {
  const Integer I = DropDownButtonVisibleIndex();
  // The drop-down button may be hidden or removed, and then there is no kind to correct.
  if (I < Buttons()->VisibleCount()) {
    BeginUpdate();
    // Changing the kind is itself a change of the properties, so it is wrapped in an update of its
    // own. The inherited call below then tells of everything at once.
    TFinally End([this] { EndUpdate(false); });
    ApplyGlyphRule(I);
  }
  inherited::DoChanged();
}

TAlignment TcxCustomDropDownEditProperties::PopupAlignment() const {
  switch (FPopupHorzAlignment) {
    case pahRight: return taRightJustify;
    case pahCenter: return taCenter;
    default: return taLeftJustify;
  }
}

// The inverse of PopupAlignment. Any value other than right or centre becomes left.
void TcxCustomDropDownEditProperties::SetPopupAlignment(TAlignment Value) {
  const TcxPopupAlignHorz H = Value == taRightJustify ? pahRight : Value == taCenter ? pahCenter : pahLeft;
  SetField(FPopupHorzAlignment, H);
}

// 0 stands for no width of its own, so the minimum does not raise it. With a minimum of 100, -5
// and 0 give 0, 40 gives 100 and 150 stays.
void TcxCustomDropDownEditProperties::SetPopupWidth(Integer Value) {
  if (Value < 0) Value = 0;
  if (Value > 0 && Value < FPopupMinWidth) Value = FPopupMinWidth;
  FPopupWidth = Value;
}

// Unlike the width, a height of 0 is raised as well: with a minimum of 80 it becomes 80.
void TcxCustomDropDownEditProperties::SetPopupHeight(Integer Value) {
  FPopupHeight = std::max(Value, FPopupMinHeight);
}

void TcxCustomDropDownEditProperties::SetPopupMinWidth(Integer Value) {
  FPopupMinWidth = std::max(Value, 0);
  // Applies the new minimum to the width already set. A width of 120 becomes 200 under a minimum
  // of 200 and stays there when the minimum is lowered again.
  SetPopupWidth(FPopupWidth);
}

void TcxCustomDropDownEditProperties::SetPopupMinHeight(Integer Value) {
  FPopupMinHeight = std::max(Value, 0);
  SetPopupHeight(FPopupHeight);
}

TcxEditSupportedOperations TcxCustomDropDownEditProperties::GetSupportedOperations() {
  TcxEditSupportedOperations R = inherited::GetSupportedOperations();
  // The height of the edit does not adapt to its text while it is edited, whatever the inherited
  // set allows.
  R.Exclude(esoEditingAutoHeight);
  return R;
}

// Settings without a side effect are copied as fields. The others go through their setters, so
// that limits and notifications apply.
void TcxCustomDropDownEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* P = dynamic_cast<TcxCustomDropDownEditProperties*>(AProperties);
  if (!P) return;
  SetButtonGlyph(P->ButtonGlyph());
  FImmediateDropDownWhenActivated = P->FImmediateDropDownWhenActivated;
  FImmediateDropDownWhenKeyPressed = P->FImmediateDropDownWhenKeyPressed;
  SetKeepArrowButtonPressedWhenDroppedDown(P->FKeepArrowButtonPressedWhenDroppedDown);
  SetPopupAutoSize(P->FPopupAutoSize);
  SetPopupClientEdge(P->FPopupClientEdge);
  SetPopupDirection(P->FPopupDirection);
  SetPopupHeight(P->FPopupHeight);
  SetPopupHorzAlignment(P->FPopupHorzAlignment);
  SetPopupMinHeight(P->FPopupMinHeight);
  SetPopupMinWidth(P->FPopupMinWidth);
  SetPopupSizeable(P->FPopupSizeable);
  SetPopupSysPanelStyle(P->FPopupSysPanelStyle);
  SetPopupVertAlignment(P->FPopupVertAlignment);
  // Comes after the minimum width, so that the copied width is checked against the copied minimum.
  SetPopupWidth(P->FPopupWidth);
  SetPostPopupValueOnTab(P->FPostPopupValueOnTab);
  OnCloseQuery = P->OnCloseQuery;
  OnCloseUp = P->OnCloseUp;
  OnFinalizePopup = P->OnFinalizePopup;
  OnInitPopup = P->OnInitPopup;
  OnPopup = P->OnPopup;
}

// Two more names are accepted when a form is read. They have no writer, so saving puts out only
// the published names.
void TcxCustomDropDownEditProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      u"ImmediateDropDown", [this](TReader* R) { FImmediateDropDownWhenKeyPressed = R->ReadBoolean(); }, nullptr,
      false);
  Filer->DefineProperty(
      u"ImmediatePopup", [this](TReader* R) { FImmediateDropDownWhenActivated = R->ReadBoolean(); }, nullptr, false);
}

// Called by a descendant's own Published, as TcxComboBoxProperties does, so that each class
// chooses whether to show these settings.
void TcxCustomDropDownEditProperties::PublishDropDown(TPropertyTable& P) {
  using T = TcxCustomDropDownEditProperties;
  P.Property(u"ButtonGlyph", &T::ButtonGlyph, &T::SetButtonGlyph);
  P.Property(u"ImmediateDropDownWhenActivated", &T::ImmediateDropDownWhenActivated,
             &T::SetImmediateDropDownWhenActivated);
  P.Property(u"ImmediateDropDownWhenKeyPressed", &T::ImmediateDropDownWhenKeyPressed,
             &T::SetImmediateDropDownWhenKeyPressed)
      .SetDefault(1);
  P.Property(u"PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).SetDefault(taLeftJustify);
  P.Property(u"PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).SetDefault(0);
  P.Property(u"OnCloseUp", &T::OnCloseUp, &T::OnCloseUp);
  P.Property(u"OnInitPopup", &T::OnInitPopup, &T::OnInitPopup);
  P.Property(u"OnPopup", &T::OnPopup, &T::OnPopup);
}

// ---------------------------------------------------------------------------
// View data.

void TcxCustomDropDownEditViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                              TcxMouseButton Button, TShiftState Shift,
                                              TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  auto* Props = static_cast<TcxCustomDropDownEditProperties*>(Properties());
  // Set before the inherited calculation because IsButtonPressed reads it. Native painting from
  // Vista on keeps the arrow pressed whatever the setting says.
  KeepArrowButtonPressedWhenDroppedDown =
      Props->KeepArrowButtonPressedWhenDroppedDown() || (NativeStyle && IsWinVistaOrLater);
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  // The whole edit area is highlighted only for a focused fixed list with its popup closed,
  // outside a grid cell and not painted natively from Vista on.
  V->DrawSelectionBar = !IsInplace() && Props->GetEditingStyle() == esFixedList && Focused && !HasPopupWindow &&
                        !(NativeStyle && IsWinVistaOrLater);
  if (auto* E = dynamic_cast<TcxCustomTextEdit*>(Edit()))
    if (Props->GetEditingStyle() == esFixedList && Props->FixedListSelection() && E->FindSelection())
      V->DrawSelectionBar = false;
}

// While the mouse is over the edit with its popup open, the arrow does not take a press of its
// own; the other buttons are not affected.
bool TcxCustomDropDownEditViewData::CanPressButton(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(Edit());
  if (E && E->IsHotAndPopup() &&
      AButtonVisibleIndex == static_cast<TcxCustomDropDownEditProperties*>(Properties())->DropDownButtonVisibleIndex())
    return false;
  return inherited::CanPressButton(AViewInfo, AButtonVisibleIndex);
}

// Beyond a real press, the arrow stays down as long as the popup is open, if the setting kept by
// Calculate asks for it.
bool TcxCustomDropDownEditViewData::IsButtonPressed(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  if (inherited::IsButtonPressed(AViewInfo, AButtonVisibleIndex)) return true;
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(Edit());
  return E && (E->HasPopupWindow() || E->IsHotAndPopup()) && KeepArrowButtonPressedWhenDroppedDown &&
         AButtonVisibleIndex == static_cast<TcxCustomDropDownEditProperties*>(Properties())->DropDownButtonVisibleIndex();
}

Integer TcxCustomDropDownEditViewData::GetEditNativeState(TcxCustomEditViewInfo* AViewInfo) {
  if (!IsWinVistaOrLater || Properties()->GetEditingStyle() != esFixedList)
    return inherited::GetEditNativeState(AViewInfo);
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(Edit());
  // The tests run in order of weight: a disabled edit gives 4 even with the mouse over it, and an
  // open popup outranks hot tracking.
  if (!Enabled) return 4;
  if (E && E->HasPopupWindow()) return 3;
  if (AViewInfo->ContainerState.Contains(csHotTrack)) return 2;
  return 1;
}

// ---------------------------------------------------------------------------
// Inner edit.

NV_MESSAGE_MAP(TcxCustomDropDownInnerEdit) { M.On<&TcxCustomDropDownInnerEdit::CMHintShow>(CM_HINTSHOW); }

// A result other than 0 keeps the VCL from showing the hint, which could cover the open popup. The
// inner control needs this as well as the edit, since the mouse is mostly over it.
void TcxCustomDropDownInnerEdit::CMHintShow(TMessage& Message) {
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(Container());
  if (E && E->HasPopupWindow())
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

// ---------------------------------------------------------------------------
// Look and feel of the popup's controls.

void TcxEditPopupControlLookAndFeel::EditStyleChanged(TcxCustomDropDownEdit* AEdit) {
  const TcxLookAndFeelKind K = GetEditPopupWindowControlsLookAndFeelKind(AEdit);
  const bool N = AEdit->ViewInfo()->NativeStyle;
  const String S = AEdit->Style()->LookAndFeel()->SkinName();
  // Each value is compared before it is set. This runs on each refresh of the edit, mouse moves
  // included, and an unneeded set could make OnChanged run through the popup's controls each time.
  if (Kind() != K) SetKind(K);
  if (NativeStyle() != N) SetNativeStyle(N);
  if (SkinName() != S) SetSkinName(S);
}

// ---------------------------------------------------------------------------
// The edit.

NV_MESSAGE_MAP(TcxCustomDropDownEdit) {
  M.On<&TcxCustomDropDownEdit::DXMDropDownByPaste>(DXM_DROPDOWNBYPASTE);
  M.On<&TcxCustomDropDownEdit::CMHintShow>(CM_HINTSHOW);
  M.On<&TcxCustomDropDownEdit::CMBiDiModeChanged>(CM_BIDIMODECHANGED);
}

void TcxCustomDropDownEdit::Initialize() {
  inherited::Initialize();
  // In the designer there is no popup window, so the methods that use FPopupWindow have to allow
  // for null.
  if (!ComponentState().Contains(csDesigning)) CreatePopupWindow();
  FSendChildrenStyle = true;
  FPopupControlsLookAndFeel = New<TcxEditPopupControlLookAndFeel>(this);
  // The handler keeps a bare pointer to the edit; Destroy frees the look and feel before the edit
  // itself goes.
  FPopupControlsLookAndFeel->OnChanged =
      TcxLookAndFeelChangedEvent::Bind([this](TcxLookAndFeel*, TcxLookAndFeelValues) {
        PopupControlsLookAndFeelChanged(FPopupControlsLookAndFeel);
      });
}

// Builds the window once and keeps it hidden between uses. Its class comes from the properties, so
// a combo box gets TcxComboBoxPopupWindow. Settings that can change later are passed on again by
// SetupPopupWindow.
void TcxCustomDropDownEdit::CreatePopupWindow() {
  FPopupWindow = ActiveProperties()->ClassMeta()->GetPopupWindowClass().Create(static_cast<TWinControl*>(this));
  FPopupWindow->SetCaptureFocus(ActiveProperties()->PopupWindowCapturesFocus());
  FPopupWindow->SetIsTopMost(!IsInplace());
  FPopupWindow->Style()->LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
  FPopupWindow->SetBiDiMode(BiDiMode());
  // The window reports its steps through these events, and the edit's part of the protocol hangs
  // on them. Destroy takes them off again.
  FPopupWindow->OnCloseQuery = TCloseQueryEvent(this, &TcxCustomDropDownEdit::PopupWindowCloseQuery);
  FPopupWindow->OnClosed = TNotifyEvent(this, &TcxCustomDropDownEdit::PopupWindowClosed);
  FPopupWindow->OnClosing = TNotifyEvent(this, &TcxCustomDropDownEdit::PopupWindowClosing);
  FPopupWindow->OnShowed = TNotifyEvent(this, &TcxCustomDropDownEdit::PopupWindowShowed);
  FPopupWindow->OnShowing = TNotifyEvent(this, &TcxCustomDropDownEdit::PopupWindowShowing);
}

void TcxCustomDropDownEdit::BeforeDestruction() {
  inherited::BeforeDestruction();
  // The popup's cycle ends while every part it touches is there: the
  // properties, the lookup data and the popup go before the window does.
  EndPopupCycleForGood();
  // Comes after the cycle has ended, because DoFinalizePopup still calls the lookup data's
  // CloseUp.
  if (FLookupData) FLookupData->Deinitialize();
}

// On the way out (the edit, or the form or parent that frees it): what a
// handler raises goes to the application, as nobody can take it back, and
// nothing is left to finalize later.
void TcxCustomDropDownEdit::EndPopupCycleForGood() {
  try {
    EndPopupCycle();
  } catch (...) {
    // The application object may already be gone during shutdown, and the exception then ends
    // here.
    if (Application) Application->HandleException(this);
  }
  // Cleared after a failure too. DestroyWnd calls this method again later, and the popup must not
  // be finalized twice.
  FPopupInitialized = false;
}

// Withdraws a popup that DropDown has posted but Windows has not delivered yet, and tells whether
// there was one. The same message as lower and upper limit leaves everything else in the queue.
bool TcxCustomDropDownEdit::PurgeQueuedShow() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return false;
  MSG M;
  return PeekMessageW(&M, FPopupWindow->Handle(), DXM_SHOWPOPUPWINDOW, DXM_SHOWPOPUPWINDOW, PM_REMOVE);
}

// Open, queued to show, or closing with its close not yet handled: the
// popup closes and the edit finalizes it, once, as a close would.
void TcxCustomDropDownEdit::EndPopupCycle() {
  if (HasPopupWindow()) CloseUp(crUnknown);
  const bool Queued = PurgeQueuedShow();
  // CloseUp may already have led to PopupWindowClosed, which clears FPopupInitialized. Only a
  // cycle still open after that is ended here, so the close events are raised once.
  if ((Queued || FPopupInitialized) && FPopupWindow) PopupWindowClosed(FPopupWindow);
}

void TcxCustomDropDownEdit::Destroy() {
  if (FPopupWindow) {
    // Freeing the window can still raise its events, which would call into an edit that is half
    // destroyed.
    FPopupWindow->OnCloseQuery = TCloseQueryEvent();
    FPopupWindow->OnClosed = FPopupWindow->OnClosing = FPopupWindow->OnShowed = FPopupWindow->OnShowing =
        TNotifyEvent();
    LockCMActivateMessages(true);
    // The lock is global, so it has to be lifted even if freeing the window raises.
    TFinally Unlock([] { LockCMActivateMessages(false); });
    FreeAndNil(FPopupWindow);
  }
  FreeAndNil(FPopupControlsLookAndFeel);
  inherited::Destroy();
}

// The window object exists from Initialize on, so its presence says nothing. The controller knows
// whether it is shown.
bool TcxCustomDropDownEdit::HasPopupWindow() {
  return FPopupWindow && cxPopupVisibleController()->IsVisible(FPopupWindow);
}

// An open popup counts as focus, so the edit keeps its focused state while the focus is in the
// popup's own controls.
bool TcxCustomDropDownEdit::Focused() { return inherited::Focused() || HasPopupWindow(); }

// Null when the edit has no data or data of another kind; callers test for it.
TcxCustomDropDownEditData* TcxCustomDropDownEdit::DropDownEditData() {
  return dynamic_cast<TcxCustomDropDownEditData*>(FEditData);
}

TRect TcxCustomDropDownEdit::GetPopupWindowOwnerControlBounds() {
  TRect R = GetVisibleBounds();
  // Inside a cell the popup lines up with the cell's border, where the container has given one,
  // instead of with the edit.
  if (IsInplace() && !cxRectIsEmpty(ContentParams.ExternalBorderBounds)) R = ContentParams.ExternalBorderBounds;
  return cxEditPopupOwnerBounds(R, ViewInfo()->Shadow, Left(), Top());
}

// The lookup data only if it has a control to show in the popup. Null leaves the popup's client
// area alone.
IcxTextEditLookupData* TcxCustomDropDownEdit::GetPopupVisualLookupData() {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (!FLookupData || !P->UseLookupData() || !P->IsLookupDataVisual()) return nullptr;
  return FLookupData;
}

void TcxCustomDropDownEdit::PositionPopupWindowChilds(const TRect& AClientRect) {
  if (IcxTextEditLookupData* L = GetPopupVisualLookupData()) L->PositionVisualArea(AClientRect);
}

void TcxCustomDropDownEdit::PopupWindowResized(TcxCustomEditPopupWindow*) {
  // Marks the size as one to keep. Deactivate saves the mark in the edit data, and Activate brings
  // it back.
  FPopupSizeChanged = true;
  StorePopupSize();
}

void TcxCustomDropDownEdit::StorePopupSize() {
  if (!ActiveProperties()->PopupSizeable() || !FPopupWindow) return;
  // In place, the size goes into the edit data and leaves the properties untouched. GetPopupWidth
  // and GetPopupHeight read it from there. A standalone edit writes it to its properties.
  if (IsInplace()) {
    if (TcxCustomDropDownEditData* D = DropDownEditData()) {
      D->Resized = true;
      D->Width = FPopupWindow->Width();
      D->Height = FPopupWindow->Height();
    }
    return;
  }
  ActiveProperties()->SetPopupWidth(FPopupWindow->Width());
  ActiveProperties()->SetPopupHeight(FPopupWindow->Height());
}

Integer TcxCustomDropDownEdit::GetPopupWidth() {
  TcxCustomDropDownEditData* D = DropDownEditData();
  // InitializeEditData starts this value from the properties, so before any resize both ways give
  // the same width.
  if (IsInplace() && D && ActiveProperties()->PopupSizeable()) return D->Width;
  return ActiveProperties()->PopupWidth();
}

Integer TcxCustomDropDownEdit::GetPopupHeight() {
  TcxCustomDropDownEditData* D = DropDownEditData();
  if (IsInplace() && D && ActiveProperties()->PopupSizeable()) return D->Height;
  return ActiveProperties()->PopupHeight();
}

// The inner control keeps the focus unless the popup captures it and the lookup data has a control
// to take it.
TWinControl* TcxCustomDropDownEdit::GetPopupFocusedControl() {
  TWinControl* R = InnerControl();
  if (IcxTextEditLookupData* L = GetPopupVisualLookupData())
    if (ActiveProperties()->PopupWindowCapturesFocus())
      if (TWinControl* C = L->GetActiveControl()) R = C;
  return R;
}

bool TcxCustomDropDownEdit::IsShowPopupQueued() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return false;
  MSG M;
  // PM_NOREMOVE leaves the message where it is; PurgeQueuedShow is the one that takes it out.
  return PeekMessageW(&M, FPopupWindow->Handle(), DXM_SHOWPOPUPWINDOW, DXM_SHOWPOPUPWINDOW, PM_NOREMOVE);
}

// Opens a popup cycle, once, however often a drop-down is asked for. DoFinalizePopup ends it.
void TcxCustomDropDownEdit::DoInitPopup() {
  if (FPopupInitialized) return;
  // Set before the handler runs, so that a handler that drops the popup down itself does not raise
  // the event again.
  FPopupInitialized = true;
  TcxObjectLinkGuard Alive(this);
  try {
    if (!RaisePopupEvent(&TcxCustomDropDownEditProperties::OnInitPopup)) return;
  } catch (...) {
    // After an exception the cycle does not count as begun, and the next attempt raises
    // OnInitPopup again. A freed edit must not be written to.
    if (Alive.Alive()) FPopupInitialized = false;
    throw;
  }
  if (ActiveProperties()->UseLookupData() && FLookupData) FLookupData->DropDown();
}

// Prepares the popup and posts a message that shows it, so the popup is not yet open when this
// returns. OnInitPopup comes before CanDropDown, which lets a handler fill an empty list in time.
void TcxCustomDropDownEdit::DropDown() {
  // An edit on its way out opens nothing that its end would have to close.
  if (IsDestroying() || !HandleAllocated() || !IsWindowVisible(Handle()) || !FPopupWindow) return;
  TcxObjectLinkGuard Alive(this);
  DoInitPopup();
  if (!Alive.Alive()) return;
  if (CanDropDown()) {
    SetupPopupWindow();
    // A message can only be posted to a window that exists, and the key handlers also check for
    // this handle.
    FPopupWindow->HandleNeeded();
    FPopupWindow->SetFocusedControlProp(GetPopupFocusedControl());
    PostMessageW(FPopupWindow->Handle(), DXM_SHOWPOPUPWINDOW, 0, 0);
  } else {
    // The cycle was begun by DoInitPopup, so it has to be closed even though nothing is shown.
    DoFinalizePopup();
  }
}

void TcxCustomDropDownEdit::SetDroppedDown(bool Value) {
  if (Value) {
    // A queued popup counts as dropped down, which keeps a second request from posting a second
    // message.
    if (!HasPopupWindow() && !IsShowPopupQueued()) DropDown();
  } else {
    CloseUp(crUnknown);
  }
}

// Runs when the edit gets its handle and again at each setup of the popup, so the lookup data's
// control is ready by the time the popup is sized.
void TcxCustomDropDownEdit::InitializeLookupData() {
  if (FLookupData && !ActiveProperties()->IsDesigning() && ActiveProperties()->IsLookupDataVisual() &&
      GetVisualControlsParent())
    FLookupData->Initialize(GetVisualControlsParent());
}

// Passes the settings to the window before each showing. Descendants call this first and then
// replace single values, as the combo box does with the panel style.
void TcxCustomDropDownEdit::InitializePopupWindow() {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  TcxCustomEditPopupWindow* W = FPopupWindow;
  W->SetOwnerParent(Parent());
  W->SetDirection(P->PopupDirection());
  W->SetAlignHorz(P->PopupHorzAlignment());
  W->SetAlignVert(P->PopupVertAlignment());
  W->SetClientEdge(P->PopupClientEdge());
  W->SetMinHeight(P->PopupMinHeight());
  W->SetMinWidth(P->PopupMinWidth());
  W->SetPopupAutoSize(P->PopupAutoSize());
  W->SetSizeable(P->PopupSizeable());
  W->SetSysPanelStyle(P->PopupSysPanelStyle());
  // Not read from the properties directly: in place, the size the user gave this edit's popup may
  // take their place.
  W->SetPopupWidth(GetPopupWidth());
  W->SetPopupHeight(GetPopupHeight());
  W->SetCloseButton(Style()->PopupCloseButton());
  W->SetBorderStyle(ViewInfo()->PopupBorderStyle);
  W->SetNativeStyle(ViewInfo()->NativeStyle);
  W->SetShadow(ViewInfo()->Shadow);
}

// The order matters: the lookup data's control has to exist and the window has to know its
// settings before SizePopupWindow asks them for a size.
void TcxCustomDropDownEdit::SetupPopupWindow() {
  FPopupWindow->SetCaptureFocus(ActiveProperties()->PopupWindowCapturesFocus());
  InitializeLookupData();
  InitializePopupWindow();
  SizePopupWindow();
  if (TCustomForm* F = GetParentForm(this)) {
    // The popup takes over the form's transparency, so it does not stand out solid against a faded
    // form.
    FPopupWindow->SetAlphaBlend(F->AlphaBlend());
    FPopupWindow->SetAlphaBlendValue(F->AlphaBlendValue());
    FPopupWindow->SetTransparentColor(F->TransparentColor());
    FPopupWindow->SetTransparentColorValue(F->TransparentColorValue());
  }
}

void TcxCustomDropDownEdit::SizePopupWindow(bool AOnlyChanged) {
  TSize S;
  TPoint P;
  {
    // Held only for this block. The lock is gone again before the refresh below.
    const TcxScopedLock CheckSizeLock(FPopupWindow, &TcxCustomEditPopupWindow::LockCheckSize);
    S = FPopupWindow->CalculateSize();
    P = FPopupWindow->CalculatePosition(S);
    // Changes both the position and the size where the popup would leave the work area, so the
    // comparison below has to use the corrected values.
    FPopupWindow->CorrectBoundsWithDesktopWorkArea(P, S);
    // For a change of the items only. If the corrected bounds equal the present ones, neither the
    // refresh nor the shadow is needed.
    if (AOnlyChanged && FPopupWindow->BoundsRect() == TRect{P.X, P.Y, P.X + S.cx, P.Y + S.cy}) return;
    FPopupWindow->SetBounds(P.X, P.Y, S.cx, S.cy);
  }
  FPopupWindow->RefreshPopupWindow();
  FPopupWindow->SetEditPopupWindowShadowRegion();
}

// Raises an event of the edit's own properties, then that of the repository
// item's; a handler may free the edit: false then, and nothing more is read.
bool TcxCustomDropDownEdit::RaisePopupEvent(TNotifyEvent TcxCustomDropDownEditProperties::*AEvent) {
  TcxObjectLinkGuard Alive(this);
  // A copy: the handler may free the properties that hold it.
  if (const TNotifyEvent E = Properties()->*AEvent) E(this);
  if (!Alive.Alive()) return false;
  // With no repository item both names mean the same properties, and the handler would be called
  // twice without this test.
  if (RepositoryItem() && ActiveProperties() != Properties())
    if (const TNotifyEvent E = ActiveProperties()->*AEvent) E(this);
  return Alive.Alive();
}

void TcxCustomDropDownEdit::DoPopup() {
  // Forgets the reason of the last close, as CloseUp records a new one only over crUnknown.
  FCloseUpReason = crUnknown;
  RaisePopupEvent(&TcxCustomDropDownEditProperties::OnPopup);
}

void TcxCustomDropDownEdit::PopupWindowShowed(TObject*) {
  ShortRefreshContainer(false);
  FPopupWindow->CalculateViewInfo();
  // The list is placed before OnPopup is raised, so a handler finds the popup laid out.
  PositionPopupWindowChilds(FPopupWindow->ViewInfo()->ClientRect);
  TcxObjectLinkGuard Alive(this);
  DoPopup();
  if (!Alive.Alive()) return;
  UpdateDrawValue();
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (P->UseLookupData() && FLookupData) {
    SetFindSelection(true);
    // Only the text before the caret is passed: Green with the caret at 3 gives Gre. A negative
    // start counts as 0.
    if (P->ImmediateDropDownWhenKeyPressed() && P->PopupWindowCapturesFocus())
      FLookupData->DroppedDown(Text().substr(0, size_t(std::max(0, SelStart()))));
  }
}

// Both handlers work on the same CanClose, so the repository item's handler sees the first answer
// and can change it.
void TcxCustomDropDownEdit::PopupWindowCloseQuery(TObject*, bool& CanClose) {
  TcxObjectLinkGuard Alive(this);
  if (const TCloseQueryEvent E = Properties()->OnCloseQuery) E(this, CanClose);
  if (!Alive.Alive()) return;
  if (RepositoryItem() && ActiveProperties() != Properties())
    if (const TCloseQueryEvent E = ActiveProperties()->OnCloseQuery) E(this, CanClose);
}

// Takes over the selection where the reason calls for it, then asks the window to close. The close
// events and the late posting follow in PopupWindowClosed, once the window reports that it is
// closed.
void TcxCustomDropDownEdit::CloseUp(TcxEditCloseUpReason AReason) {
  if (!HasPopupWindow()) return;
  // The first reason wins: a second CloseUp raised while the first is under way does not change
  // what OnCloseUp is told.
  if (FCloseUpReason == crUnknown) FCloseUpReason = AReason;
  TcxObjectLinkGuard Alive(this);
  LockChangeEvents(true);
  TFinally Unlock([&] {
    // Handlers run while the lock is held and may free the edit, so it is released only if the
    // edit still exists.
    if (Alive.Alive()) LockChangeEvents(false);
  });
  // These reasons accept the selected item. The others, crCancel and crUnknown among them, close
  // without taking it.
  if (AReason == crTab || AReason == crClose || AReason == crEnter) {
    TcxCustomDropDownEditProperties* P = ActiveProperties();
    if (P->UseLookupData() && FLookupData) {
      const Variant Prev = FLookupData->GetCurrentKey();
      {
        // SelectItem may raise a click of its own. It is held back here, and DoClick below raises
        // one only if the key has changed.
        const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
        FLookupData->SelectItem();
      }
      if (ModifiedAfterEnter() && !VarEqualsExact(Prev, FLookupData->GetCurrentKey())) DoClick();
    }
    // Where the edit always posts its value, this is left to PopupWindowClosed, so the value is
    // not posted twice.
    if (!P->GetAlwaysPostEditValue() && P->ImmediatePost() && CanPostEditValue()) InternalPostEditValue(true);
  }
  if (!Alive.Alive()) return;
  FPopupWindow->CloseUp();
}

// The counterpart of DoInitPopup. The flag is cleared before anything is called, so a handler that
// comes back here finds the cycle ended.
void TcxCustomDropDownEdit::DoFinalizePopup() {
  if (!FPopupInitialized) return;
  FPopupInitialized = false;
  if (ActiveProperties()->UseLookupData() && FLookupData) FLookupData->CloseUp();
  RaisePopupEvent(&TcxCustomDropDownEditProperties::OnFinalizePopup);
}

void TcxCustomDropDownEdit::DoCloseUp() {
  // DoClosePopup may run application code that frees the edit, so OnCloseUp is raised only if it
  // is still there.
  TcxObjectLinkGuard Alive(this);
  DoClosePopup(FCloseUpReason);
  if (Alive.Alive()) RaisePopupEvent(&TcxCustomDropDownEditProperties::OnCloseUp);
}

// Ends the cycle in a fixed order: finalize, then OnCloseUp, then post the value, then refresh.
// Each step may run application code, so the edit is checked again after it. Besides the window's
// event, EndPopupCycle and Deactivate call this for a popup that never came up.
void TcxCustomDropDownEdit::PopupWindowClosed(TObject*) {
  TcxObjectLinkGuard Alive(this);
  DoFinalizePopup();
  if (!Alive.Alive()) return;
  // The selection bar of a fixed list depends on the popup being closed, so it is worked out again
  // before the handlers run.
  if (ActiveProperties()->GetEditingStyle() == esFixedList) ShortRefreshContainer(false);
  DoCloseUp();
  if (!Alive.Alive()) return;
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  // The half of the immediate posting that CloseUp left out: here the popup is closed and
  // OnCloseUp has had its say.
  if (P->GetAlwaysPostEditValue() && P->ImmediatePost() && CanPostEditValue()) {
    LockChangeEvents(true);
    TFinally Unlock([&] {
      if (Alive.Alive()) LockChangeEvents(false);
    });
    // A value that fails validation is not posted.
    if (ValidateEdit(true)) InternalPostEditValue(false);
  }
  if (!Alive.Alive()) return;
  ShortRefreshContainer(false);
  // GetAsyncKeyState is negative while a key is down. A button still marked as pressed with
  // neither mouse button held has missed its release, and the flag would otherwise block the next
  // click.
  if (!HandleAllocated() ||
      (ViewInfo()->PressedButton != -1 && GetAsyncKeyState(VK_LBUTTON) >= 0 && GetAsyncKeyState(VK_RBUTTON) >= 0))
    FIsHotAndPopup = false;
}

// Handles the keys that open and close the popup and passes on the rest. Setting Key to 0 marks it
// as used up.
void TcxCustomDropDownEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  const Word K = TranslateKey(Key);
  const bool Alt = Shift.Contains(ssAlt);
  // F4 counts only without Alt, because Alt+F4 closes the window.
  if (((K == VK_UP || K == VK_DOWN) && Alt) || (K == VK_F4 && !Alt)) {
    if (HasPopupWindow())
      CloseUp(crClose);
    else
      DropDown();
    Key = 0;
    return;
  }
  if ((K == VK_RETURN || K == VK_ESCAPE) && !Alt && HasPopupWindow()) {
    SetIsPopupWindowJustClosed(true);
    SetUserActionFlag(true);
    TcxObjectLinkGuard Alive(this);
    if (K == VK_RETURN)
      CloseUp(DoEditing() ? crEnter : crCancel);
    else
      CloseUp(crCancel);
    if (!Alive.Alive()) {
      Key = 0;
      return;
    }
    SetUserActionFlag(false);
    // OnCloseQuery can keep the popup open, and the key then goes on to the inherited handling.
    if (!HasPopupWindow()) {
      if (K == VK_ESCAPE) ReleaseCapture();
      Key = 0;
      return;
    }
  }
  inherited::DoEditKeyDown(Key, Shift);
}

void TcxCustomDropDownEdit::DoEditKeyPress(Char& Key) {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  // Characters from the space on open the popup; control characters such as Backspace, which is 8,
  // do not.
  if (Key >= 0x20 && P->ImmediateDropDownWhenKeyPressed() && !HasPopupWindow()) DropDown();
  if (P->PopupWindowCapturesFocus() && Key != VK_RETURN && GetPopupFocusedControl() && FPopupWindow &&
      FPopupWindow->HandleAllocated() && (HasPopupWindow() || IsShowPopupQueued())) {
    // DropDown has posted its show message to the same window before this, so the popup is shown
    // by the time the character arrives.
    PostMessageW(FPopupWindow->Handle(), DXM_POPUPCONTROLKEY, WPARAM(Key), 0);
    Key = 0;
    return;
  }
  inherited::DoEditKeyPress(Key);
}

void TcxCustomDropDownEdit::DoEditProcessTab(TShiftState Shift) {
  // The popup closes first, so that the selected item is in the edit before Tab moves the focus
  // on.
  if (HasPopupWindow() && ActiveProperties()->PostPopupValueOnTab()) CloseUp(crTab);
  inherited::DoEditProcessTab(Shift);
}

// Asks for the Tab key while the popup is open, as DoEditProcessTab could not post the value
// without receiving it.
bool TcxCustomDropDownEdit::TabsNeeded() {
  return inherited::TabsNeeded() || (HasPopupWindow() && ActiveProperties()->PostPopupValueOnTab());
}

// With its popup open, an edit in a cell keeps Ctrl and Alt combinations, so that Alt+Up reaches
// DoEditKeyDown and not the container.
bool TcxCustomDropDownEdit::IsEditorKey(Word Key, TShiftState Shift) {
  if (inherited::IsEditorKey(Key, Shift)) return true;
  return IsInplace() && HasPopupWindow() && (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || Key == VK_MENU);
}

// False means the key belongs to the popup, and ActivateByKey then posts it there. Enter is always
// left to the edit.
bool TcxCustomDropDownEdit::SendActivationKey(Char Key) {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  return !(P->ImmediateDropDownWhenKeyPressed() && P->PopupWindowCapturesFocus() && Key != VK_RETURN);
}

void TcxCustomDropDownEdit::Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus) {
  inherited::Activate(AEditData, ANeedSetFocus);
  TcxCustomDropDownEditData* D = DropDownEditData();
  // Brings back the mark that Deactivate saved, but only while the popup may still be resized.
  FPopupSizeChanged = D && D->Resized && ActiveProperties()->PopupSizeable();
  if (ActiveProperties()->ImmediateDropDownWhenActivated()) DropDown();
}

void TcxCustomDropDownEdit::ActivateByKey(Char Key, TcxCustomEditData*& AEditData) {
  inherited::ActivateByKey(Key, AEditData);
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  const bool Send = SendActivationKey(Key);
  // With ImmediateDropDownWhenActivated set, Activate does the opening, so it is not asked for a
  // second time here.
  if (Key >= 0x20 && P->ImmediateDropDownWhenKeyPressed() && !P->ImmediateDropDownWhenActivated() && !Send)
    DropDown();
  // Posted after the show message, so the first character typed reaches the popup's control once
  // the popup is up.
  if (!Send && CanDropDown() && GetPopupFocusedControl() && FPopupWindow && FPopupWindow->HandleAllocated())
    PostMessageW(FPopupWindow->Handle(), DXM_POPUPCONTROLKEY, WPARAM(Key), 0);
}

void TcxCustomDropDownEdit::ActivateByMouse(TShiftState Shift, Integer X, Integer Y,
                                            TcxCustomEditData*& AEditData) {
  // Tells MouseDown that this press only activates the edit and must not open the popup as well.
  FIsActivatingByMouse = true;
  TFinally Clear([this] { FIsActivatingByMouse = false; });
  inherited::ActivateByMouse(Shift, X, Y, AEditData);
}

bool TcxCustomDropDownEdit::Deactivate() {
  if (HasPopupWindow()) CloseUp(crUnknown);
  // Saved before the inherited call, while the edit still has its data.
  if (TcxCustomDropDownEditData* D = DropDownEditData()) D->Resized = FPopupSizeChanged;
  const bool R = inherited::Deactivate();
  // A popup still waiting to be shown would come up for an edit no longer in use. It is withdrawn,
  // and its cycle is ended as a close would end it.
  if (PurgeQueuedShow()) PopupWindowClosed(FPopupWindow);
  return R;
}

// Starts new edit data from the width and height in the properties, with no resize recorded yet.
void TcxCustomDropDownEdit::InitializeEditData() {
  if (TcxCustomDropDownEditData* D = DropDownEditData()) {
    D->Resized = false;
    D->Width = ActiveProperties()->PopupWidth();
    D->Height = ActiveProperties()->PopupHeight();
  }
}

void TcxCustomDropDownEdit::DoButtonDown(Integer AButtonVisibleIndex) {
  inherited::DoButtonDown(AButtonVisibleIndex);
  if (AButtonVisibleIndex != ActiveProperties()->DropDownButtonVisibleIndex()) return;
  // The arrow button toggles. Closing this way gives no reason that would take over the selected
  // item.
  if (HasPopupWindow())
    CloseUp(crUnknown);
  else
    DropDown();
}

void TcxCustomDropDownEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Opens on a press in the text area, not on a button, for styles that ask for it. FIsHotAndPopup
  // is still set when this same press has just closed the popup, which keeps it from opening again
  // at once.
  if (Button == mbLeft && !FIsActivatingByMouse && ActiveProperties()->DropDownOnClick() &&
      cxRectPtIn(ViewInfo()->ClientRect, TPoint{X, Y}) && !HasPopupWindow() && !FIsHotAndPopup && Focused() &&
      ButtonVisibleIndexAt(TPoint{X, Y}) == -1)
    DropDown();
}

bool TcxCustomDropDownEdit::DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                                               bool AIsMouseEvent) {
  const bool R = inherited::DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
  // A press on the edit outside its buttons closes the open popup; a press on the arrow is left to
  // DoButtonDown.
  if (HasPopupWindow() && AIsMouseEvent && Button == cxmbLeft && ViewInfo()->PressedButton == -1 &&
      Shift.Contains(ssLeft) && cxRectPtIn(GetVisibleBounds(), P))
    CloseUp(crUnknown);
  // Not updated while the left button is down, so MouseDown still sees the state from before the
  // press.
  if (AIsMouseEvent && !(Button == cxmbLeft && Shift.Contains(ssLeft)))
    FIsHotAndPopup = HasPopupWindow() && ViewInfo()->ContainerState.Contains(csHotTrack);
  // The popup's controls follow the edit here because a refresh can change its native style or
  // skin.
  if (FPopupControlsLookAndFeel) FPopupControlsLookAndFeel->EditStyleChanged(this);
  return R;
}

void TcxCustomDropDownEdit::ContainerStyleChanged(TObject* Sender) {
  inherited::ContainerStyleChanged(Sender);
  // Before the edit has a handle nothing is passed on; the next refresh does it.
  if (FPopupControlsLookAndFeel && HandleAllocated()) FPopupControlsLookAndFeel->EditStyleChanged(this);
}

// A paste by the user is treated like typing: if it changes the text, the list opens and the text
// is looked up in it.
void TcxCustomDropDownEdit::PasteFromClipboard() {
  if (!Focused()) {
    inherited::PasteFromClipboard();
    return;
  }
  const String Before = Text();
  {
    const auto UserAction = UserActionScope(true);
    inherited::PasteFromClipboard();
  }
  // Pasting what was already there counts as no change and opens nothing.
  if (Text() == Before || !ActiveProperties()->ImmediateDropDownWhenKeyPressed() || HasPopupWindow()) return;
  DropDown();
  if (ActiveProperties()->UseLookupData() && HandleAllocated())
    PostMessageW(Handle(), DXM_DROPDOWNBYPASTE, 0, 0);
}

void TcxCustomDropDownEdit::DXMDropDownByPaste(TMessage&) {
  if (!FLookupData) return;
  const Variant Prev = FLookupData->GetCurrentKey();
  {
    const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
    FLookupData->TextChanged();
  }
  if (!VarEqualsExact(Prev, FLookupData->GetCurrentKey())) DoClick();
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEdit)
    SetFindSelection(Integer(Text().size()) == SelStart() && FLookupData->Find(Text()));
  else if (S == esFixedList)
    SetFindSelection(true);
}

// As in the inner control, any hint is held back while the popup is open.
void TcxCustomDropDownEdit::CMHintShow(TMessage& Message) {
  if (HasPopupWindow())
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

void TcxCustomDropDownEdit::CMBiDiModeChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The popup is a separate window, so the new reading direction has to be passed on to it.
  if (FPopupWindow) FPopupWindow->SetBiDiMode(BiDiMode());
}

void TcxCustomDropDownEdit::DoExit() {
  // Closes before the inherited exit, with a reason that leaves the selection in the list untaken.
  CloseUp(crUnknown);
  FocusChanged();
  inherited::DoExit();
}

void TcxCustomDropDownEdit::DoStartDock(TDragObject*& DragObject) {
  // Docking moves the edit to another place, where an open popup would no longer line up with it.
  CloseUp(crUnknown);
  inherited::DoStartDock(DragObject);
}

// The focus went elsewhere than into a popup that keeps it.
void TcxCustomDropDownEdit::FocusChanged() {
  // A popup that captures the focus takes it from the inner control by design, so losing it there
  // is no reason to close.
  if (FPopupWindow && !FPopupWindow->CaptureFocus() && InnerControl() && !InnerControl()->Focused())
    CloseUp(crUnknown);
  inherited::FocusChanged();
}

void TcxCustomDropDownEdit::CreateHandle() {
  inherited::CreateHandle();
  // The lookup data's control needs a parent window, which exists only from here on.
  InitializeLookupData();
}

// The window can also go while the edit lives on, when its handle is made anew. Exceptions from
// handlers then reach the caller, and the popup cycle is finalized here without waiting for the
// close event.
void TcxCustomDropDownEdit::DestroyWnd() {
  if (IsDestroying()) {
    EndPopupCycleForGood();
  } else {
    CloseUp(crUnknown);
    DoFinalizePopup();
  }
  // The popup's handle goes before the edit's own and is made again by HandleNeeded at the next
  // drop-down.
  if (FPopupWindow && FPopupWindow->HandleAllocated()) FPopupWindow->DestroyHandle();
  inherited::DestroyWnd();
}

void TcxCustomDropDownEdit::PropertiesChanged(TObject* Sender) {
  // A change the lookup items told themselves reaches the open popup's list
  // through the lookup; the popup is not set up again for it.
  if (ActiveProperties()->LookupItemsOnlyTold()) {
    // Read before the inherited call, which may close the popup or open it. Only a popup open both
    // before and after has its size checked.
    const bool Open = HasPopupWindow();
    inherited::PropertiesChanged(Sender);
    if (Open && HasPopupWindow()) PopupLookupItemsChanged();
    return;
  }
  // A size the user gave stops counting once the popup can no longer be resized.
  if (!ActiveProperties()->PopupSizeable()) FPopupSizeChanged = false;
  if (HasPopupWindow()) SetupPopupWindow();
  inherited::PropertiesChanged(Sender);
}

// The plain text edit has no list to scroll; a drop-down edit has one, so
// keys and the wheel step through it.
bool TcxCustomDropDownEdit::GetScrollLookupDataList(TcxEditScrollCause AScrollCause) {
  // In a cell with the popup closed, the arrow keys are left to the container, while the wheel
  // still steps through the list.
  return !(IsInplace() && !HasPopupWindow() && AScrollCause != escMouseWheel);
}

// Hands the wheel to the list in the open popup when the inherited handling has no use for it. The
// result tells the caller whether it was used.
bool TcxCustomDropDownEdit::InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::InternalMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!GetScrollLookupDataList(escMouseWheel) || !HasPopupWindow() || !ActiveProperties()->UseLookupData() ||
      !FLookupData || FLookupData->IsEmpty())
    return false;
  TWinControl* C = FLookupData->GetActiveControl();
  if (!C || !C->HandleAllocated()) return false;
  // Sent, not posted, so the list has scrolled before this reports the wheel as handled.
  SendMessageW(C->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WheelDelta), MAKELPARAM(MousePos.X, MousePos.Y));
  return true;
}

// Tests the same conditions as InternalMouseWheel without scrolling, so the two have to be changed
// together.
bool TcxCustomDropDownEdit::IsMouseWheelHandleNeeded(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::IsMouseWheelHandleNeeded(Shift, WheelDelta, MousePos)) return true;
  return GetScrollLookupDataList(escMouseWheel) && HasPopupWindow() && ActiveProperties()->UseLookupData() &&
         FLookupData && !FLookupData->IsEmpty() && FLookupData->GetActiveControl();
}

// Leaving a value out of this set publishes it, as an edit with a button and a popup has a use for
// these four.
TcxContainerStyleValues TcxCustomDropDownEdit::InternalGetNotPublishedStyleValues() {
  TcxContainerStyleValues R = inherited::InternalGetNotPublishedStyleValues();
  R.Exclude(svButtonStyle);
  R.Exclude(svButtonTransparency);
  R.Exclude(svPopupBorderStyle);
  R.Exclude(svGradientButtons);
  return R;
}

TcxCustomEditViewData* TcxCustomDropDownEdit::CreateViewData() {
  TcxCustomEditViewData* D = inherited::CreateViewData();
  // View data has no popup of its own to ask, so the state is copied in when it is created. It has
  // to be created anew after the popup opens or closes.
  if (auto* V = dynamic_cast<TcxCustomDropDownEditViewData*>(D)) {
    V->HasPopupWindow = HasPopupWindow();
    V->IsHotAndPopup = FIsHotAndPopup;
  }
  return D;
}
