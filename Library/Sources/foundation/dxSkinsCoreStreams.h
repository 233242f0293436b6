// The binary skin format: containers of several skins, the window a picture
// is decoded over, and the checked stream helpers.
#pragma once

#include "dxSkinsCore.h"

// Containers of several skins.
class TdxSkinBinaryWriter : public TObject {
  NV_CLASS(TdxSkinBinaryWriter, TObject)
 public:
  // Writes the header (signature and a count of 0) at the stream's position.
  void Create(TStream* AStream);
  // Writes the header again with the final count and leaves the stream
  // after it.
  void Destroy() override;
  void AddSkin(TdxSkin* ASkin);
  Integer Count() const { return FCount; }

 private:
  void WriteHeader();
  TStream* FStream = nullptr;
  Int64 FHeaderOffset = 0;
  Integer FCount = 0;
};

class TdxSkinBinaryReader : public TObject {
  NV_CLASS(TdxSkinBinaryReader, TObject)
 public:
  // Reads the details of every skin at once: a container, or else a single
  // skin stream.
  void Create(TStream* AStream);
  void Destroy() override;

  Integer Count() const { return FSkins->Count(); }
  TdxSkinDetails* SkinDetails(Integer AIndex) const { return static_cast<TdxSkinDetails*>(FSkins->Items(AIndex)); }
  const String& SkinName(Integer AIndex) const { return SkinDetails(AIndex)->Name(); }
  const String& SkinDisplayName(Integer AIndex) const { return SkinDetails(AIndex)->DisplayName(); }
  Int64 SkinOffset(Integer AIndex) const { return SkinDetails(AIndex)->DataOffset(); }
  // Ignoring case; -1 when missing.
  Integer IndexOf(const String& ASkinName) const;
  // False for an index out of range.
  bool LoadSkin(TdxSkin* ASkin, Integer AIndex);
  // Index 0 for an empty name.
  bool LoadSkin(TdxSkin* ASkin, const String& ASkinName);

 private:
  void ReadSkinsInfo();
  bool ReadContainerInfo();
  void ReadSingleSkinInfo();
  TStream* FStream = nullptr;
  TObjectList* FSkins = nullptr;
};

// A window on another stream, over which a picture is decoded: positions
// count from the window's start and never leave it, and reads stop at its end.
class TdxSkinPartStream : public TStream {
  NV_CLASS(TdxSkinPartStream, TStream)
 public:
  void Create(TStream* ASource, Int64 APosStart, Int64 ASize);
  Integer Read(void* Buffer, Integer Count) override;
  // Moves the window's end to where the write ended.
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override { return FPosEnd - FPosStart; }

 private:
  Int64 FPosStart = 0;
  Int64 FPosEnd = 0;
  TStream* FSource = nullptr;
};


// ---------------------------------------------------------------------------
// Stream helpers. Every length is checked against the bytes left before
// anything is read; one that does not fit raises EdxSkinError "Invalid
// stream format"; a fixed-size field cut short raises the stream read error.
String dxSkinReadStringFromStream(TStream* AStream);
void dxSkinWriteStringToStream(TStream* AStream, const String& AValue);
String dxSkinReadWideStringFromStream(TStream* AStream);
void dxSkinWriteWideStringToStream(TStream* AStream, const String& AValue);
Integer ReadInteger(TStream* AStream);
void ReadPngImage(TStream* AStream, TdxPNGImage* AImage);
void WritePngImage(TStream* AStream, TdxPNGImage* AImage);
// False for fewer than 18 bytes, another magic or a version below 1.0.
bool dxSkinCheckSignature(TStream* AStream, Double& AVersion);
void dxSkinWriteSignature(TStream* AStream);

extern const TdxModule dxSkinsCoreModule;
