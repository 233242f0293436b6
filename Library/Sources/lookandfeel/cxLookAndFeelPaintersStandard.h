// The built-in painters: the classic three-dimensional look, the flat and the
// ultra-flat looks, the system's visual styles ("Native") and the Office 2003
// look; the scroll-bar track patterns they share, and their registration.
//
// Painters that borrow another look (the flat group expand button, the native
// scroll bars of the Office 2003 look) ask the manager at each call, so a
// painter that is unregistered stops being used at once.
#pragma once

#include "cxLookAndFeelPainters.h"

#include "dxThemeManager.h"
#include "dxUxTheme.h"

// Track patterns of the classic scroll bar: [False] at rest, [True] pressed.
extern TBitmap* StdScrollBitmaps[2];
void CreateStdScrollBarBitmaps();
// Refills both patterns from the system colours, creating them when missing.
void UpdateScrollBarBitmaps();
void DestroyStdScrollBarBitmaps();

// Fills R with the track pattern, tiled.
void cxFillScrollBarTrack(TcxCanvas* ACanvas, const TRect& R, bool APressed);
// One pair of a scheduler splitter's outer lines (first colour at the top or
// left); R then grows by 1 along the splitter and shrinks by 1 across it.
void cxDrawSchedulerSplitterLines(TcxCanvas* ACanvas, TRect& R, bool AIsHorizontal, TColor AColor1, TColor AColor2);
// The classic header border (adjacent headers join) and tab border line,
// which the flat look shares.
void cxDrawStdHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors);
void cxDrawStdTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders, bool AVertical);

// False when the class has no theme or the theme has no such colour; AColor
// is then left alone.
bool cxGetThemeColor(TdxThemedObjectType AObjectType, Integer APartId, Integer AStateId, Integer APropId,
                     TColor& AColor);

// Registers the five built-in painters with the manager.
void RegisterStandardLookAndFeelPainters();

class TcxStandardLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TcxStandardLookAndFeelPainter, TcxCustomLookAndFeelPainter)
 public:
  using TcxCustomLookAndFeelPainter::DrawArrow;
  using TcxCustomLookAndFeelPainter::DrawCheck;
  using TcxCustomLookAndFeelPainter::DrawCheckButton;

  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  Integer BorderSize() override;
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  Integer ExpandButtonSize() override;
  bool IsButtonHotTrack() override;
  Integer HeaderBorderSize() override;
  Integer HeaderControlSectionBorderSize(TcxButtonState AState = cxbsNormal) override;
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  Integer FooterBorderSize() override;
  Integer FooterCellBorderSize() override;
  Integer FooterCellOffset() override;
  Integer TabBorderSize(bool AVertical) override;
  TColor DefaultSchedulerViewContentColor() override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TcxButtonState AState) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                      TcxButtonState AState) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  void DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText, TcxNeighbors ANeighbors,
                       const TcxViewParams& AViewParams, TcxArrowDirections AArrows, Integer ASideWidth,
                       const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                             bool AChecked) override;
};

class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TcxFlatLookAndFeelPainter, TcxCustomLookAndFeelPainter)
 public:
  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  Integer BorderSize() override;
  Integer SeparatorSize() override;
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  Integer ExpandButtonSize() override;
  bool IsButtonHotTrack() override;
  Integer HeaderBorderSize() override;
  Integer FooterBorderSize() override;
  Integer FooterCellBorderSize() override;
  Integer FooterCellOffset() override;
  Integer TabBorderSize(bool AVertical) override;
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                      TcxButtonState AState) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  void DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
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
  Integer GridBordersOverlapSize() override;
  Integer BreadcrumbEditButtonAreaSeparatorSize() override;
  Integer FooterCellOffset() override;
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  Integer ButtonTextOffset() override;
  Integer ButtonTextShift() override;
  Integer ExpandButtonSize() override;
  bool IsButtonHotTrack() override;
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
  TcxBorders HeaderBorders(TcxNeighbors ANeighbors) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  TSize GetSplitterSize(bool AHorizontal) override;
  TPoint FilterCloseButtonSize() override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;
  TColor ToggleSwitchToggleColor(bool AChecked) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  void DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                    TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                    TFont* AFont, TColor ATextColor, TColor ABkColor,
                    const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                      TcxButtonState AState) override;
  void DrawHeaderControlSectionContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                       TcxButtonState AState, TAlignment AAlignmentHorz,
                                       TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                       const String& AText, TFont* AFont, TColor ATextColor,
                                       TColor ABkColor) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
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

class TcxWinXPLookAndFeelPainter : public TcxStandardLookAndFeelPainter {
  NV_CLASS(TcxWinXPLookAndFeelPainter, TcxStandardLookAndFeelPainter)
 public:
  using TcxStandardLookAndFeelPainter::DrawArrow;
  using TcxStandardLookAndFeelPainter::DrawCheck;
  using TcxStandardLookAndFeelPainter::DrawContent;

  void AfterConstruction() override;
  void Destroy() override;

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
  bool DrawExpandButtonFirst() override;
  bool FooterDrawCellsFirst() override;
  TPoint SortingMarkSize() override;
  TRect SchedulerEventProgressOffsets() override;
  TColor DefaultSchedulerViewContentColor() override;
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
  void DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                    bool AHorizontal) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                             TdxBreadcrumbEditState AState) override;
  void DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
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
  void DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;

  // Themed, with the classic look as the fallback.
  Integer BorderSize() override;
  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  TColor ButtonColor(TcxButtonState AState) override;
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TRect ButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption, TcxButtonState AState,
                  bool ADrawBorder, TColor AColor = clDefault, TColor ATextColor = clDefault, bool AWordWrap = false,
                  bool AIsToolButton = false, TcxButtonPart APart = cxbpButton) override;
  TColor DefaultCommandLinkTextColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  void DrawCommandLinkBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                 TColor AColor = clDefault) override;
  void DrawCommandLinkGlyph(TcxCanvas* ACanvas, const TPoint& AGlyphPos, TcxButtonState AState) override;
  TSize GetCommandLinkGlyphSize() override;
  TRect GetCommandLinkMargins() override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  Integer ExpandButtonSize() override;
  Integer SmallExpandButtonSize() override;
  void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TcxButtonState AState) override;
  Integer GroupExpandButtonSize() override;
  bool IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) override;
  Integer CheckBorderSize() override;
  TSize CheckButtonSize() override;
  void DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxCheckBoxState ACheckState,
                 TColor AColor) override;
  void DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y, TcxButtonState AButtonState, bool AChecked,
                       bool AFocused, TColor ABrushColor, bool AIsDesigning = false) override;
  TSize RadioButtonSize() override;
  void DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxArrowDirection AArrowDirection,
                 bool ADrawBorder = true) override;
  void DrawArrowBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                  TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                  const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                  bool AIsGroup = false) override;
  Integer HeaderBorderSize() override;
  Integer HeaderControlSectionBorderSize(TcxButtonState AState = cxbsNormal) override;
  TRect HeaderControlSectionContentBounds(const TRect& ABounds, TcxButtonState AState) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) override;
  Integer FooterBorderSize() override;
  void DrawFooterCell(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                      TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText, TFont* AFont,
                      TColor ATextColor, TColor ABkColor,
                      const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  Integer FooterCellBorderSize() override;
  Integer FooterCellOffset() override;
  void DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  TPoint FilterActivateButtonSize() override;
  TPoint FilterCloseButtonSize() override;
  TSize DoGetSmallCloseButtonSize() override;
  TColor DefaultLayoutViewContentTextColor(TcxButtonState AState) override;
  TColor DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition ACaptionPosition,
                                           TcxButtonState AState) override;
  void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition APosition, TcxButtonState AState) override;
  void LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                          TcxBorders ABorders = {}) override;
  void DrawTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText, TcxButtonState AState,
               bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor, bool AShowPrefix = false) override;
  void DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, bool AVertical) override;
  bool IsDrawTabImplemented(bool AVertical) override;
  bool IsTabHotTrack(bool AVertical) override;
  Integer TabBorderSize(bool AVertical) override;
  Integer ScrollBarMinimalThumbSize(bool AVertical) override;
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
  void DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle ABorderStyle,
                                 bool AClientEdge) override;
  TColor GetHintBorderColor() override;
  void DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault) override;
  TColor ScreenTipGetDescriptionTextColor() override;
  TSize GetZoomInButtonSize() override;
  TSize GetZoomOutButtonSize() override;
  void DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void CorrectThumbRect(TcxCanvas* ACanvas, TRect& ARect, bool AHorizontal, TcxTrackBarTicksAlign ATicks) override;
  void DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                         bool AEnabled, bool AHorizontal, TColor ATrackColor = clDefault) override;
  void DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState, bool AHorizontal,
                         TcxTrackBarTicksAlign ATicks, TColor AThumbColor = clDefault) override;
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
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                        bool AIsInEditor) override;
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
  bool DrawGalleryItemSelectionFirst() override;
  void DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R, const TdxGalleryItemViewState& AViewState) override;

 protected:
  // A vertical tab is drawn turned a quarter in a 32-bit bitmap.
  void DrawThemedTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText, HTHEME ATheme,
                     Integer AState, bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor,
                     bool AShowPrefix);

 private:
  TcxBitmap32* FZoomInButtonGlyph = nullptr;
  TcxBitmap32* FZoomOutButtonGlyph = nullptr;
};

class TcxOffice11LookAndFeelPainter : public TcxUltraFlatLookAndFeelPainter {
  NV_CLASS(TcxOffice11LookAndFeelPainter, TcxUltraFlatLookAndFeelPainter)
 public:
  virtual TColor HeaderBottomColor();
  virtual TColor HeaderDarkEdgeColor();
  virtual TColor HeaderHighlightEdgeColor();
  virtual TColor HeaderTopColor();

  String LookAndFeelName() override;
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  bool NeedRedrawOnResize() override;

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
  Integer ExpandButtonSize() override;
  Integer SmallExpandButtonSize() override;
  bool DrawExpandButtonFirst() override;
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
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TColor CheckButtonColor(TcxButtonState AState, TcxCheckBoxState ACheckState) override;
  TColor RadioButtonBodyColor(TcxButtonState AState) override;
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;
  TColor GetSplitterInnerColor(bool AHighlighted) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  TColor BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState) override;
  TColor GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  Integer ScrollBarMinimalThumbSize(bool AVertical) override;

  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DrawSchedulerBorder(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  void DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, Integer AState,
                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                   const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                   const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsFooter = false) override;
  void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                  TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                  const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                  bool AIsGroup = false) override;
  void DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors, TcxBorders ABorders) override;
  void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition APosition, TcxButtonState AState) override;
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
  void DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;
  void DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                     const TPoints& AShadowPolyLine, const TPoints& ADarkPolyLine) override;
  void DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditCustomButton(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                                      TcxBorders ABorders) override;
  void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) override;

 private:
  // Tells the base text drawing that the background is already painted.
  bool BackgroundDrawn(TcxCanvas* ACanvas, const TRect& ABounds);
};
