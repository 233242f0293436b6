// Locale services (the native fake), FormatSettings and code-page conversion.
#include "SysUtils.h"
#include "os/CodePages.h"
#include "os/Os.h"

#include <mutex>

// Holds the invariant settings until GetFormatSettings or SetLocale replaces them as a whole.
TFormatSettings FormatSettings = TFormatSettings::Invariant();

// Fills in only the month and day names; the other fields keep the defaults of TFormatSettings.
// Day index 0 is Sunday.
TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings F;
  static const char16_t* const Short[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  static const char16_t* const Long[12] = {u"January", u"February", u"March",     u"April",
                                           u"May",     u"June",     u"July",      u"August",
                                           u"September", u"October", u"November", u"December"};
  static const char16_t* const SDay[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* const LDay[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
  for (int I = 0; I < 12; ++I) {
    F.ShortMonthNames[I] = Short[I];
    F.LongMonthNames[I] = Long[I];
  }
  for (int I = 0; I < 7; ++I) {
    F.ShortDayNames[I] = SDay[I];
    F.LongDayNames[I] = LDay[I];
  }
  return F;
}

namespace {

// Simple case mapping of the common alphabets (Latin-1, Latin Extended-A,
// Greek, Cyrillic); the Turkish fake maps i/I to dotted/dotless forms.
Char FoldUpper(Char C, bool Turkish) {
  // Maps one character to one character, so a text keeps its length and letters without a
  // single-character capital, such as ß, stay as they are.
  if (C < 0x80) {
    if (Turkish && C == u'i') return 0x0130;
    return C >= u'a' && C <= u'z' ? Char(C - 32) : C;
  }
  // The micro sign's capital is the Greek Mu, far outside Latin-1.
  if (C == 0x00B5) return 0x039C;
  // 0xF7 is the division sign, which sits among the small letters; shifting it would give the
  // multiplication sign.
  if ((C >= 0xE0 && C <= 0xFE && C != 0xF7)) return Char(C - 0x20);
  // The capital of ÿ lies in Latin Extended-A, so the fixed distance does not apply.
  if (C == 0xFF) return 0x0178;
  if (C == 0x0131) return u'I';
  if (C >= 0x0100 && C <= 0x017F) {
    // The first is a capital already; the other two have no single-character capital and would
    // break the pair rule below.
    if (C == 0x0130 || C == 0x0138 || C == 0x0149) return C;
    if (C == 0x017F) return u'S';
    // Capitals and small letters alternate, but in these two stretches the capital has the odd
    // code: U+017A goes to U+0179, while elsewhere U+0101 goes to U+0100.
    bool OddUpper = (C >= 0x0139 && C <= 0x0148) || (C >= 0x0179 && C <= 0x017E);
    if (OddUpper) return (C & 1) == 0 ? Char(C - 1) : C;
    return (C & 1) == 1 ? Char(C - 1) : C;
  }
  if (C >= 0x03B1 && C <= 0x03C9 && C != 0x03C2) return Char(C - 0x20);
  // Final sigma shares the capital of the ordinary one; subtracting 0x20 would land on the
  // unassigned U+03A2.
  if (C == 0x03C2) return 0x03A3;
  if (C >= 0x0430 && C <= 0x044F) return Char(C - 0x20);
  // This row lies 0x50 from its capitals: ё, U+0451, becomes Ё, U+0401.
  if (C >= 0x0450 && C <= 0x045F) return Char(C - 0x50);
  return C;
}

Char FoldLower(Char C, bool Turkish) {
  if (C < 0x80) {
    if (Turkish && C == u'I') return 0x0131;
    return C >= u'A' && C <= u'Z' ? Char(C + 32) : C;
  }
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return Char(C + 0x20);
  if (C == 0x0178) return 0xFF;
  if (C == 0x0130) return u'i';
  if (C >= 0x0100 && C <= 0x017F) {
    // These are small letters already, and the parity rule would change some of them.
    if (C == 0x0131 || C == 0x0138 || C == 0x0149 || C == 0x017F) return C;
    bool OddUpper = (C >= 0x0139 && C <= 0x0148) || (C >= 0x0179 && C <= 0x017E);
    if (OddUpper) return (C & 1) == 1 ? Char(C + 1) : C;
    return (C & 1) == 0 ? Char(C + 1) : C;
  }
  // Capital sigma becomes the ordinary small sigma, as a character is folded without regard to its
  // place in the word.
  if (C >= 0x0391 && C <= 0x03A9 && C != 0x03A2) return Char(C + 0x20);
  if (C >= 0x0410 && C <= 0x042F) return Char(C + 0x20);
  if (C >= 0x0400 && C <= 0x040F) return Char(C + 0x50);
  return C;
}

class TFakeLocale final : public ILocaleServices {
 public:
  // Knows two locales by name, ignoring case; any other name gets the US formats together with the
  // field defaults for code pages and week numbering.
  explicit TFakeLocale(const String& Name) : FName(Name) {
    FTurkish = SameText(Name, u"tr-TR");
    FSettings = TFormatSettings::Invariant();
    if (FTurkish) {
      static const char16_t* const M[12] = {u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran",
                                            u"Temmuz", u"Ağustos", u"Eylül", u"Ekim", u"Kasım", u"Aralık"};
      static const char16_t* const D[7] = {u"Pazar", u"Pazartesi", u"Salı", u"Çarşamba",
                                           u"Perşembe", u"Cuma", u"Cumartesi"};
      for (int I = 0; I < 12; ++I) {
        FSettings.LongMonthNames[I] = M[I];
        // The short names are the first three characters of the long ones: Ağustos gives Ağu.
        FSettings.ShortMonthNames[I] = String(M[I]).substr(0, 3);
      }
      for (int I = 0; I < 7; ++I) {
        FSettings.LongDayNames[I] = D[I];
        FSettings.ShortDayNames[I] = String(D[I]).substr(0, 3);
      }
      SetEuropean(u'.', u"dd.MM.yyyy", u"₺", 1254, 857);
      FSettings.ListSeparator = u';';
    } else if (SameText(Name, u"de-DE")) {
      SetEuropean(u'.', u"dd.MM.yyyy", u"€", 1252, 850);
      FSettings.ListSeparator = u';';
      FFirstWeekOfYear = u"2";
    } else {
      FSettings.ShortDateFormat = u"M/d/yyyy";
      FSettings.LongTimeFormat = u"h:mm:ss AMPM";
      FSettings.ShortTimeFormat = u"h:mm AMPM";
    }
  }
  TFormatSettings LocaleFormatSettings() override { return FSettings; }
  String UpperCase(const String& S) override {
    String R = S;
    for (auto& C : R) C = FoldUpper(C, FTurkish);
    return R;
  }
  String LowerCase(const String& S) override {
    String R = S;
    for (auto& C : R) C = FoldLower(C, FTurkish);
    return R;
  }
  // The first differing position decides, by the code of the folded character. Case-sensitively
  // "b" comes before "B"; if one text is the start of the other, the shorter comes first.
  Integer CompareStrings(const String& A, const String& B, bool IgnoreCase) override {
    // Case-insensitive: compare folded text; case-sensitive: lower case sorts
    // before upper case of the same letter, as linguistic orders do.
    String X = IgnoreCase ? UpperCase(A) : A, Y = IgnoreCase ? UpperCase(B) : B;
    size_t N = std::min(X.size(), Y.size());
    for (size_t I = 0; I < N; ++I) {
      if (X[I] == Y[I]) continue;
      Char FX = FoldUpper(X[I], FTurkish), FY = FoldUpper(Y[I], FTurkish);
      if (FX != FY) return FX < FY ? -1 : 1;
      return X[I] == FoldLower(X[I], FTurkish) ? -1 : 1;
    }
    return X.size() == Y.size() ? 0 : X.size() < Y.size() ? -1 : 1;
  }
  Word CharType(Char C) override {
    Word T = 0;
    // Folding with Turkish off keeps the classes the same in every locale. The bits add up: "A"
    // gives 0x0101, "a" 0x0102 and a tab 0x0028.
    if (FoldLower(C, false) != C) T |= 0x0001 | 0x0100;
    // ß is named because FoldUpper leaves it unchanged, so the first test would miss it.
    if (FoldUpper(C, false) != C || C == 0x00DF || C == 0x0131) T |= 0x0002 | 0x0100;
    if (C >= u'0' && C <= u'9') T |= 0x0004;
    if (C == u' ' || (C >= 9 && C <= 13) || C == 0xA0) T |= 0x0008;
    if ((C >= 0x21 && C <= 0x2F) || (C >= 0x3A && C <= 0x40) || (C >= 0x5B && C <= 0x60) ||
        (C >= 0x7B && C <= 0x7E))
      T |= 0x0010;
    if (C < 0x20 || C == 0x7F) T |= 0x0020;
    return T;
  }
  Cardinal ACP() override { return FACP; }
  Cardinal OEMCP() override { return FOEMCP; }
  // The date and time items, from the same data as the format settings.
  bool LocaleInfo(Cardinal ALocaleType, String& AValue) override {
    // An item not listed returns False and leaves AValue untouched.
    switch (ALocaleType) {
      case 0x001D: AValue = String(1, FSettings.DateSeparator); return true;   // LOCALE_SDATE
      case 0x001E: AValue = String(1, FSettings.TimeSeparator); return true;   // LOCALE_STIME
      case 0x001F: AValue = FSettings.ShortDateFormat; return true;            // LOCALE_SSHORTDATE
      case 0x0020: AValue = FSettings.LongDateFormat; return true;             // LOCALE_SLONGDATE
      case 0x0028: AValue = FSettings.TimeAMString; return true;               // LOCALE_S1159
      case 0x0029: AValue = FSettings.TimePMString; return true;               // LOCALE_S2359
      // "h:mm:ss AMPM" comes out as "h:mm:ss tt"; the 24-hour formats have no marker and pass
      // unchanged.
      case 0x1003:                                                             // LOCALE_STIMEFORMAT
        // The system writes the day-half marker as "tt".
        AValue = StringReplace(FSettings.LongTimeFormat, u"AMPM", u"tt", {rfReplaceAll});
        return true;
      case 0x1009: AValue = u"1"; return true;                                 // LOCALE_ICALENDARTYPE
      case 0x100C: AValue = FFirstDayOfWeek; return true;                      // LOCALE_IFIRSTDAYOFWEEK
      case 0x100D: AValue = FFirstWeekOfYear; return true;                     // LOCALE_IFIRSTWEEKOFYEAR
      default: return false;
    }
  }

 private:
  // Sets what the Turkish and German locales share. ListSeparator is left to the constructor, as
  // are the names and the first week.
  void SetEuropean(Char DateSep, const String& ShortDate, const String& Curr, Cardinal Acp, Cardinal Oem) {
    FSettings.DecimalSeparator = u',';
    FSettings.ThousandSeparator = u'.';
    FSettings.DateSeparator = DateSep;
    FSettings.ShortDateFormat = ShortDate;
    FSettings.LongTimeFormat = u"HH:mm:ss";
    FSettings.ShortTimeFormat = u"HH:mm";
    FSettings.CurrencyString = Curr;
    FSettings.CurrencyFormat = 3;
    FSettings.NegCurrFormat = 8;
    FACP = Acp;
    FOEMCP = Oem;
    FFirstDayOfWeek = u"0";
  }
  String FName;
  bool FTurkish = false;
  TFormatSettings FSettings;
  // These defaults serve the US branch; SetEuropean replaces both code pages and the first day.
  Cardinal FACP = 1252, FOEMCP = 437;
  // The system's numbering: 0 = Monday, 6 = Sunday; 0 = the week of 1 January.
  String FFirstDayOfWeek = u"6";
  String FFirstWeekOfYear = u"0";
};

std::unique_ptr<ILocaleServices> DefaultLocale() {
  // The system's own services win; the built-in en-US locale steps in when there are none.
  std::unique_ptr<ILocaleServices> L = nv::os::SystemLocale();
  return L ? std::move(L) : std::make_unique<TFakeLocale>(u"en-US");
}

// Made once even when two threads ask first: archives opened on two threads
// both decode their names through it.
std::unique_ptr<ILocaleServices>& CurrentLocale() {
  // The language guarantees a single initialisation of a local static, so a second thread waits
  // for the first to finish.
  static std::unique_ptr<ILocaleServices> L = DefaultLocale();
  return L;
}

}  // namespace

std::unique_ptr<ILocaleServices> MakeFakeLocale(const String& Name) {
  return std::make_unique<TFakeLocale>(Name);
}

// The reference lasts only until the next SetLocale, which destroys the object behind it; don't
// store it.
ILocaleServices& Locale() { return *CurrentLocale(); }

void SetLocale(std::unique_ptr<ILocaleServices> Services) {
  // Null goes back to the default locale. FormatSettings is refreshed right after, so the two stay
  // in step.
  CurrentLocale() = Services ? std::move(Services) : DefaultLocale();
  GetFormatSettings();
}

// Overwrites any fields a program has changed by hand.
void GetFormatSettings() { FormatSettings = Locale().LocaleFormatSettings(); }

// ---------------------------------------------------------------------------
static Cardinal ResolveCodePage(Cardinal CodePage) {
  // The two symbolic pages become real numbers first, so that the tests in both conversions also
  // work when the locale's page is UTF-8.
  if (CodePage == CP_ACP) return Locale().ACP();
  if (CodePage == CP_OEMCP) return Locale().OEMCP();
  return CodePage;
}

String AnsiToString(const AnsiString& S, Cardinal CodePage) {
  CodePage = ResolveCodePage(CodePage);
  if (CodePage == CP_UTF8) return UTF8ToString(S);
  String R;
  if (CodePage == 28591) {
    // In Latin-1 the byte value is the character code, so no table is needed.
    for (unsigned char B : S) R += Char(B);
    return R;
  }
  if (const char16_t* Table = nv::os::SingleByteTable(CodePage)) {
    R.reserve(S.size());
    // The table covers only the upper 128 bytes: byte 0x80 reads entry 0 and 0xFF entry 127.
    for (unsigned char B : S) R += B < 0x80 ? Char(B) : Table[B - 0x80];
    return R;
  }
  // Pages without a table go to the system; if it can't convert them either, the call raises
  // EConvertError.
  if (nv::os::BytesToUnicode(CodePage, S, R)) return R;
  throw EConvertError(u"Code page %d is not supported", {CodePage});
}

AnsiString StringToAnsi(const String& S, Cardinal CodePage, bool* UsedDefault) {
  CodePage = ResolveCodePage(CodePage);
  // Cleared before any return, so the caller gets a defined answer on the UTF-8 path too.
  if (UsedDefault) *UsedDefault = false;
  if (CodePage == CP_UTF8) return UTF8Encode(S);
  AnsiString R;
  const char16_t* Table = nv::os::SingleByteTable(CodePage);
  if (Table || CodePage == 28591) {
    R.reserve(S.size());
    for (Char C : S) {
      if (C < 0x80) {
        R += char(C);
        continue;
      }
      int Found = -1;
      if (CodePage == 28591) {
        if (C < 0x100) Found = C;
      } else {
        // Searches the decoding table backwards, up to 128 steps for each non-ASCII character;
        // entry 0 gives byte 0x80.
        for (int B = 0; B < 128; ++B)
          if (Table[B] == C) {
            Found = 0x80 + B;
            break;
          }
      }
      if (Found < 0) {
        // An unmappable character becomes a question mark and the conversion goes on; UsedDefault
        // is how a caller learns of the loss.
        R += '?';
        if (UsedDefault) *UsedDefault = true;
      } else {
        R += char(Found);
      }
    }
    return R;
  }
  if (nv::os::UnicodeToBytes(CodePage, S, R, UsedDefault)) return R;
  throw EConvertError(u"Code page %d is not supported", {CodePage});
}
