/*
 * Turns measured sizes into the rectangles of the caption, its text and check box, and into the
 * space that frame and client area give up to them. The standard and skin layouts join text and
 * check box into one flat block, move or turn it to its side, then let
 * cxGroupBoxPlaceCheckBoxAndText split it. The panel layout measures its text inside the area left
 * by shadow, border and indent. Alignments are handled by ordinal, four sides of three values and
 * then the centre, so their declared order matters. Only TcxPanelStyle keeps state, and it reports
 * changes through a callback.
 */
#include "cxGroupBoxRules.h"

#include <algorithm>

namespace {
bool IsLeftCaption(TcxCaptionAlignment A) { return A >= alLeftTop && A <= alLeftBottom; }
bool IsRightCaption(TcxCaptionAlignment A) { return A >= alRightTop && A <= alRightBottom; }
// Means the bottom side only. alLeftBottom and alRightBottom are not included, so the panel
// functions test for them separately.
bool IsBottomAlignment(TcxCaptionAlignment A) { return A >= alBottomLeft && A <= alBottomRight; }

// Rectangles that do not meet give an empty result, never an inverted one: 0 to 10 with 20 to 30
// gives Left 20 and Right 10, and Right is then raised to 20.
TRect Intersect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

// The caption text and check box side by side at the origin.
TRect CombinedRect(const TcxGroupBoxCaptionInput& AInput, TcxGroupBoxCaptionLayout& L) {
  // Both rectangles start at the origin and overlap. They serve only as sizes until the block has
  // been placed.
  L.CheckBoxRect = AInput.CheckBoxVisible ? TRect{0, 0, AInput.CheckBoxSize.cx, AInput.CheckBoxSize.cy} : TRect{};
  L.TextRect = AInput.TextSize.cx > 0 || AInput.TextSize.cy > 0 ? TRect{0, 0, AInput.TextSize.cx, AInput.TextSize.cy}
                                                                : TRect{};
  TRect C = L.TextRect;
  C.Bottom = std::max(C.Bottom, L.CheckBoxRect.Bottom);
  // The gap counts only when there is text to separate. A 50 x 13 text with a 15 x 15 box gives a
  // block of 69 x 15; without text it is 15 wide.
  if (AInput.CheckBoxVisible) C.Right += AInput.CheckBoxSize.cx + (cxRectIsEmpty(L.TextRect) ? 0 : cxGroupBoxCheckTextGap);
  return C;
}
}  // namespace

TcxGroupBoxCaptionPosition cxGroupBoxAlignmentToGroupBoxCaptionPosition(TcxCaptionAlignment AAlignment) {
  // The centre has ordinal 12 and would index entry 4, past the end of the map, so it must be
  // answered first. For the others the division finds the side: alBottomRight is 5, and 5 / 3
  // gives entry 1, cxgpBottom.
  if (AAlignment == alCenterCenter) return cxgpCenter;
  static constexpr TcxGroupBoxCaptionPosition Map[] = {cxgpTop, cxgpBottom, cxgpLeft, cxgpRight};
  return Map[Integer(AAlignment) / 3];
}

bool cxGroupBoxIsVerticalText(TcxCaptionAlignment AAlignment, bool APanelStyle) {
  return !APanelStyle && AAlignment >= alLeftTop && AAlignment <= alRightBottom;
}

void cxGroupBoxTextFormat(TcxCaptionAlignment AAlignment, Integer& AHorz, Integer& AVert) {
  const Integer I = Integer(AAlignment);
  if (AAlignment == alCenterCenter) {
    AHorz = 1;
    AVert = 1;
  } else if (I < Integer(alLeftTop)) {
    // On the top and bottom sides the remainder is the horizontal place, on the left and right
    // sides the vertical one. alBottomCenter (4) gives 1 and 2; alRightTop (9) gives 2 and 0.
    AHorz = I % 3;
    AVert = I < Integer(alBottomLeft) ? 0 : 2;
  } else {
    AHorz = IsLeftCaption(AAlignment) ? 0 : 2;
    AVert = I % 3;
  }
}

bool cxGroupBoxAlignmentAllowsShadow(TcxCaptionAlignment AAlignment) {
  // The first comparison covers the three top values, which come first in the enum. Bottom, right
  // and centred captions get no shadow.
  return AAlignment <= alTopRight || IsLeftCaption(AAlignment);
}

void cxGroupBoxPlaceCheckBoxAndText(const TRect& C, const TcxGroupBoxCaptionInput& AInput,
                                    TcxGroupBoxCaptionLayout& L) {
  L.MouseFocusingRect = C;
  L.TextRect = C;
  L.FocusRect = TRect{};
  // Without a check box the text fills the whole block and the focus rectangle stays empty, even
  // when Focused is set.
  if (!AInput.CheckBoxVisible) return;
  const TSize S = AInput.CheckBoxSize;
  if (!cxGroupBoxIsVerticalText(AInput.Alignment, false)) {
    const Integer Top = C.Top + (cxRectHeight(C) - S.cy) / 2;
    // The box takes the start of the block and the text what remains after the gap. With C from 8
    // to 77 and a 15 pixel box, the box spans 8 to 23 and the text starts at 27.
    L.CheckBoxRect = TRect{C.Left, Top, C.Left + S.cx, Top + S.cy};
    L.TextRect.Left = L.CheckBoxRect.Right + cxGroupBoxCheckTextGap;
  } else {
    const Integer Left = C.Left + (cxRectWidth(C) - S.cx) / 2;
    // A left caption has its box at the bottom end, a right caption at the top end, and the text
    // is shortened at that same end.
    if (IsLeftCaption(AInput.Alignment)) {
      L.CheckBoxRect = TRect{Left, C.Bottom - S.cy, Left + S.cx, C.Bottom};
      L.TextRect.Bottom = L.CheckBoxRect.Top - cxGroupBoxCheckTextGap;
    } else {
      L.CheckBoxRect = TRect{Left, C.Top, Left + S.cx, C.Top + S.cy};
      L.TextRect.Top = L.CheckBoxRect.Bottom + cxGroupBoxCheckTextGap;
    }
  }
  // The frame reaches 2 pixels to the left of the text. For a horizontal caption this uses half of
  // the 4 pixel gap, so it does not touch the check box.
  if (AInput.Focused)
    L.FocusRect = TRect{L.TextRect.Left - 2, L.TextRect.Top, L.TextRect.Right + 1, L.TextRect.Bottom + 1};
}

TcxGroupBoxCaptionLayout cxGroupBoxStandardLayout(const TcxGroupBoxCaptionInput& AInput, Integer W, Integer H,
                                                  Integer AShadowWidth) {
  TcxGroupBoxCaptionLayout L;
  TRect C = CombinedRect(AInput, L);
  const TcxCaptionAlignment A = AInput.Alignment;
  // Taken before C is moved, while it is still flat. For a vertical caption the width becomes the
  // length along the side and the height the thickness.
  const Integer CW = cxRectWidth(C), CH = cxRectHeight(C);
  if (!cxGroupBoxIsVerticalText(A, false)) {
    switch (A) {
      case alTopLeft:
      case alBottomLeft:
        C = cxRectOffset(C, cxGroupBoxCaptionOffset, 0);
        break;
      case alTopRight:
      case alBottomRight:
        // C still starts at 0, so C.Right is its width. With W 200, a shadow of 3 and a width of
        // 69 the shift is 120, and the caption ends at 189, 8 pixels before the frame's right edge
        // at 197.
        C = cxRectOffset(C, W - AShadowWidth - cxGroupBoxCaptionOffset - C.Right, 0);
        break;
      default:
        C = cxRectOffset(C, (W - AShadowWidth - CW) / 2 - C.Left, 0);
    }
    // Mirrors the block from the top edge to the bottom: 0 to 15 in a height of 100 becomes 85 to
    // 100. No shadow is subtracted, as bottom alignments are not allowed one.
    if (IsBottomAlignment(A)) C = TRect{C.Left, H - C.Bottom, C.Right, H - C.Top};
    if (A == alCenterCenter) C = cxRectOffset(C, 0, (H - AShadowWidth - CH) / 2 - C.Top);
  } else {
    const Integer Len = CW, Thick = CH;
    if (IsLeftCaption(A)) {
      C.Left = 0;
      C.Right = Thick;
      if (A == alLeftTop) {
        C.Top = 0;
        C.Bottom = Len + 1;
      } else if (A == alLeftCenter) {
        // Left captions are one pixel longer than the measured text in all three cases. With H
        // 100, no shadow and Len 40 this gives Bottom 70 and Top 29.
        C.Bottom = H - AShadowWidth - (H - AShadowWidth - Len) / 2;
        C.Top = C.Bottom - Len - 1;
      } else {
        C.Bottom = H - AShadowWidth;
        C.Top = C.Bottom - Len - 1;
      }
    } else {
      C.Left = W - Thick;
      C.Right = W;
      if (A == alRightTop) {
        C.Top = 0;
        C.Bottom = Len;
      } else if (A == alRightCenter) {
        C.Top = (H - Len) / 2;
        C.Bottom = C.Top + Len;
      } else {
        C.Top = H - Len;
        C.Bottom = H;
      }
    }
    // Keeps captions at an end of the side away from the corner; centred ones need no shift. Both
    // edges move, so the length stays: alRightBottom with H 100 and Len 40 goes from 60 to 100 to
    // 52 to 92.
    if (A == alLeftTop || A == alRightTop) C = cxRectOffset(C, 0, cxGroupBoxCaptionOffset);
    if (A == alLeftBottom || A == alRightBottom) C = cxRectOffset(C, 0, -cxGroupBoxCaptionOffset);
  }
  L.CaptionRect = C;
  cxGroupBoxPlaceCheckBoxAndText(C, AInput, L);
  return L;
}

namespace {
// Cuts CR, at first the whole control rectangle, down to the caption band on its side. With H 15
// and a top indent of 6 the band runs from 0 to 21 inside the client area, or from -6 to 15 when
// the indent lies in the non-client area above it. Bottom and right bands grow inwards in both
// cases.
void AdjustSkinCaptionRect(TRect& CR, const TRect& C, const TRect& I, TcxGroupBoxCaptionPosition P,
                           bool AHasNonClientArea, Integer H) {
  switch (P) {
    case cxgpTop:
      CR.Bottom = CR.Top + H;
      if (AHasNonClientArea)
        CR.Top -= I.Top;
      else
        CR.Bottom += I.Top;
      break;
    case cxgpBottom:
      CR.Top = CR.Bottom - H - I.Bottom;
      break;
    case cxgpLeft:
      CR.Right = CR.Left + H;
      if (AHasNonClientArea)
        CR.Left -= I.Left;
      else
        CR.Right += I.Left;
      break;
    case cxgpRight:
      CR.Left = CR.Right - H - I.Right;
      break;
    default:
      CR = cxRectCenter(CR, cxRectWidth(C), H);
  }
}
}  // namespace

TcxGroupBoxCaptionLayout cxGroupBoxSkinLayout(const TcxGroupBoxCaptionInput& AInput, const TRect& AControlRect,
                                              const TRect& AIndent, const TRect& ACaptionOffsets,
                                              bool AHasNonClientArea, const TcxGroupBoxMeasureHeight& AMeasureHeight) {
  TcxGroupBoxCaptionLayout L;
  L.BorderRect = AControlRect;
  L.CaptionRect = AControlRect;
  TRect C = CombinedRect(AInput, L);
  const TcxCaptionAlignment A = AInput.Alignment;
  const TcxGroupBoxCaptionPosition P = cxGroupBoxAlignmentToGroupBoxCaptionPosition(A);
  Integer H = cxRectHeight(C);
  // An empty function counts as not measured. Otherwise H may be changed in place before the band
  // is cut, and the answer decides whether the second pass at the end runs.
  const bool Measured = AMeasureHeight && AMeasureHeight(H);
  AdjustSkinCaptionRect(L.CaptionRect, C, AIndent, P, AHasNonClientArea, H);
  auto Place = [&] {
    const TRect O = ACaptionOffsets;
    const TRect K{L.CaptionRect.Left + O.Left, L.CaptionRect.Top + O.Top, L.CaptionRect.Right - O.Right,
                  L.CaptionRect.Bottom - O.Bottom};
    // Must be read before C is overwritten with the band's content rectangle K. It is the flat
    // width, which the side alignments use as a height.
    const Integer Len = cxRectWidth(C);
    C = K;
    switch (A) {
      case alTopCenter:
      case alBottomCenter:
        C.Left = (C.Left + C.Right - Len) / 2;
        C.Right = C.Left + Len;
        break;
      case alTopRight:
      case alBottomRight:
        C.Left = C.Right - Len;
        break;
      case alLeftTop:
      case alRightTop:
        C.Bottom = C.Top + Len;
        break;
      case alLeftCenter:
      case alRightCenter:
        C.Top = (C.Top + C.Bottom - Len) / 2;
        C.Bottom = C.Top + Len;
        break;
      case alLeftBottom:
      case alRightBottom:
        C.Top = C.Bottom - Len;
        break;
      case alTopLeft:
      case alBottomLeft:
        C.Right = C.Left + Len;
        break;
      default:
        break;
    }
    // A caption longer than the band is cut to it. With K from 10 to 100 and Len 120, alTopRight
    // gives a left edge of -20, which is brought back to 10.
    C = Intersect(C, K);
  };
  Place();
  cxGroupBoxPlaceCheckBoxAndText(C, AInput, L);
  // The box was centred in the content rectangle. It is centred again in the full band, because
  // unequal caption offsets would otherwise push it off the band's middle.
  if (AInput.CheckBoxVisible) {
    const TSize S = AInput.CheckBoxSize;
    if (!cxGroupBoxIsVerticalText(A, false))
      L.CheckBoxRect = cxRectSetTop(L.CheckBoxRect, L.CaptionRect.Top + (cxRectHeight(L.CaptionRect) - S.cy) / 2, S.cy);
    else
      L.CheckBoxRect = cxRectSetLeft(L.CheckBoxRect, L.CaptionRect.Left + (cxRectWidth(L.CaptionRect) - S.cx) / 2, S.cx);
  }
  if (AHasNonClientArea) {
    // The frame gives up, at its far end, the pixels the band took outside the client area: with
    // an indent of 6, a bottom edge of 100 becomes 94.
    if (P == cxgpTop) L.BorderRect.Bottom -= AIndent.Top;
    if (P == cxgpLeft) L.BorderRect.Right -= AIndent.Left;
  }
  if (Measured) {
    // A changed height is asked for once more, on the band without indent.
    Integer H2 = cxRectHeight(C);
    if (AMeasureHeight) AMeasureHeight(H2);
    // Works on the band as already adjusted: a top band keeps its raised Top and gets Top + H2 as
    // Bottom. Text, check box and frame are settled by now and do not follow.
    AdjustSkinCaptionRect(L.CaptionRect, C, TRect{}, P, AHasNonClientArea, H2);
  }
  return L;
}

TRect cxPanelBounds(const TcxPanelLayoutInput& AInput) {
  TRect B = AInput.Bounds;
  if (AInput.ShadowApplies) {
    // The shadow falls to the right and below, so the top-left corner stays: 200 x 100 becomes 197
    // x 97.
    B.Right -= cxGroupBoxShadowWidth;
    B.Bottom -= cxGroupBoxShadowWidth;
  }
  return B;
}

TRect cxPanelTextArea(const TcxPanelLayoutInput& AInput) {
  TRect A = cxRectInflate(cxPanelBounds(AInput), -AInput.BorderWidth);
  const TcxCaptionAlignment L = AInput.Alignment;
  const Integer I = AInput.CaptionIndent;
  // The indent applies only to the edges the caption leans on, so a corner gets two and the centre
  // none. Bounds of 197 x 97 with border 1, indent 2 and alTopLeft leave 3, 3, 196, 96.
  if (L == alTopLeft || L == alBottomLeft || IsLeftCaption(L)) A.Left += I;
  if (L == alTopRight || L == alBottomRight || IsRightCaption(L)) A.Right -= I;
  if (L <= alTopRight || L == alLeftTop || L == alRightTop) A.Top += I;
  if (IsBottomAlignment(L) || L == alLeftBottom || L == alRightBottom) A.Bottom -= I;
  return A;
}

TcxGroupBoxCaptionLayout cxGroupBoxPanelLayout(const TcxPanelLayoutInput& AInput,
                                               const std::function<TSize(const TRect& AArea)>& AMeasure) {
  TcxGroupBoxCaptionLayout L;
  const TRect A = cxPanelTextArea(AInput);
  // The measuring function gets the area, so a wrapped caption can depend on the width available.
  // The result is not limited to the area.
  const TSize S = AMeasure(A);
  const Integer W = S.cx, H = S.cy;
  TRect T{A.Left, A.Top, A.Left + W, A.Top + H};
  const TcxCaptionAlignment Al = AInput.Alignment;
  // The centring subtracts the area's left (top) once more, as the panel
  // always laid it out.
  if (Al == alTopCenter || Al == alBottomCenter || Al == alCenterCenter)
    T = cxRectOffset(T, (A.Right - A.Left - W - A.Left) / 2, 0);
  if (Al == alTopRight || Al == alBottomRight || IsRightCaption(Al)) T = cxRectOffset(T, A.Right - T.Right, 0);
  if (IsBottomAlignment(Al) || Al == alLeftBottom || Al == alRightBottom) T = cxRectOffset(T, 0, A.Bottom - T.Bottom);
  // Same arithmetic as for the width: an area from 10 to 110 and a height of 20 give (100 - 20 -
  // 10) / 2 = 35, so the text starts at 45.
  if (Al == alLeftCenter || Al == alRightCenter || Al == alCenterCenter)
    T = cxRectOffset(T, 0, (A.Bottom - A.Top - H - A.Top) / 2);
  L.TextRect = T;
  L.MouseFocusingRect = T;
  // TextRect keeps the full measured size even where it sticks out of the area; only CaptionRect
  // is cut to it.
  L.CaptionRect = Intersect(T, A);
  return L;
}

TRect cxGroupBoxCaptionIndent(const TRect& O, TcxGroupBoxCaptionPosition APosition) {
  // Both offsets across the band are added up on the caption's side and the other sides stay 0: a
  // top offset of 4 and a bottom offset of 2 give a top indent of 6.
  TRect I{};
  switch (APosition) {
    case cxgpTop:
      I.Top = O.Top + O.Bottom;
      break;
    case cxgpBottom:
      I.Bottom = O.Top + O.Bottom;
      break;
    case cxgpLeft:
      I.Left = O.Right + O.Left;
      break;
    case cxgpRight:
      I.Right = O.Right + O.Left;
      break;
    default:
      break;
  }
  return I;
}

TRect cxGroupBoxNonClientBand(const TRect& ACaptionRect, const TRect& I, TcxGroupBoxCaptionPosition APosition) {
  // Takes the outermost strip of the caption, as thick as the indent. The skin layout's top band
  // from -6 to 15 with an indent of 6 gives -6 to 0, just the part above the client area. A
  // centred caption comes back whole.
  TRect B = ACaptionRect;
  switch (APosition) {
    case cxgpTop:
      B.Bottom = B.Top + I.Top;
      break;
    case cxgpBottom:
      B.Top = B.Bottom - I.Bottom;
      break;
    case cxgpLeft:
      B.Right = B.Left + I.Left;
      break;
    case cxgpRight:
      B.Left = B.Right - I.Right;
      break;
    default:
      break;
  }
  return B;
}

TRect cxGroupBoxBorderExtent(const TRect& AInherited, Integer ATextHeight, TcxCaptionAlignment AAlignment,
                             bool AHasCaptionTerm) {
  TRect E = AInherited;
  if (!AHasCaptionTerm || AAlignment == alCenterCenter) return E;
  // The result replaces the inherited extent on the caption's side instead of adding to it. A text
  // height of 13 gives 6, so a top or bottom extent of 7 and a left or right one of 6.
  const Integer H = ATextHeight / 2;
  switch (cxGroupBoxAlignmentToGroupBoxCaptionPosition(AAlignment)) {
    case cxgpTop:
      E.Top = H + 1;
      break;
    case cxgpBottom:
      E.Bottom = H + 1;
      break;
    case cxgpLeft:
      E.Left = H;
      break;
    case cxgpRight:
      E.Right = H;
      break;
    default:
      break;
  }
  return E;
}

TRect cxGroupBoxClientExtent(const TcxGroupBoxClientExtentInput& In) {
  TRect E = In.Base;
  if (In.Skinned) {
    TRect O = In.ContentOffsets;
    // When the band's indent lies outside the client area, the content gives up that space at the
    // opposite side, as the skin layout's frame does. Otherwise it is taken on the caption's own
    // side.
    if (In.Position == cxgpTop) (In.HasNonClientArea ? O.Bottom : O.Top) += In.Indent.Top;
    if (In.Position == cxgpLeft) (In.HasNonClientArea ? O.Right : O.Left) += In.Indent.Left;
    E = TRect{E.Left + O.Left, E.Top + O.Top, E.Right + O.Right, E.Bottom + O.Bottom};
  }
  if (!In.HasCaptionTerm || In.Position == cxgpCenter) return E;
  const TRect& C = In.CaptionRect;
  const TRect& I = In.Indent;
  // The indent is removed because it has been dealt with above. Bands from -6 to 15 and from 0 to
  // 21 with an indent of 6 both leave a header 15 high.
  const TRect Header{C.Left + I.Left, C.Top + I.Top, C.Right - I.Right, C.Bottom - I.Bottom};
  const Integer Extra = E.Top + (In.Skinned ? 0 : 3);
  switch (In.Position) {
    case cxgpTop:
      // Assigned, not added, since Extra already contains the old E.Top. With a header of 15, a
      // skin offset of 2 and an indent of 6, the result is 23 in the client area and 17 with a
      // non-client band.
      E.Top = cxRectHeight(Header) + Extra;
      break;
    case cxgpBottom:
      E.Bottom = cxRectHeight(Header) + Extra;
      break;
    case cxgpLeft:
      E.Left = cxRectWidth(Header) + Extra;
      break;
    case cxgpRight:
      E.Right = cxRectWidth(Header) + Extra;
      break;
    default:
      break;
  }
  return E;
}

// ---------------------------------------------------------------------------
// Panel style

void TcxPanelStyle::Update(bool AOnlyWhenActive) {
  // SetActive passes false because switching the panel off must be reported too, and FActive is
  // already false by then. Without a callback nothing happens.
  if ((!AOnlyWhenActive || FActive) && UpdateCaption) UpdateCaption();
}

void TcxPanelStyle::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  Update(false);
}

void TcxPanelStyle::SetBorderWidth(Integer Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Update(true);
}

void TcxPanelStyle::SetCaptionIndent(Integer Value) {
  // Raised before the comparison, so that setting 0 on a style already at the minimum of 2 counts
  // as no change and sends no notice.
  Value = std::max(Value, cxPanelStyleMinCaptionIndent);
  if (FCaptionIndent == Value) return;
  FCaptionIndent = Value;
  Update(true);
}

void TcxPanelStyle::SetOfficeBackgroundKind(TcxPanelOffice11BackgroundKind Value) {
  if (FOfficeBackgroundKind == Value) return;
  FOfficeBackgroundKind = Value;
  // The kind is stored in any case, but reported only for an active panel whose owner confirms the
  // Office 11 look; without that callback there is no notice.
  if (FActive && IsOffice11LookAndFeel && IsOffice11LookAndFeel()) Update(true);
}

void TcxPanelStyle::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  Update(true);
}

void TcxPanelStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxPanelStyle*>(Source);
  // Null and objects of another class both end up here and are left to the base.
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  // The border width stays: it belongs to this panel.
  SetActive(S->Active());
  // Active has been copied first, so these setters judge by the new state: a copy from an inactive
  // style stores them without a notice.
  SetCaptionIndent(S->CaptionIndent());
  SetWordWrap(S->WordWrap());
  SetOfficeBackgroundKind(S->OfficeBackgroundKind());
}

void TcxPanelStyle::Published(TPropertyTable& P) {
  using T = TcxPanelStyle;
  // The defaults must equal the fields' initial values. Streaming leaves out a property that has
  // its default, so a mismatch would bring back a different value on loading.
  P.Property(u"Active", &T::Active, &T::SetActive).SetDefault(0);
  P.Property(u"BorderWidth", &T::BorderWidth, &T::SetBorderWidth).SetDefault(0);
  P.Property(u"CaptionIndent", &T::CaptionIndent, &T::SetCaptionIndent).SetDefault(cxPanelStyleMinCaptionIndent);
  P.Property(u"OfficeBackgroundKind", &T::OfficeBackgroundKind, &T::SetOfficeBackgroundKind)
      .SetDefault(pobkOffice11Color);
  P.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).SetDefault(0);
}
