// Free routines that the whole archive library shares: paths and masks,
// wildcard matching, file searches, temporary files, drives and volume labels,
// DOS and Unix times and attributes, CRC-32 and percentages.
//
// Paths use '\' as separator (also on POSIX, where the OS layer converts at
// the boundary); names stored in archives use '/'; masks are separated by ';'.
#pragma once

#include "Classes.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Enumerations of the archive model.
enum TAbArchiveAction { aaFailed, aaNone, aaAdd, aaDelete, aaFreshen, aaMove, aaReplace, aaStreamAdd };
enum TAbProcessType { ptAdd, ptDelete, ptExtract, ptFreshen, ptMove, ptReplace, ptFoundUnhandled };
enum TAbLogType { ltAdd, ltDelete, ltExtract, ltFreshen, ltMove, ltReplace, ltStart, ltFoundUnhandled };
enum TAbErrorClass {
  ecZozazeze,
  ecInOutError,
  ecFilerError,
  ecFileCreateError,
  ecFileOpenError,
  ecCabError,
  ecOther
};
enum TAbPathType { ptNone, ptRelative, ptAbsolute };
enum TAbArchiveType {
  atUnknown,
  atZip,
  atSpannedZip,
  atSelfExtZip,
  atTar,
  atGzip,
  atGzippedTar,
  atCab,
  atBzip2,
  atBzippedTar
};

inline constexpr Char AbPathDelim = u'\\';
inline constexpr Char AB_ZIPPATHDELIM = u'/';
inline constexpr Char AbPathSep = u';';

// File attributes (the DOS/Windows bits).
inline constexpr Integer AbFaReadOnly = 0x01;
inline constexpr Integer AbFaHidden = 0x02;
inline constexpr Integer AbFaSysFile = 0x04;
inline constexpr Integer AbFaVolumeID = 0x08;
inline constexpr Integer AbFaDirectory = 0x10;
inline constexpr Integer AbFaArchive = 0x20;
inline constexpr Integer AbFaAnyFile = 0x3F;

// Unix file types and permissions.
inline constexpr Cardinal AB_FMODE_FILE = 0;
inline constexpr Cardinal AB_FMODE_FIFO = 0x1000;
inline constexpr Cardinal AB_FMODE_CHARSPECFILE = 0x2000;
inline constexpr Cardinal AB_FMODE_DIR = 0x4000;
inline constexpr Cardinal AB_FMODE_BLOCKSPECFILE = 0x6000;
inline constexpr Cardinal AB_FMODE_FILE2 = 0x8000;
inline constexpr Cardinal AB_FMODE_FILELINK = 0xA000;
inline constexpr Cardinal AB_FMODE_SOCKET = 0xC000;

inline constexpr Cardinal AB_FPERMISSION_OWNERREAD = 0x100;
inline constexpr Cardinal AB_FPERMISSION_OWNERWRITE = 0x80;
inline constexpr Cardinal AB_FPERMISSION_OWNEREXECUTE = 0x40;
inline constexpr Cardinal AB_FPERMISSION_GROUPREAD = 0x20;
inline constexpr Cardinal AB_FPERMISSION_GROUPWRITE = 0x10;
inline constexpr Cardinal AB_FPERMISSION_GROUPEXECUTE = 0x08;
inline constexpr Cardinal AB_FPERMISSION_OTHERREAD = 0x04;
inline constexpr Cardinal AB_FPERMISSION_OTHERWRITE = 0x02;
inline constexpr Cardinal AB_FPERMISSION_OTHEREXECUTE = 0x01;
inline constexpr Cardinal AB_FPERMISSION_GENERIC = 0x1A4;  // octal 644

// Times.
inline constexpr TDateTime Unix0Date = 25569.0;  // 1970-01-01
inline constexpr Integer SecondsInDay = 86400;
inline constexpr Integer SecondsInHour = 3600;
inline constexpr Integer SecondsInMinute = 60;

struct TAbAttrExRec {
  TDateTime Time = 0;
  Int64 Size = -1;
  Integer Attr = -1;
  Cardinal Mode = 0;
};

// ---------------------------------------------------------------------------
// Paths, names and masks. Positions are 1-based like every String index here.
TAbPathType AbGetPathType(const String& Value);
void AbParseFileName(const String& FileSpec, String& Drive, String& Path, String& FileName);
void AbParsePath(const String& Path, TStrings* SubPaths);
Integer AbFindNthSlash(const String& Path, Integer n);
void AbStripDrive(String& FName);
void AbStripDots(String& FName);
void AbFixName(String& FName);    // '\' -> '/'
void AbUnfixName(String& FName);  // '/' -> '\'
bool AbPatternMatch(const String& Source, Integer iSrc, const String& Pattern, Integer iPat);
bool AbFileMatch(const String& FileName, const String& FileMask);
// The trimmed, non-empty pieces of a ';'-separated mask list.
std::vector<String> AbSplitMasks(const String& MaskList);
void AbFindFiles(const String& FileMask, Integer SearchAttr, TStrings* FileList, bool Recurse);
void AbFindFilesEx(const String& FileMask, Integer SearchAttr, TStrings* FileList, bool Recurse);
String AbGetShortFileSpec(const String& LongFileSpec);
struct TAbOsSearchRec;
// The 8.3 name of a search record when it has one, else its name.
String ExtractShortName(const TAbOsSearchRec& SR);
// Creates Path and every missing parent; raises EInOutError on failure.
void AbCreateDirectory(const String& Path);
// Raises EInOutError with the system's message for the OS error Error.
[[noreturn]] void AbRaiseOsError(Integer Error);
// Writes Count bytes to the extracted file H, which holds At bytes so far. A
// write that falls short raises the system's error (EInOutError: a full disk
// is named as such), or AbStreamFull where the system names none.
void AbWriteExtractedFile(THandle H, Int64 At, const void* Buffer, Integer Count);

// ---------------------------------------------------------------------------
// Files, drives and temporary files.
String AbGetTempDirectory();
// The folder a temporary file for Dir goes to: Dir where it exists, else
// the system's temporary folder.
String AbTempFileFolder(const String& Dir);
// A temporary file name in that folder (the file made when CreateIt); a
// file that cannot be made raises EInOutError naming the folder and the
// system's reason, with its error number.
String AbGetTempFile(const String& Dir, bool CreateIt);
String AbCreateTempFile(const String& Dir);
Char AbDrive(const String& Path);
bool AbDriveIsRemovable(const String& ArchiveName);
Int64 AbGetDriveFreeSpace(const String& ArchiveName);
Cardinal AbWriteVolumeLabel(const String& VolName, Char Drive);
Cardinal AbSetSpanVolumeLabel(Char Drive, Integer VolNo);
bool AbFileGetAttrEx(const String& FileName, TAbAttrExRec& Attr);
Int64 AbFileGetSize(const String& FileName);
TDateTime AbGetFileTime(const String& FileName);
// False (and the file untouched) when Value has no DOS date-time form.
bool AbSetFileTime(const String& FileName, TDateTime Value);
Integer AbSetFileAttr(const String& FileName, Integer Attr);

// ---------------------------------------------------------------------------
// Times and attributes.
Integer AbOffsetFromUTC();
TDateTime AbUnixTimeToLocalDateTime(Int64 UnixTime);
Int64 AbLocalDateTimeToUnixTime(TDateTime DateTime);
// 0 for a stamp that names no valid date and time.
TDateTime AbDosFileDateToDateTime(Word FileDate, Word FileTime);
// Date in the high 16 bits, time in the low; 0 outside 1980..2107.
Cardinal AbDateTimeToDosFileDate(TDateTime Value);
Cardinal AbDOS2UnixFileAttributes(Cardinal Attr);
Cardinal AbUnix2DosFileAttributes(Cardinal Mode);

// ---------------------------------------------------------------------------
// CRC-32 (reflected, polynomial 0xEDB88320) and percentages.
extern const Cardinal AbCrc32Table[256];
// Entry N of that table, for tables made at compile time.
constexpr Cardinal AbCrc32Entry(Cardinal N) {
  for (int K = 0; K < 8; ++K) N = (N & 1) ? 0xEDB88320u ^ (N >> 1) : N >> 1;
  return N;
}
// Runs the register over Len bytes; no pre- or post-inversion.
void AbUpdateCRC(Cardinal& CRC, const void* Buffer, Int64 Len);
// Tests only: false keeps AbUpdateCRC to its 128-bit folding even where the
// processor folds 256 bits at once, so that both stay covered.
void AbCrcUseWideFolding(bool aUse);
Cardinal AbUpdateCRC32(Byte CurByte, Cardinal CurCrc);
// The standard CRC-32 of a byte run.
Cardinal AbCRC32Of(const TBytes& aValue);
Cardinal AbCRC32Of(const void* Data, Int64 Len);
Byte AbPercentage(Int64 V1, Int64 V2);
