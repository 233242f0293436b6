#pragma once
// The heap the codec library's C decoders allocate their models from.
#include <cstdlib>

#include <lzma-sdk/7zTypes.h>

namespace AbSzAlloc {
inline void* Alloc(ISzAllocPtr, size_t Size) { return std::malloc(Size); }
inline void Free(ISzAllocPtr, void* Address) { std::free(Address); }
inline const ISzAlloc Heap = {&Alloc, &Free};
}  // namespace AbSzAlloc
