// Any text is a date-time format the parser reads or refuses (leaving an
// empty info), that both mask builders and the masked-edit format render, and
// that the date formatter follows; the calendars read it as a day, month or
// year number or refuse it with EConvertError.
#include "cxFormats.h"
#include "dxCalendarUtils.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // Pairs of bytes are UTF-16 code units, so every character can occur.
  String Text;
  for (size_t I = 0; I + 1 < Size; I += 2) Text += Char(Data[I] | Data[I + 1] << 8);

  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(Text, Info.get());
  const Integer Length = GetDateTimeStandardMaskStringLength(Info.get());
  for (TcxDateTimeEditMaskKind Kind : {dtmkDate, dtmkTime, dtmkDateTime}) {
    InternalGetDateTimeEditStandardMask(Info.get(), Kind);
    InternalGetDateTimeEditRegExprMask(Info.get(), Kind);
  }
  InternalGetMaskedDateTimeEditFormat(Info.get());
  TcxDateTimeFormatItemInfo Item;
  for (Integer Pos = 0; Pos <= Length + 1; ++Pos)
    if (GetDateTimeFormatItemStandardMaskInfo(Info.get(), Pos, Item) != (Pos >= 1 && Pos <= Length) ||
        (Pos >= 1 && Pos <= Length && (Item.ItemZoneStart > Pos || Item.ItemZoneStart + Item.ItemZoneLength <= Pos)))
      std::abort();
  RegExprCustomDateEditMask(Text);

  // A date from the first bytes, kept inside the years the formatter knows.
  Int64 Day = 0;
  for (size_t I = 0; I < Size && I < 3; ++I) Day = Day << 8 | Data[I];
  cxDateToStrByFormat(double(Day % 2900000) - 650000 + 0.25, Text, Size > 3 ? Char(Data[3]) : Char(0));

  for (Cardinal ID : {CAL_GREGORIAN, CAL_JAPAN, CAL_HIJRI, CAL_HEBREW}) {
    TcxCustomCalendarTable* Calendar = cxGetCalendar(ID);
    try {
      Calendar->GetDayNumber(Text);
    } catch (const EConvertError&) {
    }
    try {
      Calendar->GetMonthNumber(ID == CAL_HEBREW ? 5784 : 1445, Text);
    } catch (const EConvertError&) {
    }
    try {
      Calendar->GetYearNumber(Text);
    } catch (const EConvertError&) {
    }
  }
  return 0;
}
