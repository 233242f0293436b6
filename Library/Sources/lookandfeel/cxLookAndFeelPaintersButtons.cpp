// The base painter's elementary pieces: content and background, arrows,
// borders and separators, buttons and command links, expand buttons, check
// boxes, toggle switches, radio buttons, label lines and bevels.
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxLookAndFeels.h"
#include "cxRadioButtonImageList.h"

namespace {
// The horizontal and vertical tables are indexed directly by the alignment enums in
// cxContentTextFlags, so their order has to follow the enum order: left, right, centre and top,
// bottom, centre.
constexpr Integer cxAlignmentsHorz[] = {cxAlignLeft, cxAlignRight, cxAlignHCenter};
constexpr Integer cxAlignmentsVert[] = {cxAlignTop, cxAlignBottom, cxAlignVCenter};
// Both of these are indexed by a bool, with the false case first: a single line without ellipsis
// is what two false flags select.
constexpr Integer MultiLines[] = {cxSingleLine, cxWordBreak};
constexpr Integer ShowEndEllipsises[] = {0, cxShowEndEllipsis};
// Colors1 is indexed by check state and Colors2 by button state. CheckButtonColor picks between
// them, so a new enum value in either type needs an entry here as well.
constexpr TColor Colors1[] = {clWindow, clWindow, clBtnFace};
constexpr TColor Colors2[] = {clWindow, clWindow, clWindow, clBtnFace, clBtnFace};
constexpr TcxCheckBoxState CheckStates[] = {cbsUnchecked, cbsChecked};
// Indexed by AIsVertical. A horizontal line is built from the top and bottom sides of its
// rectangle, a vertical one from the left and right sides.
constexpr TcxBorders LineBorders[] = {{bTop, bBottom}, {bLeft, bRight}};

// Pen and brush get the same colour so that the outline belongs to the filled shape; otherwise the
// edge pixels would keep the previous pen colour. The canvas is left with a solid brush in AColor,
// so callers that need another brush must set it afterwards.
void PolygonIn(TcxCanvas* ACanvas, const TcxArrowPoints& P, TColor AColor) {
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->SetBrushColor(AColor);
  ACanvas->Pen()->SetColor(AColor);
  ACanvas->Polygon(P.data(), Integer(P.size()));
}
}  // namespace

// Builds the DrawTexT flags by table lookup: one horizontal flag, one vertical flag, a choice
// between single line and word break, and an optional end ellipsis. No range check is made on the
// enum arguments.
Integer cxContentTextFlags(TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                           bool AShowEndEllipsis) {
  return cxAlignmentsHorz[AAlignmentHorz] | cxAlignmentsVert[AAlignmentVert] | MultiLines[AMultiLine] |
         ShowEndEllipsises[AShowEndEllipsis];
}

// ---------------------------------------------------------------------------
// Primitives
void TcxCustomLookAndFeelPainter::DrawBackground(TcxCanvas* ACanvas, const TRect& R, bool ATransparent,
                                                 TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  if (cxRectIsEmpty(R)) return;
  // The bitmap matters just for the transparent case. Transparent without a bitmap paints nothing,
  // which leaves whatever is already on the canvas.
  if (!ATransparent)
    ACanvas->FillRect(R, ABackgroundColor);
  else if (ABackgroundBitmap)
    ACanvas->FillRect(R, ABackgroundBitmap);
}

void TcxCustomLookAndFeelPainter::DrawButtonArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  Integer W = cxRectWidth(R) / 2;
  // An odd width gives the downward triangle a single middle column for its tip. For a 16x16
  // rectangle at the origin W goes from 8 to 9, H is 5 and X0 is 3, so the base runs from x 3 to
  // 11 and the tip sits at x 7.
  if (W % 2 == 0) ++W;
  const Integer H = W / 2 + 1;
  const Integer X0 = (R.Left + R.Right - W) / 2;
  const Integer Y0 = MulDiv(R.Top + R.Bottom - H, 1, 2);
  const TcxArrowPoints P = {TPoint{X0, Y0}, TPoint{X0 + W - 1, Y0}, TPoint{X0 + W / 2, Y0 + H - 1}};
  PolygonIn(ACanvas, P, AColor);
}

void TcxCustomLookAndFeelPainter::DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                              Integer /*AState*/, TAlignment AAlignmentHorz,
                                              TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                              const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                                              const TcxDrawBackgroundEvent& AOnDrawBackground, bool /*AIsFooter*/) {
  if (cxRectIsEmpty(ABounds)) return;
  // The handler is asked first, and a true result means it has painted the background itself. With
  // no handler, or a false result, the area is filled with ABkColor.
  if (!(AOnDrawBackground && AOnDrawBackground(ACanvas, ABounds))) ACanvas->FillRect(ABounds, ABkColor);
  if (AText.empty()) return;
  // A clear brush keeps the text output from painting its own background over what was just drawn.
  // It is set back to solid at the end because other methods here, such as DrawCheck, decide by
  // the brush style whether to fill.
  ACanvas->Brush()->SetStyle(bsClear);
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->Font()->SetColor(ATextColor);
  ACanvas->DrawTexT(AText, ATextAreaBounds,
                    cxContentTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis), true);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Returns a strip of AWidth pixels around the middle of R, keeping R's full length in the other
// direction. With Left 0, Right 20 and width 2, a vertical strip runs from 9 to 11. The strip
// isn't limited to R, so a width larger than R sticks out on both sides.
TRect TcxCustomLookAndFeelPainter::GetSeparatorBounds(const TRect& R, Integer AWidth, bool AIsVertical) {
  TRect Result = R;
  if (AIsVertical) {
    Result.Left = (R.Left + R.Right) / 2 - AWidth / 2;
    Result.Right = Result.Left + AWidth;
  } else {
    Result.Top = (R.Top + R.Bottom) / 2 - AWidth / 2;
    Result.Bottom = Result.Top + AWidth;
  }
  return Result;
}

// ---------------------------------------------------------------------------
// Arrows
void TcxCustomLookAndFeelPainter::CalculateArrowPoints(const TRect& R, TcxArrowPoints& P,
                                                       TcxArrowDirection AArrowDirection, bool AProportional,
                                                       Integer AArrowSize) {
  TRect B = R;
  // Proportional arrows are fitted into a centred square: the longer side loses half the
  // difference at both ends. With an odd difference one extra pixel remains, for example 5 gives 2
  // off either end.
  if (AProportional) {
    const Integer D = cxRectWidth(B) - cxRectHeight(B);
    if (D > 0)
      B = cxRectInflate(B, -(D / 2), 0);
    else
      B = cxRectInflate(B, 0, -((-D) / 2));
  }
  const bool Vertical = AArrowDirection == adUp || AArrowDirection == adDown;
  Integer S = AArrowSize;
  // S is the arrow's depth from base to tip, and the base is 2 * S - 1 pixels, an odd number, so
  // the tip has an exact middle. Zero asks for a size derived from the side along the base: 16
  // pixels give 15 / 4 + 1 = 4, hence a base of 7.
  if (S == 0) S = ((Vertical ? cxRectWidth(B) : cxRectHeight(B)) - 1) / 4 + 1;
  const Integer W = Vertical ? 2 * S - 1 : S;
  const Integer H = Vertical ? S : 2 * S - 1;
  const Integer X0 = (B.Left + B.Right - W) / 2;
  const Integer Y0 = MulDiv(B.Top + B.Bottom - H, 1, 2);
  // XC and YC differ by the -1 because X0 is truncated while MulDiv rounds a half up. In a 16x16
  // square with S = 4, a vertical arrow has X0 = 4 and XC = 7, and a horizontal one has Y0 = 5 and
  // YC = 8. In both cases the tip lies three pixels from either end of the base. Changing one of
  // these roundings alone would make arrows lopsided.
  const Integer XC = (B.Left + B.Right - 1) / 2;
  const Integer YC = (B.Top + B.Bottom) / 2;
  // Left and right base points are meant as seen looking towards the tip, not as screen sides.
  // That is why adDown puts the right base point at the smaller x, and adLeft puts it at the top.
  // Code that uses the point indexes thus sees one figure, turned.
  switch (AArrowDirection) {
    case adUp:
      P[cxArrowTopPointIndex] = {XC, Y0};
      P[cxArrowLeftBasePointIndex] = {X0, Y0 + H - 1};
      P[cxArrowRightBasePointIndex] = {X0 + W - 1, Y0 + H - 1};
      break;
    case adDown:
      P[cxArrowRightBasePointIndex] = {X0, Y0};
      P[cxArrowLeftBasePointIndex] = {X0 + W - 1, Y0};
      P[cxArrowTopPointIndex] = {XC, Y0 + H - 1};
      break;
    case adLeft:
      P[cxArrowTopPointIndex] = {X0, YC};
      P[cxArrowRightBasePointIndex] = {X0 + W - 1, Y0};
      P[cxArrowLeftBasePointIndex] = {X0 + W - 1, Y0 + H - 1};
      break;
    case adRight:
      P[cxArrowLeftBasePointIndex] = {X0, Y0};
      P[cxArrowTopPointIndex] = {X0 + W - 1, YC};
      P[cxArrowRightBasePointIndex] = {X0, Y0 + H - 1};
      break;
  }
}

void TcxCustomLookAndFeelPainter::DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxArrowDirection AArrowDirection,
                                            TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  TcxArrowPoints P;
  CalculateArrowPoints(R, P, AArrowDirection, true);
  PolygonIn(ACanvas, P, AColor);
}

// Paints a complete arrow button, background included, unlike the overload that takes a colour.
// The arrow is placed without the square fitting, so its size follows the full side of R along the
// arrow's base.
void TcxCustomLookAndFeelPainter::DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                            TcxArrowDirection AArrowDirection, bool ADrawBorder) {
  if (cxRectIsEmpty(R)) return;
  TcxArrowPoints P;
  CalculateArrowPoints(R, P, AArrowDirection, false);
  ACanvas->Brush()->SetStyle(bsSolid);
  if (ADrawBorder)
    DrawArrowBorder(ACanvas, R, AState);
  else
    ACanvas->FillRect(R, ButtonColor(AState));
  // Both branches above cover the whole of R with the button colour, so the arrow must come last.
  PolygonIn(ACanvas, P, ButtonSymbolColor(AState));
}

void TcxCustomLookAndFeelPainter::DrawArrowBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  // The fill covers R up to its edges, so the border has to be drawn after it or it would be
  // painted over.
  ACanvas->FillRect(R, ButtonColor(AState));
  DrawButtonBorder(ACanvas, R, AState);
}

// Draws just the arrow; the button behind it must already be on the canvas. A pressed arrow moves
// by ButtonTextShift in both directions, the same offset that DrawButton applies to its caption.
void TcxCustomLookAndFeelPainter::DrawScrollBarArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                     TcxArrowDirection AArrowDirection) {
  if (cxRectIsEmpty(R)) return;
  TRect B = R;
  if (AState == cxbsPressed) B = cxRectOffset(B, ButtonTextShift(), ButtonTextShift());
  TcxArrowPoints P;
  CalculateArrowPoints(B, P, AArrowDirection, true);
  if (AState == cxbsDisabled) {
    // The disabled look is an etched arrow: a highlight copy one pixel right and down, then the
    // shadow-coloured arrow on top. Reversing the two would let the light copy hide most of the
    // dark one.
    TcxArrowPoints Shifted = P;
    for (TPoint& Pt : Shifted) Pt = TPoint{Pt.X + 1, Pt.Y + 1};
    PolygonIn(ACanvas, Shifted, clBtnHighlight);
    PolygonIn(ACanvas, P, clBtnShadow);
  } else
    PolygonIn(ACanvas, P, ButtonSymbolColor(AState));
}

// Draws two chevrons that point left, pixel run by pixel run. From the middle row Y, both arms
// move one pixel right for each row away from it.
void TcxCustomLookAndFeelPainter::DrawCollapseArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor,
                                                    Integer ALineWidth) {
  if (cxRectIsEmpty(R)) return;
  // S is the number of rows in an arm, counting the middle row. If the shorter side of R is under
  // 5 pixels it becomes 0 and nothing is painted.
  const Integer S = (std::min(cxRectWidth(R), cxRectHeight(R)) - 1) / 4;
  // The strip is exactly as wide as the pair: the second chevron starts 2 * ALineWidth further
  // right, and its last run ends S - 1 + ALineWidth after that. In a 17x17 rectangle with line
  // width 1, S is 4 and the strip is 6 wide.
  const TRect Strip = cxRectCenterHorizontally(R, S + 3 * ALineWidth - 1);
  const Integer Y = (R.Top + R.Bottom) / 2;
  for (Integer X : {Strip.Left, Strip.Left + 2 * ALineWidth})
    for (Integer I = 0; I < S; ++I) {
      ACanvas->FillRect(cxRectBounds(X + I, Y - I, ALineWidth, 1), AColor);
      ACanvas->FillRect(cxRectBounds(X + I, Y + I, ALineWidth, 1), AColor);
    }
}

// ---------------------------------------------------------------------------
// Borders and separators
Integer TcxCustomLookAndFeelPainter::BorderSize() { return 0; }
// Separators take their thickness from the border size. With the 0 returned above,
// GetSeparatorBounds yields an empty strip.
Integer TcxCustomLookAndFeelPainter::SeparatorSize() { return BorderSize(); }
void TcxCustomLookAndFeelPainter::DrawBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}

void TcxCustomLookAndFeelPainter::DrawContainerBorder(TcxCanvas* ACanvas, const TRect& R,
                                                      TcxContainerBorderStyle AStyle, Integer AWidth, TColor AColor,
                                                      TcxBorders ABorders) {
  if (cxRectIsEmpty(R)) return;
  // AWidth and AColor count for the single and thick styles, which share one path and differ just
  // by the width passed in. The flat and 3D styles use fixed system colours and two nested layers,
  // the second inset by one pixel so it doesn't cover the first. Other styles draw nothing.
  switch (AStyle) {
    case cbsSingle:
    case cbsThick:
      ACanvas->FrameRect(R, AColor, AWidth);
      break;
    case cbsFlat:
      ACanvas->DrawEdge(R, true, true, ABorders);
      ACanvas->FrameRect(cxRectInflate(R, -1), clBtnFace);
      break;
    case cbs3D:
      ACanvas->DrawEdge(R, true, true, ABorders);
      ACanvas->DrawComplexFrame(cxRectInflate(R, -1), cl3DDkShadow, cl3DLight, ABorders);
      break;
    default:
      break;
  }
}

void TcxCustomLookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool /*AIsVertical*/) {
  cxDrawSeparatorLines(ACanvas, R, clBtnShadow, clBtnHighlight);
}

// R is the whole space reserved for the separator; it is narrowed to the centred strip first, and
// DoDrawSeparator receives just that strip.
void TcxCustomLookAndFeelPainter::DrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  DoDrawSeparator(ACanvas, GetSeparatorBounds(R, SeparatorSize(), AIsVertical), AIsVertical);
}

// ---------------------------------------------------------------------------
// Buttons and command links
Integer TcxCustomLookAndFeelPainter::ButtonBorderSize(TcxButtonState /*AState*/) { return 0; }
TColor TcxCustomLookAndFeelPainter::ButtonColor(TcxButtonState /*AState*/) { return clBtnFace; }

TColor TcxCustomLookAndFeelPainter::ButtonDescriptionTextColor(TcxButtonState /*AState*/, TColor ADefaultColor) {
  return ADefaultColor;
}

TRect TcxCustomLookAndFeelPainter::ButtonFocusRect(TcxCanvas* /*ACanvas*/, const TRect& R) {
  // The focus rectangle lies 4 pixels inside the button. When a side is 8 pixels or less nothing
  // would remain, so the full rectangle is returned instead of an empty one.
  const TRect Result = cxRectInflate(R, -4);
  return cxRectIsEmpty(Result) ? R : Result;
}

// The disabled colour wins even over an explicit ADefaultColor. Otherwise clDefault stands for
// "not given" and becomes clBtnText.
TColor TcxCustomLookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor) {
  if (AState == cxbsDisabled) return clBtnShadow;
  return ADefaultColor == clDefault ? clBtnText : ADefaultColor;
}

Integer TcxCustomLookAndFeelPainter::ButtonTextOffset() { return 0; }
// With a shift of 0, the pressed offsets in DrawButton and DrawScrollBarArrow have no visible
// effect.
Integer TcxCustomLookAndFeelPainter::ButtonTextShift() { return 0; }
TcxButtonState TcxCustomLookAndFeelPainter::ButtonSymbolState(TcxButtonState AState) { return AState; }

void TcxCustomLookAndFeelPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                             TcxButtonState AState, bool ADrawBorder, TColor AColor,
                                             TColor ATextColor, bool AWordWrap, bool /*AIsToolButton*/,
                                             TcxButtonPart /*APart*/) {
  if (cxRectIsEmpty(R)) return;
  TRect B = R;
  if (ADrawBorder) {
    DrawButtonBorder(ACanvas, B, AState);
    // The face is inset by the border size so that the fill below doesn't paint over the border
    // just drawn.
    B = cxRectInflate(B, -ButtonBorderSize(AState));
  }
  ACanvas->FillRect(B, AColor == clDefault ? ButtonColor(AState) : AColor);
  ACanvas->Font()->SetColor(ATextColor == clDefault ? ButtonSymbolColor(AState) : ATextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  // From here on B is just the caption's box, as the face is already filled. An odd height loses
  // its last row, and a box under 18 pixels then gains a row at the top, which nudges the centred
  // text upwards. A height of 17 becomes 16 and then 17 again, but one pixel higher.
  if (cxRectHeight(B) % 2 != 0) --B.Bottom;
  if (cxRectHeight(B) < 18) --B.Top;
  if (AState == cxbsPressed) B = cxRectOffset(B, ButtonTextShift(), ButtonTextShift());
  if (!ACaption.empty())
    ACanvas->DrawTexT(ACaption, B, cxAlignCenter | cxShowPrefix | (AWordWrap ? cxWordBreak : cxSingleLine),
                      AState != cxbsDisabled);
  // Restores the solid brush, undoing the clear style that kept the face visible behind the
  // caption.
  ACanvas->Brush()->SetStyle(bsSolid);
}

Integer TcxCustomLookAndFeelPainter::GetDropDownButtonRightPartSize() { return 15; }

TColor TcxCustomLookAndFeelPainter::DefaultCommandLinkTextColor(TcxButtonState AState, TColor ADefaultColor) {
  return ButtonSymbolColor(AState, ADefaultColor);
}

void TcxCustomLookAndFeelPainter::DrawCommandLinkBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                            TColor AColor) {
  // The empty caption makes DrawButton stop after border and face, so the command link's own texts
  // and glyph can be drawn on top later.
  DrawButton(ACanvas, R, String(), AState, true, AColor, clDefault, false);
}

void TcxCustomLookAndFeelPainter::DrawCommandLinkGlyph(TcxCanvas* ACanvas, const TPoint& AGlyphPos,
                                                       TcxButtonState AState) {
  // Loaded once per painter; both glyphs sit in one picture, one above the other.
  TdxSmartImage* Glyphs = GetCommandLinkGlyphs();
  if (Glyphs->Empty()) return;
  const TSize S = GetCommandLinkGlyphSize();
  // The hot glyph is the lower one. With the 20x20 size below, a hot link reads rows 20 to 39 of
  // the picture, and the other states read rows 0 to 19. A changed glyph size therefore has to
  // match the picture's layout too.
  const TRect Source = cxRectBounds(0, AState == cxbsHot ? S.cy : 0, S.cx, S.cy);
  Glyphs->StretchDraw(ACanvas->Handle(), cxRectBounds(AGlyphPos, S.cx, S.cy), Source);
}

TSize TcxCustomLookAndFeelPainter::GetCommandLinkGlyphSize() { return TSize{20, 20}; }
TRect TcxCustomLookAndFeelPainter::GetCommandLinkMargins() { return TRect{7, 10, 7, 10}; }

void TcxCustomLookAndFeelPainter::DrawButtonCross(TcxCanvas* ACanvas, const TRect& R, TColor AColor,
                                                  TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  Integer S = FilterCloseButtonSize().X / 2;
  // An odd size lets the two diagonals meet in one middle pixel: 8 becomes 7.
  if (S % 2 == 0) --S;
  ACanvas->Pen()->SetColor(AColor);
  // The second pass repeats the cross one pixel to the right, which makes the strokes two pixels
  // wide.
  for (Integer D = 0; D <= 1; ++D) {
    Integer X = D + (R.Left + R.Right - S) / 2;
    Integer Y = (R.Top + R.Bottom - S) / 2;
    if (AState == cxbsPressed) {
      ++X;
      ++Y;
    }
    ACanvas->MoveTo(X, Y);
    // LineTo leaves out its end point, so both strokes aim one pixel past the corner. That is why
    // the rising one ends at Y - 1: its last painted pixel is in row Y, level with the start of
    // the falling one.
    ACanvas->LineTo(X + S, Y + S);
    ACanvas->MoveTo(X, Y + S - 1);
    ACanvas->LineTo(X + S, Y - 1);
  }
}

// ---------------------------------------------------------------------------
// Button borders and expand buttons
void TcxCustomLookAndFeelPainter::DrawButtonBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                   TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AExpanded*/,
                                                   TColor /*AColor*/) {}

// The mark can't be drawn turned directly, so it is painted upright on a temporary bitmap, rotated
// there and then copied to R.
void TcxCustomLookAndFeelPainter::DrawExpandButtonEx(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                     bool AExpanded, TcxRotationAngle ARotationAngle) {
  if (cxRectIsEmpty(R)) return;
  DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault);
  const bool Turned = ARotationAngle == raPlus90 || ARotationAngle == raMinus90;
  // For quarter turns the bitmap starts with width and height exchanged, so that after Rotate it
  // has R's dimensions again. A 20x10 button turned by 90 degrees starts as 10x20.
  TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(Turned ? cxRectRotate(cxRectSetNullOrigin(R)) : cxRectSetNullOrigin(R)));
  // The mark consists of thin lines, so the bitmap needs the button colour beneath them before it
  // is copied over the face.
  Bitmap->cxCanvas()->FillRect(Bitmap->ClientRect(), ButtonColor(AState));
  DrawExpandMark(Bitmap->cxCanvas(), Bitmap->ClientRect(), ButtonSymbolColor(AState), AExpanded);
  Bitmap->Rotate(ARotationAngle);
  ACanvas->Draw(R.Left, R.Top, Bitmap.get());
}

bool TcxCustomLookAndFeelPainter::DrawExpandButtonFirst() { return true; }

void TcxCustomLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault);
  DrawExpandMark(ACanvas, R, ButtonSymbolColor(AState), AExpanded);
}

void TcxCustomLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TColor ABorderColor, TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FrameRect(R, ABorderColor);
  // clDefault means no fill: the existing background stays visible inside the frame. A given
  // colour fills the inside only, one pixel in from the frame.
  if (AColor != clDefault) ACanvas->FillRect(cxRectInflate(R, -1), AColor);
  DrawExpandButtonCross(ACanvas, R, AExpanded, clBtnText);
}

Integer TcxCustomLookAndFeelPainter::ExpandButtonAreaSize() {
  // The adjustment is applied to a local copy, so ExpandButtonSize still gives the drawn size
  // while this method gives the space to reserve.
  Integer Result = ExpandButtonSize();
  dxAdjustToTouchableSize(Result);
  return Result;
}
Integer TcxCustomLookAndFeelPainter::ExpandButtonSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::GroupExpandButtonSize() { return 15; }
bool TcxCustomLookAndFeelPainter::IsButtonHotTrack() { return false; }

bool TcxCustomLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) {
  return cxRectPtIn(R, P);
}

Integer TcxCustomLookAndFeelPainter::SmallExpandButtonSize() { return 9; }

// Draws two stacked chevrons, pointing up when expanded and down when collapsed. They are placed
// by a box 7 pixels wide and 8 high that is centred in R.
void TcxCustomLookAndFeelPainter::DrawExpandMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor, bool AExpanded) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->Pen()->SetColor(AColor);
  const Integer X0 = (R.Left + R.Right - 7) / 2;
  const Integer Y0 = (R.Top + R.Bottom - 8) / 2;
  const Integer D = AExpanded ? 1 : -1;
  // The four passes form two pairs, and the two lines of a pair lie directly against each other to
  // make a thick chevron. The jump of 2 after the second pass separates the pairs, so the second
  // chevron sits 4 rows below the first.
  for (Integer I = Y0; I < Y0 + 4; ++I) {
    Integer Y = I - Y0 < 2 ? I : I + 2;
    if (AExpanded) Y += 3;
    Integer O = (I - Y0) % 2;
    if (!AExpanded) O = 1 - O;
    // O shortens the inner line of a pair by one pixel at both ends. D flips the shape vertically.
    // The last point lies one step beyond the visible end because Polyline doesn't paint it. In a
    // 15x15 rectangle the first expanded line goes from (4,6) over (7,3) to (11,7), and its last
    // painted pixel is (10,6).
    ACanvas->Polyline({TPoint{X0 + O, Y - D * O}, TPoint{X0 + 3, Y - 3 * D}, TPoint{X0 + 7 - O, Y + D * (1 - O)}});
  }
}

void TcxCustomLookAndFeelPainter::DrawExpandButtonCross(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  const Integer CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
  // The bar reaches Half pixels to both sides of the centre. A 9x9 button gives Half = 2 and a bar
  // of 5 pixels, from x 2 to 6, which leaves one free pixel beside a one-pixel frame. The vertical
  // bar uses the same length, so R is expected to be square.
  const Integer Half = (cxRectWidth(R) - 4) / 2;
  ACanvas->FillRect(TRect{CX - Half, CY, CX + Half + 1, CY + 1}, AColor);
  // Expanded shows a minus; the vertical bar turns it into a plus for collapsed.
  if (!AExpanded) ACanvas->FillRect(TRect{CX, CY - Half, CX + 1, CY + Half + 1}, AColor);
}

// ---------------------------------------------------------------------------
// Check boxes
TSize TcxCustomLookAndFeelPainter::CheckButtonAreaSize() {
  TSize Result = CheckButtonSize();
  dxAdjustToTouchableSize(Result);
  return Result;
}
Integer TcxCustomLookAndFeelPainter::CheckBorderSize() { return 2; }

// The check state influences the background just in the normal state. In the other states the
// button state alone decides, so for instance a disabled box has the same background whether
// checked or not.
TColor TcxCustomLookAndFeelPainter::CheckButtonColor(TcxButtonState AState, TcxCheckBoxState ACheckState) {
  return AState == cxbsNormal ? Colors1[ACheckState] : Colors2[AState];
}

void TcxCustomLookAndFeelPainter::DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AChecked,
                                            TColor AColor) {
  DrawCheck(ACanvas, R, AState, CheckStates[AChecked], AColor);
}

void TcxCustomLookAndFeelPainter::DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                            TcxCheckBoxState ACheckState, TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  // The brush style acts as a hidden parameter: a caller that sets a non-solid brush keeps its own
  // background behind the mark. This runs before the unchecked exit, so an empty box still gets
  // its background.
  if (ACanvas->Brush()->Style() == bsSolid) ACanvas->FillRect(R, CheckButtonColor(AState, ACheckState));
  if (ACheckState == cbsUnchecked) return;
  // For a 9x9 area at the origin W is 7, H is 5 and CX is 3. The first line then runs from (1,3)
  // down to (3,5) and up towards (8,0), whose end point isn't painted.
  const Integer W = cxRectWidth(R) - 2, H = cxRectHeight(R) - 4;
  const Integer CX = (R.Left + R.Right) / 2 - 1;
  ACanvas->Pen()->SetColor(AColor);
  // Three copies, one row apart, give the mark its thickness. In the 9x9 example the painted rows
  // are 1 to 7, so a free row stays above and below.
  for (Integer D = 0; D <= 2; ++D) {
    const Integer Y = (R.Top + R.Bottom + H) / 2 - 2 + D;
    ACanvas->Polyline({TPoint{CX - (W / 2 - 1), Y - H / 2}, TPoint{CX, Y}, TPoint{CX + W / 2 + 2, Y - H}});
  }
}

void TcxCustomLookAndFeelPainter::DrawCheckBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  TcxButtonState /*AState*/) {}

void TcxCustomLookAndFeelPainter::DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                  bool AChecked) {
  DrawCheckButton(ACanvas, R, AState, CheckStates[AChecked]);
}

void TcxCustomLookAndFeelPainter::DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                  TcxCheckBoxState ACheckState) {
  if (cxRectIsEmpty(R)) return;
  DrawCheckBorder(ACanvas, R, AState);
  // A grayed check is drawn in the disabled text colour even on an enabled box, which tells it
  // apart from a normal check.
  const TColor Color = AState == cxbsDisabled || ACheckState == cbsGrayed ? clGrayText : clBtnText;
  // The mark area is inset by CheckBorderSize, so filling its background leaves the border intact.
  // A 13x13 box with the border size of 2 leaves 9x9.
  DrawCheck(ACanvas, cxRectInflate(R, -CheckBorderSize()), AState, ACheckState, Color);
}

// ---------------------------------------------------------------------------
// Toggle switch
TColor TcxCustomLookAndFeelPainter::ToggleSwitchToggleColor(bool /*AChecked*/) { return clBlack; }

// The thumb's position, not a flag, decides what is shown. Resting against the left edge means
// unchecked and against the right edge checked; anywhere else shows both looks side by side. The
// left edge is tested first, so a thumb as wide as the bounds counts as unchecked.
void TcxCustomLookAndFeelPainter::DrawToggleSwitch(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                   const TRect& AThumbBounds) {
  if (cxRectIsEmpty(ABounds)) return;
  if (AThumbBounds.Left == ABounds.Left)
    DrawToggleSwitchState(ACanvas, ABounds, AState, false);
  else if (AThumbBounds.Right == ABounds.Right)
    DrawToggleSwitchState(ACanvas, ABounds, AState, true);
  else {
    // The dividing line is the middle of the thumb: a thumb from 10 to 30 splits at 20. The part
    // left of it is painted as checked and the part right of it as unchecked, so the checked look
    // grows as the thumb moves right.
    const Integer M = AThumbBounds.Left + cxRectWidth(AThumbBounds) / 2;
    ACanvas->SaveState();
    ACanvas->SaveClipRegion();
    ACanvas->ExcludeClipRect(cxRectSetLeft(ABounds, M));
    DrawToggleSwitchState(ACanvas, ABounds, AState, true);
    // The clip region has to be restored between the halves. Exclusions add up, so with both in
    // force the second half would have no area left to paint.
    ACanvas->RestoreClipRegion();
    ACanvas->RestoreState();
    ACanvas->SaveState();
    ACanvas->SaveClipRegion();
    ACanvas->ExcludeClipRect(cxRectSetRight(ABounds, M));
    DrawToggleSwitchState(ACanvas, ABounds, AState, false);
    ACanvas->RestoreClipRegion();
    ACanvas->RestoreState();
  }
}

void TcxCustomLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TcxButtonState /*AState*/, bool /*AChecked*/) {}

void TcxCustomLookAndFeelPainter::DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds,
                                                        TcxButtonState AState) {
  // The thumb is an ordinary captionless button, 2 pixels inside its bounds, so it follows the
  // painter's button colours and border.
  DrawButton(ACanvas, cxRectInflate(ABounds, -2), String(), AState, true, clDefault, clDefault);
}

Integer TcxCustomLookAndFeelPainter::GetToggleSwitchThumbPercentsWidth() { return 50; }

// ---------------------------------------------------------------------------
// Radio buttons
void TcxCustomLookAndFeelPainter::DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y,
                                                  TcxButtonState AButtonState, bool AChecked, bool AFocused,
                                                  TColor ABrushColor, bool AIsDesigning) {
  // The image list works with look-and-feel kinds, so the painter's style is translated through
  // cxLookAndFeelKindMap first.
  RadioButtonImageList()->Draw(ACanvas, X, Y, ABrushColor, cxLookAndFeelKindMap[LookAndFeelStyle()], AButtonState,
                               AChecked, AFocused, AIsDesigning);
}

TColor TcxCustomLookAndFeelPainter::RadioButtonBodyColor(TcxButtonState AState) {
  return AState == cxbsPressed || AState == cxbsDisabled ? clBtnFace : clWindow;
}

// Taken from the same image list that DrawRadioButton paints from, so layout and drawing agree on
// the size.
TSize TcxCustomLookAndFeelPainter::RadioButtonSize() { return RadioButtonImageList()->GetSize(); }

// ---------------------------------------------------------------------------
// Label line
void TcxCustomLookAndFeelPainter::DrawLabelLine(TcxCanvas* ACanvas, const TRect& R, TColor AOuterColor,
                                                TColor AInnerColor, bool AIsVertical) {
  if (cxRectIsEmpty(R)) return;
  // clDefault is replaced separately for the two colours, so a caller can override one and keep
  // the system colour for the other.
  ACanvas->DrawComplexFrame(R, AOuterColor == clDefault ? clBtnShadow : AOuterColor,
                            AInnerColor == clDefault ? clBtnHighlight : AInnerColor, LineBorders[AIsVertical]);
}

Integer TcxCustomLookAndFeelPainter::LabelLineHeight() { return 2; }

// ---------------------------------------------------------------------------
// Bevels
TSize TcxCustomLookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape /*AShape*/) { return TSize{2, 2}; }

// The pair is given in lowered order, shadow first. DrawBevelShape exchanges the two for the
// raised style.
void TcxCustomLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  AColor1 = clBtnShadow;
  AColor2 = clBtnHighlight;
}

// clNone as the second colour asks for a plain one-colour frame. Otherwise the box style shades
// opposite sides differently, while the frame style draws two full frames, one pixel apart.
void TcxCustomLookAndFeelPainter::DrawBevelFrame(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                                                 bool ABoxStyle) {
  if (cxRectIsEmpty(R)) return;
  if (AColor2 == clNone)
    ACanvas->FrameRect(R, AColor1);
  else if (ABoxStyle)
    ACanvas->DrawComplexFrame(R, AColor1, AColor2);
  else {
    // Both frames are one pixel smaller than R so that together they fill it exactly. For a 10x10
    // rectangle the AColor2 frame spans 1 to 10 and the AColor1 frame 0 to 9. AColor1 comes second
    // and wins where they cross.
    const TRect Inner{R.Left + 1, R.Top + 1, R.Right, R.Bottom};
    ACanvas->FrameRect(Inner, AColor2);
    ACanvas->FrameRect(cxRectOffset(Inner, -1, -1), AColor1);
  }
}

void TcxCustomLookAndFeelPainter::DrawBevelLine(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                                                bool AIsVertical) {
  if (cxRectIsEmpty(R)) return;
  // Without a second colour the line's full thickness is filled, so a one-colour bevel is as thick
  // as the rectangle it receives.
  if (AColor2 == clNone)
    ACanvas->FillRect(R, AColor1);
  else
    ACanvas->DrawComplexFrame(R, AColor1, AColor2, LineBorders[AIsVertical]);
}

void TcxCustomLookAndFeelPainter::DrawBevelShape(TcxCanvas* ACanvas, const TRect& R, TdxBevelShape AShape,
                                                 TdxBevelStyle AStyle) {
  if (cxRectIsEmpty(R)) return;
  const TSize M = GetBevelMinimalShapeSize(AShape);
  TColor C1, C2;
  GetBevelShapeColors(C1, C2);
  if (AStyle == dxbsRaised) std::swap(C1, C2);
  // DrawBevelFrame and DrawBevelLine look for clNone in the second colour only. A raised
  // one-colour bevel would have it in first place after the exchange above, so it is moved back.
  // This must stay after the raised check.
  if (C1 == clNone) std::swap(C1, C2);
  switch (AShape) {
    case dxbsBox:
    case dxbsFrame:
      DrawBevelFrame(ACanvas, R, C1, C2, AShape == dxbsBox);
      break;
    case dxbsLineTop:
      DrawBevelLine(ACanvas, cxRectSetHeight(R, M.cy), C1, C2, false);
      break;
    case dxbsLineBottom:
      // Line shapes cut a strip of the minimal size from the matching edge of R. With a bottom of
      // 50 and a minimal height of 2, this one covers rows 48 and 49.
      DrawBevelLine(ACanvas, cxRectSetTop(R, R.Bottom - M.cy), C1, C2, false);
      break;
    case dxbsLineLeft:
      DrawBevelLine(ACanvas, cxRectSetWidth(R, M.cx), C1, C2, true);
      break;
    case dxbsLineRight:
      DrawBevelLine(ACanvas, cxRectSetLeft(R, R.Right - M.cx), C1, C2, true);
      break;
    // The name tells the direction of centring, not of the line: centred horizontally gives a
    // vertical line, and the next case gives a horizontal one.
    case dxbsLineCenteredHorz:
      DrawBevelLine(ACanvas, cxRectCenterHorizontally(R, M.cx), C1, C2, true);
      break;
    case dxbsLineCenteredVert:
      DrawBevelLine(ACanvas, cxRectCenterVertically(R, M.cy), C1, C2, false);
      break;
    default:
      break;
  }
}
