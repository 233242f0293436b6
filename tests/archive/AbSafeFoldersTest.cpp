// The folders one extraction run knows: a folder the run created needs no
// look-up for a name first mentioned in it yet never replaces what appeared
// there, a folder that was there before is walked once and needs no proof
// (its names may be known from one listing), folders are held
// up to a limit and walked to again past it, and an existing file still
// reaches the overwrite question while a file the run removed again does not.
#include <gtest/gtest.h>

#include <filesystem>

#include "AbEntryArchives.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "AbUtils.h"

namespace {

using abtest::TSandbox;

std::string ReadHandle(const String& Path) { return abtest::ReadText(Path); }

// Creates Name given what a look-up found there; a created file is written,
// kept and closed.
TAbOsCreateResult Create(TAbOsSafeFolders& F, const String& Name, TAbOsPathKind Found, const std::string& Text = "") {
  TAbOsCreateResult Result = ocrFailed;
  const THandle H = F.NewFile(Name, Found, Result);
  if (H == InvalidFileHandle) return Result;
  EXPECT_EQ(FileWrite(H, Text.data(), Integer(Text.size())), Integer(Text.size()));
  Result = F.KeepFile(H);
  FileClose(H);
  return Result;
}

TEST(AbSafeFolders, AFolderOfThisRunNeverReplacesWhatAppearedInIt) {
  TSandbox Box;
  TAbOsSafeFolders F(Box.Root);
  F.CreateFolder(Box.Path(u"new\\sub"));
  ASSERT_TRUE(DirectoryExists(Box.Path(u"new\\sub")));
  const Integer Proofs = F.Proofs();

  // A name first mentioned here: nothing of this run stands there.
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\a.txt")), opkNone);
  EXPECT_EQ(Create(F, Box.Path(u"new\\sub\\a.txt"), opkNone, "first"), ocrCreated);
  // Mentioned again (a second entry of the same name): looked at.
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\a.txt")), opkFile);
  EXPECT_EQ(Create(F, Box.Path(u"new\\sub\\a.txt"), opkFile, "second"), ocrCreated);
  EXPECT_EQ(ReadHandle(Box.Path(u"new\\sub\\a.txt")), "second");

  // Something put there behind the run's back is not replaced: the caller
  // hears that the name is taken.
  abtest::WriteText(Box.Path(u"new\\sub\\planted.txt"), "theirs");
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\planted.txt")), opkNone);
  EXPECT_EQ(Create(F, Box.Path(u"new\\sub\\planted.txt"), opkNone), ocrTaken);
  EXPECT_EQ(ReadHandle(Box.Path(u"new\\sub\\planted.txt")), "theirs");

  // A subfolder made by the run is known to its parent.
  F.CreateFolder(Box.Path(u"new\\sub\\deeper\\"));
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\deeper")), opkFolder);
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\deeper\\b.txt")), opkNone);
  EXPECT_EQ(F.Proofs(), Proofs);  // no folder of the run is walked
}

TEST(AbSafeFolders, AnExistingFolderIsWalkedOnceWithoutAProof) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"old"));
  abtest::WriteText(Box.Path(u"old\\x.txt"), "old");
  TAbOsSafeFolders F(Box.Root);
  EXPECT_EQ(F.Check(Box.Path(u"old\\x.txt")), opkFile);
  const Integer Proofs = F.Proofs();
  for (const char16_t* Name : {u"old\\y.txt", u"old\\z.txt", u"old\\w.txt"})
    EXPECT_EQ(F.Check(Box.Path(Name)), opkNone);
  F.CreateFolder(Box.Path(u"old"));  // already there: nothing to do
  EXPECT_EQ(F.Proofs(), Proofs);

  // Found empty: created exclusively; found taken: replaced.
  EXPECT_EQ(F.Check(Box.Path(u"old\\y.txt")), opkNone);
  EXPECT_EQ(Create(F, Box.Path(u"old\\y.txt"), opkNone, "y"), ocrCreated);
  EXPECT_EQ(F.Check(Box.Path(u"old\\x.txt")), opkFile);
  EXPECT_EQ(Create(F, Box.Path(u"old\\x.txt"), opkFile, "new"), ocrCreated);
  EXPECT_EQ(ReadHandle(Box.Path(u"old\\x.txt")), "new");

  // Put there after the folder was first looked in: what the run knows of
  // it may not have it yet, a look-up does, and an exclusive creation never
  // replaces it.
  abtest::WriteText(Box.Path(u"old\\planted.txt"), "theirs");
  const TAbOsPathKind Seen = F.Check(Box.Path(u"old\\planted.txt"));
  EXPECT_TRUE(Seen == opkNone || Seen == opkFile);
  EXPECT_EQ(F.Check(Box.Path(u"old\\planted.txt"), true), opkFile);
  if (Seen == opkNone) {
    EXPECT_EQ(Create(F, Box.Path(u"old\\planted.txt"), opkNone), ocrTaken);
  }
  EXPECT_EQ(ReadHandle(Box.Path(u"old\\planted.txt")), "theirs");

  // A file where a folder should be is an error of the creation.
  abtest::WriteText(Box.Path(u"old\\notdir"), "");
  EXPECT_THROW(F.CreateFolder(Box.Path(u"old\\notdir")), EInOutError);
}

TEST(AbSafeFolders, PastTheLimitAFolderIsWalkedToAgainAndKeepsWhatTheRunKnows) {
  TSandbox Box;
  TAbOsSafeFolders F(Box.Root, 2);
  for (const char16_t* Name : {u"a", u"b", u"c", u"d"}) F.CreateFolder(Box.Path(Name));
  EXPECT_EQ(F.Held(), 2);
  // "a" was let go and may have changed meanwhile, even for another folder
  // of the same id: reached again, its names are looked up.
  std::filesystem::remove_all(abtest::Native(Box.Path(u"a")));
  AbCreateDirectory(Box.Path(u"a"));
  abtest::WriteText(Box.Path(u"a\\theirs.txt"), "theirs");
  EXPECT_EQ(F.Check(Box.Path(u"a\\theirs.txt")), opkFile);
  EXPECT_EQ(F.Check(Box.Path(u"a\\x.txt")), opkNone);
  EXPECT_EQ(Create(F, Box.Path(u"a\\x.txt"), opkNone, "x"), ocrCreated);
  EXPECT_EQ(F.Held(), 2);
  EXPECT_EQ(abtest::ReadText(Box.Path(u"a\\theirs.txt")), "theirs");
}

TEST(AbSafeFolders, ExistingFilesStillReachTheOverwriteQuestion) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"out\\old"));
  abtest::WriteText(Box.Path(u"out\\old\\x.txt"), "mine");
  abtest::WriteText(Box.Path(u"in.zip"),
                    abtest::StoredZip({{"new/", ""}, {"new/a.txt", "one"}, {"new/a.txt", "two"}, {"new/b.txt", "b"},
                               {"old/x.txt", "theirs"}, {"old/y.txt", "y"}}));
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(Box.Path(u"in.zip"));
  Z->SetBaseDirectory(Box.Path(u"out"));
  std::vector<String> Asked;
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String& Name, bool& Confirm) {
    Asked.push_back(Name);
    Confirm = false;
  });
  int Failures = 0;
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { ++Failures; });
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Failures, 0);
  EXPECT_EQ(Asked, (std::vector<String>{Box.Path(u"out\\new\\a.txt"), Box.Path(u"out\\old\\x.txt")}));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\new\\a.txt")), "one");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\new\\b.txt")), "b");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\old\\x.txt")), "mine");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\old\\y.txt")), "y");
  // Time set through the open file.
  TAbOsFileInfo Info;
  ASSERT_TRUE(AbOsGetFileInfo(Box.Path(u"out\\new\\b.txt"), Info));
  EXPECT_EQ(Info.DosDateTime, 0x59816000u);
}

// A file the run made and removed again (its entry failed) is gone from
// what the run knows of its folder: a later entry of that name is created
// there without a question.
TEST(AbSafeFolders, AFileTheRunRemovedIsNoLongerThere) {
  TSandbox Box;
  {
    TAbOsSafeFolders F(Box.Root);
    F.CreateFolder(Box.Path(u"new"));
    TAbOsCreateResult Result = ocrFailed;
    const THandle H = F.NewFile(Box.Path(u"new\\a.txt"), opkNone, Result);
    ASSERT_NE(H, InvalidFileHandle);
    FileClose(H);
    F.DropFile(H);
    EXPECT_FALSE(abtest::Exists(Box.Path(u"new\\a.txt")));
    EXPECT_EQ(F.Check(Box.Path(u"new\\a.txt")), opkNone);
    EXPECT_EQ(Create(F, Box.Path(u"new\\a.txt"), opkNone, "a"), ocrCreated);
  }
  // Through the unzipper: the first entry fails its checksum.
  std::string Zip = abtest::StoredZip({{"new2/a.txt", "DAMAGED"}, {"new2/a.txt", "two"}});
  Zip[Zip.find("DAMAGED")] = 'X';
  abtest::WriteText(Box.Path(u"in.zip"), Zip);
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(Box.Path(u"in.zip"));
  Z->SetBaseDirectory(Box.Root);
  std::vector<String> Asked;
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String& Name, bool& Confirm) {
    Asked.push_back(Name);
    Confirm = false;
  });
  std::vector<Integer> Failures;
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer Code) { Failures.push_back(Code); });
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Failures, std::vector<Integer>{AbZipBadCRC});
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(abtest::ReadText(Box.Path(u"new2\\a.txt")), "two");
}

}  // namespace
