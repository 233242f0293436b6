#include "dxCustomWizardControl.h"

#include "dxWizardControlStrs.h"

#include <algorithm>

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

void TdxCustomWizardControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  FPages = std::make_unique<std::vector<TdxWizardControlCustomPage*>>();
  auto AHandler = TdxWizardControlChangeEvent(this, &TdxCustomWizardControl::ChangeHandler);
  FButtons = CreateOptionsButtons();
  FButtons->SetOnChange(AHandler);
  FOptionsAnimate = CreateOptionsAnimate();
  FOptionsAnimate->SetOnChange(AHandler);
  FOptionsViewStyleAero = CreateOptionsViewStyleAero();
  FOptionsViewStyleAero->SetOnChange(AHandler);
  SetBorderStyle(cxcbsNone);
  SetAlign(alClient);
  SetTabStop(true);
}

void TdxCustomWizardControl::Destroy() {
  FreeAndNil(FOptionsViewStyleAero);
  FreeAndNil(FOptionsAnimate);
  FreeAndNil(FButtons);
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

bool TdxCustomWizardControl::CanUseTransitionEffect(TdxWizardControlCustomPage* /*ANewPage*/,
                                                    TdxWizardControlCustomPage* /*APrevPage*/) {
  // No transition animation is built in yet: every switch is immediate.
  return false;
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
  if (!dynamic_cast<TdxWizardControlCustomPage*>(AComponent))
    throw EdxWizardControlException(cxGetResourceString(sdxWizardControlErrorWrongChild));
}

void TdxCustomWizardControl::Loaded() {
  inherited::Loaded();
  ValidateActivePage();
  Changed({wccLayout});
}

void TdxCustomWizardControl::Changed(TdxWizardControlChanges AChanges) {
  if (IsDestroying()) return;
  if (AChanges.Contains(wccLayout) || AChanges.Contains(wccStruct)) LayoutChanged();
  Invalidate();
}

void TdxCustomWizardControl::LayoutChanged() { Realign(); }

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
}

void TdxCustomWizardControl::TranslationChanged() {
  inherited::TranslationChanged();
  FButtons->UpdateTranslation();
}

// TdxWizardControlCustomPage

void TdxWizardControlCustomPage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  FOptionsSize = New<TdxWizardControlOptionsSize>(this);
  FOptionsSize->SetOnChange(TdxWizardControlChangeEvent(this, &TdxWizardControlCustomPage::ChangeHandler));
  RegisterWizardControlPage(this);
}

void TdxWizardControlCustomPage::Destroy() {
  UnregisterWizardControlPage(this);
  SetWizardControl(nullptr);
  FreeAndNil(FOptionsSize);
  inherited::Destroy();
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
