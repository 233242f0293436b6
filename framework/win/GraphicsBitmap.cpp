// TGraphic and TBitmap.
#include "Graphics.h"

#include <algorithm>
#include <vector>

#include "ByteOrder.h"
#include "Msimg32.h"

using nv::gfx::TDib;

// ---------------------------------------------------------------------------
// msimg32, looked up at run time.
namespace {
using TAlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TTransparentBltProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// Starts with the gdi32 versions and replaces each pointer only when its export is found, so both
// are callable even if the library or one of its functions is missing.
struct TMsimg32 {
  TAlphaBlendProc AlphaBlend = &GdiAlphaBlend;
  TTransparentBltProc TransparentBlt = &GdiTransparentBlt;
  TMsimg32() {
    // Kept loaded for the program's life: the pointers are used until exit.
    if (HMODULE Lib = LoadLibraryW(L"msimg32.dll")) {
      if (auto P = GetProcAddress(Lib, "AlphaBlend"))
        AlphaBlend = reinterpret_cast<TAlphaBlendProc>(reinterpret_cast<void*>(P));
      if (auto P = GetProcAddress(Lib, "TransparentBlt"))
        TransparentBlt = reinterpret_cast<TTransparentBltProc>(reinterpret_cast<void*>(P));
    }
  }
};

// The function-local static delays LoadLibraryW until the first blend or transparent blit, and the
// library is looked up once.
const TMsimg32& Msimg32() {
  static const TMsimg32 Procs;
  return Procs;
}
}  // namespace

BOOL nv::gfx::BlendImage(HDC Dst, int X, int Y, int W, int H, HDC Src, int SrcX, int SrcY, int SrcW, int SrcH,
                         BLENDFUNCTION Blend) {
  return Msimg32().AlphaBlend(Dst, X, Y, W, H, Src, SrcX, SrcY, SrcW, SrcH, Blend);
}

BOOL nv::gfx::TransparentImage(HDC Dst, int X, int Y, int W, int H, HDC Src, int SrcX, int SrcY, int SrcW,
                               int SrcH, UINT TransparentColor) {
  return Msimg32().TransparentBlt(Dst, X, Y, W, H, Src, SrcX, SrcY, SrcW, SrcH, TransparentColor);
}

// ---------------------------------------------------------------------------
// TGraphic
void TGraphic::SetSize(Integer, Integer) {}

// Goes through Changed only on a real change, so setting the same value neither marks the graphic
// modified nor fires OnChange.
void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed(this);
}

// Setting true counts as a change and raises OnChange; setting false just clears the flag without
// an event.
void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::Changed(TObject*) {
  FModified = true;
  if (OnChange) OnChange(this);
}

// Generic fade for graphics that can only draw themselves opaquely. Full opacity goes straight to
// Draw, and zero opacity or an empty rectangle draws nothing.
void TGraphic::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, Byte Opacity) {
  if (Opacity == 255) {
    Draw(ACanvas, Rect);
    return;
  }
  if (Opacity == 0) return;
  // Draw over a copy of the background, then blend the copy back.
  const Integer W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
  if (W <= 0 || H <= 0) return;
  TOwned<TBitmap> Tmp(New<TBitmap>());
  Tmp->SetPixelFormat(pf32bit);
  Tmp->SetSize(W, H);
  HDC Dst = ACanvas->Handle();
  // The background has to be in the copy before Draw runs. Pixels that Draw leaves alone are then
  // blended with themselves and stay as they were.
  BitBlt(Tmp->Canvas()->Handle(), 0, 0, W, H, Dst, Rect.Left, Rect.Top, SRCCOPY);
  Draw(Tmp->Canvas(), Bounds(0, 0, W, H));
  // The last field is 0, so per-pixel alpha is ignored and Opacity alone sets the mix: at 51 the
  // result is one fifth drawing and four fifths background.
  BLENDFUNCTION B{AC_SRC_OVER, 0, Opacity, 0};
  nv::gfx::BlendImage(Dst, Rect.Left, Rect.Top, W, H, Tmp->Canvas()->Handle(), 0, 0, W, H, B);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, Word(fmOpenRead | fmShareDenyWrite)));
  LoadFromStream(S.get());
}

void TGraphic::SaveToFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, Word(fmCreate)));
  SaveToStream(S.get());
}

// The base class knows no clipboard format, so loading and saving both throw unless a descendant
// overrides them.
void TGraphic::LoadFromClipboardFormat(Word, THandle, HPALETTE) {
  throw EInvalidGraphic(SUnknownClipboardFormat);
}

void TGraphic::SaveToClipboardFormat(Word&, THandle&, HPALETTE&) {
  throw EInvalidGraphic(SUnknownClipboardFormat);
}

// Compares by content: both graphics must have the same class, and their saved streams must match
// in length and bytes. Empty graphics are settled beforehand, so two empty ones of one class are
// equal and nothing is streamed for them.
bool TGraphic::Equals(TGraphic* Graphic) {
  if (!Graphic || Graphic->ClassType() != ClassType()) return false;
  if (Empty() || Graphic->Empty()) return Empty() && Graphic->Empty();
  TOwned<TMemoryStream> A(New<TMemoryStream>()), B(New<TMemoryStream>());
  SaveToStream(A.get());
  Graphic->SaveToStream(B.get());
  return A->Size() == B->Size() && std::memcmp(A->Memory(), B->Memory(), size_t(A->Size())) == 0;
}

// Renders any graphic into a bitmap by drawing it at its own size. Destinations that are not
// bitmaps go to the inherited method.
void TGraphic::AssignTo(TPersistent* Dest) {
  if (auto* Bmp = dynamic_cast<TBitmap*>(Dest)) {
    Bmp->SetPixelFormat(pf24bit);
    Bmp->SetSize(Width(), Height());
    // The white fill gives a defined background to the parts that Draw does not paint.
    Bmp->Canvas()->Brush()->SetColor(clWhite);
    Bmp->Canvas()->FillRect(Bounds(0, 0, Width(), Height()));
    Bmp->Canvas()->Draw(0, 0, this);
    return;
  }
  inherited::AssignTo(Dest);
}

void TGraphic::ReadData(TStream* Stream) { LoadFromStream(Stream); }

void TGraphic::WriteData(TStream* Stream) { SaveToStream(Stream); }

// Registers the picture as the binary property Data, with the last argument marking it as worth
// storing only when the graphic is not empty.
void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, !Empty());
}

// ---------------------------------------------------------------------------
// Pixel formats and DIB sections
namespace {
Integer BitCountOf(TPixelFormat F) {
  switch (F) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    // Formats without a fixed depth, pfDevice among them, give 0. That also passes a test for 8
    // bits or fewer, so CopyImage checks FBits as well before it treats an image as a palette one.
    default: return 0;
  }
}

TPixelFormat FormatOf(Integer BitCount, Cardinal GreenMask) {
  switch (BitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    // At 16 bits the depth alone is ambiguous: a green mask of 0x07E0 means six green bits, and
    // anything else, including 0 for no masks, is taken as 15-bit.
    case 16: return GreenMask == 0x07E0 ? pf16bit : pf15bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

// Returns exactly 2, 16 or 256 entries for depths 1, 4 and 8. The 8-bit table is the 16 VGA
// colours, a 6x6x6 colour cube (216 entries) and 24 greys: 16 + 216 + 24 = 256.
std::vector<Cardinal> DefaultPalette(Integer BitCount) {
  static const Cardinal Vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};  // as 0xRRGGBB
  std::vector<Cardinal> P;
  if (BitCount == 1) return {0x000000, 0xFFFFFF};
  P.assign(Vga, Vga + 16);
  if (BitCount == 8) {
    // Each channel takes the steps 0, 51, 102, 153, 204 and 255, so R=1, G=2, B=5 gives 0x3366FF.
    for (Cardinal R = 0; R < 6; ++R)
      for (Cardinal G = 0; G < 6; ++G)
        for (Cardinal B = 0; B < 6; ++B) P.push_back(R * 51 << 16 | G * 51 << 8 | B * 51);
    // Fills the 24 places left after 232 entries with greys from 10 to 240 in steps of 10, so V
    // stays within one byte.
    for (Cardinal I = 1; P.size() < 256; ++I) {
      Cardinal V = I * 10;
      P.push_back(V << 16 | V << 8 | V);
    }
  }
  return P;
}

// The pixel layout of a new image; no pixels.
TDib LayoutOf(TPixelFormat F, Integer W, Integer H, const std::vector<Cardinal>* Palette) {
  TDib D;
  D.Width = W;
  D.Height = H;
  D.BitCount = BitCountOf(F);
  // A given palette is used as it is; the default one is built only when the caller passes null.
  if (D.BitCount <= 8) D.Palette = Palette ? *Palette : DefaultPalette(D.BitCount);
  if (F == pf16bit) {
    D.Masks[0] = 0xF800;
    D.Masks[1] = 0x07E0;
    D.Masks[2] = 0x001F;
  }
  return D;
}

// Creates an unattached bitmap that the caller owns and must delete. Bits receives the pixel
// address for a DIB section and stays null for pfDevice, which is how the rest of TBitmap tells
// the two apart. Failure throws, so the result is never null.
HBITMAP CreateImage(TPixelFormat F, Integer W, Integer H, const std::vector<Cardinal>* Palette, void** Bits) {
  *Bits = nullptr;
  if (F != pfDevice) return nv::gfx::CreateDibSection(LayoutOf(F, W, H, Palette), Bits);
  TScreenDC DC;
  HBITMAP B = CreateCompatibleBitmap(DC, W, H);
  if (!B) throw EOutOfResources(SOutOfResources);
  return B;
}

// A bitmap selected into a DC of its own for the scope of a block.
class TSelected {
 public:
  // FDC must stay declared before FOld, because members are initialised in declaration order and
  // the SelectObject call uses FDC.
  explicit TSelected(HBITMAP B) : FDC(CreateCompatibleDC(nullptr)), FOld(SelectObject(FDC, B)) {}
  ~TSelected() {
    // The old object goes back first, so the bitmap is no longer selected when the DC is deleted
    // and its owner can delete it or select it elsewhere.
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
  }
  TSelected(const TSelected&) = delete;
  TSelected& operator=(const TSelected&) = delete;
  operator HDC() const { return FDC; }

 private:
  HDC FDC;
  HGDIOBJ FOld;
};
}  // namespace

class TBitmapCanvas;
namespace {
// Bitmap canvases that hold a DC, for FreeMemoryContexts.
std::vector<TBitmapCanvas*>& LiveContexts() {
  // Allocated once and not destroyed, so a canvas freed late during program exit can still remove
  // itself from the list.
  static auto* V = new std::vector<TBitmapCanvas*>;
  return *V;
}
}  // namespace

// The bitmap's canvas: a memory DC with the bitmap selected.
class TBitmapCanvas : public TCanvas {
  NV_CLASS(TBitmapCanvas, TCanvas)
 public:
  void Create(TBitmap* ABitmap) {
    inherited::Create();
    FBitmap = ABitmap;
  }
  void Destroy() override {
    FreeHandle();
    inherited::Destroy();
  }
  // Undoes CreateHandle and may be called repeatedly, since a null FDC returns at once. The bitmap
  // itself survives; only the DC goes, and the canvas can create another later.
  void FreeHandle() override {
    if (!FDC) return;
    SetHandle(nullptr);
    // GDI will not delete a bitmap that is selected into a DC, so it is swapped out here before
    // TBitmap frees it or hands it on.
    SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
    FDC = nullptr;
    FOldBitmap = nullptr;
    std::erase(LiveContexts(), this);
  }

 protected:
  void CreateHandle() override {
    // Rebuilds a picture that exists only as a saved file copy, so the DC does not come up without
    // it.
    FBitmap->HandleNeeded();
    HDC DC = CreateCompatibleDC(nullptr);
    if (!DC) throw EOutOfResources(SOutOfResources);
    // An empty TBitmap has no handle. The DC then keeps the stock bitmap it was created with.
    FOldBitmap = FBitmap->FHandle ? SelectObject(DC, FBitmap->FHandle) : nullptr;
    FDC = DC;
    LiveContexts().push_back(this);
    SetHandle(DC);
  }

 private:
  TBitmap* FBitmap = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
};

void FreeMemoryContexts() {
  // Iterates over a copy, because FreeHandle erases the canvas from the live list and would
  // invalidate the iteration. TryLock skips canvases that are locked elsewhere instead of waiting
  // for them.
  std::vector<TBitmapCanvas*> Live = LiveContexts();
  for (TBitmapCanvas* C : Live)
    if (C->TryLock()) {
      // Only our own lock: nobody else holds this canvas's DC.
      if (C->LockCount() == 1) C->FreeHandle();
      C->Unlock();
    }
}

// ---------------------------------------------------------------------------
// TBitmap
void TBitmap::Create() {
  inherited::Create();
  FTransparentColor = clDefault;
}

void TBitmap::Destroy() {
  // The canvas goes first, since its Destroy deselects the bitmap that FreeObjects then deletes.
  FreeAndNil(FCanvas);
  FreeObjects();
  if (FPalette) DeleteObject(FPalette);
  inherited::Destroy();
}

// Created on first use and owned by the bitmap. The two events tie drawing to the image:
// CanvasChanging drops stale copies before a change, and CanvasChanged reports it afterwards.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    auto* C = New<TBitmapCanvas>(this);
    C->OnChanging = TNotifyEvent(this, &TBitmap::CanvasChanging);
    C->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
    FCanvas = C;
  }
  return FCanvas;
}

void TBitmap::CanvasChanging(TObject*) {
  // Must come before the clear: when the picture is held only in FSaved, clearing first would lose
  // it.
  HandleNeeded();
  FSaved.clear();
  if (FMaskHandle) {
    DeleteObject(FMaskHandle);
    FMaskHandle = nullptr;
  }
}

void TBitmap::CanvasChanged(TObject*) { Changed(this); }

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->FreeHandle();
}

// Releases the GDI side only: canvas DC, image and mask. Size, pixel format and FSaved stay, which
// Dormant relies on. FBits points into the DIB section and dies with it, so it is reset too.
void TBitmap::FreeObjects() {
  FreeContext();
  if (FHandle) DeleteObject(FHandle);
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FHandle = nullptr;
  FMaskHandle = nullptr;
  FBits = nullptr;
}

// Turns the saved file copy back into a live bitmap when one is needed. It does nothing if a
// handle exists or there is no saved copy, as with an empty bitmap, so FHandle can still be null
// afterwards.
void TBitmap::HandleNeeded() {
  if (FHandle || FSaved.empty()) return;
  TBytes Saved;
  Saved.swap(FSaved);
  TPixelFormat Format = FPixelFormat;
  LoadDib(nv::gfx::ReadBmp(Saved.data(), Saved.size()));
  // A device bitmap is saved as a 32-bit DIB, and LoadDib sets FPixelFormat from that. The format
  // remembered above is used to convert it back.
  if (Format == pfDevice) CopyImage(pfDevice, FWidth, FHeight);
}

HBITMAP TBitmap::Handle() {
  HandleNeeded();
  return FHandle;
}

// Creates a DIB section from the description and returns it to the caller, who owns it. Bits is
// optional and receives the pixel address, which is valid as long as the bitmap lives.
HBITMAP nv::gfx::CreateDibSection(const TDib& Dib, void** Bits) {
  TBytes Info = MakeBitmapInfo(Dib);
  void* P = nullptr;
  HBITMAP H = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(Info.data()), DIB_RGB_COLORS, &P, nullptr, 0);
  if (!H) throw EOutOfResources(SOutOfResources);
  // An image with no pixel data keeps the section's initial contents. The copy is capped at stride
  // times height so that surplus data cannot run past the section.
  if (!Dib.Bits.empty()) std::memcpy(P, Dib.Bits.data(), std::min(Dib.Bits.size(), size_t(Dib.Stride()) * size_t(Dib.Height)));
  if (Bits) *Bits = P;
  return H;
}

void TBitmap::LoadDib(const TDib& Dib) {
  void* Bits = nullptr;
  // The new section is made before the old objects are freed, so if creation throws the current
  // picture is left intact.
  HBITMAP H = nv::gfx::CreateDibSection(Dib, &Bits);
  FreeObjects();
  FSaved.clear();
  FHandle = H;
  FBits = Bits;
  FWidth = Dib.Width;
  FHeight = Dib.Height;
  FPixelFormat = FormatOf(Dib.BitCount, Dib.Masks[1]);
}

// Takes a snapshot of the image as plain memory, in its own format for DIB sections and at 32 bits
// for device bitmaps. With no image the result is a default TDib.
TDib TBitmap::GetDib() {
  HandleNeeded();
  TDib D;
  if (!FHandle) return D;
  if (FBits) {
    // GDI batches drawing calls, so they must be flushed before the pixels are read directly.
    GdiFlush();
    std::vector<Cardinal> Palette;
    if (BitCountOf(FPixelFormat) <= 8) {
      RGBQUAD Quads[256];
      UINT N = GetDIBColorTable(Canvas()->Handle(), 0, 256, Quads);
      // Repacks the colour table as 0xRRGGBB, the order DefaultPalette uses.
      for (UINT I = 0; I < N; ++I)
        Palette.push_back(Cardinal(Quads[I].rgbBlue) | Cardinal(Quads[I].rgbGreen) << 8 | Cardinal(Quads[I].rgbRed) << 16);
    }
    D = LayoutOf(FPixelFormat, FWidth, FHeight, Palette.empty() ? nullptr : &Palette);
    // Brings the palette to the full 2, 16 or 256 entries for the depth; added entries are 0,
    // which is black.
    if (D.BitCount <= 8) D.Palette.resize(size_t(1) << D.BitCount);
    const Byte* Src = static_cast<const Byte*>(FBits);
    D.Bits.assign(Src, Src + size_t(D.Stride()) * size_t(FHeight));
    return D;
  }
  // A device bitmap is read at 32 bits.
  D = LayoutOf(pf32bit, FWidth, FHeight, nullptr);
  D.Bits.assign(size_t(D.Stride()) * size_t(FHeight), 0);
  TBytes Info = nv::gfx::MakeBitmapInfo(D);
  // GetDIBits requires that the bitmap is not selected into a DC, so the canvas has to let go of
  // it first.
  FreeContext();
  TScreenDC DC;
  GetDIBits(DC, FHandle, 0, UINT(FHeight), D.Bits.data(), reinterpret_cast<BITMAPINFO*>(Info.data()), DIB_RGB_COLORS);
  return D;
}

// Replaces the image with one of the given format and size, keeping the overlapping top-left part
// of the old picture. All resizing and format changes come through here. It raises no change event
// itself: public setters call Changed, while HandleNeeded can convert silently.
void TBitmap::CopyImage(TPixelFormat Format, Integer W, Integer H) {
  HandleNeeded();
  W = std::max(W, 0);
  H = std::max(H, 0);
  // Without an area there is no GDI bitmap. The size and format are only recorded, so the format
  // chosen now applies once the bitmap gets a size.
  if (W == 0 || H == 0) {
    FreeObjects();
    FWidth = W;
    FHeight = H;
    FPixelFormat = Format;
    return;
  }
  // Palette images keep their palette when the depth stays.
  std::vector<Cardinal> Palette;
  if (FHandle && FBits && BitCountOf(Format) <= 8 && BitCountOf(Format) == BitCountOf(FPixelFormat))
    Palette = GetDib().Palette;
  void* Bits = nullptr;
  HBITMAP New2 = CreateImage(Format, W, H, Palette.empty() ? nullptr : &Palette, &Bits);
  try {
    // A bitmap can be selected into only one DC at a time, so the canvas must release the old one
    // before OldDC takes it below.
    FreeContext();
    TSelected NewDC(New2);
    // Gives the area that the old picture does not cover defined contents when the image grows.
    PatBlt(NewDC, 0, 0, W, H, WHITENESS);
    if (FHandle) {
      const Integer CW = std::min(W, FWidth), CH = std::min(H, FHeight);
      if (FBits && Bits && Format == FPixelFormat) {
        // Same layout: copy the rows, alpha included.
        GdiFlush();
        const Integer Bpp = BitCountOf(Format);
        const size_t OldStride = size_t(TDib::Stride(FWidth, Bpp)), NewStride = size_t(TDib::Stride(W, Bpp));
        // Rounds up to whole bytes for depths below 8: 10 pixels at 1 bit need (10 + 7) / 8 = 2
        // bytes.
        const size_t Bytes = (size_t(CW) * size_t(Bpp) + 7) / 8;
        // Rows are stored bottom-up, so row Y counted from the top sits at H - 1 - Y. Each image
        // uses its own height and stride, which keeps the picture at the top when the height
        // changes: going from 10 to 20 rows, row 0 moves from stored row 9 to 19.
        for (Integer Y = 0; Y < CH; ++Y)
          std::memcpy(static_cast<Byte*>(Bits) + size_t(H - 1 - Y) * NewStride,
                      static_cast<const Byte*>(FBits) + size_t(FHeight - 1 - Y) * OldStride, Bytes);
      } else {
        // With different formats or a device bitmap, GDI does the colour conversion.
        TSelected OldDC(FHandle);
        BitBlt(NewDC, 0, 0, CW, CH, OldDC, 0, 0, SRCCOPY);
      }
    }
  } catch (...) {
    // NewDC has already been destroyed by unwinding, so the new bitmap is deselected and can be
    // deleted. The old image has not been touched.
    DeleteObject(New2);
    throw;
  }
  FreeObjects();
  FSaved.clear();
  FHandle = New2;
  FBits = Bits;
  FWidth = W;
  FHeight = H;
  FPixelFormat = Format;
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  CopyImage(FPixelFormat, AWidth, AHeight);
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // pfCustom only describes depths that FormatOf cannot name; there is no layout to create for it.
  if (Value == pfCustom) throw EInvalidGraphic(SInvalidPixelFormat);
  if (Value == FPixelFormat) return;
  CopyImage(Value, FWidth, FHeight);
  Changed(this);
}

void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == HandleType()) return;
  SetPixelFormat(Value == bmDDB ? pfDevice : ScreenBitsPerPixel() >= 32 ? pf32bit : pf24bit);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  SetPixelFormat(Value ? pf1bit : pfDevice);
}

// Takes ownership: the previous palette is deleted here and the current one in Destroy.
// ReleasePalette hands it back to the caller without deleting it.
void TBitmap::SetPalette(HPALETTE Value) {
  if (FPalette == Value) return;
  if (FPalette) DeleteObject(FPalette);
  FPalette = Value;
  Changed(this);
}

HPALETTE TBitmap::ReleasePalette() {
  HPALETTE P = FPalette;
  FPalette = nullptr;
  return P;
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (FAlphaFormat == Value) return;
  FAlphaFormat = Value;
  Changed(this);
}

// Takes ownership of the handle, frees the old image and reads size and format from the new one.
// Passing null leaves an empty bitmap.
void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  FreeObjects();
  FSaved.clear();
  FHandle = Value;
  FWidth = FHeight = 0;
  if (Value) {
    DIBSECTION DS{};
    int N = GetObjectW(Value, sizeof DS, &DS);
    // GetObjectW fills a whole DIBSECTION only for DIB sections. For a device bitmap it fills just
    // the leading BITMAP part, which is why dsBm can be used for the size in both cases.
    if (N == int(sizeof(DIBSECTION)) && DS.dsBm.bmBits) {
      FBits = DS.dsBm.bmBits;
      FPixelFormat = FormatOf(DS.dsBmih.biBitCount,
                              DS.dsBmih.biCompression == BI_BITFIELDS ? DS.dsBitfields[1] : 0);
    } else {
      FPixelFormat = pfDevice;
    }
    FWidth = DS.dsBm.bmWidth;
    FHeight = std::abs(DS.dsBm.bmHeight);
  }
  Changed(this);
}

// Gives the handle to the caller, who must delete it. Size and format stay, and HandleNeeded
// builds a new handle from the file copy on the next use.
HBITMAP TBitmap::ReleaseHandle() {
  HandleNeeded();
  if (!FHandle) return nullptr;
  // The bitmap keeps its picture as a file copy.
  TBytes Copy = nv::gfx::WriteBmp(GetDib());
  // Deselects the bitmap so that the caller can select it into another DC or delete it.
  FreeContext();
  HBITMAP H = FHandle;
  FHandle = nullptr;
  FBits = nullptr;
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FMaskHandle = nullptr;
  FSaved.swap(Copy);
  return H;
}

// Returns the address of a pixel row counted from the top, converting a device bitmap to a DIB
// section first because it has no addressable bits. The pointer lasts until the image is replaced
// or freed. No change event is raised here.
void* TBitmap::ScanLine(Integer Row) {
  HandleNeeded();
  if (FHandle && !FBits) CopyImage(ScreenBitsPerPixel() >= 32 ? pf32bit : pf24bit, FWidth, FHeight);
  if (!FBits || Row < 0 || Row >= FHeight) throw EInvalidGraphic(SScanLine);
  // Writing through the row changes the image.
  FSaved.clear();
  if (FMaskHandle) {
    DeleteObject(FMaskHandle);
    FMaskHandle = nullptr;
  }
  GdiFlush();
  // Stored rows run bottom-up: with a height of 10, row 0 is 9 strides into the buffer and row 9
  // is at its start.
  return static_cast<Byte*>(FBits) + size_t(FHeight - 1 - Row) * size_t(TDib::Stride(FWidth, BitCountOf(FPixelFormat)));
}

// Uses the fixed colour if one is set, otherwise the bottom-left pixel of the image. An empty
// bitmap has no such pixel and gives clDefault.
TColor TBitmap::TransparentColor() {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return Canvas()->Pixels(0, FHeight - 1) & 0xFFFFFF;
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // The colour decides the mode, so SetTransparentMode works by calling this method: clDefault
  // selects automatic, and any other colour fixes it.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  if (FMaskHandle) {
    DeleteObject(FMaskHandle);
    FMaskHandle = nullptr;
  }
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

void TBitmap::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed(this);
}

// Builds the one-bit mask on demand and caches it until the picture or its transparent colour
// changes. The bitmap keeps ownership.
HBITMAP TBitmap::MaskHandle() {
  HandleNeeded();
  if (!FMaskHandle && FHandle) {
    HBITMAP M = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
    if (!M) throw EOutOfResources(SOutOfResources);
    HDC Src = Canvas()->Handle();
    // When GDI copies colour to monochrome, pixels equal to the source DC's background colour
    // become 1 and all others 0. Transparent pixels therefore end up white in the mask.
    COLORREF OldBk = SetBkColor(Src, COLORREF(ColorToRGB(TransparentColor())));
    {
      TSelected MaskDC(M);
      BitBlt(MaskDC, 0, 0, FWidth, FHeight, Src, 0, 0, SRCCOPY);
    }
    SetBkColor(Src, OldBk);
    FMaskHandle = M;
  }
  return FMaskHandle;
}

void TBitmap::Mask(TColor ATransparentColor) {
  SetTransparentColor(ATransparentColor);
  HBITMAP M = MaskHandle();
  if (!M) return;
  // CopyImage below ends in FreeObjects, which would delete the mask if the field still held it.
  FMaskHandle = nullptr;  // it becomes the image
  CopyImage(pf1bit, FWidth, FHeight);
  {
    TSelected MaskDC(M);
    BitBlt(Canvas()->Handle(), 0, 0, FWidth, FHeight, MaskDC, 0, 0, SRCCOPY);
  }
  DeleteObject(M);
  Changed(this);
}

bool TBitmap::GetEmpty() { return FWidth == 0 || FHeight == 0; }

// Trades the GDI objects for a file copy in memory; HandleNeeded restores them on the next use.
void TBitmap::Dormant() {
  if (!FHandle) return;
  TBytes Copy = nv::gfx::WriteBmp(GetDib());
  FreeObjects();
  FSaved.swap(Copy);
}

void TBitmap::FreeImage() {
  // Loads the picture first, because the saved copy may be the only one.
  HandleNeeded();
  FSaved.clear();
}

// Builds a 32-bit image with premultiplied colour, the form AlphaBlend requires with AC_SRC_ALPHA.
// Alpha comes from the pixels, from the colour key (0 or 255), or is 255 throughout. The caller
// must delete the result.
HBITMAP TBitmap::CreateBlendSource() {
  TDib D = GetDib();
  TDib Out = TDib::Blank(FWidth, FHeight, 32);
  const bool UseAlpha = D.BitCount == 32 && FAlphaFormat != afIgnored;
  const bool Premultiplied = FAlphaFormat == afPremultiplied;
  const bool Keyed = !UseAlpha && FTransparent;
  const Cardinal Key = Cardinal(ColorToRGB(TransparentColor())) & 0xFFFFFF;
  // Other depths go through a 32-bit copy made by GDI.
  if (D.BitCount != 32) {
    TOwned<TBitmap> Tmp(New<TBitmap>());
    Tmp->Assign(this);
    Tmp->SetPixelFormat(pf32bit);
    D = Tmp->GetDib();
  }
  for (Integer Y = 0; Y < FHeight; ++Y) {
    const Byte* S = D.Row(Y);
    Byte* P = Out.Row(Y);
    for (Integer X = 0; X < FWidth; ++X, S += 4, P += 4) {
      Byte A = UseAlpha ? S[3] : 255;
      // Pixels are stored blue, green, red, while a COLORREF has red in the lowest byte, so the
      // bytes are reassembled in that order to compare with Key.
      if (Keyed && (Cardinal(S[2]) | Cardinal(S[1]) << 8 | Cardinal(S[0]) << 16) == Key) A = 0;
      const bool Scale = !Premultiplied || !UseAlpha;
      // Multiplies colour by alpha unless the pixels already are premultiplied: 200 at alpha 128
      // becomes 200 * 128 / 255 = 100.
      P[0] = Scale ? Byte(S[0] * A / 255) : S[0];
      P[1] = Scale ? Byte(S[1] * A / 255) : S[1];
      P[2] = Scale ? Byte(S[2] * A / 255) : S[2];
      P[3] = A;
    }
  }
  return nv::gfx::CreateDibSection(Out);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  HandleNeeded();
  if (!FHandle) return;
  const Integer W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
  // DrawTransparent sends full opacity back to Draw only when this same condition is false. The
  // two tests must stay in step, or the methods would call each other without end.
  if (FPixelFormat == pf32bit && FAlphaFormat != afIgnored) {
    DrawTransparent(ACanvas, Rect, 255);
    return;
  }
  HDC Dst = ACanvas->Handle();
  HDC Src = Canvas()->Handle();
  // COLORONCOLOR drops rows and columns when shrinking instead of mixing them, so no blended
  // shades of the key colour appear. The target's own mode is restored at the end.
  int OldMode = SetStretchBltMode(Dst, COLORONCOLOR);
  if (FTransparent) {
    nv::gfx::TransparentImage(Dst, Rect.Left, Rect.Top, W, H, Src, 0, 0, FWidth, FHeight,
                              UINT(ColorToRGB(TransparentColor())));
  } else {
    StretchBlt(Dst, Rect.Left, Rect.Top, W, H, Src, 0, 0, FWidth, FHeight, DWORD(ACanvas->CopyMode()));
  }
  SetStretchBltMode(Dst, OldMode);
}

void TBitmap::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, Byte Opacity) {
  HandleNeeded();
  if (!FHandle || Opacity == 0) return;
  const bool Alpha = FPixelFormat == pf32bit && FAlphaFormat != afIgnored;
  if (Opacity == 255 && !Alpha) {
    Draw(ACanvas, Rect);
    return;
  }
  HBITMAP Blend = CreateBlendSource();
  {
    TSelected Src(Blend);
    BLENDFUNCTION B{AC_SRC_OVER, 0, Opacity, AC_SRC_ALPHA};
    nv::gfx::BlendImage(ACanvas->Handle(), Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, Src,
                        0, 0, FWidth, FHeight, B);
  }
  DeleteObject(Blend);
}

// Copies another bitmap, or clears this one when Source is null. Other sources go to the inherited
// Assign.
void TBitmap::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBitmap*>(Source);
  if (Source && !B) {
    inherited::Assign(Source);
    return;
  }
  // Must precede FreeObjects, which would otherwise destroy the source.
  if (B == this) return;
  // Nothing, or another bitmap: start empty either way.
  FreeObjects();
  FSaved.clear();
  FWidth = FHeight = 0;
  if (B) {
    if (!B->Empty()) {
      if (B->FPixelFormat == pfDevice) {
        FPixelFormat = pfDevice;
        // Creates a blank device bitmap of the right size for the blit to fill.
        CopyImage(pfDevice, B->FWidth, B->FHeight);
        BitBlt(Canvas()->Handle(), 0, 0, FWidth, FHeight, B->Canvas()->Handle(), 0, 0, SRCCOPY);
      } else {
        LoadDib(B->GetDib());
      }
    } else {
      FPixelFormat = B->FPixelFormat;
    }
    FTransparent = B->FTransparent;
    FTransparentColor = B->FTransparentColor;
    FTransparentMode = B->FTransparentMode;
    FAlphaFormat = B->FAlphaFormat;
  }
  Changed(this);
}

// Reads one BMP file from the current position and leaves the stream just behind it, so data that
// follows can still be read. A stream with nothing left clears the bitmap.
void TBitmap::LoadFromStream(TStream* Stream) {
  Int64 Remaining = Stream->Size() - Stream->Position();
  if (Remaining <= 0) {
    Assign(nullptr);
    return;
  }
  // The file's own size bounds it when it is plausible.
  Byte Head[14];
  if (Remaining < Int64(sizeof Head)) throw EInvalidGraphic(SInvalidBitmap);
  Int64 Start = Stream->Position();
  Stream->ReadBuffer(Head, sizeof Head);
  if (Head[0] != 'B' || Head[1] != 'M') throw EInvalidGraphic(SInvalidBitmap);
  Int64 FileSize = GetLE32(Head + 2);
  // 14 + 12 is the file header plus the smallest info header. With 1000 bytes remaining, a stated
  // size of 600 reads 600, while 0 or 5000 falls back to all 1000.
  Int64 Length = FileSize >= 14 + 12 && FileSize <= Remaining ? FileSize : Remaining;
  TBytes Data(static_cast<size_t>(Length));
  std::memcpy(Data.data(), Head, sizeof Head);
  Stream->ReadBuffer(Data.data() + sizeof Head, Integer(Length - Int64(sizeof Head)));
  Stream->SetPosition(Start + Length);
  LoadDib(nv::gfx::ReadBmp(Data.data(), Data.size()));
  Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  // Without a live handle the saved file copy is written as it is, which avoids rebuilding the GDI
  // bitmap.
  TBytes Data = FHandle ? nv::gfx::WriteBmp(GetDib()) : FSaved;
  Stream->WriteBuffer(Data.data(), Integer(Data.size()));
}

// The stored property is a 4-byte length followed by that many bytes of BMP file, as WriteData
// produces; length 0 means an empty bitmap. The length is checked against the stream before
// anything is copied.
void TBitmap::ReadData(TStream* Stream) {
  Integer Size = 0;
  Stream->ReadBuffer(&Size, 4);
  if (Size < 0 || Size > Stream->Size() - Stream->Position()) throw EReadError(SReadError);
  if (Size == 0) {
    Assign(nullptr);
    return;
  }
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  M->CopyFrom(Stream, Size);
  M->SetPosition(0);
  LoadFromStream(M.get());
}

void TBitmap::WriteData(TStream* Stream) {
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  SaveToStream(M.get());
  Integer Size = Integer(M->Size());
  Stream->WriteBuffer(&Size, 4);
  if (Size) Stream->WriteBuffer(M->Memory(), Size);
}

void TBitmap::LoadFromResourceName(NativeUInt Instance, const String& ResName) {
  TOwned<TResourceStream> S(New<TResourceStream>(Instance, ResName, String(u"#2")));
  // Bitmap resources, type #2, have no BMP file header, hence ReadDib here instead of ReadBmp.
  LoadDib(nv::gfx::ReadDib(static_cast<const Byte*>(S->Memory()), size_t(S->Size())));
  Changed(this);
}

void TBitmap::LoadFromResourceID(NativeUInt Instance, Integer ResID) {
  // Windows reads a name made of # and decimal digits as a numeric resource ID.
  LoadFromResourceName(Instance, u"#" + IntToStr(ResID));
}

void TBitmap::LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE) {
  if (AFormat != CF_BITMAP || !AData) throw EInvalidGraphic(SUnknownClipboardFormat);
  // The handle passed in stays with its owner, so SetHandle gets a copy of its own.
  // LR_CREATEDIBSECTION makes that copy a DIB section with addressable pixels.
  HBITMAP Copy = static_cast<HBITMAP>(::CopyImage(reinterpret_cast<HANDLE>(AData), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!Copy) throw EInvalidGraphic(SInvalidBitmap);
  SetHandle(Copy);
}

// Hands out a separate screen-compatible copy, so this bitmap keeps its own handle. An empty
// bitmap leaves AData at 0.
void TBitmap::SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) {
  HandleNeeded();
  AFormat = CF_BITMAP;
  AData = 0;
  APalette = nullptr;
  if (!FHandle) return;
  TScreenDC DC;
  HBITMAP Copy = CreateCompatibleBitmap(DC, FWidth, FHeight);
  if (!Copy) throw EOutOfResources(SOutOfResources);
  {
    TSelected Dst(Copy);
    BitBlt(Dst, 0, 0, FWidth, FHeight, Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  AData = reinterpret_cast<THandle>(Copy);
}

void TBitmap::Changed(TObject* Sender) {
  // A saved copy is out of date once a live image has changed. Without a handle it is the only
  // picture and has to stay, for example when just a transparency setting changes.
  if (FHandle) FSaved.clear();
  inherited::Changed(Sender);
}

namespace {
struct TPatternBitmap {
  TColor Bk, Fg;
  TBitmap* Bitmap;
};
std::vector<TPatternBitmap>& PatternBitmaps() {
  static std::vector<TPatternBitmap> List;
  return List;
}
}  // namespace

// Returns a shared 8x8 checkerboard for the colour pair, made on first request and then reused.
// The cache owns it, so callers must not free it.
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor) {
  for (const TPatternBitmap& P : PatternBitmaps())
    if (P.Bk == BkColor && P.Fg == FgColor) return P.Bitmap;
  auto* B = New<TBitmap>();
  try {
    B->SetWidth(8);
    B->SetHeight(8);
    const COLORREF Bk = COLORREF(ColorToRGB(BkColor)), Fg = COLORREF(ColorToRGB(FgColor));
    HDC DC = B->Canvas()->Handle();
    // Even X + Y gets the background and odd the foreground: (0,0) is Bk, (1,0) and (0,1) are Fg.
    for (int Y = 0; Y < 8; ++Y)
      for (int X = 0; X < 8; ++X) SetPixel(DC, X, Y, (X + Y) % 2 ? Fg : Bk);
    PatternBitmaps().push_back({BkColor, FgColor, B});
  } catch (...) {
    B->Free();
    throw;
  }
  return B;
}

void FreePatternBitmaps() {
  std::vector<TPatternBitmap> List;
  // Emptying the cache first means it never holds freed bitmaps, and a later AllocPatternBitmap
  // starts afresh. Pointers handed out earlier are invalid after this call.
  List.swap(PatternBitmaps());
  for (const TPatternBitmap& P : List) P.Bitmap->Free();
}
