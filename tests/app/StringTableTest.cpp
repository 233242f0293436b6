// The program's string table: every resource string of the archive library
// and the UI library's text modules is in it under its record's id, with
// exactly the record's text, and LoadResString reads it from there.
#include "AbConst.h"
#include "AbConstTexts.h"
#include "StringTableTestTexts.h"
#include "cxDataConsts.h"
#include "cxEditConsts.h"
#include "cxExtEditConsts.h"
#include "cxFilterConsts.h"
#include "cxFilterControlStrs.h"
#include "cxLibraryStrs.h"
#include "dxGDIPlusAPITexts.h"
#include "dxSkinsCore.h"
#include "dxSkinsCoreTexts.h"
#include "dxWizardControlStrs.h"
#include "os/Os.h"

#include <gtest/gtest.h>

NV_DEFINE_RES_STRINGS(APP_TEST_TABLE_TEXTS)

namespace {

std::string N(const String& S) { return UTF8Encode(S); }

String FromTable(Integer Id) {
  String Text;
  return nv::os::LoadProgramString(Id, Text) ? Text : String(u"(missing)");
}

TEST(StringTable, ReadsTextsOfThreeModulesFromTheProgramsTable) {
  // A record without a compiled-in text gets its text from the table alone.
  auto TableOnly = [](const TResStringRec& R) { return LoadResString(TResStringRec{R.Identifier, nullptr}); };
  const TResStringRec* Password = nullptr;
  for (Integer I = 0; I < AbStrArrayCount; ++I)
    if (AbStrArray[I].Code == AbInvalidPassword) Password = &AbStrArray[I].Res;
  ASSERT_NE(Password, nullptr);
  EXPECT_EQ(N(TableOnly(*Password)), "Cannot extract file - invalid password");
  EXPECT_EQ(N(TableOnly(sdxSkinInvalidStreamFormat)), "Invalid stream format");
  EXPECT_EQ(N(TableOnly(cxSEditValueOutOfBounds)), "Value out of bounds");
  // The readers the program uses.
  EXPECT_EQ(N(AbStrRes(AbInvalidPassword)), "Cannot extract file - invalid password");
  EXPECT_EQ(N(cxGetResourceString(&sdxSkinInvalidStreamFormat)), "Invalid stream format");
  EXPECT_EQ(N(cxGetResourceString(&cxSEditValueOutOfBounds)), "Value out of bounds");
}

// Every record of every list, so nothing the code shows can differ from the
// table: a text the writer decoded or escaped wrongly shows up here.
TEST(StringTable, HoldsEveryRecordWithItsExactText) {
  struct TEntry {
    const TResStringRec* Rec;
    const char* Name;
  };
#define ENTRY(Name, Id, Text) {&Name, #Name},
  const TEntry Entries[] = {AB_OTHER_TEXTS(ENTRY) CX_LIBRARY_STRS(ENTRY) DX_GDIPLUS_API_TEXTS(ENTRY)
                                DX_SKINS_CORE_TEXTS(ENTRY) DX_WIZARD_CONTROL_STRS(ENTRY) CX_EDIT_CONSTS(ENTRY)
                                    CX_DATA_CONSTS(ENTRY) CX_FILTER_CONSTS(ENTRY) CX_FILTER_CONTROL_STRS(ENTRY)
                                        CX_EXT_EDIT_CONSTS(ENTRY)};
#undef ENTRY
  Integer Checked = 0;
  for (const TEntry& E : Entries) {
    const String Default = E.Rec->Default;
    if (Default.empty()) continue;  // the table gives an empty text as missing
    EXPECT_EQ(N(FromTable(E.Rec->Identifier)), N(Default)) << E.Name;
    EXPECT_EQ(N(LoadResString(*E.Rec)), N(Default)) << E.Name;
    ++Checked;
  }
  for (Integer I = 0; I < AbStrArrayCount; ++I)
    EXPECT_EQ(N(FromTable(AbStrArray[I].Res.Identifier)), N(AbStrArray[I].Res.Default)) << AbStrArray[I].Code;
  EXPECT_GT(Checked, 300);
}

TEST(StringTable, KeepsEveryCharacterOfItsText) {
  const TResStringRec* const Texts[] = {&sTestTurkish, &sTestQuotes, &sTestLines, &sTestOutsideBasicPlane,
                                        &sTestSplit};
  for (const TResStringRec* R : Texts) {
    EXPECT_EQ(FromTable(R->Identifier), String(R->Default)) << N(R->Default);
    EXPECT_EQ(LoadResString(TResStringRec{R->Identifier, nullptr}), String(R->Default)) << N(R->Default);
  }
  EXPECT_EQ(FromTable(sTestOutsideBasicPlane.Identifier).substr(0, 2), String(u"\xD83D\xDE00"));
  EXPECT_EQ(N(FromTable(sTestSplit.Identifier)), "iki parça");
}

TEST(StringTable, AMissingIdFallsBackToTheCompiledText) {
  const TResStringRec Missing{0x7FF0, u"yerleşik metin"};
  String Text;
  EXPECT_FALSE(nv::os::LoadProgramString(Missing.Identifier, Text));
  EXPECT_EQ(LoadResString(Missing), String(u"yerleşik metin"));
  EXPECT_EQ(LoadResString(TResStringRec{0x7FF1, nullptr}), String());
  // A loader a test installs still comes first.
  SetResStringLoader([](Integer, String& T) {
    T = u"yerel";
    return true;
  });
  EXPECT_EQ(LoadResString(sTestTurkish), String(u"yerel"));
  SetResStringLoader(nullptr);
  EXPECT_EQ(LoadResString(sTestTurkish), String(sTestTurkish.Default));
}
}  // namespace
