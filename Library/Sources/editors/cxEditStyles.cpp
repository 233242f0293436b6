// Edit styles: the button and popup settings over the container styles, and
// the edit style controller.
#include "cxEdit.h"

namespace {
// Indexed by style value minus cxContainerStyleValueCount, so the order must follow the numbering
// of the edit style values, with one entry for each value below cxEditStyleValueCount.
const char16_t* const EditStyleValueNames[] = {u"ButtonStyle",     u"ButtonTransparency", u"PopupBorderStyle",
                                               u"GradientButtons", u"Gradient",           u"GradientDirection"};
}

void TcxCustomEditStyle::Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle,
                                TcxContainerStateItem AState) {
  inherited::Create(AOwner, ADirectAccessMode, AParentStyle, AState);
  // This flag has no entry among the assigned values: it is a plain field that neither the
  // controller nor a parent style supplies.
  FPopupCloseButton = true;
}

void TcxCustomEditStyle::Assign(TPersistent* Source) {
  // The cast also gives null for a null Source, so that case goes to the inherited method as well.
  auto* S = dynamic_cast<TcxCustomEditStyle*>(Source);
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  BeginUpdate();
  // Runs EndUpdate on every way out, an exception included, so the update block stays balanced.
  TFinally End([&] { EndUpdate(); });
  // The raw fields are copied rather than the getters' results; a getter would turn a value found
  // in the source's controller or parent into a copied one.
  FButtonStyle = S->FButtonStyle;
  FButtonTransparency = S->FButtonTransparency;
  FGradient = S->FGradient;
  FGradientButtons = S->FGradientButtons;
  FGradientDirection = S->FGradientDirection;
  FPopupBorderStyle = S->FPopupBorderStyle;
  FPopupCloseButton = S->FPopupCloseButton;
  inherited::Assign(Source);
  Changed();
}

// Values below cxContainerStyleValueCount belong to the inherited method; the rest index the table
// above. For example, cxContainerStyleValueCount + 2 gives "PopupBorderStyle", and a value from
// cxEditStyleValueCount on clears the name and returns false.
bool TcxCustomEditStyle::GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) {
  if (AStyleValue < cxContainerStyleValueCount) return inherited::GetStyleValueName(AStyleValue, StyleValueName);
  if (AStyleValue >= cxEditStyleValueCount) {
    StyleValueName.clear();
    return false;
  }
  StyleValueName = EditStyleValueNames[AStyleValue - cxContainerStyleValueCount];
  return true;
}

// An edit value counts as assigned when this style or its controller's style supplies it; a
// parent's value or a built-in default does not count. V only receives the lookup result and is
// dropped.
bool TcxCustomEditStyle::IsValueAssigned(TcxContainerStyleValue AValue) {
  switch (Integer(AValue)) {
    case svButtonStyle: { TcxEditButtonStyle V; return InternalGetButtonStyle(V); }
    case svButtonTransparency: { TcxEditButtonTransparency V; return InternalGetButtonTransparency(V); }
    case svPopupBorderStyle: { TcxEditPopupBorderStyle V; return InternalGetPopupBorderStyle(V); }
    case svGradientButtons: { bool V; return InternalGetGradientButtons(V); }
    case svGradient: { bool V; return InternalGetGradient(V); }
    case svGradientDirection: { TcxEditGradientDirection V; return InternalGetGradientDirection(V); }
  }
  return inherited::IsValueAssigned(AValue);
}

// The Default methods end the lookup: a base style returns a constant, while another style asks
// its parent through the public getter, which repeats the whole search there, the parent's own
// controller included.
TcxEditButtonStyle TcxCustomEditStyle::DefaultButtonStyle() {
  return IsBaseStyle() ? btsDefault : ParentStyle()->ButtonStyle();
}
TcxEditButtonTransparency TcxCustomEditStyle::DefaultButtonTransparency() {
  return IsBaseStyle() ? ebtNone : ParentStyle()->ButtonTransparency();
}
bool TcxCustomEditStyle::DefaultGradient() { return IsBaseStyle() ? false : ParentStyle()->Gradient(); }
bool TcxCustomEditStyle::DefaultGradientButtons() { return IsBaseStyle() ? false : ParentStyle()->GradientButtons(); }
TcxEditGradientDirection TcxCustomEditStyle::DefaultGradientDirection() {
  return IsBaseStyle() ? dirDown : ParentStyle()->GradientDirection();
}
TcxEditPopupBorderStyle TcxCustomEditStyle::DefaultPopupBorderStyle() {
  return IsBaseStyle() ? epbsDefault : ParentStyle()->PopupBorderStyle();
}

// Null when there is no controller style or it is not an edit style; the lookups below then treat
// the controller as assigning nothing.
TcxCustomEditStyle* TcxCustomEditStyle::ControllerEditStyle() { return dynamic_cast<TcxCustomEditStyle*>(ControllerStyle()); }

// The own value, else the controller's style of the same state (resolved the
// same way); False when neither assigns it.
#define CX_EDIT_STYLE_VALUE(Name, Type, Field, Value)                \
  bool TcxCustomEditStyle::InternalGet##Name(Type& V) {              \
    if (FAssignedValues.Contains(Value)) {                           \
      V = Field;                                                     \
      return true;                                                   \
    }                                                                \
    TcxCustomEditStyle* C = ControllerEditStyle();                   \
    return C && C != this && C->InternalGet##Name(V);                \
  }                                                                  \
  Type TcxCustomEditStyle::Name() {                                  \
    Type V;                                                          \
    if (FDirectAccessMode) {                                         \
      if (FAssignedValues.Contains(Value)) return Field;             \
      return Default##Name();                                        \
    }                                                                \
    return InternalGet##Name(V) ? V : Default##Name();               \
  }

// Each getter tries the own value, then the controller's style, then the Default method. With
// Gradient unassigned in a style and its controller but true in the parent, InternalGetGradient
// returns false and DefaultGradient fetches true from the parent. V is unset after a false result,
// so it must not be read then. The C != this test stops endless recursion when a style is its own
// controller style, and direct access mode skips the controller altogether.
CX_EDIT_STYLE_VALUE(ButtonStyle, TcxEditButtonStyle, FButtonStyle, svButtonStyle)
CX_EDIT_STYLE_VALUE(ButtonTransparency, TcxEditButtonTransparency, FButtonTransparency, svButtonTransparency)
CX_EDIT_STYLE_VALUE(Gradient, bool, FGradient, svGradient)
CX_EDIT_STYLE_VALUE(GradientButtons, bool, FGradientButtons, svGradientButtons)
CX_EDIT_STYLE_VALUE(GradientDirection, TcxEditGradientDirection, FGradientDirection, svGradientDirection)
CX_EDIT_STYLE_VALUE(PopupBorderStyle, TcxEditPopupBorderStyle, FPopupBorderStyle, svPopupBorderStyle)
#undef CX_EDIT_STYLE_VALUE

void TcxCustomEditStyle::SetButtonStyle(TcxEditButtonStyle Value) {
  // Equality alone is not enough to return early: setting an unassigned style to the value its
  // field already holds must still add the flag, or the getter would go on using the controller or
  // parent.
  if (FAssignedValues.Contains(svButtonStyle) && FButtonStyle == Value) return;
  FButtonStyle = Value;
  FAssignedValues += TcxContainerStyleValues{svButtonStyle};
  Changed();
}

// Stores a value in the base style, whichever style the setter was called on. The member pointer
// lets one body serve fields of different types.
template <class T>
void TcxCustomEditStyle::SetBaseValue(T TcxCustomEditStyle::*AField, TcxContainerStyleValue AValue, const T& Value) {
  // Climbs one parent at a time until the base style is reached, so setting Gradient on a derived
  // style leaves that style's own field and flag unchanged.
  if (!IsBaseStyle()) {
    ParentStyle()->SetBaseValue(AField, AValue, Value);
    return;
  }
  if (FAssignedValues.Contains(AValue) && this->*AField == Value) return;
  this->*AField = Value;
  FAssignedValues += TcxContainerStyleValues{AValue};
  Changed();
}

void TcxCustomEditStyle::SetButtonTransparency(TcxEditButtonTransparency Value) {
  SetBaseValue(&TcxCustomEditStyle::FButtonTransparency, svButtonTransparency, Value);
}
// Field and flag must name the same property: FGradient and FGradientButtons are both bool, so a
// mixed-up pair would still compile.
void TcxCustomEditStyle::SetGradient(bool Value) { SetBaseValue(&TcxCustomEditStyle::FGradient, svGradient, Value); }
void TcxCustomEditStyle::SetGradientButtons(bool Value) {
  SetBaseValue(&TcxCustomEditStyle::FGradientButtons, svGradientButtons, Value);
}
void TcxCustomEditStyle::SetGradientDirection(TcxEditGradientDirection Value) {
  SetBaseValue(&TcxCustomEditStyle::FGradientDirection, svGradientDirection, Value);
}
void TcxCustomEditStyle::SetPopupBorderStyle(TcxEditPopupBorderStyle Value) {
  SetBaseValue(&TcxCustomEditStyle::FPopupBorderStyle, svPopupBorderStyle, Value);
}

// Takes over colors and font as this style's settings, grouped in one update block.
void TcxCustomEditStyle::Init(const TcxViewParams& AParams) {
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  SetColor(AParams.Color);
  // A null font keeps the current one, while both colors are set in any case.
  if (AParams.Font) SetFont(AParams.Font);
  SetTextColor(AParams.TextColor);
}

// Null when the owner is not an edit control, so callers must test the result.
TcxCustomEdit* TcxCustomEditStyle::Edit() { return dynamic_cast<TcxCustomEdit*>(FOwner); }

// Direct access styles and those of in-place edits get no default controller; a style whose owner
// is not an edit still gets it.
TcxStyleController* TcxCustomEditStyle::GetDefaultStyleController() {
  if (FDirectAccessMode) return nullptr;
  TcxCustomEdit* E = Edit();
  if (E && E->IsInplace()) return nullptr;
  return DefaultEditStyleController();
}

// The edit values listed are the five whose setters write to the base style through SetBaseValue.
// svButtonStyle is absent, as SetButtonStyle stores it in the very style it is called on.
TcxContainerStyleValues TcxCustomEditStyle::InternalGetNotPublishedExtendedStyleValues() {
  return TcxContainerStyleValues{csvEdges,           csvFont,           csvHotTrack,         csvShadow,
                                 csvTransparentBorder, svButtonTransparency, svPopupBorderStyle, svGradientButtons,
                                 svGradient,         svGradientDirection};
}

void TcxEditStyle::Published(TPropertyTable& P) {
  using T = TcxEditStyle;
  // Form descriptions name an editor's border by the edit style's values (ebsNone).
  P.Property(u"BorderStyle", &T::EditBorderStyle, &T::SetEditBorderStyle)
      .Stored(&T::IsEditBorderStyleStored);
  // The getter may return a value found in the controller or a parent, so comparing it with a
  // default would not show whether it was set here; the Stored method decides instead.
  P.Property(u"ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle).NoDefault().Stored(&T::IsButtonStyleStored);
  P.Property(u"ButtonTransparency", &T::ButtonTransparency, &T::SetButtonTransparency)
      .NoDefault()
      .Stored(&T::IsButtonTransparencyStored);
  P.Property(u"Gradient", &T::Gradient, &T::SetGradient).NoDefault().Stored(&T::IsGradientStored);
  P.Property(u"GradientDirection", &T::GradientDirection, &T::SetGradientDirection)
      .NoDefault()
      .Stored(&T::IsGradientDirectionStored);
  P.Property(u"PopupBorderStyle", &T::PopupBorderStyle, &T::SetPopupBorderStyle)
      .NoDefault()
      .Stored(&T::IsPopupBorderStyleStored);
}

void TcxEditStyleController::Published(TPropertyTable& P) {
  using T = TcxEditStyleController;
  // One entry for each state's style. The names are the keys under which the styles are looked up,
  // so renaming one breaks descriptions that use it.
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
}
