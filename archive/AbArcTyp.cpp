/*
 * Holds an archive's items in a list with hash chains over their names and drives the work on
 * them; reading, writing and unpacking go through calls such as LoadArchive, SaveArchive and
 * ExtractItemAt. Adding, deleting, freshening, replacing and moving mark an item with an action
 * and set FIsDirty, and Save then carries the marks out. An item that already bears a mark is
 * saved first by SaveIfNeeded, which may rebuild the list, so indexes and pointers must be taken
 * anew. For extraction, ConfirmPath settles the target name and leaves what it found on disk for
 * CreateItemFile. A failed load makes the archive invalid, and CheckValid then refuses further
 * work.
 */
#include "AbArcTyp.h"

#include "AbConst.h"
#include "AbDfBase.h"
#include "AbExcept.h"
#include "AbOs.h"
#include "AbVMStrm.h"
#include "ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

String ToBackslashes(String S) {
  AbUnfixName(S);
  return S;
}

// The system's path combination: a rooted second part wins.
String CombinePath(const String& Base, const String& Name) {
  if (Base.empty() || Name.empty()) return Base.empty() ? Name : Base;
  // A drive counts as rooted even without a delimiter after it: with Base "C:\out", both
  // "\tmp\a.txt" and "D:a.txt" come back unchanged.
  if (Name[0] == u'\\' || (Name.size() >= 2 && Name[1] == u':')) return Name;
  String Result;
  Result.reserve(Base.size() + 1 + Name.size());
  Result = Base;
  // A base that already ends in either slash gets no second delimiter, so "C:\" and "a.txt" give
  // "C:\a.txt".
  if (Result.back() != u'\\' && Result.back() != u'/') Result += AbPathDelim;
  return Result += Name;
}

// Restores the current directory when it goes out of scope.
class TCurrentDirSwitch {
 public:
  explicit TCurrentDirSwitch(const String& Dir) {
    // An empty Dir leaves FSwitched false, so the destructor touches nothing. AddFilesEx uses this
    // to skip the switch for absolute masks.
    if (Dir.empty()) return;
    FSaved = AbOsGetCurrentDir();
    FSwitched = AbOsSetCurrentDir(Dir);
  }
  ~TCurrentDirSwitch() {
    if (FSwitched) AbOsSetCurrentDir(FSaved);
  }
  TCurrentDirSwitch(const TCurrentDirSwitch&) = delete;
  TCurrentDirSwitch& operator=(const TCurrentDirSwitch&) = delete;

 private:
  String FSaved;
  bool FSwitched = false;
};

}  // namespace

// Rebuilds the stored name part by part, dropping empty and "." parts: "a//./b/c.txt" becomes a, b
// and c.txt joined by AbPathDelim. A ".." is refused, not resolved. On false, Result may hold the
// parts taken so far ("a/../b" leaves "a"), so it counts only when the call returns true.
bool AbSafeRelativeName(const String& Stored, String& Result) {
  Result.clear();
  if (Stored.empty() || Stored[0] == u'/' || Stored[0] == u'\\') return false;
  for (Char C : Stored)
    if (C < 0x20 || C == 0x7F || C == u':') return false;
  Result.reserve(Stored.size());
  String Part;  // one buffer for every part
  size_t Start = 0;
  // The bound includes the size itself: after "a/" Start is 2, equal to the size, and one last
  // empty part is read and skipped. A name without a final separator ends with Start one past the
  // size.
  while (Start <= Stored.size()) {
    size_t End = Stored.find_first_of(u"/\\", Start);
    if (End == String::npos) End = Stored.size();
    Part.assign(Stored, Start, End - Start);
    Start = End + 1;
    if (Part.empty() || Part == u".") continue;
    if (Part == u".." || AbOsIsReservedComponent(Part)) return false;
    if (!Result.empty()) Result += AbPathDelim;
    Result += Part;
  }
  // A name of separators and "." parts alone leaves nothing to create and counts as refused;
  // ConfirmPath uses NamesTheBase to tell that case from a bad name.
  return !Result.empty();
}

namespace {

// A stored name made of "." components only ("./", "."): the base itself.
bool NamesTheBase(const String& Stored) {
  // Set by a "." part only, so an empty name, or one made of separators alone, does not name the
  // base. For "./" the first part sets it and the empty part after the slash changes nothing.
  bool Dot = false;
  for (size_t Start = 0; Start <= Stored.size();) {
    size_t End = Stored.find_first_of(u"/\\", Start);
    if (End == String::npos) End = Stored.size();
    const size_t Len = End - Start;
    if (Len == 1 && Stored[Start] == u'.')
      Dot = true;
    else if (Len != 0)
      return false;
    Start = End + 1;
  }
  return Dot;
}

bool MatchesMasks(const TAbArchiveItem* Item, const String& FileMask, const String& ExclusionMask) {
  return Item->MatchesStoredNameEx(FileMask) && !Item->MatchesStoredNameEx(ExclusionMask);
}

}  // namespace

EAbItemFileCreateError::EAbItemFileCreateError(const String& FileName, Cardinal AOsError)
    : EFCreateError(SFCreateError, {AbOsShownPath(FileName), SysErrorMessage(AOsError)}), OsError(AOsError) {}

// ---------------------------------------------------------------------------
// TAbArchiveItem

void TAbArchiveItem::Create() {
  inherited::Create();
  FAction = aaNone;
}

// NameHash, NextItem and ListIndexHint stay as they are, since they describe the place an item
// holds in its own list. The name is copied straight into the field, so an item already linked in
// an owning list needs UpdateHash afterwards.
void TAbArchiveItem::AssignDescription(const TAbArchiveItem& Source) {
  FAction = Source.FAction;
  FCompressedSize = Source.FCompressedSize;
  FCRC32 = Source.FCRC32;
  FDiskFileName = Source.FDiskFileName;
  FExternalFileAttributes = Source.FExternalFileAttributes;
  FFileName = Source.FFileName;
  FIsEncrypted = Source.FIsEncrypted;
  FLastModFileTime = Source.FLastModFileTime;
  FLastModFileDate = Source.FLastModFileDate;
  FTagged = Source.FTagged;
  FUncompressedSize = Source.FUncompressedSize;
}

bool TAbArchiveItem::MatchesDiskName(const String& FileMask) const {
  return AbFileMatch(ToBackslashes(DiskFileName()), ToBackslashes(FileMask));
}

// The drive of the mask is parsed off and dropped; path and name are matched against the whole
// stored name, both with backslashes.
bool TAbArchiveItem::MatchesStoredName(const String& FileMask) const {
  String Drive, Path, Name;
  AbParseFileName(ToBackslashes(FileMask), Drive, Path, Name);
  String Stored = ToBackslashes(FileName());
  // A folder stored as "docs/" must match the mask "docs", so its closing delimiter is taken off
  // before the comparison.
  if (IsDirectory() && !Stored.empty() && Stored.back() == AbPathDelim) Stored.pop_back();
  return AbFileMatch(Stored, Path + Name);
}

bool TAbArchiveItem::MatchesStoredNameEx(const String& FileMask) const {
  if (FileMask == u"*") return true;  // every name, an empty one too
  for (const String& Mask : AbSplitMasks(FileMask))
    if (MatchesStoredName(Mask)) return true;
  return false;
}

String TAbArchiveItem::DiskPath() const { return ExtractFilePath(DiskFileName()); }
String TAbArchiveItem::StoredPath() const { return ExtractFilePath(FileName()); }

Int64 TAbArchiveItem::GetCompressedSize() const { return FCompressedSize; }
Cardinal TAbArchiveItem::GetCRC32() const { return FCRC32; }
Cardinal TAbArchiveItem::GetExternalFileAttributes() const { return FExternalFileAttributes; }
String TAbArchiveItem::GetFileName() const { return FFileName; }
bool TAbArchiveItem::GetIsDirectory() const { return false; }
bool TAbArchiveItem::GetIsEncrypted() const { return FIsEncrypted; }
Word TAbArchiveItem::GetLastModFileDate() const { return FLastModFileDate; }
Word TAbArchiveItem::GetLastModFileTime() const { return FLastModFileTime; }
// Derived from IsDirectory alone; the stored FExternalFileAttributes are not consulted here.
Integer TAbArchiveItem::GetNativeFileAttributes() const { return IsDirectory() ? AbFaDirectory : 0; }
Int64 TAbArchiveItem::GetUncompressedSize() const { return FUncompressedSize; }
void TAbArchiveItem::SetCompressedSize(Int64 Value) { FCompressedSize = Value; }
void TAbArchiveItem::SetCRC32(Cardinal Value) { FCRC32 = Value; }
void TAbArchiveItem::SetExternalFileAttributes(Cardinal Value) { FExternalFileAttributes = Value; }
void TAbArchiveItem::SetFileName(const String& Value) { FFileName = Value; }
void TAbArchiveItem::SetIsEncrypted(bool Value) { FIsEncrypted = Value; }
void TAbArchiveItem::SetLastModFileDate(Word Value) { FLastModFileDate = Value; }
void TAbArchiveItem::SetLastModFileTime(Word Value) { FLastModFileTime = Value; }
void TAbArchiveItem::SetUncompressedSize(Int64 Value) { FUncompressedSize = Value; }

TDateTime TAbArchiveItem::GetLastModTimeAsDateTime() const {
  return AbDosFileDateToDateTime(LastModFileDate(), LastModFileTime());
}

void TAbArchiveItem::SetLastModTimeAsDateTime(TDateTime Value) {
  // The packed value carries the time in its low word and the date in its high word: 0x5A216000
  // gives time 0x6000 and date 0x5A21. DOS times count in steps of two seconds, so an odd second
  // does not survive the round trip.
  Cardinal Dos = AbDateTimeToDosFileDate(Value);
  SetLastModFileTime(Word(Dos & 0xFFFF));
  SetLastModFileDate(Word(Dos >> 16));
}

// ---------------------------------------------------------------------------
// TAbArchiveList

void TAbArchiveList::Create(bool AOwnsItems) {
  inherited::Create();
  // An item has a single NextItem and can stand in one chain at a time, so only an owning list
  // links its items. A list that does not own them leaves the chain fields alone and searches by
  // scanning.
  FOwnsItems = AOwnsItems;
}

void TAbArchiveList::Destroy() {
  Clear();
  inherited::Destroy();
}

namespace {

// The name sum of both hashes, over the name as Fold gives its characters.
template <class TFold>
Cardinal NameSum(const String& S, TFold Fold) {
  Cardinal H = 0;
  for (Char C : S) {
    // Four bits of room are made for the next character: for "AB", 0x41 becomes 0x410 and adding
    // 0x42 gives 0x452. The arithmetic is unsigned, so a carry out of the top simply wraps.
    H = (H << 4) + Fold(C);
    // The top four bits are folded into bits 4 to 7 and then cleared, which keeps the sum below
    // 2^28 and leaves the next shift nothing to lose.
    Cardinal G = H & 0xF0000000u;
    if (G != 0) {
      H ^= G >> 24;
      H &= ~G;
    }
  }
  return H;
}

// A chain's hash: the same sum over the name as CompareText folds it (ASCII
// letters only, whatever the locale's upper case does), so that every name
// Find matches lands in one chain; mixed, since the sum of names that differ
// in a digit or two falls into few buckets of a large table.
Cardinal ChainHash(const String& S) {
  Cardinal H = NameSum(S, UpCase);
  // Each of these steps can be reversed (a shifted xor, or a product with an odd number), so two
  // different sums never become the same hash; only their spread over the buckets changes.
  H ^= H >> 16;
  H *= 0x85EBCA6Bu;
  H ^= H >> 13;
  H *= 0xC2B2AE35u;
  return H ^ (H >> 16);
}

// Bucket counts: primes near the powers of two.
constexpr Cardinal BucketCounts[] = {1021,     2039,     4093,     8191,      16381,     32749,
                                     65521,    131071,   262139,   524287,    1048573,   2097143,
                                     4194301,  8388593,  16777213, 33554393,  67108859,  134217689,
                                     268435399, 536870909, 1073741789, 2147483647};

}  // namespace

// The chains do not use this value: Link and the searches go by ChainHash, whose folding agrees
// with CompareText. The result lies below AbArchiveListHashSize.
Integer TAbArchiveList::GenerateHash(const String& S) {
  return Integer(NameSum(AnsiUpperCase(S), [](Char C) { return C; }) % AbArchiveListHashSize);
}

void TAbArchiveList::Link(TAbArchiveItem* Item) {
  // The hash is kept in the item, so that Unlink still finds the right chain after the name has
  // changed. The item must not be in a chain already, since its NextItem is overwritten.
  Item->NameHash = ChainHash(Item->FileName());
  TAbArchiveItem*& Head = Bucket(Item->NameHash);
  // New items go to the head, so among items of one name the latest linked comes first, and that
  // is the one Find returns in an owning list.
  Item->NextItem = Head;
  Head = Item;
}

// Goes by the stored NameHash, not by the present name. P points at the link that leads to the
// item, so the head of a chain and an item further down are taken out the same way. An item that
// is not in the chain changes nothing.
void TAbArchiveList::Unlink(TAbArchiveItem* Item) {
  for (TAbArchiveItem** P = &Bucket(Item->NameHash); *P; P = &(*P)->NextItem, ++FChainSteps)
    if (*P == Item) {
      *P = Item->NextItem;
      Item->NextItem = nullptr;
      return;
    }
}

void TAbArchiveList::Grow() {
  // Takes the first count greater than the present size: a table of 1021 buckets grows to 2039.
  const Cardinal* Size = std::upper_bound(std::begin(BucketCounts), std::end(BucketCounts), Cardinal(HashTable.size()));
  // At the largest count the table stays as it is and the chains merely get longer.
  if (Size == std::end(BucketCounts)) return;
  // The new buckets are allocated before the swap, so running out of memory here leaves the old
  // table whole. After the swap Old holds the chains and HashTable is empty.
  std::vector<TAbArchiveItem*> Old(*Size);
  Old.swap(HashTable);
  for (TAbArchiveItem* Head : Old) {
    // Reversed first, then each pushed on its new chain's head: items of one
    // name keep their order, and with it the one Find returns.
    TAbArchiveItem* Reversed = nullptr;
    // Traced through: a chain c, b, a, with c linked last, is reversed to a, b, c; pushing a, then
    // b, then c onto a new head puts c in front again.
    while (Head) {
      TAbArchiveItem* Next = Head->NextItem;
      Head->NextItem = Reversed;
      Reversed = Head;
      Head = Next;
    }
    while (Reversed) {
      TAbArchiveItem* Next = Reversed->NextItem;
      // The hash stored by Link is used again, so growing the table never reads or folds a name.
      TAbArchiveItem*& To = Bucket(Reversed->NameHash);
      Reversed->NextItem = To;
      To = Reversed;
      Reversed = Next;
    }
  }
}

Integer TAbArchiveList::Add(TAbArchiveItem* Item) {
  if (FOwnsItems) Link(Item);
  FList.push_back(Item);
  // Keeps the average chain at one item or less until the largest table is reached: with 1021
  // buckets, the 1022nd item triggers the growth. The item is linked by then, and Grow moves it
  // along with the others.
  if (FOwnsItems && FList.size() > HashTable.size()) Grow();
  Item->ListIndexHint = Integer(FList.size()) - 1;
  return Item->ListIndexHint;
}

void TAbArchiveList::Clear() {
  std::vector<TAbArchiveItem*> Items;
  Items.swap(FList);
  if (FOwnsItems)
    for (TAbArchiveItem* Item : Items) FreeObj(Item);
  // Swapping with a fresh vector gives back the memory of a table that had grown, which a mere
  // clearing of its entries would keep.
  std::vector<TAbArchiveItem*>(AbArchiveListHashSize).swap(HashTable);
}

TAbArchiveItem* TAbArchiveList::Get(Integer Index) const {
  // The access below relies on Error not returning.
  if (Index < 0 || Index >= Count()) TList::Error(SListIndexError, Index);
  return FList[size_t(Index)];
}

void TAbArchiveList::Delete(Integer Index) {
  TAbArchiveItem* Item = Get(Index);
  // The items behind this one keep hints that are now one too high; IndexOf notices that and
  // renumbers them.
  FList.erase(FList.begin() + Index);
  if (FOwnsItems) {
    // Must come before Free, because Unlink reads the item's hash and its chain link.
    Unlink(Item);
    Item->Free();
  }
}

void TAbArchiveList::DeleteMarked() {
  // Closes the gaps in a single pass instead of erasing items one by one. Kept never runs ahead of
  // the item being read, so no unread entry is overwritten: of keep, delete, keep, the third moves
  // to slot 1 and the list is cut to 2.
  size_t Kept = 0;
  for (TAbArchiveItem* Item : FList) {
    if (Item->Action() != aaDelete) {
      // The hints are set to the new positions on the way, so IndexOf needs no renumbering
      // afterwards.
      Item->ListIndexHint = Integer(Kept);
      FList[Kept++] = Item;
    } else if (FOwnsItems) {
      Unlink(Item);
      Item->Free();
    }
  }
  FList.resize(Kept);
}

void TAbArchiveList::Put(Integer Index, TAbArchiveItem* Item) {
  TAbArchiveItem* Old = Get(Index);
  // Without this, putting an item back in its own place would free it and then link the freed
  // item.
  if (Old == Item) return;
  FList[size_t(Index)] = Item;
  Item->ListIndexHint = Index;
  if (FOwnsItems) {
    // The old item leaves its chain while it still exists, then it is freed, and only then is the
    // new one linked.
    Unlink(Old);
    FreeObj(Old);
    Link(Item);
  }
}

Integer TAbArchiveList::IndexOf(TAbArchiveItem* Item) const {
  if (!Item) return -1;
  const Integer Hint = Item->ListIndexHint;
  // The hint is trusted only when the list really holds this item at that place, so an outdated
  // hint costs time but cannot give a wrong index.
  if (Hint >= 0 && Hint < Count() && FList[size_t(Hint)] == Item) return Hint;
  // The list changed shape since the hint was taken: one pass renumbers
  // every item, so the lookups that follow are constant again.
  RefreshHints();
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I] == Item) return Integer(I);
  return -1;
}

// Callable on a const list because the hints live in the items, not in the list.
void TAbArchiveList::RefreshHints() const {
  for (size_t I = 0; I < FList.size(); ++I) FList[I]->ListIndexHint = Integer(I);
}

// Finds items marked aaDelete as well; FindActive and IsActiveDupe skip those. With several items
// of one name, an owning list gives the one linked last, while a list that does not own its items
// gives the lowest index.
Integer TAbArchiveList::Find(const String& FileName) const {
  if (FOwnsItems) {
    const Cardinal H = ChainHash(FileName);
    // The full hash is compared first, so that CompareText runs just for names that very likely
    // match and not for whatever else shares the bucket.
    for (TAbArchiveItem* P = Chain(H); P; P = P->NextItem, ++FChainSteps)
      if (P->NameHash == H && CompareText(P->FileName(), FileName) == 0) return IndexOf(P);
    return -1;
  }
  for (size_t I = 0; I < FList.size(); ++I)
    if (CompareText(FList[I]->FileName(), FileName) == 0) return Integer(I);
  return -1;
}

bool TAbArchiveList::IsActiveDupe(const String& FileName) const { return IsActiveDupe(FileName, nullptr); }

// Except lets Move give an item a name that differs from its present one in letter case alone,
// without the item counting as a duplicate of itself.
bool TAbArchiveList::IsActiveDupe(const String& FileName, const TAbArchiveItem* Except) const {
  auto Active = [&](const TAbArchiveItem* P) {
    return P != Except && P->Action() != aaDelete && CompareText(P->FileName(), FileName) == 0;
  };
  if (FOwnsItems) {
    const Cardinal H = ChainHash(FileName);
    for (TAbArchiveItem* P = Chain(H); P; P = P->NextItem, ++FChainSteps)
      if (P->NameHash == H && Active(P)) return true;
    return false;
  }
  for (TAbArchiveItem* P : FList)
    if (Active(P)) return true;
  return false;
}

Integer TAbArchiveList::FindActive(const String& FileName) const {
  auto Active = [&](const TAbArchiveItem* P) {
    return P->Action() != aaDelete && CompareText(P->FileName(), FileName) == 0;
  };
  if (FOwnsItems) {
    const Cardinal H = ChainHash(FileName);
    // A chain runs from the latest linked item to the oldest, not in list order. All matches are
    // therefore visited and the lowest index kept, which is the answer the plain scan below gives
    // too.
    Integer First = -1;
    for (TAbArchiveItem* P = Chain(H); P; P = P->NextItem, ++FChainSteps)
      if (P->NameHash == H && Active(P)) {
        const Integer Index = IndexOf(P);
        if (First < 0 || Index < First) First = Index;
      }
    return First;
  }
  for (size_t I = 0; I < FList.size(); ++I)
    if (Active(FList[I])) return Integer(I);
  return -1;
}

// Call this after the name has been changed: Unlink uses the old hash still stored in the item,
// Link computes the new one. That is why the old name passed in is not needed.
void TAbArchiveList::UpdateHash(TAbArchiveItem* Item, const String&) {
  if (!FOwnsItems) return;
  Unlink(Item);
  Link(Item);
}

// A failed swap of the in-memory image counts as a write failure whatever exception came out of
// it; Image may be null when there is none.
bool AbSaveWriteFailed(const Exception& E, const TAbVirtualMemoryStream* Image) {
  return dynamic_cast<const EWriteError*>(&E) || (Image && Image->SwapFailed());
}

bool TAbArchiveListEnumerator::MoveNext() {
  // Count is read anew on each call, so a list that shrinks during the walk ends it early.
  if (FIndex >= FList->Count() - 1) return false;
  ++FIndex;
  return true;
}

// ---------------------------------------------------------------------------
// TAbExtraField

// Walks the complete records; Fn(Offset, ID, Size) returns true to stop.
template <class F>
static Int64 WalkRecords(const TBytes& Buffer, F&& Fn) {
  // A record is a two-byte ID, a two-byte data size, both little-endian, and then the data. In 01
  // 00 02 00 AA BB the ID is 1 and the size 2, and the next record would start at offset 6.
  size_t Off = 0;
  while (Off + 4 <= Buffer.size()) {
    Word ID = GetLE16(&Buffer[Off]);
    Word Size = GetLE16(&Buffer[Off + 2]);
    // A last record whose size reaches past the buffer ends the walk and is not reported. Any
    // offset handed to Fn therefore has its header and data complete, and callers read them
    // without checks of their own.
    if (Off + 4 + Size > Buffer.size()) break;
    if (Fn(Off, ID, Size)) return Int64(Off);
    Off += 4 + size_t(Size);
  }
  return -1;
}

// Gives the offset of the first record with this ID, or -1; a later record with the same ID stays
// hidden behind it.
Int64 TAbExtraField::FindRecord(Word ID) const {
  return WalkRecords(FBuffer, [ID](size_t, Word RecID, Word) { return RecID == ID; });
}

// Offset must come from FindRecord, since the length is read from the record's own header. Changed
// is left to the callers, so that Put, which may delete and then append, reports once.
void TAbExtraField::DeleteRecord(Int64 Offset) {
  size_t Off = size_t(Offset);
  size_t Len = 4 + size_t(GetLE16(&FBuffer[Off + 2]));
  FBuffer.erase(FBuffer.begin() + Off, FBuffer.begin() + Off + Len);
}

Integer TAbExtraField::Count() const {
  Integer N = 0;
  WalkRecords(FBuffer, [&N](size_t, Word, Word) {
    ++N;
    return false;
  });
  return N;
}

Word TAbExtraField::IDs(Integer Index) const {
  Integer I = 0;
  // The count goes up with each record passed, so the walk stops at the record numbered Index,
  // from 0. A negative Index matches none and ends in the error below.
  Int64 Off = WalkRecords(FBuffer, [&I, Index](size_t, Word, Word) { return I++ == Index; });
  if (Index < 0 || Off < 0) TList::Error(SListIndexError, Index);
  return GetLE16(&FBuffer[size_t(Off)]);
}

// Data points straight into FBuffer and holds only until the buffer is next changed. A record with
// no data still returns true, with DataSize 0.
bool TAbExtraField::Get(Word ID, const void*& Data, Word& DataSize) const {
  Int64 Off = FindRecord(ID);
  if (Off < 0) {
    Data = nullptr;
    DataSize = 0;
    return false;
  }
  DataSize = GetLE16(&FBuffer[size_t(Off) + 2]);
  Data = FBuffer.data() + Off + 4;
  return true;
}

bool TAbExtraField::GetStream(Word ID, TStream*& Stream) const {
  const void* Data;
  Word Size;
  Stream = nullptr;
  if (!Get(ID, Data, Size)) return false;
  // The new stream belongs to the caller. It is rewound so that reading starts at the first byte
  // of the record's data.
  TMemoryStream* M = New<TMemoryStream>();
  M->WriteBuffer(Data, Size);
  M->SetPosition(0);
  Stream = M;
  return true;
}

bool TAbExtraField::Has(Word ID) const { return FindRecord(ID) >= 0; }

void TAbExtraField::Put(Word ID, const void* Data, Word DataSize) {
  // Data may point into this buffer.
  TBytes Copy(static_cast<const Byte*>(Data), static_cast<const Byte*>(Data) + DataSize);
  Int64 Off = FindRecord(ID);
  // Data of the same size is overwritten where it stands, so the record keeps its place. Otherwise
  // the record is removed and a new one appended: going from 4 bytes of data to 6 takes out 8
  // bytes and adds 10 at the end.
  if (Off >= 0 && GetLE16(&FBuffer[size_t(Off) + 2]) == DataSize) {
    std::memcpy(&FBuffer[size_t(Off) + 4], Copy.data(), DataSize);
  } else {
    if (Off >= 0) DeleteRecord(Off);
    size_t At = FBuffer.size();
    FBuffer.resize(At + 4 + DataSize);
    PutLE16(&FBuffer[At], ID);
    PutLE16(&FBuffer[At + 2], DataSize);
    // With no data the record ends at its header, and index At + 4 would lie past the end of the
    // buffer.
    if (DataSize) std::memcpy(&FBuffer[At + 4], Copy.data(), DataSize);
  }
  Changed();
}

void TAbExtraField::Delete(Word ID) {
  Int64 Off = FindRecord(ID);
  // Nothing was removed, so Changed is not called either.
  if (Off < 0) return;
  DeleteRecord(Off);
  Changed();
}

void TAbExtraField::Clear() {
  FBuffer.clear();
  Changed();
}

void TAbExtraField::Assign(TAbExtraField* Source) {
  FBuffer = Source->FBuffer;
  Changed();
}

// Makes this field agree with Source for one ID: a record that Source lacks is removed here as
// well.
void TAbExtraField::CloneFrom(TAbExtraField* Source, Word ID) {
  const void* Data;
  Word Size;
  if (Source->Get(ID, Data, Size))
    Put(ID, Data, Size);
  else
    Delete(ID);
}

// Reads into a buffer of its own first, so a read that throws leaves the old records in place.
// Unlike the methods that edit the field, it does not call Changed.
void TAbExtraField::LoadFromStream(TStream* Stream, Word Size) {
  TBytes Buf(Size);
  if (Size) Stream->ReadBuffer(Buf.data(), Size);
  FBuffer.swap(Buf);
}

void TAbExtraField::SetBuffer(const TBytes& Value) {
  FBuffer = Value;
  Changed();
}

// ---------------------------------------------------------------------------
// TAbArchiveStreamHelper

void TAbArchiveStreamHelper::Create(TStream* AStream) {
  inherited::Create();
  if (!AStream) throw Exception(u"nil stream");
  FStream = AStream;
}

// ---------------------------------------------------------------------------
// TAbArchive: construction and state

void TAbArchive::Create(const String& FileName, Word Mode) {
  // Marks the stream as ours, so that Destroy frees it; CreateFromStream leaves this flag alone.
  FOwnsStream = true;
  FStream = New<TFileStream>(FileName, Mode);
  CreateFromStream(FStream, FileName);
  // Kept for ReplaceArchiveFile, which reopens the old file in this mode when a replacement fails.
  FMode = Mode;
}

void TAbArchive::CreateFromStream(TStream* aStream, const String& aArchiveName) {
  inherited::Create();
  FIsDirty = false;
  FAutoSave = false;
  FItemList = New<TAbArchiveList>(true);
  FStoreOptions = {};
  FExtractOptions = {};
  FStatus = asIdle;
  OnProgress = TAbProgressEvent(this, &TAbArchive::DoProgress);
  SetBaseDirectory(ExtractFilePath(AbOsProgramPath()));
  FArchiveName = aArchiveName;
  FStream = aStream;
  // A new, empty archive is written by its first save even unchanged; an
  // existing one is never rewritten unless something changed.
  FIsNew = aStream && aStream->Size() == 0;
}

void TAbArchive::Destroy() {
  // Nothing is saved here: marks that are still pending go with the list.
  FreeAndNil(FItemList);
  if (FOwnsStream) FreeAndNil(FStream);
  FreeAndNil(FLogStream);
  inherited::Destroy();
}

void TAbArchive::CheckValid() {
  // The state comes from a load that failed, or from an archive file that could not be reopened
  // after a failed replacement.
  if (FStatus == asInvalid) throw EAbNoArchive();
}

void TAbArchive::SetBaseDirectory(const String& Value) {
  String V = Value;
  // "C:\out\" loses its last delimiter, but "C:\" keeps it, since "C:" alone means the current
  // directory of that drive. The size test spares a lone "\".
  if (V.size() > 1 && V.back() == AbPathDelim && V[V.size() - 2] != u':') V.pop_back();
  // An empty value is allowed. A folder that does not exist throws before the assignment, so the
  // previous base stays in force.
  if (!V.empty() && !DirectoryExists(V)) throw EAbNoSuchDirectory();
  FBaseDirectory = V;
}

void TAbArchive::SetLogging(bool Value) {
  // An open log is closed first, and fmCreate starts the file anew, so switching logging on again
  // discards the earlier entries.
  FreeAndNil(FLogStream);
  FLogging = Value;
  // Without a file name FLogging is on but there is no stream, and MakeLogEntry then writes
  // nothing. FLogFile has to be set before logging is switched on.
  if (!Value || FLogFile.empty()) return;
  try {
    FLogStream = New<TFileStream>(FLogFile, fmCreate);
    MakeLogEntry(FArchiveName, ltStart);
  } catch (const Exception&) {
    // The archive stays usable without its log; just the caller learns of the failure.
    FreeAndNil(FLogStream);
    FLogging = false;
    throw EAbException(LoadResString(AbLogCreateErrorS));
  }
}

void TAbArchive::MakeLogEntry(const String& FN, TAbLogType LT) {
  if (!FLogStream) return;
  // Indexed by TAbLogType, so the order of these words must follow the order of that enumeration.
  static const TResStringRec* const Words[] = {&AbLogAddS,     &AbLogDeleteS,  &AbLogExtractS,
                                               &AbLogFreshenS, &AbLogMoveS,    &AbLogReplaceS,
                                               &AbLogStartS,   &AbLogUnhandledS};
  String Line = FN + LoadResString(*Words[LT]) + DateTimeToStr(Now()) + u"\r\n";
  // UTF-16LE code units, no byte-order mark.
  TBytes Bytes(Line.size() * 2);
  for (size_t I = 0; I < Line.size(); ++I) {
    Bytes[2 * I] = Byte(Line[I]);
    Bytes[2 * I + 1] = Byte(Line[I] >> 8);
  }
  FLogStream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
}

void TAbArchive::Load() {
  try {
    LoadArchive();
  } catch (...) {
    // A half-read directory must never be saved back over the file.
    FStatus = asInvalid;
    // The event is raised after a failed load too, with the status already set, so a handler can
    // tell the two outcomes apart by it.
    DoLoad();
    throw;
  }
  FStatus = asIdle;
  DoLoad();
}

void TAbArchive::Save() {
  if (FStatus == asInvalid) return;
  // With nothing changed, only a new archive that is still empty goes on to be written.
  if (!FIsDirty && (Count() > 0 || !FIsNew)) return;
  bool Confirm;
  DoConfirmSave(Confirm);
  if (!Confirm) return;
  SaveArchive();
  // Cleared only once SaveArchive has returned. After an exception, or a save the user declined,
  // the archive stays dirty and a later Save tries again; AddFromStream reads the flag to learn
  // whether the save ran.
  FIsDirty = false;
  FIsNew = false;
  DoSave();
}

void TAbArchive::AutoSaveIfSet() {
  if (FAutoSave) Save();
}

// Marks the item only after consent, and writes nothing itself; the mark takes effect with the
// next Save.
bool TAbArchive::ConfirmAndMark(TAbArchiveItem* Item, TAbProcessType ProcessType, TAbArchiveAction Action) {
  bool Confirm;
  DoConfirmProcessItem(Item, ProcessType, Confirm);
  if (!Confirm) return false;
  Item->SetAction(Action);
  FIsDirty = true;
  return true;
}

// An item carries one action at a time, so a pending one is saved before the next is set. The
// result may be a different object, or null when no active item of that name is left, as after a
// saved deletion; callers must go on with the result and not with aItem.
TAbArchiveItem* TAbArchive::SaveIfNeeded(TAbArchiveItem* aItem) {
  if (aItem->Action() == aaNone) return aItem;
  // The save may rebuild the list; look the item up again by name.
  String Name = aItem->FileName();
  Save();
  Integer Index = FindActive(Name);
  return Index < 0 ? nullptr : FItemList->Get(Index);
}

Integer TAbArchive::FindActive(const String& Name) const { return FItemList->FindActive(Name); }

// Turns an exception into the class and code that the failure event takes. Callers that catch and
// report in this way let a run go on with its next item.
void TAbArchive::ReportFailure(TAbArchiveItem* Item, TAbProcessType ProcessType, const Exception& E) {
  TAbErrorClass ErrorClass;
  Integer ErrorCode;
  AbConvertException(E, ErrorClass, ErrorCode);
  DoProcessItemFailure(Item, ProcessType, ErrorClass, ErrorCode);
}

// ---------------------------------------------------------------------------
// Extraction and testing

bool TAbArchive::ConfirmPath(TAbArchiveItem* Item, const String& NewName, String& UseName) {
  // Emptied first, so that CreateItemFile cannot take over what was found for an earlier item.
  FFoundName.clear();
  bool IsDir = Item->IsDirectory();
  // Folders are made only when both options are set; without eoRestorePath the files would not go
  // into them anyway.
  if (IsDir && !(FExtractOptions.Contains(eoCreateDirs) && FExtractOptions.Contains(eoRestorePath)))
    return false;
  bool Result = true;
  if (!NewName.empty()) {
    // The caller's own target, taken as given.
    UseName = NewName;
    // A relative target is taken from the base directory and not from the current one. FFoundName
    // stays empty on this way, which makes CreateItemFile look at the path itself.
    if (AbGetPathType(UseName) != ptAbsolute) UseName = CombinePath(FBaseDirectory, UseName);
    const String Folder = ExtractFilePath(UseName);
    if (!Folder.empty() && !DirectoryExists(Folder)) {
      if (!FExtractOptions.Contains(eoCreateDirs)) throw EAbNoSuchDirectory();
      AbCreateDirectory(Folder);
    }
    if (!IsDir && FileExists(UseName)) DoConfirmOverwrite(UseName, Result);
    return Result;
  }
  if (!AbSafeRelativeName(Item->FileName(), UseName)) {
    // "./" and the like name the base itself: nothing to make.
    if (IsDir && NamesTheBase(Item->FileName())) return false;
    DoProcessItemFailure(Item, ptExtract, ecZozazeze, AbUnsafeEntryName);
    return false;
  }
  // Without the stored path just the last part is used: "docs\a.txt" goes to "a.txt" directly in
  // the base.
  if (!FExtractOptions.Contains(eoRestorePath)) UseName = ExtractFileName(UseName);
  UseName = CombinePath(FBaseDirectory, UseName);
  // A folder is reached, or made, with its extraction, as the folders on
  // the way to a file are: a link inside the base that leads inside it
  // counts for both.
  if (IsDir) return true;
  // Within a run the folders already reached are not walked again; the kind
  // of the name itself comes with the check.
  TAbOsSafeFolders* Folders = ExtractFolders();
  const bool Asks = AsksOverwrite();
  TAbOsPathKind Kind = Folders->Check(UseName, false, &FFoundOwnName, Asks);
  if (Kind == opkNoFolder) {
    // This throw is not caught in ExtractAt, so it ends a whole run, whereas a folder that cannot
    // be made, below, fails a single item.
    if (!FExtractOptions.Contains(eoCreateDirs)) throw EAbNoSuchDirectory();
    // A folder that cannot be made fails the entries that need it only.
    try {
      Folders->CreateFolder(ExtractFilePath(UseName));
    } catch (const Exception& E) {
      ReportFailure(Item, ptExtract, E);
      return false;
    }
    // Looked at again now that the folder exists, so that Kind describes the name itself.
    Kind = Folders->Check(UseName, false, &FFoundOwnName, Asks);
  }
  // The name is plain: what leads elsewhere is a link on disk.
  if (Kind == opkOutside || Kind == opkLink) {
    DoProcessItemFailure(Item, ptExtract, ecZozazeze, AbLinkOnDisk);
    return false;
  }
  // What stands there, for the creation of this very name (the question
  // may yet give another).
  FFoundName = UseName;
  FFound = Kind;
  // The handler may change UseName. FFoundName keeps the name that was examined, so CreateItemFile
  // can tell that a new one still needs its own check.
  if (Kind == opkFile) DoConfirmOverwrite(UseName, Result);
  return Result;
}

TAbOsSafeFolders* TAbArchive::ExtractFolders() {
  // The folders already reached hold for one base only, so a changed base directory starts a new
  // object.
  if (!FSafeFolders || FSafeFolders->Base() != FBaseDirectory)
    FSafeFolders = std::make_unique<TAbOsSafeFolders>(FBaseDirectory);
  return FSafeFolders.get();
}

// UseName is a reference because the overwrite question may give another name, and the caller must
// see the one really used. InvalidFileHandle comes back only when the user declined and is no
// error; failures are thrown.
THandle TAbArchive::CreateItemFile(String& UseName) {
  TAbOsSafeFolders* Folders = ExtractFolders();
  // What ConfirmPath found at the name; a name of the caller's choice (its
  // own target, or one the overwrite question gave) is looked at here.
  const bool Checked = FFoundName == UseName;
  // The finding serves one creation only; a second call for the same name looks at the disk again.
  FFoundName.clear();
  String OwnName = Checked ? FFoundOwnName : String();
  TAbOsPathKind Found = Checked ? FFound : Folders->CheckPath(UseName);
  TAbOsCreateResult Result = ocrFailed;
  THandle H = Folders->NewFile(UseName, Found, Result, OwnName);
  if (Result == ocrTaken) {
    // Another name of a file of this run, or a file put there behind its
    // back: looked at and asked about like any file found there.
    Found = Checked ? Folders->Check(UseName, true, &OwnName) : Folders->CheckPath(UseName);
    // Gone again, or not to be seen: still asked about, never created blindly.
    if (Found == opkNone) Found = opkFile;
    bool Confirm = true;
    if (Found == opkFile) DoConfirmOverwrite(UseName, Confirm);
    if (!Confirm) return InvalidFileHandle;
    // Tried a second time and not in a loop: a name that is taken once more ends in the errors
    // below.
    H = Folders->NewFile(UseName, Found, Result, OwnName);
  }
  if (Result == ocrUnsafe) throw EAbLinkOnDisk();
  if (H == InvalidFileHandle) throw EAbItemFileCreateError(UseName, GetLastOSError());
  return H;
}

void TAbArchive::KeepItemFile(THandle H) {
  // The folders that created H: a base moved meanwhile does not count here.
  const TAbOsCreateResult Result = FSafeFolders ? FSafeFolders->KeepFile(H) : ocrCreated;
  if (Result == ocrUnsafe) throw EAbLinkOnDisk();
  if (Result != ocrCreated) AbRaiseOsError(Integer(GetLastOSError()));
}

void TAbArchive::CreateItemFolder(const String& UseName) { ExtractFolders()->CreateFolder(UseName); }

void TAbArchive::RemoveItemFile(THandle H) {
  // Uses the present folder object and does not build one through ExtractFolders: a new object
  // would know nothing of the file being removed.
  if (FSafeFolders) FSafeFolders->DropFile(H);
}

void TAbArchive::SetItemFolderTimeAndAttr(const String& UseName, Cardinal DosDateTime, Integer Attr) {
  ExtractFolders()->SetFolderTimeAndAttr(UseName, DosDateTime, Attr);
}

void TAbArchive::ExtractAt(Integer Index, const String& NewName) {
  CheckValid();
  // Extraction needs the item in the state the archive holds, so a pending action is saved first.
  // The save may rebuild the list, hence the new lookup of the index.
  TAbArchiveItem* Item = SaveIfNeeded(FItemList->Get(Index));
  if (!Item) return;
  Index = FItemList->IndexOf(Item);
  bool Confirm;
  DoConfirmProcessItem(Item, ptExtract, Confirm);
  if (!Confirm) return;
  // Outside a run the folders are known for this one item.
  struct TOneItem {
    TAbArchive* A;
    ~TOneItem() {
      // During a run the proven folders are kept for the next item, and TRun drops them at the
      // end.
      if (!A->FInRun) A->FSafeFolders.reset();
    }
  } OneItem{this};
  // Refused for what it is: nothing is made, not even its folders.
  try {
    CheckExtractable(Index);
  } catch (const Exception& E) {
    ReportFailure(Item, ptExtract, E);
    return;
  }
  String UseName;
  if (!ConfirmPath(Item, NewName, UseName)) return;
  // Progress events name this item: DoProgress passes FCurrentItem on.
  FCurrentItem = Item;
  try {
    ExtractItemAt(Index, UseName);
  } catch (const Exception& E) {
    // Failures are reported through the event and otherwise swallowed, so ExtractAt returns
    // normally after most of them.
    ReportFailure(Item, ptExtract, E);
    // The user stopped the run inside this item: the caller hears of the
    // abort itself, not of the archive it left invalid.
    if (FInRun && FStatus == asInvalid && dynamic_cast<const EAbUserAbort*>(&E)) {
      FCurrentItem = nullptr;
      throw;
    }
  }
  FCurrentItem = nullptr;
}

void TAbArchive::Extract(TAbArchiveItem* aItem, const String& NewName) {
  CheckValid();
  // Found by name and not by pointer, so aItem may be an object outside the list. An unknown name
  // does nothing.
  Integer Index = FindItem(aItem);
  if (Index >= 0) ExtractAt(Index, NewName);
}

// Goes over all items with one progress event after each. Wanted is given for extraction only; it
// is what switches BeginExtractRun and EndExtractRun on. An empty archive returns before any event
// is raised.
void TAbArchive::RunItemLoop(const std::function<void(Integer, TAbArchiveItem*)>& Process,
                             const std::function<bool(TAbArchiveItem*)>* Wanted) {
  CheckValid();
  if (Count() == 0) return;
  // Proven folders hold for this run only: the disk may change between runs.
  struct TRun {
    TAbArchive* A;
    bool Extracting;
    TRun(TAbArchive* AA, bool E) : A(AA), Extracting(E) { A->FInRun = true; }
    ~TRun() {
      // Runs on an exception as well, and while the folders and FInRun are still in place, so the
      // end of the run can still use both.
      if (Extracting) A->EndExtractRun();
      A->FInRun = false;
      A->FSafeFolders.reset();
    }
  } Run(this, Wanted != nullptr);
  // Called after Run is built, so a throw from here still reaches EndExtractRun.
  if (Wanted) BeginExtractRun(*Wanted);
  bool Abort;
  // Count is read again for each item, because extracting an item with a pending action saves
  // first and may change the list.
  for (Integer I = 0; I < Count(); ++I) {
    Process(I, FItemList->Get(I));
    DoArchiveProgress(AbPercentage(I + 1, Count()), Abort);
    if (Abort) throw EAbUserAbort();
  }
  // The answer is ignored: nothing is left to stop.
  DoArchiveProgress(100, Abort);
}

void TAbArchive::ExtractFiles(const String& FileMask) { ExtractFilesEx(FileMask, String()); }

void TAbArchive::ExtractFilesEx(const String& FileMask, const String& ExclusionMask) {
  // With folder creation off, folder items are left out here already, so no confirmation is asked
  // for items that ConfirmPath would turn down.
  const bool CreateDirs = FExtractOptions.Contains(eoCreateDirs);
  ExtractWanted([&](TAbArchiveItem* Item) {
    return MatchesMasks(Item, FileMask, ExclusionMask) && (CreateDirs || !Item->IsDirectory());
  });
}

void TAbArchive::ExtractTaggedItems() {
  ExtractWanted([](TAbArchiveItem* Item) { return Item->Tagged(); });
}

// The same test is used twice: handed to BeginExtractRun before the first item, then applied to
// each item in turn.
void TAbArchive::ExtractWanted(const std::function<bool(TAbArchiveItem*)>& Wanted) {
  RunItemLoop(
      [&](Integer I, TAbArchiveItem* Item) {
        if (Wanted(Item)) ExtractAt(I, String());
      },
      &Wanted);
}

void TAbArchive::TestTaggedItems() {
  RunItemLoop([&](Integer I, TAbArchiveItem* Item) {
    if (!Item->Tagged()) return;
    FCurrentItem = Item;
    // Nothing is caught here, so an exception from the test ends the run at this item, unlike in
    // extraction.
    TestItemAt(I);
    FCurrentItem = nullptr;
  });
}

void TAbArchive::ExtractToStream(const String& aFileName, TStream* aStream) {
  CheckValid();
  Integer Index = FindFile(aFileName);
  // An unknown name does nothing and reports nothing.
  if (Index < 0) return;
  TAbArchiveItem* Item = SaveIfNeeded(FItemList->Get(Index));
  if (!Item) return;
  Index = FItemList->IndexOf(Item);
  bool Confirm;
  DoConfirmProcessItem(Item, ptExtract, Confirm);
  if (!Confirm) return;
  FCurrentItem = Item;
  try {
    ExtractItemToStreamAt(Index, aStream);
  } catch (const Exception& E) {
    ReportFailure(Item, ptExtract, E);
  }
  FCurrentItem = nullptr;
}

// ---------------------------------------------------------------------------
// Adding

void TAbArchive::Add(TAbArchiveItem* aItem) {
  // The item belongs to this call from here on. It is freed on every way out except the last,
  // where the list takes it over, so a caller must not touch it after Add.
  TOwned<TAbArchiveItem> Owned(aItem);
  CheckValid();
  if (FItemList->IsActiveDupe(aItem->FileName())) {
    // Freshening goes before replacing when both options are set. The listed item is the one
    // updated; aItem supplies the name, and its disk name if that is absolute, and is freed on
    // return.
    if (FStoreOptions.Contains(soFreshen))
      Freshen(aItem);
    else if (FStoreOptions.Contains(soReplace))
      Replace(aItem);
    else
      DoProcessItemFailure(aItem, ptAdd, ecZozazeze, AbDuplicateName);
    return;
  }
  if (!TakesAnotherItem()) {
    DoProcessItemFailure(aItem, ptAdd, ecZozazeze, AbOneItemOnly);
    return;
  }
  // An item the user declines never enters the list, and Owned frees it.
  if (!ConfirmAndMark(aItem, ptAdd, aaAdd)) return;
  FItemList->Add(Owned.release());
  AutoSaveIfSet();
}

void TAbArchive::AddFiles(const String& FileMask, Integer SearchAttr) {
  AddFilesEx(FileMask, String(), SearchAttr);
}

void TAbArchive::AddFilesEx(const String& FileMask, const String& ExclusionMask, Integer SearchAttr) {
  // A format that cannot store folders must not be offered any, so the search is told to leave
  // them out.
  if (!SupportsEmptyFolders()) SearchAttr &= ~AbFaDirectory;
  CheckValid();
  const bool Wild = FileMask.find_first_of(u"*?") != String::npos;
  const String Mask = ToBackslashes(FileMask);
  const String Exclusion = ToBackslashes(ExclusionMask);
  const bool Recurse = FStoreOptions.Contains(soRecurse);
  const TAbPathType PathType = AbGetPathType(Mask);
  // A relative mask is searched from the base directory. The previous current directory comes back
  // when the method ends, also by an exception.
  TCurrentDirSwitch Switch(PathType == ptAbsolute ? String() : FBaseDirectory);
  TOwned<TStringList> Files(New<TStringList>());
  TOwned<TStringList> Excluded(New<TStringList>());
  // The exclusion is searched with the same attributes and recursion as the files, so the two
  // lists can be compared name by name.
  if (!Exclusion.empty()) AbFindFilesEx(Exclusion, SearchAttr, Excluded.get(), Recurse);
  // Looked up once per file found: by halves, not name by name.
  Excluded->SetSorted(true);
  AbFindFilesEx(Mask, SearchAttr, Files.get(), Recurse);
  for (Integer I = 0; I < Files->Count(); ++I) {
    String Found = Files->Strings(I);
    if (Excluded->IndexOf(Found) >= 0) continue;
    // Never add the archive to itself.
    String AsPath = Wild ? CombinePath(FBaseDirectory, Found) : Found;
    if (AsPath == FArchiveName) continue;
    // Ownership passes to Add, which also deals with duplicates and, if set, saves after the file.
    Add(CreateItem(Found));
  }
}

void TAbArchive::AddFromStream(const String& NewName, TStream* aStream) {
  TOwned<TAbArchiveItem> NewItem(CreateItem(NewName));
  CheckValid();
  TAbArchiveItem* Item = NewItem.get();
  TAbProcessType ProcessType = ptAdd;
  if (FItemList->IsActiveDupe(NewName)) {
    if (!FStoreOptions.Contains(soFreshen) && !FStoreOptions.Contains(soReplace)) {
      DoProcessItemFailure(Item, ptAdd, ecZozazeze, AbDuplicateName);
      return;
    }
    // The listed item receives the new contents, so the one just created is not needed.
    NewItem.reset();
    // The index is valid: IsActiveDupe has just found an active item of this name.
    Item = FItemList->Get(FindActive(NewName));
    ProcessType = ptReplace;
  } else if (!TakesAnotherItem()) {
    DoProcessItemFailure(Item, ptAdd, ecZozazeze, AbOneItemOnly);
    return;
  }
  bool Confirm;
  DoConfirmProcessItem(Item, ProcessType, Confirm);
  if (!Confirm) return;
  FInStream = aStream;
  // Kept for Undo, which gives a replaced item back the action it had before.
  const TAbArchiveAction WasAction = Item->Action();
  const bool WasDirty = FIsDirty;
  Item->SetAction(aaStreamAdd);
  // After this the list owns the item and NewItem is empty, while Item still points to it.
  if (NewItem) FItemList->Add(NewItem.release());
  FIsDirty = true;
  TFinally Done([this] { FInStream = nullptr; });
  // The stream is the caller's for this call only: a save that broke off,
  // or was declined, leaves no entry that a later save would write from
  // it. A save that broke off put back what it changed in the items.
  auto Undo = [&] {
    if (ProcessType == ptAdd) {
      // The item is about to be freed, and progress events must not be left with a pointer to it.
      if (FCurrentItem == Item) FCurrentItem = nullptr;
      const Integer Index = FItemList->IndexOf(Item);
      if (Index >= 0) FItemList->Delete(Index);
    } else {
      Item->SetAction(WasAction);
    }
    // Goes back to the earlier value and not to false, because other items may have changes still
    // waiting.
    FIsDirty = WasDirty;
  };
  try {
    // Saved at once whatever FAutoSave says, since the stream cannot be read after this call;
    // other pending marks are written with it.
    Save();
  } catch (...) {
    Undo();
    throw;
  }
  // Still dirty: the save did not run.
  if (FIsDirty) Undo();
}

// ---------------------------------------------------------------------------
// Deleting, freshening, replacing, moving

void TAbArchive::DeleteAt(Integer Index) {
  CheckValid();
  // Index must not be used after this, because the save may have moved the items.
  TAbArchiveItem* Item = SaveIfNeeded(FItemList->Get(Index));
  if (!Item) return;
  if (ConfirmAndMark(Item, ptDelete, aaDelete)) AutoSaveIfSet();
}

void TAbArchive::Delete(TAbArchiveItem* aItem) {
  CheckValid();
  Integer Index = FindItem(aItem);
  if (Index >= 0) DeleteAt(Index);
}

// Runs Op on the wanted items from the last to the first, so an item that a save removes does not
// shift those still to come. With five items, if the step at 4 leaves three, 3 is skipped and the
// walk goes on at 2.
void TAbArchive::RunBackwards(const std::function<bool(TAbArchiveItem*)>& Wanted,
                              void (TAbArchive::*Op)(Integer)) {
  CheckValid();
  for (Integer I = Count() - 1; I >= 0; --I) {
    if (I >= Count()) continue;  // an auto-save shrank the list
    if (Wanted(FItemList->Get(I))) (this->*Op)(I);
  }
}

void TAbArchive::ReplaceArchiveFile(const String& TempName, const String& FileName) {
  // Closed first, because a file that is still open can block its own replacement.
  FreeAndNil(FStream);
  const Word ReadWrite = Word(fmOpenReadWrite | fmShareDenyWrite);
  try {
    // The file must be one that could be rewritten in place.
    New<TFileStream>(FileName, ReadWrite)->Free();
    if (!AbOsReplaceFile(TempName, FileName))
      throw EFCreateError(SFCreateError, {AbOsShownPath(FileName), SysErrorMessage(GetLastOSError())});
  } catch (...) {
    try {
      // The old file is opened again in its first mode, so the archive stays usable after a failed
      // replacement. If even that fails it becomes invalid. Either way the first error is the one
      // passed on.
      FStream = New<TFileStream>(FArchiveName, FMode);
    } catch (const Exception&) {
      FStatus = asInvalid;
    }
    throw;
  }
  FStream = New<TFileStream>(FArchiveName, ReadWrite);
}

void TAbArchive::DeleteFiles(const String& FileMask) { DeleteFilesEx(FileMask, String()); }

void TAbArchive::DeleteFilesEx(const String& FileMask, const String& ExclusionMask) {
  RunBackwards([&](TAbArchiveItem* Item) { return MatchesMasks(Item, FileMask, ExclusionMask); },
               &TAbArchive::DeleteAt);
}

void TAbArchive::DeleteTaggedItems() {
  RunBackwards([](TAbArchiveItem* Item) { return Item->Tagged(); }, &TAbArchive::DeleteAt);
}

void TAbArchive::ResolveDiskFile(TAbArchiveItem* Item) {
  String Stored = ToBackslashes(Item->FileName());
  // An item whose disk name has no path is searched for below the base directory, and the first
  // hit is taken. When nothing is found the disk name becomes empty.
  if (FStoreOptions.Contains(soRecurse) && AbGetPathType(Item->DiskFileName()) == ptNone) {
    TOwned<TStringList> Found(New<TStringList>());
    AbFindFiles(CombinePath(FBaseDirectory, Stored), AbFaAnyFile & ~AbFaDirectory, Found.get(), true);
    Item->SetDiskFileName(Found->Count() == 0 ? String()
                                               : ToBackslashes(CombinePath(FBaseDirectory, Found->Strings(0))));
    return;
  }
  // The base directory comes first, then an absolute disk name, then the stored name by itself.
  // CombinePath still lets a rooted stored name win over the base.
  if (!FBaseDirectory.empty())
    Item->SetDiskFileName(CombinePath(FBaseDirectory, Stored));
  else if (AbGetPathType(Item->DiskFileName()) == ptAbsolute)
    Item->SetDiskFileName(ToBackslashes(Item->DiskFileName()));
  else
    Item->SetDiskFileName(Stored);
}

bool TAbArchive::FreshenRequired(TAbArchiveItem* Item) {
  // A relative disk name is meant from the base directory, for opening the file as well as for
  // asking its time.
  TCurrentDirSwitch Switch(FBaseDirectory);
  // A file that is missing or cannot be read throws here, and FreshenAt reports it as a failed
  // item.
  TOwned<TFileStream> File(New<TFileStream>(Item->DiskFileName(), Word(fmOpenRead | fmShareDenyWrite)));
  TAbOsFileInfo Info;
  AbOsGetFileInfo(Item->DiskFileName(), Info);
  // Any difference counts, not just a newer file: an older date on disk asks for freshening too.
  // The high word is the date and the low word the time, as in SetLastModTimeAsDateTime.
  if (Word(Info.DosDateTime >> 16) != Item->LastModFileDate() ||
      Word(Info.DosDateTime) != Item->LastModFileTime())
    return true;
  return File->Size() != Item->UncompressedSize();
}

void TAbArchive::FreshenAt(Integer Index) {
  CheckValid();
  TAbArchiveItem* Item = SaveIfNeeded(FItemList->Get(Index));
  if (!Item) return;
  ResolveDiskFile(Item);
  bool Required;
  try {
    Required = FreshenRequired(Item);
  } catch (const Exception& E) {
    ReportFailure(Item, ptFreshen, E);
    return;
  }
  // An unchanged file raises no question and leaves no mark.
  if (!Required) return;
  if (ConfirmAndMark(Item, ptFreshen, aaFreshen)) AutoSaveIfSet();
}

void TAbArchive::ReplaceAt(Integer Index) {
  CheckValid();
  TAbArchiveItem* Item = SaveIfNeeded(FItemList->Get(Index));
  if (!Item) return;
  ResolveDiskFile(Item);
  // Marked without a comparison of date or size, which is what sets this apart from FreshenAt.
  if (ConfirmAndMark(Item, ptReplace, aaReplace)) AutoSaveIfSet();
}

void TAbArchive::UpdateListedItem(TAbArchiveItem* aItem, void (TAbArchive::*Op)(Integer)) {
  CheckValid();
  // Looked up by name, because aItem is often a new object, as when Add meets a duplicate, and not
  // the listed item itself.
  Integer Index = FindItem(aItem);
  if (Index < 0) return;
  if (AbGetPathType(aItem->DiskFileName()) == ptAbsolute)
    FItemList->Get(Index)->SetDiskFileName(aItem->DiskFileName());
  (this->*Op)(Index);
}

void TAbArchive::Freshen(TAbArchiveItem* aItem) { UpdateListedItem(aItem, &TAbArchive::FreshenAt); }

void TAbArchive::Replace(TAbArchiveItem* aItem) { UpdateListedItem(aItem, &TAbArchive::ReplaceAt); }

void TAbArchive::FreshenFiles(const String& FileMask) { FreshenFilesEx(FileMask, String()); }

void TAbArchive::FreshenFilesEx(const String& FileMask, const String& ExclusionMask) {
  RunBackwards([&](TAbArchiveItem* Item) { return MatchesMasks(Item, FileMask, ExclusionMask); },
               &TAbArchive::FreshenAt);
}

void TAbArchive::FreshenTaggedItems() {
  RunBackwards([](TAbArchiveItem* Item) { return Item->Tagged(); }, &TAbArchive::FreshenAt);
}

void TAbArchive::Move(TAbArchiveItem* aItem, const String& NewStoredPath) {
  CheckValid();
  // Fixed first, so that the search for duplicates sees the name in the form it will be stored in.
  String NewName = FixName(NewStoredPath);
  if (FItemList->IsActiveDupe(NewName, aItem)) {
    DoProcessItemFailure(aItem, ptMove, ecZozazeze, AbDuplicateName);
    return;
  }
  TAbArchiveItem* Item = SaveIfNeeded(aItem);
  if (!Item) return;
  // Comes before the renaming, so the question and the log entry show the old name.
  if (!ConfirmAndMark(Item, ptMove, aaMove)) return;
  String OldName = Item->FileName();
  Item->SetFileName(NewName);
  // Has to follow the renaming at once: until then the item stands in the chain of its old name,
  // and a search for the new one misses it.
  FItemList->UpdateHash(Item, OldName);
  AutoSaveIfSet();
}

String TAbArchive::FixName(const String& Value) {
  String Result = Value;
  if (FDOSMode) {
    bool HasDrive = Result.size() >= 2 && Result[1] == u':';
    bool Rooted = !Result.empty() && Result[0] == AbPathDelim;
    // A relative name is completed with the base directory, so that the short form is asked for
    // the full path.
    if (!HasDrive && !Rooted && !FBaseDirectory.empty())
      Result = IncludeTrailingPathDelimiter(FBaseDirectory) + Result;
    Result = AbGetShortFileSpec(Result);
  }
  if (FStoreOptions.Contains(soStripDrive)) AbStripDrive(Result);
  // Follows the removal of the drive, which can leave a leading delimiter; a stored name must not
  // begin with one. A single delimiter is taken off.
  if (!Result.empty() && Result[0] == AbPathDelim) Result.erase(0, 1);
  if (FStoreOptions.Contains(soStripPath)) Result = ExtractFileName(Result);
  if (FStoreOptions.Contains(soRemoveDots)) AbStripDots(Result);
  return Result;
}

// ---------------------------------------------------------------------------
// Tags and lookups

Integer TAbArchive::FindFile(const String& aFileName) const { return FItemList->Find(aFileName); }

Integer TAbArchive::FindItem(TAbArchiveItem* aItem) const { return FItemList->Find(aItem->FileName()); }

void TAbArchive::TagItems(const String& FileMask) {
  // Adds to the tags already set; ClearTags has to be called first for a fresh selection.
  for (TAbArchiveItem* Item : *FItemList)
    if (Item->MatchesStoredNameEx(FileMask)) Item->SetTagged(true);
}

void TAbArchive::UnTagItems(const String& FileMask) {
  for (TAbArchiveItem* Item : *FItemList)
    if (Item->MatchesStoredNameEx(FileMask)) Item->SetTagged(false);
}

void TAbArchive::ClearTags() {
  for (TAbArchiveItem* Item : *FItemList) Item->SetTagged(false);
}

// ---------------------------------------------------------------------------
// Event dispatchers

void TAbArchive::DoProcessItemFailure(TAbArchiveItem* Item, TAbProcessType ProcessType,
                                      TAbErrorClass ErrorClass, Integer ErrorCode) {
  if (OnProcessItemFailure) OnProcessItemFailure(this, Item, ProcessType, ErrorClass, ErrorCode);
}

void TAbArchive::DoArchiveSaveProgress(Byte Progress, bool& Abort) {
  // Set before the event, so without a handler, or with one that leaves it alone, the work goes
  // on.
  Abort = false;
  if (OnArchiveSaveProgress) OnArchiveSaveProgress(this, Progress, Abort);
}

void TAbArchive::DoArchiveProgress(Byte Progress, bool& Abort) {
  Abort = false;
  if (OnArchiveProgress) OnArchiveProgress(this, Progress, Abort);
}

void TAbArchive::DoArchiveItemProgress(TAbArchiveItem* Item, Byte Progress, bool& Abort) {
  Abort = false;
  if (OnArchiveItemProgress) OnArchiveItemProgress(this, Item, Progress, Abort);
}

void TAbArchive::DoConfirmOverwrite(String& Name, bool& Confirm) {
  // Without a handler existing files are overwritten. A handler may also change Name to send the
  // file elsewhere.
  Confirm = true;
  if (OnConfirmOverwrite) OnConfirmOverwrite(Name, Confirm);
}

void TAbArchive::DoConfirmProcessItem(TAbArchiveItem* Item, TAbProcessType ProcessType, bool& Confirm) {
  Confirm = true;
  if (OnConfirmProcessItem) OnConfirmProcessItem(this, Item, ProcessType, Confirm);
  // Logged only after consent. The cast needs both enumerations to run in the same order up to the
  // replace entry; the unhandled case is mapped by hand because the log words have a start entry
  // before it.
  if (Confirm && FLogging)
    MakeLogEntry(Item->FileName(), ProcessType == ptFoundUnhandled ? ltFoundUnhandled : TAbLogType(ProcessType));
}

void TAbArchive::DoConfirmSave(bool& Confirm) {
  Confirm = true;
  if (OnConfirmSave) OnConfirmSave(this, Confirm);
}

void TAbArchive::DoLoad() {
  if (OnLoad) OnLoad(this);
}

void TAbArchive::DoSave() {
  if (OnSave) OnSave(this);
}

void TAbArchive::DoProgress(Byte Progress, bool& Abort) {
  Abort = false;
  // FCurrentItem is null when no item is being worked on, so a handler must expect a null item.
  DoArchiveItemProgress(FCurrentItem, Progress, Abort);
}

void TAbArchive::DoInflateProgress(Integer aPercentDone) {
  bool Abort;
  DoProgress(Byte(aPercentDone), Abort);
  // The stop is turned into an exception, since the callback has no result through which to tell
  // its caller.
  if (Abort) throw EAbAbortProgress(AbStrRes(AbUserAbort));
}

void TAbArchive::DoDeflateProgress(Integer aPercentDone) { DoInflateProgress(aPercentDone); }

void TAbArchive::DoSpanningMediaRequest(TObject*, Integer, String&, bool&) {
  // Spanned media are refused here outright, whatever the request.
  throw EAbSpanningNotSupported();
}
