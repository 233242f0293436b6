// Windows side of the OS boundary: files, errors, clock, the user locale and
// code pages.
#include "os/Os.h"

#include <windows.h>

namespace {
// Char and wchar_t are both 16-bit units on Windows, so these two helpers copy unit for unit and
// surrogate pairs pass through unchanged.
std::wstring ToWide(const String& S) { return std::wstring(S.begin(), S.end()); }
String FromW(const wchar_t* S, size_t N) { return String(S, S + N); }

// GetLocaleInfoW counts the terminating null, hence N - 1: the text "AM" comes back as 3 and
// yields two characters. A failed call returns 0 and gives an empty string, which LocaleChar and
// LocaleInt replace with their default.
String LocaleString(LCTYPE Type) {
  wchar_t Buf[256];
  int N = GetLocaleInfoW(LOCALE_USER_DEFAULT, Type, Buf, 256);
  return N > 0 ? FromW(Buf, size_t(N - 1)) : String();
}
// A locale may define a separator of several characters; the settings have room for one, so the
// first is taken.
Char LocaleChar(LCTYPE Type, Char Default) {
  String S = LocaleString(Type);
  return S.empty() ? Default : S[0];
}
Integer LocaleInt(LCTYPE Type, Integer Default) { return StrToIntDef(LocaleString(Type), Default); }

// The system's time pattern uses 'tt' for AM/PM.
String ConvertTimeFormat(const String& F) { return StringReplace(F, u"tt", u"AMPM", {rfReplaceAll}); }

class TWinLocale final : public ILocaleServices {
 public:
  // Starting from the invariant settings gives the fields not assigned here a defined value. The
  // fields filled straight from LocaleString have no default of their own and end up empty when
  // the query fails.
  TFormatSettings LocaleFormatSettings() override {
    TFormatSettings F = TFormatSettings::Invariant();
    F.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, u'.');
    F.ThousandSeparator = LocaleChar(LOCALE_STHOUSAND, u',');
    F.DateSeparator = LocaleChar(LOCALE_SDATE, u'/');
    F.TimeSeparator = LocaleChar(LOCALE_STIME, u':');
    F.ListSeparator = LocaleChar(LOCALE_SLIST, u',');
    F.ShortDateFormat = LocaleString(LOCALE_SSHORTDATE);
    F.LongDateFormat = LocaleString(LOCALE_SLONGDATE);
    F.LongTimeFormat = ConvertTimeFormat(LocaleString(LOCALE_STIMEFORMAT));
    F.ShortTimeFormat = ConvertTimeFormat(LocaleString(LOCALE_SSHORTTIME));
    F.TimeAMString = LocaleString(LOCALE_S1159);
    F.TimePMString = LocaleString(LOCALE_S2359);
    F.CurrencyString = LocaleString(LOCALE_SCURRENCY);
    F.CurrencyFormat = Byte(LocaleInt(LOCALE_ICURRENCY, 0));
    F.NegCurrFormat = Byte(LocaleInt(LOCALE_INEGCURR, 0));
    F.CurrencyDecimals = Byte(LocaleInt(LOCALE_ICURRDIGITS, 2));
    for (int I = 0; I < 12; ++I) {
      // The month constants are consecutive, so January is offset 0 and December offset 11.
      F.ShortMonthNames[I] = LocaleString(LCTYPE(LOCALE_SABBREVMONTHNAME1 + I));
      F.LongMonthNames[I] = LocaleString(LCTYPE(LOCALE_SMONTHNAME1 + I));
    }
    for (int I = 0; I < 7; ++I) {
      // The system counts from Monday, TDateTime day names from Sunday.
      int Sys = (I + 6) % 7;
      // Sunday, I = 0, gives Sys = 6 and so the seventh system name; Monday, I = 1, gives Sys = 0
      // and the first.
      F.ShortDayNames[I] = LocaleString(LCTYPE(LOCALE_SABBREVDAYNAME1 + Sys));
      F.LongDayNames[I] = LocaleString(LCTYPE(LOCALE_SDAYNAME1 + Sys));
    }
    return F;
  }
  // Windows converts the copy in place, so the result has as many units as S.
  String UpperCase(const String& S) override {
    std::wstring B = ToWide(S);
    if (!B.empty()) CharUpperBuffW(B.data(), DWORD(B.size()));
    return FromW(B.data(), B.size());
  }
  String LowerCase(const String& S) override {
    std::wstring B = ToWide(S);
    if (!B.empty()) CharLowerBuffW(B.data(), DWORD(B.size()));
    return FromW(B.data(), B.size());
  }
  // CompareStringW answers 1, 2 or 3 for less, equal and greater; subtracting CSTR_EQUAL, which is
  // 2, turns that into -1, 0 or 1.
  Integer CompareStrings(const String& A, const String& B, bool IgnoreCase) override {
    std::wstring X = ToWide(A), Y = ToWide(B);
    int R = CompareStringW(LOCALE_USER_DEFAULT, IgnoreCase ? NORM_IGNORECASE : 0, X.c_str(), int(X.size()),
                           Y.c_str(), int(Y.size()));
    return R - CSTR_EQUAL;
  }
  // The result is a mask of CT_CTYPE1 bits, so callers must test it with & and not with ==. T
  // starts at 0, so a failed call reports no class at all.
  Word CharType(Char C) override {
    wchar_t Ch = wchar_t(C);
    WORD T = 0;
    GetStringTypeW(CT_CTYPE1, &Ch, 1, &T);
    return T;
  }
  Cardinal ACP() override { return GetACP(); }
  Cardinal OEMCP() override { return GetOEMCP(); }
};
}  // namespace

namespace nv::os {
std::unique_ptr<ILocaleServices> SystemLocale() { return std::make_unique<TWinLocale>(); }

// The first API call asks for the length and the second fills a buffer of just that size. Because
// the input length is passed explicitly, no terminator is counted or written.
bool BytesToUnicode(Cardinal CodePage, const AnsiString& In, String& Out) {
  // The API rejects a zero length, so empty input is answered here. It still fails for a code page
  // the system does not know.
  if (In.empty()) {
    Out.clear();
    return IsValidCodePage(CodePage) != 0;
  }
  int N = MultiByteToWideChar(CodePage, 0, In.data(), int(In.size()), nullptr, 0);
  if (N <= 0) return false;
  std::wstring B(size_t(N), L'\0');
  MultiByteToWideChar(CodePage, 0, In.data(), int(In.size()), B.data(), N);
  Out = FromW(B.data(), B.size());
  return true;
}

// WC_NO_BEST_FIT_CHARS turns a character without an exact counterpart into the default character
// instead of a look-alike. After a successful conversion *UsedDefault tells the caller whether
// that happened.
bool UnicodeToBytes(Cardinal CodePage, const String& In, AnsiString& Out, bool* UsedDefault) {
  if (In.empty()) {
    Out.clear();
    return IsValidCodePage(CodePage) != 0;
  }
  std::wstring S = ToWide(In);
  BOOL Used = FALSE;
  int N = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, S.data(), int(S.size()), nullptr, 0, nullptr,
                              UsedDefault ? &Used : nullptr);
  if (N <= 0) return false;
  Out.assign(size_t(N), '\0');
  WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, S.data(), int(S.size()), Out.data(), N, nullptr,
                      UsedDefault ? &Used : nullptr);
  if (UsedDefault) *UsedDefault = Used != FALSE;
  return true;
}

void SystemBeep() { MessageBeep(0); }

// The system keeps one current folder per drive; the full path of the bare
// drive is that folder.
String DriveCurrentDir(const String& Drive) {
  const std::wstring D = ToWide(Drive);
  wchar_t Buf[MAX_PATH * 4];
  const DWORD N = GetFullPathNameW(D.c_str(), MAX_PATH * 4, Buf, nullptr);
  // On success N leaves out the terminator. When the buffer is too small N is the size needed, and
  // the upper bound keeps that from being read as a length.
  return N > 0 && N < MAX_PATH * 4 ? FromW(Buf, N) : String();
}

bool LoadProgramString(Integer Id, String& Text) {
  // String resource identifiers are 16 bits wide, so anything outside that range cannot name one.
  if (Id < 0 || Id > 0xFFFF) return false;
  // A zero buffer size gives a pointer into the loaded table itself, so no
  // text is ever cut to a buffer.
  const wchar_t* P = nullptr;
  const int N = LoadStringW(GetModuleHandleW(nullptr), UINT(Id), reinterpret_cast<LPWSTR>(&P), 0);
  if (N <= 0 || !P) return false;
  // The text in the table is length-counted and need not end in a null, so N has to mark its end.
  Text = FromW(P, size_t(N));
  return true;
}

// This claims address space without storage: touching a page faults until CommitMemory has covered
// it. Null means that the reservation failed.
void* ReserveMemory(size_t Bytes) { return VirtualAlloc(nullptr, Bytes, MEM_RESERVE, PAGE_NOACCESS); }

namespace {
size_t PageSize() {
  SYSTEM_INFO Info;
  GetSystemInfo(&Info);
  return Info.dwPageSize;
}
}  // namespace

// Bytes must lie beyond the rounded-down start, as the subtraction is unsigned. With 4096-byte
// pages, Committed 5000 and Bytes 10000 give From = 4096 and a request of 5904 bytes, which the
// system extends to the page end at 12288.
bool CommitMemory(void* Base, size_t Committed, size_t Bytes) {
  // From the page the committed bytes end in: committing it again keeps it.
  const size_t From = Committed / PageSize() * PageSize();
  return VirtualAlloc(static_cast<char*>(Base) + From, Bytes - From, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

// With 4096-byte pages, Keep 5000 gives From = 8192; Committed 20000 then drops the pages from
// 8192 on, while Committed 8000 drops nothing.
void DecommitMemory(void* Base, size_t Keep, size_t Committed) {
  // Whole pages only: a page that holds a byte to keep stays.
  const size_t From = (Keep + PageSize() - 1) / PageSize() * PageSize();
  // The test also keeps a zero size away from VirtualFree, which at the base address would mean
  // decommitting the whole region.
  if (Committed > From) VirtualFree(static_cast<char*>(Base) + From, Committed - From, MEM_DECOMMIT);
}

// MEM_RELEASE demands size 0 and frees the entire reservation, so Base must be the address
// ReserveMemory returned.
void ReleaseMemory(void* Base, size_t) { VirtualFree(Base, 0, MEM_RELEASE); }

// Date and time come from a single clock reading, so midnight cannot fall between the two parts.
TDateTime LocalNow() {
  SYSTEMTIME St;
  GetLocalTime(&St);
  return EncodeDate(St.wYear, St.wMonth, St.wDay) + EncodeTime(St.wHour, St.wMinute, St.wSecond, St.wMilliseconds);
}
}  // namespace nv::os

// Ask right after the failing call, because later API calls may overwrite the thread's error code.
Cardinal GetLastOSError() { return GetLastError(); }

// System texts end in a line break, often after a full stop. "Access is denied.\r\n" is trimmed to
// "Access is denied" and then gets one full stop back; an unknown code gives an empty string.
String SysErrorMessage(Cardinal ErrorCode) {
  wchar_t* Buf = nullptr;
  DWORD N = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           nullptr, ErrorCode, 0, reinterpret_cast<wchar_t*>(&Buf), 0, nullptr);
  String R;
  if (N && Buf) {
    R = FromW(Buf, N);
    // FormatMessageW allocated this buffer for the caller, so it must be released with LocalFree
    // once copied.
    LocalFree(Buf);
  }
  while (!R.empty() && (R.back() == u'\n' || R.back() == u'\r' || R.back() == u' ' || R.back() == u'.'))
    R.pop_back();
  if (!R.empty()) R += u'.';
  return R;
}

static HANDLE H(THandle X) { return reinterpret_cast<HANDLE>(X); }

// The low two bits of Mode choose the access and bits 4 to 7 the sharing. Mode 0x22 opens for
// reading and writing while others may only read; an access of 3 or a sharing value above 4 is
// refused before the file is touched.
THandle FileOpen(const String& FileName, Word Mode) {
  static const DWORD Access[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  static const DWORD Share[5] = {FILE_SHARE_READ | FILE_SHARE_WRITE, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE};
  if ((Mode & 3) > 2 || ((Mode & 0xF0) >> 4) > 4) return InvalidFileHandle;
  HANDLE R = CreateFileW(ToWide(FileName).c_str(), Access[Mode & 3], Share[(Mode & 0xF0) >> 4], nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return R == INVALID_HANDLE_VALUE ? InvalidFileHandle : THandle(R);
}

// CREATE_ALWAYS empties a file that already exists. Unlike in FileOpen, sharing value 0 means
// exclusive here, and a value above 4 falls back to exclusive instead of failing.
THandle FileCreate(const String& FileName, Word Mode) {
  static const DWORD Share[5] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
  DWORD S = ((Mode & 0xF0) >> 4) <= 4 ? Share[(Mode & 0xF0) >> 4] : 0;
  HANDLE R = CreateFileW(ToWide(FileName).c_str(), GENERIC_READ | GENERIC_WRITE, S, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return R == INVALID_HANDLE_VALUE ? InvalidFileHandle : THandle(R);
}

// The result may be less than Count, and 0 at the end of the file; -1 stands for failure, so
// compare before adding it to a position.
Integer FileRead(THandle Handle, void* Buffer, Integer Count) {
  DWORD N = 0;
  if (Count <= 0) return 0;
  if (!ReadFile(H(Handle), Buffer, DWORD(Count), &N, nullptr)) return -1;
  return Integer(N);
}

Integer FileWrite(THandle Handle, const void* Buffer, Integer Count) {
  DWORD N = 0;
  if (Count <= 0) return 0;
  if (!WriteFile(H(Handle), Buffer, DWORD(Count), &N, nullptr)) return -1;
  return Integer(N);
}

// Origin goes to Windows unchanged: 0 counts from the start, 1 from the current position and 2
// from the end.
Int64 FileSeek(THandle Handle, Int64 Offset, Integer Origin) {
  LARGE_INTEGER D, R;
  D.QuadPart = Offset;
  if (!SetFilePointerEx(H(Handle), D, &R, DWORD(Origin))) return -1;
  return R.QuadPart;
}

// SetEndOfFile cuts at the current position, so the seek must come first. The position stays at
// Size afterwards, and a Size beyond the end makes the file longer.
bool FileTruncate(THandle Handle, Int64 Size) {
  return FileSeek(Handle, Size, 0) >= 0 && SetEndOfFile(H(Handle));
}

void FileClose(THandle Handle) {
  if (Handle != InvalidFileHandle) CloseHandle(H(Handle));
}

bool FileExists(const String& FileName) {
  DWORD A = GetFileAttributesW(ToWide(FileName).c_str());
  return A != INVALID_FILE_ATTRIBUTES && !(A & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String& Directory) {
  DWORD A = GetFileAttributesW(ToWide(Directory).c_str());
  return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const String& Dir) { return CreateDirectoryW(ToWide(Dir).c_str(), nullptr) != 0; }
bool RemoveDir(const String& Dir) { return RemoveDirectoryW(ToWide(Dir).c_str()) != 0; }
bool RemoveFile(const String& FileName) { return DeleteFileW(ToWide(FileName).c_str()) != 0; }
// MoveFileW fails when NewName already exists, so nothing is overwritten.
bool RenameFile(const String& OldName, const String& NewName) {
  return MoveFileW(ToWide(OldName).c_str(), ToWide(NewName).c_str()) != 0;
}

bool ForceDirectories(const String& Dir) {
  String D = ExcludeTrailingPathDelimiter(Dir);
  if (D.empty()) return false;
  if (D.size() < 3 || DirectoryExists(D) || ExtractFilePath(D) == D) return DirectoryExists(D) || D.size() < 3;
  // Parents are created first, by recursion. The second DirectoryExists accepts a folder that
  // someone else created between the check above and CreateDir.
  return ForceDirectories(ExtractFilePath(D)) && (CreateDir(D) || DirectoryExists(D));
}

Int64 FileSizeByName(const String& FileName) {
  WIN32_FILE_ATTRIBUTE_DATA Data;
  if (!GetFileAttributesExW(ToWide(FileName).c_str(), GetFileExInfoStandard, &Data)) return -1;
  // The low half is unsigned, so it joins without sign extension: high 1 and low 0 give
  // 4294967296.
  return (Int64(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow;
}

String GetCurrentDir() {
  wchar_t Buf[MAX_PATH * 4];
  DWORD N = GetCurrentDirectoryW(MAX_PATH * 4, Buf);
  return FromW(Buf, N);
}

String GetTempDir() {
  wchar_t Buf[MAX_PATH + 2];
  DWORD N = GetTempPathW(MAX_PATH + 2, Buf);
  return IncludeTrailingPathDelimiter(FromW(Buf, N));
}

// An unset variable and an empty one both give an empty string.
String GetEnv(const String& Name) {
  wchar_t Buf[32767];
  DWORD N = GetEnvironmentVariableW(ToWide(Name).c_str(), Buf, 32767);
  return N ? FromW(Buf, N) : String();
}
