// Tar archives: the 512-byte header block and its kinds (V7, old GNU with
// long-name and long-link meta headers, USTAR with its name prefix, PAX
// extended and global headers, whose name, link and size records count),
// the item that reads, checks and rewrites an entry's headers, and the
// archive that lists, extracts, tests and writes tar streams.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "AbArcTyp.h"
#include "AbZipTyp.h"

inline constexpr Integer AB_TAR_RECORDSIZE = 512;
inline constexpr Integer AB_TAR_NAMESIZE = 100;
inline constexpr Integer AB_TAR_USTAR_PREFIX = 155;
inline constexpr Integer AB_TAR_USERNAMESIZE = 32;
// An entry's meta headers (long names, PAX records) are held with their
// data while they come to at most this size and one block: a meta header
// that would go past it is passed over, never read into memory, and its
// entry fails. Small in the fuzz tree, so that small inputs reach it.
#ifdef NV_SMALL_BUFFERS
inline constexpr Int64 AB_TAR_MAX_META_SIZE = 2048;
#else
inline constexpr Int64 AB_TAR_MAX_META_SIZE = 1 << 20;
#endif

// Link flags.
inline constexpr AnsiChar AB_TAR_LF_OLDNORMAL = '\0';
inline constexpr AnsiChar AB_TAR_LF_NORMAL = '0';
inline constexpr AnsiChar AB_TAR_LF_LINK = '1';
inline constexpr AnsiChar AB_TAR_LF_SYMLINK = '2';
inline constexpr AnsiChar AB_TAR_LF_CHR = '3';
inline constexpr AnsiChar AB_TAR_LF_BLK = '4';
inline constexpr AnsiChar AB_TAR_LF_DIR = '5';
inline constexpr AnsiChar AB_TAR_LF_FIFO = '6';
inline constexpr AnsiChar AB_TAR_LF_CONTIG = '7';
inline constexpr AnsiChar AB_TAR_LF_XHDR = 'x';
inline constexpr AnsiChar AB_TAR_LF_XGL = 'g';
inline constexpr AnsiChar AB_TAR_LF_DUMPDIR = 'D';
inline constexpr AnsiChar AB_TAR_LF_LONGLINK = 'K';
inline constexpr AnsiChar AB_TAR_LF_LONGNAME = 'L';
inline constexpr AnsiChar AB_TAR_LF_MULTIVOL = 'M';
inline constexpr AnsiChar AB_TAR_LF_SPARSE = 'S';
inline constexpr AnsiChar AB_TAR_LF_VOLHDR = 'V';
inline constexpr AnsiChar AB_TAR_LF_EXHDR = 'X';

// The flag sets.
bool AbTarIsSupportedFileHeader(AnsiChar Flag);    // #0 '0' '1' '2' '5'
bool AbTarIsUnsupportedFileHeader(AnsiChar Flag);  // '3' '4' '6' '7' 'D' 'M' 'S' 'V'
bool AbTarIsSupportedMetaHeader(AnsiChar Flag);    // 'L' 'K' (the GNU meta headers)
bool AbTarIsUnsupportedMetaHeader(AnsiChar Flag);  // 'x' 'g' 'X'
bool AbTarIsPaxMetaHeader(AnsiChar Flag);          // 'x' 'g'
bool AbTarIsMetaHeader(AnsiChar Flag);             // any of the five meta flags
bool AbTarIgnoresSize(AnsiChar Flag);              // '1' .. '6'

inline constexpr char AB_TAR_MAGIC_USTAR[8] = {'u', 's', 't', 'a', 'r', '\0', '0', '0'};
inline constexpr char AB_TAR_MAGIC_GNUOLD[8] = {'u', 's', 't', 'a', 'r', ' ', ' ', '\0'};
inline constexpr char AB_TAR_MAGIC_V7[8] = {};

struct TAbTarMagicRec {
  AnsiChar Value[6];
  AnsiChar Version[2];
};

// The format-specific tails at offset 345.
struct TAbTarEnd_Empty_Rec {
  AnsiChar Empty[167];
};
struct TAbTarEnd_UStar_Rec {
  AnsiChar Prefix[155];
  AnsiChar Empty[12];
};
struct TAbTarEnd_GNU_old_Rec {
  AnsiChar Atime[12];
  AnsiChar Ctime[12];
  AnsiChar Offset[12];
  AnsiChar Empty1[5];
  AnsiChar Sparse[96];
  AnsiChar IsExtended;
  AnsiChar RealSize[12];
  AnsiChar Empty2[17];
};
struct TAbTarEnd_Star_Rec {
  AnsiChar Prefix[131];
  AnsiChar Atime[12];
  AnsiChar Ctime[12];
  AnsiChar Empty[12];
};

struct TAbTarHeaderRec {
  AnsiChar Name[100];
  AnsiChar Mode[8];
  AnsiChar uid[8];
  AnsiChar gid[8];
  AnsiChar Size[12];
  AnsiChar ModTime[12];
  AnsiChar ChkSum[8];
  AnsiChar LinkFlag;
  AnsiChar LinkName[100];
  TAbTarMagicRec Magic;
  AnsiChar UsrName[32];
  AnsiChar GrpName[32];
  AnsiChar DevMajor[8];
  AnsiChar DevMinor[8];
  union {
    TAbTarEnd_Empty_Rec v7;
    TAbTarEnd_Empty_Rec pax;
    TAbTarEnd_UStar_Rec ustar;
    TAbTarEnd_GNU_old_Rec gnuOld;
    TAbTarEnd_Star_Rec star;
  };
};
static_assert(sizeof(TAbTarHeaderRec) == AB_TAR_RECORDSIZE);

// Ordered: an archive takes the highest format of its items.
enum TAbTarHeaderFormat {
  UNKNOWN_FORMAT,
  V7_FORMAT,
  OLDGNU_FORMAT,
  GNU_FORMAT,
  USTAR_FORMAT,
  STAR_FORMAT,
  POSIX_FORMAT
};
enum TAbTarItemType { SUPPORTED_ITEM, UNSUPPORTED_ITEM, UNKNOWN_ITEM };
enum TAbTarHeaderType { FILE_HEADER, META_DATA_HEADER, MD_DATA_HEADER, UNKNOWN_HEADER };

struct TAbTarItemRec {
  String Name;
  Integer Mode = 0;
  Integer uid = 0;
  Integer gid = 0;
  Int64 Size = 0;
  Int64 ModTime = 0;
  bool ChkSumPass = false;
  AnsiChar LinkFlag = AB_TAR_LF_OLDNORMAL;
  TAbTarItemType ItemType = SUPPORTED_ITEM;
  String LinkName;
  String Magic;
  Integer Version = 0;
  String UsrName;
  String GrpName;
  Integer DevMajor = 0;
  Integer DevMinor = 0;
  Int64 AccessTime = 0;
  Int64 ChangeTime = 0;
  TAbTarHeaderFormat ArchiveFormat = UNKNOWN_FORMAT;
  Int64 StreamPosition = 0;
  bool Dirty = false;
  bool ItemReadOnly = false;
  Integer FileHeaderCount = 0;
};

// Module routines.
// Leading spaces skipped; octal digits up to the first other character.
Int64 OctalToInt(const AnsiChar* Field, Integer Length);
// Octal digits without leading zeros ("0" for 0); empty for a negative value.
String IntToOctal(Int64 Value);
// Shorter than Width: the text and one space, right-aligned with spaces.
String PadString(const String& Text, Integer Width);
Integer CalcTarHeaderChkSum(const TAbTarHeaderRec& Header);
Int64 RoundToTarBlock(Int64 Size);
// atTar when an entry with a good checksum can be read at the stream's
// position, or the stream is an empty tar and the position its start; the
// position is kept.
TAbArchiveType VerifyTar(TStream* Strm);
// The largest empty tar that is taken for one: what a save writes (its two
// end blocks) padded to a record of 20 blocks, as other writers write it.
inline constexpr Int64 AB_TAR_EMPTY_MAX = 20 * 512;
// The whole stream is an empty tar: its end blocks of zeros and nothing
// else, up to AB_TAR_EMPTY_MAX. The position is left anywhere.
bool AbIsEmptyTar(TStream* Strm);
// Whether a block reads as a header: it has a name or the USTAR magic; its
// checksum field is an octal number as writers write it (leading spaces and
// digits six characters at least, then only NULs and spaces) equal to the
// sum of its bytes, taken unsigned or, as some writers sum them, signed; and
// its size field is an octal number or a non-negative base-256 one. A block
// that fails is no header to be trusted, neither its kind nor its size:
// random bytes pass about once in 3 x 10^18 blocks, and blocks of zeros
// with random bytes among them, however few or many, less than once in
// 5 x 10^16.
bool AbTarHeaderPasses(const TAbTarHeaderRec& Header);
// How much of a compressed file's content its type check reads at most to
// find a tar inside: meta headers (PAX records, long names) come before the
// first entry's own header.
inline constexpr Int64 AB_TAR_HEAD_PROBE_LIMIT = 65536;
// Whether content that Decompress writes holds a tar. Decompress(Dest, Limit)
// writes the content from its start, at least Limit bytes of it when there
// are that many; it runs again with a larger limit while meta headers hide
// the first entry's own header, up to AB_TAR_HEAD_PROBE_LIMIT.
bool AbHoldsTar(Int64 FirstLimit, const std::function<void(TMemoryStream* Dest, Int64 Limit)>& Decompress);

// What PAX extended headers say of an entry's name, link target and data
// size, and of how their names are encoded: each value as the last record
// of its keyword gives it, absent when none did.
struct TAbTarPaxRecords {
  std::optional<RawByteString> Path, LinkPath, Size, Charset;
  // A sparse file's own name, where its path is a stand-in.
  std::optional<RawByteString> SparseName;
  // A header that is not records from end to end, or a global one with a
  // size for every later entry: what it meant is not known.
  bool Broken = false;
  // A global header too large to hold: what it says of the entries after
  // it is not known.
  bool Unheld = false;
  // Adds the records of one header's data: an entry's own ('x') or, with
  // Global, a global one ('g'), whose records hold for every later entry.
  void Add(const RawByteString& Data, bool Global);
  // Adds records read otherwise (Read: they were records from end to end).
  void Take(const TAbTarPaxRecords& Got, bool Read, bool Global);
};

// An entry's header blocks as a walk over the stream read them.
struct TAbTarEntryHeaders {
  // Its meta headers with their data, then its own header.
  std::vector<TAbTarHeaderRec> Blocks;
  // The last block failed (or the stream's end cut it), and ends them.
  bool Damaged = false;
  // Blocks of meta headers too large to hold (they and their data), passed
  // over between the blocks held; the kind of the first ('\0': none), and
  // whether a global header was among them.
  Int64 Unheld = 0;
  AnsiChar UnheldFlag = '\0';
  bool UnheldGlobal = false;
  // The data size the entry's own PAX records give, held or read through.
  std::optional<Int64> PaxSize;
  // The extension blocks of a GNU sparse map, between the entry's own header
  // and its data: passed over, not held; and whether the stream's end cut
  // them (the entry is then cut).
  Int64 Extension = 0;
  bool ExtensionCut = false;
  // Blocks in the stream, from the first header to the data.
  Integer Count() const { return Integer(Blocks.size() + size_t(Unheld) + size_t(Extension)); }
};

// ---------------------------------------------------------------------------
class TAbTarItem : public TAbArchiveItem {
  NV_CLASS(TAbTarItem, TAbArchiveItem)
 public:
  void Create() override;
  // An item of header blocks a walk over the stream read (LoadHeaderBlocks),
  // without the default fields a new item writes first.
  void Create(TAbTarEntryHeaders&& Headers, TAbTarPaxRecords* Global);

  // Reads the entry's header blocks (meta headers and their data included)
  // and goes back to where they start. A short read raises EReadError.
  // Global holds the records of the global headers met so far; those among
  // the entry's own blocks are added to it.
  void LoadTarHeaderFromStream(TStream* AStream, TAbTarPaxRecords* Global = nullptr);
  // Takes an entry's header blocks as a walk over the stream read them.
  void LoadHeaderBlocks(TAbTarEntryHeaders&& Headers, TAbTarPaxRecords* Global = nullptr);
  // Writes the header blocks; checksums are recomputed when the item changed.
  void SaveTarHeaderToStream(TStream* AStream);
  void AssignDescription(const TAbTarItem& Source);

  // The entry's file header block (the last block).
  TAbTarHeaderRec* PTarHeader() { return &FTarHeaderList.back(); }
  const TAbTarHeaderRec* PTarHeader() const { return &FTarHeaderList.back(); }
  const std::vector<TAbTarHeaderRec>& Headers() const { return FTarHeaderList; }
  const std::vector<TAbTarHeaderType>& HeaderTypes() const { return FTarHeaderTypeList; }
  const TAbTarItemRec& TarItem() const { return FTarItem; }

  // Properties.
  Integer Mode() const { return FTarItem.Mode; }
  void SetMode(Integer Value) { SetExternalFileAttributes(Cardinal(Value)); }
  Integer UserID() const { return FTarItem.uid; }
  void SetUserID(Integer Value);
  Integer GroupID() const { return FTarItem.gid; }
  void SetGroupID(Integer Value);
  Int64 ModTime() const { return FTarItem.ModTime; }
  void SetModTime(Int64 Value);
  bool CheckSumGood() const { return FTarItem.ChkSumPass; }
  AnsiChar LinkFlag() const { return FTarItem.LinkFlag; }
  void SetLinkFlag(AnsiChar Value);
  const String& LinkName() const { return FTarItem.LinkName; }
  void SetLinkName(const String& Value);
  const String& UserName() const { return FTarItem.UsrName; }
  void SetUserName(const String& Value);
  const String& GroupName() const { return FTarItem.GrpName; }
  void SetGroupName(const String& Value);
  Integer DevMajor() const { return FTarItem.DevMajor; }
  void SetDevMajor(Integer Value);
  Integer DevMinor() const { return FTarItem.DevMinor; }
  void SetDevMinor(Integer Value);
  TAbTarHeaderFormat ArchiveFormat() const { return FTarItem.ArchiveFormat; }
  void SetArchiveFormat(TAbTarHeaderFormat Value) { FTarItem.ArchiveFormat = Value; }
  TAbTarItemType ItemType() const { return FTarItem.ItemType; }
  bool ItemReadOnly() const { return FTarItem.ItemReadOnly; }
  void SetItemReadOnly(bool Value) { FTarItem.ItemReadOnly = Value; }
  // Blocks from the entry's first header to its data in the stream it was
  // read from (or last written to): a change of its headers counts only
  // once they are written, so that its data is found until then.
  Integer HeaderCount() const { return FTarItem.FileHeaderCount; }
  Int64 StreamPosition() const { return FTarItem.StreamPosition; }
  void SetStreamPosition(Int64 Value) { FTarItem.StreamPosition = Value; }
  bool Dirty() const { return FTarItem.Dirty; }
  void SetDirty(bool Value) { FTarItem.Dirty = Value; }
  // The entry's data is not its content (sparse maps, volume continuations).
  bool DataIsNotContent() const { return FDataIsNotContent; }
  // Its PAX records cannot all be read: it is listed under its header
  // block's own name and never extracted.
  bool PaxInvalid() const { return FPaxInvalid; }
  // A header block of the entry fails its checksum: its headers end with
  // that block, it has no data, and it is never extracted.
  bool HeaderDamaged() const { return FHeaderDamaged; }
  // The damaged header before it may have been its own meta header (a long
  // name, PAX records): what it is called is not known, so it is never
  // extracted either.
  bool MetaLost() const { return FMetaLost; }
  void SetMetaLost() { FMetaLost = true; }
  // The archive ends inside the entry's headers or data: what it holds is
  // not all there, and it is never extracted.
  bool Cut() const { return FCut; }
  void SetCut() { FCut = true; }
  bool Damaged() const { return FHeaderDamaged || FMetaLost || FCut; }
  // A meta header of the entry (or a global one before it) was too large to
  // hold: its kind, '\0' when none was. The entry is never extracted, and
  // its headers cannot be written back as they were.
  AnsiChar UnheldMeta() const { return FUnheldMeta; }
  // Its headers give it no name: it is listed under a stand-in that says so
  // and where it lies, and never extracted.
  bool Nameless() const { return FNameless; }
  void SetNameless(Int64 Position);
  // A volume label: it names the archive, not an entry of the tree.
  bool IsVolumeLabel() const { return !FHeaderDamaged && FTarItem.LinkFlag == AB_TAR_LF_VOLHDR; }
  // Bytes of data that follow the headers (0 for links, devices, folders).
  Int64 DataSize() const;
  // Blocks of a GNU sparse map's extension after the entry's own header,
  // counted among its headers but not held: a save copies them with the
  // data.
  Integer ExtensionBlocks() const { return FExtensionBlocks; }
  void SetMagic(const String& Value);

  Int64 GetCompressedSize() const override { return FTarItem.Size; }
  Cardinal GetExternalFileAttributes() const override { return Cardinal(FTarItem.Mode); }
  String GetFileName() const override { return FTarItem.Name; }
  // A folder entry, a dump folder's listing, or a plain entry whose name
  // ends in '/' (folders as the oldest format stores them).
  bool GetIsDirectory() const override;
  bool GetIsEncrypted() const override { return false; }
  Word GetLastModFileDate() const override;
  Word GetLastModFileTime() const override;
  Integer GetNativeFileAttributes() const override;
  Int64 GetUncompressedSize() const override { return FTarItem.Size; }
  void SetCompressedSize(Int64 Value) override;
  void SetExternalFileAttributes(Cardinal Value) override;
  void SetFileName(const String& Value) override;
  void SetIsEncrypted(bool) override {}
  void SetLastModFileDate(Word Value) override;
  void SetLastModFileTime(Word Value) override;
  void SetUncompressedSize(Int64 Value) override;
  TDateTime GetLastModTimeAsDateTime() const override;
  void SetLastModTimeAsDateTime(TDateTime Value) override;

 protected:
  void ParseTarHeaders();
  void DetectHeaderFormat();
  String GetFileNameFromHeaders() const;
  String GetLinkNameFromHeaders() const;
  void DoGNUExistingLongNameLink(AnsiChar LinkFlag, Integer Index, const RawByteString& Value);
  void DoGNUNewLongNameLink(AnsiChar LinkFlag, Integer Index, const RawByteString& Value);
  // Takes the name, link target and size from the entry's own PAX records
  // over the global ones, or marks the entry invalid.
  void ApplyPax(const TAbTarPaxRecords& Own, const TAbTarPaxRecords& Global);

 private:
  // The last meta header of that kind, -1 when there is none.
  Integer FindMetaHeader(AnsiChar Flag) const;
  // The data text of the meta header at Index, up to its first NUL.
  RawByteString MetaText(Integer Index) const;
  void RemoveMetaHeader(Integer Index);
  // Whether a reading takes the USTAR prefix into the name, as it does for
  // a header of the USTAR layout that no long name or link comes before:
  // the header's own layout, not the archive's format, decides.
  bool ReadsPrefix() const;
  void SetLongText(AnsiChar Flag, const String& Value);
  void WriteOctal(AnsiChar* Field, Integer Width, Int64 Value);
  std::vector<TAbTarHeaderRec> FTarHeaderList;
  std::vector<TAbTarHeaderType> FTarHeaderTypeList;
  TAbTarItemRec FTarItem;
  bool FDataIsNotContent = false;
  bool FPaxInvalid = false;
  bool FHeaderDamaged = false;
  bool FMetaLost = false;
  bool FCut = false;
  AnsiChar FUnheldMeta = '\0';
  bool FNameless = false;
  Integer FExtensionBlocks = 0;
  // The entry's name, link target and size as its PAX records give them,
  // while its headers are read (nil after: the item keeps what they gave).
  struct TPaxFields {
    std::optional<String> Path, LinkPath;
    std::optional<Int64> Size;
  };
  TPaxFields* FPax = nullptr;
};

// ---------------------------------------------------------------------------
// Walks the entries of a tar stream without building items.
class TAbTarStreamHelper : public TAbArchiveStreamHelper {
  NV_CLASS(TAbTarStreamHelper, TAbArchiveStreamHelper)
 public:
  void ExtractItemData(TStream* AStream) override;
  bool FindFirstItem() override;
  bool FindNextItem() override;
  void ReadHeader() override {}
  void ReadTail() override {}
  bool SeekItem(Integer Index) override;
  void WriteArchiveHeader() override {}
  void WriteArchiveItem(TStream* AStream) override;
  void WriteArchiveTail() override;
  Integer GetItemCount() override;
  // From the current position to the next entry's first header block.
  bool FindItem();
  void WriteArchiveItemSize(TStream* AStream, Int64 Size);

  Int64 CurrItemSize() const { return FCurrItemSize; }
  Integer CurrItemPreHdrs() const { return FCurrItemPreHdrs; }
  // The archive was cut short: the last search met the stream's end inside
  // an entry's headers, or the current entry's data runs past it.
  bool Cut() const { return FCut; }
  // The current entry's data runs past the stream's end: no search goes on
  // from it.
  bool CurrCut() const { return FCurrCut; }
  // The current entry's headers end with a block that fails its checksum;
  // it has no data, and the next search looks for a header block by block.
  bool CurrDamaged() const { return FCurrDamaged; }
  // The current entry was found by that search after a damaged block that
  // was, by its flag, a meta header.
  bool CurrMetaLost() const { return FCurrMetaLost; }

 protected:
  TAbTarHeaderRec FTarHeader = {};
  Int64 FCurrItemSize = 0;
  Integer FCurrItemPreHdrs = 0;
  bool FCut = false;
  bool FCurrCut = false;
  bool FCurrDamaged = false;
  bool FCurrMetaLost = false;
  bool FDamagedMeta = false;  // the damaged block's flag is a meta flag
};

// ---------------------------------------------------------------------------
// Reads a tar stream forward through a buffer of its own (AbTarTyp.cpp).
class TAbTarReader;

class TAbVirtualMemoryStream;

class TAbTarArchive : public TAbArchive {
  NV_CLASS(TAbTarArchive, TAbArchive)
 public:
  using inherited::Create;
  void CreateFromStream(TStream* aStream, const String& aArchiveName) override;
  void Destroy() override;
  TAbTarItem* Items(Integer Index) const { return static_cast<TAbTarItem*>(FItemList->Get(Index)); }
  TAbTarHeaderFormat ArchiveFormat() const { return FArchFormat; }
  bool ArchiveReadOnly() const { return FArchReadOnly; }
  // Entries that are not listed (volume labels), kept for saving.
  Integer UnlistedEntryCount() const { return Integer(FUnlisted.size()); }
  void Move(TAbArchiveItem* aItem, const String& NewStoredPath) override;
  // How many times a hard link's name has been looked up so far: once per
  // link, however long the chain of links behind it.
  Integer LinkLookUps() const { return FLinkLookUps; }

 protected:
  TAbArchiveItem* CreateItem(const String& FileSpec) override;
  void ExtractItemAt(Integer Index, const String& UseName) override;
  void ExtractItemToStreamAt(Integer Index, TStream* aStream) override;
  void LoadArchive() override;
  void SaveArchive() override;
  void TestItemAt(Integer Index) override;
  String FixName(const String& Value) override;
  bool GetSupportsEmptyFolders() override { return true; }
  void CheckExtractable(Integer Index) override;
  void BeginExtractRun(const std::function<bool(TAbArchiveItem*)>& Wanted) override;
  void EndExtractRun() override;

  // Gives the archive's stream the content of NewImage (from its start): a
  // file is replaced only by a finished file next to it.
  void ReplaceStreamContent(TStream* NewImage);
  // Puts a save's finished image in place of the archive's content. What
  // fails here fails the save, which then leaves the archive as it was.
  virtual void InstallImage(TOwned<TAbVirtualMemoryStream>& Image);
  // Extracts item Index (through ExtractItemToStreamAt) into a new file
  // UseName, with the item's time and attributes when Stamp; a failure
  // removes the file, a user abort also leaves the archive invalid.
  void ExtractToNewFile(Integer Index, const String& UseName, bool Stamp);
  // The entry whose data is item Index's content: the item itself, or for a
  // hard link the earlier file entry it names (through earlier hard links).
  // A symbolic link raises EAbTarBadOp, a hard link to no earlier entry
  // EAbFileNotFound, one to an entry of another kind EAbTarBadOp.
  const TAbTarItem* ContentItem(Integer Index);
  // An entry that could not be added: nothing of it stays in the new image
  // (cut back to Start), it is dropped from the list and reported.
  void DropFailedAdd(TAbArchiveItem* Item, TStream* Image, Int64 Start);

  TAbTarHeaderFormat FArchFormat = V7_FORMAT;
  bool FArchReadOnly = false;

 private:
  // An entry that is not listed: where it lies in the stream, and the
  // listed item it comes before (nil: after the last).
  struct TUnlistedEntry {
    Int64 Position;
    Int64 Length;
    TAbTarItem* Before;
  };
  void CheckItem(Integer Index);
  // Why Item cannot be extracted for its kind or its records: 0, or the
  // code of AbTarInvalid or AbTarBadOp.
  static Integer KindRefusal(const TAbTarItem* Item);
  // Makes the index of names and links for the list as it is now.
  void IndexLinks();
  // The last entry before Before named Name, -1 when there is none.
  Integer EarlierEntry(const String& Name, Integer Before);
  // The file entry whose data is hard link Index's content, or minus the
  // code of its failure.
  Integer LinkContent(Integer Index);
  std::vector<TUnlistedEntry> FUnlisted;
  // The listed entries by the names extraction makes of them, and each hard
  // link's end as LinkContent
  // found it (Unresolved: not yet); made at the first hard link of a
  // listing and again when the list changes.
  static constexpr Integer Unresolved = INT32_MIN;
  std::unordered_map<String, std::vector<Integer>> FByName;
  std::vector<Integer> FContentOf;
  const TAbArchiveList* FByNameList = nullptr;
  Integer FByNameCount = -1;
  Integer FLinkLookUps = 0;
  // While an extraction run goes through the entries in order, their data
  // is read through one forward buffer (made at the run's first entry with
  // data, dropped when the stream's content changes).
  bool FRunReads = false;
  TAbTarReader* FDataReader = nullptr;  // owned
  void DropDataReader();
};

// ---------------------------------------------------------------------------
// The shared base of the gzip and bzip2 archives, not used on its own: a
// compressed file of one item that, when it holds a tar and TarAutoHandle
// is on (tar mode), is the tar archive of its decompressed content. Both
// views are kept, the compressed file with its item and the decompressed
// tar with its entries, and the archive is swapped between them; in tar mode
// every operation works on the tar view.
class TAbCompressedTarArchive : public TAbTarArchive {
  NV_CLASS(TAbCompressedTarArchive, TAbTarArchive)
 public:
  using inherited::Create;
  void CreateFromStream(TStream* aStream, const String& aArchiveName) override;
  void Destroy() override;

  bool TarAutoHandle() const { return FTarAutoHandle; }
  void SetTarAutoHandle(bool Value);
  // The file holds a tar (as detection found).
  bool HoldsTar() const { return FHoldsTar; }
  void SetHoldsTar(bool Value) { FHoldsTar = Value; }
  void DoSpanningMediaRequest(TObject* Sender, Integer ImageNumber, String& ImageName, bool& Abort) override;

 protected:
  TAbArchiveItem* CreateItem(const String& FileSpec) override;
  void ExtractItemAt(Integer Index, const String& UseName) override;
  void ExtractItemToStreamAt(Integer Index, TStream* aStream) override;
  void TestItemAt(Integer Index) override;
  bool GetSupportsEmptyFolders() override { return TarMode(); }
  void CheckExtractable(Integer Index) override;
  // A plain compressed file holds one file (a gzip file's members read as
  // one): another item is taken only once every item it lists is deleted.
  bool TakesAnotherItem() override;

  // The same operations on the compressed view (already swapped in).
  virtual TAbArchiveItem* CreateCompressedItem(const String& FileSpec) = 0;
  virtual void ExtractCompressedItemAt(Integer Index, const String& UseName) = 0;
  virtual void TestCompressedItemAt(Integer Index) = 0;
  // Decompresses the whole file, from its start, into aStream.
  virtual void DecompressTo(TStream* aStream) = 0;

  bool TarMode() const { return FHoldsTar && FTarAutoHandle; }
  bool InTarView() const { return FInTarView; }
  void SwapToCompressed();
  void SwapToTar();
  // Fills the tar view from the compressed file and loads its entries.
  void LoadTarView();
  // Saves the tar view's changes: the new tar image is compressed into the
  // file (CompressTarImage) before the tar view takes it.
  void SaveTarView();
  // Compresses a saved tar image and puts it in place of the compressed
  // file's content (through ReplaceCompressedContent).
  virtual void CompressTarImage(TStream* TarImage) = 0;
  void InstallImage(TOwned<TAbVirtualMemoryStream>& Image) override;
  // After a save: the compressed view takes NewImage's content, the tar
  // view stays current in tar mode (also when that fails).
  void ReplaceCompressedContent(TStream* NewImage);
  // Once the file holds what a save wrote: the compressed view's list says
  // so (deleted items gone, the others marked for nothing), and the save's
  // end is reported.
  void CompressedListSaved();

  TStream* FCompressedStream = nullptr;
  TAbArchiveList* FCompressedItems = nullptr;
  TAbVirtualMemoryStream* FTarStream = nullptr;

 private:
  TAbArchiveList* FTarList = nullptr;
  bool FTarAutoHandle = false;
  bool FHoldsTar = false;
  bool FInTarView = false;
};

// The current directory switched for the lifetime of the object, as the
// archive types read the files they add relative to their base directory.
class TAbDirSwitch {
 public:
  explicit TAbDirSwitch(const String& Dir);
  ~TAbDirSwitch();
  TAbDirSwitch(const TAbDirSwitch&) = delete;
  TAbDirSwitch& operator=(const TAbDirSwitch&) = delete;

 private:
  String FSaved;
  bool FSwitched = false;
};

// A name as stored in tar and gzip headers: the ANSI bytes, or UTF-8 when
// the name has no ANSI form (reading recognises both).
RawByteString AbEncodeStoredName(const String& Name);

