// The archive library's error codes and their messages. The texts are
// resource strings so that a localised build can replace them; the codes are
// what the per-item failure event reports.
#pragma once

#include "SysUtils.h"

// General and zip.
inline constexpr Integer AbZipVersionNeeded = 1;
inline constexpr Integer AbUnknownCompressionMethod = 2;
inline constexpr Integer AbNoExtractionMethod = 3;
inline constexpr Integer AbInvalidPassword = 4;
inline constexpr Integer AbNoInsertionMethod = 5;
inline constexpr Integer AbInvalidFactor = 6;
inline constexpr Integer AbDuplicateName = 7;
inline constexpr Integer AbUnsupportedCompressionMethod = 8;
inline constexpr Integer AbUserAbort = 9;
inline constexpr Integer AbArchiveBusy = 10;
inline constexpr Integer AbBadSpanStream = 11;
inline constexpr Integer AbNoOverwriteSpanStream = 12;
inline constexpr Integer AbNoSpannedSelfExtract = 13;
inline constexpr Integer AbStreamFull = 14;
inline constexpr Integer AbNoSuchDirectory = 15;
inline constexpr Integer AbInflateBlockError = 16;
inline constexpr Integer AbBadStreamType = 17;
inline constexpr Integer AbTruncateError = 18;
inline constexpr Integer AbZipBadCRC = 19;
inline constexpr Integer AbZipBadStub = 20;
inline constexpr Integer AbFileNotFound = 21;
inline constexpr Integer AbInvalidLFH = 22;
inline constexpr Integer AbNoArchive = 23;
inline constexpr Integer AbErrZipInvalid = 24;
inline constexpr Integer AbReadError = 25;
inline constexpr Integer AbInvalidIndex = 26;
inline constexpr Integer AbInvalidThreshold = 27;
inline constexpr Integer AbUnhandledFileType = 28;
inline constexpr Integer AbSpanningNotSupported = 29;
// An entry whose stored name would leave the extraction folder (rooted,
// "..", drive or device names...) is refused with this code.
inline constexpr Integer AbUnsafeEntryName = 30;
// An entry of a plain name whose way on disk meets a link: at its name, or
// a folder on the way that leads outside the extraction folder.
inline constexpr Integer AbLinkOnDisk = 31;
// An item added to a file that holds one item only (a plain bzip2 file)
// while it already holds one is refused with this code.
inline constexpr Integer AbOneItemOnly = 32;

// Bit-bucket stream.
inline constexpr Integer AbBBSReadTooManyBytes = 40;
inline constexpr Integer AbBBSSeekOutsideBuffer = 41;
inline constexpr Integer AbBBSInvalidOrigin = 42;
inline constexpr Integer AbBBSWriteTooManyBytes = 43;

// Cabinet.
inline constexpr Integer AbNoCabinetDllError = 50;
inline constexpr Integer AbFCIFileOpenError = 51;
inline constexpr Integer AbFCIFileReadError = 52;
inline constexpr Integer AbFCIFileWriteError = 53;
inline constexpr Integer AbFCIFileCloseError = 54;
inline constexpr Integer AbFCIFileSeekError = 55;
inline constexpr Integer AbFCIFileDeleteError = 56;
inline constexpr Integer AbFCIAddFileError = 57;
inline constexpr Integer AbFCICreateError = 58;
inline constexpr Integer AbFCIFlushCabinetError = 59;
inline constexpr Integer AbFCIFlushFolderError = 60;
inline constexpr Integer AbFDICopyError = 61;
inline constexpr Integer AbFDICreateError = 62;
inline constexpr Integer AbInvalidCabTemplate = 63;
inline constexpr Integer AbInvalidCabFile = 64;

// Sliding-window stream.
inline constexpr Integer AbSWSNotEndofStream = 80;
inline constexpr Integer AbSWSSeekFailed = 81;
inline constexpr Integer AbSWSWriteFailed = 82;
inline constexpr Integer AbSWSInvalidOrigin = 83;
inline constexpr Integer AbSWSInvalidNewOrigin = 84;

// Virtual-memory stream.
inline constexpr Integer AbVMSReadTooManyBytes = 100;
inline constexpr Integer AbVMSInvalidOrigin = 101;
inline constexpr Integer AbVMSErrorOpenSwap = 102;
inline constexpr Integer AbVMSSeekFail = 103;
inline constexpr Integer AbVMSReadFail = 104;
inline constexpr Integer AbVMSWriteFail = 105;
inline constexpr Integer AbVMSWriteTooManyBytes = 106;

// Gzip.
inline constexpr Integer AbGZipInvalid = 200;
inline constexpr Integer AbGzipBadCRC = 201;
inline constexpr Integer AbGzipBadFileSize = 202;

// Tar.
inline constexpr Integer AbTarInvalid = 220;
inline constexpr Integer AbTarBadFileName = 221;
inline constexpr Integer AbTarBadLinkName = 222;
inline constexpr Integer AbTarBadOp = 223;

// One row of the code table: the code and its resource string.
struct TAbStrRec {
  Integer Code;
  TResStringRec Res;
};
// The whole table, in code order.
extern const TAbStrRec AbStrArray[];
extern const Integer AbStrArrayCount;

// The message of an error code (localised when a string table provides it);
// an empty string for a code the table does not have.
String AbStrRes(Integer Code);

// Further texts of the library that are no table rows. Their string-table ids
// sit next to the table's (see AbConst.cpp).
extern const TResStringRec AbLastDiskRequestS;   // "Insert the last disk in the spanned disk set"
extern const TResStringRec AbDiskNumRequestS;    // "Insert disk number %d of the spanned disk set"
extern const TResStringRec AbBlankDiskS;         // "Insert a blank floppy disk"
extern const TResStringRec AbImageRequestS;      // "Insert floppy"
extern const TResStringRec AbLogCreateErrorS;    // "Error creating Log File"
extern const TResStringRec AbLogAddS;            // " added "
extern const TResStringRec AbLogDeleteS;         // " deleted "
extern const TResStringRec AbLogExtractS;        // " extracted "
extern const TResStringRec AbLogFreshenS;        // " freshened "
extern const TResStringRec AbLogMoveS;           // " moved "
extern const TResStringRec AbLogReplaceS;        // " replaced "
extern const TResStringRec AbLogStartS;          // " logging "
extern const TResStringRec AbLogUnhandledS;      // "Unhandled Entity"
extern const TResStringRec AbWriteFileS;         // "Cannot write file \"%s\". %s"
extern const TResStringRec AbCreateInFolderS;    // "Cannot create a file in folder \"%s\". %s"
