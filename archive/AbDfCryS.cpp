#include "AbDfCryS.h"

#include "AbOs.h"
#include "AbUtils.h"

namespace {
inline Cardinal CrcStep(Cardinal Crc, Byte B) { return AbCrc32Table[(Crc ^ B) & 0xFF] ^ (Crc >> 8); }

struct TKeys {
  Cardinal K0, K1, K2;
  void Update(Byte B) {
    K0 = CrcStep(K0, B);
    K1 = (K1 + (K0 & 0xFF)) * 134775813u + 1;
    K2 = CrcStep(K2, Byte(K1 >> 24));
  }
  Byte Decrypt(Byte C) {
    const Cardinal T = (K2 & 0xFFFF) | 2;
    const Byte Plain = Byte(C ^ ((T * (T ^ 1)) >> 8));
    Update(Plain);
    return Plain;
  }
};

// Decrypts in place; the keys live in registers for the whole run.
void DecryptRun(Cardinal (&State)[3], Byte* P, Integer Count) {
  TKeys K{State[0], State[1], State[2]};
  for (Byte* End = P + (Count > 0 ? Count : 0); P != End; ++P) *P = K.Decrypt(*P);
  State[0] = K.K0;
  State[1] = K.K1;
  State[2] = K.K2;
}
}  // namespace

void TAbZipDecryptEngine::InitKeys(const RawByteString& aPassphrase) {
  TKeys K{0x12345678, 0x23456789, 0x34567890};
  for (char C : aPassphrase) K.Update(Byte(C));
  FState[0] = K.K0;
  FState[1] = K.K1;
  FState[2] = K.K2;
}

bool TAbZipDecryptEngine::VerifyHeader(const TAbZipEncryptHeader& aHeader, const String& aPassphrase,
                                       Cardinal aCheckValue) {
  Assert(!aPassphrase.empty(), u"TAbZipDecryptEngine.VerifyHeader: need a passphrase");
  bool UsedDefault;
  InitKeys(AbOsEncode(aPassphrase, 0, false, UsedDefault));
  TAbZipEncryptHeader Plain = aHeader;
  DecryptRun(FState, Plain.Bytes, sizeof(Plain.Bytes));
  FReady = Plain.Bytes[11] == Byte(aCheckValue >> 24);
  return FReady;
}

Byte TAbZipDecryptEngine::Decode(Byte aCh) {
  Assert(FReady, u"TAbZipDecryptEngine.Decode: must successfully call VerifyHeader first");
  DecryptRun(FState, &aCh, 1);
  return aCh;
}

void TAbZipDecryptEngine::DecodeBuffer(void* aBuffer, Integer aCount) {
  Assert(FReady, u"TAbZipDecryptEngine.Decode: must successfully call VerifyHeader first");
  DecryptRun(FState, static_cast<Byte*>(aBuffer), aCount);
}

// ---------------------------------------------------------------------------
void TAbDfDecryptStream::Create(TStream* aStream, Cardinal aCheckValue, const String& aPassphrase) {
  inherited::Create();
  FStream = aStream;
  FCheckValue = aCheckValue;
  FPassphrase = aPassphrase;
  FEngine = New<TAbZipDecryptEngine>();
}

void TAbDfDecryptStream::Destroy() {
  FreeAndNil(FEngine);
  if (FOwnsStream) FreeAndNil(FStream);
  inherited::Destroy();
}

bool TAbDfDecryptStream::IsValid() {
  TAbZipEncryptHeader Header;
  FStream->ReadBuffer(Header.Bytes, sizeof(Header.Bytes));
  FReady = FEngine->VerifyHeader(Header, FPassphrase, FCheckValue);
  if (!FReady) FStream->Seek(-Int64(sizeof(Header.Bytes)), soCurrent);
  return FReady;
}

Integer TAbDfDecryptStream::Read(void* Buffer, Integer Count) {
  Assert(FReady, u"TAbDfDecryptStream.Read: the stream header has not been verified");
  const Integer Result = FStream->Read(Buffer, Count);
  if (Result > 0) FEngine->DecodeBuffer(Buffer, Result);
  return Result;
}

Integer TAbDfDecryptStream::Write(const void*, Integer) {
  Assert(false, u"TAbDfDecryptStream.Write: the stream is read-only");
  return 0;
}

Int64 TAbDfDecryptStream::Seek(Int64 Offset, TSeekOrigin Origin) { return FStream->Seek(Offset, Origin); }
