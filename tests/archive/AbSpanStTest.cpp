// Spanned volumes: image names, a split set made by zip -s read as one
// stream and loaded by the zip archive, volumes written at a threshold with
// blocks that never straddle two of them, and the refused operations.
#include <gtest/gtest.h>

#include "AbExcept.h"
#include "AbSavingFixtures.h"

namespace {

using abtest::ReadText;
using abtest::TSandbox;
using abtest::WriteText;

String Fixture(const String& Name) { return abtest::SavingFixture(Name); }
String CopyFixture(const TSandbox& Box, const String& Name) { return abtest::CopySavingFixture(Box, Name); }

// The result is a raw pointer: the tests hand it straight to a TAbSpanReadStream and don't free it
// themselves.
TStream* OpenRead(const String& Name) { return New<TFileStream>(Name, Word(fmOpenRead | fmShareDenyWrite)); }

// Cut down to the count Read returned, so a short read shows as a shorter string and the end of
// the set as an empty one.
std::string ReadStream(TStream* S, Integer Count) {
  std::string Result(size_t(Count), '\0');
  Result.resize(size_t(S->Read(Result.data(), Count)));
  return Result;
}

// E has to be named by the caller, while F is deduced. The message must match exactly; an
// exception of another type isn't caught here and fails the test in the framework.
template <class E, class F>
void ExpectRaises(F&& Fn, const String& Message) {
  try {
    Fn();
    ADD_FAILURE() << "no exception";
  } catch (const E& Ex) {
    EXPECT_EQ(Ex.Message(), Message);
  }
}

}  // namespace

TEST(SpanStreams, ImageNamesAndTheirEvent) {
  struct {
    const char16_t* Archive;
    Integer Number;
    // The number has at least two digits and grows to three at 100. It follows the first letter of
    // the extension, so .zip gives .z01 and .b gives .b02; without an extension the digits stand
    // alone.
    const char16_t* Name;
  } const Cases[] = {{u"C:\\sets\\archive.zip", 1, u"C:\\sets\\archive.z01"},
                     {u"C:\\sets\\archive.zip", 12, u"C:\\sets\\archive.z12"},
                     {u"C:\\sets\\archive.zip", 100, u"C:\\sets\\archive.z100"},
                     {u"C:\\sets\\archive", 3, u"C:\\sets\\archive.03"},
                     {u"C:\\sets\\archive.b", 2, u"C:\\sets\\archive.b02"}};
  for (const auto& C : Cases) {
    TOwned<TAbSpanBaseStream> S(New<TAbSpanWriteStream>(String(C.Archive), 0, New<TMemoryStream>()));
    EXPECT_EQ(S->GetImageName(C.Number), C.Name);
  }
  TOwned<TAbSpanBaseStream> S(New<TAbSpanWriteStream>(String(u"set.zip"), 0, New<TMemoryStream>()));
  Integer Asked = 0;
  // The handler both replaces the name and can refuse: 4 comes back as disk4.part, while 6 sets
  // Abort, which GetImageName turns into EAbUserAbort.
  S->SetOnRequestImage(TAbRequestImageEvent::Bind([&](TObject*, Integer N, String& Name, bool& Abort) {
    Asked = N;
    Name = u"disk" + IntToStr(N) + u".part";
    Abort = N > 5;
  }));
  EXPECT_EQ(S->GetImageName(4), u"disk4.part");
  EXPECT_EQ(Asked, 4);
  EXPECT_THROW(S->GetImageName(6), EAbUserAbort);
}

TEST(SpanStreams, SplitSetReadsAsOneStream) {
  // The stream passed in is the last part, and 2 is its image number counted from 0: split.z01 is
  // image 0, split.z02 is image 1 and split.zip is image 2.
  TOwned<TAbSpanReadStream> S(
      New<TAbSpanReadStream>(Fixture(u"split.zip"), OpenRead(Fixture(u"split.zip")), 2));
  EXPECT_TRUE(S->IsSplit());
  // From the first byte of the first part to the end of the last, reads that
  // cross the part boundaries go on seamlessly; the end gives a short read.
  const std::string Whole =
      ReadText(Fixture(u"split.z01")) + ReadText(Fixture(u"split.z02")) + ReadText(Fixture(u"split.zip"));
  S->SeekImage(0, 0);
  std::string Got;
  // The pieces are 1000, 3001, 9004, 27013, 81040 bytes and so on. The fifth read runs from 40018
  // to 121058 and so crosses the first boundary at 65536; the sixth crosses the one at 131072.
  for (Integer Piece = 1000; Got.size() < Whole.size(); Piece = Piece * 3 + 1) {
    const std::string Part = ReadStream(S.get(), Piece);
    // Has to be fatal: with an empty read Got would stop growing and the loop would not end.
    ASSERT_FALSE(Part.empty());
    Got += Part;
  }
  EXPECT_TRUE(Got == Whole);
  EXPECT_EQ(S->CurrentImage(), 2);
  EXPECT_EQ(ReadStream(S.get(), 10), "");

  // Offsets count within a part, not within the set. The 12 bytes read from here are the last 6 of
  // image 1 and the first 6 of image 2, which is why Position is 6 afterwards.
  S->SeekImage(1, 65530);
  EXPECT_EQ(S->Position(), 65530);
  EXPECT_TRUE(ReadStream(S.get(), 12) == Whole.substr(2 * 65536 - 6, 12));
  EXPECT_EQ(S->CurrentImage(), 2);
  EXPECT_EQ(S->Position(), 6);

  // A read past the end of the set is short, whatever is left of it.
  const std::string LastPart = ReadText(Fixture(u"split.zip"));
  S->SeekImage(2, 0);
  EXPECT_TRUE(ReadStream(S.get(), Integer(LastPart.size()) + 100) == LastPart);

  EXPECT_THROW(S->SeekImage(3, 0), EAbZipInvalid);
  ExpectRaises<EAbException>([&] { S->Seek(0, soBeginning); }, u"TAbSpanReadStream.Seek unsupported");
  ExpectRaises<EAbException>([&] { S->Seek(1, soCurrent); }, u"TAbSpanReadStream.Seek unsupported");
  ExpectRaises<EAbException>([&] { S->Write("x", 1); }, u"TAbSpanReadStream.Write unsupported");
}

TEST(SpanStreams, ZipArchiveLoadsASplitSetAndItsEntriesInflate) {
  TOwned<TAbZipArchive> A(New<TAbZipArchive>(Fixture(u"split.zip"), Word(fmOpenRead | fmShareDenyWrite)));
  A->Load();
  EXPECT_TRUE(A->Spanned());
  ASSERT_EQ(A->Count(), 4);
  // EntryData makes the same cast to choose SeekImage over a plain SetPosition, so the entries
  // below are located by disk number and offset.
  ASSERT_NE(dynamic_cast<TAbSpanReadStream*>(A->Stream()), nullptr);
  const char16_t* Names[] = {u"a.txt", u"big.bin", u"b.bin", u"dir/c.txt"};
  for (Integer I = 0; I < 4; ++I) {
    TAbZipItem* Item = A->Items(I);
    SCOPED_TRACE(UTF8Encode(Item->FileName()));
    EXPECT_EQ(Item->FileName(), Names[I]);
    // Read across the part boundaries.
    EXPECT_TRUE(abtest::EntryData(A.get(), Item) == abtest::SavingSource(Item->FileName()));
  }
  // The big entry starts on the first part and ends on the last.
  EXPECT_EQ(A->Items(1)->DiskNumberStart(), 0u);
  EXPECT_EQ(A->Items(2)->DiskNumberStart(), 2u);
}

TEST(SpanStreams, MissingPartIsAnOpenError) {
  TSandbox Box;
  const String Last = CopyFixture(Box, u"split.zip");
  CopyFixture(Box, u"split.z01");
  TOwned<TAbSpanReadStream> S(New<TAbSpanReadStream>(Last, OpenRead(Last), 2));
  // Leaves 536 bytes of split.z01, so the 1000 byte read has to go on to split.z02, which was not
  // copied. Neither the constructor nor this seek needs that part.
  S->SeekImage(0, 65000);
  EXPECT_THROW(ReadStream(S.get(), 1000), EFOpenError);
}

TEST(SpanStreams, WritingAtAThresholdNamesThePartsAndKeepsBlocksWhole) {
  TSandbox Box;
  const String Name = Box.Path(u"set.zip");
  // The first part is written under the set's final name, yet its bytes must end up in set.z01:
  // whichever part is last keeps the name set.zip.
  TOwned<TAbSpanWriteStream> W(
      New<TAbSpanWriteStream>(Name, 1000, New<TFileStream>(Name, Word(fmCreate | fmShareDenyWrite))));
  std::string Data(2500, '\0');
  // 1000 is not a multiple of 26, so each part starts at another letter ('a', 'm', 'y') and
  // swapped or shifted parts would not compare equal.
  for (size_t I = 0; I < Data.size(); ++I) Data[I] = char('a' + I % 26);
  W->WriteBuffer(Data.data(), 2500);  // 1000 + 1000 + 500
  EXPECT_EQ(W->CurrentImage(), 2);
  EXPECT_EQ(W->Position(), 500);
  const std::string Block(600, 'H');
  EXPECT_TRUE(W->WriteUnspanned(Block.data(), 600, false));  // does not fit: moves on whole
  EXPECT_EQ(W->CurrentImage(), 3);
  EXPECT_EQ(W->Position(), 600);
  // 600 + 500 exceeds the threshold of 1000. With true as the last argument the block is not
  // carried over: nothing of it is written, and the caller has to write again.
  EXPECT_FALSE(W->WriteUnspanned(Block.data(), 500, true));  // refused, a new part started
  EXPECT_EQ(W->CurrentImage(), 4);
  EXPECT_EQ(W->Position(), 0);
  const std::string Large(1500, 'L');
  // A block is never split, even one above the threshold, so this part grows to 1500 bytes.
  EXPECT_TRUE(W->WriteUnspanned(Large.data(), 1500, false));  // a fresh part takes it whole
  EXPECT_EQ(W->CurrentImage(), 4);
  ExpectRaises<EAbException>([&] { W->Seek(5, soBeginning); }, u"TAbSpanWriteStream.Seek unsupported");
  ExpectRaises<EAbException>([&] { W->Read(nullptr, 1); }, u"TAbSpanWriteStream.Read unsupported");
  // ReleaseStream passes ownership to the caller, hence the Free, which also closes set.zip. The
  // writer is left without a stream, and a further write raises EWriteError.
  W->ReleaseStream()->Free();
  EXPECT_THROW(W->WriteUnspanned(Block.data(), 1, false), EWriteError);
  W.reset();

  // Images count from 0 but part names from 1: images 0 to 3 became z01 to z04, and image 4 is
  // set.zip. The third part holds just 500 bytes because the 600 byte block moved on.
  EXPECT_EQ(Box.Files(), (std::vector<std::string>{"set.z01", "set.z02", "set.z03", "set.z04", "set.zip"}));
  EXPECT_TRUE(ReadText(Box.Path(u"set.z01")) == Data.substr(0, 1000));
  EXPECT_TRUE(ReadText(Box.Path(u"set.z02")) == Data.substr(1000, 1000));
  EXPECT_TRUE(ReadText(Box.Path(u"set.z03")) == Data.substr(2000) + "");
  EXPECT_TRUE(ReadText(Box.Path(u"set.z04")) == Block);
  EXPECT_TRUE(ReadText(Box.Path(u"set.zip")) == Large);
}

TEST(SpanStreams, StalePartsOfAnEarlierSetAreReplaced) {
  TSandbox Box;
  // Longer than the new part of 100 bytes, so any remainder of the old content would show in the
  // comparison.
  WriteText(Box.Path(u"set.z01"), std::string(5000, 'o'));
  const String Name = Box.Path(u"set.zip");
  TOwned<TAbSpanWriteStream> W(
      New<TAbSpanWriteStream>(Name, 100, New<TFileStream>(Name, Word(fmCreate | fmShareDenyWrite))));
  W->WriteBuffer(std::string(150, 'n').data(), 150);
  // Destroying the writer closes the last part before it is read back.
  W.reset();
  EXPECT_TRUE(ReadText(Box.Path(u"set.z01")) == std::string(100, 'n'));
  EXPECT_TRUE(ReadText(Name) == std::string(50, 'n'));
}

// A medium that holds only a few bytes, as a floppy that fills up.
class TSmallMedium : public TMemoryStream {
  NV_CLASS(TSmallMedium, TMemoryStream)
 public:
  // Reports a full medium by a short count, down to 0, and raises nothing; the span writer has to
  // notice it from the count.
  Integer Write(const void* Buffer, Integer Count) override {
    const Integer N = std::min(Count, Room);
    Room -= N;
    return inherited::Write(Buffer, N);
  }
  Integer Room = 10;
};

TEST(SpanStreams, FullMediumAsksForABlankDisk) {
  TSandbox Box;
  const String Name = Box.Path(u"disk.zip");
  // For the two refusals Answer is also the expected number of requests: 0 without a handler, 1
  // when it declines.
  for (Integer Answer : {0, 1, 2}) {  // no handler, declined, a disk
    SCOPED_TRACE(Answer);
    // A threshold of 0 sets no size limit, so only the medium's short write can start a new image.
    TOwned<TAbSpanWriteStream> W(New<TAbSpanWriteStream>(Name, 0, New<TSmallMedium>()));
    Integer Asked = 0;
    if (Answer > 0)
      W->OnRequestBlankDisk = TAbRequestDiskEvent::Bind([&](TObject* Sender, bool& Abort) {
        EXPECT_EQ(Sender, W.get());
        ++Asked;
        Abort = Answer == 1;
      });
    const std::string Data = "0123456789abcdefghijklmno";
    if (Answer < 2) {
      EXPECT_THROW(W->WriteBuffer(Data.data(), 25), EAbUserAbort);
      EXPECT_EQ(Asked, Answer);
      continue;
    }
    W->WriteBuffer(Data.data(), 25);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(W->CurrentImage(), 1);
    W.reset();
    // The first 10 bytes stayed in the memory medium; the other 15 went to a new file under the
    // archive's name.
    EXPECT_EQ(ReadText(Name), Data.substr(10));
  }
}
