// The base painter's window-level pieces: window content, edit popup
// borders, hints and screen tips, scroll-bar parts, size grips in any
// corner, small buttons, the popup's grip-and-close panel, scheduler and
// month-header buttons, editor-button metrics, the clock, zoom and back
// buttons, and the navigators.
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxGraphicsImages.h"
#include "cxLookAndFeels.h"

#include <cmath>
#include <numbers>

namespace {
// Indexed by the button state in DrawBackButton. The first two states share row 0, so five states
// fit the four stacked frames that GetBackButtonSize reckons with.
constexpr Integer OffsetMap[] = {0, 0, 1, 2, 3};
// Indexed by AIsNextButton, as left, top, right, bottom. The previous button has no left border
// and the next button no right one; the other three sides keep room for the frames drawn there.
constexpr TRect AButtonBorders[] = {{0, 6, 2, 6}, {2, 6, 0, 6}};
// Indexed by AIsNextButton. The side left out matches the zero entry in AButtonBorders, so the two
// tables have to change together.
constexpr TcxBorders NavigationBorders[] = {{bTop, bRight, bBottom}, {bLeft, bTop, bBottom}};
// Horizontal step of the arrow's strokes, indexed by AIsNextButton: the previous arrow grows to
// the left, the next arrow to the right.
constexpr Integer ASigns[] = {-1, 1};
// Indexed by the pressed flag, together with BottomRightColors. Pressing puts the shadow at the
// top left and the highlight at the bottom right, which makes the frame look sunken.
constexpr TColor TopLeftColors[] = {clBtnHighlight, clBtnShadow};
constexpr TColor BottomRightColors[] = {clBtnFace, clBtnHighlight};
// Indexed by AEnabled, so false picks the disabled look.
constexpr TcxImageDrawMode EnabledImageDrawModeMap[] = {idmDisabled, idmNormal};

// Halves to even, as the clock's coordinates are rounded.
Integer RoundEven(double AValue) { return Integer(std::nearbyint(AValue)); }

// Fills and outlines in one call. The style is set to solid first because the canvas may still
// carry a clear brush from earlier drawing; the brush and pen stay changed for the caller.
void DrawOutlinedPolygon(TcxCanvas* ACanvas, const std::vector<TPoint>& P, TColor AColor) {
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->SetBrushColor(AColor);
  ACanvas->Pen()->SetColor(clBlack);
  ACanvas->Polygon(P.data(), Integer(P.size()));
}

// With IsLeftCorner, decides the popup panel's layout: this one picks the edge the panel docks to,
// the other the end of the panel that holds the grip.
bool IsTopCorner(TdxCorner ACorner) { return ACorner == coTopLeft || ACorner == coTopRight; }
bool IsLeftCorner(TdxCorner ACorner) { return ACorner == coTopLeft || ACorner == coBottomLeft; }
}  // namespace

// ---------------------------------------------------------------------------
// Windows, popups, hints
TColor TcxCustomLookAndFeelPainter::GetWindowContentTextColor() { return clBtnText; }

// Also serves as the backdrop of the popup panel: DrawPopupPanelBand calls it behind the grip,
// behind the close button and for the rest of the band.
void TcxCustomLookAndFeelPainter::DrawWindowContent(TcxCanvas* ACanvas, const TRect& ARect) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->FillRect(ARect, clBtnFace);
}

// Draws the border as nested one-pixel rings and shrinks R past each, so that on return R is the
// area left for the content. The total inset is 1 for epbsSingle, 2 for epbsFlat and 4 for
// epbsFrame3D: a rectangle of 0, 0, 100, 50 becomes 4, 4, 96, 46. An empty R is shrunk by the same
// totals without drawing.
void TcxCustomLookAndFeelPainter::DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R,
                                                            TcxEditPopupBorderStyle ABorderStyle, bool AClientEdge) {
  // The popup measures with GetEditPopupWindowBorderWidth; the extra pixel
  // for epbsDefault is kept as the popup expects it.
  if (!cxRectIsEmpty(R)) switch (ABorderStyle) {
      case epbsSingle:
        ACanvas->FrameRect(R, clBtnText);
        break;
      case epbsFrame3D:
      case epbsFlat:
        ACanvas->DrawEdge(R, false, true);
        R = cxRectInflate(R, -1);
        ACanvas->DrawEdge(R, false, false);
        // The 3D frame is the flat one with two more rings inside. AClientEdge changes only their
        // look, not their number, so the inset is the same either way.
        if (ABorderStyle == epbsFrame3D) {
          R = cxRectInflate(R, -1);
          ACanvas->FrameRect(R, AClientEdge ? clInactiveBorder : clBtnFace);
          R = cxRectInflate(R, -1);
          if (AClientEdge)
            ACanvas->FrameRect(R, clBtnFace);
          else
            ACanvas->DrawEdge(R, true, true);
        }
        break;
      default:
        break;
    }
  else if (ABorderStyle == epbsFlat)
    R = cxRectInflate(R, -1);
  else if (ABorderStyle == epbsFrame3D)
    R = cxRectInflate(R, -3);
  // Steps over the innermost ring and runs for every style, which is why the branches above shrink
  // R by one less than the full border.
  R = cxRectInflate(R, -1);
}

// Comes from a table and is not counted from the drawing, so adding or removing a ring in
// DrawEditPopupWindowBorder needs a matching table entry.
Integer TcxCustomLookAndFeelPainter::GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle AStyle) {
  return cxEditPopupWindowFrameWidthA[AStyle];
}

Integer TcxCustomLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle AStyle) {
  return cxEditPopupClientEdgeWidthA[AStyle];
}

TcxPopupBorderStyle TcxCustomLookAndFeelPainter::PopupBorderStyle() { return pbsUltraFlat; }
TColor TcxCustomLookAndFeelPainter::GetHintBorderColor() { return clDefault; }

// clDefault stands for the system's tooltip colour. The cast gives both arms of the conditional
// the same type.
void TcxCustomLookAndFeelPainter::DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->FillRect(ARect, AColor == clDefault ? TColor(clInfoBk) : AColor);
}

TColor TcxCustomLookAndFeelPainter::ScreenTipGetDescriptionTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::ScreenTipGetTitleTextColor() { return clDefault; }
Integer TcxCustomLookAndFeelPainter::ScreenTipGetFooterLineSize() { return 3; }

// Fills one pixel inside ARect and then draws the rounded frame on the edge itself. The brush is
// made clear for the frame because RoundRect would otherwise fill the inside again and cover the
// hint background.
void TcxCustomLookAndFeelPainter::ScreenTipDrawBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  if (cxRectIsEmpty(ARect)) return;
  DrawHintBackground(ACanvas, cxRectInflate(ARect, -1), clDefault);
  ACanvas->Pen()->SetColor(clWindowFrame);
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, 2, 2);
  // Puts back a solid brush, not whatever style the caller had before.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Draws an etched line from a dark row with a white row directly below. These are the top two rows
// of ARect; ScreenTipGetFooterLineSize reports 3, which leaves one row untouched.
void TcxCustomLookAndFeelPainter::ScreenTipDrawFooterLine(TcxCanvas* ACanvas, const TRect& ARect) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->FillRect(cxRectSetHeight(ARect, 1), clWindowFrame);
  ACanvas->FillRect(cxRectSetHeight(cxRectOffset(ARect, 0, 1), 1), clWhite);
}

// ---------------------------------------------------------------------------
// Scroll bars and size grips
Integer TcxCustomLookAndFeelPainter::ScrollBarMinimalThumbSize(bool /*AVertical*/) { return cxStdThumbnailMinimalSize; }

// Paints the whole track as one page-up part in the normal state, so a painter that can draw the
// parts gets the background as well.
void TcxCustomLookAndFeelPainter::DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AHorizontal) {
  DrawScrollBarPart(ACanvas, AHorizontal, R, sbpPageUp, cxbsNormal);
}

// Draws nothing at this level. DrawScrollBarBackground and DrawSliderButton both go through here,
// so they show something only where a derived painter supplies the parts.
void TcxCustomLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* /*ACanvas*/, bool /*AHorizontal*/, const TRect& /*R*/,
                                                    TcxScrollBarPart /*APart*/, TcxButtonState /*AState*/) {}

// The layers are painted from back to front: the button face, its border, then the splitter within
// the text area. Another order would let the face cover the rest.
void TcxCustomLookAndFeelPainter::DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  DrawNavigatorButton(ACanvas, R, AState, clDefault);
  DrawNavigatorBorder(ACanvas, R, false);
  DrawSplitter(ACanvas, cxTextRect(R), AState == cxbsHot, AState == cxbsPressed, false);
}

// Tests for sbpLineUp alone; any other part counts as the far end and gives right or down.
TcxArrowDirection TcxCustomLookAndFeelPainter::GetArrowDirection(bool AHorizontal, TcxScrollBarPart APart) {
  if (AHorizontal) return APart == sbpLineUp ? adLeft : adRight;
  return APart == sbpLineUp ? adUp : adDown;
}

// Takes the size of the square where two scroll bars meet: the width of the vertical bar by the
// height of the horizontal one.
TSize TcxCustomLookAndFeelPainter::SizeGripSize() {
  return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

// Draws the grip for the lower right corner only. DrawSizeGrip gets the other three corners by
// turning the picture, so an override here should keep to that corner as well.
void TcxCustomLookAndFeelPainter::DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) {
  if (cxRectIsEmpty(ARect)) return;
  RECT R = {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
  DrawFrameControl(ACanvas->Handle(), &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TcxCustomLookAndFeelPainter::DrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect, TColor ABackgroundColor,
                                               TdxCorner ACorner) {
  // The lambda's hold on this lasts no longer than the call, since dxRotateSizeGrip runs the
  // callback before it returns and does not keep it.
  dxRotateSizeGrip(ACanvas, ARect, ABackgroundColor, ACorner,
                   TcxDrawSizeGripProc::Bind([this](TcxCanvas* C, const TRect& R) { DoDrawSizeGrip(C, R); }));
}

// Draws a grip made for the lower right corner into any corner. The background is turned, the grip
// is drawn over it, and the same turn is applied again. A half turn and a mirroring each undo
// themselves, so the background ends upright and only the grip has moved. For coTopLeft in a 17 by
// 17 bitmap, a grip pixel at 16, 16 ends at 0, 0.
void dxRotateSizeGrip(TcxCanvas* ACanvas, const TRect& R, TColor ABackgroundColor, TdxCorner ACorner,
                      const TcxDrawSizeGripProc& ADrawSizeGripProc) {
  if (cxRectIsEmpty(R)) return;
  TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(cxRectWidth(R), cxRectHeight(R)));
  TcxCanvas* Canvas = Bitmap->cxCanvas();
  Canvas->SetBrush(ACanvas->Brush());
  // clNone means a see-through grip: the pixels already on the target are copied in as background,
  // so the caller must have painted them before this call.
  if (ABackgroundColor == clNone)
    cxBitBlt(Canvas->Handle(), ACanvas->Handle(), Bitmap->ClientRect(), TPoint{R.Left, R.Top}, SRCCOPY);
  else
    Canvas->FillRect(Bitmap->ClientRect(), ABackgroundColor);
  // The lower right corner needs neither step and the upper left only the half turn. The two
  // remaining corners need the mirroring, the lower left in addition to the half turn.
  const TcxRotationAngle Angle = ACorner == coTopLeft || ACorner == coBottomLeft ? ra180 : ra0;
  const bool Flip = ACorner == coTopRight || ACorner == coBottomLeft;
  Bitmap->Rotate(Angle, Flip);
  // Without a callback only the background is copied back, unchanged.
  if (ADrawSizeGripProc) ADrawSizeGripProc(Bitmap->cxCanvas(), Bitmap->ClientRect());
  // Must use the same angle and flip as the first call, or the background would come back turned.
  Bitmap->Rotate(Angle, Flip);
  // Replaces each pixel of R, which is why the bitmap had to be given a background first.
  cxBitBlt(ACanvas->Handle(), Bitmap->cxCanvas()->Handle(), R, TPoint{0, 0}, SRCCOPY);
}

TSize TcxCustomLookAndFeelPainter::SliderButtonSize(TcxArrowDirection /*ADirection*/) {
  return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

// Splits the direction into an orientation and an end of the bar, the reverse of
// GetArrowDirection. For example, adLeft becomes the horizontal sbpLineUp part and adDown the
// vertical sbpLineDown part.
void TcxCustomLookAndFeelPainter::DrawSliderButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                   TcxArrowDirection ADirection, TcxButtonState AState) {
  DrawScrollBarPart(ACanvas, ADirection == adLeft || ADirection == adRight, ARect,
                    ADirection == adUp || ADirection == adLeft ? sbpLineUp : sbpLineDown, AState);
}

// ---------------------------------------------------------------------------
// Small buttons
TSize TcxCustomLookAndFeelPainter::SmallCloseButtonSize() {
  // The touch adjustment is applied here, on top of the plain size, so an override of
  // DoGetSmallCloseButtonSize should return the size without it.
  TSize Result = DoGetSmallCloseButtonSize();
  dxAdjustToTouchableSize(Result);
  return Result;
}

TSize TcxCustomLookAndFeelPainter::DoGetSmallCloseButtonSize() { return TSize{14, 15}; }

// The inside is measured with the border of the normal state whatever AState is, so the face keeps
// its size when the button changes state.
void TcxCustomLookAndFeelPainter::DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  DrawButtonBorder(ACanvas, R, AState);
  ACanvas->FillRect(cxRectInflate(R, -ButtonBorderSize(cxbsNormal)), ButtonColor(AState));
}

void TcxCustomLookAndFeelPainter::DrawSmallCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  DrawFilterCloseButton(ACanvas, R, AState);
}

// ---------------------------------------------------------------------------
// Popup panel
Integer TcxCustomLookAndFeelPainter::PopupPanelSize() {
  // Takes the tallest of three needs. The 4 added to the grip covers the two-pixel margin that
  // CalculatePopupPanelClientRect leaves on each side. With system metrics of 17 and a close
  // button 15 high, the candidates are 20, 21 and 21, so the panel is 21 high.
  return std::max({GetSystemMetrics(SM_CYHSCROLL) + 3, SizeGripSize().cy + 4, SmallCloseButtonSize().cy + 6});
}

// AClientRect comes in as the whole popup and goes out as the content area, with the panel cut
// from the edge where ACorner lies. For 0, 0, 200, 150, borders of 1, height 21 and coBottomRight,
// the panel is 1, 128, 199, 149 and the client area 1, 1, 199, 128.
void TcxCustomLookAndFeelPainter::CalculatePopupPanelClientRect(TRect& AClientRect, TRect& APanelRect,
                                                                TRect& AGripRect, TRect& ACloseButtonRect,
                                                                TdxCorner ACorner, const TRect& ABorders,
                                                                const TRect& APanelBorders, Integer APanelHeight,
                                                                bool AShowCloseButton, bool AShowGripSize) {
  // A height of zero asks for the default; other values are taken as they are.
  const Integer H = APanelHeight == 0 ? PopupPanelSize() : APanelHeight;
  AClientRect = cxRectContent(AClientRect, ABorders);
  APanelRect = AClientRect;
  // The panel's inner edge is set first and the client edge copied from it, so the two areas meet
  // without a gap or an overlap.
  if (IsTopCorner(ACorner)) {
    APanelRect.Bottom = APanelRect.Top + H;
    AClientRect.Top = APanelRect.Bottom;
  } else {
    APanelRect.Top = APanelRect.Bottom - H;
    AClientRect.Bottom = APanelRect.Top;
  }
  // A null rectangle tells DrawPopupPanelBand that there is no grip to draw; the close button
  // follows the same convention.
  AGripRect = cxNullRect;
  if (AShowGripSize) {
    const TSize S = SizeGripSize();
    // Sits two pixels in from the corner. In the example above, a 17 by 17 grip gets 180, 130,
    // 197, 147.
    const Integer X = IsLeftCorner(ACorner) ? APanelRect.Left + 2 : APanelRect.Right - 2 - S.cx;
    const Integer Y = IsTopCorner(ACorner) ? APanelRect.Top + 2 : APanelRect.Bottom - 2 - S.cy;
    AGripRect = cxRectBounds(X, Y, S.cx, S.cy);
  }
  ACloseButtonRect = cxNullRect;
  if (AShowCloseButton) {
    const TRect Content = cxRectContent(APanelRect, APanelBorders);
    // The button is centred in a square as high as the panel's content, at the end opposite the
    // grip, so the two stay apart as long as the panel is wide enough for both.
    const Integer Side = cxRectHeight(Content);
    const TRect Square = IsLeftCorner(ACorner) ? cxRectSetLeft(Content, Content.Right - Side)
                                               : cxRectSetWidth(Content, Side);
    ACloseButtonRect = cxRectCenter(Square, SmallCloseButtonSize());
  }
}

// Paints the popup's frame and panel in the non-client area. The window DC counts from the
// window's top left corner, whereas the two rectangles arrive in screen coordinates and are moved
// back by Origin before drawing.
void TcxCustomLookAndFeelPainter::DrawPopupNCPanel(HWND AHandle, bool AMouseAboveCloseButton,
                                                   bool ACloseButtonIsTracking, TdxCorner ACorner,
                                                   const TRect& ACloseButtonRect, const TRect& AGripRect,
                                                   TColor ABorderColor) {
  RECT WindowRect, ClientRect;
  if (!GetWindowRect(AHandle, &WindowRect) || !GetClientRect(AHandle, &ClientRect)) return;
  POINT ClientOrigin{0, 0};
  // Gives the client area's position on the screen; taking Origin away from it gives its place
  // inside the window. A window at 300, 200 with its client origin at 301, 201 yields a
  // Client.Left of 1.
  ClientToScreen(AHandle, &ClientOrigin);
  const TPoint Origin{WindowRect.left, WindowRect.top};
  const TRect Bounds{0, 0, WindowRect.right - WindowRect.left, WindowRect.bottom - WindowRect.top};
  const TRect Client = cxRectBounds(ClientOrigin.x - Origin.X, ClientOrigin.y - Origin.Y, ClientRect.right,
                                    ClientRect.bottom);
  // The left margin is used as the frame's thickness on all four sides, since the panel makes the
  // margin at the top or bottom larger.
  const Integer BorderSize = Client.Left;
  HDC DC = GetWindowDC(AHandle);
  if (!DC) return;
  TcxPaintCanvas* Canvas = cxPaintCanvas();
  Canvas->BeginPaint(DC);
  // Both the normal and the failing path detach the canvas from the DC before releasing it, and
  // each DC from GetWindowDC needs one ReleaseDC.
  try {
    Canvas->FrameRect(Bounds, ABorderColor, BorderSize);
    // The band is what lies between the frame and the client area on the panel's side; only the
    // edge facing the client has to be moved.
    TRect Band = cxRectInflate(Bounds, -BorderSize);
    if (IsTopCorner(ACorner))
      Band.Bottom = Client.Top;
    else
      Band.Top = Client.Bottom;
    // Pressed needs both the mouse over the button and tracking in progress. Dragging off the
    // button while tracking drops back to hot, and neither gives normal.
    const TcxButtonState State = AMouseAboveCloseButton && ACloseButtonIsTracking   ? cxbsPressed
                                 : AMouseAboveCloseButton || ACloseButtonIsTracking ? cxbsHot
                                                                                    : cxbsNormal;
    // A one-pixel separator on the side of the band that faces the client area.
    const TRect BandBorders = IsTopCorner(ACorner) ? TRect{0, 0, 0, 1} : TRect{0, 1, 0, 0};
    DrawPopupPanelBand(Canvas, Band, cxRectOffset(AGripRect, Origin, false),
                       cxRectOffset(ACloseButtonRect, Origin, false), ACorner, State, BandBorders, ABorderColor);
  } catch (...) {
    Canvas->EndPaint();
    ReleaseDC(AHandle, DC);
    throw;
  }
  Canvas->EndPaint();
  ReleaseDC(AHandle, DC);
}

// Paints from front to back. Each finished piece is taken out of the clip region, so the content
// fill at the end cannot paint over it and the band does not flicker.
void TcxCustomLookAndFeelPainter::DrawPopupPanelBand(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& AGripRect,
                                                     const TRect& ACloseButtonRect, TdxCorner AGripCorner,
                                                     TcxButtonState ACloseButtonState, const TRect& ABorders,
                                                     TColor ABorderColor, bool AShowGripSize, bool AShowCloseButton) {
  if (cxRectIsEmpty(ABounds)) return;
  const TRect Content = cxRectContent(ABounds, ABorders);
  // Only the border is left to fill while the content is clipped out. The clip is then restored,
  // because the content still has to be painted.
  ACanvas->SaveClipRegion();
  ACanvas->ExcludeClipRect(Content);
  ACanvas->FillRect(ABounds, ABorderColor);
  ACanvas->RestoreClipRegion();
  if (AShowGripSize && !cxRectIsEmpty(AGripRect)) {
    // Composed off screen so that the grip appears in one copy. The window content has to be
    // painted first, as DrawSizeGrip with clNone takes its background from the bitmap.
    TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(cxRectWidth(AGripRect), cxRectHeight(AGripRect)));
    DrawWindowContent(Bitmap->cxCanvas(), Bitmap->ClientRect());
    DrawSizeGrip(Bitmap->cxCanvas(), Bitmap->ClientRect(), clNone, AGripCorner);
    cxBitBlt(ACanvas->Handle(), Bitmap->cxCanvas()->Handle(), AGripRect, TPoint{0, 0}, SRCCOPY);
    ACanvas->ExcludeClipRect(AGripRect);
  }
  if (AShowCloseButton && !cxRectIsEmpty(ACloseButtonRect)) {
    DrawWindowContent(ACanvas, ACloseButtonRect);
    DrawSmallCloseButton(ACanvas, ACloseButtonRect, ACloseButtonState);
    ACanvas->ExcludeClipRect(ACloseButtonRect);
  }
  // Fills only what the grip and the close button left uncovered.
  DrawWindowContent(ACanvas, Content);
  // Leaves the whole band clipped out on return, so the caller can go on painting its surroundings
  // without touching the panel.
  ACanvas->ExcludeClipRect(ABounds);
}

// ---------------------------------------------------------------------------
// Scheduler and month header
void TcxCustomLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                                          const TSize& APrevButtonTextSize,
                                                                          const TSize& ANextButtonTextSize,
                                                                          TRect& ABounds, TRect& ATextRect,
                                                                          TRect& AArrowRect) {
  // Places arrow and text inside ABounds, and may change ABounds too. The arrow is centred in a
  // field three arrow heights tall, 21 for an arrow of 7, at the top of the button or, without
  // text, as the button's only content.
  TRect Borders;
  TSize A;
  bool HasTextArea;
  SchedulerNavigationButtonSizes(AIsNextButton, Borders, A, HasTextArea);
  const Integer C = 3 * A.cy;
  // Without text the button shrinks to the arrow field plus borders around its old middle. With
  // borders of 6 the height is 33, so bounds from 0 to 100 become 33 to 66.
  if (ACollapsed || !HasTextArea) {
    ATextRect = cxNullRect;
    const Integer H = C + Borders.Top + Borders.Bottom;
    ABounds.Top = (ABounds.Top + ABounds.Bottom - H) / 2;
    ABounds.Bottom = ABounds.Top + H;
    AArrowRect = cxRectCenter(ABounds, A);
    return;
  }
  const TRect Content = cxRectContent(ABounds, Borders);
  AArrowRect = cxRectCenter(cxRectSetHeight(Content, C), A);
  // The text starts five pixels below the arrow field and stops two arrow heights above the lower
  // border. For a height of 100 and borders of 6 it runs from 32 to 80.
  ATextRect = TRect{Content.Left, Content.Top + C + 5, Content.Right, Content.Bottom - 2 * A.cy};
  // The text is drawn turned by 90 degrees, so its width is compared with the available height.
  // The longer of both captions counts, which gives the previous and the next button the same
  // height.
  const Integer DY = std::max(APrevButtonTextSize.cx, ANextButtonTextSize.cx) - cxRectHeight(ATextRect);
  if (DY >= 1) {
    // The arrow moves up by the same amount as the upper edge, so its distance from that edge is
    // kept.
    AArrowRect = cxRectOffset(AArrowRect, 0, -DY);
    ATextRect = cxRectInflate(ATextRect, 0, DY);
    ABounds = cxRectInflate(ABounds, 0, DY);
  }
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                                       const TRect& AArrowRect, bool AIsNextButton,
                                                                       TcxButtonState AState) {
  if (cxRectIsEmpty(ARect)) return;
  const TcxBorders Borders = NavigationBorders[AIsNextButton];
  const bool Pressed = AState == cxbsPressed;
  ACanvas->FillRect(ARect, clBtnFace);
  ACanvas->FrameRect(ARect, clBtnShadow, 1, Borders);
  // Steps inside the outer frame just drawn, but not on the open side, where no frame line exists.
  // The inner frame therefore meets that side flush.
  TRect R = cxRectInflate(ARect, 0, -1);
  if (AIsNextButton)
    ++R.Left;
  else
    --R.Right;
  ACanvas->DrawComplexFrame(R, TopLeftColors[Pressed], BottomRightColors[Pressed], Borders);
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton, ButtonSymbolColor(AState));
}

// Draws a chevron closing on a vertical bar. Two-pixel dashes start in the top and bottom rows and
// move towards each other. For the next button in 0, 0, 7, 7 there are 4 steps, the dashes meet in
// row 3, and the bar stands at column 6.
void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonArrow(TcxCanvas* ACanvas, const TRect& ARect,
                                                                     bool AIsNextButton, TColor AColor) {
  if (cxRectIsEmpty(ARect)) return;
  const Integer N = (cxRectHeight(ARect) + 1) / 2;
  const Integer X = AIsNextButton ? ARect.Left : ARect.Right - 2;
  TRect Top = cxRectBounds(X, ARect.Top, 2, 1);
  TRect Bottom = cxRectBounds(X, ARect.Bottom - 1, 2, 1);
  for (Integer I = 0; I < N; ++I) {
    ACanvas->FillRect(Top, AColor);
    ACanvas->FillRect(Bottom, AColor);
    Top = cxRectOffset(Top, ASigns[AIsNextButton], 1);
    Bottom = cxRectOffset(Bottom, ASigns[AIsNextButton], -1);
  }
  const Integer TipX = AIsNextButton ? ARect.Right - 1 : ARect.Left;
  ACanvas->FillRect(TRect{TipX, ARect.Top, TipX + 1, ARect.Bottom}, AColor);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                                bool AIsNextButton, TcxButtonState AState,
                                                                const String& AText, const TRect& ATextRect,
                                                                const TRect& AArrowRect) {
  if (cxRectIsEmpty(ARect)) return;
  DrawSchedulerNavigationButtonContent(ACanvas, ARect, AArrowRect, AIsNextButton, AState);
  // An empty text rectangle is what a collapsed button gets from
  // CalculateSchedulerNavigationButtonRects; it shows the arrow alone.
  if (cxRectIsEmpty(ATextRect)) return;
  const TColor Color = SchedulerNavigationButtonTextColor(AIsNextButton, AState, ACanvas->Font()->Color());
  // The colour is asked for twice, once with the font's colour as default and once with clDefault.
  // clNone from either suppresses the text.
  if (Color == clNone || SchedulerNavigationButtonTextColor(AIsNextButton, AState, clDefault) == clNone) return;
  cxDrawText(ACanvas, AText, ATextRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Color, raPlus90);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R,
                                                               TcxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                              const TcxViewParams& /*AViewParams*/,
                                                              bool /*AIsHorizontal*/) {}

void TcxCustomLookAndFeelPainter::DrawSchedulerBorder(TcxCanvas* ACanvas, const TRect& R) { DrawBorder(ACanvas, R); }

// A transparent event gets only a frame, so that what was painted beneath it stays visible.
// AProgress is filled as given; the caller works it out, with SchedulerEventProgressOffsets as the
// margins.
void TcxCustomLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds,
                                                             const TRect& AProgress, const TcxViewParams& AViewParams,
                                                             bool ATransparent) {
  if (cxRectIsEmpty(ABounds)) return;
  if (ATransparent)
    ACanvas->FrameRect(ABounds, clGray);
  else
    ACanvas->Rectangle(ABounds, AViewParams, cxBordersAll, clGray);
  ACanvas->FillRect(AProgress, clNavy);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerGroup(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  if (!cxRectIsEmpty(R)) DrawOutlinedPolygon(ACanvas, cxGetSchedulerGroupPolygon(R), AColor);
}

// Drawn as a header without text. Neighbours are given on both sides, so it is painted like a
// section from the middle of a row.
void TcxCustomLookAndFeelPainter::DrawSchedulerGroupSeparator(TcxCanvas* ACanvas, const TRect& ABounds,
                                                              TColor ABackgroundColor,
                                                              const TcxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeader(ACanvas, ABounds, ABounds, {nLeft, nRight}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false,
             false, String(), nullptr, clNone, ABackgroundColor, AOnDrawBackground);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerMilestone(TcxCanvas* ACanvas, const TRect& R) {
  if (!cxRectIsEmpty(R)) DrawOutlinedPolygon(ACanvas, cxGetSchedulerMilestonePolygon(R), clGray);
}

TRect TcxCustomLookAndFeelPainter::SchedulerEventProgressOffsets() { return TRect{2, 2, 2, 2}; }

TColor TcxCustomLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool /*AIsNextButton*/, TcxButtonState AState,
                                                                       TColor ADefaultColor) {
  return ButtonSymbolColor(AState, ADefaultColor);
}

// Reports a text area for both buttons, so CalculateSchedulerNavigationButtonRects leaves the text
// out only when the button is collapsed.
void TcxCustomLookAndFeelPainter::SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders,
                                                                 TSize& AArrowSize, bool& AHasTextArea) {
  ABorders = AButtonBorders[AIsNextButton];
  AArrowSize = TSize{7, 7};
  AHasTextArea = true;
}

// The arrows come after the header because the header paints its background over the whole of
// ABounds.
void TcxCustomLookAndFeelPainter::DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                  TcxNeighbors ANeighbors, const TcxViewParams& AViewParams,
                                                  TcxArrowDirections AArrows, Integer ASideWidth,
                                                  const TcxDrawBackgroundEvent& AOnDrawBackground) {
  if (cxRectIsEmpty(ABounds)) return;
  DrawHeader(ACanvas, ABounds, ABounds, ANeighbors, HeaderBorders(ANeighbors), cxbsNormal, taCenter, vaCenter, false,
             false, AText, AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground, false,
             false);
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, ASideWidth, clWindowText);
}

// Each arrow gets a square as wide as the header is high, at its own end. In a header 200 wide and
// 20 high, the left one takes 0 to 20 and the right one 180 to 200.
void TcxCustomLookAndFeelPainter::DrawMonthHeaderArrows(TcxCanvas* ACanvas, const TRect& ABounds,
                                                        TcxArrowDirections AArrows, Integer /*ASideWidth*/,
                                                        TColor AColor) {
  if (cxRectIsEmpty(ABounds)) return;
  const Integer H = cxRectHeight(ABounds);
  if (AArrows.Contains(adLeft)) DrawArrow(ACanvas, cxRectSetWidth(ABounds, H), adLeft, AColor);
  if (AArrows.Contains(adRight)) DrawArrow(ACanvas, cxRectSetLeft(ABounds, ABounds.Right - H), adRight, AColor);
}

// ---------------------------------------------------------------------------
// Editor buttons and containers
void TcxCustomLookAndFeelPainter::DrawEditorButton(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                   TcxEditBtnKind /*AButtonKind*/, TcxButtonState /*AState*/,
                                                   TcxEditBtnPosition /*APosition*/) {}
void TcxCustomLookAndFeelPainter::DrawEditorButtonGlyph(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                        TcxEditBtnKind /*AButtonKind*/, TcxButtonState /*AState*/,
                                                        TcxEditBtnPosition /*APosition*/) {}
Integer TcxCustomLookAndFeelPainter::EditButtonTextOffset() { return 0; }
TSize TcxCustomLookAndFeelPainter::EditButtonSize() { return TSize{0, 0}; }
TColor TcxCustomLookAndFeelPainter::EditButtonTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::GetContainerBorderColor(bool /*AIsHighlightBorder*/) { return clBtnText; }

Integer TcxCustomLookAndFeelPainter::GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  return cxContainerBorderWidthA1[ABorderStyle];
}

// ---------------------------------------------------------------------------
// Clock
TSize TcxCustomLookAndFeelPainter::ClockSize() { return TSize{130, 130}; }

// Paints the hour marks first and clips them out, then fills the face around them, and lays the
// hands on top. The face is thus painted once without wiping the marks.
void TcxCustomLookAndFeelPainter::DrawClock(TcxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                                            TColor ABackgroundColor) {
  if (cxRectIsEmpty(ARect)) return;
  const double W = cxRectWidth(ARect), H = cxRectHeight(ARect);
  const Integer CX = (ARect.Left + ARect.Right) / 2, CY = (ARect.Top + ARect.Bottom) / 2;
  // Radii two pixels short of the edge keep the marks, three pixels square, inside. At a width of
  // 130 the centre is 65 and the radius 63, so the mark at three o'clock covers columns 127 to
  // 129.
  const double RX = W / 2 - 2, RY = H / 2 - 2;
  ACanvas->SaveClipRegion();
  // Steps of five minutes give twelve marks. The angle starts at three o'clock and runs clockwise,
  // because Y grows downwards.
  for (Integer I = 0; I < 60; I += 5) {
    const double A = I * 2 * std::numbers::pi / 60;
    const Integer X = RoundEven(RX * std::cos(A) + CX), Y = RoundEven(RY * std::sin(A) + CY);
    ACanvas->SetPixel(X, Y, clTeal);
    ACanvas->Pen()->SetColor(clAqua);
    ACanvas->Polyline({TPoint{X - 1, Y + 1}, TPoint{X - 1, Y - 1}, TPoint{X, Y - 1}});
    ACanvas->Pen()->SetColor(clBtnText);
    ACanvas->Polyline({TPoint{X, Y + 1}, TPoint{X + 1, Y + 1}, TPoint{X + 1, Y - 1}});
    // The right and bottom of a rectangle are exclusive, so plus 2 is needed to protect all three
    // columns and rows of the mark.
    ACanvas->ExcludeClipRect(TRect{X - 1, Y - 1, X + 2, Y + 2});
  }
  ACanvas->FillRect(ARect, ABackgroundColor);
  ACanvas->RestoreClipRegion();

  Word Hour, Min, Sec, MSec;
  DecodeTime(ADateTime, Hour, Min, Sec, MSec);
  // Draws a hand as a kite: the tip, one side point, the tail behind the centre and the other side
  // point. AWidth is in pixels, whereas ATail and ATip are fractions of the radii, so the hands
  // follow a stretched clock.
  auto DrawHand = [&](double AAngle, double AWidth, double ATail, double ATip) {
    const auto Pt = [&](double DX, double DY) { return TPoint{RoundEven(CX + DX), RoundEven(CY + DY)}; };
    const TPoint Tip = Pt(ATip * RX * std::cos(AAngle), ATip * RY * std::sin(AAngle));
    const TPoint P[] = {Tip,
                        Pt(AWidth / 2 * std::cos(AAngle + std::numbers::pi / 2), AWidth / 2 * std::sin(AAngle + std::numbers::pi / 2)),
                        Pt(ATail * RX * std::cos(AAngle + std::numbers::pi), ATail * RY * std::sin(AAngle + std::numbers::pi)),
                        Pt(AWidth / 2 * std::cos(AAngle + 3 * std::numbers::pi / 2), AWidth / 2 * std::sin(AAngle + 3 * std::numbers::pi / 2)),
                        Tip};
    ACanvas->SetPixel(Tip.X, Tip.Y, clTeal);
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->SetBrushColor(clTeal);
    ACanvas->Pen()->SetColor(clTeal);
    ACanvas->Polygon(P, 5);
  };
  // Counts seconds within twelve hours. Taking off 10800, three hours, turns the clock's zero at
  // the top into the angle zero on the right: 3:00 gives 0 and 6:00 gives a quarter turn, pointing
  // down.
  DrawHand(((Hour % 12) * 3600 + Min * 60 + Sec - 10800) * 2 * std::numbers::pi / 43200, 9, 0.15, 0.75);
  // The same shift for a full turn of 3600 seconds: a quarter of an hour is 900. The seconds are
  // included, so the hand creeps between the minutes.
  DrawHand((Min * 60 + Sec - 900) * 2 * std::numbers::pi / 3600, 7, 0.2, 0.85);
  // A quarter turn is 15 seconds here. The second hand is a plain line and comes last, so it lies
  // over both other hands.
  const double A = (Sec - 15) * 2 * std::numbers::pi / 60;
  ACanvas->Pen()->SetColor(clRed);
  ACanvas->MoveTo(CX, CY);
  ACanvas->LineTo(RoundEven(CX + 0.9 * RX * std::cos(A)), RoundEven(CY + 0.9 * RY * std::sin(A)));
}

// ---------------------------------------------------------------------------
// Zoom, back button, date navigator, navigators
TSize TcxCustomLookAndFeelPainter::GetZoomInButtonSize() { return TSize{15, 15}; }
TSize TcxCustomLookAndFeelPainter::GetZoomOutButtonSize() { return TSize{15, 15}; }

void TcxCustomLookAndFeelPainter::DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  // Draws the button and the horizontal stroke, and also leaves the pen in the symbol colour. The
  // vertical stroke below relies on that pen, so this call has to come first.
  DrawZoomOutButton(ACanvas, R, AState);
  const Integer X = (R.Left + R.Right) / 2;
  ACanvas->MoveTo(X, R.Top + 3);
  // GDI leaves out a line's last pixel. In a button 15 high the stroke covers rows 3 to 11, which
  // is symmetrical about the middle row 7.
  ACanvas->LineTo(X, R.Bottom - 3);
}

void TcxCustomLookAndFeelPainter::DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  DrawButtonBorder(ACanvas, R, AState);
  ACanvas->FillRect(cxRectInflate(R, -1), ButtonColor(AState));
  ACanvas->Pen()->SetColor(AState == cxbsDisabled ? TColor(clBtnShadow) : ButtonSymbolColor(AState));
  const Integer Y = (R.Top + R.Bottom) / 2;
  ACanvas->MoveTo(R.Left + 3, Y);
  ACanvas->LineTo(R.Right - 3, Y);
}

TSize TcxCustomLookAndFeelPainter::GetBackButtonSize() {
  const TSize S = GetBackButton()->Size();
  // The image holds four frames of equal height, one above the other; one 20 wide and 80 high
  // gives a button of 20 by 20.
  return TSize{S.cx, S.cy / 4};
}

void TcxCustomLookAndFeelPainter::DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  TdxSmartImage* Image = GetBackButton();
  if (Image->Empty()) return;
  const TSize S = GetBackButtonSize();
  // Picks the source frame by state and stretches it to R. With frames 20 high, a state of value 3
  // maps to row 2 and reads from 40 to 60.
  Image->StretchDraw(ACanvas->Handle(), R, cxRectBounds(0, OffsetMap[AState] * S.cy, S.cx, S.cy));
}

// R goes back to the caller without the edge, ready for the header's text.
void TcxCustomLookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
  ACanvas->DrawEdge(R, false, false);
  R = cxRectInflate(R, -1);
}

void TcxCustomLookAndFeelPainter::DrawNavigatorBorder(TcxCanvas* /*ACanvas*/, const TRect& /*R*/,
                                                      bool /*ASelected*/) {}

// The background colour is ignored here. DrawScrollBarSplitter uses this method for its face as
// well, so a change shows there too.
void TcxCustomLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                      TColor /*ABackgroundColor*/) {
  DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault);
}

void TcxCustomLookAndFeelPainter::DrawNavigatorButtonGlyph(TcxCanvas* ACanvas, TCustomImageList* AImageList,
                                                           TImageIndex AImageIndex, const TRect& AGlyphRect,
                                                           bool AEnabled, bool /*AUserGlyphs*/) {
  // A missing image list is accepted and leaves the button without a glyph.
  if (cxRectIsEmpty(AGlyphRect) || !AImageList) return;
  cxDrawImage(ACanvas, AGlyphRect, AGlyphRect, nullptr, AImageList, AImageIndex, EnabledImageDrawModeMap[AEnabled]);
}

bool TcxCustomLookAndFeelPainter::NavigatorBorderOverlap() { return false; }
Integer TcxCustomLookAndFeelPainter::NavigatorBorderSize() { return 0; }
TRect TcxCustomLookAndFeelPainter::NavigatorButtonGlyphPadding() { return TRect{3, 4, 3, 4}; }
TSize TcxCustomLookAndFeelPainter::NavigatorButtonGlyphSize() { return TSize{11, 11}; }
// Matches the glyph size plus its padding: 11 + 3 + 3 is 17 and 11 + 4 + 4 is 19. Changing one of
// the three calls for the others to follow.
TSize TcxCustomLookAndFeelPainter::NavigatorButtonMinSize() { return TSize{17, 19}; }
TPoint TcxCustomLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return TPoint{1, 1}; }
TColor TcxCustomLookAndFeelPainter::NavigatorButtonTextColor(TcxButtonState /*AState*/) { return clBtnText; }

// Loads the image at first use and keeps it in the field, so later calls return the same object.
// GetCommandLinkGlyphs works in the same way.
TdxSmartImage* TcxCustomLookAndFeelPainter::GetBackButton() {
  if (!FBackButton) FBackButton = cxLoadPainterImage(u"CX_BACKBUTTON");
  return FBackButton;
}

TdxSmartImage* TcxCustomLookAndFeelPainter::GetCommandLinkGlyphs() {
  if (!FCommandLinkGlyphs) FCommandLinkGlyphs = cxLoadPainterImage(u"CX_COMMANDLINKGLYPH");
  return FCommandLinkGlyphs;
}
