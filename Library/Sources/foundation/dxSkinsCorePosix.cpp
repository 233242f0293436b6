// The native build's side of the skin model: pictures are their PNG bytes,
// nothing is drawn or cached, and there are no module resources.
#include "dxSkinsCore.h"
#include "dxSkinsCoreOS.h"

#include <climits>

#include "ByteOrder.h"

namespace {
constexpr Byte PNGSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t IHDRSize = 8 + 8 + 13;  // signature, chunk length and type, header data

// Big-endian 32 bits at AOffset of a picture that has its header.
Cardinal HeaderValue(const TBytes& AData, size_t AOffset) {
  return GetBE32(AData.data() + AOffset);
}

bool HasHeader(const TBytes& AData) {
  return AData.size() >= IHDRSize && std::memcmp(AData.data(), PNGSignature, sizeof PNGSignature) == 0 &&
         std::memcmp(AData.data() + 12, "IHDR", 4) == 0;
}

Integer HeaderDimension(const TBytes& AData, size_t AOffset) {
  if (!HasHeader(AData)) return 0;
  const Cardinal Value = HeaderValue(AData, AOffset);
  return Value > Cardinal(INT_MAX) ? 0 : Integer(Value);
}
}  // namespace

void TdxPNGImage::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxPNGImage>()) return inherited::Assign(Source);
  FData = static_cast<TdxPNGImage*>(Source)->FData;
  Changed();
}

Integer TdxPNGImage::Width() const { return HeaderDimension(FData, 16); }

Integer TdxPNGImage::Height() const { return HeaderDimension(FData, 20); }

bool TdxPNGImage::IsAlphaUsed() const {
  // Colour types 4 (grey and alpha) and 6 (colour and alpha).
  return HasHeader(FData) && (FData[25] == 4 || FData[25] == 6);
}

bool TdxPNGImage::Compare(TdxPNGImage* AImage) const { return AImage && AImage->FData == FData; }

void TdxPNGImage::LoadFromStream(TStream* AStream) {
  const Int64 Count = std::max<Int64>(AStream->Size() - AStream->Position(), 0);
  TBytes Data(static_cast<size_t>(Count));
  if (Count > 0) AStream->ReadBuffer(Data.data(), Integer(Count));
  FData = std::move(Data);
  Changed();
}

void TdxPNGImage::SaveToStream(TStream* AStream) {
  if (!FData.empty()) AStream->WriteBuffer(FData.data(), Integer(FData.size()));
}

void TdxPNGImage::LoadFromFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmOpenRead | fmShareDenyWrite)));
  LoadFromStream(Stream.get());
}

void TdxPNGImage::SaveToFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmCreate)));
  SaveToStream(Stream.get());
}

void TdxPNGImage::Clear() {
  if (FData.empty()) return;
  FData.clear();
  Changed();
}

void TdxPNGImage::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
void TdxSkinElement::SetUseCache(bool) {}

void TdxSkinElement::FlushCache() {}

// No default icons without the program's resources.
void TdxSkinDetails::ResetIcon(TdxSkinIconSize ASize) { FIcons[ASize]->Clear(); }

void TdxSkin::LoadFromResource(NativeUInt) { throw EResNotFound(SResNotFound, {UpperCase(Name())}); }

namespace dxskinsos {
bool PicturesAvailable() { return true; }
void StartPictures() {}
}  // namespace dxskinsos
