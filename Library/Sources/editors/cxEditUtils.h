// Character tests of the edit framework.
#pragma once

#include "Framework.h"

// "0" to "9" only.
inline bool cxIsDigitChar(Char C) { return C >= u'0' && C <= u'9'; }
// The space and #0, #9, #10, #12, #13 (not #11).
inline bool IsSpaceChar(Char C) { return C == u' ' || C == 0 || C == 9 || C == 10 || C == 12 || C == 13; }
