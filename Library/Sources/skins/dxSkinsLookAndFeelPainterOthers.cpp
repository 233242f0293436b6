// The remaining parts of the skin painter: scheduler parts, calendar
// headers, galleries, alert windows, the map control, hints and screen tips,
// and the print preview.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// ---------------------------------------------------------------------------
// Scheduler
void TdxSkinLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds,
                                                           const TRect& AProgress, const TcxViewParams& AViewParams,
                                                           bool ATransparent) {
  // Most methods here follow one pattern: the skin info is read without a null test, a missing
  // element shows up as a null field, and the inherited painter then does the whole job. Here both
  // pieces must exist, so that a skinned border is not combined with an inherited bar.
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement *Border = Info->ProgressBarElements[false][false], *Chunk = Info->ProgressBarElements[true][false];
  if (!Border || !Chunk) {
    inherited::DrawSchedulerEventProgress(ACanvas, ABounds, AProgress, AViewParams, ATransparent);
    return;
  }
  // The border goes first because the chunk lies on top of it. Each piece has its own rectangle,
  // so the caller decides how far the bar reaches.
  Border->Draw(ACanvas->Handle(), ABounds);
  Chunk->Draw(ACanvas->Handle(), AProgress);
}

TRect TdxSkinLookAndFeelPainter::SchedulerEventProgressOffsets() {
  // This is the same border element that DrawSchedulerEventProgress paints, so the offsets
  // describe the frame that the bar has to stay inside.
  TdxSkinElement* Border = GetSkinInfo()->ProgressBarElements[false][false];
  return Border ? Border->ContentOffset()->Rect() : inherited::SchedulerEventProgressOffsets();
}

// Image 1 of the element masks the part that takes the group's colour; the
// window colour means no colour of its own.
void TdxSkinLookAndFeelPainter::DrawSchedulerGroup(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  TdxSkinElement* Element = GetSkinInfo()->SchedulerGroup;
  if (!Element) {
    inherited::DrawSchedulerGroup(ACanvas, R, clDefault);
    return;
  }
  Element->Draw(ACanvas->Handle(), R);
  // The plain element is already drawn at this point, so leaving here keeps the uncoloured look.
  // The test for an empty rectangle also keeps the mask below from being made with no width or
  // height.
  if (!cxColorIsValid(AColor) || AColor == clWindow || cxRectIsEmpty(R)) return;
  // The mask is light on black: every pixel it lights takes the colour.
  TOwned<TcxBitmap32> Mask(New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R), true));
  // The mask bitmap has its own origin, so the element is drawn into its client rectangle and not
  // into R. The last argument picks image 1 in place of the visible image 0.
  Element->Draw(Mask->Canvas()->Handle(), Mask->ClientRect(), 1);
  HRGN Region = cxCreateRegionFromBitmap(Mask.get(), clBlack);
  // With no region there is nothing to colour, and the group stays as the first draw left it.
  if (!Region) return;
  // The region is in mask coordinates and has to move to where the group lies. With R starting at
  // (40, 10), mask pixel (0, 0) becomes canvas pixel (40, 10).
  OffsetRgn(Region, R.Left, R.Top);
  ACanvas->FillRegion(Region, AColor);
  // The region is a GDI object owned by this method. FillRegion only uses it, so it is deleted
  // here or its handle would leak on each coloured draw.
  DeleteObject(Region);
}

void TdxSkinLookAndFeelPainter::DrawSchedulerGroupSeparator(TcxCanvas* ACanvas, const TRect& ABounds, TColor,
                                                            const TcxDrawBackgroundEvent&) {
  // The colour and the background event are left unnamed because the skin ignores both: the border
  // colour and the content colour decide the look. Only the left and right sides get a line, so
  // the separator stays open at top and bottom.
  ACanvas->FrameRect(ABounds, GetContainerBorderColor(false), 1, {bLeft, bRight});
  // The fill leaves one column free on each side for the lines just drawn. With bounds from 10 to
  // 16 the lines take columns 10 and 15, and the fill covers 11 to 14.
  ACanvas->FillRect(TRect{ABounds.Left + 1, ABounds.Top, ABounds.Right - 1, ABounds.Bottom}, DefaultContentColor());
}

void TdxSkinLookAndFeelPainter::DrawSchedulerMilestone(TcxCanvas* ACanvas, const TRect& R) {
  TdxSkinElement* Element = GetSkinInfo()->SchedulerMilestone;
  if (!Element) {
    inherited::DrawSchedulerMilestone(ACanvas, R);
    return;
  }
  // Only the width and height of the stretched rectangle are used. The position is worked out
  // afresh by centring that size in R, so the milestone keeps its proportions and sits in the
  // middle of its cell.
  const TRect Stretched = cxRectProportionalStretch(R, Element->Size());
  Element->Draw(ACanvas->Handle(), cxRectCenter(R, cxRectWidth(Stretched), cxRectHeight(Stretched)));
}

void TdxSkinLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R,
                                                             TcxButtonState AState) {
  // The navigator has no element of its own here and borrows an edit button's. DrawSkinElement
  // takes the element unchecked and answers whether it drew; a false answer is what brings in the
  // inherited drawing.
  if (!DrawSkinElement(GetSkinInfo()->EditButtonElements[false], ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawSchedulerNavigatorButton(ACanvas, R, AState);
}

TColor TdxSkinLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool AIsNextButton, TcxButtonState AState,
                                                                     TColor ADefaultColor) {
  // The flag serves as the array index: false picks entry 0, the previous button, and true picks
  // entry 1, the next button. The other navigation button methods index both of their arrays the
  // same way.
  TdxSkinElement* Element = GetSkinInfo()->SchedulerNavigationButtons[AIsNextButton];
  if (!Element) return inherited::SchedulerNavigationButtonTextColor(AIsNextButton, AState, ADefaultColor);
  const TColor Result = Element->GetTextColor(AState);
  // An element may exist and still set no text colour for this state. It then reports clDefault,
  // which is replaced by the caller's colour.
  return Result == clDefault ? ADefaultColor : Result;
}

void TdxSkinLookAndFeelPainter::SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders,
                                                               TSize& AArrowSize, bool& AHasTextArea) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement *Button = Info->SchedulerNavigationButtons[AIsNextButton],
                 *Arrow = Info->SchedulerNavigationButtonsArrow[AIsNextButton];
  // The three results come from two elements, the borders from the button and the arrow size from
  // the arrow. If either is missing, all three are taken from the inherited method, so they are
  // never mixed.
  if (!Button || !Arrow) {
    inherited::SchedulerNavigationButtonSizes(AIsNextButton, ABorders, AArrowSize, AHasTextArea);
    return;
  }
  ABorders = Button->ContentOffset()->Rect();
  AArrowSize = Arrow->MinSize()->Size();
  // A button element without an image leaves no area for text, and the caller is told so through
  // this flag.
  AHasTextArea = !Button->Image()->Empty();
}

// The button is never narrower than its element (or its arrow); the next
// button keeps its right edge, the previous one its left.
void TdxSkinLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                                        const TSize& APrevButtonTextSize,
                                                                        const TSize& ANextButtonTextSize,
                                                                        TRect& ABounds, TRect& ATextRect,
                                                                        TRect& AArrowRect) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement *Button = Info->SchedulerNavigationButtons[AIsNextButton],
                 *Arrow = Info->SchedulerNavigationButtonsArrow[AIsNextButton];
  // Either element may be missing here. A missing button counts as a zero minimum, and the arrow
  // can only raise it, so a skin with just one of the two still sets a limit.
  TSize Min = Button ? Button->MinSize()->Size() : TSize{0, 0};
  if (Arrow) {
    Min.cx = std::max(Min.cx, Arrow->MinSize()->Width());
    Min.cy = std::max(Min.cy, Arrow->MinSize()->Height());
  }
  // A zero minimum means the skin sets no limit. Take a minimum of 20 and bounds from 100 to 112:
  // the next button becomes 92 to 112 and the previous one 100 to 120. Bounds that are already
  // wide enough stay as they are.
  if (Min.cx > 0 && cxRectWidth(ABounds) < Min.cx) {
    if (AIsNextButton)
      ABounds.Left = ABounds.Right - Min.cx;
    else
      ABounds.Right = ABounds.Left + Min.cx;
  }
  // The inherited layout runs last because it receives the widened bounds and fills in the text
  // and arrow rectangles. Calling it earlier would lay them out for the narrow button. The caller
  // also gets the changed ABounds back.
  inherited::CalculateSchedulerNavigationButtonRects(AIsNextButton, ACollapsed, APrevButtonTextSize,
                                                     ANextButtonTextSize, ABounds, ATextRect, AArrowRect);
}

void TdxSkinLookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                                     const TRect& AArrowRect, bool AIsNextButton,
                                                                     TcxButtonState AState) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Button = Info->SchedulerNavigationButtons[AIsNextButton];
  if (!Button) {
    inherited::DrawSchedulerNavigationButtonContent(ACanvas, ARect, AArrowRect, AIsNextButton, AState);
    return;
  }
  // One state is worked out for both pieces, so the button and its arrow change their look
  // together.
  const TdxSkinElementState State = ButtonStateToSkinState(AState);
  // The button's inner edge lies outside the clip: it joins the view.
  TRect R = ARect;
  if (AIsNextButton)
    ++R.Right;
  else
    --R.Left;
  // The clip is limited to ARect only while the button is drawn. For a next button with ARect from
  // 0 to 20 the element is drawn from 0 to 21, and the clip cuts off column 20, which holds its
  // edge.
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    Button->Draw(ACanvas->Handle(), R, 0, State);
  });
  // The arrow is drawn after the clip is restored, over the button. The answer is not used, so a
  // skin without an arrow element leaves a plain button and nothing from the inherited painter is
  // added.
  DrawSkinElement(Info->SchedulerNavigationButtonsArrow[AIsNextButton], ACanvas, AArrowRect, State);
}

// ---------------------------------------------------------------------------
// Calendar headers
void TdxSkinLookAndFeelPainter::DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                TcxNeighbors ANeighbors, const TcxViewParams& AViewParams,
                                                TcxArrowDirections AArrows, Integer ASideWidth,
                                                const TcxDrawBackgroundEvent& AOnDrawBackground) {
  // The same rectangle is passed as the header's bounds and as its text area, so the caption is
  // centred over the full width, including the part that the arrows use.
  DrawHeader(ACanvas, ABounds, ABounds, ANeighbors, HeaderBorders(ANeighbors), cxbsNormal, taCenter, vaCenter, false,
             false, AText, AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground, false,
             false);
  // The arrows come after the header, whose background would otherwise cover them. Their colour is
  // the date navigator's header text colour, not the text colour in AViewParams that the caption
  // uses.
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, ASideWidth, DefaultDateNavigatorHeaderTextColor(false));
}

// The header reaches one pixel past the rectangle on both sides, and the
// caller's rectangle follows.
void TdxSkinLookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) {
  // R is passed by reference, so the wider rectangle is what the caller works with afterwards. A
  // header from 10 to 50 comes back as 9 to 51, with top and bottom unchanged.
  R = cxRectInflate(R, 1, 0);
  // This call paints the background only: the text is empty, the font is null, and no neighbours
  // or borders are given.
  DrawHeader(ACanvas, R, R, {}, {}, cxbsNormal, taLeftJustify, vaCenter, false, false, String(), nullptr, clDefault,
             clDefault);
}

// ---------------------------------------------------------------------------
// Galleries
void TdxSkinLookAndFeelPainter::DrawGalleryBackground(TcxCanvas* ACanvas, const TRect& ABounds) {
  // The gallery drawing methods that need no state let DrawSkinElement test for the element and
  // fall back on a false answer.
  if (!DrawSkinElement(GetSkinInfo()->GalleryBackground, ACanvas, ABounds))
    inherited::DrawGalleryBackground(ACanvas, ABounds);
}

void TdxSkinLookAndFeelPainter::DrawGalleryGroupHeader(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (!DrawSkinElement(GetSkinInfo()->GalleryGroup, ACanvas, ABounds)) inherited::DrawGalleryGroupHeader(ACanvas, ABounds);
}

void TdxSkinLookAndFeelPainter::DrawGalleryItemImageFrame(TcxCanvas* ACanvas, const TRect& R) {
  if (!DrawSkinElement(GetSkinInfo()->GalleryItemGlyphFrame, ACanvas, R)) inherited::DrawGalleryItemImageFrame(ACanvas, R);
}

void TdxSkinLookAndFeelPainter::DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R,
                                                         const TdxGalleryItemViewState& AViewState) {
  // The tests run in order of strength: disabled wins over pressed, pressed over hover or focus,
  // and checked shows by itself only when none of these apply. A checked item under the mouse
  // becomes esHotCheck, while a checked item being pressed becomes esPressed and looks like an
  // unchecked one.
  TdxSkinElementState State = AViewState.Checked ? esChecked : esNormal;
  if (!AViewState.Enabled)
    State = esDisabled;
  else if (AViewState.Pressed)
    State = esPressed;
  else if (AViewState.Hover || AViewState.Focused)
    State = AViewState.Checked ? esHotCheck : esHot;
  if (!DrawSkinElement(GetSkinInfo()->GalleryItem, ACanvas, R, State))
    inherited::DrawGalleryItemSelection(ACanvas, R, AViewState);
}

bool TdxSkinLookAndFeelPainter::DrawGalleryItemSelectionFirst() { return true; }

TRect TdxSkinLookAndFeelPainter::GetGalleryGroupHeaderContentOffsets() {
  // These offsets come from the element that DrawGalleryGroupHeader paints, so the header's
  // content fits inside the drawn frame.
  TdxSkinElement* Element = GetSkinInfo()->GalleryGroup;
  return Element ? Element->ContentOffset()->Rect() : inherited::GetGalleryGroupHeaderContentOffsets();
}

TColor TdxSkinLookAndFeelPainter::GetGalleryGroupTextColor() {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // The group's own colour counts only when the skin assigns one. Next comes the colour of the
  // gallery item, and the inherited colour is used only when there is no item element either.
  if (IsSkinElementTextColorAssigned(Info->GalleryGroup)) return Info->GalleryGroup->TextColor();
  if (Info->GalleryItem) return Info->GalleryItem->TextColor();
  return inherited::GetGalleryGroupTextColor();
}

TColor TdxSkinLookAndFeelPainter::GetGalleryItemCaptionTextColor(const TdxGalleryItemViewState& AState) {
  // The element is asked by button state, so the gallery state is converted first. The caption and
  // the description share this conversion and therefore change colour at the same moments.
  TdxSkinElement* Element = GetSkinInfo()->GalleryItem;
  return Element ? Element->GetTextColor(GalleryStateToButtonState(AState))
                 : inherited::GetGalleryItemCaptionTextColor(AState);
}

TColor TdxSkinLookAndFeelPainter::GetGalleryItemDescriptionTextColor(const TdxGalleryItemViewState& AState) {
  TdxSkinElement* Element = GetSkinInfo()->GalleryItem;
  // The extra name asks the same element for a second colour, which lets a description look
  // different from the caption in the same state.
  return Element ? Element->GetTextColor(GalleryStateToButtonState(AState), u"Description")
                 : inherited::GetGalleryItemDescriptionTextColor(AState);
}

TColor TdxSkinLookAndFeelPainter::GetColorGalleryGlyphFrameColor() { return GetContainerBorderColor(true); }

// ---------------------------------------------------------------------------
// Alert windows
TdxSkinElement* TdxSkinLookAndFeelPainter::AlertWindowButtonElement(TdxAlertWindowButtonKind AKind) {
  // Previous and next buttons sit on the navigation panel and use that panel's button element; the
  // remaining kinds share the window's. The result may be null, so callers test it before use.
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  return AKind == awbkPrevious || AKind == awbkNext ? Info->AlertWindowNavigationPanelButton
                                                    : Info->AlertWindowButton;
}

TRect TdxSkinLookAndFeelPainter::AlertWindowButtonContentOffsets(TdxAlertWindowButtonKind AKind) {
  // Going through AlertWindowButtonElement keeps the offsets tied to the element that
  // DrawAlertWindowButton paints for the same kind.
  TdxSkinElement* Element = AlertWindowButtonElement(AKind);
  return Element ? Element->ContentOffset()->Rect() : inherited::AlertWindowButtonContentOffsets(AKind);
}

TRect TdxSkinLookAndFeelPainter::AlertWindowContentOffsets() {
  TdxSkinElement* Element = GetSkinInfo()->AlertWindow;
  return Element ? Element->ContentOffset()->Rect() : inherited::AlertWindowContentOffsets();
}

// A window drawn from the alternate image set has square corners.
Integer TdxSkinLookAndFeelPainter::AlertWindowCornerRadius() {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->AlertWindow) return inherited::AlertWindowCornerRadius();
  // The alternate set is tested for image 0 in the normal state, the same image that
  // DrawAlertWindowBackground draws. The radius kept in the skin info counts only when that set is
  // not in use.
  if (TdxSkinElementHelper::IsAlternateImageSetUsed(Info->AlertWindow, 0, esNormal)) return 0;
  return Info->AlertWindowCornerRadius;
}

TColor TdxSkinLookAndFeelPainter::AlertWindowTextColor() {
  TdxSkinElement* Element = GetSkinInfo()->AlertWindow;
  if (!Element) return inherited::AlertWindowTextColor();
  // When the element sets no colour, the skin's content text colour stands in, since the window
  // itself is still drawn by the skin. The inherited colour is kept for a skin without the
  // element.
  return Element->TextColor() == clDefault ? DefaultContentTextColor() : Element->TextColor();
}

TColor TdxSkinLookAndFeelPainter::AlertWindowNavigationPanelTextColor() {
  TdxSkinElement* Element = GetSkinInfo()->AlertWindowNavigationPanel;
  // Here, unlike in AlertWindowTextColor, a missing element and an unassigned colour lead to the
  // same inherited answer.
  if (Element && Element->TextColor() != clDefault) return Element->TextColor();
  return inherited::AlertWindowNavigationPanelTextColor();
}

void TdxSkinLookAndFeelPainter::DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement *Window = Info->AlertWindow, *Caption = Info->AlertWindowCaption;
  // Window and caption are needed together; with one of them missing, the inherited painter draws
  // the whole background.
  if (!Window || !Caption) {
    inherited::DrawAlertWindowBackground(ACanvas, ABounds);
    return;
  }
  Window->Draw(ACanvas->Handle(), ABounds);
  Integer Height = Caption->MinSize()->Height();
  // A caption without a minimum height is sized by its content: the glyph plus the top and bottom
  // offsets. A glyph 10 high with offsets of 4 and 4 gives a strip of 18. The strip is then
  // painted over the window's background.
  if (Height == 0) {
    const TRect Offset = Caption->ContentOffset()->Rect();
    Height = Caption->Glyph()->Size().cy + Offset.Top + Offset.Bottom;
  }
  Caption->Draw(ACanvas->Handle(), cxRectSetHeight(ABounds, Height));
}

void TdxSkinLookAndFeelPainter::DrawAlertWindowNavigationPanel(TcxCanvas* ACanvas, const TRect& ABounds) {
  if (!DrawSkinElement(GetSkinInfo()->AlertWindowNavigationPanel, ACanvas, ABounds))
    inherited::DrawAlertWindowNavigationPanel(ACanvas, ABounds);
}

// A down button uses the checked states; a state the image lacks leaves the
// background undrawn. The glyph always takes the plain state.
void TdxSkinLookAndFeelPainter::DrawAlertWindowButton(TcxCanvas* ACanvas, const TRect& ABounds,
                                                      TcxButtonState AState, TdxAlertWindowButtonKind AKind,
                                                      bool ADown) {
  TdxSkinElement* Element = AlertWindowButtonElement(AKind);
  if (!Element) {
    inherited::DrawAlertWindowButton(ACanvas, ABounds, AState, AKind, ADown);
    return;
  }
  // Both tables are indexed by the button state, so their five entries must keep the order of
  // TcxButtonState. The first two states share a look: entries 0 and 1 give esNormal for a button
  // that is up and esChecked for one that is down.
  static const TdxSkinElementState Up[] = {esNormal, esNormal, esHot, esPressed, esDisabled};
  static const TdxSkinElementState Down[] = {esChecked, esChecked, esHotCheck, esCheckPressed, esDisabled};
  const TdxSkinElementState State = ADown ? Down[AState] : Up[AState];
  // A state that the element does not list is skipped here, and no other state is put in its
  // place. The glyph below is still drawn.
  if (Element->States().Contains(State)) Element->Draw(ACanvas->Handle(), ABounds, 0, State);
  // This table is indexed by the button kind, and its order must follow TdxAlertWindowButtonKind.
  // An entry of -1 means that the kind has no glyph. Image 2 is absent from the table because only
  // a pin that is down uses it.
  static const Integer Glyphs[] = {0, 1, 3, 4, 5, -1};
  const Integer Glyph = AKind == awbkPin && ADown ? 2 : Glyphs[AKind];
  // The glyph takes its state from the Up table even when the button is down, so only hot, pressed
  // and disabled change it.
  if (Glyph >= 0) DrawSkinElement(GetSkinInfo()->AlertWindowButtonGlyphs, ACanvas, ABounds, Up[AState], Glyph);
}

// ---------------------------------------------------------------------------
// Map control: the colour answers are the skin's values as they stand; the
// element-based ones fall back like every other family when the skin did
// not load.
TColor TdxSkinLookAndFeelPainter::MapControlBackgroundColor() { return GetSkinInfo()->MapControlBackColor; }
// This getter and the others that read a value straight from the skin info have no inherited
// fallback, so those fields must hold usable values even when no skin elements were found.
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlPanelBackColor() { return GetSkinInfo()->MapControlPanelBackColor; }
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlPanelHotTrackedTextColor() {
  return GetSkinInfo()->MapControlPanelHotTrackedTextColor;
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlPanelPressedTextColor() {
  return GetSkinInfo()->MapControlPanelPressedTextColor;
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlPanelTextColor() { return GetSkinInfo()->MapControlPanelTextColor; }
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlSelectedRegionBackgroundColor() {
  return GetSkinInfo()->MapControlSelectedRegionBackgroundColor;
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlSelectedRegionBorderColor() {
  return GetSkinInfo()->MapControlSelectedRegionBorderColor;
}
// The three shape arrays share one index: 1 is the plain shape, 2 the highlighted one and 3 the
// selected one. Colour, border colour and border width of one state must be read with the same
// index.
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeColor() { return GetSkinInfo()->MapControlShapeColor[1]; }
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeBorderColor() {
  return GetSkinInfo()->MapControlShapeBorderColor[1];
}
Integer TdxSkinLookAndFeelPainter::MapControlShapeBorderWidth() { return GetSkinInfo()->MapControlShapeBorderWidth[1]; }
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeHighlightedColor() {
  return GetSkinInfo()->MapControlShapeColor[2];
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeBorderHighlightedColor() {
  return GetSkinInfo()->MapControlShapeBorderColor[2];
}
Integer TdxSkinLookAndFeelPainter::MapControlShapeBorderHighlightedWidth() {
  return GetSkinInfo()->MapControlShapeBorderWidth[2];
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeSelectedColor() {
  return GetSkinInfo()->MapControlShapeColor[3];
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlShapeBorderSelectedColor() {
  return GetSkinInfo()->MapControlShapeBorderColor[3];
}
Integer TdxSkinLookAndFeelPainter::MapControlShapeBorderSelectedWidth() {
  return GetSkinInfo()->MapControlShapeBorderWidth[3];
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlMapCustomElementTextGlowColor() {
  return GetSkinInfo()->MapControlCustomElementTextGlowColor;
}
TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlMapPushpinTextGlowColor() {
  return GetSkinInfo()->MapControlPushpinTextGlowColor;
}
TPoint TdxSkinLookAndFeelPainter::MapControlGetMapPushpinTextOrigin() {
  return GetSkinInfo()->MapControlPushpinTextOrigin;
}

TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlMapCustomElementTextColor() {
  // The map works with colours that carry alpha while a skin element holds a plain TColor, so the
  // value is converted on the way out. The pushpin's text colour goes through the same step.
  TdxSkinElement* Element = GetSkinInfo()->MapControlCustomElement;
  return Element ? dxColorToAlphaColor(Element->TextColor()) : inherited::MapControlMapCustomElementTextColor();
}

TdxAlphaColor TdxSkinLookAndFeelPainter::MapControlMapPushpinTextColor() {
  TdxSkinElement* Element = GetSkinInfo()->MapControlPushpin;
  return Element ? dxColorToAlphaColor(Element->TextColor()) : inherited::MapControlMapPushpinTextColor();
}

TSize TdxSkinLookAndFeelPainter::MapControlGetMapPushpinSize() {
  TdxSkinElement* Element = GetSkinInfo()->MapControlPushpin;
  // The pushpin takes the natural size of its element, so DrawMapPushpin can paint the image
  // without scaling when it is given a rectangle of this size.
  return Element ? Element->Size() : inherited::MapControlGetMapPushpinSize();
}

TRect TdxSkinLookAndFeelPainter::MapControlMapCustomElementSelectionOffset() {
  TdxSkinElement* Element = GetSkinInfo()->MapControlCustomElement;
  // The element's content offsets serve as the distance between the custom element's content and
  // its selection frame, the same frame that DrawMapCustomElementBackground paints.
  return Element ? Element->ContentOffset()->Rect() : inherited::MapControlMapCustomElementSelectionOffset();
}

void TdxSkinLookAndFeelPainter::DrawMapCustomElementBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                               TdxMapControlElementState AState) {
  TdxSkinElement* Element = GetSkinInfo()->MapControlCustomElement;
  if (!Element) {
    inherited::DrawMapCustomElementBackground(ACanvas, ARect, AState);
    return;
  }
  // Only hot, pressed and selected elements get a background, and the last two look alike. In any
  // other state nothing is painted, and the inherited painter is not called either, since the
  // element exists.
  if (AState == mcesHot)
    Element->Draw(ACanvas->Handle(), ARect, 0, esHot);
  else if (AState == mcesPressed || AState == mcesSelected)
    Element->Draw(ACanvas->Handle(), ARect, 0, esPressed);
}

void TdxSkinLookAndFeelPainter::DrawMapPushpin(TcxCanvas* ACanvas, const TRect& ARect,
                                               TdxMapControlElementState AState) {
  // The skin draws the pushpin alike in all states. AState matters only to the inherited drawing.
  if (!DrawSkinElement(GetSkinInfo()->MapControlPushpin, ACanvas, ARect)) inherited::DrawMapPushpin(ACanvas, ARect, AState);
}

// ---------------------------------------------------------------------------
// Hints and screen tips
TColor TdxSkinLookAndFeelPainter::GetHintBorderColor() {
  TdxSkinElement* Element = GetSkinInfo()->ScreenTipWindow;
  // A hint has a single border colour, so the left border of the screen tip window stands for all
  // four sides.
  return Element ? Element->Borders()->Left()->Color() : inherited::GetHintBorderColor();
}

void TdxSkinLookAndFeelPainter::DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  TdxSkinElement* Element = GetSkinInfo()->ScreenTipWindow;
  if (!Element) {
    inherited::DrawHintBackground(ACanvas, ARect, AColor);
    return;
  }
  // ARect is treated as the content area, and the element is drawn larger by its own content
  // offsets, so its frame falls outside. With offsets of 3 on each side, a rectangle from 10 to 50
  // is painted from 7 to 53. AColor has no effect on a skinned hint.
  Element->Draw(ACanvas->Handle(), cxRectInflate(ARect, Element->ContentOffset()->Rect()));
}

void TdxSkinLookAndFeelPainter::ScreenTipDrawBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  // The screen tip uses the same element as the hint, but here ARect is the outer rectangle and is
  // not enlarged.
  if (!DrawSkinElement(GetSkinInfo()->ScreenTipWindow, ACanvas, ARect)) inherited::ScreenTipDrawBackground(ACanvas, ARect);
}

void TdxSkinLookAndFeelPainter::ScreenTipDrawFooterLine(TcxCanvas* ACanvas, const TRect& ARect) {
  if (!DrawSkinElement(GetSkinInfo()->ScreenTipSeparator, ACanvas, ARect)) inherited::ScreenTipDrawFooterLine(ACanvas, ARect);
}

Integer TdxSkinLookAndFeelPainter::ScreenTipGetFooterLineSize() {
  TdxSkinElement* Element = GetSkinInfo()->ScreenTipSeparator;
  // The line's thickness is the height of the separator element, so ScreenTipDrawFooterLine can
  // draw it unscaled in that direction.
  return Element ? Element->Size().cy : inherited::ScreenTipGetFooterLineSize();
}

TColor TdxSkinLookAndFeelPainter::ScreenTipGetTitleTextColor() {
  // Title and description colours are stored in the skin as colour objects, not as elements. The
  // pointer is tested for null in the same way before its value is read.
  TdxSkinColor* Color = GetSkinInfo()->ScreenTipTitleItem;
  return Color ? Color->Value() : inherited::ScreenTipGetTitleTextColor();
}

TColor TdxSkinLookAndFeelPainter::ScreenTipGetDescriptionTextColor() {
  TdxSkinColor* Color = GetSkinInfo()->ScreenTipItem;
  return Color ? Color->Value() : inherited::ScreenTipGetDescriptionTextColor();
}

// ---------------------------------------------------------------------------
// Print preview
TRect TdxSkinLookAndFeelPainter::PrintPreviewPageBordersWidth() {
  TdxSkinElement* Element = GetSkinInfo()->PrintingPageBorder;
  // These widths come from the element that DrawPrintPreviewPageBackground draws around the page.
  // Layout and drawing have to use the same one, or the frame would not meet the page.
  return Element ? Element->ContentOffset()->Rect() : inherited::PrintPreviewPageBordersWidth();
}

void TdxSkinLookAndFeelPainter::DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R) {
  TdxSkinElement* Element = GetSkinInfo()->PrintingPreviewBackground;
  if (!Element) {
    inherited::DrawPrintPreviewBackground(ACanvas, R);
    return;
  }
  // The cache is switched on before the draw so that this draw can already use it. It is not
  // switched off afterwards, so the element keeps the setting.
  Element->SetUseCache(true);
  Element->Draw(ACanvas->Handle(), R);
}

void TdxSkinLookAndFeelPainter::DrawPrintPreviewPageBackground(TcxCanvas* ACanvas, const TRect& ABorderRect,
                                                               const TRect& AContentRect, bool ASelected,
                                                               bool ADrawContent) {
  TdxSkinElement* Element = GetSkinInfo()->PrintingPageBorder;
  if (!Element) {
    inherited::DrawPrintPreviewPageBackground(ACanvas, ABorderRect, AContentRect, ASelected, ADrawContent);
    return;
  }
  // The order inside matters. The page is filled first, then its area is taken out of the clip,
  // and only then is the border drawn, so the element cannot paint over the page. Excluding the
  // area first would also block the fill. The saved clip returns at the end.
  cxWithSavedClip(ACanvas, [&] {
    // Without ADrawContent the page area is left untouched: the fill is skipped, and the exclusion
    // still keeps the border out of it.
    if (ADrawContent) ACanvas->FillRect(AContentRect, TColor(0xFFFFFF));
    ACanvas->ExcludeClipRect(AContentRect);
    Element->Draw(ACanvas->Handle(), ABorderRect, 0, ASelected ? esActive : esNormal);
  });
}
