// A random-access temporary stream of any size that keeps a bounded number
// of 4 KiB pages in memory and moves the least recently used dirty pages to a
// swap file, which mirrors the stream's layout and is made on first need.
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"

inline constexpr Integer AB_VMSPageSize = 4096;
inline constexpr Integer AB_VMSMaxPages = 2048;
inline constexpr Integer LastLRUValue = 0x7FFFFFFF;

struct TvmsPage {
  Int64 vpStmOfs = 0;  // stream offset, a multiple of the page size
  Integer vpLRU = 0;
  bool vpDirty = false;
  Byte* vpData = nullptr;  // its AB_VMSPageSize bytes, in the stream's page memory
  // The stream's bookkeeping: the next page of the same hash bucket, and the
  // neighbours in use order (vpOlder leads to the least recently used).
  TvmsPage* vpNextInBucket = nullptr;
  TvmsPage* vpOlder = nullptr;
  TvmsPage* vpNewer = nullptr;
};

// A page is found through a hash of its offset and the least recently used
// one is the head of a list kept in use order, so that neither costs more
// with more pages. Runs of neighbouring pages move to and from the swap file
// in one transfer: the dirty neighbours of a page that leaves go with it (and
// stay, clean), and a read that goes on where the last one brought pages in
// brings in the next swapped pages with it; each such page counts as
// resident. A page about to be written whole is not read first. The pages'
// bytes lie side by side in blocks, and a page that leaves hands its place
// to the next one to come in, so that runs met in order usually lie in
// order there too and move without a copy. The blocks come as pages are
// needed, each as large as those before it together, up to the limit: a
// small stream costs what it holds, not the limit, and no page moves as
// the stream grows.
class TAbVirtualMemoryStream : public TStream {
  NV_CLASS(TAbVirtualMemoryStream, TStream)
 public:
  void Create();
  void Destroy() override;

  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Positions past the size are allowed; the bytes up to them read as zero.
  // An origin other than the three raises EAbVMSInvalidOrigin.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 NewSize) override;

  Int64 MaxMemToUse() const { return vmsMaxMemToUse; }
  void SetMaxMemToUse(Int64 Value);
  const String& SwapFileDirectory() const { return vmsSwapFileDir; }
  void SetSwapFileDirectory(const String& Value) { vmsSwapFileDir = Value; }
  // Empty until a page first had to leave memory.
  const String& SwapFileName() const { return vmsSwapFileName; }
  // Whether the swap file ever failed (to be made, positioned, written, read
  // or cut): a failure met while writing into the stream is then the swap
  // file's, not that of what was being written.
  bool SwapFailed() const { return vmsSwapFailed; }
  Integer ResidentPages() const { return vmsPageCount; }

 protected:
  Int64 GetSize() override { return vmsSize; }
  // The swap file's stream, on the empty file just made; tests watch or
  // fail it.
  virtual TStream* CreateSwapStream(const String& FileName);
  // What tests look at: whether the page at a page offset is in memory, the
  // cached page's offset, the last use stamp handed out, and the room.
  bool IsResident(Int64 PageOffset) const { return FindResident(PageOffset) != nullptr; }
  Int64 CachedPageOffset() const { return vmsCachePage ? vmsCachePage->vpStmOfs : -1; }
  Integer& LastStamp() { return vmsLRU; }
  // The pages the page memory has room for now.
  Integer AllocatedPages() const { return vmsCapacity; }

 private:
  enum TvmsUse { vuRead, vuWrite, vuOverwrite };  // vuOverwrite: every byte is written next

  void StampPage(TvmsPage* Page);
  TvmsPage* FindResident(Int64 PageOffset) const;
  // The page at PageOffset, the cached one without a search.
  TvmsPage* PageAt(Int64 PageOffset, TvmsUse Use);
  TvmsPage* GetPage(Int64 PageOffset, TvmsUse Use);
  // A page to bring in, with Taken more on their way in: a new one while the
  // limit allows, else the least recently used one, out of the lists.
  TvmsPage* TakeSlot(Integer Taken);
  TvmsPage* NewPage();
  void FreePage(TvmsPage* Page) { vmsFreePages.push_back(Page); }
  struct TvmsBlock {
    std::unique_ptr<TvmsPage[]> Pages;
    std::unique_ptr<Byte[]> Memory;  // their bytes, in the same order
    Integer Count;
  };
  static TvmsBlock NewBlock(Integer Pages);
  // A block of room for Pages more pages.
  void AddBlock(Integer Pages);
  // The page memory in one block of Pages pages, the resident pages moved
  // into it: what a lower limit no longer allows goes back.
  void Reallocate(Integer Pages);
  TvmsPage*& BucketOf(Int64 PageOffset) {
    return vmsBuckets[size_t(UInt64(PageOffset) / AB_VMSPageSize) & (vmsBuckets.size() - 1)];
  }
  // At least as many buckets as pages there is room for.
  void Rehash();
  void Link(TvmsPage* Page);
  void Unlink(TvmsPage* Page);
  TvmsPage* FirstPage() const;  // the resident page of the lowest offset
  // Writes Page and its dirty resident neighbours, all left clean.
  void SwapOutRun(TvmsPage* Page);
  void SwapWrite(Int64 Offset, const Byte* Data, Integer Count);
  void CutSwapFile(Int64 Extent);
  void SwapRead(Int64 Offset, Byte* Data, Integer Count);
  void SwapSeek(Int64 Offset);
  void OpenSwapFile();
  // Raises Error, the swap file counted as failed.
  template <class TError>
  [[noreturn]] void SwapFailure(const TError& Error) {
    vmsSwapFailed = true;
    throw Error;
  }
  // EAbVMSWriteFail for Count bytes, naming the swap file as the system
  // spells it and Reason.
  [[noreturn]] void SwapWriteFailure(Integer Count, const String& Reason);
  // Where a transfer whose pages lie apart in memory is gathered.
  Byte* RunBuffer();

  TvmsPage* vmsCachePage = nullptr;
  Integer vmsLRU = 0;
  Int64 vmsMaxMemToUse = 0;
  Integer vmsMaxPages = AB_VMSMaxPages;
  Integer vmsPageCount = 0;
  std::vector<TvmsBlock> vmsBlocks;
  Integer vmsCapacity = 0;  // the pages the blocks have room for, at most vmsMaxPages
  Integer vmsLastUsed = 0;  // how many pages of the last block were ever handed out
  std::vector<TvmsPage*> vmsFreePages;  // handed back since
  std::vector<TvmsPage*> vmsBuckets;  // a power of two of them
  TvmsPage* vmsOldest = nullptr;      // the use-order list's ends
  TvmsPage* vmsNewest = nullptr;
  Integer vmsRunPages = 1;            // the most pages one transfer moves
  std::unique_ptr<Byte[]> vmsRunBuffer;  // vmsRunPages pages, made on first need
  Int64 vmsReadAheadEnd = -1;         // where the last pages brought in by a read ended
  Int64 vmsPosition = 0;
  Int64 vmsSize = 0;
  String vmsSwapFileDir;
  String vmsSwapFileName;
  Int64 vmsSwapFileSize = 0;
  // How far the file may hold bytes: past vmsSwapFileSize only after a
  // write or a cut failed, until the next write past the extent cuts it.
  Int64 vmsSwapFileEnd = 0;
  Int64 vmsSwapPos = -1;              // the swap file's position; -1: unknown
  TStream* vmsSwapStream = nullptr;
  bool vmsSwapFailed = false;
};
