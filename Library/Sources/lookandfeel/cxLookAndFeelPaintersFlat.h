// The flat and the ultra-flat looks.
#pragma once

#include "cxLookAndFeelPainters.h"

// Declares two looks that derive side by side from the common painter, so code shared by both sits
// in that base and not in either class. The base methods fix the order of drawing and call back
// into the overrides below: sizes and colours are asked for first or along the way, then the
// border and mark methods paint. A size override and the border method that paints it therefore
// have to agree, because the base insets the content by the reported size without looking at what
// was drawn. The ultra-flat class overrides more of the base and adds a few virtual methods for
// its own descendants.
class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TcxFlatLookAndFeelPainter, TcxCustomLookAndFeelPainter)
 public:
  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  Integer BorderSize() override;
  Integer SeparatorSize() override;
  // The default for AState is repeated from call to call by the static type of the pointer, not by
  // the override that runs, so a different default here would give different results for the same
  // object.
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  Integer ExpandButtonSize() override;
  bool IsButtonHotTrack() override;
  // The base takes this off the content on each bordered side, and counts it twice in the header
  // height. HeaderBorders is not overridden in this class, so all four sides count as its own and
  // HeaderBounds returns its input unchanged.
  Integer HeaderBorderSize() override;
  Integer FooterBorderSize() override;
  // Feeds the base FooterCellContentBounds, and through it the text area, which lies two pixels
  // further in. With a size of 1, a 100 by 20 cell has 98 by 18 for content and 94 by 14 for text.
  Integer FooterCellBorderSize() override;
  Integer FooterCellOffset() override;
  Integer TabBorderSize(bool AVertical) override;
  // The base arrow code takes the triangle's width and height from here and centres it by them,
  // while the base SortingMarkAreaSize uses only the height. The inherited value is 0 by 0, so a
  // look that draws arrows needs this override.
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Called by the base DrawHeader before the content is filled. It has to stay within
  // HeaderBorderSize pixels of the edges named in ABorders, or the content drawn next covers part
  // of it.
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  // The base section code insets the content by one pixel on all four sides, whatever ABorders
  // holds, since this class leaves HeaderControlSectionBorderSize alone.
  void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                      TcxButtonState AState) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  // When reached through the base DrawFooterBorderEx, R already starts below the separator strip,
  // so the separator does not need drawing here.
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  // Also serves the image zoom buttons: the base draws zoom in as the line-down part and zoom out
  // as the line-up part of a horizontal scroll bar.
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  // Takes the thumb outline as three separate polylines, one for each shade, so the caller works
  // out the shape and this method only supplies the colours.
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
  // R is a non-const reference, unlike the rectangles of the other drawing methods here, so a
  // caller must be ready for its rectangle to change.
  void DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) override;
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                             bool AChecked) override;
};

class TcxUltraFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TcxUltraFlatLookAndFeelPainter, TcxCustomLookAndFeelPainter)
 public:
  // Operations of this look and its descendants.
  virtual TColor FilterDropDownButtonBorderColor(TcxButtonState AState);
  virtual void DrawBreadcrumbEditCustomButton(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                                              TcxBorders ABorders);
  virtual TColor TabBorderHighlightColor();
  virtual TColor TabBorderDarkColor();
  virtual TColor BorderHighlightColor();

  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  Integer BorderSize() override;
  Integer HeaderBorderSize() override;
  Integer FooterBorderSize() override;
  Integer FooterCellBorderSize() override;
  Integer TabBorderSize(bool AVertical) override;
  // Replaces a base value of 0, so grid layout that asks the painter for the overlap can get a
  // different answer from this look than from the flat one, which keeps the 0.
  Integer GridBordersOverlapSize() override;
  Integer BreadcrumbEditButtonAreaSeparatorSize() override;
  Integer FooterCellOffset() override;
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  Integer ExpandButtonSize() override;
  bool IsButtonHotTrack() override;
  // The base close button passes the result to the cross it draws, while the button under the
  // cross still gets the real state. The symbol can so react differently from its button.
  TcxButtonState ButtonSymbolState(TcxButtonState AState) override;
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  bool NavigatorBorderOverlap() override;
  Integer NavigatorBorderSize() override;
  TcxBorders FooterBorders() override;
  TColor DefaultSchedulerBorderColor() override;
  TColor ButtonColor(TcxButtonState AState) override;
  TColor RadioButtonBodyColor(TcxButtonState AState) override;
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TRect ButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) override;
  // Decides which sides a header owns, given its neighbours. The base HeaderBounds widens the cell
  // by the border size on a side that is asked for but not owned, so this set and HeaderBorderSize
  // must be changed together.
  TcxBorders HeaderBorders(TcxNeighbors ANeighbors) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  TSize GetSplitterSize(bool AHorizontal) override;
  TPoint FilterCloseButtonSize() override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;
  // Both colours are returned through the reference parameters, so the caller has to supply two
  // variables.
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  // The base version only forwards to DrawHeader. It is also the path of DrawIndicatorItemEx, so a
  // change here shows in those indicator cells as well as in headers.
  void DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                    TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                    TFont* AFont, TColor ATextColor, TColor ABkColor,
                    const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                      TcxButtonState AState) override;
  // ABounds arrives already inset by the section border, but ATextAreaBounds is the caller's own
  // rectangle; the base version shifts it for the pressed state, and an override that wants the
  // shift has to do so itself.
  void DrawHeaderControlSectionContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                       TcxButtonState AState, TAlignment AAlignmentHorz,
                                       TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                       const String& AText, TFont* AFont, TColor ATextColor,
                                       TColor ABkColor) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  // Replaces the base sequence of separator then border, so nothing draws the separator strip
  // unless this override does. The base footer panel and find panel border both come through here.
  void DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders) override;
  void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  void DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                            bool AIsNextButton, TcxButtonState AState) override;
  void DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                           TColor ABackgroundColor) override;
  void DrawNavigatorBorder(TcxCanvas* ACanvas, const TRect& R, bool ASelected) override;
  void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                             TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                        bool AIsInEditor) override;
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                             bool AChecked) override;
  void DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState) override;
};
