/*
 * Paints the editors with GDI and measures their buttons. Fills, arrows and borders take their
 * brushes from GetSolidBrush, which serves system colours from a table and others from a shared
 * cache; both exist only between cxEditPaintUtilsInitialize and cxEditPaintUtilsFinalize. The
 * cache owns the brushes it returns, so callers use them at once and do not delete them. A whole
 * editor is painted from back to front: what shows through from behind, then its background and
 * border or a fade image, then the error icon, and the buttons last.
 */
#include "cxEditPaintUtils.h"

#include "cxGraphicsImages.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "dxThemeManager.h"

// ---------------------------------------------------------------------------
// Solid brushes

namespace {
// These handles belong to the system and are not deleted here. The size matches the indexes 0 to
// 30 that cxIsSystemBrushColor accepts.
HBRUSH FSystemBrushes[31] = {};
bool FSystemBrushesTaken = false;
TcxSolidBrushCache* FSolidBrushCache = nullptr;
}  // namespace

TRect cxEditThemeContentMargins(TdxThemedObjectType AType) {
  // The theme is asked for the content area of a 100 x 100 probe, and the margins are what it
  // leaves: {3, 3, 97, 97} means 3 on each side. Without a theme C keeps the full probe and every
  // margin is 0.
  TRect C{0, 0, 100, 100};
  if (HTHEME Theme = OpenTheme(AType)) {
    HDC DC = GetDC(nullptr);
    GetThemeBackgroundContentRect(Theme, DC, 1, 1, TRect{0, 0, 100, 100}, C);
    ReleaseDC(nullptr, DC);
  }
  return TRect{C.Left, C.Top, 100 - C.Right, 100 - C.Bottom};
}

class TcxSolidBrushCache::TFactory : public IcxBrushFactory {
 public:
  TcxBrushHandle CreateSolidBrush(TColor AColor) override {
    // A system colour is resolved to its RGB value when the brush is made, so a cached brush keeps
    // the old shade until the cache is cleared.
    return TcxBrushHandle(::CreateSolidBrush(ColorToRGB(AColor)));
  }
  void DeleteBrush(TcxBrushHandle ABrush) override { DeleteObject(HBRUSH(ABrush)); }
};

void TcxSolidBrushCache::Create(Integer AMaxDepth) {
  inherited::Create();
  FFactory = new TFactory;
  FCache = new TcxBrushCache(FFactory, AMaxDepth);
  FSystemPaletteChangedNotifier = New<TcxSystemPaletteChangedNotifier>();
  FSystemPaletteChangedNotifier->OnSystemPaletteChanged = TNotifyEvent(this, &TcxSolidBrushCache::PaletteChanged);
}

void TcxSolidBrushCache::Destroy() {
  // The notifier goes first, so that no palette change reaches a deleted cache. The cache goes
  // before the factory, because its destructor deletes the brushes through it.
  FreeAndNil(FSystemPaletteChangedNotifier);
  delete FCache;
  delete FFactory;
  inherited::Destroy();
}

void TcxSolidBrushCache::SystemPaletteChanged() { Clear(); }

HBRUSH TcxSolidBrushCache::GetBrush(TColor AColor) { return HBRUSH(FCache->GetBrush(AColor)); }

void TcxSolidBrushCache::Clear() { FCache->Clear(); }

TcxSolidBrushCache* cxSolidBrushCache() { return FSolidBrushCache; }

// A brush from the cache survives at least the next 16 cache look-ups, provided the cache is
// deeper than 16. Code that may look up more colours in between has to fetch the brush again.
HBRUSH GetSolidBrush(TColor AColor) {
  Integer Index;
  if (FSystemBrushesTaken && cxIsSystemBrushColor(AColor, Index)) return FSystemBrushes[Index];
  return FSolidBrushCache->GetBrush(AColor);
}

// Must run before the first GetSolidBrush, which uses the cache without a null check.
void cxEditPaintUtilsInitialize() {
  for (Integer I = 0; I < 31; ++I) FSystemBrushes[I] = GetSysColorBrush(I);
  FSystemBrushesTaken = true;
  FSolidBrushCache = New<TcxSolidBrushCache>();
}

void cxEditPaintUtilsFinalize() {
  FreeAndNil(FSolidBrushCache);
  FSystemBrushesTaken = false;
}

// ---------------------------------------------------------------------------
// Fills, lines and frames

void cxEditFillRect(TcxCanvas* ACanvas, const TRect& R, TColor AColor) {
  FillRect(ACanvas->Handle(), AsRECT(R), GetSolidBrush(AColor));
}

void cxEditFillRect(HDC DC, const TRect& R, HBRUSH ABrush) { FillRect(DC, AsRECT(R), ABrush); }

void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, HBRUSH ABrush) {
  TRect Bands[4];
  const Integer N = GetInternalFillRectBands(AOuterRect, AInternalRect, Bands);
  // The inner rectangle is never painted, so content already drawn there stays.
  for (Integer I = 0; I < N; ++I) cxEditFillRect(ACanvas->Handle(), Bands[I], ABrush);
}

void DrawArrow(TcxCanvas* ACanvas, const TSize& AArrowSize, const TRect& AContentRect,
               TcxArrowDirection AArrowDirection, bool AIsDoubleArrow, bool AOffsetContent, TColor AColor) {
  const bool Vertical = AArrowDirection == adUp || AArrowDirection == adDown;
  // Only the dimension along the pointing direction is used. The other side follows as 2 * Size -
  // 1, so a size of 5 gives a base of 9 pixels, and a double arrow is 10 long.
  const Integer Size = Vertical ? AArrowSize.cy : AArrowSize.cx;
  const Integer N = AIsDoubleArrow ? 2 : 1;
  const Integer BoxW = Vertical ? 2 * Size - 1 : N * Size;
  const Integer BoxH = Vertical ? N * Size : 2 * Size - 1;
  Integer X = AContentRect.Left + (cxRectWidth(AContentRect) - BoxW) / 2;
  Integer Y = AContentRect.Top + (cxRectHeight(AContentRect) - BoxH) / 2;
  if (AOffsetContent) {
    ++X;
    ++Y;
  }
  const HDC DC = ACanvas->Handle();
  const HBRUSH Brush = GetSolidBrush(AColor);
  for (Integer A = 0; A < N; ++A) {
    // The arrow is built from one-pixel strips. With Size 5, up and left start at the tip with
    // lengths 1, 3, 5, 7, 9; down and right start at the base with 9, 7, 5, 3, 1.
    for (Integer I = 0; I < Size; ++I) {
      TRect R;
      switch (AArrowDirection) {
        case adUp:
          R = TRect{X + Size - 1 - I, Y + I, X + Size + I, Y + I + 1};
          break;
        case adDown:
          R = TRect{X + I, Y + I, X + BoxW - I, Y + I + 1};
          break;
        case adLeft:
          R = TRect{X + I, Y + Size - 1 - I, X + I + 1, Y + Size + I};
          break;
        default:
          R = TRect{X + I, Y + I, X + I + 1, Y + BoxH - I};
          break;
      }
      cxEditFillRect(DC, R, Brush);
    }
    // The second arrow of a double one follows directly behind the first, without a gap.
    if (Vertical)
      Y += Size;
    else
      X += Size;
  }
}

void DrawButtonBorder(TcxCanvas* ACanvas, TRect& R, TcxBorders ABorders, TColor AColor) {
  const HDC DC = ACanvas->Handle();
  const HBRUSH Brush = GetSolidBrush(AColor);
  // R shrinks after each line, so the top and bottom lines run between the side lines and no
  // corner is painted twice. With all borders {0, 0, 10, 10} comes back as {1, 1, 9, 9}, the area
  // left for the content.
  if (ABorders.Contains(bLeft)) cxEditFillRect(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, Brush), ++R.Left;
  if (ABorders.Contains(bRight)) cxEditFillRect(DC, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, Brush), --R.Right;
  if (ABorders.Contains(bTop)) cxEditFillRect(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, Brush), ++R.Top;
  if (ABorders.Contains(bBottom))
    cxEditFillRect(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, Brush), --R.Bottom;
}

void InternalPolyLine(TcxCanvas* ACanvas, const std::vector<TPoint>& APoints, TColor AColor, bool AUseBrush) {
  if (APoints.empty()) return;
  if (AUseBrush) {
    const HBRUSH Brush = GetSolidBrush(AColor);
    for (size_t I = 1; I < APoints.size(); ++I) {
      const TPoint& A = APoints[I - 1];
      const TPoint& B = APoints[I];
      // The + 1 includes the far end point, as a fill leaves out its right and bottom edges: (2,
      // 5) to (8, 5) fills {2, 5, 9, 6}. A slanted segment would fill its whole bounding box, so
      // this way suits horizontal and vertical segments.
      cxEditFillRect(ACanvas->Handle(),
                     TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1, std::max(A.Y, B.Y) + 1},
                     Brush);
    }
  } else {
    ACanvas->Pen()->SetColor(AColor);
    ACanvas->Polyline(APoints.data(), Integer(APoints.size()));
  }
  // Polyline leaves out the last point, so it is set here. For a single point this is the only
  // thing drawn.
  ACanvas->SetPixel(APoints.back().X, APoints.back().Y, AColor);
}

bool VerifyBitmap(TBitmap* ABitmap) {
  return ABitmap && !ABitmap->Empty() && ABitmap->Width() >= 1 && ABitmap->Height() >= 1;
}

void DrawGlyph(TcxCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled, TColor ABackgroundColor,
               TBitmap* ABackgroundBitmap) {
  if (!VerifyBitmap(AGlyph)) return;
  if (!ABackgroundBitmap) {
    ACanvas->DrawGlyph(X, Y, AGlyph, AEnabled, ABackgroundColor);
    return;
  }
  TOwned<TcxCanvas> B(New<TcxCanvas>(ABackgroundBitmap->Canvas()));
  // The glyph is drawn into the caller's background bitmap, which is then copied out in one step.
  // The bitmap keeps the glyph afterwards, and ABackgroundColor has no effect on this path.
  B->DrawGlyph(0, 0, AGlyph, AEnabled, clNone);
  ACanvas->Draw(X, Y, ABackgroundBitmap);
}

void DrawGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled, TColor ABackgroundColor,
               TBitmap* ABackgroundBitmap) {
  TOwned<TcxCanvas> C(New<TcxCanvas>(ACanvas));
  DrawGlyph(C.get(), X, Y, AGlyph, AEnabled, ABackgroundColor, ABackgroundBitmap);
}

void DrawComplexFrameEx(TcxCanvas* ACanvas, TRect& R, TColor ALeftTopColor, TColor ARightBottomColor) {
  ACanvas->DrawComplexFrame(R, ALeftTopColor, ARightBottomColor);
  // Shrinking R by the frame's pixel lets the caller draw the next frame or the content straight
  // inside it.
  InflateRect(AsRECT(R), -1, -1);
}

void FrameRectEx(TcxCanvas* ACanvas, TRect& R, TColor AColor) {
  ACanvas->FrameRect(R, AColor);
  InflateRect(AsRECT(R), -1, -1);
}

// ---------------------------------------------------------------------------
// Sizes and colours

Integer CalculateEditDefaultButtonWidth(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo) {
  TcxEditButtonViewInfoData& D = AViewInfo->Data;
  const TdxThemedObjectType Type = D.ComboBoxStyle ? totComboBox : totButton;
  // The result is written back to the view info, so a button whose theme is unavailable also
  // counts as non-native for later readers of Data.
  if (D.NativeStyle) D.NativeStyle = AreVisualStylesMustBeUsed(true, Type);
  Integer E = 4;
  if (D.NativeStyle) {
    const TRect M = cxEditThemeContentMargins(Type);
    E = M.Left + M.Right;
  }
  // A width set explicitly is only raised to the margins; it skips the touch adjustment below.
  if (AViewInfo->Width >= 1) return std::max(E, AViewInfo->Width);
  const Integer ScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  Integer W;
  if (D.Kind == bkGlyph && VerifyBitmap(AViewInfo->Glyph))
    W = AViewInfo->Glyph->Width() + E;
  else if (D.Kind == bkGlyph && AViewInfo->Images && AViewInfo->ImageIndex >= 0 &&
           AViewInfo->ImageIndex < AViewInfo->Images->Count())
    W = AViewInfo->Images->Width() + E;
  else if (D.Kind == bkText) {
    TcxCanvas* C = ACanvas ? ACanvas : cxScreenCanvas();
    // With margins of 4 and a scroll bar height of 17, a caption of 30 px gives 37, while one of 6
    // px gives 13 and is raised to 17. A glyph button without a usable bitmap or image falls
    // through to the plain scroll bar height.
    W = std::max(E + C->TextWidth(D.VisibleCaption) + 3, ScrollHeight);
  } else
    W = std::max(0, ScrollHeight);
  dxAdjustToTouchableSize(W);
  return W;
}

Integer GetEditButtonsContentVerticalOffset(TcxCanvas*, TcxEditButtonStyle AButtonsStyle, bool ANativeStyle) {
  // Indexed by the button style, so the entries have to follow the order of TcxEditButtonStyle.
  static const Integer Offsets[] = {0, 4, 2, 2, 2, 2, 2};
  if (!ANativeStyle) return Offsets[AButtonsStyle];
  const TRect M = cxEditThemeContentMargins(totButton);
  return M.Top + M.Bottom;
}

Integer GetNativeInnerTextEditContentHeightCorrection(TcxCustomEditProperties* AProperties, bool AIsInplace) {
  return AIsInplace && AProperties->Buttons()->Count() > 0 ? 1 : 0;
}

TColor GetEditBorderHighlightColor(bool AIsOffice11Style) { return GetContainerBorderColor(true, AIsOffice11Style); }

TColor GetEditButtonHighlightColor(bool APressed, bool AIsOffice11Style) {
  TcxCustomLookAndFeelPainter* P = nullptr;
  // Without a manager, or without a painter for the style, the system highlight colour stands in.
  if (!cxLookAndFeelPaintersManager ||
      !cxLookAndFeelPaintersManager->GetPainter(AIsOffice11Style ? lfsOffice11 : lfsUltraFlat, P))
    return clHighlight;
  return P->ButtonColor(APressed ? cxbsPressed : cxbsHot);
}

bool IsShadowDrawingNeeded(TcxCustomEditViewData* AViewData) {
  TcxCustomEditStyle* S = AViewData->Style();
  return S->Shadow() && !AViewData->ClassMeta()->IsNativeStyle(S->LookAndFeel());
}

// ---------------------------------------------------------------------------
// The standard painting

void DrawCustomEdit(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, bool ADrawBackground) {
  TcxCustomEdit* Edit = AViewInfo->Edit();
  const bool Fading = Edit && dxFader && dxFader->Contains(Edit);
  // What lies behind the control must be painted first, because a partly transparent background or
  // a fade image lets it show through.
  if (!AViewInfo->IsInplace && Edit && (AViewInfo->IsBackgroundPartiallyTransparent() || Fading))
    cxDrawTransparentControlBackground(Edit, ACanvas, AViewInfo->Bounds);
  // A fade image that was drawn replaces the normal background and border; otherwise they are
  // painted as usual.
  if (!(Fading && dxFader->DrawFadeImage(Edit, ACanvas->Handle(), AViewInfo->Bounds)))
    DrawCustomEditBackground(ACanvas, AViewInfo, ADrawBackground);
  TcxEditValidateInfo* E = AViewInfo->ErrorData();
  if (E->ErrorType() != eetNone && !E->ErrorIcon()->Empty()) {
    const TRect& B = AViewInfo->ErrorBounds();
    // The icon is shrunk to fit but never enlarged, each side on its own: a 16 x 16 icon in bounds
    // of 10 x 20 is drawn 10 x 16, two pixels below the top.
    const Integer W = std::min(Integer(E->ErrorIcon()->Width()), cxRectWidth(B));
    const Integer H = std::min(Integer(E->ErrorIcon()->Height()), cxRectHeight(B));
    if (W > 0 && H > 0) {
      const Integer X = B.Left + (cxRectWidth(B) - W) / 2, Y = B.Top + (cxRectHeight(B) - H) / 2;
      ACanvas->StretchDraw(TRect{X, Y, X + W, Y + H}, E->ErrorIcon());
    }
  }
  AViewInfo->DrawButtons(ACanvas);
}

void DrawCustomEditBackground(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, bool ADrawBackground) {
  TcxCustomEditViewInfo* V = AViewInfo;
  ACanvas->SaveDC();
  // Undoes the clipping set below on every way out, including the early returns and exceptions;
  // otherwise the buttons drawn next would stay clipped away.
  TFinally Restore([&] { ACanvas->RestoreDC(); });
  // The first button speaks for all of them. Opaque buttons are cut out of the clip region, while
  // see-through ones stay in it and need the background colour beneath them.
  const bool ButtonsSeeThrough = !V->ButtonsInfo.empty() && V->ButtonsInfo[0]->Data.BackgroundPartiallyTransparent;
  if (!ButtonsSeeThrough)
    for (TcxEditButtonViewInfo* B : V->ButtonsInfo) ACanvas->ExcludeClipRect(B->VisibleBounds);
  // The brush is fetched right before each fill: drawing the border may
  // fill with other colours meanwhile.
  const TColor Color = V->BackgroundColor();
  auto Fill = [&](const TRect& R) { cxEditFillRect(ACanvas->Handle(), R, GetSolidBrush(Color)); };
  auto FillButtons = [&] {
    if (V->Transparent || !ButtonsSeeThrough) return;
    for (TcxEditButtonViewInfo* B : V->ButtonsInfo) Fill(B->Bounds);
  };
  // A view info that paints its own background returns true and ends the standard painting here.
  if (V->DrawBackground(ACanvas)) return;
  if (V->NativeStyle) {
    V->DrawNativeStyleEditBackground(ACanvas, ADrawBackground, GetSolidBrush(Color));
    return;
  }
  const Integer W = V->Painter ? V->Painter->GetContainerBorderWidth(TcxContainerBorderStyle(V->BorderStyle))
                               : GetContainerBorderWidth(TcxContainerBorderStyle(V->BorderStyle));
  // The shadow is drawn while R is widened only towards the edges present; the missing right and
  // bottom widths are added afterwards for the border. With BorderRect {2, 2, 98, 20}, W = 2 and
  // no right edge, the shadow gets {0, 0, 98, 22} and the border {0, 0, 100, 22}.
  TRect R = V->BorderRect;
  R.Left -= W;
  R.Top -= W;
  if (V->Edges.Contains(bRight)) R.Right += W;
  if (V->Edges.Contains(bBottom)) R.Bottom += W;
  if (V->Shadow) DrawContainerShadow(ACanvas, R);
  if (!V->Edges.Contains(bRight)) R.Right += W;
  if (!V->Edges.Contains(bBottom)) R.Bottom += W;
  if (V->BorderStyle != ebsNone && V->Painter)
    V->Painter->DrawContainerBorder(ACanvas, R, TcxContainerBorderStyle(V->BorderStyle), W, V->BorderColor, V->Edges);
  if (V->IsInplace) {
    if (V->Transparent) return;
    if (ADrawBackground)
      Fill(V->Bounds);
    else {
      // Without a full fill, only the strip between the bounds and the border rectangle is
      // painted, and the middle is left as it is.
      if (V->HasContentOffsets) InternalFillRect(ACanvas, V->Bounds, V->BorderRect, GetSolidBrush(Color));
      FillButtons();
    }
    return;
  }
  // A standalone editor fills just the area inside its border, whereas an in-place one above fills
  // its whole bounds.
  if (ADrawBackground) {
    if (!V->Transparent) Fill(V->BorderRect);
  } else
    FillButtons();
}
