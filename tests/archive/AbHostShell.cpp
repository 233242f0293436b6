/*
 * Turns library paths into host paths and runs scripts in the host's shell, success being exit
 * status 0. In the Windows build both need a function that Wine's kernel32 exports; without it
 * HostPath is empty and HostShell returns false before starting a process.
 */
#include "AbHostShell.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <cstdlib>

#include "AbSandbox.h"
#include "AbUtils.h"

namespace abtest {

#ifdef _WIN32
std::string HostPath(const String& Path) {
  using TUnixName = char*(CDECL*)(LPCWSTR);
  const auto UnixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!UnixName) return std::string();
  char* Name = UnixName(reinterpret_cast<LPCWSTR>(Path.c_str()));
  if (!Name) return std::string();
  std::string Result = Name;
  // The name comes from the process heap and is the caller's to free.
  HeapFree(GetProcessHeap(), 0, Name);
  return Result;
}

// Wine does not wait for a host program itself, so the script leaves its
// status in a file of its own and that file's appearance is waited for.
bool HostShell(const std::string& Script) {
  static std::atomic<int> Counter{0};
  const String Marker = AbGetTempDirectory() + u"hostshell-" + IntToStr(Int64(GetCurrentProcessId())) + u"-" +
                        IntToStr(Int64(++Counter)) + u".done";
  const std::string Done = HostPath(Marker);
  std::wstring Command = L"Z:\\bin\\sh -c \"";
  // The subshell keeps an exit in Script from skipping the status; the rename makes the marker
  // appear only once its content is complete.
  for (char C : "(" + Script + ") >/dev/null 2>&1; echo $? > '" + Done + ".new' && mv '" + Done + ".new' '" + Done +
                    "'")
    Command += wchar_t(C);
  Command += L"\"";
  STARTUPINFOW Si = {};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi;
  if (Done.empty() || !CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi))
    return false;
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  for (int Waited = 0; !Exists(Marker); ++Waited) {
    if (Waited > 60000) return false;  // a minute: the host shell is not coming
    Sleep(1);
  }
  const std::string Status = ReadText(Marker);
  DeleteFileW(reinterpret_cast<LPCWSTR>(Marker.c_str()));
  // The file holds the status and a newline, "0\n" for success; no other exit status starts with
  // 0.
  return Status.rfind("0", 0) == 0;
}
#else
std::string HostPath(const String& Path) {
  std::string S = UTF8Encode(Path);
  for (char& C : S)
    if (C == '\\') C = '/';
  return S;
}

bool HostShell(const std::string& Script) { return std::system(("(" + Script + ") >/dev/null 2>&1").c_str()) == 0; }
#endif

}  // namespace abtest
