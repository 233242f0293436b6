// Gzip files as archives: one item per member, read, extracted, tested and
// written; a gzip file that holds a tar archive is, on request, the tar
// archive of its decompressed content, compressed again when saved.
#pragma once

#include "AbTarTyp.h"
#include "AbVMStrm.h"

inline constexpr Byte AB_GZ_HDR_ID1 = 31;
inline constexpr Byte AB_GZ_HDR_ID2 = 139;
inline constexpr Byte AB_GZ_FLAG_FTEXT = 0x01;
inline constexpr Byte AB_GZ_FLAG_FCONTINUATION = 0x02;
inline constexpr Byte AB_GZ_FLAG_FEXTRA = 0x04;
inline constexpr Byte AB_GZ_FLAG_FNAME = 0x08;
inline constexpr Byte AB_GZ_FLAG_FCOMMENT = 0x10;
inline constexpr Byte AB_GZ_FLAG_FENCRYPTED = 0x20;
inline constexpr Byte AB_GZ_UNSUPPORTED_FLAGS = 0xE2;
// Flags this reader cannot honour (bit 5, encryption, among them): a
// header with any of them is refused.
inline constexpr Byte AB_GZ_RESERVED_FLAGS = 0xE0;
// A stored name is held up to AB_GZ_MAX_NAME bytes: a longer one decodes to
// more than 32,767 UTF-16 units (three bytes make one at the most), more
// than any path the system takes. A comment is held up to
// AB_GZ_MAX_COMMENT bytes. Past those, the field is read through (summed
// for the header CRC) and not kept. The fuzz tree's bounds are small, so
// that its inputs cross them.
#ifdef NV_SMALL_BUFFERS
inline constexpr Integer AB_GZ_MAX_NAME = 40;
inline constexpr Integer AB_GZ_MAX_COMMENT = 24;
#else
inline constexpr Integer AB_GZ_MAX_NAME = 3 * 32767;
inline constexpr Integer AB_GZ_MAX_COMMENT = 65536;
#endif

#pragma pack(push, 1)
struct TAbGzHeader {
  Byte ID1;
  Byte ID2;
  Byte CompMethod;
  Byte Flags;
  LongWord ModTime;
  Byte XtraFlags;
  Byte OS;
};
struct TAbGzTailRec {
  LongInt CRC32;
  LongInt ISize;
};
#pragma pack(pop)
static_assert(sizeof(TAbGzHeader) == 10 && sizeof(TAbGzTailRec) == 8);

enum TAbGzFileSystem {
  osFat, osAmiga, osVMS, osUnix, osVM_CMS, osAtariTOS, osHPFS, osMacintosh, osZSystem, osCP_M,
  osTOPS20, osNTFS, osQDOS, osAcornRISCOS, osVFAT, osMVS, osBeOS, osTandem, osTHEOS, osUnknown,
  osUndefined
};

bool VerifyHeader(const TAbGzHeader& Header);
// atGzippedTar, atGzip or atUnknown; the stream position is kept.
TAbArchiveType VerifyGZip(TStream* Strm);

// The extra field of one item; keeps its header's FEXTRA bit in step.
class TAbGzipExtraField : public TAbExtraField {
  NV_CLASS(TAbGzipExtraField, TAbExtraField)
 public:
  void Create(TAbGzHeader* aHeader);

 protected:
  void Changed() override;

 private:
  TAbGzHeader* FGZHeader = nullptr;
};

class TAbGzipItem : public TAbArchiveItem {
  NV_CLASS(TAbGzipItem, TAbArchiveItem)
 public:
  void Create() override;
  void Destroy() override;
  // Reads a member's header at the stream's position; a block that is no
  // header leaves everything as it was. A header that does not vouch for
  // itself (reserved flags, a wrong header CRC) raises EAbGzipInvalid and
  // leaves the item unnamed: nothing of it is taken. A name or comment past
  // its bound is read through: the item is then unnamed, or without its
  // comment.
  void LoadGzHeaderFromStream(TStream* AStream);
  // The stored name was past AB_GZ_MAX_NAME: no file can take it.
  bool NameTooLong() const { return FNameTooLong; }
  // Every field the header stores is held, so that it can be written again.
  bool FieldsHeld() const { return !FNameTooLong && !FCommentDropped; }
  void SaveGzHeaderToStream(TStream* AStream);
  void AssignDescription(const TAbGzipItem& Source);

  const TAbGzHeader& GZHeader() const { return FGZHeader; }
  TAbGzipExtraField* ExtraField() const { return FExtraField; }
  const String& FileComment() const { return FFileComment; }
  void SetFileComment(const String& Value);
  Byte CompressionMethod() const { return FGZHeader.CompMethod; }
  Byte ExtraFlags() const { return FGZHeader.XtraFlags; }
  void SetExtraFlags(Byte Value) { FGZHeader.XtraFlags = Value; }
  Byte Flags() const { return FGZHeader.Flags; }
  TAbGzFileSystem FileSystem() const;
  void SetFileSystem(TAbGzFileSystem Value);
  bool HasExtraField() const { return FGZHeader.Flags & AB_GZ_FLAG_FEXTRA; }
  bool HasFileName() const { return FGZHeader.Flags & AB_GZ_FLAG_FNAME; }
  bool HasFileComment() const { return FGZHeader.Flags & AB_GZ_FLAG_FCOMMENT; }
  bool IsText() const { return FGZHeader.Flags & AB_GZ_FLAG_FTEXT; }
  void SetIsText(bool Value);
  const RawByteString& RawFileName() const { return FRawFileName; }

  Cardinal GetExternalFileAttributes() const override { return 0; }
  bool GetIsEncrypted() const override { return FGZHeader.Flags & AB_GZ_FLAG_FENCRYPTED; }
  Word GetLastModFileDate() const override;
  Word GetLastModFileTime() const override;
  void SetExternalFileAttributes(Cardinal) override {}
  void SetFileName(const String& Value) override;
  void SetIsEncrypted(bool) override {}
  void SetLastModFileDate(Word Value) override;
  void SetLastModFileTime(Word Value) override;
  TDateTime GetLastModTimeAsDateTime() const override;
  void SetLastModTimeAsDateTime(TDateTime Value) override;

 private:
  RawByteString FRawFileName;
  // The comment as stored, written back as it was: bytes the ANSI code page
  // leaves undefined would not survive decoding and encoding again.
  RawByteString FRawComment;
  TAbGzHeader FGZHeader = {};
  TAbGzipExtraField* FExtraField = nullptr;
  String FFileComment;
  bool FNameTooLong = false;
  bool FCommentDropped = false;
};

class TAbGzipStreamHelper : public TAbArchiveStreamHelper {
  NV_CLASS(TAbGzipStreamHelper, TAbArchiveStreamHelper)
 public:
  void Create(TStream* AStream) override;
  void Destroy() override;
  // Inflates the member at the stream's data into AStream (test-only into
  // a bit bucket); the stream is left on the trailer.
  void ExtractItemData(TStream* AStream) override;
  bool FindFirstItem() override;
  bool FindNextItem() override { return false; }
  void ReadHeader() override;
  void ReadTail() override;
  bool SeekItem(Integer Index) override;
  void SeekToItemData();
  void WriteArchiveHeader() override;
  void WriteArchiveItem(TStream* AStream) override;
  void WriteArchiveTail() override;
  Integer GetItemCount() override { return 1; }
  LongInt GetGzCRC() const { return LongInt(FItem->CRC32()); }
  Int64 GetFileSize() const { return FItem->UncompressedSize(); }
  TAbGzipItem* Item() const { return FItem; }
  const TAbGzTailRec& Tail() const { return FTail; }

 private:
  TAbGzipItem* FItem = nullptr;
  TAbGzTailRec FTail = {};
};

enum TAbGzipArchiveState { gsGzip, gsTar };

class TAbGzipArchive : public TAbCompressedTarArchive {
  NV_CLASS(TAbGzipArchive, TAbCompressedTarArchive)
 public:
  using inherited::Create;

  bool IsGzippedTar() const { return HoldsTar(); }
  void SetIsGzippedTar(bool Value) { SetHoldsTar(Value); }
  // In the gzip state every index is the first item.
  TAbArchiveItem* Items(Integer Index) const { return FItemList->Get(InTarView() ? Index : 0); }
  TAbGzipArchiveState State() const { return InTarView() ? gsTar : gsGzip; }

 protected:
  TAbArchiveItem* CreateCompressedItem(const String& FileSpec) override;
  void ExtractCompressedItemAt(Integer Index, const String& UseName) override;
  void TestCompressedItemAt(Integer Index) override;
  // Inflates every member from the start of the gzip stream into aStream,
  // checking each trailer. Bytes after a member that begin with the magic
  // (or are its first byte alone, at the end) are a member and must be a
  // whole one; any other bytes after the last member are ignored.
  void DecompressTo(TStream* aStream) override;
  void LoadArchive() override;
  void SaveArchive() override;
  void CompressTarImage(TStream* TarImage) override;
  String FixName(const String& Value) override;
  // A member whose header fails is refused before its file is made.
  void CheckExtractable(Integer Index) override;

 private:
  // Writes Item's header, Source deflated and the trailer to Image (Out's
  // stream).
  void WriteMember(TStream* Image, TAbGzipStreamHelper* Out, TAbGzipItem* Item, TStream* Source);
  // The gzip view's changes: its image, then the file's content replaced.
  void SaveMembers();
};
