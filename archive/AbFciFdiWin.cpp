/*
 * Binds the system cabinet library at run time and forwards three FDI calls to it. One shared
 * state holds the module handle and the entry points. Each forwarding function runs the loader
 * before it reads them, and a flag set last lets later calls skip the lock.
 */
#include "AbFciFdi.h"

#include "AbExcept.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace {
using TFDICreate = HFDI(__cdecl*)(TFNAlloc, TFNFree, TFNOpen, TFNRead, TFNWrite, TFNClose, TFNSeek, int, TERF*);
using TFDIIsCabinet = BOOL(__cdecl*)(HFDI, INT_PTR, TFDICabinetInfo*);
using TFDIDestroy = BOOL(__cdecl*)(HFDI);

// Bound once, also when two threads look at cabinets first at the same time.
// A lock rather than a once-flag: a failed load raises, and is tried again at
// the next call.
struct TCabinetDll {
  std::mutex Lock;
  // Atomic because it is read without the lock.
  std::atomic<bool> Loaded{false};
  HMODULE Handle = nullptr;
  TFDICreate FDICreate = nullptr;
  TFDIIsCabinet FDIIsCabinet = nullptr;
  FARPROC FDICopy = nullptr;
  TFDIDestroy FDIDestroy = nullptr;
  FARPROC FCICreate = nullptr;
  FARPROC FCIAddFile = nullptr;
  FARPROC FCIFlushCabinet = nullptr;
  FARPROC FCIFlushFolder = nullptr;
  FARPROC FCIDestroy = nullptr;
};

TCabinetDll& Dll() {
  // Built on the first call, so the lock exists whatever the order of static initialization.
  static TCabinetDll State;
  return State;
}

template <class T>
T Bind(HMODULE Module, const char* Name) {
  // A missing export stays null here and does not fail the load; the forwarding functions test for
  // it.
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}
}  // namespace

void LoadCabinetDLL() {
  TCabinetDll& D = Dll();
  if (D.Loaded) return;
  std::lock_guard<std::mutex> G(D.Lock);
  // Checked again because another thread may have finished the load while this one waited for the
  // lock.
  if (D.Loaded) return;
  D.Handle = LoadLibraryW(L"cabinet.dll");
  // The throw releases the lock and leaves Loaded false.
  if (!D.Handle) throw EAbNoCabinetDll();
  D.FDICreate = Bind<TFDICreate>(D.Handle, "FDICreate");
  D.FDIIsCabinet = Bind<TFDIIsCabinet>(D.Handle, "FDIIsCabinet");
  D.FDICopy = GetProcAddress(D.Handle, "FDICopy");
  D.FDIDestroy = Bind<TFDIDestroy>(D.Handle, "FDIDestroy");
  D.FCICreate = GetProcAddress(D.Handle, "FCICreate");
  D.FCIAddFile = GetProcAddress(D.Handle, "FCIAddFile");
  D.FCIFlushCabinet = GetProcAddress(D.Handle, "FCIFlushCabinet");
  D.FCIFlushFolder = GetProcAddress(D.Handle, "FCIFlushFolder");
  D.FCIDestroy = GetProcAddress(D.Handle, "FCIDestroy");
  D.Loaded = true;  // the entry points above are seen by whoever sees this
}

// Only reports the state; it never starts a load.
bool CabDLLLoaded() { return Dll().Loaded; }

HFDI FDICreate(TFNAlloc pfnalloc, TFNFree pfnfree, TFNOpen pfnopen, TFNRead pfnread, TFNWrite pfnwrite,
               TFNClose pfnclose, TFNSeek pfnseek, Integer cpuType, TERF* perf) {
  LoadCabinetDLL();
  if (!Dll().FDICreate) return nullptr;
  return Dll().FDICreate(pfnalloc, pfnfree, pfnopen, pfnread, pfnwrite, pfnclose, pfnseek, cpuType, perf);
}

bool FDIIsCabinet(HFDI hfdi, NativeInt hf, TFDICabinetInfo* pfdici) {
  LoadCabinetDLL();
  // The null test comes first, so a missing entry point is never called, and the BOOL result
  // becomes a plain bool.
  return Dll().FDIIsCabinet && Dll().FDIIsCabinet(hfdi, hf, pfdici);
}

bool FDIDestroy(HFDI hfdi) {
  LoadCabinetDLL();
  return Dll().FDIDestroy && Dll().FDIDestroy(hfdi);
}
