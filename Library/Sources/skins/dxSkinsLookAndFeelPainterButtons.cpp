// Push buttons of the skin painter: the element by button part, the caption
// inside the element's content offset, and the button text colours.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

void TdxSkinLookAndFeelPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                           TcxButtonState AState, bool ADrawBorder, TColor AColor,
                                           TColor ATextColor, bool AWordWrap, bool /*AIsToolButton*/,
                                           TcxButtonPart APart) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element = Info->ButtonElements;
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
  if (ACaption.empty()) return;
  ACanvas->Font()->SetColor(ATextColor == clDefault ? ButtonSymbolColor(AState, clDefault) : ATextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->DrawTexT(ACaption, ButtonTextRect(Element, R, AState),
                    cxAlignHCenter | cxAlignVCenter | cxShowPrefix | (AWordWrap ? cxWordBreak : cxSingleLine),
                    AState != cxbsDisabled);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Odd text areas lose their bottom pixel, and areas below 18 pixels start one
// higher so short captions sit visually centred on the skin's images.
TRect TdxSkinLookAndFeelPainter::ButtonTextRect(TdxSkinElement* AElement, const TRect& R, TcxButtonState AState) {
  TRect Result = cxRectContent(R, AElement->ContentOffset()->Rect());
  if (cxRectHeight(Result) % 2 != 0) --Result.Bottom;
  if (cxRectHeight(Result) < 18) --Result.Top;
  if (AState == cxbsPressed) Result = cxRectOffset(Result, ButtonTextShift(), ButtonTextShift());
  return Result;
}

Integer TdxSkinLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) {
  if (GetSkinInfo()->ButtonElements) return 0;
  return inherited::ButtonBorderSize(AState);
}

TColor TdxSkinLookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->ButtonElements) return inherited::ButtonSymbolColor(AState, ADefaultColor);
  // The skin's own disabled text colour wins whatever it holds, clDefault too.
  if (AState == cxbsDisabled && Info->ButtonDisabled) return Info->ButtonDisabled->Value();
  return Info->ButtonElements->GetTextColor(AState);
}

TColor TdxSkinLookAndFeelPainter::ButtonDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor) {
  TdxSkinElement* Element = GetSkinInfo()->ButtonElements;
  if (Element) {
    const TColor Result = Element->GetTextColor(AState, u"Description");
    if (cxColorIsValid(Result)) return Result;
  }
  return ADefaultColor;
}

Integer TdxSkinLookAndFeelPainter::GetDropDownButtonRightPartSize() {
  TdxSkinElement* Element = GetSkinInfo()->DropDownButtonRight;
  if (Element && Element->MinSize()->Width() > 0) return Element->MinSize()->Width();
  return inherited::GetDropDownButtonRightPartSize();
}
