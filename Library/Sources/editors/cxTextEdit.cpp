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

// ---------------------------------------------------------------------------
// Assigned values

TcxCustomTextEditProperties* TcxTextEditPropertiesValues::TextProperties() {
  return dynamic_cast<TcxCustomTextEditProperties*>(GetOwner());
}

void TcxTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* V = dynamic_cast<TcxTextEditPropertiesValues*>(Source);
  if (!V) {
    inherited::Assign(Source);
    return;
  }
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
  if (auto* P = TextProperties()) P->MaxLengthChanged();
}

// An empty format is the property's default, so only the flag tells it was set.
bool TcxTextEditPropertiesValues::IsDisplayFormatStored() {
  auto* P = TextProperties();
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

bool TcxCustomTextEditProperties::UseLookupData() { return bool(ClassMeta()->GetLookupDataClass()); }

void TcxCustomTextEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FCharCase = ecNormal;
  FEchoMode = eemNormal;
  FFixedListSelection = true;
  FHideSelection = true;
  FImeMode = imDontCare;
  FIncrementalSearch = true;
  FLookupItems = New<TStringList>();
  FLookupItems->SetDuplicates(dupAccept);
  FLookupItems->OnChange = TNotifyEvent(this, &TcxCustomTextEditProperties::LookupItemsChanged);
  if (TcxFormatController* C = cxFormatController()) C->AddListener(this);
}

void TcxCustomTextEditProperties::Destroy() {
  if (TcxFormatController* C = cxFormatController()) C->RemoveListener(this);
  if (FLookupItems) FLookupItems->OnChange = nullptr;
  FreeAndNil(FLookupItems);
  inherited::Destroy();
}

void TcxCustomTextEditProperties::FormatChanged() {
  FFormatChanging = true;
  TFinally Done([&] { FFormatChanging = false; });
  Changed();
}

void TcxCustomTextEditProperties::CheckEditValueBounds(const Variant& AValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit*) {
  if (!VarIsNumericEx(AValue) && VarType(AValue) != varDate) return;
  const double V = AValue.AsDouble();
  if ((IsValueBoundDefined(evbMin) && V < GetMinValue()) || (IsValueBoundDefined(evbMax) && V > GetMaxValue())) {
    AError = true;
    AErrorText = GetValidateErrorText(ekValueOutOfBounds);
  }
}

void TcxCustomTextEditProperties::CheckDisplayValueBounds(const Variant& ADisplayValue, String& AErrorText,
                                                          bool& AError, TcxCustomEdit* AEdit) {
  Variant V;
  AEdit->PrepareEditValue(ADisplayValue, V, AEdit->InternalFocused());
  CheckEditValueBounds(V, AErrorText, AError, AEdit);
}

void TcxCustomTextEditProperties::InternalPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                              bool AEditFocused) {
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
    if (TryStrToBcd(S, Bcd)) S = BcdToStrF(Bcd, ffFixed, Precision, dxFormatSettings.CurrencyDecimals());
    DisplayValue = S;
  } else if (!Format.empty()) {
    DisplayValue = FormatFloat(Format, AEditValue.AsDouble());
  } else {
    String S = VarToStr(AEditValue);
    if (TryStrToBcd(S, Bcd)) S = BcdToStrF(Bcd, ffGeneral, Precision, 0);
    if (HasDigitGrouping(false)) InsertThousandSeparator(S);
    DisplayValue = S;
  }
}

void TcxCustomTextEditProperties::DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                        bool AEditFocused) {
  if (IsEditValueNumeric()) {
    if (VarIsSoftNull(AEditValue))
      DisplayValue = String();
    else if (VarIsNumericEx(AEditValue) || VarIsStr(AEditValue))
      InternalPrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
    else
      throw EConvertError(cxGetResourceString(cxSEditNumericValueConvertError));
  } else if (VarIsArray(AEditValue) && VarArrayDimCount(AEditValue) != 1) {
    DisplayValue = String();
  } else {
    DisplayValue = dxVariantToString(AEditValue);
  }
}

bool TcxCustomTextEditProperties::FindLookupText(const String& AText) {
  for (Integer I = 0; I < FLookupItems->Count(); ++I)
    if (InternalCompareString(FLookupItems->Strings(I), AText, false)) return true;
  return false;
}

Integer TcxCustomTextEditProperties::GetDefaultMaxLength() {
  return IDefaultValuesProvider() ? IDefaultValuesProvider()->DefaultMaxLength() : 0;
}

String TcxCustomTextEditProperties::InternalGetEditFormat(bool& AIsCurrency, bool& AIsOnGetTextAssigned,
                                                          TcxCustomTextEdit* AEdit) {
  AIsCurrency = false;
  AIsOnGetTextAssigned = false;
  if (AssignedValues()->EditFormat()) return FEditFormat;
  IcxEditDefaultValuesProvider* Provider = IDefaultValuesProvider();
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
  if (!FUseDisplayFormatWhenEditing) Result.clear();
  return Result;
}

void TcxCustomTextEditProperties::SetCharCase(TEditCharCase Value) { SetField(FCharCase, Value); }

bool TcxCustomTextEditProperties::IsValueBoundDefined(TcxEditValueBound ABound) {
  const bool Min = AssignedValues()->MinValue(), Max = AssignedValues()->MaxValue();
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
  FLookupItems->SetSorted(false);
  FLookupItems->Assign(P->FLookupItems);
  FLookupItems->SetSorted(P->FLookupItems->Sorted());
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
  return GetDisplayText(AEditValue1, true, true) == GetDisplayText(AEditValue2, true, true);
}

String TcxCustomTextEditProperties::GetDisplayText(const Variant& AEditValue, bool, bool AIsInplace) {
  String S;
  if (IsValueFormattedByProvider())
    S = VarToStr(AEditValue);
  else
    S = VarToStr(GetDefaultDisplayValue(AEditValue, !AIsInplace && !IsEditValueConversionDependOnFocused()));
  DisplayValueToDisplayText(S);
  return S;
}

Variant TcxCustomTextEditProperties::GetDefaultDisplayValue(const Variant& AEditValue, bool AEditFocused) {
  Variant V = AEditValue;
  if (IsEditValueValid(V, AEditFocused)) {
    Variant D;
    PrepareDisplayValue(V, D, AEditFocused);
    return D;
  }
  if (VarType(V) == varDate) return Variant(DateTimeToStr(V.AsDateTime()));
  return Variant(VarToStr(V));
}

TcxEditSupportedOperations TcxCustomTextEditProperties::GetSupportedOperations() {
  TcxEditSupportedOperations R = inherited::GetSupportedOperations() +
                                 TcxEditSupportedOperations{esoAutoHeight, esoEditing, esoFiltering, esoHorzAlignment,
                                                            esoIncSearch, esoSorting};
  if (Buttons()->Count() == 0 && FEchoMode == eemNormal) R += TcxEditSupportedOperations{esoEditingAutoHeight};
  return R;
}

bool TcxCustomTextEditProperties::IsEditValueValid(Variant& EditValue, bool AEditFocused) {
  if (VarIsNull(EditValue) || !VarIsStr(EditValue)) return true;
  return IsDisplayValueValid(EditValue, AEditFocused);
}

void TcxCustomTextEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                      bool AEditFocused) {
  if (IsEditValueEmpty(AEditValue) && FUseNullString && !AEditFocused && !IsDesigning())
    DisplayValue = FNullstring;
  else
    DoPrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
}

void TcxCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  if (IsEditValueNumeric() && IsValueBoundsDefined()) CheckDisplayValueBounds(ADisplayValue, AErrorText, AError, AEdit);
  inherited::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

bool TcxCustomTextEditProperties::CanIncrementalSearch() {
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
  if (ButtonsViewStyle() == bvsButtonsOnly) return vsButtonsOnly;
  if (ButtonsViewStyle() == bvsButtonsAutoWidth) return vsButtonsAutoWidth;
  return FHideCursor ? vsHideCursor : vsNormal;
}

void TcxCustomTextEditProperties::SetViewStyle(TcxTextEditViewStyle Value) {
  if (Value == GetViewStyle()) return;
  static const TcxEditButtonsViewStyle Map[] = {bvsNormal, bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth};
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  SetButtonsViewStyle(Map[Value]);
  SetHideCursor(Value != vsNormal);
}

void TcxCustomTextEditProperties::SetMinMaxValues(double AMaxValue, double AMinValue) {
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
  if (AssignedValues()->DisplayFormat() && FDisplayFormat == Value) return;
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
  if (GetEditingStyle() == esFixedList) Changed();
}

Integer TcxCustomTextEditProperties::GetMaxLength() {
  return AssignedValues()->MaxLength() ? FMaxLength : GetDefaultMaxLength();
}

void TcxCustomTextEditProperties::SetMaxLength(Integer Value) {
  FMaxLength = std::max(Value, 0);
  if (AssignedValues()->MaxLength())
    MaxLengthChanged();
  else
    AssignedValues()->SetMaxLength(true);
}

void TcxCustomTextEditProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(u"IsDisplayFormatAssigned", [this](TReader* R) { ReadIsDisplayFormatAssigned(R); }, nullptr,
                        false);
}

void TcxCustomTextEditProperties::ReadIsDisplayFormatAssigned(TReader* Reader) {
  AssignedValues()->SetDisplayFormat(Reader->ReadBoolean());
}

void TcxTextEditProperties::Published(TPropertyTable& P) {
  using T = TcxTextEditProperties;
  PublishBase(P);
  P.Property(u"CharCase", &T::CharCase, &T::SetCharCase).SetDefault(ecNormal);
  P.Property(u"EchoMode", &T::EchoMode, &T::SetEchoMode).SetDefault(eemNormal);
  P.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).SetDefault(1);
  P.Property(u"ImeMode", &T::ImeMode, &T::SetImeMode).SetDefault(imDontCare);
  P.Property(u"ImeName", &T::ImeName, &T::SetImeName);
  P.Property(u"IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).SetDefault(1);
  P.Property(u"LookupItems", &T::LookupItems, &T::SetLookupItems);
  P.Property(u"LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).SetDefault(0);
  P.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).NoDefault().Stored(&T::IsMaxLengthStored);
  P.Property(u"Nullstring", &T::Nullstring, &T::SetNullstring);
  P.Property(u"OEMConvert", &T::OEMConvert, &T::SetOEMConvert).SetDefault(0);
  P.Property(u"PasswordChar", &T::PasswordChar, &T::SetPasswordChar).SetDefault(0);
  P.Property(u"UseNullString", &T::UseNullString, &T::SetUseNullString).SetDefault(0);
  P.Property(u"OnNewLookupDisplayText", &T::OnNewLookupDisplayText, &T::OnNewLookupDisplayText);
}

// ---------------------------------------------------------------------------
// Lookup data

void TcxCustomTextEditLookupData::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FCurrentKey = -1;
  FItemIndex = -1;
}

TcxCustomTextEdit* TcxCustomTextEditLookupData::Edit() const { return dynamic_cast<TcxCustomTextEdit*>(FOwner); }

TcxCustomTextEditProperties* TcxCustomTextEditLookupData::ActiveProperties() const {
  return Edit()->ActiveProperties();
}

String TcxCustomTextEditLookupData::GetItem(Integer AIndex) {
  return ActiveProperties()->LookupItems()->Strings(AIndex);
}

Integer TcxCustomTextEditLookupData::GetItemCount() { return ActiveProperties()->LookupItems()->Count(); }

Integer TcxCustomTextEditLookupData::GetSelectedItem() { return FList ? FList->ItemIndex() : -1; }

TcxCustomEditListBoxClass TcxCustomTextEditLookupData::GetListBoxClass() { return nullptr; }

void TcxCustomTextEditLookupData::HandleSelectItem(TObject*) { FItemIndex = FList->ItemIndex(); }

void TcxCustomTextEditLookupData::CheckCurrentKey(const String& AText, bool AExactMRU) {
  switch (ActiveProperties()->GetEditingStyle()) {
    case esEditList:
      if (AExactMRU || AText.empty()) InternalSetCurrentKey(-1);
      break;
    case esFixedList:
      if (AExactMRU) InternalSetCurrentKey(-1);
      break;
    default:
      InternalSetCurrentKey(-1);
  }
}

bool TcxCustomTextEditLookupData::InternalLocate(String& AText, String& ATail, bool ANext, bool AExactMRU) {
  const Integer Count = GetItemCount();
  if (Count == 0) {
    CheckCurrentKey(AText, AExactMRU);
    return false;
  }
  if (AExactMRU && ActiveProperties()->MRUMode()) {
    const Integer I = IndexOf(AText);
    if (I == -1) {
      InternalSetCurrentKey(-1);
      return false;
    }
    ATail.clear();
    InternalSetCurrentKey(I);
    return true;
  }
  const size_t L = AText.size();
  if (L > 0)
    for (Integer I = (ANext ? FItemIndex : -1) + 1; I < Count; ++I) {
      const String Item = GetItem(I);
      const String P = Item.substr(0, L);
      if (!InternalCompareString(P, AText, false)) continue;
      if (ActiveProperties()->GetEditingStyle() != esEdit) AText = P;
      ATail = Item.substr(std::min(L, Item.size()));
      InternalSetCurrentKey(I);
      return true;
    }
  CheckCurrentKey(AText, AExactMRU);
  return false;
}

void TcxCustomTextEditLookupData::ListChanged() {
  if (FList) FList->SetItemCount(GetItemCount());
}

void TcxCustomTextEditLookupData::SetSelectedItem(Integer Value) {
  if (FList) FList->SetItemIndex(Value);
}

void TcxCustomTextEditLookupData::Initialize(TWinControl* AVisualControlsParent) {
  if (!FList) {
    TcxCustomEditListBoxClass C = GetListBoxClass();
    if (!C) return;
    FList = C.Create(static_cast<TComponent*>(AVisualControlsParent));
    FList->SetEdit(Edit());
  }
  // The edit's visible font carries the painter's text colour, which goes
  // with the painter's background the list takes: under a dark skin the
  // style's own font colour is unreadable on it.
  FList->SetColor(Edit()->ViewInfo()->BackgroundColor());
  FList->Font()->Assign(Edit()->GetVisibleFont());
  FList->Canvas()->Font()->Assign(FList->Font());
  FList->SetParent(AVisualControlsParent);
  FList->OnSelectItem = TNotifyEvent(this, &TcxCustomTextEditLookupData::HandleSelectItem);
  FList->SetItemCount(GetItemCount());
  FList->SetItemIndex(FItemIndex);
  FList->RecreateWindow();
  TextChanged();
}

void TcxCustomTextEditLookupData::PositionVisualArea(const TRect& AClientRect) {
  // The plain text edit has no list.
  if (!FList) return;
  FList->SetBoundsRect(AClientRect);
  if (FList->HandleAllocated()) {
    const Integer W = FList->ScrollWidth();
    FList->SetScrollWidth(0);
    FList->SetScrollWidth(W);
  }
}

void TcxCustomTextEditLookupData::TextChanged() {
  if (Edit()->IsEditModeSetting()) return;
  String T = Edit()->Text(), Tail;
  if (FItemIndex != -1 && FItemIndex < GetItemCount() && InternalCompareString(GetDisplayText(FItemIndex), T, false))
    return;
  InternalLocate(T, Tail, false, true);
}

void TcxCustomTextEditLookupData::Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) {
  const Integer Count = GetItemCount();
  if (Count == 0) return;
  const Integer I = FItemIndex != -1 ? FItemIndex : FCurrentKey;
  const Integer Page = ActiveProperties()->GetDropDownPageRowCount();
  Integer T = I;
  switch (ADirection) {
    case egdBegin:
      T = 0;
      break;
    case egdEnd:
      T = Count - 1;
      break;
    case egdNext:
      T = I == Count - 1 ? (ACircular ? 0 : I) : I + 1;
      break;
    case egdPrev:
      T = I - 1 < 0 ? (ACircular ? Count - 1 : I) : I - 1;
      break;
    case egdPageUp:
      if (I == -1)
        T = ACircular ? Count - 1 : -1;
      else if (I == 0 && ACircular)
        T = Count - 1;
      else
        T = std::max(I - Page + 1, 0);
      break;
    case egdPageDown:
      if (I == -1)
        T = Page - 1;
      else if (I == Count - 1 && ACircular)
        T = 0;
      else
        T = I + Page - 1;
      if (T >= Count) T = Count - 1;
      break;
  }
  // A list in a closed popup keeps its Visible flag but shows nothing: the
  // step then goes straight to the text.
  if (!FList || !FList->HandleAllocated() || !IsWindowVisible(FList->Handle()) ||
      (ActiveProperties()->ImmediateUpdateText() && Edit()->DoEditing()))
    SetCurrentKey(Variant(T));
  else
    InternalSetItemIndex(T);
}

void TcxCustomTextEditLookupData::SelectItem() {
  if (FItemIndex == -1) return;
  if (FCurrentKey != FItemIndex && !Edit()->DoEditing()) return;
  const Integer Prev = FCurrentKey;
  SetCurrentKey(Variant(FItemIndex));
  if (FCurrentKey == Prev) DoSelectItem();
}

void TcxCustomTextEditLookupData::SetCurrentKey(const Variant& AKey) {
  const Integer Old = FCurrentKey;
  const Integer K = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
  InternalSetCurrentKey(K);
  TcxCustomTextEdit* E = Edit();
  E->LockLookupDataTextChanged();
  TFinally Unlock([&] { E->UnlockLookupDataTextChanged(); });
  if (FCurrentKey != Old)
    DoSelectItem();
  else if (K >= 0 && K < GetItemCount() && GetItem(K) != E->Text())
    DoSelectItem();
}

String TcxCustomTextEditLookupData::GetDisplayText(const Variant& AKey) {
  if (VarIsNull(AKey) || VarIsEmpty(AKey)) return String();
  const Integer K = AKey.AsInteger();
  return K < 0 || K >= GetItemCount() ? String() : GetItem(K);
}

Integer TcxCustomTextEditLookupData::IndexOf(const String& AText) {
  for (Integer I = 0, N = GetItemCount(); I < N; ++I)
    if (InternalCompareString(GetItem(I), AText, false)) return I;
  return -1;
}

bool TcxCustomTextEditLookupData::IsMouseOverList(const TPoint& P) {
  // Without a list the point is over none.
  if (!FList) return false;
  const TPoint C = FList->ScreenToClient(P);
  return PtInRect(FList->BoundsRect(), C);
}

TWinControl* TcxCustomTextEditLookupData::GetActiveControl() { return FList; }

void TcxCustomTextEditLookupData::CloseUp() {
  if (!Edit()->IsEditModeSetting()) InternalSetItemIndex(FCurrentKey);
}

void TcxCustomTextEditLookupData::DoSelectItem() {
  if (FOnSelectItem) FOnSelectItem(this);
}

void TcxCustomTextEditLookupData::InternalSetCurrentKey(Integer Value) {
  if (Value < -1 || Value >= GetItemCount()) return;
  FCurrentKey = Value;
  InternalSetItemIndex(Value);
}

void TcxCustomTextEditLookupData::InternalSetItemIndex(Integer AIndex) {
  if (AIndex < -1 || AIndex >= GetItemCount() || (AIndex == FItemIndex && AIndex != -1)) return;
  if (FList && GetItemCount() > 0) {
    if (AIndex == -1) {
      // Scrolls the list to its top.
      FList->SetItemIndex(0);
      FList->SetItemIndex(-1);
    } else {
      FList->SetItemIndex(AIndex);
    }
  }
  FItemIndex = AIndex;
}

// ---------------------------------------------------------------------------
// Edit list box

NV_MESSAGE_MAP(TcxCustomEditListBox) { M.On<&TcxCustomEditListBox::CMShowingChanged>(CM_SHOWINGCHANGED); }

void TcxCustomEditListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FHotTrack = true;
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawFixed);
}

String TcxCustomEditListBox::GetItem(Integer AIndex) { return Items()->Strings(AIndex); }

Integer TcxCustomEditListBox::GetHeight(Integer ARowCount, Integer) { return ARowCount * GetItemHeight(); }

Integer TcxCustomEditListBox::GetItemHeight(Integer) {
  Canvas()->Font()->Assign(Font());
  Integer H = cxTextHeight(Canvas()->Handle());
  dxAdjustToTouchableSize(H);
  return H;
}

Integer TcxCustomEditListBox::GetItemWidth(Integer AIndex) { return cxTextWidth(Font(), GetItem(AIndex)); }

void TcxCustomEditListBox::SetItemIndex(Integer Value) {
  inherited::SetItemIndex(Value);
  DoSelectItem();
}

bool TcxCustomEditListBox::NeedDrawFocusRect() {
  TcxCustomTextEdit* E = GetEdit();
  if (!E) return false;
  const TcxEditEditingStyle S = E->ActiveProperties()->GetEditingStyle();
  return S == esFixedList || S == esNoEdit;
}

void TcxCustomEditListBox::Click() {
  inherited::Click();
  DoSelectItem();
}

void TcxCustomEditListBox::SetItemCount(Integer N) {
  TStrings* L = Items();
  if (L->Count() == N) return;
  L->BeginUpdate();
  TFinally End([&] { L->EndUpdate(); });
  while (L->Count() < N) L->Add(String());
  while (L->Count() > N) L->Delete(L->Count() - 1);
}

void TcxCustomEditListBox::SetScrollWidth(Integer Value) {
  inherited::SetScrollWidth(0);
  inherited::SetScrollWidth(Value);
}

TcxCustomTextEdit* TcxCustomEditListBox::GetEdit() {
  if (FEdit) return FEdit;
  return dynamic_cast<TcxCustomTextEdit*>(Owner());
}

void TcxCustomEditListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (DoDrawItem(Index, Rect, State)) return;
  Canvas()->FillRect(Rect);
  if (Index < 0 || Index >= Items()->Count()) return;
  UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  TRect R = Rect;
  if (UseRightToLeftAlignment()) {
    Flags |= DT_RIGHT | DT_RTLREADING;
    R.Right -= 2;
  } else {
    R.Left += 2;
  }
  cxDrawText(cxCanvas(), GetItem(Index), R, Flags);
}

void TcxCustomEditListBox::MeasureItem(Integer, Integer& Height) { Height = GetItemHeight(); }

bool TcxCustomEditListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  UINT Lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  LRESULT R = 1;
  for (UINT I = 0; I < Lines; ++I)
    R = SendMessageW(Handle(), WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return R == 0;
}

void TcxCustomEditListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FHotTrack || GetCapture() == Handle()) return;
  const Integer I = ItemAtPos(TPoint{X, Y}, false);
  if (I != ItemIndex()) SetItemIndex(I);
}

void TcxCustomEditListBox::CMShowingChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (HandleAllocated() && Showing()) CallWindowProcW(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomEditListBox::DoSelectItem() {
  SetExternalScrollBarsParameters();
  if (OnSelectItem) OnSelectItem(this);
}

// ---------------------------------------------------------------------------
// Filter adapters

void TcxCustomFilterEditHelper::TMeta::ClearPropertiesEvents(TcxCustomEditProperties* AProperties) const {
  AProperties->OnButtonClick = nullptr;
  AProperties->OnChange = nullptr;
  AProperties->OnEditValueChanged = nullptr;
  AProperties->OnValidate = nullptr;
}

void TcxCustomFilterEditHelper::TMeta::InitializeEdit(TcxCustomEdit* AEdit,
                                                      TcxCustomEditProperties* AEditProperties) const {
  InitializeProperties(AEdit->ActiveProperties(), AEditProperties, EditPropertiesHasButtons());
}

void TcxCustomFilterEditHelper::TMeta::GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                                                      Variant& V, String& S) const {
  V = AEdit->EditValue();
  S = AEditProperties->GetDisplayText(V, false, true);
  if (S.empty()) S = VarToStr(V);
}

TcxFilterControlOperators TcxCustomFilterEditHelper::TMeta::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                                        TClass AValueTypeClass,
                                                                                        bool AExtendedSet) const {
  TcxFilterControlOperators R;
  const TcxFilterControlOperator Last = AExtendedSet ? fcoNotInList : fcoNonBlanks;
  for (Integer I = fcoEqual; I <= Last; ++I) R += TcxFilterControlOperators{TcxFilterControlOperator(I)};
  const bool IsString = AValueTypeClass && AValueTypeClass->InheritsFrom(TcxValueType::StaticClass()) &&
                        static_cast<const TcxValueType::TMeta*>(AValueTypeClass)->IsString();
  if (!IsString) R -= TcxFilterControlOperators{fcoLike, fcoNotLike};
  return R;
}

void TcxCustomFilterEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                            TcxCustomEditProperties* AEditProperties,
                                                            bool AHasButtons) const {
  AProperties->Assign(AEditProperties);
  AProperties->Alignment()->SetHorz(taLeftJustify);
  AProperties->Alignment()->SetVert(taVCenter);
  AProperties->SetBeepOnError(false);
  if (!AHasButtons) AProperties->Buttons()->Clear();
  AProperties->SetReadOnly(false);
  AProperties->SetValidateOnEnter(true);
  if (!IsIDefaultValuesProviderNeeded(AEditProperties)) AProperties->SetIDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(AProperties);
}

bool TcxCustomFilterEditHelper::TMeta::IsValueValid(TClass AValueTypeClass, Variant& AValue) const {
  return static_cast<const TcxValueType::TMeta*>(AValueTypeClass)->IsValueValid(AValue);
}

TcxCustomEdit* TcxCustomFilterEditHelper::TMeta::GetFilterEdit(TcxCustomEditProperties* AEditProperties,
                                                               TcxInplaceEditList* AInplaceEditList) const {
  TcxCustomEditClass C = GetFilterEditClass();
  TcxCustomEdit* E = AInplaceEditList
                         ? AInplaceEditList->GetEdit(C->GetPropertiesClass())
                         : C.Create(static_cast<TComponent*>(nullptr));
  InitializeEdit(E, AEditProperties);
  return E;
}

TcxCustomEditClass TcxFilterTextEditHelper::TMeta::GetFilterEditClass() const { return ClassOf<TcxTextEdit>(); }

void TcxFilterTextEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* P = static_cast<TcxCustomTextEditProperties*>(AProperties);
  P->SetAutoSelect(true);
  P->SetHideSelection(true);
  P->SetViewStyle(vsNormal);
}

void TcxFilterTextEditHelper::TMeta::SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties*,
                                                    const Variant& AValue) const {
  AEdit->SetEditValue(AValue);
}

namespace {
TcxFilterEditsController* FFilterEditsController = nullptr;
}  // namespace

TcxFilterEditsController* FilterEditsController() {
  if (!FFilterEditsController) FFilterEditsController = New<TcxFilterEditsController>();
  return FFilterEditsController;
}

bool FilterEditsControllerExists() { return FFilterEditsController != nullptr; }

void TcxFilterEditsController::Register(TClass AItemClass, TClass AHelperClass) {
  inherited::Register(AItemClass->ClassParent(), AHelperClass);
}

void TcxFilterEditsController::Unregister(TClass AItemClass, TClass AHelperClass) {
  inherited::Unregister(AItemClass->ClassParent(), AHelperClass);
  if (Count() == 0 && FFilterEditsController == this) {
    FFilterEditsController = nullptr;
    Free();
  }
}

TcxCustomFilterEditHelperClass TcxFilterEditsController::FindHelper(TClass APropertiesClass) {
  return TcxCustomFilterEditHelperClass(FindClass(APropertiesClass->ClassParent()));
}

// ---------------------------------------------------------------------------
// Inner edit helper

void TcxCustomInnerTextEditHelper::Create(TcxCustomInnerTextEdit* AEdit) {
  inherited::Create(nullptr);
  FEdit = AEdit;
}

TWinControl* TcxCustomInnerTextEditHelper::GetControl() { return FEdit; }
TcxContainer* TcxCustomInnerTextEditHelper::GetControlContainer() { return FEdit->GetControlContainer(); }

bool TcxCustomInnerTextEditHelper::CallDefWndProc(TMessage& AMsg) {
  AMsg.Result = CallWindowProcW(FEdit->DefWndProc(), FEdit->Handle(), AMsg.Msg, AMsg.WParam, AMsg.LParam);
  return true;
}

Variant TcxCustomInnerTextEditHelper::GetEditValueVariant() { return Variant(FEdit->Text()); }
TNotifyEvent TcxCustomInnerTextEditHelper::GetOnChange() { return FEdit->OnChange; }
void TcxCustomInnerTextEditHelper::SetOnChange(const TNotifyEvent& Value) { FEdit->OnChange = Value; }
TNotifyEvent TcxCustomInnerTextEditHelper::GetOnSelChange() { return FEdit->OnSelChange; }
void TcxCustomInnerTextEditHelper::SetOnSelChange(const TNotifyEvent& Value) { FEdit->OnSelChange = Value; }
bool TcxCustomInnerTextEditHelper::GetReadOnly() { return FEdit->ReadOnly(); }
void TcxCustomInnerTextEditHelper::SetReadOnly(bool Value) { FEdit->SetReadOnly(Value); }

void TcxCustomInnerTextEditHelper::LockBounds(bool ALock) {
  if (ALock)
    ++FEdit->FLockBoundsCount;
  else if (FEdit->FLockBoundsCount > 0)
    --FEdit->FLockBoundsCount;
}

void TcxCustomInnerTextEditHelper::SafelySetFocus() {
  const bool Prev = FEdit->AutoSelect();
  FEdit->SetAutoSelect(false);
  TFinally Restore([&] { FEdit->SetAutoSelect(Prev); });
  FEdit->SetFocus();
}

void TcxCustomInnerTextEditHelper::SetEditValue(const Variant& Value) {
  TcxCustomTextEdit* C = FEdit->Container();
  const String Current = FEdit->Text();
  String S = VarToStr(Value);
  CheckCharsRegister(S, FEdit->CharCase());
  const bool Designing = FEdit->ComponentState().Contains(csDesigning);
  const bool NeedChange = Designing && S != Current;
  const bool KeepSelection = !Designing && FEdit->HandleAllocated() && C && C->IsEditValidating() &&
                             C->ActiveProperties()->UseLookupData() && C->FindSelection() &&
                             InternalCompareString(S, Current, false) && S != Current;
  const Integer PrevStart = KeepSelection ? FEdit->SelStart() : 0, PrevLength = KeepSelection ? FEdit->SelLength() : 0;
  FEdit->SetText(S);
  if (KeepSelection) {
    FEdit->SetSelStart(PrevStart);
    FEdit->SetSelLength(PrevLength);
  }
  if (NeedChange) FEdit->Change();
}

void TcxCustomInnerTextEditHelper::SetParent(TWinControl* Value) { FEdit->SetParent(Value); }
void TcxCustomInnerTextEditHelper::ClearSelection() { FEdit->ClearSelection(); }
void TcxCustomInnerTextEditHelper::CopyToClipboard() { FEdit->CopyToClipboard(); }
TAlignment TcxCustomInnerTextEditHelper::GetAlignment() { return FEdit->FAlignment; }
void TcxCustomInnerTextEditHelper::SetAlignment(TAlignment Value) { FEdit->SetAlignment(Value); }
bool TcxCustomInnerTextEditHelper::GetAutoSelect() { return FEdit->AutoSelect(); }
void TcxCustomInnerTextEditHelper::SetAutoSelect(bool Value) { FEdit->SetAutoSelect(Value); }
TEditCharCase TcxCustomInnerTextEditHelper::GetCharCase() { return FEdit->CharCase(); }
void TcxCustomInnerTextEditHelper::SetCharCase(TEditCharCase Value) { FEdit->SetCharCase(Value); }
TcxEditEchoMode TcxCustomInnerTextEditHelper::GetEchoMode() { return FEdit->FEchoMode; }
void TcxCustomInnerTextEditHelper::SetEchoMode(TcxEditEchoMode Value) { FEdit->SetEchoMode(Value); }

Integer TcxCustomInnerTextEditHelper::GetFirstVisibleCharIndex() {
  if (!FEdit->HandleAllocated()) return 0;
  return Integer(LOWORD(SendMessageW(FEdit->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(0, 0))));
}

bool TcxCustomInnerTextEditHelper::GetHideSelection() { return FEdit->HideSelection(); }
void TcxCustomInnerTextEditHelper::SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
Char TcxCustomInnerTextEditHelper::GetImeLastChar() { return FEdit->FImeCharCount >= 2 ? FEdit->FImeLastChar : Char(0); }
TImeMode TcxCustomInnerTextEditHelper::GetImeMode() { return FEdit->ImeMode(); }
void TcxCustomInnerTextEditHelper::SetImeMode(TImeMode Value) { FEdit->SetImeMode(Value); }
TImeName TcxCustomInnerTextEditHelper::GetImeName() { return FEdit->ImeName(); }
void TcxCustomInnerTextEditHelper::SetImeName(const TImeName& Value) { FEdit->SetImeName(Value); }
bool TcxCustomInnerTextEditHelper::GetInternalUpdating() { return FEdit->FInternalUpdating; }
void TcxCustomInnerTextEditHelper::SetInternalUpdating(bool Value) { FEdit->FInternalUpdating = Value; }
Integer TcxCustomInnerTextEditHelper::GetMaxLength() { return FEdit->MaxLength(); }
void TcxCustomInnerTextEditHelper::SetMaxLength(Integer Value) { FEdit->SetMaxLength(Value); }
bool TcxCustomInnerTextEditHelper::GetOEMConvert() { return FEdit->OEMConvert(); }
void TcxCustomInnerTextEditHelper::SetOEMConvert(bool Value) { FEdit->SetOEMConvert(Value); }
Char TcxCustomInnerTextEditHelper::GetPasswordChar() { return FEdit->FPasswordChar; }

void TcxCustomInnerTextEditHelper::SetPasswordChar(Char Value) {
  if (Value == FEdit->FPasswordChar) return;
  FEdit->FPasswordChar = Value;
  if (FEdit->FEchoMode == eemPassword) cxRecreateControlWnd(FEdit, false);
}

Integer TcxCustomInnerTextEditHelper::GetSelLength() {
  return FEdit->FImeCharCount > 0 ? FSelLength : FEdit->SelLength();
}

Integer TcxCustomInnerTextEditHelper::GetSelStart() { return FEdit->FImeCharCount > 0 ? FSelStart : FEdit->SelStart(); }

void TcxCustomInnerTextEditHelper::SetSelLength(Integer Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->FImeCharCount > 0)
    FSelLength = Value;
  else
    FEdit->SetSelLength(Value);
}

void TcxCustomInnerTextEditHelper::SetSelStart(Integer Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->FImeCharCount > 0)
    FSelStart = Value;
  else
    FEdit->SetSelStart(Value);
}

String TcxCustomInnerTextEditHelper::GetSelText() { return FEdit->SelText(); }
void TcxCustomInnerTextEditHelper::SetSelText(const String& Value) { FEdit->SetSelText(Value); }

void TcxCustomInnerTextEditHelper::SelectAll() {
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}

bool TcxCustomInnerTextEditHelper::GetUseLeftAlignmentOnEditing() { return FEdit->FUseLeftAlignmentOnEditing; }
void TcxCustomInnerTextEditHelper::SetUseLeftAlignmentOnEditing(bool Value) {
  FEdit->SetUseLeftAlignmentOnEditing(Value);
}
String TcxCustomInnerTextEditHelper::GetTextHint() { return FEdit->TextHint(); }
void TcxCustomInnerTextEditHelper::SetTextHint(const String& Value) { FEdit->SetTextHint(Value); }
bool TcxCustomInnerTextEditHelper::GetIsInplace() { return FEdit->Container() && FEdit->Container()->IsInplace(); }

void SaveTextEditState(IcxInnerTextEdit* AInnerEdit, bool ASaveText, TcxCustomInnerTextEditPrevState& AState) {
  AState.IsTextSaved = ASaveText;
  if (ASaveText) AState.PrevText = VarToStr(AInnerEdit->GetEditValueVariant());
  AState.PrevSelLength = AInnerEdit->GetSelLength();
  AState.PrevSelStart = AInnerEdit->GetSelStart();
}

bool CheckTextEditState(IcxInnerTextEdit* AInnerEdit, const TcxCustomInnerTextEditPrevState& AState) {
  auto* C = dynamic_cast<IcxContainerInnerControl*>(AInnerEdit);
  if (C && !C->GetControl()->HandleAllocated()) return true;
  if (AInnerEdit->GetSelStart() != AState.PrevSelStart || AInnerEdit->GetSelLength() != AState.PrevSelLength)
    return true;
  return AState.IsTextSaved &&
         !InternalCompareString(AState.PrevText, VarToStr(AInnerEdit->GetEditValueVariant()), false);
}

// ---------------------------------------------------------------------------
// Inner edit

NV_MESSAGE_MAP(TcxCustomInnerTextEdit) {
  using T = TcxCustomInnerTextEdit;
  M.On<&T::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&T::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&T::EMReplaceSel>(EM_REPLACESEL);
  M.On<&T::EMSetSel>(EM_SETSEL);
  M.On<&T::WMChar>(WM_CHAR);
  M.On<&T::WMClear>(WM_CLEAR);
  M.On<&T::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&T::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&T::WMImeChar>(WM_IME_CHAR);
  M.On<&T::WMImeComposition>(WM_IME_COMPOSITION);
  M.On<&T::WMKeyDown>(WM_KEYDOWN);
  M.On<&T::WMKillFocus>(WM_KILLFOCUS);
  M.On<&T::WMNCPaint>(WM_NCPAINT);
  M.On<&T::WMPaint>(WM_PAINT);
  M.On<&T::WMSetFocus>(WM_SETFOCUS);
  M.On<&T::WMSetFont>(WM_SETFONT);
  M.On<&T::WMSize>(WM_SIZE);
  M.On<&T::WMUndo>(WM_UNDO);
}

void TcxCustomInnerTextEdit::Create(TComponent* AOwner) {
  FIsCreating = true;
  {
    TFinally Done([&] { FIsCreating = false; });
    inherited::Create(AOwner);
  }
  FHelper = New<TcxCustomInnerTextEditHelper>(this);
  SetControlStyle(ControlStyle() + TControlStyle{csDoubleClicks});
  SetParentColor(true);
  SetParentFont(false);
  FInternalUpdating = false;
  FEchoMode = eemNormal;
  FUseLeftAlignmentOnEditing = true;
}

void TcxCustomInnerTextEdit::Destroy() {
  FreeAndNil(FHelper);
  inherited::Destroy();
}

TcxCustomTextEdit* TcxCustomInnerTextEdit::Container() const { return dynamic_cast<TcxCustomTextEdit*>(Owner()); }
TcxContainer* TcxCustomInnerTextEdit::GetControlContainer() { return Container(); }

void TcxCustomInnerTextEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FIsCreating || FLockBoundsCount > 0) return;
  TcxCustomTextEdit* C = Container();
  if (C) C->LockAlignControls(true);
  TFinally Unlock([&] {
    if (C) C->LockAlignControls(false);
  });
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TcxCustomInnerTextEdit::CanFocus() { return Container() ? Container()->CanFocus() : inherited::CanFocus(); }

void TcxCustomInnerTextEdit::Click() {
  inherited::Click();
  if (TcxCustomTextEdit* C = Container()) C->Click();
}

void TcxCustomInnerTextEdit::DblClick() {
  inherited::DblClick();
  if (TcxCustomTextEdit* C = Container()) C->DblClick();
}

void TcxCustomInnerTextEdit::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (TcxCustomTextEdit* C = Container()) C->DragOver(Source, Left() + X, Top() + Y, State, Accept);
}

void TcxCustomInnerTextEdit::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (TcxCustomTextEdit* C = Container()) C->DragDrop(Source, Left() + X, Top() + Y);
}

bool TcxCustomInnerTextEdit::UpdateAction(TBasicAction* Action) {
  if (inherited::UpdateAction(Action)) return true;
  TcxCustomTextEdit* C = Container();
  return C && C->DataBinding()->UpdateAction(Action);
}

bool TcxCustomInnerTextEdit::ExecuteAction(TBasicAction* Action) {
  if (inherited::ExecuteAction(Action)) return true;
  TcxCustomTextEdit* C = Container();
  return C && C->DataBinding()->ExecuteAction(Action);
}

void TcxCustomInnerTextEdit::AdjustMargins() {
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 1));
}

TAlignment TcxCustomInnerTextEdit::GetRealAlignment() {
  TcxCustomTextEdit* C = Container();
  if (!C) return taLeftJustify;
  if (!FUseLeftAlignmentOnEditing || ComponentState().Contains(csDesigning))
    return C->ActiveProperties()->Alignment()->Horz();
  return taLeftJustify;
}

void TcxCustomInnerTextEdit::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  if (!FUseLeftAlignmentOnEditing) RecreateWnd();
}

void TcxCustomInnerTextEdit::SetEchoMode(TcxEditEchoMode Value) {
  if (FEchoMode == Value) return;
  FEchoMode = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TcxCustomInnerTextEdit::SetUseLeftAlignmentOnEditing(bool Value) {
  if (FUseLeftAlignmentOnEditing == Value) return;
  FUseLeftAlignmentOnEditing = Value;
  if (FAlignment != taLeftJustify) RecreateWnd();
}

Integer TcxCustomInnerTextEdit::GetCursorPos() {
  if (!HandleAllocated()) return 0;
  POINT Caret{};
  ::GetCaretPos(&Caret);
  const HWND H = Handle();
  return cxTextEditCaretCharIndex(Integer(Text().size()), Caret.x, [H](Integer I) {
    return Integer(short(LOWORD(SendMessageW(H, EM_POSFROMCHAR, WPARAM(I), 0))));
  });
}

void TcxCustomInnerTextEdit::CreateHandle() {
  TcxCustomTextEdit* C = Container();
  if (C) C->ClearSavedChildControlRegions();
  inherited::CreateHandle();
  if (!C || C->ActiveProperties()->EchoMode() != eemPassword) return;
  Char P = C->ActiveProperties()->PasswordChar();
  if (P == 0 && (!C->IsNativeStyle() ||
                 (C->ActiveProperties()->Alignment()->Horz() != taLeftJustify && FUseLeftAlignmentOnEditing)))
    P = u'*';
  if (P != 0) SendMessageW(Handle(), EM_SETPASSWORDCHAR, WPARAM(P), 0);
}

void TcxCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  static const DWORD Aligns[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style &= ~DWORD(ES_LEFT | ES_RIGHT | ES_CENTER | ES_PASSWORD);
  Params.Style |= Aligns[GetRealAlignment()];
  Params.Style &= ~DWORD(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  Params.Style |= ES_AUTOHSCROLL;
  TcxCustomTextEdit* C = Container();
  if (C && C->ActiveProperties()->EchoMode() == eemPassword) Params.Style |= ES_PASSWORD;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TcxCustomInnerTextEdit::CreateWindowHandle(const TCreateParams& Params) {
  // Created empty, then filled through the class procedure: creation sends no
  // text notification.
  TCreateParams P = Params;
  P.Caption.clear();
  inherited::CreateWindowHandle(P);
  if (!HandleAllocated()) return;
  const std::wstring W = StringToWide(Text());
  CallWindowProcW(DefWndProc(), Handle(), WM_SETTEXT, 0, LPARAM(W.c_str()));
}

void TcxCustomInnerTextEdit::CreateWnd() {
  inherited::CreateWnd();
  AdjustMargins();
}

void TcxCustomInnerTextEdit::DestroyWnd() {
  dxForceProcessBufferedPaintMessages(this);
  inherited::DestroyWnd();
}

void TcxCustomInnerTextEdit::WndProc(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && C->InnerControlMenuHandler(Message)) return;
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && C && C->DragMode() == dmAutomatic &&
      !C->IsDesigning()) {
    C->BeginAutoDrag();
    return;
  }
  inherited::WndProc(Message);
}

void TcxCustomInnerTextEdit::DefaultHandler(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && C->InnerControlDefaultHandler(Message)) return;
  inherited::DefaultHandler(Message);
}

void TcxCustomInnerTextEdit::Change() { inherited::Change(); }

void TcxCustomInnerTextEdit::KeyDown(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  TcxCustomTextEdit* C = Container();
  if (C) {
    TFinally Mark([&] {
      if (Key == 0) FInternalUpdating = true;
    });
    C->KeyDown(Key, Shift);
  }
  if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TcxCustomInnerTextEdit::KeyPress(Char& Key) {
  FInternalUpdating = false;
  if (Key == u'\t') Key = 0;
  TcxCustomTextEdit* C = Container();
  if (C && Key != 0) {
    C->KeyPress(Key);
    if ((Key == u'\r' || Key == 27) &&
        (C->IsInplace() || C->IsPopupWindowJustClosed() || (Key == u'\r' && !C->BeepOnEnter()))) {
      Key = 0;
      C->SetIsPopupWindowJustClosed(false);
    }
  }
  if (Key == 0)
    FInternalUpdating = true;
  else
    inherited::KeyPress(Key);
}

void TcxCustomInnerTextEdit::KeyUp(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  if (Key == VK_TAB) Key = 0;
  TcxCustomTextEdit* C = Container();
  if (C && Key != 0) {
    TFinally Mark([&] {
      if (Key == 0) FInternalUpdating = true;
    });
    C->KeyUp(Key, Shift);
  }
  if (Key != 0) inherited::KeyUp(Key, Shift);
}

void TcxCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseDown(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseLeave() {
  if (TcxCustomTextEdit* C = Container()) C->ShortRefreshContainer(true);
}

void TcxCustomInnerTextEdit::CMMouseEnter(TMessage& Message) { InheritedMessage<inherited>(Message); }

void TcxCustomInnerTextEdit::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave();
}

void TcxCustomInnerTextEdit::EMReplaceSel(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && C->Focused() && !C->DoEditing()) return;
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::EMSetSel(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (OnSelChange) OnSelChange(this);
}

void TcxCustomInnerTextEdit::WMChar(TMessage& Message) {
  TcxCustomInnerTextEditPrevState S;
  SaveTextEditState(FHelper, true, S);
  FInternalUpdating = false;
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (FImeCharCount > 0) {
    --FImeCharCount;
    if (FImeCharCount == 0 && C && C->FindSelection()) {
      SetSelStart(FHelper->FSelStart);
      SetSelLength(FHelper->FSelLength);
    }
  }
  if (!C) return;
  C->UnlockLookupDataTextChanged();
  if (!FInternalUpdating && CheckTextEditState(FHelper, S)) C->SetFindSelection(false);
}

void TcxCustomInnerTextEdit::WMClear(TMessage&) {
  TcxCustomTextEdit* C = Container();
  if (ReadOnly() || !C) return;
  const bool Prev = C->IsUserActionFlag();
  C->SetUserActionFlag(true);
  TFinally Restore([&] { C->SetUserActionFlag(Prev); });
  C->ClearSelection();
}

void TcxCustomInnerTextEdit::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxCustomInnerTextEdit::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Message.Result |= DLGC_WANTCHARS;
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  if (C->TabsNeeded() && GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
  if (C->IsInplace() || C->HasPopupWindow()) Message.Result |= DLGC_WANTALLKEYS;
}

void TcxCustomInnerTextEdit::WMImeChar(TMessage& Message) {
  if (!IsWindowUnicode(Handle())) {
    if (FImeCharCount == 0) {
      FHelper->FSelStart = SelStart();
      FHelper->FSelLength = SelLength();
    }
    if (Message.WParam & 0xFF00) {
      FImeCharCount += 2;
      FImeLastChar = Char(Message.WParam & 0xFF);
    } else {
      FImeCharCount += 1;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::WMImeComposition(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && !C->DoEditing()) return;
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::WMKeyDown(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  Word Key = Word(Message.WParam);
  const TShiftState Shift = KeyDataToShiftState(Message.LParam);
  if (C && C->HasPopupWindow() && C->ActiveProperties()->IsPopupKey(Key, Shift) && C->LookupData()) {
    if (auto* A = C->LookupData()->GetActiveControl()) {
      SendMessageW(A->Handle(), WM_KEYDOWN, Message.WParam, Message.LParam);
      return;
    }
  }
  TcxCustomInnerTextEditPrevState S;
  SaveTextEditState(FHelper, true, S);
  FInternalUpdating = false;
  InheritedMessage<inherited>(Message);
  Key = Word(Message.WParam);
  if (Key != 0 && !FInternalUpdating && C && !CheckTextEditState(FHelper, S)) {
    C->DoAfterKeyDown(Key, Shift);
    Message.WParam = Key;
  }
}

void TcxCustomInnerTextEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (C && !ComponentState().Contains(csDestroying) && !C->IsDestroying()) C->FocusChanged();
  Invalidate();
}

void TcxCustomInnerTextEdit::WMNCPaint(TMessage& Message) { Message.Result = 0; }

bool TcxCustomInnerTextEdit::NeedsOwnPaint() {
  TcxCustomTextEdit* C = Container();
  return C && FUseLeftAlignmentOnEditing && C->ActiveProperties()->Alignment()->Horz() != taLeftJustify &&
         GetFocus() != Handle();
}

void TcxCustomInnerTextEdit::PaintOwnText(HDC ADC) {
  TRect R;
  ::GetClientRect(Handle(), reinterpret_cast<RECT*>(&R));
  String S = Text();
  if (FEchoMode == eemPassword || (Container() && Container()->ActiveProperties()->EchoMode() == eemPassword)) {
    const Char P = Char(SendMessageW(Handle(), EM_GETPASSWORDCHAR, 0, 0));
    S = String(S.size(), P ? P : u'*');
  }
  const DWORD Margins = DWORD(SendMessageW(Handle(), EM_GETMARGINS, 0, 0));
  const Integer LM = LOWORD(Margins), RM = HIWORD(Margins);
  HGDIOBJ PrevFont = SelectObject(ADC, Font()->Handle());
  TSize Ext{};
  cxGetTextExtentPoint32W(ADC, S.c_str(), Integer(S.size()), Ext);
  HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(ADC, reinterpret_cast<RECT*>(&R), B);
  DeleteObject(B);
  Integer X = LM;
  const TAlignment A = Container()->ActiveProperties()->Alignment()->Horz();
  if (A == taRightJustify)
    X = LM + cxRectWidth(R) - Ext.cx - RM;
  else if (A == taCenter)
    X = LM + (cxRectWidth(R) - LM - RM - Ext.cx) / 2;
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, ColorToRGB(Font()->Color()));
  ExtTextOutW(ADC, X, 0, ETO_CLIPPED, reinterpret_cast<RECT*>(&R), reinterpret_cast<LPCWSTR>(S.c_str()),
              UINT(S.size()), nullptr);
  SelectObject(ADC, PrevFont);
}

void TcxCustomInnerTextEdit::WMPaint(TMessage& Message) {
  if (!NeedsOwnPaint()) {
    InheritedMessage<inherited>(Message);
    return;
  }
  if (Message.WParam) {
    PaintOwnText(HDC(Message.WParam));
    return;
  }
  PAINTSTRUCT PS;
  HDC DC = BeginPaint(Handle(), &PS);
  PaintOwnText(DC);
  EndPaint(Handle(), &PS);
}

void TcxCustomInnerTextEdit::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (ComponentState().Contains(csDestroying) || !C || C->IsDestroying()) return;
  if (!(C->HandleAllocated() && HWND(Message.WParam) == C->Handle())) C->FocusChanged();
  Invalidate();
}

void TcxCustomInnerTextEdit::WMSetFont(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  AdjustMargins();
}

void TcxCustomInnerTextEdit::WMSize(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  AdjustMargins();
}

void TcxCustomInnerTextEdit::WMUndo(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (TcxCustomTextEdit* C = Container()) C->UndoPerformed();
}

// ---------------------------------------------------------------------------
// The text edit

NV_MESSAGE_MAP(TcxCustomTextEdit) {
  using T = TcxCustomTextEdit;
  M.On<&T::WMClear>(WM_CLEAR);
  M.On<&T::WMCommand>(WM_COMMAND);
  M.On<&T::WMGetText>(WM_GETTEXT);
  M.On<&T::WMGetTextLength>(WM_GETTEXTLENGTH);
  M.On<&T::WMSetFocus>(WM_SETFOCUS);
  M.On<&T::WMSetText>(WM_SETTEXT);
}

namespace {
constexpr Cardinal WM_SPELLCHECKER_REPLACE = 0x812C;
constexpr Cardinal WM_SPELLCHECKER_REDRAW = 0x812D;

// The change counts as the user's for the scope.
struct TTextUserAction {
  TcxCustomTextEdit* Edit;
  bool Prev;
  TTextUserAction(TcxCustomTextEdit* AEdit, bool AValue) : Edit(AEdit), Prev(AEdit->IsUserActionFlag()) {
    AEdit->SetUserActionFlag(AValue);
  }
  ~TTextUserAction() { Edit->SetUserActionFlag(Prev); }
};

// Change events held back for the scope.
struct TChangeEventsLock {
  TcxCustomEdit* Edit;
  explicit TChangeEventsLock(TcxCustomEdit* AEdit) : Edit(AEdit) { AEdit->LockChangeEvents(true); }
  ~TChangeEventsLock() { Edit->LockChangeEvents(false); }
};

struct TClickLock {
  TcxCustomEdit* Edit;
  explicit TClickLock(TcxCustomEdit* AEdit) : Edit(AEdit) { AEdit->LockClick(true); }
  ~TClickLock() { Edit->LockClick(false); }
};
}  // namespace

TcxCustomEditPropertiesClass TcxCustomTextEdit::TMeta::GetPropertiesClass() const {
  return ClassOf<TcxCustomTextEditProperties>();
}

void TcxCustomTextEdit::Initialize() {
  inherited::Initialize();
  FBeepOnEnter = true;
  FFindSelection = false;
  if (TcxCustomInnerTextEdit* I = InnerTextEditControl()) {
    I->SetColor(clWindow);
    InnerTextEdit()->SetOnSelChange(TNotifyEvent(this, &TcxCustomTextEdit::SelChange));
  }
  SetBounds(Left(), Top(), 121, 21);
  if (TcxCustomTextEditLookupDataClass C = Properties()->ClassMeta()->GetLookupDataClass()) {
    FLookupData = C.Create(static_cast<TPersistent*>(this));
    FLookupData->SetOnSelectItem(TNotifyEvent(this, &TcxCustomTextEdit::HandleSelectItem));
  }
  if (TcxFormatController* C = cxFormatController()) C->AddListener(this);
}

void TcxCustomTextEdit::Destroy() {
  if (TcxFormatController* C = cxFormatController()) C->RemoveListener(this);
  if (Properties()) FText = Text();
  FreeAndNil(FLookupData);
  inherited::Destroy();
}

TcxCustomInnerTextEdit* TcxCustomTextEdit::InnerTextEditControl() const {
  return FInnerEdit ? dynamic_cast<TcxCustomInnerTextEdit*>(FInnerEdit->GetControl()) : nullptr;
}

IcxInnerTextEdit* TcxCustomTextEdit::InnerTextEdit() const { return dynamic_cast<IcxInnerTextEdit*>(FInnerEdit); }

bool TcxCustomTextEdit::IsTextInputMode() {
  return ActiveProperties()->EchoMode() == eemNormal && ActiveProperties()->CanModify();
}

void TcxCustomTextEdit::FormatChanged() {
  ActiveProperties()->Changed();
  SynchronizeDisplayValue();
}

bool TcxCustomTextEdit::CanSpellCheckerPostEditValue() {
  return !IsInplace() && CanPostEditValue() && !Focused();
}

void TcxCustomTextEdit::DoDrawMisspellings() {
  if (dxISpellChecker) dxISpellChecker->DrawMisspellings(this);
}

void TcxCustomTextEdit::DoLayoutChanged() {
  if (IcxInnerTextEdit* I = InnerTextEdit()) FLastFirstVisibleCharIndex = I->GetFirstVisibleCharIndex();
  if (dxISpellChecker) dxISpellChecker->LayoutChanged(this);
}

void TcxCustomTextEdit::DoSelectionChanged() {
  if (dxISpellChecker) dxISpellChecker->SelectionChanged(this);
}

void TcxCustomTextEdit::DoSpellCheckerPostEditValue() { SpellCheckerSetValue(Variant(GetDisplayValue())); }

void TcxCustomTextEdit::DoTextChanged() {
  if (dxISpellChecker) dxISpellChecker->TextChanged(this);
}

bool TcxCustomTextEdit::InternalSpellCheckerHandler(TMessage& Message) {
  // Without a checker only the layout and selection records are kept.
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_SETFONT:
      DoLayoutChanged();
      break;
    case WM_SETFOCUS:
      if (dxISpellChecker) dxISpellChecker->CheckStart(this);
      break;
    case WM_KILLFOCUS:
      if (dxISpellChecker) dxISpellChecker->CheckFinish();
      break;
    case WM_PAINT:
    case WM_CTLCOLOREDIT:
    case CN_CTLCOLOREDIT:
      // The marks go on top once the platform's painting is done.
      if (dxISpellChecker && InnerTextEditControl() && InnerTextEditControl()->HandleAllocated())
        PostMessageW(InnerTextEditControl()->Handle(), WM_SPELLCHECKER_REDRAW, 0, 0);
      break;
    case EM_UNDO:
    case WM_UNDO:
      if (dxISpellChecker2) dxISpellChecker2->Undo(this);
      break;
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      InternalCheckSelection();
      break;
    case WM_SPELLCHECKER_REDRAW:
      // One redraw for a burst of paints.
      if (InnerTextEditControl() && InnerTextEditControl()->HandleAllocated())
        dxMessagesController()->KillMessages(InnerTextEditControl()->Handle(), WM_SPELLCHECKER_REDRAW, 0, true);
      DoDrawMisspellings();
      return true;
    default:
      break;
  }
  return false;
}

bool TcxCustomTextEdit::IsChildWindow(HWND AWnd) {
  return inherited::IsChildWindow(AWnd) || (dxISpellChecker && dxISpellChecker->IsSpellCheckerDialogControl(AWnd));
}

void TcxCustomTextEdit::InternalCheckSelection() {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I || !FInnerEdit->GetControl()->HandleAllocated()) return;
  if (I->GetFirstVisibleCharIndex() != FLastFirstVisibleCharIndex) {
    DoLayoutChanged();
  } else if (I->GetSelStart() != FLastSelPosition || I->GetSelLength() != FLastSelLength) {
    FLastSelPosition = I->GetSelStart();
    FLastSelLength = I->GetSelLength();
    DoSelectionChanged();
  }
}

void TcxCustomTextEdit::AdjustInnerEdit() {
  if (!FInnerEdit || FIsCreating) return;
  FInnerEdit->LockBounds(true);
  TFinally Unlock([&] { FInnerEdit->LockBounds(false); });
  TWinControl* C = FInnerEdit->GetControl();
  C->SetColor(ViewInfo()->BackgroundColor());
  TOwned<TFont> F(New<TFont>());
  F->Assign(ActiveStyle()->VisibleFont());
  F->SetColor(ViewInfo()->TextColor);
  C->Font()->Assign(F.get());
}

bool TcxCustomTextEdit::CanChangeSelText(const String& Value, String& ANewText, Integer& ANewSelStart) {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (FIsUserAction && S == esNoEdit) return false;
  if (S == esFixedList || S == esNoEdit) SelectAll();
  const String T = Text();
  IcxInnerTextEdit* I = InnerTextEdit();
  const Integer Start = std::min<Integer>(I ? I->GetSelStart() : 0, Integer(T.size()));
  const Integer Length = std::min<Integer>(I ? I->GetSelLength() : 0, Integer(T.size()) - Start);
  const Integer MaxLength = ActiveProperties()->GetMaxLength();
  if (!FIsUserAction || S == esEditList || S == esFixedList || MaxLength < 1) {
    ANewText = S == esFixedList ? Value : T.substr(0, Start) + Value + T.substr(Start + Length);
    ANewSelStart = Start + Integer(Value.size());
  } else {
    String P = (T.substr(0, Start) + Value).substr(0, MaxLength);
    ANewSelStart = Integer(P.size());
    if (ANewSelStart < Start) return false;
    ANewText = (P + T.substr(Start + Length)).substr(0, MaxLength);
  }
  Variant V = ANewText;
  if (!ActiveProperties()->IsDisplayValueValid(V, InternalFocused())) return false;
  if (FIsUserAction && !DoEditing()) return false;
  ANewText = VarToStr(V);
  return true;
}

void TcxCustomTextEdit::CheckEditValue() {
  if (DataBinding()->CanCheckEditorValue() && ActiveProperties()->IsEditValueNumeric() && !PropertiesChangeLocked() &&
      ActiveProperties()->IsValueBoundsDefined())
    CheckEditorValueBounds();
}

void TcxCustomTextEdit::DoOnNewLookupDisplayText(const String& AText) {
  if (Properties()->OnNewLookupDisplayText) Properties()->OnNewLookupDisplayText(this, AText);
  if (RepositoryItem() && ActiveProperties()->OnNewLookupDisplayText)
    ActiveProperties()->OnNewLookupDisplayText(this, AText);
}

Integer TcxCustomTextEdit::GetInnerEditHeight() {
  return FInnerEdit ? cxTextHeight(FInnerEdit->GetControl()->Font()) : 0;
}

Integer TcxCustomTextEdit::GetItemIndex() {
  return FLookupData ? LookupKeyToItemIndex(FLookupData->GetCurrentKey()) : -1;
}

TObject* TcxCustomTextEdit::GetItemObject() {
  const Integer I = GetItemIndex();
  return I == -1 ? nullptr : ActiveProperties()->LookupItems()->Objects(I);
}

void TcxCustomTextEdit::HandleSelectItem(TObject*) {
  const Variant V = LookupKeyToEditValue(FLookupData->GetCurrentKey());
  const bool Same = VarEqualsExact(EditValue(), V);
  if (!Same && !DoEditing()) return;
  SaveModified();
  LockLookupDataTextChanged();
  TFinally Restore([&] {
    UnlockLookupDataTextChanged();
    RestoreModified();
  });
  SetInternalEditValue(V);
  if (!Same) SetModifiedAfterEnter(true);
  SelectAll();
  ShortRefreshContainer(false);
}

Variant TcxCustomTextEdit::LookupKeyToEditValue(const Variant& AKey) {
  Variant R;
  PrepareEditValue(Variant(FLookupData->GetDisplayText(AKey)), R, false);
  return R;
}

Integer TcxCustomTextEdit::LookupKeyToItemIndex(const Variant& AKey) {
  return VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
}

bool TcxCustomTextEdit::NeedResetInvalidTextWhenPropertiesChanged() {
  return !IsInplace() && !DataBinding()->IDefaultValuesProvider()->IsDataStorage();
}

void TcxCustomTextEdit::ResetOnNewDisplayValue() {
  if (ActiveProperties()->UseLookupData()) SetFindSelection(false);
}

void TcxCustomTextEdit::SetEditingText(const String& Value) {
  if (!DoEditing()) return;
  SetText(Value);
  SetModifiedAfterEnter(true);
}

void TcxCustomTextEdit::SetItemIndex(Integer Value) {
  if (!FLookupData) return;
  const Integer Old = GetItemIndex();
  {
    TClickLock L(this);
    FLookupData->SetCurrentKey(ItemIndexToLookupKey(Value));
    const Variant V = LookupKeyToEditValue(FLookupData->GetCurrentKey());
    if (!VarEqualsExact(V, EditValue())) {
      LockLookupDataTextChanged();
      TFinally Unlock([&] { UnlockLookupDataTextChanged(); });
      SetEditValue(V);
    }
  }
  if (GetItemIndex() != Old) {
    SetModified(false);
    Click();
  }
}

void TcxCustomTextEdit::SetSelText(const String& Value) {
  TTextUserAction U(this, Focused() || FIsChangeBySpellChecker);
  String NewText;
  Integer NewStart = 0;
  if (!CanChangeSelText(Value, NewText, NewStart)) return;
  InternalSetDisplayValue(Variant(NewText));
  SetSelStart(NewStart);
}

void TcxCustomTextEdit::ClearSelection() {
  if (SelLength() <= 0) return;
  const Integer Start = SelStart();
  const String T = Text();
  if (SetDisplayTextResult(T.substr(0, Start) + T.substr(std::min<size_t>(T.size(), Start + SelLength()))))
    SetSelStart(Start);
}

void TcxCustomTextEdit::UpdateDisplayValue() {
  if (PropertiesChangeLocked()) return;
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEdit || S == esNoEdit) {
    if (!ModifiedAfterEnter()) DataBinding()->UpdateDisplayValue();
    return;
  }
  if ((ModifiedAfterEnter() && !IsEditValidated()) || NeedResetInvalidTextWhenPropertiesChanged()) {
    Variant V = Text();
    if (!ActiveProperties()->IsDisplayValueValid(V, true)) {
      SaveModified();
      {
        TFinally Restore([&] { RestoreModified(); });
        DataBinding()->SetDisplayValue(ActiveProperties()->DefaultFocusedDisplayValue());
      }
      if (!ModifiedAfterEnter()) SynchronizeEditValue();
      return;
    }
  }
  SynchronizeDisplayValue();
}

void TcxCustomTextEdit::Loaded() {
  inherited::Loaded();
  ShortRefreshContainer(false);
}

bool TcxCustomTextEdit::DoInnerControlDefaultHandler(TMessage& Message) {
  if (InternalSpellCheckerHandler(Message)) return true;
  return inherited::DoInnerControlDefaultHandler(Message);
}

bool TcxCustomTextEdit::DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                                           bool AIsMouseEvent) {
  const bool R = inherited::DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
  if (R) AdjustInnerEdit();
  return R;
}

TcxContainerInnerControlBounds TcxCustomTextEdit::GetInnerControlBounds(const TRect& AInnerControlsRegion,
                                                                        TControl* AControl) {
  if (IsEditClass()) return inherited::GetInnerControlBounds(AInnerControlsRegion, AControl);
  return TcxContainerInnerControlBounds{false, TRect{}};
}

void TcxCustomTextEdit::SetScrollBarsParameters(bool AIsScrolling) {
  inherited::SetScrollBarsParameters(AIsScrolling);
  InternalCheckSelection();
}

void TcxCustomTextEdit::ContainerStyleChanged(TObject* Sender) {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (I && !IsDestroying() && !FIsCreating && ActiveProperties()->PasswordChar() == 0 &&
      ActiveProperties()->EchoMode() == eemPassword)
    cxRecreateControlWnd(I, false);
  inherited::ContainerStyleChanged(Sender);
}

bool TcxCustomTextEdit::DoIsMouseWheelHandleNeeded(TShiftState Shift) {
  return GetScrollLookupDataList(escMouseWheel) && !HasPopupWindow() && ActiveProperties()->UseLookupData() &&
         FLookupData && !FLookupData->IsEmpty() && HandleMouseWheel(Shift);
}

bool TcxCustomTextEdit::InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::InternalMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!DoIsMouseWheelHandleNeeded(Shift) || !DoEditing()) return false;
  ScrollLookupData(WheelDelta > 0 ? egdPrev : egdNext);
  return true;
}

void TcxCustomTextEdit::AdjustInnerEditPosition() {
  if (!FInnerEdit || FInnerEditPositionAdjusting) return;
  FInnerEditPositionAdjusting = true;
  TFinally Done([&] { FInnerEditPositionAdjusting = false; });
  const Integer H = GetInnerEditHeight();
  TRect R = ViewInfo()->ClientRect;
  const TRect& O = ContentParams.Offsets;
  Integer Top = 0;
  switch (ActiveProperties()->Alignment()->Vert()) {
    case taTopJustify:
      Top = R.Top + O.Top;
      break;
    case taBottomJustify:
      Top = R.Bottom - H - O.Bottom;
      break;
    default:
      Top = R.Top + O.Top + (R.Bottom - R.Top - H - O.Top - O.Bottom) / 2;
  }
  Top = std::max(Top, R.Top + O.Top);
  const TRect B{R.Left + O.Left, Top, R.Left + O.Left + (R.Right - R.Left + 1 - O.Left - O.Right), Top + H};
  TWinControl* C = FInnerEdit->GetControl();
  if (C->BoundsRect() != B) C->SetBounds(B.Left, B.Top, cxRectWidth(B), cxRectHeight(B));
  if (IsInplace()) {
    R = cxRectInflate(R, 0, -1);
  } else if (ViewInfo()->NativeStyle && ViewInfo()->ComboBoxStyle &&
             (ActiveProperties()->GetEditingStyle() == esEdit || ActiveProperties()->GetEditingStyle() == esEditList)) {
    // The themed combo frame keeps its last column and row.
    --R.Right;
    --R.Bottom;
  }
  AlignControls(C, R);
}

void TcxCustomTextEdit::ChangeHandler(TObject* Sender) {
  TChangeEventsLock L(this);
  const bool Sync = FIsDisplayValueSynchronizing;
  if (Sync) SaveModified();
  TFinally Restore([&] {
    if (Sync) RestoreModified();
  });
  inherited::ChangeHandler(Sender);
  if (!IsEditClass()) UpdateDrawValue();
  if (Focused() && ActiveProperties()->IsEditValueNumeric() && ActiveProperties()->HasDigitGrouping(Sync))
    SeparateDigitGroups(this);
}

void TcxCustomTextEdit::DoEditValueChanged() {
  inherited::DoEditValueChanged();
  DoTextChanged();
}

bool TcxCustomTextEdit::CanContinueIncrementalSearch() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEditList || S == esFixedList) return true;
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I) return FFindSelection;
  return (I->GetSelLength() == 0 && I->GetSelStart() == Integer(Text().size())) || I->GetSelLength() > 0 ||
         FFindSelection;
}

bool TcxCustomTextEdit::FillFromList(String& AText) {
  IcxInnerTextEdit* I = InnerTextEdit();
  const Char Ime = I ? I->GetImeLastChar() : Char(0);
  String T = AText;
  if (Ime) T += Ime;
  String Tail;
  const bool Found = FLookupData->Locate(T, Tail, false);
  if (Found) {
    AText = T;
    if (Ime) {
      AText.pop_back();
      Tail.insert(Tail.begin(), Ime);
    }
  }
  FFindSelection = Found;
  if (AText.empty()) {
    if (ActiveProperties()->GetEditingStyle() != esFixedList) InternalSetDisplayValue(Variant(String()));
    FFindSelection = false;
  }
  if (Found) {
    DataBinding()->SetDisplayValue(Variant(AText + Tail));
    SetSelStart(Integer(AText.size()));
    SetSelLength(Integer(Tail.size()));
  }
  UpdateDrawValue();
  return Found;
}

void TcxCustomTextEdit::DoEditKeyPress(Char& Key) {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (I) I->SetInternalUpdating(true);
  inherited::DoEditKeyPress(Key);
  if (Key == 0) return;
  UnlockLookupDataTextChanged();
  TcxCustomTextEditProperties* P = ActiveProperties();
  const TcxEditEditingStyle S = P->GetEditingStyle();
  const Variant PrevKey = FLookupData ? FLookupData->GetCurrentKey() : Variant();
  const bool PrevFind = FFindSelection;
  bool Found = false;
  {
    // Runs last: after the clicks are unlocked and the user action ends.
    TFinally ClickAfter([&] {
      if (P->UseLookupData() && FLookupData && !VarEqualsExact(FLookupData->GetCurrentKey(), PrevKey)) DoClick();
    });
    TTextUserAction U(this, true);
    if (S == esFixedList && Key == u'\b' && !P->FixedListSelection()) {
      Key = 0;
      SetFindSelection(false);
    }
    TClickLock L(this);
    if (Key == u'\b' && P->UseLookupData() && P->CanIncrementalSearch()) {
      if (S == esEditList && !Text().empty() && !FFindSelection) {
        SetSelLength(Integer(Text().size()) - SelStart());
        FFindSelection = true;
      }
      if (FFindSelection) {
        String T = Text().substr(0, std::max(0, Integer(Text().size()) - SelLength()));
        if (!T.empty()) T.pop_back();
        LockLookupDataTextChanged();
        Found = FillFromList(T);
      }
      if (S == esFixedList) Key = 0;
    } else if (Key != 0 && IsTextChar(Key) && P->UseLookupData()) {
      if (P->CanIncrementalSearch() && CanContinueIncrementalSearch()) {
        LockLookupDataTextChanged();
        String T = Text();
        if (SelLength() > 0) {
          T = T.substr(0, SelStart()) + Key;
        } else if (S != esFixedList) {
          T.insert(std::min<size_t>(T.size(), SelStart()), 1, Key);
        } else if (FFindSelection) {
          T += Key;
          Found = FillFromList(T);
          if (!Found) T = String(1, Key);
        } else {
          T = String(1, Key);
        }
        if (!Found) Found = FillFromList(T);
        if (S == esFixedList && !P->FixedListSelection() && !Found) {
          T = String(1, Key);
          Found = FillFromList(T);
        }
      }
      if ((S == esEditList || S == esFixedList) && !Found) {
        Key = 0;
        if (S == esEditList)
          FFindSelection = !Text().empty();
        else if (P->FixedListSelection() && PrevFind)
          FFindSelection = true;
      }
    }
  }
  if (Found) Key = 0;
  if (Key != 0 && I) I->SetInternalUpdating(false);
}

void TcxCustomTextEdit::ScrollLookupData(TcxEditLookupDataGoDirection ADirection) {
  TChangeEventsLock L(this);
  FLookupItemsScrolling = true;
  TFinally Done([&] { FLookupItemsScrolling = false; });
  const Variant Prev = FLookupData->GetCurrentKey();
  {
    TClickLock CL(this);
    FLookupData->Go(ADirection, false);
  }
  if (VarEqualsExact(Prev, FLookupData->GetCurrentKey())) return;
  DoClick();
  if (CanPostEditValue() && ActiveProperties()->ImmediatePost() && InternalValidateEdit(false))
    InternalPostEditValue(false);
}

void TcxCustomTextEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const TcxEditEditingStyle S = P->GetEditingStyle();
  if (S == esFixedList && !IsSpecialKey(Key, Shift) && (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE)) {
    SetFindSelection(false);
    DoAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  IcxInnerTextEdit* I = InnerTextEdit();
  if (I) I->SetInternalUpdating(true);
  const Word PrevKey = Key;
  const bool PrevFind = FFindSelection;
  inherited::DoEditKeyDown(Key, Shift);
  if (TranslateKey(PrevKey) == VK_RETURN && CanSelectItem(PrevFind) && FLookupData) {
    FLookupData->SelectItem();
    SelectAll();
  }
  if (Key >= VK_PRIOR && Key <= VK_DELETE) {
    switch (Key) {
      case VK_LEFT:
      case VK_RIGHT:
        SetFindSelection(false);
        break;
      case VK_DELETE:
        if (S == esEditList) {
          DoAfterKeyDown(Key, Shift);
          Key = 0;
        } else {
          SetFindSelection(false);
        }
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END:
        if ((Key == VK_HOME || Key == VK_END) && S != esFixedList) break;
        if (P->UseLookupData() && GetScrollLookupDataList(escKeyboard) && FLookupData && !FLookupData->IsEmpty()) {
          const bool Ctrl = Shift.Contains(ssCtrl);
          TcxEditLookupDataGoDirection D = egdNext;
          switch (Key) {
            case VK_PRIOR:
              D = Ctrl ? egdBegin : egdPageUp;
              break;
            case VK_NEXT:
              D = Ctrl ? egdEnd : egdPageDown;
              break;
            case VK_END:
              D = egdEnd;
              break;
            case VK_HOME:
              D = egdBegin;
              break;
            case VK_UP:
              D = egdPrev;
              break;
            default:
              D = egdNext;
          }
          ScrollLookupData(D);
          Key = 0;
        }
        break;
      default:
        break;
    }
    if (Key != 0 && Key != VK_HOME && Key != VK_END && Key != VK_LEFT && Key != VK_RIGHT && Key != VK_DELETE &&
        Key != VK_INSERT && !(I && I->GetMultiLine())) {
      DoAfterKeyDown(Key, Shift);
      Key = 0;
    }
  }
  if (Key == VK_END && SelLength() == 0 && S != esFixedList) SetFindSelection(false);
  if (Key != 0 && I) I->SetInternalUpdating(false);
}

void TcxCustomTextEdit::DoFocusChanged() {
  inherited::DoFocusChanged();
  if (FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

void TcxCustomTextEdit::DoSetFocusWhenActivate() {
  SetSelStart(0);
  inherited::DoSetFocusWhenActivate();
}

String TcxCustomTextEdit::GetDisplayValue() {
  IcxInnerTextEdit* I = InnerTextEdit();
  return I ? VarToStr(I->GetEditValueVariant()) : String();
}

TClassRef<TWinControl> TcxCustomTextEdit::GetInnerEditClass() { return ClassOf<TcxCustomInnerTextEdit>(); }

void TcxCustomTextEdit::PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) {
  if (!ViewInfo()) return;
  AEditSizeProperties = cxDefaultEditSizeProperties;
  AEditSizeProperties.MaxLineCount = 1;
}

void TcxCustomTextEdit::InternalSetDisplayValue(const Variant& Value) {
  DataBinding()->SetDisplayValue(Value);
  if (FIsUserAction) return;
  ResetOnNewDisplayValue();
  SynchronizeEditValue();
  SetModified(false);
}

bool TcxCustomTextEdit::CanKeyDownModifyEdit(Word Key, TShiftState Shift) {
  if (inherited::CanKeyDownModifyEdit(Key, Shift) || Key == VK_DELETE) return true;
  if (!ActiveProperties()->UseLookupData() || !FLookupData || FLookupData->IsEmpty() ||
      !GetScrollLookupDataList(escKeyboard))
    return false;
  if (Key == VK_PRIOR || Key == VK_NEXT) return !HasPopupWindow();
  if (Key == VK_UP || Key == VK_DOWN) return !HasPopupWindow() && !Shift.Contains(ssAlt);
  return false;
}

bool TcxCustomTextEdit::CanKeyPressModifyEdit(Char Key) {
  return Key == u'\b' || Key == 22 || Key == 24 || IsTextChar(Key);
}

bool TcxCustomTextEdit::IsValidChar(Char AChar) {
  return inherited::IsValidChar(AChar) || ActiveProperties()->ValidChars().test(AChar & 0xFF);
}

void TcxCustomTextEdit::DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) {
  if (ActiveProperties()->GetEditingStyle() == esEdit && ActiveProperties()->UseLookupData() && FFindSelection &&
      FLookupData) {
    const String Item = FLookupData->GetDisplayText(FLookupData->GetCurrentKey());
    if (InternalCompareString(VarToStr(ADisplayValue), Item, false)) ADisplayValue = Item;
  }
  inherited::DoValidateDisplayValue(ADisplayValue, AErrorText, AError);
}

void TcxCustomTextEdit::InternalValidateDisplayValue(const Variant& ADisplayValue) {
  if (ActiveProperties()->GetEditingStyle() == esEdit && ActiveProperties()->UseLookupData() && FLookupData &&
      !FLookupData->Find(VarToStr(ADisplayValue)))
    DoOnNewLookupDisplayText(VarToStr(ADisplayValue));
  inherited::InternalValidateDisplayValue(ADisplayValue);
}

void TcxCustomTextEdit::PropertiesChanged(TObject* Sender) {
  TcxCustomTextEditProperties* P = ActiveProperties();
  if (P->UseLookupData() && FLookupData) {
    FLookupData->PropertiesChanged();
    if (!FLookupDataTextChangedLocked) FLookupData->TextChanged();
  }
  if (!PropertiesChangeLocked() && !IsEditClass()) UpdateDrawValue();
  if (IcxInnerTextEdit* I = InnerTextEdit()) {
    SetImeMode(P->ImeMode());
    SetImeName(P->ImeName());
    I->SetAlignment(P->Alignment()->Horz());
    I->SetUseLeftAlignmentOnEditing(P->UseLeftAlignmentOnEditing());
    I->SetAutoSelect(P->AutoSelect() && !IsInplace());
    I->SetCharCase(P->CharCase());
    I->SetEchoMode(P->EchoMode());
    I->SetHideSelection(P->HideSelection());
    I->SetImeMode(P->ImeMode());
    I->SetImeName(P->ImeName());
    I->SetMaxLength(P->GetInnerEditMaxLength());
    I->SetOEMConvert(P->OEMConvert());
    I->SetPasswordChar(P->PasswordChar());
    CheckEditValue();
    if (!IsPosting()) UpdateDisplayValue();
    UpdateDrawValue();
  }
  inherited::PropertiesChanged(Sender);
  if (FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

bool TcxCustomTextEdit::SetDisplayTextResult(const String& Value) {
  Variant V = Value;
  if (!ActiveProperties()->IsDisplayValueValid(V, InternalFocused())) return false;
  if (FIsUserAction && !DoEditing()) return false;
  InternalSetDisplayValue(V);
  return true;
}

void TcxCustomTextEdit::SetInternalDisplayValue(const Variant& Value) {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetEditValue(Value);
}

void TcxCustomTextEdit::SynchronizeDisplayValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool F = InternalFocused();
  Variant D;
  if (P->CanValidate()) {
    Variant E = EditValue();
    if (P->IsEditValueValid(E, F)) {
      P->PrepareDisplayValue(E, D, F);
    } else if (F) {
      D = P->DefaultFocusedDisplayValue();
    } else {
      try {
        const Variant V = EditValue();
        D = VarType(V) == varDate ? Variant(DateTimeToStr(V.AsDateTime())) : Variant(VarToStr(V));
      } catch (const EVariantError&) {
        D = String();
      }
    }
  } else {
    P->PrepareDisplayValue(EditValue(), D, F);
  }
  SaveModified();
  FIsDisplayValueSynchronizing = true;
  TFinally Done([&] {
    FIsDisplayValueSynchronizing = false;
    RestoreModified();
    ResetOnNewDisplayValue();
    UpdateDrawValue();
  });
  DataBinding()->SetDisplayValue(D);
}

void TcxCustomTextEdit::SynchronizeEditValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool Compare = P->CanCompareEditValue();
  const Variant Old = Compare ? EditValue() : Variant();
  Variant New;
  PrepareEditValue(Variant(GetDisplayValue()), New, InternalFocused());
  InternalStoreEditValue(New);
  const bool Changed = Compare && !InternalVarEqualsExact(Old, New);
  if (FIsUserAction)
    SetModifiedAfterEnter(true);
  else
    SetModified(false);
  if (Changed) {
    DoEditValueChanged();
    if (!P->HasDisplayValue()) DoChange();
  }
}

namespace {
// The selection the view info shows for the list styles.
void SetTextSelection(TcxCustomTextEdit* AEdit) {
  const TcxEditEditingStyle S = AEdit->ActiveProperties()->GetEditingStyle();
  if (S != esFixedList && S != esNoEdit) return;
  TcxCustomTextEditViewInfo* V = AEdit->ViewInfo();
  if (S == esNoEdit || !AEdit->FindSelection() || !AEdit->ActiveProperties()->FixedListSelection()) {
    V->SelLength = 0;
  } else if (V->DrawSelectionBar) {
    V->SelStart = 0;
    V->SelLength = Integer(V->Text.size()) - AEdit->SelLength();
    V->SelTextColor = clHighlight;
    V->SelBackgroundColor = clHighlightText;
  } else {
    V->SelStart = AEdit->SelStart();
    V->SelLength = AEdit->SelLength();
    V->SelTextColor = clHighlightText;
    V->SelBackgroundColor = clHighlight;
  }
}
}  // namespace

void TcxCustomTextEdit::UpdateDrawValue() {
  if (!ViewInfo() || !Properties()) return;
  {
    TOwned<TcxCustomEditViewData> D(CreateViewData());
    static_cast<TcxCustomTextEditViewData*>(D.get())->DisplayValueToDrawValue(Variant(GetDisplayValue()),
                                                                               ViewInfo());
  }
  if (!HandleAllocated()) return;
  CalculateViewInfo(false);
  SetTextSelection(this);
  InvalidateRect(GetControlRect(this), false);
}

void TcxCustomTextEdit::LockedInnerEditWindowProc(TMessage& Message) {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (Message.Msg == WM_SETFOCUS && I && I->GetAutoSelect()) {
    SelectAll();
    return;
  }
  inherited::LockedInnerEditWindowProc(Message);
}

void TcxCustomTextEdit::UnlockInnerEditRepainting() {
  inherited::UnlockInnerEditRepainting();
  IcxInnerTextEdit* I = InnerTextEdit();
  TcxCustomInnerTextEdit* C = InnerTextEditControl();
  if (!I || !C || !C->HandleAllocated()) return;
  const bool Prev = I->GetAutoSelect();
  I->SetAutoSelect(false);
  TFinally Restore([&] { I->SetAutoSelect(Prev); });
  SendMessageW(C->Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomTextEdit::SpellCheckerSetSelText(const String& AText, bool APost) {
  {
    FIsChangeBySpellChecker = true;
    TFinally Done([&] { FIsChangeBySpellChecker = false; });
    SetSelText(AText);
  }
  if (APost && CanSpellCheckerPostEditValue()) {
    TChangeEventsLock L(this);
    DoSpellCheckerPostEditValue();
    InternalPostEditValue(false);
  }
  SetModifiedAfterEnter(true);
}

void TcxCustomTextEdit::CopyToClipboard() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esFixedList || S == esNoEdit) SelectAll();
  if (SelLength() > 0 && InnerTextEdit()) InnerTextEdit()->CopyToClipboard();
}

void TcxCustomTextEdit::CutToClipboard() {
  if (SelLength() <= 0) return;
  if (Focused()) {
    TTextUserAction U(this, true);
    String NewText;
    Integer NewStart = 0;
    if (CanChangeSelText(String(), NewText, NewStart)) {
      TMessage M{WM_CUT, 0, 0, 0};
      FInnerEdit->CallDefWndProc(M);
    }
  } else {
    CopyToClipboard();
    SetSelText(String());
  }
}

void TcxCustomTextEdit::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  const String T = Clipboard()->AsText();
  if (Focused()) {
    TTextUserAction U(this, true);
    String NewText;
    Integer NewStart = 0;
    if (CanChangeSelText(T, NewText, NewStart)) {
      TMessage M{WM_PASTE, 0, 0, 0};
      FInnerEdit->CallDefWndProc(M);
    }
  } else {
    SetSelText(T);
  }
}

bool TcxCustomTextEdit::IsEditClass() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  return (S == esEdit || S == esEditList) && !PropertiesChangeLocked();
}

void TcxCustomTextEdit::SelectAll() {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SelectAll();
}

Integer TcxCustomTextEdit::GetTextBaseLine() { return ViewInfo()->GetTextBaseLine(); }

Integer TcxCustomTextEdit::SelStart() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelStart();
}

void TcxCustomTextEdit::SetSelStart(Integer Value) {
  if (ActiveProperties()->GetEditingStyle() == esNoEdit || !InnerTextEdit()) return;
  InnerTextEdit()->SetSelStart(Value);
}

Integer TcxCustomTextEdit::SelLength() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelLength();
}

void TcxCustomTextEdit::SetSelLength(Integer Value) {
  if (ActiveProperties()->GetEditingStyle() == esNoEdit || !InnerTextEdit()) return;
  InnerTextEdit()->SetSelLength(Value);
}

String TcxCustomTextEdit::SelText() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return String();
  return InnerTextEdit()->GetSelText();
}

void TcxCustomTextEdit::SetSelection(Integer ASelStart, Integer ASelLength) {
  SetSelStart(ASelStart);
  SetSelLength(ASelLength);
}

void TcxCustomTextEdit::SetItemObject(TObject* Value) {
  SetItemIndex(ActiveProperties()->LookupItems()->IndexOfObject(Value));
}

String TcxCustomTextEdit::TextHint() { return InnerTextEdit() ? InnerTextEdit()->GetTextHint() : String(); }

void TcxCustomTextEdit::SetTextHint(const String& Value) {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetTextHint(Value);
}

Integer TcxCustomTextEdit::GetCursorPos() {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  return I ? I->GetCursorPos() : 0;
}

void TcxCustomTextEdit::SetFindSelection(bool Value) {
  if (!HandleAllocated() || FFindSelection == Value || FDisableRefresh) return;
  FFindSelection = Value;
  CalculateViewInfo(false);
  UpdateDrawValue();
}

void TcxCustomTextEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SPELLCHECKER_REPLACE && InnerTextEditControl() && InnerTextEditControl()->HandleAllocated()) {
    // A spell checker's replacement: text, selection start and length, caret.
    struct TReplacement {
      const WideChar* Text;
      Integer SelStart, SelLength, CaretPos;
    };
    const auto* R = reinterpret_cast<const TReplacement*>(Message.LParam);
    if (R) {
      FIsChangeBySpellChecker = true;
      IcxInnerTextEdit* I = InnerTextEdit();
      const bool PrevHide = I->GetHideSelection();
      I->SetHideSelection(true);
      TFinally Restore([&] {
        I->SetHideSelection(PrevHide);
        FIsChangeBySpellChecker = false;
      });
      SetSelection(R->SelStart, R->SelLength);
      SendMessageW(InnerTextEditControl()->Handle(), EM_REPLACESEL, 1, LPARAM(R->Text));
      SetSelStart(R->CaretPos);
    }
  }
  inherited::WndProc(Message);
}

void TcxCustomTextEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_CONTEXTMENU) return;
  inherited::DefaultHandler(Message);
}

void TcxCustomTextEdit::DoExit() {
  inherited::DoExit();
  SetFindSelection(false);
}

void TcxCustomTextEdit::KeyPress(Char& Key) {
  if (Key == 27 && FIsPopupWindowJustClosed && !HasPopupWindow()) FIsPopupWindowJustClosed = false;
  inherited::KeyPress(Key);
}

void TcxCustomTextEdit::WMClear(TMessage&) {
  TTextUserAction U(this, true);
  if (!ActiveProperties()->ReadOnly() && DataBinding()->IsDataAvailable()) ClearSelection();
}

void TcxCustomTextEdit::WMCommand(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  switch (HIWORD(Message.WParam)) {
    case EN_CHANGE:
      DoTextChanged();
      break;
    case EN_HSCROLL:
    case EN_VSCROLL:
      DoLayoutChanged();
      break;
    default:
      break;
  }
}

void TcxCustomTextEdit::WMGetText(TMessage& Message) {
  const Integer Max = Integer(Message.WParam);
  if (Max <= 0) {
    Message.Result = 0;
    return;
  }
  const String T = (Properties() ? InternalGetText() : FText).substr(0, size_t(Max - 1));
  auto* Buffer = reinterpret_cast<WideChar*>(Message.LParam);
  std::copy(T.begin(), T.end(), Buffer);
  Buffer[T.size()] = 0;
  Message.Result = LRESULT(T.size());
}

void TcxCustomTextEdit::WMGetTextLength(TMessage& Message) {
  Message.Result = LRESULT((Properties() ? InternalGetText() : FText).size());
}

void TcxCustomTextEdit::WMSetFocus(TMessage& Message) {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (I && !IsInplace() && !IsDestroying()) I->HandleNeeded();
  InheritedMessage<inherited>(Message);
}

void TcxCustomTextEdit::WMSetText(TMessage& Message) {
  if (FInternalTextSetting) {
    InheritedMessage<inherited>(Message);
    return;
  }
  FInternalTextSetting = true;
  TFinally Done([&] { FInternalTextSetting = false; });
  const auto* P = reinterpret_cast<const WideChar*>(Message.LParam);
  Message.Result = InternalSetText(P ? String(P) : String()) ? 1 : 0;
}

void TcxCustomTextEdit::Published(TPropertyTable&) {}

TcxCustomEditPropertiesClass TcxTextEdit::TMeta::GetPropertiesClass() const { return ClassOf<TcxTextEditProperties>(); }

void TcxTextEdit::Published(TPropertyTable& P) {
  using T = TcxTextEdit;
  P.Property(u"BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).SetDefault(1);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"Text", &T::Text, &T::SetText);
  P.Property(u"TextHint", &T::TextHint, &T::SetTextHint);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
}

// ---------------------------------------------------------------------------
// View info

void TcxCustomTextEditViewInfo::Destroy() {
  cxResetTextRows(TextOutData.TextRows);
  inherited::Destroy();
}

void TcxCustomTextEditViewInfo::InternalPaint(TcxCanvas* ACanvas) { DrawTextEdit(ACanvas, this); }

void TcxCustomTextEditViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  TextRect = cxRectOffset(TextRect, DX, DY);
  if (!TextOutData.Initialized) return;
  TextOutData.TextRect = cxRectOffset(TextOutData.TextRect, DX, DY);
  for (Integer I = 0; I < TextOutData.RowCount; ++I) {
    TcxTextRow* R = cxGetTextRow(TextOutData.TextRows, I);
    R->TextOriginX += DX;
    R->TextOriginY += DY;
  }
}

TcxEditBackgroundPaintingStyle TcxCustomTextEditViewInfo::GetBackgroundPaintingStyle() {
  if (!ComboBoxStyle) return bpsSolid;
  return EditingStyle == esFixedList || EditingStyle == esNoEdit ? bpsComboListEdit : bpsComboEdit;
}

namespace {
// The text does not fit the area when laid out without its vertical
// alignment, wrapped as the flags say and limited to AMaxLineCount rows.
bool IsTextNotFullyVisible(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const TRect& AArea,
                           Integer AMaxLineCount) {
  TRect R = AArea;
  if (AMaxLineCount > 0) {
    const Integer H = cxTextHeight(AViewInfo->Font) * AMaxLineCount;
    R.Bottom = std::min(R.Bottom, R.Top + H);
  }
  TRect Calc{R.Left, R.Top, R.Right, R.Top + 32000};
  const Cardinal Flags =
      (AViewInfo->DrawTextFlags & ~(CXTO_VERT_ALIGN_MASK | CXTO_SINGLELINE | CXTO_END_ELLIPSIS)) | CXTO_CALCRECT;
  ACanvas->Font()->Assign(AViewInfo->Font);
  cxTextOut(ACanvas->Handle(), AViewInfo->Text, Calc, Flags, AViewInfo->Font, AMaxLineCount);
  return cxRectWidth(Calc) > cxRectWidth(R) || cxRectHeight(Calc) > cxRectHeight(R);
}
}  // namespace

bool TcxCustomTextEditViewInfo::NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds,
                                             String& AText, bool& AIsMultiLine, TRect& ATextRect,
                                             Integer AMaxLineCount) {
  TRect Area = TextRect;
  if (!cxRectIsEmpty(AVisibleBounds)) {
    const TRect V = cxRectOffset(AVisibleBounds, Left, Top, false);
    cxRectIntersect(Area, V, TextRect);
  }
  const TPoint PP{P.X - Left, P.Y - Top};
  bool Result = false;
  if (PtInRect(Area, PP) && !Text.empty() && IsTextNotFullyVisible(ACanvas, this, Area, AMaxLineCount))
    Result = true;
  else if (inherited::NeedShowHint(ACanvas, P, AVisibleBounds, AText, AIsMultiLine, ATextRect, 0))
    return true;
  if (Result) {
    AIsMultiLine = (DrawTextFlags & CXTO_WORDBREAK) && !(DrawTextFlags & CXTO_SINGLELINE);
    AText = Text;
    ATextRect = cxRectOffset(TextRect, Left, Top);
  }
  return Result;
}

void TcxCustomTextEditViewInfo::DrawText(TcxCanvas* ACanvas) { DrawEditText(ACanvas, this); }

Integer TcxCustomTextEditViewInfo::GetTextBaseLine() {
  TCanvas* C = cxScreenCanvas()->Canvas();
  C->Font()->Assign(Font);
  TEXTMETRICW TM{};
  GetTextMetricsW(C->Handle(), &TM);
  const TcxEditVertAlignment VA =
      EditProperties ? EditProperties->InnerAlignment()->Vert() : cxTextEditDefaultVertAlignment;
  switch (VA) {
    case taTopJustify:
      return TextRect.Top + TM.tmAscent + 1;
    case taBottomJustify:
      return TextRect.Bottom - TM.tmDescent + 1;
    default:
      return TextRect.Top + (cxRectHeight(TextRect) - TM.tmHeight) / 2 + TM.tmAscent + 1;
  }
}

// ---------------------------------------------------------------------------
// View data

bool TcxCustomTextEditViewData::GetIsEditClass() { return FEdit && FEdit->IsEditClass(); }

Cardinal TcxCustomTextEditViewData::GetDrawTextFlags() {
  static const Cardinal Horz[] = {CXTO_LEFT, CXTO_RIGHT, CXTO_CENTER_HORIZONTALLY};
  static const Cardinal Vert[] = {CXTO_TOP, CXTO_BOTTOM, CXTO_CENTER_VERTICALLY};
  return Horz[HorzAlignment] | Vert[VertAlignment] | CXTO_SINGLELINE | CXTO_PREVENT_LEFT_EXCEED |
         CXTO_PREVENT_TOP_EXCEED;
}

TRect TcxCustomTextEditViewData::GetDrawTextOffset() { return GetTextEditDrawTextOffset(this); }

void TcxCustomTextEditViewData::PrepareDrawTextFlags(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  if (!Properties()->IsMultiLine() && Properties()->GetSupportedOperations().Contains(esoAutoHeight) &&
      PaintOptions.Contains(epoAutoHeight))
    PrepareTextEditDrawTextFlags(ACanvas, this, V);
  else
    V->DrawTextFlags = GetDrawTextFlags();
  if (PaintOptions.Contains(epoShowEndEllipsis)) V->DrawTextFlags |= CXTO_END_ELLIPSIS;
  V->ComboBoxStyle = IsComboBoxStyle();
}

void TcxCustomTextEditViewData::DisplayValueToDrawValue(const Variant& ADisplayValue,
                                                        TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  String S = VarToStr(ADisplayValue);
  Properties()->DisplayValueToDisplayText(S);
  V->Text = S;
  V->TextOutData.Initialized = false;
}

void TcxCustomTextEditViewData::CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) {
  inherited::CalculateButtonNativePartInfo(ATheme, AButtonViewInfo);
  // A fixed-list combo button drawn native shows its normal state when hot.
  if (NativeStyle && !FIsInplace && Properties()->GetEditingStyle() == esFixedList &&
      AButtonViewInfo->Data.ComboBoxStyle && AButtonViewInfo->Data.NativeState == 4 &&
      AButtonViewInfo->Data.State != ebsDisabled)
    AButtonViewInfo->Data.NativeState = 1;
}

void TcxCustomTextEditViewData::InitCacheData() {
  inherited::InitCacheData();
  FIsValueFormatted = Properties()->IsValueFormattedByProvider();
}

String TcxCustomTextEditViewData::InternalEditValueToDisplayText(const Variant& AEditValue) {
  String S = FIsValueFormatted ? VarToStr(AEditValue)
                               : VarToStr(Properties()->GetDefaultDisplayValue(AEditValue, InternalFocused()));
  Properties()->DisplayValueToDisplayText(S);
  return S;
}

TSize TcxCustomTextEditViewData::InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                            const TcxEditSizeProperties& AEditSizeProperties) {
  return GetTextEditContentSize(ACanvas, this, EditValueToDisplayText(AEditValue), GetDrawTextFlags(),
                                AEditSizeProperties);
}

void TcxCustomTextEditViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                          bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->DrawSelectionBar = false;
  V->EditingStyle = Properties()->GetEditingStyle();
  V->IsEditClass = GetIsEditClass();
  V->HasPopupWindow = FEdit && FEdit->HasPopupWindow();
  CalculateTextEditViewInfo(ACanvas, this, V, AIsMouseEvent);
  V->MaxLineCount = GetMaxLineCount();
  V->TextOutData.Initialized = false;
  PrepareDrawTextFlags(ACanvas, V);
}

void TcxCustomTextEditViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->Text = PreviewMode ? String() : InternalEditValueToDisplayText(AEditValue);
  V->TextOutData.Initialized = false;
  PrepareSelection(AViewInfo);
}

void TcxCustomTextEditViewData::PrepareSelection(TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->SelStart = SelStart;
  V->SelLength = SelLength;
  if (SelLength == 0) return;
  if (SelBackgroundColor == clDefault) {
    if (SelTextColor != clDefault) {
      V->SelTextColor = SelTextColor;
      V->SelBackgroundColor = dxInvertColor(SelTextColor);
    } else if (FStyle && FStyle->Color() == clHighlight) {
      V->SelBackgroundColor = clBlack;
      V->SelTextColor = TColor(0xFFFFFF);
    } else {
      V->SelBackgroundColor = clHighlight;
      V->SelTextColor = clHighlightText;
    }
  } else {
    V->SelBackgroundColor = SelBackgroundColor;
    V->SelTextColor = SelTextColor != clDefault ? SelTextColor : dxInvertColor(SelBackgroundColor);
  }
}

TRect TcxCustomTextEditViewData::GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  TRect R = inherited::GetClientExtent(ACanvas, AViewInfo);
  if (!FIsInplace && IsComboBoxStyle() && AreVisualStylesMustBeUsed(NativeStyle, totEdit)) ++R.Right;
  return R;
}

// ---------------------------------------------------------------------------
// Drawing routines

TRect GetTextEditDrawTextOffset(TcxCustomEditViewData* AViewData) {
  TRect R = AViewData->EditContentParams.Offsets;
  auto* T = dynamic_cast<TcxCustomTextEditViewData*>(AViewData);
  if (T && !T->IsInplace()) {
    const TcxEditEditingStyle S = T->Properties()->GetEditingStyle();
    if (S == esFixedList || S == esNoEdit) {
      ++R.Top;
      ++R.Bottom;
      if (T->HorzAlignment == taRightJustify)
        ++R.Right;
      else
        ++R.Left;
    }
  }
  return R;
}

void CalculateTextEditViewInfo(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                               TcxCustomTextEditViewInfo* AViewInfo, bool) {
  AViewInfo->TextRect = cxRectContent(AViewInfo->ClientRect, AViewData->GetDrawTextOffset());
  if (AViewData->IsInplace() || !AViewInfo->Font) return;
  const Integer H = cxTextHeight(AViewInfo->Font);
  if (cxRectHeight(AViewInfo->TextRect) < H)
    AViewInfo->TextRect.Bottom = std::min(AViewInfo->ClientRect.Bottom, AViewInfo->TextRect.Top + H);
  (void)ACanvas;
}

void PrepareTextEditDrawTextFlags(TcxCanvas*, TcxCustomTextEditViewData* AViewData,
                                  TcxCustomTextEditViewInfo* AViewInfo) {
  if (!AViewInfo->Font) return;
  AViewInfo->DrawTextFlags = AViewData->GetDrawTextFlags();
  TCanvas* C = cxScreenCanvas()->Canvas();
  C->Font()->Assign(AViewInfo->Font);
  const TRect Off = AViewData->GetDrawTextOffset();
  const TRect& CO = AViewData->EditContentParams.Offsets;
  Integer W = cxRectWidth(AViewInfo->TextRect) + Off.Left + Off.Right -
              AViewData->EditContentParams.SizeCorrection.cx - CO.Left - CO.Right;
  if (AViewData->HorzAlignment == taRightJustify) ++W;
  const Cardinal Flags =
      (AViewInfo->DrawTextFlags & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL | CXTO_CALCROWCOUNT;
  const TcxTextParams Params = cxCalcTextParams(C->Handle(), Flags);
  // Without a row height there is no row count to find: the text stays on one row.
  if (Params.FullRowHeight <= 0) return;
  const Integer TH = cxRectHeight(AViewInfo->TextRect);
  const Integer MaxRows = (TH + Params.FullRowHeight - 1) / Params.FullRowHeight + 1;
  TRect R{0, 0, W, 32000};
  const Integer Rows = cxTextOut(C->Handle(), AViewInfo->Text, R, Flags, AViewInfo->Font, MaxRows);
  if (Rows <= 1) return;
  AViewInfo->DrawTextFlags = (AViewInfo->DrawTextFlags & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL;
  if (Rows * Params.FullRowHeight > TH) AViewInfo->DrawTextFlags &= ~CXTO_VERT_ALIGN_MASK;
}

void PrepareTextRows(TcxCanvas* ACanvas, const String& AText, const TRect& ATextRect, Cardinal ADrawTextFlags,
                     Integer ASelStart, Integer ASelLength, TColor ASelTextColor, TColor ASelBackgroundColor,
                     TcxTextOutData& AData, Integer AMaxLineCount) {
  AData.Initialized = true;
  cxResetTextRows(AData.TextRows);
  AData.RowCount = 0;
  AData.ForceEndEllipsis = false;
  if (AText.empty()) return;
  HDC DC = ACanvas->Handle();
  AData.TextParams = cxCalcTextParams(DC, ADrawTextFlags);
  AData.TextRect = cxPrepareRect(ATextRect, AData.TextParams, 0, 0);
  if (cxRectIsEmpty(AData.TextRect)) return;
  AData.ForceEndEllipsis = !cxMakeTextRows(DC, AText.c_str(), Integer(AText.size()), AData.TextRect,
                                           AData.TextParams, AData.TextRows, AData.RowCount, AMaxLineCount);
  cxPlaceTextRows(DC, AData.TextRect, AData.TextParams, AData.TextRows, AData.RowCount);
  const Integer Len = Integer(AText.size());
  if (ASelStart < 0 || ASelStart >= Len)
    ASelLength = 0;
  else if (ASelStart + ASelLength > Len)
    ASelLength = Len - ASelStart;
  AData.SelStart = ASelStart;
  AData.SelLength = ASelLength;
  AData.SelTextColor = ASelTextColor;
  AData.SelBackgroundColor = ASelBackgroundColor;
}

void InternalTextOut(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const String& AText,
                     const TRect& ATextRect, Cardinal ADrawTextFlags, Integer ASelStart, Integer ASelLength,
                     TColor ASelTextColor, TColor ASelBackgroundColor, Integer AMaxLineCount) {
  TcxTextOutData& D = AViewInfo->TextOutData;
  if (!D.Initialized)
    PrepareTextRows(ACanvas, AText, ATextRect, ADrawTextFlags, ASelStart, ASelLength, ASelTextColor,
                    ASelBackgroundColor, D, AMaxLineCount);
  if (D.RowCount == 0) return;
  cxTextRowsOutHighlight(ACanvas->Handle(), D.TextRect, D.TextParams, D.TextRows, D.RowCount, D.SelStart,
                         D.SelLength, D.SelBackgroundColor, D.SelTextColor, D.ForceEndEllipsis);
}

void DrawEditText(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo) {
  if (AViewInfo->Text.empty()) return;
  ACanvas->Font()->Assign(AViewInfo->Font);
  ACanvas->Font()->SetColor(AViewInfo->DrawSelectionBar ? clHighlightText : AViewInfo->TextColor);
  AViewInfo->PrepareCanvasFont(ACanvas->Canvas());
  InternalTextOut(ACanvas, AViewInfo, AViewInfo->Text, AViewInfo->TextRect, AViewInfo->DrawTextFlags,
                  AViewInfo->SelStart, AViewInfo->SelLength, AViewInfo->SelTextColor, AViewInfo->SelBackgroundColor,
                  AViewInfo->MaxLineCount);
}

void DrawTextEdit(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo) {
  DrawCustomEdit(ACanvas, AViewInfo, !AViewInfo->Transparent && !AViewInfo->DrawSelectionBar);
  TRect R = AViewInfo->ClientRect;
  if (!AViewInfo->IsInplace) {
    if ((!AViewInfo->NativeStyle || AViewInfo->DrawSelectionBar) && !AViewInfo->Transparent &&
        AViewInfo->EditingStyle != esNoEdit)
      ACanvas->FrameRect(R, AViewInfo->BackgroundColor());
    R = cxRectInflate(R, -1);
  }
  if (AViewInfo->IsOwnerDrawing && AViewInfo->CustomDrawHandler) {
    AViewInfo->CustomDrawHandler(ACanvas, R);
  } else {
    if (AViewInfo->DrawSelectionBar) ACanvas->FillRect(R, clHighlight);
    if (AViewInfo->IsDBEditPaintCopyDrawing || !AViewInfo->HasInnerEdit || !AViewInfo->IsEditClass)
      AViewInfo->DrawText(ACanvas);
  }
  if (!AViewInfo->IsEditClass && AViewInfo->Focused && !AViewInfo->IsInplace && !AViewInfo->HasPopupWindow) {
    if (AViewInfo->DrawSelectionBar) {
      ACanvas->Font()->SetColor(clHighlightText);
      ACanvas->Brush()->SetColor(clHighlight);
    } else {
      ACanvas->Font()->SetColor(clBtnText);
      ACanvas->Brush()->SetColor(AViewInfo->BackgroundColor());
    }
    ACanvas->DrawFocusRect(R);
  }
}

TSize GetTextEditContentSize(TcxCanvas* ACanvas, TcxCustomEditViewData* AViewData, const String& AText,
                             Cardinal ADrawTextFlags, const TcxEditSizeProperties& AEditSizeProperties,
                             Integer ALineCount, bool ACorrectWidth) {
  TCanvas* C = ACanvas ? ACanvas->Canvas() : cxScreenCanvas()->Canvas();
  C->Font()->Assign(AViewData->Style()->VisibleFont());
  HDC DC = C->Handle();
  const Integer TH = cxTextHeight(DC);
  const TSize Corr = AViewData->GetEditContentSizeCorrection();
  auto* T = dynamic_cast<TcxCustomTextEditViewData*>(AViewData);
  const TcxEditEditingStyle S = T ? T->Properties()->GetEditingStyle() : esEdit;
  const bool Adjust = T && !AViewData->IsInplace() && (S == esFixedList || S == esNoEdit) &&
                      !(T->IsComboBoxStyle() && AreVisualStylesMustBeUsed(AViewData->NativeStyle, totEdit));
  const bool AllowZero = AViewData->PaintOptions.Contains(epoAllowZeroHeight);
  TSize R{0, 0};
  if (AEditSizeProperties.Width >= 0) {
    if (ALineCount > 0) {
      R = TSize{AEditSizeProperties.Width, ALineCount * TH};
    } else {
      Integer W = AEditSizeProperties.Width;
      if (AViewData->IsInplace()) W -= 2;
      if (Adjust) W -= 1;
      if (W > 0) {
        R.cx = AEditSizeProperties.Width;
        if (AText.empty()) {
          R.cy = AllowZero ? 0 : TH;
        } else {
          TRect Rc{0, 0, W, 32000};
          const Cardinal F = ((ADrawTextFlags | CXTO_CALCROWCOUNT | CXTO_WORDBREAK | CXTO_EDITCONTROL) &
                              ~(CXTO_SINGLELINE | CXTO_VERT_ALIGN_MASK));
          const Integer Rows = cxTextOut(DC, AText, Rc, F, nullptr, AEditSizeProperties.MaxLineCount);
          R.cy = std::max(Rows, 1) * TH;
        }
      } else {
        R = TSize{0, AText.empty() && AllowZero ? 0 : TH};
      }
    }
  } else {
    const bool Wrap = !(ADrawTextFlags & CXTO_SINGLELINE) ||
                      (AViewData->PaintOptions.Contains(epoAutoHeight) &&
                       AViewData->Properties()->GetSupportedOperations().Contains(esoAutoHeight));
    if (Wrap) {
      Cardinal F = ADrawTextFlags | CXTO_CALCRECT;
      if (F & CXTO_SINGLELINE) F = (F & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL;
      TRect Rc{0, 0, 32000, 32000};
      cxTextOut(DC, AText, Rc, F, nullptr, ALineCount > 0 ? ALineCount : AEditSizeProperties.MaxLineCount);
      R = TSize{AText.empty() ? 0 : cxRectWidth(Rc), ALineCount > 0 ? ALineCount * TH : TH};
    } else {
      TSize Ext{0, 0};
      if (!AText.empty()) cxGetTextExtentPoint32W(DC, AText.c_str(), Integer(AText.size()), Ext);
      R = TSize{Ext.cx, TH};
    }
    if (Adjust) ++R.cx;
    if (ACorrectWidth) R.cx += Corr.cx;
  }
  if (R.cy > 0) R.cy += Corr.cy;
  return R;
}

void SeparateDigitGroups(TcxCustomTextEdit* AEdit) {
  String T = AEdit->Text();
  InsertThousandSeparator(T);
  if (!IsValidNumber(T)) return;
  const Integer P = cxTextEditRealCaretPos(AEdit->Text(), AEdit->SelStart());
  AEdit->SetInternalDisplayValue(Variant(T));
  AEdit->SetSelStart(cxTextEditCaretPosFromReal(T, P));
}

// ---------------------------------------------------------------------------
// Module

namespace {
void Initialization() {
  RegisterClasses({TcxTextEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxTextEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryTextItem));
  FilterEditsController()->Register(TcxTextEditProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
}

void Finalization() {
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxTextEditProperties::StaticClass(),
                                        TcxFilterTextEditHelper::StaticClass());
}
}  // namespace

const TdxModule cxTextEditModule = {u"cxTextEdit", &Initialization, &Finalization};
