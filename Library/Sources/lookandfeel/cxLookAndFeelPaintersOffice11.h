// The Office 2003 look.
#pragma once

#include "cxLookAndFeelPaintersFlat.h"

// Paints controls from a set of global scheme colours and hands the parts it does not restyle to
// the ultra flat painter or to the common base. The colour and size methods answer first, and the
// drawing methods build on them through virtual calls, so overriding one colour can change several
// parts. Headers pass from DrawHeader through the common base, with DrawContent supplying fill and
// text and DrawHeaderBorder the edges. The painter declares no data of its own; what it shares
// lies in the global colours and in the expand bitmaps, which it modifies while drawing.
class TcxOffice11LookAndFeelPainter : public TcxUltraFlatLookAndFeelPainter {
  NV_CLASS(TcxOffice11LookAndFeelPainter, TcxUltraFlatLookAndFeelPainter)
 public:
  // These four are new virtual methods, not overrides. Header fill, header edges, sorting marks
  // and several default colours are derived from them, so a descendant can recolour all of these
  // by overriding only this group.
  virtual TColor HeaderBottomColor();
  virtual TColor HeaderDarkEdgeColor();
  virtual TColor HeaderHighlightEdgeColor();
  virtual TColor HeaderTopColor();

  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  bool NeedRedrawOnResize() override;

  // The default colours are plain lookups without side effects. Some call another default, such as
  // footer text calling header text, so take care that an override does not call back into the
  // method that depends on it.
  TColor DefaultDateNavigatorHeaderHighlightTextColor() override;
  TColor DefaultDateNavigatorHeaderColor() override;
  TColor DefaultFooterColor() override;
  TColor DefaultTimeGridMinorScaleColor() override;
  TColor DefaultDateNavigatorSelectionColor() override;
  TColor DefaultDateNavigatorSelectionTextColor() override;
  TColor DefaultFilterBoxColor() override;
  TColor DefaultFilterBoxTextColor() override;
  TColor DefaultFooterTextColor() override;
  TColor DefaultGroupColor() override;
  TColor DefaultGroupByBoxColor() override;
  TColor DefaultGroupByBoxTextColor() override;
  TColor DefaultHeaderColor() override;
  TColor DefaultHeaderBackgroundColor() override;
  TColor DefaultSchedulerBorderColor() override;
  TColor DefaultSchedulerControlColor() override;
  TColor DefaultTimeGridSelectionBarColor() override;
  TColor DefaultTabColor() override;
  TColor DefaultTabsBackgroundColor() override;

  Integer SeparatorSize() override;
  // Size and drawing belong together: the value has to equal the side of the bitmaps used by
  // DrawExpandButton.
  Integer ExpandButtonSize() override;
  // Follows ExpandButtonSize, because the small button is drawn with the same bitmaps.
  Integer SmallExpandButtonSize() override;
  bool DrawExpandButtonFirst() override;
  // Gives the full set of borders for any neighbours, so columns side by side each draw both of
  // their edges.
  TcxBorders HeaderBorders(TcxNeighbors ANeighbors) override;
  Integer HeaderBorderSize() override;
  Integer NavigatorBorderSize() override;
  bool IsHeaderHotTrack() override;
  Integer GridBordersOverlapSize() override;
  TColor FooterSeparatorColor() override;
  TColor TabBorderHighlightColor() override;
  TColor TabBorderDarkColor() override;
  TColor BorderHighlightColor() override;
  TColor FilterDropDownButtonBorderColor(TcxButtonState AState) override;
  TColor ButtonColor(TcxButtonState AState) override;
  // The default colour is accepted for the sake of the base signature and has no influence on the
  // result.
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TColor CheckButtonColor(TcxButtonState AState, TcxCheckBoxState ACheckState) override;
  TColor RadioButtonBodyColor(TcxButtonState AState) override;
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;
  // Fills both output parameters unconditionally, so callers need not set them beforehand.
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;
  TColor GetSplitterInnerColor(bool AHighlighted) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  TColor BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState) override;
  // Keep its choice between native and inherited in step with DrawGroupBoxFrame.
  TColor GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  // Keep its choice of painter in step with DrawScrollBarPart; otherwise the thumb could be
  // measured by one look and drawn by another.
  Integer ScrollBarMinimalThumbSize(bool AVertical) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DrawSchedulerBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Reads pixels from the canvas before drawing, so the background under the button must already
  // be painted. AColor is ignored.
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  // Callable without a text as well: the record caption uses it just for the background. ABkColor
  // is ignored, and a caller who wants another background has to pass a handler that returns true.
  void DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, Integer AState,
                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                   const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                   const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsFooter = false) override;
  // Unlike DrawContent, this method does not pass the caller's background handler on.
  void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                  TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                  const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                  bool AIsGroup = false) override;
  // Expects a rectangle with exclusive right and bottom edges and draws only the sides named in
  // ABorders. ANeighbors selects between the short and the long form of the side lines.
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  // ANeighbors is ignored, since a section is drawn as if another one followed on its right.
  void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition APosition, TcxButtonState AState) override;
  // This and the scheduler navigator button need only a registered native painter; the group box
  // frame also needs button themes.
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  void DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText, TcxNeighbors ANeighbors,
                       const TcxViewParams& AViewParams, TcxArrowDirections AArrows, Integer ASideWidth,
                       const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                            bool AIsNextButton, TcxButtonState AState) override;
  void DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) override;
  // Both colours default to clDefault, and a call without them shows the background behind
  // AControl, so AControl matters in that case alone.
  void DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
  // The three point lists come from the caller. The shadow list is ignored, and either of the
  // other two may be empty.
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditCustomButton(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                                      TcxBorders ABorders) override;
  // With borders the inner area shrinks by two pixels on each side, which matters to code that
  // places items inside it.
  void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) override;

 private:
  // Tells the base text drawing that the background is already painted.
  bool BackgroundDrawn(TcxCanvas* ACanvas, const TRect& ABounds);
};
