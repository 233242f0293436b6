/*
 * Measures, lays out and paints a text caption, either as a control of its own or in-place inside
 * another container, with rotation, depth effects, raised, lowered and outlined styles, a glyph
 * fill and a separating line. The properties hold the settings; the view data turns them, the font
 * and the bounds into rectangles and flags on the view info, which then paints from those alone.
 * Angle and style offset must be worked out before any text is measured, as both enter the size.
 * Opaque effects and in-place captions are painted through a cached bitmap, which a dirty flag
 * marks for redrawing. The control keeps caption and edit value equal under a lock, caches text
 * measures, and notes the background its erase has laid so that the next paint can skip it.
 */
#include "cxLabel.h"

#include "cxControlsInput.h"
#include "cxExtEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxGraphicsImages.h"
#include "dxFadingWin.h"
#include "dxThemeManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Routines

bool IsVarEmpty(const Variant& AValue) { return VarIsNull(AValue) || VarIsEmpty(AValue); }

// Puts AFont on the canvas and, for a TrueType font at a nonzero angle, swaps in a rotated copy.
// The result tells whether the font is TrueType, not whether it was rotated; any other font stays
// horizontal, and callers pass the result to GetRealTextAngle to learn the angle in effect.
bool AdjustCanvasFont(TCanvas* ACanvas, TFont* AFont, Integer AAngle) {
  ACanvas->Font()->Assign(AFont);
  TEXTMETRICW TM{};
  GetTextMetricsW(ACanvas->Handle(), &TM);
  const bool TrueType = (TM.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
  const Integer Angle = cxLabelNormalizeAngle(AAngle);
  if (TrueType && Angle != 0) {
    LOGFONTW LF{};
    GetObjectW(ACanvas->Font()->Handle(), sizeof(LF), &LF);
    // GDI takes both angles in tenths of a degree, so 90 degrees becomes 900.
    LF.lfEscapement = Angle * 10;
    LF.lfOrientation = Angle * 10;
    // A LOGFONT carries no colour, so the colour is held across the change of handle.
    const TColor Color = ACanvas->Font()->Color();
    ACanvas->Font()->SetHandle(CreateFontIndirectW(&LF));
    ACanvas->Font()->SetColor(Color);
  }
  return TrueType;
}

// Builds cx alignment flags, not DrawText's own: GetDrawTextFlags converts them, while
// DrawActualText hands them to the canvas as they are. Any alignment that is neither right nor
// centre counts as left, and any that is neither bottom nor centre counts as top.
Integer PrepareTextFlag(TAlignment AHorz, TcxEditVertAlignment AVert, bool AShowEndEllipsis, bool AWordWrap,
                        bool AShowAccelChar) {
  Integer F = AHorz == taRightJustify ? cxAlignRight : (AHorz == taCenter ? cxAlignHCenter : cxAlignLeft);
  F |= AVert == taBottomJustify ? cxAlignBottom : (AVert == taVCenter ? cxAlignVCenter : cxAlignTop);
  if (AShowEndEllipsis) F |= cxShowEndEllipsis;
  if (AWordWrap) F |= cxWordBreak;
  if (AShowAccelChar) F |= cxShowPrefix;
  return F;
}

namespace {
// Gives the size of the font now selected, in points. It feeds the style offset and the 12 point
// limit for the extra shadow, so layout and painting judge the same font.
Integer FontPointSize(TCanvas* ACanvas) {
  // The canvas font may be a rotated copy made from a handle: ask the DC.
  TEXTMETRICW TM{};
  GetTextMetricsW(ACanvas->Handle(), &TM);
  const Integer Dpi = GetDeviceCaps(ACanvas->Handle(), LOGPIXELSY);
  // Height less internal leading is the em height in pixels: 16 pixels at 96 dots per inch give 16
  // * 72 / 96 = 12 points. A device that reports no resolution is taken as 96.
  return MulDiv(TM.tmHeight - TM.tmInternalLeading, 72, Dpi > 0 ? Dpi : 96);
}

TSize TextExtentOf(HDC ADC, const String& AText) {
  TSize S{0, 0};
  cxGetTextExtentPoint32(ADC, AText, S);
  return S;
}
}  // namespace

// ---------------------------------------------------------------------------
// Line options

void TcxLabelLineOptions::Assign(TPersistent* Source) {
  // The fields are copied directly rather than through the setters, so a single Changed covers all
  // four. A source of another class is left to the inherited Assign.
  if (auto* S = dynamic_cast<TcxLabelLineOptions*>(Source)) {
    FAlignment = S->FAlignment;
    FInnerColor = S->FInnerColor;
    FOuterColor = S->FOuterColor;
    FVisible = S->FVisible;
    Changed();
  } else {
    inherited::Assign(Source);
  }
}

void TcxLabelLineOptions::Published(TPropertyTable& P) {
  using T = TcxLabelLineOptions;
  P.Property(u"Alignment", &T::Alignment, &T::SetAlignment).SetDefault(cxllaCenter);
  P.Property(u"InnerColor", &T::InnerColor, &T::SetInnerColor).SetIdents(ColorIdents()).SetDefault(clDefault);
  P.Property(u"OuterColor", &T::OuterColor, &T::SetOuterColor).SetIdents(ColorIdents()).SetDefault(clDefault);
  P.Property(u"Visible", &T::Visible, &T::SetVisible).SetDefault(0);
}

// ---------------------------------------------------------------------------
// Style

TcxContainerBorderStyle TcxLabelEditStyle::DefaultBorderStyle() {
  // Only the base style defaults to no border; the other styles keep the inherited rule.
  return IsBaseStyle() ? cbsNone : inherited::DefaultBorderStyle();
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TcxCustomLabelProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomLabelViewData>();
}
TcxCustomEditClass TcxCustomLabelProperties::TMeta::GetContainerClass() const { return ClassOf<TcxLabel>(); }
TcxCustomEditStyleClass TcxCustomLabelProperties::TMeta::GetStyleClass() const {
  return ClassOf<TcxLabelEditStyle>();
}
// The view data casts the view info it is given to TcxCustomLabelViewInfo without a check, so the
// class named here must stay that one or a descendant.
TcxCustomEditViewInfoClass TcxCustomLabelProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomLabelViewInfo>();
}

void TcxCustomLabelProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FLineOptions = New<TcxLabelLineOptions>();
  // Changes inside the line options reach the properties only through this handler.
  FLineOptions->FOnChanged = TNotifyEvent(this, &TcxCustomLabelProperties::SubChanged);
}

void TcxCustomLabelProperties::Destroy() {
  FreeAndNil(FLineOptions);
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

// Creates the bitmap on first use, so merely asking for it allocates one. Code that only wants to
// know what is there uses GlyphOrNull, as DoAssign and the view data do.
TBitmap* TcxCustomLabelProperties::Glyph() {
  if (!FGlyph) {
    FGlyph = New<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomLabelProperties::SubChanged);
  }
  return FGlyph;
}

// Null frees the bitmap. Otherwise the picture is assigned into the bitmap owned here and the
// pointer passed in is not kept; the bitmap's OnChange then reports the change, so Changed is not
// called on that path.
void TcxCustomLabelProperties::SetGlyph(TBitmap* Value) {
  if (!Value) {
    // Clearing what is already clear raises no change.
    if (!FGlyph) return;
    FreeAndNil(FGlyph);
    Changed();
  } else {
    Glyph()->Assign(Value);
  }
}

// Copies through the setters, after the inherited part. Properties of another class get the
// inherited part only.
void TcxCustomLabelProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* P = dynamic_cast<TcxCustomLabelProperties*>(AProperties);
  if (!P) return;
  SetAngle(P->Angle());
  SetDepth(P->Depth());
  // A source without a glyph passes null, which clears the glyph here and does not make the source
  // create an empty one.
  SetGlyph(P->GlyphOrNull());
  SetLabelEffect(P->LabelEffect());
  SetLabelStyle(P->LabelStyle());
  FLineOptions->Assign(P->LineOptions());
  SetOrientation(P->Orientation());
  SetPenWidth(P->PenWidth());
  SetShadowedColor(P->ShadowedColor());
  SetShowAccelChar(P->ShowAccelChar());
  SetShowEndEllipsis(P->ShowEndEllipsis());
  SetWordWrap(P->WordWrap());
}

// A null or unassigned value shows as an empty string. The two flags make no difference to a
// label.
String TcxCustomLabelProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  return IsVarEmpty(AEditValue) ? String() : VarToStr(AEditValue);
}

TcxEditSupportedOperations TcxCustomLabelProperties::GetSupportedOperations() {
  return {esoAutoHeight, esoFiltering, esoShowingCaption, esoSorting, esoTransparency};
}

void TcxCustomLabelProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool) {
  DisplayValue = Variant(GetDisplayText(AEditValue));
}

void TcxLabelProperties::Published(TPropertyTable& P) {
  using T = TcxLabelProperties;
  P.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Stored(&T::IsAlignmentStored);
  P.Property(u"Angle", &T::Angle, &T::SetAngle).SetDefault(0);
  P.Property(u"Depth", &T::Depth, &T::SetDepth).SetDefault(0);
  P.Property(u"Glyph", &T::Glyph, &T::SetGlyph).Stored(&T::IsGlyphStored);
  P.Property(u"LabelEffect", &T::LabelEffect, &T::SetLabelEffect).SetDefault(cxleNormal);
  P.Property(u"LabelStyle", &T::LabelStyle, &T::SetLabelStyle).SetDefault(cxlsNormal);
  P.Property(u"LineOptions", &T::LineOptions, &T::SetLineOptions);
  P.Property(u"Orientation", &T::Orientation, &T::SetOrientation).SetDefault(cxoRightBottom);
  P.Property(u"PenWidth", &T::PenWidth, &T::SetPenWidth).SetDefault(1);
  P.Property(u"ShadowedColor", &T::ShadowedColor, &T::SetShadowedColor)
      .SetIdents(ColorIdents())
      .SetDefault(clGrayText);
  P.Property(u"ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar).SetDefault(1);
  P.Property(u"ShowEndEllipsis", &T::ShowEndEllipsis, &T::SetShowEndEllipsis).SetDefault(0);
  P.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Stored(false);
  P.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).SetDefault(0);
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnEditValueChanged", &T::OnEditValueChanged, &T::OnEditValueChanged);
}

// ---------------------------------------------------------------------------
// View data

TcxCustomLabelProperties* TcxCustomLabelViewData::Properties() const {
  return static_cast<TcxCustomLabelProperties*>(inherited::Properties());
}

// Carries the ellipsis setting into the paint options, which is where both the draw flags and
// DrawActualText look for it.
TcxEditPaintOptions TcxCustomLabelViewData::CalculatePaintOptions() {
  TcxEditPaintOptions O = inherited::CalculatePaintOptions();
  if (Properties()->ShowEndEllipsis()) O += TcxEditPaintOptions{epoShowEndEllipsis};
  return O;
}

String TcxCustomLabelViewData::InternalEditValueToDisplayText(const Variant& AEditValue) {
  return IsVarEmpty(AEditValue) ? String() : VarToStr(AEditValue);
}

void TcxCustomLabelViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  static_cast<TcxCustomLabelViewInfo*>(AViewInfo)->Text = InternalEditValueToDisplayText(AEditValue);
}

// Leaves the canvas with the caption's font selected, so callers save the canvas state first. The
// angle returned takes into account that a font other than TrueType was not rotated.
Integer TcxCustomLabelViewData::PrepareFont(TcxCanvas* ACanvas) {
  const bool TrueType = AdjustCanvasFont(ACanvas->Canvas(), FStyle->VisibleFont(), Properties()->Angle());
  return GetRealTextAngle(Properties()->Angle(), TrueType);
}

// Reads the point size from the device context, so PrepareFont must have run on this canvas.
Integer TcxCustomLabelViewData::CalculateLabelStyleOffset(TcxCanvas* ACanvas) {
  return cxLabelStyleOffset(Properties()->LabelStyle(), FontPointSize(ACanvas->Canvas()));
}

Cardinal TcxCustomLabelViewData::GetDrawTextFlags() {
  TcxCustomLabelProperties* P = Properties();
  TcxEditAlignment* A = P->Alignment();
  // Rotated text is never wrapped. The requested angle is tested here, because Calculate asks for
  // these flags before CalculateViewParams has set FRealAngle for the pass.
  const bool Wrap = P->WordWrap() && cxLabelNormalizeAngle(P->Angle()) == 0;
  return cxFlagsToDTFlags(PrepareTextFlag(A->Horz(), A->Vert(), PaintOptions.Contains(epoShowEndEllipsis), Wrap,
                                          P->ShowAccelChar()));
}

// Without a control the standard painter supplies the thickness, and without a painter it is 2.
Integer TcxCustomLabelViewData::GetLineHeight() {
  TcxCustomLookAndFeelPainter* Painter =
      FEdit ? FStyle->LookAndFeel()->Painter() : cxLookAndFeelPaintersManager->GetPainter(lfsStandard);
  return Painter ? Painter->LabelLineHeight() : 2;
}

// The line exists only beside horizontal text or text turned by exactly 90 degrees; at 45, 180 or
// 270 it is dropped even when switched on.
bool TcxCustomLabelViewData::IsLineVisible(Integer AAngle) {
  return Properties()->LineOptions()->Visible() && (AAngle == 0 || AAngle == 90);
}

// Measures the text in R and lets cxLabelTextSize account for angle, style offset and depth.
// FRealAngle and FStyleOffset must already belong to the same font and properties, so PrepareFont
// and CalculateLabelStyleOffset come first.
TSize TcxCustomLabelViewData::CalculateTextSize(TcxCanvas* ACanvas, const TRect& R, const String& AText,
                                                bool AAllowBreakChars) {
  TcxCustomLabelProperties* P = Properties();
  String Text = AText;
  // Rotated text is drawn without prefix handling, so the accelerator marks are taken out before
  // measuring, just as PlainText does for painting.
  if (FRealAngle != 0 && P->ShowAccelChar()) Text = RemoveAccelChars(Text, false);
  TRect M = R;
  Integer Flags = cxAlignLeft | cxAlignTop;
  // Outside a container a right edge of 0 or less means that no width is given, and the text is
  // measured without wrapping. In-place text wraps whatever the width.
  if (P->WordWrap() && FRealAngle == 0 && !(!FIsInplace && R.Right <= 0)) Flags |= cxWordBreak;
  if (P->ShowAccelChar() && FRealAngle == 0) Flags |= cxShowPrefix;
  if (!AAllowBreakChars) Flags |= cxDontBreakChars;
  // A label control answers from its cache of measures; any other case, such as a view without a
  // control, measures on the canvas each time.
  if (auto* Label = dynamic_cast<TcxCustomLabel*>(FEdit))
    Label->MeasureText(ACanvas, Text, M, Flags);
  else
    ACanvas->TextExtent(Text, M, Flags);
  return cxLabelTextSize(TSize{cxRectWidth(M), cxRectHeight(M)}, FRealAngle, FStyleOffset,
                         P->CalculateDepthDelta());
}

// Hands cxLabelTextRect a callback, so that it can measure with rectangles and a character-break
// choice of its own. Keep is set only for in-place, unrotated text without a line.
TRect TcxCustomLabelViewData::CalculateTextRect(TcxCanvas* ACanvas, const TRect& R, const String& AText,
                                                Integer AAngle) {
  TcxEditAlignment* A = Properties()->Alignment();
  const bool Keep = FIsInplace && AAngle == 0 && !IsLineVisible(AAngle);
  return cxLabelTextRect(R, Integer(A->Horz()), Integer(A->Vert()), Keep,
                         [&](const TRect& Q, bool AAllow) { return CalculateTextSize(ACanvas, Q, AText, AAllow); });
}

// The order matters: the font gives the angle, the angle and font give the style offset, both give
// the text rectangle, and the line is placed against that rectangle. The canvas gets its former
// font back on every way out.
void TcxCustomLabelViewData::CalculateViewParams(TcxCanvas* ACanvas, TcxCustomLabelViewInfo* V) {
  ACanvas->SaveState();
  TFinally Restore([&] { ACanvas->RestoreState(); });
  FRealAngle = PrepareFont(ACanvas);
  FStyleOffset = CalculateLabelStyleOffset(ACanvas);
  V->FLabelStyleOffset = FStyleOffset;
  TRect T = CalculateTextRect(ACanvas, V->ClientRect, V->Text, FRealAngle);
  // Any nonzero angle counts as vertical, which is enough because 90 is the only nonzero angle at
  // which a line is shown.
  V->FLineOrientation = FRealAngle == 0 ? orHorizontal : orVertical;
  TcxEditAlignment* A = Properties()->Alignment();
  V->FLineRect = cxLabelLineRect(T, V->ClientRect, Properties()->LineOptions()->Alignment(),
                                 IsLineVisible(FRealAngle), GetLineHeight(), V->FLineOrientation,
                                 Integer(A->Horz()), Integer(A->Vert()));
  V->FLabelTextRect = T;
  V->TextRect = T;
}

// Takes a snapshot of the properties into the view info after the inherited pass, so that painting
// need not read them again. Whatever painting depends on has to be copied here before the bitmap
// is marked dirty at the end.
void TcxCustomLabelViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                       TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                       bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  // In-place bounds of 32000 or more in either direction get the inherited calculation only; the
  // label's own fields keep their earlier values.
  if (FIsInplace && (cxRectWidth(ABounds) >= 32000 || cxRectHeight(ABounds) >= 32000)) return;
  auto* V = static_cast<TcxCustomLabelViewInfo*>(AViewInfo);
  TcxCustomLabelProperties* Props = Properties();
  V->IsEditClass = false;
  V->DrawSelectionBar = false;
  V->HasPopupWindow = false;
  V->DrawTextFlags = GetDrawTextFlags();
  // With no border the themed look is dropped, so the background takes the ordinary path and Paint
  // may reuse what the erase has laid.
  if (AreVisualStylesMustBeUsed(V->NativeStyle, totButton) && V->BorderStyle == ebsNone) V->NativeStyle = false;
  // In-place, the transparency set by the inherited calculation stands.
  if (!FIsInplace && FEdit) V->Transparent = FEdit->Transparent();
  V->FLabelEffect = Props->LabelEffect();
  V->FLabelStyle = Props->LabelStyle();
  V->FOrientation = Props->Orientation();
  V->FDepth = Props->Depth();
  V->FShadowedColor = Props->ShadowedColor();
  V->ShowAccelChar = Props->ShowAccelChar();
  V->FAngle = Props->Angle();
  V->FPenWidth = Props->PenWidth();
  V->FWordWrap = Props->WordWrap();
  V->FLineOuterColor = Props->LineOptions()->OuterColor();
  V->FLineInnerColor = Props->LineOptions()->InnerColor();
  V->FAlignment->Assign(Props->Alignment());
  // The bitmap still belongs to the properties: the view info only borrows the pointer, which may
  // be null, and must not free it.
  V->FGlyph = Props->GlyphOrNull();
  V->HasGlyph = Props->HasGlyph();
  V->FDepthDeltaSize = Props->CalculateDepthDelta();
  CalculateViewParams(ACanvas, V);
  V->FocusRect = TRect{};
  if (!FIsInplace && Focused && !V->Text.empty()) V->FocusRect = cxRectInflate(V->FLabelTextRect, 1, 1);
  if (FEdit) V->LeftTop = TPoint{FEdit->Left(), FEdit->Top()};
  V->DrawTextOffsets = GetTextEditDrawTextOffset(this);
  // Text, colours or sizes may all have changed, so the cached picture cannot be trusted after any
  // full calculation.
  V->FIsDrawBitmapDirty = true;
}

// Gives the size the caption needs, for a given width or, when the width is negative, for
// unlimited room. It sets angle and style offset itself, as it can run without a Calculate before
// it. Empty text is measured as one space, which keeps the height of a text line.
TSize TcxCustomLabelViewData::GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                 const TcxEditSizeProperties& AEditSizeProperties) {
  ACanvas->SaveState();
  TFinally Restore([&] { ACanvas->RestoreState(); });
  FRealAngle = PrepareFont(ACanvas);
  FStyleOffset = CalculateLabelStyleOffset(ACanvas);
  String Text = FEdit ? FEdit->GetDisplayValue() : EditValueToDisplayText(AEditValue);
  // One character, not a pointer assign: g++ 12 at -O2 takes the latter's
  // copy for an overlapping one (-Wrestrict inside std::basic_string).
  if (Text.empty()) Text.assign(1, u' ');
  const bool HasBorder = FStyle->BorderStyle() != cbsNone;
  const TSize Delta = Properties()->CalculateDepthDelta();
  Integer W = AEditSizeProperties.Width;
  // What is not text comes off the width before measuring. For a bordered control of width 100
  // with a style offset of 2 and no depth, 100 - 2 - 2 leaves 96 for the text, and the border's 2
  // is added back after the measure.
  if (W >= 0) {
    W -= FStyleOffset + Delta.cx;
    if (FIsInplace)
      W -= GetEditContentSizeCorrection().cx;
    else if (HasBorder)
      W -= 2;
  }
  // A width that is unset, or used up by the deductions, becomes 0, which CalculateTextSize reads
  // as unlimited outside a container.
  TSize S = CalculateTextSize(ACanvas, TRect{0, 0, W >= 0 ? std::max(W, 0) : 0, 0}, Text, false);
  if (FIsInplace)
    S.cx += GetEditContentSizeCorrection().cx;
  else if (HasBorder)
    S.cx += 2;
  TcxLabelLineOptions* L = Properties()->LineOptions();
  // A centred line runs level with the text and asks for no height of its own.
  if (IsLineVisible(FRealAngle) && L->Alignment() != cxllaCenter) {
    if (FRealAngle == 0)
      S.cy += GetLineHeight();
    else
      S.cx -= GetLineHeight();
  }
  return S;
}

// ---------------------------------------------------------------------------
// View info

void TcxCustomLabelViewInfo::Create() {
  inherited::Create();
  // A private copy without an owner, refilled by each full Calculate, so later changes to the
  // properties' alignment do not reach a painted view halfway.
  FAlignment = New<TcxEditAlignment>(static_cast<TPersistent*>(nullptr));
  FDrawBitmap = New<TcxBitmap>();
}

void TcxCustomLabelViewInfo::Destroy() {
  FreeAndNil(FDrawBitmap);
  FreeAndNil(FAlignment);
  inherited::Destroy();
}

void TcxCustomLabelViewInfo::SetBackgroundColor(TColor Value) {
  // The cached bitmap contains the background, so a new colour makes it stale. The comparison has
  // to come before the inherited call stores the value.
  if (Value != BackgroundColor()) FIsDrawBitmapDirty = true;
  inherited::SetBackgroundColor(Value);
}

// Moves the label's own rectangles along with the inherited ones. An opaque picture is stored
// relative to the client rectangle and stays valid, but a transparent one holds the pixels from
// behind the old place.
void TcxCustomLabelViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  FLabelTextRect = cxRectOffset(FLabelTextRect, DX, DY);
  FocusRect = cxRectOffset(FocusRect, DX, DY);
  FLineRect = cxRectOffset(FLineRect, DX, DY);
  if (Transparent) FIsDrawBitmapDirty = true;
}

void TcxCustomLabelViewInfo::Paint(TcxCanvas* ACanvas) {
  // The erase before this paint laid the parent's background on this DC: the
  // label's own background pass would paint the same pixels again, a whole
  // second paint of the parent at every caption. Only where nothing is drawn
  // between them: no handler, fade image, theme, border or error icon.
  const bool Laid = ErasedDC && ErasedDC == ACanvas->Handle() && !OnPaint && !IsInplace && !NativeStyle &&
                    BorderStyle == ebsNone && !IsBackgroundPartiallyTransparent() &&
                    !(FEdit && dxFader && dxFader->Contains(FEdit));
  // Valid for this paint alone: the guard below empties it again on every exit, and the erased
  // context is forgotten before drawing starts, so one erase serves at most one paint.
  FLaidBackground = Laid ? ErasedRect : TRect{};
  ErasedDC = nullptr;
  TFinally Forget([this] { FLaidBackground = TRect{}; });
  if (OnPaint) OnPaint(this, ACanvas);
  DrawCustomEdit(ACanvas, this, false);
  DrawLabel(ACanvas);
}

// The text for ExtTextOut, which knows no accelerator prefix and would show the marks as
// characters.
String TcxCustomLabelViewInfo::PlainText() const { return ShowAccelChar ? RemoveAccelChars(Text, false) : Text; }

// Chooses between two routes. In-place captions and opaque ones with an effect are drawn into the
// cached bitmap and copied from it; the rest are drawn straight onto the canvas, with the same
// canvas passed as target and source.
void TcxCustomLabelViewInfo::DrawLabel(TcxCanvas* ACanvas) {
  if (cxRectIsEmpty(ClientRect)) return;
  ACanvas->SaveState();
  TFinally Restore([&] { ACanvas->RestoreState(); });
  TRect Text = FLabelTextRect;
  if (IsInplace) Text = TRect{Text.Left + DrawTextOffsets.Left, Text.Top + DrawTextOffsets.Top,
                              Text.Right - DrawTextOffsets.Right, Text.Bottom - DrawTextOffsets.Bottom};
  if (IsInplace || (HasEffect() && !Transparent)) {
    const TPoint Org = ACanvas->WindowOrg();
    const TPoint Pos{Left, Top};
    // Besides the dirty flag, a new position of the view or a new window origin forces a redraw,
    // since a copied background would come from another place.
    if (FIsDrawBitmapDirty || Pos != FInplaceOffset || Org != FWindowOrg) {
      FInplaceOffset = Pos;
      FWindowOrg = Org;
      const TPoint O{ClientRect.Left, ClientRect.Top};
      FDrawBitmap->SetSize(cxRectWidth(ClientRect), cxRectHeight(ClientRect));
      FIsDrawBitmapDirty = false;
      // Everything is shifted to the bitmap's own origin: with the client rectangle at (10, 5),
      // text at (14, 8) goes to (4, 3). An empty line rectangle is passed on as empty instead of
      // being moved.
      InternalDrawLabel(FDrawBitmap->cxCanvas(), ACanvas, TRect{0, 0, cxRectWidth(ClientRect), cxRectHeight(ClientRect)},
                        cxRectOffset(Text, -O.X, -O.Y), O,
                        cxRectIsEmpty(FLineRect) ? TRect{} : cxRectOffset(FLineRect, -O.X, -O.Y));
      // While part of the area is clipped, the background copied from the canvas may be
      // incomplete, so the picture is used for this paint and rebuilt at the next.
      if (!ACanvas->RectFullyVisible(ClientRect)) FIsDrawBitmapDirty = true;
    }
    cxBitBlt(ACanvas->Handle(), FDrawBitmap->cxCanvas()->Handle(), ClientRect, TPoint{0, 0}, SRCCOPY);
    return;
  }
  TRect Back = ClientRect;
  if (NativeStyle && !Transparent) {
    // Without a theme, or when the query fails, the background covers the whole client rectangle.
    if (HTHEME Theme = OpenTheme(totButton)) {
      TRect Content;
      if (SUCCEEDED(GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), 1, NativeState, Bounds, Content)))
        Back = Content;
    }
  }
  InternalDrawLabel(ACanvas, ACanvas, Back, Text, TPoint{ClientRect.Left, ClientRect.Top}, FLineRect);
}

// Fills R on ACanvas with what belongs behind the text and returns true when DrawBackground has
// done it already. AOrigin is added to R to find the matching place on the control or the source
// canvas; it is zero when drawing directly.
bool TcxCustomLabelViewInfo::InternalDrawBackground(TcxCanvas* ACanvas, TcxCanvas* ASourceCanvas, const TRect& R,
                                                    const TPoint& AOrigin) {
  if (DrawBackground(ACanvas, AOrigin)) return true;
  if (Transparent && !IsInplace) {
    const TRect& L = FLaidBackground;
    // The erase counts only when drawing directly and when it covered the whole of R; an empty
    // rectangle means there was none.
    const bool Laid = ACanvas == ASourceCanvas && AOrigin.X == 0 && AOrigin.Y == 0 && R.Left >= L.Left &&
                      R.Top >= L.Top && R.Right <= L.Right && R.Bottom <= L.Bottom && !cxRectIsEmpty(L);
    if (FEdit && !Laid)
      cxDrawTransparentControlBackground(FEdit, ACanvas, cxRectOffset(R, AOrigin.X, AOrigin.Y), TPoint{R.Left, R.Top});
  } else if (Transparent && IsInplace && !Focused) {
    // When both canvases are the same, the pixels behind the text are already in place. A focused
    // in-place label does not come here and gets a solid fill instead.
    if (ACanvas != ASourceCanvas)
      cxBitBlt(ACanvas->Handle(), ASourceCanvas->Handle(), R, AOrigin, SRCCOPY);
  } else {
    ACanvas->FillRect(R, BackgroundColor());
  }
  return false;
}

// Paints in layers: background, effect copies, caption, then the line. Used for both the bitmap
// and the direct route, so all rectangles must be in ACanvas coordinates.
void TcxCustomLabelViewInfo::InternalDrawLabel(TcxCanvas* ACanvas, TcxCanvas* ASourceCanvas,
                                               const TRect& ABackgroundRect, const TRect& ATextRect,
                                               const TPoint& AOrigin, const TRect& ALineRect) {
  // The background origin is where the bitmap lands on the control.
  const TPoint BackOrigin = ACanvas == ASourceCanvas ? TPoint{0, 0} : AOrigin;
  InternalDrawBackground(ACanvas, ASourceCanvas, ABackgroundRect, BackOrigin);
  const bool TrueType = AdjustCanvasFont(ACanvas->Canvas(), Font, FAngle);
  // Worked out again from the font really selected on this canvas, since the bitmap and the screen
  // are separate contexts.
  FRealAngle = GetRealTextAngle(FAngle, TrueType);
  const bool Rotated = FRealAngle != 0;
  TPoint P{0, 0};
  if (Rotated) {
    const TSize Extent = TextExtentOf(ACanvas->Handle(), PlainText());
    P = cxLabelRotatedTextPos(Extent, FRealAngle, FDepthDeltaSize, ATextRect, Integer(FAlignment->Horz()),
                              Integer(FAlignment->Vert()));
  }
  TSize Step;
  cxLabelDepthStep(FLabelEffect, FDepth, FOrientation, FDepthDeltaSize, FLabelStyleOffset, P, Step);
  // Overlapping copies of the text must not wipe out each other or the background, so neither
  // brush nor text background may be opaque.
  ACanvas->Brush()->SetStyle(bsClear);
  SetBkMode(ACanvas->Handle(), TRANSPARENT);
  // Moves P on by one step per copy, so the caption lands on top of the stack. With a step of (1,
  // 1) and three copies these go to P, P+1 and P+2, and the caption to P+3.
  DrawLabelEffect(ACanvas, ATextRect, P, Rotated, Step);
  // When the copies run to the left or upwards, the caption is moved by the style offset in that
  // same direction.
  if (Step.cx < 0) P.X -= FLabelStyleOffset;
  if (Step.cy < 0) P.Y -= FLabelStyleOffset;
  DrawConventionalizedText(ACanvas, ATextRect, P, Rotated, TrueType);
  DrawLabelLine(ACanvas, ALineRect, ATextRect);
  // The clear brush must not stay behind, as the bitmap's canvas is used again for the next
  // background.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// P has two meanings: for rotated text it is the absolute start point and R is ignored, otherwise
// it is an offset added to R. Callers can add steps to P in either case.
void TcxCustomLabelViewInfo::DrawActualText(TcxCanvas* ACanvas, TRect R, const TPoint& P, bool AIsRotated) {
  if (AIsRotated) {
    const String S = PlainText();
    const std::wstring W(S.begin(), S.end());
    // ExtTextOut uses the context's colour, not the font object's, so it is set on each call; the
    // effect and style passes change the font colour between calls.
    SetTextColor(ACanvas->Handle(), ColorToRGB(ACanvas->Font()->Color()));
    SetBkMode(ACanvas->Handle(), TRANSPARENT);
    ExtTextOutW(ACanvas->Handle(), P.X, P.Y, 0, nullptr, W.c_str(), UINT(W.size()), nullptr);
    return;
  }
  // The depth is taken off the right and bottom so that the text stays inside R once P has shifted
  // it.
  R.Right -= FDepthDeltaSize.cx;
  R.Bottom -= FDepthDeltaSize.cy;
  R = cxRectOffset(R, P.X, P.Y);
  ACanvas->DrawTexT(Text, R,
                    PrepareTextFlag(FAlignment->Horz(), FAlignment->Vert(), PaintOptions.Contains(epoShowEndEllipsis),
                                    FWordWrap, ShowAccelChar));
}

// Draws the copies behind the caption and leaves P one step past the last. Without an effect P
// stays untouched. Extrude and cool use the shadow colour throughout, fun computes a shade for
// each copy from its number, and other effects keep the colour the font already has.
void TcxCustomLabelViewInfo::DrawLabelEffect(TcxCanvas* ACanvas, const TRect& R, TPoint& P, bool AIsRotated,
                                             const TSize& AStep) {
  if (!HasEffect()) return;
  const Integer Count = cxLabelCopyCount(FDepth, AStep);
  if (FLabelEffect == cxleExtrude || FLabelEffect == cxleCool) ACanvas->Font()->SetColor(FShadowedColor);
  for (Integer I = 1; I <= Count; ++I) {
    if (FLabelEffect == cxleFun)
      ACanvas->Font()->SetColor(cxLabelFunColor(ColorToRGB(BackgroundColor()), ColorToRGB(FShadowedColor), I, Count));
    DrawActualText(ACanvas, R, P, AIsRotated);
    P.X += AStep.cx;
    P.Y += AStep.cy;
  }
}

// Draws the caption itself on top of any effect copies. Raised and lowered styles paint several
// shifted passes and return; the others go on to the glyph fill, the plain text or the outline.
void TcxCustomLabelViewInfo::DrawConventionalizedText(TcxCanvas* ACanvas, const TRect& R, const TPoint& P,
                                                      bool AIsRotated, bool AIsTrueType) {
  const TColor Color = TextColor;
  ACanvas->Font()->SetColor(Color);
  const bool Big = FontPointSize(ACanvas->Canvas()) >= 12;
  auto At = [&](Integer DX, Integer DY, TColor C) {
    ACanvas->Font()->SetColor(C);
    DrawActualText(ACanvas, R, TPoint{P.X + DX, P.Y + DY}, AIsRotated);
  };
  // Later passes cover earlier ones, so the text's own colour comes last, at (1, 1), between the
  // highlight and the shadow. Below 12 points the shadow pass is left out.
  switch (FLabelStyle) {
    case cxlsRaised:
      At(0, 0, clBtnHighlight);
      if (Big) At(2, 2, clBtnShadow);
      At(1, 1, Color);
      return;
    case cxlsLowered:
      if (Big) At(0, 0, clBtnShadow);
      At(2, 2, clBtnHighlight);
      At(1, 1, Color);
      return;
    default:
      break;
  }
  // GDI paths take the outlines of TrueType text but not bitmap fonts. Without such a font the
  // glyph is ignored and the caption is drawn in plain colour, also for the outline style.
  const bool Fill = HasGlyph && FGlyph && AIsTrueType;
  if (FLabelStyle == cxlsOutLine && !AIsTrueType) {
    DrawActualText(ACanvas, R, P, AIsRotated);
    return;
  }
  if (Fill) {
    // The caption's outline clips a fill with the glyph as the brush.
    HDC DC = ACanvas->Handle();
    // Between BeginPath and EndPath the text is recorded rather than shown, which lets the same
    // drawing routine supply the shape for both the fill and the outline.
    BeginPath(DC);
    DrawActualText(ACanvas, R, P, AIsRotated);
    EndPath(DC);
    // The clip to the letters would otherwise cut off everything drawn later; RestoreDC brings
    // back the earlier clip region.
    SaveDC(DC);
    SelectClipPath(DC, RGN_AND);
    HBRUSH B = CreatePatternBrush(FGlyph->Handle());
    RECT FR{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &FR, B);
    DeleteObject(B);
    RestoreDC(DC, -1);
  } else if (FLabelStyle != cxlsOutLine) {
    DrawActualText(ACanvas, R, P, AIsRotated);
  }
  if (FLabelStyle == cxlsOutLine) {
    HDC DC = ACanvas->Handle();
    // The path is recorded afresh for the stroke. With a glyph the outline goes over the fill;
    // without one the inside of the letters shows the background.
    BeginPath(DC);
    DrawActualText(ACanvas, R, P, AIsRotated);
    EndPath(DC);
    HPEN Pen = CreatePen(PS_SOLID, FPenWidth, ColorToRGB(Color));
    HGDIOBJ Old = SelectObject(DC, Pen);
    StrokePath(DC);
    // The old pen goes back first, because a pen must not be deleted while it is selected.
    SelectObject(DC, Old);
    DeleteObject(Pen);
  }
}

void TcxCustomLabelViewInfo::DrawLabelLine(TcxCanvas* ACanvas, const TRect& ALineRect, const TRect& ATextRect) {
  if (cxRectIsEmpty(ALineRect) || !Painter) return;
  ACanvas->SaveClipRegion();
  TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
  const bool Vertical = FLineOrientation == orVertical;
  // Cuts the text and a gap at its two ends out of the clip region, so one unbroken line appears
  // to stop at the caption and go on after it. The gap runs along the line: left and right when
  // horizontal, above and below when vertical.
  ACanvas->ExcludeClipRect(Vertical ? cxRectInflate(ATextRect, 0, cxLabelLineTextGap)
                                    : cxRectInflate(ATextRect, cxLabelLineTextGap, 0));
  Painter->DrawLabelLine(ACanvas, ALineRect, FLineOuterColor, FLineInnerColor, Vertical);
}

// ---------------------------------------------------------------------------
// The control

NV_MESSAGE_MAP(TcxCustomLabel) { M.On<&TcxCustomLabel::CMDialogChar>(CM_DIALOGCHAR); }

void TcxCustomLabel::Initialize() {
  inherited::Initialize();
  SetControlStyle(ControlStyle() - TControlStyle{csCaptureMouse});
  SetWidth(121);
  SetHeight(21);
}

void TcxCustomLabel::Destroy() {
  FFocusControl = nullptr;
  inherited::Destroy();
}

void TcxCustomLabel::Loaded() {
  // Where a handle may be created, it exists by the time the inherited Loaded runs.
  if (CanAllocateHandle(this)) HandleNeeded();
  inherited::Loaded();
}

void TcxCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The focus control is referenced, not owned, and may be destroyed first; the pointer must go
  // with it.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Ignores the label itself and an unchanged value. The notification is withdrawn from the old
// control before the new one is asked for it; null simply clears the link.
void TcxCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == this || Value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

// Outside a container the label refuses the focus, by keyboard as well as by click.
bool TcxCustomLabel::CanFocus() { return IsInplace() && inherited::CanFocus(); }
bool TcxCustomLabel::CanFocusOnClick() { return IsInplace() && inherited::CanFocusOnClick(); }

TcxEditStateColorKind TcxCustomLabel::GetEditStateColorKind() { return Enabled() ? esckNormal : esckDisabled; }

void TcxCustomLabel::DoAutoSizeChanged() {
  inherited::DoAutoSizeChanged();
  // Automatic size and the line exclude each other, and whichever was switched on last wins.
  // PropertiesChanged is the other half; the two do not loop, because each acts only while its own
  // setting is on.
  if (AutoSize()) Properties()->LineOptions()->SetVisible(false);
}

void TcxCustomLabel::PropertiesChanged(TObject* Sender) {
  inherited::PropertiesChanged(Sender);
  if (ActiveProperties()->LineOptions()->Visible()) SetAutoSize(false);
}

// Answers repeated measures from a short list ordered by last use, newest first. R is the
// available area on entry and the measured one on return.
void TcxCustomLabel::MeasureText(TcxCanvas* ACanvas, const String& AText, TRect& R, Integer AFlags) {
  // What the measure depends on besides the text: the rectangle, the flags
  // and the DC's font.
  LOGFONTW Font{};
  GetObjectW(GetCurrentObject(ACanvas->Handle(), OBJ_FONT), sizeof(Font), &Font);
  // The fonts are compared byte by byte, which is why the structure starts zeroed. The text, the
  // costliest part, is compared last.
  const auto Same = [&](const TMeasure& M) {
    return M.Bounds == R && M.Flags == AFlags && std::memcmp(&M.Font, &Font, sizeof(Font)) == 0 && M.Text == AText;
  };
  const auto It = std::find_if(FMeasures.begin(), FMeasures.end(), Same);
  if (It != FMeasures.end()) {
    // The result must be taken before the rotation, which moves another entry to the place It
    // points to.
    R = It->Result;
    std::rotate(FMeasures.begin(), It, It + 1);
    return;
  }
  // Measuring overwrites R, but the entry has to be found again by the rectangle that was asked
  // for.
  const TRect Bounds = R;
  DoMeasureText(ACanvas, AText, R, AFlags);
  // A width measure, a height measure and the auto size's, at the old and
  // the new size.
  constexpr size_t Kept = 6;
  // The entry at the back is the one unused for longest.
  if (FMeasures.size() == Kept) FMeasures.pop_back();
  FMeasures.insert(FMeasures.begin(), TMeasure{AText, Bounds, AFlags, Font, R});
}

void TcxCustomLabel::DoMeasureText(TcxCanvas* ACanvas, const String& AText, TRect& R, Integer AFlags) {
  ACanvas->TextExtent(AText, R, AFlags);
}

bool TcxCustomLabel::CanAutoHeight() { return ActiveProperties()->WordWrap(); }
bool TcxCustomLabel::UseAnchorX() { return ActiveProperties()->Alignment()->Horz() != taLeftJustify; }
bool TcxCustomLabel::UseAnchorY() { return ActiveProperties()->Alignment()->Vert() != taTopJustify; }

void TcxCustomLabel::TextChanged() {
  inherited::TextChanged();
  // Caption and edit value set each other, and the lock breaks the circle. A new caption locks and
  // sets the edit value, whose setter then skips the caption; a new edit value locks and sets the
  // caption, and this method returns here.
  if (FLockCaption) return;
  FLockCaption = true;
  TFinally Unlock([this] { FLockCaption = false; });
  SetEditValue(Variant(Caption()));
}

void TcxCustomLabel::InternalSetEditValue(const Variant& Value, bool AValidateEditValue) {
  inherited::InternalSetEditValue(Value, AValidateEditValue);
  if (!FLockCaption) {
    FLockCaption = true;
    TFinally Unlock([this] { FLockCaption = false; });
    SetCaption(IsVarEmpty(Value) ? String() : VarToStr(Value));
  }
  // Reached on both routes, and read back from Caption, so what is shown follows the caption even
  // when the lock skipped setting it.
  SetInternalDisplayValue(Variant(Caption()));
}

// Left empty because InternalSetEditValue already passes the caption on to the display.
void TcxCustomLabel::SynchronizeDisplayValue() {}

String TcxCustomLabel::GetDisplayValue() { return ViewInfo()->Text; }

void TcxCustomLabel::SetInternalDisplayValue(const Variant& Value) {
  // Stored first, since sizing asks GetDisplayValue for the text, and that reads it back from
  // here.
  ViewInfo()->Text = IsVarEmpty(Value) ? String() : VarToStr(Value);
  // Sized to the new caption before it is laid out: laid out first at the
  // old size, a long caption in a label sized to a short one breaks into a
  // line a character, a layout that costs more than any other and is
  // thrown away.
  if (CanAutoSize() && CanRefreshContainer()) SetSize();
  ShortRefreshContainer(false);
  // Only the label's own rectangle: a transparent one paints its parent's
  // background itself.
  if (HandleAllocated()) InvalidateRect(GetControlRect(this), false);
}

void TcxCustomLabel::EraseBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  inherited::EraseBackground(ACanvas, ARect);
  // Noted only within the label's own paint or print, whose paint follows
  // on this DC: a DC handle outside it may be another DC by the next paint.
  if (FInPaintMessage && IsTransparentBackground() && !IsNativeBackground()) {
    // A note for TcxCustomLabelViewInfo::Paint, which compares the handle with its own and then
    // clears it. The rectangle means something only while the handle is set.
    ViewInfo()->ErasedDC = ACanvas->Handle();
    ViewInfo()->ErasedRect = ARect;
  }
}

void TcxCustomLabel::WndProc(TMessage& Message) {
  if (Message.Msg != WM_PAINT && Message.Msg != WM_PRINT) {
    inherited::WndProc(Message);
    return;
  }
  // Paint and print messages can nest. Only the outermost one ends the state, so an inner one does
  // not clear the flag while the outer is still painting.
  const bool Outer = !FInPaintMessage;
  FInPaintMessage = true;
  TFinally Done([this, Outer] {
    if (!Outer) return;
    FInPaintMessage = false;
    if (TcxCustomLabelViewInfo* V = ViewInfo()) V->ErasedDC = nullptr;
  });
  inherited::WndProc(Message);
}

Integer TcxCustomLabel::GetTextBaseLine() {
  TEXTMETRICW TM{};
  Canvas()->Font()->Assign(ActiveStyle()->VisibleFont());
  GetTextMetricsW(Canvas()->Handle(), &TM);
  // The text's top plus the font's ascent: a top of 3 and an ascent of 13 give 16. The font is
  // measured unrotated, so the value holds for angle 0, the only one for which HasTextBaseLine
  // reports a baseline.
  return ViewInfo()->FLabelTextRect.Top + TM.tmAscent;
}

bool TcxCustomLabel::HasTextBaseLine() { return ActiveProperties()->Angle() == 0; }

// Passes the caption's accelerator on to the focus control. A matching key ends here even when
// that control cannot take the focus, but then the result is not set to 1; keys that do not match
// go to the inherited handler.
void TcxCustomLabel::CMDialogChar(TMessage& Message) {
  if (FFocusControl && Enabled() && ActiveProperties()->ShowAccelChar() &&
      IsAccel(Word(Message.WParam), Caption())) {
    if (FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxLabel::Published(TPropertyTable& P) {
  using T = TcxLabel;
  P.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).SetDefault(1);
  P.Property(u"Caption", &T::Caption, &T::SetCaption);
  P.Property(u"FocusControl", &T::FocusControl, &T::SetFocusControl);
  P.Property(u"ParentColor", &T::ParentColor, &T::SetParentColor).SetDefault(1);
  P.Property(u"ParentFont", &T::ParentFont, &T::SetParentFont).SetDefault(1);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"TabOrder", &T::TabOrder, &T::SetTabOrder);
  P.Property(u"Transparent", &T::Transparent, &T::SetTransparent).SetDefault(0);
}

// ---------------------------------------------------------------------------
// Module

namespace {
void cxLabelInitialization() {
  RegisterClasses({TcxLabel::StaticClass()});
  // Makes the label available as an in-place editor under its resource name; the finalization
  // takes this entry out again.
  GetRegisteredEditProperties()->Register(TcxLabelProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryLabelItem));
}

void cxLabelFinalization() { GetRegisteredEditProperties()->Unregister(TcxLabelProperties::StaticClass()); }
}  // namespace

// Ties the two routines to the module's name, so registration and its removal stay a pair.
const TdxModule cxLabelModule = {u"cxLabel", &cxLabelInitialization, &cxLabelFinalization};
