// Key, character and shift-state rules of the controls that need no window:
// which keys are system keys, which characters a numeric or text editor
// takes, mouse-key flags of a shift state, accelerator removal.
#pragma once

#include "dxCore.h"

enum TcxNumberType { ntInteger, ntFloat, ntExponent };

// The mouse-message key flags (MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON,
// MK_MBUTTON) of a shift state; ssAlt and ssDouble give none.
Word ShiftStateToKeys(TShiftState AShift);
inline Word TranslateKey(Word AKey) { return AKey; }
// No key, button or double-click flag.
bool cxShiftStateMoveOnly(TShiftState AShift);
// The left button alone; ssDouble only when allowed.
bool cxShiftStateLeftOnly(TShiftState AShift, bool ACanIncludeDoubleClick = false);
// A digit, "-" or "+"; for floats also the decimal separator; for exponents
// also "e" and "E".
bool IsNumericChar(Char C, TcxNumberType AType);
// Not a control character.
bool IsTextChar(Char C);
// Keys that editing controls leave to the system (tab, arrows, function
// keys...); False above 255.
bool IsSysKey(Word AKey);
// Drops accelerator marks: "&x" gives "x", "&&" gives "&"; a lone final "&"
// gives "_" when AAppendTerminatingUnderscore, else nothing.
String RemoveAccelChars(const String& S, bool AAppendTerminatingUnderscore);
