// Enumeration names and published-property tables.
#include "TypInfo.h"

#include "SysUtils.h"

// Keeps enumerator names by ordinal and published properties and methods by name. The constructor
// cuts the macro's text at commas, so "False, True" gives False as 0 and True as 1, and lookups
// then scan linearly through SameText. NewProp adds or replaces the entry that the Property
// template fills in.
TEnumInfo::TEnumInfo(const char16_t* ATypeName, const char16_t* ANames) : FTypeName(ATypeName) {
  // The enumerators as the macro saw them: "a, b, c" (an "= value" part is
  // not supported, NV_ENUM numbers from 0).
  String Cur;
  for (const char16_t* P = ANames;; ++P) {
    if (*P == u',' || *P == 0) {
      FNames.push_back(Trim(Cur));
      Cur.clear();
      if (*P == 0) break;
    } else {
      Cur += *P;
    }
  }
}

// Returns a reference, so the out-of-range answer needs a string that outlives the call.
const String& TEnumInfo::Name(Integer Value) const {
  static const String Empty;
  return Value >= 0 && Value < Count() ? FNames[size_t(Value)] : Empty;
}

Integer TEnumInfo::Value(const String& AName) const {
  for (size_t I = 0; I < FNames.size(); ++I)
    if (SameText(FNames[I], AName)) return Integer(I);
  return -1;
}

const TEnumInfo& BooleanInfo() {
  static const TEnumInfo Info(u"Boolean", u"False, True");
  return Info;
}

// Each entry has its own allocation, so the reference survives growth of the table; redeclaring
// the name frees the old entry.
TPropInfo& TPropertyTable::NewProp(const String& AName, TTypeKind AKind) {
  for (auto& P : FProps)
    if (SameText(P->Name, AName)) {
      // Redeclaring a name replaces it.
      P = std::make_unique<TPropInfo>();
      P->Name = AName;
      P->Kind = AKind;
      return *P;
    }
  FProps.push_back(std::make_unique<TPropInfo>());
  FProps.back()->Name = AName;
  FProps.back()->Kind = AKind;
  return *FProps.back();
}

const TPropInfo* TPropertyTable::Find(const String& AName) const {
  for (const auto& P : FProps)
    if (SameText(P->Name, AName)) return P.get();
  return nullptr;
}

const TMethodEntry* TPropertyTable::FindMethod(const String& AName) const {
  for (const auto& M : FMethods)
    if (SameText(M.Name, AName)) return &M;
  return nullptr;
}
