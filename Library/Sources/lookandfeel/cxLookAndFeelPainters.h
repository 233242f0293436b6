// The painter interface every control draws through, the painters manager
// that owns one painter per style or skin, and the painters module.
//
// A painter holds no per-control state: one instance per style serves every
// control. Each operation is virtual with a working default; the concrete
// painters override part of them, and the composite operations call the
// elementary ones through the virtual table, so an override of a border or a
// colour changes every composite that uses it. Default arguments are given
// here once; descendants that override one overload of a name bring the
// others back with a using-declaration.
#pragma once

#include "cxLookAndFeelPaintersTypes.h"

#include "cxGraphicsWin.h"
#include "dxGDIPlusClasses.h"
#include "dxSkinsCore.h"

#include "Controls.h"
#include "ImgList.h"

// Declares the drawing contract between controls and visual styles, plus the registry that hands
// out painters. A control looks up a painter by style or name, asks it for metrics and colours,
// lays out its own rectangles from these, and passes the rectangles back to the Draw methods. Size
// queries and the drawing they describe therefore have to be overridden together, or content lands
// on top of borders. The registry exists between start and stop of the painters module, and its
// pointers stay valid until the painter is unregistered. Check-box size and indicator images are
// globals shared by the painters.
class TcxCustomLookAndFeelPainter;

// Called before a background is filled; True means the caller painted it.
using TcxDrawBackgroundEvent = TEvent<bool(TcxCanvas* ACanvas, const TRect& ABounds)>;
// Draws a size grip into R (used to draw grips in other corners).
using TcxDrawSizeGripProc = TEvent<void(TcxCanvas* ACanvas, const TRect& R)>;

// An override does not inherit default arguments in C++: a call through a base pointer gets the
// defaults written here, while the same short call through a descendant type does not compile
// unless the descendant repeats them. Controls should hold the base type. Adding a parameter to a
// virtual here means changing each override too, since a mismatched signature declares a new
// function instead of replacing the old one.
class TcxCustomLookAndFeelPainter : public TPersistent {
  NV_CLASS(TcxCustomLookAndFeelPainter, TPersistent)
 public:
  // Frees the cached details and the two lazily loaded images.
  void Destroy() override;

 protected:
  // Painter details
  virtual TdxSkinDetails* CreateLookAndFeelPainterDetails();
  // Counterpart of CreateLookAndFeelPainterDetails, which builds the object, while
  // FLookAndFeelPainterDetailsCache keeps it and Destroy frees it. A caller therefore borrows the
  // pointer and must not delete it, nor keep it longer than the painter lives.
  virtual TdxSkinDetails* GetLookAndFeelPainterDetails();
  // Default colour
  virtual TColor DefaultDateNavigatorHeaderHighlightTextColor();
  // Drawing primitives
  virtual void DrawBackground(TcxCanvas* ACanvas, const TRect& R, bool ATransparent, TColor ABackgroundColor,
                              TBitmap* ABackgroundBitmap);
  // Takes a finished colour and no button state, so the caller has to resolve hot, pressed or
  // disabled into AColor first.
  virtual void DrawButtonArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor);
  // AState carries a TcxButtonState; AIsFooter is set when a footer cell calls it.
  virtual void DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, Integer AState,
                           TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                           bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                           TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                           bool AIsFooter = false);
  // Filter glyph
  virtual void DrawFilterSmartTagGlyph(TcxCanvas* ACanvas, const TRect& R, TcxFilterSmartTagState AState,
                                       bool AIsFilterActive);
  // Scheduler navigation button content
  virtual void DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                                    bool AIsNextButton, TcxButtonState AState);
  // Footer and filter helpers
  virtual TRect FooterCellContentBounds(const TRect& ABounds);
  // Gives the part of a footer cell left for text. It has to stay inside FooterCellContentBounds
  // and match the thickness drawn by DrawFooterCellBorder, or long text runs over the cell's edge.
  virtual TRect FooterCellTextAreaBounds(const TRect& ABounds);
  // State and filter activity are separate inputs because they vary independently: a tag can be
  // hot with no filter applied, or idle with one applied. An override has to give a colour for
  // both values of AIsFilterActive in each state.
  virtual TColor GetFilterSmartTagColor(TcxFilterSmartTagState AState, bool AIsFilterActive);
  // Separator bounds
  virtual TRect GetSeparatorBounds(const TRect& R, Integer AWidth, bool AIsVertical);

 public:
  // Identity
  // AData receives the painter's own data object (a skin painter's skin index).
  virtual bool GetPainterData(TObject*& AData);
  // Reports success through the result and the details through ADetails. Test the result before
  // using the pointer, because a painter without details has nothing to hand out.
  virtual bool GetPainterDetails(TdxSkinDetails*& ADetails);
  // Tells the painter's kind to code that lists or offers painters; it has no effect on drawing in
  // itself.
  virtual bool IsInternalPainter();
  // Serves as the registry key, compared without regard to case, so two painters may not differ by
  // case alone. It also goes into the icon resource name: "Flat" at the small size gives
  // CX_LOOKANDFEELSTYLEICON_FLAT16. It must stay constant while the painter is registered, because
  // the sort order and the duplicate check are based on it.
  virtual String LookAndFeelName();
  // Several painters may report the same style, unlike the name. A lookup by style then yields the
  // alphabetically first of them, so use the name to reach one particular painter.
  virtual TcxLookAndFeelStyle LookAndFeelStyle();
  // Matters for backgrounds that depend on the full size of the control, such as a stretched image
  // or a gradient. Repainting just the strip exposed by a resize would leave the old part drawn
  // for the old size.
  virtual bool NeedRedrawOnResize();

  // Default colours
  virtual TColor DefaultContentColor();
  virtual TColor DefaultContentEvenColor();
  virtual TColor DefaultContentOddColor();
  virtual TColor DefaultContentTextColor();
  virtual TColor DefaultEditorBackgroundColor(bool AIsDisabled);
  // Selects by edit state kind instead of the enabled flag of DefaultEditorBackgroundColor, so it
  // can tell more than two states apart. Override the two consistently, or the same editor changes
  // colour depending on which one its caller uses.
  virtual TColor DefaultEditorBackgroundColorEx(TcxEditStateColorKind AKind);
  virtual TColor DefaultEditorTextColor(bool AIsDisabled);
  virtual TColor DefaultEditorTextColorEx(TcxEditStateColorKind AKind);
  virtual TColor DefaultFilterBoxColor();
  virtual TColor DefaultFilterBoxTextColor();
  virtual TColor DefaultFixedSeparatorColor();
  virtual TColor DefaultFooterColor();
  virtual TColor DefaultFooterTextColor();
  virtual TColor DefaultGridDetailsSiteColor();
  virtual TColor DefaultGridLineColor();
  virtual TColor DefaultGroupByBoxColor();
  virtual TColor DefaultGroupByBoxTextColor();
  virtual TColor DefaultGroupColor();
  virtual TColor DefaultGroupTextColor();
  virtual TColor DefaultHeaderBackgroundColor();
  virtual TColor DefaultHeaderBackgroundTextColor();
  virtual TColor DefaultHeaderColor();
  virtual TColor DefaultHeaderTextColor();
  virtual TColor DefaultHyperlinkTextColor();
  virtual TColor DefaultInactiveColor();
  virtual TColor DefaultInactiveTextColor();
  virtual TColor DefaultPreviewTextColor();
  virtual TColor DefaultRecordSeparatorColor();
  virtual TColor DefaultSizeGripAreaColor();
  virtual TColor DefaultTreeListGridLineColor();
  virtual TColor DefaultTreeListTreeLineColor();
  virtual TColor DefaultVGridBandLineColor();
  virtual TColor DefaultVGridCategoryColor();
  virtual TColor DefaultVGridCategoryTextColor();
  virtual TColor DefaultVGridHeaderColor();
  virtual TColor DefaultVGridHeaderTextColor();
  virtual TColor DefaultVGridLineColor();
  virtual TColor DefaultDateNavigatorContentColor();
  virtual TColor DefaultDateNavigatorHeaderColor();
  // Code outside the painter classes gets the highlighted header text colour through this method,
  // because DefaultDateNavigatorHeaderHighlightTextColor is protected.
  virtual TColor DefaultDateNavigatorHeaderTextColor(bool AIsHighlight);
  virtual TColor DefaultDateNavigatorHolydayTextColor();
  virtual TColor DefaultDateNavigatorInactiveTextColor();
  virtual TColor DefaultDateNavigatorSelectionColor();
  virtual TColor DefaultDateNavigatorSelectionTextColor();
  virtual TColor DefaultDateNavigatorSeparator1Color();
  virtual TColor DefaultDateNavigatorSeparator2Color();
  virtual TColor DefaultDateNavigatorTextColor();
  virtual TColor DefaultDateNavigatorTodayFrameColor();
  virtual TColor DefaultDateNavigatorTodayTextColor();
  virtual TColor DefaultSchedulerBackgroundColor();
  virtual TColor DefaultSchedulerBorderColor();
  // The colour may differ from one resource to the next, so a caller must ask again for each
  // AResourceIndex and not reuse one cached value.
  virtual TColor DefaultSchedulerContentColor(Integer AResourceIndex);
  virtual TColor DefaultSchedulerControlColor();
  virtual TColor DefaultSchedulerEventColor(bool AIsAllDayEvent);
  virtual TColor DefaultSchedulerNavigatorColor();
  virtual TColor DefaultSchedulerTextColor();
  virtual TColor DefaultSchedulerTimeRulerColor();
  virtual TColor DefaultSchedulerTimeRulerTextColor();
  virtual TColor DefaultSchedulerViewContentColor();
  virtual TColor DefaultSchedulerViewSelectedTextColor();
  virtual TColor DefaultSchedulerViewTextColor();
  // Distinguishes working from non-working time for the unused cells, so cells of both kinds need
  // their own query.
  virtual TColor DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime);
  virtual TColor DefaultSelectionColor();
  virtual TColor DefaultSelectionTextColor();
  virtual TColor DefaultSeparatorColor();
  virtual TColor DefaultTabColor();
  virtual TColor DefaultTabTextColor();
  virtual TColor DefaultTabsBackgroundColor();
  virtual TColor DefaultRootTabsBackgroundColor();
  virtual TColor DefaultTimeGridMajorScaleColor();
  virtual TColor DefaultTimeGridMajorScaleTextColor();
  virtual TColor DefaultTimeGridMinorScaleColor();
  virtual TColor DefaultTimeGridMinorScaleTextColor();
  virtual TColor DefaultTimeGridSelectionBarColor();
  virtual TColor DefaultChartDiagramValueBorderColor();
  virtual TColor DefaultChartDiagramValueCaptionTextColor();
  virtual TColor DefaultChartHistogramAxisColor();
  virtual TColor DefaultChartHistogramGridLineColor();
  virtual TColor DefaultChartHistogramPlotColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteBorderColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionTextColor();
  virtual TColor DefaultChartToolBoxDataLevelInfoBorderColor();
  virtual TColor DefaultChartToolBoxItemSeparatorColor();
  // Depends on both where the caption sits and the record's state. Refetch the colour when either
  // changes, since a caption on another side may lie on a different background.
  virtual TColor DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition ACaptionPosition, TcxButtonState AState);
  virtual TColor DefaultLayoutViewContentColor();
  virtual TColor DefaultLayoutViewContentTextColor(TcxButtonState AState);
  virtual TColor DefaultGridOptionsTreeViewCategoryColor(bool ASelected);
  virtual TColor DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected);

  // Arrows
  virtual void DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxArrowDirection AArrowDirection, TColor AColor);
  // Differs from the other overload in taking a button state in place of a colour, and in being
  // able to draw the frame. Pass False for ADrawBorder when the caller has drawn the border
  // already. A descendant that overrides just one of the two hides the other by C++ name lookup.
  virtual void DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxArrowDirection AArrowDirection,
                         bool ADrawBorder = true);
  // Covers the frame alone, which lets a painter change the border of arrow buttons without
  // redoing the arrow itself.
  virtual void DrawArrowBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // ALineWidth is the stroke thickness and does not enlarge R, so a thicker line leaves less room
  // for the shape inside the same rectangle.
  virtual void DrawCollapseArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor, Integer ALineWidth = 1);
  virtual void DrawScrollBarArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                  TcxArrowDirection AArrowDirection);
  // Borders and separators
  virtual Integer BorderSize();
  // Thickness of a separator across its length. It must agree with what DoDrawSeparator paints,
  // because layout code reserves this many pixels.
  virtual Integer SeparatorSize();
  virtual void DrawBorder(TcxCanvas* ACanvas, const TRect& R);
  // Style, width and colour arrive already chosen: GetContainerBorderWidth gives the width for a
  // style and GetContainerBorderColor the colour for the highlight state. ABorders limits drawing
  // to some sides, so a container joined to a neighbour can leave out the shared edge.
  virtual void DrawContainerBorder(TcxCanvas* ACanvas, const TRect& R, TcxContainerBorderStyle AStyle, Integer AWidth,
                                   TColor AColor, TcxBorders ABorders = cxBordersAll);
  // The overridable half of separator drawing. DrawSeparator is not virtual, so a painter changes
  // the look of separators here and their thickness in SeparatorSize.
  virtual void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical);
  // Buttons and command links
  virtual Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal);
  // A colour per button state. As with the other state-dependent queries, a control has to ask
  // again after a state change instead of keeping the first answer.
  virtual TColor ButtonColor(TcxButtonState AState);
  // ADefaultColor is the caller's own wish, and clDefault means that it has none. An override must
  // turn clDefault into a real colour before returning it to code that draws text.
  virtual TColor ButtonDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor = clDefault);
  // Receives the whole button and returns the smaller area for the focus rectangle. The canvas is
  // passed as well, so a result may depend on it; do not assume that R alone decides.
  virtual TRect ButtonFocusRect(TcxCanvas* ACanvas, const TRect& R);
  virtual TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault);
  virtual Integer ButtonTextOffset();
  virtual Integer ButtonTextShift();
  // Maps the state of the button to the state its symbol is drawn in, so the two can differ where
  // a painter wants the symbol to ignore a change of the button.
  virtual TcxButtonState ButtonSymbolState(TcxButtonState AState);
  // ADrawBorder False suits a caller that has drawn the frame itself. AColor and ATextColor of
  // clDefault mean that the caller chose no colour, so an override has to supply the ones for
  // AState. APart says which piece of a split button R covers, so a drop-down button takes more
  // than one call.
  virtual void DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption, TcxButtonState AState,
                          bool ADrawBorder, TColor AColor = clDefault, TColor ATextColor = clDefault,
                          bool AWordWrap = false, bool AIsToolButton = false, TcxButtonPart APart = cxbpButton);
  // Width taken by the arrow part of a split button. For example, with 15 here a button 100 pixels
  // wide leaves 85 for the main part; painting and hit testing must use the same split.
  virtual Integer GetDropDownButtonRightPartSize();
  virtual TColor DefaultCommandLinkTextColor(TcxButtonState AState, TColor ADefaultColor = clDefault);
  virtual void DrawCommandLinkBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                         TColor AColor = clDefault);
  // AGlyphPos is a position without a size, so the space needed comes from
  // GetCommandLinkGlyphSize. Both methods have to describe the same image.
  virtual void DrawCommandLinkGlyph(TcxCanvas* ACanvas, const TPoint& AGlyphPos, TcxButtonState AState);
  // Size of one glyph, not of the image in GetCommandLinkGlyphs, which stacks two glyphs. An image
  // 20 wide and 40 high holds glyphs of 20 by 20.
  virtual TSize GetCommandLinkGlyphSize();
  // The TRect holds four side widths, not a position. Margins of 4, 2, 4, 2 take 8 pixels from the
  // width and 4 from the height, while Width and Height of that rectangle would both be 0.
  virtual TRect GetCommandLinkMargins();
  // Button borders and expand buttons
  virtual void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault);
  virtual void DrawExpandButtonEx(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded,
                                  TcxRotationAngle ARotationAngle = ra0);
  // Returns a paint order and draws nothing, despite its name: it has no canvas. The caller uses
  // the answer to put the expand button before or after the things it overlaps.
  virtual bool DrawExpandButtonFirst();
  virtual void DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TcxButtonState AState);
  // Unlike DrawExpandButton, the border colour must be given, while AColor may stay clDefault for
  // the painter to choose.
  virtual void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                                     TColor AColor = clDefault);
  // Area reserved around an expand button, as opposed to ExpandButtonSize for the button itself.
  // The area must be at least as large as the button, or neighbouring content is drawn over it.
  virtual Integer ExpandButtonAreaSize();
  virtual Integer ExpandButtonSize();
  virtual Integer GroupExpandButtonSize();
  virtual bool IsButtonHotTrack();
  // Hit test for the shape that DrawGroupExpandButton paints inside R. A painter that draws a
  // round button has to override both, or clicks in the empty corners of R count as hits.
  virtual bool IsPointOverGroupExpandButton(const TRect& R, const TPoint& P);
  virtual Integer SmallExpandButtonSize();
  // Headers and sorting marks
  virtual void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                          TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                          TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                          TFont* AFont, TColor ATextColor, TColor ABkColor,
                          const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                          bool AIsGroup = false);
  // Same arguments as DrawHeader without AIsLast and AIsGroup. A True result from
  // AOnDrawBackground means that the background is done, so filling it again afterwards would wipe
  // out the caller's painting.
  virtual void DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                            TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                            TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                            bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                            TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders);
  virtual void DrawHeaderPressed(TcxCanvas* ACanvas, const TRect& ABounds);
  // Composite for a header control's section, made of the border, content and text steps declared
  // below. Override the smallest step that differs, so the rest keeps following the base.
  virtual void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                        TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                        TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                        bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                        TColor ABkColor);
  virtual void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                              TcxButtonState AState);
  virtual void DrawHeaderControlSectionContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                               TcxButtonState AState, TAlignment AAlignmentHorz,
                                               TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                               const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor);
  // Takes neither outer bounds nor a background colour, so the section has to be filled before the
  // text is drawn.
  virtual void DrawHeaderControlSectionText(TcxCanvas* ACanvas, const TRect& ATextAreaBounds, TcxButtonState AState,
                                            TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                            bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                            TColor ATextColor);
  virtual void DrawHeaderSeparator(TcxCanvas* ACanvas, const TRect& ABounds, Integer AIndentSize, TColor AColor,
                                   const TcxViewParams& AViewParams);
  // R is the rectangle for the mark and AAscendingSorting picks its direction. SortingMarkSize
  // gives the mark alone and SortingMarkAreaSize the space to keep free in a header; both use a
  // TPoint with X as width and Y as height.
  virtual void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting);
  virtual void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting);
  virtual void DrawSummaryValueSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting);
  // Picks the borders to draw from the neighbours of a header. Adjacent headers can then share one
  // line; drawing both sides of the joint would double it.
  virtual TcxBorders HeaderBorders(TcxNeighbors ANeighbors);
  virtual Integer HeaderBorderSize();
  // Works on the outer rectangle, whereas HeaderContentBounds goes inward from the borders. Use
  // the same ABorders for both and for drawing, or the content shifts against the frame.
  virtual TRect HeaderBounds(const TRect& ABounds, TcxNeighbors ANeighbors, TcxBorders ABorders = cxBordersAll);
  virtual TRect HeaderContentBounds(const TRect& ABounds, TcxBorders ABorders);
  // A paint-order answer for the caller. It matters where header cells and the area behind them
  // overlap, because the later drawing covers the earlier.
  virtual bool HeaderDrawCellsFirst();
  // Needs just the font height as a number, while HeaderWidth needs a canvas and font because it
  // measures the text itself.
  virtual Integer HeaderHeight(Integer AFontHeight);
  virtual Integer HeaderControlSectionBorderSize(TcxButtonState AState = cxbsNormal);
  // The result may depend on AState, as the border size does. Compute the text area again for the
  // state being painted instead of reusing the rectangle of the normal state.
  virtual TRect HeaderControlSectionTextAreaBounds(const TRect& ABounds, TcxButtonState AState);
  virtual TRect HeaderControlSectionContentBounds(const TRect& ABounds, TcxButtonState AState);
  virtual Integer HeaderWidth(TcxCanvas* ACanvas, TcxBorders ABorders, const String& AText, TFont* AFont);
  virtual bool IsHeaderHotTrack();
  virtual TPoint SortingMarkAreaSize();
  virtual TPoint SortingMarkSize();
  virtual TPoint SummarySortingMarkSize();
  virtual TPoint SummaryValueSortingMarkSize();
  // Grid
  virtual void DrawGroupByBox(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                              TBitmap* ABackgroundBitmap);
  // Number of pixels by which grid borders overlap. Layout has to subtract it where borders meet;
  // for example, two 50-pixel cells overlapping by 1 take 99 pixels, not 100.
  virtual Integer GridBordersOverlapSize();
  // AHasData lets group rows with data below them differ from the others, so the colour cannot be
  // looked up once for the whole grid.
  virtual TColor GridGroupRowStyleOffice11ContentColor(bool AHasData);
  virtual TColor GridGroupRowStyleOffice11SeparatorColor();
  virtual TColor GridGroupRowStyleOffice11TextColor();
  virtual bool GridDrawHeaderCellsFirst();
  virtual TColor PivotGridHeadersAreaColor();
  virtual TColor PivotGridHeadersAreaTextColor();
  // Image zoom buttons
  virtual void DrawImageZoomInButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState);
  virtual void DrawImageZoomOutButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState);
  virtual TSize GetImageZoomInButtonSize();
  virtual TSize GetImageZoomOutButtonSize();
  // Layout view
  virtual void LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                  TcxBorders ABorders = {});
  // ABounds is the whole caption and ATextRect the part for its text. APosition gives the side of
  // the record the caption lies on, which decides the edge that joins the content.
  virtual void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                           TcxGroupBoxCaptionPosition APosition, TcxButtonState AState);
  // ABorders defaults to the empty set here, but to cxBordersAll in LayoutViewDrawRecordContent.
  // Pass the sides explicitly when calling both for one record, since leaving the argument out
  // means opposite things.
  virtual void LayoutViewDrawRecordBorder(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                          TcxBorders ABorders = {});
  virtual void LayoutViewDrawRecordContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                           TcxGroupBoxCaptionPosition ACaptionPosition, TcxButtonState AState,
                                           TcxBorders ABorders = cxBordersAll);
  virtual void LayoutViewDrawRecordExpandButton(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                bool AExpanded);
  // Four side widths for the given layout element, kept apart from LayoutViewGetSpacing: padding
  // lies inside an element's border, spacing outside it.
  virtual TRect LayoutViewGetPadding(TcxLayoutElement AElement);
  virtual TRect LayoutViewGetSpacing(TcxLayoutElement AElement);
  virtual Integer LayoutViewRecordCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition);
  // Chart tool box
  virtual Integer ChartToolBoxDataLevelInfoBorderSize();
  // Footers
  virtual TcxBorders FooterBorders();
  virtual Integer FooterBorderSize();
  // Must equal the thickness that DrawFooterCellBorder paints, because content and text areas of a
  // footer cell are inset from its bounds by the border.
  virtual Integer FooterCellBorderSize();
  virtual Integer FooterCellOffset();
  virtual bool FooterDrawCellsFirst();
  virtual TColor FooterSeparatorColor();
  virtual Integer FooterSeparatorSize();
  // Draws a complete footer cell, border and content, while DrawFooterCellContent leaves the
  // border out. On this route DrawContent receives AIsFooter as True, which lets an override treat
  // footer cells differently from headers.
  virtual void DrawFooterCell(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                              TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText, TFont* AFont,
                              TColor ATextColor, TColor ABkColor,
                              const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawFooterCellContent(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                                     TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                                     TFont* AFont, TColor ATextColor, TColor ABkColor,
                                     const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R);
  // Adds a choice of sides to DrawFooterBorder. A side left out of ABorders should stay unpainted,
  // as the caller may have joined the footer to something there.
  virtual void DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders);
  virtual void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawFooterContent(TcxCanvas* ACanvas, const TRect& ARect, const TcxViewParams& AViewParams);
  virtual void DrawFooterSeparator(TcxCanvas* ACanvas, const TRect& R);
  // Filter
  virtual void DrawFilterActivateButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AChecked);
  virtual void DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                        bool AIsFilterActive);
  // Transparency, colour and bitmap have the same order and meaning as in DrawBackground, which
  // lets panels such as this one pass them straight on.
  virtual void DrawFilterPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                               TBitmap* ABackgroundBitmap);
  // Draws the tag as a whole, with DrawFilterSmartTagGlyph and GetFilterSmartTagColor as the finer
  // points to override. Its space comes from FilterSmartTagSize.
  virtual void DrawFilterSmartTag(TcxCanvas* ACanvas, const TRect& R, TcxFilterSmartTagState AState,
                                  bool AIsFilterActive);
  virtual TPoint FilterActivateButtonSize();
  virtual TPoint FilterCloseButtonSize();
  virtual TPoint FilterDropDownButtonSize();
  virtual TSize FilterSmartTagSize();
  // Find panel
  virtual void DrawFindPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                             TBitmap* ABackgroundBitmap);
  virtual void DrawFindPanelBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders);
  // Window content
  virtual TColor GetWindowContentTextColor();
  virtual void DrawWindowContent(TcxCanvas* ACanvas, const TRect& ARect);
  // Edit popup window
  virtual void DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle ABorderStyle,
                                         bool AClientEdge);
  // Border width for a popup style, separate from the client edge returned by
  // GetEditPopupWindowClientEdgeWidth. A window with both needs their sum on each side: widths of
  // 1 and 2 make it 6 pixels wider than its content.
  virtual Integer GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle AStyle);
  virtual Integer GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle AStyle);
  virtual TcxPopupBorderStyle PopupBorderStyle();
  // Hints and screen tips
  virtual TColor GetHintBorderColor();
  // AColor set to clDefault asks for the painter's own background; another value is the caller's
  // choice and should win.
  virtual void DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault);
  virtual TColor ScreenTipGetDescriptionTextColor();
  virtual TColor ScreenTipGetTitleTextColor();
  virtual Integer ScreenTipGetFooterLineSize();
  virtual void ScreenTipDrawBackground(TcxCanvas* ACanvas, const TRect& ARect);
  virtual void ScreenTipDrawFooterLine(TcxCanvas* ACanvas, const TRect& ARect);
  // Tabs
  virtual void DrawTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText,
                       TcxButtonState AState, bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor,
                       bool AShowPrefix = false);
  // ABorder is the single side to draw now, while ABorders is the set the tab has. Knowing the
  // whole set lets an override finish a corner differently when the adjoining side is absent.
  virtual void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                             bool AVertical);
  virtual void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical);
  // Ask before relying on DrawTab, and ask for each orientation: a painter may support horizontal
  // tabs and not vertical ones.
  virtual bool IsDrawTabImplemented(bool AVertical);
  virtual bool IsTabHotTrack(bool AVertical);
  virtual Integer TabBorderSize(bool AVertical);
  // Indicators
  virtual void DrawIndicatorCustomizationMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual void DrawIndicatorImage(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind);
  // Draws the indicator cell with its background and passes through the same background event as
  // headers. DrawIndicatorImage covers just the symbol for AKind.
  virtual void DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind, TColor AColor,
                                 const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawIndicatorItemEx(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind, TColor AColor,
                                   const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual bool IndicatorDrawItemsFirst();
  // Scroll bars
  virtual Integer ScrollBarMinimalThumbSize(bool AVertical);
  virtual void DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AHorizontal);
  // R covers just the part named by APart, so a whole scroll bar takes several calls. For the
  // arrow ends, GetArrowDirection turns orientation and part into the direction to draw.
  virtual void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                                 TcxButtonState AState);
  virtual void DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // Size grip and slider buttons
  virtual TSize SizeGripSize();
  // Has no corner parameter, so an override draws the bottom-right form. DrawSizeGrip is the entry
  // that knows about corners, and dxRotateSizeGrip turns this drawing for the other three.
  virtual void DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect);
  // ABackgroundColor belongs to the case where the grip is turned into another corner and has to
  // be blended with what lies around it. Callers in the bottom-right corner can leave both
  // optional arguments out.
  virtual void DrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect, TColor ABackgroundColor = clDefault,
                            TdxCorner ACorner = coBottomRight);
  virtual TSize SliderButtonSize(TcxArrowDirection ADirection);
  virtual void DrawSliderButton(TcxCanvas* ACanvas, const TRect& ARect, TcxArrowDirection ADirection,
                                TcxButtonState AState);
  // Small buttons
  virtual TSize SmallCloseButtonSize();
  virtual TSize DoGetSmallCloseButtonSize();
  virtual void DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawSmallCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // Scheduler and month header
  virtual void CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                       const TSize& APrevButtonTextSize,
                                                       const TSize& ANextButtonTextSize, TRect& ABounds,
                                                       TRect& ATextRect, TRect& AArrowRect);
  virtual void DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText, TcxNeighbors ANeighbors,
                               const TcxViewParams& AViewParams, TcxArrowDirections AArrows, Integer ASideWidth,
                               const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawSchedulerBorder(TcxCanvas* ACanvas, const TRect& R);
  // ABounds is the event and AProgress the bar inside it. SchedulerEventProgressOffsets holds the
  // side widths between the two, so layout and drawing agree on the inset.
  virtual void DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                          const TcxViewParams& AViewParams, bool ATransparent);
  virtual void DrawSchedulerGroup(TcxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual void DrawSchedulerGroupSeparator(TcxCanvas* ACanvas, const TRect& ABounds, TColor ABackgroundColor,
                                           const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawSchedulerMilestone(TcxCanvas* ACanvas, const TRect& R);
  // ATextRect and AArrowRect should be the ones computed by
  // CalculateSchedulerNavigationButtonRects for the same AIsNextButton, because the method
  // receives them ready-made and has no text sizes to derive them from.
  virtual void DrawSchedulerNavigationButton(TcxCanvas* ACanvas, const TRect& ARect, bool AIsNextButton,
                                             TcxButtonState AState, const String& AText, const TRect& ATextRect,
                                             const TRect& AArrowRect);
  virtual void DrawSchedulerNavigationButtonArrow(TcxCanvas* ACanvas, const TRect& ARect, bool AIsNextButton,
                                                  TColor AColor);
  virtual void DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                           bool AIsHorizontal);
  virtual TRect SchedulerEventProgressOffsets();
  virtual TColor SchedulerNavigationButtonTextColor(bool AIsNextButton, TcxButtonState AState,
                                                    TColor ADefaultColor = clDefault);
  // Returns three values through references. When AHasTextArea comes back False the button has no
  // place for text, so the text size must not add to its bounds.
  virtual void SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders, TSize& AArrowSize,
                                              bool& AHasTextArea);
  // Editor buttons and container border
  virtual void DrawEditorButton(TcxCanvas* ACanvas, const TRect& ARect, TcxEditBtnKind AButtonKind,
                                TcxButtonState AState, TcxEditBtnPosition APosition = cxbpRight);
  // Glyph alone, without the button face, for callers that draw the face themselves. APosition
  // still matters, as a button at the left end can have a different shape from one at the right.
  virtual void DrawEditorButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect, TcxEditBtnKind AButtonKind,
                                     TcxButtonState AState, TcxEditBtnPosition APosition = cxbpRight);
  virtual Integer EditButtonTextOffset();
  virtual TSize EditButtonSize();
  virtual TColor EditButtonTextColor();
  virtual TColor GetContainerBorderColor(bool AIsHighlightBorder);
  // Converts a border style to pixels. The width counts once per side: 2 pixels around a 100 by 24
  // editor leave 96 by 20 for its content.
  virtual Integer GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle);
  // Clock
  virtual TSize ClockSize();
  // ADateTime carries the time as a fraction of a day, so the hands depend on the part after the
  // point: 0.25 is 6:00 and 0.75 is 18:00, which look the same on a twelve-hour dial.
  virtual void DrawClock(TcxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime, TColor ABackgroundColor);
  // Zoom buttons
  virtual TSize GetZoomInButtonSize();
  virtual TSize GetZoomOutButtonSize();
  virtual void DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // Back button
  virtual TSize GetBackButtonSize();
  virtual void DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // Date navigator header and navigator
  virtual void DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R);
  virtual void DrawNavigatorBorder(TcxCanvas* ACanvas, const TRect& R, bool ASelected);
  virtual void DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                   TColor ABackgroundColor);
  // The image list and index belong to the caller. AUserGlyphs marks images supplied by the
  // application, which lets an override leave them as they are while recolouring its own.
  virtual void DrawNavigatorButtonGlyph(TcxCanvas* ACanvas, TCustomImageList* AImageList, TImageIndex AImageIndex,
                                        const TRect& AGlyphRect, bool AEnabled, bool AUserGlyphs);
  // Tells whether neighbouring navigator buttons share a border line. With 1-pixel borders, three
  // 20-pixel buttons take 60 pixels side by side but 58 when the borders overlap.
  virtual bool NavigatorBorderOverlap();
  virtual Integer NavigatorBorderSize();
  virtual TRect NavigatorButtonGlyphPadding();
  virtual TSize NavigatorButtonGlyphSize();
  virtual TSize NavigatorButtonMinSize();
  virtual TPoint NavigatorButtonPressedGlyphOffset();
  virtual TColor NavigatorButtonTextColor(TcxButtonState AState);
  // Progress bar
  virtual void DrawProgressBarBorder(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical);
  virtual void DrawProgressBarChunk(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical);
  // Gets the whole bar and the filled chunk, so the text can change colour where the chunk ends.
  // With a chunk from 0 to 40 and text from 30 to 70, the part up to 40 takes the filled colour of
  // ProgressBarTextColorEx and the rest the unfilled one.
  virtual void DrawProgressBarText(TcxCanvas* ACanvas, bool AVertical, bool ASolid, const String& AText,
                                   const TRect& ATextRect, const TRect& AProgressBarRect,
                                   const TRect& AProgressChunkRect, TColor ATextColor = clDefault);
  virtual TRect ProgressBarBorderSize(bool AVertical);
  virtual TColor ProgressBarTextColor();
  virtual TColor ProgressBarTextColorEx(bool AIsFilledArea);
  // Group box
  virtual void DrawGroupBoxBackground(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect);
  virtual void DrawGroupBoxCaption(TcxCanvas* ACanvas, const TRect& ACaptionRect, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition ACaptionPosition);
  // ABorders can leave out sides, for a box whose content adjoins another element.
  // ACaptionPosition is needed even without drawing the caption, because the edge next to it may
  // look different.
  virtual void DrawGroupBoxContent(TcxCanvas* ACanvas, const TRect& ABorderRect,
                                   TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll);
  virtual void DrawGroupBoxExpandButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded,
                                        TcxRotationAngle ARotationAngle = ra0);
  virtual void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                 TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll);
  // Four side widths, where the side holding the caption can be larger than the others. Recompute
  // the client area when the caption appears, disappears or moves to another side.
  virtual TRect GroupBoxBorderSize(bool ACaption, TcxGroupBoxCaptionPosition ACaptionPosition);
  virtual Integer GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition);
  virtual TColor GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition);
  virtual bool IsGroupBoxCaptionTextDrawnOverBorder(TcxGroupBoxCaptionPosition ACaptionPosition);
  // Asked separately for caption and content, as one can be opaque and the other not. For a
  // transparent part the parent's background has to be painted first, or old pixels show through.
  virtual bool IsGroupBoxTransparent(bool AIsCaption, TcxGroupBoxCaptionPosition ACaptionPosition);
  // Check boxes
  virtual TSize CheckButtonAreaSize();
  virtual Integer CheckBorderSize();
  virtual TColor CheckButtonColor(TcxButtonState AState, TcxCheckBoxState ACheckState);
  // FCheckButtonSize holds the system's measure of one glyph. It comes from a bitmap of 4 by 3
  // glyphs, so a bitmap of 52 by 39 pixels gives 13 by 13.
  virtual TSize CheckButtonSize();
  virtual void DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AChecked, TColor AColor);
  virtual void DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxCheckBoxState ACheckState,
                         TColor AColor);
  virtual void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AChecked);
  // The check state form can show the grayed third state, which the bool overload cannot express.
  // Override both or bring the other back with a using-declaration, since overriding one hides its
  // namesake.
  virtual void DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                               TcxCheckBoxState ACheckState);
  // Toggle switch
  virtual TColor ToggleSwitchToggleColor(bool AChecked);
  // Takes no checked flag: AThumbBounds shows the position, so the caller can place the thumb
  // anywhere between the ends while it slides. DrawToggleSwitchState draws the part that depends
  // on AChecked.
  virtual void DrawToggleSwitch(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                const TRect& AThumbBounds);
  virtual void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState, bool AChecked);
  virtual void DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState);
  // A percentage of the switch width, not pixels. At 50, a switch 60 pixels wide gets a thumb of
  // 60 * 50 / 100 = 30 pixels.
  virtual Integer GetToggleSwitchThumbPercentsWidth();
  // Radio buttons
  virtual void DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y, TcxButtonState AButtonState, bool AChecked,
                               bool AFocused, TColor ABrushColor, bool AIsDesigning = false);
  virtual TColor RadioButtonBodyColor(TcxButtonState AState);
  virtual TSize RadioButtonSize();
  // Label line
  virtual void DrawLabelLine(TcxCanvas* ACanvas, const TRect& R, TColor AOuterColor, TColor AInnerColor,
                             bool AIsVertical);
  virtual Integer LabelLineHeight();
  // Gauge
  virtual TColor GaugeControlBackgroundColor();
  virtual void DrawGaugeControlBackground(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                          TColor ABackgroundColor);
  // Map control
  virtual TColor MapControlBackgroundColor();
  // Map colours are TdxAlphaColor, which includes opacity, so they must not be mixed with TColor
  // values. Opaque red is 0xFFFF0000 in alpha form but 0x000000FF as a TColor; read as an alpha
  // colour, the latter is fully transparent blue.
  virtual TdxAlphaColor MapControlPanelBackColor();
  virtual TdxAlphaColor MapControlPanelHotTrackedTextColor();
  virtual TdxAlphaColor MapControlPanelPressedTextColor();
  virtual TdxAlphaColor MapControlPanelTextColor();
  virtual TSize MapControlGetMapPushpinSize();
  // Text position within the pushpin, so it has to be changed along with
  // MapControlGetMapPushpinSize and the image that DrawMapPushpin shows.
  virtual TPoint MapControlGetMapPushpinTextOrigin();
  virtual TRect MapControlMapCustomElementSelectionOffset();
  virtual TdxAlphaColor MapControlMapCustomElementTextColor();
  virtual TdxAlphaColor MapControlMapCustomElementTextGlowColor();
  virtual TdxAlphaColor MapControlMapPushpinTextColor();
  virtual TdxAlphaColor MapControlMapPushpinTextGlowColor();
  virtual TdxAlphaColor MapControlSelectedRegionBackgroundColor();
  virtual TdxAlphaColor MapControlSelectedRegionBorderColor();
  virtual TdxAlphaColor MapControlShapeColor();
  virtual TdxAlphaColor MapControlShapeBorderColor();
  virtual Integer MapControlShapeBorderWidth();
  virtual TdxAlphaColor MapControlShapeHighlightedColor();
  virtual TdxAlphaColor MapControlShapeBorderHighlightedColor();
  // The border width may differ between the normal, highlighted and selected states. When a shape
  // changes state, the repainted area must cover the wider of the two borders, or a rim of the old
  // one stays on screen.
  virtual Integer MapControlShapeBorderHighlightedWidth();
  virtual TdxAlphaColor MapControlShapeSelectedColor();
  virtual TdxAlphaColor MapControlShapeBorderSelectedColor();
  virtual Integer MapControlShapeBorderSelectedWidth();
  virtual void DrawMapCustomElementBackground(TcxCanvas* ACanvas, const TRect& ARect, TdxMapControlElementState AState);
  virtual void DrawMapPushpin(TcxCanvas* ACanvas, const TRect& ARect, TdxMapControlElementState AState);
  // Spreadsheet
  virtual void DrawSpreadSheetHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                     TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                     TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                     bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                     TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                                     bool AIsLast = false, bool AIsGroup = false);
  virtual TColor SpreadSheetContentColor();
  virtual TColor SpreadSheetContentTextColor();
  virtual TColor SpreadSheetFrozenPaneSeparatorColor();
  virtual TColor SpreadSheetSelectionColor();
  // Panel
  virtual void DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                                   TColor AColorFrom = clDefault, TColor AColorTo = clDefault);
  virtual void DrawPanelBorders(TcxCanvas* ACanvas, const TRect& ABorderRect);
  virtual void DrawPanelCaption(TcxCanvas* ACanvas, const TRect& ACaptionRect,
                                TcxGroupBoxCaptionPosition ACaptionPosition);
  virtual void DrawPanelContent(TcxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder);
  virtual TRect PanelBorderSize();
  virtual TColor PanelTextColor();
  // Track bar
  virtual void CorrectThumbRect(TcxCanvas* ACanvas, TRect& ARect, bool AHorizontal, TcxTrackBarTicksAlign ATicks);
  virtual void DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                                 bool AEnabled, bool AHorizontal, TColor ATrackColor = clDefault);
  virtual void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect);
  virtual void DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState, bool AHorizontal,
                                 TcxTrackBarTicksAlign ATicks, TColor AThumbColor = clDefault);
  // Takes the light, shadow and dark edges of a pointed thumb as ready polylines, so this method
  // strokes lines and works out no geometry. DrawTrackBarThumbBorderBoth needs just a rectangle,
  // as a thumb with ticks on both sides has no point.
  virtual void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                             const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine);
  virtual void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect);
  // Width and height depend on the orientation, so ask again when the track bar is turned instead
  // of swapping the sides of the earlier answer.
  virtual TSize TrackBarThumbSize(bool AHorizontal);
  virtual TColor TrackBarTicksColor(bool AText);
  virtual Integer TrackBarTrackSize();
  // Splitter
  virtual TColor GetSplitterInnerColor(bool AHighlighted);
  virtual TColor GetSplitterOuterColor(bool AHighlighted);
  virtual void DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                            bool AHorizontal);
  virtual TSize GetSplitterSize(bool AHorizontal);
  // Layout control and scroll box
  virtual TColor LayoutControlEmptyAreaColor();
  virtual void DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawScrollBoxBackground(TcxCanvas* ACanvas, const TRect& R, TColor AColor);
  // Print preview
  virtual TRect PrintPreviewPageBordersWidth();
  virtual void DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R);
  // ABorderRect is the page with its borders and AContentRect the paper inside;
  // PrintPreviewPageBordersWidth gives the side widths between them. ADrawContent False is for a
  // caller that wants the frame without covering the page's contents.
  virtual void DrawPrintPreviewPageBackground(TcxCanvas* ACanvas, const TRect& ABorderRect, const TRect& AContentRect,
                                              bool ASelected, bool ADrawContent);
  // Calculator buttons and customization form
  virtual TColor CalcEditButtonTextColor(TcxCalcButtonKind AButtonKind);
  virtual TColor GetCustomizationFormListBackgroundColor();
  // Message box
  virtual void DrawMessageBox(TcxCanvas* ACanvas, const TRect& ABounds, const String& AMessage, TFont* AFont = nullptr,
                              TColor AColor = clNone);
  // Breadcrumb edit
  virtual TColor BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState);
  virtual TRect BreadcrumbEditBordersSize();
  virtual Integer BreadcrumbEditButtonAreaSeparatorSize();
  // Offsets depend on the button's place in the row because the end buttons may have wider or
  // rounded edges. A lone button is both first and last, so an override must cope with both flags
  // being True.
  virtual TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast);
  virtual Integer BreadcrumbEditDropDownButtonOriginalWidth();
  virtual Integer BreadcrumbEditDropDownButtonWidth();
  virtual bool BreadcrumbEditIsFadingSupports();
  virtual Integer BreadcrumbEditNodeDelimiterSize();
  virtual TColor BreadcrumbEditNodeTextColor(TdxBreadcrumbEditButtonState AState);
  virtual TRect BreadcrumbEditNodeTextOffsets();
  virtual TSize BreadcrumbEditProgressChunkOverlaySize();
  virtual TRect BreadcrumbEditProgressChunkPadding();
  virtual void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                         TdxBreadcrumbEditState AState);
  virtual void DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                     TdxBreadcrumbEditState AState);
  virtual void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                        bool AIsFirst, bool AIsLast);
  virtual void DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                TdxBreadcrumbEditButtonState AState, bool AIsInEditor);
  // Glyph step of the drop-down button, separate from its face in
  // DrawBreadcrumbEditDropDownButton. AIsInEditor tells a button inside the edit's frame from one
  // used elsewhere.
  virtual void DrawBreadcrumbEditDropDownButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                                     TdxBreadcrumbEditButtonState AState, bool AIsInEditor);
  virtual void DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                                      bool AHasDelimiter);
  // Draws the whole delimiter, while DrawBreadcrumbEditNodeDelimiterGlyph covers its symbol. The
  // width comes from BreadcrumbEditNodeDelimiterSize, and a node drawn with AHasDelimiter has to
  // fit against it.
  virtual void DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                               TdxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                    TdxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                     TdxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* ACanvas, const TRect& R);
  // Drop-down list box
  virtual void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders);
  virtual void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect);
  // ARect is the item and AGutterRect the image strip beside its text. Both are given so that the
  // selection can span the strip or stop at its edge.
  virtual void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect);
  virtual void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect);
  virtual Integer DropDownListBoxBordersSize();
  virtual TRect DropDownListBoxItemImageOffsets();
  virtual TColor DropDownListBoxItemTextColor(bool ASelected);
  virtual TRect DropDownListBoxItemTextOffsets();
  virtual Integer DropDownListBoxSeparatorSize();
  // Alert window
  virtual TRect AlertWindowButtonContentOffsets(TdxAlertWindowButtonKind AKind);
  virtual TSize AlertWindowButtonGlyphSize(TdxAlertWindowButtonKind AKind);
  virtual TRect AlertWindowContentOffsets();
  // Must match the corners drawn by DrawAlertWindowBackground. If the window is clipped with a
  // different radius, its corners show either background or cut-off border.
  virtual Integer AlertWindowCornerRadius();
  virtual TColor AlertWindowNavigationPanelTextColor();
  virtual TColor AlertWindowTextColor();
  virtual void DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds);
  // ADown is a latched state, separate from AState: a pin button can be down while the mouse is
  // elsewhere and its state is normal.
  virtual void DrawAlertWindowButton(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                     TdxAlertWindowButtonKind AKind, bool ADown = false);
  virtual void DrawAlertWindowNavigationPanel(TcxCanvas* ACanvas, const TRect& ABounds);
  // Gallery
  virtual TRect GetGalleryGroupHeaderContentOffsets();
  virtual TColor GetGalleryGroupTextColor();
  virtual TColor GetGalleryItemCaptionTextColor(const TdxGalleryItemViewState& AState);
  virtual TColor GetGalleryItemDescriptionTextColor(const TdxGalleryItemViewState& AState);
  virtual TColor GetGalleryItemImageFrameColor();
  virtual void DrawGalleryBackground(TcxCanvas* ACanvas, const TRect& ABounds);
  virtual void DrawGalleryGroupHeader(TcxCanvas* ACanvas, const TRect& ABounds);
  // Gives the paint order and draws nothing itself. True puts the selection beneath the item's
  // image; False puts it on top, so the selection drawing must then leave the image visible.
  virtual bool DrawGalleryItemSelectionFirst();
  virtual void DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R, const TdxGalleryItemViewState& AViewState);
  virtual void DrawGalleryItemImageFrame(TcxCanvas* ACanvas, const TRect& R);
  virtual TColor GetColorGalleryGlyphFrameColor();
  virtual void DrawColorGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R,
                                             const TdxGalleryItemViewState& AViewState);
  // Bevels
  virtual TSize GetBevelMinimalShapeSize(TdxBevelShape AShape);
  // Both colours go in and out by reference, so they can be replaced with the painter's own. Call
  // it before DrawBevelFrame or DrawBevelLine, which take final colours by value.
  virtual void GetBevelShapeColors(TColor& AColor1, TColor& AColor2);
  virtual void DrawBevelFrame(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2, bool ABoxStyle);
  virtual void DrawBevelLine(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2, bool AIsVertical);
  virtual void DrawBevelShape(TcxCanvas* ACanvas, const TRect& R, TdxBevelShape AShape, TdxBevelStyle AStyle);

  // Helpers every painter shares (not overridable).
  void CalculateArrowPoints(const TRect& R, TcxArrowPoints& P, TcxArrowDirection AArrowDirection, bool AProportional,
                            Integer AArrowSize = 0);
  // Not virtual: a function of the same name in a descendant would merely hide it for calls
  // through that type, and controls holding the base type would still come here. Descendants
  // change DoDrawSeparator, SeparatorSize or GetSeparatorBounds instead.
  void DrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical);
  void DrawButtonCross(TcxCanvas* ACanvas, const TRect& R, TColor AColor, TcxButtonState AState);
  void DrawExpandMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor, bool AExpanded);
  void DrawExpandButtonCross(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor);
  void DrawSortingArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2, bool AAscendingSorting);
  void DrawSummarySortingArrow(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                               bool AAscendingSorting);
  void DrawFooterPanel(TcxCanvas* ACanvas, const TRect& ABounds, const TcxViewParams& AViewParams,
                       TcxBorders ABorders = cxBordersAll);
  // Combines orientation with the scroll bar part: the two end buttons point left and right on a
  // horizontal bar, up and down on a vertical one.
  TcxArrowDirection GetArrowDirection(bool AHorizontal, TcxScrollBarPart APart);
  void DrawMonthHeaderArrows(TcxCanvas* ACanvas, const TRect& ABounds, TcxArrowDirections AArrows, Integer ASideWidth,
                             TColor AColor);
  Integer PopupPanelSize();
  // AClientRect comes in as the popup's area and goes out without the panel; the other three
  // rectangles are results. ACorner decides whether the panel lies at the top or the bottom. An
  // APanelHeight of 0 means PopupPanelSize: with a 200-pixel client and a 16-pixel panel, 184
  // pixels remain before borders are counted.
  void CalculatePopupPanelClientRect(TRect& AClientRect, TRect& APanelRect, TRect& AGripRect, TRect& ACloseButtonRect,
                                     TdxCorner ACorner, const TRect& ABorders, const TRect& APanelBorders,
                                     Integer APanelHeight = 0, bool AShowCloseButton = true,
                                     bool AShowGripSize = true);
  // Takes a window handle instead of a canvas because the panel lies in the non-client area,
  // outside the usual client device context. The two close-button flags are separate since the
  // mouse can be dragged off a button while it is still tracking the press.
  void DrawPopupNCPanel(HWND AHandle, bool AMouseAboveCloseButton, bool ACloseButtonIsTracking, TdxCorner ACorner,
                        const TRect& ACloseButtonRect, const TRect& AGripRect, TColor ABorderColor);
  // Canvas-based drawing of the same panel, with the close button's state already worked out. The
  // grip and button rectangles should come from CalculatePopupPanelClientRect called with the same
  // corner and flags.
  void DrawPopupPanelBand(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& AGripRect,
                          const TRect& ACloseButtonRect, TdxCorner AGripCorner, TcxButtonState ACloseButtonState,
                          const TRect& ABorders, TColor ABorderColor, bool AShowGripSize = true,
                          bool AShowCloseButton = true);
  TdxSmartImage* GetBackButton();
  void DrawPin(TcxCanvas* ACanvas, const TRect& ABounds, TColor AColor, bool APinned);
  TdxSmartImage* GetMapPushpin();
  // The two command-link glyphs, one above the other; loaded on first use.
  TdxSmartImage* GetCommandLinkGlyphs();

 protected:
  TdxSmartImage* FBackButton = nullptr;
  TdxSmartImage* FCommandLinkGlyphs = nullptr;
  TdxSmartImage* FMapPushpin = nullptr;
  // Starts null and belongs to the painter. Since one painter serves all controls of its style, a
  // details object kept here is shared by them and must not be altered on behalf of one control.
  TdxSkinDetails* FLookAndFeelPainterDetailsCache = nullptr;
};
using TcxCustomLookAndFeelPainterClass = TClassRef<TcxCustomLookAndFeelPainter>;

// Draws ADrawSizeGripProc's bottom-right size grip into another corner.
void dxRotateSizeGrip(TcxCanvas* ACanvas, const TRect& R, TColor ABackgroundColor, TdxCorner ACorner,
                      const TcxDrawSizeGripProc& ADrawSizeGripProc);

// ---------------------------------------------------------------------------
// Painters manager.

class IcxLookAndFeelPainterListener : public virtual IInterface {
 public:
  // Identity used to ask an object for this interface. It must remain unchanged while the method
  // set does, and a changed method set needs a new value, or callers and implementers disagree
  // about the layout.
  static constexpr TGUID IID = StringToGUIDConst("{76609A7B-2C4B-48B9-D9C3-9E136710C207}");
  // The registry has re-resolved the look and feels by the time this runs, so a listener that asks
  // for the current painter sees the result of the addition.
  virtual void PainterAdded(TcxCustomLookAndFeelPainter* APainter) = 0;
  // APainter is still alive during the call and is freed once the listeners have returned. A
  // listener must drop its stored pointers and anything obtained from the painter here.
  virtual void PainterRemoved(TcxCustomLookAndFeelPainter* APainter) = 0;
};

// The registry of painters: owns them, keeps them sorted by name (locale
// order, case-sensitive), refuses a second painter of a name (ignoring
// case), and re-resolves every look and feel before telling its listeners
// of an added or removed painter.
class TcxLookAndFeelPaintersManager : public TObject {
  // Sorting and uniqueness use different comparisons: "Flat" and "flat" would sort to different
  // places, yet the second is refused. A lookup must therefore compare names without case and
  // cannot rely on the sort order for a binary search.
  NV_CLASS(TcxLookAndFeelPaintersManager, TObject)
 public:
  // Both list fields start null, so the manager can be used once construction through Create has
  // finished. Being virtual, it must be called by an override before that override registers
  // anything.
  virtual void Create();
  void Destroy() override;

  // Takes ownership in every case: a painter whose name is taken is freed
  // and False returned.
  bool Register(TcxCustomLookAndFeelPainter* APainter);
  // Frees the painter after the listeners have seen it; False when no
  // painter has that name.
  bool Unregister(const String& AName);
  // The alphabetically first painter of the style.
  bool GetPainter(TcxLookAndFeelStyle AStyle, TcxCustomLookAndFeelPainter*& APainter);
  // By name, ignoring case.
  bool GetPainter(const String& AName, TcxCustomLookAndFeelPainter*& APainter);
  // Short form of the lookup by style, without a success flag. Use the overload with the output
  // parameter where the code has to tell a missing painter from a found one.
  TcxCustomLookAndFeelPainter* GetPainter(TcxLookAndFeelStyle AStyle);
  TcxCustomLookAndFeelPainter* GetPainter(const String& AName);
  // TInterfaceList holds an interface reference to the listener until RemoveListener is called, so
  // a listener has to unregister itself and must not wait for its last reference to go away.
  void AddListener(IcxLookAndFeelPainterListener* AListener);
  void RemoveListener(IcxLookAndFeelPainterListener* AListener);

  Integer Count() const { return GetCount(); }
  // Index into the sorted list, from 0 to Count - 1. Positions move on registration: adding
  // "Office11" to "Flat" and "Standard" puts it at 1 and shifts "Standard" from 1 to 2, so do not
  // store an index across such calls.
  TcxCustomLookAndFeelPainter* Items(Integer AIndex) const { return GetItem(AIndex); }

 private:
  Integer GetCount() const;
  TcxCustomLookAndFeelPainter* GetItem(Integer AIndex) const;
  // Has to run after an insertion and before the notifications, because the lookup by style
  // depends on the order to find the alphabetically first painter.
  void SortPainters();
  // Makes the look and feels choose their painters again. On removal the painter must already be
  // out of FPainters, or it could be chosen once more shortly before it is freed.
  void DoRootLookAndFeelChanged();
  void DoPainterAdded(TcxCustomLookAndFeelPainter* APainter);
  void DoPainterRemoved(TcxCustomLookAndFeelPainter* APainter);
  // Last registered first.
  void NotifyListeners(void (IcxLookAndFeelPainterListener::*ANotification)(TcxCustomLookAndFeelPainter*),
                       TcxCustomLookAndFeelPainter* APainter);
  // Holds the painters the manager owns. A painter being unregistered has to leave the list
  // without being freed by it, because the listeners still receive the pointer afterwards.
  TcxObjectList* FPainters = nullptr;
  // Notified from the last entry to the first, so a listener added later hears of a change before
  // the earlier ones.
  TInterfaceList* FListeners = nullptr;
};

// nil before the painters module starts and after it stops.
extern TcxLookAndFeelPaintersManager* cxLookAndFeelPaintersManager;
// One check-box glyph of the system, measured at start-up.
extern TSize FCheckButtonSize;
// The grid-indicator images; nil until made.
extern TImageList* cxIndicatorImages;

// Measures FCheckButtonSize from the system check-box bitmap (a 4 x 3 grid of
// glyphs); leaves it alone when the system has no such bitmap.
void CalculateCheckButtonSize();
// One glyph of a check-box bitmap of that size.
TSize cxCheckButtonSizeFromBitmap(const TSize& ABitmapSize);
// The images are shared by the indicator drawing of the painters, so call this when no control
// will paint an indicator any more.
void DestroyIndicatorImages();
// "CX_LOOKANDFEELSTYLEICON_" + the name in ASCII upper case + "16" or "48".
String cxLookAndFeelStyleIconResourceName(const String& ALookAndFeelName, TdxSkinIconSize ASize);

// Ties the manager's lifetime to the program's start and stop order. A module that registers its
// own painter must start after this one and unregister before it stops, since
// cxLookAndFeelPaintersManager is nil outside that span.
extern const TdxModule cxLookAndFeelPaintersModule;
