// The sliding window stream: what it hands to the destination, reading
// back inside the window, and its refusals.
#include <gtest/gtest.h>

#include "AbCodecFixtures.h"
#include "AbSWStm.h"

// A destination that takes only half of each write.
class TSWHalfWriteStream : public TMemoryStream {
  NV_CLASS(TSWHalfWriteStream, TMemoryStream)
 public:
  Integer Write(const void* Buffer, Integer Count) override { return inherited::Write(Buffer, Count / 2); }
};

// A destination that cannot be positioned past its start.
class TSWStuckStream : public TMemoryStream {
  NV_CLASS(TSWStuckStream, TMemoryStream)
 public:
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    return Origin == soBeginning && Offset > 0 ? -1 : inherited::Seek(Offset, Origin);
  }
};

namespace {

std::string Pattern(size_t Size) {
  std::string S(Size, '\0');
  for (size_t I = 0; I < Size; ++I) S[I] = char(I * 131 + I / 8192);
  return S;
}

// Written in uneven pieces; the destination is complete once the window is
// freed.
std::string Through(const std::string& Data) {
  TOwned<TMemoryStream> Dest(New<TMemoryStream>());
  Dest->WriteBuffer("old", 3);  // the window writes from position 0
  auto* Window = New<TabSlidingWindowStream>(Dest.get());
  for (size_t At = 0, Piece = 1; At < Data.size(); At += Piece, Piece = Piece * 3 % 20011)
    Window->WriteBuffer(Data.data() + At, Integer(std::min(Piece, Data.size() - At)));
  Window->Free();
  return abtest::BytesOf(Dest.get());
}

TEST(TabSlidingWindowStream, HandsEverythingOnInOrder) {
  // Shorter than the window, several chunks, exactly on a chunk boundary.
  for (size_t Size : {size_t(100), size_t(5 * 8192 + 77), size_t(6 * 8192)}) {
    const std::string Data = Pattern(Size);
    EXPECT_EQ(Through(Data), Data) << Size;
  }
}

TEST(TabSlidingWindowStream, ReadsBackInsideTheWindow) {
  const std::string Data = Pattern(14 * 8192 + 500);
  TOwned<TMemoryStream> Dest(New<TMemoryStream>());
  TOwned<TabSlidingWindowStream> Window(New<TabSlidingWindowStream>(Dest.get()));
  Window->WriteBuffer(Data.data(), 32768);
  Window->WriteBuffer(Data.data() + 32768, 32768);
  EXPECT_EQ(Window->Write(Data.data() + 65536, 40000), 32768);  // at most 32 KiB per call
  Window->WriteBuffer(Data.data() + 98304, Integer(Data.size()) - 98304);
  EXPECT_EQ(Window->Size(), Int64(Data.size()));

  // The window holds the chunk being filled and the four before it: 14 full
  // chunks written, so it starts at chunk 10.
  const Int64 Oldest = 10 * 8192;
  for (Int64 Pos : {Oldest, Oldest + 8000, Int64(Data.size()) - 20}) {
    std::string Got(300, '\0');
    EXPECT_EQ(Window->Seek(Pos, soBeginning), Pos);
    const Integer N = Window->Read(Got.data(), 300);
    Got.resize(size_t(N));
    EXPECT_EQ(Got, Data.substr(size_t(Pos), 300)) << Pos;
    EXPECT_EQ(Window->Position(), Pos + N);  // reads move on
  }
  EXPECT_EQ(Window->Seek(-10, soEnd), Int64(Data.size()) - 10);
  EXPECT_EQ(Window->Seek(4, soCurrent), Int64(Data.size()) - 6);

  auto Refused = [&](auto&& Fn, const char16_t* Text) {
    try {
      Fn();
      ADD_FAILURE() << "not refused";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Text);
    }
  };
  Refused([&] { Window->Seek(Oldest - 1, soBeginning); }, u"TabSlidingWindowStream.Seek: invalid new position");
  Refused([&] { Window->Seek(1, soEnd); }, u"TabSlidingWindowStream.Seek: invalid new position");
  Refused([&] { Window->Seek(0, TSeekOrigin(3)); }, u"TabSlidingWindowStream.Seek: invalid origin");
  Refused([&] { Window->Write("x", 1); }, u"TabSlidingWindowStream.Write: Not at end of stream");
  Window->Seek(0, soEnd);
  EXPECT_EQ(Window->Write("x", 1), 1);
}

TEST(TabSlidingWindowStream, DestinationFailuresAreErrors) {
  const std::string Data = Pattern(8192 + 100);  // chunks at 0 and 8192
  auto Check = [&](TStream* Dest, const char16_t* Text) {
    auto* Window = New<TabSlidingWindowStream>(Dest);
    Window->WriteBuffer(Data.data(), Integer(Data.size()));
    try {
      Window->Free();  // the flush meets the failure
      ADD_FAILURE() << "not refused";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Text);
    }
  };
  Check(TOwned<TStream>(New<TSWHalfWriteStream>()).get(), u"TabSlidingWindowStream.bsWriteChunk: write failed");
  Check(TOwned<TStream>(New<TSWStuckStream>()).get(), u"TabSlidingWindowStream.bsWriteChunk: seek failed");
}

}  // namespace
