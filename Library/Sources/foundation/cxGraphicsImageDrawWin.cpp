// Image drawing in six modes, composed off-screen over the background, and
// the painting of windowed controls into a canvas through WM_PRINT.
#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxGraphicsWin.h"
#include "dxUxTheme.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

// Draws glyphs and image-list images, and paints windowed controls into a canvas. An image drawing
// starts in DrawBitmap with the brush or the pixels already on the target, is prepared as image
// and mask in two further shared bitmaps, altered for its mode, blended in and copied out in one
// step. Control painting calls itself: a control prints its own window, then its children by the
// same routine. PaintSkipList names the windows to leave out on the way, and FLockList stops a
// parent from being asked for its background while it is already supplying it.
TcxCustomDrawImageProc CustomDrawImageProc;

namespace {

// Parents whose background is being painted: a nested request for one of
// them returns at once.
TList* FLockList = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// Image drawing.

bool IsGlyphAssigned(TBitmap* AGlyph) { return AGlyph && !AGlyph->Empty(); }

bool IsImageAssigned(TGraphic* AImage) { return AImage && !AImage->Empty(); }

// The index is checked against both ends, so -1 serves as "no image" with any list, and callers
// may pass a null list with it.
bool IsImageAssigned(TCustomImageList* AImageList, Integer AImageIndex) {
  return AImageList && AImageIndex >= 0 && AImageIndex < AImageList->Count();
}

bool IsPictureAssigned(TPicture* APicture) { return APicture && IsImageAssigned(APicture->Graphic()); }

// The graphic wins when both sources are given. With neither the result is 0 x 0, which the
// fitting cxDrawImage takes as a sign to draw nothing.
TSize dxGetImageSize(TGraphic* AImage, TCustomImageList* AImages, Integer AImageIndex) {
  if (IsImageAssigned(AImage)) return TSize{AImage->Width(), AImage->Height()};
  if (IsImageAssigned(AImages, AImageIndex)) return TSize{AImages->Width(), AImages->Height()};
  return TSize{};
}

TSize dxGetImageSize(TPicture* APicture) {
  return IsPictureAssigned(APicture) ? TSize{APicture->Graphic()->Width(), APicture->Graphic()->Height()} : TSize{};
}

// ABitmap is a reference to the pointer, so a bitmap created here stays in the caller's variable
// and is reused at the next call. A reused one goes through RefreshImage for the new size; only a
// new one needs the explicit Clear.
void cxBitmapInit(TcxAlphaBitmap*& ABitmap, Integer AWidth, Integer AHeight) {
  if (ABitmap)
    ABitmap->RefreshImage(AWidth, AHeight);
  else {
    ABitmap = New<TcxAlphaBitmap>(AWidth, AHeight);
    ABitmap->Clear();
  }
}

// The result is the shared bitmap itself, not a copy: the caller must not free it, and the next
// call for the same bitmap changes its size and contents. Draw, image and mask have a bitmap each
// because one drawing holds all three at once.
TcxAlphaBitmap* GetDrawBitmap(Integer AWidth, Integer AHeight) {
  cxBitmapInit(DrawBitmap, AWidth, AHeight);
  return DrawBitmap;
}

TcxAlphaBitmap* GetImageBitmap(Integer AWidth, Integer AHeight) {
  cxBitmapInit(ImageBitmap, AWidth, AHeight);
  return ImageBitmap;
}

TcxAlphaBitmap* GetMaskBitmap(Integer AWidth, Integer AHeight) {
  cxBitmapInit(MaskBitmap, AWidth, AHeight);
  return MaskBitmap;
}

// Fills the shared image and mask bitmaps from the glyph or, without one, from the list. The
// caller must have checked that one of the two is assigned, as AImages is used without a test when
// there is no glyph. Both returned bitmaps are valid only until the next preparation.
void cxPrepareBitmapForDrawing(TBitmap* AGlyph, TCustomImageList* AImages, Integer AImageIndex,
                               bool AUseLeftBottomPixelAsTransparent, TColor ATransparentColor,
                               TcxAlphaBitmap*& AImageBitmap, TcxAlphaBitmap*& AMaskBitmap, bool& AIsAlphaUsed) {
  const bool HasGlyph = IsGlyphAssigned(AGlyph);
  const TSize Size = HasGlyph ? TSize{AGlyph->Width(), AGlyph->Height()} : TSize{AImages->Width(), AImages->Height()};
  AImageBitmap = GetImageBitmap(Size.cx, Size.cy);
  bool Source32;
  if (HasGlyph) {
    cxBitBlt(AImageBitmap->Canvas()->Handle(), AGlyph->Canvas()->Handle(), AImageBitmap->ClientRect(), cxNullPoint,
             SRCCOPY);
    Source32 = AGlyph->PixelFormat() == pf32bit;
  } else {
    TcxImageList::GetImageInfo(AImages, AImageIndex, AImageBitmap, nullptr);
    Source32 = TcxImageList::GetPixelFormat(AImages->Handle()) == 32;
  }
  // A 32-bit source may still carry no alpha, so the pixels are asked as well. Without alpha in
  // use the image is made opaque before the mask is copied from it, since the later blending goes
  // by the alpha bytes.
  AIsAlphaUsed = Source32 && AImageBitmap->IsAlphaUsed();
  if (!AIsAlphaUsed) AImageBitmap->TransformBitmap(btmSetOpaque);

  AMaskBitmap = GetMaskBitmap(Size.cx, Size.cy);
  AMaskBitmap->CopyBitmap(AImageBitmap);
  // Only an image without alpha needs colours or a list mask to tell what is transparent; with
  // alpha in use ATransparentColor and the corner pixel have no effect.
  if (!AIsAlphaUsed) {
    if (!HasGlyph) {
      // A scratch bitmap too: a new one at each drawing would cost more
      // than the drawing.
      cxBitmapInit(ListMaskBitmap, Size.cx, Size.cy);
      TcxImageList::GetImageInfo(AImages, AImageIndex, nullptr, ListMaskBitmap);
      ListMaskBitmap->TransformBitmap(btmCorrectBlend);
      AMaskBitmap->Filter(ListMaskBitmap);
    }
    // The colours must be in the list before btmMakeMask runs below, which leaves transparent
    // pixels out of the mask by them. The corner pixel counts for glyphs only; list images bring
    // their own mask.
    if (ATransparentColor != clNone) AMaskBitmap->TransparentPixels()->Add(ATransparentColor);
    if (AUseLeftBottomPixelAsTransparent && HasGlyph)
      AMaskBitmap->TransparentPixels()->Add(AImageBitmap->TransparentColor());
  }
  AMaskBitmap->TransformBitmap(btmMakeMask);
  AImageBitmap->Filter(AMaskBitmap);
}

// ABackgroundRect sets the size of the off-screen bitmap and the area of ADC that is overwritten;
// AGlyphRect is where the image goes inside it, in the same coordinates. Nothing is touched when
// neither a glyph nor a valid list image is given.
void cxDrawImage(HDC ADC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                 TCustomImageList* AImages, Integer AImageIndex, TcxImageDrawMode ADrawMode, bool ASmoothImage,
                 HBRUSH ABrush, TColor ATransparentColor, bool AUseLeftBottomPixelAsTransparent) {
  if (!IsGlyphAssigned(AGlyph) && !IsImageAssigned(AImages, AImageIndex)) return;
  TcxAlphaBitmap* Draw = GetDrawBitmap(cxRectWidth(ABackgroundRect), cxRectHeight(ABackgroundRect));
  if (ABrush)
    ::FillRect(Draw->Canvas()->Handle(), AsRECT(Draw->ClientRect()), ABrush);
  else
    cxBitBlt(Draw->Canvas()->Handle(), ADC, Draw->ClientRect(), TPoint{ABackgroundRect.Left, ABackgroundRect.Top},
             SRCCOPY);
  // From here on coordinates count from the background's corner: a glyph at 110, 60 to 126, 76
  // over a background starting at 100, 50 goes to 10, 10 to 26, 26.
  TRect Dest = cxRectOffset(AGlyphRect, TPoint{ABackgroundRect.Left, ABackgroundRect.Top}, false);
  // A custom procedure that returns true has drawn into Draw itself, so preparation and mode are
  // skipped. Its result still reaches ADC through the copy at the end; on false the standard
  // drawing goes on.
  if (!CustomDrawImageProc ||
      !CustomDrawImageProc(Draw->Canvas(), AImages, AImageIndex, AGlyph, Dest, ADrawMode)) {
    TcxAlphaBitmap* Image = nullptr;
    TcxAlphaBitmap* Mask = nullptr;
    bool AlphaUsed = false;
    cxPrepareBitmapForDrawing(AGlyph, AImages, AImageIndex, AUseLeftBottomPixelAsTransparent, ATransparentColor,
                              Image, Mask, AlphaUsed);
    Byte ConstantAlpha = 255;
    switch (ADrawMode) {
      case idmDisabled:
        // With alpha the image is greyed and blended at a constant alpha. Without it the disabled
        // look comes from btmDirty and a one-pixel highlight shadow made from the mask, at full
        // constant alpha.
        if (AlphaUsed) {
          Image->TransformBitmap(btmDisable);
          ConstantAlpha = DisableMap.SrcConstantAlpha;
        } else {
          Image->TransformBitmap(btmDirty);
          Image->DrawShadow(Mask, 1, clBtnHighlight, false);
        }
        break;
      case idmFaded:
        Image->TransformBitmap(btmFade);
        ConstantAlpha = FadeMap.SrcConstantAlpha;
        break;
      case idmGrayScale:
        Image->TransformBitmap(btmGrayScale);
        break;
      case idmDingy:
        Image->TransformBitmap(btmDingy);
        break;
      case idmShadowed:
        Image->DrawShadow(Mask, 2, clBtnShadow, true);
        // Makes room for the shadow: the target grows by a pixel on each side, so 10, 10 to 26, 26
        // becomes 9, 9 to 27, 27, 18 pixels wide instead of 16.
        Dest = TRect{Dest.Left - 1, Dest.Top - 1, Dest.Right + 1, Dest.Bottom + 1};
        break;
      case idmNormal:
        break;
    }
    Image->AlphaBlend(Draw, Dest, ASmoothImage, ConstantAlpha);
  }
  cxDrawBitmap(ADC, Draw, ABackgroundRect, cxNullPoint, SRCCOPY);
}

void cxDrawImage(TcxCanvas* ACanvas, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                 TCustomImageList* AImages, Integer AImageIndex, TcxImageDrawMode ADrawMode, bool ASmoothImage,
                 HBRUSH ABrush, TColor ATransparentColor, bool AUseLeftBottomPixelAsTransparent) {
  cxDrawImage(ACanvas->Handle(), AGlyphRect, ABackgroundRect, AGlyph, AImages, AImageIndex, ADrawMode, ASmoothImage,
              ABrush, ATransparentColor, AUseLeftBottomPixelAsTransparent);
}

void cxDrawImage(TcxCanvas* ACanvas, const TRect& ARect, TBitmap* AGlyph, TCustomImageList* AImages,
                 Integer AImageIndex, TcxImageFitMode AFitMode, TcxImageDrawMode ADrawMode,
                 bool AUseLeftBottomPixelAsTransparent) {
  const TSize Size = dxGetImageSize(AGlyph, AImages, AImageIndex);
  if (Size.cx == 0 && Size.cy == 0) return;
  // The fitted rectangle serves as glyph and background alike, and no brush is passed, so the
  // canvas pixels under the image become its background and those around it are not copied.
  const TRect R = cxGetImageRect(ARect, Size, AFitMode);
  cxDrawImage(ACanvas->Handle(), R, R, AGlyph, AImages, AImageIndex, ADrawMode, false, nullptr, clNone,
              AUseLeftBottomPixelAsTransparent);
}

void cxDrawImage(TcxCanvas* ACanvas, const TRect& ARect, TGraphic* AImage, TcxImageFitMode AFitMode) {
  if (!IsImageAssigned(AImage)) return;
  // Bitmaps take the masked route, where a Transparent bitmap drops the colour of its corner
  // pixel. Other graphics draw themselves, stretched to the fitted rectangle.
  if (auto* Bitmap = dynamic_cast<TBitmap*>(AImage)) {
    cxDrawImage(ACanvas, ARect, Bitmap, nullptr, -1, AFitMode, idmNormal, Bitmap->Transparent());
    return;
  }
  ACanvas->StretchDraw(cxGetImageRect(ARect, TSize{AImage->Width(), AImage->Height()}, AFitMode), AImage);
}

// ---------------------------------------------------------------------------
// Control painting.

void cxPrintWindow(HWND AWindow, HDC ADC, bool ADrawNonClientArea, bool AEraseBackground) {
  if (AEraseBackground) SendMessageW(AWindow, WM_ERASEBKGND, WPARAM(ADC), 0);
  const TRect WindowRect = cxGetWindowRect(AWindow);
  const TRect ClientRect = cxGetClientRect(AWindow);
  // A window whose client area is as large as the window has no frame, so PRF_NONCLIENT is left
  // out and the detour through a memory bitmap below is avoided.
  const bool HasNonClient = cxRectWidth(WindowRect) != cxRectWidth(ClientRect) ||
                            cxRectHeight(WindowRect) != cxRectHeight(ClientRect);
  LPARAM Flags = PRF_CLIENT | PRF_ERASEBKGND;
  if (ADrawNonClientArea && HasNonClient) Flags |= PRF_NONCLIENT;
  const auto Print = [&](HDC DC) {
    SendMessageW(AWindow, WM_PRINT, WPARAM(DC), Flags);
    // The style is tested first because GetMenu is undefined for child windows.
    if ((Flags & PRF_NONCLIENT) && !(GetWindowLongPtrW(AWindow, GWL_STYLE) & WS_CHILD) && GetMenu(AWindow))
      SendMessageW(AWindow, WM_NCPAINT, 0, 0);
  };
  POINT Origin{};
  if ((Flags & PRF_NONCLIENT) && (!GetWindowOrgEx(ADC, &Origin) || Origin.x != 0 || Origin.y != 0)) {
    // Printed apart and copied, so the origin cannot shift the frame.
    const Integer W = cxRectWidth(WindowRect), H = cxRectHeight(WindowRect);
    HDC MemDC = CreateCompatibleDC(ADC);
    HBITMAP Bitmap = CreateCompatibleBitmap(ADC, W, H);
    HGDIOBJ Old = SelectObject(MemDC, Bitmap);
    Print(MemDC);
    // The target is logical 0, 0, so the origin of ADC moves the finished picture as a whole,
    // frame and client area together.
    BitBlt(ADC, 0, 0, W, H, MemDC, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(MemDC, Old);
    DeleteObject(Bitmap);
    DeleteDC(MemDC);
  } else
    Print(ADC);
}

// The canvas stays locked while the window prints, and is unlocked on an exception too. Only a
// double-buffered control gets the separate WM_ERASEBKGND beforehand.
void cxPrintWindow(TWinControl* AControl, TCanvas* ACanvas, bool ADrawNonClientArea) {
  ACanvas->Lock();
  try {
    cxPrintWindow(AControl->Handle(), ACanvas->Handle(), ADrawNonClientArea, AControl->DoubleBuffered());
  } catch (...) {
    ACanvas->Unlock();
    throw;
  }
  ACanvas->Unlock();
}

namespace {

// The first element of the list carries the parent's handle in; children are appended behind it,
// and PaintChildren removes it afterwards. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND AWnd, LPARAM AList) {
  auto* List = reinterpret_cast<std::vector<HWND>*>(AList);
  // Only the control's own children; grandchildren come with their parent.
  if (GetParent(AWnd) == List->front()) List->push_back(AWnd);
  return TRUE;
}

bool InPaintSkipList(HWND AWnd) { return PaintSkipList && PaintSkipList->IndexOf(AWnd) >= 0; }

// A rectangle in screen coordinates as coordinates of the window whose
// window rectangle is AOrigin.
TRect ScreenToWindowRect(const TRect& AOrigin, const TRect& R) {
  return cxRectOffset(R, TPoint{AOrigin.Left, AOrigin.Top}, false);
}

// Expects the canvas origin at the corner of AControl's window, frame included, as child positions
// are worked out from the window rectangle. Framework controls are painted first, in the order of
// Controls, then the bare windows.
void PaintChildren(TWinControl* AControl, TcxCanvas* ACanvas, bool APaintChildren) {
  const HWND Handle = AControl->Handle();
  // Every direct child window, whatever the rectangle: only the platform
  // knows the windows without a control. Under Wine this asks its server
  // once a child, the one cost here that grows with the children.
  std::vector<HWND> Collected{Handle};
  EnumChildWindows(Handle, &CollectChild, reinterpret_cast<LPARAM>(&Collected));
  Collected.erase(Collected.begin());
  const TRect Origin = cxGetWindowRect(Handle);
  // Where anything can be painted: a child wholly outside is passed over
  // without asking the DC, so a small rectangle costs little in a big
  // parent; one inside still is asked, its clip may be no rectangle.
  RECT ClipBox{};
  const bool Clipped = GetClipBox(ACanvas->Handle(), &ClipBox) != ERROR;
  const auto Visible = [&](const TRect& R) {
    if (Clipped && (R.Right <= ClipBox.left || R.Left >= ClipBox.right || R.Bottom <= ClipBox.top ||
                    R.Top >= ClipBox.bottom))
      return false;
    return ACanvas->RectVisible(R);
  };
  // The windows the framework's controls stand for, each painted as its
  // control and not again as a bare window.
  std::unordered_set<HWND> OfControls;
  OfControls.reserve(size_t(AControl->ControlCount()));
  for (Integer I = 0; I < AControl->ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(AControl->Controls(I));
    if (!Child || !Child->HandleAllocated()) continue;
    const HWND ChildHandle = Child->Handle();
    // Entered before the tests for visibility and the skip list, so that a control passed over
    // here is not printed by the second loop as a bare window.
    OfControls.insert(ChildHandle);
    if (!Child->Visible() || InPaintSkipList(ChildHandle)) continue;
    const TRect R = ScreenToWindowRect(Origin, cxGetWindowRect(ChildHandle));
    // The child's own window coordinates: its bounds moved to its origin.
    if (Visible(R))
      cxPaintControlTo(Child, ACanvas, TPoint{R.Left, R.Top}, TRect{0, 0, cxRectWidth(R), cxRectHeight(R)},
                       APaintChildren, true);
  }
  for (HWND Wnd : Collected) {
    if (OfControls.count(Wnd) || InPaintSkipList(Wnd) || !(GetWindowLongPtrW(Wnd, GWL_STYLE) & WS_VISIBLE)) continue;
    const TRect R = ScreenToWindowRect(Origin, cxGetWindowRect(Wnd));
    if (!Visible(R)) continue;
    // A window at screen 140, 230 in a parent at 100, 200 gives 40, 30. The origin is moved there
    // for the print and back by the same amount, ready for the next window.
    MoveWindowOrg(ACanvas->Handle(), R.Left, R.Top);
    cxPrintWindow(Wnd, ACanvas->Handle(), true, false);
    MoveWindowOrg(ACanvas->Handle(), -R.Left, -R.Top);
  }
}

}  // namespace

// ARect is the part of the window to paint and ADestinationPoint the place of its top-left corner
// on the canvas. Origin, clip and control state are put back on every way out, exceptions
// included.
void cxPaintControlTo(TWinControl* AControl, TcxCanvas* ACanvas, const TPoint& ADestinationPoint,
                      const TRect& ARect, bool APaintChildren, bool ADrawNonClientArea) {
  if (!AControl || AControl->ComponentState().Contains(csDestroying) || !AControl->HandleAllocated()) return;
  const HWND Handle = AControl->Handle();
  ACanvas->SaveDC();
  try {
    // With a destination of 10 and ARect.Left of 30 the origin moves by -20, so the window's
    // column 30 lands on 10. ARect can then be used unchanged for the clip below.
    MoveWindowOrg(ACanvas->Handle(), ADestinationPoint.X - ARect.Left, ADestinationPoint.Y - ARect.Top);
    ACanvas->IntersectClipRect(ARect);
    // GetWindowRgn copies into an existing region, hence the empty one. ExtSelectClipRgn in turn
    // works on a copy, so the region is deleted here in either case.
    HRGN WindowRgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Handle, WindowRgn) != ERROR) {
      // The window region is in window coordinates; the clip wants device ones.
      POINT Org{};
      GetWindowOrgEx(ACanvas->Handle(), &Org);
      POINT Vp{};
      GetViewportOrgEx(ACanvas->Handle(), &Vp);
      OffsetRgn(WindowRgn, Vp.x - Org.x, Vp.y - Org.y);
      ExtSelectClipRgn(ACanvas->Handle(), WindowRgn, RGN_AND);
    }
    DeleteObject(WindowRgn);
    if (ACanvas->RectVisible(ARect)) {
      // A nested painting of the same control finds csPaintCopy already set and leaves it so; only
      // the call that set the flag clears it, after the children are done.
      const bool PaintCopy = AControl->ControlState().Contains(csPaintCopy);
      AControl->SetControlState(AControl->ControlState().Include(csPaintCopy));
      const auto EndPaintCopy = [&] {
        if (!PaintCopy) AControl->SetControlState(AControl->ControlState().Exclude(csPaintCopy));
      };
      try {
        ACanvas->SaveState();
        try {
          if (!ADrawNonClientArea) {
            // The client area's offset within the window.
            const TRect WR = cxGetWindowRect(Handle);
            POINT ClientOrigin{0, 0};
            ClientToScreen(Handle, &ClientOrigin);
            // Without the frame the client area prints at the origin, which therefore moves by the
            // frame's share: a window at 100, 200 with its client area at 104, 230 gives 4, 30.
            MoveWindowOrg(ACanvas->Handle(), ClientOrigin.x - WR.Left, ClientOrigin.y - WR.Top);
          }
          cxPrintWindow(AControl, ACanvas->Canvas(), ADrawNonClientArea);
        } catch (...) {
          ACanvas->RestoreState();
          throw;
        }
        // The state goes back before the children are painted, because their positions count from
        // the window's corner and must not include the client shift.
        ACanvas->RestoreState();
        if (APaintChildren) PaintChildren(AControl, ACanvas, APaintChildren);
      } catch (...) {
        EndPaintCopy();
        throw;
      }
      EndPaintCopy();
    }
  } catch (...) {
    ACanvas->RestoreDC();
    throw;
  }
  ACanvas->RestoreDC();
}

// Paints the control with its children and frame, leaving out the windows in ASkipList for this
// call only. Handles already in PaintSkipList are not added twice.
void cxPaintTo(TWinControl* AControl, TcxCanvas* ACanvas, const TPoint& ADestinationPoint, const TRect& ARect,
               TList* ASkipList) {
  if (!ASkipList || !PaintSkipList) {
    cxPaintControlTo(AControl, ACanvas, ADestinationPoint, ARect, true, true);
    return;
  }
  // The exact previous contents come back, also the handles an enclosing
  // background request put there.
  std::vector<void*> Saved;
  for (Integer I = 0; I < PaintSkipList->Count(); ++I) Saved.push_back(PaintSkipList->Items(I));
  for (Integer I = 0; I < ASkipList->Count(); ++I)
    if (PaintSkipList->IndexOf(ASkipList->Items(I)) < 0) PaintSkipList->Add(ASkipList->Items(I));
  const auto Restore = [&] {
    PaintSkipList->Clear();
    for (void* P : Saved) PaintSkipList->Add(P);
  };
  try {
    cxPaintControlTo(AControl, ACanvas, ADestinationPoint, ARect, true, true);
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
}

void cxDrawTransparentControlBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect,
                                        bool APaintParentWithChildren) {
  cxDrawTransparentControlBackground(AControl, ACanvas, ARect, TPoint{ARect.Left, ARect.Top},
                                     APaintParentWithChildren);
}

// Paints the parent's pixels that lie under ARect at ADestPoint. While it runs, the control's
// handle is in PaintSkipList, so a parent painted with its children does not paint this control
// into its own background.
void cxDrawTransparentControlBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect,
                                        const TPoint& ADestPoint, bool APaintParentWithChildren) {
  if (!AControl || !AControl->Parent() || !PaintSkipList) return;
  TWinControl* Parent = AControl->Parent();
  if (FLockList && FLockList->IndexOf(Parent) >= 0) return;
  if (!FLockList) FLockList = New<TList>();
  FLockList->Add(Parent);
  const HWND Handle = AControl->Handle();
  // True when this call added the handle. If an enclosing call put it there, Restore leaves it in
  // place for that call.
  const bool Skipped = PaintSkipList->IndexOf(Handle) < 0;
  if (Skipped) PaintSkipList->Add(Handle);
  const auto Restore = [&] {
    if (Skipped && PaintSkipList) PaintSkipList->Remove(Handle);
    FLockList->Remove(Parent);
    // The list exists only while some parent is locked: the outermost request creates it and, as
    // the last to leave, frees it.
    if (FLockList->Count() == 0) FreeAndNil(FLockList);
  };
  try {
    const TRect R = dxMapWindowRect(Handle, Parent->Handle(), ARect, false);
    cxPaintControlTo(Parent, ACanvas, ADestPoint, R, APaintParentWithChildren, false);
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
}

// AControl must not be null. The theme's own parent painting is used only when the library is
// loaded and the parent is not double-buffered; otherwise the parent is printed without its
// children.
void cxDrawThemeParentBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect) {
  if ((AControl->Parent() && AControl->Parent()->DoubleBuffered()) || !IsThemeLibraryLoaded())
    cxDrawTransparentControlBackground(AControl, ACanvas, ARect, false);
  else
    DrawThemeParentBackground(AControl->Handle(), ACanvas->Handle(), &ARect);
}
