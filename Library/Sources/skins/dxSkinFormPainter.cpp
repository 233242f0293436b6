/*
 * Paints the non-client area and background of a skinned window from the bounds and states held in
 * the view info. Painting runs between BeginPaint and EndPaint, which attach a device context to
 * the shared paint canvas used by the drawing methods. Caption, composed borders, scroll bars and
 * size grip are put together in a memory bitmap and copied over in one step, which avoids flicker.
 * Skin elements go through caches kept per border side and per icon type. The form background is
 * laid out over the whole content rectangle and clipped, so that pieces painted separately fit
 * together.
 */
#include "dxSkinForms.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"

namespace {
// DT_NOPREFIX keeps an ampersand in the title as a plain character, and a title that is too long
// ends in an ellipsis.
constexpr UINT CaptionTextFlags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;

// A memory device context with a bitmap compatible with ADC, selected for
// the object's span; AOrigin becomes its window origin.
struct TMemoryDC {
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
  TMemoryDC(HDC ADC, Integer AWidth, Integer AHeight, const TPoint& AOrigin = TPoint{0, 0}) {
    DC = CreateCompatibleDC(ADC);
    // The bitmap is made from ADC because a fresh memory context holds a monochrome bitmap and
    // would give a monochrome copy. Sizes below 1 are raised to 1, so an empty area still gets a
    // bitmap.
    Bitmap = CreateCompatibleBitmap(ADC, std::max(1, AWidth), std::max(1, AHeight));
    Old = SelectObject(DC, Bitmap);
    // With the origin moved, drawing at AOrigin lands on pixel 0,0 of the bitmap, so callers can
    // keep using window coordinates.
    SetWindowOrgEx(DC, AOrigin.X, AOrigin.Y, nullptr);
  }
  ~TMemoryDC() {
    // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  // A copy would release the same GDI handles twice.
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
};

void CopyTo(HDC ADest, const TRect& R, HDC ASource, const TPoint& ASourceOrigin) {
  BitBlt(ADest, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R), ASource, ASourceOrigin.X, ASourceOrigin.Y, SRCCOPY);
}
}  // namespace

void TdxSkinFormPainter::Create(TdxSkinFormNonClientAreaInfo* AViewInfo) {
  inherited::Create();
  FViewInfo = AViewInfo;
  FBackgroundCache = New<TdxSkinElementCache>();
  for (auto& C : FBordersCache) C = New<TdxSkinElementCache>();
  for (auto& C : FIconsCache) C = New<TdxSkinElementCache>();
}

void TdxSkinFormPainter::Destroy() {
  FreeAndNil(FBackgroundCache);
  for (auto& C : FBordersCache) FreeAndNil(C);
  for (auto& C : FIconsCache) FreeAndNil(C);
  inherited::Destroy();
}

void TdxSkinFormPainter::FlushCache() {
  FBackgroundCache->Flush();
  for (auto* C : FBordersCache) C->Flush();
  for (auto* C : FIconsCache) C->Flush();
}

// Without a context from the caller, one for the whole window is obtained. Its origin is the
// window corner, which matches the bounds in the view info. FNeedRelease notes that EndPaint has
// to give it back; a context passed in stays with its owner.
void TdxSkinFormPainter::BeginPaint(HDC ADestDC) {
  FDC = ADestDC;
  FNeedRelease = false;
  if (!FDC) {
    FDC = GetDCEx(FViewInfo->Handle(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE);
    FNeedRelease = true;
  }
  cxPaintCanvas()->BeginPaint(FDC);
}

void TdxSkinFormPainter::EndPaint() {
  // The canvas must let go of the context before it is released.
  cxPaintCanvas()->EndPaint();
  if (FNeedRelease) ReleaseDC(FViewInfo->Handle(), FDC);
  FNeedRelease = false;
  FDC = nullptr;
}

// Callers use the result without a null test, so they depend on dxSkinCheckSkinElement to supply
// an element when the skin has none.
TdxSkinElement* TdxSkinFormPainter::FormContent() const {
  return dxSkinCheckSkinElement(FViewInfo->PainterInfo() ? FViewInfo->PainterInfo()->FormContent : nullptr);
}

TdxSkinElementState TdxSkinFormPainter::FrameState() const { return FViewInfo->FActive ? esActive : esActiveDisabled; }

// One side under 3 pixels is enough, the top included. A missing skin element has width 0 and so
// counts as thin.
bool TdxSkinFormPainter::IsBordersThin() const {
  for (Integer S = bLeft; S <= bBottom; ++S)
    if (FViewInfo->SkinBorderWidth(TcxBorder(S)) < 3) return true;
  return false;
}

bool TdxSkinFormPainter::IsRectVisible(const TRect& R) { return cxPaintCanvas()->RectVisible(R); }

TColor TdxSkinFormPainter::GetFormContentTextColor() const {
  return FViewInfo->Painter() ? FViewInfo->Painter()->DefaultContentTextColor() : clWindowText;
}

// ---------------------------------------------------------------------------
void TdxSkinFormPainter::DrawWindowBorder() {
  DrawMDIClientEdgeArea();
  DrawClientOffsetArea();
  InternalDrawCaption(FViewInfo->BorderBounds(bTop), FViewInfo->CaptionElement());
  InternalDrawBorders();
  DrawMenuSeparator();
  DrawWindowScrollArea();
}

void TdxSkinFormPainter::InternalDrawCaption(const TRect& R, TdxSkinElement* AElement) {
  // An empty band (a window without caption and border) is not composed.
  if (cxRectIsEmpty(R)) return;
  HDC Canvas = cxPaintCanvas()->Handle();
  // The bitmap reaches from 0,0 to the band's right and bottom edges, so the caption parts can be
  // drawn at their window coordinates without moving the origin.
  TMemoryDC Memory(Canvas, R.Right, R.Bottom);
  DrawWindowCaption(Memory.DC, R, AElement);
  BitBlt(Canvas, 0, 0, R.Right, R.Bottom, Memory.DC, 0, 0, SRCCOPY);
}

// Text and icons are drawn over the background, so the background has to come first.
void TdxSkinFormPainter::DrawWindowCaption(HDC DC, const TRect& R, TdxSkinElement* AElement) {
  DrawWindowCaptionBackground(DC, R, AElement);
  DrawWindowCaptionText(DC, FViewInfo->FCaptionTextBounds);
  TdxSkinFormIconInfoList* Icons = FViewInfo->IconInfoList();
  for (Integer I = 0; I < Icons->Count(); ++I) {
    TdxSkinFormIconInfo* Icon = Icons->Items(I);
    DrawWindowIcon(DC, Icon->FBounds, Icon->FIconType, FViewInfo->IconElement(Icon->FIconType), Icon->FState);
  }
}

void TdxSkinFormPainter::DrawWindowCaptionBackground(HDC DC, const TRect& R, TdxSkinElement* AElement) {
  TRect Band = R;
  // In a minimized window the bottom border is drawn over the whole band and then covered by a
  // caption one pixel shorter, which leaves its last row visible as the lower edge.
  if (FViewInfo->IsIconic()) {
    InternalDrawBorder(DC, Band, FViewInfo->IsAlphaBlendUsed(), bBottom);
    Band.Bottom -= 1;
  }
  FBordersCache[bTop]->DrawEx(DC, dxSkinCheckSkinElement(AElement), Band, FrameState(), 0);
}

void TdxSkinFormPainter::DrawWindowCaptionText(HDC DC, const TRect& R) {
  if (FViewInfo->FCaption.empty()) return;
  const HGDIOBJ OldFont = SelectObject(DC, FViewInfo->FCaptionFont->Handle());
  const int OldMode = SetBkMode(DC, TRANSPARENT);
  const COLORREF OldColor = GetTextColor(DC);
  // The shadow is drawn at R and the text one pixel up and to the left of it, so the shadow shows
  // at the lower right. The text is shifted even when there is no shadow.
  if (FViewInfo->HasCaptionTextShadow()) {
    SetTextColor(DC, ColorToRGB(FViewInfo->FCaptionTextShadowColor));
    DrawCaptionText(DC, R, FViewInfo->FCaption);
  }
  SetTextColor(DC, ColorToRGB(FViewInfo->CaptionTextColor()));
  DrawCaptionText(DC, cxRectOffset(R, -1, -1), FViewInfo->FCaption);
  // The context belongs to the caller, so color, mode and font are put back as they were.
  SetTextColor(DC, OldColor);
  SetBkMode(DC, OldMode);
  SelectObject(DC, OldFont);
}

void TdxSkinFormPainter::DrawCaptionText(HDC DC, const TRect& R, const String& AText) {
  TRect Bounds = R;
  cxDrawText(DC, AText, Bounds, CaptionTextFlags, -1, clDefault, TRANSPARENT);
}

void TdxSkinFormPainter::DrawWindowIcon(HDC DC, const TRect& R, TdxSkinFormIcon AIcon, TdxSkinElement* AElement,
                                        TdxSkinElementState AState) {
  // The cast relies on TRect having the same layout as RECT: left, top, right, bottom as 32-bit
  // integers.
  if (!RectVisible(DC, reinterpret_cast<const RECT*>(&R))) return;
  if (AElement) {
    // A skin element takes precedence. The menu icon without one falls back to the window's icon,
    // scaled to R; other icons without an element draw nothing.
    FIconsCache[AIcon]->DrawEx(DC, AElement, R, AState, 0);
  } else if (AIcon == sfiMenu && FViewInfo->FSysMenuIcon) {
    DrawIconEx(DC, R.Left, R.Top, FViewInfo->FSysMenuIcon, cxRectWidth(R), cxRectHeight(R), 0, nullptr, DI_NORMAL);
  }
}

void TdxSkinFormPainter::InternalDrawBorders() {
  if (IsBordersThin()) return InternalDrawThinBorders();
  const TRect Top = FViewInfo->BorderBounds(bTop), Bottom = FViewInfo->BorderBounds(bBottom);
  for (TcxBorder Side : {bLeft, bRight, bBottom}) {
    TRect R = FViewInfo->BorderBounds(Side);
    // The side rectangles span the full window height, so they are cut to the part between caption
    // and bottom border, which are drawn separately.
    if (Side != bBottom) {
      R.Top = Top.Bottom;
      R.Bottom = Bottom.Top;
    }
    if (cxRectIsEmpty(R) || !IsRectVisible(R)) continue;
    InternalDrawBorder(cxPaintCanvas()->Handle(), R, FViewInfo->IsAlphaBlendUsed(), Side);
  }
}

// Handles skins whose frame line is thinner than the border around it. Each strip is filled with
// form content and the line is set at its outer edge. The bottom goes first because the sides are
// drawn over its ends.
void TdxSkinFormPainter::InternalDrawThinBorders() {
  HDC DC = cxPaintCanvas()->Handle();
  const TRect Bottom = FViewInfo->BorderBounds(bBottom);
  if (!cxRectIsEmpty(Bottom)) InternalDrawBorder(DC, Bottom, true, bBottom);
  // Uses the thickness of the line, not of the border. In a window 100 high with a bottom border
  // of 8 and a line of 1, the strip covers 92..100 and the sides run down to 99, so the lines meet
  // in the corner.
  const Integer BottomLimit = FViewInfo->FWindowBounds.Bottom - FViewInfo->SkinBorderWidth(bBottom);
  for (TcxBorder Side : {bLeft, bRight}) {
    TRect R = FViewInfo->BorderBounds(Side);
    R.Top = FViewInfo->BorderBounds(bTop).Bottom;
    R.Bottom = BottomLimit;
    if (cxRectIsEmpty(R) || !IsRectVisible(R)) continue;
    InternalDrawBorder(DC, R, true, Side);
  }
}

// With ACompose the form content is laid under the frame in a bitmap, so that transparent parts of
// the frame show it; otherwise the frame is drawn straight to DC.
void TdxSkinFormPainter::InternalDrawBorder(HDC DC, const TRect& R, bool ACompose, TcxBorder ASide) {
  TdxSkinElement* Frame = dxSkinCheckSkinElement(FViewInfo->FrameElement(ASide));
  if (!ACompose) {
    FBordersCache[ASide]->DrawEx(DC, Frame, R, FrameState(), 0);
    return;
  }
  const Integer W = cxRectWidth(R), H = cxRectHeight(R);
  if (W <= 0 || H <= 0) return;
  TMemoryDC Memory(DC, W, H);
  const TRect Local{0, 0, W, H};
  FormContent()->Draw(Memory.DC, Local, 0, FrameState());
  TRect Part = Local;
  // Narrows the frame to the outer edge of the strip: a left border of 8 with a line of 1 gets the
  // frame in column 0 and content in the other seven.
  if (IsBordersThin()) {
    const Integer Width = FViewInfo->SkinBorderWidth(ASide);
    if (ASide == bLeft) Part.Right = Part.Left + Width;
    if (ASide == bRight) Part.Left = Part.Right - Width;
    if (ASide == bBottom) Part.Top = Part.Bottom - Width;
  }
  FBordersCache[ASide]->DrawEx(Memory.DC, Frame, Part, FrameState(), 0);
  CopyTo(DC, R, Memory.DC, TPoint{0, 0});
}

// Fills the band between the content rectangle and the client area. The inner part is excluded
// from clipping, so it is not painted over, and the old clipping returns afterwards.
void TdxSkinFormPainter::DrawClientOffsetArea() {
  if (FViewInfo->FClientOffset <= 0 || FViewInfo->IsIconic()) return;
  TcxCanvas* Canvas = cxPaintCanvas();
  const TRect Content = FViewInfo->ContentRect();
  cxWithSavedClip(Canvas, [&] {
    Canvas->ExcludeClipRect(cxRectInflate(Content, -FViewInfo->FClientOffset));
    DrawBackground(Canvas->Handle(), Content);
  });
}

void TdxSkinFormPainter::DrawMDIClientEdgeArea() {
  if (!FViewInfo->FIsMDIClient || !FViewInfo->HasClientEdge()) return;
  TcxCanvas* Canvas = cxPaintCanvas();
  const TRect W = FViewInfo->FWindowBounds;
  cxWithSavedClip(Canvas, [&] {
    // Leaves the client edge as the paintable ring, the same shape that GetMDIClientDrawRgn adds
    // to the draw region.
    Canvas->ExcludeClipRect(cxRectInflate(W, -FViewInfo->FClientEdgeSize.cx, -FViewInfo->FClientEdgeSize.cy));
    FormContent()->Draw(Canvas->Handle(), W, 0, FrameState());
  });
}

void TdxSkinFormPainter::DrawMenuSeparator() {
  if (!FViewInfo->FHasMenu || FViewInfo->IsIconic()) return;
  const TRect& R = FViewInfo->FMenuSeparatorBounds;
  const RECT Fill{R.Left, R.Top, R.Right, R.Bottom};
  // The brush belongs to the system and must not be deleted.
  FillRect(cxPaintCanvas()->Handle(), &Fill, GetSysColorBrush(COLOR_MENU));
}

// Expects a canvas whose origin is the client corner. Shifting the window origin by the client
// position lets window coordinates be used: with the client area at 8,30, that point falls on
// client pixel 0,0. The background then lines up with the parts painted around the client area.
void TdxSkinFormPainter::DrawWindowBackground() {
  if (!FViewInfo->PainterInfo()) return;
  TcxCanvas* Canvas = cxPaintCanvas();
  Canvas->SaveState();
  const TRect R = FViewInfo->FClientBounds;
  HDC DC = Canvas->Handle();
  POINT Old{};
  GetWindowOrgEx(DC, &Old);
  SetWindowOrgEx(DC, Old.x + R.Left, Old.y + R.Top, nullptr);
  DrawBackground(DC, R);
  SetWindowOrgEx(DC, Old.x, Old.y, nullptr);
  Canvas->RestoreState();
}

// Draws the element over the full content rectangle but clips it to R, so a scroll bar or the
// client area shows its own section of one continuous picture. Nothing is drawn if either clip
// leaves an empty region.
void TdxSkinFormPainter::DrawBackground(HDC DC, const TRect& R) {
  const int Saved = SaveDC(DC);
  const TRect Content = FViewInfo->ContentRect();
  const bool Visible = IntersectClipRect(DC, Content.Left, Content.Top, Content.Right, Content.Bottom) != NULLREGION &&
                       IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom) != NULLREGION;
  if (Visible) {
    TdxSkinElement* Element = FormContent();
    // An element without an image is drawn directly; one with an image goes through the cache.
    if (Element->Image()->Empty())
      Element->Draw(DC, Content, 0, esNormal);
    else
      FBackgroundCache->DrawEx(DC, Element, Content, esNormal, 0);
  }
  // Undoes both clip intersections, which would otherwise narrow later drawing on the same
  // context.
  RestoreDC(DC, Saved);
}

void TdxSkinFormPainter::DrawWindowScrollArea() {
  // HasScrollsArea also covers a missing scroll bar controller, which DrawScrollAreaElements uses
  // without a null test.
  if (FViewInfo->IsIconic() || !FViewInfo->HasScrollsArea()) return;
  DrawScrollAreaElements();
}

void TdxSkinFormPainter::DrawScrollAreaElements() {
  TdxSkinFormScrollBarsController* S = FViewInfo->Controller()->ScrollBarsController();
  DrawScrollBar(S->ScrollBarViewInfo(sbHorizontal));
  DrawScrollBar(S->ScrollBarViewInfo(sbVertical));
  if (S->SizeGripVisible()) DrawSizeGrip(S->SizeGripBounds());
}

void TdxSkinFormPainter::DrawScrollBar(TdxSkinFormScrollBarViewInfo* AScrollBar) {
  if (!AScrollBar->FVisible || !FViewInfo->Painter()) return;
  const TRect& B = AScrollBar->FBounds;
  // Fetched before the nested BeginPaint, which points the shared canvas at the bitmap; afterwards
  // the target handle could no longer be read from it.
  HDC Canvas = cxPaintCanvas()->Handle();
  TMemoryDC Memory(Canvas, cxRectWidth(B), cxRectHeight(B), TPoint{B.Left, B.Top});
  cxPaintCanvas()->BeginPaint(Memory.DC);
  // The form background goes in first, so it shows wherever the scroll bar's own drawing is
  // transparent.
  DrawBackground(Memory.DC, B);
  TcxCustomLookAndFeelPainter* P = FViewInfo->Painter();
  P->DrawScrollBarBackground(cxPaintCanvas(), B, AScrollBar->Horizontal());
  for (auto* Part : AScrollBar->FParts)
    if (Part->FVisible)
      P->DrawScrollBarPart(cxPaintCanvas(), AScrollBar->Horizontal(), Part->FBounds, Part->FKind, Part->FState);
  // Returns the shared canvas to the outer context before the finished bitmap is copied there.
  cxPaintCanvas()->EndPaint();
  CopyTo(Canvas, B, Memory.DC, TPoint{B.Left, B.Top});
}

void TdxSkinFormPainter::DrawSizeGrip(const TRect& R) {
  if (!FViewInfo->Painter() || cxRectIsEmpty(R)) return;
  HDC Canvas = cxPaintCanvas()->Handle();
  // The same scheme as in DrawScrollBar: the bitmap's origin is moved to R, so the background and
  // the grip are drawn at their window position.
  TMemoryDC Memory(Canvas, cxRectWidth(R), cxRectHeight(R), TPoint{R.Left, R.Top});
  cxPaintCanvas()->BeginPaint(Memory.DC);
  DrawBackground(Memory.DC, R);
  FViewInfo->Painter()->DoDrawSizeGrip(cxPaintCanvas(), R);
  cxPaintCanvas()->EndPaint();
  CopyTo(Canvas, R, Memory.DC, TPoint{R.Left, R.Top});
}
