// The archive library's texts with their string-table ids, in the form the
// table writer reads (see ResStrings.h).
#pragma once

#include "ResStrings.h"

// The texts, each with its string-table id: a code's message has the id
// 60000 + code, the library's further texts follow from 60300. An id stays
// with its text for good; a new text takes a new id.
#define AB_ERROR_TEXTS(X)                                                                          \
  X(AbZipVersionNeeded, 60001, u"Cannot extract file - newer version required")                    \
  X(AbUnknownCompressionMethod, 60002, u"Cannot extract file - unsupported compression method")    \
  X(AbNoExtractionMethod, 60003, u"Cannot extract file - no extraction support provided")          \
  X(AbInvalidPassword, 60004, u"Cannot extract file - invalid password")                           \
  X(AbNoInsertionMethod, 60005, u"Cannot insert file - no insertion support provided")             \
  X(AbInvalidFactor, 60006, u"Invalid Reduce Factor")                                              \
  X(AbDuplicateName, 60007, u"Cannot insert file - duplicates stored name")                        \
  X(AbUnsupportedCompressionMethod, 60008, u"Cannot insert file - unsupported compression method") \
  X(AbUserAbort, 60009, u"Process aborted by user")                                                \
  X(AbArchiveBusy, 60010, u"Archive is busy - cannot process new requests")                        \
  X(AbBadSpanStream, 60011, u"Spanned archives must be opened as file streams")                    \
  X(AbNoOverwriteSpanStream, 60012, u"Cannot update an existing spanned disk set")                 \
  X(AbNoSpannedSelfExtract, 60013, u"Cannot make a self-extracting spanned disk set")              \
  X(AbStreamFull, 60014, u"Stream write error")                                                    \
  X(AbNoSuchDirectory, 60015, u"Directory does not exist")                                         \
  X(AbInflateBlockError, 60016, u"Cannot inflate block")                                           \
  X(AbBadStreamType, 60017, u"Invalid Stream")                                                     \
  X(AbTruncateError, 60018, u"Error truncating Zip File")                                          \
  X(AbZipBadCRC, 60019, u"Failed CRC Check")                                                       \
  X(AbZipBadStub, 60020, u"Stub must be an executable")                                            \
  X(AbFileNotFound, 60021, u"File not found")                                                      \
  X(AbInvalidLFH, 60022, u"Invalid Local File Header entry")                                       \
  X(AbNoArchive, 60023, u"Archive does not exist - Filename is blank")                             \
  X(AbErrZipInvalid, 60024, u"Invalid file - not a PKZip file")                                    \
  X(AbReadError, 60025, u"Error reading archive")                                                  \
  X(AbInvalidIndex, 60026, u"Invalid archive item index")                                          \
  X(AbInvalidThreshold, 60027, u"Invalid archive size threshold")                                  \
  X(AbUnhandledFileType, 60028, u"Unhandled Archive Type")                                         \
  X(AbSpanningNotSupported, 60029, u"Spanning not supported by this Archive type")                 \
  X(AbUnsafeEntryName, 60030, u"Unsafe path in archive entry name")                                \
  X(AbLinkOnDisk, 60031, u"Link on disk in archive entry path")                                    \
  X(AbOneItemOnly, 60032, u"Cannot insert file - the archive holds one file only")                 \
  X(AbBBSReadTooManyBytes, 60040, u"BBS: request to read too many bytes [%d]")                     \
  X(AbBBSSeekOutsideBuffer, 60041, u"BBS: New position is outside the buffer")                     \
  X(AbBBSInvalidOrigin, 60042, u"BBS: Invalid Origin value")                                       \
  X(AbBBSWriteTooManyBytes, 60043, u"BBS: request to write too many bytes [%d]")                   \
  X(AbNoCabinetDllError, 60050, u"Cannot load cabinet.dll")                                        \
  X(AbFCIFileOpenError, 60051, u"FCI cannot open file")                                            \
  X(AbFCIFileReadError, 60052, u"FCI cannot read file")                                            \
  X(AbFCIFileWriteError, 60053, u"FCI cannot write file")                                          \
  X(AbFCIFileCloseError, 60054, u"FCI close file error")                                           \
  X(AbFCIFileSeekError, 60055, u"FCI file seek error")                                             \
  X(AbFCIFileDeleteError, 60056, u"FCI file delete error")                                         \
  X(AbFCIAddFileError, 60057, u"FCI cannot add file")                                              \
  X(AbFCICreateError, 60058, u"FCI cannot create context")                                         \
  X(AbFCIFlushCabinetError, 60059, u"FCI cannot flush cabinet")                                    \
  X(AbFCIFlushFolderError, 60060, u"FCI cannot flush folder")                                      \
  X(AbFDICopyError, 60061, u"FDI cannot enumerate files")                                          \
  X(AbFDICreateError, 60062, u"FDI cannot create context")                                         \
  X(AbInvalidCabTemplate, 60063, u"Invalid cab file template")                                     \
  X(AbInvalidCabFile, 60064, u"Invalid file - not a cabinet file")                                 \
  X(AbSWSNotEndofStream, 60080, u"TabSlidingWindowStream.Write: Not at end of stream")             \
  X(AbSWSSeekFailed, 60081, u"TabSlidingWindowStream.bsWriteChunk: seek failed")                   \
  X(AbSWSWriteFailed, 60082, u"TabSlidingWindowStream.bsWriteChunk: write failed")                 \
  X(AbSWSInvalidOrigin, 60083, u"TabSlidingWindowStream.Seek: invalid origin")                     \
  X(AbSWSInvalidNewOrigin, 60084, u"TabSlidingWindowStream.Seek: invalid new position")            \
  X(AbVMSReadTooManyBytes, 60100, u"VMS: request to read too many bytes [%d]")                     \
  X(AbVMSInvalidOrigin, 60101, u"VMS: invalid origin %d, should be 0, 1, 2")                       \
  X(AbVMSErrorOpenSwap, 60102, u"VMS: Cannot open swap file %s")                                   \
  X(AbVMSSeekFail, 60103, u"VMS: Failed to seek in swap file %s")                                  \
  X(AbVMSReadFail, 60104, u"VMS: Failed to read %d bytes from swap file %s")                       \
  X(AbVMSWriteFail, 60105, u"VMS: Failed to write %d bytes to swap file %s")                       \
  X(AbVMSWriteTooManyBytes, 60106, u"VMS: request to write too many bytes [%d]")                   \
  X(AbGZipInvalid, 60200, u"Invalid Gzip")                                                         \
  X(AbGzipBadCRC, 60201, u"Bad CRC")                                                               \
  X(AbGzipBadFileSize, 60202, u"Bad File Size")                                                    \
  X(AbTarInvalid, 60220, u"Invalid Tar")                                                           \
  X(AbTarBadFileName, 60221, u"File name too long")                                                \
  X(AbTarBadLinkName, 60222, u"Symbolic link path too long")                                       \
  X(AbTarBadOp, 60223, u"Unsupported Operation")

#define AB_OTHER_TEXTS(X)                                                       \
  X(AbLastDiskRequestS, 60300, u"Insert the last disk in the spanned disk set") \
  X(AbDiskNumRequestS, 60301, u"Insert disk number %d of the spanned disk set") \
  X(AbBlankDiskS, 60302, u"Insert a blank floppy disk")                         \
  X(AbImageRequestS, 60303, u"Insert floppy")                                   \
  X(AbLogCreateErrorS, 60304, u"Error creating Log File")                       \
  X(AbLogAddS, 60305, u" added ")                                               \
  X(AbLogDeleteS, 60306, u" deleted ")                                          \
  X(AbLogExtractS, 60307, u" extracted ")                                       \
  X(AbLogFreshenS, 60308, u" freshened ")                                       \
  X(AbLogMoveS, 60309, u" moved ")                                              \
  X(AbLogReplaceS, 60310, u" replaced ")                                        \
  X(AbLogStartS, 60311, u" logging ")                                           \
  X(AbLogUnhandledS, 60312, u"Unhandled Entity")                                \
  X(AbWriteFileS, 60313, u"Cannot write file \"%s\". %s")                       \
  X(AbCreateInFolderS, 60314, u"Cannot create a file in folder \"%s\". %s")
