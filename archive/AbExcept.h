// The archive library's exceptions: one family rooted in EAbException, each
// class carrying the code and message of its row of the code table.
#pragma once

#include "AbConst.h"
#include "AbUtils.h"

class EAbException : public Exception {
 public:
  // A plain message: ErrorCode 0.
  explicit EAbException(const String& Msg) : Exception(Msg) {}
  EAbException(const String& Fmt, TVarRecs Args) : Exception(Fmt, Args) {}
  EAbException(const String& Msg, Integer Code) : Exception(Msg), ErrorCode(Code) {}
  String ClassName() const override { return u"EAbException"; }
  Integer ErrorCode = 0;

 protected:
  // The message and code of a table row.
  struct TRow {
    Integer Code;
  };
  explicit EAbException(TRow Row) : Exception(AbStrRes(Row.Code)), ErrorCode(Row.Code) {}
  // A formatted table row.
  EAbException(TRow Row, TVarRecs Args) : Exception(AbStrRes(Row.Code), Args), ErrorCode(Row.Code) {}
};

// A class without a row of its own (the group classes).
#define AB_EXCEPTION_GROUP(E, Base)                       \
  class E : public Base {                                 \
   public:                                                \
    using Base::Base;                                     \
    String ClassName() const override { return u"" #E; } \
  }

// A class whose parameterless constructor raises its row.
#define AB_EXCEPTION(E, Base, Code)                       \
  class E : public Base {                                 \
   public:                                                \
    E() : Base(TRow{Code}) {}                             \
    String ClassName() const override { return u"" #E; } \
  }

AB_EXCEPTION(EAbArchiveBusy, EAbException, AbArchiveBusy);
AB_EXCEPTION(EAbFileNotFound, EAbException, AbFileNotFound);
AB_EXCEPTION(EAbNoArchive, EAbException, AbNoArchive);
AB_EXCEPTION(EAbUserAbort, EAbException, AbUserAbort);
AB_EXCEPTION(EAbNoSuchDirectory, EAbException, AbNoSuchDirectory);
AB_EXCEPTION(EAbUnhandledType, EAbException, AbUnhandledFileType);
AB_EXCEPTION(EAbSpanningNotSupported, EAbException, AbSpanningNotSupported);
AB_EXCEPTION(EAbLinkOnDisk, EAbException, AbLinkOnDisk);

// A stream the library cannot use; CreateInner names the exception that made
// it unusable (referenced, not owned).
class EAbBadStream : public EAbException {
 public:
  EAbBadStream() : EAbException(TRow{AbBadStreamType}) {}
  static EAbBadStream CreateInner(const Exception& Inner);
  String ClassName() const override { return u"EAbBadStream"; }
  const Exception* FInnerException = nullptr;
};

AB_EXCEPTION_GROUP(EAbZipException, EAbException);
AB_EXCEPTION_GROUP(EAbCabException, EAbException);
AB_EXCEPTION_GROUP(EAbTarException, EAbException);
AB_EXCEPTION_GROUP(EAbGzipException, EAbException);

AB_EXCEPTION(EAbZipBadSpanStream, EAbZipException, AbBadSpanStream);
AB_EXCEPTION(EAbZipBadCRC, EAbZipException, AbZipBadCRC);
AB_EXCEPTION(EAbZipInvalid, EAbZipException, AbErrZipInvalid);
AB_EXCEPTION(EAbZipInvalidFactor, EAbZipException, AbInvalidFactor);
AB_EXCEPTION(EAbZipInvalidLFH, EAbZipException, AbInvalidLFH);
AB_EXCEPTION(EAbZipInvalidMethod, EAbZipException, AbUnknownCompressionMethod);
AB_EXCEPTION(EAbZipInvalidPassword, EAbZipException, AbInvalidPassword);
AB_EXCEPTION(EAbZipNoExtraction, EAbZipException, AbNoExtractionMethod);
AB_EXCEPTION(EAbZipNoInsertion, EAbZipException, AbNoInsertionMethod);
AB_EXCEPTION(EAbZipSpanOverwrite, EAbZipException, AbNoOverwriteSpanStream);
AB_EXCEPTION(EAbZipVersion, EAbZipException, AbZipVersionNeeded);
AB_EXCEPTION(EAbReadError, EAbZipException, AbReadError);
AB_EXCEPTION(EAbBBSSeekOutsideBuffer, EAbZipException, AbBBSSeekOutsideBuffer);
AB_EXCEPTION(EAbBBSInvalidOrigin, EAbZipException, AbBBSInvalidOrigin);

// The stream errors with placeholders in their messages.
class EAbVMSInvalidOrigin : public EAbZipException {
 public:
  explicit EAbVMSInvalidOrigin(Integer Value) : EAbZipException(TRow{AbVMSInvalidOrigin}, {Value}) {}
  String ClassName() const override { return u"EAbVMSInvalidOrigin"; }
};
// What a swap file's failure names in place of the bare name: the file or
// folder quoted as the caller shows it, and the reason, as other failures
// of a save name theirs.
inline String AbVMSNamedWithReason(const String& Shown, const String& Reason) {
  return u"\"" + Shown + u"\". " + Reason;
}
class EAbVMSErrorOpenSwap : public EAbZipException {
 public:
  explicit EAbVMSErrorOpenSwap(const String& SwapFileName)
      : EAbZipException(TRow{AbVMSErrorOpenSwap}, {SwapFileName}) {}
  // Where no swap file could be made or opened: the folder it was to be in.
  EAbVMSErrorOpenSwap(const String& ShownFolder, const String& Reason)
      : EAbZipException(TRow{AbVMSErrorOpenSwap}, {AbVMSNamedWithReason(ShownFolder, Reason)}) {}
  String ClassName() const override { return u"EAbVMSErrorOpenSwap"; }
};
class EAbVMSSeekFail : public EAbZipException {
 public:
  explicit EAbVMSSeekFail(const String& SwapFileName)
      : EAbZipException(TRow{AbVMSSeekFail}, {SwapFileName}) {}
  String ClassName() const override { return u"EAbVMSSeekFail"; }
};
class EAbVMSReadFail : public EAbZipException {
 public:
  EAbVMSReadFail(Integer Count, const String& SwapFileName)
      : EAbZipException(TRow{AbVMSReadFail}, {Count, SwapFileName}) {}
  String ClassName() const override { return u"EAbVMSReadFail"; }
};
class EAbVMSWriteFail : public EAbZipException {
 public:
  EAbVMSWriteFail(Integer Count, const String& SwapFileName)
      : EAbZipException(TRow{AbVMSWriteFail}, {Count, SwapFileName}) {}
  // A write the system refused, with its reason.
  EAbVMSWriteFail(Integer Count, const String& ShownFile, const String& Reason)
      : EAbZipException(TRow{AbVMSWriteFail}, {Count, AbVMSNamedWithReason(ShownFile, Reason)}) {}
  String ClassName() const override { return u"EAbVMSWriteFail"; }
};
class EAbBBSReadTooManyBytes : public EAbZipException {
 public:
  explicit EAbBBSReadTooManyBytes(Integer Count)
      : EAbZipException(TRow{AbBBSReadTooManyBytes}, {Count}) {}
  String ClassName() const override { return u"EAbBBSReadTooManyBytes"; }
};

AB_EXCEPTION(EAbGzipBadCRC, EAbGzipException, AbGzipBadCRC);
AB_EXCEPTION(EAbGzipBadFileSize, EAbGzipException, AbGzipBadFileSize);
AB_EXCEPTION(EAbGzipInvalid, EAbGzipException, AbGZipInvalid);

AB_EXCEPTION(EAbTarInvalid, EAbTarException, AbTarInvalid);
AB_EXCEPTION(EAbTarBadFileName, EAbTarException, AbTarBadFileName);
AB_EXCEPTION(EAbTarBadLinkName, EAbTarException, AbTarBadLinkName);
AB_EXCEPTION(EAbTarBadOp, EAbTarException, AbTarBadOp);

AB_EXCEPTION(EAbNoCabinetDll, EAbCabException, AbNoCabinetDllError);

#undef AB_EXCEPTION
#undef AB_EXCEPTION_GROUP

// Classifies any exception that reached an archive operation: the error class
// and code that the per-item failure event reports.
void AbConvertException(const Exception& E, TAbErrorClass& eClass, Integer& eErrorCode);
