/*
 * Opens an existing file for reading and keeps it open until the object is destroyed. FHandle is
 * -1 after a failed open on either system, so callers check Ok before Read.
 */
#include "AbHeldFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "AbSandbox.h"

namespace abtest {

THolder::THolder(const String& Path, bool ShareDelete) {
#ifdef _WIN32
  const DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | (ShareDelete ? FILE_SHARE_DELETE : 0);
  const HANDLE H =
      CreateFileW(reinterpret_cast<LPCWSTR>(Path.c_str()), GENERIC_READ, Share, nullptr, OPEN_EXISTING, 0, nullptr);
  FHandle = H == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(H);
#else
  (void)ShareDelete;  // nothing here stops a rename
  FHandle = open(Native(Path).c_str(), O_RDONLY);
#endif
}

THolder::~THolder() {
  if (!Ok()) return;
#ifdef _WIN32
  CloseHandle(reinterpret_cast<HANDLE>(FHandle));
#else
  close(int(FHandle));
#endif
}

bool THolder::Ok() const { return FHandle != -1; }

std::string THolder::Read() const {
  char Buf[64];
#ifdef _WIN32
  DWORD N = 0;
  const HANDLE H = reinterpret_cast<HANDLE>(FHandle);
  // ReadFile moves the file pointer, so without this rewind a second Read would go on where the
  // last one ended.
  SetFilePointer(H, 0, nullptr, FILE_BEGIN);
  ReadFile(H, Buf, sizeof Buf, &N, nullptr);
  return std::string(Buf, N);
#else
  const ssize_t N = pread(int(FHandle), Buf, sizeof Buf, 0);
  // A failed pread returns -1, which becomes an empty string here.
  return std::string(Buf, N > 0 ? size_t(N) : 0);
#endif
}

}  // namespace abtest
