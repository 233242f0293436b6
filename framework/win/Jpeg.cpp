// TJPEGImage over the libjpeg codec of JpegFormat.cpp.
#include "Jpeg.h"

using nv::gfx::TDib;

namespace {
// Moves pixels between a bitmap and the codec through the bitmap file form,
// which both sides already read and write.
void DibToBitmap(const TDib& D, TBitmap* B) {
  TBytes File = nv::gfx::WriteBmp(D);
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(File.data(), Int64(File.size())));
  B->LoadFromStream(S.get());
}

TDib BitmapToDib(TBitmap* B) {
  // Works on a copy, because the change of pixel format below must not alter the caller's bitmap.
  // Formats other than 24 and 32 bits become 24.
  TOwned<TBitmap> Copy(New<TBitmap>());
  Copy->Assign(B);
  if (Copy->PixelFormat() != pf24bit && Copy->PixelFormat() != pf32bit) Copy->SetPixelFormat(pf24bit);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  Copy->SaveToStream(S.get());
  return nv::gfx::ReadBmp(static_cast<const Byte*>(S->Memory()), size_t(S->Size()));
}
}  // namespace

void TJPEGImage::Destroy() {
  FreeBitmap();
  inherited::Destroy();
}

void TJPEGImage::FreeBitmap() { FreeAndNil(FBitmap); }

// The result is never null: without data an empty bitmap is created. It stays owned by this image
// and dies with FreeBitmap, so callers should not keep it across changes.
TBitmap* TJPEGImage::Bitmap() {
  DIBNeeded();
  if (!FBitmap) FBitmap = New<TBitmap>();
  return FBitmap;
}

void TJPEGImage::Decode() {
  static const Integer Scales[] = {1, 2, 4, 8};
  // FScale is an index into the table, so its third value passes 4. Either the grey flag or the
  // 8-bit format asks for grey output.
  TDib D = nv::gfx::DecodeJpeg(FData.data(), FData.size(), FGrayscale || FPixelFormat == jf8Bit, Scales[FScale]);
  TOwned<TBitmap> B(New<TBitmap>());
  DibToBitmap(D, B.get());
  // The old bitmap goes only after decoding has succeeded, so an exception above leaves it in
  // place.
  FreeBitmap();
  FBitmap = B.release();
}

void TJPEGImage::DIBNeeded() {
  if ((!FBitmap || FBitmap->Empty()) && !FData.empty()) Decode();
}

void TJPEGImage::JPEGNeeded() {
  // Existing data is never encoded again here, which avoids a second loss of quality when a loaded
  // image is saved.
  if (FData.empty() && FBitmap && !FBitmap->Empty()) Compress();
}

void TJPEGImage::Compress() {
  if (!FBitmap || FBitmap->Empty()) return;
  TDib D = BitmapToDib(FBitmap);
  FData = nv::gfx::EncodeJpeg(D, FQuality, FGrayscale, FProgressiveEncoding);
  FWidth = D.Width;
  FHeight = D.Height;
}

Integer TJPEGImage::GetWidth() {
  // A decoded bitmap decides the size; FWidth serves while there is none.
  if (FBitmap && !FBitmap->Empty()) return FBitmap->Width();
  return FWidth;
}

Integer TJPEGImage::GetHeight() {
  if (FBitmap && !FBitmap->Empty()) return FBitmap->Height();
  return FHeight;
}

void TJPEGImage::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  throw EInvalidGraphicOperation(SChangeJPGSize);
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (FGrayscale == Value) return;
  FGrayscale = Value;
  // With data present the bitmap can be dropped and is decoded anew on demand. Without data it is
  // the only copy of the picture and must stay.
  if (!FData.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::SetScale(TJPEGScale Value) {
  if (FScale == Value) return;
  FScale = Value;
  if (!FData.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat Value) {
  if (FPixelFormat == Value) return;
  FPixelFormat = Value;
  if (!FData.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  DIBNeeded();
  if (FBitmap) FBitmap->Draw(ACanvas, Rect);
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    FData.clear();
    FreeBitmap();
    FWidth = FHeight = 0;
    Changed(this);
    return;
  }
  if (auto* J = dynamic_cast<TJPEGImage*>(Source)) {
    if (J == this) return;
    FData = J->FData;
    FWidth = J->FWidth;
    FHeight = J->FHeight;
    FQuality = J->FQuality;
    FGrayscale = J->FGrayscale;
    FProgressiveEncoding = J->FProgressiveEncoding;
    FScale = J->FScale;
    FPixelFormat = J->FPixelFormat;
    FreeBitmap();
    // The source's bitmap is copied only if it has no encoded data; otherwise this image decodes
    // its own when needed.
    if (FData.empty() && J->FBitmap) {
      FBitmap = New<TBitmap>();
      FBitmap->Assign(J->FBitmap);
    }
    Changed(this);
    return;
  }
  if (auto* B = dynamic_cast<TBitmap*>(Source)) {
    // The old data no longer matches the picture. Leaving it empty makes JPEGNeeded encode the new
    // bitmap on saving.
    FData.clear();
    FreeBitmap();
    FBitmap = New<TBitmap>();
    FBitmap->Assign(B);
    FWidth = B->Width();
    FHeight = B->Height();
    Changed(this);
    return;
  }
  inherited::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* B = dynamic_cast<TBitmap*>(Dest)) {
    DIBNeeded();
    B->Assign(FBitmap);
    return;
  }
  inherited::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  Int64 N = Stream->Size() - Stream->Position();
  // Takes everything from the current position to the end of the stream; nothing left gives an
  // empty image.
  TBytes Data(size_t(std::max<Int64>(N, 0)));
  if (!Data.empty()) Stream->ReadBuffer(Data.data(), Integer(Data.size()));
  if (Data.empty()) {
    Assign(nullptr);
    return;
  }
  // The header is read before any field changes, so if this throws the image keeps its former
  // content.
  nv::gfx::TJpegInfo Info = nv::gfx::ReadJpegInfo(Data.data(), Data.size());
  FData.swap(Data);
  FreeBitmap();
  FWidth = Info.Width;
  FHeight = Info.Height;
  try {
    // Decoding at once brings damaged data to light during loading. The handler then empties the
    // image, so no data or size remains that has no picture.
    Decode();
  } catch (...) {
    FData.clear();
    FWidth = FHeight = 0;
    throw;
  }
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  JPEGNeeded();
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), Integer(FData.size()));
}

void TJPEGImage::LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) {
  TOwned<TBitmap> B(New<TBitmap>());
  B->LoadFromClipboardFormat(AFormat, AData, APalette);
  // Assigning the bitmap drops any encoded data, so the pasted picture is compressed only when
  // first saved.
  Assign(B.get());
}

void TJPEGImage::SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) {
  Bitmap()->SaveToClipboardFormat(AFormat, AData, APalette);
}
