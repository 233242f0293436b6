/*
 * Holds the global state of the library's lowest layer: Windows version flags, the units loader,
 * the resource-string repository and the replacement texts. Starting dxCoreModule through
 * dxStartModules fills the flags, which are false until then. The loader and the repository come
 * into being on first request; units hand the loader their start and stop procedures, and products
 * hand the repository their string names. dxCoreFinalization frees the repository, forgets the
 * replacement texts and then frees the loader, whose Destroy runs the stop procedures still
 * listed. The conversion, character and memory helpers keep no state here.
 */
#include "dxCore.h"

#include "dxCoreOS.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

// ---------------------------------------------------------------------------
// Platform flags
bool IsWin9X, IsWin95, IsWin98, IsWinMe;
bool IsWinNT, IsWin2K, IsWin2KOrLater, IsWinXP, IsWinXPOrLater, IsWin2KOrXP;
bool IsWinVista, IsWinVistaOrLater, IsWinSeven, IsWinSevenOrLater, IsWin8, IsWin8OrLater;
bool IsWin64Bit;
Integer Win32Platform, Win32MajorVersion, Win32MinorVersion;

// Several flags are built from ones set a few lines earlier, so the order of the assignments
// matters. Version 10.0 on the NT platform shows the chain: IsWinVistaOrLater is true and
// IsWinVista false, so IsWinSevenOrLater is true; IsWinSeven is false, so IsWin8OrLater is true,
// while IsWin8 itself stays false.
void InitPlatformInfo(Integer APlatform, Integer AMajor, Integer AMinor, bool AIs64BitWindows) {
  Win32Platform = APlatform;
  Win32MajorVersion = AMajor;
  Win32MinorVersion = AMinor;
  IsWin9X = APlatform == VER_PLATFORM_WIN32_WINDOWS;
  IsWin95 = IsWin9X && AMinor == 0;
  IsWin98 = IsWin9X && AMinor == 10;
  IsWinMe = IsWin9X && AMinor == 90;
  IsWinNT = APlatform == VER_PLATFORM_WIN32_NT;
  IsWin2K = IsWinNT && AMajor == 5 && AMinor == 0;
  IsWin2KOrLater = IsWinNT && AMajor >= 5;
  // Any minor version above 0 counts, so 5.1 and 5.2 both set IsWinXP.
  IsWinXP = IsWinNT && AMajor == 5 && AMinor > 0;
  IsWinXPOrLater = IsWinNT && AMajor >= 5 && !IsWin2K;
  IsWin2KOrXP = IsWin2K || IsWinXP;
  IsWinVista = IsWinNT && AMajor == 6 && AMinor == 0;
  IsWinVistaOrLater = IsWinNT && AMajor >= 6;
  IsWinSeven = IsWinNT && AMajor == 6 && AMinor == 1;
  IsWinSevenOrLater = IsWinVistaOrLater && !IsWinVista;
  IsWin8 = IsWinNT && AMajor == 6 && AMinor == 2;
  IsWin8OrLater = IsWinSevenOrLater && !IsWinSeven;
  IsWin64Bit = AIs64BitWindows;
}

void InitPlatformInfo() {
  dxos::TVersion V = dxos::GetVersion();
  InitPlatformInfo(V.Platform, V.Major, V.Minor, dxos::Is64BitWindows());
}

// ---------------------------------------------------------------------------
// Modules
namespace {
// Calls AProcOf of every item, last to first: each runs even when one before
// it raised; the first failure is handed back.
template <class T, class F>
std::exception_ptr CallEachInReverse(std::span<T> AItems, F AProcOf) {
  std::exception_ptr First;
  // The test comes before the decrement, so the body sees size - 1 down to 0. An empty span ends
  // at once and the unsigned index is never used after wrapping.
  for (size_t I = AItems.size(); I-- > 0;) {
    try {
      TdxUnitsLoader::CallProc(AProcOf(AItems[I]));
    } catch (...) {
      // Only the first failure is kept; exceptions from later items are dropped.
      if (!First) First = std::current_exception();
    }
  }
  return First;
}
}  // namespace

void dxStartModules(std::span<const TdxModule* const> AModules) {
  // Counts the modules whose initialisation returned. If the third of five raises, Started is 2,
  // so modules 1 and 0 are stopped, and the one that raised is not finalised.
  size_t Started = 0;
  try {
    for (; Started < AModules.size(); ++Started)
      TdxUnitsLoader::CallProc(AModules[Started]->Initialization);
  } catch (...) {
    try {
      dxStopModules(AModules.first(Started));
    } catch (...) {
      // The start-up failure is the one to report.
    }
    // The inner handler has ended by now, so this raises the start-up exception again and not one
    // from stopping.
    throw;
  }
}

void dxStopModules(std::span<const TdxModule* const> AModules) {
  if (std::exception_ptr First = CallEachInReverse(AModules, [](const TdxModule* M) { return M->Finalization; }))
    std::rethrow_exception(First);
}

// ---------------------------------------------------------------------------
// Units loader
TdxUnitsLoader* UnitsLoader = nullptr;
// Decides whether stop procedures may run: RemoveUnit and Finalize call them only while it is
// true. An executable sets it with the first start procedure, a library at the end of Initialize.
bool IsInitialized = false;
bool FIsDLL = false;

bool IsDLL() { return FIsDLL; }

TdxUnitsLoader* dxUnitsLoader() {
  // dxCoreFinalization sets the pointer back to null, so a call after that creates a new, empty
  // loader.
  if (!UnitsLoader) UnitsLoader = New<TdxUnitsLoader>();
  return UnitsLoader;
}

void TdxUnitsLoader::Destroy() {
  Finalize();
  inherited::Destroy();
}

// The stop procedure is listed last, so when a start procedure raises in an executable, its stop
// procedure is not registered. In a library the start procedure is only queued, and the stop
// procedure is listed at once; IsInitialized keeps it from running before the host has called
// Initialize.
void TdxUnitsLoader::AddUnit(TProcedure AInitializeProc, TProcedure AFinalizeProc) {
  if (AInitializeProc) {
    if (IsDLL()) {
      FInitializeList.push_back(AInitializeProc);
    } else {
      IsInitialized = true;
      AInitializeProc();
    }
  }
  if (AFinalizeProc) FFinalizeList.push_back(AFinalizeProc);
}

void TdxUnitsLoader::RemoveUnit(TProcedure AFinalizeProc) {
  auto It = std::find(FFinalizeList.begin(), FFinalizeList.end(), AFinalizeProc);
  if (It == FFinalizeList.end()) return;
  // Erased before the call, so Finalize cannot run the procedure again from this entry, even when
  // the call raises. Only the first match goes; a procedure added twice keeps its other entry.
  FFinalizeList.erase(It);
  if (IsInitialized) CallProc(AFinalizeProc);
}

void TdxUnitsLoader::Initialize() {
  // A start procedure may hand over further units; run those as well.
  for (size_t I = 0; I < FInitializeList.size(); ++I) CallProc(FInitializeList[I]);
  FInitializeList.clear();
  // Reached only when every queued start procedure has returned.
  IsInitialized = true;
}

void TdxUnitsLoader::Finalize() {
  // Every stop procedure runs; the first failure is raised afterwards.
  std::exception_ptr First;
  if (IsInitialized) {
    // Walks a copy, because a stop procedure may call AddUnit or RemoveUnit and change
    // FFinalizeList during the loop.
    const std::vector<TProcedure> Procs = FFinalizeList;
    First = CallEachInReverse(std::span(Procs), [](TProcedure P) { return P; });
  }
  // The state is reset before the exception is raised again, so the Finalize call made by Destroy
  // finds nothing left to run after an explicit one.
  IsInitialized = false;
  FFinalizeList.clear();
  if (First) std::rethrow_exception(First);
}

void TdxUnitsLoader::CallProc(TProcedure AProc) {
  if (AProc) AProc();
}

// ---------------------------------------------------------------------------
// Resource strings
void TdxProductResourceStrings::Create(const String& AName, TdxAddResourceStringsProcedure AInitializeProc) {
  inherited::Create();
  FName = AName;
  FInitializeProc = AInitializeProc;
  // Runs last because the callback receives this object and may already read its name or call Add.
  InitializeResStringNames();
}

void TdxProductResourceStrings::Destroy() {
  FInitializeProc = nullptr;
  Clear();
  inherited::Destroy();
}

namespace {
// Where AName stands, or would stand, in names sorted ignoring case.
template <class TItems>
auto LowerBoundByName(TItems& AItems, const String& AName) {
  // Correct only while the items are sorted by the same CompareText order; Add keeps them so. The
  // result is the first item not less than AName, which may be a different name or the end, so
  // callers test for equality themselves.
  return std::lower_bound(AItems.begin(), AItems.end(), AName,
                          [](const auto& I, const String& N) { return CompareText(I.Name, N) < 0; });
}
}  // namespace

// Inserts at the sorted position. With "Alpha" and "Gamma" present, "beta" goes to index 1, while
// "ALPHA" is dropped and the first record's address stays. An insertion shifts the index of every
// later name, so indexes are not lasting handles.
void TdxProductResourceStrings::Add(const String& AResStringName, const TResStringRec* AResStringAddr) {
  auto It = LowerBoundByName(FResStringNames, AResStringName);
  if (It != FResStringNames.end() && CompareText(It->Name, AResStringName) == 0) return;
  FResStringNames.insert(It, TItem{AResStringName, AResStringAddr});
}

void TdxProductResourceStrings::Clear() { FResStringNames.clear(); }

Integer TdxProductResourceStrings::GetIndexByName(const String& AName) const {
  auto It = LowerBoundByName(FResStringNames, AName);
  if (It == FResStringNames.end() || CompareText(It->Name, AName) != 0) return -1;
  return Integer(It - FResStringNames.begin());
}

void TdxProductResourceStrings::CheckIndex(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= ResStringsCount()) throw EStringListError(SListIndexError, {AIndex});
}

const String& TdxProductResourceStrings::Names(Integer AIndex) const {
  CheckIndex(AIndex);
  return FResStringNames[size_t(AIndex)].Name;
}

String TdxProductResourceStrings::Values(Integer AIndex) const {
  // Addresses checks the index, so a bad one raises before the record is read.
  return LoadResString(*Addresses(AIndex));
}

const TResStringRec* TdxProductResourceStrings::Addresses(Integer AIndex) const {
  CheckIndex(AIndex);
  return FResStringNames[size_t(AIndex)].Addr;
}

void TdxProductResourceStrings::SetTranslation(Integer AIndex) {
  // The handler belongs to the shared repository and not to the product. Without a handler nothing
  // happens, and AIndex is not checked.
  const TdxLocalizationTranslateResStringEvent& Event = dxResourceStringsRepository()->OnTranslateResString;
  if (Event) Event(Names(AIndex), Addresses(AIndex));
}

void TdxProductResourceStrings::Translate() {
  for (Integer I = 0; I < ResStringsCount(); ++I) SetTranslation(I);
}

void TdxProductResourceStrings::InitializeResStringNames() {
  if (FInitializeProc) FInitializeProc(this);
}

TdxResourceStringsRepository* FdxResourceStringsRepository = nullptr;

TdxResourceStringsRepository* dxResourceStringsRepository() {
  if (!FdxResourceStringsRepository) FdxResourceStringsRepository = New<TdxResourceStringsRepository>();
  return FdxResourceStringsRepository;
}

void TdxResourceStringsRepository::Destroy() {
  FProducts.clear();
  FListeners.clear();
  inherited::Destroy();
}

void TdxResourceStringsRepository::RegisterProduct(const String& AProductName,
                                                   TdxAddResourceStringsProcedure AAddStringsProc) {
  // Names are not checked for duplicates. Two products of the same name both stay, and lookups by
  // name find the one registered first.
  FProducts.emplace_back(New<TdxProductResourceStrings>(AProductName, AAddStringsProc));
}

void TdxResourceStringsRepository::UnRegisterProduct(const String& AProductName) {
  Integer I = GetProductIndexByName(AProductName);
  if (I >= 0) FProducts.erase(FProducts.begin() + I);
}

Integer TdxResourceStringsRepository::GetProductIndexByName(const String& AName) const {
  // Product names must match exactly, unlike the string names inside a product, which are compared
  // ignoring case.
  for (size_t I = 0; I < FProducts.size(); ++I)
    if (FProducts[I]->Name() == AName) return Integer(I);
  return -1;
}

String TdxResourceStringsRepository::GetOriginalValue(const String& AName) const {
  // Products are searched in order of registration, so the earliest one that knows the name wins.
  // Values loads the resource itself and does not look at texts set through cxSetResourceString.
  for (const auto& P : FProducts) {
    Integer I = P->GetIndexByName(AName);
    if (I >= 0) return P->Values(I);
  }
  return String();
}

void TdxResourceStringsRepository::Translate() {
  // Without a handler each SetTranslation would do nothing, so the walk is skipped. Listeners are
  // not told here; that takes a separate call to NotifyListeners.
  if (!OnTranslateResString) return;
  for (const auto& P : FProducts) P->Translate();
}

// A listener already in the list is not added again, so one NotifyListeners call reaches it once
// and one RemoveListener takes it out.
void TdxResourceStringsRepository::AddListener(IdxLocalizerListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TdxResourceStringsRepository::RemoveListener(IdxLocalizerListener* AListener) {
  auto It = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (It != FListeners.end()) FListeners.erase(It);
}

void TdxResourceStringsRepository::NotifyListeners() {
  // Uses an index and reads the size anew on each pass, because a callback may add a listener and
  // make the vector move its storage.
  for (size_t I = 0; I < FListeners.size(); ++I) FListeners[I]->TranslationChanged();
}

TdxProductResourceStrings* TdxResourceStringsRepository::Products(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= ProductsCount()) throw EListError(SListIndexError, {AIndex});
  return FProducts[size_t(AIndex)].get();
}

// Replacement texts: FResOriginalStrings[i] (the text and its record) is
// replaced by FResStrings[i].
TdxResStringsModificationMode FResStringsModificationMode = rmmUndefined;

namespace {
struct TResOriginal {
  String Text;
  const TResStringRec* Addr;
};
// The two lists are joined by index alone, so they must grow and be cleared together.
std::vector<TResOriginal> FResOriginalStrings;
std::vector<String> FResStrings;
}  // namespace

// Suppose two records both read "Cancel" and only the first has a replacement. In
// rmmByResStringValue both give the replacement, because the texts are equal; in rmmByResStringID
// only the first does, because addresses are compared. With several matching texts, the earliest
// entry wins.
String cxGetResourceString(const TResStringRec* AResString) {
  ptrdiff_t Index = -1;
  switch (FResStringsModificationMode) {
    case rmmByResStringValue: {
      String Text = LoadResString(*AResString);
      auto It = std::find_if(FResOriginalStrings.begin(), FResOriginalStrings.end(),
                             [&](const TResOriginal& O) { return O.Text == Text; });
      if (It != FResOriginalStrings.end()) Index = It - FResOriginalStrings.begin();
      break;
    }
    case rmmByResStringID: {
      auto It = std::find_if(FResOriginalStrings.begin(), FResOriginalStrings.end(),
                             [&](const TResOriginal& O) { return O.Addr == AResString; });
      if (It != FResOriginalStrings.end()) Index = It - FResOriginalStrings.begin();
      break;
    }
    case rmmUndefined:
      break;
  }
  if (Index < 0) return LoadResString(*AResString);
  return FResStrings[size_t(Index)];
}

void cxSetResourceString(const TResStringRec* AResString, const String& AValue,
                         TdxResStringsModificationMode AMode) {
  // The mode is global: it changes the lookup for replacements set earlier too, not just for this
  // one. Passing rmmUndefined stores the text, but lookups ignore it until the mode changes.
  FResStringsModificationMode = AMode;
  for (size_t I = 0; I < FResOriginalStrings.size(); ++I)
    if (FResOriginalStrings[I].Addr == AResString) {
      // Only the replacement changes; the original text stays as it was loaded on the first call
      // for this record.
      FResStrings[I] = AValue;
      return;
    }
  FResOriginalStrings.push_back(TResOriginal{LoadResString(*AResString), AResString});
  FResStrings.push_back(AValue);
}

void DestroyResStringLists() {
  FResStringsModificationMode = rmmUndefined;
  FResOriginalStrings.clear();
  FResStrings.clear();
}

// ---------------------------------------------------------------------------
// Helpers
Integer dxCompareValues(Integer A, Integer B) { return A < B ? -1 : A > B ? 1 : 0; }

void dxCallNotify(const TNotifyEvent& ANotifyEvent, TObject* ASender) {
  if (ANotifyEvent) ANotifyEvent(ASender);
}

// The range test must come before the cast, which keeps only the low byte: U+0141 would become
// 0x41 and pass for "A".
bool dxCharInSet(Char C, const TSysCharSet& ACharSet) { return C < 0x100 && ACharSet.Contains(Byte(C)); }

Word dxGetWideCharCType1(WideChar C) {
  Word T = 0;
  // A failed query gives 0, so the alpha and numeric tests built on it answer false.
  return dxGetStringTypeW(CT_CTYPE1, &C, 1, &T) ? T : 0;
}

bool dxWideIsAlpha(WideChar C) { return (dxGetWideCharCType1(C) & C1_ALPHA) != 0; }
bool dxCharIsAlpha(Char C) { return dxWideIsAlpha(C); }
bool dxWideIsNumeric(WideChar C) { return (dxGetWideCharCType1(C) & C1_DIGIT) != 0; }
bool dxCharIsNumeric(Char C) { return dxWideIsNumeric(C); }

bool dxGetStringTypeW(Cardinal AInfoType, const WideChar* ASrc, Integer ACount, Word* ACharType) {
  if (AInfoType != CT_CTYPE1) return dxos::QueryStringType(AInfoType, ASrc, ACount, ACharType);
  // Character types come from the locale services, so a test locale applies.
  if (!ASrc || !ACharType) return false;
  // A negative count means zero-terminated text, and the terminator is classified too: "ab" with
  // -1 writes three words, so ACharType must have room for them.
  size_t N = ACount < 0 ? std::char_traits<WideChar>::length(ASrc) + 1 : size_t(ACount);
  for (size_t I = 0; I < N; ++I) ACharType[I] = Locale().CharType(ASrc[I]);
  return true;
}

String dxGetLocaleInfo(Cardinal ALocale, Cardinal ALocaleType, const String& ADefaultValue) {
  String Value;
  return dxos::QueryLocaleInfo(ALocale, ALocaleType, Value) ? Value : ADefaultValue;
}

String dxAnsiStringToWideString(const AnsiString& S, Cardinal ACodePage, Integer ALength) {
  if (S.empty()) return String();
  // ALength counts bytes of S, not characters of the result. For five bytes, 3 converts the first
  // three, while -1 or 9 converts them all.
  if (ALength < 0 || size_t(ALength) > S.size()) return AnsiToString(S, ACodePage);
  return AnsiToString(S.substr(0, size_t(ALength)), ACodePage);
}

AnsiString dxWideStringToAnsiString(const String& S, Cardinal ACodePage, Integer ALength) {
  if (S.empty()) return AnsiString();
  if (ALength < 0 || size_t(ALength) > S.size()) return StringToAnsi(S, ACodePage);
  return StringToAnsi(S.substr(0, size_t(ALength)), ACodePage);
}

String dxAnsiStringToString(const AnsiString& S, Cardinal ACodePage) { return dxAnsiStringToWideString(S, ACodePage); }
AnsiString dxStringToAnsiString(const String& S, Cardinal ACodePage) { return dxWideStringToAnsiString(S, ACodePage); }
String dxStringToWideString(const String& S, Cardinal) { return S; }
String dxWideStringToString(const String& S, Cardinal) { return S; }

// A one-dimensional array becomes one byte per element, a byte string is taken as it is, and
// everything else goes through its text form and the ANSI code page.
AnsiString dxVariantToAnsiString(const Variant& V) {
  const Variant& D = V.Deref();
  if (VarIsArray(D) && VarArrayDimCount(D) == 1) {
    Integer Low = VarArrayLowBound(D, 1), High = VarArrayHighBound(D, 1);
    AnsiString Result;
    if (High < Low) return Result;
    // Computed in 64 bits because High - Low + 1 can exceed the Integer range, as with bounds 0
    // and 2147483647. Bounds 2 and 5 give 4 bytes.
    Result.resize(size_t(Int64(High) - Low + 1));
    // The mask strips the array flag, leaving the element type to compare.
    if ((VarType(D) & varTypeMask) == varByte) {
      Variant A = D;
      std::memcpy(Result.data(), VarArrayLock(A), Result.size());
      VarArrayUnlock(A);
    } else {
      // Elements that are not bytes give one byte each.
      for (Integer I = Low; I <= High; ++I) Result[size_t(I - Low)] = char(D.GetElement(I).AsInteger());
    }
    return Result;
  }
  if (VarType(D) == varString) return D.AsAnsiString();
  return dxWideStringToAnsiString(VarToStr(D), CP_ACP);
}

String dxVariantToWideString(const Variant& V) {
  if (VarIsStr(V)) return VarToStr(V);
  return dxAnsiStringToWideString(dxVariantToAnsiString(V), CP_ACP);
}

String dxVariantToString(const Variant& V) { return dxVariantToWideString(V); }

bool dxVarIsBlob(const Variant& V) { return VarIsStr(V) || (VarIsArray(V) && VarArrayDimCount(V) == 1); }

void cxZeroMemory(void* ADest, Integer ACount) {
  // A negative count would turn into a huge size_t, so it is treated like zero.
  if (ACount > 0) std::memset(ADest, 0, size_t(ACount));
}

void* cxAllocMem(Cardinal ASize) {
  // calloc may return null for a size of 0. Asking for at least one byte makes null mean failure
  // only.
  void* P = std::calloc(ASize ? ASize : 1, 1);
  if (!P) throw EOutOfMemory(SOutOfMemory);
  return P;
}

void cxFreeMem(void* P) { std::free(P); }

void cxCopyData(const void* ASource, void* ADest, Integer ACount) {
  if (ACount > 0) std::memmove(ADest, ASource, size_t(ACount));
}

void WriteIntegerToStream(TStream* AStream, Integer AValue) {
  Cardinal U = Cardinal(AValue);
  // Shifting the unsigned value fixes the byte order whatever the machine uses: 0x12345678 is
  // written as 78 56 34 12, and -2 as FE FF FF FF.
  const Byte Bytes[4] = {Byte(U), Byte(U >> 8), Byte(U >> 16), Byte(U >> 24)};
  AStream->WriteBuffer(Bytes, 4);
}

void ExchangeLongWords(Integer& A, Integer& B) { std::swap(A, B); }

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void dxCoreInitialization() { InitPlatformInfo(); }

void dxCoreFinalization() {
  FreeAndNil(FdxResourceStringsRepository);
  DestroyResStringLists();
  // A library's host must have finalised the loader by now: stop procedures still listed raise
  // here. An executable passes on, and freeing the loader runs them.
  if (IsDLL() && UnitsLoader && !UnitsLoader->FinalizeList().empty())
    throw Exception(u"Need call dxFinalize before free library!");
  FreeAndNil(UnitsLoader);
}
}  // namespace

const TdxModule dxCoreModule = {u"dxCore", &dxCoreInitialization, &dxCoreFinalization};
