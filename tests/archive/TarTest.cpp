// Tar headers and archives: every header kind written by independent tools
// listed and extracted byte for byte, header fields and names (long names,
// USTAR prefixes, PAX headers), archives written by the library checked by
// GNU tar, links (a hard link is a file with its file's bytes, a symbolic
// one is refused), folders as every writer stores them, and the faults a tar
// file can carry: unknown kinds, sparse entries, truncation, damaged headers,
// absurd meta sizes and names that leave the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

#include "AbBrowse.h"
#include "AbBytes.h"
#include "AbCharset.h"
#include "AbDfBase.h"
#include "AbDfEnc.h"
#include "AbPlainSource.h"
#include "AbTarFixtures.h"
#include "AbTarTyp.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

const std::string TarSet = "tar_archives";

TOwned<TAbTarArchive> OpenTar(const std::string& Name) {
  TOwned<TAbTarArchive> A(New<TAbTarArchive>(Fixture(TarSet, Name), Word(fmOpenRead | fmShareDenyNone)));
  A->Load();
  return A;
}

// A tar image held in memory, loaded as an archive over it.
struct TMemTar {
  TOwned<TMemoryStream> Stream{New<TMemoryStream>()};
  TOwned<TAbTarArchive> Archive;
  explicit TMemTar(const std::string& Bytes = std::string()) {
    if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
    Stream->SetPosition(0);
    Archive.reset(New<TAbTarArchive>(Stream.get(), String()));
    Archive->Load();
  }
  std::string Bytes() const {
    return std::string(static_cast<const char*>(Stream->Memory()), size_t(Stream->Size()));
  }
};

TAbTarHeaderRec Header(const char* Name, AnsiChar Flag, Int64 Size, const char (&Magic)[8] = AB_TAR_MAGIC_USTAR) {
  TAbTarHeaderRec H{};
  // A field of its own width: a name that fills it has no NUL.
  std::memcpy(H.Name, Name, std::min(std::strlen(Name), sizeof H.Name));
  std::memcpy(H.Mode, "0000644", 8);
  std::snprintf(H.Size, sizeof H.Size, "%011llo", static_cast<unsigned long long>(Size));
  std::memcpy(H.ModTime, "14000000000", 12);
  H.LinkFlag = Flag;
  std::memcpy(&H.Magic, Magic, 8);
  std::memset(H.ChkSum, ' ', 8);
  std::snprintf(H.ChkSum, sizeof H.ChkSum, "%06o", CalcTarHeaderChkSum(H));
  return H;
}

std::string Bytes(const TAbTarHeaderRec& H) { return std::string(reinterpret_cast<const char*>(&H), 512); }

// A link entry (Flag '1' or '2') to Target, with its own mode and time.
TAbTarHeaderRec LinkHeader(const char* Name, AnsiChar Flag, const char* Target, const char* Mode = "0000644",
                           const char* Time = "14000000000") {
  TAbTarHeaderRec H = Header(Name, Flag, 0);
  std::memcpy(H.LinkName, Target, std::min(std::strlen(Target), sizeof H.LinkName));
  std::memcpy(H.Mode, Mode, 8);
  std::memcpy(H.ModTime, Time, 12);
  std::memset(H.ChkSum, ' ', 8);
  std::snprintf(H.ChkSum, sizeof H.ChkSum, "%06o", CalcTarHeaderChkSum(H));
  return H;
}
std::string Padded(const std::string& Data) { return Data + std::string((512 - Data.size() % 512) % 512, '\0'); }

TOwned<TAbTarItem> ItemOf(const std::string& Blocks) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer(Blocks.data(), Integer(Blocks.size()));
  S->SetPosition(0);
  TOwned<TAbTarItem> Item(New<TAbTarItem>());
  Item->LoadTarHeaderFromStream(S.get());
  EXPECT_EQ(S->Position(), 0) << "back at the entry's first block";
  return Item;
}

// Every file under Dir with its bytes, by its '/' separated UTF-8 name.
std::map<std::string, std::string> TarFilesIn(const std::filesystem::path& Dir) {
  std::map<std::string, std::string> Result;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Dir))
    if (!E.is_directory()) {
      const std::u8string Name = std::filesystem::relative(E.path(), Dir).generic_u8string();
      std::ifstream In(E.path(), std::ios::binary);
      Result[std::string(Name.begin(), Name.end())] = {std::istreambuf_iterator<char>(In),
                                                        std::istreambuf_iterator<char>()};
    }
  return Result;
}

// Every folder under Dir, by its '/' separated name with a '/' at its end.
std::vector<std::string> TarFoldersIn(const std::filesystem::path& Dir) {
  std::vector<std::string> Result;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Dir))
    if (E.is_directory()) Result.push_back(std::filesystem::relative(E.path(), Dir).generic_string() + "/");
  std::sort(Result.begin(), Result.end());
  return Result;
}

// Every entry of Archive extracted into Dir through the unzipper,
// compressed tars as their entries.
TFailures TarUnzip(const String& Archive, const String& Dir) { return UnzipInto(Archive, Dir, u"*", true); }

}  // namespace

TEST(TarArchive, ListsAndExtractsEveryFormatByteForByte) {
  struct TCase {
    const char* Archive;
    const char* Tree;
    TAbTarHeaderFormat Format;
  };
  const TCase Cases[] = {
      {"v7", "short", V7_FORMAT},       {"oldgnu", "long", OLDGNU_FORMAT}, {"gnu", "long", OLDGNU_FORMAT},
      {"ustar", "long", USTAR_FORMAT},  {"posix", "short", POSIX_FORMAT},  {"posix-long", "long", POSIX_FORMAT},
      {"bsdtar", "short", USTAR_FORMAT}, {"bsdtar-long", "long", USTAR_FORMAT}, {"pax", "short", USTAR_FORMAT},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Archive);
    // The fixture makes pax.tar only where pax is installed.
    if (!HasFixture(TarSet, std::string(C.Archive) + ".tar")) continue;
    auto A = OpenTar(std::string(C.Archive) + ".tar");
    EXPECT_EQ(Names(A.get()), Lines(FixtureText(TarSet, std::string(C.Archive) + ".list")));
    EXPECT_EQ(A->ArchiveFormat(), C.Format);
    TSandbox Box;
    TFailures Failures;
    Failures.Attach(A.get());
    ExtractAll(A.get(), Box.Root);
    // Symbolic links are refused (nothing is made that points elsewhere);
    // every other entry is extracted, names of any length in any format.
    std::vector<std::pair<std::string, Integer>> Symbolic;
    for (Integer I = 0; I < A->Count(); ++I)
      if (A->Items(I)->LinkFlag() == AB_TAR_LF_SYMLINK)
        Symbolic.emplace_back(UTF8Encode(A->Items(I)->FileName()), AbTarBadOp);
    EXPECT_EQ(Failures.List, Symbolic);
    const auto Tree = nv::test::FixtureDir(TarSet) / C.Tree;
    for (Integer I = 0; I < A->Count(); ++I) {
      TAbTarItem* Item = A->Items(I);
      if (Item->IsDirectory()) continue;
      const std::string Name = UTF8Encode(Item->FileName());
      const auto Out = Native(Box.Path(LibPath(Name)));
      if (Item->LinkFlag() == AB_TAR_LF_SYMLINK) {
        EXPECT_FALSE(Exists(Box.Path(LibPath(Name)))) << Name;
        continue;
      }
      ASSERT_TRUE(std::filesystem::exists(Out)) << Name;
      // A hard link has the bytes of the file it names, as in the tree.
      EXPECT_TRUE(ReadText(Box.Path(LibPath(Name))) == FixtureText(TarSet, std::string(C.Tree) + "/" + Name)) << Name;
      const auto Delta = std::filesystem::last_write_time(Out) - std::filesystem::last_write_time(Tree / Name);
      EXPECT_LE(std::chrono::abs(Delta), std::chrono::seconds(2)) << Name;
    }
  }
}

TEST(TarArchive, HeaderFieldsAndNames) {
  auto A = OpenTar("gnu.tar");
  auto Find = [&](const char* Name) {
    const Integer I = A->FindFile(UTF8ToString(Name));
    EXPECT_GE(I, 0) << Name;
    return A->Items(I);
  };
  TAbTarItem* Text = Find("text.txt");
  EXPECT_EQ(Text->Mode(), 0644);
  EXPECT_EQ(Text->UserID(), 0);
  EXPECT_EQ(Text->UserName(), u"");
  EXPECT_TRUE(Text->CheckSumGood());
  EXPECT_EQ(Text->UncompressedSize(), Int64(FixtureText(TarSet, "long/text.txt").size()));
  EXPECT_EQ(Text->ModTime(), 1614834367);  // the fixture's time
  EXPECT_EQ(Text->LinkFlag(), AB_TAR_LF_NORMAL);
  EXPECT_EQ(Text->NativeFileAttributes() & AbFaReadOnly, 0);
  // A link target of 120 characters comes from its 'K' header.
  TAbTarItem* Link = Find("longlink");
  EXPECT_EQ(Link->LinkFlag(), AB_TAR_LF_SYMLINK);
  EXPECT_EQ(Link->LinkName(), String(120, u't'));
  EXPECT_EQ(Link->HeaderCount(), 3);
  EXPECT_TRUE(Find("sub/")->IsDirectory());

  // The USTAR prefix joins the name; a 100-character V7 name has no NUL.
  auto U = OpenTar("ustar.tar");
  EXPECT_GE(U->FindFile(u"long/" + String(60, u'd') + u"/" + String(70, u'n') + u".txt"), 0);
  auto V = OpenTar("v7.tar");
  EXPECT_GE(V->FindFile(String(96, u'h') + u".txt"), 0);
  EXPECT_EQ(V->Items(V->FindFile(u"hard.bin"))->LinkName(), u"exact.bin");
}

TEST(TarHeader, NumbersAndChecksums) {
  struct TOctal {
    const char* Field;
    Int64 Value;
  };
  const TOctal Octals[] = {{"    644 ", 0644}, {"0000644\0", 0644}, {"\0\0\0\0\0\0\0\0", 0},
                           {"        ", 0},    {"17 77", 017},      {"12345678", 01234567}};
  for (const TOctal& O : Octals) EXPECT_EQ(OctalToInt(O.Field, 8), O.Value) << O.Field;
  EXPECT_EQ(IntToOctal(0), u"0");
  EXPECT_EQ(IntToOctal(420), u"644");
  EXPECT_EQ(IntToOctal(-1), u"");
  EXPECT_EQ(PadString(IntToOctal(420), 8), u"    644 ");
  EXPECT_EQ(PadString(u"123456789012", 12), u"123456789012");
  EXPECT_EQ(RoundToTarBlock(0), 0);
  EXPECT_EQ(RoundToTarBlock(513), 1024);

  // The checksum passes whether its field ends with NUL and space or spaces.
  TAbTarHeaderRec H = Header("file.txt", '0', 5);
  EXPECT_TRUE(ItemOf(Bytes(H) + Padded("hello"))->CheckSumGood());
  char Field[9];
  std::snprintf(Field, sizeof Field, "%7o ", unsigned(OctalToInt(H.ChkSum, 8)));
  std::memcpy(H.ChkSum, Field, 8);
  EXPECT_TRUE(ItemOf(Bytes(H) + Padded("hello"))->CheckSumGood());
  H.Name[0] = 'F';
  EXPECT_FALSE(ItemOf(Bytes(H) + Padded("hello"))->CheckSumGood());

  // A sum over signed bytes passes too, and only where bytes from 128 up
  // make it differ; one off by any other amount does not.
  TAbTarHeaderRec S = Header("\xC3\xA7.txt", '0', 5);
  const Integer Signed = Integer(OctalToInt(S.ChkSum, 8)) - 256 * 2;
  for (const Integer Stored : {Signed, Signed + 1, Signed - 256}) {
    std::snprintf(S.ChkSum, sizeof S.ChkSum, "%06o", unsigned(Stored));
    EXPECT_EQ(ItemOf(Bytes(S) + Padded("hello"))->CheckSumGood(), Stored == Signed) << Stored;
  }
}

TEST(TarHeader, MetaHeadersAndKinds) {
  // An 'L' header of size 12 gives its first 11 bytes; of size 512 the
  // whole block but its last byte.
  auto L12 = ItemOf(Bytes(Header("././@LongLink", 'L', 12, AB_TAR_MAGIC_GNUOLD)) + Padded("eleven.char\0") +
                    Bytes(Header("eleven.c", '0', 0, AB_TAR_MAGIC_GNUOLD)));
  EXPECT_EQ(L12->FileName(), u"eleven.char");
  EXPECT_EQ(L12->ArchiveFormat(), OLDGNU_FORMAT);
  EXPECT_EQ(L12->HeaderCount(), 3);
  const std::string Long(511, 'w');
  auto L512 = ItemOf(Bytes(Header("././@LongLink", 'L', 512, AB_TAR_MAGIC_GNUOLD)) + Long + '\0' +
                     Bytes(Header("w", '0', 0, AB_TAR_MAGIC_GNUOLD)));
  EXPECT_EQ(L512->FileName(), String(511, u'w'));

  // A PAX header: its records name the entry, whose headers stay as read
  // (it is read-only). A record whose length is not its own is no record:
  // the header block's own name, and the entry is refused.
  auto Pax = ItemOf(Bytes(Header("PaxHeaders/f", 'x', 19)) + Padded("19 path=other/name\n") +
                    Bytes(Header("f.txt", '0', 0)));
  EXPECT_EQ(Pax->FileName(), u"other/name");
  EXPECT_EQ(Pax->ItemType(), SUPPORTED_ITEM);
  EXPECT_FALSE(Pax->PaxInvalid());
  EXPECT_TRUE(Pax->ItemReadOnly());
  EXPECT_EQ(Pax->ArchiveFormat(), POSIX_FORMAT);
  Pax->SetFileName(u"changed");
  EXPECT_EQ(Pax->FileName(), u"other/name");
  auto Miscounted = ItemOf(Bytes(Header("PaxHeaders/f", 'x', 20)) + Padded("20 path=other/name\n") +
                           Bytes(Header("f.txt", '0', 0)));
  EXPECT_EQ(Miscounted->FileName(), u"f.txt");
  EXPECT_TRUE(Miscounted->PaxInvalid());
  // A Solaris extended header is set aside: unsupported and read-only.
  auto Solaris = ItemOf(Bytes(Header("SolarisHeader", 'X', 19)) + Padded("19 path=other/name\n") +
                        Bytes(Header("f.txt", '0', 0)));
  EXPECT_EQ(Solaris->FileName(), u"f.txt");
  EXPECT_EQ(Solaris->ItemType(), UNSUPPORTED_ITEM);
  EXPECT_TRUE(Solaris->ItemReadOnly());

  EXPECT_EQ(ItemOf(Bytes(Header("odd", 'A', 0)))->ItemType(), UNKNOWN_ITEM);
  EXPECT_EQ(ItemOf(Bytes(Header("fifo", '6', 0)))->ItemType(), UNSUPPORTED_ITEM);
  // Meta data beyond any real name is passed over, not read: past the end,
  // it is a cut. A short read is the platform's read error.
  EXPECT_THROW(ItemOf(Bytes(Header("././@LongLink", 'L', Int64(1) << 33, AB_TAR_MAGIC_GNUOLD))), EReadError);
  EXPECT_THROW(ItemOf(Bytes(Header("a", 'L', 600, AB_TAR_MAGIC_GNUOLD)) + std::string(512, 'a')), EReadError);
}

TEST(TarHeader, WritingNamesByFormat) {
  auto Made = [](TAbTarHeaderFormat Format) {
    TOwned<TAbTarItem> Item(New<TAbTarItem>());
    Item->SetArchiveFormat(Format);
    if (Format == USTAR_FORMAT) Item->SetMagic(TAbBytes::AsString(AB_TAR_MAGIC_USTAR, 8));
    if (Format == OLDGNU_FORMAT) Item->SetMagic(TAbBytes::AsString(AB_TAR_MAGIC_GNUOLD, 8));
    return Item;
  };
  auto Reread = [](TAbTarItem* Item) {
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    Item->SaveTarHeaderToStream(S.get());
    return ItemOf(std::string(static_cast<const char*>(S->Memory()), size_t(S->Size())));
  };
  // USTAR: a 120-byte name is split at a slash and reads back unchanged.
  const String Name120 = String(50, u'a') + u"/" + String(30, u'b') + u"/" + String(38, u'c');
  auto U = Made(USTAR_FORMAT);
  U->SetFileName(Name120);
  EXPECT_EQ(Reread(U.get())->FileName(), Name120);
  EXPECT_TRUE(Reread(U.get())->CheckSumGood());
  EXPECT_THROW(U->SetFileName(String(101, u'x')), EAbTarBadFileName);  // no slash
  EXPECT_THROW(U->SetFileName(String(200, u'p') + u"/" + String(20, u'q')), EAbTarBadFileName);
  EXPECT_THROW(U->SetLinkName(String(101, u'x')), EAbTarBadLinkName);
  EXPECT_EQ(U->FileName(), Name120) << "unchanged by a refused name";

  auto V = Made(V7_FORMAT);
  V->SetFileName(String(100, u'v'));
  EXPECT_EQ(Reread(V.get())->FileName(), String(100, u'v'));
  EXPECT_THROW(V->SetFileName(String(101, u'v')), EAbTarBadFileName);

  // Old GNU: long names and links go into 'L' and 'K' headers, which a
  // short name removes again.
  auto G = Made(OLDGNU_FORMAT);
  G->SetFileName(String(700, u'g'));
  G->SetLinkName(String(300, u'k'));
  auto R = Reread(G.get());
  EXPECT_EQ(R->FileName(), String(700, u'g'));
  EXPECT_EQ(R->LinkName(), String(300, u'k'));
  EXPECT_EQ(R->HeaderCount(), 1 + 2 + 1 + 1 + 1);
  EXPECT_TRUE(R->CheckSumGood());
  G->SetFileName(String(1100, u'h'));
  EXPECT_EQ(Reread(G.get())->FileName(), String(1100, u'h'));
  G->SetFileName(u"short");
  EXPECT_EQ(Reread(G.get())->HeaderCount(), 3);
  EXPECT_EQ(Reread(G.get())->FileName(), u"short");

  // A time before 1970 is written as spaces and reads back as 0.
  G->SetModTime(-5);
  EXPECT_EQ(std::string(Reread(G.get())->PTarHeader()->ModTime, 12), std::string(12, ' '));
  EXPECT_EQ(Reread(G.get())->ModTime(), 0);
  // Sizes that the octal field cannot hold are refused.
  EXPECT_THROW(G->SetUncompressedSize(Int64(1) << 36), EAbTarBadOp);
  G->SetUncompressedSize((Int64(1) << 36) - 1);
  EXPECT_EQ(Reread(G.get())->UncompressedSize(), (Int64(1) << 36) - 1);
}

TEST(TarArchive, EmptyStreamsAndZeroBlocks) {
  TMemTar Empty;
  EXPECT_EQ(Empty.Archive->Count(), 0);
  EXPECT_EQ(Empty.Archive->ArchiveFormat(), V7_FORMAT);
  Empty.Archive->Save();
  // Readers refuse an empty file: an empty tar is its end blocks.
  EXPECT_TRUE(Empty.Bytes() == std::string(1024, '\0'));
  TMemTar Zeros(std::string(1024, '\0') + Bytes(Header("after", '0', 0)));
  EXPECT_EQ(Zeros.Archive->Count(), 0);
  EXPECT_EQ(VerifyTar(Zeros.Stream.get()), atUnknown);
}

TEST(TarArchive, SavedArchivesAreReadByGnuTar) {
  TSandbox Box;
  WriteText(Box.Path(u"one.txt"), std::string(1000, '1'));
  AbCreateDirectory(Box.Path(u"folder"));
  const String LongName = String(150, u'n') + u".txt";
  WriteText(Box.Path(LongName), "long");
  // A new V7 archive that meets a 150-character name turns old GNU.
  {
    TOwned<TAbTarArchive> A(New<TAbTarArchive>(Box.Path(u"new.tar"), Word(fmCreate)));
    A->Load();
    A->SetBaseDirectory(Box.Root);
    A->AddFiles(u"one.txt", 0);
    EXPECT_EQ(A->ArchiveFormat(), V7_FORMAT);
    A->AddFiles(LongName, 0);
    EXPECT_EQ(A->ArchiveFormat(), OLDGNU_FORMAT);
    A->AddFiles(u"folder", AbFaDirectory);
    TOwned<TMemoryStream> Input(New<TMemoryStream>());
    Input->WriteBuffer("from a stream", 13);
    A->AddFromStream(u"streamed.txt", Input.get());
    A->Save();
  }
  const std::string Image = ReadText(Box.Path(u"new.tar"));
  ASSERT_EQ(Image.size() % 512, 0u);
  EXPECT_EQ(Image.substr(Image.size() - 1024), std::string(1024, '\0'));
  EXPECT_NE(Image.find("././@LongLink"), std::string::npos);
  EXPECT_TRUE(HostTool("tar -tf " + ShellPath(Box.Path(u"new.tar")) + " | grep -qx " + UTF8Encode(LongName)));
  EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && mkdir x && tar -xf new.tar -C x && cmp x/one.txt one.txt"));

  // Reopened: a rename, a delete and an addition, then GNU tar again.
  TOwned<TAbTarArchive> A(New<TAbTarArchive>(Box.Path(u"new.tar"), Word(fmOpenReadWrite | fmShareDenyWrite)));
  A->Load();
  EXPECT_EQ(Names(A.get()), (std::vector<std::string>{"one.txt", UTF8Encode(LongName), "folder/", "streamed.txt"}));
  EXPECT_TRUE(A->Items(2)->IsDirectory());
  A->SetBaseDirectory(Box.Root);
  A->Move(A->Items(0), u"renamed.txt");
  A->DeleteAt(1);
  A->AddFiles(u"one.txt", 0);
  A->Save();
  EXPECT_EQ(Names(A.get()), (std::vector<std::string>{"renamed.txt", "folder/", "streamed.txt", "one.txt"}));
  EXPECT_TRUE(HostTool("tar -tf " + ShellPath(Box.Path(u"new.tar")) +
                       " | tr '\\n' , | grep -qx 'renamed.txt,folder/,streamed.txt,one.txt,'"));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  A->ExtractToStream(u"renamed.txt", Out.get());
  EXPECT_EQ(Out->Size(), 1000);
  A->ExtractToStream(u"streamed.txt", Out.get());
  EXPECT_EQ(std::string(static_cast<const char*>(Out->Memory()) + 1000, 13), "from a stream");
}

TEST(TarArchive, FailedAdditionLeavesNoTrace) {
  TMemTar T;
  TFailures Failures;
  Failures.Attach(T.Archive.get());
  TSandbox Box;
  T.Archive->SetBaseDirectory(Box.Root);
  WriteText(Box.Path(u"missing.txt"), "gone before saving");
  WriteText(Box.Path(u"there.txt"), "there");
  T.Archive->AddFiles(u"missing.txt", 0);
  T.Archive->AddFiles(u"there.txt", 0);
  RemoveFile(Box.Path(u"missing.txt"));
  T.Archive->Save();
  ASSERT_EQ(Failures.List.size(), 1u);
  EXPECT_EQ(Failures.List[0].first, "missing.txt");
  EXPECT_EQ(Names(T.Archive.get()), std::vector<std::string>{"there.txt"});
  EXPECT_EQ(T.Stream->Size(), 512 + 512 + 1024);
}

TEST(TarArchive, PaxArchivesAreReadOnly) {
  auto A = OpenTar("posix.tar");
  EXPECT_TRUE(A->ArchiveReadOnly());
  TOwned<TMemoryStream> In(New<TMemoryStream>());
  EXPECT_THROW(A->AddFromStream(u"x", In.get()), EAbTarBadOp);
  A->DeleteAt(0);
  EXPECT_THROW(A->Save(), EAbTarBadOp);
}

// An entry of a kind no writer here knows is a file: listed, extracted with
// its data, and saved back as it was, renamed too, its checksum made anew.
// Nothing is offered as unhandled.
TEST(TarArchive, UnknownKindsAreFilesSavedAsTheyWere) {
  TMemTar T(FixtureText(TarSet, "unknown.tar"));
  std::vector<TAbProcessType> Asked;
  T.Archive->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType P, bool&) { Asked.push_back(P); });
  T.Archive->Load();
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(T.Archive->UnlistedEntryCount(), 0);
  const std::string Text = FixtureText(TarSet, "long/text.txt");
  auto Extracted = [](TAbArchive* A, const String& Name) {
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    A->ExtractToStream(Name, Out.get());
    return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
  };
  const Integer Unknown = T.Archive->FindFile(u"text.txt");
  ASSERT_GE(Unknown, 0);
  EXPECT_EQ(T.Archive->Items(Unknown)->LinkFlag(), 'A');
  EXPECT_EQ(T.Archive->Items(Unknown)->ItemType(), UNKNOWN_ITEM);
  EXPECT_TRUE(Extracted(T.Archive.get(), u"text.txt") == Text);
  EXPECT_GE(T.Archive->FindFile(u"data.bin"), 0) << "the unknown entry's data is not read as headers";
  const std::string Entry = Bytes(*T.Archive->Items(Unknown)->PTarHeader()) + Text.substr(0, 512);
  const Integer Count = T.Archive->Count();
  // Another entry deleted, then saved twice: the unknown one as it was.
  T.Archive->DeleteAt(T.Archive->FindFile(u"data.bin"));
  T.Archive->Save();
  T.Archive->SetIsDirty(true);
  T.Archive->Save();
  EXPECT_NE(T.Bytes().find(Entry), std::string::npos);
  TMemTar Again(T.Bytes());
  EXPECT_EQ(Again.Archive->Count(), Count - 1);
  EXPECT_TRUE(Extracted(Again.Archive.get(), u"text.txt") == Text);

  Again.Archive->Move(Again.Archive->Items(Again.Archive->FindFile(u"text.txt")), u"renamed.txt");
  Again.Archive->Save();
  TMemTar Renamed(Again.Bytes());
  const Integer At = Renamed.Archive->FindFile(u"renamed.txt");
  ASSERT_GE(At, 0);
  EXPECT_TRUE(Renamed.Archive->Items(At)->CheckSumGood());
  EXPECT_EQ(Renamed.Archive->Items(At)->LinkFlag(), 'A');
  EXPECT_TRUE(Extracted(Renamed.Archive.get(), u"renamed.txt") == Text);
}

TEST(TarArchive, SparseEntriesAreRefused) {
  for (const char* Name : {"sparse-gnu.tar", "sparse-pax.tar", "sparse-pax01.tar"}) {
    SCOPED_TRACE(Name);
    auto A = OpenTar(Name);
    ASSERT_EQ(A->Count(), 1);
    TSandbox Box;
    TFailures Failures;
    Failures.Attach(A.get());
    ExtractAll(A.get(), Box.Root);
    ASSERT_EQ(Failures.List.size(), 1u);
    // Under its own name, not the stand-in a PAX sparse entry is stored under.
    EXPECT_EQ(Failures.List[0], (std::pair<std::string, Integer>{"holey.bin", AbTarBadOp}));
    EXPECT_TRUE(Box.Files().empty());
  }
}

TEST(TarArchive, DamagedArchives) {
  // Cut inside data.bin: its extraction fails and leaves no file; its test
  // fails; the entries before it are good.
  auto A = OpenTar("truncated.tar");
  const Integer Data = A->FindFile(u"data.bin");
  ASSERT_GE(Data, 0);
  TSandbox Box;
  TFailures Failures;
  Failures.Attach(A.get());
  A->SetBaseDirectory(Box.Root);
  A->ExtractAt(Data, String());
  EXPECT_EQ(Failures.List.size(), 1u);
  EXPECT_FALSE(Exists(Box.Path(u"data.bin")));
  A->TagItems(u"data.bin");
  EXPECT_THROW(A->TestTaggedItems(), EAbTarInvalid);
  A->ClearTags();
  A->TagItems(u"empty.txt");
  A->TestTaggedItems();

  // A meta header announcing a gigabyte past the end: the entry it leads is
  // cut, and content of a cut entry alone is no tar, when loading as when
  // detecting.
  TOwned<TAbTarArchive> Huge(New<TAbTarArchive>(Fixture(TarSet, "hugename.tar"), Word(fmOpenRead | fmShareDenyNone)));
  EXPECT_THROW(Huge->Load(), EAbTarInvalid);
  EXPECT_EQ(AbDetermineArcType(Fixture(TarSet, "hugename.tar"), atUnknown), atUnknown);
  EXPECT_THROW(A->ExtractAt(A->Count(), String()), EListError);
}

TEST(TarArchive, NamesNeverLeaveTheFolder) {
  std::string Image;
  for (const char* Name : {"../evil.txt", "/rooted.txt", "fine/../../up.txt", "ok.txt"})
    Image += Bytes(Header(Name, '0', 1)) + Padded("x");
  // A link out of the folder, then a file through it.
  TAbTarHeaderRec Link = Header("esc", '2', 0);
  std::strcpy(Link.LinkName, "../..");
  std::memset(Link.ChkSum, ' ', 8);
  std::snprintf(Link.ChkSum, 8, "%06o", CalcTarHeaderChkSum(Link));
  Image += Bytes(Link) + Bytes(Header("esc/through.txt", '0', 1)) + Padded("y") + std::string(1024, '\0');
  TMemTar T(Image);
  ASSERT_EQ(T.Archive->Count(), 6);
  TSandbox Box;
  const String Inner = Box.Path(u"inner");
  AbCreateDirectory(Inner);
  TFailures Failures;
  Failures.Attach(T.Archive.get());
  // The link is refused, so the file after it goes into a real folder of
  // that name, inside.
  ExtractAll(T.Archive.get(), Inner);
  ASSERT_EQ(Failures.List.size(), 4u);
  for (size_t I = 0; I < 3; ++I) EXPECT_EQ(Failures.List[I].second, AbUnsafeEntryName) << Failures.List[I].first;
  EXPECT_EQ(Failures.List[3], (std::pair<std::string, Integer>{"esc", AbTarBadOp}));
  EXPECT_EQ(Box.Files(), (std::vector<std::string>{"inner/esc/through.txt", "inner/ok.txt"}));
  EXPECT_FALSE(std::filesystem::is_symlink(Native(Box.Path(u"inner\\esc"))));
}

TEST(TarArchive, DetectedAndOpenedByTheComponents) {
  for (const char* Name : {"v7.tar", "gnu.tar", "ustar.tar", "posix.tar", "bsdtar.tar"})
    EXPECT_EQ(AbDetermineArcType(Fixture(TarSet, Name), atUnknown), atTar) << Name;
  TSandbox Box;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetFileName(Fixture(TarSet, "gnu.tar"));
  EXPECT_EQ(Z->ArchiveType(), atTar);
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetBaseDirectory(Box.Root);
  Z->ExtractFiles(u"sub/deeper/*");
  EXPECT_EQ(Box.Files(), std::vector<std::string>{"sub/deeper/note.txt"});
  // The check keeps the stream where it was.
  TOwned<TFileStream> S(New<TFileStream>(Fixture(TarSet, "v7.tar"), Word(fmOpenRead | fmShareDenyNone)));
  S->SetPosition(7);
  EXPECT_EQ(VerifyTar(S.get()), atUnknown);
  EXPECT_EQ(S->Position(), 7);
}

// Links as GNU tar stores a tree's further names and its symbolic links,
// through the unzipper as the installer drives it, plain and compressed,
// into a fresh folder and over files already there: a hard link is a file
// with the bytes of the file it names; a symbolic link, and a hard link whose
// file is not in the archive, fail alone before anything stands at their
// names.
TEST(TarLinks, ThroughTheUnzipperPlainAndCompressed) {
  struct TCase {
    const char* Archive;
    bool Dangling;  // the file the hard links name was deleted from it
  };
  const TCase Cases[] = {{"links.tar", false},
                         {"links.tar.gz", false},
                         {"links.tar.bz2", false},
                         {"dangling.tar", true},
                         {"dangling.tar.gz", true}};
  const std::string Linked = FixtureText(TarSet, "links/file.txt");
  const std::vector<std::string> Names = {"dir/hard2", "file.txt", "hard1", "soft"};
  for (const TCase& C : Cases)
    for (const bool Over : {false, true}) {
      SCOPED_TRACE(std::string(C.Archive) + (Over ? ", over old files" : ", fresh"));
      TSandbox Box;
      if (Over) {
        AbCreateDirectory(Box.Path(u"dir"));
        for (const std::string& N : Names) WriteText(Box.Path(LibName(N)), "old " + N);
      }
      TFailures Failures;
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Failures.Attach(Z.get());
      Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
      Z->SetTarAutoHandle(true);
      Z->SetFileName(Fixture(TarSet, C.Archive));
      Z->SetBaseDirectory(Box.Root);
      Z->ExtractFiles(u"*");
      Z->CloseArchive();

      std::vector<std::pair<std::string, Integer>> Refused;
      if (C.Dangling) Refused = {{"dir/hard2", AbFileNotFound}, {"hard1", AbFileNotFound}};
      Refused.emplace_back("soft", AbTarBadOp);
      EXPECT_EQ(Failures.List, Refused);
      EXPECT_EQ(Failures.Classes, std::vector<TAbErrorClass>(Refused.size(), ecZozazeze));
      std::vector<std::string> Present;
      for (const std::string& N : Names) {
        const String Path = Box.Path(LibName(N));
        const bool Failed = std::any_of(Refused.begin(), Refused.end(), [&](const auto& R) { return R.first == N; });
        const bool Listed = !(C.Dangling && N == "file.txt");
        EXPECT_FALSE(std::filesystem::is_symlink(Native(Path))) << N;
        if (Listed && !Failed)
          EXPECT_EQ(ReadText(Path), Linked) << N;
        else if (Over)
          EXPECT_EQ(ReadText(Path), "old " + N) << N;
        else
          EXPECT_FALSE(Exists(Path)) << N;
        if (Over || (Listed && !Failed)) Present.push_back(N);
      }
      EXPECT_EQ(Box.Files(), Present) << "no other name in the folder";
    }
}

// Which entry a hard link takes its bytes from: the last earlier file of the
// name it gives, through earlier hard links; never a later entry, a folder or
// a symbolic link. The file keeps the link entry's own time and attributes,
// and extraction to a stream gives the same bytes.
TEST(TarLinks, HardLinksTakeTheBytesOfTheEarlierFile) {
  std::string Image = Bytes(Header("dir/", '5', 0)) + Bytes(Header("a.txt", '0', 5)) + Padded("alpha") +
                      Bytes(LinkHeader("sym", '2', "a.txt")) +
                      Bytes(LinkHeader("b", '1', "a.txt", "0000444", "13000000000")) +
                      Bytes(LinkHeader("c", '1', "b")) + Bytes(LinkHeader("d", '1', "later.txt")) +
                      Bytes(LinkHeader("e", '1', "dir/")) + Bytes(LinkHeader("f", '1', "sym")) +
                      Bytes(LinkHeader("self", '1', "self")) + Bytes(Header("a.txt", '0', 6)) + Padded("second") +
                      Bytes(LinkHeader("h", '1', "a.txt")) + Bytes(Header("later.txt", '0', 4)) + Padded("late") +
                      std::string(1024, '\0');
  TMemTar T(Image);
  ASSERT_EQ(T.Archive->Count(), 12);
  struct TCase {
    const char* Name;
    const char* Content;  // nullptr: fails with Code
    Integer Code;
  };
  const TCase Cases[] = {
      {"b", "alpha", 0},         {"c", "alpha", 0},    {"h", "second", 0}, {"d", nullptr, AbFileNotFound},
      {"self", nullptr, AbFileNotFound}, {"e", nullptr, AbTarBadOp}, {"f", nullptr, AbTarBadOp},
      {"sym", nullptr, AbTarBadOp},
  };
  TFailures Failures;
  Failures.Attach(T.Archive.get());
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Failures.List.clear();
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    T.Archive->ExtractToStream(UTF8ToString(C.Name), Out.get());
    if (C.Content) {
      EXPECT_TRUE(Failures.List.empty());
      EXPECT_EQ(std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size())), C.Content);
    } else {
      EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{C.Name, C.Code}}));
      EXPECT_EQ(Out->Size(), 0);
    }
  }

  Failures.List.clear();
  TSandbox Box;
  ExtractAll(T.Archive.get(), Box.Root);
  EXPECT_EQ(Failures.List.size(), 5u);
  EXPECT_EQ(Box.Files(), (std::vector<std::string>{"a.txt", "b", "c", "h", "later.txt"}));
  for (const TCase& C : Cases) {
    if (C.Content) {
      EXPECT_EQ(ReadText(Box.Path(UTF8ToString(C.Name))), C.Content) << C.Name;
    }
  }
  TAbAttrExRec B, A;
  ASSERT_TRUE(AbFileGetAttrEx(Box.Path(u"b"), B));
  ASSERT_TRUE(AbFileGetAttrEx(Box.Path(u"a.txt"), A));
  const TAbArchiveItem* Link = T.Archive->Items(3);
  ASSERT_EQ(Link->FileName(), u"b");
  EXPECT_NEAR(B.Time, Link->LastModTimeAsDateTime(), 3.0 / SecondsInDay);
  EXPECT_GT(std::abs(B.Time - A.Time), 1.0) << "the link's time, not its file's";
  EXPECT_NE(B.Attr & AbFaReadOnly, 0);
  EXPECT_EQ(A.Attr & AbFaReadOnly, 0);
  std::filesystem::permissions(Native(Box.Path(u"b")), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A hard link finds its file however either spells the name, as extraction
// reads names: "./" and repeated separators count for nothing.
TEST(TarLinks, TargetsSpelledOtherwiseAreFound) {
  const std::string Image = Bytes(Header("a.txt", '0', 6)) + Padded("alpha\n") + Bytes(Header("d/a.txt", '0', 6)) +
                            Padded("delta\n") + Bytes(Header("./b.txt", '0', 5)) + Padded("beta\n") +
                            Bytes(LinkHeader("l1", '1', "./a.txt")) + Bytes(LinkHeader("l2", '1', "d//a.txt")) +
                            Bytes(LinkHeader("l3", '1', "b.txt")) + Bytes(LinkHeader("l4", '1', "./d/./a.txt")) +
                            Bytes(LinkHeader("./l5", '1', "l1")) + std::string(1024, '\0');
  TSandbox Box;
  WriteText(Box.Path(u"links.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_TRUE(TarUnzip(Box.Path(u"links.tar"), Box.Path(u"out")).List.empty());
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{{"a.txt", "alpha\n"},
                                                {"b.txt", "beta\n"},
                                                {"d/a.txt", "delta\n"},
                                                {"l1", "alpha\n"},
                                                {"l2", "delta\n"},
                                                {"l3", "beta\n"},
                                                {"l4", "delta\n"},
                                                {"l5", "alpha\n"}}));
}

// PAX records as the tools that write them mean them (one tool's default
// format, another's pax format with a global header), and as no tool writes
// them, through the unzipper, plain and gzipped: names that are not ASCII
// or longer than 100 characters, link targets as long, a size record, a
// global header's records for the entries after it and an entry's own over
// them. A record that cannot be read, or names nothing, fails its entry
// alone with the tar's own error, and that entry makes nothing.
TEST(TarPax, RecordsNameAndSizeTheirEntries) {
  using TFiles = std::map<std::string, std::string>;
  using TRefused = std::vector<std::pair<std::string, Integer>>;
  const std::string Raw = UTF8Encode(AbRawBytesToString("raw-\xe9.txt"));
  struct TCase {
    const char* Archive;
    const char* Tree;  // the files it was made of, or nullptr: Files
    TFiles Files;
    TRefused Refused;
  };
  TRefused Malformed;
  for (const char* Name : {"bad-length.txt", "no-equals.txt", "past-the-data.txt", "no-newline.txt",
                           "size-no-number.txt", "not-utf8.txt", "nul-in-name.txt", "unknown-charset.txt",
                           "empty-name.txt"})
    Malformed.emplace_back(Name, AbTarInvalid);
  const TCase Cases[] = {
      {"pax-py", "pax-py", {}, {}},
      {"pax-gnu", "pax-gnu", {}, {}},
      {"pax-records",
       nullptr,
       {{Raw, "raw bytes\n"},
        {"own-é.txt", "own name\n"},
        {"sized.bin", std::string(600, 's')},
        {"after.txt", "after the sized entry\n"}},
       {{"own-charset.txt", AbTarInvalid}}},
      {"pax-global",
       nullptr,
       {{"before.txt", "before\n"}, {"from-global.txt", "global name\n"}, {"own.txt", "own name\n"}},
       {{"nameless.txt", AbTarInvalid}}},
      {"pax-malformed", nullptr, {{"good-name.txt", "good\n"}}, Malformed},
      {"pax-globalsize",
       nullptr,
       {{"before.txt", "before\n"}},
       {{"after-1.txt", AbTarInvalid}, {"after-2.txt", AbTarInvalid}}},
  };
  for (const TCase& C : Cases)
    for (const char* Form : {".tar", ".tar.gz"}) {
      SCOPED_TRACE(std::string(C.Archive) + Form);
      TSandbox Box;
      const TFailures Failures = TarUnzip(Fixture(TarSet, std::string(C.Archive) + Form), Box.Root);
      EXPECT_EQ(Failures.List, C.Refused);
      EXPECT_EQ(Failures.Classes, std::vector<TAbErrorClass>(C.Refused.size(), ecZozazeze));
      const TFiles Want = C.Tree ? TarFilesIn(nv::test::FixtureDir(TarSet) / C.Tree) : C.Files;
      EXPECT_EQ(TarFilesIn(Native(Box.Root)), Want);
    }
}

// A chain of hard links, each naming the one before: however the chain is
// entered, each link's name is looked up once, so a long chain costs what
// as many plain entries cost; every link has the file's bytes. A rename of
// the file since leaves the links without it.
TEST(TarLinks, EachLinkOfAChainIsLookedUpOnce) {
  constexpr Integer Links = 1000;
  auto Name = [](Integer I) { return "l" + std::to_string(I); };
  std::string Image = Bytes(Header(Name(0).c_str(), '0', 5)) + Padded("chain");
  for (Integer I = 1; I <= Links; ++I) Image += Bytes(LinkHeader(Name(I).c_str(), '1', Name(I - 1).c_str()));
  Image += std::string(1024, '\0');

  TSandbox Box;
  WriteText(Box.Path(u"chain.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  Integer LookUps = -1;
  const TFailures Failures = UnzipInto(Box.Path(u"chain.tar"), Box.Path(u"out"), u"*", true, [&](TAbUnZipper* Z) {
    LookUps = dynamic_cast<TAbTarArchive*>(Z->Archive())->LinkLookUps();
  });
  EXPECT_TRUE(Failures.List.empty());
  EXPECT_EQ(LookUps, Links);
  const std::map<std::string, std::string> Out = TarFilesIn(Native(Box.Path(u"out")));
  EXPECT_EQ(Out.size(), size_t(Links + 1));
  for (const auto& [File, Content] : Out) EXPECT_EQ(Content, "chain") << File;

  // From the far end first, to streams.
  TMemTar T(Image);
  TOwned<TMemoryStream> Last(New<TMemoryStream>());
  T.Archive->ExtractToStream(UTF8ToString(Name(Links)), Last.get());
  EXPECT_EQ(std::string(static_cast<const char*>(Last->Memory()), size_t(Last->Size())), "chain");
  EXPECT_EQ(T.Archive->LinkLookUps(), Links);
  for (Integer I = Links - 1; I > 0; --I) {
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    T.Archive->ExtractToStream(UTF8ToString(Name(I)), S.get());
    ASSERT_EQ(S->Size(), 5) << Name(I);
  }
  EXPECT_EQ(T.Archive->LinkLookUps(), Links);

  TFailures Renamed;
  Renamed.Attach(T.Archive.get());
  T.Archive->Move(T.Archive->Items(0), u"renamed");
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  T.Archive->ExtractToStream(u"l7", S.get());
  EXPECT_EQ(Renamed.List, (std::vector<std::pair<std::string, Integer>>{{"l7", AbFileNotFound}}));
  EXPECT_EQ(S->Size(), 0);
}

// An entry refused for what it is makes nothing, not even the folders of
// its name: a symbolic link, a hard link to nothing, a sparse file, records
// that cannot be read, a FIFO of a long name; plain and gzipped.
TEST(TarLinks, RefusedEntriesMakeNoFolders) {
  const std::vector<std::pair<std::string, Integer>> Refused = {{"p1/p2/s", AbTarBadOp},
                                                                {"p3/p4/h", AbFileNotFound},
                                                                {"p5/p6/sparse", AbTarBadOp},
                                                                {"p7/p8/bad", AbTarInvalid},
                                                                {"p9/p10/" + std::string(120, 'f'), AbTarBadOp}};
  for (const char* Archive : {"refused.tar", "refused.tar.gz"}) {
    SCOPED_TRACE(Archive);
    TSandbox Box;
    EXPECT_EQ(TarUnzip(Fixture(TarSet, Archive), Box.Root).List, Refused);
    std::vector<std::string> Made;
    for (const auto& E : std::filesystem::directory_iterator(Native(Box.Root)))
      Made.push_back(E.path().filename().string());
    EXPECT_EQ(Made, std::vector<std::string>{"ok.txt"});
  }
}

// A header that fails its checksum fails its entry alone, through the
// unzipper, plain and compressed: nothing is made of it, not even its
// folders; the reader looks for the next header block by block (past zero
// blocks and blocks that only look like headers) and the intact entries
// after it come out with their bytes. A damaged meta header (a long name,
// PAX records) takes the entry it may have named with it.
TEST(TarDamage, AHeaderThatFailsItsChecksumFailsItsEntryAlone) {
  using TFiles = std::map<std::string, std::string>;
  using TRefused = std::vector<std::pair<std::string, Integer>>;
  const std::string Long1 = "d1/" + std::string(97, 'l'), Long2 = "d2/" + std::string(120, 'm');
  struct TCase {
    const char* Archive;
    TFiles Files;
    TRefused Refused;
  };
  const TCase Cases[] = {
      {"damaged",
       {{"one.txt", FixtureText(TarSet, "damage/one.txt")}, {"three.txt", FixtureText(TarSet, "damage/three.txt")}},
       {{"two.txt", AbTarInvalid}}},
      {"damaged-meta",
       {{"a.txt", "alpha\n"}, {"c.txt", "gamma\n"}, {"z.txt", "omega\n"}},
       {{"././@LongLink", AbTarInvalid},
        {Long1, AbTarInvalid},
        {Long2, AbTarInvalid},
        {"PaxHeaders/x", AbTarInvalid},
        {"d3/stand-in.txt", AbTarInvalid}}},
  };
  for (const TCase& C : Cases)
    for (const char* Form : {".tar", ".tar.gz", ".tar.bz2"}) {
      SCOPED_TRACE(std::string(C.Archive) + Form);
      TSandbox Box;
      const TFailures Failures = TarUnzip(Fixture(TarSet, std::string(C.Archive) + Form), Box.Root);
      EXPECT_EQ(Failures.List, C.Refused);
      EXPECT_EQ(Failures.Classes, std::vector<TAbErrorClass>(C.Refused.size(), ecZozazeze));
      EXPECT_EQ(TarFilesIn(Native(Box.Root)), C.Files);
      EXPECT_EQ(TarFoldersIn(Native(Box.Root)), std::vector<std::string>{});
    }
}

// The damaged archive as the archive object sees it: the walk over the
// stream meets the entries the listing holds, where it holds them; a
// damaged entry has no data, fails extraction to a stream and its test; the
// archive is not written again (what lay between its good headers is not
// known).
TEST(TarDamage, ListingWalkTestsAndSaving) {
  const std::string Image = FixtureText(TarSet, "damaged-meta.tar");
  TMemTar T(Image);
  const std::string Long1 = "d1/" + std::string(97, 'l'), Long2 = "d2/" + std::string(120, 'm');
  EXPECT_EQ(Names(T.Archive.get()), (std::vector<std::string>{"a.txt", "././@LongLink", Long1, Long2, "c.txt",
                                                              "PaxHeaders/x", "d3/stand-in.txt", "z.txt"}));
  struct TState {
    bool HeaderDamaged, MetaLost;
    Integer Headers;
  };
  const TState States[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {true, false, 3},
                           {false, false, 1}, {true, false, 1}, {false, true, 1}, {false, false, 1}};
  ASSERT_EQ(T.Archive->Count(), 8);
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(T.Stream.get()));
  EXPECT_EQ(Walk->GetItemCount(), 8);
  TFailures Failures;
  Failures.Attach(T.Archive.get());
  for (Integer I = 0; I < 8; ++I) {
    const TAbTarItem* Item = T.Archive->Items(I);
    SCOPED_TRACE(UTF8Encode(Item->FileName()));
    EXPECT_EQ(Item->HeaderDamaged(), States[I].HeaderDamaged);
    EXPECT_EQ(Item->MetaLost(), States[I].MetaLost);
    EXPECT_EQ(Item->HeaderCount(), States[I].Headers);
    ASSERT_TRUE(Walk->SeekItem(I + 1));
    EXPECT_EQ(T.Stream->Position(), Item->StreamPosition());
    EXPECT_EQ(Walk->CurrDamaged(), Item->HeaderDamaged());
    EXPECT_EQ(Walk->CurrMetaLost(), Item->MetaLost());
    if (Item->HeaderDamaged()) {
      EXPECT_EQ(Item->DataSize(), 0);
      EXPECT_FALSE(Item->CheckSumGood());
    }
    Failures.List.clear();
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    T.Archive->ExtractToStream(Item->FileName(), Out.get());
    T.Archive->ClearTags();
    T.Archive->TagItems(Item->FileName());
    if (Item->Damaged()) {
      EXPECT_EQ(Out->Size(), 0);
      EXPECT_EQ(Failures.List,
                (std::vector<std::pair<std::string, Integer>>{{UTF8Encode(Item->FileName()), AbTarInvalid}}));
      EXPECT_THROW(T.Archive->TestTaggedItems(), EAbTarInvalid);
    } else {
      EXPECT_EQ(Out->Size(), 6);
      EXPECT_TRUE(Failures.List.empty());
      T.Archive->TestTaggedItems();
    }
  }
  EXPECT_TRUE(T.Archive->ArchiveReadOnly());
  T.Archive->DeleteAt(0);
  EXPECT_THROW(T.Archive->Save(), EAbTarBadOp);
  EXPECT_EQ(T.Bytes(), Image);
  TOwned<TMemoryStream> In(New<TMemoryStream>());
  EXPECT_THROW(T.Archive->AddFromStream(u"new.txt", In.get()), EAbTarBadOp);
}

namespace {
// Counts the bytes read from it, handing out at most Chunk per read.
class TCountedTarStream : public TMemoryStream {
  NV_CLASS(TCountedTarStream, TMemoryStream)
 public:
  Integer Read(void* Buffer, Integer Count) override {
    const Integer Got = inherited::Read(Buffer, std::min(Count, Chunk));
    ReadBytes += Got;
    return Got;
  }
  Integer Chunk = 4096;
  Int64 ReadBytes = 0;
};
}  // namespace

// The search for the next header after a damaged one reads each block once,
// to the stream's end when no header follows, however far that is; detection
// takes a damaged first header for no tar, in compressed files too, while
// damage further on leaves the type as it was.
TEST(TarDamage, TheSearchIsLinearAndAFirstDamagedHeaderIsNoTar) {
  std::string Junk;
  for (Integer I = 0; I < 4000; ++I) {
    TAbTarHeaderRec Block = Header(("junk" + std::to_string(I)).c_str(), '0', 0);
    Block.ChkSum[I % 6] ^= 1;  // a header but for its checksum
    Junk += I % 3 ? Bytes(Block) : std::string(512, '\0');
  }
  TAbTarHeaderRec Damaged = Header("damaged.txt", '0', 5);
  Damaged.Size[10] = '7';
  for (const bool Last : {true, false}) {
    SCOPED_TRACE(Last ? "a header after the damage" : "none");
    const std::string Image = Bytes(Header("first.txt", '0', 5)) + Padded("first") + Bytes(Damaged) + Junk +
                              (Last ? Bytes(Header("last.txt", '0', 4)) + Padded("last") : std::string()) +
                              std::string(1024, '\0');
    TOwned<TCountedTarStream> S(New<TCountedTarStream>());
    S->WriteBuffer(Image.data(), Integer(Image.size()));
    TOwned<TAbTarArchive> A(New<TAbTarArchive>(S.get(), String()));
    S->ReadBytes = 0;
    A->Load();
    EXPECT_EQ(Names(A.get()), Last ? (std::vector<std::string>{"first.txt", "damaged.txt", "last.txt"})
                                   : (std::vector<std::string>{"first.txt", "damaged.txt"}));
    EXPECT_LE(S->ReadBytes, 2 * Int64(Image.size()));
  }

  struct TKind {
    const char* Archive;
    TAbArchiveType Type;
  };
  const TKind Kinds[] = {
      {"damaged.tar", atTar},           {"damaged.tar.gz", atGzippedTar}, {"damaged.tar.bz2", atBzippedTar},
      {"damaged-first.tar", atUnknown}, {"damaged-first.tar.gz", atGzip}, {"damaged-first.tar.bz2", atBzip2}};
  for (const TKind& K : Kinds)
    EXPECT_EQ(AbDetermineArcType(Fixture(TarSet, K.Archive), atUnknown), K.Type) << K.Archive;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  EXPECT_THROW(Z->SetFileName(Fixture(TarSet, "damaged-first.tar")), EAbUnhandledType);
}

// Folders as other writers store them come out as folders, with everything
// inside them, through the unzipper, plain and gzipped: plain entries whose
// names end in '/', dump folders (whose data, the folder's listing, is not
// content) and a volume label, which is not listed and makes nothing. Device
// and FIFO entries come out as empty files; a dump folder of a long name is
// a folder too.
TEST(TarKinds, FoldersAsEveryWriterStoresThem) {
  const auto Tree = nv::test::FixtureDir(TarSet) / "kinds";
  const std::vector<std::string> Folders = {"empty/", "sub/", "sub/deeper/"};
  for (const char* Archive : {"kinds-v7", "kinds-incremental", "kinds-label"})
    for (const char* Form : {".tar", ".tar.gz"}) {
      SCOPED_TRACE(std::string(Archive) + Form);
      TSandbox Box;
      EXPECT_TRUE(TarUnzip(Fixture(TarSet, std::string(Archive) + Form), Box.Root).List.empty());
      EXPECT_EQ(TarFilesIn(Native(Box.Root)), TarFilesIn(Tree));
      EXPECT_EQ(TarFoldersIn(Native(Box.Root)), Folders);
    }

  auto V7 = OpenTar("kinds-v7.tar");
  const TAbTarItem* Sub = V7->Items(V7->FindFile(u"./sub/"));
  EXPECT_TRUE(Sub->IsDirectory());
  EXPECT_EQ(Sub->LinkFlag(), AB_TAR_LF_OLDNORMAL);
  EXPECT_NE(Sub->NativeFileAttributes() & AbFaDirectory, 0);
  auto Dump = OpenTar("kinds-incremental.tar");
  const Integer Top = Dump->FindFile(u"./");
  ASSERT_GE(Top, 0);
  EXPECT_EQ(Dump->Items(Top)->LinkFlag(), AB_TAR_LF_DUMPDIR);
  EXPECT_TRUE(Dump->Items(Top)->IsDirectory());
  EXPECT_GT(Dump->Items(Top)->DataSize(), 0);
  TOwned<TMemoryStream> Listing(New<TMemoryStream>());
  Dump->ExtractToStream(u"./", Listing.get());
  EXPECT_EQ(Listing->Size(), 0);
  // The label is not offered as an unhandled entry, and a save keeps it.
  TMemTar Label(FixtureText(TarSet, "kinds-label.tar"));
  std::vector<TAbProcessType> Asked;
  Label.Archive->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType P, bool&) { Asked.push_back(P); });
  Label.Archive->Load();
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Label.Archive->FindFile(u"a volume label"), -1);
  EXPECT_EQ(Label.Archive->UnlistedEntryCount(), 1);
  Label.Archive->DeleteAt(Label.Archive->FindFile(u"./top.txt"));
  Label.Archive->Save();
  EXPECT_EQ(Label.Bytes().substr(0, 14), "a volume label");
  EXPECT_EQ(TMemTar(Label.Bytes()).Archive->UnlistedEntryCount(), 1);

  const std::string Long = "long/" + std::string(120, 'd') + "/";
  const std::string Image = Bytes(Header("dev/chr", '3', 0)) + Bytes(Header("dev/fifo", '6', 0)) +
                            Bytes(Header("././@LongLink", 'L', Int64(Long.size()) + 1, AB_TAR_MAGIC_GNUOLD)) +
                            Padded(Long + '\0') + Bytes(Header("long/", 'D', 3, AB_TAR_MAGIC_GNUOLD)) +
                            Padded(std::string(3, '\0')) + Bytes(Header("after.txt", '0', 2)) + Padded("ok") +
                            std::string(1024, '\0');
  TSandbox Box;
  WriteText(Box.Path(u"special.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_TRUE(TarUnzip(Box.Path(u"special.tar"), Box.Path(u"out")).List.empty());
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{{"after.txt", "ok"}, {"dev/chr", ""}, {"dev/fifo", ""}}));
  EXPECT_EQ(TarFoldersIn(Native(Box.Path(u"out"))), (std::vector<std::string>{"dev/", "long/", Long}));
}

// Labels keep their places among the entries a save keeps: one before an
// entry that goes comes before the next entry kept, or at the end.
TEST(TarKinds, LabelsKeepTheirPlacesAmongTheEntriesKept) {
  auto Entry = [](const char* Name) { return Bytes(Header(Name, '0', 2)) + Padded("ok"); };
  auto Label = [](const char* Name) { return Bytes(Header(Name, 'V', 0)); };
  const std::string Image = Label("L0") + Entry("a") + Label("L1") + Label("L2") + Entry("b") + Entry("c") +
                            Label("L3") + Entry("d") + Label("L4") + std::string(1024, '\0');
  // The name of each header block of a tar of empty labels and two-byte entries.
  auto Blocks = [](const std::string& Tar) {
    std::vector<std::string> Names;
    for (size_t At = 0; At + 512 <= Tar.size() && Tar[At] != '\0'; At += Tar[At + 156] == 'V' ? 512 : 1024)
      Names.push_back(Tar.substr(At, Tar.find('\0', At) - At));
    return Names;
  };
  struct TCase {
    std::vector<const char16_t*> Deleted;
    std::vector<std::string> Saved;
  };
  const TCase Cases[] = {
      {{}, {"L0", "a", "L1", "L2", "b", "c", "L3", "d", "L4"}},
      {{u"b", u"d"}, {"L0", "a", "L1", "L2", "c", "L3", "L4"}},
      {{u"a", u"c"}, {"L0", "L1", "L2", "b", "L3", "d", "L4"}},
      {{u"b", u"c", u"d"}, {"L0", "a", "L1", "L2", "L3", "L4"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Deleted.size());
    TMemTar T(Image);
    EXPECT_EQ(T.Archive->UnlistedEntryCount(), 5);
    for (const char16_t* Name : C.Deleted) T.Archive->DeleteAt(T.Archive->FindFile(Name));
    // Saved twice: the second save writes them where the first left them.
    for (int Save = 0; Save < 2; ++Save) {
      T.Archive->SetIsDirty(true);
      T.Archive->Save();
      EXPECT_EQ(Blocks(T.Bytes()), C.Saved);
    }
    EXPECT_EQ(TMemTar(T.Bytes()).Archive->Count(), Integer(4 - C.Deleted.size()));
  }
}

namespace {
// A header whose size field holds Field as it stands (12 bytes).
TAbTarHeaderRec SizedHeader(const char* Name, const std::string& Field) {
  TAbTarHeaderRec H = Header(Name, '0', 0);
  std::memcpy(H.Size, Field.data(), 12);
  std::memset(H.ChkSum, ' ', 8);
  std::snprintf(H.ChkSum, sizeof H.ChkSum, "%06o", CalcTarHeaderChkSum(H));
  return H;
}

// A PAX header of an entry's own records.
std::string PaxEntryRecords(const std::string& Records) {
  return Bytes(Header("PaxHeaders/x", 'x', Int64(Records.size()))) + Padded(Records);
}

std::string Base256(UInt64 Value) {
  std::string Field(12, '\0');
  Field[0] = char(0x80);
  for (Integer I = 11; I >= 4; --I, Value >>= 8) Field[size_t(I)] = char(Value & 0xFF);
  return Field;
}

// A gzip member of Data, as any writer makes one.
std::string GzipOf(const std::string& Data) {
  TOwned<TMemoryStream> In(New<TMemoryStream>()), Out(New<TMemoryStream>());
  In->WriteBuffer(Data.data(), Integer(Data.size()));
  In->SetPosition(0);
  const Byte Head[10] = {31, 139, 8, 0, 0, 0, 0, 0, 0, 255};
  Out->WriteBuffer(Head, 10);
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  const LongWord Crc = LongWord(Deflate(In.get(), Out.get(), Helper.get()));
  const LongWord Tail[2] = {Crc, LongWord(Data.size())};
  Out->WriteBuffer(Tail, 8);
  return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
}

const std::string FirstEntry = Bytes(Header("first.txt", '0', 6)) + Padded("first\n");
const std::string LastEntry = Bytes(Header("last.txt", '0', 5)) + Padded("last\n");
const std::string EndBlocks(1024, '\0');
}  // namespace

// An entry whose data would end past the archive's end is where the archive
// was cut: it fails, the entries before it extract and nothing after it is
// read, however large it claims to be (a base-256 size, a PAX size), over a
// source whose seeks past its end fail as a file's do, over a real file, over
// the temporary stream of a gzipped tar and through the walk of the stream
// helper alike.
TEST(TarDamage, EveryWalkEndsAtAnEntryThatRunsPastTheEnd) {
  struct TCase {
    const char* What;
    std::string Middle;
  };
  const TCase Cases[] = {
      {"base-256 size of 2^50", Bytes(SizedHeader("huge.bin", Base256(UInt64(1) << 50))) + std::string(512, 'x')},
      {"base-256 size of 2^62", Bytes(SizedHeader("huge.bin", Base256(UInt64(1) << 62))) + std::string(512, 'x')},
      {"PAX size of 10^15",
       PaxEntryRecords("25 size=1000000000000000\n") + Bytes(Header("huge.bin", '0', 0)) + std::string(1024, 'y')},
      {"octal size past the end", Bytes(Header("huge.bin", '0', 077777777777)) + std::string(512, 'z')},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const std::string Image = FirstEntry + C.Middle + LastEntry + EndBlocks;
    TOwned<TFileLikeSource> S(New<TFileLikeSource>(reinterpret_cast<const Byte*>(Image.data()), Int64(Image.size())));
    TOwned<TAbTarArchive> A(New<TAbTarArchive>(S.get(), String()));
    A->Load();
    ASSERT_EQ(Names(A.get()), (std::vector<std::string>{"first.txt", "huge.bin"}));
    EXPECT_TRUE(A->Items(1)->Cut());
    EXPECT_FALSE(A->Items(0)->Cut());
    TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(S.get()));
    EXPECT_EQ(Walk->GetItemCount(), 2);
    EXPECT_TRUE(Walk->Cut());

    // A file, and the temporary stream a gzipped tar is read from.
    for (const bool Gzipped : {false, true}) {
      TSandbox Box;
      const String Archive = Box.Path(Gzipped ? u"huge.tar.gz" : u"huge.tar");
      WriteText(Archive, Gzipped ? GzipOf(Image) : Image);
      AbCreateDirectory(Box.Path(u"out"));
      const TFailures Failures = TarUnzip(Archive, Box.Path(u"out"));
      EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{"huge.bin", AbTarInvalid}}));
      EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
                (std::map<std::string, std::string>{{"first.txt", "first\n"}}));
    }
  }
}

// A block is a header only when it reads as one: its checksum field is an
// octal number equal to its sum and its size field a size. Random blocks
// never pass; a junk block between entries, a damaged header in front of
// megabytes of random data and a header whose size is no number each fail
// alone, make nothing, and the entries after them extract.
TEST(TarDamage, OnlyBlocksThatReadAsHeadersAreHeaders) {
  struct TField {
    std::string Size;
    bool Passes;
  };
  const TField Sizes[] = {
      {std::string("00000000005\0", 12), true},  {std::string("         5 ", 12), true},
      {std::string(12, '\0'), true},             {Base256(5), true},
      {std::string("XXXXXXXXXXX\0", 12), false}, {std::string("-1\0\0\0\0\0\0\0\0\0\0", 12), false},
      {std::string(12, '\xFF'), false},          {std::string("0000000005x\0", 12), false},
  };
  for (const TField& F : Sizes) EXPECT_EQ(AbTarHeaderPasses(SizedHeader("s", F.Size)), F.Passes) << F.Size;
  // Digits followed by anything but NULs and spaces are no number.
  TAbTarHeaderRec H = Header("x", '0', 0);
  EXPECT_TRUE(AbTarHeaderPasses(H));
  H.ChkSum[7] = 'x';
  EXPECT_FALSE(AbTarHeaderPasses(H));

  std::mt19937_64 Random(1);
  auto RandomBytes = [&](size_t Count) {
    std::string R(Count, '\0');
    for (size_t I = 0; I < Count; I += 8) {
      const UInt64 V = Random();
      std::memcpy(R.data() + I, &V, std::min<size_t>(8, Count - I));
    }
    return R;
  };
  Integer Passed = 0;
  for (Integer I = 0; I < 200000; ++I) {
    TAbTarHeaderRec Block;
    const std::string R = RandomBytes(512);
    std::memcpy(&Block, R.data(), 512);
    Passed += AbTarHeaderPasses(Block);
  }
  EXPECT_EQ(Passed, 0);

  TAbTarHeaderRec Damaged = Header("bad.txt", '0', 5);
  Damaged.Name[0] = 'c';
  struct TCase {
    const char* What;
    std::string Middle;
    const char* Refused;
  };
  std::vector<TCase> Cases = {
      {"a junk block", RandomBytes(512), nullptr},
      {"no number", Bytes(SizedHeader("nosize.txt", std::string("XXXXXXXXXXX\0", 12))) + Padded("payload\n"),
       "nosize.txt"},
      {"minus one", Bytes(SizedHeader("nosize.txt", std::string("-1\0\0\0\0\0\0\0\0\0\0", 12))) + Padded("payload\n"),
       "nosize.txt"},
      {"negative base-256", Bytes(SizedHeader("nosize.txt", std::string(12, '\xFF'))) + Padded("payload\n"),
       "nosize.txt"},
  };
  for (Integer Seed = 0; Seed < 8; ++Seed) Cases.push_back({"damage before noise", Bytes(Damaged) + RandomBytes(2 << 20), "cad.txt"});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const std::string Image = FirstEntry + C.Middle + LastEntry + EndBlocks;
    TSandbox Box;
    WriteText(Box.Path(u"damaged.tar"), Image);
    AbCreateDirectory(Box.Path(u"out"));
    const TFailures Failures = TarUnzip(Box.Path(u"damaged.tar"), Box.Path(u"out"));
    ASSERT_EQ(Failures.List.size(), 1u);
    if (C.Refused) {
      EXPECT_EQ(Failures.List[0].first, C.Refused);
    }
    EXPECT_EQ(Failures.List[0].second, AbTarInvalid);
    EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
              (std::map<std::string, std::string>{{"first.txt", "first\n"}, {"last.txt", "last\n"}}));
  }
}

// A tar cut anywhere, plain or gzipped: every entry complete before the cut
// extracts, and the entry the cut falls in (in its headers, its long name's
// data, its PAX records or its data) fails; a cut between entries is the
// archive's end. Content holding no header at all is no tar.
TEST(TarDamage, ACutArchiveKeepsWhatItHolds) {
  const std::string LongName = "long/" + std::string(120, 'n') + ".txt";
  struct TEntry {
    std::string Name, Content, Bytes;
    size_t Start = 0, End = 0;  // where its first header starts, where its data ends
  };
  std::vector<TEntry> Entries = {
      {"a.txt", std::string(600, 'a'), Bytes(Header("a.txt", '0', 600))},
      {LongName, "ln",
       Bytes(Header("././@LongLink", 'L', Int64(LongName.size()) + 1, AB_TAR_MAGIC_GNUOLD)) + Padded(LongName + '\0') +
           Bytes(Header("long", '0', 2, AB_TAR_MAGIC_GNUOLD))},
      {"pax.txt", "pax", PaxEntryRecords("16 path=pax.txt\n") + Bytes(Header("p", '0', 3))},
      {"c.txt", "c", Bytes(Header("c.txt", '0', 1))}};
  std::string Image;
  for (TEntry& E : Entries) {
    E.Start = Image.size();
    Image += E.Bytes + E.Content;
    E.End = Image.size();
    Image = Padded(Image);
  }
  // A cut inside the first header leaves nothing a type check takes for a tar.
  std::vector<size_t> CutPoints;
  for (size_t At = 512; At < Image.size(); At += 512)
    for (const size_t Into : {size_t(0), size_t(1), size_t(300), size_t(511)}) CutPoints.push_back(At + Into);
  for (const bool Gzipped : {false, true})
    for (const size_t Cut : CutPoints) {
      SCOPED_TRACE((Gzipped ? "gzipped, cut at " : "cut at ") + std::to_string(Cut));
      std::map<std::string, std::string> Files;
      Integer CutEntries = 0;
      for (const TEntry& E : Entries)
        if (E.End <= Cut)
          Files[E.Name] = E.Content;
        else if (E.Start < Cut)
          ++CutEntries;
      TSandbox Box;
      const String Archive = Box.Path(Gzipped ? u"cut.tar.gz" : u"cut.tar");
      WriteText(Archive, Gzipped ? GzipOf(Image.substr(0, Cut)) : Image.substr(0, Cut));
      AbCreateDirectory(Box.Path(u"out"));
      const TFailures Failures = TarUnzip(Archive, Box.Path(u"out"));
      ASSERT_EQ(Integer(Failures.List.size()), CutEntries);
      if (CutEntries) {
        EXPECT_EQ(Failures.List[0].second, AbTarInvalid);
      }
      EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))), Files);
    }

  // Nothing that reads as a header: no tar, as a whole.
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  const std::string Text(3000, 't');
  S->WriteBuffer(Text.data(), Integer(Text.size()));
  TOwned<TAbTarArchive> A(New<TAbTarArchive>(S.get(), String()));
  EXPECT_THROW(A->Load(), EAbTarInvalid);
}

// Entries of kinds no writer here knows ('Z', 'A', a flag byte above 127)
// extract as files with their data, between plain files, plain and
// gzipped, and a hard link to one has its bytes.
TEST(TarKinds, EntriesOfUnknownKindsExtractAsFiles) {
  const std::string Z(700, 'z'), A = "a kind of its own\n", High(1500, 'h');
  const std::string Image = FirstEntry + Bytes(Header("kind-z.bin", 'Z', Int64(Z.size()))) + Padded(Z) +
                            Bytes(Header("kind-a.txt", 'A', Int64(A.size()))) + Padded(A) +
                            Bytes(Header("kind-high.bin", '\xC8', Int64(High.size()))) + Padded(High) +
                            Bytes(LinkHeader("to-z", '1', "kind-z.bin")) + LastEntry + EndBlocks;
  for (const bool Gzipped : {false, true}) {
    SCOPED_TRACE(Gzipped ? "gzipped" : "plain");
    TSandbox Box;
    const String Archive = Box.Path(Gzipped ? u"kinds.tar.gz" : u"kinds.tar");
    WriteText(Archive, Gzipped ? GzipOf(Image) : Image);
    AbCreateDirectory(Box.Path(u"out"));
    EXPECT_TRUE(TarUnzip(Archive, Box.Path(u"out")).List.empty());
    EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
              (std::map<std::string, std::string>{{"first.txt", "first\n"},
                                                  {"kind-z.bin", Z},
                                                  {"kind-a.txt", A},
                                                  {"kind-high.bin", High},
                                                  {"to-z", Z},
                                                  {"last.txt", "last\n"}}));
  }
}

namespace {
// A PAX record of its own length.
std::string PaxRecord(const std::string& Key, const std::string& Value) {
  const std::string Body = " " + Key + "=" + Value + "\n";
  size_t N = Body.size() + 1;
  while (std::to_string(N).size() + Body.size() != N) ++N;
  return std::to_string(N) + Body;
}

// A meta header with its data.
std::string MetaBlocks(const char* Name, AnsiChar Flag, const std::string& Data) {
  const bool Gnu = Flag == 'L' || Flag == 'K';
  return Bytes(Header(Name, Flag, Int64(Data.size()), Gnu ? AB_TAR_MAGIC_GNUOLD : AB_TAR_MAGIC_USTAR)) + Padded(Data);
}

// The stream helper's walk meets every listed entry where the listing has
// it, with its header count, data size, damage and cut; an entry whose
// headers the end cuts is listed, not met.
void ExpectWalkAgrees(TAbTarArchive* A, TStream* S) {
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(S));
  Integer I = 0;
  for (bool Found = Walk->FindFirstItem(); Found; Found = Walk->FindNextItem(), ++I) {
    ASSERT_LT(I, A->Count());
    const TAbTarItem* Item = A->Items(I);
    SCOPED_TRACE(UTF8Encode(Item->FileName()));
    EXPECT_EQ(S->Position(), Item->StreamPosition());
    EXPECT_EQ(Walk->CurrItemPreHdrs(), Item->HeaderCount());
    EXPECT_EQ(Walk->CurrItemSize(), Item->DataSize());
    EXPECT_EQ(Walk->CurrDamaged(), Item->HeaderDamaged());
    EXPECT_EQ(Walk->CurrCut(), Item->Cut());
  }
  const TAbTarItem* Last = A->Count() > 0 ? A->Items(A->Count() - 1) : nullptr;
  EXPECT_EQ(I, A->Count() - (Last && Last->Cut() && Last->HeaderDamaged() ? 1 : 0));
}

// Bytes of a tar laid out as Head, Gap zero bytes, then Tail, none of the
// gap held; counts the bytes read.
class TGappedTar : public TStream {
  NV_CLASS(TGappedTar, TStream)
 public:
  void Create(std::string aHead, Int64 aGap, std::string aTail) {
    inherited::Create();
    FHead = std::move(aHead);
    FGap = aGap;
    FTail = std::move(aTail);
  }
  Integer Read(void* Buffer, Integer Count) override {
    const Integer N = Integer(std::clamp<Int64>(GetSize() - FPos, 0, Count));
    char* P = static_cast<char*>(Buffer);
    for (Integer I = 0; I < N; ++I, ++FPos) {
      const Int64 Tail = FPos - Int64(FHead.size()) - FGap;
      P[I] = FPos < Int64(FHead.size()) ? FHead[size_t(FPos)] : Tail >= 0 ? FTail[size_t(Tail)] : '\0';
    }
    ReadBytes += N;
    return N;
  }
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : GetSize()) + Offset;
    return FPos;
  }
  Int64 GetSize() override { return Int64(FHead.size()) + FGap + Int64(FTail.size()); }
  Int64 ReadBytes = 0;

 private:
  std::string FHead, FTail;
  Int64 FGap = 0;
  Int64 FPos = 0;
};
}  // namespace

// A meta header too large to hold (past AB_TAR_MAX_META_SIZE: a long name
// or link target, PAX records, however many headers make it up) fails the
// entry it belongs to alone, with its reason: where it and its data are
// whole the entries after it extract; a global one fails every entry after
// it. Where it runs past the end it is a cut: the entries before it
// extract and the run fails. The walk agrees with the listing throughout.
TEST(TarDamage, MetaHeadersTooLargeToHoldFailTheirEntryAlone) {
  using TRefused = std::vector<std::pair<std::string, Integer>>;
  const std::string Long(AB_TAR_MAX_META_SIZE, 'n');
  const std::string Comment = PaxRecord("comment", std::string(2 * AB_TAR_MAX_META_SIZE, 'c'));
  const std::string BigPax =
      MetaBlocks("PaxHeaders/big", 'x', PaxRecord("path", "pax-name.txt") + Comment + PaxRecord("size", "7"));
  const std::string Chained = "chained/" + std::string(400, 'c');
  std::string Chain;
  for (Integer I = 0; I < 1100; ++I) Chain += MetaBlocks("././@LongLink", 'L', Chained + '\0');
  struct TCase {
    const char* What;
    std::string Middle;
    TRefused Refused;
    bool Whole;  // the last entry extracts
  };
  const TCase Cases[] = {
      {"a long name of 1 MiB and 1 byte",
       MetaBlocks("././@LongLink", 'L', Long + '\0') + Bytes(Header("name-stand-in.txt", '0', 4, AB_TAR_MAGIC_GNUOLD)) +
           Padded("name"),
       {{"name-stand-in.txt", AbTarBadFileName}},
       true},
      {"a long link target", MetaBlocks("././@LongLink", 'K', Long + '\0') + Bytes(LinkHeader("far", '1', "first.txt")),
       {{"far", AbTarBadLinkName}},
       true},
      {"1,100 chained long names", Chain + Bytes(Header("chain.txt", '0', 5, AB_TAR_MAGIC_GNUOLD)) + Padded("chain"),
       {{Chained, AbTarBadFileName}},
       true},
      // The size record, read through, says where the next entry starts.
      {"2 MiB of PAX records", BigPax + Bytes(Header("pax-stand-in.txt", '0', 0)) + Padded("payload"),
       {{"pax-stand-in.txt", AbTarBadOp}},
       true},
      {"2 MiB of PAX records that do not read",
       MetaBlocks("PaxHeaders/bad", 'x', Comment + "99 path=x\n") + Bytes(Header("bad-records.txt", '0', 7)) +
           Padded("payload"),
       {{"bad-records.txt", AbTarBadOp}},
       true},
      {"2 MiB of global records",
       MetaBlocks("GlobalHead", 'g', Comment) + Bytes(Header("after-1.txt", '0', 2)) + Padded("a1") +
           Bytes(Header("after-2.txt", '0', 2)) + Padded("a2"),
       {{"after-1.txt", AbTarBadOp}, {"after-2.txt", AbTarBadOp}, {"last.txt", AbTarBadOp}},
       false},
      {"a long name claiming 1 GiB past the end",
       Bytes(Header("././@LongLink", 'L', Int64(1) << 30, AB_TAR_MAGIC_GNUOLD)) + Padded(std::string(100, 'n')),
       {{"././@LongLink", AbTarInvalid}},
       false},
      {"PAX records cut", BigPax.substr(0, BigPax.size() / 2), {{"PaxHeaders/big", AbTarInvalid}}, false},
      // Whole, but the archive ends before the entry it leads.
      {"a long name of 1 MiB and 1 byte, then the end", MetaBlocks("././@LongLink", 'L', Long + '\0'),
       {{"././@LongLink", AbTarInvalid}},
       false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const bool Cut = C.Refused.back().second == AbTarInvalid;
    const std::string Image = FirstEntry + C.Middle + (Cut ? std::string() : LastEntry + EndBlocks);
    TMemTar T(Image);
    ExpectWalkAgrees(T.Archive.get(), T.Stream.get());
    EXPECT_TRUE(T.Archive->ArchiveReadOnly()) << "its headers cannot be written back";
    for (const bool Gzipped : {false, true}) {
      // The long name and the cut, gzipped too.
      if (Gzipped && C.Refused.back().second != AbTarBadFileName && !Cut) continue;
      SCOPED_TRACE(Gzipped ? "gzipped" : "plain");
      TSandbox Box;
      const String Archive = Box.Path(Gzipped ? u"meta.tar.gz" : u"meta.tar");
      WriteText(Archive, Gzipped ? GzipOf(Image) : Image);
      AbCreateDirectory(Box.Path(u"out"));
      EXPECT_EQ(TarUnzip(Archive, Box.Path(u"out")).List, C.Refused);
      std::map<std::string, std::string> Files = {{"first.txt", "first\n"}};
      if (C.Whole) Files["last.txt"] = "last\n";
      EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))), Files);
    }
  }
}

// A long name of a gigabyte, there in full, is passed over without being
// read: the listing and the walk read a few blocks, and the entry after it
// extracts.
TEST(TarDamage, AMetaHeaderTooLargeToHoldIsNeverRead) {
  const Int64 Size = (Int64(1) << 30) + 1;
  const std::string Tail = Bytes(Header("after.txt", '0', 6)) + Padded("after\n") + EndBlocks;
  TOwned<TGappedTar> S(New<TGappedTar>(FirstEntry + Bytes(Header("././@LongLink", 'L', Size, AB_TAR_MAGIC_GNUOLD)),
                                       RoundToTarBlock(Size), Bytes(Header("stand-in", '0', 0)) + Tail));
  TOwned<TAbTarArchive> A(New<TAbTarArchive>(S.get(), String()));
  A->Load();
  EXPECT_EQ(Names(A.get()), (std::vector<std::string>{"first.txt", "stand-in", "after.txt"}));
  EXPECT_EQ(A->Items(1)->HeaderCount(), 1 + RoundToTarBlock(Size) / 512 + 1);
  EXPECT_EQ(A->Items(1)->UnheldMeta(), AB_TAR_LF_LONGNAME);
  ExpectWalkAgrees(A.get(), S.get());
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  A->ExtractToStream(u"after.txt", Out.get());
  EXPECT_EQ(std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size())), "after\n");
  EXPECT_LT(S->ReadBytes, Int64(1) << 20);
}

// Of several long-name ('L') or long-link ('K') headers before an entry the
// last gives its name or target, in the listing and in extraction. Saved
// unchanged they stay as they were; a renamed entry keeps one header, so
// that its new name is the one read back, long or short.
TEST(TarHeader, ChainedLongNamesNameByTheLast) {
  auto L = [](AnsiChar Flag, const std::string& Text) { return MetaBlocks("././@LongLink", Flag, Text + '\0'); };
  const std::string Third = "third/" + std::string(110, '3') + ".txt";
  const std::string Image = Bytes(Header("target.txt", '0', 6)) + Padded("bytes\n") + L('L', "first/one.txt") +
                            L('L', "second/two.txt") + L('L', Third) +
                            Bytes(Header("stand-in", '0', 6, AB_TAR_MAGIC_GNUOLD)) + Padded("three\n") +
                            L('K', "wrong.txt") + L('K', "target.txt") + Bytes(LinkHeader("link", '1', "wrong.txt")) +
                            EndBlocks;
  TSandbox Box;
  WriteText(Box.Path(u"chained.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_TRUE(TarUnzip(Box.Path(u"chained.tar"), Box.Path(u"out")).List.empty());
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{{"target.txt", "bytes\n"}, {Third, "three\n"}, {"link", "bytes\n"}}));

  TMemTar T(Image);
  EXPECT_EQ(Names(T.Archive.get()), (std::vector<std::string>{"target.txt", Third, "link"}));
  EXPECT_EQ(T.Archive->Items(2)->LinkName(), u"target.txt");
  T.Archive->SetIsDirty(true);
  T.Archive->Save();
  EXPECT_EQ(T.Bytes(), Image);
  for (const String& Name : {u"renamed/" + String(150, u'r'), String(u"short.txt")}) {
    SCOPED_TRACE(UTF8Encode(Name));
    TMemTar R(Image);
    R.Archive->Move(R.Archive->Items(1), Name);
    R.Archive->Save();
    TMemTar Again(R.Bytes());
    ASSERT_EQ(Again.Archive->Count(), 3);
    EXPECT_EQ(Again.Archive->Items(1)->FileName(), Name);
    EXPECT_EQ(Again.Archive->Items(1)->HeaderCount(), Name.size() > 100 ? 3 : 1);
    EXPECT_TRUE(Again.Archive->Items(1)->CheckSumGood());
  }
}

// A block is no header unless it has a name or the magic, and its checksum
// is written six characters wide at least, as writers write it: a block of
// zeros with a few bytes among it no longer passes on a sum of one or a few
// digits, however those bytes fall. Such a block between two entries is
// damage, and an entry whose headers give it no name fails under a stand-in
// that says so: no failure is reported without a name.
TEST(TarDamage, MostlyZeroBlocksAndNamelessEntries) {
  auto Summed = [](TAbTarHeaderRec H, const char* Format, bool Signed) {
    std::memset(H.ChkSum, ' ', 8);
    Integer Sum = CalcTarHeaderChkSum(H);
    if (Signed)
      for (const Byte B : std::string(reinterpret_cast<const char*>(&H), 512))
        if (B >= 0x80) Sum -= 256;
    std::memset(H.ChkSum, 0, 8);
    std::snprintf(H.ChkSum, 8, Format, unsigned(Sum));
    return H;
  };
  // Zeros, a name and three bytes from 128 up: their signed sum is 5.
  TAbTarHeaderRec Sparse{};
  Sparse.Name[0] = 'n';
  Sparse.Mode[0] = char(128);
  Sparse.DevMajor[0] = char(128);
  Sparse.GrpName[0] = char(151);
  EXPECT_FALSE(AbTarHeaderPasses(Summed(Sparse, "%o", true)));
  EXPECT_TRUE(AbTarHeaderPasses(Summed(Sparse, "%06o", true)));
  // Widths as writers write them, and narrower.
  const TAbTarHeaderRec File = Header("file.txt", '0', 5);
  for (const auto& [Format, Passes] : {std::pair{"%06o", true}, {"%6o", true}, {"%07o", true}, {"%7o ", true},
                                       {"%5o", false}, {" %5o", true}, {"%o", false}})
    EXPECT_EQ(AbTarHeaderPasses(Summed(File, Format, false)), Passes) << Format;
  // No name: only the magic makes it a header.
  TAbTarHeaderRec Nameless = Header("", '0', 0);
  EXPECT_TRUE(AbTarHeaderPasses(Nameless));
  std::memset(&Nameless.Magic, 0, 8);
  EXPECT_FALSE(AbTarHeaderPasses(Summed(Nameless, "%06o", false)));
  // However a few bytes fall among zeros, a sum written narrower than six
  // characters, or one of a block with neither name nor magic, fails.
  std::mt19937 Random(7);
  for (Integer I = 0; I < 2000; ++I) {
    TAbTarHeaderRec B{};
    Byte* P = reinterpret_cast<Byte*>(&B);
    for (Integer K = Integer(Random() % 12) + 1; K > 0; --K) P[Random() % 512] = Byte(Random());
    std::memset(B.ChkSum, 0, 8);
    const bool Signed = I % 2;
    if (B.Name[0] == '\0') {
      EXPECT_FALSE(AbTarHeaderPasses(Summed(B, "%06o", Signed))) << I;
    }
    EXPECT_FALSE(AbTarHeaderPasses(Summed(B, Signed ? "%4o" : "%5o", Signed))) << I;
  }

  // Zeros with two bytes from 128 up and a one-digit sum, as passed before,
  // between two entries; an entry of the magic and no name; one whose long
  // name is empty.
  TAbTarHeaderRec Zeros{};
  Zeros.Mode[0] = char(128);
  Zeros.GrpName[0] = char(133);
  Zeros.ChkSum[0] = '5';
  const std::string Head = FirstEntry + Bytes(Zeros) + LastEntry;
  const std::string Magic = Bytes(Header("", '0', 4)) + Padded("data");
  const std::string Image = Head + Magic + MetaBlocks("././@LongLink", 'L', std::string(1, '\0')) +
                            Bytes(Header("named-by-nothing", '0', 0, AB_TAR_MAGIC_GNUOLD)) + EndBlocks;
  auto At = [](size_t Position) { return "<no name, at byte " + std::to_string(Position) + ">"; };
  TSandbox Box;
  WriteText(Box.Path(u"nameless.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_EQ(TarUnzip(Box.Path(u"nameless.tar"), Box.Path(u"out")).List,
            (std::vector<std::pair<std::string, Integer>>{{At(FirstEntry.size()), AbTarInvalid},
                                                          {At(Head.size()), AbTarInvalid},
                                                          {At(Head.size() + Magic.size()), AbTarInvalid}}));
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{{"first.txt", "first\n"}, {"last.txt", "last\n"}}));
  TMemTar T(Image);
  ExpectWalkAgrees(T.Archive.get(), T.Stream.get());
}

// An entry whose headers give it no name, moved by a save, fails under a
// stand-in that says where it starts now, and is found by it.
TEST(TarDamage, ANamelessEntryMovedByASaveIsCalledByWhereItIsNow) {
  auto At = [](size_t Position) { return "<no name, at byte " + std::to_string(Position) + ">"; };
  TMemTar T(FirstEntry + Bytes(Header("", '0', 4)) + Padded("data") + LastEntry + EndBlocks);
  ASSERT_EQ(Names(T.Archive.get()), (std::vector<std::string>{"first.txt", At(FirstEntry.size()), "last.txt"}));
  T.Archive->DeleteAt(0);
  T.Archive->Save();
  EXPECT_EQ(Names(T.Archive.get()), (std::vector<std::string>{At(0), "last.txt"}));
  EXPECT_EQ(T.Archive->FindFile(UTF8ToString(At(0))), 0);
  EXPECT_EQ(Names(TMemTar(T.Bytes()).Archive.get()), Names(T.Archive.get()));
}

// A hard link names its file as the file system matches names: under
// Windows in any case (the one file extracted there), natively as spelled.
TEST(TarLinks, TargetsSpelledInAnotherCase) {
  const std::string Image = Bytes(Header("dir/Belge.txt", '0', 6)) + Padded("belge\n") +
                            Bytes(LinkHeader("kopya.txt", '1', "DIR/BELGE.TXT")) + EndBlocks;
  TSandbox Box;
  WriteText(Box.Path(u"case.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  const TFailures Failures = TarUnzip(Box.Path(u"case.tar"), Box.Path(u"out"));
  std::map<std::string, std::string> Files = {{"dir/Belge.txt", "belge\n"}};
#ifdef _WIN32
  EXPECT_TRUE(Failures.List.empty());
  Files["kopya.txt"] = "belge\n";
#else
  EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{"kopya.txt", AbFileNotFound}}));
#endif
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))), Files);
}

namespace {
// A GNU sparse file's header whose map goes on in Extension blocks (the
// last one's flag clear), its data after them.
std::string SparseEntry(const char* Name, Integer Extension, const std::string& Data) {
  TAbTarHeaderRec H = Header(Name, 'S', Int64(Data.size()), AB_TAR_MAGIC_GNUOLD);
  H.gnuOld.IsExtended = Extension > 0 ? 1 : 0;
  std::memset(H.ChkSum, ' ', 8);
  std::snprintf(H.ChkSum, sizeof H.ChkSum, "%06o", CalcTarHeaderChkSum(H));
  std::string Out = Bytes(H);
  for (Integer I = 0; I < Extension; ++I) {
    std::string X(512, '\0');
    X[504] = I + 1 < Extension ? 1 : 0;
    Out += X;
  }
  return Out + Padded(Data);
}

using TRefusals = std::vector<std::pair<std::string, Integer>>;

// Middle between the first and the last entry: the walk meets what the
// listing holds, and through the unzipper the entries fail as Refused and
// the folder holds Files besides the first and the last.
void ExpectBetweenTwoEntries(const std::string& Middle, const TRefusals& Refused,
                             std::map<std::string, std::string> Files) {
  const std::string Image = FirstEntry + Middle + LastEntry + EndBlocks;
  TMemTar T(Image);
  ExpectWalkAgrees(T.Archive.get(), T.Stream.get());
  TSandbox Box;
  WriteText(Box.Path(u"between.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_EQ(TarUnzip(Box.Path(u"between.tar"), Box.Path(u"out")).List, Refused);
  Files["first.txt"] = "first\n";
  Files["last.txt"] = "last\n";
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))), Files);
}
}  // namespace

// GNU sparse files whose maps go on in extension blocks after the header,
// as GNU tar writes them in both its formats: the sparse file fails alone,
// and the files after it extract with their bytes through the unzipper,
// plain and gzipped (the sparse file first); the walk meets the entries
// the listing holds, the extension counted among the sparse file's headers,
// and every entry tests good.
TEST(TarSparse, EntriesAfterAGnuSparseFileExtract) {
  const auto AfterFiles = TarFilesIn(nv::test::FixtureDir(TarSet) / "after-sparse");
  struct TCase {
    Integer Regions, Extension;
  };
  for (const TCase C : {TCase{5, 1}, TCase{21, 1}, TCase{1000, 48}})
    for (const char* Format : {"gnu", "oldgnu"}) {
      const std::string Stem = "sparse" + std::to_string(C.Regions) + "-" + Format;
      const std::string Sparse = "regions" + std::to_string(C.Regions) + ".img";
      for (const char* Form : {".tar", ".tar.gz"}) {
        if (!HasFixture(TarSet, Stem + Form)) continue;  // gzipped: the largest, GNU format
        SCOPED_TRACE(Stem + Form);
        TSandbox Box;
        const TFailures Failures = TarUnzip(Fixture(TarSet, Stem + Form), Box.Root);
        EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{Sparse, AbTarBadOp}}));
        EXPECT_EQ(TarFilesIn(Native(Box.Root)), AfterFiles);
      }
      SCOPED_TRACE(Stem);
      TMemTar T(FixtureText(TarSet, Stem + ".tar"));
      EXPECT_EQ(Names(T.Archive.get()), (std::vector<std::string>{Sparse, "one.txt", "two.txt", "three.txt"}));
      EXPECT_EQ(T.Archive->Items(0)->ExtensionBlocks(), C.Extension);
      EXPECT_EQ(T.Archive->Items(0)->HeaderCount(), 1 + C.Extension);
      ExpectWalkAgrees(T.Archive.get(), T.Stream.get());
      T.Archive->TagItems(u"*");
      T.Archive->TestTaggedItems();
    }
}

// The blocks after a sparse header are its extension, never headers, and
// its data is passed over whole, even where every block of it reads as a
// header. Extension blocks the archive's end cuts, at a block or inside
// one, cut the entry like any other, whether it has data or none: it fails,
// the entries before it extract, plain and gzipped, and the walk meets it
// as cut.
TEST(TarSparse, ExtensionBlocksAreNoHeadersAndMayBeCut) {
  std::string Ghosts;
  for (Integer I = 0; I < 3; ++I) Ghosts += Bytes(Header("ghost.txt", '0', 0));
  const std::string Sparse = SparseEntry("sparse.img", 2, Ghosts);
  const std::string Image = FirstEntry + Sparse + LastEntry + EndBlocks;
  EXPECT_EQ(Names(TMemTar(Image).Archive.get()), (std::vector<std::string>{"first.txt", "sparse.img", "last.txt"}));
  ExpectBetweenTwoEntries(Sparse, {{"sparse.img", AbTarBadOp}}, {});
  for (const std::string& Whole : {Image, FirstEntry + SparseEntry("sparse.img", 2, "")})
    for (const size_t Into : {size_t(512), size_t(513), size_t(1024), size_t(1300)})
      for (const bool Gzipped : {false, true}) {
        SCOPED_TRACE((Gzipped ? "gzipped, cut " : "cut ") + std::to_string(Into) + " bytes into the entry" +
                     (Whole == Image ? "" : " of no data"));
        const std::string Cut = Whole.substr(0, FirstEntry.size() + Into);
        TMemTar T(Cut);
        ASSERT_EQ(Names(T.Archive.get()), (std::vector<std::string>{"first.txt", "sparse.img"}));
        EXPECT_TRUE(T.Archive->Items(1)->Cut());
        EXPECT_FALSE(T.Archive->Items(1)->HeaderDamaged());
        ExpectWalkAgrees(T.Archive.get(), T.Stream.get());
        T.Archive->TagItems(u"sparse.img");
        EXPECT_THROW(T.Archive->TestTaggedItems(), EAbTarInvalid);
        TSandbox Box;
        const String Archive = Box.Path(Gzipped ? u"cut.tar.gz" : u"cut.tar");
        WriteText(Archive, Gzipped ? GzipOf(Cut) : Cut);
        AbCreateDirectory(Box.Path(u"out"));
        EXPECT_EQ(TarUnzip(Archive, Box.Path(u"out")).List,
                  (std::vector<std::pair<std::string, Integer>>{{"sparse.img", AbTarInvalid}}));
        EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))), (std::map<std::string, std::string>{{"first.txt", "first\n"}}));
      }
}

// A save writes an unchanged sparse entry back byte for byte, its extension
// blocks with it; renamed, it keeps them and its data, and so does a file
// renamed beside it, whose new long name adds headers: before the save, its
// bytes are still found where they are, and after it GNU tar makes the
// sparse file again from the saved archive.
TEST(TarSparse, SavedWithTheirExtension) {
  for (const char* Format : {"gnu", "oldgnu"}) {
    SCOPED_TRACE(Format);
    const std::string Image = FixtureText(TarSet, std::string("sparse1000-") + Format + ".tar");
    TMemTar T(Image);
    T.Archive->SetIsDirty(true);
    T.Archive->Save();
    // GNU tar pads the archive with zeros to whole records of its own.
    const std::string Saved = T.Bytes();
    ASSERT_LE(Saved.size(), Image.size());
    EXPECT_TRUE(Saved == Image.substr(0, Saved.size()));
    EXPECT_EQ(Image.find_first_not_of('\0', Saved.size()), std::string::npos);

    const String LongSparse = u"long/" + String(150, u's') + u".img", LongOne = String(150, u'o') + u".txt";
    T.Archive->Move(T.Archive->Items(0), LongSparse);
    T.Archive->Move(T.Archive->Items(1), LongOne);
    T.Archive->DeleteAt(2);
    const std::string One = FixtureText(TarSet, "after-sparse/one.txt");
    auto Extracted = [](TAbArchive* A, const String& Name) {
      TOwned<TMemoryStream> Out(New<TMemoryStream>());
      A->ExtractToStream(Name, Out.get());
      return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
    };
    EXPECT_EQ(Extracted(T.Archive.get(), LongOne), One);
    T.Archive->Save();
    TMemTar Again(T.Bytes());
    EXPECT_EQ(Names(Again.Archive.get()), (std::vector<std::string>{UTF8Encode(LongSparse), UTF8Encode(LongOne),
                                                                    "three.txt"}));
    EXPECT_EQ(Again.Archive->Items(0)->ExtensionBlocks(), 48);
    EXPECT_EQ(Again.Archive->Items(0)->HeaderCount(), 2 + 1 + 48);
    EXPECT_EQ(Extracted(Again.Archive.get(), LongOne), One);
    EXPECT_EQ(Extracted(Again.Archive.get(), u"three.txt"), FixtureText(TarSet, "after-sparse/three.txt"));
    ExpectWalkAgrees(Again.Archive.get(), Again.Stream.get());
    TSandbox Box;
    WriteText(Box.Path(u"saved.tar"), T.Bytes());
    EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && mkdir x && tar -xf saved.tar -C x && cmp x/" +
                         UTF8Encode(LongSparse) + " " + ShellPath(Fixture(TarSet, "regions1000.img"))));
  }
}

// Among USTAR entries, an old GNU sparse entry is renamed in its own
// header's layout, not in the archive's: a name that fits keeps the sparse
// map where USTAR's prefix would be, so that its extension and data stay
// its own, and a long one that only a prefix could hold (which no reading
// of that header takes) is refused, leaving the name as it was.
TEST(TarSparse, RenamedAmongUstarEntriesInTheirOwnLayout) {
  std::string Ghosts;
  for (Integer I = 0; I < 2; ++I) Ghosts += Bytes(Header("ghost.txt", '0', 0));
  TMemTar T(FirstEntry + SparseEntry("sparse.img", 2, Ghosts) + LastEntry + EndBlocks);
  ASSERT_EQ(Names(T.Archive.get()), (std::vector<std::string>{"first.txt", "sparse.img", "last.txt"}));
  EXPECT_THROW(T.Archive->Move(T.Archive->Items(1), String(60, u'd') + u"/" + String(60, u's')),
               EAbTarBadFileName);
  EXPECT_EQ(T.Archive->Items(1)->FileName(), u"sparse.img");
  T.Archive->Move(T.Archive->Items(1), u"renamed.img");
  T.Archive->Save();
  TMemTar Again(T.Bytes());
  EXPECT_EQ(Names(Again.Archive.get()), (std::vector<std::string>{"first.txt", "renamed.img", "last.txt"}));
  EXPECT_EQ(Again.Archive->Items(1)->ExtensionBlocks(), 2);
  ExpectWalkAgrees(Again.Archive.get(), Again.Stream.get());
}

// A long name or link target whose size counts no NUL after it, as some
// writers store them, is read whole, up to its size; one with a NUL, up to
// the NUL. A hard link so named takes the bytes of the file it names, not
// those of one whose name lacks the last character.
TEST(TarHeader, LongNamesWhoseSizeCountsNoNul) {
  const std::string Name = "d/" + std::string(120, 'n') + ".txt", Target = "t/" + std::string(120, 't') + ".txt";
  const std::string Decoy = Target.substr(0, Target.size() - 1);
  auto NoNul = [](AnsiChar Flag, const std::string& Text) {
    return Bytes(Header("././@LongLink", Flag, Int64(Text.size()), AB_TAR_MAGIC_GNUOLD)) + Padded(Text);
  };
  auto Named = [](const std::string& N, const char* Data) {
    return Bytes(Header(N.c_str(), '0', Int64(std::strlen(Data)), AB_TAR_MAGIC_GNUOLD)) + Padded(Data);
  };
  const std::string Image = NoNul('L', Name) + Named(Name, "name") + NoNul('L', Target) + Named(Target, "target") +
                            MetaBlocks("././@LongLink", 'L', Decoy + '\0') + Named(Decoy, "decoy") +
                            NoNul('K', Target) + Bytes(LinkHeader("link", '1', Target.c_str())) + EndBlocks;
  TSandbox Box;
  WriteText(Box.Path(u"nonul.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_TRUE(TarUnzip(Box.Path(u"nonul.tar"), Box.Path(u"out")).List.empty());
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{
                {Name, "name"}, {Target, "target"}, {Decoy, "decoy"}, {"link", "target"}}));
}

namespace {
// A PAX record whose length is written Width digits wide, leading zeros
// first.
std::string ZeroPaddedRecord(const std::string& Key, const std::string& Value, size_t Width) {
  const std::string Body = " " + Key + "=" + Value + "\n", Length = std::to_string(Width + Body.size());
  return std::string(Width - Length.size(), '0') + Length + Body;
}

// A comment record of exactly Size bytes (from 30 up, not just past a power
// of ten).
std::string CommentOfSize(size_t Size) {
  std::string R;
  for (size_t N = Size - 30; R.size() < Size; ++N) R = PaxRecord("comment", std::string(N, 'c'));
  EXPECT_EQ(R.size(), Size);
  return R;
}
}  // namespace

// Numbers of PAX records written with any number of leading zeros read
// right, a size as a record's length, whether the header is held or, too
// large to hold, read through for its size: the entry after it is met.
TEST(TarPax, NumbersWithLeadingZeros) {
  const std::string Zeros(30, '0'), Big = CommentOfSize(2 * AB_TAR_MAX_META_SIZE);
  struct TCase {
    const char* What;
    std::string Records;
    std::map<std::string, std::string> Files;  // besides the first and last
    TRefusals Refused;
  };
  const TCase Cases[] = {
      {"a size", PaxRecord("size", Zeros + "6"), {{"sized.bin", "sixsix"}}, {}},
      {"a length", ZeroPaddedRecord("path", "padded.bin", 40) + ZeroPaddedRecord("size", "6", 25),
       {{"padded.bin", "sixsix"}}, {}},
      {"a size read through", Big + PaxRecord("size", Zeros + "6"), {}, {{"sized.bin", AbTarBadOp}}},
      {"a length read through", Big + ZeroPaddedRecord("size", Zeros + "6", 50), {}, {{"sized.bin", AbTarBadOp}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    ExpectBetweenTwoEntries(PaxEntryRecords(C.Records) + Bytes(Header("sized.bin", '0', 0)) + Padded("sixsix"),
                            C.Refused, C.Files);
  }
}

// Meta headers are held while they come, with their data, to the bound and
// one block in all: records of exactly the bound, or a long name after
// records that bring the entry's meta blocks to it, are held and name the
// entry; a byte more is not held, and fails the entry alone.
TEST(TarDamage, MetaHeadersAtTheBoundAreHeld) {
  const size_t Bound = size_t(AB_TAR_MAX_META_SIZE);
  // One block of name, short enough for a path under Windows.
  const std::string Long = "long/" + std::string(120, 'l');
  auto Records = [&](size_t Size) { return PaxRecord("path", "held.txt") + CommentOfSize(Size - 17); };
  struct TCase {
    const char* What;
    std::string Meta;
    std::string Name;  // the entry's name when held
    TRefusals Refused;
  };
  const TCase Cases[] = {
      {"records of the bound", MetaBlocks("PaxHeaders/x", 'x', Records(Bound)), "held.txt", {}},
      {"records a byte past", MetaBlocks("PaxHeaders/x", 'x', Records(Bound + 1)), "", {{"stand-in", AbTarBadOp}}},
      {"records, then a long name, at the bound",
       MetaBlocks("PaxHeaders/x", 'x', CommentOfSize(Bound - 1024)) + MetaBlocks("././@LongLink", 'L', Long + '\0'),
       Long, {}},
      {"records, then a long name, a byte past",
       MetaBlocks("PaxHeaders/x", 'x', CommentOfSize(Bound - 1023)) + MetaBlocks("././@LongLink", 'L', Long + '\0'),
       "", {{"stand-in", AbTarBadFileName}}},
  };
  ASSERT_EQ(Records(Bound).size(), Bound);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    std::map<std::string, std::string> Files;
    if (!C.Name.empty()) Files[C.Name] = "held";
    ExpectBetweenTwoEntries(C.Meta + Bytes(Header("stand-in", '0', 4, AB_TAR_MAGIC_GNUOLD)) + Padded("held"),
                            C.Refused, Files);
  }
}

// A plain entry named as a folder ("dir/") that has data is damaged, as a
// folder header with a size is: it fails as the tar's damage and makes
// nothing, and its data is passed over. (A folder header's size is none:
// the data after it fails as a damaged block.)
TEST(TarKinds, APlainFolderEntryWithDataFails) {
  const std::string Image = FirstEntry + Bytes(Header("plain/", '0', 5)) + Padded("hello") +
                            Bytes(Header("folder/", '5', 5)) + Padded("world") + LastEntry + EndBlocks;
  TSandbox Box;
  WriteText(Box.Path(u"folders.tar"), Image);
  AbCreateDirectory(Box.Path(u"out"));
  EXPECT_EQ(TarUnzip(Box.Path(u"folders.tar"), Box.Path(u"out")).List,
            (std::vector<std::pair<std::string, Integer>>{{"plain/", AbTarInvalid}, {"world", AbTarInvalid}}));
  EXPECT_EQ(TarFilesIn(Native(Box.Path(u"out"))),
            (std::map<std::string, std::string>{{"first.txt", "first\n"}, {"last.txt", "last\n"}}));
  EXPECT_EQ(TarFoldersIn(Native(Box.Path(u"out"))), std::vector<std::string>{"folder/"});
}

// Deleting every entry writes an empty tar (its two end blocks, plain or
// compressed) that tar readers list as empty and this library opens again
// as it opens a tar it saved; content of zeros alone is a tar only where it
// is whole blocks, at least two and at most a record.
TEST(TarArchive, ATarWhoseEntriesAreAllDeletedIsAnEmptyTar) {
  struct {
    const char16_t* File;
    TAbArchiveType Type;
    const char* Unpack;  // gives the tar on stdout
  } const Cases[] = {
      {u"all.tar", atTar, "cat"},
      {u"all.tar.gz", atGzippedTar, "gzip -dc"},
      {u"all.tar.bz2", atBzippedTar, "bzip2 -dc"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(UTF8Encode(C.File));
    TSandbox Box;
    WriteText(Box.Path(u"one.txt"), "one");
    WriteText(Box.Path(u"two.txt"), "two");
    const String Path = Box.Path(C.File);
    {
      TOwned<TAbArchive> A(OpenArchiveOf(Path, C.Type, Word(fmCreate | fmShareDenyWrite)));
      A->SetBaseDirectory(Box.Root);
      A->AddFiles(u"*.txt", 0);
      A->Save();
    }
    {
      TOwned<TAbArchive> A(OpenArchiveOf(Path, C.Type));
      ASSERT_EQ(A->Count(), 2);
      A->DeleteFiles(u"*");
      A->Save();
      EXPECT_EQ(A->Count(), 0);
    }
    const std::string Tar = "F=" + ShellPath(Path) + "; " + C.Unpack + " $F";
    EXPECT_TRUE(HostTool("test \"$(" + Tar + " | wc -c)\" -eq 1024 && test -z \"$(" + Tar + " | tr -d '\\0')\""));
    EXPECT_TRUE(HostTool("test -z \"$(tar -tf " + ShellPath(Path) + ")\""));
    EXPECT_TRUE(HostTool("test -z \"$(bsdtar -tf " + ShellPath(Path) + ")\""));
    EXPECT_TRUE(HostTool("python3 -c 'import sys, tarfile; sys.exit(len(tarfile.open(sys.argv[1]).getnames()))' " +
                         ShellPath(Path)));
    // Opened again here, by its content as by the caller's word.
    EXPECT_EQ(AbDetermineArcType(Path, atUnknown), C.Type);
    {
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Z->SetTarAutoHandle(true);
      Z->SetFileName(Path);
      EXPECT_EQ(Z->ArchiveType(), C.Type);
      EXPECT_EQ(Z->Count(), 0);
    }
    TOwned<TAbArchive> A(OpenArchiveOf(Path, C.Type));
    EXPECT_EQ(A->Count(), 0);
    A->SetBaseDirectory(Box.Root);
    A->AddFiles(u"one.txt", 0);
    A->Save();
    EXPECT_TRUE(HostTool("tar -tf " + ShellPath(Path) + " | grep -qx one.txt"));
  }
  // Zeros alone: whole blocks, two to twenty, from the start.
  for (const size_t Size : {size_t(512), size_t(1000), size_t(1024), size_t(10240), size_t(10752)}) {
    SCOPED_TRACE(Size);
    TMemTar Zeros(std::string(Size, '\0'));
    EXPECT_EQ(Zeros.Archive->Count(), 0);
    Zeros.Stream->SetPosition(0);
    EXPECT_EQ(VerifyTar(Zeros.Stream.get()), Size % 512 == 0 && Size >= 1024 && Size <= 10240 ? atTar : atUnknown);
    EXPECT_EQ(AbDetermineArcType(Zeros.Stream.get()), Size % 512 == 0 && Size >= 1024 && Size <= 10240 ? atTar : atUnknown);
  }
  TMemTar Later(std::string(1024, '\0') + std::string(1, 'x') + std::string(511, '\0'));
  Later.Stream->SetPosition(0);
  EXPECT_EQ(VerifyTar(Later.Stream.get()), atUnknown);
  Later.Stream->SetPosition(512);
  EXPECT_EQ(VerifyTar(Later.Stream.get()), atUnknown);
#ifndef _WIN32
  // A gzip or bzip2 file of zeros past a record holds no tar.
  TSandbox Box;
  WriteText(Box.Path(u"zeros"), std::string(20480, '\0'));
  ASSERT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && gzip -k zeros && bzip2 -k zeros"));
  EXPECT_EQ(AbDetermineArcType(Box.Path(u"zeros.gz"), atUnknown), atGzip);
  EXPECT_EQ(AbDetermineArcType(Box.Path(u"zeros.bz2"), atUnknown), atBzip2);
#endif
}

// A rename to a name the entry's header cannot hold (a V7 header has no
// room for more than 100 bytes, nor for a long-name header) is refused
// before anything changes: the item, the list, the dirty flag and the file.
TEST(TarArchive, ARefusedRenameChangesNothing) {
  for (const auto& [File, Type] : {std::pair{"v7.tar", atTar}, std::pair{"kinds-v7.tar.gz", atGzippedTar}}) {
    SCOPED_TRACE(File);
    TSandbox Box;
    const String Path = Box.Path(UTF8ToString(File));
    WriteText(Path, FixtureText(TarSet, File));
    const std::string Before = ReadText(Path);
    TOwned<TAbArchive> A(OpenArchiveOf(Path, Type));
    ASSERT_EQ(static_cast<TAbTarItem*>(A->Items(0))->ArchiveFormat(), V7_FORMAT);
    const std::vector<std::string> Listed = Names(A.get());
    TAbArchiveItem* Item = A->Items(0);
    const String Name = Item->FileName();
    const String Long = String(150, u'n') + u".txt";
    try {
      A->Move(Item, Long);
      ADD_FAILURE() << "no exception";
    } catch (const EAbTarBadFileName& E) {
      EXPECT_EQ(E.Message(), u"File name too long");
    }
    EXPECT_EQ(Item->FileName(), Name);
    EXPECT_EQ(Item->Action(), aaNone);
    EXPECT_EQ(Names(A.get()), Listed);
    EXPECT_EQ(A->FindFile(Name), 0);
    EXPECT_EQ(A->FindFile(Long), -1);
    EXPECT_FALSE(A->IsDirty());
    A->Save();
    EXPECT_TRUE(ReadText(Path) == Before);
    // A name that fits is taken as before.
    A->Move(Item, u"renamed.txt");
    A->Save();
    A.reset();
    std::vector<std::string> Renamed = Listed;
    Renamed[0] = "renamed.txt";
    EXPECT_EQ(Names(OpenArchiveOf(Path, Type, Word(fmOpenRead | fmShareDenyNone)).get()), Renamed);
  }
}
