// The flat look (one-pixel edges, no hot tracking) and the ultra-flat look
// (single-colour frames, hot tracking in the light selection colours).
#include "cxLookAndFeelPaintersFlat.h"
#include "cxLookAndFeelPaintersStandard.h"

namespace {
// MulDiv multiplies before it divides, in 64 bits, and rounds to the nearest integer, so sizes
// written for 96 DPI lose little: at 144 DPI, 2 becomes 3, and 3 becomes 4.5 and then 5. At 96 DPI
// the value comes back unchanged.
Integer ScaledToDPI(Integer AValue) { return MulDiv(AValue, cxGetCurrentDPI(), 96); }
}  // namespace

// ---------------------------------------------------------------------------
// Flat painter
String TcxFlatLookAndFeelPainter::LookAndFeelName() { return u"Flat"; }
TcxLookAndFeelStyle TcxFlatLookAndFeelPainter::LookAndFeelStyle() { return lfsFlat; }
Integer TcxFlatLookAndFeelPainter::BorderSize() { return 1; }
Integer TcxFlatLookAndFeelPainter::SeparatorSize() { return 2; }
// The width must match what DrawButtonBorder paints: a one-pixel bevel, plus a one-pixel black
// ring around it for cxbsDefault.
Integer TcxFlatLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) { return AState == cxbsDefault ? 2 : 1; }
Integer TcxFlatLookAndFeelPainter::ButtonTextOffset() { return 1; }
Integer TcxFlatLookAndFeelPainter::ButtonTextShift() { return 1; }
Integer TcxFlatLookAndFeelPainter::ExpandButtonSize() { return 11; }
bool TcxFlatLookAndFeelPainter::IsButtonHotTrack() { return false; }
Integer TcxFlatLookAndFeelPainter::HeaderBorderSize() { return 1; }
Integer TcxFlatLookAndFeelPainter::FooterBorderSize() { return 1; }
Integer TcxFlatLookAndFeelPainter::FooterCellBorderSize() { return 1; }
Integer TcxFlatLookAndFeelPainter::FooterCellOffset() { return 1; }
Integer TcxFlatLookAndFeelPainter::TabBorderSize(bool /*AVertical*/) { return 1; }
TPoint TcxFlatLookAndFeelPainter::SortingMarkSize() { return TPoint{8, 7}; }
TPoint TcxFlatLookAndFeelPainter::SummarySortingMarkSize() { return TPoint{8, 8}; }

// DrawToggleSwitchState fills the whole area with this colour, so the checked state shows as a
// darker grey rather than as a hue.
TColor TcxFlatLookAndFeelPainter::ToggleSwitchToggleColor(bool AChecked) {
  return AChecked ? TColor(0xA0A0A0) : TColor(0xC8C8C8);
}

TColor TcxFlatLookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  return AHighlighted ? cl3DDkShadow : inherited::GetSplitterOuterColor(AHighlighted);
}

// Both flags are true, the same pair that DrawFilterDropDownButton passes for a pressed button;
// DrawFooterBorder passes false for both and so gets the opposite edge.
void TcxFlatLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) { ACanvas->DrawEdge(R, true, true); }

// The bevel is one pixel wide and its direction comes only from the order of the two colours:
// highlight first looks raised, shadow first looks pressed in. Hot and disabled buttons get the
// same frame as normal ones.
void TcxFlatLookAndFeelPainter::DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (AState == cxbsPressed) {
    ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnHighlight);
    return;
  }
  // R is const, so the bevel is placed through a copy. For a default button of 0,0,20,20 the black
  // ring takes the outermost pixels and the bevel moves in to 1,1,19,19, which adds up to the 2
  // that ButtonBorderSize reports.
  TRect Rect = R;
  if (AState == cxbsDefault) {
    ACanvas->FrameRect(Rect, clBlack);
    Rect = cxRectInflate(Rect, -1);
  }
  ACanvas->DrawComplexFrame(Rect, clBtnHighlight, clBtnShadow);
}

// An empty caption makes DrawButton supply just the button itself; the cross goes on top, one
// pixel in so that it stays clear of the border.
void TcxFlatLookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) {
  DrawButton(ACanvas, R, String(), cxbsNormal, true, AColor, clDefault, false, false, cxbpButton);
  DrawExpandButtonCross(ACanvas, cxRectInflate(R, -1), AExpanded, clBtnText);
  // This has to come last, since clipping R out earlier would suppress the button's own drawing.
  // Afterwards the caller can paint the surrounding background without covering the button, and
  // nothing more can be drawn inside R until the clip region is restored.
  ACanvas->ExcludeClipRect(R);
}

// The border is two nested one-pixel rings. The inner one takes its colour from CheckButtonColor
// with a fixed cbsChecked, because this method isn't told the real check state, so the ring varies
// with AState alone.
void TcxFlatLookAndFeelPainter::DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  ACanvas->DrawEdge(R, true, true);
  ACanvas->FrameRect(cxRectInflate(R, -1), CheckButtonColor(AState, cbsChecked));
}

// The requested borders are ignored here; the shared standard helper works from the neighbours
// instead.
void TcxFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors,
                                                 TcxBorders /*ABorders*/) {
  cxDrawStdHeaderBorder(ACanvas, R, ANeighbors);
}

// Works like DrawButtonBorder, with the colours swapped while pressed, but limited to the sides in
// ABorders and without the extra ring for cxbsDefault.
void TcxFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R,
                                                               TcxBorders ABorders, TcxButtonState AState) {
  if (AState == cxbsPressed)
    ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnHighlight, ABorders);
  else
    ACanvas->DrawComplexFrame(R, clBtnHighlight, clBtnShadow, ABorders);
}

// Two different colours give the arrow a bevelled look; the ultra-flat painter calls the same
// helper with one colour twice.
void TcxFlatLookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrow(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TcxFlatLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSummarySortingArrow(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TcxFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawEdge(R, false, false);
}

void TcxFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawEdge(R, true, true);
}

// The pressed state affects just the edge, as both flags follow it. The face is then filled one
// pixel in so that the edge survives, and the arrow is drawn last over the fill, in blue while a
// filter is active.
void TcxFlatLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                         bool AIsFilterActive) {
  ACanvas->DrawEdge(R, AState == cxbsPressed, AState == cxbsPressed);
  ACanvas->FillRect(cxRectInflate(R, -1), clBtnFace);
  DrawButtonArrow(ACanvas, cxRectInflate(R, -1), AIsFilterActive ? clBlue : clBtnText);
}

void TcxFlatLookAndFeelPainter::DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder,
                                              TcxBorders ABorders, bool AVertical) {
  cxDrawStdTabBorder(ACanvas, R, ABorder, ABorders, AVertical);
}

void TcxFlatLookAndFeelPainter::DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                             bool /*AVertical*/) {
  ACanvas->DrawEdge(R, false, false, ABorders);
}

// Paints one part per call. The line buttons and the thumb are ordinary buttons without a caption,
// while the page areas are plain track. An empty rectangle draws nothing, and neither does a
// disabled thumb, so whatever was painted in its place stays visible.
void TcxFlatLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                  TcxScrollBarPart APart, TcxButtonState AState) {
  if (cxRectIsEmpty(R) || (APart == sbpThumbnail && AState == cxbsDisabled)) return;
  // Hot is folded into normal before any drawing, so neither the button nor its arrow can react to
  // the mouse, in line with IsButtonHotTrack returning false.
  if (AState == cxbsHot) AState = cxbsNormal;
  switch (APart) {
    case sbpLineUp:
    case sbpLineDown:
    case sbpThumbnail: {
      DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault, false, false, cxbpButton);
      // A negative inflate shrinks the rectangle. The border size of the normal state is used
      // whatever AState is, so the arrow gets the same one-pixel inset in each state.
      TRect Rect = cxRectInflate(R, -ButtonBorderSize(cxbsNormal));
      if (APart != sbpThumbnail) DrawScrollBarArrow(ACanvas, Rect, AState, GetArrowDirection(AHorizontal, APart));
      break;
    }
    case sbpPageUp:
    case sbpPageDown:
      // The track knows two looks, pressed and not pressed; other states, disabled included, are
      // drawn as not pressed.
      cxFillScrollBarTrack(ACanvas, R, AState == cxbsPressed);
      break;
    default:
      break;
  }
}

void TcxFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R,
                                                            const TcxViewParams& AViewParams, bool AIsHorizontal) {
  TRect Rect = R;
  cxDrawSchedulerSplitterLines(ACanvas, Rect, AIsHorizontal, clBtnHighlight, clBtnShadow);
  ACanvas->FillRect(Rect, AViewParams);
}

// A shadow frame with a highlight frame one pixel inside it gives an etched line two pixels wide.
// Both use the same ABorders, so a side left out is missing from both. The enabled state and the
// caption position have no effect here.
void TcxFlatLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool /*AEnabled*/,
                                                  TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                  TcxBorders ABorders) {
  ACanvas->FrameRect(R, clBtnShadow, 1, ABorders, true);
  ACanvas->FrameRect(cxRectInflate(R, -1), clBtnHighlight, 1, ABorders, true);
}

// Two rings are painted: a sunken bevel on the outermost pixels, then a face-coloured ring just
// inside it. The area within the second ring is left untouched.
void TcxFlatLookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight);
  ACanvas->FrameRect(cxRectInflate(ARect, -1), clBtnFace);
}

// The thumb outline arrives as separate lines so that each can have its own colour. The shadow
// line isn't drawn in this look, and the dark line takes clBtnShadow. Only the pen's colour is set
// here, so its width and style are those the caller left, and the last colour remains set on
// return.
void TcxFlatLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                                              const TPoints& /*AShadowPolyLine*/,
                                                              const TPoints& ADarkPolyLine) {
  ACanvas->Pen()->SetColor(clBtnHighlight);
  // An empty list is skipped because there is no first point for data() to refer to and nothing to
  // draw.
  if (!ALightPolyLine.empty()) ACanvas->Polyline(ALightPolyLine.data(), Integer(ALightPolyLine.size()));
  ACanvas->Pen()->SetColor(clBtnShadow);
  if (!ADarkPolyLine.empty()) ACanvas->Polyline(ADarkPolyLine.data(), Integer(ADarkPolyLine.size()));
}

void TcxFlatLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->DrawComplexFrame(ARect, clBtnHighlight, clBtnShadow);
}

// R is both input and output. After the fill and the bottom line, its bottom edge moves up by one,
// so a caller that goes on to draw text in R stays off the line. With Bottom at 20 the line lies
// in row 19 and R comes back with Bottom 19.
void TcxFlatLookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) {
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
  // The line must be drawn before R shrinks; afterwards it would land one row higher, inside the
  // area handed back to the caller.
  ACanvas->FrameRect(R, clBtnFace, 1, {bBottom});
  R.Bottom -= 1;
}

// Fills first and then outlines with two three-point lines. The grey one runs up the left side and
// along the top, the white one down the right side and back along the bottom, which makes the
// switch look sunken. AState plays no part.
void TcxFlatLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds,
                                                      TcxButtonState /*AState*/, bool AChecked) {
  ACanvas->FillRect(ABounds, ToggleSwitchToggleColor(AChecked));
  ACanvas->Pen()->SetColor(TColor(0xA0A0A0));
  ACanvas->Polyline({{ABounds.Left, ABounds.Bottom}, {ABounds.Left, ABounds.Top}, {ABounds.Right, ABounds.Top}});
  ACanvas->Pen()->SetColor(TColor(0xFFFFFF));
  ACanvas->Polyline({{ABounds.Right, ABounds.Top}, {ABounds.Right, ABounds.Bottom}, {ABounds.Left, ABounds.Bottom}});
}

// ---------------------------------------------------------------------------
// Ultra-flat painter: identity, metrics and colours
String TcxUltraFlatLookAndFeelPainter::LookAndFeelName() { return u"UltraFlat"; }
TcxLookAndFeelStyle TcxUltraFlatLookAndFeelPainter::LookAndFeelStyle() { return lfsUltraFlat; }
Integer TcxUltraFlatLookAndFeelPainter::BorderSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::HeaderBorderSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::FooterBorderSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::FooterCellBorderSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::TabBorderSize(bool /*AVertical*/) { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::GridBordersOverlapSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() { return 1; }
Integer TcxUltraFlatLookAndFeelPainter::FooterCellOffset() { return 2; }

// Both pixels of a default button come from DrawButtonBorder, which draws two nested frames for
// that state; change the two together.
Integer TcxUltraFlatLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) {
  return AState == cxbsDefault ? 2 : 1;
}

Integer TcxUltraFlatLookAndFeelPainter::ButtonTextOffset() { return 2; }
Integer TcxUltraFlatLookAndFeelPainter::ButtonTextShift() { return 0; }
Integer TcxUltraFlatLookAndFeelPainter::ExpandButtonSize() { return 11; }
bool TcxUltraFlatLookAndFeelPainter::IsButtonHotTrack() { return true; }
// The answer is the same for any state. Where a symbol should differ when pressed, the drawing
// code passes the real state to ButtonSymbolColor instead.
TcxButtonState TcxUltraFlatLookAndFeelPainter::ButtonSymbolState(TcxButtonState /*AState*/) { return cxbsNormal; }
TPoint TcxUltraFlatLookAndFeelPainter::SortingMarkSize() { return TPoint{7, 8}; }
TPoint TcxUltraFlatLookAndFeelPainter::SummarySortingMarkSize() { return TPoint{7, 9}; }
bool TcxUltraFlatLookAndFeelPainter::NavigatorBorderOverlap() { return true; }
// Tied to BorderSize so that the two can't drift apart.
Integer TcxUltraFlatLookAndFeelPainter::NavigatorBorderSize() { return BorderSize(); }
// The same two sides that DrawFooterBorder draws; keep both places in step, or layout and painting
// will disagree.
TcxBorders TcxUltraFlatLookAndFeelPainter::FooterBorders() { return {bRight, bBottom}; }
TColor TcxUltraFlatLookAndFeelPainter::DefaultSchedulerBorderColor() { return clBtnShadow; }
TColor TcxUltraFlatLookAndFeelPainter::BorderHighlightColor() { return clHighlight; }
// In this look the tab highlight is the shadow grey, not the selection colour. It also colours the
// root line of the tabs and the frame of a hot scheduler navigation button.
TColor TcxUltraFlatLookAndFeelPainter::TabBorderHighlightColor() { return clBtnShadow; }
TColor TcxUltraFlatLookAndFeelPainter::TabBorderDarkColor() { return clBtnText; }

TColor TcxUltraFlatLookAndFeelPainter::FilterDropDownButtonBorderColor(TcxButtonState AState) {
  return AState == cxbsNormal ? clBtnShadow : clHighlight;
}

// The central source of hot and pressed fills: filter buttons, navigator buttons, header sections
// and breadcrumb buttons all ask here, so a change shows in each of them. Other states keep the
// inherited colour.
TColor TcxUltraFlatLookAndFeelPainter::ButtonColor(TcxButtonState AState) {
  switch (AState) {
    case cxbsHot:
      return GetLightSelColor();
    case cxbsPressed:
      return GetLightDownedSelColor();
    default:
      return inherited::ButtonColor(AState);
  }
}

// Unlike ButtonColor there is no inherited fallback: states without a case of their own, such as
// disabled and cxbsDefault, get the face colour.
TColor TcxUltraFlatLookAndFeelPainter::RadioButtonBodyColor(TcxButtonState AState) {
  switch (AState) {
    case cxbsNormal:
      return clWindow;
    case cxbsHot:
      return GetLightSelColor();
    case cxbsPressed:
      return GetLightDownedSelColor();
    default:
      return clBtnFace;
  }
}

TColor TcxUltraFlatLookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor) {
  return AState == cxbsPressed ? clHighlightText : inherited::ButtonSymbolColor(AState, ADefaultColor);
}

// The focus rectangle sits three pixels inside the button. A button of six pixels or less in
// either direction would leave nothing, so the full R is returned instead: 20 by 6 shrinks to a
// height of 0 and falls back, while 20 by 7 keeps a height of 1.
TRect TcxUltraFlatLookAndFeelPainter::ButtonFocusRect(TcxCanvas* /*ACanvas*/, const TRect& R) {
  TRect Result = cxRectInflate(R, -3);
  return cxRectIsEmpty(Result) ? R : Result;
}

// A side shared with a left or upper neighbour is dropped because that neighbour already draws its
// own right or bottom line. DrawHeaderBorder adds right and bottom every time, so the shared line
// is drawn once instead of twice.
TcxBorders TcxUltraFlatLookAndFeelPainter::HeaderBorders(TcxNeighbors ANeighbors) {
  TcxBorders Result = inherited::HeaderBorders(ANeighbors);
  if (ANeighbors.Contains(nLeft)) Result -= bLeft;
  if (ANeighbors.Contains(nTop)) Result -= bTop;
  return Result;
}

TColor TcxUltraFlatLookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  return AHighlighted ? clHighlight : inherited::GetSplitterOuterColor(AHighlighted);
}

// Only the thickness is forced to one pixel: the height of a horizontal splitter or the width of a
// vertical one. The other dimension stays as inherited.
TSize TcxUltraFlatLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  TSize Result = inherited::GetSplitterSize(AHorizontal);
  if (AHorizontal)
    Result.cy = 1;
  else
    Result.cx = 1;
  return Result;
}

TPoint TcxUltraFlatLookAndFeelPainter::FilterCloseButtonSize() {
  TPoint Result = inherited::FilterCloseButtonSize();
  Result.Y += 1;
  return Result;
}

TColor TcxUltraFlatLookAndFeelPainter::DropDownListBoxItemTextColor(bool /*ASelected*/) { return clMenuText; }

// The TRect carries four separate margins, not a position. A first button has one unit less on the
// left and a last one less on the right, the same sides on which DrawBreadcrumbEditButton omits
// the border. The unit is subtracted before scaling, so it grows with the DPI: a first button gets
// 2,3,3,3 at 96 DPI and 3,5,5,5 at 144.
TRect TcxUltraFlatLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  return TRect{ScaledToDPI(3 - Integer(AIsFirst)), ScaledToDPI(3), ScaledToDPI(3 - Integer(AIsLast)), ScaledToDPI(3)};
}

TSize TcxUltraFlatLookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape /*AShape*/) { return TSize{1, 1}; }

// Bevels use a single colour in this look, so the second one is returned as clNone.
void TcxUltraFlatLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  AColor1 = clBtnShadow;
  AColor2 = clNone;
}

// TColor holds red in its lowest byte, so 0xFF9933 means red 0x33, green 0x99 and blue 0xFF: a
// blue, not the orange that web notation would suggest.
TColor TcxUltraFlatLookAndFeelPainter::ToggleSwitchToggleColor(bool AChecked) {
  return AChecked ? TColor(0xFF9933) : TColor(0xC8C8C8);
}

// ---------------------------------------------------------------------------
// Ultra-flat painter: drawing
void TcxUltraFlatLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool /*AIsVertical*/) {
  ACanvas->FillRect(R, clBtnShadow);
}

// The state is told by colour alone, in single-colour frames. Note that cxbsDefault is a button
// state with its own case, two frames deep, while the default label catches the states not listed,
// hot and pressed among them.
void TcxUltraFlatLookAndFeelPainter::DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  switch (AState) {
    case cxbsDefault:
      ACanvas->FrameRect(R, clWindowFrame);
      ACanvas->FrameRect(cxRectInflate(R, -1), clWindowFrame);
      break;
    case cxbsNormal:
      ACanvas->FrameRect(R, clBtnText);
      break;
    case cxbsDisabled:
      ACanvas->FrameRect(R, clBtnShadow);
      break;
    default:
      ACanvas->FrameRect(R, clHighlight);
      break;
  }
}

// This version paints the button itself instead of calling DrawButton, so it has to turn clDefault
// into the face colour on its own. The clip exclusion again comes last, so that it doesn't block
// the drawing above it.
void TcxUltraFlatLookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                      TColor AColor) {
  ACanvas->FrameRect(R, clBtnShadow);
  ACanvas->FillRect(cxRectInflate(R, -1), AColor == clDefault ? clBtnFace : AColor);
  DrawExpandButtonCross(ACanvas, cxRectInflate(R, -1), AExpanded, clBtnText);
  ACanvas->ExcludeClipRect(R);
}

void TcxUltraFlatLookAndFeelPainter::DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  ACanvas->FrameRect(R, clBtnText);
  ACanvas->FrameRect(cxRectInflate(R, -1), CheckButtonColor(AState, cbsChecked));
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors /*ANeighbors*/,
                                                      TcxBorders ABorders) {
  // Multiplying two border sets gives their intersection. Left and top are kept only if requested,
  // while right and bottom are added in any case: a request for bTop alone draws top, right and
  // bottom. The neighbours can be ignored here because HeaderBorders has already removed the sides
  // they share.
  TcxBorders Borders = ABorders * TcxBorders{bLeft, bTop};
  Borders += bRight;
  Borders += bBottom;
  ACanvas->FrameRect(R, clBtnText, 1, Borders);
}

// The content gets the full ABounds, but the border is drawn one pixel further in, so a one-pixel
// rim outside the border belongs to the content. The text area shrinks by the same amount. The
// border comes second so that it lies on top of what DrawContent paints there.
void TcxUltraFlatLookAndFeelPainter::DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds,
                                                  const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                                                  TcxBorders ABorders, TcxButtonState AState,
                                                  TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                  bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                  const TcxDrawBackgroundEvent& AOnDrawBackground) {
  DrawContent(ACanvas, ABounds, cxRectInflate(ATextAreaBounds, -1), AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
              AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false);
  DrawHeaderBorder(ACanvas, cxRectInflate(ABounds, -1), ANeighbors, ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R,
                                                                    TcxBorders ABorders, TcxButtonState AState) {
  ACanvas->FrameRect(R, AState == cxbsDisabled ? clBtnShadow : clBlack, 1, ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionContent(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxButtonState AState,
    TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // Only these three states replace the caller's background. Normal and cxbsDefault sections keep
  // ABkColor, so a custom section colour gives way while the section is hot, pressed or disabled.
  bool Marked = AState == cxbsHot || AState == cxbsPressed || AState == cxbsDisabled;
  ACanvas->FillRect(ABounds, Marked ? ButtonColor(AState) : ABkColor);
  ACanvas->Font()->SetColor(ATextColor);
  DrawHeaderControlSectionText(ACanvas, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                               AShowEndEllipsis, AText, AFont, ATextColor);
}

void TcxUltraFlatLookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrow(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TcxUltraFlatLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R,
                                                            bool AAscendingSorting) {
  DrawSummarySortingArrow(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) {
  DrawFooterBorderEx(ACanvas, R, {bRight, bBottom});
}

// Colour and thickness both come from the footer separator getters, so overriding those changes
// the footer border without touching this code.
void TcxUltraFlatLookAndFeelPainter::DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders) {
  ACanvas->FrameRect(R, FooterSeparatorColor(), FooterSeparatorSize(), ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, FooterSeparatorColor());
}

// The border, fill and arrow colours are each looked up by AState, which lets this button react to
// the mouse where the flat one reacts only to a press. An active filter overrides the symbol
// colour with blue in every state.
void TcxUltraFlatLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R,
                                                              TcxButtonState AState, bool AIsFilterActive) {
  ACanvas->FrameRect(R, FilterDropDownButtonBorderColor(AState));
  ACanvas->FillRect(cxRectInflate(R, -1), ButtonColor(AState));
  DrawButtonArrow(ACanvas, cxRectInflate(R, -1), AIsFilterActive ? clBlue : ButtonSymbolColor(AState, clDefault));
}

// R is filled solid, so the caller must pass the strip of a single side and not the whole tab. One
// side is dark, the bottom for vertical tabs and the right for horizontal ones; the others take
// the lighter tab colour.
void TcxUltraFlatLookAndFeelPainter::DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder,
                                                   TcxBorders /*ABorders*/, bool AVertical) {
  TRect Rect = R;
  bool Dark = AVertical ? ABorder == bBottom : ABorder == bRight;
  // The dark right strip stops one pixel early, leaving its last row as it was: a strip reaching
  // down to 20 is filled only to 19. Vertical tabs get no such cut.
  if (Dark && !AVertical) Rect.Bottom -= TabBorderSize(AVertical);
  ACanvas->FillRect(Rect, Dark ? TabBorderDarkColor() : TabBorderHighlightColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                                  bool AVertical) {
  ACanvas->DrawComplexFrame(R, TabBorderHighlightColor(), TabBorderHighlightColor(), ABorders,
                            TabBorderSize(AVertical));
}

// Follows the same steps as the flat version, but the hot state is kept, so the buttons light up
// under the mouse, and the arrow is given the full R instead of an inset one.
void TcxUltraFlatLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                       TcxScrollBarPart APart, TcxButtonState AState) {
  if (cxRectIsEmpty(R) || (APart == sbpThumbnail && AState == cxbsDisabled)) return;
  switch (APart) {
    case sbpLineUp:
    case sbpLineDown:
    case sbpThumbnail:
      DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault, false, false, cxbpButton);
      if (APart != sbpThumbnail) DrawScrollBarArrow(ACanvas, R, AState, GetArrowDirection(AHorizontal, APart));
      break;
    case sbpPageUp:
    case sbpPageDown:
      cxFillScrollBarTrack(ACanvas, R, AState == cxbsPressed);
      break;
    default:
      break;
  }
}

void TcxUltraFlatLookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                                          const TRect& AArrowRect,
                                                                          bool AIsNextButton, TcxButtonState AState) {
  ACanvas->FillRect(ARect, clBtnFace);
  // One side is left open: the right one for a next button, the left one otherwise.
  TcxBorders Borders = AIsNextButton ? TcxBorders{bLeft, bTop, bBottom} : TcxBorders{bTop, bRight, bBottom};
  ACanvas->FrameRect(ARect, AState == cxbsHot ? TabBorderHighlightColor() : TabBorderDarkColor(), 1, Borders);
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton, ButtonSymbolColor(AState, clDefault));
}

void TcxUltraFlatLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R,
                                                                  TcxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState, AState == cxbsHot || AState == cxbsPressed);
}

// The same colour is passed for both lines, so the splitter shows no light and dark side as it
// does in the flat look.
void TcxUltraFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R,
                                                                 const TcxViewParams& AViewParams,
                                                                 bool AIsHorizontal) {
  TRect Rect = R;
  cxDrawSchedulerSplitterLines(ACanvas, Rect, AIsHorizontal, DefaultSchedulerBorderColor(),
                               DefaultSchedulerBorderColor());
  ACanvas->FillRect(Rect, AViewParams);
}

void TcxUltraFlatLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                       TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                       TcxBorders ABorders) {
  ACanvas->FrameRect(R, AEnabled ? clHighlight : clBtnShadow, 1, ABorders, true);
}

void TcxUltraFlatLookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clWindowText);
}

// One pen colour serves both lines, so the thumb gets a uniform outline; the shadow line is again
// left out and empty lists are skipped.
void TcxUltraFlatLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                                                   const TPoints& /*AShadowPolyLine*/,
                                                                   const TPoints& ADarkPolyLine) {
  ACanvas->Pen()->SetColor(clWindowText);
  if (!ALightPolyLine.empty()) ACanvas->Polyline(ALightPolyLine.data(), Integer(ALightPolyLine.size()));
  if (!ADarkPolyLine.empty()) ACanvas->Polyline(ADarkPolyLine.data(), Integer(ADarkPolyLine.size()));
}

void TcxUltraFlatLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clWindowText);
}

void TcxUltraFlatLookAndFeelPainter::DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R) {
  // A system colour such as clBtnShadow is an index, not a colour value, so it must be resolved
  // before its red, green and blue parts can be read.
  TColor C = ColorToRGB(clBtnShadow);
  // Moves a channel one third of the way to 255, in integer arithmetic: 160 gives 160 + 95 / 3 =
  // 191. The result can't exceed 255, and 255 itself stays unchanged.
  auto Lighten = [](Integer V) { return V + (255 - V) / 3; };
  ACanvas->FillRect(R, TColor(RGB(Lighten(GetRValue(C)), Lighten(GetGValue(C)), Lighten(GetBValue(C)))));
}

void TcxUltraFlatLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                         TColor ABackgroundColor) {
  bool Plain = AState == cxbsNormal || AState == cxbsDisabled;
  // A normal or disabled button still paints its frame, in the background colour. It looks
  // borderless, yet this wipes off the highlight frame left from a hot state, and the fill keeps
  // the same size in every state.
  ACanvas->FrameRect(R, Plain ? ABackgroundColor : BorderHighlightColor());
  ACanvas->FillRect(cxRectInflate(R, -1), ButtonColor(AState));
}

void TcxUltraFlatLookAndFeelPainter::DrawNavigatorBorder(TcxCanvas* ACanvas, const TRect& R, bool ASelected) {
  ACanvas->FrameRect(R, ASelected ? BorderHighlightColor() : clBtnShadow, 1, cxBordersAll, true);
}

// With borders, two one-pixel frames are drawn and R shrinks after each, so the window colour
// starts two pixels in. Without them the fill covers the whole of ARect.
void TcxUltraFlatLookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                                   bool AHasBorders) {
  TRect R = ARect;
  if (AHasBorders) {
    ACanvas->FrameRect(R, clBtnShadow);
    R = cxRectInflate(R, -1);
    ACanvas->FrameRect(R, clBtnHighlight);
    R = cxRectInflate(R, -1);
  }
  ACanvas->FillRect(R, clWindow);
}

// The selection runs across the gutter as well, since its rectangle is ignored. The frame follows
// the fill, which would otherwise cover it.
void TcxUltraFlatLookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect,
                                                                  const TRect& /*AGutterRect*/) {
  ACanvas->FillRect(ARect, GetLightColor(254, 30, 72));
  ACanvas->FrameRect(ARect, clHighlight);
}

void TcxUltraFlatLookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                                  const TRect& AGutterRect) {
  // The line is one pixel high at the middle, rounded down: a Top of 10 and a Bottom of 15 put it
  // in row 12. It begins four pixels right of the gutter and runs to the right edge of the item.
  Integer Y = (ARect.Top + ARect.Bottom) / 2;
  ACanvas->FillRect(TRect{AGutterRect.Right + 4, Y, ARect.Right, Y + 1}, clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FillRect(ARect, clBtnFace);
}

// Also used for the separator of the button area, which passes only bLeft, so the separator and
// the outer border change colour together when the edit is hot or focused.
void TcxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect,
                                                               TcxBorders ABorders, TdxBreadcrumbEditState AState) {
  bool Highlighted = AState == dxbcsFocused || AState == dxbcsHot;
  ACanvas->FrameRect(ARect, Highlighted ? clHighlight : clBtnShadow, 1, ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                                           TdxBreadcrumbEditState AState) {
  DrawBreadcrumbEditBorders(ACanvas, ARect, {bLeft}, AState);
}

void TcxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditCustomButton(TcxCanvas* ACanvas, const TRect& R,
                                                                    TdxBreadcrumbEditButtonState AState,
                                                                    TcxBorders ABorders) {
  // The breadcrumb state is translated through a table so that these buttons share their fills
  // with ordinary ones. The table is indexed directly, so it needs an entry for each breadcrumb
  // button state.
  ACanvas->FillRect(R, ButtonColor(BreadcrumbButtonStateToButtonState[AState]));
  // clNone stands for no frame and survives for normal and disabled buttons, which get the fill
  // alone.
  TColor Frame = clNone;
  if (AState == dxbcbsFocused)
    Frame = clBtnShadow;
  else if (AState == dxbcbsHot || AState == dxbcbsPressed)
    Frame = clHighlight;
  if (Frame != clNone) ACanvas->FrameRect(R, Frame, 1, ABorders);
}

// Idle buttons return at once and leave the background of the edit showing. Active ones are framed
// on the left and right only, without the outer side of the first and last button. A lone button
// is both, so its border set is empty and only the fill appears.
void TcxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                              TdxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                              bool AIsLast) {
  if (AState == dxbcbsNormal || AState == dxbcbsDisabled) return;
  TcxBorders Borders = {bLeft, bRight};
  if (AIsFirst) Borders -= bLeft;
  if (AIsLast) Borders -= bRight;
  DrawBreadcrumbEditCustomButton(ACanvas, ARect, AState, Borders);
}

// Inside an editor the button is painted in every state, though a normal or disabled one gets just
// the fill. Elsewhere an idle button is skipped, as in DrawBreadcrumbEditButton.
void TcxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                                      TdxBreadcrumbEditButtonState AState,
                                                                      bool AIsInEditor) {
  if (AIsInEditor || (AState != dxbcbsNormal && AState != dxbcbsDisabled))
    DrawBreadcrumbEditCustomButton(ACanvas, ARect, AState, {bLeft});
}

void TcxUltraFlatLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds,
                                                           TcxButtonState /*AState*/, bool AChecked) {
  ACanvas->FillRect(ABounds, ToggleSwitchToggleColor(AChecked));
  ACanvas->FrameRect(ABounds, AChecked ? clBlack : TColor(0xA0A0A0));
}

// The inherited thumb is drawn first and the black frame is then laid over it, two pixels inside
// its bounds; in the opposite order the thumb could cover the frame.
void TcxUltraFlatLookAndFeelPainter::DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds,
                                                           TcxButtonState AState) {
  inherited::DrawToggleSwitchThumb(ACanvas, ABounds, AState);
  ACanvas->FrameRect(cxRectInflate(ABounds, -2), clBlack);
}
