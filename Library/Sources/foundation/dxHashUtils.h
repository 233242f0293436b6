// Hashes over raw bytes.
#pragma once

#include "Framework.h"

// The standard reflected CRC-32 (polynomial 0xEDB88320, initial value and
// final complement 0xFFFFFFFF); a count of 0 or less gives 0.
Cardinal dxCRC32(const void* AData, Integer ACount);
