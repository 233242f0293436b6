/*
 * Keeps the newest part of an output stream in a row of equal chunks, so that recent bytes can be
 * read back while older ones go to the destination. Writes append to the last chunk; when it
 * fills, the window slides by one chunk and the oldest is written out. Seeks and reads work only
 * inside the window, and what it still holds reaches the destination on Flush, which Destroy also
 * calls.
 */
#include "AbSWStm.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr Integer MaxTransfer = 32768;
}

void TabSlidingWindowStream::Create(TStream* aStream) {
  inherited::Create();
  bsStream = aStream;
  bsStream->SetPosition(0);
  for (auto& Chunk : bsChunks) Chunk = std::make_unique<Byte[]>(ChunkSize);
}

void TabSlidingWindowStream::Destroy() {
  // Without its chunks, a partly created object has nothing to flush.
  if (bsChunks[0]) Flush();
  inherited::Destroy();
}

void TabSlidingWindowStream::bsSetPos(Int64 Pos) {
  bsPosInBuffer = Integer(Pos - bsBufferStart);
  bsCurChunk = bsPosInBuffer / ChunkSize;
  bsPosInChunk = bsPosInBuffer % ChunkSize;
}

Integer TabSlidingWindowStream::Read(void* Buffer, Integer Count) {
  const Int64 Pos = bsBufferStart + bsPosInBuffer;
  // At the end of the data this gives 0. With 40000 bytes left, a request for 100000 returns 32768
  // and the next one 7232, so callers must loop.
  Count = Integer(std::clamp<Int64>(std::min<Int64>(Count, bsSize - Pos), 0, MaxTransfer));
  auto* Dest = static_cast<Byte*>(Buffer);
  Integer Chunk = bsCurChunk, InChunk = bsPosInChunk, Left = Count;
  while (Left > 0) {
    const Integer N = std::min(Left, ChunkSize - InChunk);
    std::memcpy(Dest, bsChunks[Chunk].get() + InChunk, size_t(N));
    Dest += N;
    Left -= N;
    ++Chunk;
    InChunk = 0;
  }
  // A stream whose reads do not advance would make every copy loop repeat
  // the same bytes.
  bsSetPos(Pos + Count);
  return Count;
}

Integer TabSlidingWindowStream::Write(const void* Buffer, Integer Count) {
  if (bsBufferStart + bsPosInBuffer != bsSize)
    throw Exception(u"TabSlidingWindowStream.Write: Not at end of stream");
  Count = std::clamp(Count, 0, MaxTransfer);
  auto* Src = static_cast<const Byte*>(Buffer);
  Integer Left = Count;
  while (Left > 0) {
    const Integer N = std::min(Left, ChunkSize - bsLastPos);
    std::memcpy(bsChunks[abSWChunkCount - 1].get() + bsLastPos, Src, size_t(N));
    bsDirty = true;
    Src += N;
    Left -= N;
    bsLastPos += N;
    bsSize += N;
    // Sliding as soon as the chunk is full keeps N above zero on the next pass.
    if (bsLastPos == ChunkSize) bsSlide();
  }
  bsSetPos(bsSize);
  return Count;
}

// Chunk 0 leaves the window for the destination; its buffer becomes the new
// empty chunk 4.
void TabSlidingWindowStream::bsSlide() {
  // A negative start means chunk 0 lies before the stream's first byte and holds no data.
  if (bsBufferStart >= 0) bsWriteChunk(0);
  // Only the pointers move; no chunk contents are copied.
  std::rotate(std::begin(bsChunks), std::begin(bsChunks) + 1, std::end(bsChunks));
  bsBufferStart += ChunkSize;
  bsLastPos = 0;
}

void TabSlidingWindowStream::bsWriteChunk(Integer Index) {
  const Int64 Pos = bsBufferStart + Int64(ChunkSize) * Index;
  if (bsStream->Seek(Pos, soBeginning) != Pos)
    throw Exception(u"TabSlidingWindowStream.bsWriteChunk: seek failed");
  // Only the last chunk can be partly filled.
  const Integer Count = Index == abSWChunkCount - 1 ? bsLastPos : ChunkSize;
  if (bsStream->Write(bsChunks[Index].get(), Count) != Count)
    throw Exception(u"TabSlidingWindowStream.bsWriteChunk: write failed");
}

void TabSlidingWindowStream::Flush() {
  if (!bsDirty) return;
  for (Integer I = 0; I < abSWChunkCount; ++I) {
    // An empty chunk 4 (the data ended on a chunk boundary) adds nothing.
    if (I == abSWChunkCount - 1 && bsLastPos == 0) break;
    if (bsBufferStart + Int64(ChunkSize) * I >= 0) bsWriteChunk(I);
  }
  // Cleared last, so a write that throws leaves the data marked for another Flush.
  bsDirty = false;
}

Int64 TabSlidingWindowStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 Pos;
  switch (Origin) {
    case soBeginning: Pos = Offset; break;
    case soCurrent: Pos = bsBufferStart + bsPosInBuffer + Offset; break;
    case soEnd: Pos = bsSize + Offset; break;
    default: throw Exception(u"TabSlidingWindowStream.Seek: invalid origin");
  }
  // The end itself is allowed, as Write accepts no other position.
  if (Pos < bsBufferStart || Pos > bsSize) throw Exception(u"TabSlidingWindowStream.Seek: invalid new position");
  bsSetPos(Pos);
  return Pos;
}
