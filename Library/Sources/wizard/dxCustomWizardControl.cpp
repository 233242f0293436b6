#include "dxCustomWizardControl.h"

#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>

namespace {
void ShellExecuteDefault(HWND AWnd, const String& AVerb, const String& AFile) {
  ShellExecuteW(AWnd, reinterpret_cast<const wchar_t*>(AVerb.c_str()), reinterpret_cast<const wchar_t*>(AFile.c_str()),
                L"", L"", SW_SHOW);
}
}  // namespace

TdxWizardControlShellExecuteProc dxWizardControlShellExecute = &ShellExecuteDefault;

TdxWizardControlPageHook FOnRegisterWizardControlPage = nullptr;
TdxWizardControlPageHook FOnUnregisterWizardControlPage = nullptr;

void RegisterWizardControlPage(TdxWizardControlCustomPage* APage) {
  if (FOnRegisterWizardControlPage) FOnRegisterWizardControlPage(APage);
}

void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage) {
  if (FOnUnregisterWizardControlPage) FOnUnregisterWizardControlPage(APage);
}

// TdxWizardControlCustomPersistent

void TdxWizardControlCustomPersistent::Assign(TPersistent* Source) {
  BeginUpdate();
  try {
    inherited::Assign(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdxWizardControlCustomPersistent::EndUpdate() {
  if (--FLockCount == 0) Changed(FChanges);
}

void TdxWizardControlCustomPersistent::Changed(TdxWizardControlChanges AChanges) {
  FChanges += AChanges;
  if (FLockCount != 0) return;
  TdxWizardControlChanges AAll = FChanges;
  FChanges = {};
  DoChanged(AAll);
}

void TdxWizardControlCustomPersistent::DoChanged(TdxWizardControlChanges AChanges) {
  if (FOnChange) FOnChange(this, AChanges);
}

// TdxCustomWizardControl

NV_MESSAGE_MAP(TdxCustomWizardControl) {
  M.On<&TdxCustomWizardControl::CMChildKey>(CM_CHILDKEY);
  M.On<&TdxCustomWizardControl::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TdxCustomWizardControl::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TdxCustomWizardControl::CMTabStopChanged>(CM_TABSTOPCHANGED);
  M.On<&TdxCustomWizardControl::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&TdxCustomWizardControl::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TdxCustomWizardControl::WMNCHitTest>(WM_NCHITTEST);
  M.On<&TdxCustomWizardControl::WMSetFocus>(WM_SETFOCUS);
}

void TdxCustomWizardControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  FPages = std::make_unique<std::vector<TdxWizardControlCustomPage*>>();
  auto AHandler = TdxWizardControlChangeEvent(this, &TdxCustomWizardControl::ChangeHandler);
  FButtons = CreateOptionsButtons();
  FButtons->SetOnChange(AHandler);
  FHeader = CreateOptionsHeader();
  FHeader->SetOnChange(AHandler);
  FInfoPanel = CreateOptionsInfoPanel();
  FInfoPanel->SetOnChange(AHandler);
  FOptionsAnimate = CreateOptionsAnimate();
  FOptionsAnimate->SetOnChange(AHandler);
  FOptionsViewStyleAero = CreateOptionsViewStyleAero();
  FOptionsViewStyleAero->SetOnChange(AHandler);
  FWatermark = CreateOptionsWatermark();
  FWatermark->SetOnChange(AHandler);
  FAnimationController = CreateAnimationController();
  FController = CreateController();
  FViewInfo = CreateViewInfo();
  SetBorderStyle(cxcbsNone);
  SetAlign(alClient);
  SetTabStop(true);
}

void TdxCustomWizardControl::Destroy() {
  FreeAndNil(FAnimationController);
  FreeAndNil(FViewInfo);
  FreeAndNil(FController);
  FreeAndNil(FWatermark);
  FreeAndNil(FOptionsViewStyleAero);
  FreeAndNil(FOptionsAnimate);
  FreeAndNil(FInfoPanel);
  FreeAndNil(FButtons);
  FreeAndNil(FHeader);
  FPages.reset();
  inherited::Destroy();
}

TdxWizardControlCustomPage* TdxCustomWizardControl::AddPage(TdxWizardControlCustomPageClass APageClass) {
  TdxWizardControlCustomPage* APage = APageClass.Create(Owner());
  APage->SetWizardControl(this);
  return APage;
}

void TdxCustomWizardControl::DeletePage(TdxWizardControlCustomPage* APage) { APage->Free(); }

Integer TdxCustomWizardControl::IndexOfPage(TdxWizardControlCustomPage* APage) const {
  if (!FPages) return -1;
  auto It = std::find(FPages->begin(), FPages->end(), APage);
  return It == FPages->end() ? -1 : Integer(It - FPages->begin());
}

Integer TdxCustomWizardControl::ActivePageIndex() const { return IndexOfPage(FActivePage); }

void TdxCustomWizardControl::SetActivePageIndex(Integer Value) {
  Value = std::clamp<Integer>(Value, -1, PageCount() - 1);
  SetActivePage(Value < 0 ? nullptr : Pages(Value));
}

bool TdxCustomWizardControl::CanActivatePage(TdxWizardControlCustomPage* APage) {
  if (!APage) return true;
  return APage->WizardControl() == this && (IsDesigning() || APage->PageVisible());
}

bool TdxCustomWizardControl::CanUseTransitionEffect(TdxWizardControlCustomPage* ANewPage,
                                                    TdxWizardControlCustomPage* APrevPage) {
  return FAnimationController->GetActualTransitionEffect() != wcteNone && !IsDesigning() && ANewPage && APrevPage &&
         ANewPage != APrevPage && HandleAllocated() && Visible() && IsWindowVisible(Handle());
}

TdxWizardControlCustomPage* TdxCustomWizardControl::GetNextPage(TdxWizardControlCustomPage* ACurrentPage,
                                                                bool AGoForward) {
  if (IsDestroying() || !FPages) return nullptr;
  const Integer AStep = AGoForward ? 1 : -1;
  for (Integer I = IndexOfPage(ACurrentPage) + AStep; I >= 0 && I < PageCount(); I += AStep)
    if (CanActivatePage(Pages(I))) return Pages(I);
  return nullptr;
}

bool TdxCustomWizardControl::CanGoToNextPage() { return GetNextPage(FActivePage, true) != nullptr; }
bool TdxCustomWizardControl::CanGoToPrevPage() { return GetNextPage(FActivePage, false) != nullptr; }

void TdxCustomWizardControl::GoToNextPage() {
  if (TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, true)) SetActivePage(APage);
}

void TdxCustomWizardControl::GoToPrevPage() {
  if (TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, false)) SetActivePage(APage);
}

void TdxCustomWizardControl::SetActivePage(TdxWizardControlCustomPage* Value) {
  if (IsLoading() || Value == FActivePage || !CanActivatePage(Value) || !DoPageChanging(Value)) return;
  if (CanUseTransitionEffect(Value, FActivePage))
    FAnimationController->AnimateTransition(Value, FActivePage);
  else
    InternalSetActivePage(Value);
  UpdatePagesVisibility();
  DoPageChanged();
}

void TdxCustomWizardControl::InternalSetActivePage(TdxWizardControlCustomPage* Value) {
  FActivePage = Value;
  Changed({wccLayout});
}

void TdxCustomWizardControl::UpdatePagesVisibility() {
  if (!FPages) return;
  for (TdxWizardControlCustomPage* APage : *FPages) APage->SetVisible(APage == FActivePage);
  if (FActivePage) FActivePage->BringToFront();
}

void TdxCustomWizardControl::ValidateActivePage() {
  if (FActivePage && CanActivatePage(FActivePage)) return;
  TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, true);
  if (!APage) APage = GetNextPage(FActivePage, false);
  SetActivePage(APage);
}

bool TdxCustomWizardControl::DoButtonClick(TdxWizardControlButtonKind AKind) {
  bool AHandled = false;
  if (FOnButtonClick) FOnButtonClick(this, AKind, AHandled);
  return AHandled;
}

bool TdxCustomWizardControl::DoInfoPanelClick() {
  bool AHandled = false;
  if (FOnInfoPanelClick) FOnInfoPanelClick(this, AHandled);
  return AHandled;
}

bool TdxCustomWizardControl::DoPageChanging(TdxWizardControlCustomPage* ANewPage) {
  bool AAllow = true;
  if (FOnPageChanging) FOnPageChanging(this, ANewPage, AAllow);
  return AAllow;
}

void TdxCustomWizardControl::DoPageChanged() {
  if (FOnPageChanged) FOnPageChanged(this);
}

void TdxCustomWizardControl::PageAdded(TdxWizardControlCustomPage* APage) {
  FPages->push_back(APage);
  if (!FActivePage) SetActivePage(APage);
  UpdatePagesVisibility();
  // Back/Next enabling follows the new page at once.
  Changed({wccLayout});
}

void TdxCustomWizardControl::PageRemoving(TdxWizardControlCustomPage* APage) {
  if (!FPages) return;
  if (APage == FActivePage) {
    if (IsDestroying()) {
      // The form is half freed: no page events now.
      FActivePage = nullptr;
    } else {
      TdxWizardControlCustomPage* ANext = GetNextPage(APage, true);
      if (!ANext) ANext = GetNextPage(APage, false);
      SetActivePage(ANext);
      // A refused move must not leave a freed page active.
      if (FActivePage == APage) FActivePage = nullptr;
    }
  }
  FPages->erase(std::remove(FPages->begin(), FPages->end(), APage), FPages->end());
  Changed({wccStruct});
}

void TdxCustomWizardControl::MovePage(TdxWizardControlCustomPage* APage, Integer AIndex) {
  Integer ACurrent = IndexOfPage(APage);
  if (ACurrent < 0 || ACurrent == AIndex) return;
  FPages->erase(FPages->begin() + ACurrent);
  FPages->insert(FPages->begin() + AIndex, APage);
  Changed({wccLayout});
}

void TdxCustomWizardControl::ValidateInsert(TComponent* AComponent) {
  inherited::ValidateInsert(AComponent);
  auto* AControl = dynamic_cast<TControl*>(AComponent);
  if (AControl && IsInternalControl(AControl)) return;
  if (!dynamic_cast<TdxWizardControlCustomPage*>(AComponent) &&
      !dynamic_cast<TdxControlsDesignSelectorHelper*>(AComponent))
    throw EdxWizardControlException(cxGetResourceString(sdxWizardControlErrorWrongChild));
}

void TdxCustomWizardControl::Loaded() {
  inherited::Loaded();
  ValidateActivePage();
  Changed({wccLayout});
}

void TdxCustomWizardControl::Changed(TdxWizardControlChanges AChanges) {
  if (IsDestroying() || !FViewInfo) return;
  if (AChanges.Contains(wccStruct)) FViewInfo->RecreateCells();
  if (AChanges.Contains(wccLayout) || AChanges.Contains(wccStruct)) {
    FViewInfo->Calculate();
    LayoutChanged();
  }
  FController->RefreshState();
  FController->ValidateFocusedCell();
  Invalidate();
}

void TdxCustomWizardControl::LayoutChanged() {
  if (AutoSize()) AdjustSize();
  if (FFormHelper) FFormHelper->LayoutChanged();
  Realign();
}

void TdxCustomWizardControl::WMNCHitTest(TWMNCHitTest& Message) {
  if (!FFormHelper || !FFormHelper->ProcessHitTest(Message)) InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::RecreateViewInfo() {
  FreeAndNil(FViewInfo);
  FViewInfo = CreateViewInfo();
  Changed({wccLayout});
}

void TdxCustomWizardControl::SetViewStyle(TdxWizardControlViewStyle Value) {
  if (Value == FViewStyle) return;
  FViewStyle = Value;
  RecreateViewInfo();
}

TdxWizardControlHitTest* TdxCustomWizardControl::HitTest() { return FController->HitTest(); }

bool TdxCustomWizardControl::IsResizingAnimationActive() {
  return FAnimationController && FAnimationController->Active() && FAnimationController->Stage() == wctacsResizing;
}

TdxWizardControlViewInfo* TdxCustomWizardControl::CreateViewInfo() {
  if (FViewStyle == wcvsAero) return New<TdxWizardControlViewStyleAeroViewInfo>(this);
  return New<TdxWizardControlViewStyleWizard97ViewInfo>(this);
}

TdxWizardControlAnimationController* TdxCustomWizardControl::CreateAnimationController() {
  return New<TdxWizardControlAnimationController>(this);
}

TdxWizardControlController* TdxCustomWizardControl::CreateController() {
  return New<TdxWizardControlController>(this);
}

TdxWizardControlHeader* TdxCustomWizardControl::CreateOptionsHeader() { return New<TdxWizardControlHeader>(this); }

TdxWizardControlInfoPanel* TdxCustomWizardControl::CreateOptionsInfoPanel() {
  return New<TdxWizardControlInfoPanel>(this);
}

TdxWizardControlWatermark* TdxCustomWizardControl::CreateOptionsWatermark() {
  return New<TdxWizardControlWatermark>(this);
}

bool TdxCustomWizardControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (!FActivePage || IsResizingAnimationActive()) return false;
  CalculateAutoSize(NewWidth, NewHeight);
  return true;
}

void TdxCustomWizardControl::CalculateAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (FActivePage) {
    const TRect R = FViewInfo->PageArea();
    NewWidth = cxRectWidth(R);
    NewHeight = cxRectHeight(R);
    FActivePage->CalculateAutoSize(NewWidth, NewHeight);
    NewWidth += R.Left + Width() - R.Right;
    NewHeight += R.Top + Height() - R.Bottom;
  }
  NewHeight = std::max(NewHeight, FViewInfo->MeasureHeight());
  NewWidth = std::max(NewWidth, FViewInfo->MeasureWidth());
}

void TdxCustomWizardControl::AdjustClientRect(TRect& Rect) {
  Rect = FViewInfo ? FViewInfo->PageArea() : ClientRect();
}

void TdxCustomWizardControl::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  if (!FPages || !FViewInfo) return;
  for (TdxWizardControlCustomPage* APage : *FPages) APage->SetBoundsRect(FViewInfo->PageArea());
}

void TdxCustomWizardControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  if (!FPages) return;
  for (TdxWizardControlCustomPage* APage : *FPages) Proc(APage);
}

void TdxCustomWizardControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* APage = dynamic_cast<TdxWizardControlCustomPage*>(Child)) APage->SetPageIndex(Order);
}

void TdxCustomWizardControl::CreateHandle() {
  inherited::CreateHandle();
  Changed({wccLayout});
}

bool TdxCustomWizardControl::IsDoubleBufferedNeeded() { return inherited::IsDoubleBufferedNeeded() || !IsWinSeven; }

void TdxCustomWizardControl::DoPaint() {
  inherited::DoPaint();
  if (!FViewInfo || !FAnimationController) return;
  if (FAnimationController->Active()) {
    FAnimationController->Draw(Canvas());
    Canvas()->SaveClipRegion();
    try {
      Canvas()->ExcludeClipRect(FAnimationController->AnimatedRect());
      if (Canvas()->RectVisible(ClientRect())) FViewInfo->Draw(Canvas());
    } catch (...) {
      Canvas()->RestoreClipRegion();
      throw;
    }
    Canvas()->RestoreClipRegion();
  } else {
    FViewInfo->Draw(Canvas());
  }
}

void TdxCustomWizardControl::LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  inherited::LookAndFeelChanged(Sender, AChangedValues);
  Changed({wccLayout});
  if (!HandleAllocated()) return;
  // Pages and their controls paint from the same look and feel.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TdxCustomWizardControl::BoundsChanged() {
  inherited::BoundsChanged();
  Changed({wccLayout});
}

bool TdxCustomWizardControl::GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) {
  inherited::GetDesignHitTest(X, Y, Shift);
  FController->HitTest()->Calculate(TPoint{X, Y});
  if (FController->HitTest()->HitAtButton()) return true;
  FController->SetHotCell(nullptr);
  return false;
}

void TdxCustomWizardControl::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (FController) FController->KeyDown(Key, Shift);
}

void TdxCustomWizardControl::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  if (FController) FController->KeyUp(Key, Shift);
}

void TdxCustomWizardControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseDown(Button, Shift, X, Y);
  inherited::MouseDown(Button, Shift, X, Y);
}

void TdxCustomWizardControl::MouseLeave(TControl* AControl) {
  if (FController) FController->MouseLeave();
  inherited::MouseLeave(AControl);
}

void TdxCustomWizardControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseMove(Shift, X, Y);
  inherited::MouseMove(Shift, X, Y);
}

void TdxCustomWizardControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseUp(Button, Shift, X, Y);
  inherited::MouseUp(Button, Shift, X, Y);
}

void TdxCustomWizardControl::CMChildKey(TCMChildKey& Message) {
  if (Message.Sender == this && FController && FController->ProcessChildKey(Message.CharCode, KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::CMDialogChar(TCMDialogChar& Message) {
  if (FController && FController->ProcessDialogChar(Message.CharCode))
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::CMFontChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Changed({wccLayout});
}

void TdxCustomWizardControl::CMTabStopChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!TabStop()) SetTabStop(true);
}

void TdxCustomWizardControl::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Message.Result |= DLGC_WANTARROWS;
}

void TdxCustomWizardControl::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FController) FController->FocusKill();
}

void TdxCustomWizardControl::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FController) FController->FocusSet();
}

TdxWizardControlButtons* TdxCustomWizardControl::CreateOptionsButtons() {
  return New<TdxWizardControlButtons>(this);
}

TdxWizardControlOptionsAnimate* TdxCustomWizardControl::CreateOptionsAnimate() {
  return New<TdxWizardControlOptionsAnimate>(this);
}

TdxWizardControlOptionsViewStyleAero* TdxCustomWizardControl::CreateOptionsViewStyleAero() {
  return New<TdxWizardControlOptionsViewStyleAero>(this);
}

void TdxCustomWizardControl::ChangeHandler(TdxWizardControlCustomPersistent*, TdxWizardControlChanges AChanges) {
  Changed(AChanges);
}

void TdxCustomWizardControl::ChangeScale(Integer M, Integer D) {
  inherited::ChangeScale(M, D);
  FOptionsViewStyleAero->ChangeScale(M, D);
  FInfoPanel->ChangeScale(M, D);
  FHeader->ChangeScale(M, D);
}

void TdxCustomWizardControl::TranslationChanged() {
  inherited::TranslationChanged();
  FButtons->UpdateTranslation();
}

// TdxWizardControlCustomPage

void TdxWizardControlCustomPage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  auto AHandler = TdxWizardControlChangeEvent(this, &TdxWizardControlCustomPage::ChangeHandler);
  FHeader = New<TdxWizardControlPageHeader>(this);
  FHeader->SetOnChange(AHandler);
  FOptionsSize = New<TdxWizardControlOptionsSize>(this);
  FOptionsSize->SetOnChange(AHandler);
  FWatermark = New<TdxWizardControlPageWatermark>(this);
  FWatermark->SetOnChange(AHandler);
  if (ComponentState().Contains(csDesigning) || (AOwner && AOwner->ComponentState().Contains(csDesigning))) {
    FDesignSelector = New<TdxWizardControlDesignSelectorHelper>(this);
    UpdateDesignSelectorBounds();
  }
  RegisterWizardControlPage(this);
}

void TdxWizardControlCustomPage::Destroy() {
  UnregisterWizardControlPage(this);
  FreeAndNil(FDesignSelector);
  SetWizardControl(nullptr);
  FreeAndNil(FOptionsSize);
  FreeAndNil(FWatermark);
  FreeAndNil(FHeader);
  inherited::Destroy();
}

void TdxWizardControlCustomPage::CalculateAutoSize(Integer& NewWidth, Integer& NewHeight) {
  TWinControl::CanAutoSize(NewWidth, NewHeight);
  NewHeight = std::max(NewHeight, FOptionsSize->MinHeight());
  NewWidth = std::max(NewWidth, FOptionsSize->MinWidth());
}

void TdxWizardControlCustomPage::RequestAlign() {
  if (Align() != alNone)
    SetAlign(alNone);
  else
    inherited::RequestAlign();
}

void TdxWizardControlCustomPage::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  TdxCustomWizardControl* AWizard = WizardControl();
  if (AWizard && Active() && AWizard->AutoSize()) AWizard->AdjustSize();
}

void TdxWizardControlCustomPage::BoundsChanged() {
  inherited::BoundsChanged();
  UpdateDesignSelectorBounds();
}

void TdxWizardControlCustomPage::UpdateDesignSelectorBounds() {
  if (!FDesignSelector) return;
  constexpr Integer ASize = 15;
  constexpr Integer AIndent = 8;
  const TRect R = ClientRect();
  FDesignSelector->SetSelectorBounds(
      TRect{R.Right - AIndent - ASize, R.Bottom - AIndent - ASize, R.Right - AIndent, R.Bottom - AIndent});
}

void TdxWizardControlCustomPage::DoPaint() {
  inherited::DoPaint();
  if (TdxCustomWizardControl* AWizard = WizardControl())
    if (AWizard->ViewInfo()) AWizard->ViewInfo()->Painter()->DrawBackground(Canvas(), ClientBounds());
}

TdxCustomWizardControl* TdxWizardControlCustomPage::WizardControl() const {
  return dynamic_cast<TdxCustomWizardControl*>(Parent());
}

void TdxWizardControlCustomPage::SetParent(TWinControl* AParent) {
  if (AParent && !dynamic_cast<TdxCustomWizardControl*>(AParent))
    throw EdxWizardControlException(cxGetResourceString(sdxWizardControlErrorWrongParent));
  if (AParent == Parent()) return;
  if (TdxCustomWizardControl* AOld = WizardControl()) AOld->PageRemoving(this);
  inherited::SetParent(AParent);
  if (TdxCustomWizardControl* ANew = WizardControl()) ANew->PageAdded(this);
}

Integer TdxWizardControlCustomPage::PageIndex() const {
  TdxCustomWizardControl* AControl = WizardControl();
  return AControl ? AControl->IndexOfPage(const_cast<TdxWizardControlCustomPage*>(this)) : -1;
}

void TdxWizardControlCustomPage::SetPageIndex(Integer Value) {
  TdxCustomWizardControl* AControl = WizardControl();
  if (!AControl) return;
  if (Value < 0 || Value >= AControl->PageCount())
    throw EdxWizardControlException(
        Format(LoadResString(sdxWizardControlErrorWrongPageIndex), {Value, AControl->PageCount() - 1}));
  AControl->MovePage(this, Value);
}

void TdxWizardControlCustomPage::SetPageVisible(bool Value) {
  if (FPageVisible == Value) return;
  FPageVisible = Value;
  if (TdxCustomWizardControl* AControl = WizardControl()) {
    if (Active())
      AControl->ValidateActivePage();
    else
      AControl->Changed({wccLayout});
  }
}

bool TdxWizardControlCustomPage::Active() const {
  TdxCustomWizardControl* AControl = WizardControl();
  return AControl && AControl->ActivePage() == this;
}

void TdxWizardControlCustomPage::Activate() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->SetActivePage(this);
}

void TdxWizardControlCustomPage::Changed(TdxWizardControlChanges AChanges) {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->Changed(AChanges);
}

// Buttons

void TdxWizardControlCustomButton::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FGlyph = New<TdxSmartImage>();
  FGlyph->OnChange = TNotifyEvent(this, &TdxWizardControlCustomButton::GlyphChangeHandler);
  FCaption = GetDefaultCaption();
  FCaptionIsDefault = !FCaption.empty();
}

void TdxWizardControlCustomButton::Destroy() {
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

void TdxWizardControlCustomButton::GlyphChangeHandler(TObject*) { Changed({wccLayout}); }

TdxCustomWizardControl* TdxWizardControlCustomButton::WizardControl() {
  auto* AButtons = dynamic_cast<TdxWizardControlButtons*>(GetOwner());
  return AButtons ? AButtons->WizardControl() : nullptr;
}

void TdxWizardControlCustomButton::Click() {
  if (GetActuallyEnabled()) DoClick();
}

void TdxWizardControlCustomButton::DoClick() {
  if (FOnClick) FOnClick(WizardControl());
}

void TdxWizardControlCustomButton::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  FCaptionIsDefault = Value == GetDefaultCaption();
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::UpdateTranslation() {
  if (FCaptionIsDefault) SetCaption(GetDefaultCaption());
}

void TdxWizardControlCustomButton::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed({wccContent});
}

void TdxWizardControlCustomButton::SetGlyphAlignment(TButtonLayout Value) {
  if (Value == FGlyphAlignment) return;
  FGlyphAlignment = Value;
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::SetImageIndex(Integer Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed({wccStruct});
}

void TdxWizardControlCustomButton::SetWidth(Integer Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlCustomButton*>(Source)) {
    SetCaption(S->Caption());
    SetEnabled(S->Enabled());
    SetGlyph(S->Glyph());
    SetGlyphAlignment(S->GlyphAlignment());
    SetImageIndex(S->ImageIndex());
    SetVisible(S->Visible());
    SetWidth(S->Width());
  }
}

bool TdxWizardControlBackButton::GetActuallyEnabled() {
  TdxCustomWizardControl* AControl = WizardControl();
  return Enabled() && AControl && AControl->CanGoToPrevPage();
}
String TdxWizardControlBackButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonBack); }
void TdxWizardControlBackButton::DoClick() {
  TdxCustomWizardControl* AControl = WizardControl();
  if (AControl && !AControl->DoButtonClick(wcbkBack)) AControl->GoToPrevPage();
}

bool TdxWizardControlNextButton::GetActuallyEnabled() {
  TdxCustomWizardControl* AControl = WizardControl();
  return Enabled() && AControl && AControl->CanGoToNextPage();
}
String TdxWizardControlNextButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonNext); }
void TdxWizardControlNextButton::DoClick() {
  TdxCustomWizardControl* AControl = WizardControl();
  if (AControl && !AControl->DoButtonClick(wcbkNext)) AControl->GoToNextPage();
}

String TdxWizardControlCancelButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonCancel); }
void TdxWizardControlCancelButton::DoClick() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkCancel);
}

String TdxWizardControlHelpButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonHelp); }
void TdxWizardControlHelpButton::DoClick() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkHelp);
}

String TdxWizardControlFinishButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonFinish); }
void TdxWizardControlFinishButton::DoClick() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkFinish);
}
void TdxWizardControlFinishButton::SetAlwaysVisible(bool Value) {
  if (Value == FAlwaysVisible) return;
  FAlwaysVisible = Value;
  Changed({wccLayout});
}
void TdxWizardControlFinishButton::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlFinishButton*>(Source)) SetAlwaysVisible(S->AlwaysVisible());
}

// Options

void TdxWizardControlOptionsButtons::SetHeight(Integer Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsButtons::SetWidth(Integer Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsButtons*>(Source)) {
    SetHeight(S->Height());
    SetWidth(S->Width());
  }
}

void TdxWizardControlOptionsAnimate::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsAnimate*>(Source)) {
    FResizeAnimation = S->ResizeAnimation();
    FTransitionEffect = S->TransitionEffect();
  }
}

void TdxWizardControlOptionsSize::SetMinHeight(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsSize::SetMinWidth(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsSize::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsSize*>(Source)) {
    SetMinHeight(S->MinHeight());
    SetMinWidth(S->MinWidth());
  }
}

// TdxWizardControlButtons

void TdxWizardControlButtons::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  auto AHandler = TdxWizardControlChangeEvent(this, &TdxWizardControlButtons::ChangeHandler);
  FBack = New<TdxWizardControlBackButton>(this);
  FNext = New<TdxWizardControlNextButton>(this);
  FHelp = New<TdxWizardControlHelpButton>(this);
  FCancel = New<TdxWizardControlCancelButton>(this);
  FFinish = New<TdxWizardControlFinishButton>(this);
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TdxWizardControlButtons::FreeNotification);
  FImageChangeLink = New<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TdxWizardControlButtons::ImageListChange);
  FCommon = New<TdxWizardControlOptionsButtons>(this);
  FCustomButtons = New<TdxWizardControlCustomButtons>(this);
  for (TdxWizardControlCustomPersistent* O : std::initializer_list<TdxWizardControlCustomPersistent*>{
           FBack, FNext, FHelp, FCancel, FFinish, FCommon, FCustomButtons})
    O->SetOnChange(AHandler);
}

void TdxWizardControlButtons::Destroy() {
  // Leave the list, which outlives us, without a dangling link or notification.
  if (FImages) {
    FImages->RemoveFreeNotification(FFreeNotificator);
    FImages->UnRegisterChanges(FImageChangeLink);
    FImages = nullptr;
  }
  FreeAndNil(FFreeNotificator);
  FreeAndNil(FImageChangeLink);
  for (TObject* O : std::initializer_list<TObject*>{FBack, FCancel, FFinish, FHelp, FNext, FCommon, FCustomButtons})
    O->Free();
  inherited::Destroy();
}

TdxCustomWizardControl* TdxWizardControlButtons::WizardControl() {
  return dynamic_cast<TdxCustomWizardControl*>(GetOwner());
}

void TdxWizardControlButtons::ChangeHandler(TdxWizardControlCustomPersistent*, TdxWizardControlChanges AChanges) {
  Changed(AChanges);
}

void TdxWizardControlButtons::SetImages(TCustomImageList* Value) {
  cxSetImageList(Value, FImages, FImageChangeLink, FFreeNotificator);
}

void TdxWizardControlButtons::ImageListChange(TObject* Sender) {
  if (Sender == FImages) Changed({wccStruct});
}

void TdxWizardControlButtons::FreeNotification(TComponent* AComponent) {
  if (AComponent == FImages) SetImages(nullptr);
}

void TdxWizardControlButtons::UpdateTranslation() {
  for (TdxWizardControlCustomButton* B :
       std::initializer_list<TdxWizardControlCustomButton*>{FBack, FCancel, FFinish, FHelp, FNext})
    B->UpdateTranslation();
}

void TdxWizardControlButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlButtons*>(Source)) {
    FHelp->Assign(S->Help());
    FBack->Assign(S->Back());
    FNext->Assign(S->Next());
    FCancel->Assign(S->Cancel());
    FFinish->Assign(S->Finish());
    SetImages(S->Images());
    FCommon->Assign(S->Common());
    FCustomButtons->Assign(S->CustomButtons());
  }
}

void TdxWizardControlCustomPage::ChangeHandler(TdxWizardControlCustomPersistent*, TdxWizardControlChanges AChanges) {
  Changed(AChanges);
}

// Custom buttons

void TdxWizardControlCustomButtonCollectionItem::Create(TCollection* ACollection) {
  auto* AOwner = ACollection ? dynamic_cast<TdxWizardControlCustomButtons*>(ACollection->GetOwner()) : nullptr;
  // The button finds its control through the control's buttons object.
  FButton = New<TdxWizardControlCustomButton>(AOwner ? AOwner->GetOwner() : nullptr);
  if (AOwner)
    FButton->SetOnChange(TdxWizardControlChangeEvent(AOwner, &TdxWizardControlCustomButtons::ChangeHandler));
  inherited::Create(ACollection);
}

void TdxWizardControlCustomButtonCollectionItem::Destroy() {
  inherited::Destroy();
  FreeAndNil(FButton);
}

void TdxWizardControlCustomButtonCollectionItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TdxWizardControlCustomButtonCollectionItem*>(Source))
    FButton->Assign(S->Button());
  else if (auto* B = dynamic_cast<TdxWizardControlCustomButton*>(Source))
    FButton->Assign(B);
  else
    inherited::Assign(Source);
}

void TdxWizardControlCustomButtonCollection::Update(TCollectionItem*) {
  if (auto* AOwner = dynamic_cast<TdxWizardControlCustomButtons*>(GetOwner())) AOwner->Changed({wccStruct});
}

void TdxWizardControlCustomButtons::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FButtons = New<TdxWizardControlCustomButtonCollection>(this, ClassOf<TdxWizardControlCustomButtonCollectionItem>());
}

void TdxWizardControlCustomButtons::Destroy() {
  FreeAndNil(FButtons);
  inherited::Destroy();
}

void TdxWizardControlCustomButtons::SetAlignment(TdxWizardControlCustomButtonsAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed({wccStruct});
}

void TdxWizardControlCustomButtons::ChangeHandler(TdxWizardControlCustomPersistent*,
                                                  TdxWizardControlChanges AChanges) {
  Changed(AChanges);
}

void TdxWizardControlCustomButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlCustomButtons*>(Source)) {
    SetAlignment(S->Alignment());
    FButtons->Assign(S->Buttons());
  }
}

// Aero options and title

void TdxWizardControlTitle::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FFont = New<TFont>();
  FFont->SetColor(clDefault);
  FFont->OnChange = TNotifyEvent(this, &TdxWizardControlTitle::FontChangeHandler);
  FGlyph = New<TdxSmartImage>();
  FGlyph->OnChange = TNotifyEvent(this, &TdxWizardControlTitle::GlyphChangeHandler);
}

void TdxWizardControlTitle::Destroy() {
  FreeAndNil(FGlyph);
  FreeAndNil(FFont);
  inherited::Destroy();
}

void TdxWizardControlTitle::ChangeScale(Integer M, Integer D) {
  if (FFontChanged && D != 0) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TdxWizardControlTitle::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  Changed({wccLayout});
}

void TdxWizardControlTitle::FontChangeHandler(TObject*) {
  FFontChanged = true;
  Changed({wccLayout});
}

void TdxWizardControlTitle::GlyphChangeHandler(TObject*) { Changed({wccLayout}); }

void TdxWizardControlTitle::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlTitle*>(Source)) {
    if (S->FontChanged()) SetFont(S->Font());
    SetGlyph(S->Glyph());
    SetText(S->Text());
  }
}

void TdxWizardControlOptionsViewStyleAero::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FTitle = New<TdxWizardControlTitle>(this);
  FTitle->SetOnChange(TdxWizardControlChangeEvent(this, &TdxWizardControlOptionsViewStyleAero::ChangeHandler));
}

void TdxWizardControlOptionsViewStyleAero::Destroy() {
  FreeAndNil(FTitle);
  inherited::Destroy();
}

void TdxWizardControlOptionsViewStyleAero::SetEnableTitleAero(bool Value) {
  if (Value == FEnableTitleAero) return;
  FEnableTitleAero = Value;
  Changed({wccStruct});
}

void TdxWizardControlOptionsViewStyleAero::ChangeHandler(TdxWizardControlCustomPersistent*,
                                                          TdxWizardControlChanges AChanges) {
  Changed(AChanges);
}

void TdxWizardControlOptionsViewStyleAero::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsViewStyleAero*>(Source)) {
    SetEnableTitleAero(S->EnableTitleAero());
    FTitle->Assign(S->Title());
  }
}

// Image

void TdxWizardControlImage::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FImage = New<TdxSkinImage>(nullptr);
  FImage->OnChange = TNotifyEvent(this, &TdxWizardControlImage::ImageChangeHandler);
}

void TdxWizardControlImage::Destroy() {
  FreeAndNil(FImage);
  inherited::Destroy();
}

void TdxWizardControlImage::ImageChangeHandler(TObject*) { Changed({wccLayout}); }

void TdxWizardControlImage::Draw(TcxCanvas* ACanvas, const TRect& ARect) {
  if (!Empty()) FImage->Draw(ACanvas->Handle(), ARect);
}

void TdxWizardControlImage::Reset() {
  BeginUpdate();
  FImage->Clear();
  FImage->Margins()->SetMargin(TRect{});
  Changed({wccLayout});
  EndUpdate();
}

bool TdxWizardControlImage::Empty() const { return FImage->Empty(); }
Integer TdxWizardControlImage::Width() const { return FImage->Size().cx; }
Integer TdxWizardControlImage::Height() const { return FImage->Size().cy; }
TdxSmartImage* TdxWizardControlImage::Image() const { return FImage->Texture(); }

void TdxWizardControlImage::SetImage(TdxSmartImage* Value) {
  FImage->Texture()->Assign(Value);
  FImage->Changed();
}

void TdxWizardControlImage::SetStretch(TdxSkinStretchMode Value) {
  if (Value == FImage->Stretch()) return;
  FImage->SetStretch(Value);
  Changed({wccLayout});
}

void TdxWizardControlImage::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlImage*>(Source)) {
    SetImage(S->Image());
    SetMargins(S->Margins());
    Changed({wccLayout});
  }
}

// Header

void TdxWizardControlHeader::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FBackgroundImage = New<TdxWizardControlImage>(this);
  FBackgroundImage->SetOnChange(TdxWizardControlChangeEvent(this, &TdxWizardControlHeader::BackgroundImageChangeHandler));
  FDescriptionFont = New<TFont>();
  FDescriptionFont->SetColor(clDefault);
  FDescriptionFont->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::DescriptionFontChangeHandler);
  FGlyph = New<TdxSmartImage>();
  FGlyph->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::GlyphChangeHandler);
  FTitleFont = New<TFont>();
  FTitleFont->SetColor(clDefault);
  FTitleFont->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::TitleFontChangeHandler);
}

void TdxWizardControlHeader::Destroy() {
  FreeAndNil(FTitleFont);
  FreeAndNil(FGlyph);
  FreeAndNil(FDescriptionFont);
  FreeAndNil(FBackgroundImage);
  inherited::Destroy();
}

void TdxWizardControlHeader::Assigned(TdxWizardControlHeaderAssignedValue V) {
  if (!FResetting) FAssignedValues += V;
  Changed({wccLayout});
}

void TdxWizardControlHeader::BackgroundImageChangeHandler(TdxWizardControlCustomPersistent*, TdxWizardControlChanges) {
  Assigned(wchvBackgroundImage);
}
void TdxWizardControlHeader::DescriptionFontChangeHandler(TObject*) { Assigned(wchvDescriptionFont); }
void TdxWizardControlHeader::GlyphChangeHandler(TObject*) { Assigned(wchvGlyph); }
void TdxWizardControlHeader::TitleFontChangeHandler(TObject*) { Assigned(wchvTitleFont); }

void TdxWizardControlHeader::SetDescriptionOffset(Integer Value) {
  if (Value == FDescriptionOffset && IsAssigned(wchvDescriptionOffset)) return;
  FDescriptionOffset = Value;
  Assigned(wchvDescriptionOffset);
}

void TdxWizardControlHeader::SetDescriptionVisibility(TdxWizardControlElementVisibility Value) {
  if (Value == FDescriptionVisibility && IsAssigned(wchvDescriptionVisibility)) return;
  FDescriptionVisibility = Value;
  Assigned(wchvDescriptionVisibility);
}

void TdxWizardControlHeader::SetGlyphVisibility(TdxWizardControlElementVisibility Value) {
  if (Value == FGlyphVisibility && IsAssigned(wchvGlyphVisibility)) return;
  FGlyphVisibility = Value;
  Assigned(wchvGlyphVisibility);
}

namespace {
void ResetFont(TFont* AFont) {
  TOwned<TFont> ADefault(New<TFont>());
  ADefault->SetColor(clDefault);
  AFont->Assign(ADefault.get());
}
}  // namespace

void TdxWizardControlHeader::SetAssignedValues(TdxWizardControlHeaderAssignedValues Value) {
  if (Value == FAssignedValues) return;
  BeginUpdate();
  FResetting = true;
  try {
    auto Leaves = [&](TdxWizardControlHeaderAssignedValue V) { return IsAssigned(V) && !Value.Contains(V); };
    if (Leaves(wchvBackgroundImage)) FBackgroundImage->Reset();
    if (Leaves(wchvGlyph)) FGlyph->Clear();
    if (Leaves(wchvTitleFont)) ResetFont(FTitleFont);
    if (Leaves(wchvDescriptionFont)) ResetFont(FDescriptionFont);
    if (Leaves(wchvDescriptionOffset)) FDescriptionOffset = 0;
    if (Leaves(wchvDescriptionVisibility)) FDescriptionVisibility = wcevDefault;
    if (Leaves(wchvGlyphVisibility)) FGlyphVisibility = wcevDefault;
    FAssignedValues = Value;
    Changed({wccLayout});
  } catch (...) {
    FResetting = false;
    EndUpdate();
    throw;
  }
  FResetting = false;
  EndUpdate();
}

void TdxWizardControlHeader::ChangeScale(Integer M, Integer D) {
  if (D == 0) return;
  if (IsAssigned(wchvDescriptionFont)) FDescriptionFont->SetHeight(MulDiv(FDescriptionFont->Height(), M, D));
  if (IsAssigned(wchvTitleFont)) FTitleFont->SetHeight(MulDiv(FTitleFont->Height(), M, D));
}

void TdxWizardControlHeader::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlHeader*>(Source)) {
    SetBackgroundImage(S->BackgroundImage());
    SetDescriptionFont(S->DescriptionFont());
    SetDescriptionVisibility(S->DescriptionVisibility());
    SetDescriptionOffset(S->DescriptionOffset());
    SetTitleFont(S->TitleFont());
    SetGlyph(S->Glyph());
    SetGlyphVisibility(S->GlyphVisibility());
    SetAssignedValues(S->AssignedValues());
  }
}

void TdxWizardControlPageHeader::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FTitle = cxGetResourceString(sdxWizardControlPageDefaultTitle);
  FDescription = cxGetResourceString(sdxWizardControlPageDefaultDescription);
}

void TdxWizardControlPageHeader::SetDescription(const String& Value) {
  if (Value == FDescription) return;
  FDescription = Value;
  Changed({wccLayout});
}

void TdxWizardControlPageHeader::SetTitle(const String& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  Changed({wccLayout});
}

bool TdxWizardControlPageHeader::IsDescriptionStored() const {
  return FDescription != cxGetResourceString(sdxWizardControlPageDefaultDescription);
}

bool TdxWizardControlPageHeader::IsTitleStored() const {
  return FTitle != cxGetResourceString(sdxWizardControlPageDefaultTitle);
}

void TdxWizardControlPageHeader::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // An empty string is no published value, yet an emptied text must survive.
  Filer->DefineProperty(
      u"Title", [this](TReader* R) { SetTitle(R->ReadString()); }, [this](TWriter* W) { W->WriteString(FTitle); },
      IsTitleStored() && FTitle.empty());
  Filer->DefineProperty(
      u"Description", [this](TReader* R) { SetDescription(R->ReadString()); },
      [this](TWriter* W) { W->WriteString(FDescription); }, IsDescriptionStored() && FDescription.empty());
}

void TdxWizardControlPageHeader::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlPageHeader*>(Source)) {
    SetAssignedValues(S->AssignedValues());
    SetDescription(S->Description());
    SetTitle(S->Title());
  }
}

// Watermark

void TdxWizardControlWatermark::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FBackgroundImage = New<TdxWizardControlImage>(this);
  FBackgroundImage->SetOnChange(
      TdxWizardControlChangeEvent(this, &TdxWizardControlWatermark::BackgroundImageChangeHandler));
}

void TdxWizardControlWatermark::Destroy() {
  FreeAndNil(FBackgroundImage);
  inherited::Destroy();
}

void TdxWizardControlWatermark::BackgroundImageChangeHandler(TdxWizardControlCustomPersistent*,
                                                             TdxWizardControlChanges AChanges) {
  BeginUpdate();
  if (!FResetting) FAssignedValues += wcwavBackgroundImage;
  Changed(AChanges);
  EndUpdate();
}

void TdxWizardControlWatermark::SetVisibility(TdxWizardControlElementVisibility Value) {
  BeginUpdate();
  FAssignedValues += wcwavVisibility;
  if (Value != FVisibility) {
    FVisibility = Value;
    Changed({wccLayout});
  }
  EndUpdate();
}

void TdxWizardControlWatermark::SetAssignedValues(TdxWizardControlWatermarkAssignedValues Value) {
  if (Value == FAssignedValues) return;
  BeginUpdate();
  FResetting = true;
  if (FAssignedValues.Contains(wcwavBackgroundImage) && !Value.Contains(wcwavBackgroundImage))
    FBackgroundImage->Reset();
  if (FAssignedValues.Contains(wcwavVisibility) && !Value.Contains(wcwavVisibility)) FVisibility = wcevDefault;
  FResetting = false;
  FAssignedValues = Value;
  Changed({wccLayout});
  EndUpdate();
}

void TdxWizardControlWatermark::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlWatermark*>(Source)) {
    SetBackgroundImage(S->BackgroundImage());
    SetVisibility(S->Visibility());
    SetAssignedValues(S->AssignedValues());
  }
}

// Info panel

void TdxWizardControlInfoPanel::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FFont = New<TFont>();
  FFont->SetColor(clDefault);
  FFont->OnChange = TNotifyEvent(this, &TdxWizardControlInfoPanel::FontChangeHandler);
}

void TdxWizardControlInfoPanel::Destroy() {
  FreeAndNil(FFont);
  inherited::Destroy();
}

void TdxWizardControlInfoPanel::FontChangeHandler(TObject*) {
  FFontChanged = true;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::ChangeScale(Integer M, Integer D) {
  if (FFontChanged && D != 0) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TdxWizardControlInfoPanel::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed({wccContent});
}

void TdxWizardControlInfoPanel::SetHyperlink(const String& Value) {
  if (Value == FHyperlink) return;
  FHyperlink = Value;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::SetHyperlinkColor(TColor Value) {
  if (Value == FHyperlinkColor) return;
  FHyperlinkColor = Value;
  Changed({wccContent});
}

void TdxWizardControlInfoPanel::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed({wccStruct});
}

void TdxWizardControlInfoPanel::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlInfoPanel*>(Source)) {
    SetCaption(S->Caption());
    SetEnabled(S->Enabled());
    if (S->FontChanged()) SetFont(S->Font());
    SetHyperlink(S->Hyperlink());
    SetHyperlinkColor(S->HyperlinkColor());
    SetVisible(S->Visible());
  }
}

// ---------------------------------------------------------------------------
// Cells

void TdxWizardControlCellViewInfo::Destroy() {
  TdxCustomWizardControl* AControl = WizardControl();
  if (AControl && AControl->Controller()) AControl->Controller()->CellRemoving(this);
  inherited::Destroy();
}

bool TdxWizardControlCellViewInfo::CanDrawContent() {
  TdxWizardControlAnimationController* A = WizardControl()->AnimationController();
  return !(A && A->SuppressContentDrawing());
}

bool TdxWizardControlCellViewInfo::IsFocused() { return WizardControl()->Controller()->FocusedCell() == this; }
bool TdxWizardControlCellViewInfo::IsHot() { return WizardControl()->Controller()->HotCell() == this; }
bool TdxWizardControlCellViewInfo::IsPressed() { return WizardControl()->Controller()->PressedCell() == this; }

bool TdxWizardControlCellViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  if (!Visible() || !cxRectPtIn(FBounds, AHitTest->HitPoint())) return false;
  AHitTest->SetHitObject(this);
  return true;
}

void TdxWizardControlCellViewInfo::Invalidate() {
  if (Visible()) WizardControl()->InvalidateRect(FBounds, true);
}

void TdxWizardControlCellViewInfo::Draw(TcxCanvas* ACanvas) {
  if (!Visible() || !ACanvas->RectVisible(FBounds)) return;
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(FBounds);
    DrawBackground(ACanvas);
    if (CanDrawContent()) DrawContent(ACanvas);
    DrawChildren(ACanvas);
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

void TdxWizardControlCellViewInfo::SetBounds(const TRect& R) {
  FBounds = R;
  Calculate();
}

TdxWizardControlCustomPainter* TdxWizardControlCellViewInfo::Painter() { return ViewInfo()->Painter(); }
TdxWizardControlViewInfo* TdxWizardControlCellViewInfo::ViewInfo() { return WizardControl()->ViewInfo(); }

void TdxWizardControlCellViewInfoList::Clear() {
  // A cell being freed asks the controller to forget it; take it out first.
  while (!FItems.empty()) {
    TdxWizardControlCellViewInfo* ACell = FItems.back();
    FItems.pop_back();
    ACell->Free();
  }
}

void TdxWizardControlCellViewInfoList::Draw(TcxCanvas* ACanvas) {
  for (TdxWizardControlCellViewInfo* C : FItems) C->Draw(ACanvas);
}

bool TdxWizardControlCellViewInfoList::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  for (TdxWizardControlCellViewInfo* C : FItems)
    if (C->CalculateHitTest(AHitTest)) return true;
  return false;
}

bool TdxWizardControlCellViewInfoList::ProcessDialogChar(Word ACharCode) {
  for (TdxWizardControlCellViewInfo* C : FItems)
    if (C->ProcessDialogChar(ACharCode)) return true;
  return false;
}

void TdxWizardControlCellViewInfoList::RefreshState() {
  for (TdxWizardControlCellViewInfo* C : FItems) C->RefreshState();
}

Integer TdxWizardControlCellViewInfoList::MaxMeasureHeight() {
  Integer R = 0;
  for (TdxWizardControlCellViewInfo* C : FItems) R = std::max(R, C->MeasureHeight());
  return R;
}

Integer TdxWizardControlCellViewInfoList::MaxMeasureWidth() {
  Integer R = 0;
  for (TdxWizardControlCellViewInfo* C : FItems) R = std::max(R, C->MeasureWidth());
  return R;
}

void TdxWizardControlContainerCellViewInfo::Destroy() {
  FCellList.Clear();
  inherited::Destroy();
}

bool TdxWizardControlContainerCellViewInfo::ProcessDialogChar(Word ACharCode) {
  return inherited::ProcessDialogChar(ACharCode) || FCellList.ProcessDialogChar(ACharCode);
}

bool TdxWizardControlContainerCellViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  return inherited::CalculateHitTest(AHitTest) && FCellList.CalculateHitTest(AHitTest);
}

void TdxWizardControlContainerCellViewInfo::RefreshState() {
  inherited::RefreshState();
  FCellList.RefreshState();
}

// Button cell

void TdxWizardControlButtonFadingHelper::Create(TdxWizardControlButtonViewInfo* AButtonViewInfo) {
  inherited::Create();
  FButtonViewInfo = AButtonViewInfo;
}

bool TdxWizardControlButtonFadingHelper::CanFade() {
  return FButtonViewInfo->IsFadingAvailable() && !FButtonViewInfo->WizardControl()->IsDesigning();
}

void TdxWizardControlButtonFadingHelper::DrawFadeImage() { FButtonViewInfo->Invalidate(); }

TcxBitmap* TdxWizardControlButtonFadingHelper::PrepareImage(TcxButtonState AState) {
  const TRect R = FButtonViewInfo->Bounds();
  TcxBitmap* B = New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R), true);
  B->cxCanvas()->SetWindowOrg(TPoint{R.Left, R.Top});
  FButtonViewInfo->DrawButtonBackground(B->cxCanvas(), R, AState);
  B->cxCanvas()->SetWindowOrg(TPoint{});
  return B;
}

void TdxWizardControlButtonFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  const bool AIsDefault = FButtonViewInfo->IsDefault() || FButtonViewInfo->IsFocused();
  AFadeOutImage = PrepareImage(AIsDefault ? cxbsDefault : cxbsNormal);
  AFadeInImage = PrepareImage(cxbsHot);
}

void TdxWizardControlButtonViewInfo::Create(TdxCustomWizardControl* AWizardControl,
                                            TdxWizardControlCustomButton* AButton) {
  inherited::Create(AWizardControl);
  FButton = AButton;
  FFadingHelper = New<TdxWizardControlButtonFadingHelper>(this);
}

void TdxWizardControlButtonViewInfo::Destroy() {
  FreeAndNil(FFadingHelper);
  inherited::Destroy();
}

bool TdxWizardControlButtonViewInfo::HasGlyph() {
  if (!FButton->Glyph()->Empty()) return true;
  TCustomImageList* AImages = WizardControl()->Buttons()->Images();
  return AImages && FButton->ImageIndex() >= 0 && FButton->ImageIndex() < AImages->Count();
}

TSize TdxWizardControlButtonViewInfo::GlyphSize() {
  if (!FButton->Glyph()->Empty()) return cxGetValueCurrentDPI(FButton->Glyph()->Size());
  if (HasGlyph()) {
    TCustomImageList* AImages = WizardControl()->Buttons()->Images();
    return cxGetValueCurrentDPI(TSize{AImages->Width(), AImages->Height()});
  }
  return TSize{};
}

void TdxWizardControlButtonViewInfo::Calculate() {
  CalculateCaptionRect();
  CalculateGlyphRect();
}

void TdxWizardControlButtonViewInfo::CalculateCaptionRect() { FCaptionRect = cxRectContent(FBounds, GetMargins()); }

void TdxWizardControlButtonViewInfo::CalculateGlyphRect() {
  if (!HasGlyph()) {
    FGlyphRect = TRect{};
    return;
  }
  const TRect C = cxRectContent(FBounds, GetMargins());
  TSize S = GlyphSize();
  if (cxRectWidth(C) < S.cx || cxRectHeight(C) < S.cy) S = cxSize(cxRectProportionalStretch(C, S));
  const Integer AGap = cxGetValueCurrentDPI(2);
  switch (FButton->GlyphAlignment()) {
    case blGlyphRight:
      FGlyphRect = cxRectCenterVertically(cxRectSetRight(C, C.Right, S.cx), S.cy);
      FCaptionRect.Right = FGlyphRect.Left - AGap;
      break;
    case blGlyphTop:
      FGlyphRect = cxRectCenterHorizontally(cxRectSetTop(C, C.Top, S.cy), S.cx);
      FCaptionRect.Top = FGlyphRect.Bottom + AGap;
      break;
    case blGlyphBottom:
      FGlyphRect = cxRectCenterHorizontally(cxRectSetBottom(C, C.Bottom, S.cy), S.cx);
      FCaptionRect.Bottom = FGlyphRect.Top - AGap;
      break;
    default:
      FGlyphRect = cxRectCenterVertically(cxRectSetLeft(C, C.Left, S.cx), S.cy);
      FCaptionRect.Left = FGlyphRect.Right + AGap;
      break;
  }
}

Integer TdxWizardControlButtonViewInfo::MeasureWidth() {
  if (FButton->Width() > 0) return cxGetValueCurrentDPI(FButton->Width());
  const Integer ACommon = WizardControl()->Buttons()->Common()->Width();
  return cxGetValueCurrentDPI(ACommon > 0 ? ACommon : dxWizardControlDefaultButtonWidth);
}

Integer TdxWizardControlButtonViewInfo::MeasureHeight() {
  const Integer ACommon = WizardControl()->Buttons()->Common()->Height();
  if (ACommon >= 1) return cxGetValueCurrentDPI(ACommon);
  const TRect M = GetMargins();
  const Integer ATextHeight = cxTextHeight(WizardControl()->Font());
  const TSize AGlyph = GlyphSize();
  Integer H;
  if (FButton->GlyphAlignment() == blGlyphTop || FButton->GlyphAlignment() == blGlyphBottom)
    H = M.Top + M.Bottom + ATextHeight + (HasGlyph() ? AGlyph.cy + cxGetValueCurrentDPI(2) : 0);
  else
    H = M.Top + M.Bottom + std::max(AGlyph.cy, ATextHeight);
  // A glyph wider than the button shrinks, and the button's height with it.
  const Integer W = MeasureWidth();
  if (AGlyph.cx > 0 && W < AGlyph.cx) H = Integer(Int64(H) * W / AGlyph.cx);
  return H;
}

bool TdxWizardControlButtonViewInfo::IsDefault() {
  TdxWizardControlViewInfo* V = ViewInfo();
  return !WizardControl()->Controller()->FocusedCell() && V &&
         V->CommandAreaViewInfo()->GetActualNextButtonViewInfo() == this;
}

bool TdxWizardControlButtonViewInfo::CanFocus() { return FButton->GetActuallyEnabled() && Visible(); }

TcxButtonState TdxWizardControlButtonViewInfo::CalculateState() {
  if (!FButton->GetActuallyEnabled()) return cxbsDisabled;
  if (IsPressed() && (!WizardControl()->MouseCapture() || IsHot())) return cxbsPressed;
  if (IsHot()) return cxbsHot;
  if (IsDefault() || IsFocused()) return cxbsDefault;
  return cxbsNormal;
}

void TdxWizardControlButtonViewInfo::RefreshState() { SetState(CalculateState()); }

void TdxWizardControlButtonViewInfo::SetState(TcxButtonState Value) {
  if (Value == FState) return;
  FFadingHelper->CheckStartFading(FState, Value);
  FState = Value;
  Invalidate();
}

bool TdxWizardControlButtonViewInfo::IsFadingAvailable() { return Painter()->GetIsFadingAvailable(); }

void TdxWizardControlButtonViewInfo::DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  Painter()->DrawButton(ACanvas, R, AState);
}

void TdxWizardControlButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  if (!FFadingHelper->DrawImage(ACanvas->Handle(), FBounds)) DrawButtonBackground(ACanvas, FBounds, FState);
  const TPoint AOffset = Painter()->GetButtonOffset(FState);
  if (!cxRectIsEmpty(FGlyphRect)) {
    TBitmap* AGlyph = FButton->Glyph()->Empty() ? nullptr : FButton->Glyph()->GetAsBitmap();
    try {
      const TRect R = cxRectOffset(FGlyphRect, AOffset);
      cxDrawImage(ACanvas, R, R, AGlyph, WizardControl()->Buttons()->Images(), FButton->ImageIndex(),
                  FState == cxbsDisabled ? idmDisabled : idmNormal, true);
    } catch (...) {
      FreeObj(AGlyph);
      throw;
    }
    FreeObj(AGlyph);
  }
  ACanvas->Font()->Assign(WizardControl()->Font());
  ACanvas->Font()->SetColor(Painter()->GetButtonTextColor(FState));
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->DrawTexT(FButton->Caption(), cxRectOffset(FCaptionRect, AOffset),
                    cxAlignHCenter | cxAlignVCenter | cxSingleLine | cxShowPrefix);
  ACanvas->Brush()->SetStyle(bsSolid);
  if (IsFocused()) ACanvas->DrawFocusRect(Painter()->GetButtonFocusRect(ACanvas, FBounds));
}

bool TdxWizardControlButtonViewInfo::ProcessDialogChar(Word ACharCode) {
  if (!CanFocus()) return false;
  TdxWizardControlController* AController = WizardControl()->Controller();
  if (ACharCode == VK_RETURN) {
    if (!IsDefault() && !IsFocused()) return false;
    AController->ProcessClick(this);
    return true;
  }
  if (!IsAccel(ACharCode, FButton->Caption())) return false;
  AController->ProcessAccel(this);
  return true;
}

// Info panel cell

void TdxWizardControlInfoPanelViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FInfoPanel = AWizardControl->InfoPanel();
}

Integer TdxWizardControlInfoPanelViewInfo::MeasureHeight() {
  return cxTextHeight(FInfoPanel->Font()) + cxGetValueCurrentDPI(4);
}

Integer TdxWizardControlInfoPanelViewInfo::MeasureWidth() {
  return cxTextWidth(FInfoPanel->Font(), FInfoPanel->Caption()) + cxGetValueCurrentDPI(4);
}

void TdxWizardControlInfoPanelViewInfo::RefreshState() {
  TcxButtonState AState = cxbsNormal;
  if (IsHot()) AState = IsPressed() ? cxbsPressed : cxbsHot;
  if (AState == FState) return;
  FState = AState;
  Invalidate();
}

bool TdxWizardControlInfoPanelViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  if (!inherited::CalculateHitTest(AHitTest)) return false;
  if (FInfoPanel->IsHyperlinkMode()) AHitTest->SetCursor(crHandPoint);
  return true;
}

void TdxWizardControlInfoPanelViewInfo::DrawContent(TcxCanvas* ACanvas) {
  ACanvas->SaveState();
  try {
    const bool AHyperlink = FInfoPanel->IsHyperlinkMode();
    ACanvas->Font()->Assign(FInfoPanel->Font());
    if (AHyperlink && FState == cxbsHot) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + fsUnderline);
    TColor AColor;
    if (AHyperlink)
      AColor = FInfoPanel->HyperlinkColor() == clDefault ? Painter()->GetHyperlinkColor() : FInfoPanel->HyperlinkColor();
    else if (FInfoPanel->Enabled())
      AColor = Painter()->GetCommandAreaTextColor();
    else
      AColor = Painter()->GetCommandAreaDisabledTextColor();
    ACanvas->Font()->SetColor(AColor);
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->DrawTexT(FInfoPanel->Caption(), FBounds, cxAlignLeft | cxAlignVCenter | cxSingleLine | cxShowEndEllipsis,
                      FInfoPanel->Enabled() || Painter()->GetIsSkinUsed());
  } catch (...) {
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
}

// Command area

void TdxWizardControlCustomCommandAreaViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  if (AWizardControl->InfoPanel()->Visible()) {
    FInfoPanelViewInfo = New<TdxWizardControlInfoPanelViewInfo>(AWizardControl);
    FCellList.Add(FInfoPanelViewInfo);
  }
  TdxWizardControlButtons* B = AWizardControl->Buttons();
  FHelpButtonViewInfo = AddButton(B->Help());
  FNextButtonViewInfo = AddButton(B->Next());
  FFinishButtonViewInfo = AddButton(B->Finish());
  FCancelButtonViewInfo = AddButton(B->Cancel());
  TdxWizardControlCustomButtonCollection* ACustom = B->CustomButtons()->Buttons();
  for (Integer I = ACustom->Count() - 1; I >= 0; --I)
    if (TdxWizardControlButtonViewInfo* ACell = AddButton(ACustom->Items(I)->Button()))
      FCustomButtonViewInfos.push_back(ACell);
}

TdxWizardControlButtonViewInfo* TdxWizardControlCustomCommandAreaViewInfo::AddButton(
    TdxWizardControlCustomButton* AButton) {
  if (!AButton->Visible()) return nullptr;
  auto* ACell = New<TdxWizardControlButtonViewInfo>(WizardControl(), AButton);
  FCellList.Add(ACell);
  return ACell;
}

TdxWizardControlButtonViewInfo* TdxWizardControlCustomCommandAreaViewInfo::GetActualNextButtonViewInfo() {
  return WizardControl()->CanGoToNextPage() ? FNextButtonViewInfo : FFinishButtonViewInfo;
}

bool TdxWizardControlCustomCommandAreaViewInfo::HasCustomButtonsAlignedLeft() {
  TdxWizardControlCustomButtons* C = WizardControl()->Buttons()->CustomButtons();
  return C->Buttons()->Count() > 0 && C->Alignment() == wccbaLeft;
}

bool TdxWizardControlCustomCommandAreaViewInfo::HasCustomButtonsAlignedRight() {
  TdxWizardControlCustomButtons* C = WizardControl()->Buttons()->CustomButtons();
  return C->Buttons()->Count() > 0 && C->Alignment() == wccbaRight;
}

void TdxWizardControlCustomCommandAreaViewInfo::Calculate() {
  TRect C = cxRectContent(FBounds, GetContentMargins());
  CalculateButtonsMaxMeasureHeight();
  CalculateButtons(C);
  CalculateInfoPanel(C);
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateButtons(TRect&) {
  if (FNextButtonViewInfo) FNextButtonViewInfo->SetBounds(TRect{});
  if (FFinishButtonViewInfo) FFinishButtonViewInfo->SetBounds(TRect{});
}

bool TdxWizardControlCustomCommandAreaViewInfo::AlignButtonToRightSide(TdxWizardControlCellViewInfo* ACell,
                                                                       TRect& R) {
  if (!ACell) return false;
  ACell->SetBounds(cxRectCenterVertically(cxRectSetRight(R, R.Right, ACell->MeasureWidth()), FButtonsMaxMeasureHeight));
  R.Right = ACell->Bounds().Left;
  return true;
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateCustomButtons(TRect& R) {
  for (size_t I = 0; I < FCustomButtonViewInfos.size(); ++I) {
    AlignButtonToRightSide(FCustomButtonViewInfos[I], R);
    R.Right -= I + 1 < FCustomButtonViewInfos.size() ? GetIndentBetweenElementsInGroup() : GetIndentBetweenGroups();
  }
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateInfoPanel(const TRect& R) {
  if (!FInfoPanelViewInfo) return;
  FInfoPanelViewInfo->SetBounds(
      cxRectSetWidth(R, std::max<Integer>(0, std::min(FInfoPanelViewInfo->MeasureWidth(), cxRectWidth(R)))));
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateButtonsMaxMeasureHeight() {
  Integer H = 0;
  auto Take = [&H](TdxWizardControlCellViewInfo* C) {
    if (C) H = std::max(H, C->MeasureHeight());
  };
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible()) {
    Take(FNextButtonViewInfo);
    Take(FFinishButtonViewInfo);
  } else {
    Take(GetActualNextButtonViewInfo());
  }
  Take(FCancelButtonViewInfo);
  Take(FHelpButtonViewInfo);
  Take(BackButtonViewInfo());
  for (TdxWizardControlButtonViewInfo* C : FCustomButtonViewInfos) Take(C);
  FButtonsMaxMeasureHeight = H;
}

Integer TdxWizardControlCustomCommandAreaViewInfo::MeasureHeight() {
  const TRect M = GetContentMargins();
  return M.Top + M.Bottom + FCellList.MaxMeasureHeight();
}

Integer TdxWizardControlCustomCommandAreaViewInfo::WidthWithIndent(TdxWizardControlCellViewInfo* ACell,
                                                                   Integer AIndent) {
  return ACell ? ACell->MeasureWidth() + AIndent : 0;
}

Integer TdxWizardControlCustomCommandAreaViewInfo::MeasureWidth() {
  const TRect M = GetContentMargins();
  const Integer AInGroup = GetIndentBetweenElementsInGroup();
  const Integer ABetweenGroups = GetIndentBetweenGroups();
  Integer W = M.Left + M.Right + (FInfoPanelViewInfo ? FInfoPanelViewInfo->MeasureWidth() : 0);
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible())
    W += WidthWithIndent(FNextButtonViewInfo, AInGroup) + WidthWithIndent(FFinishButtonViewInfo, AInGroup);
  else
    W += WidthWithIndent(GetActualNextButtonViewInfo(), AInGroup);
  W += WidthWithIndent(FCancelButtonViewInfo, ABetweenGroups) + WidthWithIndent(FHelpButtonViewInfo, ABetweenGroups);
  for (TdxWizardControlButtonViewInfo* C : FCustomButtonViewInfos) W += WidthWithIndent(C, AInGroup);
  W += WidthWithIndent(BackButtonViewInfo(), AInGroup);
  return W;
}

void TdxWizardControlCustomCommandAreaViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  Painter()->DrawCommandAreaBackground(ACanvas, FBounds);
}

// Header cell

TdxWizardControlHeader* TdxWizardControlCustomHeaderViewInfo::GetActualSettings(
    TdxWizardControlHeaderAssignedValue AValue) {
  TdxCustomWizardControl* W = WizardControl();
  if (W->ActivePage() && W->ActivePage()->Header()->AssignedValues().Contains(AValue))
    return W->ActivePage()->Header();
  if (W->Header()->AssignedValues().Contains(AValue)) return W->Header();
  return nullptr;
}

TdxWizardControlElementVisibility TdxWizardControlCustomHeaderViewInfo::ActualVisibility(
    TdxWizardControlHeaderAssignedValue AValue) {
  TdxWizardControlHeader* H = GetActualSettings(AValue);
  if (!H) return wcevDefault;
  return AValue == wchvGlyphVisibility ? H->GlyphVisibility() : H->DescriptionVisibility();
}

TFont* TdxWizardControlCustomHeaderViewInfo::TitleFont() {
  TdxWizardControlHeader* H = GetActualSettings(wchvTitleFont);
  return H ? H->TitleFont() : Painter()->HeaderTitleFont();
}

TFont* TdxWizardControlCustomHeaderViewInfo::DescriptionFont() {
  TdxWizardControlHeader* H = GetActualSettings(wchvDescriptionFont);
  return H ? H->DescriptionFont() : Painter()->HeaderDescriptionFont();
}

Integer TdxWizardControlCustomHeaderViewInfo::DescriptionOffset() {
  TdxWizardControlHeader* H = GetActualSettings(wchvDescriptionOffset);
  return cxGetValueCurrentDPI(H ? H->DescriptionOffset() : Painter()->GetHeaderDescriptionOffset());
}

TdxSmartImage* TdxWizardControlCustomHeaderViewInfo::Glyph() {
  TdxWizardControlHeader* H = GetActualSettings(wchvGlyph);
  return H ? H->Glyph() : nullptr;
}

TSize TdxWizardControlCustomHeaderViewInfo::GlyphSize() {
  TdxSmartImage* G = Glyph();
  return G && !G->Empty() ? cxGetValueCurrentDPI(G->Size()) : TSize{};
}

TdxWizardControlImage* TdxWizardControlCustomHeaderViewInfo::BackgroundImage() {
  TdxWizardControlHeader* H = GetActualSettings(wchvBackgroundImage);
  return H ? H->BackgroundImage() : nullptr;
}

bool TdxWizardControlCustomHeaderViewInfo::GetBackgroundImageIsAvailable() {
  TdxWizardControlImage* I = BackgroundImage();
  return I && !I->Empty();
}

Integer TdxWizardControlCustomHeaderViewInfo::MeasureHeight() {
  if (!WizardControl()->ActivePage()) return 0;
  Integer H = cxTextHeight(TitleFont());
  if (GetDescriptionIsVisible()) H += 2 * cxTextHeight(DescriptionFont()) + 2;
  if (GetGlyphIsVisible()) H = std::max(H, GlyphSize().cy);
  const TRect M = GetContentMargins();
  return H + M.Top + M.Bottom;
}

void TdxWizardControlCustomHeaderViewInfo::Calculate() {
  const TRect C = cxRectContent(FBounds, GetContentMargins());
  if (GetGlyphIsVisible())
    FGlyphRect = cxRectCenterVertically(cxRectSetRight(C, C.Right, GlyphSize().cx), GlyphSize().cy);
  else
    FGlyphRect = cxRectSetLeft(C, C.Right, 0);
  FTitleRect = C;
  FTitleRect.Right = FGlyphRect.Left - GetIndentBetweenElemenets();
  if (GetDescriptionIsVisible()) {
    FTitleRect = cxRectSetHeight(FTitleRect, cxTextHeight(TitleFont()));
    FDescriptionRect = C;
    FDescriptionRect.Right = FTitleRect.Right;
    FDescriptionRect.Top = FTitleRect.Bottom + 2;
    FDescriptionRect.Left += DescriptionOffset();
  } else {
    FDescriptionRect = TRect{};
  }
}

void TdxWizardControlCustomHeaderViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  Painter()->DrawHeaderBackground(ACanvas, FBounds);
  if (GetBackgroundImageIsAvailable()) BackgroundImage()->Draw(ACanvas, FBounds);
}

namespace {
void DrawHeaderText(TcxCanvas* ACanvas, const String& AText, const TRect& R, TFont* AFont, TColor ADefaultColor,
                    Integer AFlags) {
  if (cxRectIsEmpty(R) || AText.empty()) return;
  ACanvas->Font()->Assign(AFont);
  ACanvas->Font()->SetColor(AFont->Color() == clDefault ? ADefaultColor : AFont->Color());
  ACanvas->DrawTexT(AText, R, AFlags);
}
}  // namespace

void TdxWizardControlCustomHeaderViewInfo::DrawContent(TcxCanvas* ACanvas) {
  TdxWizardControlCustomPage* APage = WizardControl()->ActivePage();
  if (!APage) return;
  TdxSmartImage* G = Glyph();
  if (G && !cxRectIsEmpty(FGlyphRect)) G->StretchDraw(ACanvas->Handle(), FGlyphRect, 255);
  ACanvas->Brush()->SetStyle(bsClear);
  DrawHeaderText(ACanvas, APage->Header()->Title(), FTitleRect, TitleFont(), Painter()->GetHeaderTitleTextColor(),
                 cxAlignLeft | cxAlignVCenter | cxSingleLine | cxShowEndEllipsis);
  DrawHeaderText(ACanvas, APage->Header()->Description(), FDescriptionRect, DescriptionFont(),
                 Painter()->GetHeaderDescriptionTextColor(),
                 cxAlignLeft | cxAlignVCenter | cxWordBreak | cxShowEndEllipsis);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Watermark cell

TdxWizardControlImage* TdxWizardControlWatermarkViewInfo::ActualImage() {
  TdxCustomWizardControl* W = WizardControl();
  if (W->ActivePage() && W->ActivePage()->Watermark()->AssignedValues().Contains(wcwavBackgroundImage))
    return W->ActivePage()->Watermark()->BackgroundImage();
  return W->Watermark()->BackgroundImage();
}

TdxWizardControlElementVisibility TdxWizardControlWatermarkViewInfo::ActualVisibility() {
  TdxCustomWizardControl* W = WizardControl();
  if (W->ActivePage() && W->ActivePage()->Watermark()->AssignedValues().Contains(wcwavVisibility))
    return W->ActivePage()->Watermark()->Visibility();
  return W->Watermark()->Visibility();
}

bool TdxWizardControlWatermarkViewInfo::GetIsImageAvailable() { return GetIsImageVisible() && !ActualImage()->Empty(); }

Integer TdxWizardControlWatermarkViewInfo::MeasureWidth() {
  return GetIsImageAvailable() ? cxGetValueCurrentDPI(ActualImage()->Width()) : 0;
}

Integer TdxWizardControlWatermarkViewInfo::MeasureHeight() {
  return GetIsImageAvailable() ? cxGetValueCurrentDPI(ActualImage()->Height()) : 0;
}

void TdxWizardControlWatermarkViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  Painter()->DrawBackground(ACanvas, FBounds);
}

void TdxWizardControlWatermarkViewInfo::DrawContent(TcxCanvas* ACanvas) {
  if (GetIsImageAvailable()) ActualImage()->Draw(ACanvas, FBounds);
}

// Title cell

TdxWizardControlTitle* TdxWizardControlCustomTitleViewInfo::Title() {
  return WizardControl()->OptionsViewStyleAero()->Title();
}

void TdxWizardControlCustomTitleViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  if (!FIsPaintOnGlass) Painter()->DrawTitleBackground(ACanvas, FBounds);
}

// View info

void TdxWizardControlViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FPainter = CreatePainter();
  CellsCreate();
}

void TdxWizardControlViewInfo::Destroy() {
  CellsFree();
  FreeAndNil(FPainter);
  inherited::Destroy();
}

TdxWizardControlCustomTitleViewInfo* TdxWizardControlViewInfo::CreateTitleViewInfo() {
  return New<TdxWizardControlCustomTitleViewInfo>(WizardControl());
}

void TdxWizardControlViewInfo::CellsCreate() {
  FHeaderViewInfo = CreateHeaderViewInfo();
  FCommandAreaViewInfo = CreateCommandAreaViewInfo();
  FWatermarkViewInfo = CreateWatermarkViewInfo();
  FTitleViewInfo = CreateTitleViewInfo();
  FCellList.Add(FTitleViewInfo);
  FCellList.Add(FCommandAreaViewInfo);
  FCellList.Add(FHeaderViewInfo);
  FCellList.Add(FWatermarkViewInfo);
}

void TdxWizardControlViewInfo::CellsFree() {
  FHeaderViewInfo = nullptr;
  FCommandAreaViewInfo = nullptr;
  FWatermarkViewInfo = nullptr;
  FTitleViewInfo = nullptr;
  FCellList.Clear();
}

void TdxWizardControlViewInfo::RecreateCells() {
  CellsFree();
  CellsCreate();
}

void TdxWizardControlViewInfo::Calculate() {
  FBounds = WizardControl()->ClientRect();
  FContentBounds = FBounds;
  TRect R = FContentBounds;
  CalculateCells(R);
  FPageArea = R;
}

void TdxWizardControlViewInfo::CalculateCells(TRect& R) {
  CalculateTitleViewInfo(R);
  CalculateCommandArea(R);
  CalculateWatermark(R);
  CalculateHeader(R);
}

void TdxWizardControlViewInfo::CalculateTitleViewInfo(TRect& R) {
  FTitleViewInfo->SetBounds(cxRectSetHeight(R, FTitleViewInfo->MeasureHeight()));
  R.Top = FTitleViewInfo->Bounds().Bottom;
}

void TdxWizardControlViewInfo::CalculateCommandArea(TRect& R) {
  const Integer H = FCommandAreaViewInfo->MeasureHeight();
  FCommandAreaViewInfo->SetBounds(cxRectSetTop(R, R.Bottom - H, H));
  R.Bottom = FCommandAreaViewInfo->Bounds().Top;
}

void TdxWizardControlViewInfo::CalculateWatermark(TRect& R) {
  FWatermarkViewInfo->SetBounds(cxRectSetWidth(R, FWatermarkViewInfo->MeasureWidth()));
  R.Left = FWatermarkViewInfo->Bounds().Right;
}

void TdxWizardControlViewInfo::CalculateHeader(TRect& R) {
  FHeaderViewInfo->SetBounds(cxRectSetHeight(R, FHeaderViewInfo->MeasureHeight()));
  R.Top = FHeaderViewInfo->Bounds().Bottom;
}

Integer TdxWizardControlViewInfo::MeasureHeight() {
  return std::max(cxGetValueCurrentDPI(dxWizardControlMinHeight),
                  FCommandAreaViewInfo->MeasureHeight() +
                      std::max(FHeaderViewInfo->MeasureHeight(), FWatermarkViewInfo->MeasureHeight()));
}

Integer TdxWizardControlViewInfo::MeasureWidth() {
  return std::max(cxGetValueCurrentDPI(dxWizardControlMinWidth),
                  std::max(FCommandAreaViewInfo->MeasureWidth(),
                           FHeaderViewInfo->MeasureWidth() + FWatermarkViewInfo->MeasureWidth()));
}

void TdxWizardControlViewInfo::DrawBackground(TcxCanvas* ACanvas) { FPainter->DrawBackground(ACanvas, FContentBounds); }

TRect TdxWizardControlViewInfo::GetTransitionEffectAreaBounds() {
  TRect R = FBounds;
  R.Bottom = FCommandAreaViewInfo->Bounds().Top;
  return R;
}

void TdxWizardControlViewInfo::GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>&) {}

void TdxWizardControlViewInfo::AddCustomButtons(std::vector<TdxWizardControlCellViewInfo*>& AList, bool AAlignedLeft) {
  const bool AHas = AAlignedLeft ? FCommandAreaViewInfo->HasCustomButtonsAlignedLeft()
                                 : FCommandAreaViewInfo->HasCustomButtonsAlignedRight();
  if (!AHas) return;
  const auto& ACells = FCommandAreaViewInfo->CustomButtonViewInfos();
  for (auto It = ACells.rbegin(); It != ACells.rend(); ++It) AList.push_back(*It);
}

// Painter

void TdxWizardControlCustomPainter::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FHeaderDescriptionFont = New<TFont>();
  FHeaderDescriptionFont->SetColor(clDefault);
  FHeaderTitleFont = New<TFont>();
  FHeaderTitleFont->SetColor(clDefault);
  InitializeFonts();
}

void TdxWizardControlCustomPainter::Destroy() {
  FreeAndNil(FHeaderTitleFont);
  FreeAndNil(FHeaderDescriptionFont);
  inherited::Destroy();
}

TcxCustomLookAndFeelPainter* TdxWizardControlCustomPainter::LookAndFeelPainter() {
  return WizardControl()->GetLookAndFeelPainter();
}

TColor TdxWizardControlCustomPainter::GetCommandAreaDisabledTextColor() {
  const TColor C = LookAndFeelPainter()->DefaultEditorTextColor(true);
  return C == clDefault ? clGrayText : C;
}

TColor TdxWizardControlCustomPainter::GetCommandAreaTextColor() {
  return LookAndFeelPainter()->GetWindowContentTextColor();
}

TColor TdxWizardControlCustomPainter::GetHeaderTitleTextColor() {
  return LookAndFeelPainter()->DefaultContentTextColor();
}

TColor TdxWizardControlCustomPainter::GetHyperlinkColor() { return LookAndFeelPainter()->DefaultHyperlinkTextColor(); }

Integer TdxWizardControlCustomPainter::GetSeparatorSize() { return LookAndFeelPainter()->LabelLineHeight(); }

void TdxWizardControlCustomPainter::DrawBackground(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawWindowContent(ACanvas, R);
}

void TdxWizardControlCustomPainter::DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R) {
  DrawBackground(ACanvas, R);
  DrawSeparator(ACanvas, cxRectSetHeight(R, GetSeparatorSize()));
}

void TdxWizardControlCustomPainter::DrawSeparator(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawLabelLine(ACanvas, R, clDefault, clDefault, false);
}

void TdxWizardControlCustomPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  LookAndFeelPainter()->DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault, false, false);
}

TRect TdxWizardControlCustomPainter::GetButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) {
  return LookAndFeelPainter()->ButtonFocusRect(ACanvas, R);
}

TPoint TdxWizardControlCustomPainter::GetButtonOffset(TcxButtonState AState) {
  if (AState != cxbsPressed) return TPoint{};
  const Integer S = LookAndFeelPainter()->ButtonTextShift();
  return TPoint{S, S};
}

TColor TdxWizardControlCustomPainter::GetButtonTextColor(TcxButtonState AState) {
  return LookAndFeelPainter()->ButtonSymbolColor(AState, clDefault);
}

bool TdxWizardControlCustomPainter::GetIsSkinUsed() { return LookAndFeelPainter()->LookAndFeelStyle() == lfsSkin; }

bool TdxWizardControlCustomPainter::GetIsFadingAvailable() {
  return LookAndFeelPainter()->LookAndFeelStyle() == lfsNative || GetIsSkinUsed();
}

// ---------------------------------------------------------------------------
// Hit test and controller

void TdxWizardControlHitTest::Calculate(const TPoint& APoint) {
  FCursor = crDefault;
  FHitObject = nullptr;
  FHitPoint = APoint;
  if (TdxWizardControlViewInfo* V = WizardControl()->ViewInfo()) V->CalculateHitTest(this);
}

bool TdxWizardControlHitTest::HitAtButton() const {
  return dynamic_cast<TdxWizardControlButtonViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtCommandArea() const {
  return dynamic_cast<TdxWizardControlCustomCommandAreaViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtHeader() const {
  return dynamic_cast<TdxWizardControlCustomHeaderViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtInfoPanel() const {
  return dynamic_cast<TdxWizardControlInfoPanelViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtTitle() const {
  return dynamic_cast<TdxWizardControlCustomTitleViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtWatermark() const {
  return dynamic_cast<TdxWizardControlWatermarkViewInfo*>(FHitObject) != nullptr;
}
TdxWizardControlCustomButton* TdxWizardControlHitTest::HitObjectAsButton() const {
  auto* C = dynamic_cast<TdxWizardControlButtonViewInfo*>(FHitObject);
  return C ? C->Button() : nullptr;
}

void TdxWizardControlController::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FHitTest = New<TdxWizardControlHitTest>(AWizardControl);
}

void TdxWizardControlController::Destroy() {
  FreeAndNil(FHitTest);
  inherited::Destroy();
}

void TdxWizardControlController::CalculateHitTest(Integer X, Integer Y) {
  FHitTest->Calculate(TPoint{X, Y});
  WizardControl()->SetCursor(FHitTest->Cursor());
}

void TdxWizardControlController::CellRemoving(TdxWizardControlCellViewInfo* ACell) {
  if (FHotCell == ACell) FHotCell = nullptr;
  if (FPressedCell == ACell) FPressedCell = nullptr;
  if (FPrevFocusedCell == ACell) FPrevFocusedCell = nullptr;
  if (FFocusedCell == ACell) FFocusedCell = nullptr;
  if (FHitTest && FHitTest->HitObject() == ACell) FHitTest->SetHitObject(nullptr);
}

void TdxWizardControlController::ProcessAccel(TdxWizardControlCellViewInfo* ACell) {
  SetFocusedCell(ACell);
  ProcessClick(ACell);
}

void TdxWizardControlController::ProcessClick(TdxWizardControlCellViewInfo* ACell) {
  if (auto* AButton = dynamic_cast<TdxWizardControlButtonViewInfo*>(ACell))
    AButton->Button()->Click();
  else if (auto* APanel = dynamic_cast<TdxWizardControlInfoPanelViewInfo*>(ACell))
    ProcessInfoPanelClick(APanel->InfoPanel());
}

void TdxWizardControlController::ProcessInfoPanelClick(TdxWizardControlInfoPanel* AInfoPanel) {
  TdxCustomWizardControl* W = WizardControl();
  const String AHyperlink = AInfoPanel->Hyperlink();
  if (!W->DoInfoPanelClick() && !AHyperlink.empty())
    dxWizardControlShellExecute(W->HandleAllocated() ? W->Handle() : nullptr, u"open", AHyperlink);
}

void TdxWizardControlController::RefreshState() {
  if (WizardControl()->IsDestroying()) return;
  if (TdxWizardControlViewInfo* V = WizardControl()->ViewInfo()) V->RefreshState();
}

void TdxWizardControlController::FocusKill() {
  FPrevFocusedCell = FFocusedCell;
  SetFocusedCell(nullptr);
}

void TdxWizardControlController::FocusSet() {
  if (!FFocusedCell) SetFocusedCell(FPrevFocusedCell);
  if (!FFocusedCell) SetFocusedCell(FindNextFocusableCell(nullptr, true));
}

TdxWizardControlCellViewInfo* TdxWizardControlController::FindNextFocusableCell(TdxWizardControlCellViewInfo* ACell,
                                                                                bool AGoForward) {
  TdxWizardControlViewInfo* V = WizardControl()->ViewInfo();
  if (!V) return nullptr;
  std::vector<TdxWizardControlCellViewInfo*> AList;
  V->GetTabOrderList(AList);
  auto It = std::find(AList.begin(), AList.end(), ACell);
  Integer I = ACell && It != AList.end() ? Integer(It - AList.begin()) : -1;
  for (I += AGoForward ? 1 : -1; I >= 0 && I < Integer(AList.size()); I += AGoForward ? 1 : -1)
    if (AList[size_t(I)]->CanFocus()) return AList[size_t(I)];
  return nullptr;
}

void TdxWizardControlController::MoveFocus(bool AGoForward) {
  SetFocusedCell(FindNextFocusableCell(FFocusedCell, AGoForward));
}

bool TdxWizardControlController::ProcessChildKey(Word AKey, TShiftState AShift) {
  TdxWizardControlButtons* B = WizardControl()->Buttons();
  if (AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl)) {
    if (AKey == VK_LEFT) B->Back()->Click();
    if (AKey == VK_RIGHT) B->Next()->Click();
    return false;
  }
  if (AShift.Contains(ssCtrl)) return false;
  switch (AKey) {
    case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) >= 0); break;
    case VK_LEFT:
    case VK_UP: MoveFocus(false); break;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(true); break;
    default: return false;
  }
  return FFocusedCell != nullptr;
}

bool TdxWizardControlController::ProcessDialogChar(Word ACharCode) {
  TdxWizardControlViewInfo* V = WizardControl()->ViewInfo();
  return V && V->ProcessDialogChar(ACharCode);
}

// The pressed look ends before the click: the click may run for long (the
// handler's work) or rebuild the cells, so the cell is not touched after it.
void TdxWizardControlController::ClickAndForget(TdxWizardControlCellViewInfo* ACell) {
  SetPressedCell(nullptr);
  if (ACell) {
    ACell->Invalidate();
    if (WizardControl()->HandleAllocated()) WizardControl()->Update();
  }
  ProcessClick(ACell);
}

void TdxWizardControlController::KeyDown(Word AKey, TShiftState AShift) {
  if (AKey == VK_SPACE && !AShift.Contains(ssShift) && !AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl))
    SetPressedCell(FFocusedCell);
}

void TdxWizardControlController::KeyUp(Word AKey, TShiftState) {
  if (AKey != VK_SPACE) return;
  if (FPressedCell && FPressedCell == FFocusedCell)
    ClickAndForget(FPressedCell);
  else
    SetPressedCell(nullptr);
}

void TdxWizardControlController::MouseDown(TMouseButton, TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  SetPressedCell(FHitTest->HitObject());
  if (FHitTest->HitObject() && FHitTest->HitObject()->CanFocus()) SetFocusedCell(FHitTest->HitObject());
}

void TdxWizardControlController::MouseLeave() { SetHotCell(nullptr); }

void TdxWizardControlController::MouseMove(TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  SetHotCell(FHitTest->HitObject());
}

void TdxWizardControlController::MouseUp(TMouseButton, TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  if (FHitTest->HitObject() && FHitTest->HitObject() == FPressedCell)
    ClickAndForget(FPressedCell);
  else
    SetPressedCell(nullptr);
}

void TdxWizardControlController::ValidateFocusedCell() {
  if (FFocusedCell && !FFocusedCell->CanFocus()) SetFocusedCell(FindNextFocusableCell(FFocusedCell, true));
}

void TdxWizardControlController::SetFocusedCell(TdxWizardControlCellViewInfo* Value) {
  if (Value == FFocusedCell || (Value && !Value->CanFocus())) return;
  TdxWizardControlCellViewInfo* AOld = FFocusedCell;
  FFocusedCell = Value;
  RefreshState();
  if (AOld) AOld->Invalidate();
  if (Value) Value->Invalidate();
}

void TdxWizardControlController::SetHotCell(TdxWizardControlCellViewInfo* Value) {
  if (Value == FHotCell) return;
  FHotCell = Value;
  RefreshState();
}

void TdxWizardControlController::SetPressedCell(TdxWizardControlCellViewInfo* Value) {
  if (Value == FPressedCell) return;
  FPressedCell = Value;
  RefreshState();
}

// ---------------------------------------------------------------------------
// Page transitions

TdxWizardControlTransitionEffect TdxWizardControlAnimationController::GetActualTransitionEffect() {
  TdxWizardControlTransitionEffect E = WizardControl()->OptionsAnimate()->TransitionEffect();
  if (E == wcteDefault && WizardControl()->ViewInfo()) E = WizardControl()->ViewInfo()->GetDefaultTransitionEffect();
  return E == wcteDefault ? wcteNone : E;
}

bool TdxWizardControlAnimationController::GetActualResizeAnimation() {
  switch (WizardControl()->OptionsAnimate()->ResizeAnimation()) {
    case wcraEnabled: return true;
    case wcraDefault: return WizardControl()->ViewInfo()->GetDefaultResizeAnimation() == wcraEnabled;
    default: return false;
  }
}

bool TdxWizardControlAnimationController::GetAutoSize() {
  return WizardControl()->AutoSize() && WizardControl()->Align() != alClient;
}

TdxDrawAnimationMode TdxWizardControlAnimationController::CalculateAnimationMode(
    TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage) {
  if (WizardControl()->OptionsAnimate()->TransitionEffect() != wcteSlide) return amFade;
  return APrevPage->PageIndex() < ANewPage->PageIndex() ? amScrollLeft : amScrollRight;
}

void TdxWizardControlAnimationController::Draw(TcxCanvas* ACanvas) {
  if (FAnimation) FAnimation->Draw(ACanvas, FAnimatedRect);
}

namespace {
// Switches a window's redrawing off for its lifetime.
struct TRedrawLock {
  HWND Wnd;
  explicit TRedrawLock(HWND AWnd) : Wnd(AWnd) { SendMessageW(Wnd, WM_SETREDRAW, FALSE, 0); }
  ~TRedrawLock() {
    SendMessageW(Wnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
};
}  // namespace

void TdxWizardControlAnimationController::AnimateTransition(TdxWizardControlCustomPage* ANewPage,
                                                            TdxWizardControlCustomPage* APrevPage) {
  // Whatever a stage leaves behind when it fails is put right here; the
  // stages restore their own temporary states (alignment, page bounds,
  // canvas origin, redrawing, pictures).
  struct TReset {
    TdxWizardControlAnimationController* C;
    ~TReset() {
      C->FSuppressContentDrawing = false;
      C->FAnimatedRect = TRect{};
      C->FActive = false;
    }
  } AReset{this};
  FActive = true;
  TdxWizardControlController* AController = WizardControl()->Controller();
  AController->SetHotCell(nullptr);
  AController->SetPressedCell(nullptr);
  const TdxDrawAnimationMode AMode = CalculateAnimationMode(ANewPage, APrevPage);
  if (AMode == amFade || GetAutoSize())
    MultiStageAnimation(ANewPage, APrevPage, AMode);
  else
    SingleStageAnimation(ANewPage, APrevPage, AMode);
}

TcxBitmap* TdxWizardControlAnimationController::NewPicture() {
  return New<TcxBitmap>(cxRectWidth(FAnimatedRect), cxRectHeight(FAnimatedRect));
}

TcxBitmap* TdxWizardControlAnimationController::CreateBlankPicture() {
  TOwned<TcxBitmap> B(NewPicture());
  TcxCanvas* C = B->cxCanvas();
  struct TRestore {
    TdxWizardControlAnimationController* Self;
    TcxCanvas* C;
    ~TRestore() {
      Self->FSuppressContentDrawing = false;
      C->SetWindowOrg(TPoint{});
    }
  } ARestore{this, C};
  C->SetWindowOrg(TPoint{FAnimatedRect.Left, FAnimatedRect.Top});
  FSuppressContentDrawing = true;
  WizardControl()->ViewInfo()->Draw(C);
  return B.release();
}

TcxBitmap* TdxWizardControlAnimationController::CreatePagePicture(TdxWizardControlCustomPage* APage) {
  TdxCustomWizardControl* W = WizardControl();
  TOwned<TcxBitmap> B(NewPicture());
  TcxCanvas* C = B->cxCanvas();
  struct TRestoreOrigin {
    TcxCanvas* C;
    ~TRestoreOrigin() { C->SetWindowOrg(TPoint{}); }
  } ARestoreOrigin{C};
  C->SetWindowOrg(TPoint{FAnimatedRect.Left, FAnimatedRect.Top});
  W->ViewInfo()->Draw(C);
  const TRect APageArea = W->ViewInfo()->PageArea();
  if (APage->Visible()) {
    cxPaintTo(APage, C, TPoint{APageArea.Left, APageArea.Top}, APage->ClientRect());
    return B.release();
  }
  // A hidden page is shown out of sight, outside the control's client area,
  // for as long as it takes to paint it.
  struct TRestorePage {
    TdxCustomWizardControl* W;
    TdxWizardControlCustomPage* P;
    TRect Bounds;
    ~TRestorePage() {
      P->SetVisible(false);
      P->SetBoundsRect(Bounds);
      W->EnableAlign();
    }
  } ARestorePage{W, APage, APage->BoundsRect()};
  W->DisableAlign();
  APage->SetBoundsRect(cxRectOffset(APageArea, -W->Width(), 0));
  APage->SetVisible(true);
  cxPaintTo(APage, C, TPoint{APageArea.Left, APageArea.Top}, APage->ClientRect());
  return B.release();
}

void TdxWizardControlAnimationController::AnimateHandler(TdxAnimationTransition*, Integer&, bool& AFinished) {
  TdxCustomWizardControl* W = WizardControl();
  if (!W->HandleAllocated()) return;
  W->InvalidateRect(AFinished ? W->ClientRect() : FAnimatedRect, false);
  W->Update();
}

void TdxWizardControlAnimationController::RunAnimation(TGraphic* AStart, TGraphic* AFinish,
                                                       TdxDrawAnimationMode AMode, Cardinal ATime) {
  FAnimation = New<TdxImageAnimationTransition>(AStart, AFinish, ATime, AMode, ateLinear, -1, false);
  struct TFree {
    TdxImageAnimationTransition*& A;
    ~TFree() { FreeAndNil(A); }
  } AFree{FAnimation};
  FAnimation->SetFreeOnTerminate(false);
  FAnimation->OnAnimate = TdxAnimationEvent(this, &TdxWizardControlAnimationController::AnimateHandler);
  FAnimation->ImmediateAnimation();
}

void TdxWizardControlAnimationController::Resize(TdxWizardControlCustomPage* ANewPage) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsResizing;
  FAnimatedRect = TRect{};
  ANewPage->HandleNeeded();
  W->InternalSetActivePage(ANewPage);
  Integer ATargetWidth = W->Width(), ATargetHeight = W->Height();
  W->CalculateAutoSize(ATargetWidth, ATargetHeight);
  const TAlign AAlign = W->Align();
  if (AAlign == alTop || AAlign == alBottom || AAlign == alClient) ATargetWidth = W->Width();
  if (AAlign == alLeft || AAlign == alRight || AAlign == alClient) ATargetHeight = W->Height();
  if (ATargetWidth == W->Width() && ATargetHeight == W->Height()) return;
  struct TRestore {
    bool& Suppress;
    ~TRestore() { Suppress = false; }
  } ARestore{FSuppressContentDrawing};
  FSuppressContentDrawing = true;
  if (!GetActualResizeAnimation()) {
    W->SetBounds(W->Left(), W->Top(), ATargetWidth, ATargetHeight);
    W->Update();
    return;
  }
  // From the size the stage starts at, ending exactly on the target.
  const Integer AStartWidth = W->Width(), AStartHeight = W->Height();
  const Int64 AStart = dxGetExactTickCount();
  const Int64 AEnd = AStart + std::max<Int64>(1, dxTimeToTickCount(dxWizardControlMultiStageAnimationResizeTime));
  Int64 ANow;
  do {
    ANow = std::min(dxGetExactTickCount(), AEnd);
    const double T = double(ANow - AStart) / double(AEnd - AStart);
    // start x (1 - t) + t x target, kept exact where start and target agree.
    auto Step = [T](Integer AFrom, Integer ATo) { return Integer(std::floor(AFrom + T * (ATo - AFrom) + 1e-9)); };
    const Integer AWidth = Step(AStartWidth, ATargetWidth);
    const Integer AHeight = Step(AStartHeight, ATargetHeight);
    W->SetBounds(W->Left(), W->Top(), ANow >= AEnd ? ATargetWidth : AWidth, ANow >= AEnd ? ATargetHeight : AHeight);
    if (W->HandleAllocated()) RedrawWindow(W->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } while (ANow < AEnd);
}

void TdxWizardControlAnimationController::MultiStageAnimation(TdxWizardControlCustomPage* ANewPage,
                                                              TdxWizardControlCustomPage* APrevPage,
                                                              TdxDrawAnimationMode AMode) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsTransition;
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  {
    TOwned<TcxBitmap> ABlank(CreateBlankPicture());
    TOwned<TcxBitmap> AOld(CreatePagePicture(APrevPage));
    APrevPage->SetVisible(false);
    RunAnimation(AOld.get(), ABlank.get(), AMode, dxWizardControlMultiStageAnimationFadeOutTime);
  }
  if (GetAutoSize())
    Resize(ANewPage);
  else
    W->InternalSetActivePage(ANewPage);
  FStage = wctacsTransition;
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  TOwned<TcxBitmap> ABlank(CreateBlankPicture());
  TOwned<TcxBitmap> ANew(CreatePagePicture(ANewPage));
  RunAnimation(ABlank.get(), ANew.get(), AMode, dxWizardControlMultiStageAnimationFadeInTime);
  TRedrawLock ALock(W->Handle());
  ANewPage->SetVisible(true);
}

void TdxWizardControlAnimationController::SingleStageAnimation(TdxWizardControlCustomPage* ANewPage,
                                                               TdxWizardControlCustomPage* APrevPage,
                                                               TdxDrawAnimationMode AMode) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsTransition;
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  TOwned<TcxBitmap> AOld(CreatePagePicture(APrevPage));
  APrevPage->SetVisible(false);
  W->InternalSetActivePage(ANewPage);
  TOwned<TcxBitmap> ANew(CreatePagePicture(ANewPage));
  RunAnimation(AOld.get(), ANew.get(), AMode, dxWizardControlSingleStageAnimationTime);
  ANewPage->SetVisible(true);
}

// ---------------------------------------------------------------------------
// Published members

void TdxWizardControlCustomButton::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TdxWizardControlCustomButton::Caption, &TdxWizardControlCustomButton::SetCaption)
      .Stored(&TdxWizardControlCustomButton::IsCaptionStored);
  P.Property(u"Enabled", &TdxWizardControlCustomButton::Enabled, &TdxWizardControlCustomButton::SetEnabled)
      .SetDefault(1);
  P.Property(u"Glyph", &TdxWizardControlCustomButton::Glyph, &TdxWizardControlCustomButton::SetGlyph);
  P.Property(u"GlyphAlignment", &TdxWizardControlCustomButton::GlyphAlignment,
             &TdxWizardControlCustomButton::SetGlyphAlignment)
      .SetDefault(blGlyphLeft);
  P.Property(u"ImageIndex", &TdxWizardControlCustomButton::ImageIndex, &TdxWizardControlCustomButton::SetImageIndex)
      .SetDefault(-1);
  P.Property(u"Width", &TdxWizardControlCustomButton::Width, &TdxWizardControlCustomButton::SetWidth).SetDefault(0);
}

void TdxWizardControlCancelButton::Published(TPropertyTable& P) {
  P.Property(u"Visible", &TdxWizardControlCustomButton::Visible, &TdxWizardControlCustomButton::SetVisible)
      .SetDefault(1);
}

void TdxWizardControlHelpButton::Published(TPropertyTable& P) {
  P.Property(u"Visible", &TdxWizardControlCustomButton::Visible, &TdxWizardControlCustomButton::SetVisible)
      .SetDefault(1);
}

void TdxWizardControlFinishButton::Published(TPropertyTable& P) {
  P.Property(u"AlwaysVisible", &TdxWizardControlFinishButton::AlwaysVisible,
             &TdxWizardControlFinishButton::SetAlwaysVisible)
      .SetDefault(0);
}

void TdxWizardControlOptionsButtons::Published(TPropertyTable& P) {
  P.Property(u"Height", &TdxWizardControlOptionsButtons::Height, &TdxWizardControlOptionsButtons::SetHeight)
      .SetDefault(0);
  P.Property(u"Width", &TdxWizardControlOptionsButtons::Width, &TdxWizardControlOptionsButtons::SetWidth)
      .SetDefault(0);
}

void TdxWizardControlCustomButtonCollectionItem::Published(TPropertyTable& P) {
  using I = TdxWizardControlCustomButtonCollectionItem;
  P.Property(u"Caption", &I::Caption, &I::SetCaption);
  P.Property(u"Enabled", &I::Enabled, &I::SetEnabled).SetDefault(1);
  P.Property(u"Glyph", &I::Glyph, &I::SetGlyph);
  P.Property(u"GlyphAlignment", &I::GlyphAlignment, &I::SetGlyphAlignment).SetDefault(blGlyphLeft);
  P.Property(u"ImageIndex", &I::ImageIndex, &I::SetImageIndex).SetDefault(-1);
  P.Property(u"Visible", &I::Visible, &I::SetVisible).SetDefault(1);
  P.Property(u"Width", &I::Width, &I::SetWidth).SetDefault(0);
  P.Property(u"OnClick", &I::OnClick, &I::SetOnClick);
}

void TdxWizardControlCustomButtons::Published(TPropertyTable& P) {
  P.Property(u"Alignment", &TdxWizardControlCustomButtons::Alignment, &TdxWizardControlCustomButtons::SetAlignment)
      .SetDefault(wccbaRight);
  P.Property(u"Buttons", &TdxWizardControlCustomButtons::Buttons, nullptr);
}

void TdxWizardControlButtons::Published(TPropertyTable& P) {
  using B = TdxWizardControlButtons;
  P.Property(u"Back", &B::Back, &B::SetBack);
  P.Property(u"Cancel", &B::Cancel, &B::SetCancel);
  P.Property(u"Common", &B::Common, &B::SetCommon);
  P.Property(u"CustomButtons", &B::CustomButtons, &B::SetCustomButtons);
  P.Property(u"Finish", &B::Finish, &B::SetFinish);
  P.Property(u"Help", &B::Help, &B::SetHelp);
  P.Property(u"Images", &B::Images, &B::SetImages);
  P.Property(u"Next", &B::Next, &B::SetNext);
}

void TdxWizardControlOptionsAnimate::Published(TPropertyTable& P) {
  P.Property(u"ResizeAnimation", &TdxWizardControlOptionsAnimate::ResizeAnimation,
             &TdxWizardControlOptionsAnimate::SetResizeAnimation)
      .SetDefault(wcraDefault);
  P.Property(u"TransitionEffect", &TdxWizardControlOptionsAnimate::TransitionEffect,
             &TdxWizardControlOptionsAnimate::SetTransitionEffect)
      .SetDefault(wcteDefault);
}

void TdxWizardControlTitle::Published(TPropertyTable& P) {
  P.Property(u"Font", &TdxWizardControlTitle::Font, &TdxWizardControlTitle::SetFont)
      .Stored(&TdxWizardControlTitle::FontChanged);
  P.Property(u"Glyph", &TdxWizardControlTitle::Glyph, &TdxWizardControlTitle::SetGlyph);
  P.Property(u"Text", &TdxWizardControlTitle::Text, &TdxWizardControlTitle::SetText);
}

void TdxWizardControlOptionsViewStyleAero::Published(TPropertyTable& P) {
  P.Property(u"EnableTitleAero", &TdxWizardControlOptionsViewStyleAero::EnableTitleAero,
             &TdxWizardControlOptionsViewStyleAero::SetEnableTitleAero)
      .SetDefault(1);
  P.Property(u"Title", &TdxWizardControlOptionsViewStyleAero::Title, &TdxWizardControlOptionsViewStyleAero::SetTitle);
}

void TdxWizardControlOptionsSize::Published(TPropertyTable& P) {
  P.Property(u"MinHeight", &TdxWizardControlOptionsSize::MinHeight, &TdxWizardControlOptionsSize::SetMinHeight)
      .SetDefault(0);
  P.Property(u"MinWidth", &TdxWizardControlOptionsSize::MinWidth, &TdxWizardControlOptionsSize::SetMinWidth)
      .SetDefault(0);
}

void TdxWizardControlImage::Published(TPropertyTable& P) {
  P.Property(u"Image", &TdxWizardControlImage::Image, &TdxWizardControlImage::SetImage);
  P.Property(u"Margins", &TdxWizardControlImage::Margins, &TdxWizardControlImage::SetMargins);
  P.Property(u"Stretch", &TdxWizardControlImage::Stretch, &TdxWizardControlImage::SetStretch).SetDefault(smStretch);
}

void TdxWizardControlHeader::Published(TPropertyTable& P) {
  using H = TdxWizardControlHeader;
  auto AssignedStored = [](TdxWizardControlHeaderAssignedValue V) {
    return [V](TObject* O) { return static_cast<H*>(O)->AssignedValues().Contains(V); };
  };
  P.Property(u"AssignedValues", &H::AssignedValues, &H::SetAssignedValues).SetDefault(0);
  P.Property(u"BackgroundImage", &H::BackgroundImage, &H::SetBackgroundImage).IsStored =
      AssignedStored(wchvBackgroundImage);
  P.Property(u"DescriptionFont", &H::DescriptionFont, &H::SetDescriptionFont).IsStored =
      AssignedStored(wchvDescriptionFont);
  P.Property(u"DescriptionOffset", &H::DescriptionOffset, &H::SetDescriptionOffset).NoDefault().IsStored =
      AssignedStored(wchvDescriptionOffset);
  P.Property(u"DescriptionVisibility", &H::DescriptionVisibility, &H::SetDescriptionVisibility).NoDefault().IsStored =
      AssignedStored(wchvDescriptionVisibility);
  P.Property(u"Glyph", &H::Glyph, &H::SetGlyph).IsStored = AssignedStored(wchvGlyph);
  P.Property(u"GlyphVisibility", &H::GlyphVisibility, &H::SetGlyphVisibility).NoDefault().IsStored =
      AssignedStored(wchvGlyphVisibility);
  P.Property(u"TitleFont", &H::TitleFont, &H::SetTitleFont).IsStored = AssignedStored(wchvTitleFont);
}

void TdxWizardControlPageHeader::Published(TPropertyTable& P) {
  P.Property(u"Description", &TdxWizardControlPageHeader::Description, &TdxWizardControlPageHeader::SetDescription)
      .Stored(&TdxWizardControlPageHeader::IsDescriptionStored);
  P.Property(u"Title", &TdxWizardControlPageHeader::Title, &TdxWizardControlPageHeader::SetTitle)
      .Stored(&TdxWizardControlPageHeader::IsTitleStored);
}

void TdxWizardControlWatermark::Published(TPropertyTable& P) {
  using W = TdxWizardControlWatermark;
  P.Property(u"BackgroundImage", &W::BackgroundImage, &W::SetBackgroundImage).IsStored = [](TObject* O) {
    return static_cast<W*>(O)->IsBackgroundImageStored();
  };
  P.Property(u"Visibility", &W::Visibility, &W::SetVisibility).NoDefault().IsStored = [](TObject* O) {
    return static_cast<W*>(O)->IsVisibilityStored();
  };
}

void TdxWizardControlPageWatermark::Published(TPropertyTable& P) {
  P.Property(u"AssignedValues", &TdxWizardControlPageWatermark::AssignedValues,
             &TdxWizardControlPageWatermark::SetAssignedValues)
      .SetDefault(0);
}

void TdxWizardControlInfoPanel::Published(TPropertyTable& P) {
  using I = TdxWizardControlInfoPanel;
  P.Property(u"Caption", &I::Caption, &I::SetCaption);
  P.Property(u"Enabled", &I::Enabled, &I::SetEnabled).SetDefault(1);
  P.Property(u"Font", &I::Font, &I::SetFont).Stored(&I::FontChanged);
  P.Property(u"Hyperlink", &I::Hyperlink, &I::SetHyperlink);
  P.Property(u"HyperlinkColor", &I::HyperlinkColor, &I::SetHyperlinkColor).SetIdents(ColorIdents()).SetDefault(clDefault);
  P.Property(u"Visible", &I::Visible, &I::SetVisible).SetDefault(1);
}
