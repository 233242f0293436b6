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
// GetLocaleInfoW; false when the call fails. Natively the framework's fake
// locale answers the date and time items.
bool QueryLocaleInfo(Cardinal ALocale, Cardinal ALocaleType, String& AValue);
// The calling thread's locale (natively the user default, 0x400).
Cardinal GetThreadLocale();
// GetCalendarInfoW, looked up in kernel32 at run time; 0 when the module or
// the function is missing (always natively).
Integer QueryCalendarInfo(Cardinal ALocale, Cardinal ACalendar, Cardinal ACalType, WideChar* ACalData,
                          Integer ACount, Cardinal* AValue);
// GetDateFormatW of a Gregorian date (ADayOfWeek 0 = Sunday) with AFormat, or
// the locale's own format when AFormat is nil, into a buffer of ABufferSize
// characters: the characters written, terminating zero included, or 0 on
// failure (always natively, which has no date formatter).
Integer QueryDateFormat(Cardinal ALocale, Cardinal AFlags, Word AYear, Word AMonth, Word ADay,
                        Word ADayOfWeek, const String* AFormat, Integer ABufferSize, String& AResult);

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
