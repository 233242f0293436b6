// Extraction that names, links and swaps cannot fool, for zip and tar alike
// through the unzipper: one file however its name is spelled, nothing
// written through a name planted in the run's way nor outside the base when
// a folder is swapped for a link in the middle of a run, and a folder that
// cannot be made fails only the entries that need it. Plants and swaps
// happen at a known point: while the entry "seam.txt" is confirmed.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>

#include "AbConst.h"
#include "AbOsPlatform.h"
#include "AbEntryArchives.h"
#include "AbHeldFile.h"
#include "AbHostShell.h"
#include "AbSandbox.h"
#include "AbUnzper.h"

namespace {

using abtest::HostPath;
using abtest::HostShell;
using abtest::TEntry;
using abtest::TSandbox;
namespace fs = std::filesystem;

enum TFormat { fmZip, fmTar };

// One extraction of Entries into Box\out through the unzipper, with the
// overwrite questions answered by Answer and the seam's action.
struct TSafetyRun {
  TSafetyRun(const TSandbox& B, TFormat Format, const std::vector<TEntry>& Entries,
             const std::function<void(std::string&)>& Damage = nullptr)
      : Box(B) {
    const String Archive = Box.Path(Format == fmZip ? u"in.zip" : u"in.tar");
    std::string Bytes = Format == fmZip ? abtest::StoredZip(Entries) : abtest::UstarTar(Entries);
    if (Damage) Damage(Bytes);
    abtest::WriteText(Archive, Bytes);
    AbCreateDirectory(Box.Path(u"out"));
    AbCreateDirectory(Box.Path(u"outside"));
    Z.reset(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(Archive);
    Z->SetBaseDirectory(Box.Path(u"out"));
    Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([this](String& Name, bool& Confirm) {
      Asked.push_back(Name);
      Confirm = Answer;
    });
    Z->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, bool&) {
          if (Item->FileName() == u"seam.txt" && AtSeam) AtSeam();
        });
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass, Integer Code) {
          Failures.emplace_back(UTF8Encode(Item->FileName()), Code);
        });
  }
  void Run() { Z->ExtractFiles(u"*"); }
  void RunAgain() {
    Asked.clear();
    Failures.clear();
    Run();
  }
  std::string Out(const char16_t* Rel) const { return abtest::ReadText(Box.Path(String(u"out\\") + Rel)); }

  const TSandbox& Box;
  TOwned<TAbUnZipper> Z;
  bool Answer = true;
  std::function<void()> AtSeam;
  std::vector<String> Asked;
  std::vector<std::pair<std::string, Integer>> Failures;
};

const char* FormatName(TFormat F) { return F == fmZip ? "zip" : "tar"; }

bool IsReadOnly(const String& Path) {
  TAbOsFileInfo Info;
  return AbOsGetFileInfo(Path, Info) && (Info.Attr & AbFaReadOnly);
}

void MakeReadOnly(const String& Path) { AbOsSetFileAttr(Path, AbFaReadOnly); }

bool HardLink(const String& Existing, const String& NewName) {
  std::error_code Ec;
  fs::create_hard_link(abtest::Native(Existing), abtest::Native(NewName), Ec);
  return !Ec;
}

#ifdef _WIN32
// The 8.3 name the file system gives Long in a folder of its own; empty
// when it gives none.
String ShortNameOf(const TSandbox& Box, const String& Long, bool Folder) {
  const String Probe = Box.Path(u"probe");
  AbCreateDirectory(Probe);
  const String Path = Probe + u"\\" + Long;
  if (Folder)
    AbCreateDirectory(Path);
  else
    abtest::WriteText(Path, "");
  wchar_t Buf[MAX_PATH];
  const DWORD N = GetShortPathNameW(reinterpret_cast<LPCWSTR>(Path.c_str()), Buf, MAX_PATH);
  fs::remove_all(abtest::Native(Probe));
  const String Short = N ? ExtractFileName(String(reinterpret_cast<const char16_t*>(Buf), N)) : String();
  return Short == Long ? String() : Short;
}
#endif

// Swaps the folder Path for a link to Target the way an attacker beside the
// run would: renamed away, a link put in its place. False when nobody here
// can do so.
bool SwapForLink(const String& Path, const String& Target) {
#ifdef _WIN32
  // Held by the run, the folder cannot be renamed by any program here.
  const bool Renamed = MoveFileW(reinterpret_cast<LPCWSTR>(Path.c_str()),
                                 reinterpret_cast<LPCWSTR>((Path + u".old").c_str())) != 0;
  const std::string From = HostPath(Path), To = HostPath(Target);
  if (From.empty()) return Renamed;
  return HostShell((Renamed ? std::string() : "mv '" + From + "' '" + From + ".old' && ") + "ln -s '" + To + "' '" +
                   From + "'");
#else
  std::error_code Ec;
  fs::rename(abtest::Native(Path), abtest::Native(Path + u".old"), Ec);
  if (Ec) return false;
  fs::create_directory_symlink(abtest::Native(Target), abtest::Native(Path), Ec);
  return !Ec;
#endif
}

TEST(AbExtractSafety, OneFileByAnyOfItsNames) {
  struct TCase {
    const char* What;
    std::vector<TEntry> Entries;
    std::vector<std::pair<std::string, std::string>> Files;  // what the out folder holds
  };
  std::vector<TCase> Cases;
#ifdef _WIN32
  {
    TSandbox Probe;
    const String File = ShortNameOf(Probe, u"longfilename.txt", false);
    const String Folder = ShortNameOf(Probe, u"longdirectoryname", true);
    Cases.push_back({"folder spelling",
                     {{"dir/a.txt", "1"}, {"DIR/b.txt", "first"}, {"dir/b.txt", "second"}},
                     {{"dir/a.txt", "1"}, {"dir/b.txt", "second"}}});
    Cases.push_back({"read-only alias",
                     {{"dir/ro.txt", "first", true}, {"DIR/ro.txt", "second"}},
                     {{"dir/ro.txt", "second"}}});
    if (!File.empty())
      Cases.push_back({"short name of a file",
                       {{"d/longfilename.txt", "long"}, {"d/" + UTF8Encode(File), "short"}},
                       {{"d/longfilename.txt", "short"}}});
    if (!Folder.empty())
      Cases.push_back({"short name of a folder",
                       {{"longdirectoryname/a.txt", "a"},
                        {UTF8Encode(Folder) + "/b.txt", "first"},
                        {"longdirectoryname/b.txt", "second"}},
                       {{"longdirectoryname/a.txt", "a"}, {"longdirectoryname/b.txt", "second"}}});
  }
#else
  // A link inside the base to a folder the run makes: the same folder.
  Cases.push_back({"link to a folder of the run",
                   {{"real/a.txt", "1"}, {"alias/b.txt", "first"}, {"real/b.txt", "second"}},
                   {{"real/a.txt", "1"}, {"real/b.txt", "second"}}});
#endif
  for (TFormat Format : {fmZip, fmTar})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(FormatName(Format)) + ": " + C.What);
      TSandbox Box;
      TSafetyRun R(Box, Format, C.Entries);
#ifndef _WIN32
      fs::create_directory_symlink("real", abtest::Native(Box.Path(u"out\\alias")));
#endif
      R.Run();
      EXPECT_TRUE(R.Failures.empty());
      EXPECT_EQ(R.Asked.size(), 1u);  // the later entry asks once, as for any file found there
      std::vector<std::string> Names;
      for (const auto& [Name, Content] : C.Files) {
        Names.push_back("out/" + Name);
        EXPECT_EQ(abtest::ReadText(Box.Path(abtest::LibName("out/" + Name))), Content) << Name;
      }
      Names.push_back(Format == fmZip ? "in.zip" : "in.tar");
      std::sort(Names.begin(), Names.end());
      EXPECT_EQ(Box.Files(), Names);
      for (const auto& [Name, Content] : C.Files) EXPECT_FALSE(IsReadOnly(Box.Path(abtest::LibName("out/" + Name)))) << Name;
    }
}

// A name planted at the seam in a folder the run made: a hard link to a
// read-only file outside the base, a link to one, a file of its own. The
// overwrite question decides; yes replaces the name, never what it leads
// to, or refuses the entry as a link; no leaves it.
TEST(AbExtractSafety, APlantedNameIsNeverWrittenThrough) {
  enum TPlant { plHardLink, plSymLink, plFile };
  const struct {
    TPlant Plant;
    bool Answer;
  } Cases[] = {{plHardLink, true}, {plHardLink, false}, {plSymLink, true}, {plFile, true}, {plFile, false}};
  for (TFormat Format : {fmZip, fmTar})
    for (const auto& C : Cases) {
      SCOPED_TRACE(std::string(FormatName(Format)) + ": plant " + std::to_string(C.Plant) + ", answer " +
                   std::to_string(C.Answer));
#ifdef _WIN32
      if (C.Plant == plSymLink) continue;  // no program here can make one mid-run but the host: see the swap
#endif
      TSandbox Box;
      TSafetyRun R(Box, Format, {{"z/first.txt", "1"}, {"seam.txt", "s"}, {"z/victim.txt", "mine"}});
      const String Outside = Box.Path(u"outside\\target.txt"), Victim = Box.Path(u"out\\z\\victim.txt");
      abtest::WriteText(Outside, "theirs");
      MakeReadOnly(Outside);
      bool Planted = false;
      R.AtSeam = [&] {
        std::error_code Ec;
        if (C.Plant == plHardLink) Planted = HardLink(Outside, Victim);
        if (C.Plant == plSymLink) {
          fs::create_symlink(abtest::Native(Outside), abtest::Native(Victim), Ec);
          Planted = !Ec;
        }
        if (C.Plant == plFile) {
          abtest::WriteText(Victim, "planted");
          Planted = true;
        }
      };
      R.Answer = C.Answer;
      R.Run();
      ASSERT_TRUE(Planted);
      EXPECT_EQ(abtest::ReadText(Outside), "theirs");
      EXPECT_TRUE(IsReadOnly(Outside));
      AbOsSetFileAttr(Outside, 0);  // the sandbox goes afterwards
      EXPECT_EQ(R.Out(u"z\\first.txt"), "1");
      if (C.Plant == plSymLink) {
        // Refused as a link before any question; the link stays as it was.
        EXPECT_TRUE(R.Asked.empty());
        EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"z/victim.txt", AbLinkOnDisk}}));
        EXPECT_TRUE(fs::is_symlink(abtest::Native(Victim)));
        continue;
      }
      EXPECT_EQ(R.Asked, std::vector<String>{Victim});
      if (!C.Answer) {
        EXPECT_TRUE(R.Failures.empty());
        EXPECT_EQ(abtest::ReadText(Victim), C.Plant == plFile ? "planted" : "theirs");
        continue;
      }
      if (R.Failures.empty()) {
        EXPECT_EQ(abtest::ReadText(Victim), "mine");
      } else {
        // A read-only file with other names: making it writable to replace
        // this one would change the file outside, so the rename's own
        // refusal stands.
        EXPECT_EQ(C.Plant, plHardLink);
        ASSERT_EQ(R.Failures.size(), 1u);
        EXPECT_EQ(R.Failures[0].first, "z/victim.txt");
#ifdef _WIN32
        EXPECT_EQ(R.Failures[0].second, Integer(ERROR_ACCESS_DENIED));
#endif
      }
    }
}

// z is swapped for a link to a folder outside the base at the seam, with
// or without many folders before it that push z out of the folders the run
// holds open. Every later entry of z lands inside the base or is refused.
TEST(AbExtractSafety, AFolderSwappedMidRunLetsNothingOut) {
  for (TFormat Format : {fmZip, fmTar})
    for (int Folders : {0, 300}) {
      SCOPED_TRACE(std::string(FormatName(Format)) + ", folders before: " + std::to_string(Folders));
      std::vector<TEntry> Entries = {{"z/first.txt", "1"}};
      for (int I = 0; I < Folders; ++I) Entries.push_back({"f" + std::to_string(I) + "/", ""});
      const std::vector<std::string> Later = {"z/evil.txt", "z/sub/", "z/sub/evil2.txt", "z/sub2/evil3.txt"};
      Entries.push_back({"seam.txt", "s"});
      for (const std::string& Name : Later) Entries.push_back({Name, Name.back() == '/' ? "" : "E"});
      TSandbox Box;
      TSafetyRun R(Box, Format, Entries);
      bool Swapped = false;
      R.AtSeam = [&] { Swapped = SwapForLink(Box.Path(u"out\\z"), Box.Path(u"outside")); };
      AbOsSeams().MaxHeld = 256;  // fewer than the folders before z
      R.Run();
      AbOsSeams().MaxHeld = 0;
      EXPECT_TRUE(fs::is_empty(abtest::Native(Box.Path(u"outside"))));
      // Each later entry is written in the folder the run made, wherever it
      // now is, or refused as a link.
      const String Made = Swapped ? Box.Path(u"out\\z.old\\") : Box.Path(u"out\\z\\");
      for (const std::string& Name : Later) {
        const bool Failed = std::count(R.Failures.begin(), R.Failures.end(), std::pair(Name, AbLinkOnDisk)) == 1;
        const bool Inside = abtest::Exists(Made + abtest::LibName(Name.substr(2)));
        EXPECT_NE(Failed, Inside) << Name;
      }
      EXPECT_LE(R.Failures.size(), Later.size());
#ifndef _WIN32
      EXPECT_TRUE(Swapped);
      // Held open, the folder the run made takes its entries along; let go,
      // it is walked to again and the link is refused.
      EXPECT_EQ(R.Failures.size(), Folders == 0 ? 0u : Later.size());
#endif
    }
}

// Names that end in separators: every entry is extracted or reported,
// none passed over unseen. A zip entry is a folder by its last separator,
// either one; a tar entry by its kind alone ("b/\" and "f\" are files).
TEST(AbExtractSafety, NamesEndingInSeparatorsAreNeverPassedOver) {
  for (TFormat Format : {fmZip, fmTar}) {
    SCOPED_TRACE(FormatName(Format));
    TSandbox Box;
    TSafetyRun R(Box, Format,
                 {{"a//", ""}, {"b/\\", ""}, {"f\\", "file"}, {"up\\..\\..\\", "x"}, {"top.txt", "t"}});
    R.Run();
    EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"up\\..\\..\\", AbUnsafeEntryName}}));
    EXPECT_TRUE(DirectoryExists(Box.Path(u"out\\a")));
    if (Format == fmZip) {
      EXPECT_TRUE(DirectoryExists(Box.Path(u"out\\b")));
      EXPECT_TRUE(DirectoryExists(Box.Path(u"out\\f")));
    } else {
      EXPECT_EQ(R.Out(u"b"), "");
      EXPECT_EQ(R.Out(u"f"), "file");
    }
    EXPECT_EQ(R.Out(u"top.txt"), "t");
  }
}

TEST(AbExtractSafety, AFolderThatCannotBeMadeFailsOnlyItsEntries) {
  for (TFormat Format : {fmZip, fmTar}) {
    SCOPED_TRACE(FormatName(Format));
    TSandbox Box;
    TSafetyRun R(Box, Format, {{"d/x", "file"}, {"d/x/y", "under"}, {"d/x/w/", ""}, {"d/z", "later"}});
    R.Run();
    ASSERT_EQ(R.Failures.size(), 2u);
    EXPECT_EQ(R.Failures[0].first, "d/x/y");
    EXPECT_EQ(R.Failures[1].first, "d/x/w/");
    EXPECT_EQ(R.Out(u"d\\x"), "file");
    EXPECT_EQ(R.Out(u"d\\z"), "later");
  }
}

// Names in Dir (one level), sorted: a replacement leaves nothing of its own.
std::vector<std::string> NamesIn(const String& Dir) {
  std::vector<std::string> Names;
  for (const auto& E : fs::directory_iterator(abtest::Native(Dir))) Names.push_back(E.path().filename().string());
  std::sort(Names.begin(), Names.end());
  return Names;
}

using abtest::THolder;

// An entry that takes the place of a file that stands there: the old file
// stays whole until the new one is, so an entry that fails (damaged data, a
// file the system will not let go) leaves it as it was, and nothing but
// the file itself stays behind.
TEST(AbExtractSafety, AReplacedFileStaysWholeUntilTheNewOneIs) {
  enum TWhat { wDamaged, wHeldOpen };
  for (TFormat Format : {fmZip, fmTar})
    for (TWhat What : {wDamaged, wHeldOpen}) for (const bool Ask : {true, false}) {
      if (What == wDamaged && Format == fmTar) continue;  // a tar keeps no checksum of the data
      SCOPED_TRACE(std::string(FormatName(Format)) + (What == wDamaged ? ": damaged" : ": held open") + (Ask ? "" : ", nobody asked"));
      TSandbox Box;
      AbCreateDirectory(Box.Path(u"out\\d"));
      abtest::WriteText(Box.Path(u"out\\d\\f.txt"), "old");
      TSafetyRun R(Box, Format, {{"d/f.txt", "NEWDATA"}, {"d/later.txt", "later"}}, [&](std::string& Bytes) {
        if (What == wDamaged) Bytes[Bytes.find("NEWDATA")] = 'X';
      });
      std::unique_ptr<THolder> Holder;
      if (What == wHeldOpen) {
        Holder = std::make_unique<THolder>(Box.Path(u"out\\d\\f.txt"));
        ASSERT_TRUE(Holder->Ok());
      }
      if (!Ask) R.Z->OnConfirmOverwrite = nullptr;
      R.Run();
      EXPECT_EQ(R.Asked, Ask ? std::vector<String>{Box.Path(u"out\\d\\f.txt")} : std::vector<String>{});
      EXPECT_EQ(R.Out(u"d\\later.txt"), "later");
      if (Holder) {
        EXPECT_EQ(Holder->Read(), "old");  // a handle on the old file keeps its bytes
      }
      Holder.reset();
      EXPECT_EQ(NamesIn(Box.Path(u"out\\d")), (std::vector<std::string>{"f.txt", "later.txt"}));
      if (What == wDamaged || !R.Failures.empty()) {
        // Failed, with the old bytes in place.
        EXPECT_EQ(R.Failures.size(), 1u);
        EXPECT_EQ(R.Out(u"d\\f.txt"), "old");
      } else {
        EXPECT_EQ(R.Out(u"d\\f.txt"), "NEWDATA");
      }
#ifndef _WIN32
      EXPECT_TRUE(What == wDamaged || R.Failures.empty());  // an open file never stops a rename here
#endif
    }
}

// A replace that the system refuses fails with the system's own reason,
// whatever else is true of the old file (read-only, another name, held
// open by another program); nothing of the old file changes.
TEST(AbExtractSafety, ARefusedReplaceSaysWhy) {
  for (TFormat Format : {fmZip, fmTar}) {
    SCOPED_TRACE(FormatName(Format));
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out\\d"));
    const String Old = Box.Path(u"out\\d\\f.txt"), Other = Box.Path(u"outside\\g.txt");
    AbCreateDirectory(Box.Path(u"outside"));
    abtest::WriteText(Old, "old");
    ASSERT_TRUE(HardLink(Old, Other));
    MakeReadOnly(Old);
    TSafetyRun R(Box, Format, {{"d/f.txt", "new"}, {"d/later.txt", "later"}});
    {
      THolder Holder(Old);
      ASSERT_TRUE(Holder.Ok());
      R.Run();
      EXPECT_EQ(Holder.Read(), "old");  // a handle on the old file keeps its bytes
    }
    EXPECT_EQ(abtest::ReadText(Other), "old");
    EXPECT_TRUE(IsReadOnly(Other));
    EXPECT_EQ(R.Out(u"d\\later.txt"), "later");
    if (R.Failures.empty()) {
      EXPECT_EQ(R.Out(u"d\\f.txt"), "new");
    } else {
      ASSERT_EQ(R.Failures.size(), 1u);
      EXPECT_EQ(R.Failures[0].first, "d/f.txt");
      EXPECT_NE(R.Failures[0].second, AbUnsafeEntryName);
      EXPECT_NE(R.Failures[0].second, AbLinkOnDisk);
      EXPECT_EQ(R.Out(u"d\\f.txt"), "old");
#ifdef _WIN32
      EXPECT_EQ(R.Failures[0].second, Integer(ERROR_ACCESS_DENIED));
#endif
    }
    EXPECT_EQ(NamesIn(Box.Path(u"out\\d")), (std::vector<std::string>{"f.txt", "later.txt"}));
    AbOsSetFileAttr(Old, 0);  // the sandbox goes afterwards
#ifndef _WIN32
    EXPECT_TRUE(R.Failures.empty());  // a rename here replaces any name
#endif
  }
}

#ifndef _WIN32
// A file that an entry replaces keeps its permission bits: a private file
// stays private, a script stays executable; a read-only entry still takes
// the write bits away.
TEST(AbExtractSafety, AReplacementNeverWidensAccess) {
  for (TFormat Format : {fmZip, fmTar})
    for (mode_t Mode : {mode_t(0600), mode_t(0755), mode_t(0640)})
      for (bool ReadOnly : {false, true}) {
        SCOPED_TRACE(std::string(FormatName(Format)) + ", mode " + std::to_string(Mode) +
                     (ReadOnly ? ", read-only entry" : ""));
        TSandbox Box;
        AbCreateDirectory(Box.Path(u"out"));
        const String Old = Box.Path(u"out\\f.sh");
        abtest::WriteText(Old, "old");
        ASSERT_EQ(chmod(abtest::Native(Old).c_str(), Mode), 0);
        TSafetyRun R(Box, Format, {{"f.sh", "new", ReadOnly}});
        R.Run();
        EXPECT_TRUE(R.Failures.empty());
        EXPECT_EQ(R.Out(u"f.sh"), "new");
        struct stat St;
        ASSERT_EQ(stat(abtest::Native(Old).c_str(), &St), 0);
        EXPECT_EQ(St.st_mode & 07777, ReadOnly ? Mode & ~mode_t(0222) : Mode);
      }
}
#endif

// A plain folder opened by its name from a held folder needs no proof of
// where it is; a link does, and where the system cannot give one (the
// real-path call fails on some volumes) the link is refused while every
// plain folder, old or new, still takes its entries.
TEST(AbExtractSafety, ALinkNeedsAProofThatCanBeHad) {
  for (bool RealPaths : {true, false}) {
    SCOPED_TRACE(RealPaths ? "real paths" : "no real paths");
    TSandbox Box;
    AbCreateDirectory(Box.Path(u"out\\real\\old"));
    abtest::WriteText(Box.Path(u"out\\real\\old\\a.txt"), "old");
    TSafetyRun R(Box, fmZip,
                 {{"real/old/a.txt", "new"}, {"real/sub/b.txt", "b"}, {"alias/", ""}, {"alias/c.txt", "c"},
                  {"top.txt", "t"}});
#ifdef _WIN32
    const std::string Host = HostPath(Box.Path(u"out\\alias"));
    const bool Linked = !Host.empty() && HostShell("ln -s real '" + Host + "'");
#else
    std::error_code Ec;
    fs::create_directory_symlink("real", abtest::Native(Box.Path(u"out\\alias")), Ec);
    const bool Linked = !Ec;
#endif
    AbOsSeams().NoRealPaths = !RealPaths;
    R.Run();
    R.RunAgain();  // a reinstall: every folder there already
    AbOsSeams().NoRealPaths = false;
    EXPECT_EQ(R.Out(u"real\\old\\a.txt"), "new");
    EXPECT_EQ(R.Out(u"real\\sub\\b.txt"), "b");
    EXPECT_EQ(R.Out(u"top.txt"), "t");
    if (!Linked) continue;  // nothing here can make a link
    if (RealPaths) {
      // The link leads inside the base: for the folder entry as for the file.
      EXPECT_TRUE(R.Failures.empty());
      EXPECT_EQ(R.Out(u"real\\c.txt"), "c");
    } else {
      EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"alias/", AbLinkOnDisk},
                                                                        {"alias/c.txt", AbLinkOnDisk}}));
      EXPECT_FALSE(abtest::Exists(Box.Path(u"out\\real\\c.txt")));
    }
  }
}

// Some file systems give every folder the id zero, and on some the cheap
// number asked first repeats: such folders stay strangers to each other,
// never one folder by two names.
TEST(AbExtractSafety, FoldersAreOneOnlyByTheirWholeIds) {
  for (bool TAbOsSeams::*Seam : {&TAbOsSeams::NoFolderIds, &TAbOsSeams::OneFolderIndex}) {
    SCOPED_TRACE(Seam == &TAbOsSeams::NoFolderIds ? "no ids" : "one index");
    TSandbox Box;
    TSafetyRun R(Box, fmZip, {{"a/x.txt", "1"}, {"b/x.txt", "2"}, {"a/y.txt", "3"}, {"b/y.txt", "4"}});
    AbOsSeams().*Seam = true;
    R.Run();
    const std::vector<String> AskedFirst = R.Asked;
    R.RunAgain();
    AbOsSeams().*Seam = false;
    EXPECT_TRUE(AskedFirst.empty());
    EXPECT_EQ(R.Asked.size(), 4u);
    EXPECT_TRUE(R.Failures.empty());
    EXPECT_EQ(R.Out(u"a\\x.txt"), "1");
    EXPECT_EQ(R.Out(u"b\\x.txt"), "2");
    EXPECT_EQ(R.Out(u"a\\y.txt"), "3");
    EXPECT_EQ(R.Out(u"b\\y.txt"), "4");
  }
}

// The base in any spelling the system takes reaches the same folder: from
// the root, or relative to the current folder of the process or of a drive,
// also created before it is set, as given or expanded first as abextract
// makes its base.
TEST(AbExtractSafety, AnyBaseSpellingReachesTheSameFolder) {
  enum TFrom { frRoot, frCurrent, frDrive, frOtherDrive };
  enum TMade { mdFound, mdCreated, mdExpanded };
  const struct {
    TFrom From;
    const char16_t* Tail;
    TMade Made = mdFound;
  } Cases[] = {{frRoot, u"\\out"},     {frRoot, u"\\out/"},          {frRoot, u"/out"},
               {frRoot, u"//out//"},    {frRoot, u"\\.\\out\\\\"},  {frRoot, u"\\x\\..\\out"},
               {frCurrent, u"out"},     {frCurrent, u".\\x\\..\\out\\"}, {frCurrent, u"new\\out", mdExpanded},
#ifdef _WIN32
               {frDrive, u"out"},       {frDrive, u"x\\..\\out/"},  {frOtherDrive, u"out"},
               {frOtherDrive, u"new\\out", mdCreated}, {frOtherDrive, u"new\\out", mdExpanded},
#endif
  };
  const String Saved = AbOsGetCurrentDir();
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + ": " + UTF8Encode(String(C.Tail)) + " " + std::to_string(C.Made));
    TSandbox Box;
    TSafetyRun R(Box, fmZip, {{"d/a.txt", "a"}, {"b.txt", "b"}});
    AbCreateDirectory(Box.Path(u"x"));
    String Base = Box.Root + C.Tail;
    if (C.From != frRoot) {
      // "C:out" hangs on the current folder of drive C, which is the
      // process's own when C is its drive.
      ASSERT_TRUE(AbOsSetCurrentDir(Box.Root));
      Base = C.From == frDrive ? Box.Root.substr(0, 2) + C.Tail : String(C.Tail);
    }
#ifdef _WIN32
    if (C.From == frOtherDrive) {
      // Under Wine drive Z is the host's root: the sandbox there, as the
      // current folder of Z while the process's own is on another drive,
      // kept where the system keeps one for each drive.
      const std::string Host = HostPath(Box.Root);
      if (Host.empty() || Box.Root[0] == u'Z' || Box.Root[0] == u'z') continue;
      std::wstring OnZ = L"Z:";
      for (char Ch : Host) OnZ += Ch == '/' ? L'\\' : wchar_t(Ch);
      SetEnvironmentVariableW(L"=Z:", OnZ.c_str());
      Base = String(u"Z:") + C.Tail;
    }
#endif
    if (C.Made == mdExpanded) Base = ExpandFileName(Base);
    if (C.Made != mdFound) AbCreateDirectory(Base);
    R.Z->SetBaseDirectory(Base);
    R.Run();
    AbOsSetCurrentDir(Saved);
#ifdef _WIN32
    SetEnvironmentVariableW(L"=Z:", nullptr);
#endif
    EXPECT_TRUE(R.Failures.empty());
    const String Out = Box.Path(C.Made != mdFound ? String(C.Tail) : String(u"out"));
    EXPECT_EQ(abtest::ReadText(Out + u"\\d\\a.txt"), "a");
    EXPECT_EQ(abtest::ReadText(Out + u"\\b.txt"), "b");
  }
}

#ifdef _WIN32
// A reparse point leads elsewhere only when it is a name surrogate (a
// symbolic link, a junction, a mount point): a deduplicated file or a cloud
// placeholder is the file or folder itself, and a reinstall replaces it and
// writes below it. The system reports the tag through a seam: Wine has no
// such files. A folder link here could be proven inside the base, so real
// paths are off and a link is refused.
TEST(AbExtractSafety, OnlyNameSurrogatesAreLinks) {
  const struct {
    Cardinal Tag;
    bool Link;
  } Cases[] = {{0x80000013, false},  // deduplicated
               {0x9000701A, false},  // cloud placeholder
               {0xA000000C, true},   // symbolic link
               {0xA0000003, true},   // mount point, junction
               {0, true}};           // a tag the system does not tell
  struct TSeam {
    ~TSeam() {
      AbOsSeams().ReparseName.clear();
      AbOsSeams().ReparseTag = 0;
      AbOsSeams().NoRealPaths = false;
    }
  } Reset;
  for (TFormat Format : {fmZip, fmTar})
    for (const auto& C : Cases) {
      SCOPED_TRACE(std::string(FormatName(Format)) + ", tag " + std::to_string(C.Tag));
      TSandbox Box;
      AbCreateDirectory(Box.Path(u"out\\d"));
      AbCreateDirectory(Box.Path(u"out\\x"));
      abtest::WriteText(Box.Path(u"out\\d\\x"), "old");
      TSafetyRun R(Box, Format, {{"d/x", "new"}, {"x/g.txt", "g"}, {"top.txt", "t"}});
      AbOsSeams().ReparseName = u"x";
      AbOsSeams().ReparseTag = C.Tag;
      AbOsSeams().NoRealPaths = true;
      {
        TAbOsSafeFolders F(Box.Path(u"out"));
        EXPECT_EQ(F.Check(Box.Path(u"out\\d\\x"), true), C.Link ? opkLink : opkFile);
        EXPECT_EQ(F.Check(Box.Path(u"out\\d\\x")), C.Link ? opkLink : opkFile);
      }
      R.Run();
      EXPECT_EQ(R.Out(u"top.txt"), "t");
      if (C.Link) {
        EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"d/x", AbLinkOnDisk},
                                                                          {"x/g.txt", AbLinkOnDisk}}));
        EXPECT_EQ(R.Out(u"d\\x"), "old");
        EXPECT_FALSE(abtest::Exists(Box.Path(u"out\\x\\g.txt")));
      } else {
        EXPECT_TRUE(R.Failures.empty());
        EXPECT_EQ(R.Out(u"d\\x"), "new");
        EXPECT_EQ(R.Out(u"x\\g.txt"), "g");
      }
    }
}
#endif

// Depth and length: names the system takes extract, again and again; a name
// deeper or longer than it takes fails alone, with the system's reason, and
// the entries after it still extract.
TEST(AbExtractSafety, DeepAndLongNames) {
  std::string Long;  // about 300 characters in 12 folders
  for (int I = 0; I < 12; ++I) Long += "folder-with-a-long-name-" + std::to_string(I) + "/";
  std::string Deep;
  for (int I = 0; I < 4000; ++I) Deep += "a/";
  const std::string Wide(300, 'w');  // one name longer than any file system takes
  const struct {
    const char* What;
    std::string Name;
    bool MayFail;
  } Cases[] = {{"long path", Long + "f.txt", false}, {"4,000 levels", Deep + "f.txt", true},
               {"a too long name", "d/" + Wide + ".txt", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    TSafetyRun R(Box, fmZip, {{C.Name, "deep"}, {"top.txt", "top"}});
    R.Run();
    R.RunAgain();
    EXPECT_EQ(R.Out(u"top.txt"), "top");
    if (R.Failures.empty()) {
      EXPECT_EQ(R.Asked.size(), 2u);  // both there from the first run
      continue;
    }
    // Refused by the system: that entry alone fails.
    EXPECT_TRUE(C.MayFail);
    ASSERT_EQ(R.Failures.size(), 1u);
    EXPECT_EQ(R.Failures[0].first, C.Name);
  }
}

// A folder's name taken by a file that appears while the run works: the
// entry fails with the error of the call that failed (the name is no
// folder), not with the "already exists" that came first.
TEST(AbExtractSafety, AFailedSecondLookReportsItsOwnError) {
  TSandbox Box;
  TSafetyRun R(Box, fmZip, {{"z/first.txt", "1"}, {"seam.txt", "s"}, {"z/sub/f.txt", "f"}});
  R.AtSeam = [&] { abtest::WriteText(Box.Path(u"out\\z\\sub"), "theirs"); };
  R.Run();
#ifdef _WIN32
  const Integer NoFolder = ERROR_DIRECTORY;
#else
  const Integer NoFolder = ENOTDIR;
#endif
  EXPECT_EQ(R.Failures, (std::vector<std::pair<std::string, Integer>>{{"z/sub/f.txt", NoFolder}}));
  EXPECT_EQ(R.Out(u"z\\sub"), "theirs");
}

// A reinstall with nobody to ask: each file there is replaced as the run
// found it in its folder's listing, with no look at its name, since the
// rename judges what stands there then. With a question each is looked at
// first, so that nothing is asked about a file that is gone.
TEST(AbExtractSafety, AReinstallThatAsksNobodyLooksUpNoName) {
  for (TFormat Format : {fmZip, fmTar})
    for (const bool Ask : {false, true}) {
      SCOPED_TRACE(std::string(FormatName(Format)) + (Ask ? ", asking" : ", asking nobody"));
      TSandbox Box;
      std::vector<TEntry> Entries;
      for (const char* Folder : {"a/", "b/"})
        for (const char* Name : {"x.txt", "y.txt", "z.txt"}) Entries.push_back({std::string(Folder) + Name, "new"});
      Entries.push_back({"top.txt", "top"});
      Entries.push_back({"seam.txt", "s"});
      TSafetyRun R(Box, Format, Entries);
      R.Run();
      if (!Ask) R.Z->OnConfirmOverwrite = nullptr;
      Integer LookUps = -1;
      R.AtSeam = [&] { LookUps = R.Z->Archive()->SafeFolders()->LookUps(); };
      R.RunAgain();
      EXPECT_TRUE(R.Failures.empty());
      EXPECT_EQ(LookUps, Ask ? 7 : 0);  // the files before the seam
      EXPECT_EQ(R.Asked.size(), Ask ? Entries.size() : 0u);
      EXPECT_EQ(R.Out(u"b\\z.txt"), "new");
      EXPECT_EQ(NamesIn(Box.Path(u"out\\a")), (std::vector<std::string>{"x.txt", "y.txt", "z.txt"}));
    }
}

// What another program made of a file of the install before a reinstall
// reaches it, in a folder the run holds and in one it let go and took back
// as it knew it (its stamps cannot show the change): a file removed is
// made again, a folder in its place stays and fails the entry, a link in
// its place (natively) stays, its target untouched, and fails the entry as
// a link, and a link the run found there that became a file again is
// replaced. Whether anyone is asked changes only the questions: one for
// each file that stands there.
TEST(AbExtractSafety, AReinstallMeetsWhatStandsAtEachNameWhetherOrNotItAsks) {
#ifdef _WIN32
  const bool Links = false;  // no link a program of the system can make
  const Integer FolderThere = ERROR_ACCESS_DENIED;
#else
  const bool Links = true;
  const Integer FolderThere = EISDIR;
#endif
  struct TSeams {
    TSeams(bool LetGo) {
      AbOsSeams().MaxHeld = LetGo ? 2 : 0;
      AbOsSeams().FrozenStamps = LetGo;
    }
    ~TSeams() {
      AbOsSeams().MaxHeld = 0;
      AbOsSeams().FrozenStamps = false;
    }
  };
  for (TFormat Format : {fmZip, fmTar})
    for (const bool LetGo : {false, true})
      for (const bool Ask : {false, true}) {
        SCOPED_TRACE(std::string(FormatName(Format)) + (LetGo ? ", let go" : ", held") +
                     (Ask ? ", asking" : ", asking nobody"));
        TSandbox Box;
        TSafetyRun R(Box, Format,
                     {{"d/first.txt", "new"}, {"b/x.txt", "new"}, {"c/x.txt", "new"}, {"seam.txt", "s"},
                      {"d/gone.txt", "new"}, {"d/folder.txt", "new"}, {"d/link.txt", "new"}, {"d/unlinked.txt", "new"},
                      {"d/kept.txt", "new"}});
        R.Run();
        abtest::WriteText(Box.Path(u"outside\\target.txt"), "target");
        const fs::path Unlinked = abtest::Native(Box.Path(u"out\\d\\unlinked.txt"));
        if (Links) {
          fs::remove(Unlinked);
          fs::create_symlink(abtest::Native(Box.Path(u"outside\\target.txt")), Unlinked);
        }
        R.AtSeam = [&] {
          fs::remove(abtest::Native(Box.Path(u"out\\d\\gone.txt")));
          fs::remove(abtest::Native(Box.Path(u"out\\d\\folder.txt")));
          AbCreateDirectory(Box.Path(u"out\\d\\folder.txt"));
          abtest::WriteText(Box.Path(u"out\\d\\folder.txt\\theirs.txt"), "theirs");
          if (!Links) return;
          fs::remove(Unlinked);
          abtest::WriteText(Box.Path(u"out\\d\\unlinked.txt"), "theirs");
          fs::remove(abtest::Native(Box.Path(u"out\\d\\link.txt")));
          fs::create_symlink(abtest::Native(Box.Path(u"outside\\target.txt")),
                             abtest::Native(Box.Path(u"out\\d\\link.txt")));
        };
        if (!Ask) R.Z->OnConfirmOverwrite = nullptr;
        {
          TSeams Seams(LetGo);
          R.RunAgain();
        }
        std::vector<std::pair<std::string, Integer>> Failures = {{"d/folder.txt", FolderThere}};
        if (Links) Failures.emplace_back("d/link.txt", AbLinkOnDisk);
        EXPECT_EQ(R.Failures, Failures);
        std::vector<String> Asked;
        if (Ask) {
          for (const char16_t* Name : {u"d\\first.txt", u"b\\x.txt", u"c\\x.txt", u"seam.txt"})
            Asked.push_back(Box.Path(String(u"out\\") + Name));
          if (!Links) Asked.push_back(Box.Path(u"out\\d\\link.txt"));
          Asked.push_back(Box.Path(u"out\\d\\unlinked.txt"));
          Asked.push_back(Box.Path(u"out\\d\\kept.txt"));
        }
        EXPECT_EQ(R.Asked, Asked);
        EXPECT_EQ(R.Out(u"d\\gone.txt"), "new");
        EXPECT_EQ(R.Out(u"d\\kept.txt"), "new");
        EXPECT_EQ(R.Out(u"d\\unlinked.txt"), "new");
        EXPECT_EQ(R.Out(u"d\\folder.txt\\theirs.txt"), "theirs");
        EXPECT_EQ(abtest::ReadText(Box.Path(u"outside\\target.txt")), "target");
        EXPECT_EQ(fs::is_symlink(abtest::Native(Box.Path(u"out\\d\\link.txt"))), Links);
        EXPECT_EQ(NamesIn(Box.Path(u"out\\d")), (std::vector<std::string>{"first.txt", "folder.txt", "gone.txt",
                                                                           "kept.txt", "link.txt", "unlinked.txt"}));
      }
}

}  // namespace
