// TdxGPImage and its helpers: data holder, streams, codecs and clipboard.
#include "dxGDIPlusClassesImpl.h"

#include "dxHashUtils.h"

#include "Clipbrd.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "ByteOrder.h"
#include "PngHeader.h"

using namespace dxgp;

// Keeps a picture in two forms, raw data (encoded bytes or 32-bit pixels) in FImageData and a GDI+
// image in FHandle, and makes the second from the first when it is needed. Loading fills the data
// holder; sizes, saving, pixel reads and drawing then go through Handle(), which decodes at the
// first call. FreeHandle drops both forms, so new content starts from an empty state, and Changed
// then tells listeners and resets the cached alpha answer. An image whose handle was built or
// replaced directly has no stored data and is encoded again on saving. The clipboard methods look
// formats up in the table here, where 0 means no clipboard format.
std::array<Word, dxImageDataFormatCount> ImageClipboardFormats = {};

namespace {
// GDI+ reads and writes the stream through a COM adapter that it may keep
// referenced beyond the call; the stream stays the caller's.
template <class F>
Status WithAdapter(TStream* AStream, F AAction) {
  // The reference taken here keeps the adapter alive through AAction. Releasing it on each exit
  // path, exceptions included, leaves the adapter's life to whatever references GDI+ still holds.
  TdxGPStreamAdapter* Adapter = New<TdxGPStreamAdapter>(AStream, soReference);
  Adapter->AddRef();
  TFinally Release([Adapter] { Adapter->Release(); });
  return AAction(static_cast<IStream*>(Adapter));
}

// True when some pixel has alpha, or when every pixel is entirely zero (a
// fully transparent picture); False also for no pixels.
bool CheckHasAlphaChannel(const TRGBColors& AColors) {
  if (AColors.empty()) return false;
  bool AllZero = true;
  for (const TRGBQuad& Q : AColors) {
    if (Q.rgbReserved != 0) return true;
    // A coloured pixel with zero alpha speaks for an unused fourth byte: if all pixels are like
    // (10, 20, 30, 0) the result is False, and LoadFromBits then makes them opaque instead of
    // invisible.
    if (Q.rgbBlue || Q.rgbGreen || Q.rgbRed) AllZero = false;
  }
  return AllZero;
}

bool IsMetafileFormat(TdxImageDataFormat AFormat) { return AFormat == dxImageEmf || AFormat == dxImageWmf; }

// The width and height a PNG's header chunk gives, when it has one with both
// between 1 and the largest Integer.
bool PngHeaderSize(const Byte* P, size_t N, TSize& ASize) {
  Cardinal W = 0, H = 0;
  // The fields are unsigned, so the upper bound is tested before the casts; 0x80000000 would
  // otherwise become a negative Integer.
  if (!PngHeaderDimensions(P, N, W, H) || W == 0 || H == 0 || W > Cardinal(INT32_MAX) || H > Cardinal(INT32_MAX))
    return false;
  ASize = TSize{Integer(W), Integer(H)};
  return true;
}

// A PNG whose chunks are all there and intact: the signature, the header
// chunk first with a size, every chunk's CRC right and the end chunk last.
// Damage of the kind a cut or a flipped byte does shows here without
// decoding; a header without a size is left to the decoder to refuse at once.
bool IsWellFormedPng(const Byte* P, size_t N) {
  if (TSize S; !PngHeaderSize(P, N, S)) return false;
  size_t At = sizeof PngSignature;
  // A chunk takes 12 bytes besides its data: length, type and CRC, four each. The header chunk
  // with its 13 data bytes moves At from 8 to 33.
  for (bool First = true; N - At >= 12; First = false) {
    const size_t Length = GetBE32(P + At);
    // Checked before the data is touched. It also keeps At from passing N, so the unsigned N - At
    // in the loop condition does not wrap.
    if (Length > N - At - 12) return false;
    const Byte* Type = P + At + 4;
    if (First && (std::memcmp(Type, "IHDR", 4) != 0 || Length != 13)) return false;
    // The CRC covers the type and the data but not the length field, hence Length + 4 bytes from
    // Type; the stored value follows the data.
    if (dxCRC32(Type, Integer(Length + 4)) != GetBE32(Type + 4 + Length)) return false;
    At += 12 + Length;
    // Bytes after the end chunk make the answer False, so such a stream is decoded at once rather
    // than deferred.
    if (std::memcmp(Type, "IEND", 4) == 0) return At == N;
  }
  return false;
}

// Loads AImage from what ASave writes to a memory stream.
template <class F>
void LoadFromSaved(TdxGPImage* AImage, F ASave) {
  // ASave finishes before loading starts, so AImage may itself be the source, as in
  // SetImageDataFormat; loading frees its old content only when the new bytes are complete.
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  ASave(Stream.get());
  Stream->SetPosition(0);
  AImage->LoadFromStream(Stream.get());
}

// The bytes of a blob field value: a byte array or a byte string.
TBytes BlobBytes(const Variant& AValue) {
  if (VarIsArray(AValue)) {
    // An array of another element type gives no bytes, which LoadFromFieldValue treats as too
    // short and ignores.
    if (VarType(AValue) != (varArray | varByte)) return {};
    Variant A = AValue;
    // Both bounds are inclusive: 0 to 9 gives 10 bytes.
    const Integer Count = VarArrayHighBound(A, 1) - VarArrayLowBound(A, 1) + 1;
    if (Count <= 0) return {};
    const Byte* P = static_cast<const Byte*>(VarArrayLock(A));
    TBytes Result(P, P + Count);
    VarArrayUnlock(A);
    return Result;
  }
  const AnsiString S = dxVariantToAnsiString(AValue);
  return TBytes(S.begin(), S.end());
}
}  // namespace

// ---------------------------------------------------------------------------
// Formats and codecs
TdxImageDataFormat dxGetImageDataFormat(const TGUID& AFormatId) {
  static const std::pair<TGUID, TdxImageDataFormat> Map[] = {
      {ImageFormatBMP, dxImageBitmap}, {ImageFormatMemoryBMP, dxImageMemoryBmp}, {ImageFormatJPEG, dxImageJpeg},
      {ImageFormatPNG, dxImagePng},    {ImageFormatTIFF, dxImageTiff},           {ImageFormatGIF, dxImageGif},
      {ImageFormatIcon, dxImageIcon},  {ImageFormatEMF, dxImageEmf},             {ImageFormatWMF, dxImageWmf}};
  for (const auto& [Id, Format] : Map)
    if (Id == AFormatId) return Format;
  // RecognizeImageRawDataFormat answers this value by redrawing the picture into a bitmap.
  return dxImageUnknown;
}

TGUID dxGetImageEncoder(TdxImageDataFormat AImageDataFormat) {
  switch (AImageDataFormat) {
    case dxImageBitmap:
    case dxImageMemoryBmp: return BMPEncoder;
    case dxImageJpeg: return JPEGEncoder;
    case dxImagePng: return PNGEncoder;
    case dxImageTiff: return TIFFEncoder;
    case dxImageGif: return GIFEncoder;
    // GDI+ has no encoder for these. The empty id is returned instead of raising because
    // CreateStream tests it and has other ways to write metafiles and stored bytes.
    case dxImageEmf:
    case dxImageIcon:
    case dxImageWmf: return TGUID();
    case dxImageUnknown:
    case dxImageExif: break;
  }
  throw EdxException(u"dxGetImageEncoder fails");
}

// ---------------------------------------------------------------------------
// Streams
void* TdxGPMemoryStream::Realloc(Int64& NewCapacity) {
  // The capacity is taken exactly as asked, without rounding up, which dxCloneStream relies on to
  // get one block of the right size.
  if (NewCapacity == Capacity()) return Memory();
  if (NewCapacity <= 0) {
    // The block comes from realloc, so it must go back through free and not through another
    // allocator.
    std::free(Memory());
    NewCapacity = 0;
    return nullptr;
  }
  if (UInt64(NewCapacity) > UInt64(SIZE_MAX) / 2) throw EStreamError(SMemoryStreamError);
  void* P = std::realloc(Memory(), size_t(NewCapacity));
  // A failed realloc leaves the old block valid, and raising here leaves the stream still holding
  // it.
  if (!P) throw EStreamError(SMemoryStreamError);
  return P;
}

// The structure is cleared first, so fields the inherited method does not fill read as zero.
// Exceptions become a result code because the caller is COM code, which cannot take a C++
// exception.
HRESULT STDMETHODCALLTYPE TdxGPStreamAdapter::Stat(STATSTG* AStat, DWORD AFlag) {
  if (!AStat) return S_OK;
  try {
    *AStat = STATSTG{};
    return inherited::Stat(AStat, AFlag);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

bool TdxGPImageDataHelper::IsBitmapStream(TStream* AStream) {
  Byte Header[14];
  // Reads a whole 14-byte bitmap file header and steps back, so the caller finds the position
  // unchanged. With fewer bytes left ReadBuffer raises, and the data counts as undecodable.
  AStream->ReadBuffer(Header, sizeof Header);
  AStream->Seek(-Int64(sizeof Header), soCurrent);
  return Header[0] == 'B' && Header[1] == 'M';
}

TdxGPMemoryStream* dxCloneStream(TStream* AStream) {
  if (!AStream) return nullptr;
  // The copy covers the whole source wherever it stands, so the position is kept here and put back
  // at the end. The result starts at 0 and belongs to the caller.
  const Int64 Position = AStream->Position();
  TOwned<TdxGPMemoryStream> Result(New<TdxGPMemoryStream>());
  // One block of exactly the size, not one per piece copied.
  Result->SetCapacity(AStream->Size());
  Result->CopyFrom(AStream, 0);
  Result->SetPosition(0);
  AStream->SetPosition(Position);
  return Result.release();
}

// ---------------------------------------------------------------------------
// TdxGPImageData
void TdxGPImageData::Destroy() {
  FreeAndNil(FData);
  inherited::Destroy();
}

void TdxGPImageData::Assign(TdxGPImageData* AData) {
  // Freeing first would destroy the source when both are the same object.
  if (AData == this) return;
  FreeImageData();
  FBits = AData->FBits;
  FBitsBounds = AData->FBitsBounds;
  FNewSize = AData->FNewSize;
  // A copy and not a shared pointer: each holder frees its own stream, and reading moves the
  // stream's position.
  FData = dxCloneStream(AData->FData);
}

void TdxGPImageData::FreeImageData() {
  // Swapping with an empty array gives the memory back; clear() would keep the capacity of a large
  // picture.
  TRGBColors().swap(FBits);
  FBitsBounds = cxNullSize;
  // A size still waiting to be applied belongs to the old data and must not reach the next
  // picture.
  FNewSize = cxNullSize;
  FreeAndNil(FData);
}

void TdxGPImageData::LoadFromBits(const TRGBColors& ABits, const TSize& ASize, bool AHasAlphaChannel) {
  // Runs before ABits is read, so ABits must not be this holder's own FBits. A size that is not
  // positive then leaves the holder empty.
  FreeImageData();
  if (ASize.cx <= 0 || ASize.cy <= 0) return;
  // GDI+ reads width x height pixels from the array.
  if (ABits.size() < size_t(ASize.cx) * size_t(ASize.cy)) GdipCheck(Status::InvalidParameter);
  // Pixels beyond width x height are dropped, so FBits matches FBitsBounds exactly.
  FBits.assign(ABits.begin(), ABits.begin() + ptrdiff_t(size_t(ASize.cx) * size_t(ASize.cy)));
  FBitsBounds = ASize;
  // The handle is made in a format with alpha, so an unused fourth byte has to become opaque: (10,
  // 20, 30, 0) is stored as (10, 20, 30, 255).
  if (!AHasAlphaChannel)
    for (TRGBQuad& Q : FBits) Q.rgbReserved = 255;
}

void TdxGPImageData::LoadFromStream(TStream* AStream) {
  FreeImageData();
  // Takes the bytes from the current position to the end, so a picture may follow other data in
  // the stream. With nothing left the holder stays empty.
  const Int64 Count = AStream->Size() - AStream->Position();
  if (Count <= 0) return;
  FData = New<TdxGPMemoryStream>();
  FData->SetCapacity(Count);
  FData->CopyFrom(AStream, Count);
  FData->SetPosition(0);
}

// ---------------------------------------------------------------------------
// TdxGPImage: construction
void TdxGPImage::Create() {
  inherited::Create();
  FImageData = New<TdxGPImageData>();
}

void TdxGPImage::Create(const TSize& ASize, TdxAlphaColor AColor) {
  Create();
  // The factors are widened before multiplying: 50000 x 50000 is 2,500,000,000, more than an
  // Integer holds.
  const size_t Count = ASize.cx > 0 && ASize.cy > 0 ? size_t(ASize.cx) * size_t(ASize.cy) : 0;
  LoadFromBits(ASize.cx, ASize.cy, TRGBColors(Count, dxCardinalToRGBQuad(AColor)), true);
}

void TdxGPImage::Create(TBitmap* ABitmap) {
  Create();
  SetBitmap(ABitmap);
}

void TdxGPImage::Create(HBITMAP ABitmap) {
  Create();
  CreateHandleFromHBITMAP(ABitmap, nullptr);
}

void TdxGPImage::Create(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel) {
  Create();
  LoadFromBits(AWidth, AHeight, ABits, AHasAlphaChannel);
}

void TdxGPImage::Create(TStream* AStream) {
  Create();
  LoadFromStream(AStream);
}

void TdxGPImage::Destroy() {
  // Must come before FImageData is freed, since the GDI+ image may still use the pixels or the
  // stream in it.
  FreeHandle();
  FreeAndNil(FImageData);
  inherited::Destroy();
}

// ---------------------------------------------------------------------------
// Handle
bool TdxGPImage::GetLoaded() { return FHandle || FImageData->IsEmpty(); }

void TdxGPImage::HandleNeeded() {
  // An image without data counts as loaded too, so an empty one does not try to decode.
  if (GetLoaded()) return;
  try {
    CreateHandleFromImageData();
  } catch (...) {
    FreeHandle();  // data that cannot be decoded fails once, then the image is empty
    throw;
  }
}

GpImage* TdxGPImage::Handle() {
  // With deferred data this is where decoding happens, so the call may raise. The result is null
  // for an empty image and stays owned by it.
  HandleNeeded();
  return FHandle;
}

void TdxGPImage::CreateHandleFromImageData() {
  TdxGPImageData* Data = FImageData;
  // Copied now because FreeImageData in the bitmap branch clears FNewSize before it is used at the
  // end.
  const TSize NewSize = Data->FNewSize;
  if (!Data->FBits.empty()) {
    GpBitmap* Bitmap = nullptr;
    const TSize& S = Data->FBitsBounds;
    // GDI+ works on this memory without copying it, so FBits must neither move nor be freed while
    // the handle lives. A row takes width x 4 bytes.
    GdipCheck(GdipCreateBitmapFromScan0(S.cx, S.cy, S.cx * 4, PixelFormat32bppPARGB,
                                        reinterpret_cast<BYTE*>(Data->FBits.data()), &Bitmap));
    FHandle = Bitmap;
  } else if (Data->FData) {
    Data->FData->SetPosition(0);
    if (TdxGPImageDataHelper::IsBitmapStream(Data->FData)) {
      TOwned<TBitmap> Bitmap(New<TBitmap>());
      Bitmap->LoadFromStream(Data->FData);
      Data->FreeImageData();
      // Below 32 bits this makes a handle directly. A 32-bit bitmap leaves only pixels, so the
      // nested call takes the FBits branch and goes no deeper; the requested size is still held in
      // NewSize here.
      CreateHandleFromBitmap(Bitmap.get());
      // A 32-bit bitmap becomes pixels; their handle is made here.
      if (!FHandle && !Data->IsEmpty()) CreateHandleFromImageData();
    } else {
      GpImage* Image = nullptr;
      // GDI+ may go on reading the stream after this call, so FData has to live as long as the
      // handle.
      GdipCheck(WithAdapter(Data->FData, [&](IStream* S) { return GdipLoadImageFromStream(S, &Image); }));
      FHandle = Image;
    }
  }
  // Applies a Resize that was asked before decoding. It replaces the handle and frees the stored
  // data, so a later save encodes the resized picture.
  if (FHandle && NewSize.cx > 0 && NewSize.cy > 0) Resize(NewSize.cx, NewSize.cy);
  RecognizeImageRawDataFormat();
}

void TdxGPImage::RecognizeImageRawDataFormat() {
  // When called from CreateHandleFromStream, this decodes the data just stored. From
  // CreateHandleFromImageData the handle is already set or the image is empty, so decoding does
  // not start again.
  GpImage* Image = Handle();
  FImageDataFormat = dxImageUnknown;
  if (Image) {
    GUID Format;
    GdipCheck(GdipGetImageRawFormat(Image, &Format));
    FImageDataFormat = dxGetImageDataFormat(std::bit_cast<TGUID>(Format));
  }
  // SetHandle, called by the conversion, runs this method again on the redrawn bitmap. For an
  // empty image the conversion returns at once and the format stays unknown.
  if (FImageDataFormat == dxImageUnknown) ConvertToBitmap();
}

void TdxGPImage::CreateHandleFromStream(TStream* AStream, bool ADeferPng) {
  FreeHandle();
  FImageData->LoadFromStream(AStream);
  // Only a PNG that passes the chunk check may wait; other data is decoded here, so that an error
  // is raised by the load and not by a later use.
  if (TdxGPMemoryStream* Data = FImageData->FData;
      ADeferPng && Data && IsWellFormedPng(static_cast<const Byte*>(Data->Memory()), size_t(Data->Size())))
    return;
  try {
    RecognizeImageRawDataFormat();
  } catch (...) {
    FreeHandle();  // bad data is not kept to fail again on every use
    throw;
  }
}

void TdxGPImage::CreateHandleFromBits(Integer AWidth, Integer AHeight, const TRGBColors& ABits,
                                      bool AHasAlphaChannel) {
  FreeHandle();
  // Only the pixels are stored; the GDI+ bitmap over them is made at the first call of Handle().
  FImageData->LoadFromBits(ABits, TSize{AWidth, AHeight}, AHasAlphaChannel);
}

void TdxGPImage::CreateHandleFromHBITMAP(HBITMAP ABitmap, HPALETTE APalette) {
  FreeHandle();
  GpBitmap* Bitmap = nullptr;
  // GDI+ copies the pixels, so ABitmap stays the caller's. FImageData remains empty, and saving
  // has to encode from the handle.
  GdipCheck(GdipCreateBitmapFromHBITMAP(ABitmap, APalette, &Bitmap));
  FHandle = Bitmap;
  RecognizeImageRawDataFormat();
}

void TdxGPImage::CreateHandleFromBitmap(TBitmap* ABitmap) {
  if (!ABitmap || ABitmap->Empty()) {
    FreeHandle();
    return;
  }
  // Below 32 bits there is no alpha to lose. GDI+ ignores the alpha of a 32-bit HBITMAP, so for
  // those the pixels are read and examined instead.
  if (cxGetBitmapPixelFormat(ABitmap) < 32) {
    CreateHandleFromHBITMAP(ABitmap->Handle(), ABitmap->Palette());
    return;
  }
  TRGBColors Colors;
  if (::GetBitmapBits(ABitmap, Colors, true))
    CreateHandleFromBits(ABitmap->Width(), ABitmap->Height(), Colors, CheckHasAlphaChannel(Colors));
}

void TdxGPImage::FreeHandle() {
  if (FHandle) {
    // The image goes before its data because it may still refer to FBits or FData.
    DisposeImage(FHandle);
    FImageDataFormat = dxImageUnknown;
    FHandle = nullptr;
  }
  if (FImageData) FImageData->FreeImageData();
}

void TdxGPImage::SetHandle(GpImage* AValue) {
  // Setting the present handle again must not dispose of it.
  if (AValue == FHandle) return;
  // Drops the stored bytes as well; otherwise saving in the same format could write the old
  // picture. The image owns AValue from here on.
  FreeHandle();
  FHandle = AValue;
  RecognizeImageRawDataFormat();
  Changed(this);
}

void TdxGPImage::Clear() {
  // Clearing an image that is already empty sends no change notice.
  if (!FHandle && FImageData->IsEmpty()) return;
  FreeHandle();
  Changed(this);
}

// ---------------------------------------------------------------------------
// Loading
void TdxGPImage::LoadFromStream(TStream* AStream) {
  // Runs also when loading raises: the old picture is gone by then, and listeners must learn of
  // it.
  TFinally Cleanup([&] { Changed(this); });
  CreateHandleFromStream(AStream);
}

void TdxGPImage::LoadFromStreamDeferred(TStream* AStream) {
  TFinally Cleanup([&] { Changed(this); });
  // Damage the chunk check cannot see raises only at the first use that needs the handle.
  CreateHandleFromStream(AStream, true);
}

void TdxGPImage::LoadFromBits(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel) {
  CreateHandleFromBits(AWidth, AHeight, ABits, AHasAlphaChannel);
  Changed(this);
}

void TdxGPImage::SetBitmap(TBitmap* ABitmap) {
  CreateHandleFromBitmap(ABitmap);
  Changed(this);
}

void TdxGPImage::LoadFromResource(NativeUInt AInstance, const String& AResName, const String& AResType) {
  TOwned<TResourceStream> Stream(New<TResourceStream>(AInstance, AResName, AResType));
  LoadFromStream(Stream.get());
}

void TdxGPImage::LoadFromFieldValue(const Variant& AValue) {
  // A value that is no blob, or is shorter than 8 bytes, leaves the present picture as it is.
  if (!dxVarIsBlob(AValue)) return;
  const TBytes Bytes = BlobBytes(AValue);
  constexpr size_t HeaderSize = 8;
  if (Bytes.size() < HeaderSize) return;
  // The graphic-field header: count 1, type 0x0100, the size of the rest.
  const Word Count = GetLE16(Bytes.data());
  const Word Type = GetLE16(Bytes.data() + 2);
  const Cardinal Size = GetLE32(Bytes.data() + 4);
  // In a 108-byte value starting 01 00 00 01 64 00 00 00, the count is 1, the type 0x0100 and the
  // size 100, which is 108 - 8, so the picture starts at byte 8. If one of the three does not
  // match, the bytes are taken as a picture from the start.
  const size_t Offset = Count == 1 && Type == 0x0100 && Size == Bytes.size() - HeaderSize ? HeaderSize : 0;
  TOwned<TReadOnlyMemoryStream> Stream(
      New<TReadOnlyMemoryStream>(Bytes.data() + Offset, Int64(Bytes.size() - Offset)));
  LoadFromStream(Stream.get());
}

void TdxGPImage::LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) {
  if (AFormat == CF_BITMAP) {
    TOwned<TBitmap> Bitmap(New<TBitmap>());
    Bitmap->LoadFromClipboardFormat(AFormat, AData, APalette);
    // Forces the pixel road of CreateHandleFromBitmap, where CheckHasAlphaChannel decides whether
    // the alpha is real.
    Bitmap->SetPixelFormat(pf32bit);
    SetBitmap(Bitmap.get());
    return;
  }
  if (!IsSupportClipboardFormat(AFormat)) return;
  const HGLOBAL Global = reinterpret_cast<HGLOBAL>(AData);
  const void* P = GlobalLock(Global);
  if (!P) return;
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  {
    TFinally Unlock([Global] { GlobalUnlock(Global); });
    // GlobalSize may be more than was asked for at allocation, so extra bytes can follow the
    // picture.
    Stream->WriteBuffer(P, Integer(GlobalSize(Global)));
  }
  Stream->SetPosition(0);
  LoadFromStream(Stream.get());
}

// ---------------------------------------------------------------------------
// Saving
void TdxGPImage::SaveToStream(TStream* AStream) { SaveToStreamByCodec(AStream, ImageDataFormat()); }

void TdxGPImage::SaveToStreamByCodec(TStream* AStream, TdxImageDataFormat AImageFormat) {
  InternalSaveToStream(AStream, AImageFormat, nullptr);
}

// Saving never changes the image: in its own format the bytes it was loaded
// from are written unchanged (repeated saves do not degrade a JPEG), and in
// another format it is encoded without being reloaded.
void TdxGPImage::InternalSaveToStream(TStream* AStream, TdxImageDataFormat AFormat,
                                      const EncoderParameters* AParameters) {
  // Besides skipping an empty image, this decodes deferred data, so FImageDataFormat is known
  // before it is compared.
  if (!Handle()) return;
  TdxGPMemoryStream* RawData = FImageData->FData;
  if (AFormat == FImageDataFormat && RawData) {
    AStream->CopyFrom(RawData, 0);
    RawData->SetPosition(0);
    return;
  }
  // Encoded in memory first, so a failing encoder raises before AStream has received a byte.
  TOwned<TdxGPMemoryStream> Encoded(CreateStream(AFormat, AParameters));
  AStream->CopyFrom(Encoded.get(), 0);
}

TdxGPMemoryStream* TdxGPImage::CreateStream(TdxImageDataFormat AFormat, const EncoderParameters* AParameters) {
  TOwned<TdxGPMemoryStream> Result(New<TdxGPMemoryStream>());
  const TGUID Encoder = dxGetImageEncoder(AFormat);
  if (IsCodecIDValid(Encoder)) {
    const CLSID Id = std::bit_cast<CLSID>(Encoder);
    GdipCheck(WithAdapter(Result.get(), [&](IStream* S) { return GdipSaveImageToStream(Handle(), S, &Id, AParameters); }));
  } else if (IsMetafileFormat(AFormat)) {
    // Metafiles have no encoder, so they are written through TMetafile.
    SaveToMetafileStream(Result.get(), AFormat == dxImageEmf);
  } else if (FImageData->FData) {
    // With neither an encoder nor the metafile road, as for dxImageIcon, the stored bytes are
    // written; without them the result is empty.
    Result->CopyFrom(FImageData->FData, 0);
    FImageData->FData->SetPosition(0);
  }
  Result->SetPosition(0);
  return Result.release();
}

void TdxGPImage::SaveToMetafileStream(TStream* AStream, bool AEnhanced) {
  TOwned<TMetafile> Metafile(New<TMetafile>());
  // A metafile that still has its bytes is loaded from them and keeps its drawing records;
  // anything else is drawn into a new metafile as a picture.
  if (IsMetafileFormat(ImageDataFormat()) && FImageData->FData) {
    FImageData->FData->SetPosition(0);
    Metafile->LoadFromStream(FImageData->FData);
    FImageData->FData->SetPosition(0);
  } else {
    const TSize S = GetSize();
    Metafile->SetSize(S.cx, S.cy);
    // The metafile receives its content when the canvas is destroyed, so this block must end
    // before saving. Graphics is declared later and therefore lets go of the canvas's DC first.
    TOwned<TMetafileCanvas> Canvas(New<TMetafileCanvas>(Metafile.get(), HDC(nullptr)));
    TGraphicsHolder Graphics;
    GdipCheck(GdipCreateFromHDC(Canvas->Handle(), Graphics.Out()));
    GdipCheck(GdipDrawImageRectI(Graphics.Get(), Handle(), 0, 0, S.cx, S.cy));
  }
  Metafile->SetEnhanced(AEnhanced);
  Metafile->SaveToStream(AStream);
}

void TdxGPImage::SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) {
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  Bitmap->SetSize(Width(), Height());
  // The clipboard bitmap gets a white ground for the transparent parts of the picture to show.
  Bitmap->Canvas()->Brush()->SetColor(clWhite);
  Bitmap->Canvas()->FillRect(ClientRect());
  Draw(Bitmap->Canvas(), ClientRect());
  Bitmap->SaveToClipboardFormat(AFormat, AData, APalette);
  const Word Format = ImageClipboardFormats[ImageDataFormat()];
  // Without an encoded format of its own, the picture is handed back as the bitmap alone.
  if (Format == 0 || Format == CF_BITMAP) return;
  // The bitmap goes on the clipboard now; the encoded picture is returned.
  SetClipboardData(AFormat, reinterpret_cast<HANDLE>(AData));
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  SaveToStream(Stream.get());
  // The clipboard requires movable memory. The block is returned in AData and is not freed here.
  const HGLOBAL Global = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, SIZE_T(Stream->Size()));
  if (!Global) throw EOutOfMemory(SOutOfMemory);
  void* P = GlobalLock(Global);
  if (!P) {
    GlobalFree(Global);
    throw EOutOfMemory(SOutOfMemory);
  }
  std::memcpy(P, Stream->Memory(), size_t(Stream->Size()));
  GlobalUnlock(Global);
  AFormat = Format;
  AData = reinterpret_cast<THandle>(Global);
}

// ---------------------------------------------------------------------------
// Queries
TSize TdxGPImage::GetSize() {
  GpImage* Image = Handle();
  if (!Image) return cxNullSize;
  UINT W = 0, H = 0;
  GdipCheck(GdipGetImageWidth(Image, &W));
  GdipCheck(GdipGetImageHeight(Image, &H));
  return TSize{Integer(W), Integer(H)};
}

bool TdxGPImage::GetEmpty() { return cxRectIsEmpty(ClientRect()); }

TSize TdxGPImage::PeekSize() {
  const TdxGPImageData* Data = FImageData;
  // Answers without decoding when only encoded bytes are present; other cases go on to GetSize.
  if (!FHandle && Data->FBits.empty() && Data->FData) {
    // Decoding would give a size asked before the handle, or the header's.
    if (Data->FNewSize.cx > 0 && Data->FNewSize.cy > 0) return Data->FNewSize;
    if (TSize S; PngHeaderSize(static_cast<const Byte*>(Data->FData->Memory()), size_t(Data->FData->Size()), S))
      return S;
  }
  return GetSize();
}

TdxImageDataFormat TdxGPImage::ImageDataFormat() {
  HandleNeeded();
  return FImageDataFormat;
}

void TdxGPImage::SetImageDataFormat(TdxImageDataFormat AValue) {
  if (AValue == ImageDataFormat()) return;
  // The image becomes what the new encoder wrote, so changing to JPEG costs quality here, while
  // later saves as JPEG repeat the same bytes.
  LoadFromSaved(this, [&](TStream* S) { SaveToStreamByCodec(S, AValue); });
}

bool TdxGPImage::IsAlphaUsed() {
  // The answer needs all the pixels, so it is kept until Changed resets it.
  if (!FIsAlphaUsedAssigned) {
    FIsAlphaUsed = CheckAlphaUsed();
    FIsAlphaUsedAssigned = true;
  }
  return FIsAlphaUsed;
}

bool TdxGPImage::CheckAlphaUsed() {
  const TRGBColors Colors = GetBitmapBits();
  return std::any_of(Colors.begin(), Colors.end(), [](const TRGBQuad& Q) { return Q.rgbReserved != 255; });
}

void TdxGPImage::Changed(TObject* Sender) {
  // Reset before the inherited call, because a listener may ask IsAlphaUsed while being notified.
  FIsAlphaUsedAssigned = false;
  inherited::Changed(Sender);
}

Integer TdxGPImage::GetHashCode() {
  if (Empty()) return 0;
  const TRGBColors Colors = GetBitmapBits();
  // Only pixels are hashed and not the size, so a 2 x 8 and a 4 x 4 picture of one colour share a
  // value. Equal pictures give equal values.
  return Integer(dxCRC32(Colors.data(), Integer(Colors.size() * 4)));
}

bool TdxGPImage::Compare(TdxGPImage* AImage) {
  if (Width() != AImage->Width() || Height() != AImage->Height()) return false;
  if (Empty() || AImage->Empty()) return true;
  // Compares decoded pixels, so the same picture stored as PNG and as BMP counts as equal.
  const TRGBColors A = GetBitmapBits(), B = AImage->GetBitmapBits();
  return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(TRGBQuad)) == 0;
}

bool TdxGPImage::Equals(TGraphic* AGraphic) {
  if (auto* Image = dynamic_cast<TdxGPImage*>(AGraphic)) return Compare(Image);
  return inherited::Equals(AGraphic);
}

// ---------------------------------------------------------------------------
// Conversion and editing
void TdxGPImage::AssignFromGpImage(TdxGPImage* AGpImage) {
  if (AGpImage == this) return;
  if (AGpImage->Empty()) {
    Clear();
  } else if (!AGpImage->FImageData->IsEmpty()) {
    FreeHandle();
    // Copies the stored data as it is, so nothing is encoded again, and this image makes its own
    // handle when needed.
    FImageData->Assign(AGpImage->FImageData);
    Changed(this);
  } else if (AGpImage->ImageDataFormat() == dxImageBitmap) {
    TOwned<TBitmap> Bitmap(AGpImage->GetAsBitmap());
    SetBitmap(Bitmap.get());
  } else {
    // The source has only a handle, so its content passes through an encoded stream.
    LoadFromSaved(this, [&](TStream* S) { AGpImage->SaveToStream(S); });
  }
}

void TdxGPImage::AssignFromGraphic(TGraphic* AGraphic) {
  if (auto* Bitmap = dynamic_cast<TBitmap*>(AGraphic)) {
    SetBitmap(Bitmap);
  } else if (dynamic_cast<TMetafile*>(AGraphic)) {
    LoadFromSaved(this, [&](TStream* S) { AGraphic->SaveToStream(S); });
  } else {
    TOwned<TBitmap> Bitmap(New<TBitmap>());
    // Other kinds of graphic are drawn onto a 24-bit bitmap, so the result has no transparency.
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(AGraphic->Width(), AGraphic->Height());
    Bitmap->Canvas()->Draw(0, 0, AGraphic);
    SetBitmap(Bitmap.get());
  }
}

void TdxGPImage::Assign(TPersistent* ASource) {
  // TdxGPImage is tested before TGraphic because it is one itself; the general road would flatten
  // it to a 24-bit bitmap.
  if (!ASource)
    Clear();
  else if (auto* Image = dynamic_cast<TdxGPImage*>(ASource))
    AssignFromGpImage(Image);
  else if (auto* Graphic = dynamic_cast<TGraphic*>(ASource))
    AssignFromGraphic(Graphic);
  else if (dynamic_cast<TClipboard*>(ASource))
    PasteFromClipboard();
  else
    inherited::Assign(ASource);
}

void TdxGPImage::AssignTo(TPersistent* ADest) {
  if (auto* Image = dynamic_cast<TdxGPImage*>(ADest)) {
    Image->Assign(this);
  } else if (auto* Bitmap = dynamic_cast<TBitmap*>(ADest)) {
    TOwned<TBitmap> Source(GetAsBitmap());
    Bitmap->Assign(Source.get());
  } else if (auto* Metafile = dynamic_cast<TMetafile*>(ADest)) {
    TOwned<TMemoryStream> Stream(New<TMemoryStream>());
    // The destination's Enhanced setting picks the format, so it has to be set before assigning.
    InternalSaveToStream(Stream.get(), Metafile->Enhanced() ? dxImageEmf : dxImageWmf, nullptr);
    Stream->SetPosition(0);
    Metafile->LoadFromStream(Stream.get());
  } else {
    inherited::AssignTo(ADest);
  }
}

TdxGPImage* TdxGPImage::Clone() {
  // Created through the class reference, so a descendant clones into its own class. The caller
  // owns the result.
  TOwned<TdxGPImage> Result(TClassRef<TdxGPImage>(ClassType()).Create());
  Result->AssignFromGpImage(this);
  return Result.release();
}

void TdxGPImage::ChangeColor(TColor AColor) {
  if (AColor == clNone || AColor == clDefault || Empty()) return;
  const TColor C = ColorToRGB(AColor);
  // A TColor holds red in its lowest byte: 0xFF8040 gives R = 0x40, G = 0x80 and B = 0xFF.
  const Integer R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
  TRGBColors Colors = GetBitmapBits();
  for (TRGBQuad& Q : Colors) {
    // The pixels are premultiplied, so the new colour is scaled by each pixel's alpha: blue 200 at
    // alpha 128 becomes 100, and at alpha 0 it becomes 0. The alpha itself, and so the shape,
    // stays.
    Q.rgbBlue = Byte(MulDiv(B, Q.rgbReserved, 255));
    Q.rgbGreen = Byte(MulDiv(G, Q.rgbReserved, 255));
    Q.rgbRed = Byte(MulDiv(R, Q.rgbReserved, 255));
  }
  LoadFromBits(Width(), Height(), Colors, true);
}

TBitmap* TdxGPImage::GetAsBitmap() {
  TOwned<TBitmap> Result(New<TBitmap>());
  Result->SetPixelFormat(pf32bit);
  GpImage* Image = Handle();
  if (!Image) return Result.release();
  if (IsMetafileFormat(FImageDataFormat)) {
    TOwned<TMetafile> Metafile(New<TMetafile>());
    // Set before Assign, since AssignTo reads it to choose between EMF and WMF.
    Metafile->SetEnhanced(FImageDataFormat == dxImageEmf);
    Metafile->Assign(this);
    Result->SetSize(Metafile->Width(), Metafile->Height());
    Result->Canvas()->Draw(0, 0, Metafile.get());
  } else {
    HBITMAP Bitmap = nullptr;
    // The cast holds because metafiles took the branch above. The new HBITMAP passes to Result.
    GdipCheck(GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(Image), &Bitmap, 0));
    Result->SetHandle(Bitmap);
  }
  return Result.release();
}

TRGBColors TdxGPImage::GetBitmapBits() {
  TRGBColors Result;
  if (Empty()) return Result;
  TOwned<TBitmap> Bitmap(GetAsBitmap());
  ::GetBitmapBits(Bitmap.get(), Result, true);
  return Result;
}

void TdxGPImage::Resize(Integer AWidth, Integer AHeight) {
  // Without a handle the size is only noted, and CreateHandleFromImageData applies it after
  // decoding. With one, SetHandle below clears it again.
  FImageData->FNewSize = TSize{AWidth, AHeight};
  if (!FHandle) return;
  TImageHolder Bitmap(dxGpCreateBitmap(AWidth, AHeight));
  {
    TGraphicsHolder Graphics;
    GdipCheck(GdipGetImageGraphicsContext(Bitmap.Get(), Graphics.Out()));
    // Draws from the old handle, which must therefore live until SetHandle replaces it. The inner
    // block ends the graphics object before the bitmap is handed over.
    GdipCheck(GdipDrawImageRectI(Graphics.Get(), FHandle, 0, 0, AWidth, AHeight));
  }
  SetHandle(Bitmap.Release());
}

// MulDiv rounds to the nearest value: a width of 101 scaled by 1/2 becomes 51.
void TdxGPImage::Scale(Integer M, Integer D) { Resize(MulDiv(Width(), M, D), MulDiv(Height(), M, D)); }

void TdxGPImage::ConvertToBitmap() {
  // Tests the field and not Handle(), so the call from RecognizeImageRawDataFormat cannot start
  // decoding.
  if (!FHandle) return;
  TSize S = GetSize();
  if (IsMetafileFormat(FImageDataFormat)) {
    const Integer PixelsPerInch = ScreenPixelsPerInch();
    // Metafile sizes are in hundredths of a millimetre, 2540 to the inch: 5080 at 96 pixels per
    // inch becomes 192 pixels.
    S = TSize{MulDiv(S.cx, PixelsPerInch, 2540), MulDiv(S.cy, PixelsPerInch, 2540)};
  }
  TImageHolder Bitmap(dxGpCreateBitmap(S));
  {
    TGraphicsHolder Graphics;
    GdipCheck(GdipGetImageGraphicsContext(Bitmap.Get(), Graphics.Out()));
    GdipCheck(GdipDrawImageRectI(Graphics.Get(), FHandle, 0, 0, S.cx, S.cy));
  }
  SetHandle(Bitmap.Release());
}

TdxGPCanvas* TdxGPImage::CreateCanvas() {
  GpGraphics* Graphics = nullptr;
  GdipCheck(GdipGetImageGraphicsContext(Handle(), &Graphics));
  TdxGPCanvas* Result = New<TdxGPCanvas>(Graphics);
  Changed(this);
  return Result;
}

TdxGPImage* TdxGPImage::MakeComposition(TdxGPImage* AOverlayImage, Byte AOverlayAlpha, Byte ASourceAlpha) {
  // Starts from a fully transparent picture of this image's size; an empty image gives an empty
  // composition.
  TOwned<TdxGPImage> Result(CreateSize(GetSize(), 0));
  if (!Empty()) {
    TOwned<TdxGPCanvas> Canvas(Result->CreateCanvas());
    Canvas->Draw(this, ClientRect(), ASourceAlpha);
    // The whole overlay is stretched to this image's rectangle, whatever its own size. The canvas
    // ends with this block, before the result is handed over.
    Canvas->Draw(AOverlayImage, ClientRect(), AOverlayImage->ClientRect(), AOverlayAlpha);
  }
  return Result.release();
}

// ---------------------------------------------------------------------------
// Clipboard
void TdxGPImage::CopyToClipboard() {
  if (!Empty()) Clipboard()->Assign(this);
}

void TdxGPImage::CutToClipboard() {
  if (Empty()) return;
  // Copying comes first: if it raises, Clear is not reached and the picture is kept.
  CopyToClipboard();
  Clear();
}

void TdxGPImage::PasteFromClipboard() {
  // Holding the clipboard open keeps other programs from changing it between the format test and
  // the read.
  Clipboard()->Open();
  TFinally Close([] { Clipboard()->Close(); });
  AssignFromClipboard();
}

bool TdxGPImage::HasClipboardFormat() {
  for (TdxImageDataFormat F : SupportedFormats) {
    const Word Format = ImageClipboardFormats[F];
    // A zero entry means the format has no clipboard id and is skipped.
    if (Format && Clipboard()->HasFormat(Format)) return true;
  }
  return false;
}

bool TdxGPImage::IsSupportClipboardFormat(Word AFormat) {
  // Unset table entries are 0 as well, so without the first test a format of 0 would be found and
  // accepted.
  return AFormat != 0 && std::find(ImageClipboardFormats.begin(), ImageClipboardFormats.end(), AFormat) !=
                             ImageClipboardFormats.end();
}

bool TdxGPImage::AssignFromClipboard() {
  for (TdxImageDataFormat F : SupportedFormats) {
    const Word Format = ImageClipboardFormats[F];
    if (Format && Clipboard()->HasFormat(Format)) {
      // The first match in the order of SupportedFormats wins. The handle stays the clipboard's;
      // loading copies from it.
      LoadFromClipboardFormat(Format, Clipboard()->GetAsHandle(Format), nullptr);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Drawing
void TdxGPImage::Draw(TCanvas* ACanvas, const TRect& ARect) { StretchDraw(ACanvas->Handle(), ARect, 255); }

void TdxGPImage::StretchDraw(HDC DC, const TRect& ADest, Byte AAlpha) { StretchDraw(DC, ADest, ClientRect(), AAlpha); }

void TdxGPImage::StretchDraw(HDC DC, const TRect& ADest, const TRect& ASource, Byte AAlpha) {
  // Decodes before the paint pass begins, so bad data raises without a pass left open. An empty
  // image draws nothing.
  if (!Handle()) return;
  TdxGPPaintCanvas* Canvas = dxGPPaintCanvas();
  WithPaintPass(Canvas, DC, ADest, [&] { Canvas->Draw(this, ADest, ASource, AAlpha); });
}

void TdxGPImage::StretchDraw(HDC DC, const TdxRectF& ADest, const TdxRectF& ASource, Byte AAlpha) {
  if (!Handle()) return;
  TdxGPPaintCanvas* Canvas = dxGPPaintCanvas();
  // The pass takes an integer rectangle, while the drawing keeps the fractional one.
  WithPaintPass(Canvas, DC, cxRect(ADest, false), [&] { Canvas->Draw(this, ADest, ASource, AAlpha); });
}
