/*
 * Decides whether two edit values match by checking their variant kinds first and leaving the
 * comparison itself to VarEqualsExact.
 */
#include "cxEditRules.h"

#include "cxVariants.h"

bool cxEditVarEquals(const Variant& V1, const Variant& V2) {
  // Integer 1 and Double 1.0 pass this test, Integer 1 and string "1" do not.
  const bool SameKind = (VarIsNumeric(V1) && VarIsNumeric(V2)) || VarType(V1) == VarType(V2) ||
                        (VarIsStr(V1) && VarIsStr(V2));
  return SameKind && VarEqualsExact(V1, V2);
}

bool InternalVarEqualsExact(const Variant& V1, const Variant& V2) {
  return VarType(V1) == VarType(V2) && VarEqualsExact(V1, V2);
}
