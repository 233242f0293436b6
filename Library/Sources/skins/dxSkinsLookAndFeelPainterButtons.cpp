// Push buttons of the skin painter: the element by button part, the caption
// inside the element's content offset, and the button text colours.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// Paints and measures buttons, check marks, toggle switches and navigator parts from elements held
// by GetSkinInfo(), and turns to the inherited painter where the needed element is missing.
// Painting and measuring methods mostly read the same element, so a change of element in one
// usually has to be made in its partner too. Button states pass through ButtonStateToSkinState on
// the way to an element, while checked or expanded mostly selects the image index. DrawButton
// paints the element first and then the caption, taking its place from ButtonTextRect and its
// default colour from ButtonSymbolColor.
void TdxSkinLookAndFeelPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                           TcxButtonState AState, bool ADrawBorder, TColor AColor,
                                           TColor ATextColor, bool AWordWrap, bool /*AIsToolButton*/,
                                           TcxButtonPart APart) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element = Info->ButtonElements;
  // The plain button element is the default, so parts other than the two drop-down halves use it.
  // If a half's element is null, the pointer stays null and the fallback below runs, even when the
  // skin has a plain button.
  if (APart == cxbpDropDownLeftPart)
    Element = Info->DropDownButtonLeft;
  else if (APart == cxbpDropDownRightPart)
    Element = Info->DropDownButtonRight;
  if (!Element) {
    // Without a skin the part cannot be drawn alone: the whole button stands in.
    inherited::DrawButton(ACanvas, R, ACaption, AState, ADrawBorder, AColor, ATextColor, AWordWrap, false,
                          cxbpButton);
    return;
  }
  Element->Draw(ACanvas->Handle(), R, 0, ButtonStateToSkinState(AState));
  // Leaving here keeps the canvas font and brush untouched for buttons without text.
  if (ACaption.empty()) return;
  // A colour given by the caller wins in every state, disabled included. Only clDefault asks the
  // skin.
  const TColor TextColor = ATextColor == clDefault ? ButtonSymbolColor(AState, clDefault) : ATextColor;
  ACanvas->Font()->SetColor(TextColor);
  // A clear brush keeps the text output from filling its background over the image just drawn.
  ACanvas->Brush()->SetStyle(bsClear);
  // The canvas's disabled text is etched in system colours over a second
  // copy one pixel off; a skin that names its disabled text colour gets the
  // caption once, in that colour.
  ACanvas->DrawTexT(ACaption, ButtonTextRect(Element, R, AState),
                    cxAlignHCenter | cxAlignVCenter | cxShowPrefix | (AWordWrap ? cxWordBreak : cxSingleLine),
                    AState != cxbsDisabled || cxColorIsValid(TextColor));
  // The style is set to solid rather than restored to what it was, and the font keeps the caption
  // colour. Callers that need other settings must set them again.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Odd text areas lose their bottom pixel, and areas below 18 pixels start one
// higher so short captions sit visually centred on the skin's images.
TRect TdxSkinLookAndFeelPainter::ButtonTextRect(TdxSkinElement* AElement, const TRect& R, TcxButtonState AState) {
  // With a content area from 3 to 20 the height is 17: the bottom moves to 19, leaving 16, which
  // is below 18, so the top moves to 2. The result runs from 2 to 19.
  TRect Result = cxRectContent(R, AElement->ContentOffset()->Rect());
  if (cxRectHeight(Result) % 2 != 0) --Result.Bottom;
  // The height is measured after the trim above, so the order matters: 19 becomes 18 and keeps its
  // top, while 17 becomes 16 and is raised.
  if (cxRectHeight(Result) < 18) --Result.Top;
  // The shift comes last and moves the finished rectangle on both axes without changing its size,
  // so a pressed caption does not wrap differently.
  if (AState == cxbsPressed) Result = cxRectOffset(Result, ButtonTextShift(), ButtonTextShift());
  return Result;
}

Integer TdxSkinLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) {
  // A skinned button reports no border of its own; the caption is inset by the element's content
  // offset in ButtonTextRect instead.
  if (GetSkinInfo()->ButtonElements) return 0;
  return inherited::ButtonBorderSize(AState);
}

TColor TdxSkinLookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // This test comes before the disabled colour, so a skin with a disabled colour but no button
  // element still uses the inherited colours. ADefaultColor is used only on this path.
  if (!Info->ButtonElements) return inherited::ButtonSymbolColor(AState, ADefaultColor);
  // The skin's own disabled text colour wins whatever it holds, clDefault too.
  if (AState == cxbsDisabled && Info->ButtonDisabled) return Info->ButtonDisabled->Value();
  return Info->ButtonElements->GetTextColor(AState);
}

TColor TdxSkinLookAndFeelPainter::ButtonDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor) {
  TdxSkinElement* Element = GetSkinInfo()->ButtonElements;
  if (Element) {
    // The description colour is looked up under its own name in the button element. If there is no
    // element or the colour is not valid, the caller's default is returned, and the inherited
    // method is not asked.
    const TColor Result = Element->GetTextColor(AState, u"Description");
    if (cxColorIsValid(Result)) return Result;
  }
  return ADefaultColor;
}

Integer TdxSkinLookAndFeelPainter::GetDropDownButtonRightPartSize() {
  TdxSkinElement* Element = GetSkinInfo()->DropDownButtonRight;
  // A width of zero counts as not set, so the right part does not collapse to nothing.
  if (Element && Element->MinSize()->Width() > 0) return Element->MinSize()->Width();
  return inherited::GetDropDownButtonRightPartSize();
}

// ---------------------------------------------------------------------------
// Small buttons drawn straight from their elements
void TdxSkinLookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) {
  // The state stays normal throughout; image 1 shows the expanded button and image 0 the collapsed
  // one. AColor matters only without a skin element.
  if (!DrawSkinElement(GetSkinInfo()->ExpandButton, ACanvas, R, esNormal, AExpanded ? 1 : 0))
    inherited::DrawExpandButton(ACanvas, R, AExpanded, AColor);
}

Integer TdxSkinLookAndFeelPainter::ExpandButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->ExpandButton;
  // One number stands for the whole button, and it is the element's height; its width is not
  // considered.
  return Element ? Element->Size().cy : inherited::ExpandButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  // Small buttons borrow the page control's header button, so changing that element in a skin
  // changes both.
  if (!DrawSkinElement(GetSkinInfo()->PageControlHeaderButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawSmallButton(ACanvas, R, AState);
}

void TdxSkinLookAndFeelPainter::DrawSmallCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->PageControlCloseButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawSmallCloseButton(ACanvas, R, AState);
}

void TdxSkinLookAndFeelPainter::DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->BackButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawBackButton(ACanvas, R, AState);
}

TSize TdxSkinLookAndFeelPainter::GetBackButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->BackButton;
  // This takes the element's minimum size, whereas the zoom buttons below report the element's
  // Size().
  return Element ? Element->MinSize()->Size() : inherited::GetBackButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->ZoomInButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawZoomInButton(ACanvas, R, AState);
}

void TdxSkinLookAndFeelPainter::DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->ZoomOutButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawZoomOutButton(ACanvas, R, AState);
}

TSize TdxSkinLookAndFeelPainter::GetZoomInButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->ZoomInButton;
  return Element ? Element->Size() : inherited::GetZoomInButtonSize();
}

TSize TdxSkinLookAndFeelPainter::GetZoomOutButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->ZoomOutButton;
  return Element ? Element->Size() : inherited::GetZoomOutButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                      TColor ABorderColor, TColor AColor) {
  // Shares the element and image order of DrawExpandButton, so both look alike under a skin. The
  // two colours serve only the inherited painter.
  if (!DrawSkinElement(GetSkinInfo()->ExpandButton, ACanvas, R, esNormal, AExpanded ? 1 : 0))
    inherited::DrawSmallExpandButton(ACanvas, R, AExpanded, ABorderColor, AColor);
}

void TdxSkinLookAndFeelPainter::DrawSliderButton(TcxCanvas* ACanvas, const TRect& ARect, TcxArrowDirection ADirection,
                                                 TcxButtonState AState) {
  // There is a separate element for each arrow direction, so a skin may supply some arrows and
  // leave the others to the inherited painter.
  if (!DrawSkinElement(GetSkinInfo()->SliderArrow[ADirection], ACanvas, ARect, ButtonStateToSkinState(AState)))
    inherited::DrawSliderButton(ACanvas, ARect, ADirection, AState);
}

TSize TdxSkinLookAndFeelPainter::SliderButtonSize(TcxArrowDirection ADirection) {
  TdxSkinElement* Element = GetSkinInfo()->SliderArrow[ADirection];
  return Element ? Element->Size() : inherited::SliderButtonSize(ADirection);
}

void TdxSkinLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                    TColor ABackgroundColor) {
  if (!DrawSkinElement(GetSkinInfo()->NavigatorButton, ACanvas, R, ButtonStateToSkinState(AState)))
    inherited::DrawNavigatorButton(ACanvas, R, AState, ABackgroundColor);
}

TSize TdxSkinLookAndFeelPainter::RadioButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->RadioGroupButton;
  // DrawRadioButton builds its rectangle from this same size, so layout and painting agree.
  return Element ? Element->Size() : inherited::RadioButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawExpandButtonEx(TcxCanvas* ACanvas, const TRect& R, TcxButtonState, bool AExpanded,
                                                   TcxRotationAngle) {
  // The button state and the rotation angle are dropped. Going through DrawExpandButton reuses its
  // element choice and its fallback, with clDefault as the colour for the latter.
  DrawExpandButton(ACanvas, R, AExpanded, clDefault);
}

TSize TdxSkinLookAndFeelPainter::DoGetSmallCloseButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->PageControlCloseButton;
  return Element ? Element->MinSize()->Size() : inherited::DoGetSmallCloseButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawImageZoomInButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState) {
  // Zooming in uses the right slider arrow and zooming out the left one, so these buttons follow
  // the skin's slider elements and not ZoomInButton or ZoomOutButton.
  if (!DrawSkinElement(GetSkinInfo()->SliderArrow[adRight], ACanvas, ARect, ButtonStateToSkinState(AState)))
    inherited::DrawImageZoomInButton(ACanvas, ARect, AState);
}

void TdxSkinLookAndFeelPainter::DrawImageZoomOutButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->SliderArrow[adLeft], ACanvas, ARect, ButtonStateToSkinState(AState)))
    inherited::DrawImageZoomOutButton(ACanvas, ARect, AState);
}

TSize TdxSkinLookAndFeelPainter::GetImageZoomInButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->SliderArrow[adRight];
  // Without the element, the size comes from the inherited slider button for the same direction,
  // not from an inherited method of this name.
  return Element ? Element->Size() : inherited::SliderButtonSize(adRight);
}

TSize TdxSkinLookAndFeelPainter::GetImageZoomOutButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->SliderArrow[adLeft];
  return Element ? Element->Size() : inherited::SliderButtonSize(adLeft);
}

// ---------------------------------------------------------------------------
// Check boxes, radio buttons and toggle switches
void TdxSkinLookAndFeelPainter::DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                TcxCheckBoxState ACheckState) {
  // The check state's numeric value is the image index, so the element's images must stand in the
  // order of the TcxCheckBoxState values. The button state is passed separately.
  if (!DrawSkinElement(GetSkinInfo()->CheckboxElement, ACanvas, R, ButtonStateToSkinState(AState),
                       Integer(ACheckState)))
    inherited::DrawCheckButton(ACanvas, R, AState, ACheckState);
}

TSize TdxSkinLookAndFeelPainter::CheckButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->CheckboxElement;
  return Element ? Element->Size() : inherited::CheckButtonSize();
}

void TdxSkinLookAndFeelPainter::DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y, TcxButtonState AButtonState,
                                                bool AChecked, bool AFocused, TColor ABrushColor, bool AIsDesigning) {
  TdxSkinElement* Element = GetSkinInfo()->RadioGroupButton;
  if (!Element) {
    inherited::DrawRadioButton(ACanvas, X, Y, AButtonState, AChecked, AFocused, ABrushColor, AIsDesigning);
    return;
  }
  // The caller gives only the top left corner. The element's own size completes the rectangle, so
  // the image is drawn unscaled.
  const TSize Size = Element->Size();
  const TRect R = cxRectBounds(X, Y, Size.cx, Size.cy);
  // The fill must come before the element, which would otherwise be covered. clDefault means no
  // fill, leaving what is already on the canvas behind the button.
  if (ABrushColor != clDefault) ACanvas->FillRect(R, ABrushColor);
  Element->Draw(ACanvas->Handle(), R, AChecked ? 1 : 0, ButtonStateToSkinState(AButtonState));
}

void TdxSkinLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                      bool AChecked) {
  // Hot and pressed are not told apart here: a checked switch under the mouse is esActive, an
  // unchecked pressed one esNormal. Disabled is applied last and replaces either, so both
  // positions share one disabled look.
  TdxSkinElementState State = AChecked ? esActive : esNormal;
  if (AState == cxbsDisabled) State = esDisabled;
  if (!DrawSkinElement(GetSkinInfo()->ToggleSwitch, ACanvas, ABounds, State, 1))
    inherited::DrawToggleSwitchState(ACanvas, ABounds, AState, AChecked);
}

// The thumb belongs to the switch: a skin without the switch draws neither.
void TdxSkinLookAndFeelPainter::DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->ToggleSwitch) {
    inherited::DrawToggleSwitchThumb(ACanvas, ABounds, AState);
    return;
  }
  // The result is ignored on purpose of the rule above: when the switch exists but the thumb does
  // not, no inherited thumb is painted over the skinned switch.
  DrawSkinElement(Info->ToggleSwitchThumb, ACanvas, ABounds, ButtonStateToSkinState(AState));
}

Integer TdxSkinLookAndFeelPainter::GetToggleSwitchThumbPercentsWidth() {
  TdxSkinElement* Element = GetSkinInfo()->ToggleSwitchThumb;
  // This depends on the thumb element alone, while DrawToggleSwitchThumb decides by the switch
  // element.
  return Element ? Element->MinSize()->Width() : inherited::GetToggleSwitchThumbPercentsWidth();
}

// ---------------------------------------------------------------------------
// Data navigator
void TdxSkinLookAndFeelPainter::DrawNavigatorBorder(TcxCanvas* ACanvas, const TRect& R, bool ASelected) {
  TdxSkinColor* Color = GetSkinInfo()->ContainerBorderColor;
  if (!Color) {
    inherited::DrawNavigatorBorder(ACanvas, R, ASelected);
    return;
  }
  TdxGPPaintCanvas* GP = dxGPPaintCanvas();
  // BeginPaint must be matched by EndPaint on every way out, so the handler below ends the
  // painting before passing the exception on.
  GP->BeginPaint(ACanvas->Handle(), R);
  try {
    // The clNone fill leaves the inside of the rectangle as it was, so only the outline is drawn.
    // ASelected makes no difference here.
    GP->Rectangle(R, Color->Value(), clNone, 1, psSolid, 255, 0);
  } catch (...) {
    GP->EndPaint();
    throw;
  }
  GP->EndPaint();
}

// Indexes past the horizontal glyphs reach the vertical ones; disabled
// glyphs are greyed in a bitmap of their own and blended in.
void TdxSkinLookAndFeelPainter::DrawNavigatorButtonGlyph(TcxCanvas* ACanvas, TCustomImageList* AImageList,
                                                         TImageIndex AImageIndex, const TRect& AGlyphRect,
                                                         bool AEnabled, bool AUserGlyphs) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // Both glyph sets must be present, because the index may lead into either one. User glyphs come
  // from AImageList, which only the inherited painter receives.
  if (!Info->NavigatorGlyphs || !Info->NavigatorGlyphsVert || AUserGlyphs) {
    inherited::DrawNavigatorButtonGlyph(ACanvas, AImageList, AImageIndex, AGlyphRect, AEnabled, AUserGlyphs);
    return;
  }
  // Stops before a bitmap of zero width or height would be created for a disabled glyph.
  if (cxRectIsEmpty(AGlyphRect)) return;
  TdxSkinElement* Element = Info->NavigatorGlyphs;
  Integer Index = AImageIndex;
  // If the horizontal element holds 10 images, index 9 is its last one, index 10 becomes image 0
  // of the vertical element and index 12 becomes image 2.
  if (Index >= Element->ImageCount()) {
    Index -= Element->ImageCount();
    Element = Info->NavigatorGlyphsVert;
  }
  if (AEnabled) {
    Element->Draw(ACanvas->Handle(), AGlyphRect, Index, esNormal);
    return;
  }
  // Greying changes the whole bitmap, so working on a separate one leaves the button already on
  // the canvas alone. TOwned releases it on return and on an exception.
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(cxRectWidth(AGlyphRect), cxRectHeight(AGlyphRect), true));
  // The glyph is drawn in its normal state, since the disabled look comes from
  // dxSkinElementMakeDisable and not from an esDisabled image.
  Element->Draw(Bitmap->Canvas()->Handle(), Bitmap->ClientRect(), Index, esNormal);
  dxSkinElementMakeDisable(Bitmap.get());
  cxAlphaBlend(ACanvas->Handle(), Bitmap.get(), AGlyphRect, Bitmap->ClientRect(), false, 255);
}

// The answer is fixed and does not depend on whether the skin has navigator elements.
bool TdxSkinLookAndFeelPainter::NavigatorBorderOverlap() { return false; }

TRect TdxSkinLookAndFeelPainter::NavigatorButtonGlyphPadding() {
  TdxSkinElement* Element = GetSkinInfo()->NavigatorButton;
  return Element ? Element->ContentOffset()->Rect() : inherited::NavigatorButtonGlyphPadding();
}

TSize TdxSkinLookAndFeelPainter::NavigatorButtonGlyphSize() {
  TdxSkinElement* Element = GetSkinInfo()->NavigatorGlyphs;
  // The size of the horizontal glyphs is reported for the vertical ones as well.
  // NavigatorGlyphsVert is not checked, although DrawNavigatorButtonGlyph needs both sets before
  // it uses the skin.
  return Element ? Element->Size() : inherited::NavigatorButtonGlyphSize();
}

// Glyphs stay in place when pressed, unlike button captions, which ButtonTextRect shifts.
TPoint TdxSkinLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return TPoint{0, 0}; }

TColor TdxSkinLookAndFeelPainter::NavigatorButtonTextColor(TcxButtonState AState) {
  TdxSkinElement* Element = GetSkinInfo()->NavigatorButton;
  if (Element) {
    const TColor Result = Element->GetTextColor(AState);
    // Only clDefault counts as not set and leads to the inherited colour; other values are
    // returned as they are. ButtonDescriptionTextColor uses cxColorIsValid for its test instead.
    if (Result != clDefault) return Result;
  }
  return inherited::NavigatorButtonTextColor(AState);
}
