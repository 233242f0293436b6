// The look of the system's visual styles ("Native").
#pragma once

#include "cxLookAndFeelPaintersStandard.h"

// Theme property ids the library reads.
inline constexpr Integer cxTMT_SIZINGMARGINS = 3601, cxTMT_CONTENTMARGINS = 3602, cxTMT_BORDERCOLOR = 3801,
                         cxTMT_FILLCOLOR = 3802, cxTMT_TEXTCOLOR = 3803, cxTMT_EDGELIGHTCOLOR = 3804,
                         cxTMT_EDGEHIGHLIGHTCOLOR = 3805;

// Painter that draws controls through the system's visual styles and takes whatever it does not
// override from TcxStandardLookAndFeelPainter. Measuring and drawing are separate calls: a caller
// asks a size, border or colour method first, lays out its rectangle, then passes that to the
// matching Draw method. The two halves must therefore be changed together. Declaring DrawArrow,
// DrawCheck and DrawContent here would hide every base overload of those names, so the using
// declarations bring them back; without them, calls to the other overloads through this class
// would not compile.
class TcxWinXPLookAndFeelPainter : public TcxStandardLookAndFeelPainter {
  // Repeats the base named in the class declaration, so a change of base has to be made in both
  // places.
  NV_CLASS(TcxWinXPLookAndFeelPainter, TcxStandardLookAndFeelPainter)
 public:
  using TcxStandardLookAndFeelPainter::DrawArrow;
  using TcxStandardLookAndFeelPainter::DrawCheck;
  using TcxStandardLookAndFeelPainter::DrawContent;

  // A virtual hook rather than constructor code: inside a C++ constructor a virtual call reaches
  // only the class being built, not a descendant's override.
  void AfterConstruction() override;
  // Counterpart of AfterConstruction. The two glyph fields are raw pointers, which implicit
  // destruction does not release, so any bitmap this object owns needs an explicit release during
  // teardown.
  void Destroy() override;

  // Introduced without override, so descendants can replace the drawing of a single piece of a
  // node. ABorders is given per call, which lets adjoining pieces each have their own set of
  // sides.
  virtual void DrawBreadcrumbEditNodePart(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                                          TcxBorders ABorders);
  // The themed text of headers, footer cells and tabs.
  virtual void DrawContent(TcxCanvas* ACanvas, HTHEME ATheme, Integer APartId, Integer AStateId, const TRect& ABounds,
                           const TRect& ATextAreaBounds, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                           bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix, const String& AText,
                           TFont* AFont, TColor ATextColor, TColor ABkColor);

  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  bool NeedRedrawOnResize() override;
  Integer SeparatorSize() override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  bool IsButtonHotTrack() override;
  bool IsHeaderHotTrack() override;
  // Only answers a question about order and paints nothing. Where two drawings overlap, the later
  // one covers the earlier, so changing the answer can change what stays visible.
  bool DrawExpandButtonFirst() override;
  // The footer's border and its cells are painted by separate methods, DrawFooterBorder and
  // DrawFooterCell, so the painter cannot fix their order itself; the caller has to follow this
  // answer.
  bool FooterDrawCellsFirst() override;
  TPoint SortingMarkSize() override;
  TRect SchedulerEventProgressOffsets() override;
  TColor DefaultSchedulerViewContentColor() override;
  // The width depends on the popup's border style, so pass the same style here, to
  // GetEditPopupWindowClientEdgeWidth and to DrawEditPopupWindowBorder, or the space reserved will
  // not fit the border drawn.
  Integer GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle AStyle) override;
  Integer GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle AStyle) override;
  TPoint NavigatorButtonPressedGlyphOffset() override;
  TSize NavigatorButtonMinSize() override;
  TColor BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState) override;
  bool BreadcrumbEditIsFadingSupports() override;
  TRect BreadcrumbEditProgressChunkPadding() override;
  TRect BreadcrumbEditBordersSize() override;
  Integer AlertWindowCornerRadius() override;
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;
  TColor ScreenTipGetTitleTextColor() override;
  void DrawHeaderPressed(TcxCanvas* ACanvas, const TRect& ABounds) override;
  // The last three arguments are all bool, so swapping them compiles silently. The flag here is
  // AHorizontal, while DoDrawSeparator and DrawBevelLine take the opposite sense, AIsVertical.
  void DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                    bool AHorizontal) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                             TdxBreadcrumbEditState AState) override;
  void DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Takes the same leading arguments as DrawHeader but ends at ABkColor: there is no background
  // callback and no last or group flag.
  void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  // Shares its full argument list with DrawHeader, so a change to one signature usually concerns
  // the other, as well as the base declarations that override is checked against.
  void DrawSpreadSheetHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                             TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                             bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                             TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                             bool AIsLast = false, bool AIsGroup = false) override;
  void DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind, TColor AColor,
                         const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                             bool AChecked) override;
  void DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState) override;
  void DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText, TcxNeighbors ANeighbors,
                       const TcxViewParams& AViewParams, TcxArrowDirections AArrows, Integer ASideWidth,
                       const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  // clDefault is a marker meaning "no colour chosen", not a colour to paint with, so it has to be
  // resolved before it reaches a brush or gradient.
  void DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;

  // Themed, with the classic look as the fallback.
  Integer BorderSize() override;
  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  // The border may differ by state. A caller that measures with the default cxbsNormal but draws
  // another state can end up with content that does not line up.
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  TColor ButtonColor(TcxButtonState AState) override;
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TRect ButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) override;
  // Default arguments of a virtual method are bound to the static type of the object, not to the
  // override that runs. A call through a base pointer uses the base's defaults, so the values here
  // must stay equal to those in the base. They are also positional: to pass APart, a caller must
  // spell out both colours, AWordWrap and AIsToolButton.
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption, TcxButtonState AState,
                  bool ADrawBorder, TColor AColor = clDefault, TColor ATextColor = clDefault, bool AWordWrap = false,
                  bool AIsToolButton = false, TcxButtonPart APart = cxbpButton) override;
  TColor DefaultCommandLinkTextColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  void DrawCommandLinkBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                 TColor AColor = clDefault) override;
  // Receives a point, not a rectangle, so the glyph's extent has to come from
  // GetCommandLinkGlyphSize.
  void DrawCommandLinkGlyph(TcxCanvas* ACanvas, const TPoint& AGlyphPos, TcxButtonState AState) override;
  TSize GetCommandLinkGlyphSize() override;
  // The rectangle holds four distances from the edges, not corner positions. For example, margins
  // of 8, 10, 8, 10 in a 120 by 50 button leave 120 - 16 = 104 by 50 - 20 = 30 for the content.
  TRect GetCommandLinkMargins() override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  Integer ExpandButtonSize() override;
  Integer SmallExpandButtonSize() override;
  // The colour after AExpanded is the border here, but the fill in DrawExpandButton. Moving a call
  // from one to the other without adding an argument would pass the fill colour as the border.
  void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TcxButtonState AState) override;
  Integer GroupExpandButtonSize() override;
  // Hit test for the button drawn by DrawGroupExpandButton. R and P must be in the same coordinate
  // system, and the area accepted should follow the shape drawn, or clicks will not match what the
  // user sees.
  bool IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) override;
  Integer CheckBorderSize() override;
  TSize CheckButtonSize() override;
  void DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxCheckBoxState ACheckState,
                 TColor AColor) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Takes a position only. A caller that needs the space covered, for layout or invalidation, must
  // ask RadioButtonSize.
  void DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y, TcxButtonState AButtonState, bool AChecked,
                       bool AFocused, TColor ABrushColor, bool AIsDesigning = false) override;
  TSize RadioButtonSize() override;
  void DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxArrowDirection AArrowDirection,
                 bool ADrawBorder = true) override;
  void DrawArrowBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // ABounds is the whole header cell and ATextAreaBounds the part left for text, so a caller can
  // keep room for things such as a sorting mark. A null AOnDrawBackground means that no custom
  // background is supplied. Since defaults are positional, setting AIsGroup alone means writing
  // out nullptr and false before it.
  void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                  TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                  const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                  bool AIsGroup = false) override;
  Integer HeaderBorderSize() override;
  Integer HeaderControlSectionBorderSize(TcxButtonState AState = cxbsNormal) override;
  // Returns an actual rectangle within the coordinates of ABounds, not a set of margins, and takes
  // the state because the border can vary with it, as in HeaderControlSectionBorderSize.
  TRect HeaderControlSectionContentBounds(const TRect& ABounds, TcxButtonState AState) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  Integer FooterBorderSize() override;
  // Unlike DrawHeader, it gets no separate text rectangle, so the text has to be fitted inside
  // ABounds.
  void DrawFooterCell(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                      TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText, TFont* AFont,
                      TColor ATextColor, TColor ABkColor,
                      const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  Integer FooterCellBorderSize() override;
  Integer FooterCellOffset() override;
  void DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  // Filter button sizes come back as TPoint, with the extents in X and Y, while
  // DoGetSmallCloseButtonSize returns a TSize; the two are not interchangeable types.
  TPoint FilterActivateButtonSize() override;
  TPoint FilterCloseButtonSize() override;
  TSize DoGetSmallCloseButtonSize() override;
  TColor DefaultLayoutViewContentTextColor(TcxButtonState AState) override;
  TColor DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition ACaptionPosition,
                                           TcxButtonState AState) override;
  void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition APosition, TcxButtonState AState) override;
  // ABorders defaults to an empty set here but to cxBordersAll in DrawGroupBoxFrame, so leaving
  // the argument out has opposite meanings in the two methods.
  void LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                          TcxBorders ABorders = {}) override;
  // DrawThemedTab takes the same arguments plus a theme handle, with an Integer theme state in
  // place of TcxButtonState. A quarter turn swaps the sides: a vertical tab 24 wide and 100 high
  // is laid out as 100 by 24 before it is turned.
  void DrawTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText, TcxButtonState AState,
               bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor, bool AShowPrefix = false) override;
  // ABorder is the one side to draw, while ABorders is the whole set the tab has, which tells how
  // that side meets its neighbours at the corners.
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  bool IsDrawTabImplemented(bool AVertical) override;
  bool IsTabHotTrack(bool AVertical) override;
  Integer TabBorderSize(bool AVertical) override;
  Integer ScrollBarMinimalThumbSize(bool AVertical) override;
  // Orientation is passed as AHorizontal, before the rectangle, whereas ScrollBarMinimalThumbSize
  // takes AVertical. Code that calls both for one scroll bar must negate the flag: a horizontal
  // bar passes true here and false there.
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  TSize SizeGripSize() override;
  void DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                            bool AIsNextButton, TcxButtonState AState) override;
  void DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                  const TcxViewParams& AViewParams, bool ATransparent) override;
  void DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  TColor DefaultSchedulerBorderColor() override;
  void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  TColor GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  // R is a non-const reference, so the call can change the caller's rectangle. Pass a copy if the
  // original bounds are needed afterwards.
  void DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle ABorderStyle,
                                 bool AClientEdge) override;
  TColor GetHintBorderColor() override;
  void DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault) override;
  TColor ScreenTipGetDescriptionTextColor() override;
  TSize GetZoomInButtonSize() override;
  TSize GetZoomOutButtonSize() override;
  void DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Returns its result through ARect. DrawTrackBarThumb takes its rectangle as const, so a
  // correction has to be made before that call, with the same orientation and tick alignment.
  void CorrectThumbRect(TcxCanvas* ACanvas, TRect& ARect, bool AHorizontal, TcxTrackBarTicksAlign ATicks) override;
  // ASelection has to be supplied even when nothing is selected; AShowSelection, not an empty
  // rectangle, says whether it counts.
  void DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                         bool AEnabled, bool AHorizontal, TColor ATrackColor = clDefault) override;
  void DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState, bool AHorizontal,
                         TcxTrackBarTicksAlign ATicks, TColor AThumbColor = clDefault) override;
  // Takes R by non-const reference, unlike the other header methods, so the caller must expect the
  // rectangle to be altered.
  void DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  Integer DropDownListBoxSeparatorSize() override;
  void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  TSize BreadcrumbEditProgressChunkOverlaySize() override;
  void DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* ACanvas, const TRect& R) override;
  // The flags must match those given to DrawBreadcrumbEditButton for the same button, or its
  // content will be offset for a different shape. They are independent: a lone button is both
  // first and last, so both are true.
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                        bool AIsInEditor) override;
  // AHasDelimiter affects how the node itself is drawn; the delimiter and its glyph have their own
  // methods, each with its own rectangle and state.
  void DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                              bool AHasDelimiter) override;
  void DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                       TdxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                            TdxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                             TdxBreadcrumbEditButtonState AState) override;
  TSize GetBackButtonSize() override;
  void DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawBevelFrame(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2, bool ABoxStyle) override;
  void DrawBevelLine(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2, bool AIsVertical) override;
  // Tells the caller whether DrawGalleryItemSelection comes before the item's content. A selection
  // painted afterwards covers what lies beneath it unless it is translucent.
  bool DrawGalleryItemSelectionFirst() override;
  void DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R, const TdxGalleryItemViewState& AViewState) override;

 protected:
  // A vertical tab is drawn turned a quarter in a 32-bit bitmap.
  void DrawThemedTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText, HTHEME ATheme,
                     Integer AState, bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor,
                     bool AShowPrefix);

 private:
  // Null until a bitmap is assigned, so code that reads it must handle null. Being a raw pointer,
  // it would be shared, not duplicated, by a memberwise copy of the painter, and both copies would
  // then refer to one bitmap.
  TcxBitmap32* FZoomInButtonGlyph = nullptr;
  // Separate from the zoom-in glyph, so creation and release have to deal with each pointer on its
  // own.
  TcxBitmap32* FZoomOutButtonGlyph = nullptr;
};
