// Traditional zip decryption against encryption headers and data written by
// independent tools, checked by DOS time (data descriptor) and by CRC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "AbDfBase.h"
#include "AbDfCryS.h"
#include "AbDfDec.h"
#include "AbExtractFixtures.h"
#include "AbOs.h"
#include "AbUtils.h"

namespace {

using abtest::FixtureBytes;
using abtest::RawEntries;
using abtest::TRawEntry;

TOwned<TMemoryStream> DataOf(const std::string& Zip, const TRawEntry& E) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  S->WriteBuffer(Zip.data() + E.Data, Integer(E.CompressedSize));
  S->SetPosition(0);
  return S;
}

// Decrypts the whole entry through the stream, decodes it and checks the
// result against the entry's CRC.
Cardinal DecryptedCrc(TAbDfDecryptStream* Decrypt, const TRawEntry& E) {
  TOwned<TMemoryStream> Plain(New<TMemoryStream>());
  if (E.Method == 8) {
    TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
    Inflate(Decrypt, Plain.get(), Helper.get());
  } else if (E.CompressedSize > 12) {
    Plain->CopyFrom(Decrypt, E.CompressedSize - 12);
  }
  return AbCRC32Of(Plain->Memory(), Plain->Size());
}

TEST(AbDfCryS, DecryptsEntriesOfIndependentEncrypters) {
  for (const char* Name : {"zipcrypt.zip", "7zcrypt.zip"}) {
    const std::string Zip = FixtureBytes(Name);
    bool SawTimeCheck = false, SawCrcCheck = false;
    for (const TRawEntry& E : RawEntries(Zip)) {
      SCOPED_TRACE(std::string(Name) + ": " + E.Name);
      ASSERT_TRUE(E.Encrypted());
      (E.LocalFlags & 8 ? SawTimeCheck : SawCrcCheck) = true;
      auto Src = DataOf(Zip, E);
      TOwned<TAbDfDecryptStream> Decrypt(New<TAbDfDecryptStream>(Src.get(), E.CheckValue(), String(u"secret")));
      ASSERT_TRUE(Decrypt->IsValid());
      EXPECT_EQ(Src->Position(), 12);
      EXPECT_EQ(DecryptedCrc(Decrypt.get(), E), E.Crc);
    }
    EXPECT_TRUE(std::string(Name) == "zipcrypt.zip" ? SawTimeCheck : SawCrcCheck);
  }
}

TEST(AbDfCryS, RejectedPasswordLeavesTheSourceAtTheHeader) {
  const std::string Zip = FixtureBytes("7zcrypt.zip");
  const String Wrong = abtest::RejectedPassword(Zip);
  const TRawEntry E = RawEntries(Zip).front();
  auto Src = DataOf(Zip, E);
  TOwned<TAbDfDecryptStream> Bad(New<TAbDfDecryptStream>(Src.get(), E.CheckValue(), Wrong));
  EXPECT_FALSE(Bad->IsValid());
  EXPECT_EQ(Src->Position(), 0);
  EXPECT_THROW(Bad->Read(nullptr, 0), EAssertionFailed);
  // The next try starts from the same header.
  TOwned<TAbDfDecryptStream> Good(New<TAbDfDecryptStream>(Src.get(), E.CheckValue(), String(u"secret")));
  EXPECT_TRUE(Good->IsValid());
}

TEST(AbDfCryS, ShortSourceRaisesReadError) {
  TOwned<TMemoryStream> Src(New<TMemoryStream>());
  Src->WriteBuffer("0123456789", 10);
  Src->SetPosition(0);
  TOwned<TAbDfDecryptStream> Decrypt(New<TAbDfDecryptStream>(Src.get(), 0u, String(u"x")));
  EXPECT_THROW(Decrypt->IsValid(), EReadError);
}

TEST(AbDfCryS, PasswordGoesThroughTheAnsiCodePage) {
  // ansi.zip was encrypted with the bytes 'p', 0xE4, '?': what code page
  // 1252 makes of "pä" and a character it cannot map.
  const std::string Zip = FixtureBytes("ansi.zip");
  const TRawEntry E = RawEntries(Zip).front();
  AbSetCodePages(1252, 437);
  EXPECT_TRUE(abtest::HeaderAccepts(Zip, E, u"p\u00E4\u4E2D"));
  EXPECT_TRUE(abtest::HeaderAccepts(Zip, E, u"p\u00E4?"));
  AbSetCodePages(0, 0);
}

TEST(AbDfCryS, ByteAndBufferDecodingAgree) {
  const std::string Zip = FixtureBytes("7zcrypt.zip");
  const TRawEntry E = RawEntries(Zip).front();
  TAbZipEncryptHeader H;
  std::memcpy(H.Bytes, Zip.data() + E.Data, 12);
  TOwned<TAbZipDecryptEngine> A(New<TAbZipDecryptEngine>()), B(New<TAbZipDecryptEngine>());
  EXPECT_THROW(A->Decode(0), EAssertionFailed);
  ASSERT_TRUE(A->VerifyHeader(H, u"secret", E.CheckValue()));
  ASSERT_TRUE(B->VerifyHeader(H, u"secret", E.CheckValue()));
  std::string Bulk = Zip.substr(E.Data + 12, 1000), Single = Bulk;
  A->DecodeBuffer(Bulk.data(), Integer(Bulk.size()));
  for (char& C : Single) C = char(B->Decode(Byte(C)));
  EXPECT_EQ(Bulk, Single);
}

// The cipher written out byte by byte, as plainly as it is defined.
struct TReferenceKeys {
  Cardinal K[3] = {0x12345678, 0x23456789, 0x34567890};
  static Cardinal Crc(Cardinal C, Byte B) {
    C ^= B;
    for (int I = 0; I < 8; ++I) C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    return C;
  }
  void Update(Byte B) {
    K[0] = Crc(K[0], B);
    K[1] = (K[1] + (K[0] & 0xFF)) * 134775813u + 1;
    K[2] = Crc(K[2], Byte(K[1] >> 24));
  }
  Byte Decrypt(Byte C) {
    const Cardinal T = (K[2] & 0xFFFF) | 2;
    const Byte Plain = Byte(C ^ ((T * (T ^ 1)) >> 8));
    Update(Plain);
    return Plain;
  }
};

TEST(AbDfCryS, BufferDecodingMatchesTheCipherOverEveryKeyState) {
  // A megabyte of random cipher text reaches every key stream value many
  // times over; pieces of odd sizes cross the runs' starts and ends.
  std::mt19937 Rng(1234);
  std::string Cipher(1 << 20, '\0');
  for (char& C : Cipher) C = char(Rng());
  TReferenceKeys Ref;
  for (char C : std::string("secret")) Ref.Update(Byte(C));
  TAbZipEncryptHeader H;
  std::memcpy(H.Bytes, Cipher.data(), 12);
  Byte Check = 0;
  for (Byte B : H.Bytes) Check = Ref.Decrypt(B);
  std::string Expected = Cipher.substr(12);
  for (char& C : Expected) C = char(Ref.Decrypt(Byte(C)));

  TOwned<TAbZipDecryptEngine> Engine(New<TAbZipDecryptEngine>());
  ASSERT_TRUE(Engine->VerifyHeader(H, u"secret", Cardinal(Check) << 24));
  std::string Got = Cipher.substr(12);
  size_t At = 0;
  for (size_t Piece : {size_t(1), size_t(0), size_t(7), size_t(4096), size_t(65535)}) {
    Engine->DecodeBuffer(Got.data() + At, Integer(Piece));
    At += Piece;
  }
  Got[At] = char(Engine->Decode(Byte(Got[At])));
  ++At;
  Engine->DecodeBuffer(Got.data() + At, Integer(Got.size() - At));
  const auto Diff = std::mismatch(Got.begin(), Got.end(), Expected.begin()).first;
  EXPECT_TRUE(Diff == Got.end()) << "first difference at " << (Diff - Got.begin());
}

TEST(AbDfCryS, StreamIsReadOnlyAndSeeksTheSource) {
  TOwned<TMemoryStream> Src(New<TMemoryStream>());
  Src->WriteBuffer("0123456789abcdef", 16);
  TOwned<TAbDfDecryptStream> Decrypt(New<TAbDfDecryptStream>(Src.get(), 0u, String(u"x")));
  EXPECT_EQ(Decrypt->Seek(3, soBeginning), 3);
  EXPECT_EQ(Src->Position(), 3);
  EXPECT_THROW(Decrypt->Write("x", 1), EAssertionFailed);
}

}  // namespace
