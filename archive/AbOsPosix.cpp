// POSIX side of the OS layer: '\' paths become '/' UTF-8 paths here, code
// pages go through iconv.
#include "AbOs.h"

#include "AbOsPlatform.h"

#ifdef __linux__
#include <linux/openat2.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

std::string ToNative(const String& Path) {
  // Most names are ASCII: one byte each, made here.
  std::string Ascii(Path.size(), '\0');
  for (size_t I = 0; I < Path.size(); ++I) {
    const Char C = Path[I];
    if (C >= 0x80) {
      String P = Path;
      for (Char& D : P)
        if (D == u'\\') D = u'/';
      return UTF8Encode(P);
    }
    Ascii[I] = C == u'\\' ? '/' : char(C);
  }
  return Ascii;
}

String FromNative(const std::string& Path) {
  String P = UTF8ToString(Path);
  for (Char& C : P)
    if (C == u'/') C = u'\\';
  return P;
}

constexpr Integer faReadOnly = 0x01, faSysFile = 0x04, faDirectory = 0x10, faArchive = 0x20;

// Attributes of an lstat result; a link stands for its target, and a link to
// anything but a file is left out (so searches never loop).
bool AttrOf(const std::string& Native, Integer& Attr, Int64& Size) {
  struct stat St;
  if (lstat(Native.c_str(), &St) != 0) return false;
  if (S_ISLNK(St.st_mode) && (stat(Native.c_str(), &St) != 0 || !S_ISREG(St.st_mode))) return false;
  if (S_ISDIR(St.st_mode))
    Attr = faDirectory;
  else if (S_ISREG(St.st_mode))
    Attr = faArchive;
  else
    Attr = faSysFile;
  if (!(St.st_mode & S_IWUSR)) Attr |= faReadOnly;
  Size = S_ISREG(St.st_mode) ? Int64(St.st_size) : 0;
  return true;
}

Char Fold(Char C) { return C >= u'a' && C <= u'z' ? Char(C - 32) : C; }

// The system's mask rule: "*.*" is every name; matching ignores ASCII case.
bool MaskMatch(const String& Name, const String& Mask) {
  if (Mask == u"*.*" || Mask == u"*") return true;
  size_t S = 0, P = 0, Star = String::npos, Mark = 0;
  while (S < Name.size() || P < Mask.size()) {
    if (P < Mask.size() && Mask[P] == u'*') {
      Star = P++;
      Mark = S;
      continue;
    }
    if (P < Mask.size() && S < Name.size() && (Mask[P] == u'?' || Fold(Mask[P]) == Fold(Name[S]))) {
      ++S;
      ++P;
      continue;
    }
    if (Star == String::npos || Mark >= Name.size()) return false;
    S = ++Mark;
    P = Star + 1;
  }
  return true;
}

void SplitMask(const String& Mask, String& Folder, String& Name) {
  size_t Slash = Mask.find_last_of(u"\\/");
  Folder = Slash == String::npos ? String() : Mask.substr(0, Slash + 1);
  Name = Slash == String::npos ? Mask : Mask.substr(Slash + 1);
}

std::string CodePageName(Cardinal CodePage) {
  Cardinal CP = AbActualCodePage(CodePage);
  if (CP == CP_UTF8) return "UTF-8";
  return "CP" + std::to_string(CP);
}

// One iconv run; on a character it cannot convert, OnBad decides: it gets
// the input position and returns how many input bytes to skip after
// appending its own output.
template <class F>
bool IconvRun(iconv_t Cd, const char* In, size_t InLen, std::string& Out, F&& OnBad) {
  char Buf[1024];
  while (InLen > 0) {
    char* InP = const_cast<char*>(In);
    char* OutP = Buf;
    size_t OutLeft = sizeof Buf;
    size_t R = iconv(Cd, &InP, &InLen, &OutP, &OutLeft);
    Out.append(Buf, size_t(OutP - Buf));
    In = InP;
    if (R != size_t(-1)) break;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ && errno != EINVAL) return false;
    size_t Skip = std::min(OnBad(In, InLen, Out), InLen);
    In += Skip;
    InLen -= Skip;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

enum TDirection { drToUnicode, drFromUnicode, drFromUnicodeBestFit };

// Converters between code pages and UTF-16. Opening one costs far more than
// converting a name with it, so each thread keeps those it uses for the next
// names, and at its end hands them to the threads after it instead of
// closing them: closing the last converter of a code page unloads the
// system's module for it, which races, in the loader, with another thread
// loading one. A converter is the thread's own from the moment it takes it.
using TConverters = std::unordered_multimap<UInt64, iconv_t>;

UInt64 ConverterKey(Cardinal ActualCodePage, TDirection Direction) {
  return UInt64(ActualCodePage) << 2 | UInt64(Direction);
}

struct TSpareConverters {
  std::mutex Lock;
  TConverters Converters;  // kept for the process, never closed
};

TSpareConverters& SpareConverters() {
  static TSpareConverters& Spare = *new TSpareConverters;
  return Spare;
}

// The calling thread's converters.
TConverters& KeptConverters() {
  struct TKept {
    TConverters Converters;
    ~TKept() {
      TSpareConverters& Spare = SpareConverters();
      const std::lock_guard<std::mutex> Hold(Spare.Lock);
      Spare.Converters.merge(Converters);
    }
  };
  thread_local TKept Kept;
  return Kept.Converters;
}

// A converter between CodePage and UTF-16, in its initial state; iconv_t(-1)
// where the system has none.
iconv_t Converter(Cardinal CodePage, TDirection Direction) {
  TConverters& Kept = KeptConverters();
  const Cardinal CP = AbActualCodePage(CodePage);
  const UInt64 Key = ConverterKey(CP, Direction);
  if (const auto It = Kept.find(Key); It != Kept.end()) {
    if (It->second != iconv_t(-1)) iconv(It->second, nullptr, nullptr, nullptr, nullptr);
    return It->second;
  }
  iconv_t Cd = iconv_t(-1);
  bool Found = false;
  {
    TSpareConverters& Spare = SpareConverters();
    const std::lock_guard<std::mutex> Hold(Spare.Lock);
    if (const auto It = Spare.Converters.find(Key); It != Spare.Converters.end()) {
      Cd = It->second;
      Spare.Converters.erase(It);
      Found = true;
    }
  }
  if (Found && Cd != iconv_t(-1)) {
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  } else if (!Found) {
    const std::string Page = CodePageName(CP);
    if (Direction == drToUnicode)
      Cd = iconv_open("UTF-16LE", Page.c_str());
    else
      Cd = iconv_open((Direction == drFromUnicode ? Page : Page + "//TRANSLIT").c_str(), "UTF-16LE");
  }
  Kept.emplace(Key, Cd);
  return Cd;
}

String FromUtf16Le(const std::string& Bytes) {
  String S(Bytes.size() / 2, u'\0');
  for (size_t I = 0; I < S.size(); ++I)
    S[I] = Char(Byte(Bytes[2 * I]) | Byte(Bytes[2 * I + 1]) << 8);
  return S;
}

std::string ToUtf16Le(const String& S) {
  std::string Bytes(S.size() * 2, '\0');
  for (size_t I = 0; I < S.size(); ++I) {
    Bytes[2 * I] = char(S[I] & 0xFF);
    Bytes[2 * I + 1] = char(S[I] >> 8);
  }
  return Bytes;
}

// Look-alikes for Latin Extended-A (U+0100..U+017F), used when iconv's own
// transliteration has none (it depends on the process locale).
constexpr char LatinExtendedABase[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof LatinExtendedABase == 0x80 + 1);

std::mutex LabelLock;
std::map<String, String> Labels;  // volume labels have no POSIX home

}  // namespace

bool AbOsFindFiles(const String& Mask, Integer SearchAttr, std::vector<TAbOsSearchRec>& Result) {
  String Folder, Name;
  SplitMask(Mask, Folder, Name);
  std::string NativeFolder = ToNative(Folder.empty() ? String(u".\\") : Folder);
  auto AddEntry = [&](const String& EntryName) {
    TAbOsSearchRec SR;
    SR.Name = EntryName;
    if (AttrOf(NativeFolder + UTF8Encode(EntryName), SR.Attr, SR.Size) &&
        AbOsAttrAllowed(SR.Attr, SearchAttr))
      Result.push_back(SR);
  };
  if (Name.find_first_of(u"*?") == String::npos) {
    if (!Name.empty()) AddEntry(Name);
    return true;
  }
  DIR* D = opendir(NativeFolder.c_str());
  if (!D) return false;
  while (dirent* E = readdir(D)) {
    String EntryName = UTF8ToString(E->d_name);
    if (EntryName == u"." || EntryName == u"..") continue;
    if (MaskMatch(EntryName, Name)) AddEntry(EntryName);
  }
  closedir(D);
  return true;
}

Integer AbOsCreateDir(const String& Path) { return mkdir(ToNative(Path).c_str(), 0777) == 0 ? 0 : errno; }

bool AbOsPathExists(const String& Path) {
  struct stat St;
  return lstat(ToNative(Path).c_str(), &St) == 0;
}

String AbOsShownPath(const String& Path) {
  String Shown = Path;
  std::replace(Shown.begin(), Shown.end(), u'\\', u'/');
  return Shown;
}

String AbOsCanonicalPath(const String& Path) {
  std::string P = ToNative(Path);
  if (P.empty() || P[0] != '/') P = ToNative(AbOsGetCurrentDir()) + "/" + P;
  // Resolve the longest prefix that exists; the rest is joined lexically.
  std::vector<std::string> Tail;
  std::string Head = P;
  char Buf[PATH_MAX];
  while (!realpath(Head.c_str(), Buf)) {
    size_t Slash = Head.find_last_of('/');
    if (Slash == std::string::npos || Head == "/") return FromNative(P);
    Tail.push_back(Head.substr(Slash + 1));
    Head = Slash == 0 ? "/" : Head.substr(0, Slash);
  }
  std::string Result = Buf;
  for (auto It = Tail.rbegin(); It != Tail.rend(); ++It) {
    if (It->empty() || *It == ".") continue;
    if (*It == "..") {
      size_t Slash = Result.find_last_of('/');
      Result.erase(Slash == 0 ? 1 : Slash);
      continue;
    }
    if (Result.back() != '/') Result += '/';
    Result += *It;
  }
  return FromNative(Result);
}

String AbOsGetCurrentDir() {
  char Buf[PATH_MAX];
  return getcwd(Buf, sizeof Buf) ? FromNative(Buf) : String();
}

bool AbOsSetCurrentDir(const String& Dir) { return chdir(ToNative(Dir).c_str()) == 0; }

String AbOsProgramPath() {
  char Buf[PATH_MAX];
  ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  return N > 0 ? FromNative(std::string(Buf, size_t(N))) : String();
}

String AbOsTempDirectory() {
  const char* Env = getenv("TMPDIR");
  String Dir = FromNative(Env && *Env ? Env : "/tmp");
  if (Dir.back() != u'\\') Dir += u'\\';
  return Dir;
}

String AbOsTempFileName(const String& Dir, const String& Prefix, Cardinal Unique) {
  String Base = Dir;
  if (Base.empty() || Base.back() != u'\\') Base += u'\\';
  Base += Prefix;
  auto NameOf = [&](Cardinal N) { return Base + IntToHex(Int64(N), 1) + u".tmp"; };
  if (Unique != 0) return NameOf(Unique & 0xFFFF);
  Cardinal Start = Cardinal(getpid() ^ time(nullptr)) & 0xFFFF;
  for (Cardinal I = 0; I < 0xFFFF; ++I) {
    Cardinal N = (Start + I) % 0xFFFF + 1;
    String Name = NameOf(N);
    int Fd = open(ToNative(Name).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (Fd >= 0) {
      close(Fd);
      return Name;
    }
    if (errno != EEXIST) return String();
  }
  errno = EEXIST;
  return String();
}

Integer AbOsDriveType(const String&) { return AB_DRIVE_FIXED; }

Int64 AbOsDiskFreeSpace(const String& Dir) {
  struct statvfs Vfs;
  if (statvfs(ToNative(Dir.empty() ? String(u".") : Dir).c_str(), &Vfs) != 0) return -1;
  return Int64(Vfs.f_bavail) * Int64(Vfs.f_frsize);
}

Cardinal AbOsSetVolumeLabel(const String& Root, const String& Label) {
  std::lock_guard<std::mutex> G(LabelLock);
  Labels[Root] = Label;
  return 0;
}

String AbOsGetVolumeLabel(const String& Root) {
  std::lock_guard<std::mutex> G(LabelLock);
  auto It = Labels.find(Root);
  return It == Labels.end() ? String() : It->second;
}

bool AbOsGetFileInfo(const String& FileName, TAbOsFileInfo& Info) {
  std::string Native = ToNative(FileName);
  struct stat St;
  if (stat(Native.c_str(), &St) != 0) return false;
  AttrOf(Native, Info.Attr, Info.Size);
  Info.Size = Int64(St.st_size);
  struct tm Tm;
  time_t T = St.st_mtime;
  Info.DosDateTime = 0;
  if (localtime_r(&T, &Tm) && Tm.tm_year >= 80 && Tm.tm_year <= 207)
    Info.DosDateTime = Cardinal(Tm.tm_year - 80) << 25 | Cardinal(Tm.tm_mon + 1) << 21 |
                       Cardinal(Tm.tm_mday) << 16 | Cardinal(Tm.tm_hour) << 11 |
                       Cardinal(Tm.tm_min) << 5 | Cardinal(Tm.tm_sec / 2);
  return true;
}

namespace {
bool ConvertDosTime(Cardinal DosDateTime, time_t& T) {
  struct tm Tm = {};
  Tm.tm_year = int(DosDateTime >> 25) + 80;
  Tm.tm_mon = int((DosDateTime >> 21) & 15) - 1;
  Tm.tm_mday = int((DosDateTime >> 16) & 31);
  Tm.tm_hour = int((DosDateTime >> 11) & 31);
  Tm.tm_min = int((DosDateTime >> 5) & 63);
  Tm.tm_sec = int(DosDateTime & 31) * 2;
  Tm.tm_isdst = -1;
  if (Tm.tm_mon < 0 || Tm.tm_mon > 11 || Tm.tm_mday < 1 || Tm.tm_hour > 23 || Tm.tm_min > 59 ||
      Tm.tm_sec > 59)
    return false;
  // The fields as UTC, moved by the zone's offset at that moment (taken
  // twice, for a time near a change of offset). Unlike mktime this does
  // not look at the zone file again for every file.
  const time_t AsUtc = timegm(&Tm);
  if (AsUtc == time_t(-1)) return false;
  struct tm Local;
  if (!localtime_r(&AsUtc, &Local)) return false;
  T = AsUtc - Local.tm_gmtoff;
  if (!localtime_r(&T, &Local)) return false;
  T = AsUtc - Local.tm_gmtoff;
  return true;
}

// The files of an archive mostly share their times: the last conversion
// serves again while the zone is the one it was made in (tzset sets the
// zone's names and offset anew).
bool DosTimeToUnix(Cardinal DosDateTime, time_t& T) {
  struct TLast {
    Cardinal DosDateTime = 0;
    const char* Names[2] = {};
    long Offset = 0;
    bool Ok = false;
    time_t T = 0;
  };
  thread_local TLast Last;
  if (Last.DosDateTime == DosDateTime && DosDateTime != 0 && Last.Names[0] == tzname[0] &&
      Last.Names[1] == tzname[1] && Last.Offset == timezone) {
    T = Last.T;
    return Last.Ok;
  }
  TLast Now;
  Now.Ok = ConvertDosTime(DosDateTime, Now.T);
  // Asked after the conversion: the first one reads the zone.
  Now.DosDateTime = DosDateTime;
  Now.Names[0] = tzname[0];
  Now.Names[1] = tzname[1];
  Now.Offset = timezone;
  Last = Now;
  T = Now.T;
  return Now.Ok;
}
}  // namespace

bool AbOsSetFileDosTime(const String& FileName, Cardinal DosDateTime) {
  time_t T;
  if (!DosTimeToUnix(DosDateTime, T)) return false;
  struct timespec Times[2];
  Times[0].tv_sec = 0;
  Times[0].tv_nsec = UTIME_OMIT;
  Times[1].tv_sec = T;
  Times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, ToNative(FileName).c_str(), Times, 0) == 0;
}

THandle AbOsReopenForReading(const String& FileName, THandle Same) {
  int Fd = open(ToNative(FileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return InvalidFileHandle;
  struct stat A, B;
  if (fstat(Fd, &A) == 0 && fstat(int(Same), &B) == 0 && A.st_dev == B.st_dev && A.st_ino == B.st_ino)
    return THandle(Fd);
  close(Fd);
  return InvalidFileHandle;
}

Integer AbOsReadAt(THandle H, Int64 Offset, void* Buffer, Integer Count) {
  Integer Done = 0;
  while (Done < Count) {
    const ssize_t N = pread(int(H), static_cast<char*>(Buffer) + Done, size_t(Count - Done), off_t(Offset + Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return Done ? Done : -1;
    if (N == 0) break;
    Done += Integer(N);
  }
  return Done;
}

namespace {
// The mode a file of mode Mode gets for the attributes Attr; a read-only
// folder would refuse the files still to come into it, so folders keep theirs.
mode_t ModeFor(mode_t Mode, Integer Attr) {
  if (S_ISDIR(Mode)) return Mode & 07777;
  Mode &= 07777;
  return (Attr & faReadOnly) ? Mode & ~mode_t(0222) : Mode | S_IWUSR;
}
}  // namespace

Integer AbOsSetFileAttr(const String& FileName, Integer Attr) {
  std::string Native = ToNative(FileName);
  struct stat St;
  if (stat(Native.c_str(), &St) != 0) return errno;
  const mode_t Mode = ModeFor(St.st_mode, Attr);
  if (Mode == (St.st_mode & 07777)) return 0;
  return chmod(Native.c_str(), Mode) == 0 ? 0 : errno;
}

void AbOsSetOpenFileTimeAndAttr(THandle H, const String& FileName, Cardinal DosDateTime, Integer Attr) {
  struct timespec Times[2];
  if (DosTimeToUnix(DosDateTime, Times[1].tv_sec)) {
    Times[0].tv_sec = 0;
    Times[0].tv_nsec = UTIME_OMIT;
    Times[1].tv_nsec = 0;
    futimens(int(H), Times);
  }
  struct stat St;
  if (fstat(int(H), &St) != 0) {
    AbOsSetFileAttr(FileName, Attr);
    return;
  }
  const mode_t Mode = ModeFor(St.st_mode, Attr);
  if (Mode != (St.st_mode & 07777)) fchmod(int(H), Mode);
}

namespace {
#ifdef O_PATH
constexpr int HeldFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int HeldFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string ProcPath(intptr_t Handle) { return "/proc/self/fd/" + std::to_string(Handle); }

int Dir(intptr_t Folder) { return int(Folder); }
}  // namespace

const Integer AbOsAlreadyExists = EEXIST;
const Integer AbOsNotFound = ENOENT;
const Integer AbOsLinkAtName = ELOOP;
const Integer AbOsPathTooLong = ENAMETOOLONG;
const Integer AbOsDiskFull = ENOSPC;
const Integer AbOsTooManyOpen = EMFILE;
bool AbOsOutOfHandles(Integer Error) { return Error == EMFILE || Error == ENFILE; }
// Reached one name at a time: only a name's length is limited.
size_t AbOsMaxPath() { return 0; }
size_t AbOsPathCost(const String& FullPath) { return FullPath.size(); }
size_t AbOsNameCost(const String& Name) { return Name.size(); }

// A quarter of what the process may open, so that the run leaves the rest
// to the files it writes and to whatever else the program opens meanwhile;
// where even that is taken, the run lets folders go when it is refused.
Integer AbOsMostHeldFolders() {
  struct rlimit Limit;
  if (getrlimit(RLIMIT_NOFILE, &Limit) != 0) return 256;
  if (Limit.rlim_cur == RLIM_INFINITY) return 4096;
  return Integer(std::clamp<rlim_t>(Limit.rlim_cur / 4, 1, 4096));
}

void AbOsSetLastError(Integer Error) { errno = int(Error); }

// "C:data" is a name like any other here.
String AbOsDriveCurrentDir(const String&) { return String(); }

Integer AbOsOpenFolderByPath(const String& Path, intptr_t& Handle) {
  const int Fd = open(ToNative(Path.empty() ? String(u".") : Path).c_str(), HeldFolderFlags);
  Handle = Fd < 0 ? AbOsNoFolder : Fd;
  return Fd < 0 ? errno : 0;
}

Integer AbOsOpenFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  const std::string N = ToNative(Name);
  const int Fd = openat(Dir(Parent), N.c_str(), HeldFolderFlags | O_NOFOLLOW);
  Handle = Fd < 0 ? AbOsNoFolder : Fd;
  if (Fd >= 0) return 0;
  const int Error = errno;
  struct stat St;
  if ((Error == ELOOP || Error == ENOTDIR) && fstatat(Dir(Parent), N.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(St.st_mode))
    return AbOsLinkAtName;
  return Error;
}

// The kernel resolves every name with no link followed and nothing above
// Ancestor reached: what a walk name by name would prove, in one call.
Integer AbOsOpenFolderBeneath(intptr_t Ancestor, const String& Path, intptr_t& Handle) {
  Handle = AbOsNoFolder;
#if defined(__linux__) && defined(SYS_openat2)
  open_how How = {};
  How.flags = HeldFolderFlags | O_NOFOLLOW;
  How.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long Fd = syscall(SYS_openat2, Dir(Ancestor), ToNative(Path).c_str(), &How, sizeof How);
  if (Fd < 0) return errno == ELOOP ? AbOsLinkAtName : errno;
  Handle = intptr_t(Fd);
  return 0;
#else
  (void)Ancestor;
  (void)Path;
  return ENOSYS;
#endif
}

Integer AbOsOpenLinkedFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  const int Fd = openat(Dir(Parent), ToNative(Name).c_str(), HeldFolderFlags);
  Handle = Fd < 0 ? AbOsNoFolder : Fd;
  return Fd < 0 ? errno : 0;
}

Integer AbOsCreateFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  const std::string N = ToNative(Name);
  Handle = AbOsNoFolder;
  if (mkdirat(Dir(Parent), N.c_str(), 0777) != 0) return errno;
  const int Fd = openat(Dir(Parent), N.c_str(), HeldFolderFlags | O_NOFOLLOW);
  if (Fd >= 0) {
    Handle = Fd;
    return 0;
  }
  // Replaced already (a link, a file): the caller judges what stands there
  // now; any other failure is the open's own.
  return errno == ELOOP || errno == ENOTDIR ? AbOsAlreadyExists : errno;
}

void AbOsCloseFolder(intptr_t Handle) {
  if (Handle >= 0) close(int(Handle));
}

bool AbOsFolderGone(intptr_t Handle) {
  struct stat St;
  return fstat(int(Handle), &St) == 0 && St.st_nlink == 0;
}

String AbOsFolderRealPath(intptr_t Handle) {
  // Deep paths outgrow PATH_MAX; a cut-off answer is no answer.
  for (size_t Size = PATH_MAX; Size <= (size_t(1) << 24); Size *= 4) {
    std::string Buf(Size, '\0');
    const ssize_t N = readlink(ProcPath(Handle).c_str(), Buf.data(), Buf.size());
    if (N <= 0) return String();
    if (size_t(N) < Buf.size()) return FromNative(Buf.substr(0, size_t(N)));
  }
  return String();
}

void AbOsFolderIdOf(intptr_t Handle, TAbOsFileId& Id) {
  Id = TAbOsFileId();
  struct stat St;
  if (fstat(int(Handle), &St) != 0) return;
  Id.Volume = UInt64(St.st_dev);
  Id.Low = UInt64(St.st_ino);
}

UInt64 AbOsFolderIndexOf(intptr_t Handle) {
  struct stat St;
  return fstat(int(Handle), &St) == 0 ? UInt64(St.st_ino) : 0;
}

namespace {
UInt64 Nanoseconds(Int64 Seconds, long Nanos) { return UInt64(Seconds) * 1000000000u + UInt64(Nanos); }

// A time as the test seam may have it kept.
template <class TTime>
void AsKept(TTime& Time) {
  const Int64 Grain = AbOsSeams().FolderTimeGrain;
  if (Grain <= 0) return;
  Int64 Nanos = Int64(Time.tv_sec) * 1000000000 + Int64(Time.tv_nsec);
  Nanos -= Nanos % Grain;
  Time.tv_sec = decltype(Time.tv_sec)(Nanos / 1000000000);
  Time.tv_nsec = decltype(Time.tv_nsec)(Nanos % 1000000000);
}
}  // namespace

// The file system's generation of the folder's number, where its handles
// carry one, its birth time and the time of its last change. Times kept to
// the millisecond or coarser (whole seconds, FAT's two seconds, exFAT's
// hundredths) cannot tell a change from one made in the same moment: no
// stamp then (on a finer file system both times fall on a whole
// millisecond about once in 10^12).
bool AbOsFolderStampOf(intptr_t Handle, TAbOsFolderStamp& Stamp) {
  Stamp = TAbOsFolderStamp();
  constexpr long Millisecond = 1000000;
#ifdef __linux__
  struct statx X;
  if (statx(Dir(Handle), "", AT_EMPTY_PATH, STATX_CTIME | STATX_MTIME | STATX_BTIME, &X) != 0) return false;
  for (statx_timestamp* Time : {&X.stx_btime, &X.stx_ctime, &X.stx_mtime}) AsKept(*Time);
  if (X.stx_ctime.tv_nsec % Millisecond == 0 && X.stx_mtime.tv_nsec % Millisecond == 0) return false;
  if (X.stx_mask & STATX_BTIME) Stamp.Parts[1] = Nanoseconds(X.stx_btime.tv_sec, long(X.stx_btime.tv_nsec));
  Stamp.Parts[2] = Nanoseconds(X.stx_ctime.tv_sec, long(X.stx_ctime.tv_nsec));
  Stamp.Parts[3] = Nanoseconds(X.stx_mtime.tv_sec, long(X.stx_mtime.tv_nsec));
  // The handle's bytes are read from the buffer itself: f_handle is an
  // array of no length, past which the compiler sees every read as out of
  // bounds.
  alignas(file_handle) unsigned char Buf[sizeof(file_handle) + MAX_HANDLE_SZ];
  auto* Fh = reinterpret_cast<file_handle*>(Buf);
  Fh->handle_bytes = MAX_HANDLE_SZ;
  int Mount = 0;
  if (name_to_handle_at(Dir(Handle), "", Fh, &Mount, AT_EMPTY_PATH) == 0) {
    const unsigned char* Bytes = Buf + offsetof(file_handle, f_handle);
    const unsigned Count = std::min<unsigned>(Fh->handle_bytes, MAX_HANDLE_SZ);
    UInt64 Hash = 14695981039346656037u;
    for (unsigned I = 0; I < Count; ++I) Hash = (Hash ^ Bytes[I]) * 1099511628211u;
    Stamp.Parts[0] = Hash ^ UInt64(Fh->handle_type);
  }
#else
  struct stat St;
  if (fstat(Dir(Handle), &St) != 0) return false;
  AsKept(St.st_ctim);
  AsKept(St.st_mtim);
  if (St.st_ctim.tv_nsec % Millisecond == 0 && St.st_mtim.tv_nsec % Millisecond == 0) return false;
  Stamp.Parts[2] = Nanoseconds(St.st_ctim.tv_sec, St.st_ctim.tv_nsec);
  Stamp.Parts[3] = Nanoseconds(St.st_mtim.tv_sec, St.st_mtim.tv_nsec);
#endif
  return true;
}

// Each look-up is a system call of its own, while a folder of a few entries
// is read whole in about as many calls as one look-up (an empty folder, where
// most runs go, in two): such a folder is listed. A larger one is looked up
// name by name, since its listing could cost more than the run's own names.
bool AbOsListFolder(intptr_t Folder, std::vector<TAbOsListed>& Entries) {
  constexpr size_t MostListed = 512;
  const int Fd = openat(Dir(Folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return false;
  DIR* D = fdopendir(Fd);
  if (!D) {
    close(Fd);
    return false;
  }
  bool Whole = true;
  while (true) {
    errno = 0;
    const dirent* E = readdir(D);
    if (!E) {
      Whole = errno == 0;
      break;
    }
    const std::string Native = E->d_name;
    if (Native == "." || Native == "..") continue;
    if (Entries.size() == MostListed) {
      Whole = false;
      break;
    }
    TAbOsListed L;
    L.Name = FromNative(Native);
    // A name no name of the library's leads to answers for none of them.
    if (ToNative(L.Name) != Native) continue;
    if (E->d_type == DT_UNKNOWN)
      L.Kind = AbOsPathKindIn(Folder, L.Name);
    else
      L.Kind = E->d_type == DT_LNK ? opkLink : E->d_type == DT_DIR ? opkFolder : opkFile;
    Entries.push_back(std::move(L));
  }
  closedir(D);
  if (!Whole) Entries.clear();
  return Whole;
}

TAbOsPathKind AbOsPathKindIn(intptr_t Folder, const String& Name, String* OwnName) {
  if (OwnName) OwnName->clear();  // one spelling per name here
  struct stat St;
  if (fstatat(Dir(Folder), ToNative(Name).c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return opkNone;
  if (S_ISLNK(St.st_mode)) return opkLink;
  return S_ISDIR(St.st_mode) ? opkFolder : opkFile;
}

namespace {
THandle CreateIn(intptr_t Folder, const String& Name, mode_t Mode) {
  const int Fd =
      openat(Dir(Folder), ToNative(Name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
  return Fd < 0 ? InvalidFileHandle : THandle(Fd);
}
}  // namespace

THandle AbOsCreateFileIn(intptr_t Folder, const String& Name) { return CreateIn(Folder, Name, 0666); }

// Readable by the owner alone until it takes the old file's mode: what it
// is to replace may be private.
THandle AbOsCreateTempFileIn(intptr_t Folder, String& TempName) {
  static std::atomic<Cardinal> Counter{0};
  for (int Try = 0; Try < 100; ++Try) {
    TempName = u".ab" + IntToHex(Int64(getpid()), 1) + u"-" + IntToHex(Int64(++Counter), 1) + u".tmp";
    const THandle H = CreateIn(Folder, TempName, 0600);
    if (H != InvalidFileHandle || errno != EEXIST) return H;
  }
  return InvalidFileHandle;
}

// A rename replaces the name only: another name of the old file, and
// whatever a link there led to, keep their bytes and their mode. The new
// file takes the old one's permission bits, never more (no set-id bits: the
// content is not the one they were given for).
Integer AbOsReplaceFileIn(intptr_t Folder, THandle H, const String& TempName, const String& Name, const String&) {
  const std::string N = ToNative(Name);
  struct stat St;
  if (fstatat(Dir(Folder), N.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(St.st_mode)) return AbOsLinkAtName;
    if (S_ISREG(St.st_mode)) fchmod(int(H), St.st_mode & 0777);
  }
  return renameat(Dir(Folder), ToNative(TempName).c_str(), Dir(Folder), N.c_str()) == 0 ? 0 : errno;
}

Integer AbOsRemoveFileIn(intptr_t Folder, const String& Name) {
  return unlinkat(Dir(Folder), ToNative(Name).c_str(), 0) == 0 ? 0 : errno;
}

void AbOsSetFolderTimeAndAttr(intptr_t Folder, Cardinal DosDateTime, Integer) {
  // A folder keeps its mode (a read-only one would refuse what comes into
  // it); only the time is set, on the held folder itself.
  AbOsSetFileDosTime(FromNative(ProcPath(Folder)), DosDateTime);
}

String AbOsNameKey(const String& Name) { return Name; }

bool AbOsReplaceFile(const String& NewFile, const String& FileName) {
  const std::string Source = ToNative(NewFile), Target = ToNative(FileName);
  struct stat St;
  if (stat(Target.c_str(), &St) == 0) chmod(Source.c_str(), St.st_mode & 07777);
  return rename(Source.c_str(), Target.c_str()) == 0;
}

bool AbOsTimeZoneBias(Integer& BiasMinutes) {
  time_t Now = time(nullptr);
  struct tm Tm;
  if (!localtime_r(&Now, &Tm)) return false;
  BiasMinutes = Integer(-Tm.tm_gmtoff / 60);
  return true;
}

String AbOsDecode(const RawByteString& Bytes, Cardinal CodePage) {
  if (Bytes.empty()) return String();
  const iconv_t Cd = Converter(CodePage, drToUnicode);
  std::string Out;
  // Undefined bytes keep their value.
  auto KeepByte = [](const char* In, size_t, std::string& O) {
    O += *In;
    O += '\0';
    return size_t(1);
  };
  if (Cd == iconv_t(-1) || !IconvRun(Cd, Bytes.data(), Bytes.size(), Out, KeepByte)) {
    Out.clear();
    for (char C : Bytes) KeepByte(&C, 1, Out);
  }
  return FromUtf16Le(Out);
}

const void* AbOsHeldConverter(Cardinal CodePage) {
  const TConverters& Kept = KeptConverters();
  const auto It = Kept.find(ConverterKey(AbActualCodePage(CodePage), drToUnicode));
  return It == Kept.end() || It->second == iconv_t(-1) ? nullptr : It->second;
}

RawByteString AbOsEncode(const String& S, Cardinal CodePage, bool AllowBestFit, bool& UsedDefault) {
  UsedDefault = false;
  if (S.empty()) return RawByteString();
  std::string In = ToUtf16Le(S);
  const iconv_t Cd = Converter(CodePage, drFromUnicode);
  std::string Out;
  auto Substitute = [&](const char* P, size_t Left, std::string& O) {
    size_t Unit = 2;
    Char C = Char(Byte(P[0]) | Byte(P[1]) << 8);
    if (C >= 0xD800 && C <= 0xDBFF && Left >= 4) Unit = 4;
    std::string Fit;
    const iconv_t BestFit = AllowBestFit ? Converter(CodePage, drFromUnicodeBestFit) : iconv_t(-1);
    if (BestFit != iconv_t(-1)) {
      char* InP = const_cast<char*>(P);
      size_t InLeft = Unit;
      char Buf[16];
      char* OutP = Buf;
      size_t OutLeft = sizeof Buf;
      if (iconv(BestFit, &InP, &InLeft, &OutP, &OutLeft) != size_t(-1)) Fit.assign(Buf, OutP);
    }
    if (AllowBestFit && (Fit.empty() || Fit == "?") && C >= 0x100 && C < 0x180)
      Fit.assign(1, LatinExtendedABase[C - 0x100]);
    if (Fit.empty() || Fit == "?") {
      Fit = "?";
      UsedDefault = true;
    }
    O += Fit;
    return Unit;
  };
  if (Cd == iconv_t(-1) || !IconvRun(Cd, In.data(), In.size(), Out, Substitute)) {
    Out.clear();
    for (Char C : S) {
      Out += C < 0x100 ? char(C) : '?';
      if (C >= 0x100) UsedDefault = true;
    }
  }
  return Out;
}

bool AbOsIsReservedComponent(const String&) { return false; }
