// The base painter's grid pieces: headers and sorting marks, header-control
// sections, footers, the filter and find panels, indicators, layout-view
// records, tabs, spreadsheet headers and galleries.
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxLookAndFeels.h"
#include "dxOffice11.h"

namespace {
// Supplies the default drawing and measuring for grid-like parts, with hooks that a look
// overrides. A typical drawing method leaves at once on an empty rectangle, calls a border hook,
// and then fills the area that a matching bounds method computes from the border size. Many border
// hooks are empty and many sizes are zero here, so the plain base gives borderless cells until a
// descendant overrides both. Drawing goes straight to the caller's canvas, whose pen, brush and
// font can be left changed, and the order of border, fill, text and image decides what stays
// visible.
constexpr Integer SortingMarkAreaWidth = 16;
// Replaces the normal mark width in touch mode; only the width of the area changes, not the size
// of the mark inside it.
constexpr Integer SortingTouchableMarkAreaWidth = 20;
constexpr Integer FilterActiveButtonWidth = 13;
constexpr Integer FilterActiveButtonHeight = 13;
constexpr Integer FilterCloseButtonWidth = 16;
constexpr Integer FilterCloseButtonHeight = 14;
constexpr Integer FilterDropDownButtonWidth = 15;
constexpr TColor dxGalleryBackgroundColor = 0xFFFFFF;
constexpr TColor dxGalleryBasicBackgroundColor = 0x582801;
constexpr TColor dxGalleryFocusRectColor = 0xCEA27D;
constexpr TColor dxGalleryMouseHoverFrameRectColor = 0xFBD6B8;
constexpr TColor ColorGalleryHotColor = 0x3694F2;
constexpr TColor ColorGalleryInnerColor = 0x94E2FF;
constexpr TColor ColorGalleryCheckedColor = 0x1048EF;
constexpr TColor ColorGalleryPressedColor = 0x0022EF;
// A funnel 6 x 6 pixels.
constexpr TPoint GlyphPattern[] = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 3}, {3, 3}, {3, 5},
                                   {2, 5}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 0}};

// The connected outline of a sorting triangle (see DrawSortingArrow).
void DrawSortingTriangle(TcxCanvas* ACanvas, Integer X, Integer Y, Integer W, Integer H, TColor AColor1,
                         TColor AColor2, bool AAscendingSorting) {
  // S turns the same six points upside down. Y is the row of the tip in both cases: the base lies
  // below it when ascending (S = 1) and above it when descending (S = -1).
  const Integer S = AAscendingSorting ? 1 : -1;
  // A is the reach to the right of X and B the reach to the left. An even width has two middle
  // columns, so B is one less: width 8 gives A = 4 and B = 3, columns X - 3 to X + 4, while width
  // 7 gives 3 and 3.
  const Integer A = W / 2, B = W % 2 == 0 ? A - 1 : A;
  // The path runs up the right side, down again, along the base, up the left side and back down.
  // For X = 7, Y = 6, W = 8, H = 7 ascending, the points are (11,11), (8,6), (11,12), (4,12),
  // (7,6) and (4,13). The last point goes one row past the base for an even width, because a line
  // leaves out its end pixel; an odd width stops on the base row.
  const TPoint P[] = {{X + A, Y + (H - 2) * S}, {X + A - B, Y},           {X + A, Y + (H - 1) * S},
                      {X - B, Y + (H - 1) * S}, {X, Y},                   {X - B, Y + (H - (W % 2)) * S}};
  ACanvas->Pen()->SetColor(AColor2);
  ACanvas->MoveTo(P[0].X, P[0].Y);
  for (Integer I = 1; I < 6; ++I) {
    // AColor2 draws the right side and AColor1 the left. The base takes AColor1 when it is the top
    // edge (descending, switch at 3) and AColor2 when it is the bottom edge (ascending, switch at
    // 4), so the shading suggests the same light direction both ways.
    if ((!AAscendingSorting && I == 3) || (AAscendingSorting && I == 4)) ACanvas->Pen()->SetColor(AColor1);
    ACanvas->LineTo(P[I].X, P[I].Y);
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Headers
void TcxCustomLookAndFeelPainter::DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                             TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                             TFont* AFont, TColor ATextColor, TColor ABkColor,
                                             const TcxDrawBackgroundEvent& AOnDrawBackground, bool /*AIsLast*/,
                                             bool /*AIsGroup*/) {
  // An empty rectangle ends the call before the border hook, so overrides of DrawHeaderBorder are
  // not reached with one from here.
  if (cxRectIsEmpty(ABounds)) return;
  DrawHeaderBorder(ACanvas, ABounds, ANeighbors, ABorders);
  // The content area is reduced by the borders, but the text rectangle goes on exactly as the
  // caller gave it, so the caller must already have left room for borders and sorting marks.
  // AOnDrawBackground travels along to DrawContent.
  DrawContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState, AAlignmentHorz,
              AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground,
              false);
}

// Drops through to DrawHeader with both trailing flags false. A look that overrides only
// DrawHeader therefore changes this path too.
void TcxCustomLookAndFeelPainter::DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                               TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                               TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                               TFont* AFont, TColor ATextColor, TColor ABkColor,
                                               const TcxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false, false);
}

// Empty because the base border size is 0; a look that reports a larger size has to paint those
// pixels here, as the content fill does not reach them.
void TcxCustomLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                   TcxNeighbors /*ANeighbors*/, TcxBorders /*ABorders*/) {}

// Works on the pixels already on the canvas, so the header must be drawn first. Inverting the same
// bounds a second time brings the earlier picture back.
void TcxCustomLookAndFeelPainter::DrawHeaderPressed(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (cxRectIsEmpty(ABounds)) return;
  ACanvas->InvertRect(ABounds);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSection(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors /*ANeighbors*/,
    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  if (cxRectIsEmpty(ABounds)) return;
  DrawHeaderControlSectionBorder(ACanvas, ABounds, ABorders, AState);
  // The content is inset for the border, while the text rectangle stays in the caller's
  // coordinates and is shifted later, in the content method.
  DrawHeaderControlSectionContent(ACanvas, HeaderControlSectionContentBounds(ABounds, AState), ATextAreaBounds,
                                  AState, AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                                  ATextColor, ABkColor);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                 TcxBorders /*ABorders*/, TcxButtonState /*AState*/) {}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionContent(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxButtonState AState,
    TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  if (cxRectIsEmpty(ABounds)) return;
  // The fill must come before the text, which is drawn with a clear brush and relies on this
  // background.
  ACanvas->FillRect(ABounds, ABkColor);
  // Only the text moves in the pressed state, by one pixel right and down; the filled area stays
  // where it is.
  DrawHeaderControlSectionText(ACanvas, HeaderControlSectionTextAreaBounds(ATextAreaBounds, AState), AState,
                               AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                               ATextColor);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionText(TcxCanvas* ACanvas, const TRect& ATextAreaBounds,
                                                               TcxButtonState AState, TAlignment AAlignmentHorz,
                                                               TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                               bool AShowEndEllipsis, const String& AText,
                                                               TFont* AFont, TColor ATextColor) {
  // Leaves before the brush, font or colour is touched, so a section without text does not alter
  // the canvas state here.
  if (AText.empty() || cxRectIsEmpty(ATextAreaBounds)) return;
  const Integer Flags = cxContentTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis);
  // With a clear brush the text does not paint a box behind its letters. That matters most for
  // disabled text, where the second pass would otherwise wipe out the first.
  ACanvas->Brush()->SetStyle(bsClear);
  // A null font means the text uses whatever font the canvas holds at that moment.
  if (AFont) ACanvas->SetFont(AFont);
  if (AState == cxbsDisabled) {
    // Disabled text is drawn twice for an engraved effect: a light copy one pixel right and down,
    // then the shadow-coloured copy at the true position by the common call below. The light copy
    // has to come first so that the dark one lies on top.
    ACanvas->Font()->SetColor(clBtnHighlight);
    ACanvas->DrawTexT(AText, cxRectOffset(ATextAreaBounds, 1, 1), Flags);
    ACanvas->Font()->SetColor(clBtnShadow);
  } else
    ACanvas->Font()->SetColor(ATextColor);
  ACanvas->DrawTexT(AText, ATextAreaBounds, Flags);
  // The brush is set to solid, not to its earlier style, so a caller that works with another style
  // has to set it again.
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawHeaderSeparator(TcxCanvas* ACanvas, const TRect& ABounds, Integer AIndentSize,
                                                      TColor AColor, const TcxViewParams& AViewParams) {
  if (cxRectIsEmpty(ABounds)) return;
  // Paints three pieces side by side: an indent on the left and one on the right in the view's own
  // style, and the separator colour between them. For a width of 100 and an indent of 10 they
  // cover 0 to 10, 90 to 100 and 10 to 90.
  ACanvas->FillRect(cxRectSetWidth(ABounds, AIndentSize), AViewParams);
  ACanvas->FillRect(cxRectSetRight(ABounds, ABounds.Right, AIndentSize), AViewParams);
  ACanvas->FillRect(cxRectInflate(ABounds, -AIndentSize, 0), AColor);
}

void TcxCustomLookAndFeelPainter::DrawSortingMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  bool /*AAscendingSorting*/) {}
void TcxCustomLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                         bool /*AAscendingSorting*/) {}

// Shows the same image for both directions and places it at the top left corner of R without
// centring, so the caller positions R. Without the shared image list nothing is drawn, in step
// with the zero size that SummaryValueSortingMarkSize then reports.
void TcxCustomLookAndFeelPainter::DrawSummaryValueSortingMark(TcxCanvas* ACanvas, const TRect& R,
                                                              bool /*AAscendingSorting*/) {
  if (cxRectIsEmpty(R) || !cxIndicatorImages) return;
  ACanvas->DrawImage(cxIndicatorImages, R.Left, R.Top, 6);
}

TcxBorders TcxCustomLookAndFeelPainter::HeaderBorders(TcxNeighbors /*ANeighbors*/) { return cxBordersAll; }
Integer TcxCustomLookAndFeelPainter::HeaderBorderSize() { return 0; }

// Grows the cell on sides where a border is wanted but the header does not own one. With a border
// size of 2 and no right border of its own, a right edge of 100 becomes 102; HeaderContentBounds
// then takes the 2 off again, so the content still reaches 100 and the border lies outside the
// cell. In this base class all sides are owned and nothing grows.
TRect TcxCustomLookAndFeelPainter::HeaderBounds(const TRect& ABounds, TcxNeighbors ANeighbors, TcxBorders ABorders) {
  const TcxBorders Own = HeaderBorders(ANeighbors);
  const Integer S = HeaderBorderSize();
  TRect Result = ABounds;
  if (ABorders.Contains(bLeft) && !Own.Contains(bLeft)) Result.Left -= S;
  if (ABorders.Contains(bTop) && !Own.Contains(bTop)) Result.Top -= S;
  if (ABorders.Contains(bRight) && !Own.Contains(bRight)) Result.Right += S;
  if (ABorders.Contains(bBottom) && !Own.Contains(bBottom)) Result.Bottom += S;
  return Result;
}

// Only sides named in ABorders are inset. Passing a different set here than to DrawHeaderBorder
// would leave a gap or cover a border.
TRect TcxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& ABounds, TcxBorders ABorders) {
  const Integer S = HeaderBorderSize();
  TRect Result = ABounds;
  if (ABorders.Contains(bLeft)) Result.Left += S;
  if (ABorders.Contains(bTop)) Result.Top += S;
  if (ABorders.Contains(bRight)) Result.Right -= S;
  if (ABorders.Contains(bBottom)) Result.Bottom -= S;
  return Result;
}

bool TcxCustomLookAndFeelPainter::HeaderDrawCellsFirst() { return true; }

// Font height plus a border above and below plus four pixels: a font of 13 with a border of 2
// gives 13 + 4 + 4 = 21. The touch adjustment then works on that sum in place, so it has to come
// last.
Integer TcxCustomLookAndFeelPainter::HeaderHeight(Integer AFontHeight) {
  Integer Result = AFontHeight + 2 * HeaderBorderSize() + 4;
  dxAdjustToTouchableSize(Result);
  return Result;
}

// A section has a one-pixel border size even though the base border method is empty, so without an
// override the outer pixel ring of the section keeps what was there before.
Integer TcxCustomLookAndFeelPainter::HeaderControlSectionBorderSize(TcxButtonState /*AState*/) { return 1; }

TRect TcxCustomLookAndFeelPainter::HeaderControlSectionTextAreaBounds(const TRect& ABounds, TcxButtonState AState) {
  return AState == cxbsPressed ? cxRectOffset(ABounds, 1, 1) : ABounds;
}

TRect TcxCustomLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& ABounds, TcxButtonState AState) {
  return cxRectInflate(ABounds, -HeaderControlSectionBorderSize(AState));
}

Integer TcxCustomLookAndFeelPainter::HeaderWidth(TcxCanvas* ACanvas, TcxBorders ABorders, const String& AText,
                                                 TFont* AFont) {
  // The text is measured with the canvas font, so the font has to be selected first. It stays
  // selected after the call, and a null font measures with the current one.
  if (AFont) ACanvas->SetFont(AFont);
  Integer Result = ACanvas->TextWidth(AText) + 4;
  if (ABorders.Contains(bLeft)) Result += HeaderBorderSize();
  if (ABorders.Contains(bRight)) Result -= HeaderBorderSize();
  return Result;
}

bool TcxCustomLookAndFeelPainter::IsHeaderHotTrack() { return false; }

// The width is fixed by touch mode, but the height comes from the virtual SortingMarkSize. In the
// base that height is 0, so a look gets a usable area only once it gives its mark a size.
TPoint TcxCustomLookAndFeelPainter::SortingMarkAreaSize() {
  return TPoint{cxIsTouchModeEnabled ? SortingTouchableMarkAreaWidth : SortingMarkAreaWidth, SortingMarkSize().Y};
}

TPoint TcxCustomLookAndFeelPainter::SortingMarkSize() { return TPoint{0, 0}; }
TPoint TcxCustomLookAndFeelPainter::SummarySortingMarkSize() { return TPoint{0, 0}; }

// Reports the size of one image, which is what the drawing method above puts on the canvas.
TPoint TcxCustomLookAndFeelPainter::SummaryValueSortingMarkSize() {
  if (!cxIndicatorImages) return TPoint{0, 0};
  return TPoint{cxIndicatorImages->Width(), cxIndicatorImages->Height()};
}

void TcxCustomLookAndFeelPainter::DrawSortingArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                                                   bool AAscendingSorting) {
  if (cxRectIsEmpty(R)) return;
  const TPoint S = SortingMarkSize();
  const Integer W = S.X, H = S.Y;
  // X is the middle column, or the left one of two. In a rectangle from 0 to 16 the centre is 8: a
  // width of 8 moves X to 7 and covers columns 4 to 11, a width of 7 keeps 8 and covers 5 to 11.
  Integer X = (R.Left + R.Right) / 2;
  if (W % 2 == 0) --X;
  // Y has to be the tip row, which is the top row for ascending and the bottom row for descending.
  // With R from 0 to 20 and H = 7 this gives 6 and 12, and both triangles fill rows 6 to 12, so
  // the mark does not jump when the direction changes.
  const Integer Y = AAscendingSorting ? (R.Top + R.Bottom - H) / 2 : (R.Top + R.Bottom + H) / 2 - 1;
  DrawSortingTriangle(ACanvas, X, Y, W, H, AColor1, AColor2, AAscendingSorting);
}

void TcxCustomLookAndFeelPainter::DrawSummarySortingArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                                          TColor AColor2, bool AAscendingSorting) {
  if (cxRectIsEmpty(R)) return;
  const TPoint S = SummarySortingMarkSize();
  // Two rows of the reported height belong to the bar above the triangle, so
  // SummarySortingMarkSize has to include them.
  const Integer W = S.X, H = S.Y - 2;
  Integer X = (R.Left + R.Right) / 2;
  if (W % 2 == 0) --X;
  const Integer A = W / 2, B = W % 2 == 0 ? A - 1 : A;
  ACanvas->Pen()->SetColor(AColor1);
  ACanvas->MoveTo(X - B, R.Top);
  // The end is one past X + A because a line leaves out its last pixel; the bar then has the same
  // columns as the triangle's base.
  ACanvas->LineTo(X + A + 1, R.Top);
  // A second row is drawn only when there are two colours, so a single-colour look gets a bar one
  // pixel thick.
  if (AColor2 != AColor1) {
    ACanvas->Pen()->SetColor(AColor2);
    ACanvas->MoveTo(X - B, R.Top + 1);
    ACanvas->LineTo(X + A + 1, R.Top + 1);
  }
  // Same centring as the plain arrow but two rows lower, to clear the bar at the top of R. For R
  // from 0 to 20 and H = 7 the tip is row 8 ascending and row 14 descending, and both cover rows 8
  // to 14.
  const Integer Y = AAscendingSorting ? (R.Top + R.Bottom - H) / 2 + 2 : (R.Top + R.Bottom + H) / 2 + 1;
  DrawSortingTriangle(ACanvas, X, Y, W, H, AColor1, AColor2, AAscendingSorting);
}

// ---------------------------------------------------------------------------
// Grid, image zoom, layout view, chart
void TcxCustomLookAndFeelPainter::DrawGroupByBox(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                 TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  DrawBackground(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

Integer TcxCustomLookAndFeelPainter::GridBordersOverlapSize() { return 0; }

// Rows without data take the group indent colour, so that they blend with the indent area; rows
// with data look like normal window content.
TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11ContentColor(bool AHasData) {
  return AHasData ? clWindow : dxOffice11GroupIndentColor;
}

TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11SeparatorColor() {
  return dxOffice11GroupRowSeparatorColor;
}

TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11TextColor() { return dxOffice11GroupRowTextColor; }
// Tied to the header rule, so overriding HeaderDrawCellsFirst changes the grid's order as well
// unless this method is overridden too.
bool TcxCustomLookAndFeelPainter::GridDrawHeaderCellsFirst() { return HeaderDrawCellsFirst(); }
TColor TcxCustomLookAndFeelPainter::PivotGridHeadersAreaColor() { return DefaultHeaderBackgroundColor(); }
TColor TcxCustomLookAndFeelPainter::PivotGridHeadersAreaTextColor() { return DefaultHeaderBackgroundTextColor(); }

void TcxCustomLookAndFeelPainter::DrawImageZoomInButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                        TcxButtonState AState) {
  // Borrowing the scroll bar part means a look that overrides DrawScrollBarPart restyles the zoom
  // buttons too. A change to the line-up or line-down part needs a check of these buttons.
  DrawScrollBarPart(ACanvas, true, ARect, sbpLineDown, AState);
}

void TcxCustomLookAndFeelPainter::DrawImageZoomOutButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                         TcxButtonState AState) {
  DrawScrollBarPart(ACanvas, true, ARect, sbpLineUp, AState);
}

TSize TcxCustomLookAndFeelPainter::GetImageZoomInButtonSize() { return TSize{20, 20}; }
TSize TcxCustomLookAndFeelPainter::GetImageZoomOutButtonSize() { return TSize{20, 20}; }

void TcxCustomLookAndFeelPainter::LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                     TcxBorders /*ABorders*/) {
  if (cxRectIsEmpty(ABounds)) return;
  switch (AState) {
    case cxbsHot:
      // The frame is drawn before a fill over the same bounds. It stays visible only if the last
      // argument, true, makes FrameRect shield its pixels from later drawing, so dropping that
      // argument or relying on the order alone would lose the frame.
      ACanvas->FrameRect(ABounds, clBtnShadow, 1, cxBordersAll, true);
      ACanvas->FillRect(ABounds, clGradientInactiveCaption);
      break;
    case cxbsPressed:
      ACanvas->FillRect(ABounds, DefaultSelectionColor());
      break;
    case cxbsDisabled:
      ACanvas->FillRect(ABounds, clInactiveCaption);
      break;
    default:
      ACanvas->FillRect(ABounds, DefaultGroupColor());
  }
}

void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds,
                                                              const TRect& /*ATextRect*/,
                                                              TcxGroupBoxCaptionPosition /*APosition*/,
                                                              TcxButtonState AState) {
  if (cxRectIsEmpty(ABounds)) return;
  // The border must come before the fill below for the same reason as in LayoutViewDrawItem: it
  // protects its own pixels. A hot caption gets the selection colour for both, and a disabled one
  // changes only the fill.
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, cxBordersAll);
  const TColor Color = AState == cxbsHot        ? DefaultSelectionColor()
                       : AState == cxbsDisabled ? TColor(clInactiveCaption)
                                                : DefaultGroupColor();
  ACanvas->FillRect(ABounds, Color);
}

void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordBorder(TcxCanvas* ACanvas, const TRect& ABounds,
                                                             TcxButtonState AState, TcxBorders ABorders) {
  if (cxRectIsEmpty(ABounds)) return;
  // Only the hot state changes the colour; pressed and disabled records keep the shadow-coloured
  // border. Callers fill the whole bounds after this, so the final true must stay.
  ACanvas->FrameRect(ABounds, AState == cxbsHot ? DefaultSelectionColor() : TColor(clBtnShadow), 1, ABorders, true);
}

void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                                              TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                              TcxButtonState AState, TcxBorders ABorders) {
  if (cxRectIsEmpty(ABounds)) return;
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, ABorders);
  // The record body looks the same in all states, since the state reaches only the border.
  ACanvas->FillRect(ABounds, DefaultGroupColor());
}

void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordExpandButton(TcxCanvas* ACanvas, const TRect& ABounds,
                                                                   TcxButtonState AState, bool AExpanded) {
  // The state and the expanded flag change places in this call, so keep an eye on the order when
  // editing either signature.
  DrawGroupExpandButton(ACanvas, ABounds, AExpanded, AState);
}

TRect TcxCustomLookAndFeelPainter::LayoutViewGetPadding(TcxLayoutElement /*AElement*/) { return cxNullRect; }
TRect TcxCustomLookAndFeelPainter::LayoutViewGetSpacing(TcxLayoutElement /*AElement*/) { return cxNullRect; }

Integer TcxCustomLookAndFeelPainter::LayoutViewRecordCaptionTailSize(TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return 0;
}

Integer TcxCustomLookAndFeelPainter::ChartToolBoxDataLevelInfoBorderSize() { return 1; }

// ---------------------------------------------------------------------------
// Footers
TcxBorders TcxCustomLookAndFeelPainter::FooterBorders() { return cxBordersAll; }
Integer TcxCustomLookAndFeelPainter::FooterBorderSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::FooterCellBorderSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::FooterCellOffset() { return 0; }
bool TcxCustomLookAndFeelPainter::FooterDrawCellsFirst() { return true; }
TColor TcxCustomLookAndFeelPainter::FooterSeparatorColor() { return clBtnShadow; }
Integer TcxCustomLookAndFeelPainter::FooterSeparatorSize() { return 1; }

// Insets all four sides, as a footer cell has no set of borders to choose from.
TRect TcxCustomLookAndFeelPainter::FooterCellContentBounds(const TRect& ABounds) {
  return cxRectInflate(ABounds, -FooterCellBorderSize());
}

// Builds on the content bounds, so a change of the cell border size moves the text as well. The
// additional two pixels keep the text off the border.
TRect TcxCustomLookAndFeelPainter::FooterCellTextAreaBounds(const TRect& ABounds) {
  return cxRectInflate(FooterCellContentBounds(ABounds), -2);
}

void TcxCustomLookAndFeelPainter::DrawFooterCell(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                                                 TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                 const String& AText, TFont* AFont, TColor ATextColor,
                                                 TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  if (cxRectIsEmpty(ABounds)) return;
  // Border and content both get the full cell, because DrawFooterCellContent does its own inset.
  // Passing it reduced bounds would inset the content twice.
  DrawFooterCellBorder(ACanvas, ABounds);
  DrawFooterCellContent(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont, ATextColor,
                        ABkColor, AOnDrawBackground);
}

void TcxCustomLookAndFeelPainter::DrawFooterCellContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                                        TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                        bool AMultiLine, const String& AText, TFont* AFont,
                                                        TColor ATextColor, TColor ABkColor,
                                                        const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // Footer cells carry no button state, and the end ellipsis is switched off, unlike headers,
  // where the caller decides.
  DrawContent(ACanvas, FooterCellContentBounds(ABounds), FooterCellTextAreaBounds(ABounds), 0, AAlignmentHorz,
              AAlignmentVert, AMultiLine, false, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, true);
}

void TcxCustomLookAndFeelPainter::DrawFooterBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}

// Stacks the separator on top and the border below it. With the base separator size of 1 and R
// starting at row 50, the separator takes row 50 and the border starts at row 51. The set of
// borders is ignored here, and a look that needs it overrides this method.
void TcxCustomLookAndFeelPainter::DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders /*ABorders*/) {
  if (cxRectIsEmpty(R)) return;
  const Integer S = FooterSeparatorSize();
  DrawFooterSeparator(ACanvas, cxRectSetHeight(R, S));
  DrawFooterBorder(ACanvas, cxRectSetTop(R, R.Top + S));
}

void TcxCustomLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}

void TcxCustomLookAndFeelPainter::DrawFooterContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                    const TcxViewParams& AViewParams) {
  if (!cxRectIsEmpty(ARect)) ACanvas->FillRect(ARect, AViewParams);
}

void TcxCustomLookAndFeelPainter::DrawFooterSeparator(TcxCanvas* ACanvas, const TRect& R) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FillRect(R, FooterSeparatorColor());
}

void TcxCustomLookAndFeelPainter::DrawFooterPanel(TcxCanvas* ACanvas, const TRect& ABounds,
                                                  const TcxViewParams& AViewParams, TcxBorders ABorders) {
  if (cxRectIsEmpty(ABounds)) return;
  // The narrowed clip keeps the fill and the borders inside the panel, and confining it to the
  // helper keeps it from affecting later drawing. The content goes first because it fills the full
  // bounds and would paint over the border.
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ABounds);
    DrawFooterContent(ACanvas, ABounds, AViewParams);
    DrawFooterBorderEx(ACanvas, ABounds, ABorders);
  });
}

// ---------------------------------------------------------------------------
// Filter and find panels
void TcxCustomLookAndFeelPainter::DrawFilterActivateButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                           bool AChecked) {
  DrawCheckButton(ACanvas, R, AState, AChecked);
}

void TcxCustomLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  // The button paints its face, so the cross has to follow it. The symbol's colour and state come
  // from virtual methods, which lets a look change the cross without redrawing the button.
  DrawSmallButton(ACanvas, R, AState);
  DrawButtonCross(ACanvas, R, ButtonSymbolColor(AState), ButtonSymbolState(AState));
}

void TcxCustomLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                           TcxButtonState /*AState*/, bool /*AIsFilterActive*/) {}

void TcxCustomLookAndFeelPainter::DrawFilterPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                  TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  DrawBackground(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

// Hot and pressed win over an active filter: the active colour shows only while the tag is in one
// of the remaining states. The frame and the glyph both ask here, so they match.
TColor TcxCustomLookAndFeelPainter::GetFilterSmartTagColor(TcxFilterSmartTagState AState, bool AIsFilterActive) {
  switch (AState) {
    case fstsHot:
      return 0x848484;
    case fstsPressed:
      return 0x303030;
    default:
      return AIsFilterActive ? 0xFF2600 : 0x909090;
  }
}

void TcxCustomLookAndFeelPainter::DrawFilterSmartTag(TcxCanvas* ACanvas, const TRect& R, TcxFilterSmartTagState AState,
                                                     bool AIsFilterActive) {
  if (cxRectIsEmpty(R)) return;
  // A clear brush makes Rectangle draw its outline only, so the header under the tag stays
  // visible. The brush is set to solid again after the glyph.
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->Pen()->SetColor(GetFilterSmartTagColor(AState, AIsFilterActive));
  ACanvas->Rectangle(R);
  DrawFilterSmartTagGlyph(ACanvas, R, AState, AIsFilterActive);
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawFilterSmartTagGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                          TcxFilterSmartTagState AState, bool AIsFilterActive) {
  if (cxRectIsEmpty(R)) return;
  // Places a 6 by 6 square in the middle of R, and the pattern is then shifted to its corner. In
  // the default 10 by 10 tag the square starts at 2, so the funnel covers pixels 2 to 7 both ways.
  const TRect Square = cxRectCenter(R, 6, 6);
  TPoint P[std::size(GlyphPattern)];
  for (size_t I = 0; I < std::size(GlyphPattern); ++I)
    P[I] = TPoint{GlyphPattern[I].X + Square.Left, GlyphPattern[I].Y + Square.Top};
  // Sets the pen itself, although DrawFilterSmartTag has just done so, so that the glyph can also
  // be drawn without the frame.
  ACanvas->Pen()->SetColor(GetFilterSmartTagColor(AState, AIsFilterActive));
  // The pattern ends at its first point, which closes the outline. The count comes from the array,
  // so points can be added to the pattern without a change here.
  ACanvas->Polyline(P, Integer(std::size(P)));
}

TPoint TcxCustomLookAndFeelPainter::FilterActivateButtonSize() {
  return TPoint{FilterActiveButtonWidth, FilterActiveButtonHeight};
}

TPoint TcxCustomLookAndFeelPainter::FilterCloseButtonSize() {
  return TPoint{FilterCloseButtonWidth, FilterCloseButtonHeight};
}

// Only the width is meaningful and only it is adjusted for touch. The height is 0, so a caller has
// to take it from the header or another source.
TPoint TcxCustomLookAndFeelPainter::FilterDropDownButtonSize() {
  Integer X = FilterDropDownButtonWidth;
  dxAdjustToTouchableSize(X);
  return TPoint{X, 0};
}

TSize TcxCustomLookAndFeelPainter::FilterSmartTagSize() { return TSize{10, 10}; }

void TcxCustomLookAndFeelPainter::DrawFindPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  DrawBackground(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

void TcxCustomLookAndFeelPainter::DrawFindPanelBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders) {
  // Shares the footer's separator and border, so a look that changes DrawFooterBorderEx changes
  // the find panel edge with it.
  DrawFooterBorderEx(ACanvas, R, ABorders);
}

// ---------------------------------------------------------------------------
// Tabs
void TcxCustomLookAndFeelPainter::DrawTab(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorders /*ABorders*/,
                                          const String& /*AText*/, TcxButtonState /*AState*/, bool /*AVertical*/,
                                          TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/,
                                          bool /*AShowPrefix*/) {}
void TcxCustomLookAndFeelPainter::DrawTabBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorder /*ABorder*/,
                                                TcxBorders /*ABorders*/, bool /*AVertical*/) {}
void TcxCustomLookAndFeelPainter::DrawTabsRoot(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorders /*ABorders*/,
                                               bool /*AVertical*/) {}
// Goes with the empty DrawTab: a look that draws whole tabs has to override both, or callers that
// ask here first will not use its DrawTab.
bool TcxCustomLookAndFeelPainter::IsDrawTabImplemented(bool /*AVertical*/) { return false; }
bool TcxCustomLookAndFeelPainter::IsTabHotTrack(bool /*AVertical*/) { return false; }
Integer TcxCustomLookAndFeelPainter::TabBorderSize(bool /*AVertical*/) { return 0; }

// ---------------------------------------------------------------------------
// Indicators
void TcxCustomLookAndFeelPainter::DrawIndicatorCustomizationMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->Pen()->SetColor(AColor);
  // Five lines two rows apart take nine rows, hence the 9. In a cell from 0 to 21 the first line
  // is at row 6 and the last at row 14.
  const Integer L = R.Left, Y0 = (R.Top + R.Bottom - 9) / 2;
  for (Integer Row = 0; Row < 5; ++Row) {
    const Integer Y = Y0 + 2 * Row;
    ACanvas->MoveTo(L + 5, Y);
    // Leaves five pixels on the left and three on the right, so the cell has to be more than eight
    // pixels wide for a line to appear as intended.
    ACanvas->LineTo(R.Right - 3, Y);
    // The first, third and fifth lines get a dot in front, which makes the mark look like a list
    // with sub-items.
    if (Row % 2 == 0) ACanvas->SetPixel(L + 3, Y, AColor);
  }
}

void TcxCustomLookAndFeelPainter::DrawIndicatorImage(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind) {
  if (AKind == ikNone || cxRectIsEmpty(R) || !cxIndicatorImages) return;
  // Centres the image in both directions. The index is one less than the kind because ikNone has
  // no image and has already been turned away above.
  ACanvas->DrawImage(cxIndicatorImages, (R.Left + R.Right - cxIndicatorImages->Width()) / 2,
                     (R.Top + R.Bottom - cxIndicatorImages->Height()) / 2, Integer(AKind) - 1);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind,
                                                    TColor AColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  if (cxRectIsEmpty(R)) return;
  // The cell background is a header without text, so R also serves as the text area. The borders
  // are those the look gives to a header with neighbours above and below, yet the drawing call
  // itself gets no neighbours.
  DrawHeader(ACanvas, R, R, {}, HeaderBorders({nTop, nBottom}), cxbsNormal, taLeftJustify, vaTop, false, false,
             String(), nullptr, clNone, AColor, AOnDrawBackground);
  // The image goes last, since the header fills the whole cell.
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItemEx(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind,
                                                      TColor AColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  if (cxRectIsEmpty(R)) return;
  // Differs from DrawIndicatorItem in two ways: it asks for all four borders and it goes through
  // DrawHeaderEx, which a look can override apart from DrawHeader.
  DrawHeaderEx(ACanvas, R, R, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaTop, false, false, String(), nullptr,
               clNone, AColor, AOnDrawBackground);
  DrawIndicatorImage(ACanvas, R, AKind);
}

bool TcxCustomLookAndFeelPainter::IndicatorDrawItemsFirst() { return true; }

// ---------------------------------------------------------------------------
// Spreadsheet
void TcxCustomLookAndFeelPainter::DrawSpreadSheetHeader(TcxCanvas* ACanvas, const TRect& ABounds,
                                                        const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                                                        TcxBorders ABorders, TcxButtonState AState,
                                                        TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                        bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                        TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                        const TcxDrawBackgroundEvent& AOnDrawBackground,
                                                        bool /*AIsLast*/, bool /*AIsGroup*/) {
  if (cxRectIsEmpty(ABounds)) return;
  // Calls the border and content steps directly and not DrawHeader, so a look that overrides
  // DrawHeader leaves spreadsheet headers as they are, while an override of DrawHeaderBorder
  // reaches both.
  DrawHeaderBorder(ACanvas, ABounds, ANeighbors, ABorders);
  // The hot state mixes the highlight colour into the header's own background, so a header with a
  // custom colour stays recognisable under the mouse. Other states keep the colour as given.
  const TColor Background = AState == cxbsHot ? dxGetMiddleRGB(ABkColor, clHighlight, 70) : ABkColor;
  DrawContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState, AAlignmentHorz,
              AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, Background, AOnDrawBackground,
              false);
}

TColor TcxCustomLookAndFeelPainter::SpreadSheetContentColor() { return clWindow; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetContentTextColor() { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetFrozenPaneSeparatorColor() { return clBlack; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetSelectionColor() { return DefaultSelectionColor(); }

// ---------------------------------------------------------------------------
// Galleries
TRect TcxCustomLookAndFeelPainter::GetGalleryGroupHeaderContentOffsets() { return TRect{7, 2, 7, 2}; }
TColor TcxCustomLookAndFeelPainter::GetGalleryGroupTextColor() { return clDefault; }

TColor TcxCustomLookAndFeelPainter::GetGalleryItemCaptionTextColor(const TdxGalleryItemViewState& /*AState*/) {
  return clWindowText;
}

TColor TcxCustomLookAndFeelPainter::GetGalleryItemDescriptionTextColor(const TdxGalleryItemViewState& /*AState*/) {
  return clGrayText;
}

TColor TcxCustomLookAndFeelPainter::GetGalleryItemImageFrameColor() { return clBtnShadow; }

void TcxCustomLookAndFeelPainter::DrawGalleryBackground(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (cxRectIsEmpty(ABounds)) return;
  ACanvas->FillRect(ABounds, dxGalleryBackgroundColor);
}

void TcxCustomLookAndFeelPainter::DrawGalleryGroupHeader(TcxCanvas* ACanvas, const TRect& ABounds) {
  // Paints only the background and borders: the text is empty and its area is null, so the caption
  // is left to the caller. DrawHeader does the check for empty bounds.
  DrawHeader(ACanvas, ABounds, cxNullRect, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false, false,
             String(), nullptr, clDefault, DefaultHeaderColor());
}

// Means the selection goes over the finished item. That works because the fill below is
// translucent; a look with an opaque selection needs the opposite answer.
bool TcxCustomLookAndFeelPainter::DrawGalleryItemSelectionFirst() { return false; }

void TcxCustomLookAndFeelPainter::DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R,
                                                           const TdxGalleryItemViewState& AViewState) {
  if (cxRectIsEmpty(R)) return;
  Byte Alpha;
  if (AViewState.Checked)
    Alpha = AViewState.Pressed ? 0x80 : AViewState.Hover ? 0x60 : 0x10;
  else
    Alpha = AViewState.Pressed ? 0x40 : AViewState.Hover ? 0x20 : 0;
  // Pressed outweighs hover, and a checked item is tinted more strongly than an unchecked one in
  // the same state. Checked with hover gives 0x60, or 96 of 255, about 38 percent; an unchecked
  // item at rest gives 0 and skips the fill. Focus plays no part, so an item that is only focused
  // gets a frame and no tint.
  if (Alpha != 0) dxGpFillRect(ACanvas->Handle(), R, dxGalleryBasicBackgroundColor, Alpha);
  // The choice runs focused, checked, pressed, hover, and the first match wins, so a focused item
  // has the same frame whether checked or not. clNone remains when nothing applies and stands for
  // no frame.
  TColor Frame = clNone;
  if (AViewState.Focused)
    Frame = dxGalleryFocusRectColor;
  else if (AViewState.Checked)
    Frame = dxGetColorTint(dxGalleryFocusRectColor, AViewState.Pressed ? -20 : AViewState.Hover ? 10 : 80);
  else if (AViewState.Pressed)
    Frame = dxGetColorTint(dxGalleryFocusRectColor, 20);
  else if (AViewState.Hover)
    Frame = dxGalleryMouseHoverFrameRectColor;
  // Drawn after the tint so that the two-pixel frame keeps its full colour.
  if (Frame != clNone) ACanvas->FrameRect(R, Frame, 2);
}

void TcxCustomLookAndFeelPainter::DrawGalleryItemImageFrame(TcxCanvas* ACanvas, const TRect& R) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FrameRect(R, GetGalleryItemImageFrameColor());
}

TColor TcxCustomLookAndFeelPainter::GetColorGalleryGlyphFrameColor() { return 0xE2E4E6; }

void TcxCustomLookAndFeelPainter::DrawColorGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R,
                                                                const TdxGalleryItemViewState& AViewState) {
  if (cxRectIsEmpty(R)) return;
  // An item with no state set keeps its plain look; past this point at least one frame colour
  // applies.
  if (!(AViewState.Checked || AViewState.Hover || AViewState.Pressed || AViewState.Focused)) return;
  // Checked comes before pressed, so pressing a checked item does not change its frame. An item
  // that is only focused takes the hot colour.
  const TColor Outer = AViewState.Checked   ? ColorGalleryCheckedColor
                       : AViewState.Pressed ? ColorGalleryPressedColor
                                            : ColorGalleryHotColor;
  ACanvas->FrameRect(R, Outer);
  // The second frame lies one pixel inside the first. No fill is used, so the colour sample itself
  // is not tinted by the selection.
  ACanvas->FrameRect(cxRectInflate(R, -1), ColorGalleryInnerColor);
}
