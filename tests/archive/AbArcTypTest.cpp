// The archive model over a fake in-memory archive type: extraction with its
// failure reports and progress, folders and options, entry-name safety,
// masks, the hashed item list, saving, logging and extra fields.
#include <gtest/gtest.h>

#include <map>

#include "AbArcTyp.h"
#include "AbDfBase.h"
#include "AbExcept.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "Framework.h"

namespace {

using abtest::TSandbox;

// The archive sees these items as TAbArchiveItem and reaches the extra fields by a static cast, so
// every item put into a TFakeArchive must be a TFakeItem.
class TFakeItem : public TAbArchiveItem {
  NV_CLASS(TFakeItem, TAbArchiveItem)
 public:
  // A name ending in either delimiter is a folder, as "top/sub/" is. The test for an empty name
  // comes first because back() on an empty string is undefined.
  bool GetIsDirectory() const override {
    String N = FileName();
    return !N.empty() && (N.back() == u'/' || N.back() == u'\\');
  }
  std::string Data;
  bool BadCrc = false;
  bool AbortInside = false;  // as an abort from the item-progress event
};

// Items live in memory; extraction writes their data, a "bad" item fails
// its CRC check, a save applies and clears the pending actions.
class TFakeArchive : public TAbArchive {
  NV_CLASS(TFakeArchive, TAbArchive)
 public:
  // Puts the item straight into the list, as a load would: no duplicate check, no failure event,
  // no pending action, and the archive stays unchanged. The list owns the item, so the returned
  // pointer is good until the item is deleted or the archive freed.
  TFakeItem* Put(const String& Name, const std::string& Data = "data") {
    TFakeItem* I = New<TFakeItem>();
    I->SetFileName(Name);
    I->Data = Data;
    I->SetUncompressedSize(Int64(Data.size()));
    ItemList()->Add(I);
    return I;
  }
  int Saves = 0;
  bool FailLoad = false;
  using TAbArchive::FixName;

 protected:
  TAbArchiveItem* CreateItem(const String& FileSpec) override {
    TFakeItem* I = New<TFakeItem>();
    I->SetDiskFileName(FileSpec);
    I->SetFileName(FixName(FileSpec));
    return I;
  }
  // The CRC failure is thrown before the file is created, so a bad item leaves nothing on disk.
  // The inner abort comes after the data is written and marks the archive invalid first, since
  // callers see the status once the exception has passed.
  void ExtractItemAt(Integer Index, const String& UseName) override {
    auto* I = static_cast<TFakeItem*>(Items(Index));
    if (I->IsDirectory()) {
      AbCreateDirectory(UseName);
      return;
    }
    if (I->BadCrc) throw EAbZipBadCRC();
    // The owner closes the file when the scope ends, also when the abort below throws.
    TOwned<TFileStream> F(New<TFileStream>(UseName, fmCreate));
    F->WriteBuffer(I->Data.data(), Integer(I->Data.size()));
    if (I->AbortInside) {
      SetStatus(asInvalid);
      throw EAbUserAbort();
    }
  }
  void ExtractItemToStreamAt(Integer Index, TStream* aStream) override {
    auto* I = static_cast<TFakeItem*>(Items(Index));
    if (I->BadCrc) throw EAbZipBadCRC();
    aStream->WriteBuffer(I->Data.data(), Integer(I->Data.size()));
  }
  void LoadArchive() override {
    if (FailLoad) throw EAbZipInvalid();
  }
  void SaveArchive() override {
    ++Saves;
    // Runs backwards because a delete moves the later items down. Going forward, deleting item 1
    // of three would put item 2 at index 1 and the loop would step over it.
    for (Integer I = Count() - 1; I >= 0; --I) {
      if (Items(I)->Action() == aaDelete)
        ItemList()->Delete(I);
      else
        Items(I)->SetAction(aaNone);
    }
  }
  void TestItemAt(Integer Index) override {
    if (static_cast<TFakeItem*>(Items(Index))->BadCrc) throw EAbZipBadCRC();
  }
};

// One reported failure. The name is copied out of the item, since an item refused by Add is freed
// by the archive and could not be asked later.
struct TFailure {
  String Name;
  TAbProcessType Type;
  TAbErrorClass Class;
  Integer Code;
};

class AbArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  // The archive goes before the stream it was built over. It does not own that stream, so both are
  // freed here.
  void TearDown() override {
    FreeAndNil(Arc);
    FreeAndNil(Stream);
  }
  // A fresh archive over a stream of StreamBytes bytes, extracting into Base.
  void Open(Int64 StreamBytes = 0) {
    FreeAndNil(Arc);
    FreeAndNil(Stream);
    Failures.clear();
    Progress.clear();
    Stream = New<TMemoryStream>();
    // The size decides how the archive is seen when saved: with 0 bytes it is a new one, with more
    // an existing one.
    Stream->SetSize(StreamBytes);
    Arc = New<TFakeArchive>(static_cast<TStream*>(Stream), String(u"fake.arc"));
    Arc->SetBaseDirectory(Box.Root);
    // The handlers write into the fixture's own vectors, so a test that binds a handler of its own
    // to one of these events stops the recording for that event.
    Arc->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType T, TAbErrorClass C, Integer Code) {
          Failures.push_back({Item->FileName(), T, C, Code});
        });
    Arc->OnArchiveProgress =
        TAbArchiveProgressEvent::Bind([this](TObject*, Byte P, bool&) { Progress.push_back(P); });
  }

  TSandbox Box;
  TMemoryStream* Stream = nullptr;
  TFakeArchive* Arc = nullptr;
  std::vector<TFailure> Failures;
  std::vector<int> Progress;
};

TEST_F(AbArchiveTest, FailedItemIsReportedAndTheOthersAreExtracted) {
  Arc->Put(u"a.txt", "first");
  Arc->Put(u"b.txt")->BadCrc = true;
  Arc->Put(u"c.txt", "third");
  Arc->ExtractFiles(u"*");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"a.txt")), "first");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"c.txt")), "third");
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Name, u"b.txt");
  EXPECT_EQ(Failures[0].Type, ptExtract);
  EXPECT_EQ(Failures[0].Class, ecZozazeze);
  EXPECT_EQ(Failures[0].Code, 19);
  // Each of the three items counts, the failed one too: 1/3 gives 33, 2/3 gives 66 and 3/3 gives
  // 100. The second 100 closes the whole call.
  EXPECT_EQ(Progress, (std::vector<int>{33, 66, 100, 100}));
}

TEST_F(AbArchiveTest, EmptyArchiveReportsNoProgress) {
  Arc->ExtractFiles(u"*");
  EXPECT_TRUE(Progress.empty());
}

TEST_F(AbArchiveTest, AbortBetweenItemsRaisesAndAbortInsideAnItemInvalidates) {
  Arc->Put(u"a.txt");
  Arc->Put(u"b.txt");
  // The handler asks for the abort at its first call, so the loop must end before b.txt is
  // reached.
  Arc->OnArchiveProgress = TAbArchiveProgressEvent::Bind([](TObject*, Byte, bool& Abort) { Abort = true; });
  EXPECT_THROW(Arc->ExtractFiles(u"*"), EAbUserAbort);
  EXPECT_FALSE(abtest::Exists(Box.Path(u"b.txt")));

  Open();
  Arc->Put(u"a.txt")->AbortInside = true;
  Arc->Put(u"b.txt");
  // A CRC failure is reported and the loop goes on; an abort inside an item is reported as a
  // failure too, but then leaves the call as an exception, so b.txt is not written.
  EXPECT_THROW(Arc->ExtractFiles(u"*"), EAbUserAbort);
  EXPECT_EQ(Arc->Status(), asInvalid);
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Code, AbUserAbort);
  EXPECT_FALSE(abtest::Exists(Box.Path(u"b.txt")));
}

TEST_F(AbArchiveTest, FoldersFollowTheExtractOptions) {
  Arc->Put(u"top/sub/");
  Arc->Put(u"docs/readme.txt", "text");

  // Without eoRestorePath the stored folders mean nothing: the folder item makes no folder,
  // although eoCreateDirs is set, and the file lands directly in the base folder.
  Arc->SetExtractOptions({eoCreateDirs});
  Arc->ExtractFiles(u"*");
  EXPECT_FALSE(abtest::Exists(Box.Path(u"top")));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"readme.txt")), "text");  // no stored path

  Arc->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Arc->ExtractFiles(u"*");
  EXPECT_TRUE(DirectoryExists(Box.Path(u"top\\sub")));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"docs\\readme.txt")), "text");

  // Without eoCreateDirs a missing folder is an error of the whole call.
  Arc->Put(u"new/x.txt");
  Arc->SetExtractOptions({eoRestorePath});
  EXPECT_THROW(Arc->ExtractFiles(u"new/*"), EAbNoSuchDirectory);
  EXPECT_TRUE(Failures.empty());
}

TEST_F(AbArchiveTest, OverwriteIsConfirmedAndNewNamesAreTrusted) {
  Arc->Put(u"a.txt", "new");
  abtest::WriteText(Box.Path(u"a.txt"), "old");
  String Asked;
  // The handler gets the full target path, not the stored name. Its refusal must leave the file on
  // disk untouched.
  Arc->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String& Name, bool& Confirm) {
    Asked = Name;
    Confirm = false;
  });
  Arc->ExtractFiles(u"*");
  EXPECT_EQ(Asked, Box.Path(u"a.txt"));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"a.txt")), "old");

  Arc->OnConfirmOverwrite = nullptr;
  AbCreateDirectory(Box.Path(u"out"));
  // The given path replaces both the stored name and the base folder. Its folder is made
  // beforehand, as no option here asks for it to be created.
  Arc->ExtractAt(0, Box.Path(u"out\\renamed.txt"));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\renamed.txt")), "new");
}

TEST_F(AbArchiveTest, ExtractToStreamCopiesOrReports) {
  Arc->Put(u"a.txt", "payload");
  Arc->Put(u"bad.txt")->BadCrc = true;
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  // The lookup ignores case, so "A.TXT" finds a.txt.
  Arc->ExtractToStream(u"A.TXT", Out.get());
  EXPECT_EQ(std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size())), "payload");
  // The bad item is reported through the failure event instead of an exception, and an absent name
  // does nothing at all. That is why the two calls together leave a single failure.
  Arc->ExtractToStream(u"bad.txt", Out.get());
  Arc->ExtractToStream(u"absent.txt", Out.get());
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Code, 19);
}

TEST_F(AbArchiveTest, TestTaggedItemsStopsAtTheFirstFailure) {
  Arc->Put(u"a.txt");
  Arc->Put(u"b.txt")->BadCrc = true;
  Arc->TagItems(u"*");
  // Unlike extraction, a test lets the item's exception through and ends there. With b.txt no
  // longer tagged the same call runs to the end.
  EXPECT_THROW(Arc->TestTaggedItems(), EAbZipBadCRC);
  Arc->UnTagItems(u"b.txt");
  Arc->TestTaggedItems();
  EXPECT_EQ(Progress.back(), 100);
}

TEST_F(AbArchiveTest, BaseDirectoryIsNormalised) {
  // A trailing delimiter is dropped, an empty name is accepted as it is, and a folder that does
  // not exist raises.
  Arc->SetBaseDirectory(Box.Root + u"\\");
  EXPECT_EQ(Arc->BaseDirectory(), Box.Root);
  Arc->SetBaseDirectory(u"");
  EXPECT_EQ(Arc->BaseDirectory(), u"");
  EXPECT_THROW(Arc->SetBaseDirectory(Box.Path(u"missing")), EAbNoSuchDirectory);
#ifdef _WIN32
  // A drive's root keeps its delimiter, because "C:" alone means the current folder of that drive.
  Arc->SetBaseDirectory(u"C:\\");
  EXPECT_EQ(Arc->BaseDirectory(), u"C:\\");
#else
  // Here the delimiter is the whole name; dropping it would leave an empty one.
  Arc->SetBaseDirectory(u"\\");
  EXPECT_EQ(Arc->BaseDirectory(), u"\\");
#endif
}

TEST_F(AbArchiveTest, MasksListsAndExclusions) {
  Arc->Put(u"a.TXT");
  Arc->Put(u"sub/b.txt");
  Arc->Put(u"c.ini");
  Arc->Put(u"d.doc");
  Arc->Put(u"sub/");
  // Joins the tagged names in list order, so one comparison shows both which items are tagged and
  // that no others are.
  auto Tagged = [&] {
    String S;
    for (TAbArchiveItem* I : *Arc->ItemList())
      if (I->Tagged()) S += I->FileName() + u";";
    return S;
  };
  // Masks are separated by semicolons and match without case. One without a path is held against
  // the last part of the name, so "*.txt" also tags sub/b.txt.
  Arc->TagItems(u"*.txt;*.ini");
  EXPECT_EQ(Tagged(), u"a.TXT;sub/b.txt;c.ini;");
  Arc->ClearTags();
  // Both delimiters count as the same one. The folder item "sub/" is not tagged by this mask.
  Arc->TagItems(u"SUB\\*");
  EXPECT_EQ(Tagged(), u"sub/b.txt;");
  Arc->ClearTags();
  Arc->TagItems(u"C:\\sub\\*.TXT");  // a drive in the mask is ignored
  EXPECT_EQ(Tagged(), u"sub/b.txt;");
  Arc->ClearTags();
  Arc->TagItems(u"sub");  // a folder item matches without its delimiter
  EXPECT_EQ(Tagged(), u"sub/;");
  Arc->ClearTags();
  Arc->TagItems(u"");
  EXPECT_EQ(Tagged(), u"");

  std::vector<String> Extracted;
  Arc->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem* I, TAbProcessType, bool&) { Extracted.push_back(I->FileName()); });
  // The second list takes items out again: "*.ini" drops c.ini and "d*" drops d.doc. The blank
  // after the semicolon is not part of the mask.
  Arc->ExtractFilesEx(u"*", u"*.ini; d*");
  EXPECT_EQ(Extracted, (std::vector<String>{u"a.TXT", u"sub/b.txt"}));  // folders need eoCreateDirs
}

TEST_F(AbArchiveTest, HashedListFindsWithoutCaseAndTracksRenames) {
  // 65 is the code of "A": letters are made upper case before they are hashed, so names differing
  // just in case share a chain.
  EXPECT_EQ(TAbArchiveList::GenerateHash(u"a"), 65);
  // Each step multiplies by 16 and adds the next letter: 65 * 16 + 66 = 1106, and 1106 % 1021 =
  // 85.
  EXPECT_EQ(TAbArchiveList::GenerateHash(u"ab"), (65 * 16 + 66) % 1021);
  // Long names fold their high bits back in and stay in range.
  Integer H = TAbArchiveList::GenerateHash(String(300, u'z'));
  EXPECT_GE(H, 0);
  EXPECT_LT(H, 1021);

  // The hash has 1021 values, so 3000 names must share some of them, and a lookup has to compare
  // names as well as hashes.
  for (int I = 0; I < 3000; ++I) Arc->Put(u"dir/file" + IntToStr(I) + u".txt");
  EXPECT_EQ(Arc->FindFile(u"DIR/FILE2999.TXT"), 2999);
  EXPECT_EQ(Arc->FindFile(u"dir/file3000.txt"), -1);
  TAbArchiveItem* Item = Arc->Items(10);
  // The rename takes effect in the list at once: the item keeps index 10 but must change chains,
  // or the new name would not be found and the old one still would. The action stays pending until
  // a save.
  Arc->Move(Item, u"moved.txt");
  EXPECT_EQ(Arc->FindFile(u"moved.txt"), 10);
  EXPECT_EQ(Arc->FindFile(u"dir/file10.txt"), -1);
  EXPECT_EQ(Item->Action(), aaMove);
  EXPECT_TRUE(Arc->IsDirty());

  // Deleting from the list keeps the chains sound.
  Arc->ItemList()->Delete(10);
  EXPECT_EQ(Arc->FindFile(u"moved.txt"), -1);
  // file11 stood at index 11 and moved down by one when item 10 was deleted. That delete also
  // freed Item, so the pointer must not be used from here on.
  EXPECT_EQ(Arc->FindFile(u"dir/file11.txt"), 10);

  // Made with false, the list does not own what it holds. The item still belongs to Arc, and
  // freeing it here as well would free it twice.
  TOwned<TAbArchiveList> Plain(New<TAbArchiveList>(false));
  Plain->Add(Arc->Items(0));
  EXPECT_EQ(Plain->Find(u"DIR/file0.txt"), 0);
  // The enumerator starts before the first item, so MoveNext has to be called before Current.
  TAbArchiveListEnumerator E(Plain.get());
  ASSERT_TRUE(E.MoveNext());
  EXPECT_EQ(E.Current(), Arc->Items(0));
  EXPECT_FALSE(E.MoveNext());
  EXPECT_THROW(Plain->Get(1), EListError);
}

TEST_F(AbArchiveTest, DuplicatesOnAddMoveAndStreamAdd) {
  TFakeItem* Old = Arc->Put(u"a.txt");
  Old->SetAction(aaDelete);
  EXPECT_EQ(Arc->FindFile(u"a.txt"), 0);  // found although deleted
  EXPECT_FALSE(Arc->ItemList()->IsActiveDupe(u"a.txt"));
  Arc->Put(u"b.txt");

  Arc->Add(New<TFakeItem>());  // empty name: added
  // Add takes the item over even when it refuses it, so Dup must not be touched after the call.
  TFakeItem* Dup = New<TFakeItem>();
  Dup->SetFileName(u"B.TXT");
  Arc->Add(Dup);  // freed by the archive
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Type, ptAdd);
  EXPECT_EQ(Failures[0].Code, AbDuplicateName);

  Arc->Move(Arc->Items(1), u"a.txt");  // the holder of that name is deleted: fine
  EXPECT_EQ(Arc->Items(1)->FileName(), u"a.txt");
  TFakeItem* C = Arc->Put(u"c.txt");
  // The previous move made item 1 an active "a.txt", so this name is now taken, in any case of its
  // letters. The refused item keeps its old name.
  Arc->Move(C, u"A.TXT");
  ASSERT_EQ(Failures.size(), 2u);
  EXPECT_EQ(Failures[1].Type, ptMove);
  EXPECT_EQ(C->FileName(), u"c.txt");

  TOwned<TMemoryStream> In(New<TMemoryStream>());
  Arc->AddFromStream(u"c.txt", In.get());
  ASSERT_EQ(Failures.size(), 3u);
  EXPECT_EQ(Failures[2].Code, AbDuplicateName);
  Arc->SetStoreOptions({soReplace});
  int Saves = Arc->Saves;
  TStream* Seen = nullptr;
  // InStream is set just for the length of the call, so it is caught from inside the save.
  // Afterwards it is null again and the caller may free the stream.
  Arc->OnSave = TAbArchiveEvent::Bind([&](TObject*) { Seen = Arc->InStream(); });
  Arc->AddFromStream(u"c.txt", In.get());
  EXPECT_EQ(Arc->Saves, Saves + 1);  // always saved at once
  EXPECT_EQ(Seen, In.get());
  EXPECT_EQ(Arc->InStream(), nullptr);
  // The existing item is reused, not joined by a second one. Its index is looked up because the
  // save dropped the deleted item at 0 and moved this one from 3 to 2.
  EXPECT_EQ(Arc->FindFile(u"c.txt"), Arc->ItemList()->IndexOf(C));
}

TEST_F(AbArchiveTest, SaveWritesOnlyWhatChanged) {
  Arc->Put(u"a.txt");
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 0);  // unchanged, not empty
  // This marks the item and leaves it in the list; the save is what removes it.
  Arc->DeleteFiles(u"*");
  EXPECT_TRUE(Arc->IsDirty());
  bool Confirm = false;
  Arc->OnConfirmSave = TAbArchiveConfirmEvent::Bind([&](TObject*, bool& C) { C = Confirm; });
  // A declined save changes nothing: the deletion stays pending and the next Save, once confirmed,
  // carries it out.
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 0);
  Confirm = true;
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 1);
  EXPECT_FALSE(Arc->IsDirty());
  EXPECT_EQ(Arc->Count(), 0);

  Open();  // a new, empty archive is written even unchanged
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 1);

  Open(100);  // an existing archive without items is left alone
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 0);

  Open();
  // With automatic saving the delete is written within the call, so the item has already left the
  // list when DeleteAt returns.
  Arc->SetAutoSave(true);
  Arc->Put(u"a.txt");
  Arc->DeleteAt(0);
  EXPECT_EQ(Arc->Saves, 1);
  EXPECT_EQ(Arc->Count(), 0);
}

TEST_F(AbArchiveTest, FailedLoadInvalidatesAndNeverSaves) {
  int Loads = 0;
  Arc->OnLoad = TAbArchiveEvent::Bind([&](TObject*) { ++Loads; });
  Arc->FailLoad = true;
  // A failed load passes its exception on, but OnLoad is still called and the status becomes
  // invalid.
  EXPECT_THROW(Arc->Load(), EAbZipInvalid);
  EXPECT_EQ(Loads, 1);
  EXPECT_EQ(Arc->Status(), asInvalid);
  // Even marked as changed, an invalid archive is not written: its list does not show what the
  // stream holds, and a save would replace that content.
  Arc->SetIsDirty(true);
  Arc->Save();
  EXPECT_EQ(Arc->Saves, 0);
  EXPECT_THROW(Arc->ExtractFiles(u"*"), EAbNoArchive);
  EXPECT_THROW(Arc->DeleteFiles(u"*"), EAbNoArchive);
  Arc->TagItems(u"*");  // no check
  EXPECT_EQ(Arc->FindFile(u"x"), -1);

  Arc->FailLoad = false;
  // A later load that succeeds makes the archive usable again; the invalid status is not final.
  Arc->Load();
  EXPECT_EQ(Arc->Status(), asIdle);
  EXPECT_EQ(Loads, 2);
}

TEST_F(AbArchiveTest, PendingChangesAreSavedBeforeAnItemOperation) {
  Arc->Put(u"a.txt", "x");
  // The save that comes before the extraction sets this item back to aaNone, so it is then
  // extracted like any other.
  Arc->Put(u"b.txt", "y")->SetAction(aaAdd);
  Arc->SetIsDirty(true);
  Arc->ExtractFiles(u"*");
  EXPECT_EQ(Arc->Saves, 1);
  EXPECT_EQ(abtest::ReadText(Box.Path(u"b.txt")), "y");
  EXPECT_TRUE(Failures.empty());
}

TEST_F(AbArchiveTest, ItemProgressReachesTheCurrentItem) {
  std::vector<std::pair<TAbArchiveItem*, int>> Seen;
  bool AbortNow = false;
  Arc->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind([&](TObject*, TAbArchiveItem* I, Byte P, bool& Abort) {
    Seen.push_back({I, P});
    Abort = AbortNow;
  });
  // No operation is running, so there is no current item and the handler gets null. A handler must
  // be ready for that.
  Arc->DoInflateProgress(50);
  EXPECT_EQ(Seen.back(), std::make_pair(static_cast<TAbArchiveItem*>(nullptr), 50));
  AbortNow = true;
  try {
    // The handler's answer is turned into an exception here, while OnProgress below hands it back
    // in its parameter.
    Arc->DoDeflateProgress(60);
    FAIL();
  } catch (const EAbAbortProgress& E) {
    EXPECT_EQ(E.Message(), u"Process aborted by user");
  }
  // OnProgress, which codecs and output streams call, is bound to DoProgress.
  AbortNow = false;
  // Starts as true, so that false afterwards shows the handler's answer was written back.
  bool Abort = true;
  Arc->OnProgress(7, Abort);
  EXPECT_EQ(Seen.back().second, 7);
  EXPECT_FALSE(Abort);
  String Name;
  EXPECT_THROW(Arc->DoSpanningMediaRequest(Arc, 1, Name, Abort), EAbSpanningNotSupported);
}

TEST_F(AbArchiveTest, EntryNamesNeverLeaveTheBaseFolder) {
  // The base is a folder inside the sandbox, so an entry that climbed out of it, such as
  // "../x1.txt", would still show up in Box.Files().
  AbCreateDirectory(Box.Path(u"base"));
  struct TCase {
    const char16_t* Stored;
    const char* LandsAt;  // relative to base; "": nothing to make; nullptr: refused
  };
  // A ".." part is refused wherever it stands, even in "a/b/../c.txt", which would end inside the
  // base; "..x..y" is an ordinary name. The file names differ from case to case, since the files
  // of all cases stay on disk together.
  std::vector<TCase> Cases = {
      {u"a.txt", "a.txt"},
      {u"d/e.txt", "d/e.txt"},
      {u"./f.txt", "f.txt"},
      {u"g//h/./i.txt", "g/h/i.txt"},
      {u"j\\k.txt", "j/k.txt"},
      {u"..x..y", "..x..y"},
      {u"../x1.txt", nullptr},
      {u"a/../../x2.txt", nullptr},
      {u"a/b/../c.txt", nullptr},
      {u"..", nullptr},
      {u"/x3.txt", nullptr},
      {u"\\x4.txt", nullptr},
      {u"\\\\srv\\share\\x5.txt", nullptr},
      {u"//srv/share/x6.txt", nullptr},
      {u"C:x7.txt", nullptr},
      {u"C:/x8.txt", nullptr},
      {u"a/b:c.txt", nullptr},
      {u"ctl\x01.txt", nullptr},
      {u"new\nline.txt", nullptr},
      {u"./", ""},  // the base itself
      {u".", nullptr},  // a file cannot stand there
#ifdef _WIN32
      {u"CON", nullptr},
      {u"sub/aux.txt", nullptr},
      {u"com1", nullptr},
      {u"LPT9.log", nullptr},
      {u"nul .txt", nullptr},
      {u"COM\u00B9", nullptr},
      {u"lpt\u00B3.txt", nullptr},
      {u"CONIN$", nullptr},
      {u"conout$.log", nullptr},
      {u"COM\u00B4", "COM\u00B4"},
      {u"x9.", nullptr},
      {u"x10 ", nullptr},
      {u"q?.txt", nullptr},
      {u"<a>.txt", nullptr},
      {u"a|b", nullptr},
#endif
  };
  std::vector<std::string> Expected;
  for (const TCase& C : Cases) {
    // Each case gets a fresh archive and an empty failure list, so the count of one below belongs
    // to this name alone.
    Open();
    Arc->SetBaseDirectory(Box.Path(u"base"));
    Arc->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Arc->Put(C.Stored, "content");
    Arc->ExtractFiles(u"*");
    std::string Name = UTF8Encode(C.Stored);
    if (C.LandsAt) {
      EXPECT_TRUE(Failures.empty()) << Name;
      if (*C.LandsAt) Expected.push_back(std::string("base/") + C.LandsAt);
    } else {
      ASSERT_EQ(Failures.size(), 1u) << Name;
      EXPECT_EQ(Failures[0].Class, ecZozazeze) << Name;
      EXPECT_EQ(Failures[0].Code, AbUnsafeEntryName) << Name;
    }
  }
  std::sort(Expected.begin(), Expected.end());
  // Compares everything on disk, not just the expected names: a refused entry that was written
  // anywhere in the sandbox would make the lists differ.
  EXPECT_EQ(Box.Files(), Expected);
}

#ifndef _WIN32
TEST_F(AbArchiveTest, LinksInTheBaseFolderCannotRedirectEntries) {
  namespace fs = std::filesystem;
  AbCreateDirectory(Box.Path(u"base"));
  AbCreateDirectory(Box.Path(u"elsewhere"));
  fs::create_directory_symlink("../elsewhere", abtest::Native(Box.Path(u"base\\dirlink")));
  // The target does not exist, so a check that follows links would find nothing there, and
  // creating the file would then make target.txt in the other folder.
  fs::create_symlink("../elsewhere/target.txt", abtest::Native(Box.Path(u"base\\dangling")));
  Arc->SetBaseDirectory(Box.Path(u"base"));
  Arc->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Arc->Put(u"dirlink/x.txt");
  Arc->Put(u"dangling");
  Arc->ExtractFiles(u"*");
  ASSERT_EQ(Failures.size(), 2u);
  EXPECT_EQ(Failures[0].Code, AbLinkOnDisk);
  EXPECT_EQ(Failures[1].Code, AbLinkOnDisk);
  EXPECT_TRUE(fs::is_empty(abtest::Native(Box.Path(u"elsewhere"))));
}
#endif

TEST_F(AbArchiveTest, AddFilesSearchesFromTheBaseFolder) {
  AbCreateDirectory(Box.Path(u"sub"));
  for (const char16_t* F : {u"x.txt", u"y.txt", u"z.log", u"sub\\w.txt"}) abtest::WriteText(Box.Path(F), "1");
  FreeAndNil(Arc);
  FreeAndNil(Stream);
  Stream = New<TMemoryStream>();
  // Named after one of the files to be found, the archive must leave itself out of its own search.
  // It is built without Open, which has a fixed name.
  Arc = New<TFakeArchive>(static_cast<TStream*>(Stream), Box.Path(u"x.txt"));  // the archive itself
  Arc->SetBaseDirectory(Box.Root);
  Arc->SetStoreOptions({soRecurse});
  String Cwd = AbOsGetCurrentDir();
  // Of the four files x.txt is the archive, y.txt is excluded and z.log does not match. What is
  // left is sub\w.txt, found through soRecurse.
  Arc->AddFilesEx(u"*.txt", u"y*", 0);
  // The search starts from the base folder, yet the process's current folder must be the same
  // afterwards.
  EXPECT_EQ(AbOsGetCurrentDir(), Cwd);
  std::vector<String> Names;
  for (TAbArchiveItem* I : *Arc->ItemList()) {
    Names.push_back(I->FileName());
    EXPECT_EQ(I->Action(), aaAdd);
  }
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<String>{u"sub\\w.txt"}));
  EXPECT_TRUE(Arc->IsDirty());
}

TEST_F(AbArchiveTest, FreshenComparesTimeAndSize) {
  abtest::WriteText(Box.Path(u"f.txt"), "four");
  // The seconds are even because DOS times count in steps of two; an odd second would be lost in
  // the item and the times would differ.
  TDateTime When = EncodeDate(2015, 3, 4) + EncodeTime(5, 6, 8, 0);
  ASSERT_TRUE(AbSetFileTime(Box.Path(u"f.txt"), When));
  TFakeItem* Item = Arc->Put(u"f.txt");
  Item->SetLastModTimeAsDateTime(When);
  Item->SetUncompressedSize(4);
  // Time and size both agree, so no action is set, but the item now knows its file on disk.
  Arc->FreshenFiles(u"*");
  EXPECT_EQ(Item->Action(), aaNone);
  EXPECT_EQ(Item->DiskFileName(), Box.Path(u"f.txt"));
  // The file still has 4 bytes and the same time: a different size alone is enough to freshen.
  Item->SetUncompressedSize(5);
  Arc->FreshenFiles(u"*");
  EXPECT_EQ(Item->Action(), aaFreshen);

  TFakeItem* Missing = Arc->Put(u"gone.txt");
  Arc->Freshen(Missing);
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Type, ptFreshen);
  EXPECT_EQ(Failures[0].Class, ecFileOpenError);

  // Replace sets the action without looking for the file, where Freshen reported it as missing.
  Arc->Replace(Missing);
  EXPECT_EQ(Missing->Action(), aaReplace);
}

TEST_F(AbArchiveTest, FixNameFollowsTheStoreOptions) {
  Arc->SetStoreOptions({soStripDrive});
  // With the drive goes the delimiter behind it, so the stored name is relative.
  EXPECT_EQ(Arc->FixName(u"C:\\dir\\f.txt"), u"dir\\f.txt");
  Arc->SetStoreOptions({soStripPath});
  EXPECT_EQ(Arc->FixName(u"\\dir\\f.txt"), u"f.txt");
  Arc->SetStoreOptions({soRemoveDots});
  EXPECT_EQ(Arc->FixName(u"..\\..\\f.txt"), u"f.txt");
  Arc->SetStoreOptions({});
  // Even with no option set a leading delimiter is removed.
  EXPECT_EQ(Arc->FixName(u"\\dir\\f.txt"), u"dir\\f.txt");
}

TEST_F(AbArchiveTest, LogRecordsConfirmedOperations) {
  String Log = Box.Path(u"arc.log");
  Arc->SetLogFile(Log);
  Arc->SetLogging(true);
  Arc->Put(u"a.txt");
  Arc->ExtractFiles(u"*");
  Arc->SetLogging(false);  // closes the log
  std::string Bytes = abtest::ReadText(Log);
  ASSERT_EQ(Bytes.size() % 2, 0u);
  String Text;
  // The log holds two bytes per character, the low one first: 0x66 0x00 is "f". The casts to Byte
  // keep a negative char from filling the high bits.
  for (size_t I = 0; I < Bytes.size(); I += 2) Text += Char(Byte(Bytes[I]) | Byte(Bytes[I + 1]) << 8);
  // Found at position 0, so no byte order mark stands before the text.
  EXPECT_EQ(Text.find(u"fake.arc logging "), 0u);
  EXPECT_NE(Text.find(u"\r\na.txt extracted "), String::npos);
  EXPECT_EQ(Text.substr(Text.size() - 2), u"\r\n");

  Arc->SetLogFile(Box.Path(u"missing\\arc.log"));
  try {
    Arc->SetLogging(true);
    FAIL();
  } catch (const EAbException& E) {
    EXPECT_EQ(E.Message(), u"Error creating Log File");
    EXPECT_EQ(E.ErrorCode, 0);
  }
}

TEST(AbArchiveItem, DosTimeAsDateTime) {
  TOwned<TFakeItem> I(New<TFakeItem>());
  TDateTime When = EncodeDate(2001, 9, 9) + EncodeTime(1, 46, 40, 0);
  I->SetLastModTimeAsDateTime(When);
  // The year counts from 1980, so 2001 is 21, above four bits of month and five of day: 10752 +
  // 288 + 9 = 11049.
  EXPECT_EQ(I->LastModFileDate(), Word((21 << 9) | (9 << 5) | 9));
  // Seconds are stored halved, 40 as 20: 2048 + 1472 + 20 = 3540.
  EXPECT_EQ(I->LastModFileTime(), Word((1 << 11) | (46 << 5) | 20));
  // The values are days, so 1e-9 is less than a tenth of a millisecond.
  EXPECT_NEAR(I->LastModTimeAsDateTime(), When, 1e-9);
  I->SetLastModFileDate(Word(13 << 5));  // month 13: no date, no exception
  EXPECT_EQ(I->LastModTimeAsDateTime(), 0.0);
  I->SetFileName(u"dir/sub/");
  EXPECT_EQ(I->NativeFileAttributes(), AbFaDirectory);
  EXPECT_EQ(I->StoredPath(), u"dir/sub/");
}

class TCountingExtra : public TAbExtraField {
  NV_CLASS(TCountingExtra, TAbExtraField)
 public:
  int Changes = 0;

 protected:
  // Called once for each change to the records, so the count shows that reading them does not
  // notify.
  void Changed() override { ++Changes; }
};

TEST(AbExtraField, RecordsArePutFoundAndRemoved) {
  TOwned<TCountingExtra> X(New<TCountingExtra>());
  X->Put(0x0001, "12345678", 8);
  X->Put(0x7075, "abc", 3);
  X->Put(0x0001, "87654321", 8);  // same size: in place
  EXPECT_EQ(X->Count(), 2);
  EXPECT_EQ(X->IDs(0), 0x0001);
  EXPECT_EQ(X->IDs(1), 0x7075);
  X->Put(0x0001, "xy", 2);  // other size: moves to the end
  EXPECT_EQ(X->IDs(0), 0x7075);
  const void* Data;
  Word Size;
  ASSERT_TRUE(X->Get(0x0001, Data, Size));
  EXPECT_EQ(std::string(static_cast<const char*>(Data), Size), "xy");
  // A miss clears both results, so nothing from the previous Get is left in them.
  EXPECT_FALSE(X->Get(0x9999, Data, Size));
  EXPECT_EQ(Data, nullptr);
  EXPECT_EQ(Size, 0);
  // Each record is a two-byte ID, a two-byte size and the data, low bytes first: 4 + 3 and 4 + 2
  // make 13 bytes.
  EXPECT_EQ(X->Buffer(), (TBytes{0x75, 0x70, 3, 0, 'a', 'b', 'c', 1, 0, 2, 0, 'x', 'y'}));
  EXPECT_EQ(X->Changes, 4);

  TStream* S = nullptr;
  ASSERT_TRUE(X->GetStream(0x7075, S));
  // The stream belongs to the caller and stands at its start, ready to be read.
  TOwned<TStream> Owned(S);
  EXPECT_EQ(S->Position(), 0);
  EXPECT_EQ(S->Size(), 3);

  try {
    X->IDs(2);
    FAIL();
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), u"List index out of bounds (2)");
  }

  TOwned<TCountingExtra> Y(New<TCountingExtra>());
  // Copies the one record with this ID; Assign below takes them all.
  Y->CloneFrom(X.get(), 0x7075);
  EXPECT_TRUE(Y->Has(0x7075));
  Y->CloneFrom(X.get(), 0x4444);  // absent there: removed here
  Y->Delete(0x7075);
  EXPECT_EQ(Y->Count(), 0);
  Y->Assign(X.get());
  EXPECT_EQ(Y->Buffer(), X->Buffer());
}

TEST(AbExtraField, TruncatedOrShortInputIsSafe) {
  TOwned<TAbExtraField> X(New<TAbExtraField>());
  // A whole record, then one claiming 0x100 bytes of which 2 exist.
  TBytes Raw = {1, 0, 1, 0, 'a', 2, 0, 0, 1, 'b', 'c'};
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer(Raw.data(), Integer(Raw.size()));
  // Writing left the position at the end, so it has to go back before the load.
  S->SetPosition(0);
  X->LoadFromStream(S.get(), Word(Raw.size()));
  // The first record takes 5 of the 11 bytes. The second claims more than is left and is dropped
  // without an exception.
  EXPECT_EQ(X->Count(), 1);
  EXPECT_FALSE(X->Has(2));
  S->SetPosition(0);
  // Here the stream itself is shorter than the length asked for, 11 bytes against 100, and that
  // does raise.
  EXPECT_THROW(X->LoadFromStream(S.get(), 100), EReadError);
}

// Empty bodies for the abstract methods, there so that the class can be created; the test below
// goes no further than the constructor.
class THelper : public TAbArchiveStreamHelper {
  NV_CLASS(THelper, TAbArchiveStreamHelper)
 public:
  void ExtractItemData(TStream*) override {}
  bool FindFirstItem() override { return false; }
  bool FindNextItem() override { return false; }
  void ReadHeader() override {}
  void ReadTail() override {}
  bool SeekItem(Integer) override { return false; }
  void WriteArchiveHeader() override {}
  void WriteArchiveItem(TStream*) override {}
  void WriteArchiveTail() override {}
  Integer GetItemCount() override { return 0; }
};

TEST(AbStreamHelper, NeedsAStream) {
  try {
    New<THelper>(static_cast<TStream*>(nullptr));
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"nil stream");
  }
}

}  // namespace
