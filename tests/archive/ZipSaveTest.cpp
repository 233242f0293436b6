// Saving zip archives: deleted and renamed entries saved over archives made
// by zip pass unzip and 7zz with the rest intact; a save that fails midway
// leaves the file byte-identical and the archive usable; spanned sets are
// written at a threshold and read back; progress, failures and refusals.
#include <gtest/gtest.h>

#include <map>

#include "AbExcept.h"
#include "AbSavingFixtures.h"
#include "AbUnzPrc.h"

namespace {

using abtest::ReadText;
#ifndef _WIN32
using abtest::TFileSizeLimit;
#endif
using abtest::TSandbox;
using abtest::WriteText;

using abtest::EntryData;
String Fixture(const String& Name) { return abtest::SavingFixture(Name); }
std::string Source(const String& StoredName) { return abtest::SavingSource(StoredName); }

// Opens for writing, since the tests save through the result, and denies nothing to others, so
// ReadText and the tools can open the same path while the archive lives. The caller owns what
// comes back.
TAbZipArchive* OpenZip(const String& Path) {
  TAbZipArchive* A = New<TAbZipArchive>(Path, Word(fmOpenReadWrite | fmShareDenyNone));
  A->Load();
  return A;
}

// Every entry by stored name against the file it came from (Renamed maps
// new names to the source names).
using TRenames = std::map<std::string, std::string>;
// Walks the entries in archive order and compares each one's data with its source file. A rename
// is looked up by its new name; a name missing from Renamed is its own source name.
void ExpectEntries(TAbZipArchive* A, const std::vector<std::string>& Names, const TRenames& Renamed = {}) {
  std::vector<std::string> Got;
  for (Integer I = 0; I < A->Count(); ++I) {
    TAbZipItem* Item = A->Items(I);
    const std::string Name = UTF8Encode(Item->FileName());
    Got.push_back(Name);
    SCOPED_TRACE(Name);
    // A folder has no data to compare; its name was already noted and still counts in the final
    // list.
    if (Item->IsDirectory()) continue;
    auto It = Renamed.find(Name);
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps whole binary files out of the failure
    // message.
    EXPECT_TRUE(EntryData(A, Item) == Source(UTF8ToString(It == Renamed.end() ? Name : It->second)));
  }
  // Vectors compare in order, so this also catches a save that shuffles, repeats or drops entries.
  EXPECT_EQ(Got, Names);
}

// The same, for the archive in a file, loaded afresh.
void ExpectEntries(const String& Path, const std::vector<std::string>& Names, const TRenames& Renamed = {}) {
  TOwned<TAbZipArchive> A(New<TAbZipArchive>(Path, Word(fmOpenRead | fmShareDenyNone)));
  A->Load();
  ExpectEntries(A.get(), Names, Renamed);
}

// The standard tools accept the archive (native tree only).
void ExpectToolsPass(const String& Path) {
#ifndef _WIN32
  std::string P = UTF8Encode(Path);
  // The path goes to a shell command, where the native tools need '/' between folders.
  for (char& C : P)
    if (C == '\\') C = '/';
  // Exit status 0 is demanded, so a mere warning from unzip, which gives 1, fails the test too.
  EXPECT_EQ(std::system(("unzip -tqq '" + P + "' >/dev/null 2>&1").c_str()), 0) << "unzip -t " << P;
  EXPECT_EQ(std::system(("7zz t '" + P + "' >/dev/null 2>&1").c_str()), 0) << "7zz t " << P;
#else
  (void)Path;
#endif
}

String CopyFixture(const TSandbox& Box, const String& Name) { return abtest::CopySavingFixture(Box, Name); }

using abtest::StoreFile;
using abtest::StoreStream;

}  // namespace

TEST(ZipSave, DeletedAndRenamedEntriesPassTheTools) {
  // One row per fixture: the entry to delete (null for none), the entry to move under moved/, and
  // the names expected afterwards in archive order. A renamed entry keeps its place: in four.zip
  // dir/c.txt comes last and so does moved/c.txt.
  struct {
    const char16_t* File;
    const char16_t* Delete;
    const char16_t* Rename;
    std::vector<std::string> Names;
  } const Cases[] = {
      {u"plain.zip", u"b.bin", u"a.txt", {"moved/a.txt", "dir/", "dir/c.txt", "empty.txt"}},
      {u"four.zip", u"empty.txt", u"dir/c.txt", {"a.txt", "b.bin", "moved/c.txt"}},
      {u"streamed.zip", nullptr, u"a.txt", {"moved/a.txt"}},
      {u"zip64.zip", u"a.txt", u"b.bin", {"moved/b.bin"}},
      {u"sfx.exe", u"dir/", u"empty.txt", {"a.txt", "b.bin", "dir/c.txt", "moved/empty.txt"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(UTF8Encode(C.File));
    TSandbox Box;
    const String Path = CopyFixture(Box, C.File);
    const std::string Before = ReadText(Path);
    // Keeps the last part of the name: for "dir/c.txt" rfind gives 3 and substr(4) "c.txt", hence
    // "moved/c.txt". For "a.txt" rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const String Renamed = u"moved/" + String(C.Rename).substr(String(C.Rename).rfind(u'/') + 1);
    const TRenames Renames = {{UTF8Encode(Renamed), UTF8Encode(C.Rename)}};
    {
      TOwned<TAbZipArchive> A(OpenZip(Path));
      // Stub size and count are read before any change, because the checks after Save compare
      // against them.
      const Cardinal Stub = A->StubSize();
      const Integer Count = A->Count();
      if (C.Delete) A->DeleteAt(A->FindFile(C.Delete));
      A->Move(A->Items(A->FindFile(C.Rename)), Renamed);
      EXPECT_TRUE(A->IsDirty());
      A->Save();
      EXPECT_FALSE(A->IsDirty());
      EXPECT_EQ(A->Count(), Count - (C.Delete ? 1 : 0));
      // A saved entry must have no action left, or the next save would carry it out again.
      for (Integer I = 0; I < A->Count(); ++I) EXPECT_EQ(A->Items(I)->Action(), aaNone);
      // The archive goes on with its new file.
      ExpectEntries(A.get(), C.Names, Renames);
      if (A->IsExecutable()) {
        // The program in front of a self-extracting archive must come through the rewrite byte for
        // byte.
        EXPECT_TRUE(ReadText(Path).substr(0, Stub) == Before.substr(0, Stub));
      }
    }
    // Runs after the block above has released the archive, so the tools and the fresh load see the
    // file as it was left on disk.
    ExpectToolsPass(Path);
    ExpectEntries(Path, C.Names, Renames);
  }
}

namespace {

// The ways a save can break off after it began writing.
enum TFailure { fAbortFromProgress, fDamagedLocalHeader, fFileSizeLimit };

}  // namespace

TEST(ZipSave, FailedSaveLeavesTheFileAndTheArchiveAsTheyWere) {
  std::vector<TFailure> Failures = {fAbortFromProgress, fDamagedLocalHeader};
#ifndef _WIN32
  // TFileSizeLimit is brought in for the native build alone, so Windows runs the other two
  // failures.
  Failures.push_back(fFileSizeLimit);
#endif
  for (TFailure Failure : Failures) {
    SCOPED_TRACE(Failure);
    TSandbox Box;
    const String Path = CopyFixture(Box, u"four.zip");
    if (Failure == fDamagedLocalHeader) {
      // The third entry's local header loses its signature; the directory
      // still lists it.
      TOwned<TAbZipArchive> Probe(New<TAbZipArchive>(Path, Word(fmOpenRead | fmShareDenyNone)));
      Probe->Load();
      std::string Bytes = ReadText(Path);
      // Offset 2 is the third byte of the signature "PK\x03\x04", so the header no longer matches.
      // Opening still works because Load takes the entries from the directory; the trouble shows
      // when Save reaches this entry.
      Bytes[size_t(Probe->Items(2)->RelativeOffset()) + 2] = 'x';
      Probe.reset();
      WriteText(Path, Bytes);
    }
    // Taken after the damage, so "unchanged" means equal to the damaged file in that case.
    const std::string Before = ReadText(Path);
    TOwned<TAbZipArchive> A(OpenZip(Path));
    std::vector<Int64> Offsets;
    // A save gives entries new positions; one that fails must put these back, or later reads
    // through the archive would look in the wrong places.
    for (Integer I = 0; I < A->Count(); ++I) Offsets.push_back(A->Items(I)->RelativeOffset());
    A->DeleteAt(0);
    // Index 3 is still dir/c.txt although entry 0 was just deleted: a deleted entry keeps its slot
    // until a save succeeds.
    A->Move(A->Items(3), u"renamed.txt");
    // The handler sets Abort on every call, false below 45 and true from there on, so the save is
    // under way when it stops.
    if (Failure == fAbortFromProgress)
      A->OnArchiveProgress =
          TAbArchiveProgressEvent::Bind([](TObject*, Byte Progress, bool& Abort) { Abort = Progress >= 45; });
    {
#ifndef _WIN32
      // Lives in this inner block so that the limit is lifted before the checks and the second
      // save below.
      std::unique_ptr<TFileSizeLimit> Limit;
      if (Failure == fFileSizeLimit) Limit = std::make_unique<TFileSizeLimit>(1000);
#endif
      // Each failure must reach the caller as its own exception type, not as some general save
      // error.
      switch (Failure) {
        case fAbortFromProgress: EXPECT_THROW(A->Save(), EAbUserAbort); break;
        case fDamagedLocalHeader: EXPECT_THROW(A->Save(), EAbZipInvalid); break;
        case fFileSizeLimit: EXPECT_THROW(A->Save(), EWriteError); break;
      }
    }
    EXPECT_TRUE(ReadText(Path) == Before);
    EXPECT_EQ(Box.Files(), std::vector<std::string>{"four.zip"});  // no temporary file left
    // The deletion and the rename are still pending, which is what lets the later Save succeed
    // without asking for them again.
    EXPECT_TRUE(A->IsDirty());
    EXPECT_EQ(A->Status(), asIdle);
    for (Integer I = 0; I < A->Count(); ++I) EXPECT_EQ(A->Items(I)->RelativeOffset(), Offsets[size_t(I)]);
    // The damaged header is still in the file, so a second save could not succeed here.
    if (Failure == fDamagedLocalHeader) continue;
    // The archive still describes its file: the same changes save cleanly.
    A->OnArchiveProgress = nullptr;
    A->Save();
    ExpectToolsPass(Path);
    ExpectEntries(Path, {"b.bin", "empty.txt", "renamed.txt"}, {{"renamed.txt", "dir/c.txt"}});
  }
}

TEST(ZipSave, ProgressCoversTheItemsThenTheEnd) {
  TSandbox Box;
  TOwned<TAbZipArchive> A(OpenZip(CopyFixture(Box, u"four.zip")));
  std::vector<Integer> Save, Archive;
  A->OnArchiveSaveProgress =
      TAbArchiveProgressEvent::Bind([&](TObject*, Byte Progress, bool&) { Save.push_back(Progress); });
  A->OnArchiveProgress =
      TAbArchiveProgressEvent::Bind([&](TObject*, Byte Progress, bool&) { Archive.push_back(Progress); });
  A->Move(A->Items(0), u"first.txt");
  A->Save();
  // The numbers fit four entries sharing 90 percent, cut to whole numbers: 22.5 gives 22, then 45,
  // 67.5 gives 67, then 90. The last call reports 100 for the end of the save.
  EXPECT_EQ(Save, (std::vector<Integer>{22, 45, 67, 90, 100}));
  EXPECT_EQ(Archive, Save);
  EXPECT_EQ(A->CurrentItem(), nullptr);
}

TEST(ZipSave, AddedEntryWithoutInsertionIsReportedAndLeftOut) {
  TSandbox Box;
  const String Path = CopyFixture(Box, u"four.zip");
  TOwned<TAbZipArchive> A(OpenZip(Path));
  struct TReport {
    TAbArchiveItem* Item;
    TAbProcessType Process;
    TAbErrorClass Class;
    Integer Code;
  };
  std::vector<TReport> Reports;
  // No insertion handler is bound in this test, so the save has no means to produce the new
  // entry's data and must report that here.
  A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType P, TAbErrorClass C, Integer Code) {
        Reports.push_back({Item, P, C, Code});
      });
  TOwned<TMemoryStream> Data(New<TMemoryStream>());
  Data->WriteBuffer("new", 3);
  A->AddFromStream(u"new.txt", Data.get());  // saves at once
  // ASSERT, because the lines below index Reports[0].
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0].Process, ptAdd);
  EXPECT_EQ(Reports[0].Class, ecFileOpenError);
  EXPECT_EQ(Reports[0].Code, 0);
  EXPECT_EQ(A->FindFile(u"new.txt"), -1);
  ExpectEntries(A.get(), {"a.txt", "b.bin", "empty.txt", "dir/c.txt"});
  ExpectToolsPass(Path);
}

// What an insertion procedure meets decides what fails: a source it cannot
// read fails its entry alone, a write the disk refuses (its own, as a
// compressor's of a file beside it) the whole save.
TEST(ZipSave, AnInsertionThatCannotWriteFailsTheWholeSave) {
  for (bool Write : {false, true}) {
    SCOPED_TRACE(Write ? "write" : "read");
    TSandbox Box;
    const String Path = CopyFixture(Box, u"four.zip");
    const std::string Before = ReadText(Path);
    TOwned<TAbZipArchive> A(OpenZip(Path));
    A->InsertFromStreamHelper = TAbArchiveItemInsertFromStreamEvent::Bind(
        [Write](TObject*, TAbArchiveItem*, TStream* Out, TStream*) {
          // Both variants put three bytes out before they throw, so the save also has to drop data
          // already written for the failed entry.
          Out->WriteBuffer("new", 3);
          if (Write) throw EWriteError(u"Stream write error");
          throw EReadError(u"Stream read error");
        });
    Integer Reported = 0;
    A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { ++Reported; });
    // A pending deletion beside the addition shows what becomes of the other changes: the read
    // error lets it through, the write error holds it back.
    A->DeleteAt(0);
    TOwned<TMemoryStream> Data(New<TMemoryStream>());
    Data->WriteBuffer("new", 3);
    if (Write) {
      EXPECT_THROW(A->AddFromStream(u"new.txt", Data.get()), EWriteError);
      EXPECT_TRUE(ReadText(Path) == Before);
      // A write error comes out as an exception and is not reported as the failure of one entry as
      // well.
      EXPECT_EQ(Reported, 0);
      EXPECT_TRUE(A->IsDirty());
      A->Save();  // the deletion still waits
    } else {
      A->AddFromStream(u"new.txt", Data.get());
      // No further Save is needed in this branch: the one inside AddFromStream already wrote the
      // deletion, as the entries checked below show.
      EXPECT_EQ(Reported, 1);
    }
    EXPECT_EQ(A->FindFile(u"new.txt"), -1);
    ExpectEntries(Path, {"b.bin", "empty.txt", "dir/c.txt"});
  }
}

TEST(ZipSave, ArchivesOnTheCallersStreamAreRewrittenWhenComplete) {
  for (bool Memory : {true, false}) {
    SCOPED_TRACE(Memory);
    TSandbox Box;
    const String Path = CopyFixture(Box, u"plain.zip");
    TOwned<TStream> Stream;
    if (Memory) {
      auto* M = New<TMemoryStream>();
      M->LoadFromFile(Path);
      Stream.reset(M);
    } else {
      Stream.reset(New<TFileStream>(Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
    }
    TOwned<TAbZipArchive> A(New<TAbZipArchive>(Stream.get(), Path));
    A->Load();
    A->DeleteAt(A->FindFile(u"a.txt"));
    A->Save();
    // The archive must go on with the caller's own stream object, not swap it for a new one.
    EXPECT_EQ(A->Stream(), Stream.get());
    ExpectEntries(A.get(), {"b.bin", "dir/", "dir/c.txt", "empty.txt"});
    // The archive goes before the stream it works on, which stays with the caller and is still
    // needed for the next step.
    A.reset();
    // In the memory case the file on disk is still the untouched fixture, so the result is written
    // out for the tools to test.
    if (Memory) static_cast<TMemoryStream*>(Stream.get())->SaveToFile(Path);
    Stream.reset();
    ExpectToolsPass(Path);
  }
}

TEST(ZipSave, SpannedSetsAreNotUpdated) {
  TSandbox Box;
  for (const char16_t* Part : {u"split.z01", u"split.z02", u"split.zip"}) CopyFixture(Box, Part);
  const std::string Before = ReadText(Box.Path(u"split.zip"));
  TOwned<TAbZipArchive> A(OpenZip(Box.Path(u"split.zip")));
  A->DeleteAt(1);
  try {
    // A plain try block instead of EXPECT_THROW, because the message is checked too.
    A->Save();
    ADD_FAILURE() << "no exception";
  } catch (const EAbZipSpanOverwrite& E) {
    EXPECT_EQ(E.Message(), u"Cannot update an existing spanned disk set");
  }
  // Unlike a save that fails midway, this refusal drops the pending changes: the deletion is gone
  // and the entry is back to aaNone.
  EXPECT_FALSE(A->IsDirty());
  EXPECT_EQ(A->Items(1)->Action(), aaNone);
  EXPECT_TRUE(ReadText(Box.Path(u"split.zip")) == Before);
}

TEST(ZipSave, NewArchiveWithAThresholdIsWrittenAsASplitSet) {
  // No entry crosses more than one part: zip -s 0 joins no others.
  const std::vector<std::string> Names = {"a.txt", "m1.bin", "b.bin", "m2.bin", "dir/c.txt"};
  // The same five entries need three parts at 65536 bytes each, but fit into one at 1048576.
  struct {
    Int64 Threshold;
    std::vector<std::string> Parts;
  } const Cases[] = {{65536, {"set.z01", "set.z02", "set.zip"}}, {1 << 20, {"set.zip"}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Threshold);
    TSandbox Box;
    const String Path = Box.Path(u"set.zip");
    {
      TOwned<TAbZipArchive> A(New<TAbZipArchive>(Path, Word(fmCreate | fmShareDenyWrite)));
      A->Load();
      A->SetSpanningThreshold(C.Threshold);
      A->InsertHelper = TAbArchiveItemInsertEvent::Bind(&StoreFile);
      // The base is the folder of the source files, so the names passed to AddFiles are found
      // there and stored relative to it.
      A->SetBaseDirectory(ExcludeTrailingPathDelimiter(ExtractFilePath(Fixture(u"src/a.txt"))));
      for (const std::string& Name : Names) A->AddFiles(UTF8ToString(Name), 0);
      ASSERT_EQ(A->Count(), 5);
      A->Save();
      EXPECT_EQ(A->Spanned(), C.Parts.size() > 1);
      // After writing a real set, the archive must have switched to a stream that reads across
      // parts; a single file needs none.
      EXPECT_EQ(dynamic_cast<TAbSpanReadStream*>(A->Stream()) != nullptr, C.Parts.size() > 1);
      ExpectEntries(A.get(), Names);
    }
    // The whole folder listing is compared, so a leftover temporary file or an extra part fails
    // here.
    EXPECT_EQ(Box.Files(), C.Parts);
    for (const std::string& Part : C.Parts) EXPECT_LE(ReadText(Box.Path(UTF8ToString(Part))).size(), size_t(C.Threshold));
    const std::string First = ReadText(Box.Path(UTF8ToString(C.Parts.front()))).substr(0, 4);
    // A split set opens with the spanning signature. When splitting was allowed for but one part
    // was enough, the marker is "PK00" instead.
    EXPECT_EQ(First, C.Parts.size() > 1 ? std::string("PK\x07\x08") : std::string("PK00"));
    ExpectEntries(Path, Names);
    {
      // Extraction reads the set the library wrote.
      TOwned<TAbZipArchive> A(New<TAbZipArchive>(Path, Word(fmOpenRead | fmShareDenyNone)));
      A->Load();
      A->ExtractToStreamHelper = TAbArchiveItemExtractToStreamEvent::Bind(&AbUnzipToStream);
      for (const std::string& Name : Names) {
        TOwned<TMemoryStream> Out(New<TMemoryStream>());
        A->ExtractToStream(UTF8ToString(Name), Out.get());
        EXPECT_TRUE(std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size())) ==
                    Source(UTF8ToString(Name)))
            << Name;
      }
    }
    {
      // No local header is split between two parts.
      TOwned<TAbZipArchive> A(New<TAbZipArchive>(Path, Word(fmOpenRead | fmShareDenyWrite)));
      A->Load();
      for (Integer I = 0; I < A->Count(); ++I) {
        TAbZipItem* Item = A->Items(I);
        // A local header has 30 fixed bytes and then the name, so "a.txt" needs 35. An extra
        // field, if present, is not counted.
        const Int64 Header = 30 + Int64(UTF8Encode(Item->FileName()).size());
        // Disk numbers start at 0 and the last part is the .zip itself: of three parts, 0 is
        // set.z01, 1 is set.z02, and 2 + 1 == 3 selects Path.
        const String Part = Item->DiskNumberStart() + 1 == C.Parts.size()
                                ? Path
                                : Box.Path(UTF8ToString(C.Parts[Item->DiskNumberStart()]));
        EXPECT_LE(Item->RelativeOffset() + Header, Int64(ReadText(Part).size())) << I;
      }
    }
#ifndef _WIN32
    std::string Native = UTF8Encode(Box.Root);
    for (char& Ch : Native)
      if (Ch == '\\') Ch = '/';
    // Runs inside the sandbox folder so that the parts are found beside set.zip under their plain
    // names.
    EXPECT_EQ(std::system(("cd '" + Native + "' && 7zz t set.zip >/dev/null 2>&1").c_str()), 0);
    // ASSERT, since the two checks after it need joined.zip to exist.
    ASSERT_EQ(std::system(("cd '" + Native + "' && zip -q -s 0 set.zip --out joined.zip").c_str()), 0);
    ExpectToolsPass(Box.Path(u"joined.zip"));
    ExpectEntries(Box.Path(u"joined.zip"), Names);
#endif
  }
}

// A save that breaks off inside AddFromStream leaves no entry that waits for
// the caller's stream, and an entry it replaced described as it is in the
// file (the insertion had already described the new data): the next save
// writes the archive as it was, plus what else the caller changed.
TEST(ZipSave, AnAdditionFromAStreamWhoseSaveFailedLeavesNoTrace) {
  std::vector<TFailure> Failures = {fAbortFromProgress};
#ifndef _WIN32
  Failures.push_back(fFileSizeLimit);
#endif
  for (TFailure Failure : Failures)
    for (bool Replace : {false, true}) {
      SCOPED_TRACE(testing::Message() << Failure << (Replace ? " replace" : " new"));
      TSandbox Box;
      const String Path = CopyFixture(Box, u"four.zip");
      const std::string Before = ReadText(Path);
      TOwned<TAbZipArchive> A(OpenZip(Path));
      A->InsertFromStreamHelper = TAbArchiveItemInsertFromStreamEvent::Bind(&StoreStream);
      // With soReplace, adding "a.txt" takes over the existing entry instead of standing beside
      // it.
      if (Replace) A->SetStoreOptions(A->StoreOptions() + soReplace);
      if (Failure == fAbortFromProgress)
        A->OnArchiveProgress =
            TAbArchiveProgressEvent::Bind([](TObject*, Byte Progress, bool& Abort) { Abort = Progress >= 45; });
      TOwned<TMemoryStream> Data(New<TMemoryStream>());
      // 3000 bytes is more than the 1000 the size limit below allows.
      const std::string New(3000, 'n');
      Data->WriteBuffer(New.data(), Integer(New.size()));
      {
#ifndef _WIN32
        std::unique_ptr<TFileSizeLimit> Limit;
        if (Failure == fFileSizeLimit) Limit = std::make_unique<TFileSizeLimit>(1000);
#endif
        const String Name = Replace ? u"a.txt" : u"new.txt";
        if (Failure == fAbortFromProgress)
          EXPECT_THROW(A->AddFromStream(Name, Data.get()), EAbUserAbort);
        else
          EXPECT_THROW(A->AddFromStream(Name, Data.get()), EWriteError);
      }
      // The caller's stream is destroyed before the next save on purpose: an entry still waiting
      // for it would now read from a dead object.
      Data.reset();
      A->OnArchiveProgress = nullptr;
      EXPECT_TRUE(ReadText(Path) == Before);
      EXPECT_EQ(Box.Files(), std::vector<std::string>{"four.zip"});
      // The addition was the only change and has been withdrawn, so nothing is pending, unlike the
      // deletion that stays after a failed save in the tests above.
      EXPECT_FALSE(A->IsDirty());
      for (Integer I = 0; I < A->Count(); ++I) EXPECT_EQ(A->Items(I)->Action(), aaNone);
      // Compares a.txt with its original source, so in the replace case the entry must describe
      // the old data again, not the 3000 new bytes.
      ExpectEntries(A.get(), {"a.txt", "b.bin", "empty.txt", "dir/c.txt"});
      // An unrelated rename gives the next save something to write, which shows that the failed
      // addition does not come back with it.
      A->Move(A->Items(A->FindFile(u"b.bin")), u"moved.bin");
      A->Save();
      ExpectToolsPass(Path);
      ExpectEntries(Path, {"a.txt", "moved.bin", "empty.txt", "dir/c.txt"}, {{"moved.bin", "b.bin"}});
    }
}
