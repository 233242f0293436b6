// Edit and container borders, the buttons inside edits, the drop-down list
// box, the breadcrumb edit and the clock of the time editors.
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------
// Borders
void TdxSkinLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  // Here a missing colour hands the whole drawing to the inherited painter, not just the choice of
  // colour. A colour that is present is used without checking its value.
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
  // Naming the class calls its version directly instead of dispatching virtually. Only the style
  // is replaced: width, colour and the set of sides stay as the caller gave them.
  TcxCustomLookAndFeelPainter::DrawContainerBorder(ACanvas, R, cbsSingle, AWidth, AColor, ABorders);
}

Integer TdxSkinLookAndFeelPainter::GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  // The width still follows the requested style although DrawContainerBorder draws every style as
  // cbsSingle. A thick border takes 2 pixels, and any other style except none takes 1.
  if (ABorderStyle == cbsNone) return inherited::GetContainerBorderWidth(ABorderStyle);
  return ABorderStyle == cbsThick ? 2 : 1;
}

void TdxSkinLookAndFeelPainter::DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle,
                                                          bool) {
  ACanvas->FrameRect(R, GetContainerBorderColor(false));
  // R is also an output: the caller gets back the area inside the frame, so the frame must be
  // drawn first. For example {0, 0, 100, 50} becomes {1, 1, 99, 49}, which matches the width of 1
  // reported by GetEditPopupWindowBorderWidth.
  R = cxRectInflate(R, -1, -1);
}

Integer TdxSkinLookAndFeelPainter::GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle) { return 1; }
Integer TdxSkinLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle) { return 2; }

// ---------------------------------------------------------------------------
// Edit buttons
TdxSkinElement* TdxSkinLookAndFeelPainter::EditButtonElement(TcxEditBtnKind AButtonKind) {
  // The comparison serves as the index: the close button has the entry at true, and all other
  // kinds share the one at false. The result can be null, so callers must test it.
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
  // The working copy is adjusted for merged borders while ARect stays as given, because the clip
  // below needs the original bounds.
  TRect R = ARect;
  EditButtonAdjustRect(R, APosition);
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    Element->Draw(ACanvas->Handle(), R, 0, ButtonStateToSkinState(AState));
  });
}

void TdxSkinLookAndFeelPainter::DrawEditorButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                                      TcxEditBtnKind AButtonKind, TcxButtonState AState,
                                                      TcxEditBtnPosition APosition) {
  TdxSkinElement* Element = EditButtonElement(AButtonKind);
  // Without an element nothing is drawn here, and the inherited painter is not called, unlike in
  // DrawEditorButton.
  if (!Element) return;
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    TRect R = ARect;
    // The glyph is placed from the same adjusted rectangle that DrawEditorButton paints into. If
    // one of the two changes its adjustment alone, the glyph moves off centre in the button.
    EditButtonAdjustRect(R, APosition);
    const TRect GlyphRect = EditButtonGlyphRect(Element, R, APosition);
    // The ellipsis is drawn as dots in code and so does not need a glyph from the skin. For other
    // kinds a missing glyph simply leaves the button face bare.
    if (AButtonKind == cxbkEllipsisBtn)
      DrawEllipsisDots(ACanvas, GlyphRect, EllipsisColor(Element, AState));
    else if (TdxSkinElement* Glyph = GetSkinInfo()->EditButtonGlyphs[AButtonKind])
      Glyph->Glyph()->Draw(ACanvas->Handle(), GlyphRect, 0, ButtonStateToSkinState(AState));
  });
}

// With merged borders the outer side keeps one pixel instead of its offset.
TRect TdxSkinLookAndFeelPainter::EditButtonGlyphRect(TdxSkinElement* AElement, const TRect& R,
                                                     TcxEditBtnPosition APosition) {
  const TRect Offset = AElement->ContentOffset()->Rect();
  TRect Result = cxRectContent(R, Offset);
  if (GetSkinInfo()->EditButtonMergeBorders) {
    // Take R from 0 to 20 with offsets 3 on the left and 4 on the right, which leaves 3 to 16. A
    // button on the right gets its right edge moved by 4 - 1 to 19. On the other side the left
    // edge moves by 1 - 3 to 1. The opposite edge keeps its full offset in both cases.
    if (APosition == cxbpRight)
      Result.Right += Offset.Right - 1;
    else
      Result.Left += 1 - Offset.Left;
  }
  return Result;
}

TColor TdxSkinLookAndFeelPainter::EllipsisColor(TdxSkinElement* AElement, TcxButtonState AState) {
  if (AState == cxbsDisabled) {
    // The cast yields null both for a missing property and for one of another type, so either
    // falls through to the element's text colour, as does a stored clDefault.
    auto* Disabled = dynamic_cast<TdxSkinColor*>(AElement->GetPropertyByName(u"DisabledText"));
    if (Disabled && Disabled->Value() != clDefault) return Disabled->Value();
  }
  return AElement->TextColor();
}

void TdxSkinLookAndFeelPainter::DrawEllipsisDots(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  // Three dots of size S with two gaps of 2 take 3 * S + 4 pixels, which is 10 for the large dots
  // and 7 for the small ones. In a 16 by 16 rectangle S is 2, the row starts 3 pixels in, the dots
  // begin at 3, 7 and 11, and their top is at 7.
  const Integer S = cxRectWidth(R) > 11 ? 2 : 1;
  const Integer Left = R.Left + (cxRectWidth(R) - (3 * S + 4)) / 2;
  const Integer Top = R.Top + (cxRectHeight(R) - S) / 2;
  for (Integer I = 0; I < 3; ++I) {
    const Integer X = Left + I * (S + 2);
    ACanvas->FillRect(TRect{X, Top, X + S, Top + S}, AColor);
  }
}

TSize TdxSkinLookAndFeelPainter::EditButtonSize() {
  // Size and text colour come from the shared entry, so the close button's separate element has no
  // influence on either.
  TdxSkinElement* Element = GetSkinInfo()->EditButtonElements[false];
  return Element ? Element->Size() : inherited::EditButtonSize();
}

TColor TdxSkinLookAndFeelPainter::EditButtonTextColor() {
  TdxSkinElement* Element = GetSkinInfo()->EditButtonElements[false];
  return Element ? Element->TextColor() : inherited::EditButtonTextColor();
}

Integer TdxSkinLookAndFeelPainter::EditButtonTextOffset() { return 1; }

// ---------------------------------------------------------------------------
// Drop-down list box
Integer TdxSkinLookAndFeelPainter::DropDownListBoxBordersSize() { return 2; }

TRect TdxSkinLookAndFeelPainter::DropDownListBoxItemTextOffsets() {
  // The inherited offsets are a lower limit. The selected item's element can only enlarge top and
  // bottom, which leaves its border room above and below the text, and left and right stay as
  // inherited.
  TRect Result = inherited::DropDownListBoxItemTextOffsets();
  if (TdxSkinElement* Element = GetSkinInfo()->PopupMenuLinkSelected) {
    const TRect Offset = Element->ContentOffset()->Rect();
    Result.Top = std::max(Result.Top, Offset.Top);
    Result.Bottom = std::max(Result.Bottom, Offset.Bottom);
  }
  return Result;
}

TRect TdxSkinLookAndFeelPainter::DropDownListBoxItemImageOffsets() {
  // Starting from the text offsets gives image and text the same vertical insets. The side strip
  // then widens just left and right, again by taking the larger value.
  TRect Result = DropDownListBoxItemTextOffsets();
  if (TdxSkinElement* Element = GetSkinInfo()->PopupMenuSideStrip) {
    const TRect Offset = Element->ContentOffset()->Rect();
    Result.Left = std::max(Result.Left, Offset.Left);
    Result.Right = std::max(Result.Right, Offset.Right);
  }
  return Result;
}

TColor TdxSkinLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  TdxSkinElement* Element = GetSkinInfo()->PopupMenu;
  // The popup menu element knows button states, not selection, so a selected item is looked up as
  // hot.
  return Element ? Element->GetTextColor(ASelected ? cxbsHot : cxbsNormal)
                 : inherited::DropDownListBoxItemTextColor(ASelected);
}

Integer TdxSkinLookAndFeelPainter::DropDownListBoxSeparatorSize() {
  TdxSkinElement* Element = GetSkinInfo()->PopupMenuSeparator;
  return Element ? Element->MinSize()->Height() : inherited::DropDownListBoxSeparatorSize();
}

// Without borders only the menu's interior shows: its frame lies outside the
// clip.
void TdxSkinLookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                              bool AHasBorders) {
  TdxSkinElement* Element = GetSkinInfo()->PopupMenu;
  if (!Element) {
    inherited::DrawDropDownListBoxBackground(ACanvas, ARect, AHasBorders);
    return;
  }
  if (AHasBorders) {
    // With borders the element fills ARect as it is, frame included, and needs no clip.
    Element->Draw(ACanvas->Handle(), ARect);
    return;
  }
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    Element->Draw(ACanvas->Handle(), cxRectExclude(ARect, GetSkinElementBordersWidth(Element), {}));
  });
}

void TdxSkinLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  // DrawSkinElement reports whether it painted, and a false result hands the job to the inherited
  // painter. The methods below rely on the same pattern, so that return value must stay reliable
  // or an item is painted twice or not at all.
  if (!DrawSkinElement(GetSkinInfo()->PopupMenuSideStrip, ACanvas, ARect))
    inherited::DrawDropDownListBoxGutterBackground(ACanvas, ARect);
}

void TdxSkinLookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect,
                                                             const TRect& AGutterRect) {
  if (!DrawSkinElement(GetSkinInfo()->PopupMenuLinkSelected, ACanvas, ARect))
    inherited::DrawDropDownListBoxSelection(ACanvas, ARect, AGutterRect);
}

void TdxSkinLookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                             const TRect& AGutterRect) {
  // The line begins 2 pixels to the right of the gutter, so a gutter ending at 24 gives a
  // separator starting at 26. The fallback still receives the full ARect and the gutter, and works
  // out its own position.
  const TRect R{AGutterRect.Right + 2, ARect.Top, ARect.Right, ARect.Bottom};
  if (!DrawSkinElement(GetSkinInfo()->PopupMenuSeparator, ACanvas, R))
    inherited::DrawDropDownListBoxSeparator(ACanvas, ARect, AGutterRect);
}

// ---------------------------------------------------------------------------
// Breadcrumb edit
TColor TdxSkinLookAndFeelPainter::BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState) {
  const TColor Result = BreadcrumbEditStateColor(GetSkinInfo()->BreadcrumbEditBackgroundColors, AState);
  // Only clDefault is replaced, so clNone can reach the caller as a background. The border method
  // below is stricter and accepts nothing but a real colour.
  return Result != clDefault ? Result : inherited::BreadcrumbEditBackgroundColor(AState);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                                          TdxBreadcrumbEditState AState) {
  const TColor Color = BreadcrumbEditBordersColor(AState);
  if (!cxColorIsValid(Color)) {
    inherited::DrawBreadcrumbEditBorders(ACanvas, ARect, ABorders, AState);
    return;
  }
  ACanvas->FrameRect(ARect, Color, 1, ABorders);
}

Integer TdxSkinLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() {
  TdxSkinElement* Element = GetSkinInfo()->BreadcrumbEditButtonsAreaSeparator;
  // The value does more than reserve space: BreadcrumbEditButtonContentOffsets and
  // DrawBreadcrumbEditButton treat a width above 0 as the sign that a separator precedes the first
  // button.
  return Element ? Element->MinSize()->Width() : inherited::BreadcrumbEditButtonAreaSeparatorSize();
}

Integer TdxSkinLookAndFeelPainter::BreadcrumbEditDropDownButtonOriginalWidth() {
  TdxSkinElement* Element = GetSkinInfo()->BreadcrumbEditDropDownButton;
  return Element ? Element->MinSize()->Width() : inherited::BreadcrumbEditDropDownButtonOriginalWidth();
}

TRect TdxSkinLookAndFeelPainter::BreadcrumbEditNodeTextOffsets() {
  TdxSkinElement* Element = GetSkinInfo()->BreadcrumbEditNodeButton;
  return Element ? Element->ContentOffset()->Rect() : inherited::BreadcrumbEditNodeTextOffsets();
}

TRect TdxSkinLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() {
  TdxSkinRectProperty* Padding = GetSkinInfo()->BreadcrumbEditProgressChunkPadding;
  return Padding ? Padding->Value()->Rect() : inherited::BreadcrumbEditProgressChunkPadding();
}

TSize TdxSkinLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() {
  TdxSkinElement* Element = GetSkinInfo()->BreadcrumbEditProgressChunkOverlay;
  return Element ? Element->MinSize()->Size() : inherited::BreadcrumbEditProgressChunkOverlaySize();
}

TRect TdxSkinLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  if (!Info->BreadcrumbEditButton) return inherited::BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
  TRect Result = Info->BreadcrumbEditButton->ContentOffset()->Rect();
  // These offsets must agree with the stretched rectangle in DrawBreadcrumbEditButton. There the
  // right border is pushed out until 1 pixel remains, and the left one too for the first button
  // after a separator. Other buttons keep their full left offset. AIsLast plays a part only in the
  // inherited answer.
  if (Info->BreadcrumbEditButtonMergeBorders) {
    Result.Right = 1;
    if (AIsFirst && BreadcrumbEditButtonAreaSeparatorSize() > 0) Result.Left = 1;
  }
  return Result;
}

bool TdxSkinLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return true; }

TColor TdxSkinLookAndFeelPainter::BreadcrumbEditNodeTextColor(TdxBreadcrumbEditButtonState AState) {
  TdxSkinElement* Element = GetSkinInfo()->BreadcrumbEditNodeButton;
  if (!Element) return inherited::BreadcrumbEditNodeTextColor(AState);
  // The table is indexed by the button state, so its order must follow
  // TdxBreadcrumbEditButtonState. The normal state skips the lookup and goes straight to the
  // element's text colour.
  static const char16_t* const Names[] = {u"", u"TextColorSelected", u"TextColorHot", u"TextColorPressed",
                                          u"TextColorDisabled"};
  if (AState != dxbcbsNormal) {
    auto* Color = dynamic_cast<TdxSkinColor*>(Element->GetPropertyByName(Names[AState]));
    // A property that is missing, of another type or set to clDefault does not end the search, and
    // the state then looks like the normal one.
    if (Color && Color->Value() != clDefault) return Color->Value();
  }
  return Element->TextColor();
}

// Merged buttons share one pixel of border with their neighbours; the clip
// keeps the rest of the element's border out.
void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                         TdxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                         bool AIsLast) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement* Element = Info->BreadcrumbEditButton;
  if (!Element) {
    inherited::DrawBreadcrumbEditButton(ACanvas, ARect, AState, AIsFirst, AIsLast);
    return;
  }
  const TdxSkinElementState State = BreadcrumbButtonStateToElementState(AState);
  // Unmerged buttons own their whole border, so they are drawn at ARect without stretching or
  // clipping.
  if (!Info->BreadcrumbEditButtonMergeBorders) {
    Element->Draw(ACanvas->Handle(), ARect, 0, State);
    return;
  }
  const TRect Offset = Element->ContentOffset()->Rect();
  TRect R = ARect;
  // With ARect from 0 to 20 and offsets of 4 on both sides, the right edge moves to 23. For the
  // first button after a separator the left edge moves to -3. The content then spans 1 to 19, the
  // single pixel on each side that BreadcrumbEditButtonContentOffsets reports, and the clip
  // removes the rest.
  R.Right += Offset.Right - 1;
  if (AIsFirst && BreadcrumbEditButtonAreaSeparatorSize() > 0) R.Left += 1 - Offset.Left;
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(ARect);
    Element->Draw(ACanvas->Handle(), R, 0, State);
  });
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                                      TdxBreadcrumbEditState AState) {
  if (!DrawSkinElement(GetSkinInfo()->BreadcrumbEditButtonsAreaSeparator, ACanvas, ARect))
    inherited::DrawBreadcrumbEditButtonAreaSeparator(ACanvas, ARect, AState);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                                 TdxBreadcrumbEditButtonState AState,
                                                                 bool AIsInEditor) {
  if (!DrawSkinElement(GetSkinInfo()->BreadcrumbEditDropDownButton, ACanvas, ARect,
                       BreadcrumbButtonStateToElementState(AState)))
    inherited::DrawBreadcrumbEditDropDownButton(ACanvas, ARect, AState, AIsInEditor);
}

// The skin's drop-down button image carries its own glyph.
void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditDropDownButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                                                      TdxBreadcrumbEditButtonState AState,
                                                                      bool AIsInEditor) {
  // The test looks at the same element that DrawBreadcrumbEditDropDownButton paints. The two must
  // stay in step, since otherwise the arrow would appear twice or be lost.
  if (!GetSkinInfo()->BreadcrumbEditDropDownButton)
    inherited::DrawBreadcrumbEditDropDownButtonGlyph(ACanvas, ARect, AState, AIsInEditor);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R,
                                                       TdxBreadcrumbEditButtonState AState, bool AHasDelimiter) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  // A node with a delimiter is painted in two parts: this method draws the left half of the split
  // button, and DrawBreadcrumbEditNodeDelimiter draws the right half. Each part falls back
  // separately if its element is missing.
  if (!DrawSkinElement(AHasDelimiter ? Info->BreadcrumbEditNodeSplitButtonLeft : Info->BreadcrumbEditNodeButton,
                       ACanvas, R, BreadcrumbButtonStateToElementState(AState)))
    inherited::DrawBreadcrumbEditNode(ACanvas, R, AState, AHasDelimiter);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                                                TdxBreadcrumbEditButtonState AState) {
  if (!DrawSkinElement(GetSkinInfo()->BreadcrumbEditNodeSplitButtonRight, ACanvas, R,
                       BreadcrumbButtonStateToElementState(AState)))
    inherited::DrawBreadcrumbEditNodeDelimiter(ACanvas, R, AState);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                     TdxBreadcrumbEditButtonState AState) {
  // The arrow points down while the delimiter is pressed and right in every other state. It shares
  // the node's text colour so that glyph and caption change together, and the rectangle is shrunk
  // by a pixel on each side.
  TcxCustomLookAndFeelPainter::DrawArrow(ACanvas, cxRectInflate(R, -1, -1),
                                         AState == dxbcbsPressed ? adDown : adRight,
                                         BreadcrumbEditNodeTextColor(AState));
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                      TdxBreadcrumbEditButtonState AState) {
  // The arrow's size of 2 is converted for the current DPI before it is passed on, and the colour
  // again follows the node's text.
  TcxCustomLookAndFeelPainter::DrawCollapseArrow(ACanvas, R, BreadcrumbEditNodeTextColor(AState),
                                                 cxGetValueCurrentDPI(2));
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R) {
  if (!DrawSkinElement(GetSkinInfo()->BreadcrumbEditProgressChunk, ACanvas, R))
    inherited::DrawBreadcrumbEditProgressChunk(ACanvas, R);
}

void TdxSkinLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* ACanvas, const TRect& R) {
  if (!DrawSkinElement(GetSkinInfo()->BreadcrumbEditProgressChunkOverlay, ACanvas, R))
    inherited::DrawBreadcrumbEditProgressChunkOverlay(ACanvas, R);
}

// ---------------------------------------------------------------------------
// Clock
TSize TdxSkinLookAndFeelPainter::ClockSize() {
  TdxSkinElement* Face = GetSkinInfo()->ClockElements[false];
  if (!Face) return inherited::ClockSize();
  const TSize Size = Face->Size();
  // Width and height are compared separately, so the result may match neither source. A face of
  // 100 by 90 with a minimum of 96 by 96 gives 100 by 96.
  return TSize{std::max(Size.cx, Face->MinSize()->Width()), std::max(Size.cy, Face->MinSize()->Height())};
}

// Face, hands and glass are composed off screen over the background, then
// copied in one piece so the clock never flickers while the seconds move.
void TdxSkinLookAndFeelPainter::DrawClock(TcxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                                          TColor ABackgroundColor) {
  TdxSkinLookAndFeelPainterInfo* Info = GetSkinInfo();
  TdxSkinElement *Face = Info->ClockElements[false], *Glass = Info->ClockElements[true];
  // Both layers are required: if either is missing, the inherited painter draws the complete clock
  // instead of mixing styles.
  if (!Face || !Glass) {
    inherited::DrawClock(ACanvas, ARect, ADateTime, ABackgroundColor);
    return;
  }
  const Integer W = cxRectWidth(ARect), H = cxRectHeight(ARect);
  // An empty rectangle ends here, before a bitmap without area is created.
  if (W <= 0 || H <= 0) return;
  TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(W, H));
  // This canvas belongs to the bitmap, so it can be used only while Bitmap is in scope, which
  // lasts until after the final copy.
  TcxCanvas* C = Bitmap->cxCanvas();
  const TRect R{0, 0, W, H};
  // clNone asks for a transparent clock, so the pixels already on the target are copied in first.
  // This has to come before the face is drawn, because the last copy overwrites the whole of
  // ARect, including any parts the face leaves open.
  if (ABackgroundColor == clNone)
    cxBitBlt(C->Handle(), ACanvas->Handle(), R, TPoint{ARect.Left, ARect.Top}, SRCCOPY);
  else
    C->FillRect(R, ABackgroundColor);
  Face->Draw(C->Handle(), R);

  const TColor HandColor = Face->TextColor();
  const Integer CX = W / 2, CY = H / 2;
  // Separate radii let the hands follow an oval face when the rectangle is not square. For a width
  // of 100 the centre is at 50 and RX is 48, which leaves 2 pixels to the edge.
  const double RX = W / 2.0 - 2, RY = H / 2.0 - 2;
  // Gives the point at fraction K of the radius in direction A. Angle 0 points to three o'clock,
  // and because Y grows downwards a rising angle runs clockwise.
  const auto At = [&](double K, double A) {
    return TPoint{Integer(Round(CX + K * RX * std::cos(A))), Integer(Round(CY + K * RY * std::sin(A)))};
  };
  // Takes a distance in pixels instead of a fraction, so the hands keep their thickness at any
  // clock size while their length scales.
  const auto Offset = [&](double D, double A) {
    return TPoint{Integer(Round(CX + D * std::cos(A))), Integer(Round(CY + D * std::sin(A)))};
  };
  Word Hour, Min, Sec, MSec;
  DecodeTime(ADateTime, Hour, Min, Sec, MSec);
  struct THand {
    double Angle, Width, Tip, Tail;
  };
  const double Pi = std::numbers::pi;
  // The time is counted in seconds since twelve, less a quarter turn because angle 0 is three
  // o'clock: 10800 of 43200 for hours, 900 of 3600 for minutes. Six o'clock gives (21600 - 10800)
  // * 2 * Pi / 43200 = Pi / 2, straight down. Minutes and seconds are included, so the hands creep
  // instead of jumping. The minute hand comes second and lies on top.
  for (const THand& Hand : {THand{((Hour % 12) * 3600 + Min * 60 + Sec - 10800) * 2 * Pi / 43200, 9, 0.75, 0.15},
                            THand{(Min * 60 + Sec - 900) * 2 * Pi / 3600, 7, 0.85, 0.2}}) {
    const TPoint Tip = At(Hand.Tip, Hand.Angle);
    // The outline is a slim kite: the tip, one side at the centre, a short tail on the opposite
    // side, the other side, and the tip again to close it. A width of 9 puts the sides 4.5 pixels
    // from the centre before rounding.
    const TPoint P[] = {Tip, Offset(Hand.Width / 2, Hand.Angle + Pi / 2), At(Hand.Tail, Hand.Angle + Pi),
                        Offset(Hand.Width / 2, Hand.Angle + 3 * Pi / 2), Tip};
    C->SetPixel(Tip.X, Tip.Y, TColor(0x808000));
    C->Pen()->SetColor(TColor(0x808000));
    C->Brush()->SetStyle(bsSolid);
    C->SetBrushColor(HandColor);
    C->Polygon(P, 5);
  }
  // The loop leaves the pen in the outline colour, so it must be set again before the second hand
  // is drawn.
  C->Pen()->SetColor(HandColor);
  C->MoveTo(CX, CY);
  // Fifteen seconds are a quarter turn, so 0 gives -Pi / 2, straight up, and 45 gives Pi, to the
  // left. Milliseconds are not used, so this hand moves in whole steps.
  const TPoint Second = At(0.9, (Sec - 15) * 2 * Pi / 60);
  C->LineTo(Second.X, Second.Y);

  // The glass must come after all the hands to lie over them, and before the copy to the target.
  Glass->Draw(C->Handle(), R);
  cxBitBlt(ACanvas->Handle(), C->Handle(), ARect, TPoint{0, 0}, SRCCOPY);
}
