// Shared by the painter tests under Wine: 32-bit surfaces read back pixel by
// pixel, a painter with other metrics where a case needs them, and the list
// of every drawing operation that takes a rectangle.
#pragma once

#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxLookAndFeels.h"
#include "cxRadioButtonImageList.h"

#include <functional>

namespace ptest {

using gxtest::AlphaAt;
using gxtest::CountColor;
using gxtest::CountNot;
using gxtest::InkBounds;
using gxtest::PixelAt;
using gxtest::Surface;

// Gives painter tests their fixtures: a plain base painter, a painter whose answers a test sets
// through fields, a scope guard for touch mode, a font, and a table of named drawing calls. A test
// makes a painter and a font, passes both to DrawingOperations, then runs each returned entry on a
// canvas with a rectangle of its choice. The entries keep plain pointers to the painter and font,
// so both must outlive the table. Expected colours go through RGBOf, since a system colour such as
// clBtnFace is an index and not the RGB value a pixel holds.
inline TColor RGBOf(TColor C) { return ColorToRGB(C); }

// The base painter as the manager would hold it (a fresh instance per test).
inline TOwned<TcxCustomLookAndFeelPainter> BasePainter() {
  // The caller owns the painter. It is not registered with the manager here, so nothing has to be
  // unregistered after the test.
  return TOwned<TcxCustomLookAndFeelPainter>(New<TcxCustomLookAndFeelPainter>());
}

// A painter whose metrics and colours a test chooses.
class TMetricsPainter : public TcxCustomLookAndFeelPainter {
  // The overrides below read the public fields at the time of each call, so a test may change a
  // metric between two drawings on the same instance. Whatever is not overridden keeps the base
  // painter's behaviour.
  NV_CLASS(TMetricsPainter, TcxCustomLookAndFeelPainter)
 public:
  // Returned as it stands by ButtonTextShift; zero until a test sets it.
  Integer TextShift = 0;
  Integer HeaderBorder = 0;
  // Width and height reported for the sorting mark. The default of 0 by 0 stands for a painter
  // whose mark takes no room.
  TPoint SortMark{0, 0};
  // Used only for the filled part of a progress bar; the unfilled part still gets its colour from
  // the base class.
  TColor FilledTextColor = clDefault;
  // Two different plain colours, so a pixel read back from the surface tells which state was asked
  // for.
  TColor ToggleChecked = clRed, ToggleUnchecked = clBlue;
  // Copies of the point lists from the latest DrawTrackBarThumbBorderUpDown call. Each call
  // replaces all three, so read them before drawing another thumb.
  TPoints LastLight, LastShadow, LastDark;

  Integer ButtonTextShift() override { return TextShift; }
  Integer HeaderBorderSize() override { return HeaderBorder; }
  TPoint SortingMarkSize() override { return SortMark; }
  TColor ProgressBarTextColorEx(bool AIsFilledArea) override {
    // With AIsFilledArea false the base method decides. The literal false is right there because
    // the true case has already been answered by FilledTextColor.
    return AIsFilledArea ? FilledTextColor : inherited::ProgressBarTextColorEx(false);
  }
  // Replaces the state drawing with one flat fill and ignores the button state. With the defaults
  // a checked switch fills ABounds with clRed and an unchecked one with clBlue, so a test can find
  // the bounds by colour.
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState, bool AChecked) override {
    ACanvas->FillRect(ABounds, AChecked ? ToggleChecked : ToggleUnchecked);
  }
  // Draws nothing and only records the points, so a test can check the computed border geometry
  // directly. The thumb's border is therefore absent from a surface painted with this class.
  void DrawTrackBarThumbBorderUpDown(TcxCanvas*, const TPoints& ALight, const TPoints& AShadow,
                                     const TPoints& ADark) override {
    LastLight = ALight;
    LastShadow = AShadow;
    LastDark = ADark;
  }
};

// Touch mode on for one scope.
struct TTouchMode {
  // The member initializer runs before the constructor body, so this holds the value from before
  // the switch. Moving the read after the assignment would lose it.
  bool Saved = cxIsTouchModeEnabled;
  // Passing false turns touch mode off for the scope, which suits a test that must not depend on
  // the setting it starts with.
  explicit TTouchMode(bool AOn) { cxIsTouchModeEnabled = AOn; }
  // Restores the saved value rather than false, so guards can nest: with the mode off, an outer
  // guard of true and an inner one of false give back true and then false.
  ~TTouchMode() { cxIsTouchModeEnabled = Saved; }
};

using TDrawOperation = std::function<void(TcxCanvas*, const TRect&)>;
// One entry of the table. Name tells entries apart when a check fails; Draw has the painter and
// the other arguments bound already, leaving only the canvas and rectangle open.
struct TNamedOperation {
  // Not owned. The entries built below point at string literals, which live as long as the
  // program.
  const char* Name;
  // May be called repeatedly with different rectangles, including an empty one.
  TDrawOperation Draw;
};

// Every drawing operation of the base painter that takes a rectangle, with
// typical arguments.
inline std::vector<TNamedOperation> DrawingOperations(TcxCustomLookAndFeelPainter* P, TFont* AFont) {
  // Shared by the entries that take view parameters, such as DrawFooterPanel and DrawMonthHeader.
  // The lambdas copy this struct, so it may go out of scope on return, but the copies still hold
  // the caller's font pointer.
  TcxViewParams VP;
  VP.Color = clWindow;
  VP.Font = AFont;
  VP.TextColor = clWindowText;
  // One set of view-state flags for both gallery selection entries, so that they are drawn under
  // the same conditions.
  const TdxGalleryItemViewState Hot{true, true, true, false, true};
  // Each lambda captures by value because the table outlives this function's locals; a reference
  // to VP or Hot would dangle. Some methods appear more than once with other arguments under
  // separate names, such as DrawTrackBarThumbDown and DrawTrackBarThumbUp, to reach different
  // branches. Give a new entry its own name, and let it accept whatever rectangle the caller
  // passes.
  return {
      {"DrawArrow", [=](TcxCanvas* C, const TRect& R) { P->DrawArrow(C, R, adDown, clBtnText); }},
      {"DrawArrowState", [=](TcxCanvas* C, const TRect& R) { P->DrawArrow(C, R, cxbsHot, adRight, true); }},
      {"DrawArrowBorder", [=](TcxCanvas* C, const TRect& R) { P->DrawArrowBorder(C, R, cxbsNormal); }},
      {"DrawCollapseArrow", [=](TcxCanvas* C, const TRect& R) { P->DrawCollapseArrow(C, R, clBtnText, 2); }},
      {"DrawScrollBarArrow", [=](TcxCanvas* C, const TRect& R) { P->DrawScrollBarArrow(C, R, cxbsDisabled, adUp); }},
      {"DrawContainerBorder3D",
       [=](TcxCanvas* C, const TRect& R) { P->DrawContainerBorder(C, R, cbs3D, 2, clBlack, cxBordersAll); }},
      {"DrawContainerBorderFlat",
       [=](TcxCanvas* C, const TRect& R) { P->DrawContainerBorder(C, R, cbsFlat, 2, clBlack, cxBordersAll); }},
      {"DrawSeparator", [=](TcxCanvas* C, const TRect& R) { P->DoDrawSeparator(C, R, true); }},
      {"DrawButton", [=](TcxCanvas* C, const TRect& R) { P->DrawButton(C, R, u"&OK", cxbsNormal, true); }},
      {"DrawCommandLinkBackground",
       [=](TcxCanvas* C, const TRect& R) { P->DrawCommandLinkBackground(C, R, cxbsHot, clDefault); }},
      {"DrawButtonCross", [=](TcxCanvas* C, const TRect& R) { P->DrawButtonCross(C, R, clBtnText, cxbsNormal); }},
      {"DrawExpandButtonEx", [=](TcxCanvas* C, const TRect& R) { P->DrawExpandButtonEx(C, R, cxbsNormal, true, raPlus90); }},
      {"DrawGroupExpandButton", [=](TcxCanvas* C, const TRect& R) { P->DrawGroupExpandButton(C, R, false, cxbsHot); }},
      {"DrawSmallExpandButton",
       [=](TcxCanvas* C, const TRect& R) { P->DrawSmallExpandButton(C, R, false, clBtnShadow, clWindow); }},
      {"DrawExpandMark", [=](TcxCanvas* C, const TRect& R) { P->DrawExpandMark(C, R, clBtnText, true); }},
      {"DrawCheckButton", [=](TcxCanvas* C, const TRect& R) { P->DrawCheckButton(C, R, cxbsNormal, cbsChecked); }},
      {"DrawToggleSwitchThumb", [=](TcxCanvas* C, const TRect& R) { P->DrawToggleSwitchThumb(C, R, cxbsNormal); }},
      {"DrawLabelLine", [=](TcxCanvas* C, const TRect& R) { P->DrawLabelLine(C, R, clDefault, clDefault, false); }},
      {"DrawBevelShape", [=](TcxCanvas* C, const TRect& R) { P->DrawBevelShape(C, R, dxbsFrame, dxbsLowered); }},
      {"DrawHeader",
       [=](TcxCanvas* C, const TRect& R) {
         // The text rectangle is derived from R, so it follows any size the test picks.
         P->DrawHeader(C, R, cxTextRect(R), {}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false, true,
                       u"Header", AFont, clBtnText, clBtnFace);
       }},
      {"DrawHeaderPressed", [=](TcxCanvas* C, const TRect& R) { P->DrawHeaderPressed(C, R); }},
      {"DrawHeaderControlSection",
       [=](TcxCanvas* C, const TRect& R) {
         // Uses the disabled state and centred text, where the DrawHeader entry uses the normal
         // state and left-aligned text.
         P->DrawHeaderControlSection(C, R, cxTextRect(R), {}, cxBordersAll, cxbsDisabled, taCenter, vaCenter, false,
                                     false, u"Section", AFont, clBtnText, clBtnFace);
       }},
      {"DrawHeaderSeparator", [=](TcxCanvas* C, const TRect& R) { P->DrawHeaderSeparator(C, R, 3, clBtnShadow, VP); }},
      {"DrawSortingArrow",
       [=](TcxCanvas* C, const TRect& R) { P->DrawSortingArrow(C, R, clBtnShadow, clBtnHighlight, true); }},
      {"DrawSummaryValueSortingMark", [=](TcxCanvas* C, const TRect& R) { P->DrawSummaryValueSortingMark(C, R, true); }},
      {"LayoutViewDrawItem", [=](TcxCanvas* C, const TRect& R) { P->LayoutViewDrawItem(C, R, cxbsPressed); }},
      {"LayoutViewDrawRecordCaption",
       [=](TcxCanvas* C, const TRect& R) { P->LayoutViewDrawRecordCaption(C, R, R, cxgpTop, cxbsHot); }},
      {"LayoutViewDrawRecordContent",
       [=](TcxCanvas* C, const TRect& R) { P->LayoutViewDrawRecordContent(C, R, cxgpTop, cxbsNormal); }},
      {"DrawFooterCell",
       [=](TcxCanvas* C, const TRect& R) {
         P->DrawFooterCell(C, R, taRightJustify, vaCenter, false, u"42", AFont, clBtnText, clBtnFace);
       }},
      {"DrawFooterPanel", [=](TcxCanvas* C, const TRect& R) { P->DrawFooterPanel(C, R, VP); }},
      {"DrawFilterCloseButton", [=](TcxCanvas* C, const TRect& R) { P->DrawFilterCloseButton(C, R, cxbsNormal); }},
      {"DrawFilterSmartTag", [=](TcxCanvas* C, const TRect& R) { P->DrawFilterSmartTag(C, R, fstsNormal, true); }},
      {"DrawFindPanelBorder", [=](TcxCanvas* C, const TRect& R) { P->DrawFindPanelBorder(C, R, cxBordersAll); }},
      {"DrawIndicatorCustomizationMark",
       [=](TcxCanvas* C, const TRect& R) { P->DrawIndicatorCustomizationMark(C, R, clBtnText); }},
      {"DrawIndicatorItem", [=](TcxCanvas* C, const TRect& R) { P->DrawIndicatorItem(C, R, ikArrow, clBtnFace); }},
      {"DrawIndicatorItemEx", [=](TcxCanvas* C, const TRect& R) { P->DrawIndicatorItemEx(C, R, ikFilter, clBtnFace); }},
      {"DrawSpreadSheetHeader",
       [=](TcxCanvas* C, const TRect& R) {
         // Bounds and text rectangle are both R here, unlike the two header entries above, which
         // go through cxTextRect.
         P->DrawSpreadSheetHeader(C, R, R, {}, cxBordersAll, cxbsHot, taCenter, vaCenter, false, false, u"A", AFont,
                                  clBtnText, clBtnFace);
       }},
      {"DrawGalleryBackground", [=](TcxCanvas* C, const TRect& R) { P->DrawGalleryBackground(C, R); }},
      {"DrawGalleryGroupHeader", [=](TcxCanvas* C, const TRect& R) { P->DrawGalleryGroupHeader(C, R); }},
      {"DrawGalleryItemSelection", [=](TcxCanvas* C, const TRect& R) { P->DrawGalleryItemSelection(C, R, Hot); }},
      {"DrawGalleryItemImageFrame", [=](TcxCanvas* C, const TRect& R) { P->DrawGalleryItemImageFrame(C, R); }},
      {"DrawColorGalleryItemSelection",
       [=](TcxCanvas* C, const TRect& R) { P->DrawColorGalleryItemSelection(C, R, Hot); }},
      {"DrawWindowContent", [=](TcxCanvas* C, const TRect& R) { P->DrawWindowContent(C, R); }},
      {"DrawEditPopupWindowBorder",
       [=](TcxCanvas* C, const TRect& R) {
         // R is const, so the call gets a local copy. Whatever it does to that copy, the caller's
         // rectangle stays valid for later checks.
         TRect B = R;
         P->DrawEditPopupWindowBorder(C, B, epbsFrame3D, false);
       }},
      {"DrawHintBackground", [=](TcxCanvas* C, const TRect& R) { P->DrawHintBackground(C, R); }},
      {"ScreenTipDrawBackground", [=](TcxCanvas* C, const TRect& R) { P->ScreenTipDrawBackground(C, R); }},
      {"ScreenTipDrawFooterLine", [=](TcxCanvas* C, const TRect& R) { P->ScreenTipDrawFooterLine(C, R); }},
      {"DrawScrollBarSplitter", [=](TcxCanvas* C, const TRect& R) { P->DrawScrollBarSplitter(C, R, cxbsHot); }},
      {"DrawSizeGripTopLeft", [=](TcxCanvas* C, const TRect& R) { P->DrawSizeGrip(C, R, clNone, coTopLeft); }},
      {"DrawSizeGripBottomRight",
       [=](TcxCanvas* C, const TRect& R) { P->DrawSizeGrip(C, R, clBtnFace, coBottomRight); }},
      {"DrawSmallCloseButton", [=](TcxCanvas* C, const TRect& R) { P->DrawSmallCloseButton(C, R, cxbsHot); }},
      {"DrawPopupPanelBand",
       [=](TcxCanvas* C, const TRect& R) {
         // The grip and close rectangles take the height of R as their width, so a band 100 by 20
         // asks for 20 wide ones. An empty R has no usable height, so both become cxNullRect
         // instead.
         const TRect Grip = cxRectIsEmpty(R) ? cxNullRect : cxRectSetRight(R, R.Right, cxRectHeight(R));
         const TRect Close = cxRectIsEmpty(R) ? cxNullRect : cxRectSetWidth(R, cxRectHeight(R));
         // Saved and restored around the call so that a clip region changed while the band is
         // drawn does not cut off later operations on the same canvas.
         C->SaveClipRegion();
         P->DrawPopupPanelBand(C, R, Grip, Close, coBottomRight, cxbsNormal, TRect{0, 1, 0, 0}, clBtnShadow);
         C->RestoreClipRegion();
       }},
      {"DrawSchedulerNavigationButton",
       [=](TcxCanvas* C, const TRect& R) {
         // The two inner rectangles are cut from R: one inset by 3 and 12, the other inset by 3
         // and then given a height of 7. In a rectangle 24 high or less the first has no height
         // left, so small sizes exercise that case too.
         P->DrawSchedulerNavigationButton(C, R, true, cxbsNormal, u"Next", cxRectInflate(R, -3, -12),
                                          cxRectSetHeight(cxRectInflate(R, -3), 7));
       }},
      {"DrawSchedulerNavigatorButton", [=](TcxCanvas* C, const TRect& R) { P->DrawSchedulerNavigatorButton(C, R, cxbsPressed); }},
      {"DrawSchedulerEventProgress",
       [=](TcxCanvas* C, const TRect& R) { P->DrawSchedulerEventProgress(C, R, cxRectInflate(R, -2), VP, false); }},
      {"DrawSchedulerGroup", [=](TcxCanvas* C, const TRect& R) { P->DrawSchedulerGroup(C, R, clYellow); }},
      {"DrawSchedulerGroupSeparator", [=](TcxCanvas* C, const TRect& R) { P->DrawSchedulerGroupSeparator(C, R, clBtnFace); }},
      {"DrawSchedulerMilestone", [=](TcxCanvas* C, const TRect& R) { P->DrawSchedulerMilestone(C, R); }},
      {"DrawMonthHeader",
       [=](TcxCanvas* C, const TRect& R) { P->DrawMonthHeader(C, R, u"May", {}, VP, {adLeft, adRight}, 10); }},
      {"DrawClock", [=](TcxCanvas* C, const TRect& R) { P->DrawClock(C, R, EncodeTime(10, 10, 30, 0), clWindow); }},
      {"DrawZoomInButton", [=](TcxCanvas* C, const TRect& R) { P->DrawZoomInButton(C, R, cxbsNormal); }},
      {"DrawZoomOutButton", [=](TcxCanvas* C, const TRect& R) { P->DrawZoomOutButton(C, R, cxbsDisabled); }},
      {"DrawBackButton", [=](TcxCanvas* C, const TRect& R) { P->DrawBackButton(C, R, cxbsHot); }},
      {"DrawDateNavigatorDateHeader",
       [=](TcxCanvas* C, const TRect& R) {
         // A copy for the same reason as in DrawEditPopupWindowBorder: the lambda's R is const and
         // has to stay unchanged for the caller.
         TRect B = R;
         P->DrawDateNavigatorDateHeader(C, B);
       }},
      {"DrawNavigatorButton", [=](TcxCanvas* C, const TRect& R) { P->DrawNavigatorButton(C, R, cxbsNormal, clDefault); }},
      {"DrawProgressBarText",
       [=](TcxCanvas* C, const TRect& R) {
         // DrawProgressBarText has no font argument, so the font is selected on the canvas first.
         // Without this the text would depend on whatever font an earlier operation left there.
         C->SetFont(AFont);
         // The last rectangle is half as wide as R, so the bar is partly filled and the text
         // crosses the boundary. Integer division rounds down: a width of 101 gives 50.
         P->DrawProgressBarText(C, false, false, u"50%", R, R, cxRectSetWidth(R, cxRectWidth(R) / 2));
       }},
      {"DrawGroupBoxExpandButton",
       [=](TcxCanvas* C, const TRect& R) { P->DrawGroupBoxExpandButton(C, R, cxbsNormal, false, raMinus90); }},
      {"DrawPanelContent", [=](TcxCanvas* C, const TRect& R) { P->DrawPanelContent(C, R, true); }},
      {"DrawGaugeControlBackground",
       [=](TcxCanvas* C, const TRect& R) { P->DrawGaugeControlBackground(C, R, false, clWindow); }},
      {"DrawMapCustomElementBackground",
       [=](TcxCanvas* C, const TRect& R) { P->DrawMapCustomElementBackground(C, R, mcesSelected); }},
      {"DrawMapPushpin", [=](TcxCanvas* C, const TRect& R) { P->DrawMapPushpin(C, R, mcesNormal); }},
      {"DrawTrackBarTrack",
       [=](TcxCanvas* C, const TRect& R) { P->DrawTrackBarTrack(C, R, R, false, true, true, clBtnShadow); }},
      {"DrawTrackBarThumbDown",
       [=](TcxCanvas* C, const TRect& R) { P->DrawTrackBarThumb(C, R, cxbsNormal, true, tbtaDown, clBtnShadow); }},
      {"DrawTrackBarThumbUp",
       [=](TcxCanvas* C, const TRect& R) { P->DrawTrackBarThumb(C, R, cxbsNormal, false, tbtaUp, clBtnShadow); }},
      {"DrawSplitter", [=](TcxCanvas* C, const TRect& R) { P->DrawSplitter(C, R, false, false, true); }},
      {"DrawLayoutControlBackground", [=](TcxCanvas* C, const TRect& R) { P->DrawLayoutControlBackground(C, R); }},
      {"DrawScrollBoxBackground", [=](TcxCanvas* C, const TRect& R) { P->DrawScrollBoxBackground(C, R, clInfoBk); }},
      {"DrawPrintPreviewBackground", [=](TcxCanvas* C, const TRect& R) { P->DrawPrintPreviewBackground(C, R); }},
      {"DrawPrintPreviewPageBackground",
       [=](TcxCanvas* C, const TRect& R) {
         // The second rectangle lies inside R, leaving a margin around it for what is drawn
         // outside the page. It needs R to be more than 10 wide and high to keep any area.
         P->DrawPrintPreviewPageBackground(C, R, cxRectInflate(R, -4, -4, -6, -6), true, true);
       }},
      {"DrawMessageBox", [=](TcxCanvas* C, const TRect& R) {
         // The clip region is put back after the call, as for DrawPopupPanelBand, so this entry
         // can run anywhere in the sequence.
         C->SaveClipRegion();
         P->DrawMessageBox(C, R, u"Empty", AFont);
         C->RestoreClipRegion();
       }},
      {"DrawBreadcrumbEditBorders",
       [=](TcxCanvas* C, const TRect& R) { P->DrawBreadcrumbEditBorders(C, R, cxBordersAll, dxbcsNormal); }},
      {"DrawBreadcrumbEditNode", [=](TcxCanvas* C, const TRect& R) { P->DrawBreadcrumbEditNode(C, R, dxbcbsHot, true); }},
      {"DrawBreadcrumbEditDropDownButtonGlyph",
       [=](TcxCanvas* C, const TRect& R) { P->DrawBreadcrumbEditDropDownButtonGlyph(C, R, dxbcbsNormal, true); }},
      {"DrawBreadcrumbEditNodeDelimiterGlyph",
       [=](TcxCanvas* C, const TRect& R) { P->DrawBreadcrumbEditNodeDelimiterGlyph(C, R, dxbcbsNormal); }},
      {"DrawBreadcrumbEditProgressChunk", [=](TcxCanvas* C, const TRect& R) { P->DrawBreadcrumbEditProgressChunk(C, R); }},
      {"DrawDropDownListBoxBackground",
       [=](TcxCanvas* C, const TRect& R) { P->DrawDropDownListBoxBackground(C, R, true); }},
      {"DrawDropDownListBoxSelection",
       [=](TcxCanvas* C, const TRect& R) { P->DrawDropDownListBoxSelection(C, R, cxNullRect); }},
      {"DrawDropDownListBoxSeparator",
       [=](TcxCanvas* C, const TRect& R) { P->DrawDropDownListBoxSeparator(C, R, cxNullRect); }},
      {"DrawAlertWindowButtonPin",
       [=](TcxCanvas* C, const TRect& R) { P->DrawAlertWindowButton(C, R, cxbsNormal, awbkPin, true); }},
      {"DrawAlertWindowButtonClose",
       [=](TcxCanvas* C, const TRect& R) { P->DrawAlertWindowButton(C, R, cxbsHot, awbkClose); }},
      {"DrawAlertWindowNavigationPanel",
       [=](TcxCanvas* C, const TRect& R) { P->DrawAlertWindowNavigationPanel(C, R); }},
      {"DrawPin", [=](TcxCanvas* C, const TRect& R) { P->DrawPin(C, R, clBtnText, false); }},
  };
}

// A negative height asks for the character height without internal leading, in pixels. The default
// of -11 is 8 points at 96 DPI: 8 * 96 / 72 is 10.67, rounded to 11.
inline TOwned<TFont> TestFont(Integer AHeight = -11, bool ABold = false) {
  TOwned<TFont> F(New<TFont>());
  F->SetName(u"Tahoma");
  F->SetHeight(AHeight);
  if (ABold) {
    F->SetStyle({fsBold});
    // Without antialiasing a glyph pixel has either the text colour or the background, so bold
    // text can be found by exact colour. The regular font keeps its default quality, and its edges
    // may hold blended colours.
    F->SetQuality(fqNonAntialiased);
  }
  // Ownership passes to the caller, who must keep the font alive while any table from
  // DrawingOperations still uses the raw pointer.
  return F;
}

}  // namespace ptest
