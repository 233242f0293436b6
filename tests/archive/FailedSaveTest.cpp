// Archives whose save breaks off: the file stays as it was, every entry
// still extracts its old bytes (the save had already moved entries and
// described the new data in its image), no entry waits for the caller's
// stream, and the next save writes what a save that never failed writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "AbBzip2Typ.h"
#include "AbGzTyp.h"
#include "AbHeldFile.h"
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
        // A plain bzip2 file writes its first item only: a second one is
        // never saved, so nothing can fail.
        if (C.Kind == skBz2 && !Replace) continue;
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
enum TChange { cAddFile, cAddStream, cDelete, cRename, cReplaceFile, cReplaceStream };
const char* const ChangeNames[] = {"add file", "add stream", "delete", "rename", "replace file", "replace stream"};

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

}  // namespace

// A save that fails anywhere in writing (a full disk at every size up to
// past the new file's, or under Windows a file another program holds open)
// leaves the file byte for byte and every entry extracting its old bytes,
// whatever change was pending; the save after it writes what a save that
// never failed writes.
TEST(FailedSave, EveryKindOfChangeSurvivesAFailedSaveOfEveryKindOfArchive) {
  for (const TKindCase& C : KindCases)
    for (TChange What : {cAddFile, cAddStream, cDelete, cRename, cReplaceFile, cReplaceStream}) {
      SCOPED_TRACE(testing::Message() << UTF8Encode(C.File) << ", " << ChangeNames[What]);
      const bool Single = C.Kind == kGz || C.Kind == kBz2;
      TSandbox Box;
      AbCreateDirectory(Box.Path(u"ref"));
      WriteText(Box.Path(u"one.txt"), std::string(30, '1'));
      WriteText(Box.Path(u"two.txt"), std::string(60, '2'));
      WriteText(Box.Path(u"new1.txt"), std::string(90, 'n'));
      const String Path = Box.Path(C.File), Reference = Box.Path(u"ref\\" + String(C.File));
      {
        TOwned<TAbArchive> A(OpenKind(C.Kind, Path, Word(fmCreate | fmShareDenyWrite)));
        A->SetBaseDirectory(Box.Root);
        A->AddFiles(u"one.txt", 0);
        if (!Single) A->AddFiles(u"two.txt", 0);
        A->Save();
      }
      WriteText(Box.Path(u"one.txt"), std::string(50, 'R'));  // what a replacement takes
      const std::string Original = ReadText(Path);
      WriteText(Reference, Original);
      {
        TOwned<TAbArchive> A(OpenKind(C.Kind, Reference, Word(fmOpenReadWrite | fmShareDenyWrite)));
        A->SetBaseDirectory(Box.Root);
        Change(A.get(), What);
      }
      const std::string Expected = ReadText(Reference);
      // (No tool takes a gzip file without members.)
      if (!Expected.empty()) {
        EXPECT_TRUE(HostTool("F=" + ShellPath(Reference) + "; " + C.Check + " $F"));
      }
      const std::vector<std::string> Files = Box.Files();
      std::vector<std::string> Listed;
      std::map<std::string, std::pair<TSavedDescription, std::string>> Entries;
      {
        TOwned<TAbArchive> A(OpenKind(C.Kind, Path, Word(fmOpenRead | fmShareDenyNone)));
        Listed = Names(A.get());
        Entries = SavedEntries(A.get());
      }
      ASSERT_EQ(Entries.size(), Single ? 1u : 2u);

      // Each limit up to past the new file's size, or the file held open.
#ifdef _WIN32
      const std::vector<size_t> Limits = {0};
#else
      const std::vector<size_t> Limits = SizeLimits(std::max(Original.size(), Expected.size()) + 2);
#endif
      size_t Failures = 0;
      for (const size_t Try : Limits) {
        SCOPED_TRACE(Try);
        WriteText(Path, Original);
        TOwned<TAbArchive> A(OpenKind(C.Kind, Path, Word(fmOpenReadWrite | fmShareDenyWrite)));
        A->SetBaseDirectory(Box.Root);
        TFailures Reported;
        Reported.Attach(A.get());
        bool Failed = false;
        try {
#ifdef _WIN32
          THolder Holder(Path, false);
          EXPECT_TRUE(Holder.Ok());
#else
          TFileSizeLimit Limit(Try);
#endif
          Change(A.get(), What);
        } catch (const EWriteError&) {
          Failed = true;
        } catch (const EFCreateError&) {
          Failed = true;
        }
        EXPECT_TRUE(Reported.List.empty());
        if (!Failed) {
          if (Expected != Original) {
            EXPECT_GE(Try, Expected.size());
          }
          EXPECT_TRUE(Timeless(C.Kind, ReadText(Path)) == Timeless(C.Kind, Expected));
          continue;
        }
        ++Failures;
        EXPECT_TRUE(ReadText(Path) == Original);
        EXPECT_EQ(Box.Files(), Files);  // no temporary file left
        // Nothing waits for the caller's stream; other changes wait.
        EXPECT_EQ(A->IsDirty(), What != cAddStream && What != cReplaceStream);
        std::vector<std::string> Pending = Listed;
        if (What == cAddFile) Pending.push_back("new1.txt");
        if (What == cRename) Pending[0] = "renamed.txt";
        EXPECT_EQ(Names(A.get()), Pending);
        auto Still = Entries;
        if (What == cDelete || What == cRename || What == cReplaceFile) Still.erase(Listed[0]);
        EXPECT_TRUE(SavedEntries(A.get()) == Still);
        EXPECT_TRUE(Reported.List.empty());
        if (What == cAddStream || What == cReplaceStream) {
          Change(A.get(), What);
        } else {
          A->Save();
        }
        EXPECT_TRUE(Timeless(C.Kind, ReadText(Path)) == Timeless(C.Kind, Expected));
      }
      // Whatever writes something fails while it may not.
      if (!Expected.empty() && Expected != Original) {
        EXPECT_GT(Failures, 0u);
      }
    }
}
