// Group boxes, panels, label lines and separators of the skin painter.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

// ---------------------------------------------------------------------------
// Label lines and separators
void TdxSkinLookAndFeelPainter::DrawLabelLine(TcxCanvas* ACanvas, const TRect& R, TColor AOuterColor,
                                              TColor AInnerColor, bool AIsVertical) {
  if (!DrawSkinElement(GetSkinInfo()->LabelLine[AIsVertical], ACanvas, R))
    inherited::DrawLabelLine(ACanvas, R, AOuterColor, AInnerColor, AIsVertical);
}

Integer TdxSkinLookAndFeelPainter::LabelLineHeight() {
  TdxSkinElement* Element = GetSkinInfo()->LabelLine[false];
  return Element ? Element->MinSize()->Height() : inherited::LabelLineHeight();
}

Integer TdxSkinLookAndFeelPainter::SeparatorSize() { return LabelLineHeight(); }

void TdxSkinLookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  DrawLabelLine(ACanvas, R, clDefault, clDefault, AIsVertical);
}

// ---------------------------------------------------------------------------
// Group boxes
TRect TdxSkinLookAndFeelPainter::GroupBoxBorderSize(bool ACaption, TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element =
      ACaption ? Info->GroupBoxCaptionElements[ACaptionPosition] : Info->GroupBoxElements[ACaptionPosition];
  return Element ? Element->ContentOffset()->Rect() : inherited::GroupBoxBorderSize(ACaption, ACaptionPosition);
}

Integer TdxSkinLookAndFeelPainter::GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinIntegerProperty* Size = GetSkinInfo()->GroupBoxCaptionTailSizes[ACaptionPosition];
  return Size ? Size->Value() : inherited::GroupBoxCaptionTailSize(ACaptionPosition);
}

TColor TdxSkinLookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) {
  if (ACaptionPosition == cxgpCenter) return PanelTextColor();
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  return Element ? Element->TextColor() : inherited::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

bool TdxSkinLookAndFeelPainter::IsGroupBoxCaptionTextDrawnOverBorder(TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  return Element ? cxColorIsValid(Element->Color()) : inherited::IsGroupBoxCaptionTextDrawnOverBorder(ACaptionPosition);
}

bool TdxSkinLookAndFeelPainter::IsGroupBoxTransparent(bool AIsCaption, TcxGroupBoxCaptionPosition ACaptionPosition) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element =
      AIsCaption ? Info->GroupBoxCaptionElements[ACaptionPosition] : Info->GroupBoxElements[ACaptionPosition];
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
  if (!Frame || !Info->GroupBoxClient) {
    inherited::DrawGroupBoxContent(ACanvas, ABorderRect, ACaptionPosition, ABorders);
    return;
  }
  if (cxRectIsEmpty(ABorderRect)) return;
  const TRect Widths = GetSkinElementBordersWidth(Frame);
  TRect Client = ABorderRect;
  if (ABorders.Contains(bLeft)) Client.Left += Widths.Left;
  if (ABorders.Contains(bTop)) Client.Top += Widths.Top;
  if (ABorders.Contains(bRight)) Client.Right -= Widths.Right;
  if (ABorders.Contains(bBottom)) Client.Bottom -= Widths.Bottom;
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(ABorderRect);
    Info->GroupBoxClient->Draw(ACanvas->Handle(), Client);
    ACanvas->ExcludeClipRect(Client);
    Frame->Draw(ACanvas->Handle(), ABorderRect);
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

void TdxSkinLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool,
                                                  TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders) {
  DrawGroupBoxContent(ACanvas, R, ACaptionPosition, ABorders);
}

void TdxSkinLookAndFeelPainter::DrawGroupBoxBackground(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect) {
  if (!DrawSkinElement(GetSkinInfo()->GroupBoxClient, ACanvas, ARect))
    inherited::DrawGroupBoxBackground(ACanvas, ABounds, ARect);
}

// ---------------------------------------------------------------------------
// Panels
void TdxSkinLookAndFeelPainter::DrawPanelContent(TcxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder) {
  if (!GetSkinInfo()->GroupBoxClient) {
    inherited::DrawPanelContent(ACanvas, ABorderRect, ABorder);
    return;
  }
  DrawSkinElement(GetSkinInfo()->GroupBoxClient, ACanvas, ABorderRect);
  if (ABorder) DrawPanelBorders(ACanvas, ABorderRect);
}

void TdxSkinLookAndFeelPainter::DrawPanelBorders(TcxCanvas* ACanvas, const TRect& ABorderRect) {
  TdxSkinElement* Element = GetSkinInfo()->GroupBoxElements[cxgpCenter];
  if (!Element) {
    inherited::DrawPanelBorders(ACanvas, ABorderRect);
    return;
  }
  ACanvas->SaveClipRegion();
  try {
    ACanvas->ExcludeClipRect(cxRectContent(ABorderRect, Element->ContentOffset()->Rect()));
    Element->Draw(ACanvas->Handle(), ABorderRect);
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}
