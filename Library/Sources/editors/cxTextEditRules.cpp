/*
 * Regroups and checks number texts, changes letter case and converts caret positions. The
 * functions keep no state but read the separators from dxFormatSettings at each call, so results
 * follow the current locale. InsertThousandSeparator sets the exponent aside and strips old
 * separators before grouping, so a grouped text can be passed again. The two caret functions meet
 * in a count of the characters that are not separators, which grouping leaves unchanged.
 */
#include "cxTextEditRules.h"

#include "cxEditUtils.h"
#include "cxFormats.h"

void CheckCharsRegister(String& S, TEditCharCase ACharCase) {
  if (ACharCase == ecUpperCase)
    S = AnsiUpperCase(S);
  else if (ACharCase == ecLowerCase)
    S = AnsiLowerCase(S);
}

void RemoveThousandSeparator(String& S) {
  const Char Sep = dxFormatSettings.ThousandSeparator();
  std::erase(S, Sep);
}

String RemoveExponentialPart(String& S) {
  const size_t P = S.find_first_of(u"eE");
  if (P == String::npos) return String();
  String Result = S.substr(P);
  S.erase(P);
  return Result;
}

void InsertThousandSeparator(String& S) {
  const size_t First = S.find_first_not_of(u' ');
  if (First == String::npos) return;
  const size_t Last = S.find_last_not_of(u' ');
  const String Leading = S.substr(0, First), Trailing = S.substr(Last + 1);
  String T = S.substr(First, Last - First + 1);
  const String Exponent = RemoveExponentialPart(T);
  RemoveThousandSeparator(T);
  const size_t Dec = T.find(dxFormatSettings.DecimalSeparator());
  size_t Pos = Dec == String::npos ? T.size() : Dec;
  // Three digits and one more before them: a sign or anything else stops.
  while (Pos >= 4 && cxIsDigitChar(T[Pos - 1]) && cxIsDigitChar(T[Pos - 2]) && cxIsDigitChar(T[Pos - 3]) &&
         cxIsDigitChar(T[Pos - 4])) {
    // With a comma as separator, 1234567 starts at Pos 7, becomes 1234,567 with Pos 4, then
    // 1,234,567 with Pos 1, where the loop ends.
    T.insert(Pos - 3, 1, dxFormatSettings.ThousandSeparator());
    Pos -= 3;
  }
  S = Leading + T + Exponent + Trailing;
}

bool IsValidNumber(String S) {
  RemoveThousandSeparator(S);
  double V = 0;
  return !S.empty() && TryStrToFloat(S, V);
}

Integer cxTextEditCaretCharIndex(Integer ALength, Integer ACaretX, const std::function<Integer(Integer)>& APosX) {
  if (ALength <= 0) return 0;
  Integer L = 0, H = ALength - 1;
  while (H - L >= 2) {
    const Integer M = (L + H) / 2;
    if (APosX(M) < ACaretX)
      L = M;
    else
      H = M;
  }
  if (APosX(L) == ACaretX) return L;
  // Past the last character the answer is the length: with positions 0, 10, 20 and a caret at 30,
  // H is 2 and the result 3.
  return APosX(H) != ACaretX ? H + 1 : H;
}

Integer cxTextEditRealCaretPos(const String& S, Integer ACaretPos) {
  const Char Sep = dxFormatSettings.ThousandSeparator();
  Integer N = 0;
  for (Integer I = 0; I < ACaretPos && I < Integer(S.size()); ++I)
    if (S[I] != Sep) ++N;
  return N;
}

Integer cxTextEditCaretPosFromReal(const String& S, Integer ARealPos) {
  const Char Sep = dxFormatSettings.ThousandSeparator();
  Integer I = 0;
  for (Integer N = 0; I < Integer(S.size()) && N < ARealPos; ++I)
    if (S[I] != Sep) ++N;
  return I;
}
