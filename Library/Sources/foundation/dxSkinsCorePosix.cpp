// The native build's side of the skin model: pictures are their PNG bytes,
// nothing is drawn or cached, and there are no module resources.
#include "dxSkinsCore.h"
#include "dxSkinsCoreOS.h"

#include <climits>

#include "PngHeader.h"

namespace {
constexpr size_t IHDRSize = 8 + 8 + 13;  // signature, chunk length and type, header data

// The picture's width and height when its header chunk is there whole.
bool HasHeader(const TBytes& AData, Cardinal& W, Cardinal& H) {
  return AData.size() >= IHDRSize && PngHeaderDimensions(AData.data(), AData.size(), W, H);
}

bool HasHeader(const TBytes& AData) {
  Cardinal W, H;
  return HasHeader(AData, W, H);
}

Integer HeaderDimension(const TBytes& AData, bool AHeight) {
  Cardinal W = 0, H = 0;
  if (!HasHeader(AData, W, H)) return 0;
  const Cardinal Value = AHeight ? H : W;
  return Value > Cardinal(INT_MAX) ? 0 : Integer(Value);
}
}  // namespace

void TdxPNGImage::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxPNGImage>()) return inherited::Assign(Source);
  FData = static_cast<TdxPNGImage*>(Source)->FData;
  Changed();
}

Integer TdxPNGImage::Width() const { return HeaderDimension(FData, false); }

Integer TdxPNGImage::Height() const { return HeaderDimension(FData, true); }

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
