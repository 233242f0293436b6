// Run-time type information for published properties: enumeration names,
// identifier maps (colours, cursors) and the per-class property table that
// the form-description reader and writer use.
#pragma once

#include "System.h"

#include <optional>

// ---------------------------------------------------------------------------
// Enumerations with names. NV_ENUM(TAlign, alNone, alTop, ...) declares the
// unscoped enumeration (values 0, 1, 2, ...) and its name table.
class TEnumInfo {
 public:
  // ANames is the enumerators as written, separated by commas.
  TEnumInfo(const char16_t* ATypeName, const char16_t* ANames);
  const String& TypeName() const { return FTypeName; }
  Integer Count() const { return Integer(FNames.size()); }
  const String& Name(Integer Value) const;  // "" out of range
  // ASCII case-insensitive; -1 when absent.
  Integer Value(const String& AName) const;

 private:
  String FTypeName;
  std::vector<String> FNames;
};

#define NV_ENUM(E, ...)                                                 \
  enum E { __VA_ARGS__ };                                               \
  inline const TEnumInfo& EnumInfoOf(E) {                               \
    static const TEnumInfo Info(u"" #E, u"" #__VA_ARGS__);              \
    return Info;                                                        \
  }

template <class E>
concept NamedEnum = requires(E V) {
  { EnumInfoOf(V) } -> std::same_as<const TEnumInfo&>;
};

template <NamedEnum E>
String GetEnumName(E V) { return EnumInfoOf(E{}).Name(Integer(V)); }

const TEnumInfo& BooleanInfo();  // False, True

// Integer values written as identifiers (colour and cursor names).
struct TIdentMap {
  std::function<bool(const String& Ident, Int64& Value)> IdentToInt;
  std::function<bool(Int64 Value, String& Ident)> IntToIdent;
};

// ---------------------------------------------------------------------------
enum TTypeKind {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
  tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure
};

class TPersistent;

// One published property with type-erased accessors. Ordinals (integers,
// enumerations, booleans, sets as bits) go through GetOrd/SetOrd.
struct TPropInfo {
  String Name;
  TTypeKind Kind = tkUnknown;
  const TEnumInfo* EnumType = nullptr;   // enumeration, or set element
  const TIdentMap* Idents = nullptr;     // integer values with names
  TClass PropClass = nullptr;            // tkClass: the declared class
  const std::type_info* EventSignature = nullptr;  // tkMethod
  std::optional<Int64> Default;          // ordinal default ("not stored when equal")
  std::function<bool(TObject*)> IsStored;

  std::function<Int64(TObject*)> GetOrd;
  std::function<void(TObject*, Int64)> SetOrd;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<String(TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<TObject*(TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;  // empty for read-only sub-objects
  std::function<TMethod(TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;

  bool IsWritable() const { return SetOrd || SetFloat || SetStr || SetObj || SetMethod; }

  // Fluent modifiers used in Published().
  TPropInfo& SetDefault(Int64 V) { Default = V; return *this; }
  TPropInfo& NoDefault() { Default.reset(); return *this; }
  TPropInfo& SetIdents(const TIdentMap& M) { Idents = &M; return *this; }
  TPropInfo& Stored(bool B) {
    IsStored = [B](TObject*) { return B; };
    return *this;
  }
  template <class C>
  TPropInfo& Stored(bool (C::*Pred)() const) {
    IsStored = [Pred](TObject* O) { return (static_cast<C*>(O)->*Pred)(); };
    return *this;
  }
  template <class C>
  TPropInfo& Stored(bool (C::*Pred)()) {
    IsStored = [Pred](TObject* O) { return (static_cast<C*>(O)->*Pred)(); };
    return *this;
  }
};

// A published method, bound to events by name.
struct TMethodEntry {
  String Name;
  TMethodCode Code;
};

namespace nv::detail {
template <class M>
struct MemberClass;
template <class C, class V>
struct MemberClass<V C::*> {
  using Class = C;
};

// Reads a property through a getter member function or a field.
template <class G>
decltype(auto) GetVia(G Getter, TObject* Obj) {
  using C = typename MemberClass<G>::Class;
  return std::invoke(Getter, static_cast<C*>(Obj));
}
template <class S, class V>
void SetVia(S Setter, TObject* Obj, V&& Value) {
  using C = typename MemberClass<S>::Class;
  if constexpr (std::is_member_object_pointer_v<S>)
    static_cast<C*>(Obj)->*Setter = std::forward<V>(Value);
  else
    std::invoke(Setter, static_cast<C*>(Obj), std::forward<V>(Value));
}

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
  using Elem = E;
};
template <class T>
struct IsTEvent : std::false_type {};
template <class S>
struct IsTEvent<TEvent<S>> : std::true_type {};
}  // namespace nv::detail

class TPropertyTable {
 public:
  // A published property. Getter: a const or non-const member function
  // without arguments, or a field. Setter: a member function taking the value
  // (by value or const reference), a field, or nullptr (read-only; only for
  // sub-objects edited in place, like Font). The kind follows the type.
  template <class G, class S>
  TPropInfo& Property(const String& AName, G Getter, S Setter);

  void AddMethod(const String& AName, const TMethodCode& Code) {
    FMethods.push_back(TMethodEntry{AName, Code});
  }
  // A published method, for event binding by name.
  template <class B, class R, class... A>
  void Method(const String& AName, R (B::*M)(A...)) {
    AddMethod(AName, nv::detail::MakeMethodCode<B>(M));
  }

  const std::vector<std::unique_ptr<TPropInfo>>& Props() const { return FProps; }
  const std::vector<TMethodEntry>& Methods() const { return FMethods; }
  const TPropInfo* Find(const String& AName) const;
  const TMethodEntry* FindMethod(const String& AName) const;

 private:
  TPropInfo& NewProp(const String& AName, TTypeKind AKind);
  std::vector<std::unique_ptr<TPropInfo>> FProps;
  std::vector<TMethodEntry> FMethods;
};

template <class G, class S>
TPropInfo& TPropertyTable::Property(const String& AName, G Getter, S Setter) {
  using V = std::remove_cvref_t<decltype(nv::detail::GetVia(Getter, nullptr))>;
  constexpr bool HasSetter = !std::is_same_v<S, std::nullptr_t>;
  TPropInfo* P = nullptr;
  if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_enum_v<V> ||
                nv::detail::IsTSet<V>::value) {
    TTypeKind K = tkInteger;
    if constexpr (std::is_same_v<V, bool>) {
      K = tkEnumeration;
    } else if constexpr (std::is_same_v<V, char16_t>) {
      K = tkWChar;
    } else if constexpr (std::is_enum_v<V>) {
      K = tkEnumeration;
    } else if constexpr (nv::detail::IsTSet<V>::value) {
      K = tkSet;
    } else if constexpr (sizeof(V) > 4) {
      K = tkInt64;
    }
    P = &NewProp(AName, K);
    if constexpr (std::is_same_v<V, bool>) {
      P->EnumType = &BooleanInfo();
    } else if constexpr (std::is_enum_v<V>) {
      static_assert(NamedEnum<V>, "published enumerations are declared with NV_ENUM");
      P->EnumType = &EnumInfoOf(V{});
    } else if constexpr (nv::detail::IsTSet<V>::value) {
      P->EnumType = &EnumInfoOf(typename nv::detail::IsTSet<V>::Elem{});
    }
    P->GetOrd = [Getter](TObject* O) -> Int64 {
      if constexpr (nv::detail::IsTSet<V>::value)
        return Int64(nv::detail::GetVia(Getter, O).Bits());
      else
        return Int64(nv::detail::GetVia(Getter, O));
    };
    if constexpr (HasSetter)
      P->SetOrd = [Setter](TObject* O, Int64 X) {
        if constexpr (nv::detail::IsTSet<V>::value)
          nv::detail::SetVia(Setter, O, V::FromBits(UInt64(X)));
        else
          nv::detail::SetVia(Setter, O, static_cast<V>(X));
      };
  } else if constexpr (std::is_floating_point_v<V>) {
    P = &NewProp(AName, tkFloat);
    P->GetFloat = [Getter](TObject* O) { return double(nv::detail::GetVia(Getter, O)); };
    if constexpr (HasSetter)
      P->SetFloat = [Setter](TObject* O, double X) { nv::detail::SetVia(Setter, O, V(X)); };
  } else if constexpr (std::is_same_v<V, String>) {
    P = &NewProp(AName, tkUString);
    P->GetStr = [Getter](TObject* O) { return String(nv::detail::GetVia(Getter, O)); };
    if constexpr (HasSetter)
      P->SetStr = [Setter](TObject* O, const String& X) { nv::detail::SetVia(Setter, O, X); };
  } else if constexpr (std::is_pointer_v<V> &&
                       std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
    using C = std::remove_pointer_t<V>;
    P = &NewProp(AName, tkClass);
    P->PropClass = C::StaticClass();
    P->GetObj = [Getter](TObject* O) -> TObject* { return nv::detail::GetVia(Getter, O); };
    if constexpr (HasSetter)
      P->SetObj = [Setter](TObject* O, TObject* X) {
        nv::detail::SetVia(Setter, O, X ? X->As<C>() : static_cast<C*>(nullptr));
      };
  } else if constexpr (nv::detail::IsTEvent<V>::value) {
    P = &NewProp(AName, tkMethod);
    P->EventSignature = &typeid(typename V::Signature);
    P->GetMethod = [Getter](TObject* O) { return nv::detail::GetVia(Getter, O).Method(); };
    if constexpr (HasSetter)
      P->SetMethod = [Setter](TObject* O, const TMethod& M) {
        nv::detail::SetVia(Setter, O, V(M));
      };
  } else {
    static_assert(sizeof(V) == 0, "unsupported published property type");
  }
  return *P;
}
