/*
 * Checks the core layer's global services: the Windows version flags, the loader that runs start
 * and stop procedures, the store of translatable texts, and small conversion, memory and stream
 * helpers. Much of what it tests is process-wide state, such as FIsDLL, IsInitialized, the shared
 * loader and the text repository, so the fixtures save or reset it around their tests. The loader
 * tests register small procedures that write to one log, and the order of its entries is the
 * result. The text tests add a product of their own to the shared repository and take it out again
 * afterwards.
 */
#include "cxLibraryStrs.h"
#include "dxCore.h"
#include "dxHashUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Platform flags
struct TFlagCase {
  Integer Platform, Major, Minor;
  std::vector<bool*> Set;  // every other flag must be False
};

TEST(dxCorePlatform, FlagsFollowTheVersion) {
  // A flag left out of this array is not checked at all, so a new version flag has to be added
  // here as well as to the rows that set it.
  bool* All[] = {&IsWin9X,        &IsWin95,           &IsWin98,    &IsWinMe,           &IsWinNT,
                 &IsWin2K,        &IsWin2KOrLater,    &IsWinXP,    &IsWinXPOrLater,    &IsWin2KOrXP,
                 &IsWinVista,     &IsWinVistaOrLater, &IsWinSeven, &IsWinSevenOrLater, &IsWin8,
                 &IsWin8OrLater};
  // The OrLater flags add up while the plain ones name one version: 6.1 sets IsWinVistaOrLater and
  // IsWinSeven but not IsWinVista. Version 5.2 counts as XP, and 10.0 is past the plain flags, so
  // it sets only IsWinNT and OrLater flags.
  const TFlagCase Cases[] = {
      {1, 4, 0, {&IsWin9X, &IsWin95}},
      {1, 4, 10, {&IsWin9X, &IsWin98}},
      {1, 4, 90, {&IsWin9X, &IsWinMe}},
      {2, 4, 0, {&IsWinNT}},
      {2, 5, 0, {&IsWinNT, &IsWin2K, &IsWin2KOrLater, &IsWin2KOrXP}},
      {2, 5, 2, {&IsWinNT, &IsWin2KOrLater, &IsWinXP, &IsWinXPOrLater, &IsWin2KOrXP}},
      {2, 6, 0, {&IsWinNT, &IsWin2KOrLater, &IsWinXPOrLater, &IsWinVista, &IsWinVistaOrLater}},
      {2, 6, 1, {&IsWinNT, &IsWin2KOrLater, &IsWinXPOrLater, &IsWinVistaOrLater, &IsWinSeven, &IsWinSevenOrLater}},
      {2, 6, 2,
       {&IsWinNT, &IsWin2KOrLater, &IsWinXPOrLater, &IsWinVistaOrLater, &IsWinSevenOrLater, &IsWin8,
        &IsWin8OrLater}},
      {2, 10, 0,
       {&IsWinNT, &IsWin2KOrLater, &IsWinXPOrLater, &IsWinVistaOrLater, &IsWinSevenOrLater, &IsWin8OrLater}},
  };
  for (const TFlagCase& C : Cases) {
    // The rows run on the same globals, so a row also proves that the flags of the row before are
    // cleared: after 4.90, IsWinMe must be False again for platform 2.
    InitPlatformInfo(C.Platform, C.Major, C.Minor, false);
    for (bool* F : All) {
      bool Expected = std::find(C.Set.begin(), C.Set.end(), F) != C.Set.end();
      EXPECT_EQ(*F, Expected) << C.Platform << " " << C.Major << "." << C.Minor << " flag #" << (F - All[0]);
    }
  }
  // The table left the flags at 10.0. Calling without arguments fills them for the running system,
  // so later tests don't inherit the made-up version.
  InitPlatformInfo();
  EXPECT_TRUE(IsWinNT);
  EXPECT_TRUE(IsWinVistaOrLater);
  // A 64-bit program runs only on 64-bit Windows.
  EXPECT_EQ(IsWin64Bit, sizeof(void*) == 8);
}

// ---------------------------------------------------------------------------
// Units loader and module order
std::vector<std::string> Log;
void P1() { Log.push_back("start 1"); }
void P2() { Log.push_back("start 2"); }
void P3() { Log.push_back("start 3"); }
void Q1() { Log.push_back("stop 1"); }
void Q2() { Log.push_back("stop 2"); }
void Q3() { Log.push_back("stop 3"); }
// Used as a start and as a stop. It writes nothing, so its turn shows up in the log as a gap
// between its neighbours.
void Raise() { throw EAbort(u"refused"); }

class dxUnitsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log.clear();
    // The test program may have started the library already, which leaves this True. The tests
    // need it False, because the loader decides by it whether a removed stop procedure is called.
    SavedInitialized = IsInitialized;
    IsInitialized = false;
  }
  void TearDown() override {
    FIsDLL = false;
    IsInitialized = SavedInitialized;
    FreeObj(Loader);
  }
  TdxUnitsLoader* Loader = New<TdxUnitsLoader>();
  bool SavedInitialized = false;
};

TEST_F(dxUnitsLoaderTest, ExecutableRunsStartAtOnceAndStopOnRemove) {
  Loader->AddUnit(&P1, &Q1);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1"));
  EXPECT_TRUE(IsInitialized);
  Loader->RemoveUnit(&Q1);
  Loader->RemoveUnit(&Q1);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "stop 1"));
}

TEST_F(dxUnitsLoaderTest, StopWithoutStartIsNotCalledUntilSomethingStarted) {
  Loader->AddUnit(nullptr, &Q1);
  EXPECT_FALSE(IsInitialized);
  Loader->RemoveUnit(&Q1);
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(Loader->FinalizeList().empty());
}

TEST_F(dxUnitsLoaderTest, LibraryWaitsForInitializeAndFinalizesInReverse) {
  FIsDLL = true;
  Loader->AddUnit(&P1, &Q1);
  Loader->AddUnit(&P2, &Q2);
  Loader->RemoveUnit(&Q2);  // not initialised: removed without a call
  Loader->AddUnit(&P3, &Q3);
  EXPECT_TRUE(Log.empty());
  Loader->Finalize();  // before Initialize: nothing runs, the list empties
  EXPECT_TRUE(Log.empty());
  // Finalize dropped the waiting stops but kept the three starts, including P2 whose stop was
  // removed. Listing only Q1 and Q3 again therefore gives starts 1, 2, 3 on Initialize and stops
  // 3, 1 on Finalize.
  Loader->AddUnit(nullptr, &Q1);
  Loader->AddUnit(nullptr, &Q3);
  Loader->Initialize();
  Loader->Finalize();
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 2", "start 3", "stop 3", "stop 1"));
  EXPECT_FALSE(IsInitialized);
}

TEST_F(dxUnitsLoaderTest, FreeingTheLoaderRunsListedStopsLastFirst) {
  Loader->AddUnit(&P1, &Q1);
  Loader->AddUnit(nullptr, &Q2);
  Loader->AddUnit(nullptr, &Q3);
  // The destructor finalizes the list from its end: Q3, Q2, Q1. Setting Loader to null keeps
  // TearDown from freeing it twice.
  FreeAndNil(Loader);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "stop 3", "stop 2", "stop 1"));
}

TEST_F(dxUnitsLoaderTest, EveryStopRunsWhenOneRaises) {
  Loader->AddUnit(&P1, &Q1);
  Loader->AddUnit(nullptr, &Raise);
  Loader->AddUnit(nullptr, &Q3);
  // Stops run as Q3, Raise, Q1. The exception reaches the caller only after Q1 has run and the
  // list is empty, so one bad unit can't keep the others from cleaning up.
  EXPECT_THROW(Loader->Finalize(), EAbort);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "stop 3", "stop 1"));
  EXPECT_TRUE(Loader->FinalizeList().empty());
}

// Three modules that hand their procedures to the shared loader, as every
// module of the library does in its initialisation and finalisation.
void InitA() { dxUnitsLoader()->AddUnit(&P1, &Q1); }
void InitB() { dxUnitsLoader()->AddUnit(&P2, &Q2); }
void InitC() { dxUnitsLoader()->AddUnit(&P3, &Q3); }
// The stop procedure's address is the key for removal, so it must be the same one that was given
// to AddUnit.
void DoneA() { dxUnitsLoader()->RemoveUnit(&Q1); }
void DoneB() { dxUnitsLoader()->RemoveUnit(&Q2); }
void DoneC() { dxUnitsLoader()->RemoveUnit(&Q3); }
const TdxModule ModuleA = {u"A", &InitA, &DoneA};
const TdxModule ModuleB = {u"B", &InitB, &DoneB};
const TdxModule ModuleC = {u"C", &InitC, &DoneC};
const TdxModule ModuleRaising = {u"R", &Raise, nullptr};
// The failure comes from the module's own finalisation, not from a stop listed in the loader, so
// it tests dxStopModules rather than Finalize.
const TdxModule ModuleRaisingStop = {u"S", nullptr, &Raise};

TEST_F(dxUnitsLoaderTest, ModulesStartInListOrderAndStopInReverse) {
  // The library's own modules may already be listed (the test program starts them).
  const auto Listed = dxUnitsLoader()->FinalizeList().size();
  const TdxModule* const Modules[] = {&ModuleA, &ModuleB, &ModuleC};
  dxStartModules(Modules);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 2", "start 3"));
  // The same array is walked backwards: DoneC, DoneB and DoneA each remove one unit, and the
  // loader calls its stop because the first start had set IsInitialized.
  dxStopModules(Modules);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 2", "start 3", "stop 3", "stop 2", "stop 1"));
  EXPECT_EQ(dxUnitsLoader()->FinalizeList().size(), Listed);
}

TEST_F(dxUnitsLoaderTest, EveryModuleStopRunsWhenOneRaises) {
  const auto Listed = dxUnitsLoader()->FinalizeList().size();
  const TdxModule* const Modules[] = {&ModuleA, &ModuleRaisingStop, &ModuleC};
  dxStartModules(Modules);
  EXPECT_THROW(dxStopModules(Modules), EAbort);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 3", "stop 3", "stop 1"));
  EXPECT_EQ(dxUnitsLoader()->FinalizeList().size(), Listed);
}

TEST_F(dxUnitsLoaderTest, ModulesInALibraryStartWhenTheHostInitializes) {
  FIsDLL = true;
  const TdxModule* const Modules[] = {&ModuleA, &ModuleB, &ModuleC};
  dxStartModules(Modules);
  EXPECT_TRUE(Log.empty());
  dxUnitsLoader()->Initialize();
  dxUnitsLoader()->Finalize();
  dxStopModules(Modules);  // finalised already: removing calls nothing
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 2", "start 3", "stop 3", "stop 2", "stop 1"));
}

TEST_F(dxUnitsLoaderTest, AFailedStartStopsTheModulesAlreadyStarted) {
  const auto Listed = dxUnitsLoader()->FinalizeList().size();
  const TdxModule* const Modules[] = {&ModuleA, &ModuleB, &ModuleRaising, &ModuleC};
  // A and B start, then R throws. C is not reached, B and A are stopped in that order, and the
  // exception goes on to the caller, so a failed start leaves no unit listed.
  EXPECT_THROW(dxStartModules(Modules), EAbort);
  EXPECT_THAT(Log, ::testing::ElementsAre("start 1", "start 2", "stop 2", "stop 1"));
  EXPECT_EQ(dxUnitsLoader()->FinalizeList().size(), Listed);
}

TEST_F(dxUnitsLoaderTest, UnloadingALibraryWithListedStopsRaises) {
  FIsDLL = true;
  dxUnitsLoader()->AddUnit(nullptr, &Q1);
  try {
    dxCoreModule.Finalization();
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"Need call dxFinalize before free library!");
  }
  // The repository went first; bring the library's texts back for the other tests.
  FIsDLL = false;
  dxUnitsLoader()->RemoveUnit(&Q1);
  // Tests further down look up the CoreLibrary product and would not find it without this call.
  cxLibraryStrsModule.Initialization();
  EXPECT_TRUE(Log.empty());
}

// ---------------------------------------------------------------------------
// Resource strings
const TResStringRec ResZeta = {0x7F00, u"zeta"};
const TResStringRec ResAlpha = {0x7F01, u"alpha"};
// Two records with different identifiers and equal text, which lets a test tell replacement by
// record from replacement by text.
const TResStringRec ResSame1 = {0x7F02, u"same"};
const TResStringRec ResSame2 = {0x7F03, u"same"};

void AddTestNames(TdxProductResourceStrings* AProduct) {
  AProduct->Add(u"sZeta", &ResZeta);
  AProduct->Add(u"sAlpha", &ResAlpha);
  AProduct->Add(u"SALPHA", &ResSame1);  // the same name in other case: ignored
  AProduct->Add(u"sSame2", &ResSame2);
}

class dxResourceStringsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (Repository->GetProductIndexByName(u"Test") >= 0) Repository->UnRegisterProduct(u"Test");
    // The handler captures a local variable of its test by reference, so it must not outlive that
    // test in the shared repository.
    Repository->OnTranslateResString = nullptr;
    DestroyResStringLists();
    SetResStringLoader(nullptr);
  }
  TdxResourceStringsRepository* Repository = dxResourceStringsRepository();
};

TEST_F(dxResourceStringsTest, RegisteredNamesAreSortedAndFoundIgnoringCase) {
  Repository->RegisterProduct(u"Test", &AddTestNames);
  TdxProductResourceStrings* P = Repository->Products(Repository->GetProductIndexByName(u"Test"));
  ASSERT_EQ(P->ResStringsCount(), 3);
  EXPECT_EQ(P->Names(0), u"sAlpha");
  EXPECT_EQ(P->Names(1), u"sSame2");
  EXPECT_EQ(P->Names(2), u"sZeta");
  EXPECT_EQ(P->GetIndexByName(u"SZETA"), 2);
  EXPECT_EQ(P->GetIndexByName(u"sMissing"), -1);
  // Index 0 is sAlpha. Its text is still alpha, so the first record added under a name wins over a
  // later duplicate.
  EXPECT_EQ(P->Values(0), u"alpha");
  EXPECT_THROW(P->Names(3), EListError);
  EXPECT_EQ(Repository->GetOriginalValue(u"szeta"), u"zeta");
  EXPECT_EQ(Repository->GetOriginalValue(u"sMissing"), u"");
}

TEST_F(dxResourceStringsTest, ProductKeysAreExactAndMayRepeat) {
  Integer Before = Repository->ProductsCount();
  Repository->RegisterProduct(u"Test", &AddTestNames);
  Repository->RegisterProduct(u"Test", nullptr);
  EXPECT_EQ(Repository->ProductsCount(), Before + 2);
  Repository->UnRegisterProduct(u"TEST");  // case-sensitive: nothing
  Repository->UnRegisterProduct(u"Unknown");
  EXPECT_EQ(Repository->ProductsCount(), Before + 2);
  Repository->UnRegisterProduct(u"Test");  // the first one goes
  ASSERT_EQ(Repository->ProductsCount(), Before + 1);
  // The product left over has no names, so the one removed was the first, with its three.
  EXPECT_EQ(Repository->Products(Repository->GetProductIndexByName(u"Test"))->ResStringsCount(), 0);
}

TEST_F(dxResourceStringsTest, TranslateCallsTheEventPerNameInSortedOrder) {
  Repository->RegisterProduct(u"Test", &AddTestNames);
  std::vector<String> Names;
  Repository->Translate();  // no event: nothing happens
  Repository->OnTranslateResString = TdxLocalizationTranslateResStringEvent::Bind(
      [&](const String& AName, const TResStringRec* ARes) {
        // Translate may also report names of other registered products, such as the library's own,
        // so only this test's records are kept.
        if (ARes == &ResAlpha || ARes == &ResSame2 || ARes == &ResZeta) Names.push_back(AName);
      });
  Repository->Translate();
  EXPECT_THAT(Names, ::testing::ElementsAre(u"sAlpha", u"sSame2", u"sZeta"));
}

struct TListener : IdxLocalizerListener {
  int Calls = 0;
  void TranslationChanged() override { ++Calls; }
};

TEST_F(dxResourceStringsTest, ListenersAreNotifiedOnce) {
  TListener A, B;
  Repository->AddListener(&A);
  // Adding A twice keeps one entry: two notifications give it 2 calls, not 4. B is gone before the
  // second and gets 1.
  Repository->AddListener(&A);
  Repository->AddListener(&B);
  Repository->NotifyListeners();
  Repository->RemoveListener(&B);
  Repository->NotifyListeners();
  // The listeners live on the stack and the repository keeps their addresses, so both must be
  // removed before the test returns.
  Repository->RemoveListener(&A);
  EXPECT_EQ(A.Calls, 2);
  EXPECT_EQ(B.Calls, 1);
}

TEST_F(dxResourceStringsTest, CoreLibraryTexts) {
  const std::pair<const char16_t*, const char16_t*> Texts[] = {
      {u"scxCantCreateRegistryKey", u"Can't create the registry key: \\%s"},
      {u"scxCantOpenRegistryKey", u"Can't open the registry key: \\%s"},
      {u"scxErrorStoreObject", u"Error store %s object"},
      {u"scxConverterCantCreateStyleRepository", u"Can't create the Style Repository"},
      {u"scxBuiltInLookAndFeelStyles", u"Built-In Look && Feel Styles"},
      {u"scxLockedStateText", u"Please wait..."},
      {u"cxSDateToday", u"today"},         {u"cxSDateYesterday", u"yesterday"},
      {u"cxSDateTomorrow", u"tomorrow"},   {u"cxSDateSunday", u"Sunday"},
      {u"cxSDateMonday", u"Monday"},       {u"cxSDateTuesday", u"Tuesday"},
      {u"cxSDateWednesday", u"Wednesday"}, {u"cxSDateThursday", u"Thursday"},
      {u"cxSDateFriday", u"Friday"},       {u"cxSDateSaturday", u"Saturday"},
      {u"cxSDateFirst", u"first"},         {u"cxSDateSecond", u"second"},
      {u"cxSDateThird", u"third"},         {u"cxSDateFourth", u"fourth"},
      {u"cxSDateFifth", u"fifth"},         {u"cxSDateSixth", u"sixth"},
      {u"cxSDateSeventh", u"seventh"},     {u"cxSDateBOM", u"bom"},
      {u"cxSDateEOM", u"eom"},             {u"cxSDateNow", u"now"},
  };
  Integer I = Repository->GetProductIndexByName(u"CoreLibrary");
  ASSERT_GE(I, 0);
  TdxProductResourceStrings* P = Repository->Products(I);
  // Equal counts catch a name added to the library but not to this table, which the loop alone
  // would miss.
  EXPECT_EQ(P->ResStringsCount(), Integer(std::size(Texts)));
  for (const auto& [Name, Text] : Texts) {
    Integer N = P->GetIndexByName(Name);
    ASSERT_GE(N, 0) << std::string(Name, Name + std::char_traits<char16_t>::length(Name));
    EXPECT_EQ(P->Values(N), Text);
  }
  EXPECT_EQ(Repository->GetOriginalValue(u"cxSDateNow"), u"now");
}

TEST_F(dxResourceStringsTest, LookupFollowsTheStringTableUntilAReplacementIsSet) {
  // A string table that knows one of the library's texts.
  SetResStringLoader([](Integer Id, String& Text) {
    // False means the table has no such text, and the record's own text is used.
    if (Id != scxLockedStateText.Identifier) return false;
    Text = u"Bitte warten...";
    return true;
  });
  TdxProductResourceStrings* P = Repository->Products(Repository->GetProductIndexByName(u"CoreLibrary"));
  for (Integer I = 0; I < P->ResStringsCount(); ++I)
    EXPECT_EQ(cxGetResourceString(P->Addresses(I)), LoadResString(*P->Addresses(I)));
  EXPECT_EQ(cxGetResourceString(scxLockedStateText), u"Bitte warten...");

  cxSetResourceString(&ResSame1, u"by record");
  EXPECT_EQ(cxGetResourceString(ResSame1), u"by record");
  EXPECT_EQ(cxGetResourceString(ResSame2), u"same");
  // Now the record's original text, same, is the key, so ResSame2 changes with it and ResAlpha
  // doesn't.
  cxSetResourceString(&ResSame1, u"by text", rmmByResStringValue);
  EXPECT_EQ(cxGetResourceString(ResSame1), u"by text");
  EXPECT_EQ(cxGetResourceString(ResSame2), u"by text");  // same text, so replaced too
  EXPECT_EQ(cxGetResourceString(ResAlpha), u"alpha");
  DestroyResStringLists();
  EXPECT_EQ(FResStringsModificationMode, rmmUndefined);
  EXPECT_EQ(cxGetResourceString(ResSame1), u"same");
}

// ---------------------------------------------------------------------------
// Helpers
TEST(dxCoreHelpers, CRC32) {
  EXPECT_EQ(dxCRC32("abc", 3), 0x352441C2u);
  EXPECT_EQ(dxCRC32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(dxCRC32("abc", 0), 0u);
  EXPECT_EQ(dxCRC32("abc", -1), 0u);
}

TEST(dxCoreHelpers, ComparisonsAndCharacters) {
  EXPECT_EQ(dxCompareValues(-1, 1), -1);
  EXPECT_EQ(dxCompareValues(5, 5), 0);
  EXPECT_EQ(dxCompareValues(MinInt, -1), -1);
  // Subtracting to compare would fail here: 7 - MinInt is 2147483655, beyond the 32-bit range, and
  // would wrap to a negative number.
  EXPECT_EQ(dxCompareValues(7, MinInt), 1);

  TSysCharSet Digits("0123456789");
  EXPECT_TRUE(dxCharInSet(u'7', Digits));
  EXPECT_FALSE(dxCharInSet(u'a', Digits));
  EXPECT_FALSE(dxCharInSet(Char(0x0137), Digits));  // 0x37 is '7' in its low byte

  EXPECT_TRUE(dxCharIsAlpha(u'q'));
  EXPECT_TRUE(dxCharIsAlpha(u'\u015F'));  // s with cedilla
  EXPECT_FALSE(dxCharIsAlpha(u'4'));
  EXPECT_TRUE(dxCharIsNumeric(u'4'));
  EXPECT_FALSE(dxCharIsNumeric(u'x'));
  EXPECT_EQ(dxGetLocaleInfo(0x7FFFFFFF, 0x7FFFFFFF, u"fallback"), u"fallback");

  TOwned<TList> Sender(New<TList>());
  std::vector<TObject*> Seen;
  dxCallNotify(nullptr, Sender.get());
  dxCallNotify(TNotifyEvent::Bind([&](TObject* S) { Seen.push_back(S); }), Sender.get());
  EXPECT_THAT(Seen, ::testing::ElementsAre(Sender.get()));
}

TEST(dxCoreHelpers, StringAndVariantConversions) {
  // Code page 1254 is Turkish. Byte FD is dotless i there but y with acute in 1252, so a wrong
  // code page would show.
  EXPECT_EQ(dxAnsiStringToString("\xE7\xFD", 1254), u"\u00E7\u0131");
  EXPECT_EQ(dxAnsiStringToWideString("abc", CP_UTF8, 2), u"ab");
  EXPECT_EQ(dxAnsiStringToWideString("", CP_UTF8), u"");
  EXPECT_EQ(dxStringToAnsiString(u"\u00E7", 1254), "\xE7");
  // The limit counts UTF-16 units of the source, not bytes of the result: one character becomes
  // two bytes in UTF-8.
  EXPECT_EQ(dxWideStringToAnsiString(u"\u00E9t\u00E9", CP_UTF8, 1), "\xC3\xA9");

  Variant Bytes = VarArrayCreate({0, 2}, varByte);
  Bytes.PutElement(0, Byte('a'));
  Bytes.PutElement(1, Byte(0));
  Bytes.PutElement(2, Byte(0xFF));
  // The length is given because the array holds a zero byte, where a plain literal would end.
  EXPECT_EQ(dxVariantToAnsiString(Bytes), std::string("a\0\xFF", 3));
  EXPECT_EQ(dxVariantToAnsiString(Variant::FromAnsiString("\x80raw")), "\x80raw");
  EXPECT_EQ(dxVariantToAnsiString(Variant(Integer(42))), "42");
  EXPECT_EQ(dxVariantToString(Variant(u"text")), u"text");
  EXPECT_EQ(dxVariantToString(Variant(Integer(-7))), u"-7");

  EXPECT_TRUE(dxVarIsBlob(Variant(u"s")));
  EXPECT_TRUE(dxVarIsBlob(Bytes));
  EXPECT_FALSE(dxVarIsBlob(Variant(Integer(1))));
  EXPECT_FALSE(dxVarIsBlob(Null()));
}

TEST(dxCoreHelpers, MemoryAndStreams) {
  Byte* P = static_cast<Byte*>(cxAllocMem(16));
  EXPECT_TRUE(std::all_of(P, P + 16, [](Byte B) { return B == 0; }));
  cxCopyData("abcdef", P, 6);
  // The first four bytes abcd go to offset 2, giving ababcd. A simple forward copy would read
  // bytes it had already overwritten and give ababab.
  cxCopyData(P, P + 2, 4);  // overlapping
  EXPECT_EQ(std::string(reinterpret_cast<char*>(P), 6), "ababcd");
  cxZeroMemory(P, 2);
  EXPECT_EQ(P[0] | P[1], 0);
  cxFreeMem(P);

  TOwned<TBytesStream> S(New<TBytesStream>());
  WriteIntegerToStream(S.get(), 0x01020304);
  WriteIntegerToStream(S.get(), -2);
  // Four bytes per number, lowest byte first. -2 is FFFFFFFE in two's complement, hence FE FF FF
  // FF.
  EXPECT_EQ(S->Bytes(), (TBytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));

  Integer A = 1, B = 2;
  ExchangeLongWords(A, B);
  EXPECT_EQ(A * 10 + B, 21);
}

}  // namespace
