// The edit view info: hit tests, hints, state and invalidation; the button
// view infos, their fading, and the validation info. The editor's own
// drawing (background, button borders and contents) is done by the edit
// view layer; until then the container's border and background paint it
// and the button drawing operations draw nothing.
#include "cxEdit.h"

#include "cxControlsHelpers.h"

// ---------------------------------------------------------------------------
// Validation info

void TcxEditValidateInfo::Create() {
  inherited::Create();
  FErrorIcon = New<TdxSmartImage>();
}

void TcxEditValidateInfo::Destroy() {
  FreeAndNil(FErrorIcon);
  inherited::Destroy();
}

void TcxEditValidateInfo::Reset() {
  FErrorType = eetNone;
  FErrorText.clear();
  FErrorIcon->Clear();
}

void TcxEditValidateInfo::SetErrorType(TcxEditErrorType Value) {
  FErrorType = Value;
  TBitmap* Icon = Value == eetError     ? cxEditErrorIcon()
                  : Value == eetWarning ? cxEditWarningIcon()
                  : Value == eetInfo    ? cxEditInfoIcon()
                                        : nullptr;
  if (Icon) FErrorIcon->Assign(Icon);
}

// ---------------------------------------------------------------------------
// Button view info

TcxButtonState EditButtonStateToButtonState(TcxEditButtonState AState) {
  static const TcxButtonState Map[] = {cxbsDisabled, cxbsNormal, cxbsPressed, cxbsHot};
  return Map[AState];
}

void TcxEditButtonViewInfo::Create(TcxCustomEditViewInfo* AEditViewInfo) {
  inherited::Create();
  EditViewInfo = AEditViewInfo;
  FadingHelper = CreateFadingHelper();
}

void TcxEditButtonViewInfo::Destroy() {
  FreeAndNil(FadingHelper);
  inherited::Destroy();
}

void TcxEditButtonViewInfo::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxEditButtonViewInfo*>(Source);
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  Data.NativeState = S->Data.NativeState;
  Data.BackgroundColor = S->Data.BackgroundColor;
  Bounds = S->Bounds;
  Data.Style = S->Data.Style;
  Data.State = S->Data.State;
}

TcxEditButtonFadingHelper* TcxEditButtonViewInfo::CreateFadingHelper() { return New<TcxEditButtonFadingHelper>(this); }

bool TcxEditButtonViewInfo::SameLook(TcxEditButtonViewInfo* AViewInfo) const {
  return Data.Style == AViewInfo->Data.Style && Data.State == AViewInfo->Data.State &&
         Data.BackgroundColor == AViewInfo->Data.BackgroundColor && Data.NativeState == AViewInfo->Data.NativeState;
}

TcxRegion* TcxEditButtonViewInfo::GetUpdateRegion(TcxEditButtonViewInfo* AViewInfo) {
  return SameLook(AViewInfo) ? New<TcxRegion>() : New<TcxRegion>(Bounds);
}

bool TcxEditButtonViewInfo::Repaint(TWinControl* AControl, TcxEditButtonViewInfo* AViewInfo,
                                    const TPoint& AEditPosition) {
  if (SameLook(AViewInfo) && !FadingHelper->Active()) return false;
  TRect R = Bounds;
  OffsetRect(AsRECT(R), AEditPosition.X, AEditPosition.Y);
  cxRedrawWindow(AControl->Handle(), R, HasBackground);
  return true;
}

// ---------------------------------------------------------------------------
// Fading

IcxEditOwner* TcxCustomEditFadingHelper::EditOwner() {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  if (!V) return nullptr;
  if (V->Edit()) return V->Edit();
  return dynamic_cast<IcxEditOwner*>(V->Owner);
}

bool TcxCustomEditFadingHelper::CanFade() {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  return V && V->FadingAvailable() && EditOwner();
}

void TcxEditButtonFadingHelper::Create(TcxEditButtonViewInfo* AViewInfo) {
  inherited::Create();
  FViewInfo = AViewInfo;
  FState = AViewInfo->Data.State;
}

TcxCustomEditViewInfo* TcxEditButtonFadingHelper::GetEditViewInfo() { return FViewInfo->EditViewInfo; }

bool TcxEditButtonFadingHelper::CanFade() {
  if (!inherited::CanFade()) return false;
  bool Can = true;
  if (GetEditViewInfo()->OnCanStartButtonFading) GetEditViewInfo()->OnCanStartButtonFading(GetEditViewInfo(), Can);
  return Can;
}

void TcxEditButtonFadingHelper::Invalidate() {
  if (IcxEditOwner* O = EditOwner()) O->Invalidate(FViewInfo->Bounds, FViewInfo->HasBackground);
}

void TcxEditButtonFadingHelper::UpdateState() {
  const TcxEditButtonState S = FViewInfo->Data.State;
  if (S == FState) return;
  CheckStartFading(EditButtonStateToButtonState(FState), EditButtonStateToButtonState(S));
  FState = S;
}

TRect TcxEditButtonFadingHelper::GetButtonRect() { return FViewInfo->Bounds; }

void TcxEditButtonFadingHelper::DrawButton(TcxCanvas* ACanvas) {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  TRect R = GetButtonRect(), C = R;
  TColor Pen = clBtnText, Brush = 0;
  V->DrawButtonBorder(ACanvas, FViewInfo, R, C, Pen, Brush);
  if (R.Right > R.Left && R.Bottom > R.Top) V->DrawButtonBackground(ACanvas, FViewInfo, R, C, Brush);
}

TcxBitmap32* TcxEditButtonFadingHelper::PrepareFadingImage(TcxEditButtonState AState) {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  TcxBitmap32* Image = nullptr;
  bool Handled = false;
  if (V->OnPrepareButtonFadingImage) V->OnPrepareButtonFadingImage(FViewInfo, AState, Image, Handled);
  if (Handled) return Image;
  FViewInfo->Data.State = AState;
  bool Created = false;
  TcxCustomEditViewData* D = EditOwner() ? EditOwner()->GetViewData(Created) : nullptr;
  TFinally Free([&] {
    if (Created) FreeObj(D);
  });
  if (D) D->CalculateButtonNativeInfo(FViewInfo);
  const TRect R = GetButtonRect();
  Image = New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R));
  TcxCanvas* C = Image->cxCanvas();
  const TPoint Prev = C->WindowOrg();
  C->SetWindowOrg(TPoint{R.Left, R.Top});
  DrawButton(C);
  C->SetWindowOrg(Prev);
  return Image;
}

void TcxEditButtonFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  const TcxEditButtonState State = FViewInfo->Data.State;
  const Integer NativeState = FViewInfo->Data.NativeState;
  TFinally Restore([&] {
    FViewInfo->Data.State = State;
    FViewInfo->Data.NativeState = NativeState;
  });
  AFadeOutImage = PrepareFadingImage(ebsNormal);
  AFadeInImage = PrepareFadingImage(ebsSelected);
}

// ---------------------------------------------------------------------------
// Edit view info

void TcxCustomEditViewInfo::Create() {
  inherited::Create();
  FErrorData = New<TcxEditValidateInfo>();
  LastPressedButton = LastSelectedButton = PressedButton = SelectedButton = -1;
}

void TcxCustomEditViewInfo::Destroy() {
  SetButtonCount(0);
  FreeAndNil(FErrorData);
  inherited::Destroy();
}

void TcxCustomEditViewInfo::Assign(TObject* Source) {
  if (auto* S = dynamic_cast<TcxCustomEditViewInfo*>(Source)) {
    FBackgroundColor = S->FBackgroundColor;
    BorderColor = S->BorderColor;
    BorderStyle = S->BorderStyle;
    ContainerState = S->ContainerState;
    NativeState = S->NativeState;
    SetButtonCount(S->ButtonCount());
    for (size_t I = 0; I < ButtonsInfo.size(); ++I) ButtonsInfo[I]->Assign(S->ButtonsInfo[I]);
    PressedButton = S->PressedButton;
    SelectedButton = S->SelectedButton;
  }
  inherited::Assign(Source);
}

void TcxCustomEditViewInfo::SetButtonCount(Integer ACount) {
  while (Integer(ButtonsInfo.size()) > ACount) {
    ButtonsInfo.back()->Free();
    ButtonsInfo.pop_back();
  }
  while (Integer(ButtonsInfo.size()) < ACount) ButtonsInfo.push_back(GetButtonViewInfoClass().Create(this));
}

void TcxCustomEditViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  auto Move = [&](TRect& R) { OffsetRect(AsRECT(R), DX, DY); };
  Move(InnerEditRect);
  Move(ShadowRect);
  Move(FEditorBounds);
  Move(FErrorBounds);
  for (TcxEditButtonViewInfo* B : ButtonsInfo) {
    Move(B->Bounds);
    Move(B->VisibleBounds);
  }
}

void TcxCustomEditViewInfo::Paint(TcxCanvas* ACanvas) {
  if (OnPaint) OnPaint(this, ACanvas);
  inherited::Paint(ACanvas);
}

void TcxCustomEditViewInfo::InternalPaint(TcxCanvas* ACanvas) { inherited::InternalPaint(ACanvas); }

void TcxCustomEditViewInfo::PaintEx(TcxCanvas* ACanvas) {
  const TPoint Prev = ACanvas->WindowOrg();
  ACanvas->SetWindowOrg(TPoint{Prev.X - Left, Prev.Y - Top});
  TFinally Restore([&] { ACanvas->SetWindowOrg(Prev); });
  Paint(ACanvas);
}

TPoint TcxCustomEditViewInfo::SetOrigin(const TPoint& APoint) {
  const TPoint Prev{Left, Top};
  Left = APoint.X;
  Top = APoint.Y;
  return Prev;
}

void TcxCustomEditViewInfo::GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor) {
  ABackgroundColor = clDefault;
  ATextColor = clDefault;
  if (!IsInplace && FEdit) FEdit->GetColorSettingsByPainter(ABackgroundColor, ATextColor);
}

Integer TcxCustomEditViewInfo::GetPart(const TPoint& P) {
  Integer Part;
  if (FErrorData->IsError() && PtInRect(FErrorBounds, P))
    Part = ecpErrorIcon;
  else
    Part = PtInRect(BorderRect, P) ? ecpControl : ecpNone;
  for (size_t I = 0; I < ButtonsInfo.size(); ++I)
    if (PtInRect(ButtonsInfo[I]->Bounds, P)) return Integer(I);
  return Part;
}

TRect TcxCustomEditViewInfo::GetPartRect(Integer APart) {
  if (APart == ecpErrorIcon) return FErrorBounds;
  if (APart == ecpControl) {
    TRect R = BorderRect;
    for (TcxEditButtonViewInfo* B : ButtonsInfo) {
      if (B->Data.LeftAlignment)
        R.Left = std::max(R.Left, B->Bounds.Right);
      else
        R.Right = std::min(R.Right, B->Bounds.Left);
    }
    return R;
  }
  if (APart >= 0 && size_t(APart) < ButtonsInfo.size()) return ButtonsInfo[size_t(APart)]->Bounds;
  return TRect{};
}

String TcxCustomEditViewInfo::GetHintText(Integer APart) {
  if (APart >= 0 && size_t(APart) < ButtonsInfo.size()) return ButtonsInfo[size_t(APart)]->Data.Hint;
  if (APart == ecpErrorIcon) return FErrorData->ErrorText();
  return String();
}

TRect TcxCustomEditViewInfo::GetHintTextRect(const TPoint&, Integer APart) { return GetPartRect(APart); }

void TcxCustomEditViewInfo::StoreLastState() {
  LastPressedButton = PressedButton;
  LastSelectedButton = SelectedButton;
}

bool TcxCustomEditViewInfo::GetHasButtonsStateChanges() {
  return PressedButton != LastPressedButton || SelectedButton != LastSelectedButton;
}

bool TcxCustomEditViewInfo::IsHotTrack() {
  for (TcxEditButtonViewInfo* B : ButtonsInfo)
    if (B->Data.State == ebsSelected) return true;
  return false;
}

bool TcxCustomEditViewInfo::IsHotTrack(const TPoint& P) {
  const TPoint Q{P.X - Left, P.Y - Top};
  for (TcxEditButtonViewInfo* B : ButtonsInfo)
    if (PtInRect(B->Bounds, Q)) return true;
  return false;
}

bool TcxCustomEditViewInfo::FadingAvailable() { return NativeStyle || (UseSkins && Painter); }

bool TcxCustomEditViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  bool Handled = false;
  if (IsInplace && OnDrawBackground) OnDrawBackground(this, ACanvas, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::DrawBackground(TcxCanvas* ACanvas, const TPoint& APos) {
  const TPoint Prev = ACanvas->WindowOrg();
  ACanvas->SetWindowOrg(TPoint{Prev.X + APos.X, Prev.Y + APos.Y});
  TFinally Restore([&] { ACanvas->SetWindowOrg(Prev); });
  return DrawBackground(ACanvas);
}

bool TcxCustomEditViewInfo::IsCustomBackground() { return DrawBackground(nullptr); }

bool TcxCustomEditViewInfo::IsCustomButton(Integer AButtonVisibleIndex) {
  if (!OnDrawButton || size_t(AButtonVisibleIndex) >= ButtonsInfo.size()) return false;
  bool Handled = false;
  OnDrawButton(ButtonsInfo[size_t(AButtonVisibleIndex)], nullptr, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::IsCustomButtonBackground(Integer AButtonVisibleIndex) {
  if (!OnDrawButtonBackground || size_t(AButtonVisibleIndex) >= ButtonsInfo.size()) return false;
  bool Handled = false;
  OnDrawButtonBackground(ButtonsInfo[size_t(AButtonVisibleIndex)], nullptr, TRect{}, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::IsCustomButtonBorder(Integer AButtonVisibleIndex) {
  if (!OnDrawButtonBorder || size_t(AButtonVisibleIndex) >= ButtonsInfo.size()) return false;
  bool Handled = false;
  OnDrawButtonBorder(ButtonsInfo[size_t(AButtonVisibleIndex)], nullptr, TRect{}, TRect{}, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::IsCustomDrawButton(Integer AButtonVisibleIndex) {
  return IsCustomButton(AButtonVisibleIndex) || IsCustomButtonBackground(AButtonVisibleIndex) ||
         IsCustomButtonBorder(AButtonVisibleIndex);
}

void TcxCustomEditViewInfo::ResetValidationInfo() { FErrorData->Reset(); }

TcxDrawBackgroundStyle TcxCustomEditViewInfo::GetDrawBackgroundStyle() {
  const bool IsTransparent = Transparent || (FEdit && FEdit->Transparent());
  if (IsInplace) return IsCustomBackground() ? dbsCustom : IsTransparent ? dbsNone : dbsSimpleFill;
  if (IsTransparent) return dbsSimpleParent;
  if (FEdit && FEdit->IsNativeBackground()) return dbsThemeParent;
  return NativeStyle ? dbsSimpleFill : dbsCustomEdit;
}

bool TcxCustomEditViewInfo::IsBackgroundTransparent() {
  const TcxDrawBackgroundStyle S = GetDrawBackgroundStyle();
  return S != dbsCustomEdit && S != dbsSimpleFill;
}

bool TcxCustomEditViewInfo::Repaint(TWinControl* AControl, TcxContainerViewInfo* AViewInfo) {
  return Repaint(AControl, TRect{}, AViewInfo);
}

bool TcxCustomEditViewInfo::Repaint(TWinControl* AControl, const TRect& AInnerEditRect,
                                    TcxContainerViewInfo* AViewInfo) {
  if (!AControl->HandleAllocated()) return false;
  TRect R = Bounds;
  OffsetRect(AsRECT(R), Left, Top);
  TRect Inner;
  IntersectRect(AsRECT(Inner), AsRECT(AInnerEditRect), AsRECT(ClientRect));
  auto* Prev = dynamic_cast<TcxCustomEditViewInfo*>(AViewInfo);
  const bool HasNC = false;
  if (!Prev) {
    InternalInvalidate(AControl->Handle(), R, Inner, HasBackground, HasNC);
    return false;
  }
  bool Whole = NativeState != Prev->NativeState || FBackgroundColor != Prev->FBackgroundColor ||
               ButtonsInfo.size() != Prev->ButtonsInfo.size() ||
               (ContainerState != Prev->ContainerState && IsRepaintOnStateChangingNeeded());
  bool Result = false;
  if (Whole) {
    InternalInvalidate(AControl->Handle(), R, Inner, Prev->HasBackground, HasNC);
    Result = true;
  } else if ((BorderStyle != ebsNone && BorderColor != Prev->BorderColor) || BorderStyle != Prev->BorderStyle) {
    TRect B = BorderRect;
    OffsetRect(AsRECT(B), Left, Top);
    InternalInvalidate(AControl->Handle(), R, B, Prev->HasBackground, HasNC);
    Result = true;
  }
  if (ButtonsInfo.size() == Prev->ButtonsInfo.size())
    for (size_t I = 0; I < ButtonsInfo.size(); ++I)
      Result = ButtonsInfo[I]->Repaint(AControl, Prev->ButtonsInfo[I], TPoint{Left, Top}) || Result;
  return Result;
}

TcxRegion* TcxCustomEditViewInfo::GetUpdateRegion(TcxContainerViewInfo* AViewInfo) {
  TcxRegion* R = inherited::GetUpdateRegion(AViewInfo);
  auto* Prev = dynamic_cast<TcxCustomEditViewInfo*>(AViewInfo);
  const bool Same = Prev && (BorderStyle == ebsNone || BorderColor == Prev->BorderColor) &&
                    BorderStyle == Prev->BorderStyle && ButtonsInfo.size() == Prev->ButtonsInfo.size() &&
                    NativeState == Prev->NativeState;
  if (!Same) {
    R->Combine(Bounds, roAdd);
    return R;
  }
  for (size_t I = 0; I < ButtonsInfo.size(); ++I) R->Combine(ButtonsInfo[I]->GetUpdateRegion(Prev->ButtonsInfo[I]), roAdd);
  return R;
}

void TcxCustomEditViewInfo::CalculateNativeInfo(TdxThemedObjectType& AThemedObjectType, Integer& APart,
                                                TRect& ARect) {
  ARect = Bounds;
  if (IsWinVistaOrLater) {
    AThemedObjectType = totComboBox;
    APart = 6;
    if (GetBackgroundPaintingStyle() == bpsComboListEdit) {
      AThemedObjectType = totButton;
      APart = 1;
      InflateRect(AsRECT(ARect), 1, 1);
    }
  } else {
    AThemedObjectType = totEdit;
    APart = 1;
  }
  ARect.Left = FErrorBounds.Right;
}

bool TcxCustomEditViewInfo::IsBackgroundPartiallyTransparent() {
  return FErrorData->IsError() && !FErrorData->ErrorIcon()->Empty();
}

bool TcxCustomEditViewInfo::NeedShowHint(TcxCanvas*, const TPoint& P, const TRect&, String& AText,
                                         bool& AIsMultiLine, TRect& ATextRect, Integer) {
  const Integer Part = GetPart(TPoint{P.X - Left, P.Y - Top});
  AText.clear();
  AIsMultiLine = false;
  if (Part < 0 && Part != ecpErrorIcon) return false;
  AText = GetHintText(Part);
  const size_t I = AText.find(u'|');
  if (I != String::npos) AText.resize(I);
  ATextRect = GetPartRect(Part);
  return !AText.empty();
}

// Drawn by the edit view layer.
void TcxCustomEditViewInfo::DrawEditButton(TcxCanvas*, Integer) {}
void TcxCustomEditViewInfo::Draw3DButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&, TColor&) {}
void TcxCustomEditViewInfo::DrawFlatButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                 TColor&) {}
void TcxCustomEditViewInfo::DrawHotFlatButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                    TColor&) {}
void TcxCustomEditViewInfo::DrawNativeButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                   TColor&) {}
void TcxCustomEditViewInfo::DrawSimpleButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                   TColor&) {}
void TcxCustomEditViewInfo::DrawUltraFlatButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                      TColor&, bool) {}
void TcxCustomEditViewInfo::DrawNativeButtonBackground(TcxCanvas*, TcxEditButtonViewInfo*, const TRect&) {}
void TcxCustomEditViewInfo::DrawUsualButtonBackground(TcxCanvas*, TcxEditButtonViewInfo*, const TRect&, TColor) {}
void TcxCustomEditViewInfo::DrawButton(TcxCanvas*, Integer) {}
void TcxCustomEditViewInfo::DrawNativeStyleEditBackground(TcxCanvas*, bool, HBRUSH) {}
void TcxCustomEditViewInfo::DrawButtonBorder(TcxCanvas*, TcxEditButtonViewInfo*, TRect&, TRect&, TColor&, TColor&) {}
void TcxCustomEditViewInfo::DrawButtonContent(TcxCanvas*, TcxEditButtonViewInfo*, const TRect&, TColor, TColor,
                                              bool) {}
void TcxCustomEditViewInfo::DrawButtons(TcxCanvas*) {}
void TcxCustomEditViewInfo::DrawButtonBackground(TcxCanvas*, TcxEditButtonViewInfo*, const TRect&, const TRect&,
                                                 TColor) {}
void TcxCustomEditViewInfo::DrawEditBackground(TcxCanvas* ACanvas, const TRect&, const TRect&, bool) {
  inherited::InternalPaint(ACanvas);
}
