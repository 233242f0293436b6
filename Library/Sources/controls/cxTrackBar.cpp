/*
 * Ties a track bar's settings, layout, painting and input to one integer position that is derived
 * from the edit value. On each calculation the view data turns properties and position into a
 * geometry, laid out horizontally even for a vertical bar, and copies it to the view info, which
 * paints it through a bitmap and serves hit tests. The controller turns keys, mouse input and a
 * repeat timer into new positions and hands them to the control. The mouse states on the view info
 * are shared: the controller sets them, and the calculation, the hint and the control's refresh
 * logic read them. Painting and hit testing need a calculated view info.
 */
#include "cxTrackBar.h"

#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxExtEditConsts.h"
#include "cxGraphicsImages.h"
#include "cxLookAndFeels.h"
#include "cxVariants.h"

#include <algorithm>

namespace {
// A held change button waits the first interval before it repeats and the shorter one between
// repeats, so a brief click moves a single step.
constexpr Integer TrackRepeatFirstInterval = 400;
constexpr Integer TrackRepeatInterval = 60;
// How long the hint stays after HidePositionHint has started the countdown.
constexpr Integer HintHidingInterval = 1000;

// A painter set on the view info wins over the one of its look and feel. Drawing and measuring
// both go through here, so sizes and pictures come from the same painter.
TcxCustomLookAndFeelPainter* PainterOf(TcxCustomTrackBarViewInfo* V) {
  return V->Painter ? V->Painter : V->LookAndFeel()->Painter();
}
}  // namespace

// ---------------------------------------------------------------------------
// Style

TcxContainerBorderStyle TcxTrackBarStyle::DefaultBorderStyle() {
  return IsBaseStyle() ? cbsNone : inherited::DefaultBorderStyle();
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TcxCustomTrackBarProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomTrackBarViewData>();
}
TcxCustomEditClass TcxCustomTrackBarProperties::TMeta::GetContainerClass() const { return ClassOf<TcxTrackBar>(); }
TcxCustomEditStyleClass TcxCustomTrackBarProperties::TMeta::GetStyleClass() const {
  return ClassOf<TcxTrackBarStyle>();
}
// Calculate and EditValueToDrawValue cast their view info to this class without a check, so a
// descendant may only return a class derived from it.
TcxCustomEditViewInfoClass TcxCustomTrackBarProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomTrackBarViewInfo>();
}

void TcxCustomTrackBarProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  SetValidationOptions({evoRaiseException});
}

void TcxCustomTrackBarProperties::SetMin(Integer Value) {
  if (FMin == Value) return;
  FMin = Value;
  FMax = std::max(FMax, FMin);
  Changed();
}

// The mirror of SetMin: Max = -5 on 0..10 gives -5..-5.
void TcxCustomTrackBarProperties::SetMax(Integer Value) {
  if (FMax == Value) return;
  FMax = Value;
  FMin = std::min(FMin, FMax);
  Changed();
}

void TcxCustomTrackBarProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* S = dynamic_cast<TcxCustomTrackBarProperties*>(AProperties);
  // A source of another class contributes only what the inherited assignment copies.
  if (!S) return;
  SetAutoSize(S->AutoSize());
  SetBorderWidth(S->BorderWidth());
  SetFrequency(S->Frequency());
  SetLineSize(S->LineSize());
  // Each setter may push the other bound, but this order still ends on the source's range. Going
  // from 0..10 to 20..30, SetMin gives 20..20 and SetMax then 20..30.
  SetMin(S->Min());
  SetMax(S->Max());
  SetOrientation(S->Orientation());
  SetPageSize(S->PageSize());
  SetReverseDirection(S->ReverseDirection());
  SetSelectionColor(S->SelectionColor());
  SetSelectionEnd(S->SelectionEnd());
  SetSelectionStart(S->SelectionStart());
  SetShowChangeButtons(S->ShowChangeButtons());
  SetShowPositionHint(S->ShowPositionHint());
  SetShowTicks(S->ShowTicks());
  SetShowTrack(S->ShowTrack());
  SetTextOrientation(S->TextOrientation());
  SetThumbColor(S->ThumbColor());
  SetThumbHeight(S->ThumbHeight());
  SetThumbHighlightColor(S->ThumbHighlightColor());
  FThumbStep = S->ThumbStep();
  SetThumbType(S->ThumbType());
  SetThumbWidth(S->ThumbWidth());
  SetTickColor(S->TickColor());
  SetTickMarks(S->TickMarks());
  SetTickSize(S->TickSize());
  SetTickType(S->TickType());
  SetTrackColor(S->TrackColor());
  SetTrackSize(S->TrackSize());
  OnGetPositionHint = S->OnGetPositionHint;
  OnGetTickLabel = S->OnGetTickLabel;
  OnGetThumbRect = S->OnGetThumbRect;
  OnDrawThumb = S->OnDrawThumb;
}

TcxEditSupportedOperations TcxCustomTrackBarProperties::GetSupportedOperations() {
  return {esoAlwaysHotTrack, esoEditing, esoFiltering, esoSorting, esoTransparency};
}

String TcxCustomTrackBarProperties::GetValidateErrorText(TcxEditErrorKind AErrorKind) {
  if (AErrorKind == ekValueOutOfBounds) return cxGetResourceString(cxSEditValueOutOfBounds);
  return inherited::GetValidateErrorText(AErrorKind);
}

// Converts without applying the range, so callers pass the result through FixPosition. Null, empty
// and values that are neither number nor text give Min.
Integer TcxCustomTrackBarProperties::EditValueToPosition(const Variant& V) {
  if (VarIsNull(V) || VarIsEmpty(V) || !(VarIsNumeric(V) || VarIsStr(V))) return FMin;
  if (VarIsStr(V)) return V.AsInteger();  // the platform's conversion error for a foreign text
  const double D = V.AsDouble();
  // Only NaN differs from itself; it has no position and counts as Min.
  if (!(D == D)) return FMin;
  // Casting a double outside the 32-bit range is undefined, so it is clamped first. The cast drops
  // the fraction: 3.9 gives 3.
  return Integer(std::clamp<double>(D, -2147483648.0, 2147483647.0));
}

// Takes 64 bits so that a sum beyond the Integer range can still be clamped correctly. In 0..10,
// 15 gives 10 and -3 gives 0.
Integer TcxCustomTrackBarProperties::FixPosition(Int64 P) const {
  return Integer(std::max<Int64>(std::min<Int64>(P, FMax), FMin));
}

void TcxCustomTrackBarProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool) {
  DisplayValue = Variant(FixPosition(EditValueToPosition(AEditValue)));
}

// Goes through PrepareDisplayValue so that the text names the clamped position at which the thumb
// stands, not the raw edit value.
String TcxCustomTrackBarProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  Variant V;
  PrepareDisplayValue(AEditValue, V, false);
  return IntToStr(V.AsInteger());
}

void TcxCustomTrackBarProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  // The raw value is tested here, not the clamped one, otherwise nothing could ever be out of
  // bounds. Both bounds are valid values, and a null value passes.
  if (!VarIsNull(ADisplayValue) && (VarIsNumeric(ADisplayValue) || VarIsStr(ADisplayValue))) {
    const double D = ADisplayValue.AsDouble();
    if (D < FMin || D > FMax) {
      AError = true;
      AErrorText = GetValidateErrorText(ekValueOutOfBounds);
    }
  }
  // DoValidate runs after a bounds error too and is handed the error flag and text found so far.
  bool UserError = false;
  DoValidate(ADisplayValue, AErrorText, AError, AEdit, UserError);
}

// Publishes nothing here, leaving each descendant to choose what it exposes; TcxTrackBarProperties
// below exposes its full set.
void TcxCustomTrackBarProperties::Published(TPropertyTable&) {}

void TcxTrackBarProperties::Published(TPropertyTable& P) {
  using T = TcxTrackBarProperties;
  P.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).SetDefault(1);
  P.Property(u"BorderWidth", &T::BorderWidth, &T::SetBorderWidth).SetDefault(0);
  P.Property(u"ClearKey", &T::ClearKey, &T::SetClearKey).SetDefault(0);
  P.Property(u"Frequency", &T::Frequency, &T::SetFrequency).SetDefault(1);
  P.Property(u"LineSize", &T::LineSize, &T::SetLineSize).SetDefault(1);
  P.Property(u"Min", &T::Min, &T::SetMin).SetDefault(0);
  P.Property(u"Max", &T::Max, &T::SetMax).SetDefault(10);
  P.Property(u"Orientation", &T::Orientation, &T::SetOrientation).SetDefault(tboHorizontal);
  P.Property(u"PageSize", &T::PageSize, &T::SetPageSize).SetDefault(2);
  P.Property(u"ReverseDirection", &T::ReverseDirection, &T::SetReverseDirection).SetDefault(0);
  P.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor)
      .SetIdents(ColorIdents())
      .SetDefault(clHighlight);
  P.Property(u"SelectionEnd", &T::SelectionEnd, &T::SetSelectionEnd).SetDefault(0);
  P.Property(u"SelectionStart", &T::SelectionStart, &T::SetSelectionStart).SetDefault(0);
  P.Property(u"ShowChangeButtons", &T::ShowChangeButtons, &T::SetShowChangeButtons).SetDefault(0);
  P.Property(u"ShowPositionHint", &T::ShowPositionHint, &T::SetShowPositionHint).SetDefault(0);
  P.Property(u"ShowTicks", &T::ShowTicks, &T::SetShowTicks).SetDefault(1);
  P.Property(u"ShowTrack", &T::ShowTrack, &T::SetShowTrack).SetDefault(1);
  P.Property(u"TextOrientation", &T::TextOrientation, &T::SetTextOrientation).SetDefault(tbtoHorizontal);
  P.Property(u"ThumbColor", &T::ThumbColor, &T::SetThumbColor).SetIdents(ColorIdents()).SetDefault(clBtnFace);
  P.Property(u"ThumbHeight", &T::ThumbHeight, &T::SetThumbHeight).SetDefault(12);
  P.Property(u"ThumbHighlightColor", &T::ThumbHighlightColor, &T::SetThumbHighlightColor)
      .SetIdents(ColorIdents())
      .SetDefault(clSilver);
  P.Property(u"ThumbStep", &T::ThumbStep, &T::SetThumbStep).SetDefault(cxtsNormal);
  P.Property(u"ThumbType", &T::ThumbType, &T::SetThumbType).SetDefault(cxttRegular);
  P.Property(u"ThumbWidth", &T::ThumbWidth, &T::SetThumbWidth).SetDefault(7);
  P.Property(u"TickColor", &T::TickColor, &T::SetTickColor).SetIdents(ColorIdents()).SetDefault(clWindowText);
  P.Property(u"TickMarks", &T::TickMarks, &T::SetTickMarks).SetDefault(cxtmBottomRight);
  P.Property(u"TickSize", &T::TickSize, &T::SetTickSize).SetDefault(3);
  P.Property(u"TickType", &T::TickType, &T::SetTickType).SetDefault(tbttTicks);
  P.Property(u"TrackColor", &T::TrackColor, &T::SetTrackColor).SetIdents(ColorIdents()).SetDefault(clWindow);
  P.Property(u"TrackSize", &T::TrackSize, &T::SetTrackSize).SetDefault(5);
  P.Property(u"ValidationOptions", &T::ValidationOptions, &T::SetValidationOptions);
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnGetPositionHint", &T::OnGetPositionHint, &T::OnGetPositionHint);
  P.Property(u"OnDrawThumb", &T::OnDrawThumb, &T::OnDrawThumb);
  P.Property(u"OnGetTickLabel", &T::OnGetTickLabel, &T::OnGetTickLabel);
  P.Property(u"OnGetThumbRect", &T::OnGetThumbRect, &T::OnGetThumbRect);
  P.Property(u"OnValidate", &T::OnValidate, &T::OnValidate);
}

// ---------------------------------------------------------------------------
// Position hint

void TcxTrackBarPositionHintHelper::Create(TcxCustomTrackBarViewInfo* AViewInfo) {
  FViewInfo = AViewInfo;
  FTimer = New<TcxTimer>(nullptr);
  // The timer stays off until HidePositionHint starts it, so merely creating the helper hides
  // nothing.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(HintHidingInterval);
  FTimer->SetOnTimer(TNotifyEvent(this, &TcxTrackBarPositionHintHelper::TimerHandler));
}

void TcxTrackBarPositionHintHelper::Destroy() {
  // Freed before the inherited part, since its handler points into this object.
  FreeAndNil(FTimer);
  inherited::Destroy();
}

// Makes the timer a one-shot: it switches itself off before removing the hint and stays off until
// the next countdown.
void TcxTrackBarPositionHintHelper::TimerHandler(TObject*) {
  FTimer->SetEnabled(false);
  CancelHint();
}

void TcxTrackBarPositionHintHelper::ShowHint(const TRect& ARect, const String& AText, bool AIsMultiLine,
                                             TFont* AFont) {
  // The whole edit is the hint area: leaving the thumb starts the countdown
  // instead of hiding at once.
  inherited::ShowHint(TRect{}, ARect, AText, AIsMultiLine, nullptr, AFont);
}

void TcxTrackBarPositionHintHelper::HidePositionHint() { FTimer->SetEnabled(true); }

// A drag may leave the edit with the button still held, and the hint must then keep following the
// thumb. The controller clears tbmpUnderThumb before calling this, so on that path only
// tbmpSliding keeps the hint.
void TcxTrackBarPositionHintHelper::MouseLeave() {
  if (!FViewInfo->MouseStates.Contains(tbmpUnderThumb) && !FViewInfo->MouseStates.Contains(tbmpSliding))
    HidePositionHint();
}

// HandleAllocated is tested before Handle is read, so that asking about visibility does not itself
// create a window.
bool TcxTrackBarPositionHintHelper::Visible() const {
  THintWindow* W = HintWindow();
  return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
}

// In screen coordinates, and an all-zero rectangle when the hint has no window.
TRect TcxTrackBarPositionHintHelper::WindowRect() const {
  RECT R{};
  if (THintWindow* W = HintWindow(); W && W->HandleAllocated()) GetWindowRect(W->Handle(), &R);
  return {R.left, R.top, R.right, R.bottom};
}

TcxControl* TcxTrackBarPositionHintHelper::GetOwnerControl() { return FViewInfo->Edit(); }

void TcxTrackBarPositionHintHelper::CorrectHintWindowRect(TRect& R) {
  inherited::CorrectHintWindowRect(R);
  TcxCustomTrackBarViewInfo* V = FViewInfo;
  // With ticks only at the top left the inherited placement stands. Without a window handle there
  // is nothing to convert to screen coordinates.
  if (V->TickMarks == cxtmTopLeft || !V->Edit() || !V->Edit()->HandleAllocated()) return;
  // ThumbRect is in horizontal layout coordinates relative to Bounds; RealRect gives it the drawn
  // orientation, and adding Bounds makes it a client position.
  const TRect Thumb = V->RealRect(V->ThumbRect);
  const TPoint Origin = V->Edit()->ClientToScreen({Thumb.Left + V->Bounds.Left, Thumb.Top + V->Bounds.Top});
  // Puts the hint 10 pixels above the thumb, or 10 to its left on a vertical bar. With the thumb's
  // top at 300 and the hint's bottom at 250 the offset is 40, so the hint ends at 290.
  if (V->Orientation == tboHorizontal)
    R = cxRectOffset(R, 0, Origin.Y - 10 - R.Bottom);
  else
    R = cxRectOffset(R, Origin.X - 10 - R.Right, 0);
}

// ---------------------------------------------------------------------------
// Orientation helpers

void TcxHorizontalTrackBarViewInfoHelper::CalculateCustomThumbSize(const TRect& ARect, Integer& ASize,
                                                                   Integer& ALargeSize) {
  // ASize runs along the bar and ALargeSize across it; the vertical helper swaps the two.
  ASize = cxRectWidth(ARect);
  ALargeSize = cxRectHeight(ARect);
}

void TcxHorizontalTrackBarViewInfoHelper::DrawTickAsLineBottomRight(TcxCanvas* ACanvas, Integer AC, Integer AFrom,
                                                                    Integer ATo) {
  // AC is the coordinate along the bar, AFrom and ATo lie across it. The vertical helper takes the
  // same arguments and exchanges X and Y, so DrawTicks needs no orientation test.
  ACanvas->MoveTo(AC, AFrom);
  ACanvas->LineTo(AC, ATo);
}

void TcxHorizontalTrackBarViewInfoHelper::DrawTickAsLineTopLeft(TcxCanvas* ACanvas, Integer AC, Integer AFrom,
                                                                Integer ATo) {
  ACanvas->MoveTo(AC, AFrom);
  ACanvas->LineTo(AC, ATo);
}

TRect TcxHorizontalTrackBarViewInfoHelper::GetClientRect() { return FViewInfo->ClientRect; }
// The stored rectangles are in horizontal layout coordinates and Real turns them into drawn ones.
// Painting uses these getters, while hit tests compare the raw fields with a point from
// HorizontalPoint; mixing the two fails on a vertical bar.
TRect TcxHorizontalTrackBarViewInfoHelper::GetLeftButtonRect() { return Real(FViewInfo->LeftButtonRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetRightButtonRect() { return Real(FViewInfo->RightButtonRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetSelectionRect() { return Real(FViewInfo->SelectionRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetThumbRect() { return Real(FViewInfo->ThumbRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetTrackBarRect() { return Real(FViewInfo->TrackBarRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetTrackZoneRect() { return Real(FViewInfo->TrackZoneRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetTrackRect() { return Real(FViewInfo->TrackRect); }
TRect TcxHorizontalTrackBarViewInfoHelper::GetVisibleThumbRect() { return Real(FViewInfo->VisibleThumbRect); }

TRect TcxHorizontalTrackBarViewInfoHelper::GetPositionHintTextRect(TSize ATextSize, bool AMultiLine) {
  return Real(cxTrackBarPositionHintRect(FViewInfo->Geometry, ATextSize, AMultiLine, FViewInfo->TickMarks));
}

TRect TcxHorizontalTrackBarViewInfoHelper::GetTextTopRect(Integer AC, TSize ATextSize) {
  TcxCustomTrackBarViewInfo* V = FViewInfo;
  return cxTrackBarTickLabelRect(V->Geometry, AC, ATextSize, true, V->TickType, V->Orientation, V->TextOrientation);
}

TRect TcxHorizontalTrackBarViewInfoHelper::GetTextBottomRect(Integer AC, TSize ATextSize) {
  TcxCustomTrackBarViewInfo* V = FViewInfo;
  return cxTrackBarTickLabelRect(V->Geometry, AC, ATextSize, false, V->TickType, V->Orientation, V->TextOrientation);
}

// The area where a press counts as one on the track, in layout coordinates. With change buttons it
// is cut to the track's extent along the bar, so that a press on a button is not also taken as a
// track click; across the bar it keeps its full size.
TRect TcxHorizontalTrackBarViewInfoHelper::GetTrackBounds() {
  TcxCustomTrackBarViewInfo* V = FViewInfo;
  TRect R = V->TrackBarRect;
  if (V->ShowChangeButtons) {
    R.Left = V->TrackRect.Left;
    R.Right = V->TrackRect.Right;
  }
  return R;
}

void TcxVerticalTrackBarViewInfoHelper::CalculateCustomThumbSize(const TRect& ARect, Integer& ASize,
                                                                 Integer& ALargeSize) {
  // Along a vertical bar the thumb's extent is its height.
  ASize = cxRectHeight(ARect);
  ALargeSize = cxRectWidth(ARect);
}

void TcxVerticalTrackBarViewInfoHelper::DrawTickAsLineBottomRight(TcxCanvas* ACanvas, Integer AC, Integer AFrom,
                                                                  Integer ATo) {
  ACanvas->MoveTo(AFrom, AC);
  ACanvas->LineTo(ATo, AC);
}

void TcxVerticalTrackBarViewInfoHelper::DrawTickAsLineTopLeft(TcxCanvas* ACanvas, Integer AC, Integer AFrom,
                                                              Integer ATo) {
  ACanvas->MoveTo(AFrom, AC);
  ACanvas->LineTo(ATo, AC);
}

// ---------------------------------------------------------------------------
// Fading helpers

void TcxTrackBarThumbFadingHelper::Create(TcxCustomTrackBarViewInfo* AViewInfo) {
  inherited::Create();
  FViewInfo = AViewInfo;
}

TcxCustomEditViewInfo* TcxTrackBarThumbFadingHelper::GetEditViewInfo() { return FViewInfo; }

void TcxTrackBarThumbFadingHelper::Invalidate() {
  // Without an edit owner there is nothing to repaint. The rectangle is relative to Bounds, so it
  // is moved by the Bounds origin for the owner.
  if (IcxEditOwner* O = EditOwner()) {
    const TRect R = FViewInfo->OrientationHelper()->GetVisibleThumbRect();
    O->Invalidate(cxRectOffset(R, FViewInfo->Bounds.Left, FViewInfo->Bounds.Top), false);
  }
}

TcxBitmap32* TcxTrackBarThumbFadingHelper::PrepareFadingImage(TcxButtonState AState) {
  const TRect R = FViewInfo->OrientationHelper()->GetVisibleThumbRect();
  // The image is drawn with the same rectangle that DrawThumb later passes to DrawImage, so the
  // two stay aligned.
  return FViewInfo->PrepareFadingImage(R, [&](TcxCanvas* C) { FViewInfo->DrawThumb(C, R, AState); });
}

// The pair always shows the normal and the hot look, whichever change of state started the fade.
// Both are newly created bitmaps to which the helper keeps no pointer.
void TcxTrackBarThumbFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  AFadeOutImage = PrepareFadingImage(cxbsNormal);
  AFadeInImage = PrepareFadingImage(cxbsHot);
}

void TcxTrackBarCustomButtonFadingHelper::Create(TcxCustomTrackBarViewInfo* AViewInfo) {
  inherited::Create();
  FViewInfo = AViewInfo;
}

TcxCustomEditViewInfo* TcxTrackBarCustomButtonFadingHelper::GetEditViewInfo() { return FViewInfo; }

// GetButtonRect is empty while ShowChangeButtons is off, so hidden buttons do not fade.
bool TcxTrackBarCustomButtonFadingHelper::CanFade() {
  return inherited::CanFade() && !cxRectIsEmpty(GetButtonRect());
}

void TcxTrackBarCustomButtonFadingHelper::Invalidate() {
  if (IcxEditOwner* O = EditOwner())
    O->Invalidate(cxRectOffset(GetButtonRect(), FViewInfo->Bounds.Left, FViewInfo->Bounds.Top), false);
}

TcxBitmap32* TcxTrackBarCustomButtonFadingHelper::PrepareFadingImage(TcxButtonState AState) {
  const TRect R = GetButtonRect();
  // DrawButton is the descendant's choice of left or right, which lets both buttons share this
  // code.
  return FViewInfo->PrepareFadingImage(R, [&](TcxCanvas* C) { DrawButton(C, R, AState); });
}

void TcxTrackBarCustomButtonFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  AFadeOutImage = PrepareFadingImage(cxbsNormal);
  AFadeInImage = PrepareFadingImage(cxbsHot);
}

TRect TcxTrackBarLeftButtonFadingHelper::GetButtonRect() {
  return FViewInfo->ShowChangeButtons ? FViewInfo->OrientationHelper()->GetLeftButtonRect() : TRect{};
}

void TcxTrackBarLeftButtonFadingHelper::DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  FViewInfo->DrawButton(ACanvas, true, R, AState);
}

TRect TcxTrackBarRightButtonFadingHelper::GetButtonRect() {
  return FViewInfo->ShowChangeButtons ? FViewInfo->OrientationHelper()->GetRightButtonRect() : TRect{};
}

void TcxTrackBarRightButtonFadingHelper::DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  FViewInfo->DrawButton(ACanvas, false, R, AState);
}

// ---------------------------------------------------------------------------
// View info

void TcxCustomTrackBarViewInfo::Create() {
  inherited::Create();
  // The helpers keep a pointer back to this view info. The orientation helper is missing here
  // because OrientationHelper creates it on first use.
  FButtonLeftFadingHelper = New<TcxTrackBarLeftButtonFadingHelper>(this);
  FButtonRightFadingHelper = New<TcxTrackBarRightButtonFadingHelper>(this);
  FLookAndFeel = New<TcxLookAndFeel>(nullptr);
  FPositionHintHelper = New<TcxTrackBarPositionHintHelper>(this);
  FThumbFadingHelper = New<TcxTrackBarThumbFadingHelper>(this);
  FTBBitmap = New<TcxBitmap>();
}

// The helpers go before the inherited part, because they point back to this object.
void TcxCustomTrackBarViewInfo::Destroy() {
  FreeAndNil(FTBBitmap);
  FreeAndNil(FThumbFadingHelper);
  FreeAndNil(FPositionHintHelper);
  FreeAndNil(FOrientationHelper);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FButtonRightFadingHelper);
  FreeAndNil(FButtonLeftFadingHelper);
  inherited::Destroy();
}

// Returns the helper that fits the current Orientation and replaces it when the orientation has
// changed. A pointer obtained earlier is then dead, so fetch it anew after changing Orientation.
TcxHorizontalTrackBarViewInfoHelper* TcxCustomTrackBarViewInfo::OrientationHelper() {
  const bool Vertical = Orientation == tboVertical;
  if (!FOrientationHelper || FOrientationHelper->Is<TcxVerticalTrackBarViewInfoHelper>() != Vertical) {
    FreeAndNil(FOrientationHelper);
    if (Vertical)
      FOrientationHelper = New<TcxVerticalTrackBarViewInfoHelper>(this);
    else
      FOrientationHelper = New<TcxHorizontalTrackBarViewInfoHelper>(this);
  }
  return FOrientationHelper;
}

// The states used here are 1 normal, 2 under the mouse, 3 sliding and 5 disabled, as set by
// Calculate.
void TcxCustomTrackBarViewInfo::SetTrackBarState(Integer AState) {
  if (AState == FTrackBarState) return;
  const Integer Prev = FTrackBarState;
  // Stored before the fade starts, because thumb images take their colour from ThumbDrawColor,
  // which reads this field.
  FTrackBarState = AState;
  FThumbFadingHelper->CheckStartFading(TrackBarStateToButtonStates(Prev), TrackBarStateToButtonStates(AState));
}

TcxBitmap32* TcxCustomTrackBarViewInfo::PrepareFadingImage(const TRect& R, const std::function<void(TcxCanvas*)>& ADraw) {
  // An empty rectangle still gives a 1 by 1 bitmap, so the canvas below has something to draw on.
  auto* Image = New<TcxBitmap32>(std::max(cxRectWidth(R), 1), std::max(cxRectHeight(R), 1));
  TcxCanvas* C = Image->cxCanvas();
  // The part drawn over what the last paint left under it.
  if (FTBBitmap->Width() > 0 && FTBBitmap->Height() > 0)
    BitBlt(C->Handle(), 0, 0, cxRectWidth(R), cxRectHeight(R), FTBBitmap->cxCanvas()->Handle(), R.Left, R.Top,
           SRCCOPY);
  else
    C->FillRect(TRect{0, 0, cxRectWidth(R), cxRectHeight(R)}, BackgroundColor());
  const TPoint Prev = C->WindowOrg();
  // Shifts the origin so that ADraw can use the view's own coordinates: with R.Left = 40, what it
  // draws at x = 40 lands at x = 0 of the image. The background copy above uses image coordinates
  // and so has to come before this.
  C->SetWindowOrg(TPoint{R.Left, R.Top});
  ADraw(C);
  C->SetWindowOrg(Prev);
  return Image;
}

// An unchecked cast, so the edit properties must be a track bar's. The result may be null when
// none are set, which ProcessPositionHint and HidePositionHint test for.
TcxCustomTrackBarProperties* TcxCustomTrackBarViewInfo::Properties() const {
  return static_cast<TcxCustomTrackBarProperties*>(EditProperties);
}

// Copies the position, sizes, selection and thumb state but neither Geometry nor the tick lists,
// which Calculate builds anew.
void TcxCustomTrackBarViewInfo::Assign(TObject* Source) {
  inherited::Assign(Source);
  if (auto* S = dynamic_cast<TcxCustomTrackBarViewInfo*>(Source)) {
    FLookAndFeel->Assign(S->FLookAndFeel);
    FPosition = S->FPosition;
    FTrackSize = S->FTrackSize;
    FThumbWidth = S->FThumbWidth;
    FThumbHeight = S->FThumbHeight;
    TrackBarBorderWidth = S->TrackBarBorderWidth;
    FTrackBarState = S->FTrackBarState;
    FSelectionStart = S->FSelectionStart;
    FSelectionEnd = S->FSelectionEnd;
  }
}

void TcxCustomTrackBarViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  // Only this rectangle moves along with Bounds. The layout rectangles are relative to the corner
  // of Bounds and stay valid.
  RealTrackBarRect = cxRectOffset(RealTrackBarRect, DX, DY);
}

// Both tick lists are derived from Geometry, so they have to be refilled after each change to it;
// Calculate does this as its last step.
void TcxCustomTrackBarViewInfo::PopulateMajorTicks() { FMajorTicks = cxTrackBarMajorTicks(Geometry); }

void TcxCustomTrackBarViewInfo::PopulateMinorTicks() { FMinorTicks = cxTrackBarVisibleMinorTicks(Geometry); }

Integer TcxCustomTrackBarViewInfo::GetCalculatedPosition(Integer APosition, bool AIncrease, bool AIsLine,
                                                         bool ASnap) {
  return cxTrackBarCalculatedPosition(Geometry, APosition, AIncrease, AIsLine, ASnap);
}

Integer TcxCustomTrackBarViewInfo::GetPositionAfterJump(Integer X, Integer Y) {
  return cxTrackBarPositionAfterJump(Geometry, GetCurrentMousePos(X, Y), FPosition);
}

Integer TcxCustomTrackBarViewInfo::GetNewPosition(Integer X, Integer Y) {
  if (Properties()->ThumbStep() == cxtsJump) return GetPositionAfterJump(X, Y);
  return cxTrackBarNewPosition(Geometry, GetCurrentMousePos(X, Y), FPosition, cxtsNormal);
}

// Both points go through the same conversion, so the result is a distance in the bar's own
// direction rather than a screen offset.
Integer TcxCustomTrackBarViewInfo::GetMouseDelta(Integer X, Integer Y, const TPoint& APressPoint) {
  return cxTrackBarMouseDelta(Geometry, GetCurrentMousePos(X, Y), GetCurrentMousePos(APressPoint.X, APressPoint.Y));
}

TRect TcxCustomTrackBarViewInfo::GetTrackBounds() { return OrientationHelper()->GetTrackBounds(); }

void TcxCustomTrackBarViewInfo::SetButtonState(bool ALeft, TcxButtonState AState) {
  TcxButtonState& State = ALeft ? FButtonLeftState : FButtonRightState;
  // Mouse moves report the same state over and over; returning here keeps them from starting the
  // fade again.
  if (State == AState) return;
  const TcxButtonState Prev = State;
  State = AState;
  ButtonFadingHelper(ALeft)->CheckStartFading(Prev, AState);
}

// Shows or updates the hint for APosition. Its place comes from Geometry, so after a change of
// position the view info must be recalculated first, as InternalSetPosition does.
void TcxCustomTrackBarViewInfo::ProcessPositionHint(Integer APosition) {
  TcxCustomTrackBarProperties* P = Properties();
  if (!P || !P->ShowPositionHint() || !FEdit || !FEdit->HandleAllocated()) {
    FPositionHintHelper->CancelHint();
    return;
  }
  // Ends a countdown begun by an earlier HidePositionHint, which would otherwise remove the hint
  // while it is in use.
  FPositionHintHelper->StopHiding();
  String Text = IntToStr(APosition);
  bool CanShow = true, MultiLine = false;
  // The handler may replace the text, forbid the hint through CanShow or ask for several lines. It
  // runs before measuring, so the size fits its text.
  if (P->OnGetPositionHint) P->OnGetPositionHint(P, APosition, Text, CanShow, MultiLine);
  if (!CanShow) {
    FPositionHintHelper->CancelHint();
    return;
  }
  TcxScreenCanvas* C = cxScreenCanvas();
  C->SetFont(Font);
  TSize S = C->TextExtent(Text);
  C->Dormant();
  // The layout is horizontal, so on a vertical bar the text's height runs along the bar. A text of
  // 80 by 16 goes in as 16 by 80, and the helper turns the resulting rectangle back.
  if (Orientation == tboVertical) std::swap(S.cx, S.cy);
  TRect R = OrientationHelper()->GetPositionHintTextRect(S, MultiLine);
  // From coordinates relative to Bounds to those of the control.
  R = cxRectOffset(R, Bounds.Left, Bounds.Top);
  FPositionHintHelper->ShowHint(R, Text, MultiLine, Font);
}

void TcxCustomTrackBarViewInfo::HidePositionHint() {
  if (Properties() && Properties()->ShowPositionHint()) FPositionHintHelper->HidePositionHint();
}

// ACanvas is the off-screen bitmap, whose 0,0 is the corner of Bounds, and ATarget is the canvas
// finally painted on. The branches go from an opaque cell and a plain opaque control to a copy of
// what the target already shows, and last to the parent's background.
void TcxCustomTrackBarViewInfo::DrawBackground(TcxCanvas* ACanvas, TcxCanvas* ATarget) {
  const TRect Local = cxRectOffset(Bounds, -Bounds.Left, -Bounds.Top);
  if (!PropTransparent && IsInplace) {
    const TPoint Prev = ACanvas->WindowOrg();
    // The inherited drawing uses Bounds coordinates; shifting the origin brings it to the corner
    // of the bitmap. The old origin must be restored, since the track bar parts are drawn relative
    // to 0,0.
    ACanvas->SetWindowOrg({Prev.X + Bounds.Left, Prev.Y + Bounds.Top});
    const bool Drawn = TcxCustomEditViewInfo::DrawBackground(ACanvas);
    ACanvas->SetWindowOrg(Prev);
    if (!Drawn) ACanvas->FillRect(Local, BackgroundColor());
  } else if (!PropTransparent && !NativeStyle && !UseSkins) {
    ACanvas->FillRect(Local, BackgroundColor());
    if (BorderStyle != ebsNone) {
      const TPoint Prev = ACanvas->WindowOrg();
      ACanvas->SetWindowOrg({Prev.X + Bounds.Left, Prev.Y + Bounds.Top});
      DrawBorder(ACanvas, BorderRect);
      ACanvas->SetWindowOrg(Prev);
    }
  } else if (IsInplace || IsDBEditPaintCopyDrawing) {
    // For a cell or a copy drawing the pixels already on the target are the background, so they
    // are taken over before the bar is drawn on them.
    BitBlt(ACanvas->Handle(), 0, 0, cxRectWidth(Bounds), cxRectHeight(Bounds), ATarget->Handle(), Bounds.Left,
           Bounds.Top, SRCCOPY);
  } else if (FEdit && FEdit->Parent()) {
    // The fill comes first, so that a spot the parent does not paint shows the background colour
    // rather than the bitmap's old content.
    ACanvas->FillRect(Local, BackgroundColor());
    cxDrawTransparentControlBackground(FEdit, ACanvas, Bounds, TPoint{0, 0});
  } else {
    ACanvas->FillRect(Local, BackgroundColor());
  }
}

void TcxCustomTrackBarViewInfo::Paint(TcxCanvas* ACanvas) {
  const Integer W = cxRectWidth(Bounds), H = cxRectHeight(Bounds);
  if (W <= 0 || H <= 0) return;
  // The bitmap is kept between paints and resized only when the size changes. PrepareFadingImage
  // also takes the background of its images from it.
  if (FTBBitmap->Width() != W || FTBBitmap->Height() != H) FTBBitmap->SetSize(W, H);
  TcxCanvas* B = FTBBitmap->cxCanvas();
  // Drawn before the clip is set, because the background covers all of Bounds while the parts
  // below are confined to the bar's rectangle.
  DrawBackground(B, ACanvas);
  // Saved and restored because DrawTicks cuts its labels out of the clip region; without this
  // those holes would remain in the bitmap canvas for the next paint.
  B->SaveClipRegion();
  B->IntersectClipRect(OrientationHelper()->GetTrackBarRect());
  PaintTrackBar(B);
  B->RestoreClipRegion();
  // The finished picture is copied in one go, so no half-drawn state appears on screen. OnPaint
  // follows on the target and therefore draws on top.
  BitBlt(ACanvas->Handle(), Bounds.Left, Bounds.Top, W, H, B->Handle(), 0, 0, SRCCOPY);
  if (OnPaint) OnPaint(this, ACanvas);
}

// Later parts cover earlier ones, which is why the thumb comes last. The selection belongs to the
// track and is not drawn without it.
void TcxCustomTrackBarViewInfo::PaintTrackBar(TcxCanvas* ACanvas) {
  TcxCustomTrackBarProperties* P = Properties();
  if (ShowChangeButtons) DrawButtons(ACanvas);
  if (P->ShowTrack()) {
    DrawTrack(ACanvas);
    if (FShowSelection) DrawSelection(ACanvas);
  }
  if (P->ShowTicks()) DrawTicks(ACanvas);
  switch (P->ThumbType()) {
    case cxttRegular: DrawThumb(ACanvas); break;
    // A custom thumb is left entirely to the handler; without one no thumb appears, as for the
    // remaining thumb types.
    case cxttCustom:
      if (P->OnDrawThumb) P->OnDrawThumb(P, ACanvas, OrientationHelper()->GetThumbRect());
      break;
    default: break;
  }
}

void TcxCustomTrackBarViewInfo::DrawButton(TcxCanvas* ACanvas, bool ALeft, const TRect& R, TcxButtonState AState) {
  TcxCustomLookAndFeelPainter* Painter = PainterOf(this);
  // The left button is the zoom-out one, and ReverseDirection swaps the pair: left and reversed
  // are equal then, so the left button gets the zoom-in picture.
  if (ALeft != ReverseDirection)
    Painter->DrawZoomOutButton(ACanvas, R, AState);
  else
    Painter->DrawZoomInButton(ACanvas, R, AState);
}

void TcxCustomTrackBarViewInfo::DrawButtons(TcxCanvas* ACanvas) {
  for (bool Left : {true, false}) {
    TcxTrackBarCustomButtonFadingHelper* F = ButtonFadingHelper(Left);
    const TRect R = F->GetButtonRect();
    // A running fade draws its own blended image. If DrawImage reports failure the button is drawn
    // in its plain state, so it does not vanish.
    if (F->Active() && F->DrawImage(ACanvas->Handle(), R)) continue;
    DrawButton(ACanvas, Left, R, Left ? FButtonLeftState : FButtonRightState);
  }
}

void TcxCustomTrackBarViewInfo::DrawTrack(TcxCanvas* ACanvas) {
  TcxHorizontalTrackBarViewInfoHelper* H = OrientationHelper();
  TRect T = H->GetTrackRect();
  if (!UseSkins) T = H->InflateTrackRect(T);
  PainterOf(this)->DrawTrackBarTrack(ACanvas, T, H->GetSelectionRect(), FShowSelection, Enabled,
                                      Orientation == tboHorizontal, Properties()->TrackColor());
}

void TcxCustomTrackBarViewInfo::DrawSelection(TcxCanvas* ACanvas) {
  // With skins the selection is left to DrawTrackBarTrack, which was given its rectangle in
  // DrawTrack.
  if (!UseSkins) ACanvas->FillRect(OrientationHelper()->GetSelectionRect(), Properties()->SelectionColor());
}

void TcxCustomTrackBarViewInfo::DrawTicks(TcxCanvas* ACanvas) {
  TcxCustomTrackBarProperties* P = Properties();
  ACanvas->SetFont(Font);
  ACanvas->SetBrushColor(clBtnFace);
  TColor TextC = TextColor, LineC = TickColor;
  // A skin brings its own text and line colours, which replace those of the properties.
  if (UseSkins) {
    TextC = PainterOf(this)->TrackBarTicksColor(true);
    LineC = PainterOf(this)->TrackBarTicksColor(false);
  }
  if (TextC == clDefault) TextC = clWindowText;
  const bool Top = TickMarks == cxtmBoth || TickMarks == cxtmTopLeft;
  const bool Bottom = TickMarks == cxtmBoth || TickMarks == cxtmBottomRight;
  TcxHorizontalTrackBarViewInfoHelper* Helper = OrientationHelper();
  // Draws a tick on each side that TickMarks asks for, so cxtmBoth gives two lines at the same
  // coordinate.
  auto DrawLine = [&](Integer C, bool AMajor) {
    for (bool TL : {true, false}) {
      if ((TL && !Top) || (!TL && !Bottom)) continue;
      const TcxTrackBarTickLine L = cxTrackBarTickLine(Geometry, TickType, AMajor, TL);
      ACanvas->Pen()->SetColor(LineC);
      if (TL)
        Helper->DrawTickAsLineTopLeft(ACanvas, C, L.From, L.To);
      else
        Helper->DrawTickAsLineBottomRight(ACanvas, C, L.From, L.To);
    }
  };
  auto DrawLabel = [&](Integer APosition, Integer C) {
    String Text = IntToStr(APosition);
    // The sender is the edit when there is one and the properties otherwise. The handler may
    // change the text, so measuring comes after it.
    if (P->OnGetTickLabel) P->OnGetTickLabel(FEdit ? static_cast<TObject*>(FEdit) : P, APosition, Text);
    const TSize S = ACanvas->TextExtent(Text);
    const TcxRotationAngle Angle = TextOrientation == tbtoVertical ? raPlus90 : ra0;
    for (bool TL : {true, false}) {
      if ((TL && !Top) || (!TL && !Bottom)) continue;
      const TRect R = TL ? Helper->GetTextTopRect(C, S) : Helper->GetTextBottomRect(C, S);
      TRect Clip{};
      // The cast relies on TRect having the same memory layout as the Windows RECT.
      const Integer Kind = GetClipBox(ACanvas->Handle(), reinterpret_cast<RECT*>(&Clip));
      // A label is drawn only if it lies completely in the clip region, so none is cut off or runs
      // into an earlier one.
      if (Kind == NULLREGION || !RectInRegionFull(ACanvas, R)) continue;
      ACanvas->Brush()->SetStyle(bsClear);
      ACanvas->Font()->SetColor(TextC);
      ACanvas->DrawTexT(Text, R, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP, true, Angle);
      // Removes the label's area from the clip region. This makes the test above reject a later
      // label that overlaps it, and later lines do not cross the text.
      ACanvas->ExcludeClipRect(R);
    }
  };
  auto DrawTick = [&](Integer APosition, bool AMajor) {
    const Integer C = GetCoordinate(APosition);
    const bool Special = IsTickText(APosition);
    bool Line = TickType == tbttTicks || TickType == tbttTicksAndNumbers;
    bool Text = TickType == tbttNumbers || TickType == tbttTicksAndNumbers;
    // Here the positions singled out by IsTickText show their number instead of a line and the
    // others only a line.
    if (TickType == tbttValueNumber) {
      Line = !Special;
      Text = Special;
    }
    if (Line) DrawLine(C, AMajor);
    if (Text) DrawLabel(APosition, C);
  };
  // Major ticks go first because labels claim their space in drawing order: where two collide, the
  // major one stays.
  for (Integer T : FMajorTicks) DrawTick(T, true);
  for (Integer T : FMinorTicks) DrawTick(T, false);
}

// Subtracts the clip region from the rectangle; if nothing remains, the rectangle lies wholly
// inside.
bool TcxCustomTrackBarViewInfo::RectInRegionFull(TcxCanvas* ACanvas, const TRect& R) {
  HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
  const int Has = GetClipRgn(ACanvas->Handle(), Rgn);
  bool Inside = true;
  // GetClipRgn returns 1 only when a clip region is set. Without one nothing is cut off, so the
  // rectangle counts as inside.
  if (Has == 1) {
    HRGN Test = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    HRGN Diff = CreateRectRgn(0, 0, 0, 0);
    Inside = CombineRgn(Diff, Test, Rgn, RGN_DIFF) == NULLREGION;
    DeleteObject(Diff);
    DeleteObject(Test);
  }
  // Regions are GDI objects that belong to this method, so each one is deleted on the way out.
  DeleteObject(Rgn);
  return Inside;
}

TColor TcxCustomTrackBarViewInfo::ThumbDrawColor() {
  TcxCustomTrackBarProperties* P = Properties();
  // Hovered and sliding thumbs are highlighted. The ultra-flat and Office 11 looks use the edit
  // buttons' highlight colour, with the pressed shade while sliding.
  if (FTrackBarState == 2 || FTrackBarState == 3) {
    const TcxLookAndFeelKind K = FLookAndFeel->Kind();
    if (K == lfUltraFlat || K == lfOffice11)
      return GetEditButtonHighlightColor(FTrackBarState == 3, K == lfOffice11);
    return P->ThumbHighlightColor();
  }
  if (FTrackBarState == 5) return clBtnShadow;
  return P->ThumbColor();
}

void TcxCustomTrackBarViewInfo::DrawThumb(TcxCanvas* ACanvas) {
  const TRect R = OrientationHelper()->GetVisibleThumbRect();
  // During a fade the helper's image replaces the normal drawing; if it cannot draw, the thumb is
  // painted in its current state.
  if (FThumbFadingHelper->Active() && FThumbFadingHelper->DrawImage(ACanvas->Handle(), R)) return;
  DrawThumb(ACanvas, R, TrackBarStateToButtonStates(FTrackBarState));
}

// Also used to draw the fading images, so AState may differ from the current state. The colour
// does not follow AState but FTrackBarState.
void TcxCustomTrackBarViewInfo::DrawThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState) {
  PainterOf(this)->DrawTrackBarThumb(ACanvas, ARect, AState, Orientation == tboHorizontal,
                                      TrackBarTicksToTicksAlign(TickMarks), ThumbDrawColor());
}

// ---------------------------------------------------------------------------
// View data

void TcxCustomTrackBarViewData::CalculateTrackBarViewInfoProperties(TcxCustomTrackBarViewInfo* V) {
  TcxCustomTrackBarProperties* P = Properties();
  V->Frequency = P->Frequency();
  V->Min = P->Min();
  V->Max = P->Max();
  V->ReverseDirection = P->ReverseDirection();
  V->ShowChangeButtons = P->ShowChangeButtons();
  V->TrackBarBorderWidth = P->BorderWidth();
  V->FTrackSize = P->TrackSize();
  V->FSelectionStart = P->SelectionStart();
  V->FSelectionEnd = P->SelectionEnd();
  V->TickColor = Enabled ? P->TickColor() : clBtnShadow;
  V->TickType = P->TickType();
  V->TickMarks = P->TickMarks();
  V->TickSize = P->TickSize();
  V->FThumbHeight = P->ThumbHeight();
  V->FThumbWidth = P->ThumbWidth();
  V->Orientation = P->Orientation();
  V->TextOrientation = P->TextOrientation();
  // Called for its side effect: it replaces the helper if the orientation set above differs from
  // the old one.
  V->OrientationHelper();
  // A cell takes transparency from the view info, a standalone control from the edit itself; with
  // neither it counts as opaque.
  V->PropTransparent = FIsInplace ? V->Transparent : (FEdit && FEdit->Transparent());
}

// Collects everything the layout depends on. V's position, real bar rectangle, orientation and
// font must be set by then.
void TcxCustomTrackBarViewData::FillLayoutInput(TcxCanvas* ACanvas, TcxCustomTrackBarViewInfo* V,
                                                TcxTrackBarLayoutInput& A) {
  TcxCustomTrackBarProperties* P = Properties();
  const bool Vertical = V->Orientation == tboVertical;
  // Made relative to Bounds and, for a vertical bar, rotated, so that the layout code deals with a
  // single direction. The resulting rectangles therefore need Real or RealRect before they are
  // drawn.
  TRect Bar = cxRectOffset(V->RealTrackBarRect, -V->Bounds.Left, -V->Bounds.Top);
  A.TrackBarRect = Vertical ? cxTrackBarRotatedRect(Bar) : Bar;
  A.Min = P->Min();
  A.Max = P->Max();
  A.Position = V->FPosition;
  A.ReverseDirection = P->ReverseDirection();
  A.Frequency = P->Frequency();
  A.LineSize = P->LineSize();
  A.PageSize = P->PageSize();
  A.BorderWidth = P->BorderWidth();
  A.AutoSize = P->AutoSize();
  A.TrackSize = P->TrackSize();
  A.ThumbWidth = P->ThumbWidth();
  A.ThumbHeight = P->ThumbHeight();
  // With hidden ticks the marks setting must not influence the layout, so a fixed side is used.
  A.TickMarks = P->ShowTicks() ? P->TickMarks() : cxtmBottomRight;
  A.TickType = P->TickType();
  A.TickSize = P->TickSize();
  A.Orientation = P->Orientation();
  A.TextOrientation = P->TextOrientation();
  // Without a canvas nothing can be measured, and the text sizes keep their initial values.
  if (ACanvas) {
    ACanvas->SetFont(V->Font);
    A.MinTextSize = ACanvas->TextExtent(IntToStr(P->Min()));
    A.MaxTextSize = ACanvas->TextExtent(IntToStr(P->Max()));
  }
  A.SelectionStart = P->SelectionStart();
  A.SelectionEnd = P->SelectionEnd();
  A.ShowChangeButtons = P->ShowChangeButtons();
  TcxCustomLookAndFeelPainter* Painter = PainterOf(V);
  if (A.ShowChangeButtons) {
    // Button sizes are asked for only when the buttons are shown; otherwise the input's initial
    // sizes remain.
    A.ZoomOutButtonSize = Painter->GetZoomOutButtonSize();
    A.ZoomInButtonSize = Painter->GetZoomInButtonSize();
  }
  A.Skins = V->UseSkins;
  if (A.Skins) {
    A.SkinTrackSize = Painter->TrackBarTrackSize();
    A.SkinThumbSize = Painter->TrackBarThumbSize(!Vertical);
    // The painter answers for the real orientation, so a vertical thumb's size is turned to fit
    // the horizontal layout.
    if (Vertical) std::swap(A.SkinThumbSize.cx, A.SkinThumbSize.cy);
  }
  // A custom thumb without a handler for its rectangle is laid out from the regular thumb
  // settings.
  A.CustomThumb = P->ThumbType() == cxttCustom && bool(P->OnGetThumbRect);
  if (A.CustomThumb) {
    TRect R{};
    P->OnGetThumbRect(P, R);
    // The handler gives the rectangle as it appears on a vertical bar, and the layout needs it
    // rotated.
    A.CustomThumbRect = Vertical ? cxTrackBarRotatedRect(R) : R;
  }
}

void TcxCustomTrackBarViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TcxMouseButton Button, TShiftState Shift,
                                          TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TcxCustomTrackBarViewInfo*>(AViewInfo);
  V->FLookAndFeel->Assign(Style()->LookAndFeel());
  V->IsEditClass = false;
  V->DrawSelectionBar = false;
  V->HasPopupWindow = false;
  V->DrawTextFlags = 0;
  if (Enabled) {
    // Sliding comes before hovering, because during a drag both states may be set and the thumb
    // must look pressed.
    V->SetTrackBarState(V->MouseStates.Contains(tbmpSliding)     ? 3
                        : V->MouseStates.Contains(tbmpUnderThumb) ? 2
                                                                   : 1);
    // Both buttons disabled means that the bar has just been enabled again. Resetting them only
    // then keeps a hot or pressed button as it is through the many recalculations during mouse
    // input.
    if (V->FButtonLeftState == cxbsDisabled && V->FButtonRightState == cxbsDisabled) {
      V->SetButtonState(true, cxbsNormal);
      V->SetButtonState(false, cxbsNormal);
    }
  } else {
    V->SetTrackBarState(5);
    V->SetButtonState(true, cxbsDisabled);
    V->SetButtonState(false, cxbsDisabled);
  }
  // A standalone control reads its position from its own edit value. A cell's position was set by
  // EditValueToDrawValue and must not be overwritten here. Either way it has to be known before
  // the layout input is filled.
  if (FEdit && !FIsInplace && dynamic_cast<TcxCustomTrackBar*>(FEdit) && !V->IsDBEditPaintCopyDrawing)
    V->FPosition = Properties()->FixPosition(Properties()->EditValueToPosition(FEdit->EditValue()));
  CalculateTrackBarViewInfoProperties(V);
  V->FocusRect = TRect{};
  V->RealTrackBarRect = V->ClientRect;

  TcxTrackBarLayoutInput Input;
  FillLayoutInput(ACanvas, V, Input);
  V->Geometry = cxTrackBarCalculate(Input);
  TcxTrackBarGeometry& G = V->Geometry;
  {
    // The painter corrects the thumb in drawn coordinates, so the rectangle is turned for it and
    // then turned back. This relies on RealRect being its own inverse.
    TRect Visible = V->RealRect(G.ThumbRect);
    PainterOf(V)->CorrectThumbRect(ACanvas, Visible, V->Orientation == tboHorizontal,
                                   TrackBarTicksToTicksAlign(V->TickMarks));
    // Stored in the geometry itself, so that it and the copy on the view info below agree.
    G.VisibleThumbRect = V->RealRect(Visible);
  }
  V->TrackBarRect = G.TrackBarRect;
  V->TrackZoneRect = G.TrackZoneRect;
  V->LeftButtonRect = G.LeftButtonRect;
  V->RightButtonRect = G.RightButtonRect;
  V->TrackRect = G.TrackRect;
  V->ThumbRect = G.ThumbRect;
  V->VisibleThumbRect = G.VisibleThumbRect;
  V->SelectionRect = G.SelectionRect;
  V->FShowSelection = G.ShowSelection;
  V->TrackBarBorderWidth = G.TrackBarBorderWidth;
  V->TrackHeight = G.TrackHeight;
  V->TickSize = G.TickSize;
  V->ThumbSize = G.ThumbSize;
  V->ThumbLargeSize = G.ThumbLargeSize;
  V->PixelsPerPositionStep = G.PixelsPerPositionStep;
  // Needs the finished geometry, so it comes last.
  V->PopulateMajorTicks();
  V->PopulateMinorTicks();
}

// Sets the position for drawing a value that no standalone control holds. Calculate leaves it
// alone for a cell and lays out the thumb from it.
void TcxCustomTrackBarViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTrackBarViewInfo*>(AViewInfo);
  V->FPosition = Properties()->FixPosition(Properties()->EditValueToPosition(AEditValue));
}

TSize TcxCustomTrackBarViewData::InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                                                 const TcxEditSizeProperties& AEditSizeProperties,
                                                                 TSize& MinContentSize,
                                                                 TcxCustomEditViewInfo* AViewInfo) {
  TSize S = inherited::InternalGetEditConstantPartSize(ACanvas, AIsInplace, AEditSizeProperties, MinContentSize,
                                                        AViewInfo);
  // Adds the thumb's width to the fixed part, and below it the height of a line of text. A view
  // info of another class adds no width.
  if (auto* V = dynamic_cast<TcxCustomTrackBarViewInfo*>(AViewInfo)) S.cx += cxRectWidth(V->ThumbRect);
  if (ACanvas) S.cy += ACanvas->TextHeight(u"Zq");
  return S;
}

// ---------------------------------------------------------------------------
// Controller

void TcxTrackBarController::Create(IcxTrackBar* ATrackBar) { FTrackBar = ATrackBar; }

void TcxTrackBarController::Destroy() {
  // The timer's handler points to this controller, so it must not outlive it.
  FreeTimer();
  inherited::Destroy();
}

void TcxTrackBarController::FreeTimer() { FreeAndNil(FTimer); }

// Any change of focus ends the repeat of a held change button, since the mouse-up that normally
// ends it may go elsewhere.
void TcxTrackBarController::FocusChanged() { FreeTimer(); }

// Starts from the position stored at the press and the whole distance since then, not from the
// previous move. Rounding errors of single moves therefore do not add up during a drag.
Integer TcxTrackBarController::GetPositionAfterSliding(Integer X, Integer Y) {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const Integer D = V->GetMouseDelta(X, Y, FTrackBar->GetTrackBarMouseDownPos());
  return cxTrackBarPositionAfterSliding(V->Geometry, FStoredPosition, D, FTrackBar->GetTrackBarPosition());
}

void TcxTrackBarController::SetPositionSelecting(Integer ANew, bool ASelecting) {
  // The selection spans from the position at which Shift went down to the new one, so moving back
  // shrinks it again.
  if (ASelecting) {
    Integer S = 0, E = 0;
    cxTrackBarSelectionTo(FStartSelectionPosition, ANew, S, E);
    Properties()->SetSelectionDirect(S, E);
  }
  FTrackBar->SetTrackBarPosition(ANew);
}

void TcxTrackBarController::KeyDown(Word& Key, TShiftState) {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const Integer P = FTrackBar->GetTrackBarPosition();
  if (Key == VK_SHIFT) {
    // A held Shift key repeats its key-down message. Testing the state first keeps the starting
    // position of the selection from moving along with the thumb. A cell does not select.
    if (!FTrackBar->IsTrackBarInplace() && FSlideState != tbksIncludeSelection) {
      FSlideState = tbksIncludeSelection;
      FStartSelectionPosition = P;
    }
    return;
  }
  Integer New = P;
  // False means that the key does not move the thumb; Key is left untouched.
  if (!cxTrackBarKeyPosition(V->Geometry, Key, P, New)) return;
  if (New == P) return;
  SetPositionSelecting(New, FSlideState == tbksIncludeSelection);
  // Starts the countdown, so that a hint shown by the move disappears by itself.
  if (Properties()->ShowPositionHint()) ViewInfo()->HidePositionHint();
}

void TcxTrackBarController::KeyUp(Word& Key, TShiftState) {
  // Ends the selecting mode only; the selection made so far stays.
  if (Key == VK_SHIFT && !FTrackBar->IsTrackBarInplace()) FSlideState = tbksNormal;
}

void TcxTrackBarController::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button != mbLeft) return;
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const Integer P = FTrackBar->GetTrackBarPosition();
  // New stays at P when the press hits the thumb or nothing at all, so the final call then asks
  // for the current position.
  Integer New = P;
  // The stored rectangles are horizontal, so the mouse point is brought into the same coordinates
  // for the tests below.
  const TPoint HP = V->HorizontalPoint({X, Y});
  if (PtInRect(V->GetTrackBounds(), HP)) {
    if (PtInRect(V->VisibleThumbRect, HP)) {
      V->MouseStates += tbmpSliding;
      // The base from which GetPositionAfterSliding measures the whole drag.
      FStoredPosition = P;
      // Ctrl with a press on the thumb drops the selection and leaves the selecting mode.
      if (Shift.Contains(ssCtrl)) {
        FSlideState = tbksNormal;
        Properties()->SetSelectionDirect(0, 0);
      }
    } else {
      New = V->GetNewPosition(X, Y);
      // In jump mode the press itself starts a drag from the position jumped to, so the user can
      // go on sliding without a second press.
      if (Properties()->ThumbStep() == cxtsJump) {
        V->MouseStates += tbmpSliding;
        FStoredPosition = New;
      }
    }
  }
  // Tested apart from the track, whose bounds leave out the buttons when these are shown. The
  // first step is made at once and the timer makes the following ones.
  if (V->ShowChangeButtons) {
    if (PtInRect(V->LeftButtonRect, HP)) {
      V->SetButtonState(true, cxbsPressed);
      New = V->GetCalculatedPosition(P, false, true, true);
      FIsMouseDownOnLeftButton = true;
    } else if (PtInRect(V->RightButtonRect, HP)) {
      V->SetButtonState(false, cxbsPressed);
      New = V->GetCalculatedPosition(P, true, true, true);
      FIsMouseDownOnRightButton = true;
    }
    // A read-only bar gets no repeat timer. The flags stay set until the mouse button is released.
    if ((FIsMouseDownOnLeftButton || FIsMouseDownOnRightButton) && !Properties()->ReadOnly()) {
      FreeTimer();
      FTimer = ::New<TcxTimer>(nullptr);
      FTimer->SetInterval(TrackRepeatFirstInterval);
      FTimer->SetOnTimer(TNotifyEvent(this, &TcxTrackBarController::TimerHandler));
    }
  }
  FTrackBar->SetTrackBarPosition(New);
}

void TcxTrackBarController::TimerHandler(TObject*) {
  if (!FTimer) return;
  // The first tick arrives after the long interval, and from then on the short one applies.
  FTimer->SetInterval(TrackRepeatInterval);
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const Integer P = FTrackBar->GetTrackBarPosition();
  // The step also needs the pressed look, which UpdateButtonStates removes while the pointer is
  // off the button. The repeat thus pauses outside and goes on when the pointer returns, because
  // the flag is still set.
  if (FIsMouseDownOnLeftButton && V->ButtonLeftState() == cxbsPressed)
    FTrackBar->SetTrackBarPosition(V->GetCalculatedPosition(P, false, true, true));
  else if (FIsMouseDownOnRightButton && V->ButtonRightState() == cxbsPressed)
    FTrackBar->SetTrackBarPosition(V->GetCalculatedPosition(P, true, true, true));
}

void TcxTrackBarController::UpdateButtonStates(const TPoint& HP, bool ALeftDown) {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  // A disabled button stays disabled; only Calculate enables it again.
  if (!V->ShowChangeButtons || V->ButtonLeftState() == cxbsDisabled) return;
  // With the left button held, a change button looks pressed only if the press began on it.
  // Dragging the thumb across it leaves it normal instead of hot.
  auto StateFor = [&](const TRect& R, bool APressedHere) {
    if (!PtInRect(R, HP)) return cxbsNormal;
    if (!ALeftDown) return cxbsHot;
    return APressedHere ? cxbsPressed : cxbsNormal;
  };
  V->SetButtonState(true, StateFor(V->LeftButtonRect, FIsMouseDownOnLeftButton));
  V->SetButtonState(false, StateFor(V->RightButtonRect, FIsMouseDownOnRightButton));
}

void TcxTrackBarController::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const TPoint HP = V->HorizontalPoint({X, Y});
  const bool LeftDown = Shift.Contains(ssLeft);
  // The button is checked as well as the state, so a slide whose mouse-up was missed does not go
  // on with the button released.
  if (V->MouseStates.Contains(tbmpSliding) && LeftDown) {
    const Integer New = GetPositionAfterSliding(X, Y);
    // Many moves stay within the same position, and these neither set the value nor touch the
    // selection.
    if (New != FTrackBar->GetTrackBarPosition())
      SetPositionSelecting(New, Shift.Contains(ssShift) && FSlideState == tbksIncludeSelection);
  } else if (PtInRect(V->VisibleThumbRect, HP)) {
    // Repeated on each move over the thumb, which also stops a countdown that is already running.
    V->ProcessPositionHint(FTrackBar->GetTrackBarPosition());
    V->MouseStates += tbmpUnderThumb;
  } else {
    V->HidePositionHint();
    V->MouseStates -= tbmpUnderThumb;
  }
  UpdateButtonStates(HP, LeftDown);
}

void TcxTrackBarController::MouseUp(TMouseButton Button, TShiftState, Integer X, Integer Y) {
  // Done before the button is tested, so that releasing any mouse button ends the repeat.
  FreeTimer();
  if (Button != mbLeft) return;
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  const TPoint HP = V->HorizontalPoint({X, Y});
  V->MouseStates -= tbmpSliding;
  // The thumb may have stopped short of the pointer at a bound, so whether it is still under the
  // mouse is tested anew.
  if (PtInRect(V->VisibleThumbRect, HP)) {
    V->MouseStates += tbmpUnderThumb;
  } else {
    V->HidePositionHint();
    V->MouseStates -= tbmpUnderThumb;
  }
  if (V->ShowChangeButtons) {
    // Cleared before the states are worked out, so that the released button turns hot or normal
    // rather than staying pressed.
    FIsMouseDownOnLeftButton = FIsMouseDownOnRightButton = false;
    UpdateButtonStates(HP, false);
  }
  if (GetCapture()) ReleaseCapture();
}

void TcxTrackBarController::MouseEnter() {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  V->MouseStates += tbmpInControl;
  // If the button was released outside the control, no mouse-up arrived here. The high bit of
  // GetKeyState tells that it is up, so the leftover slide is ended before a move can act on it.
  if (V->MouseStates.Contains(tbmpSliding) && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
    V->MouseStates -= tbmpSliding;
    V->MouseStates -= tbmpUnderThumb;
  }
}

void TcxTrackBarController::MouseLeave() {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  V->MouseStates -= tbmpInControl;
  // Cleared before the hint helper is told, because it decides by this state. tbmpSliding stays
  // set, so a drag can continue outside the control.
  V->MouseStates -= tbmpUnderThumb;
  if (V->ButtonLeftState() != cxbsDisabled) {
    V->SetButtonState(true, cxbsNormal);
    V->SetButtonState(false, cxbsNormal);
  }
  if (Properties()->ShowPositionHint()) V->PositionHintHelper()->MouseLeave();
}

// ---------------------------------------------------------------------------
// Control

NV_MESSAGE_MAP(TcxCustomTrackBar) {
  using T = TcxCustomTrackBar;
  M.On<&T::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&T::WMLButtonUp>(WM_LBUTTONUP);
}

void TcxCustomTrackBar::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Created after the inherited part, so a notification during the inherited Create finds no
  // controller; FocusChanged, MouseEnter and MouseLeave test for that.
  FController = CreateController();
}

void TcxCustomTrackBar::Destroy() {
  // FreeAndNil leaves a null pointer, so the same tests also cover notifications during the
  // inherited destruction.
  FreeAndNil(FController);
  inherited::Destroy();
}

TcxTrackBarController* TcxCustomTrackBar::CreateController() {
  return New<TcxTrackBarController>(static_cast<IcxTrackBar*>(this));
}

void TcxCustomTrackBar::Initialize() {
  inherited::Initialize();
  InternalStoreEditValue(Variant(0));
  SetEditAutoSize(false);
  // Presses on the bar move the thumb and are not meant to raise click or double-click events.
  SetControlStyle(ControlStyle() - TControlStyle{csClickEvents, csDoubleClicks});
  SetBounds(Left(), Top(), 196, 76);
}

// The position is worked out from the edit value at each call and stored nowhere else in the
// control. Narrowing Min and Max can therefore change it while the edit value stays the same.
Integer TcxCustomTrackBar::Position() {
  TcxCustomTrackBarProperties* P = ActiveProperties();
  return P->FixPosition(P->EditValueToPosition(EditValue()));
}

void TcxCustomTrackBar::SetPosition(Integer Value) {
  // While loading, Min and Max may not have been read yet, so the value is taken over neither
  // clamped nor compared: 50 must survive although the range is still 0..10.
  if (!IsLoading()) Value = ActiveProperties()->FixPosition(Value);
  if (Value == Position() && !IsLoading()) return;
  InternalSetEditValue(Variant(Value), false);
}

// The path for user input. Unlike SetPosition it asks DoEditing for permission, marks the edit as
// modified, and validates and posts at once. The value is not clamped here.
void TcxCustomTrackBar::InternalSetPosition(Integer Value) {
  if (Value == Position()) return;
  if (!DoEditing()) return;
  InternalSetEditValue(Variant(Value), false);
  SetModifiedAfterEnter(true);
  if (ValidateEdit()) InternalPostEditValue();
  // While the mouse is on the thumb the hint follows it. The recalculation comes first because the
  // hint is placed by the thumb's new rectangle.
  if (ViewInfo()->MouseStates.Contains(tbmpUnderThumb) || ViewInfo()->MouseStates.Contains(tbmpSliding)) {
    CalculateViewInfo(false);
    ViewInfo()->ProcessPositionHint(Position());
  }
}

void TcxCustomTrackBar::TrackBarRefresh() { ShortRefreshContainer(false); }

String TcxCustomTrackBar::GetDisplayValue() { return IntToStr(Position()); }

void TcxCustomTrackBar::InternalSetDisplayValue(const Variant& Value) {
  InternalSetEditValue(Value, false);
  // A value set for display is not an edit by the user, so the modified flag is cleared again.
  SetModified(false);
  ShortRefreshContainer(false);
}

void TcxCustomTrackBar::DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) {
  inherited::DoValidateDisplayValue(ADisplayValue, AErrorText, AError);
  // The hint would otherwise lie over the screen together with the error.
  if (AError) ViewInfo()->PositionHintHelper()->CancelHint();
}

void TcxCustomTrackBar::PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) {
  AEditSizeProperties = cxDefaultEditSizeProperties;
  AEditSizeProperties.MaxLineCount = 1;
  AEditSizeProperties.Width = cxRectWidth(ViewInfo()->TextRect);
}

void TcxCustomTrackBar::FocusChanged() {
  inherited::FocusChanged();
  if (FController) FController->FocusChanged();
}

void TcxCustomTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // A key of 0 has been used up by the inherited handling and must not move the thumb too.
  if (Key != 0) FController->KeyDown(Key, Shift);
}

void TcxCustomTrackBar::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  FController->KeyUp(Key, Shift);
}

void TcxCustomTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Recorded before the controller acts, since drags are measured from this point. Other buttons
  // must not move it during a drag.
  if (Button == mbLeft) FMouseDownPos = {X, Y};
  FController->MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) ShortRefreshContainer(true);
}

void TcxCustomTrackBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  // The states are noted before the controller runs and compared afterwards, so that a move which
  // changes nothing visible causes no repaint.
  const TcxTrackBarMouseStates Prev = ViewInfo()->MouseStates;
  const TcxButtonState L = ViewInfo()->ButtonLeftState(), R = ViewInfo()->ButtonRightState();
  FController->MouseMove(Shift, X, Y);
  if (Prev != ViewInfo()->MouseStates || L != ViewInfo()->ButtonLeftState() || R != ViewInfo()->ButtonRightState())
    ShortRefreshContainer(true);
}

void TcxCustomTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  const TcxTrackBarMouseStates Prev = ViewInfo()->MouseStates;
  FController->MouseUp(Button, Shift, X, Y);
  // With change buttons the repaint is unconditional, because a button's state may have changed
  // while the mouse states stayed the same.
  if (Prev != ViewInfo()->MouseStates || ViewInfo()->ShowChangeButtons) ShortRefreshContainer(true);
}

void TcxCustomTrackBar::MouseEnter(TControl* AControl) {
  inherited::MouseEnter(AControl);
  if (FController) FController->MouseEnter();
}

void TcxCustomTrackBar::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl);
  if (!FController) return;
  FController->MouseLeave();
  ShortRefreshContainer(false);
}

void TcxCustomTrackBar::WMGetDlgCode(TMessage& Message) {
  // The arrow keys move the thumb, so a dialog must not use them to change focus. Tab is claimed
  // only in a cell; elsewhere it still leaves the control.
  Message.Result = DLGC_WANTARROWS | (IsInplace() ? DLGC_WANTTAB : 0);
}

void TcxCustomTrackBar::WMLButtonUp(TMessage& Message) {
  // Cleared before the inherited handling, so that the release is not taken as the end of a click.
  SetControlState(ControlState() - TControlState{csClicked});
  InheritedMessage<inherited>(Message);
}

void TcxCustomTrackBar::Published(TPropertyTable&) {}

void TcxTrackBar::Published(TPropertyTable& P) {
  using T = TcxTrackBar;
  P.Property(u"Position", &T::Position, &T::SetPosition).SetDefault(0);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
}

// ---------------------------------------------------------------------------
// Filter helper

void TcxFilterTrackBarHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  AProperties->Buttons()->Add();
  AProperties->Buttons()->Add();
  // The bar's range becomes the filter edit's limits and its page size the large step of a spin
  // edit. For properties of another class the inherited settings stay.
  if (auto* Bar = dynamic_cast<TcxCustomTrackBarProperties*>(AEditProperties)) {
    AProperties->SetMinValue(Bar->Min());
    AProperties->SetMaxValue(Bar->Max());
    if (auto* Spin = dynamic_cast<TcxCustomSpinEditProperties*>(AProperties)) Spin->SetLargeIncrement(Bar->PageSize());
  }
}

// ---------------------------------------------------------------------------
// Module

namespace {
void cxTrackBarInitialization() {
  RegisterClasses({TcxTrackBar::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxTrackBarProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryTrackBarItem));
  FilterEditsController()->Register(TcxTrackBarProperties::StaticClass(), TcxFilterTrackBarHelper::StaticClass());
}

void cxTrackBarFinalization() {
  // At shutdown the controller may never have existed or be gone already, so its existence is
  // checked before it is asked for. The list of registered properties is likewise tested for null.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxTrackBarProperties::StaticClass(), TcxFilterTrackBarHelper::StaticClass());
  if (TcxRegisteredClasses* R = GetRegisteredEditProperties()) R->Unregister(TcxTrackBarProperties::StaticClass());
}
}  // namespace

const TdxModule cxTrackBarModule = {u"cxTrackBar", &cxTrackBarInitialization, &cxTrackBarFinalization};
