// The Windows half of cxGraphics: regions, module state and start-up, fills,
// transfers and blending, bitmap helpers, text, the canvases and the bitmap
// classes.
#include "cxGraphicsWin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "ByteOrder.h"

TcxGradientFillProc GradientFillProc = nullptr;
TcxAlphaBlendProc VCLAlphaBlend = nullptr;
TList* SystemBrushes = nullptr;
TBrush* cxHalfToneBrush = nullptr;
TList* PaintSkipList = nullptr;
TcxAlphaBitmap* DrawBitmap = nullptr;
TcxAlphaBitmap* ImageBitmap = nullptr;
TcxAlphaBitmap* MaskBitmap = nullptr;
TcxAlphaBitmap* ListMaskBitmap = nullptr;
TcxGdipAlphaBlendProc cxGdipAlphaBlend = nullptr;
bool dxUseAntialiasingForRotatedText = true;

namespace {
TSize FPixelsPerInch{96, 96};
HMODULE FMsimg32DLL = nullptr;
bool FGraphicsFinalized = false;
TcxScreenCanvas* ScreenCanvas = nullptr;
TcxPaintCanvas* PaintCanvas = nullptr;

const TCanvasState AllCanvasStates = {csHandleValid, csFontValid, csPenValid, csBrushValid};

// A GDI object deleted at the end of a block.
template <class H>
struct TGdiHandle {
  H Handle;
  explicit TGdiHandle(H AHandle) : Handle(AHandle) {}
  TGdiHandle(const TGdiHandle&) = delete;
  TGdiHandle& operator=(const TGdiHandle&) = delete;
  ~TGdiHandle() {
    if (Handle) DeleteObject(Handle);
  }
  operator H() const { return Handle; }
};

// A DC of the screen for the length of a block.
struct TScreenDCScope {
  HDC DC = GetDC(nullptr);
  TScreenDCScope() = default;
  TScreenDCScope(const TScreenDCScope&) = delete;
  TScreenDCScope& operator=(const TScreenDCScope&) = delete;
  ~TScreenDCScope() { ReleaseDC(nullptr, DC); }
};

// The framework canvas's DC with its font, pen and brush selected, as the
// drawing routines expect of a canvas handle.
HDC CanvasDC(TCanvas* ACanvas) {
  ACanvas->RequiredState(AllCanvasStates);
  return ACanvas->Handle();
}

COLORREF RGBOf(TColor AColor) { return COLORREF(ColorToRGB(AColor)); }

TPoint TopLeftOf(const TRect& R) { return TPoint{R.Left, R.Top}; }

LPCWSTR WideText(const String& S) { return reinterpret_cast<LPCWSTR>(S.c_str()); }

// Floor division, so tiles left of and above the origin line up too.
Integer FloorDiv(Integer A, Integer B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
}  // namespace

// ---------------------------------------------------------------------------
// TcxRegion
void TcxRegion::Create() { Create(0, 0, 0, 0); }

void TcxRegion::Create(HRGN AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

void TcxRegion::Create(const TRect& ABounds) {
  inherited::Create();
  FHandle = CreateRectRgnIndirect(AsRECT(ABounds));
}

void TcxRegion::Create(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  inherited::Create();
  FHandle = CreateRectRgn(ALeft, ATop, ARight, ABottom);
}

void TcxRegion::Destroy() {
  DestroyHandle();
  inherited::Destroy();
}

TcxRegion* TcxRegion::CreateFromWindow(HWND AHandle, Integer) {
  TcxRegion* Result = New<TcxRegion>();
  if (GetWindowRgn(AHandle, Result->FHandle) == ERROR) Result->Combine(cxGetWindowBounds(AHandle), roSet);
  return Result;
}

TcxRegion* TcxRegion::CreateRoundCorners(const TRect& ABounds, Integer AWidthEllepse, Integer AHeightEllepse) {
  return CreateRoundCorners(ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom, AWidthEllepse, AHeightEllepse);
}

TcxRegion* TcxRegion::CreateRoundCorners(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom,
                                         Integer AWidthEllepse, Integer AHeightEllepse) {
  return New<TcxRegion>(CreateRoundRectRgn(ALeft + 1, ATop + 1, ARight, ABottom, AWidthEllepse, AHeightEllepse));
}

void TcxRegion::DestroyHandle() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

void TcxRegion::DoCombine(HRGN ARegionHandle, TcxRegionOperation AOperation) {
  static constexpr int RegionOperationMap[] = {RGN_COPY, RGN_OR, RGN_DIFF, RGN_AND};
  if (AOperation == roSet)
    CombineRgn(FHandle, ARegionHandle, nullptr, RGN_COPY);
  else
    CombineRgn(FHandle, FHandle, ARegionHandle, RegionOperationMap[AOperation]);
}

void TcxRegion::Combine(TcxRegion* ARegion, TcxRegionOperation AOperation, bool ADestroyRegion) {
  if (!ARegion) return;
  DoCombine(ARegion->Handle(), AOperation);
  if (ADestroyRegion) ARegion->Free();
}

void TcxRegion::Combine(const TRect& R, TcxRegionOperation AOperation) {
  TGdiHandle<HRGN> Region(CreateRectRgnIndirect(AsRECT(R)));
  DoCombine(Region, AOperation);
}

bool TcxRegion::IsEqual(TcxRegion* ARegion) {
  if (!ARegion) return false;
  return (IsEmpty() && ARegion->IsEmpty()) || IsEqual(ARegion->Handle());
}

bool TcxRegion::IsEqual(HRGN ARegionHandle) { return EqualRgn(FHandle, ARegionHandle) != 0; }

void TcxRegion::Offset(Integer DX, Integer DY) { OffsetRgn(FHandle, DX, DY); }

bool TcxRegion::PtInRegion(Integer X, Integer Y) { return ::PtInRegion(FHandle, X, Y) != 0; }

bool TcxRegion::RectInRegion(const TRect& R) { return ::RectInRegion(FHandle, AsRECT(R)) != 0; }

bool TcxRegion::RectInRegion(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  return RectInRegion(TRect{ALeft, ATop, ARight, ABottom});
}

TRect TcxRegion::BoundsRect() {
  TRect R;
  if (GetRgnBox(FHandle, AsRECT(R)) == NULLREGION) return cxNullRect;
  return R;
}

bool TcxRegion::IsEmpty() {
  TRect R;
  return GetRgnBox(FHandle, AsRECT(R)) == NULLREGION;
}

bool cxPtInRegion(HRGN ARegion, const TPoint& P) { return ::PtInRegion(ARegion, P.X, P.Y) != 0; }

HRGN cxCreateRegionFromBitmap(TBitmap* ABitmap, TColor ATransparentColor) {
  TRGBColors Pixels;
  if (!GetBitmapBits(ABitmap, Pixels, true)) return nullptr;
  const std::vector<TRect> Runs =
      cxGetOpaqueRuns(Pixels, ABitmap->Width(), ABitmap->Height(), dxColorToRGBQuad(ATransparentColor));
  if (Runs.empty()) return nullptr;
  // All runs in one region description.
  std::vector<Byte> Data(sizeof(RGNDATAHEADER) + Runs.size() * sizeof(RECT));
  auto* Header = reinterpret_cast<RGNDATAHEADER*>(Data.data());
  Header->dwSize = sizeof(RGNDATAHEADER);
  Header->iType = RDH_RECTANGLES;
  Header->nCount = DWORD(Runs.size());
  Header->nRgnSize = DWORD(Runs.size() * sizeof(RECT));
  TRect Bounds = Runs.front();
  for (const TRect& R : Runs) Bounds = cxRectUnion(Bounds, R);
  Header->rcBound = *AsRECT(Bounds);
  std::memcpy(Data.data() + sizeof(RGNDATAHEADER), Runs.data(), Runs.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, DWORD(Data.size()), reinterpret_cast<const RGNDATA*>(Data.data()));
}

// ---------------------------------------------------------------------------
// Colours that need the screen, resolution, module setup.
TColor dxGetNearestColor(TColor AColor) {
  TScreenDCScope DC;
  return TColor(GetNearestColor(DC.DC, RGBOf(AColor)));
}

bool IsHighContrastBlack() { return GetSysColor(COLOR_BTNFACE) == 0; }

bool IsHighContrast2() { return GetSysColor(COLOR_BTNFACE) == 0 && GetSysColor(COLOR_BTNTEXT) != 0xFFFFFF; }

TSize cxGetPixelsPerInch() { return FPixelsPerInch; }

Integer cxGetCurrentDPI() { return FPixelsPerInch.cy; }

Integer cxGetValueCurrentDPI(Integer AValue) { return MulDiv(AValue, cxGetCurrentDPI(), 96); }

TSize cxGetValueCurrentDPI(const TSize& AValue) {
  return TSize{cxGetValueCurrentDPI(AValue.cx), cxGetValueCurrentDPI(AValue.cy)};
}

TRect cxGetValueCurrentDPI(const TRect& AValue) {
  return TRect{cxGetValueCurrentDPI(AValue.Left), cxGetValueCurrentDPI(AValue.Top), cxGetValueCurrentDPI(AValue.Right),
               cxGetValueCurrentDPI(AValue.Bottom)};
}

void cxInitGraphics() {
  FGraphicsFinalized = false;
  // Monochrome rows are word-aligned: one word per row.
  static const WORD HalfTone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  {
    TGdiHandle<HBITMAP> Pattern(CreateBitmap(8, 8, 1, 1, HalfTone));
    cxHalfToneBrush = New<TBrush>();
    cxHalfToneBrush->SetHandle(CreatePatternBrush(Pattern));
  }
  SystemBrushes = New<TList>();
  for (int I = 0; I <= 30; ++I) {
    TBrush* B = New<TBrush>();
    B->SetHandle(GetSysColorBrush(I));
    SystemBrushes->Add(B);
  }
  FMsimg32DLL = LoadLibraryW(L"msimg32.dll");
  if (FMsimg32DLL) {
    GradientFillProc = reinterpret_cast<TcxGradientFillProc>(
        reinterpret_cast<void*>(GetProcAddress(FMsimg32DLL, "GradientFill")));
    VCLAlphaBlend =
        reinterpret_cast<TcxAlphaBlendProc>(reinterpret_cast<void*>(GetProcAddress(FMsimg32DLL, "AlphaBlend")));
  } else {
    GradientFillProc = nullptr;
    VCLAlphaBlend = nullptr;
  }
  RegisterClasses({TcxBitmap::StaticClass(), TcxBitmap32::StaticClass(), TcxImageList::StaticClass()});
  {
    TScreenDCScope DC;
    FPixelsPerInch = TSize{GetDeviceCaps(DC.DC, LOGPIXELSX), GetDeviceCaps(DC.DC, LOGPIXELSY)};
  }
  PaintSkipList = New<TList>();
}

void cxDoneGraphics() {
  FGraphicsFinalized = true;
  if (SystemBrushes) {
    for (Integer I = 0; I < SystemBrushes->Count(); ++I) static_cast<TBrush*>(SystemBrushes->Items(I))->Free();
    FreeAndNil(SystemBrushes);
  }
  FreeAndNil(cxHalfToneBrush);
  FreeAndNil(PaintSkipList);
  FreeAndNil(ScreenCanvas);
  FreeAndNil(PaintCanvas);
  FreeAndNil(ListMaskBitmap);
  FreeAndNil(MaskBitmap);
  FreeAndNil(ImageBitmap);
  FreeAndNil(DrawBitmap);
  GradientFillProc = nullptr;
  VCLAlphaBlend = nullptr;
  if (FMsimg32DLL) FreeLibrary(FMsimg32DLL);
  FMsimg32DLL = nullptr;
}

const TdxModule cxGraphicsModule = {u"cxGraphics", &cxInitGraphics, &cxDoneGraphics};

// ---------------------------------------------------------------------------
// Fills.
void FillRectByColor(HDC ADC, const TRect& ARect, TColor AColor) {
  if (AColor == clNone) return;
  TGdiHandle<HBRUSH> Brush(CreateSolidBrush(RGBOf(AColor)));
  ::FillRect(ADC, AsRECT(ARect), Brush);
}

void FrameRectByColor(HDC ADC, const TRect& ARect, TColor AColor) {
  if (AColor == clNone) return;
  TGdiHandle<HBRUSH> Brush(CreateSolidBrush(RGBOf(AColor)));
  ::FrameRect(ADC, AsRECT(ARect), Brush);
}

namespace {
void SystemGradient(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, bool AHorizontal) {
  auto Vertex = [](Integer X, Integer Y, TColor C) {
    const Cardinal V = Cardinal(ColorToRGB(C));
    return TRIVERTEX{X, Y, COLOR16((V & 0xFF) << 8), COLOR16((V >> 8 & 0xFF) << 8), COLOR16((V >> 16 & 0xFF) << 8), 0};
  };
  TRIVERTEX Vertices[2] = {Vertex(ARect.Left, ARect.Top, AColor1), Vertex(ARect.Right, ARect.Bottom, AColor2)};
  GRADIENT_RECT Rect{0, 1};
  GradientFillProc(ADC, Vertices, 2, &Rect, 1, AHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

Integer GradientExtent(const TRect& ARect, bool AHorizontal) {
  return AHorizontal ? cxRectWidth(ARect) : cxRectHeight(ARect);
}

// The part of ARect from AStart to AFinish along the gradient's direction.
TRect GradientStrip(const TRect& ARect, Integer AStart, Integer AFinish, bool AHorizontal) {
  return AHorizontal ? TRect{ARect.Left + AStart, ARect.Top, ARect.Left + AFinish, ARect.Bottom}
                     : TRect{ARect.Left, ARect.Top + AStart, ARect.Right, ARect.Top + AFinish};
}

void SoftwareGradient(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, bool AHorizontal) {
  for (const TcxGradientStrip& S : cxGetGradientStrips(GradientExtent(ARect, AHorizontal), AColor1, AColor2))
    FillRectByColor(ADC, GradientStrip(ARect, S.Start, S.Finish, AHorizontal), S.Color);
}
}  // namespace

void FillGradientRect(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, bool AHorizontal) {
  if (ColorToRGB(AColor1) == ColorToRGB(AColor2))
    FillRectByColor(ADC, ARect, AColor1);
  else if (GradientFillProc)
    SystemGradient(ADC, ARect, AColor1, AColor2, AHorizontal);
  else
    SoftwareGradient(ADC, ARect, AColor1, AColor2, AHorizontal);
}

void FillTubeGradientRect(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, Integer AGradientPercent,
                          bool AHorizontal) {
  if (ColorToRGB(AColor1) == ColorToRGB(AColor2)) {
    FillRectByColor(ADC, ARect, AColor1);
    return;
  }
  const std::vector<TColor> Colors =
      cxGetTubeGradientColors(GradientExtent(ARect, AHorizontal), AColor1, AColor2, AGradientPercent);
  for (Integer I = 0; I < Integer(Colors.size()); ++I)
    FillRectByColor(ADC, GradientStrip(ARect, I, I + 1, AHorizontal), Colors[size_t(I)]);
}

void cxDrawHatchRect(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  if (cxRectIsEmpty(ARect)) return;
  ACanvas->SaveState();
  {
    TFinally Cleanup([&] { ACanvas->RestoreState(); });
    ACanvas->SetClipRegion(New<TcxRegion>(ARect), roSet);
    ACanvas->FillRect(ARect, AColor);
    ACanvas->Pen()->SetColor(dxGetDarkerColor(AColor, 75));
    const Integer Count = MulDiv(std::max(ARect.Right, ARect.Bottom), 3, 2);
    for (Integer I = 1; I <= Count; ++I) {
      ACanvas->MoveTo(ARect.Right - 3 * I, ARect.Top);
      ACanvas->LineTo(ARect.Right, ARect.Top + 3 * I);
    }
    ACanvas->FrameRect(ARect, dxGetDarkerColor(AColor, 50));
  }
  ACanvas->SetClipRegion(New<TcxRegion>(ARect), roSubtract);
  const TRect Shadow = cxRectOffset(ARect, 1, 1);
  ACanvas->FillRect(Shadow, clBtnShadow);
  ACanvas->SetClipRegion(New<TcxRegion>(Shadow), roSubtract);
}

void cxDrawDesignRect(TcxCanvas* ACanvas, const TRect& ARect, bool ASelected) {
  cxDrawHatchRect(ACanvas, ARect, ASelected ? TColor(0x9090FF) : TColor(0xA0FFA0));
}

// ---------------------------------------------------------------------------
// Transfers and blending.
void cxBitBlt(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TPoint& ASrcTopLeft, DWORD AROP) {
  BitBlt(ADestDC, ADestRect.Left, ADestRect.Top, cxRectWidth(ADestRect), cxRectHeight(ADestRect), ASrcDC,
         ASrcTopLeft.X, ASrcTopLeft.Y, AROP);
}

void cxStretchBlt(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect, DWORD AROP) {
  StretchBlt(ADestDC, ADestRect.Left, ADestRect.Top, cxRectWidth(ADestRect), cxRectHeight(ADestRect), ASrcDC,
             ASrcRect.Left, ASrcRect.Top, cxRectWidth(ASrcRect), cxRectHeight(ASrcRect), AROP);
}

void cxDrawBitmap(HDC ADestDC, TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcPoint, Integer AMode) {
  const bool UsePalette = ASrcBitmap->Palette() && GetDeviceCaps(ADestDC, BITSPIXEL) <= 8;
  HPALETTE OldPalette = nullptr;
  if (UsePalette) {
    OldPalette = SelectPalette(ADestDC, ASrcBitmap->Palette(), TRUE);
    RealizePalette(ADestDC);
  }
  if (IsWin9X && GetDeviceCaps(ADestDC, BITSPIXEL) == 32 && cxGetBitmapPixelFormat(ASrcBitmap) < 32) {
    TOwned<TcxAlphaBitmap> Temp(New<TcxAlphaBitmap>(cxRectWidth(ADestRect), cxRectHeight(ADestRect)));
    cxBitBlt(Temp->Canvas()->Handle(), ASrcBitmap->Canvas()->Handle(), Temp->ClientRect(), ASrcPoint, SRCCOPY);
    Temp->TransformBitmap(btmResetAlpha);
    cxBitBlt(ADestDC, Temp->Canvas()->Handle(), ADestRect, cxNullPoint, DWORD(AMode));
  } else {
    cxBitBlt(ADestDC, ASrcBitmap->Canvas()->Handle(), ADestRect, ASrcPoint, DWORD(AMode));
  }
  if (UsePalette) SelectPalette(ADestDC, OldPalette, TRUE);
}

bool CanApplySystemAlphaBlending() { return VCLAlphaBlend != nullptr; }

bool SystemAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect, Byte AConstantAlpha,
                      bool AHasPerPixelAlpha) {
  if (!VCLAlphaBlend) return false;
  const BLENDFUNCTION Blend{AC_SRC_OVER, 0, AConstantAlpha, Byte(AHasPerPixelAlpha ? AC_SRC_ALPHA : 0)};
  return VCLAlphaBlend(ADestDC, ADestRect.Left, ADestRect.Top, cxRectWidth(ADestRect), cxRectHeight(ADestRect),
                       ASrcDC, ASrcRect.Left, ASrcRect.Top, cxRectWidth(ASrcRect), cxRectHeight(ASrcRect), Blend) != 0;
}

void CommonAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect, bool ASmoothImage,
                      Byte AConstantAlpha) {
  if (cxRectIsEmpty(ADestRect) || cxRectIsEmpty(ASrcRect)) return;
  const bool SmoothStretch = ASmoothImage && !(cxRectSize(ADestRect) == cxRectSize(ASrcRect));
  if (!IsWin64Bit && !IsWin9X && VCLAlphaBlend && !SmoothStretch) {
    SystemAlphaBlend(ADestDC, ASrcDC, ADestRect, ASrcRect, AConstantAlpha, true);
    return;
  }
  const Integer DW = cxRectWidth(ADestRect), DH = cxRectHeight(ADestRect);
  TOwned<TcxBitmap32> Source(New<TcxBitmap32>(cxRectWidth(ASrcRect), cxRectHeight(ASrcRect), true));
  cxBitBlt(Source->Canvas()->Handle(), ASrcDC, Source->ClientRect(), TopLeftOf(ASrcRect), SRCCOPY);
  if (IsWin64Bit && cxGdipAlphaBlend && cxGdipAlphaBlend(ADestDC, Source.get(), ADestRect, ASmoothImage, AConstantAlpha))
    return;
  TOwned<TcxBitmap32> Dest(New<TcxBitmap32>(DW, DH));
  cxBitBlt(Dest->Canvas()->Handle(), ADestDC, Dest->ClientRect(), TopLeftOf(ADestRect), SRCCOPY);
  TOwned<TcxBitmap32> Resized(New<TcxBitmap32>(DW, DH, true));
  if (ASmoothImage) {
    cxSmoothResizeBitmap(Source.get(), Resized.get(), true);
  } else {
    // Dropped pixels are skipped, not combined, when shrinking.
    HDC DC = Resized->Canvas()->Handle();
    const int OldMode = SetStretchBltMode(DC, COLORONCOLOR);
    cxStretchBlt(DC, Source->Canvas()->Handle(), Resized->ClientRect(), Source->ClientRect(), SRCCOPY);
    SetStretchBltMode(DC, OldMode);
  }
  if (!SystemAlphaBlend(Dest->Canvas()->Handle(), Resized->Canvas()->Handle(), Dest->ClientRect(),
                        Resized->ClientRect(), AConstantAlpha, true)) {
    TRGBColors Over, Under;
    Resized->GetBitmapColors(Over);
    Dest->GetBitmapColors(Under);
    cxBlendPixels(Over.data(), Under.data(), std::min(Over.size(), Under.size()), AConstantAlpha);
    Dest->SetBitmapColors(Under);
  }
  cxBitBlt(ADestDC, Dest->Canvas()->Handle(), ADestRect, cxNullPoint, SRCCOPY);
}

void cxAlphaBlend(TBitmap* ADestBitmap, TBitmap* ASrcBitmap, const TRect& ADestRect, const TRect& ASrcRect,
                  bool ASmoothImage, Byte AConstantAlpha) {
  CommonAlphaBlend(ADestBitmap->Canvas()->Handle(), ASrcBitmap->Canvas()->Handle(), ADestRect, ASrcRect,
                   ASmoothImage, AConstantAlpha);
}

void cxAlphaBlend(HDC ADestDC, TBitmap* ASrcBitmap, const TRect& ADestRect, const TRect& ASrcRect, bool ASmoothImage,
                  Byte AConstantAlpha) {
  CommonAlphaBlend(ADestDC, ASrcBitmap->Canvas()->Handle(), ADestRect, ASrcRect, ASmoothImage, AConstantAlpha);
}

void cxSmoothResizeBitmap(TBitmap* ASource, TBitmap* ADestination, bool AForceUseLanczos3Filter) {
  const Integer SW = ASource->Width(), SH = ASource->Height();
  const Integer DW = ADestination->Width(), DH = ADestination->Height();
  if (SW == 0 || SH == 0 || DW == 0 || DH == 0) return;
  TCanvas* SourceCanvas = ASource->Canvas();
  TCanvas* DestCanvas = ADestination->Canvas();
  SourceCanvas->Lock();
  DestCanvas->Lock();
  struct TUnlock {
    TCanvas* A;
    TCanvas* B;
    ~TUnlock() {
      B->Unlock();
      A->Unlock();
    }
  } Unlock{SourceCanvas, DestCanvas};
  if (IsWinNT && !AForceUseLanczos3Filter) {
    HDC DC = DestCanvas->Handle();
    const int OldMode = SetStretchBltMode(DC, HALFTONE);
    StretchBlt(DC, 0, 0, DW, DH, SourceCanvas->Handle(), 0, 0, SW, SH, SRCCOPY);
    SetStretchBltMode(DC, OldMode);
    return;
  }
  TRGBColors Source, Dest(size_t(DW) * size_t(DH));
  if (!GetBitmapBits(ASource, Source, false)) return;
  cxLanczos3Resize(Source.data(), SW, SH, Dest.data(), DW, DH);
  SetBitmapBits(ADestination, Dest, false);
}

// ---------------------------------------------------------------------------
// Bitmap helpers.
TBitmap* cxCreateBitmap(Integer AWidth, Integer AHeight, TPixelFormat AFormat) {
  TOwned<TBitmap> Result(New<TBitmap>());
  Result->SetPixelFormat(AFormat);
  Result->SetSize(AWidth, AHeight);
  return Result.release();
}

TBitmap* cxCreateBitmap(const TSize& ASize, TPixelFormat AFormat) {
  return cxCreateBitmap(ASize.cx, ASize.cy, AFormat);
}

TBitmap* cxCreateBitmap(const TRect& ARect, TPixelFormat AFormat) {
  return cxCreateBitmap(cxRectWidth(ARect), cxRectHeight(ARect), AFormat);
}

TcxAlphaBitmap* cxCreateBitmapCopy(TBitmap* ASourceBitmap) {
  TOwned<TcxAlphaBitmap> Result(New<TcxAlphaBitmap>(ASourceBitmap->Width(), ASourceBitmap->Height()));
  Result->CopyBitmap(ASourceBitmap);
  return Result.release();
}

void cxMakeMaskBitmap(TBitmap* ASourceBitmap, TBitmap* AMaskBitmap) {
  TOwned<TcxAlphaBitmap> Copy(cxCreateBitmapCopy(ASourceBitmap));
  if (!Copy->IsAlphaUsed()) Copy->RecoverAlphaChannel(ASourceBitmap->TransparentColor());
  Copy->TransformBitmap(btmMakeMask);
  cxBitBlt(AMaskBitmap->Canvas()->Handle(), Copy->Canvas()->Handle(), Copy->ClientRect(), cxNullPoint, SRCCOPY);
}

void cxClearBitmap(TBitmap* ABitmap) {
  const TRect R{0, 0, ABitmap->Width(), ABitmap->Height()};
  ::FillRect(ABitmap->Canvas()->Handle(), AsRECT(R), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void cxCopyBitmap(TBitmap* ADestBitmap, TBitmap* ASrcBitmap) {
  cxDrawBitmap(ADestBitmap->Canvas()->Handle(), ASrcBitmap, TRect{0, 0, ADestBitmap->Width(), ADestBitmap->Height()},
               cxNullPoint, SRCCOPY);
  ADestBitmap->Changed(ADestBitmap);
}

TBitmap* cxCloneBitmap(TBitmap* ABitmap) {
  TOwned<TBitmap> Result(New<TBitmap>());
  Result->Assign(ABitmap);
  return Result.release();
}

HBITMAP cxCopyImage(HBITMAP ASrcHandle) {
  BITMAP Data{};
  if (IsWin9X && dxGetBitmapData(ASrcHandle, Data) && Data.bmBitsPixel == 32) {
    // By hand into a 32-bit bottom-up DIB section.
    BITMAPINFO Info{};
    dxFillBitmapInfoHeader(Info.bmiHeader, Data.bmWidth, Data.bmHeight, false);
    void* Bits = nullptr;
    HBITMAP Result = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Result) return nullptr;
    const size_t Size = size_t(Data.bmWidth) * size_t(Data.bmHeight) * 4;
    if (Data.bmBits) {
      std::memcpy(Bits, Data.bmBits, Size);
    } else if (TcxScreenCanvas* Screen = cxScreenCanvas()) {
      GetDIBits(Screen->Handle(), ASrcHandle, 0, UINT(Data.bmHeight), Bits, &Info, DIB_RGB_COLORS);
      Screen->Dormant();
    }
    return Result;
  }
  return static_cast<HBITMAP>(::CopyImage(ASrcHandle, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

bool cxGetBitmapData(HBITMAP ABitmapHandle, BITMAP& ABitmapData) { return dxGetBitmapData(ABitmapHandle, ABitmapData); }

bool cxGetBrushData(HBRUSH ABrushHandle, LOGBRUSH& ALogBrush) {
  return GetObjectW(ABrushHandle, sizeof(LOGBRUSH), &ALogBrush) != 0;
}

bool cxGetFontData(HFONT AFontHandle, LOGFONTW& ALogFont) {
  return GetObjectW(AFontHandle, sizeof(LOGFONTW), &ALogFont) != 0;
}

bool cxGetPenData(HPEN APenHandle, LOGPEN& ALogPen) { return GetObjectW(APenHandle, sizeof(LOGPEN), &ALogPen) != 0; }

void cxResetFont(TFont* AFont) {
  TOwned<TFont> Default(New<TFont>());
  AFont->Assign(Default.get());
}

void dxSetFontAsNonAntialiased(TFont* AFont) {
  LOGFONTW LogFont{};
  if (!cxGetFontData(AFont->Handle(), LogFont)) return;
  LogFont.lfQuality = NONANTIALIASED_QUALITY;
  AFont->SetHandle(CreateFontIndirectW(&LogFont));
}

namespace {
// Rows of the visible part of a bottom-up 1-bit mask region of ALength
// bytes: from the first byte that is not AEmpty, the whole rows after it.
Integer VisibleRows(const Byte* ARegion, size_t ALength, size_t AStride, Byte AEmpty, bool& AFound) {
  for (size_t I = 0; I < ALength; ++I)
    if (ARegion[I] != AEmpty) {
      AFound = true;
      return Integer((ALength - I - 1) / AStride);
    }
  AFound = false;
  return 0;
}
}  // namespace

TSize cxGetCursorSize() {
  TSize Result{GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
  ICONINFO Info{};
  HCURSOR Cursor = GetCursor();
  if (!Cursor || !GetIconInfo(Cursor, &Info)) return Result;
  TGdiHandle<HBITMAP> Mask(Info.hbmMask), Color(Info.hbmColor);
  BITMAP Data{};
  if (!dxGetBitmapData(Mask, Data) || Data.bmBitsPixel != 1 || Data.bmWidth <= 0) return Result;
  const Integer Width = Data.bmWidth, Height = std::abs(Data.bmHeight);
  const size_t Stride = size_t((Width + 31) & ~31) / 8;
  const size_t Length = size_t(Width) * Stride;
  // The mask's bits as a bottom-up DIB of 32-bit aligned rows.
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[2];
  } Info1{};
  Info1.Header.biSize = sizeof(BITMAPINFOHEADER);
  Info1.Header.biWidth = Width;
  Info1.Header.biHeight = Height;
  Info1.Header.biPlanes = 1;
  Info1.Header.biBitCount = 1;
  Info1.Header.biCompression = BI_RGB;
  std::vector<Byte> Bits(Stride * size_t(Height));
  TScreenDCScope DC;
  if (Bits.size() < Length ||
      GetDIBits(DC.DC, Mask, 0, UINT(Height), Bits.data(), reinterpret_cast<BITMAPINFO*>(&Info1), DIB_RGB_COLORS) == 0)
    return Result;
  Result.cx = Width;
  bool Found = false;
  Integer Rows = VisibleRows(Bits.data() + Bits.size() - Length, Length, Stride, 0xFF, Found);
  if (!Found && Height >= 2 * Width)
    Rows = VisibleRows(Bits.data() + Bits.size() - 2 * Length, Length, Stride, 0, Found);
  Result.cy = std::max(0, Rows - Integer(Info.yHotspot));
  return Result;
}

void MoveWindowOrg(HDC DC, Integer DX, Integer DY) {
  POINT P{};
  GetWindowOrgEx(DC, &P);
  SetWindowOrgEx(DC, P.x - DX, P.y - DY, nullptr);
}

// ---------------------------------------------------------------------------
// Text.
UINT cxFlagsToDTFlags(Integer AFlags) {
  UINT Result = DT_NOPREFIX;
  if (AFlags & cxAlignRight) Result |= DT_RIGHT;
  if (AFlags & cxAlignHCenter) Result |= DT_CENTER;
  if (AFlags & cxAlignBottom) Result |= DT_BOTTOM;
  if (AFlags & cxAlignVCenter) Result |= DT_VCENTER;
  if (AFlags & cxSingleLine) Result |= DT_SINGLELINE;
  if (AFlags & cxDontClip) Result |= DT_NOCLIP;
  if (AFlags & cxExpandTabs) Result |= DT_EXPANDTABS;
  if (AFlags & cxShowPrefix) Result &= ~UINT(DT_NOPREFIX);
  if (AFlags & cxWordBreak) {
    Result |= DT_WORDBREAK;
    if (!(AFlags & cxDontBreakChars))
      Result |= DT_EDITCONTROL;
    else if (AFlags & cxNoFullWidthCharBreak)
      Result |= DT_NOFULLWIDTHCHARBREAK;
  }
  if (AFlags & cxShowEndEllipsis) Result |= DT_END_ELLIPSIS;
  if (AFlags & cxCalcRect) Result |= DT_CALCRECT;
  if (AFlags & cxShowPathEllipsis) Result |= DT_PATH_ELLIPSIS;
  return Result;
}

Integer cxDrawText(HDC ADC, const String& AText, TRect& ARect, UINT AFormat, Integer ACharCount, TColor ATextColor,
                   Integer ABkMode) {
  if (ACharCount < 0) ACharCount = Integer(AText.size());
  ACharCount = std::min(ACharCount, Integer(AText.size()));
  // DrawText may write into the text only when told to modify it.
  String Copy;
  LPWSTR Text = const_cast<LPWSTR>(WideText(AText));
  if (AFormat & DT_MODIFYSTRING) {
    Copy = AText + String(4, u'\0');
    Text = reinterpret_cast<LPWSTR>(Copy.data());
  }
  if (ACharCount == 0) return DrawTextW(ADC, Text, 0, AsRECT(ARect), AFormat);
  const bool SetColor = ATextColor != clDefault;
  COLORREF OldColor = 0;
  if (SetColor) OldColor = SetTextColor(ADC, RGBOf(ATextColor));
  const int OldMode = SetBkMode(ADC, ABkMode);
  const Integer Result = DrawTextW(ADC, Text, ACharCount, AsRECT(ARect), AFormat);
  SetBkMode(ADC, OldMode);
  if (SetColor) SetTextColor(ADC, OldColor);
  return Result;
}

Integer cxDrawText(TCanvas* ACanvas, const String& AText, const TRect& ARect, UINT AFormat, TColor ATextColor) {
  TRect R = ARect;
  return cxDrawText(CanvasDC(ACanvas), AText, R, AFormat, -1, ATextColor, TRANSPARENT);
}

Integer cxDrawText(TcxCanvas* ACanvas, const String& AText, const TRect& ADestRect, UINT AFormat, TColor ATextColor,
                   TcxRotationAngle ARotationAngle) {
  if (ARotationAngle == ra0) return cxDrawText(ACanvas->Canvas(), AText, ADestRect, AFormat, ATextColor);
  TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(cxRectWidth(ADestRect), cxRectHeight(ADestRect), pf32bit));
  cxBitBlt(Bitmap->Canvas()->Handle(), ACanvas->Handle(), Bitmap->ClientRect(), TopLeftOf(ADestRect), SRCCOPY);
  Bitmap->Rotate(AAntiRotationMap[ARotationAngle]);
  Bitmap->Canvas()->Font()->Assign(ACanvas->Font());
  if (!dxUseAntialiasingForRotatedText) dxSetFontAsNonAntialiased(Bitmap->Canvas()->Font());
  const Integer Result = cxDrawText(Bitmap->Canvas(), AText, Bitmap->ClientRect(), AFormat, ATextColor);
  Bitmap->Rotate(ARotationAngle);
  cxBitBlt(ACanvas->Handle(), Bitmap->Canvas()->Handle(), ADestRect, cxNullPoint, SRCCOPY);
  return Result;
}

bool cxExtTextOut(HDC ADC, const String& AText, const TPoint& P, const TRect& R, UINT AOptions, Integer ACount) {
  if (ACount < 0 || ACount > Integer(AText.size())) ACount = Integer(AText.size());
  return ExtTextOutW(ADC, P.X, P.Y, AOptions, AsRECT(R), WideText(AText), UINT(ACount), nullptr) != 0;
}

bool cxGetTextExtentPoint32(HDC ADC, const String& AText, TSize& ASize, Integer ACharCount) {
  ASize = TSize{0, 0};
  if (ACharCount < 0 || ACharCount > Integer(AText.size())) ACharCount = Integer(AText.size());
  SIZE S{0, 0};
  const bool Result = GetTextExtentPoint32W(ADC, WideText(AText), ACharCount, &S) != 0;
  ASize = TSize{S.cx, S.cy};
  return Result;
}

Integer cxTextHeight(HDC ADC) {
  TEXTMETRICW Metrics{};
  GetTextMetricsW(ADC, &Metrics);
  return Metrics.tmHeight;
}

namespace {
// Runs AProc on the shared screen canvas holding AFont, then lets its DC go.
template <class F>
auto WithScreenFont(TFont* AFont, F&& AProc) -> decltype(AProc(static_cast<TcxScreenCanvas*>(nullptr))) {
  TcxScreenCanvas* Screen = cxScreenCanvas();
  if (!Screen) return {};
  Screen->SetFont(AFont);
  struct TDormant {
    TcxScreenCanvas* C;
    ~TDormant() { C->Dormant(); }
  } Dormant{Screen};
  return AProc(Screen);
}
}  // namespace

Integer cxTextHeight(TFont* AFont) {
  return WithScreenFont(AFont, [](TcxScreenCanvas* C) { return cxTextHeight(C->Handle()); });
}

TSize cxTextExtent(TFont* AFont, const String& AText, Integer AFontSize) {
  return WithScreenFont(AFont, [&](TcxScreenCanvas* C) {
    if (AFontSize != 0) C->Font()->SetSize(AFontSize);
    return C->TextExtent(AText);
  });
}

Integer cxTextWidth(TFont* AFont, const String& AText, Integer AFontSize) {
  return cxTextExtent(AFont, AText, AFontSize).cx;
}

TSize cxTextSize(HDC ADC, const String& AText) {
  const TRect R = cxGetTextRect(ADC, AText, 1);
  return TSize{R.Right, R.Bottom};
}

TRect cxGetTextRect(HDC ADC, const String& AText, Integer ARowCount, bool AReturnMaxRectHeight) {
  auto Calculate = [&](TRect R, UINT AFlags) {
    cxDrawText(ADC, AText, R, AFlags);
    return R;
  };
  if (ARowCount == 1) return Calculate(cxNullRect, SingleLineTextFlag);
  const Integer MaxHeight = ARowCount > 0 ? ARowCount * cxTextHeight(ADC) : 32000;
  // The narrowest width that keeps the text within the rows, by halving.
  Integer Low = Calculate(TRect{0, 0, 1, 1}, MultiLineTextFlag).Right;
  Integer High = Calculate(cxNullRect, SingleLineTextFlag).Right;
  while (High - Low > 1) {
    const Integer Middle = (Low + High) / 2;
    if (Calculate(TRect{0, 0, Middle, 1}, MultiLineTextFlag).Bottom > MaxHeight)
      Low = Middle;
    else
      High = Middle;
  }
  TRect Result = Calculate(TRect{0, 0, Low, 1}, MultiLineTextFlag);
  if (Result.Bottom > MaxHeight) Result = Calculate(TRect{0, 0, High, 1}, MultiLineTextFlag);
  if (AReturnMaxRectHeight) Result.Bottom = MaxHeight;
  return Result;
}

void cxGetTextRect(TRect& ARect, const String& AText, TFont* AFont, Integer ADTFlags) {
  WithScreenFont(AFont, [&](TcxScreenCanvas* C) {
    return cxDrawText(C->Handle(), AText, ARect, UINT(ADTFlags) | DT_CALCRECT);
  });
}

void cxGetTextLines(const String& AText, TcxCanvas* ACanvas, const TRect& ARect, TStrings* ALines) {
  cxSplitTextLines(AText, cxRectWidth(ARect),
                   [ACanvas](const String& S) { return cxTextSize(ACanvas->Handle(), S).cx; }, ALines);
}

Integer cxDrawMultilineText(TcxCanvas* ACanvas, const String& AText, const TRect& ARect, UINT AFormat,
                            TColor ATextColor) {
  TOwned<TStringList> Lines(New<TStringList>());
  cxGetTextLines(AText, ACanvas, ARect, Lines.get());
  const Integer LineHeight = cxTextHeight(ACanvas->Handle()), Count = Lines->Count();
  Integer Top = ARect.Top;
  if (AFormat & DT_VCENTER)
    Top = std::max(ARect.Top, cxRectCenterVertically(ARect, Count * LineHeight).Top);
  else if (AFormat & DT_BOTTOM)
    Top = std::max(ARect.Top, ARect.Bottom - Count * LineHeight);
  for (Integer I = 0; I < Count; ++I, Top += LineHeight) {
    TRect Band{ARect.Left, Top, ARect.Right, Top + LineHeight};
    cxDrawText(ACanvas->Handle(), Lines->Strings(I), Band, AFormat | DT_SINGLELINE, -1, ATextColor, TRANSPARENT);
  }
  return Count;
}

namespace {
// The character set of the system font.
TFontCharset DefaultFontCharset() {
  TScreenDCScope DC;
  TFontCharset Result = DEFAULT_CHARSET;
  HGDIOBJ Old = SelectObject(DC.DC, GetStockObject(SYSTEM_FONT));
  TEXTMETRICW Metrics{};
  if (GetTextMetricsW(DC.DC, &Metrics)) Result = Metrics.tmCharSet;
  SelectObject(DC.DC, Old);
  return Result;
}
}  // namespace

bool cxGetWritingDirection(TFontCharset ACharset, const String& AText) {
  if (ACharset == DEFAULT_CHARSET) ACharset = DefaultFontCharset();
  if (AText.empty() || AText[0] < 128) return false;
  return ACharset == GB2312_CHARSET || ACharset == CHINESEBIG5_CHARSET || ACharset == ARABIC_CHARSET;
}

// ---------------------------------------------------------------------------
// TcxCanvas
namespace {
// The strip of R along one side, ALineWidth wide and kept inside R.
TRect FrameStrip(const TRect& R, TcxBorder ABorder, Integer ALineWidth) {
  switch (ABorder) {
    case bLeft: return TRect{R.Left, R.Top, std::min(R.Left + ALineWidth, R.Right), R.Bottom};
    case bRight: return TRect{std::max(R.Right - ALineWidth, R.Left), R.Top, R.Right, R.Bottom};
    case bTop: return TRect{R.Left, R.Top, R.Right, std::min(R.Top + ALineWidth, R.Bottom)};
    default: return TRect{R.Left, std::max(R.Bottom - ALineWidth, R.Top), R.Right, R.Bottom};
  }
}
// Frames go left, right, top, bottom.
constexpr TcxBorder FrameOrder[] = {bLeft, bRight, bTop, bBottom};

TPoint operator-(const TPoint& A, const TPoint& B) { return TPoint{A.X - B.X, A.Y - B.Y}; }
TPoint operator+(const TPoint& A, const TPoint& B) { return TPoint{A.X + B.X, A.Y + B.Y}; }

TPoint RawWindowOrg(HDC DC) {
  POINT P{};
  GetWindowOrgEx(DC, &P);
  return TPoint{P.x, P.y};
}

TPoint RawViewportOrg(HDC DC) {
  POINT P{};
  GetViewportOrgEx(DC, &P);
  return TPoint{P.x, P.y};
}
}  // namespace

void TcxCanvas::Create(TCanvas* ACanvas) {
  inherited::Create();
  FCanvas = ACanvas;
}

void TcxCanvas::Destroy() {
  // Whatever a caller left on the stacks is freed with the canvas.
  for (TcxRegion* R : FSavedRegions) R->Free();
  FSavedRegions.clear();
  for (TcxCanvasState& S : FSavedStates) {
    S.Font->Free();
    S.Brush->Free();
    S.Pen->Free();
  }
  FSavedStates.clear();
  FCanvas = nullptr;
  inherited::Destroy();
}

void TcxCanvas::AngleArc(Integer X, Integer Y, Cardinal Radius, Single StartAngle, Single SweepAngle) {
  FCanvas->AngleArc(X, Y, Radius, StartAngle, SweepAngle);
}
void TcxCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  FCanvas->Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TcxCanvas::ArcTo(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  FCanvas->ArcTo(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TcxCanvas::BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor) {
  FCanvas->BrushCopy(ADest, ABitmap, ASource, AColor);
}
void TcxCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  FCanvas->Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TcxCanvas::CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource) {
  FCanvas->CopyRect(ADest, ACanvas, ASource);
}
void TcxCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) { FCanvas->Draw(X, Y, Graphic); }
void TcxCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic, Byte Opacity) { FCanvas->Draw(X, Y, Graphic, Opacity); }
void TcxCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) { FCanvas->Ellipse(X1, Y1, X2, Y2); }
void TcxCanvas::Ellipse(const TRect& R) { FCanvas->Ellipse(R); }
void TcxCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  FCanvas->FloodFill(X, Y, Color, FillStyle);
}
void TcxCanvas::LineTo(Integer X, Integer Y) { FCanvas->LineTo(X, Y); }
void TcxCanvas::MoveTo(Integer X, Integer Y) { FCanvas->MoveTo(X, Y); }
void TcxCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  FCanvas->Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TcxCanvas::Pie(const TRect& R, const TPoint& ARadial1, const TPoint& ARadial2) {
  FCanvas->Pie(R.Left, R.Top, R.Right, R.Bottom, ARadial1.X, ARadial1.Y, ARadial2.X, ARadial2.Y);
}
void TcxCanvas::PolyBezier(const TPoint* Points, Integer Count) { FCanvas->PolyBezier(Points, Count); }
void TcxCanvas::PolyBezierTo(const TPoint* Points, Integer Count) { FCanvas->PolyBezierTo(Points, Count); }
void TcxCanvas::Polygon(const TPoint* Points, Integer Count) { FCanvas->Polygon(Points, Count); }
void TcxCanvas::Polyline(const TPoint* Points, Integer Count) { FCanvas->Polyline(Points, Count); }
void TcxCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) { FCanvas->Rectangle(X1, Y1, X2, Y2); }
void TcxCanvas::Rectangle(const TRect& R) { FCanvas->Rectangle(R); }
void TcxCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  FCanvas->RoundRect(X1, Y1, X2, Y2, X3, Y3);
}
void TcxCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) { FCanvas->StretchDraw(R, Graphic); }
void TcxCanvas::TextOut(Integer X, Integer Y, const String& Text) { FCanvas->TextOut(X, Y, Text); }
void TcxCanvas::Refresh() { FCanvas->Refresh(); }
void TcxCanvas::BeginPath() { ::BeginPath(Handle()); }
void TcxCanvas::EndPath() { ::EndPath(Handle()); }
void TcxCanvas::WidenPath() { ::WidenPath(Handle()); }
bool TcxCanvas::RectVisible(const TRect& R) { return ::RectVisible(Handle(), AsRECT(R)) != 0; }
void TcxCanvas::ExcludeClipRect(const TRect& R) { ::ExcludeClipRect(Handle(), R.Left, R.Top, R.Right, R.Bottom); }
void TcxCanvas::IntersectClipRect(const TRect& R) {
  ::IntersectClipRect(Handle(), R.Left, R.Top, R.Right, R.Bottom);
}
void TcxCanvas::SetBrushColor(TColor Value) { Brush()->SetColor(Value); }

void TcxCanvas::FillRect(const TRect& R, TColor AColor) {
  if (AColor == clNone) return;
  if (AColor != clDefault) Brush()->SetColor(AColor);
  FCanvas->FillRect(R);
}

void TcxCanvas::FillRect(const TRect& R, TBitmap* ABitmap, bool AExcludeRect) {
  if (cxRectIsEmpty(R)) return;
  if (ABitmap && !ABitmap->Empty()) {
    // Tiles on a grid anchored at the logical origin.
    const Integer W = ABitmap->Width(), H = ABitmap->Height();
    const Integer FirstColumn = FloorDiv(R.Left, W), LastColumn = FloorDiv(R.Right - 1, W);
    const Integer FirstRow = FloorDiv(R.Top, H), LastRow = FloorDiv(R.Bottom - 1, H);
    for (Integer Row = FirstRow; Row <= LastRow; ++Row)
      for (Integer Column = FirstColumn; Column <= LastColumn; ++Column) {
        const TRect Tile = cxRectBounds(Column * W, Row * H, W, H);
        TRect Dest;
        if (!cxRectIntersect(Dest, Tile, R)) continue;
        FCanvas->CopyRect(Dest, ABitmap->Canvas(), cxRectOffset(Dest, Column * W, Row * H, false));
      }
  } else {
    FCanvas->FillRect(R);
  }
  if (AExcludeRect) SetClipRegion(New<TcxRegion>(R), roSubtract);
}

void TcxCanvas::FillRect(const TRect& R, const TcxViewParams& AParams, bool AExcludeRect) {
  Brush()->SetColor(AParams.Color);
  FillRect(R, AParams.Bitmap, AExcludeRect);
}

void TcxCanvas::FrameRect(const TRect& R, TColor Color, Integer ALineWidth, TcxBorders ABorders, bool AExcludeFrame) {
  if (cxRectIsEmpty(R) || Color == clNone) return;
  if (Color != clDefault) Brush()->SetColor(Color);
  for (TcxBorder B : FrameOrder)
    if (ABorders.Contains(B)) FillRect(FrameStrip(R, B, ALineWidth), static_cast<TBitmap*>(nullptr), AExcludeFrame);
}

void TcxCanvas::ExcludeFrameRect(const TRect& R, Integer ALineWidth, TcxBorders ABorders) {
  for (TcxBorder B : FrameOrder)
    if (ABorders.Contains(B)) SetClipRegion(New<TcxRegion>(FrameStrip(R, B, ALineWidth)), roSubtract);
}

void TcxCanvas::InvertFrame(const TRect& R, Integer ABorderSize) {
  const Integer S = ABorderSize;
  InvertRect(TRect{R.Left, R.Top, R.Left + S, R.Bottom});
  InvertRect(TRect{R.Right - S, R.Top, R.Right, R.Bottom});
  InvertRect(TRect{R.Left + S, R.Top, R.Right - S, R.Top + S});
  InvertRect(TRect{R.Left + S, R.Bottom - S, R.Right - S, R.Bottom});
}

void TcxCanvas::InvertRect(const TRect& R) {
  FCanvas->SetCopyMode(DSTINVERT);
  FCanvas->CopyRect(R, FCanvas, R);
  FCanvas->SetCopyMode(SRCCOPY);
}

void TcxCanvas::DrawComplexFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor, TcxBorders ABorders,
                                 Integer ABorderWidth) {
  const Integer W = ABorderWidth;
  if (ABorders.Contains(bLeft)) FillRect(TRect{R.Left, R.Top, R.Left + W, R.Bottom}, ALeftTopColor);
  if (ABorders.Contains(bTop)) FillRect(TRect{R.Left, R.Top, R.Right, R.Top + W}, ALeftTopColor);
  if (ABorders.Contains(bRight)) FillRect(TRect{R.Right - W, R.Top, R.Right, R.Bottom}, ARightBottomColor);
  if (ABorders.Contains(bBottom)) FillRect(TRect{R.Left, R.Bottom - W, R.Right, R.Bottom}, ARightBottomColor);
}

void TcxCanvas::DrawEdge(const TRect& R, bool ASunken, bool AOuter, TcxBorders ABorders) {
  static constexpr TColor LeftTop[2][2] = {{clBtnHighlight, cl3DLight}, {cl3DDkShadow, clBtnShadow}};
  static constexpr TColor RightBottom[2][2] = {{clBtnShadow, cl3DDkShadow}, {cl3DLight, clBtnHighlight}};
  DrawComplexFrame(R, LeftTop[ASunken][AOuter], RightBottom[ASunken][AOuter], ABorders, 1);
}

void TcxCanvas::DrawFocusRect(const TRect& R) {
  Brush()->SetColor(clWhite);
  Font()->SetColor(clBlack);
  FCanvas->RequiredState({csHandleValid, csFontValid});
  FCanvas->DrawFocusRect(R);
}

void TcxCanvas::DrawFocusRectEx(const TRect& R, TcxBorders ABorders, bool AExclude) {
  if (ABorders.Empty()) return;
  SaveClipRegion();
  {
    TFinally Cleanup([&] { RestoreClipRegion(); });
    ExcludeFrameRect(R, 1, cxBordersAll - ABorders);
    DrawFocusRect(R);
  }
  if (AExclude) ExcludeFrameRect(R, 1, ABorders);
}

void TcxCanvas::DrawDesignSelection(const TRect& ARect, Integer AWidth) {
  for (Integer I = 0; I < AWidth; ++I) DrawFocusRect(cxRectInflate(ARect, -I));
}

void TcxCanvas::DrawRegion(TcxRegion* ARegion, TColor AContentColor, TColor ABorderColor, Integer ABorderWidth,
                           Integer ABorderHeight) {
  DrawRegion(ARegion->Handle(), AContentColor, ABorderColor, ABorderWidth, ABorderHeight);
}

void TcxCanvas::DrawRegion(HRGN ARegion, TColor AContentColor, TColor ABorderColor, Integer ABorderWidth,
                           Integer ABorderHeight) {
  FillRegion(ARegion, AContentColor);
  FrameRegion(ARegion, ABorderColor, ABorderWidth, ABorderHeight);
}

void TcxCanvas::FillRegion(TcxRegion* ARegion, TColor AColor) { FillRegion(ARegion->Handle(), AColor); }

void TcxCanvas::FillRegion(HRGN ARegion, TColor AColor) {
  if (AColor == clNone) return;
  if (AColor != clDefault) Brush()->SetColor(AColor);
  ::FillRgn(Handle(), ARegion, Brush()->Handle());
}

void TcxCanvas::FrameRegion(TcxRegion* ARegion, TColor AColor, Integer ABorderWidth, Integer ABorderHeight) {
  FrameRegion(ARegion->Handle(), AColor, ABorderWidth, ABorderHeight);
}

void TcxCanvas::FrameRegion(HRGN ARegion, TColor AColor, Integer ABorderWidth, Integer ABorderHeight) {
  if (AColor == clNone) return;
  if (AColor != clDefault) Brush()->SetColor(AColor);
  ::FrameRgn(Handle(), ARegion, Brush()->Handle(), ABorderWidth, ABorderHeight);
}

void TcxCanvas::Rectangle(const TRect& R, const TcxViewParams& AParams, TcxBorders ABorders, TColor ABorderColor,
                          Integer ALineWidth, bool AExcludeRect) {
  TRect Content = R;
  if (!ABorders.Empty()) {
    FrameRect(R, ABorderColor, ALineWidth, ABorders, AExcludeRect);
    if (ABorders.Contains(bLeft)) Content.Left += ALineWidth;
    if (ABorders.Contains(bTop)) Content.Top += ALineWidth;
    if (ABorders.Contains(bRight)) Content.Right -= ALineWidth;
    if (ABorders.Contains(bBottom)) Content.Bottom -= ALineWidth;
  }
  Brush()->SetColor(AParams.Color);
  FillRect(Content, AParams.Bitmap, AExcludeRect);
}

void TcxCanvas::DrawGlyph(Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled, TColor ABackgroundColor) {
  const Integer W = AGlyph->Width(), H = AGlyph->Height();
  if (AEnabled) {
    const TBrushStyle OldStyle = Brush()->Style();
    if (ABackgroundColor == clNone)
      Brush()->SetStyle(bsClear);
    else
      Brush()->SetColor(ABackgroundColor);
    FCanvas->BrushCopy(cxRectBounds(X, Y, W, H), AGlyph, TRect{0, 0, W, H}, AGlyph->TransparentColor());
    Brush()->SetStyle(OldStyle);
    return;
  }
  TOwned<TImageList> Images(New<TImageList>(W, H));
  Images->AddMasked(AGlyph, AGlyph->TransparentMode() == tmFixed ? AGlyph->TransparentColor() : clDefault);
  if (ABackgroundColor != clNone) {
    TOwned<TBitmap> Background(cxCreateBitmap(W, H));
    Background->Canvas()->Brush()->SetColor(ABackgroundColor);
    Background->Canvas()->FillRect(TRect{0, 0, W, H});
    Images->Draw(Background->Canvas(), 0, 0, 0, false);
    FCanvas->Draw(X, Y, Background.get());
  } else {
    Images->Draw(FCanvas, X, Y, 0, false);
  }
}

void TcxCanvas::DrawImage(TCustomImageList* Images, Integer X, Integer Y, Integer Index, bool Enabled) {
  if (!Images || Index < 0 || Index >= Images->Count()) return;
  SaveDC();
  TFinally Cleanup([&] { RestoreDC(); });
  Images->Draw(FCanvas, X, Y, Index, Enabled);
}

void TcxCanvas::Pie(const TRect& R, Integer AStartAngle, Integer ASweepAngle) {
  if (cxRectIsEmpty(R) || ASweepAngle == 0) return;
  const Integer A = (R.Right - R.Left) / 2, B = (R.Bottom - R.Top) / 2;
  const TPoint Center{R.Left + A, R.Top + B};
  auto PointAt = [&](Integer AAngle) {
    const Double T = AAngle * std::numbers::pi / 180, S = std::sin(T), C = std::cos(T);
    const Double Radius = (A == 0 || B == 0) ? 0 : Double(A) * B / std::sqrt(Double(A) * A * S * S + Double(B) * B * C * C);
    return TPoint{Center.X + Integer(std::nearbyint(Radius * C)), Center.Y + Integer(std::nearbyint(-Radius * S))};
  };
  const TPoint P1 = PointAt(AStartAngle);
  const TPoint P2 = ASweepAngle == 360 ? P1 : PointAt(AStartAngle + ASweepAngle);
  if (!(P1 == P2) || ASweepAngle > 180) Pie(R, P1, P2);
}

void TcxCanvas::FlipHorizontally(TBitmap* ABitmap) {
  TRGBColors Pixels;
  if (!GetBitmapBits(ABitmap, Pixels, true)) return;
  cxFlipPixelsHorizontally(Pixels.data(), ABitmap->Width(), ABitmap->Height());
  SetBitmapBits(ABitmap, Pixels, true);
}

void TcxCanvas::RotateBitmap(TBitmap* ABitmap, TcxRotationAngle ARotationAngle, bool AFlipVertically) {
  if (ARotationAngle == ra0 && !AFlipVertically) return;
  TRGBColors Pixels;
  if (!GetBitmapBits(ABitmap, Pixels, true)) return;
  const Integer W = ABitmap->Width(), H = ABitmap->Height();
  const TRGBColors Rotated = cxRotatePixels(Pixels, W, H, ARotationAngle, AFlipVertically);
  if (ARotationAngle == raPlus90 || ARotationAngle == raMinus90) {
    ABitmap->SetHeight(0);
    ABitmap->SetWidth(H);
    ABitmap->SetHeight(W);
  }
  SetBitmapBits(ABitmap, Rotated, true);
}

void TcxCanvas::TransparentDraw(Integer X, Integer Y, TBitmap* ABitmap, Byte AAlpha, TBitmap* ABackground) {
  const Integer W = ABitmap->Width(), H = ABitmap->Height();
  TOwned<TBitmap> Temp(cxCreateBitmap(W, H, pf32bit));
  if (ABackground)
    Temp->Canvas()->Draw(0, 0, ABackground);
  else
    cxBitBlt(Temp->Canvas()->Handle(), Handle(), TRect{0, 0, W, H}, TPoint{X, Y}, SRCCOPY);
  if (VCLAlphaBlend) {
    const BLENDFUNCTION Blend{AC_SRC_OVER, 0, AAlpha, 0};
    VCLAlphaBlend(Temp->Canvas()->Handle(), 0, 0, W, H, ABitmap->Canvas()->Handle(), 0, 0, W, H, Blend);
  } else {
    TRGBColors Under, Over;
    GetBitmapBits(Temp.get(), Under, false);
    GetBitmapBits(ABitmap, Over, false);
    for (size_t I = 0; I < std::min(Under.size(), Over.size()); ++I) {
      auto Mix = [AAlpha](Byte ABack, Byte APicture) {
        return Byte(MulDiv(ABack, 255 - AAlpha, 255) + MulDiv(APicture, AAlpha, 255));
      };
      Under[I].rgbBlue = Mix(Under[I].rgbBlue, Over[I].rgbBlue);
      Under[I].rgbGreen = Mix(Under[I].rgbGreen, Over[I].rgbGreen);
      Under[I].rgbRed = Mix(Under[I].rgbRed, Over[I].rgbRed);
    }
    SetBitmapBits(Temp.get(), Under, false);
  }
  FCanvas->Draw(X, Y, Temp.get());
}

void TcxCanvas::DrawTexT(const String& Text, const TRect& R, Integer Flags, bool Enabled) {
  DrawTexT(Text, R, Flags, Enabled, ra0);
}

void TcxCanvas::DrawTexT(const String& Text, const TRect& R, Integer Flags, bool Enabled,
                         TcxRotationAngle ARotationAngle) {
  if (Text.empty()) return;
  const bool MultiLine = !(Flags & cxSingleLine);
  const bool UseDrawText = MultiLine || ARotationAngle != ra0 ||
                           (Flags & (cxShowPrefix | cxShowEndEllipsis | cxShowPathEllipsis)) != 0;
  TRect Bounds = R;
  const TSize Extent = TextExtent(Text);
  if (Extent.cx <= cxRectWidth(R) && Extent.cy <= cxRectHeight(R)) Flags |= cxDontClip;
  UINT DTFlags = 0, Options = 0;
  if (UseDrawText) {
    if (MultiLine && (Flags & (cxAlignBottom | cxAlignVCenter)))
      AlignMultiLineTextRectVertically(Bounds, Text, (Flags & cxAlignBottom) ? vaBottom : vaCenter,
                                       (Flags & cxWordBreak) != 0, (Flags & cxShowPrefix) != 0, Enabled,
                                       (Flags & cxDontBreakChars) != 0, (Flags & cxShowEndEllipsis) != 0);
    DTFlags = cxFlagsToDTFlags(Flags);
  } else {
    const Integer D = Enabled ? 0 : 1;
    if (Extent.cx < cxRectWidth(Bounds)) {
      if (Flags & cxAlignRight)
        Bounds.Left = Bounds.Right - Extent.cx - D;
      else if (Flags & cxAlignHCenter)
        Bounds.Left = (Bounds.Left + Bounds.Right - Extent.cx) / 2;
    }
    if (Extent.cy < cxRectHeight(Bounds)) {
      if (Flags & cxAlignBottom)
        Bounds.Top = Bounds.Bottom - Extent.cy - D;
      else if (Flags & cxAlignVCenter)
        Bounds.Top = (Bounds.Top + Bounds.Bottom - Extent.cy) / 2;
    }
    Options = (Flags & cxDontClip) ? 0 : ETO_CLIPPED;
  }
  auto Out = [&](const TRect& ABounds) {
    if (UseDrawText)
      cxDrawText(this, Text, ABounds, DTFlags, clDefault, ARotationAngle);
    else
      cxExtTextOut(Handle(), Text, TopLeftOf(ABounds), ABounds, Options);
  };
  const TBrushStyle OldStyle = Brush()->Style();
  const TColor OldColor = Font()->Color();
  TFinally Cleanup([&] {
    if (Brush()->Style() != OldStyle) Brush()->SetStyle(OldStyle);
    Font()->SetColor(OldColor);
  });
  if (!Enabled) {
    Brush()->SetStyle(bsClear);
    Font()->SetColor(clBtnHighlight);
    Out(cxRectOffset(Bounds, 1, 1));
    Font()->SetColor(clBtnShadow);
  }
  Out(Bounds);
}

void TcxCanvas::DrawTexT(const String& Text, const TRect& R, TAlignment AAlignmentHorz,
                         TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis) {
  if (Text.empty()) return;
  static constexpr Integer Horz[] = {cxAlignLeft, cxAlignRight, cxAlignHCenter};
  static constexpr Integer Vert[] = {cxAlignTop, cxAlignBottom, cxAlignVCenter};
  const Integer Flags = Horz[AAlignmentHorz] | Vert[AAlignmentVert] | (AMultiLine ? cxWordBreak : cxSingleLine) |
                        (AShowEndEllipsis ? cxShowEndEllipsis : 0);
  DrawTexT(Text, R, Flags, true);
}

TSize TcxCanvas::TextExtent(const String& Text) {
  TSize Result;
  cxGetTextExtentPoint32(Handle(), Text, Result);
  return Result;
}

void TcxCanvas::TextExtent(const String& Text, TRect& R, Integer Flags) {
  const Integer Width = cxRectWidth(R), Height = cxRectHeight(R);
  const UINT DTFlags = cxFlagsToDTFlags(Flags);
  if (Width <= 0 && !Text.empty()) R.Right = R.Left + 1;
  if (cxDrawText(Handle(), Text, R, (DTFlags & ~UINT(DT_VCENTER)) | DT_CALCRECT) == 0)
    R = TRect{R.Left, R.Top, R.Left, R.Top};
  if (DTFlags & DT_CENTER)
    R = cxRectOffset(R, (Width - cxRectWidth(R)) / 2, 0);
  else if (DTFlags & DT_RIGHT)
    R = cxRectOffset(R, Width - cxRectWidth(R), 0);
  if (DTFlags & DT_VCENTER)
    R = cxRectOffset(R, 0, (Height - cxRectHeight(R)) / 2);
  else if (DTFlags & DT_BOTTOM)
    R = cxRectOffset(R, 0, Height - cxRectHeight(R));
}

Integer TcxCanvas::TextHeight(const String& Text) { return TextExtent(Text).cy; }

Integer TcxCanvas::TextWidth(const String& Text) { return TextExtent(Text).cx; }

Integer TcxCanvas::FontHeight(TFont* AFont) {
  SetFont(AFont);
  return cxTextHeight(Handle());
}

void TcxCanvas::SetFontAngle(Integer Value) {
  LOGFONTW LogFont{};
  if (!cxGetFontData(Font()->Handle(), LogFont)) return;
  LogFont.lfEscapement = Value * 10;
  if (Value != 0) LogFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  Font()->SetHandle(CreateFontIndirectW(&LogFont));
}

void TcxCanvas::GetTextStringsBounds(String Text, TRect R, Integer Flags, bool Enabled, std::vector<TRect>& ABounds) {
  if (Text.empty()) return;
  if (Flags & cxShowPrefix) {
    Text = RemoveAccelChars(Text, false);
    Flags &= ~cxShowPrefix;
  }
  const Integer Horz = Flags & cxAlignHorzMask;
  if (!Enabled) {
    --R.Right;
    --R.Bottom;
  }
  // The whole text's rectangle, already placed vertically by the flags.
  TRect Running = R;
  TextExtent(Text, Running, Flags);
  HDC DC = Handle();
  while (!Text.empty()) {
    INT Fit = 0;
    SIZE Whole{};
    GetTextExtentExPointW(DC, WideText(Text), Integer(Text.size()), cxRectWidth(R), &Fit, nullptr, &Whole);
    size_t N = size_t(std::max(1, Fit));
    N = std::min(N, Text.size());
    const size_t Break = Text.find_first_of(u"\r\n");
    if (Break < N) {
      N = Break;
      const bool Pair = Break + 1 < Text.size() && (Text[Break + 1] == u'\r' || Text[Break + 1] == u'\n') &&
                        Text[Break + 1] != Text[Break];
      Text.erase(Break, Pair ? 2 : 1);
    } else if (Text.size() > N) {
      // The last space at or before position N + 1 (from 1) that lies before N ends the line.
      const size_t Space = Text.rfind(u' ', N);
      if (Space != String::npos && Space + 1 < N) {
        N = Space + 1;
        if (Horz == cxAlignRight || Horz == cxAlignHCenter) {
          Text.erase(Space, 1);
          --N;
        }
      }
    }
    TSize Size;
    cxGetTextExtentPoint32(DC, Text, Size, Integer(N));
    TRect Line{Running.Left, Running.Top, Running.Right, Running.Top + Size.cy};
    if (Horz == cxAlignRight) {
      Line.Left = Line.Right - Size.cx;
    } else if (Horz == cxAlignHCenter) {
      Line.Left = (Line.Left + Line.Right - Size.cx) / 2;
      Line.Right = Line.Left + Size.cx;
    } else {
      Line.Right = Line.Left + Size.cx;
    }
    Running.Top = Line.Bottom;
    ABounds.push_back(Line);
    Text.erase(0, N);
  }
}

void TcxCanvas::AlignMultiLineTextRectVertically(TRect& R, const String& AText, TcxAlignmentVert AAlignmentVert,
                                                 bool AMultiLine, bool AShowPrefix, bool AEnabled,
                                                 bool ADontBreakChars, bool AEndEllipsis) {
  if (AAlignmentVert == vaTop) return;
  const Integer D = AEnabled ? 0 : 1;
  Integer Flags = cxAlignLeft | cxAlignTop;
  if (AMultiLine) Flags |= cxWordBreak;
  if (AShowPrefix) Flags |= cxShowPrefix;
  Integer TextHeight;
  if (AEndEllipsis && AMultiLine) {
    // Whole lines that fit, at least one; no lines at all measure nothing.
    const Integer Line = this->TextHeight(u"Zq");
    if (Line <= 0) return;
    TextHeight = std::max(Line, Line * ((cxRectHeight(R) - D) / Line));
  } else {
    if (ADontBreakChars) Flags |= cxDontBreakChars;
    TRect Measure{0, 0, cxRectWidth(R) - D, 0};
    TextExtent(AText, Measure, Flags);
    TextHeight = cxRectHeight(Measure);
  }
  if (AAlignmentVert == vaBottom)
    R.Top = R.Bottom - TextHeight - D;
  else
    R.Top = (R.Top + R.Bottom - TextHeight) / 2;
}

void TcxCanvas::GetParams(TcxViewParams& AParams) {
  AParams.Color = Brush()->Color();
  AParams.Font = Font();
  AParams.TextColor = Font()->Color();
}

void TcxCanvas::SetParams(const TcxViewParams& AParams) {
  Brush()->SetColor(AParams.Color);
  if (AParams.Font) SetFont(AParams.Font);
  Font()->SetColor(AParams.TextColor);
}

void TcxCanvas::SaveDC() {
  FCanvas->Lock();
  HDC DC = Handle();
  FSavedDCs.push_back(TcxDCState{DC, ::SaveDC(DC)});
}

void TcxCanvas::RestoreDC() {
  if (FSavedDCs.empty()) return;
  const TcxDCState State = FSavedDCs.back();
  FSavedDCs.pop_back();
  FCanvas->SetHandle(State.Handle);
  ::RestoreDC(State.Handle, State.State);
  // The restored DC holds the objects of the save: the canvas selects its own again.
  FCanvas->Refresh();
  FCanvas->Unlock();
}

void TcxCanvas::SaveClipRegion() { FSavedRegions.push_back(GetClipRegion(true)); }

void cxWithSavedClip(TcxCanvas* ACanvas, const std::function<void()>& ADraw) {
  ACanvas->SaveClipRegion();
  TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
  ADraw();
}

void TcxCanvas::RestoreClipRegion() {
  if (FSavedRegions.empty()) return;
  TcxRegion* Region = FSavedRegions.back();
  FSavedRegions.pop_back();
  SetClipRegion(Region, roSet, true, true);
}

void TcxCanvas::SaveState() {
  SaveDC();
  TcxCanvasState State{New<TFont>(), New<TBrush>(), New<TPen>()};
  State.Font->Assign(Font());
  State.Brush->Assign(Brush());
  State.Pen->Assign(Pen());
  FSavedStates.push_back(State);
}

void TcxCanvas::RestoreState() {
  if (FSavedStates.empty()) return;
  const TcxCanvasState State = FSavedStates.back();
  FSavedStates.pop_back();
  Font()->Assign(State.Font);
  Brush()->Assign(State.Brush);
  Pen()->Assign(State.Pen);
  State.Font->Free();
  State.Brush->Free();
  State.Pen->Free();
  RestoreDC();
}

TcxRegion* TcxCanvas::GetClipRegion(bool AConsiderOrigin) {
  TOwned<TcxRegion> Result(New<TcxRegion>());
  if (::GetClipRgn(Handle(), Result->Handle()) != 1)
    Result->Combine(TRect{0, 0, cxMaxRegionSize, cxMaxRegionSize}, roSet);
  if (AConsiderOrigin) {
    const TPoint Origin = DCOrigin();
    Result->Offset(-Origin.X, -Origin.Y);
  }
  return Result.release();
}

void TcxCanvas::SetClipRegion(TcxRegion* ARegion, TcxRegionOperation AOperation, bool AConsiderOrigin,
                              bool ADestroyRegion) {
  if (AOperation != roSet) {
    TcxRegion* Clip = GetClipRegion(AConsiderOrigin);
    Clip->Combine(ARegion, AOperation, ADestroyRegion);
    SetClipRegion(Clip, roSet, AConsiderOrigin, true);
    return;
  }
  TPoint Origin;
  if (AConsiderOrigin) {
    Origin = DCOrigin();
    ARegion->Offset(Origin);
  }
  ::SelectClipRgn(Handle(), ARegion->Handle());
  if (ADestroyRegion)
    ARegion->Free();
  else if (AConsiderOrigin)
    ARegion->Offset(-Origin.X, -Origin.Y);
}

bool TcxCanvas::RectFullyVisible(const TRect& R) {
  TOwned<TcxRegion> Clip(GetClipRegion(true));
  TOwned<TcxRegion> Rect(New<TcxRegion>(R));
  Clip->Combine(Rect.get(), roIntersect, false);
  return Clip->IsEqual(Rect.get());
}

TcxRegion* TcxCanvas::PathToRegion(bool AConsiderOrigin) {
  TcxRegion* Result = New<TcxRegion>(::PathToRegion(Handle()));
  if (AConsiderOrigin) {
    const TPoint Origin = DCOrigin();
    Result->Offset(-Origin.X, -Origin.Y);
  }
  return Result;
}

void TcxCanvas::SynchronizeObjects(TCanvas* ACanvas, HDC ADC) {
  LOGFONTW LogFont{};
  if (cxGetFontData(static_cast<HFONT>(GetCurrentObject(ADC, OBJ_FONT)), LogFont))
    ACanvas->Font()->SetHandle(CreateFontIndirectW(&LogFont));
  ACanvas->Font()->SetColor(TColor(GetTextColor(ADC)));

  LOGBRUSH LogBrush{};
  if (cxGetBrushData(static_cast<HBRUSH>(GetCurrentObject(ADC, OBJ_BRUSH)), LogBrush)) {
    ACanvas->Brush()->SetHandle(CreateBrushIndirect(&LogBrush));
    ACanvas->Brush()->SetColor(TColor(LogBrush.lbColor));
    TBrushStyle Style = bsSolid;
    if (LogBrush.lbStyle == BS_NULL) {
      Style = bsClear;
    } else if (LogBrush.lbStyle == BS_HATCHED) {
      static constexpr TBrushStyle Hatches[] = {bsHorizontal, bsVertical, bsFDiagonal,
                                                bsBDiagonal,  bsCross,    bsDiagCross};
      if (LogBrush.lbHatch <= HS_DIAGCROSS) Style = Hatches[LogBrush.lbHatch];
    }
    ACanvas->Brush()->SetStyle(Style);
  }

  LOGPEN LogPen{};
  if (cxGetPenData(static_cast<HPEN>(GetCurrentObject(ADC, OBJ_PEN)), LogPen)) {
    ACanvas->Pen()->SetHandle(CreatePenIndirect(&LogPen));
    ACanvas->Pen()->SetColor(TColor(LogPen.lopnColor));
    if (LogPen.lopnStyle <= UINT(psAlternate)) ACanvas->Pen()->SetStyle(TPenStyle(LogPen.lopnStyle));
    ACanvas->Pen()->SetMode(ROP2ToPenMode(GetROP2(ADC)));
    ACanvas->Pen()->SetWidth(LogPen.lopnWidth.x);
  }
}

bool TcxCanvas::HandleAllocated() const { return FCanvas->HandleAllocated(); }
void TcxCanvas::Lock() { FCanvas->Lock(); }
void TcxCanvas::Unlock() { FCanvas->Unlock(); }

TBrush* TcxCanvas::Brush() const { return FCanvas->Brush(); }
void TcxCanvas::SetBrush(TBrush* Value) { FCanvas->Brush()->Assign(Value); }
TFont* TcxCanvas::Font() const { return FCanvas->Font(); }
void TcxCanvas::SetFont(TFont* Value) { FCanvas->Font()->Assign(Value); }
TPen* TcxCanvas::Pen() const { return FCanvas->Pen(); }
void TcxCanvas::SetPen(TPen* Value) { FCanvas->Pen()->Assign(Value); }
TCopyMode TcxCanvas::CopyMode() const { return FCanvas->CopyMode(); }
void TcxCanvas::SetCopyMode(TCopyMode Value) { FCanvas->SetCopyMode(Value); }
HDC TcxCanvas::Handle() const { return CanvasDC(FCanvas); }
Integer TcxCanvas::DpiX() const { return GetDeviceCaps(Handle(), LOGPIXELSX); }
Integer TcxCanvas::DpiY() const { return GetDeviceCaps(Handle(), LOGPIXELSY); }
TPoint TcxCanvas::ViewportOrg() const { return RawViewportOrg(Handle()); }
void TcxCanvas::SetViewportOrg(const TPoint& P) { SetViewportOrgEx(Handle(), P.X, P.Y, nullptr); }
void TcxCanvas::SetPixel(Integer X, Integer Y, TColor Value) { FCanvas->SetPixels(X, Y, Value); }
TPoint TcxCanvas::GetDCOrigin() { return ViewportOrg() - GetWindowOrg(); }
TPoint TcxCanvas::GetWindowOrg() { return RawWindowOrg(Handle()); }
void TcxCanvas::SetWindowOrg(const TPoint& P) { SetWindowOrgEx(Handle(), P.X, P.Y, nullptr); }

// ---------------------------------------------------------------------------
// TcxControlCanvas
void TcxControlCanvas::BeginPaint() {
  FOrigin = RawWindowOrg(Handle());
  POINT Previous{};
  SetBrushOrgEx(Handle(), FOrigin.X, FOrigin.Y, &Previous);
  FBrushOrigin = TPoint{Previous.x, Previous.y};
}

void TcxControlCanvas::EndPaint() {
  SetBrushOrgEx(Handle(), FBrushOrigin.X, FBrushOrigin.Y, nullptr);
  FBrushOrigin = cxNullPoint;
  FOrigin = cxNullPoint;
}

TPoint TcxControlCanvas::GetDCOrigin() { return RawViewportOrg(Handle()) - RawWindowOrg(Handle()); }

TPoint TcxControlCanvas::GetWindowOrg() { return RawWindowOrg(Handle()) - FOrigin; }

void TcxControlCanvas::SetWindowOrg(const TPoint& P) {
  const TPoint Origin = P + FOrigin;
  SetWindowOrgEx(Handle(), Origin.X, Origin.Y, nullptr);
}

// ---------------------------------------------------------------------------
// TcxScreenCanvas and TcxPaintCanvas
namespace {
// The desktop window's DC, taken from the cache with window-update locking
// ignored, and given back by FreeHandle.
class TcxDesktopCanvas : public TCanvas {
  NV_CLASS(TcxDesktopCanvas, TCanvas)
 public:
  void Destroy() override {
    FreeHandle();
    inherited::Destroy();
  }
  void FreeHandle() override {
    if (!FDeviceContext) return;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
  }

 protected:
  void CreateHandle() override {
    FWindowHandle = GetDesktopWindow();
    FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    SetHandle(FDeviceContext);
  }

 private:
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};
}  // namespace

void TcxScreenCanvas::Create() { inherited::Create(New<TcxDesktopCanvas>()); }

void TcxScreenCanvas::Destroy() {
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TcxScreenCanvas::Dormant() { FCanvas->FreeHandle(); }

void TcxPaintCanvas::Create() { inherited::Create(nullptr); }

void TcxPaintCanvas::Destroy() {
  // Temporary canvases of paints left open go with the canvas.
  for (Integer I = FCounter - 1; I >= 0; --I) {
    if (FPaintStates[size_t(I)].OwnsCanvas) FCanvas->Free();
    FCanvas = FPaintStates[size_t(I)].PrevCanvas;
  }
  FCounter = 0;
  inherited::Destroy();
}

void TcxPaintCanvas::PushState(TCanvas* ACanvas, Integer ASaveDC, bool AOwnsCanvas) {
  const size_t Needed = size_t(FCounter) + 1;
  if (FPaintStates.size() < Needed) FPaintStates.resize(std::max(Needed, FPaintStates.size() + 4));
  FPaintStates[size_t(FCounter)] = TcxPaintCanvasState{FCanvas, ASaveDC, AOwnsCanvas};
  FCanvas = ACanvas;
  SaveState();
  ++FCounter;
}

void TcxPaintCanvas::BeginPaint(HDC ADC) {
  const Integer Saved = ::SaveDC(ADC);
  TOwned<TCanvas> Canvas(New<TCanvas>());
  Canvas->SetHandle(ADC);
  SynchronizeObjects(Canvas.get(), ADC);
  PushState(Canvas.release(), Saved, true);
}

void TcxPaintCanvas::BeginPaint(TCanvas* ACanvas) { PushState(ACanvas, 0, false); }

void TcxPaintCanvas::EndPaint() {
  if (FCounter == 0) return;
  --FCounter;
  RestoreState();
  const TcxPaintCanvasState& State = FPaintStates[size_t(FCounter)];
  if (State.OwnsCanvas) {
    HDC DC = FCanvas->Handle();
    FCanvas->Free();
    ::RestoreDC(DC, State.SaveDC);
  }
  FCanvas = State.PrevCanvas;
}

TcxScreenCanvas* cxScreenCanvas() {
  if (FGraphicsFinalized) return nullptr;
  if (!ScreenCanvas) ScreenCanvas = New<TcxScreenCanvas>();
  return ScreenCanvas;
}

TcxPaintCanvas* cxPaintCanvas() {
  if (FGraphicsFinalized) return nullptr;
  if (!PaintCanvas) PaintCanvas = New<TcxPaintCanvas>();
  return PaintCanvas;
}

// ---------------------------------------------------------------------------
// TcxBitmap
void TcxBitmap::Create() { Create(0, 0); }

void TcxBitmap::Create(Integer AWidth, Integer AHeight) { Create(AWidth, AHeight, pf24bit); }

void TcxBitmap::Create(const TRect& ARect) { Create(cxRectWidth(ARect), cxRectHeight(ARect)); }

void TcxBitmap::Create(const TRect& ARect, TPixelFormat APixelFormat) {
  Create(cxRectWidth(ARect), cxRectHeight(ARect), APixelFormat);
}

void TcxBitmap::Create(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  inherited::Create();
  Initialize(AWidth, AHeight, APixelFormat);
}

void TcxBitmap::Destroy() {
  FreeAndNil(FcxCanvas);
  inherited::Destroy();
}

void TcxBitmap::Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  BeginUpdate();
  try {
    SetPixelFormat(APixelFormat);
    SetSize(AWidth, AHeight);
  } catch (...) {
    CancelUpdate();
    throw;
  }
  EndUpdate(true);
}

void TcxBitmap::BeginUpdate() { ++FLockCount; }

void TcxBitmap::EndUpdate(bool AForceUpdate) {
  if (FLockCount <= 0) return;
  if (--FLockCount == 0 && (AForceUpdate || FModified)) Changed(this);
}

void TcxBitmap::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

void TcxBitmap::Changed(TObject* Sender) {
  if (ChangeLocked()) {
    FModified = true;
    return;
  }
  inherited::Changed(Sender);
  Update();
  FModified = false;
}

void TcxBitmap::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == Width() && AHeight == Height()) return;
  BeginUpdate();
  try {
    inherited::SetSize(AWidth, AHeight);
  } catch (...) {
    CancelUpdate();
    throw;
  }
  EndUpdate(false);
}

void TcxBitmap::SetSize(const TRect& ARect) { SetSize(cxRectWidth(ARect), cxRectHeight(ARect)); }

TcxCanvas* TcxBitmap::cxCanvas() {
  if (!FcxCanvas) FcxCanvas = New<TcxCanvas>(Canvas());
  return FcxCanvas;
}

void TcxBitmap::CopyBitmap(TBitmap* ASrcBitmap, DWORD ACopyMode) {
  CopyBitmap(ASrcBitmap, ClientRect(), cxNullPoint, ACopyMode);
}

void TcxBitmap::CopyBitmap(TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcTopLeft, DWORD ACopyMode) {
  cxBitBlt(Canvas()->Handle(), ASrcBitmap->Canvas()->Handle(), ADestRect, ASrcTopLeft, ACopyMode);
}

void TcxBitmap::Rotate(TcxRotationAngle ARotationAngle, bool AFlipVertically) {
  cxCanvas()->RotateBitmap(this, ARotationAngle, AFlipVertically);
}

namespace {
// The largest rebuilt stored form worth handing to the bitmap reader: its
// length field, the largest header and palette, and the largest image.
constexpr size_t MaxStoredBitmapData = 4 + 14 + 124 + 1024 + size_t(nv::gfx::MaxImagePixels) * 4;
constexpr size_t XDBMHeaderSize = 10;
}  // namespace

void TcxBitmap::ReadData(TStream* Stream) {
  const Int64 Start = Stream->Position();
  const Int64 Available = Stream->Size() - Start;
  Byte Header[XDBMHeaderSize];
  if (Available < Int64(XDBMHeaderSize) || Stream->Read(Header, Integer(XDBMHeaderSize)) != Integer(XDBMHeaderSize) ||
      std::memcmp(Header + 4, XDBMSignature, 4) != 0) {
    Stream->SetPosition(Start);
    inherited::ReadData(Stream);
    return;
  }
  const Cardinal Declared = GetLE32(Header);
  TBytes Data(size_t(std::min<Int64>(Int64(XDBMHeaderSize) + Declared, Available)));
  Stream->SetPosition(Start);
  Stream->ReadBuffer(Data.data(), Integer(Data.size()));
  TBytes Plain;
  size_t Used = 0;
  cxDecompressBitmapData(Data.data(), Data.size(), Plain, Used, MaxStoredBitmapData);
  Stream->SetPosition(Start + Int64(Used));
  TOwned<TMemoryStream> Rebuilt(New<TMemoryStream>());
  if (!Plain.empty()) Rebuilt->WriteBuffer(Plain.data(), Integer(Plain.size()));
  Rebuilt->SetPosition(0);
  inherited::ReadData(Rebuilt.get());
}

void TcxBitmap::WriteData(TStream* Stream) {
  if (!FCompressData) {
    inherited::WriteData(Stream);
    return;
  }
  TOwned<TMemoryStream> Plain(New<TMemoryStream>());
  inherited::WriteData(Plain.get());
  const TBytes Packed = cxCompressBitmapData(static_cast<const Byte*>(Plain->Memory()), size_t(Plain->Size()),
                                             std::max(cxGetBitmapPixelFormat(this) / 8, 1));
  Stream->WriteBuffer(Packed.data(), Integer(Packed.size()));
}

// ---------------------------------------------------------------------------
// TcxBitmap32
void TcxBitmap32::Create(Integer AWidth, Integer AHeight) { Create(AWidth, AHeight, pf32bit); }

void TcxBitmap32::Create(Integer AWidth, Integer AHeight, bool AClear) {
  Create(AWidth, AHeight, pf32bit);
  if (AClear) Clear();
}

void TcxBitmap32::Create(const TRect& ARect, bool AClear) { Create(cxRectWidth(ARect), cxRectHeight(ARect), AClear); }

template <class F>
void TcxBitmap32::ForEachPixel(F&& AProc) {
  TRGBColors Colors;
  GetBitmapColors(Colors);
  if (Colors.empty()) return;
  for (TRGBQuad& P : Colors) AProc(P);
  SetBitmapColors(Colors);
}

void TcxBitmap32::GetBitmapColors(TRGBColors& AColors) {
  AColors.clear();
  GetBitmapBits(this, AColors, false);
}

void TcxBitmap32::SetBitmapColors(const TRGBColors& AColors) { SetBitmapBits(this, AColors, false); }

void TcxBitmap32::AlphaBlend(TBitmap* ADestBitmap, const TRect& ADestRect, bool ASmoothImage, Byte AConstantAlpha) {
  cxAlphaBlend(ADestBitmap, this, ADestRect, ClientRect(), ASmoothImage, AConstantAlpha);
}

void TcxBitmap32::Clear() { cxClearBitmap(this); }

void TcxBitmap32::Darken(Byte APercent) {
  ForEachPixel([APercent](TRGBQuad& P) {
    P.rgbBlue = GetChannelValue(APercent * P.rgbBlue / 100);
    P.rgbGreen = GetChannelValue(APercent * P.rgbGreen / 100);
    P.rgbRed = GetChannelValue(APercent * P.rgbRed / 100);
  });
}

void TcxBitmap32::Lighten(Byte APercent) {
  // 255 - APercent / 100 x (255 - c), in hundredths, truncated toward zero.
  auto Lighter = [APercent](Byte C) { return GetChannelValue((25500 - APercent * (255 - C)) / 100); };
  ForEachPixel([&](TRGBQuad& P) {
    P.rgbBlue = Lighter(P.rgbBlue);
    P.rgbGreen = Lighter(P.rgbGreen);
    P.rgbRed = Lighter(P.rgbRed);
  });
}

void TcxBitmap32::Filter(TBitmap* AMaskBitmap) { CopyBitmap(AMaskBitmap, DSna); }

void TcxBitmap32::Invert() { CopyBitmap(this, NOTSRCCOPY); }

void TcxBitmap32::SetAlphaChannel(Byte Alpha) {
  ForEachPixel([Alpha](TRGBQuad& P) { P.rgbReserved = Alpha; });
}

void TcxBitmap32::RecoverTransparency(TColor ATransparentColor) {
  const Cardinal Transparent = dxRGBQuadToCardinal(dxColorToRGBQuad(ATransparentColor, 0));
  ForEachPixel([Transparent](TRGBQuad& P) {
    if ((dxRGBQuadToCardinal(P) & 0xFFFFFF) == Transparent)
      P = ClrTransparent;
    else if (P.rgbReserved == 0)
      P.rgbReserved = 255;
  });
}

void TcxBitmap32::LoadFromStream(TStream* Stream) {
  BeginUpdate();
  try {
    inherited::LoadFromStream(Stream);
    SetPixelFormat(pf32bit);
  } catch (...) {
    CancelUpdate();
    throw;
  }
  EndUpdate(true);
}

void TcxBitmap32::Resize(Integer ANewWidth, Integer ANewHeight, bool AStretch, bool ASmooth, TColor AFillColor) {
  TOwned<TcxBitmap32> Copy(New<TcxBitmap32>(Width(), Height()));
  Copy->CopyBitmap(this);
  SetSize(ANewWidth, ANewHeight);
  if (AStretch || AFillColor == clNone)
    Clear();
  else
    cxCanvas()->FillRect(ClientRect(), AFillColor);
  if (AStretch)
    Copy->AlphaBlend(this, ClientRect(), ASmooth);
  else
    CopyBitmap(Copy.get(), cxRectCenter(ClientRect(), Copy->Width(), Copy->Height()), cxNullPoint);
}

void TcxBitmap32::Update() {
  if (cxGetBitmapPixelFormat(this) != 32) throw EdxException(sdxWrongPixelFormat);
}

// ---------------------------------------------------------------------------
// TcxColorList and TcxAlphaBitmap
Integer TcxColorList::Add(TColor AColor) {
  const Cardinal RGB = dxRGBQuadToCardinal(dxColorToRGBQuad(AColor, 0)) & 0xFFFFFF;
  return inherited::Add(reinterpret_cast<void*>(NativeUInt(RGB)));
}

std::vector<Cardinal> TcxColorList::Values() const {
  std::vector<Cardinal> Result;
  Result.reserve(size_t(Count()));
  for (Integer I = 0; I < Count(); ++I) Result.push_back(Cardinal(reinterpret_cast<NativeUInt>(Items(I))));
  return Result;
}

void TcxAlphaBitmap::Create(Integer AWidth, Integer AHeight) { Create(AWidth, AHeight, ClrTransparent); }

void TcxAlphaBitmap::Create(Integer AWidth, Integer AHeight, const TRGBQuad& ATransparentBkColor) {
  FTransparentBkColor = ATransparentBkColor;
  TcxBitmap::Create(AWidth, AHeight, pf32bit);
}

void TcxAlphaBitmap::Destroy() {
  FreeAndNil(FTransparentPixels);
  inherited::Destroy();
}

void TcxAlphaBitmap::Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  if (!FTransparentPixels) FTransparentPixels = New<TcxColorList>();
  inherited::Initialize(AWidth, AHeight, APixelFormat);
}

void TcxAlphaBitmap::Clear() {
  if (FTransparentBkColor.rgbReserved != 0)
    TransformBitmap(btmClear);
  else
    inherited::Clear();
}

void TcxAlphaBitmap::RefreshImage(Integer AWidth, Integer AHeight) {
  SetSize(AWidth, AHeight);
  FTransparentPixels->Clear();
  Clear();
}

void TcxAlphaBitmap::RefreshImage(const TRect& ARect) { RefreshImage(cxRectWidth(ARect), cxRectHeight(ARect)); }

void TcxAlphaBitmap::TransformBitmap(TcxBitmapTransformationMode AMode) {
  TRGBColors Colors;
  GetBitmapColors(Colors);
  if (Colors.empty()) return;
  TcxPixelTransformation Params;
  Params.TransparentBkColor = FTransparentBkColor;
  Params.TransparentPixels = FTransparentPixels->Values();
  Params.HatchData = FHatchData;
  cxTransformPixels(Colors.data(), Width(), Height(), AMode, Params);
  FCurrentColorIndex = TPoint{Width() - 1, Height() - 1};
  SetBitmapColors(Colors);
  Changed(this);
}

void TcxAlphaBitmap::DrawHatch(const TcxHatchData& AHatchData) {
  FHatchData = AHatchData;
  TransformBitmap(btmHatch);
}

void TcxAlphaBitmap::DrawHatch(TColor AColor1, TColor AColor2, Byte AStep, Byte AAlpha1, Byte AAlpha2) {
  DrawHatch(TcxHatchData{dxColorToRGBQuad(AColor1, 255), AAlpha1, dxColorToRGBQuad(AColor2, 255), AAlpha2, AStep});
}

void TcxAlphaBitmap::RecoverAlphaChannel(TColor ATransparentColor) {
  FTransparentPixels->Clear();
  FTransparentPixels->Add(ATransparentColor);
  FTransparentBkColor = dxColorToRGBQuad(ATransparentColor, 0);
  TransformBitmap(btmCorrectBlend);
}

void TcxAlphaBitmap::ExtractLayer(TColor ATransparentColor) {
  FTransparentPixels->Clear();
  FTransparentPixels->Add(ColorToRGB(ATransparentColor));
  FTransparentBkColor = dxColorToRGBQuad(ATransparentColor, 0);
  TransformBitmap(btmExtractLayer);
}

void TcxAlphaBitmap::Shade(TBitmap* AMaskBitmap) {
  AMaskBitmap->Canvas()->SetCopyMode(PATINVERT);
  AMaskBitmap->Canvas()->Draw(0, 0, AMaskBitmap);
  Canvas()->SetCopyMode(SRCCOPY);
  Canvas()->Draw(1, 1, AMaskBitmap);
  Canvas()->SetCopyMode(DSPDxax);
  Canvas()->Brush()->SetColor(clBtnShadow);
  Canvas()->Draw(0, 0, AMaskBitmap);
  TransformBitmap(btmCorrectBlend);
}

void TcxAlphaBitmap::DrawShadow(TBitmap* AMaskBitmap, Integer AShadowSize, TColor AShadowColor, bool AInflateSize) {
  const Integer W = Width(), H = Height(), S = AShadowSize;
  TOwned<TcxAlphaBitmap> Shadow(New<TcxAlphaBitmap>(W + 2 * S, H + 2 * S, ClrNone));
  Shadow->Clear();
  Shadow->CopyBitmap(AMaskBitmap, cxRectBounds(S, S, AMaskBitmap->Width(), AMaskBitmap->Height()), cxNullPoint);
  Shadow->Canvas()->Brush()->SetColor(AShadowColor);
  Shadow->Canvas()->SetCopyMode(DPSnaa);
  Shadow->Canvas()->Draw(S, S, Shadow.get());
  Shadow->SetTransparentBkColor(ClrTransparent);
  Shadow->TransformBitmap(btmCorrectBlend);

  TOwned<TcxAlphaBitmap> Result(New<TcxAlphaBitmap>(W + S, H + S));
  Result->Clear();
  Result->CopyBitmap(this, TRect{0, 0, W, H}, cxNullPoint);
  Result->CopyBitmap(Shadow.get(), Result->ClientRect(), TPoint{S, S}, DSPDxax);
  if (AInflateSize) SetSize(W + S, H + S);
  CopyBitmap(Result.get());
}

bool TcxAlphaBitmap::IsColorTransparent(const TRGBQuad& AColor) {
  TcxPixelTransformation Params;
  Params.TransparentBkColor = FTransparentBkColor;
  Params.TransparentPixels = FTransparentPixels->Values();
  return Params.IsColorTransparent(AColor);
}
