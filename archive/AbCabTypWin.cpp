// Cabinet recognition on Windows: the system's cabinet library decides.
#include "AbCabTyp.h"

#include <cstring>
#include <new>

#include "AbFciFdi.h"

namespace {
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
}  // namespace

TAbArchiveType VerifyCab(TStream* Strm) {
  TERF Error{};
  HFDI Context = FDICreate(FXI_GetMem, FXI_FreeMem, FDI_FileOpen, FDI_FileRead, FDI_FileWrite, FDI_FileClose,
                           FDI_FileSeek, cpuUnknown, &Error);
  if (!Context) return atUnknown;
  TFinally Destroy([Context] { FDIDestroy(Context); });
  TAbArchiveType Result = atUnknown;
  const Int64 Saved = Strm->Position();
  {
    TFinally Cleanup([&] { Strm->SetPosition(Saved); });
    TFDICabinetInfo Info{};
    // The caller's stream itself is the file the library reads, from its
    // start whatever position the caller left it at.
    Strm->SetPosition(0);
    if (FDIIsCabinet(Context, NativeInt(Strm), &Info)) Result = atCab;
  }
  return Result;
}
