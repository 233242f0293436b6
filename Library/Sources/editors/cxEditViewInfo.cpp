// The edit view info: hit tests, hints, state and invalidation; the button
// view infos, their fading, and the validation info; the editor's drawing
// (background, the six button border styles, native and skinned buttons,
// button contents).
#include "cxEdit.h"

#include "cxControlsHelpers.h"
#include "cxEditPaintUtils.h"
#include "cxGraphicsImages.h"
#include "dxOffice11.h"
#include "dxThemeManager.h"

// ---------------------------------------------------------------------------
// Validation info

void TcxEditValidateInfo::Create() {
  inherited::Create();
  // Created once and kept for the whole life of the object, so Reset and SetErrorType can use the
  // icon without a null test.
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

// Picks the stock picture that belongs to the type. A type without one, such as eetNone, leaves
// the present icon untouched; Reset is the call that empties it.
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
  // Indexed by the enumeration value without a range test, so the entries must stay in the order
  // in which TcxEditButtonState declares its members.
  static const TcxButtonState Map[] = {cxbsDisabled, cxbsNormal, cxbsPressed, cxbsHot};
  return Map[AState];
}

// EditViewInfo is a back pointer and is not freed here. The fading helper is owned; it copies
// Data.State when it is made and so starts with no change pending.
void TcxEditButtonViewInfo::Create(TcxCustomEditViewInfo* AEditViewInfo) {
  inherited::Create();
  EditViewInfo = AEditViewInfo;
  FadingHelper = CreateFadingHelper();
}

void TcxEditButtonViewInfo::Destroy() {
  FreeAndNil(FadingHelper);
  inherited::Destroy();
}

// Copies the bounds and exactly the four fields that SameLook compares. That is enough for a
// snapshot against which a later layout is checked; the caption, glyph, visible bounds and fading
// helper are left as they were. A source of another class goes to the inherited method.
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
  // While a fade runs, the frames differ although the state does not, so an active helper forces
  // the redraw.
  if (SameLook(AViewInfo) && !FadingHelper->Active()) return false;
  TRect R = Bounds;
  // Bounds are relative to the editor and the window needs control coordinates. A button whose
  // left edge is 80 in an editor placed at 200 is redrawn from 280.
  OffsetRect(AsRECT(R), AEditPosition.X, AEditPosition.Y);
  cxRedrawWindow(AControl->Handle(), R, HasBackground);
  return true;
}

// ---------------------------------------------------------------------------
// Fading

IcxEditOwner* TcxCustomEditFadingHelper::EditOwner() {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  if (!V) return nullptr;
  // The live editor comes first; without one, the owner of the view info serves if it implements
  // IcxEditOwner. Otherwise the cast yields null, which callers have to test.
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

// The handler can just veto a fade: it is asked after the inherited test has passed, and Can
// begins as true, so a handler that leaves it alone allows the fade.
bool TcxEditButtonFadingHelper::CanFade() {
  if (!inherited::CanFade()) return false;
  bool Can = true;
  if (GetEditViewInfo()->OnCanStartButtonFading) GetEditViewInfo()->OnCanStartButtonFading(GetEditViewInfo(), Can);
  return Can;
}

void TcxEditButtonFadingHelper::Invalidate() {
  if (IcxEditOwner* O = EditOwner()) O->Invalidate(FViewInfo->Bounds, FViewInfo->HasBackground);
}

// Starts a fade from the last state handled to the present one. Repeated calls with the same state
// do nothing. FState is stored last because the call before it needs the former state as the
// starting point.
void TcxEditButtonFadingHelper::UpdateState() {
  const TcxEditButtonState S = FViewInfo->Data.State;
  if (S == FState) return;
  CheckStartFading(EditButtonStateToButtonState(FState), EditButtonStateToButtonState(S));
  FState = S;
}

TRect TcxEditButtonFadingHelper::GetButtonRect() { return FViewInfo->Bounds; }

// Draws border and background but no glyph or text. DrawEditButton paints the content over the
// fading image, so the content itself does not fade.
void TcxEditButtonFadingHelper::DrawButton(TcxCanvas* ACanvas) {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  TRect R = GetButtonRect(), C = R;
  TColor Pen = clBtnText, Brush = 0;
  V->DrawButtonBorder(ACanvas, FViewInfo, R, C, Pen, Brush);
  if (R.Right > R.Left && R.Bottom > R.Top) V->DrawButtonBackground(ACanvas, FViewInfo, R, C, Brush);
}

// Renders the button in AState into a new bitmap. A handler may supply the image instead, and then
// this method leaves the view info untouched. Otherwise Data.State is overwritten, and the native
// state may be too; neither is put back here, so the caller, GetFadingImages, restores both.
TcxBitmap32* TcxEditButtonFadingHelper::PrepareFadingImage(TcxEditButtonState AState) {
  TcxCustomEditViewInfo* V = GetEditViewInfo();
  TcxBitmap32* Image = nullptr;
  bool Handled = false;
  if (V->OnPrepareButtonFadingImage) V->OnPrepareButtonFadingImage(FViewInfo, AState, Image, Handled);
  if (Handled) return Image;
  FViewInfo->Data.State = AState;
  bool Created = false;
  TcxCustomEditViewData* D = EditOwner() ? EditOwner()->GetViewData(Created) : nullptr;
  // GetViewData reports in Created whether it made a new object; one that already existed must not
  // be freed here.
  TFinally Free([&] {
    if (Created) FreeObj(D);
  });
  // Has to come after the state is set and before drawing: the border and background steps work
  // from NativeState, which would still describe the former state.
  if (D) D->CalculateButtonNativeInfo(FViewInfo);
  const TRect R = GetButtonRect();
  Image = New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R));
  TcxCanvas* C = Image->cxCanvas();
  const TPoint Prev = C->WindowOrg();
  // Moves the origin so that the button, which draws at its own coordinates, lands at the corner
  // of the bitmap. With bounds 80, 2, 97, 19 the image is 17 by 17 and the point 80, 2 maps to 0,
  // 0.
  C->SetWindowOrg(TPoint{R.Left, R.Top});
  DrawButton(C);
  C->SetWindowOrg(Prev);
  return Image;
}

void TcxEditButtonFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  const TcxEditButtonState State = FViewInfo->Data.State;
  const Integer NativeState = FViewInfo->Data.NativeState;
  // Runs on each way out, exceptions included, so the two trial renderings below leave no trace in
  // the state that is painted and compared.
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

// Takes over the fields that Repaint compares, which turns the target into a snapshot of an
// earlier layout.
void TcxCustomEditViewInfo::Assign(TObject* Source) {
  if (auto* S = dynamic_cast<TcxCustomEditViewInfo*>(Source)) {
    FBackgroundColor = S->FBackgroundColor;
    BorderColor = S->BorderColor;
    BorderStyle = S->BorderStyle;
    ContainerState = S->ContainerState;
    NativeState = S->NativeState;
    // Must come before the loop, which pairs buttons by index and would otherwise run past the
    // shorter list.
    SetButtonCount(S->ButtonCount());
    for (size_t I = 0; I < ButtonsInfo.size(); ++I) ButtonsInfo[I]->Assign(S->ButtonsInfo[I]);
    PressedButton = S->PressedButton;
    SelectedButton = S->SelectedButton;
  }
  inherited::Assign(Source);
}

// Changes the list at its end alone, so buttons that remain keep their objects, and with them a
// fade in progress. The list owns raw pointers, hence Free before the entry is dropped.
void TcxCustomEditViewInfo::SetButtonCount(Integer ACount) {
  while (Integer(ButtonsInfo.size()) > ACount) {
    ButtonsInfo.back()->Free();
    ButtonsInfo.pop_back();
  }
  while (Integer(ButtonsInfo.size()) < ACount) ButtonsInfo.push_back(GetButtonViewInfoClass().Create(this));
}

// Shifts the rectangles themselves, unlike SetOrigin, which changes Left and Top and leaves the
// rectangles relative to that point. A rectangle added to this class has to be moved here as well,
// or it stays behind.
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

void TcxCustomEditViewInfo::InternalPaint(TcxCanvas* ACanvas) { DrawCustomEdit(ACanvas, this, true); }

void TcxCustomEditViewInfo::PaintEx(TcxCanvas* ACanvas) {
  const TPoint Prev = ACanvas->WindowOrg();
  // Lowering the window origin by Left and Top moves the output right and down. With Left at 30
  // and an origin of 0 the origin becomes -30, and logical 0 is drawn at 30.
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

// P is relative to the view info's origin. A result of 0 or more is a button index; the other
// parts have codes of their own. The button loop runs last and returns at the first hit, so a
// button wins over the error icon and the control area beneath it.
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
    // What remains between the buttons. With a border from 0 to 100, a left button ending at 17
    // and a right one starting at 83, the result spans 17 to 83.
    TRect R = BorderRect;
    for (TcxEditButtonViewInfo* B : ButtonsInfo) {
      if (B->Data.LeftAlignment)
        R.Left = std::max(R.Left, B->Bounds.Right);
      else
        R.Right = std::min(R.Right, B->Bounds.Left);
    }
    return R;
  }
  // The sign is tested before the cast, as a negative code would turn into a huge index. Codes
  // without a rectangle end in the empty one below.
  if (APart >= 0 && size_t(APart) < ButtonsInfo.size()) return ButtonsInfo[size_t(APart)]->Bounds;
  return TRect{};
}

String TcxCustomEditViewInfo::GetHintText(Integer APart) {
  if (APart >= 0 && size_t(APart) < ButtonsInfo.size()) return ButtonsInfo[size_t(APart)]->Data.Hint;
  if (APart == ecpErrorIcon) return FErrorData->ErrorText();
  return String();
}

TRect TcxCustomEditViewInfo::GetHintTextRect(const TPoint&, Integer APart) { return GetPartRect(APart); }

// Call this before the pressed and selected buttons are recalculated; GetHasButtonsStateChanges
// then compares the new indices with the ones kept here.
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

// Returns true when a handler has painted the background. Standalone editors do not ask the
// handler. IsCustomBackground calls this with a null canvas merely to learn the answer, so a
// handler must accept null and still set Handled.
bool TcxCustomEditViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  bool Handled = false;
  if (IsInplace && OnDrawBackground) OnDrawBackground(this, ACanvas, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::DrawBackground(TcxCanvas* ACanvas, const TPoint& APos) {
  const TPoint Prev = ACanvas->WindowOrg();
  // The sign is the opposite of the one in PaintEx: with APos 10, 5 the logical point 10, 5
  // appears where 0, 0 did.
  ACanvas->SetWindowOrg(TPoint{Prev.X + APos.X, Prev.Y + APos.Y});
  TFinally Restore([&] { ACanvas->SetWindowOrg(Prev); });
  return DrawBackground(ACanvas);
}

bool TcxCustomEditViewInfo::IsCustomBackground() { return DrawBackground(nullptr); }

bool TcxCustomEditViewInfo::IsCustomButton(Integer AButtonVisibleIndex) {
  // The cast turns a negative index into a very large one, so a single comparison rejects both
  // ends.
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

// The order of the tests settles the ties. In place, a custom background beats transparency, which
// beats a plain fill. Standalone, transparency comes first, then the theme's parent background; of
// the rest, native editors get a plain fill and the others go through DrawCustomEdit.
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

// Compares this layout with an earlier one and invalidates what differs. The result tells whether
// a difference was found: with no comparable predecessor the whole editor is invalidated and the
// result is still false.
bool TcxCustomEditViewInfo::Repaint(TWinControl* AControl, const TRect& AInnerEditRect,
                                    TcxContainerViewInfo* AViewInfo) {
  // Asking for Handle creates the window in the VCL, so this test has to come first.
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
  // Buttons are compared by index, so the counts must match. The call stands to the left of the
  // or: the other way round, a true Result would skip the remaining buttons.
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
    AThemedObjectType = totEdit;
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
  // Overrides the left edge from above, including the pixel won by inflating, so that the frame
  // begins where the error icon ends. With an icon from 0 to 16 the frame starts at 16.
  ARect.Left = FErrorBounds.Right;
}

bool TcxCustomEditViewInfo::IsBackgroundPartiallyTransparent() {
  if (FErrorData->IsError() && !FErrorData->ErrorIcon()->Empty()) return true;
  if (!NativeStyle || BorderStyle == ebsNone) return false;
  TdxThemedObjectType Type;
  Integer Part;
  TRect R;
  CalculateNativeInfo(Type, Part, R);
  HTHEME Theme = OpenTheme(Type);
  return Theme && IsThemeBackgroundPartiallyTransparent(Theme, Part, NativeState);
}

namespace {
// Measures hint texts; made again when the hint window class changes.
THintWindow* FHintWindow = nullptr;
}  // namespace

// Clears the pointer too, so the next NeedShowHint makes a new window. The window is created
// without an owner, so no owner will free it.
void cxEditFreeHintWindow() { FreeAndNil(FHintWindow); }

bool TcxCustomEditViewInfo::NeedShowHint(TcxCanvas*, const TPoint& P, const TRect&, String& AText,
                                         bool& AIsMultiLine, TRect& ATextRect, Integer) {
  const Integer Part = GetPart(TPoint{P.X - Left, P.Y - Top});
  AText.clear();
  AIsMultiLine = false;
  if (Part < 0 && Part != ecpErrorIcon) return false;
  AText = GetShortHint(GetHintText(Part));
  if (AText.empty()) return false;
  if (FHintWindow && FHintWindow->ClassType() != HintWindowClass.Get()) cxEditFreeHintWindow();
  if (!FHintWindow) FHintWindow = HintWindowClass.Create(static_cast<TComponent*>(nullptr));
  ATextRect = FHintWindow->CalcHintRect(Screen ? Screen->Width() : 1024, AText, nullptr);
  // Moves the measured rectangle below the pointer. For P at 50, 20 and a cursor 32 high the shift
  // is 50, 52.
  OffsetRect(AsRECT(ATextRect), P.X, P.Y + GetSystemMetrics(SM_CYCURSOR));
  return true;
}

// ---------------------------------------------------------------------------
// Drawing

namespace {
// Indexed by the button kind, so the order must follow that enumeration. The last two kinds share
// one painter button.
const TcxEditBtnKind PainterButtonKind[] = {cxbkEllipsisBtn, cxbkComboBtn, cxbkEditorBtn, cxbkEditorBtn};
const TcxButtonState PainterButtonState[] = {cxbsDisabled, cxbsNormal, cxbsPressed, cxbsHot};
const TcxEditBtnPosition PainterButtonPosition[] = {cxbpRight, cxbpLeft};
const TColor HotFlatBrush[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};

bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
// Rounds down where the built-in division rounds towards zero: -3 gives -2 rather than -1. Content
// larger than its button is thus centred by the same rule as smaller content.
Integer FloorHalf(Integer A) { return A >= 0 ? A / 2 : -((1 - A) / 2); }
bool IsHotOrPressed(TcxEditButtonViewInfo* B) { return B->Data.State == ebsPressed || B->Data.State == ebsSelected; }

// Draws twice when disabled: light 1 px right and down, then shadowed.
template <class F>
void DrawEnabledOrEmbossed(bool AEnabled, TColor AColor, F ADraw) {
  if (AEnabled) {
    ADraw(0, AColor);
    return;
  }
  ADraw(1, clBtnHighlight);
  ADraw(0, clBtnShadow);
}
}  // namespace

void TcxCustomEditViewInfo::DrawButtons(TcxCanvas* ACanvas) {
  // The flag stops a nested call that a drawing handler might cause; a canvas for which the
  // editor's IsButtonDC answers yes is skipped as well.
  if (FState.Contains(evsPaintButtons) || (FEdit && FEdit->IsButtonDC(ACanvas->Handle()))) return;
  FState += TcxEditViewInfoStates{evsPaintButtons};
  TFinally Clear([&] { FState -= TcxEditViewInfoStates{evsPaintButtons}; });
  for (size_t I = 0; I < ButtonsInfo.size(); ++I) DrawButton(ACanvas, Integer(I));
}

void TcxCustomEditViewInfo::DrawButton(TcxCanvas* ACanvas, Integer AButtonVisibleIndex) {
  TcxEditButtonViewInfo* B = ButtonsInfo[size_t(AButtonVisibleIndex)];
  // Set even for a button that is out of view, because SameLook compares it.
  B->Data.BackgroundColor = FBackgroundColor;
  if (IsEmpty(B->VisibleBounds)) return;
  const bool Clip = B->Bounds.Left < BorderRect.Left || B->Bounds.Top < BorderRect.Top ||
                    B->Bounds.Right > BorderRect.Right || B->Bounds.Bottom > BorderRect.Bottom;
  if (Clip) {
    ACanvas->SaveClipRegion();
    ACanvas->IntersectClipRect(B->VisibleBounds);
  }
  TFinally Restore([&] {
    if (Clip) ACanvas->RestoreClipRegion();
  });
  bool Handled = false;
  if (OnDrawButton) OnDrawButton(B, ACanvas, Handled);
  if (!Handled) DrawEditButton(ACanvas, AButtonVisibleIndex);
}

// Paints border, background and content in that order. The border step shrinks R to what the
// background fills and sets Content to the area for glyph or text; either may come back empty,
// which skips the step that uses it.
void TcxCustomEditViewInfo::DrawEditButton(TcxCanvas* ACanvas, Integer AButtonVisibleIndex) {
  TcxEditButtonViewInfo* B = ButtonsInfo[size_t(AButtonVisibleIndex)];
  const bool Fading = B->FadingHelper->Active() && B->FadingHelper->DrawImage(ACanvas->Handle(), B->Bounds);
  TColor Pen = clBtnText, Brush = 0;
  TRect R = B->Bounds, Content = R;
  if (Fading) {
    // The fading image already shows border and background. The border call still runs, with the
    // button clipped away, since it works out the content area and the colours.
    ACanvas->SaveClipRegion();
    ACanvas->ExcludeClipRect(B->Bounds);
  }
  DrawButtonBorder(ACanvas, B, R, Content, Pen, Brush);
  if (!IsEmpty(R)) DrawButtonBackground(ACanvas, B, R, Content, Brush);
  if (Fading) ACanvas->RestoreClipRegion();
  if (IsEmpty(Content)) return;
  const bool Offset =
      B->Data.State == ebsPressed && (!FEdit || FEdit->ContentParams.Options.Contains(ecoOffsetButtonContent));
  DrawButtonContent(ACanvas, B, Content, Pen, Brush, Offset);
}

// Tries the handler first, then the native theme, then skins, then the border style. On return
// ARect is what is left for the background and AContentRect for the content, while the colours
// serve the later steps. If a handler sets Handled, the colours keep the caller's values.
void TcxCustomEditViewInfo::DrawButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, TRect& ARect,
                                             TRect& AContentRect, TColor& APenColor, TColor& ABrushColor) {
  bool Handled = false;
  if (OnDrawButtonBorder) OnDrawButtonBorder(AViewInfo, ACanvas, ARect, AContentRect, Handled);
  if (Handled) return;
  if (AViewInfo->Data.NativeState != 0) {
    DrawNativeButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor);
    return;
  }
  // No frame is drawn for a skin: its painter draws the button in DrawButtonBackground. Colours
  // still at clDefault are replaced here by the editor's background or system colours.
  if (UseSkins) {
    TColor Back = clDefault, Text = clDefault;
    GetColorSettingsByPainter(Back, Text);
    if (Back == clDefault)
      Back = FEdit ? FBackgroundColor : AViewInfo->Data.State == ebsDisabled ? clBtnFace : clWindow;
    ABrushColor = Back;
    APenColor = Text == clDefault ? clBtnText : Text;
    AContentRect = ARect;
    return;
  }
  TcxEditButtonStyle Style = AViewInfo->Data.Style;
  if (Style == btsSimple && IsHotOrPressed(AViewInfo)) Style = btsFlat;
  switch (Style) {
    case btsFlat:
      DrawFlatButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor);
      break;
    case btsSimple:
      DrawSimpleButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor);
      break;
    case btsHotFlat:
      DrawHotFlatButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor);
      break;
    case btsUltraFlat:
    case btsOffice11:
      DrawUltraFlatButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor,
                                Style == btsOffice11);
      break;
    default:
      Draw3DButtonBorder(ACanvas, AViewInfo, ARect, AContentRect, APenColor, ABrushColor);
      break;
  }
}

namespace {
TColor ButtonFace(TcxCustomEditViewInfo* V, TcxEditButtonViewInfo* B) {
  return B->Data.Transparent ? V->BackgroundColor() : TColor(clBtnFace);
}
}  // namespace

void TcxCustomEditViewInfo::Draw3DButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                               TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                               TColor& ABrushColor) {
  ABrushColor = ButtonFace(this, AButtonViewInfo);
  APenColor = clBtnText;
  // Both branches draw two frames, one inside the other, so the content area has the same size
  // pressed or not.
  if (AButtonViewInfo->Data.State == ebsPressed) {
    FrameRectEx(ACanvas, ARect, clBtnShadow);
    FrameRectEx(ACanvas, ARect, ABrushColor);
  } else {
    DrawComplexFrameEx(ACanvas, ARect, cl3DLight, cl3DDkShadow);
    DrawComplexFrameEx(ACanvas, ARect, clBtnHighlight, clBtnShadow);
  }
  AContentRect = ARect;
}

void TcxCustomEditViewInfo::DrawFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                 TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                 TColor& ABrushColor) {
  ABrushColor = ButtonFace(this, AButtonViewInfo);
  APenColor = clBtnText;
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bLeft}, ABrushColor);
  if (AButtonViewInfo->Data.State == ebsPressed)
    DrawComplexFrameEx(ACanvas, ARect, clBtnShadow, clBtnHighlight);
  else
    DrawComplexFrameEx(ACanvas, ARect, clBtnHighlight, clBtnShadow);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bRight}, ABrushColor);
  AContentRect = ARect;
}

void TcxCustomEditViewInfo::DrawSimpleButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                   TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                   TColor& ABrushColor) {
  ABrushColor = ButtonFace(this, AButtonViewInfo);
  APenColor = clBtnText;
  // A transparent editor paints no frame but gives up the same pixel on each side, so the layout
  // does not depend on transparency.
  if (!Transparent)
    FrameRectEx(ACanvas, ARect, AButtonViewInfo->Data.BackgroundColor);
  else
    InflateRect(AsRECT(ARect), -1, -1);
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bLeft, bRight}, ABrushColor);
  AContentRect = ARect;
}

void TcxCustomEditViewInfo::DrawHotFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                    TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                    TColor& ABrushColor) {
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  ABrushColor = D.Transparent ? FBackgroundColor : HotFlatBrush[D.State];
  // The button at the inner end of its side, next to the edit area, gets all four lines. The
  // others fill the edge that faces it with the brush colour, since the neighbour's line already
  // separates the two.
  const bool Outermost = D.LeftAlignment ? D.Rightmost : D.Leftmost;
  if (Outermost)
    FrameRectEx(ACanvas, ARect, clBtnShadow);
  else {
    ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bTop, bBottom, D.LeftAlignment ? bLeft : bRight}, clBtnShadow);
    ::DrawButtonBorder(ACanvas, ARect, TcxBorders{D.LeftAlignment ? bRight : bLeft}, ABrushColor);
  }
  if (!IsHotOrPressed(AButtonViewInfo))
    APenColor = clBtnText;
  else
    APenColor = D.Transparent && D.State == ebsSelected ? clBtnShadow : clWindow;
  ::DrawButtonBorder(ACanvas, ARect, TcxBorders{bLeft, bRight}, ABrushColor);
  AContentRect = ARect;
}

void TcxCustomEditViewInfo::DrawUltraFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                      TRect& ARect, TRect& AContentRect, TColor& APenColor,
                                                      TColor& ABrushColor, bool AIsOffice11Style) {
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  const bool Hot = IsHotOrPressed(AButtonViewInfo);
  if (D.Transparent)
    ABrushColor = FBackgroundColor;
  else if (D.State == ebsDisabled)
    ABrushColor = clBtnFace;
  else if (!Hot)
    ABrushColor = AIsOffice11Style ? dxOffice11DockColor1 : TColor(clBtnFace);
  else
    ABrushColor = GetEditButtonHighlightColor(D.State == ebsPressed, AIsOffice11Style);
  APenColor = clBtnText;
  const TColor H = GetEditBorderHighlightColor(AIsOffice11Style);
  const bool HasBorder = IsInplace ? PaintOptions.Contains(epoHasExternalBorder) : BorderStyle != ebsNone;
  if (!Hot || !HasBorder) {
    if (Hot)
      FrameRectEx(ACanvas, ARect, H);
    else if (!Transparent)
      FrameRectEx(ACanvas, ARect, D.BackgroundColor);
    else
      InflateRect(AsRECT(ARect), -1, -1);
    // From 80, 0, 100, 20 the frame leaves 81, 1, 99, 19 for the background, and the content loses
    // one more pixel at the left and right: 82, 1, 98, 19.
    AContentRect = TRect{ARect.Left + 1, ARect.Top, ARect.Right - 1, ARect.Bottom};
    return;
  }
  // A side without its line still gives up its pixel.
  auto Side = [&](TcxBorder ASide, bool AOmitLine) {
    if (!AOmitLine)
      ::DrawButtonBorder(ACanvas, ARect, TcxBorders{ASide}, H);
    else if (ASide == bLeft)
      ++ARect.Left;
    else
      --ARect.Right;
  };
  // The editor's border already marks the outer end, so the outermost button omits its line there,
  // and a button that reaches the opposite border omits the other one.
  if (D.LeftAlignment) {
    Side(bLeft, D.Leftmost);
    Side(bRight, ARect.Right == BorderRect.Right);
  } else {
    Side(bRight, D.Rightmost);
    Side(bLeft, ARect.Left == BorderRect.Left);
  }
  // Lines are drawn at the sides alone, so the content gives up a pixel above and below here; 81,
  // 0, 99, 20 becomes 81, 1, 99, 19.
  AContentRect = TRect{ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom - 1};
}

// Draws nothing, as the theme paints the edge together with the background; it just finds the
// content area. A combo box button gets an empty one, which makes DrawEditButton skip the content,
// since the theme draws the arrow.
void TcxCustomEditViewInfo::DrawNativeButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                   TRect& ARect, TRect& AContentRect, TColor&, TColor&) {
  if (IsCustomDrawButton(0))
    AContentRect = ARect;
  else if (AButtonViewInfo->Data.ComboBoxStyle)
    AContentRect = TRect{};
  else {
    AContentRect = ARect;
    if (HTHEME Theme = OpenTheme(totButton))
      GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), 1, AButtonViewInfo->Data.NativeState, ARect,
                                    AContentRect);
  }
}

void TcxCustomEditViewInfo::DrawButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo,
                                                 const TRect& ARect, const TRect& AContentRect, TColor ABrushColor) {
  bool Handled = false;
  if (OnDrawButtonBackground) OnDrawButtonBackground(AViewInfo, ACanvas, ARect, Handled);
  if (Handled) return;
  const TcxEditButtonViewInfoData& D = AViewInfo->Data;
  if (D.NativeState != 0)
    DrawNativeButtonBackground(ACanvas, AViewInfo, ARect);
  else if (UseSkins && Painter)
    Painter->DrawEditorButton(ACanvas, AContentRect, PainterButtonKind[D.Kind], PainterButtonState[D.State],
                              PainterButtonPosition[D.LeftAlignment ? 1 : 0]);
  else
    DrawUsualButtonBackground(ACanvas, AViewInfo, ARect, ABrushColor);
}

void TcxCustomEditViewInfo::DrawNativeButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                       const TRect& ARect) {
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  HTHEME Theme = OpenTheme(D.ComboBoxStyle ? totComboBox : totButton);
  if (!Theme) return;
  const Integer Part = D.NativePart != 0 ? D.NativePart : 1;
  DrawThemeBackground(Theme, ACanvas->Handle(), Part, D.NativeState, ARect, nullptr);
}

void TcxCustomEditViewInfo::DrawUsualButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                                      const TRect& ARect, TColor ABrushColor) {
  const TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  if (D.Style == btsOffice11 && D.Gradient && !D.Transparent && D.State != ebsDisabled) {
    TColor C1 = dxOffice11ToolbarsColor1, C2 = dxOffice11ToolbarsColor2;
    if (D.State == ebsPressed) C1 = dxOffice11SelectedDownColor1, C2 = dxOffice11SelectedDownColor2;
    if (D.State == ebsSelected) C1 = dxOffice11SelectedColor1, C2 = dxOffice11SelectedColor2;
    // The gradient spans the height of the editor's border, not that of the button, and is clipped
    // to the button. Buttons of different heights thus show the same shade at the same height.
    TRect G{ARect.Left, BorderRect.Top, ARect.Right, BorderRect.Bottom};
    if (D.State == ebsNormal) InflateRect(AsRECT(G), 0, -1);
    ACanvas->SaveClipRegion();
    ACanvas->IntersectClipRect(ARect);
    FillGradientRect(ACanvas->Handle(), G, C1, C2, false);
    ACanvas->RestoreClipRegion();
    return;
  }
  cxEditFillRect(ACanvas, ARect, ABrushColor);
}

void TcxCustomEditViewInfo::DrawButtonContent(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo,
                                              const TRect& AContentRect, TColor APenColor, TColor,
                                              bool ANeedOffsetContent) {
  const TcxEditButtonViewInfoData& D = AViewInfo->Data;
  if (OnGetButtonContentColor) OnGetButtonContentColor(AViewInfo, APenColor);
  // Font, brush and clip region change below, and the state is restored on each way out, the early
  // return for skins included.
  ACanvas->SaveState();
  ACanvas->IntersectClipRect(AContentRect);
  TFinally Restore([&] { ACanvas->RestoreState(); });
  const bool Enabled = D.State != ebsDisabled;
  const TRect& C = AContentRect;
  // Centres content of size S. The pressed offset is applied just when the content still fits:
  // with height to spare, 10 px in a width of 17 starts at 3 and moves to 4, whereas 17 px in 17
  // stays put.
  auto Place = [&](const TSize& S) {
    TPoint P{C.Left + FloorHalf(cxRectWidth(C) - S.cx), C.Top + FloorHalf(cxRectHeight(C) - S.cy)};
    if (ANeedOffsetContent && P.X + 1 + S.cx <= C.Right && P.Y + 1 + S.cy <= C.Bottom) {
      ++P.X;
      ++P.Y;
    }
    return P;
  };
  // The painter's glyph settles the ellipsis and the arrow. Glyph and text buttons go on, because
  // their content is the button's own.
  if (UseSkins && Painter) {
    Painter->DrawEditorButtonGlyph(ACanvas, C, PainterButtonKind[D.Kind], PainterButtonState[D.State],
                                   PainterButtonPosition[D.LeftAlignment ? 1 : 0]);
    if (D.Kind != bkGlyph && D.Kind != bkText) return;
  }
  switch (D.Kind) {
    case bkEllipsis: {
      // Three dots with 2 px between them: 3 * 2 + 4 makes 10 px in the large form, which needs a
      // width of 12 or more, and 7 px in the small one.
      const Integer Size = cxRectWidth(C) > 11 ? 2 : 1;
      const TPoint P = Place(TSize{3 * Size + 4, Size});
      DrawEnabledOrEmbossed(Enabled, APenColor, [&](Integer Shift, TColor Color) {
        const HBRUSH Brush = GetSolidBrush(Color);
        for (Integer I = 0; I < 3; ++I) {
          const Integer X = P.X + Shift + I * (Size + 2);
          cxEditFillRect(ACanvas->Handle(), TRect{X, P.Y + Shift, X + Size, P.Y + Shift + Size}, Brush);
        }
      });
      break;
    }
    case bkDown: {
      TRect R = C;
      // The width taken by the border is given back, so the arrow is sized by the whole button.
      // With 17 px of bounds and 12 of content, DW is 5: unpressed, the area grows 2 px to the
      // left and 3 to the right.
      const Integer DW = cxRectWidth(AViewInfo->Bounds) - cxRectWidth(C);
      R.Left -= DW / 2 + (ANeedOffsetContent ? DW % 2 : 0);
      R.Right += DW / 2 + (ANeedOffsetContent ? 0 : DW % 2);
      if (ANeedOffsetContent && DW % 2 == 0) OffsetRect(AsRECT(R), 1, 0);
      if (IsInplace) {
        const Integer DH = cxRectHeight(AViewInfo->Bounds) - cxRectHeight(C);
        R.Top -= DH / 2 + (ANeedOffsetContent ? DH % 2 : 0);
        R.Bottom += DH / 2 + (ANeedOffsetContent ? 0 : DH % 2);
      }
      if (ANeedOffsetContent) OffsetRect(AsRECT(R), 0, 1);
      TcxCustomLookAndFeelPainter* Standard =
          cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(lfsStandard) : nullptr;
      DrawEnabledOrEmbossed(Enabled, APenColor, [&](Integer Shift, TColor Color) {
        TRect A = R;
        OffsetRect(AsRECT(A), Shift, Shift);
        if (Standard)
          Standard->DrawArrow(ACanvas, A, adDown, Color);
        else
          ::DrawArrow(ACanvas, GetArrowSize(TSize{cxRectWidth(A), cxRectHeight(A)}, adDown), A, adDown, false, false,
                      Color);
      });
      break;
    }
    case bkGlyph: {
      TSize S{0, 0};
      // A usable bitmap wins over the image list, here for the size and again below for the
      // drawing; the two choices must agree, or the size would belong to the other image.
      if (VerifyBitmap(AViewInfo->Glyph))
        S = TSize{AViewInfo->Glyph->Width(), AViewInfo->Glyph->Height()};
      else if (AViewInfo->Images)
        S = TSize{AViewInfo->Images->Width(), AViewInfo->Images->Height()};
      if (S.cx <= 0 || S.cy <= 0) break;
      const TPoint P = Place(S);
      const TRect G{P.X, P.Y, P.X + S.cx, P.Y + S.cy};
      cxDrawImage(ACanvas, G, G, VerifyBitmap(AViewInfo->Glyph) ? AViewInfo->Glyph : nullptr, AViewInfo->Images,
                  AViewInfo->ImageIndex, Enabled ? idmNormal : idmDisabled);
      break;
    }
    case bkText: {
      ACanvas->Brush()->SetStyle(bsClear);
      if (Font) ACanvas->SetFont(Font);
      TRect R = C;
      InflateRect(AsRECT(R), -1, IsInplace ? 0 : -1);
      // Together with the line above, 80, 0, 120, 20 becomes 81, 1, 118, 19 in a standalone
      // editor; in place the full height is kept.
      --R.Right;
      TColor Color = D.TextColor == clDefault ? TextColor : D.TextColor;
      if (D.Style == btsHotFlat && IsHotOrPressed(AViewInfo)) Color = APenColor;
      if (ANeedOffsetContent) OffsetRect(AsRECT(R), 1, 1);
      const Integer Horz = D.ContentAlignment == taLeftJustify    ? cxAlignLeft
                           : D.ContentAlignment == taRightJustify ? cxAlignRight
                                                                  : cxAlignHCenter;
      const Integer Flags = cxAlignVCenter | cxSingleLine | cxShowPrefix | cxShowEndEllipsis | Horz;
      DrawEnabledOrEmbossed(Enabled, Color, [&](Integer Shift, TColor AColor) {
        TRect T = R;
        OffsetRect(AsRECT(T), Shift, Shift);
        ACanvas->Font()->SetColor(AColor);
        ACanvas->DrawTexT(D.Caption, T, Flags);
      });
      break;
    }
  }
}

// Paints the themed frame first, with the interior C clipped out, then fills that interior with
// the brush. A false ADrawBackground restricts the second step for a bordered editor, and a
// transparent editor stops after the frame.
void TcxCustomEditViewInfo::DrawNativeStyleEditBackground(TcxCanvas* ACanvas, bool ADrawBackground,
                                                          HBRUSH ABackgroundBrush) {
  TRect R = Bounds;
  const TcxEditBackgroundPaintingStyle Style = GetBackgroundPaintingStyle();
  const bool WithBorder = !IsInplace && BorderStyle != ebsNone;
  if (WithBorder) {
    TdxThemedObjectType Type;
    Integer Part;
    CalculateNativeInfo(Type, Part, R);
    TRect C = R;
    HTHEME Theme = OpenTheme(Type);
    // C is the area that the theme must leave alone. It is empty in the last branch on Vista and
    // later, where the theme paints the whole surface.
    if (Style == bpsSolid) {
      if (IsWinVistaOrLater)
        InflateRect(AsRECT(C), -2, -2);
      else if (Theme)
        GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), Part, NativeState, R, C);
    } else if (Style == bpsComboEdit) {
      InflateRect(AsRECT(C), -3, -3);
      --C.Right;
    } else
      C = IsWinVistaOrLater ? TRect{} : ClientRect;
    if (Theme) {
      ACanvas->SaveClipRegion();
      if (!IsEmpty(C)) ACanvas->ExcludeClipRect(C);
      DrawThemeBackground(Theme, ACanvas->Handle(), Part, NativeState, R, nullptr);
      ACanvas->RestoreClipRegion();
    }
    R = C;
  }
  if (Transparent) return;
  if (!ADrawBackground && WithBorder) {
    if (Style != bpsComboListEdit) InternalFillRect(ACanvas, R, BorderRect, ABackgroundBrush);
    return;
  }
  cxEditFillRect(ACanvas->Handle(), R, ABackgroundBrush);
}

// A false APaintContent cuts AContentRect out, so that what is drawn there is not painted over.
// SaveDC and RestoreDC bracket the whole method, which undoes the clipping on each path.
void TcxCustomEditViewInfo::DrawEditBackground(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AContentRect,
                                               bool APaintContent) {
  ACanvas->SaveDC();
  TFinally Restore([&] { ACanvas->RestoreDC(); });
  if (!APaintContent) ACanvas->ExcludeClipRect(AContentRect);
  switch (GetDrawBackgroundStyle()) {
    case dbsCustom:
      // The handler is not told the rectangle, so the clip region has to keep it inside.
      ACanvas->IntersectClipRect(ARect);
      DrawBackground(ACanvas);
      break;
    case dbsCustomEdit:
      DrawCustomEdit(ACanvas, this, true);
      break;
    case dbsSimpleFill:
      cxEditFillRect(ACanvas, ARect, FBackgroundColor);
      break;
    case dbsSimpleParent:
      if (FEdit) cxDrawTransparentControlBackground(FEdit, ACanvas, ARect);
      break;
    case dbsThemeParent:
      if (FEdit) cxDrawThemeParentBackground(FEdit, ACanvas, ARect);
      break;
    default:
      break;
  }
}
