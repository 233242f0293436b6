// Cabinet recognition elsewhere: the cabinet file header is read directly.
#include "AbCabTyp.h"

#include <cstring>

#include "ByteOrder.h"

namespace {
// The fixed part of the cabinet header (CFHEADER).
constexpr Integer CabHeaderSize = 36;
constexpr Byte CabSignature[4] = {'M', 'S', 'C', 'F'};
constexpr Byte CabVersionMinor = 3;
constexpr Byte CabVersionMajor = 1;
}  // namespace

TAbArchiveType VerifyCab(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  Byte H[CabHeaderSize];
  bool Cab = false;
  try {
    Strm->Seek(0, soBeginning);
    if (Strm->Read(H, CabHeaderSize) == CabHeaderSize) {
      const Cardinal CabinetSize = GetLE32(H + 8);
      const Cardinal FirstFile = GetLE32(H + 16);
      // The signature, the one format version there is, and a file table
      // that starts past the header and inside the cabinet.
      Cab = std::memcmp(H, CabSignature, 4) == 0 && H[24] == CabVersionMinor && H[25] == CabVersionMajor &&
            CabinetSize >= Cardinal(CabHeaderSize) && FirstFile >= Cardinal(CabHeaderSize) &&
            FirstFile < CabinetSize;
    }
  } catch (const EStreamError&) {
    Cab = false;
  }
  Strm->Seek(Saved, soBeginning);
  return Cab ? atCab : atUnknown;
}
