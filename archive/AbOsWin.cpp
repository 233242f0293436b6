// Windows side of the OS layer: the wide-character Win32 calls.
#include "AbOs.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>

namespace {

// String and WCHAR are both UTF-16 code units here.
const wchar_t* W(const String& S) { return reinterpret_cast<const wchar_t*>(S.c_str()); }
String S(const wchar_t* P) { return String(reinterpret_cast<const char16_t*>(P)); }
String S(const wchar_t* P, size_t N) { return String(reinterpret_cast<const char16_t*>(P), N); }

constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

String FullPath(const String& Path) {
  DWORD N = GetFullPathNameW(W(Path), 0, nullptr, nullptr);
  if (N == 0) return Path;
  std::wstring Buf(N, L'\0');
  N = GetFullPathNameW(W(Path), N, Buf.data(), nullptr);
  return S(Buf.data(), N);
}

String RealPathOf(HANDLE H) {
  String Result;
  wchar_t Buf[32768];
  const DWORD N = GetFinalPathNameByHandleW(H, Buf, DWORD(std::size(Buf)), FILE_NAME_NORMALIZED);
  if (N == 0 || N >= std::size(Buf)) return Result;
  Result = S(Buf, N);
  if (Result.compare(0, 8, u"\\\\?\\UNC\\") == 0)
    Result = u"\\\\" + Result.substr(8);
  else if (Result.compare(0, 4, u"\\\\?\\") == 0)
    Result.erase(0, 4);
  return Result;
}

// The final path of an existing file or folder, links resolved.
bool FinalPath(const String& Path, String& Result) {
  HANDLE H = CreateFileW(W(Path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  Result = RealPathOf(H);
  CloseHandle(H);
  return !Result.empty();
}

}  // namespace

bool AbOsFindFiles(const String& Mask, Integer SearchAttr, std::vector<TAbOsSearchRec>& Result) {
  WIN32_FIND_DATAW FD;
  HANDLE H = FindFirstFileW(W(Mask), &FD);
  if (H == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    TAbOsSearchRec SR;
    SR.Name = S(FD.cFileName);
    SR.AlternateName = S(FD.cAlternateFileName);
    SR.Attr = Integer(FD.dwFileAttributes);
    SR.Size = Int64(UInt64(FD.nFileSizeHigh) << 32 | FD.nFileSizeLow);
    if (AbOsAttrAllowed(SR.Attr, SearchAttr)) Result.push_back(SR);
  } while (FindNextFileW(H, &FD));
  FindClose(H);
  return true;
}

Integer AbOsCreateDir(const String& Path) {
  return CreateDirectoryW(W(Path), nullptr) ? 0 : Integer(GetLastError());
}

bool AbOsPathExists(const String& Path) { return GetFileAttributesW(W(Path)) != INVALID_FILE_ATTRIBUTES; }

String AbOsCanonicalPath(const String& Path) {
  String Full = FullPath(Path);
  // Resolve the longest prefix that exists; the rest stays as given.
  String Head = Full, Tail, Final;
  while (!FinalPath(Head, Final)) {
    size_t Slash = Head.find_last_of(u'\\');
    if (Slash == String::npos || Slash + 1 == Head.size()) return Full;
    Tail = Head.substr(Slash) + Tail;
    Head.erase(Slash);
    if (!Head.empty() && Head.back() == u':') Head += u'\\';
  }
  if (!Final.empty() && Final.back() == u'\\' && !Tail.empty()) Final.pop_back();
  return Final + Tail;
}

bool AbOsIsReservedComponent(const String& Component) {
  if (Component.empty()) return false;
  if (Component.back() == u'.' || Component.back() == u' ') return true;
  if (Component.find_first_of(u"<>\"|?*") != String::npos) return true;
  // Device names, also with an extension ("con.txt") or blanks before it.
  String Stem = Component.substr(0, Component.find(u'.'));
  while (!Stem.empty() && Stem.back() == u' ') Stem.pop_back();
  Stem = UpperCase(Stem);
  static const char16_t* const Devices[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
  for (const char16_t* D : Devices)
    if (Stem == D) return true;
  // The ports take a digit, superscripts one to three included.
  if (Stem.size() != 4 || (Stem.compare(0, 3, u"COM") != 0 && Stem.compare(0, 3, u"LPT") != 0)) return false;
  const Char Digit = Stem[3];
  return (Digit >= u'1' && Digit <= u'9') || Digit == u'\u00B9' || Digit == u'\u00B2' || Digit == u'\u00B3';
}

String AbOsGetCurrentDir() {
  wchar_t Buf[MAX_PATH * 4];
  DWORD N = GetCurrentDirectoryW(DWORD(std::size(Buf)), Buf);
  return N > 0 && N < std::size(Buf) ? S(Buf, N) : String();
}

bool AbOsSetCurrentDir(const String& Dir) { return SetCurrentDirectoryW(W(Dir)) != 0; }

String AbOsProgramPath() {
  wchar_t Buf[32768];
  DWORD N = GetModuleFileNameW(nullptr, Buf, DWORD(std::size(Buf)));
  return S(Buf, N);
}

String AbOsTempDirectory() {
  wchar_t Buf[MAX_PATH + 1];
  DWORD N = GetTempPathW(MAX_PATH, Buf);
  return N > 0 && N <= MAX_PATH ? S(Buf, N) : String();
}

String AbOsTempFileName(const String& Dir, const String& Prefix, Cardinal Unique) {
  wchar_t Buf[MAX_PATH + 1];
  if (GetTempFileNameW(W(Dir), W(Prefix), Unique, Buf) == 0) return String();
  return S(Buf);
}

Integer AbOsDriveType(const String& Root) { return Integer(GetDriveTypeW(W(Root))); }

Int64 AbOsDiskFreeSpace(const String& Dir) {
  ULARGE_INTEGER Avail;
  if (!GetDiskFreeSpaceExW(Dir.empty() ? nullptr : W(Dir), &Avail, nullptr, nullptr)) return -1;
  return Int64(Avail.QuadPart);
}

Cardinal AbOsSetVolumeLabel(const String& Root, const String& Label) {
  return SetVolumeLabelW(W(Root), W(Label)) ? 0 : Cardinal(GetLastError());
}

String AbOsGetVolumeLabel(const String& Root) {
  wchar_t Buf[MAX_PATH + 1];
  if (!GetVolumeInformationW(W(Root), Buf, DWORD(std::size(Buf)), nullptr, nullptr, nullptr, nullptr, 0))
    return String();
  return S(Buf);
}

bool AbOsGetFileInfo(const String& FileName, TAbOsFileInfo& Info) {
  WIN32_FILE_ATTRIBUTE_DATA D;
  if (!GetFileAttributesExW(W(FileName), GetFileExInfoStandard, &D)) return false;
  FILETIME Local;
  WORD Date = 0, Time = 0;
  Info.DosDateTime = 0;
  if (FileTimeToLocalFileTime(&D.ftLastWriteTime, &Local) && FileTimeToDosDateTime(&Local, &Date, &Time))
    Info.DosDateTime = Cardinal(Date) << 16 | Time;
  Info.Size = Int64(UInt64(D.nFileSizeHigh) << 32 | D.nFileSizeLow);
  Info.Attr = Integer(D.dwFileAttributes);
  return true;
}

bool AbOsSetFileDosTime(const String& FileName, Cardinal DosDateTime) {
  FILETIME Local, Utc;
  if (!DosDateTimeToFileTime(WORD(DosDateTime >> 16), WORD(DosDateTime), &Local) ||
      !LocalFileTimeToFileTime(&Local, &Utc))
    return false;
  HANDLE H = CreateFileW(W(FileName), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  BOOL Ok = SetFileTime(H, nullptr, nullptr, &Utc);
  CloseHandle(H);
  return Ok != 0;
}

THandle AbOsCreateFileNoFollow(const String& FileName) { return AbOsReplaceFileIn(-1, FileName); }

THandle AbOsReopenForReading(const String& FileName, THandle Same) {
  // Sharing everything: the first handle keeps whatever it allows or denies.
  HANDLE H = CreateFileW(W(FileName), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return InvalidFileHandle;
  BY_HANDLE_FILE_INFORMATION A, B;
  if (GetFileInformationByHandle(H, &A) && GetFileInformationByHandle(HANDLE(Same), &B) &&
      A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
      A.nFileIndexLow == B.nFileIndexLow)
    return THandle(H);
  CloseHandle(H);
  return InvalidFileHandle;
}

Integer AbOsReadAt(THandle H, Int64 Offset, void* Buffer, Integer Count) {
  Integer Done = 0;
  while (Done < Count) {
    // The offset travels with the call; only this handle's own position moves.
    const UInt64 At = UInt64(Offset + Done);
    OVERLAPPED Where{};
    Where.Offset = DWORD(At);
    Where.OffsetHigh = DWORD(At >> 32);
    DWORD N = 0;
    if (!ReadFile(HANDLE(H), static_cast<char*>(Buffer) + Done, DWORD(Count - Done), &N, &Where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return Done ? Done : -1;
    }
    if (N == 0) break;
    Done += Integer(N);
  }
  return Done;
}

Integer AbOsSetFileAttr(const String& FileName, Integer Attr) {
  return SetFileAttributesW(W(FileName), DWORD(Attr)) ? 0 : Integer(GetLastError());
}

namespace {
// The last-write time and the settable attributes of a DOS date-time and
// Attr, for one call on an open handle; zero fields stay as they are.
// HasTime is False when the date-time has no file time.
FILE_BASIC_INFO BasicInfoOf(Cardinal DosDateTime, Integer Attr, FILETIME& Utc, bool& HasTime) {
  FILETIME Local;
  HasTime = DosDateTimeToFileTime(WORD(DosDateTime >> 16), WORD(DosDateTime), &Local) &&
            LocalFileTimeToFileTime(&Local, &Utc);
  FILE_BASIC_INFO Info = {};
  if (HasTime) {
    Info.LastWriteTime.LowPart = Utc.dwLowDateTime;
    Info.LastWriteTime.HighPart = LONG(Utc.dwHighDateTime);
  }
  Info.FileAttributes = DWORD(Attr) & SettableAttributes;
  return Info;
}
}  // namespace

void AbOsSetOpenFileTimeAndAttr(THandle H, const String& FileName, Cardinal DosDateTime, Integer Attr) {
  FILETIME Utc;
  bool HasTime;
  FILE_BASIC_INFO Info = BasicInfoOf(DosDateTime, Attr, Utc, HasTime);
  if (Info.FileAttributes == 0) Info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (SetFileInformationByHandle(HANDLE(H), FileBasicInfo, &Info, sizeof Info)) return;
  if (HasTime) SetFileTime(HANDLE(H), nullptr, nullptr, &Utc);
  AbOsSetFileAttr(FileName, Attr);
}

// ---------------------------------------------------------------------------
// Held folders. Names are opened relative to a folder handle, which the
// system resolves from that folder alone. A held folder is open without
// delete sharing, so that no one can rename or remove it while the run
// works. Opening a folder follows a link there, and what a link may have led
// to is proven by the folder's real path; a file's name is never opened
// through a link for anything but creating it anew.

namespace {

constexpr NTSTATUS StatusAccessDenied = NTSTATUS(0xC0000022);
constexpr NTSTATUS StatusSharingViolation = NTSTATUS(0xC0000043);
#ifndef FILE_OPEN_REPARSE_POINT
constexpr ULONG FILE_OPEN_REPARSE_POINT = 0x00200000;
#endif
constexpr ACCESS_MASK HeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr ULONG HeldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One name, case-insensitive as Win32 names are, relative to Root.
NTSTATUS OpenIn(HANDLE Root, const String& Name, ACCESS_MASK Access, ULONG Share, ULONG Disposition, ULONG Options,
                HANDLE& H) {
  UNICODE_STRING U;
  U.Buffer = const_cast<PWSTR>(W(Name));
  U.Length = U.MaximumLength = USHORT(Name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES Attributes;
  InitializeObjectAttributes(&Attributes, &U, OBJ_CASE_INSENSITIVE, Root, nullptr);
  IO_STATUS_BLOCK Io;
  H = INVALID_HANDLE_VALUE;
  const NTSTATUS Status = NtCreateFile(&H, Access | SYNCHRONIZE, &Attributes, &Io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                       Share, Disposition, Options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (Status < 0) H = INVALID_HANDLE_VALUE;
  return Status;
}

// The Win32 error of a status, also set as the thread's last error.
Integer ErrorOf(NTSTATUS Status) {
  DWORD Error = RtlNtStatusToDosError(Status);
  if (Error == ERROR_PATH_NOT_FOUND) Error = ERROR_FILE_NOT_FOUND;
  SetLastError(Error);
  return Integer(Error);
}

// A held folder, or the folder part of a path opened for the moment, and
// the name to use in it.
class TIn {
 public:
  TIn(intptr_t Folder, const String& FileName) : FName(ExtractFileName(FileName)) {
    if (Folder != -1) {
      FRoot = HANDLE(Folder);
      return;
    }
    const String Path = ExtractFilePath(FileName);
    FRoot = FOwned = CreateFileW(W(Path.empty() ? String(u".") : Path), FILE_TRAVERSE | FILE_READ_ATTRIBUTES, ShareAll,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  }
  ~TIn() {
    if (FOwned != INVALID_HANDLE_VALUE) CloseHandle(FOwned);
  }
  TIn(const TIn&) = delete;
  TIn& operator=(const TIn&) = delete;
  bool Ok() const { return FRoot != INVALID_HANDLE_VALUE; }
  HANDLE Root() const { return FRoot; }
  const String& Name() const { return FName; }

 private:
  HANDLE FRoot = INVALID_HANDLE_VALUE;
  HANDLE FOwned = INVALID_HANDLE_VALUE;
  String FName;
};

// Opens a folder to hold; where the full rights are refused (another
// program's sharing, a folder whose attributes the user may not write),
// with what it takes to create names in it.
NTSTATUS OpenFolder(HANDLE Root, const String& Name, ULONG Disposition, HANDLE& H) {
  NTSTATUS Status = OpenIn(Root, Name, HeldAccess, HeldShare, Disposition, FILE_DIRECTORY_FILE, H);
  if (Status == StatusAccessDenied || Status == StatusSharingViolation)
    Status = OpenIn(Root, Name, FILE_TRAVERSE | FILE_READ_ATTRIBUTES, ShareAll, Disposition, FILE_DIRECTORY_FILE, H);
  return Status;
}

// Removes the plain file at the name: 0, AbOsNotFound, AbOsLinkAtName, or
// another error. Whatever is at the name is opened without following a
// reparse point and must be found in Root itself (a link the system
// followed anyway leads elsewhere). A read-only file is made writable
// first, unless it has other names, whose file that would change. Name
// gets the file's own name, which a short name or another case stands for.
Integer RemovePlainFile(const TIn& In, String& Name) {
  HANDLE H;
  const NTSTATUS Status = OpenIn(In.Root(), In.Name(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                 ShareAll, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, H);
  if (Status < 0) return ErrorOf(Status);
  BY_HANDLE_FILE_INFORMATION Info;
  bool Safe = GetFileInformationByHandle(H, &Info) && !(Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  if (Safe) {
    const String Real = RealPathOf(H);
    Name = ExtractFileName(Real);
    const String Where = AbOsNameKey(ExtractFilePath(Real));
    Safe = !Name.empty() && Where == AbOsNameKey(IncludeTrailingPathDelimiter(RealPathOf(In.Root())));
  }
  if (Safe && (Info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    Safe = Info.nNumberOfLinks <= 1;
    FILE_BASIC_INFO Basic = {};
    Basic.FileAttributes = Info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (Basic.FileAttributes == 0) Basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (Safe) SetFileInformationByHandle(H, FileBasicInfo, &Basic, sizeof Basic);
  }
  if (!Safe) {
    CloseHandle(H);
    SetLastError(DWORD(AbOsLinkAtName));
    return AbOsLinkAtName;
  }
  FILE_DISPOSITION_INFO Dispose = {TRUE};
  const bool Removed = SetFileInformationByHandle(H, FileDispositionInfo, &Dispose, sizeof Dispose);
  const DWORD Error = GetLastError();
  CloseHandle(H);
  if (Removed) return 0;
  SetLastError(Error);
  return Integer(Error);
}

}  // namespace

const Integer AbOsAlreadyExists = ERROR_ALREADY_EXISTS;
const Integer AbOsNotFound = ERROR_FILE_NOT_FOUND;
const Integer AbOsLinkAtName = ERROR_CANT_ACCESS_FILE;

void AbOsSetLastError(Integer Error) { SetLastError(DWORD(Error)); }

Integer AbOsOpenBaseFolder(const String& Path, intptr_t& Handle) {
  const String P = Path.empty() ? String(u".") : Path;
  HANDLE H = CreateFileW(W(P), HeldAccess, HeldShare, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    H = CreateFileW(W(P), FILE_TRAVERSE | FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Handle = H == INVALID_HANDLE_VALUE ? -1 : intptr_t(H);
  return H == INVALID_HANDLE_VALUE ? Integer(GetLastError()) : 0;
}

Integer AbOsOpenFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle, bool& Followed) {
  HANDLE H;
  const NTSTATUS Status = OpenFolder(HANDLE(Parent), Name, FILE_OPEN, H);
  Followed = true;  // the system does not say
  Handle = Status < 0 ? -1 : intptr_t(H);
  return Status < 0 ? ErrorOf(Status) : 0;
}

Integer AbOsCreateFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  HANDLE H;
  const NTSTATUS Status = OpenFolder(HANDLE(Parent), Name, FILE_CREATE, H);
  Handle = Status < 0 ? -1 : intptr_t(H);
  return Status < 0 ? ErrorOf(Status) : 0;
}

void AbOsCloseFolder(intptr_t Handle) {
  if (Handle != -1) CloseHandle(HANDLE(Handle));
}

String AbOsFolderRealPath(intptr_t Handle) { return RealPathOf(HANDLE(Handle)); }

bool AbOsFolderId(intptr_t Handle, TAbOsFileId& Id) {
  BY_HANDLE_FILE_INFORMATION Info;
  if (!GetFileInformationByHandle(HANDLE(Handle), &Info)) return false;
  Id.Volume = Info.dwVolumeSerialNumber;
  Id.File = UInt64(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow;
  return true;
}

bool AbOsOpensWithoutFollowing() { return false; }

// By path, as a hint for the overwrite question: what is created or removed
// goes relative to the held folder, with the checks above.
TAbOsPathKind AbOsPathKindIn(intptr_t, const String& FileName) {
  const DWORD A = GetFileAttributesW(W(FileName));
  if (A == INVALID_FILE_ATTRIBUTES) return opkNone;
  if (A & FILE_ATTRIBUTE_REPARSE_POINT) return opkLink;
  return (A & FILE_ATTRIBUTE_DIRECTORY) ? opkFolder : opkFile;
}

namespace {
THandle CreateNewIn(HANDLE Root, const String& Name) {
  HANDLE H;
  const NTSTATUS Status = OpenIn(Root, Name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, FILE_CREATE,
                                 FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, H);
  if (Status < 0) {
    ErrorOf(Status);
    return InvalidFileHandle;
  }
  return THandle(H);
}
}  // namespace

THandle AbOsCreateNewFileIn(intptr_t Folder, const String& FileName) {
  const TIn In(Folder, FileName);
  return In.Ok() ? CreateNewIn(In.Root(), In.Name()) : InvalidFileHandle;
}

// The new file takes the old one's own name: the entry that named it by a
// short name or in another case replaces its content, not its name.
THandle AbOsReplaceFileIn(intptr_t Folder, const String& FileName) {
  const TIn In(Folder, FileName);
  if (!In.Ok()) return InvalidFileHandle;
  String Name = In.Name();
  const Integer Error = RemovePlainFile(In, Name);
  if (Error != 0 && Error != AbOsNotFound) return InvalidFileHandle;
  return CreateNewIn(In.Root(), Error == 0 ? Name : In.Name());
}

Integer AbOsRemoveFileIn(intptr_t Folder, const String& FileName) {
  const TIn In(Folder, FileName);
  String Name;
  return In.Ok() ? RemovePlainFile(In, Name) : Integer(GetLastError());
}

void AbOsSetFolderTimeAndAttr(intptr_t Folder, Cardinal DosDateTime, Integer Attr) {
  FILETIME Utc;
  bool HasTime;
  FILE_BASIC_INFO Info = BasicInfoOf(DosDateTime, Attr, Utc, HasTime);  // no attributes: they stay
  SetFileInformationByHandle(HANDLE(Folder), FileBasicInfo, &Info, sizeof Info);
}

String AbOsNameKey(const String& Name) {
  if (Name.empty()) return Name;
  std::wstring Buf(Name.size() * 2 + 1, L'\0');
  const int N = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, W(Name), int(Name.size()), Buf.data(),
                              int(Buf.size()), nullptr, nullptr, 0);
  return N > 0 ? S(Buf.data(), size_t(N)) : Name;
}

// Written through before it returns: the old file is gone only once the new
// one is on the disk.
bool AbOsReplaceFile(const String& NewFile, const String& FileName) {
  const DWORD Attributes = GetFileAttributesW(W(FileName));
  if (Attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(W(NewFile), Attributes & ~FILE_ATTRIBUTE_READONLY);
  return MoveFileExW(W(NewFile), W(FileName), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool AbOsTimeZoneBias(Integer& BiasMinutes) {
  TIME_ZONE_INFORMATION Tz;
  switch (GetTimeZoneInformation(&Tz)) {
    case TIME_ZONE_ID_UNKNOWN:
      BiasMinutes = Integer(Tz.Bias);
      return true;
    case TIME_ZONE_ID_STANDARD:
      BiasMinutes = Integer(Tz.Bias + Tz.StandardBias);
      return true;
    case TIME_ZONE_ID_DAYLIGHT:
      BiasMinutes = Integer(Tz.Bias + Tz.DaylightBias);
      return true;
    default:
      return false;
  }
}

String AbOsDecode(const RawByteString& Bytes, Cardinal CodePage) {
  if (Bytes.empty()) return String();
  UINT CP = AbActualCodePage(CodePage);
  int N = MultiByteToWideChar(CP, 0, Bytes.data(), int(Bytes.size()), nullptr, 0);
  if (N <= 0) return String(Bytes.begin(), Bytes.end());
  std::wstring Buf(size_t(N), L'\0');
  MultiByteToWideChar(CP, 0, Bytes.data(), int(Bytes.size()), Buf.data(), N);
  return S(Buf.data(), size_t(N));
}

RawByteString AbOsEncode(const String& Str, Cardinal CodePage, bool AllowBestFit, bool& UsedDefault) {
  UsedDefault = false;
  if (Str.empty()) return RawByteString();
  UINT CP = AbActualCodePage(CodePage);
  // UTF-8 has a mapping for everything and takes neither flag.
  bool Utf8 = CP == CP_UTF8;
  DWORD Flags = Utf8 || AllowBestFit ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL Used = FALSE;
  BOOL* UsedP = Utf8 ? nullptr : &Used;
  int N = WideCharToMultiByte(CP, Flags, W(Str), int(Str.size()), nullptr, 0, nullptr, UsedP);
  if (N <= 0) {
    UsedDefault = true;
    return RawByteString();
  }
  RawByteString Out(size_t(N), '\0');
  WideCharToMultiByte(CP, Flags, W(Str), int(Str.size()), Out.data(), N, nullptr, UsedP);
  UsedDefault = Used != FALSE;
  return Out;
}
