// The classic three-dimensional look, the scroll-bar track patterns and the
// registration of the built-in painters.
#include "cxLookAndFeelPaintersStandard.h"

#include "cxLookAndFeelPaintersFlat.h"
#include "cxLookAndFeelPaintersNative.h"
#include "cxLookAndFeelPaintersOffice11.h"

// Both slots stay null until CreateStdScrollBarBitmaps runs and become null again after
// DestroyStdScrollBarBitmaps, so every reader has to test for null. The bool index converts to 0
// or 1.
TBitmap* StdScrollBitmaps[2] = {nullptr, nullptr};

// ---------------------------------------------------------------------------
// Track patterns
void UpdateScrollBarBitmaps() {
  if (!StdScrollBitmaps[false] || !StdScrollBitmaps[true]) {
    CreateStdScrollBarBitmaps();
    return;
  }
  for (Integer X = 0; X < 8; ++X)
    for (Integer Y = 0; Y < 8; ++Y) {
      // X and Y of equal parity give one colour and the rest the other, which makes a one-pixel
      // checkerboard: (0,0) and (1,1) are even, (1,0) and (0,1) are not. As 8 is even, the pattern
      // continues without a seam from tile to tile.
      bool Even = (X % 2) == (Y % 2);
      // The pixels keep the colours of the moment they are written, so a change of the system
      // colours shows only after another call.
      StdScrollBitmaps[false]->Canvas()->SetPixels(X, Y, Even ? clBtnFace : clBtnHighlight);
      StdScrollBitmaps[true]->Canvas()->SetPixels(X, Y, Even ? clBlack : cl3DDkShadow);
    }
}

void CreateStdScrollBarBitmaps() {
  for (bool Pressed : {false, true}) {
    // Only an empty slot gets a new bitmap. A repeated call thus neither leaks the existing one
    // nor changes a pointer that is in use.
    if (!StdScrollBitmaps[Pressed]) StdScrollBitmaps[Pressed] = New<TcxBitmap>(8, 8);
  }
  UpdateScrollBarBitmaps();
}

// Setting the slots to null as well as freeing them lets cxFillScrollBarTrack skip its work and
// lets a later update build the patterns again.
void DestroyStdScrollBarBitmaps() {
  FreeAndNil(StdScrollBitmaps[false]);
  FreeAndNil(StdScrollBitmaps[true]);
}

void cxFillScrollBarTrack(TcxCanvas* ACanvas, const TRect& R, bool APressed) {
  // Without a pattern nothing is painted and the area keeps what it had; the bitmaps are not
  // created on demand here.
  if (!StdScrollBitmaps[APressed]) return;
  ACanvas->Brush()->SetBitmap(StdScrollBitmaps[APressed]);
  ACanvas->Canvas()->FillRect(R);
  // The brush belongs to the canvas and outlives this call. If the pattern stayed selected, later
  // fills through the same brush would come out chequered, so the bitmap is detached and the solid
  // style restored.
  ACanvas->Brush()->SetBitmap(nullptr);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Registration
void RegisterStandardLookAndFeelPainters() {
  // The test comes before any painter is constructed, so without a manager nothing is allocated.
  if (!cxLookAndFeelPaintersManager) return;
  cxLookAndFeelPaintersManager->Register(New<TcxFlatLookAndFeelPainter>());
  cxLookAndFeelPaintersManager->Register(New<TcxOffice11LookAndFeelPainter>());
  cxLookAndFeelPaintersManager->Register(New<TcxStandardLookAndFeelPainter>());
  cxLookAndFeelPaintersManager->Register(New<TcxUltraFlatLookAndFeelPainter>());
  cxLookAndFeelPaintersManager->Register(New<TcxWinXPLookAndFeelPainter>());
}

// ---------------------------------------------------------------------------
// Standard painter: identity and metrics
String TcxStandardLookAndFeelPainter::LookAndFeelName() { return u"Standard"; }
TcxLookAndFeelStyle TcxStandardLookAndFeelPainter::LookAndFeelStyle() { return lfsStandard; }
// Two pixels, one for each of the nested frames that DrawBorder paints.
Integer TcxStandardLookAndFeelPainter::BorderSize() { return 2; }
// Must agree with DrawButtonBorder: the default button has an extra black frame around its
// two-line bevel, hence 3, while the other states draw two lines.
Integer TcxStandardLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) { return AState == cxbsDefault ? 3 : 2; }
Integer TcxStandardLookAndFeelPainter::ButtonTextOffset() { return 1; }
Integer TcxStandardLookAndFeelPainter::ButtonTextShift() { return 1; }
Integer TcxStandardLookAndFeelPainter::ExpandButtonSize() { return 12; }
bool TcxStandardLookAndFeelPainter::IsButtonHotTrack() { return false; }
Integer TcxStandardLookAndFeelPainter::HeaderBorderSize() { return 1; }

// Follows DrawHeaderControlSectionBorder, which paints a single frame when pressed and two nested
// ones otherwise.
Integer TcxStandardLookAndFeelPainter::HeaderControlSectionBorderSize(TcxButtonState AState) {
  return AState == cxbsPressed ? 1 : 2;
}

TPoint TcxStandardLookAndFeelPainter::SortingMarkSize() { return TPoint{8, 7}; }
TPoint TcxStandardLookAndFeelPainter::SummarySortingMarkSize() { return TPoint{8, 8}; }
Integer TcxStandardLookAndFeelPainter::FooterBorderSize() { return 1; }
Integer TcxStandardLookAndFeelPainter::FooterCellBorderSize() { return 1; }
Integer TcxStandardLookAndFeelPainter::FooterCellOffset() { return 1; }
Integer TcxStandardLookAndFeelPainter::TabBorderSize(bool /*AVertical*/) { return 1; }
TColor TcxStandardLookAndFeelPainter::DefaultSchedulerViewContentColor() { return clWindow; }

TColor TcxStandardLookAndFeelPainter::ToggleSwitchToggleColor(bool AChecked) {
  return AChecked ? TColor(0x219921) : TColor(0xE3E3E3);
}

// ---------------------------------------------------------------------------
// Standard painter: drawing
void TcxStandardLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnHighlight);
  ACanvas->DrawComplexFrame(cxRectInflate(R, -1), cl3DDkShadow, cl3DLight);
}

// Paints only the border and leaves the interior to the caller. The lines drawn have to add up to
// ButtonBorderSize for the same state, or content would overlap the border or leave a gap.
void TcxStandardLookAndFeelPainter::DrawButtonBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  TRect Rect = R;
  // A pressed button gets two plain frames with the same colour on all four sides, so it looks
  // flat instead of raised.
  if (AState == cxbsPressed) {
    ACanvas->FrameRect(Rect, clBlack);
    ACanvas->FrameRect(cxRectInflate(Rect, -1), clBtnShadow);
    return;
  }
  if (AState == cxbsDefault) {
    ACanvas->FrameRect(Rect, clBlack);
    // The bevel moves inside the black frame. For {0,0,75,25} the black frame takes the outer
    // ring, the bevel is drawn at {1,1,74,24} and {2,2,73,23}, and {3,3,72,22} remains, which is
    // the 3 pixels ButtonBorderSize reports.
    Rect = cxRectInflate(Rect, -1);
  }
  ACanvas->DrawComplexFrame(Rect, clBtnHighlight, cl3DDkShadow);
  ACanvas->DrawComplexFrame(cxRectInflate(Rect, -1), cl3DLight, clBtnShadow);
}

// The left and top sides get one line, the right and bottom sides two, and the face with its cross
// fills what is left.
void TcxStandardLookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TColor AColor) {
  TRect Rect = R;
  ACanvas->DrawEdge(Rect, false, false, {bLeft, bTop});
  ACanvas->DrawEdge(Rect, false, true, {bRight, bBottom});
  Rect = cxRectInflate(Rect, -1);
  ACanvas->DrawEdge(Rect, false, false, {bRight, bBottom});
  // The second right and bottom lines have used up one more column and row. With the 12 pixels of
  // ExpandButtonSize, {0,0,12,12} shrinks to {1,1,11,11} and then to {1,1,10,10}: a 9 by 9 face,
  // whose odd size gives the cross a true middle pixel.
  Rect.Right -= 1;
  Rect.Bottom -= 1;
  ACanvas->FillRect(Rect, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandButtonCross(ACanvas, Rect, AExpanded, clBtnText);
  // Takes the button out of the clip region, so that whatever is painted next on this canvas, such
  // as the cell background, does not cover it. The caller must restore the clipping if it wants to
  // draw there again.
  ACanvas->ExcludeClipRect(R);
}

void TcxStandardLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                          TcxButtonState AState) {
  // Looked up each time: the flat look may be unregistered meanwhile.
  TcxCustomLookAndFeelPainter* Flat = nullptr;
  // The comparison with this stops endless recursion when the painter registered for lfsFlat is
  // the very object running this method. In that case, or without a manager or a flat painter, the
  // base class draws the button.
  if (cxLookAndFeelPaintersManager && cxLookAndFeelPaintersManager->GetPainter(lfsFlat, Flat) && Flat != this)
    Flat->DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
  else
    TcxCustomLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
}

// Two nested sunken edges, the same in every state because the state is ignored.
void TcxStandardLookAndFeelPainter::DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState /*AState*/) {
  ACanvas->DrawEdge(R, true, false);
  ACanvas->DrawEdge(cxRectInflate(R, -1), true, true);
}

void TcxStandardLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors,
                                                     TcxBorders /*ABorders*/) {
  cxDrawStdHeaderBorder(ACanvas, R, ANeighbors);
}

// Draws a raised edge and then repaints single pixels of the side lines where another header
// touches, so that the row reads as one strip with short dividers. The pixels must follow
// DrawEdge, which would otherwise overwrite them.
void cxDrawStdHeaderBorder(TcxCanvas* ACanvas, const TRect& R, TcxNeighbors ANeighbors) {
  ACanvas->DrawEdge(R, false, false);
  if (ANeighbors.Contains(nLeft)) {
    // The side line is interrupted one pixel inside each end. For R {0,0,80,20} the left neighbour
    // changes (0,1) and (0,18), and the right one (79,0), (79,1) and (79,18); Right and Bottom are
    // exclusive, hence the extra 1 in the offsets.
    ACanvas->SetPixel(R.Left, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Left, R.Bottom - 2, clBtnFace);
  }
  if (ANeighbors.Contains(nRight)) {
    // The topmost pixel of the right line takes the highlight colour, which carries the light top
    // line on into the next header.
    ACanvas->SetPixel(R.Right - 1, R.Top, clBtnHighlight);
    ACanvas->SetPixel(R.Right - 1, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Right - 1, R.Bottom - 2, clBtnFace);
  }
}

void TcxStandardLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas* ACanvas, const TRect& R,
                                                                   TcxBorders ABorders, TcxButtonState AState) {
  // The pressed section has one frame in a single colour and stops there, which matches the border
  // size of 1 reported for that state.
  if (AState == cxbsPressed) {
    ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnShadow, ABorders);
    return;
  }
  ACanvas->DrawComplexFrame(R, clBtnHighlight, cl3DDkShadow, ABorders);
  ACanvas->DrawComplexFrame(cxRectInflate(R, -1), cl3DLight, clBtnShadow, ABorders);
}

void TcxStandardLookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrow(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TcxStandardLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R,
                                                           bool AAscendingSorting) {
  DrawSummarySortingArrow(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TcxStandardLookAndFeelPainter::DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawEdge(R, false, false);
}

// A sunken single line, in contrast to the raised one that DrawFooterBorder puts around the whole
// footer.
void TcxStandardLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawEdge(R, true, true);
}

void TcxStandardLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R,
                                                             TcxButtonState AState, bool AIsFilterActive) {
  if (AState == cxbsPressed)
    ACanvas->DrawEdge(R, true, true);
  else
    ACanvas->DrawEdge(R, false, false);
  // The edge takes one pixel on each side, so the face is filled inside it, and the arrow comes
  // last because the fill would erase it. An active filter shows only in the blue arrow.
  TRect Rect = cxRectInflate(R, -1);
  ACanvas->FillRect(Rect, clBtnFace);
  DrawButtonArrow(ACanvas, Rect, AIsFilterActive ? clBlue : clBtnText);
}

void TcxStandardLookAndFeelPainter::DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder,
                                                  TcxBorders ABorders, bool AVertical) {
  cxDrawStdTabBorder(ACanvas, R, ABorder, ABorders, AVertical);
}

// Draws one side of a tab per call: R is the strip of that side, ABorder names it, and ABorders
// tells which sides the tab has, so that the lines can be shortened where they meet.
void cxDrawStdTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder, TcxBorders ABorders, bool AVertical) {
  TRect Rect = R;
  TColor Color;
  if (AVertical) {
    if (ABorder == bLeft) {
      // Shortens the left line and sets a pixel one column further in at each end. With both
      // neighbours present, {0,0,1,20} becomes {0,2,1,18} and the pixels fall on (1,1) and (1,18),
      // outside the strip itself.
      Rect.Top += ABorders.Contains(bTop) ? 2 : 1;
      Rect.Bottom -= ABorders.Contains(bBottom) ? 2 : 1;
      ACanvas->SetPixel(Rect.Left + 1, Rect.Top - 1, clBtnHighlight);
      ACanvas->SetPixel(Rect.Left + 1, Rect.Bottom, clBtnHighlight);
    } else if ((ABorder == bTop || ABorder == bBottom) && ABorders.Contains(bLeft)) {
      // The left line owns the corner; the right line keeps its column.
      Rect.Left += 1;
    }
    // Light comes from the top left, and with vertical tabs only the bottom line is in shadow.
    Color = ABorder == bBottom ? clBtnShadow : clBtnHighlight;
  } else {
    if (ABorder == bLeft || ABorder == bRight) {
      // The side starts two rows down because the top line uses the first row and its corner
      // pixels the second.
      if (ABorders.Contains(bTop)) Rect.Top += 2;
      if (ABorders.Contains(bBottom)) Rect.Bottom -= 1;
    } else if (ABorder == bTop) {
      // Rounds the upper corners. For {0,0,60,1} the line covers columns 1 to 58, and the pixels
      // at (0,1) and (59,1) lead over to the side lines, which begin at row 2.
      Rect.Left += 1;
      Rect.Right -= 1;
      ACanvas->SetPixel(Rect.Left - 1, Rect.Top + 1, clBtnHighlight);
      ACanvas->SetPixel(Rect.Right, Rect.Top + 1, clBtnHighlight);
    }
    Color = ABorder == bRight ? clBtnShadow : clBtnHighlight;
  }
  ACanvas->FillRect(Rect, Color);
}

void TcxStandardLookAndFeelPainter::DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                                 bool /*AVertical*/) {
  ACanvas->DrawEdge(R, false, false, ABorders);
}

// Paints one part of the scroll bar: the track as a tiled pattern, the thumb as a raised block,
// and the arrows through the system's DrawFrameControl with a border of its own over them.
void TcxStandardLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                      TcxScrollBarPart APart, TcxButtonState AState) {
  // A disabled scroll bar shows no thumb, so its area keeps what was painted before.
  if (cxRectIsEmpty(R) || (APart == sbpThumbnail && AState == cxbsDisabled)) return;
  // This look has no hot tracking, so a hot part is drawn exactly like one at rest.
  if (AState == cxbsHot) AState = cxbsNormal;

  // Within this method the name means this lambda and not the painter's sunken DrawBorder. It
  // paints the two outer pixel rings of R, flat for a pressed arrow and raised otherwise.
  auto DrawBorder = [&](bool AFlat) {
    if (AFlat) {
      ACanvas->FrameRect(R, clBtnShadow);
      ACanvas->FrameRect(cxRectInflate(R, -1), clBtnFace);
    } else {
      ACanvas->DrawComplexFrame(R, clBtnFace, cl3DDkShadow);
      ACanvas->DrawComplexFrame(cxRectInflate(R, -1), clBtnHighlight, clBtnShadow);
    }
  };

  switch (APart) {
    case sbpPageUp:
    case sbpPageDown:
      cxFillScrollBarTrack(ACanvas, R, AState == cxbsPressed);
      break;
    case sbpThumbnail:
      DrawBorder(false);
      // The inset of 2 equals the two rings just drawn. A smaller value would paint over them and
      // a larger one would leave an unpainted ring.
      ACanvas->FillRect(cxRectInflate(R, -ButtonBorderSize(cxbsNormal)), clBtnFace);
      break;
    case sbpLineUp:
    case sbpLineDown: {
      bool Pressed = AState == cxbsPressed;
      UINT Kind;
      if (AHorizontal)
        Kind = APart == sbpLineUp ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
      else
        Kind = APart == sbpLineUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
      // Inactive and flat are separate flag bits that can be added to whichever arrow direction
      // was chosen.
      if (AState == cxbsDisabled) Kind |= DFCS_INACTIVE;
      if (Pressed) Kind |= DFCS_FLAT;
      // A pressed arrow moves one pixel right and down: {0,0,16,16} is drawn at {1,1,17,17}.
      TRect Arrow = cxRectOffset(R, Pressed ? 1 : 0, Pressed ? 1 : 0);
      RECT Rect{Arrow.Left, Arrow.Top, Arrow.Right, Arrow.Bottom};
      ::DrawFrameControl(ACanvas->Handle(), &Rect, DFC_SCROLL, Kind);
      // Has to come after DrawFrameControl, which paints a border of its own. The frames use the
      // unshifted R, so the button's outline stays put while the arrow moves.
      DrawBorder(Pressed);
      break;
    }
    default:
      break;
  }
}

void TcxStandardLookAndFeelPainter::DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                    TcxNeighbors ANeighbors, const TcxViewParams& AViewParams,
                                                    TcxArrowDirections AArrows, Integer ASideWidth,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground) {
  TcxBorders Borders = cxBordersAll;
  // Where another month adjoins, the black line on that side is dropped and the headers run
  // together.
  if (ANeighbors.Contains(nLeft)) Borders -= bLeft;
  if (ANeighbors.Contains(nRight)) Borders -= bRight;
  ACanvas->FrameRect(ABounds, clBlack, 1, Borders);
  TRect Content = HeaderContentBounds(ABounds, Borders);
  DrawHeader(ACanvas, Content, Content, ANeighbors, cxBordersAll, cxbsNormal, taCenter, vaCenter, false, false, AText,
             AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground, false, false);
  // The arrows come last and are placed by the full bounds, since the header background would
  // otherwise hide them.
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, ASideWidth, clWindowText);
}

// R is both input and result, so calls can be chained: each one draws its pair of lines just
// inside the previous pair.
void cxDrawSchedulerSplitterLines(TcxCanvas* ACanvas, TRect& R, bool AIsHorizontal, TColor AColor1, TColor AColor2) {
  if (AIsHorizontal) {
    ACanvas->FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1}, AColor1);
    ACanvas->FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, AColor2);
    R = cxRectInflate(R, 1, -1);
  } else {
    ACanvas->FillRect(TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, AColor1);
    ACanvas->FillRect(TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, AColor2);
    R = cxRectInflate(R, -1, 1);
  }
}

void TcxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R,
                                                                const TcxViewParams& AViewParams,
                                                                bool AIsHorizontal) {
  // A copy, because the helper moves the rectangle it is given.
  TRect Rect = R;
  // For a horizontal splitter {0,0,100,6} the first pair lies on rows 0 and 5 and leaves
  // {-1,1,101,5}. The second pair lies on rows 1 and 4 and leaves {-2,2,102,4}, so the view colour
  // fills rows 2 and 3.
  cxDrawSchedulerSplitterLines(ACanvas, Rect, AIsHorizontal, clBtnFace, cl3DDkShadow);
  cxDrawSchedulerSplitterLines(ACanvas, Rect, AIsHorizontal, clBtnHighlight, clBtnShadow);
  ACanvas->FillRect(Rect, AViewParams);
}

void TcxStandardLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool /*AEnabled*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                      TcxBorders ABorders) {
  // One pixel is given up at the right and bottom so that the shifted second frame still fits. For
  // {0,0,100,50} the dark frame is {0,0,99,49} and the light one {1,1,100,50}, which together look
  // like an engraved groove.
  TRect Rect = TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FrameRect(Rect, clBtnShadow, 1, ABorders, true);
  ACanvas->FrameRect(cxRectOffset(Rect, 1, 1), clBtnHighlight, 1, ABorders, true);
}

void TcxStandardLookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* ACanvas, const TRect& ARect) {
  // The qualified name switches off virtual dispatch, so a derived painter that overrides
  // DrawBorder keeps this track border unless it overrides this method too.
  TcxStandardLookAndFeelPainter::DrawBorder(ACanvas, ARect);
}

void TcxStandardLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* ACanvas, const TPoints& ALightPolyLine,
                                                                  const TPoints& AShadowPolyLine,
                                                                  const TPoints& ADarkPolyLine) {
  // The table holds pointers so that the point lists are not copied. Its order matters: where
  // lines share pixels, the later and darker one wins.
  const std::pair<const TPoints*, TColor> Lines[] = {
      {&ALightPolyLine, clBtnHighlight}, {&AShadowPolyLine, clBtnShadow}, {&ADarkPolyLine, cl3DDkShadow}};
  for (const auto& [Points, Color] : Lines) {
    ACanvas->Pen()->SetColor(Color);
    // An empty list is skipped, since its data pointer may be null. The pen colour is set all the
    // same, so the pen ends up with cl3DDkShadow.
    if (!Points->empty()) ACanvas->Polyline(Points->data(), Integer(Points->size()));
  }
}

void TcxStandardLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->DrawComplexFrame(ARect, clBtnHighlight, cl3DDkShadow);
  ACanvas->DrawComplexFrame(cxRectInflate(ARect, -1), cl3DLight, clBtnShadow);
}

void TcxStandardLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                             TdxBreadcrumbEditButtonState AState, bool /*AIsFirst*/,
                                                             bool /*AIsLast*/) {
  if (cxRectIsEmpty(ARect)) return;
  // Only the frame is drawn here. Pressed looks sunken, focused and hot share one raised frame,
  // and the normal and disabled states get none.
  switch (AState) {
    case dxbcbsPressed:
      ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight);
      break;
    case dxbcbsFocused:
    case dxbcbsHot:
      ACanvas->DrawComplexFrame(ARect, clBtnHighlight, clBtnShadow);
      break;
    default:
      break;
  }
}

void TcxStandardLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds,
                                                          TcxButtonState /*AState*/, bool AChecked) {
  // The colour fills the entire bounds, so the border must follow it or it would be covered.
  ACanvas->FillRect(ABounds, ToggleSwitchToggleColor(AChecked));
  DrawContainerBorder(ACanvas, ABounds, cbs3D, 2, TColor(0x696969), cxBordersAll);
}
