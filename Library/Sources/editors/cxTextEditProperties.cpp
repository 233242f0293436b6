// The text edit's properties: formats, bounds, case, echo and lookup items.
#include "cxTextEditProperties.h"
#include "cxTextEdit.h"

#include "Bcd.h"
#include "Clipbrd.h"
#include "cxContainerStyleValues.h"
#include "cxControlsInput.h"
#include "cxControlsHelpers.h"
#include "cxDataStorage.h"
#include "cxDrawTextUtilsWin.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxEditUtils.h"
#include "cxFormatsWin.h"
#include "cxGeometry.h"
#include "cxGraphics.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxVariants.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------
// Assigned values

TcxCustomTextEditProperties* TcxTextEditPropertiesValues::TextProperties() {
  // Null when the owner is of another class, so each caller tests the result before using it.
  return dynamic_cast<TcxCustomTextEditProperties*>(GetOwner());
}

// Copies which properties count as assigned, not their values;
// TcxCustomTextEditProperties::DoAssign copies the formats and the length themselves. A source of
// another class is left to the inherited method.
void TcxTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* V = dynamic_cast<TcxTextEditPropertiesValues*>(Source);
  if (!V) {
    inherited::Assign(Source);
    return;
  }
  // Each setter below tells a change of its own, so the update gathers them. The TFinally ends it
  // even when a setter throws, as an update left open would hold changes back for good.
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  inherited::Assign(Source);
  SetDisplayFormat(V->FDisplayFormat);
  SetEditFormat(V->FEditFormat);
  SetMaxLength(V->FMaxLength);
}

void TcxTextEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  inherited::RestoreDefaults();
  SetDisplayFormat(false);
  SetEditFormat(false);
  SetMaxLength(false);
}

// Clearing the flag leaves the format string where it is; GetDisplayFormat just stops using it and
// falls back to the provider's or the class's default.
void TcxTextEditPropertiesValues::SetDisplayFormat(bool Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  Changed();
}

void TcxTextEditPropertiesValues::SetEditFormat(bool Value) {
  if (FEditFormat == Value) return;
  FEditFormat = Value;
  Changed();
}

void TcxTextEditPropertiesValues::SetMaxLength(bool Value) {
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  // The length has its own notice, told to the properties in place of Changed; without a text
  // properties owner nothing is told.
  if (auto* P = TextProperties()) P->MaxLengthChanged();
}

// An empty format is the property's default, so only the flag tells it was set.
bool TcxTextEditPropertiesValues::IsDisplayFormatStored() {
  auto* P = TextProperties();
  // With the flag set, GetDisplayFormat returns the property's own string, so the emptiness test
  // never sees a provider's format. The flag is written only for classes that publish a
  // DisplayFormat property, since others have nothing for it to stand beside.
  return FDisplayFormat && P && P->GetDisplayFormat().empty() && P->ClassType()->FindProperty(u"DisplayFormat");
}

bool TcxTextEditPropertiesValues::IsEditFormatStored() {
  auto* P = TextProperties();
  return FEditFormat && P && P->GetEditFormat().empty() && P->ClassType()->FindProperty(u"EditFormat");
}

void TcxTextEditPropertiesValues::Published(TPropertyTable& P) {
  using T = TcxTextEditPropertiesValues;
  P.Property(u"DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat).Stored(&T::IsDisplayFormatStored);
  P.Property(u"EditFormat", &T::EditFormat, &T::SetEditFormat).Stored(&T::IsEditFormatStored);
  // Never written: loading a MaxLength value goes through SetMaxLength, which raises the flag
  // itself.
  P.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(false);
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditPropertiesValuesClass TcxCustomTextEditProperties::TMeta::GetAssignedValuesClass() const {
  return ClassOf<TcxTextEditPropertiesValues>();
}
TcxCustomEditViewDataClass TcxCustomTextEditProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomTextEditViewData>();
}
TcxCustomEditClass TcxCustomTextEditProperties::TMeta::GetContainerClass() const { return ClassOf<TcxTextEdit>(); }
TcxCustomEditViewInfoClass TcxCustomTextEditProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomTextEditViewInfo>();
}
TcxCustomTextEditLookupDataClass TcxCustomTextEditProperties::TMeta::GetLookupDataClass() const {
  return ClassOf<TcxCustomTextEditLookupData>();
}

// Depends on the metaclass: one that gives no lookup data class turns the lookup off, and
// IsDisplayValueValid then accepts texts without searching the items.
bool TcxCustomTextEditProperties::UseLookupData() { return bool(ClassMeta()->GetLookupDataClass()); }

void TcxCustomTextEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FCharCase = ecNormal;
  FEchoMode = eemNormal;
  FFixedListSelection = true;
  FHideSelection = true;
  FImeMode = imDontCare;
  FIncrementalSearch = true;
  FLookupItems = New<TcxLookupItems>();
  // Equal texts may stand in the list more than once. This is set before OnChange is hooked up, so
  // preparing the list tells no change.
  FLookupItems->SetDuplicates(dupAccept);
  FLookupItems->OnChange = TNotifyEvent(this, &TcxCustomTextEditProperties::LookupItemsChanged);
  if (TcxFormatController* C = cxFormatController()) C->AddListener(this);
}

void TcxCustomTextEditProperties::Destroy() {
  // Undone in an order that keeps callbacks out of a half-destroyed object: first the format
  // listener, then the items' OnChange, and only then are the items freed. The null tests let this
  // run when there is no controller or the items were never made.
  if (TcxFormatController* C = cxFormatController()) C->RemoveListener(this);
  if (FLookupItems) FLookupItems->OnChange = nullptr;
  FreeAndNil(FLookupItems);
  inherited::Destroy();
}

void TcxCustomTextEditProperties::LookupItemsChanged(TObject*) {
  // Marks that the change under way comes from the items alone, for DoChanged to pick up. The
  // earlier value is put back rather than false, so a nested call does not end the mark of the
  // outer one.
  const bool Was = std::exchange(FLookupItemsTelling, true);
  TFinally Done([&] { FLookupItemsTelling = Was; });
  LookupDataChanged(this);
}

void TcxCustomTextEditProperties::DoChanged() {
  // Held back by an update, the items' change comes with whatever else the
  // update changed; a change told from inside this one is told as its own.
  const bool Was = std::exchange(FLookupItemsOnlyTold, std::exchange(FLookupItemsTelling, false));
  TFinally Done([&] { FLookupItemsOnlyTold = Was; });
  inherited::DoChanged();
}

void TcxCustomTextEditProperties::FormatChanged() {
  // Raised only while Changed runs, so code reached from there can tell a change of the format
  // settings from a change of a property.
  FFormatChanging = true;
  TFinally Done([&] { FFormatChanging = false; });
  Changed();
}

void TcxCustomTextEditProperties::CheckEditValueBounds(const Variant& AValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit*) {
  // Only numbers and dates have bounds, a date being compared as its double. Other values, text
  // included, pass without an error.
  if (!VarIsNumericEx(AValue) && VarType(AValue) != varDate) return;
  const double V = AValue.AsDouble();
  // The bounds are inclusive: with 1 and 10 both defined, 1 and 10 pass and 0.5 or 10.5 fail.
  // AError is only ever raised here, so the caller must start it at false.
  if ((IsValueBoundDefined(evbMin) && V < GetMinValue()) || (IsValueBoundDefined(evbMax) && V > GetMaxValue())) {
    AError = true;
    AErrorText = GetValidateErrorText(ekValueOutOfBounds);
  }
}

void TcxCustomTextEditProperties::CheckDisplayValueBounds(const Variant& ADisplayValue, String& AErrorText,
                                                          bool& AError, TcxCustomEdit* AEdit) {
  Variant V;
  // The bounds are for edit values, so the typed text is converted by the edit first, in the same
  // focused state as the edit has now.
  AEdit->PrepareEditValue(ADisplayValue, V, AEdit->InternalFocused());
  CheckEditValueBounds(V, AErrorText, AError, AEdit);
}

void TcxCustomTextEditProperties::InternalPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                              bool AEditFocused) {
  // An edit without focus shows the display format; one with focus goes on to the edit format,
  // which may be empty so that plain digits are edited.
  if (!AEditFocused) {
    const String F = GetDisplayFormat();
    DisplayValue = F.empty() ? Variant(VarToStr(AEditValue)) : Variant(FormatFloat(F, AEditValue.AsDouble()));
    return;
  }
  bool IsCurrency = false, IsOnGetText = false;
  const String Format = InternalGetEditFormat(IsCurrency, IsOnGetText, nullptr);
  const Integer Precision =
      IDefaultValuesProvider() ? IDefaultValuesProvider()->DefaultPrecision() : cxEditDefaultPrecision;
  TBcd Bcd;
  if (IsCurrency) {
    String S = VarToStr(AEditValue);
    // Goes through BCD rather than a double, so decimal digits are not disturbed by binary
    // rounding. With two currency decimals 1234.5 becomes 1234.50; text that is no number is shown
    // as it came.
    if (TryStrToBcd(S, Bcd)) S = BcdToStrF(Bcd, ffFixed, Precision, dxFormatSettings.CurrencyDecimals());
    DisplayValue = S;
  } else if (!Format.empty()) {
    DisplayValue = FormatFloat(Format, AEditValue.AsDouble());
  } else {
    String S = VarToStr(AEditValue);
    if (TryStrToBcd(S, Bcd)) S = BcdToStrF(Bcd, ffGeneral, Precision, 0);
    // Separators go in last, as text holding them might not parse as a number above. With a comma
    // as separator 1234567 is edited as 1,234,567.
    if (HasDigitGrouping(false)) InsertThousandSeparator(S);
    DisplayValue = S;
  }
}

void TcxCustomTextEditProperties::DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                        bool AEditFocused) {
  if (IsEditValueNumeric()) {
    // Tested before the formats, so a blank value gives empty text and is not formatted as zero.
    // Numbers and numeric strings are formatted; a value of another kind raises the convert error.
    if (VarIsSoftNull(AEditValue))
      DisplayValue = String();
    else if (VarIsNumericEx(AEditValue) || VarIsStr(AEditValue))
      InternalPrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
    else
      throw EConvertError(cxGetResourceString(cxSEditNumericValueConvertError));
  } else if (VarIsArray(AEditValue) && VarArrayDimCount(AEditValue) != 1) {
    // Only arrays of one dimension are turned into text; those of any other number of dimensions
    // show as empty.
    DisplayValue = String();
  } else {
    DisplayValue = dxVariantToString(AEditValue);
  }
}

bool TcxCustomTextEditProperties::FindLookupText(const String& AText) {
  // The answer of an earlier look for this text follows the items' changes
  // one item at a time.
  TcxLookupItemsMatch* Kept = nullptr;
  // Two answers are kept, so checking two texts in turn does not start a new search each time.
  for (TcxLookupItemsMatch& M : FLookedUp)
    if (M.Text() == AText) Kept = &M;
  if (!Kept) {
    // The slots are reused in turn, 1 - FLookedUpNext flipping between 0 and 1. Looking for A, B
    // and then C puts A in slot 0, B in slot 1 and C over A. First gives the slot its new text and
    // returns -1 when no item matches.
    Kept = &FLookedUp[FLookedUpNext];
    FLookedUpNext = 1 - FLookedUpNext;
  }
  return Kept->First(FLookupItems, AText, false) != -1;
}

Integer TcxCustomTextEditProperties::GetDefaultMaxLength() {
  return IDefaultValuesProvider() ? IDefaultValuesProvider()->DefaultMaxLength() : 0;
}

String TcxCustomTextEditProperties::InternalGetEditFormat(bool& AIsCurrency, bool& AIsOnGetTextAssigned,
                                                          TcxCustomTextEdit* AEdit) {
  AIsCurrency = false;
  AIsOnGetTextAssigned = false;
  // The formats are tried from the most specific down: the property's own edit format, the
  // provider's edit format, then the display formats. An assigned format wins even when empty, and
  // both flags then stay false.
  if (AssignedValues()->EditFormat()) return FEditFormat;
  IcxEditDefaultValuesProvider* Provider = IDefaultValuesProvider();
  // Set before the provider's format is returned, so a caller can get both a format and this flag.
  // An in-place edit never gets it; a call without an edit counts as standalone.
  if ((!AEdit || !AEdit->IsInplace()) && Provider && Provider->IsOnGetTextAssigned()) AIsOnGetTextAssigned = true;
  if (Provider && !Provider->DefaultEditFormat().empty()) return Provider->DefaultEditFormat();
  String Result;
  if (AssignedValues()->DisplayFormat())
    Result = GetDisplayFormat();
  else if (Provider && !Provider->DefaultDisplayFormat().empty())
    Result = Provider->DefaultDisplayFormat();
  else if (!GetDefaultDisplayFormat().empty())
    Result = GetDefaultDisplayFormat();
  else if (Provider)
    AIsCurrency = !GetDisplayFormatOptions().Contains(dfoNoCurrencyValue) && Provider->IsCurrency();
  // Clears only the format that came from the display side; AIsCurrency stays as found. With a
  // display format of 0.00 and this option off, editing uses the general number text, while a
  // currency field without formats still gets its fixed decimals.
  if (!FUseDisplayFormatWhenEditing) Result.clear();
  return Result;
}

void TcxCustomTextEditProperties::SetCharCase(TEditCharCase Value) { SetField(FCharCase, Value); }

bool TcxCustomTextEditProperties::IsValueBoundDefined(TcxEditValueBound ABound) {
  const bool Min = AssignedValues()->MinValue(), Max = AssignedValues()->MaxValue();
  // With both bounds assigned, or neither, they count only as a proper range: 0 and 0 means no
  // bounds at all. With just one assigned, only that side is checked, so a lone minimum of 5
  // leaves the top open.
  if (Min == Max) return GetMaxValue() > GetMinValue();
  return ABound == evbMin ? Min : Max;
}

void TcxCustomTextEditProperties::DisplayValueToDisplayText(String& ADisplayValue) {
  if (FEchoMode == eemPassword)
    ADisplayValue = String(ADisplayValue.size(), FPasswordChar ? FPasswordChar : u'*');
  else
    CheckCharsRegister(ADisplayValue, FCharCase);
}

bool TcxCustomTextEditProperties::IsDisplayValueValid(Variant& DisplayValue, bool) {
  String S = VarToStr(DisplayValue);
  const TcxEditEditingStyle St = GetEditingStyle();
  // List styles accept only texts the items hold, but empty text passes so the edit can be
  // cleared. The search uses the text before its case is changed, and on failure DisplayValue is
  // left as it was.
  if (!S.empty() && (St == esEditList || St == esFixedList) && UseLookupData() && !FindLookupText(S)) return false;
  CheckCharsRegister(S, FCharCase);
  DisplayValue = S;
  return true;
}

void TcxCustomTextEditProperties::AlignmentChangedHandler(TObject* Sender) {
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  inherited::AlignmentChangedHandler(Sender);
}

void TcxCustomTextEditProperties::BaseSetAlignment(TcxEditAlignment* Value) {
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  inherited::BaseSetAlignment(Value);
}

void TcxCustomTextEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* P = dynamic_cast<TcxCustomTextEditProperties*>(AProperties);
  if (!P) return;
  // This setter goes through SetField, while the fields below are written directly and tell no
  // change by themselves.
  SetCharCase(P->FCharCase);
  FEchoMode = P->FEchoMode;
  FFixedListSelection = P->FFixedListSelection;
  FHideCursor = P->FHideCursor;
  FHideSelection = P->FHideSelection;
  FImmediateUpdateText = P->FImmediateUpdateText;
  FIncrementalSearch = P->FIncrementalSearch;
  FMRUMode = P->FMRUMode;
  FUseNullString = P->FUseNullString;
  FNullstring = P->FNullstring;
  FValidChars = P->FValidChars;
  // Sorting is off during the copy, so the items arrive in the source's order instead of being
  // placed by this list's own sorting; the source's setting is taken over afterwards.
  FLookupItems->SetSorted(false);
  FLookupItems->Assign(P->FLookupItems);
  FLookupItems->SetSorted(P->FLookupItems->Sorted());
  // The flags are cleared first, so a format or length the source never assigned falls back to the
  // default here. It also keeps the format setters below from returning early on an equal string,
  // which would leave the flag down.
  AssignedValues()->SetDisplayFormat(false);
  AssignedValues()->SetEditFormat(false);
  AssignedValues()->SetMaxLength(false);
  if (P->AssignedValues()->DisplayFormat()) SetDisplayFormat(P->FDisplayFormat);
  if (P->AssignedValues()->EditFormat()) SetEditFormat(P->FEditFormat);
  if (P->AssignedValues()->MaxLength()) SetMaxLength(P->FMaxLength);
  FOEMConvert = P->FOEMConvert;
  FImeMode = P->FImeMode;
  FImeName = P->FImeName;
  FPasswordChar = P->FPasswordChar;
  FUseDisplayFormatWhenEditing = P->FUseDisplayFormatWhenEditing;
  OnNewLookupDisplayText = P->OnNewLookupDisplayText;
}

String TcxCustomTextEditProperties::GetValidateErrorText(TcxEditErrorKind AErrorKind) {
  if (AErrorKind == ekValueOutOfBounds) return cxGetResourceString(cxSEditValueOutOfBounds);
  return inherited::GetValidateErrorText(AErrorKind);
}

bool TcxCustomTextEditProperties::CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) {
  // Values are equal when they show the same text, not when they are the same: under a display
  // format of 0.00, 1.001 and 1.004 both show 1.00 and compare equal.
  return GetDisplayText(AEditValue1, true, true) == GetDisplayText(AEditValue2, true, true);
}

String TcxCustomTextEditProperties::GetDisplayText(const Variant& AEditValue, bool, bool AIsInplace) {
  String S;
  // A provider that formats values itself has already made the final text, so no format is applied
  // again. Otherwise an in-place value is formatted as without focus, and a standalone one as with
  // focus unless its conversion depends on the focus.
  if (IsValueFormattedByProvider())
    S = VarToStr(AEditValue);
  else
    S = VarToStr(GetDefaultDisplayValue(AEditValue, !AIsInplace && !IsEditValueConversionDependOnFocused()));
  DisplayValueToDisplayText(S);
  return S;
}

Variant TcxCustomTextEditProperties::GetDefaultDisplayValue(const Variant& AEditValue, bool AEditFocused) {
  // Works on a copy, since IsEditValueValid may rewrite the value, for instance to the required
  // letter case.
  Variant V = AEditValue;
  if (IsEditValueValid(V, AEditFocused)) {
    Variant D;
    PrepareDisplayValue(V, D, AEditFocused);
    return D;
  }
  // A value that fails validation is still shown, but as plain text without formats or the null
  // string.
  if (VarType(V) == varDate) return Variant(DateTimeToStr(V.AsDateTime()));
  return Variant(VarToStr(V));
}

TcxEditSupportedOperations TcxCustomTextEditProperties::GetSupportedOperations() {
  TcxEditSupportedOperations R = inherited::GetSupportedOperations() +
                                 TcxEditSupportedOperations{esoAutoHeight, esoEditing, esoFiltering, esoHorzAlignment,
                                                            esoIncSearch, esoSorting};
  // The height can follow the text during editing only when there are no buttons and the text is
  // shown as typed.
  if (Buttons()->Count() == 0 && FEchoMode == eemNormal) R += TcxEditSupportedOperations{esoEditingAutoHeight};
  return R;
}

bool TcxCustomTextEditProperties::IsEditValueValid(Variant& EditValue, bool AEditFocused) {
  // Only strings can fail. They are checked as display texts, so EditValue may come back with its
  // letter case changed.
  if (VarIsNull(EditValue) || !VarIsStr(EditValue)) return true;
  return IsDisplayValueValid(EditValue, AEditFocused);
}

void TcxCustomTextEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                      bool AEditFocused) {
  // The null string stands in for an empty value only while the edit is not focused, so the user
  // never edits the placeholder as if it were data. At design time the real, empty text is shown.
  if (IsEditValueEmpty(AEditValue) && FUseNullString && !AEditFocused && !IsDesigning())
    DisplayValue = FNullstring;
  else
    DoPrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
}

void TcxCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  // Bounds are checked before the inherited validation, which receives AError and AErrorText as
  // this check left them.
  if (IsEditValueNumeric() && IsValueBoundsDefined()) CheckDisplayValueBounds(ADisplayValue, AErrorText, AError, AEdit);
  inherited::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

bool TcxCustomTextEditProperties::CanIncrementalSearch() {
  // The two list styles search whatever IncrementalSearch says, since their text has to come from
  // the items; only the plain edit style follows the property.
  switch (GetEditingStyle()) {
    case esEditList:
    case esFixedList:
      return true;
    case esEdit:
      return FIncrementalSearch;
    default:
      return false;
  }
}

TcxTextEditViewStyle TcxCustomTextEditProperties::GetViewStyle() {
  // The button styles come first, so a hidden cursor is reported only when the buttons are shown
  // the normal way.
  if (ButtonsViewStyle() == bvsButtonsOnly) return vsButtonsOnly;
  if (ButtonsViewStyle() == bvsButtonsAutoWidth) return vsButtonsAutoWidth;
  return FHideCursor ? vsHideCursor : vsNormal;
}

void TcxCustomTextEditProperties::SetViewStyle(TcxTextEditViewStyle Value) {
  if (Value == GetViewStyle()) return;
  // Indexed by the view style, so the entries must keep the order of TcxTextEditViewStyle. Normal
  // and hidden cursor share the normal buttons and are told apart by SetHideCursor, which also
  // hides the cursor for both button styles.
  static const TcxEditButtonsViewStyle Map[] = {bvsNormal, bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth};
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  SetButtonsViewStyle(Map[Value]);
  SetHideCursor(Value != vsNormal);
}

void TcxCustomTextEditProperties::SetMinMaxValues(double AMaxValue, double AMinValue) {
  // The maximum is the first argument, the reverse of the usual order; swapped arguments would
  // compile without a word.
  SetMaxValue(AMaxValue);
  SetMinValue(AMinValue);
}

String TcxCustomTextEditProperties::GetDisplayFormat() {
  if (AssignedValues()->DisplayFormat()) return FDisplayFormat;
  if (IDefaultValuesProvider() && !IDefaultValuesProvider()->DefaultDisplayFormat().empty())
    return IDefaultValuesProvider()->DefaultDisplayFormat();
  return GetDefaultDisplayFormat();
}

void TcxCustomTextEditProperties::SetDisplayFormat(const String& Value) {
  // An equal string returns early only if it is already assigned. Assigning the default text
  // explicitly, even an empty one, still has to raise the flag.
  if (AssignedValues()->DisplayFormat() && FDisplayFormat == Value) return;
  // Stored before the flag goes up, because raising the flag can tell a change at once and
  // listeners must then read the new format.
  FDisplayFormat = Value;
  AssignedValues()->SetDisplayFormat(true);
  Changed();
}

String TcxCustomTextEditProperties::GetEditFormat() {
  bool IsCurrency = false, IsOnGetText = false;
  return InternalGetEditFormat(IsCurrency, IsOnGetText, nullptr);
}

void TcxCustomTextEditProperties::SetEditFormat(const String& Value) {
  if (AssignedValues()->EditFormat() && FEditFormat == Value) return;
  FEditFormat = Value;
  AssignedValues()->SetEditFormat(true);
  Changed();
}

void TcxCustomTextEditProperties::SetFixedListSelection(bool Value) {
  if (FFixedListSelection == Value) return;
  FFixedListSelection = Value;
  // The setting matters only to the fixed list style, so other styles store it without telling a
  // change.
  if (GetEditingStyle() == esFixedList) Changed();
}

Integer TcxCustomTextEditProperties::GetMaxLength() {
  return AssignedValues()->MaxLength() ? FMaxLength : GetDefaultMaxLength();
}

void TcxCustomTextEditProperties::SetMaxLength(Integer Value) {
  // Negative lengths become 0, and 0 still counts as assigned: after a call with -5, GetMaxLength
  // returns 0 even if the provider has a default of 20.
  FMaxLength = std::max(Value, 0);
  // Either way MaxLengthChanged is told once, here when the flag was already up, else by the
  // flag's own setter.
  if (AssignedValues()->MaxLength())
    MaxLengthChanged();
  else
    AssignedValues()->SetMaxLength(true);
}

void TcxCustomTextEditProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Read but never written: there is no writer and no data to store, so streams holding this entry
  // still load and set the flag.
  Filer->DefineProperty(u"IsDisplayFormatAssigned", [this](TReader* R) { ReadIsDisplayFormatAssigned(R); }, nullptr,
                        false);
}

void TcxCustomTextEditProperties::ReadIsDisplayFormatAssigned(TReader* Reader) {
  AssignedValues()->SetDisplayFormat(Reader->ReadBoolean());
}

void TcxTextEditProperties::Published(TPropertyTable& P) {
  using T = TcxTextEditProperties;
  PublishBase(P);
  // The defaults given here must match the values Create sets. A property equal to its default is
  // left out of the stream, so a mismatch would bring back another value on loading.
  P.Property(u"CharCase", &T::CharCase, &T::SetCharCase).SetDefault(ecNormal);
  P.Property(u"EchoMode", &T::EchoMode, &T::SetEchoMode).SetDefault(eemNormal);
  P.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).SetDefault(1);
  P.Property(u"ImeMode", &T::ImeMode, &T::SetImeMode).SetDefault(imDontCare);
  P.Property(u"ImeName", &T::ImeName, &T::SetImeName);
  P.Property(u"IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).SetDefault(1);
  P.Property(u"LookupItems", &T::LookupItems, &T::SetLookupItems);
  P.Property(u"LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).SetDefault(0);
  // Has no default to compare with, so IsMaxLengthStored alone decides, and an assigned length of
  // 0 is not dropped for being zero.
  P.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).NoDefault().Stored(&T::IsMaxLengthStored);
  P.Property(u"Nullstring", &T::Nullstring, &T::SetNullstring);
  P.Property(u"OEMConvert", &T::OEMConvert, &T::SetOEMConvert).SetDefault(0);
  P.Property(u"PasswordChar", &T::PasswordChar, &T::SetPasswordChar).SetDefault(0);
  P.Property(u"UseNullString", &T::UseNullString, &T::SetUseNullString).SetDefault(0);
  P.Property(u"OnNewLookupDisplayText", &T::OnNewLookupDisplayText, &T::OnNewLookupDisplayText);
}
