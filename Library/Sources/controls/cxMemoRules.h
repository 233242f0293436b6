// Window-free rules of the memo: the one-line display text, line breaks of
// text that replaces the selection, the text flags of its drawing and the
// cut of a replacement to the maximum length.
#pragma once

#include "Framework.h"
#include "Classes.h"

// The short display text is at most this many characters of the first line.
inline constexpr Integer cxMemoMaxDisplayTextLength = 250;

// S cut at its first CR or LF among its first AMaxLength characters (all of
// them when AMaxLength is not positive), else to that many characters.
void ExtractFirstLine(String& S, Integer AMaxLength);
// Every LF CR pair becomes CR LF CR LF (two line breaks); a CR LF pair, a
// lone CR and a lone LF stay.
void CorrectLineBreaks(String& S);

// The drawing's text flags: word and character breaks when wrapping and no
// horizontal bar is shown; AAlignment in TAlignment's order (left, right,
// centre).
Cardinal cxMemoDrawTextFlags(bool AWordWrap, bool AHorzScrollBar, Integer AAlignment);

// What of AValue may replace the selection of a focused memo whose text
// before the selection is ATextBeforeLength long: cut to the room MaxLength
// leaves; False when there is no room at all.
bool cxMemoCutSelText(String& AValue, Integer ATextBeforeLength, Integer AMaxLength, bool AFocused);

// VisibleLineCount as stored: never negative.
Integer cxMemoStoredVisibleLineCount(Integer AValue);
// Enter and Tab modify the text: Enter with WantReturns or Ctrl, Tab with
// WantTabs or when ATabAlways.
bool cxMemoCanMemoKeyModifyEdit(Word AKey, TShiftState AShift, bool AWantReturns, bool AWantTabs, bool ATabAlways);
// An in-place memo hands Enter straight to its edit key handling when it
// would insert a line break: Ctrl+Enter without WantReturns, Enter with it.
bool cxMemoEnterGoesToEditKeyDown(bool AInPlace, Word AKey, TShiftState AShift, bool AWantReturns);
// Ctrl+A alone selects all of a memo that has a line.
bool cxMemoIsSelectAllKey(Word AKey, TShiftState AShift, Integer ALineCount);
