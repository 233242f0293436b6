// Edit and container borders and the buttons inside edits.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// ---------------------------------------------------------------------------
// Borders
void TdxSkinLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  TdxSkinColor* Color = GetSkinInfo()->ContainerBorderColor;
  if (!Color) {
    inherited::DrawBorder(ACanvas, R);
    return;
  }
  ACanvas->FrameRect(R, Color->Value());
}

// Skinned containers always have a plain frame, whatever style was asked for.
void TdxSkinLookAndFeelPainter::DrawContainerBorder(TcxCanvas* ACanvas, const TRect& R, TcxContainerBorderStyle,
                                                    Integer AWidth, TColor AColor, TcxBorders ABorders) {
  TcxCustomLookAndFeelPainter::DrawContainerBorder(ACanvas, R, cbsSingle, AWidth, AColor, ABorders);
}

Integer TdxSkinLookAndFeelPainter::GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  if (ABorderStyle == cbsNone) return inherited::GetContainerBorderWidth(ABorderStyle);
  return ABorderStyle == cbsThick ? 2 : 1;
}

void TdxSkinLookAndFeelPainter::DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle,
                                                          bool) {
  ACanvas->FrameRect(R, GetContainerBorderColor(false));
  R = cxRectInflate(R, -1, -1);
}

Integer TdxSkinLookAndFeelPainter::GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle) { return 1; }
Integer TdxSkinLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle) { return 2; }

// ---------------------------------------------------------------------------
// Edit buttons
TdxSkinElement* TdxSkinLookAndFeelPainter::EditButtonElement(TcxEditBtnKind AButtonKind) {
  return GetSkinInfo()->EditButtonElements[AButtonKind == cxbkCloseBtn];
}

// Merged borders reach one pixel past R; the clip cuts them at R so the
// neighbouring button and the edit's border overlap them.
void TdxSkinLookAndFeelPainter::DrawEditorButton(TcxCanvas* ACanvas, const TRect& ARect, TcxEditBtnKind AButtonKind,
                                                 TcxButtonState AState, TcxEditBtnPosition APosition) {
  TdxSkinElement* Element = EditButtonElement(AButtonKind);
  if (!Element) {
    inherited::DrawEditorButton(ACanvas, ARect, AButtonKind, AState, APosition);
    return;
  }
  TRect R = ARect;
  EditButtonAdjustRect(R, APosition);
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(ARect);
    Element->Draw(ACanvas->Handle(), R, 0, ButtonStateToSkinState(AState));
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

void TdxSkinLookAndFeelPainter::DrawEditorButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                                      TcxEditBtnKind AButtonKind, TcxButtonState AState,
                                                      TcxEditBtnPosition APosition) {
  TdxSkinElement* Element = EditButtonElement(AButtonKind);
  if (!Element) return;
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(ARect);
    TRect R = ARect;
    EditButtonAdjustRect(R, APosition);
    const TRect GlyphRect = EditButtonGlyphRect(Element, R, APosition);
    if (AButtonKind == cxbkEllipsisBtn)
      DrawEllipsisDots(ACanvas, GlyphRect, EllipsisColor(Element, AState));
    else if (TdxSkinElement* Glyph = GetSkinInfo()->EditButtonGlyphs[AButtonKind])
      Glyph->Glyph()->Draw(ACanvas->Handle(), GlyphRect, 0, ButtonStateToSkinState(AState));
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

// With merged borders the outer side keeps one pixel instead of its offset.
TRect TdxSkinLookAndFeelPainter::EditButtonGlyphRect(TdxSkinElement* AElement, const TRect& R,
                                                     TcxEditBtnPosition APosition) {
  const TRect Offset = AElement->ContentOffset()->Rect();
  TRect Result = cxRectContent(R, Offset);
  if (GetSkinInfo()->EditButtonMergeBorders) {
    if (APosition == cxbpRight)
      Result.Right += Offset.Right - 1;
    else
      Result.Left += 1 - Offset.Left;
  }
  return Result;
}

TColor TdxSkinLookAndFeelPainter::EllipsisColor(TdxSkinElement* AElement, TcxButtonState AState) {
  if (AState == cxbsDisabled) {
    auto* Disabled = dynamic_cast<TdxSkinColor*>(AElement->GetPropertyByName(u"DisabledText"));
    if (Disabled && Disabled->Value() != clDefault) return Disabled->Value();
  }
  return AElement->TextColor();
}

void TdxSkinLookAndFeelPainter::DrawEllipsisDots(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  const Integer S = cxRectWidth(R) > 11 ? 2 : 1;
  const Integer Left = R.Left + (cxRectWidth(R) - (3 * S + 4)) / 2;
  const Integer Top = R.Top + (cxRectHeight(R) - S) / 2;
  for (Integer I = 0; I < 3; ++I) {
    const Integer X = Left + I * (S + 2);
    ACanvas->FillRect(TRect{X, Top, X + S, Top + S}, AColor);
  }
}

TSize TdxSkinLookAndFeelPainter::EditButtonSize() {
  TdxSkinElement* Element = GetSkinInfo()->EditButtonElements[false];
  return Element ? Element->Size() : inherited::EditButtonSize();
}

TColor TdxSkinLookAndFeelPainter::EditButtonTextColor() {
  TdxSkinElement* Element = GetSkinInfo()->EditButtonElements[false];
  return Element ? Element->TextColor() : inherited::EditButtonTextColor();
}

Integer TdxSkinLookAndFeelPainter::EditButtonTextOffset() { return 1; }
