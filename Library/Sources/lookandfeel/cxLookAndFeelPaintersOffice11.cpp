// The Office 2003 look: scheme gradients on headers and panels, the scheme's
// hot and pressed colours, one-colour borders and pre-drawn expand buttons.
// Scroll bars and group boxes borrow the native look while it is registered.
#include "cxLookAndFeelPaintersOffice11.h"
#include "cxLookAndFeelPaintersStandard.h"
#include "cxLookAndFeelPaintersUtils.h"

#include "cxGraphicsImages.h"
#include "dxOffice11.h"
#include "dxOffice11Win.h"

namespace {

// Looks the native painter up afresh on each call and keeps no pointer, so a painter registered or
// removed later is noticed at the next draw. The result can be null, and each caller here tests it
// before use and falls back to its inherited drawing.
TcxCustomLookAndFeelPainter* NativePainter() {
  // The manager itself is tested first because it is a global pointer that may be null while
  // painters are still being asked for colours or sizes.
  return cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(lfsNative) : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// Identity and header colours
String TcxOffice11LookAndFeelPainter::LookAndFeelName() { return u"Office11"; }
TcxLookAndFeelStyle TcxOffice11LookAndFeelPainter::LookAndFeelStyle() { return lfsOffice11; }
// Some backgrounds here are gradients stretched over the whole bounds, so after a resize the old
// pixels no longer match the new size and the whole area has to be painted again.
bool TcxOffice11LookAndFeelPainter::NeedRedrawOnResize() { return true; }

// Halfway between the two toolbar colours: a channel of 240 in one and 160 in the other gives
// about 200. DrawContent, DrawHeaderBorder and DefaultHeaderColor all start from this value, so a
// change here moves header fill and header edges together.
TColor TcxOffice11LookAndFeelPainter::HeaderTopColor() {
  return dxGetMiddleRGB(dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, 50);
}

// The colour globals are read at each call and not stored in the painter, so a change of scheme
// shows at the next repaint. DrawContent fades into this colour over the last rows of a header.
TColor TcxOffice11LookAndFeelPainter::HeaderBottomColor() { return dxOffice11ToolbarsColor2; }
TColor TcxOffice11LookAndFeelPainter::HeaderDarkEdgeColor() { return dxOffice11BarSeparatorColor1; }
TColor TcxOffice11LookAndFeelPainter::HeaderHighlightEdgeColor() { return dxOffice11BarSeparatorColor2; }

// ---------------------------------------------------------------------------
// Default colours
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorHeaderHighlightTextColor() { return clHighlightText; }
// Shares its scheme colour with the footer, the minor time scale and the resting button face, but
// each method reads the global itself, so overriding one leaves the others alone.
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorHeaderColor() { return dxOffice11DockColor1; }
TColor TcxOffice11LookAndFeelPainter::DefaultFooterColor() { return dxOffice11DockColor1; }
TColor TcxOffice11LookAndFeelPainter::DefaultTimeGridMinorScaleColor() { return dxOffice11DockColor1; }
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorSelectionColor() {
  return dxOffice11DayNavigatorSelectedColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorSelectionTextColor() { return clWindowText; }
TColor TcxOffice11LookAndFeelPainter::DefaultFilterBoxColor() { return dxOffice11BarFloatingBorderColor1; }
TColor TcxOffice11LookAndFeelPainter::DefaultFilterBoxTextColor() { return dxOffice11BarFloatingCaptionTextColor1; }
// Goes through the virtual header method, so a descendant that changes the header text colour
// changes the footer text as well.
TColor TcxOffice11LookAndFeelPainter::DefaultFooterTextColor() { return DefaultHeaderTextColor(); }
TColor TcxOffice11LookAndFeelPainter::DefaultGroupColor() { return dxOffice11GroupColor; }
TColor TcxOffice11LookAndFeelPainter::DefaultGroupByBoxColor() { return dxOffice11InPlaceSubItemColor; }
TColor TcxOffice11LookAndFeelPainter::DefaultGroupByBoxTextColor() { return dxOffice11ToolbarsColor1; }
TColor TcxOffice11LookAndFeelPainter::DefaultHeaderColor() { return HeaderTopColor(); }
// The strip behind the headers follows the group-by box, which lets the two areas meet without a
// visible seam.
TColor TcxOffice11LookAndFeelPainter::DefaultHeaderBackgroundColor() { return DefaultGroupByBoxColor(); }
TColor TcxOffice11LookAndFeelPainter::DefaultSchedulerBorderColor() { return dxOffice11OutlookBorderColor; }
TColor TcxOffice11LookAndFeelPainter::DefaultSchedulerControlColor() { return dxOffice11OutlookControlColor; }
TColor TcxOffice11LookAndFeelPainter::DefaultTimeGridSelectionBarColor() { return DefaultSchedulerControlColor(); }
TColor TcxOffice11LookAndFeelPainter::DefaultTabColor() { return dxOffice11DockColor2; }
// Tied to DefaultTabColor through a virtual call, so tabs and the area behind them stay the same
// colour even when a descendant overrides only the tab colour.
TColor TcxOffice11LookAndFeelPainter::DefaultTabsBackgroundColor() { return DefaultTabColor(); }

// ---------------------------------------------------------------------------
// Metrics and simple colours
Integer TcxOffice11LookAndFeelPainter::SeparatorSize() { return 2; }
// Must agree with the expand bitmaps: DrawExpandButton recolours the corner pixels at 0 and 10,
// the first and last index of an 11 pixel square. Changing this number alone would leave those
// corners in the wrong place.
Integer TcxOffice11LookAndFeelPainter::ExpandButtonSize() { return 11; }
Integer TcxOffice11LookAndFeelPainter::SmallExpandButtonSize() { return ExpandButtonSize(); }
bool TcxOffice11LookAndFeelPainter::DrawExpandButtonFirst() { return false; }
// Neighbours do not remove a border here. They only change how the left and right edges are shaded
// in DrawHeaderBorder.
TcxBorders TcxOffice11LookAndFeelPainter::HeaderBorders(TcxNeighbors /*ANeighbors*/) { return cxBordersAll; }
// Matches DrawHeaderBorder, which draws each edge one pixel thick.
Integer TcxOffice11LookAndFeelPainter::HeaderBorderSize() { return 1; }
Integer TcxOffice11LookAndFeelPainter::NavigatorBorderSize() { return 1; }
bool TcxOffice11LookAndFeelPainter::IsHeaderHotTrack() { return true; }
Integer TcxOffice11LookAndFeelPainter::GridBordersOverlapSize() { return 0; }
TColor TcxOffice11LookAndFeelPainter::FooterSeparatorColor() { return HeaderDarkEdgeColor(); }
TColor TcxOffice11LookAndFeelPainter::TabBorderHighlightColor() { return HeaderDarkEdgeColor(); }
// Passes straight to the base, so of the two tab border colours only the highlight one is taken
// from the scheme in this class.
TColor TcxOffice11LookAndFeelPainter::TabBorderDarkColor() {
  return TcxUltraFlatLookAndFeelPainter::TabBorderDarkColor();
}
TColor TcxOffice11LookAndFeelPainter::BorderHighlightColor() { return dxOffice11SelectedBorderColor; }

// Anything but the normal state, disabled included, gets the selection border colour.
TColor TcxOffice11LookAndFeelPainter::FilterDropDownButtonBorderColor(TcxButtonState AState) {
  return AState == cxbsNormal ? HeaderDarkEdgeColor() : dxOffice11SelectedBorderColor;
}

// The shared source of state colours for buttons, filter buttons, check boxes and radio buttons.
// The default branch serves both cxbsNormal and cxbsDefault, so a default button has the same face
// as a resting one and differs only in its border.
TColor TcxOffice11LookAndFeelPainter::ButtonColor(TcxButtonState AState) {
  switch (AState) {
    case cxbsHot:
      return dxOffice11SelectedColor1;
    case cxbsPressed:
      return dxOffice11SelectedDownColor1;
    case cxbsDisabled:
      return clBtnFace;
    default:
      return dxOffice11DockColor1;
  }
}

TColor TcxOffice11LookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor /*ADefaultColor*/) {
  // Outside the standard XP schemes a pressed symbol switches to the highlight text colour. Under
  // those schemes a pressed symbol falls through to the next line and keeps the enabled colour.
  if (AState == cxbsPressed && !IsXPStandardScheme()) return clHighlightText;
  return AState == cxbsDisabled ? dxOffice11TextDisabledColor : dxOffice11TextEnabledColor;
}

TColor TcxOffice11LookAndFeelPainter::CheckButtonColor(TcxButtonState AState, TcxCheckBoxState ACheckState) {
  // The check state matters only when none of these three states applies. The call below names
  // TcxCustomLookAndFeelPainter directly, which skips whatever the ultra flat parent would have
  // answered.
  if (AState == cxbsHot || AState == cxbsPressed || AState == cxbsDisabled) return ButtonColor(AState);
  return TcxCustomLookAndFeelPainter::CheckButtonColor(AState, ACheckState);
}

TColor TcxOffice11LookAndFeelPainter::RadioButtonBodyColor(TcxButtonState AState) {
  // Only cxbsNormal gives the window colour. A radio button in cxbsDefault goes to ButtonColor and
  // comes back with the dock colour.
  return AState == cxbsNormal ? clWindow : ButtonColor(AState);
}

TSize TcxOffice11LookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape /*AShape*/) { return TSize{2, 2}; }

void TcxOffice11LookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  AColor1 = dxOffice11BarSeparatorColor1;
  AColor2 = dxOffice11BarSeparatorColor2;
}

TColor TcxOffice11LookAndFeelPainter::GetSplitterInnerColor(bool /*AHighlighted*/) {
  return dxOffice11BarSeparatorColor2;
}

// Highlighting shows on the outer lines alone, since the inner colour ignores the flag.
TColor TcxOffice11LookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  return AHighlighted ? dxOffice11SelectedBorderColor : dxOffice11BarSeparatorColor1;
}

TColor TcxOffice11LookAndFeelPainter::BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState /*AState*/) {
  return HeaderTopColor();
}

TColor TcxOffice11LookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) {
  TcxCustomLookAndFeelPainter* Native = NativePainter();
  // Uses the same two tests as DrawGroupBoxFrame, so the caption text and the frame come from the
  // same look. If one condition changes, the other has to change with it, or native text could end
  // up on an inherited frame.
  if (Native && AreVisualStylesAvailable(totButton)) return Native->GroupBoxTextColor(AEnabled, ACaptionPosition);
  return inherited::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

Integer TcxOffice11LookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  // The size has to come from the painter that draws the thumb. DrawScrollBarPart makes the same
  // choice between native and inherited, so both must keep the same test.
  if (TcxCustomLookAndFeelPainter* Native = NativePainter()) return Native->ScrollBarMinimalThumbSize(AVertical);
  return inherited::ScrollBarMinimalThumbSize(AVertical);
}

// ---------------------------------------------------------------------------
// Borders and buttons
void TcxOffice11LookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, dxOffice11ControlBorderColor);
}

void TcxOffice11LookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool /*AIsVertical*/) {
  // The base separator in the scheme's two separator colours.
  cxDrawSeparatorLines(ACanvas, R, dxOffice11BarSeparatorColor1, dxOffice11BarSeparatorColor2);
}

// Takes the colour from the virtual method and not from the global, so a descendant can recolour
// the border without redrawing it.
void TcxOffice11LookAndFeelPainter::DrawSchedulerBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, DefaultSchedulerBorderColor());
}

void TcxOffice11LookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect,
                                                              TcxBorders ABorders,
                                                              TdxBreadcrumbEditState /*AState*/) {
  // The edit state is ignored: a focused or hot edit keeps the same border colour, and only the
  // sides in ABorders are drawn.
  ACanvas->FrameRect(ARect, dxOffice11ControlBorderColor, 1, ABorders);
}

void TcxOffice11LookAndFeelPainter::DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  switch (AState) {
    // This is the state of a form's default button, not the switch fallback. It is left to the
    // base, while the fallback at the end takes the hot and pressed states.
    case cxbsDefault:
      return inherited::DrawButtonBorder(ACanvas, R, AState);
    case cxbsNormal:
      return ACanvas->FrameRect(R, clBtnText);
    case cxbsDisabled:
      return ACanvas->FrameRect(R, dxOffice11TextDisabledColor);
    default:
      return ACanvas->FrameRect(R, dxOffice11SelectedBorderColor);
  }
}

void TcxOffice11LookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TColor /*AColor*/) {
  // The two bitmaps are shared globals, and the code below writes into the chosen one before
  // drawing it. All four corners are set again on each call, so nothing sampled for an earlier
  // button carries over to this one.
  TBitmap* Bitmap = AExpanded ? dxOffice11ExpandButtonBitmap1 : dxOffice11ExpandButtonBitmap2;
  // Without a bitmap nothing is painted and the canvas keeps what it had.
  if (!Bitmap) return;
  // The rounded corners take the colour of what lies under them.
  TColor TopLeft = TColor(GetPixel(ACanvas->Handle(), R.Left, R.Top));
  // Right and Bottom lie just outside the rectangle, hence the minus one. Both samples must be
  // read before Draw covers the background. For a button at 20, 30 with size 11 they come from 20,
  // 30 and 40, 40.
  TColor BottomRight = TColor(GetPixel(ACanvas->Handle(), R.Right - 1, R.Bottom - 1));
  TCanvas* Canvas = Bitmap->Canvas();
  // The top left corner mixes with its own sample and the first button colour. The other three
  // share one mix made from the bottom right sample, so two reads serve four corners.
  Canvas->SetPixels(0, 0, dxGetMiddleRGB(dxOffice11ExpandButtonColor1, TopLeft, 25));
  TColor Corner = dxGetMiddleRGB(dxOffice11ExpandButtonColor2, BottomRight, 25);
  Canvas->SetPixels(10, 10, Corner);
  Canvas->SetPixels(0, 10, Corner);
  Canvas->SetPixels(10, 0, Corner);
  // Draw places the bitmap at its own size from the top left corner; a larger R does not stretch
  // it.
  ACanvas->Draw(R.Left, R.Top, Bitmap);
}

void TcxOffice11LookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                          TColor /*ABorderColor*/, TColor AColor) {
  // The small button is the same bitmap at the same size, so the border colour has no use here,
  // and DrawExpandButton ignores AColor too.
  DrawExpandButton(ACanvas, R, AExpanded, AColor);
}

void TcxOffice11LookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R,
                                                             TcxButtonState AState, bool AIsFilterActive) {
  // The frame takes the outer pixel and the fill starts one pixel further in, so the two do not
  // overlap and the border survives the fill.
  ACanvas->FrameRect(R, FilterDropDownButtonBorderColor(AState));
  ACanvas->FillRect(cxRectInflate(R, -1), ButtonColor(AState));
  // An active filter makes the arrow blue whatever the button state, even when it is pressed or
  // disabled.
  DrawButtonArrow(ACanvas, cxRectInflate(R, -1), AIsFilterActive ? clBlue : ButtonSymbolColor(AState, clDefault));
}

// ---------------------------------------------------------------------------
// Headers
bool TcxOffice11LookAndFeelPainter::BackgroundDrawn(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) { return true; }

void TcxOffice11LookAndFeelPainter::DrawContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                                const TRect& ATextAreaBounds, Integer AState,
                                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                TFont* AFont, TColor ATextColor, TColor /*ABkColor*/,
                                                const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter) {
  // AState arrives as a plain integer because the base signature has it so, and it is compared
  // with the button state value. Hot affects two places: the flat background colour and the strip
  // drawn at the end.
  bool Hot = AState == cxbsHot;
  // A handler that returns true has painted the background itself, so the scheme fill is skipped.
  // Text and the hot strip are still drawn afterwards.
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, ABounds)) {
    // When hot, top and bottom are the same colour, so the gradient below comes out flat and the
    // header lights up evenly.
    TColor Top = Hot ? dxOffice11ToolbarsColor1 : HeaderTopColor();
    TColor Bottom = Hot ? dxOffice11ToolbarsColor1 : HeaderBottomColor();
    if (AIsFooter) {
      ACanvas->FillRect(ABounds, Top);
    } else {
      // The flat part and the gradient share one row. With bounds from 0 to 20 the fill covers
      // rows 0 to 16 and the gradient rows 16 to 19, and the gradient wins on row 16. It begins
      // with the same colour, so no edge shows where they meet.
      ACanvas->FillRect(TRect{ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom - 3}, Top);
      FillGradientRect(ACanvas->Handle(), TRect{ABounds.Left, ABounds.Bottom - 4, ABounds.Right, ABounds.Bottom}, Top,
                       Bottom, false);
    }
  }
  // The text as the base draws it, over the background painted here.
  TcxCustomLookAndFeelPainter::DrawContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert,
                                           AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, clNone,
                                           TcxDrawBackgroundEvent(this, &TcxOffice11LookAndFeelPainter::BackgroundDrawn),
                                           AIsFooter);
  // The strip comes last so that neither background nor text can cover it. It reaches one pixel
  // left of the bounds and one row below: for bounds 0 to 20 it fills rows 18, 19 and 20. A caller
  // that clips to the exact bounds will lose the outer pixels.
  if (Hot)
    FillGradientRect(ACanvas->Handle(), TRect{ABounds.Left - 1, ABounds.Bottom - 2, ABounds.Right, ABounds.Bottom + 1},
                     dxOffice11SelectedColor1, dxOffice11SelectedColor2, false);
}

void TcxOffice11LookAndFeelPainter::DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds,
                                               const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                                               TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                                               TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                               bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                               TColor ATextColor, TColor ABkColor,
                                               const TcxDrawBackgroundEvent& /*AOnDrawBackground*/, bool AIsLast,
                                               bool /*AIsGroup*/) {
  // The layout is the common base's work, called by name to pass over the ultra flat parent. The
  // background handler is replaced by nullptr and the group flag by false, so neither argument of
  // this method has any effect.
  TcxCustomLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState,
                                          AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                                          ATextColor, ABkColor, nullptr, AIsLast, false);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors,
                                                     TcxBorders ABorders) {
  // The edges continue the background made by DrawContent: top colour for most of the height, a
  // mix near the bottom, then the bottom colour. That lets neighbouring headers join as one band
  // with short separator lines.
  const TColor T = HeaderTopColor(), Bm = HeaderBottomColor(), D = HeaderDarkEdgeColor(),
               H = HeaderHighlightEdgeColor();
  // ABottom is inclusive, so one is added for the exclusive rectangle. The test drops inverted
  // ranges on low headers: with a height of 5 the neighbour case asks for rows 2 to 1 and nothing
  // is drawn.
  auto Column = [&](Integer X, Integer ATop, Integer ABottom, TColor C) {
    if (ABottom >= ATop) ACanvas->FillRect(TRect{X, ATop, X + 1, ABottom + 1}, C);
  };
  // Top and bottom go first, because the right edge without a neighbour repaints the pixel in the
  // top row to soften the corner.
  if (ABorders.Contains(bTop)) ACanvas->FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1}, T);
  if (ABorders.Contains(bBottom)) ACanvas->FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, D);
  if (ABorders.Contains(bLeft)) {
    ACanvas->SetPixel(R.Left, R.Top + 1, T);
    // With a left neighbour the light line stops short of both ends. For a header from 0 to 20,
    // row 1 has the top colour, rows 2 to 16 the highlight, row 17 a mix and row 18 the bottom
    // colour.
    if (ANeighbors.Contains(nLeft)) {
      Column(R.Left, R.Top + 2, R.Bottom - 4, H);
      ACanvas->SetPixel(R.Left, R.Bottom - 3, dxGetMiddleRGB(T, Bm, 25));
    } else {
      // Without a neighbour the line runs from row 1 to row 17 in the same example, and so
      // replaces the pixel just set in row 1.
      Column(R.Left, R.Top + 1, R.Bottom - 3, H);
    }
    ACanvas->SetPixel(R.Left, R.Bottom - 2, Bm);
  }
  if (ABorders.Contains(bRight)) {
    Integer X = R.Right - 1;
    // Mirrors the left side with the dark colour. The dark line here and the light line of the
    // next header, side by side, form the groove between two columns.
    if (ANeighbors.Contains(nRight)) {
      ACanvas->SetPixel(X, R.Top + 1, T);
      ACanvas->SetPixel(X, R.Bottom - 3, dxGetMiddleRGB(T, Bm, 25));
      ACanvas->SetPixel(X, R.Bottom - 2, Bm);
      Column(X, R.Top + 2, R.Bottom - 4, D);
    } else {
      // The outer end of the header row has a dark line over nearly the full height, and the
      // pixels at its ends are blended with the fill so that the corners look rounded.
      ACanvas->SetPixel(X, R.Top, dxGetMiddleRGB(T, D, 50));
      ACanvas->SetPixel(X, R.Bottom - 2, dxGetMiddleRGB(Bm, D, 50));
      Column(X, R.Top + 1, R.Bottom - 3, D);
    }
  }
}

void TcxOffice11LookAndFeelPainter::DrawHeaderControlSection(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors /*ANeighbors*/,
    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // The caller's neighbours are replaced by a fixed right neighbour, which in DrawHeaderBorder
  // means the short separator line on the right and the full line on the left.
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, {nRight}, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, nullptr, false, false);
  // The pressed effect goes over the finished header, so it has to follow DrawHeader.
  if (AState == cxbsPressed) DrawHeaderPressed(ACanvas, ABounds);
}

void TcxOffice11LookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrow(ACanvas, R, HeaderDarkEdgeColor(), HeaderHighlightEdgeColor(), AAscendingSorting);
}

void TcxOffice11LookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R,
                                                           bool AAscendingSorting) {
  DrawSummarySortingArrow(ACanvas, R, HeaderDarkEdgeColor(), HeaderHighlightEdgeColor(), AAscendingSorting);
}

void TcxOffice11LookAndFeelPainter::LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds,
                                                                const TRect& /*ATextRect*/,
                                                                TcxGroupBoxCaptionPosition APosition,
                                                                TcxButtonState AState) {
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, cxBordersAll);
  // DrawContent is used for its background: text area, text and font are all empty. The last
  // argument is the footer flag, so a caption at the top gets a flat fill and captions at other
  // positions get the gradient at the bottom.
  DrawContent(ACanvas, ABounds, TRect{}, AState, taLeftJustify, vaTop, false, false, String(), nullptr, clDefault,
              clDefault, nullptr, APosition == cxgpTop);
}

// ---------------------------------------------------------------------------
// Parts borrowed from the native look
void TcxOffice11LookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                      TcxScrollBarPart APart, TcxButtonState AState) {
  if (TcxCustomLookAndFeelPainter* Native = NativePainter())
    Native->DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  else
    inherited::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
}

void TcxOffice11LookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R,
                                                                 TcxButtonState AState) {
  if (TcxCustomLookAndFeelPainter* Native = NativePainter())
    Native->DrawSchedulerNavigatorButton(ACanvas, R, AState);
  else
    inherited::DrawSchedulerNavigatorButton(ACanvas, R, AState);
}

void TcxOffice11LookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                      TcxGroupBoxCaptionPosition ACaptionPosition,
                                                      TcxBorders ABorders) {
  TcxCustomLookAndFeelPainter* Native = NativePainter();
  // A registered native painter is not enough; themes for buttons must also be available. Scroll
  // bars ask only for the painter.
  if (Native && AreVisualStylesAvailable(totButton))
    Native->DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
  else
    inherited::DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
}

// ---------------------------------------------------------------------------
// Other parts
void TcxOffice11LookAndFeelPainter::DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) {
  Office11DrawSizeGrip(ACanvas->Handle(), ARect, clDefault, clDefault);
}

void TcxOffice11LookAndFeelPainter::DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                    TcxNeighbors /*ANeighbors*/, const TcxViewParams& AViewParams,
                                                    TcxArrowDirections AArrows, Integer ASideWidth,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // The outermost pixel is left untouched by fill and text, and a background handler receives this
  // smaller rectangle. The arrows are still laid out in the full bounds.
  TRect R = cxRectInflate(ABounds, -1);
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, R)) ACanvas->FillRect(R, AViewParams);
  // An empty caption skips only the text; the arrows are drawn either way. A null font leaves the
  // canvas font in place and changes only its colour.
  if (!AText.empty()) {
    if (AViewParams.Font) ACanvas->SetFont(AViewParams.Font);
    ACanvas->Font()->SetColor(AViewParams.TextColor);
    // A clear brush keeps the text from painting a box over the background, which may have come
    // from a handler. It is set back to solid afterwards so that later fills on this canvas work.
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->DrawTexT(AText, R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ACanvas->Brush()->SetStyle(bsSolid);
  }
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, ASideWidth, clWindowText);
}

void TcxOffice11LookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                                         const TRect& AArrowRect, bool AIsNextButton,
                                                                         TcxButtonState AState) {
  // Not the same as ButtonColor: a disabled button keeps the dock colour here, and its state shows
  // only in the arrow.
  TColor Fill = AState == cxbsHot       ? dxOffice11SelectedColor1
                : AState == cxbsPressed ? dxOffice11SelectedDownColor1
                                        : dxOffice11DockColor1;
  ACanvas->FillRect(ARect, Fill);
  // The side left open depends on the direction: the next button has no right border and the
  // previous button no left one.
  ACanvas->FrameRect(ARect, dxOffice11OutlookBorderColor, 1,
                     AIsNextButton ? TcxBorders{bLeft, bTop, bBottom} : TcxBorders{bTop, bRight, bBottom});
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton, ButtonSymbolColor(AState, clDefault));
}

void TcxOffice11LookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) {
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
}

void TcxOffice11LookAndFeelPainter::DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl,
                                                        const TRect& ABounds, TColor AColorFrom, TColor AColorTo) {
  // The order of the tests decides. A default first colour shows the background behind the control
  // even if a second colour is given, one colour gives a plain fill, and only two real colours
  // give a gradient.
  if (AColorFrom == clDefault)
    cxDrawTransparentControlBackground(AControl, ACanvas, ABounds);
  else if (AColorTo == clDefault)
    ACanvas->FillRect(ABounds, AColorFrom);
  else
    FillGradientRect(ACanvas->Handle(), ABounds, AColorFrom, AColorTo, false);
}

void TcxOffice11LookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clBtnText);
}

void TcxOffice11LookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clBtnText);
}

void TcxOffice11LookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                                                  const TPoints& /*AShadowPolyLine*/,
                                                                  const TPoints& ADarkPolyLine) {
  // Light and dark lines get the same colour, which makes a single outline, and the shadow line is
  // not drawn. Empty point lists are skipped, so no call is made with zero points. The pen keeps
  // this colour afterwards.
  ACanvas->Pen()->SetColor(clBtnText);
  if (!ALightPolyLine.empty()) ACanvas->Polyline(ALightPolyLine.data(), Integer(ALightPolyLine.size()));
  if (!ADarkPolyLine.empty()) ACanvas->Polyline(ADarkPolyLine.data(), Integer(ADarkPolyLine.size()));
}

void TcxOffice11LookAndFeelPainter::DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) {
  FillGradientRect(ACanvas->Handle(), R, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, false);
}

void TcxOffice11LookAndFeelPainter::DrawBreadcrumbEditCustomButton(TcxCanvas* ACanvas, const TRect& R,
                                                                   TdxBreadcrumbEditButtonState AState,
                                                                   TcxBorders ABorders) {
  if (cxRectIsEmpty(R)) return;
  // Both colours start equal, so any state not listed below gets an even fill. Focused is even
  // too, while hot and pressed have two different colours.
  TColor C1 = HeaderTopColor(), C2 = HeaderTopColor();
  switch (AState) {
    case dxbcbsFocused:
      C1 = C2 = dxOffice11SelectedColor1;
      break;
    case dxbcbsHot:
      C1 = dxOffice11SelectedColor1;
      C2 = dxOffice11SelectedColor2;
      break;
    case dxbcbsPressed:
      C1 = dxOffice11DownedColor;
      C2 = dxOffice11SelectedColor1;
      break;
    default:
      break;
  }
  Office11FillTubeGradientRect(ACanvas->Handle(), R, C1, C2, false);
  ACanvas->FrameRect(R, dxOffice11DropDownBorderColor1, 1, ABorders);
}

void TcxOffice11LookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                                  bool AHasBorders) {
  TRect R = ARect;
  // Two frames of one pixel each, one inside the other, then the fill. A list of 100 by 50 is
  // framed at 0 and at 1, and the fill covers 2 to 98 across and 2 to 48 down. Without borders the
  // fill takes the whole rectangle.
  if (AHasBorders) {
    ACanvas->FrameRect(R, dxOffice11DropDownBorderColor1);
    R = cxRectInflate(R, -1);
    ACanvas->FrameRect(R, dxOffice11DropDownBorderColor2);
    R = cxRectInflate(R, -1);
  }
  ACanvas->FillRect(R, dxOffice11MenuColor);
}

void TcxOffice11LookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect,
                                                                 const TRect& /*AGutterRect*/) {
  ACanvas->FillRect(ARect, dxOffice11SelectedColor1);
  // The frame must follow the fill, which covers the whole rectangle and would otherwise hide it.
  Office11FrameSelectedRect(ACanvas->Handle(), ARect);
}

void TcxOffice11LookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                                 const TRect& AGutterRect) {
  // A single row in the middle, starting 8 pixels after the gutter. With an item from 10 to 16 and
  // a gutter ending at 24, the line lies on row 13 and starts at 32.
  Integer Y = (ARect.Top + ARect.Bottom) / 2;
  ACanvas->FillRect(TRect{AGutterRect.Right + 8, Y, ARect.Right, Y + 1}, dxOffice11BarSeparatorColor1);
}

void TcxOffice11LookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  // The last argument is true here and false for the breadcrumb button, so the shading of the
  // gutter runs in the other direction.
  Office11FillTubeGradientRect(ACanvas->Handle(), ARect, dxOffice11MenuIndentColor1, dxOffice11MenuIndentColor2, true);
}

void TcxOffice11LookAndFeelPainter::DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) {
  ACanvas->FrameRect(ABounds, dxOffice11ControlBorderColor);
  FillGradientRect(ACanvas->Handle(), cxRectInflate(ABounds, -1), dxOffice11DockColor2, dxOffice11DockColor1, false);
}
