#include "AbDfCryS.h"

#include "AbOs.h"
#include "AbUtils.h"

namespace {
inline Cardinal CrcStep(Cardinal Crc, Byte B) { return AbCrc32Table[(Crc ^ B) & 0xFF] ^ (Crc >> 8); }

constexpr Cardinal KeyFactor = 134775813u;

struct TKeys {
  Cardinal K0, K1, K2;
  void Update(Byte B) {
    K0 = CrcStep(K0, B);
    K1 = (K1 + (K0 & 0xFF)) * KeyFactor + 1;
    K2 = CrcStep(K2, Byte(K1 >> 24));
  }
};

// Each byte waits on the one before it through all three keys, so the speed
// is the length of that chain, and the tables below shorten it. The key
// stream byte depends on bits 2..15 of K2 only (bit 1 is forced, bit 0
// cancels out of T * (T ^ 1)), so it is looked up instead of multiplied. The
// CRC table is linear over XOR (Crc[a ^ b] == Crc[a] ^ Crc[b]), which moves
// the XORs with what is known early in front of the look-ups: K0's new low
// byte, that of Crc[I] ^ c, is that of Crc[I ^ LowIndex[c]], so its multiple
// by the key factor is one look-up; K2's share of the key stream index
// splits the same way into a part known a byte ahead and one from K1.
struct TDecryptTables {
  Cardinal Crc[256];
  Cardinal CrcStream[256];    // bits 2..15 of Crc, shifted down
  Cardinal LowTimesKey[256];  // the low byte of Crc times KeyFactor
  Cardinal LowIndex[256];     // where Crc's low byte takes each value
  Byte Stream[1 << 14];       // the key stream byte for bits 2..15 of K2
};

constexpr TDecryptTables MakeDecryptTables() {
  TDecryptTables T{};
  for (Cardinal N = 0; N < 256; ++N) {
    const Cardinal C = AbCrc32Entry(N);
    T.Crc[N] = C;
    T.CrcStream[N] = (C & 0xFFFF) >> 2;
    T.LowTimesKey[N] = (C & 0xFF) * KeyFactor;
    T.LowIndex[C & 0xFF] = N;
  }
  for (Cardinal N = 0; N < (1 << 14); ++N) {
    const Cardinal V = N << 2 | 2;
    T.Stream[N] = Byte((V * (V ^ 1)) >> 8);
  }
  return T;
}
constexpr TDecryptTables DecryptTables = MakeDecryptTables();

// The low byte of the CRC table takes every value once: LowIndex is whole.
constexpr bool LowIndexIsWhole() {
  for (Cardinal C = 0; C < 256; ++C)
    if ((DecryptTables.Crc[DecryptTables.LowIndex[C]] & 0xFF) != C) return false;
  return true;
}
static_assert(LowIndexIsWhole());

// Decrypts in place; the keys live in registers for the whole run. K1 is
// carried as K1 * KeyFactor + 1 for the next byte.
void DecryptRun(Cardinal (&State)[3], Byte* P, Integer Count) {
  const TDecryptTables& T = DecryptTables;
  Cardinal K0 = State[0], K1 = State[1], K2 = State[2];
  Cardinal K1Next = K1 * KeyFactor + 1;
  Cardinal Stream = T.Stream[(K2 >> 2) & 0x3FFF];
  for (Byte* End = P + (Count > 0 ? Count : 0); P != End; ++P) {
    // What does not wait for the key stream byte.
    const Cardinal C = *P;
    const Cardinal X = (K0 ^ C) & 0xFF;
    Cardinal Y = X ^ T.LowIndex[(K0 >> 8) & 0xFF];
    asm("" : "+r"(Y));  // kept whole, or the key stream byte meets two XORs
    const Cardinal Z = T.CrcStream[K2 & 0xFF] ^ ((K2 >> 10) & 0x3FFF);
    *P = Byte(C ^ Stream);
    K0 = T.Crc[Stream ^ X] ^ (K0 >> 8);
    K1 = K1Next + T.LowTimesKey[Stream ^ Y];
    K1Next = K1 * KeyFactor + 1;
    const Cardinal High1 = K1 >> 24;
    Stream = T.Stream[T.CrcStream[High1] ^ Z];
    K2 = T.Crc[High1 ^ (K2 & 0xFF)] ^ (K2 >> 8);
  }
  State[0] = K0;
  State[1] = K1;
  State[2] = K2;
}
}  // namespace

bool TAbZipKeys::Start(const RawByteString& Password, const TAbZipEncryptHeader& Header, Cardinal CheckValue) {
  TKeys K{0x12345678, 0x23456789, 0x34567890};
  for (char C : Password) K.Update(Byte(C));
  State[0] = K.K0;
  State[1] = K.K1;
  State[2] = K.K2;
  TAbZipEncryptHeader Plain = Header;
  DecryptRun(State, Plain.Bytes, sizeof(Plain.Bytes));
  return Plain.Bytes[11] == Byte(CheckValue >> 24);
}

void TAbZipKeys::Decode(void* Buffer, Integer Count) { DecryptRun(State, static_cast<Byte*>(Buffer), Count); }

bool TAbZipDecryptEngine::VerifyHeader(const TAbZipEncryptHeader& aHeader, const String& aPassphrase,
                                       Cardinal aCheckValue) {
  Assert(!aPassphrase.empty(), u"TAbZipDecryptEngine.VerifyHeader: need a passphrase");
  bool UsedDefault;
  FReady = FKeys.Start(AbOsEncode(aPassphrase, 0, false, UsedDefault), aHeader, aCheckValue);
  return FReady;
}

Byte TAbZipDecryptEngine::Decode(Byte aCh) {
  Assert(FReady, u"TAbZipDecryptEngine.Decode: must successfully call VerifyHeader first");
  FKeys.Decode(&aCh, 1);
  return aCh;
}

void TAbZipDecryptEngine::DecodeBuffer(void* aBuffer, Integer aCount) {
  Assert(FReady, u"TAbZipDecryptEngine.Decode: must successfully call VerifyHeader first");
  FKeys.Decode(aBuffer, aCount);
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
