// The folders one extraction run knows: a folder the run created needs no
// look-up for a name first mentioned in it yet never replaces what appeared
// there, a folder that was there before is walked once, and an existing
// file still reaches the overwrite question.
#include <gtest/gtest.h>

#include "AbOs.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "AbUtils.h"

namespace {

using abtest::TSandbox;

std::string ReadHandle(const String& Path) { return abtest::ReadText(Path); }

void WriteAndClose(THandle H, const std::string& Text) {
  ASSERT_NE(H, InvalidFileHandle);
  EXPECT_EQ(FileWrite(H, Text.data(), Integer(Text.size())), Integer(Text.size()));
  FileClose(H);
}

TEST(AbSafeFolders, AFolderOfThisRunNeverReplacesWhatAppearedInIt) {
  TSandbox Box;
  TAbOsSafeFolders F(Box.Root);
  F.CreateFolder(Box.Path(u"new\\sub"));
  ASSERT_TRUE(DirectoryExists(Box.Path(u"new\\sub")));
  const Integer Proofs = F.Proofs();

  // A name first mentioned here: nothing of this run stands there.
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\a.txt")), opkNone);
  WriteAndClose(F.CreateFile(Box.Path(u"new\\sub\\a.txt")), "first");
  // Mentioned again (a second entry of the same name): looked at.
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\a.txt")), opkFile);
  WriteAndClose(F.CreateFile(Box.Path(u"new\\sub\\a.txt")), "second");
  EXPECT_EQ(ReadHandle(Box.Path(u"new\\sub\\a.txt")), "second");

  // Something put there behind the run's back is not replaced.
  abtest::WriteText(Box.Path(u"new\\sub\\planted.txt"), "theirs");
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\planted.txt")), opkNone);
  EXPECT_EQ(F.CreateFile(Box.Path(u"new\\sub\\planted.txt")), InvalidFileHandle);
  EXPECT_EQ(ReadHandle(Box.Path(u"new\\sub\\planted.txt")), "theirs");

  // A subfolder made by the run is known to its parent.
  F.CreateFolder(Box.Path(u"new\\sub\\deeper\\"));
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\deeper")), opkFolder);
  EXPECT_EQ(F.Check(Box.Path(u"new\\sub\\deeper\\b.txt")), opkNone);
  EXPECT_EQ(F.Proofs(), Proofs);  // no folder of the run is walked
}

TEST(AbSafeFolders, AnExistingFolderIsProvedOnce) {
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
  WriteAndClose(F.CreateFile(Box.Path(u"old\\y.txt")), "y");
  EXPECT_EQ(F.Check(Box.Path(u"old\\x.txt")), opkFile);
  WriteAndClose(F.CreateFile(Box.Path(u"old\\x.txt")), "new");
  EXPECT_EQ(ReadHandle(Box.Path(u"old\\x.txt")), "new");

  // A file where a folder should be is an error of the creation.
  abtest::WriteText(Box.Path(u"old\\notdir"), "");
  EXPECT_THROW(F.CreateFolder(Box.Path(u"old\\notdir")), EInOutError);
}

// A stored zip of the given entries (name, data), no password.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& Entries) {
  std::string Zip, Central;
  auto Le = [](std::string& D, Cardinal V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) D.push_back(char(V >> (8 * I)));
  };
  for (const auto& [Name, Data] : Entries) {
    const Cardinal Crc = AbCRC32Of(TBytes(Data.begin(), Data.end()));
    const Cardinal Offset = Cardinal(Zip.size());
    const Cardinal Size = Cardinal(Data.size());
    Le(Zip, 0x04034b50, 4);
    for (Cardinal V : {10u, 0u, 0u, 0x6000u, 0x5981u}) Le(Zip, V, 2);  // version, flags, method, time, date
    Le(Zip, Crc, 4);
    Le(Zip, Size, 4);
    Le(Zip, Size, 4);
    Le(Zip, Cardinal(Name.size()), 2);
    Le(Zip, 0, 2);
    Zip += Name + Data;
    Le(Central, 0x02014b50, 4);
    for (Cardinal V : {20u, 10u, 0u, 0u, 0x6000u, 0x5981u}) Le(Central, V, 2);
    Le(Central, Crc, 4);
    Le(Central, Size, 4);
    Le(Central, Size, 4);
    Le(Central, Cardinal(Name.size()), 2);
    for (int I = 0; I < 4; ++I) Le(Central, 0, 2);  // extra, comment, disk, internal attributes
    Le(Central, Name.back() == '/' ? 0x10 : 0x20, 4);
    Le(Central, Offset, 4);
    Central += Name;
  }
  const Cardinal At = Cardinal(Zip.size());
  Zip += Central;
  Le(Zip, 0x06054b50, 4);
  Le(Zip, 0, 2);
  Le(Zip, 0, 2);
  Le(Zip, Cardinal(Entries.size()), 2);
  Le(Zip, Cardinal(Entries.size()), 2);
  Le(Zip, Cardinal(Central.size()), 4);
  Le(Zip, At, 4);
  Le(Zip, 0, 2);
  return Zip;
}

TEST(AbSafeFolders, ExistingFilesStillReachTheOverwriteQuestion) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"out\\old"));
  abtest::WriteText(Box.Path(u"out\\old\\x.txt"), "mine");
  abtest::WriteText(Box.Path(u"in.zip"),
                    StoredZip({{"new/", ""}, {"new/a.txt", "one"}, {"new/a.txt", "two"}, {"new/b.txt", "b"},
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

}  // namespace
