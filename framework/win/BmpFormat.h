// Bitmap, icon and JPEG data as plain pixels: the readers and writers behind
// TBitmap, TIcon and the JPEG picture. Portable (no Windows headers) so the
// readers can be fuzzed natively. Bad data raises EInvalidGraphic.
#pragma once

#include "Framework.h"

inline constexpr const char16_t* SInvalidBitmap = u"Bitmap image is not valid";
inline constexpr const char16_t* SInvalidIcon = u"Icon image is not valid";
inline constexpr const char16_t* SImageTooLarge = u"Image dimensions are too large";
inline constexpr const char16_t* SJPEGError = u"JPEG error #%d: %s";

namespace nv::gfx {

// Limits on decoded images: each side and the pixel count.
inline constexpr Integer MaxImageSide = 32768;
inline constexpr Int64 MaxImagePixels = Int64(1) << 26;
// Raises EInvalidGraphic(SImageTooLarge) beyond the limits.
void CheckImageSize(Int64 Width, Int64 Height);

// Device-independent pixels: rows bottom-up, each padded to 4 bytes.
// BitCount 1, 4 or 8 use Palette; 16 uses Masks (5-5-5 or 5-6-5); 24 is BGR;
// 32 is BGRA (the fourth byte is alpha, or unused).
struct TDib {
  Integer Width = 0;
  Integer Height = 0;
  Integer BitCount = 0;
  std::vector<Cardinal> Palette;  // 0x00RRGGBB, as RGBQUAD in memory
  Cardinal Masks[3] = {0, 0, 0};  // 16-bit red, green, blue; zero: 5-5-5
  TBytes Bits;

  static Integer Stride(Integer Width, Integer BitCount) { return ((Width * BitCount + 31) / 32) * 4; }
  Integer Stride() const { return Stride(Width, BitCount); }
  Byte* Row(Integer BottomUpRow) { return Bits.data() + size_t(BottomUpRow) * size_t(Stride()); }
  const Byte* Row(Integer BottomUpRow) const {
    return Bits.data() + size_t(BottomUpRow) * size_t(Stride());
  }
  // An image of the size with zeroed pixels (and a grey palette up to 8 bits).
  static TDib Blank(Integer Width, Integer Height, Integer BitCount);
};

// A BITMAPINFO header (12, 40, 52, 56, 108 or 124 bytes) followed by its
// palette and pixels. BitsOffset is where the pixels start relative to Data
// (0: right after the palette). IconImage: the height counts the XOR and the
// AND mask; the mask rows come back in Mask when it is given.
TDib ReadDib(const Byte* Data, size_t Size, size_t BitsOffset = 0, bool IconImage = false,
             TDib* Mask = nullptr, const char16_t* ErrorText = SInvalidBitmap);
// A bitmap file ("BM").
TDib ReadBmp(const Byte* Data, size_t Size);
// A bitmap file of the image (40-byte header).
TBytes WriteBmp(const TDib& Dib);
// The 40-byte header plus palette or masks, as a BITMAPINFO for the API.
TBytes MakeBitmapInfo(const TDib& Dib, bool IconImage = false);

// Icon files.
struct TIconEntry {
  Integer Width = 0, Height = 0;  // from the directory (0 means 256)
  Integer BitCount = 0;
  size_t Offset = 0, Size = 0;
  bool Png = false;
};
// The validated directory of an ICO (or CUR) file; at least one entry.
std::vector<TIconEntry> ReadIcoDirectory(const Byte* Data, size_t Size);
// The entry closest to the size (then deepest colour).
Integer BestIconEntry(const std::vector<TIconEntry>& Entries, Integer Width, Integer Height);
// The colour and mask images of a non-PNG entry.
TDib ReadIconImage(const Byte* Data, size_t Size, TDib& Mask);
// An ICO file of one 32-bit image (with its mask).
TBytes WriteIco(const TDib& Color32, const TDib& Mask1);

// JPEG through libjpeg. Decoding gives 24-bit BGR or, for grey images (or
// when asked), 8 bits with a grey palette; Scale is 1, 2, 4 or 8.
struct TJpegInfo {
  Integer Width = 0, Height = 0;
  bool Grayscale = false;
  bool Progressive = false;
};
TJpegInfo ReadJpegInfo(const Byte* Data, size_t Size);
TDib DecodeJpeg(const Byte* Data, size_t Size, bool Grayscale = false, Integer Scale = 1);
// Quality 1..100; from 8 (grey palette), 24 or 32-bit images.
TBytes EncodeJpeg(const TDib& Dib, Integer Quality, bool Grayscale, bool Progressive);

}  // namespace nv::gfx
