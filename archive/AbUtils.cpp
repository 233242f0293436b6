/*
 * Collects the helpers the archive code shares: splitting and matching backslash paths, finding
 * and creating files and folders, converting between DOS, Unix and TDateTime values, and computing
 * CRC-32. Much of the system access goes through the AbOs functions, and failures come back as a
 * result value or an exception, depending on the function. The CRC path runs from AbCRC32Of
 * through AbUpdateCRC, which gives large blocks to the folding code where the processor has it and
 * the rest to CrcBytes. The state kept between calls is the compile-time CRC tables, the cached
 * processor tests and one atomic switch.
 */
#include "AbUtils.h"

#include "AbExcept.h"
#include "AbOs.h"
#include "ByteOrder.h"

#include <array>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define NV_CRC_FOLDING 1
#endif

namespace {

bool HasChar(const String& S, Char C) { return S.find(C) != String::npos; }

String Replaced(String S, Char From, Char To) {
  for (Char& C : S)
    if (C == From) C = To;
  return S;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths, names and masks.

TAbPathType AbGetPathType(const String& Value) {
  // A colon or a doubled backslash anywhere decides it, so "C:name" counts as absolute, while
  // "\dir" with its single leading backslash is relative.
  if (Value.find(u"\\\\") != String::npos || HasChar(Value, u':')) return ptAbsolute;
  if (HasChar(Value, u'\\') || HasChar(Value, u'/')) return ptRelative;
  return ptNone;
}

void AbParseFileName(const String& FileSpec, String& Drive, String& Path, String& FileName) {
  // Slashes are unified first because the searches below look for backslashes only.
  String Name = Replaced(FileSpec, u'/', u'\\');
  Drive.clear();
  FileName = ExtractFileName(Name);
  Path = ExtractFilePath(Name);
  // Drive form: "C:\dir\a.txt" gives Drive "C:", Path "dir\" and FileName "a.txt". The backslash
  // after the colon is dropped, so Path never tells whether it was rooted.
  if (Path.find(u"\\\\") == String::npos) {
    size_t Colon = Path.find(u':');
    if (Colon != String::npos) {
      Drive = Path.substr(0, Colon + 1);
      Path.erase(0, Colon + 1);
      if (!Path.empty() && Path[0] == u'\\') Path.erase(0, 1);
    }
  } else {
    // In "\\server\share\dir\" the fourth backslash ends the share, so Drive is "\\server\share"
    // and Path "dir\". With fewer than four, N is the whole length: all of it goes to Drive and
    // Path ends empty.
    size_t N = size_t(AbFindNthSlash(Path, 4));
    Drive = Path.substr(0, N);
    Path.erase(0, std::min(N + 1, Path.size()));
  }
}

void AbParsePath(const String& Path, TStrings* SubPaths) {
  String P = Path;
  // One closing delimiter is dropped so that "a\b\" gives two pieces and no empty third.
  if (!P.empty() && P.back() == AbPathDelim) P.pop_back();
  size_t Start = 0;
  while (true) {
    size_t End = P.find(AbPathDelim, Start);
    // Empty pieces are kept: a doubled delimiter adds an empty string, and so does an empty Path.
    // Callers have to skip them.
    SubPaths->Add(P.substr(Start, End == String::npos ? String::npos : End - Start));
    if (End == String::npos) break;
    Start = End + 1;
  }
}

// n counts from 1 and the result is an index from 0: the second backslash of "a\b\c" is at 3. When
// there are fewer than n, the length of Path is returned, which callers can use directly as an end
// position.
Integer AbFindNthSlash(const String& Path, Integer n) {
  Integer Found = 0;
  for (size_t I = 0; I < Path.size(); ++I)
    if (Path[I] == AbPathDelim && ++Found == n) return Integer(I);
  return Integer(Path.size());
}

void AbStripDrive(String& FName) {
  String Drive, Path, Name;
  // The split also turns slashes into backslashes, so the result can differ from the input even
  // where there was no drive.
  AbParseFileName(FName, Drive, Path, Name);
  FName = Path + Name;
}

void AbStripDots(String& FName) {
  while (FName.compare(0, 3, u"..\\") == 0) FName.erase(0, 3);
}

void AbFixName(String& FName) { FName = Replaced(FName, u'\\', u'/'); }

void AbUnfixName(String& FName) { FName = Replaced(FName, u'/', u'\\'); }

// Matches "*" and "?" from the positions iSrc and iPat, which count from 1. The comparison is
// case-sensitive, so callers that want otherwise raise both strings to upper case first, as
// AbFileMatch does.
bool AbPatternMatch(const String& Source, Integer iSrc, const String& Pattern, Integer iPat) {
  // "*" is every name, an empty one too: an entry whose name part is empty
  // (a folder stored as "a//") is never passed over unseen.
  if (iPat == 1 && (Pattern == u"*" || Pattern == u"*.*")) return true;
  if (Source.empty()) return Pattern.empty();
  // An exhausted pattern matches only when the source position is just past the last character.
  if (Pattern.empty()) return size_t(iSrc) == Source.size() + 1;

  // The walk with backtracking to the last '*': each '*' retries the rest
  // of the pattern one source position further, without recursion.
  const size_t SLen = Source.size(), PLen = Pattern.size();
  size_t S = iSrc > 0 ? size_t(iSrc - 1) : 0;
  size_t P = iPat > 0 ? size_t(iPat - 1) : 0;
  if (S > SLen) S = SLen;
  // Star is the pattern index of the last "*" met, Mark the source position where the rest of the
  // pattern was last tried. "ABAC" against "*AC" fails at B with Mark 0, fails at once with Mark
  // 1, and matches from Mark 2.
  size_t Star = String::npos, Mark = 0;
  while (true) {
    // Tested before the literal comparison, so a "*" in the pattern is a wildcard even where the
    // source holds the same character.
    if (P < PLen && Pattern[P] == u'*') {
      Star = P++;
      if (P == PLen) return true;
      Mark = S;
      continue;
    }
    if (S == SLen && P == PLen) return true;
    if (P < PLen && S < SLen && (Pattern[P] == u'?' || Pattern[P] == Source[S])) {
      ++S;
      ++P;
      continue;
    }
    // Without a "*" to fall back on, or with the source used up by it, no further try is left.
    // Mark grows on each retry, which is what ends the loop.
    if (Star == String::npos || Mark >= SLen) return false;
    S = ++Mark;
    P = Star + 1;
  }
}

bool AbFileMatch(const String& FileName, const String& FileMask) {
  String Name = AnsiUpperCase(FileName);
  String Mask = AnsiUpperCase(FileMask);
  String MaskDir = ExtractFilePath(Mask);
  // The folder counts only if the mask names one: "*.txt" matches "docs\a.txt" too. A "*" in the
  // folder part also runs across backslashes.
  if (!MaskDir.empty() && !AbPatternMatch(ExtractFilePath(Name), 1, MaskDir, 1)) return false;
  return AbPatternMatch(ExtractFileName(Name), 1, ExtractFileName(Mask), 1);
}

std::vector<String> AbSplitMasks(const String& MaskList) {
  std::vector<String> Result;
  size_t Start = 0;
  // The bound includes the length itself, so a list that ends in a separator gets one more pass
  // with an empty piece, which is dropped. The last pass sets Start to length + 1 and ends the
  // loop.
  while (Start <= MaskList.size()) {
    size_t End = MaskList.find(AbPathSep, Start);
    if (End == String::npos) End = MaskList.size();
    String Piece = Trim(MaskList.substr(Start, End - Start));
    if (!Piece.empty()) Result.push_back(Piece);
    Start = End + 1;
  }
  return Result;
}

void AbFindFiles(const String& FileMask, Integer SearchAttr, TStrings* FileList, bool Recurse) {
  String NameMask = ExtractFileName(FileMask);
  String UpperNameMask = AnsiUpperCase(NameMask);
  String Folder = ExtractFilePath(FileMask);
  std::vector<TAbOsSearchRec> Found;
  AbOsFindFiles(FileMask, SearchAttr, Found);
  for (const TAbOsSearchRec& SR : Found) {
    if (SR.Name == u"." || SR.Name == u"..") continue;
    // Matched again here, so that a name the system search lets through still has to fit the mask
    // by this file's own rules.
    if (!AbPatternMatch(AnsiUpperCase(SR.Name), 1, UpperNameMask, 1)) continue;
    String Entry = Folder + SR.Name;
    // The closing delimiter marks folders in the list, which otherwise holds plain names.
    if (SR.Attr & AbFaDirectory) Entry += AbPathDelim;
    FileList->Add(Entry);
  }
  if (!Recurse) return;
  constexpr Integer ReparsePoint = 0x400;  // linked folders could loop
  Found.clear();
  // A second search over all names, since a folder need not fit the file mask to be entered:
  // "*.txt" must still reach "docs\a.txt". The directory flag is added in case SearchAttr lacks
  // it.
  AbOsFindFiles(Folder + u"*.*", SearchAttr | AbFaDirectory, Found);
  for (const TAbOsSearchRec& SR : Found) {
    if (!(SR.Attr & AbFaDirectory) || (SR.Attr & ReparsePoint)) continue;
    if (SR.Name == u"." || SR.Name == u"..") continue;
    AbFindFiles(Folder + SR.Name + AbPathDelim + NameMask, SearchAttr, FileList, true);
  }
}

void AbFindFilesEx(const String& FileMask, Integer SearchAttr, TStrings* FileList, bool Recurse) {
  // Each mask is searched by itself, and nothing here removes a file that two masks both find.
  for (const String& Mask : AbSplitMasks(FileMask)) AbFindFiles(Mask, SearchAttr, FileList, Recurse);
}

String ExtractShortName(const TAbOsSearchRec& SR) {
  return SR.AlternateName.empty() ? SR.Name : SR.AlternateName;
}

namespace {
// The search record of one existing name, or false.
bool FindOne(const String& Name, Integer Attr, TAbOsSearchRec& SR) {
  std::vector<TAbOsSearchRec> Found;
  if (!AbOsFindFiles(Name, Attr, Found) || Found.empty()) return false;
  SR = Found.front();
  return true;
}
}  // namespace

String AbGetShortFileSpec(const String& LongFileSpec) {
  String Drive, Path, FileName;
  AbParseFileName(LongFileSpec, Drive, Path, FileName);
  String Result = Drive + AbPathDelim;
  // Long grows with the names as given and is what gets looked up; Result grows in step with the
  // short names found. Each folder has to be looked up separately because a search record
  // describes only the last name of its path.
  String Long = Result;
  TOwned<TStringList> SubPaths(New<TStringList>());
  if (!Path.empty()) AbParsePath(Path, SubPaths.get());
  TAbOsSearchRec SR;
  for (Integer I = 0; I < SubPaths->Count(); ++I) {
    String Sub = SubPaths->Strings(I);
    if (Sub.empty()) continue;
    Long += Sub;
    if (!FindOne(Long, AbFaDirectory | AbFaHidden | AbFaSysFile, SR))
      throw EAbException(u"Path not found");
    Result += ExtractShortName(SR) + AbPathDelim;
    Long += AbPathDelim;
  }
  if (!FindOne(Long + FileName, AbFaAnyFile, SR)) throw EAbFileNotFound();
  return Result + ExtractShortName(SR);
}

void AbCreateDirectory(const String& Path) {
  if (Path.empty() || DirectoryExists(Path)) return;
  // The first prefix worth creating: past the root of a drive or rooted
  // path, past \\server\share of a UNC path. "C:name" hangs on the drive's
  // current folder: name is the first.
  Integer Skip = 1;
  if (Path.find(u"\\\\") != String::npos)
    Skip = 5;
  else if (Path[0] == AbPathDelim || (Path.size() >= 3 && Path[1] == u':' && Path[2] == AbPathDelim))
    Skip = 2;
  Integer Slashes = 0;
  // Runs one step past the end so that the whole path is the last prefix. For "C:\a\b" Skip is 2:
  // the first backslash is passed over, the second yields "C:\a", and the end yields "C:\a\b".
  for (size_t I = 0; I <= Path.size(); ++I) {
    if (I < Path.size() && (Path[I] != AbPathDelim || ++Slashes < Skip)) continue;
    String Prefix = Path.substr(0, I);
    if (Prefix.empty() || DirectoryExists(Prefix)) continue;
    Integer Error = AbOsCreateDir(Prefix);
    // Folders made before the failing one stay.
    if (Error != 0) AbRaiseOsError(Error);
  }
}

void AbRaiseOsError(Integer Error) { throw EInOutError(SysErrorMessage(Cardinal(Error)), Error); }

void AbWriteExtractedFile(THandle H, Int64 At, const void* Buffer, Integer Count) {
  auto* P = static_cast<const Byte*>(Buffer);
  // A write may take less than it is given without failing (Wine's does on a
  // full volume): the rest is written on until the system says why not.
  while (Count > 0) {
    const Integer Done = AbOsWriteFile(H, At, P, Count);
    if (Done <= 0) {
      // The system's reason is preferred; a write that stops without one is reported as a full
      // stream.
      if (const Cardinal Error = GetLastOSError()) AbRaiseOsError(Integer(Error));
      throw EAbException(AbStrRes(AbStreamFull), AbStreamFull);
    }
    // The offset is passed with every write, so it has to advance together with the buffer and the
    // count.
    At += Done;
    P += Done;
    Count -= Done;
  }
}

// ---------------------------------------------------------------------------
// Files, drives and temporary files.

String AbGetTempDirectory() { return AbOsTempDirectory(); }

String AbTempFileFolder(const String& Dir) {
  return !Dir.empty() && DirectoryExists(Dir) ? Dir : AbGetTempDirectory();
}

String AbGetTempFile(const String& Dir, bool CreateIt) {
  const String Folder = AbTempFileFolder(Dir);
  // The last argument is 0 when the file is to be made at once and 1 when only a name is wanted.
  String Name = AbOsTempFileName(Folder, u"VMS", CreateIt ? 0 : 1);
  if (Name.empty()) {
    // The folder the file was to be made in, and why not.
    const Cardinal Error = GetLastOSError();
    // Error was read before these calls, since any of them could replace the system's last error.
    throw EInOutError(Format(LoadResString(AbCreateInFolderS),
                             {AbOsShownPath(IncludeTrailingPathDelimiter(Folder)), SysErrorMessage(Error)}),
                      Integer(Error));
  }
  return Name;
}

String AbCreateTempFile(const String& Dir) { return AbGetTempFile(Dir, true); }

Char AbDrive(const String& Path) {
  String Full = ExpandFileName(Path);
  if (Full.size() >= 2 && Full[1] == u':') return UpCase(Full[0]);
  // Paths without a drive letter, such as UNC ones, fall back to A.
  return u'A';
}

bool AbDriveIsRemovable(const String& ArchiveName) {
  String Full = ExpandFileName(ArchiveName);
  // The longer prefix is tested first because it also begins with the shorter one.
  // "\\?\UNC\srv\shr" becomes "\\srv\shr", and "\\?\C:\x" becomes "C:\x".
  if (Full.compare(0, 8, u"\\\\?\\UNC\\") == 0)
    Full = u"\\\\" + Full.substr(8);
  else if (Full.compare(0, 4, u"\\\\?\\") == 0)
    Full.erase(0, 4);
  return AbOsDriveType(IncludeTrailingPathDelimiter(ExtractFileDrive(Full))) == AB_DRIVE_REMOVABLE;
}

Int64 AbGetDriveFreeSpace(const String& ArchiveName) {
  return AbOsDiskFreeSpace(ExtractFilePath(ExpandFileName(ArchiveName)));
}

Cardinal AbWriteVolumeLabel(const String& VolName, Char Drive) {
  String Root = u"%:\\";
  Root[0] = Drive;
  // Labels are cut to 11 characters, the limit of FAT volumes.
  return AbOsSetVolumeLabel(Root, VolName.substr(0, 11));
}

Cardinal AbSetSpanVolumeLabel(Char Drive, Integer VolNo) {
  // Eight fixed characters and three digits fill the 11 exactly: volume 7 is labelled "PKBACK#
  // 007".
  return AbWriteVolumeLabel(Format(u"PKBACK# %3.3d", {VolNo}), Drive);
}

bool AbFileGetAttrEx(const String& FileName, TAbAttrExRec& Attr) {
  // Cleared first, so that after a failure the caller finds defaults and not old values;
  // AbGetFileTime ignores the result and relies on this.
  Attr = TAbAttrExRec();
  TAbOsFileInfo Info;
  if (!AbOsGetFileInfo(FileName, Info)) return false;
  Attr.Time = AbDosFileDateToDateTime(Word(Info.DosDateTime >> 16), Word(Info.DosDateTime));
  Attr.Size = Info.Size;
  Attr.Attr = Info.Attr;
  // Worked out from the DOS attributes, not read from the file system.
  Attr.Mode = AbDOS2UnixFileAttributes(Cardinal(Info.Attr));
  return true;
}

Int64 AbFileGetSize(const String& FileName) {
  TAbAttrExRec Attr;
  // -1 keeps a file that can't be queried apart from an empty one, which gives 0.
  return AbFileGetAttrEx(FileName, Attr) ? Attr.Size : -1;
}

TDateTime AbGetFileTime(const String& FileName) {
  TAbAttrExRec Attr;
  AbFileGetAttrEx(FileName, Attr);
  return Attr.Time;
}

bool AbSetFileTime(const String& FileName, TDateTime Value) {
  Cardinal Dos = AbDateTimeToDosFileDate(Value);
  // 0 means the year doesn't fit a DOS date; the file is then left untouched.
  if (Dos == 0) return false;
  return AbOsSetFileDosTime(FileName, Dos);
}

Integer AbSetFileAttr(const String& FileName, Integer Attr) { return AbOsSetFileAttr(FileName, Attr); }

// ---------------------------------------------------------------------------
// Times and attributes.

Integer AbOffsetFromUTC() {
  Integer Bias = 0;
  return AbOsTimeZoneBias(Bias) ? Bias * SecondsInMinute : 0;
}

TDateTime AbUnixTimeToLocalDateTime(Int64 UnixTime) {
  // With an offset of -3600, 90000 becomes 93600: one day and 7200 seconds, so 2 January 1970,
  // 02:00.
  Int64 T = UnixTime - AbOffsetFromUTC();
  Int64 Days = T / SecondsInDay;
  Int64 Secs = T % SecondsInDay;
  TDateTime Time;
  // C++ division leaves a negative remainder for times before 1970. It is caught before the casts
  // to Word, which would wrap it into a large positive number.
  if (Secs < 0 ||
      !TryEncodeTime(Word(Secs / SecondsInHour), Word(Secs % SecondsInHour / SecondsInMinute),
                     Word(Secs % SecondsInMinute), 0, Time))
    return 0;
  return Unix0Date + TDateTime(Days) + Time;
}

Int64 AbLocalDateTimeToUnixTime(TDateTime DateTime) {
  Int64 Days = Trunc(DateTime) - Int64(Unix0Date);
  // Dates before 1970 are moved to 1 January 1970 but keep their time of day.
  if (Days < 0) Days = 0;
  Word H, M, S, MS;
  DecodeTime(DateTime, H, M, S, MS);
  // Milliseconds are dropped. With an offset of -3600, 2 January 1970, 02:00 gives 86400 + 7200 -
  // 3600 = 90000.
  return Days * SecondsInDay + H * SecondsInHour + M * SecondsInMinute + S + AbOffsetFromUTC();
}

TDateTime AbDosFileDateToDateTime(Word FileDate, Word FileTime) {
  TDateTime D, T;
  // Seven bits of years since 1980, four of month, five of day: 0x5A21 is 45, 1, 1, so 1 January
  // 2025. An all-zero date has month 0 and is rejected, giving 0.
  if (!TryEncodeDate(Word((FileDate >> 9) + 1980), Word((FileDate >> 5) & 15), Word(FileDate & 31), D))
    return 0;
  // Seconds are stored in steps of two; the field values 30 and 31 would mean 60 and 62, so they
  // are rejected as well.
  if (!TryEncodeTime(Word(FileTime >> 11), Word((FileTime >> 5) & 63), Word((FileTime & 31) * 2), 0, T))
    return 0;
  return D + T;
}

Cardinal AbDateTimeToDosFileDate(TDateTime Value) {
  Word Y, Mo, D, H, Mi, S, MS;
  DecodeDate(Value, Y, Mo, D);
  // Seven bits of year end at 1980 + 127 = 2107. 0 can stand for failure because a real date has a
  // month and day of at least 1.
  if (Y < 1980 || Y > 2107) return 0;
  DecodeTime(Value, H, Mi, S, MS);
  Cardinal Date = (Cardinal(Y - 1980) << 9) | (Cardinal(Mo) << 5) | D;
  // Odd seconds are rounded down: 13 is stored as 6 and reads back as 12.
  Cardinal Time = (Cardinal(H) << 11) | (Cardinal(Mi) << 5) | (S / 2u);
  return (Date << 16) | Time;
}

Cardinal AbDOS2UnixFileAttributes(Cardinal Attr) {
  Cardinal Mode = (Attr & AbFaReadOnly) ? 0444u : 0644u;
  // Folders also get the execute bits, which Unix needs for entering them: 0755, or 0555 when
  // read-only.
  if (Attr & AbFaDirectory) Mode |= AB_FMODE_DIR | 0111u;
  return Mode;
}

Cardinal AbUnix2DosFileAttributes(Cardinal Mode) {
  // Only the owner's write bit decides read-only; group and other permissions are not looked at.
  Cardinal Attr = (Mode & AB_FPERMISSION_OWNERWRITE) ? 0 : Cardinal(AbFaReadOnly);
  // The top four bits hold the file type. Regular files and modes without a type add no attribute.
  switch (Mode & 0xF000) {
    case AB_FMODE_FIFO:
    case AB_FMODE_CHARSPECFILE:
    case AB_FMODE_BLOCKSPECFILE:
    case AB_FMODE_FILELINK:
    case AB_FMODE_SOCKET:
      Attr |= AbFaSysFile;
      break;
    case AB_FMODE_DIR:
      Attr |= AbFaDirectory;
      break;
    default:
      break;
  }
  return Attr;
}

// ---------------------------------------------------------------------------
// CRC-32: the table, plus seven derived tables that let the register take
// eight bytes per step.

namespace {
using TCrcTables = std::array<std::array<Cardinal, 256>, 8>;
// T[K][N] is the register change caused by byte N with K zero bytes after it. Each table follows
// from the one before by feeding one more zero byte through T[0].
constexpr TCrcTables MakeCrcTables() {
  TCrcTables T{};
  for (Cardinal N = 0; N < 256; ++N) T[0][N] = AbCrc32Entry(N);
  for (int K = 1; K < 8; ++K)
    for (Cardinal N = 0; N < 256; ++N) T[K][N] = (T[K - 1][N] >> 8) ^ T[0][T[K - 1][N] & 0xFF];
  return T;
}
constexpr TCrcTables CrcTables = MakeCrcTables();
// Stops the build if AbCrc32Entry no longer yields the table of the usual reflected CRC-32
// polynomial.
static_assert(CrcTables[0][1] == 0x77073096u);
}  // namespace

// Filled from CrcTables at compile time, so the public table and the internal ones can't drift
// apart.
const Cardinal AbCrc32Table[256] = {
#define AB_CRC_ROW(N) CrcTables[0][N], CrcTables[0][N + 1], CrcTables[0][N + 2], CrcTables[0][N + 3]
#define AB_CRC_16(N) AB_CRC_ROW(N), AB_CRC_ROW(N + 4), AB_CRC_ROW(N + 8), AB_CRC_ROW(N + 12)
    AB_CRC_16(0),   AB_CRC_16(16),  AB_CRC_16(32),  AB_CRC_16(48),  AB_CRC_16(64),  AB_CRC_16(80),
    AB_CRC_16(96),  AB_CRC_16(112), AB_CRC_16(128), AB_CRC_16(144), AB_CRC_16(160), AB_CRC_16(176),
    AB_CRC_16(192), AB_CRC_16(208), AB_CRC_16(224), AB_CRC_16(240)
#undef AB_CRC_16
#undef AB_CRC_ROW
};

namespace {
Cardinal CrcBytes(Cardinal C, const Byte* P, size_t Count) {
  const auto& T = CrcTables;
  for (; Count >= 8; Count -= 8, P += 8) {
    // The old register affects only the first four bytes. The first byte has seven more after it
    // in the step and so uses T[7]; the last uses T[0].
    Cardinal Lo = C ^ GetLE32(P);
    C = T[7][Lo & 0xFF] ^ T[6][(Lo >> 8) & 0xFF] ^ T[5][(Lo >> 16) & 0xFF] ^ T[4][Lo >> 24] ^
        T[3][P[4]] ^ T[2][P[5]] ^ T[1][P[6]] ^ T[0][P[7]];
  }
  for (; Count > 0; --Count) C = T[0][(C ^ *P++) & 0xFF] ^ (C >> 8);
  return C;
}

#ifdef NV_CRC_FOLDING
// Carry-less multiplication folds 64 bytes per step; the constants are
// powers of x modulo the CRC polynomial (bit-reflected), and the last 64
// bits are reduced with Barrett's method. Count: a multiple of 16, >= 64.
#define NV_CRC_TARGET __attribute__((target("pclmul,sse4.1")))
// An unaligned load, so the buffer may start at any address.
NV_CRC_TARGET inline __m128i Load(const Byte* Q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Q));
}
// Moves X forward by the distance K stands for and joins it with the data found there. 0x00
// multiplies the two low halves, 0x11 the two high ones.
NV_CRC_TARGET inline __m128i Fold(__m128i X, __m128i K, __m128i Next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(X, K, 0x00), _mm_clmulepi64_si128(X, K, 0x11)), Next);
}
// The last 128 bits and the 16-byte blocks after them down to the CRC.
NV_CRC_TARGET Cardinal CrcFinish(__m128i X1, const Byte* P, size_t Count) {
  const __m128i K3K4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i K5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i Poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i Low32 = _mm_setr_epi32(-1, 0, -1, 0);
  for (; Count >= 16; P += 16, Count -= 16) X1 = Fold(X1, K3K4, Load(P));
  // 128 bits to 64, 64 to 32, then Barrett.
  X1 = _mm_xor_si128(_mm_srli_si128(X1, 8), _mm_clmulepi64_si128(X1, K3K4, 0x10));
  X1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(X1, Low32), K5, 0x00), _mm_srli_si128(X1, 4));
  // Selector 0x10 takes the high half of Poly, which estimates the quotient; the next line
  // multiplies that by the low half, the polynomial itself. The remainder is then in the second
  // 32-bit element.
  __m128i X2b = _mm_clmulepi64_si128(_mm_and_si128(X1, Low32), Poly, 0x10);
  X2b = _mm_clmulepi64_si128(_mm_and_si128(X2b, Low32), Poly, 0x00);
  return Cardinal(_mm_extract_epi32(_mm_xor_si128(X1, X2b), 1));
}
NV_CRC_TARGET Cardinal CrcFolded(Cardinal C, const Byte* P, size_t Count) {
  const __m128i K1K2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i K3K4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  // The running register goes into the first four bytes, as in CrcBytes.
  __m128i X1 = _mm_xor_si128(Load(P), _mm_cvtsi32_si128(Integer(C)));
  __m128i X2 = Load(P + 16), X3 = Load(P + 32), X4 = Load(P + 48);
  // The four registers advance independently, 64 bytes at a time. Of 272 bytes, 64 are loaded
  // above, three steps take 192, and CrcFinish gets the last 16.
  for (P += 64, Count -= 64; Count >= 64; P += 64, Count -= 64) {
    X1 = Fold(X1, K1K2, Load(P));
    X2 = Fold(X2, K1K2, Load(P + 16));
    X3 = Fold(X3, K1K2, Load(P + 32));
    X4 = Fold(X4, K1K2, Load(P + 48));
  }
  // The registers hold neighbouring 16-byte blocks, so they are joined in data order, each fold
  // crossing 128 bits.
  X1 = Fold(X1, K3K4, X2);
  X1 = Fold(X1, K3K4, X3);
  X1 = Fold(X1, K3K4, X4);
  return CrcFinish(X1, P, Count);
}

// The same folding on 256-bit registers, two 128-bit lanes each, where the
// processor multiplies them whole: four registers fold 128 bytes a step,
// twice what the loop above takes. Count: a multiple of 16, >= 128.
#define NV_CRC_WIDE_TARGET __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))
NV_CRC_WIDE_TARGET inline __m256i Load256(const Byte* Q) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Q));
}
NV_CRC_WIDE_TARGET inline __m256i Fold256(__m256i X, __m256i K, __m256i Next) {
  return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(X, K, 0x00),
                                           _mm256_clmulepi64_epi128(X, K, 0x11)),
                          Next);
}
NV_CRC_WIDE_TARGET Cardinal CrcFoldedWide(Cardinal C, const Byte* P, size_t Count) {
  // Powers of x for 1024 bits (one step), 256 bits (one register) and 128
  // bits (one lane), as the 128-bit loop's constants are made.
  const __m256i K1024 = _mm256_set_epi64x(0x14a7fe880, 0x1e88ef372, 0x14a7fe880, 0x1e88ef372);
  const __m256i K256 = _mm256_set_epi64x(0x15a546366, 0x0f1da05aa, 0x15a546366, 0x0f1da05aa);
  const __m128i K3K4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  // The zero-extending form is needed: a plain cast would leave the upper lane undefined.
  __m256i X1 = _mm256_xor_si256(Load256(P), _mm256_zextsi128_si256(_mm_cvtsi32_si128(Integer(C))));
  __m256i X2 = Load256(P + 32), X3 = Load256(P + 64), X4 = Load256(P + 96);
  for (P += 128, Count -= 128; Count >= 128; P += 128, Count -= 128) {
    X1 = Fold256(X1, K1024, Load256(P));
    X2 = Fold256(X2, K1024, Load256(P + 32));
    X3 = Fold256(X3, K1024, Load256(P + 64));
    X4 = Fold256(X4, K1024, Load256(P + 96));
  }
  X1 = Fold256(X1, K256, X2);
  X1 = Fold256(X1, K256, X3);
  X1 = Fold256(X1, K256, X4);
  // The low lane holds the earlier 16 bytes, so it is the one folded onto the high lane.
  const __m128i Lanes = Fold(_mm256_castsi256_si128(X1), K3K4, _mm256_extracti128_si256(X1, 1));
  return CrcFinish(Lanes, P, Count);
}
#undef NV_CRC_WIDE_TARGET
#undef NV_CRC_TARGET

bool HasFolding() {
  // The processor is asked once; later calls read the stored answer.
  static const bool Has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return Has;
}
// Atomic because it may be switched while other threads compute. Relaxed order is enough, as both
// loops give the same CRC.
std::atomic<bool> UseWideFolding{true};
bool HasWideFolding() {
  static const bool Has = HasFolding() && __builtin_cpu_supports("avx2") &&
                          __builtin_cpu_supports("vpclmulqdq");
  return Has && UseWideFolding.load(std::memory_order_relaxed);
}
#endif
}  // namespace

// Works on the raw register without the starting value or the final inversion, so data can be fed
// in pieces of any size. A negative Len counts as 0.
void AbUpdateCRC(Cardinal& CRC, const void* Buffer, Int64 Len) {
  Cardinal C = CRC;
  const Byte* P = static_cast<const Byte*>(Buffer);
  size_t N = Len > 0 ? size_t(Len) : 0;
#ifdef NV_CRC_FOLDING
  // 256 is above the least both folding functions accept (64 and 128), so neither needs a check of
  // its own.
  if (N >= 256 && HasFolding()) {
    // Rounded down to a multiple of 16 as the folding code requires: of 300 bytes it takes 288 and
    // CrcBytes the remaining 12.
    const size_t Bulk = N & ~size_t(15);
    C = HasWideFolding() ? CrcFoldedWide(C, P, Bulk) : CrcFolded(C, P, Bulk);
    P += Bulk;
    N -= Bulk;
  }
#endif
  CRC = CrcBytes(C, P, N);
}

void AbCrcUseWideFolding(bool aUse) {
#ifdef NV_CRC_FOLDING
  UseWideFolding = aUse;
#else
  (void)aUse;
#endif
}

Cardinal AbUpdateCRC32(Byte CurByte, Cardinal CurCrc) {
  return AbCrc32Table[(CurCrc ^ CurByte) & 0xFF] ^ (CurCrc >> 8);
}

Cardinal AbCRC32Of(const void* Data, Int64 Len) {
  // The register starts with all bits set and is inverted at the end, as the usual CRC-32 has it;
  // empty data therefore gives 0.
  Cardinal C = 0xFFFFFFFFu;
  AbUpdateCRC(C, Data, Len);
  return ~C;
}

Cardinal AbCRC32Of(const TBytes& aValue) { return AbCRC32Of(aValue.data(), Int64(aValue.size())); }

Byte AbPercentage(Int64 V1, Int64 V2) {
  if (V2 <= 0 || V1 <= 0) return 0;
  // From here on V1 is less than V2, so the division, which rounds down, stays below 100: 999 of
  // 1000 gives 99.
  if (V1 >= V2) return 100;
  // The product is taken in 128 bits, since V1 * 100 can exceed 64 for very large sizes.
  return Byte(static_cast<unsigned __int128>(V1) * 100 / static_cast<UInt64>(V2));
}
