// Code-page tables and the OS boundary of the portable core.
#pragma once

namespace nv::os {
// The upper half (bytes 0x80-0xFF) of a known single-byte code page
// (437, 850, 857, 1252, 1254), or nil. Bytes below 0x80 are ASCII.
const char16_t* SingleByteTable(unsigned CodePage);
}  // namespace nv::os
