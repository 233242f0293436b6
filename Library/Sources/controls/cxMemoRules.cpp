/*
 * Plain functions for a memo's text and keys, none of which touches a window or keeps state
 * between calls. The two text routines and the selection cut edit the caller's string in place,
 * while the others turn settings or a key press into flags or a yes or no. They are independent of
 * one another, so no order of calls is needed.
 */
#include "cxMemoRules.h"

#include "cxDrawTextUtils.h"

void ExtractFirstLine(String& S, Integer AMaxLength) {
  size_t C = S.size();
  if (AMaxLength > 0 && size_t(AMaxLength) < C) C = size_t(AMaxLength);
  // Without a break, find_first_of gives npos, the largest size_t, so C wins below. "ab\r\ncd"
  // with a limit of 4 has its break at 2 and becomes "ab".
  const size_t Break = S.find_first_of(u"\r\n");
  S.resize(Break < C ? Break : C);
}

void CorrectLineBreaks(String& S) {
  size_t I = 0;
  while (I < S.size()) {
    if (S[I] == u'\n' && I + 1 < S.size() && S[I + 1] == u'\r') {
      S.replace(I, 2, u"\r\n\r\n");
      // Skips all four characters written: advancing by one would land on the inserted LF CR and
      // expand it again, without end.
      I += 4;
    } else if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') {
      // Stepping over the pair as one keeps the LF of CR LF CR LF from matching with the CR after
      // it.
      I += 2;
    } else {
      ++I;
    }
  }
}

Cardinal cxMemoDrawTextFlags(bool AWordWrap, bool AHorzScrollBar, Integer AAlignment) {
  static constexpr Cardinal AAlignmentFlagMap[3] = {CXTO_LEFT, CXTO_RIGHT, CXTO_CENTER_HORIZONTALLY};
  Cardinal Result = AWordWrap && !AHorzScrollBar ? CXTO_WORDBREAK | CXTO_EDITCONTROL | CXTO_CHARBREAK : CXTO_EDITCONTROL;
  if (AAlignment >= 0 && AAlignment < 3) Result |= AAlignmentFlagMap[AAlignment];
  return Result | CXTO_PREVENT_LEFT_EXCEED | CXTO_EXPANDTABS;
}

bool cxMemoCutSelText(String& AValue, Integer ATextBeforeLength, Integer AMaxLength, bool AFocused) {
  if (!AFocused || AMaxLength <= 0 || Int64(ATextBeforeLength) + Int64(AValue.size()) <= AMaxLength) return true;
  // With 8 characters before the selection and a limit of 10, a value of 5 is cut to 2.
  const Integer Room = AMaxLength - ATextBeforeLength;
  if (Room <= 0) return false;
  AValue.resize(size_t(Room));
  return true;
}

namespace {
constexpr Word VK_TAB_KEY = 9, VK_RETURN_KEY = 13, VK_A_KEY = 65;
}

Integer cxMemoStoredVisibleLineCount(Integer AValue) { return AValue < 0 ? 0 : AValue; }

bool cxMemoCanMemoKeyModifyEdit(Word AKey, TShiftState AShift, bool AWantReturns, bool AWantTabs, bool ATabAlways) {
  if (AKey == VK_RETURN_KEY) return AWantReturns || AShift.Contains(ssCtrl);
  if (AKey == VK_TAB_KEY) return ATabAlways || AWantTabs;
  return false;
}

bool cxMemoEnterGoesToEditKeyDown(bool AInPlace, Word AKey, TShiftState AShift, bool AWantReturns) {
  if (!AInPlace || AKey != VK_RETURN_KEY) return false;
  // The inequality acts as an exclusive or: Ctrl and WantReturns together give False.
  return AShift.Contains(ssCtrl) != AWantReturns;
}

bool cxMemoIsSelectAllKey(Word AKey, TShiftState AShift, Integer ALineCount) {
  return AKey == VK_A_KEY && AShift.Contains(ssCtrl) && !AShift.Contains(ssShift) && !AShift.Contains(ssAlt) &&
         ALineCount > 0;
}
