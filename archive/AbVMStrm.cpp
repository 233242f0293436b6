#include "AbVMStrm.h"

#include <algorithm>
#include <cstring>

#include "AbExcept.h"
#include "AbOs.h"
#include "AbUtils.h"

namespace {
constexpr Int64 PageMask = ~Int64(AB_VMSPageSize - 1);
constexpr Integer MaxRunPages = 32;
// The first block: a stream of a few pages never needs another.
constexpr Integer FirstCapacity = 16;
Int64 RoundUpToPage(Int64 V) { return (V + AB_VMSPageSize - 1) & PageMask; }

// What the system said of a failed call on the swap file: its own text
// where the error carries its number, else what the error said.
String SystemReason(const Exception& E) {
  Cardinal Code = 0;
  if (const auto* Io = dynamic_cast<const EInOutError*>(&E)) Code = Cardinal(Io->ErrorCode);
  if (const auto* Os = dynamic_cast<const EOSError*>(&E)) Code = Os->ErrorCode;
  return Code ? SysErrorMessage(Code) : E.Message();
}

// Why the swap file took fewer bytes than it was given: the system's reason
// where the file is one the library writes whole.
String WriteRefusal(const TStream* Swap) {
  const auto* Written = dynamic_cast<const TAbOsWrittenFile*>(Swap);
  return Written && Written->Refused() ? Written->RefusalReason() : String(SWriteError);
}

// Whether the pages' bytes follow one another in memory.
bool Adjacent(TvmsPage* const* Pages, Integer Count) {
  for (Integer I = 1; I < Count; ++I)
    if (Pages[I]->vpData != Pages[0]->vpData + size_t(I) * AB_VMSPageSize) return false;
  return true;
}
}  // namespace

void TAbVirtualMemoryStream::Create() {
  inherited::Create();
  SetMaxMemToUse(Int64(AB_VMSMaxPages) * AB_VMSPageSize);
  TvmsPage* First = NewPage();
  std::memset(First->vpData, 0, AB_VMSPageSize);
  Link(First);
  StampPage(First);
  vmsCachePage = First;
}

void TAbVirtualMemoryStream::Destroy() {
  FreeAndNil(vmsSwapStream);
  if (!vmsSwapFileName.empty()) RemoveFile(vmsSwapFileName);
  vmsCachePage = vmsOldest = vmsNewest = nullptr;
  vmsPageCount = 0;
  vmsBlocks.clear();
  inherited::Destroy();
}

// The file was just made empty: opened as it is, not truncated again, which
// some file systems take for a rewrite whose pages they flush on closing.
TStream* TAbVirtualMemoryStream::CreateSwapStream(const String& FileName) {
  return New<TAbOsWrittenFile>(FileName, Word(fmOpenReadWrite | fmShareExclusive));
}

void TAbVirtualMemoryStream::StampPage(TvmsPage* Page) {
  if (vmsLRU == LastLRUValue) {
    // Every stamp starts again from 0; pages of equal stamps leave by
    // offset, so the use order becomes the offset order.
    std::vector<TvmsPage*> All;
    All.reserve(size_t(vmsPageCount));
    for (TvmsPage* P = vmsOldest; P; P = P->vpNewer) All.push_back(P);
    std::sort(All.begin(), All.end(), [](const TvmsPage* A, const TvmsPage* B) { return A->vpStmOfs < B->vpStmOfs; });
    vmsOldest = vmsNewest = nullptr;
    for (TvmsPage* P : All) {
      P->vpLRU = 0;
      P->vpOlder = vmsNewest;
      P->vpNewer = nullptr;
      (vmsNewest ? vmsNewest->vpNewer : vmsOldest) = P;
      vmsNewest = P;
    }
    vmsLRU = 0;
  }
  Page->vpLRU = ++vmsLRU;
  if (Page == vmsNewest) return;
  // To the newest end of the use order.
  (Page->vpOlder ? Page->vpOlder->vpNewer : vmsOldest) = Page->vpNewer;
  Page->vpNewer->vpOlder = Page->vpOlder;
  Page->vpOlder = vmsNewest;
  Page->vpNewer = nullptr;
  vmsNewest->vpNewer = Page;
  vmsNewest = Page;
}

TvmsPage* TAbVirtualMemoryStream::FindResident(Int64 PageOffset) const {
  TvmsPage* P = vmsBuckets[size_t(UInt64(PageOffset) / AB_VMSPageSize) & (vmsBuckets.size() - 1)];
  while (P && P->vpStmOfs != PageOffset) P = P->vpNextInBucket;
  return P;
}

void TAbVirtualMemoryStream::Link(TvmsPage* Page) {
  TvmsPage*& Head = BucketOf(Page->vpStmOfs);
  Page->vpNextInBucket = Head;
  Head = Page;
  Page->vpOlder = vmsNewest;
  Page->vpNewer = nullptr;
  (vmsNewest ? vmsNewest->vpNewer : vmsOldest) = Page;
  vmsNewest = Page;
  ++vmsPageCount;
}

void TAbVirtualMemoryStream::Unlink(TvmsPage* Page) {
  TvmsPage** At = &BucketOf(Page->vpStmOfs);
  while (*At != Page) At = &(*At)->vpNextInBucket;
  *At = Page->vpNextInBucket;
  (Page->vpOlder ? Page->vpOlder->vpNewer : vmsOldest) = Page->vpNewer;
  (Page->vpNewer ? Page->vpNewer->vpOlder : vmsNewest) = Page->vpOlder;
  Page->vpNextInBucket = Page->vpOlder = Page->vpNewer = nullptr;
  --vmsPageCount;
  if (vmsCachePage == Page) vmsCachePage = nullptr;
}

TvmsPage* TAbVirtualMemoryStream::FirstPage() const {
  TvmsPage* First = vmsOldest;
  for (TvmsPage* P = vmsOldest; P; P = P->vpNewer)
    if (P->vpStmOfs < First->vpStmOfs) First = P;
  return First;
}

TvmsPage* TAbVirtualMemoryStream::NewPage() {
  if (!vmsFreePages.empty()) {
    TvmsPage* Page = vmsFreePages.back();
    vmsFreePages.pop_back();
    return Page;
  }
  // Every page handed out is resident, on its way in or free, so there is
  // room below the limit for another block.
  if (vmsBlocks.empty() || vmsLastUsed == vmsBlocks.back().Count)
    AddBlock(std::max(1, std::min(vmsMaxPages - vmsCapacity, std::max(vmsCapacity, FirstCapacity))));
  return &vmsBlocks.back().Pages[size_t(vmsLastUsed++)];
}

TAbVirtualMemoryStream::TvmsBlock TAbVirtualMemoryStream::NewBlock(Integer Pages) {
  TvmsBlock Block{std::make_unique<TvmsPage[]>(size_t(Pages)),
                  // Not cleared: a page is filled when it comes in, and
                  // memory the stream never reaches is never touched.
                  std::make_unique_for_overwrite<Byte[]>(size_t(Pages) * AB_VMSPageSize), Pages};
  for (Integer I = 0; I < Pages; ++I) Block.Pages[size_t(I)].vpData = Block.Memory.get() + size_t(I) * AB_VMSPageSize;
  return Block;
}

void TAbVirtualMemoryStream::AddBlock(Integer Pages) {
  vmsBlocks.push_back(NewBlock(Pages));
  vmsCapacity += Pages;
  vmsLastUsed = 0;
  Rehash();
}

void TAbVirtualMemoryStream::Rehash() {
  size_t Buckets = 8;
  while (Buckets < size_t(vmsCapacity)) Buckets *= 2;
  if (Buckets == vmsBuckets.size()) return;
  vmsBuckets.assign(Buckets, nullptr);
  for (TvmsPage* P = vmsOldest; P; P = P->vpNewer) {
    TvmsPage*& Head = BucketOf(P->vpStmOfs);
    P->vpNextInBucket = Head;
    Head = P;
  }
}

void TAbVirtualMemoryStream::Reallocate(Integer Pages) {
  TvmsBlock Block = NewBlock(Pages);
  // The resident pages move over in use order, with what they hold.
  TvmsPage* const OldCache = vmsCachePage;
  TvmsPage* P = vmsOldest;
  vmsOldest = vmsNewest = vmsCachePage = nullptr;
  vmsPageCount = 0;
  vmsCapacity = Pages;
  vmsBuckets.clear();
  Rehash();
  Integer Used = 0;
  for (; P; P = P->vpNewer, ++Used) {
    TvmsPage* To = &Block.Pages[size_t(Used)];
    To->vpStmOfs = P->vpStmOfs;
    To->vpLRU = P->vpLRU;
    To->vpDirty = P->vpDirty;
    std::memcpy(To->vpData, P->vpData, AB_VMSPageSize);
    Link(To);
    if (P == OldCache) vmsCachePage = To;
  }
  vmsBlocks.clear();
  vmsBlocks.push_back(std::move(Block));
  vmsLastUsed = Used;
  vmsFreePages.clear();
}

TvmsPage* TAbVirtualMemoryStream::PageAt(Int64 PageOffset, TvmsUse Use) {
  return vmsCachePage && vmsCachePage->vpStmOfs == PageOffset ? vmsCachePage : GetPage(PageOffset, Use);
}

TvmsPage* TAbVirtualMemoryStream::TakeSlot(Integer Taken) {
  if (vmsPageCount + Taken < vmsMaxPages) return NewPage();
  TvmsPage* Victim = vmsOldest;
  if (Victim->vpDirty) SwapOutRun(Victim);
  Unlink(Victim);
  return Victim;
}

TvmsPage* TAbVirtualMemoryStream::GetPage(Int64 PageOffset, TvmsUse Use) {
  if (TvmsPage* Hit = FindResident(PageOffset)) {
    StampPage(Hit);
    vmsCachePage = Hit;
    return Hit;
  }
  const bool Swapped = vmsSwapStream && PageOffset < vmsSwapFileSize;
  // A read that goes on where the pages last brought in ended takes the
  // swapped pages after it along.
  Integer Count = 1;
  if (Use == vuRead && Swapped && PageOffset == vmsReadAheadEnd)
    while (Count < vmsRunPages && PageOffset + Int64(Count) * AB_VMSPageSize < vmsSwapFileSize &&
           !FindResident(PageOffset + Int64(Count) * AB_VMSPageSize))
      ++Count;
  TvmsPage* Slots[MaxRunPages];
  Integer Taken = 0;
  try {
    for (; Taken < Count; ++Taken) Slots[Taken] = TakeSlot(Taken);
    if (!Swapped) {
      if (Use != vuOverwrite) std::memset(Slots[0]->vpData, 0, AB_VMSPageSize);
    } else if (Count == 1) {
      if (Use != vuOverwrite) SwapRead(PageOffset, Slots[0]->vpData, AB_VMSPageSize);
    } else if (Adjacent(Slots, Count)) {
      SwapRead(PageOffset, Slots[0]->vpData, Count * AB_VMSPageSize);
    } else {
      Byte* Run = RunBuffer();
      SwapRead(PageOffset, Run, Count * AB_VMSPageSize);
      for (Integer I = 0; I < Count; ++I)
        std::memcpy(Slots[I]->vpData, Run + size_t(I) * AB_VMSPageSize, AB_VMSPageSize);
    }
  } catch (...) {
    // What failed to come in is never used.
    for (Integer I = 0; I < Taken; ++I) FreePage(Slots[I]);
    throw;
  }
  if (Use == vuRead) vmsReadAheadEnd = PageOffset + Int64(Count) * AB_VMSPageSize;
  // The page asked for is the one used last.
  for (Integer I = 1; I <= Count; ++I) {
    TvmsPage* Page = Slots[I % Count];
    Page->vpStmOfs = PageOffset + Int64(I % Count) * AB_VMSPageSize;
    Page->vpDirty = false;
    Link(Page);
    StampPage(Page);
  }
  vmsCachePage = Slots[0];
  return vmsCachePage;
}

Byte* TAbVirtualMemoryStream::RunBuffer() {
  if (!vmsRunBuffer) vmsRunBuffer = std::make_unique_for_overwrite<Byte[]>(size_t(vmsRunPages) * AB_VMSPageSize);
  return vmsRunBuffer.get();
}

void TAbVirtualMemoryStream::SwapOutRun(TvmsPage* Page) {
  // The dirty resident pages on either side, up to one transfer.
  TvmsPage* Run[MaxRunPages];
  Integer Count = 0;
  Int64 First = Page->vpStmOfs;
  while (Count + 1 < vmsRunPages && First > 0) {
    TvmsPage* P = FindResident(First - AB_VMSPageSize);
    if (!P || !P->vpDirty) break;
    First -= AB_VMSPageSize;
    ++Count;
  }
  ++Count;  // the page itself
  Int64 End = Page->vpStmOfs + AB_VMSPageSize;
  while (Count < vmsRunPages) {
    TvmsPage* P = FindResident(End);
    if (!P || !P->vpDirty) break;
    End += AB_VMSPageSize;
    ++Count;
  }
  for (Integer I = 0; I < Count; ++I) Run[I] = FindResident(First + Int64(I) * AB_VMSPageSize);
  if (Adjacent(Run, Count)) {
    SwapWrite(First, Run[0]->vpData, Count * AB_VMSPageSize);
  } else {
    Byte* Buffer = RunBuffer();
    for (Integer I = 0; I < Count; ++I)
      std::memcpy(Buffer + size_t(I) * AB_VMSPageSize, Run[I]->vpData, AB_VMSPageSize);
    SwapWrite(First, Buffer, Count * AB_VMSPageSize);
  }
  for (Integer I = 0; I < Count; ++I) Run[I]->vpDirty = false;
}

void TAbVirtualMemoryStream::OpenSwapFile() {
  const String Folder = AbTempFileFolder(vmsSwapFileDir);
  String Name;
  try {
    Name = AbCreateTempFile(Folder);
    vmsSwapStream = CreateSwapStream(Name);
  } catch (const Exception& E) {
    // The folder as the system spells it, and the system's reason where it
    // gave one (a file that could not be made), else what the open said.
    const String Reason = SystemReason(E);
    if (!Name.empty()) RemoveFile(Name);
    SwapFailure(EAbVMSErrorOpenSwap(AbOsShownPath(IncludeTrailingPathDelimiter(Folder)), Reason));
  }
  vmsSwapFileName = Name;
  vmsSwapPos = 0;
}

void TAbVirtualMemoryStream::SwapSeek(Int64 Offset) {
  if (vmsSwapPos == Offset) return;
  vmsSwapPos = -1;
  if (vmsSwapStream->Seek(Offset, soBeginning) != Offset) SwapFailure(EAbVMSSeekFail(vmsSwapFileName));
  vmsSwapPos = Offset;
}

void TAbVirtualMemoryStream::CutSwapFile(Int64 Extent) {
  vmsSwapPos = -1;
  try {
    vmsSwapStream->SetSize(Extent);
  } catch (...) {
    vmsSwapFailed = true;
    throw;
  }
  vmsSwapFileEnd = Extent;
}

void TAbVirtualMemoryStream::SwapWrite(Int64 Offset, const Byte* Data, Integer Count) {
  if (!vmsSwapStream) OpenSwapFile();
  // A write past the extent makes the gap before it part of the file: bytes
  // a failed write or cut left there would read back in place of zeros.
  if (Offset > vmsSwapFileSize && vmsSwapFileEnd > vmsSwapFileSize) {
    try {
      CutSwapFile(vmsSwapFileSize);
    } catch (const Exception& E) {
      SwapWriteFailure(Count, SystemReason(E));
    }
  }
  SwapSeek(Offset);
  vmsSwapPos = -1;
  // Counted before the write: one that fails may still have left bytes.
  vmsSwapFileEnd = std::max(vmsSwapFileEnd, Offset + Count);
  if (vmsSwapStream->Write(Data, Count) != Count) SwapWriteFailure(Count, WriteRefusal(vmsSwapStream));
  vmsSwapPos = Offset + Count;
  vmsSwapFileSize = std::max(vmsSwapFileSize, RoundUpToPage(Offset + Count));
}

void TAbVirtualMemoryStream::SwapWriteFailure(Integer Count, const String& Reason) {
  SwapFailure(EAbVMSWriteFail(Count, AbOsShownPath(vmsSwapFileName), Reason));
}

void TAbVirtualMemoryStream::SwapRead(Int64 Offset, Byte* Data, Integer Count) {
  SwapSeek(Offset);
  vmsSwapPos = -1;
  if (vmsSwapStream->Read(Data, Count) != Count) SwapFailure(EAbVMSReadFail(Count, vmsSwapFileName));
  vmsSwapPos = Offset + Count;
}

void TAbVirtualMemoryStream::SetMaxMemToUse(Int64 Value) {
  const Int64 Pages = Value <= 0 ? 1 : std::min<Int64>((Value + AB_VMSPageSize - 1) / AB_VMSPageSize, AB_VMSMaxPages);
  if (vmsPageCount > Pages) {
    while (vmsPageCount > Pages) {
      TvmsPage* Victim = vmsOldest;
      if (Victim->vpDirty) SwapOutRun(Victim);
      Unlink(Victim);
      FreePage(Victim);
    }
    vmsCachePage = FirstPage();
  }
  vmsMaxPages = Integer(Pages);
  // Memory for the pages comes as they are needed; a lower limit gives back
  // what it no longer allows.
  if (vmsCapacity > Pages) Reallocate(std::max(vmsPageCount, Integer(std::min<Int64>(Pages, FirstCapacity))));
  vmsMaxMemToUse = Pages * AB_VMSPageSize;
  // Transfers stay a small part of the memory allowed.
  const Integer RunPages = std::clamp(vmsMaxPages / 16, 1, MaxRunPages);
  if (RunPages != vmsRunPages) vmsRunBuffer.reset();
  vmsRunPages = RunPages;
}

Int64 TAbVirtualMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: vmsPosition = Offset; break;
    case soCurrent: vmsPosition += Offset; break;
    case soEnd: vmsPosition = vmsSize + Offset; break;
    default: throw EAbVMSInvalidOrigin(Integer(Origin));
  }
  return vmsPosition;
}

Integer TAbVirtualMemoryStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0 || vmsPosition < 0 || vmsPosition >= vmsSize) return 0;
  const Integer Total = Integer(std::min<Int64>(Count, vmsSize - vmsPosition));
  Byte* Out = static_cast<Byte*>(Buffer);
  for (Integer Done = 0; Done < Total;) {
    const Int64 PageOfs = vmsPosition & PageMask;
    TvmsPage* Page = PageAt(PageOfs, vuRead);
    const Integer InPage = Integer(vmsPosition - PageOfs);
    const Integer N = std::min(Total - Done, AB_VMSPageSize - InPage);
    std::memcpy(Out + Done, Page->vpData + InPage, size_t(N));
    Done += N;
    vmsPosition += N;
  }
  return Total;
}

Integer TAbVirtualMemoryStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0 || vmsPosition < 0) return 0;
  const Byte* In = static_cast<const Byte*>(Buffer);
  for (Integer Done = 0; Done < Count;) {
    const Int64 PageOfs = vmsPosition & PageMask;
    const Integer InPage = Integer(vmsPosition - PageOfs);
    const Integer N = std::min(Count - Done, AB_VMSPageSize - InPage);
    TvmsPage* Page = PageAt(PageOfs, N == AB_VMSPageSize ? vuOverwrite : vuWrite);
    std::memcpy(Page->vpData + InPage, In + Done, size_t(N));
    Page->vpDirty = true;
    Done += N;
    vmsPosition += N;
    vmsSize = std::max(vmsSize, vmsPosition);
  }
  return Count;
}

void TAbVirtualMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) throw EStreamError(u"Invalid stream size %d", {NewSize});
  if (NewSize < vmsSize) {
    // Pages at or past the new end go, but never the first one.
    TvmsPage* First = FirstPage();
    for (TvmsPage *P = vmsOldest, *Next; P; P = Next) {
      Next = P->vpNewer;
      if (P != First && P->vpStmOfs >= NewSize) {
        Unlink(P);
        FreePage(P);
      }
    }
    vmsCachePage = First;
    if (First && First->vpStmOfs >= NewSize) {
      std::memset(First->vpData, 0, AB_VMSPageSize);
      First->vpDirty = false;
    }
    // The swap file is cut too: pages it holds past the new end are stale,
    // and a later page written beyond them must find zeros in between.
    const Int64 Extent = RoundUpToPage(NewSize);
    if (vmsSwapFileSize > Extent) {
      vmsSwapFileSize = Extent;
      CutSwapFile(Extent);
    }
    // Bytes past the end must read as zero if the stream grows again, where
    // the page lies in memory or in the swap file.
    if (const Integer Tail = Integer(NewSize & (AB_VMSPageSize - 1))) {
      if (TvmsPage* Page = FindResident(NewSize & PageMask)) {
        std::memset(Page->vpData + Tail, 0, size_t(AB_VMSPageSize - Tail));
        Page->vpDirty = true;
      } else if (NewSize < vmsSwapFileSize) {
        static const Byte Zeros[AB_VMSPageSize] = {};
        SwapWrite(NewSize, Zeros, AB_VMSPageSize - Tail);
      }
    }
    vmsReadAheadEnd = -1;
  }
  vmsSize = NewSize;
  vmsPosition = std::min(vmsPosition, vmsSize);
}
