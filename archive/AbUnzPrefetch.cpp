#include "AbUnzPrefetch.h"

#include <algorithm>

#include "AbDfCryS.h"
#include "AbOs.h"
#include "AbUnzPrc.h"
#include "ByteOrder.h"

namespace {

constexpr Integer EncryptHeaderSize = sizeof(TAbZipEncryptHeader::Bytes);
// The cancel flag is looked at between blocks.
#ifdef NV_SMALL_BUFFERS
constexpr Integer WorkBlock = 61;
#else
constexpr Integer WorkBlock = 256 * 1024;
#endif

// An entry's decrypted data, owned: what the decrypting stream would have
// given, from just past the encryption header to the end of the data.
class TAbPrefetchedStream : public TCustomMemoryStream {
  NV_CLASS(TAbPrefetchedStream, TCustomMemoryStream)
 public:
  void Create(std::unique_ptr<Byte[]> Data, Int64 Size) {
    inherited::Create();
    FData = std::move(Data);
    SetPointer(FData.get() + EncryptHeaderSize, Size - EncryptHeaderSize);
  }
  Integer Write(const void*, Integer) override {
    Assert(false, u"TAbPrefetchedStream.Write: the stream is read-only");
    return 0;
  }

 private:
  std::unique_ptr<Byte[]> FData;
};

}  // namespace

struct TAbUnzipPrefetcher::TJob : TAbQueuedJob {
  // Copied from the item on the main thread before the job is queued.
  Integer Index = 0;
  const TAbZipItem* Item = nullptr;  // compared, never followed
  Int64 Offset = 0, Size = 0, NextEntryStart = -1;
  Cardinal Crc = 0;
  String Password;
  RawByteString PasswordBytes;
  // The worker's results, read once the state says it is done.
  Int64 DataStart = -1;
  Cardinal CheckValue = 0;
  std::unique_ptr<Byte[]> Data;
};

TAbUnzipPrefetcher::TAbUnzipPrefetcher(TAbArchiveList* Items, TWanted Wanted, const String& FileName, THandle Same)
    : FItems(Items), FWanted(std::move(Wanted)), FFileName(FileName), FSame(Same) {
  FMaxWorkers = std::clamp<Integer>(CPUCount() - 1, 1, MaxWorkers);
  FWorkers = std::make_unique<TAbJobQueue<TJob>>([this](TJob& Job) { return Run(Job); });
}

TAbUnzipPrefetcher::~TAbUnzipPrefetcher() {
  for (const auto& Job : FJobs) Job->Cancel = true;
  FWorkers->Stop();
  if (FFile != InvalidFileHandle) FileClose(FFile);
}

bool TAbUnzipPrefetcher::Candidate(TAbArchiveItem* Item) {
  // The cheap tests first: most entries are small.
  const Int64 Size = Item->CompressedSize();
  if (Size < MinSize || Size > Budget || !Item->IsEncrypted() || Item->IsDirectory()) return false;
  auto* Zip = dynamic_cast<TAbZipItem*>(Item);
  return Zip && !Zip->Overlaps && Zip->Action() == aaNone && Zip->DiskNumberStart() == 0 &&
         (Zip->VersionNeededToExtract() & 0xFF) <= Ab_ZipVersion &&
         AbUnzipMethodSupported(Zip->ItemInfo()->CompressionMethodField()) && FWanted(Item);
}

void TAbUnzipPrefetcher::Drop(const std::shared_ptr<TJob>& Job) {
  // A queued job is skipped by the worker that meets it; a running one
  // stops at its next block and frees its data.
  Job->Cancel = true;
  FInFlight -= Job->Size;
}

void TAbUnzipPrefetcher::Schedule(TAbZipItem* Item, const String& Password) {
  if (FDisabled) return;
  try {
    const Integer Index = FItems->IndexOf(Item);
    if (Index < 0) return;
    while (!FJobs.empty() && FJobs.front()->Index <= Index) {
      Drop(FJobs.front());
      FJobs.pop_front();
    }
    if (Password != FPassword) {
      // The queued jobs would only fail their header check.
      for (const auto& Job : FJobs) Drop(Job);
      FJobs.clear();
      bool UsedDefault;
      FPasswordBytes = AbOsEncode(Password, 0, false, UsedDefault);
      FPassword = Password;
      FScan = Index + 1;
    }
    FScan = std::max(FScan, Index + 1);
    for (; FScan < FItems->Count(); ++FScan) {
      TAbArchiveItem* Next = FItems->Get(FScan);
      if (!Candidate(Next)) continue;
      if (FInFlight + Next->CompressedSize() > Budget) break;
      Queue(FScan, static_cast<TAbZipItem*>(Next));
      if (FDisabled) return;
    }
  } catch (...) {
    // Whatever went wrong here, the entries are still extracted serially.
    FDisabled = true;
  }
}

void TAbUnzipPrefetcher::Queue(Integer Index, TAbZipItem* Item) {
  if (FFile == InvalidFileHandle) {
    FFile = AbOsReopenForReading(FFileName, FSame);
    if (FFile == InvalidFileHandle) {
      FDisabled = true;
      return;
    }
  }
  auto Job = std::make_shared<TJob>();
  Job->Index = Index;
  Job->Item = Item;
  Job->Offset = Item->RelativeOffset();
  Job->Size = Item->CompressedSize();
  Job->NextEntryStart = Item->NextEntryStart;
  Job->Crc = Item->CRC32();
  Job->Password = FPassword;
  Job->PasswordBytes = FPasswordBytes;
  // Without any worker nothing would ever run the queue.
  if (FWorkers->Workers() < FMaxWorkers && !FWorkers->AddWorker() && FWorkers->Workers() == 0) {
    for (const auto& J : FJobs) Drop(J);
    FJobs.clear();
    FDisabled = true;
    return;
  }
  FJobs.push_back(Job);
  FInFlight += Job->Size;
  FWorkers->Push(Job);
}

TStream* TAbUnzipPrefetcher::Take(TAbZipItem* Item, const String& Password, Cardinal CheckValue, Int64 DataStart) {
  // The entry handed out before is done with by now.
  FInFlight -= FLastTaken;
  FLastTaken = 0;
  const Integer Index = FItems->IndexOf(Item);
  while (!FJobs.empty() && FJobs.front()->Index < Index) {
    Drop(FJobs.front());
    FJobs.pop_front();
  }
  if (FJobs.empty() || FJobs.front()->Index != Index || FJobs.front()->Item != Item) return nullptr;
  std::shared_ptr<TJob> Job = FJobs.front();
  FJobs.pop_front();
  if (Job->Password != Password) {
    Drop(Job);
    return nullptr;
  }
  const bool Done = FWorkers->Wait(*Job);
  FInFlight -= Job->Size;
  if (!Done || Job->DataStart != DataStart || Job->CheckValue != CheckValue) return nullptr;
  FLastTaken = Job->Size;
  FInFlight += FLastTaken;
  TStream* Result = New<TAbPrefetchedStream>(std::move(Job->Data), Job->Size);
  ++FServed;
  return Result;
}

// Reads and checks the local header by hand, reads the data, checks the
// encryption header and decrypts; False on anything unexpected.
bool TAbUnzipPrefetcher::Run(TJob& Job) {
  try {
    Byte Header[Ab_ZipLocalFileHeaderSize];
    if (AbOsReadAt(FFile, Job.Offset, Header, Ab_ZipLocalFileHeaderSize) != Ab_ZipLocalFileHeaderSize ||
        GetLE32(Header) != Ab_ZipLocalFileHeaderSignature)
      return false;
    const Word Flags = GetLE16(Header + 6);
    const Word Time = GetLE16(Header + 10);
    const Int64 Start = Job.Offset + Ab_ZipLocalFileHeaderSize + GetLE16(Header + 26) + GetLE16(Header + 28);
    // The same bound the main thread applies: the data ends before the next entry.
    if (Job.Size < EncryptHeaderSize || (Job.NextEntryStart >= 0 && Job.Size > Job.NextEntryStart - Start))
      return false;
    Job.DataStart = Start;
    Job.CheckValue = AbEncryptCheckValue(Flags, Time, Job.Crc);
    std::unique_ptr<Byte[]> Data(new Byte[size_t(Job.Size)]);
    TAbZipKeys Keys;
    Int64 Done = 0;
    while (Done < Job.Size) {
      if (Job.Cancel) return false;
      const Integer Count = Integer(std::min<Int64>(WorkBlock, Job.Size - Done));
      if (AbOsReadAt(FFile, Start + Done, Data.get() + Done, Count) != Count) return false;
      Byte* Cipher = Data.get() + Done;
      Integer Left = Count;
      if (Done == 0) {
        TAbZipEncryptHeader Encrypt;
        std::copy(Cipher, Cipher + EncryptHeaderSize, Encrypt.Bytes);
        if (!Keys.Start(Job.PasswordBytes, Encrypt, Job.CheckValue)) return false;
        Cipher += EncryptHeaderSize;
        Left -= EncryptHeaderSize;
      }
      Keys.Decode(Cipher, Left);
      Done += Count;
    }
    Job.Data = std::move(Data);
    return true;
  } catch (...) {
    return false;
  }
}
