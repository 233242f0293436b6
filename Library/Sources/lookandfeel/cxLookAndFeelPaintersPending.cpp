// Neutral bodies for the painter operations whose base drawing and metrics
// are not written yet: they draw nothing, measure zero and leave colours to
// the control (clDefault). Each family gets its own source file, which
// replaces its part of this one.
#include "cxLookAndFeelPainters.h"

// Parameter names that a body does not use stay inside comments, so the signature documents itself
// without unused-parameter warnings. To use a parameter, uncomment its name and leave its type and
// position alone, since the definition must match the class declaration. These are ordinary
// non-inline members, so a second definition elsewhere breaks the link with a duplicate symbol:
// remove the body here in the same change that adds the real one.
void TcxCustomLookAndFeelPainter::DrawBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*ATransparent*/,
                                                 TColor /*ABackgroundColor*/, TBitmap* /*ABackgroundBitmap*/) {}
// No pixel changes, so whatever was on the canvas inside R stays visible. ACanvas is not
// dereferenced either, so this body imposes no requirement on the pointer or on the current brush,
// pen and clip state.
void TcxCustomLookAndFeelPainter::DrawButtonArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor*/) {}
// AOnDrawBackground is not invoked, even when the caller has assigned it, so a handler that paints
// a custom cell background does not run through this call. AText is not measured or clipped
// against ATextAreaBounds, which means an empty string and a long one give the same result.
void TcxCustomLookAndFeelPainter::DrawContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                              const TRect& /*ATextAreaBounds*/, Integer /*AState*/,
                                              TAlignment /*AAlignmentHorz*/, TcxAlignmentVert /*AAlignmentVert*/,
                                              bool /*AMultiLine*/, bool /*AShowEndEllipsis*/, const String& /*AText*/,
                                              TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/,
                                              const TcxDrawBackgroundEvent& /*AOnDrawBackground*/, bool /*AIsFooter*/) {
}
// The glyph is independent of DrawFilterSmartTag further down, which does not call this method.
// Supplying a glyph here changes nothing for callers of the whole tag until that method is also
// made to use it.
void TcxCustomLookAndFeelPainter::DrawFilterSmartTagGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                          TcxFilterSmartTagState /*AState*/, bool /*AIsFilterActive*/) {
}
// DrawSchedulerNavigationButton does not forward to this method, so the content step runs only for
// code that calls it directly. An AArrowRect taken from CalculateSchedulerNavigationButtonRects is
// all zeros, so a body written here has to cope with an empty arrow rectangle until that
// calculation has real results.
void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                       const TRect& /*AArrowRect*/,
                                                                       bool /*AIsNextButton*/,
                                                                       TcxButtonState /*AState*/) {}
// The result is a zero rectangle, not a copy of ABounds. For a cell at (10, 10, 110, 30) the
// caller gets (0, 0, 0, 0), whose width and height are both 0, so content laid out in it has no
// room and sits at the canvas origin instead of in the cell.
TRect TcxCustomLookAndFeelPainter::FooterCellContentBounds(const TRect& /*ABounds*/) { return {}; }
// This is computed independently of FooterCellContentBounds: neither calls the other. If one of
// them starts to return a real inset rectangle, the other keeps returning zeros, so change the two
// together to keep text inside the content area.
TRect TcxCustomLookAndFeelPainter::FooterCellTextAreaBounds(const TRect& /*ABounds*/) { return {}; }
TColor TcxCustomLookAndFeelPainter::GetFilterSmartTagColor(TcxFilterSmartTagState /*AState*/,
                                                           bool /*AIsFilterActive*/) {
  // The answer is the same for each tag state and for active and inactive filters. clDefault is a
  // VCL marker rather than a concrete RGB value, so code that needs actual colour components must
  // resolve it to a real colour first.
  return clDefault;
}
TRect TcxCustomLookAndFeelPainter::GetSeparatorBounds(const TRect& /*R*/, Integer /*AWidth*/, bool /*AIsVertical*/) {
  // Neither the position of R nor AWidth enters the result. With R = (0, 0, 100, 20) and AWidth =
  // 2 the caller still gets (0, 0, 0, 0), which agrees with SeparatorSize returning 0: no strip is
  // reserved for the separator.
  return {};
}
// There are two DrawArrow overloads, told apart by the third argument: an arrow direction selects
// this one, a button state selects the next. Neither calls the other, so behaviour added to one
// does not reach callers of the other.
void TcxCustomLookAndFeelPainter::DrawArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                            TcxArrowDirection /*AArrowDirection*/, TColor /*AColor*/) {}
// This overload takes the state and a border flag in place of a colour. ADrawBorder has no effect,
// because the body does not call DrawArrowBorder even when the flag is true.
void TcxCustomLookAndFeelPainter::DrawArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxButtonState /*AState*/,
                                            TcxArrowDirection /*AArrowDirection*/, bool /*ADrawBorder*/) {}
void TcxCustomLookAndFeelPainter::DrawArrowBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawCollapseArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor*/,
                                                    Integer /*ALineWidth*/) {}
// The scroll bar arrow is a separate entry point that shares no code with the DrawArrow overloads.
// DrawScrollBarPart does not route to it either, so each has to be given its own drawing.
void TcxCustomLookAndFeelPainter::DrawScrollBarArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                     TcxButtonState /*AState*/, TcxArrowDirection /*AArrowDirection*/) {
}
// A zero border size means that insetting by it changes nothing: a rectangle (0, 0, 50, 20) shrunk
// by 0 on each side is still (0, 0, 50, 20). This matches DrawBorder, which paints no frame. Raise
// the size only together with real border drawing, or callers will leave a gap that nothing fills.
Integer TcxCustomLookAndFeelPainter::BorderSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::SeparatorSize() { return 0; }
void TcxCustomLookAndFeelPainter::DrawBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
// AWidth is taken from the caller and not checked against GetContainerBorderWidth, which returns 0
// for every style. A body added here must therefore accept a width that differs from what that
// query reports, and must honour ABorders, since a caller may ask for some sides only.
void TcxCustomLookAndFeelPainter::DrawContainerBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                      TcxContainerBorderStyle /*AStyle*/, Integer /*AWidth*/,
                                                      TColor /*AColor*/, TcxBorders /*ABorders*/) {}
// DrawSeparator, near the end of the file, has the same parameters but does not call this method.
// Code placed here is reached only by direct calls until DrawSeparator is changed to delegate to
// it.
void TcxCustomLookAndFeelPainter::DoDrawSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AIsVertical*/) {}
// The size does not vary with the state, so a button keeps the same content area when it goes from
// normal to hot or pressed. If a replacement returns different sizes per state, content measured
// in one state may no longer fit in another.
Integer TcxCustomLookAndFeelPainter::ButtonBorderSize(TcxButtonState /*AState*/) { return 0; }
TColor TcxCustomLookAndFeelPainter::ButtonColor(TcxButtonState /*AState*/) { return clDefault; }
// ADefaultColor is not handed back. A caller that passes clRed still receives clDefault, so it has
// to treat clDefault as "no colour chosen here" and apply its own fallback afterwards.
// ButtonSymbolColor and DefaultCommandLinkTextColor behave the same way.
TColor TcxCustomLookAndFeelPainter::ButtonDescriptionTextColor(TcxButtonState /*AState*/, TColor /*ADefaultColor*/) {
  return clDefault;
}
// The focus rectangle comes back empty instead of being derived from R, so a focus frame drawn
// from it covers no area. The canvas is not consulted, and the result does not depend on the
// current font.
TRect TcxCustomLookAndFeelPainter::ButtonFocusRect(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) { return {}; }
TColor TcxCustomLookAndFeelPainter::ButtonSymbolColor(TcxButtonState /*AState*/, TColor /*ADefaultColor*/) {
  return clDefault;
}
// ButtonTextOffset and ButtonTextShift are both 0, so adding either to a text position leaves it
// where it was: text placed at x = 12 stays at x = 12. With a zero shift, a pressed button's
// caption does not move relative to its normal position.
Integer TcxCustomLookAndFeelPainter::ButtonTextOffset() { return 0; }
Integer TcxCustomLookAndFeelPainter::ButtonTextShift() { return 0; }
// The state passes through unchanged, which makes this the one query here that hands its argument
// back. Returning a fixed state instead would make every symbol look alike, for example showing a
// disabled button's symbol as if it were enabled.
TcxButtonState TcxCustomLookAndFeelPainter::ButtonSymbolState(TcxButtonState AState) { return AState; }
// The whole-button call does not break down into the border, colour and text helpers of this
// family: ButtonColor and DrawButtonBorder are not consulted. An AColor or ATextColor of clDefault
// is accepted without being resolved, because no argument is read.
void TcxCustomLookAndFeelPainter::DrawButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, const String& /*ACaption*/,
                                             TcxButtonState /*AState*/, bool /*ADrawBorder*/, TColor /*AColor*/,
                                             TColor /*ATextColor*/, bool /*AWordWrap*/, bool /*AIsToolButton*/,
                                             TcxButtonPart /*APart*/) {}
// With a zero right part, a drop-down button has no separate area for its arrow. For a button 80
// wide, subtracting this size leaves 80 for the main part and 0 for the drop-down part, so a split
// by this value never yields an arrow zone.
Integer TcxCustomLookAndFeelPainter::GetDropDownButtonRightPartSize() { return 0; }
TColor TcxCustomLookAndFeelPainter::DefaultCommandLinkTextColor(TcxButtonState /*AState*/, TColor /*ADefaultColor*/) {
  return clDefault;
}
void TcxCustomLookAndFeelPainter::DrawCommandLinkBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                            TcxButtonState /*AState*/, TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawCommandLinkGlyph(TcxCanvas* /*ACanvas*/, const TPoint& /*AGlyphPos*/,
                                                       TcxButtonState /*AState*/) {}
// Glyph size and margins are both zero, so a layout that adds them up reserves nothing around a
// command link's text. For a text block of 120 by 30, width 120 + 0 + 0 and height 30 + 0 + 0
// leave the block as it was.
TSize TcxCustomLookAndFeelPainter::GetCommandLinkGlyphSize() { return {}; }
TRect TcxCustomLookAndFeelPainter::GetCommandLinkMargins() { return {}; }
void TcxCustomLookAndFeelPainter::DrawButtonBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                   TcxButtonState /*AState*/) {}
// AExpanded does not alter the outcome, so expanded and collapsed items look the same through this
// call. DrawExpandButtonEx, which adds a state and a rotation angle, is separate: neither forwards
// to the other, and the group and small variants below are independent as well.
void TcxCustomLookAndFeelPainter::DrawExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AExpanded*/,
                                                   TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawExpandButtonEx(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                     TcxButtonState /*AState*/, bool /*AExpanded*/,
                                                     TcxRotationAngle /*ARotationAngle*/) {}
// This is an ordering answer for the caller, not a drawing call. It is constant, so the caller's
// choice of order cannot change between items or between repaints. Change it together with the
// expand button drawing that depends on the order.
bool TcxCustomLookAndFeelPainter::DrawExpandButtonFirst() { return false; }
void TcxCustomLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AExpanded*/,
                                                        TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AExpanded*/,
                                                        TColor /*ABorderColor*/, TColor /*AColor*/) {}
// The area size and the button size are both 0, which keeps the rule that the area is at least as
// large as the button inside it. Keep that relation when giving them real values: an area of 9
// with a button of 11 would leave the button sticking out by 2 pixels.
Integer TcxCustomLookAndFeelPainter::ExpandButtonAreaSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::ExpandButtonSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::GroupExpandButtonSize() { return 0; }
// A false answer means that hot tracking is not offered, so a caller that checks it first has no
// reason to repaint a button on mouse enter or leave. If a replacement draws a distinct hot state,
// this answer has to become true as well, or that state may never be requested.
bool TcxCustomLookAndFeelPainter::IsButtonHotTrack() { return false; }
// Every point is reported as outside, including one in the middle of R: with R = (0, 0, 16, 16)
// and P = (8, 8) the result is still false. That fits GroupExpandButtonSize being 0, since a
// button of no size cannot be hit. Real hit testing should use the same geometry as
// DrawGroupExpandButton.
bool TcxCustomLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& /*R*/, const TPoint& /*P*/) {
  return false;
}
Integer TcxCustomLookAndFeelPainter::SmallExpandButtonSize() { return 0; }
// AOnDrawBackground does not run, and ANeighbors and ABorders do not influence anything. AIsLast
// and AIsGroup are the two arguments that DrawHeaderEx lacks. The two methods do not call each
// other, so header drawing has to be supplied in both or one must be made to delegate.
void TcxCustomLookAndFeelPainter::DrawHeader(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                             const TRect& /*ATextAreaBounds*/, TcxNeighbors /*ANeighbors*/,
                                             TcxBorders /*ABorders*/, TcxButtonState /*AState*/,
                                             TAlignment /*AAlignmentHorz*/, TcxAlignmentVert /*AAlignmentVert*/,
                                             bool /*AMultiLine*/, bool /*AShowEndEllipsis*/, const String& /*AText*/,
                                             TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/,
                                             const TcxDrawBackgroundEvent& /*AOnDrawBackground*/, bool /*AIsLast*/,
                                             bool /*AIsGroup*/) {}
void TcxCustomLookAndFeelPainter::DrawHeaderEx(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                               const TRect& /*ATextAreaBounds*/, TcxNeighbors /*ANeighbors*/,
                                               TcxBorders /*ABorders*/, TcxButtonState /*AState*/,
                                               TAlignment /*AAlignmentHorz*/, TcxAlignmentVert /*AAlignmentVert*/,
                                               bool /*AMultiLine*/, bool /*AShowEndEllipsis*/, const String& /*AText*/,
                                               TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/,
                                               const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
// ABorders chooses sides and ANeighbors describes adjoining headers, but no side is drawn for any
// combination. HeaderBorders returns an empty set for every ANeighbors, so a caller that feeds its
// result straight into ABorders asks for no sides at all.
void TcxCustomLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                   TcxNeighbors /*ANeighbors*/, TcxBorders /*ABorders*/) {}
void TcxCustomLookAndFeelPainter::DrawHeaderPressed(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
// A header control section is not assembled from its parts here: the border, content and text
// methods that follow are not called from this one. A caller that wants a partial redraw can use
// them individually, and a real composite body would have to decide their order, normally
// background and border before text.
void TcxCustomLookAndFeelPainter::DrawHeaderControlSection(
    TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/, const TRect& /*ATextAreaBounds*/, TcxNeighbors /*ANeighbors*/,
    TcxBorders /*ABorders*/, TcxButtonState /*AState*/, TAlignment /*AAlignmentHorz*/,
    TcxAlignmentVert /*AAlignmentVert*/, bool /*AMultiLine*/, bool /*AShowEndEllipsis*/, const String& /*AText*/,
    TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/) {}
void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                 TcxBorders /*ABorders*/, TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionContent(
    TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/, const TRect& /*ATextAreaBounds*/, TcxButtonState /*AState*/,
    TAlignment /*AAlignmentHorz*/, TcxAlignmentVert /*AAlignmentVert*/, bool /*AMultiLine*/, bool /*AShowEndEllipsis*/,
    const String& /*AText*/, TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/) {}
// This text step takes only the text area and no background colour, unlike the content method
// above it. A body added here must therefore not assume that it can clear behind the text; the
// background has to be on the canvas before it is called.
void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionText(TcxCanvas* /*ACanvas*/, const TRect& /*ATextAreaBounds*/,
                                                               TcxButtonState /*AState*/, TAlignment /*AAlignmentHorz*/,
                                                               TcxAlignmentVert /*AAlignmentVert*/, bool /*AMultiLine*/,
                                                               bool /*AShowEndEllipsis*/, const String& /*AText*/,
                                                               TFont* /*AFont*/, TColor /*ATextColor*/) {}
// AViewParams arrives by const reference and is not read, so the separator does not depend on the
// view's font or colours. AIndentSize likewise has no effect, whatever its value or sign.
void TcxCustomLookAndFeelPainter::DrawHeaderSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                      Integer /*AIndentSize*/, TColor /*AColor*/,
                                                      const TcxViewParams& /*AViewParams*/) {}
// The three sorting mark methods do not share a body, and AAscendingSorting makes no visible
// difference in any of them. Each has a matching size query below that returns (0, 0), so layout
// reserves no room for a mark that is not drawn.
void TcxCustomLookAndFeelPainter::DrawSortingMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  bool /*AAscendingSorting*/) {}
void TcxCustomLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                         bool /*AAscendingSorting*/) {}
void TcxCustomLookAndFeelPainter::DrawSummaryValueSortingMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                              bool /*AAscendingSorting*/) {}
// The empty set says that a header has no borders on any side, whatever neighbours it has. Testing
// a particular side against the result is always false, so a caller that loops over the sides does
// nothing.
TcxBorders TcxCustomLookAndFeelPainter::HeaderBorders(TcxNeighbors /*ANeighbors*/) { return {}; }
Integer TcxCustomLookAndFeelPainter::HeaderBorderSize() { return 0; }
// The header rectangle is not adjusted for neighbours or borders; it is replaced with zeros. For
// ABounds = (0, 0, 100, 20) the result is (0, 0, 0, 0), so a caller must not take it as a slightly
// corrected version of its own rectangle.
TRect TcxCustomLookAndFeelPainter::HeaderBounds(const TRect& /*ABounds*/, TcxNeighbors /*ANeighbors*/,
                                                TcxBorders /*ABorders*/) {
  return {};
}
TRect TcxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& /*ABounds*/, TcxBorders /*ABorders*/) { return {}; }
bool TcxCustomLookAndFeelPainter::HeaderDrawCellsFirst() { return false; }
// AFontHeight does not contribute, so HeaderHeight(16) is 0 and not at least 16. A caller that
// sizes the header row from this value alone gets a row of no height; one that takes the larger of
// this and its own minimum ends up with its own minimum.
Integer TcxCustomLookAndFeelPainter::HeaderHeight(Integer /*AFontHeight*/) { return 0; }
Integer TcxCustomLookAndFeelPainter::HeaderControlSectionBorderSize(TcxButtonState /*AState*/) { return 0; }
// Text area and content area for a header control section are separate queries with the same
// parameters, and neither is derived from the other. When real insets are introduced, keep the
// text area inside the content area for each state.
TRect TcxCustomLookAndFeelPainter::HeaderControlSectionTextAreaBounds(const TRect& /*ABounds*/,
                                                                      TcxButtonState /*AState*/) {
  return {};
}
TRect TcxCustomLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& /*ABounds*/,
                                                                     TcxButtonState /*AState*/) {
  return {};
}
Integer TcxCustomLookAndFeelPainter::HeaderWidth(TcxCanvas* /*ACanvas*/, TcxBorders /*ABorders*/,
                                                 const String& /*AText*/, TFont* /*AFont*/) {
  // The canvas and font are not touched, so the call has no side effects such as changing the
  // canvas's selected font. The width is 0 for "A" and for a sentence alike, so an auto-width
  // column built on this result depends entirely on whatever minimum its caller applies.
  return 0;
}
bool TcxCustomLookAndFeelPainter::IsHeaderHotTrack() { return false; }
// Area size and mark size use TPoint as a pair of extents, with X as width and Y as height, rather
// than as a position. Both are (0, 0), so text next to the mark keeps the full header width: 100 -
// 0 leaves 100.
TPoint TcxCustomLookAndFeelPainter::SortingMarkAreaSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::SortingMarkSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::SummarySortingMarkSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::SummaryValueSortingMarkSize() { return {}; }
// The background is neither filled nor tiled from ABackgroundBitmap, so a null bitmap and a loaded
// one behave the same. Old pixels remain in ARect unless the caller clears them, and ATransparent
// makes no difference. DrawFilterPanel and DrawFindPanel take the same arguments and act alike.
void TcxCustomLookAndFeelPainter::DrawGroupByBox(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, bool /*ATransparent*/,
                                                 TColor /*ABackgroundColor*/, TBitmap* /*ABackgroundBitmap*/) {}
// With an overlap of 0, adjacent bordered cells are placed edge to edge: a cell ending at x = 50
// is followed by one starting at 50 - 0 = 50. A non-zero value would pull the next cell back over
// the previous border.
Integer TcxCustomLookAndFeelPainter::GridBordersOverlapSize() { return 0; }
// AHasData does not change the answer, so group rows with and without data are not told apart by
// colour. The three group row colours are fixed separately, and giving a real value to only one of
// them may put text on a background it was not chosen for.
TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11ContentColor(bool /*AHasData*/) { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11SeparatorColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GridGroupRowStyleOffice11TextColor() { return clDefault; }
bool TcxCustomLookAndFeelPainter::GridDrawHeaderCellsFirst() { return false; }
TColor TcxCustomLookAndFeelPainter::PivotGridHeadersAreaColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::PivotGridHeadersAreaTextColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawImageZoomInButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                        TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawImageZoomOutButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                         TcxButtonState /*AState*/) {}
// These image zoom sizes are distinct from GetZoomInButtonSize and GetZoomOutButtonSize later in
// the file, and neither pair calls the other. A size set for one kind of zoom button does not
// carry over to the other.
TSize TcxCustomLookAndFeelPainter::GetImageZoomInButtonSize() { return {}; }
TSize TcxCustomLookAndFeelPainter::GetImageZoomOutButtonSize() { return {}; }
void TcxCustomLookAndFeelPainter::LayoutViewDrawItem(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                     TcxButtonState /*AState*/, TcxBorders /*ABorders*/) {}
// The caption, border, content and expand button of a record are four independent calls, and none
// triggers another. A caller that wants a complete record makes all of them itself, so a body
// placed in one should not draw a part that another is responsible for.
void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordCaption(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                              const TRect& /*ATextRect*/,
                                                              TcxGroupBoxCaptionPosition /*APosition*/,
                                                              TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordBorder(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                             TcxButtonState /*AState*/, TcxBorders /*ABorders*/) {}
void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                              TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                              TcxButtonState /*AState*/, TcxBorders /*ABorders*/) {}
void TcxCustomLookAndFeelPainter::LayoutViewDrawRecordExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                                   TcxButtonState /*AState*/, bool /*AExpanded*/) {}
// AElement is ignored, so padding and spacing are zero on all four sides for every element kind.
// Nested elements therefore touch: an item 40 high followed by another starts the second at offset
// 40 + 0.
TRect TcxCustomLookAndFeelPainter::LayoutViewGetPadding(TcxLayoutElement /*AElement*/) { return {}; }
TRect TcxCustomLookAndFeelPainter::LayoutViewGetSpacing(TcxLayoutElement /*AElement*/) { return {}; }
Integer TcxCustomLookAndFeelPainter::LayoutViewRecordCaptionTailSize(TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return 0;
}
Integer TcxCustomLookAndFeelPainter::ChartToolBoxDataLevelInfoBorderSize() { return 0; }
// The empty set and the zero border sizes below it agree: no side has a border, and none takes up
// space. If FooterBorders starts to name sides, FooterBorderSize has to become non-zero too, or
// content is laid out on top of the lines.
TcxBorders TcxCustomLookAndFeelPainter::FooterBorders() { return {}; }
Integer TcxCustomLookAndFeelPainter::FooterBorderSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::FooterCellBorderSize() { return 0; }
Integer TcxCustomLookAndFeelPainter::FooterCellOffset() { return 0; }
bool TcxCustomLookAndFeelPainter::FooterDrawCellsFirst() { return false; }
TColor TcxCustomLookAndFeelPainter::FooterSeparatorColor() { return clDefault; }
// A separator size of 0 goes with DrawFooterSeparator drawing nothing, so stacked footer rows gain
// no extra height. Three rows of 20 with two separators take 3 * 20 + 2 * 0 = 60.
Integer TcxCustomLookAndFeelPainter::FooterSeparatorSize() { return 0; }
// The full cell call does not run DrawFooterCellBorder and DrawFooterCellContent, although they
// split the same job. AOnDrawBackground is not invoked here or in the content method. If this one
// is made to delegate, only one of the two levels should fire the event, or a handler paints
// twice.
void TcxCustomLookAndFeelPainter::DrawFooterCell(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                 TAlignment /*AAlignmentHorz*/, TcxAlignmentVert /*AAlignmentVert*/,
                                                 bool /*AMultiLine*/, const String& /*AText*/, TFont* /*AFont*/,
                                                 TColor /*ATextColor*/, TColor /*ABkColor*/,
                                                 const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterCellContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TAlignment /*AAlignmentHorz*/,
                                                        TcxAlignmentVert /*AAlignmentVert*/, bool /*AMultiLine*/,
                                                        const String& /*AText*/, TFont* /*AFont*/,
                                                        TColor /*ATextColor*/, TColor /*ABkColor*/,
                                                        const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
// This variant adds ABorders to choose sides, while DrawFooterBorder takes none. Neither calls the
// other, so a caller of the simple form does not pick up drawing that is added here.
void TcxCustomLookAndFeelPainter::DrawFooterBorderEx(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                     TcxBorders /*ABorders*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterContent(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                    const TcxViewParams& /*AViewParams*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawFilterActivateButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                           TcxButtonState /*AState*/, bool /*AChecked*/) {}
void TcxCustomLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                        TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                           TcxButtonState /*AState*/, bool /*AIsFilterActive*/) {}
void TcxCustomLookAndFeelPainter::DrawFilterPanel(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, bool /*ATransparent*/,
                                                  TColor /*ABackgroundColor*/, TBitmap* /*ABackgroundBitmap*/) {}
// The tag is not put together from DrawFilterSmartTagGlyph and GetFilterSmartTagColor, which sit
// near the top of the file. AIsFilterActive is passed to all three, and real bodies should treat
// it the same way so that glyph and background agree.
void TcxCustomLookAndFeelPainter::DrawFilterSmartTag(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                     TcxFilterSmartTagState /*AState*/, bool /*AIsFilterActive*/) {}
// The three button sizes are TPoint pairs while the smart tag size after them is a TSize, so
// extents are read as X and Y in one case and cx and cy in the other. All are zero, and a hit area
// built from them contains no point.
TPoint TcxCustomLookAndFeelPainter::FilterActivateButtonSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::FilterCloseButtonSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::FilterDropDownButtonSize() { return {}; }
TSize TcxCustomLookAndFeelPainter::FilterSmartTagSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawFindPanel(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, bool /*ATransparent*/,
                                                TColor /*ABackgroundColor*/, TBitmap* /*ABackgroundBitmap*/) {}
void TcxCustomLookAndFeelPainter::DrawFindPanelBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                      TcxBorders /*ABorders*/) {}
TColor TcxCustomLookAndFeelPainter::GetWindowContentTextColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawWindowContent(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
// R is a non-const reference, so a body may shrink it to the area left inside the border. Here it
// keeps its incoming value: (0, 0, 200, 150) stays (0, 0, 200, 150). That matches the border and
// client edge widths below, which are 0 for every style, and the two must stay in step.
void TcxCustomLookAndFeelPainter::DrawEditPopupWindowBorder(TcxCanvas* /*ACanvas*/, TRect& /*R*/,
                                                            TcxEditPopupBorderStyle /*ABorderStyle*/,
                                                            bool /*AClientEdge*/) {}
Integer TcxCustomLookAndFeelPainter::GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle /*AStyle*/) { return 0; }
Integer TcxCustomLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle /*AStyle*/) { return 0; }
// Of the popup border styles, the one without a border is reported, in line with the zero widths
// above. A style that has a border needs matching non-zero widths, since callers can ask for the
// style and the widths separately.
TcxPopupBorderStyle TcxCustomLookAndFeelPainter::PopupBorderStyle() { return pbsNone; }
TColor TcxCustomLookAndFeelPainter::GetHintBorderColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawHintBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                     TColor /*AColor*/) {}
TColor TcxCustomLookAndFeelPainter::ScreenTipGetDescriptionTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::ScreenTipGetTitleTextColor() { return clDefault; }
// The footer line takes no height, so a screen tip's footer follows its description directly: a
// description ending at y = 60 is followed by a footer at 60 + 0. ScreenTipDrawFooterLine paints
// nothing, so no line is lost in between.
Integer TcxCustomLookAndFeelPainter::ScreenTipGetFooterLineSize() { return 0; }
void TcxCustomLookAndFeelPainter::ScreenTipDrawBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
void TcxCustomLookAndFeelPainter::ScreenTipDrawFooterLine(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
// A caller can find out beforehand whether this call is of use: IsDrawTabImplemented returns false
// for both orientations. Until that answer changes, the caller is expected to draw the tab itself
// and not rely on this method for text, border or background.
void TcxCustomLookAndFeelPainter::DrawTab(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorders /*ABorders*/,
                                          const String& /*AText*/, TcxButtonState /*AState*/, bool /*AVertical*/,
                                          TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/,
                                          bool /*AShowPrefix*/) {}
void TcxCustomLookAndFeelPainter::DrawTabBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorder /*ABorder*/,
                                                TcxBorders /*ABorders*/, bool /*AVertical*/) {}
void TcxCustomLookAndFeelPainter::DrawTabsRoot(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxBorders /*ABorders*/,
                                               bool /*AVertical*/) {}
// This answer describes DrawTab and must change together with it. Returning true while DrawTab is
// empty would lead a caller that trusts it to skip its own drawing and show no tab; leaving it
// false after DrawTab is written would keep the new drawing unused by such a caller.
bool TcxCustomLookAndFeelPainter::IsDrawTabImplemented(bool /*AVertical*/) { return false; }
bool TcxCustomLookAndFeelPainter::IsTabHotTrack(bool /*AVertical*/) { return false; }
Integer TcxCustomLookAndFeelPainter::TabBorderSize(bool /*AVertical*/) { return 0; }
void TcxCustomLookAndFeelPainter::DrawIndicatorCustomizationMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                 TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawIndicatorImage(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                     TcxIndicatorKind /*AKind*/) {}
// AOnDrawBackground is not invoked for any AKind, and the item is not completed with
// DrawIndicatorImage. DrawIndicatorItemEx has an identical parameter list but is a separate entry
// point, so the two can diverge if only one is given a body.
void TcxCustomLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                    TcxIndicatorKind /*AKind*/, TColor /*AColor*/,
                                                    const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
void TcxCustomLookAndFeelPainter::DrawIndicatorItemEx(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                      TcxIndicatorKind /*AKind*/, TColor /*AColor*/,
                                                      const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
bool TcxCustomLookAndFeelPainter::IndicatorDrawItemsFirst() { return false; }
// There is no lower limit on the thumb length. For a caller that takes the larger of this value
// and the proportional length, a track of 100 showing 1 of 1000 lines gives 100 * 1 / 1000 = 0 in
// integer arithmetic, and max(0, 0) = 0, so such a caller needs its own floor.
Integer TcxCustomLookAndFeelPainter::ScrollBarMinimalThumbSize(bool /*AVertical*/) { return 0; }
void TcxCustomLookAndFeelPainter::DrawScrollBarBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                          bool /*AHorizontal*/) {}
// APart is not dispatched: the arrow parts do not reach DrawScrollBarArrow and the track does not
// reach DrawScrollBarBackground. GetArrowDirection, further down, is the helper that turns an
// orientation and a part into an arrow direction, and it is not used here.
void TcxCustomLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* /*ACanvas*/, bool /*AHorizontal*/, const TRect& /*R*/,
                                                    TcxScrollBarPart /*APart*/, TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawScrollBarSplitter(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                        TcxButtonState /*AState*/) {}
TSize TcxCustomLookAndFeelPainter::SizeGripSize() { return {}; }
// DrawSizeGrip does not call this method, and dxRotateSizeGrip at the end of the file does not
// call any drawing procedure. The grip step is reached only directly, so orientation by corner has
// to be handled by whoever connects the three.
void TcxCustomLookAndFeelPainter::DoDrawSizeGrip(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
void TcxCustomLookAndFeelPainter::DrawSizeGrip(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                               TColor /*ABackgroundColor*/, TdxCorner /*ACorner*/) {}
TSize TcxCustomLookAndFeelPainter::SliderButtonSize(TcxArrowDirection /*ADirection*/) { return {}; }
void TcxCustomLookAndFeelPainter::DrawSliderButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                   TcxArrowDirection /*ADirection*/, TcxButtonState /*AState*/) {}
// This returns its own zero size without asking DoGetSmallCloseButtonSize on the next line.
// Changing only that method leaves callers of SmallCloseButtonSize with (0, 0), so the public
// query has to be made to use it as well.
TSize TcxCustomLookAndFeelPainter::SmallCloseButtonSize() { return {}; }
TSize TcxCustomLookAndFeelPainter::DoGetSmallCloseButtonSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawSmallButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawSmallCloseButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                       TcxButtonState /*AState*/) {}
// ABounds, ATextRect and AArrowRect are references the caller may read afterwards. ABounds keeps
// its incoming value and the other two are overwritten, so stale or uninitialised contents do not
// survive. With ABounds = (0, 0, 20, 100) on entry, it is the same on return, and text and arrow
// are both (0, 0, 0, 0), whatever the two text sizes are.
void TcxCustomLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool /*AIsNextButton*/, bool /*ACollapsed*/,
                                                                          const TSize& /*APrevButtonTextSize*/,
                                                                          const TSize& /*ANextButtonTextSize*/,
                                                                          TRect& /*ABounds*/, TRect& ATextRect,
                                                                          TRect& AArrowRect) {
  ATextRect = TRect{};
  AArrowRect = TRect{};
}
// AArrows is a set, so a header may ask for several arrows or none; an empty set and a full one
// are treated alike here. The method does not hand the set on to DrawMonthHeaderArrows, and
// AOnDrawBackground is not invoked.
void TcxCustomLookAndFeelPainter::DrawMonthHeader(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                  const String& /*AText*/, TcxNeighbors /*ANeighbors*/,
                                                  const TcxViewParams& /*AViewParams*/, TcxArrowDirections /*AArrows*/,
                                                  Integer /*ASideWidth*/,
                                                  const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                             const TRect& /*AProgress*/,
                                                             const TcxViewParams& /*AViewParams*/,
                                                             bool /*ATransparent*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerGroup(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerGroupSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                              TColor /*ABackgroundColor*/,
                                                              const TcxDrawBackgroundEvent& /*AOnDrawBackground*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerMilestone(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
// AText, ATextRect and AArrowRect are accepted in the form that
// CalculateSchedulerNavigationButtonRects produces, but are not used. The content and arrow
// helpers are not called, so nothing depends on the rectangles having been calculated first.
void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                bool /*AIsNextButton*/, TcxButtonState /*AState*/,
                                                                const String& /*AText*/, const TRect& /*ATextRect*/,
                                                                const TRect& /*AArrowRect*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonArrow(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                     bool /*AIsNextButton*/, TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                               TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                              const TcxViewParams& /*AViewParams*/,
                                                              bool /*AIsHorizontal*/) {}
TRect TcxCustomLookAndFeelPainter::SchedulerEventProgressOffsets() { return {}; }
TColor TcxCustomLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool /*AIsNextButton*/,
                                                                       TcxButtonState /*AState*/,
                                                                       TColor /*ADefaultColor*/) {
  return clDefault;
}
// None of the three reference arguments is written, unlike in
// CalculateSchedulerNavigationButtonRects. Whatever the caller put into the borders, arrow size
// and text flag is still there on return, so they must be initialised before the call; reading an
// uninitialised one afterwards would be undefined.
void TcxCustomLookAndFeelPainter::SchedulerNavigationButtonSizes(bool /*AIsNextButton*/, TRect& /*ABorders*/,
                                                                 TSize& /*AArrowSize*/, bool& /*AHasTextArea*/) {}
void TcxCustomLookAndFeelPainter::DrawEditorButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                   TcxEditBtnKind /*AButtonKind*/, TcxButtonState /*AState*/,
                                                   TcxEditBtnPosition /*APosition*/) {}
// The glyph and the button face are drawn by separate calls, and DrawEditorButton does not call
// this one. AButtonKind is not examined, so each kind, including one that carries its own text or
// image, is treated the same.
void TcxCustomLookAndFeelPainter::DrawEditorButtonGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                        TcxEditBtnKind /*AButtonKind*/, TcxButtonState /*AState*/,
                                                        TcxEditBtnPosition /*APosition*/) {}
Integer TcxCustomLookAndFeelPainter::EditButtonTextOffset() { return 0; }
TSize TcxCustomLookAndFeelPainter::EditButtonSize() { return {}; }
TColor TcxCustomLookAndFeelPainter::EditButtonTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GetContainerBorderColor(bool /*AIsHighlightBorder*/) { return clDefault; }
// The width is 0 for each border style, so a container's client area equals its outer area. The
// colour query above still answers clDefault for such a border; with no width, that colour is not
// needed.
Integer TcxCustomLookAndFeelPainter::GetContainerBorderWidth(TcxContainerBorderStyle /*ABorderStyle*/) { return 0; }
TSize TcxCustomLookAndFeelPainter::ClockSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawClock(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, TDateTime /*ADateTime*/,
                                            TColor /*ABackgroundColor*/) {}
TSize TcxCustomLookAndFeelPainter::GetZoomInButtonSize() { return {}; }
TSize TcxCustomLookAndFeelPainter::GetZoomOutButtonSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawZoomInButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                   TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawZoomOutButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                    TcxButtonState /*AState*/) {}
TSize TcxCustomLookAndFeelPainter::GetBackButtonSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawBackButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                 TcxButtonState /*AState*/) {}
// R is a non-const reference, which lets a body report the area left after the header is drawn. It
// is not modified here, so a caller that goes on to place text in R uses its full original
// rectangle.
void TcxCustomLookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* /*ACanvas*/, TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawNavigatorBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*ASelected*/) {}
void TcxCustomLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                      TcxButtonState /*AState*/, TColor /*ABackgroundColor*/) {}
// AImageList is not dereferenced and AImageIndex is not range-checked, so a null list or an index
// of -1 has no effect in this body. Code that starts to draw from the list must check both itself
// before using them.
void TcxCustomLookAndFeelPainter::DrawNavigatorButtonGlyph(TcxCanvas* /*ACanvas*/, TCustomImageList* /*AImageList*/,
                                                           TImageIndex /*AImageIndex*/, const TRect& /*AGlyphRect*/,
                                                           bool /*AEnabled*/, bool /*AUserGlyphs*/) {}
// Because the answer is false and NavigatorBorderSize is 0, neighbouring navigator buttons neither
// share nor reserve a border. Three buttons of width 20 take 3 * 20 = 60, with no pixels added or
// taken away between them.
bool TcxCustomLookAndFeelPainter::NavigatorBorderOverlap() { return false; }
Integer TcxCustomLookAndFeelPainter::NavigatorBorderSize() { return 0; }
TRect TcxCustomLookAndFeelPainter::NavigatorButtonGlyphPadding() { return {}; }
TSize TcxCustomLookAndFeelPainter::NavigatorButtonGlyphSize() { return {}; }
TSize TcxCustomLookAndFeelPainter::NavigatorButtonMinSize() { return {}; }
// A pressed glyph is not displaced: adding (0, 0) to a glyph at (4, 4) keeps it at (4, 4). The
// pressed state has to be made visible by other means until this offset or the button drawing
// changes.
TPoint TcxCustomLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return {}; }
TColor TcxCustomLookAndFeelPainter::NavigatorButtonTextColor(TcxButtonState /*AState*/) { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawProgressBarBorder(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                        bool /*AVertical*/) {}
void TcxCustomLookAndFeelPainter::DrawProgressBarChunk(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                       bool /*AVertical*/) {}
// AProgressBarRect and AProgressChunkRect together allow text to be drawn in one colour over the
// filled part and another over the rest. No such split happens here, and ProgressBarTextColorEx
// gives clDefault for both parts, so the two regions are not distinguished.
void TcxCustomLookAndFeelPainter::DrawProgressBarText(TcxCanvas* /*ACanvas*/, bool /*AVertical*/, bool /*ASolid*/,
                                                      const String& /*AText*/, const TRect& /*ATextRect*/,
                                                      const TRect& /*AProgressBarRect*/,
                                                      const TRect& /*AProgressChunkRect*/, TColor /*ATextColor*/) {}
// All four members are 0, so the result is harmless both as a rectangle and as a set of per-side
// widths: a bar of (0, 0, 200, 16) inset by it remains (0, 0, 200, 16). AVertical does not swap
// any sides.
TRect TcxCustomLookAndFeelPainter::ProgressBarBorderSize(bool /*AVertical*/) { return {}; }
TColor TcxCustomLookAndFeelPainter::ProgressBarTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::ProgressBarTextColorEx(bool /*AIsFilledArea*/) { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawGroupBoxBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                         const TRect& /*ARect*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxCaption(TcxCanvas* /*ACanvas*/, const TRect& /*ACaptionRect*/,
                                                      const TRect& /*ATextRect*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                      TcxBorders /*ABorders*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxExpandButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                           TcxButtonState /*AState*/, bool /*AExpanded*/,
                                                           TcxRotationAngle /*ARotationAngle*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AEnabled*/,
                                                    TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                    TcxBorders /*ABorders*/) {}
// ACaption and ACaptionPosition do not add any room. For a group box of (0, 0, 200, 100),
// subtracting these sizes leaves the client area at (0, 0, 200, 100), so child controls may start
// at the very top, where a caption would be. Space for the caption must come from the caller.
TRect TcxCustomLookAndFeelPainter::GroupBoxBorderSize(bool /*ACaption*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return {};
}
Integer TcxCustomLookAndFeelPainter::GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return 0;
}
TColor TcxCustomLookAndFeelPainter::GroupBoxTextColor(bool /*AEnabled*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return clDefault;
}
// False is returned for every caption position, so a caller does not have to leave a gap in the
// frame for the text. If DrawGroupBoxFrame is later written to run behind the caption, this answer
// must be revised with it.
bool TcxCustomLookAndFeelPainter::IsGroupBoxCaptionTextDrawnOverBorder(
    TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return false;
}
bool TcxCustomLookAndFeelPainter::IsGroupBoxTransparent(bool /*AIsCaption*/,
                                                        TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return false;
}
// The check area and the check border are both 0, so text beside a check box starts at the same x
// as the box would. With an area width of 0 and a caller's gap of 4, text begins at 0 + 4.
TSize TcxCustomLookAndFeelPainter::CheckButtonAreaSize() { return {}; }
Integer TcxCustomLookAndFeelPainter::CheckBorderSize() { return 0; }
TColor TcxCustomLookAndFeelPainter::CheckButtonColor(TcxButtonState /*AState*/, TcxCheckBoxState /*ACheckState*/) {
  return clDefault;
}
// The fourth argument selects the overload: a bool comes here, a TcxCheckBoxState goes to the next
// one. A bool is not converted into a check state on the way, so this path cannot express an
// undetermined state and does not pick up changes made in the other overload.
void TcxCustomLookAndFeelPainter::DrawCheck(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxButtonState /*AState*/,
                                            bool /*AChecked*/, TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawCheck(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxButtonState /*AState*/,
                                            TcxCheckBoxState /*ACheckState*/, TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawCheckBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                  TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawCheckButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxButtonState /*AState*/,
                                                  bool /*AChecked*/) {}
// This is the check state version of DrawCheckButton. Neither it nor the bool version calls
// DrawCheckBorder or DrawCheck, so the button is not composed from those steps. Keep the two
// versions consistent when adding code, as a caller may use either for the same control.
void TcxCustomLookAndFeelPainter::DrawCheckButton(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TcxButtonState /*AState*/,
                                                  TcxCheckBoxState /*ACheckState*/) {}
TColor TcxCustomLookAndFeelPainter::ToggleSwitchToggleColor(bool /*AChecked*/) { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawToggleSwitch(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                   TcxButtonState /*AState*/, const TRect& /*AThumbBounds*/) {}
void TcxCustomLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TcxButtonState /*AState*/, bool /*AChecked*/) {}
void TcxCustomLookAndFeelPainter::DrawToggleSwitchThumb(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TcxButtonState /*AState*/) {}
// The thumb width is a percentage of the switch, and 0 percent gives no thumb: for a switch 60
// wide, 60 * 0 / 100 = 0. A replacement should stay within 0 to 100, since more than 100 would
// make the thumb wider than the switch that holds it.
Integer TcxCustomLookAndFeelPainter::GetToggleSwitchThumbPercentsWidth() { return 0; }
// The position is given as X and Y alone, without a rectangle, so the extent of the button has to
// come from elsewhere. RadioButtonSize is the size query of this family and returns (0, 0); a body
// that draws a real button must agree with it, or neighbouring text will overlap.
void TcxCustomLookAndFeelPainter::DrawRadioButton(TcxCanvas* /*ACanvas*/, Integer /*X*/, Integer /*Y*/,
                                                  TcxButtonState /*AButtonState*/, bool /*AChecked*/, bool /*AFocused*/,
                                                  TColor /*ABrushColor*/, bool /*AIsDesigning*/) {}
TColor TcxCustomLookAndFeelPainter::RadioButtonBodyColor(TcxButtonState /*AState*/) { return clDefault; }
TSize TcxCustomLookAndFeelPainter::RadioButtonSize() { return {}; }
void TcxCustomLookAndFeelPainter::DrawLabelLine(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AOuterColor*/,
                                                TColor /*AInnerColor*/, bool /*AIsVertical*/) {}
Integer TcxCustomLookAndFeelPainter::LabelLineHeight() { return 0; }
TColor TcxCustomLookAndFeelPainter::GaugeControlBackgroundColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawGaugeControlBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                             bool /*ATransparent*/, TColor /*ABackgroundColor*/) {}
TColor TcxCustomLookAndFeelPainter::MapControlBackgroundColor() { return clDefault; }
// The alpha colour queries return a plain 0 instead of clDefault, because TdxAlphaColor is a
// different type from TColor and clDefault is a TColor marker. Do not mix the two: a caller
// comparing one of these results with clDefault will not get a match.
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelBackColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelHotTrackedTextColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelPressedTextColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelTextColor() { return 0; }
TSize TcxCustomLookAndFeelPainter::MapControlGetMapPushpinSize() { return {}; }
TPoint TcxCustomLookAndFeelPainter::MapControlGetMapPushpinTextOrigin() { return {}; }
TRect TcxCustomLookAndFeelPainter::MapControlMapCustomElementSelectionOffset() { return {}; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapCustomElementTextColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapCustomElementTextGlowColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapPushpinTextColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapPushpinTextGlowColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlSelectedRegionBackgroundColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlSelectedRegionBorderColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderColor() { return 0; }
// The three border widths, for normal, highlighted and selected shapes, are all 0, so a shape's
// outline does not change thickness as its state changes. Giving only one of them a real value
// makes the shape appear to grow or shrink when the state switches.
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderWidth() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeHighlightedColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderHighlightedColor() { return 0; }
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderHighlightedWidth() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeSelectedColor() { return 0; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderSelectedColor() { return 0; }
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderSelectedWidth() { return 0; }
void TcxCustomLookAndFeelPainter::DrawMapCustomElementBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                 TdxMapControlElementState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawMapPushpin(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                 TdxMapControlElementState /*AState*/) {}
// The parameter list matches DrawHeader exactly, including AIsLast and AIsGroup, yet there is no
// forwarding. Spreadsheet headers therefore do not follow changes to ordinary headers, and
// AOnDrawBackground is not invoked here either.
void TcxCustomLookAndFeelPainter::DrawSpreadSheetHeader(
    TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/, const TRect& /*ATextAreaBounds*/, TcxNeighbors /*ANeighbors*/,
    TcxBorders /*ABorders*/, TcxButtonState /*AState*/, TAlignment /*AAlignmentHorz*/,
    TcxAlignmentVert /*AAlignmentVert*/, bool /*AMultiLine*/, bool /*AShowEndEllipsis*/, const String& /*AText*/,
    TFont* /*AFont*/, TColor /*ATextColor*/, TColor /*ABkColor*/, const TcxDrawBackgroundEvent& /*AOnDrawBackground*/,
    bool /*AIsLast*/, bool /*AIsGroup*/) {}
TColor TcxCustomLookAndFeelPainter::SpreadSheetContentColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetContentTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetFrozenPaneSeparatorColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::SpreadSheetSelectionColor() { return clDefault; }
// AControl is not dereferenced, so the control's parent or its background is not consulted, and no
// gradient is built between AColorFrom and AColorTo. Equal and different colours give the same
// outcome.
void TcxCustomLookAndFeelPainter::DrawPanelBackground(TcxCanvas* /*ACanvas*/, TWinControl* /*AControl*/,
                                                      const TRect& /*ABounds*/, TColor /*AColorFrom*/,
                                                      TColor /*AColorTo*/) {}
void TcxCustomLookAndFeelPainter::DrawPanelBorders(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/) {}
void TcxCustomLookAndFeelPainter::DrawPanelCaption(TcxCanvas* /*ACanvas*/, const TRect& /*ACaptionRect*/,
                                                   TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {}
void TcxCustomLookAndFeelPainter::DrawPanelContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/,
                                                   bool /*ABorder*/) {}
TRect TcxCustomLookAndFeelPainter::PanelBorderSize() { return {}; }
TColor TcxCustomLookAndFeelPainter::PanelTextColor() { return clDefault; }
// ARect is passed by reference so that it can be corrected in place, and leaving it alone amounts
// to a correction of zero. A thumb at (10, 0, 21, 20) is still at (10, 0, 21, 20) for each ticks
// alignment and orientation.
void TcxCustomLookAndFeelPainter::CorrectThumbRect(TcxCanvas* /*ACanvas*/, TRect& /*ARect*/, bool /*AHorizontal*/,
                                                   TcxTrackBarTicksAlign /*ATicks*/) {}
void TcxCustomLookAndFeelPainter::DrawTrackBarTrack(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                    const TRect& /*ASelection*/, bool /*AShowSelection*/,
                                                    bool /*AEnabled*/, bool /*AHorizontal*/, TColor /*ATrackColor*/) {}
void TcxCustomLookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
void TcxCustomLookAndFeelPainter::DrawTrackBarThumb(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                    TcxButtonState /*AState*/, bool /*AHorizontal*/,
                                                    TcxTrackBarTicksAlign /*ATicks*/, TColor /*AThumbColor*/) {}
// The polylines arrive as ready-made point lists, so their geometry belongs to the caller. An
// empty list is accepted because no element is accessed; a body that starts to index the points
// has to check their count first.
void TcxCustomLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* /*ACanvas*/,
                                                                const TPoints& /*ALightPolyLine*/,
                                                                const TPoints& /*AShadowPolyLine*/,
                                                                const TPoints& /*ADarkPolyLine*/) {}
void TcxCustomLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
// Swapping AHorizontal does not swap width and height, because both are 0. TrackBarTrackSize is 0
// too, so a thumb centred on the track sits on a line: (0 - 0) / 2 = 0 for the offset.
TSize TcxCustomLookAndFeelPainter::TrackBarThumbSize(bool /*AHorizontal*/) { return {}; }
TColor TcxCustomLookAndFeelPainter::TrackBarTicksColor(bool /*AText*/) { return clDefault; }
Integer TcxCustomLookAndFeelPainter::TrackBarTrackSize() { return 0; }
TColor TcxCustomLookAndFeelPainter::GetSplitterInnerColor(bool /*AHighlighted*/) { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GetSplitterOuterColor(bool /*AHighlighted*/) { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawSplitter(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, bool /*AHighlighted*/,
                                               bool /*AClicked*/, bool /*AHorizontal*/) {}
// A splitter of zero thickness leaves the whole width to the panes: 300 - 0 = 300. A caller that
// uses this size for mouse hits as well gets no area to grab, so it needs its own minimum.
TSize TcxCustomLookAndFeelPainter::GetSplitterSize(bool /*AHorizontal*/) { return {}; }
TColor TcxCustomLookAndFeelPainter::LayoutControlEmptyAreaColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawLayoutControlBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawScrollBoxBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                          TColor /*AColor*/) {}
// The page border widths are zero on each side, so the content rectangle of a page equals its
// border rectangle when it is derived from this value. DrawPrintPreviewPageBackground takes both
// rectangles separately and does not check that they agree.
TRect TcxCustomLookAndFeelPainter::PrintPreviewPageBordersWidth() { return {}; }
void TcxCustomLookAndFeelPainter::DrawPrintPreviewBackground(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawPrintPreviewPageBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/,
                                                                 const TRect& /*AContentRect*/, bool /*ASelected*/,
                                                                 bool /*ADrawContent*/) {}
TColor TcxCustomLookAndFeelPainter::CalcEditButtonTextColor(TcxCalcButtonKind /*AButtonKind*/) { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GetCustomizationFormListBackgroundColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawMessageBox(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                 const String& /*AMessage*/, TFont* /*AFont*/, TColor /*AColor*/) {}
TColor TcxCustomLookAndFeelPainter::BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState /*AState*/) {
  return clDefault;
}
TRect TcxCustomLookAndFeelPainter::BreadcrumbEditBordersSize() { return {}; }
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() { return 0; }
TRect TcxCustomLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool /*AIsFirst*/, bool /*AIsLast*/) {
  return {};
}
// The original width and the current width are separate queries and do not share a value. Both are
// 0 now; when they are given real numbers, check which of the two each caller uses, as a change to
// one is not reflected in the other.
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditDropDownButtonOriginalWidth() { return 0; }
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditDropDownButtonWidth() { return 0; }
bool TcxCustomLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return false; }
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditNodeDelimiterSize() { return 0; }
TColor TcxCustomLookAndFeelPainter::BreadcrumbEditNodeTextColor(TdxBreadcrumbEditButtonState /*AState*/) {
  return clDefault;
}
TRect TcxCustomLookAndFeelPainter::BreadcrumbEditNodeTextOffsets() { return {}; }
// The overlay size is (0, 0), so a caller must not divide by it to find out how many overlays fit
// into a chunk or to advance an animation. The padding after it is zero as well, which leaves the
// chunk the full progress area.
TSize TcxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() { return {}; }
TRect TcxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return {}; }
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                            TcxBorders /*ABorders*/,
                                                            TdxBreadcrumbEditState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                        TdxBreadcrumbEditState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                           TdxBreadcrumbEditButtonState /*AState*/, bool /*AIsFirst*/,
                                                           bool /*AIsLast*/) {}
// The drop-down button does not call DrawBreadcrumbEditDropDownButtonGlyph, and AIsInEditor has no
// influence on either. A caller needs both calls for a face with a glyph, in that order, because
// the face would otherwise cover the glyph.
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                   TdxBreadcrumbEditButtonState /*AState*/,
                                                                   bool /*AIsInEditor*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButtonGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                        TdxBreadcrumbEditButtonState /*AState*/,
                                                                        bool /*AIsInEditor*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNode(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                         TdxBreadcrumbEditButtonState /*AState*/,
                                                         bool /*AHasDelimiter*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                  TdxBreadcrumbEditButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                       TdxBreadcrumbEditButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                        TdxBreadcrumbEditButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                                bool /*AHasBorders*/) {}
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
// Item area and gutter area are passed separately, so a body can keep the selection out of the
// gutter or run it across. Neither is painted, so a selected item is not marked through this call,
// and DropDownListBoxItemTextColor gives the same colour for selected and unselected items.
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                               const TRect& /*AGutterRect*/) {}
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                               const TRect& /*AGutterRect*/) {}
Integer TcxCustomLookAndFeelPainter::DropDownListBoxBordersSize() { return 0; }
TRect TcxCustomLookAndFeelPainter::DropDownListBoxItemImageOffsets() { return {}; }
TColor TcxCustomLookAndFeelPainter::DropDownListBoxItemTextColor(bool /*ASelected*/) { return clDefault; }
TRect TcxCustomLookAndFeelPainter::DropDownListBoxItemTextOffsets() { return {}; }
Integer TcxCustomLookAndFeelPainter::DropDownListBoxSeparatorSize() { return 0; }
TRect TcxCustomLookAndFeelPainter::AlertWindowButtonContentOffsets(TdxAlertWindowButtonKind /*AKind*/) { return {}; }
TSize TcxCustomLookAndFeelPainter::AlertWindowButtonGlyphSize(TdxAlertWindowButtonKind /*AKind*/) { return {}; }
TRect TcxCustomLookAndFeelPainter::AlertWindowContentOffsets() { return {}; }
// A radius of 0 describes square corners. If it is raised, the window's background drawing and any
// clipping to its shape must use the same value, or the background will show outside the rounded
// corners or fall short of them.
Integer TcxCustomLookAndFeelPainter::AlertWindowCornerRadius() { return 0; }
TColor TcxCustomLookAndFeelPainter::AlertWindowNavigationPanelTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::AlertWindowTextColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawAlertWindowBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
void TcxCustomLookAndFeelPainter::DrawAlertWindowButton(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TcxButtonState /*AState*/, TdxAlertWindowButtonKind /*AKind*/,
                                                        bool /*ADown*/) {}
void TcxCustomLookAndFeelPainter::DrawAlertWindowNavigationPanel(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
TRect TcxCustomLookAndFeelPainter::GetGalleryGroupHeaderContentOffsets() { return {}; }
TColor TcxCustomLookAndFeelPainter::GetGalleryGroupTextColor() { return clDefault; }
// The item's view state is received by const reference and not read, so hot, selected and plain
// items get the same caption colour. The description colour below works the same way, and the two
// do not call each other.
TColor TcxCustomLookAndFeelPainter::GetGalleryItemCaptionTextColor(const TdxGalleryItemViewState& /*AState*/) {
  return clDefault;
}
TColor TcxCustomLookAndFeelPainter::GetGalleryItemDescriptionTextColor(const TdxGalleryItemViewState& /*AState*/) {
  return clDefault;
}
TColor TcxCustomLookAndFeelPainter::GetGalleryItemImageFrameColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawGalleryBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
void TcxCustomLookAndFeelPainter::DrawGalleryGroupHeader(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
// This constant tells a caller not to draw the selection ahead of the item's content. It affects
// only the order and does not itself start DrawGalleryItemSelection, which remains a separate call
// for the caller to make.
bool TcxCustomLookAndFeelPainter::DrawGalleryItemSelectionFirst() { return false; }
void TcxCustomLookAndFeelPainter::DrawGalleryItemSelection(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                           const TdxGalleryItemViewState& /*AViewState*/) {}
void TcxCustomLookAndFeelPainter::DrawGalleryItemImageFrame(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}
TColor TcxCustomLookAndFeelPainter::GetColorGalleryGlyphFrameColor() { return clDefault; }
void TcxCustomLookAndFeelPainter::DrawColorGalleryItemSelection(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                                const TdxGalleryItemViewState& /*AViewState*/) {}
TSize TcxCustomLookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape /*AShape*/) { return {}; }
// Both colours are output parameters and both are assigned on every call, so the caller may pass
// uninitialised variables. The values can go straight into DrawBevelFrame or DrawBevelLine, which
// accept clDefault without resolving it; a replacement must still set both.
void TcxCustomLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  AColor1 = clDefault;
  AColor2 = clDefault;
}
void TcxCustomLookAndFeelPainter::DrawBevelFrame(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor1*/,
                                                 TColor /*AColor2*/, bool /*ABoxStyle*/) {}
void TcxCustomLookAndFeelPainter::DrawBevelLine(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor1*/,
                                                TColor /*AColor2*/, bool /*AIsVertical*/) {}
void TcxCustomLookAndFeelPainter::DrawBevelShape(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TdxBevelShape /*AShape*/,
                                                 TdxBevelStyle /*AStyle*/) {}
// P is the output and is reset to its value-initialised state, so points from an earlier call are
// not kept. R, the direction and AArrowSize play no part, and the up and down arrows get the same
// degenerate result: a polygon built from it has no area.
void TcxCustomLookAndFeelPainter::CalculateArrowPoints(const TRect& /*R*/, TcxArrowPoints& P,
                                                       TcxArrowDirection /*AArrowDirection*/, bool /*AProportional*/,
                                                       Integer /*AArrowSize*/) {
  P = TcxArrowPoints{};
}
// This is the separator entry point with the same arguments as DoDrawSeparator, but it does not
// delegate to it. Code that should affect callers of this method has to be added here, or the
// delegation has to be introduced along with a body for the other one.
void TcxCustomLookAndFeelPainter::DrawSeparator(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AIsVertical*/) {}
void TcxCustomLookAndFeelPainter::DrawButtonCross(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor*/,
                                                  TcxButtonState /*AState*/) {}
void TcxCustomLookAndFeelPainter::DrawExpandMark(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor*/,
                                                 bool /*AExpanded*/) {}
void TcxCustomLookAndFeelPainter::DrawExpandButtonCross(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AExpanded*/,
                                                        TColor /*AColor*/) {}
void TcxCustomLookAndFeelPainter::DrawSortingArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*AColor1*/,
                                                   TColor /*AColor2*/, bool /*AAscendingSorting*/) {}
void TcxCustomLookAndFeelPainter::DrawSummarySortingArrow(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                          TColor /*AColor1*/, TColor /*AColor2*/,
                                                          bool /*AAscendingSorting*/) {}
void TcxCustomLookAndFeelPainter::DrawFooterPanel(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                  const TcxViewParams& /*AViewParams*/, TcxBorders /*ABorders*/) {}
// One direction is returned for all inputs, so the two ends of a scroll bar are not told apart: a
// horizontal bar also gets adUp for both its parts. Some value has to be returned because the type
// is an arrow direction; it carries no information about the part until the arguments are used.
TcxArrowDirection TcxCustomLookAndFeelPainter::GetArrowDirection(bool /*AHorizontal*/, TcxScrollBarPart /*APart*/) {
  return adUp;
}
void TcxCustomLookAndFeelPainter::DrawMonthHeaderArrows(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                        TcxArrowDirections /*AArrows*/, Integer /*ASideWidth*/,
                                                        TColor /*AColor*/) {}
Integer TcxCustomLookAndFeelPainter::PopupPanelSize() { return 0; }
// AClientRect is an in-out argument and keeps its value, while the three panel rectangles are pure
// outputs and are cleared. A client of (0, 0, 200, 150) with APanelHeight = 18 stays 150 high, in
// line with PopupPanelSize being 0. The cleared rectangles contain no point, so a PtInRect test
// for the close button or grip fails even with both show flags true.
void TcxCustomLookAndFeelPainter::CalculatePopupPanelClientRect(TRect& /*AClientRect*/, TRect& APanelRect,
                                                                TRect& AGripRect, TRect& ACloseButtonRect,
                                                                TdxCorner /*ACorner*/, const TRect& /*ABorders*/,
                                                                const TRect& /*APanelBorders*/,
                                                                Integer /*APanelHeight*/, bool /*AShowCloseButton*/,
                                                                bool /*AShowGripSize*/) {
  APanelRect = TRect{};
  AGripRect = TRect{};
  ACloseButtonRect = TRect{};
}
// This takes a window handle instead of a canvas, so a body has to obtain its own device context.
// None is acquired here, so there is nothing to release; a real body must pair GetWindowDC with
// ReleaseDC on every path out.
void TcxCustomLookAndFeelPainter::DrawPopupNCPanel(HWND /*AHandle*/, bool /*AMouseAboveCloseButton*/,
                                                   bool /*ACloseButtonIsTracking*/, TdxCorner /*ACorner*/,
                                                   const TRect& /*ACloseButtonRect*/, const TRect& /*AGripRect*/,
                                                   TColor /*ABorderColor*/) {}
void TcxCustomLookAndFeelPainter::DrawPopupPanelBand(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                     const TRect& /*AGripRect*/, const TRect& /*ACloseButtonRect*/,
                                                     TdxCorner /*AGripCorner*/, TcxButtonState /*ACloseButtonState*/,
                                                     const TRect& /*ABorders*/, TColor /*ABorderColor*/,
                                                     bool /*AShowGripSize*/, bool /*AShowCloseButton*/) {}
// The image is created on first use and kept in FBackButton, so later calls return the same
// object. The field must be null before the first call, otherwise the test would skip creation.
// Callers must not delete the result: the field would still hold the old address and the next call
// would return it. GetBackButtonSize does not use the image and stays (0, 0) even after it exists.
TdxSmartImage* TcxCustomLookAndFeelPainter::GetBackButton() {
  if (!FBackButton) FBackButton = New<TdxSmartImage>();
  return FBackButton;
}
void TcxCustomLookAndFeelPainter::DrawPin(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/, TColor /*AColor*/,
                                          bool /*APinned*/) {}
// The pushpin image has its own cache, filled the same way as the back button's, and asking for
// one does not create the other. The object is default-constructed and no picture is loaded into
// it at this point. MapControlGetMapPushpinSize does not take its size from here.
TdxSmartImage* TcxCustomLookAndFeelPainter::GetMapPushpin() {
  if (!FMapPushpin) FMapPushpin = New<TdxSmartImage>();
  return FMapPushpin;
}

// This is a free function, not a painter member, so it has no access to a painter's state and
// receives its drawing step as ADrawSizeGripProc. That procedure is not called, so an empty one
// causes no error here. A body that does call it must check first that it is assigned.
void dxRotateSizeGrip(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, TColor /*ABackgroundColor*/, TdxCorner /*ACorner*/,
                      const TcxDrawSizeGripProc& /*ADrawSizeGripProc*/) {}
