// A source that reads bytes held elsewhere as a file does: no memory
// stream, so the inflater reads it through its input buffer.
#pragma once

#include <algorithm>
#include <cstring>

#include "Framework.h"

namespace abtest {

class TPlainSource : public TStream {
  NV_CLASS(TPlainSource, TStream)
 public:
  void Create(const Byte* aData, Int64 aSize) {
    inherited::Create();
    FData = aData;
    FSize = aSize;
  }
  Integer Read(void* Buffer, Integer Count) override {
    const Integer N = Integer(std::clamp<Int64>(FSize - FPos, 0, Count));
    if (N > 0) std::memcpy(Buffer, FData + FPos, size_t(N));
    FPos += N;
    return N;
  }
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : FSize) + Offset;
    return FPos;
  }
  Int64 GetSize() override { return FSize; }

 private:
  const Byte* FData = nullptr;
  Int64 FSize = 0;
  Int64 FPos = 0;
};

// The same, but a seek past the end fails and leaves the source where it
// was, as a file's does past what its file system can hold.
class TFileLikeSource : public TPlainSource {
  NV_CLASS(TFileLikeSource, TPlainSource)
 public:
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    const Int64 Here = inherited::Seek(0, soCurrent), End = GetSize();
    const Int64 To = (Origin == soBeginning ? 0 : Origin == soCurrent ? Here : End) + Offset;
    if (To > End) return -1;
    return inherited::Seek(To, soBeginning);
  }
};

}  // namespace abtest
