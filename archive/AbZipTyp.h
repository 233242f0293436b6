// The zip format: its records read and written, the zip item, and the zip
// archive type that recognises plain, self-extracting and spanned archives
// and loads their central directory.
#pragma once

#include "AbArcTyp.h"
#include "AbExcept.h"
#include "AbUtils.h"

// ---------------------------------------------------------------------------
// Signatures and extra-field IDs.
inline constexpr Cardinal Ab_ZipLocalFileHeaderSignature = 0x04034B50;
inline constexpr Cardinal Ab_ZipDataDescriptorSignature = 0x08074B50;
inline constexpr Cardinal Ab_ZipCentralDirectoryFileHeaderSignature = 0x02014B50;
inline constexpr Cardinal Ab_Zip64EndCentralDirectorySignature = 0x06064B50;
inline constexpr Cardinal Ab_Zip64EndCentralDirectoryLocatorSignature = 0x07064B50;
inline constexpr Cardinal Ab_ZipEndCentralDirectorySignature = 0x06054B50;
inline constexpr Cardinal Ab_ZipSpannedSetSignature = 0x08074B50;
inline constexpr Cardinal Ab_ZipPossiblySpannedSignature = 0x30304B50;
inline constexpr Word Ab_WindowsExeSignature = 0x5A4D;
inline constexpr Cardinal Ab_LinuxExeSignature = 0x464C457F;
// A local header's fixed part, before its name and extra field.
inline constexpr Integer Ab_ZipLocalFileHeaderSize = 30;

inline constexpr Word Ab_Zip64SubfieldID = 0x0001;
inline constexpr Word Ab_InfoZipUnicodePathSubfieldID = 0x7075;
inline constexpr Word Ab_XceedUnicodePathSubfieldID = 0x554E;
inline constexpr Cardinal Ab_XceedUnicodePathSignature = 0x5843554E;

// General purpose flag bits.
inline constexpr Word AbFileIsEncryptedFlag = 0x0001;
inline constexpr Word AbHasDataDescriptorFlag = 0x0008;
inline constexpr Word AbLanguageEncodingFlag = 0x0800;

// The highest "version needed to extract" the reader accepts.
inline constexpr Integer Ab_ZipVersion = 63;
inline constexpr Byte AbDefPasswordRetries = 3;

enum TAbZipCompressionMethod {
  cmStored = 0,
  cmShrunk = 1,
  cmReduced1 = 2,
  cmReduced2 = 3,
  cmReduced3 = 4,
  cmReduced4 = 5,
  cmImploded = 6,
  cmTokenized = 7,
  cmDeflated = 8,
  cmEnhancedDeflated = 9,
  cmDCLImploded = 10,
  cmBzip2 = 12,
  cmLZMA = 14,
  cmIBMTerse = 18,
  cmLZ77 = 19,
  cmJPEG = 96,
  cmWavPack = 97,
  cmPPMd = 98
};

enum TAbZipHostOS {
  hosDOS = 0,
  hosAmiga = 1,
  hosVAX = 2,
  hosUnix = 3,
  hosVMCMS = 4,
  hosAtari = 5,
  hosOS2 = 6,
  hosMacintosh = 7,
  hosZSystem = 8,
  hosCPM = 9,
  hosNTFS = 10,
  hosTOPS20 = 10,
  hosMVS = 11,
  hosWinNT = 11,
  hosVSE = 12,
  hosQDOS = 12,
  hosRISC = 13,
  hosVFAT = 14,
  hosAltMVS = 15,
  hosBeOS = 16,
  hosTandem = 17,
  hosOS400 = 18,
  hosTHEOS = 18,
  hosDarwin = 19,
  hosAtheOS = 30
};

enum TAbZipDeflationOption { doInvalid, doNormal, doMaximum, doFast, doSuperFast };
enum TAbZipDictionarySize { dsInvalid, ds4K, ds8K };
enum TAbZipSupportedMethod { smStored, smDeflated, smBestMethod };

// Fixed-size records, little-endian in the file.
// Each record lists its fields once, in stored order (Fields); Load and
// Store both walk that list, each field in the width of its type.
struct TAbZipEndOfCentralDirectoryRecord {
  static constexpr Integer Size = 22;
  Cardinal Signature = 0;
  Word DiskNumber = 0, StartDiskNumber = 0, EntriesOnDisk = 0, TotalEntries = 0;
  Cardinal DirectorySize = 0, DirectoryOffset = 0;
  Word CommentLength = 0;
  void Load(const Byte* P);
  void Store(Byte* P) const;
  template <class Self, class F>
  static void Fields(Self& R, F&& Field) {
    Field(R.Signature), Field(R.DiskNumber), Field(R.StartDiskNumber), Field(R.EntriesOnDisk);
    Field(R.TotalEntries), Field(R.DirectorySize), Field(R.DirectoryOffset), Field(R.CommentLength);
  }
};

struct TAbZip64EndOfCentralDirectoryRecord {
  static constexpr Integer Size = 56;
  Cardinal Signature = 0;
  UInt64 RecordSize = 0;
  Word VersionMadeBy = 0, VersionNeededToExtract = 0;
  Cardinal DiskNumber = 0, StartDiskNumber = 0;
  UInt64 EntriesOnDisk = 0, TotalEntries = 0, DirectorySize = 0, DirectoryOffset = 0;
  void Load(const Byte* P);
  void Store(Byte* P) const;
  template <class Self, class F>
  static void Fields(Self& R, F&& Field) {
    Field(R.Signature), Field(R.RecordSize), Field(R.VersionMadeBy), Field(R.VersionNeededToExtract);
    Field(R.DiskNumber), Field(R.StartDiskNumber), Field(R.EntriesOnDisk), Field(R.TotalEntries);
    Field(R.DirectorySize), Field(R.DirectoryOffset);
  }
};

struct TAbZip64EndOfCentralDirectoryLocator {
  static constexpr Integer Size = 20;
  Cardinal Signature = 0;
  Cardinal Zip64EndCentralDirDisk = 0;
  UInt64 RelativeOffset = 0;
  Cardinal TotalDisks = 0;
  void Load(const Byte* P);
  void Store(Byte* P) const;
  template <class Self, class F>
  static void Fields(Self& R, F&& Field) {
    Field(R.Signature), Field(R.Zip64EndCentralDirDisk), Field(R.RelativeOffset), Field(R.TotalDisks);
  }
};

// The local header's zip64 record as this library writes it.
struct TZip64LocalHeaderRec {
  Int64 UncompressedSize = 0, CompressedSize = 0;
};
// 0x7075: version 1, CRC-32 of the header's name bytes, then the UTF-8 name.
struct TInfoZipUnicodePathRec {
  Byte Version = 1;
  Cardinal NameCRC32 = 0;
};
// 0x554E: signature, count of UTF-16 code units, then the units.
struct TXceedUnicodePathRec {
  Cardinal Signature = Ab_XceedUnicodePathSignature;
  Integer Length = 0;
};

// ---------------------------------------------------------------------------
// The fields shared by local and central directory headers.
class TAbZipFileHeader : public TObject {
  NV_CLASS(TAbZipFileHeader, TObject)
 public:
  void Create();
  void Destroy() override;

  Cardinal Signature() const { return FSignature; }
  bool IsValid() const { return FSignature == FValidSignature; }
  Word VersionNeededToExtract() const { return FVersionNeededToExtract; }
  void SetVersionNeededToExtract(Word V) { FVersionNeededToExtract = V; }
  Word GeneralPurposeBitFlag() const { return FGeneralPurposeBitFlag; }
  void SetGeneralPurposeBitFlag(Word V) { FGeneralPurposeBitFlag = V; }
  Word CompressionMethodField() const { return FCompressionMethod; }
  void SetCompressionMethodField(Word V) { FCompressionMethod = V; }
  Word LastModFileTime() const { return FLastModFileTime; }
  void SetLastModFileTime(Word V) { FLastModFileTime = V; }
  Word LastModFileDate() const { return FLastModFileDate; }
  void SetLastModFileDate(Word V) { FLastModFileDate = V; }
  Cardinal CRC32() const { return FCRC32; }
  void SetCRC32(Cardinal V) { FCRC32 = V; }
  Cardinal CompressedSize() const { return FCompressedSize; }
  void SetCompressedSize(Cardinal V) { FCompressedSize = V; }
  Cardinal UncompressedSize() const { return FUncompressedSize; }
  void SetUncompressedSize(Cardinal V) { FUncompressedSize = V; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& V) { FFileName = V; }
  TAbExtraField* ExtraField() const { return FExtraField; }

  TAbZipCompressionMethod CompressionMethod() const {
    return TAbZipCompressionMethod(FCompressionMethod & 0xFF);
  }
  bool IsEncrypted() const { return FGeneralPurposeBitFlag & AbFileIsEncryptedFlag; }
  bool IsUTF8() const { return FGeneralPurposeBitFlag & AbLanguageEncodingFlag; }
  void SetIsUTF8(bool V);
  // Every field and the extra field taken from Source.
  void AssignHeader(const TAbZipFileHeader& Source);
  bool HasDataDescriptor() const;
  TAbZipDeflationOption DeflationOption() const;
  TAbZipDictionarySize DictionarySize() const;
  Byte ShannonFanoTreeCount() const;
  double CompressionRatio() const;

 protected:
  // The name as stored: UTF-8 with the language flag, else ANSI.
  RawByteString EncodedName() const;
  // The fields both headers share, in the same order from version needed
  // to extract through the uncompressed size.
  template <class Self, class F>
  static void CommonFields(Self& H, F& Field) {
    Field(H.FVersionNeededToExtract), Field(H.FGeneralPurposeBitFlag), Field(H.FCompressionMethod);
    Field(H.FLastModFileTime), Field(H.FLastModFileDate), Field(H.FCRC32), Field(H.FCompressedSize);
    Field(H.FUncompressedSize);
  }
  Cardinal FValidSignature = 0;
  Cardinal FSignature = 0;
  Word FVersionNeededToExtract = 0;
  Word FGeneralPurposeBitFlag = 0;
  Word FCompressionMethod = 0;
  Word FLastModFileTime = 0;
  Word FLastModFileDate = 0;
  Cardinal FCRC32 = 0;
  Cardinal FCompressedSize = 0;
  Cardinal FUncompressedSize = 0;
  String FFileName;
  TAbExtraField* FExtraField = nullptr;
};

class TAbZipLocalFileHeader : public TAbZipFileHeader {
  NV_CLASS(TAbZipLocalFileHeader, TAbZipFileHeader)
 public:
  void Create();
  // EAbZipInvalid (after reading) when the signature is wrong.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

 private:
  // The fixed part in stored order; the signature and the lengths are the
  // caller's (read, or computed for writing).
  template <class Self, class F>
  static void Fields(Self& H, Cardinal& Signature, Word (&Lengths)[2], F&& Field) {
    Field(Signature);
    CommonFields(H, Field);
    Field(Lengths[0]), Field(Lengths[1]);
  }
};

class TAbZipDirectoryFileHeader : public TAbZipFileHeader {
  NV_CLASS(TAbZipDirectoryFileHeader, TAbZipFileHeader)
 public:
  void Create();
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  const RawByteString& RawFileName() const { return FRawFileName; }
  Word VersionMadeBy() const { return FVersionMadeBy; }
  void SetVersionMadeBy(Word V) { FVersionMadeBy = V; }
  Word DiskNumberStart() const { return FDiskNumberStart; }
  void SetDiskNumberStart(Word V) { FDiskNumberStart = V; }
  Word InternalFileAttributes() const { return FInternalFileAttributes; }
  void SetInternalFileAttributes(Word V) { FInternalFileAttributes = V; }
  Cardinal ExternalFileAttributes() const { return FExternalFileAttributes; }
  void SetExternalFileAttributes(Cardinal V) { FExternalFileAttributes = V; }
  Cardinal RelativeOffset() const { return FRelativeOffset; }
  void SetRelativeOffset(Cardinal V) { FRelativeOffset = V; }
  const String& FileComment() const { return FFileComment; }
  void SetFileComment(const String& V) { FFileComment = V; }
  void AssignHeader(const TAbZipDirectoryFileHeader& Source);

 private:
  // The fixed part in stored order; the signature and the lengths are the
  // caller's (read, or computed for writing).
  template <class Self, class F>
  static void Fields(Self& H, Cardinal& Signature, Word (&Lengths)[3], F&& Field) {
    Field(Signature), Field(H.FVersionMadeBy);
    CommonFields(H, Field);
    Field(Lengths[0]), Field(Lengths[1]), Field(Lengths[2]);
    Field(H.FDiskNumberStart), Field(H.FInternalFileAttributes), Field(H.FExternalFileAttributes);
    Field(H.FRelativeOffset);
  }
  RawByteString FRawFileName;
  Word FVersionMadeBy = 0;
  Word FDiskNumberStart = 0;
  Word FInternalFileAttributes = 0;
  Cardinal FExternalFileAttributes = 0;
  Cardinal FRelativeOffset = 0;
  String FFileComment;
};

// The end of the central directory, with its zip64 values resolved.
class TAbZipDirectoryFileFooter : public TObject {
  NV_CLASS(TAbZipDirectoryFileFooter, TObject)
 public:
  void LoadFromStream(TStream* Stream);
  void LoadZip64FromStream(TStream* Stream);
  // Zip64TailOffset -1: the zip64 record goes where the stream stands.
  void SaveToStream(TStream* Stream, Int64 Zip64TailOffset = -1);
  bool IsZip64() const;

  Cardinal FDiskNumber = 0;
  Cardinal FStartDiskNumber = 0;
  Int64 FEntriesOnDisk = 0;
  Int64 FTotalEntries = 0;
  Int64 FDirectorySize = 0;
  Int64 FDirectoryOffset = 0;
  String FZipfileComment;

  Cardinal DiskNumber() const { return FDiskNumber; }
  Int64 TotalEntries() const { return FTotalEntries; }
  Int64 DirectoryOffset() const { return FDirectoryOffset; }
  const String& ZipfileComment() const { return FZipfileComment; }
};

class TAbZipDataDescriptor : public TObject {
  NV_CLASS(TAbZipDataDescriptor, TObject)
 public:
  void SaveToStream(TStream* Stream);
  Cardinal FCRC32 = 0;
  Int64 FCompressedSize = 0;
  Int64 FUncompressedSize = 0;
};

// ---------------------------------------------------------------------------
class TAbZipItem : public TAbArchiveItem {
  NV_CLASS(TAbZipItem, TAbArchiveItem)
 public:
  void Create() override;
  void Destroy() override;

  // Reads one central directory header (the stream stands on it).
  void LoadFromStream(TStream* Stream);
  void SaveLFHToStream(TStream* Stream);
  void SaveCDHToStream(TStream* Stream);
  void SaveDDToStream(TStream* Stream);
  void AssignDescription(const TAbZipItem& Source);

  TAbZipCompressionMethod CompressionMethod() const { return FItemInfo->CompressionMethod(); }
  void SetCompressionMethod(TAbZipCompressionMethod Value);
  double CompressionRatio() const { return FItemInfo->CompressionRatio(); }
  TAbZipDeflationOption DeflationOption() const { return FItemInfo->DeflationOption(); }
  TAbZipDictionarySize DictionarySize() const { return FItemInfo->DictionarySize(); }
  Cardinal DiskNumberStart() const { return FDiskNumberStart; }
  void SetDiskNumberStart(Cardinal Value);
  TAbExtraField* ExtraField() const { return FItemInfo->ExtraField(); }
  const String& FileComment() const { return FItemInfo->FileComment(); }
  void SetFileComment(const String& Value) { FItemInfo->SetFileComment(Value); }
  Word GeneralPurposeBitFlag() const { return FItemInfo->GeneralPurposeBitFlag(); }
  void SetGeneralPurposeBitFlag(Word Value);
  TAbZipHostOS HostOS() const { return TAbZipHostOS(FItemInfo->VersionMadeBy() >> 8); }
  void SetHostOS(TAbZipHostOS Value);
  Word InternalFileAttributes() const { return FItemInfo->InternalFileAttributes(); }
  void SetInternalFileAttributes(Word Value) { FItemInfo->SetInternalFileAttributes(Value); }
  TAbExtraField* LFHExtraField() const { return FLFHExtraField; }
  const String& RawFileName() const { return FItemInfo->FileName(); }
  Int64 RelativeOffset() const { return FRelativeOffset; }
  void SetRelativeOffset(Int64 Value);
  Byte ShannonFanoTreeCount() const { return FItemInfo->ShannonFanoTreeCount(); }
  Word VersionMadeBy() const { return FItemInfo->VersionMadeBy(); }
  void SetVersionMadeBy(Word Value) { FItemInfo->SetVersionMadeBy(Value); }
  Word VersionNeededToExtract() const { return FItemInfo->VersionNeededToExtract(); }
  void SetVersionNeededToExtract(Word Value) { FItemInfo->SetVersionNeededToExtract(Value); }
  TAbZipDirectoryFileHeader* ItemInfo() const { return FItemInfo; }
  // Set when the archive loads: where the next entry of the same volume
  // begins (-1 when nothing follows that is known), the end of what the
  // entry may read; and whether its local header certainly shares bytes
  // with another entry's.
  Int64 NextEntryStart = -1;
  bool Overlaps = false;

  Cardinal GetCRC32() const override { return FItemInfo->CRC32(); }
  Cardinal GetExternalFileAttributes() const override {
    return FItemInfo->ExternalFileAttributes();
  }
  bool GetIsDirectory() const override;
  bool GetIsEncrypted() const override { return FItemInfo->IsEncrypted(); }
  Word GetLastModFileDate() const override { return FItemInfo->LastModFileDate(); }
  Word GetLastModFileTime() const override { return FItemInfo->LastModFileTime(); }
  Integer GetNativeFileAttributes() const override;
  void SetCompressedSize(Int64 Value) override;
  void SetCRC32(Cardinal Value) override { FItemInfo->SetCRC32(Value); }
  void SetExternalFileAttributes(Cardinal Value) override {
    FItemInfo->SetExternalFileAttributes(Value);
  }
  void SetFileName(const String& Value) override;
  void SetLastModFileDate(Word Value) override { FItemInfo->SetLastModFileDate(Value); }
  void SetLastModFileTime(Word Value) override { FItemInfo->SetLastModFileTime(Value); }
  void SetUncompressedSize(Int64 Value) override;

 private:
  void UpdateVersionNeededToExtract();
  void UpdateZip64ExtraHeader();

  TAbZipDirectoryFileHeader* FItemInfo = nullptr;
  Cardinal FDiskNumberStart = 0;
  TAbExtraField* FLFHExtraField = nullptr;
  Int64 FRelativeOffset = 0;
};

// ---------------------------------------------------------------------------
class TAbZipArchive;
class TAbBufferedReadStream;
class TAbUnzipPrefetcher;

using TAbNeedPasswordEvent = TEvent<void(TObject* Sender, String& NewPassword)>;

class TAbZipArchive : public TAbArchive {
  NV_CLASS(TAbZipArchive, TAbArchive)
 public:
  using inherited::Create;
  void CreateFromStream(TStream* aStream, const String& aArchiveName) override;
  void Destroy() override;

  TAbZipItem* Items(Integer Index) const { return static_cast<TAbZipItem*>(inherited::Items(Index)); }
  TAbZipSupportedMethod CompressionMethodToUse() const { return FCompressionMethodToUse; }
  void SetCompressionMethodToUse(TAbZipSupportedMethod V) { FCompressionMethodToUse = V; }
  TAbZipDeflationOption DeflationOption() const { return FDeflationOption; }
  void SetDeflationOption(TAbZipDeflationOption V) { FDeflationOption = V; }
  bool IsExecutable() const { return FIsExecutable; }
  const String& Password() const { return FPassword; }
  void SetPassword(const String& V) { FPassword = V; }
  Byte PasswordRetries() const { return FPasswordRetries; }
  void SetPasswordRetries(Byte V) { FPasswordRetries = V; }
  Cardinal StubSize() const { return FStubSize; }
  const String& ZipfileComment() const { return FInfo->FZipfileComment; }
  void SetZipfileComment(const String& Value);
  TAbZipDirectoryFileFooter* Info() const { return FInfo; }

  TAbArchiveItemExtractEvent ExtractHelper;
  TAbArchiveItemExtractToStreamEvent ExtractToStreamHelper;
  TAbArchiveItemTestEvent TestHelper;
  TAbArchiveItemInsertEvent InsertHelper;
  TAbArchiveItemInsertFromStreamEvent InsertFromStreamHelper;
  TAbNeedPasswordEvent OnNeedPassword;
  TAbRequestDiskEvent OnRequestLastDisk;
  TAbRequestNthDiskEvent OnRequestNthDisk;
  TAbRequestDiskEvent OnRequestBlankDisk;

  virtual void DoRequestLastDisk(bool& Abort);
  virtual void DoRequestNthDisk(TObject* Sender, Byte DiskNumber, bool& Abort);
  virtual void DoRequestBlankDisk(TObject* Sender, bool& Abort);
  void DoRequestImage(TObject* Sender, Integer ImageNumber, String& ImageName, bool& Abort);
  // The archive stream read through one buffer, kept from entry to entry
  // (nil for a spanned set); dropped whenever the archive loads or saves.
  TAbBufferedReadStream* ReadStream();
  // What decrypts the run's coming large entries ahead, nil outside an
  // extraction run and for an archive not opened from its file by name
  // (a caller's stream, a spanned set).
  TAbUnzipPrefetcher* Prefetcher() const { return FPrefetcher; }
  // Entries of the last extraction run that were decrypted ahead.
  Integer PrefetchedEntries() const { return FPrefetchedEntries; }

 protected:
  TAbArchiveItem* CreateItem(const String& FileName) override;
  void ExtractItemAt(Integer Index, const String& UseName) override;
  void ExtractItemToStreamAt(Integer Index, TStream* aStream) override;
  void LoadArchive() override;
  void SaveArchive() override;
  void TestItemAt(Integer Index) override;
  String FixName(const String& Value) override;
  bool GetSupportsEmptyFolders() override { return true; }
  void BeginExtractRun(const std::function<bool(TAbArchiveItem*)>& Wanted) override;
  void EndExtractRun() override;

 private:
  void StopPrefetcher();
  TAbZipSupportedMethod FCompressionMethodToUse = smBestMethod;
  TAbZipDeflationOption FDeflationOption = doNormal;
  TAbZipDirectoryFileFooter* FInfo = nullptr;
  bool FIsExecutable = false;
  String FPassword;
  Byte FPasswordRetries = AbDefPasswordRetries;
  Cardinal FStubSize = 0xFFFFFFFF;
  TAbBufferedReadStream* FReadStream = nullptr;
  TAbUnzipPrefetcher* FPrefetcher = nullptr;  // owned
  Integer FPrefetchedEntries = 0;
};

// Archive recognition; both keep the stream position.
TAbArchiveType VerifyZip(TStream* Strm);
TAbArchiveType VerifySelfExtracting(TStream* Strm);
// Position of the end-of-central-directory record, or -1.
Int64 FindCentralDirectoryTail(TStream* aStream);

// The default disk prompts: True when the user chose OK (platform layer).
bool AbZipDiskPrompt(const String& Text);
