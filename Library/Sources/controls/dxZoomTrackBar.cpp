/*
 * Splits a track bar's scale into two ranges around a centre, each with its own options. The
 * properties own both option objects and turn a change in either into their own change notice. The
 * view data then copies the options into the layout input, the inherited calculation works out the
 * geometry, and the view info paints from it. The controller feeds the same geometry to the
 * sliding rule and carries one flag from one mouse move to the next.
 */
#include "dxZoomTrackBar.h"

// ---------------------------------------------------------------------------
// Range options

void TdxZoomTrackBarRangeOptions::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxZoomTrackBarRangeOptions*>(Source)) {
    // Going through the setters means a copied value that differs raises OnChanged, and an equal
    // one stays silent.
    SetFrequency(S->Frequency());
    SetLineSize(S->LineSize());
    SetPageSize(S->PageSize());
  }
}

void TdxZoomTrackBarRangeOptions::Published(TPropertyTable& P) {
  using T = TdxZoomTrackBarRangeOptions;
  // These defaults have to match the field initializers in the class. A property equal to its
  // default is normally left out of a stored form, so a mismatch would bring back a different
  // value on loading.
  P.Property(u"Frequency", &T::Frequency, &T::SetFrequency).SetDefault(10);
  P.Property(u"LineSize", &T::LineSize, &T::SetLineSize).SetDefault(10);
  P.Property(u"PageSize", &T::PageSize, &T::SetPageSize).SetDefault(20);
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TdxCustomZoomTrackBarProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TdxCustomZoomTrackBarViewData>();
}
TcxCustomEditViewInfoClass TdxCustomZoomTrackBarProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TdxCustomZoomTrackBarViewInfo>();
}

void TdxCustomZoomTrackBarProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  // Both ranges are created before the handlers are attached, and the remaining settings are
  // written straight to the fields, so the assignments here do not go through the setters and
  // their change notices.
  FFirstRange = New<TdxZoomTrackBarRangeOptions>(static_cast<TPersistent*>(this));
  FSecondRange = New<TdxZoomTrackBarRangeOptions>(static_cast<TPersistent*>(this));
  FFirstRange->OnChanged = TNotifyEvent(this, &TdxCustomZoomTrackBarProperties::RangeChanged);
  FSecondRange->OnChanged = TNotifyEvent(this, &TdxCustomZoomTrackBarProperties::RangeChanged);
  FMin = 10;
  FMax = 500;
  FShowChangeButtons = true;
  FShowTicks = false;
  FThumbHeight = 20;
  FThumbWidth = 10;
  FTrackSize = 10;
  FThumbStep = cxtsJump;
}

void TdxCustomZoomTrackBarProperties::Destroy() {
  // The ranges go before the inherited part, while the properties object they were created with is
  // still whole.
  FreeAndNil(FSecondRange);
  FreeAndNil(FFirstRange);
  inherited::Destroy();
}

void TdxCustomZoomTrackBarProperties::SetMin(Integer Value) {
  // The value is adjusted before the comparison, so a request that is corrected back to the
  // current minimum causes no change notice.
  Value = dxZoomTrackBarStoredMin(Value);
  if (FMin == Value) return;
  FMin = Value;
  Changed();
}

void TdxCustomZoomTrackBarProperties::SetMax(Integer Value) {
  Value = dxZoomTrackBarStoredMax(Value);
  if (FMax == Value) return;
  FMax = Value;
  Changed();
}

void TdxCustomZoomTrackBarProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  if (auto* S = dynamic_cast<TdxCustomZoomTrackBarProperties*>(AProperties)) {
    // The range contents are copied into this object's own instances. The pointers are not shared,
    // so each properties object can free its ranges on its own.
    FFirstRange->Assign(S->FirstRange());
    FSecondRange->Assign(S->SecondRange());
  }
}

// ---------------------------------------------------------------------------
// View info and view data

void TdxCustomZoomTrackBarViewInfo::PaintTrackBar(TcxCanvas* ACanvas) {
  inherited::PaintTrackBar(ACanvas);
  // With ticks shown, the inherited painting is enough and nothing is added.
  if (Properties()->ShowTicks()) return;
  // The centre keeps its tick when the others are hidden.
  const Integer C = GetCoordinate(dxZoomTrackBarCenter);
  // Top stands for the left side and Bottom for the right side when the bar is vertical. With
  // cxtmBoth both flags are set and the loop draws two marks.
  const bool Top = TickMarks == cxtmBoth || TickMarks == cxtmTopLeft;
  const bool Bottom = TickMarks == cxtmBoth || TickMarks == cxtmBottomRight;
  ACanvas->Pen()->SetColor(UseSkins ? Painter->TrackBarTicksColor(false) : TickColor);
  for (bool TL : {true, false}) {
    if ((TL && !Top) || (!TL && !Bottom)) continue;
    // The line gives the mark's extent across the bar, while C is its place along the bar. That is
    // why the two coordinates swap with the orientation below.
    const TcxTrackBarTickLine L = cxTrackBarTickLine(Geometry, tbttTicks, true, TL);
    if (Orientation == tboVertical) {
      ACanvas->MoveTo(L.From, C);
      ACanvas->LineTo(L.To, C);
    } else {
      ACanvas->MoveTo(C, L.From);
      ACanvas->LineTo(C, L.To);
    }
  }
}

void TdxCustomZoomTrackBarViewData::CalculateTrackBarViewInfoProperties(TcxCustomTrackBarViewInfo* AViewInfo) {
  auto* V = static_cast<TdxCustomZoomTrackBarViewInfo*>(AViewInfo);
  auto* P = static_cast<TdxCustomZoomTrackBarProperties*>(Properties());
  // The first range supplies the left frequency and the second range the right one.
  V->FrequencyLeft = P->FirstRange()->Frequency();
  V->FrequencyRight = P->SecondRange()->Frequency();
  inherited::CalculateTrackBarViewInfoProperties(AViewInfo);
}

void TdxCustomZoomTrackBarViewData::FillLayoutInput(TcxCanvas* ACanvas, TcxCustomTrackBarViewInfo* AViewInfo,
                                                    TcxTrackBarLayoutInput& AInput) {
  // The inherited call fills the general input first, and the zoom fields are then set on top of
  // it.
  inherited::FillLayoutInput(ACanvas, AViewInfo, AInput);
  auto* P = static_cast<TdxCustomZoomTrackBarProperties*>(Properties());
  AInput.Zoom = true;
  AInput.FirstRange = P->FirstRange()->Range();
  AInput.SecondRange = P->SecondRange()->Range();
}

void TdxCustomZoomTrackBarViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                              TcxMouseButton Button, TShiftState Shift,
                                              TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TdxCustomZoomTrackBarViewInfo*>(AViewInfo);
  // Read after the inherited calculation, since the two scales are taken from the geometry of the
  // view info just calculated.
  V->PixelsPerPositionFirstRange = V->Geometry.PixelsPerPositionFirstRange;
  V->PixelsPerPositionSecondRange = V->Geometry.PixelsPerPositionSecondRange;
}

// ---------------------------------------------------------------------------
// Controller

void TdxZoomTrackBarController::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Cleared on every press, so a new drag does not inherit the flag left by the previous one.
  FCanThumbJumpToCenter = false;
}

Integer TdxZoomTrackBarController::GetPositionAfterSliding(Integer X, Integer Y) {
  TcxCustomTrackBarViewInfo* V = ViewInfo();
  // The distance is taken from the mouse-down point, not from the last move, so rounding does not
  // add up over a long drag.
  const Integer D = V->GetMouseDelta(X, Y, FTrackBar->GetTrackBarMouseDownPos());
  // The slide structure carries the flag into the rule and back out. Storing it again below is
  // what lets one mouse move affect the next.
  TdxZoomTrackBarSlide Slide{FCanThumbJumpToCenter};
  const Integer R =
      cxTrackBarPositionAfterSliding(V->Geometry, FStoredPosition, D, FTrackBar->GetTrackBarPosition(), &Slide);
  FCanThumbJumpToCenter = Slide.CanThumbJumpToCenter;
  return R;
}

namespace {
// The zoom bar has no control: its properties are what form descriptions
// of the image editor name.
void dxZoomTrackBarInitialization() {
  RegisterClasses({TdxCustomZoomTrackBarProperties::StaticClass(), TdxZoomTrackBarRangeOptions::StaticClass()});
}
}  // namespace

// There is no finalization step, hence the null pointer.
const TdxModule dxZoomTrackBarModule = {u"dxZoomTrackBar", &dxZoomTrackBarInitialization, nullptr};
