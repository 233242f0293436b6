// TIcon, TMetafile and the metafile canvas.
#include "Graphics.h"

#include <algorithm>

#include "ByteOrder.h"
#include "PngHeader.h"

using nv::gfx::TDib;

namespace {
// Takes everything from the current position to the end. A position past the end gives a negative
// difference, which is raised to 0, so the result is empty and nothing is read.
TBytes ReadRest(TStream* Stream) {
  Int64 N = Stream->Size() - Stream->Position();
  TBytes B(size_t(std::max<Int64>(N, 0)));
  if (!B.empty()) Stream->ReadBuffer(B.data(), Integer(B.size()));
  return B;
}

// The caller owns the returned icon, which is null when creation fails. CreateIconIndirect copies
// both bitmaps, so C and M are deleted here in either case.
HICON IconFromDibs(const TDib& Color, const TDib& Mask) {
  HBITMAP C = nv::gfx::CreateDibSection(Color);
  HBITMAP M = nv::gfx::CreateDibSection(Mask);
  ICONINFO II{TRUE, 0, 0, M, C};
  HICON H = CreateIconIndirect(&II);
  DeleteObject(C);
  DeleteObject(M);
  return H;
}

// Width and height from a PNG image's header.
void PngSize(const Byte* P, size_t N, Integer& W, Integer& H) {
  Cardinal PW = 0, PH = 0;
  if (!PngHeaderDimensions(P, N, PW, PH) || PW == 0 || PH == 0) throw EInvalidGraphic(SInvalidIcon);
  // The check sees the unsigned sizes, before they are narrowed to Integer.
  nv::gfx::CheckImageSize(PW, PH);
  W = Integer(PW);
  H = Integer(PH);
}

// Checks every image of an ICO file and gives the length of the file and the
// size of the image nearest to the system's icon size.
size_t CheckIco(const TBytes& Data, Integer& W, Integer& H) {
  auto Entries = nv::gfx::ReadIcoDirectory(Data.data(), Data.size());
  // The header takes 6 bytes and each directory entry 16. Images may lie in any order, so the
  // furthest end wins: a single image of 1000 bytes at offset 22 gives 1022.
  size_t End = 6 + 16 * Entries.size();
  Integer Best = nv::gfx::BestIconEntry(Entries, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  for (size_t I = 0; I < Entries.size(); ++I) {
    const auto& E = Entries[I];
    End = std::max(End, E.Offset + E.Size);
    Integer EW = 0, EH = 0;
    if (E.Png) {
      PngSize(Data.data() + E.Offset, E.Size, EW, EH);
    } else {
      TDib Mask;
      // Decoding serves as the check here; only the size is kept and the pixels are dropped.
      TDib C = nv::gfx::ReadIconImage(Data.data() + E.Offset, E.Size, Mask);
      EW = C.Width;
      EH = C.Height;
    }
    if (Integer(I) == Best) {
      W = EW;
      H = EH;
    }
  }
  return End;
}
}  // namespace

// The icon's pixels at 32 bits and its 1-bit mask (1 = transparent).
void nv::gfx::IconToDibs(HICON Icon, TDib& Color, TDib& Mask) {
  ICONINFO II{};
  if (!GetIconInfo(Icon, &II)) throw EInvalidGraphic(SInvalidIcon);
  // The icon's bitmaps are ours, also when a blank image cannot be made.
  TFinally FreeBitmaps([&II] {
    if (II.hbmColor) DeleteObject(II.hbmColor);
    DeleteObject(II.hbmMask);
  });
  BITMAP BM{};
  GetObjectW(II.hbmMask, sizeof BM, &BM);
  // Without a color bitmap the mask bitmap is twice as high as the icon: a 32 x 64 mask means a 32
  // x 32 icon.
  const Integer W = BM.bmWidth, H = II.hbmColor ? BM.bmHeight : BM.bmHeight / 2;
  Color = TDib::Blank(W, H, 32);
  Mask = TDib::Blank(W, H, 1);
  Mask.Palette = {0x000000, 0xFFFFFF};
  TScreenDC DC;
  if (II.hbmColor) {
    TBytes CI = nv::gfx::MakeBitmapInfo(Color), MI = nv::gfx::MakeBitmapInfo(Mask);
    GetDIBits(DC, II.hbmColor, 0, UINT(H), Color.Bits.data(), reinterpret_cast<BITMAPINFO*>(CI.data()), DIB_RGB_COLORS);
    GetDIBits(DC, II.hbmMask, 0, UINT(H), Mask.Bits.data(), reinterpret_cast<BITMAPINFO*>(MI.data()), DIB_RGB_COLORS);
  } else {
    // A monochrome icon: the mask bitmap holds the AND half on top, the XOR below.
    TDib Both = TDib::Blank(W, 2 * H, 1);
    Both.Palette = {0x000000, 0xFFFFFF};
    TBytes BI = nv::gfx::MakeBitmapInfo(Both);
    GetDIBits(DC, II.hbmMask, 0, UINT(2 * H), Both.Bits.data(), reinterpret_cast<BITMAPINFO*>(BI.data()), DIB_RGB_COLORS);
    for (Integer Y = 0; Y < H; ++Y) {
      // Rows count from the bottom, so the AND half on top is rows H to 2H - 1 and the XOR half is
      // rows 0 to H - 1. With H = 32, row 0 of Mask comes from row 32 of Both.
      std::memcpy(Mask.Row(Y), Both.Row(Y + H), size_t(Mask.Stride()));
      const Byte* X = Both.Row(Y);
      Byte* P = Color.Row(Y);
      for (Integer I = 0; I < W; ++I) {
        // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1. The same value goes
        // to blue, green and red; the fourth byte, alpha, is not written.
        Byte V = (X[I / 8] >> (7 - I % 8)) & 1 ? 0xFF : 0;
        P[4 * I] = P[4 * I + 1] = P[4 * I + 2] = V;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// TIcon
void TIcon::Destroy() {
  FreeIcon();
  inherited::Destroy();
}

void TIcon::FreeIcon() {
  if (FHandle) DestroyIcon(FHandle);
  FHandle = nullptr;
}

// A zero FWidth means not measured yet. An icon held only as a handle is converted once to learn
// both sizes; loaded data has set them already.
Integer TIcon::GetWidth() {
  if (!FWidth && FHandle) {
    TDib C, M;
    nv::gfx::IconToDibs(FHandle, C, M);
    FWidth = C.Width;
    FHeight = C.Height;
  }
  return FWidth;
}

Integer TIcon::GetHeight() {
  // Called for its side effect: it fills in FHeight along with FWidth.
  GetWidth();
  return FHeight;
}

// An icon cannot be resized. Setting the present size is accepted, anything else throws.
void TIcon::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  throw EInvalidGraphicOperation(SChangeIconSize);
}

// The result is a new icon that the caller must destroy or keep. File data comes first, since it
// may hold an image closer to the wanted size than FHandle; a bare handle is copied and scaled.
// With neither, the result is null.
HICON TIcon::CreateHandleForSize(Integer AWidth, Integer AHeight) {
  if (!FData.empty()) {
    auto Entries = nv::gfx::ReadIcoDirectory(FData.data(), FData.size());
    const auto& E = Entries[size_t(nv::gfx::BestIconEntry(Entries, AWidth, AHeight))];
    const Byte* P = FData.data() + E.Offset;
    HICON H = nullptr;
    if (E.Png) {
      H = CreateIconFromResourceEx(const_cast<Byte*>(P), DWORD(E.Size), TRUE, 0x00030000, AWidth, AHeight,
                                   LR_DEFAULTCOLOR);
    } else {
      TDib Mask;
      TDib C = nv::gfx::ReadIconImage(P, E.Size, Mask);
      H = IconFromDibs(C, Mask);
      // The DIB image is built at its own size and scaled only when that differs. LR_COPYDELETEORG
      // destroys the unscaled icon, so just the copy is left to own.
      if (H && (C.Width != AWidth || C.Height != AHeight))
        H = static_cast<HICON>(::CopyImage(H, IMAGE_ICON, AWidth, AHeight, LR_COPYDELETEORG));
    }
    if (!H) throw EInvalidGraphic(SInvalidIcon);
    return H;
  }
  if (FHandle) return static_cast<HICON>(::CopyImage(FHandle, IMAGE_ICON, AWidth, AHeight, 0));
  return nullptr;
}

// Makes the system icon on first use and keeps it in FHandle for FreeIcon to destroy. FData stays,
// so saving and other sizes still work from the full file.
HICON TIcon::Handle() {
  if (!FHandle && !FData.empty()) FHandle = CreateHandleForSize(FWidth, FHeight);
  return FHandle;
}

// Takes ownership of Value. Setting the same handle must return early, or FreeIcon would destroy
// the icon about to be stored. The old file data is dropped, as it describes another image, and
// the zero sizes make GetWidth measure again.
void TIcon::SetHandle(HICON Value) {
  if (Value == FHandle) return;
  FreeIcon();
  FData.clear();
  FHandle = Value;
  FWidth = FHeight = 0;
  Changed(this);
}

// The caller becomes the owner. If file data remains, the next Handle() builds a fresh icon and
// the sizes still hold; otherwise the object is now empty and they are reset.
HICON TIcon::ReleaseHandle() {
  HICON H = Handle();
  FHandle = nullptr;
  if (FData.empty()) FWidth = FHeight = 0;
  return H;
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  HICON H = Handle();
  if (!H) return;
  DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, H, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, 0,
             nullptr, DI_NORMAL);
}

void TIcon::LoadFromStream(TStream* Stream) {
  Int64 Start = Stream->Position();
  TBytes Data = ReadRest(Stream);
  if (Data.empty()) {
    Assign(nullptr);
    return;
  }
  Integer W = 0, H = 0;
  // A bad file throws here, before any field changes, so the old icon survives a failed load.
  size_t End = CheckIco(Data, W, H);
  Data.resize(End);
  // ReadRest has run to the end of the stream, so step back to just after the icon. Starting at 10
  // with a 1022-byte file, the position becomes 1032 and data that follows can still be read.
  Stream->SetPosition(Start + Int64(End));
  FreeIcon();
  FData.swap(Data);
  FWidth = W;
  FHeight = H;
  Changed(this);
}

// Loaded data is written back unchanged, with all its images. Only an icon known by its handle
// alone is encoded anew, as a single image. An empty icon writes nothing.
void TIcon::SaveToStream(TStream* Stream) {
  if (FData.empty() && FHandle) {
    TDib C, M;
    nv::gfx::IconToDibs(FHandle, C, M);
    TBytes Ico = nv::gfx::WriteIco(C, M);
    Stream->WriteBuffer(Ico.data(), Integer(Ico.size()));
    return;
  }
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), Integer(FData.size()));
}

// Type 14 is an icon group and type 3 a single icon image. The group is turned into an ICO file in
// memory, so that LoadFromStream does all the checking and storing.
void TIcon::LoadFromResourceName(NativeUInt Instance, const String& ResName) {
  TOwned<TResourceStream> Group(New<TResourceStream>(Instance, ResName, String(u"#14")));
  const Byte* G = static_cast<const Byte*>(Group->Memory());
  const size_t GN = size_t(Group->Size());
  if (GN < 6) throw EInvalidGraphic(SInvalidIcon);
  const size_t Count = GetLE16(G + 4);
  if (Count == 0 || 6 + 14 * Count > GN) throw EInvalidGraphic(SInvalidIcon);
  // Rebuild the file: directory entries point at the images that follow.
  TBytes Ico(6 + 16 * Count, 0);
  std::memcpy(Ico.data(), G, 6);
  for (size_t I = 0; I < Count; ++I) {
    const Byte* E = G + 6 + 14 * I;
    // A group entry takes 14 bytes and ends in the 16-bit id of its image resource, where a file
    // entry has a 32-bit offset.
    TOwned<TResourceStream> Image(New<TResourceStream>(Instance, u"#" + IntToStr(GetLE16(E + 12)), String(u"#3")));
    Byte* D = Ico.data() + 6 + 16 * I;
    // Only width, height, color count, planes and bit depth are shared as they are. The size is
    // taken from the image resource itself.
    std::memcpy(D, E, 8);
    // The image goes at the present end of the file. With two entries the first lands at 6 + 32 =
    // 38; if it has 1128 bytes, the second lands at 1166.
    const Cardinal Size = Cardinal(Image->Size()), Offset = Cardinal(Ico.size());
    for (int K = 0; K < 4; ++K) {
      D[8 + K] = Byte(Size >> (8 * K));
      D[12 + K] = Byte(Offset >> (8 * K));
    }
    const Byte* P = static_cast<const Byte*>(Image->Memory());
    // This may move the buffer, so D must be filled in before it and is worked out again on each
    // pass.
    Ico.insert(Ico.end(), P, P + Size);
  }
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(Ico.data(), Int64(Ico.size())));
  LoadFromStream(S.get());
}

void TIcon::Assign(TPersistent* Source) {
  if (!Source) {
    FreeIcon();
    FData.clear();
    FWidth = FHeight = 0;
    Changed(this);
    return;
  }
  if (auto* I = dynamic_cast<TIcon*>(Source)) {
    if (I == this) return;
    FreeIcon();
    // The file data is enough, as Handle() can build an icon from it when needed. A source with
    // only a handle needs CopyIcon, because each object destroys its own.
    FData = I->FData;
    if (FData.empty() && I->FHandle) FHandle = CopyIcon(I->FHandle);
    FWidth = I->FWidth;
    FHeight = I->FHeight;
    Changed(this);
    return;
  }
  inherited::Assign(Source);
}

void TIcon::AssignTo(TPersistent* Dest) {
  auto* Bmp = dynamic_cast<TBitmap*>(Dest);
  if (!Bmp || Empty()) {
    inherited::AssignTo(Dest);
    return;
  }
  TDib C, M;
  nv::gfx::IconToDibs(Handle(), C, M);
  bool HasAlpha = false;
  // Byte 3 of each 4-byte pixel is alpha. One nonzero value shows that the image has its own alpha
  // channel. If all are zero, the mask supplies it: a set bit gives 0, a clear one 255.
  for (size_t I = 3; I < C.Bits.size() && !HasAlpha; I += 4) HasAlpha = C.Bits[I] != 0;
  if (!HasAlpha)
    for (Integer Y = 0; Y < C.Height; ++Y)
      for (Integer X = 0; X < C.Width; ++X)
        C.Row(Y)[4 * X + 3] = (M.Row(Y)[X / 8] >> (7 - X % 8)) & 1 ? 0 : 255;
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  TBytes File = nv::gfx::WriteBmp(C);
  S->WriteBuffer(File.data(), Integer(File.size()));
  S->SetPosition(0);
  Bmp->LoadFromStream(S.get());
  Bmp->SetAlphaFormat(afDefined);
}

// ---------------------------------------------------------------------------
// TMetafile
namespace {
constexpr Cardinal PlaceableKey = 0x9AC6CDD7;

// The length test comes first, so the header reads below stay inside the data.
bool IsEmf(const Byte* P, size_t N) {
  if (N < 88 || GetLE32(P) != EMR_HEADER || GetLE32(P + 40) != ENHMETA_SIGNATURE) return false;
  const size_t Bytes = GetLE32(P + 48);
  if (Bytes > N || Bytes < GetLE32(P + 4)) return false;
  // Every record must lie inside the data, and the last one ends it.
  size_t At = 0;
  // Starts as 0, which is not EMR_EOF, so a metafile with a stated length of 0 fails.
  Cardinal Last = 0;
  while (At < Bytes) {
    if (Bytes - At < 8) return false;
    const size_t Size = GetLE32(P + At + 4);
    // The minimum of 8 keeps the loop moving, and comparing with what is left avoids overflow. An
    // 88-byte header and a 20-byte EMR_EOF in 108 bytes pass: At goes 0, 88, 108.
    if (Size < 8 || Size % 4 || Size > Bytes - At) return false;
    Last = GetLE32(P + At);
    At += Size;
  }
  return Last == EMR_EOF;
}

// Sizes in a WMF count 16-bit words, hence the doubling. The header is 9 words, or 18 bytes, and a
// record has at least 3. A stated size of 12 words leaves 6 bytes after the header, just enough
// for the end record. Running out of records without one fails.
bool IsWmf(const Byte* P, size_t N) {
  if (N < 18 || (GetLE16(P) != 1 && GetLE16(P) != 2) || GetLE16(P + 2) != 9) return false;
  const size_t Bytes = size_t(GetLE32(P + 6)) * 2;
  if (Bytes > N || Bytes < 18) return false;
  size_t At = 18;
  while (At + 6 <= Bytes) {
    const size_t Size = size_t(GetLE32(P + At)) * 2;
    if (Size < 6 || Size > Bytes - At) return false;
    if (GetLE16(P + At + 4) == 0) return true;  // the end record
    At += Size;
  }
  return false;
}
}  // namespace

void TMetafile::Destroy() {
  Clear();
  inherited::Destroy();
}

// Does not call Changed; callers do that once the new state is complete. Zero sizes mean that the
// size comes from the metafile's own frame.
void TMetafile::Clear() {
  if (FHandle) DeleteEnhMetaFile(FHandle);
  FHandle = nullptr;
  FWidth = FHeight = 0;
}

// Takes ownership of Value and forgets any size set before. The early return keeps Clear from
// deleting the handle being set.
void TMetafile::SetHandle(HENHMETAFILE Value) {
  if (Value == FHandle) return;
  Clear();
  FHandle = Value;
  Changed(this);
}

HENHMETAFILE TMetafile::ReleaseHandle() {
  HENHMETAFILE H = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  return H;
}

// In units of 0.01 mm, 2540 to the inch: 96 pixels at 96 per inch give 2540. A size that was set
// wins over the frame in the header; without either the result is 0.
Integer TMetafile::MMWidth() {
  if (FWidth) return MulDiv(FWidth, 2540, ScreenPixelsPerInch());
  ENHMETAHEADER H{};
  if (!FHandle || !GetEnhMetaFileHeader(FHandle, sizeof H, &H)) return 0;
  return H.rclFrame.right - H.rclFrame.left;
}

Integer TMetafile::MMHeight() {
  if (FHeight) return MulDiv(FHeight, 2540, ScreenPixelsPerInch());
  ENHMETAHEADER H{};
  if (!FHandle || !GetEnhMetaFileHeader(FHandle, sizeof H, &H)) return 0;
  return H.rclFrame.bottom - H.rclFrame.top;
}

// Kept in whole pixels, so the value read back may differ: at 96 per inch, 1000 becomes 38 pixels,
// which reads as 1005.
void TMetafile::SetMMWidth(Integer Value) {
  FWidth = MulDiv(Value, ScreenPixelsPerInch(), 2540);
  Changed(this);
}

void TMetafile::SetMMHeight(Integer Value) {
  FHeight = MulDiv(Value, ScreenPixelsPerInch(), 2540);
  Changed(this);
}

Integer TMetafile::GetWidth() { return FWidth ? FWidth : MulDiv(MMWidth(), ScreenPixelsPerInch(), 2540); }

Integer TMetafile::GetHeight() { return FHeight ? FHeight : MulDiv(MMHeight(), ScreenPixelsPerInch(), 2540); }

void TMetafile::SetSize(Integer AWidth, Integer AHeight) {
  // Compares the stored fields, not Width() and Height(), so a size equal to that of the frame is
  // still stored as set.
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  Changed(this);
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FHandle) PlayEnhMetaFile(ACanvas->Handle(), FHandle, AsRECT(Rect));
}

void TMetafile::LoadFromStream(TStream* Stream) {
  TBytes Data = ReadRest(Stream);
  const Byte* P = Data.data();
  const size_t N = Data.size();
  HENHMETAFILE H = nullptr;
  bool Enhanced = true;
  Word Inch = 0;
  if (IsEmf(P, N)) {
    H = SetEnhMetaFileBits(GetLE32(P + 48), P);
  } else {
    METAFILEPICT Pict{MM_ANISOTROPIC, 0, 0, nullptr};
    size_t At = 0;
    if (N >= 22 && GetLE32(P) == PlaceableKey) {
      // Bounds in units of Inch per inch, converted to 0.01 mm.
      Inch = GetLE16(P + 14);
      // The bounds are signed 16-bit values. A width of 1440 at 1440 per inch gives 2540, one
      // inch.
      const Integer W = SmallInt(GetLE16(P + 10)) - SmallInt(GetLE16(P + 6));
      const Integer Ht = SmallInt(GetLE16(P + 12)) - SmallInt(GetLE16(P + 8));
      if (Inch) {
        Pict.xExt = MulDiv(W, 2540, Inch);
        Pict.yExt = MulDiv(Ht, 2540, Inch);
      }
      At = 22;
    }
    if (!IsWmf(P + At, N - At)) throw EInvalidGraphic(SInvalidMetafile);
    // Windows records are converted, so FHandle is an enhanced metafile in either case; FEnhanced
    // remembers which form SaveToStream must write. Without a usable size, null is passed in place
    // of Pict.
    H = SetWinMetaFileBits(UINT(GetLE32(P + At + 6) * 2), P + At, nullptr, Pict.xExt > 0 && Pict.yExt > 0 ? &Pict : nullptr);
    Enhanced = false;
  }
  if (!H) throw EInvalidGraphic(SInvalidMetafile);
  // The old metafile goes only now that the new one exists, so a failed load leaves it in place.
  Clear();
  FHandle = H;
  FEnhanced = Enhanced;
  FInch = Inch;
  Changed(this);
}

void TMetafile::SaveToStream(TStream* Stream) {
  if (!FHandle) return;
  if (FEnhanced) {
    UINT N = GetEnhMetaFileBits(FHandle, 0, nullptr);
    TBytes B(N);
    GetEnhMetaFileBits(FHandle, N, B.data());
    Stream->WriteBuffer(B.data(), Integer(N));
    return;
  }
  TScreenDC DC;
  UINT N = GetWinMetaFileBits(FHandle, 0, nullptr, MM_ANISOTROPIC, DC);
  TBytes B(N);
  GetWinMetaFileBits(FHandle, N, B.data(), MM_ANISOTROPIC, DC);
  // A placeable header in 0.01 mm units, so the size survives.
  Word Head[11] = {};
  Head[0] = Word(PlaceableKey & 0xFFFF);
  Head[1] = Word(PlaceableKey >> 16);
  // Right and bottom edges, with left and top at 0. The limit is the largest value LoadFromStream
  // can read back as a signed word.
  Head[5] = Word(std::clamp(MMWidth(), 0, 0x7FFF));
  Head[6] = Word(std::clamp(MMHeight(), 0, 0x7FFF));
  Head[7] = 2540;
  // The checksum is the XOR of the ten words before it.
  for (int I = 0; I < 10; ++I) Head[10] ^= Head[I];
  Stream->WriteBuffer(Head, sizeof Head);
  Stream->WriteBuffer(B.data(), Integer(N));
}

void TMetafile::LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE) {
  HENHMETAFILE H = nullptr;
  if (AFormat == CF_ENHMETAFILE && AData) {
    // The clipboard keeps its own handle, so a copy is taken for SetHandle to own.
    H = CopyEnhMetaFileW(reinterpret_cast<HENHMETAFILE>(AData), nullptr);
  } else if (AFormat == CF_METAFILEPICT && AData) {
    auto* Pict = static_cast<METAFILEPICT*>(GlobalLock(reinterpret_cast<HGLOBAL>(AData)));
    if (Pict) {
      UINT N = GetMetaFileBitsEx(Pict->hMF, 0, nullptr);
      TBytes B(N);
      if (N && GetMetaFileBitsEx(Pict->hMF, N, B.data())) H = SetWinMetaFileBits(N, B.data(), nullptr, Pict);
      GlobalUnlock(reinterpret_cast<HGLOBAL>(AData));
    }
  } else {
    throw EInvalidGraphic(SUnknownClipboardFormat);
  }
  if (!H) throw EInvalidGraphic(SInvalidMetafile);
  SetHandle(H);
}

void TMetafile::SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) {
  AFormat = CF_ENHMETAFILE;
  APalette = nullptr;
  // Hands out a copy, so FHandle stays ours. An empty metafile gives 0.
  AData = FHandle ? reinterpret_cast<THandle>(CopyEnhMetaFileW(FHandle, nullptr)) : 0;
}

void TMetafile::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* M = dynamic_cast<TMetafile*>(Source)) {
    if (M == this) return;
    Clear();
    if (M->FHandle) FHandle = CopyEnhMetaFileW(M->FHandle, nullptr);
    FWidth = M->FWidth;
    FHeight = M->FHeight;
    FEnhanced = M->FEnhanced;
    FInch = M->FInch;
    Changed(this);
    return;
  }
  inherited::Assign(Source);
}

// ---------------------------------------------------------------------------
// TMetafileCanvas
void TMetafileCanvas::Create(TMetafile* AMetafile, HDC ReferenceDevice) {
  Create(AMetafile, ReferenceDevice, u"", u"");
}

void TMetafileCanvas::Create(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy,
                             const String& Description) {
  inherited::Create();
  FMetafile = AMetafile;
  // The frame is in 0.01 mm, the unit MMWidth and MMHeight return. If either is 0, null is passed
  // and the system works out the frame from what is drawn.
  RECT Frame{0, 0, AMetafile->MMWidth(), AMetafile->MMHeight()};
  std::wstring Text;
  if (!CreatedBy.empty() || !Description.empty())
    Text = StringToWide(CreatedBy) + L'\0' + StringToWide(Description) + L'\0' + L'\0';
  TScreenDC Screen;
  FDC = CreateEnhMetaFileW(ReferenceDevice ? ReferenceDevice : static_cast<HDC>(Screen), nullptr,
                           Frame.right > 0 && Frame.bottom > 0 ? &Frame : nullptr, Text.empty() ? nullptr : Text.c_str());
  if (!FDC) throw EOutOfResources(SOutOfResources);
  SetHandle(FDC);
}

// The drawing reaches the metafile only here, so the canvas must be destroyed before the metafile
// is used, and while it still exists.
void TMetafileCanvas::Destroy() {
  if (FDC) {
    // The canvas lets go of the device context first, since CloseEnhMetaFile ends it.
    SetHandle(nullptr);
    HENHMETAFILE H = CloseEnhMetaFile(FDC);
    FDC = nullptr;
    if (FMetafile) {
      // Read before SetHandle, which resets both sizes to 0; SetSize then puts them back.
      Integer W = FMetafile->Width(), Ht = FMetafile->Height();
      FMetafile->SetHandle(H);
      FMetafile->SetSize(W, Ht);
    } else if (H) {
      DeleteEnhMetaFile(H);
    }
  }
  inherited::Destroy();
}
