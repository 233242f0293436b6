// The wizard control: a windowed control that shows one of its pages at a
// time, with the page-change protocol and its events.
#pragma once

#include "cxClasses.h"
#include "cxControls.h"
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

 private:
  TdxWizardControlCustomPage* FActivePage = nullptr;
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

 private:
  bool FPageVisible = true;
};

// Notification hooks for design environments; nothing in the library sets them.
using TdxWizardControlPageHook = void (*)(TdxWizardControlCustomPage* APage);
extern TdxWizardControlPageHook FOnRegisterWizardControlPage;
extern TdxWizardControlPageHook FOnUnregisterWizardControlPage;
void RegisterWizardControlPage(TdxWizardControlCustomPage* APage);
void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage);
