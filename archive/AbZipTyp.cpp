/*
 * Reads and writes the records of a zip archive and turns its central directory into a list of
 * items. Loading finds the end record from the back of the file, widens its values from the zip64
 * record where they are escaped, then reads one directory header per item and notes where the
 * entries' ranges meet. Each item holds the real 64-bit sizes and offset beside a directory header
 * with the narrow stored fields, and its setters keep the two in step. Saving is delegated, and
 * extraction goes through helper procedures set on the archive. The prefetcher and the buffered
 * reader depend on the current stream and list, so both are dropped before either changes.
 */
#include "AbZipTyp.h"

#include <algorithm>

#include "AbCharset.h"
#include "AbConst.h"
#include "AbOs.h"
#include "AbSpanSt.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrefetch.h"
#include "AbZipSave.h"
#include "ByteOrder.h"

namespace {
// Walk a record's field list (see Fields in AbZipTyp.h), reading each field
// from P or writing it to P in the width of its type.
class TFieldReader {
 public:
  explicit TFieldReader(const Byte* P) : FP(P) {}
  // The overload, and so the number of bytes consumed, follows from the declared type of the
  // field. Changing a field from Word to Cardinal shifts the position of everything after it in
  // the record.
  void operator()(Word& V) { V = GetLE16(Next(2)); }
  void operator()(Cardinal& V) { V = GetLE32(Next(4)); }
  void operator()(UInt64& V) { V = GetLE64(Next(8)); }

 private:
  // Advances first and then steps back, so the result is the old position: with FP at offset 4 and
  // N = 2 it returns offset 4 and leaves FP at 6. There is no bounds check, so the buffer must
  // hold the whole record.
  const Byte* Next(size_t N) { return (FP += N) - N; }
  const Byte* FP;
};

// Mirror of the reader. Because both are driven by the same field list, what Store writes is laid
// out as Load expects it.
class TFieldWriter {
 public:
  explicit TFieldWriter(Byte* P) : FP(P) {}
  void operator()(Word V) { PutLE16(Next(2), V); }
  void operator()(Cardinal V) { PutLE32(Next(4), V); }
  void operator()(UInt64 V) { PutLE64(Next(8), V); }

 private:
  Byte* Next(size_t N) { return (FP += N) - N; }
  Byte* FP;
};

RawByteString ReadRaw(TStream* Stream, Integer Count) {
  RawByteString S(size_t(Count), '\0');
  // ReadBuffer raises when the stream ends early, so a length that runs past the end fails here
  // instead of yielding a padded string. A zero length touches nothing.
  if (Count > 0) Stream->ReadBuffer(S.data(), Count);
  return S;
}

// Names and comments as stored: ANSI, or UTF-8 where asked.
String DecodeAnsi(const RawByteString& Raw) { return AbOsDecode(Raw, CP_ACP); }
RawByteString EncodeAnsi(const String& S) {
  bool UsedDefault = false;
  return AbOsEncode(S, CP_ACP, true, UsedDefault);
}
// ASCII, else UTF-8 when the bytes are valid UTF-8, else ANSI.
String DecodeDetected(const RawByteString& Raw) {
  switch (AbDetectCharSet(Raw)) {
    case csASCII:
      return String(Raw.begin(), Raw.end());  // the same in every ANSI code page
    case csUTF8:
      return UTF8ToString(Raw);
    default:
      return DecodeAnsi(Raw);
  }
}

void WriteRaw(TStream* Stream, const RawByteString& S) {
  if (!S.empty()) Stream->WriteBuffer(S.data(), Integer(S.size()));
}

// The first bytes of a file (Got of them read) start a program.
bool IsExecutableStart(const Byte* Sig, Integer Got) {
  // Got is tested before the bytes, so a file too short for a signature cannot match on bytes that
  // were not read. Two bytes are enough for the Windows form, while the Linux one needs all four.
  return (Got >= 2 && GetLE16(Sig) == Ab_WindowsExeSignature) || (Got == 4 && GetLE32(Sig) == Ab_LinuxExeSignature);
}

// A stored field with all bits set means that the real value is in the zip64 record. A real value
// equal to the escape would be misread as one, which is why the tests here use >= and such a value
// moves to the record as well.
constexpr Cardinal Escape32 = 0xFFFFFFFF;
constexpr Word Escape16 = 0xFFFF;

// Entries whose bytes overlap another's would write one stretch of data
// again and again (a bomb), so no entry reads past where the next one
// begins (NextEntryStart, checked on extraction once the local header is
// read). Before that, two entries certainly share bytes only where one
// starts within the other's fixed header: both are refused. An entry whose
// stated size merely runs past the next one's start says nothing about that
// next entry, which is read from its own offset like any other. Only
// entries of one volume are compared.
void MarkOverlappingEntries(TAbArchiveList* List, Int64 DirectoryStart) {
  // Pointers are sorted in a separate vector, so the list itself keeps its directory order and the
  // indexes callers use stay valid.
  std::vector<TAbZipItem*> Order;
  Order.reserve(size_t(List->Count()));
  for (TAbArchiveItem* Item : *List) {
    auto* Zip = static_cast<TAbZipItem*>(Item);
    // An addition a failed save left pending has no place in the file yet:
    // its offset (0) would claim the first entry's bytes.
    if (Item->Action() == aaAdd || Item->Action() == aaStreamAdd) {
      Zip->Overlaps = false;
      // -1 stands for no known limit.
      Zip->NextEntryStart = -1;
      continue;
    }
    Order.push_back(Zip);
  }
  // Volume first, then offset: entries of one volume become neighbours, and comparing each with
  // its successor is enough.
  auto Before = [](const TAbZipItem* A, const TAbZipItem* B) {
    return A->DiskNumberStart() != B->DiskNumberStart() ? A->DiskNumberStart() < B->DiskNumberStart()
                                                        : A->RelativeOffset() < B->RelativeOffset();
  };
  std::stable_sort(Order.begin(), Order.end(), Before);
  // Cleared for the whole vector before the pass below, which sets the flag on the successor too.
  // Clearing inside that loop would wipe a mark the previous entry had just made.
  for (TAbZipItem* Item : Order) Item->Overlaps = false;
  for (size_t I = 0; I < Order.size(); ++I) {
    TAbZipItem* A = Order[I];
    TAbZipItem* B = I + 1 < Order.size() && Order[I + 1]->DiskNumberStart() == A->DiskNumberStart() ? Order[I + 1]
                                                                                                      : nullptr;
    // The last entry of a volume has no successor and ends at the directory instead. Callers pass
    // -1 for a spanned set, and a directory that starts before the entry gives no limit either, so
    // both cases store -1.
    const Int64 Start = A->RelativeOffset();
    if (B)
      A->NextEntryStart = B->RelativeOffset();
    else
      A->NextEntryStart = DirectoryStart >= Start ? DirectoryStart : -1;
    // With a 30-byte fixed header, entries at 0 and 20 are both marked, while entries at 0 and 30
    // are not. Two entries at the same offset differ by 0 and are marked as well.
    if (B && B->RelativeOffset() - Start < Ab_ZipLocalFileHeaderSize) A->Overlaps = B->Overlaps = true;
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Records

void TAbZipEndOfCentralDirectoryRecord::Load(const Byte* P) { Fields(*this, TFieldReader(P)); }
void TAbZipEndOfCentralDirectoryRecord::Store(Byte* P) const { Fields(*this, TFieldWriter(P)); }
void TAbZip64EndOfCentralDirectoryRecord::Load(const Byte* P) { Fields(*this, TFieldReader(P)); }
void TAbZip64EndOfCentralDirectoryRecord::Store(Byte* P) const { Fields(*this, TFieldWriter(P)); }
void TAbZip64EndOfCentralDirectoryLocator::Load(const Byte* P) { Fields(*this, TFieldReader(P)); }
void TAbZip64EndOfCentralDirectoryLocator::Store(Byte* P) const { Fields(*this, TFieldWriter(P)); }

// ---------------------------------------------------------------------------
// TAbZipFileHeader

void TAbZipFileHeader::Create() {
  inherited::Create();
  FExtraField = New<TAbExtraField>();
}

void TAbZipFileHeader::Destroy() {
  // The header owns its extra field, so it is released here, before the base class is torn down.
  FreeAndNil(FExtraField);
  inherited::Destroy();
}

void TAbZipFileHeader::AssignHeader(const TAbZipFileHeader& Source) {
  FValidSignature = Source.FValidSignature;
  FSignature = Source.FSignature;
  FVersionNeededToExtract = Source.FVersionNeededToExtract;
  FGeneralPurposeBitFlag = Source.FGeneralPurposeBitFlag;
  FCompressionMethod = Source.FCompressionMethod;
  FLastModFileTime = Source.FLastModFileTime;
  FLastModFileDate = Source.FLastModFileDate;
  FCRC32 = Source.FCRC32;
  FCompressedSize = Source.FCompressedSize;
  FUncompressedSize = Source.FUncompressedSize;
  FFileName = Source.FFileName;
  // Fills the extra field this header already owns. Taking over the pointer would make two headers
  // free the same object.
  FExtraField->Assign(Source.FExtraField);
}

void TAbZipFileHeader::SetIsUTF8(bool V) {
  if (V)
    FGeneralPurposeBitFlag |= AbLanguageEncodingFlag;
  else
    FGeneralPurposeBitFlag &= Word(~AbLanguageEncodingFlag);
}

bool TAbZipFileHeader::HasDataDescriptor() const {
  // The flag counts only for deflated entries; with another method the bit is ignored.
  return CompressionMethod() == cmDeflated && (FGeneralPurposeBitFlag & AbHasDataDescriptorFlag);
}

TAbZipDeflationOption TAbZipFileHeader::DeflationOption() const {
  if (CompressionMethod() != cmDeflated) return doInvalid;
  static constexpr TAbZipDeflationOption Options[4] = {doNormal, doMaximum, doFast, doSuperFast};
  // Bits 1 and 2 of the flag form the index. A flag of 4 gives (4 >> 1) & 3 = 2, which is doFast.
  return Options[(FGeneralPurposeBitFlag >> 1) & 3];
}

TAbZipDictionarySize TAbZipFileHeader::DictionarySize() const {
  if (CompressionMethod() != cmImploded) return dsInvalid;
  // The same flag bits mean something else for imploded entries: bit 1 selects the dictionary, and
  // bit 2 the number of trees in ShannonFanoTreeCount. Hence the check of the method first.
  return (FGeneralPurposeBitFlag & 2) ? ds8K : ds4K;
}

Byte TAbZipFileHeader::ShannonFanoTreeCount() const {
  if (CompressionMethod() != cmImploded) return 0;
  return (FGeneralPurposeBitFlag & 4) ? 3 : 2;
}

double TAbZipFileHeader::CompressionRatio() const {
  // An empty entry would divide by zero and is reported as 0.
  if (FUncompressedSize == 0) return 0;
  // Encryption puts a 12-byte header before the data, which is not counted as compressed output.
  // For 1000 bytes stored as 412 encrypted ones the result is 100 * (1 - 400 / 1000) = 60. The
  // ratio is negative when the data grew.
  double Compressed = double(FCompressedSize) - (IsEncrypted() ? 12.0 : 0.0);
  return 100.0 * (1.0 - Compressed / double(FUncompressedSize));
}

RawByteString TAbZipFileHeader::EncodedName() const {
  // The language encoding flag decides the bytes of the name, so it must be set before a header is
  // saved. SetFileName of the item computes its CRC over the same ANSI form.
  return IsUTF8() ? UTF8Encode(FFileName) : EncodeAnsi(FFileName);
}

// ---------------------------------------------------------------------------
// TAbZipLocalFileHeader

void TAbZipLocalFileHeader::Create() {
  inherited::Create();
  FValidSignature = Ab_ZipLocalFileHeaderSignature;
}

void TAbZipLocalFileHeader::LoadFromStream(TStream* Stream) {
  // 30 bytes is the fixed part of a local header; the name and the extra field follow in that
  // order, with their lengths at its end.
  Byte H[30];
  Stream->ReadBuffer(H, 30);
  Word Lengths[2] = {};
  Fields(*this, FSignature, Lengths, TFieldReader(H));
  // A wrong signature fails before its lengths send the reading astray.
  if (!IsValid()) throw EAbZipInvalid();
  FFileName = DecodeDetected(ReadRaw(Stream, Lengths[0]));
  FExtraField->LoadFromStream(Stream, Lengths[1]);
}

void TAbZipLocalFileHeader::SaveToStream(TStream* Stream) {
  // Encoded up front because the length field precedes the name and counts encoded bytes, not
  // characters.
  const RawByteString Name = EncodedName();
  const TBytes& Extra = FExtraField->Buffer();
  Byte H[30];
  // Written from the constant and not from FSignature, so a header that was built in memory and
  // not loaded still gets the right one.
  Cardinal Signature = Ab_ZipLocalFileHeaderSignature;
  Word Lengths[2] = {Word(Name.size()), Word(Extra.size())};
  Fields(*this, Signature, Lengths, TFieldWriter(H));
  Stream->WriteBuffer(H, 30);
  WriteRaw(Stream, Name);
  if (!Extra.empty()) Stream->WriteBuffer(Extra.data(), Integer(Extra.size()));
}

// ---------------------------------------------------------------------------
// TAbZipDirectoryFileHeader

void TAbZipDirectoryFileHeader::Create() {
  inherited::Create();
  FValidSignature = Ab_ZipCentralDirectoryFileHeaderSignature;
}

void TAbZipDirectoryFileHeader::AssignHeader(const TAbZipDirectoryFileHeader& Source) {
  inherited::AssignHeader(Source);
  FRawFileName = Source.FRawFileName;
  FVersionMadeBy = Source.FVersionMadeBy;
  FDiskNumberStart = Source.FDiskNumberStart;
  FInternalFileAttributes = Source.FInternalFileAttributes;
  FExternalFileAttributes = Source.FExternalFileAttributes;
  FRelativeOffset = Source.FRelativeOffset;
  FFileComment = Source.FFileComment;
}

void TAbZipDirectoryFileHeader::LoadFromStream(TStream* Stream) {
  Byte H[46];
  Stream->ReadBuffer(H, 46);
  Word Lengths[3] = {};  // name, extra field, comment
  Fields(*this, FSignature, Lengths, TFieldReader(H));
  if (!IsValid()) throw EAbZipInvalid();
  // The bytes are kept beside the decoded name: the item decodes them again as UTF-8 or OEM and
  // checks the CRC of a Unicode path record against them, neither of which the decoded text would
  // allow reliably.
  FRawFileName = ReadRaw(Stream, Lengths[0]);
  FFileName = DecodeDetected(FRawFileName);
  FExtraField->LoadFromStream(Stream, Lengths[1]);
  FFileComment = DecodeAnsi(ReadRaw(Stream, Lengths[2]));
}

void TAbZipDirectoryFileHeader::SaveToStream(TStream* Stream) {
  // Name and comment are encoded before the fixed part is written, since their byte lengths go
  // into it. The order after it must stay name, extra field, comment, as LoadFromStream reads
  // them.
  const RawByteString Name = EncodedName();
  const RawByteString Comment = EncodeAnsi(FFileComment);
  const TBytes& Extra = FExtraField->Buffer();
  Byte H[46];
  Cardinal Signature = Ab_ZipCentralDirectoryFileHeaderSignature;
  Word Lengths[3] = {Word(Name.size()), Word(Extra.size()), Word(Comment.size())};
  Fields(*this, Signature, Lengths, TFieldWriter(H));
  Stream->WriteBuffer(H, 46);
  WriteRaw(Stream, Name);
  if (!Extra.empty()) Stream->WriteBuffer(Extra.data(), Integer(Extra.size()));
  WriteRaw(Stream, Comment);
}

// ---------------------------------------------------------------------------
// TAbZipDirectoryFileFooter

void TAbZipDirectoryFileFooter::LoadFromStream(TStream* Stream) {
  Byte B[TAbZipEndOfCentralDirectoryRecord::Size];
  Stream->ReadBuffer(B, sizeof B);
  TAbZipEndOfCentralDirectoryRecord R;
  R.Load(B);
  if (R.Signature != Ab_ZipEndCentralDirectorySignature) throw EAbZipInvalid();
  // The narrow fields go into wider members, so LoadZip64FromStream can later put the full values
  // in the same place. Until then an escape is held as an ordinary number, which is what IsZip64
  // looks for.
  FDiskNumber = R.DiskNumber;
  FStartDiskNumber = R.StartDiskNumber;
  FEntriesOnDisk = R.EntriesOnDisk;
  FTotalEntries = R.TotalEntries;
  FDirectorySize = R.DirectorySize;
  FDirectoryOffset = R.DirectoryOffset;
  FZipfileComment = DecodeAnsi(ReadRaw(Stream, R.CommentLength));
}

// Must run after LoadFromStream: only members that still hold an escape are replaced, and the
// others keep the value of the end record.
void TAbZipDirectoryFileFooter::LoadZip64FromStream(TStream* Stream) {
  Byte B[TAbZip64EndOfCentralDirectoryRecord::Size];
  Stream->ReadBuffer(B, sizeof B);
  TAbZip64EndOfCentralDirectoryRecord R;
  R.Load(B);
  if (R.Signature != Ab_Zip64EndCentralDirectorySignature) throw EAbZipInvalid();
  // Counts beyond what a signed 64-bit value holds are no real archive.
  auto Fits = [](UInt64 V) { return V <= UInt64(INT64_MAX); };
  if (!Fits(R.EntriesOnDisk) || !Fits(R.TotalEntries) || !Fits(R.DirectorySize) ||
      !Fits(R.DirectoryOffset))
    throw EAbZipInvalid();
  if (FDiskNumber == Escape16) FDiskNumber = R.DiskNumber;
  if (FStartDiskNumber == Escape16) FStartDiskNumber = R.StartDiskNumber;
  if (FEntriesOnDisk == Escape16) FEntriesOnDisk = Int64(R.EntriesOnDisk);
  if (FTotalEntries == Escape16) FTotalEntries = Int64(R.TotalEntries);
  if (FDirectorySize == Escape32) FDirectorySize = Int64(R.DirectorySize);
  if (FDirectoryOffset == Escape32) FDirectoryOffset = Int64(R.DirectoryOffset);
}

bool TAbZipDirectoryFileFooter::IsZip64() const {
  // Serves both directions: after loading it recognises escapes, and before saving it recognises
  // real values that do not fit. 65535 entries already need zip64, 65534 do not.
  return FDiskNumber >= Escape16 || FStartDiskNumber >= Escape16 || FEntriesOnDisk >= Escape16 ||
         FTotalEntries >= Escape16 || FDirectorySize >= Escape32 || FDirectoryOffset >= Escape32;
}

void TAbZipDirectoryFileFooter::SaveToStream(TStream* Stream, Int64 Zip64TailOffset) {
  if (IsZip64()) {
    // Taken before anything is written, as the locator must point at the start of the zip64 record
    // and not behind it.
    const Int64 RecordPos = Stream->Position();
    TAbZip64EndOfCentralDirectoryRecord R;
    R.Signature = Ab_Zip64EndCentralDirectorySignature;
    // The size leaves out the signature and this field itself: 56 bytes of record less 4 and 8.
    R.RecordSize = 44;
    R.VersionMadeBy = 45;
    R.VersionNeededToExtract = 45;
    R.DiskNumber = FDiskNumber;
    R.StartDiskNumber = FStartDiskNumber;
    R.EntriesOnDisk = UInt64(FEntriesOnDisk);
    R.TotalEntries = UInt64(FTotalEntries);
    R.DirectorySize = UInt64(FDirectorySize);
    R.DirectoryOffset = UInt64(FDirectoryOffset);
    Byte B[TAbZip64EndOfCentralDirectoryRecord::Size];
    R.Store(B);
    Stream->WriteBuffer(B, sizeof B);
    TAbZip64EndOfCentralDirectoryLocator L;
    L.Signature = Ab_Zip64EndCentralDirectoryLocatorSignature;
    L.Zip64EndCentralDirDisk = FDiskNumber;
    // -1 means that the record lies at its position in this stream. A caller whose stream position
    // is not the offset to be recorded passes the right one.
    L.RelativeOffset = UInt64(Zip64TailOffset == -1 ? RecordPos : Zip64TailOffset);
    // Disk numbers start at 0, so the count is one higher; LoadArchive subtracts it again.
    L.TotalDisks = FDiskNumber + 1;
    Byte LB[TAbZip64EndOfCentralDirectoryLocator::Size];
    L.Store(LB);
    Stream->WriteBuffer(LB, sizeof LB);
  }
  const RawByteString Comment = EncodeAnsi(FZipfileComment);
  TAbZipEndOfCentralDirectoryRecord E;
  E.Signature = Ab_ZipEndCentralDirectorySignature;
  // Clamping turns a value that is too large into exactly the escape. With 70000 entries the zip64
  // record holds 70000 and this one 65535, while a small directory offset is stored plainly in
  // both.
  E.DiskNumber = Word(std::min<Cardinal>(FDiskNumber, Escape16));
  E.StartDiskNumber = Word(std::min<Cardinal>(FStartDiskNumber, Escape16));
  E.EntriesOnDisk = Word(std::min<Int64>(FEntriesOnDisk, Escape16));
  E.TotalEntries = Word(std::min<Int64>(FTotalEntries, Escape16));
  E.DirectorySize = Cardinal(std::min<Int64>(FDirectorySize, Escape32));
  E.DirectoryOffset = Cardinal(std::min<Int64>(FDirectoryOffset, Escape32));
  E.CommentLength = Word(Comment.size());
  Byte B[TAbZipEndOfCentralDirectoryRecord::Size];
  E.Store(B);
  Stream->WriteBuffer(B, sizeof B);
  WriteRaw(Stream, Comment);
}

void TAbZipDataDescriptor::SaveToStream(TStream* Stream) {
  Byte B[24];
  PutLE32(B, Ab_ZipDataDescriptorSignature);
  PutLE32(B + 4, FCRC32);
  // One large size widens both, as a descriptor has no field telling its width: 4 + 4 + 4 + 4 = 16
  // bytes in the short form, 4 + 4 + 8 + 8 = 24 in the long one.
  if (FCompressedSize < Escape32 && FUncompressedSize < Escape32) {
    PutLE32(B + 8, Cardinal(FCompressedSize));
    PutLE32(B + 12, Cardinal(FUncompressedSize));
    Stream->WriteBuffer(B, 16);
  } else {
    PutLE64(B + 8, UInt64(FCompressedSize));
    PutLE64(B + 16, UInt64(FUncompressedSize));
    Stream->WriteBuffer(B, 24);
  }
}

// ---------------------------------------------------------------------------
// TAbZipItem

void TAbZipItem::Create() {
  inherited::Create();
  FItemInfo = New<TAbZipDirectoryFileHeader>();
  // The extra field of the local header is held apart from that of the directory header, because
  // the two may carry different records for the same entry.
  FLFHExtraField = New<TAbExtraField>();
}

void TAbZipItem::Destroy() {
  FreeAndNil(FLFHExtraField);
  FreeAndNil(FItemInfo);
  inherited::Destroy();
}

// Copies the real values along with the header, since the header alone may hold only escapes for
// the sizes, the offset and the disk.
void TAbZipItem::AssignDescription(const TAbZipItem& Source) {
  inherited::AssignDescription(Source);
  FItemInfo->AssignHeader(*Source.FItemInfo);
  FDiskNumberStart = Source.FDiskNumberStart;
  FLFHExtraField->Assign(Source.FLFHExtraField);
  FRelativeOffset = Source.FRelativeOffset;
  NextEntryStart = Source.NextEntryStart;
  Overlaps = Source.Overlaps;
}

void TAbZipItem::LoadFromStream(TStream* Stream) {
  FItemInfo->LoadFromStream(Stream);
  TAbExtraField* Extra = FItemInfo->ExtraField();
  const String& HeaderName = FItemInfo->FileName();
  // The header's name in ANSI: the stored bytes themselves, also those that
  // the ANSI code page leaves undefined.
  const RawByteString& AnsiName = FItemInfo->RawFileName();
  const void* Data = nullptr;
  Word DataSize = 0;

  String Name;
  // The sources of the name are tried from the most explicit to the least: UTF-8 by flag or by its
  // bytes, then a Unicode path record, then the OEM code page, and last the name as the header
  // decoded it.
  if (FItemInfo->IsUTF8() || AbDetectCharSet(FItemInfo->RawFileName()) == csUTF8) {
    Name = UTF8ToString(FItemInfo->RawFileName());
  } else if (Extra->Get(Ab_InfoZipUnicodePathSubfieldID, Data, DataSize) && DataSize > 6 &&
             static_cast<const Byte*>(Data)[0] == 1 &&
             GetLE32(static_cast<const Byte*>(Data) + 1) == AbCRC32Of(AnsiName.data(), Int64(AnsiName.size()))) {
    const char* Utf8 = static_cast<const char*>(Data) + 5;
    Name = UTF8ToString(std::string(Utf8, DataSize - 5u));
  } else if (Extra->Get(Ab_XceedUnicodePathSubfieldID, Data, DataSize) && DataSize > 10 &&
             GetLE32(static_cast<const Byte*>(Data)) == Ab_XceedUnicodePathSignature &&
             GetLE32(static_cast<const Byte*>(Data) + 4) * 2ull + 8 == DataSize) {
    const Byte* Units = static_cast<const Byte*>(Data) + 8;
    for (Word I = 0; I + 8u < DataSize; I += 2) Name.push_back(Char(GetLE16(Units + I)));
  } else if (AbAnsiCodePage() != AbOemCodePage() && (HostOS() == hosDOS || AbIsOEM(AnsiName))) {
    // Names from DOS hosts, or with bytes that look like OEM text, use the OEM page. Where both
    // pages are the same this branch would change nothing and is skipped.
    Name = AbOsDecode(AnsiName, CP_OEMCP);
  } else {
    Name = HeaderName;
  }
  // Assigned directly and not through SetFileName, which would choose the host and encoding anew
  // and rewrite the extra field of the header just loaded.
  FFileName = std::move(Name);

  // Start from the narrow fields; those that hold an escape are replaced below when a zip64 record
  // is present.
  FUncompressedSize = FItemInfo->UncompressedSize();
  FCompressedSize = FItemInfo->CompressedSize();
  FRelativeOffset = FItemInfo->RelativeOffset();
  FDiskNumberStart = FItemInfo->DiskNumberStart();
  if (Extra->Get(Ab_Zip64SubfieldID, Data, DataSize)) {
    const Byte* P = static_cast<const Byte*>(Data);
    Word Left = DataSize;
    auto Take = [&](int Bytes) -> UInt64 {
      // A record too short for the escapes in the header raises instead of reading beyond its
      // data.
      if (Left < Bytes) throw EReadError(String(SReadError));
      UInt64 V = Bytes == 8 ? GetLE64(P) : GetLE32(P);
      P += Bytes;
      Left = Word(Left - Bytes);
      return V;
    };
    // The record holds only the escaped fields, packed in this fixed order. If the uncompressed
    // size is 900 and the compressed size is escaped, the first 8 bytes are the compressed size.
    // Reordering these lines would assign values to the wrong fields.
    if (FItemInfo->UncompressedSize() == Escape32) FUncompressedSize = Int64(Take(8));
    if (FItemInfo->CompressedSize() == Escape32) FCompressedSize = Int64(Take(8));
    if (FItemInfo->RelativeOffset() == Escape32) FRelativeOffset = Int64(Take(8));
    if (FItemInfo->DiskNumberStart() == Escape16) FDiskNumberStart = Cardinal(Take(4));
    // Values of 2^63 and above come out negative after the cast and are refused.
    if (FUncompressedSize < 0 || FCompressedSize < 0 || FRelativeOffset < 0) throw EAbZipInvalid();
  }
  FLastModFileTime = FItemInfo->LastModFileTime();
  FLastModFileDate = FItemInfo->LastModFileDate();
  String Disk = FFileName;
  AbUnfixName(Disk);
  SetDiskFileName(Disk);
  SetAction(aaNone);
  SetTagged(false);
}

bool TAbZipItem::GetIsDirectory() const {
  if (FItemInfo->ExternalFileAttributes() & AbFaDirectory) return true;
  const String& N = FFileName;
  // Some entries mark a directory only by a trailing separator, so the name counts even when the
  // attribute is missing. Both kinds of slash are accepted.
  return !N.empty() && (N.back() == u'\\' || N.back() == u'/');
}

Integer TAbZipItem::GetNativeFileAttributes() const {
  const Cardinal Ext = FItemInfo->ExternalFileAttributes();
  // DOS attributes sit in the low byte, a Unix mode in the upper 16 bits. An upper half of 2 or
  // more is taken as a mode even when the host is not Unix: 0x20 yields 0x20, while 0x81A40020 is
  // converted from the mode 0x81A4.
  if (HostOS() != hosUnix && Ext < 0x20000) return Integer(Ext & 0xFF);
  return Integer(AbUnix2DosFileAttributes(Ext >> 16));
}

void TAbZipItem::SetFileName(const String& Value) {
  inherited::SetFileName(Value);
  FItemInfo->SetIsUTF8(false);
  TAbZipHostOS Host = hosDOS;
  bool Utf8 = false;
  const bool SamePages = AbAnsiCodePage() == AbOemCodePage();
  RawByteString Encoded;
  // The encoded bytes themselves are not used; what matters is which page accepts the name, as
  // that decides the host byte and the UTF-8 flag. With equal pages the ANSI attempts would repeat
  // the OEM ones and are left out. UTF-8 is the choice when no attempt succeeds.
  if (AbTryEncode(Value, CP_OEMCP, false, Encoded)) {
    Host = hosDOS;
  } else if (!SamePages && AbTryEncode(Value, CP_ACP, false, Encoded)) {
    Host = hosWinNT;
  } else if (AbTryEncode(Value, CP_OEMCP, true, Encoded)) {
    Host = hosDOS;
  } else if (SamePages) {
    Utf8 = true;
  } else if (AbTryEncode(Value, CP_ACP, true, Encoded)) {
    Host = hosWinNT;
  } else {
    Utf8 = true;
  }
  // The host goes into the high byte. This clears the version in the low byte, which
  // UpdateVersionNeededToExtract fills in when it next runs.
  FItemInfo->SetVersionMadeBy(Word(Host << 8));
  FItemInfo->SetIsUTF8(Utf8);
  FItemInfo->SetFileName(Value);

  TAbExtraField* Extra = FItemInfo->ExtraField();
  const bool Wide = std::any_of(Value.begin(), Value.end(), [](Char C) { return C > 127; });
  // A name with characters above 127 that is stored without the UTF-8 flag depends on the reader's
  // code page, so its exact form is added as a Unicode path record. A plain ASCII or flagged name
  // needs none, and an old record is removed.
  if (!Utf8 && Wide) {
    const RawByteString AnsiName = EncodeAnsi(Value);
    const std::string Utf8Name = UTF8Encode(Value);
    TBytes Rec(5 + Utf8Name.size());
    Rec[0] = 1;
    // The CRC is taken over the ANSI bytes because EncodedName stores those for an unflagged name.
    // LoadFromStream compares it with the stored bytes and would ignore the record otherwise.
    PutLE32(Rec.data() + 1, AbCRC32Of(AnsiName.data(), Int64(AnsiName.size())));
    std::memcpy(Rec.data() + 5, Utf8Name.data(), Utf8Name.size());
    Extra->Put(Ab_InfoZipUnicodePathSubfieldID, Rec.data(), Word(Rec.size()));
  } else {
    Extra->Delete(Ab_InfoZipUnicodePathSubfieldID);
  }
  // This record would still hold the previous name, and LoadFromStream could pick it up.
  Extra->Delete(Ab_XceedUnicodePathSubfieldID);
}

void TAbZipItem::UpdateVersionNeededToExtract() {
  Word Needed;
  // Zip64 is tested first because it needs the highest version, 4.5; directories, encryption and
  // methods above cmImploded need 2.0, the rest 1.0.
  if (FItemInfo->ExtraField()->Has(Ab_Zip64SubfieldID))
    Needed = 45;
  else if (IsDirectory() || IsEncrypted() || FItemInfo->CompressionMethod() > cmImploded)
    Needed = 20;
  else
    Needed = 10;
  FItemInfo->SetVersionNeededToExtract(Needed);
  // Keeps the host in the high byte and replaces only the version, which is at least 20: an entry
  // that needs 10 is marked 20 here, one that needs 45 is marked 45.
  FItemInfo->SetVersionMadeBy(
      Word((FItemInfo->VersionMadeBy() & 0xFF00) | std::max<Word>(Needed, 20)));
}

// The 32-bit fields and the zip64 record are rewritten together: a field
// whose value moved out of the record must not keep its escape (a loaded
// forced-zip64 header has escapes for small values).
void TAbZipItem::UpdateZip64ExtraHeader() {
  FItemInfo->SetUncompressedSize(Cardinal(std::min<Int64>(FUncompressedSize, Escape32)));
  FItemInfo->SetCompressedSize(Cardinal(std::min<Int64>(FCompressedSize, Escape32)));
  FItemInfo->SetRelativeOffset(Cardinal(std::min<Int64>(FRelativeOffset, Escape32)));
  FItemInfo->SetDiskNumberStart(Word(std::min<Cardinal>(FDiskNumberStart, Escape16)));
  TAbExtraField* Extra = FItemInfo->ExtraField();
  const bool Had = Extra->Has(Ab_Zip64SubfieldID);
  // Large enough for all four values: 8 + 8 + 8 + 4 = 28 bytes.
  Byte Rec[28];
  Word Size = 0;
  // The order matches the one LoadFromStream takes the values in. An uncompressed size of
  // 5368709120 with the other values small gives an escape in that one header field and a record
  // of 8 bytes.
  if (FUncompressedSize >= Escape32) PutLE64(Rec + Size, UInt64(FUncompressedSize)), Size += 8;
  if (FCompressedSize >= Escape32) PutLE64(Rec + Size, UInt64(FCompressedSize)), Size += 8;
  if (FRelativeOffset >= Escape32) PutLE64(Rec + Size, UInt64(FRelativeOffset)), Size += 8;
  if (FDiskNumberStart >= Escape16) PutLE32(Rec + Size, FDiskNumberStart), Size += 4;
  if (Size)
    Extra->Put(Ab_Zip64SubfieldID, Rec, Size);
  else
    Extra->Delete(Ab_Zip64SubfieldID);
  // The needed version depends on whether the record exists, not on its contents, so it is worked
  // out again only when the record appears or disappears.
  if (Had != (Size != 0)) UpdateVersionNeededToExtract();
}

void TAbZipItem::SetCompressedSize(Int64 Value) {
  FCompressedSize = Value;
  UpdateZip64ExtraHeader();
}

void TAbZipItem::SetUncompressedSize(Int64 Value) {
  FUncompressedSize = Value;
  UpdateZip64ExtraHeader();
}

void TAbZipItem::SetRelativeOffset(Int64 Value) {
  FRelativeOffset = Value;
  UpdateZip64ExtraHeader();
}

void TAbZipItem::SetDiskNumberStart(Cardinal Value) {
  FDiskNumberStart = Value;
  UpdateZip64ExtraHeader();
}

void TAbZipItem::SetCompressionMethod(TAbZipCompressionMethod Value) {
  FItemInfo->SetCompressionMethodField(Word(Value));
  UpdateVersionNeededToExtract();
}

void TAbZipItem::SetGeneralPurposeBitFlag(Word Value) {
  // The flag carries the encryption bit, which may raise the needed version or lower it again.
  FItemInfo->SetGeneralPurposeBitFlag(Value);
  UpdateVersionNeededToExtract();
}

void TAbZipItem::SetHostOS(TAbZipHostOS Value) {
  FItemInfo->SetVersionMadeBy(Word((FItemInfo->VersionMadeBy() & 0xFF) | Value << 8));
}

// Builds a fresh local header from the directory header and the real sizes. The sizes and CRC must
// be final by now unless the caller means to write the header again or add a descriptor.
void TAbZipItem::SaveLFHToStream(TStream* Stream) {
  TOwned<TAbZipLocalFileHeader> LFH(New<TAbZipLocalFileHeader>());
  LFH->SetVersionNeededToExtract(FItemInfo->VersionNeededToExtract());
  LFH->SetGeneralPurposeBitFlag(FItemInfo->GeneralPurposeBitFlag());
  LFH->SetCompressionMethodField(FItemInfo->CompressionMethodField());
  LFH->SetLastModFileTime(FItemInfo->LastModFileTime());
  LFH->SetLastModFileDate(FItemInfo->LastModFileDate());
  LFH->SetCRC32(FItemInfo->CRC32());
  LFH->SetFileName(FItemInfo->FileName());
  TAbExtraField* Extra = LFH->ExtraField();
  // The local extra field is the base, but the Unicode path records come from the directory
  // header, where SetFileName maintains them, so both headers tell the same name.
  Extra->Assign(FLFHExtraField);
  Extra->CloneFrom(FItemInfo->ExtraField(), Ab_InfoZipUnicodePathSubfieldID);
  Extra->CloneFrom(FItemInfo->ExtraField(), Ab_XceedUnicodePathSubfieldID);
  if (FCompressedSize < Escape32 && FUncompressedSize < Escape32) {
    LFH->SetCompressedSize(Cardinal(FCompressedSize));
    LFH->SetUncompressedSize(Cardinal(FUncompressedSize));
    Extra->Delete(Ab_Zip64SubfieldID);
  } else {
    // Unlike in the directory, both sizes are escaped and recorded even if only one is large, so
    // the local record is always 16 bytes with the uncompressed size first.
    LFH->SetCompressedSize(Escape32);
    LFH->SetUncompressedSize(Escape32);
    Byte Rec[16];
    PutLE64(Rec, UInt64(FUncompressedSize));
    PutLE64(Rec + 8, UInt64(FCompressedSize));
    Extra->Put(Ab_Zip64SubfieldID, Rec, 16);
  }
  LFH->SetIsUTF8(FItemInfo->IsUTF8());
  LFH->SaveToStream(Stream);
}

// Nothing has to be worked out here, because the setters of sizes, offset and disk have already
// brought the header up to date through UpdateZip64ExtraHeader.
void TAbZipItem::SaveCDHToStream(TStream* Stream) { FItemInfo->SaveToStream(Stream); }

void TAbZipItem::SaveDDToStream(TStream* Stream) {
  TOwned<TAbZipDataDescriptor> DD(New<TAbZipDataDescriptor>());
  DD->FCRC32 = FItemInfo->CRC32();
  DD->FCompressedSize = FCompressedSize;
  DD->FUncompressedSize = FUncompressedSize;
  DD->SaveToStream(Stream);
}

// ---------------------------------------------------------------------------
// Recognition

Int64 FindCentralDirectoryTail(TStream* aStream) {
  constexpr Integer RecordSize = TAbZipEndOfCentralDirectoryRecord::Size;
  constexpr Integer StartBufSize = 512, MaxBufSize = 65536;
  const Int64 Saved = aStream->Position();
  const Int64 FileSize = aStream->Size();
  Byte Rec[RecordSize];
  // The usual archive has no comment, so its end record is exactly the last 22 bytes and one small
  // read settles it.
  if (FileSize >= RecordSize) {
    const Int64 Pos = aStream->Seek(-RecordSize, soEnd);
    if (aStream->Read(Rec, RecordSize) == RecordSize &&
        GetLE32(Rec) == Ab_ZipEndCentralDirectorySignature && GetLE16(Rec + 20) == 0) {
      aStream->Seek(Pos, soBeginning);
      return Pos;
    }
  }
  // Backwards in growing windows that overlap by a record's size. Every
  // candidate counts, highest first, and the comment it claims must fit in
  // the bytes that follow it.
  std::vector<Byte> Buffer(MaxBufSize);
  Integer BufSize = StartBufSize;
  Int64 Offset = -StartBufSize;
  for (bool Done = false; !Done;) {
    Int64 Pos = FileSize + Offset;
    if (Pos <= 0) {
      Pos = 0;
      Done = true;
    }
    aStream->Seek(Pos, soBeginning);
    // The first window covers the last 512 bytes. The next has 1024 and starts 1024 - 22 further
    // back, at 1514 from the end, so a record cut by the edge of one window lies whole in the
    // next. The size doubles up to 64 KiB until the start of the file is reached.
    const Integer Got = aStream->Read(Buffer.data(), Integer(std::min<Int64>(BufSize, FileSize - Pos)));
    if (Got < RecordSize) break;
    for (Integer I = Got - RecordSize; I >= 0; --I) {
      const Byte* P = Buffer.data() + I;
      if (GetLE32(P) != Ab_ZipEndCentralDirectorySignature) continue;
      // For a record at 1000 in a file of 1050 bytes, 28 bytes follow, so a claimed comment of up
      // to 28 is accepted. Fewer claimed bytes are fine too, which allows for data appended to the
      // archive.
      const Int64 After = FileSize - (Pos + I) - RecordSize;
      if (After >= GetLE16(P + 20)) {
        aStream->Seek(Pos + I, soBeginning);
        return Pos + I;
      }
    }
    BufSize = std::min(BufSize * 2, MaxBufSize);
    Offset = Offset - BufSize + RecordSize;
  }
  aStream->Seek(Saved, soBeginning);
  return -1;
}

TAbArchiveType VerifyZip(TStream* Strm) {
  // The position is restored at the end, so the checks can be run one after another on the same
  // stream.
  const Int64 Saved = Strm->Position();
  TAbArchiveType Result = atUnknown;
  try {
    Strm->Seek(0, soBeginning);
    Byte Sig[4];
    // Tested before the search for the end record, as the first volume of a set normally has none.
    if (Strm->Read(Sig, 4) == 4 && GetLE32(Sig) == Ab_ZipSpannedSetSignature) {
      Result = atSpannedZip;
    } else if (FindCentralDirectoryTail(Strm) >= 0) {
      Byte B[TAbZipEndOfCentralDirectoryRecord::Size];
      Strm->ReadBuffer(B, sizeof B);
      TAbZipEndOfCentralDirectoryRecord R;
      R.Load(B);
      if (R.Signature == Ab_ZipEndCentralDirectorySignature)
        Result = R.DiskNumber != 0 ? atSpannedZip : atZip;
    }
  } catch (const EStreamError&) {
    // A stream that cannot be read through counts as unrecognised, not as an error for the caller.
    Result = atUnknown;
  }
  Strm->Seek(Saved, soBeginning);
  return Result;
}

TAbArchiveType VerifySelfExtracting(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  TAbArchiveType Result = atUnknown;
  Strm->Seek(0, soBeginning);
  Byte Sig[4] = {};
  const Integer Got = Strm->Read(Sig, 4);
  // Only a result of atZip counts, so a program file whose end record names a later disk stays
  // atUnknown.
  if (IsExecutableStart(Sig, Got) && VerifyZip(Strm) == atZip) Result = atSelfExtZip;
  Strm->Seek(Saved, soBeginning);
  return Result;
}

// ---------------------------------------------------------------------------
// TAbZipArchive

void TAbZipArchive::CreateFromStream(TStream* aStream, const String& aArchiveName) {
  inherited::CreateFromStream(aStream, aArchiveName);
  FCompressionMethodToUse = smBestMethod;
  FDeflationOption = doNormal;
  FInfo = New<TAbZipDirectoryFileFooter>();
  FIsExecutable = false;
  FPasswordRetries = AbDefPasswordRetries;
  // The highest value stands for not yet known, so that the first smaller offset found in
  // LoadArchive replaces it.
  FStubSize = 0xFFFFFFFF;
  FStoreOptions += soStripDrive;
  FTempDir.clear();
  FSpanningThreshold = 0;
}

void TAbZipArchive::Destroy() {
  // First of all, since the workers use the item list and file handle of this archive. The
  // buffered reader goes next, before the base class deals with the stream beneath it.
  StopPrefetcher();
  FreeAndNil(FReadStream);
  FreeAndNil(FInfo);
  inherited::Destroy();
}

void TAbZipArchive::SetZipfileComment(const String& Value) {
  FInfo->FZipfileComment = Value;
  FIsDirty = true;
}

TAbArchiveItem* TAbZipArchive::CreateItem(const String& FileName) {
  // Held by an owner until the end, so the item is freed if expanding or fixing the name raises.
  TOwned<TAbZipItem> Item(New<TAbZipItem>());
  Item->SetCompressionMethod(cmDeflated);
  Item->SetGeneralPurposeBitFlag(0);
  Item->SetCompressedSize(0);
  Item->SetCRC32(0);
  // The path on disk is made absolute, while the stored name goes through FixName; the two differ
  // on purpose.
  Item->SetDiskFileName(ExpandFileName(FileName));
  Item->SetFileName(FixName(FileName));
  Item->SetRelativeOffset(0);
  return Item.release();
}

void TAbZipArchive::ExtractItemAt(Integer Index, const String& UseName) {
  // Extraction is supplied from outside through this member. Without it the call raises instead of
  // silently doing nothing.
  if (!ExtractHelper) throw EAbZipNoExtraction();
  ExtractHelper(this, Items(Index), UseName);
}

void TAbZipArchive::ExtractItemToStreamAt(Integer Index, TStream* aStream) {
  if (!ExtractToStreamHelper) throw EAbZipNoExtraction();
  ExtractToStreamHelper(this, Items(Index), aStream);
}

void TAbZipArchive::TestItemAt(Integer Index) {
  if (!TestHelper) throw EAbZipNoExtraction();
  TestHelper(this, Items(Index));
}

void TAbZipArchive::BeginExtractRun(const std::function<bool(TAbArchiveItem*)>& Wanted) {
  StopPrefetcher();
  // Reset after the stop, not before it: StopPrefetcher adds the count of the previous run to this
  // member.
  FPrefetchedEntries = 0;
  // Workers open the file again by its name and read it beside the
  // archive's own handle.
  auto* File = dynamic_cast<THandleStream*>(FStream);
  // A spanned set, a stream supplied by the caller, one without a file handle or an archive
  // without a name cannot be reopened that way. The run then goes on without a prefetcher.
  if (FSpanned || !FOwnsStream || !File || FArchiveName.empty()) return;
  FPrefetcher = new TAbUnzipPrefetcher(FItemList, Wanted, FArchiveName, File->Handle());
}

void TAbZipArchive::EndExtractRun() { StopPrefetcher(); }

void TAbZipArchive::StopPrefetcher() {
  // Harmless when none is running, so each operation that changes the list or the stream can call
  // it first.
  if (!FPrefetcher) return;
  // Read before the delete, as the count lives in the prefetcher.
  FPrefetchedEntries += FPrefetcher->Served();
  delete FPrefetcher;  // joins its workers
  FPrefetcher = nullptr;
}

void TAbZipArchive::SaveArchive() {
  // Saving moves the entries and may replace the file.
  StopPrefetcher();
  // It buffers bytes of the stream that saving is about to replace.
  FreeAndNil(FReadStream);
  // Writing moves the entries (or puts them back when it fails): their
  // ranges are taken anew either way.
  try {
    AbZipSaveArchive(this);
  } catch (...) {
    MarkOverlappingEntries(FItemList, FSpanned ? -1 : FInfo->FDirectoryOffset);
    throw;
  }
  MarkOverlappingEntries(FItemList, FSpanned ? -1 : FInfo->FDirectoryOffset);
}

TAbBufferedReadStream* TAbZipArchive::ReadStream() {
  // Callers must be ready for null: LoadArchive reads a spanned set straight from FStream.
  if (FSpanned || !FStream) return nullptr;
  // The stream can be exchanged during the life of the archive, so a reader built on another one
  // is discarded instead of returning bytes of the old file.
  if (!FReadStream || FReadStream->Base() != FStream) {
    FreeAndNil(FReadStream);
    FReadStream = New<TAbBufferedReadStream>(FStream);
  }
  return FReadStream;
}

String TAbZipArchive::FixName(const String& Value) {
  // Set again on each call, before the inherited method runs, so that a drive is stripped even if
  // the options were changed after creation.
  FStoreOptions += soStripDrive;
  String Result = inherited::FixName(Value);
  AbFixName(Result);
  return Result;
}

void TAbZipArchive::DoRequestLastDisk(bool& Abort) {
  Abort = false;
  if (OnRequestLastDisk)
    OnRequestLastDisk(this, Abort);
  else
    Abort = !AbZipDiskPrompt(LoadResString(AbLastDiskRequestS));
}

void TAbZipArchive::DoRequestNthDisk(TObject* Sender, Byte DiskNumber, bool& Abort) {
  Abort = false;
  if (OnRequestNthDisk)
    OnRequestNthDisk(Sender, DiskNumber, Abort);
  else
    Abort = !AbZipDiskPrompt(Format(LoadResString(AbDiskNumRequestS), {Integer(DiskNumber)}));
}

void TAbZipArchive::DoRequestBlankDisk(TObject* Sender, bool& Abort) {
  Abort = false;
  // A request for a blank disk means that a set is being written, so the archive is treated as
  // spanned from here on, and ReadStream returns null.
  FSpanned = true;
  if (OnRequestBlankDisk)
    OnRequestBlankDisk(Sender, Abort);
  else
    Abort = !AbZipDiskPrompt(LoadResString(AbBlankDiskS));
}

void TAbZipArchive::DoRequestImage(TObject* Sender, Integer ImageNumber, String& ImageName,
                                   bool& Abort) {
  // Without a handler the name and the abort flag keep the values the caller gave them.
  if (OnRequestImage) OnRequestImage(Sender, ImageNumber, ImageName, Abort);
}

void TAbZipArchive::LoadArchive() {
  StopPrefetcher();
  FreeAndNil(FReadStream);
  // An empty stream is a new archive: there is nothing to read and the list stays as it is.
  if (FStream->Size() == 0) return;
  FStream->Seek(0, soBeginning);
  Byte Sig[4] = {};
  const Integer SigBytes = FStream->Read(Sig, 4);
  FIsExecutable = IsExecutableStart(Sig, SigBytes);

  Int64 Tail = FindCentralDirectoryTail(FStream);
  // The spanned signature without an end record suggests that the first disk of a set is in the
  // drive. Only a file this archive opened itself, on a removable drive, can be closed and
  // reopened from another disk.
  if (Tail == -1 && SigBytes == 4 && GetLE32(Sig) == Ab_ZipSpannedSetSignature && FOwnsStream &&
      AbDriveIsRemovable(FArchiveName)) {
    while (Tail == -1) {
      // Closed before the request, so that the disk can be changed while no file on it is open.
      FreeAndNil(FStream);
      bool Abort = false;
      DoRequestLastDisk(Abort);
      if (Abort) {
        FStatus = asInvalid;
        throw EAbUserAbort();
      }
      FStream = New<TFileStream>(FArchiveName, FMode);
      Tail = FindCentralDirectoryTail(FStream);
    }
  }
  if (Tail == -1) {
    FStatus = asInvalid;
    throw EAbZipInvalid();
  }
  FStream->Seek(Tail, soBeginning);
  FInfo->LoadFromStream(FStream);

  TAbZip64EndOfCentralDirectoryLocator Locator;
  if (FInfo->IsZip64()) {
    // The locator sits right before the end record; a few writers leave a
    // gap, so the last 64 KiB before it are searched too, in one read.
    constexpr Integer LocatorSize = TAbZip64EndOfCentralDirectoryLocator::Size;
    // With the end record closer than 64 KiB to the start, the window begins at 0. The scan below
    // runs from the high end down, so the locator nearest the end record wins.
    const Int64 WindowStart = std::max<Int64>(0, Tail - 65536);
    std::vector<Byte> Window(size_t(Tail - WindowStart));
    FStream->Seek(WindowStart, soBeginning);
    FStream->ReadBuffer(Window.data(), Integer(Window.size()));
    Int64 Found = -1;
    for (Int64 I = Int64(Window.size()) - LocatorSize; I >= 0 && Found < 0; --I)
      if (GetLE32(Window.data() + I) == Ab_Zip64EndCentralDirectoryLocatorSignature) Found = I;
    if (Found < 0) throw EAbZipInvalid();
    Locator.Load(Window.data() + Found);
    // Taken from the locator because the 16-bit disk number may be an escape, and FSpanned below
    // depends on it. A total of 3 gives last disk 2; a total of 0 is treated as 1 and gives disk
    // 0.
    FInfo->FDiskNumber = std::max<Cardinal>(Locator.TotalDisks, 1) - 1;
  }
  FSpanned = FInfo->FDiskNumber != 0;

  if (FSpanned) {
    if (!FOwnsStream) throw EAbZipBadSpanStream();
    TStream* Last = FStream;
    // Cleared before the call, so this archive does not hold the same stream while the span reader
    // is being opened on it.
    FStream = nullptr;
    TAbSpanReadStream* Span = AbOpenSpanReadStream(this, Last, Integer(FInfo->FDiskNumber));
    FStream = Span;
    if (FInfo->IsZip64()) {
      // In a set the offsets count from the start of a volume, so each seek names the volume too.
      // The zip64 record has to be read first, as the start disk and directory offset used next
      // may still be escapes.
      Span->SeekImage(Integer(Locator.Zip64EndCentralDirDisk), Int64(Locator.RelativeOffset));
      FInfo->LoadZip64FromStream(FStream);
    }
    Span->SeekImage(Integer(FInfo->FStartDiskNumber), FInfo->FDirectoryOffset);
  } else {
    if (FInfo->IsZip64()) {
      // Compared unsigned and before the cast, so an offset above the signed range is refused as
      // well.
      if (Locator.RelativeOffset > UInt64(Tail)) throw EAbZipInvalid();
      FStream->Seek(Int64(Locator.RelativeOffset), soBeginning);
      FInfo->LoadZip64FromStream(FStream);
    }
    // The directory must lie before its end record and hold its entries.
    constexpr Int64 MinHeader = 46;
    // With the end record at 1000 and the directory at 900, at most 100 / 46 = 2 entries are
    // possible. This stops an invented count before the loop below runs on it, and dividing avoids
    // the overflow that multiplying the count could cause.
    if (FInfo->FDirectoryOffset < 0 || FInfo->FDirectoryOffset > Tail || FInfo->FTotalEntries < 0 ||
        FInfo->FTotalEntries > (Tail - FInfo->FDirectoryOffset) / MinHeader) {
      FStatus = asInvalid;
      throw EAbZipInvalid();
    }
    FStream->Seek(FInfo->FDirectoryOffset, soBeginning);
  }

  FStubSize = 0xFFFFFFFF;
  const Int64 Total = FInfo->FTotalEntries;
  TStream* Directory = FSpanned ? FStream : static_cast<TStream*>(ReadStream());
  while (Count() < Total) {
    // The owner frees the item if its header cannot be read; only a complete item is released to
    // the list.
    TOwned<TAbZipItem> Owned(New<TAbZipItem>());
    Owned->LoadFromStream(Directory);
    TAbZipItem* Item = Owned.get();
    Item->SetAction(aaNone);
    FItemList->Add(Owned.release());
    // In a program file the stub is what precedes the first entry, so the smallest offset on disk
    // 0 is its size. The directory need not be in file order: offsets 80000 and 52000 give 52000.
    if (FIsExecutable && Item->DiskNumberStart() == 0 && Item->RelativeOffset() < FStubSize)
      FStubSize = Cardinal(Item->RelativeOffset());
    bool Abort = false;
    // Total is above zero inside the loop, so the division is valid, and the product is formed in
    // 64 bits to keep large counts from overflowing.
    DoArchiveProgress(Byte(Int64(Count()) * 100 / Total), Abort);
    if (Abort) {
      FStatus = asInvalid;
      throw EAbUserAbort();
    }
  }
  MarkOverlappingEntries(FItemList, FSpanned ? -1 : FInfo->FDirectoryOffset);
  // All items are loaded by now, so a request to abort at 100 percent has no effect.
  bool Ignored = false;
  DoArchiveProgress(100, Ignored);
  FIsDirty = false;
}
