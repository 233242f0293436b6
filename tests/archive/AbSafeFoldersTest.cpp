// The folders one extraction run knows: a folder the run created needs no
// look-up for a name first mentioned in it yet never replaces what appeared
// there, a folder that was there before is walked once and needs no proof
// (its names may be known from one listing), folders are held
// up to a limit and walked to again past it, keeping what the run knows of
// them for themselves alone, and an existing file still reaches the
// overwrite question while a file the run removed again does not.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "AbConst.h"
#include "AbEntryArchives.h"
#include "AbHostShell.h"
#include "AbOs.h"
#include "AbOsPlatform.h"
#include "AbSandbox.h"
#include "AbTarFixtures.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"
#include "AbUtils.h"

namespace {

using abtest::TSandbox;

std::string ReadHandle(const String& Path) { return abtest::ReadText(Path); }

// Folder times read as kept to Nanos while it lives, as on a volume of
// coarse times.
struct TFolderTimesKept {
  explicit TFolderTimesKept(Int64 Nanos) { AbOsSeams().FolderTimeGrain = Nanos; }
  ~TFolderTimesKept() { AbOsSeams().FolderTimeGrain = 0; }
};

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

// Entries that alternate between more folders than the run holds: each
// folder that was there is listed once in the run, and one the run made
// never, however often it is let go and walked to again.
TEST(AbSafeFolders, AlternatingPastTheLimitListsEachFolderOnce) {
  TSandbox Box;
  for (const char16_t* Name : {u"p0", u"p1", u"p2", u"p3"}) {
    AbCreateDirectory(Box.Path(Name));
    abtest::WriteText(Box.Path(String(Name) + u"\\old.txt"), "old");
  }
  TAbOsSafeFolders F(Box.Root, 2);
  for (const char16_t* Name : {u"m0", u"m1"}) F.CreateFolder(Box.Path(Name));
  for (int Round = 0; Round < 3; ++Round)
    for (const char16_t* Name : {u"p0", u"m0", u"p1", u"m1", u"p2", u"p3"}) {
      const String File = Box.Path(String(Name) + u"\\f" + IntToStr(Round) + u".txt");
      EXPECT_EQ(F.Check(File), opkNone);
      EXPECT_EQ(Create(F, File, opkNone, "new"), ocrCreated);
      EXPECT_EQ(F.Check(File), opkFile);
      EXPECT_EQ(F.Check(Box.Path(String(Name) + u"\\old.txt")), Name[0] == u'p' ? opkFile : opkNone);
      EXPECT_LE(F.Held(), 2);
    }
  EXPECT_EQ(F.Listings(), 4);
  EXPECT_EQ(abtest::ReadText(Box.Path(u"m1\\f2.txt")), "new");
}

// One extraction into Box\out through the unzipper that holds at most two
// folders open, with Plant run while the entry "seam.txt" is confirmed.
struct TLetGoRun {
  TLetGoRun(const TSandbox& B, bool Tar, const std::vector<abtest::TEntry>& Entries) : Box(B) {
    const String Archive = Box.Path(Tar ? u"in.tar" : u"in.zip");
    abtest::WriteText(Archive, Tar ? abtest::UstarTar(Entries) : abtest::StoredZip(Entries));
    Z.reset(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(Archive);
    Z->SetBaseDirectory(Box.Path(u"out"));
    Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([this](String& Name, bool& Confirm) {
      std::string Rel = UTF8Encode(Name.substr(Box.Path(u"out\\").size()));
      std::replace(Rel.begin(), Rel.end(), '\\', '/');
      Asked.push_back(Rel);
      Confirm = false;
    });
    Z->OnConfirmProcessItem =
        TAbArchiveItemConfirmEvent::Bind([this](TObject*, TAbArchiveItem* Item, TAbProcessType, bool&) {
          if (Item->FileName() == u"seam.txt" && Plant) Plant();
        });
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass, Integer Code) {
          Failures.emplace_back(UTF8Encode(Item->FileName()), Code);
        });
  }
  // Frozen: every folder's stamp reads the same, as where folder times
  // cannot show a change, so what the run knew of a folder it let go is
  // taken back whatever happened in it.
  void Run(bool Frozen = false, Integer Held = 2) {
    AbOsSeams().MaxHeld = Held;
    AbOsSeams().FrozenStamps = Frozen;
    Z->ExtractFiles(u"*");
    AbOsSeams().MaxHeld = 0;
    AbOsSeams().FrozenStamps = false;
  }
  String Out(const char16_t* Rel) const { return Box.Path(String(u"out\\") + Rel); }

  const TSandbox& Box;
  TOwned<TAbUnZipper> Z;
  std::function<void()> Plant;
  std::vector<std::string> Asked;  // every question answered no
  std::vector<std::pair<std::string, Integer>> Failures;
};

// A file, a link and a file in a folder's place put into folders the run
// let go, one it made and one that was there and was listed: the next entry
// of each name meets what stands there now. The files are asked about (and
// stay), the link is never written through and its entry fails as a link.
// So is a file in a folder's place in the base, which is held and known
// from its listing all along.
TEST(AbSafeFolders, WhatAppearsInAFolderLetGoIsMetAsWhatItIs) {
#ifdef _WIN32
  const bool Links = false;  // no link a program of the system can make
#else
  const bool Links = true;
#endif
  for (const bool Frozen : {false, true})
  for (const bool Tar : {false, true}) {
    SCOPED_TRACE(std::string(Tar ? "tar" : "zip") + (Frozen ? ", frozen stamps" : ""));
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out\\old\\sub"));
    AbCreateDirectory(Box.Path(u"out\\sub"));
    abtest::WriteText(Box.Path(u"out\\old\\keep.txt"), "keep");
    AbCreateDirectory(Box.Path(u"outside"));
    abtest::WriteText(Box.Path(u"outside\\target.txt"), "target");
    std::vector<abtest::TEntry> Entries = {{"top.txt", "t"}, {"made/x.txt", "1"}, {"made/sub/", ""}, {"old/x.txt", "2"},
                                           {"b/x.txt", "3"}, {"c/x.txt", "4"},    {"seam.txt", "s"}};
    for (const char* Folder : {"made", "old"})
      for (const char* Name : {"/planted.txt", "/link.txt", "/sub", "/x.txt"})
        Entries.push_back({std::string(Folder) + Name, "E"});
    Entries.push_back({"sub", "E"});
    TLetGoRun R(Box, Tar, Entries);
    R.Plant = [&] {
      std::filesystem::remove(abtest::Native(R.Out(u"sub")));
      abtest::WriteText(R.Out(u"sub"), "theirs");
      for (const char16_t* Folder : {u"made", u"old"}) {
        const String In = R.Out(Folder) + u"\\";
        abtest::WriteText(In + u"planted.txt", "theirs");
        std::filesystem::remove(abtest::Native(In + u"sub"));
        abtest::WriteText(In + u"sub", "theirs");
        if (Links)
          std::filesystem::create_symlink(abtest::Native(Box.Path(u"outside\\target.txt")),
                                          abtest::Native(In + u"link.txt"));
      }
    };
    R.Run(Frozen);
    std::vector<std::pair<std::string, Integer>> Unsafe;
    for (const char* Folder : {"made", "old"})
      if (Links) Unsafe.emplace_back(std::string(Folder) + "/link.txt", AbLinkOnDisk);
    EXPECT_EQ(R.Failures, Unsafe);
    EXPECT_EQ(R.Asked, (std::vector<std::string>{"made/planted.txt", "made/sub", "made/x.txt", "old/planted.txt",
                                                 "old/sub", "old/x.txt", "sub"}));
    EXPECT_EQ(abtest::ReadText(R.Out(u"sub")), "theirs");
    for (const char16_t* Folder : {u"made\\", u"old\\"}) {
      EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"planted.txt"), "theirs");
      EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"sub"), "theirs");
      EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"x.txt"), std::string(Folder[0] == u'm' ? "1" : "2"));
      if (Links) {
        EXPECT_TRUE(std::filesystem::is_symlink(abtest::Native(R.Out(Folder) + u"link.txt")));
      } else {
        EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"link.txt"), "E");
      }
    }
    EXPECT_EQ(abtest::ReadText(Box.Path(u"outside\\target.txt")), "target");
    EXPECT_EQ(abtest::ReadText(R.Out(u"old\\keep.txt")), "keep");
  }
}

// A folder the run let go that another folder replaced: what the run knew
// of the old one is not the new one's. A name the run made in the old
// folder is made in the new one without a question, a name the new one
// holds is asked about. Replaced by a folder made anew at its name (which
// may take the old one's number), or by another folder renamed there while
// the old one lives on under another name.
TEST(AbSafeFolders, AFolderReplacedWhileLetGoIsLookedAtAfresh) {
  namespace fs = std::filesystem;
  const struct {
    const char* What;
    bool Rename;
  } Ways[] = {{"removed and made anew", false}, {"another renamed into its place", true}};
  for (const bool Frozen : {false, true})
  for (const bool Tar : {false, true})
    for (const auto& Way : Ways) {
      SCOPED_TRACE(std::string(Tar ? "tar, " : "zip, ") + Way.What + (Frozen ? ", frozen stamps" : ""));
      TSandbox Box;
      AbCreateDirectory(Box.Path(u"out\\old"));
      AbCreateDirectory(Box.Path(u"other"));
      abtest::WriteText(Box.Path(u"other\\y.txt"), "theirs");
      std::vector<abtest::TEntry> Entries = {{"made/x.txt", "1"}, {"old/x.txt", "2"}, {"b/x.txt", "3"},
                                             {"c/x.txt", "4"},    {"seam.txt", "s"}};
      for (const char* Folder : {"made", "old"})
        for (const char* Name : {"/x.txt", "/y.txt"}) Entries.push_back({std::string(Folder) + Name, "new"});
      TLetGoRun R(Box, Tar, Entries);
      R.Plant = [&] {
        for (const char16_t* Folder : {u"made", u"old"}) {
          const fs::path At = abtest::Native(R.Out(Folder));
          if (Way.Rename) {
            fs::rename(At, abtest::Native(Box.Path(String(Folder) + u".was")));
            fs::copy(abtest::Native(Box.Path(u"other")), abtest::Native(Box.Path(u"moved")));
            fs::rename(abtest::Native(Box.Path(u"moved")), At);
          } else {
            fs::remove_all(At);
            fs::create_directory(At);
            fs::copy_file(abtest::Native(Box.Path(u"other\\y.txt")), At / "y.txt");
          }
        }
      };
      R.Run(Frozen);
      EXPECT_TRUE(R.Failures.empty());
      EXPECT_EQ(R.Asked, (std::vector<std::string>{"made/y.txt", "old/y.txt"}));
      for (const char16_t* Folder : {u"made\\", u"old\\"}) {
        EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"x.txt"), "new");
        EXPECT_EQ(abtest::ReadText(R.Out(Folder) + u"y.txt"), "theirs");
      }
    }
}

// A file the run made, and one that was there, removed by another program
// while their folders were let go: the next entry of each name extracts
// without a question, also where the folders' stamps cannot show the
// change and the run takes back what it knew of them.
TEST(AbSafeFolders, AFileRemovedWhileItsFolderWasLetGoIsMadeAgainWithoutAQuestion) {
  for (const bool Frozen : {false, true})
    for (const bool Tar : {false, true}) {
      SCOPED_TRACE(std::string(Tar ? "tar" : "zip") + (Frozen ? ", frozen stamps" : ""));
      TSandbox Box;
      AbCreateDirectory(Box.Path(u"out\\old"));
      abtest::WriteText(Box.Path(u"out\\old\\x.txt"), "old");
      TLetGoRun R(Box, Tar,
                  {{"made/x.txt", "1"}, {"old/y.txt", "2"}, {"b/x.txt", "3"}, {"c/x.txt", "4"}, {"seam.txt", "s"},
                   {"made/x.txt", "again"}, {"old/x.txt", "again"}});
      R.Plant = [&] {
        for (const char16_t* Name : {u"made\\x.txt", u"old\\x.txt"})
          std::filesystem::remove(abtest::Native(R.Out(Name)));
      };
      R.Run(Frozen);
      EXPECT_TRUE(R.Failures.empty());
      EXPECT_TRUE(R.Asked.empty());
      EXPECT_EQ(abtest::ReadText(R.Out(u"made\\x.txt")), "again");
      EXPECT_EQ(abtest::ReadText(R.Out(u"old\\x.txt")), "again");
    }
}

// Folders the run holds, removed by another program (under Windows only a
// program of the host behind Wine can), and made again at their names or
// not, in times that tell the new from the old or not: one walked to again
// by a later entry in it, one by a later entry a level below it, whose walk
// meets the removed folder and starts again above it, and one put back as
// a link to a folder outside, whose entries are refused and never written
// through.
TEST(AbSafeFolders, AFolderRemovedWhileHeldIsWalkedToAgain) {
  const struct {
    const char* What;
    const char* Then;  // what the other program does after the removal
    Int64 TimeGrain;
  } Ways[] = {{"removed", "", 0},
              {"made again", " && mkdir made deep", 0},
              {"made again, every time reading the same", " && mkdir made deep", Int64(3000000000) * 1000000000}};
  for (const auto& Way : Ways)
  for (const bool Tar : {false, true}) {
    SCOPED_TRACE(std::string(Tar ? "tar, " : "zip, ") + Way.What);
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out"));
    AbCreateDirectory(Box.Path(u"outside"));
    TLetGoRun R(Box, Tar,
                {{"made/x.txt", "1"}, {"deep/x.txt", "2"}, {"link/x.txt", "3"}, {"seam.txt", "s"}, {"made/y.txt", "4"},
                 {"deep/sub/z.txt", "5"}, {"link/", ""}, {"link/y.txt", "6"}});
    bool Planted = false;
    R.Plant = [&] {
      const std::string Out = abtest::HostPath(Box.Path(u"out")), Outside = abtest::HostPath(Box.Path(u"outside"));
      Planted = !Out.empty() && abtest::HostShell("cd '" + Out + "' && rm -r made deep link && ln -s '" + Outside +
                                                  "' link" + Way.Then);
    };
    {
      TFolderTimesKept Kept(Way.TimeGrain);
      R.Run(false, 0);
    }
    if (!Planted) GTEST_SKIP() << "no host shell to remove a folder the run holds";
    EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"link/", AbLinkOnDisk},
                                                                        {"link/y.txt", AbLinkOnDisk}}));
    EXPECT_TRUE(R.Asked.empty());
    EXPECT_EQ(abtest::ReadText(R.Out(u"made\\y.txt")), "4");
    EXPECT_EQ(abtest::ReadText(R.Out(u"deep\\sub\\z.txt")), "5");
    EXPECT_FALSE(abtest::Exists(R.Out(u"made\\x.txt")));
    EXPECT_FALSE(abtest::Exists(R.Out(u"deep\\x.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(abtest::Native(Box.Path(u"outside"))));
  }
}

// A look-up alone (no folder made after it, as where folders are not
// created) that meets a removed held folder on its way starts again above
// it, and finds what stands at the names now.
TEST(AbSafeFolders, ALookUpThatMeetsARemovedHeldFolderStartsAgain) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"out\\deep"));
  TAbOsSafeFolders F(Box.Path(u"out"));
  ASSERT_EQ(F.Check(Box.Path(u"out\\deep\\x.txt")), opkNone);
  const std::string Out = abtest::HostPath(Box.Path(u"out"));
  if (Out.empty() || !abtest::HostShell("cd '" + Out + "' && rm -r deep && mkdir -p deep/sub"))
    GTEST_SKIP() << "no host shell to remove a folder the run holds";
  EXPECT_EQ(F.Check(Box.Path(u"out\\deep\\sub\\z.txt")), opkNone);
  EXPECT_EQ(Create(F, Box.Path(u"out\\deep\\sub\\z.txt"), opkNone, "z"), ocrCreated);
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\deep\\sub\\z.txt")), "z");
}

#ifndef _WIN32
// A link to a folder outside, refused, then put in place by a plain folder:
// what the run found there before does not decide for the entries after.
TEST(AbSafeFolders, ANameThatLedOutsideIsLookedAtAgain) {
  for (const bool Tar : {false, true}) {
    SCOPED_TRACE(Tar ? "tar" : "zip");
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out"));
    AbCreateDirectory(Box.Path(u"outside"));
    std::filesystem::create_directory_symlink(abtest::Native(Box.Path(u"outside")), abtest::Native(Box.Path(u"out\\ln")));
    TLetGoRun R(Box, Tar, {{"ln/x.txt", "1"}, {"seam.txt", "s"}, {"ln/y.txt", "2"}});
    R.Plant = [&] {
      std::filesystem::remove(abtest::Native(R.Out(u"ln")));
      AbCreateDirectory(R.Out(u"ln"));
    };
    R.Run(false, 0);
    EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"ln/x.txt", AbLinkOnDisk}}));
    EXPECT_EQ(abtest::ReadText(R.Out(u"ln\\y.txt")), "2");
    EXPECT_TRUE(std::filesystem::is_empty(abtest::Native(Box.Path(u"outside"))));
  }
}
#endif

// A file put in place of the file the run is writing a replacement for,
// after that entry started: the rename that puts the new file in place
// never goes through it. A link there (to a file outside) stays a link and
// its target keeps its bytes; another file there is replaced, as the file
// it took the place of would have been.
TEST(AbSafeFolders, WhatTakesTheNamesPlaceWhileItsFileIsWrittenIsNeverWrittenThrough) {
  for (const bool Link : {false, true}) {
#ifdef _WIN32
    if (Link) continue;  // no link a program of the system can make
#endif
    SCOPED_TRACE(Link ? "a link" : "a file");
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out"));
    abtest::WriteText(Box.Path(u"out\\x.txt"), "old");
    abtest::WriteText(Box.Path(u"target.txt"), "target");
    TAbOsSafeFolders F(Box.Path(u"out"));
    ASSERT_EQ(F.Check(Box.Path(u"out\\x.txt")), opkFile);
    TAbOsCreateResult Result = ocrFailed;
    const THandle H = F.NewFile(Box.Path(u"out\\x.txt"), opkFile, Result);
    ASSERT_NE(H, InvalidFileHandle);
    EXPECT_EQ(FileWrite(H, "new", 3), 3);
    const std::filesystem::path At = abtest::Native(Box.Path(u"out\\x.txt"));
    std::filesystem::remove(At);
    if (Link)
      std::filesystem::create_symlink(abtest::Native(Box.Path(u"target.txt")), At);
    else
      abtest::WriteText(Box.Path(u"out\\x.txt"), "theirs");
    Result = F.KeepFile(H);
    FileClose(H);
    if (Result != ocrCreated) F.DropFile(H);
    EXPECT_EQ(Result, Link ? ocrUnsafe : ocrCreated);
    EXPECT_EQ(abtest::ReadText(Box.Path(u"target.txt")), "target");
    EXPECT_EQ(std::filesystem::is_symlink(At), Link);
    if (!Link) {
      EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\x.txt")), "new");
    }
    // The replacement is gone with its temporary name.
    std::vector<std::string> Left;
    for (const auto& E : std::filesystem::directory_iterator(abtest::Native(Box.Path(u"out"))))
      Left.push_back(E.path().filename().string());
    EXPECT_EQ(Left, std::vector<std::string>{"x.txt"});
  }
}

// Other folders looked up while a file is written, more than the run holds:
// the folder the file is written in stays held, so the file is put in
// place, or dropped, in that folder, new or replacing one there.
TEST(AbSafeFolders, TheFolderAFileIsWrittenInStaysHeldUntilTheFileIsKeptOrDropped) {
  for (const bool Replace : {false, true})
    for (const bool Keep : {true, false}) {
      SCOPED_TRACE(std::string(Replace ? "replacing, " : "new, ") + (Keep ? "kept" : "dropped"));
      TSandbox Box;
      for (const char16_t* Name : {u"out\\w", u"out\\a", u"out\\b", u"out\\c"}) AbCreateDirectory(Box.Path(Name));
      const String File = Box.Path(u"out\\w\\x.txt");
      if (Replace) abtest::WriteText(File, "old");
      TAbOsSafeFolders F(Box.Path(u"out"), 2);
      const TAbOsPathKind Found = F.Check(File);
      ASSERT_EQ(Found, Replace ? opkFile : opkNone);
      TAbOsCreateResult Result = ocrFailed;
      const THandle H = F.NewFile(File, Found, Result);
      ASSERT_NE(H, InvalidFileHandle);
      EXPECT_EQ(FileWrite(H, "new", 3), 3);
      for (const char16_t* Name : {u"out\\a\\y.txt", u"out\\b\\y.txt", u"out\\c\\y.txt"})
        EXPECT_EQ(F.Check(Box.Path(Name)), opkNone);
      if (Keep) {
        EXPECT_EQ(F.KeepFile(H), ocrCreated);
        FileClose(H);
      } else {
        FileClose(H);
        F.DropFile(H);
      }
      EXPECT_LE(F.Held(), 3);  // the bound, and the folder in use beside it
      std::vector<std::string> Files;
      if (Keep || Replace) Files.push_back("out/w/x.txt");
      EXPECT_EQ(Box.Files(), Files);
      if (!Files.empty()) {
        EXPECT_EQ(abtest::ReadText(File), Keep ? "new" : "old");
      }
    }
}

// Entries that alternate between leaves deep down, each at the end of a
// chain of its own, with fewer folders held than the chains hold: the
// folders on the way are let go first, so the leaves stay held and each
// folder is opened (or made) about once in the whole run, not once an
// entry. With more leaves than folders held, a leaf let go is opened again
// from the nearest held folder in one step where the system can (natively),
// not name by name down its chain.
TEST(AbSafeFolders, LeavesDeepDownStayHeldWhileEntriesAlternate) {
  constexpr int Depth = 10, Rounds = 20;
  for (const int Leaves : {3, 6}) {
    SCOPED_TRACE(std::to_string(Leaves) + " leaves");
    TSandbox Box;
    TAbOsSafeFolders F(Box.Root, 4);
    std::vector<String> Paths;
    for (int L = 0; L < Leaves; ++L) {
      String P = Box.Path(u"t" + IntToStr(L));
      for (int D = 1; D < Depth; ++D) P += u"\\d" + IntToStr(D);
      Paths.push_back(P);
    }
    for (int Round = 0; Round < Rounds; ++Round)
      for (const String& Leaf : Paths) {
        const String File = Leaf + u"\\f" + IntToStr(Round) + u".txt";
        TAbOsPathKind Kind = F.Check(File);
        if (Kind == opkNoFolder) {  // as an extraction does
          F.CreateFolder(Leaf);
          Kind = F.Check(File);
        }
        ASSERT_EQ(Kind, opkNone);
        ASSERT_EQ(Create(F, File, opkNone, "f"), ocrCreated);
        EXPECT_LE(F.Held(), 4);
      }
    // A first look at each chain's top that finds nothing, then each folder
    // made once.
    const Integer Made = Leaves * (Depth + 1);
    if (Leaves <= 4) {
      EXPECT_EQ(F.Opens(), Made);
    } else {
#ifndef _WIN32
      EXPECT_LE(F.Opens(), Made + (Rounds - 1) * Leaves);
#endif
    }
    EXPECT_EQ(abtest::ReadText(Paths[2] + u"\\f19.txt"), "f");
  }
}

// Where the process may open no more than a few folders besides what the
// run holds (as under Wine, whose host refuses descriptors Windows cannot
// count): the run lets go of what it holds, holds fewer from then on, and
// no entry fails for it, whichever of the system's errors for it the
// refusal gives.
TEST(AbSafeFolders, NoEntryFailsForHandlesTheRunCouldLetGo) {
  struct TRoom {
    explicit TRoom(Integer Error) {
      AbOsSeams().HandleRoom = 3;
      AbOsSeams().HandleRoomError = Error;
    }
    ~TRoom() {
      AbOsSeams().HandleRoom = 0;
      AbOsSeams().HandleRoomError = 0;
    }
  };
#ifdef _WIN32
  const std::pair<const char*, Integer> Refusals[] = {{"ERROR_TOO_MANY_OPEN_FILES", 4},
                                                      {"ERROR_NO_SYSTEM_RESOURCES", 1450}};
#else
  const std::pair<const char*, Integer> Refusals[] = {{"EMFILE", EMFILE}, {"ENFILE", ENFILE}};
#endif
  std::vector<abtest::TEntry> Entries;
  for (int Round = 0; Round < 3; ++Round)
    for (int I = 0; I < 8; ++I)
      Entries.push_back({"z" + std::to_string(I) + "/sub/f" + std::to_string(Round) + ".txt", std::to_string(I)});
  for (const auto& [What, Error] : Refusals) {
    SCOPED_TRACE(What);
    TSandbox Box;
    {
      TRoom Room(Error);
      TAbOsSafeFolders F(Box.Root, 100);
      for (int I = 0; I < 10; ++I) {
        const String File = Box.Path(u"d" + IntToStr(I) + u"\\e\\f.txt");
        F.CreateFolder(ExtractFilePath(File));
        ASSERT_EQ(F.Check(File), opkNone);
        EXPECT_EQ(Create(F, File, opkNone, "f"), ocrCreated);
      }
      EXPECT_LT(F.Held(), 3);
      EXPECT_LT(F.MaxHeld(), 3);
    }
    for (const bool Tar : {false, true}) {
      SCOPED_TRACE(Tar ? "tar" : "zip");
      const String Archive = Box.Path(Tar ? u"in.tar" : u"in.zip");
      abtest::WriteText(Archive, Tar ? abtest::UstarTar(Entries) : abtest::StoredZip(Entries));
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
      Z->SetFileName(Archive);
      AbCreateDirectory(Box.Path(Tar ? u"tar" : u"zip"));
      Z->SetBaseDirectory(Box.Path(Tar ? u"tar" : u"zip"));
      std::vector<Integer> Failures;
      Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
          [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer Code) { Failures.push_back(Code); });
      {
        TRoom Room(Error);
        Z->ExtractFiles(u"*");
      }
      EXPECT_TRUE(Failures.empty());
      for (int I = 0; I < 8; ++I)
        EXPECT_EQ(abtest::ReadText(Z->BaseDirectory() + u"\\z" + IntToStr(I) + u"\\sub\\f2.txt"), std::to_string(I));
    }
  }
}

#ifndef _WIN32
// A process that may open 32 files at all: entries alternating between 60
// folders extract, whether the run takes its bound from the process's limit
// or starts from one the limit cannot give (as Windows does under Wine).
TEST(AbSafeFolders, AProcessAllowedThirtyTwoFilesExtractsEverything) {
  TSandbox Box;
  std::vector<abtest::TEntry> Entries;
  for (int Round = 0; Round < 10; ++Round)
    for (int I = 0; I < 60; ++I)
      Entries.push_back({"p" + std::to_string(I) + "/f" + std::to_string(Round) + ".txt", std::to_string(Round)});
  for (const bool Tar : {false, true})
    for (const Integer Bound : {0, 4096}) {
      SCOPED_TRACE(std::string(Tar ? "tar" : "zip") + (Bound ? ", bound above the limit" : ""));
      const String Archive = Box.Path(Tar ? u"in.tar" : u"in.zip");
      abtest::WriteText(Archive, Tar ? abtest::UstarTar(Entries) : abtest::StoredZip(Entries));
      const String Out = Box.Path(u"out" + IntToStr(Bound) + (Tar ? u"t" : u"z"));
      AbCreateDirectory(Out);
      const int Status = abtest::InChild([&] {
        const struct rlimit Limit = {32, 32};
        if (setrlimit(RLIMIT_NOFILE, &Limit) != 0) return 77;
        AbOsSeams().MaxHeld = Bound;
        TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
        Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
        Z->SetFileName(Archive);
        Z->SetBaseDirectory(Out);
        int Failed = 0;
        Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
            [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { ++Failed; });
        Z->ExtractFiles(u"*");
        return Failed == 0 ? 0 : 1;
      });
      EXPECT_EQ(Status, 0);
      for (int I = 0; I < 60; ++I)
        EXPECT_EQ(abtest::ReadText(Out + u"\\p" + IntToStr(I) + u"\\f9.txt"), "9");
    }
}
#endif

// Folder times kept to the millisecond or coarser cannot tell a change from
// one made in the same moment: they give no stamp, so what the run knew of
// a folder it let go is not taken back, and the folder is listed afresh
// when walked to again. Finer times give one where the system's own do.
TEST(AbSafeFolders, FolderTimesOfAMillisecondOrCoarserGiveNoStamp) {
  const struct {
    const char* What;
    Int64 Nanos;
    bool Stamp;
  } Grains[] = {{"FAT's two seconds", 2000000000, false}, {"whole seconds", 1000000000, false},
                {"exFAT's hundredths", 10000000, false},  {"milliseconds", 1000000, false},
                {"microseconds", 1000, true},              {"the system's 100 ns", 100, true}};
  TSandbox Box;
  intptr_t Folder = AbOsNoFolder;
  ASSERT_EQ(AbOsOpenFolderByPath(Box.Root, Folder), 0);
  TAbOsFolderStamp Stamp;
  const bool Fine = AbOsFolderStampOf(Folder, Stamp);  // the volume's own times
  for (const auto& G : Grains) {
    SCOPED_TRACE(G.What);
    TFolderTimesKept Kept(G.Nanos);
    EXPECT_EQ(AbOsFolderStampOf(Folder, Stamp), G.Stamp && Fine);
  }
  AbOsCloseFolder(Folder);

  TFolderTimesKept Kept(1000000000);
  TAbOsSafeFolders F(Box.Root, 2);
  F.CreateFolder(Box.Path(u"a"));
  EXPECT_EQ(Create(F, Box.Path(u"a\\x.txt"), opkNone, "x"), ocrCreated);
  F.CreateFolder(Box.Path(u"b"));
  F.CreateFolder(Box.Path(u"c"));  // lets "a" go
  std::filesystem::remove(abtest::Native(Box.Path(u"a\\x.txt")));
  EXPECT_EQ(F.Check(Box.Path(u"a\\x.txt")), opkNone);
  EXPECT_EQ(F.Listings(), 1);  // "a" listed afresh
}

#ifndef _WIN32
// A volume whose times are whole seconds (ext2 with small inodes), mounted
// for a child alone: a folder the run let go tells no change made in the
// second it last changed, so what the run knew of it serves only while it
// is held, and is listed afresh when walked to again. Through the unzipper,
// a file the run made and another program removed meanwhile is made again
// without a question.
TEST(AbSafeFolders, OnAVolumeOfWholeSecondsWhatTheRunKnowsServesOnlyWhileHeld) {
  constexpr int NotPermitted = 77;
  TSandbox Box;
  const std::string Image = abtest::ShellPath(Box.Path(u"whole.img"));
  if (!abtest::HostTool("mkfs.ext2 -q -F -I 128 " + Image + " 4096"))
    GTEST_SKIP() << "no mkfs.ext2 to make a volume of whole seconds";
  const String Vol = Box.Path(u"vol");
  AbCreateDirectory(Vol);
  const int Status = abtest::InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        !abtest::HostTool("mount -o loop " + Image + " " + abtest::ShellPath(Vol)))
      return NotPermitted;
    {
      TAbOsSafeFolders F(Vol, 2);
      F.CreateFolder(Vol + u"\\a");
      if (Create(F, Vol + u"\\a\\x.txt", opkNone, "x") != ocrCreated) return 1;
      F.CreateFolder(Vol + u"\\b");
      F.CreateFolder(Vol + u"\\c");  // lets "a" go
      std::filesystem::remove(abtest::Native(Vol + u"\\a\\x.txt"));
      if (F.Check(Vol + u"\\a\\x.txt") != opkNone) return 2;
      if (F.Listings() != 1) return 3;  // "a" listed afresh
    }
    std::vector<abtest::TEntry> Entries = {{"m/x.txt", "1"}, {"b/x.txt", "2"}, {"c/x.txt", "3"},
                                           {"seam.txt", "s"}, {"m/x.txt", "again"}};
    abtest::WriteText(Box.Path(u"in.zip"), abtest::StoredZip(Entries));
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(Box.Path(u"in.zip"));
    Z->SetBaseDirectory(Vol);
    int Asked = 0, Failed = 0;
    Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String&, bool& Confirm) {
      ++Asked;
      Confirm = false;
    });
    Z->OnConfirmProcessItem =
        TAbArchiveItemConfirmEvent::Bind([&](TObject*, TAbArchiveItem* Item, TAbProcessType, bool&) {
          if (Item->FileName() == u"seam.txt") std::filesystem::remove(abtest::Native(Vol + u"\\m\\x.txt"));
        });
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { ++Failed; });
    AbOsSeams().MaxHeld = 2;
    Z->ExtractFiles(u"*");
    if (Asked != 0 || Failed != 0) return 4;
    return abtest::ReadText(Vol + u"\\m\\x.txt") == "again" ? 0 : 5;
  });
  if (Status == NotPermitted) GTEST_SKIP() << "no right to mount a volume here (needs root and a loop device)";
  EXPECT_EQ(Status, 0);
}
#endif

// A name part longer than the file system takes, of a file and of a
// folder: the entry fails with the system's own error for a name too long,
// in the words a user is shown (the system's text for it), and the entries
// after it extract.
TEST(AbSafeFolders, ANamePartTooLongFailsSayingSo) {
  const std::string Long(300, 'w');
  // The longest part the file systems take, 255 units, and one more.
  const std::string Longest = std::string(251, 'e') + ".txt", OneMore = std::string(252, 'o') + ".txt";
  const std::string LongestFolder(255, 'l'), OneMoreFolder(256, 'm');
  TSandbox Box;
  abtest::WriteText(Box.Path(u"in.zip"),
                    abtest::StoredZip({{"d/" + Long + ".txt", "f"}, {Long + "/f.txt", "f"}, {"d/" + OneMore, "f"},
                                       {OneMoreFolder + "/f.txt", "f"}, {"d/" + Longest, "e"},
                                       {LongestFolder + "/f.txt", "l"}, {"top.txt", "t"}}));
  AbCreateDirectory(Box.Path(u"out"));
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(Box.Path(u"in.zip"));
  Z->SetBaseDirectory(Box.Path(u"out"));
  // What a failed entry says, as abextract shows it: the message of what
  // failed, or the system's words for its error.
  String Message;
  auto* Zip = dynamic_cast<TAbZipArchive*>(Z->Archive());
  ASSERT_NE(Zip, nullptr);
  Zip->ExtractHelper = TAbArchiveItemExtractEvent::Bind([&](TObject* Sender, TAbArchiveItem* Item, const String& Name) {
    try {
      AbUnzip(Sender, Item, Name);
    } catch (const Exception& E) {
      Message = E.Message();
      throw;
    }
  });
  std::vector<std::string> Failed;
  std::vector<String> Messages;
  const String TooLong = SysErrorMessage(Cardinal(AbOsPathTooLong));
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        Failed.push_back(UTF8Encode(Item->FileName()));
        if (Message.empty() && Class == ecInOutError) Message = SysErrorMessage(Cardinal(Code));
        EXPECT_NE(Message.find(TooLong), String::npos) << UTF8Encode(Message);
        Messages.push_back(Message);
        Message.clear();
      });
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Failed, (std::vector<std::string>{"d/" + Long + ".txt", Long + "/f.txt", "d/" + OneMore,
                                               OneMoreFolder + "/f.txt"}));
  // A file that cannot be made is named as the system spells its path.
  const String Spelled = abtest::Native(Box.Path(u"out\\d\\" + UTF8ToString(Long) + u".txt")).u16string();
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages[0], u"Cannot create file \"" + Spelled + u"\". " + TooLong);
  EXPECT_NE(LowerCase(TooLong).find(u"too long"), String::npos) << UTF8Encode(TooLong);
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\top.txt")), "t");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\d\\" + UTF8ToString(Longest))), "e");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\" + UTF8ToString(LongestFolder) + u"\\f.txt")), "l");
#ifndef _WIN32
  // (The runtime's own folder walk takes no path this long under Windows.)
  EXPECT_EQ(Box.Files(), (std::vector<std::string>{"in.zip", "out/d/" + Longest, "out/" + LongestFolder + "/f.txt",
                                                   "out/top.txt"}));
#endif
  // Nothing else was made, one folder at a time.
  auto NamesIn = [&](const String& Dir) {
    std::vector<std::string> Names;
    for (const auto& E : std::filesystem::directory_iterator(abtest::Native(Dir)))
      Names.push_back(UTF8Encode(abtest::LibPath(E.path().filename())));
    std::sort(Names.begin(), Names.end());
    return Names;
  };
  EXPECT_EQ(NamesIn(Box.Path(u"out")), (std::vector<std::string>{"d", LongestFolder, "top.txt"}));
  EXPECT_EQ(NamesIn(Box.Path(u"out\\d")), std::vector<std::string>{Longest});
}

}  // namespace
