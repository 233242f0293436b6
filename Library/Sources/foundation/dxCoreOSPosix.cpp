// Native side of the core runtime's system calls. The native build behaves
// as the newest 64-bit Windows the library knows, and its thread pool is a
// detached thread per work item, so the parallel paths run here too.
#include "dxCoreOS.h"

#include <cerrno>
#include <system_error>
#include <thread>

namespace dxos {

TVersion GetVersion() { return TVersion{2, 10, 0}; }

bool Is64BitWindows() { return sizeof(void*) == 8; }

bool QueryStringType(Cardinal, const WideChar*, Integer, Word*) { return false; }

bool QueryLocaleInfo(Cardinal, Cardinal ALocaleType, String& AValue) {
  constexpr Cardinal LOCALE_NOUSEROVERRIDE = 0x80000000;
  return Locale().LocaleInfo(ALocaleType & ~LOCALE_NOUSEROVERRIDE, AValue);
}

Cardinal GetThreadLocale() { return 0x400; }

Integer QueryCalendarInfo(Cardinal, Cardinal, Cardinal, WideChar*, Integer, Cardinal*) { return 0; }

Integer QueryDateFormat(Cardinal, Cardinal, Word, Word, Word, Word, const String*, Integer, String& AResult) {
  AResult.clear();
  return 0;
}

namespace {
int QueueUserWorkItem(TThreadStartRoutine AFunction, void* AContext, unsigned long) {
  try {
    std::thread([AFunction, AContext] { AFunction(AContext); }).detach();
    return 1;
  } catch (const std::system_error& E) {
    errno = E.code().value();
    return 0;
  }
}
}  // namespace

TQueueUserWorkItemProc FindQueueUserWorkItem() { return &QueueUserWorkItem; }

void YieldThread() { std::this_thread::yield(); }

}  // namespace dxos
