// Spanned zip sets as one sequential stream: removable disks that each carry
// the archive's name, or split files on one disk whose earlier parts are
// named archive.z01, archive.z02, ... and whose last part is archive.zip.
// The read stream moves on to the next volume when one ends and can jump to
// (volume, offset); the write stream starts a new volume at a size threshold
// or when the medium is full. Volume names and media come from events.
#pragma once

#include "AbArcTyp.h"

class TAbZipArchive;

class TAbSpanBaseStream : public TStream {
  NV_CLASS(TAbSpanBaseStream, TStream)
 public:
  void Create(const String& ArchiveName);

  const String& ArchiveName() const { return FArchiveName; }
  const TAbRequestImageEvent& OnRequestImage() const { return FOnRequestImage; }
  virtual void SetOnRequestImage(const TAbRequestImageEvent& Value) { FOnRequestImage = Value; }

  // The file name of volume ImageNumber (1-based): the archive's extension
  // becomes its first letter and the number ("%.2d"), then OnRequestImage
  // may change it; an Abort there raises EAbUserAbort.
  String GetImageName(Integer ImageNumber);

 protected:
  String FArchiveName;
  TAbRequestImageEvent FOnRequestImage;
};

class TAbSpanReadStream : public TAbSpanBaseStream {
  NV_CLASS(TAbSpanReadStream, TAbSpanBaseStream)
 public:
  // Stream is the open last volume (owned from now on), CurrentImage its
  // 0-based number.
  void Create(const String& ArchiveName, TStream* Stream, Integer CurrentImage);
  void Destroy() override;

  void SetOnRequestImage(const TAbRequestImageEvent& Value) override;
  // Goes to volume Image (0-based) unless it is current, then to Offset in
  // it. A volume past the last one is a corrupt directory: EAbZipInvalid.
  void SeekImage(Integer Image, Int64 Offset);

  Integer Read(void* Buffer, Integer Count) override;
  // Only Seek(0, soCurrent): the position within the current volume.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Integer Write(const void* Buffer, Integer Count) override;

  Integer CurrentImage() const { return FCurrentImage; }
  Integer LastImage() const { return FLastImage; }
  bool IsSplit() const { return FIsSplit; }
  TAbRequestNthDiskEvent OnRequestNthDisk;

 private:
  void GotoImage(Integer Image);
  bool SplitFilesExist();

  Integer FCurrentImage = 0;
  bool FIsSplit = false;
  Integer FLastImage = 0;
  TStream* FStream = nullptr;
};

class TAbSpanWriteStream : public TAbSpanBaseStream {
  NV_CLASS(TAbSpanWriteStream, TAbSpanBaseStream)
 public:
  // Volume 0 is Stream (owned from now on). Threshold 0: no size limit, a
  // new volume only when the medium is full.
  void Create(const String& ArchiveName, Int64 Threshold, TStream* Stream);
  void Destroy() override;

  Integer Write(const void* Buffer, Integer Count) override;
  // Writes a block that must not straddle volumes (headers, end records).
  // When it does not fit, a new volume is started; with FailOnSpan nothing
  // is written then and the result is False, else the block goes there.
  bool WriteUnspanned(const void* Buffer, Integer Count, bool FailOnSpan);
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Integer Read(void* Buffer, Integer Count) override;
  // Hands the current volume's stream to the caller.
  TStream* ReleaseStream();

  Integer CurrentImage() const { return FCurrentImage; }
  Int64 ImageSize() const { return FImageSize; }
  Int64 Threshold() const { return FThreshold; }
  TAbRequestDiskEvent OnRequestBlankDisk;

 private:
  void NewImage();

  Integer FCurrentImage = 0;
  Int64 FImageSize = 0;
  TStream* FStream = nullptr;
  Int64 FThreshold = 0;
};

// A read stream over the set whose last volume (owned from now on) is open,
// with its image and disk requests routed to the archive.
TAbSpanReadStream* AbOpenSpanReadStream(TAbZipArchive* Archive, TStream* LastVolume, Integer Image);
