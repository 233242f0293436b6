/*
 * Small independent rules that input controls apply to a key, character, shift state or caption.
 * None calls another, so order of calls is free. Nothing is kept between calls except the
 * system-key table, built on first use; the numeric test also reads the global format settings.
 */
#include "cxControlsInput.h"

#include <bitset>

Word ShiftStateToKeys(TShiftState AShift) {
  Word Result = 0;
  if (AShift.Contains(ssShift)) Result |= 0x0004;   // MK_SHIFT
  if (AShift.Contains(ssCtrl)) Result |= 0x0008;    // MK_CONTROL
  if (AShift.Contains(ssLeft)) Result |= 0x0001;    // MK_LBUTTON
  if (AShift.Contains(ssRight)) Result |= 0x0002;   // MK_RBUTTON
  if (AShift.Contains(ssMiddle)) Result |= 0x0010;  // MK_MBUTTON
  return Result;
}

bool cxShiftStateMoveOnly(TShiftState AShift) {
  // Flags outside this list do not affect the answer.
  return (AShift * TShiftState{ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble}).Empty();
}

bool cxShiftStateLeftOnly(TShiftState AShift, bool ACanIncludeDoubleClick) {
  TShiftState Forbidden{ssShift, ssAlt, ssCtrl, ssRight, ssMiddle};
  if (!ACanIncludeDoubleClick) Forbidden += ssDouble;
  return AShift.Contains(ssLeft) && (AShift * Forbidden).Empty();
}

bool IsNumericChar(Char C, TcxNumberType AType) {
  // Position is not considered, so "1-+2" passes character by character; acceptance does not prove
  // a valid number.
  if (dxCharIsNumeric(C) || C == u'-' || C == u'+') return true;
  if (AType != ntInteger && C == FormatSettings.DecimalSeparator) return true;
  return AType == ntExponent && (C == u'e' || C == u'E');
}

bool IsTextChar(Char C) {
  constexpr Word C1_CNTRL_BIT = 0x0020;
  // Tab, carriage return and backspace carry this bit too, so they are refused.
  return (dxGetWideCharCType1(C) & C1_CNTRL_BIT) == 0;
}

bool IsSysKey(Word AKey) {
  static const std::bitset<256> Keys = [] {
    std::bitset<256> B;
    auto Range = [&B](int From, int To) {
      for (int K = From; K <= To; ++K) B.set(size_t(K));
    };
    for (int K : {3, 9, 12, 13, 229}) B.set(size_t(K));
    Range(16, 20);    // shift, control, menu, pause, caps lock
    B.set(27);        // escape
    Range(33, 47);    // page, end, home, arrows, select..help
    Range(91, 145);   // Windows and application keys, numeric pad, function and lock keys
    Range(160, 165);  // left and right shift, control and menu
    Range(246, 254);  // attention .. OEM clear
    return B;
  }();
  // The range check must come first, because test throws for an index of 256 or more.
  return AKey < 256 && Keys.test(AKey);
}

String RemoveAccelChars(const String& S, bool AAppendTerminatingUnderscore) {
  String Result;
  Result.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != u'&') {
      Result += S[I];
    } else if (I + 1 < S.size()) {
      // The increment consumes the marked character unexamined, so "a&&&b" gives "a&b".
      Result += S[++I];
    } else if (AAppendTerminatingUnderscore) {
      Result += u'_';
    }
  }
  return Result;
}
