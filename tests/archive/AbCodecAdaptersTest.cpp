// The codec adapters over entries and streams made by independent tools:
// bzip2 streams both ways, LZMA, PPMd and WavPack, their error texts and
// what they do with damaged or short data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "AbBzip2.h"
#include "AbCodecFixtures.h"
#include "AbExcept.h"
#include "AbExtractFixtures.h"
#include "AbLZMA.h"
#include "AbPPMd.h"
#include "AbWavPack.h"

namespace {

using abtest::BytesOf;
using abtest::MemoryOf;

std::string Codec(const std::string& Name) { return abtest::FixtureFile("codec_archives", Name); }

// The compressed data of one entry of a fixture archive.
std::string EntryData(const std::string& Archive, const std::string& Entry) {
  const std::string Zip = Codec(Archive);
  for (const auto& E : abtest::RawEntries(Zip))
    if (E.Name == Entry) return Zip.substr(E.Data, E.CompressedSize);
  ADD_FAILURE() << Entry << " not in " << Archive;
  return {};
}

// What a decoder of (source, destination) makes of Data.
std::string Decoded(void (*Decoder)(TStream*, TStream*), const std::string& Data) {
  TOwned<TStream> In(MemoryOf(Data));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  Decoder(In.get(), Out.get());
  return BytesOf(Out.get());
}

template <class E>
void ExpectRaises(const std::function<void()>& Fn, const String& Text) {
  try {
    Fn();
    ADD_FAILURE() << "nothing raised";
  } catch (const E& X) {
    EXPECT_EQ(X.Message(), Text);
  }
}

std::string Compress(const std::string& Data, TBlockSize100k Size, Integer* Progress = nullptr) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  auto* Bz = New<TBZCompressionStream>(Size, Out.get());
  if (Progress) Bz->OnProgress = TNotifyEvent::Bind([Progress](TObject*) { ++*Progress; });
  Bz->WriteBuffer(Data.data(), Integer(Data.size()));
  EXPECT_EQ(Bz->Position(), Int64(Data.size()));
  if (!Data.empty()) {
    EXPECT_GT(Bz->CompressionRate(), 50.0f);
  }
  Bz->Free();  // the rest of the data goes out here
  return BytesOf(Out.get());
}

std::string Decompress(const std::string& Data, Int64 Size) {
  TOwned<TStream> In(MemoryOf(Data));
  TOwned<TBZDecompressionStream> Bz(New<TBZDecompressionStream>(In.get()));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  if (Size) Out->CopyFrom(Bz.get(), Size);
  return BytesOf(Out.get());
}

TEST(AbCodecAdapters, EntriesFromOtherToolsDecodeByteExact) {
  for (const char* Archive : {"bzip2-7z.zip", "bzip2-zip.zip", "lzma-eos.zip", "lzma.zip", "ppmd.zip", "ppmd-o6.zip",
                              "ppmd-small.zip"})
    abtest::ExpectEntriesMatchSources("codec_archives", Archive);
}

TEST(AbCodecAdapters, PPMdHeaderWord) {
  // 0x0105: order 6, 16 + 1 MiB of model memory, restoration method 0. The
  // entry was made with order 6 in less memory than it fills, so it decodes
  // the same.
  std::string Entry = EntryData("ppmd-o6.zip", "text.txt");
  ASSERT_EQ(Byte(Entry[0]) & 15, 5);
  Entry[0] = 0x05;
  Entry[1] = 0x01;
  EXPECT_EQ(Decoded(&DecompressPPMd, Entry), Codec("src/text.txt"));
}

TEST(AbCodecAdapters, WavPackEntriesRestoreTheWaveFiles) {
  abtest::TZipBytes Zip(Codec("wavpack.zip"));
  ASSERT_EQ(Zip.Count(), 4);
  for (Integer I = 0; I < Zip.Count(); ++I) {
    const std::string Name = Zip.Name(I);
    const std::string Stem = Name.substr(0, Name.size() - 4);
    const std::string Got = Zip.Extract(I);
    EXPECT_EQ(Got, Codec(Stem + ".restored.wav")) << Name;  // as wvunpack restores it
    EXPECT_EQ(Got, Codec(Stem == "piped" ? "src/stereo16.wav" : "src/" + Name)) << Name;
  }
}

TEST(AbCodecAdapters, WavPackFailures) {
  auto Decode = [](const std::string& Data) { return Decoded(&DecompressWavPack, Data); };
  try {
    Decode(std::string(5000, 'x'));
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& E) {
    EXPECT_EQ(E.ClassName(), u"Exception");
    const String Prefix = u"WavPack decompression failed: ";
    EXPECT_EQ(E.Message().substr(0, Prefix.size()), Prefix);
    EXPECT_GT(E.Message().size(), Prefix.size());  // with WavPack's reason
  }
  // Data that ends early ends the output early.
  const std::string Wave = Codec("src/stereo16.wav");
  const std::string Packed = Codec("stereo16.wv");
  const std::string Short = Decode(Packed.substr(0, Packed.size() / 2));
  EXPECT_GT(Short.size(), 44u);
  EXPECT_LT(Short.size(), Wave.size());
  EXPECT_EQ(Short, Wave.substr(0, Short.size()));
}

TEST(AbCodecAdapters, FormatSamples) {
  const Integer Samples[] = {-128, 127, 0x123456, -2};
  const struct {
    Integer Bytes;
    std::string Expected;
  } Cases[] = {
      {1, std::string("\x00\xFF\xD6\x7E", 4)},
      {2, std::string("\x80\xFF\x7F\x00\x56\x34\xFE\xFF", 8)},
      {3, std::string("\x80\xFF\xFF\x7F\x00\x00\x56\x34\x12\xFE\xFF\xFF", 12)},
      {4, std::string("\x80\xFF\xFF\xFF\x7F\x00\x00\x00\x56\x34\x12\x00\xFE\xFF\xFF\xFF", 16)},
  };
  for (const auto& C : Cases) {
    Byte Out[16] = {};
    const Byte* End = FormatSamples(C.Bytes, Out, Samples, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Out), size_t(End - Out)), C.Expected) << C.Bytes;
  }
}

TEST(AbCodecAdapters, Bzip2RoundTripsAndMatchesTheTool) {
  const std::string Text = Codec("src/text.txt");
  Integer Progress = 0;
  for (TBlockSize100k Size : {bs1, bs9}) {
    const std::string Packed = Compress(Text, Size, &Progress);
    EXPECT_EQ(Packed.substr(0, 4), std::string("BZh") + char('1' + Size));
    EXPECT_EQ(Decompress(Packed, Int64(Text.size())), Text);
  }
  EXPECT_GT(Progress, 0);
  EXPECT_EQ(Decompress(Codec("text.bz2"), Int64(Text.size())), Text);
  // Nothing written still makes a complete, empty stream.
  EXPECT_EQ(Compress("", bs9), Codec("empty.bz2"));
}

TEST(AbCodecAdapters, Bzip2StreamPositions) {
  const std::string Text = Codec("src/text.txt");
  const std::string Packed = std::string(77, 'j') + Codec("text.bz2");
  TOwned<TStream> In(MemoryOf(Packed));
  In->SetPosition(77);
  TOwned<TBZDecompressionStream> Bz(New<TBZDecompressionStream>(In.get()));
  std::string Got(1000, '\0');
  Bz->ReadBuffer(Got.data(), 1000);
  EXPECT_EQ(Got, Text.substr(0, 1000));
  EXPECT_EQ(Bz->Position(), 1000);
  In->SetPosition(5);  // someone else moves the source: reading goes on where it was
  EXPECT_EQ(Bz->Seek(500, soCurrent), 1000);
  EXPECT_EQ(Bz->Seek(3000, soBeginning), 1500);
  Bz->ReadBuffer(Got.data(), 1000);
  EXPECT_EQ(Got, Text.substr(3000, 1000));
  // Back to the start: the stream began at 77 of its source.
  EXPECT_EQ(Bz->Seek(0, soBeginning), 4000);
  Bz->ReadBuffer(Got.data(), 1000);
  EXPECT_EQ(Got, Text.substr(0, 1000));

  const String Invalid = u"Invalid stream operation";
  ExpectRaises<EBZDecompressionError>([&] { Bz->Size(); }, Invalid);
  ExpectRaises<EBZDecompressionError>([&] { Bz->Seek(10, soBeginning); }, Invalid);
  ExpectRaises<EBZDecompressionError>([&] { Bz->Seek(-1, soCurrent); }, Invalid);
  ExpectRaises<EBZDecompressionError>([&] { Bz->Write("x", 1); }, Invalid);

  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  auto* Packer = New<TBZCompressionStream>(bs5, Out.get());
  char C;
  ExpectRaises<EBZCompressionError>([&] { Packer->Read(&C, 1); }, Invalid);
  ExpectRaises<EBZCompressionError>([&] { Packer->Seek(1, soCurrent); }, Invalid);
  ExpectRaises<EBZCompressionError>([&] { Packer->Seek(0, soBeginning); }, Invalid);
  EXPECT_EQ(Packer->CompressionRate(), 0.0f);
  Packer->Free();
}

TEST(AbCodecAdapters, Bzip2DamagedAndShortData) {
  const std::string Packed = Codec("text.bz2");
  ExpectRaises<EBZDecompressionError>([] { Decompress("not bzip2 data", 10); }, u"error -5");
  std::string Damaged = Packed;
  for (size_t I = 100; I < 400; ++I) Damaged[I] = char(Damaged[I] ^ 0x55);
  ExpectRaises<EBZDecompressionError>([&] { Decompress(Damaged, 200000); }, u"error -4");
  // A source that ends inside the stream is an error, not short output.
  ExpectRaises<EBZDecompressionError>([&] { Decompress(Packed.substr(0, Packed.size() / 2), 200065); }, u"error -7");
}

namespace {
// Takes Room bytes, then refuses more, as a full disk does.
class TFullStream : public TMemoryStream {
  NV_CLASS(TFullStream, TMemoryStream)
 public:
  Int64 Room = 0;
  Integer Write(const void* Buffer, Integer Count) override {
    const Integer N = Integer(std::clamp<Int64>(Room - Position(), 0, Count));
    return N > 0 ? inherited::Write(Buffer, N) : 0;
  }
};
}  // namespace

// A destination that fills up: the write that meets it raises the
// destination's error, and the stream freed after it (in the handler), or
// freed while another error is on its way, gives the rest up quietly.
TEST(AbCodecAdapters, Bzip2CompressionIntoAFullDestination) {
  std::string Noise(400000, '\0');
  Cardinal Seed = 7;
  for (char& C : Noise) C = char((Seed = Seed * 1103515245u + 12345u) >> 24);
  TOwned<TFullStream> Out(New<TFullStream>());
  Out->Room = 1000;
  auto* Bz = New<TBZCompressionStream>(bs1, Out.get());
  try {
    Bz->WriteBuffer(Noise.data(), Integer(Noise.size()));
    ADD_FAILURE() << "the write went through";
  } catch (const EWriteError&) {
  }
  EXPECT_NO_THROW(Bz->Free());
  EXPECT_EQ(Out->Size(), 1000);

  Out->SetSize(0);
  Out->Room = 0;
  try {
    TOwned<TBZCompressionStream> Packer(New<TBZCompressionStream>(bs1, Out.get()));
    Packer->WriteBuffer(Noise.data(), 100);  // kept inside: nothing goes out yet
    throw EReadError(u"the source broke off");
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), u"the source broke off");
  }
  EXPECT_EQ(Out->Size(), 0);
}

TEST(AbCodecAdapters, LzmaErrorTexts) {
  const std::pair<Integer, const char16_t*> Cases[] = {
      {1, u"LZMA Data Error."},           {2, u"LZMA Memory Error."},
      {3, u"LZMA CRC Error."},            {4, u"LZMA \"Unsupported\" Error."},
      {5, u"LZMA Parameter Error."},      {6, u"LZMA Input EOF Error."},
      {7, u"LZMA Output EOF Error."},     {8, u"LZMA Read Error."},
      {9, u"LZMA Write Error."},          {10, u"LZMA Progress Error."},
      {11, u"LZMA \"Fail\" Error."},      {12, u"LZMA Thread Error."},
      {16, u"LZMA Archive Error."},       {17, u"LZMA \"No Archive\" Error."},
      {13, u"Unknown LZMA error (13)"},   {-3, u"Unknown LZMA error (-3)"},
  };
  for (auto [Code, Text] : Cases) ExpectRaises<EAbLZMAException>([Code = Code] { RaiseLzmaException(Code); }, Text);
  LzmaCheck(0);
}

TEST(AbCodecAdapters, LzmaStopsAtTheKnownSize) {
  const std::string Text = Codec("src/text.txt");
  auto Decode = [](const std::string& Entry, Int64 Size) {
    // After the 4-byte header: 5 bytes of properties, then the data.
    const std::string Data = Entry.substr(9);
    TOwned<TStream> In(MemoryOf(Data));
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    LzmaDecodeStream(reinterpret_cast<const Byte*>(Entry.data() + 4), 5, In.get(), Out.get(), Size);
    return BytesOf(Out.get());
  };
  for (const char* Archive : {"lzma-eos.zip", "lzma.zip"}) {
    SCOPED_TRACE(Archive);
    std::string Entry = EntryData(Archive, "text.txt");
    ASSERT_EQ(Entry.substr(2, 2), std::string("\x05\x00", 2));
    EXPECT_EQ(Decode(Entry + "trailing bytes", Int64(Text.size())), Text);  // input remains
    EXPECT_EQ(Decode(Entry, -1), Text);  // the end mark, or the end of the data
    // Data that goes on past the declared size does not end there.
    ExpectRaises<EAbLZMAException>([&] { Decode(Entry, 1000); }, u"LZMA Data Error.");
    // A dictionary claimed far larger than the output changes nothing.
    std::memset(Entry.data() + 5, 0xFF, 4);
    EXPECT_EQ(Decode(Entry, Int64(Text.size())), Text);
  }
  const std::string Bad(100, '\xFF');  // a range coder starts with 0
  TOwned<TStream> In(MemoryOf(Bad));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  const Byte Props[5] = {0x5D, 0, 0, 1, 0};
  ExpectRaises<EAbLZMAException>([&] { LzmaDecodeStream(Props, 0, In.get(), Out.get(), 10); },
                                 u"LZMA \"Unsupported\" Error.");
  ExpectRaises<EAbLZMAException>([&] { LzmaDecodeStream(Props, 5, In.get(), Out.get(), 10); },
                                 u"LZMA Data Error.");
}

TEST(AbCodecAdapters, PPMdFailures) {
  auto Decode = [](const std::string& Data) { return Decoded(&DecompressPPMd, Data); };
  const std::string Entry = EntryData("ppmd.zip", "text.txt");
  EXPECT_THROW(Decode(Entry.substr(0, Entry.size() / 2)), EAbReadError);  // ends before its end mark
  EXPECT_THROW(Decode(""), EAbReadError);
  EXPECT_THROW(Decode(std::string("\x00\x01", 2) + Entry.substr(2)), EAbZipInvalidMethod);  // order 1
  EXPECT_THROW(Decode("\x05\x21" + Entry.substr(2)), EAbZipInvalidMethod);  // restoration method 2
}

}  // namespace
