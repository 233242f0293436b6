/*
 * Supports the deflate coders with run settings, running checksums, a buffered log, a node
 * allocator, error texts and reusable buffers. Inflate copies the caller's settings into a helper
 * of its own, so setters and presets must have run before that call. The log and the node
 * allocator each own what they acquire and release it in Destroy. The scratch buffers are the one
 * piece of state shared between threads, guarded by a single lock that is held just for the
 * exchange.
 */
#include "AbDfBase.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "AbUtils.h"

// ---------------------------------------------------------------------------
// TAbDeflateHelper

void TAbDeflateHelper::Create() { inherited::Create(); }

// Fields are copied directly because the setters would round values and turn the preset letter
// into '?'. aHelper must not be null.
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

// Lengths below 4 become 4, except -1, which is stored as it is: 3 gives 4. The '?' matches no
// preset, so choosing the former letter again reapplies its values.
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
  // Rounds up to whole KiB, in 64 bits so that the addition cannot overflow: 1000 gives 1024.
  // 40000 gives 40960, which then becomes 65536 with dfc_UseDeflate64 and 32768 without, so that
  // option has to be set first.
  Integer NewValue = Integer((Int64(Value) + 1023) / 1024 * 1024);
  if (NewValue > 32768) NewValue = (FOptions & dfc_UseDeflate64) ? 65536 : 32768;
  FWindowSize = NewValue;
}

// Letters work in either case; one without a preset changes nothing.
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
    // Clearing comes before setting, so '0' turns options 0x1F into 0x11. Bits above the low four
    // survive every preset.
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
  // The low half holds the byte sum, the high half the sum of those sums. From 1, the byte 0x61
  // makes both 98, giving 0x00620062.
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

// The table-driven and folding paths live with AbUpdateCRC.
void AbUpdateCRCBuffer(LongInt& CRC, const void* Buffer, Integer Count) {
  Cardinal C = Cardinal(CRC);
  AbUpdateCRC(C, Buffer, Count);
  CRC = LongInt(C);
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

// True means there is room again, not that the buffer is empty: if 1000 of 4096 bytes are written,
// the other 3096 move to the front and FCurPos becomes 3096.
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

// Flushes when the buffer is full and more bytes wait. The result falls short of Count if a flush
// fails.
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
  // Only position queries are answered. Bytes still buffered count as written: 4096 in the file
  // and 10 waiting give 4106.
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
  // A request for 10 bytes becomes 12, so a page holds 8188 / 12 = 682 nodes. Where fewer than two
  // fit, each node gets a page of its own size plus 4.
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
  // An empty free list is refilled with a whole new page. Nodes are taken from the back, so the
  // last one freed is reused first, with its old contents.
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

// Free a node once only: a second entry in the list would hand the same memory to two callers.
void TAbNodeManager::FreeNode(void* aNode) {
  if (aNode) FFreeList.push_back(aNode);
}

// ---------------------------------------------------------------------------
// Exceptions

EAbInflateError::EAbInflateError(const String& aMsg)
    : Exception(u"Zozazeze inflate error, possibly a corrupted compressed stream. (Internal cause: " +
                aMsg + u")") {}

// The TRaw constructor takes the text as it is, without the prefix the public constructor adds.
EAbInflateError EAbInflateError::CreateUnknown(const String& aMsg, const String& aErrorMsg) {
  return EAbInflateError(TRaw{}, aMsg + u": " + aErrorMsg);
}

EAbDeflateError::EAbDeflateError(const String& aMsg)
    : Exception(u"Zozazeze deflate error. (Internal cause: " + aMsg + u")") {}

EAbDeflateError EAbDeflateError::CreateUnknown(const String& aMsg, const String& aErrorMsg) {
  return EAbDeflateError(TRaw{}, aMsg + u": " + aErrorMsg);
}

// ---------------------------------------------------------------------------
// Scratch buffers

namespace {
// One of each kind: a second extraction running at the same time takes an
// empty one and allocates its own.
std::mutex ScratchLock;
std::array<std::vector<Byte>, size_t(TAbScratch::Count)> Kept;
}  // namespace

std::vector<Byte> AbTakeScratch(TAbScratch aKind) {
  std::lock_guard Guard(ScratchLock);
  return std::exchange(Kept[size_t(aKind)], {});
}

void AbKeepScratch(TAbScratch aKind, std::vector<Byte>& aBuffer) {
  // Declared outside the locked scope so that the unwanted buffer's memory is freed after the lock
  // is released.
  std::vector<Byte> Dropped;
  {
    std::lock_guard Guard(ScratchLock);
    std::vector<Byte>& Slot = Kept[size_t(aKind)];
    // Compares capacity, not size. On a swap the smaller buffer lands in aBuffer and is dropped;
    // on a tie the kept one stays.
    if (aBuffer.capacity() > Slot.capacity()) Slot.swap(aBuffer);
    Dropped.swap(aBuffer);
  }
}
