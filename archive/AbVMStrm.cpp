#include "AbVMStrm.h"

#include <algorithm>
#include <cstring>

#include "AbExcept.h"
#include "AbUtils.h"

namespace {
constexpr Int64 PageMask = ~Int64(AB_VMSPageSize - 1);
Int64 RoundUpToPage(Int64 V) { return (V + AB_VMSPageSize - 1) & PageMask; }
}  // namespace

void TAbVirtualMemoryStream::Create() {
  inherited::Create();
  vmsMaxMemToUse = Int64(AB_VMSMaxPages) * AB_VMSPageSize;
  vmsMaxPages = AB_VMSMaxPages;
  auto First = std::make_unique<TvmsPage>();
  std::memset(First->vpData, 0, AB_VMSPageSize);
  StampPage(First.get());
  vmsCachePage = First.get();
  vmsPageList.push_back(std::move(First));
}

void TAbVirtualMemoryStream::Destroy() {
  FreeAndNil(vmsSwapStream);
  if (!vmsSwapFileName.empty()) RemoveFile(vmsSwapFileName);
  vmsCachePage = nullptr;
  vmsPageList.clear();
  inherited::Destroy();
}

void TAbVirtualMemoryStream::StampPage(TvmsPage* Page) {
  if (vmsLRU == LastLRUValue) {
    for (auto& P : vmsPageList) P->vpLRU = 0;
    vmsLRU = 0;
  }
  Page->vpLRU = ++vmsLRU;
}

size_t TAbVirtualMemoryStream::FindPage(Int64 PageOffset) const {
  auto It = std::lower_bound(vmsPageList.begin(), vmsPageList.end(), PageOffset,
                             [](const std::unique_ptr<TvmsPage>& P, Int64 Ofs) { return P->vpStmOfs < Ofs; });
  return size_t(It - vmsPageList.begin());
}

size_t TAbVirtualMemoryStream::LeastRecentlyUsed() const {
  size_t Result = 0;
  for (size_t I = 1; I < vmsPageList.size(); ++I)
    if (vmsPageList[I]->vpLRU < vmsPageList[Result]->vpLRU) Result = I;
  return Result;
}

TvmsPage* TAbVirtualMemoryStream::GetPage(Int64 PageOffset) {
  size_t Index = FindPage(PageOffset);
  if (Index < vmsPageList.size() && vmsPageList[Index]->vpStmOfs == PageOffset) {
    TvmsPage* Hit = vmsPageList[Index].get();
    StampPage(Hit);
    vmsCachePage = Hit;
    return Hit;
  }
  std::unique_ptr<TvmsPage> Page;
  if (vmsPageList.size() < size_t(vmsMaxPages)) {
    Page = std::make_unique<TvmsPage>();
  } else {
    const size_t Victim = LeastRecentlyUsed();
    Page = EvictPage(Victim);
    if (Victim < Index) --Index;
  }
  Page->vpStmOfs = PageOffset;
  Page->vpDirty = false;
  SwapIn(Page.get());  // on failure the page goes away unused
  StampPage(Page.get());
  vmsCachePage = Page.get();
  vmsPageList.insert(vmsPageList.begin() + std::ptrdiff_t(Index), std::move(Page));
  return vmsCachePage;
}

std::unique_ptr<TvmsPage> TAbVirtualMemoryStream::EvictPage(size_t Index) {
  if (vmsPageList[Index]->vpDirty) SwapOut(vmsPageList[Index].get());
  std::unique_ptr<TvmsPage> Page = std::move(vmsPageList[Index]);
  vmsPageList.erase(vmsPageList.begin() + std::ptrdiff_t(Index));
  // The page may have been the cached one; it is not resident now.
  vmsCachePage = vmsPageList.empty() ? nullptr : vmsPageList.front().get();
  return Page;
}

TvmsPage* TAbVirtualMemoryStream::PageAt(Int64 PageOffset) {
  return vmsCachePage && vmsCachePage->vpStmOfs == PageOffset ? vmsCachePage : GetPage(PageOffset);
}

void TAbVirtualMemoryStream::OpenSwapFile() {
  String Name;
  try {
    Name = AbCreateTempFile(vmsSwapFileDir);
    vmsSwapStream = New<TFileStream>(Name, fmCreate);
  } catch (const Exception&) {
    if (!Name.empty()) RemoveFile(Name);
    throw EAbVMSErrorOpenSwap(Name);
  }
  vmsSwapFileName = Name;
}

void TAbVirtualMemoryStream::SwapOut(TvmsPage* Page) {
  if (!vmsSwapStream) OpenSwapFile();
  if (vmsSwapStream->Seek(Page->vpStmOfs, soBeginning) != Page->vpStmOfs) throw EAbVMSSeekFail(vmsSwapFileName);
  if (vmsSwapStream->Write(Page->vpData, AB_VMSPageSize) != AB_VMSPageSize)
    throw EAbVMSWriteFail(AB_VMSPageSize, vmsSwapFileName);
  vmsSwapFileSize = std::max(vmsSwapFileSize, Page->vpStmOfs + AB_VMSPageSize);
  Page->vpDirty = false;
}

void TAbVirtualMemoryStream::SwapIn(TvmsPage* Page) {
  if (!vmsSwapStream || Page->vpStmOfs >= vmsSwapFileSize) {
    std::memset(Page->vpData, 0, AB_VMSPageSize);
    return;
  }
  if (vmsSwapStream->Seek(Page->vpStmOfs, soBeginning) != Page->vpStmOfs) throw EAbVMSSeekFail(vmsSwapFileName);
  if (vmsSwapStream->Read(Page->vpData, AB_VMSPageSize) != AB_VMSPageSize)
    throw EAbVMSReadFail(AB_VMSPageSize, vmsSwapFileName);
}

void TAbVirtualMemoryStream::SetMaxMemToUse(Int64 Value) {
  const Int64 Pages = Value <= 0 ? 1 : std::min<Int64>((Value + AB_VMSPageSize - 1) / AB_VMSPageSize, AB_VMSMaxPages);
  while (vmsPageList.size() > size_t(Pages)) EvictPage(LeastRecentlyUsed());
  vmsMaxPages = Integer(Pages);
  vmsMaxMemToUse = Pages * AB_VMSPageSize;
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
    TvmsPage* Page = PageAt(PageOfs);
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
    TvmsPage* Page = PageAt(PageOfs);
    const Integer InPage = Integer(vmsPosition - PageOfs);
    const Integer N = std::min(Count - Done, AB_VMSPageSize - InPage);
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
    while (vmsPageList.size() > 1 && vmsPageList.back()->vpStmOfs >= NewSize) vmsPageList.pop_back();
    vmsCachePage = vmsPageList.empty() ? nullptr : vmsPageList.front().get();
    if (vmsCachePage && vmsCachePage->vpStmOfs >= NewSize) {
      std::memset(vmsCachePage->vpData, 0, AB_VMSPageSize);
      vmsCachePage->vpDirty = false;
    }
    // The swap file is cut too: pages it holds past the new end are stale,
    // and a later page written beyond them must find zeros in between.
    const Int64 Extent = RoundUpToPage(NewSize);
    if (vmsSwapFileSize > Extent) {
      vmsSwapFileSize = Extent;
      vmsSwapStream->SetSize(Extent);
    }
    // Bytes past the end must read as zero if the stream grows again.
    if (const Integer Tail = Integer(NewSize & (AB_VMSPageSize - 1))) {
      TvmsPage* Page = GetPage(NewSize & PageMask);
      std::memset(Page->vpData + Tail, 0, size_t(AB_VMSPageSize - Tail));
      Page->vpDirty = true;
    }
  }
  vmsSize = NewSize;
  vmsPosition = std::min(vmsPosition, vmsSize);
}
