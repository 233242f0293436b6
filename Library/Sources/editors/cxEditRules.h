// Window-free rules of the base edit control: when two edit values count as
// the same value (no change event fires between them).
#pragma once

#include "Framework.h"

// Equal when both are numbers, or of the same variant type, or both strings,
// and equal exactly (a Boolean only equals a value with the same text).
bool cxEditVarEquals(const Variant& V1, const Variant& V2);
// The same variant type and exactly equal.
bool InternalVarEqualsExact(const Variant& V1, const Variant& V2);
