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
  if (AState != csNormal) FParentStyle = AParentStyle;
  FState = AState;
  FEdges = DefaultEdges();
  if (FDirectAccessMode) FAssignedValues = {csvColor, csvFont, csvTextColor, csvTextStyle};
  if (IsBaseStyle() && !FDirectAccessMode) {
    StyleData.Font = New<TFont>();
    StyleData.Font->OnChange = TNotifyEvent(this, &TcxContainerStyle::FontChanged);
  }
  FVisibleFont = New<TFont>();
  if (IsBaseStyle()) {
    FLookAndFeel = New<TcxLookAndFeel>(this);
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxContainerStyle::LookAndFeelChanged);
    BaseSetStyleController(GetDefaultStyleController());
  }
}

void TcxContainerStyle::Destroy() {
  FIsDestroying = true;
  if (IsBaseStyle() && FStyleController) FStyleController->RemoveListener(this);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FVisibleFont);
  if (IsBaseStyle() && !FDirectAccessMode) FreeAndNil(StyleData.Font);
  inherited::Destroy();
}

void TcxContainerStyle::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Changed(); }

void TcxContainerStyle::Changed() {
  FModified = true;
  CheckChanges();
}

void TcxContainerStyle::CheckChanges() {
  if (!FModified || FUpdateCount > 0) return;
  FModified = false;
  if (!FIsDestroying && !FDirectAccessMode && OnChanged) OnChanged(this);
}

void TcxContainerStyle::BeginUpdate() { ++FUpdateCount; }

void TcxContainerStyle::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  CheckChanges();
}

void TcxContainerStyle::ControllerChangedNotification(TcxStyleController*) {
  UpdateFont();
  Changed();
}

void TcxContainerStyle::ControllerFreeNotification(TcxStyleController* AStyleController) {
  if (AStyleController && AStyleController == GetActiveStyleController()) BaseSetStyleController(nullptr);
}

TcxStyleController* TcxContainerStyle::GetDefaultStyleController() { return DefaultContainerStyleController(); }

TcxStyleController* TcxContainerStyle::GetActiveStyleController() { return GetBaseStyle()->FStyleController; }

TcxContainer* TcxContainerStyle::GetContainer() { return dynamic_cast<TcxContainer*>(FOwner); }

TcxContainerStyle* TcxContainerStyle::ControllerStyle() {
  TcxStyleController* C = GetActiveStyleController();
  return C ? C->GetInternalStyle(FState) : nullptr;
}

TcxContainerStyleValues TcxContainerStyle::GetAssignedValues() const {
  return FDirectAccessMode ? cxContainerAllStyleValues() : FAssignedValues;
}

void TcxContainerStyle::SetAssignedValues(TcxContainerStyleValues Value) {
  if (FAssignedValues == Value) return;
  FAssignedValues = Value;
  if (IsBaseStyle()) UpdateFont();
  Changed();
}

bool TcxContainerStyle::IsValueAssigned(TcxContainerStyleValue AValue) {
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
  if (FDirectAccessMode) return FAssignedValues.Contains(csvBorderStyle) ? FBorderStyle : DefaultBorderStyle();
  TcxContainerBorderStyle V;
  return InternalGetBorderStyle(V) ? V : DefaultBorderStyle();
}

TColor TcxContainerStyle::GetColor() {
  if (!FDirectAccessMode && IsBaseStyle()) {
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
  if (FState == csDisabled) return clBtnShadow;
  if (IsBaseStyle()) return clWindowFrame;
  return GetBaseStyle()->BorderColor();
}

TcxContainerBorderStyle TcxContainerStyle::DefaultBorderStyle() {
  if (IsBaseStyle()) return cxContainerBorderStyleByKind(GetLookAndFeel()->Kind());
  return cxContainerStateBorderStyle(FState, GetBaseStyle()->BorderStyle(), GetBaseStyle()->HotTrack());
}

TColor TcxContainerStyle::DefaultColor() {
  TcxContainer* C = GetContainer();
  if (IsBaseStyle()) return (!C || C->DefaultParentColor()) ? clBtnFace : clWindow;
  if (FState == csDisabled && C && !C->DefaultParentColor()) return clBtnFace;
  return GetBaseStyle()->Color();
}

TColor TcxContainerStyle::DefaultTextColor() {
  if (FState == csDisabled) return DefaultDisabledTextColor();
  if (IsBaseStyle()) {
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
CX_STYLE_BASE_SET(Edges, TcxBorders, FEdges)
CX_STYLE_BASE_SET(HotTrack, bool, FHotTrack)
CX_STYLE_BASE_SET(Shadow, bool, FShadow)
CX_STYLE_BASE_SET(TransparentBorder, bool, FTransparentBorder)
#undef CX_STYLE_BASE_SET

void TcxContainerStyle::SetFont(TFont* Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetFont(Value);
  if (FDirectAccessMode) {
    StyleData.Font = Value;
    return;
  }
  // The font's change event marks it assigned and reports the change.
  StyleData.Font->Assign(Value);
}

void TcxContainerStyle::SetLookAndFeel(TcxLookAndFeel* Value) { GetLookAndFeel()->Assign(Value); }

void TcxContainerStyle::FontChanged(TObject*) {
  if (FFontAssignedValueLockCount == 0) FAssignedValues += csvFont;
  Changed();
}

void TcxContainerStyle::UpdateFont() {
  if (FDirectAccessMode || !StyleData.Font || FAssignedValues.Contains(csvFont)) return;
  ++FFontAssignedValueLockCount;
  TFinally Unlock([this] { --FFontAssignedValueLockCount; });
  TcxContainerStyle* C = ControllerStyle();
  TFont* ControllerFont = nullptr;
  if (C && C->InternalGetFont(ControllerFont) && ControllerFont) {
    StyleData.Font->Assign(ControllerFont);
    return;
  }
  TcxContainer* Container = GetContainer();
  if (!Container || !Container->ParentFont()) cxResetFont(StyleData.Font);
}

TFont* TcxContainerStyle::GetVisibleFont() {
  if (TFont* F = Font()) FVisibleFont->Assign(F);
  FVisibleFont->SetColor(GetTextColor());
  FVisibleFont->SetStyle(GetTextStyle());
  return FVisibleFont;
}

TcxStyleController* TcxContainerStyle::BaseGetStyleController() {
  TcxStyleController* C = GetBaseStyle()->FStyleController;
  return C == DefaultContainerStyleController() ? nullptr : C;
}

void TcxContainerStyle::BaseSetStyleController(TcxStyleController* Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->BaseSetStyleController(Value);
  TcxStyleController* Default = DefaultContainerStyleController();
  if (Default && FOwner == Default) return;
  // A style without a controller of its own takes its class's default.
  if (!Value) Value = GetDefaultStyleController();
  // A chain that leads back to this style would loop every look-up.
  for (TcxStyleController* C = Value; C; C = C->Style()->FStyleController)
    if (C->Style() == this || C == FOwner) return;
  if (Value == FStyleController) return;
  if (FStyleController) FStyleController->RemoveListener(this);
  FStyleController = Value;
  if (FStyleController) FStyleController->AddListener(this);
  ControllerChangedNotification(FStyleController);
}

bool TcxContainerStyle::GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) {
  return cxGetContainerStyleValueName(AStyleValue, StyleValueName);
}

bool TcxContainerStyle::GetStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue) {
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
  if (!FAssignedValues.Contains(AValue)) return false;
  TcxContainer* C = GetContainer();
  return !C || C->IsStylePropertyPublished(AName, !IsBaseStyle());
}

void TcxContainerStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxContainerStyle*>(Source);
  if (!S) return inherited::Assign(Source);
  BeginUpdate();
  TFinally End([this] { EndUpdate(); });
  if (IsBaseStyle()) {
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
    StyleData.Font = S->Font();
    StyleData.FontColor = S->TextColor();
  } else {
    if (StyleData.Font) {
      ++FFontAssignedValueLockCount;
      TFinally Unlock([this] { --FFontAssignedValueLockCount; });
      if (TFont* F = S->Font()) StyleData.Font->Assign(F);
      if (S->FDirectAccessMode) StyleData.Font->SetColor(S->TextColor());
    }
    StyleData.FontColor = S->TextColor();
    FTextStyle = S->TextStyle();
  }
  FAssignedValues = S->GetAssignedValues();
  Changed();
}

void TcxContainerStyle::RestoreDefaults() {
  BeginUpdate();
  TFinally End([this] { EndUpdate(); });
  SetAssignedValues({});
  if (!IsBaseStyle()) return;
  if (FLookAndFeel) FLookAndFeel->Reset();
  if (TcxContainer* C = GetContainer()) {
    C->SetParentColor(false);
    C->SetParentFont(true);
    TcxStyleController* Active = GetActiveStyleController();
    if (C->DefaultParentColor() && !(Active && Active->Style()->FAssignedValues.Contains(csvColor)))
      C->SetParentColor(true);
  } else if (!FDirectAccessMode && StyleData.Font) {
    ++FFontAssignedValueLockCount;
    TFinally Unlock([this] { --FFontAssignedValueLockCount; });
    cxResetFont(StyleData.Font);
  }
}

void TcxContainerStyle::ReadIsFontAssigned(TReader* Reader) {
  if (Reader->ReadBoolean()) FAssignedValues += csvFont;
}

void TcxContainerStyle::WriteIsFontAssigned(TWriter* Writer) { Writer->WriteBoolean(true); }

void TcxContainerStyle::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      u"IsFontAssigned", [this](TReader* R) { ReadIsFontAssigned(R); },
      [this](TWriter* W) { WriteIsFontAssigned(W); }, IsFontAssignedStored());
}

void TcxContainerStyle::Published(TPropertyTable& P) {
  using S = TcxContainerStyle;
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
  for (Integer I = csNormal; I <= csHotTrack; ++I) {
    auto State = TcxContainerStateItem(I);
    FStyles[I] = AStyleClass.Create(AOwner, false, State == csNormal ? nullptr : FStyles[csNormal], State);
  }
}

void TcxContainerStyles::Destroy() {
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
  FStyles->SetOnChanged(TNotifyEvent(this, &TcxStyleController::StyleChanged));
}

void TcxStyleController::Destroy() {
  FIsDestruction = true;
  for (size_t I = FListeners.size(); I-- > 0;)
    if (I < FListeners.size()) FListeners[I]->ControllerFreeNotification(this);
  FreeAndNil(FStyles);
  inherited::Destroy();
}

void TcxStyleController::Loaded() {
  inherited::Loaded();
  Changed();
}

void TcxStyleController::AddListener(TcxContainerStyle* AStyle) {
  if (!AStyle || std::find(FListeners.begin(), FListeners.end(), AStyle) != FListeners.end()) return;
  FListeners.push_back(AStyle);
  AStyle->GetLookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
}

void TcxStyleController::RemoveListener(TcxContainerStyle* AStyle) {
  auto It = std::find(FListeners.begin(), FListeners.end(), AStyle);
  if (It == FListeners.end()) return;
  FListeners.erase(It);
  if (TcxLookAndFeel* L = AStyle->GetLookAndFeel()) L->SetMasterLookAndFeel(nullptr);
}

void TcxStyleController::Changed() {
  if (OnStyleChanged) OnStyleChanged(this);
  if (FIsDestruction) return;
  std::vector<TcxContainerStyle*> Snapshot = FListeners;
  for (TcxContainerStyle* S : Snapshot)
    if (std::find(FListeners.begin(), FListeners.end(), S) != FListeners.end())
      S->ControllerChangedNotification(this);
}

void TcxStyleController::ChangeScale(Integer M, Integer D) {
  inherited::ChangeScale(M, D);
  for (Integer I = csNormal; I <= csHotTrack; ++I) {
    TcxContainerStyle* S = FStyles->GetStyle(TcxContainerStateItem(I));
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

// ---------------------------------------------------------------------------
// Module routines.

namespace {

constexpr int cxTMT_BORDERCOLOR = 3801;
constexpr int cxTMT_FILLCOLOR = 3802;

using TGetScrollBarInfoProc = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
TGetScrollBarInfoProc FGetScrollBarInfo = nullptr;

bool IsRectEmptyOrNil(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

bool cxPtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// The four strips between two rectangles, or the whole outer one.
template <class F>
void ForEachFrameStrip(const TRect& AOuterRect, const TRect& AInternalRect, F&& Proc) {
  if (IsRectEmptyOrNil(AOuterRect) || AOuterRect == AInternalRect) return;
  if (IsRectEmptyOrNil(AInternalRect)) return Proc(AOuterRect);
  Proc(TRect{AOuterRect.Left, AOuterRect.Top, AInternalRect.Left, AOuterRect.Bottom});
  Proc(TRect{AInternalRect.Right, AOuterRect.Top, AOuterRect.Right, AOuterRect.Bottom});
  Proc(TRect{AInternalRect.Left, AOuterRect.Top, AInternalRect.Right, AInternalRect.Top});
  Proc(TRect{AInternalRect.Left, AInternalRect.Bottom, AInternalRect.Right, AOuterRect.Bottom});
}

}  // namespace

TcxMouseButton ButtonTocxButton(TMouseButton AButton) {
  switch (AButton) {
    case mbLeft: return cxmbLeft;
    case mbRight: return cxmbRight;
    case mbMiddle: return cxmbMiddle;
  }
  return cxmbNone;
}

Integer GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  TcxCustomLookAndFeelPainter* P =
      cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(lfsStandard) : nullptr;
  return P ? P->GetContainerBorderWidth(ABorderStyle) : cxContainerBorderWidthA1[ABorderStyle];
}

TColor GetContainerBorderColor(bool AIsHighlight, bool AIsOffice11Style) {
  if (!AIsHighlight) return clBtnShadow;
  return AIsOffice11Style ? dxOffice11SelectedBorderColor : clHighlight;
}

void DrawContainerShadow(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->SetBrushColor(cxContainerShadowColor);
  const TRect Bottom{ARect.Left + cxContainerShadowWidth, ARect.Bottom, ARect.Right,
                     ARect.Bottom + cxContainerShadowWidth};
  ACanvas->FillRect(Bottom);
  ACanvas->ExcludeClipRect(Bottom);
  const TRect Right{ARect.Right, ARect.Top + cxContainerShadowWidth, ARect.Right + cxContainerShadowWidth,
                    ARect.Bottom + cxContainerShadowWidth};
  ACanvas->FillRect(Right);
  ACanvas->ExcludeClipRect(Right);
}

void ExtendRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges) {
  if (AEdges.Contains(bLeft)) R.Left -= ABorderWidth;
  if (AEdges.Contains(bTop)) R.Top -= ABorderWidth;
  if (AEdges.Contains(bRight)) R.Right += ABorderWidth;
  if (AEdges.Contains(bBottom)) R.Bottom += ABorderWidth;
}

void InflateRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges) {
  if (!AEdges.Contains(bLeft)) R.Left += ABorderWidth;
  if (!AEdges.Contains(bTop)) R.Top += ABorderWidth;
  if (!AEdges.Contains(bRight)) R.Right -= ABorderWidth;
  if (!AEdges.Contains(bBottom)) R.Bottom -= ABorderWidth;
}

TRect GetControlRect(TControl* AControl) { return TRect{0, 0, AControl->Width(), AControl->Height()}; }

HRGN GetWindowShadowRegion(HWND, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent, bool ANativeStyle,
                           bool AShadow, const TRect& AExcludeRect) {
  if (!AShadow || ANativeStyle) return nullptr;
  HRGN Result = CreateRectRgnIndirect(AsRECT(AShadowBounds));
  TRect R = AShadowBounds;
  OffsetRect(AsRECT(R), cxContainerShadowWidth, cxContainerShadowWidth);
  R.Left += AShadowBoundsExtent.Left;
  R.Top += AShadowBoundsExtent.Top;
  R.Right -= AShadowBoundsExtent.Right;
  R.Bottom -= AShadowBoundsExtent.Bottom;
  HRGN Shadow = CreateRectRgnIndirect(AsRECT(R));
  CombineRgn(Result, Result, Shadow, RGN_OR);
  DeleteObject(Shadow);
  if (!IsRectEmptyOrNil(AExcludeRect)) {
    HRGN Exclude = CreateRectRgnIndirect(AsRECT(AExcludeRect));
    CombineRgn(Result, Result, Exclude, RGN_DIFF);
    DeleteObject(Exclude);
  }
  return Result;
}

void SetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect) {
  SetRegionToWindow(AWindowHandle, GetWindowShadowRegion(AWindowHandle, AShadowBounds, AShadowBoundsExtent,
                                                         ANativeStyle, AShadow, AExcludeRect));
}

void SetRegionToWindow(HWND AWindowHandle, HRGN ANewRegion) {
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  const int Kind = GetWindowRgn(AWindowHandle, Current);
  const bool HasRegion = Kind != ERROR && Kind != NULLREGION;
  bool Taken = false;
  if (ANewRegion || HasRegion) {
    const bool Equal = ANewRegion && HasRegion && EqualRgn(Current, ANewRegion);
    if (!Equal) {
      SetWindowRgn(AWindowHandle, ANewRegion, TRUE);
      Taken = true;
    }
  }
  if (!Taken && ANewRegion) DeleteObject(ANewRegion);
  DeleteObject(Current);
}

void SetWindowRegion(TWinControl* AControl, const TcxContainerInnerControlBounds& ABounds) {
  HRGN R = ABounds.IsEmpty ? nullptr : CreateRectRgnIndirect(AsRECT(ABounds.Rect));
  SetWindowRgn(AControl->Handle(), R, TRUE);
}

bool AreVisualStylesMustBeUsed(bool ANativeStyle, TdxThemedObjectType AThemedObjectType) {
  return ANativeStyle && OpenTheme(AThemedObjectType) != nullptr;
}

bool cxGetScrollBarInfo(HWND AWnd, Integer AIdObject, SCROLLBARINFO& AScrollBarInfo) {
  AScrollBarInfo.cbSize = sizeof(SCROLLBARINFO);
  return FGetScrollBarInfo && FGetScrollBarInfo(AWnd, AIdObject, &AScrollBarInfo);
}

void SetUsecxScrollBars() {
  if (HMODULE User = GetModuleHandleW(L"user32.dll"))
    FGetScrollBarInfo = reinterpret_cast<TGetScrollBarInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(User, "GetScrollBarInfo")));
}

bool UsecxScrollBars() { return FGetScrollBarInfo != nullptr; }

TRect GetSizeGripRect(TcxContainer* AContainer) {
  if (!AContainer || !AContainer->HasInnerControlHandle()) return TRect{};
  SCROLLBARINFO H{}, V{};
  if (!AContainer->GetScrollBarInfo(H, sbHorizontal) || !AContainer->GetScrollBarInfo(V, sbVertical)) return TRect{};
  const DWORD Hidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if ((H.rgstate[0] & Hidden) || (V.rgstate[0] & Hidden)) return TRect{};
  RECT W;
  GetWindowRect(AContainer->InnerControl()->Handle(), &W);
  TRect R{V.rcScrollBar.left, H.rcScrollBar.top, V.rcScrollBar.right, H.rcScrollBar.bottom};
  OffsetRect(AsRECT(R), -W.left, -W.top);
  return R;
}

TRect GetSizeGripRect(IcxContainerInnerControl* AInnerControl) {
  return AInnerControl ? GetSizeGripRect(AInnerControl->GetControlContainer()) : TRect{};
}

void cxFillSizeGrip(TcxContainer* AContainer, const TRect& ARect) {
  if (IsRectEmptyOrNil(ARect) || !AContainer->HasInnerControlHandle()) return;
  HWND Wnd = AContainer->InnerControl()->Handle();
  HDC DC = GetWindowDC(Wnd);
  HBRUSH Brush = CreateSolidBrush(
      ColorToRGB(AContainer->Style()->LookAndFeel()->Painter()->DefaultSizeGripAreaColor()));
  FillRect(DC, AsRECT(ARect), Brush);
  DeleteObject(Brush);
  ReleaseDC(Wnd, DC);
}

void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, TColor AColor) {
  ForEachFrameStrip(AOuterRect, AInternalRect, [&](const TRect& R) { ACanvas->FillRect(R, AColor); });
}

void InternalInvalidate(HWND AHandle, const TRect& AOuterRect, const TRect& AInternalRect, bool AEraseBackground,
                        bool ARedrawNC) {
  UINT Flags = RDW_INVALIDATE;
  if (AEraseBackground) Flags |= RDW_ERASE;
  if (ARedrawNC) Flags |= RDW_FRAME;
  ForEachFrameStrip(AOuterRect, AInternalRect, [&](const TRect& R) { RedrawWindow(AHandle, AsRECT(R), nullptr, Flags); });
}

// ---------------------------------------------------------------------------
// TcxContainerViewInfo

void TcxContainerViewInfo::Create() { ContainerState = {csNormal}; }

void TcxContainerViewInfo::Assign(TObject* Source) {
  if (auto* S = dynamic_cast<TcxContainerViewInfo*>(Source)) ClientRect = S->ClientRect;
}

TcxRegion* TcxContainerViewInfo::GetUpdateRegion(TcxContainerViewInfo*) { return New<TcxRegion>(); }

void TcxContainerViewInfo::Offset(Integer DX, Integer DY) {
  if (!FCalculated) return;
  OffsetRect(AsRECT(BorderRect), DX, DY);
  OffsetRect(AsRECT(Bounds), DX, DY);
  OffsetRect(AsRECT(ClientRect), DX, DY);
}

void TcxContainerViewInfo::UpdateStyle(TcxContainerStyle* AStyle) {
  Painter = AStyle->LookAndFeel()->Painter();
  UseSkins = AStyle->LookAndFeel()->SkinPainter() != nullptr;
}

void TcxContainerViewInfo::DrawBorder(TcxCanvas* ACanvas, TRect R) {
  Painter->DrawContainerBorder(ACanvas, R, BorderStyle, BorderWidth, BorderColor, Edges);
}

void TcxContainerViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  if (!NativeStyle) {
    TRect R = BorderRect;
    R.Left -= BorderWidth;
    R.Top -= BorderWidth;
    if (Edges.Contains(bRight)) R.Right += BorderWidth;
    if (Edges.Contains(bBottom)) R.Bottom += BorderWidth;
    if (Shadow) DrawContainerShadow(ACanvas, R);
    if (!Edges.Contains(bRight)) R.Right += BorderWidth;
    if (!Edges.Contains(bBottom)) R.Bottom += BorderWidth;
    DrawBorder(ACanvas, R);
    ACanvas->SetBrushColor(FBackgroundColor);
    ACanvas->FillRect(BorderRect);
    return;
  }
  if (BorderStyle == cbsNone) {
    ACanvas->FillRect(Bounds, FBackgroundColor);
    return;
  }
  TRect Content = Bounds;
  if (HTHEME Theme = OpenTheme(ThemedObjectType))
    GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), 1, NativeState, Bounds, Content);
  ACanvas->FillRect(Content, FBackgroundColor);
  COLORREF Frame = 0;
  HTHEME FrameTheme = IsCompositionEnabled() ? OpenTheme(totListBox) : OpenTheme(totComboBox);
  const int Part = IsCompositionEnabled() ? 3 : 1;
  // Without a theme colour the frame takes the border colour.
  TColor FrameColor = BorderColor;
  if (FrameTheme && SUCCEEDED(GetThemeColor(FrameTheme, Part, 1, cxTMT_BORDERCOLOR, Frame))) FrameColor = TColor(Frame);
  InternalFillRect(ACanvas, Bounds, Content, FrameColor);
}

// ---------------------------------------------------------------------------
// TcxContainer

NV_MESSAGE_MAP(TcxContainer) {
  M.On<&TcxContainer::WMSetFocus>(WM_SETFOCUS);
  M.On<&TcxContainer::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TcxContainer::WMSetCursor>(WM_SETCURSOR);
  M.On<&TcxContainer::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TcxContainer::WMWindowPosChanging>(WM_WINDOWPOSCHANGING);
  M.On<&TcxContainer::CMCtl3DChanged>(CM_CTL3DCHANGED);
  M.On<&TcxContainer::CMSysColorChange>(CM_SYSCOLORCHANGE);
  M.On<&TcxContainer::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TcxContainer::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TcxContainer::CMParentColorChanged>(CM_PARENTCOLORCHANGED);
  M.On<&TcxContainer::CMParentFontChanged>(CM_PARENTFONTCHANGED);
  M.On<&TcxContainer::CMShortRefreshContainer>(DXM_SHORTREFRESHCONTAINER);
  M.On<&TcxContainer::CMUpdateScrollBars>(DXM_UPDATESCROLLBARS);
}

void TcxContainer::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FIsCreating = true;
  FSizeGripData.Visible = false;
  FStyles = GetStylesClass().Create(this, GetStyleClass());
  FStyles->SetOnChanged(TNotifyEvent(this, &TcxContainer::ContainerStyleChanged));
  FActiveStyleData.ContainerState = {csNormal};
  FActiveStyleData.ActiveStyle = FStyles->Style();
  FViewInfo = GetViewInfoClass().Create();
  FViewInfo->Owner = this;
  LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
  SetControlStyle(ControlStyle() + csCaptureMouse + csSetCaption);
  SetTabStop(true);
  const bool Parent = DefaultParentColor() && !IsInplace() && !Style()->IsValueAssigned(csvColor);
  SetParentColor(Parent);
  if (!Parent) {
    FInternalSetting = true;
    SetColor(clWindow);
    FInternalSetting = false;
  }
  ClearSavedChildControlRegions();
  FIsCreating = false;
}

void TcxContainer::Destroy() {
  ::EndMouseTracking(TrackingCaller());
  FreeAndNil(FViewInfo);
  if (FStyles) FStyles->SetOnChanged(TNotifyEvent());
  FreeAndNil(FStyles);
  inherited::Destroy();
}

void TcxContainer::Published(TPropertyTable& P) {
  P.Property(u"TabStop", &TcxContainer::TabStop, &TcxContainer::SetTabStop).SetDefault(1);
  P.Property(u"FakeStyleController", &TcxContainer::FakeStyleController, &TcxContainer::SetFakeStyleController)
      .Stored(false);
}

void TcxContainer::SetInnerControl(TWinControl* Value) {
  if (Value == FInnerControl) return;
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = Value;
  if (FInnerControl) FInnerControl->FreeNotification(this);
}

void TcxContainer::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInnerControl) FInnerControl = nullptr;
}

void TcxContainer::Loaded() {
  inherited::Loaded();
  SetSize();
  ContainerStyleChanged(Style());
}

// --- refresh cycle

bool TcxContainer::ShortRefreshContainer(bool AIsMouseEvent) {
  TPoint P{-1, -1};
  if (HandleAllocated()) {
    const TPoint S = GetMouseCursorPos();
    HWND Wnd = WindowFromPoint(POINT{S.X, S.Y});
    if (Wnd && (Wnd == Handle() || IsChild(Handle(), Wnd))) P = GetMouseCursorClientPos();
  }
  return RefreshContainer(P, cxmbNone, KeyboardStateToShiftState(), AIsMouseEvent);
}

bool TcxContainer::RefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) {
  FHasChanges = true;
  bool Result = false;
  if (CanRefreshContainer()) {
    ++FRefreshLockCount;
    FHasChanges = false;
    try {
      Result = DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
    } catch (...) {
      --FRefreshLockCount;
      throw;
    }
    --FRefreshLockCount;
    if (AIsMouseEvent && CanRefreshContainer()) ProcessEventsOnViewInfoChanging();
  }
  FIsViewInfoCalculated = Result && !FHasChanges;
  return Result;
}

void TcxContainer::ProcessEventsOnViewInfoChanging() {
  if (FProcessEventsLockCount > 0) return;
  ++FProcessEventsLockCount;
  TFinally Unlock([this] { --FProcessEventsLockCount; });
  DoProcessEventsOnViewInfoChanging();
}

bool TcxContainer::CanRefreshContainer() {
  return FRefreshLockCount == 0 && !FIsCreating && !IsDestroying() && !IsLoading() &&
         !ControlState().Contains(csDestroyingHandle) && HandleAllocated();
}

bool TcxContainer::DoRefreshContainer(const TPoint& P, TcxMouseButton, TShiftState Shift, bool) {
  const bool Tracking = cxShiftStateMoveOnly(Shift) && GetActiveStyle()->HotTrack();
  CalculateViewInfo(P, Tracking);
  SetSize();
  AdjustInnerControl();
  UpdateWindowRegion();
  if (FInnerControl)
    InternalInvalidate(Handle(), GetControlRect(this), FViewInfo->BorderRect, false, false);
  else
    InvalidateRect(GetControlRect(this), false);
  if (FViewInfo->ContainerState.Contains(csHotTrack)) BeginMouseTracking(this, Bounds(), TrackingCaller());
  return true;
}

void TcxContainer::CheckIsViewInfoCalculated() {
  if (!FIsViewInfoCalculated) ShortRefreshContainer(false);
}

void TcxContainer::SetSize() {
  ++FRefreshLockCount;
  TFinally Unlock([this] { --FRefreshLockCount; });
  DoSetSize();
}

void TcxContainer::DoSetSize() {
  if (!FViewInfo->FCalculated || !FInnerControl) return;
  const TRect& R = FViewInfo->ClientRect;
  if (FInnerControl->BoundsRect() != R) FInnerControl->SetBoundsRect(R);
}

void TcxContainer::CalculateViewInfo(const TPoint& P, bool AMouseTracking) {
  TcxContainerViewInfo* VI = FViewInfo;
  VI->FCalculated = true;
  VI->NativeStyle = IsNativeStyle();
  VI->UpdateStyle(Style());
  const Integer PrevWidth = GetContainerBorderWidth(VI->BorderStyle);
  auto CalculateState = [&] {
    if (!Enabled()) VI->ContainerState = {csDisabled};
    else if (IsDesigning()) VI->ContainerState = {csNormal};
    else VI->ContainerState = IsContainerFocused() ? TcxContainerState{csActive} : TcxContainerState{csNormal};
    if (AMouseTracking && cxPtInRect(GetVisibleBounds(), P)) VI->ContainerState += csHotTrack;
    TcxContainerStyle* Active = GetActiveStyle();
    if (!Active->HotTrack()) VI->HotState = chsNoHotTrack;
    else if (VI->ContainerState.Contains(csActive) || VI->ContainerState.Contains(csHotTrack))
      VI->HotState = chsSelected;
    else VI->HotState = chsNormal;
    if (VI->NativeStyle) {
      VI->BorderStyle = Style()->BorderStyle();
    } else {
      VI->BorderStyle = Active->BorderStyle();
      if (VI->BorderStyle == cbsUltraFlat || VI->BorderStyle == cbsOffice11) VI->BorderStyle = cbsSingle;
    }
  };
  CalculateState();
  // A thinner border widens the visible bounds the hot test used.
  if (!VI->NativeStyle && GetContainerBorderWidth(VI->BorderStyle) < PrevWidth) CalculateState();
  if (VI->NativeStyle) {
    VI->ThemedObjectType = GetBackgroundThemedObjectType();
    VI->NativePart = GetBackgroundNativePart();
    VI->NativeState = GetBackgroundNativeState();
  }
  VI->Bounds = GetControlRect(this);
  const TRect E = GetBorderExtent();
  VI->BorderRect = TRect{VI->Bounds.Left + E.Left, VI->Bounds.Top + E.Top, VI->Bounds.Right - E.Right,
                         VI->Bounds.Bottom - E.Bottom};
  VI->ClientRect = VI->BorderRect;
  VI->BorderWidth = VI->Painter->GetContainerBorderWidth(VI->BorderStyle);
  VI->Edges = GetActiveStyle()->Edges();
  VI->Shadow = HasShadow();
  VI->BorderColor = GetBorderColor();
  VI->SetBackgroundColor(GetBackgroundColor());
}

TcxContainerStyle* TcxContainer::GetActiveStyle() {
  if (FActiveStyleData.ContainerState != FViewInfo->ContainerState) {
    FActiveStyleData.ContainerState = FViewInfo->ContainerState;
    FActiveStyleData.ActiveStyle = InternalGetActiveStyle();
  }
  return FActiveStyleData.ActiveStyle;
}

TcxContainerStyle* TcxContainer::InternalGetActiveStyle() {
  const TcxContainerState& S = FViewInfo->ContainerState;
  if (S.Contains(csDisabled)) return FStyles->StyleDisabled();
  if (S.Contains(csActive)) return FStyles->StyleFocused();
  if (Style()->HotTrack() && S.Contains(csHotTrack)) return FStyles->StyleHot();
  return Style();
}

TRect TcxContainer::GetBorderExtent() {
  TcxContainerStyle* Active = GetActiveStyle();
  TRect R;
  if (Active->TransparentBorder()) {
    R = cxContainerDefaultBorderExtent;
  } else if (!Active->HasBorder() || (FViewInfo->NativeStyle && Style()->BorderStyle() == cbsNone)) {
    R = TRect{};
  } else if (FViewInfo->NativeStyle) {
    R = cxContainerDefaultBorderExtent;
  } else {
    const Integer W = GetContainerBorderWidth(FViewInfo->BorderStyle);
    const TcxBorders E = Active->Edges();
    R = TRect{E.Contains(bLeft) ? W : 0, E.Contains(bTop) ? W : 0, E.Contains(bRight) ? W : 0,
              E.Contains(bBottom) ? W : 0};
  }
  if (HasShadow()) {
    R.Right += cxContainerShadowWidth;
    R.Bottom += cxContainerShadowWidth;
  }
  return R;
}

TRect TcxContainer::GetVisibleBounds() {
  TRect R = GetControlRect(this);
  if (IsInplace()) return R;
  if (HasShadow()) {
    R.Right -= cxContainerShadowWidth;
    R.Bottom -= cxContainerShadowWidth;
  }
  TcxContainerStyle* Active = GetActiveStyle();
  if (Style()->HasBorder()) {
    if (FViewInfo->NativeStyle) {
      if (Active->TransparentBorder() && FViewInfo->BorderStyle == cbsNone) InflateRect(AsRECT(R), -2, -2);
    } else if (Active->TransparentBorder()) {
      const Integer W = GetContainerBorderWidth(FViewInfo->BorderStyle);
      InflateRect(AsRECT(R), W - 2, W - 2);
      InflateRectByBorders(R, W, Active->Edges());
    }
  } else if (Active->TransparentBorder()) {
    InflateRect(AsRECT(R), -2, -2);
  }
  if (R.Bottom < R.Top) R = TRect{R.Left, 0, R.Right, 0};
  return R;
}

TRect TcxContainer::GetShadowBounds() {
  const TRect E = GetBorderExtent();
  TRect R{E.Left, E.Top, Width() - E.Right, Height() - E.Bottom};
  const Integer W = FViewInfo->Painter ? FViewInfo->Painter->GetContainerBorderWidth(FViewInfo->GetContainerBorderStyle())
                                       : GetContainerBorderWidth(FViewInfo->GetContainerBorderStyle());
  InflateRect(AsRECT(R), W, W);
  InflateRectByBorders(R, W, FViewInfo->Edges);
  return R;
}

bool TcxContainer::HasShadow() { return GetActiveStyle()->Shadow() && !IsNativeStyle(); }

bool TcxContainer::CanHaveTransparentBorder() {
  if (FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone) return false;
  return GetActiveStyle()->TransparentBorder();
}

HRGN TcxContainer::CreateWindowRegion() {
  HRGN R = GetWindowShadowRegion(Handle(), GetShadowBounds(), GetShadowBoundsExtent(),
                                 FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone, FViewInfo->Shadow,
                                 TRect{});
  if (!R && CanHaveTransparentBorder()) {
    const TRect B = GetShadowBounds();
    R = CreateRectRgnIndirect(AsRECT(B));
  }
  if (R) {
    const TRect A = GetWindowRegionAddon();
    HRGN Addon = CreateRectRgnIndirect(AsRECT(A));
    CombineRgn(R, R, Addon, RGN_OR);
    DeleteObject(Addon);
  }
  return R;
}

void TcxContainer::UpdateWindowRegion() {
  if (HandleAllocated()) SetRegionToWindow(Handle(), CreateWindowRegion());
}

bool TcxContainer::IsNativeStyle() {
  return AreVisualStylesMustBeUsed(Style()->LookAndFeel()->NativeStyle(), GetBackgroundThemedObjectType());
}

Integer TcxContainer::GetBackgroundNativePart() { return IsWinVistaOrLater ? 3 : 1; }

Integer TcxContainer::GetBackgroundNativeState() {
  if (!Enabled()) return 4;
  if (IsReadOnly()) return 6;
  if (Focused()) return 5;
  if (FViewInfo->ContainerState.Contains(csHotTrack)) return 2;
  return 1;
}

void TcxContainer::GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor) {
  ABackgroundColor = clDefault;
  ATextColor = clDefault;
  if (!FViewInfo->UseSkins) return;
  TcxCustomLookAndFeelPainter* P = FViewInfo->Painter;
  if (!IsStyleAssigned(csvTextColor)) ATextColor = P->DefaultEditorTextColorEx(GetEditStateColorKind());
  if (!ParentColor() && !IsStyleAssigned(csvColor))
    ABackgroundColor = P->DefaultEditorBackgroundColorEx(GetEditStateColorKind());
}

TcxEditStateColorKind TcxContainer::GetEditStateColorKind() {
  if (!Enabled()) return esckDisabled;
  return Focused() ? esckNormal : esckInactive;
}

TColor TcxContainer::GetBackgroundColor() {
  TColor Back, Text;
  GetColorSettingsByPainter(Back, Text);
  if (Back != clDefault) return Back;
  TcxContainerStyle* Active = GetActiveStyle();
  TColor Result = Active->Color();
  if (FViewInfo->NativeStyle && !Enabled() && !Active->AssignedValues().Contains(csvColor))
    if (HTHEME Theme = OpenTheme(FViewInfo->ThemedObjectType)) {
      COLORREF C;
      if (SUCCEEDED(GetThemeColor(Theme, FViewInfo->NativePart, FViewInfo->NativeState, cxTMT_FILLCOLOR, C)))
        Result = TColor(C);
    }
  return Result;
}

TColor TcxContainer::GetBorderColorByPainter(bool AIsHighlight) {
  if (!FViewInfo->UseSkins) return clDefault;
  if (IsStyleAssigned(csvBorderColor)) return GetActiveStyle()->BorderColor();
  return FViewInfo->Painter->GetContainerBorderColor(AIsHighlight);
}

TColor TcxContainer::GetBorderColor() {
  const TcxContainerState& S = FViewInfo->ContainerState;
  TcxContainerStyle* Active = GetActiveStyle();
  const bool Highlight = S.Contains(csActive) || (S.Contains(csHotTrack) && Active->HotTrack()) ||
                         (IsDesigning() && Enabled());
  const TColor ByPainter = GetBorderColorByPainter(Highlight);
  if (ByPainter != clDefault) return ByPainter;
  const TcxContainerBorderStyle B = Active->BorderStyle();
  if (B == cbsUltraFlat || B == cbsOffice11) return GetContainerBorderColor(Highlight, B == cbsOffice11);
  return Active->BorderColor();
}

void TcxContainer::AdjustInnerControl() {
  if (!FInnerControl) return;
  FInnerControl->SetColor(FViewInfo->BackgroundColor());
  FInnerControl->SetFont(GetVisibleFont());
}

TFont* TcxContainer::GetVisibleFont() {
  TFont* F = GetActiveStyle()->VisibleFont();
  TColor Back, Text;
  GetColorSettingsByPainter(Back, Text);
  if (Text != clDefault) F->SetColor(Text);
  return F;
}

bool TcxContainer::IsStyleAssigned(TcxContainerStyleValue AValue) {
  return Style()->IsValueAssigned(AValue) || GetActiveStyle()->IsValueAssigned(AValue);
}

bool TcxContainer::IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle) {
  if (AExtendedStyle && !Style()->IsExtendedStylePropertyPublished(APropertyName)) return false;
  TcxContainerStyleValue V;
  if (!Style()->GetStyleValue(APropertyName, V)) return true;
  return !InternalGetNotPublishedStyleValues().Contains(V);
}

// --- painting

void TcxContainer::Paint() {
  if (!Canvas()->RectVisible(FViewInfo->Bounds) && FViewInfo->FCalculated) return;
  if (ControlState().Contains(csPaintCopy)) SetVisibleBoundsClipRect();
  CheckIsViewInfoCalculated();
  FViewInfo->Paint(Canvas());
}

void TcxContainer::SetVisibleBoundsClipRect() {
  HRGN R = GetWindowShadowRegion(HandleAllocated() ? Handle() : nullptr, GetShadowBounds(), GetShadowBoundsExtent(),
                                 !CanHaveTransparentBorder(), FViewInfo->Shadow, TRect{});
  if (!R) return;
  HDC DC = Canvas()->Handle();
  HRGN Clip = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(DC, Clip) == 1) CombineRgn(R, R, Clip, RGN_AND);
  SelectClipRgn(DC, R);
  DeleteObject(Clip);
  DeleteObject(R);
}

TRect TcxContainer::GetClientBounds() { return FViewInfo->ClientRect; }

void TcxContainer::AdjustClientRect(TRect& Rect) {
  if (IsDestroying() || IsLoading()) return;
  if (FViewInfo->FCalculated) Rect = FViewInfo->ClientRect;
}

// --- inner control placement

TcxContainerInnerControlBounds TcxContainer::GetInnerControlBounds(const TRect& AInnerControlsRegion,
                                                                  TControl* AControl) {
  TcxContainerInnerControlBounds B;
  B.IsEmpty = false;
  B.Rect = GetControlRect(AControl);
  bool Cut = false;
  const TRect C = AControl->BoundsRect();
  if (C.Left < AInnerControlsRegion.Left) B.Rect.Left = AInnerControlsRegion.Left - C.Left, Cut = true;
  if (C.Top < AInnerControlsRegion.Top) B.Rect.Top = AInnerControlsRegion.Top - C.Top, Cut = true;
  if (C.Right > AInnerControlsRegion.Right)
    B.Rect.Right -= C.Right - AInnerControlsRegion.Right, Cut = true;
  if (C.Bottom > AInnerControlsRegion.Bottom)
    B.Rect.Bottom -= C.Bottom - AInnerControlsRegion.Bottom, Cut = true;
  if (!Cut) B.IsEmpty = true;
  return B;
}

bool TcxContainer::IsInnerControlBoundsChanged(TWinControl* AControl, const TcxContainerInnerControlBounds& Bounds) {
  if (AControl != FInnerControl) return true;
  if (Bounds.IsEmpty && FInnerControlBounds.IsEmpty) return false;
  if (Bounds.IsEmpty != FInnerControlBounds.IsEmpty) return true;
  return Bounds.Rect != FInnerControlBounds.Rect;
}

void TcxContainer::AlignControls(TControl* AControl, TRect& Rect) {
  if (IsContainerClass()) return inherited::AlignControls(AControl, Rect);
  if (IsAlignControlsLocked() || (AControl && IsInternalControl(AControl)) || (!AControl && !NeedsScrollBars()))
    return;
  if (!AControl) return inherited::AlignControls(AControl, Rect);
  auto* W = dynamic_cast<TWinControl*>(AControl);
  if (W && W->HandleAllocated() && !FIsCreating) {
    TcxContainerInnerControlBounds B = GetInnerControlBounds(Rect, W);
    if (IsInnerControlBoundsChanged(W, B)) {
      SetWindowRegion(W, B);
      if (W == FInnerControl) FInnerControlBounds = B;
    }
  }
}

// --- inner scroll bars

bool TcxContainer::GetScrollBarInfo(SCROLLBARINFO& AScrollBarInfo, TScrollBarKind AKind) {
  if (IsDestroying() || !Parent() || !HandleAllocated() || !HasInnerControlHandle()) return false;
  return cxGetScrollBarInfo(FInnerControl->Handle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL,
                            AScrollBarInfo);
}

bool TcxContainer::IsAdjustingScrollBarPositionNeeded(const SCROLLBARINFO& AScrollBarInfo) {
  return (AScrollBarInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

bool TcxContainer::GetScrollBarEnabled(IcxControlScrollBar* AScrollBar, const SCROLLBARINFO& AScrollBarInfo) {
  TWinControl* C = AScrollBar->GetControl();
  return C && C->Parent() && C->Parent()->Enabled() && (AScrollBarInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

TRect TcxContainer::GetScrollBarBounds(const TRect& AScrollBarRect) {
  const TPoint TopLeft = ScreenToClient(TPoint{AScrollBarRect.Left, AScrollBarRect.Top});
  const Integer W = RectWidth(AScrollBarRect), H = RectHeight(AScrollBarRect);
  if (TopLeft.X < 0 || TopLeft.Y < 0 || W > Width() || H > Height()) return TRect{};
  return TRect{TopLeft.X, TopLeft.Y, TopLeft.X + W, TopLeft.Y + H};
}

void TcxContainer::SetScrollBarVisible(IcxControlScrollBar* AScrollBar, bool AVisible) {
  TWinControl* C = AScrollBar->GetControl();
  if (!C) return;
  C->SetVisible(AVisible);
  if (AVisible) {
    C->SetCtl3D(false);
    C->BringToFront();
  }
}

void TcxContainer::AdjustScrollBarPosition(IcxControlScrollBar* AScrollBar) {
  SCROLLBARINFO Info{};
  TWinControl* C = AScrollBar->GetControl();
  if (GetScrollBarInfo(Info, AScrollBar->GetKind()) && IsAdjustingScrollBarPositionNeeded(Info)) {
    if (C) C->SetEnabled(GetScrollBarEnabled(AScrollBar, Info));
    const TRect R = GetScrollBarBounds(TRect{Info.rcScrollBar.left, Info.rcScrollBar.top, Info.rcScrollBar.right,
                                             Info.rcScrollBar.bottom});
    if (C) C->SetBoundsRect(R);
    SetScrollBarVisible(AScrollBar, RectWidth(R) > 0 && RectHeight(R) > 0);
  } else {
    SetScrollBarVisible(AScrollBar, false);
  }
}

void TcxContainer::SetScrollBarsParameters(bool AIsScrolling) {
  if (!FInnerControl || !NeedsScrollBars() || IsDestroying() || !UsecxScrollBars()) return;
  FScrollBarsCalculating = true;
  TFinally Done([this] { FScrollBarsCalculating = false; });
  for (TScrollBarKind Kind : {sbHorizontal, sbVertical}) {
    IcxControlScrollBar* Bar = Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
    if (!Bar) continue;
    if (!AIsScrolling) AdjustScrollBarPosition(Bar);
    if (!Bar->GetVisible() || !HasInnerControlHandle()) continue;
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(FInnerControl->Handle(), Kind == sbHorizontal ? SB_HORZ : SB_VERT, &SI);
    if (auto* S = dynamic_cast<TcxScrollBar*>(Bar->GetControl()))
      S->SetScrollParams(SI.nMin, SI.nMax, SI.nPos, std::min<Integer>(Integer(SI.nPage), SI.nMax), true);
  }
  TcxContainerSizeGripData Data;
  IcxControlScrollBar* H = GetHScrollBar();
  IcxControlScrollBar* V = GetVScrollBar();
  Data.Visible = H && V && H->GetVisible() && V->GetVisible() && HasInnerControlHandle() &&
                 dynamic_cast<IcxContainerInnerControl*>(FInnerControl);
  if (Data.Visible) Data.Bounds = GetSizeGripRect(this);
  if (Data.Visible && (!FSizeGripData.Visible || Data.Bounds != FSizeGripData.Bounds)) {
    HRGN R = CreateRectRgnIndirect(AsRECT(Data.Bounds));
    SendMessageW(FInnerControl->Handle(), WM_NCPAINT, WPARAM(R), 0);
    DeleteObject(R);
  }
  FSizeGripData = Data;
}

void TcxContainer::UpdateScrollBars() {
  if (UseInnerControlScrollBarParameters()) SetScrollBarsParameters(false);
  else inherited::UpdateScrollBars();
}

void TcxContainer::UpdateScrollBarsParameters() {
  if (!IsDestroying() && HandleAllocated() && FInnerControl) PostMessageW(Handle(), DXM_UPDATESCROLLBARS, 0, 0);
}

HWND TcxContainer::GetScrollBarHandle(TScrollBarKind AKind) {
  IcxControlScrollBar* Bar = AKind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
  TWinControl* C = Bar ? Bar->GetControl() : nullptr;
  return C ? C->Handle() : nullptr;
}

// --- focus and keyboard

bool TcxContainer::Focused() {
  if (IsDesigning() || ControlState().Contains(csDestroyingHandle)) return false;
  return inherited::Focused() || (FInnerControl && FInnerControl->Focused());
}

bool TcxContainer::MayFocus() { return !FInnerControl || !FInnerControl->Focused(); }

bool TcxContainer::CanFocusOnClick() {
  return inherited::CanFocusOnClick() && !(FInnerControl && FInnerControl->Focused()) && !FInnerControlMouseDown;
}

void TcxContainer::SafeSelectionFocusInnerControl() { FInnerControl->SetFocus(); }

void TcxContainer::SetFocus() {
  if (IsDesigning() || IsContainerFocused()) return;
  TcxObjectLinkGuard Guard(this);
  inherited::SetFocus();
  if (!Guard.Alive()) return;
  if (HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle()) {
    SafeSelectionFocusInnerControl();
    if (TCustomForm* F = GetParentForm(this)) F->FocusControl(FInnerControl);
  }
}

void TcxContainer::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (Key != VK_TAB || !Focused() || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || !CanContainerHandleTabs())
    return;
  Key = 0;
  if (TCustomForm* F = GetParentForm(this)) {
    TcxObjectLinkGuard Guard(this);
    F->SelectNext(F->ActiveControl(), !Shift.Contains(ssShift), true);
    if (Guard.Alive() && HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle())
      FInnerControl->SetFocus();
  }
}

void TcxContainer::GetTabOrderList(std::vector<TWinControl*>& List) {
  inherited::GetTabOrderList(List);
  if (IsContainerClass() || !FInnerControl) return;
  TCustomForm* F = GetParentForm(this);
  if (!F || F->ActiveControl() != FInnerControl || !CanFocus()) return;
  auto Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  if (Self == List.end()) return;
  List.erase(std::remove(List.begin(), List.end(), FInnerControl), List.end());
  Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  *Self = FInnerControl;
}

void TcxContainer::EnabledChanged() {
  if (!Enabled() && HandleAllocated() && (GetFocus() == Handle() || (HasInnerControlHandle() && FInnerControl->Focused())))
    ::SetFocus(nullptr);
  for (Integer I = 0; I < ControlCount(); ++I)
    if (auto* S = dynamic_cast<TcxScrollBar*>(Controls(I))) S->SetEnabled(Enabled());
  ShortRefreshContainer(false);
}

void TcxContainer::FocusChanged() {
  inherited::FocusChanged();
  ShortRefreshContainer(false);
}

bool TcxContainer::InnerControlMenuHandler(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  Message.Result = 1;
  const bool IsMenu = IsMenuKey(reinterpret_cast<TWMKey&>(Message));
  if (!IsMenu) Message.Result = 0;
  return IsMenu;
}

bool TcxContainer::DoInnerControlDefaultHandler(TMessage& Message) {
  return TcxControlDefaultHandlerHelper::Process(Message);
}

bool TcxContainer::InnerControlDefaultHandler(TMessage& Message) {
  if (HasInnerControlHandle() && !IsDestroying()) return DoInnerControlDefaultHandler(Message);
  return false;
}

// --- mouse

void TcxContainer::MouseTrackingCallerMouseLeave() { EndMouseTracking(); }

void TcxContainer::EndMouseTracking() {
  MouseLeave(static_cast<TControl*>(nullptr));
  ::EndMouseTracking(TrackingCaller());
}

bool TcxContainer::IsMouseTracking() { return ::IsMouseTracking(TrackingCaller()); }

void TcxContainer::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (Guard.Alive() && IsMouseTracking()) RefreshContainer(TPoint{X, Y}, ButtonTocxButton(Button), Shift, true);
}

void TcxContainer::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseMove(Shift, X, Y);
  if (!Guard.Alive()) return;
  RefreshContainer(TPoint{X, Y}, cxmbNone, Shift, true);
  if (Guard.Alive()) BeginMouseTracking(this, Bounds(), TrackingCaller());
}

void TcxContainer::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (Guard.Alive()) RefreshContainer(TPoint{X, Y}, ButtonTocxButton(Button), Shift, true);
}

void TcxContainer::MouseEnter(TControl* AControl) {
  inherited::MouseEnter(AControl);
  ShortRefreshContainer(true);
  BeginMouseTracking(this, Bounds(), TrackingCaller());
}

void TcxContainer::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl);
  ShortRefreshContainer(true);
  ::EndMouseTracking(TrackingCaller());
}

void TcxContainer::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (!IsPopupMenuLocked() && ((MousePos.X == -1 && MousePos.Y == -1) || CanShowPopupMenu(MousePos)))
    inherited::DoContextPopup(MousePos, Handled);
  else
    Handled = true;
}

// --- colours and fonts

void TcxContainer::SetInternalColor(TColor Value) {
  const bool Prev = FInternalSetting;
  FInternalSetting = true;
  TFinally Restore([this, Prev] { FInternalSetting = Prev; });
  SetColor(Value);
}

void TcxContainer::SetInternalFont(TFont* Value) {
  const bool Prev = FInternalSetting;
  FInternalSetting = true;
  TFinally Restore([this, Prev] { FInternalSetting = Prev; });
  SetFont(Value);
}

void TcxContainer::ContainerStyleChanged(TObject*) {
  if (FIsCreating || IsLoading()) return;
  TcxObjectLinkGuard Guard(this);
  ShortRefreshContainer(false);
  if (!Guard.Alive()) return;
  if (!ParentColor() || Style()->AssignedValues().Contains(csvColor)) SetInternalColor(Style()->GetStyleColor());
  // With the parent's font and none of the style's own, the two already
  // agree (the font change copied it); assigning would end ParentFont.
  const bool StyleFont = Style()->IsValueAssigned(csvFont);
  if (TFont* F = Style()->Font(); F && (StyleFont || !ParentFont())) SetInternalFont(F);
  if (Style()->AssignedValues().Contains(csvFont)) SetParentFont(false);
}

void TcxContainer::ColorChanged() {
  if (FInternalSetting) ShortRefreshContainer(false);
  else Style()->SetColor(Color());
}

void TcxContainer::CursorChanged() {
  inherited::CursorChanged();
  if (FInnerControl) FInnerControl->SetCursor(Cursor());
}

void TcxContainer::CMFontChanged(TMessage& Message) {
  if (FInternalSetting) {
    InheritedMessage<inherited>(Message);
    SetSize();
    SetScrollBarsParameters(false);
    ShortRefreshContainer(false);
    return;
  }
  // An unassigned style font takes the value without becoming assigned.
  TcxContainerStyle* S = Style();
  const bool WasAssigned = S->AssignedValues().Contains(csvFont);
  if (!WasAssigned) ++S->FFontAssignedValueLockCount;
  {
    TFinally Unlock([S, WasAssigned] {
      if (!WasAssigned) --S->FFontAssignedValueLockCount;
    });
    S->SetFont(Font());
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::CMParentColorChanged(TMessage& Message) {
  const bool WasAssigned = Style()->AssignedValues().Contains(csvColor);
  InheritedMessage<inherited>(Message);
  if (!WasAssigned || ParentColor()) Style()->SetAssignedValues(Style()->AssignedValues() - csvColor);
  if (Style()->GetStyleColor() != Color()) ContainerStyleChanged(Style());
  if (IsTransparentBackground() && !ParentColor()) Invalidate();
}

void TcxContainer::CMParentFontChanged(TMessage& Message) {
  const bool WasAssigned = Style()->AssignedValues().Contains(csvFont);
  InheritedMessage<inherited>(Message);
  if (!ParentFont()) Style()->UpdateFont();
  if (!WasAssigned || ParentFont()) Style()->SetAssignedValues(Style()->AssignedValues() - csvFont);
}

void TcxContainer::ChangeScale(Integer M, Integer D) {
  const bool Prev = FInternalSetting;
  FInternalSetting = !ParentFont();
  try {
    inherited::ChangeScale(M, D);
  } catch (...) {
    FInternalSetting = Prev;
    throw;
  }
  FInternalSetting = Prev;
  if (M != D && Style()->AssignedValues().Contains(csvFont) &&
      (!IsLoading() || ScalingFlags().Contains(sfFont)))
    Style()->Font()->SetSize(MulDiv(Style()->Font()->Size(), M, D));
}

// --- window

void TcxContainer::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxContainer::CreateHandle() {
  inherited::CreateHandle();
  if (FInnerControl && FInnerControl->Parent() && !FInnerControl->HandleAllocated()) FInnerControl->HandleNeeded();
  ShortRefreshContainer(false);
}

void TcxContainer::CreateWindowHandle(const TCreateParams& Params) {
  // A very long caption makes the system refuse the window.
  if (Params.Caption.size() < 65536) return inherited::CreateWindowHandle(Params);
  TCreateParams Short = Params;
  Short.Caption.clear();
  inherited::CreateWindowHandle(Short);
  if (HandleAllocated()) {
    const std::wstring Text(Params.Caption.begin(), Params.Caption.end());
    DefWindowProcW(WindowHandle(), WM_SETTEXT, 0, LPARAM(Text.c_str()));
  }
}

void TcxContainer::DestroyWnd() {
  if (FInnerControl) dxForceProcessBufferedPaintMessages(FInnerControl);
  dxForceProcessBufferedPaintMessages(this);
  inherited::DestroyWnd();
}

void TcxContainer::SetDragMode(TDragMode Value) {
  inherited::SetDragMode(Value);
  if (FInnerControl) FInnerControl->SetDragMode(Value);
}

void TcxContainer::SetDragKind(TDragKind Value) {
  TControl::SetDragKind(Value);
  if (FInnerControl) FInnerControl->SetDragKind(Value);
}

TDragImageList* TcxContainer::GetDragImages() {
  return FInnerControl ? FInnerControl->GetDragImages() : inherited::GetDragImages();
}

void TcxContainer::Invalidate() {
  inherited::Invalidate();
  if (FInnerControl) FInnerControl->Invalidate();
}

void TcxContainer::Update() {
  inherited::Update();
  if (FInnerControl) FInnerControl->Update();
}

void TcxContainer::DragCanceled() {
  inherited::DragCanceled();
  if (FInnerControl) FInnerControl->DragCanceled();
}

void TcxContainer::TranslationChanged() {
  inherited::TranslationChanged();
  ShortRefreshContainer(false);
}

void TcxContainer::LockAlignControls(bool ALock) {
  if (ALock) ++FLockAlignControlsCount;
  else if (FLockAlignControlsCount > 0) --FLockAlignControlsCount;
}

void TcxContainer::LockPopupMenu(bool ALock) {
  if (ALock) ++FPopupMenuLockCount;
  else if (FPopupMenuLockCount > 0) --FPopupMenuLockCount;
}

void TcxContainer::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      if (!Visible()) return;
      break;
    case WM_NCCALCSIZE:
      if (FRefreshLockCount > 0) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case CN_KEYDOWN: case CN_KEYUP: case CN_CHAR:
      if (FInnerControl) {
        Message.Result = SendMessageW(FInnerControl->Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      if (DragMode() == dmAutomatic && !IsDesigning()) {
        BeginAutoDrag();
        return;
      }
      break;
  }
  inherited::WndProc(Message);
}

void TcxContainer::WMSetFocus(TWMSetFocus& Message) {
  if (!HandleAllocated() || !HasInnerControlHandle()) return InheritedMessage<inherited>(Message);
  if (Message.FocusedWnd == FInnerControl->Handle()) {
    Message.Msg = 0;
    Message.Result = 0;
    return;
  }
  TcxObjectLinkGuard Guard(this);
  InheritedMessage<inherited>(Message);
  if (Guard.Alive() && FInnerControl && FInnerControl->CanFocus()) FInnerControl->SetFocus();
}

void TcxContainer::WMKillFocus(TWMKillFocus& Message) {
  if (HasInnerControlHandle() && Message.FocusedWnd == FInnerControl->Handle()) {
    Message.Msg = 0;
    Message.Result = 0;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::WMSetCursor(TWMSetCursor& Message) {
  if (FInnerControl && Message.CursorWnd == Handle() && Message.HitTest == HTCLIENT &&
      !cxPtInRect(FViewInfo->ClientRect, GetMouseCursorClientPos())) {
    ::SetCursor(Screen->Cursors(crArrow));
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  InheritedMessage<inherited>(Message);
  if (!IsDestroying()) ShortRefreshContainer(false);
}

void TcxContainer::WMWindowPosChanging(TMessage& Message) {
  if (IsDestroying()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage<inherited>(Message);
  if (HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle() && FInnerControl->CanFocus() &&
      !ControlState().Contains(csFocusing))
    if (TCustomForm* F = GetParentForm(this)) F->FocusControl(FInnerControl);
}

void TcxContainer::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  ShortRefreshContainer(false);
}

void TcxContainer::CMSysColorChange(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  ShortRefreshContainer(false);
}

void TcxContainer::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  EnabledChanged();
}

void TcxContainer::CMShortRefreshContainer(TMessage&) { ShortRefreshContainer(false); }

void TcxContainer::CMUpdateScrollBars(TMessage&) { SetScrollBarsParameters(false); }

// ---------------------------------------------------------------------------
// TcxCustomPopupWindow

bool TopMostComboBoxes = true;
bool FSetHooksOnlyWhenPopupsAreVisible = false;

namespace {
bool FCaptionInactivationLocked = false;
TcxPopupVisibleController* FPopupVisibleController = nullptr;
bool FHooksSet = false;

bool IsDestroyingComponent(TComponent* C) { return C->ComponentState().Contains(csDestroying); }

// Holds caption deactivation locked for a scope.
struct TCaptionInactivationLock {
  bool Prev = FCaptionInactivationLocked;
  TCaptionInactivationLock() { FCaptionInactivationLocked = true; }
  ~TCaptionInactivationLock() { FCaptionInactivationLocked = Prev; }
};

struct TCMActivateLock {
  TCMActivateLock() { LockCMActivateMessages(true); }
  ~TCMActivateLock() { LockCMActivateMessages(false); }
};

TcxCustomPopupWindow* PopupOfWindow(HWND AWnd) {
  return dynamic_cast<TcxCustomPopupWindow*>(FindControl(AWnd));
}
}  // namespace

NV_MESSAGE_MAP(TcxCustomPopupWindow) {
  M.On<&TcxCustomPopupWindow::CMClosePopupWindow>(DXM_CLOSEPOPUPWINDOW);
  M.On<&TcxCustomPopupWindow::CMShowPopupWindow>(DXM_SHOWPOPUPWINDOW);
  M.On<&TcxCustomPopupWindow::WMActivateApp>(WM_ACTIVATEAPP);
  M.On<&TcxCustomPopupWindow::WMActivate>(WM_ACTIVATE);
  M.On<&TcxCustomPopupWindow::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxCustomPopupWindow::WMWindowPosChanging>(WM_WINDOWPOSCHANGING);
  M.On<&TcxCustomPopupWindow::CMRecreateWnd>(CM_RECREATEWND);
  M.On<&TcxCustomPopupWindow::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TcxCustomPopupWindow::CMMouseLeave>(CM_MOUSELEAVE);
}

void TcxCustomPopupWindow::Create(TWinControl* AOwnerControl) {
  inherited::Create(AOwnerControl);
  SetFormStyle(fsNormal);
  TControl::SetVisible(false);
  FStyle = GetStyleClass().Create(this, false);
  FStyle->OnChanged = TNotifyEvent(this, &TcxCustomPopupWindow::PopupWindowStyleChanged);
  FViewInfo = GetViewInfoClass().Create();
  FViewInfo->Owner = this;
  FViewInfo->UpdateStyle(FStyle);
  FCaptureFocus = true;
  FOwnerControl = AOwnerControl;
  SetKeyPreview(true);
  FModalMode = true;
}

void TcxCustomPopupWindow::Destroy() {
  cxClearObjectLinks(this);
  SetPopupMode(pmNone);
  if (FPopupVisibleController && FPopupVisibleController->IsVisible(this)) FPopupVisibleController->UnRegister(this);
  FreeAndNil(FViewInfo);
  if (FStyle) {
    FStyle->OnChanged = TNotifyEvent();
    FreeAndNil(FStyle);
  }
  inherited::Destroy();
}

void TcxCustomPopupWindow::DoClosed() {
  if (OnClosed) OnClosed(this);
}
void TcxCustomPopupWindow::DoClosing() {
  if (OnClosing) OnClosing(this);
}
void TcxCustomPopupWindow::DoShowed() {
  if (OnShowed) OnShowed(this);
}
void TcxCustomPopupWindow::DoShowing() {
  if (OnShowing) OnShowing(this);
}

bool TcxCustomPopupWindow::IsSysKeyAccepted(Word Key) { return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_F4; }

bool TcxCustomPopupWindow::NeedIgnoreMouseMessageAfterCloseUp(HWND, UINT, TShiftState, const TPoint&) {
  return false;
}

void TcxCustomPopupWindow::CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize) {
  if (!AcceptsAnySize()) return;
  const TRect O = GetOwnerScreenBounds();
  cxPopupFitToWorkArea(GetDesktopWorkArea(TPoint{O.Left, O.Top}), APosition, ASize);
}

TRect TcxCustomPopupWindow::GetOwnerScreenBounds() {
  TRect R = OwnerBounds();
  if (FOwnerControl && FOwnerControl->HandleAllocated() &&
      (GetWindowLongW(FOwnerControl->Handle(), GWL_STYLE) & WS_CHILD) && OwnerParent()) {
    const TPoint A = OwnerParent()->ClientToScreen(TPoint{R.Left, R.Top});
    const TPoint B = OwnerParent()->ClientToScreen(TPoint{R.Right, R.Bottom});
    R = TRect{A.X, A.Y, B.X, B.Y};
  }
  return R;
}

void TcxCustomPopupWindow::InitPopup() {
  inherited::InitPopup();
  FPrevActiveForm = Screen ? Screen->ActiveCustomForm() : nullptr;
  FPrevActiveControl = Screen ? Screen->ActiveControl() : nullptr;
  if (FPrevActiveForm) FPrevActiveForm->FreeNotification(this);
  if (FPrevActiveControl) FPrevActiveControl->FreeNotification(this);
}

void TcxCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPrevActiveForm) FPrevActiveForm = nullptr;
  if (AComponent == FPrevActiveControl) FPrevActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

void TcxCustomPopupWindow::AdjustClientRect(TRect& Rect) {
  // Before the view info is calculated (and while the form is made) the
  // form's own client rectangle stands.
  if (FViewInfo && FViewInfo->Calculated())
    Rect = FViewInfo->ClientRect;
  else
    inherited::AdjustClientRect(Rect);
}

void TcxCustomPopupWindow::CreateHandle() {
  // The hooks see the window's creation as that of an open popup.
  TcxPopupVisibleController* C = cxPopupVisibleController();
  const bool Register = !C->IsVisible(this);
  if (Register) C->Register(this);
  TFinally Unregister([&] {
    if (Register && C->IsVisible(this)) C->UnRegister(this);
  });
  inherited::CreateHandle();
}

void TcxCustomPopupWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  if (FCaptureFocus) {
    if (OwnerForm) Params.WndParent = OwnerForm->Handle();
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FIsTopMost && (!OwnerForm || OwnerForm->FormStyle() == fsStayOnTop)) Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    Params.Style = WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (!Params.WndParent) Params.WndParent = cxMessageWindow()->Handle();
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxCustomPopupWindow::CreateWnd() {
  SetPopupParent(FCaptureFocus && FOwnerControl ? GetParentForm(FOwnerControl) : nullptr);
  inherited::CreateWnd();
  if (!FCaptureFocus) ::SetParent(Handle(), nullptr);
}

void TcxCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (cxPopupVisibleController()->IsVisible(this) || !IsOwnerControlVisible()) return;
  TcxObjectLinkGuard Alive(this);
  FIsPopup = true;
  InitPopup();
  TSize S = CalculateSize();
  TPoint P = CalculatePosition(S);
  CorrectBoundsWithDesktopWorkArea(P, S);
  {
    TCaptionInactivationLock Lock;
    cxPopupVisibleController()->Register(this);
    DoShowing();
    if (!Alive.Alive()) return;
    SetBounds(P.X, P.Y, S.cx, S.cy);
    Show();
    if (!Alive.Alive()) return;
    SetBounds(P.X, P.Y, S.cx, S.cy);
    FFocusedControl = FCaptureFocus ? GetFirstFocusControl(AFocusedControl) : AFocusedControl;
    if (FFocusedControl && FFocusedControl != this && FFocusedControl->CanFocus())
      FFocusedControl->SetFocus();
    else
      ::SetFocus(Handle());
    if (!Alive.Alive()) return;
    TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
    bool TopMost = !OwnerForm || OwnerForm->FormStyle() == fsStayOnTop || (!FCaptureFocus && TopMostComboBoxes);
    if (!TopMost && !FCaptureFocus && Screen)
      for (Integer I = 0; I < Screen->CustomFormCount() && !TopMost; ++I) {
        TCustomForm* F = Screen->CustomForms(I);
        TopMost = F->FormStyle() == fsStayOnTop && !F->Visible();
      }
    SetWindowPos(Handle(), TopMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  SetModalResult(mrNone);
  DoShowed();
  if (!Alive.Alive() || !FCaptureFocus || !FModalMode) return;
  // The popup may be freed by any message handled here.
  while (Alive.Alive() && Visible() && !Application->Terminated()) {
    MSG Msg;
    if (PeekMessageW(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
        (Msg.wParam == VK_RETURN || Msg.wParam == VK_MENU || Msg.wParam == VK_SPACE))
      PeekMessageW(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
    if (ModalResult() != mrNone) {
      if (CloseQuery())
        ModalCloseUp();
      else
        SetModalResult(mrNone);
      if (!Alive.Alive()) break;
    }
    Application->HandleMessage();
  }
}

void TcxCustomPopupWindow::CloseUp() {
  FIsPopup = false;
  if (!cxPopupVisibleController()->IsVisible(this)) return;
  TcxObjectLinkGuard Alive(this);
  {
    TCMActivateLock Lock;
    cxPopupVisibleController()->UnRegister(this);
    DoClosing();
    if (!Alive.Alive()) return;
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    Hide();
    // Closing never raises: a form on its way out, hidden or disabled takes
    // no focus back, nor this popup itself; a control hidden meanwhile (the
    // owner whose hiding closes the popup) or the form itself is not a
    // control to focus; a form still active keeps the focus it has.
    TCustomForm* Self = this;
    if (FPrevActiveForm && FPrevActiveForm != Self && !IsDestroyingComponent(FPrevActiveForm) &&
        FPrevActiveForm->HandleAllocated() && FPrevActiveForm->CanFocus()) {
      if (FPrevActiveControl && FPrevActiveControl != static_cast<TWinControl*>(FPrevActiveForm) &&
          FPrevActiveControl->HandleAllocated() && GetParentForm(FPrevActiveControl) == FPrevActiveForm &&
          FPrevActiveControl->CanFocus())
        FPrevActiveForm->FocusControl(FPrevActiveControl);
      else if (!FPrevActiveForm->Active())
        FPrevActiveForm->SetFocus();
    }
    DoClosed();
    if (!Alive.Alive()) return;
    const HWND Capture = GetCapture();
    if (Capture && HandleAllocated() && (Capture == Handle() || IsRelatedWindow(Handle(), Capture)))
      SetCaptureControl(nullptr);
  }
  TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  if (!cxPopupVisibleController()->IsAnyVisible() && OwnerForm && OwnerForm->HandleAllocated() &&
      OwnerForm->FormStyle() != fsMDIForm && !OwnerForm->Active())
    SendMessageW(OwnerForm->Handle(), WM_NCACTIVATE, WPARAM(FALSE), 0);
}

void TcxCustomPopupWindow::ClosePopup() {
  if (HandleAllocated()) PostMessageW(Handle(), DXM_CLOSEPOPUPWINDOW, 0, 0);
}

bool TcxCustomPopupWindow::Focused() {
  return Visible() && FCaptureFocus && HasNativeHandle(this, GetFocus(), true);
}

bool TcxCustomPopupWindow::HasCapture() { return HandleAllocated() && GetCapture() == Handle(); }

bool TcxCustomPopupWindow::IsShortCut(TWMKey& Message) {
  if (inherited::IsShortCut(Message)) return true;
  TCustomForm* F = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  return F && F->IsShortCut(Message);
}

bool TcxCustomPopupWindow::SetFocusedControl(TWinControl* Control) {
  if (Control && IsDestroyingComponent(Control)) return false;
  TCMActivateLock Lock;
  return inherited::SetFocusedControl(Control);
}

void TcxCustomPopupWindow::SetCaptureFocus(bool Value) {
  if (FCaptureFocus == Value) return;
  FCaptureFocus = Value;
  WindowStyleChanged();
}

void TcxCustomPopupWindow::SetIsTopMost(bool Value) {
  if (FIsTopMost == Value) return;
  FIsTopMost = Value;
  WindowStyleChanged();
}

void TcxCustomPopupWindow::WindowStyleChanged() {
  if (HandleAllocated()) RecreateWnd();
  if (cxPopupVisibleController()->IsVisible(this)) {
    TWinControl* Focused = FFocusedControl;
    CloseUp();
    Popup(Focused);
  }
}

void TcxCustomPopupWindow::InternalEnableWindow(bool AEnable) {
  if (HandleAllocated()) EnableWindow(Handle(), AEnable);
}

bool TcxCustomPopupWindow::IsOwnerControlVisible() {
  return FOwnerControl && FOwnerControl->HandleAllocated() && IsWindowVisible(FOwnerControl->Handle());
}

TWinControl* TcxCustomPopupWindow::GetFirstFocusControl(TWinControl* AControl) {
  if (!AControl) return this;
  if (AControl->CanFocus() && AControl->TabStop()) return AControl;
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  for (TWinControl* C : List)
    if (C->CanFocus() && C->TabStop()) return C;
  return this;
}

void TcxCustomPopupWindow::Deactivate() {
  FDeactivation = false;
  if (IsDeactivateLocked()) return;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  if (C->IsAnyVisible()) {
    const HWND Active = GetActiveWindow();
    for (Integer I = C->Count() - 1; I >= 0; --I) {
      if (I >= C->Count()) continue;
      TcxCustomPopupWindow* P = C->Items(I);
      if (P->HandleAllocated() && P->Handle() == Active) break;
      if (P->Enabled() && !P->IsDeactivateLocked()) P->CloseUp();
    }
  }
  if (C->IsVisible(this)) CloseUp();
}

void TcxCustomPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && Visible() && HasCapture()) {
    SetCaptureControl(nullptr);
    Key = 0;
    return;
  }
  inherited::KeyDown(Key, Shift);
}

void TcxCustomPopupWindow::Paint() { FViewInfo->Paint(Canvas()); }

void TcxCustomPopupWindow::VisibleChanged() {
  inherited::VisibleChanged();
  if (!FCaptureFocus || !FOwnerControl || !HandleAllocated() || IsWindowVisible(Handle()) ||
      ComponentState().Contains(csDesigning))
    return;
  TCustomForm* F = GetParentForm(FOwnerControl);
  if (F && F->HandleAllocated() && IsRelatedWindow(F->Handle(), GetFocus()) && FOwnerControl->CanFocus())
    FOwnerControl->SetFocus();
}

void TcxCustomPopupWindow::CMClosePopupWindow(TMessage&) {
  dxMessagesController()->LockMessages({CM_ENTER, CM_EXIT});
  TFinally Unlock([] { dxMessagesController()->UnlockMessages({CM_ENTER, CM_EXIT}); });
  TcxObjectLinkGuard Alive(this);
  LockDeactivate(true);
  TFinally Unlock2([&] {
    if (Alive.Alive()) LockDeactivate(false);
  });
  CloseUp();
  if (Alive.Alive() && FOwnerControl && FOwnerControl->HandleAllocated())
    SendMessageW(FOwnerControl->Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomPopupWindow::CMShowPopupWindow(TMessage&) { Popup(FFocusedControl); }

void TcxCustomPopupWindow::WMActivateApp(TMessage&) {}

void TcxCustomPopupWindow::WMActivate(TWMActivate& Message) {
  if (FIsPopup || Message.Active == WA_INACTIVE) InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::WMEraseBkgnd(TMessage& Message) {
  if (HasBackground())
    InheritedMessage<inherited>(Message);
  else
    Message.Result = 1;
}

void TcxCustomPopupWindow::WMWindowPosChanging(TMessage& Message) {
  // Only Popup shows the window.
  if (!FIsPopup) reinterpret_cast<WINDOWPOS*>(Message.LParam)->flags &= ~UINT(SWP_SHOWWINDOW);
  InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::CMRecreateWnd(TMessage& Message) {
  if (IsDestroyingComponent(this))
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::CMMouseEnter(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseEnter(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomPopupWindow::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

// ---------------------------------------------------------------------------
// TcxPopupVisibleController

void TcxPopupVisibleController::Register(TcxCustomPopupWindow* AItem) {
  Assert(AItem != nullptr && !IsVisible(AItem));
  FItems.push_back(AItem);
  if (FSetHooksOnlyWhenPopupsAreVisible && FItems.size() == 1) SetHooks();
}

void TcxPopupVisibleController::UnRegister(TcxCustomPopupWindow* AItem) {
  auto It = std::find(FItems.begin(), FItems.end(), AItem);
  Assert(It != FItems.end());
  FItems.erase(It);
  if (FSetHooksOnlyWhenPopupsAreVisible && FItems.empty()) RemoveHooks();
}

bool TcxPopupVisibleController::IsVisible(TcxCustomPopupWindow* AItem) const {
  return std::find(FItems.begin(), FItems.end(), AItem) != FItems.end();
}

TcxPopupVisibleController* cxPopupVisibleController() {
  if (!FPopupVisibleController) FPopupVisibleController = New<TcxPopupVisibleController>();
  return FPopupVisibleController;
}

// ---------------------------------------------------------------------------
// Related windows

HWND GetPopupOwnerControl(HWND AWnd) {
  for (HWND W = AWnd; W; W = GetParent(W))
    if (TcxCustomPopupWindow* P = PopupOfWindow(W)) {
      TWinControl* Owner = P->GetOwnerControl();
      return Owner && Owner->HandleAllocated() ? Owner->Handle() : AWnd;
    }
  return AWnd;
}

bool IsRelatedWindow(HWND AParentWnd, HWND AChildWnd) {
  if (!AParentWnd || !AChildWnd || AParentWnd == AChildWnd) return false;
  // Each step leaves a popup for its owner; the bound stops a cycle of owners.
  for (int Step = 0; Step < 64 && AChildWnd; ++Step) {
    if (AChildWnd == AParentWnd || IsChild(AParentWnd, AChildWnd)) return true;
    auto* Popup = dynamic_cast<IdxPopupControl*>(FindControl(GetAncestor(AChildWnd, GA_ROOT)));
    TWinControl* Owner = Popup ? Popup->GetOwnerControl() : nullptr;
    if (!Owner || !Owner->HandleAllocated()) return false;
    AChildWnd = Owner->Handle();
  }
  return false;
}

bool IsRelatedWindow(TWinControl* AControl, HWND AWnd) {
  return AControl && AControl->HandleAllocated() && IsRelatedWindow(AControl->Handle(), AWnd);
}

bool HasNativeHandle(TWinControl* AControl, HWND AWnd, bool ACheckChildren) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  return AWnd == AControl->Handle() || (ACheckChildren && IsRelatedWindow(AControl->Handle(), AWnd));
}

bool HasHandle(TWinControl* AControl, HWND AWnd) { return HasNativeHandle(AControl, AWnd, false); }

bool CheckParentsNativeHandle(TWinControl* AControl, HWND AWnd) {
  if (!AControl) return false;
  TCustomForm* F = GetParentForm(AControl);
  if (!F) return false;
  if (HasNativeHandle(F, AWnd, true)) return true;
  if (!F->Parent() && F->HandleAllocated() && F->ParentWindow()) {
    HWND Top = F->Handle();
    while (GetParent(Top)) Top = GetParent(Top);
    return AWnd == Top || IsChild(Top, AWnd);
  }
  return false;
}

HWND FindFirstNonChildParentWindow(HWND AWnd) {
  for (HWND W = AWnd; W; W = GetParent(W))
    if (!(GetWindowLongW(W, GWL_STYLE) & WS_CHILD)) return W;
  return nullptr;
}

bool IsMouseDownMessage(Cardinal AMsg) {
  switch (AMsg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      return true;
    default: return false;
  }
}

void LockCMActivateMessages(bool ALock) {
  if (ALock)
    dxMessagesController()->LockMessages({CM_ACTIVATE, CM_DEACTIVATE});
  else
    dxMessagesController()->UnlockMessages({CM_ACTIVATE, CM_DEACTIVATE});
}

bool cxCanShowHint(TWinControl* AControl) {
  if (!Application->Active() || !AControl || !AControl->HandleAllocated() || !IsWindowVisible(AControl->Handle()))
    return false;
  POINT Cursor{};
  GetCursorPos(&Cursor);
  if (FindControl(WindowFromPoint(Cursor)) != AControl) return false;
  // The root: the topmost ancestor, or the first MDI child form on the way.
  TWinControl* Root = AControl;
  for (TWinControl* W = AControl; W; W = W->Parent()) {
    Root = W;
    if (auto* F = dynamic_cast<TCustomForm*>(W); F && F->FormStyle() == fsMDIChild) break;
  }
  auto* Form = dynamic_cast<TCustomForm*>(Root);
  if (!Form || Form->Active() || Form->FormStyle() == fsMDIForm) return true;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  if (!C->IsAnyVisible()) return false;
  TWinControl* Owner = C->Items(0)->GetOwnerControl();
  return Owner && Owner->HandleAllocated() && Form->HandleAllocated() && IsChild(Form->Handle(), Owner->Handle());
}

// ---------------------------------------------------------------------------
// Hooks

void CloseUnrelatedPopupsOnMouseClick(HWND AWnd, const TPoint& APoint, Cardinal AMsg, bool& AHandled) {
  AHandled = false;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  const TShiftState Shift = KeyboardStateToShiftState();
  for (Integer I = 0; I < C->Count();) {
    TcxCustomPopupWindow* P = C->Items(I);
    TCustomForm* PopupForm = P;
    if ((P->CaptureFocus() && !PopupForm->Active()) || HasNativeHandle(P, AWnd, true)) {
      ++I;
      continue;
    }
    TWinControl* Owner = P->GetOwnerControl();
    TCustomForm* OwnerForm = Owner ? GetParentForm(Owner) : nullptr;
    auto* OwnerPopup = dynamic_cast<TcxCustomPopupWindow*>(OwnerForm);
    if (CheckParentsNativeHandle(Owner, AWnd) || (OwnerPopup && !OwnerPopup->Visible())) {
      const bool OnOwner = (AMsg == WM_LBUTTONDOWN || AMsg == WM_LBUTTONDBLCLK) && HasNativeHandle(Owner, AWnd, true) &&
                           cxPtInRect(P->OwnerScreenBounds(), APoint);
      const bool Ignore = P->NeedIgnoreMouseMessageAfterCloseUp(AWnd, AMsg, Shift, APoint);
      if (OnOwner) {
        AHandled = Ignore;
        if (Ignore) P->SetJustClosed(true);
      } else if (!AHandled) {
        AHandled = Ignore;
      }
      {
        TCaptionInactivationLock Lock;
        TcxObjectLinkGuard Alive(P);
        P->LockDeactivate(true);
        P->CloseUp();
        if (Alive.Alive()) P->LockDeactivate(false);
      }
      if (OnOwner && (!Owner || IsDestroyingComponent(Owner) || !Owner->Visible())) AHandled = true;
      I = 0;
      continue;
    }
    if (OwnerForm && OwnerForm->FormStyle() == fsMDIChild && OwnerForm->HandleAllocated()) {
      // Only the owner's own frame counts: its MDI client, the frame and the
      // frame's other children.
      const HWND Client = GetParent(OwnerForm->WindowHandle());
      auto* Frame = dynamic_cast<TCustomForm*>(FindControl(GetParent(Client)));
      TCustomForm* TargetForm = GetParentForm(FindNearestControl(AWnd));
      const bool InFrame =
          Frame && Frame->ClientHandle() == Client &&
          (AWnd == Client || TargetForm == Frame ||
           (TargetForm && TargetForm->FormStyle() == fsMDIChild && TargetForm->HandleAllocated() &&
            GetParent(TargetForm->WindowHandle()) == Client));
      if (InFrame) {
        AHandled = AHandled || P->NeedIgnoreMouseMessageAfterCloseUp(AWnd, AMsg, Shift, APoint);
        P->CloseUp();
        I = 0;
        continue;
      }
    }
    ++I;
  }
}

void CloseUnrelatedPopupsOnGesture(HWND AWnd) {
  TcxPopupVisibleController* C = cxPopupVisibleController();
  for (Integer I = 0; I < C->Count();) {
    TcxCustomPopupWindow* P = C->Items(I);
    if ((P->CaptureFocus() && !static_cast<TCustomForm*>(P)->Active()) || HasNativeHandle(P, AWnd, true)) {
      ++I;
      continue;
    }
    P->CloseUp();
    I = 0;
  }
}

namespace {

void cxContainerMouseHook(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT& AHookResult) {
  if (ACode != HC_ACTION || !FPopupVisibleController || !FPopupVisibleController->IsAnyVisible()) return;
  if (!IsMouseDownMessage(Cardinal(AWParam))) return;
  const auto* Info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(ALParam);
  bool Handled = false;
  CloseUnrelatedPopupsOnMouseClick(Info->hwnd, TPoint{Info->pt.x, Info->pt.y}, Cardinal(AWParam), Handled);
  if (Handled) AHookResult = 1;
}

void cxContainerGetMessageHook(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT&) {
  if (ACode != HC_ACTION || AWParam != PM_REMOVE) return;
  auto* Msg = reinterpret_cast<MSG*>(ALParam);
  if (Msg->message != WM_SYSKEYDOWN || !FPopupVisibleController || !FPopupVisibleController->IsAnyVisible()) return;
  TcxCustomPopupWindow* Last = FPopupVisibleController->Items(FPopupVisibleController->Count() - 1);
  if ((!Last->CaptureFocus() || !Last->ModalMode()) && !Last->IsSysKeyAccepted(Word(Msg->wParam)))
    Msg->message = WM_NULL;
}

bool IsPopupAlive(TcxCustomPopupWindow* P) {
  TWinControl* Owner = P->GetOwnerControl();
  return !IsDestroyingComponent(P) && Owner && !IsDestroyingComponent(Owner) && Owner->HandleAllocated();
}

// Focus between forms nested in one another: the inner form's controls get
// CM_ENTER/CM_EXIT as if the forms were one.
void CheckNestedFormsFocus(HWND AWnd, Cardinal AMsg, HWND AOther) {
  TWinControl* Target = FindControl(AWnd);
  TWinControl* Other = FindControl(AOther);
  if (!Target || !Other) return;
  TCustomForm* TargetForm = GetParentForm(Target, false);
  TCustomForm* OtherForm = GetParentForm(Other, false);
  // Only existing windows: asking a form being freed for its handle would
  // make it a new one.
  if (!TargetForm || !OtherForm || TargetForm == OtherForm || !OtherForm->HandleAllocated() ||
      !TargetForm->HandleAllocated() || IsDestroyingComponent(TargetForm) || IsDestroyingComponent(OtherForm))
    return;
  const HWND TargetWnd = TargetForm->WindowHandle(), OtherWnd = OtherForm->WindowHandle();
  TCustomForm* Inner = IsChild(OtherWnd, TargetWnd) ? TargetForm : IsChild(TargetWnd, OtherWnd) ? OtherForm : nullptr;
  if (!Inner || Inner->FormStyle() == fsMDIChild) return;
  for (TWinControl* W = Target; W && !dynamic_cast<TCustomForm*>(W); W = W->Parent())
    dxPerformMessageByQueue(W, AMsg == WM_SETFOCUS ? CM_ENTER : CM_EXIT);
}

void cxContainerWndProcHook(Integer ACode, WPARAM, LPARAM ALParam, LRESULT&) {
  if (ACode != HC_ACTION) return;
  auto* Msg = reinterpret_cast<CWPSTRUCT*>(ALParam);
  Cardinal Message = Msg->message;
  // A few compares while nothing is locked and no popup is open.
  if (dxMessagesController()->IsMessageLocked(Message)) {
    dxMessagesController()->BlockLockedMessage(Msg->hwnd, Message);
    return;
  }
  if ((Message == WM_SETFOCUS || Message == WM_KILLFOCUS) && Msg->wParam)
    CheckNestedFormsFocus(Msg->hwnd, Message, HWND(Msg->wParam));
  if (!FPopupVisibleController || !FPopupVisibleController->IsAnyVisible()) return;
  TcxPopupVisibleController* C = FPopupVisibleController;
  switch (Message) {
    case WM_NCACTIVATE:
      if (Msg->wParam) break;
      if (FCaptionInactivationLocked) {
        dxMessagesController()->BlockMessage(Msg->hwnd);
        break;
      }
      for (Integer I = 0; I < C->Count(); ++I) {
        TWinControl* Owner = C->Items(I)->GetOwnerControl();
        TCustomForm* F = Owner ? GetParentForm(Owner) : nullptr;
        if (F && F->HandleAllocated() && F->Handle() == Msg->hwnd) {
          dxMessagesController()->BlockMessage(Msg->hwnd);
          break;
        }
      }
      break;
    case WM_ACTIVATEAPP:
      if (Msg->wParam) break;
      for (Integer I = 0; I < C->Count();) {
        TcxCustomPopupWindow* P = C->Items(I);
        TWinControl* Owner = P->GetOwnerControl();
        TCustomForm* F = Owner ? GetParentForm(Owner) : nullptr;
        if (F && F->HandleAllocated()) PostMessageW(F->Handle(), WM_NCACTIVATE, WPARAM(FALSE), 0);
        if (!(P->CaptureFocus() && static_cast<TCustomForm*>(P)->Active()) && P->HandleAllocated() &&
            IsWindowEnabled(P->Handle())) {
          P->CloseUp();
          if (auto* Container = dynamic_cast<TcxContainer*>(Owner)) Container->FocusChanged();
          I = 0;
          continue;
        }
        ++I;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      for (Integer I = 0; I < C->Count();) {
        TcxCustomPopupWindow* P = C->Items(I);
        TWinControl* Owner = P->GetOwnerControl();
        if (IsPopupAlive(P) && P->HandleAllocated() && Owner->Handle() == Msg->hwnd && !IsWindowVisible(Msg->hwnd)) {
          P->CloseUp();
          I = 0;
          continue;
        }
        ++I;
      }
      break;
    case WM_SHOWWINDOW:
      if (Msg->wParam) break;
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (IsPopupAlive(P) && P->HandleAllocated() && IsRelatedWindow(Msg->hwnd, P->Handle())) {
          for (Integer J = C->Count() - 1; J >= I; --J)
            if (J < C->Count()) C->Items(J)->CloseUp();
          break;
        }
      }
      break;
    case WM_CLOSE:
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (IsDestroyingComponent(P)) continue;
        TWinControl* Owner = P->GetOwnerControl();
        if (P->HandleAllocated() && P->Handle() == Msg->hwnd) {
          TcxObjectLinkGuard Alive(P);
          if (P->CloseQuery()) P->CloseUp();
          if (Alive.Alive() && !C->IsVisible(P) && P->CaptureFocus() && Owner && !IsDestroyingComponent(Owner) &&
              Owner->HandleAllocated())
            if (HWND W = FindFirstNonChildParentWindow(Owner->Handle())) SendMessageW(W, WM_CLOSE, 0, 0);
          break;
        }
        if (P->CaptureFocus()) continue;
        if (Owner && !IsDestroyingComponent(Owner)) {
          TCustomForm* F = GetParentForm(Owner);
          if (!F || !F->HandleAllocated() || F->Handle() == Msg->hwnd) P->CloseUp();
          break;
        }
      }
      break;
    case WM_DESTROY:
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (!IsDestroyingComponent(P) && P->HandleAllocated() && P->Handle() == Msg->hwnd) {
          TcxObjectLinkGuard Alive(P);
          P->Close();
          // The window goes whatever Close decided: a popup left listed as
          // open could never be opened again.
          if (Alive.Alive() && C->IsVisible(P)) P->CloseUp();
          if (Alive.Alive() && !C->IsVisible(P) && !IsDestroyingComponent(P) && P->TerminateOnDestroy())
            Application->Terminate();
          break;
        }
      }
      break;
    case WM_GESTURE: CloseUnrelatedPopupsOnGesture(Msg->hwnd); break;
    default: break;
  }
}

}  // namespace

void SetHooks() {
  if (FHooksSet) return;
  dxSetHook(htWndProc, &cxContainerWndProcHook);
  dxSetHook(htGetMessage, &cxContainerGetMessageHook);
  dxSetHook(htMouse, &cxContainerMouseHook);
  FHooksSet = true;
}

void RemoveHooks() {
  if (!FHooksSet) return;
  FHooksSet = false;
  dxReleaseHook(&cxContainerWndProcHook);
  dxReleaseHook(&cxContainerGetMessageHook);
  dxReleaseHook(&cxContainerMouseHook);
}

// ---------------------------------------------------------------------------
// TcxCustomInnerListBox

NV_MESSAGE_MAP(TcxCustomInnerListBox) {
  M.On<&TcxCustomInnerListBox::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&TcxCustomInnerListBox::WMSetFocus>(WM_SETFOCUS);
  M.On<&TcxCustomInnerListBox::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TcxCustomInnerListBox::WMNCCalcSize>(WM_NCCALCSIZE);
  M.On<&TcxCustomInnerListBox::WMNCPaint>(WM_NCPAINT);
  M.On<&TcxCustomInnerListBox::WMPrint>(WM_PRINT);
  M.On<&TcxCustomInnerListBox::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TcxCustomInnerListBox::WMSetRedraw>(WM_SETREDRAW);
  M.On<&TcxCustomInnerListBox::WMLButtonDown>(WM_LBUTTONDOWN);
  M.On<&TcxCustomInnerListBox::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TcxCustomInnerListBox::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&TcxCustomInnerListBox::CNDrawItem>(CN_DRAWITEM);
}

void TcxCustomInnerListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FCanvas = New<TcxCanvas>(inherited::Canvas());
  auto MakeBar = [&](TScrollBarKind AKind, void (TcxCustomInnerListBox::*AHandler)(TObject*, TScrollCode, Integer&)) {
    auto* Bar = New<TcxScrollBar>(this);
    Bar->FreeNotification(this);
    Bar->SetKind(AKind);
    Bar->OnScroll = TScrollEvent(this, AHandler);
    Bar->SetSmallChange(1);
    Bar->SetVisible(false);
    return Bar;
  };
  FHScrollBar = MakeBar(sbHorizontal, &TcxCustomInnerListBox::HScrollHandler);
  FVScrollBar = MakeBar(sbVertical, &TcxCustomInnerListBox::VScrollHandler);
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxCustomInnerListBox::LookAndFeelChanged);
  FHScrollBar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  FVScrollBar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  SetBorderStyle(bsNone);
  SetControlStyle((ControlStyle() - csOpaque) + csDoubleClicks + csOverrideStylePaint);
  SetParentColor(false);
  SetParentFont(true);
}

void TcxCustomInnerListBox::Destroy() {
  // Shown bars are children of the list box's parent, which frees them.
  if (FHScrollBar && !FHScrollBar->Parent()) FreeAndNil(FHScrollBar);
  if (FVScrollBar && !FVScrollBar->Parent()) FreeAndNil(FVScrollBar);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TcxCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

void TcxCustomInnerListBox::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

bool TcxCustomInnerListBox::ItemVisible(Integer Index) {
  const TRect R = ItemRect(Index), Client{0, 0, Width(), Height()};
  const TPoint Corners[] = {{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}};
  for (const TPoint& P : Corners)
    if (P.X >= Client.Left && P.X < Client.Right && P.Y >= Client.Top && P.Y < Client.Bottom) return true;
  return false;
}

bool TcxCustomInnerListBox::AreScrollBarsVisible() const {
  return FHScrollBar && FVScrollBar && FHScrollBar->Visible() && FVScrollBar->Visible();
}

TRect TcxCustomInnerListBox::GetSizeGripRect() {
  if (!AreScrollBarsVisible() || !Parent() || !HandleAllocated()) return TRect{};
  const TPoint P = Parent()->ClientToScreen(TPoint{FVScrollBar->Left(), FHScrollBar->Top()});
  RECT W;
  GetWindowRect(Handle(), &W);
  const Integer X = P.X - W.left, Y = P.Y - W.top;
  return TRect{X, Y, X + FVScrollBar->Width(), Y + FHScrollBar->Height()};
}

void TcxCustomInnerListBox::DrawSizeGrip() {
  if (!FContainer || !UsecxScrollBars() || !AreScrollBarsVisible() || !HandleAllocated()) return;
  const TRect R = GetSizeGripRect();
  if (IsRectEmpty(AsRECT(R))) return;
  // Into the list box's own window: the container's inner control may be
  // another window (a drop-down's list serves the edit that opened it).
  HDC DC = GetWindowDC(Handle());
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(FContainer->Style()->LookAndFeel()->Painter()->DefaultSizeGripAreaColor()));
  FillRect(DC, AsRECT(R), Brush);
  DeleteObject(Brush);
  ReleaseDC(Handle(), DC);
}

void TcxCustomInnerListBox::PlaceScrollBar(TcxScrollBar* ABar, LONG AObjectId, Integer ABarKind) {
  if (!ABar) return;
  bool Shown = false;
  SCROLLBARINFO Info{};
  if (Parent() && cxGetScrollBarInfo(Handle(), AObjectId, Info) &&
      !(Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
    ABar->SetEnabled(!(Info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && Parent()->Enabled());
    const TPoint TopLeft = Parent()->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
    const Integer W = Info.rcScrollBar.right - Info.rcScrollBar.left, H = Info.rcScrollBar.bottom - Info.rcScrollBar.top;
    Shown = TopLeft.X >= 0 && TopLeft.Y >= 0 && W <= Width() && H <= Height();
    if (Shown) {
      // Only real changes: each move echoes back through the parent's layout.
      const TRect R{TopLeft.X, TopLeft.Y, TopLeft.X + W, TopLeft.Y + H};
      if (ABar->BoundsRect() != R) ABar->SetBoundsRect(R);
      if (ABar->Parent() != Parent() || !ABar->Visible()) {
        ++FScrollBarsLockCount;
        TFinally Unlock([&] { --FScrollBarsLockCount; });
        ABar->SetParent(Parent());
        ABar->SetCtl3D(false);
        ABar->BringToFront();
      }
    }
  }
  if (!Shown && ABar->BoundsRect() != TRect{}) ABar->SetBounds(0, 0, 0, 0);
  if (ABar->Visible() != Shown) ABar->SetVisible(Shown);
  if (!Shown) return;
  SCROLLINFO SI{};
  SI.cbSize = sizeof SI;
  SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(Handle(), ABarKind, &SI);
  ABar->SetScrollParams(SI.nMin, SI.nMax, SI.nPos, std::min(Integer(SI.nPage), Integer(SI.nMax)), true);
}

void TcxCustomInnerListBox::SetExternalScrollBarsParameters() {
  if (IsDestroyingLB() || FScrollBarsLockCount > 0 || !UsecxScrollBars() || FIsRedrawLocked || !HandleAllocated())
    return;
  FScrollBarsCalculating = true;
  TFinally Done([&] { FScrollBarsCalculating = false; });
  PlaceScrollBar(FHScrollBar, OBJID_HSCROLL, SB_HORZ);
  PlaceScrollBar(FVScrollBar, OBJID_VSCROLL, SB_VERT);
}

void TcxCustomInnerListBox::HScrollHandler(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!FHScrollBar || !FHScrollBar->HandleAllocated()) return;
  TMessage M{WM_HSCROLL, WPARAM(MAKEWPARAM(Word(ScrollCode), Word(ScrollPos))), LPARAM(FHScrollBar->Handle()), 0};
  inherited::DefaultHandler(M);
  ScrollPos = GetScrollPos(Handle(), SB_HORZ);
}

void TcxCustomInnerListBox::VScrollHandler(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!FVScrollBar || !FVScrollBar->HandleAllocated()) return;
  switch (ScrollCode) {
    case scLineUp: SetTopIndex(TopIndex() - 1); break;
    case scLineDown: SetTopIndex(TopIndex() + 1); break;
    case scPosition:
    case scTrack:
      SetTopIndex(ScrollPos);
      ScrollPos = GetScrollPos(Handle(), SB_VERT);
      break;
    default: {
      TMessage M{WM_VSCROLL, WPARAM(MAKEWPARAM(Word(ScrollCode), Word(ScrollPos))), LPARAM(FVScrollBar->Handle()), 0};
      inherited::DefaultHandler(M);
      ScrollPos = GetScrollPos(Handle(), SB_VERT);
    }
  }
}

void TcxCustomInnerListBox::WndProc(TMessage& Message) {
  if (FContainer && (Message.Msg == CN_KEYDOWN || Message.Msg == CN_SYSKEYDOWN) &&
      FContainer->InnerControlMenuHandler(Message))
    return;
  inherited::WndProc(Message);
  switch (Message.Msg) {
    case WM_SETREDRAW:
      if (!Message.WParam) break;
      [[fallthrough]];
    case WM_WINDOWPOSCHANGED: case WM_HSCROLL: case WM_VSCROLL: case LB_ADDSTRING: case LB_INSERTSTRING:
    case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETCURSEL: case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX: case LB_SETCARETINDEX: case WM_MOUSEWHEEL: case CM_WININICHANGE:
      SetExternalScrollBarsParameters();
      break;
    default: break;
  }
}

void TcxCustomInnerListBox::DestroyWindowHandle() {
  FIsRedrawLocked = false;
  inherited::DestroyWindowHandle();
}

void TcxCustomInnerListBox::DefaultHandler(TMessage& Message) {
  if (FContainer && FContainer->InnerControlDefaultHandler(Message)) return;
  inherited::DefaultHandler(Message);
}

bool TcxCustomInnerListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (FContainer && FContainer->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
}

TPopupMenu* TcxCustomInnerListBox::GetPopupMenu() {
  if (FContainer)
    if (TPopupMenu* M = FContainer->GetPopupMenu()) return M;
  return inherited::GetPopupMenu();
}

void TcxCustomInnerListBox::Click() {
  inherited::Click();
  if (FVScrollBar) FVScrollBar->SetPosition(TopIndex());
  if (FContainer) FContainer->Click();
}

void TcxCustomInnerListBox::DblClick() {
  inherited::DblClick();
  if (FContainer) FContainer->DblClick();
}

void TcxCustomInnerListBox::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (FContainer) FContainer->DragOver(Source, Left() + X, Top() + Y, State, Accept);
}

void TcxCustomInnerListBox::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (FContainer) FContainer->DragDrop(Source, Left() + X, Top() + Y);
}

void TcxCustomInnerListBox::KeyDown(Word& Key, TShiftState Shift) {
  if (FContainer) FContainer->KeyDown(Key, Shift);
  if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TcxCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  if (FContainer) FContainer->KeyUp(Key, Shift);
  if (Key != 0) inherited::KeyUp(Key, Shift);
}

void TcxCustomInnerListBox::KeyPress(Char& Key) {
  if (Key == u'\t') Key = 0;
  if (FContainer && Key != 0) FContainer->KeyPress(Key);
  if (Key == u'\r') Key = 0;
  if (Key != 0 && OnKeyPress) OnKeyPress(this, Key);
  if (Key != 0) DoAutoComplete(Key);
}

void TcxCustomInnerListBox::DoAutoComplete(Char& Key) {
  if (!AutoComplete()) return;
  const Cardinal Now = GetTickCount();
  if (Now - FPrevKeyPressTime >= AutoCompleteDelay()) FAutoCompleteFilter.clear();
  FPrevKeyPressTime = Now;
  if (Key == u'\b') {
    // A whole surrogate pair goes at once.
    if (!FAutoCompleteFilter.empty()) {
      const Char Last = FAutoCompleteFilter.back();
      FAutoCompleteFilter.pop_back();
      if (Last >= 0xDC00 && Last <= 0xDFFF && !FAutoCompleteFilter.empty() && FAutoCompleteFilter.back() >= 0xD800 &&
          FAutoCompleteFilter.back() <= 0xDBFF)
        FAutoCompleteFilter.pop_back();
    }
  } else if (Key >= 0xD800 && Key <= 0xDBFF) {
    // A lead surrogate: its trail waits in the queue.
    FAutoCompleteFilter.push_back(Key);
    MSG Msg;
    if (HandleAllocated() && PeekMessageW(&Msg, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE))
      FAutoCompleteFilter.push_back(Char(Msg.wParam));
    Key = 0;
  } else if (Key >= u' ') {
    FAutoCompleteFilter.push_back(Key);
  }
  if (FAutoCompleteFilter.empty()) {
    if (Count() > 0) SetItemIndex(0);
    Click();
  } else {
    Integer Found = -1;
    if (IsVirtual()) {
      Found = DoFindData(FAutoCompleteFilter);
    } else if (HandleAllocated()) {
      const std::wstring W = StringToWide(FAutoCompleteFilter);
      Found = Integer(SendMessageW(Handle(), LB_FINDSTRING, WPARAM(-1), LPARAM(W.c_str())));
      if (Found == LB_ERR) Found = -1;
    }
    if (Found >= 0) {
      if (MultiSelect()) {
        ClearSelection();
        SendMessageW(Handle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(Found, Found));
      }
      SetItemIndex(Found);
      Click();
    }
    if (Key != u'\b' && Key != u'\r' && Key != 27) Key = 0;
  }
}

void TcxCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (FContainer && FContainer->InnerControlMouseDown()) {
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseDown(Button, Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FContainer) {
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseMove(Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (FContainer) {
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseUp(Button, Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseLeave(TControl*) {
  if (FContainer) FContainer->ShortRefreshContainer(true);
}

void TcxCustomInnerListBox::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Message.Result |= DLGC_WANTCHARS;
  if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
}

void TcxCustomInnerListBox::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FContainer && !FContainer->IsDestroying() && !IsDestroyingLB() &&
      !(FContainer->HandleAllocated() && HWND(Message.WParam) == FContainer->Handle()))
    FContainer->FocusChanged();
}

void TcxCustomInnerListBox::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FContainer && !FContainer->IsDestroying()) FContainer->FocusChanged();
}

void TcxCustomInnerListBox::WMNCCalcSize(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!FScrollBarsCalculating) SetExternalScrollBarsParameters();
}

void TcxCustomInnerListBox::WMNCPaint(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (UsecxScrollBars() && AreScrollBarsVisible()) DrawSizeGrip();
}

void TcxCustomInnerListBox::WMPrint(TMessage& Message) {
  if (UsecxScrollBars() && (Message.LParam & PRF_NONCLIENT)) {
    Message.LParam &= ~LPARAM(PRF_NONCLIENT);
    DrawSizeGrip();
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerListBox::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (IsDestroyingLB() || !AreScrollBarsVisible() || !HandleAllocated()) return;
  TRect R = GetSizeGripRect();
  if (IsRectEmpty(AsRECT(R))) return;
  // The update region of WM_NCPAINT is in screen coordinates.
  RECT W;
  GetWindowRect(Handle(), &W);
  OffsetRect(AsRECT(R), W.left, W.top);
  HRGN Rgn = CreateRectRgnIndirect(AsRECT(R));
  SendMessageW(Handle(), WM_NCPAINT, WPARAM(Rgn), 0);
  DeleteObject(Rgn);
}

void TcxCustomInnerListBox::WMSetRedraw(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FIsRedrawLocked = Message.WParam == 0;
}

void TcxCustomInnerListBox::WMLButtonDown(TMessage& Message) {
  if (!FContainer || DragMode() != dmAutomatic || FContainer->IsDesigning()) {
    InheritedMessage<inherited>(Message);
    return;
  }
  // The container drags; the list box only selects meanwhile.
  SetDragMode(dmManual);
  TFinally Restore([&] { SetDragMode(dmAutomatic); });
  const TShiftState Shift = KeyboardStateToShiftState();
  const Integer Item = ItemAtPos(TPoint{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))}, true);
  const bool ShiftOnly = Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
  if (MultiSelect() && Item >= 0 && Selected(Item) && !ShiftOnly) {
    FContainer->BeginDrag(false, -1);
    return;
  }
  InheritedMessage<inherited>(Message);
  if (!(MultiSelect() && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)))) FContainer->BeginDrag(false, -1);
}

void TcxCustomInnerListBox::CMMouseEnter(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseEnter(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomInnerListBox::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomInnerListBox::CNDrawItem(TWMDrawItem& Message) {
  DRAWITEMSTRUCT& D = *Message.DrawItemStruct;
  TCanvas* C = inherited::Canvas();
  C->SetHandle(D.hDC);
  TFinally Release([&] { C->SetHandle(nullptr); });
  C->Font()->Assign(Font());
  C->Brush()->Assign(Brush());
  const TRect R{D.rcItem.left, D.rcItem.top, D.rcItem.right, D.rcItem.bottom};
  TOwnerDrawState State;
  if (D.itemState & ODS_SELECTED) {
    State += odSelected;
    C->Brush()->SetColor(clHighlight);
    C->Font()->SetColor(clHighlightText);
  }
  if (D.itemState & ODS_FOCUS) State += odFocused;
  if (Integer(D.itemID) < 0)
    C->FillRect(R);
  else
    DrawItem(Integer(D.itemID), R, State);
  if ((D.itemState & ODS_FOCUS) && NeedDrawFocusRect()) C->DrawFocusRect(R);
  Message.Result = 1;
}

// ---------------------------------------------------------------------------

namespace {
void Initialization() {
  SetUsecxScrollBars();
  // A style controller is a component that sits among the controls.
  GroupDescendentsWith(TcxStyleController::StaticClass(), TControl::StaticClass());
  if (!FSetHooksOnlyWhenPopupsAreVisible) SetHooks();
  cxGetParentWndForDocking = &GetPopupOwnerControl;
}
void Finalization() {
  cxGetParentWndForDocking = nullptr;
  RemoveHooks();
  FreeAndNil(FPopupVisibleController);
  FGetScrollBarInfo = nullptr;
}
}  // namespace

const TdxModule cxContainerModule = {u"cxContainer", &Initialization, &Finalization};
