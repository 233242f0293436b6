// The wizard control: a windowed control that shows one of its pages at a
// time, with the page-change protocol and its events.
#pragma once

#include "cxClasses.h"
#include "cxControls.h"
#include "cxGraphicsImages.h"
#include "dxGDIPlusClasses.h"
#include "dxCoreClasses.h"

#include <memory>
#include <vector>

NV_ENUM(TdxWizardControlChange, wccContent, wccLayout, wccStruct);
using TdxWizardControlChanges = TSet<TdxWizardControlChange>;
NV_ENUM(TdxWizardControlButtonKind, wcbkBack, wcbkNext, wcbkCancel, wcbkHelp, wcbkFinish);
NV_ENUM(TdxWizardControlViewStyle, wcvsWizard97, wcvsAero);
NV_ENUM(TdxWizardControlTransitionEffect, wcteDefault, wcteNone, wcteFade, wcteSlide);
NV_ENUM(TdxWizardControlResizeAnimation, wcraDefault, wcraEnabled, wcraDisabled);
NV_ENUM(TdxWizardControlElementVisibility, wcevDefault, wcevAlwaysVisible, wcevAlwaysHidden);

class TdxCustomWizardControl;
class TdxWizardControlCustomPage;
class TdxWizardControlCustomPersistent;

using TdxWizardControlButtonClickEvent =
    TEvent<void(TObject* Sender, TdxWizardControlButtonKind AKind, bool& AHandled)>;
using TdxWizardControlInfoPanelClickEvent = TEvent<void(TObject* Sender, bool& AHandled)>;
using TdxWizardControlPageChangingEvent =
    TEvent<void(TObject* Sender, TdxWizardControlCustomPage* ANewPage, bool& AAllow)>;
using TdxWizardControlChangeEvent =
    TEvent<void(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges)>;
using TdxWizardControlCustomPageClass = TClassRef<TdxWizardControlCustomPage>;

NV_EXCEPTION(EdxWizardControlException, EdxException);

// Base of the objects that work for one control (controller, painter, view infos).
class TdxWizardControlCustomObject : public TObject {
  NV_CLASS(TdxWizardControlCustomObject, TObject)
 public:
  virtual void Create(TdxCustomWizardControl* AWizardControl) {
    inherited::Create();
    FWizardControl = AWizardControl;
  }
  TdxCustomWizardControl* WizardControl() const { return FWizardControl; }

 private:
  TdxCustomWizardControl* FWizardControl = nullptr;
};

// Base of every options object: changes made under BeginUpdate are reported
// once, as their union, when the last EndUpdate comes.
class TdxWizardControlCustomPersistent : public TcxOwnedPersistent {
  NV_CLASS(TdxWizardControlCustomPersistent, TcxOwnedPersistent)
 public:
  void Assign(TPersistent* Source) override;
  virtual void ChangeScale(Integer /*M*/, Integer /*D*/) {}
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlChangeEvent OnChange() const { return FOnChange; }
  void SetOnChange(const TdxWizardControlChangeEvent& Value) { FOnChange = Value; }

 protected:
  virtual void DoChanged(TdxWizardControlChanges AChanges);

 private:
  TdxWizardControlChanges FChanges;
  Integer FLockCount = 0;
  TdxWizardControlChangeEvent FOnChange;
};

class TdxWizardControlButtons;

// A navigation button: settings the command area lays out and the controller clicks.
class TdxWizardControlCustomButton : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButton, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Click();
  TdxCustomWizardControl* WizardControl();
  virtual bool GetActuallyEnabled() { return FEnabled; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool CaptionIsDefault() const { return FCaptionIsDefault; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TdxSmartImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
  // A caption still at its default takes the current translation.
  void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;
  virtual String GetDefaultCaption() { return String(); }
  virtual void DoClick();

 private:
  String FCaption;
  bool FCaptionIsDefault = false;
  void GlyphChangeHandler(TObject* Sender);
  bool FEnabled = true;
  TdxSmartImage* FGlyph = nullptr;
  Integer FImageIndex = -1;
  bool FVisible = true;
  Integer FWidth = 0;
  TNotifyEvent FOnClick;
};

class TdxWizardControlBackButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlBackButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlNextButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlNextButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlCancelButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlCancelButton, TdxWizardControlCustomButton)
 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlHelpButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlHelpButton, TdxWizardControlCustomButton)
 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlFinishButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlFinishButton, TdxWizardControlCustomButton)
 public:
  bool AlwaysVisible() const { return FAlwaysVisible; }
  void SetAlwaysVisible(bool Value);

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
  void DoAssign(TPersistent* Source) override;

 private:
  bool FAlwaysVisible = false;
};

// The common button size; 0 means automatic height and the default width.
class TdxWizardControlOptionsButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsButtons, TdxWizardControlCustomPersistent)
 public:
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  Integer FHeight = 0;
  Integer FWidth = 0;
};

NV_ENUM(TdxWizardControlCustomButtonsAlignment, wccbaRight, wccbaLeft);

class TdxWizardControlCustomButtons;

// One custom button of the collection; the button itself does the work.
class TdxWizardControlCustomButtonCollectionItem : public TCollectionItem {
  NV_CLASS(TdxWizardControlCustomButtonCollectionItem, TCollectionItem)
 public:
  void Create(TCollection* ACollection) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  TdxWizardControlCustomButton* Button() const { return FButton; }
  void Click() { FButton->Click(); }

 private:
  TdxWizardControlCustomButton* FButton = nullptr;
};

class TdxWizardControlCustomButtonCollection : public TOwnedCollection {
  NV_CLASS(TdxWizardControlCustomButtonCollection, TOwnedCollection)
 public:
  TdxWizardControlCustomButtonCollectionItem* Add() {
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Add());
  }
  TdxWizardControlCustomButtonCollectionItem* Items(Integer AIndex) const {
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Items(AIndex));
  }

 protected:
  void Update(TCollectionItem* Item) override;
};

class TdxWizardControlCustomButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButtons, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxWizardControlCustomButtonsAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TdxWizardControlCustomButtonsAlignment Value);
  TdxWizardControlCustomButtonCollection* Buttons() const { return FButtons; }
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  TdxWizardControlCustomButtonsAlignment FAlignment = wccbaRight;
  TdxWizardControlCustomButtonCollection* FButtons = nullptr;
};

// The five standard buttons and the common options, owned by the control.
class TdxWizardControlButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlButtons, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxCustomWizardControl* WizardControl();
  TdxWizardControlBackButton* Back() const { return FBack; }
  TdxWizardControlCancelButton* Cancel() const { return FCancel; }
  TdxWizardControlOptionsButtons* Common() const { return FCommon; }
  TdxWizardControlCustomButtons* CustomButtons() const { return FCustomButtons; }
  TdxWizardControlFinishButton* Finish() const { return FFinish; }
  TdxWizardControlHelpButton* Help() const { return FHelp; }
  TdxWizardControlNextButton* Next() const { return FNext; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  virtual void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  void ImageListChange(TObject* Sender);
  virtual void FreeNotification(TComponent* AComponent);
  TdxWizardControlBackButton* FBack = nullptr;
  TdxWizardControlCustomButtons* FCustomButtons = nullptr;
  TcxFreeNotificator* FFreeNotificator = nullptr;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TdxWizardControlCancelButton* FCancel = nullptr;
  TdxWizardControlOptionsButtons* FCommon = nullptr;
  TdxWizardControlFinishButton* FFinish = nullptr;
  TdxWizardControlHelpButton* FHelp = nullptr;
  TdxWizardControlNextButton* FNext = nullptr;
};

// Transition settings: written directly, they take effect at the next page change.
class TdxWizardControlOptionsAnimate : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsAnimate, TdxWizardControlCustomPersistent)
 public:
  TdxWizardControlResizeAnimation ResizeAnimation() const { return FResizeAnimation; }
  void SetResizeAnimation(TdxWizardControlResizeAnimation Value) { FResizeAnimation = Value; }
  TdxWizardControlTransitionEffect TransitionEffect() const { return FTransitionEffect; }
  void SetTransitionEffect(TdxWizardControlTransitionEffect Value) { FTransitionEffect = Value; }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  TdxWizardControlResizeAnimation FResizeAnimation = wcraDefault;
  TdxWizardControlTransitionEffect FTransitionEffect = wcteDefault;
};

// The content of the Aero title band.
class TdxWizardControlTitle : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlTitle, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void ChangeScale(Integer M, Integer D) override;
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // The font is stored only once it changed.
  bool FontChanged() const { return FFontChanged; }
  TdxSmartImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  const String& Text() const { return FText; }
  void SetText(const String& Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void FontChangeHandler(TObject* Sender);
  void GlyphChangeHandler(TObject* Sender);
  TFont* FFont = nullptr;
  bool FFontChanged = false;
  TdxSmartImage* FGlyph = nullptr;
  String FText;
};

class TdxWizardControlOptionsViewStyleAero : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsViewStyleAero, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void ChangeScale(Integer M, Integer D) override { FTitle->ChangeScale(M, D); }
  bool EnableTitleAero() const { return FEnableTitleAero; }
  void SetEnableTitleAero(bool Value);
  TdxWizardControlTitle* Title() const { return FTitle; }
  void SetTitle(TdxWizardControlTitle* Value) { FTitle->Assign(Value); }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  bool FEnableTitleAero = true;
  TdxWizardControlTitle* FTitle = nullptr;
};

// A page's minimum size.
class TdxWizardControlOptionsSize : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsSize, TdxWizardControlCustomPersistent)
 public:
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer Value);
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  Integer FMinHeight = 0;
  Integer FMinWidth = 0;
};

class TdxCustomWizardControl : public TcxControl {
  NV_CLASS(TdxCustomWizardControl, TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual TdxWizardControlCustomPage* AddPage(TdxWizardControlCustomPageClass APageClass);
  virtual void DeletePage(TdxWizardControlCustomPage* APage);
  virtual bool CanGoToNextPage();
  virtual bool CanGoToPrevPage();
  virtual void GoToNextPage();
  virtual void GoToPrevPage();
  void FullRefresh() { Changed({wccStruct}); }
  TdxWizardControlButtons* Buttons() const { return FButtons; }
  void SetButtons(TdxWizardControlButtons* Value) { FButtons->Assign(Value); }
  TdxWizardControlOptionsAnimate* OptionsAnimate() const { return FOptionsAnimate; }
  void SetOptionsAnimate(TdxWizardControlOptionsAnimate* Value) { FOptionsAnimate->Assign(Value); }
  TdxWizardControlOptionsViewStyleAero* OptionsViewStyleAero() const { return FOptionsViewStyleAero; }
  void SetOptionsViewStyleAero(TdxWizardControlOptionsViewStyleAero* Value) { FOptionsViewStyleAero->Assign(Value); }

  virtual void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlCustomPage* GetNextPage(TdxWizardControlCustomPage* ACurrentPage, bool AGoForward);

  TdxWizardControlCustomPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TdxWizardControlCustomPage* Value);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer Value);
  Integer PageCount() const { return FPages ? Integer(FPages->size()) : 0; }
  TdxWizardControlCustomPage* Pages(Integer AIndex) const { return (*FPages)[size_t(AIndex)]; }
  Integer IndexOfPage(TdxWizardControlCustomPage* APage) const;

  TdxWizardControlButtonClickEvent OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(const TdxWizardControlButtonClickEvent& V) { FOnButtonClick = V; }
  TdxWizardControlInfoPanelClickEvent OnInfoPanelClick() const { return FOnInfoPanelClick; }
  void SetOnInfoPanelClick(const TdxWizardControlInfoPanelClickEvent& V) { FOnInfoPanelClick = V; }
  TNotifyEvent OnPageChanged() const { return FOnPageChanged; }
  void SetOnPageChanged(const TNotifyEvent& V) { FOnPageChanged = V; }
  TdxWizardControlPageChangingEvent OnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TdxWizardControlPageChangingEvent& V) { FOnPageChanging = V; }

  virtual bool DoButtonClick(TdxWizardControlButtonKind AKind);
  virtual bool DoInfoPanelClick();

  // Called by a page as its parent becomes, or stops being, this control.
  virtual void PageAdded(TdxWizardControlCustomPage* APage);
  virtual void PageRemoving(TdxWizardControlCustomPage* APage);
  // Moves a page to a position in the page list.
  void MovePage(TdxWizardControlCustomPage* APage, Integer AIndex);
  virtual void ValidateActivePage();


 protected:
  void ValidateInsert(TComponent* AComponent) override;
  void Loaded() override;
  virtual bool CanActivatePage(TdxWizardControlCustomPage* APage);
  virtual bool CanUseTransitionEffect(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage);
  virtual void LayoutChanged();
  virtual void UpdatePagesVisibility();
  virtual void DoPageChanged();
  virtual bool DoPageChanging(TdxWizardControlCustomPage* ANewPage);
  void InternalSetActivePage(TdxWizardControlCustomPage* Value);
  void TranslationChanged() override;
  void ChangeScale(Integer M, Integer D) override;
  virtual TdxWizardControlButtons* CreateOptionsButtons();
  virtual TdxWizardControlOptionsAnimate* CreateOptionsAnimate();
  virtual TdxWizardControlOptionsViewStyleAero* CreateOptionsViewStyleAero();
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);

 private:
  TdxWizardControlCustomPage* FActivePage = nullptr;
  TdxWizardControlButtons* FButtons = nullptr;
  TdxWizardControlOptionsAnimate* FOptionsAnimate = nullptr;
  TdxWizardControlOptionsViewStyleAero* FOptionsViewStyleAero = nullptr;
  std::unique_ptr<std::vector<TdxWizardControlCustomPage*>> FPages;
  TdxWizardControlButtonClickEvent FOnButtonClick;
  TdxWizardControlInfoPanelClickEvent FOnInfoPanelClick;
  TNotifyEvent FOnPageChanged;
  TdxWizardControlPageChangingEvent FOnPageChanging;
};

// A page: a child of the wizard control holding the controls of one step.
class TdxWizardControlCustomPage : public TcxControl {
  NV_CLASS(TdxWizardControlCustomPage, TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void SetParent(TWinControl* AParent) override;

  TdxCustomWizardControl* WizardControl() const;
  void SetWizardControl(TdxCustomWizardControl* Value) { SetParent(Value); }
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  bool PageVisible() const { return FPageVisible; }
  void SetPageVisible(bool Value);
  bool Active() const;
  void Activate();
  virtual void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlOptionsSize* OptionsSize() const { return FOptionsSize; }
  void SetOptionsSize(TdxWizardControlOptionsSize* Value) { FOptionsSize->Assign(Value); }

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  TdxWizardControlOptionsSize* FOptionsSize = nullptr;
  bool FPageVisible = true;
};

// Notification hooks for design environments; nothing in the library sets them.
using TdxWizardControlPageHook = void (*)(TdxWizardControlCustomPage* APage);
extern TdxWizardControlPageHook FOnRegisterWizardControlPage;
extern TdxWizardControlPageHook FOnUnregisterWizardControlPage;
void RegisterWizardControlPage(TdxWizardControlCustomPage* APage);
void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage);
