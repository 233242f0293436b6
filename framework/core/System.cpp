// Object model: metaclasses, phased construction and destruction, GUIDs.
#include "System.h"

#include "SysUtils.h"
#include "TypInfo.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
// Armed by a factory just before `new T()`; the TObject constructor checks and
// disarms it, so objects made outside the factories are caught at once.
thread_local bool tlsConstructing = false;

// Aborts instead of throwing because one caller is a destructor, which is implicitly noexcept. The
// flush comes first because abort need not write out buffered output.
[[noreturn]] void Misuse(const char* What) {
  std::fprintf(stderr, "framework: %s\n", What);
  std::fflush(stderr);
  std::abort();
}
}  // namespace

namespace nv::detail {
void BeginConstruction() noexcept { tlsConstructing = true; }
// Needed when `new` throws before any TObject constructor has run: the flag would otherwise stay
// armed and let the next stray object on this thread pass.
void EndConstruction() noexcept { tlsConstructing = false; }

// Construct calls this when Create or AfterConstruction throws. BeforeDestruction is skipped, and
// Destroy runs on an object that may be half initialised, so overrides must cope with fields
// Create never reached.
void AbandonConstruction(TObject* Obj) noexcept {
  try {
    Obj->Destroy();
  } catch (...) {
    // The exception from Create is the one that matters.
  }
  // Must precede the delete, or ~TObject aborts the program.
  Obj->FFreeing = true;
  delete Obj;
}

void RaiseAbstractClass(TClass C) {
  throw EAbstractError(u"Cannot create an instance of the abstract class " + C->ClassName());
}
void RaiseInvalidCast() { throw EInvalidCast(SInvalidCast); }
void RaiseNilEvent() { throw EInvalidPointer(SNilEvent); }
}  // namespace nv::detail

// ---------------------------------------------------------------------------
struct TPropertyTableOnce {
  std::once_flag Filled;
  TPropertyTable Table;
};

TMetaClass::TMetaClass(const char16_t* AName, TClass AParent, nv::detail::TPublishedProc APublished,
                       nv::detail::TPublishedProc AParentPublished)
    : FName(AName),
      FParent(AParent),
      FPublished(APublished),
      FParentPublished(AParentPublished),
      FTable(std::make_unique<TPropertyTableOnce>()) {}

TMetaClass::~TMetaClass() = default;

// A class inherits from itself; a null AClass gives false.
bool TMetaClass::InheritsFrom(TClass AClass) const {
  for (TClass C = this; C; C = C->FParent)
    if (C == AClass) return true;
  return false;
}

bool TMetaClass::ClassNameIs(const String& AName) const { return SameText(FName, AName); }

TObject* TMetaClass::Create() const { return nv::detail::Construct<TObject>(this); }

const TPropertyTable& TMetaClass::Properties() const {
  // Concurrent first callers wait here until the table is filled. If the filler throws, the flag
  // stays unset and the next call tries again.
  std::call_once(FTable->Filled, [this] {
    // A class that does not declare Published() inherits its parent's
    // function; only its own declaration fills its own table.
    if (FPublished && (!FParent || FPublished != FParentPublished)) FPublished(FTable->Table);
  });
  return FTable->Table;
}

// The search runs from this class towards the root, so a redeclared property hides the ancestor's.
const TPropInfo* TMetaClass::FindProperty(const String& AName) const {
  for (TClass C = this; C; C = C->FParent)
    if (const TPropInfo* P = C->Properties().Find(AName)) return P;
  return nullptr;
}

const TMethodEntry* TMetaClass::FindMethod(const String& AName) const {
  for (TClass C = this; C; C = C->FParent)
    if (const TMethodEntry* M = C->Properties().FindMethod(AName)) return M;
  return nullptr;
}

// Walks the chain root first. If the parent publishes A and B and the child redeclares A and adds
// C, the result is the child's A, then B, then C. The pointers belong to the class tables, so
// callers must not delete them.
std::vector<const TPropInfo*> TMetaClass::AllProperties() const {
  std::vector<TClass> Chain;
  for (TClass C = this; C; C = C->FParent) Chain.push_back(C);
  std::vector<const TPropInfo*> Result;
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    for (const auto& P : (*It)->Properties().Props()) {
      // A redeclared property replaces the ancestor's in place.
      bool Replaced = false;
      for (auto& R : Result)
        if (SameText(R->Name, P->Name)) {
          R = P.get();
          Replaced = true;
        }
      if (!Replaced) Result.push_back(P.get());
    }
  return Result;
}

// ---------------------------------------------------------------------------
TObject::TObject() {
  if (!tlsConstructing)
    Misuse("a framework object was created outside New<T>() or a class reference's Create");
  // Disarmed before derived members are built, so a framework object held by value as a member is
  // caught too.
  tlsConstructing = false;
}

TObject::~TObject() {
  // Also reached when a derived C++ constructor throws, since FFreeing is still false then; code
  // that may raise belongs in Create.
  if (!FFreeing) Misuse("a framework object was deleted or went out of scope without Free()");
}

TClass TObject::StaticClass() noexcept {
  static const nv::detail::TMetaImpl<TObject, TMetaClass> Meta(u"TObject", nullptr, nullptr);
  return &Meta;
}

// If BeforeDestruction throws, the object stays alive and intact. Once Cleanup exists, the memory
// is released even when Destroy throws, and the exception still reaches the caller.
void TObject::Free() {
  BeforeDestruction();
  TFinally Cleanup([&] {
    FFreeing = true;
    delete this;
  });
  Destroy();
}

// ---------------------------------------------------------------------------
Currency Currency::FromDouble(double D) {
  double Scaled = D * 10000.0;
  // Written as a negated range test so that NaN, which fails every comparison, raises as well.
  if (!(Scaled > -9.2233720368547758e18 && Scaled < 9.2233720368547758e18))
    throw EOverflow(u"Floating point overflow");
  return Currency{Round(Scaled)};
}

String GUIDToString(const TGUID& G) {
  return Format(u"{%.8x-%.4x-%.4x-%.2x%.2x-%.2x%.2x%.2x%.2x%.2x%.2x}",
                {G.D1, G.D2, G.D3, G.D4[0], G.D4[1], G.D4[2], G.D4[3], G.D4[4], G.D4[5], G.D4[6],
                 G.D4[7]});
}

TGUID StringToGUID(const String& S) {
  auto Fail = [&]() -> TGUID { throw EConvertError(SInvalidGUID, {S}); };
  // The length test comes first, so the indexing after it stays in bounds: 32 digits plus 6
  // punctuation marks make 38.
  if (S.size() != 38 || S[0] != u'{' || S[37] != u'}' || S[9] != u'-' || S[14] != u'-' ||
      S[19] != u'-' || S[24] != u'-')
    return Fail();
  auto Hex = [&](size_t From, size_t Len) {
    UInt64 V = 0;
    for (size_t I = From; I < From + Len; ++I) {
      Char C = S[I];
      unsigned D = 0;
      if (C >= u'0' && C <= u'9') D = C - u'0';
      else if (C >= u'a' && C <= u'f') D = C - u'a' + 10;
      else if (C >= u'A' && C <= u'F') D = C - u'A' + 10;
      else Fail();
      // For "1F": 0 * 16 + 1 = 1, then 1 * 16 + 15 = 31.
      V = V * 16 + D;
    }
    return V;
  };
  TGUID G;
  G.D1 = std::uint32_t(Hex(1, 8));
  G.D2 = std::uint16_t(Hex(10, 4));
  G.D3 = std::uint16_t(Hex(15, 4));
  G.D4[0] = std::uint8_t(Hex(20, 2));
  G.D4[1] = std::uint8_t(Hex(22, 2));
  // The last group starts at index 25, two digits a byte, so the final pair is at 35 and 36, just
  // before the brace.
  for (int I = 0; I < 6; ++I) G.D4[2 + I] = std::uint8_t(Hex(25 + 2 * I, 2));
  return G;
}
