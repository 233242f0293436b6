// Exceptions, string and number helpers, Format, locale settings, date and
// time, file-name and file-system helpers.
#pragma once

#include "System.h"

#include <exception>
#include <variant>

// ---------------------------------------------------------------------------
// Arguments of Format and of the exceptions' format constructors.
class TVarRec {
 public:
  enum TKind { vtInt, vtUInt, vtFloat, vtString, vtChar, vtPointer, vtBool, vtCurrency };
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char16_t> &&
             !std::is_same_v<I, char>)
  TVarRec(I V) : FIs32(sizeof(I) <= 4) {
    if constexpr (std::is_signed_v<I>)
      FValue = Int64(V);
    else
      FValue = UInt64(V);
  }
  template <class E>
    requires std::is_enum_v<E>
  TVarRec(E V) : FIs32(true), FValue(Int64(V)) {}
  TVarRec(bool V) : FValue(V) {}
  TVarRec(double V) : FValue(V) {}
  TVarRec(float V) : FValue(double(V)) {}
  TVarRec(Currency V) : FValue(V) {}
  TVarRec(char16_t V) : FValue(V) {}
  TVarRec(const String& V) : FValue(V) {}
  TVarRec(const char16_t* V) : FValue(String(V ? V : u"")) {}
  TVarRec(const char* Utf8);  // UTF-8 text
  TVarRec(const std::string& Utf8) : TVarRec(Utf8.c_str()) {}
  TVarRec(const void* V) : FValue(V) {}
  TVarRec(std::nullptr_t) : FValue(static_cast<const void*>(nullptr)) {}

  TKind Kind() const { return TKind(FValue.index()); }
  const auto& Value() const { return FValue; }
  bool Is32() const { return FIs32; }  // an integer of 32 bits or fewer

 private:
  bool FIs32 = false;
  std::variant<Int64, UInt64, double, String, char16_t, const void*, bool, Currency> FValue;
};
using TVarRecs = std::initializer_list<TVarRec>;

// ---------------------------------------------------------------------------
// Resource strings: a record with a stable identity and a string-table id.
struct TResStringRec {
  Integer Identifier;       // string-table id
  const char16_t* Default;  // the text when no string table provides one
};
String LoadResString(const TResStringRec& Rec);
// The string-table lookup (real on Windows; tests may install one).
void SetResStringLoader(std::function<bool(Integer Id, String& Text)> Loader);

// ---------------------------------------------------------------------------
// Exceptions. Message is UTF-16; what() gives it as UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(const String& Msg) : FMessage(Msg) {}
  Exception(const String& Fmt, TVarRecs Args);
  explicit Exception(const TResStringRec& Res);
  Exception(const TResStringRec& Res, TVarRecs Args);
  ~Exception() override;

  const String& Message() const { return FMessage; }
  void SetMessage(const String& Msg) { FMessage = Msg; FWhat.clear(); }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer V) { FHelpContext = V; }
  virtual String ClassName() const { return u"Exception"; }
  const char* what() const noexcept override;

 private:
  String FMessage;
  Integer FHelpContext = 0;
  mutable std::string FWhat;
};

// One line per exception class: constructors of Base, ClassName, CreateFmt.
#define NV_EXCEPTION(E, Base)                                                         \
  class E : public Base {                                                             \
   public:                                                                            \
    using Base::Base;                                                                 \
    String ClassName() const override { return u"" #E; }                              \
    static E CreateFmt(const String& Fmt, TVarRecs Args) { return E(Fmt, Args); }     \
    static E CreateRes(const TResStringRec& Res) { return E(Res); }                   \
  }

NV_EXCEPTION(EAbort, Exception);
NV_EXCEPTION(EComponentError, Exception);
NV_EXCEPTION(EListError, Exception);
NV_EXCEPTION(EStringListError, EListError);
NV_EXCEPTION(EConvertError, Exception);
NV_EXCEPTION(EStreamError, Exception);
NV_EXCEPTION(EFileStreamError, EStreamError);
NV_EXCEPTION(EFOpenError, EFileStreamError);
NV_EXCEPTION(EFCreateError, EFileStreamError);
NV_EXCEPTION(EFilerError, EStreamError);
NV_EXCEPTION(EReadError, EFilerError);
NV_EXCEPTION(EWriteError, EFilerError);
NV_EXCEPTION(EClassNotFound, EFilerError);
NV_EXCEPTION(EMethodNotFound, EFilerError);
NV_EXCEPTION(EInvalidImage, EFilerError);
NV_EXCEPTION(EResNotFound, Exception);
NV_EXCEPTION(EInvalidCast, Exception);
NV_EXCEPTION(EOutOfMemory, Exception);
NV_EXCEPTION(EAssertionFailed, Exception);
NV_EXCEPTION(EAbstractError, Exception);
NV_EXCEPTION(EVariantError, Exception);
NV_EXCEPTION(EVariantTypeCastError, EVariantError);
NV_EXCEPTION(EVariantOverflowError, EVariantError);
NV_EXCEPTION(EVariantArrayBoundsError, EVariantError);
NV_EXCEPTION(EInvalidOperation, Exception);
NV_EXCEPTION(EInvalidGraphic, Exception);
NV_EXCEPTION(EInvalidGraphicOperation, Exception);
NV_EXCEPTION(EInvalidPointer, Exception);
NV_EXCEPTION(EOutOfResources, Exception);
NV_EXCEPTION(EIntError, Exception);
NV_EXCEPTION(EDivByZero, EIntError);
NV_EXCEPTION(ERangeError, EIntError);
NV_EXCEPTION(EIntOverflow, EIntError);
NV_EXCEPTION(EMathError, Exception);
NV_EXCEPTION(EInvalidOp, EMathError);
NV_EXCEPTION(EZeroDivide, EMathError);
NV_EXCEPTION(EOverflow, EMathError);
NV_EXCEPTION(EUnderflow, EMathError);
NV_EXCEPTION(EArgumentException, Exception);
NV_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
NV_EXCEPTION(ENotSupportedException, Exception);
NV_EXCEPTION(ENotImplemented, Exception);
NV_EXCEPTION(EThread, Exception);
NV_EXCEPTION(EParserError, Exception);

// Errors that carry an OS error number.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
  EInOutError(const String& Msg, Integer Code) : Exception(Msg), ErrorCode(Code) {}
  String ClassName() const override { return u"EInOutError"; }
  Integer ErrorCode = 0;
};
class EOSError : public Exception {
 public:
  using Exception::Exception;
  EOSError(const String& Msg, Cardinal Code) : Exception(Msg), ErrorCode(Code) {}
  String ClassName() const override { return u"EOSError"; }
  Cardinal ErrorCode = 0;
};

// The framework's default texts.
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SListCapacityError = u"List capacity out of bounds (%d)";
inline constexpr const char16_t* SListCountError = u"List count out of bounds (%d)";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
inline constexpr const char16_t* SAssignError = u"Cannot assign a %s to a %s";
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SWriteError = u"Stream write error";
inline constexpr const char16_t* SClassNotFound = u"Class %s not found";
inline constexpr const char16_t* SResNotFound = u"Resource %s not found";
inline constexpr const char16_t* SInvalidCast = u"Invalid class typecast";
inline constexpr const char16_t* SAssertionFailed = u"Assertion failure";
inline constexpr const char16_t* SAbstractError = u"Abstract Error";
inline constexpr const char16_t* SOperationAborted = u"Operation aborted";
inline constexpr const char16_t* SOutOfMemory = u"Out of memory";
inline constexpr const char16_t* SInvalidPointer = u"Invalid pointer operation";
inline constexpr const char16_t* SFCreateError = u"Cannot create file \"%s\". %s";
inline constexpr const char16_t* SFOpenError = u"Cannot open file \"%s\". %s";
inline constexpr const char16_t* SMemoryStreamError = u"Out of memory while expanding memory stream";
inline constexpr const char16_t* SInvalidStreamOperation = u"Invalid stream operation";
inline constexpr const char16_t* SDuplicateName = u"A component named %s already exists";
inline constexpr const char16_t* SInvalidName = u"''%s'' is not a valid component name";
inline constexpr const char16_t* SInvalidInteger = u"'%s' is not a valid integer value";
inline constexpr const char16_t* SInvalidFloat = u"'%s' is not a valid floating point value";
inline constexpr const char16_t* SInvalidBoolean = u"'%s' is not a valid boolean value";
inline constexpr const char16_t* SInvalidFormat = u"Format '%s' invalid or incompatible with argument";
inline constexpr const char16_t* SArgumentMissing = u"No argument for format '%s'";
inline constexpr const char16_t* SInvalidDate = u"'%s' is not a valid date";
inline constexpr const char16_t* SDateEncodeError = u"Invalid argument to date encode";
inline constexpr const char16_t* STimeEncodeError = u"Invalid argument to time encode";
inline constexpr const char16_t* SInvalidGUID = u"'%s' is not a valid GUID value";
inline constexpr const char16_t* SVarTypeCouldNotConvert = u"Could not convert variant of type (%s) into type (%s)";
inline constexpr const char16_t* SInvalidVarCast = u"Invalid variant type conversion";
inline constexpr const char16_t* SInvalidVarOp = u"Invalid variant operation";
inline constexpr const char16_t* SVarOverflow = u"Variant overflow";
inline constexpr const char16_t* SVarNotArray = u"Variant is not an array";
inline constexpr const char16_t* SVarArrayBounds = u"Variant or safe array index out of bounds";
inline constexpr const char16_t* SPropertyDoesNotExist = u"Property %s does not exist";
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SMethodNotFound = u"Method %s not found";
inline constexpr const char16_t* SNilEvent = u"Call of an unassigned event";
inline constexpr const char16_t* SNotImplemented = u"Feature not implemented";
inline constexpr const char16_t* SOSError = u"System Error.  Code: %d.\r\n%s";
inline constexpr const char16_t* SUnkOSError = u"A call to an OS function failed";

[[noreturn]] void Abort();                          // raises the silent EAbort
// The system's beep (silent natively). A hook replaces it, for tests that
// count beeps; SetBeepHook returns the previous hook (nil: the system's).
void Beep();
using TBeepHook = void (*)();
TBeepHook SetBeepHook(TBeepHook AHook);
void Assert(bool Condition, const String& Msg = u"");  // EAssertionFailed "Assertion failure"
// A literal message becomes text only when the check fails: checks on hot
// paths cost the comparison alone.
inline void Assert(bool Condition, const char16_t* Msg) {
  if (!Condition) Assert(false, String(Msg ? Msg : u""));
}
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(Cardinal LastError);
Cardinal GetLastOSError();
String SysErrorMessage(Cardinal ErrorCode);

// ---------------------------------------------------------------------------
// Locale settings, filled from the user locale at start-up.
struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat = u"M/d/yyyy";
  String LongDateFormat = u"dddd, MMMM d, yyyy";
  String ShortTimeFormat = u"h:mm AMPM";
  String LongTimeFormat = u"h:mm:ss AMPM";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";
  Byte CurrencyFormat = 0;
  Byte NegCurrFormat = 0;
  Byte CurrencyDecimals = 2;
  String ShortMonthNames[12];
  String LongMonthNames[12];
  String ShortDayNames[7];  // Sunday first
  String LongDayNames[7];
  static TFormatSettings Invariant();  // English names, '.' decimal separator
};
extern TFormatSettings FormatSettings;
// Refreshes FormatSettings from the current locale (see SetLocale).
void GetFormatSettings();

// The one gateway to locale data: real on Windows, a fixed fake natively
// (which tests may switch to a Turkish or German fake).
class ILocaleServices {
 public:
  virtual ~ILocaleServices() = default;
  virtual TFormatSettings LocaleFormatSettings() = 0;
  virtual String UpperCase(const String& S) = 0;  // user text only
  virtual String LowerCase(const String& S) = 0;
  virtual Integer CompareStrings(const String& A, const String& B, bool IgnoreCase) = 0;
  virtual Word CharType(Char C) = 0;  // CT_CTYPE1 bits (C1_UPPER 1, C1_LOWER 2, C1_DIGIT 4, C1_SPACE 8, C1_PUNCT 16, C1_ALPHA 0x100)
  virtual Cardinal ACP() = 0;
  virtual Cardinal OEMCP() = 0;
  // One locale item as the system's GetLocaleInfoW gives it (LOCALE_* text
  // items, numbers as decimal text); false when the item is unknown.
  virtual bool LocaleInfo(Cardinal ALocaleType, String& AValue) {
    (void)ALocaleType;
    (void)AValue;
    return false;
  }
};
ILocaleServices& Locale();  // any thread
// Replaces the locale services (the fake's names: "en-US", "tr-TR", "de-DE";
// nil: the default again) while no other thread uses them: the old ones go.
void SetLocale(std::unique_ptr<ILocaleServices> Services);
std::unique_ptr<ILocaleServices> MakeFakeLocale(const String& Name);

// ---------------------------------------------------------------------------
// Formatting and conversion.
String Format(const String& Fmt, TVarRecs Args);
String Format(const String& Fmt, TVarRecs Args, const TFormatSettings& Settings);
String IntToStr(Int64 Value);
String UIntToStr(UInt64 Value);
String IntToHex(Int64 Value, Integer Digits);
String IntToHex(UInt64 Value, Integer Digits);
Integer StrToInt(const String& S);  // decimal, or hex with '$' / "0x"; EConvertError
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
Int64 StrToInt64Def(const String& S, Int64 Default);
bool TryStrToInt(const String& S, Integer& Value);
bool TryStrToInt64(const String& S, Int64& Value);
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
String FloatToStr(double Value);
String FloatToStr(double Value, const TFormatSettings& Settings);
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits);
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings);
String FormatFloat(const String& Pattern, double Value);
String FormatFloat(const String& Pattern, double Value, const TFormatSettings& Settings);
double StrToFloat(const String& S);
double StrToFloat(const String& S, const TFormatSettings& Settings);
double StrToFloatDef(const String& S, double Default);
bool TryStrToFloat(const String& S, double& Value);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);
String CurrToStr(Currency Value);
bool TryStrToCurr(const String& S, Currency& Value);
String BoolToStr(bool B, bool UseBoolStrs = false);  // "True"/"False", or "-1"/"0"
bool StrToBool(const String& S);
bool TryStrToBool(const String& S, bool& Value);

// Case: the plain forms map ASCII only (identifiers); the Ansi forms follow the locale.
String UpperCase(const String& S);
String LowerCase(const String& S);
Char UpCase(Char C);
Integer CompareStr(const String& A, const String& B);   // ordinal
Integer CompareText(const String& A, const String& B);  // ASCII case-insensitive
bool SameStr(const String& A, const String& B);
bool SameText(const String& A, const String& B);
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
Integer AnsiCompareStr(const String& A, const String& B);
Integer AnsiCompareText(const String& A, const String& B);
bool AnsiSameText(const String& A, const String& B);
bool AnsiSameStr(const String& A, const String& B);

// Text helpers; positions are 1-based, like every index into a String here.
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
Integer Pos(const String& SubStr, const String& S, Integer Offset = 1);  // 0 when absent
String Copy(const String& S, Integer Index, Integer Count);
void Delete(String& S, Integer Index, Integer Count);
void Insert(const String& Source, String& S, Integer Index);
enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags);
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, Char Quote);
String AnsiDequotedStr(const String& S, Char Quote);
String StringOfChar(Char C, Integer Count);
Integer LastDelimiter(const String& Delimiters, const String& S);
bool IsValidIdent(const String& Ident, bool AllowDots = false);
bool StartsText(const String& SubText, const String& Text);  // ASCII case-insensitive
bool EndsText(const String& SubText, const String& Text);
String AdjustLineBreaks(const String& S);  // CR LF everywhere

// Conversions at the boundary.
// The Windows headers define these as macros with the same values.
#ifndef CP_ACP
inline constexpr Cardinal CP_ACP = 0;
inline constexpr Cardinal CP_OEMCP = 1;
inline constexpr Cardinal CP_UTF8 = 65001;
#endif
std::string UTF8Encode(const String& S);
String UTF8ToString(const std::string& S);  // invalid bytes become U+FFFD
std::wstring StringToWide(const String& S);
String WideToString(const std::wstring& S);
// Code pages: CP_ACP, CP_OEMCP, CP_UTF8, 437, 850, 857, 1252, 1254, 28591
// everywhere, and whatever the system has on Windows.
String AnsiToString(const AnsiString& S, Cardinal CodePage = CP_ACP);
// UsedDefault (when given) tells whether a character had no mapping ("no best fit").
AnsiString StringToAnsi(const String& S, Cardinal CodePage = CP_ACP, bool* UsedDefault = nullptr);

// ---------------------------------------------------------------------------
// Arithmetic.
#ifdef _WIN32
// The system's MulDiv has exactly these semantics.
extern "C" __declspec(dllimport) int __stdcall MulDiv(int Number, int Numerator, int Denominator);
#else
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);
#endif
Int64 Round(double X);  // half to even
Int64 Trunc(double X);  // toward zero
bool SameValue(double A, double B, double Epsilon = 0);
Integer Random(Integer Range);
double Random();
void Randomize();
Integer CPUCount();
// 10-byte extended floats, converted exactly without long double.
double ExtendedToDouble(const Byte (&Bytes)[10]);
void DoubleToExtended(double Value, Byte (&Bytes)[10]);

// ---------------------------------------------------------------------------
// Date and time.
inline constexpr double HoursPerDay = 24, MinsPerDay = 24 * 60, SecsPerDay = 24 * 60 * 60,
                        MSecsPerDay = SecsPerDay * 1000;
TDateTime EncodeDate(Word Year, Word Month, Word Day);  // EConvertError
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
Word DayOfWeek(TDateTime Date);  // 1 = Sunday
bool IsLeapYear(Word Year);
Word DaysInAMonth(Word Year, Word Month);
TDateTime Now();
TDateTime Date();
TDateTime Time();
String DateToStr(TDateTime D);
String TimeToStr(TDateTime T);
String DateTimeToStr(TDateTime DT);
String DateTimeToStr(TDateTime DT, const TFormatSettings& Settings);
String FormatDateTime(const String& Fmt, TDateTime DT);
String FormatDateTime(const String& Fmt, TDateTime DT, const TFormatSettings& Settings);
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToDateTime(const String& S, TDateTime& Value);
TDateTime StrToDateTime(const String& S);

// ---------------------------------------------------------------------------
// File names ('\' is the separator; '/' is accepted too) and the file system.
inline constexpr Char PathDelim = u'\\';
inline constexpr Char DriveDelim = u':';
String ExtractFilePath(const String& FileName);
String ExtractFileDir(const String& FileName);
String ExtractFileDrive(const String& FileName);
String ExtractFileName(const String& FileName);
String ExtractFileExt(const String& FileName);
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
String ExpandFileName(const String& FileName);

// OS layer (native names are turned to '/' paths): handles for THandleStream.
// No names here collide with the Windows headers' A/W macros.
inline constexpr THandle InvalidFileHandle = THandle(-1);
enum : Word {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00
};
THandle FileOpen(const String& FileName, Word Mode);  // InvalidFileHandle on failure
THandle FileCreate(const String& FileName, Word Mode = 0);
Integer FileRead(THandle Handle, void* Buffer, Integer Count);  // -1 on error
Integer FileWrite(THandle Handle, const void* Buffer, Integer Count);
Int64 FileSeek(THandle Handle, Int64 Offset, Integer Origin);  // -1 on error
bool FileTruncate(THandle Handle, Int64 Size);  // at Size
void FileClose(THandle Handle);
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
bool ForceDirectories(const String& Dir);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);
bool RemoveFile(const String& FileName);
bool RenameFile(const String& OldName, const String& NewName);
Int64 FileSizeByName(const String& FileName);  // -1 when absent
String GetCurrentDir();
String GetTempDir();
String GetEnv(const String& Name);  // "" when unset
