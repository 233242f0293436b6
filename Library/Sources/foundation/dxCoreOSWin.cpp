// Windows side of the core runtime's system calls.
#include "dxCoreOS.h"

#include <windows.h>

namespace dxos {

TVersion GetVersion() {
  // GetVersionExW fails unless the structure's size is set first. On failure the version comes
  // back as 0.0 on the NT platform.
  OSVERSIONINFOW Info{};
  Info.dwOSVersionInfoSize = sizeof(Info);
  // The run time's values: what the system reports to this program, which
  // follows the compatibility its manifest declares.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&Info)) return TVersion{VER_PLATFORM_WIN32_NT, 0, 0};
#pragma GCC diagnostic pop
  return TVersion{Integer(Info.dwPlatformId), Integer(Info.dwMajorVersion), Integer(Info.dwMinorVersion)};
}

// A 64-bit build can only run on 64-bit Windows, so it answers without a call. A 32-bit build asks
// whether it runs under WOW64, which exists only on 64-bit systems.
bool Is64BitWindows() {
  if constexpr (sizeof(void*) == 8) return true;
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto Proc = reinterpret_cast<TIsWow64Process>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
  BOOL Wow64 = FALSE;
  // A missing entry point or a failed call counts as 32-bit Windows.
  return Proc && Proc(GetCurrentProcess(), &Wow64) && Wow64;
}

// ACharType needs room for one Word per character of ASrc.
bool QueryStringType(Cardinal AInfoType, const WideChar* ASrc, Integer ACount, Word* ACharType) {
  return GetStringTypeW(AInfoType, reinterpret_cast<LPCWCH>(ASrc), ACount, ACharType) != 0;
}

bool QueryLocaleInfo(Cardinal ALocale, Cardinal ALocaleType, String& AValue) {
  // The first call only asks for the length, which includes the terminating null: a
  // three-character value gives 4, and the last step drops that null again. AValue keeps its old
  // content on failure.
  int Len = GetLocaleInfoW(ALocale, ALocaleType, nullptr, 0);
  if (Len <= 0) return false;
  std::wstring Buf(size_t(Len), L'\0');
  Len = GetLocaleInfoW(ALocale, ALocaleType, Buf.data(), Len);
  if (Len <= 0) return false;
  AValue.assign(Buf.begin(), Buf.begin() + (Len - 1));
  return true;
}

Cardinal GetThreadLocale() { return ::GetThreadLocale(); }

// Answers 0 when the system lacks the function or the call fails.
Integer QueryCalendarInfo(Cardinal ALocale, Cardinal ACalendar, Cardinal ACalType, WideChar* ACalData,
                          Integer ACount, Cardinal* AValue) {
  using TGetCalendarInfoW = int(WINAPI*)(LCID, CALID, CALTYPE, LPWSTR, int, LPDWORD);
  HMODULE Kernel = GetModuleHandleW(L"kernel32.dll");
  if (!Kernel) return 0;
  auto Proc = reinterpret_cast<TGetCalendarInfoW>(
      reinterpret_cast<void*>(GetProcAddress(Kernel, "GetCalendarInfoW")));
  if (!Proc) return 0;
  DWORD Value = 0;
  int R = Proc(ALocale, ACalendar, ACalType, reinterpret_cast<LPWSTR>(ACalData), ACount, AValue ? &Value : nullptr);
  // Value starts at 0 and is copied back whatever R says, so callers must test the result before
  // using it.
  if (AValue) *AValue = Value;
  return R;
}

// ABufferSize counts the terminating null too, as does the result: a ten-character date needs 11
// and returns 11. A buffer that is too small gives 0 and an empty AResult.
Integer QueryDateFormat(Cardinal ALocale, Cardinal AFlags, Word AYear, Word AMonth, Word ADay,
                        Word ADayOfWeek, const String* AFormat, Integer ABufferSize, String& AResult) {
  AResult.clear();
  if (ABufferSize <= 0) return 0;
  SYSTEMTIME Time{};
  Time.wYear = AYear;
  Time.wMonth = AMonth;
  Time.wDay = ADay;
  Time.wDayOfWeek = ADayOfWeek;
  std::wstring Format;
  if (AFormat) Format.assign(AFormat->begin(), AFormat->end());
  std::wstring Buf(size_t(ABufferSize), L'\0');
  int N = GetDateFormatW(ALocale, AFlags, &Time, AFormat ? Format.c_str() : nullptr, Buf.data(), ABufferSize);
  if (N > 0) AResult.assign(Buf.begin(), Buf.begin() + (N - 1));
  return N;
}

// Nil when kernel32 does not export the function.
TQueueUserWorkItemProc FindQueueUserWorkItem() {
  return reinterpret_cast<TQueueUserWorkItemProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueueUserWorkItem")));
}

void YieldThread() {
  // SwitchToThread answers zero when no other thread was ready to run on this processor; the
  // zero-length sleep then gives up the rest of the time slice instead.
  if (!SwitchToThread()) SleepEx(0, FALSE);
}

}  // namespace dxos
