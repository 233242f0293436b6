// Locale-derived formats for edit controls: the parsed description of a
// date-time format, the date and date-time edit masks in the positional
// ("standard") and regular-expression mask languages, masked-edit formats,
// the currency display format and the platform's global format settings.
// These builders are portable; the process-wide controller that keeps their
// results current (TcxFormatController, cxFormatsWin.h) is Windows-only.
#pragma once

#include "cxClasses.h"
#include "cxDateUtils.h"

NV_ENUM(TcxDateTimeFormatItemKind, dtikString, dtikYear, dtikMonth, dtikDay, dtikHour, dtikMin, dtikSec,
        dtikMSec, dtikTimeSuffix, dtikDateSeparator, dtikTimeSeparator)
NV_ENUM(TcxTimeSuffixKind, tskAP, tskAMPM, tskAMPMString)
NV_ENUM(TcxDateTimeEditMaskKind, dtmkDate, dtmkTime, dtmkDateTime)

// One part of a parsed format. Data: the literal text of a string item;
// otherwise the kind's letters (YYYY, MM, D), an hour with the prefix 12 or
// 24 (24HH), or a time suffix as written (AM/PM).
class TcxDateTimeFormatItem : public TObject {
  NV_CLASS(TcxDateTimeFormatItem, TObject)
 public:
  void Create(TcxDateTimeFormatItemKind AKind, const String& AData) {
    Kind = AKind;
    Data = AData;
  }
  TcxDateTimeFormatItemKind Kind = dtikString;
  String Data;
};

class TcxDateTimeFormatInfo : public TObject {
  NV_CLASS(TcxDateTimeFormatInfo, TObject)
 public:
  void Create();
  void Destroy() override;

  void AddItem(TcxDateTimeFormatItemKind AKind, const String& AData);
  void ClearItems();
  void RemoveItem(Integer AIndex);
  // The items and every defined flag.
  void ClearFormatInfo();
  Integer ItemCount() const { return FItems->Count(); }
  TcxDateTimeFormatItem* Items(Integer AIndex) const {
    return static_cast<TcxDateTimeFormatItem*>(FItems->Items(AIndex));
  }
  bool DefinedItems(TcxDateTimeFormatItemKind AKind) const { return FDefinedItems[AKind]; }
  void SetDefinedItems(TcxDateTimeFormatItemKind AKind, bool AValue) { FDefinedItems[AKind] = AValue; }

 private:
  TcxObjectList* FItems = nullptr;
  bool FDefinedItems[11] = {};
};

struct TcxDateTimeFormatItemInfo {
  TcxDateTimeFormatItemKind Kind = dtikString;
  Integer ItemZoneStart = 0;
  Integer ItemZoneLength = 0;
  TcxTimeSuffixKind TimeSuffixKind = tskAP;
};

// Told when the locale formats change.
class IcxFormatControllerListener : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{A7F2F6D3-1A7D-4295-A6E6-9297BD83D0DE}");
  virtual void FormatChanged() = 0;
};

// Told when the system time changes.
class IcxFormatControllerListener2 : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{5E33A2A7-0C77-415F-A359-112103E54937}");
  virtual void TimeChanged() = 0;
};

// The platform's global format settings, read at every call.
class TdxFormatSettings {
 public:
  static Byte GetCurrencyDecimals() { return FormatSettings.CurrencyDecimals; }
  static Byte GetCurrencyFormat() { return FormatSettings.CurrencyFormat; }
  static String GetCurrencyString() { return FormatSettings.CurrencyString; }
  static Char GetDateSeparator() { return FormatSettings.DateSeparator; }
  static Char GetDecimalSeparator() { return FormatSettings.DecimalSeparator; }
  static String GetLongDateFormat() { return FormatSettings.LongDateFormat; }
  // Months 1 to 12; any other index gives "".
  static String GetLongMonthNames(Integer I) {
    return I >= 1 && I <= 12 ? FormatSettings.LongMonthNames[I - 1] : String();
  }
  static String GetLongTimeFormat() { return FormatSettings.LongTimeFormat; }
  static Byte GetNegCurrFormat() { return FormatSettings.NegCurrFormat; }
  static String GetShortDateFormat() { return FormatSettings.ShortDateFormat; }
  static String GetShortMonthNames(Integer I) {
    return I >= 1 && I <= 12 ? FormatSettings.ShortMonthNames[I - 1] : String();
  }
  static String GetShortTimeFormat() { return FormatSettings.ShortTimeFormat; }
  static Char GetThousandSeparator() { return FormatSettings.ThousandSeparator; }
  static String GetTimeAMString() { return FormatSettings.TimeAMString; }
  static String GetTimePMString() { return FormatSettings.TimePMString; }
  static Char GetTimeSeparator() { return FormatSettings.TimeSeparator; }
  // The values as properties of the global object.
  static Char DecimalSeparator() { return GetDecimalSeparator(); }
  static Char ThousandSeparator() { return GetThousandSeparator(); }
  static Byte CurrencyDecimals() { return GetCurrencyDecimals(); }
};
// The global settings object the edit controls read through.
inline constexpr TdxFormatSettings dxFormatSettings{};

// What the process-wide controller says, for the portable routines; without
// a controller (natively) both are False.
bool cxFormatControllerUseLumoraDateTimeFormats();
bool cxFormatControllerLocalIsGregorianCalendar();

// The locale's long time format with its day-half marker ('t' runs) turned
// into A/P or AMPM.
String cxConvertLocalTimeFormat(const String& AFormat);
// The long time format of the formats: the platform's with
// UseLumoraDateTimeFormats, else the converted locale one.
String cxGetFormatsLongTimeFormat();
// The short date, the long time or both with a blank between.
String GetDateTimeDisplayFormat(TcxDateTimeEditMaskKind AType);

// Parses a date-time format ("C" when empty); a format the parser refuses
// (eras) leaves the info empty.
void GetDateTimeFormatInfo(const String& AFormat, TcxDateTimeFormatInfo* AFormatInfo);

String InternalGetDateTimeEditStandardMask(TcxDateTimeFormatInfo* AFormatInfo, TcxDateTimeEditMaskKind AKind);
String InternalGetDateTimeEditRegExprMask(TcxDateTimeFormatInfo* AFormatInfo, TcxDateTimeEditMaskKind AKind);
String InternalGetMaskedDateTimeEditFormat(TcxDateTimeFormatInfo* AFormatInfo);
// The item whose standard-mask zone holds the 1-based position APos.
bool GetDateTimeFormatItemStandardMaskInfo(TcxDateTimeFormatInfo* AFormatInfo, Integer APos,
                                           TcxDateTimeFormatItemInfo& AItemInfo);
Integer GetDateTimeStandardMaskStringLength(TcxDateTimeFormatInfo* AFormatInfo);
// The regular-expression mask of a format: date-time when it has an hour.
String RegExprCustomDateEditMask(const String& AFormatString);

// The currency display format from its parts (formats 0-3 and 0-15; unknown
// values give an empty part), and from the platform's settings.
String cxCalculateCurrencyFormat(const String& ACurrencyString, Integer ADecimals, Integer ACurrencyFormat,
                                 Integer ANegCurrFormat);
String cxGetCurrencyFormat();
// The short date format with single d and M doubled; masked, the month cut
// to three letters.
String GetDateEditFormat(bool AIsMasked);

// The masks the controller keeps, computed from the three parsed formats.
struct TcxDateEditMasks {
  String DateEditMask;
  String StandardDateEditMask;
  String RegExprDateEditMask;
  String RegExprDateTimeEditMask;
  String StandardDateTimeEditMask;
  String MaskedDateEditFormat;
  String MaskedDateTimeEditFormat;
};
// Parses the date, time and date-time display formats into the infos and
// builds every mask from them.
TcxDateEditMasks cxCalculateDateEditMasks(TcxDateTimeFormatInfo* ADateInfo, TcxDateTimeFormatInfo* ATimeInfo,
                                          TcxDateTimeFormatInfo* ADateTimeInfo, bool AUseSmartInputWhenRegExpr);

extern const TdxModule cxFormatsModule;
