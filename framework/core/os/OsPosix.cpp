// POSIX side of the OS boundary: files, errors, clock. Names use '\' in the
// framework and '/' on disk.
#include "os/Os.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
// The name is encoded to UTF-8 first and patched bytewise after. This cannot damage a character,
// since every byte of a multi-byte UTF-8 sequence is 0x80 or above and '\' is 0x5C.
std::string NativePath(const String& Name) {
  std::string P = UTF8Encode(Name);
  for (auto& C : P)
    if (C == '\\') C = '/';
  return P;
}
THandle FromFd(int Fd) { return Fd < 0 ? InvalidFileHandle : THandle(Fd); }
// The invalid handle turns back into -1, so a system call given it fails with EBADF instead of
// reaching some open descriptor.
int ToFd(THandle H) { return H == InvalidFileHandle ? -1 : int(H); }
}  // namespace

namespace nv::os {
std::unique_ptr<ILocaleServices> SystemLocale() { return nullptr; }
bool BytesToUnicode(Cardinal, const AnsiString&, String&) { return false; }
bool UnicodeToBytes(Cardinal, const String&, AnsiString&, bool*) { return false; }

void SystemBeep() {}

String DriveCurrentDir(const String&) { return String(); }

bool LoadProgramString(Integer, String&) { return false; }

// The heap grows a large block where it lies (its pages are moved, not
// copied) and keeps smaller ones for reuse: no address space is reserved.
void* ReserveMemory(size_t) { return nullptr; }
// ReserveMemory yields no block here, so there is never one to commit.
bool CommitMemory(void*, size_t, size_t) { return false; }
void DecommitMemory(void*, size_t, size_t) {}
void ReleaseMemory(void*, size_t) {}

TDateTime LocalNow() {
  timeval Tv;
  gettimeofday(&Tv, nullptr);
  time_t Secs = Tv.tv_sec;
  tm Local;
  localtime_r(&Secs, &Local);
  TDateTime D;
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 stand for March 2024.
  TryEncodeDate(Word(Local.tm_year + 1900), Word(Local.tm_mon + 1), Word(Local.tm_mday), D);
  // tm_sec can be 60 in a leap second, which is held at 59; microseconds are cut to whole
  // milliseconds, 999999 giving 999.
  TDateTime T = EncodeTime(Word(Local.tm_hour), Word(Local.tm_min), Word(std::min(Local.tm_sec, 59)),
                           Word(Tv.tv_usec / 1000));
  return D + T;
}
}  // namespace nv::os

// errno keeps the last failure only, so read it before another call can overwrite it.
Cardinal GetLastOSError() { return Cardinal(errno); }
String SysErrorMessage(Cardinal ErrorCode) { return UTF8ToString(std::strerror(int(ErrorCode))); }

THandle FileOpen(const String& FileName, Word Mode) {
  // Only the low two bits of Mode choose the access; the other bits are ignored, and a value that
  // is neither write nor read-write opens for reading.
  int Flags = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  return FromFd(::open(NativePath(FileName).c_str(), Flags | O_CLOEXEC));
}

THandle FileCreate(const String& FileName, Word) {
  // An existing file is emptied. The umask of the process narrows the 0666 permissions.
  return FromFd(::open(NativePath(FileName).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

// Repeats short reads until Count bytes or the end of the file. An error after some data returns
// what arrived: 6 of 10 bytes and then a failure gives 6, and -1 comes only when nothing was read.
Integer FileRead(THandle Handle, void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  Integer Done = 0;
  while (Done < Count) {
    ssize_t N = ::read(ToFd(Handle), static_cast<char*>(Buffer) + Done, size_t(Count - Done));
    if (N < 0) {
      // A signal interrupted the call before any data moved, so it is simply repeated.
      if (errno == EINTR) continue;
      return Done ? Done : -1;
    }
    if (N == 0) break;
    Done += Integer(N);
  }
  return Done;
}

Integer FileWrite(THandle Handle, const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  Integer Done = 0;
  while (Done < Count) {
    // A write may take fewer bytes than asked, so the next one starts at Done.
    ssize_t N = ::write(ToFd(Handle), static_cast<const char*>(Buffer) + Done, size_t(Count - Done));
    if (N < 0) {
      if (errno == EINTR) continue;
      return Done ? Done : -1;
    }
    Done += Integer(N);
  }
  return Done;
}

Int64 FileSeek(THandle Handle, Int64 Offset, Integer Origin) {
  // Any Origin other than 1 or 2 counts from the start of the file.
  int Whence = Origin == 1 ? SEEK_CUR : Origin == 2 ? SEEK_END : SEEK_SET;
  off_t R = ::lseek(ToFd(Handle), off_t(Offset), Whence);
  return R < 0 ? -1 : Int64(R);
}

bool FileTruncate(THandle Handle, Int64 Size) { return ::ftruncate(ToFd(Handle), off_t(Size)) == 0; }
void FileClose(THandle Handle) {
  if (Handle != InvalidFileHandle) ::close(ToFd(Handle));
}

bool FileExists(const String& FileName) {
  struct stat St;
  // stat follows symbolic links, so a dangling link does not exist here.
  return ::stat(NativePath(FileName).c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat St;
  return ::stat(NativePath(Directory).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool CreateDir(const String& Dir) { return ::mkdir(NativePath(Dir).c_str(), 0777) == 0; }
bool RemoveDir(const String& Dir) { return ::rmdir(NativePath(Dir).c_str()) == 0; }
bool RemoveFile(const String& FileName) { return ::unlink(NativePath(FileName).c_str()) == 0; }
bool RenameFile(const String& OldName, const String& NewName) {
  // POSIX rename replaces an existing file at NewName.
  return ::rename(NativePath(OldName).c_str(), NativePath(NewName).c_str()) == 0;
}

bool ForceDirectories(const String& Dir) {
  String D = ExcludeTrailingPathDelimiter(Dir);
  if (D.empty()) return false;
  if (DirectoryExists(D)) return true;
  String Parent = ExtractFilePath(D);
  // Parents are made first, by recursion. The comparisons with D end it where cutting off the last
  // name no longer shortens the path.
  if (!Parent.empty() && Parent != D + PathDelim && ExcludeTrailingPathDelimiter(Parent) != D &&
      !ForceDirectories(Parent))
    return false;
  // The second test accepts a folder that something else created since the check above.
  return CreateDir(D) || DirectoryExists(D);
}

Int64 FileSizeByName(const String& FileName) {
  struct stat St;
  if (::stat(NativePath(FileName).c_str(), &St) != 0) return -1;
  return Int64(St.st_size);
}

String GetCurrentDir() {
  char Buf[4096];
  // Fails, giving an empty string, when the path and its terminator exceed the buffer.
  if (!::getcwd(Buf, sizeof Buf)) return String();
  return UTF8ToString(Buf);
}

String GetTempDir() {
  const char* T = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return IncludeTrailingPathDelimiter(UTF8ToString(T && *T ? T : "/tmp"));
}

String GetEnv(const String& Name) {
  const char* V = std::getenv(UTF8Encode(Name).c_str());
  // An unset variable and an empty one look alike to the caller.
  return V ? UTF8ToString(V) : String();
}
