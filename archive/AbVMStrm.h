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
  Byte vpData[AB_VMSPageSize];
};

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
  Integer ResidentPages() const { return Integer(vmsPageList.size()); }

 protected:
  Int64 GetSize() override { return vmsSize; }

 private:
  void StampPage(TvmsPage* Page);
  TvmsPage* GetPage(Int64 PageOffset);
  // The index of the page at PageOffset, or where it would be inserted.
  size_t FindPage(Int64 PageOffset) const;
  size_t LeastRecentlyUsed() const;
  // Takes the page at Index out of the list, swapped out first when dirty.
  std::unique_ptr<TvmsPage> EvictPage(size_t Index);
  // The page at PageOffset, the last one used without a search.
  TvmsPage* PageAt(Int64 PageOffset);
  void SwapOut(TvmsPage* Page);
  void SwapIn(TvmsPage* Page);
  void OpenSwapFile();

  TvmsPage* vmsCachePage = nullptr;
  Integer vmsLRU = 0;
  Int64 vmsMaxMemToUse = 0;
  Integer vmsMaxPages = AB_VMSMaxPages;
  std::vector<std::unique_ptr<TvmsPage>> vmsPageList;  // sorted by offset
  Int64 vmsPosition = 0;
  Int64 vmsSize = 0;
  String vmsSwapFileDir;
  String vmsSwapFileName;
  Int64 vmsSwapFileSize = 0;
  TStream* vmsSwapStream = nullptr;
};
