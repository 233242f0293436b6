// The text edit's properties: display and edit formats, password echo,
// case, numeric bounds and lookup items, and the values assigned to them.
// GUI thread only.
#pragma once

#include "cxEdit.h"
#include "cxDrawTextUtils.h"
#include "cxFormats.h"
#include "cxLookupItems.h"
#include "cxTextEditRules.h"
#include "StdCtrls.h"

#include <bitset>

class TcxCustomTextEdit;
class TcxCustomTextEditLookupData;
class TcxCustomEditListBox;
class TcxCustomInnerTextEdit;
class TcxValueType;
using TcxCustomTextEditLookupDataClass = TClassRef<TcxCustomTextEditLookupData>;
using TcxCustomEditListBoxClass = TClassRef<TcxCustomEditListBox>;

// The view code treats esFixedList and esNoEdit alike: both get the list background in combo style
// and, when not in place, text moved in by a pixel. IsResetEditClass tells them apart, as it
// answers false for esNoEdit alone. A new style needs a decision at each of these places.
NV_ENUM(TcxEditEditingStyle, esEdit, esEditList, esFixedList, esNoEdit)
NV_ENUM(TcxEditEchoMode, eemNormal, eemPassword)
NV_ENUM(TcxTextEditViewStyle, vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth)
NV_ENUM(TcxEditValueBound, evbMin, evbMax)
NV_ENUM(TcxEditLookupDataGoDirection, egdBegin, egdEnd, egdNext, egdPrev, egdPageUp, egdPageDown)
NV_ENUM(TcxEditScrollCause, escKeyboard, escMouseWheel)

inline constexpr Integer cxEditDefaultDropDownPageRowCount = 8;
// Used twice: as the default these properties answer, and by GetTextBaseLine in the view info when
// it has no properties to ask. Sharing the constant keeps the base line in agreement with the
// default placing of the text.
inline constexpr TcxEditVertAlignment cxTextEditDefaultVertAlignment = taVCenter;

using TcxNewLookupDisplayTextEvent = TEvent<void(TObject* Sender, const String& AText)>;

// The characters a properties object accepts besides the base ones.
using TcxValidChars = std::bitset<256>;

class TcxCustomTextEditProperties;

// Holds a flag, not a value, for each of the display format, edit format and maximum length; the
// values themselves are fields of the properties. IsMaxLengthStored reads the flag and does not
// compare FMaxLength with its default of 0.
class TcxTextEditPropertiesValues : public TcxCustomEditPropertiesValues {
  NV_CLASS(TcxTextEditPropertiesValues, TcxCustomEditPropertiesValues)
 public:
  void Assign(TPersistent* Source) override;
  void RestoreDefaults() override;
  bool DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(bool Value);
  bool EditFormat() const { return FEditFormat; }
  void SetEditFormat(bool Value);
  bool MaxLength() const { return FMaxLength; }
  void SetMaxLength(bool Value);
  static void Published(TPropertyTable& P);

 private:
  TcxCustomTextEditProperties* TextProperties();
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();
  bool FDisplayFormat = false;
  bool FEditFormat = false;
  bool FMaxLength = false;
};

// Supplies the rules by which a value becomes text. The view data calls GetDefaultDisplayValue and
// then DisplayValueToDisplayText to get the text it draws, and asks GetEditingStyle, IsMultiLine
// and GetSupportedOperations to decide offsets, wrapping and size. Overriding one of these
// therefore changes measuring as well as painting.
class TcxCustomTextEditProperties : public TcxCustomEditProperties, public IcxFormatControllerListener {
  NV_CLASS(TcxCustomTextEditProperties, TcxCustomEditProperties)
 public:
  // These answers belong to the class and not to an instance, so the matching edit, view data and
  // view info classes can be found from a class reference. A descendant paired with other classes
  // overrides them here.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesValuesClass GetAssignedValuesClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
    virtual TcxCustomTextEditLookupDataClass GetLookupDataClass() const;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operations, in slot order.
  void FormatChanged() override;
  // Reports through AErrorText and AError, both passed by reference; there is no return value to
  // test.
  virtual void CheckEditValueBounds(const Variant& AValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit);
  virtual void CheckDisplayValueBounds(const Variant& ADisplayValue, String& AErrorText, bool& AError,
                                       TcxCustomEdit* AEdit);
  // Answers an empty string inside a Variant, which is not Null: a VarIsNull test on it fails.
  virtual Variant DefaultFocusedDisplayValue() { return Variant(String()); }
  virtual void DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  virtual bool FindLookupText(const String& AText);
  virtual String GetDefaultDisplayFormat() { return String(); }
  virtual Integer GetDefaultMaxLength();
  virtual Integer GetDropDownPageRowCount() { return cxEditDefaultDropDownPageRowCount; }
  // Derived from FHideCursor on each call and not stored. The view data copies the answer into the
  // view info in Calculate, so a change of the cursor setting reaches the painting only with the
  // next calculation.
  virtual TcxEditEditingStyle GetEditingStyle() { return FHideCursor ? esNoEdit : esEdit; }
  virtual bool HasDigitGrouping(bool) { return false; }
  virtual String InternalGetEditFormat(bool& AIsCurrency, bool& AIsOnGetTextAssigned, TcxCustomTextEdit* AEdit);
  virtual void LookupDataChanged(TObject*) { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  virtual void SetCharCase(TEditCharCase Value);
  virtual bool UseLookupData();
  // Only Null counts as empty here. An empty string is still a value, and a descendant that wants
  // it treated as empty has to override this.
  virtual bool IsEditValueEmpty(const Variant& AEditValue) { return VarIsNull(AEditValue); }
  virtual bool IsEditValueNumeric() { return false; }
  virtual bool IsLookupDataVisual() { return false; }
  // True keeps the view data from counting rows in PrepareDrawTextFlags; the flags from its
  // GetDrawTextFlags are then taken as they are.
  virtual bool IsMultiLine() { return false; }
  virtual bool IsPopupKey(Word, TShiftState) { return false; }
  virtual bool IsValueBoundDefined(TcxEditValueBound ABound);
  // One bound is enough. The maximum is asked about only when the minimum is not defined.
  virtual bool IsValueBoundsDefined() { return IsValueBoundDefined(evbMin) || IsValueBoundDefined(evbMax); }
  // Rewrites the text in place. The view data runs it last, both on text made from an edit value
  // and on a display value handed to it directly, so an override affects both paths.
  virtual void DisplayValueToDisplayText(String& ADisplayValue);
  // DisplayValue is passed by reference without const, so an implementation may replace it;
  // callers should go on with the variable and not with an earlier copy.
  virtual bool IsDisplayValueValid(Variant& DisplayValue, bool AEditFocused);

  // Overrides.
  void AlignmentChangedHandler(TObject* Sender) override;
  void BaseSetAlignment(TcxEditAlignment* Value) override;
  bool CanValidate() override { return true; }
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void DoChanged() override;
  TcxEditVertAlignment GetDefaultVertAlignment() override { return cxTextEditDefaultVertAlignment; }
  TcxEditDisplayFormatOptions GetDisplayFormatOptions() override { return {dfoSupports}; }
  String GetValidateErrorText(TcxEditErrorKind AErrorKind) override;
  bool HasDisplayValue() override { return true; }
  bool CanCompareEditValue() override { return true; }
  bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  bool IsEditValueValid(Variant& EditValue, bool AEditFocused) override;
  bool IsResetEditClass() override { return GetEditingStyle() != esNoEdit; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;
  TcxDataEditValueSource GetEditValueSource(bool) override { return evsText; }

  // The display text shown for an edit value that is not being edited.
  Variant GetDefaultDisplayValue(const Variant& AEditValue, bool AEditFocused);
  bool CanIncrementalSearch();
  TcxTextEditViewStyle GetViewStyle();
  void SetViewStyle(TcxTextEditViewStyle Value);
  // The maximum comes first, against the order in the name. Both parameters are double, so swapped
  // arguments still compile.
  void SetMinMaxValues(double AMaxValue, double AMinValue);
  Integer GetInnerEditMaxLength() { return GetMaxLength(); }

  // The cast is not checked at run time. A descendant that overrides GetAssignedValuesClass must
  // name TcxTextEditPropertiesValues or a class derived from it, or the flags are read from the
  // wrong object.
  TcxTextEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxTextEditPropertiesValues*>(inherited::AssignedValues());
  }
  TEditCharCase CharCase() const { return FCharCase; }
  String DisplayFormat() { return GetDisplayFormat(); }
  String GetDisplayFormat();
  void SetDisplayFormat(const String& Value);
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value) { SetField(FEchoMode, Value); }
  String EditFormat() { return GetEditFormat(); }
  String GetEditFormat();
  void SetEditFormat(const String& Value);
  bool FixedListSelection() const { return FFixedListSelection; }
  void SetFixedListSelection(bool Value);
  bool FormatChanging() const { return FFormatChanging; }
  bool HideCursor() const { return FHideCursor; }
  void SetHideCursor(bool Value) { SetField(FHideCursor, Value); }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { SetField(FHideSelection, Value); }
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { SetField(FImeMode, Value); }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { SetField(FImeName, Value); }
  bool ImmediateUpdateText() const { return FImmediateUpdateText; }
  void SetImmediateUpdateText(bool Value) { SetField(FImmediateUpdateText, Value); }
  bool IncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool Value) { SetField(FIncrementalSearch, Value); }
  // Hands out the live list and not a copy, so what a caller changes through this pointer is
  // changed in the properties themselves.
  TStringList* LookupItems() const { return FLookupItems; }
  // Fills the existing list and does not take over the pointer: Value stays with the caller, and
  // pointers got earlier from LookupItems remain the current list. FLookupItems is used without a
  // null test, so the list must already exist.
  void SetLookupItems(TStrings* Value) { FLookupItems->Assign(Value); }
  // True while the edits are told of a change the lookup items told
  // themselves, outside any update of the properties: nothing else of the
  // properties changed with it.
  bool LookupItemsOnlyTold() const { return FLookupItemsOnlyTold; }
  // The same object as LookupItems answers, under its own type, for callers that need more than
  // the string list offers.
  TcxLookupItems* LookupItemsList() const { return FLookupItems; }
  bool LookupItemsSorted() const { return FLookupItems->Sorted(); }
  void SetLookupItemsSorted(bool Value) { FLookupItems->SetSorted(Value); }
  Integer MaxLength() { return GetMaxLength(); }
  Integer GetMaxLength();
  void SetMaxLength(Integer Value);
  bool MRUMode() const { return FMRUMode; }
  void SetMRUMode(bool Value) { SetField(FMRUMode, Value); }
  const String& Nullstring() const { return FNullstring; }
  void SetNullstring(const String& Value) { SetField(FNullstring, Value); }
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value) { SetField(FOEMConvert, Value); }
  Char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char Value) { SetField(FPasswordChar, Value); }
  bool UseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
  void SetUseDisplayFormatWhenEditing(bool Value) { SetField(FUseDisplayFormatWhenEditing, Value); }
  bool UseNullString() const { return FUseNullString; }
  void SetUseNullString(bool Value) { SetField(FUseNullString, Value); }
  const TcxValidChars& ValidChars() const { return FValidChars; }
  void SetValidChars(const TcxValidChars& Value) { SetField(FValidChars, Value); }

  TcxNewLookupDisplayTextEvent OnNewLookupDisplayText;

 protected:
  void DefineProperties(TFiler* Filer) override;
  // The numeric display text of a number or numeric string.
  void InternalPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  void LookupItemsChanged(TObject*);
  bool IsMaxLengthStored() { return AssignedValues()->MaxLength(); }

 private:
  void ReadIsDisplayFormatAssigned(TReader* Reader);

  TEditCharCase FCharCase = ecNormal;
  String FDisplayFormat;
  TcxEditEchoMode FEchoMode = eemNormal;
  String FEditFormat;
  bool FFixedListSelection = true;
  bool FFormatChanging = false;
  bool FHideCursor = false;
  bool FHideSelection = true;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FImmediateUpdateText = false;
  bool FIncrementalSearch = true;
  // Null until the list is created; SetLookupItems, LookupItemsSorted and SetLookupItemsSorted
  // dereference it without a test.
  TcxLookupItems* FLookupItems = nullptr;
  bool FLookupItemsTelling = false;
  bool FLookupItemsOnlyTold = false;
  // The last two texts FindLookupText looked for: a list style's edit looks
  // for its text and its value.
  TcxLookupItemsMatch FLookedUp[2];
  Integer FLookedUpNext = 0;
  Integer FMaxLength = 0;
  bool FMRUMode = false;
  String FNullstring;
  bool FOEMConvert = false;
  Char FPasswordChar = 0;
  bool FUseDisplayFormatWhenEditing = false;
  bool FUseNullString = false;
  // Starts with all bits clear, so no extra character is accepted by default. A Char is wider than
  // a byte and can exceed 255, so compare it with the size of the set before using it as an index.
  TcxValidChars FValidChars;
};

// Adds only a table of published properties; the behaviour is inherited. A rule meant for this
// class alone needs an override here, since a change in the base reaches its other descendants
// too.
class TcxTextEditProperties : public TcxCustomTextEditProperties {
  NV_CLASS(TcxTextEditProperties, TcxCustomTextEditProperties)
 public:
  static void Published(TPropertyTable& P);
};
