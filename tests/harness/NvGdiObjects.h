// The live GDI objects of the test process, for leak checks under Wine.
#pragma once

#include <windows.h>

namespace nv::test {

// Wine answers GetGuiResources with 0: then the live entries of the
// process's GDI handle table (PEB + 0xF8, 24-byte entries, type byte at 14)
// that are not stock objects.
inline int GdiObjectCount() {
  if (DWORD N = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return int(N);
  // The PEB's address from the thread block, read directly: g++ 12 at -O2
  // and above takes the intrinsic's memory operand at the small constant
  // offset for an access outside an empty array (-Warray-bounds).
  const unsigned char* Peb;
  __asm__("movq %%gs:0x60, %0" : "=r"(Peb));
  auto* Table = *reinterpret_cast<const unsigned char* const*>(Peb + 0xF8);
  if (!Table) return -1;
  int N = 0;
  for (int I = 0; I < 16384; ++I) {
    const unsigned char* E = Table + 24 * I;
    if (E[14] != 0 && !(E[12] & 0x80)) ++N;
  }
  return N;
}

}  // namespace nv::test
