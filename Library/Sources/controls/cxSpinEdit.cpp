/*
 * Implements a numeric edit with stepping buttons, from its published settings through layout and
 * painting to the live control and its filter adapter. A changed setting reaches the properties'
 * DoChanged, which keeps the number of buttons in step, and the view data then turns the buttons
 * into rectangles that the view info paints. In the control, clicks, spin keys and wheel turns
 * lead to Increment, which asks GetNewValue for the next number and writes it as text.
 * FInternalValue holds the number behind the text, and FIsCustomText tells whether the text was
 * typed and has to be parsed instead. StopTracking ends a press, dropping the repeat timer, the
 * pressed look and the mouse capture.
 */
#include "cxSpinEdit.h"

#include "cxEditConsts.h"
#include "cxEditExceptions.h"
#include "cxEditPaintUtils.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "dxOffice11.h"
#include "dxThemeManager.h"

#include <cmath>
#include <limits>

namespace {
// Milliseconds for a held button: the first repeat comes after 400, the later ones 100 apart.
// TimerHandler recognises the first tick by comparing the interval with the first value, so the
// two must differ.
constexpr Cardinal SpinRepeatFirstInterval = 400, SpinRepeatInterval = 100;
// The largest finite Double. Comparing against plus and minus this value rejects infinities in
// IsValueBoundsValid.
constexpr Double FloatLimit = 1.7976931348623157e308;

Variant IntVariant(Int64 V) { return Variant(V); }

// A numeric variant as a 64-bit integer: floats rounded and saturated.
Int64 ToInt64(const Variant& V) {
  // Ordinals skip the conversion through Double, which holds whole numbers exactly only up to
  // 2^53; a larger Int64 would otherwise come back changed.
  if (VarIsOrdinal(V)) return V.AsInt64();
  return cxSpinEditDoubleToInt64(V.AsDouble());
}

bool IsSpinKey(Word Key) { return Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT; }

// Two ordinals are compared as Int64 because large neighbours can collapse into one Double:
// 9007199254740992 and 9007199254740993 would count as equal. As soon as one side is a float, both
// are compared as Double.
bool Less(const Variant& A, const Variant& B) {
  if (VarIsOrdinal(A) && VarIsOrdinal(B)) return A.AsInt64() < B.AsInt64();
  return A.AsDouble() < B.AsDouble();
}
}  // namespace

// ---------------------------------------------------------------------------
// Buttons

void TcxSpinEditButtons::Create(TcxCustomSpinEditProperties* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

TPersistent* TcxSpinEditButtons::GetOwner() { return FOwner; }

// Passes the change to the owning properties, whose DoChanged adds or removes buttons to match. An
// object without an owner just keeps its values.
void TcxSpinEditButtons::Changed() {
  if (FOwner) FOwner->Changed();
}

void TcxSpinEditButtons::SetPosition(TcxSpinEditButtonsPosition Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  Changed();
}

void TcxSpinEditButtons::SetShowFastButtons(bool Value) {
  if (FShowFastButtons == Value) return;
  FShowFastButtons = Value;
  Changed();
}

void TcxSpinEditButtons::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

// The three setters would each notify the owner, so they run inside one update of it, and the
// buttons are rebuilt for the final combination instead of for the steps between. TFinally closes
// the update even when a setter throws. A source of another type is left to the base class.
void TcxSpinEditButtons::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxSpinEditButtons*>(Source);
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  if (FOwner) FOwner->BeginUpdate();
  TFinally End([&] {
    if (FOwner) FOwner->EndUpdate();
  });
  SetPosition(S->FPosition);
  SetShowFastButtons(S->FShowFastButtons);
  SetVisible(S->FVisible);
}

void TcxSpinEditButtons::Published(TPropertyTable& P) {
  using T = TcxSpinEditButtons;
  P.Property(u"Position", &T::Position, &T::SetPosition).SetDefault(sbpVert);
  P.Property(u"ShowFastButtons", &T::ShowFastButtons, &T::SetShowFastButtons).SetDefault(0);
  P.Property(u"Visible", &T::Visible, &T::SetVisible).SetDefault(1);
}

// The flag is copied inside an update that also spans the inherited copy, so the flags of both
// levels change as one batch.
void TcxSpinEditPropertiesValues::Assign(TPersistent* Source) {
  auto* V = dynamic_cast<TcxSpinEditPropertiesValues*>(Source);
  if (!V) {
    inherited::Assign(Source);
    return;
  }
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  inherited::Assign(Source);
  SetValueType(V->FValueType);
}

void TcxSpinEditPropertiesValues::RestoreDefaults() {
  inherited::RestoreDefaults();
  SetValueType(false);
}

// This flag records that the value type was set explicitly. While it is false, the properties'
// ValueType looks at the data source's defaults and ignores the stored type.
void TcxSpinEditPropertiesValues::SetValueType(bool Value) {
  if (FValueType == Value) return;
  FValueType = Value;
  Changed();
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditPropertiesValuesClass TcxCustomSpinEditProperties::TMeta::GetAssignedValuesClass() const {
  return ClassOf<TcxSpinEditPropertiesValues>();
}
TcxCustomEditViewDataClass TcxCustomSpinEditProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxSpinEditViewData>();
}
TcxCustomEditClass TcxCustomSpinEditProperties::TMeta::GetContainerClass() const { return ClassOf<TcxSpinEdit>(); }
TcxCustomEditViewInfoClass TcxCustomSpinEditProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxSpinEditViewInfo>();
}

// Two buttons are added before FSpinButtons exists, matching the plain down and up pair. DoChanged
// can therefore be reached while FSpinButtons is still null and has to test for it.
void TcxCustomSpinEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  Buttons()->Add();
  Buttons()->Add();
  FSpinButtons = New<TcxSpinEditButtons>(this);
  FCanEdit = true;
  FIncrement = 1.0;
  FLargeIncrement = 10.0;
}

// FSpinButtons is freed and set to null before the inherited part runs, so a late DoChanged during
// the teardown skips the button count.
void TcxCustomSpinEditProperties::Destroy() {
  FreeAndNil(FSpinButtons);
  inherited::Destroy();
}

void TcxCustomSpinEditProperties::DoChanged() {
  if (FSpinButtons) {
    // Hidden buttons need 0 items, the plain pair 2, and the pair with fast buttons 4. Turning on
    // ShowFastButtons takes the count from 2 to 4; hiding the buttons then takes it from 4 to 0.
    // The rest of the code relies on this by treating indices 2 and 3 as the fast buttons.
    const Integer Wanted = !FSpinButtons->Visible() ? 0 : FSpinButtons->ShowFastButtons() ? 4 : 2;
    if (Buttons()->Count() != Wanted) {
      BeginUpdate();
      TFinally End([&] { EndUpdate(false); });
      while (Buttons()->Count() < Wanted) Buttons()->Add();
      while (Buttons()->Count() > Wanted) Buttons()->Items(0)->Free();
    }
  }
  inherited::DoChanged();
}

// An explicitly assigned type wins. Otherwise the default values provider, such as a bound field,
// decides between float and integer, and without a provider the type is integer. The answer can
// thus change when the provider does, so callers ask again instead of keeping it.
TcxSpinEditValueType TcxCustomSpinEditProperties::ValueType() {
  if (AssignedValues()->ValueType()) return FValueType;
  if (IcxEditDefaultValuesProvider* P = IDefaultValuesProvider()) return P->DefaultIsFloatValue() ? vtFloat : vtInt;
  return vtInt;
}

void TcxCustomSpinEditProperties::SetValueType(TcxSpinEditValueType Value) {
  // Equality alone is not enough to leave early: assigning the type that FValueType already holds
  // still has to set the assigned flag, because from then on the provider's default no longer
  // counts.
  if (AssignedValues()->ValueType() && FValueType == Value) return;
  AssignedValues()->SetValueType(true);
  FValueType = Value;
  Changed();
}

Variant TcxCustomSpinEditProperties::VarToCurrentValueType(const Variant& AValue) {
  if (ValueType() == vtFloat) return Variant(AValue.AsDouble());
  if (VarIsStr(AValue)) {
    Int64 I = 0;
    Double D = 0;
    if (cxSpinEditTryTextToValue(VarToStr(AValue), vtFloat, FormatSettings, I, D)) return IntVariant(I);
  }
  return IntVariant(ToInt64(AValue));
}

// Converts numbers and leaves everything else alone, so Null stays Null instead of turning into 0.
Variant TcxCustomSpinEditProperties::SetVariantType(const Variant& AValue) {
  return VarIsNumeric(AValue) ? VarToCurrentValueType(AValue) : AValue;
}

// The widest range of the current type, without regard to MinValue and MaxValue. InternalMinValue
// and InternalMaxValue are the ones that take the defined bounds into account.
Variant TcxCustomSpinEditProperties::GetMaxMinValueForCurrentValueType(bool AMin) {
  if (ValueType() == vtFloat) return Variant(AMin ? -FloatLimit : FloatLimit);
  return IntVariant(AMin ? std::numeric_limits<Int64>::min() : std::numeric_limits<Int64>::max());
}

// The lower bound as a variant of the current value type. In integer mode it is an ordinal, so
// Less compares it with an integer value exactly and InternalIncrement can read it as Int64.
Variant TcxCustomSpinEditProperties::InternalMinValue() {
  const bool Defined = IsValueBoundDefined(evbMin);
  if (ValueType() == vtFloat) return Variant(cxSpinEditFloatBound(Defined, MinValue(), true));
  return IntVariant(cxSpinEditIntBound(Defined, MinValue(), true));
}

Variant TcxCustomSpinEditProperties::InternalMaxValue() {
  const bool Defined = IsValueBoundDefined(evbMax);
  if (ValueType() == vtFloat) return Variant(cxSpinEditFloatBound(Defined, MaxValue(), false));
  return IntVariant(cxSpinEditIntBound(Defined, MaxValue(), false));
}

// Takes a long double so that the Int64 limits can be written as they are. In float mode a NaN
// fails both comparisons and is rejected along with the infinities.
bool TcxCustomSpinEditProperties::IsValueBoundsValid(long double AValue) {
  if (ValueType() == vtFloat) return AValue >= -FloatLimit && AValue <= FloatLimit;
  return AValue >= -9223372036854775808.0L && AValue <= 9223372036854775807.0L;
}

// Clamps a number to the bounds that are defined and passes other values through. A replaced value
// comes out as a Double even in integer mode, so callers convert it afterwards. With a minimum of
// 5, the 0 used for empty input becomes 5.0 here and 5 after VarToCurrentValueType.
void TcxCustomSpinEditProperties::CheckValueBounds(const Variant& AValue, Variant& Result) {
  Result = AValue;
  if (!VarIsNumeric(AValue)) return;
  if (IsValueBoundDefined(evbMin) && AValue.AsDouble() < MinValue())
    Result = Variant(MinValue());
  else if (IsValueBoundDefined(evbMax) && AValue.AsDouble() > MaxValue())
    Result = Variant(MaxValue());
}

// Circular takes precedence: when it is set, ExtendValueUpToBound is not consulted, so a step past
// a bound wraps instead of stopping there.
TcxSpinEditBoundsCheckingKind TcxCustomSpinEditProperties::GetBoundsCheckingKind() {
  if (FCircular) return bckCircular;
  return ExtendValueUpToBound() ? bckExtendToBound : bckNone;
}

Double TcxCustomSpinEditProperties::GetIncrement(TcxSpinEditButton AButton) {
  return cxSpinEditGetIncrement(Integer(AButton), FIncrement, FLargeIncrement);
}

// AValue is Null after a failure, whatever the caller passed in. The range test is made for
// floats, which could exceed the finite limits; an integer result already fits its type.
bool TcxCustomSpinEditProperties::InternalTryTextToValue(const String& AText, Variant& AValue) {
  AValue = Null();
  Int64 I = 0;
  Double D = 0;
  if (!cxSpinEditTryTextToValue(AText, ValueType(), FormatSettings, I, D)) return false;
  if (ValueType() == vtFloat) {
    if (!IsValueBoundsValid(D)) return false;
    AValue = Variant(D);
  } else
    AValue = IntVariant(I);
  return true;
}

bool TcxCustomSpinEditProperties::TryExtractDisplayFormat(const String& AText, String& AResult) {
  AResult = cxSpinEditExtractDisplayFormat(AText, DisplayFormat(), FormatSettings.CurrencyString,
                                           FormatSettings.DecimalSeparator);
  return true;
}

// Plain number text is tried first. If that fails and the display format is also used while
// editing, a second attempt runs on the text that TryExtractDisplayFormat makes of it, so text
// still dressed in the display format can be read back.
bool TcxCustomSpinEditProperties::TryTextToValue(const String& AText, Variant& AValue) {
  if (InternalTryTextToValue(AText, AValue)) return true;
  if (!UseDisplayFormatWhenEditing()) return false;
  String S;
  return TryExtractDisplayFormat(AText, S) && InternalTryTextToValue(S, AValue);
}

// Decides what a stored value becomes in the editor. Numbers take the current type. Null survives
// only outside focus and with UseNullString on, where the null text can stand for it; in a focused
// edit it becomes 0, as do the remaining non-numeric values. The 0 is not clamped here.
void TcxCustomSpinEditProperties::PrepareValue(const Variant& AValue, bool AEditFocused, Variant& Result) {
  if (!VarIsNull(AValue) && VarIsNumeric(AValue))
    Result = VarToCurrentValueType(AValue);
  else if (VarIsNull(AValue) && !AEditFocused && UseNullString())
    Result = Null();
  else
    Result = VarToCurrentValueType(IntVariant(0));
}

// Besides answering, this rewrites EditValue to its normal form: text is parsed, empty text
// becomes Null, and PrepareValue then settles the type. With the integer type the text "12" comes
// back as the integer 12. Text that cannot be parsed makes the result false and leaves EditValue
// as it was.
bool TcxCustomSpinEditProperties::IsEditValueValid(Variant& EditValue, bool AEditFocused) {
  if (VarIsStr(EditValue) || VarIsNumeric(EditValue)) {
    if (!VarIsNumeric(EditValue)) {
      const String S = VarToStr(EditValue);
      if (!S.empty()) {
        Variant V;
        if (!TryTextToValue(S, V)) return false;
        EditValue = V;
      } else
        EditValue = Null();
    }
  } else if (!VarIsNull(EditValue) && !VarIsEmpty(EditValue) && VarType(EditValue) != varDate)
    return false;
  try {
    Variant R;
    PrepareValue(EditValue, AEditFocused, R);
    EditValue = SetVariantType(R);
  } catch (const Exception&) {
    // A conversion that throws counts as an invalid value, so callers deal with a plain false.
    return false;
  }
  return true;
}

// Blank text is accepted. A number outside the bounds is accepted too, but its text is replaced by
// the plain form of the number; clamping it or reporting it is left to ValidateDisplayValue.
bool TcxCustomSpinEditProperties::IsDisplayValueValid(Variant& DisplayValue, bool AEditFocused) {
  if (!inherited::IsDisplayValueValid(DisplayValue, AEditFocused)) return false;
  const String S = Trim(VarToStr(DisplayValue));
  if (S.empty()) return true;
  try {
    Variant V;
    if (!TryTextToValue(S, V)) return false;
    if (Less(V, InternalMinValue()) || Less(InternalMaxValue(), V)) DisplayValue = Variant(VarToStr(V));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void TcxCustomSpinEditProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  auto* E = dynamic_cast<TcxCustomSpinEdit*>(AEdit);
  Variant V;
  // The source of the number depends on where the text came from. Typed text has to be parsed,
  // including the OnGetValue handlers. Text the control wrote itself may be rounded by the format,
  // so FInternalValue is taken instead. Without a spin edit there is just the text.
  if (E && E->FIsCustomText)
    AError = !E->InternalPrepareEditValue(ADisplayValue, false, AErrorText, V);
  else if (E)
    V = E->FInternalValue;
  else
    AError = !TryTextToValue(VarToStr(ADisplayValue), V);
  if (!AError) {
    // An empty result is validated as 0 brought into the bounds, so with a minimum of 5 an emptied
    // edit yields 5.
    if (VarIsNull(V) || !VarIsNumeric(V)) {
      Variant Z;
      CheckValueBounds(IntVariant(0), Z);
      V = VarToCurrentValueType(Z);
    }
    const Variant Min = InternalMinValue(), Max = InternalMaxValue();
    // Remembered before the clamping below, which would hide that the input was out of range. With
    // a maximum of 10, the input 15 turns into 10 when ExceptionOnInvalidInput is off; when it is
    // on, the text stays 15 and the error is set.
    const bool Outside = Less(V, Min) || Less(Max, V);
    if (!FExceptionOnInvalidInput) {
      if (Less(V, Min)) V = Min;
      if (Less(Max, V)) V = Max;
    }
    ADisplayValue = Variant(VarToStr(V));
    if (FExceptionOnInvalidInput && Outside) {
      AError = true;
      AErrorText = cxGetResourceString(cxSEditValueOutOfBounds);
    }
  }
  bool IsUserError = false;
  // Reached on success and on failure alike, with the adjusted text and the error found so far, so
  // the validation step works on the clamped number and not on the raw input.
  DoValidate(ADisplayValue, AErrorText, AError, AEdit, IsUserError);
}

// Zero is clamped first, so a focused empty edit starts inside the bounds: with a minimum of 5 it
// shows 5 and not 0.
Variant TcxCustomSpinEditProperties::DefaultFocusedDisplayValue() {
  Variant V, D;
  CheckValueBounds(IntVariant(0), V);
  PrepareDisplayValue(VarToCurrentValueType(V), D, true);
  return D;
}

// Outside focus, a provider that defines a display format may format the value itself, provided
// the properties have no format of their own. In the other cases the text is built here from the
// properties' formats.
TcxDataEditValueSource TcxCustomSpinEditProperties::GetEditValueSource(bool AEditFocused) {
  IcxEditDefaultValuesProvider* P = IDefaultValuesProvider();
  if (!AEditFocused && !AssignedValues()->DisplayFormat() && P && P->IsDisplayFormatDefined(!AEditFocused))
    return evsValue;
  return evsText;
}

// Copies the control's pressed state into the view data. Where no live edit is attached, as when a
// cell is merely painted, the state is none.
TcxCustomEditViewData* TcxCustomSpinEditProperties::CreateViewData(TcxCustomEditStyle* AStyle, bool AIsInplace,
                                                                   bool APreviewMode) {
  TcxCustomEditViewData* D = inherited::CreateViewData(AStyle, AIsInplace, APreviewMode);
  if (auto* S = dynamic_cast<TcxSpinEditViewData*>(D)) {
    auto* E = dynamic_cast<TcxCustomSpinEdit*>(D->Edit());
    S->PressedState = E ? E->PressedState() : epsNone;
  }
  return D;
}

void TcxCustomSpinEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  auto* S = dynamic_cast<TcxCustomSpinEditProperties*>(AProperties);
  if (S) {
    // The provider and the value type are taken over before the inherited assignment, so ValueType
    // already gives the new answer while the inherited settings are copied. A source without an
    // explicit type clears the flag here, which returns this object to the provider's default.
    SetIDefaultValuesProvider(S->IDefaultValuesProvider());
    if (S->AssignedValues()->ValueType())
      SetValueType(S->FValueType);
    else
      AssignedValues()->SetValueType(false);
  }
  inherited::DoAssign(AProperties);
  if (!S) return;
  SetCanEdit(S->FCanEdit);
  SetCircular(S->FCircular);
  SetExceptionOnInvalidInput(S->FExceptionOnInvalidInput);
  SetIncrement(S->FIncrement);
  SetLargeIncrement(S->FLargeIncrement);
  SetSpinButtons(S->FSpinButtons);
  SetUseCtrlIncrement(S->FUseCtrlIncrement);
  OnGetValue = S->OnGetValue;
}

void TcxCustomSpinEditProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // A zero double is otherwise not stored: these say so.
  auto* A = dynamic_cast<TcxCustomSpinEditProperties*>(Filer->Ancestor());
  // The marker is needed when the value is 0 and there is no ancestor, or the ancestor has another
  // value. Without it the reader would keep the 1 set by Create, or the inherited step, instead of
  // the 0.
  const bool ZeroIncrement = FIncrement == 0 && (!A || A->FIncrement != 0);
  const bool ZeroLarge = FLargeIncrement == 0 && (!A || A->FLargeIncrement != 0);
  Filer->DefineProperty(
      u"ZeroIncrement", [this](TReader* R) { if (R->ReadBoolean()) SetIncrement(0); },
      [](TWriter* W) { W->WriteBoolean(true); }, ZeroIncrement);
  Filer->DefineProperty(
      u"ZeroLargeIncrement", [this](TReader* R) { if (R->ReadBoolean()) SetLargeIncrement(0); },
      [](TWriter* W) { W->WriteBoolean(true); }, ZeroLarge);
}

// Gathers what the character check needs into a plain struct. The valid characters are read for
// the codes 0 to 255.
TcxSpinEditCharRules TcxCustomSpinEditProperties::CharRules() {
  TcxSpinEditCharRules R;
  R.ValueType = ValueType();
  R.CanEdit = FCanEdit;
  R.HasGetValueHandler = bool(OnGetValue);
  R.DecimalSeparator = FormatSettings.DecimalSeparator;
  for (size_t C = 0; C < 256; ++C)
    if (ValidChars()[C]) R.ValidChars += Char(C);
  return R;
}

void TcxCustomSpinEditProperties::PublishSpin(TPropertyTable& P) {
  using T = TcxCustomSpinEditProperties;
  TcxCustomEditProperties::PublishBase(P);
  P.Property(u"CanEdit", &T::CanEdit, &T::SetCanEdit).SetDefault(1);
  P.Property(u"Circular", &T::Circular, &T::SetCircular).SetDefault(0);
  P.Property(u"DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat).Stored(&T::IsDisplayFormatStoredProp);
  P.Property(u"EchoMode", &T::EchoMode, &T::SetEchoMode).SetDefault(eemNormal);
  P.Property(u"EditFormat", &T::EditFormat, &T::SetEditFormat).Stored(&T::IsEditFormatStoredProp);
  P.Property(u"ExceptionOnInvalidInput", &T::ExceptionOnInvalidInput, &T::SetExceptionOnInvalidInput)
      .SetDefault(0);
  P.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).SetDefault(1);
  P.Property(u"ImeMode", &T::ImeMode, &T::SetImeMode).SetDefault(imDontCare);
  P.Property(u"ImeName", &T::ImeName, &T::SetImeName);
  P.Property(u"ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).SetDefault(0);
  P.Property(u"Increment", &T::Increment, &T::SetIncrement).Stored(&T::IsIncrementStored);
  P.Property(u"LargeIncrement", &T::LargeIncrement, &T::SetLargeIncrement).Stored(&T::IsLargeIncrementStored);
  P.Property(u"MaxValue", &T::GetMaxValueProp, &T::SetMaxValue).Stored(&T::IsMaxValueStoredProp);
  P.Property(u"MinValue", &T::GetMinValueProp, &T::SetMinValue).Stored(&T::IsMinValueStoredProp);
  P.Property(u"Nullstring", &T::Nullstring, &T::SetNullstring);
  P.Property(u"PasswordChar", &T::PasswordChar, &T::SetPasswordChar).SetDefault(0);
  P.Property(u"SpinButtons", &T::SpinButtons, &T::SetSpinButtons);
  P.Property(u"UseCtrlIncrement", &T::UseCtrlIncrement, &T::SetUseCtrlIncrement).SetDefault(0);
  P.Property(u"UseDisplayFormatWhenEditing", &T::UseDisplayFormatWhenEditing, &T::SetUseDisplayFormatWhenEditing)
      .SetDefault(0);
  P.Property(u"UseNullString", &T::UseNullString, &T::SetUseNullString).SetDefault(0);
  P.Property(u"ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).SetDefault(1);
  P.Property(u"ValueType", &T::ValueType, &T::SetValueType).Stored(&T::IsValueTypeStored);
  P.Property(u"OnGetValue", &T::OnGetValue, &T::OnGetValue);
}

// ---------------------------------------------------------------------------
// View data

bool TcxSpinEditViewData::NativeSpin() { return AreVisualStylesMustBeUsed(NativeStyle, totSpin); }

// Sets up the button without placing it. The rectangles depend on the buttons as a group, so
// CalculateButtonsBounds assigns them together once the inherited loop is done.
void TcxSpinEditViewData::CalculateButtonViewInfo(TcxCanvas*, TcxCustomEditViewInfo* AViewInfo,
                                                  Integer AButtonVisibleIndex, TRect&) {
  InitializeButtonInfo(AViewInfo, AButtonVisibleIndex);
}

void TcxSpinEditViewData::DoCalculateButtonViewInfos(TcxCanvas* ACanvas, TRect& AButtonsRect,
                                                     TcxCustomEditViewInfo* AViewInfo) {
  inherited::DoCalculateButtonViewInfos(ACanvas, AButtonsRect, AViewInfo);
  CalculateButtonsBounds(ACanvas, AViewInfo, AButtonsRect);
}

void TcxSpinEditViewData::CalculateButtonsBounds(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                 TRect& AButtonsRect) {
  auto* V = static_cast<TcxSpinEditViewInfo*>(AViewInfo);
  TcxSpinEditButtons* SB = Properties()->SpinButtons();
  // Stored before the early exit for zero buttons, so the painting code sees current settings even
  // when no button is laid out.
  V->ButtonsPosition = SB->Position();
  V->ShowFastButtons = SB->ShowFastButtons();
  const Integer Count = AViewInfo->ButtonCount();
  if (Count == 0) return;
  if (ACanvas) ACanvas->SetFont(FStyle->VisibleFont());
  TcxSpinEditLayoutInput In;
  In.ButtonsRect = AButtonsRect;
  In.DefaultButtonWidth = CalculateEditDefaultButtonWidth(ACanvas, AViewInfo->ButtonsInfo[size_t(Count - 1)]);
  In.Position = SB->Position();
  // Taken from the number of buttons present and not from the property, so the layout matches the
  // items that the loop below fills.
  In.ShowFastButtons = Count == 4;
  In.NativeStyle = NativeSpin();
  In.CustomDrawn = AViewInfo->IsCustomDrawButton(0);
  In.IsWinVistaOrLater = IsWinVistaOrLater;
  In.Skin = AViewInfo->UseSkins && AViewInfo->Painter;
  if (In.Skin) In.SkinEditButtonHeight = AViewInfo->Painter->EditButtonSize().cy;
  if (In.NativeStyle && ACanvas) {
    const TRect C = GetClientExtent(ACanvas, AViewInfo), B = GetButtonsExtent(ACanvas);
    In.NativeTextExtent =
        GetEditContentSizeCorrection().cy + ACanvas->TextHeight(u"Zg") + C.Top + C.Bottom - B.Top - B.Bottom - 1;
  }
  if (SupportsTouchMode) In.AdjustToTouchableSize = [](Integer& A) { dxAdjustToTouchableSize(A); };
  const TcxSpinEditLayout L = cxSpinEditCalculateLayout(In);
  V->ArrowSize = L.ArrowSize;
  for (Integer I = 0; I < Count && I < 4; ++I) {
    TcxEditButtonViewInfo* B = AViewInfo->ButtonsInfo[size_t(I)];
    // Both rectangles start out equal; CheckButtonsOnly later clips the visible one to the border.
    B->Bounds = B->VisibleBounds = L.Buttons[I];
    B->Data.NativePart = L.NativeParts[I];
  }
  // What the buttons leave to the text.
  TRect R = AButtonsRect;
  // A button that touches an edge of the remaining area pushes that edge inwards. With an area
  // from 0 to 100 and a vertical pair at 83 to 100, the text keeps 0 to 83; a left button at 0 to
  // 17 would also move the left edge to 17. The buttons of a stacked pair share the edge, and the
  // second one finds it already moved.
  for (Integer I = 0; I < Count && I < 4; ++I) {
    const TRect& B = L.Buttons[I];
    if (B.Left <= R.Left && B.Right > R.Left) R.Left = std::max(R.Left, B.Right);
    if (B.Right >= R.Right && B.Left < R.Right) R.Right = std::min(R.Right, B.Left);
  }
  if (In.NativeStyle && !In.CustomDrawn && SB->Position() != sbpVert) --R.Right;
  AButtonsRect = R;
}

void TcxSpinEditViewData::CheckButtonsOnly(TcxCustomEditViewInfo* AViewInfo, Integer APrevButtonsWidth,
                                           Integer AButtonsWidth) {
  inherited::CheckButtonsOnly(AViewInfo, APrevButtonsWidth, AButtonsWidth);
  auto* V = static_cast<TcxSpinEditViewInfo*>(AViewInfo);
  // Two zero points mean that there is no delimiter line. They are set before any exit so that no
  // line from an earlier layout is left over; InternalPaint and Offset both test for this value.
  V->DelimiterLine[0] = V->DelimiterLine[1] = TPoint{};
  if (AViewInfo->ButtonCount() < 2) return;
  TcxEditButtonViewInfo* Down = AViewInfo->ButtonsInfo[0];
  TcxEditButtonViewInfo* Up = AViewInfo->ButtonsInfo[1];
  // In a vertical pair the down button was left out of the stretching by
  // IgnoreButtonWhileStretching, so it takes its horizontal extent from the up button. Without
  // this the two stacked buttons could differ in width.
  if (V->ButtonsPosition == sbpVert) {
    Down->Bounds.Left = Up->Bounds.Left;
    Down->Bounds.Right = Up->Bounds.Right;
  }
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) {
    TRect R;
    IntersectRect(AsRECT(R), AsRECT(B->Bounds), AsRECT(AViewInfo->BorderRect));
    B->VisibleBounds = R;
  }
  if (NativeSpin()) cxSpinEditDelimiterLine(V->ButtonsPosition, Down->Bounds, Up->Bounds, V->DelimiterLine[0],
                                            V->DelimiterLine[1]);
}

// Stacked buttons occupy one column, so the lower one must not be counted a second time when the
// widths are stretched. CheckButtonsOnly gives it the width of its partner afterwards.
bool TcxSpinEditViewData::IgnoreButtonWhileStretching(Integer AButtonVisibleIndex) {
  return AButtonVisibleIndex == 0 && Properties()->SpinButtons()->Position() == sbpVert;
}

// In the left-right arrangement the backward buttons, 0 and 2, stand to the left of the text and
// the forward ones, 1 and 3, to the right.
bool TcxSpinEditViewData::IsButtonLeftAligned(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  if ((AButtonVisibleIndex == 0 || AButtonVisibleIndex == 2) &&
      Properties()->SpinButtons()->Position() == sbpHorzLeftRight)
    return true;
  return inherited::IsButtonLeftAligned(AViewInfo, AButtonVisibleIndex);
}

// Refuses a new press while one is already in force, for example while a spin key holds a button
// down. Without a live edit there is no such state to respect.
bool TcxSpinEditViewData::CanPressButton(TcxCustomEditViewInfo*, Integer) {
  auto* E = dynamic_cast<TcxCustomSpinEdit*>(Edit());
  return !E || E->PressedState() == epsNone;
}

// The pressed states are numbered one above the button indices: state 1 belongs to button 0, state
// 2 to button 1, and so on. This is how a spin key shows its button pressed without the mouse
// being over it.
bool TcxSpinEditViewData::IsButtonPressed(TcxCustomEditViewInfo*, Integer AButtonVisibleIndex) {
  auto* E = dynamic_cast<TcxCustomSpinEdit*>(Edit());
  return E && Integer(E->PressedState()) == AButtonVisibleIndex + 1;
}

HTHEME TcxSpinEditViewData::GetButtonNativeTheme(TcxEditButtonViewInfo*) { return OpenTheme(totSpin); }

void TcxSpinEditViewData::CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) {
  // Indexed by the button state, so its order has to follow that enumeration. Without a theme
  // handle the native state stays 0.
  static constexpr Integer ButtonNativeStateMap[] = {4, 1, 3, 2};
  TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  D.NativeState = ATheme ? ButtonNativeStateMap[D.State] : 0;
}

// ---------------------------------------------------------------------------
// View info

void TcxSpinEditViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  inherited::InternalPaint(ACanvas);
  if (ButtonCount() == 0 || ButtonsInfo[0]->Data.NativePart == 0 || ButtonsPosition == sbpHorzLeftRight ||
      IsCustomDrawButton(0))
    return;
  // Unset delimiter points are both zero, and in that case nothing is drawn.
  if (DelimiterLine[0].X == DelimiterLine[1].X && DelimiterLine[0].Y == DelimiterLine[1].Y &&
      DelimiterLine[0].X == 0)
    return;
  ACanvas->SaveClipRegion();
  TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
  // The line is cut at the edit's border, since it is computed from the buttons' full bounds and
  // not from their clipped ones. The saved clip region is restored on leaving, also after an
  // exception.
  ACanvas->IntersectClipRect(BorderRect);
  InternalPolyLine(ACanvas, {DelimiterLine[0], DelimiterLine[1]}, BackgroundColor());
}

void TcxSpinEditViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  // Zero points stay where they are. If they moved, the mark for no line would be lost and
  // InternalPaint would draw a stray dot.
  for (TPoint& P : DelimiterLine)
    if (P.X != 0 || P.Y != 0) P = TPoint{P.X + DX, P.Y + DY};
}

void TcxSpinEditViewInfo::DrawButtonContent(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo,
                                            const TRect& AContentRect, TColor APenColor, TColor,
                                            bool ANeedOffsetContent) {
  static constexpr TcxEditBtnKind PainterArrowMap[2][4] = {
      {cxbkSpinLeftBtn, cxbkSpinRightBtn, cxbkSpinLeftBtn, cxbkSpinRightBtn},
      {cxbkSpinDownBtn, cxbkSpinUpBtn, cxbkSpinDownBtn, cxbkSpinUpBtn}};
  // The mask keeps the index inside the four columns of the table. Even indices step backward and
  // odd ones forward, while 2 and 3 are the fast buttons and get a double arrow; index 3 in a
  // vertical layout is thus the double up arrow.
  const Integer I = AViewInfo->ButtonVisibleIndex & 3;
  const bool Vert = ButtonsPosition == sbpVert;
  const TcxEditButtonViewInfoData& D = AViewInfo->Data;
  if (UseSkins && Painter) {
    Painter->DrawEditorButtonGlyph(ACanvas, AContentRect, PainterArrowMap[Vert ? 1 : 0][I],
                                   EditButtonStateToButtonState(D.State), D.LeftAlignment ? cxbpLeft : cxbpRight);
    return;
  }
  const TcxArrowDirection Direction = cxSpinEditArrowDirection(Vert, I);
  const bool Double = I >= 2;
  const TSize Size{ArrowSize, ArrowSize};
  if (D.State != ebsDisabled) {
    if (OnGetButtonContentColor) OnGetButtonContentColor(AViewInfo, APenColor);
    DrawArrow(ACanvas, Size, AContentRect, Direction, Double, ANeedOffsetContent, APenColor);
    return;
  }
  // A disabled arrow is drawn twice, first in the highlight colour one pixel down and to the right
  // and then in the shadow colour on top, which gives the engraved look. Reversing the order would
  // let the highlight cover the shadow. The colour event is not raised for this state.
  DrawArrow(ACanvas, Size, cxRectOffset(AContentRect, 1, 1), Direction, Double, ANeedOffsetContent, clBtnHighlight);
  DrawArrow(ACanvas, Size, AContentRect, Direction, Double, ANeedOffsetContent, clBtnShadow);
}

namespace {
// Each side in the shadow or the brush colour; the rectangle shrinks by 1.
void DrawSpinEditFlatButtonBorder(TcxCanvas* ACanvas, Integer AKind, TRect& ARect, TColor ABrushColor,
                                  TColor AShadowColor) {
  const TcxSpinEditFlatBorderSides S = cxSpinEditFlatBorderSides(AKind);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bLeft}, S.LeftShadow ? AShadowColor : ABrushColor);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bTop}, S.TopShadow ? AShadowColor : ABrushColor);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bRight}, S.RightShadow ? AShadowColor : ABrushColor);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bBottom}, S.BottomShadow ? AShadowColor : ABrushColor);
}
}  // namespace

void TcxSpinEditViewInfo::DrawHotFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                  TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                  TColor& ABrushColor) {
  static constexpr TColor ABrushColorA[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  ABrushColor = D.Transparent ? BackgroundColor() : ABrushColorA[D.State];
  if (D.State == ebsDisabled || D.State == ebsNormal)
    APenColor = clBtnText;
  else
    APenColor = D.Transparent && D.State == ebsSelected ? TColor(clBtnShadow) : TColor(clBtnHighlight);
  DrawSpinEditFlatButtonBorder(
      ACanvas, cxSpinEditFlatButtonKind(ButtonsPosition, ShowFastButtons, AButtonViewInfo->ButtonVisibleIndex), ARect,
      ABrushColor, clBtnShadow);
  // Read after the border has been drawn, because drawing the four sides shrinks ARect; the arrow
  // is then placed inside the border.
  AContentRect = ARect;
}

// The themed spin part already contains its arrow, so the content area is empty and no second
// arrow is placed over it. Custom drawn buttons get the full rectangle.
void TcxSpinEditViewInfo::DrawNativeButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect& ARect,
                                                 TRect& AContentRect, TColor&, TColor&) {
  AContentRect = IsCustomDrawButton(0) ? ARect : TRect{};
}

void TcxSpinEditViewInfo::DrawNativeButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                     const TRect& ARect) {
  HTHEME Theme = OpenTheme(totSpin);
  if (!Theme) return;
  DrawThemeBackground(Theme, ACanvas->Handle(), AButtonViewInfo->Data.NativePart, AButtonViewInfo->Data.NativeState,
                      ARect, nullptr);
}

void TcxSpinEditViewInfo::DrawUltraFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                    TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                    TColor& ABrushColor, bool AIsOffice11Style) {
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  const bool Hot = D.State == ebsPressed || D.State == ebsSelected;
  if (D.Transparent)
    ABrushColor = BackgroundColor();
  else if (D.State == ebsDisabled)
    ABrushColor = clBtnFace;
  else if (Hot)
    ABrushColor = GetEditButtonHighlightColor(D.State == ebsPressed, AIsOffice11Style);
  else
    ABrushColor = AIsOffice11Style ? dxOffice11DockColor1 : TColor(clBtnFace);
  APenColor = clBtnText;
  const TColor H = GetEditBorderHighlightColor(AIsOffice11Style);
  // An edit inside a container relies on the outer border given by the paint options, while a
  // standalone one looks at its own border style. The result decides whether a hot button may
  // leave out the sides that the outer border already draws.
  const bool HotBorders = IsInplace ? PaintOptions.Contains(epoHasExternalBorder) : BorderStyle != ebsNone;
  // A button that is not hot, or that has no outer border to lean on, is framed on its own: hot in
  // the highlight colour, otherwise in its background colour. A transparent button at rest gets no
  // frame and is shrunk by one pixel on each side.
  if (!Hot || !HotBorders) {
    if (Hot)
      FrameRectEx(ACanvas, ARect, H);
    else if (!D.Transparent)
      FrameRectEx(ACanvas, ARect, D.BackgroundColor);
    else
      InflateRect(AsRECT(ARect), -1, -1);
    AContentRect = ARect;
    return;
  }
  const Integer Kind = cxSpinEditUltraFlatButtonKind(ButtonsPosition, ShowFastButtons, ButtonCount(),
                                                     AButtonViewInfo->ButtonVisibleIndex);
  // A button that starts at the edit's own left border needs no left side, because the border is
  // already there. Where the case depends on it, the left side is drawn only when there is
  // something else to the left.
  const bool AtLeft = ARect.Left == BorderRect.Left;
  TcxBorders Sides;
  switch (Kind) {
    case 0: Sides = {bRight}; break;
    case 1: Sides = AtLeft ? TcxBorders{bRight} : TcxBorders{bLeft, bRight}; break;
    case 2: Sides = {bLeft}; break;
    case 3: Sides = {bLeft, bRight, bBottom}; break;
    case 4: Sides = {bLeft, bTop, bRight}; break;
    case 5: Sides = AtLeft ? TcxBorders{bBottom} : TcxBorders{bBottom, bLeft}; break;
    default: Sides = AtLeft ? TcxBorders{bTop} : TcxBorders{bTop, bLeft}; break;
  }
  ::DrawButtonBorder(ACanvas, ARect, Sides, H);
  AContentRect = ARect;
}

// ---------------------------------------------------------------------------
// The control

void TcxCustomSpinEdit::Initialize() {
  // Storing 0 right away gives FInternalValue a number of the current type before it is first
  // read.
  inherited::Initialize();
  InternalStoreEditValue(IntVariant(0));
  FPressedState = epsNone;
}

void TcxCustomSpinEdit::Destroy() {
  FreeAndNil(FTimer);
  inherited::Destroy();
}

void TcxCustomSpinEdit::SetInternalValue(const Variant& AValue) {
  FInternalValue = ActiveProperties()->VarToCurrentValueType(AValue);
}

// In a focused edit the text may be ahead of EditValue, so typed text is parsed, which can raise
// an error for bad input, and otherwise FInternalValue is used. That keeps digits the format
// hides: a value of 1.25 shown as 1.3 still reads as 1.25. Outside focus EditValue counts, with
// text parsed. Whatever is not numeric in the end becomes 0, clamped to the bounds.
Variant TcxCustomSpinEdit::GetValue() {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  Variant R;
  if (InternalFocused()) {
    if (FIsCustomText)
      PrepareEditValue(Variant(Text()), R, true);
    else
      R = FInternalValue;
  } else {
    const Variant E = EditValue();
    if (VarIsNumeric(E))
      R = E;
    else if (VarIsStr(E) && !VarToStr(E).empty()) {
      if (!P->TryTextToValue(VarToStr(E), R)) R = Null();
    }
  }
  if (!VarIsNumeric(R)) P->CheckValueBounds(IntVariant(0), R);
  return P->VarToCurrentValueType(R);
}

// Values that are not numbers are ignored without an error. The copy is needed because
// IsEditValueValid rewrites its argument, here to the current value type. The bounds are not
// applied.
void TcxCustomSpinEdit::SetValue(const Variant& Value) {
  if (!VarIsNumeric(Value)) return;
  Variant V = Value;
  if (ActiveProperties()->IsEditValueValid(V, InternalFocused())) SetInternalEditValue(V);
}

void TcxCustomSpinEdit::InternalStoreEditValue(const Variant& Value) {
  inherited::InternalStoreEditValue(Value);
  const Variant E = EditValue();
  // A value that is not numeric leaves FInternalValue at the last number, which
  // InternalPrepareEditValue falls back on when typed text cannot be read.
  if (VarIsNumeric(E)) SetInternalValue(E);
}

void TcxCustomSpinEdit::ChangeHandler(TObject* Sender) {
  // FIsCustomText is set before the inherited handler runs, so code reached from there that reads
  // the value picks the right source. The action flag covers a single change and is cleared
  // afterwards; a later change made by the program then counts as not typed.
  FIsCustomText = FIsCustomTextAction;
  inherited::ChangeHandler(Sender);
  FIsCustomTextAction = false;
}

void TcxCustomSpinEdit::ClearSelection() {
  // Clearing, cutting and pasting alter the text without necessarily passing through the key
  // handlers, so they go through the same wrapper, which handles the change as one to custom text.
  AsCustomTextAction([&] { inherited::ClearSelection(); });
}

void TcxCustomSpinEdit::CutToClipboard() {
  AsCustomTextAction([&] { inherited::CutToClipboard(); });
}

void TcxCustomSpinEdit::PasteFromClipboard() {
  AsCustomTextAction([&] { inherited::PasteFromClipboard(); });
}

// FInternalValue is brought up to date before the inherited call rebuilds the text, so number and
// text belong together if something reads the value during the update. An edit value that is not
// valid counts as 0 within the bounds.
void TcxCustomSpinEdit::SynchronizeDisplayValue() {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  const bool F = InternalFocused();
  Variant E = EditValue(), R;
  if (P->IsEditValueValid(E, F)) {
    P->PrepareValue(E, F, R);
    FInternalValue = R;
  } else {
    P->CheckValueBounds(IntVariant(0), R);
    FInternalValue = P->VarToCurrentValueType(R);
  }
  inherited::SynchronizeDisplayValue();
}

bool TcxCustomSpinEdit::InternalPrepareEditValue(const Variant& ADisplayValue, bool ARaiseException,
                                                 TCaption& AErrorText, Variant& EditValue) {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  bool Result = true;
  const String S = VarToStr(ADisplayValue);
  if (!S.empty()) {
    bool Error = !P->TryTextToValue(S, EditValue);
    if (Error) {
      try {
        // Text the parser refused is offered to OnGetValue, first to the control's own properties
        // and then to the active ones when these are a different object. Both share EditValue, the
        // message and Error, so a handler accepts the text by supplying a value and setting Error
        // to false.
        if (Properties()->OnGetValue) Properties()->OnGetValue(this, S, EditValue, AErrorText, Error);
        if (P != Properties() && P->OnGetValue) P->OnGetValue(this, S, EditValue, AErrorText, Error);
      } catch (const Exception& E) {
        // An exception from a handler is passed on when the caller wants exceptions; otherwise its
        // message becomes the error text and the result is false.
        if (ARaiseException) throw;
        AErrorText = E.Message();
        return false;
      }
    }
    if (Error) {
      if (AErrorText.empty()) AErrorText = cxGetResourceString(cxSSpinEditInvalidNumericValue);
      // Without ExceptionOnInvalidInput the failure stays quiet: the message is cleared and
      // nothing is thrown. The caller still gets false, along with the last good number in place
      // of the text.
      if (!P->ExceptionOnInvalidInput())
        AErrorText.clear();
      else if (ARaiseException)
        throw EcxEditError(AErrorText);
      EditValue = FInternalValue;
      Result = false;
    }
  } else {
    IcxEditDefaultValuesProvider* D = P->IDefaultValuesProvider();
    // Empty text means Null, unless the provider demands a value; then it means 0 brought into the
    // bounds.
    if (D && D->DefaultRequired())
      P->CheckValueBounds(IntVariant(0), EditValue);
    else
      EditValue = Null();
  }
  EditValue = P->SetVariantType(EditValue);
  return Result;
}

// This route asks for exceptions, so bad text raises EcxEditError when ExceptionOnInvalidInput is
// set. ValidateDisplayValue calls InternalPrepareEditValue directly to receive the error as a
// result instead.
void TcxCustomSpinEdit::PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool) {
  TCaption Error;
  InternalPrepareEditValue(ADisplayValue, true, Error, EditValue);
}

String TcxCustomSpinEdit::IncrementValueToStr(const Variant& AValue) {
  Variant D;
  ActiveProperties()->PrepareDisplayValue(AValue, D, InternalFocused());
  return VarToStr(D);
}

// In integer mode a fractional step is rounded to a whole number, so 2.7 moves the value by 3.
Variant TcxCustomSpinEdit::GetIncrement(TcxSpinEditButton AButton) {
  const Double D = ActiveProperties()->GetIncrement(AButton);
  if (ActiveProperties()->ValueType() == vtInt) return IntVariant(cxSpinEditDoubleToInt64(D));
  return Variant(D);
}

// Integers are stepped in Int64 from start to finish, which keeps large values exact; floats take
// the Double route. AValue is written after a successful step only, so a refused one leaves it
// unchanged.
bool TcxCustomSpinEdit::InternalIncrement(Variant& AValue, const Variant& ADelta) {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  const TcxSpinEditBoundsCheckingKind K = P->GetBoundsCheckingKind();
  if (P->ValueType() == vtInt) {
    Int64 V = ToInt64(AValue);
    if (!cxSpinEditIncrementInt(V, ToInt64(ADelta), P->InternalMinValue().AsInt64(), P->InternalMaxValue().AsInt64(),
                                K))
      return false;
    AValue = IntVariant(V);
    return true;
  }
  Double V = AValue.AsDouble();
  if (!cxSpinEditIncrementFloat(V, ADelta.AsDouble(), P->InternalMinValue().AsDouble(),
                                P->InternalMaxValue().AsDouble(), K))
    return false;
  AValue = Variant(V);
  return true;
}

bool TcxCustomSpinEdit::GetNewValue(TcxSpinEditButton AButton, Variant& AValue) {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  AValue = GetValue();
  const TcxSpinEditBoundsCheckingKind K = P->GetBoundsCheckingKind();
  const Variant Min = P->InternalMinValue(), Max = P->InternalMaxValue();
  const bool Forward = AButton == sebForward || AButton == sebFastForward;
  // A value already outside the bounds is first brought back to one of them, without adding the
  // increment. With bounds 0 and 10 and a value of 15, a backward step gives 10; a forward step
  // gives 0 when circular and is refused otherwise. A value inside the bounds takes the normal
  // step.
  if (Less(AValue, Min)) {
    if (Forward) AValue = Min;
    else if (K == bckCircular) AValue = Max;
    else return false;
  } else if (Less(Max, AValue)) {
    if (!Forward) AValue = Max;
    else if (K == bckCircular) AValue = Min;
    else return false;
  } else if (!InternalIncrement(AValue, GetIncrement(AButton)))
    return false;
  AValue = P->VarToCurrentValueType(AValue);
  return true;
}

bool TcxCustomSpinEdit::Increment(TcxSpinEditButton AButton) {
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  // Nothing is touched unless the edit may be modified; for a read-only edit the step ends here.
  if (!DoEditing()) return false;
  Variant V;
  if (!GetNewValue(AButton, V)) return false;
  const String Old = Text();
  const String New = IncrementValueToStr(V);
  // The number is stored before the text is written, so whatever reacts to the text change and
  // reads the value gets the new one. Going through the text alone would lose digits that the
  // display format hides.
  FInternalValue = V;
  {
    const auto UserAction = UserActionScope(true);
    InternalSetDisplayValue(Variant(New));
  }
  // The same text means no visible change: the edit is not marked as modified and nothing is
  // posted, though FInternalValue has already taken the new number. Steps smaller than the format
  // shows therefore still add up.
  if (New == Old) return false;
  SetModifiedAfterEnter(true);
  if (HandleAllocated()) SetSelStart(Integer(Text().size()));
  TcxCustomSpinEditProperties* P = ActiveProperties();
  // Immediate posting needs permission to post and a successful quiet validation. The display is
  // then rebuilt, because validation or posting may have altered the value.
  if (P->ImmediatePost() && CanPostEditValue() && InternalValidateEdit(false)) {
    InternalPostEditValue();
    SynchronizeDisplayValue();
  }
  return true;
}

void TcxCustomSpinEdit::PropertiesChanged(TObject* Sender) {
  inherited::PropertiesChanged(Sender);
  // New properties may have narrower bounds. The value is pulled in when the user has changed it
  // and the data binding does not do such a check itself.
  if (!DataBinding()->CanCheckEditorValue() && ModifiedAfterEnter()) CheckEditorValueBounds();
}

void TcxCustomSpinEdit::CheckEditorValueBounds() {
  // The correction counts as a user action if the user had already modified the edit, because it
  // then continues that modification.
  const auto UserAction = UserActionScope(ModifiedAfterEnter());
  TcxCustomSpinEditProperties* P = ActiveProperties();
  const Variant V = GetValue(), Min = P->InternalMinValue(), Max = P->InternalMaxValue();
  if (Less(V, Min))
    SetValue(Min);
  else if (Less(Max, V))
    SetValue(Max);
}

void TcxCustomSpinEdit::FocusChanged() {
  // A held button must not go on stepping after the focus has moved, so tracking ends before the
  // inherited handling.
  StopTracking();
  inherited::FocusChanged();
}

Integer TcxCustomSpinEdit::PressedButton() { return ViewInfo() ? ViewInfo()->PressedButton : -1; }

bool TcxCustomSpinEdit::DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                                           bool AIsMouseEvent) {
  const bool R = inherited::DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
  // With no button pressed and none holding the capture, the mouse has left the button, and the
  // repeat timer is stopped. An edit without buttons skips this.
  if (ViewInfo() && ViewInfo()->ButtonCount() > 0 && PressedButton() == -1 && CaptureButtonVisibleIndex() == -1)
    StopTracking();
  return R;
}

void TcxCustomSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // A click beside the buttons ends a press that may still be active, such as one started with a
  // spin key.
  if (ButtonVisibleIndexAt(TPoint{X, Y}) == -1) StopTracking();
}

void TcxCustomSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  StopTracking();
  inherited::MouseUp(Button, Shift, X, Y);
}

bool TcxCustomSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint) {
  const bool R = HandleMouseWheel(Shift);
  // The wheel counts as handled even when the step is refused, for instance at a bound, because
  // the result of Increment is not passed on.
  if (R) Increment(sebBackward);
  return R;
}

bool TcxCustomSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint) {
  const bool R = HandleMouseWheel(Shift);
  if (R) Increment(sebForward);
  return R;
}

void TcxCustomSpinEdit::DoButtonDown(Integer AButtonVisibleIndex) {
  inherited::DoButtonDown(AButtonVisibleIndex);
  if (GetCapture() != Handle()) ShortRefreshContainer(false);
  // A pressed state set by a spin key blocks the mouse from stepping at the same time.
  if (FPressedState != epsNone) return;
  const Integer B = PressedButton();
  if (B < 0 || B > 3) return;
  // The first step happens at once and the timer adds the repeats. It is not started when the edit
  // is read-only or has no data, since those repeats could change nothing.
  Increment(TcxSpinEditButton(B));
  if (ActiveProperties()->ReadOnly() || !DataBinding()->IsDataAvailable()) return;
  // A timer from an earlier press is freed first, so a single timer drives the repeats.
  FreeAndNil(FTimer);
  FTimer = ::New<TcxTimer>(nullptr);
  FTimer->SetInterval(SpinRepeatFirstInterval);
  FTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomSpinEdit::TimerHandler));
}

void TcxCustomSpinEdit::TimerHandler(TObject*) {
  if (!FTimer) return;
  if (FTimer->Interval() == SpinRepeatFirstInterval) FTimer->SetInterval(SpinRepeatInterval);
  // The button is looked up again on each tick, so moving off it with the mouse pauses the
  // stepping while the timer keeps running.
  const Integer B = PressedButton();
  if (B >= 0 && B <= 3) Increment(TcxSpinEditButton(B));
}

// Ends mouse and key presses alike and may be called when nothing is pressed. The button states
// are reset before SetPressedState refreshes the view, so the refresh starts from released
// buttons. The capture is released only when this control or one of its children owns it.
void TcxCustomSpinEdit::StopTracking() {
  FreeAndNil(FTimer);
  FCaptureButtonVisibleIndex = -1;
  if (TcxCustomEditViewInfo* V = ViewInfo())
    for (Integer I = 0; I < V->ButtonCount() && I < 2; ++I)
      if (V->ButtonsInfo[size_t(I)]->Data.State == ebsPressed) V->ButtonsInfo[size_t(I)]->Data.State = ebsNormal;
  SetPressedState(epsNone);
  if (HandleAllocated() && GetCapture() && IsChildWindow(GetCapture())) ReleaseCapture();
}

void TcxCustomSpinEdit::SetPressedState(TcxSpinEditPressedState AState) {
  TcxCustomEditViewInfo* V = ViewInfo();
  // Leaving early when the state is unchanged avoids a repaint for each repeat of a held key.
  // Without buttons the state is not recorded at all, but spin keys still step because
  // DoEditKeyDown calls Increment itself.
  if (!V || V->ButtonCount() == 0 || FPressedState == AState) return;
  FPressedState = AState;
  ShortRefreshContainer(false);
  if (HandleAllocated())
    for (TcxEditButtonViewInfo* B : V->ButtonsInfo) InvalidateRect(B->Bounds, false);
}

void TcxCustomSpinEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  // Cleared before a spin key steps the value, so the text that Increment writes does not count as
  // typed and FInternalValue stays the source.
  FIsCustomTextAction = false;
  TcxCustomSpinEditProperties* P = ActiveProperties();
  // With UseCtrlIncrement on, the arrow and page keys step only together with Ctrl; alone they go
  // on to the normal key handling below.
  if (IsSpinKey(Key) && (!P->UseCtrlIncrement() || Shift.Contains(ssCtrl))) {
    if (!DataBinding()->Modified() && !DoEditing()) return;
    TcxSpinEditButton B = sebForward;
    switch (Key) {
      case VK_DOWN: B = sebBackward; break;
      case VK_UP: B = sebForward; break;
      case VK_NEXT: B = sebFastBackward; break;
      default: B = sebFastForward; break;
    }
    SetPressedState(APressedStateMap[B]);
    if (HandleAllocated() && GetCapture() && IsChildWindow(GetCapture())) ReleaseCapture();
    Increment(B);
    // Zeroing the key marks it as used, so the inner edit does not also move its caret.
    Key = 0;
    return;
  }
  StopTracking();
  // Keys other than Escape may lead to typed text. Escape restores the old value, and the restored
  // text must not be parsed as if it had been typed.
  if (Key != VK_ESCAPE) FIsCustomTextAction = true;
  // With CanEdit off, keys that would modify the text are swallowed after DoAfterKeyDown has seen
  // them. Navigation keys and the spin keys above keep working, so the value can still be stepped.
  if (!P->CanEdit() && CanKeyDownModifyEdit(Key, Shift)) {
    DoAfterKeyDown(Key, Shift);
    Key = 0;
  }
  if (Key != 0) inherited::DoEditKeyDown(Key, Shift);
}

void TcxCustomSpinEdit::DoEditKeyUp(Word& Key, TShiftState Shift) {
  FIsCustomTextAction = false;
  inherited::DoEditKeyUp(Key, Shift);
  // Letting go of a spin key releases the button drawn as pressed; the inherited handling runs
  // first and still sees the key.
  if (IsSpinKey(Key)) StopTracking();
}

void TcxCustomSpinEdit::DoEditKeyPress(Char& Key) {
  Key = cxSpinEditTypedChar(Key, FormatSettings.DecimalSeparator);
  // Codes below 32 other than backspace, such as 3 for Ctrl+C, skip the character check and go
  // straight to the inherited handler. A character that fails the check is replaced by 0, which
  // drops it, and a beep tells the user.
  if (Key >= 32 || Key == 8 || Key == u'.') {
    if (IsValidChar(Key))
      FIsCustomTextAction = true;
    else {
      Key = 0;
      Beep();
    }
  }
  if (Key != 0) inherited::DoEditKeyPress(Key);
}

bool TcxCustomSpinEdit::IsValidChar(Char AChar) { return cxSpinEditIsValidChar(AChar, ActiveProperties()->CharRules()); }

TcxContainerStyleValues TcxCustomSpinEdit::InternalGetNotPublishedStyleValues() {
  return inherited::InternalGetNotPublishedStyleValues() -
         TcxContainerStyleValues{svButtonStyle, svButtonTransparency, svGradientButtons};
}

// A value of 0 needs no storing, since Initialize already gives a new control that value.
bool TcxSpinEdit::IsValueStored() {
  const Variant V = Value();
  return VarIsNumeric(V) && V.AsDouble() != 0;
}

void TcxSpinEdit::Published(TPropertyTable& P) {
  using T = TcxSpinEdit;
  P.Property(u"BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).SetDefault(1);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"Value", &T::StoredValue, &T::SetStoredValue).Stored(&T::IsValueStored);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
}

// ---------------------------------------------------------------------------
// Filter adapter

TcxCustomEditClass TcxFilterSpinEditHelper::TMeta::GetFilterEditClass() const { return ClassOf<TcxSpinEdit>(); }

TcxFilterControlOperators TcxFilterSpinEditHelper::TMeta::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                                      TClass, bool AExtendedSet) const {
  // The basic set compares numbers and tests for blanks; the extended set adds ranges and lists.
  TcxFilterControlOperators R{fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater, fcoGreaterEqual, fcoBlanks,
                              fcoNonBlanks};
  if (AExtendedSet) R += TcxFilterControlOperators{fcoBetween, fcoNotBetween, fcoInList, fcoNotInList};
  return R;
}

void TcxFilterSpinEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  // Typing is turned back on after the settings were taken over, because a filter value has to be
  // entered even where the source edit allows stepping only.
  if (auto* P = dynamic_cast<TcxCustomSpinEditProperties*>(AProperties)) P->SetCanEdit(true);
}

// ---------------------------------------------------------------------------
// Module

namespace {
// Counts initialisations so that repeated ones register the classes once and the last finalisation
// undoes the filter registration.
Integer FSpinEditRegistrationCount = 0;

void cxSpinEditInitialization() {
  if (FSpinEditRegistrationCount++ > 0) return;
  RegisterClasses({TcxSpinEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxSpinEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositorySpinItem));
  FilterEditsController()->Register(TcxSpinEditProperties::StaticClass(), TcxFilterSpinEditHelper::StaticClass());
}

void cxSpinEditFinalization() {
  // A count of 0 means that nothing was registered, and testing it first keeps the counter from
  // going below zero.
  if (FSpinEditRegistrationCount == 0 || --FSpinEditRegistrationCount > 0) return;
  // The filter controller may already be gone at shutdown, so its existence is checked before it
  // is used.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxSpinEditProperties::StaticClass(),
                                        TcxFilterSpinEditHelper::StaticClass());
}
}  // namespace

const TdxModule cxSpinEditModule = {u"cxSpinEdit", &cxSpinEditInitialization, &cxSpinEditFinalization};
