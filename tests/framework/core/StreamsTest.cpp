// Streams: short transfers, 64-bit positions, copying, file errors.
#include "Framework.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>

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
