// Archives whose save breaks off: the file stays as it was, every entry
// still extracts its old bytes (the save had already moved entries and
// described the new data in its image), no entry waits for the caller's
// stream, and the next save writes what a save that never failed writes.
// Saves whose writes take a few bytes a call write what a clean one
// writes, and after any save the list is what the file holds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "AbBzip2Typ.h"
#include "AbGzTyp.h"
#include "AbHeldFile.h"
#include "AbHostShell.h"
#include "AbOsPlatform.h"
#include "AbSavingFixtures.h"
#include "AbTarFixtures.h"
#include "AbUnzPrc.h"

namespace {

using namespace abtest;

enum TSavedKind { skTar, skTarGz, skTarBz2, skGz, skBz2 };
// How the save breaks off: a failure handler that raises (at an entry that
// cannot be added, after the others were written), or a full disk.
enum TSaveBreak { sbHandlerRaises, sbFileSizeLimit };

struct TSavedCase {
  TSavedKind Kind;
  const char16_t* File;
  const char* Fixture;  // nullptr: the tar inside tree.tar.gz
  const char16_t* Replaced;
  const char* Check;  // a shell command that accepts the file
};

const TSavedCase SavedCases[] = {
    {skTar, u"tree.tar", nullptr, u"a.txt", "tar -tf"},
    {skTarGz, u"tree.tar.gz", "tree.tar.gz", u"a.txt", "gzip -t $F && tar -tzf"},
    {skTarBz2, u"data.tbz2", "data.tbz2", u"a.txt", "bzip2 -t $F && tar -tjf"},
    {skGz, u"named.gz", "named.gz", u"text.txt", "gzip -t"},
    {skBz2, u"notes.txt.bz2", "notes.txt.bz2", u"notes.txt", "bzip2 -t"},
};

TOwned<TAbArchive> OpenSaved(TSavedKind Kind, const String& Path,
                             Word Mode = Word(fmOpenReadWrite | fmShareDenyWrite)) {
  const TAbArchiveType Types[] = {atTar, atGzippedTar, atBzippedTar, atGzip, atBzip2};
  return OpenArchiveOf(Path, Types[Kind], Mode);
}

std::string SavedEntry(TAbArchive* A, const String& Name) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  A->ExtractToStream(Name, Out.get());
  return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
}

// What an item says of its data, besides where it lies.
struct TSavedDescription {
  Int64 Size;
  Cardinal CRC;
  Word Date, Time;
  bool operator==(const TSavedDescription&) const = default;
};

std::map<std::string, std::pair<TSavedDescription, std::string>> SavedEntries(TAbArchive* A) {
  std::map<std::string, std::pair<TSavedDescription, std::string>> Result;
  for (Integer I = 0; I < A->Count(); ++I) {
    TAbArchiveItem* Item = A->Items(I);
    if (Item->Action() != aaNone) continue;
    Result[UTF8Encode(Item->FileName())] = {
        {Item->UncompressedSize(), Item->CRC32(), Item->LastModFileDate(), Item->LastModFileTime()},
        Item->IsDirectory() ? std::string() : SavedEntry(A, Item->FileName())};
  }
  return Result;
}

}  // namespace

TEST(FailedSave, AnAdditionFromAStreamLeavesTarGzipAndBzip2ArchivesAsTheyWere) {
  std::vector<TSaveBreak> Breaks = {sbHandlerRaises};
#ifndef _WIN32
  Breaks.push_back(sbFileSizeLimit);
#endif
  for (const TSavedCase& C : SavedCases)
    for (TSaveBreak Break : Breaks)
      for (bool Replace : {true, false}) {
        // Only a tar holds a second entry that can fail.
        const bool Tar = C.Kind == skTar || C.Kind == skTarGz || C.Kind == skTarBz2;
        if (Break == sbHandlerRaises && !Tar) continue;
        // A plain gzip or bzip2 file holds one item: a second one is refused
        // when added, so no save of it can fail.
        if ((C.Kind == skGz || C.Kind == skBz2) && !Replace) continue;
        SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << (Break == sbHandlerRaises ? " handler" : " disk full")
                                        << (Replace ? " replace" : " new"));
        TSandbox Box;
        const String Path = Box.Path(C.File);
        if (C.Fixture) {
          WriteText(Path, FixtureText("compressed_archives", C.Fixture));
        } else {
          TOwned<TAbArchive> Gz(OpenSaved(skGz, Fixture("compressed_archives", "tree.tar.gz")));
          WriteText(Path, SavedEntry(Gz.get(), Gz->Items(0)->FileName()));
        }
        const std::string Before = ReadText(Path);
        TOwned<TAbArchive> A(OpenSaved(C.Kind, Path));
        A->SetBaseDirectory(Box.Root);
        const std::vector<std::string> Listed = Names(A.get());
        const auto Entries = SavedEntries(A.get());
        if (Break == sbHandlerRaises) {
          WriteText(Box.Path(u"gone.txt"), "gone before saving");
          A->AddFiles(u"gone.txt", 0);
          RemoveFile(Box.Path(u"gone.txt"));
          A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
              [](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { throw EAbUserAbort(); });
        }
        if (Replace) A->SetStoreOptions(A->StoreOptions() + soReplace);
        TOwned<TMemoryStream> Data(New<TMemoryStream>());
        const std::string New(2000, 'n');
        Data->WriteBuffer(New.data(), Integer(New.size()));
        const String Name = Replace ? String(C.Replaced) : String(u"new.txt");
        if (Break == sbHandlerRaises) {
          EXPECT_THROW(A->AddFromStream(Name, Data.get()), EAbUserAbort);
        } else {
#ifndef _WIN32
          TFileSizeLimit Limit(10);
          EXPECT_THROW(A->AddFromStream(Name, Data.get()), EWriteError);
#endif
        }
        Data.reset();
        A->OnProcessItemFailure = nullptr;

        EXPECT_TRUE(ReadText(Path) == Before);
        EXPECT_EQ(Box.Files(), std::vector<std::string>{UTF8Encode(C.File)});
        std::vector<std::string> Pending = Listed;
        if (Break == sbHandlerRaises) Pending.push_back("gone.txt");
        EXPECT_EQ(Names(A.get()), Pending);
        EXPECT_TRUE(SavedEntries(A.get()) == Entries);

        // Other changes save soundly: the entry that cannot be added is left
        // out, the rest is as it was.
        if (Tar) A->Move(A->Items(A->FindFile(u"sub/b.bin")), u"moved.bin");
        A->SetIsDirty(true);
        A->Save();
        EXPECT_TRUE(HostTool("F=" + ShellPath(Path) + "; " + C.Check + " $F"));
        A.reset();  // it holds the file against writers
        TOwned<TAbArchive> Again(OpenSaved(C.Kind, Path));
        auto After = SavedEntries(Again.get());
        if (Tar) {
          EXPECT_EQ(Names(Again.get()), (std::vector<std::string>{"a.txt", "sub/", "moved.bin"}));
          EXPECT_TRUE(After["moved.bin"].second == Entries.at("sub/b.bin").second);
        } else {
          EXPECT_EQ(Names(Again.get()), Listed);
        }
        EXPECT_TRUE(After[UTF8Encode(C.Replaced)].second == Entries.at(UTF8Encode(C.Replaced)).second);
      }
}

namespace {

enum TKind { kZip, kTar, kTarGz, kTarBz2, kGz, kBz2 };
// A plain gzip or bzip2 file holds one item.
bool HoldsOneFile(TKind Kind) { return Kind == kGz || Kind == kBz2; }
// What the change of each kind adds: where the file holds one item, its
// new data replaces the one it has.
enum TChange { cAddFile, cAddStream, cDelete, cRename, cReplaceFile, cReplaceStream };
const char* const ChangeNames[] = {"add file", "add stream", "delete", "rename", "replace file", "replace stream"};
TChange AnAddition(TKind Kind) { return HoldsOneFile(Kind) ? cReplaceFile : cAddFile; }

struct TKindCase {
  TKind Kind;
  const char16_t* File;
  const char* Check;  // a shell command that accepts the file
};

const TKindCase KindCases[] = {
    {kZip, u"a.zip", "unzip -tqq"},
    {kTar, u"a.tar", "tar -tf"},
    {kTarGz, u"a.tar.gz", "gzip -t $F && tar -tzf"},
    {kTarBz2, u"a.tar.bz2", "bzip2 -t $F && tar -tjf"},
    {kGz, u"one.txt.gz", "gzip -t"},
    {kBz2, u"one.txt.bz2", "bzip2 -t"},
};

TOwned<TAbArchive> OpenKind(TKind Kind, const String& Path, Word Mode) {
  if (Kind == kZip) {
    auto* Z = New<TAbZipArchive>(Path, Mode);
    TOwned<TAbArchive> A(Z);
    Z->InsertHelper = TAbArchiveItemInsertEvent::Bind(&StoreFile);
    Z->InsertFromStreamHelper = TAbArchiveItemInsertFromStreamEvent::Bind(&StoreStream);
    Z->ExtractToStreamHelper = TAbArchiveItemExtractToStreamEvent::Bind(&AbUnzipToStream);
    A->Load();
    return A;
  }
  const TAbArchiveType Types[] = {atZip, atTar, atGzippedTar, atBzippedTar, atGzip, atBzip2};
  return OpenArchiveOf(Path, Types[Kind], Mode);
}

// Makes the change; a stream addition saves at once.
void Change(TAbArchive* A, TChange What) {
  const String Stream = What == cAddStream ? u"new2.txt" : u"one.txt";
  switch (What) {
    case cAddFile: A->AddFiles(u"new1.txt", 0); break;
    case cDelete: A->DeleteAt(0); break;
    case cRename: A->Move(A->Items(0), u"renamed.txt"); break;
    case cReplaceFile:
      A->SetStoreOptions(A->StoreOptions() + soReplace);
      A->AddFiles(u"one.txt", 0);
      break;
    case cAddStream:
    case cReplaceStream: {
      A->SetStoreOptions(A->StoreOptions() + soReplace);
      TOwned<TMemoryStream> Data(New<TMemoryStream>());
      const std::string Text(70, 's');
      Data->WriteBuffer(Text.data(), Integer(Text.size()));
      A->AddFromStream(Stream, Data.get());
      return;
    }
  }
  A->Save();
}

#ifndef _WIN32
// Every size limit below End. Past the first 600 bytes only those at and
// beside each tar block's end: a plain tar goes to its file in one write,
// every other kind of file here is smaller.
std::vector<size_t> SizeLimits(size_t End) {
  std::vector<size_t> Result;
  for (size_t L = 0; L < End; ++L)
    if (L <= 600 || L % 512 <= 1 || L % 512 == 511) Result.push_back(L);
  return Result;
}
#endif

// A saved file as bytes that do not depend on when it was saved: the time
// a compressed tar's gzip member gets is the save's own.
std::string Timeless(TKind Kind, std::string Bytes) {
  if (Kind == kTarGz && Bytes.size() >= 8) Bytes.replace(4, 4, 4, '\0');
  return Bytes;
}

using TEntries = std::map<std::string, std::pair<TSavedDescription, std::string>>;

// An archive of one kind in Dir, made from one.txt (and two.txt where the
// kind holds more than one file) taken from Dir, and a change What to make
// to it: new1.txt holds Added, and one.txt Replacement once the archive is
// made. A copy under ref\ had the change saved: what a save that never
// fails writes.
struct TPrepared {
  String Path;
  std::string Original, Expected;
  std::vector<std::string> Files;   // in the sandbox
  std::vector<std::string> Listed;  // in the archive
  TEntries Entries;
};

TPrepared Prepare(const TSandbox& Box, const String& Dir, const TKindCase& C, TChange What,
                  const std::string& Added, const std::string& Replacement) {
  const bool Single = HoldsOneFile(C.Kind);
  TPrepared P;
  AbCreateDirectory(Box.Path(u"ref"));
  WriteText(Dir + u"\\one.txt", std::string(30, '1'));
  WriteText(Dir + u"\\two.txt", std::string(60, '2'));
  WriteText(Dir + u"\\new1.txt", Added);
  P.Path = Dir + u"\\" + C.File;
  const String Reference = Box.Path(u"ref\\" + String(C.File));
  {
    TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmCreate | fmShareDenyWrite)));
    A->SetBaseDirectory(Dir);
    A->AddFiles(u"one.txt", 0);
    if (!Single) A->AddFiles(u"two.txt", 0);
    A->Save();
  }
  WriteText(Dir + u"\\one.txt", Replacement);
  P.Original = ReadText(P.Path);
  WriteText(Reference, P.Original);
  {
    TOwned<TAbArchive> A(OpenKind(C.Kind, Reference, Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->SetBaseDirectory(Dir);
    Change(A.get(), What);
  }
  P.Expected = ReadText(Reference);
  // (No tool takes a gzip file without members.)
  if (!P.Expected.empty()) {
    EXPECT_TRUE(HostTool("F=" + ShellPath(Reference) + "; " + C.Check + " $F"));
  }
  P.Files = Box.Files();
  {
    TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmOpenRead | fmShareDenyNone)));
    P.Listed = Names(A.get());
    P.Entries = SavedEntries(A.get());
  }
  return P;
}

// After a save of What that failed: the file is byte for byte as it was,
// nothing is left beside it (nor in the swap folder), every entry still
// extracts its old bytes, and the change waits (one from the caller's
// stream is the caller's to make again); the save after it writes what a
// save that never failed writes.
void ExpectAllLeftAsItWas(TAbArchive* A, const TSandbox& Box, const TKindCase& C, TChange What,
                          const TPrepared& P) {
  EXPECT_TRUE(ReadText(P.Path) == P.Original);
  EXPECT_EQ(Box.Files(), P.Files);
  EXPECT_EQ(A->IsDirty(), What != cAddStream && What != cReplaceStream);
  std::vector<std::string> Pending = P.Listed;
  if (What == cAddFile) Pending.push_back("new1.txt");
  if (What == cRename) Pending[0] = "renamed.txt";
  EXPECT_EQ(Names(A), Pending);
  auto Still = P.Entries;
  if (What == cDelete || What == cRename || What == cReplaceFile) Still.erase(P.Listed[0]);
  EXPECT_TRUE(SavedEntries(A) == Still);
  if (What == cAddStream || What == cReplaceStream) {
    Change(A, What);
  } else {
    A->Save();
  }
  EXPECT_TRUE(Timeless(C.Kind, ReadText(P.Path)) == Timeless(C.Kind, P.Expected));
}

// A write the disk refused to the new file a save makes beside the archive
// in Dir names that file and the system's reason.
void ExpectNewFileNamed(const EWriteError& E, const String& Dir, Cardinal Reason) {
  const String& M = E.Message();
  const String Start = u"Cannot write file \"" + AbOsShownPath(Dir + u"\\VMS");
  const String End = u".tmp\". " + SysErrorMessage(Reason);
  EXPECT_TRUE(M.starts_with(Start) && M.ends_with(End)) << UTF8Encode(M);
}

void PrintTo(const TKindCase& C, std::ostream* Out) { *Out << UTF8Encode(C.File); }

std::string KindName(const testing::TestParamInfo<TKindCase>& Info) {
  const char* const Names[] = {"Zip", "Tar", "TarGz", "TarBz2", "Gz", "Bz2"};
  return Names[Info.param.Kind];
}

// One kind a test, so that the kinds run side by side.
class FailedSaveOfAKind : public testing::TestWithParam<TKindCase> {};

}  // namespace

// A save that fails anywhere in writing (a full disk at every size up to
// past the new file's, or under Windows a file another program holds open)
// leaves the file byte for byte and every entry extracting its old bytes,
// whatever change was pending; the save after it writes what a save that
// never failed writes.
TEST_P(FailedSaveOfAKind, EveryKindOfChangeSurvivesAFailedSave) {
  const TKindCase& C = GetParam();
  for (TChange What : {cAddFile, cAddStream, cDelete, cRename, cReplaceFile, cReplaceStream}) {
    SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << ", " << ChangeNames[What]);
    TSandbox Box;
    // What a replacement takes.
    const TPrepared P = Prepare(Box, Box.Root, C, What, std::string(90, 'n'), std::string(50, 'R'));
    ASSERT_EQ(P.Entries.size(), HoldsOneFile(C.Kind) ? 1u : 2u);

    // Each limit up to past the new file's size, or the file held open.
#ifdef _WIN32
    const std::vector<size_t> Limits = {0};
#else
    const std::vector<size_t> Limits = SizeLimits(std::max(P.Original.size(), P.Expected.size()) + 2);
#endif
    // A plain gzip or bzip2 file refuses a second item as it is added; a
    // save reports nothing.
    std::vector<std::pair<std::string, Integer>> Refused;
    if (HoldsOneFile(C.Kind) && (What == cAddFile || What == cAddStream))
      Refused.emplace_back(What == cAddFile ? "new1.txt" : "new2.txt", AbOneItemOnly);
    size_t Failures = 0;
    for (const size_t Try : Limits) {
      SCOPED_TRACE(Try);
      WriteText(P.Path, P.Original);
      TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
      A->SetBaseDirectory(Box.Root);
      TFailures Reported;
      Reported.Attach(A.get());
      bool Failed = false;
      try {
#ifdef _WIN32
        THolder Holder(P.Path, false);
        EXPECT_TRUE(Holder.Ok());
#else
        TFileSizeLimit Limit(Try);
#endif
        Change(A.get(), What);
      } catch (const EWriteError& E) {
#ifndef _WIN32
        ExpectNewFileNamed(E, Box.Root, EFBIG);
#endif
        Failed = true;
      } catch (const EFCreateError&) {
        Failed = true;
      }
      EXPECT_EQ(Reported.List, Refused);
      if (!Failed) {
        if (P.Expected != P.Original) {
          EXPECT_GE(Try, P.Expected.size());
        }
        EXPECT_TRUE(Timeless(C.Kind, ReadText(P.Path)) == Timeless(C.Kind, P.Expected));
        continue;
      }
      ++Failures;
      ExpectAllLeftAsItWas(A.get(), Box, C, What, P);
      EXPECT_EQ(Reported.List, Refused);
    }
    // Whatever writes something fails while it may not.
    if (!P.Expected.empty() && P.Expected != P.Original) {
      EXPECT_GT(Failures, 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedSaveOfAKind, testing::ValuesIn(KindCases), KindName);

namespace {

// Bytes no compressor makes smaller.
std::string Noise(size_t Size) {
  std::mt19937 Rng(107);
  std::string Result(Size, '\0');
  for (char& B : Result) B = char(Rng() >> 24);
  return Result;
}

// An archive of each kind in Box's folder arc, with an addition prepared
// and the folder swap for the save's swap file. A spilling addition is
// larger than the memory a save's image keeps (8 MiB), so that the image
// spills to its swap file.
struct TArcFolder {
  TSandbox Box;
  String Dir = Box.Path(u"arc"), Swap = Box.Path(u"swap");
  TPrepared P;
  explicit TArcFolder(const TKindCase& C, bool Spilling = false) {
    AbCreateDirectory(Dir);
    AbCreateDirectory(Swap);
    if (!Spilling) {
      P = Prepare(Box, Dir, C, AnAddition(C.Kind), std::string(90, 'n'), std::string(50, 'R'));
      return;
    }
    // A compressed file stays as large as its data only where that is noise.
    const size_t Size = 9 * 1024 * 1024 + 4321;
    const std::string Big = C.Kind == kZip || C.Kind == kTar ? std::string(Size, 'z') : Noise(Size);
    P = Prepare(Box, Dir, C, AnAddition(C.Kind), Big, Big);
  }
};

class FailedSpillingSave : public testing::TestWithParam<TKindCase> {};


}  // namespace

// A change larger than the memory a save's image keeps (8 MiB) makes the
// image spill to its swap file. A save that fails, whatever file fails it
// and however full the disk, fails whole: with a full disk under the swap
// folder and the archive's folder alike (natively a real file size limit,
// under Windows the room seam), the swap file's own error where it failed
// first; with only the archive's folder full, the new file's. Nothing is
// left of the swap file, no entry is reported failed, and the archive is
// left as it was, the change waiting.
TEST_P(FailedSpillingSave, FailsWholeWhereverTheDiskIsFull) {
  const TKindCase& C = GetParam();
  const TChange What = AnAddition(C.Kind);
  TArcFolder F(C, true);
  const TSandbox& Box = F.Box;
  const String &Dir = F.Dir, &Swap = F.Swap;
  const TPrepared& P = F.P;
  ASSERT_EQ(P.Entries.size(), HoldsOneFile(C.Kind) ? 1u : 2u);

  enum TFull { fAll, fArchiveFolder };
  const size_t KiB = 1024, MiB = 1024 * KiB;
#ifdef _WIN32
  // A save costs more here: the swap file's first transfer refused whole and
  // in part, a later one refused, and the swap file taken whole.
  const std::vector<size_t> Rooms = {0, 64 * KiB, MiB, 8 * MiB};
  auto RoomsFor = [&](TFull) { return Rooms; };
#else
  // Each crosses another boundary of what is refused first. The whole disk
  // full: the first write whole (the swap file's; a zip's new file, which
  // takes its first entries before the swap file is needed), in part (the
  // swap file's first transfer is 128 KiB), a later transfer whole, and one
  // near the data's end. The archive's folder alone: the new file's first
  // write whole, in part, its first 64 KiB copy exactly (the next refused
  // whole), and one near its end. Other rooms refuse the same writes at
  // other offsets.
  auto RoomsFor = [&](TFull Full) {
    if (Full == fAll) return std::vector<size_t>{0, 4 * KiB, MiB, 8 * MiB};
    return std::vector<size_t>{0, KiB, 64 * KiB, 8 * MiB};
  };
#endif
  bool SwapFailed = false;
  for (TFull Full : {fAll, fArchiveFolder})
    for (size_t Room : RoomsFor(Full)) {
      SCOPED_TRACE(testing::Message() << (Full == fAll ? "all full, " : "archive's folder full, ") << Room);
      WriteText(P.Path, P.Original);
      TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
      A->SetBaseDirectory(Dir);
      A->SetTempDirectory(Swap);
      TFailures Reported;
      Reported.Attach(A.get());
      try {
#ifdef _WIN32
        TWriteFolderSeam Limit(Full == fAll ? Box.Root : Dir, Int64(Room));
#else
        std::optional<TFileSizeLimit> Everywhere;
        std::optional<TWriteFolderSeam> Here;
        if (Full == fAll)
          Everywhere.emplace(Room);
        else
          Here.emplace(Dir, Int64(Room));
#endif
        Change(A.get(), What);
        ADD_FAILURE() << "the save went through";
      } catch (const EAbVMSWriteFail& E) {
        EXPECT_EQ(Full, fAll);
#ifdef _WIN32
        const Cardinal Reason = Cardinal(AbOsDiskFull);
#else
        const Cardinal Reason = EFBIG;
#endif
        // The swap file as the system spells it, and the system's reason.
        const String& M = E.Message();
        EXPECT_TRUE(M.starts_with(u"VMS: Failed to write ")) << UTF8Encode(M);
        EXPECT_NE(M.find(u" bytes to swap file \"" + AbOsShownPath(Swap + u"\\VMS")), String::npos) << UTF8Encode(M);
        EXPECT_TRUE(M.ends_with(u".tmp\". " + SysErrorMessage(Reason))) << UTF8Encode(M);
        SwapFailed = true;
      } catch (const EWriteError& E) {
#ifdef _WIN32
        ExpectNewFileNamed(E, Dir, Cardinal(AbOsDiskFull));
#else
        ExpectNewFileNamed(E, Dir, Full == fAll ? EFBIG : Cardinal(AbOsDiskFull));
#endif
      }
      EXPECT_TRUE(Reported.List.empty());
      ExpectAllLeftAsItWas(A.get(), Box, C, What, P);
      EXPECT_TRUE(Reported.List.empty());
    }
  // The image spilled, and the smaller rooms failed its swap file first.
  EXPECT_TRUE(SwapFailed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedSpillingSave, testing::ValuesIn(KindCases), KindName);

// A save whose new file beside the archive the disk refuses (natively a
// real file size limit, on both platforms the room seam on the archive's
// folder), with room for none of it, one byte or all but its last, fails
// with EWriteError naming that file and the system's reason; the archive
// is left as it was and the next save is a clean one.
TEST(FailedSave, ANewFileTheDiskRefusesIsNamedWithTheReason) {
  struct TRefusal {
    bool RealLimit;
    size_t Room;
  };
  for (const TKindCase& C : KindCases) {
    TArcFolder F(C);
    std::vector<TRefusal> Refusals;
    for (const size_t Room : {size_t(0), size_t(1), F.P.Expected.size() - 1}) {
      Refusals.push_back({false, Room});
#ifndef _WIN32
      Refusals.push_back({true, Room});
#endif
    }
    for (const TRefusal& R : Refusals) {
      SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << (R.RealLimit ? ", size limit " : ", room ") << R.Room);
      WriteText(F.P.Path, F.P.Original);
      TOwned<TAbArchive> A(OpenKind(C.Kind, F.P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
      A->SetBaseDirectory(F.Dir);
      TFailures Reported;
      Reported.Attach(A.get());
      Cardinal Reason = Cardinal(AbOsDiskFull);
      try {
        std::optional<TWriteFolderSeam> Seam;
#ifndef _WIN32
        std::optional<TFileSizeLimit> Limit;
        if (R.RealLimit) {
          Limit.emplace(R.Room);
          Reason = EFBIG;
        }
#endif
        if (!R.RealLimit) Seam.emplace(F.Dir, Int64(R.Room));
        Change(A.get(), AnAddition(C.Kind));
        ADD_FAILURE() << "the save went through";
      } catch (const EWriteError& E) {
        ExpectNewFileNamed(E, F.Dir, Reason);
      }
      EXPECT_TRUE(Reported.List.empty());
      ExpectAllLeftAsItWas(A.get(), F.Box, C, AnAddition(C.Kind), F.P);
    }
  }
}

namespace {

// Makes Dir refuse new files, or gives it its write bits back.
bool SetFolderWritable(const String& Dir, bool Writable) {
#ifdef _WIN32
  // A folder's read-only attribute stops nothing here: the host's bits do.
  return HostShell(std::string("chmod ") + (Writable ? "755 '" : "555 '") + HostPath(Dir) + "'");
#else
  std::error_code Ec;
  std::filesystem::permissions(Native(Dir), Writable ? std::filesystem::perms(0755) : std::filesystem::perms(0555),
                               Ec);
  return !Ec;
#endif
}

// The system's error for a file made in Dir, 0 where one could be made.
Cardinal RefusalIn(const String& Dir) {
  const String Probe = Dir + u"\\probe.txt";
  const THandle H = FileCreate(Probe);
  if (H == InvalidFileHandle) return GetLastOSError();
  FileClose(H);
  RemoveFile(Probe);
  return 0;
}

// Saves an addition to the archive in F.Dir, its temporary files in Folder
// where AsTemp, while Folder refuses new files with the system's error
// Refusal: the save fails with TFailure, its error code Code, its text Text
// then the folder as the system spells it and the reason. Then gives the
// folder its write bits back: the archive is left as it was and the next
// save is clean.
template <class TFailure>
void ExpectAdditionRefused(const TKindCase& C, TArcFolder& F, const String& Folder, bool AsTemp, Cardinal Refusal,
                           const String& Text, Integer Code) {
  TOwned<TAbArchive> A(OpenKind(C.Kind, F.P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
  A->SetBaseDirectory(F.Dir);
  if (AsTemp) A->SetTempDirectory(Folder);
  TFailures Reported;
  Reported.Attach(A.get());
  try {
    Change(A.get(), AnAddition(C.Kind));
    ADD_FAILURE() << "the save went through";
  } catch (const TFailure& E) {
    EXPECT_EQ(E.Message(), Text + AbOsShownPath(Folder + u"\\") + u"\". " + SysErrorMessage(Refusal));
    EXPECT_EQ(E.ErrorCode, Code);
  }
  EXPECT_TRUE(SetFolderWritable(Folder, true));
  EXPECT_TRUE(Reported.List.empty());
  ExpectAllLeftAsItWas(A.get(), F.Box, C, AnAddition(C.Kind), F.P);
}

// Runs Expect with Folder refusing new files, given the system's error for
// it, then gives the folder its write bits back: natively in a child
// process that first drops what lets root write there anyway; under Wine,
// whose processes cannot be made to drop it, only where the tests do not
// run as root. The test is skipped where it cannot run.
void WithoutWriteBits(const String& Folder, const std::function<void(Cardinal Refusal)>& Expect) {
  ASSERT_TRUE(SetFolderWritable(Folder, false));
#ifdef _WIN32
  const Cardinal Refusal = RefusalIn(Folder);
  if (Refusal == 0) {
    SetFolderWritable(Folder, true);
    GTEST_SKIP() << "root writes into a folder without write bits here, and Wine's processes cannot drop that";
  }
  Expect(Refusal);
  SetFolderWritable(Folder, true);
#else
  const int Status = InChild([&] {
    if (!DropFolderOverride()) return 77;
    const Cardinal Refusal = RefusalIn(Folder);
    if (Refusal != EACCES) return 78;
    Expect(Refusal);
    return testing::Test::HasFailure() ? 1 : 0;
  });
  SetFolderWritable(Folder, true);
  if (Status == 77) GTEST_SKIP() << "no right to drop what lets root write anywhere";
  EXPECT_EQ(Status, 0) << "78: the folder took a file; otherwise the child's failures are above";
#endif
}

}  // namespace

// A save into a folder without write bits, for every kind.
TEST(FailedSave, AFolderWithoutWriteBitsIsNamedWithTheReason) {
  for (const TKindCase& C : KindCases) {
    SCOPED_TRACE(UTF8Encode(C.File));
    TArcFolder F(C);
    WithoutWriteBits(F.Dir, [&](Cardinal Refusal) {
      ExpectAdditionRefused<EInOutError>(C, F, F.Dir, false, Refusal, u"Cannot create a file in folder \"",
                                         Integer(Refusal));
    });
    if (IsSkipped()) return;
  }
}

// A save whose image outgrows its memory while its swap folder refuses new
// files, for every kind: it fails whole with the swap file's own error,
// naming that folder as the system spells it and the system's reason; the
// archive is left as it was and the next save is clean.
TEST(FailedSave, ASwapFolderWithoutWriteBitsIsNamedWithTheReason) {
  for (const TKindCase& C : KindCases) {
    SCOPED_TRACE(UTF8Encode(C.File));
    TArcFolder F(C, true);
    WithoutWriteBits(F.Swap, [&](Cardinal Refusal) {
      ExpectAdditionRefused<EAbVMSErrorOpenSwap>(C, F, F.Swap, true, Refusal, u"VMS: Cannot open swap file \"",
                                                 AbVMSErrorOpenSwap);
    });
    if (IsSkipped()) return;
  }
}

namespace {

// What a list says of an item; the name only where the file holds one.
struct TListedItem {
  std::string Name;
  TAbArchiveAction Action;
  Int64 Size;
  Cardinal CRC;
  Word Date, Time;
  bool operator==(const TListedItem&) const = default;
};

void PrintTo(const TListedItem& I, std::ostream* Out) {
  *Out << I.Name << " action " << int(I.Action) << " size " << I.Size << " crc " << I.CRC << " " << I.Date << "/"
       << I.Time;
}

std::vector<TListedItem> Listing(TAbArchive* A, TKind Kind) {
  std::vector<TListedItem> Result;
  for (Integer I = 0; I < A->Count(); ++I) {
    TAbArchiveItem* Item = A->Items(I);
    Result.push_back({Kind == kBz2 ? std::string() : UTF8Encode(Item->FileName()), Item->Action(),
                      Item->UncompressedSize(), Item->CRC32(), Item->LastModFileDate(), Item->LastModFileTime()});
  }
  return Result;
}

}  // namespace

// Every change of every kind, saved clean and through writes that take a
// byte or three a call with no error: each save writes what a clean one
// writes (a short write is no refusal), and leaves the list what the file
// holds, as opening it again lists it (a plain bzip2 file holds no name: it
// is named after the file).
TEST(Save, AShortWriteIsNoRefusalAndTheListIsWhatTheFileHolds) {
  for (const TKindCase& C : KindCases)
    for (TChange What : {cAddFile, cAddStream, cDelete, cRename, cReplaceFile, cReplaceStream}) {
      TSandbox Box;
      const TPrepared P = Prepare(Box, Box.Root, C, What, std::string(90, 'n'), std::string(50, 'R'));
      for (const Integer Take : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << ", " << ChangeNames[What] << ", " << Take
                                        << " bytes a call");
        WriteText(P.Path, P.Original);
        TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
        A->SetBaseDirectory(Box.Root);
        {
          TWriteFolderSeam Seam(Box.Root, -1, Take);
          Change(A.get(), What);
        }
        EXPECT_TRUE(Timeless(C.Kind, ReadText(P.Path)) == Timeless(C.Kind, P.Expected));
        const std::vector<TListedItem> Listed = Listing(A.get(), C.Kind);
        A.reset();
        TOwned<TAbArchive> Again(OpenKind(C.Kind, P.Path, Word(fmOpenRead | fmShareDenyNone)));
        EXPECT_EQ(Listed, Listing(Again.get(), C.Kind));
      }
    }
}

// An addition from a stream whose save is declined, of every kind, new or
// in place of an item: no entry is left waiting for the caller's stream,
// which is gone once the call returns; the next save runs as if nothing
// had been asked.
TEST(Save, ADeclinedSaveOfAnAdditionFromAStreamLeavesNoEntryWaiting) {
  for (const TKindCase& C : KindCases)
    for (const bool Replace : {false, true}) {
      SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << (Replace ? ", in place" : ", new"));
      TSandbox Box;
      const TPrepared P = Prepare(Box, Box.Root, C, cDelete, std::string(90, 'n'), std::string(50, 'R'));
      TOwned<TAbArchive> A(OpenKind(C.Kind, P.Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
      A->SetBaseDirectory(Box.Root);
      A->SetStoreOptions(A->StoreOptions() + soReplace);
      A->OnConfirmSave = TAbArchiveConfirmEvent::Bind([](TObject*, bool& Confirm) { Confirm = false; });
      {
        TOwned<TMemoryStream> Data(New<TMemoryStream>());
        Data->WriteBuffer("abc", 3);
        A->AddFromStream(Replace ? u"one.txt" : u"new2.txt", Data.get());
      }
      EXPECT_EQ(Names(A.get()), P.Listed);
      EXPECT_TRUE(SavedEntries(A.get()) == P.Entries);
      EXPECT_FALSE(A->IsDirty());
      A->OnConfirmSave = nullptr;
      A->SetIsDirty(true);
      A->Save();
      EXPECT_TRUE(Timeless(C.Kind, ReadText(P.Path)) == Timeless(C.Kind, P.Original));
    }
}
