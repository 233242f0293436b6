// Scroll bars, size grips, splitters, track bars, progress bars and bevels of
// the skin painter.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// ---------------------------------------------------------------------------
// Scroll bars
void TdxSkinLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                  TcxScrollBarPart APart, TcxButtonState AState) {
  // The first index is the orientation, with true for horizontal, and the second is the part. The
  // lookup is made for one part at a time, so a skin that lacks only some parts gets those from
  // the inherited painter and draws the rest itself.
  TdxSkinScrollInfo* Info = GetSkinInfo()->ScrollBar_Elements[AHorizontal][APart];
  // The table entry and the element inside it can each be null. The entry is tested first because
  // Element() is called through it.
  if (!Info || !Info->Element()) {
    inherited::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
    return;
  }
  // A page area at rest shows the background drawn under the whole bar.
  if ((APart == sbpPageUp || APart == sbpPageDown) && AState == cxbsNormal) return;
  Info->Draw(ACanvas->Handle(), R, ButtonStateToSkinState(AState));
}

// The page-up element paints the whole bar. DrawScrollBarPart relies on this having run first: it
// leaves a resting page area untouched and paints only the other states on top.
void TdxSkinLookAndFeelPainter::DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AHorizontal) {
  TdxSkinScrollInfo* Info = GetSkinInfo()->ScrollBar_Elements[AHorizontal][sbpPageUp];
  if (!Info || !Info->Element()) {
    inherited::DrawScrollBarBackground(ACanvas, R, AHorizontal);
    return;
  }
  // Bars repaint their whole length on every scroll: keep the stretched image.
  Info->Element()->SetUseCache(true);
  Info->Element()->Draw(ACanvas->Handle(), R);
}

// The table is indexed by horizontal while the parameter says vertical, hence the negation. The
// result is the thumb image's length along the bar: its height on a vertical bar, its width on a
// horizontal one.
Integer TdxSkinLookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  TdxSkinScrollInfo* Info = GetSkinInfo()->ScrollBar_Elements[!AVertical][sbpThumbnail];
  if (!Info || !Info->Element()) return inherited::ScrollBarMinimalThumbSize(AVertical);
  const TSize Size = Info->Element()->Size();
  return AVertical ? Size.cy : Size.cx;
}

void TdxSkinLookAndFeelPainter::DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  TdxSkinElement* Element = GetSkinInfo()->Splitter[false];
  if (!Element) {
    inherited::DrawScrollBarSplitter(ACanvas, R, AState);
    return;
  }
  // Only the element's glyph is drawn, not the element itself as DrawSplitter does. AState has no
  // effect on this path and matters only to the inherited painter.
  Element->Glyph()->Draw(ACanvas->Handle(), R);
}

// ---------------------------------------------------------------------------
// Size grip and splitters
TSize TdxSkinLookAndFeelPainter::SizeGripSize() {
  TdxSkinElement* Element = GetSkinInfo()->SizeGrip;
  return Element ? Element->Size() : inherited::SizeGripSize();
}

void TdxSkinLookAndFeelPainter::DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) {
  // DrawSkinElement reports whether it painted, and a false result hands the job to the inherited
  // painter. That is why the element is passed on without a null test here and in the similar
  // methods below.
  if (!DrawSkinElement(GetSkinInfo()->SizeGrip, ACanvas, ARect)) inherited::DoDrawSizeGrip(ACanvas, ARect);
}

void TdxSkinLookAndFeelPainter::DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                             bool AHorizontal) {
  // AClicked reaches only the inherited painter. With a skin, a splitter that is clicked but not
  // highlighted looks normal.
  if (!DrawSkinElement(GetSkinInfo()->Splitter[AHorizontal], ACanvas, ARect, AHighlighted ? esHot : esNormal))
    inherited::DrawSplitter(ACanvas, ARect, AHighlighted, AClicked, AHorizontal);
}

TSize TdxSkinLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  TdxSkinElement* Element = GetSkinInfo()->Splitter[AHorizontal];
  // The minimum size is used here, not the image size that SizeGripSize returns.
  return Element ? Element->MinSize()->Size() : inherited::GetSplitterSize(AHorizontal);
}

// ---------------------------------------------------------------------------
// Track bars
void TdxSkinLookAndFeelPainter::DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection,
                                                  bool AShowSelection, bool AEnabled, bool AHorizontal,
                                                  TColor ATrackColor) {
  TdxSkinElement* Element = GetSkinInfo()->TrackBarTrack[AHorizontal];
  if (!Element) {
    inherited::DrawTrackBarTrack(ACanvas, ARect, ASelection, AShowSelection, AEnabled, AHorizontal, ATrackColor);
    return;
  }
  // Images 0 and 1 are the enabled track and selection, 2 and 3 the disabled.
  const Integer Base = AEnabled ? 0 : 2;
  // The track goes first because the selection is painted over it. ATrackColor is not used here,
  // since the images carry their own colours.
  Element->Draw(ACanvas->Handle(), ARect, Base);
  if (AShowSelection) Element->Draw(ACanvas->Handle(), ASelection, Base + 1);
}

void TdxSkinLookAndFeelPainter::DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState,
                                                  bool AHorizontal, TcxTrackBarTicksAlign ATicks, TColor AThumbColor) {
  if (!DrawSkinElement(GetSkinInfo()->TrackBarThumb[AHorizontal][ATicks], ACanvas, ARect,
                       ButtonStateToSkinState(AState)))
    inherited::DrawTrackBarThumb(ACanvas, ARect, AState, AHorizontal, ATicks, AThumbColor);
}

TSize TdxSkinLookAndFeelPainter::TrackBarThumbSize(bool AHorizontal) {
  // No tick alignment is passed in, so the tbtaDown thumb gives the size for every alignment. A
  // skin whose other thumbs differ in size has them stretched or shrunk to whatever rectangle is
  // laid out from this one.
  TdxSkinElement* Element = GetSkinInfo()->TrackBarThumb[AHorizontal][tbtaDown];
  return Element ? Element->Size() : inherited::TrackBarThumbSize(AHorizontal);
}

Integer TdxSkinLookAndFeelPainter::TrackBarTrackSize() {
  // The height of the horizontal track serves as the thickness for both orientations.
  TdxSkinElement* Element = GetSkinInfo()->TrackBarTrack[true];
  return Element ? Element->Size().cy : inherited::TrackBarTrackSize();
}

// ---------------------------------------------------------------------------
// Progress bars
void TdxSkinLookAndFeelPainter::DrawProgressBarBorder(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical) {
  // The first index selects the piece: false is the border and true is the chunk drawn by
  // DrawProgressBarChunk.
  if (!DrawSkinElement(GetSkinInfo()->ProgressBarElements[false][AVertical], ACanvas, ARect))
    inherited::DrawProgressBarBorder(ACanvas, ARect, AVertical);
}

void TdxSkinLookAndFeelPainter::DrawProgressBarChunk(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical) {
  if (!DrawSkinElement(GetSkinInfo()->ProgressBarElements[true][AVertical], ACanvas, ARect))
    inherited::DrawProgressBarChunk(ACanvas, ARect, AVertical);
}

TRect TdxSkinLookAndFeelPainter::ProgressBarBorderSize(bool AVertical) {
  TdxSkinElement* Element = GetSkinInfo()->ProgressBarElements[false][AVertical];
  // The offsets come from the same element that DrawProgressBarBorder paints, so the space
  // reserved matches the border on screen.
  return Element ? Element->ContentOffset()->Rect() : inherited::ProgressBarBorderSize(AVertical);
}

TColor TdxSkinLookAndFeelPainter::ProgressBarTextColorEx(bool AIsFilledArea) {
  TdxSkinColor* Color = GetSkinInfo()->ProgressBarTextColors[AIsFilledArea];
  // Value() is read only after the check has passed; an unassigned colour falls back to the
  // inherited one for the same area.
  return IsColorPropertyAssigned(Color) ? Color->Value() : inherited::ProgressBarTextColorEx(AIsFilledArea);
}

// ---------------------------------------------------------------------------
// Bevels
void TdxSkinLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  // The inherited call must come first, as it gives both colours a value. Each skin colour then
  // replaces its own one separately, so a skin that sets only the first keeps the inherited
  // second; clDefault counts as not set.
  inherited::GetBevelShapeColors(AColor1, AColor2);
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (Info->BevelShapeColor1 && Info->BevelShapeColor1->Value() != clDefault) AColor1 = Info->BevelShapeColor1->Value();
  if (Info->BevelShapeColor2 && Info->BevelShapeColor2->Value() != clDefault) AColor2 = Info->BevelShapeColor2->Value();
}

// One pixel per line the skin's colours can draw.
TSize TdxSkinLookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape) {
  TColor Color1, Color2;
  GetBevelShapeColors(Color1, Color2);
  // Two valid colours give 2 by 2, one gives 1 by 1 and none gives 0 by 0. The shape itself plays
  // no part.
  const Integer N = Integer(cxColorIsValid(Color1)) + Integer(cxColorIsValid(Color2));
  return TSize{N, N};
}
