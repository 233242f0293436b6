// The hashed item list as it grows past its first 1,021 buckets: finding,
// duplicates, deleting, renaming, replacing and clearing keep their answers
// and the list its order; names compare as CompareText does whatever the
// locale; and adding, renaming, finding and deleting read a few names and
// step over a few chained items per entry, however long the list.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AbArcTyp.h"
#include "AbExcept.h"
#include "Framework.h"

namespace {

// Every name the list or the archive compares is read through the item: the
// count shows, with the list's chain steps, what a lookup costs without a
// clock.
int LstNameReads = 0;
int LstFreed = 0;

class TLstItem : public TAbArchiveItem {
  NV_CLASS(TLstItem, TAbArchiveItem)
 public:
  String GetFileName() const override {
    ++LstNameReads;
    return inherited::GetFileName();
  }
  void Destroy() override {
    ++LstFreed;
    inherited::Destroy();
  }
};

TLstItem* LstNamed(const String& Name) {
  TLstItem* Item = New<TLstItem>();
  Item->SetFileName(Name);
  return Item;
}

String LstName(int I) { return u"dir" + IntToStr(I % 97) + u"/file" + IntToStr(I) + u".txt"; }

// An archive type whose save drops what was deleted and clears the rest.
class TLstArchive : public TAbArchive {
  NV_CLASS(TLstArchive, TAbArchive)
 public:
  TAbArchiveItem* CreateItem(const String& FileSpec) override { return LstNamed(FixName(FileSpec)); }

 protected:
  void ExtractItemAt(Integer, const String&) override {}
  void ExtractItemToStreamAt(Integer, TStream*) override {}
  void LoadArchive() override {}
  void SaveArchive() override {
    ItemList()->DeleteMarked();
    for (TAbArchiveItem* Item : *ItemList()) Item->SetAction(aaNone);
  }
  void TestItemAt(Integer) override {}
};

struct TLstFixture {
  TOwned<TMemoryStream> Stream{New<TMemoryStream>()};
  TOwned<TLstArchive> Arc{New<TLstArchive>(static_cast<TStream*>(Stream.get()), String(u"list.arc"))};
  std::vector<std::pair<String, TAbProcessType>> Failures;
  TLstFixture() {
    Arc->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType T, TAbErrorClass, Integer Code) {
          EXPECT_EQ(Code, AbDuplicateName);
          Failures.push_back({Item->FileName(), T});
        });
  }
  // As loading lists them: unchanged.
  void LoadNames(int From, int To) {
    for (int I = From; I < To; ++I) Arc->ItemList()->Add(LstNamed(LstName(I)));
  }
};

// Restores the default locale services.
struct TLstLocale {
  explicit TLstLocale(const String& Name) { SetLocale(MakeFakeLocale(Name)); }
  ~TLstLocale() { SetLocale(nullptr); }
  TLstLocale(const TLstLocale&) = delete;
  TLstLocale& operator=(const TLstLocale&) = delete;
};

TEST(AbArchiveListGrowth, AnswersAndOrderHoldAcrossRegrowths) {
  TOwned<TAbArchiveList> List(New<TAbArchiveList>(true));
  std::vector<TAbArchiveItem*> Items;
  auto Add = [&](const String& Name) {
    Items.push_back(LstNamed(Name));
    EXPECT_EQ(List->Add(Items.back()), Integer(Items.size()) - 1);
  };
  // Of two items of one name Find gives the one added or renamed last: the
  // first, once a rename linked it again.
  Add(u"same.txt");
  Add(u"SAME.TXT");
  EXPECT_EQ(List->Find(u"Same.Txt"), 1);
  List->UpdateHash(Items[0], u"same.txt");
  EXPECT_EQ(List->Find(u"Same.Txt"), 0);
  const int N = 10000;  // several regrowths
  int Moved = 0;
  for (int I = 0; I < N; ++I) {
    Add(LstName(I));
    Moved += List->Find(u"SAME.txt") != 0;
  }
  EXPECT_EQ(Moved, 0);
  auto ExpectListed = [&] {
    ASSERT_EQ(List->Count(), Integer(Items.size()));
    int Wrong = 0;
    for (size_t I = 0; I < Items.size(); ++I) {
      const String Upper = UpperCase(Items[I]->FileName());
      if (List->Get(Integer(I)) != Items[I] || List->IndexOf(Items[I]) != Integer(I)) ++Wrong;
      // The two "same.txt" answer for each other.
      if (I >= 2 && List->Find(Upper) != Integer(I)) ++Wrong;
    }
    EXPECT_EQ(Wrong, 0);
  };
  ExpectListed();
  EXPECT_EQ(List->Find(LstName(N)), -1);

  // Duplicates: deleted ones are found, not active.
  Items[0]->SetAction(aaDelete);
  EXPECT_TRUE(List->IsActiveDupe(u"same.txt"));
  EXPECT_EQ(List->FindActive(u"same.txt"), 1);
  Items[1]->SetAction(aaDelete);
  EXPECT_FALSE(List->IsActiveDupe(u"same.txt"));
  EXPECT_EQ(List->FindActive(u"same.txt"), -1);
  EXPECT_EQ(List->Find(u"same.txt"), 0);

  // A rename moves the item to its new name's chain.
  Items[500]->SetFileName(u"renamed/500.txt");
  List->UpdateHash(Items[500], LstName(498));
  EXPECT_EQ(List->Find(u"RENAMED/500.TXT"), 500);
  EXPECT_EQ(List->Find(LstName(498)), -1);

  // Deleting one item, replacing one, then every item marked at once.
  const int Freed = LstFreed;
  List->Delete(2);
  Items.erase(Items.begin() + 2);
  EXPECT_EQ(List->Find(LstName(0)), -1);
  const String Replaced = Items[7]->FileName();
  List->Put(7, LstNamed(u"put.txt"));
  Items[7] = List->Get(7);
  EXPECT_EQ(List->Find(u"PUT.TXT"), 7);
  EXPECT_EQ(List->Find(Replaced), -1);
  EXPECT_EQ(LstFreed, Freed + 2);
  std::vector<TAbArchiveItem*> Kept;
  std::vector<String> Dropped;  // "SAME.TXT" among them, which "same.txt" answers for
  for (size_t I = 0; I < Items.size(); ++I) {
    Items[I]->SetAction(I % 3 == 1 ? aaDelete : aaNone);
    if (I % 3 != 1)
      Kept.push_back(Items[I]);
    else
      Dropped.push_back(Items[I]->FileName());
  }
  List->DeleteMarked();
  EXPECT_EQ(LstFreed, Freed + 2 + int(Dropped.size()));
  Items = Kept;
  ExpectListed();
  int Found = 0;
  for (const String& Name : Dropped) Found += List->Find(Name) >= 0;
  EXPECT_EQ(Found, 1);
  EXPECT_EQ(List->Find(u"SAME.TXT"), 0);

  // Cleared, the list starts again from its first buckets.
  List->Clear();
  EXPECT_EQ(LstFreed, Freed + 2 + int(Dropped.size()) + int(Kept.size()));
  EXPECT_EQ(List->Count(), 0);
  EXPECT_EQ(List->Find(u"put.txt"), -1);
  Items.clear();
  for (int I = 0; I < 3000; ++I) Add(LstName(I));
  ExpectListed();
  Add(u"dir1/FILE1.TXT");
  EXPECT_EQ(List->Find(LstName(1)), 3000);
}

// A name is taken when CompareText says it is: ASCII letters in any case,
// every other character exactly, whatever the locale's upper case makes of
// it (the Turkish one turns i into İ).
TEST(AbArchiveListGrowth, NamesCompareAsCompareTextDoesWhateverTheLocale) {
  struct TCase {
    const char16_t* Held;
    const char16_t* Asked;
    bool Taken;
  };
  const TCase Cases[] = {
      {u"file.txt", u"FILE.TXT", true},
      {u"Çiçek/Dosya.txt", u"Çiçek/DOSYA.TXT", true},
      {u"çiçek.txt", u"Çiçek.txt", false},
      {u"ılık.txt", u"ILIK.txt", false},
      {u"İstanbul.txt", u"istanbul.txt", false},
      {u"straße.txt", u"STRASSE.TXT", false},
  };
  for (const char16_t* Locale : {u"en-US", u"tr-TR"})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(UTF8Encode(String(Locale) + u" " + C.Held + u" " + C.Asked));
      TLstLocale Scope(Locale);
      TLstFixture F;
      F.LoadNames(0, 1500);
      F.Arc->ItemList()->Add(LstNamed(C.Held));
      F.LoadNames(1500, 3000);
      EXPECT_EQ(F.Arc->FindFile(C.Asked), C.Taken ? 1500 : -1);
      EXPECT_EQ(F.Arc->ItemList()->IsActiveDupe(C.Asked), C.Taken);
      // Adding and renaming to the name are refused exactly when it is taken.
      F.Arc->Add(F.Arc->CreateItem(C.Asked));
      EXPECT_EQ(F.Arc->Count(), C.Taken ? 3001 : 3002);
      if (!C.Taken) F.Arc->Items(3001)->SetAction(aaDelete);
      F.Arc->Move(F.Arc->Items(7), C.Asked);
      EXPECT_EQ(F.Failures.size(), C.Taken ? 2u : 0u);
      EXPECT_EQ(F.Arc->Items(7)->FileName(), C.Taken ? LstName(7) : String(C.Asked));
    }
}

TEST(AbArchiveListGrowth, MoveRefusesOnlyAnotherActiveItemOfTheName) {
  TLstFixture F;
  F.LoadNames(0, 5000);
  F.Arc->Items(4000)->SetAction(aaDelete);
  struct TCase {
    Integer Item;
    String NewName;
    bool Refused;
  };
  const TCase Cases[] = {
      {10, UpperCase(LstName(3000)), true},  // another item's name
      {11, UpperCase(LstName(11)), false},   // its own, in other letters
      {12, LstName(4000), false},            // held by a deleted item
      {13, u"moved/13.txt", false},
      {14, u"MOVED/13.TXT", true},           // taken by the rename before
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(UTF8Encode(C.NewName));
    const String Old = F.Arc->Items(C.Item)->FileName();
    F.Failures.clear();
    F.Arc->Move(F.Arc->Items(C.Item), C.NewName);
    if (C.Refused) {
      ASSERT_EQ(F.Failures.size(), 1u);
      EXPECT_EQ(F.Failures[0].second, ptMove);
      EXPECT_EQ(F.Arc->Items(C.Item)->FileName(), Old);
      EXPECT_EQ(F.Arc->Items(C.Item)->Action(), aaNone);
      continue;
    }
    EXPECT_TRUE(F.Failures.empty());
    EXPECT_EQ(F.Arc->Items(C.Item)->FileName(), C.NewName);
    EXPECT_EQ(F.Arc->Items(C.Item)->Action(), aaMove);
    EXPECT_EQ(F.Arc->FindFile(C.NewName), C.Item);
    if (CompareText(Old, C.NewName) != 0) {
      EXPECT_EQ(F.Arc->FindFile(Old), -1);
    }
  }
  // The old names are free again, the new ones taken.
  F.Failures.clear();
  F.Arc->Add(F.Arc->CreateItem(LstName(13)));
  F.Arc->Add(F.Arc->CreateItem(u"Moved/13.txt"));
  ASSERT_EQ(F.Failures.size(), 1u);
  EXPECT_EQ(F.Failures[0].second, ptAdd);
  EXPECT_EQ(F.Arc->FindFile(LstName(13)), 5000);
}

// The work of a lookup grows with the items of its name, not with the list:
// an archive grown one add at a time, every entry renamed, found and deleted
// reads each name and steps over each chain's items a few times. Chains that
// do not grow, or a scan of the whole list, take tens to thousands of either
// per item here.
TEST(AbArchiveListGrowth, EditingLooksAtAFewItemsPerEntry) {
  const int N = 20000;
  TLstFixture F;
  std::vector<String> NewNames;
  for (int I = 0; I < N; ++I) NewNames.push_back(u"renamed/" + LstName(I));
  const int Bound = 4 * N;  // the reads and steps each pass may take
  // Stops at the bound, so that a lookup grown linear fails soon.
  auto Pass = [&](const char* What, const std::function<void(int)>& Step) {
    SCOPED_TRACE(What);
    LstNameReads = 0;
    const Int64 Steps = F.Arc->ItemList()->ChainSteps();
    auto Taken = [&] { return F.Arc->ItemList()->ChainSteps() - Steps; };
    for (int I = 0; I < N && LstNameReads <= Bound && Taken() <= Bound; ++I) Step(I);
    EXPECT_LE(LstNameReads, Bound);
    EXPECT_LE(Taken(), Bound);
  };
  // Each pass on the last one's result: a failed one ends the test.
  Pass("add", [&](int I) { F.Arc->Add(F.Arc->CreateItem(LstName(I))); });
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_EQ(F.Arc->Count(), N);
  Pass("rename", [&](int I) { F.Arc->Move(F.Arc->Items(I), NewNames[size_t(I)]); });
  ASSERT_FALSE(::testing::Test::HasFailure());
  int Wrong = 0;
  Pass("find", [&](int I) { Wrong += F.Arc->FindFile(NewNames[size_t(I)]) != I; });
  EXPECT_EQ(Wrong, 0);
  ASSERT_FALSE(::testing::Test::HasFailure());
  // With the save declined, each delete looks its renamed item up again.
  F.Arc->OnConfirmSave = TAbArchiveConfirmEvent::Bind([](TObject*, bool& Confirm) { Confirm = false; });
  Pass("delete", [&](int I) { F.Arc->DeleteAt(N - 1 - I); });
  EXPECT_TRUE(F.Failures.empty());
  F.Arc->OnConfirmSave = TAbArchiveConfirmEvent();
  F.Arc->Save();
  EXPECT_EQ(F.Arc->Count(), 0);
}

}  // namespace
