/*
 * Turns date, time and currency formats into edit masks, display formats and character zones.
 * GetDateTimeFormatInfo lets TFormatParser fill a TcxDateTimeFormatInfo with an ordered item list
 * and a flag for each kind found. The mask builders, the zone lookup and the length count only
 * walk that list, so the info must be filled first. cxCalculateDateEditMasks runs parser and
 * builders for the date, the time and both together from the current settings. The currency
 * functions work on plain strings and use no items.
 */
#include "cxFormats.h"

#include <algorithm>

// The module's stop step frees the controller where there is one
// (cxFormatsWin.cpp, cxFormatsPosix.cpp).
void cxFormatsFinalization();

namespace {
// Touches only a to z, so the result does not depend on the locale and other characters pass
// unchanged.
Char AsciiUpper(Char C) { return C >= u'a' && C <= u'z' ? Char(C - 32) : C; }
Char AsciiLower(Char C) { return C >= u'A' && C <= u'Z' ? Char(C + 32) : C; }
String AsciiLowerCase(const String& S) {
  String R = S;
  for (Char& C : R) C = AsciiLower(C);
  return R;
}
bool AsciiSameText(const String& A, const String& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
                                            [](Char X, Char Y) { return AsciiUpper(X) == AsciiUpper(Y); });
}
bool IsAsciiLetter(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

bool IsDateItem(TcxDateTimeFormatItemKind K) {
  return K == dtikYear || K == dtikMonth || K == dtikDay || K == dtikDateSeparator;
}
bool IsTimeItem(TcxDateTimeFormatItemKind K) {
  return K == dtikHour || K == dtikMin || K == dtikSec || K == dtikMSec || K == dtikTimeSuffix ||
         K == dtikTimeSeparator;
}

// --- parser ------------------------------------------------------------------------
class TFormatParser {
 public:
  explicit TFormatParser(TcxDateTimeFormatInfo* AInfo) : FInfo(AInfo) {}

  // Appends the items of S to the info and calls itself for the C, D and T codes that stand for
  // whole formats from the settings. Those formats may hold such codes again, so nesting ends at
  // level 2, where nothing is added and the parse still counts as good. False comes only from the
  // era code G and travels up through every level.
  bool Parse(const String& S, Integer ALevel) {
    if (ALevel >= 2) return true;
    bool Is12Hour = false, HourHere = false;
    Char LastLetter = 0;
    size_t I = 0;
    while (I < S.size()) {
      const Char C = S[I];
      Char U = AsciiUpper(C);
      // M means minutes when the last letter seen was H. In "hh:mm" the colon is no letter, so
      // LastLetter is still H and the run becomes NN. LastLetter then turns to N, so a later M is
      // a month again.
      if (U == u'M' && LastLetter == u'H') U = u'N';
      if (IsAsciiLetter(C)) LastLetter = AsciiUpper(C) == u'M' && U == u'N' ? u'N' : AsciiUpper(C);
      if (C == u'"' || C == u'\'') {
        // An unclosed quote takes the rest of the string as literal text.
        size_t J = I + 1;
        while (J < S.size() && S[J] != C) ++J;
        AddLiteral(S.substr(I + 1, J - I - 1));
        I = J < S.size() ? J + 1 : J;
        continue;
      }
      if (C == u'/') {
        FInfo->AddItem(dtikDateSeparator, u"/");
        ++I;
        continue;
      }
      if (C == u':') {
        FInfo->AddItem(dtikTimeSeparator, u":");
        ++I;
        continue;
      }
      // AAAA is tested before AAA, its own prefix. Both are stored as day names, DDDD and DDD,
      // while an A that begins none of these codes is plain text.
      if (U == u'A') {
        if (StartsWith(S, I, u"AM/PM")) {
          // The suffix keeps the case it was typed in, so later comparisons of it ignore case.
          AddOnce(dtikTimeSuffix, S.substr(I, 5));
          I += 5;
          Is12Hour = true;
        } else if (StartsWith(S, I, u"A/P")) {
          AddOnce(dtikTimeSuffix, S.substr(I, 3));
          I += 3;
          Is12Hour = true;
        } else if (StartsWith(S, I, u"AMPM")) {
          AddOnce(dtikTimeSuffix, u"AMPM");
          I += 4;
          Is12Hour = true;
        } else if (StartsWith(S, I, u"AAAA")) {
          AddOnce(dtikDay, u"DDDD");
          I += 4;
        } else if (StartsWith(S, I, u"AAA")) {
          AddOnce(dtikDay, u"DDD");
          I += 3;
        } else {
          AddLiteral(String(1, C));
          ++I;
        }
        continue;
      }
      if (!IsAsciiLetter(C) || std::u16string_view(u"CDEYGHMNSZT").find(U) == std::u16string_view::npos) {
        AddLiteral(String(1, C));
        ++I;
        continue;
      }
      // The run is counted by the typed letter, not by U, since an M read as minutes is still
      // followed by M's.
      size_t N = 1;
      while (I + N < S.size() && AsciiUpper(S[I + N]) == AsciiUpper(C)) ++N;
      I += N;
      switch (U) {
        case u'C':
          // C stands for the short date, a blank and the long time. Each nested call has its own
          // LastLetter and 12-hour flag.
          if (!Parse(TdxFormatSettings::GetShortDateFormat(), ALevel + 1)) return false;
          AddLiteral(u" ");
          if (!Parse(cxGetFormatsLongTimeFormat(), ALevel + 1)) return false;
          break;
        case u'D':
          // One to four D's are a day item, five stand for the short date and six or more for the
          // long date.
          if (N <= 4) AddOnce(dtikDay, String(N, u'D'));
          else if (N == 5) {
            if (!Parse(TdxFormatSettings::GetShortDateFormat(), ALevel + 1)) return false;
          } else if (!Parse(TdxFormatSettings::GetLongDateFormat(), ALevel + 1))
            return false;
          break;
        case u'E':
        // Years have two widths only: "y" and "yy" give YY, three letters or more give YYYY.
        case u'Y': AddOnce(dtikYear, N > 2 ? u"YYYY" : u"YY"); break;
        case u'G': return false;  // eras are not supported
        case u'H':
          // HourHere is set only if this level stored the hour; a repeated hour is dropped and has
          // no say in the 12/24 choice.
          if (AddOnce(dtikHour, String(std::min<size_t>(N, 2), u'H'))) HourHere = true;
          break;
        case u'M': AddOnce(dtikMonth, String(std::min<size_t>(N, 4), u'M')); break;
        case u'N': AddOnce(dtikMin, String(std::min<size_t>(N, 2), u'N')); break;
        case u'S': AddOnce(dtikSec, String(std::min<size_t>(N, 2), u'S')); break;
        case u'Z': AddOnce(dtikMSec, String(std::min<size_t>(N, 3), u'Z')); break;
        case u'T':
          if (!Parse(N == 1 ? TdxFormatSettings::GetShortTimeFormat() : cxGetFormatsLongTimeFormat(), ALevel + 1))
            return false;
          break;
        default: break;
      }
    }
    // Decided at the end of the string, because the suffix usually follows the hour. Only the
    // level that stored the hour decides, so a suffix in the outer format does not change an hour
    // that came from a nested one.
    if (HourHere) FHourIs12 = Is12Hour;
    return true;
  }

  // The hour's 12/24 prefix; a time suffix without an hour goes.
  void Finish() {
    Integer Suffix = -1;
    bool HasHour = false;
    for (Integer I = 0; I < FInfo->ItemCount(); ++I) {
      TcxDateTimeFormatItem* Item = FInfo->Items(I);
      if (Item->Kind == dtikHour) {
        // "HH" becomes "12HH" or "24HH", which Is24Hour reads back later. A second call would add
        // a second prefix, so Finish runs once per parse.
        Item->Data = (FHourIs12 ? u"12" : u"24") + Item->Data;
        HasHour = true;
      } else if (Item->Kind == dtikTimeSuffix) {
        Suffix = I;
      }
    }
    // Removed after the loop, so that the indexes do not shift under it. AddOnce admits one suffix
    // at most, so a single index is enough.
    if (!HasHour && Suffix >= 0) {
      FInfo->RemoveItem(Suffix);
      // RemoveItem leaves the flag set, so it is cleared here.
      FInfo->SetDefinedItems(dtikTimeSuffix, false);
    }
  }

 private:
  static bool StartsWith(const String& S, size_t APos, std::u16string_view AText) {
    // The caller keeps APos below the size; past the end the unsigned subtraction would wrap.
    return S.size() - APos >= AText.size() && AsciiSameText(S.substr(APos, AText.size()), String(AText));
  }
  bool AddOnce(TcxDateTimeFormatItemKind AKind, const String& AData) {
    // The first item of a kind wins: in "dd/mm/dd" the second day is dropped, though the separator
    // before it stays.
    if (FInfo->DefinedItems(AKind)) return false;
    FInfo->AddItem(AKind, AData);
    return true;
  }
  void AddLiteral(const String& AText) {
    if (AText.empty()) return;
    const Integer N = FInfo->ItemCount();
    // Joins neighbouring literals, so text read one character at a time ends up as one item.
    if (N > 0 && FInfo->Items(N - 1)->Kind == dtikString) FInfo->Items(N - 1)->Data += AText;
    else FInfo->AddItem(dtikString, AText);
  }

  TcxDateTimeFormatInfo* FInfo;
  bool FHourIs12 = false;
};

// --- masks -------------------------------------------------------------------------------
Integer SuffixLength(const String& AData) {
  if (AsciiSameText(AData, u"A/P")) return 1;
  if (AsciiSameText(AData, u"AM/PM")) return 2;
  // The AMPM form shows the local strings, so the zone must hold the longer of the two.
  return Integer(std::max(cxGetLocalTimeAMString().size(), cxGetLocalTimePMString().size()));
}

bool Is24Hour(const String& AData) { return AData.substr(0, 2) != u"12"; }

// Width of an item in the edited text, in characters. It has to agree with what
// InternalGetDateTimeEditStandardMask emits for the item, or the zones drift away from the mask.
// Milliseconds have no place in the mask and count as 0.
Integer ZoneLength(const TcxDateTimeFormatItem* AItem) {
  switch (AItem->Kind) {
    case dtikString: return Integer(AItem->Data.size());
    case dtikYear: return AItem->Data.size() > 2 ? 4 : 2;
    case dtikMonth:
    case dtikDay: return AItem->Data.size() > 2 ? 3 : 2;
    case dtikHour:
    case dtikMin:
    case dtikSec: return 2;
    case dtikTimeSuffix: return SuffixLength(AItem->Data);
    case dtikDateSeparator:
    case dtikTimeSeparator: return 1;
    default: return 0;
  }
}

// No separator gives an empty string and a blank is quoted. Others are escaped, so that a dot
// becomes "\." and matches only itself.
String RegExprSeparator(Char ASeparator) {
  if (ASeparator == 0) return String();
  if (ASeparator == u' ') return u"' '";
  return String(1, u'\\') + ASeparator;
}

// Accepts the month as a number from 1 to 12, with or without a leading zero, or as a quoted name.
// The long names are used for "MMMM" only; shorter forms take the short names.
String RegExprMonth(const String& AData) {
  String R = u"((0?[1-9]|1[012])|(";
  for (Integer I = 1; I <= 12; ++I) {
    if (I > 1) R += u'|';
    R += u"'" + (AData.size() == 4 ? TdxFormatSettings::GetLongMonthNames(I) : TdxFormatSettings::GetShortMonthNames(I)) +
         u"'";
  }
  return R + u"))";
}

// The group ends in "?", so the suffix may be left out. With AMPM the local strings are used; if
// just one of them is set it stands alone, and if both are empty nothing is added.
String RegExprSuffix(const String& AData) {
  if (AsciiSameText(AData, u"A/P")) return u"(A|P)?";
  if (AsciiSameText(AData, u"AM/PM")) return u"(AM|PM)?";
  const String AM = cxGetLocalTimeAMString(), PM = cxGetLocalTimePMString();
  if (AM.empty() && PM.empty()) return String();
  if (!AM.empty() && !PM.empty()) return u"('" + AM + u"'|'" + PM + u"')?";
  return u"('" + (AM.empty() ? PM : AM) + u"')?";
}

// AFormat is the Windows negative currency style, 0 to 15. With T "$" and N ",0.00", style 0 gives
// "($,0.00)" and style 8 gives "-,0.00 $". Other values give an empty string.
String NegativeCurrency(Integer AFormat, const String& T, const String& N) {
  switch (AFormat) {
    case 0: return u"(" + T + N + u")";
    case 1: return u"-" + T + N;
    case 2: return T + u"-" + N;
    case 3: return T + N + u"-";
    case 4: return u"(" + N + T + u")";
    case 5: return u"-" + N + T;
    case 6: return N + u"-" + T;
    case 7: return N + T + u"-";
    case 8: return u"-" + N + u" " + T;
    case 9: return u"-" + T + u" " + N;
    case 10: return N + u" " + T + u"-";
    case 11: return T + u" " + N + u"-";
    case 12: return T + u" -" + N;
    case 13: return N + u"- " + T;
    case 14: return u"(" + T + u" " + N + u")";
    case 15: return u"(" + N + u" " + T + u")";
    default: return String();
  }
}

void cxFormatsModuleFinalization() { cxFormatsFinalization(); }
}  // namespace

// --- TcxDateTimeFormatInfo ------------------------------------------------------------------
void TcxDateTimeFormatInfo::Create() { FItems = New<TcxObjectList>(true); }

void TcxDateTimeFormatInfo::Destroy() {
  FreeAndNil(FItems);
  inherited::Destroy();
}

void TcxDateTimeFormatInfo::AddItem(TcxDateTimeFormatItemKind AKind, const String& AData) {
  FItems->Add(New<TcxDateTimeFormatItem>(AKind, AData));
  FDefinedItems[AKind] = true;
}

// Leaves the flags alone. ClearFormatInfo resets both; with stale flags AddOnce would refuse kinds
// that are no longer in the list.
void TcxDateTimeFormatInfo::ClearItems() { FItems->Clear(); }

void TcxDateTimeFormatInfo::RemoveItem(Integer AIndex) { FItems->FreeAndDelete(AIndex); }

void TcxDateTimeFormatInfo::ClearFormatInfo() {
  ClearItems();
  std::fill(std::begin(FDefinedItems), std::end(FDefinedItems), false);
}

// --- free functions ---------------------------------------------------------------------------
String cxConvertLocalTimeFormat(const String& AFormat) {
  String R;
  for (size_t I = 0; I < AFormat.size();) {
    // A run of T's is the Windows AM/PM marker, but the parser reads T as a whole time format, so
    // it is rewritten first: "h:mm tt" becomes "h:mm AMPM", and a single t becomes "A/P".
    if (AFormat[I] == u'T' || AFormat[I] == u't') {
      size_t N = 0;
      while (I + N < AFormat.size() && (AFormat[I + N] == u'T' || AFormat[I + N] == u't')) ++N;
      R += N == 1 ? u"A/P" : u"AMPM";
      I += N;
    } else {
      R += AFormat[I++];
    }
  }
  return R;
}

String cxGetFormatsLongTimeFormat() {
  if (cxFormatControllerUseLumoraDateTimeFormats()) return TdxFormatSettings::GetLongTimeFormat();
  return cxConvertLocalTimeFormat(cxGetLocalLongTimeFormat());
}

String GetDateTimeDisplayFormat(TcxDateTimeEditMaskKind AType) {
  switch (AType) {
    case dtmkDate: return TdxFormatSettings::GetShortDateFormat();
    case dtmkTime: return cxGetFormatsLongTimeFormat();
    default: return TdxFormatSettings::GetShortDateFormat() + u" " + cxGetFormatsLongTimeFormat();
  }
}

// Refills the info from scratch. An empty format is read as "C", the short date and long time. If
// the parse fails, the items gathered so far are thrown away, so the info is empty and the masks
// built from it are empty too.
void GetDateTimeFormatInfo(const String& AFormat, TcxDateTimeFormatInfo* AFormatInfo) {
  AFormatInfo->ClearFormatInfo();
  TFormatParser Parser(AFormatInfo);
  if (Parser.Parse(AFormat.empty() ? String(u"C") : AFormat, 0)) Parser.Finish();
  else AFormatInfo->ClearFormatInfo();
}

// Builds a Delphi edit mask: "DD/MM/YYYY" for a date gives "!99/99/9999;1; " and "HH:NN" for a
// time gives "00:00;1;0". The trailing fields keep the literals in the text and name the blank
// character, a zero for times and a space otherwise.
String InternalGetDateTimeEditStandardMask(TcxDateTimeFormatInfo* AFormatInfo, TcxDateTimeEditMaskKind AKind) {
  if (AFormatInfo->ItemCount() == 0) return String();
  String R = AKind == dtmkTime ? String() : String(u"!");
  // In an edit mask 0 demands a digit, while 9 lets it be left out.
  const String TimeDigits = AKind == dtmkTime ? u"00" : u"99";
  for (Integer I = 0; I < AFormatInfo->ItemCount(); ++I) {
    const TcxDateTimeFormatItem* Item = AFormatInfo->Items(I);
    switch (Item->Kind) {
      case dtikString:
        // Each character is escaped, or a literal such as "l" or "9" would be taken for a mask
        // code.
        for (Char C : Item->Data) {
          R += u'\\';
          R += C;
        }
        break;
      case dtikYear: R += Item->Data.size() > 2 ? u"9999" : u"99"; break;
      case dtikMonth:
      // Names are edited as three letters, for "DDDD" and "MMMM" as well.
      case dtikDay: R += Item->Data.size() > 2 ? u"lll" : u"99"; break;
      case dtikHour:
      case dtikMin:
      case dtikSec: R += TimeDigits; break;
      case dtikTimeSuffix: R += String(size_t(SuffixLength(Item->Data)), u'c'); break;
      case dtikDateSeparator: R += u'/'; break;
      case dtikTimeSeparator: R += u':'; break;
      default: break;
    }
  }
  return R + (AKind == dtmkTime ? u";1;0" : u";1; ");
}

// Joins one pattern per item. Day names are matched as day numbers, and milliseconds add nothing.
String InternalGetDateTimeEditRegExprMask(TcxDateTimeFormatInfo* AFormatInfo, TcxDateTimeEditMaskKind AKind) {
  String R;
  for (Integer I = 0; I < AFormatInfo->ItemCount(); ++I) {
    const TcxDateTimeFormatItem* Item = AFormatInfo->Items(I);
    // Drops the items of the other half, but literals belong to neither and stay.
    if ((AKind == dtmkDate && IsTimeItem(Item->Kind)) || (AKind == dtmkTime && IsDateItem(Item->Kind))) continue;
    switch (Item->Kind) {
      case dtikString: R += u"'" + Item->Data + u"'"; break;
      case dtikYear: R += Item->Data.size() > 2 ? u"\\d\\d\\d\\d" : u"\\d\\d"; break;
      case dtikMonth: R += RegExprMonth(Item->Data); break;
      // Takes 1 to 31 with an optional leading zero: the first branch covers days not ending in 0,
      // the second 10, 20 and 30. "00" and "32" fail.
      case dtikDay: R += u"([012]?[1-9]|[123]0|31)"; break;
      case dtikDateSeparator: R += RegExprSeparator(TdxFormatSettings::GetDateSeparator()); break;
      // The 24-hour pattern takes 0 to 23, the 12-hour one 1 to 12. The choice rests on the prefix
      // that Finish put before the hour.
      case dtikHour: R += Is24Hour(Item->Data) ? u"([01]?\\d|2[0-3])" : u"(0?[1-9]|1[012])"; break;
      case dtikMin:
      case dtikSec: R += u"[0-5]?\\d"; break;
      case dtikTimeSuffix: R += RegExprSuffix(Item->Data); break;
      case dtikTimeSeparator: R += RegExprSeparator(TdxFormatSettings::GetTimeSeparator()); break;
      default: break;
    }
  }
  return R;
}

// Gives the display format that goes with the standard mask, so numbers are padded to the width of
// their zone: "D/M/YY" becomes "dd/mm/yy". Longer month and day forms shrink to three letters for
// the same reason.
String InternalGetMaskedDateTimeEditFormat(TcxDateTimeFormatInfo* AFormatInfo) {
  String R;
  for (Integer I = 0; I < AFormatInfo->ItemCount(); ++I) {
    const TcxDateTimeFormatItem* Item = AFormatInfo->Items(I);
    switch (Item->Kind) {
      case dtikString: R += u"'" + Item->Data + u"'"; break;
      case dtikYear: R += AsciiLowerCase(Item->Data); break;
      case dtikMonth: R += Item->Data.size() > 2 ? u"mmm" : u"mm"; break;
      case dtikDay: R += Item->Data.size() > 2 ? u"ddd" : u"dd"; break;
      case dtikHour: R += u"hh"; break;
      case dtikMin: R += u"nn"; break;
      case dtikSec: R += u"ss"; break;
      case dtikTimeSuffix: R += AsciiLowerCase(Item->Data); break;
      case dtikDateSeparator: R += u'/'; break;
      case dtikTimeSeparator: R += u':'; break;
      default: break;
    }
  }
  return R;
}

// Finds the item under a 1-based character position by adding up the zone lengths. In "DD/MM/YYYY"
// the zones start at 1, 3, 4, 6 and 7, so position 8 is the year, with start 7 and length 4. Items
// of length 0 are never found. On false AItemInfo is left as it was.
bool GetDateTimeFormatItemStandardMaskInfo(TcxDateTimeFormatInfo* AFormatInfo, Integer APos,
                                           TcxDateTimeFormatItemInfo& AItemInfo) {
  if (APos <= 0) return false;
  Integer Start = 1;
  for (Integer I = 0; I < AFormatInfo->ItemCount(); ++I) {
    const TcxDateTimeFormatItem* Item = AFormatInfo->Items(I);
    const Integer Length = ZoneLength(Item);
    if (APos >= Start && APos < Start + Length) {
      AItemInfo.Kind = Item->Kind;
      AItemInfo.ItemZoneStart = Start;
      AItemInfo.ItemZoneLength = Length;
      // TimeSuffixKind is written for a suffix only; for other kinds it keeps the caller's value.
      if (Item->Kind == dtikTimeSuffix)
        AItemInfo.TimeSuffixKind = AsciiSameText(Item->Data, u"A/P")     ? tskAP
                                   : AsciiSameText(Item->Data, u"AM/PM") ? tskAMPM
                                                                          : tskAMPMString;
      return true;
    }
    Start += Length;
  }
  return false;
}

Integer GetDateTimeStandardMaskStringLength(TcxDateTimeFormatInfo* AFormatInfo) {
  Integer R = 0;
  for (Integer I = 0; I < AFormatInfo->ItemCount(); ++I) R += ZoneLength(AFormatInfo->Items(I));
  return R;
}

String RegExprCustomDateEditMask(const String& AFormatString) {
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(AFormatString, Info.get());
  // Without an hour the pattern is built for a date alone, which also drops minutes and seconds if
  // the format has them.
  return InternalGetDateTimeEditRegExprMask(Info.get(),
                                            Info->DefinedItems(dtikHour) ? dtmkDateTime : dtmkDate);
}

String cxCalculateCurrencyFormat(const String& ACurrencyString, Integer ADecimals, Integer ACurrencyFormat,
                                 Integer ANegCurrFormat) {
  // Two decimals give ",0.00" and none gives ",0."; the count is held between 0 and 255, so a
  // negative one cannot become a huge size.
  const String N = u",0." + String(size_t(std::clamp(ADecimals, 0, 255)), u'0');
  String T;
  for (Char C : ACurrencyString) {
    // A comma or dot in the currency string would count as a number separator, so it is quoted:
    // "Fr." becomes "Fr'.'".
    if (C == u',' || C == u'.') T += String(u"'") + C + u"'";
    else T += C;
  }
  String Positive;
  switch (ACurrencyFormat) {
    case 0: Positive = T + N; break;
    case 1: Positive = N + T; break;
    case 2: Positive = T + u" " + N; break;
    case 3: Positive = N + u" " + T; break;
    default: break;
  }
  // With "$", two decimals and both styles 0 the result is "$,0.00;($,0.00)". An unknown positive
  // style leaves the part before the semicolon empty.
  return Positive + u";" + NegativeCurrency(ANegCurrFormat, T, N);
}

String cxGetCurrencyFormat() {
  return cxCalculateCurrencyFormat(TdxFormatSettings::GetCurrencyString(), TdxFormatSettings::GetCurrencyDecimals(),
                                   TdxFormatSettings::GetCurrencyFormat(), TdxFormatSettings::GetNegCurrFormat());
}

String GetDateEditFormat(bool AIsMasked) {
  String S = TdxFormatSettings::GetShortDateFormat(), R;
  for (size_t I = 0; I < S.size(); ++I) {
    const Char C = S[I];
    R += C;
    // A lone d or M is doubled, so "d/M/yyyy" becomes "dd/MM/yyyy". The neighbours are looked up
    // in S, not in R, so letters already added do not disturb the test.
    const bool Single = (I == 0 || S[I - 1] != C) && (I + 1 == S.size() || S[I + 1] != C);
    if ((C == u'd' || C == u'M') && Single) R += C;
  }
  if (AIsMasked) {
    const size_t First = R.find(u'M');
    if (First != String::npos) {
      size_t Last = First;
      while (Last < R.size() && R[Last] == u'M') ++Last;
      // A masked edit has room for three letters of a month name, so "MMMM" is cut to "MMM".
      if (Last - First > 3) R.erase(First + 3, Last - First - 3);
    }
  }
  return R;
}

// Refills all three infos, which the caller can go on using, and builds the masks from them. The
// fills come first because the builders read nothing but the items and the settings.
TcxDateEditMasks cxCalculateDateEditMasks(TcxDateTimeFormatInfo* ADateInfo, TcxDateTimeFormatInfo* ATimeInfo,
                                          TcxDateTimeFormatInfo* ADateTimeInfo, bool AUseSmartInputWhenRegExpr) {
  GetDateTimeFormatInfo(GetDateTimeDisplayFormat(dtmkDate), ADateInfo);
  GetDateTimeFormatInfo(GetDateTimeDisplayFormat(dtmkTime), ATimeInfo);
  GetDateTimeFormatInfo(GetDateTimeDisplayFormat(dtmkDateTime), ADateTimeInfo);
  TcxDateEditMasks R;
  R.DateEditMask = InternalGetDateTimeEditStandardMask(ADateInfo, dtmkDate);
  R.StandardDateEditMask = R.DateEditMask;
  R.RegExprDateEditMask = InternalGetDateTimeEditRegExprMask(ADateInfo, dtmkDate);
  if (AUseSmartInputWhenRegExpr) AddDateRegExprMaskSmartInput(R.RegExprDateEditMask, false);
  // The time is an optional group after a quoted blank, so the pattern also takes a date followed
  // by that blank alone. It is joined from the date and time infos; the standard mask below comes
  // from the combined info.
  R.RegExprDateTimeEditMask = InternalGetDateTimeEditRegExprMask(ADateInfo, dtmkDate) + u" ' '(" +
                              InternalGetDateTimeEditRegExprMask(ATimeInfo, dtmkTime) + u")?";
  if (AUseSmartInputWhenRegExpr) AddDateRegExprMaskSmartInput(R.RegExprDateTimeEditMask, true);
  R.StandardDateTimeEditMask = InternalGetDateTimeEditStandardMask(ADateTimeInfo, dtmkDateTime);
  R.MaskedDateEditFormat = InternalGetMaskedDateTimeEditFormat(ADateInfo);
  R.MaskedDateTimeEditFormat = InternalGetMaskedDateTimeEditFormat(ADateTimeInfo);
  return R;
}

const TdxModule cxFormatsModule = {u"cxFormats", nullptr, &cxFormatsModuleFinalization};
