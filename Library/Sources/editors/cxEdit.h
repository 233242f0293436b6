// The base edit control: its edit value apart from the display value, the
// change events that can be held back, validation, posting and the Esc
// reset, focus, key, mouse and clipboard routing. GUI thread only.
#pragma once

#include "cxEditGuards.h"
#include "cxEditStyles.h"
#include "cxEditTypes.h"
#include "cxEditViewData.h"
#include "cxEditViewInfo.h"

// Declares the contract between an edit control and its inner window, then builds the editor on it
// in layers: a helper that delays change events, a container that answers mouse tracking, and the
// editor itself. A value assigned through the public setters goes to the virtual SetEditValue,
// InternalStoreEditValue puts it in FEditValue, and reads come back through the virtual
// GetEditValue. Most virtual methods with a body here give neutral answers, such as false, null or
// nothing, so a descendant overrides just the parts it supports. Lock counters, a modified-state
// stack and the in-place flag are shared by many of these methods. Members held by pointer start
// null, and several inline accessors use them untested, so creation has to come first.
class IcxCustomInnerEdit : public virtual IInterface {
 public:
  virtual bool CallDefWndProc(TMessage& AMsg) = 0;
  virtual bool CanProcessClipboardMessages() = 0;
  virtual TcxCustomEditContainer* GetEditValue() = 0;
  virtual TWinControl* GetControl() = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void LockBounds(bool ALock) = 0;
  virtual void SafelySetFocus() = 0;
  virtual void SetOnChange(const TNotifyEvent& Value) = 0;
  virtual void SetReadOnly(bool Value) = 0;
};

// An inner control that hands out another object as the inner edit.
class IcxInnerEditHelper : public virtual IInterface {
 public:
  virtual IcxCustomInnerEdit* GetHelper() = 0;
};

// ---------------------------------------------------------------------------
// The editor.

// Holds back OnChange and OnEditValueChanged while locked.
class TcxEditChangeEventsCatcher : public TObject {
  NV_CLASS(TcxEditChangeEventsCatcher, TObject)
 public:
  // Hands over the editor whose events are held. FEdit is null until this has run, so it has to
  // come before the first Lock.
  virtual void Create(TcxCustomEdit* AEdit);
  // Unlocking to 0 with AInvokeChangedOnUnlock fires what was held back,
  // OnChange first, unless the editor is loading or being destroyed.
  void Lock(bool ALock, bool AInvokeChangedOnUnlock = true);
  // Locks are counted, so they nest. After two locks the count is 2; one unlock leaves 1, which
  // still answers true, and the events stay held until the second unlock.
  bool IsLocked() const { return FLockCount > 0; }
  bool OnChangeEvent() const { return FOnChangeEvent; }
  // A pending event is a flag, not a tally: three changes under a lock leave the same true as one,
  // so there is one event to fire on release, not three.
  void SetOnChangeEvent(bool Value) { FOnChangeEvent = Value; }
  bool OnEditValueChangedEvent() const { return FOnEditValueChangedEvent; }
  void SetOnEditValueChangedEvent(bool Value) { FOnEditValueChangedEvent = Value; }

 private:
  TcxCustomEdit* FEdit = nullptr;
  Integer FLockCount = 0;
  bool FOnChangeEvent = false;
  bool FOnEditValueChangedEvent = false;
};

// The container is the mouse-tracking caller; it answers the point and
// capture questions of the richer callers itself.
// The mouse tracking asks it whether the cursor is still inside (client
// coordinates) and keeps tracking while it holds the capture, so hot
// tracking lasts while a button is held over the editor.
class TcxCustomEditContainer : public TcxContainer,
                               public IcxTransparentControl,
                               public IcxMouseTrackingCaller3 {
  NV_CLASS(TcxCustomEditContainer, TcxContainer)
  NV_MESSAGES(TcxCustomEditContainer)
 public:
  bool IsCaptureMouse() override;
  bool PtInCaller(const TPoint& P) override;
  // An editor shows its parent only where it is transparent.
  bool IsTransparentRegionsPresent() override { return false; }

  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;

 protected:
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseLeave(TMessage& Message);
};

// The answers given inline suit an editor with no inner control and no text: an empty display
// value, no inner edit class, no base line, empty clipboard operations. When overriding one of
// them, look for its partner, since several work in pairs, such as UseAnchorX with UseAnchors or
// GetTextBaseLine with HasTextBaseLine.
class TcxCustomEdit : public TcxCustomEditContainer,
                      public IdxTouchModeSupport,
                      public IcxEditOwner,
                      public IdxFadingObject,
                      public IdxSpellCheckerControl,
                      public IdxSkinSupport,
                      public IcxEditRepositoryItemListener {
  NV_CLASS(TcxCustomEdit, TcxCustomEditContainer)
  NV_MESSAGES(TcxCustomEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Sits on the class description and not on the editor, so the properties class can be asked
    // for without an instance. A descendant that needs its own properties class overrides this in
    // a TMeta derived from the inherited one.
    virtual TcxCustomEditPropertiesClass GetPropertiesClass() const;
  };

  void Create(TComponent* AOwner) override;
  // The in-place flag first, then Create(AOwner).
  virtual void Create(TComponent* AOwner, bool AIsInplace);
  void Destroy() override;

  // IdxTouchModeSupport
  void EnableTouchModeSupport() override { FSupportsTouchMode = true; }
  // Touch support is a flag here; neither of the two calls resizes or repaints the editor itself.
  void DisableTouchModeSupport() override { FSupportsTouchMode = false; }
  // IcxEditOwner
  TcxCustomEditViewData* GetViewData(bool& AIsViewDataCreated) override;
  void Invalidate(const TRect& R, bool AEraseBackground) override { InvalidateRect(R, AEraseBackground); }
  // Declaring the rectangle overload above hides the inherited Invalidate, so this one brings it
  // back. The inherited:: qualifier matters: without it the call would reach this same method and
  // recurse without end.
  void Invalidate() override { inherited::Invalidate(); }
  // IdxFadingObject
  bool CanFade() override { return FadingCanFadeBackground(); }
  // Asks for the background to be invalidated instead of drawing an image directly. CanFade goes
  // to a virtual method that descendants can replace, while FadingInvalidateBackground is not
  // virtual.
  void DrawFadeImage() override { FadingInvalidateBackground(); }
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  // IcxEditRepositoryItemListener
  void ItemRemoved(TcxEditRepositoryItem* Sender) override;
  // Overload resolution tells the two PropertiesChanged methods apart: a sender typed as a
  // repository item lands here, one typed as TObject goes to the virtual overload further down.
  // Casting the sender therefore changes which handler runs.
  void PropertiesChanged(TcxEditRepositoryItem* Sender) override;
  using TcxCustomEditContainer::MouseEnter;
  using TcxCustomEditContainer::MouseLeave;

  // Public operations.
  bool ValidateEdit(bool ARaiseExceptionOnError);
  bool ValidateEdit();
  void PostEditValue();
  void Reset();
  void LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock = true);
  void LockClick(bool ALock);
  void LockEditValueChanging(bool ALock);
  // Uses the catcher without a null test, so it may be called only after the catcher has been
  // created.
  bool AreChangeEventsLocked() const { return FChangeEventsCatcher->IsLocked(); }
  bool CanPostEditValue();
  bool DoEditing();
  void SetValidatableEditValue(const Variant& AEditValue);
  void DoClick();
  void DoClosePopup(TcxEditCloseUpReason AReason);
  bool InternalFocused();
  bool HasInnerEdit() const { return FInnerEdit != nullptr; }
  Integer ButtonVisibleIndexAt(const TPoint& P);
  Integer GetDefaultButtonVisibleIndex();
  bool IsDefaultButtonKey(TShortCut AShortCut);
  bool IsSpecialKey(Word Key, TShiftState Shift);
  bool CheckButtonShortCuts(Char AKey);
  String GetHintText(Integer APart);
  bool IsEditValidated() const { return FIsEditValidated; }
  // Sets the mark and runs no validation. To have the value really checked, go through
  // ValidateEdit.
  void SetIsEditValidated(bool Value) { FIsEditValidated = Value; }
  bool IsPosting() const { return FIsPosting; }
  bool IsUserAction() const { return FIsUserAction; }
  // The user-action flag set to AValue while the result lives.
  [[nodiscard]] TcxScopedValue<bool> UserActionScope(bool AValue) { return {FIsUserAction, AValue}; }
  bool IsHiding() const { return FIsHiding; }
  bool IsEditValidating() const { return FIsEditValidating; }
  bool ValidationError() const { return FValidationError; }
  const String& ValidationErrorText() const { return FValidationErrorText; }

  // Properties.
  Variant EditValue() { return GetEditValue(); }
  // Goes through the virtual SetEditValue, so a descendant's override also takes effect for values
  // assigned as a property.
  void SetEditValueProp(const Variant& Value) { SetEditValue(Value); }
  Variant EditingValue() { return GetEditingValue(); }
  TcxCustomEditProperties* ActiveProperties();
  TcxCustomEditProperties* Properties() const { return FProperties; }
  // Copies the settings into the existing properties object and leaves the FProperties pointer as
  // it was. FProperties must already exist, and pointers to it taken earlier stay good.
  void SetProperties(TcxCustomEditProperties* Value) { FProperties->Assign(Value); }
  TcxEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  TcxEditDataBinding* DataBinding() const { return FDataBinding; }
  // The four styles live in the container's own style store, picked by state; the focused one is
  // kept under csActive. The casts here and below are unchecked, so GetStyleClass has to return
  // TcxCustomEditStyle or a descendant of it.
  TcxCustomEditStyle* Style() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csNormal)); }
  void SetStyle(TcxCustomEditStyle* Value) { SetInternalStyle(csNormal, Value); }
  TcxCustomEditStyle* StyleDisabled() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csDisabled)); }
  void SetStyleDisabled(TcxCustomEditStyle* Value) { SetInternalStyle(csDisabled, Value); }
  TcxCustomEditStyle* StyleFocused() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csActive)); }
  void SetStyleFocused(TcxCustomEditStyle* Value) { SetInternalStyle(csActive, Value); }
  TcxCustomEditStyle* StyleHot() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csHotTrack)); }
  void SetStyleHot(TcxCustomEditStyle* Value) { SetInternalStyle(csHotTrack, Value); }
  TcxCustomEditStyle* ActiveStyle() { return static_cast<TcxCustomEditStyle*>(GetActiveStyle()); }
  bool EditModified() const { return FModified; }
  void SetModified(bool Value);
  void SetEditModified(bool Value) { SetModified(Value); }
  bool ModifiedAfterEnter() const { return FModifiedAfterEnter; }
  void SetModifiedAfterEnter(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { SetEditAutoSize(Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The cast is unchecked: an override of GetViewInfoClass must return a class derived from
  // TcxCustomEditViewInfo. A null FViewInfo comes back as null.
  TcxCustomEditViewInfo* ViewInfo() const { return static_cast<TcxCustomEditViewInfo*>(FViewInfo); }
  // Plain public data, as is ContentParams below. Writing to either triggers no recalculation or
  // repaint by itself.
  TcxInplaceEditParams InplaceParams;
  TcxEditContentParams ContentParams;
  TcxCustomEditData* EditData() const { return FEditData; }
  IcxCustomInnerEdit* InnerEdit() const { return FInnerEdit; }
  Integer AnchorX() const { return FAnchorX; }
  Integer AnchorY() const { return FAnchorY; }
  Integer CaptureButtonVisibleIndex() const { return FCaptureButtonVisibleIndex; }
  TcxTimer* DblClickTimer() const { return FDblClickTimer; }
  Integer PrevModifiedCount() const { return Integer(FPrevModifiedList.size()); }
  Integer EditValueChangingLockCount() const { return FEditValueChangingLockCount; }
  Integer ClickLockCount() const { return FClickLockCount; }
  bool IsInplaceEditor() const { return FIsInplace; }

  TKeyEvent OnAfterKeyDown;
  TcxEditEditingEvent OnEditing;
  TNotifyEvent OnPostEditValue;
  TNotifyEvent PropertiesEvents;

  static void Published(TPropertyTable& P);

  // Inherited virtual operations the editor overrides.
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetName(const String& NewName) override;
  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void RequestAlign() override;
  void SetParent(TWinControl* AParent) override;
  void InitiateAction() override;
  bool IsDoubleBufferedNeeded() override;
  bool CanFocusOnClick() override;
  bool IsTransparentBackground() override;
  // The container leaves Tab alone; whether the editor wants the key is answered by TabsNeeded,
  // which is true for an in-place editor.
  bool CanContainerHandleTabs() override { return false; }
  bool DoInnerControlDefaultHandler(TMessage& Message) override;
  void DoProcessEventsOnViewInfoChanging() override;
  // The shown hint follows the part under the mouse.
  void UpdateStatusHint(const TPoint& P) override;
  bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) override;
  TRect GetBorderExtent() override;
  TcxEditStateColorKind GetEditStateColorKind() override;
  TcxContainerStyleClass GetStyleClass() override;
  TcxContainerViewInfoClass GetViewInfoClass() override;
  TRect GetWindowRegionAddon() override;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  bool IsNativeStyle() override;
  void DoSetSize() override;
  void SafeSelectionFocusInnerControl() override;
  bool InnerControlMenuHandler(TMessage& Message) override;
  bool IsInplace() override { return FIsInplace; }
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void FocusChanged() override;
  void ChangeScale(Integer M, Integer D) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  using TcxContainer::CalculateViewInfo;

  // New virtual operations, in slot order.
  virtual void AcceleratorClick() {}
  virtual void AdjustInnerEditPosition();
  // Pairs with BeforePosting. The state is a flag and not a count, so the first AfterPosting ends
  // it however many BeforePosting calls came earlier. An override of either should call the
  // inherited one, or IsPosting stops reflecting the posting.
  virtual void AfterPosting() { FIsPosting = false; }
  virtual void BeforePosting() { FIsPosting = true; }
  virtual void CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button,
                                 TShiftState Shift, bool AIsMouseEvent);
  virtual void CalculateAnchors();
  virtual void ChangeHandler(TObject* Sender);
  virtual void CreateInnerEdit();
  virtual TcxCustomEditViewData* CreateViewData();
  virtual void DefaultButtonClick();
  virtual void DoAutoSizeChanged() {}
  virtual void DoButtonClick(Integer AButtonVisibleIndex);
  virtual void DoButtonDown(Integer) {}
  virtual void DoButtonUp(Integer) {}
  virtual void DoChange();
  virtual void DoEditValueChanged();
  virtual void DoEditKeyDown(Word& Key, TShiftState Shift);
  // Drops the bool result of ValidateKeyPress. Key is passed by reference, so a rejected or
  // altered character reaches the caller through Key alone.
  virtual void DoEditKeyPress(Char& Key) { ValidateKeyPress(Key); }
  virtual void DoEditKeyUp(Word&, TShiftState) {}
  virtual void DoEditProcessTab(TShiftState) {}
  virtual void DoFocusChanged();
  virtual void DoOnChange();
  virtual void DoOnEditValueChanged();
  virtual void DoSetFocusWhenActivate();
  virtual void DoShowEdit();
  virtual void EditingChanged() { UpdateInnerEditReadOnly(); }
  // Null is also the value for which IsEditValueStored answers false, so a cleared editor counts
  // as holding nothing. A descendant with another empty value has to consider both methods.
  virtual Variant GetClearValue() { return Null(); }
  virtual TcxEditDataBindingClass GetDataBindingClass() { return ClassOf<TcxEditDataBinding>(); }
  virtual String GetDisplayValue() { return String(); }
  virtual TcxCustomEditDataClass GetEditDataClass() { return nullptr; }
  virtual Variant GetEditingValue();
  virtual Variant GetEditValue() { return FEditValue; }
  // With no class given here, an editor can run without an inner control. Test HasInnerEdit before
  // using InnerEdit, which can return null.
  virtual TClassRef<TWinControl> GetInnerEditClass() { return nullptr; }
  virtual void PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties);
  virtual void Initialize();
  virtual void InitializeEditData() {}
  virtual void InitializeInnerEdit();
  virtual void InitializeViewData(TcxCustomEditViewData* AViewData);
  virtual void PrepareEditForInplaceActivation() {}
  virtual bool InternalDoEditing() { return true; }
  // Reads through EditValue and so through the virtual GetEditValue; an override there shows up
  // here as well. Editors whose inner control can hold text not yet stored need their own version.
  virtual Variant InternalGetEditingValue() { return EditValue(); }
  virtual void InternalSetDisplayValue(const Variant&) {}
  virtual void InternalSetEditValue(const Variant& Value, bool AValidateEditValue);
  // After a value was stored: modified as the action was the user's or not,
  // and the events of a changed value.
  void EditValueStored(bool AChanged);
  // Writes the field and nothing else: no modified flag and no events, which are the work of
  // EditValueStored. A descendant that keeps its value elsewhere must also override GetEditValue
  // and IsEditValueStored, as both read FEditValue.
  virtual void InternalStoreEditValue(const Variant& Value) { FEditValue = Value; }
  // AutoSize returns the bare setting, while this tells whether it applies. With FAutoSize true
  // and FIsInplace true the answer is false, so an in-place editor does not size itself on account
  // of this setting.
  virtual bool CanAutoSize() { return !FIsInplace && FAutoSize; }
  virtual bool CanAutoHeight() { return false; }
  virtual bool CanAutoWidth();
  virtual bool CanKeyDownModifyEdit(Word, TShiftState) { return false; }
  virtual bool CanKeyPressModifyEdit(Char) { return false; }
  virtual bool CanModify();
  virtual bool IsActiveControl();
  virtual bool IsButtonDC(HDC) { return false; }
  virtual bool IsClickEnabledDuringLoading() { return false; }
  // Folds the key and shift state into one shortcut and asks whether it belongs to the default
  // button. An override that adds keys should still call this one, or the default button loses its
  // shortcut.
  virtual bool IsEditorKey(Word Key, TShiftState Shift) { return IsDefaultButtonKey(ShortCut(Key, Shift)); }
  virtual bool IsEditValueStored() { return !VarIsNull(FEditValue); }
  virtual bool IsNativeBackground() { return false; }
  // The in-place flag wins: with FTransparent true and FIsInplace true the result is false,
  // although Transparent still returns true.
  virtual bool IsTransparent() { return !FIsInplace && FTransparent; }
  // Replaces the container's fixed false. It follows the virtual IsTransparent, so overriding that
  // one is enough to keep both answers in step.
  bool IsTransparentRegionsPresent() override { return IsTransparent(); }
  virtual bool IsValidChar(Char AChar);
  virtual bool NeedsInvokeAfterKeyDown(Word, TShiftState) { return false; }
  // Derived from the two methods below, so a descendant overrides UseAnchorX or UseAnchorY and
  // leaves this alone. One of them returning true is enough.
  virtual bool UseAnchors() { return UseAnchorX() || UseAnchorY(); }
  virtual bool UseAnchorX() { return false; }
  virtual bool UseAnchorY() { return false; }
  // An in-place editor answers false, so posting from one does not show the error by itself.
  virtual bool CanShowValidationErrorOnPostEditValue() { return !FIsInplace; }
  // The three arguments are references and carry results out as well as in: the display value may
  // be replaced, and the error text and error flag are set for the caller. DoOnValidate takes the
  // same three.
  virtual void DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError);
  virtual void InternalValidateDisplayValue(const Variant& ADisplayValue);
  virtual void HandleValidationError(const String& AErrorText, TcxEditValidationOptions AValidationOptions,
                                     bool ACanAbortExecution);
  virtual void PaintCopyDraw();
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  virtual void PropertiesChanged(TObject* Sender);
  // What a change of the properties sets in the edit, its view aside.
  void PropertiesChangedState();
  virtual bool RealReadOnly();
  virtual void RepositoryItemAssigned() {}
  virtual void RepositoryItemAssigning() {}
  virtual void ResetEditValue();
  virtual bool SendActivationKey(Char) { return true; }
  virtual void SetDisplayText(const String&) {}
  virtual void SetEditAutoSize(bool Value);
  virtual void SetEditValue(const Variant& Value);
  virtual void SetInternalEditValue(const Variant& Value);
  virtual void SetInternalDisplayValue(const Variant&) {}
  virtual void SynchronizeDisplayValue() {}
  virtual void SynchronizeEditValue() {}
  // An in-place editor asks for Tab, whereas a standalone one does not and so leaves the key to
  // normal focus movement.
  virtual bool TabsNeeded() { return FIsInplace; }
  virtual bool UpdateContentOnFocusChanging() { return true; }
  virtual void UpdateDrawValue() {}
  // Key is a reference, so a handler can change it for the code that runs afterwards. By VCL
  // custom, setting it to 0 marks the key as used up.
  virtual bool ValidateKeyDown(Word& Key, TShiftState Shift);
  virtual bool ValidateKeyPress(Char& Key);
  virtual bool WantNavigationKeys() { return false; }
  virtual void LockedInnerEditWindowProc(TMessage& Message);
  virtual void LockInnerEditRepainting();
  virtual void UnlockInnerEditRepainting();
  // IdxSpellCheckerControl
  bool SupportsSpelling() override { return false; }
  void SpellCheckerSetIsBarControl(bool Value) override { FIsBarControl = Value; }
  void SpellCheckerSetSelText(const String&, bool) override {}
  // Passes false for AValidateEditValue, so a value coming from the spell checker is stored
  // without asking for validation. It still takes the InternalSetEditValue route and does not
  // write the field directly.
  void SpellCheckerSetValue(const Variant& Value) override { InternalSetEditValue(Value, false); }
  virtual bool FadingCanFadeBackground();
  virtual void FadingGetBackgroundImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage);
  // Empty, like the cut and paste methods below. An editor without text needs nothing more; one
  // with text overrides the three together.
  virtual void CopyToClipboard() {}
  virtual void CutToClipboard() {}
  virtual void PasteFromClipboard() {}
  // AEditData is a reference to a pointer, so activation can change the caller's own variable.
  // Pass the variable that keeps the data between activations and not a temporary copy of it, or
  // the change is lost. ActivateByKey and ActivateByMouse take it in the same way.
  virtual void Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus = true);
  virtual void ActivateByKey(Char Key, TcxCustomEditData*& AEditData);
  virtual void ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TcxCustomEditData*& AEditData);
  // Clearing is an ordinary assignment of GetClearValue through the virtual SetEditValue, not a
  // direct reset of the field, so overrides of either method take part.
  virtual void Clear() { SetEditValue(GetClearValue()); }
  virtual bool Deactivate();
  virtual bool IsChildWindow(HWND AWnd);
  virtual bool IsEditClass() { return false; }
  virtual bool IsRepositoryItemAcceptable(TcxEditRepositoryItem* ARepositoryItem);
  // Leaves the output argument untouched here, so a caller should give it a value before the call
  // and not rely on it being filled.
  virtual void PrepareEditValue(const Variant&, Variant&, bool) {}
  virtual void SelectAll() {}
  // The 0 is a placeholder and not a position. Ask HasTextBaseLine first, and override the two
  // together.
  virtual Integer GetTextBaseLine() { return 0; }
  virtual bool HasTextBaseLine() { return false; }
  // Not listed in the base table; later editors use them.
  virtual void DoAfterKeyDown(Word& Key, TShiftState Shift);
  virtual void DoClearEditData(TcxCustomEditData* AEditData);

  // Validation and posting.
  bool InternalValidateEdit(bool AForce = false);
  bool InternalValidateEdit(TcxEditValidationOptions AValidationOptions, bool AForce);
  void InternalPostEditValue(bool AValidateEdit = false);
  void InternalPostValue();
  void DoOnValidate(Variant& ADisplayValue, TCaption& AErrorText, bool& AError);
  // Modified-state stack.
  void SaveModified();
  // Restores the most recent save first, so each restore has to match one SaveModified.
  // PrevModifiedCount returns the depth and can be used to check the balance.
  void RestoreModified();
  // Focus exit: validation, post and display refresh.
  void DoHideEdit(bool AExit);
  // Writes the remembered value only; the current edit value stays as it is and no event fires.
  void SetPrevEditValue(const Variant& Value) { FPrevEditValue = Value; }
  bool IsDBEdit();
  // Painted as a copy of a data-bound editor whose stored value shows
  // differently from its edit value.
  bool IsDBEditPaintCopyDrawing();
  void UpdateInnerEditReadOnly();
  bool PropertiesChangeLocked();
  bool IsAutoWidth();
  bool IsAutoHeight();
  // The height once the window has sized an auto-sizing editor: the window
  // is made first where it can be.
  Integer GetHeight();
  // The const hides a side effect: GetHeight may create the window before it answers, hence the
  // cast. Avoid reading the height where making a window would be too early, such as during
  // creation.
  Integer Height() const { return const_cast<TcxCustomEdit*>(this)->GetHeight(); }
  void CheckHandle();
  void InternalCanResize(Integer& NewWidth, Integer& NewHeight);
  bool HandleMouseWheel(TShiftState Shift);
  // One of several CalculateViewInfo overloads. The container's own would be hidden by those
  // declared in this class, which is why a using declaration brings it in above.
  void CalculateViewInfo(bool AIsMouseEvent);
  void FadingInvalidateBackground();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;
  void CreateHandle() override;
  void Paint() override;
  void Click() override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void WMCopy(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void DXMUpdateEditValue(TMessage& Message);

  void HandlePasteMessage();
  // Has the shape of TNotifyEvent, which a timer's event expects, so the signature has to stay as
  // it is.
  void DblClickTimerHandler(TObject* Sender);

  // Fields, in their declared order.
  Integer FAnchorX = cxMaxInt;
  // Both anchors start at cxMaxInt, so an anchor not yet set can be told from one that really lies
  // at 0.
  Integer FAnchorY = cxMaxInt;
  TScalingFlags FAnchorScalingFlags;
  bool FAutoSize = false;
  // -1 means that no button holds the capture. 0 cannot serve for that, being the index of the
  // first visible button.
  Integer FCaptureButtonVisibleIndex = -1;
  TcxEditChangeEventsCatcher* FChangeEventsCatcher = nullptr;
  // A count, so click locks can nest; each LockClick(true) needs its LockClick(false).
  Integer FClickLockCount = 0;
  TcxTimer* FDblClickTimer = nullptr;
  TcxCustomEditData* FEditData = nullptr;
  bool FEditModeSetting = false;
  bool FFocused = false;
  bool FHandleAllocating = false;
  // A plain interface pointer that holds no reference, so it does not keep the inner control
  // alive. It must not be used once that control is gone.
  IcxCustomInnerEdit* FInnerEdit = nullptr;
  bool FIsBarControl = false;
  bool FIsContentParamsInitialized = false;
  bool FIsKeyPressHandled = false;
  bool FIsFirstSetSize = false;
  bool FIsHiding = false;
  // Read by CanAutoSize, IsTransparent, TabsNeeded and others, so it has to be right before
  // creation starts calling them. That is why the two-argument Create sets it ahead of the
  // ordinary one.
  bool FIsInplace = false;
  bool FIsJustCreated = false;
  bool FIsPosting = false;
  // Set it through UserActionScope, and keep the result in a named variable: a discarded temporary
  // would end the scope within the same statement. EditValueStored depends on this flag when it
  // decides about the modified state.
  bool FIsUserAction = false;
  bool FModified = false;
  bool FModifiedAfterEnter = false;
  bool FNeedFocusOnClick = false;
  std::vector<TcxEditModifiedState> FPrevModifiedList;
  // A plain pointer to an object with its own lifetime. ItemRemoved is the notice that the item is
  // going away, after which the pointer must no longer be used.
  TcxEditRepositoryItem* FRepositoryItem = nullptr;
  bool FSupportsTouchMode = false;
  bool FTransparent = false;
  bool FUpdate = false;
  TcxWindowProcLinkedObject* FWindowProcObject = nullptr;
  bool FIsEditValidated = false;
  // True while validation is running, whereas FIsEditValidated marks that it has been done. The
  // names differ by a few letters, so take care which one is tested.
  bool FIsEditValidating = false;
  // Unsigned, so lowering it at 0 would wrap to 4294967295 and leave validation looking locked.
  // Each decrement needs an earlier increment.
  Cardinal FLockValidate = 0;
  bool FValidateErrorProcessing = false;
  bool FValidationError = false;
  String FValidationErrorText;
  Variant FPrevEditValue;
  bool FPrevValidationError = false;
  // Counted like the other locks, so an inner release does not end an outer one.
  Integer FEditValueChangingLockCount = 0;
  TcxEditDataBinding* FDataBinding = nullptr;
  Variant FEditValue;
  TcxCustomEditProperties* FProperties = nullptr;

 private:
  // Lets the catcher reach the private FireChangeEvent when it releases held events, without
  // making that method public.
  friend class TcxEditChangeEventsCatcher;
  // Fades the background in or out where the hot-track state left AWasHot.
  void FadeOnHotTrackChange(bool AWasHot);
  bool IsHeightStored();
  bool IsWidthStored();
  // Gives form loading a non-virtual entry that still ends in the virtual SetEditValue, so a
  // loaded value meets the same overrides as an assigned one.
  void SetEditValueFromForm(const Variant& Value) { SetEditValue(Value); }
  TCustomForm* ParentForm();
  // AOnChange picks the event: true stands for OnChange, false for OnEditValueChanged.
  // FireChangeEvent below takes the same switch.
  bool HasOwnOrActiveHandler(bool AOnChange);
  void FireChangeEvent(bool AOnChange);
  // Has the form that DefineProperties needs for a reader callback, as does ReadAnchorY. No
  // matching writers are declared beside them.
  void ReadAnchorX(TReader* Reader);
  void ReadAnchorY(TReader* Reader);
};
// A declaration only; exactly one source file has to define it, or the program does not link.
extern const TdxModule cxEditModule;
