// The settings side of the edit framework: an edit kind's properties object
// (shared through repository items, registered by class), its buttons with
// their action links, the unbound default-values provider, the data binding,
// the in-place editors' cache and the in-place edit data. The control itself
// lives in cxEdit.h.
#pragma once

#include "cxClasses.h"
#include "cxGraphicsWin.h"
#include "cxContainerStyleValues.h"
#include "cxLookAndFeelPaintersTypes.h"
#include "dxCoreClasses.h"

#include "ActnList.h"
#include "Controls.h"
#include "Graphics.h"
#include "ImgList.h"

#include <vector>

class TcxCustomEdit;
class TcxCustomEditProperties;
class TcxCustomEditStyle;
class TcxCustomEditViewData;
class TcxCustomEditViewInfo;
class TcxEditRepository;
class TcxEditRepositoryItem;
class TdxSmartImage;
using TcxCustomEditClass = TClassRef<TcxCustomEdit>;
using TcxCustomEditPropertiesClass = TClassRef<TcxCustomEditProperties>;
using TcxCustomEditStyleClass = TClassRef<TcxCustomEditStyle>;
using TcxCustomEditViewDataClass = TClassRef<TcxCustomEditViewData>;
using TcxCustomEditViewInfoClass = TClassRef<TcxCustomEditViewInfo>;

// ---------------------------------------------------------------------------
// Vocabulary.

NV_ENUM(TcxEditValidationOption, evoRaiseException, evoShowErrorIcon, evoAllowLoseFocus)
using TcxEditValidationOptions = TSet<TcxEditValidationOption>;
NV_ENUM(TcxEditErrorType, eetNone, eetError, eetWarning, eetInfo, eetCustom)
NV_ENUM(TcxEditErrorKind, ekDefault, ekValueOutOfBounds)
NV_ENUM(TcxEditButtonKind, bkEllipsis, bkDown, bkGlyph, bkText)
NV_ENUM(TcxEditButtonState, ebsDisabled, ebsNormal, ebsPressed, ebsSelected)
NV_ENUM(TcxEditButtonStyle, btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11)
NV_ENUM(TcxEditButtonsViewStyle, bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth)
NV_ENUM(TcxEditButtonTransparency, ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected)
NV_ENUM(TcxEditVertAlignment, taTopJustify, taBottomJustify, taVCenter)
NV_ENUM(TcxEditDisplayFormatOption, dfoSupports, dfoNoCurrencyValue)
using TcxEditDisplayFormatOptions = TSet<TcxEditDisplayFormatOption>;
NV_ENUM(TcxEditSpecialFeature, esfBlobEditValue, esfMinSize, esfNoContentPart, esfClickable, esfMultiRow)
using TcxEditSpecialFeatures = TSet<TcxEditSpecialFeature>;
NV_ENUM(TcxEditSupportedOperation, esoAlwaysHotTrack, esoAutoHeight, esoEditing, esoFiltering, esoHorzAlignment,
        esoHotTrack, esoIncSearch, esoShowingCaption, esoSorting, esoSortingByDisplayText, esoTransparency,
        esoEditingAutoHeight)
using TcxEditSupportedOperations = TSet<TcxEditSupportedOperation>;
NV_ENUM(TcxDataEditValueSource, evsValue, evsText, evsKey)
NV_ENUM(TcxEditCloseUpReason, crUnknown, crTab, crClose, crCancel, crEnter)
NV_ENUM(TcxBlobKind, bkNone, bkBlob, bkGraphic, bkMemo, bkOle)

inline constexpr TAlignment cxEditDefaultHorzAlignment = taLeftJustify;
inline constexpr TcxEditVertAlignment cxEditDefaultVertAlignment = taTopJustify;
inline constexpr bool cxEditDefaultUseLeftAlignmentOnEditing = true;
// The answer of the unbound provider's DefaultPrecision.
inline constexpr Integer cxEditDefaultPrecision = 15;
// 0x400D is the Ctrl bit of a TShortCut, 0x4000, plus 0x0D, the key code of Enter.
inline constexpr TShortCut cxEditDefaultClickKey = 0x400D;  // Ctrl+Enter

using TcxEditButtonClickEvent = TEvent<void(TObject* Sender, Integer AButtonIndex)>;
using TcxEditClosePopupEvent = TEvent<void(TObject* Sender, TcxEditCloseUpReason AReason)>;
using TcxEditValidateEvent =
    TEvent<void(TObject* Sender, Variant& DisplayValue, TCaption& ErrorText, bool& Error)>;

// The first component up the chain of persistent owners; nil when none.
TComponent* GetOwnerComponent(TPersistent* APersistent);

// ---------------------------------------------------------------------------
// Default values: what an editor bound to nothing answers.

class IcxEditDefaultValuesProvider : public virtual IInterface {
 public:
  // Asked by CanModify after DefaultCanModify; both have to agree before an editor may change its
  // value.
  virtual bool CanSetEditMode() = 0;
  // Shown for a horizontal alignment that nobody has set; once it is set, this answer is ignored.
  virtual TAlignment DefaultAlignment() = 0;
  virtual TcxBlobKind DefaultBlobKind() = 0;
  virtual bool DefaultCanModify() = 0;
  virtual String DefaultDisplayFormat() = 0;
  virtual String DefaultEditFormat() = 0;
  virtual String DefaultEditMask() = 0;
  virtual bool DefaultIsFloatValue() = 0;
  virtual Integer DefaultMaxLength() = 0;
  // Used only while the properties object has no maximum of its own; DefaultMinValue works the
  // same way for the minimum.
  virtual double DefaultMaxValue() = 0;
  virtual double DefaultMinValue() = 0;
  virtual Integer DefaultPrecision() = 0;
  // Counts only while ReadOnly is unset; an explicit True or False on the properties object wins.
  virtual bool DefaultReadOnly() = 0;
  virtual bool DefaultRequired() = 0;
  // The object behind the interface. A provider being destroyed compares this with its own address
  // to find the properties objects that use it.
  virtual TObject* GetInstance() = 0;
  virtual bool IsBlob() = 0;
  virtual bool IsCurrency() = 0;
  virtual bool IsDataAvailable() = 0;
  virtual bool IsDataStorage() = 0;
  // The argument says whether the caller can show a currency value; callers here derive it by
  // negating dfoNoCurrencyValue.
  virtual bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) = 0;
  virtual bool IsOnGetTextAssigned() = 0;
  virtual bool IsOnSetTextAssigned() = 0;
  virtual bool IsValidChar(Char AChar) = 0;
};

// The permissive answers of an editor without a data source: it can be modified, is not read-only,
// accepts every character and has no format or mask. A bound provider overrides what its data
// knows better.
class TcxCustomEditDefaultValuesProvider : public TcxInterfacedPersistent, public IcxEditDefaultValuesProvider {
  NV_CLASS(TcxCustomEditDefaultValuesProvider, TcxInterfacedPersistent)
 public:
  // Every properties object that still uses this provider forgets it.
  void Destroy() override;
  bool CanSetEditMode() override { return true; }
  TAlignment DefaultAlignment() override { return taLeftJustify; }
  TcxBlobKind DefaultBlobKind() override { return bkMemo; }
  bool DefaultCanModify() override { return true; }
  String DefaultDisplayFormat() override { return String(); }
  String DefaultEditFormat() override { return String(); }
  String DefaultEditMask() override { return String(); }
  bool DefaultIsFloatValue() override { return false; }
  Integer DefaultMaxLength() override { return 0; }
  double DefaultMaxValue() override { return 0; }
  double DefaultMinValue() override { return 0; }
  Integer DefaultPrecision() override { return cxEditDefaultPrecision; }
  bool DefaultReadOnly() override { return false; }
  bool DefaultRequired() override { return false; }
  bool IsBlob() override { return false; }
  bool IsCurrency() override { return false; }
  bool IsDataAvailable() override { return true; }
  bool IsDataStorage() override { return false; }
  bool IsDisplayFormatDefined(bool) override { return false; }
  bool IsOnGetTextAssigned() override { return false; }
  bool IsOnSetTextAssigned() override { return false; }
  bool IsValidChar(Char) override { return true; }
  // Returns the object as a TObject. With two base classes the interface pointer can differ from
  // the object's address, so the two must not be compared directly.
  TObject* GetInstance() override { return this; }
};
using TcxCustomEditDefaultValuesProviderClass = TClassRef<TcxCustomEditDefaultValuesProvider>;

// ---------------------------------------------------------------------------
// Alignment.

class TcxEditAlignment : public TPersistent {
  NV_CLASS(TcxEditAlignment, TPersistent)
 public:
  // Forwards to the form below with the framework's default, so a descendant that changes the
  // set-up has to override only the longer one.
  virtual void Create(TPersistent* AOwner) { Create(AOwner, cxEditDefaultVertAlignment); }
  virtual void Create(TPersistent* AOwner, TcxEditVertAlignment ADefaultVertAlignment);
  void Assign(TPersistent* Source) override;
  // Lets GetOwnerComponent climb from the alignment through its owner to a component.
  TPersistent* GetOwner() override { return FOwner; }
  // Clears the assigned mark of the horizontal alignment.
  void Reset();

  TAlignment Horz() const { return FHorz; }
  // Marks the value as chosen even when it equals the current one.
  void SetHorz(TAlignment Value);
  TcxEditVertAlignment Vert() const { return FVert; }
  void SetVert(TcxEditVertAlignment Value);
  bool IsHorzAssigned() const { return FIsHorzAssigned; }
  // The owner's default shown through an unassigned horizontal alignment.
  void SetHorzWithoutAssigning(TAlignment Value) { FHorz = Value; }
  // The same test as IsHorzAssigned, under the name the streaming table uses.
  bool IsHorzStored() const { return FIsHorzAssigned; }
  // There is no assigned mark for the vertical part: setting it to the default is the same as
  // never having set it.
  bool IsVertStored() const { return FVert != FDefaultVertAlignment; }
  TcxEditVertAlignment DefaultVertAlignment() const { return FDefaultVertAlignment; }
  // Fired by the setters, Reset and Assign, but not by SetHorzWithoutAssigning, which is meant for
  // showing a default without reporting a change.
  TNotifyEvent OnChanged;
  static void Published(TPropertyTable& P);

 private:
  void DoChanged();
  // Belongs to this object and is fixed in Create. The owner passes the default of its edit kind,
  // so the same vertical value may be stored for one kind and left out for another.
  TcxEditVertAlignment FDefaultVertAlignment = cxEditDefaultVertAlignment;
  TAlignment FHorz = cxEditDefaultHorzAlignment;
  // Tells a left alignment someone asked for from the initial one; the value of FHorz cannot.
  bool FIsHorzAssigned = false;
  // A back reference, not ownership.
  TPersistent* FOwner = nullptr;
  TcxEditVertAlignment FVert = cxEditDefaultVertAlignment;
};

// Which of MaxValue, MinValue and ReadOnly a properties object has set.
class TcxCustomEditPropertiesValues : public TPersistent {
  NV_CLASS(TcxCustomEditPropertiesValues, TPersistent)
 public:
  virtual void Create(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override { return FOwner; }
  // Forwards to the owning properties object, so both share one update count. With an owner of
  // another class, or none, this and the next two calls do nothing.
  void BeginUpdate();
  void EndUpdate();
  void Changed();
  // Virtual, so a descendant with more flags can clear them as well.
  virtual void RestoreDefaults();

  // Says whether the owner's maximum was set, not what it is; the number is in the properties
  // object. The same goes for MinValue and ReadOnly.
  bool MaxValue() const { return FMaxValue; }
  // Changes the flag and leaves the number alone. Switching it off makes the owner fall back to
  // its provider; switching it on brings back whatever number the owner last stored.
  void SetMaxValue(bool Value);
  bool MinValue() const { return FMinValue; }
  void SetMinValue(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  static void Published(TPropertyTable& P);

 protected:
  // Null unless the owner is a properties object, so callers have to test the result.
  TcxCustomEditProperties* Properties() const;
  // Stores the flags for the two bounds as extra streamed values, in the one case where the
  // bound's own value would not be written.
  void DefineProperties(TFiler* Filer) override;

 private:
  bool IsMaxValueStored();
  bool IsMinValueStored();
  // Takes the field by reference so that the setters share one compare, store and notify step.
  void SetFlag(bool& AField, bool Value);
  TPersistent* FOwner = nullptr;
  bool FMaxValue = false;
  bool FMinValue = false;
  bool FReadOnly = false;
};
using TcxCustomEditPropertiesValuesClass = TClassRef<TcxCustomEditPropertiesValues>;

// ---------------------------------------------------------------------------
// Buttons.

class TcxCustomEditButton;
class TcxCustomEditButtons;
class TcxEditButton;

class TcxEditButtonActionLink : public TActionLink {
  NV_CLASS(TcxEditButtonActionLink, TActionLink)
 public:
  void Create(TObject* AClient) override;
  virtual void AssignClient(TObject* AClient);
  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(Integer Value) override;
  void SetVisible(bool Value) override;
  // The action's own hint handling, plus "hint (short cut)" when the
  // application shows short cuts in hints; always True.
  virtual bool PrepareHint(String& HintStr);

 protected:
  TcxCustomEditButton* FClient = nullptr;
};
using TcxEditButtonActionLinkClass = TClassRef<TcxEditButtonActionLink>;

// One button of an editor. It lives in a collection, and its changes travel up from there: the
// collection's OnChange is wired to ButtonsChanged of the properties object, which runs Changed.
class TcxCustomEditButton : public TCollectionItem {
  NV_CLASS(TcxCustomEditButton, TCollectionItem)
 public:
  void Create(TCollection* ACollection) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  virtual void FreeNotification(TComponent* Sender);
  virtual TBasicAction* GetAction();
  virtual TcxEditButtonActionLinkClass GetActionLinkClass();
  virtual void InitiateAction();
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);

  TcxEditButtonActionLink* ActionLink() const { return FActionLink; }
  TBasicAction* Action() { return GetAction(); }
  void SetAction(TBasicAction* Value);
  const TCaption& Caption() const { return FCaption; }
  void SetCaption(const TCaption& Value);
  TAlignment ContentAlignment() const { return FContentAlignment; }
  void SetContentAlignment(TAlignment Value);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Made on first read.
  TBitmap* Glyph();
  // Asks without side effect; calling Glyph() to find out would create the bitmap.
  bool HasGlyph() const { return FGlyph != nullptr; }
  void SetGlyph(TBitmap* Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TcxEditButtonKind Kind() const { return FKind; }
  void SetKind(TcxEditButtonKind Value);
  bool LeftAlignment() const { return FLeftAlignment; }
  void SetLeftAlignment(bool Value);
  bool Stretchable() const { return FStretchable; }
  void SetStretchable(bool Value);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const String& VisibleCaption() const { return FVisibleCaption; }
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  TcxCustomEditButtons* Buttons() const;

 protected:
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  // Zero is the default and is left out of the stream.
  bool IsTagStored() const { return FTag != 0; }
  bool IsVisibleStored() const;

 private:
  void DoActionChange(TObject* Sender);
  void GlyphChanged(TObject* Sender);
  // False names this item as the changed one; True would tell the collection that all items may
  // have changed.
  void Changed() { TCollectionItem::Changed(false); }
  TcxEditButtonActionLink* FActionLink = nullptr;
  TCaption FCaption;
  TAlignment FContentAlignment = taCenter;
  bool FDefault = false;
  bool FEnabled = true;
  // Null until Glyph() or SetGlyph needs it, so a button without a picture costs no bitmap.
  TBitmap* FGlyph = nullptr;
  String FHint;
  // The VCL's value for "no image", since 0 is already the first image of a list.
  Integer FImageIndex = -1;
  TcxEditButtonKind FKind = bkDown;
  bool FLeftAlignment = false;
  bool FStretchable = true;
  NativeInt FTag = 0;
  TColor FTextColor = clBtnText;
  bool FVisible = true;
  String FVisibleCaption;
  Integer FWidth = 0;
};
using TcxEditButtonClass = TClassRef<TcxCustomEditButton>;

// Adds no behaviour to the base button, only the table of published settings. Further button kinds
// can derive from the base and publish a different selection.
class TcxEditButton : public TcxCustomEditButton {
  NV_CLASS(TcxEditButton, TcxCustomEditButton)
 public:
  static void Published(TPropertyTable& P);
};

class TcxCustomEditButtons : public TCollection {
  NV_CLASS(TcxCustomEditButtons, TCollection)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Answered by the class, without an object: the properties object asks it before the
    // collection exists and hands the result to the collection's Create.
    virtual TcxEditButtonClass GetButtonClass() const;
  };
  virtual void DoFreeNotification(TComponent* Sender);
  virtual void InitiateActions();
  virtual void Create(TPersistent* AOwner, TcxEditButtonClass AButtonClass);
  void Destroy() override;

  Integer VisibleCount() const;
  // The cast relies on the collection holding nothing but items of the button class given to
  // Create.
  TcxCustomEditButton* Items(Integer Index) const { return static_cast<TcxCustomEditButton*>(TCollection::Items(Index)); }
  void AddFreeNotificatorSender(TComponent* ASender);
  void RemoveFreeNotificatorSender(TComponent* ASender);
  // The owner is the properties object in the normal set-up, which links a button to the component
  // that holds the editor.
  TPersistent* GetOwner() override { return FOwner; }
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TcxFreeNotificator* FFreeNotificator = nullptr;
  TPersistent* FOwner = nullptr;
};
using TcxCustomEditButtonsClass = TClassRef<TcxCustomEditButtons>;

// Narrows the base collection to TcxEditButton, so callers need no casts of their own.
class TcxEditButtons : public TcxCustomEditButtons {
  NV_CLASS(TcxEditButtons, TcxCustomEditButtons)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Has to name TcxEditButton or a descendant, because Add and Items below cast to it without a
    // check.
    TcxEditButtonClass GetButtonClass() const override;
  };
  TcxEditButton* Add() { return static_cast<TcxEditButton*>(TCollection::Add()); }
  // Hides the base method of the same name. Both read the same item; only the static type differs.
  TcxEditButton* Items(Integer Index) const { return static_cast<TcxEditButton*>(TCollection::Items(Index)); }
};

// ---------------------------------------------------------------------------
// Properties.

class TcxCustomEditProperties : public TcxInterfacedPersistent {
  NV_CLASS(TcxCustomEditProperties, TcxInterfacedPersistent)
 public:
  // Class-side operations, in slot order among the virtual ones below.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Together with the other operations here this names the partner classes of an edit kind. They
    // are asked through the class, so a host can find them without a properties object.
    virtual TcxCustomEditPropertiesValuesClass GetAssignedValuesClass() const;
    virtual TcxCustomEditViewDataClass GetViewDataClass() const;
    // The result must be TcxEditButtons or a descendant: Create casts the new collection to that
    // type unchecked.
    virtual TcxCustomEditButtonsClass GetButtonsClass() const;
    virtual TcxCustomEditClass GetContainerClass() const;
    virtual TcxCustomEditStyleClass GetStyleClass() const;
    virtual TcxCustomEditViewInfoClass GetViewInfoClass() const;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  // Virtual operations, in slot order.
  virtual void AlignmentChangedHandler(TObject* Sender);
  // Writes to the inner alignment; the published one is refreshed from it at the next read.
  virtual void BaseSetAlignment(TcxEditAlignment* Value);
  virtual void ButtonsChanged(TObject* Sender);
  virtual bool CanValidate() { return false; }
  // Asked twice: in Create for the starting value, and on storing to decide whether the setting
  // differs from it. The answer must therefore stay the same through the object's life.
  virtual bool DefaultUseLeftAlignmentOnEditing() { return cxEditDefaultUseLeftAlignmentOnEditing; }
  // The last call about a provider that is being destroyed. An override should not call into the
  // provider, whose descendants have already run their part of Destroy.
  virtual void DefaultValuesProviderDestroyed();
  // The place to copy further settings. The source is only known to be a properties object, so a
  // descendant has to test its class before reading its own fields from it.
  virtual void DoAssign(TcxCustomEditProperties* AProperties);
  virtual void DoChanged();
  virtual void FreeNotification(TComponent* Sender);
  virtual TAlignment GetDefaultHorzAlignment();
  // Called while the object is still being created and handed to both alignments, which keep it as
  // the default they compare with.
  virtual TcxEditVertAlignment GetDefaultVertAlignment() { return cxEditDefaultVertAlignment; }
  virtual TcxEditDisplayFormatOptions GetDisplayFormatOptions() { return {}; }
  // The maximum in force and not just the stored one: it resolves the flag and the provider at
  // each call, so a change in the provider shows at once.
  virtual double GetMaxValue();
  virtual double GetMinValue();
  virtual String GetValidateErrorText(TcxEditErrorKind AErrorKind);
  virtual bool GetValueEditorEditValueSource(bool AEditFocused);
  virtual bool HasDisplayValue() { return false; }
  virtual bool InnerEditNeedsTabs() { return false; }
  virtual bool IsEditValueConversionDependOnFocused() { return true; }
  // Passes the call on to the buttons, so that those linked to an action can update themselves.
  virtual void InitiateActions();
  virtual bool CanCompareEditValue() { return false; }
  virtual TcxCustomEditProperties* Clone(TPersistent* AOwner);
  virtual void Update(TcxCustomEditProperties*) {}
  virtual bool AllowRepositorySharing() { return true; }
  virtual void RefreshNonShareable() {}
  virtual bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2);
  virtual TcxCustomEditProperties* CreatePreviewProperties();
  virtual TcxCustomEditViewData* CreateViewData(TcxCustomEditStyle* AStyle, bool AIsInplace,
                                                bool APreviewMode = false);
  virtual void DataChanged() {}
  virtual String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true);
  virtual TcxEditSpecialFeatures GetSpecialFeatures() { return {}; }
  virtual TcxEditSupportedOperations GetSupportedOperations();
  virtual bool IsActivationKey(Char) { return false; }
  virtual bool IsEditValueValid(Variant&, bool) { return true; }
  virtual bool IsResetEditClass() { return false; }
  virtual bool IsValueFormattedByProperties() { return false; }
  virtual bool IsValueFormattedByProvider();
  // The base copies the edit value unchanged. CompareDisplayValues relies on this method, so an
  // override also changes which values count as equal.
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  virtual void RestoreDefaults();
  virtual void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError, TcxCustomEdit* AEdit);
  // The same answer for both arguments, which by itself keeps IsValueFormattedByProvider False in
  // the base class.
  virtual TcxDataEditValueSource GetEditValueSource(bool) { return evsValue; }

  // Update protocol.
  void BeginUpdate();
  // False withholds the pending notification, but only if this call closes the outermost bracket;
  // in a nested one the argument has no effect.
  void EndUpdate(bool AInvokeChanged = true);
  // The common end of every setter. It notifies at once, or records the change if a lock or an
  // update bracket is open.
  void Changed();
  // Two counters with different endings: leaving an update bracket sends what was recorded,
  // leaving a LockUpdate sends nothing.
  bool ChangedLocked() const { return FChangedLocked > 0 || FUpdateCount > 0; }
  // Nests: a setter's own lock and unlock leave a caller's lock in place.
  void LockUpdate(bool ALock) {
    // After two locks and one unlock the count is 1 and changes are still held back. An unlock at
    // 0 is ignored, so it cannot turn into credit for the next lock.
    if (ALock)
      ++FChangedLocked;
    else if (FChangedLocked > 0)
      --FChangedLocked;
  }
  // True while OnPropertiesChanged is running, so a handler can tell a change caused by its own
  // work from a new one.
  bool IsChanging() const { return FIsChangingCount > 0; }
  // Cleared by the next outermost BeginUpdate and not by the notification itself, so it can still
  // be True afterwards.
  bool ChangedOccurred() const { return FChangedOccurred; }

  // Stricter than a negated GetReadOnly: without an explicit ReadOnly the provider must also allow
  // the change and be able to enter edit mode.
  bool CanModify();
  bool GetReadOnly();
  void SetReadOnly(bool Value);
  // Marks the maximum as set, even to 0. Returning to the provider's maximum takes
  // AssignedValues()->SetMaxValue(false).
  void SetMaxValue(double Value);
  void SetMinValue(double Value);
  // Use this to change both bounds together; two separate calls notify twice and show a mixed pair
  // in between.
  void FillMinMaxValues(double AMaxValue, double AMinValue);
  bool IsDesigning();
  void DefaultValuesChanged() { Changed(); }
  // Null if the object has no provider or its provider was destroyed, so callers have to test it.
  IcxEditDefaultValuesProvider* IDefaultValuesProvider() const { return FIDefaultValuesProvider; }
  void SetIDefaultValuesProvider(IcxEditDefaultValuesProvider* Value);
  TSize GetEditConstantPartSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle, bool AIsInplace,
                                const struct TcxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize);
  TSize GetEditContentSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle, bool AIsInplace,
                           const Variant& AEditValue, const struct TcxEditSizeProperties& AEditSizeProperties);
  TSize GetEditSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle, bool AIsInplace, const Variant& AEditValue,
                    const struct TcxEditSizeProperties& AEditSizeProperties);
  // The OnValidate step that descendants run after their own checks.
  void DoValidate(Variant& ADisplayValue, TCaption& AErrorText, bool& AError, TcxCustomEdit* AEdit,
                  bool& AIsUserErrorDisplayValue);

  // The published face of the alignment; an unassigned horizontal part shows
  // the default (the provider's).
  TcxEditAlignment* Alignment() { return BaseGetAlignment(); }
  void SetAlignment(TcxEditAlignment* Value) { BaseSetAlignment(Value); }
  // The alignment in force.
  TcxEditAlignment* InnerAlignment() const { return FInnerAlignment; }
  // True when the horizontal part was chosen or the vertical one differs from its default. It asks
  // the inner alignment, because the published one may be showing the provider's default.
  bool IsAlignmentStored();
  TcxCustomEditPropertiesValues* AssignedValues() const { return FAssignedValues; }
  bool AutoSelect() const { return FAutoSelect; }
  // Like the other one-line setters it goes through SetField, so setting the current value again
  // does not disturb the holder.
  void SetAutoSelect(bool Value) { SetField(FAutoSelect, Value); }
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value) { SetField(FBeepOnError, Value); }
  TcxEditButtons* Buttons() const { return FButtons; }
  // Copies the items into the collection this object owns; Value stays with the caller.
  void SetButtons(TcxEditButtons* Value);
  TcxEditButtonsViewStyle ButtonsViewStyle() const { return FButtonsViewStyle; }
  void SetButtonsViewStyle(TcxEditButtonsViewStyle Value) { SetField(FButtonsViewStyle, Value); }
  TShortCut ClearKey() const { return FClearKey; }
  void SetClearKey(TShortCut Value) { SetField(FClearKey, Value); }
  TShortCut ClickKey() const { return FClickKey; }
  void SetClickKey(TShortCut Value) { SetField(FClickKey, Value); }
  TdxSmartImage* ErrorIcon() const { return FErrorIcon; }
  void SetErrorIcon(TdxSmartImage* Value);
  // A reference to a list owned elsewhere; it becomes null when that list is destroyed.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool ImmediatePost() const { return FImmediatePost; }
  void SetImmediatePost(bool Value) { SetField(FImmediatePost, Value); }
  // Not const, because it runs the virtual getter, which may ask the provider. ReadOnly below does
  // the same.
  double MaxValue() { return GetMaxValue(); }
  double MinValue() { return GetMinValue(); }
  bool ReadOnly() { return GetReadOnly(); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { SetField(FTransparent, Value); }
  bool UseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool Value) { SetField(FUseLeftAlignmentOnEditing, Value); }
  bool UseMouseWheel() const { return FUseMouseWheel; }
  void SetUseMouseWheel(bool Value) { SetField(FUseMouseWheel, Value); }
  bool ValidateOnEnter() const { return FValidateOnEnter; }
  void SetValidateOnEnter(bool Value) { SetField(FValidateOnEnter, Value); }
  TcxEditValidationOptions ValidationOptions() const { return FValidationOptions; }
  void SetValidationOptions(TcxEditValidationOptions Value) { SetField(FValidationOptions, Value); }
  TPersistent* Owner() const { return FOwner; }

  // The events are plain fields: setting one does not run Changed, so a holder does not learn of
  // it.
  TcxEditButtonClickEvent OnButtonClick;
  TNotifyEvent OnChange;
  TcxEditClosePopupEvent OnClosePopup;
  TNotifyEvent OnEditValueChanged;
  TcxEditValidateEvent OnValidate;
  // Has room for one handler, the object that holds these settings. A repository item uses it for
  // its own properties, so others should listen to the item instead of taking this event.
  TNotifyEvent OnPropertiesChanged;

  // The published base settings, for descendants' tables.
  static void PublishBase(TPropertyTable& P);

 protected:
  TcxEditAlignment* BaseGetAlignment();
  // Goes by the flag and not the value, so an explicit False is stored and can still outrank a
  // read-only provider after loading.
  bool IsReadOnlyStored() { return FAssignedValues->ReadOnly(); }
  bool IsUseLeftAlignmentOnEditingStored() { return FUseLeftAlignmentOnEditing != DefaultUseLeftAlignmentOnEditing(); }
  template <class T>
  void SetField(T& AField, const T& Value) {
    // The guard spares holders a needless update. T needs an equality operator, and the caller's
    // value must have exactly the field's type, since both arguments deduce T.
    if (AField == Value) return;
    AField = Value;
    Changed();
  }

 private:
  friend class TcxCustomEditPropertiesValues;
  // Its Destroy reads the provider field of the live objects to find those that refer to it.
  friend class TcxCustomEditDefaultValuesProvider;
  void ImageListChanged(TObject*) { Changed(); }
  void FreeNotificationHandler(TComponent* Sender) { FreeNotification(Sender); }
  void ErrorIconChanged(TObject*) { Changed(); }

  bool FAutoSelect = true;
  bool FBeepOnError = false;
  TcxEditButtons* FButtons = nullptr;
  TcxEditButtonsViewStyle FButtonsViewStyle = bvsNormal;
  // Set by a Changed that was held back, read by the EndUpdate that closes the outermost bracket.
  bool FChangedOccurred = false;
  TShortCut FClearKey = 0;
  TShortCut FClickKey = cxEditDefaultClickKey;
  // Tells this object that a component it refers to, such as the image list, is being destroyed.
  TcxFreeNotificator* FFreeNotificator = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TCustomImageList* FImages = nullptr;
  bool FImmediatePost = false;
  // The alignment that counts. FAlignment is only its published face, refreshed on reading and
  // written back when someone edits it.
  TcxEditAlignment* FInnerAlignment = nullptr;
  Integer FIsChangingCount = 0;
  // Meaningful only while the matching flag in FAssignedValues is on; it may hold an old number
  // otherwise. The same holds for FMinValue and FReadOnly.
  double FMaxValue = 0;
  double FMinValue = 0;
  bool FReadOnly = false;
  bool FTransparent = false;
  // Depth of open BeginUpdate brackets. It is separate from FChangedLocked, so a setter's short
  // lock does not end or replay a caller's bracket.
  Integer FUpdateCount = 0;
  bool FUseLeftAlignmentOnEditing = cxEditDefaultUseLeftAlignmentOnEditing;
  bool FUseMouseWheel = true;
  TdxSmartImage* FErrorIcon = nullptr;
  bool FValidateOnEnter = false;
  TcxEditValidationOptions FValidationOptions{evoRaiseException};
  TcxEditAlignment* FAlignment = nullptr;
  TcxCustomEditPropertiesValues* FAssignedValues = nullptr;
  Integer FChangedLocked = 0;
  // Not owned and not counted. It stays valid because a TcxCustomEditDefaultValuesProvider clears
  // it from its Destroy; a provider built on another base has to see to this itself.
  IcxEditDefaultValuesProvider* FIDefaultValuesProvider = nullptr;
};

// Every properties object alive, oldest first.
const std::vector<TcxCustomEditProperties*>& cxCreatedEditProperties();

// ---------------------------------------------------------------------------
// Repository.

class IcxEditRepositoryItemListener : public virtual IInterface {
 public:
  // Sent at the start of the item's destruction. Its properties are still alive at that moment but
  // not after the call, so a listener has to let go of both here.
  virtual void ItemRemoved(TcxEditRepositoryItem* Sender) = 0;
  // Sent once the change is complete, or once per update bracket when several settings change
  // together.
  virtual void PropertiesChanged(TcxEditRepositoryItem* Sender) = 0;
};

// Makes one properties object shareable: editors listen to the item, and a change to its
// properties reaches them all. Its place in a repository is separate from its component owner.
class TcxEditRepositoryItem : public TComponent {
  NV_CLASS(TcxEditRepositoryItem, TComponent)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Chooses the class of the properties object that the item creates and keeps for life, so the
    // kind of an item cannot change later.
    virtual TcxCustomEditPropertiesClass GetEditPropertiesClass() const;
  };
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  void AddListener(IcxEditRepositoryItemListener* AListener);
  // Notification rounds run over a copy of the list, so a removal made during a round takes effect
  // from the next one. Removing an unknown listener does nothing.
  void RemoveListener(IcxEditRepositoryItemListener* AListener);
  virtual String GetBaseName();
  // True if the item's properties are of AClass or descend from it, so an item of a more special
  // kind fits where a general one is asked for.
  bool ArePropertiesCompatible(TcxCustomEditPropertiesClass AClass);
  // Owned by the item. A listener may keep the pointer until ItemRemoved.
  TcxCustomEditProperties* Properties() const { return FProperties; }
  // Copies the settings into the existing object, so pointers held by listeners stay valid.
  void SetProperties(TcxCustomEditProperties* Value) { FProperties->Assign(Value); }
  TcxEditRepository* Repository() const { return FRepository; }
  void SetRepository(TcxEditRepository* Value);
  bool HasParent() const override { return FRepository != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  Integer ListenerCount() const { return Integer(FListenerList.size()); }
  TNotifyEvent PropertiesEvents;
  static void Published(TPropertyTable& P);

 protected:
  // Joins the repository that the stream names as parent; SetParentComponent leaves this to it
  // during loading.
  void ReadState(TReader* Reader) override;
  virtual void PropertiesChanged(TObject* Sender);

 private:
  friend class TcxEditRepository;
  // Listeners are not owned. One that goes away first has to call RemoveListener, or the next
  // change would reach a dead object.
  std::vector<IcxEditRepositoryItemListener*> FListenerList;
  TcxCustomEditProperties* FProperties = nullptr;
  TcxEditRepository* FRepository = nullptr;
};
using TcxEditRepositoryItemClass = TClassRef<TcxEditRepositoryItem>;

// Holds items in the order they were added and frees the ones still in it when it is destroyed,
// whoever their component owner is.
class TcxEditRepository : public TcxCustomComponent {
  NV_CLASS(TcxEditRepository, TcxCustomComponent)
 public:
  void Destroy() override;
  // Frees the items, not just the list entries; their listeners get ItemRemoved on the way.
  void Clear();
  // The new item is owned by the repository itself; CreateItemEx is for an item that should belong
  // to another component.
  TcxEditRepositoryItem* CreateItem(TcxEditRepositoryItemClass ARepositoryItemClass);
  TcxEditRepositoryItem* CreateItemEx(TcxEditRepositoryItemClass ARepositoryItemClass, TComponent* AOwner);
  // The first item of that name, ignoring case; nil when none.
  TcxEditRepositoryItem* ItemByName(const String& ARepositoryItemName);
  Integer Count() const { return Integer(FItems.size()); }
  // An index out of range throws std::out_of_range. So does -1, which becomes a huge number as a
  // size_t.
  TcxEditRepositoryItem* Items(Integer Index) const { return FItems.at(size_t(Index)); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  friend class TcxEditRepositoryItem;
  // Called by the item's SetRepository, which has already left the old repository. Calling it
  // directly would skip that step and could leave the item in two lists.
  void AddItem(TcxEditRepositoryItem* AItem);
  void RemoveItem(TcxEditRepositoryItem* AItem);
  std::vector<TcxEditRepositoryItem*> FItems;
};

// The registry of properties classes ("Name|Description"), made sorted on
// first use; nil after the edit unit stopped.
TcxRegisteredClasses* GetRegisteredEditProperties();
// The edit unit's start and stop of the registry.
void cxEditPropertiesRegistryInitialize();
void cxEditPropertiesRegistryFinalize();

// ---------------------------------------------------------------------------
// Data binding, in-place editors' cache and in-place edit data.

class TcxEditDataBinding : public TPersistent {
  NV_CLASS(TcxEditDataBinding, TPersistent)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual TcxCustomEditDefaultValuesProviderClass GetDefaultValuesProviderClass() const;
  };
  virtual void DefaultValuesChanged();
  virtual Variant GetDisplayValue();
  virtual bool GetIsDataAvailable();
  virtual bool GetEditing();
  virtual bool GetModified();
  virtual Variant GetStoredValue();
  // Without data there is nothing to edit, so the inner control is locked. An override can add
  // conditions of its own.
  virtual bool IsInnerControlHaveToBeReadOnly() { return !IsDataAvailable(); }
  virtual bool IsNull() { return false; }
  virtual void Reset();
  virtual void SetDisplayValue(const Variant& Value);
  virtual bool SetEditMode();
  virtual void SetStoredValue(const Variant&) {}
  virtual void Create(TcxCustomEdit* AEdit);
  void Destroy() override;
  virtual bool CanCheckEditorValue();
  // By default the value may be modified whenever data is available; a bound descendant can be
  // stricter.
  virtual bool CanModify() { return IsDataAvailable(); }
  // Nothing is posted unless the value was modified.
  virtual bool CanPostEditorValue() { return Modified(); }
  virtual bool ExecuteAction(TBasicAction*) { return false; }
  virtual bool UpdateAction(TBasicAction*) { return false; }
  virtual void SetModified();
  virtual void UpdateDisplayValue();
  virtual void UpdateNotConnectedDBEditDisplayValue() {}

  // Returns the provider through its interface, although the field has the concrete class that a
  // binding's GetDefaultValuesProviderClass names.
  IcxEditDefaultValuesProvider* IDefaultValuesProvider() const { return FIDefaultValuesProvider; }
  TcxCustomEdit* Edit() const { return FEdit; }
  TPersistent* GetOwner() override;
  // These short readers forward to the virtual getters, so overriding a getter is enough to change
  // both names.
  bool IsDataAvailable() { return GetIsDataAvailable(); }
  bool Editing() { return GetEditing(); }
  bool Modified() { return GetModified(); }
  Variant StoredValue() { return GetStoredValue(); }
  Variant DisplayValue() { return GetDisplayValue(); }

 private:
  TcxCustomEditDefaultValuesProvider* FIDefaultValuesProvider = nullptr;
  TcxCustomEdit* FEdit = nullptr;
};
using TcxEditDataBindingClass = TClassRef<TcxEditDataBinding>;

// Pairs an editor with the properties object it was made for. The properties pointer does not own,
// which is why a properties object being destroyed reports to each list.
struct TcxEditListItem {
  TcxCustomEdit* Edit = nullptr;
  TcxCustomEditProperties* Properties = nullptr;
};

// A host's cache of in-place editors, one per properties object or per
// editor class.
class TcxInplaceEditList : public TObject {
  NV_CLASS(TcxInplaceEditList, TObject)
 public:
  virtual void Create(TComponent* AEditorOwner);
  void Destroy() override;
  TcxCustomEdit* GetEdit(TcxCustomEditProperties* AProperties);
  TcxCustomEdit* GetEdit(TcxCustomEditPropertiesClass APropertiesClass);
  TcxCustomEdit* FindEdit(TcxCustomEditProperties* AProperties);
  TcxCustomEdit* FindEdit(TcxCustomEditPropertiesClass APropertiesClass);
  void RemoveItem(TcxCustomEditProperties* AProperties);
  void RemoveItem(TcxCustomEditPropertiesClass APropertiesClass);
  // Called from the Destroy of a properties object for each live list, whether or not that list
  // knows the object, so an unknown one has to be accepted.
  void DisconnectProperties(TcxCustomEditProperties* AProperties);
  Integer Count() const { return Integer(FItems.size()); }
  // Bounds-checked: a wrong index throws instead of reading past the end.
  const TcxEditListItem& Items(Integer Index) const { return FItems.at(size_t(Index)); }

 private:
  Integer FindItem(TcxCustomEditProperties* AProperties, bool AByClass);
  Integer FindItem(TcxCustomEditPropertiesClass APropertiesClass);
  void RemoveItem(Integer AIndex);
  std::vector<TcxEditListItem> FItems;
  TComponent* FEditorOwner = nullptr;
};

// The live in-place edit lists; nil while there is none.
const std::vector<TcxInplaceEditList*>* cxInplaceEditLists();

// What an in-place host keeps per editor between activations.
class TcxCustomEditData : public TObject {
  NV_CLASS(TcxCustomEditData, TObject)
 public:
  virtual void Create(TcxCustomEdit* AEdit);
  void Destroy() override;
  void Clear();
  bool Cleared() const { return FCleared; }
  // Only records the mark; no data is released by it.
  void SetCleared(bool Value) { FCleared = Value; }
  TcxCustomEdit* Edit() const { return FEdit; }

 private:
  void FreeNotification(TComponent* Sender);
  bool FCleared = false;
  TcxCustomEdit* FEdit = nullptr;
  TcxFreeNotificator* FFreeNotificator = nullptr;
};
using TcxCustomEditDataClass = TClassRef<TcxCustomEditData>;
