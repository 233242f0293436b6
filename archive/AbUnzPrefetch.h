// Decrypting ahead during one extraction run of a zip archive opened from a
// file. Each encrypted entry's key chain starts from the password and its
// own header, so the coming large entries decrypt on worker threads while
// the main thread extracts the current ones. A worker only reads the file
// through a handle of its own and writes its job; it makes no framework
// object and raises no event. Whatever a job finds wrong just fails it, and
// the entry then takes the serial road with its errors and questions.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "AbJobQueue.h"
#include "AbZipTyp.h"

class TAbUnzipPrefetcher {
 public:
  using TWanted = std::function<bool(TAbArchiveItem*)>;
  // Entries below MinSize are left to the main thread; jobs hold at most
  // Budget bytes together (the entry being extracted counted too).
#ifdef NV_SMALL_BUFFERS
  static constexpr Int64 MinSize = 16, Budget = 1024;
#else
  static constexpr Int64 MinSize = 128 * 1024, Budget = 64 * 1024 * 1024;
#endif
  static constexpr Integer MaxWorkers = 4;

  // Items: the run's list; Wanted: what the run will extract of it; the
  // archive's file is FileName, open as Same.
  TAbUnzipPrefetcher(TAbArchiveList* Items, TWanted Wanted, const String& FileName, THandle Same);
  // Stops every job and joins the workers.
  ~TAbUnzipPrefetcher();
  TAbUnzipPrefetcher(const TAbUnzipPrefetcher&) = delete;
  TAbUnzipPrefetcher& operator=(const TAbUnzipPrefetcher&) = delete;

  // Item has just been opened with Password: queues the next entries the
  // run will extract that are worth it, as far as the budget allows.
  void Schedule(TAbZipItem* Item, const String& Password);
  // The decrypted data of Item, just past its encryption header, as a
  // stream that owns it; nil when no sound job matches the password, the
  // check value and the data's start the main thread found (the caller
  // then decrypts as always). Waits for the item's job to end.
  TStream* Take(TAbZipItem* Item, const String& Password, Cardinal CheckValue, Int64 DataStart);
  // Entries handed out decrypted so far.
  Integer Served() const { return FServed; }

 private:
  struct TJob;
  bool Candidate(TAbArchiveItem* Item);
  void Drop(const std::shared_ptr<TJob>& Job);
  void Queue(Integer Index, TAbZipItem* Item);
  bool Run(TJob& Job);

  TAbArchiveList* FItems;
  TWanted FWanted;
  String FFileName;
  THandle FSame;
  THandle FFile = InvalidFileHandle;
  bool FDisabled = false;
  Integer FMaxWorkers = 1;
  Integer FScan = 0;          // the next list index to look at
  Int64 FInFlight = 0;        // bytes of the jobs not handed out, and of the last one that was
  Int64 FLastTaken = 0;
  Integer FServed = 0;
  String FPassword;
  RawByteString FPasswordBytes;
  std::deque<std::shared_ptr<TJob>> FJobs;  // in list order; the main thread's
  // Last, so that its workers stop before what they use goes.
  std::unique_ptr<TAbJobQueue<TJob>> FWorkers;
};
