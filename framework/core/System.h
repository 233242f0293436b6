// Basic types, the object model (TObject, class references, phased
// construction), events and interfaces. Everything else builds on this file;
// the how-to for declaring a class is in Framework.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Scalar types with their documented widths.
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using LongInt = std::int32_t;
using LongWord = std::uint32_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;
using Boolean = bool;
using Single = float;
using Double = double;
using Extended = double;  // 10-byte values are converted at the stream boundary
using Pointer = void*;
using THandle = NativeUInt;

// Strings are UTF-16 code units; byte strings carry their code page separately.
using Char = char16_t;
using WideChar = char16_t;
using AnsiChar = char;
using String = std::u16string;
using UnicodeString = std::u16string;
using WideString = std::u16string;
using AnsiString = std::string;
using RawByteString = std::string;
using UTF8String = std::string;
using TBytes = std::vector<Byte>;

// TDateTime: days since 1899-12-30, the fraction is the time of day.
using TDateTime = double;

// Currency: a signed 64-bit count of 1/10000.
struct Currency {
  Int64 Value = 0;  // in units of 1/10000
  static constexpr Currency FromRaw(Int64 Raw) { return Currency{Raw}; }
  static Currency FromDouble(double D);  // rounds half to even, raises EOverflow out of range
  double ToDouble() const { return double(Value) / 10000.0; }
  friend constexpr bool operator==(Currency A, Currency B) { return A.Value == B.Value; }
  friend constexpr auto operator<=>(Currency A, Currency B) { return A.Value <=> B.Value; }
};

// Geometry records laid out like the system's POINT, SIZE and RECT, so the
// Windows part passes them to the API by pointer.
struct TPoint {
  Integer X = 0, Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};
struct TSize {
  Integer cx = 0, cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};
struct TRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// ---------------------------------------------------------------------------
// TSet<E>: a small bit set over an unscoped enumeration with values 0..63.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>, "TSet needs an enumeration");

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E I : Items) FBits |= Bit(I);
  }
  static constexpr TSet FromBits(UInt64 Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  constexpr UInt64 Bits() const { return FBits; }
  constexpr bool Contains(E I) const { return (FBits & Bit(I)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E I) { FBits |= Bit(I); return *this; }
  constexpr TSet& Exclude(E I) { FBits &= ~Bit(I); return *this; }
  constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
  constexpr TSet operator+(E I) const { return FromBits(FBits | Bit(I)); }
  constexpr TSet operator-(E I) const { return FromBits(FBits & ~Bit(I)); }
  constexpr TSet& operator+=(TSet O) { FBits |= O.FBits; return *this; }
  constexpr TSet& operator-=(TSet O) { FBits &= ~O.FBits; return *this; }
  constexpr TSet& operator*=(TSet O) { FBits &= O.FBits; return *this; }
  constexpr TSet& operator+=(E I) { return Include(I); }
  constexpr TSet& operator-=(E I) { return Exclude(I); }
  constexpr bool operator<=(TSet O) const { return (FBits & ~O.FBits) == 0; }  // subset
  constexpr bool operator>=(TSet O) const { return O <= *this; }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }

 private:
  static constexpr UInt64 Bit(E I) { return UInt64(1) << (static_cast<unsigned>(I) & 63u); }
  UInt64 FBits = 0;
};

// ---------------------------------------------------------------------------
// GUIDs, kept as constants where code compares or stores them.
struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0, D3 = 0;
  std::uint8_t D4[8] = {};
  friend constexpr bool operator==(const TGUID& A, const TGUID& B) {
    if (A.D1 != B.D1 || A.D2 != B.D2 || A.D3 != B.D3) return false;
    for (int I = 0; I < 8; ++I)
      if (A.D4[I] != B.D4[I]) return false;
    return true;
  }
};

namespace nv::detail {
constexpr unsigned HexDigit(char C) {
  return C >= '0' && C <= '9' ? unsigned(C - '0')
         : C >= 'a' && C <= 'f' ? unsigned(C - 'a' + 10)
         : C >= 'A' && C <= 'F' ? unsigned(C - 'A' + 10)
                                : throw "bad GUID digit";
}
constexpr std::uint64_t HexField(const char* S, int Len) {
  std::uint64_t V = 0;
  for (int I = 0; I < Len; ++I) V = V * 16 + HexDigit(S[I]);
  return V;
}
}  // namespace nv::detail

// "{00000000-0000-0000-0000-000000000000}" at compile time.
constexpr TGUID StringToGUIDConst(const char (&S)[39]) {
  TGUID G;
  G.D1 = std::uint32_t(nv::detail::HexField(S + 1, 8));
  G.D2 = std::uint16_t(nv::detail::HexField(S + 10, 4));
  G.D3 = std::uint16_t(nv::detail::HexField(S + 15, 4));
  G.D4[0] = std::uint8_t(nv::detail::HexField(S + 20, 2));
  G.D4[1] = std::uint8_t(nv::detail::HexField(S + 22, 2));
  for (int I = 0; I < 6; ++I) G.D4[2 + I] = std::uint8_t(nv::detail::HexField(S + 25 + 2 * I, 2));
  return G;
}
String GUIDToString(const TGUID& G);
TGUID StringToGUID(const String& S);  // raises EConvertError

// ---------------------------------------------------------------------------
// Object model.
class TObject;
class TMetaClass;
class TPropertyTable;
using TClass = const TMetaClass*;

namespace nv::detail {
void BeginConstruction() noexcept;      // arms the next TObject constructor
void EndConstruction() noexcept;        // disarms it (after new returns or throws)
void AbandonConstruction(TObject* Obj) noexcept;  // failed Create: finalise and delete
[[noreturn]] void RaiseAbstractClass(TClass C);
[[noreturn]] void RaiseInvalidCast();
[[noreturn]] void RaiseNilEvent();
using TPublishedProc = void (*)(TPropertyTable&);
}  // namespace nv::detail

// The metaclass of one class: its name, parent, instance factory and
// published-property table. A class that needs class-side virtual functions
// declares its own nested `struct TMeta : inherited::TMeta`; the metaclass
// object of every descendant then derives from it (see Framework.h).
class TMetaClass {
 public:
  TMetaClass(const char16_t* AName, TClass AParent, nv::detail::TPublishedProc APublished,
             nv::detail::TPublishedProc AParentPublished);
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;
  virtual ~TMetaClass();

  const String& ClassName() const { return FName; }
  TClass ClassParent() const { return FParent; }
  bool InheritsFrom(TClass AClass) const;
  bool ClassNameIs(const String& AName) const;  // ASCII case-insensitive

  // C++ construction only (member initialisation); the factories below and
  // TClassRef::Create then run the initialisation chain.
  virtual TObject* NewInstance() const = 0;
  virtual bool IsAbstract() const = 0;
  // NewInstance, TObject::Create(), AfterConstruction. A class whose family
  // has a virtual Create(...) is created through a typed TClassRef instead.
  TObject* Create() const;

  // Published properties and methods declared by this class and its ancestors.
  const TPropertyTable& Properties() const;  // this class's own table
  const struct TPropInfo* FindProperty(const String& AName) const;
  const struct TMethodEntry* FindMethod(const String& AName) const;
  // All published properties, ancestors first.
  std::vector<const TPropInfo*> AllProperties() const;

 private:
  String FName;
  TClass FParent;
  nv::detail::TPublishedProc FPublished;
  nv::detail::TPublishedProc FParentPublished;
  // Made with the metaclass and filled once, on the first question from any
  // thread: metaclasses are shared by every thread of the program.
  std::unique_ptr<struct TPropertyTableOnce> FTable;
};

namespace nv::detail {
template <class T, class M>
class TMetaImpl final : public M {
 public:
  TMetaImpl(const char16_t* AName, TClass AParent, TPublishedProc AParentPublished)
      : M(AName, AParent, &T::Published, AParentPublished) {}
  TObject* NewInstance() const override {
    if constexpr (std::is_abstract_v<T>) {
      RaiseAbstractClass(this);
    } else {
      BeginConstruction();
      struct Guard {
        ~Guard() { EndConstruction(); }
      } G;
      return new T();
    }
  }
  bool IsAbstract() const override { return std::is_abstract_v<T>; }
};
}  // namespace nv::detail

// Declares the class-side members of a framework class. First line of every
// class body; leaves the access at private, like a class body's start.
#define NV_CLASS(T, P)                                                                     \
 public:                                                                                   \
  using inherited = P;                                                                     \
  static TClass StaticClass() noexcept {                                                   \
    static const ::nv::detail::TMetaImpl<T, TMeta> Meta(u"" #T, P::StaticClass(),          \
                                                        &P::Published);                    \
    return &Meta;                                                                          \
  }                                                                                        \
  TClass ClassType() const noexcept override { return StaticClass(); }                     \
  auto ClassMeta() const noexcept { return static_cast<const TMeta*>(ClassType()); }       \
                                                                                           \
 private:

class TObject {
 public:
  using TMeta = TMetaClass;

  TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The root of the initialisation chains. Not virtual: a family declares its
  // own virtual Create(...) (TComponent::Create(AOwner); `virtual void
  // Create()` for a () family), and overrides call inherited::Create(...) first.
  void Create() {}
  // Finalisation chain; overrides call inherited::Destroy() last.
  virtual void Destroy() {}
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // BeforeDestruction, Destroy, delete. The object must not be nil; use
  // FreeAndNil / FreeObj for pointers that may be.
  void Free();

  static TClass StaticClass() noexcept;
  virtual TClass ClassType() const noexcept { return StaticClass(); }
  auto ClassMeta() const noexcept { return ClassType(); }
  const String& ClassName() const { return ClassType()->ClassName(); }
  TClass ClassParent() const { return ClassType()->ClassParent(); }
  bool InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
  bool ClassNameIs(const String& AName) const { return ClassType()->ClassNameIs(AName); }
  // "obj is T" and the exact-class test.
  template <class T>
  bool Is() const { return InheritsFrom(T::StaticClass()); }
  template <class T>
  bool IsExactly() const { return ClassType() == T::StaticClass(); }
  // "obj as T": raises EInvalidCast "Invalid class typecast".
  template <class T>
  T* As() {
    if (!Is<T>()) nv::detail::RaiseInvalidCast();
    return static_cast<T*>(this);
  }

  virtual String ToString() const { return ClassName(); }

  // Published properties and methods; classes hide this with their own.
  static void Published(TPropertyTable&) {}

 protected:
  virtual ~TObject();

 private:
  friend void nv::detail::AbandonConstruction(TObject*) noexcept;
  bool FFreeing = false;
};

// Typed class reference ("class of T"). `->` reaches the metaclass, including
// the class-side virtual functions of T::TMeta.
template <class T>
class TClassRef {
 public:
  constexpr TClassRef() = default;
  constexpr TClassRef(std::nullptr_t) {}
  // Unchecked: the caller knows AClass inherits from T (see ClassRefCast).
  explicit constexpr TClassRef(TClass AClass) : FClass(AClass) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  constexpr TClassRef(TClassRef<U> Other) : FClass(Other.Get()) {}

  constexpr TClass Get() const { return FClass; }
  constexpr operator TClass() const { return FClass; }
  explicit constexpr operator bool() const { return FClass != nullptr; }
  const typename T::TMeta* operator->() const { return static_cast<const typename T::TMeta*>(FClass); }
  friend constexpr bool operator==(TClassRef A, TClassRef B) { return A.FClass == B.FClass; }
  friend constexpr bool operator==(TClassRef A, TClass B) { return A.FClass == B; }

  // The virtual constructor: the most-derived C++ constructor, then
  // T's Create(Args...) (virtual where T declares it so), then AfterConstruction.
  template <class... A>
  T* Create(A&&... Args) const;

 private:
  TClass FClass = nullptr;
};

template <class T>
TClassRef<T> ClassOf() { return TClassRef<T>(T::StaticClass()); }

// Checked conversion of a plain class reference; raises EInvalidCast.
template <class T>
TClassRef<T> ClassRefCast(TClass AClass) {
  if (AClass && !AClass->InheritsFrom(T::StaticClass())) nv::detail::RaiseInvalidCast();
  return TClassRef<T>(AClass);
}

namespace nv::detail {
template <class T, class... A>
T* Construct(TClass AClass, A&&... Args) {
  T* Obj = static_cast<T*>(AClass->NewInstance());
  try {
    Obj->Create(std::forward<A>(Args)...);
    Obj->AfterConstruction();
  } catch (...) {
    AbandonConstruction(Obj);
    throw;
  }
  return Obj;
}
}  // namespace nv::detail

template <class T>
template <class... A>
T* TClassRef<T>::Create(A&&... Args) const {
  return nv::detail::Construct<T>(FClass, std::forward<A>(Args)...);
}

// The one way to make an object of a known class.
template <class T, class... A>
T* New(A&&... Args) {
  static_assert(!std::is_abstract_v<T>, "cannot create an abstract class");
  return nv::detail::Construct<T>(T::StaticClass(), std::forward<A>(Args)...);
}

// Frees Obj when it is not nil.
inline void FreeObj(TObject* Obj) {
  if (Obj) Obj->Free();
}
// Sets the variable to nil, then frees the object it held.
template <class T>
void FreeAndNil(T*& Obj) {
  T* Tmp = Obj;
  Obj = nullptr;
  if (Tmp) static_cast<TObject*>(Tmp)->Free();
}

// Owner of a framework object outside the component model.
struct TObjectFreer {
  void operator()(TObject* Obj) const { FreeObj(Obj); }
};
template <class T>
using TOwned = std::unique_ptr<T, TObjectFreer>;

// Runs its action when the scope ends, also on an exception: the finally
// part of a try/finally. On a normal exit an exception of the action goes
// to the caller; while an exception is on its way, the action's own is
// dropped and the first goes on.
template <class F>
class TFinally {
 public:
  explicit TFinally(F AAction) : FAction(std::move(AAction)), FUncaught(std::uncaught_exceptions()) {}
  ~TFinally() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FAction();
      return;
    }
    try {
      FAction();
    } catch (...) {
    }
  }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  F FAction;
  int FUncaught;
};

// ---------------------------------------------------------------------------
// Events: method pointers (object + method) that can be nil, called, and
// compared. Equality compares both parts.
struct TMethodCode {
  using TThunk = void (*)();
  const std::type_info* Signature = nullptr;
  TThunk Thunk = nullptr;
  alignas(void*) unsigned char Ptr[2 * sizeof(void*)] = {};
  friend bool operator==(const TMethodCode& A, const TMethodCode& B) {
    return A.Thunk == B.Thunk && std::memcmp(A.Ptr, B.Ptr, sizeof A.Ptr) == 0;
  }
};

// A method pointer without its signature: what the form reader binds.
struct TMethod {
  void* Data = nullptr;  // the object (its TObject part when it is a TObject)
  TMethodCode Code;
  explicit operator bool() const { return Code.Thunk != nullptr; }
  friend bool operator==(const TMethod& A, const TMethod& B) {
    return A.Data == B.Data && A.Code == B.Code;
  }
};

namespace nv::detail {
template <class B>
void* MethodData(B* Obj) {
  if constexpr (std::is_base_of_v<TObject, B>)
    return static_cast<void*>(static_cast<TObject*>(Obj));
  else
    return static_cast<void*>(Obj);
}
template <class B>
B* MethodObject(void* Data) {
  if constexpr (std::is_base_of_v<TObject, B>)
    return static_cast<B*>(static_cast<TObject*>(Data));
  else
    return static_cast<B*>(Data);
}
template <class B, class R, class... A>
R MethodThunk(void* Data, const unsigned char* Ptr, A... Args) {
  using MP = R (B::*)(A...);
  MP M;
  std::memcpy(&M, Ptr, sizeof M);
  return (MethodObject<B>(Data)->*M)(std::forward<A>(Args)...);
}
template <class B, class R, class... A>
TMethodCode MakeMethodCode(R (B::*M)(A...)) {
  static_assert(sizeof M <= sizeof(TMethodCode::Ptr), "member pointer too large");
  TMethodCode C;
  C.Signature = &typeid(R(A...));
  C.Thunk = reinterpret_cast<TMethodCode::TThunk>(&MethodThunk<B, R, A...>);
  std::memcpy(C.Ptr, &M, sizeof M);
  return C;
}
}  // namespace nv::detail

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
  using TCall = R (*)(void*, const unsigned char*, A...);

 public:
  using Signature = R(A...);
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // Bind a method of an object: TNotifyEvent(this, &TForm1::ButtonClick).
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  TEvent(C* Obj, R (B::*M)(A...)) {
    FMethod.Data = nv::detail::MethodData<B>(static_cast<B*>(Obj));
    FMethod.Code = nv::detail::MakeMethodCode<B>(M);
  }
  // From an untyped method pointer; raises EInvalidCast when the signatures differ.
  explicit TEvent(const TMethod& M) : FMethod(M) {
    if (M && *M.Code.Signature != typeid(Signature)) nv::detail::RaiseInvalidCast();
  }
  // A closure. It is equal only to copies of itself.
  template <class F>
  static TEvent Bind(F&& Fn) {
    TEvent E;
    E.FFunc = std::make_shared<std::function<Signature>>(std::forward<F>(Fn));
    return E;
  }

  const TMethod& Method() const { return FMethod; }
  void* Data() const { return FMethod.Data; }
  explicit operator bool() const { return FMethod || FFunc; }
  bool Assigned() const { return bool(*this); }

  R operator()(A... Args) const {
    if (FMethod)
      return reinterpret_cast<TCall>(FMethod.Code.Thunk)(FMethod.Data, FMethod.Code.Ptr,
                                                          std::forward<A>(Args)...);
    if (FFunc) return (*FFunc)(std::forward<A>(Args)...);
    nv::detail::RaiseNilEvent();
  }

  friend bool operator==(const TEvent& X, const TEvent& Y) {
    return X.FMethod == Y.FMethod && X.FFunc == Y.FFunc;
  }
  friend bool operator==(const TEvent& X, std::nullptr_t) { return !X; }

 private:
  TMethod FMethod;
  std::shared_ptr<std::function<Signature>> FFunc;
};

template <class C, class B, class R, class... A>
TEvent(C*, R (B::*)(A...)) -> TEvent<R(A...)>;

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// Assigned(x) for pointers and events alike.
template <class T>
bool Assigned(const T* P) { return P != nullptr; }
template <class S>
bool Assigned(const TEvent<S>& E) { return bool(E); }

// ---------------------------------------------------------------------------
// Interfaces are abstract classes without reference counting; the object's
// own lifetime rules. Declare them as `class IFoo : public virtual IInterface`
// with `static constexpr TGUID IID = StringToGUIDConst("{...}");`.
class IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{00000000-0000-0000-C000-000000000046}");

 protected:
  virtual ~IInterface() = default;
};

// "Supports X": the interface, or nil.
template <class I, class T>
I* Supports(T* Obj) {
  return Obj ? dynamic_cast<I*>(Obj) : nullptr;
}
template <class I, class T>
bool Supports(T* Obj, I*& Intf) {
  Intf = Supports<I>(Obj);
  return Intf != nullptr;
}
