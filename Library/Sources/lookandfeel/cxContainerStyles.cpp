/*
 * Works out how a container looks in each state and tells it when that changes. A getter asks the
 * style itself, then the controller's style of the same state and that controller's own
 * controller, and at last a default taken from the base style, the look-and-feel or the container.
 * Setters mark a value as assigned and call Changed, which fires OnChanged once no update is open.
 * A controller passes its changes to the styles registered as listeners, and these refresh their
 * font and report in turn. The normal style is the base of the other three, so it is made first
 * and freed last.
 */
#include "cxContainerStyles.h"

#include "cxContainer.h"

#include "cxControlsHelpers.h"
#include "cxControlsInput.h"
#include "cxGraphicsWin.h"
#include "dxHooks.h"
#include "dxOffice11.h"
#include "dxThemeManager.h"

#include "Forms.h"

#include "cxDWMApi.h"
#include "dxUxTheme.h"

#include <algorithm>

TcxStyleController* cxContainerDefaultStyleController = nullptr;

TcxStyleController* DefaultContainerStyleController() { return cxContainerDefaultStyleController; }

// ---------------------------------------------------------------------------
// TcxContainerStyle

void TcxContainerStyle::Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle,
                               TcxContainerStateItem AState) {
  inherited::Create(AOwner);
  FDirectAccessMode = ADirectAccessMode;
  FOwner = AOwner;
  // The normal style gets no parent even when the caller passes one.
  if (AState != csNormal) FParentStyle = AParentStyle;
  FState = AState;
  FEdges = DefaultEdges();
  // csvBorderStyle and csvHotTrack are left out here, so in direct mode BorderStyle and HotTrack
  // give their defaults until a value is set.
  if (FDirectAccessMode) FAssignedValues = {csvColor, csvFont, csvTextColor, csvTextStyle};
  if (IsBaseStyle() && !FDirectAccessMode) {
    // The style owns this font. In direct mode StyleData.Font is a borrowed pointer instead, which
    // is why Destroy frees it under the same condition.
    StyleData.Font = New<TFont>();
    StyleData.Font->OnChange = TNotifyEvent(this, &TcxContainerStyle::FontChanged);
  }
  FVisibleFont = New<TFont>();
  if (IsBaseStyle()) {
    FLookAndFeel = New<TcxLookAndFeel>(this);
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxContainerStyle::LookAndFeelChanged);
    // Must come last: joining a controller links FLookAndFeel to the controller's and copies its
    // font into StyleData.Font, so both have to exist.
    BaseSetStyleController(GetDefaultStyleController());
  }
}

void TcxContainerStyle::Destroy() {
  // Set first so that changes raised during the teardown no longer reach OnChanged.
  FIsDestroying = true;
  // Leaving the controller also clears the master of FLookAndFeel, so it has to happen before that
  // object is freed.
  if (IsBaseStyle() && FStyleController) FStyleController->RemoveListener(this);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FVisibleFont);
  if (IsBaseStyle() && !FDirectAccessMode) FreeAndNil(StyleData.Font);
  inherited::Destroy();
}

void TcxContainerStyle::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Changed(); }

void TcxContainerStyle::Changed() {
  // The flag outlives a skipped report: two setters called between BeginUpdate and EndUpdate lead
  // to one OnChanged, fired when the count is back to 0.
  FModified = true;
  CheckChanges();
}

void TcxContainerStyle::CheckChanges() {
  if (!FModified || FUpdateCount > 0) return;
  // Cleared before the handler runs, so a change made inside the handler is reported as a new one.
  FModified = false;
  if (!FIsDestroying && !FDirectAccessMode && OnChanged) OnChanged(this);
}

void TcxContainerStyle::BeginUpdate() { ++FUpdateCount; }

void TcxContainerStyle::EndUpdate() {
  // An unmatched call is ignored; a negative count would upset later nesting.
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  CheckChanges();
}

void TcxContainerStyle::ControllerChangedNotification(TcxStyleController*) {
  // The font is refreshed before the report so that the handler already sees the font of the new
  // controller state.
  UpdateFont();
  Changed();
}

void TcxContainerStyle::ControllerFreeNotification(TcxStyleController* AStyleController) {
  // Null hands the style over to its class's default controller, if there is one.
  if (AStyleController && AStyleController == GetActiveStyleController()) BaseSetStyleController(nullptr);
}

TcxStyleController* TcxContainerStyle::GetDefaultStyleController() { return DefaultContainerStyleController(); }

TcxStyleController* TcxContainerStyle::GetActiveStyleController() { return GetBaseStyle()->FStyleController; }

// Null when the owner is not a container, for example when a style controller owns the style;
// callers have to test for it.
TcxContainer* TcxContainerStyle::GetContainer() { return dynamic_cast<TcxContainer*>(FOwner); }

TcxContainerStyle* TcxContainerStyle::ControllerStyle() {
  // The controller is kept by the base style, but the state is this style's own: a csActive style
  // asks the controller's csActive style.
  TcxStyleController* C = GetActiveStyleController();
  return C ? C->GetInternalStyle(FState) : nullptr;
}

TcxContainerStyleValues TcxContainerStyle::GetAssignedValues() const {
  // A direct-access style claims every value, so a look-up that reaches it stops there. Code that
  // needs to know what was really set must read FAssignedValues.
  return FDirectAccessMode ? cxContainerAllStyleValues() : FAssignedValues;
}

void TcxContainerStyle::SetAssignedValues(TcxContainerStyleValues Value) {
  if (FAssignedValues == Value) return;
  FAssignedValues = Value;
  // When csvFont has been taken out of the set, this puts the controller's or the default font
  // back into StyleData.Font.
  if (IsBaseStyle()) UpdateFont();
  Changed();
}

bool TcxContainerStyle::IsValueAssigned(TcxContainerStyleValue AValue) {
  // True when this style or one along the controller chain supplies the value, so it can hold for
  // a value missing from FAssignedValues. The value itself is thrown away.
  switch (AValue) {
    case csvBorderColor: { TColor V; return InternalGetBorderColor(V); }
    case csvBorderStyle: { TcxContainerBorderStyle V; return InternalGetBorderStyle(V); }
    case csvColor: { TColor V; return InternalGetColor(V); }
    case csvEdges: { TcxBorders V; return InternalGetEdges(V); }
    case csvFont: { TFont* V; return InternalGetFont(V); }
    case csvHotTrack: { bool V; return InternalGetHotTrack(V); }
    case csvShadow: { bool V; return InternalGetShadow(V); }
    case csvTextColor: { TColor V; return InternalGetTextColor(V); }
    case csvTextStyle: { TFontStyles V; return InternalGetTextStyle(V); }
    case csvTransparentBorder: { bool V; return InternalGetTransparentBorder(V); }
  }
  return false;
}

// The chain rule of every value: the style's own, else its controller's
// style of the same state (which may ask its own controller).
#define CX_STYLE_INTERNAL_GET(Name, Type, Field, OnBase)                 \
  bool TcxContainerStyle::InternalGet##Name(Type& Value) {               \
    TcxContainerStyle* S = (OnBase) ? GetBaseStyle() : this;             \
    if (S->GetAssignedValues().Contains(csv##Name)) {                    \
      Value = S->Field;                                                  \
      return true;                                                       \
    }                                                                    \
    if (TcxContainerStyle* C = S->ControllerStyle()) return C->InternalGet##Name(Value); \
    return false;                                                        \
  }
// The last argument marks the five values kept by the base style alone. Asking a csHotTrack style
// for Shadow therefore reads the csNormal style and then the controller's csNormal style, while
// Color is looked up in the csHotTrack styles.
CX_STYLE_INTERNAL_GET(BorderColor, TColor, FBorderColor, false)
CX_STYLE_INTERNAL_GET(BorderStyle, TcxContainerBorderStyle, FBorderStyle, false)
CX_STYLE_INTERNAL_GET(Color, TColor, StyleData.Color, false)
CX_STYLE_INTERNAL_GET(Edges, TcxBorders, FEdges, true)
CX_STYLE_INTERNAL_GET(Font, TFont*, StyleData.Font, true)
CX_STYLE_INTERNAL_GET(HotTrack, bool, FHotTrack, true)
CX_STYLE_INTERNAL_GET(Shadow, bool, FShadow, true)
CX_STYLE_INTERNAL_GET(TextColor, TColor, StyleData.FontColor, false)
CX_STYLE_INTERNAL_GET(TextStyle, TFontStyles, FTextStyle, false)
CX_STYLE_INTERNAL_GET(TransparentBorder, bool, FTransparentBorder, true)
#undef CX_STYLE_INTERNAL_GET

TColor TcxContainerStyle::BorderColor() {
  if (FDirectAccessMode) return clDefault;
  TColor V;
  return InternalGetBorderColor(V) ? V : DefaultBorderColor();
}

TcxContainerBorderStyle TcxContainerStyle::BorderStyle() {
  // Tests FAssignedValues directly, because GetAssignedValues reports the whole set in direct mode
  // and the default would never be used.
  if (FDirectAccessMode) return FAssignedValues.Contains(csvBorderStyle) ? FBorderStyle : DefaultBorderStyle();
  TcxContainerBorderStyle V;
  return InternalGetBorderStyle(V) ? V : DefaultBorderStyle();
}

TColor TcxContainerStyle::GetColor() {
  if (!FDirectAccessMode && IsBaseStyle()) {
    // While ParentColor is on, the parent's colour wins even over a colour assigned to this style
    // or its controller. GetStyleColor uses the opposite order and asks the parent only when the
    // chain has no colour.
    TcxContainer* C = GetContainer();
    if (C && C->ParentColor() && C->Parent()) return C->Parent()->Color();
  }
  return GetStyleColor();
}

TColor TcxContainerStyle::GetStyleColor() {
  if (FDirectAccessMode) return StyleData.Color;
  TColor V;
  if (InternalGetColor(V)) return V;
  if (IsBaseStyle()) {
    TcxContainer* C = GetContainer();
    if (C && !C->IsInplace() && C->Parent() && C->ParentColor()) return C->Parent()->Color();
  }
  return DefaultColor();
}

TcxBorders TcxContainerStyle::Edges() {
  if (FDirectAccessMode) return {};
  TcxBorders V;
  return InternalGetEdges(V) ? V : DefaultEdges();
}

TFont* TcxContainerStyle::Font() {
  if (FDirectAccessMode) return StyleData.Font;
  TFont* V;
  if (InternalGetFont(V)) return V;
  // No font is assigned along the chain, so the base style's own font is used, which UpdateFont
  // keeps up to date. In direct mode the result can be null.
  return GetBaseStyle()->StyleData.Font;
}

bool TcxContainerStyle::HotTrack() {
  if (FDirectAccessMode) return FAssignedValues.Contains(csvHotTrack) ? FHotTrack : DefaultHotTrack();
  bool V;
  return InternalGetHotTrack(V) ? V : DefaultHotTrack();
}

bool TcxContainerStyle::Shadow() {
  if (FDirectAccessMode) return false;
  bool V;
  return InternalGetShadow(V) ? V : DefaultShadow();
}

TColor TcxContainerStyle::GetTextColor() {
  if (FDirectAccessMode) return StyleData.FontColor;
  TColor V;
  return InternalGetTextColor(V) ? V : DefaultTextColor();
}

TFontStyles TcxContainerStyle::GetTextStyle() {
  if (FDirectAccessMode) return FTextStyle;
  TFontStyles V;
  return InternalGetTextStyle(V) ? V : DefaultTextStyle();
}

bool TcxContainerStyle::TransparentBorder() {
  if (FDirectAccessMode) return true;
  bool V;
  return InternalGetTransparentBorder(V) ? V : DefaultTransparentBorder();
}

TColor TcxContainerStyle::DefaultBorderColor() {
  // Decided before the base style is asked, so a border colour assigned to the normal style does
  // not carry over to the disabled one.
  if (FState == csDisabled) return clBtnShadow;
  if (IsBaseStyle()) return clWindowFrame;
  return GetBaseStyle()->BorderColor();
}

TcxContainerBorderStyle TcxContainerStyle::DefaultBorderStyle() {
  if (IsBaseStyle()) return cxContainerBorderStyleByKind(GetLookAndFeel()->Kind());
  // With kind lfFlat and nothing assigned, the normal style gives cbsFlat; csActive and csHotTrack
  // then give cbs3D if hot tracking is on, and csDisabled stays at cbsFlat.
  return cxContainerStateBorderStyle(FState, GetBaseStyle()->BorderStyle(), GetBaseStyle()->HotTrack());
}

TColor TcxContainerStyle::DefaultColor() {
  TcxContainer* C = GetContainer();
  if (IsBaseStyle()) return (!C || C->DefaultParentColor()) ? clBtnFace : clWindow;
  // A disabled container that does not default to its parent's colour turns clBtnFace, whatever
  // colour the normal style has. Otherwise the normal style's colour is kept.
  if (FState == csDisabled && C && !C->DefaultParentColor()) return clBtnFace;
  return GetBaseStyle()->Color();
}

TColor TcxContainerStyle::DefaultTextColor() {
  if (FState == csDisabled) return DefaultDisabledTextColor();
  if (IsBaseStyle()) {
    // Until TextColor is assigned, the text follows the colour of the font, so changing the font's
    // colour is enough to change the text.
    TFont* F = Font();
    return F ? F->Color() : clWindowText;
  }
  return GetBaseStyle()->TextColor();
}

TFontStyles TcxContainerStyle::DefaultTextStyle() {
  if (IsBaseStyle()) {
    TFont* F = Font();
    return F ? F->Style() : TFontStyles{};
  }
  return GetBaseStyle()->TextStyle();
}

void TcxContainerStyle::SetBorderColor(TColor Value) {
  // Writing the value already in effect still counts as a change when it was not assigned: it pins
  // the value, and the controller no longer decides it.
  if (FAssignedValues.Contains(csvBorderColor) && FBorderColor == Value) return;
  FBorderColor = Value;
  FAssignedValues += csvBorderColor;
  Changed();
}

void TcxContainerStyle::SetBorderStyle(TcxContainerBorderStyle Value) {
  if (FAssignedValues.Contains(csvBorderStyle) && FBorderStyle == Value) return;
  FBorderStyle = Value;
  FAssignedValues += csvBorderStyle;
  Changed();
}

void TcxContainerStyle::SetColor(TColor Value) {
  if (FAssignedValues.Contains(csvColor) && StyleData.Color == Value) return;
  StyleData.Color = Value;
  FAssignedValues += csvColor;
  Changed();
}

void TcxContainerStyle::SetTextColor(TColor Value) {
  // Once csvTextColor is assigned the getter returns this style's own field, so this compares with
  // the stored colour and not with the controller's.
  if (FAssignedValues.Contains(csvTextColor) && GetTextColor() == Value) return;
  StyleData.FontColor = Value;
  FAssignedValues += csvTextColor;
  Changed();
}

void TcxContainerStyle::SetTextStyle(TFontStyles Value) {
  if (FAssignedValues.Contains(csvTextStyle) && GetTextStyle() == Value) return;
  FTextStyle = Value;
  FAssignedValues += csvTextStyle;
  Changed();
}

// The values only the base style holds: other styles hand the write on.
#define CX_STYLE_BASE_SET(Name, Type, Field)                                    \
  void TcxContainerStyle::Set##Name(Type Value) {                               \
    if (!IsBaseStyle()) return GetBaseStyle()->Set##Name(Value);                \
    if (FAssignedValues.Contains(csv##Name) && Field == Value) return;          \
    Field = Value;                                                              \
    FAssignedValues += csv##Name;                                               \
    Changed();                                                                  \
  }
// Setting Shadow on a csActive style writes to the csNormal style. The change then shows in the
// other states too, and it is the base style's OnChanged that fires.
CX_STYLE_BASE_SET(Edges, TcxBorders, FEdges)
CX_STYLE_BASE_SET(HotTrack, bool, FHotTrack)
CX_STYLE_BASE_SET(Shadow, bool, FShadow)
CX_STYLE_BASE_SET(TransparentBorder, bool, FTransparentBorder)
#undef CX_STYLE_BASE_SET

void TcxContainerStyle::SetFont(TFont* Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetFont(Value);
  if (FDirectAccessMode) {
    // Keeps the pointer without taking ownership and without reporting a change; the font must
    // outlive its use by this style.
    StyleData.Font = Value;
    return;
  }
  // The font's change event marks it assigned and reports the change.
  StyleData.Font->Assign(Value);
}

void TcxContainerStyle::SetLookAndFeel(TcxLookAndFeel* Value) { GetLookAndFeel()->Assign(Value); }

void TcxContainerStyle::FontChanged(TObject*) {
  // Font changes made under the lock are copies or resets done by this class, not a choice of
  // font, so they leave csvFont alone.
  if (FFontAssignedValueLockCount == 0) FAssignedValues += csvFont;
  Changed();
}

void TcxContainerStyle::UpdateFont() {
  // An assigned font is never overwritten by a controller.
  if (FDirectAccessMode || !StyleData.Font || FAssignedValues.Contains(csvFont)) return;
  // Without the lock, Assign would run FontChanged and mark the font as assigned, and the next
  // controller change would then stop at the test above.
  ++FFontAssignedValueLockCount;
  TFinally Unlock([this] { --FFontAssignedValueLockCount; });
  TcxContainerStyle* C = ControllerStyle();
  TFont* ControllerFont = nullptr;
  if (C && C->InternalGetFont(ControllerFont) && ControllerFont) {
    StyleData.Font->Assign(ControllerFont);
    return;
  }
  TcxContainer* Container = GetContainer();
  // A container that uses its parent's font keeps what it has; resetting would undo that.
  if (!Container || !Container->ParentFont()) cxResetFont(StyleData.Font);
}

TFont* TcxContainerStyle::GetVisibleFont() {
  // Colour and style are set after Assign because Assign overwrites both. The returned object is
  // owned by the style and rewritten by the next call, so callers should not hold on to its
  // contents.
  if (TFont* F = Font()) FVisibleFont->Assign(F);
  FVisibleFont->SetColor(GetTextColor());
  FVisibleFont->SetStyle(GetTextStyle());
  return FVisibleFont;
}

TcxStyleController* TcxContainerStyle::BaseGetStyleController() {
  TcxStyleController* C = GetBaseStyle()->FStyleController;
  // The default controller is shown as null, so callers can tell a controller chosen for this
  // style from the fallback.
  return C == DefaultContainerStyleController() ? nullptr : C;
}

// A refused value leaves the present controller in place. If the style of controller A already
// follows B, giving A to the style of B walks from A to B, meets the style itself and returns.
void TcxContainerStyle::BaseSetStyleController(TcxStyleController* Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->BaseSetStyleController(Value);
  TcxStyleController* Default = DefaultContainerStyleController();
  // The default controller's own style takes no controller, as the fallback would lead back to
  // itself.
  if (Default && FOwner == Default) return;
  // A style without a controller of its own takes its class's default.
  if (!Value) Value = GetDefaultStyleController();
  // A chain that leads back to this style would loop every look-up.
  for (TcxStyleController* C = Value; C; C = C->Style()->FStyleController)
    if (C->Style() == this || C == FOwner) return;
  if (Value == FStyleController) return;
  // The old controller is left before the new one is joined: RemoveListener sets the
  // look-and-feel's master to null and would otherwise wipe the one AddListener has just set.
  if (FStyleController) FStyleController->RemoveListener(this);
  FStyleController = Value;
  if (FStyleController) FStyleController->AddListener(this);
  // Also runs for a null controller, so that the font falls back from the old controller's.
  ControllerChangedNotification(FStyleController);
}

bool TcxContainerStyle::GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) {
  return cxGetContainerStyleValueName(AStyleValue, StyleValueName);
}

bool TcxContainerStyle::GetStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue) {
  // Goes by the count and names this style reports. StyleValue is left untouched when nothing
  // matches.
  for (Integer I = 0; I < GetStyleValueCount(); ++I) {
    String Name;
    if (GetStyleValueName(TcxContainerStyleValue(I), Name) && InternalCompareString(APropertyName, Name, false)) {
      StyleValue = TcxContainerStyleValue(I);
      return true;
    }
  }
  return false;
}

bool TcxContainerStyle::IsExtendedStylePropertyPublished(const String& APropertyName) {
  if (InternalCompareString(APropertyName, u"LookAndFeel", false) ||
      InternalCompareString(APropertyName, u"StyleController", false))
    return false;
  TcxContainerStyleValue V;
  if (!GetStyleValue(APropertyName, V)) return true;
  return !InternalGetNotPublishedExtendedStyleValues().Contains(V);
}

bool TcxContainerStyle::HasBorder() { return IsBaseStyle() ? true : GetBaseStyle()->HasBorder(); }

bool TcxContainerStyle::IsStylePropertyStored(TcxContainerStyleValue AValue, const char16_t* AName) {
  // Looks at this style's own set, so values that come from a controller or the base style are not
  // written to the stream.
  if (!FAssignedValues.Contains(AValue)) return false;
  TcxContainer* C = GetContainer();
  return !C || C->IsStylePropertyPublished(AName, !IsBaseStyle());
}

void TcxContainerStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxContainerStyle*>(Source);
  if (!S) return inherited::Assign(Source);
  // The steps below can each raise a change; the open update folds them into one report when the
  // function is left.
  BeginUpdate();
  TFinally End([this] { EndUpdate(); });
  if (IsBaseStyle()) {
    // Done before the fields are copied, because joining a controller runs UpdateFont, which could
    // replace a font copied earlier. A null source controller gives this style its class's
    // default.
    BaseSetStyleController(S->GetBaseStyle()->FStyleController);
    if (FLookAndFeel) FLookAndFeel->Assign(S->GetLookAndFeel());
  }
  FBorderColor = S->FBorderColor;
  FBorderStyle = S->FBorderStyle;
  FEdges = S->FEdges;
  FHotTrack = S->FHotTrack;
  FShadow = S->FShadow;
  FTransparentBorder = S->FTransparentBorder;
  StyleData.Color = S->StyleData.Color;
  if (FDirectAccessMode) {
    // Shares the source's font without copying it, so that font has to stay alive as long as this
    // style uses it.
    StyleData.Font = S->Font();
    StyleData.FontColor = S->TextColor();
  } else {
    if (StyleData.Font) {
      ++FFontAssignedValueLockCount;
      TFinally Unlock([this] { --FFontAssignedValueLockCount; });
      if (TFont* F = S->Font()) StyleData.Font->Assign(F);
      // A direct-access source keeps its text colour apart from its font, so the copied font needs
      // it put in.
      if (S->FDirectAccessMode) StyleData.Font->SetColor(S->TextColor());
    }
    // Takes the resolved colour and not the raw field, so a colour the source gets from its
    // controller arrives as well.
    StyleData.FontColor = S->TextColor();
    FTextStyle = S->TextStyle();
  }
  // Has to come after the copying, since it replaces marks set on the way. A direct-access source
  // passes on all ten values as assigned.
  FAssignedValues = S->GetAssignedValues();
  Changed();
}

void TcxContainerStyle::RestoreDefaults() {
  BeginUpdate();
  TFinally End([this] { EndUpdate(); });
  SetAssignedValues({});
  // What follows concerns the look-and-feel, the container and the font, which belong to the base
  // style.
  if (!IsBaseStyle()) return;
  if (FLookAndFeel) FLookAndFeel->Reset();
  if (TcxContainer* C = GetContainer()) {
    C->SetParentColor(false);
    C->SetParentFont(true);
    TcxStyleController* Active = GetActiveStyleController();
    // ParentColor goes back on only if the controller's normal style has no colour assigned.
    // GetColor prefers the parent's colour, so turning it on regardless would hide the
    // controller's.
    if (C->DefaultParentColor() && !(Active && Active->Style()->FAssignedValues.Contains(csvColor)))
      C->SetParentColor(true);
  } else if (!FDirectAccessMode && StyleData.Font) {
    ++FFontAssignedValueLockCount;
    TFinally Unlock([this] { --FFontAssignedValueLockCount; });
    cxResetFont(StyleData.Font);
  }
}

void TcxContainerStyle::ReadIsFontAssigned(TReader* Reader) {
  // Marks the font as assigned even if reading the font itself raised no change event. A false
  // value leaves the present mark alone.
  if (Reader->ReadBoolean()) FAssignedValues += csvFont;
}

void TcxContainerStyle::WriteIsFontAssigned(TWriter* Writer) { Writer->WriteBoolean(true); }

void TcxContainerStyle::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The last argument decides whether the flag is written at all, which is why the writer can put
  // out a constant true.
  Filer->DefineProperty(
      u"IsFontAssigned", [this](TReader* R) { ReadIsFontAssigned(R); },
      [this](TWriter* W) { WriteIsFontAssigned(W); }, IsFontAssignedStored());
}

void TcxContainerStyle::Published(TPropertyTable& P) {
  using S = TcxContainerStyle;
  // Not stored, because the setters mark their values again when the stored properties are read.
  P.Property(u"AssignedValues", &S::AssignedValuesBits, &S::SetAssignedValuesBits).Stored(false);
  P.Property(u"BorderColor", &S::BorderColor, &S::SetBorderColor)
      .SetIdents(ColorIdents())
      .Stored(&S::IsBorderColorStored);
  P.Property(u"BorderStyle", &S::BorderStyle, &S::SetBorderStyle).Stored(&S::IsBorderStyleStored);
  P.Property(u"Color", &S::Color, &S::SetColor).SetIdents(ColorIdents()).Stored(&S::IsColorStored);
  P.Property(u"Edges", &S::Edges, &S::SetEdges).Stored(&S::IsEdgesStored);
  P.Property(u"Font", &S::Font, &S::SetFont).Stored(&S::IsFontAssignedStored);
  P.Property(u"HotTrack", &S::HotTrack, &S::SetHotTrack).Stored(&S::IsHotTrackStored);
  P.Property(u"LookAndFeel", &S::LookAndFeel, &S::SetLookAndFeel);
  P.Property(u"Shadow", &S::Shadow, &S::SetShadow).Stored(&S::IsShadowStored);
  P.Property(u"StyleController", &S::StyleController, &S::SetStyleController).Stored(&S::IsStyleControllerStored);
  P.Property(u"TextColor", &S::TextColor, &S::SetTextColor)
      .SetIdents(ColorIdents())
      .Stored(&S::IsTextColorStored);
  P.Property(u"TextStyle", &S::TextStyle, &S::SetTextStyle).Stored(&S::IsTextStyleStored);
  P.Property(u"TransparentBorder", &S::TransparentBorder, &S::SetTransparentBorder)
      .Stored(&S::IsTransparentBorderStored);
}

// ---------------------------------------------------------------------------
// TcxContainerStyles

void TcxContainerStyles::Create(TPersistent* AOwner, TcxContainerStyleClass AStyleClass) {
  // csNormal comes first, as the other states are given it as their parent.
  for (Integer I = csNormal; I <= csHotTrack; ++I) {
    auto State = TcxContainerStateItem(I);
    FStyles[I] = AStyleClass.Create(AOwner, false, State == csNormal ? nullptr : FStyles[csNormal], State);
  }
}

void TcxContainerStyles::Destroy() {
  // Runs backwards so that the normal style outlives the styles that refer to it.
  for (Integer I = csHotTrack; I >= csNormal; --I) FreeAndNil(FStyles[I]);
  inherited::Destroy();
}

void TcxContainerStyles::RestoreDefaults() {
  for (TcxContainerStyle* S : FStyles) S->RestoreDefaults();
}

void TcxContainerStyles::SetOnChanged(const TNotifyEvent& Value) {
  for (TcxContainerStyle* S : FStyles) S->OnChanged = Value;
}

// ---------------------------------------------------------------------------
// TcxStyleController

void TcxStyleController::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FStyles = GetStylesClass().Create(this, GetStyleClass());
  // Attached after the styles are built, so nothing they do during creation reaches StyleChanged.
  FStyles->SetOnChanged(TNotifyEvent(this, &TcxStyleController::StyleChanged));
}

void TcxStyleController::Destroy() {
  // Keeps Changed from notifying listeners during the teardown; OnStyleChanged can still fire.
  FIsDestruction = true;
  // Listeners take themselves off the list while being told, so the loop runs from the end and
  // checks the index again. With three listeners, index 2 leaves, then 1, then 0. FStyles is freed
  // afterwards because the listeners' look-and-feels still follow its look-and-feel.
  for (size_t I = FListeners.size(); I-- > 0;)
    if (I < FListeners.size()) FListeners[I]->ControllerFreeNotification(this);
  FreeAndNil(FStyles);
  inherited::Destroy();
}

void TcxStyleController::Loaded() {
  inherited::Loaded();
  // Lets the listeners pick up the values that have just been read.
  Changed();
}

void TcxStyleController::AddListener(TcxContainerStyle* AStyle) {
  // Null and repeated entries are ignored, so the single erase in RemoveListener is enough to take
  // a style off.
  if (!AStyle || std::find(FListeners.begin(), FListeners.end(), AStyle) != FListeners.end()) return;
  FListeners.push_back(AStyle);
  // From here the style's look-and-feel follows the controller's until RemoveListener clears the
  // link.
  AStyle->GetLookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
}

void TcxStyleController::RemoveListener(TcxContainerStyle* AStyle) {
  auto It = std::find(FListeners.begin(), FListeners.end(), AStyle);
  if (It == FListeners.end()) return;
  FListeners.erase(It);
  // The look-and-feel can be null when the style is partly torn down.
  if (TcxLookAndFeel* L = AStyle->GetLookAndFeel()) L->SetMasterLookAndFeel(nullptr);
}

void TcxStyleController::Changed() {
  if (OnStyleChanged) OnStyleChanged(this);
  if (FIsDestruction) return;
  // A notified style may add or remove listeners, which would invalidate a loop over FListeners.
  // The copy is walked instead, and the second look-up skips styles that left in the meantime and
  // may no longer exist.
  std::vector<TcxContainerStyle*> Snapshot = FListeners;
  for (TcxContainerStyle* S : Snapshot)
    if (std::find(FListeners.begin(), FListeners.end(), S) != FListeners.end())
      S->ControllerChangedNotification(this);
}

void TcxStyleController::ChangeScale(Integer M, Integer D) {
  inherited::ChangeScale(M, D);
  for (Integer I = csNormal; I <= csHotTrack; ++I) {
    TcxContainerStyle* S = FStyles->GetStyle(TcxContainerStateItem(I));
    // Scales only a font assigned here; others are scaled where they come from. With M = 144 and D
    // = 96 a height of -12 becomes -18.
    if (S->GetAssignedValues().Contains(csvFont) && S->Font())
      S->Font()->SetHeight(MulDiv(S->Font()->Height(), M, D));
  }
}

void TcxStyleController::Published(TPropertyTable& P) {
  P.Property(u"Scalable", &TcxStyleController::Scalable, &TcxStyleController::SetScalable).SetDefault(1);
  P.Property(u"FakeStyleController", &TcxStyleController::FakeStyleController,
             &TcxStyleController::SetFakeStyleController)
      .Stored(false);
}
