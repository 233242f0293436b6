// The virtual-memory stream behaves like a plain memory stream whatever the
// mix of reads, writes, seeks and size changes, also once pages live in the
// swap file; the page limit, the swap file's life and the origin error; which
// page leaves first, the stamps' new start, what a shrink keeps, a failing
// swap file (one that cannot be made names its folder, a refused write its
// file, each with the system's reason), and swap-file calls that grow with
// the pages moved, not faster.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AbExcept.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "AbTarFixtures.h"
#include "AbUnzper.h"
#include "AbVMStrm.h"
#include "Framework.h"

namespace {

using abtest::TSandbox;

std::vector<Byte> ReadAll(TStream* S, Int64 From, Integer Count) {
  std::vector<Byte> Result(size_t(std::max(Count, 0)));
  S->Seek(From, soBeginning);
  Result.resize(size_t(S->Read(Result.data(), Count)));
  return Result;
}

// Random operations on both streams, compared after each step. The region
// spans many more pages than the memory limit allows, so pages go back and
// forth through the swap file, and shrinks cut through swapped pages.
void RunAgainstMemoryStream(TAbVirtualMemoryStream* V, unsigned Seed, Int64 Region, Integer Steps) {
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  std::mt19937 Rng(Seed);
  auto Pick = [&](Int64 Limit) { return Int64(std::uniform_int_distribution<Int64>(0, Limit)(Rng)); };
  std::vector<Byte> Buf, Got, Want;
  for (Integer Step = 0; Step < Steps; ++Step) {
    SCOPED_TRACE(Step);
    const Int64 Size = M->Size();
    switch (Pick(9)) {
      case 0: case 1: case 2: case 3: {  // write somewhere, often past the end
        const Int64 Pos = Pick(std::min(Region, Size + 3 * AB_VMSPageSize));
        const Int64 Longest[] = {40, 3 * AB_VMSPageSize, 16 * AB_VMSPageSize};
        Buf.resize(size_t(Pick(Longest[Pick(2)])));
        uint32_t X = uint32_t(Rng());
        for (Byte& B : Buf) B = Byte((X = X * 1103515245u + 12345u) >> 24);
        M->SetPosition(Pos);
        V->SetPosition(Pos);
        ASSERT_EQ(V->Write(Buf.data(), Integer(Buf.size())), M->Write(Buf.data(), Integer(Buf.size())));
        break;
      }
      case 4: case 5: case 6: {  // read, sometimes across the end
        const Int64 Pos = Pick(Size + 100);
        const Integer Count = Integer(Pick(Pick(3) ? 2 * AB_VMSPageSize + 7 : 16 * AB_VMSPageSize));
        ASSERT_EQ(ReadAll(V, Pos, Count), ReadAll(M.get(), Pos, Count));
        ASSERT_EQ(V->Position(), M->Position());
        break;
      }
      case 7: {  // seek by each origin
        const Int64 Offset = Pick(2 * AB_VMSPageSize) - AB_VMSPageSize;
        const TSeekOrigin Origin = TSeekOrigin(Pick(2));
        ASSERT_EQ(V->Seek(Offset, Origin), M->Seek(Offset, Origin));
        break;
      }
      default: {  // shrink more often than grow
        const Int64 NewSize = Pick(1) ? Pick(Size) : Pick(Region);
        M->SetSize(NewSize);
        V->SetSize(NewSize);
        ASSERT_EQ(V->Position(), M->Position());
        break;
      }
    }
    ASSERT_EQ(V->Size(), M->Size());
    ASSERT_LE(V->ResidentPages(), V->MaxMemToUse() / AB_VMSPageSize);
  }
  ASSERT_EQ(ReadAll(V, 0, Integer(M->Size())), ReadAll(M.get(), 0, Integer(M->Size())));
}

// What the stream asks of its swap file, and failures on request.
struct TSwapCalls {
  Integer Reads = 0, Writes = 0, Seeks = 0;
  Int64 ReadBytes = 0, WrittenBytes = 0;
  std::vector<std::pair<Int64, Integer>> WriteLog;  // (offset, bytes) of each write
  bool FailOpen = false, FailSeeks = false, FailReads = false, FailWrites = false;
  bool FailWritesPartway = false;  // the first half of the bytes lands, then the write fails
};

class TWatchedSwap : public TFileStream {
  NV_CLASS(TWatchedSwap, TFileStream)
 public:
  Integer Read(void* Buffer, Integer Count) override {
    ++Calls->Reads;
    Calls->ReadBytes += Count;
    return Calls->FailReads ? Count / 2 : inherited::Read(Buffer, Count);
  }
  Integer Write(const void* Buffer, Integer Count) override {
    ++Calls->Writes;
    Calls->WrittenBytes += Count;
    Calls->WriteLog.emplace_back(inherited::Seek(0, soCurrent), Count);
    if (Calls->FailWritesPartway) return inherited::Write(Buffer, Count / 2);
    return Calls->FailWrites ? 0 : inherited::Write(Buffer, Count);
  }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    if (Origin == soBeginning) ++Calls->Seeks;
    return Calls->FailSeeks ? -1 : inherited::Seek(Offset, Origin);
  }
  TSwapCalls* Calls = nullptr;
};

// The stream with its swap file watched and its pages in view.
class TWatchedStream : public TAbVirtualMemoryStream {
  NV_CLASS(TWatchedStream, TAbVirtualMemoryStream)
 public:
  using inherited::AllocatedPages;
  using inherited::CachedPageOffset;
  using inherited::IsResident;
  using inherited::LastStamp;
  bool Resident(Integer Page) const { return IsResident(Int64(Page) * AB_VMSPageSize); }
  TSwapCalls Calls;

 protected:
  TStream* CreateSwapStream(const String& FileName) override {
    if (Calls.FailOpen) throw EFCreateError(u"no swap file");
    // Shared, so that the tests can read it beside the stream.
    auto* Swap = New<TWatchedSwap>(FileName, Word(fmOpenReadWrite | fmShareDenyNone));
    Swap->Calls = &Calls;
    return Swap;
  }
};

// A watched stream of a limit of Pages pages, its swap file in Box.
TOwned<TWatchedStream> Watched(const TSandbox& Box, Integer Pages) {
  TOwned<TWatchedStream> V(New<TWatchedStream>());
  V->SetSwapFileDirectory(Box.Root);
  V->SetMaxMemToUse(Int64(Pages) * AB_VMSPageSize);
  return V;
}

// Page I's bytes in the tests below.
std::vector<Byte> PageData(Integer Page, Integer Pages = 1) {
  std::vector<Byte> Data(size_t(Pages) * AB_VMSPageSize);
  for (size_t J = 0; J < Data.size(); ++J) Data[J] = Byte(Page + J / AB_VMSPageSize + J * 7);
  return Data;
}

void WritePages(TStream* S, Integer First, Integer Count) {
  S->SetPosition(Int64(First) * AB_VMSPageSize);
  for (Integer I = First; I < First + Count; ++I) S->WriteBuffer(PageData(I).data(), AB_VMSPageSize);
}

void TouchPage(TStream* S, Integer Page) {
  Byte B;
  S->SetPosition(Int64(Page) * AB_VMSPageSize + 1);
  S->ReadBuffer(&B, 1);
}

std::vector<Integer> ResidentOf(const TWatchedStream* V, Integer Pages) {
  std::vector<Integer> Result;
  for (Integer I = 0; I < Pages; ++I)
    if (V->Resident(I)) Result.push_back(I);
  return Result;
}

// Page I of the swap file as it stands on disk.
std::vector<Byte> SwapPage(const TAbVirtualMemoryStream* V, Integer Page) {
  TOwned<TFileStream> F(New<TFileStream>(V->SwapFileName(), Word(fmOpenRead | fmShareDenyNone)));
  return ReadAll(F.get(), Int64(Page) * AB_VMSPageSize, AB_VMSPageSize);
}

}  // namespace

TEST(VirtualMemoryStream, MatchesAMemoryStreamAcrossTheSwapThreshold) {
  // Eight pages move one at a time; 64 move in runs of four, and reads that
  // go on bring the next swapped pages in with them.
  struct {
    Integer Pages, Region;
  } const Limits[] = {{8, 96}, {64, 300}};
  for (const auto& L : Limits)
    for (unsigned Seed : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(testing::Message() << L.Pages << " pages, seed " << Seed);
      TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
      V->SetMaxMemToUse(L.Pages * AB_VMSPageSize);
      RunAgainstMemoryStream(V.get(), Seed, Int64(L.Region) * AB_VMSPageSize, 3000);
      EXPECT_FALSE(V->SwapFileName().empty());
      EXPECT_LE(V->ResidentPages(), L.Pages);
    }
}

// A swap file whose writes take three bytes a call, with no error, holds
// every byte: a short write is no refusal.
TEST(VirtualMemoryStream, ASwapFileThatTakesAFewBytesACallLosesNothing) {
  TSandbox Box;
  abtest::TWriteFolderSeam Seam(Box.Root, -1, 3);
  TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
  V->SetSwapFileDirectory(Box.Root);
  V->SetMaxMemToUse(8 * AB_VMSPageSize);
  RunAgainstMemoryStream(V.get(), 5, 32 * AB_VMSPageSize, 200);
  EXPECT_FALSE(V->SwapFileName().empty());
  EXPECT_FALSE(V->SwapFailed());
}

TEST(VirtualMemoryStream, TenMegabytesThroughTheDefaultLimit) {
  TSandbox Box;
  String SwapName;
  {
    TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
    V->SetSwapFileDirectory(Box.Root);
    EXPECT_EQ(V->MaxMemToUse(), 8388608);
    std::vector<Byte> Chunk(65536);
    for (Integer I = 0; I < 160; ++I) {
      for (size_t J = 0; J < Chunk.size(); ++J) Chunk[J] = Byte(I * 7 + J * 13 + (J >> 8));
      V->WriteBuffer(Chunk.data(), Integer(Chunk.size()));
    }
    EXPECT_EQ(V->Size(), 10 * 1048576);
    EXPECT_EQ(V->ResidentPages(), AB_VMSMaxPages);
    SwapName = V->SwapFileName();
    EXPECT_EQ(ExtractFilePath(SwapName), IncludeTrailingPathDelimiter(Box.Root));
    EXPECT_EQ(ExtractFileName(SwapName).substr(0, 3), u"VMS");
    V->SetPosition(0);
    for (Integer I = 0; I < 160; ++I) {
      V->ReadBuffer(Chunk.data(), Integer(Chunk.size()));
      size_t Bad = 0;
      while (Bad < Chunk.size() && Chunk[Bad] == Byte(I * 7 + Bad * 13 + (Bad >> 8))) ++Bad;
      ASSERT_EQ(Bad, Chunk.size()) << "chunk " << I;
    }
    EXPECT_TRUE(FileExists(SwapName));
  }
  EXPECT_FALSE(FileExists(SwapName));
}

TEST(VirtualMemoryStream, GapsReadAsZerosAndTheSizeFollowsTheLastWrite) {
  TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
  EXPECT_EQ(V->Seek(100000, soBeginning), 100000);
  const Byte One = 0xA5;
  V->WriteBuffer(&One, 1);
  EXPECT_EQ(V->Size(), 100001);
  std::vector<Byte> Want(100001, 0);
  Want.back() = One;
  EXPECT_EQ(ReadAll(V.get(), 0, 200000), Want);
  EXPECT_TRUE(V->SwapFileName().empty());
}

TEST(VirtualMemoryStream, MemoryLimitInWholePages) {
  struct {
    Int64 Asked, Pages;
  } const Cases[] = {{0, 1}, {1, 1}, {4096, 1}, {5000, 2}, {1 << 20, 256}, {Int64(1) << 40, AB_VMSMaxPages}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Asked);
    TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
    std::vector<Byte> Data(20 * AB_VMSPageSize, 0x5A);
    V->WriteBuffer(Data.data(), Integer(Data.size()));
    V->SetMaxMemToUse(C.Asked);
    EXPECT_EQ(V->MaxMemToUse(), C.Pages * AB_VMSPageSize);
    EXPECT_EQ(V->ResidentPages(), std::min<Int64>(C.Pages, 20));
    // The dropped pages went to the swap file, not away.
    EXPECT_EQ(ReadAll(V.get(), 0, Integer(Data.size())), Data);
  }
}

TEST(VirtualMemoryStream, PageMemoryGrowsWithThePagesHeld) {
  // A small stream takes the room it needs, not its limit's.
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, AB_VMSMaxPages);
  WritePages(V.get(), 0, 3);
  EXPECT_LE(V->AllocatedPages(), 16);
  WritePages(V.get(), 3, 97);
  EXPECT_GE(V->AllocatedPages(), 100);
  EXPECT_LE(V->AllocatedPages(), 200);
  // A lower limit gives the room back; a higher one grows it again as the
  // pages come back from the swap file, several at a time.
  V->SetMaxMemToUse(10 * AB_VMSPageSize);
  EXPECT_EQ(V->AllocatedPages(), 10);
  V->SetMaxMemToUse(64 * AB_VMSPageSize);
  EXPECT_EQ(V->AllocatedPages(), 10);
  EXPECT_EQ(ReadAll(V.get(), 0, 100 * AB_VMSPageSize), PageData(0, 100));
  EXPECT_EQ(V->ResidentPages(), 64);
  EXPECT_EQ(V->AllocatedPages(), 64);
  EXPECT_LT(V->Calls.Reads, 40) << "pages come back in runs";
}

TEST(VirtualMemoryStream, UnknownOriginIsRefused) {
  TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
  try {
    V->Seek(0, TSeekOrigin(3));
    FAIL() << "no exception";
  } catch (const EAbVMSInvalidOrigin& E) {
    EXPECT_EQ(E.Message(), u"VMS: invalid origin 3, should be 0, 1, 2");
    EXPECT_EQ(E.ErrorCode, AbVMSInvalidOrigin);
  }
}

TEST(VirtualMemoryStream, SwapFileGoesToTheSystemFolderWhenItsOwnIsMissing) {
  TSandbox Box;
  TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
  V->SetSwapFileDirectory(Box.Path(u"missing"));
  V->SetMaxMemToUse(1);
  std::vector<Byte> Data(3 * AB_VMSPageSize, 1);
  V->WriteBuffer(Data.data(), Integer(Data.size()));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(ExtractFilePath(V->SwapFileName())),
            ExcludeTrailingPathDelimiter(AbGetTempDirectory()));
}

// The system's temporary folder is Folder while it lives.
class TTempFolderAs {
 public:
  explicit TTempFolderAs(const String& Folder) {
#ifdef _WIN32
    if (const wchar_t* Old = _wgetenv(L"TMP")) {
      FOld = Old;
      FHad = true;
    }
    Put(std::wstring(Folder.begin(), Folder.end()));
#else
    if (const char* Old = std::getenv("TMPDIR")) {
      FOld = Old;
      FHad = true;
    }
    setenv("TMPDIR", abtest::Native(Folder).c_str(), 1);
#endif
  }
  ~TTempFolderAs() {
#ifdef _WIN32
    Put(FHad ? FOld : std::wstring());
#else
    if (FHad)
      setenv("TMPDIR", FOld.c_str(), 1);
    else
      unsetenv("TMPDIR");
#endif
  }
  TTempFolderAs(const TTempFolderAs&) = delete;
  TTempFolderAs& operator=(const TTempFolderAs&) = delete;

 private:
#ifdef _WIN32
  static void Put(const std::wstring& Value) { _wputenv((L"TMP=" + Value).c_str()); }
  std::wstring FOld;
#else
  std::string FOld;
#endif
  bool FHad = false;
};

TEST(VirtualMemoryStream, ASwapFileThatCannotBeMadeNamesTheFolderItWasTriedIn) {
  TSandbox Box;
  // Neither the stream's own folder nor the system's temporary one exists.
  const String Gone = Box.Path(u"gone");
  TTempFolderAs Temp(Gone);
  TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
  V->SetSwapFileDirectory(Box.Path(u"missing"));
  V->SetMaxMemToUse(1);
  const std::vector<Byte> Data(3 * AB_VMSPageSize, 1);
  try {
    V->WriteBuffer(Data.data(), Integer(Data.size()));
    FAIL() << "no exception";
  } catch (const EAbVMSErrorOpenSwap& E) {
    // As the system spells it, and why not.
#ifdef _WIN32
    const Cardinal Reason = 267;  // the system names a missing folder an invalid one here
#else
    const Cardinal Reason = ENOENT;
#endif
    EXPECT_EQ(E.ErrorCode, AbVMSErrorOpenSwap);
    EXPECT_EQ(E.Message(),
              u"VMS: Cannot open swap file \"" + AbOsShownPath(Gone + u"\\") + u"\". " + SysErrorMessage(Reason));
  }
  EXPECT_EQ(V->SwapFileName(), u"");
  EXPECT_FALSE(abtest::Exists(Gone));
}

TEST(VirtualMemoryStream, TheLeastRecentlyUsedPageLeavesFirst) {
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, 4);
  WritePages(V.get(), 0, 4);
  for (Integer Page : {2, 0, 3, 1}) TouchPage(V.get(), Page);
  // Each new page takes the place of the one used longest ago; dirty ones
  // land in the swap file at their own offsets, holes between them.
  WritePages(V.get(), 4, 1);
  EXPECT_EQ(ResidentOf(V.get(), 8), (std::vector<Integer>{0, 1, 3, 4}));
  WritePages(V.get(), 6, 1);
  EXPECT_EQ(ResidentOf(V.get(), 8), (std::vector<Integer>{1, 3, 4, 6}));
  TouchPage(V.get(), 1);
  WritePages(V.get(), 7, 1);
  EXPECT_EQ(ResidentOf(V.get(), 8), (std::vector<Integer>{1, 4, 6, 7}));
  EXPECT_EQ(V->Calls.WriteLog, (std::vector<std::pair<Int64, Integer>>{
                                   {2 * AB_VMSPageSize, AB_VMSPageSize},
                                   {0, AB_VMSPageSize},
                                   {3 * AB_VMSPageSize, AB_VMSPageSize}}));
  EXPECT_EQ(AbFileGetSize(V->SwapFileName()), 4 * AB_VMSPageSize);
  for (Integer Page : {0, 2, 3}) EXPECT_EQ(SwapPage(V.get(), Page), PageData(Page)) << Page;
  EXPECT_EQ(SwapPage(V.get(), 1), std::vector<Byte>(AB_VMSPageSize, 0));
  EXPECT_EQ(V->ResidentPages(), 4);
}

TEST(VirtualMemoryStream, SwapFileMirrorsTheStreamInRuns) {
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, 64);
  WritePages(V.get(), 0, 300);
  EXPECT_EQ(V->ResidentPages(), 64);
  for (Integer Page = 0; Page < 300; ++Page)
    if (!V->Resident(Page)) {
      ASSERT_EQ(SwapPage(V.get(), Page), PageData(Page)) << Page;
    }
  // A dirty page leaves with its dirty neighbours, four pages a write.
  for (const auto& [Offset, Bytes] : V->Calls.WriteLog) EXPECT_EQ(Bytes, 4 * AB_VMSPageSize) << Offset;
  EXPECT_EQ(V->Calls.WrittenBytes, Int64(300 - 64) * AB_VMSPageSize);

  // Written from the end down, the neighbours that go along lie before.
  TOwned<TWatchedStream> W = Watched(Box, 64);
  for (Integer Page = 199; Page >= 0; --Page) WritePages(W.get(), Page, 1);
  ASSERT_FALSE(W->Calls.WriteLog.empty());
  for (const auto& [Offset, Bytes] : W->Calls.WriteLog) EXPECT_EQ(Bytes, 4 * AB_VMSPageSize) << Offset;
  EXPECT_EQ(W->Calls.WriteLog.front().first, 196 * AB_VMSPageSize);
  EXPECT_EQ(ReadAll(W.get(), 0, 200 * AB_VMSPageSize), PageData(0, 200));
}

TEST(VirtualMemoryStream, StampsStartAgainInOffsetOrder) {
  TOwned<TWatchedStream> V(New<TWatchedStream>());
  V->SetMaxMemToUse(4 * AB_VMSPageSize);
  WritePages(V.get(), 0, 4);
  // Used in the order 0, 3, 1 up to the last stamp; page 2 takes stamp 1 and
  // the others 0, so they leave by offset: 0, 1, 3, then 2.
  V->LastStamp() = LastLRUValue - 3;
  for (Integer Page : {0, 3, 1}) TouchPage(V.get(), Page);
  EXPECT_EQ(V->LastStamp(), LastLRUValue);
  TouchPage(V.get(), 2);
  EXPECT_EQ(V->LastStamp(), 1);
  const std::vector<std::vector<Integer>> After = {{1, 2, 3, 4}, {2, 3, 4, 5}, {2, 4, 5, 6}, {4, 5, 6, 7}};
  for (Integer I = 0; I < 4; ++I) {
    WritePages(V.get(), 4 + I, 1);
    EXPECT_EQ(ResidentOf(V.get(), 8), After[size_t(I)]) << "after page " << 4 + I;
  }
  EXPECT_EQ(ReadAll(V.get(), 0, 8 * AB_VMSPageSize), PageData(0, 8));
}

TEST(VirtualMemoryStream, ShrinkingTheSizeKeepsTheFirstPageAndCutsTheSwapFile) {
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, 8);
  WritePages(V.get(), 0, 40);  // 0 to 31 in the swap file, 32 to 39 in memory
  TouchPage(V.get(), 35);
  TouchPage(V.get(), 33);
  const Int64 NewSize = 10 * AB_VMSPageSize + 100;
  V->SetSize(NewSize);
  // Every resident page lies past the end: all go but the first, 32, which
  // is cached; the swap file ends with the page that holds the new end.
  EXPECT_EQ(ResidentOf(V.get(), 40), std::vector<Integer>{32});
  EXPECT_EQ(V->CachedPageOffset(), 32 * AB_VMSPageSize);
  EXPECT_EQ(AbFileGetSize(V->SwapFileName()), 11 * AB_VMSPageSize);
  EXPECT_EQ(V->Size(), NewSize);
  // Grown again, the stream holds zeros past the old end, the tail of page
  // 10 included, which stayed in the swap file.
  V->SetPosition(40 * AB_VMSPageSize);
  const Byte One = 1;
  V->WriteBuffer(&One, 1);
  std::vector<Byte> Want = PageData(0, 11);
  std::fill(Want.begin() + NewSize, Want.end(), Byte(0));
  Want.resize(40 * AB_VMSPageSize + 1, 0);
  Want.back() = One;
  EXPECT_EQ(ReadAll(V.get(), 0, Integer(Want.size())), Want);

  // A page that holds the new end in memory is cut there too.
  TOwned<TWatchedStream> W(New<TWatchedStream>());
  WritePages(W.get(), 0, 3);
  W->SetSize(AB_VMSPageSize + 5);
  EXPECT_EQ(ResidentOf(W.get(), 3), (std::vector<Integer>{0, 1}));
  EXPECT_EQ(W->CachedPageOffset(), 0);
  W->SetSize(3 * AB_VMSPageSize);
  Want = PageData(0, 3);
  std::fill(Want.begin() + AB_VMSPageSize + 5, Want.end(), Byte(0));
  EXPECT_EQ(ReadAll(W.get(), 0, 3 * AB_VMSPageSize), Want);
}

TEST(VirtualMemoryStream, ALowerLimitDropsTheLeastRecentlyUsedPages) {
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, 16);
  WritePages(V.get(), 0, 16);
  for (Integer Page : {7, 3, 12}) TouchPage(V.get(), Page);
  V->SetMaxMemToUse(4 * AB_VMSPageSize);
  EXPECT_EQ(V->MaxMemToUse(), 4 * AB_VMSPageSize);
  EXPECT_EQ(ResidentOf(V.get(), 16), (std::vector<Integer>{3, 7, 12, 15}));
  EXPECT_EQ(V->CachedPageOffset(), 3 * AB_VMSPageSize);
  for (Integer Page = 0; Page < 16; ++Page)
    if (!V->Resident(Page)) {
      EXPECT_EQ(SwapPage(V.get(), Page), PageData(Page)) << Page;
    }
  EXPECT_EQ(ReadAll(V.get(), 0, 16 * AB_VMSPageSize), PageData(0, 16));
}

TEST(VirtualMemoryStream, AFailingSwapFileFailsTheCallAndLosesNothing) {
  struct TCase {
    const char* What;
    bool TSwapCalls::*Fail;
    Integer Code;
    const char16_t* Text;  // before the swap file's name
  } const Cases[] = {
      {"open", &TSwapCalls::FailOpen, AbVMSErrorOpenSwap, u"VMS: Cannot open swap file \""},
      {"write", &TSwapCalls::FailWrites, AbVMSWriteFail, u"VMS: Failed to write 4096 bytes to swap file \""},
      {"write partway", &TSwapCalls::FailWritesPartway, AbVMSWriteFail,
       u"VMS: Failed to write 4096 bytes to swap file \""},
      {"seek", &TSwapCalls::FailSeeks, AbVMSSeekFail, u"VMS: Failed to seek in swap file "},
      {"read", &TSwapCalls::FailReads, AbVMSReadFail, u"VMS: Failed to read 4096 bytes from swap file "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    TOwned<TWatchedStream> V = Watched(Box, 4);
    const bool Reading = C.Fail == &TSwapCalls::FailReads || C.Fail == &TSwapCalls::FailSeeks;
    // Reads and seeks fail on a page that is in the swap file.
    if (Reading) WritePages(V.get(), 0, 8);
    V->Calls.*C.Fail = true;
    try {
      if (Reading)
        TouchPage(V.get(), 1);
      else
        WritePages(V.get(), 0, 8);
      FAIL() << "no exception";
    } catch (const EAbException& E) {
      EXPECT_EQ(E.ErrorCode, C.Code);
      if (C.Fail == &TSwapCalls::FailOpen) {
        // The folder as the system spells it and what the open said; the
        // file made for it is gone.
        EXPECT_EQ(E.Message(), C.Text + AbOsShownPath(IncludeTrailingPathDelimiter(Box.Root)) + u"\". no swap file");
        EXPECT_TRUE(Box.Files().empty());
      } else if (C.Code == AbVMSWriteFail) {
        // As the system spells it; a stream that gives no reason of its own
        // is said to have failed.
        EXPECT_EQ(E.Message(), C.Text + AbOsShownPath(V->SwapFileName()) + u"\". Stream write error");
      } else {
        EXPECT_EQ(E.Message(), C.Text + V->SwapFileName());
        EXPECT_EQ(ExtractFilePath(V->SwapFileName()), IncludeTrailingPathDelimiter(Box.Root));
      }
    }
    EXPECT_LE(V->ResidentPages(), 4);
    if (Reading) {
      EXPECT_FALSE(V->Resident(1)) << "a page that failed to come in is not kept";
    }
    // Once the file works again, every byte written is there.
    V->Calls.*C.Fail = false;
    if (!Reading) {
      EXPECT_EQ(V->Size(), 4 * AB_VMSPageSize) << "the write stopped at the page that could not get room";
      WritePages(V.get(), 4, 4);
    }
    EXPECT_EQ(ReadAll(V.get(), 0, 8 * AB_VMSPageSize), PageData(0, 8));
  }
}

// A swap write refused by a size limit, whole or partway (the room seam on
// both platforms, natively also the process's real file size limit): the
// message names the swap file as the system spells it and the system's
// reason.
TEST(VirtualMemoryStream, ASwapWriteRefusedByASizeLimitNamesTheFileAndTheReason) {
  struct TLimit {
    bool Real;
    Int64 Room;
  };
  std::vector<TLimit> Limits = {{false, AB_VMSPageSize}, {false, AB_VMSPageSize + 1000}};
#ifndef _WIN32
  Limits.push_back({true, AB_VMSPageSize});
  Limits.push_back({true, AB_VMSPageSize + 1000});
#endif
  for (const TLimit& L : Limits) {
    SCOPED_TRACE(testing::Message() << (L.Real ? "size limit " : "room ") << L.Room);
    TSandbox Box;
    TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
    V->SetSwapFileDirectory(Box.Root);
    V->SetMaxMemToUse(1);
    Cardinal Reason = Cardinal(AbOsDiskFull);
    try {
      std::optional<abtest::TWriteFolderSeam> Seam;
#ifndef _WIN32
      std::optional<abtest::TFileSizeLimit> Limit;
      if (L.Real) {
        Limit.emplace(rlim_t(L.Room));
        Reason = EFBIG;
      }
#endif
      if (!L.Real) Seam.emplace(Box.Root, L.Room);
      // Page 0 leaves whole; page 1 finds no room.
      WritePages(V.get(), 0, 3);
      FAIL() << "no exception";
    } catch (const EAbVMSWriteFail& E) {
      EXPECT_EQ(E.ErrorCode, AbVMSWriteFail);
      EXPECT_EQ(E.Message(), u"VMS: Failed to write 4096 bytes to swap file \"" + AbOsShownPath(V->SwapFileName()) +
                                 u"\". " + SysErrorMessage(Reason));
    }
    EXPECT_TRUE(V->SwapFailed());
  }
}

TEST(VirtualMemoryStream, BytesOfAFailedSwapWriteNeverShowInADroppedPage) {
  // Page 8 fails to leave after half of it reached the swap file; the
  // stream is cut below it, then grows past it through the swap file.
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, 4);
  WritePages(V.get(), 8, 4);
  V->Calls.FailWritesPartway = true;
  EXPECT_THROW(WritePages(V.get(), 12, 1), EAbVMSWriteFail);
  V->Calls.FailWritesPartway = false;
  V->SetSize(4 * AB_VMSPageSize);
  WritePages(V.get(), 20, 8);
  ASSERT_FALSE(V->Resident(8));
  std::vector<Byte> Want(28 * AB_VMSPageSize, 0);
  const std::vector<Byte> Tail = PageData(20, 8);
  std::copy(Tail.begin(), Tail.end(), Want.begin() + 20 * AB_VMSPageSize);
  EXPECT_EQ(ReadAll(V.get(), 8 * AB_VMSPageSize, AB_VMSPageSize), std::vector<Byte>(AB_VMSPageSize, 0));
  EXPECT_EQ(ReadAll(V.get(), 0, Integer(Want.size())), Want);
}

TEST(VirtualMemoryStream, SequentialPassesCostSwapCallsInProportion) {
  // 16 MB in 32 KB writes, as the decoders write, with the default limit:
  // every page that leaves is written once, 32 to a call, none read first.
  TSandbox Box;
  TOwned<TWatchedStream> V = Watched(Box, AB_VMSMaxPages);
  constexpr Integer Pages = 4096, Run = 32, Chunk = 8 * AB_VMSPageSize;
  std::vector<Byte> Data(size_t(Pages) * AB_VMSPageSize);
  std::mt19937 Rng(7);
  for (Byte& B : Data) B = Byte(Rng());
  for (size_t At = 0; At < Data.size(); At += Chunk) V->WriteBuffer(Data.data() + At, Chunk);
  EXPECT_EQ(V->Calls.WrittenBytes, Int64(Pages - AB_VMSMaxPages) * AB_VMSPageSize);
  EXPECT_EQ(V->Calls.Writes, (Pages - AB_VMSMaxPages) / Run);
  EXPECT_EQ(V->Calls.Reads, 0);
  EXPECT_LE(V->Calls.Seeks, 1);
  // Written over whole, pages in the swap file are not read back.
  V->SetPosition(0);
  for (size_t At = 0; At < Data.size() / 2; At += Chunk) V->WriteBuffer(Data.data() + At, Chunk);
  EXPECT_EQ(V->Calls.Reads, 0);
  // Read back in order, swapped pages come in 32 to a call.
  const TSwapCalls Before = V->Calls;
  V->SetPosition(0);
  std::vector<Byte> Got(Data.size());
  for (size_t At = 0; At < Got.size(); At += 65536) V->ReadBuffer(Got.data() + At, 65536);
  EXPECT_TRUE(Got == Data);
  const Integer Reads = V->Calls.Reads, Writes = V->Calls.Writes - Before.Writes;
  EXPECT_LE(V->Calls.ReadBytes, Int64(Pages) * AB_VMSPageSize);
  EXPECT_LE(Reads, Pages / Run + 2);
  EXPECT_LE(Writes, Pages / Run + 2);
  EXPECT_LE(V->Calls.Seeks - Before.Seeks, Reads + Writes);
  EXPECT_LE(V->ResidentPages(), AB_VMSMaxPages);
}

TEST(VirtualMemoryStream, ATarGzipLargerThanMemoryThroughTheUnzipper) {
  // The tar inside is paged out; the hard link reads its target back from
  // the start of the stream.
  using namespace abtest;
  TSandbox Box;
  TFailures Failures;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Failures.Attach(Z.get());
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetTarAutoHandle(true);
  Z->SetFileName(Fixture("paged_archives", "paged.tar.gz"));
  Z->SetBaseDirectory(Box.Root);
  Z->ExtractFiles(u"*");
  Z->CloseArchive();
  EXPECT_TRUE(Failures.List.empty());
  const std::string Big = FixtureText("paged_archives", "tree/big.txt");
  ASSERT_EQ(Big.size(), size_t(12) << 20);
  EXPECT_TRUE(ReadText(Box.Path(u"big.txt")) == Big);
  EXPECT_TRUE(ReadText(Box.Path(u"again.txt")) == Big);
  EXPECT_EQ(ReadText(Box.Path(u"small.txt")), FixtureText("paged_archives", "tree/small.txt"));
  EXPECT_EQ(Box.Files(), (std::vector<std::string>{"again.txt", "big.txt", "small.txt"}));
}
