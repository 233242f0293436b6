// The Windows build's side of the skin model: pictures through GDI+, element
// drawing, the element cache and the program's skin resources.
#include "cxGraphicsWin.h"
#include "dxSkinsCoreWin.h"
#include "dxSkinsCoreOS.h"

namespace {
// Default icons and whole skins are both looked up under this one resource type, by ResetIcon and
// TdxSkin::LoadFromResource.
const char16_t* const SkinResourceType = u"DXSKINS";
// ResetIcon indexes this with TdxSkinIconSize, so the order must follow that enum.
const char16_t* const DefaultIconNames[] = {u"DEFAULTSKINICONSMALL", u"DEFAULTSKINICONLARGE"};

// A paint of ACanvas opened on DC and R around AAction, ended also when it raises.
template <class F>
void PaintOn(HDC DC, const TRect& R, F AAction) {
  // The owner destroys the canvas on every exit; when AAction raises, EndPaint is skipped and the
  // canvas's Destroy closes the paint instead.
  TOwned<TdxSkinCanvas> Canvas(New<TdxSkinCanvas>());
  Canvas->BeginPaint(DC, R);
  AAction(Canvas.get());
  Canvas->EndPaint();
}

// The sum is taken in 64 bits so a huge width cannot overflow, then cut at the far edge: start 10,
// width 50, limit 40 gives 40.
Integer StripEnd(Integer AStart, Integer AWidth, Integer ALimit) { return Integer(std::min<Int64>(Int64(AStart) + AWidth, ALimit)); }
// The mirror case, measured back from the right or bottom edge: end 40, width 50, limit 10 gives
// 10, not -10.
Integer StripStart(Integer AEnd, Integer AWidth, Integer ALimit) { return Integer(std::max<Int64>(Int64(AEnd) - AWidth, ALimit)); }
}  // namespace

namespace dxskinsos {
bool PicturesAvailable() { return CheckGdiPlus(false); }
void StartPictures() {
  // The codec is checked only once GDI+ itself has answered.
  if (CheckGdiPlus(false)) CheckPngCodec();
}
}  // namespace dxskinsos

// ---------------------------------------------------------------------------
// TdxSkinCanvas
void TdxSkinCanvas::Destroy() {
  if (FGraphics) dxGpEndPaint(FGraphics);
  inherited::Destroy();
}

void TdxSkinCanvas::BeginPaint(HDC DC, const TRect& R) {
  // Asked once per paint; TdxSkinElement::DrawEx passes the answer on when it chooses between the
  // image and the alternate attributes.
  FLowColorsMode = dxGpIsDoubleBufferedNeeded(DC);
  FGraphics = dxGpBeginPaint(DC, R);
}

void TdxSkinCanvas::BeginPaint(GpGraphics* AGraphics) {
  // There is no DC to ask here, and the reset keeps the answer of an earlier paint from lingering.
  // Elements painted into the alpha cache come this way.
  FLowColorsMode = false;
  FGraphics = dxGpBeginPaint(AGraphics);
}

void TdxSkinCanvas::EndPaint() {
  if (FGraphics) dxGpEndPaint(FGraphics);
}

bool TdxSkinCanvas::IsRectVisible(HDC DC, const TRect& R) {
  return !cxRectIsEmpty(R) && RectVisible(DC, AsRECT(R));
}

void TdxSkinCanvas::FillRectByColor(const TRect& R, TColor AColor, Byte AAlpha) {
  if (cxColorIsValid(AColor)) dxGpFillRect(Handle(), R, dxColorToAlphaColor(AColor, AAlpha));
}

void TdxSkinCanvas::FillRectByGradient(const TRect& R, TColor AColor1, TColor AColor2, TdxSkinGradientMode AMode,
                                       Byte AAlpha) {
  if (!cxColorIsValid(AColor1)) return;
  // Two equal colours, or a second one that is no colour, take the solid fill below.
  if (cxColorIsValid(AColor2) && AColor2 != AColor1)
    dxGpFillRectByGradient(Handle(), R, dxColorToAlphaColor(AColor1, AAlpha), dxColorToAlphaColor(AColor2, AAlpha),
                           Integer(AMode));
  else
    FillRectByColor(R, AColor1, AAlpha);
}

void TdxSkinCanvas::DrawFrame(const TRect& R, TColor AColor, Integer AWidth, TcxBorders ABorders, Byte AAlpha) {
  if (!cxColorIsValid(AColor) || AWidth <= 0 || ABorders.Empty()) return;
  // Each strip runs the full length of its side, so two chosen sides both cover their shared
  // corner. For R 0,0,100,20 and width 3 the strips are x 0 to 3, x 97 to 100, y 0 to 3 and y 17
  // to 20.
  if (ABorders.Contains(bLeft))
    FillRectByColor(TRect{R.Left, R.Top, StripEnd(R.Left, AWidth, R.Right), R.Bottom}, AColor, AAlpha);
  if (ABorders.Contains(bRight))
    FillRectByColor(TRect{StripStart(R.Right, AWidth, R.Left), R.Top, R.Right, R.Bottom}, AColor, AAlpha);
  if (ABorders.Contains(bTop))
    FillRectByColor(TRect{R.Left, R.Top, R.Right, StripEnd(R.Top, AWidth, R.Bottom)}, AColor, AAlpha);
  if (ABorders.Contains(bBottom))
    FillRectByColor(TRect{R.Left, StripStart(R.Bottom, AWidth, R.Top), R.Right, R.Bottom}, AColor, AAlpha);
}

void TdxSkinCanvas::DrawImage(TdxSkinImage* AImage, const TRect& ADestRect, const TRect& ASourceRect) {
  GpImage* Texture = AImage->Texture()->Handle();
  // This mode ignores margins, part visibility and gradient: the frame is copied whole. Nearest
  // neighbour keeps its pixels unblended.
  if (AImage->Stretch() == smNoResize) {
    FGraphics->SetInterpolationMode(imNearestNeighbor);
    dxGpDrawImage(Handle(), cxRectCenter(ADestRect, cxRectSize(ASourceRect)), ASourceRect, 255, Texture);
    return;
  }
  // A copy is checked against the destination, so the image's own margins stay as they were set.
  TRect Margins = AImage->Margins()->Margin();
  dxSkinsCheckMargins(Margins, ADestRect);
  TdxSkinImageParts Dest;
  dxSkinsCalculatePartsBounds(ADestRect, Margins, Dest);
  // The interpolation mode stays on the surface between calls, so it is set again here in case the
  // previous image left it at nearest neighbour.
  FGraphics->SetInterpolationMode(imDefault);
  const TdxSkinImageParts& Source = AImage->PartsBounds();
  for (Integer P = sipTopLeft; P <= sipBottomRight; ++P) {
    const TdxSkinImagePart Part = TdxSkinImagePart(P);
    if (!AImage->PartVisible(Part)) continue;
    // PartsBounds count from a frame's own corner, so they are moved to the wanted frame: with the
    // frame at x 32, a part at 4 to 12 is read from 36 to 44.
    const TRect SourcePart = cxRectOffset(Source[Part], ASourceRect.Left, ASourceRect.Top);
    // A gradient replaces the centre only; the surrounding parts still come from the texture.
    if (Part == sipCenter && AImage->IsGradientParamsAssigned())
      FillRectByGradient(Dest[Part], AImage->GradientBeginColor(), AImage->GradientEndColor(), AImage->Gradient());
    else if (AImage->Stretch() == smTile)
      dxGpTilePartEx(Handle(), Dest[Part], SourcePart, 255, Texture);
    else
      dxGpDrawImage(Handle(), Dest[Part], SourcePart, 255, Texture);
  }
}

void TdxSkinCanvas::DrawTexture(TdxPNGImage* ATexture, const TRect& R, TdxSkinStretchMode AStretchMode) {
  // The whole texture is drawn as one picture here, without frames, margins or parts.
  switch (AStretchMode) {
    case smStretch:
      dxGpDrawImage(Handle(), R, ATexture->ClientRect(), 255, ATexture->Handle());
      break;
    case smTile:
      FGraphics->DrawTile(ATexture, R);
      break;
    case smNoResize:
      dxGpDrawImage(Handle(), cxRectCenter(R, ATexture->Size()), ATexture->ClientRect(), 255, ATexture->Handle());
      break;
  }
}

// ---------------------------------------------------------------------------
// Drawing of the model's objects
void TdxSkinBorder::Draw(HDC DC, const TRect& ABounds) {
  PaintOn(DC, ABounds, [&](TdxSkinCanvas* C) { DrawEx(C, ABounds); });
}

void TdxSkinBorder::DrawEx(TdxSkinCanvas* ACanvas, const TRect& ABounds) {
  if (FColor == clNone) return;
  // The line lies along its side and grows inwards: for bounds from x 0 to 100 and a width of 2, a
  // right border covers 98 to 100.
  TRect R = ABounds;
  switch (FKind) {
    case bLeft:
      R.Right = R.Left + FThin;
      break;
    case bTop:
      R.Bottom = R.Top + FThin;
      break;
    case bRight:
      R.Left = R.Right - FThin;
      break;
    case bBottom:
      R.Top = R.Bottom - FThin;
      break;
  }
  ACanvas->FillRectByColor(R, FColor);
}

void TdxSkinBorders::Draw(TdxSkinCanvas* ACanvas, const TRect& ABounds) {
  // The fills are opaque, so where two sides meet the later one's colour shows in the corner.
  for (TdxSkinBorder* B : FBorders) B->DrawEx(ACanvas, ABounds);
}

void TdxSkinAlternateImageAttributes::Draw(TdxSkinCanvas* ACanvas, const TRect& R) {
  // The offsets shrink the area first, and the fill and both sets of borders then work inside it.
  // FAlpha applies to the fill alone.
  const TRect R1 = cxRectContent(R, FContentOffsets->Rect());
  ACanvas->FillRectByGradient(R1, FGradientBeginColor, FGradientEndColor, FGradient, FAlpha);
  FBorders->Draw(ACanvas, R1);
  // The inner borders start where the outer ones end. An outer side of width 2 pushes them in by
  // 2, while a side of clNone has margin 0 and does not move them.
  FBordersInner->Draw(ACanvas, cxRectContent(R1, FBorders->ContentMargins()));
}

void TdxSkinImage::Draw(HDC DC, const TRect& ARect, Integer AImageIndex, TdxSkinElementState AState) {
  PaintOn(DC, ARect, [&](TdxSkinCanvas* C) { DrawEx(C, ARect, AImageIndex, AState); });
}

void TdxSkinImage::DrawEx(TdxSkinCanvas* ACanvas, const TRect& ARect, Integer AImageIndex,
                          TdxSkinElementState AState) {
  // An image known only by a file name that did not load has no frames either.
  if (FTexture->Empty()) {
    // Without a texture only the area inside the margins is filled, and nothing at all when the
    // begin colour is no colour.
    ACanvas->FillRectByGradient(cxRectContent(ARect, FMargins->Margin()), FGradientBeginColor, FGradientEndColor,
                                FGradient);
    return;
  }
  // Must come before GetStateBounds, which works from the state and index as this call leaves
  // them.
  CheckState(AState, AImageIndex);
  ACanvas->DrawImage(this, ARect, GetStateBounds(AImageIndex, AState));
}

void TdxSkinImage::GetBitmap(Integer AImageIndex, TdxSkinElementState AState, TBitmap* ABitmap,
                             TColor ABackgroundColor) {
  const TSize FrameSize = Size();
  ABitmap->SetSize(FrameSize.cx, FrameSize.cy);
  TCanvas* Canvas = ABitmap->Canvas();
  // clNone leaves the bitmap's background as it is, clDefault fills it with the brush the canvas
  // already has, and another colour is set on the brush first.
  if (ABackgroundColor != clNone) {
    if (ABackgroundColor != clDefault) Canvas->Brush()->SetColor(ABackgroundColor);
    Canvas->FillRect(cxRect(FrameSize));
  }
  Draw(Canvas->Handle(), cxRect(FrameSize), AImageIndex, AState);
}

void TdxSkinImage::SetStateMapping(const std::vector<TdxSkinElementState>& ATargetStateOrder) {
  if (FTexture->Empty()) return;
  const TSize Frame = Size();
  // One slot per listed state and image: 3 states and 2 images give 6 slots, so horizontal frames
  // of 32 by 16 need a strip of 192 by 16.
  const Integer Slots = Integer(ATargetStateOrder.size()) * FImageCount;
  const bool Horizontal = FImageLayout == ilHorizontal;
  // Every image's frames are kept, one run of the listed states per image.
  GpBitmap* Target = dxGpCreateBitmap(Horizontal ? Frame.cx * Slots : Frame.cx, Horizontal ? Frame.cy : Frame.cy * Slots);
  // Until SetHandle below passes Target to the texture, this method owns it and must dispose of it
  // on failure.
  try {
    GpGraphics* Graphics = nullptr;
    GdipCheck(GdipGetImageGraphicsContext(Target, &Graphics));
    // Scoped to the try block, so the canvas is gone before Target is disposed of or handed over.
    TOwned<TdxGPCanvas> Canvas(New<TdxGPCanvas>(Graphics));
    Canvas->Clear(clNone);  // transparent
    Canvas->SetInterpolationMode(imNearestNeighbor);
    Integer Slot = 0;
    for (Integer Index = 0; Index < FImageCount; ++Index)
      for (TdxSkinElementState State : ATargetStateOrder) {
        // A listed state the image lacks leaves its slot transparent, yet the slot is still
        // counted, so later frames keep the place their position in the list gives them.
        if (FStates.Contains(State)) {
          const TRect Dest = Horizontal ? cxRectBounds(Slot * Frame.cx, 0, Frame.cx, Frame.cy)
                                        : cxRectBounds(0, Slot * Frame.cy, Frame.cx, Frame.cy);
          Canvas->Draw(FTexture, Dest, GetStateBounds(Index, State));
        }
        ++Slot;
      }
  } catch (...) {
    GdipDisposeImage(Target);
    throw;
  }
  // Only now, since the loop was still reading frames from the old texture. The states change
  // after it for the same reason: GetStateBounds had to work from the old layout.
  FTexture->SetHandle(Target);
  TdxSkinElementStates States;
  for (TdxSkinElementState State : ATargetStateOrder) States.Include(State);
  SetStates(States);
  Changed();
}

void TdxSkinImage::LoadFromResource(NativeUInt AInstance, const String& AName, const String& AType) {
  FTexture->LoadFromResource(AInstance, AName, AType);
  Changed();
}

void TdxSkinElement::Draw(HDC DC, const TRect& ARect, Integer AImageIndex, TdxSkinElementState AState) {
  if (!TdxSkinCanvas::IsRectVisible(DC, ARect)) return;
  // With a cache, DrawEx below runs only when the cache has to paint anew; otherwise the kept
  // bitmap is copied.
  if (FCache) return FCache->DrawEx(DC, this, ARect, AState, AImageIndex);
  PaintOn(DC, ARect, [&](TdxSkinCanvas* C) { DrawEx(C, ARect, AImageIndex, AState); });
}

void TdxSkinElement::DrawEx(TdxSkinCanvas* ACanvas, const TRect& ARect, Integer AImageIndex,
                            TdxSkinElementState AState) {
  // The order of the steps is the order of the layers: colour, image or its alternate, borders,
  // then the glyph on top, inset by the content offset.
  ACanvas->FillRectByColor(ARect, FColor, FAlpha);
  TdxSkinAlternateImageAttributes* Attributes;
  // Attributes is not initialised and may be used only when this returns true.
  if (CanUseAlternateImageSet(AImageIndex, AState, ACanvas->LowColorsMode(), Attributes))
    Attributes->Draw(ACanvas, ARect);
  else
    FImage->DrawEx(ACanvas, ARect, AImageIndex, AState);
  FBorders->Draw(ACanvas, ARect);
  FGlyph->DrawEx(ACanvas, cxRectContent(ARect, FContentOffset->Rect()), AImageIndex, AState);
}

void TdxSkinElement::SetStateMapping(const std::vector<TdxSkinElementState>& AStateOrder) {
  FImage->SetStateMapping(AStateOrder);
  FGlyph->SetStateMapping(AStateOrder);
}

void TdxSkinElement::SetUseCache(bool AValue) {
  // Setting the same value again keeps the existing cache and its painting.
  if (AValue == UseCache()) return;
  if (AValue)
    FCache = New<TdxSkinElementCache>();
  else
    FreeAndNil(FCache);
}

void TdxSkinElement::FlushCache() {
  if (FCache) FCache->Flush();
}

void TdxSkinEmptyElement::Draw(HDC DC, const TRect& ARect, Integer, TdxSkinElementState) {
  const RECT* R = AsRECT(ARect);
  FillRect(DC, R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // This brush is created on each call and must be deleted, or a GDI handle would leak; the white
  // stock brush needs no deletion.
  const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(DC, R, Red);
  DeleteObject(Red);
}

// ---------------------------------------------------------------------------
// TdxSkinElementCache
void TdxSkinElementCache::Destroy() {
  FreeCache();
  inherited::Destroy();
}

void TdxSkinElementCache::CheckCacheState(TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState,
                                          Integer AImageIndex) {
  // Only the size of R counts, not its place: after a paint at 0,0,50,20 a draw at 100,40,150,60
  // reuses the bitmap. The element is compared by pointer, so a change to its properties goes
  // unnoticed here and needs a Flush.
  if (AElement == FElement && AState == FState && AImageIndex == FImageIndex &&
      cxRectWidth(R) == cxRectWidth(FRect) && cxRectHeight(R) == cxRectHeight(FRect) &&
      FImageSet == dxSkinsUseImageSet)
    return;
  // Clears FElement before painting, so a Paint that raises cannot leave a key that matches. An
  // empty R is remembered without a bitmap, and Draw then does nothing.
  Flush();
  if (!cxRectIsEmpty(R)) Paint(AElement, R, AState, AImageIndex);
  // Only a finished painting is remembered: after a failure the next call
  // paints again.
  FElement = AElement;
  FState = AState;
  FImageIndex = AImageIndex;
  FRect = R;
  FImageSet = dxSkinsUseImageSet;
}

void TdxSkinElementCache::Paint(TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState,
                                Integer AImageIndex) {
  bool Painted = false;
  // Declared before Canvas, so on a failure the canvas is destroyed first and its paint ended
  // before the bitmap under it is released.
  TFinally DropHalfMade([this, &Painted] {
    if (Painted) return;
    FreeAndNil(FCacheOpaque);
    if (FCache) GdipDisposeImage(FCache);
    FCache = nullptr;
  });
  // The cache bitmap starts at 0,0, so R 100,40,150,60 is painted as 0,0,50,20; Draw puts it back
  // in place.
  const TRect Bounds = cxRectSetNullOrigin(R);
  TOwned<TdxSkinCanvas> Canvas(New<TdxSkinCanvas>());
  if (AElement->IsAlphaUsed()) {
    FCache = dxGpCreateBitmap(Bounds);
    GpGraphics* Graphics = nullptr;
    GdipCheck(GdipGetImageGraphicsContext(FCache, &Graphics));
    Canvas->BeginPaint(Graphics);
  } else {
    FCacheOpaque = New<TcxBitmap>(cxRectWidth(R), cxRectHeight(R), pf32bit);
    Canvas->BeginPaint(FCacheOpaque->Canvas()->Handle(), Bounds);
  }
  AElement->DrawEx(Canvas.get(), Bounds, AImageIndex, AState);
  Canvas->EndPaint();
  // Set only after EndPaint, so a failure there drops the bitmap too.
  Painted = true;
}

void TdxSkinElementCache::Draw(HDC DC, const TRect& R) {
  // Paint fills just one of the two caches. The plain copy overwrites every pixel, which suits
  // elements without alpha; the GDI+ bitmap is blended over what DC already shows.
  if (FCacheOpaque) {
    cxBitBlt(DC, FCacheOpaque->Canvas()->Handle(), R, cxNullPoint, SRCCOPY);
  } else if (FCache) {
    TdxGPCustomPaintCanvas* Canvas = dxGpBeginPaint(DC, R);
    // Ends the paint on DC even when the check below raises.
    TFinally Cleanup([&] { dxGpEndPaint(Canvas); });
    GdipCheck(GdipDrawImageRectI(Canvas->Handle(), FCache, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R)));
  }
}

void TdxSkinElementCache::DrawEx(HDC DC, TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState,
                                 Integer AImageIndex) {
  // Draw copies whatever is held without checking it, so the cache must be brought up to date
  // first.
  CheckCacheState(AElement, R, AState, AImageIndex);
  Draw(DC, R);
}

void TdxSkinElementCache::Flush() {
  FElement = nullptr;
  FRect = cxNullRect;
  FreeCache();
}

void TdxSkinElementCache::FreeCache() {
  FreeAndNil(FCacheOpaque);
  if (!FCache) return;
  GpBitmap* Cache = FCache;
  // Cleared before the checked call, so if that raises, no later FreeCache or Destroy disposes of
  // the same bitmap again.
  FCache = nullptr;
  GdipCheck(GdipDisposeImage(Cache));
}

// ---------------------------------------------------------------------------
// Resources
void TdxSkinDetails::ResetIcon(TdxSkinIconSize ASize) {
  // A null module name means the program's own executable, so the default icons are looked up
  // there even when this code runs from a DLL.
  FIcons[ASize]->LoadFromResource(NativeUInt(GetModuleHandleW(nullptr)), DefaultIconNames[ASize], SkinResourceType);
}

void TdxSkin::LoadFromResource(NativeUInt hInst) {
  // The name is upper-cased for the lookup, so a skin named "Blue" is found as "BLUE". The owner
  // frees the stream even if loading raises.
  TOwned<TResourceStream> Stream(New<TResourceStream>(hInst, UpperCase(Name()), SkinResourceType));
  LoadFromStream(Stream.get());
}
