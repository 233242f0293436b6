// Bitmap and icon files: every field is checked against the data before use,
// so arbitrary bytes end in EInvalidGraphic, never in a read past the end.
#include "BmpFormat.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "ByteOrder.h"
#include "PngHeader.h"

namespace nv::gfx {
namespace {

// Turns bitmap and icon bytes into TDib pixels and back. ReadBmp strips the 14-byte file header
// and ReadIconImage takes one icon entry; both end in ReadDib, which checks header, masks, size
// and palette in that order before it allocates pixels. Whatever row order the data has, the
// result is bottom-up, and unusual channel masks come out as 32-bit BGRA. On the way out, WriteBmp
// and WriteIco share MakeBitmapInfo for the header and Joined for the final buffer. For icon
// files, ReadIcoDirectory validates the entries and BestIconEntry picks one by index.
constexpr Cardinal BI_RGB_ = 0, BI_RLE8_ = 1, BI_RLE4_ = 2, BI_BITFIELDS_ = 3, BI_ALPHABITFIELDS_ = 6;

Integer I32(const Byte* P) { return Integer(GetLE32(P)); }

// Scales a masked channel to 8 bits.
struct TChannel {
  Cardinal Mask = 0;
  int Shift = 0;
  int Bits = 0;
  explicit TChannel(Cardinal M) : Mask(M) {
    if (M) {
      // For the 5-6-5 green mask 0x07E0 this gives a Shift of 5 and 6 Bits. A zero mask skips this
      // and keeps Bits at 0, so Get must return early for it.
      Shift = std::countr_zero(M);
      Bits = std::min(8, std::popcount(M >> Shift));
    }
  }
  Byte Get(Cardinal Pixel) const {
    if (!Mask) return 0;
    Cardinal V = (Pixel & Mask) >> Shift;
    int Width = std::popcount(Mask >> Shift);
    // Wider channels keep their top 8 bits: a 10-bit 0x3FF is shifted right by 2 and gives 0xFF.
    if (Width > 8) V >>= (Width - 8);
    if (Bits >= 8) return Byte(V);
    // Replicate the high bits into the low ones: 5 bits 0x1F -> 0xFF.
    Cardinal Out = 0;
    int Have = 0;
    while (Have < 8) {
      // With 5 bits, 0x10 is appended twice to make the ten bits 10000 10000; dropping the 2
      // surplus low bits below leaves 0x84. Bits is at least 1 here, so the loop ends.
      Out = (Out << Bits) | (V & ((1u << Bits) - 1));
      Have += Bits;
    }
    return Byte(Out >> (Have - 8));
  }
};

// Run-length encoded 8 or 4-bit pixels into bottom-up rows.
void DecodeRle(const Byte* P, size_t N, TDib& Dib, bool Four) {
  // Dib.Bits must already be sized and zeroed: pixels the stream skips or ends before reaching
  // keep index 0. Truncated data stops the decoding without an error.
  const Integer W = Dib.Width, H = Dib.Height;
  Integer X = 0, Y = 0;  // Y counts bottom-up rows
  auto Put = [&](Byte Index) {
    if (X < W && Y < H) {
      Byte* Row = Dib.Row(Y);
      if (Four) {
        Byte& B = Row[X / 2];
        // Two pixels share a byte, the even X in the high nibble, so the other half has to be
        // preserved.
        B = (X & 1) ? Byte((B & 0xF0) | (Index & 0x0F)) : Byte((B & 0x0F) | (Index << 4));
      } else {
        Row[X] = Index;
      }
    }
    // X advances even when the pixel was outside the picture. An overlong run is therefore clipped
    // at the right edge and does not wrap into the next row.
    ++X;
  };
  size_t I = 0;
  while (I + 1 < N && Y < H) {
    Byte Count = P[I], Value = P[I + 1];
    I += 2;
    if (Count) {
      // In 4-bit data the two nibbles of Value alternate: Count 5 with Value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int K = 0; K < Count; ++K) Put(Four ? Byte((K & 1) ? Value & 0x0F : Value >> 4) : Value);
      continue;
    }
    if (Value == 0) {  // end of line
      X = 0;
      ++Y;
    } else if (Value == 1) {  // end of bitmap
      break;
    } else if (Value == 2) {  // delta
      if (I + 1 >= N) break;
      // The two bytes are distances to move right and up from the current position, not absolute
      // coordinates.
      X += P[I];
      Y += P[I + 1];
      I += 2;
    } else {  // absolute run of Value pixels, padded to a word
      // Five 4-bit pixels take 3 bytes, and the step below rounds that to 4. If the run does not
      // fit in the remaining data, none of it is drawn.
      size_t Bytes = Four ? (size_t(Value) + 1) / 2 : Value;
      if (I + Bytes > N) break;
      for (int K = 0; K < Value; ++K)
        Put(Four ? Byte((K & 1) ? P[I + K / 2] & 0x0F : P[I + K / 2] >> 4) : P[I + K]);
      I += (Bytes + 1) & ~size_t(1);
    }
  }
}

[[noreturn]] void Bad(const char16_t* Text) { throw EInvalidGraphic(Text); }

}  // namespace

void CheckImageSize(Int64 Width, Int64 Height) {
  // Both sides may be legal and the product still too large: 32768 x 2048 is exactly the 2^26
  // pixel limit, while 32768 x 32768 is refused.
  if (Width > MaxImageSide || Height > MaxImageSide || Width * Height > MaxImagePixels)
    throw EInvalidGraphic(SImageTooLarge);
}

TDib TDib::Blank(Integer Width, Integer Height, Integer BitCount) {
  TDib D;
  D.Width = Width;
  D.Height = Height;
  D.BitCount = BitCount;
  if (BitCount <= 8) {
    Integer N = 1 << BitCount;
    for (Integer I = 0; I < N; ++I) {
      // Spreads the greys evenly from black to white: 1 bit gives 0 and 255, 4 bits give steps of
      // 17.
      Cardinal G = Cardinal(I * 255 / (N - 1));
      D.Palette.push_back(G << 16 | G << 8 | G);
    }
  }
  D.Bits.assign(size_t(D.Stride()) * size_t(Height), 0);
  return D;
}

TDib ReadDib(const Byte* Data, size_t Size, size_t BitsOffset, bool IconImage, TDib* Mask,
             const char16_t* ErrorText) {
  if (Size < 12) Bad(ErrorText);
  const Cardinal HeaderSize = GetLE32(Data);
  TDib Dib;
  Int64 W = 0, H = 0;
  Cardinal Compression = BI_RGB_, ClrUsed = 0;
  // Assumes the palette follows the header directly; masks stored after a 40-byte header push it
  // further back.
  size_t PaletteAt = HeaderSize, EntrySize = 4;
  Cardinal Masks[4] = {0, 0, 0, 0};
  bool HasMasks = false;
  if (HeaderSize == 12) {
    // The 12-byte header has unsigned 16-bit sizes, so it cannot express a top-down image, and its
    // palette entries are 3 bytes without a reserved one.
    W = GetLE16(Data + 4);
    H = GetLE16(Data + 6);
    Dib.BitCount = GetLE16(Data + 10);
    EntrySize = 3;
  } else if (HeaderSize >= 40 && HeaderSize <= Size && HeaderSize <= 4096) {
    W = I32(Data + 4);
    H = I32(Data + 8);
    Dib.BitCount = GetLE16(Data + 14);
    Compression = GetLE32(Data + 16);
    ClrUsed = GetLE32(Data + 32);
    if (Compression == BI_BITFIELDS_ || Compression == BI_ALPHABITFIELDS_) {
      // Three masks after a 40-byte header put the palette at 52, four put it at 56.
      size_t Count = Compression == BI_ALPHABITFIELDS_ ? 4 : 3;
      if (HeaderSize == 40) {
        if (Size < 40 + 4 * Count) Bad(ErrorText);
        for (size_t I = 0; I < Count; ++I) Masks[I] = GetLE32(Data + 40 + 4 * I);
        PaletteAt += 4 * Count;
      } else {
        // A longer header holds the masks itself; one too short for them is
        // no header at all.
        if (HeaderSize < 52) Bad(ErrorText);
        for (size_t I = 0; I < 3; ++I) Masks[I] = GetLE32(Data + 40 + 4 * I);
        if (HeaderSize >= 56) Masks[3] = GetLE32(Data + 52);
      }
      HasMasks = true;
    }
  } else {
    Bad(ErrorText);
  }
  if (HeaderSize == 12 && Size < 12) Bad(ErrorText);

  const Integer Bpp = Dib.BitCount;
  if (Bpp != 1 && Bpp != 4 && Bpp != 8 && Bpp != 16 && Bpp != 24 && Bpp != 32) Bad(ErrorText);
  const bool Rle = Compression == BI_RLE8_ || Compression == BI_RLE4_;
  if (Compression == BI_RLE8_ && Bpp != 8) Bad(ErrorText);
  if (Compression == BI_RLE4_ && Bpp != 4) Bad(ErrorText);
  if (HasMasks && Bpp != 16 && Bpp != 32) Bad(ErrorText);
  if (Compression != BI_RGB_ && !Rle && !HasMasks) Bad(ErrorText);

  bool TopDown = H < 0;
  // H is 64-bit, so negating even the lowest 32-bit height does not overflow.
  if (TopDown) H = -H;
  if (IconImage) {
    if (TopDown) Bad(ErrorText);
    // The stored height covers colour and mask rows together: a 32-pixel icon says 64. Halving
    // before the size checks makes them apply to the real picture.
    H /= 2;
  }
  if (W <= 0 || H <= 0 || (TopDown && Rle)) Bad(ErrorText);
  CheckImageSize(W, H);
  Dib.Width = Integer(W);
  Dib.Height = Integer(H);

  // Palette.
  size_t Entries = 0;
  if (Bpp <= 8) {
    // Zero or an oversized count means the full table, for example 256 entries at 8 bits.
    Entries = ClrUsed && ClrUsed < (1u << Bpp) ? ClrUsed : (size_t(1) << Bpp);
  } else if (HeaderSize != 12 && ClrUsed) {
    if (ClrUsed > 256) Bad(ErrorText);
  }
  // Images above 8 bits may still carry a colour table. It is not read, but its bytes count,
  // because the pixels start after it when no offset is given.
  size_t PaletteBytes = (Bpp <= 8 ? Entries : (HeaderSize != 12 ? ClrUsed : 0)) * EntrySize;
  if (PaletteAt > Size || PaletteBytes > Size - PaletteAt) Bad(ErrorText);
  if (Bpp <= 8) {
    // The table gets its full size even if the file stores fewer colours, so every possible pixel
    // index has an entry; the rest are black.
    Dib.Palette.resize(size_t(1) << Bpp, 0);
    for (size_t I = 0; I < Entries; ++I) {
      const Byte* E = Data + PaletteAt + I * EntrySize;
      Dib.Palette[I] = Cardinal(E[0]) | Cardinal(E[1]) << 8 | Cardinal(E[2]) << 16;
    }
  }
  size_t At = BitsOffset ? BitsOffset : PaletteAt + PaletteBytes;
  if (At > Size) Bad(ErrorText);
  const Byte* Src = Data + At;
  const size_t Avail = Size - At;

  const size_t Stride = size_t(TDib::Stride(Dib.Width, Bpp));
  // The last row may lack its padding. Pixels the data cannot hold are
  // refused before the picture is made: a few bytes may claim a picture of
  // hundreds of megabytes.
  const size_t RowBytes = (size_t(Dib.Width) * size_t(Bpp) + 7) / 8;
  // A 24-bit image 3 wide and 2 high has a stride of 12 and 9 real bytes per row, so 12 + 9 = 21
  // bytes are enough. Run-length data is exempt because its size says nothing about the picture's.
  if (!Rle && Avail < Stride * size_t(Dib.Height - 1) + RowBytes) Bad(ErrorText);
  Dib.Bits.assign(Stride * size_t(Dib.Height), 0);
  if (Rle) {
    DecodeRle(Src, Avail, Dib, Bpp == 4);
  } else {
    for (Integer Y = 0; Y < Dib.Height; ++Y) {
      // Top-down data starts with the top row, which is the last one in Dib: at height 3, row 0 is
      // read from source row 2.
      Integer SrcRow = TopDown ? Dib.Height - 1 - Y : Y;
      std::memcpy(Dib.Row(Y), Src + size_t(SrcRow) * Stride, std::min(Stride, Avail - size_t(SrcRow) * Stride));
    }
    if (IconImage && Mask) {
      const size_t MaskStride = size_t(TDib::Stride(Dib.Width, 1));
      // The mask rows follow the colour rows directly, with their own 1-bit stride.
      const size_t MaskAt = Stride * size_t(Dib.Height);
      *Mask = TDib::Blank(Dib.Width, Dib.Height, 1);
      Mask->Palette = {0x000000, 0xFFFFFF};
      // A missing mask leaves every pixel opaque.
      for (Integer Y = 0; Y < Dib.Height; ++Y) {
        size_t From = MaskAt + size_t(Y) * MaskStride;
        // Leaving here also keeps the subtraction below from wrapping around.
        if (From >= Avail) break;
        std::memcpy(Mask->Row(Y), Src + From, std::min(MaskStride, Avail - From));
      }
    }
  }

  // Masks: 16-bit 5-5-5 and 5-6-5 stay as they are; 32-bit standard order
  // stays; anything else becomes 32-bit BGRA.
  if (HasMasks) {
    const bool Std16 = Bpp == 16 && Masks[0] == 0x7C00 && Masks[1] == 0x03E0 && Masks[2] == 0x001F;
    const bool Std565 = Bpp == 16 && Masks[0] == 0xF800 && Masks[1] == 0x07E0 && Masks[2] == 0x001F;
    const bool Std32 = Bpp == 32 && Masks[0] == 0xFF0000 && Masks[1] == 0xFF00 && Masks[2] == 0xFF;
    if (Std565) {
      // Nonzero Dib.Masks mark 5-6-5, and MakeBitmapInfo relies on that to write the masks back.
      // For 5-5-5 they stay zero.
      std::copy(Masks, Masks + 3, Dib.Masks);
    } else if (!Std16 && !Std32) {
      // Without an alpha mask, A yields 0 for each pixel, so the fourth byte of the converted
      // image is 0.
      TChannel R(Masks[0]), G(Masks[1]), B(Masks[2]), A(Masks[3]);
      TDib Out = TDib::Blank(Dib.Width, Dib.Height, 32);
      for (Integer Y = 0; Y < Dib.Height; ++Y) {
        const Byte* S = Dib.Row(Y);
        Byte* D = Out.Row(Y);
        for (Integer X = 0; X < Dib.Width; ++X) {
          Cardinal Px = Bpp == 16 ? GetLE16(S + 2 * X) : GetLE32(S + 4 * X);
          D[4 * X] = B.Get(Px);
          D[4 * X + 1] = G.Get(Px);
          D[4 * X + 2] = R.Get(Px);
          D[4 * X + 3] = A.Get(Px);
        }
      }
      return Out;
    }
  }
  return Dib;
}

TDib ReadBmp(const Byte* Data, size_t Size) {
  if (Size < 14 + 12 || Data[0] != 'B' || Data[1] != 'M') throw EInvalidGraphic(SInvalidBitmap);
  Cardinal OffBits = GetLE32(Data + 10);
  // A bad offset is common in the wild; the pixels then follow the palette.
  size_t BitsOffset = OffBits > 14 && OffBits < Size ? OffBits - 14 : 0;
  return ReadDib(Data + 14, Size - 14, BitsOffset);
}

TBytes MakeBitmapInfo(const TDib& Dib, bool IconImage) {
  const bool Fields = Dib.BitCount == 16 && Dib.Masks[0] != 0;
  // Palette entries take 4 bytes each, and the three 5-6-5 masks take 12. Other formats need
  // nothing after the 40 bytes.
  size_t Extra = Dib.BitCount <= 8 ? Dib.Palette.size() * 4 : Fields ? 12 : 0;
  TBytes B(40 + Extra, 0);
  PutLE32(B.data() + 0, 40);
  PutLE32(B.data() + 4, Cardinal(Dib.Width));
  PutLE32(B.data() + 8, Cardinal(IconImage ? Dib.Height * 2 : Dib.Height));
  PutLE16(B.data() + 12, 1);
  PutLE16(B.data() + 14, Word(Dib.BitCount));
  PutLE32(B.data() + 16, Fields ? BI_BITFIELDS_ : BI_RGB_);
  PutLE32(B.data() + 20, Cardinal(Dib.Bits.size()));
  PutLE32(B.data() + 24, 3780);  // 96 dpi in pixels per metre
  PutLE32(B.data() + 28, 3780);
  if (Dib.BitCount <= 8) {
    PutLE32(B.data() + 32, Cardinal(Dib.Palette.size()));
    for (size_t I = 0; I < Dib.Palette.size(); ++I) PutLE32(B.data() + 40 + 4 * I, Dib.Palette[I] & 0xFFFFFF);
  } else if (Fields) {
    for (int I = 0; I < 3; ++I) PutLE32(B.data() + 40 + 4 * I, Dib.Masks[I]);
  }
  return B;
}

// The parts one after another in a buffer made at its final size. g++ 12
// at -O2 and above takes appending to a vector of a known small size for a
// copy past its end (-Warray-bounds); this shape also allocates once.
static TBytes Joined(std::initializer_list<const TBytes*> Parts) {
  size_t Size = 0;
  for (const TBytes* P : Parts) Size += P->size();
  TBytes B(Size);
  auto Out = B.begin();
  for (const TBytes* P : Parts) Out = std::copy(P->begin(), P->end(), Out);
  return B;
}

TBytes WriteBmp(const TDib& Dib) {
  TBytes Info = MakeBitmapInfo(Dib);
  TBytes B(14, 0);
  B[0] = 'B';
  B[1] = 'M';
  // A 2 x 2 image at 24 bits has 16 pixel bytes, so the file size is 14 + 40 + 16 = 70 and the
  // pixel offset below is 54.
  PutLE32(B.data() + 2, Cardinal(14 + Info.size() + Dib.Bits.size()));
  PutLE32(B.data() + 10, Cardinal(14 + Info.size()));
  return Joined({&B, &Info, &Dib.Bits});
}

std::vector<TIconEntry> ReadIcoDirectory(const Byte* Data, size_t Size) {
  if (Size < 6 || GetLE16(Data) != 0 || (GetLE16(Data + 2) != 1 && GetLE16(Data + 2) != 2))
    throw EInvalidGraphic(SInvalidIcon);
  const size_t Count = GetLE16(Data + 4);
  // The whole directory must fit before any entry is read.
  if (Count == 0 || 6 + 16 * Count > Size) throw EInvalidGraphic(SInvalidIcon);
  std::vector<TIconEntry> Entries;
  for (size_t I = 0; I < Count; ++I) {
    const Byte* E = Data + 6 + 16 * I;
    TIconEntry Entry;
    Entry.Width = E[0] ? E[0] : 256;
    Entry.Height = E[1] ? E[1] : 256;
    Entry.BitCount = GetLE16(E + 6);
    Entry.Size = GetLE32(E + 8);
    Entry.Offset = GetLE32(E + 12);
    // Offset is compared first so that Size - Entry.Offset cannot wrap. The 12-byte minimum covers
    // the smallest header read below. One bad entry rejects the whole file.
    if (Entry.Offset > Size || Entry.Size > Size - Entry.Offset || Entry.Size < 12)
      throw EInvalidGraphic(SInvalidIcon);
    const Byte* P = Data + Entry.Offset;
    Entry.Png = IsPngSignature(P, Entry.Size);
    if (!Entry.Png) {
      // The header's own depth is the truth; the directory's is often 0.
      Cardinal HeaderSize = GetLE32(P);
      if (HeaderSize != 12 && (HeaderSize < 40 || HeaderSize > Entry.Size)) throw EInvalidGraphic(SInvalidIcon);
      Entry.BitCount = HeaderSize == 12 ? GetLE16(P + 10) : GetLE16(P + 14);
    }
    Entries.push_back(Entry);
  }
  return Entries;
}

Integer BestIconEntry(const std::vector<TIconEntry>& Entries, Integer Width, Integer Height) {
  Integer Best = 0;
  Int64 BestScore = -1;
  for (size_t I = 0; I < Entries.size(); ++I) {
    const TIconEntry& E = Entries[I];
    // Size distance first, larger images preferred on ties, then colour depth.
    Int64 Distance = Int64(std::abs(E.Width - Width)) + std::abs(E.Height - Height);
    // Each pixel of distance costs 1000, more than the 500 for width and 32 for depth together, so
    // closeness decides first. For a request of 32, an exact 8-bit entry scores 100000508 and an
    // exact 32-bit one 100000532.
    Int64 Score = (Int64(100000) - Distance) * 1000 + (E.Width >= Width ? 500 : 0) + std::min(E.BitCount, 32);
    // The strict comparison keeps the earlier entry on equal scores. An empty list returns 0, so
    // the caller must make sure there is an entry to index.
    if (Score > BestScore) {
      BestScore = Score;
      Best = Integer(I);
    }
  }
  return Best;
}

TDib ReadIconImage(const Byte* Data, size_t Size, TDib& Mask) {
  // Data must point at the entry's own header, not at the start of the icon file. The zero offset
  // places the pixels right after the palette.
  return ReadDib(Data, Size, 0, true, &Mask, SInvalidIcon);
}

TBytes WriteIco(const TDib& Color32, const TDib& Mask1) {
  TBytes Info = MakeBitmapInfo(Color32, true);
  // MakeBitmapInfo counted the colour bytes alone; the mask bytes are added here.
  PutLE32(Info.data() + 20, Cardinal(Color32.Bits.size() + Mask1.Bits.size()));
  // A 32 x 32 icon takes 40 + 4096 + 128 = 4264 bytes, the mask having 32 rows of 4 bytes.
  const size_t ImageSize = Info.size() + Color32.Bits.size() + Mask1.Bits.size();
  TBytes B(6 + 16, 0);
  PutLE16(B.data() + 2, 1);
  PutLE16(B.data() + 4, 1);
  // One byte cannot hold 256, so it is stored as 0, which ReadIcoDirectory turns back into 256.
  B[6] = Byte(Color32.Width >= 256 ? 0 : Color32.Width);
  B[7] = Byte(Color32.Height >= 256 ? 0 : Color32.Height);
  PutLE16(B.data() + 6 + 4, 1);
  PutLE16(B.data() + 6 + 6, Word(Color32.BitCount));
  PutLE32(B.data() + 6 + 8, Cardinal(ImageSize));
  PutLE32(B.data() + 6 + 12, 6 + 16);
  return Joined({&B, &Info, &Color32.Bits, &Mask1.Bits});
}

}  // namespace nv::gfx
