// The streams around one zip entry's extraction: a read-only window on
// the archive stream that ends with the entry's compressed data, the
// write-only pass-through that checksums the decoded bytes, reports the
// entry's progress and keeps the output within the entry's size, and the
// buffer the archive stream is read through.
#pragma once

#include <vector>

#include "AbArcTyp.h"

// Reads another stream through one buffer with a position of its own, so
// that small records that follow each other (local headers, the data of
// small entries, directory records) cost no system call each. Reads of at
// least a buffer's size go straight to the base stream.
class TAbBufferedReadStream : public TStream {
  NV_CLASS(TAbBufferedReadStream, TStream)
 public:
#ifdef NV_SMALL_BUFFERS
  static constexpr Integer DefaultBufferSize = 61, MinBufferSize = 61;
#else
  static constexpr Integer DefaultBufferSize = 256 * 1024, MinBufferSize = 512;
#endif
  // Starts at aStream's current position.
  void Create(TStream* aStream, Integer aBufferSize = DefaultBufferSize);
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  TStream* Base() const { return FStream; }
  // Someone else may have moved the base stream: the next base read seeks.
  void ForgetBasePosition() { FBasePos = -1; }

 private:
  Integer ReadBase(void* Buffer, Integer Count);
  TStream* FStream = nullptr;  // not owned
  std::vector<Byte> FBuffer;
  Int64 FBufStart = 0;  // base position of FBuffer[0]
  Integer FBufLen = 0;
  Int64 FPos = 0;
  Int64 FBasePos = -1;  // where the base stream stands, -1 unknown
};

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
