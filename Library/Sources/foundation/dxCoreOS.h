// The system calls of the core runtime and the parallel-work layer, one
// implementation per platform (dxCoreOSWin.cpp, dxCoreOSPosix.cpp).
#pragma once

#include "Framework.h"

namespace dxos {

struct TVersion {
  Integer Platform;
  Integer Major;
  Integer Minor;
};
// The run time's version values (what the system reports to this program).
TVersion GetVersion();
// Whether the system is 64-bit Windows: always for a 64-bit process, else
// what IsWow64Process says (False when it is missing or fails).
bool Is64BitWindows();

// GetStringTypeW for the info types other than CT_CTYPE1; false when unsupported.
bool QueryStringType(Cardinal AInfoType, const WideChar* ASrc, Integer ACount, Word* ACharType);
// GetLocaleInfoW; false when the call fails.
bool QueryLocaleInfo(Cardinal ALocale, Cardinal ALocaleType, String& AValue);

// The system thread pool. QueueUserWorkItem is looked up at run time; nil
// when the system has none.
#ifdef _WIN32
#define DX_WINAPI __stdcall
#else
#define DX_WINAPI
#endif
using TThreadStartRoutine = unsigned long(DX_WINAPI*)(void* AParameter);
using TQueueUserWorkItemProc = int(DX_WINAPI*)(TThreadStartRoutine AFunction, void* AContext,
                                               unsigned long AFlags);
TQueueUserWorkItemProc FindQueueUserWorkItem();
// Gives the processor to another ready thread (SwitchToThread, or a zero
// sleep when none was ready).
void YieldThread();

}  // namespace dxos
