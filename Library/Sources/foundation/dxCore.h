// The lowest layer of the UI library: platform flags, the units loader, the
// resource-string repository, module start-up order and small helpers for
// strings, variants, character classes, memory and streams.
// Everything here runs on the GUI thread and takes no locks.
#pragma once

#include "Framework.h"

#include <bitset>
#include <span>
#include <string_view>

// ---------------------------------------------------------------------------
// Constants.
inline const String dxCRLF = u"\r\n";
inline constexpr Char dxTAB = u'\t';
inline constexpr Integer MinInt = -2147483647 - 1;

NV_ENUM(TdxDefaultBoolean, bFalse, bTrue, bDefault)
NV_ENUM(TdxCorner, coTopLeft, coTopRight, coBottomLeft, coBottomRight)
NV_ENUM(TdxOrientation, orHorizontal, orVertical)
NV_ENUM(TdxSortOrder, soNone, soAscending, soDescending)
NV_ENUM(TdxTextOrientation, toLeftToRight, toTopToBottom, toBottomToTop)
NV_ENUM(TdxSortMode, smDup, smUnique)

// The system's values; the system headers may have defined them already.
#ifndef VER_PLATFORM_WIN32_NT
inline constexpr Integer VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr Integer VER_PLATFORM_WIN32_NT = 2;
#endif

// ---------------------------------------------------------------------------
// Platform flags: all False until InitPlatformInfo runs (dxCore's start-up).
extern bool IsWin9X, IsWin95, IsWin98, IsWinMe;
extern bool IsWinNT, IsWin2K, IsWin2KOrLater, IsWinXP, IsWinXPOrLater, IsWin2KOrXP;
extern bool IsWinVista, IsWinVistaOrLater, IsWinSeven, IsWinSevenOrLater, IsWin8, IsWin8OrLater;
extern bool IsWin64Bit;
// The run time's version values the flags come from.
extern Integer Win32Platform, Win32MajorVersion, Win32MinorVersion;

// Asks the system for its version and sets every flag.
void InitPlatformInfo();
// Sets every flag from the given values.
void InitPlatformInfo(Integer APlatform, Integer AMajor, Integer AMinor, bool AIs64BitWindows);

// ---------------------------------------------------------------------------
// Modules. Each module of the library has an initialisation and a
// finalisation; a program starts its modules in one explicit list order (each
// module after the modules it uses) and stops them in reverse.
using TProcedure = void (*)();

struct TdxModule {
  const char16_t* Name;
  TProcedure Initialization;  // may be nil
  TProcedure Finalization;    // may be nil
};

// Runs the initialisations in list order. When one raises, the modules already
// started are stopped again, last first, and the exception goes on.
void dxStartModules(std::span<const TdxModule* const> AModules);
// Runs the finalisations in reverse list order. Every module stops even when
// one raises; the first exception is raised again at the end.
void dxStopModules(std::span<const TdxModule* const> AModules);

// ---------------------------------------------------------------------------
// Units loader: modules hand it their start and stop procedures. In an
// executable a start procedure runs at once; in a library the start
// procedures wait for the host's Initialize.
class TdxUnitsLoader : public TObject {
  NV_CLASS(TdxUnitsLoader, TObject)
 public:
  void Destroy() override;

  void AddUnit(TProcedure AInitializeProc, TProcedure AFinalizeProc);
  void RemoveUnit(TProcedure AFinalizeProc);
  void Initialize();
  void Finalize();
  static void CallProc(TProcedure AProc);

  const std::vector<TProcedure>& FinalizeList() const { return FFinalizeList; }
  const std::vector<TProcedure>& InitializeList() const { return FInitializeList; }

 private:
  std::vector<TProcedure> FFinalizeList;
  std::vector<TProcedure> FInitializeList;
};

extern TdxUnitsLoader* UnitsLoader;
// Whether the start procedures have run.
extern bool IsInitialized;
// Set by a library's entry point; executables leave it False.
extern bool FIsDLL;

// The loader, created on first use.
TdxUnitsLoader* dxUnitsLoader();
// True when this module is a library (not an executable).
bool IsDLL();

// ---------------------------------------------------------------------------
// Resource strings. Every text module registers the names of its localizable
// strings under a product key; records are identified by their address.
class TdxProductResourceStrings;
using TdxAddResourceStringsProcedure = void (*)(TdxProductResourceStrings* AProduct);
using TdxLocalizationTranslateResStringEvent =
    TEvent<void(const String& AResStringName, const TResStringRec* AResString)>;

class IdxLocalizerListener : public virtual IInterface {
 public:
  virtual void TranslationChanged() = 0;
};

class TdxProductResourceStrings : public TObject {
  NV_CLASS(TdxProductResourceStrings, TObject)
 public:
  // Fills the names at once through AInitializeProc.
  void Create(const String& AName, TdxAddResourceStringsProcedure AInitializeProc);
  void Destroy() override;

  // A second name that equals an existing one (ignoring case) is ignored.
  void Add(const String& AResStringName, const TResStringRec* AResStringAddr);
  void Clear();
  // Binary search ignoring case; -1 when the name is missing.
  Integer GetIndexByName(const String& AName) const;
  void Translate();
  void SetTranslation(Integer AIndex);

  const String& Name() const { return FName; }
  Integer ResStringsCount() const { return Integer(FResStringNames.size()); }
  const String& Names(Integer AIndex) const;
  // The string resource's current text.
  String Values(Integer AIndex) const;
  const TResStringRec* Addresses(Integer AIndex) const;

 protected:
  void InitializeResStringNames();

 private:
  struct TItem {
    String Name;
    const TResStringRec* Addr;
  };
  void CheckIndex(Integer AIndex) const;
  String FName;
  TdxAddResourceStringsProcedure FInitializeProc = nullptr;
  std::vector<TItem> FResStringNames;  // sorted by name, ignoring case
};

class TdxResourceStringsRepository : public TObject {
  NV_CLASS(TdxResourceStringsRepository, TObject)
 public:
  void Destroy() override;

  void RegisterProduct(const String& AProductName, TdxAddResourceStringsProcedure AAddStringsProc);
  // Deletes the first product of exactly that name; an unknown key does nothing.
  void UnRegisterProduct(const String& AProductName);
  Integer GetProductIndexByName(const String& AName) const;
  // The current text of the first product's string of that name, or "".
  String GetOriginalValue(const String& AName) const;
  void Translate();

  // Plain references: the repository does not keep listeners alive.
  void AddListener(IdxLocalizerListener* AListener);
  void RemoveListener(IdxLocalizerListener* AListener);
  void NotifyListeners();

  TdxProductResourceStrings* Products(Integer AIndex) const;
  Integer ProductsCount() const { return Integer(FProducts.size()); }
  TdxLocalizationTranslateResStringEvent OnTranslateResString;

 private:
  std::vector<IdxLocalizerListener*> FListeners;
  std::vector<TOwned<TdxProductResourceStrings>> FProducts;
};

extern TdxResourceStringsRepository* FdxResourceStringsRepository;
// The repository, created on first use.
TdxResourceStringsRepository* dxResourceStringsRepository();

// How cxGetResourceString finds a replacement text.
enum TdxResStringsModificationMode { rmmByResStringValue, rmmByResStringID, rmmUndefined };
extern TdxResStringsModificationMode FResStringsModificationMode;

// The current text of a string resource: its replacement when one is set,
// else the string resource's own text.
String cxGetResourceString(const TResStringRec* AResString);
inline String cxGetResourceString(const TResStringRec& AResString) {
  return cxGetResourceString(&AResString);
}
// Sets a replacement text for AResString and switches the lookup to AMode:
// by record (rmmByResStringID), or by the record's current text, which then
// replaces every record with that text (rmmByResStringValue).
void cxSetResourceString(const TResStringRec* AResString, const String& AValue,
                         TdxResStringsModificationMode AMode = rmmByResStringID);
// Forgets every replacement; the mode returns to rmmUndefined.
void DestroyResStringLists();

// ---------------------------------------------------------------------------
// Comparison, events and characters.
Integer dxCompareValues(Integer A, Integer B);
void dxCallNotify(const TNotifyEvent& ANotifyEvent, TObject* ASender);
inline bool dxSameMethods(const TMethod& AMethod1, const TMethod& AMethod2) {
  return AMethod1 == AMethod2;
}
template <class S>
bool dxSameMethods(const TEvent<S>& AMethod1, const TEvent<S>& AMethod2) {
  return AMethod1 == AMethod2;
}

// A set of byte characters ("set of AnsiChar").
class TSysCharSet {
 public:
  TSysCharSet() = default;
  // Every byte of AChars is a member.
  TSysCharSet(std::string_view AChars) {
    for (unsigned char C : AChars) FBits.set(C);
  }
  bool Contains(unsigned char C) const { return FBits.test(C); }
  TSysCharSet& Include(unsigned char C) { FBits.set(C); return *this; }

 private:
  std::bitset<256> FBits;
};
bool dxCharInSet(Char C, const TSysCharSet& ACharSet);

#ifndef CT_CTYPE1
inline constexpr Cardinal CT_CTYPE1 = 1;
inline constexpr Word C1_DIGIT = 0x0004;
inline constexpr Word C1_ALPHA = 0x0100;
#endif
Word dxGetWideCharCType1(WideChar C);
bool dxWideIsAlpha(WideChar C);
bool dxCharIsAlpha(Char C);
bool dxWideIsNumeric(WideChar C);
bool dxCharIsNumeric(Char C);
bool dxGetStringTypeW(Cardinal AInfoType, const WideChar* ASrc, Integer ACount, Word* ACharType);
// The locale's value without its terminating zero; ADefaultValue on failure.
String dxGetLocaleInfo(Cardinal ALocale, Cardinal ALocaleType, const String& ADefaultValue);

// ---------------------------------------------------------------------------
// String and variant conversions. ALength below 0 means the whole string.
String dxAnsiStringToWideString(const AnsiString& S, Cardinal ACodePage = CP_ACP, Integer ALength = -1);
AnsiString dxWideStringToAnsiString(const String& S, Cardinal ACodePage = CP_ACP, Integer ALength = -1);
String dxAnsiStringToString(const AnsiString& S, Cardinal ACodePage = CP_ACP);
AnsiString dxStringToAnsiString(const String& S, Cardinal ACodePage = CP_ACP);
String dxStringToWideString(const String& S, Cardinal ACodePage = CP_ACP);
String dxWideStringToString(const String& S, Cardinal ACodePage = CP_ACP);
AnsiString dxVariantToAnsiString(const Variant& V);
String dxVariantToWideString(const Variant& V);
String dxVariantToString(const Variant& V);
bool dxVarIsBlob(const Variant& V);

// ---------------------------------------------------------------------------
// Memory and streams.
void cxZeroMemory(void* ADest, Integer ACount);
void* cxAllocMem(Cardinal ASize);  // zeroed; free with cxFreeMem
void cxFreeMem(void* P);
void cxCopyData(const void* ASource, void* ADest, Integer ACount);  // overlap allowed
void WriteIntegerToStream(TStream* AStream, Integer AValue);        // 4 bytes, little-endian
void ExchangeLongWords(Integer& A, Integer& B);
// A check hook that does nothing.
inline void dxTestCheck(bool /*AValue*/, const String& /*AMessage*/) {}

extern const TdxModule dxCoreModule;
