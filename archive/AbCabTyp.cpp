#include "AbCabTyp.h"

#include <cstring>
#include <new>

#ifdef _WIN32
#include "AbFciFdi.h"
#endif

namespace {
#ifdef _WIN32
// The stream callbacks of the cabinet library. A handle is a stream object;
// nothing may be thrown back through the library.
void* FXI_GetMem(Cardinal cb) { return cb == 0 ? nullptr : new (std::nothrow) Byte[cb]; }
void FXI_FreeMem(void* pv) { delete[] static_cast<Byte*>(pv); }

NativeInt FDI_FileOpen(char* pszFile, Integer, Integer) {
  try {
    return NativeInt(New<TFileStream>(String(pszFile, pszFile + std::strlen(pszFile)),
                                      Word(fmOpenRead | fmShareDenyWrite)));
  } catch (...) {
    return -1;
  }
}

Cardinal FDI_FileRead(NativeInt hf, void* pv, Cardinal cb) {
  try {
    return Cardinal(reinterpret_cast<TStream*>(hf)->Read(pv, Integer(cb)));
  } catch (...) {
    return Cardinal(-1);
  }
}

Cardinal FDI_FileWrite(NativeInt hf, void* pv, Cardinal cb) {
  try {
    return Cardinal(reinterpret_cast<TStream*>(hf)->Write(pv, Integer(cb)));
  } catch (...) {
    return Cardinal(-1);
  }
}

Integer FDI_FileClose(NativeInt hf) {
  try {
    reinterpret_cast<TStream*>(hf)->Free();
    return 0;
  } catch (...) {
    return -1;
  }
}

LongInt FDI_FileSeek(NativeInt hf, LongInt dist, Integer seektype) {
  try {
    return LongInt(reinterpret_cast<TStream*>(hf)->Seek(dist, TSeekOrigin(seektype)));
  } catch (...) {
    return -1;
  }
}
#else
// The fixed part of the cabinet header (CFHEADER).
constexpr Integer CabHeaderSize = 36;
constexpr Byte CabSignature[4] = {'M', 'S', 'C', 'F'};
constexpr Byte CabVersionMinor = 3;
constexpr Byte CabVersionMajor = 1;

Cardinal Get32(const Byte* P) { return Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 | Cardinal(P[3]) << 24; }
#endif
}  // namespace

#ifdef _WIN32
TAbArchiveType VerifyCab(TStream* Strm) {
  TERF Error{};
  HFDI Context = FDICreate(FXI_GetMem, FXI_FreeMem, FDI_FileOpen, FDI_FileRead, FDI_FileWrite, FDI_FileClose,
                           FDI_FileSeek, cpuUnknown, &Error);
  if (!Context) return atUnknown;
  TAbArchiveType Result = atUnknown;
  const Int64 Saved = Strm->Position();
  try {
    TFDICabinetInfo Info{};
    // The caller's stream itself is the file the library reads, from its
    // start whatever position the caller left it at.
    Strm->SetPosition(0);
    if (FDIIsCabinet(Context, NativeInt(Strm), &Info)) Result = atCab;
    Strm->SetPosition(Saved);
  } catch (...) {
    Strm->SetPosition(Saved);
    FDIDestroy(Context);
    throw;
  }
  FDIDestroy(Context);
  return Result;
}
#else
TAbArchiveType VerifyCab(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  Byte H[CabHeaderSize];
  bool Cab = false;
  try {
    Strm->Seek(0, soBeginning);
    if (Strm->Read(H, CabHeaderSize) == CabHeaderSize) {
      const Cardinal CabinetSize = Get32(H + 8);
      const Cardinal FirstFile = Get32(H + 16);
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
#endif
