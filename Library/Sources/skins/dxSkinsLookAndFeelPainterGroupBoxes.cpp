// Group boxes, panels, label lines and separators, headers, footers, grid
// areas and the layout view of the skin painter.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// ---------------------------------------------------------------------------
// Label lines and separators
void TdxSkinLookAndFeelPainter::DrawLabelLine(TcxCanvas* ACanvas, const TRect& R, TColor AOuterColor,
                                              TColor AInnerColor, bool AIsVertical) {
  // The bool picks the table entry: false is the horizontal line, true the vertical one. A false
  // result from DrawSkinElement sends the call to the inherited line, and only there do the two
  // colours have an effect.
  if (!DrawSkinElement(GetSkinInfo()->LabelLine[AIsVertical], ACanvas, R))
    inherited::DrawLabelLine(ACanvas, R, AOuterColor, AInnerColor, AIsVertical);
}

Integer TdxSkinLookAndFeelPainter::LabelLineHeight() {
  // There is no orientation to ask about here, so the height comes from the horizontal element. A
  // vertical line has no say in it.
  TdxSkinElement* Element = GetSkinInfo()->LabelLine[false];
  return Element ? Element->MinSize()->Height() : inherited::LabelLineHeight();
}

// Separators are painted by DrawLabelLine, so their size has to follow the label line. The two
// must be changed together.
Integer TdxSkinLookAndFeelPainter::SeparatorSize() { return LabelLineHeight(); }

void TdxSkinLookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  // The clDefault colours matter only if the skin has no label line and the inherited code draws
  // it.
  DrawLabelLine(ACanvas, R, clDefault, clDefault, AIsVertical);
}

// ---------------------------------------------------------------------------
// Group boxes
TRect TdxSkinLookAndFeelPainter::GroupBoxBorderSize(bool ACaption, TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // The caption and the frame have separate elements for each caption position, and ACaption
  // chooses between the two tables. IsGroupBoxTransparent chooses in the same way.
  TdxSkinElement* Element =
      ACaption ? Info->GroupBoxCaptionElements[ACaptionPosition] : Info->GroupBoxElements[ACaptionPosition];
  // The content offset holds one width per side, so the result is a set of four margins and not a
  // rectangle on the canvas.
  return Element ? Element->ContentOffset()->Rect() : inherited::GroupBoxBorderSize(ACaption, ACaptionPosition);
}

Integer TdxSkinLookAndFeelPainter::GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinIntegerProperty* Size = GetSkinInfo()->GroupBoxCaptionTailSizes[ACaptionPosition];
  // The test is on the property and not on its value: a skin that sets the tail to 0 gets 0, and
  // only an absent property falls back to the inherited size.
  return Size ? Size->Value() : inherited::GroupBoxCaptionTailSize(ACaptionPosition);
}

TColor TdxSkinLookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) {
  // With the caption position at the centre the text takes the panel's colour, and no caption
  // element is looked up. This comes first, so it holds with or without a caption element.
  if (ACaptionPosition == cxgpCenter) return PanelTextColor();
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  // The skinned colour is the same for enabled and disabled boxes; AEnabled reaches only the
  // inherited code.
  return Element ? Element->TextColor() : inherited::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

bool TdxSkinLookAndFeelPainter::IsGroupBoxCaptionTextDrawnOverBorder(TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  // A valid colour on the caption element is the skin's way of saying that the text goes over the
  // border. The colour itself is not used here.
  return Element ? cxColorIsValid(Element->Color()) : inherited::IsGroupBoxCaptionTextDrawnOverBorder(ACaptionPosition);
}

bool TdxSkinLookAndFeelPainter::IsGroupBoxTransparent(bool AIsCaption, TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element =
      AIsCaption ? Info->GroupBoxCaptionElements[ACaptionPosition] : Info->GroupBoxElements[ACaptionPosition];
  // An element that uses alpha lets the background through, so whatever lies behind the box has to
  // be painted before it.
  return Element ? Element->IsAlphaUsed() : inherited::IsGroupBoxTransparent(AIsCaption, ACaptionPosition);
}

void TdxSkinLookAndFeelPainter::DrawGroupBoxCaption(TcxCanvas* ACanvas, const TRect& ACaptionRect,
                                                    const TRect& ATextRect,
                                                    TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->GroupBoxCaptionElements[ACaptionPosition]) {
    inherited::DrawGroupBoxCaption(ACanvas, ACaptionRect, ATextRect, ACaptionPosition);
    return;
  }
  // DrawGroupCaption is shared with LayoutViewDrawRecordCaption; each passes its own element and
  // text padding for the position. A group box has no state to show, hence the fixed esNormal.
  DrawGroupCaption(ACanvas, ACaptionRect, ATextRect, Info->GroupBoxCaptionElements[ACaptionPosition],
                   Info->GroupBoxCaptionTextPadding[ACaptionPosition], esNormal);
}

// The client part comes from the borderless panel so that the frame element
// only supplies the borders on the sides asked for.
void TdxSkinLookAndFeelPainter::DrawGroupBoxContent(TcxCanvas* ACanvas, const TRect& ABorderRect,
                                                    TcxGroupBoxCaptionPosition ACaptionPosition,
                                                    TcxBorders ABorders) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Frame = Info->GroupBoxElements[ACaptionPosition];
  // Both elements are needed. If either is absent the whole job goes to the inherited code, so a
  // skinned frame is never combined with an inherited client or the other way round.
  if (!Frame || !Info->GroupBoxClient) {
    inherited::DrawGroupBoxContent(ACanvas, ABorderRect, ACaptionPosition, ABorders);
    return;
  }
  // This stands after the fallback, so the inherited code still receives empty rectangles and
  // decides about them itself.
  if (cxRectIsEmpty(ABorderRect)) return;
  const TRect Widths = GetSkinElementBordersWidth(Frame);
  // Only the sides asked for give up room to the frame. With bounds 0,0,100,50, widths of 3 and
  // the borders bLeft and bTop, Client becomes 3,3,100,50: it runs right to the edge on the other
  // two sides.
  TRect Client = ABorderRect;
  if (ABorders.Contains(bLeft)) Client.Left += Widths.Left;
  if (ABorders.Contains(bTop)) Client.Top += Widths.Top;
  if (ABorders.Contains(bRight)) Client.Right -= Widths.Right;
  if (ABorders.Contains(bBottom)) Client.Bottom -= Widths.Bottom;
  // The order matters. The client is painted first, then cut out of the clip, and the frame is
  // drawn at full size into what is left. In the example above that is a strip of 3 pixels on the
  // left and one on top. Without the exclusion the frame would paint over the client. The saved
  // clip keeps both changes away from the caller.
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ABorderRect);
    Info->GroupBoxClient->Draw(ACanvas->Handle(), Client);
    ACanvas->ExcludeClipRect(Client);
    Frame->Draw(ACanvas->Handle(), ABorderRect);
  });
}

void TdxSkinLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool,
                                                  TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders) {
  // The client area is painted along with the frame, so anything the caller wants inside the box
  // has to be drawn after this call.
  DrawGroupBoxContent(ACanvas, R, ACaptionPosition, ABorders);
}

void TdxSkinLookAndFeelPainter::DrawGroupBoxBackground(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect) {
  // The skin fills ARect alone; ABounds is of use only to the inherited code.
  if (!DrawSkinElement(GetSkinInfo()->GroupBoxClient, ACanvas, ARect))
    inherited::DrawGroupBoxBackground(ACanvas, ABounds, ARect);
}

// ---------------------------------------------------------------------------
// Panels
void TdxSkinLookAndFeelPainter::DrawPanelContent(TcxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder) {
  // Only the client element decides here. DrawPanelBorders looks for its own element and falls
  // back by itself, so a skinned client can end up with inherited borders.
  if (!GetSkinInfo()->GroupBoxClient) {
    inherited::DrawPanelContent(ACanvas, ABorderRect, ABorder);
    return;
  }
  DrawSkinElement(GetSkinInfo()->GroupBoxClient, ACanvas, ABorderRect);
  // The borders come last because the client has just filled the whole rectangle, the border
  // strips included.
  if (ABorder) DrawPanelBorders(ACanvas, ABorderRect);
}

void TdxSkinLookAndFeelPainter::DrawPanelBorders(TcxCanvas* ACanvas, const TRect& ABorderRect) {
  // A panel has no caption, so its frame is the one for the centre position.
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxElements[cxgpCenter];
  if (!Element) {
    inherited::DrawPanelBorders(ACanvas, ABorderRect);
    return;
  }
  // The inside is cut out of the clip before the element is drawn, which keeps the content already
  // painted there. With bounds 0,0,100,50 and an offset of 2 on each side, 2,2,98,48 stays
  // untouched.
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->ExcludeClipRect(cxRectContent(ABorderRect, Element->ContentOffset()->Rect()));
    Element->Draw(ACanvas->Handle(), ABorderRect);
  });
}

// A rotated button is drawn upright into a bitmap of the turned size and
// turned into place.
void TdxSkinLookAndFeelPainter::DrawGroupBoxExpandButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                         bool AExpanded, TcxRotationAngle ARotationAngle) {
  TdxSkinElement* Element = GetSkinInfo()->GroupExpandButton;
  // Image 0 is the expanded button and image 1 the collapsed one. The inherited fallback gets ra0
  // and not the requested angle, because the bitmap is turned afterwards; passing the angle on
  // would turn the button twice.
  const auto DrawUpright = [&](TcxCanvas* ATarget, const TRect& ABounds) {
    if (!DrawSkinElement(Element, ATarget, ABounds, ButtonStateToSkinState(AState), AExpanded ? 0 : 1))
      inherited::DrawGroupBoxExpandButton(ATarget, ABounds, AState, AExpanded, ra0);
  };
  // Without rotation the button goes straight to the canvas and no bitmap is needed.
  if (ARotationAngle == ra0) {
    DrawUpright(ACanvas, R);
    return;
  }
  // Only the quarter turns swap width and height. A half turn keeps the size.
  const bool Turned = ARotationAngle == raPlus90 || ARotationAngle == raMinus90;
  // For a target 20 wide and 12 high and a quarter turn, the bitmap is 12 wide and 20 high, which
  // fits the target once it is turned.
  const Integer W = Turned ? cxRectHeight(R) : cxRectWidth(R), H = Turned ? cxRectWidth(R) : cxRectHeight(R);
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(W, H, true));
  DrawUpright(Bitmap->cxCanvas(), Bitmap->ClientRect());
  // The turn must come between drawing and blending. ClientRect is asked for again in the blend,
  // after the turn, and should not be replaced by a rectangle kept from before it. Blending with
  // alpha leaves the background visible around the button's shape.
  ACanvas->RotateBitmap(Bitmap.get(), ARotationAngle);
  cxAlphaBlend(ACanvas->Handle(), Bitmap.get(), R, Bitmap->ClientRect());
}

// ---------------------------------------------------------------------------
// Headers
// The missing borders are drawn one pixel outside the clip, so the element's
// edge on those sides never shows.
void TdxSkinLookAndFeelPainter::DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                           TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                           TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                           bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                           TColor ATextColor, TColor ABkColor,
                                           const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast,
                                           bool AIsGroup) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // The two kinds of header do not stand in for each other: a group header without HeaderSpecial
  // goes to the inherited code even if the skin has Header.
  TdxSkinElement* Element = AIsGroup ? Info->HeaderSpecial : Info->Header;
  if (!Element) {
    inherited::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz,
                          AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                          AOnDrawBackground, AIsLast, AIsGroup);
    return;
  }
  cxWithSavedClip(ACanvas, [&] {
    // The clip is what hides the unwanted edges, so it has to be set before the element is drawn.
    ACanvas->IntersectClipRect(ABounds);
    // The setting is not taken back here; it stays with the element after this call.
    Element->SetUseCache(true);
    // With bounds 0,0,80,20 and every border but bLeft, the element is drawn at -1,0,80,20, and
    // its left edge falls in the column that the clip removes.
    Element->Draw(ACanvas->Handle(), cxRectExclude(ABounds, TRect{1, 1, 1, 1}, ABorders), 0,
                  ButtonStateToSkinState(AState));
    // The text goes over the finished element and under the same clip, so text that is too long
    // cannot run into the next header.
    DrawContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, Integer(AState), AAlignmentHorz,
                AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground);
  });
}

// Text only: the skin element is the background. A painter without a skin
// keeps the inherited content with its background.
void TdxSkinLookAndFeelPainter::DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                            Integer AState, TAlignment AAlignmentHorz,
                                            TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                            const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                                            const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter) {
  // The question is whether there is a skin at all, not whether it has a certain element. Past
  // this point ABounds, AState, ABkColor, AOnDrawBackground and AIsFooter have no effect.
  if (!GetSkinInfo()->Skin()) {
    inherited::DrawContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                           AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, AIsFooter);
    return;
  }
  // An empty text leaves the canvas as it was, font and brush included.
  if (AText.empty()) return;
  // Both tables are indexed by the enum's ordinal value, so their order must match the
  // declarations: left, right, centre and top, bottom, centre.
  static const Integer Horz[] = {cxAlignLeft, cxAlignRight, cxAlignHCenter};
  static const Integer Vert[] = {cxAlignTop, cxAlignBottom, cxAlignVCenter};
  // The three parts are independent flags. Centred text at the top on one line gives
  // cxAlignHCenter, cxAlignTop and cxSingleLine together.
  Integer Flags = Horz[AAlignmentHorz] | Vert[AAlignmentVert] | (AMultiLine ? cxWordBreak : cxSingleLine);
  if (AShowEndEllipsis) Flags |= cxShowEndEllipsis;
  // A clear brush keeps the text from filling its background and hiding the skin element. At the
  // end the style is set to bsSolid, whatever it was before the call.
  ACanvas->Brush()->SetStyle(bsClear);
  // With a null font the text uses the font the canvas already has. The colour is set after the
  // font, since SetFont would otherwise replace it. Neither is restored afterwards.
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->Font()->SetColor(ATextColor);
  ACanvas->DrawTexT(AText, ATextAreaBounds, Flags);
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TdxSkinLookAndFeelPainter::DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                             TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                             TFont* AFont, TColor ATextColor, TColor ABkColor,
                                             const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // The two closing false values mean neither last nor group, so this path uses the plain Header
  // element.
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false, false);
}

// A section with a left neighbour shares its left edge: never drawn.
void TdxSkinLookAndFeelPainter::DrawHeaderControlSection(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors, TcxBorders,
    TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
    bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // The caller's borders are ignored and the set is built from the neighbours alone. For sections
  // at 0 to 50 and 50 to 100, the second has a left neighbour and loses bLeft, so the line between
  // them is the right edge of the first.
  TcxBorders Borders{bTop, bRight, bBottom};
  if (!ANeighbors.Contains(nLeft)) Borders.Include(bLeft);
  // There is no background event in this signature, hence the null.
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, Borders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, nullptr, false, false);
}

void TdxSkinLookAndFeelPainter::DrawSpreadSheetHeader(TcxCanvas* ACanvas, const TRect& ABounds,
                                                      const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                                                      TcxBorders ABorders, TcxButtonState AState,
                                                      TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                      bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                      TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                      const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast,
                                                      bool AIsGroup) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, AIsLast, AIsGroup);
}

// The pressed look is already part of the element, as DrawHeader passes the button state on to it.
// There is nothing to add on top.
void TdxSkinLookAndFeelPainter::DrawHeaderPressed(TcxCanvas*, const TRect&) {}

TcxBorders TdxSkinLookAndFeelPainter::HeaderBorders(TcxNeighbors ANeighbors) {
  // Of two adjoining headers the left or upper one keeps the line between them. Right and bottom
  // borders stay as the inherited code returns them.
  TcxBorders Result = inherited::HeaderBorders(ANeighbors);
  if (ANeighbors.Contains(nLeft)) Result.Exclude(bLeft);
  if (ANeighbors.Contains(nTop)) Result.Exclude(bTop);
  return Result;
}

// This answer is fixed, unlike GridDrawHeaderCellsFirst, which depends on the header element.
bool TdxSkinLookAndFeelPainter::HeaderDrawCellsFirst() { return false; }

void TdxSkinLookAndFeelPainter::DrawHeaderSeparator(TcxCanvas* ACanvas, const TRect& ABounds, Integer AIndentSize,
                                                    TColor AColor, const TcxViewParams& AViewParams) {
  // The skin supplies a plain colour here and not an element. AColor and AViewParams count only if
  // it is absent.
  TdxSkinColor* Color = GetSkinInfo()->HeaderBackgroundColor;
  if (!Color) {
    inherited::DrawHeaderSeparator(ACanvas, ABounds, AIndentSize, AColor, AViewParams);
    return;
  }
  // The indent is taken off both ends: bounds from 0 to 100 with an indent of 4 are filled from 4
  // to 96, at full height.
  ACanvas->FillRect(TRect{ABounds.Left + AIndentSize, ABounds.Top, ABounds.Right - AIndentSize, ABounds.Bottom},
                    Color->Value());
}

void TdxSkinLookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  // SortGlyphs holds four images in one element. The first pair is for ordinary sorting, with 0
  // for descending and 1 for ascending.
  if (!DrawSkinElement(GetSkinInfo()->SortGlyphs, ACanvas, R, esNormal, AAscendingSorting ? 1 : 0))
    inherited::DrawSortingMark(ACanvas, R, AAscendingSorting);
}

void TdxSkinLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  // The second pair of the same element is for summaries: 2 for descending and 3 for ascending.
  if (!DrawSkinElement(GetSkinInfo()->SortGlyphs, ACanvas, R, esNormal, AAscendingSorting ? 3 : 2))
    inherited::DrawSortingMark(ACanvas, R, AAscendingSorting);
}

void TdxSkinLookAndFeelPainter::DrawSummaryValueSortingMark(TcxCanvas* ACanvas, const TRect& R,
                                                            bool AAscendingSorting) {
  // The skin has one image for both directions, at index 10 of the indicator images. The direction
  // is passed on only to the inherited code.
  if (!DrawSkinElement(GetSkinInfo()->IndicatorImages, ACanvas, R, esNormal, 10))
    inherited::DrawSummaryValueSortingMark(ACanvas, R, AAscendingSorting);
}

// Both kinds of mark come from the same glyph element, so they share one size.
TPoint TdxSkinLookAndFeelPainter::SummarySortingMarkSize() { return SortingMarkSize(); }

TPoint TdxSkinLookAndFeelPainter::SummaryValueSortingMarkSize() {
  TPoint Result = inherited::SummaryValueSortingMarkSize();
  // Only the height follows the skin's image; the width stays as inherited.
  if (TdxSkinElement* Element = GetSkinInfo()->IndicatorImages) Result.Y = Element->Size().cy;
  return Result;
}

// ---------------------------------------------------------------------------
// Grid areas
Integer TdxSkinLookAndFeelPainter::GridBordersOverlapSize() { return BorderSize(); }

bool TdxSkinLookAndFeelPainter::GridDrawHeaderCellsFirst() {
  TdxSkinElement* Element = GetSkinInfo()->Header;
  // A header that uses alpha shows what lies beneath it, so its cells cannot be drawn before the
  // background. Only an opaque header allows them to go first.
  return Element ? !Element->IsAlphaUsed() : inherited::GridDrawHeaderCellsFirst();
}

void TdxSkinLookAndFeelPainter::DrawGroupByBox(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                               TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  // A skinned box ignores the transparency, colour and bitmap given by the caller. They serve the
  // fallback alone, and the same goes for the filter panel.
  if (!DrawSkinElement(GetSkinInfo()->GridGroupByBox, ACanvas, ARect))
    inherited::DrawGroupByBox(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

void TdxSkinLookAndFeelPainter::DrawFilterPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  if (!DrawSkinElement(GetSkinInfo()->FilterPanel, ACanvas, ARect))
    inherited::DrawFilterPanel(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

void TdxSkinLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                         bool AIsFilterActive) {
  // The table has one element for each answer to whether a filter is active; false is entry 0.
  if (!DrawSkinElement(GetSkinInfo()->FilterButtons[AIsFilterActive], ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawFilterDropDownButton(ACanvas, R, AState, AIsFilterActive);
}

void TdxSkinLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  // The close button borrows an edit button element. FilterCloseButtonSize reads the same entry,
  // and the two must stay in step or the button is drawn at a size meant for another.
  if (!DrawSkinElement(GetSkinInfo()->EditButtonElements[true], ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawFilterCloseButton(ACanvas, R, AState);
}

TPoint TdxSkinLookAndFeelPainter::FilterCloseButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->EditButtonElements[true];
  if (!Element) return inherited::FilterCloseButtonSize();
  return TPoint{Element->MinSize()->Width(), Element->MinSize()->Height()};
}

void TdxSkinLookAndFeelPainter::DrawFilterSmartTag(TcxCanvas* ACanvas, const TRect& R, TcxFilterSmartTagState AState,
                                                   bool AIsFilterActive) {
  // Both tables are indexed by the tag state and need an entry for every value of it. The middle
  // two entries are the same in both. An active filter shows only in the first and last: esChecked
  // in place of esNormal, and esActive in place of esNormal.
  static const TdxSkinElementState Inactive[] = {esNormal, esHot, esPressed, esNormal};
  static const TdxSkinElementState Active[] = {esChecked, esHot, esPressed, esActive};
  if (!DrawSkinElement(GetSkinInfo()->SmartFilterButton, ACanvas, R,
                       AIsFilterActive ? Active[AState] : Inactive[AState]))
    inherited::DrawFilterSmartTag(ACanvas, R, AState, AIsFilterActive);
}

TSize TdxSkinLookAndFeelPainter::FilterSmartTagSize() {
  TdxSkinElement* Element = GetSkinInfo()->SmartFilterButton;
  // The size comes from the element that DrawFilterSmartTag draws, so the tag gets at least the
  // room its skin asks for.
  return Element ? Element->MinSize()->Size() : inherited::FilterSmartTagSize();
}

// ---------------------------------------------------------------------------
// Indicator
void TdxSkinLookAndFeelPainter::DrawIndicatorImage(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind) {
  TdxSkinElement* Element = GetSkinInfo()->IndicatorImages;
  if (!Element) {
    inherited::DrawIndicatorImage(ACanvas, R, AKind);
    return;
  }
  // The table turns the indicator kind into an image index, so a new kind needs an entry at its
  // place. Kinds 1, 4 and 5 share image 0, and kind 6 uses image 8. The -1 only fills the place of
  // ikNone, which the next line never draws.
  static const Integer Images[] = {-1, 0, 1, 2, 0, 0, 8};
  // The image keeps its own size and is centred in the cell, not stretched over it.
  if (AKind != ikNone) Element->Draw(ACanvas->Handle(), cxRectCenter(R, Element->Size()), Images[AKind]);
}

void TdxSkinLookAndFeelPainter::DrawIndicatorCustomizationMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  TdxSkinElement* Element = GetSkinInfo()->IndicatorImages;
  if (!Element) {
    inherited::DrawIndicatorCustomizationMark(ACanvas, R, AColor);
    return;
  }
  // The customization mark has no image of its own: it shares index 2 with one of the indicator
  // kinds.
  Element->Draw(ACanvas->Handle(), cxRectCenter(R, Element->Size()), 2);
}

// The header reaches up over the row above's border so the cells join.
void TdxSkinLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind,
                                                  TColor AColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // With a top of 40 and a header border of 1, the header starts at 39 and covers the line drawn
  // by the row above.
  const TRect Header{R.Left, R.Top - HeaderBorderSize(), R.Right, R.Bottom};
  // Naming a top neighbour takes bTop out of the border set, so no second line appears at the
  // join. The text is empty, which lets the null font pass unused when a skin is present.
  DrawHeader(ACanvas, Header, Header, {}, HeaderBorders({nTop, nBottom}), cxbsNormal, taLeftJustify, vaTop, false,
             false, String(), nullptr, clNone, AColor, AOnDrawBackground);
  // The image goes on after the header, which would otherwise cover it. It is centred in R and not
  // in the taller Header, so the added border does not shift it.
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TdxSkinLookAndFeelPainter::DrawIndicatorItemEx(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind,
                                                    TColor AColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
}

// Each item reaches up over its upper neighbour, and this fixed answer has the items drawn first,
// whatever the skin.
bool TdxSkinLookAndFeelPainter::IndicatorDrawItemsFirst() { return true; }

// ---------------------------------------------------------------------------
// Footers
void TdxSkinLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) {
  // A skinned cell has its border in the element that DrawFooterCellContent draws. Only a skin
  // without that element needs a border from here.
  if (!GetSkinInfo()->FooterCell) inherited::DrawFooterCellBorder(ACanvas, R);
}

void TdxSkinLookAndFeelPainter::DrawFooterCellContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                                      TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                      bool AMultiLine, const String& AText, TFont* AFont,
                                                      TColor ATextColor, TColor ABkColor,
                                                      const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // The result is ignored on purpose of the order: the inherited code runs in either case and puts
  // the text over the element, if there was one.
  DrawSkinElement(GetSkinInfo()->FooterCell, ACanvas, ABounds);
  inherited::DrawFooterCellContent(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont,
                                   ATextColor, ABkColor, AOnDrawBackground);
}

Integer TdxSkinLookAndFeelPainter::FooterCellBorderSize() {
  TdxSkinElement* Element = GetSkinInfo()->FooterCell;
  if (!Element) return inherited::FooterCellBorderSize();
  const TRect R = Element->ContentOffset()->Rect();
  // Callers get one size for all four sides, so the widest has to count. Offsets of 1, 2, 1 and 3
  // give 3; a smaller figure would let the text run into the border.
  return std::max({R.Left, R.Top, R.Right, R.Bottom});
}

// A picture from the view parameters wins over the skin's panel.
void TdxSkinLookAndFeelPainter::DrawFooterContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                  const TcxViewParams& AViewParams) {
  TdxSkinElement* Element = GetSkinInfo()->FooterPanel;
  // A bitmap that exists but is empty does not count as a picture, and the skin's panel is still
  // used.
  if (!Element || (AViewParams.Bitmap && !AViewParams.Bitmap->Empty())) {
    inherited::DrawFooterContent(ACanvas, ARect, AViewParams);
    return;
  }
  const Integer Border = FooterBorderSize();
  // The panel is made larger than the content by its own borders, so that they fall outside the
  // clip and only the inside shows. Content at 0,0,200,20 with a border of 2 and a separator of 1
  // gives a panel at -2,-1,202,22. DrawFooterBorderEx draws the borders themselves.
  const TRect Panel{ARect.Left - Border, ARect.Top - FooterSeparatorSize(), ARect.Right + Border,
                    ARect.Bottom + Border};
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    Element->Draw(ACanvas->Handle(), Panel);
  });
}

void TdxSkinLookAndFeelPainter::DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders) {
  TdxSkinElement* Element = GetSkinInfo()->FooterPanel;
  if (!Element) {
    inherited::DrawFooterBorderEx(ACanvas, R, cxBordersAll);
    return;
  }
  TRect Margins = Element->ContentOffset()->Rect();
  // The top margin is the separator size and not the skin's offset. DrawFooterContent uses the
  // same figure, so content and border meet without a gap.
  Margins.Top = FooterSeparatorSize();
  cxWithSavedClip(ACanvas, [&] {
    // The inside is excluded first, which protects content already drawn. Each side not in
    // ABorders is then moved outwards by its margin: with margins of 2,1,2,2 and only bTop asked
    // for, 0,0,200,20 is drawn at -2,0,202,22.
    ACanvas->ExcludeClipRect(cxRectContent(R, Margins));
    Element->Draw(ACanvas->Handle(), cxRectExclude(R, Margins, ABorders));
  });
}

// The footer panel fills its whole area, so cells drawn before it would be covered.
bool TdxSkinLookAndFeelPainter::FooterDrawCellsFirst() { return false; }
TColor TdxSkinLookAndFeelPainter::FooterSeparatorColor() { return DefaultGridLineColor(); }

// ---------------------------------------------------------------------------
// Layout view
// An item at rest shows only the borders asked for; the others fall outside
// the clip.
void TdxSkinLookAndFeelPainter::LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                   TcxBorders ABorders) {
  TdxSkinElement* Element = GetSkinInfo()->LayoutViewItem;
  if (!Element) {
    inherited::LayoutViewDrawItem(ACanvas, ABounds, AState, ABorders);
    return;
  }
  // In any state but normal the element is drawn whole, with all its borders, and ABorders is
  // ignored.
  if (AState != cxbsNormal) {
    Element->Draw(ACanvas->Handle(), ABounds, 0, ButtonStateToSkinState(AState));
    return;
  }
  // With no borders asked for, an item at rest draws nothing at all, not even the inside of its
  // element.
  if (ABorders.Empty()) return;
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ABounds);
    // The margins are those of the element's image, the parts that hold its edges. With margins of
    // 3 and only bBottom asked for, an item at 0,0,60,20 is drawn at -3,-3,63,20, and just the
    // bottom edge stays within the clip.
    Element->Draw(ACanvas->Handle(), cxRectExclude(ABounds, Element->Image()->Margins()->Margin(), ABorders));
  });
}

void TdxSkinLookAndFeelPainter::LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds,
                                                            const TRect& ATextRect,
                                                            TcxGroupBoxCaptionPosition APosition,
                                                            TcxButtonState AState) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->LayoutViewRecordCaptionElements[APosition]) {
    inherited::LayoutViewDrawRecordCaption(ACanvas, ABounds, ATextRect, APosition, AState);
    return;
  }
  // The table is indexed by the button state and has to keep the order of that enum. The first two
  // states look alike, the next two both show as active, and the last is the disabled form of
  // active.
  static const TdxSkinElementState States[] = {esNormal, esNormal, esActive, esActive, esActiveDisabled};
  DrawGroupCaption(ACanvas, ABounds, ATextRect, Info->LayoutViewRecordCaptionElements[APosition],
                   Info->LayoutViewRecordCaptionTextPadding[APosition], States[AState]);
}

void TdxSkinLookAndFeelPainter::LayoutViewDrawRecordContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                                            TcxGroupBoxCaptionPosition ACaptionPosition,
                                                            TcxButtonState AState, TcxBorders ABorders) {
  // The skinned content looks the same in every state and with any set of borders; both arguments
  // go only to the inherited code.
  if (!DrawSkinElement(GetSkinInfo()->LayoutViewRecordElements[ACaptionPosition], ACanvas, ABounds))
    inherited::LayoutViewDrawRecordContent(ACanvas, ABounds, ACaptionPosition, AState, ABorders);
}

void TdxSkinLookAndFeelPainter::LayoutViewDrawRecordExpandButton(TcxCanvas* ACanvas, const TRect& ABounds,
                                                                 TcxButtonState AState, bool AExpanded) {
  // The image order is that of the group box button: 0 when expanded, 1 when collapsed.
  if (!DrawSkinElement(GetSkinInfo()->LayoutViewRecordExpandButton, ACanvas, ABounds, ButtonStateToSkinState(AState),
                       AExpanded ? 0 : 1))
    inherited::LayoutViewDrawRecordExpandButton(ACanvas, ABounds, AState, AExpanded);
}

TRect TdxSkinLookAndFeelPainter::LayoutViewGetPadding(TcxLayoutElement AElement) {
  TdxSkinRectProperty* Padding = GetSkinInfo()->LayoutViewElementPadding[AElement];
  // Each layout element has its own property, and each falls back separately. A padding of zero
  // set by the skin is kept, since only the pointer is tested.
  return Padding ? Padding->Value()->Rect() : inherited::LayoutViewGetPadding(AElement);
}

TRect TdxSkinLookAndFeelPainter::LayoutViewGetSpacing(TcxLayoutElement AElement) {
  TdxSkinRectProperty* Spacing = GetSkinInfo()->LayoutViewElementSpacing[AElement];
  // Spacing is looked up apart from padding, so a skin may define one for an element and leave the
  // other to the inherited code.
  return Spacing ? Spacing->Value()->Rect() : inherited::LayoutViewGetSpacing(AElement);
}

Integer TdxSkinLookAndFeelPainter::LayoutViewRecordCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition) {
  // Record captions have their own table of tail sizes and do not fall back to the one for group
  // boxes. An absent entry goes straight to the inherited size.
  TdxSkinIntegerProperty* Size = GetSkinInfo()->LayoutViewRecordCaptionTailSizes[ACaptionPosition];
  return Size ? Size->Value() : inherited::LayoutViewRecordCaptionTailSize(ACaptionPosition);
}
