#include "AbConst.h"

// String-table ids: the row's code above a base of the library's own, the
// further texts after the table.
namespace {
constexpr Integer AbResBase = 60000;
constexpr Integer AbResExtra = AbResBase + 300;
}  // namespace

const TAbStrRec AbStrArray[] = {
    {AbZipVersionNeeded, {AbResBase + AbZipVersionNeeded, u"Cannot extract file - newer version required"}},
    {AbUnknownCompressionMethod, {AbResBase + AbUnknownCompressionMethod, u"Cannot extract file - unsupported compression method"}},
    {AbNoExtractionMethod, {AbResBase + AbNoExtractionMethod, u"Cannot extract file - no extraction support provided"}},
    {AbInvalidPassword, {AbResBase + AbInvalidPassword, u"Cannot extract file - invalid password"}},
    {AbNoInsertionMethod, {AbResBase + AbNoInsertionMethod, u"Cannot insert file - no insertion support provided"}},
    {AbInvalidFactor, {AbResBase + AbInvalidFactor, u"Invalid Reduce Factor"}},
    {AbDuplicateName, {AbResBase + AbDuplicateName, u"Cannot insert file - duplicates stored name"}},
    {AbUnsupportedCompressionMethod, {AbResBase + AbUnsupportedCompressionMethod, u"Cannot insert file - unsupported compression method"}},
    {AbUserAbort, {AbResBase + AbUserAbort, u"Process aborted by user"}},
    {AbArchiveBusy, {AbResBase + AbArchiveBusy, u"Archive is busy - cannot process new requests"}},
    {AbBadSpanStream, {AbResBase + AbBadSpanStream, u"Spanned archives must be opened as file streams"}},
    {AbNoOverwriteSpanStream, {AbResBase + AbNoOverwriteSpanStream, u"Cannot update an existing spanned disk set"}},
    {AbNoSpannedSelfExtract, {AbResBase + AbNoSpannedSelfExtract, u"Cannot make a self-extracting spanned disk set"}},
    {AbStreamFull, {AbResBase + AbStreamFull, u"Stream write error"}},
    {AbNoSuchDirectory, {AbResBase + AbNoSuchDirectory, u"Directory does not exist"}},
    {AbInflateBlockError, {AbResBase + AbInflateBlockError, u"Cannot inflate block"}},
    {AbBadStreamType, {AbResBase + AbBadStreamType, u"Invalid Stream"}},
    {AbTruncateError, {AbResBase + AbTruncateError, u"Error truncating Zip File"}},
    {AbZipBadCRC, {AbResBase + AbZipBadCRC, u"Failed CRC Check"}},
    {AbZipBadStub, {AbResBase + AbZipBadStub, u"Stub must be an executable"}},
    {AbFileNotFound, {AbResBase + AbFileNotFound, u"File not found"}},
    {AbInvalidLFH, {AbResBase + AbInvalidLFH, u"Invalid Local File Header entry"}},
    {AbNoArchive, {AbResBase + AbNoArchive, u"Archive does not exist - Filename is blank"}},
    {AbErrZipInvalid, {AbResBase + AbErrZipInvalid, u"Invalid file - not a PKZip file"}},
    {AbReadError, {AbResBase + AbReadError, u"Error reading archive"}},
    {AbInvalidIndex, {AbResBase + AbInvalidIndex, u"Invalid archive item index"}},
    {AbInvalidThreshold, {AbResBase + AbInvalidThreshold, u"Invalid archive size threshold"}},
    {AbUnhandledFileType, {AbResBase + AbUnhandledFileType, u"Unhandled Archive Type"}},
    {AbSpanningNotSupported, {AbResBase + AbSpanningNotSupported, u"Spanning not supported by this Archive type"}},
    {AbUnsafeEntryName, {AbResBase + AbUnsafeEntryName, u"Unsafe path in archive entry name"}},
    {AbBBSReadTooManyBytes, {AbResBase + AbBBSReadTooManyBytes, u"BBS: request to read too many bytes [%d]"}},
    {AbBBSSeekOutsideBuffer, {AbResBase + AbBBSSeekOutsideBuffer, u"BBS: New position is outside the buffer"}},
    {AbBBSInvalidOrigin, {AbResBase + AbBBSInvalidOrigin, u"BBS: Invalid Origin value"}},
    {AbBBSWriteTooManyBytes, {AbResBase + AbBBSWriteTooManyBytes, u"BBS: request to write too many bytes [%d]"}},
    {AbNoCabinetDllError, {AbResBase + AbNoCabinetDllError, u"Cannot load cabinet.dll"}},
    {AbFCIFileOpenError, {AbResBase + AbFCIFileOpenError, u"FCI cannot open file"}},
    {AbFCIFileReadError, {AbResBase + AbFCIFileReadError, u"FCI cannot read file"}},
    {AbFCIFileWriteError, {AbResBase + AbFCIFileWriteError, u"FCI cannot write file"}},
    {AbFCIFileCloseError, {AbResBase + AbFCIFileCloseError, u"FCI close file error"}},
    {AbFCIFileSeekError, {AbResBase + AbFCIFileSeekError, u"FCI file seek error"}},
    {AbFCIFileDeleteError, {AbResBase + AbFCIFileDeleteError, u"FCI file delete error"}},
    {AbFCIAddFileError, {AbResBase + AbFCIAddFileError, u"FCI cannot add file"}},
    {AbFCICreateError, {AbResBase + AbFCICreateError, u"FCI cannot create context"}},
    {AbFCIFlushCabinetError, {AbResBase + AbFCIFlushCabinetError, u"FCI cannot flush cabinet"}},
    {AbFCIFlushFolderError, {AbResBase + AbFCIFlushFolderError, u"FCI cannot flush folder"}},
    {AbFDICopyError, {AbResBase + AbFDICopyError, u"FDI cannot enumerate files"}},
    {AbFDICreateError, {AbResBase + AbFDICreateError, u"FDI cannot create context"}},
    {AbInvalidCabTemplate, {AbResBase + AbInvalidCabTemplate, u"Invalid cab file template"}},
    {AbInvalidCabFile, {AbResBase + AbInvalidCabFile, u"Invalid file - not a cabinet file"}},
    {AbSWSNotEndofStream, {AbResBase + AbSWSNotEndofStream, u"TabSlidingWindowStream.Write: Not at end of stream"}},
    {AbSWSSeekFailed, {AbResBase + AbSWSSeekFailed, u"TabSlidingWindowStream.bsWriteChunk: seek failed"}},
    {AbSWSWriteFailed, {AbResBase + AbSWSWriteFailed, u"TabSlidingWindowStream.bsWriteChunk: write failed"}},
    {AbSWSInvalidOrigin, {AbResBase + AbSWSInvalidOrigin, u"TabSlidingWindowStream.Seek: invalid origin"}},
    {AbSWSInvalidNewOrigin, {AbResBase + AbSWSInvalidNewOrigin, u"TabSlidingWindowStream.Seek: invalid new position"}},
    {AbVMSReadTooManyBytes, {AbResBase + AbVMSReadTooManyBytes, u"VMS: request to read too many bytes [%d]"}},
    {AbVMSInvalidOrigin, {AbResBase + AbVMSInvalidOrigin, u"VMS: invalid origin %d, should be 0, 1, 2"}},
    {AbVMSErrorOpenSwap, {AbResBase + AbVMSErrorOpenSwap, u"VMS: Cannot open swap file %s"}},
    {AbVMSSeekFail, {AbResBase + AbVMSSeekFail, u"VMS: Failed to seek in swap file %s"}},
    {AbVMSReadFail, {AbResBase + AbVMSReadFail, u"VMS: Failed to read %d bytes from swap file %s"}},
    {AbVMSWriteFail, {AbResBase + AbVMSWriteFail, u"VMS: Failed to write %d bytes to swap file %s"}},
    {AbVMSWriteTooManyBytes, {AbResBase + AbVMSWriteTooManyBytes, u"VMS: request to write too many bytes [%d]"}},
    {AbGZipInvalid, {AbResBase + AbGZipInvalid, u"Invalid Gzip"}},
    {AbGzipBadCRC, {AbResBase + AbGzipBadCRC, u"Bad CRC"}},
    {AbGzipBadFileSize, {AbResBase + AbGzipBadFileSize, u"Bad File Size"}},
    {AbTarInvalid, {AbResBase + AbTarInvalid, u"Invalid Tar"}},
    {AbTarBadFileName, {AbResBase + AbTarBadFileName, u"File name too long"}},
    {AbTarBadLinkName, {AbResBase + AbTarBadLinkName, u"Symbolic link path too long"}},
    {AbTarBadOp, {AbResBase + AbTarBadOp, u"Unsupported Operation"}},
};
const Integer AbStrArrayCount = Integer(sizeof(AbStrArray) / sizeof(AbStrArray[0]));

const TResStringRec AbLastDiskRequestS = {AbResExtra + 0, u"Insert the last disk in the spanned disk set"};
const TResStringRec AbDiskNumRequestS = {AbResExtra + 1, u"Insert disk number %d of the spanned disk set"};
const TResStringRec AbBlankDiskS = {AbResExtra + 2, u"Insert a blank floppy disk"};
const TResStringRec AbImageRequestS = {AbResExtra + 3, u"Insert floppy"};
const TResStringRec AbLogCreateErrorS = {AbResExtra + 4, u"Error creating Log File"};
const TResStringRec AbLogAddS = {AbResExtra + 5, u" added "};
const TResStringRec AbLogDeleteS = {AbResExtra + 6, u" deleted "};
const TResStringRec AbLogExtractS = {AbResExtra + 7, u" extracted "};
const TResStringRec AbLogFreshenS = {AbResExtra + 8, u" freshened "};
const TResStringRec AbLogMoveS = {AbResExtra + 9, u" moved "};
const TResStringRec AbLogReplaceS = {AbResExtra + 10, u" replaced "};
const TResStringRec AbLogStartS = {AbResExtra + 11, u" logging "};
const TResStringRec AbLogUnhandledS = {AbResExtra + 12, u"Unhandled Entity"};

String AbStrRes(Integer Code) {
  // Rows are in code order.
  Integer Lo = 0, Hi = AbStrArrayCount - 1;
  while (Lo <= Hi) {
    Integer Mid = (Lo + Hi) / 2;
    if (AbStrArray[Mid].Code == Code) return LoadResString(AbStrArray[Mid].Res);
    if (AbStrArray[Mid].Code < Code)
      Lo = Mid + 1;
    else
      Hi = Mid - 1;
  }
  return String();
}
