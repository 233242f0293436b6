// The classic three-dimensional look, the helpers the built-in looks share
// (scroll-bar track patterns, classic header and tab borders, theme colours)
// and the registration of the five built-in painters.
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
