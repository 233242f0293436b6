/*
 * Draws a progress bar and keeps its value, limits, animation and cached pictures in step. The
 * properties hold the settings; the view data copies them into the view info at each calculation,
 * works out the rectangles there and notes whether anything moved; the view info then paints from
 * that copy alone. A new position takes a short path that recalculates just the bar, and falls
 * back to the edit's own refresh when more may have changed. The view info owns the animation
 * timers, whose ticks advance the moving block and repaint the edit. Skinned bars are composed
 * from a cached background and a small store of finished pictures, the others in an off-screen
 * bitmap.
 */
#include "cxProgressBar.h"

#include "cxEditPaintUtils.h"
#include "cxExtEditConsts.h"
#include "cxGraphicsImages.h"
#include "cxVariants.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include <algorithm>

namespace {
// The native bar's parts.
constexpr Integer PP_BAR_ = 1, PP_BARVERT_ = 2, PP_CHUNK_ = 3, PP_CHUNKVERT_ = 4;
constexpr TColor AnimationBeginColor = TColor(0x00D328);

bool Horizontal(TcxProgressBarOrientation O) { return O == cxorHorizontal; }

// A gradient along the bar, R's start to end (bottom to top when vertical).
void GradientAlong(TcxCanvas* ACanvas, const TRect& R, TColor AFrom, TColor ATo, bool AHorizontal) {
  if (cxRectIsEmpty(R)) return;
  // The gradient runs from the left or from the top. A vertical bar starts at the bottom, so its
  // two colours are swapped to put AFrom there.
  if (AHorizontal)
    FillGradientRect(ACanvas->Handle(), R, ColorToRGB(AFrom), ColorToRGB(ATo), true);
  else
    FillGradientRect(ACanvas->Handle(), R, ColorToRGB(ATo), ColorToRGB(AFrom), false);
}
}  // namespace

// ---------------------------------------------------------------------------
// Assigned values

bool TcxProgressBarPropertiesValues::IsMaxStored() {
  auto* P = dynamic_cast<TcxCustomProgressBarProperties*>(GetOwner());
  // MaxValue() tells here whether a maximum has been assigned. An assigned 0 gives True; an
  // assigned 50 or no assignment gives False. The explicit 0 matters because an unassigned maximum
  // reads as 100.
  return MaxValue() && P && P->Max() == 0;
}

bool TcxProgressBarPropertiesValues::IsMinStored() {
  auto* P = dynamic_cast<TcxCustomProgressBarProperties*>(GetOwner());
  // An unassigned minimum reads as 0 too, so the assigned flag is what tells an explicit 0 from
  // none.
  return MinValue() && P && P->Min() == 0;
}

void TcxProgressBarPropertiesValues::Published(TPropertyTable& P) {
  using T = TcxProgressBarPropertiesValues;
  P.Property(u"Max", &T::Max, &T::SetMax).Stored(&T::IsMaxStored);
  P.Property(u"Min", &T::Min, &T::SetMin).Stored(&T::IsMinStored);
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditPropertiesValuesClass TcxCustomProgressBarProperties::TMeta::GetAssignedValuesClass() const {
  return ClassOf<TcxProgressBarPropertiesValues>();
}
TcxCustomEditViewDataClass TcxCustomProgressBarProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomProgressBarViewData>();
}
TcxCustomEditClass TcxCustomProgressBarProperties::TMeta::GetContainerClass() const {
  return ClassOf<TcxProgressBar>();
}
TcxCustomEditViewInfoClass TcxCustomProgressBarProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomProgressBarViewInfo>();
}

void TcxCustomProgressBarProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FForegroundImage = New<TBitmap>();
  // Catches changes made to the bitmap itself, such as drawing on it, which do not pass through
  // SetForegroundImage.
  FForegroundImage->OnChange = TNotifyEvent(this, &TcxCustomProgressBarProperties::ImageChanged);
}

void TcxCustomProgressBarProperties::Destroy() {
  FreeAndNil(FForegroundImage);
  inherited::Destroy();
}

void TcxCustomProgressBarProperties::ImageChanged(TObject*) {
  // The flag stays up until the next CalculateBar takes a new copy of the image into the view
  // info.
  FIsForegroundImageChanged = true;
  Changed();
}

double TcxCustomProgressBarProperties::GetMaxValue() {
  // Without an assigned value the limits are 0 and 100, so a fresh bar shows percentages directly.
  return AssignedValues()->MaxValue() ? inherited::GetMaxValue() : 100;
}

double TcxCustomProgressBarProperties::GetMinValue() {
  return AssignedValues()->MinValue() ? inherited::GetMinValue() : 0;
}

// The new minimum wins over the old maximum: with limits 0 and 100, setting 150 moves the maximum
// to 150 as well. The overload and peak values are then raised to at least the minimum.
void TcxCustomProgressBarProperties::SetMin(Double V) {
  SetMinValue(V);
  const TcxScopedLock UpdateLock(this, &TcxCustomEditProperties::LockUpdate);
  if (Max() < Min()) SetMaxValue(Min());
  FOverloadValue = std::max(FOverloadValue, Min());
  FPeakValue = std::max(FPeakValue, Min());
}

// The mirror of SetMin: a maximum below the minimum pulls the minimum down with it. With limits 50
// and 100, setting 20 leaves both at 20, and an overload or peak value above 20 drops to 20.
void TcxCustomProgressBarProperties::SetMax(Double V) {
  SetMaxValue(V);
  const TcxScopedLock UpdateLock(this, &TcxCustomEditProperties::LockUpdate);
  if (Max() < Min()) SetMinValue(Max());
  FOverloadValue = std::min(FOverloadValue, Max());
  FPeakValue = std::min(FPeakValue, Max());
}

void TcxCustomProgressBarProperties::SetAnimationSpeed(Integer V) {
  SetField(FAnimationSpeed, std::clamp(V, 0, cxProgressBarMaxAnimationSpeed));
}

void TcxCustomProgressBarProperties::SetBarStyle(TcxProgressBarBarStyle V) {
  if (FBarStyle == V) return;
  FBarStyle = V;
  // Choosing an animation style replaces the begin colour. Going back to another style does not
  // bring the former colour back, so a caller who wants its own colour has to set it after the
  // style.
  if (cxProgressBarIsAnimationStyle(V)) FBeginColor = AnimationBeginColor;
  Changed();
}

void TcxCustomProgressBarProperties::SetForegroundImage(TBitmap* V) {
  FForegroundImage->Assign(V);
  FIsForegroundImageChanged = true;
  Changed();
}

void TcxCustomProgressBarProperties::SetMarquee(bool V) {
  if (FMarquee == V) return;
  FMarquee = V;
  // A marquee has no position to report, so the text style switches to the fixed text, and
  // SetShowTextStyle refuses other styles while the marquee is on. Turning it off leaves the style
  // at cxtsText.
  if (V) FShowTextStyle = cxtsText;
  Changed();
}

void TcxCustomProgressBarProperties::SetOverloadValue(Double V) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With limits 0 and 100, a value of 130 is stored as 100.
  V = std::clamp(V, Min(), std::max(Min(), Max()));
  SetField(FOverloadValue, V);
}

void TcxCustomProgressBarProperties::SetShowTextStyle(TcxProgressBarTextStyle V) {
  if (FMarquee && V != cxtsText) return;
  SetField(FShowTextStyle, V);
}

void TcxCustomProgressBarProperties::SetText(const String& V) {
  if (FText == V) return;
  FText = V;
  // A text that is not empty selects the style that shows it; clearing the text leaves the style
  // as it is.
  if (!V.empty()) FShowTextStyle = cxtsText;
  Changed();
}

// The setters run in an order that matters. BarStyle goes before BeginColor because an animation
// style overwrites that colour. Min and Max go before OverloadValue, which is clamped to them.
// With a target of 0 to 100 and a source of 150 to 200, SetMin first lifts the maximum to 150 and
// SetMax then takes it to 200.
void TcxCustomProgressBarProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* S = dynamic_cast<TcxCustomProgressBarProperties*>(AProperties);
  if (!S) return;
  SetAnimationPath(S->AnimationPath());
  SetAnimationRestartDelay(S->AnimationRestartDelay());
  SetAnimationSpeed(S->AnimationSpeed());
  SetBarStyle(S->BarStyle());
  SetBeginColor(S->BeginColor());
  SetBarBevelOuter(S->BarBevelOuter());
  SetBorderWidth(S->BorderWidth());
  SetEndColor(S->EndColor());
  SetForegroundImage(S->ForegroundImage());
  SetMarquee(S->Marquee());
  SetMin(S->Min());
  SetMax(S->Max());
  SetOrientation(S->Orientation());
  SetOverloadBeginColor(S->OverloadBeginColor());
  SetOverloadEndColor(S->OverloadEndColor());
  SetOverloadValue(S->OverloadValue());
  SetPeakColor(S->PeakColor());
  SetPeakSize(S->PeakSize());
  SetPeakValue(S->PeakValue());
  SetShowOverload(S->ShowOverload());
  SetShowPeak(S->ShowPeak());
  SetShowText(S->ShowText());
  SetShowTextStyle(S->ShowTextStyle());
  SetSolidTextColor(S->SolidTextColor());
  SetText(S->Text());
  SetTextOrientation(S->TextOrientation());
  SetTransparentImage(S->TransparentImage());
}

TcxEditSupportedOperations TcxCustomProgressBarProperties::GetSupportedOperations() {
  return {esoAlwaysHotTrack, esoFiltering, esoSorting};
}

// Turns any edit value into a number: strings are parsed, numbers and dates converted. Text that
// is no number, such as "abc", counts as 0, and so do null and other kinds of value.
Double TcxCustomProgressBarProperties::DisplayNumber(const Variant& AEditValue) {
  if (VarIsStr(AEditValue)) {
    Double D = 0;
    return TryStrToFloat(AEditValue.AsString(), D) ? D : 0;
  }
  if (VarIsNumeric(AEditValue) || VarIsDate(AEditValue)) return AEditValue.AsDouble();
  return 0;
}

void TcxCustomProgressBarProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool) {
  if (VarIsStr(AEditValue) || VarIsNumeric(AEditValue) || VarIsDate(AEditValue))
    DisplayValue = Variant(DisplayNumber(AEditValue));
  else
    DisplayValue = Variant(0);
}

void TcxCustomProgressBarProperties::CorrectPositionWithMaxMin(TcxCustomProgressBarViewInfo* AViewInfo) {
  // Position is corrected in place in the view info, so the painting, the caption and the
  // percentage all work from the same value.
  AViewInfo->Position = cxProgressBarCorrectPosition(AViewInfo->Position, Min(), Max());
}

String TcxCustomProgressBarProperties::InternalGetDisplayText(const Variant& AEditValue) {
  // Works from an edit value alone, without a view info, but goes through the same correction and
  // text function as GetDrawText. The text given here and the painted caption therefore follow the
  // same rules.
  const Double P = cxProgressBarCorrectPosition(DisplayNumber(AEditValue), Min(), Max());
  return cxProgressBarDrawText(FShowTextStyle, FMarquee, P, Min(), Max(), FText);
}

String TcxCustomProgressBarProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  return InternalGetDisplayText(AEditValue);
}

void TcxCustomProgressBarProperties::Published(TPropertyTable&) {}

void TcxProgressBarProperties::Published(TPropertyTable& P) {
  using T = TcxProgressBarProperties;
  P.Property(u"AnimationPath", &T::AnimationPath, &T::SetAnimationPath).SetDefault(cxapCycle);
  P.Property(u"AnimationRestartDelay", &T::AnimationRestartDelay, &T::SetAnimationRestartDelay).SetDefault(0);
  P.Property(u"AnimationSpeed", &T::AnimationSpeed, &T::SetAnimationSpeed).SetDefault(10);
  P.Property(u"AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property(u"BarBevelOuter", &T::BarBevelOuter, &T::SetBarBevelOuter).SetDefault(cxbvNone);
  P.Property(u"BarStyle", &T::BarStyle, &T::SetBarStyle).SetDefault(cxbsSolid);
  P.Property(u"BeginColor", &T::BeginColor, &T::SetBeginColor).SetIdents(ColorIdents()).SetDefault(clNavy);
  P.Property(u"BorderWidth", &T::BorderWidth, &T::SetBorderWidth).SetDefault(0);
  P.Property(u"EndColor", &T::EndColor, &T::SetEndColor).SetIdents(ColorIdents()).SetDefault(clWhite);
  P.Property(u"ForegroundImage", &T::ForegroundImage, &T::SetForegroundImage);
  P.Property(u"Marquee", &T::Marquee, &T::SetMarquee).SetDefault(0);
  P.Property(u"Min", &T::Min, &T::SetMin).Stored(&T::IsMinStored);
  P.Property(u"Max", &T::Max, &T::SetMax).Stored(&T::IsMaxStored);
  P.Property(u"Orientation", &T::Orientation, &T::SetOrientation).SetDefault(cxorHorizontal);
  P.Property(u"OverloadBeginColor", &T::OverloadBeginColor, &T::SetOverloadBeginColor)
      .SetIdents(ColorIdents())
      .SetDefault(0x8080FF);
  P.Property(u"OverloadEndColor", &T::OverloadEndColor, &T::SetOverloadEndColor)
      .SetIdents(ColorIdents())
      .SetDefault(clFuchsia);
  P.Property(u"OverloadValue", &T::OverloadValue, &T::SetOverloadValue).Stored(&T::IsOverloadValueStored);
  P.Property(u"PeakColor", &T::PeakColor, &T::SetPeakColor).SetIdents(ColorIdents()).SetDefault(clRed);
  P.Property(u"PeakSize", &T::PeakSize, &T::SetPeakSize).SetDefault(2);
  P.Property(u"PeakValue", &T::PeakValue, &T::SetPeakValue).Stored(&T::IsPeakValueStored);
  P.Property(u"ShowOverload", &T::ShowOverload, &T::SetShowOverload).SetDefault(0);
  P.Property(u"ShowPeak", &T::ShowPeak, &T::SetShowPeak).SetDefault(0);
  P.Property(u"ShowText", &T::ShowText, &T::SetShowText).SetDefault(1);
  P.Property(u"ShowTextStyle", &T::ShowTextStyle, &T::SetShowTextStyle).Stored(&T::IsShowTextStyleStored);
  P.Property(u"SolidTextColor", &T::SolidTextColor, &T::SetSolidTextColor).SetDefault(0);
  P.Property(u"Text", &T::Text, &T::SetText);
  P.Property(u"TextOrientation", &T::TextOrientation, &T::SetTextOrientation).SetDefault(cxorHorizontal);
  P.Property(u"TransparentImage", &T::TransparentImage, &T::SetTransparentImage).SetDefault(1);
}

// ---------------------------------------------------------------------------
// View info

void TcxCustomProgressBarViewInfo::Create() {
  inherited::Create();
  FUsualBitmap = New<TcxBitmap32>();
  FPainterBitmap = New<TcxBitmap32>();
  FPainterBackground = New<TcxBitmap32>();
  FVistaStyleMarqueeBitmap = New<TcxBitmap32>();
  FForegroundImage = New<TBitmap>();
}

void TcxCustomProgressBarViewInfo::Destroy() {
  // The timers go first, so that no tick can reach the object while its bitmaps are being freed.
  // The cached pictures are freed next, as they are held by plain pointers.
  StopAnimationTimer();
  FlushPainterPictures();
  FreeAndNil(FForegroundImage);
  FreeAndNil(FVistaStyleMarqueeBitmap);
  FreeAndNil(FPainterBackground);
  FreeAndNil(FPainterBitmap);
  FreeAndNil(FUsualBitmap);
  inherited::Destroy();
}

void TcxCustomProgressBarViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  BarRect = cxRectOffset(BarRect, DX, DY);
  ProgressBarRect = cxRectOffset(ProgressBarRect, DX, DY);
  OverloadBarRect = cxRectOffset(OverloadBarRect, DX, DY);
  PeakBarRect = cxRectOffset(PeakBarRect, DX, DY);
}

String TcxCustomProgressBarViewInfo::GetDrawText() {
  return cxProgressBarDrawText(ShowTextStyle, FMarquee, Position, Min, Max, BarText);
}

Integer TcxCustomProgressBarViewInfo::PercentDone() {
  return cxProgressBarPercentDone(Position, Min, Max, FMarquee);
}

bool TcxCustomProgressBarViewInfo::CanAnimationBarShow() {
  return cxProgressBarCanAnimate(FBarStyle, FMarquee, FAnimationSpeed, IsDesigning, IsInplace);
}

void TcxCustomProgressBarViewInfo::StopAnimationTimer() {
  FreeAndNil(FAnimationTimer);
  FreeAndNil(FAnimationRestartDelayTimer);
}

// Starts afresh each time: both timers are dropped, and the animation state returns to its
// beginning. If the bar may not animate with its present settings, it is left without a timer.
void TcxCustomProgressBarViewInfo::StartAnimationTimer() {
  StopAnimationTimer();
  if (!CanAnimationBarShow()) return;
  FAnimationTimer = cxCreateTimer(TNotifyEvent(this, &TcxCustomProgressBarViewInfo::DoAnimationTimer),
                                  Integer(cxProgressBarAnimationInterval));
  FAnimationState = TcxProgressBarAnimationState{};
}

void TcxCustomProgressBarViewInfo::SetAnimationPath(TcxProgressBarAnimationPath V) {
  if (FAnimationPath == V) return;
  FAnimationPath = V;
  // A new path restarts a running animation from its beginning; a stopped one is left stopped.
  if (FAnimationTimer) StartAnimationTimer();
}

void TcxCustomProgressBarViewInfo::SetAnimationSpeed(Integer V) {
  if (FAnimationSpeed == V) return;
  FAnimationSpeed = V;
  if (FAnimationTimer) {
    // The interval is the same for every speed. The speed acts in CalcAnimationCurrentPosition,
    // where it is passed on to the step. A speed of 0 disables the timer but keeps it, so the
    // block stays where it was and can go on from there.
    FAnimationTimer->SetInterval(Integer(cxProgressBarAnimationInterval));
    FAnimationTimer->SetEnabled(V > 0);
  } else if (V > 0) {
    StartAnimationTimer();
  }
}

void TcxCustomProgressBarViewInfo::SetMarquee(bool V) {
  if (FMarquee == V) return;
  FMarquee = V;
  // StartAnimationTimer also serves to stop: it drops the old timer and makes a new one just when
  // the new settings allow an animation. The bar style and the orientation use it in the same way.
  StartAnimationTimer();
}

void TcxCustomProgressBarViewInfo::SetBarStyle(TcxProgressBarBarStyle V) {
  if (FBarStyle == V) return;
  FBarStyle = V;
  StartAnimationTimer();
}

void TcxCustomProgressBarViewInfo::SetOrientation(TcxProgressBarOrientation V) {
  if (FOrientation == V) return;
  FOrientation = V;
  StartAnimationTimer();
}

void TcxCustomProgressBarViewInfo::CalcAnimationCurrentPosition() {
  // While the restart delay runs the block stands still, though the animation timer goes on
  // ticking.
  if (FAnimationRestartDelayTimer) return;
  const Integer S = Horizontal(FOrientation) ? cxRectWidth(ProgressBarRect) : cxRectHeight(ProgressBarRect);
  const bool Ended =
      cxProgressBarAnimationAdvance(FAnimationState, FAnimationPath, FAnimationSpeed, S, GetAnimationBarDimension());
  // At the end of a pass a second timer holds the next one back. With a delay of 0 it is not
  // created, and the next tick moves on at once.
  if (Ended && AnimationRestartDelay != 0)
    FAnimationRestartDelayTimer = cxCreateTimer(
        TNotifyEvent(this, &TcxCustomProgressBarViewInfo::DoRestartDelayTimer), Integer(AnimationRestartDelay));
}

// Freeing the timer is the signal itself: CalcAnimationCurrentPosition moves the block again once
// this pointer is null.
void TcxCustomProgressBarViewInfo::DoRestartDelayTimer(TObject*) { FreeAndNil(FAnimationRestartDelayTimer); }

void TcxCustomProgressBarViewInfo::DoAnimationTimer(TObject*) {
  // The settings may have changed since the timer was started, so each tick checks them again and
  // ends the animation if it is no longer allowed.
  if (!CanAnimationBarShow()) {
    StopAnimationTimer();
    return;
  }
  CalcAnimationCurrentPosition();
  if (FEdit && FEdit->HandleAllocated()) {
    // Paint may skip a pass when no rectangle has changed. The block moves without changing any of
    // them, so the flag has to be raised before the repaint.
    FIsBoundsChanged = true;
    FEdit->Repaint();
  }
}

TRect TcxCustomProgressBarViewInfo::AnimationBlockRect() {
  return cxProgressBarAnimationBlockRect(ProgressBarRect, FOrientation, FAnimationPath, FAnimationState.Position,
                                         GetAnimationBarDimension());
}

void TcxCustomProgressBarViewInfo::DrawText(TcxCanvas* ACanvas) { DrawBarCaption(ACanvas, {0, 0}); }

void TcxCustomProgressBarViewInfo::Paint(TcxCanvas* ACanvas) {
  if (FIsBarRectChanged) {
    // A rectangle turned inside out gives a negative size, which is raised to 0 here.
    FUsualBitmap->SetSize(std::max(cxRectWidth(BarRect), 0), std::max(cxRectHeight(BarRect), 0));
    FIsBarRectChanged = false;
  }
  const bool DoubleBuffered = FEdit && FEdit->DoubleBuffered();
  // A position change that moved nothing may skip this one paint.
  if (!FIsBoundsChanged && !DoubleBuffered && !(ShowText && !GetDrawText().empty())) {
    // The skip holds for one paint: with the flag raised again, a later paint, for instance after
    // another window uncovered the bar, draws in full. Double-buffered edits and bars with a
    // caption do not skip.
    FIsBoundsChanged = true;
    return;
  }
  if (UseSkins) {
    PaintProgressBarByPainter(ACanvas);
  } else {
    // The plain background is left out for a native bar, and for a transparent in-place one, whose
    // cell must show through.
    if (!NativeStyle && !(IsInplace && Transparent)) DrawCustomEditBackground(ACanvas, this, true);
    PaintProgressBar(ACanvas);
  }
  if (OnPaint) OnPaint(this, ACanvas);
}

void TcxCustomProgressBarViewInfo::DrawNativePart(TcxCanvas* ACanvas, Integer APart, const TRect& R) {
  if (HTHEME Theme = OpenTheme(totProgress)) {
    DrawThemeBackground(Theme, ACanvas->Handle(), APart, 1, R);
  }
}

void TcxCustomProgressBarViewInfo::DrawVistaStyleMarquee(TcxCanvas* ACanvas, const TRect& ABlock) {
  // Also starts the timer when it is missing; in that case the block first appears with a later
  // paint.
  if (!AnimationTicking()) return;
  const Integer W = cxRectWidth(ABlock), H = cxRectHeight(ABlock);
  if (W <= 0 || H <= 0) return;
  const bool Horz = Horizontal(FOrientation);
  TcxBitmap32* M = FVistaStyleMarqueeBitmap;
  // The faded block is built once per size and then reused, so a tick costs a single blend. A new
  // width or height rebuilds it.
  if (M->Width() != W || M->Height() != H) {
    M->SetSize(W, H);
    M->cxCanvas()->FillRect({0, 0, W, H}, clBlack);
    DrawNativePart(M->cxCanvas(), Horz ? PP_CHUNK_ : PP_CHUNKVERT_, {0, 0, W, H});
    TRGBColors Pixels;
    M->GetBitmapColors(Pixels);
    for (Integer Y = 0; Y < H; ++Y)
      for (Integer X = 0; X < W; ++X) {
        // Rows run bottom-up; the mask is nearly symmetric either way.
        const Byte A = Horz ? cxProgressBarMarqueeMask(X, W) : cxProgressBarMarqueeMask(Y, H);
        TRGBQuad& Q = Pixels[size_t(Y) * size_t(W) + size_t(X)];
        // GdiAlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha. A
        // channel of 200 under a mask of 128 becomes 200 * 128 / 255 = 100.
        Q.rgbBlue = Byte(Q.rgbBlue * A / 255);
        Q.rgbGreen = Byte(Q.rgbGreen * A / 255);
        Q.rgbRed = Byte(Q.rgbRed * A / 255);
        Q.rgbReserved = A;
      }
    M->SetBitmapColors(Pixels);
  }
  BLENDFUNCTION F{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(ACanvas->Handle(), ABlock.Left, ABlock.Top, W, H, M->cxCanvas()->Handle(), 0, 0, W, H, F);
}

void TcxCustomProgressBarViewInfo::DrawBarBackground(TcxCanvas* ACanvas, TcxCanvas* ATarget) {
  const TRect Local{0, 0, cxRectWidth(BarRect), cxRectHeight(BarRect)};
  if (PropTransparent) {
    if (IsInplace || IsDBEditPaintCopyDrawing)
      BitBlt(ACanvas->Handle(), 0, 0, Local.Right, Local.Bottom, ATarget->Handle(), BarRect.Left, BarRect.Top,
             SRCCOPY);
    else if (FEdit)
      cxDrawTransparentControlBackground(FEdit, ACanvas, BarRect, TPoint{0, 0});
  } else if (!cxProgressBarIsAnimationStyle(FBarStyle)) {
    // Animation styles are left out because DrawAnimationBarBackground below fills the whole bar
    // with this colour itself.
    ACanvas->FillRect(Local, BackgroundColor());
  }
  if (!IsInplace && !PropTransparent && (NativeStyle || cxProgressBarIsAnimationStyle(FBarStyle))) {
    if (NativeStyle)
      DrawNativePart(ACanvas, Horizontal(FOrientation) ? PP_BAR_ : PP_BARVERT_, Local);
    else
      DrawAnimationBarBackground(ACanvas, Local, false, BackgroundColor());
  }
}

void TcxCustomProgressBarViewInfo::DrawAnimationBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AThick,
                                                              TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  AColor = ColorToRGB(AColor);
  // The flat fill remains visible between the graded ends; the pieces below cover just the two
  // ends and the strip.
  ACanvas->FillRect(R, AColor);
  const bool Horz = Horizontal(FOrientation);
  const Integer Length = Horz ? cxRectWidth(R) : cxRectHeight(R);
  const TcxProgressBarAnimationEdges E = cxProgressBarAnimationEdges(Length, AThick, !Horz);
  const TColor C90 = dxGetDarkerColor(AColor, 90), C80 = dxGetDarkerColor(AColor, 80);
  const TColor H40 = dxGetLighterColor(AColor, 40), H80 = dxGetLighterColor(AColor, 80);
  // Pieces along the bar, from its start (the bottom of a vertical bar).
  auto Piece = [&](Integer AFrom, Integer ATo, TColor A, TColor B) {
    // On a very short bar a piece can come out empty or reversed, and is then left out.
    if (ATo <= AFrom) return;
    if (Horz)
      FillGradientRect(ACanvas->Handle(), {R.Left + AFrom, R.Top, R.Left + ATo, R.Bottom}, A, B, true);
    else
      FillGradientRect(ACanvas->Handle(), {R.Left, R.Bottom - ATo, R.Right, R.Bottom - AFrom}, B, A, false);
  };
  Piece(0, E.Edge, C90, C80);
  Piece(Length - E.Edge, Length, C80, C90);
  Piece(E.Edge, E.Edge + E.Inner, C80, AColor);
  Piece(Length - E.Edge - E.Inner, Length - E.Edge, AColor, C80);
  // The light strip across the top (the left of a vertical bar).
  if (Horz)
    FillGradientRect(ACanvas->Handle(), {R.Left, R.Top, R.Right, std::min(R.Top + 6, R.Bottom)}, H40, H80, false);
  else
    FillGradientRect(ACanvas->Handle(), {R.Left, R.Top, std::min(R.Left + 6, R.Right), R.Bottom}, H40, H80, true);
}

// Asked by both drawings of the moving block before they paint. It drops the timer when the bar
// may not animate, and starts one when it is missing. In both cases the answer is False, so no
// block is drawn in that paint.
bool TcxCustomProgressBarViewInfo::AnimationTicking() {
  if (!CanAnimationBarShow()) {
    StopAnimationTimer();
    return false;
  }
  if (!FAnimationTimer) {
    if (FAnimationSpeed != 0) StartAnimationTimer();
    return false;
  }
  return true;
}

void TcxCustomProgressBarViewInfo::DrawAnimationBar(TcxCanvas* ACanvas, const TRect& ABar) {
  if (!AnimationTicking()) return;
  const TPoint Origin{BarRect.Left, BarRect.Top};
  // AnimationBlockRect is in the edit's coordinates while the canvas belongs to the off-screen
  // bitmap, whose origin is the bar's corner.
  const TRect Block = cxRectOffset(AnimationBlockRect(), -Origin.X, -Origin.Y);
  const bool Horz = Horizontal(FOrientation);
  // The start is the left edge, or the bottom edge of a vertical bar, from which offsets then run
  // upwards.
  const Integer Start = Horz ? Block.Left : Block.Bottom;
  const Integer Half = (Horz ? cxRectWidth(Block) : cxRectHeight(Block)) / 2;
  HDC DC = ACanvas->Handle();
  // The 6-pixel light strip across the top (the left of a vertical bar):
  // graded up to the light colour, solid over the 10-pixel core, graded back.
  const TRect Strip = Horz ? TRect{ABar.Left, ABar.Top, ABar.Right, std::min(ABar.Top + 6, ABar.Bottom)}
                           : TRect{ABar.Left, ABar.Top, std::min(ABar.Left + 6, ABar.Right), ABar.Bottom};
  const TColor Bar = ColorToRGB(BeginColor), Light = dxGetLighterColor(Bar, 60);
  if (!cxRectIsEmpty(Strip)) {
    SaveDC(DC);
    // The pieces below reach half a block beyond each end of the block, so they are clipped to the
    // strip. SaveDC and RestoreDC bracket the clip so that it does not affect the rest of the
    // drawing.
    IntersectClipRect(DC, Strip.Left, Strip.Top, Strip.Right, Strip.Bottom);
    // A piece from AFrom to ATo pixels past the block's start.
    auto Piece = [&](Integer AFrom, Integer ATo, TColor A, TColor B) {
      if (ATo <= AFrom) return;
      if (Horz)
        FillGradientRect(DC, {Start + AFrom, Strip.Top, Start + ATo, Strip.Bottom}, A, B, true);
      else
        FillGradientRect(DC, {Strip.Left, Start - ATo, Strip.Right, Start - AFrom}, B, A, false);
    };
    // For a block 40 pixels long, Half is 20: the light grows from -20 to 15, stays full from 15
    // to 25 and fades from 25 to 60, centred on the middle of the block.
    Piece(-Half, Half - 5, Bar, Light);
    Piece(Half - 5, Half + 5, Light, Light);
    Piece(Half + 5, 3 * Half, Light, Bar);
    RestoreDC(DC, -1);
  }
  // The rest of the bar, lightened line by line within the block.
  TRect Rest = ABar;
  if (Horz)
    Rest.Top = Strip.Bottom;
  else
    Rest.Left = Strip.Right;
  TRect Area;
  // When the block lies wholly outside the bar there is no line to lighten.
  if (!cxRectIntersect(Area, Block, Rest)) return;
  const Integer From = Horz ? Area.Left : Area.Top, To = Horz ? Area.Right : Area.Bottom;
  for (Integer I = From; I < To; ++I) {
    const Integer Middle = Horz ? Start + Half : Start - Half;
    const Integer Percent = cxProgressBarLightPercent(std::abs(I - Middle), Half);
    const Integer Mid = Horz ? (Rest.Top + Rest.Bottom) / 2 : (Rest.Left + Rest.Right) / 2;
    // Reads the colour already painted on this line, so the bar's background has to be drawn
    // first. Each line is read before it is filled, which keeps the lightening from adding up, and
    // the shading at the bar's ends survives under the light.
    const TColor Base = Horz ? TColor(GetPixel(DC, I, Mid)) : TColor(GetPixel(DC, Mid, I));
    const TColor Lighter = dxGetLighterColor(Base, Byte(std::clamp(Percent, 0, 100)));
    if (Horz)
      ACanvas->FillRect({I, Rest.Top, I + 1, Rest.Bottom}, Lighter);
    else
      ACanvas->FillRect({Rest.Left, I, Rest.Right, I + 1}, Lighter);
  }
}

void TcxCustomProgressBarViewInfo::PaintBarBevelOuter(TcxCanvas* ACanvas, const TRect& R) {
  if (BarBevelOuter == cxbvNone || cxRectIsEmpty(R)) return;
  RECT W{R.Left, R.Top, R.Right, R.Bottom};
  const UINT Edge = BarBevelOuter == cxbvLowered ? BDR_SUNKENINNER : BDR_RAISEDINNER;
  DrawEdge(ACanvas->Handle(), &W, Edge, BF_TOPLEFT);
  DrawEdge(ACanvas->Handle(), &W, Edge, BF_BOTTOMRIGHT);
}

// AOrigin is the point of the edit that lies at the canvas's corner: zero when drawing straight to
// the edit, the corner of BarRect for the usual bitmap, that of Bounds for the painter's bitmap.
// The rectangles are shifted by it before use.
void TcxCustomProgressBarViewInfo::DrawBarCaption(TcxCanvas* ACanvas, const TPoint& AOrigin) {
  if (!ShowText) return;
  const String Text = GetDrawText();
  if (Text.empty()) return;
  ACanvas->SetFont(Font);
  const TSize S = ACanvas->TextExtent(Text);
  const bool VerticalText = TextOrientation == cxorVertical;
  const TRect Bar = cxRectOffset(BarRect, -AOrigin.X, -AOrigin.Y);
  const TRect Chunk = cxRectOffset(ProgressBarRect, -AOrigin.X, -AOrigin.Y);
  const TRect Caption = cxProgressBarCaptionRect(Bar, S, VerticalText);
  TColor C = TextColor;
  // clDefault is no colour to draw with, so the window text colour stands in for it.
  if (C == clDefault) C = clWindowText;
  (Painter ? Painter : cxLookAndFeelPaintersManager->GetPainter(lfsStandard))
      ->DrawProgressBarText(ACanvas, VerticalText, SolidTextColor, Text, Caption, Bar, Chunk, C);
}

// Composes the bar in an off-screen bitmap and copies it over in one go, so no half-drawn state is
// seen. Inside the bitmap the corner of BarRect is 0, 0. The background comes first, then the
// filled part under a clip, then the peak and the caption without the clip.
void TcxCustomProgressBarViewInfo::PaintProgressBar(TcxCanvas* ACanvas) {
  const Integer W = cxRectWidth(BarRect), H = cxRectHeight(BarRect);
  if (W <= 0 || H <= 0) return;
  if (FUsualBitmap->Width() != W || FUsualBitmap->Height() != H) FUsualBitmap->SetSize(W, H);
  TcxCanvas* B = FUsualBitmap->cxCanvas();
  const TPoint O{BarRect.Left, BarRect.Top};
  auto Local = [&](const TRect& R) { return cxRectOffset(R, -O.X, -O.Y); };
  const bool Horz = Horizontal(FOrientation);
  TRect P = Local(ProgressBarRect), Ov = Local(OverloadBarRect), K = Local(PeakBarRect), A = Local(AreaRect);
  Integer L = cxProgressBarLEDWidth(ProgressBarRect, FOrientation, FBarStyle,
                                    HasForegroundImage ? (Horz ? FForegroundImage->Width()
                                                               : FForegroundImage->Height())
                                                       : 0);
  // A segment is at least 3 pixels long, whatever the style or a tiny or missing image would give.
  L = std::max(L, 3);
  const bool LEDs = cxProgressBarIsLEDStyle(FBarStyle);
  if (LEDs && RealShowOverload) cxProgressBarAlignLEDOverload(P, Ov, L, FOrientation);
  // F is the filled part, including the overload when that is shown. It serves as the clip, so the
  // drawing below may fill larger areas.
  TRect F = P;
  if (RealShowOverload) F = cxRectUnion(P, Ov);

  DrawBarBackground(B, nullptr);
  B->SaveClipRegion();
  B->IntersectClipRect(F);
  // Cutting the gaps out of the clip turns any fill into separate segments, so the styles below
  // need no code of their own for LEDs.
  if (LEDs)
    for (const TRect& Gap : cxProgressBarLEDGaps(F, L, FOrientation)) B->ExcludeClipRect(Gap);
  if (FMarquee && !IsInplace) {
    const TRect Block = Local(AnimationBlockRect());
    B->IntersectClipRect(Block);
    // F becomes the visible part of the moving block, which the bitmap fill and the bevel then use
    // in place of the filled part.
    cxRectIntersect(F, A, Block);
  }
  switch (FBarStyle) {
    case cxbsSolid:
    case cxbsLEDs:
      if (NativeStyle) {
        DrawNativePart(B, Horz ? PP_CHUNK_ : PP_CHUNKVERT_, P);
      } else {
        B->FillRect(P, ColorToRGB(BeginColor));
        if (RealShowOverload) B->FillRect(Ov, ColorToRGB(OverloadBeginColor));
      }
      break;
    case cxbsGradient:
    case cxbsGradientLEDs:
      if (NativeStyle) {
        DrawNativePart(B, Horz ? PP_CHUNK_ : PP_CHUNKVERT_, P);
      } else {
        // The gradient spans the whole area and the clip shows just the filled part. At half way
        // the bar therefore ends in the middle colour, and the full end colour appears when it is
        // full.
        GradientAlong(B, A, BeginColor, EndColor, Horz);
        if (RealShowOverload) {
          // The overload gradient begins where the overload begins and runs on to the end of the
          // area, again cut off by the clip.
          TRect R = A;
          if (Horz)
            R.Left = Ov.Left;
          else
            R.Bottom = Ov.Bottom;
          GradientAlong(B, R, OverloadBeginColor, OverloadEndColor, Horz);
        }
      }
      break;
    case cxbsBitmap:
    case cxbsBitmapLEDs:
      // The image acts as a repeating pattern; without one this style leaves the background
      // showing.
      if (HasForegroundImage) B->FillRect(F, FForegroundImage);
      break;
    default: {
      const bool Skip = FMarquee && (IsDesigning || (FBarStyle == cxbsAnimation && NativeStyle));
      // The bar's body has to be there before DrawAnimationBar, which reads its pixels back to
      // lighten them. A marquee fills the whole area and relies on the clip to show just the
      // block.
      if (!Skip) DrawAnimationBarBackground(B, FMarquee ? A : F, true, BeginColor);
      if (FMarquee && NativeStyle && !IsInplace)
        DrawVistaStyleMarquee(B, Local(AnimationBlockRect()));
      else
        DrawAnimationBar(B, FMarquee ? A : F);
      break;
    }
  }
  if (FBarStyle == cxbsSolid || FBarStyle == cxbsGradient) PaintBarBevelOuter(B, F);
  // Each LED segment gets a bevel of its own; the solid and gradient styles above get a single one
  // round the filled part.
  if (LEDs && BarBevelOuter != cxbvNone)
    for (const TRect& Cell : cxProgressBarLEDCells(F, L, FOrientation)) PaintBarBevelOuter(B, Cell);
  B->RestoreClipRegion();
  // Drawn after the clip is lifted, because the peak mark can lie beyond the filled part.
  if (RealShowPeak && !cxProgressBarIsAnimationStyle(FBarStyle)) B->FillRect(K, ColorToRGB(PeakColor));
  DrawBarCaption(B, O);
  BitBlt(ACanvas->Handle(), BarRect.Left, BarRect.Top, W, H, B->Handle(), 0, 0, SRCCOPY);
}

// The pictures are owned by this list through plain pointers, so each must be freed before the
// list is cleared.
void TcxCustomProgressBarViewInfo::FlushPainterPictures() {
  for (auto& [Key, Picture] : FPainterPictures) Picture->Free();
  FPainterPictures.clear();
}

// Draws the bar with the skin painter in two levels of cache: a background that depends on look
// and place, and finished pictures that depend on the chunk and the caption. A picture that is
// already known costs a single copy; otherwise it is composed over the background and kept if
// there is room. The bitmaps cover Bounds, not just BarRect.
void TcxCustomProgressBarViewInfo::PaintProgressBarByPainter(TcxCanvas* ACanvas) {
  const Integer W = cxRectWidth(Bounds), H = cxRectHeight(Bounds);
  if (W <= 0 || H <= 0) return;
  const bool Vertical = !Horizontal(FOrientation);
  const TRect Frame = cxRectOffset(BarRect, -Bounds.Left, -Bounds.Top);
  // The background and the frame do not move with the position: they are
  // drawn once per look and place and copied under each new chunk.
  TPoint Place{Bounds.Left, Bounds.Top};
  // The place is part of the key because a transparent background shows what lies behind the edit,
  // which differs when the edit is moved within its parent.
  if (FEdit && FEdit->Parent()) Place = cxPointOffset(Place, FEdit->Left(), FEdit->Top());
  const TPainterBackgroundKey Key{Painter, Frame, {0, 0, W, H}, Place, Vertical, IsInplace, BackgroundColor()};
  if (!(Key == FPainterBackgroundKey) || FPainterBackground->Width() != W || FPainterBackground->Height() != H) {
    // The finished pictures contain the old background, so they have to go together with it.
    FlushPainterPictures();
    FPainterBackgroundKey = Key;
    FPainterBackground->SetSize(W, H);
    TcxCanvas* C = FPainterBackground->cxCanvas();
    C->FillRect({0, 0, W, H}, BackgroundColor());
    if (!IsInplace && FEdit) cxDrawTransparentControlBackground(FEdit, C, Bounds, TPoint{0, 0}, false);
    Painter->DrawProgressBarBorder(C, Frame, Vertical);
  }
  const TRect Border = Painter->ProgressBarBorderSize(Vertical);
  const TRect Content{Frame.Left + Border.Left, Frame.Top + Border.Top, Frame.Right - Border.Right,
                      Frame.Bottom - Border.Bottom};
  TPainterPictureKey Picture;
  if (FMarquee && !IsInplace)
    cxRectIntersect(Picture.Chunk, cxRectOffset(AnimationBlockRect(), -Bounds.Left, -Bounds.Top), Content);
  else
    Picture.Chunk = cxProgressBarPainterChunkRect(Content, Position, Min, Max, FOrientation);
  // The part of the chunk past the overload value is marked by inverting it. With a chunk from 0
  // to 80 and an overload rectangle ending at 60, Beyond runs from 60 to 80. A vertical bar grows
  // upwards, so there the bottom is moved up to the top of the overload rectangle.
  if (RealShowOverload && !FMarquee) {
    const TRect Over = cxProgressBarPainterChunkRect(Content, OverloadValue, Min, Max, FOrientation);
    Picture.Beyond = Picture.Chunk;
    if (Vertical)
      Picture.Beyond.Bottom = std::min(Picture.Beyond.Bottom, Over.Top);
    else
      Picture.Beyond.Left = std::max(Picture.Beyond.Left, Over.Right);
    // Every empty result is brought to the same rectangle, so that two pictures without an
    // overload part compare as equal.
    if (cxRectIsEmpty(Picture.Beyond)) Picture.Beyond = TRect{};
  }
  if (ShowText) Picture.Text = GetDrawText();
  // Font, colour and placing enter the key just when there is a caption, so bars without one share
  // pictures whatever their font. The font has to be set before the text is measured.
  if (!Picture.Text.empty()) {
    FPainterBitmap->cxCanvas()->SetFont(Font);
    Picture.Caption = cxProgressBarCaptionRect(
        Frame, FPainterBitmap->cxCanvas()->TextExtent(Picture.Text), TextOrientation == cxorVertical);
    Picture.FontName = Font->Name();
    Picture.FontHeight = Font->Height();
    Picture.FontStyle = Font->Style();
    Picture.TextColor = TextColor;
    Picture.VerticalText = TextOrientation == cxorVertical;
    Picture.SolidText = SolidTextColor;
  }
  // The list is searched from one end to the other, which stays cheap because its length is
  // limited below.
  for (auto& [Known, Bitmap] : FPainterPictures)
    if (Known == Picture) {
      BitBlt(ACanvas->Handle(), Bounds.Left, Bounds.Top, W, H, Bitmap->cxCanvas()->Handle(), 0, 0, SRCCOPY);
      return;
    }

  if (FPainterBitmap->Width() != W || FPainterBitmap->Height() != H) FPainterBitmap->SetSize(W, H);
  TcxCanvas* B = FPainterBitmap->cxCanvas();
  BitBlt(B->Handle(), 0, 0, W, H, FPainterBackground->cxCanvas()->Handle(), 0, 0, SRCCOPY);
  // The clip keeps the chunk and the inverted part within the frame's content, and is lifted again
  // before the caption, which is placed over the whole frame.
  B->SaveClipRegion();
  B->IntersectClipRect(Content);
  if (!cxRectIsEmpty(Picture.Chunk)) Painter->DrawProgressBarChunk(B, Picture.Chunk, Vertical);
  if (!cxRectIsEmpty(Picture.Beyond)) B->InvertRect(Picture.Beyond);
  B->RestoreClipRegion();
  DrawBarCaption(B, {Bounds.Left, Bounds.Top});
  BitBlt(ACanvas->Handle(), Bounds.Left, Bounds.Top, W, H, B->Handle(), 0, 0, SRCCOPY);
  // A few megabytes at most; once full, the pictures kept serve on (a bar
  // cycling through more of them than fit would otherwise miss every time).
  const size_t Limit = std::clamp<size_t>((size_t(4) << 20) / (size_t(W) * size_t(H) * 4), 8, 256);
  if (FPainterPictures.size() < Limit) {
    // A copy is kept because FPainterBitmap is drawn over for the next picture. The key is moved
    // into the list, so Picture must not be used after this.
    auto* Kept = New<TcxBitmap32>();
    Kept->SetSize(W, H);
    BitBlt(Kept->cxCanvas()->Handle(), 0, 0, W, H, B->Handle(), 0, 0, SRCCOPY);
    FPainterPictures.emplace_back(std::move(Picture), Kept);
  }
}

// ---------------------------------------------------------------------------
// View data

void TcxCustomProgressBarViewData::CalculateViewInfoProperties(TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  TcxCustomProgressBarProperties* P = Properties();
  V->SetAnimationPath(P->AnimationPath());
  V->AnimationRestartDelay = P->AnimationRestartDelay();
  V->SetAnimationSpeed(P->AnimationSpeed());
  V->BeginColor = ColorToRGB(P->BeginColor());
  V->EndColor = ColorToRGB(P->EndColor());
  V->BarBevelOuter = P->BarBevelOuter();
  V->Min = P->Min();
  V->Max = P->Max();
  V->SetOrientation(P->Orientation());
  V->ShowText = P->ShowText();
  V->ShowTextStyle = P->ShowTextStyle();
  V->BarText = P->Text();
  V->TextOrientation = P->TextOrientation();
  V->SolidTextColor = P->SolidTextColor();
  V->SetBarStyle(P->BarStyle());
  V->SetMarquee(P->Marquee());
  V->BarBorderWidth = P->BorderWidth();
  V->OverloadValue = P->OverloadValue();
  V->OverloadBeginColor = ColorToRGB(P->OverloadBeginColor());
  V->OverloadEndColor = ColorToRGB(P->OverloadEndColor());
  V->ShowOverload = P->ShowOverload();
  // Needs the position and both limits, so the position must be set before this method is called
  // and the limits are copied above.
  V->PeakValue = cxProgressBarRealPeakValue(V->Position, V->Min, V->Max, P->PeakValueField());
  V->PeakColor = ColorToRGB(P->PeakColor());
  V->PeakSize = P->PeakSize();
  V->ShowPeak = P->ShowPeak();
  // In a cell the transparency comes from the view info, in a control of its own from the edit;
  // without an edit it is False.
  V->PropTransparent = FIsInplace ? V->Transparent : (FEdit && FEdit->Transparent());
}

void TcxCustomProgressBarViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                             TcxMouseButton Button, TShiftState Shift,
                                             TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  // For bounds that reach exactly 32000 the inherited calculation is enough; the bar's rectangles
  // and change flags stay as the last full calculation left them.
  if (ABounds.Right == 32000 || ABounds.Bottom == 32000) return;
  CalculateBar(static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo), AIsMouseEvent);
}

// Computes everything the bar's painting needs, and is called both by the full calculation and by
// RefreshPosition. The position comes first, then the settings, then the rectangles. These are
// compared with the old ones before they replace them, because the outcome decides whether the
// next paint may be skipped.
void TcxCustomProgressBarViewData::CalculateBar(TcxCustomProgressBarViewInfo* V, bool AIsMouseEvent) {
  TcxCustomProgressBarProperties* Props = Properties();
  // A bar in its own control takes the position from the edit value. For a cell or a database copy
  // the view info keeps the position it already has, as set by EditValueToDrawValue.
  if (auto* Bar = dynamic_cast<TcxCustomProgressBar*>(FEdit); Bar && !FIsInplace && !V->IsDBEditPaintCopyDrawing) {
    V->Position = TcxCustomProgressBarProperties::DisplayNumber(Bar->EditValue());
    Props->CorrectPositionWithMaxMin(V);
  }
  CalculateViewInfoProperties(V);
  // Native drawing needs the style to be asked for and a theme handle to be had; otherwise the bar
  // falls back to its own drawing.
  V->NativeStyle = NativeStyle && OpenTheme(totProgress) != nullptr;
  V->DrawSelectionBar = false;
  V->FocusRect = TRect{};

  TcxProgressBarLayoutInput In;
  In.Bounds = V->Bounds;
  In.BorderRect = V->BorderRect;
  In.Inplace = FIsInplace;
  In.NativeStyle = V->NativeStyle;
  In.BorderWidth = V->BarBorderWidth;
  In.BarStyle = V->BarStyle();
  In.Orientation = V->Orientation();
  In.Marquee = V->Marquee();
  In.Position = V->Position;
  In.Min = V->Min;
  In.Max = V->Max;
  In.ShowOverload = V->ShowOverload;
  In.OverloadValue = V->OverloadValue;
  In.ShowPeak = V->ShowPeak;
  In.Peak = V->PeakValue;
  In.PeakSize = V->PeakSize;
  const TcxProgressBarRects R = cxProgressBarCalculateRects(In);

  TBitmap* Image = Props->ForegroundImage();
  // An empty pattern stays empty: nothing to copy at each calculation.
  if (Props->IsForegroundImageChanged() || (V->FForegroundImage->Empty() && !Image->Empty())) {
    V->FForegroundImage->Assign(Image);
    Props->SetIsForegroundImageChanged(false);
    if (Props->TransparentImage() && !V->FForegroundImage->Empty()) {
      V->FForegroundImage->SetTransparent(true);
      // Transparent pixels are filled with the background colour once, here, so the pattern can
      // later be painted as an ordinary opaque image. The temporary bitmap is freed at the end of
      // the block.
      TOwned<TBitmap> Flat(New<TBitmap>());
      Flat->SetSize(V->FForegroundImage->Width(), V->FForegroundImage->Height());
      Flat->Canvas()->Brush()->SetColor(V->BackgroundColor());
      Flat->Canvas()->FillRect({0, 0, Flat->Width(), Flat->Height()});
      Flat->Canvas()->Draw(0, 0, V->FForegroundImage);
      V->FForegroundImage->Assign(Flat.get());
    }
  }
  V->HasForegroundImage = !V->FForegroundImage->Empty();

  // The old state is gathered before any of it is overwritten, since the comparison below needs
  // both.
  TcxProgressBarRects Old;
  Old.BarRect = V->BarRect;
  Old.ProgressBarRect = V->ProgressBarRect;
  Old.OverloadBarRect = V->OverloadBarRect;
  Old.PeakBarRect = V->PeakBarRect;
  Old.RealShowOverload = V->RealShowOverload;
  Old.RealShowPeak = V->RealShowPeak;
  V->FIsBoundsChanged = cxProgressBarBoundsChanged(Old, R, Props->IsPositionChanged(), AIsMouseEvent);
  if (V->FIsBoundsChanged) {
    // Compared before BarRect is replaced, as afterwards the two would be equal. Paint reads the
    // flag to resize its bitmap.
    if (!cxRectIsEqual(R.BarRect, V->BarRect)) V->FIsBarRectChanged = true;
    V->BarRect = R.BarRect;
    V->AreaRect = R.AreaRect;
    V->ProgressBarRect = R.ProgressBarRect;
    V->OverloadBarRect = R.OverloadBarRect;
    V->PeakBarRect = R.PeakBarRect;
  }
  V->AreaRect = R.AreaRect;
  V->RealShowOverload = R.RealShowOverload;
  V->RealShowPeak = R.RealShowPeak;
  // The mark has served in the comparison above and is cleared, so that the next calculation does
  // not take an old move for a new one.
  Props->SetIsPositionChanged(false);
}

void TcxCustomProgressBarViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  // In preview mode a sample value of 30 stands in for the real one. It too is corrected to the
  // limits afterwards.
  V->Position = TcxCustomProgressBarProperties::DisplayNumber(PreviewMode ? Variant(30) : AEditValue);
  Properties()->CorrectPositionWithMaxMin(V);
}

TSize TcxCustomProgressBarViewData::InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                                                    const TcxEditSizeProperties& AEditSizeProperties,
                                                                    TSize& MinContentSize,
                                                                    TcxCustomEditViewInfo* AViewInfo) {
  TSize S = inherited::InternalGetEditConstantPartSize(ACanvas, AIsInplace, AEditSizeProperties, MinContentSize,
                                                        AViewInfo);
  if (auto* V = dynamic_cast<TcxCustomProgressBarViewInfo*>(AViewInfo)) {
    // The width builds on the progress rectangle of the last calculation, so it reflects the
    // layout the view info has at this moment.
    S.cx += cxRectWidth(V->ProgressBarRect) + 3;
    if (!AIsInplace && !V->NativeStyle) S.cx += 4;
  }
  // The sample has a capital and a descender, so the height has room for both.
  if (ACanvas) S.cy += ACanvas->TextHeight(u"Zq");
  return S;
}

// ---------------------------------------------------------------------------
// Control

void TcxCustomProgressBar::Create(TComponent* AOwner) { inherited::Create(AOwner); }

void TcxCustomProgressBar::Destroy() {
  // The listeners are not owned. Clearing the list before the inherited teardown means that
  // changes made during it notify none of them.
  FListeners.clear();
  inherited::Destroy();
}

void TcxCustomProgressBar::Initialize() {
  inherited::Initialize();
  // Without these flags the bar neither captures the mouse nor raises click and double-click
  // events.
  SetControlStyle(ControlStyle() - TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
  SetBounds(Left(), Top(), 121, 21);
}

void TcxCustomProgressBar::UnRegisterListener(TcxProgressBarListener* AListener) {
  auto It = std::find(FListeners.begin(), FListeners.end(), AListener);
  // Removes one entry; a listener that is not in the list is ignored.
  if (It != FListeners.end()) FListeners.erase(It);
}

void TcxCustomProgressBar::NotifyListeners() {
  // A listener may register or unregister from within DoChanged, which would upset a loop over the
  // list itself. One that is removed midway is still called in this round, so it has to stay alive
  // until the round ends.
  const std::vector<TcxProgressBarListener*> Copy = FListeners;
  for (TcxProgressBarListener* L : Copy) L->DoChanged();
}

Double TcxCustomProgressBar::Position() { return ViewInfo()->Position; }

Integer TcxCustomProgressBar::PercentDone() { return ViewInfo()->PercentDone(); }

// Outside loading the value is clamped first: with limits 0 and 100, a position of 150 is stored
// as 100. An unchanged position returns early and notifies no one.
void TcxCustomProgressBar::SetPosition(Double Value) {
  if (Value == Position() && !IsLoading()) return;
  TcxCustomProgressBarProperties* P = ActiveProperties();
  P->SetIsPositionChanged(true);
  // While loading, the limits may not have been read yet, so the value is taken as it is. When the
  // maximum is not above the minimum there is no range to clamp to.
  if (!IsLoading() && P->Max() > P->Min()) Value = std::clamp(Value, P->Min(), P->Max());
  InternalSetEditValue(Variant(Value), false);
  // Keeps the position readable during loading, with the value as given.
  if (IsLoading()) ViewInfo()->Position = Value;
  NotifyListeners();
}

void TcxCustomProgressBar::SynchronizeDisplayValue() {
  TcxCustomProgressBarViewInfo* V = ViewInfo();
  V->Position = TcxCustomProgressBarProperties::DisplayNumber(EditValue());
  if (ActiveProperties()->Transparent()) Invalidate();
  if (!IsLoading()) ActiveProperties()->CorrectPositionWithMaxMin(V);
  // Tries the short way first; the edit's own refresh runs when RefreshPosition declines.
  if (!RefreshPosition()) ShortRefreshContainer(false);
  // The edit's refresh only recalculates: the new value must also show.
  if (HandleAllocated() && !IsDestroying()) InvalidateRect(GetControlRect(this), false);
}

bool TcxCustomProgressBar::RefreshPosition() {
  TcxCustomProgressBarViewInfo* V = ViewInfo();
  // The short way is open just to a bar in its own control whose last full calculation is still
  // valid and whose bounds have not moved. In any other case the False sends the caller to the
  // full refresh.
  if (IsInplace() || !IsViewInfoCalculated() || !CanRefreshContainer() || PropertiesChangeLocked() ||
      IsDBEditPaintCopyDrawing() || !V->Calculated() || V->Bounds != GetControlRect(this))
    return false;
  // Only the value moved since the last full calculation: the mouse, the
  // keyboard, the focus, the style and the bounds are as they were, and
  // asking the system for them again is what a position change cost.
  TcxCustomProgressBarProperties* P = ActiveProperties();
  // The view data is made for this one calculation and freed on return. The results stay in the
  // view info, which lives on.
  TOwned<TcxCustomEditViewData> D(P->CreateViewData(ActiveStyle(), false));
  D->SetEdit(this);
  D->WindowHandle = Handle();
  // As after the edit's refresh, whose second calculation always repaints.
  P->SetIsPositionChanged(false);
  static_cast<TcxCustomProgressBarViewData*>(D.get())->CalculateBar(V, false);
  return true;
}

// Writes the nearest limit back as the edit value when the value lies outside: with limits 0 and
// 50, a value of 80 becomes 50. A value inside the range is not written at all.
void TcxCustomProgressBar::CheckEditorValueBounds() {
  TcxCustomProgressBarProperties* P = ActiveProperties();
  if (!(P->Max() > P->Min())) return;
  const auto UserAction = UserActionScope(true);
  const Double D = TcxCustomProgressBarProperties::DisplayNumber(EditValue());
  if (D < P->Min())
    InternalSetEditValue(Variant(P->Min()), false);
  else if (D > P->Max())
    InternalSetEditValue(Variant(P->Max()), false);
}

void TcxCustomProgressBar::CheckEditValue() {
  // The check can change the edit value itself. It is therefore left out in cells and database
  // edits, where the value belongs to the data, and while properties are locked or loading, when
  // the limits may not be final.
  if (!IsInplace() && !IsDBEdit() && !PropertiesChangeLocked() && !IsLoading()) CheckEditorValueBounds();
}

void TcxCustomProgressBar::PropertiesChanged(TObject* Sender) {
  // New limits are applied to the edit value and the shown position first, so that the inherited
  // refresh and the listeners already see corrected values.
  CheckEditValue();
  ActiveProperties()->CorrectPositionWithMaxMin(ViewInfo());
  inherited::PropertiesChanged(Sender);
  if (ActiveProperties()->Transparent()) Invalidate();
  NotifyListeners();
}

void TcxCustomProgressBar::PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) {
  AEditSizeProperties = cxDefaultEditSizeProperties;
  AEditSizeProperties.MaxLineCount = 1;
  AEditSizeProperties.Width = cxRectWidth(ViewInfo()->TextRect);
}

TcxContainerStyleValues TcxCustomProgressBar::InternalGetNotPublishedStyleValues() {
  return inherited::InternalGetNotPublishedStyleValues() + TcxContainerStyleValues{csvHotTrack};
}

// True for a skinned bar in its own control that is not double-buffered. The answer is shared by
// the three methods below: such a bar copies a full picture over its bounds, so it needs neither a
// second buffer nor a background erase.
bool TcxCustomProgressBar::PaintsWholeControl() {
  return ViewInfo()->UseSkins && !IsInplace() && !DoubleBuffered() && !IsDBEditPaintCopyDrawing();
}

bool TcxCustomProgressBar::IsDoubleBufferedNeeded() {
  return !PaintsWholeControl() && inherited::IsDoubleBufferedNeeded();
}

bool TcxCustomProgressBar::HasBackground() { return !PaintsWholeControl() && inherited::HasBackground(); }

void TcxCustomProgressBar::Invalidate() {
  // Nothing would answer an erase: the skinned bar paints every pixel.
  if (PaintsWholeControl() && HandleAllocated() && !IsDestroying() && ControlCount() == 0 && !InnerControl()) {
    if (Parent()) Parent()->Perform(CM_INVALIDATE, 1, 0);
    ::InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  inherited::Invalidate();
}

void TcxCustomProgressBar::Published(TPropertyTable&) {}

void TcxProgressBar::Published(TPropertyTable& P) {
  using T = TcxProgressBar;
  P.Property(u"Position", &T::Position, &T::SetPosition).Stored(&T::IsPositionStored);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
}

// ---------------------------------------------------------------------------
// Filter helper

void TcxFilterProgressBarHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                             TcxCustomEditProperties* AEditProperties,
                                                             bool AHasButtons) const {
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  // Two buttons are added to the ones the inherited set-up made.
  AProperties->Buttons()->Add();
  AProperties->Buttons()->Add();
  if (auto* Bar = dynamic_cast<TcxCustomProgressBarProperties*>(AEditProperties)) {
    // The filter's editor takes over the bar's limits, so the values entered there are bound to
    // the same range.
    AProperties->SetMinValue(Bar->Min());
    AProperties->SetMaxValue(Bar->Max());
  }
}

// ---------------------------------------------------------------------------
// Module

namespace {
void cxProgressBarInitialization() {
  RegisterClasses({TcxProgressBar::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxProgressBarProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryProgressBarItem));
  FilterEditsController()->Register(TcxProgressBarProperties::StaticClass(),
                                    TcxFilterProgressBarHelper::StaticClass());
}

void cxProgressBarFinalization() {
  // Undoes the registrations in reverse. The controller and the registry may already be gone when
  // modules close down, so each is used just after a check that it still exists.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxProgressBarProperties::StaticClass(),
                                        TcxFilterProgressBarHelper::StaticClass());
  if (TcxRegisteredClasses* R = GetRegisteredEditProperties()) R->Unregister(TcxProgressBarProperties::StaticClass());
}
}  // namespace

const TdxModule cxProgressBarModule = {u"cxProgressBar", &cxProgressBarInitialization, &cxProgressBarFinalization};
