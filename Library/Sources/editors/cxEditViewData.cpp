// The edit view data: creation and its cached settings, the container state,
// the border and client extents, colours and the size of an editor.
// Button layout and native button parts are not laid out here yet: an
// editor with visible buttons gets none in its view info.
#include "cxEdit.h"

#include "dxThemeManager.h"

namespace {
const TRect EditContentDefaultOffsets[2] = {TRect{1, 1, 1, 3}, TRect{1, 1, 1, 1}};
const TcxEditButtonStyle ButtonStyleByBorderStyle[] = {btsSimple, btsHotFlat, bts3D, btsFlat,
                                                       bts3D,     btsUltraFlat, btsOffice11};
const TcxEditButtonStyle ButtonStyleByLookAndFeelKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
const TcxEditPopupBorderStyle PopupBorderStyleByBorderStyle[] = {epbsFlat,   epbsSingle, epbsSingle, epbsFlat,
                                                                 epbsSingle, epbsSingle, epbsSingle};
const TcxEditPopupBorderStyle InplacePopupBorderStyleByKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};

bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
}  // namespace

bool TcxCustomEditViewData::TMeta::IsNativeStyle(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel && AreVisualStylesMustBeUsed(ALookAndFeel->NativeStyle(), totEdit);
}

void TcxCustomEditViewData::Create(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle,
                                   bool AIsInplace) {
  inherited::Create();
  FIsInplace = AIsInplace;
  FProperties = AProperties;
  FStyle = AStyle;
  Initialize();
  SelTextColor = clDefault;
  SelBackgroundColor = clDefault;
  InitCacheData();
}

void TcxCustomEditViewData::Initialize() {
  ContentOffset = TRect{};
  Enabled = true;
}

void TcxCustomEditViewData::InitCacheData() {
  ButtonVisibleCount = FProperties->Buttons()->VisibleCount();
  IsValueSource = FProperties->GetEditValueSource(false) == evsValue;
  TcxEditAlignment* A = FProperties->Alignment();
  HorzAlignment = A->Horz();
  VertAlignment = A->Vert();
  NativeStyle = FStyle && ClassMeta()->IsNativeStyle(FStyle->LookAndFeel());
  InitEditContentParams(EditContentParams);
}

void TcxCustomEditViewData::InitEditContentParams(TcxEditContentParams& AParams) {
  AParams.Offsets = GetEditContentDefaultOffsets();
  AParams.SizeCorrection.cx = 3 - AParams.Offsets.Left - AParams.Offsets.Right;
  AParams.SizeCorrection.cy = NativeStyle && FIsInplace && FProperties->Buttons()->Count() > 0 ? 1 : 0;
  AParams.ExternalBorderBounds = TRect{};
  AParams.Options = {ecoOffsetButtonContent};
}

TRect TcxCustomEditViewData::GetEditContentDefaultOffsets() { return EditContentDefaultOffsets[FIsInplace ? 1 : 0]; }

TcxEditPaintOptions TcxCustomEditViewData::CalculatePaintOptions() {
  TcxEditPaintOptions R = PaintOptions;
  if (!IsEmptyRect(EditContentParams.ExternalBorderBounds)) R += TcxEditPaintOptions{epoHasExternalBorder};
  if (EditContentParams.Options.Contains(ecoShowFocusRectWhenInplace))
    R += TcxEditPaintOptions{epoShowFocusRectWhenInplace};
  return R;
}

TcxContainerState TcxCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P,
                                                           TcxMouseButton Button, TShiftState, bool) {
  if (!Enabled) return {csDisabled};
  if (IsDesigning) return {csNormal};
  TcxContainerState R = Focused ? TcxContainerState{csActive} : TcxContainerState{csNormal};
  TRect Visible;
  if (FEdit)
    Visible = FEdit->VisibleBounds();
  else
    Visible = TRect{ABounds.Left + ContentOffset.Left, ABounds.Top + ContentOffset.Top,
                    ABounds.Right - ContentOffset.Right, ABounds.Bottom - ContentOffset.Bottom};
  if (PtInRect(Visible, P) && (Button == cxmbNone || (FEdit && FEdit->IsCaptureMouse())))
    R += TcxContainerState{csHotTrack};
  return R;
}

Integer TcxCustomEditViewData::GetEditNativeState(TcxCustomEditViewInfo* AViewInfo) {
  if (!Enabled) return 4;
  if (AViewInfo->ContainerState.Contains(csHotTrack)) return 2;
  if (Focused) return 5;
  if (FProperties->ReadOnly()) return 6;
  return 1;
}

TSize TcxCustomEditViewData::InternalGetEditConstantPartSize(TcxCanvas*, bool, const TcxEditSizeProperties&,
                                                             TSize& MinContentSize,
                                                             TcxCustomEditViewInfo* AViewInfo) {
  MinContentSize = TSize{0, 0};
  if (IsEmptyRect(AViewInfo->Bounds) || IsEmptyRect(AViewInfo->ClientRect)) {
    const TRect E = GetClientExtent(nullptr, AViewInfo);
    return TSize{E.Left + E.Right, E.Top + E.Bottom};
  }
  return TSize{cxRectWidth(AViewInfo->Bounds) - cxRectWidth(AViewInfo->ClientRect),
               cxRectHeight(AViewInfo->Bounds) - cxRectHeight(AViewInfo->ClientRect)};
}

void TcxCustomEditViewData::Calculate(TcxCanvas*, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                      TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  Shift = Shift * TShiftState{ssLeft, ssRight, ssMiddle, ssDouble, ssCommand, ssHorizontal};
  AViewInfo->ContainerState = GetContainerState(ABounds, P, Button, Shift, AIsMouseEvent);
  Selected = ContainerState.Contains(csActive) || ContainerState.Contains(csHotTrack);
  if (IsDesigning || FIsInplace || !FStyle->HotTrack())
    AViewInfo->HotState = chsNoHotTrack;
  else
    AViewInfo->HotState = Selected ? chsSelected : chsNormal;
  if (FEdit) FStyle = FEdit->ActiveStyle();
  AViewInfo->BorderStyle =
      FIsInplace || !NativeStyle ? GetBorderStyle() : TcxEditBorderStyle(FStyle->BaseStyle()->BorderStyle());
  AViewInfo->TcxContainerViewInfo::BorderStyle = TcxContainerBorderStyle(AViewInfo->BorderStyle);
  ContainerState = AViewInfo->ContainerState;
  AViewInfo->EditProperties = FProperties;
  ButtonsOnlyStyle = FIsInplace ? ABounds.Right != 32000 && FProperties->ButtonsViewStyle() != bvsNormal
                                : FProperties->ButtonsViewStyle() == bvsButtonsOnly;
  AViewInfo->UpdateStyle(FStyle);
  AViewInfo->Bounds = ABounds;
  AViewInfo->Enabled = Enabled;
  AViewInfo->Focused = Focused;
  AViewInfo->HasBackground = FEdit && FEdit->HasBackground();
  AViewInfo->HasInnerEdit = InnerEdit && InnerEdit->GetControl()->Visible();
  AViewInfo->IsDesigning = IsDesigning;
  AViewInfo->IsInplace = FIsInplace;
  AViewInfo->IsSelected = IsSelected;
  AViewInfo->PaintOptions = CalculatePaintOptions();
  AViewInfo->Edges = FStyle->Edges();
  AViewInfo->FErrorData->Reset();
  AViewInfo->FNeedShowErrorIcon = false;
  if (FEdit && !FIsInplace) {
    TcxEditValidateInfo* E = AViewInfo->FErrorData;
    E->SetErrorType(FEdit->ValidationError() ? eetError : eetNone);
    if (!FProperties->ErrorIcon()->Empty()) E->ErrorIcon()->Assign(FProperties->ErrorIcon());
    E->SetErrorText(FEdit->ValidationErrorText());
    AViewInfo->FNeedShowErrorIcon = E->IsError() &&
                                    FProperties->ValidationOptions().Contains(evoShowErrorIcon) &&
                                    !E->ErrorIcon()->Empty();
  }
  AViewInfo->Font = FStyle->DirectAccessMode() ? FStyle->Font() : FStyle->VisibleFont();
  AViewInfo->Shadow = !FIsInplace && HasShadow();
  AViewInfo->WindowHandle = WindowHandle;
  CalculateViewInfo(AViewInfo, AIsMouseEvent);
  CalculateButtonsViewInfo(nullptr, AViewInfo->EditorBounds(), P, Button, Shift, AViewInfo, AIsMouseEvent);
  const TRect C = GetClientExtent(nullptr, AViewInfo);
  const TRect& EB = AViewInfo->EditorBounds();
  AViewInfo->ClientRect = TRect{EB.Left + C.Left, EB.Top + C.Top, EB.Right - C.Right, EB.Bottom - C.Bottom};
  AViewInfo->InnerEditRect = AViewInfo->HasInnerEdit ? InnerEdit->GetControl()->BoundsRect() : AViewInfo->ClientRect;
  TcxEditPopupBorderStyle PBS = FStyle->PopupBorderStyle();
  if (PBS == epbsDefault && FEdit) {
    if (FIsInplace)
      PBS = InplacePopupBorderStyleByKind[FStyle->LookAndFeel()->Kind()];
    else
      PBS = PopupBorderStyleByBorderStyle[AViewInfo->BorderStyle];
  }
  AViewInfo->PopupBorderStyle = PBS;
  CheckStartButtonsFading(AViewInfo);
}

void TcxCustomEditViewData::CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, bool) {
  AViewInfo->SetCalculated(true);
  AViewInfo->NativeStyle = NativeStyle;
  AViewInfo->NativeState = NativeStyle ? GetEditNativeState(AViewInfo) : 0;
  if (FEdit) AViewInfo->Transparent = FEdit->IsTransparent();
  AViewInfo->FEditorBounds = AViewInfo->Bounds;
  if (AViewInfo->FNeedShowErrorIcon) {
    TRect& E = AViewInfo->FErrorBounds;
    E = AViewInfo->Bounds;
    if (!AViewInfo->Edit()) ++E.Left;
    E.Right = E.Left + AViewInfo->FErrorData->ErrorIcon()->Width() + 3;
    AViewInfo->FEditorBounds.Left = E.Right;
  } else {
    AViewInfo->FErrorBounds = TRect{};
  }
  AViewInfo->BorderExtent = GetBorderExtent();
  AViewInfo->BorderWidth = GetContainerBorderWidth(TcxContainerBorderStyle(AViewInfo->BorderStyle));
  const TRect& EB = AViewInfo->FEditorBounds;
  const TRect& X = AViewInfo->BorderExtent;
  AViewInfo->BorderRect = TRect{EB.Left + X.Left, EB.Top + X.Top, EB.Right - X.Right, EB.Bottom - X.Bottom};
  AViewInfo->ShadowRect = AViewInfo->BorderRect;
  AViewInfo->HasContentOffsets = ContentOffset != TRect{};
  if (!FIsInplace) AViewInfo->BorderColor = GetBorderColor();
  TColor Back = clDefault, Text = clDefault;
  GetColorSettings(AViewInfo, Back, Text);
  AViewInfo->SetBackgroundColor(Back);
  AViewInfo->TextColor = Text;
}

TcxEditBorderStyle TcxCustomEditViewData::GetBorderStyle() {
  if (FIsInplace) return ebsNone;
  const TcxEditBorderStyle S = FStyle->EditBorderStyle();
  return S == ebsUltraFlat || S == ebsOffice11 ? ebsSingle : S;
}

TRect TcxCustomEditViewData::GetBorderExtentByEdges(Integer ABorderWidth) {
  const TcxBorders E = FStyle->Edges();
  return TRect{E.Contains(bLeft) ? ABorderWidth : 0, E.Contains(bTop) ? ABorderWidth : 0,
               E.Contains(bRight) ? ABorderWidth : 0, E.Contains(bBottom) ? ABorderWidth : 0};
}

TRect TcxCustomEditViewData::GetBorderExtentByPainter() {
  if (FStyle->EditBorderStyle() == ebsNone && !FStyle->TransparentBorder()) return TRect{};
  TcxCustomLookAndFeelPainter* Painter = FStyle->LookAndFeel()->Painter();
  const TcxContainerBorderStyle S =
      FStyle->EditBorderStyle() == ebsNone ? cbsThick : TcxContainerBorderStyle(GetBorderStyle());
  return GetBorderExtentByEdges(Painter->GetContainerBorderWidth(S));
}

TRect TcxCustomEditViewData::GetBorderExtent() {
  if (FIsInplace) return ContentOffset;
  TRect R;
  const bool NoBorder = FStyle->EditBorderStyle() == ebsNone;
  if (FStyle->LookAndFeel()->SkinPainter())
    R = GetBorderExtentByPainter();
  else if (NoBorder && FStyle->TransparentBorder())
    R = cxContainerDefaultBorderExtent;
  else if (NoBorder || (FEdit && FEdit->IsTransparent()) ||
           (NativeStyle && FStyle->BaseStyle()->EditBorderStyle() == ebsNone))
    R = TRect{};
  else if (NativeStyle)
    R = TRect{2, 2, 2, 2};
  else
    R = GetBorderExtentByEdges(GetContainerBorderWidth(TcxContainerBorderStyle(GetBorderStyle())));
  if (HasShadow()) {
    R.Right += cxEditShadowWidth;
    R.Bottom += cxEditShadowWidth;
  }
  return R;
}

TRect TcxCustomEditViewData::GetButtonsExtent(TcxCanvas*) {
  if (FIsInplace) return ContentOffset;
  if (!NativeStyle) return GetBorderExtent();
  const bool BaseBorder = FStyle->BaseStyle()->EditBorderStyle() != ebsNone;
  if (!BaseBorder) return FStyle->TransparentBorder() ? TRect{2, 2, 2, 2} : TRect{};
  TRect Content{0, 0, 100, 100};
  if (HTHEME Theme = OpenTheme(totEdit)) {
    HDC DC = GetDC(nullptr);
    GetThemeBackgroundContentRect(Theme, DC, 1, 1, TRect{0, 0, 100, 100}, Content);
    ReleaseDC(nullptr, DC);
  }
  return TRect{Content.Left, Content.Top, 100 - Content.Right, 100 - Content.Bottom};
}

TRect TcxCustomEditViewData::GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  TRect R = GetBorderExtent();
  if (FProperties->ButtonsViewStyle() != bvsNormal && FProperties->Buttons()->Count() > 0) {
    const TRect B = GetButtonsExtent(ACanvas);
    R.Left = B.Left;
    R.Right = B.Right;
  }
  if (HScrollBar) R.Bottom += cxRectHeight(HScrollBar->GetBoundsRect());
  if (VScrollBar) R.Right += cxRectWidth(VScrollBar->GetBoundsRect());
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) {
    if (B->Data.LeftAlignment)
      R.Left = std::max(R.Left, B->Bounds.Right - AViewInfo->Bounds.Left);
    else
      R.Right = std::max(R.Right, AViewInfo->Bounds.Right - B->Bounds.Left);
  }
  return R;
}

TColor TcxCustomEditViewData::GetBorderColor() {
  const bool Highlight = ContainerState.Contains(csActive) ||
                         (ContainerState.Contains(csHotTrack) && FStyle->HotTrack());
  const TColor ByPainter = GetBorderColorByPainter(Highlight);
  if (ByPainter != clDefault) return ByPainter;
  const TcxEditBorderStyle S = FStyle->EditBorderStyle();
  if (S != ebsUltraFlat && S != ebsOffice11) return FStyle->BorderColor();
  return GetContainerBorderColor(Highlight || (IsDesigning && Enabled), S == ebsOffice11);
}

TColor TcxCustomEditViewData::GetBorderColorByPainter(bool AIsHighlight) {
  return !FIsInplace && FEdit ? FEdit->GetBorderColorByPainter(AIsHighlight) : clDefault;
}

void TcxCustomEditViewData::GetColorSettings(TcxCustomEditViewInfo* AViewInfo, TColor& ABackgroundColor,
                                             TColor& ATextColor) {
  AViewInfo->GetColorSettingsByPainter(ABackgroundColor, ATextColor);
  if (ATextColor == clDefault) ATextColor = FStyle->TextColor();
  if (FEdit && FEdit->DefaultParentColor()) {
    ABackgroundColor = FStyle->Color();
    return;
  }
  if (ABackgroundColor != clDefault) return;
  if (NativeStyle && !Enabled && !FStyle->IsValueAssigned(csvColor)) {
    if (HTHEME Theme = OpenTheme(totEdit)) {
      COLORREF C;
      const int Part = IsWinVistaOrLater ? 3 : 1;
      if (SUCCEEDED(GetThemeColor(Theme, Part, AViewInfo->NativeState, 3802, C))) {
        ABackgroundColor = TColor(C);
        return;
      }
    }
  }
  ABackgroundColor = FStyle->Color();
}

bool TcxCustomEditViewData::HasShadow() {
  return FStyle->Shadow() && !ClassMeta()->IsNativeStyle(FStyle->LookAndFeel());
}

TSize TcxCustomEditViewData::GetEditContentSizeCorrection() {
  const TcxEditContentParams& P = EditContentParams;
  return TSize{P.Offsets.Left + P.Offsets.Right + P.SizeCorrection.cx,
               P.Offsets.Top + P.Offsets.Bottom + P.SizeCorrection.cy};
}

bool TcxCustomEditViewData::IsButtonLeftAligned(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  const Integer I = AViewInfo->ButtonsInfo[size_t(AButtonVisibleIndex)]->ButtonIndex;
  return FProperties->Buttons()->Items(I)->LeftAlignment();
}

void TcxCustomEditViewData::CalculateEx(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                        TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                        bool AIsMouseEvent) {
  AViewInfo->Left = ABounds.Left;
  AViewInfo->Top = ABounds.Top;
  const TRect R{0, 0, cxRectWidth(ABounds), cxRectHeight(ABounds)};
  Calculate(ACanvas, R, TPoint{P.X - ABounds.Left, P.Y - ABounds.Top}, Button, Shift, AViewInfo, AIsMouseEvent);
}

void TcxCustomEditViewData::CheckSizeConstraints(TSize& ASize) {
  if (!FEdit || FIsInplace) return;
  TSizeConstraints* C = FEdit->Constraints();
  if (C->MaxHeight() > 0) ASize.cy = std::min(ASize.cy, Integer(C->MaxHeight()));
  if (C->MinHeight() > 0) ASize.cy = std::max(ASize.cy, Integer(C->MinHeight()));
  if (C->MaxWidth() > 0) ASize.cx = std::min(ASize.cx, Integer(C->MaxWidth()));
  if (C->MinWidth() > 0) ASize.cx = std::max(ASize.cx, Integer(C->MinWidth()));
}

String TcxCustomEditViewData::EditValueToDisplayText(const Variant& AEditValue) {
  String S = InternalEditValueToDisplayText(AEditValue);
  if (OnGetDisplayText) OnGetDisplayText(this, S);
  return S;
}

TSize TcxCustomEditViewData::InternalGetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                 const TcxEditSizeProperties& AEditSizeProperties,
                                                 TcxCustomEditViewInfo* AViewInfo, bool AIsEditing) {
  TSize MinContent;
  const TSize C = GetEditConstantPartSize(ACanvas, AEditSizeProperties, MinContent, AViewInfo);
  TcxEditSizeProperties S = AEditSizeProperties;
  if (S.Height >= 0) S.Height = std::max(0, S.Height - C.cy);
  if (S.Width >= 0) S.Width = std::max(0, S.Width - C.cx);
  TSize Content = AIsEditing && FProperties->GetSupportedOperations().Contains(esoEditingAutoHeight)
                      ? GetEditingContentSize(ACanvas, AEditValue, S)
                      : GetEditContentSize(ACanvas, AEditValue, S);
  Content.cx = std::max(Content.cx, MinContent.cx);
  Content.cy = std::max(Content.cy, MinContent.cy);
  TSize R{C.cx + Content.cx, C.cy + Content.cy};
  CheckSizeConstraints(R);
  return R;
}

TSize TcxCustomEditViewData::GetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                         const TcxEditSizeProperties& AEditSizeProperties,
                                         TcxCustomEditViewInfo* AViewInfo) {
  return InternalGetEditSize(ACanvas, AEditValue, AEditSizeProperties, AViewInfo, false);
}

TSize TcxCustomEditViewData::GetEditingSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                            const TcxEditSizeProperties& AEditSizeProperties,
                                            TcxCustomEditViewInfo* AViewInfo) {
  return InternalGetEditSize(ACanvas, AEditValue, AEditSizeProperties, AViewInfo, true);
}

TSize TcxCustomEditViewData::GetEditConstantPartSize(TcxCanvas* ACanvas,
                                                     const TcxEditSizeProperties& AEditSizeProperties,
                                                     TSize& MinContentSize, TcxCustomEditViewInfo* AViewInfo) {
  TOwned<TcxCustomEditViewInfo> Temp;
  if (!AViewInfo) {
    Temp.reset(FProperties->ClassMeta()->GetViewInfoClass().Create());
    Calculate(ACanvas, TRect{0, 0, 32000, 32000}, TPoint{0, 0}, cxmbNone, {}, Temp.get(), false);
    AViewInfo = Temp.get();
  }
  return InternalGetEditConstantPartSize(ACanvas, FIsInplace, AEditSizeProperties, MinContentSize, AViewInfo);
}

TSize TcxCustomEditViewData::GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                const TcxEditSizeProperties& AEditSizeProperties) {
  if (FProperties->ButtonsViewStyle() == bvsNormal)
    return InternalGetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
  Integer H = GetEditContentSizeCorrection().cy;
  if (ACanvas) {
    ACanvas->SetFont(FStyle->VisibleFont());
    H += ACanvas->TextHeight(u"Wg");
  }
  return TSize{0, H};
}

TcxEditButtonStyle TcxCustomEditViewData::GetButtonsStyle() {
  TcxEditButtonStyle S = FStyle->ButtonStyle();
  if (S != btsDefault) return S;
  if (!FIsInplace && (GetBorderStyle() != ebsNone || FStyle->HotTrack()))
    return ButtonStyleByBorderStyle[GetBorderStyle()];
  return ButtonStyleByLookAndFeelKind[FStyle->LookAndFeel()->Kind()];
}

Integer TcxCustomEditViewData::GetCaptureButtonVisibleIndex() {
  return FEdit ? FEdit->CaptureButtonVisibleIndex() : -1;
}

bool TcxCustomEditViewData::InternalFocused() { return FEdit ? FEdit->InternalFocused() : Focused; }

// ---------------------------------------------------------------------------
// Button layout and native button parts: laid out by the edit view layer.
// Until then the view info of an editor with visible buttons holds none.

void TcxCustomEditViewData::CalculateButtonsViewInfo(TcxCanvas*, const TRect&, const TPoint&, TcxMouseButton,
                                                     TShiftState, TcxCustomEditViewInfo* AViewInfo, bool) {
  AViewInfo->SetButtonCount(0);
  AViewInfo->PressedButton = AViewInfo->SelectedButton = -1;
  FLeftSideLeftmostButtonIndex = FLeftSideRightmostButtonIndex = -1;
  FRightSideLeftmostButtonIndex = FRightSideRightmostButtonIndex = -1;
}

void TcxCustomEditViewData::CalculateButtonNativeInfo(TcxEditButtonViewInfo*) {}
void TcxCustomEditViewData::CalculateButtonNativePartInfo(HTHEME, TcxEditButtonViewInfo*) {}
HTHEME TcxCustomEditViewData::GetButtonNativeTheme(TcxEditButtonViewInfo* AButtonViewInfo) {
  return OpenTheme(AButtonViewInfo->Data.ComboBoxStyle ? totComboBox : totButton);
}
void TcxCustomEditViewData::CalculateButtonBounds(TcxCanvas*, TcxCustomEditViewInfo*, Integer, TRect&) {}
void TcxCustomEditViewData::CalculateButtonViewInfo(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                    Integer AButtonVisibleIndex, TRect& ButtonsRect) {
  InitializeButtonInfo(AViewInfo, AButtonVisibleIndex);
  CalculateButtonBounds(ACanvas, AViewInfo, AButtonVisibleIndex, ButtonsRect);
}
void TcxCustomEditViewData::DoCalculateButtonViewInfos(TcxCanvas*, TRect&, TcxCustomEditViewInfo*) {}
void TcxCustomEditViewData::CheckButtonsOnly(TcxCustomEditViewInfo*, Integer, Integer) {}
void TcxCustomEditViewData::CheckStartButtonsFading(TcxCustomEditViewInfo* AViewInfo) {
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) B->FadingHelper->UpdateState();
}
void TcxCustomEditViewData::InitializeButtonInfo(TcxCustomEditViewInfo*, Integer) {}
