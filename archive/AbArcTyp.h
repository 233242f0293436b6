// The format-neutral archive model: items, the hashed item list, raw extra
// fields, the stream walker base of the simple formats, and TAbArchive, which
// runs every item operation through six format operations that each archive
// type supplies.
#pragma once

#include <memory>
#include <vector>

#include "AbOs.h"
#include "AbUtils.h"
#include "Classes.h"

class TAbArchive;
class TAbVirtualMemoryStream;

// An item's file could not be created: the platform's create error, with
// the system's error number of the call that failed.
class EAbItemFileCreateError : public EFCreateError {
 public:
  EAbItemFileCreateError(const String& FileName, Cardinal AOsError);
  String ClassName() const override { return u"EAbItemFileCreateError"; }
  Cardinal OsError = 0;
};

enum TAbArchiveStatus { asInvalid, asIdle, asBusy };
enum TAbStoreOption { soStripDrive, soStripPath, soRemoveDots, soRecurse, soFreshen, soReplace };
using TAbStoreOptions = TSet<TAbStoreOption>;
enum TAbExtractOption { eoCreateDirs, eoRestorePath };
using TAbExtractOptions = TSet<TAbExtractOption>;

// ---------------------------------------------------------------------------
class TAbArchiveItem : public TObject {
  NV_CLASS(TAbArchiveItem, TObject)
 public:
  virtual void Create();  // the root of the item family

  // Next item in the same hash bucket of the owning list (not owned).
  TAbArchiveItem* NextItem = nullptr;
  // The owning list's hash of the name the item is chained under: chains
  // are walked and regrown without reading names again.
  Cardinal NameHash = 0;
  // Where the owning list last saw this item, so that an item that did not
  // move is found again in constant time.
  mutable Integer ListIndexHint = -1;

  // Stored-name matching against ';'-separated mask lists (case-insensitive).
  bool MatchesDiskName(const String& FileMask) const;
  bool MatchesStoredName(const String& FileMask) const;
  bool MatchesStoredNameEx(const String& FileMask) const;

  // Properties.
  TAbArchiveAction Action() const { return FAction; }
  void SetAction(TAbArchiveAction V) { FAction = V; }
  Int64 CompressedSize() const { return GetCompressedSize(); }
  Cardinal CRC32() const { return GetCRC32(); }
  const String& DiskFileName() const { return FDiskFileName; }
  void SetDiskFileName(const String& V) { FDiskFileName = V; }
  String DiskPath() const;
  Cardinal ExternalFileAttributes() const { return GetExternalFileAttributes(); }
  String FileName() const { return GetFileName(); }
  bool IsDirectory() const { return GetIsDirectory(); }
  bool IsEncrypted() const { return GetIsEncrypted(); }
  Word LastModFileDate() const { return GetLastModFileDate(); }
  Word LastModFileTime() const { return GetLastModFileTime(); }
  Integer NativeFileAttributes() const { return GetNativeFileAttributes(); }
  String StoredPath() const;
  bool Tagged() const { return FTagged; }
  void SetTagged(bool V) { FTagged = V; }
  Int64 UncompressedSize() const { return GetUncompressedSize(); }
  TDateTime LastModTimeAsDateTime() const { return GetLastModTimeAsDateTime(); }
  // Takes what describes the entry from Source, not the list's links: what
  // a save that failed puts back.
  void AssignDescription(const TAbArchiveItem& Source);

  // Virtual accessors in slot order; the base reads and writes the fields.
  virtual Int64 GetCompressedSize() const;
  virtual Cardinal GetCRC32() const;
  virtual Cardinal GetExternalFileAttributes() const;
  virtual String GetFileName() const;
  virtual bool GetIsDirectory() const;
  virtual bool GetIsEncrypted() const;
  virtual Word GetLastModFileDate() const;
  virtual Word GetLastModFileTime() const;
  virtual Integer GetNativeFileAttributes() const;
  virtual Int64 GetUncompressedSize() const;
  virtual void SetCompressedSize(Int64 Value);
  virtual void SetCRC32(Cardinal Value);
  virtual void SetExternalFileAttributes(Cardinal Value);
  virtual void SetFileName(const String& Value);
  virtual void SetIsEncrypted(bool Value);
  virtual void SetLastModFileDate(Word Value);
  virtual void SetLastModFileTime(Word Value);
  virtual void SetUncompressedSize(Int64 Value);
  virtual TDateTime GetLastModTimeAsDateTime() const;
  virtual void SetLastModTimeAsDateTime(TDateTime Value);

 protected:
  TAbArchiveAction FAction = aaNone;
  Int64 FCompressedSize = 0;
  Cardinal FCRC32 = 0;
  String FDiskFileName;
  Cardinal FExternalFileAttributes = 0;
  String FFileName;
  bool FIsEncrypted = false;
  Word FLastModFileTime = 0;
  Word FLastModFileDate = 0;
  bool FTagged = false;
  Int64 FUncompressedSize = 0;
};

// ---------------------------------------------------------------------------
inline constexpr Integer AbArchiveListHashSize = 1021;

// The items of an archive. An owning list frees its items and chains each one
// into the bucket of its name, so Find looks at one bucket only; the buckets
// grow with the items, so a chain stays a few items long however many there
// are. A non-owning list keeps no chains and searches linearly.
class TAbArchiveList : public TObject {
  NV_CLASS(TAbArchiveList, TObject)
 public:
  void Create(bool AOwnsItems);
  void Destroy() override;

  Integer Add(TAbArchiveItem* Item);
  void Clear();
  void Delete(Integer Index);
  // Frees (when owned) and removes every item marked aaDelete in one pass;
  // the others keep their order.
  void DeleteMarked();
  // -1 when no item has that name (ASCII letters compare without case); of
  // several, the one added, put or renamed last.
  Integer Find(const String& FileName) const;
  bool IsActiveDupe(const String& FileName) const;
  // The same among the items other than Except (a rename's own item).
  bool IsActiveDupe(const String& FileName, const TAbArchiveItem* Except) const;
  // The first item in list order of that name not marked aaDelete, or -1.
  Integer FindActive(const String& FileName) const;
  // After a rename: moves Item from OldFileName's bucket to its new name's.
  void UpdateHash(TAbArchiveItem* Item, const String& OldFileName);
  // The name hash modulo 1021.
  static Integer GenerateHash(const String& S);

  TAbArchiveItem* Get(Integer Index) const;
  void Put(Integer Index, TAbArchiveItem* Item);
  TAbArchiveItem* Items(Integer Index) const { return Get(Index); }
  Integer IndexOf(TAbArchiveItem* Item) const;
  Integer Count() const { return Integer(FList.size()); }
  bool OwnsItems() const { return FOwnsItems; }
  // How many chained items the look-ups have stepped over so far: what they
  // cost, however short the names compared.
  Int64 ChainSteps() const { return FChainSteps; }

  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

 private:
  TAbArchiveItem*& Bucket(Cardinal Hash) { return HashTable[Hash % HashTable.size()]; }
  TAbArchiveItem* Chain(Cardinal Hash) const { return HashTable[Hash % HashTable.size()]; }
  void Link(TAbArchiveItem* Item);
  void Unlink(TAbArchiveItem* Item);
  // More buckets once the items outnumber them.
  void Grow();
  // Renumbers every item's hint after the list changed shape.
  void RefreshHints() const;
  std::vector<TAbArchiveItem*> FList;
  bool FOwnsItems = true;
  std::vector<TAbArchiveItem*> HashTable = std::vector<TAbArchiveItem*>(AbArchiveListHashSize);
  mutable Int64 FChainSteps = 0;
};

// The items as a save found them: every action, and a copy of each item that
// the save writes anew (writing it fills in its sizes, times and headers).
// A save that fails puts them back, so that the archive still describes the
// file it has and the changes still wait, as they were.
template <class TItem>
class TAbItemsBeforeSave {
 public:
  explicit TAbItemsBeforeSave(TAbArchiveList* List) : FList(List) {
    for (TAbArchiveItem* Item : *List) {
      const TAbArchiveAction Action = Item->Action();
      FActions.push_back(Action);
      if (Action == aaAdd || Action == aaFreshen || Action == aaReplace || Action == aaStreamAdd) {
        TOwned<TItem> Copy(New<TItem>());
        Copy->AssignDescription(*static_cast<TItem*>(Item));
        FCopies.emplace_back(FActions.size() - 1, std::move(Copy));
      }
    }
  }
  TAbItemsBeforeSave(const TAbItemsBeforeSave&) = delete;
  TAbItemsBeforeSave& operator=(const TAbItemsBeforeSave&) = delete;

  void Restore() {
    for (size_t I = 0; I < FActions.size() && I < size_t(FList->Count()); ++I)
      FList->Get(Integer(I))->SetAction(FActions[I]);
    for (auto& [Index, Copy] : FCopies) {
      auto* Item = static_cast<TItem*>(FList->Get(Integer(Index)));
      const String Name = Item->FileName();
      Item->AssignDescription(*Copy);
      if (Item->FileName() != Name) FList->UpdateHash(Item, Name);
    }
  }

 private:
  TAbArchiveList* FList;
  std::vector<TAbArchiveAction> FActions;
  std::vector<std::pair<size_t, TOwned<TItem>>> FCopies;
};

// Whether a failure met while a save wrote an entry into its image fails
// the whole save: a write the disk refused (of the new file, or of the
// image's swap file) fails every entry after it too, while an entry whose
// own source cannot be read fails alone.
bool AbSaveWriteFailed(const Exception& E, const TAbVirtualMemoryStream* Image);

// Walks a list: starts before the first item.
class TAbArchiveListEnumerator {
 public:
  explicit TAbArchiveListEnumerator(const TAbArchiveList* AList) : FList(AList) {}
  bool MoveNext();
  TAbArchiveItem* Current() const { return FList->Get(FIndex); }

 private:
  const TAbArchiveList* FList;
  Integer FIndex = -1;
};

// ---------------------------------------------------------------------------
// A run of extra-field records: ID (16-bit LE), data size (16-bit LE), data.
// Records that do not fit the buffer are ignored.
class TAbExtraField : public TObject {
  NV_CLASS(TAbExtraField, TObject)
 public:
  void Assign(TAbExtraField* Source);
  void Clear();
  void CloneFrom(TAbExtraField* Source, Word ID);
  void Delete(Word ID);
  bool Get(Word ID, const void*& Data, Word& DataSize) const;
  // A new memory stream (the caller's) with a copy of the record's data.
  bool GetStream(Word ID, TStream*& Stream) const;
  bool Has(Word ID) const;
  void LoadFromStream(TStream* Stream, Word Size);
  void Put(Word ID, const void* Data, Word DataSize);

  Integer Count() const;
  Word IDs(Integer Index) const;  // EListError past the end
  const TBytes& Buffer() const { return FBuffer; }
  void SetBuffer(const TBytes& Value);

 protected:
  virtual void Changed() {}

 private:
  // Offset of the first record with ID (its header), -1 when absent.
  Int64 FindRecord(Word ID) const;
  void DeleteRecord(Int64 Offset);
  TBytes FBuffer;
};

// A stored name as a relative path of plain components ('\' separated: "./"
// and repeated separators dropped), or false when the name could leave the
// folder it is extracted to: rooted or UNC, a drive, "..", control
// characters, or a name the system reserves.
bool AbSafeRelativeName(const String& Stored, String& Result);

// ---------------------------------------------------------------------------
// Walks the stream layout of one archive type (tar, gzip, bzip2).
class TAbArchiveStreamHelper : public TObject {
  NV_CLASS(TAbArchiveStreamHelper, TObject)
 public:
  // Raises Exception "nil stream" without a stream.
  virtual void Create(TStream* AStream);
  virtual void ExtractItemData(TStream* AStream) = 0;
  virtual bool FindFirstItem() = 0;
  virtual bool FindNextItem() = 0;
  virtual void ReadHeader() = 0;
  virtual void ReadTail() = 0;
  virtual bool SeekItem(Integer Index) = 0;
  virtual void WriteArchiveHeader() = 0;
  virtual void WriteArchiveItem(TStream* AStream) = 0;
  virtual void WriteArchiveTail() = 0;
  virtual Integer GetItemCount() = 0;

 protected:
  TStream* FStream = nullptr;  // not owned
};

// ---------------------------------------------------------------------------
// Events. Out-flags are set (Abort := false, Confirm := true) before a
// handler runs.
using TAbArchiveEvent = TEvent<void(TObject* Sender)>;
using TAbArchiveConfirmEvent = TEvent<void(TObject* Sender, bool& Confirm)>;
using TAbArchiveProgressEvent = TEvent<void(TObject* Sender, Byte Progress, bool& Abort)>;
using TAbArchiveItemConfirmEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, TAbProcessType ProcessType, bool& Confirm)>;
using TAbConfirmOverwriteEvent = TEvent<void(String& Name, bool& Confirm)>;
using TAbArchiveItemFailureEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, TAbProcessType ProcessType,
                TAbErrorClass ErrorClass, Integer ErrorCode)>;
using TAbArchiveItemProgressEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, Byte Progress, bool& Abort)>;
using TAbProgressEvent = TEvent<void(Byte Progress, bool& Abort)>;
// The per-item procedures a component installs into an archive type.
using TAbArchiveItemExtractEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, const String& NewName)>;
using TAbArchiveItemExtractToStreamEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, TStream* OutStream)>;
using TAbArchiveItemTestEvent = TEvent<void(TObject* Sender, TAbArchiveItem* Item)>;
using TAbArchiveItemInsertEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, TStream* OutStream)>;
using TAbArchiveItemInsertFromStreamEvent =
    TEvent<void(TObject* Sender, TAbArchiveItem* Item, TStream* OutStream, TStream* InStream)>;
// Volume requests.
using TAbRequestDiskEvent = TEvent<void(TObject* Sender, bool& Abort)>;
using TAbRequestNthDiskEvent = TEvent<void(TObject* Sender, Byte DiskNumber, bool& Abort)>;
using TAbRequestImageEvent =
    TEvent<void(TObject* Sender, Integer ImageNumber, String& ImageName, bool& Abort)>;

// ---------------------------------------------------------------------------
// The archive. Made as New<TAbXxxArchive>(FileName, Mode) (opens and owns a
// file stream) or New<TAbXxxArchive>(Stream, ArchiveName) (the caller's
// stream). Descendants extend CreateFromStream, which both constructors run;
// one that overrides a Create overload adds `using inherited::Create;`.
class TAbArchive : public TObject {
  NV_CLASS(TAbArchive, TObject)
 public:
  virtual void Create(const String& FileName, Word Mode);
  void Create(TStream* aStream, const String& aArchiveName) { CreateFromStream(aStream, aArchiveName); }
  virtual void CreateFromStream(TStream* aStream, const String& aArchiveName);
  void Destroy() override;

  // Item operations; all but the tag and find ones raise EAbNoArchive while
  // the archive is invalid.
  virtual void Add(TAbArchiveItem* aItem);  // takes ownership in every case
  void AddFiles(const String& FileMask, Integer SearchAttr);
  void AddFilesEx(const String& FileMask, const String& ExclusionMask, Integer SearchAttr);
  void AddFromStream(const String& NewName, TStream* aStream);
  void ClearTags();
  void Delete(TAbArchiveItem* aItem);
  void DeleteAt(Integer Index);
  void DeleteFiles(const String& FileMask);
  void DeleteFilesEx(const String& FileMask, const String& ExclusionMask);
  void DeleteTaggedItems();
  void Extract(TAbArchiveItem* aItem, const String& NewName);
  void ExtractAt(Integer Index, const String& NewName);
  void ExtractFiles(const String& FileMask);
  void ExtractFilesEx(const String& FileMask, const String& ExclusionMask);
  void ExtractTaggedItems();
  void ExtractToStream(const String& aFileName, TStream* aStream);
  Integer FindFile(const String& aFileName) const;
  Integer FindItem(TAbArchiveItem* aItem) const;
  void Freshen(TAbArchiveItem* aItem);
  void FreshenFiles(const String& FileMask);
  void FreshenFilesEx(const String& FileMask, const String& ExclusionMask);
  void FreshenTaggedItems();
  virtual void Load();
  virtual void Move(TAbArchiveItem* aItem, const String& NewStoredPath);
  void Replace(TAbArchiveItem* aItem);
  virtual void Save();
  void TagItems(const String& FileMask);
  void TestTaggedItems();
  void UnTagItems(const String& FileMask);

  // Progress from the codecs; an abort raises EAbAbortProgress.
  virtual void DoDeflateProgress(Integer aPercentDone);
  virtual void DoInflateProgress(Integer aPercentDone);
  // Raises EAbSpanningNotSupported in the base.
  virtual void DoSpanningMediaRequest(TObject* Sender, Integer ImageNumber, String& ImageName,
                                      bool& Abort);

  // Event dispatchers: each sets its out-flag, then calls the event.
  virtual void DoProcessItemFailure(TAbArchiveItem* Item, TAbProcessType ProcessType,
                                    TAbErrorClass ErrorClass, Integer ErrorCode);
  virtual void DoArchiveSaveProgress(Byte Progress, bool& Abort);
  virtual void DoArchiveProgress(Byte Progress, bool& Abort);
  virtual void DoArchiveItemProgress(TAbArchiveItem* Item, Byte Progress, bool& Abort);
  virtual void DoConfirmOverwrite(String& Name, bool& Confirm);
  virtual void DoConfirmProcessItem(TAbArchiveItem* Item, TAbProcessType ProcessType, bool& Confirm);
  virtual void DoConfirmSave(bool& Confirm);
  virtual void DoLoad();
  virtual void DoProgress(Byte Progress, bool& Abort);
  virtual void DoSave();

  // Properties.
  const String& ArchiveName() const { return FArchiveName; }
  bool AutoSave() const { return FAutoSave; }
  void SetAutoSave(bool V) { FAutoSave = V; }
  const String& BaseDirectory() const { return FBaseDirectory; }
  void SetBaseDirectory(const String& Value);
  Integer Count() const { return FItemList->Count(); }
  TAbArchiveItem* Items(Integer Index) const { return FItemList->Get(Index); }
  TAbArchiveItem* CurrentItem() const { return FCurrentItem; }
  bool DOSMode() const { return FDOSMode; }
  void SetDOSMode(bool V) { FDOSMode = V; }
  TAbExtractOptions ExtractOptions() const { return FExtractOptions; }
  void SetExtractOptions(TAbExtractOptions V) { FExtractOptions = V; }
  bool IsDirty() const { return FIsDirty; }
  void SetIsDirty(bool V) { FIsDirty = V; }
  TAbArchiveList* ItemList() const { return FItemList; }
  const String& LogFile() const { return FLogFile; }
  void SetLogFile(const String& V) { FLogFile = V; }
  bool Logging() const { return FLogging; }
  void SetLogging(bool Value);
  Word Mode() const { return FMode; }
  bool Spanned() const { return FSpanned; }
  Int64 SpanningThreshold() { return GetSpanningThreshold(); }
  // Saving a new archive splits it into parts of at most this many bytes.
  virtual void SetSpanningThreshold(Int64 Value) { FSpanningThreshold = Value; }
  TAbArchiveStatus Status() const { return FStatus; }
  void SetStatus(TAbArchiveStatus V) { FStatus = V; }
  TAbStoreOptions StoreOptions() const { return FStoreOptions; }
  void SetStoreOptions(TAbStoreOptions V) { FStoreOptions = V; }
  bool SupportsEmptyFolders() { return GetSupportsEmptyFolders(); }
  const String& TempDirectory() const { return FTempDir; }
  void SetTempDirectory(const String& V) { FTempDir = V; }
  TStream* Stream() const { return FStream; }
  // The source of an add-from-stream while its save runs.
  TStream* InStream() const { return FInStream; }
  // The folders of the extraction under way (nil outside one); what the
  // format operations create goes through the four calls below.
  TAbOsSafeFolders* SafeFolders() const { return FSafeFolders.get(); }
  // Creates the file UseName of the item being extracted for writing: at
  // its name when nothing stands there, else beside the file it is to
  // replace. Where something stands that the run did not expect (another
  // spelling of a name, a file put there meanwhile), it is looked at and
  // the overwrite question asked, which may change UseName;
  // InvalidFileHandle when the answer is no. Raises EFCreateError, or
  // EAbLinkOnDisk for a link at the name or on the way.
  THandle CreateItemFile(String& UseName);
  // Puts the file H, written in full and still open, in place of the one it
  // replaces, in one step. Raises EInOutError with the system's reason when
  // the old file cannot be replaced (it then stays as it was), EAbLinkOnDisk
  // when a link took its place.
  void KeepItemFile(THandle H);
  void CreateItemFolder(const String& UseName);
  // Removes what was written of a file that failed, once H is closed; a
  // file it was to replace stays.
  void RemoveItemFile(THandle H);
  void SetItemFolderTimeAndAttr(const String& UseName, Cardinal DosDateTime, Integer Attr);

  TAbArchiveItemFailureEvent OnProcessItemFailure;
  TAbArchiveProgressEvent OnArchiveProgress;
  TAbArchiveProgressEvent OnArchiveSaveProgress;
  TAbArchiveItemProgressEvent OnArchiveItemProgress;
  TAbArchiveItemConfirmEvent OnConfirmProcessItem;
  TAbConfirmOverwriteEvent OnConfirmOverwrite;
  // Whether the handler of OnConfirmOverwrite asks anyone, where it only
  // passes the question on (a component's own handler); unset, a handler
  // is taken to ask. A file nobody is asked about is replaced without a
  // look at its name first.
  std::function<bool()> OverwriteAsked;
  TAbArchiveConfirmEvent OnConfirmSave;
  TAbArchiveEvent OnLoad;
  // Bound to DoProgress at construction; codecs and output streams call it.
  TAbProgressEvent OnProgress;
  TAbRequestImageEvent OnRequestImage;
  TAbArchiveEvent OnSave;

 protected:
  // The six format operations.
  virtual TAbArchiveItem* CreateItem(const String& FileSpec) = 0;
  virtual void ExtractItemAt(Integer Index, const String& UseName) = 0;
  virtual void ExtractItemToStreamAt(Integer Index, TStream* aStream) = 0;
  virtual void LoadArchive() = 0;
  virtual void SaveArchive() = 0;
  virtual void TestItemAt(Integer Index) = 0;

  virtual String FixName(const String& Value);
  // Raises what item Index would fail with for what it is, before anything
  // is made for it, its folders included.
  virtual void CheckExtractable(Integer Index) { (void)Index; }
  // A run that extracts the items Wanted picks, in list order, begins; it
  // ends with EndExtractRun, also when it ends by an exception.
  virtual void BeginExtractRun(const std::function<bool(TAbArchiveItem*)>& Wanted) { (void)Wanted; }
  virtual void EndExtractRun() {}
  virtual Int64 GetSpanningThreshold() { return FSpanningThreshold; }
  virtual bool GetSupportsEmptyFolders() { return false; }
  // Whether the file can hold one item more than those it keeps: an item
  // added where it cannot is refused (AbOneItemOnly), as a duplicate name
  // is, rather than dropped by the save.
  virtual bool TakesAnotherItem() { return true; }

  void CheckValid();
  // Resolves where an item goes on disk; False skips the item.
  bool ConfirmPath(TAbArchiveItem* Item, const String& NewName, String& UseName);
  void FreshenAt(Integer Index);
  void ReplaceAt(Integer Index);
  void MakeLogEntry(const String& FN, TAbLogType LT);
  // Closes the archive's file and puts the finished file TempName in the
  // place of FileName (the archive's file, links resolved), then reopens it
  // for reading and writing. On failure the old file is reopened (or the
  // archive left invalid) and the error passes.
  void ReplaceArchiveFile(const String& TempName, const String& FileName);

  TStream* FStream = nullptr;
  TAbArchiveStatus FStatus = asIdle;
  String FArchiveName;
  bool FAutoSave = false;
  String FBaseDirectory;
  TAbArchiveItem* FCurrentItem = nullptr;
  bool FDOSMode = false;
  TAbExtractOptions FExtractOptions;
  Word FImageNumber = 0;
  TStream* FInStream = nullptr;
  bool FIsDirty = false;
  Int64 FSpanningThreshold = 0;
  TAbArchiveList* FItemList = nullptr;
  String FLogFile;
  bool FLogging = false;
  TStream* FLogStream = nullptr;
  Word FMode = 0;
  bool FOwnsStream = false;
  bool FSpanned = false;
  TAbStoreOptions FStoreOptions;
  String FTempDir;

 private:
  void AutoSaveIfSet();
  // Asks for a change of Item; when confirmed, marks it and the archive.
  bool ConfirmAndMark(TAbArchiveItem* Item, TAbProcessType ProcessType, TAbArchiveAction Action);
  // Writes pending changes before an item operation; the item again, or
  // nil when the save dropped it.
  TAbArchiveItem* SaveIfNeeded(TAbArchiveItem* aItem);
  Integer FindActive(const String& Name) const;
  void ReportFailure(TAbArchiveItem* Item, TAbProcessType ProcessType, const Exception& E);
  // The folders of the run, made for its base (also anew when an event
  // moved the base meanwhile).
  TAbOsSafeFolders* ExtractFolders();
  // Whether the overwrite question reaches anyone.
  bool AsksOverwrite() const { return OnConfirmOverwrite && (!OverwriteAsked || OverwriteAsked()); }
  bool FreshenRequired(TAbArchiveItem* Item);
  void ResolveDiskFile(TAbArchiveItem* Item);
  // Extracting: Wanted says which items Process extracts.
  void RunItemLoop(const std::function<void(Integer, TAbArchiveItem*)>& Process,
                   const std::function<bool(TAbArchiveItem*)>* Wanted = nullptr);
  // Extracts, in one run, the items Wanted picks.
  void ExtractWanted(const std::function<bool(TAbArchiveItem*)>& Wanted);
  void RunBackwards(const std::function<bool(TAbArchiveItem*)>& Wanted, void (TAbArchive::*Op)(Integer));
  void UpdateListedItem(TAbArchiveItem* aItem, void (TAbArchive::*Op)(Integer));
  bool FIsNew = false;
  std::unique_ptr<TAbOsSafeFolders> FSafeFolders;
  bool FInRun = false;
  // What ConfirmPath found at the name FFoundName it settled on.
  String FFoundName, FFoundOwnName;
  TAbOsPathKind FFound = opkNone;
};
