// The wizard control: a windowed control that shows one of its pages at a
// time, with the page-change protocol and its events.
#pragma once

#include "dxWizardControlPages.h"


// Opens a hyperlink the way the shell does; replaceable so that tests can
// record the call instead of starting a browser.
using TdxWizardControlShellExecuteProc = void (*)(HWND AWnd, const String& AVerb, const String& AFile);
// It starts out as a wrapper around ShellExecuteW. As a plain function pointer it cannot carry
// state, so a replacement has to record into a global or static variable.
extern TdxWizardControlShellExecuteProc dxWizardControlShellExecute;

// What a hosting form that draws the control into its frame would answer;
// nothing in the library attaches one.
class IdxWizardControlFormHelper : public virtual IInterface {
 public:
  // Called on each layout change, after automatic sizing and before the pages are realigned.
  virtual void LayoutChanged() = 0;
  // True means that the helper has answered the message, and the inherited hit test is then
  // skipped.
  virtual bool ProcessHitTest(TWMNCHitTest& Message) = 0;
};

// Only pointers to these types are used here, so declaring them is enough and keeps their headers
// out of every file that includes this one.
class TdxWizardControlAnimationController;
class TdxWizardControlController;
class TdxWizardControlHitTest;
class TdxWizardControlViewInfo;
class TdxWizardControlCustomPainter;

// Owns its option objects, controller, animation controller and view info, and frees them in
// Destroy. Pages are only listed, not owned. Setup happens in Create and not in a constructor, so
// the virtual factory methods below already reach the overrides of a derived class.
class TdxCustomWizardControl : public TcxControl {
  NV_CLASS(TdxCustomWizardControl, TcxControl)
  NV_MESSAGES(TdxCustomWizardControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual TdxWizardControlCustomPage* AddPage(TdxWizardControlCustomPageClass APageClass);
  virtual void DeletePage(TdxWizardControlCustomPage* APage);
  virtual bool CanGoToNextPage();
  virtual bool CanGoToPrevPage();
  virtual void GoToNextPage();
  virtual void GoToPrevPage();
  // The structure flag makes Changed rebuild the cells and also lay out and repaint the control.
  void FullRefresh() { Changed({wccStruct}); }
  TdxWizardControlHitTest* HitTest();

  TdxWizardControlButtons* Buttons() const { return FButtons; }
  // Like the other option setters, this copies the values into the control's own object. The
  // pointer returned by the getter stays the same, and the caller keeps the object passed in.
  void SetButtons(TdxWizardControlButtons* Value) { FButtons->Assign(Value); }
  TdxWizardControlHeader* Header() const { return FHeader; }
  void SetHeader(TdxWizardControlHeader* Value) { FHeader->Assign(Value); }
  TdxWizardControlInfoPanel* InfoPanel() const { return FInfoPanel; }
  void SetInfoPanel(TdxWizardControlInfoPanel* Value) { FInfoPanel->Assign(Value); }
  TdxWizardControlOptionsAnimate* OptionsAnimate() const { return FOptionsAnimate; }
  void SetOptionsAnimate(TdxWizardControlOptionsAnimate* Value) { FOptionsAnimate->Assign(Value); }
  TdxWizardControlOptionsViewStyleAero* OptionsViewStyleAero() const { return FOptionsViewStyleAero; }
  void SetOptionsViewStyleAero(TdxWizardControlOptionsViewStyleAero* Value) { FOptionsViewStyleAero->Assign(Value); }
  TdxWizardControlWatermark* Watermark() const { return FWatermark; }
  void SetWatermark(TdxWizardControlWatermark* Value) { FWatermark->Assign(Value); }
  TdxWizardControlViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TdxWizardControlViewStyle Value);

  TdxWizardControlAnimationController* AnimationController() const { return FAnimationController; }
  TdxWizardControlController* Controller() const { return FController; }
  TdxWizardControlViewInfo* ViewInfo() const { return FViewInfo; }
  IdxWizardControlFormHelper* FormHelper() const { return FFormHelper; }
  // The pointer is stored without a counted reference, so the helper must outlive the control or
  // be detached by passing null.
  void SetFormHelper(IdxWizardControlFormHelper* Value) { FFormHelper = Value; }
  bool IsResizingAnimationActive();

  // The common entry for whatever affects the display. It is ignored before the view info exists
  // and during destruction, and put off while loading.
  virtual void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlCustomPage* GetNextPage(TdxWizardControlCustomPage* ACurrentPage, bool AGoForward);

  TdxWizardControlCustomPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TdxWizardControlCustomPage* Value);
  // -1 when no page is active; SetActivePageIndex accepts the same value to clear the active page.
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer Value);
  // Gives 0 when the list does not exist, so loops bounded by it need no null test of their own.
  Integer PageCount() const { return FPages ? Integer(FPages->size()) : 0; }
  // The index is not checked: it must lie from 0 to PageCount() - 1, which also rules out a call
  // without a list.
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

  // Returns what the event handler left in its handled flag, and false when no handler is set.
  virtual bool DoButtonClick(TdxWizardControlButtonKind AKind);
  virtual bool DoInfoPanelClick();

  // Called by a page as its parent becomes, or stops being, this control.
  virtual void PageAdded(TdxWizardControlCustomPage* APage);
  virtual void PageRemoving(TdxWizardControlCustomPage* APage);
  // Moves a page to a position in the page list.
  void MovePage(TdxWizardControlCustomPage* APage, Integer AIndex);
  virtual void ValidateActivePage();
  virtual void CalculateAutoSize(Integer& NewWidth, Integer& NewHeight);
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  // Skips the checks and events of SetActivePage. A caller has to follow it with
  // UpdatePagesVisibility, or the old page stays on screen.
  void InternalSetActivePage(TdxWizardControlCustomPage* Value);
  virtual void UpdatePagesVisibility();
  // Pages take the colour the painter fills them with, so that a child that
  // takes its parent's colour matches what is painted around it.
  void UpdatePagesColor();
  // The buttons take the captions of a new translation.
  void TranslationChanged() override;
  
 protected:
  void ValidateInsert(TComponent* AComponent) override;
  void Loaded() override;
  // Decides both what SetActivePage accepts and which pages GetNextPage skips, so an override
  // changes Back and Next along with direct activation.
  virtual bool CanActivatePage(TdxWizardControlCustomPage* APage);
  virtual bool CanUseTransitionEffect(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage);
  virtual void LayoutChanged();
  virtual void RecreateViewInfo();
  virtual void DoPageChanged();
  virtual bool DoPageChanging(TdxWizardControlCustomPage* ANewPage);
  void ChangeScale(Integer M, Integer D) override;
  // The factories for the controllers and options run once, from Create. Those for options must
  // not return null, as Create attaches the change handler to the result at once.
  virtual TdxWizardControlAnimationController* CreateAnimationController();
  virtual TdxWizardControlController* CreateController();
  virtual TdxWizardControlButtons* CreateOptionsButtons();
  virtual TdxWizardControlHeader* CreateOptionsHeader();
  virtual TdxWizardControlInfoPanel* CreateOptionsInfoPanel();
  virtual TdxWizardControlOptionsAnimate* CreateOptionsAnimate();
  virtual TdxWizardControlOptionsViewStyleAero* CreateOptionsViewStyleAero();
  virtual TdxWizardControlWatermark* CreateOptionsWatermark();
  // Unlike the other factories this one runs again at each change of view style, and it reads
  // FViewStyle, which must be set before the call.
  virtual TdxWizardControlViewInfo* CreateViewInfo();

  // Framework hooks.
  void AdjustClientRect(TRect& Rect) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateHandle() override;
  bool IsDoubleBufferedNeeded() override;
  void DoPaint() override;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  bool NeedsScrollBars() override { return false; }
  void BoundsChanged() override;
  bool GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave(TControl* AControl) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMChildKey(TCMChildKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFontChanged(TMessage& Message);
  void CMTabStopChanged(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCHitTest(TWMNCHitTest& Message);
  void WMSetFocus(TMessage& Message);

 private:
  // Not owned, and null when no page is active. PageRemoving moves or clears it before the page
  // leaves the list, so it does not point at a freed page.
  TdxWizardControlCustomPage* FActivePage = nullptr;
  TdxWizardControlAnimationController* FAnimationController = nullptr;
  TdxWizardControlButtons* FButtons = nullptr;
  TdxWizardControlController* FController = nullptr;
  TdxWizardControlHeader* FHeader = nullptr;
  TdxWizardControlInfoPanel* FInfoPanel = nullptr;
  TdxWizardControlOptionsAnimate* FOptionsAnimate = nullptr;
  TdxWizardControlOptionsViewStyleAero* FOptionsViewStyleAero = nullptr;
  // Null before Create and after Destroy has dropped it, which the page methods test for. The
  // order of the pointers is the order of Back and Next.
  std::unique_ptr<std::vector<TdxWizardControlCustomPage*>> FPages;
  // Null during most of Create, early in Destroy and while RecreateViewInfo swaps it; Changed uses
  // that as its sign to do nothing.
  TdxWizardControlViewInfo* FViewInfo = nullptr;
  // Changes asked for while loading, made at Loaded.
  TdxWizardControlChanges FLoadingChanges;
  // Create builds the first view info from this value, so a new control starts in the Wizard 97
  // style.
  TdxWizardControlViewStyle FViewStyle = wcvsWizard97;
  TdxWizardControlWatermark* FWatermark = nullptr;
  TdxWizardControlButtonClickEvent FOnButtonClick;
  TdxWizardControlInfoPanelClickEvent FOnInfoPanelClick;
  TNotifyEvent FOnPageChanged;
  TdxWizardControlPageChangingEvent FOnPageChanging;
  // Null by default; hit testing and layout then follow the inherited path alone.
  IdxWizardControlFormHelper* FFormHelper = nullptr;
};


// Notification hooks for design environments; nothing in the library sets them.
using TdxWizardControlPageHook = void (*)(TdxWizardControlCustomPage* APage);
// Both hooks start as null. The two functions below test for that, so their callers need not.
extern TdxWizardControlPageHook FOnRegisterWizardControlPage;
extern TdxWizardControlPageHook FOnUnregisterWizardControlPage;
void RegisterWizardControlPage(TdxWizardControlCustomPage* APage);
void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage);
