// Tar, gzip and bzip2 archives whose save breaks off inside AddFromStream:
// the file stays as it was, every entry still extracts its old bytes (the
// save had already moved entries and described the new data in its image),
// no entry waits for the caller's stream, and the next save of other changes
// gives an archive the standard tools accept.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "AbBzip2Typ.h"
#include "AbGzTyp.h"
#include "AbTarFixtures.h"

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

TOwned<TAbArchive> OpenSaved(TSavedKind Kind, const String& Path) {
  const Word Mode = Word(fmOpenReadWrite | fmShareDenyWrite);
  TOwned<TAbArchive> A;
  if (Kind == skTar) {
    A.reset(New<TAbTarArchive>(Path, Mode));
  } else if (Kind == skTarGz || Kind == skGz) {
    auto* G = New<TAbGzipArchive>(Path, Mode);
    G->SetIsGzippedTar(Kind == skTarGz);
    G->SetTarAutoHandle(Kind == skTarGz);
    A.reset(G);
  } else {
    auto* B = New<TAbBzip2Archive>(Path, Mode);
    B->SetIsBzippedTar(Kind == skTarBz2);
    B->SetTarAutoHandle(Kind == skTarBz2);
    A.reset(B);
  }
  A->Load();
  return A;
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
