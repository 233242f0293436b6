// The code table, the exception family and the classification of any
// exception into error class and code.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AbExcept.h"
#include "Framework.h"

namespace {

template <class E>
void ExpectRow(const E& Ex, Integer Code, const char16_t* Text, const char16_t* Name) {
  EXPECT_EQ(Ex.ErrorCode, Code) << UTF8Encode(Name);
  EXPECT_EQ(Ex.Message(), Text) << UTF8Encode(Name);
  EXPECT_EQ(Ex.ClassName(), Name);
}

TEST(AbExcept, TableHasEveryRowOnceInCodeOrder) {
  // The 67 rows plus the unsafe-entry-name, link-on-disk and one-item-only rows.
  ASSERT_EQ(AbStrArrayCount, 70);
  std::set<Integer> Codes;
  for (Integer I = 0; I < AbStrArrayCount; ++I) {
    Codes.insert(AbStrArray[I].Code);
    if (I > 0) {
      EXPECT_LT(AbStrArray[I - 1].Code, AbStrArray[I].Code);
    }
    EXPECT_EQ(AbStrRes(AbStrArray[I].Code), AbStrArray[I].Res.Default);
  }
  EXPECT_EQ(Codes.size(), size_t(AbStrArrayCount));
  EXPECT_EQ(AbStrRes(AbUnsafeEntryName), u"Unsafe path in archive entry name");
  EXPECT_EQ(AbStrRes(AbLinkOnDisk), u"Link on disk in archive entry path");
  EXPECT_EQ(AbStrRes(AbOneItemOnly), u"Cannot insert file - the archive holds one file only");
  EXPECT_EQ(AbStrRes(33), u"");
}

TEST(AbExcept, EachClassCarriesItsRow) {
  ExpectRow(EAbZipVersion(), 1, u"Cannot extract file - newer version required", u"EAbZipVersion");
  ExpectRow(EAbZipInvalidMethod(), 2, u"Cannot extract file - unsupported compression method", u"EAbZipInvalidMethod");
  ExpectRow(EAbZipNoExtraction(), 3, u"Cannot extract file - no extraction support provided", u"EAbZipNoExtraction");
  ExpectRow(EAbZipInvalidPassword(), 4, u"Cannot extract file - invalid password", u"EAbZipInvalidPassword");
  ExpectRow(EAbZipNoInsertion(), 5, u"Cannot insert file - no insertion support provided", u"EAbZipNoInsertion");
  ExpectRow(EAbZipInvalidFactor(), 6, u"Invalid Reduce Factor", u"EAbZipInvalidFactor");
  ExpectRow(EAbUserAbort(), 9, u"Process aborted by user", u"EAbUserAbort");
  ExpectRow(EAbArchiveBusy(), 10, u"Archive is busy - cannot process new requests", u"EAbArchiveBusy");
  ExpectRow(EAbZipBadSpanStream(), 11, u"Spanned archives must be opened as file streams", u"EAbZipBadSpanStream");
  ExpectRow(EAbZipSpanOverwrite(), 12, u"Cannot update an existing spanned disk set", u"EAbZipSpanOverwrite");
  ExpectRow(EAbNoSuchDirectory(), 15, u"Directory does not exist", u"EAbNoSuchDirectory");
  ExpectRow(EAbBadStream(), 17, u"Invalid Stream", u"EAbBadStream");
  ExpectRow(EAbZipBadCRC(), 19, u"Failed CRC Check", u"EAbZipBadCRC");
  ExpectRow(EAbFileNotFound(), 21, u"File not found", u"EAbFileNotFound");
  ExpectRow(EAbZipInvalidLFH(), 22, u"Invalid Local File Header entry", u"EAbZipInvalidLFH");
  ExpectRow(EAbNoArchive(), 23, u"Archive does not exist - Filename is blank", u"EAbNoArchive");
  ExpectRow(EAbZipInvalid(), 24, u"Invalid file - not a PKZip file", u"EAbZipInvalid");
  ExpectRow(EAbReadError(), 25, u"Error reading archive", u"EAbReadError");
  ExpectRow(EAbUnhandledType(), 28, u"Unhandled Archive Type", u"EAbUnhandledType");
  ExpectRow(EAbSpanningNotSupported(), 29, u"Spanning not supported by this Archive type", u"EAbSpanningNotSupported");
  ExpectRow(EAbLinkOnDisk(), 31, u"Link on disk in archive entry path", u"EAbLinkOnDisk");
  ExpectRow(EAbBBSReadTooManyBytes(7), 40, u"BBS: request to read too many bytes [7]", u"EAbBBSReadTooManyBytes");
  ExpectRow(EAbBBSSeekOutsideBuffer(), 41, u"BBS: New position is outside the buffer", u"EAbBBSSeekOutsideBuffer");
  ExpectRow(EAbBBSInvalidOrigin(), 42, u"BBS: Invalid Origin value", u"EAbBBSInvalidOrigin");
  ExpectRow(EAbNoCabinetDll(), 50, u"Cannot load cabinet.dll", u"EAbNoCabinetDll");
  ExpectRow(EAbVMSInvalidOrigin(3), 101, u"VMS: invalid origin 3, should be 0, 1, 2", u"EAbVMSInvalidOrigin");
  ExpectRow(EAbVMSErrorOpenSwap(u"s.tmp"), 102, u"VMS: Cannot open swap file s.tmp", u"EAbVMSErrorOpenSwap");
  ExpectRow(EAbVMSSeekFail(u"s.tmp"), 103, u"VMS: Failed to seek in swap file s.tmp", u"EAbVMSSeekFail");
  ExpectRow(EAbVMSReadFail(512, u"C:\\T\\VMS1.tmp"), 104,
            u"VMS: Failed to read 512 bytes from swap file C:\\T\\VMS1.tmp", u"EAbVMSReadFail");
  ExpectRow(EAbVMSWriteFail(9, u"s.tmp"), 105, u"VMS: Failed to write 9 bytes to swap file s.tmp", u"EAbVMSWriteFail");
  ExpectRow(EAbGzipInvalid(), 200, u"Invalid Gzip", u"EAbGzipInvalid");
  ExpectRow(EAbGzipBadCRC(), 201, u"Bad CRC", u"EAbGzipBadCRC");
  ExpectRow(EAbGzipBadFileSize(), 202, u"Bad File Size", u"EAbGzipBadFileSize");
  ExpectRow(EAbTarInvalid(), 220, u"Invalid Tar", u"EAbTarInvalid");
  ExpectRow(EAbTarBadFileName(), 221, u"File name too long", u"EAbTarBadFileName");
  ExpectRow(EAbTarBadLinkName(), 222, u"Symbolic link path too long", u"EAbTarBadLinkName");
  ExpectRow(EAbTarBadOp(), 223, u"Unsupported Operation", u"EAbTarBadOp");
}

TEST(AbExcept, FamilyTreeAndPlainMessages) {
  EAbZipBadCRC Crc;
  EXPECT_NE(dynamic_cast<const EAbZipException*>(&Crc), nullptr);
  EAbVMSReadFail Vms(1, u"x");
  EXPECT_NE(dynamic_cast<const EAbZipException*>(&Vms), nullptr);
  EAbGzipBadCRC Gz;
  const Exception* AsBase = &Gz;
  EXPECT_NE(dynamic_cast<const EAbGzipException*>(AsBase), nullptr);
  EXPECT_EQ(dynamic_cast<const EAbZipException*>(AsBase), nullptr);
  EAbTarBadOp Tar;
  EXPECT_NE(dynamic_cast<const EAbTarException*>(&Tar), nullptr);
  EAbNoCabinetDll Cab;
  EXPECT_NE(dynamic_cast<const EAbCabException*>(&Cab), nullptr);
  EAbException Plain(u"Path not found");
  EXPECT_EQ(Plain.ErrorCode, 0);
  EXPECT_EQ(Plain.Message(), u"Path not found");
}

TEST(AbExcept, BadStreamNamesItsInnerException) {
  EReadError Inner(u"Stream read error");
  EAbBadStream E = EAbBadStream::CreateInner(Inner);
  EXPECT_EQ(E.Message(), u"Invalid Stream\r\nStream read error");
  EXPECT_EQ(E.ErrorCode, 17);
  EXPECT_EQ(E.FInnerException, &Inner);
  EXPECT_EQ(EAbBadStream().FInnerException, nullptr);
}

TEST(AbExcept, ConvertExceptionClassifies) {
  struct TCase {
    std::function<void()> Raise;
    TAbErrorClass Class;
    Integer Code;
  } Cases[] = {
      {[] { throw EAbZipBadCRC(); }, ecZozazeze, 19},
      {[] { throw EAbException(u"Error creating Log File"); }, ecZozazeze, 0},
      {[] { throw EInOutError(u"denied", 5); }, ecInOutError, 5},
      {[] { throw EReadError(u"Stream read error"); }, ecFilerError, 0},
      {[] { throw EWriteError(u"Stream write error"); }, ecFilerError, 0},
      {[] { throw EFOpenError(u"x"); }, ecFileOpenError, 0},
      {[] { throw EFCreateError(u"x"); }, ecFileCreateError, 0},
      {[] { throw Exception(u"x"); }, ecOther, 0},
      {[] { throw EConvertError(u"x"); }, ecOther, 0},
  };
  for (const TCase& C : Cases) {
    try {
      C.Raise();
      FAIL();
    } catch (const Exception& E) {
      TAbErrorClass Class = ecCabError;
      Integer Code = -1;
      AbConvertException(E, Class, Code);
      EXPECT_EQ(Class, C.Class) << UTF8Encode(E.ClassName());
      EXPECT_EQ(Code, C.Code) << UTF8Encode(E.ClassName());
    }
  }
}

}  // namespace
