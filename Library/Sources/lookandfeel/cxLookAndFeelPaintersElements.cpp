// The base painter's remaining elements: progress-bar text, group boxes and
// panels, gauge and map elements, track bars, splitters, layout-control and
// print-preview backgrounds, calculator colours, message boxes, the
// breadcrumb edit, the drop-down list box and the alert window with its pin.
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxLookAndFeels.h"

#include <cmath>

namespace {
// Indexed by the bool that says whether a print-preview page is selected: entry 0 frames an
// unselected page and entry 1 a selected one, so the two must keep this order.
constexpr TColor FrameColorMap[] = {clWindowText, clHighlight};
// Proportions of the three pin parts in the order DrawPin paints them. The first number is the
// share of the size across the needle, the second the share along it. The shares along it add up
// to 1.1, which fits because DrawPin overlaps neighbouring parts by one pixel.
constexpr double SizeMap[3][2] = {{0.5, 0.5}, {0.9, 0.1}, {0.1, 0.5}};

// Groups the calculator keys by colour. A kind that is not listed falls through to blue, so a new
// kind needs its own case only if it should look different.
TColor CalcButtonColor(TcxCalcButtonKind AKind) {
  switch (AKind) {
    case cbBack:
    case cbCancel:
    case cbClear:
      return clMaroon;
    case cbMC:
    case cbMR:
    case cbMS:
    case cbMP:
    case cbDiv:
    case cbMul:
    case cbSub:
    case cbAdd:
    case cbEqual:
      return clRed;
    case cbSqrt:
    case cbPercent:
    case cbRev:
      return clNavy;
    default:
      return clBlue;
  }
}

// Text at the origin progress text uses (the right edge for vertical text).
void ProgressTextOut(TcxCanvas* ACanvas, bool AVertical, const String& AText, const TRect& ATextRect) {
  // With the font turned by 270 degrees the text runs downwards and its glyphs extend to the left
  // of the origin, so vertical text has to start from the right edge to stay inside the rectangle.
  ACanvas->TextOut(AVertical ? ATextRect.Right : ATextRect.Left, ATextRect.Top, AText);
}

// A gapped line: four one-pixel gaps around the centre C, end points open.
void DrawGappedLine(TcxCanvas* ACanvas, bool AHorizontal, Integer AStart, Integer AEnd, Integer AAcross) {
  // The pieces are placed outwards from C. For 0 to 20, C is 10 and the pieces are 0-5, 6-8, 9-11,
  // 12-14 and 15-20. As the end point of a piece is not painted, pixels 5, 8, 11 and 14 stay open.
  const Integer C = (AStart + AEnd) / 2;
  const Integer Pieces[5][2] = {{AStart, C - 5}, {C - 4, C - 2}, {C - 1, C + 1}, {C + 2, C + 4}, {C + 5, AEnd}};
  for (const auto& P : Pieces) {
    // On a line of ten pixels or less the two outer pieces come out empty or reversed and are
    // dropped here. The three middle pieces have fixed lengths and are drawn whatever the length
    // of the line.
    if (P[1] <= P[0]) continue;
    if (AHorizontal)
      ACanvas->Polyline({TPoint{P[0], AAcross}, TPoint{P[1], AAcross}});
    else
      ACanvas->Polyline({TPoint{AAcross, P[0]}, TPoint{AAcross, P[1]}});
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Progress bar
void TcxCustomLookAndFeelPainter::DrawProgressBarBorder(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                        bool /*AVertical*/) {}
// Paints nothing at this level. DrawProgressBarText still needs the chunk rectangle from its
// caller, because it has no other way to tell where the filled part ends.
void TcxCustomLookAndFeelPainter::DrawProgressBarChunk(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/,
                                                       bool /*AVertical*/) {}

// Takes one of three routes. Solid text is written once in one colour. Otherwise, if the colour
// for the filled area is clDefault, the text inverts the pixels below it. If that colour is a real
// one, the text is drawn in two colours that change at the edge of the chunk.
void TcxCustomLookAndFeelPainter::DrawProgressBarText(TcxCanvas* ACanvas, bool AVertical, bool ASolid,
                                                      const String& AText, const TRect& ATextRect,
                                                      const TRect& /*AProgressBarRect*/,
                                                      const TRect& AProgressChunkRect, TColor ATextColor) {
  // Leaves before the canvas is touched, so the bitmaps further down are not created with an empty
  // text rectangle.
  if (cxRectIsEmpty(ATextRect) || AText.empty()) return;
  // The font, its angle and the brush are changed below. Both the normal exit and the catch block
  // call RestoreState, so a return added in between would leave the saved state unbalanced.
  ACanvas->SaveState();
  try {
    if (AVertical) ACanvas->SetFontAngle(270);
    ACanvas->Brush()->SetStyle(bsClear);
    // The caller's colour counts only for solid text and only if it is not clDefault. Text that is
    // not solid starts with the painter's own colour for the unfilled area.
    ACanvas->Font()->SetColor(ASolid && ATextColor != clDefault ? ATextColor : ProgressBarTextColor());
    TRect Common;
    if (ASolid)
      ProgressTextOut(ACanvas, AVertical, AText, ATextRect);
    else if (ProgressBarTextColorEx(true) == clDefault) {
      // Inverted text: white on black combined by XOR turns what lies under it.
      TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(cxRectWidth(ATextRect), cxRectHeight(ATextRect)));
      // The text is prepared off screen in pure black and white. Under XOR a black pixel leaves
      // the target as it is and a white one flips its bits, so 0x000080 below a letter becomes
      // 0xFFFF7F.
      TcxCanvas* Canvas = Bitmap->cxCanvas();
      Canvas->SetFont(ACanvas->Font());
      // Smoothed edges would put grey pixels into the bitmap, and XOR with grey gives stray
      // colours instead of a clean inversion.
      dxSetFontAsNonAntialiased(Canvas->Font());
      Canvas->FillRect(Bitmap->ClientRect(), clBlack);
      Canvas->Brush()->SetStyle(bsClear);
      Canvas->Font()->SetColor(clWhite);
      // The bitmap has its own coordinates starting at zero, so the text is placed by the bitmap's
      // client rectangle; the copy below moves it to ATextRect.
      ProgressTextOut(Canvas, AVertical, AText, Bitmap->ClientRect());
      const TCopyMode PrevCopyMode = ACanvas->CopyMode();
      ACanvas->SetCopyMode(SRCINVERT);
      cxBitBlt(ACanvas->Handle(), Canvas->Handle(), ATextRect, TPoint{0, 0}, SRCINVERT);
      ACanvas->SetCopyMode(PrevCopyMode);
    } else if (cxRectIntersect(Common, ATextRect, AProgressChunkRect)) {
      // Two-colour text. The pixels where text and chunk overlap are kept before anything is
      // written. With text from 40 to 60 and a chunk from 0 to 50, that is the strip from 40 to
      // 50.
      TOwned<TcxBitmap> Saved(New<TcxBitmap>(cxRectWidth(Common), cxRectHeight(Common)));
      cxBitBlt(Saved->cxCanvas()->Handle(), ACanvas->Handle(), Saved->ClientRect(), TPoint{Common.Left, Common.Top},
               SRCCOPY);
      ACanvas->Font()->SetColor(ProgressBarTextColorEx(false));
      ProgressTextOut(ACanvas, AVertical, AText, ATextRect);
      // Putting the strip back wipes the first colour from the overlap. Without this step the
      // edges of the first text could show around the second one.
      cxBitBlt(ACanvas->Handle(), Saved->cxCanvas()->Handle(), Common, TPoint{0, 0}, SRCCOPY);
      ACanvas->SaveClipRegion();
      // The second pass writes the whole text again from the same origin and lets the clip cut it,
      // so a letter that straddles the chunk edge lines up exactly in both colours.
      ACanvas->IntersectClipRect(Common);
      ACanvas->Font()->SetColor(ProgressBarTextColorEx(true));
      ProgressTextOut(ACanvas, AVertical, AText, ATextRect);
      ACanvas->RestoreClipRegion();
    } else
      ProgressTextOut(ACanvas, AVertical, AText, ATextRect);
  } catch (...) {
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
  // After a completed draw the brush is left solid, whatever style it had when the method was
  // called.
  ACanvas->Brush()->SetStyle(bsSolid);
}

TRect TcxCustomLookAndFeelPainter::ProgressBarBorderSize(bool /*AVertical*/) { return cxNullRect; }
TColor TcxCustomLookAndFeelPainter::ProgressBarTextColor() { return ProgressBarTextColorEx(false); }

// clDefault for the filled area acts as a signal, not as a colour: DrawProgressBarText reads it as
// a request for inverted text. Returning a real colour here switches that method to its two-colour
// route.
TColor TcxCustomLookAndFeelPainter::ProgressBarTextColorEx(bool AIsFilledArea) {
  return AIsFilledArea ? clDefault : clWindowText;
}

// ---------------------------------------------------------------------------
// Group box and panel
void TcxCustomLookAndFeelPainter::DrawGroupBoxBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/,
                                                         const TRect& /*ARect*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxCaption(TcxCanvas* /*ACanvas*/, const TRect& /*ACaptionRect*/,
                                                      const TRect& /*ATextRect*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {}
void TcxCustomLookAndFeelPainter::DrawGroupBoxContent(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/,
                                                      TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                      TcxBorders /*ABorders*/) {}

// The group box has no expand button of its own; the look comes entirely from DrawExpandButtonEx,
// so a change there shows here too.
void TcxCustomLookAndFeelPainter::DrawGroupBoxExpandButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                           bool AExpanded, TcxRotationAngle ARotationAngle) {
  DrawExpandButtonEx(ACanvas, R, AState, AExpanded, ARotationAngle);
}

void TcxCustomLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* /*ACanvas*/, const TRect& /*R*/, bool /*AEnabled*/,
                                                    TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                    TcxBorders /*ABorders*/) {}

// No space is reserved for a border, which agrees with DrawGroupBoxFrame painting nothing at this
// level. A painter that draws a frame has to report its widths here as well.
TRect TcxCustomLookAndFeelPainter::GroupBoxBorderSize(bool /*ACaption*/, TcxGroupBoxCaptionPosition /*APosition*/) {
  return cxNullRect;
}

Integer TcxCustomLookAndFeelPainter::GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return 0;
}

// The caption position has no influence; disabled text takes the shadow colour. PanelTextColor
// relies on the enabled result.
TColor TcxCustomLookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return AEnabled ? clWindowText : clBtnShadow;
}

bool TcxCustomLookAndFeelPainter::IsGroupBoxCaptionTextDrawnOverBorder(TcxGroupBoxCaptionPosition /*APosition*/) {
  return true;
}

bool TcxCustomLookAndFeelPainter::IsGroupBoxTransparent(bool /*AIsCaption*/,
                                                        TcxGroupBoxCaptionPosition /*ACaptionPosition*/) {
  return false;
}

// Panels borrow the group box background and pass the same rectangle as both bounds and area. The
// two gradient colours and the control are not used.
void TcxCustomLookAndFeelPainter::DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* /*AControl*/,
                                                      const TRect& ABounds, TColor /*AColorFrom*/,
                                                      TColor /*AColorTo*/) {
  DrawGroupBoxBackground(ACanvas, ABounds, ABounds);
}

void TcxCustomLookAndFeelPainter::DrawPanelBorders(TcxCanvas* /*ACanvas*/, const TRect& /*ABorderRect*/) {}

// A panel has no separate text rectangle, so cxNullRect is handed on. An implementation of
// DrawGroupBoxCaption must therefore cope with an empty text rectangle.
void TcxCustomLookAndFeelPainter::DrawPanelCaption(TcxCanvas* ACanvas, const TRect& ACaptionRect,
                                                   TcxGroupBoxCaptionPosition ACaptionPosition) {
  DrawGroupBoxCaption(ACanvas, ACaptionRect, cxNullRect, ACaptionPosition);
}

// Fills the full rectangle whether or not a border is wanted, as the border flag is ignored.
void TcxCustomLookAndFeelPainter::DrawPanelContent(TcxCanvas* ACanvas, const TRect& ABorderRect, bool /*ABorder*/) {
  if (cxRectIsEmpty(ABorderRect)) return;
  ACanvas->FillRect(ABorderRect, clBtnFace);
}

TRect TcxCustomLookAndFeelPainter::PanelBorderSize() { return cxNullRect; }
TColor TcxCustomLookAndFeelPainter::PanelTextColor() { return GroupBoxTextColor(true, cxgpTop); }

// ---------------------------------------------------------------------------
// Gauge and map
TColor TcxCustomLookAndFeelPainter::GaugeControlBackgroundColor() { return clWindow; }

// The background colour is the one given by the caller; GaugeControlBackgroundColor is not
// consulted here, so a caller that wants the default must pass it in.
void TcxCustomLookAndFeelPainter::DrawGaugeControlBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                             bool ATransparent, TColor ABackgroundColor) {
  DrawBackground(ACanvas, ARect, ATransparent, ABackgroundColor, nullptr);
}

// This is a TColor, which keeps red in the lowest byte. The TdxAlphaColor values that follow have
// alpha in the top byte and blue in the lowest, so constants cannot be moved from one kind to the
// other unchanged.
TColor TcxCustomLookAndFeelPainter::MapControlBackgroundColor() { return 0x958B5F; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelBackColor() { return 0xC8000000; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelHotTrackedTextColor() { return 0xFFFFFFFF; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelPressedTextColor() { return 0xFF7E8383; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlPanelTextColor() { return 0xFFADDFFF; }

// Asking for the size loads the image if it has not been loaded yet.
TSize TcxCustomLookAndFeelPainter::MapControlGetMapPushpinSize() { return GetMapPushpin()->Size(); }
TPoint TcxCustomLookAndFeelPainter::MapControlGetMapPushpinTextOrigin() { return TPoint{17, 17}; }
TRect TcxCustomLookAndFeelPainter::MapControlMapCustomElementSelectionOffset() { return TRect{14, 14, 14, 14}; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapCustomElementTextColor() { return 0xFF000000; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapCustomElementTextGlowColor() { return 0xFFFFFFFF; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapPushpinTextColor() { return 0xFF000000; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlMapPushpinTextGlowColor() { return 0xFFFFFFFF; }
// The top byte 0x80 makes the fill about half transparent, so the map stays visible under the
// selection, while the border colour next to it is opaque.
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlSelectedRegionBackgroundColor() { return 0x800072AE; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlSelectedRegionBorderColor() { return 0xFF3399FF; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeColor() { return 0xFFD7D7D7; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderColor() { return 0xFFFFFFFF; }
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderWidth() { return 1; }
// The highlighted and selected colours and widths equal the normal ones, so at this level a shape
// looks the same in all three states.
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeHighlightedColor() { return 0xFFD7D7D7; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderHighlightedColor() { return 0xFFFFFFFF; }
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderHighlightedWidth() { return 1; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeSelectedColor() { return 0xFFD7D7D7; }
TdxAlphaColor TcxCustomLookAndFeelPainter::MapControlShapeBorderSelectedColor() { return 0xFFFFFFFF; }
Integer TcxCustomLookAndFeelPainter::MapControlShapeBorderSelectedWidth() { return 1; }

// Hot and pressed elements share one look, and a selected one is drawn more strongly: alpha 0x5A
// against 0x80. Other states leave before the paint canvas is opened.
void TcxCustomLookAndFeelPainter::DrawMapCustomElementBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                                 TdxMapControlElementState AState) {
  if (cxRectIsEmpty(ARect)) return;
  TdxAlphaColor Pen, Brush;
  if (AState == mcesHot || AState == mcesPressed) {
    Pen = 0x5A000000;
    Brush = 0x5AFFFFFF;
  } else if (AState == mcesSelected) {
    Pen = 0x80000000;
    Brush = 0x80FFFFFF;
  } else
    return;  // fully transparent
  TdxGPPaintCanvas* Canvas = dxGPPaintCanvas();
  // BeginPaint must be matched by EndPaint on each way out, which is why the catch block closes
  // the canvas before it passes the exception on.
  Canvas->BeginPaint(ACanvas->Handle(), ARect);
  try {
    Canvas->SetSmoothingMode(smAntiAlias);
    // The shape is drawn one pixel inside ARect, which leaves room for the smoothed outline at the
    // edges.
    Canvas->RoundRect(cxRectInflate(ARect, -1), Pen, Brush, 4, 4, Single(1));
  } catch (...) {
    Canvas->EndPaint();
    throw;
  }
  Canvas->EndPaint();
}

void TcxCustomLookAndFeelPainter::DrawMapPushpin(TcxCanvas* ACanvas, const TRect& ARect,
                                                 TdxMapControlElementState /*AState*/) {
  if (cxRectIsEmpty(ARect)) return;
  GetMapPushpin()->StretchDraw(ACanvas->Handle(), ARect);
}

// Loads the image on first use and keeps it in FMapPushpin. Callers receive the cached object
// itself, so they must not delete it, and a change made to it would show in later drawing.
TdxSmartImage* TcxCustomLookAndFeelPainter::GetMapPushpin() {
  if (!FMapPushpin) FMapPushpin = cxLoadPainterImage(u"DX_MAPPUSHPIN");
  return FMapPushpin;
}

// ---------------------------------------------------------------------------
// Track bar
void TcxCustomLookAndFeelPainter::CorrectThumbRect(TcxCanvas* /*ACanvas*/, TRect& ARect, bool /*AHorizontal*/,
                                                   TcxTrackBarTicksAlign /*ATicks*/) {
  // Widens the caller's rectangle in place by one pixel to the right and one at the bottom.
  // Calling this twice for the same rectangle would enlarge it twice.
  ++ARect.Right;
  ++ARect.Bottom;
}

// The fill comes first and the bounds second, so an outline drawn by DrawTrackBarTrackBounds is
// not painted over. The selection range and the enabled state are ignored.
void TcxCustomLookAndFeelPainter::DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect,
                                                    const TRect& /*ASelection*/, bool /*AShowSelection*/,
                                                    bool /*AEnabled*/, bool /*AHorizontal*/, TColor ATrackColor) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->FillRect(ARect, ATrackColor);
  DrawTrackBarTrackBounds(ACanvas, ARect);
}

void TcxCustomLookAndFeelPainter::DrawTrackBarTrackBounds(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}

// Ticks on both sides give a plain rectangle. Otherwise the thumb is a five-cornered shape with
// one pointed end: for tbtaDown it points down on a horizontal bar and right on a vertical one,
// and for the remaining alignment up or left.
void TcxCustomLookAndFeelPainter::DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState /*AState*/,
                                                    bool AHorizontal, TcxTrackBarTicksAlign ATicks,
                                                    TColor AThumbColor) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->Brush()->SetStyle(bsSolid);
  // With clDefault neither colour is set, so the thumb is painted with the brush and pen colours
  // the canvas already has.
  if (AThumbColor != clDefault) {
    ACanvas->SetBrushColor(AThumbColor);
    ACanvas->Pen()->SetColor(AThumbColor);
  }
  if (ATicks == tbtaBoth) {
    ACanvas->FillRect(ARect);
    DrawTrackBarThumbBorderBoth(ACanvas, ARect);
    return;
  }
  const Integer L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  // Half the thickness is also the length of the pointed end, which gives it slopes of about 45
  // degrees.
  const Integer w = cxRectWidth(ARect) / 2, h = cxRectHeight(ARect) / 2;
  TPoints Light, Shadow, Dark, Polygon;
  // Points down. For a thumb of 10 by 20 at the origin w is 5, so the sides end at y = 15 and the
  // tip is at (5, 20). Light and Shadow meet at the tip and at the top right corner and together
  // close the outline; Dark runs one pixel inside Shadow.
  if (ATicks == tbtaDown && AHorizontal) {
    Light = {{R, T}, {L, T}, {L, B - w}, {L + w, B}};
    Shadow = {{L + w, B}, {R, B - w}, {R, T}};
    Dark = {{L + w, B - 1}, {R - 1, B - w}, {R - 1, T}};
    Polygon = {{R - 1, T + 1}, {L + 1, T + 1}, {L + 1, B - w}, {L + w, B - 1}, {R - 1, B - w}};
  } else if (ATicks == tbtaDown) {
    Light = {{L, B}, {L, T}, {R - h, T}, {R, T + h}};
    Shadow = {{R, T + h}, {R - h, B}, {L, B}};
    Dark = {{R - 1, T + h}, {R - h, B - 1}, {L, B - 1}};
    Polygon = {{L + 1, B - 1}, {L + 1, T + 1}, {R - h, T + 1}, {R - 1, T + h}, {R - h, B - 1}};
  } else if (AHorizontal) {
    // Points up. The offset of one puts the tip of the outline a pixel above the rectangle: for 10
    // by 20 at the origin, Y1 is 4 and the tip lies at (5, -1), while the filled polygon starts at
    // (5, 0).
    const Integer Y1 = T + w - 1, X1 = L + w;
    Light = {{L, B - 1}, {L, Y1}, {X1, T - 1}};
    Shadow = {{X1, T - 1}, {R, Y1}, {R, B - 1}, {L, B - 1}};
    Dark = {{X1, T}, {R - 1, Y1}, {R - 1, B - 2}, {L, B - 2}};
    Polygon = {{R - 1, B - 2}, {L + 1, B - 2}, {L + 1, Y1}, {X1, T}, {R - 1, Y1}};
  } else {
    // Points left, the same construction with the axes exchanged. For 20 by 10 at the origin, X1
    // is 4 and Y1 is 5, so the outline's tip lies at (-1, 5).
    const Integer X1 = L + h - 1, Y1 = T + h;
    Light = {{R - 1, T}, {X1, T}, {L - 1, Y1}};
    Shadow = {{L - 1, Y1}, {X1, B}, {R - 1, B}, {R - 1, T}};
    Dark = {{L, Y1}, {X1, B - 1}, {R - 2, B - 1}, {R - 2, T}};
    Polygon = {{R - 2, B - 1}, {R - 2, T + 1}, {X1, T + 1}, {L, Y1}, {X1, B - 1}};
  }
  // The body is painted before the border lines; in the opposite order the polygon would cover
  // parts of them.
  ACanvas->Polygon(Polygon.data(), Integer(Polygon.size()));
  DrawTrackBarThumbBorderUpDown(ACanvas, Light, Shadow, Dark);
}

void TcxCustomLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TcxCanvas* /*ACanvas*/,
                                                                const TPoints& /*ALightPolyLine*/,
                                                                const TPoints& /*AShadowPolyLine*/,
                                                                const TPoints& /*ADarkPolyLine*/) {}
void TcxCustomLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}
// A zero size means that this level gives no usable thumb or track dimensions; DrawTrackBarThumb
// returns at once for an empty rectangle.
TSize TcxCustomLookAndFeelPainter::TrackBarThumbSize(bool /*AHorizontal*/) { return TSize{0, 0}; }
TColor TcxCustomLookAndFeelPainter::TrackBarTicksColor(bool /*AText*/) { return clDefault; }
Integer TcxCustomLookAndFeelPainter::TrackBarTrackSize() { return 0; }

// ---------------------------------------------------------------------------
// Splitter
TColor TcxCustomLookAndFeelPainter::GetSplitterInnerColor(bool /*AHighlighted*/) { return clWhite; }
TColor TcxCustomLookAndFeelPainter::GetSplitterOuterColor(bool /*AHighlighted*/) { return clBtnShadow; }

// Draws the gapped line once in the outer colour and, if the splitter is more than one pixel
// thick, again in the inner colour one pixel to the right and down. The clicked state makes no
// difference.
void TcxCustomLookAndFeelPainter::DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted,
                                               bool /*AClicked*/, bool AHorizontal) {
  if (cxRectIsEmpty(ARect)) return;
  const TSize S = GetSplitterSize(AHorizontal);
  // Thickness is measured across the splitter: the height for a horizontal one and the width for a
  // vertical one. The default size has a thickness of 2, so both lines are drawn.
  const bool Thick = (AHorizontal ? S.cy : S.cx) > 1;
  TRect Line = AHorizontal ? cxRectCenterVertically(ARect, 1) : cxRectCenterHorizontally(ARect, 1);
  if (AHorizontal && !Thick)
    --Line.Right;
  else
    --Line.Bottom;
  const auto Draw = [&](const TRect& L, TColor AColor) {
    ACanvas->Pen()->SetColor(AColor);
    if (AHorizontal)
      DrawGappedLine(ACanvas, true, L.Left, L.Right, L.Top);
    else
      DrawGappedLine(ACanvas, false, L.Top, L.Bottom, L.Left);
  };
  Draw(Line, GetSplitterOuterColor(AHighlighted));
  if (Thick) Draw(cxRectOffset(Line, 1, 1), GetSplitterInnerColor(AHighlighted));
}

// The grip is 17 pixels long and 2 thick, with the two numbers exchanged for a vertical splitter.
// DrawSplitter uses the thickness to decide on the second line.
TSize TcxCustomLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  return AHorizontal ? TSize{17, 2} : TSize{2, 17};
}

// ---------------------------------------------------------------------------
// Layout control, scroll box, print preview
TColor TcxCustomLookAndFeelPainter::LayoutControlEmptyAreaColor() { return clBtnFace; }

void TcxCustomLookAndFeelPainter::DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FillRect(R, LayoutControlEmptyAreaColor());
}

void TcxCustomLookAndFeelPainter::DrawScrollBoxBackground(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FillRect(R, AColor);
}

// Four widths, not coordinates. The right and bottom sides are wider by the two pixels that
// DrawPrintPreviewPageBackground keeps free there for the shadow, so the two must be changed
// together.
TRect TcxCustomLookAndFeelPainter::PrintPreviewPageBordersWidth() { return TRect{2, 2, 4, 4}; }

void TcxCustomLookAndFeelPainter::DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R) {
  if (cxRectIsEmpty(R)) return;
  ACanvas->FillRect(R, clBtnShadow);
}

// Works from the inside outwards: content, frame, shadow. Each finished area is taken out of the
// clip, so the next and larger fill shows only where it sticks out.
void TcxCustomLookAndFeelPainter::DrawPrintPreviewPageBackground(TcxCanvas* ACanvas, const TRect& ABorderRect,
                                                                 const TRect& AContentRect, bool ASelected,
                                                                 bool ADrawContent) {
  if (cxRectIsEmpty(ABorderRect)) return;
  cxWithSavedClip(ACanvas, [&] {
    // For a border rectangle from 0 to 104 the page covers 0 to 102. Content from 2 to 100 then
    // leaves a frame two pixels wide.
    TRect Page{ABorderRect.Left, ABorderRect.Top, ABorderRect.Right - 2, ABorderRect.Bottom - 2};
    if (ADrawContent) ACanvas->FillRect(AContentRect, clWindow);
    // An unselected page shrinks by one pixel on each side, from 0-102 to 1-101 in the same
    // example, so its frame is one pixel wide instead of two.
    if (!ASelected) Page = cxRectInflate(Page, -1);
    // Must come before the frame fill, which covers the whole page and would otherwise hide the
    // content. It also applies when the content is not drawn here, so that area then keeps its
    // existing pixels.
    ACanvas->ExcludeClipRect(AContentRect);
    ACanvas->FillRect(Page, FrameColorMap[ASelected]);
    ACanvas->ExcludeClipRect(Page);
    // With the page excluded, the shifted copy remains visible only as a strip of two pixels along
    // the right and bottom edges.
    ACanvas->FillRect(cxRectOffset(Page, 2, 2), clWindowText);
  });
}

TColor TcxCustomLookAndFeelPainter::CalcEditButtonTextColor(TcxCalcButtonKind AButtonKind) {
  return CalcButtonColor(AButtonKind);
}

TColor TcxCustomLookAndFeelPainter::GetCustomizationFormListBackgroundColor() { return clBtnFace; }

void TcxCustomLookAndFeelPainter::DrawMessageBox(TcxCanvas* ACanvas, const TRect& ABounds, const String& AMessage,
                                                 TFont* AFont, TColor AColor) {
  if (cxRectIsEmpty(ABounds)) return;
  ACanvas->FrameRect(ABounds, DefaultGridLineColor(), 1, cxBordersAll, true);
  // clNone stands for the painter's default group colour; another value is used as it is.
  ACanvas->FillRect(ABounds, AColor == clNone ? DefaultGroupColor() : AColor);
  // Without a font the text is written in whatever font the canvas currently has.
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->DrawTexT(AMessage, ABounds, cxAlignCenter | cxSingleLine);
  // The brush is set to solid rather than back to the caller's earlier style.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Breadcrumb edit
TColor TcxCustomLookAndFeelPainter::BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState /*AState*/) {
  return clBtnFace;
}

TRect TcxCustomLookAndFeelPainter::BreadcrumbEditBordersSize() { return TRect{1, 1, 1, 1}; }
// This width is reported although DrawBreadcrumbEditButtonAreaSeparator paints nothing at this
// level.
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() { return 2; }

TRect TcxCustomLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool /*AIsFirst*/, bool /*AIsLast*/) {
  return cxGetValueCurrentDPI(TRect{3, 3, 3, 3});
}

Integer TcxCustomLookAndFeelPainter::BreadcrumbEditDropDownButtonOriginalWidth() {
  return GetSystemMetrics(SM_CXHSCROLL);
}

// dxAdjustToTouchableSize changes its argument in place, hence the local copy.
// BreadcrumbEditDropDownButtonOriginalWidth gives the width before that adjustment, taken from the
// system's scroll bar arrow.
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditDropDownButtonWidth() {
  Integer Result = BreadcrumbEditDropDownButtonOriginalWidth();
  dxAdjustToTouchableSize(Result);
  return Result;
}

bool TcxCustomLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return false; }
Integer TcxCustomLookAndFeelPainter::BreadcrumbEditNodeDelimiterSize() { return cxGetValueCurrentDPI(16); }

// Only the disabled state changes the colour; hot and pressed nodes use the normal one. The
// delimiter and more-button arrows take their colour from here too.
TColor TcxCustomLookAndFeelPainter::BreadcrumbEditNodeTextColor(TdxBreadcrumbEditButtonState AState) {
  return ButtonSymbolColor(AState == dxbcbsDisabled ? cxbsDisabled : cxbsNormal, clDefault);
}

TRect TcxCustomLookAndFeelPainter::BreadcrumbEditNodeTextOffsets() { return cxGetValueCurrentDPI(TRect{4, 4, 4, 4}); }
TSize TcxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() { return TSize{0, 0}; }
TRect TcxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return TRect{1, 1, 1, 1}; }

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect,
                                                            TcxBorders ABorders, TdxBreadcrumbEditState /*AState*/) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight, ABorders);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* /*ACanvas*/,
                                                                        const TRect& /*ARect*/,
                                                                        TdxBreadcrumbEditState /*AState*/) {}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                           TdxBreadcrumbEditButtonState AState, bool /*AIsFirst*/,
                                                           bool /*AIsLast*/) {
  // A button is flat until the user interacts with it: in the normal and disabled states nothing
  // is painted and the background shows through.
  if (AState == dxbcbsNormal || AState == dxbcbsDisabled) return;
  // The state serves as an index into the table, so the table's entries must follow the order of
  // the TdxBreadcrumbEditButtonState values.
  DrawButton(ACanvas, ARect, String(), BreadcrumbButtonStateToButtonState[AState], true, clDefault, clDefault);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                                   TdxBreadcrumbEditButtonState AState,
                                                                   bool AIsInEditor) {
  // Inside an editor the button face is drawn in every state. Elsewhere the call goes through
  // DrawBreadcrumbEditButton, which leaves a normal or disabled button flat.
  if (AIsInEditor)
    DrawButton(ACanvas, ARect, String(), BreadcrumbButtonStateToButtonState[AState], true, clDefault, clDefault);
  else
    DrawBreadcrumbEditButton(ACanvas, ARect, AState, true, true);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                                                        TdxBreadcrumbEditButtonState AState,
                                                                        bool /*AIsInEditor*/) {
  // The arrow is kept two pixels away from the button's edges. Its colour follows the full button
  // state, unlike the node arrows, which tell only disabled from the rest.
  DrawButtonArrow(ACanvas, cxRectInflate(ARect, -2),
                  ButtonSymbolColor(BreadcrumbButtonStateToButtonState[AState], clDefault));
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R,
                                                         TdxBreadcrumbEditButtonState AState, bool AHasDelimiter) {
  DrawBreadcrumbEditButton(ACanvas, R, AState, false, AHasDelimiter);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                                                  TdxBreadcrumbEditButtonState AState) {
  DrawBreadcrumbEditButton(ACanvas, R, AState, false, false);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                       TdxBreadcrumbEditButtonState AState) {
  DrawArrow(ACanvas, R, adDown, BreadcrumbEditNodeTextColor(AState));
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                        TdxBreadcrumbEditButtonState AState) {
  DrawArrow(ACanvas, R, adDown, BreadcrumbEditNodeTextColor(AState));
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R) {
  if (cxRectIsEmpty(R)) return;
  // A fixed colour, so the progress chunk does not follow the system colour scheme as the
  // surrounding clBtnFace background does.
  ACanvas->FillRect(R, 0xAAA8A4);
}

void TcxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* /*ACanvas*/, const TRect& /*R*/) {}

// ---------------------------------------------------------------------------
// Drop-down list box
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                                bool AHasBorders) {
  if (cxRectIsEmpty(ARect)) return;
  TRect R = ARect;
  // Two nested frames are drawn, and the rectangle shrinks by a pixel after each so that the final
  // fill does not cover them. A list of 100 by 50 at the origin is filled from (2, 2) to (98, 48).
  if (AHasBorders) {
    ACanvas->DrawComplexFrame(R, cl3DLight, cl3DDkShadow);
    R = cxRectInflate(R, -1);
    ACanvas->DrawComplexFrame(R, clBtnHighlight, clBtnShadow);
    R = cxRectInflate(R, -1);
  }
  ACanvas->FillRect(R, clMenu);
}

void TcxCustomLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/) {}

// The gutter rectangle is ignored, so the highlight covers the whole item rectangle.
void TcxCustomLookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect,
                                                               const TRect& /*AGutterRect*/) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->FillRect(ARect, clMenuHighlight);
}

void TcxCustomLookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                               const TRect& /*AGutterRect*/) {
  if (cxRectIsEmpty(ARect)) return;
  // The separator is an etched line, a shadow row with a highlight row starting directly below it.
  // In a rectangle 8 pixels high at the origin the band starts at y = 3, so the highlight begins
  // at y = 4.
  const TRect Band = cxRectCenterVertically(ARect, 2);
  ACanvas->FillRect(cxRectSetHeight(Band, 1), clBtnShadow);
  ACanvas->FillRect(cxRectSetTop(Band, Band.Top + 1), clBtnHighlight);
}

// One pixel more than the two frames that DrawDropDownListBoxBackground draws, which leaves a
// pixel of menu colour between frame and items.
Integer TcxCustomLookAndFeelPainter::DropDownListBoxBordersSize() { return 3; }
TRect TcxCustomLookAndFeelPainter::DropDownListBoxItemImageOffsets() { return cxGetValueCurrentDPI(TRect{5, 3, 5, 3}); }

TColor TcxCustomLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  return ASelected ? clHighlightText : clMenuText;
}

TRect TcxCustomLookAndFeelPainter::DropDownListBoxItemTextOffsets() { return cxGetValueCurrentDPI(TRect{5, 2, 5, 2}); }
// The space for the separator grows with the DPI, while the line drawn in it stays two pixels
// high.
Integer TcxCustomLookAndFeelPainter::DropDownListBoxSeparatorSize() { return cxGetValueCurrentDPI(8); }

// ---------------------------------------------------------------------------
// Alert window
TRect TcxCustomLookAndFeelPainter::AlertWindowButtonContentOffsets(TdxAlertWindowButtonKind /*AKind*/) {
  return cxGetValueCurrentDPI(TRect{3, 3, 3, 3});
}

TSize TcxCustomLookAndFeelPainter::AlertWindowButtonGlyphSize(TdxAlertWindowButtonKind AKind) {
  // A custom button has no glyph of its own.
  if (AKind == awbkCustom) return TSize{0, 0};
  // Together with the content offsets of 3 on each side, a glyph of 10 needs a button of 16 by 16
  // before DPI scaling.
  return cxGetValueCurrentDPI(TSize{10, 10});
}

TRect TcxCustomLookAndFeelPainter::AlertWindowContentOffsets() { return cxGetValueCurrentDPI(TRect{4, 4, 4, 4}); }
Integer TcxCustomLookAndFeelPainter::AlertWindowCornerRadius() { return 0; }
TColor TcxCustomLookAndFeelPainter::AlertWindowNavigationPanelTextColor() { return AlertWindowTextColor(); }
TColor TcxCustomLookAndFeelPainter::AlertWindowTextColor() { return clBtnText; }

void TcxCustomLookAndFeelPainter::DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (cxRectIsEmpty(ABounds)) return;
  ACanvas->FillRect(ABounds, clBtnFace);
  // The radius is 0 here, which gives square corners; a painter that returns a larger one gets a
  // rounded outline over a fill that is still rectangular.
  const Integer Radius = AlertWindowCornerRadius();
  ACanvas->RoundRect(ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom, Radius, Radius);
}

// Paints the button face first and then the symbol for its kind on top. A kind without a case,
// such as a custom button, gets only the face.
void TcxCustomLookAndFeelPainter::DrawAlertWindowButton(TcxCanvas* ACanvas, const TRect& ABounds,
                                                        TcxButtonState AState, TdxAlertWindowButtonKind AKind,
                                                        bool ADown) {
  if (cxRectIsEmpty(ABounds)) return;
  // Being down overrides the state passed in, for the face and the symbol colour alike, so both
  // agree.
  const TcxButtonState State = ADown ? cxbsPressed : AState;
  DrawButton(ACanvas, ABounds, String(), State, true, clDefault, clDefault);
  // The symbol area is the button less its content offsets. Without DPI scaling, a button of 20 by
  // 20 at the origin leaves (3, 3) to (17, 17).
  const TRect Glyph = cxRectContent(ABounds, AlertWindowButtonContentOffsets(AKind));
  const TColor Color = ButtonSymbolColor(State, clDefault);
  switch (AKind) {
    case awbkClose:
      DrawButtonCross(ACanvas, Glyph, Color, State);
      break;
    case awbkPin:
      // For the pin button, down means pinned, so the same flag that presses the face also turns
      // the needle.
      DrawPin(ACanvas, Glyph, Color, ADown);
      break;
    case awbkDropdown:
      DrawArrow(ACanvas, Glyph, adDown, Color);
      break;
    case awbkPrevious:
      DrawArrow(ACanvas, Glyph, adLeft, Color);
      break;
    case awbkNext:
      DrawArrow(ACanvas, Glyph, adRight, Color);
      break;
    default:
      break;
  }
}

void TcxCustomLookAndFeelPainter::DrawAlertWindowNavigationPanel(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (cxRectIsEmpty(ABounds)) return;
  ACanvas->FrameRect(ABounds, clBtnShadow);
}

// Paints three parts one after another: a body, a wide thin plate and a needle one or more pixels
// thick. The same sizes serve both directions, with across and along exchanged.
void TcxCustomLookAndFeelPainter::DrawPin(TcxCanvas* ACanvas, const TRect& ABounds, TColor AColor, bool APinned) {
  if (cxRectIsEmpty(ABounds)) return;
  // Pinned the needle points down; otherwise left, the parts laid along X.
  const Integer Across = APinned ? cxRectWidth(ABounds) : cxRectHeight(ABounds);
  const Integer Along = APinned ? cxRectHeight(ABounds) : cxRectWidth(ABounds);
  // The sum of both edges, which is twice the centre. The halving is left to A0, where the part's
  // width has been subtracted, so no half pixel is lost early.
  const Integer Centre = APinned ? (ABounds.Left + ABounds.Right) : (ABounds.Top + ABounds.Bottom);
  // The starting edge for the body. Pinned parts advance downwards from the top, unpinned ones to
  // the left from the right edge.
  Integer Start = APinned ? ABounds.Top : ABounds.Right;
  for (Integer I = 0; I < 3; ++I) {
    // Makes the width odd, so each part has a middle pixel and they line up. For 10 pixels across,
    // the widths are 5, 9 and 1, and with edges 0 and 10 the parts start at 2, 0 and 4, each
    // centred on pixel 4.
    const Integer W = 2 * Integer(std::trunc(Across * SizeMap[I][0] / 2)) + 1;
    // Rounds to the nearest pixel; in the default rounding mode halves go to the even number, so
    // 2.5 becomes 2.
    const Integer H = Integer(std::nearbyint(Along * SizeMap[I][1]));
    const Integer A0 = (Centre - W) / 2;
    TRect Part = APinned ? TRect{A0, Start, A0 + W, Start + H} : TRect{Start - H, A0, Start, A0 + W};
    // The body is an outline with a filled part that starts at its middle pixel, which gives a
    // shaded side: on the right when pinned, at the bottom otherwise.
    if (I == 0) {
      ACanvas->FrameRect(Part, AColor);
      ACanvas->FillRect(APinned ? cxRectSetLeft(Part, A0 + W / 2) : cxRectSetTop(Part, A0 + W / 2), AColor);
    } else
      ACanvas->FillRect(Part, AColor);
    // Steps back one pixel so that the next part overlaps this one and no gap appears. For 10
    // pixels along, the pinned parts cover 0-5, 4-5 and 4-9, which stays within the bounds.
    Start = APinned ? Part.Bottom - 1 : Part.Left + 1;
  }
}
