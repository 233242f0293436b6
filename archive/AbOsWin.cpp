// Windows side of the OS layer: the wide-character Win32 calls.
#include "AbOs.h"

#include "AbOsPlatform.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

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

String AbOsShownPath(const String& Path) { return Path; }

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
// works. A name is opened without following a reparse point; where the
// system follows a link anyway (Wine opens a host link as the folder it
// leads to), the folder's listing still tells, so both are asked.

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                               FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);

namespace {

constexpr NTSTATUS StatusAccessDenied = NTSTATUS(0xC0000022);
constexpr NTSTATUS StatusCannotDelete = NTSTATUS(0xC0000121);
constexpr NTSTATUS StatusNotImplemented = NTSTATUS(0xC0000002);
constexpr NTSTATUS StatusInvalidInfoClass = NTSTATUS(0xC0000003);
constexpr NTSTATUS StatusInvalidParameter = NTSTATUS(0xC000000D);
constexpr NTSTATUS StatusNotSupported = NTSTATUS(0xC00000BB);
constexpr NTSTATUS StatusNameInvalid = NTSTATUS(0xC0000033);
constexpr NTSTATUS StatusNameTooLong = NTSTATUS(0xC0000106);
constexpr NTSTATUS StatusNoMoreFiles = NTSTATUS(0x80000006);
constexpr NTSTATUS StatusObjectNameNotFound = NTSTATUS(0xC0000034);
constexpr NTSTATUS StatusObjectPathNotFound = NTSTATUS(0xC000003A);
#ifndef FILE_OPEN_REPARSE_POINT
constexpr ULONG FILE_OPEN_REPARSE_POINT = 0x00200000;
#endif
constexpr auto FileIdBothDirectoryClass = FILE_INFORMATION_CLASS(37);
constexpr auto FileAttributeTagClass = FILE_INFORMATION_CLASS(35);
constexpr auto FileInternalInformationClass = FILE_INFORMATION_CLASS(6);
constexpr auto FileNetworkOpenInformationClass = FILE_INFORMATION_CLASS(34);
constexpr auto FileRenameInfoClass = FILE_INFORMATION_CLASS(10);
constexpr auto FileRenameInfoExClass = FILE_INFORMATION_CLASS(65);
constexpr ULONG RenameReplaceIfExists = 0x1, RenamePosixSemantics = 0x2, RenameIgnoreReadOnly = 0x40;
constexpr ACCESS_MASK HeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr ACCESS_MASK LeastHeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
constexpr ULONG HeldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The longest name a counted string of the system holds.
constexpr size_t MaxCounted = 0xFFFF / sizeof(wchar_t);
// The longest name part the system's file systems take, as their volumes
// report it, in the units of AbOsNameCost (under Wine the host's bytes).
constexpr size_t MaxNamePart = 255;

// Name as the system's counted string; False when it is too long for one.
bool Counted(const String& Name, UNICODE_STRING& U) {
  if (Name.size() > MaxCounted) return false;
  U.Buffer = const_cast<PWSTR>(W(Name));
  U.Length = U.MaximumLength = USHORT(Name.size() * sizeof(wchar_t));
  return true;
}

// One name, case-insensitive as Win32 names are, relative to Root.
NTSTATUS OpenIn(HANDLE Root, const String& Name, ACCESS_MASK Access, ULONG Share, ULONG Disposition, ULONG Options,
                HANDLE& H) {
  H = INVALID_HANDLE_VALUE;
  // Said before the system is asked: Wine reports such a name not found.
  if (AbOsNameCost(Name) > MaxNamePart) return StatusNameTooLong;
  UNICODE_STRING U;
  if (!Counted(Name, U)) return StatusNameInvalid;
  OBJECT_ATTRIBUTES Attributes;
  InitializeObjectAttributes(&Attributes, &U, OBJ_CASE_INSENSITIVE, Root, nullptr);
  IO_STATUS_BLOCK Io;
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

// A name wider than one component cannot be one.
// (Its length is checked where it becomes a counted string.)
bool OneName(const String& Name) { return Name.find(u'\\') == String::npos; }

// A folder to hold: without delete sharing in every case; where the full
// rights are refused (a folder whose attributes the user may not write),
// with what it takes to create names in it. A folder that another program
// holds open for removal cannot be held, and is not used.
NTSTATUS OpenFolder(HANDLE Root, const String& Name, ULONG Disposition, ULONG Options, HANDLE& H) {
  NTSTATUS Status = OpenIn(Root, Name, HeldAccess, HeldShare, Disposition, FILE_DIRECTORY_FILE | Options, H);
  if (Status == StatusAccessDenied)
    Status = OpenIn(Root, Name, LeastHeldAccess, HeldShare, Disposition, FILE_DIRECTORY_FILE | Options, H);
  return Status;
}

// A listing of Folder through a handle of its own: a handle takes one
// mask, at its first query.
NTSTATUS OpenListing(HANDLE Folder, HANDLE& List) {
  return OpenIn(Folder, String(), FILE_LIST_DIRECTORY, ShareAll, FILE_OPEN, FILE_DIRECTORY_FILE, List);
}

// What the system reports of the entry Name, as the test seam may have it.
void Reported(const String& Name, DWORD& Attributes, DWORD& Tag) {
  const TAbOsSeams& Seams = AbOsSeams();
  if (Seams.ReparseName.empty() || AbOsNameKey(Name) != AbOsNameKey(Seams.ReparseName)) return;
  Attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  Tag = Seams.ReparseTag;
}

// Only name surrogates (symbolic links, junctions, mount points) lead
// elsewhere; another reparse point (a cloud placeholder, deduplicated data)
// is the file or folder itself. A tag the system does not tell is taken
// for a link.
bool IsLink(DWORD Attributes, DWORD Tag) {
  constexpr DWORD NameSurrogate = 0x20000000;
  return (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (Tag == 0 || (Tag & NameSurrogate));
}

TAbOsPathKind KindOf(DWORD Attributes, DWORD Tag) {
  if (IsLink(Attributes, Tag)) return opkLink;
  return (Attributes & FILE_ATTRIBUTE_DIRECTORY) ? opkFolder : opkFile;
}

// One entry of a listing: a reparse point's tag is in its EA size.
struct TListedEntry {
  DWORD Attributes = 0, Tag = 0;
};
TListedEntry EntryOf(const FILE_ID_BOTH_DIR_INFORMATION& E, const String& Name) {
  TListedEntry L;
  L.Attributes = E.FileAttributes;
  if (L.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) L.Tag = E.EaSize;
  Reported(Name, L.Attributes, L.Tag);
  return L;
}

// What Folder's listing says of Name, and the name it is listed under
// (also when Name is a short name or another case of it).
NTSTATUS ListedIn(HANDLE Folder, const String& Name, TListedEntry& Entry, String* OwnName) {
  UNICODE_STRING Mask;
  if (!Counted(Name, Mask)) return StatusNameInvalid;
  HANDLE List;
  NTSTATUS Status = OpenListing(Folder, List);
  if (Status < 0) return Status;
  alignas(8) BYTE Buf[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + 512 * sizeof(WCHAR)];
  IO_STATUS_BLOCK Io;
  Status = NtQueryDirectoryFile(List, nullptr, nullptr, nullptr, &Io, Buf, sizeof Buf, FileIdBothDirectoryClass, TRUE,
                                &Mask, TRUE);
  CloseHandle(List);
  if (Status < 0) return Status;
  const auto* E = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(Buf);
  const String Listed = S(E->FileName, E->FileNameLength / sizeof(WCHAR));
  Entry = EntryOf(*E, Listed);
  if (OwnName) *OwnName = Listed;
  return Status;
}

// Whether the open file or folder H, at Name, is a link by what its handle
// says; Reparse tells whether it is a reparse point at all.
bool HandleIsLink(HANDLE H, const String& Name, bool& Reparse) {
  FILE_ATTRIBUTE_TAG_INFORMATION Info = {};
  IO_STATUS_BLOCK Io;
  Reparse = false;
  if (NtQueryInformationFile(H, &Io, &Info, sizeof Info, FileAttributeTagClass) < 0) return false;
  DWORD Attributes = Info.FileAttributes, Tag = Info.ReparseTag;
  Reported(Name, Attributes, Tag);
  Reparse = (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return IsLink(Attributes, Tag);
}

// Where the system runs on another system's files (Wine), its paths are
// that system's, and so is their limit: the host path's length in bytes.
using TUnixName = char*(CDECL*)(LPCWSTR);
TUnixName HostNameCall() {
  static const TUnixName Call = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  return Call;
}

size_t Utf8Length(const String& Name) {
  if (Name.empty()) return 0;
  const int N = WideCharToMultiByte(CP_UTF8, 0, W(Name), int(Name.size()), nullptr, 0, nullptr, nullptr);
  return N > 0 ? size_t(N) : Name.size() * 3;
}

// Renames H over Target in Folder, replacing what stands there.
NTSTATUS RenameOver(HANDLE H, HANDLE Folder, const String& Target, FILE_INFORMATION_CLASS Class, ULONG Flags) {
  // FILE_RENAME_INFORMATION: flags (a boolean in the older form), root,
  // length, name.
  struct TRename {
    ULONG Flags;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
  };
  std::vector<BYTE> Buf(sizeof(TRename) + Target.size() * sizeof(WCHAR));
  auto* R = reinterpret_cast<TRename*>(Buf.data());
  R->Flags = Flags;
  R->RootDirectory = Folder;
  R->FileNameLength = ULONG(Target.size() * sizeof(WCHAR));
  std::memcpy(Buf.data() + offsetof(TRename, FileName), Target.data(), R->FileNameLength);
  IO_STATUS_BLOCK Io;
  return NtSetInformationFile(H, &Io, R, ULONG(Buf.size()), Class);
}

bool Unsupported(NTSTATUS Status) {
  return Status == StatusNotImplemented || Status == StatusInvalidInfoClass || Status == StatusInvalidParameter ||
         Status == StatusNotSupported;
}

// A folder's times as the test seam may have them kept.
void AsKept(std::initializer_list<LARGE_INTEGER*> Times) {
  const LONGLONG Grain = AbOsSeams().FolderTimeGrain / 100;  // in the system's 100 ns units
  if (Grain > 0)
    for (LARGE_INTEGER* Time : Times) Time->QuadPart -= Time->QuadPart % Grain;
}

// Times kept to the millisecond or coarser (FAT's, whose folder times do
// not follow their names anyway, exFAT's, whole seconds): a change, or
// another folder, need not show in them.
bool Coarse(const FILE_BASIC_INFO& Info) {
  constexpr LONGLONG Millisecond = 10000;
  return Info.ChangeTime.QuadPart % Millisecond == 0 && Info.LastWriteTime.QuadPart % Millisecond == 0;
}

}  // namespace

const Integer AbOsAlreadyExists = ERROR_ALREADY_EXISTS;
const Integer AbOsNotFound = ERROR_FILE_NOT_FOUND;
const Integer AbOsLinkAtName = ERROR_CANT_ACCESS_FILE;
const Integer AbOsPathTooLong = ERROR_FILENAME_EXCED_RANGE;
const Integer AbOsDiskFull = ERROR_DISK_FULL;
const Integer AbOsTooManyOpen = ERROR_TOO_MANY_OPEN_FILES;
// Under Wine each handle is a descriptor of the host's, whose limit
// Windows cannot see; the host's refusal comes back as one of these.
bool AbOsOutOfHandles(Integer Error) {
  return Error == ERROR_TOO_MANY_OPEN_FILES || Error == ERROR_NO_SYSTEM_RESOURCES;
}

size_t AbOsMaxPath() { return HostNameCall() ? 4095 : 32767; }

size_t AbOsPathCost(const String& FullPath) {
  const TUnixName Call = HostNameCall();
  if (!Call) return FullPath.size();
  char* Host = Call(W(FullPath));
  if (!Host) return Utf8Length(FullPath);
  const size_t N = strlen(Host);
  HeapFree(GetProcessHeap(), 0, Host);
  return N;
}

size_t AbOsNameCost(const String& Name) { return HostNameCall() ? Utf8Length(Name) : Name.size(); }

// A handle costs the system little, and no limit of the process is near;
// where the host behind Wine runs out of descriptors first, the run lets
// folders go and lowers its bound when it is refused.
Integer AbOsMostHeldFolders() { return 4096; }

void AbOsSetLastError(Integer Error) { SetLastError(DWORD(Error)); }

String AbOsDriveCurrentDir(const String& Drive) {
  const String Folder = FullPath(Drive);
  return Folder == Drive ? String() : Folder;
}

Integer AbOsOpenFolderByPath(const String& Path, intptr_t& Handle) {
  const String P = Path.empty() ? String(u".") : Path;
  HANDLE H = CreateFileW(W(P), HeldAccess, HeldShare, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (H == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    H = CreateFileW(W(P), LeastHeldAccess, HeldShare, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Handle = H == INVALID_HANDLE_VALUE ? AbOsNoFolder : intptr_t(H);
  if (H != INVALID_HANDLE_VALUE) return 0;
  Integer Error = Integer(GetLastError());
  // Not found, as Wine says where a part of the path is too long to be.
  if (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND)
    for (size_t Start = 0; Start < P.size();) {
      size_t End = P.find_first_of(u"\\/", Start);
      if (End == String::npos) End = P.size();
      if (AbOsNameCost(P.substr(Start, End - Start)) > MaxNamePart) Error = ERROR_FILENAME_EXCED_RANGE;
      Start = End + 1;
    }
  SetLastError(DWORD(Error));
  return Error;
}

Integer AbOsOpenFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  Handle = AbOsNoFolder;
  if (!OneName(Name)) return ErrorOf(StatusNameInvalid);
  HANDLE H;
  NTSTATUS Status = OpenFolder(HANDLE(Parent), Name, FILE_OPEN, FILE_OPEN_REPARSE_POINT, H);
  if (Status < 0) return ErrorOf(Status);
  bool Reparse;
  bool Link = HandleIsLink(H, Name, Reparse);
  if (!Reparse) {
    // The handle may be of what a link led to after all: the listing tells.
    TListedEntry Listed;
    Link = ListedIn(HANDLE(Parent), Name, Listed, nullptr) >= 0 && IsLink(Listed.Attributes, Listed.Tag);
  }
  if (Link) {
    CloseHandle(H);
    SetLastError(DWORD(AbOsLinkAtName));
    return AbOsLinkAtName;
  }
  Handle = intptr_t(H);
  return 0;
}

// The system follows a reparse point met on the way: names are opened one
// at a time.
Integer AbOsOpenFolderBeneath(intptr_t, const String&, intptr_t& Handle) {
  Handle = AbOsNoFolder;
  return ERROR_NOT_SUPPORTED;
}

Integer AbOsOpenLinkedFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  HANDLE H;
  const NTSTATUS Status = OpenFolder(HANDLE(Parent), Name, FILE_OPEN, 0, H);
  Handle = Status < 0 ? AbOsNoFolder : intptr_t(H);
  return Status < 0 ? ErrorOf(Status) : 0;
}

Integer AbOsCreateFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle) {
  Handle = AbOsNoFolder;
  if (!OneName(Name)) return ErrorOf(StatusNameInvalid);
  HANDLE H;
  const NTSTATUS Status = OpenFolder(HANDLE(Parent), Name, FILE_CREATE, FILE_OPEN_REPARSE_POINT, H);
  if (Status < 0) return ErrorOf(Status);
  Handle = intptr_t(H);
  return 0;
}

void AbOsCloseFolder(intptr_t Handle) {
  if (Handle != AbOsNoFolder) CloseHandle(HANDLE(Handle));
}

// A held folder cannot be removed through the system; under Wine a program
// of the host can, and neither a pending delete nor its count of names
// (Wine counts one for any folder) shows it. Wine answers the network
// query by the folder's path, though: it fails when nothing stands there
// any more, and gives another folder's times when another stands there
// now. Where the times are alike they tell nothing (a volume keeping coarse
// times, or a folder made again within the host clock's tick, which stamps
// the new folder as the old one was): what the path leads to is opened and
// its number compared. Only a failed look-up or creation asks this.
bool AbOsFolderGone(intptr_t Handle) {
  const HANDLE H = HANDLE(Handle);
  FILE_STANDARD_INFO Standard;
  if (GetFileInformationByHandleEx(H, FileStandardInfo, &Standard, sizeof Standard) &&
      (Standard.DeletePending || Standard.NumberOfLinks == 0))
    return true;
  struct {
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime, AllocationSize, EndOfFile;
    ULONG FileAttributes;
  } There;
  FILE_BASIC_INFO Held;
  IO_STATUS_BLOCK Io;
  if (!GetFileInformationByHandleEx(H, FileBasicInfo, &Held, sizeof Held)) return false;
  const NTSTATUS Status = NtQueryInformationFile(H, &Io, &There, sizeof There, FileNetworkOpenInformationClass);
  if (Status == StatusObjectNameNotFound || Status == StatusObjectPathNotFound) return true;
  if (Status < 0) return false;
  AsKept({&Held.CreationTime, &Held.ChangeTime, &Held.LastWriteTime, &There.CreationTime, &There.ChangeTime,
          &There.LastWriteTime});
  if (Held.CreationTime.QuadPart != There.CreationTime.QuadPart ||
      Held.ChangeTime.QuadPart != There.ChangeTime.QuadPart ||
      Held.LastWriteTime.QuadPart != There.LastWriteTime.QuadPart)
    return true;
  std::wstring Path(32768, L'\0');
  const DWORD N = GetFinalPathNameByHandleW(H, Path.data(), DWORD(Path.size()), FILE_NAME_NORMALIZED);
  if (N == 0 || N >= Path.size()) return false;
  Path.resize(N);
  const HANDLE Now = CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (Now == INVALID_HANDLE_VALUE) {
    const DWORD Error = GetLastError();
    return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND;
  }
  const bool Other = AbOsFolderIndexOf(Handle) != AbOsFolderIndexOf(intptr_t(Now));
  CloseHandle(Now);
  return Other;
}

// The volume in the system's own form where it gives one: that needs no
// drive letter, which some volumes (RAM disks, mounted images) lack.
String AbOsFolderRealPath(intptr_t Handle) {
  std::wstring Buf(32768, L'\0');
  const DWORD N = GetFinalPathNameByHandleW(HANDLE(Handle), Buf.data(), DWORD(Buf.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
  if (N > 0 && N < Buf.size()) return S(Buf.data(), N);
  return RealPathOf(HANDLE(Handle));
}

void AbOsFolderIdOf(intptr_t Handle, TAbOsFileId& Id) {
  Id = TAbOsFileId();
  FILE_ID_INFO Info;
  if (GetFileInformationByHandleEx(HANDLE(Handle), FileIdInfo, &Info, sizeof Info)) {
    Id.Volume = Info.VolumeSerialNumber;
    std::memcpy(&Id.Low, Info.FileId.Identifier, 8);
    std::memcpy(&Id.High, Info.FileId.Identifier + 8, 8);
    return;
  }
  BY_HANDLE_FILE_INFORMATION Old;
  if (!GetFileInformationByHandle(HANDLE(Handle), &Old)) return;
  Id.Volume = Old.dwVolumeSerialNumber;
  Id.Low = UInt64(Old.nFileIndexHigh) << 32 | Old.nFileIndexLow;
}

// The file system's own number, asked of the handle alone: the id above
// also asks for the volume's serial, which costs a query of its own where
// the system keeps volumes elsewhere (Wine asks its mount manager).
UInt64 AbOsFolderIndexOf(intptr_t Handle) {
  FILE_INTERNAL_INFORMATION Info = {};
  IO_STATUS_BLOCK Io;
  if (NtQueryInformationFile(HANDLE(Handle), &Io, &Info, sizeof Info, FileInternalInformationClass) < 0) return 0;
  return UInt64(Info.IndexNumber.QuadPart);
}

// On the system's own volumes a file id never comes back; where the system
// runs on another system's files (Wine) a removed folder's number does: the
// times of its creation and last change tell the folders apart. Coarse
// times cannot: no stamp then.
bool AbOsFolderStampOf(intptr_t Handle, TAbOsFolderStamp& Stamp) {
  Stamp = TAbOsFolderStamp();
  FILE_BASIC_INFO Info;
  if (!GetFileInformationByHandleEx(HANDLE(Handle), FileBasicInfo, &Info, sizeof Info)) return false;
  AsKept({&Info.CreationTime, &Info.ChangeTime, &Info.LastWriteTime});
  if (Coarse(Info)) return false;
  Stamp.Parts[1] = UInt64(Info.CreationTime.QuadPart);
  Stamp.Parts[2] = UInt64(Info.ChangeTime.QuadPart);
  Stamp.Parts[3] = UInt64(Info.LastWriteTime.QuadPart);
  return true;
}

TAbOsPathKind AbOsPathKindIn(intptr_t Folder, const String& Name, String* OwnName) {
  if (OwnName) OwnName->clear();
  TListedEntry E;
  if (!OneName(Name)) {
    ErrorOf(StatusNameInvalid);
    return opkNone;
  }
  if (const NTSTATUS Status = ListedIn(HANDLE(Folder), Name, E, OwnName); Status < 0) {
    ErrorOf(Status);  // a listing that could not be opened says why
    return opkNone;
  }
  return KindOf(E.Attributes, E.Tag);
}

// Each look-up opens a listing of its own; one listing of the whole folder
// costs about as much as a single one.
bool AbOsListFolder(intptr_t Folder, std::vector<TAbOsListed>& Entries) {
  HANDLE List;
  if (const NTSTATUS Status = OpenListing(HANDLE(Folder), List); Status < 0) {
    ErrorOf(Status);
    return false;
  }
  std::vector<LONGLONG> Buf(64 * 1024 / sizeof(LONGLONG));
  NTSTATUS Status;
  for (BOOLEAN First = TRUE;; First = FALSE) {
    IO_STATUS_BLOCK Io;
    Status = NtQueryDirectoryFile(List, nullptr, nullptr, nullptr, &Io, Buf.data(), ULONG(Buf.size() * sizeof(LONGLONG)),
                                  FileIdBothDirectoryClass, FALSE, nullptr, First);
    if (Status < 0) break;
    const BYTE* P = reinterpret_cast<const BYTE*>(Buf.data());
    for (;;) {
      const auto* E = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(P);
      TAbOsListed L;
      L.Name = S(E->FileName, E->FileNameLength / sizeof(WCHAR));
      L.ShortName = S(E->ShortName, E->ShortNameLength / sizeof(WCHAR));
      const TListedEntry Listed = EntryOf(*E, L.Name);
      L.Kind = KindOf(Listed.Attributes, Listed.Tag);
      if (L.Name != u"." && L.Name != u"..") Entries.push_back(std::move(L));
      if (!E->NextEntryOffset) break;
      P += E->NextEntryOffset;
    }
  }
  CloseHandle(List);
  // The end of the listing, or a listing that could not be read at all.
  return Status == StatusNoMoreFiles;
}

namespace {
THandle CreateIn(HANDLE Root, const String& Name, ACCESS_MASK Access) {
  HANDLE H;
  const NTSTATUS Status = OneName(Name) ? OpenIn(Root, Name, Access, FILE_SHARE_READ, FILE_CREATE,
                                                 FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, H)
                                        : StatusNameInvalid;
  if (Status < 0) {
    ErrorOf(Status);
    return InvalidFileHandle;
  }
  return THandle(H);
}
}  // namespace

THandle AbOsCreateFileIn(intptr_t Folder, const String& Name) {
  return CreateIn(HANDLE(Folder), Name, GENERIC_READ | GENERIC_WRITE);
}

THandle AbOsCreateTempFileIn(intptr_t Folder, String& TempName) {
  static std::atomic<Cardinal> Counter{0};
  for (int Try = 0; Try < 100; ++Try) {
    TempName = u"~ab" + IntToHex(Int64(GetCurrentProcessId()), 1) + u"-" + IntToHex(Int64(++Counter), 1) + u".tmp";
    // Renamed by its handle later: open for that too.
    const THandle H = CreateIn(HANDLE(Folder), TempName, GENERIC_READ | GENERIC_WRITE | DELETE);
    if (H != InvalidFileHandle || GetLastError() != ERROR_ALREADY_EXISTS) return H;
  }
  return InvalidFileHandle;
}

namespace {
// The name the old file is listed under: a short name or another case of
// it would otherwise become the file's name.
String ListedName(HANDLE Dir, const String& Name, const String& OwnName) {
  if (!OwnName.empty()) return OwnName;
  TListedEntry E;
  String Listed;
  return ListedIn(Dir, Name, E, &Listed) >= 0 && !Listed.empty() ? Listed : Name;
}

// Renames H over Target, replacing the file there: where the system has
// it, in the form that also replaces a file others hold open (sharing
// delete) and a read-only one; else in the older form.
NTSTATUS RenameReplacing(HANDLE H, HANDLE Dir, const String& Target) {
  static std::atomic<bool> NoRenameEx{false};
  NTSTATUS Status = StatusNotImplemented;
  if (!NoRenameEx) {
    Status = RenameOver(H, Dir, Target, FileRenameInfoExClass,
                        RenameReplaceIfExists | RenamePosixSemantics | RenameIgnoreReadOnly);
    if (Unsupported(Status)) NoRenameEx = true;
  }
  if (Unsupported(Status)) Status = RenameOver(H, Dir, Target, FileRenameInfoClass, TRUE);
  return Status;
}

// The older rename refuses a read-only file: it is made writable for one
// more try, and put back as it was when that fails too. Not where that
// would change a file elsewhere (another name of it); a link found at the
// name is what makes the replace unsafe. Otherwise the refusal stands.
Integer RetryReadOnly(HANDLE H, HANDLE Dir, const String& Target, NTSTATUS Refusal) {
  HANDLE Old;
  if (OpenIn(Dir, Target, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, ShareAll, FILE_OPEN,
             FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, Old) < 0)
    return ErrorOf(Refusal);
  Integer Error = ErrorOf(Refusal);
  bool Reparse;
  BY_HANDLE_FILE_INFORMATION Info;
  if (HandleIsLink(Old, Target, Reparse)) {
    Error = AbOsLinkAtName;
  } else if (GetFileInformationByHandle(Old, &Info) && (Info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
             Info.nNumberOfLinks == 1) {
    FILE_BASIC_INFO Basic = {};
    Basic.FileAttributes = Info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (Basic.FileAttributes == 0) Basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(Old, FileBasicInfo, &Basic, sizeof Basic);
    const NTSTATUS Status = RenameOver(H, Dir, Target, FileRenameInfoClass, TRUE);
    Error = Status < 0 ? ErrorOf(Status) : 0;
    if (Error != 0) {
      Basic.FileAttributes = Info.dwFileAttributes;
      SetFileInformationByHandle(Old, FileBasicInfo, &Basic, sizeof Basic);
    }
  }
  CloseHandle(Old);
  SetLastError(DWORD(Error));
  return Error;
}
}  // namespace

Integer AbOsReplaceFileIn(intptr_t Folder, THandle H, const String&, const String& Name, const String& OwnName) {
  const HANDLE Dir = HANDLE(Folder);
  const String Target = ListedName(Dir, Name, OwnName);
  const NTSTATUS Status = RenameReplacing(HANDLE(H), Dir, Target);
  if (Status == StatusAccessDenied || Status == StatusCannotDelete) return RetryReadOnly(HANDLE(H), Dir, Target, Status);
  return Status < 0 ? ErrorOf(Status) : 0;
}

Integer AbOsRemoveFileIn(intptr_t Folder, const String& Name) {
  HANDLE H;
  const NTSTATUS Status = OpenIn(HANDLE(Folder), Name, DELETE | FILE_READ_ATTRIBUTES, ShareAll, FILE_OPEN,
                                 FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, H);
  if (Status < 0) return ErrorOf(Status);
  FILE_DISPOSITION_INFO Dispose = {TRUE};
  const bool Removed = SetFileInformationByHandle(H, FileDispositionInfo, &Dispose, sizeof Dispose);
  const DWORD Error = Removed ? 0 : GetLastError();
  CloseHandle(H);
  SetLastError(Error);
  return Integer(Error);
}

void AbOsSetFolderTimeAndAttr(intptr_t Folder, Cardinal DosDateTime, Integer Attr) {
  FILETIME Utc;
  bool HasTime;
  // No settable attributes given: the folder keeps its own.
  FILE_BASIC_INFO Info = BasicInfoOf(DosDateTime, Attr, Utc, HasTime);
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

const void* AbOsHeldConverter(Cardinal) { return nullptr; }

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
