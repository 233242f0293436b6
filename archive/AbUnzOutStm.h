// The two streams around one zip entry's extraction: a read-only window on
// the archive stream that ends with the entry's compressed data, and the
// write-only pass-through that checksums the decoded bytes, reports the
// entry's progress and keeps the output within the entry's size.
#pragma once

#include "AbArcTyp.h"

class TAbUnzipSubsetStream : public TStream {
  NV_CLASS(TAbUnzipSubsetStream, TStream)
 public:
  // The window starts at aStream's current position.
  void Create(TStream* aStream, Int64 aStreamSize);
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Clamped to the window; the result is relative to its start. The base
  // stream follows at the next read, so a stream that reads on across
  // volumes but cannot seek back serves as long as nothing is read again.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;

 private:
  TStream* FStream = nullptr;  // not owned
  Int64 FStartPos = 0;
  Int64 FCurPos = 0;
  Int64 FEndPos = 0;
  Int64 FBasePos = 0;  // where the base stream stands
};

class TAbUnzipOutputStream : public TStream {
  NV_CLASS(TAbUnzipOutputStream, TStream)
 public:
  void Create(TStream* aStream);
  Integer Read(void* Buffer, Integer Count) override;
  // Bytes past UncompressedSize are corrupt data and raise EAbZipBadCRC; a
  // destination that takes less than it is given raises EWriteError.
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;

  Cardinal CRC32() const { return ~FCRC32; }
  Int64 BytesWritten() const { return FBytesWritten; }
  Int64 UncompressedSize() const { return FUncompressedSize; }
  void SetUncompressedSize(Int64 V) { FUncompressedSize = V; }
  TAbProgressEvent OnProgress;

 private:
  TStream* FStream = nullptr;  // not owned
  Int64 FBytesWritten = 0;
  Cardinal FCRC32 = 0xFFFFFFFF;
  Byte FCurrentProgress = 0;
  Int64 FUncompressedSize = 0;
};
