// A bounded sink: keeps the last bytes written in a ring and counts the
// rest. The archive types write an entry here when they only test it.
#pragma once

#include "Framework.h"

class TAbBitBucketStream : public TStream {
  NV_CLASS(TAbBitBucketStream, TStream)
 public:
  // Rings of 4,096, 8,192 or 32,768 bytes (any other size gives 32,768),
  // plus 1,024.
  void Create(Integer aBufSize);
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void ForceSize(Int64 aSize) { FSize = aSize; }

 private:
  std::vector<Byte> FBuffer;
  Integer FBufSize = 0;
  Integer FBufPosn = 0;
  Int64 FPosn = 0;
  Int64 FSize = 0;
  Integer FTail = 0;
};
