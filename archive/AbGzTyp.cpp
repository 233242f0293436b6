#include "AbGzTyp.h"

#include <cmath>
#include <cstring>

#include "AbBitBkt.h"
#include "AbCharset.h"
#include "AbDfDec.h"
#include "AbDfEnc.h"
#include "AbExcept.h"
#include "AbOs.h"

namespace {

// A field up to its NUL, read in blocks and summed into Crc with its NUL;
// the stream is left after the NUL. Field holds it when it is Keep bytes or
// fewer; a longer one is read through, never held whole: false, and Field
// empty.
bool ReadZeroTerminated(TStream* S, Cardinal& Crc, Integer Keep, RawByteString& Field) {
  Field.clear();
  bool Held = true;
#ifdef NV_SMALL_BUFFERS
  char Buf[13];
#else
  char Buf[1023];
#endif
  while (true) {
    const Integer Got = S->Read(Buf, sizeof Buf);
    if (Got <= 0) throw EReadError(SReadError);
    const void* Nul = std::memchr(Buf, 0, size_t(Got));
    const Integer Text = Nul ? Integer(static_cast<const char*>(Nul) - Buf) : Got;
    const Integer Used = Nul ? Text + 1 : Got;
    AbUpdateCRC(Crc, Buf, Used);
    if (Held && Int64(Field.size()) + Text > Keep) {
      Held = false;
      RawByteString().swap(Field);
    }
    if (Held) Field.append(Buf, size_t(Text));
    if (Nul) {
      S->Seek(Int64(Used) - Got, soCurrent);
      return Held;
    }
  }
}

bool ReadHeaderAt(TStream* S, TAbGzHeader& H) {
  return S->Read(&H, sizeof H) == Integer(sizeof H) && VerifyHeader(H);
}

// Whether bytes after a member, at the stream's position, start another:
// members made by concatenation follow one another, and a file cut inside
// the next one's magic ends on its first byte. Anything else after the last
// member (zero padding, other data) is not data. The position is kept.
bool MemberFollows(TStream* S, Int64 Size) {
  const Int64 Next = S->Position();
  if (Next >= Size) return false;
  Byte Magic[2];
  const bool Lone = Size - Next == 1;
  S->ReadBuffer(Magic, Lone ? 1 : 2);
  S->SetPosition(Next);
  return Magic[0] == AB_GZ_HDR_ID1 && (Lone || Magic[1] == AB_GZ_HDR_ID2);
}

}  // namespace

bool VerifyHeader(const TAbGzHeader& Header) {
  return Header.ID1 == AB_GZ_HDR_ID1 && Header.ID2 == AB_GZ_HDR_ID2 && Header.CompMethod == 8;
}

TAbArchiveType VerifyGZip(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  TAbArchiveType Result = atUnknown;
  try {
    Strm->SetPosition(0);
    TAbGzHeader H;
    Strm->ReadBuffer(&H, sizeof H);
    if (VerifyHeader(H)) {
      Strm->SetPosition(0);
      // Damaged content, or a header that fails its own checks, is still a
      // gzip file's: the damage is its item's failure, not the file's. Only
      // a sound header's data is looked into for a tar.
      Result = atGzip;
      TOwned<TAbGzipItem> Item(New<TAbGzipItem>());
      bool Sound = true;
      try {
        Item->LoadGzHeaderFromStream(Strm);
      } catch (const EAbGzipInvalid&) {
        Sound = false;
      }
      const Int64 Data = Strm->Position();
      try {
        const bool Tar = Sound && AbHoldsTar(512, [&](TMemoryStream* Dest, Int64 Limit) {
          Strm->SetPosition(Data);
          Dest->SetCapacity(Limit + 512);
          TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
          Helper->SetPartialSize(Limit);
          Inflate(Strm, Dest, Helper.get());
        });
        if (Tar) Result = atGzippedTar;
      } catch (const EAbInflateError&) {
      }
    }
  } catch (const EReadError&) {
    Result = atUnknown;
  } catch (...) {
    // Errors that pass still leave the stream where it was.
    Strm->SetPosition(Saved);
    throw;
  }
  Strm->SetPosition(Saved);
  return Result;
}

// ---------------------------------------------------------------------------
// TAbGzipExtraField

void TAbGzipExtraField::Create(TAbGzHeader* aHeader) {
  inherited::Create();
  FGZHeader = aHeader;
}

void TAbGzipExtraField::Changed() {
  if (Buffer().empty())
    FGZHeader->Flags &= Byte(~AB_GZ_FLAG_FEXTRA);
  else
    FGZHeader->Flags |= AB_GZ_FLAG_FEXTRA;
}

// ---------------------------------------------------------------------------
// TAbGzipItem

void TAbGzipItem::AssignDescription(const TAbGzipItem& Source) {
  inherited::AssignDescription(Source);
  FRawFileName = Source.FRawFileName;
  FRawComment = Source.FRawComment;
  FExtraField->Assign(Source.FExtraField);  // before the header: it sets the header's flag
  FGZHeader = Source.FGZHeader;
  FFileComment = Source.FFileComment;
  FNameTooLong = Source.FNameTooLong;
  FCommentDropped = Source.FCommentDropped;
}

void TAbGzipItem::Create() {
  inherited::Create();
  FGZHeader.ID1 = AB_GZ_HDR_ID1;
  FGZHeader.ID2 = AB_GZ_HDR_ID2;
  FGZHeader.CompMethod = 8;
  FGZHeader.XtraFlags = 2;
  FGZHeader.OS = 0;
  FExtraField = New<TAbGzipExtraField>(&FGZHeader);
}

void TAbGzipItem::Destroy() {
  FreeAndNil(FExtraField);
  inherited::Destroy();
}

void TAbGzipItem::LoadGzHeaderFromStream(TStream* AStream) {
  TAbGzHeader H;
  AStream->ReadBuffer(&H, sizeof H);
  if (!VerifyHeader(H)) return;
  // Nothing of a header that fails is taken: the fields are read aside.
  auto Refuse = [this] {
    FRawFileName.clear();
    FFileName = FDiskFileName = u"unknown";
    FFileComment.clear();
    FRawComment.clear();
    FNameTooLong = FCommentDropped = false;
    throw EAbGzipInvalid();
  };
  // Whatever a reserved flag adds, the rest cannot be read with confidence.
  if (H.Flags & AB_GZ_RESERVED_FLAGS) Refuse();
  Cardinal Crc = 0xFFFFFFFFu;
  AbUpdateCRC(Crc, &H, sizeof H);
  TBytes Extra;
  if (H.Flags & AB_GZ_FLAG_FEXTRA) {
    Word Len;
    AStream->ReadBuffer(&Len, 2);
    Extra.resize(Len);
    if (Len) AStream->ReadBuffer(Extra.data(), Len);
    AbUpdateCRC(Crc, &Len, 2);
    AbUpdateCRC(Crc, Extra.data(), Len);
  }
  RawByteString Name, Comment;
  const bool NameHeld = !(H.Flags & AB_GZ_FLAG_FNAME) || ReadZeroTerminated(AStream, Crc, AB_GZ_MAX_NAME, Name);
  const bool CommentHeld =
      !(H.Flags & AB_GZ_FLAG_FCOMMENT) || ReadZeroTerminated(AStream, Crc, AB_GZ_MAX_COMMENT, Comment);
  // Flag bit 1: the low half of the CRC-32 of every header byte before it,
  // after the optional fields, where gzip writers put it.
  if (H.Flags & AB_GZ_FLAG_FCONTINUATION) {
    Word Stored;
    AStream->ReadBuffer(&Stored, 2);
    if (Stored != Word(~Crc)) Refuse();
  }
  FGZHeader = H;
  FExtraField->SetBuffer(Extra);
  FGZHeader.Flags = H.Flags;  // the extra field's change must not decide it
  FNameTooLong = !NameHeld;
  FCommentDropped = !CommentHeld;
  if ((H.Flags & AB_GZ_FLAG_FNAME) && NameHeld) {
    FRawFileName = Name;
    FFileName = AbRawBytesToString(FRawFileName);
  } else {
    FRawFileName.clear();
    FFileName = u"unknown";
  }
  FRawComment = (H.Flags & AB_GZ_FLAG_FCOMMENT) ? Comment : RawByteString();
  FFileComment = AbOsDecode(FRawComment, 0);
  FCompressedSize = AStream->Size() - AStream->Position() - 8;
  String Disk = FFileName;
  AbUnfixName(Disk);
  FDiskFileName = Disk;
  FAction = aaNone;
  FTagged = false;
}

void TAbGzipItem::SaveGzHeaderToStream(TStream* AStream) {
  FGZHeader.ID1 = AB_GZ_HDR_ID1;
  FGZHeader.ID2 = AB_GZ_HDR_ID2;
  FGZHeader.CompMethod = 8;
  FGZHeader.Flags &= Byte(~AB_GZ_UNSUPPORTED_FLAGS);
  AStream->WriteBuffer(&FGZHeader, sizeof FGZHeader);
  if (FGZHeader.Flags & AB_GZ_FLAG_FEXTRA) {
    const TBytes& Extra = FExtraField->Buffer();
    const Word Len = Word(Extra.size());
    AStream->WriteBuffer(&Len, 2);
    if (Len) AStream->WriteBuffer(Extra.data(), Len);
  }
  if (FGZHeader.Flags & AB_GZ_FLAG_FNAME) AStream->WriteBuffer(FRawFileName.c_str(), Integer(FRawFileName.size()) + 1);
  if (FGZHeader.Flags & AB_GZ_FLAG_FCOMMENT) AStream->WriteBuffer(FRawComment.c_str(), Integer(FRawComment.size()) + 1);
}

void TAbGzipItem::SetFileName(const String& Value) {
  FFileName = Value;
  FRawFileName = AbEncodeStoredName(Value);
  FNameTooLong = false;
  if (Value.empty())
    FGZHeader.Flags &= Byte(~AB_GZ_FLAG_FNAME);
  else
    FGZHeader.Flags |= AB_GZ_FLAG_FNAME;
}

void TAbGzipItem::SetFileComment(const String& Value) {
  FFileComment = Value;
  bool UsedDefault;
  FRawComment = AbOsEncode(Value, 0, true, UsedDefault);
  FCommentDropped = false;
  if (Value.empty())
    FGZHeader.Flags &= Byte(~AB_GZ_FLAG_FCOMMENT);
  else
    FGZHeader.Flags |= AB_GZ_FLAG_FCOMMENT;
}

void TAbGzipItem::SetIsText(bool Value) {
  if (Value)
    FGZHeader.Flags |= AB_GZ_FLAG_FTEXT;
  else
    FGZHeader.Flags &= Byte(~AB_GZ_FLAG_FTEXT);
}

TAbGzFileSystem TAbGzipItem::FileSystem() const {
  if (FGZHeader.OS <= 18) return TAbGzFileSystem(FGZHeader.OS);
  return FGZHeader.OS == 255 ? osUnknown : osUndefined;
}

void TAbGzipItem::SetFileSystem(TAbGzFileSystem Value) {
  if (Value <= osTHEOS)
    FGZHeader.OS = Byte(Value);
  else if (Value == osUnknown)
    FGZHeader.OS = 255;
}

TDateTime TAbGzipItem::GetLastModTimeAsDateTime() const { return AbUnixTimeToLocalDateTime(FGZHeader.ModTime); }

void TAbGzipItem::SetLastModTimeAsDateTime(TDateTime Value) {
  FGZHeader.ModTime = LongWord(std::max<Int64>(AbLocalDateTimeToUnixTime(Value), 0));
}

Word TAbGzipItem::GetLastModFileDate() const {
  return Word(AbDateTimeToDosFileDate(GetLastModTimeAsDateTime()) >> 16);
}

Word TAbGzipItem::GetLastModFileTime() const { return Word(AbDateTimeToDosFileDate(GetLastModTimeAsDateTime())); }

void TAbGzipItem::SetLastModFileDate(Word Value) {
  const TDateTime Old = GetLastModTimeAsDateTime();
  SetLastModTimeAsDateTime(std::floor(AbDosFileDateToDateTime(Value, 0)) + (Old - std::floor(Old)));
}

void TAbGzipItem::SetLastModFileTime(Word Value) {
  const TDateTime Old = GetLastModTimeAsDateTime();
  const TDateTime Time = AbDosFileDateToDateTime(0x21, Value);
  SetLastModTimeAsDateTime(std::floor(Old) + (Time - std::floor(Time)));
}

// ---------------------------------------------------------------------------
// TAbGzipStreamHelper

void TAbGzipStreamHelper::Create(TStream* AStream) {
  inherited::Create(AStream);
  FItem = New<TAbGzipItem>();
}

void TAbGzipStreamHelper::Destroy() {
  FreeAndNil(FItem);
  inherited::Destroy();
}

bool TAbGzipStreamHelper::FindFirstItem() {
  FStream->SetPosition(0);
  TAbGzHeader H;
  const bool Found = ReadHeaderAt(FStream, H);
  if (Found) {
    FStream->SetPosition(0);
    FItem->LoadGzHeaderFromStream(FStream);
  }
  FStream->SetPosition(0);
  return Found;
}

bool TAbGzipStreamHelper::SeekItem(Integer Index) { return Index == 0 && FindFirstItem(); }

void TAbGzipStreamHelper::ReadHeader() { FItem->LoadGzHeaderFromStream(FStream); }

void TAbGzipStreamHelper::ReadTail() { FStream->ReadBuffer(&FTail, sizeof FTail); }

void TAbGzipStreamHelper::SeekToItemData() {
  FStream->SetPosition(0);
  ReadHeader();
}

void TAbGzipStreamHelper::ExtractItemData(TStream* AStream) {
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  if (dynamic_cast<TAbBitBucketStream*>(AStream)) Helper->SetOptions(Helper->Options() | dfc_TestOnly);
  FItem->SetCRC32(Cardinal(Inflate(FStream, AStream, Helper.get())));
  FItem->SetUncompressedSize(Helper->NormalSize());
}

void TAbGzipStreamHelper::WriteArchiveHeader() { FItem->SaveGzHeaderToStream(FStream); }

void TAbGzipStreamHelper::WriteArchiveItem(TStream* AStream) {
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  FItem->SetCRC32(Cardinal(Deflate(AStream, FStream, Helper.get())));
  FItem->SetUncompressedSize(AStream->Size());
}

void TAbGzipStreamHelper::WriteArchiveTail() {
  const TAbGzTailRec Tail = {LongInt(FItem->CRC32()), LongInt(LongWord(FItem->UncompressedSize()))};
  FStream->WriteBuffer(&Tail, sizeof Tail);
}

// ---------------------------------------------------------------------------
// TAbGzipArchive


String TAbGzipArchive::FixName(const String& Value) {
  if (InTarView()) return inherited::FixName(Value);
  FStoreOptions.Include(soStripDrive);
  FStoreOptions.Include(soStripPath);
  String Name = Value;
  AbUnfixName(Name);
  return ExtractFileName(Name);
}

void TAbGzipArchive::DecompressTo(TStream* aStream) {
  FCompressedStream->SetPosition(0);
  TOwned<TAbGzipStreamHelper> Helper(New<TAbGzipStreamHelper>(FCompressedStream));
  const Int64 Size = FCompressedStream->Size();
  try {
    do {
      // A member is whole: a header cut short or of another method fails
      // the file like damage in its data does.
      const Int64 Start = FCompressedStream->Position();
      TAbGzHeader H;
      FCompressedStream->ReadBuffer(&H, sizeof H);
      if (!VerifyHeader(H)) throw EAbGzipInvalid();
      FCompressedStream->SetPosition(Start);
      Helper->ReadHeader();
      Helper->ExtractItemData(aStream);
      Helper->ReadTail();
      // Every member's trailer vouches for its data.
      if (LongWord(Helper->Tail().CRC32) != Helper->Item()->CRC32()) throw EAbGzipBadCRC();
      if (LongWord(Helper->Tail().ISize) != LongWord(Helper->Item()->UncompressedSize())) throw EAbGzipBadFileSize();
    } while (MemberFollows(FCompressedStream, Size));
  } catch (const EReadError&) {
    // Cut short, or damaged: the file's own fault, named as such; a failure
    // to write passes as it is.
    throw EAbGzipInvalid();
  } catch (const EAbInflateError&) {
    throw EAbGzipInvalid();
  }
}

void TAbGzipArchive::LoadArchive() {
  SwapToCompressed();
  FItemList->Clear();
  TAbGzHeader H;
  TStream* GZ = FCompressedStream;
  if (GZ->Size() > 0 && (GZ->SetPosition(0), ReadHeaderAt(GZ, H))) {
    TOwned<TAbGzipItem> Item(New<TAbGzipItem>());
    GZ->SetPosition(0);
    TAbGzTailRec Tail;
    try {
      try {
        Item->LoadGzHeaderFromStream(GZ);
      } catch (const EAbGzipInvalid&) {
        // Listed unnamed; extracting or testing it names the damage.
      }
      GZ->Seek(-Int64(sizeof Tail), soEnd);
      GZ->ReadBuffer(&Tail, sizeof Tail);
    } catch (const EReadError&) {
      // The header's own fields cut short.
      throw EAbGzipInvalid();
    }
    Item->SetCRC32(Cardinal(Tail.CRC32));
    Item->SetUncompressedSize(LongWord(Tail.ISize));
    Item->SetAction(aaNone);
    FItemList->Add(Item.release());
    if (TarMode()) LoadTarView();
  }
  bool Abort = false;
  DoArchiveProgress(100, Abort);
  FIsDirty = false;
}

void TAbGzipArchive::CheckExtractable(Integer Index) {
  if (!TarMode()) {
    // The first member's header: its name is the file's.
    SwapToCompressed();
    FCompressedStream->SetPosition(0);
    TOwned<TAbGzipItem> Probe(New<TAbGzipItem>());
    try {
      Probe->LoadGzHeaderFromStream(FCompressedStream);
    } catch (const EReadError&) {
      throw EAbGzipInvalid();
    }
    if (Probe->NameTooLong()) throw EAbTarBadFileName();
  }
  inherited::CheckExtractable(Index);
}

void TAbGzipArchive::ExtractCompressedItemAt(Integer, const String& UseName) { ExtractToNewFile(0, UseName, true); }

void TAbGzipArchive::TestCompressedItemAt(Integer) {
  const TAbArchiveType Type = VerifyGZip(FCompressedStream);
  if (Type != atGzip && Type != atGzippedTar) throw EAbGzipInvalid();
  const Int64 Saved = FCompressedStream->Position();
  TFinally Restore([this, Saved] { FCompressedStream->SetPosition(Saved); });
  TOwned<TAbBitBucketStream> Bucket(New<TAbBitBucketStream>(1024));
  DecompressTo(Bucket.get());
}

TAbArchiveItem* TAbGzipArchive::CreateCompressedItem(const String& FileSpec) {
  TOwned<TAbGzipItem> Item(New<TAbGzipItem>());
  Item->SetCompressedSize(0);
  Item->SetCRC32(0);
  Item->SetDiskFileName(ExpandFileName(FileSpec));
  Item->SetFileName(FixName(FileSpec));
  return Item.release();
}

// The helper writes the header and tail of the item it is given.
void TAbGzipArchive::WriteMember(TStream* Image, TAbGzipStreamHelper* Out, TAbGzipItem* Item, TStream* Source) {
  TAbGzipItem* Own = Out->Item();
  Item->SaveGzHeaderToStream(Image);
  Source->SetPosition(0);
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Item->SetCRC32(Cardinal(Deflate(Source, Image, Helper.get())));
  Item->SetUncompressedSize(Helper->NormalSize());
  Own->SetCRC32(Item->CRC32());
  Own->SetUncompressedSize(Item->UncompressedSize());
  Out->WriteArchiveTail();
}

void TAbGzipArchive::SaveArchive() {
  if (TarMode())
    SaveTarView();
  else
    SaveMembers();
  CompressedListSaved();
}

void TAbGzipArchive::CompressTarImage(TStream* TarImage) {
  TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
  Image->SetSwapFileDirectory(FTempDir);
  TOwned<TAbGzipStreamHelper> Out(New<TAbGzipStreamHelper>(Image.get()));
  if (FCompressedItems->Count() == 0) FCompressedItems->Add(New<TAbGzipItem>());
  auto* Item = static_cast<TAbGzipItem*>(FCompressedItems->Get(0));
  Item->SetAction(aaNone);
  Item->SetLastModTimeAsDateTime(Now());
  WriteMember(Image.get(), Out.get(), Item, TarImage);
  ReplaceCompressedContent(Image.get());
}

void TAbGzipArchive::SaveMembers() {
  // A header field read through and not kept cannot be written again:
  // not with the old data, nor with new data in its place.
  for (Integer I = 0; I < FItemList->Count(); ++I) {
    const auto* Item = static_cast<const TAbGzipItem*>(FItemList->Get(I));
    if (Item->Action() != aaDelete && Item->Action() != aaFailed && !Item->FieldsHeld()) throw EAbTarBadOp();
  }
  TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
  Image->SetSwapFileDirectory(FTempDir);
  TOwned<TAbGzipStreamHelper> Out(New<TAbGzipStreamHelper>(Image.get()));
  // A save that fails leaves the items as they were.
  TAbItemsBeforeSave<TAbGzipItem> Before(FItemList);
  try {
    bool OldCopied = false;
    for (Integer I = 0; I < FItemList->Count(); ++I) {
      auto* Item = static_cast<TAbGzipItem*>(FItemList->Get(I));
      FCurrentItem = Item;
      switch (Item->Action()) {
        case aaNone:
        case aaMove: {
          // The old file after its first header: the member's data and
          // trailer, and any members that follow (written once).
          if (OldCopied) break;
          OldCopied = true;
          TOwned<TAbGzipItem> Old(New<TAbGzipItem>());
          FCompressedStream->SetPosition(0);
          Old->LoadGzHeaderFromStream(FCompressedStream);
          Item->SaveGzHeaderToStream(Image.get());
          Image->CopyFrom(FCompressedStream, FCompressedStream->Size() - FCompressedStream->Position());
          break;
        }
        case aaAdd:
        case aaFreshen:
        case aaReplace:
        case aaStreamAdd: {
          const Int64 Start = Image->Position();
          try {
            if (Item->Action() == aaStreamAdd) {
              WriteMember(Image.get(), Out.get(), Item, FInStream);
            } else {
              TAbDirSwitch Switch(FBaseDirectory);
              Item->SetLastModTimeAsDateTime(AbGetFileTime(Item->DiskFileName()));
              TOwned<TFileStream> File(New<TFileStream>(Item->DiskFileName(), Word(fmOpenRead | fmShareDenyWrite)));
              WriteMember(Image.get(), Out.get(), Item, File.get());
            }
          } catch (const Exception& E) {
            if (AbSaveWriteFailed(E, Image.get())) throw;
            DropFailedAdd(Item, Image.get(), Start);
          }
          break;
        }
        default:
          break;
      }
    }
    FCurrentItem = nullptr;
    ReplaceCompressedContent(Image.get());
  } catch (...) {
    FCurrentItem = nullptr;
    Before.Restore();
    throw;
  }
}
