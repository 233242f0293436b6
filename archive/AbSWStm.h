// A write-at-the-end stream that keeps the last 32 KiB and more of what was
// written in memory, so that it can be read back without touching the real
// destination, which receives the data in 8 KiB chunks as they leave the
// window. The destination is written from position 0.
#pragma once

#include <memory>

#include "Framework.h"

inline constexpr Integer abSWChunkCount = 5;

class TabSlidingWindowStream : public TStream {
  NV_CLASS(TabSlidingWindowStream, TStream)
 public:
  static constexpr Integer ChunkSize = 8192;

  // Also sets aStream's position to 0.
  void Create(TStream* aStream);
  // Flushes when something was written since the last flush.
  void Destroy() override;
  // At most 32 KiB from the current position, never past the end; the
  // position moves past what was read.
  Integer Read(void* Buffer, Integer Count) override;
  // Only at the end of the stream; takes at most 32 KiB per call and
  // returns how many bytes it took.
  Integer Write(const void* Buffer, Integer Count) override;
  // The target must lie inside the window: from the first byte still held
  // to the end.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // Writes every held chunk that lies at a non-negative position.
  void Flush();

 private:
  void bsSlide();
  void bsWriteChunk(Integer Index);
  void bsSetPos(Int64 Pos);

  // Chunk 4 is being filled; chunks 0 to 3 hold the 32 KiB before it.
  std::unique_ptr<Byte[]> bsChunks[abSWChunkCount];
  Int64 bsBufferStart = -4 * ChunkSize;  // stream position of chunk 0's first byte
  Integer bsLastPos = 0;                 // bytes filled in chunk 4
  Integer bsCurChunk = 4;
  Integer bsPosInChunk = 0;
  Integer bsPosInBuffer = 4 * ChunkSize;  // position relative to bsBufferStart
  Int64 bsSize = 0;
  bool bsDirty = false;
  TStream* bsStream = nullptr;  // not owned
};
