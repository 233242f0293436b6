// The virtual-memory stream behaves like a plain memory stream whatever the
// mix of reads, writes, seeks and size changes, also once pages live in the
// swap file; the page limit, the swap file's life and the origin error.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "AbExcept.h"
#include "AbSandbox.h"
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
        Buf.resize(size_t(Pick(Pick(1) ? 3 * AB_VMSPageSize : 40)));
        for (Byte& B : Buf) B = Byte(Rng());
        M->SetPosition(Pos);
        V->SetPosition(Pos);
        ASSERT_EQ(V->Write(Buf.data(), Integer(Buf.size())), M->Write(Buf.data(), Integer(Buf.size())));
        break;
      }
      case 4: case 5: case 6: {  // read, sometimes across the end
        const Int64 Pos = Pick(Size + 100);
        const Integer Count = Integer(Pick(2 * AB_VMSPageSize + 7));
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
  }
  ASSERT_EQ(ReadAll(V, 0, Integer(M->Size())), ReadAll(M.get(), 0, Integer(M->Size())));
}

}  // namespace

TEST(VirtualMemoryStream, MatchesAMemoryStreamAcrossTheSwapThreshold) {
  for (unsigned Seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(Seed);
    TOwned<TAbVirtualMemoryStream> V(New<TAbVirtualMemoryStream>());
    V->SetMaxMemToUse(8 * AB_VMSPageSize);
    RunAgainstMemoryStream(V.get(), Seed, 96 * AB_VMSPageSize, 3000);
    EXPECT_FALSE(V->SwapFileName().empty());
    EXPECT_LE(V->ResidentPages(), 8);
  }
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
