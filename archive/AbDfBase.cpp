#include "AbDfBase.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

// ---------------------------------------------------------------------------
// TAbDeflateHelper

void TAbDeflateHelper::Create() { inherited::Create(); }

void TAbDeflateHelper::Assign(TAbDeflateHelper* aHelper) {
  FAmpleLength = aHelper->FAmpleLength;
  FChainLength = aHelper->FChainLength;
  FLogFile = aHelper->FLogFile;
  FMaxLazy = aHelper->FMaxLazy;
  OnProgressStep = aHelper->OnProgressStep;
  FOptions = aHelper->FOptions;
  FPartSize = aHelper->FPartSize;
  FStreamSize = aHelper->FStreamSize;
  FWindowSize = aHelper->FWindowSize;
  FZipOption = aHelper->FZipOption;
  FOutputLimit = aHelper->FOutputLimit;
}

void TAbDeflateHelper::SetLength(Integer& Field, Integer Value) {
  if (Value == Field) return;
  if (Value < 4 && Value != -1) Value = 4;
  Field = Value;
  FZipOption = '?';
}

void TAbDeflateHelper::SetAmpleLength(Integer Value) { SetLength(FAmpleLength, Value); }
void TAbDeflateHelper::SetChainLength(Integer Value) { SetLength(FChainLength, Value); }
void TAbDeflateHelper::SetMaxLazyLength(Integer Value) { SetLength(FMaxLazy, Value); }

void TAbDeflateHelper::SetOptions(Integer Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  FZipOption = '?';
}

void TAbDeflateHelper::SetWindowSize(Integer Value) {
  if (Value == FWindowSize) return;
  Integer NewValue = Integer((Int64(Value) + 1023) / 1024 * 1024);
  if (NewValue > 32768) NewValue = (FOptions & dfc_UseDeflate64) ? 65536 : 32768;
  FWindowSize = NewValue;
}

void TAbDeflateHelper::SetPKZipOption(AnsiChar Value) {
  if (Value >= 'A' && Value <= 'Z') Value = AnsiChar(Value - 'A' + 'a');
  if (Value == FZipOption) return;
  struct TPreset {
    AnsiChar Letter;
    Integer SetBits, ClearBits, Ample, Chain, Lazy;
  };
  static constexpr TPreset Presets[] = {
      {'0', dfc_CanUseStored, 0xF, 8, 32, 16},
      {'2', 0xF, 0, 8, 32, 16},
      {'f', dfc_CanUseStored | dfc_CanUseHuffman, 0, 4, 32, 6},
      {'n', 0xF, 0, 16, 32, 24},
      {'s', dfc_CanUseStored | dfc_CanUseHuffman, 0, 4, 4, 4},
      {'x', 0xF, 0, 64, 4096, 258},
  };
  for (const TPreset& P : Presets) {
    if (P.Letter != Value) continue;
    FOptions = (FOptions & ~P.ClearBits) | P.SetBits;
    FAmpleLength = P.Ample;
    FChainLength = P.Chain;
    FMaxLazy = P.Lazy;
    FZipOption = Value;
    return;
  }
}

// ---------------------------------------------------------------------------
// Checksums

void AbUpdateAdlerBuffer(LongInt& Adler, const void* Buffer, Integer Count) {
  constexpr Cardinal Base = 65521;
  constexpr Integer Run = 2048;  // sums cannot overflow 32 bits within a run
  Cardinal S1 = Cardinal(Adler) & 0xFFFF;
  Cardinal S2 = Cardinal(Adler) >> 16;
  const Byte* P = static_cast<const Byte*>(Buffer);
  while (Count > 0) {
    Integer N = std::min(Count, Run);
    Count -= N;
    for (; N > 0; --N) {
      S1 += *P++;
      S2 += S1;
    }
    S1 %= Base;
    S2 %= Base;
  }
  Adler = LongInt((S2 << 16) | S1);
}

namespace {
// Eight tables let the CRC take eight bytes per step; the first is the
// classic byte table.
struct TCrcTables {
  std::array<std::array<Cardinal, 256>, 8> T{};
  constexpr TCrcTables() {
    for (Cardinal I = 0; I < 256; ++I) {
      Cardinal C = I;
      for (int K = 0; K < 8; ++K) C = (C & 1) ? (C >> 1) ^ 0xEDB88320u : C >> 1;
      T[0][I] = C;
    }
    for (Cardinal I = 0; I < 256; ++I)
      for (int K = 1; K < 8; ++K) T[K][I] = (T[K - 1][I] >> 8) ^ T[0][T[K - 1][I] & 0xFF];
  }
};
constexpr TCrcTables CrcTables;
}  // namespace

namespace {
Cardinal CrcBytes(Cardinal C, const Byte* P, size_t Count) {
  const auto& T = CrcTables.T;
  for (; Count >= 8; Count -= 8, P += 8) {
    Cardinal Lo = C ^ (Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 |
                       Cardinal(P[3]) << 24);
    C = T[7][Lo & 0xFF] ^ T[6][(Lo >> 8) & 0xFF] ^ T[5][(Lo >> 16) & 0xFF] ^ T[4][Lo >> 24] ^
        T[3][P[4]] ^ T[2][P[5]] ^ T[1][P[6]] ^ T[0][P[7]];
  }
  for (; Count > 0; --Count) C = T[0][(C ^ *P++) & 0xFF] ^ (C >> 8);
  return C;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Carry-less multiplication folds 64 bytes per step; the constants are
// powers of x modulo the CRC polynomial (bit-reflected), and the last 64
// bits are reduced with Barrett's method. Count: a multiple of 16, >= 64.
#define NV_CRC_TARGET __attribute__((target("pclmul,sse4.1")))
NV_CRC_TARGET inline __m128i Load(const Byte* Q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Q));
}
NV_CRC_TARGET inline __m128i Fold(__m128i X, __m128i K, __m128i Next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(X, K, 0x00), _mm_clmulepi64_si128(X, K, 0x11)), Next);
}
NV_CRC_TARGET Cardinal CrcFolded(Cardinal C, const Byte* P, size_t Count) {
  const __m128i K1K2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i K3K4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i K5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i Poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i Low32 = _mm_setr_epi32(-1, 0, -1, 0);
  __m128i X1 = _mm_xor_si128(Load(P), _mm_cvtsi32_si128(Integer(C)));
  __m128i X2 = Load(P + 16), X3 = Load(P + 32), X4 = Load(P + 48);
  for (P += 64, Count -= 64; Count >= 64; P += 64, Count -= 64) {
    X1 = Fold(X1, K1K2, Load(P));
    X2 = Fold(X2, K1K2, Load(P + 16));
    X3 = Fold(X3, K1K2, Load(P + 32));
    X4 = Fold(X4, K1K2, Load(P + 48));
  }
  X1 = Fold(X1, K3K4, X2);
  X1 = Fold(X1, K3K4, X3);
  X1 = Fold(X1, K3K4, X4);
  for (; Count >= 16; P += 16, Count -= 16) X1 = Fold(X1, K3K4, Load(P));
  // 128 bits to 64, 64 to 32, then Barrett.
  X1 = _mm_xor_si128(_mm_srli_si128(X1, 8), _mm_clmulepi64_si128(X1, K3K4, 0x10));
  X1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(X1, Low32), K5, 0x00), _mm_srli_si128(X1, 4));
  __m128i X2b = _mm_clmulepi64_si128(_mm_and_si128(X1, Low32), Poly, 0x10);
  X2b = _mm_clmulepi64_si128(_mm_and_si128(X2b, Low32), Poly, 0x00);
  return Cardinal(_mm_extract_epi32(_mm_xor_si128(X1, X2b), 1));
}
#undef NV_CRC_TARGET

bool HasFolding() {
  static const bool Has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return Has;
}
#endif
}  // namespace

void AbUpdateCRCBuffer(LongInt& CRC, const void* Buffer, Integer Count) {
  Cardinal C = Cardinal(CRC);
  const Byte* P = static_cast<const Byte*>(Buffer);
  size_t N = Count > 0 ? size_t(Count) : 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (N >= 256 && HasFolding()) {
    const size_t Bulk = N & ~size_t(15);
    C = CrcFolded(C, P, Bulk);
    P += Bulk;
    N -= Bulk;
  }
#endif
  CRC = LongInt(CrcBytes(C, P, N));
}

// ---------------------------------------------------------------------------
// TAbLogger

void TAbLogger::Create(const String& aLogName) {
  inherited::Create();
  Assert(!aLogName.empty(), u"TAbLogger.Create: a filename must be provided for the logger");
  FStream = New<TFileStream>(aLogName, Word(fmCreate));
}

void TAbLogger::Destroy() {
  if (FStream) {
    Flush();
    FreeAndNil(FStream);
  }
  inherited::Destroy();
}

bool TAbLogger::Flush() {
  if (FCurPos == 0) return true;
  Integer Written = FStream->Write(FBuffer, FCurPos);
  if (Written <= 0) return false;
  std::memmove(FBuffer, FBuffer + Written, size_t(FCurPos - Written));
  FCurPos -= Written;
  return true;
}

Integer TAbLogger::Read(void*, Integer) {
  Assert(false, u"TAbLogger.Read: loggers are write-only, no reading allowed");
  return 0;
}

Integer TAbLogger::Write(const void* Buffer, Integer Count) {
  const Byte* P = static_cast<const Byte*>(Buffer);
  Integer Accepted = 0;
  while (Count > 0) {
    if (FCurPos == LogBufferSize && !Flush()) break;
    Integer N = std::min(Count, LogBufferSize - FCurPos);
    std::memcpy(FBuffer + FCurPos, P, size_t(N));
    FCurPos += N;
    P += N;
    Accepted += N;
    Count -= N;
  }
  return Accepted;
}

Int64 TAbLogger::Seek(Int64 Offset, TSeekOrigin Origin) {
  if (Offset == 0 && (Origin == soCurrent || Origin == soEnd))
    return FStream->Seek(0, soCurrent) + FCurPos;
  Assert(false, u"TAbLogger.Seek: loggers are write-only, no seeking allowed");
  return 0;
}

void TAbLogger::WriteStr(const String& S) {
  AnsiString A = StringToAnsi(S);
  Write(A.data(), Integer(A.size()));
}

void TAbLogger::WriteLine(const String& S) {
  WriteStr(S);
  if (FLineDelim == ldCRLF)
    Write("\r\n", 2);
  else
    Write("\n", 1);
}

// ---------------------------------------------------------------------------
// TAbNodeManager

void TAbNodeManager::Create(Cardinal aNodeSize) {
  inherited::Create();
  FNodeSize = std::max<Cardinal>(4, (aNodeSize + 3) & ~3u);
  FNodesPerPage = (PageSize - 4) / FNodeSize;
  if (FNodesPerPage < 2) FNodesPerPage = 1;
  FPageSize = FNodesPerPage == 1 ? Integer(FNodeSize + 4) : PageSize;
}

void TAbNodeManager::Destroy() {
  for (void* Page : FPages) std::free(Page);
  FPages.clear();
  inherited::Destroy();
}

void* TAbNodeManager::AllocNode() {
  if (FFreeList.empty()) {
    Byte* Page = static_cast<Byte*>(std::malloc(size_t(FPageSize)));
    if (!Page) throw EOutOfMemory(String(SOutOfMemory));
    FPages.push_back(Page);
    for (Cardinal I = 0; I < FNodesPerPage; ++I) FFreeList.push_back(Page + I * FNodeSize);
  }
  void* Node = FFreeList.back();
  FFreeList.pop_back();
  return Node;
}

void* TAbNodeManager::AllocNodeClear() {
  void* Node = AllocNode();
  std::memset(Node, 0, FNodeSize);
  return Node;
}

void TAbNodeManager::FreeNode(void* aNode) {
  if (aNode) FFreeList.push_back(aNode);
}

// ---------------------------------------------------------------------------
// Exceptions

EAbInflateError::EAbInflateError(const String& aMsg)
    : Exception(u"Zozazeze inflate error, possibly a corrupted compressed stream. (Internal cause: " +
                aMsg + u")") {}

EAbInflateError EAbInflateError::CreateUnknown(const String& aMsg, const String& aErrorMsg) {
  return EAbInflateError(TRaw{}, aMsg + u": " + aErrorMsg);
}

EAbDeflateError::EAbDeflateError(const String& aMsg)
    : Exception(u"Zozazeze deflate error. (Internal cause: " + aMsg + u")") {}

EAbDeflateError EAbDeflateError::CreateUnknown(const String& aMsg, const String& aErrorMsg) {
  return EAbDeflateError(TRaw{}, aMsg + u": " + aErrorMsg);
}
