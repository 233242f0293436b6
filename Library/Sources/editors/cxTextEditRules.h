// Window-free rules of the text edit: character case, the number texts
// (thousand grouping, exponent, validity) under the locale's separators, and
// the caret's character index found from the characters' x positions.
#pragma once

#include "Framework.h"

#include <functional>

// Upper or lower case by the locale's rules; ecNormal leaves S.
void CheckCharsRegister(String& S, TEditCharCase ACharCase);
// Deletes every thousand separator.
void RemoveThousandSeparator(String& S);
// Removes from S and answers everything from the first E (either case); ''
// when there is none.
String RemoveExponentialPart(String& S);
// Groups the integer digits by three; blanks around, a sign and the
// exponential part stay where they were.
void InsertThousandSeparator(String& S);
// Not empty and a float once the separators are gone.
bool IsValidNumber(String S);
// The character index at the caret: bisection over the x positions of the
// indexes 0 .. ALength - 1 (APosX answers one). An empty text has no index
// to ask about and answers 0.
Integer cxTextEditCaretCharIndex(Integer ALength, Integer ACaretX, const std::function<Integer(Integer)>& APosX);
// The caret position counted in characters that are not separators, and the
// index in S after the APos-th such character.
Integer cxTextEditRealCaretPos(const String& S, Integer ACaretPos);
Integer cxTextEditCaretPosFromReal(const String& S, Integer ARealPos);
