// Streams: short transfers, how a memory stream grows, 64-bit positions,
// copying, file errors.
#include "Framework.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// A request the heap cannot meet gives null, as it does without the
// sanitizer, so that the streams' refusal of it is what runs.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

String TempName(const char* Tag) {
  static const UInt64 Run = std::random_device{}();
  return GetTempDir() + u"fwcore_" + UIntToStr(Run) + u"_" + UTF8ToString(Tag);
}

TEST(TMemoryStream, ReadWriteSeekAndShortReads) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer("hello", 5);
  EXPECT_EQ(S->Size(), 5);
  EXPECT_EQ(S->Seek(-2, soEnd), 3);
  char Buf[8] = {};
  EXPECT_EQ(S->Read(Buf, 8), 2);
  EXPECT_EQ(std::string(Buf, 2), "lo");
  S->SetPosition(1);
  try {
    S->ReadBuffer(Buf, 5);
    FAIL();
  } catch (EReadError& E) {
    EXPECT_EQ(E.Message(), u"Stream read error");
  }
  // Writing past the end leaves zeros in the gap.
  S->SetPosition(8);
  S->WriteBuffer("x", 1);
  EXPECT_EQ(S->Size(), 9);
  EXPECT_EQ(static_cast<const char*>(S->Memory())[6], 0);
  S->SetSize(2);
  EXPECT_EQ(S->Position(), 2);
  S->Clear();
  EXPECT_EQ(S->Size(), 0);
  EXPECT_EQ(S->Read(Buf, 1), 0);
}

TEST(TMemoryStream, TakesBytesWrittenIntoItsCapacityAsWritten) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer("abc", 3);
  S->SetCapacity(64);
  const Int64 Capacity = S->Capacity();
  Byte* const Mem = static_cast<Byte*>(S->Memory());
  // Appended in place: nothing cleared, the capacity kept.
  std::memcpy(Mem + 3, "defg", 4);
  S->TakeWritten(4);
  EXPECT_EQ(S->Size(), 7);
  EXPECT_EQ(S->Position(), 7);
  EXPECT_EQ(std::string(static_cast<const char*>(S->Memory()), 7), "abcdefg");
  EXPECT_EQ(S->Capacity(), Capacity);
  // Over counted bytes, as Write would: the size grows only past the end.
  S->SetPosition(5);
  std::memcpy(Mem + 5, "XYZ", 3);
  S->TakeWritten(3);
  EXPECT_EQ(S->Size(), 8);
  EXPECT_EQ(std::string(static_cast<const char*>(S->Memory()), 8), "abcdeXYZ");
  // Past the end the gap reads as zeros, the taken bytes as written.
  S->SetPosition(10);
  std::memset(Mem + 8, 0x55, 2);
  Mem[10] = 'q';
  S->TakeWritten(1);
  EXPECT_EQ(S->Size(), 11);
  EXPECT_EQ(Mem[8], 0);
  EXPECT_EQ(Mem[9], 0);
  EXPECT_EQ(Mem[10], 'q');
  S->TakeWritten(0);
  EXPECT_EQ(S->Size(), 11);
  // Bytes beyond the capacity cannot have been written there.
  try {
    S->TakeWritten(Integer(Capacity - 10));
    FAIL();
  } catch (EWriteError& E) {
    EXPECT_EQ(E.Message(), u"Stream write error");
  }
  EXPECT_EQ(S->Size(), 11);
  EXPECT_EQ(S->Position(), 11);
  S->TakeWritten(Integer(Capacity - 11));
  EXPECT_EQ(S->Size(), Capacity);
  S->SetPosition(-1);
  EXPECT_THROW(S->TakeWritten(1), EWriteError);
}

// Counts the growths and what a heap that copies the whole block at each
// one (the Windows heap does) would copy.
class TGrowthCountingStream : public TMemoryStream {
  NV_CLASS(TGrowthCountingStream, TMemoryStream)
 public:
  Integer Growths = 0;
  Int64 Copied = 0;

 protected:
  void* Realloc(Int64& NewCapacity) override {
    if (NewCapacity > Capacity()) {
      ++Growths;
      Copied += Capacity();
    }
    return inherited::Realloc(NewCapacity);
  }
};

TEST(TMemoryStream, SmallWritesCopyEachByteABoundedNumberOfTimes) {
  // Sixteen times the bytes cost a few growths more, not sixteen times as many.
  const Int64 Lengths[] = {Int64(1) << 18, Int64(1) << 22};
  Integer Growths[2] = {};
  for (size_t I = 0; I < 2; ++I) {
    TOwned<TGrowthCountingStream> S(New<TGrowthCountingStream>());
    Byte Piece[61];
    Int64 Written = 0;
    while (Written < Lengths[I]) {
      for (size_t K = 0; K < sizeof Piece; ++K) Piece[K] = Byte((Written + Int64(K)) % 251);
      S->WriteBuffer(Piece, Integer(sizeof Piece));
      Written += Int64(sizeof Piece);
    }
    ASSERT_EQ(S->Size(), Written);
    const Byte* Mem = static_cast<const Byte*>(S->Memory());
    Int64 Wrong = 0;
    for (Int64 J = 0; J < Written; ++J) Wrong += Mem[J] != Byte(J % 251);
    EXPECT_EQ(Wrong, 0);
    EXPECT_LE(S->Copied, 3 * Written) << Written;
    Growths[I] = S->Growths;
  }
  EXPECT_LE(Growths[1] - Growths[0], 8) << Growths[0] << " growths, then " << Growths[1];
}

TEST(TMemoryStream, ALargeBlockGrowsAndShrinksWhereItLies) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  std::vector<Byte> Piece(65536);
  auto FillTo = [&](Int64 End) {
    while (S->Size() < End) {
      for (size_t K = 0; K < Piece.size(); ++K) Piece[K] = Byte((S->Size() + Int64(K)) % 253);
      S->WriteBuffer(Piece.data(), Integer(Piece.size()));
    }
  };
  auto Wrong = [&] {
    const Byte* Mem = static_cast<const Byte*>(S->Memory());
    Int64 N = 0;
    for (Int64 J = 0; J < S->Size(); ++J) N += Mem[J] != Byte(J % 253);
    return N;
  };
  // Under Windows, past a MiB, the block is not moved, so its pages are
  // never copied to fresh ones; natively the heap moves them as it likes.
#ifdef _WIN32
  const bool Stays = true;
#else
  const bool Stays = false;
#endif
  FillTo(Int64(2) << 20);
  const void* const Block = S->Memory();
  FillTo(Int64(20) << 20);
  if (Stays) {
    EXPECT_EQ(S->Memory(), Block);
  }
  EXPECT_EQ(Wrong(), 0);
  // Cut to a size that ends inside a page: the page keeps its bytes.
  const Int64 Cut = (Int64(3) << 20) + 100;
  S->SetSize(Cut);
  S->SetCapacity(Cut);
  if (Stays) {
    EXPECT_EQ(S->Memory(), Block);
  }
  EXPECT_EQ(S->Capacity(), Cut);
  EXPECT_EQ(Wrong(), 0);
  // Grown again over what the cut gave back.
  FillTo(Int64(12) << 20);
  if (Stays) {
    EXPECT_EQ(S->Memory(), Block);
  }
  EXPECT_EQ(Wrong(), 0);
  S->Clear();
  EXPECT_EQ(S->Memory(), nullptr);
  EXPECT_EQ(S->Capacity(), 0);
}

TEST(TMemoryStream, AnExplicitCapacityOrSizeKeepsItsRounding) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  // Asked for, the capacity is rounded up to 8 KiB and no further.
  S->SetCapacity(100);
  EXPECT_EQ(S->Capacity(), 8192);
  S->SetCapacity(8193);
  EXPECT_EQ(S->Capacity(), 16384);
  S->SetSize(20000);
  EXPECT_EQ(S->Size(), 20000);
  EXPECT_EQ(S->Capacity(), 24576);
  EXPECT_EQ(static_cast<const Byte*>(S->Memory())[19999], 0);
  S->SetPosition(20000);
  S->SetSize(5);
  EXPECT_EQ(S->Capacity(), 8192);
  EXPECT_EQ(S->Position(), 5);
  // A write past it grows it by half, or to what the write needs where
  // that is more, rounded the same way.
  S->SetSize(65536);
  S->Seek(0, soEnd);
  S->WriteBuffer("x", 1);
  EXPECT_EQ(S->Size(), 65537);
  EXPECT_EQ(S->Capacity(), 98304);
  std::vector<Byte> Bytes(100000, 7);
  S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
  EXPECT_EQ(S->Capacity(), 172032);
  // The size is kept exactly where it is asked for.
  S->SetCapacity(S->Size());
  EXPECT_EQ(S->Capacity(), 165537);
}

// What a stream holds, to show that a refused request changed nothing.
struct TMemoryState {
  Int64 Size, Position, Capacity;
  std::vector<Byte> Bytes;
};

TMemoryState StateOf(TMemoryStream* S) {
  const Byte* Mem = static_cast<const Byte*>(S->Memory());
  return {S->Size(), S->Position(), S->Capacity(), std::vector<Byte>(Mem, Mem + S->Size())};
}

void ExpectState(TMemoryStream* S, const TMemoryState& Was, const char* What, Int64 Request) {
  const TMemoryState Now = StateOf(S);
  EXPECT_EQ(Now.Size, Was.Size) << What << ' ' << Request;
  EXPECT_EQ(Now.Position, Was.Position) << What << ' ' << Request;
  EXPECT_EQ(Now.Capacity, Was.Capacity) << What << ' ' << Request;
  EXPECT_TRUE(Now.Bytes == Was.Bytes) << What << ' ' << Request;
}

// Runs F, which must raise EStreamError with Message.
template <typename F>
void ExpectStreamError(F Call, const char16_t* Message, const char* What, Int64 Request) {
  try {
    Call();
    ADD_FAILURE() << What << ' ' << Request << " was taken";
  } catch (const EStreamError& E) {
    EXPECT_EQ(E.Message(), Message) << What << ' ' << Request;
  }
}

TEST(TMemoryStream, SizesAndPositionsNoBlockHoldsAreRefusedWithTheBytesKept) {
  // Those within 8 KiB of the largest Int64 once rounded past it.
  const Int64 Requests[] = {INT64_MAX,         INT64_MAX - 1, INT64_MAX - 8191 /* 2^63 - 8192 */,
                            INT64_MAX - 8192,  Int64(1) << 62, Int64(1) << 40};
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  std::vector<Byte> Bytes(20000);
  for (size_t I = 0; I < Bytes.size(); ++I) Bytes[I] = Byte(I * 7 % 251);
  S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
  S->SetPosition(1234);
  const TMemoryState Was = StateOf(S.get());
  const Byte Piece[16] = {1, 2, 3};
  for (const Int64 R : Requests) {
    ExpectStreamError([&] { S->SetSize(R); }, SMemoryStreamError, "SetSize", R);
    ExpectState(S.get(), Was, "SetSize", R);
    ExpectStreamError([&] { S->SetCapacity(R); }, SMemoryStreamError, "SetCapacity", R);
    ExpectState(S.get(), Was, "SetCapacity", R);
  }
  // Writes there, one that would end just past the largest Int64 and one
  // that would end on it.
  std::vector<Int64> Positions(std::begin(Requests), std::end(Requests));
  Positions.insert(Positions.end(), {INT64_MAX - 15, INT64_MAX - 16});
  for (const Int64 At : Positions) {
    EXPECT_EQ(S->Seek(At, soBeginning), At);
    ExpectStreamError([&] { S->Write(Piece, Integer(sizeof Piece)); }, SMemoryStreamError, "Write at", At);
    ExpectStreamError([&] { S->WriteBuffer(Piece, Integer(sizeof Piece)); }, SMemoryStreamError, "WriteBuffer at", At);
    EXPECT_EQ(S->Position(), At);
    S->SetPosition(Was.Position);
    ExpectState(S.get(), Was, "Write at", At);
  }
  // Still whole and in use.
  S->Seek(0, soEnd);
  S->WriteBuffer(Piece, 3);
  EXPECT_EQ(S->Size(), Was.Size + 3);
  EXPECT_EQ(std::memcmp(S->Memory(), Bytes.data(), Bytes.size()), 0);
}

TEST(TMemoryStream, SeeksAndTransfersThatPassTheLargestInt64) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer("abcdef", 6);
  // Positions past the end or below the start are kept; a sum no Int64
  // holds is refused and the position kept.
  EXPECT_EQ(S->Seek(INT64_MAX, soBeginning), INT64_MAX);
  const struct {
    Int64 Start, Offset;
    TSeekOrigin Origin;
  } Overflows[] = {
      {INT64_MAX, 1, soCurrent},         {INT64_MAX - 5, INT64_MAX, soCurrent}, {INT64_MIN, -1, soCurrent},
      {-2, INT64_MIN, soCurrent},        {3, INT64_MAX - 5, soEnd},             {3, INT64_MAX, soEnd},
  };
  for (const auto& O : Overflows) {
    S->Seek(O.Start, soBeginning);
    ExpectStreamError([&] { S->Seek(O.Offset, O.Origin); }, SInvalidStreamOperation, "Seek", O.Offset);
    EXPECT_EQ(S->Position(), O.Start) << O.Offset;
  }
  EXPECT_EQ(S->Seek(INT64_MAX - 6, soEnd), INT64_MAX);
  EXPECT_EQ(S->Seek(INT64_MIN, soCurrent), -1);
  EXPECT_EQ(S->Seek(INT64_MIN, soBeginning), INT64_MIN);
  // Reads from there give nothing and leave the position.
  char Buf[8] = {};
  for (const Int64 At : {INT64_MIN, Int64(-1), Int64(6), INT64_MAX - 1, INT64_MAX}) {
    S->SetPosition(At);
    EXPECT_EQ(S->Read(Buf, Integer(sizeof Buf)), 0) << At;
    EXPECT_EQ(S->Position(), At);
  }
  S->SetPosition(4);
  EXPECT_EQ(S->Read(Buf, INT32_MAX), 2);
  EXPECT_EQ(std::string(Buf, 2), "ef");
  EXPECT_EQ(S->Size(), 6);
  EXPECT_EQ(S->Position(), 6);
}

TEST(TMemoryStream, ACapacityBelowTheSizeTakesTheSizeDown) {
  // Small blocks from the heap, and one past a MiB (in reserved address
  // space under Windows).
  for (const Int64 Length : {Int64(20000), Int64(3) << 20}) {
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    std::vector<Byte> Bytes(static_cast<size_t>(Length));
    for (size_t I = 0; I < Bytes.size(); ++I) Bytes[I] = Byte(I % 241);
    S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
    S->SetPosition(Length - 10);
    S->SetCapacity(8192);
    EXPECT_EQ(S->Capacity(), 8192);
    EXPECT_EQ(S->Size(), 8192);
    EXPECT_EQ(S->Position(), 8192);
    // Reads stop at the block's end.
    std::vector<Byte> Back(Bytes.size());
    EXPECT_EQ(S->Read(Back.data(), Integer(Back.size())), 0);
    S->SetPosition(0);
    EXPECT_EQ(S->Read(Back.data(), Integer(Back.size())), 8192);
    EXPECT_EQ(std::memcmp(Back.data(), Bytes.data(), 8192), 0);
    // Cut to what was asked, not to the rounded block; a position inside
    // stays.
    S->SetPosition(50);
    S->SetCapacity(100);
    EXPECT_EQ(S->Size(), 100);
    EXPECT_EQ(S->Position(), 50);
    EXPECT_GE(S->Capacity(), 100);
    S->SetPosition(0);
    EXPECT_EQ(S->Read(Back.data(), Integer(Back.size())), 100);
    // Grown again, the bytes past the cut read as zeros.
    S->SetSize(300);
    EXPECT_EQ(std::memcmp(S->Memory(), Bytes.data(), 100), 0);
    EXPECT_EQ(static_cast<const Byte*>(S->Memory())[150], 0);
    // A capacity at or above the size leaves it and a position past it.
    S->SetPosition(5000);
    S->SetCapacity(300);
    EXPECT_EQ(S->Size(), 300);
    EXPECT_EQ(S->Position(), 5000);
    S->SetCapacity(0);
    EXPECT_EQ(S->Size(), 0);
    EXPECT_EQ(S->Position(), 0);
    EXPECT_EQ(S->Memory(), nullptr);
    EXPECT_EQ(S->Read(Back.data(), 1), 0);
  }
}

TEST(TStream, CopyFromWithZeroCopiesTheWholeSource) {
  TOwned<TStringStream> Src(New<TStringStream>(u"abcdef"));
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  Src->SetPosition(4);
  EXPECT_EQ(Dst->CopyFrom(Src.get(), 0), 6);
  EXPECT_EQ(Dst->Size(), 6);
  Src->SetPosition(3);
  EXPECT_EQ(Dst->CopyFrom(Src.get(), 2), 2);
  EXPECT_THROW(Dst->CopyFrom(Src.get(), 5), EReadError);  // only one byte left
}

TEST(TStream, ReadOnlyMemoryRefusesWrites) {
  static const Byte Data[] = {1, 2, 3};
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(Data, Int64(3)));
  EXPECT_EQ(S->Memory(), static_cast<const void*>(Data));  // no copy
  EXPECT_EQ(S->Write("x", 1), 0);
  try {
    S->WriteBuffer("x", 1);
    FAIL();
  } catch (EWriteError& E) {
    EXPECT_EQ(E.Message(), u"Stream write error");
  }
  TOwned<TBytesStream> B(New<TBytesStream>(TBytes{9, 8}));
  B->SetPosition(2);
  B->WriteBuffer("\x07", 1);
  EXPECT_EQ(B->Bytes(), (TBytes{9, 8, 7}));
  TOwned<TStringStream> T(New<TStringStream>(u"\u00e7a"));
  EXPECT_EQ(T->Size(), 3);
  EXPECT_EQ(T->DataString(), u"\u00e7a");
}

TEST(TFileStream, SixtyFourBitPositionsAndSizes) {
  String Name = TempName("big");
  {
    TOwned<TFileStream> F(New<TFileStream>(Name, fmCreate));
    const Int64 Far = Int64(5) << 30;  // past 4 GiB: a sparse file
    EXPECT_EQ(F->Seek(Far, soBeginning), Far);
    F->WriteBuffer("z", 1);
    EXPECT_EQ(F->Size(), Far + 1);
    EXPECT_EQ(F->Seek(-1, soCurrent), Far);
    char C = 0;
    F->ReadBuffer(&C, 1);
    EXPECT_EQ(C, 'z');
    F->SetSize(10);
    EXPECT_EQ(F->Size(), 10);
  }
  {
    TOwned<TFileStream> F(New<TFileStream>(Name, Word(fmOpenRead | fmShareDenyNone)));
    EXPECT_EQ(F->Size(), 10);
    EXPECT_EQ(F->Write("a", 1), 0);  // opened read-only
  }
  EXPECT_TRUE(RemoveFile(Name));
}

TEST(TFileStream, FailuresNameTheFile) {
  String Missing = TempName("missing") + u"\\nothing.bin";
  try {
    New<TFileStream>(Missing, fmOpenRead);
    FAIL();
  } catch (EFOpenError& E) {
    EXPECT_EQ(Pos(u"Cannot open file \"" + Missing + u"\". ", E.Message()), 1);
  }
  EXPECT_THROW(New<TFileStream>(Missing, fmCreate), EFCreateError);
  // Neither is a form-reading error.
  try {
    New<TFileStream>(Missing, fmOpenRead);
  } catch (EFilerError&) {
    FAIL();
  } catch (EStreamError&) {
  }
}

TEST(Files, DirectoriesAndRoundTrip) {
  String Dir = TempName("dir") + u"\\a\\b";
  EXPECT_TRUE(ForceDirectories(Dir));
  EXPECT_TRUE(DirectoryExists(Dir));
  String File = Dir + u"\\f.txt";
  TOwned<TStringList> L(New<TStringList>());
  L->Add(u"\u00e7");
  L->SaveToFile(File);
  EXPECT_TRUE(FileExists(File));
  EXPECT_EQ(FileSizeByName(File), 4);
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  M->LoadFromFile(File);
  EXPECT_EQ(M->Size(), 4);
  EXPECT_TRUE(RemoveFile(File));
  EXPECT_TRUE(RemoveDir(Dir));
  EXPECT_TRUE(RemoveDir(ExtractFileDir(Dir)));
  EXPECT_TRUE(RemoveDir(ExtractFileDir(ExtractFileDir(Dir))));
}

}  // namespace
