#include "AbUnzPrc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "AbBitBkt.h"
#include "AbDfBase.h"
#include "AbDfCryS.h"
#include "AbDfDec.h"
#include "AbOs.h"
#include "AbSpanSt.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrcCodecs.h"
#include "AbUnzPrefetch.h"
#include "ByteOrder.h"

namespace {

void DoStored(TAbZipArchive*, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  OutStream->CopyFrom(InStream, Item->UncompressedSize());
}

// Every method is named here, so that the decoders come with the extraction.
const std::array<TAbUnzipMethodProc, 128>& Methods() {
  static const std::array<TAbUnzipMethodProc, 128> Table = [] {
    std::array<TAbUnzipMethodProc, 128> T{};
    T[cmStored] = &DoStored;
    T[cmDeflated] = &DoInflate;
    T[cmEnhancedDeflated] = &DoInflate;
    for (Integer Method = cmShrunk; Method <= cmImploded; ++Method) T[size_t(Method)] = &DoLegacyUnzip;
    T[cmBzip2] = &DoExtractBzip2;
    T[cmLZMA] = &DoExtractLzma;
    T[cmWavPack] = &DoExtractWavPack;
    T[cmPPMd] = &DoExtractPPMd;
    return T;
  }();
  return Table;
}

Integer MethodOf(TAbZipItem* Item) { return Item->ItemInfo()->CompressionMethodField() & 0x7F; }

Cardinal DosDateTimeOf(TAbZipItem* Item) { return Cardinal(Item->LastModFileDate()) << 16 | Item->LastModFileTime(); }

// The extracted file, written in blocks of at least OutputBlock bytes and
// closed with the stream. Flush writes what is left; a file freed without
// it loses its tail, which only the failure path does (the file is removed).
class TAbUnzipFileStream : public THandleStream {
  NV_CLASS(TAbUnzipFileStream, THandleStream)
 public:
#ifdef NV_SMALL_BUFFERS
  static constexpr Integer OutputBlock = 509;
#else
  static constexpr Integer OutputBlock = 256 * 1024;
#endif
  void Create(THandle AHandle, Int64 ExpectedSize) {
    inherited::Create(AHandle);
    FCapacity = Integer(std::clamp<Int64>(ExpectedSize, 1, OutputBlock));
    FBuffer = AbTakeScratch(TAbScratch::FileBlock);
    FBuffer.clear();
  }
  void Destroy() override {
    if (FHandle != InvalidFileHandle) FileClose(FHandle);
    FHandle = InvalidFileHandle;
    AbKeepScratch(TAbScratch::FileBlock, FBuffer);
    inherited::Destroy();
  }
  // The position is known without asking the system: the file was created
  // empty and is only written.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    if (Origin == soCurrent && Offset == 0) return FWritten + Int64(FBuffer.size());
    Flush();
    FWritten = inherited::Seek(Offset, Origin);
    return FWritten;
  }
  Integer Write(const void* Buffer, Integer Count) override {
    if (Count <= 0) return 0;
    if (FBuffer.empty() && Count >= FCapacity) {
      WriteThrough(Buffer, Count);
      return Count;
    }
    auto* P = static_cast<const Byte*>(Buffer);
    Integer Left = Count;
    while (Left > 0) {
      if (FBuffer.capacity() < size_t(FCapacity)) FBuffer.reserve(size_t(FCapacity));
      const Integer N = std::min<Integer>(Left, FCapacity - Integer(FBuffer.size()));
      FBuffer.insert(FBuffer.end(), P, P + N);
      P += N;
      Left -= N;
      if (Integer(FBuffer.size()) == FCapacity) Flush();
    }
    return Count;
  }
  void Flush() {
    if (FBuffer.empty()) return;
    WriteThrough(FBuffer.data(), Integer(FBuffer.size()));
    FBuffer.clear();
  }

 private:
  void WriteThrough(const void* Buffer, Integer Count) {
    // A full disk must not leave a short file that passes as complete, and
    // its failure names the system's reason.
    AbWriteExtractedFile(FHandle, FWritten, Buffer, Count);
    FWritten += Count;
  }
  std::vector<Byte> FBuffer;
  Integer FCapacity = OutputBlock;
  Int64 FWritten = 0;  // where the file stands
};

// Positions the archive stream at the item's local header.
void SeekLocalHeader(TAbZipArchive* ZipArchive, TAbZipItem* Item) {
  if (!ZipArchive->Spanned()) {
    ZipArchive->Stream()->SetPosition(Item->RelativeOffset());
  } else if (auto* Span = dynamic_cast<TAbSpanReadStream*>(ZipArchive->Stream())) {
    Span->SeekImage(Integer(Item->DiskNumberStart()), Item->RelativeOffset());
  } else {
    throw EAbSpanningNotSupported();
  }
}

void CheckVersion(TAbZipItem* Item) {
  if ((Item->VersionNeededToExtract() & 0xFF) > Ab_ZipVersion) throw EAbZipVersion();
}

// Reads the item's local header. Outside a spanned set it is read through
// the archive's read buffer, which then stands at the entry's data.
TOwned<TAbZipLocalFileHeader> ReadLocalHeader(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream*& Data) {
  TOwned<TAbZipLocalFileHeader> LFH(New<TAbZipLocalFileHeader>());
  TAbBufferedReadStream* Buffered = ZipArchive->ReadStream();
  if (!Buffered) {
    SeekLocalHeader(ZipArchive, Item);
    Data = ZipArchive->Stream();
    LFH->LoadFromStream(Data);
    return LFH;
  }
  Buffered->ForgetBasePosition();
  Buffered->SetPosition(Item->RelativeOffset());
  LFH->LoadFromStream(Buffered);
  Data = Buffered;
  return LFH;
}

// The window on the item's compressed data, just past its local header,
// the value its encryption header is checked against, and where the data
// starts (-1 in a spanned set). The window ends where the next entry
// begins, whatever size the item states: no entry reads another's bytes.
// Clamped tells that the stated size reached further. An entry whose bytes
// certainly overlap another's, whose local header runs into the next entry,
// or whose stored data would need bytes past it is refused before anything
// is written.
TOwned<TStream> OpenData(TAbZipArchive* ZipArchive, TAbZipItem* Item, Cardinal& CheckValue, Int64& DataStart,
                         bool& Clamped) {
  if (Item->Overlaps) throw EAbZipInvalidLFH();
  TStream* Data = nullptr;
  Word Flags = 0, Time = 0;
  if (TAbBufferedReadStream* Buffered = ZipArchive->ReadStream()) {
    // Only the fields the data needs: the name and extra field are passed
    // over, as the central directory's are the entry's own.
    Byte H[Ab_ZipLocalFileHeaderSize];
    Buffered->ForgetBasePosition();
    Buffered->SetPosition(Item->RelativeOffset());
    Buffered->ReadBuffer(H, Ab_ZipLocalFileHeaderSize);
    if (GetLE32(H) != Ab_ZipLocalFileHeaderSignature) throw EAbZipInvalid();
    Flags = GetLE16(H + 6);
    Time = GetLE16(H + 10);
    Buffered->Seek(Int64(GetLE16(H + 26)) + GetLE16(H + 28), soCurrent);
    Data = Buffered;
  } else {
    TOwned<TAbZipLocalFileHeader> LFH = ReadLocalHeader(ZipArchive, Item, Data);
    Flags = LFH->GeneralPurposeBitFlag();
    Time = LFH->LastModFileTime();
  }
  DataStart = -1;
  Clamped = false;
  Int64 Size = Item->CompressedSize();
  if (Data != ZipArchive->Stream()) {
    DataStart = Data->Position();
    if (Item->NextEntryStart >= 0 && Size > Item->NextEntryStart - DataStart) {
      const Int64 Room = Item->NextEntryStart - DataStart;
      // Stored data is as long as the file it holds.
      const Int64 Stored =
          Item->UncompressedSize() + (Item->IsEncrypted() ? Int64(sizeof(TAbZipEncryptHeader::Bytes)) : 0);
      if (Room < 0 || (MethodOf(Item) == cmStored && Stored > Room)) throw EAbZipInvalidLFH();
      Size = Room;
      Clamped = true;
    }
  }
  CheckValue = AbEncryptCheckValue(Flags, Time, Item->CRC32());
  return TOwned<TStream>(New<TAbUnzipSubsetStream>(Data, Size));
}

// DoExtract of an item whose window OpenData clamped: its data decodes
// within its own bytes, or it fails as the entry whose record is wrong.
// What is no fault of the data (an abort, a failed write) keeps its reason.
void Decode(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* In, TStream* Out, bool Clamped) {
  if (!Clamped) return DoExtract(ZipArchive, Item, In, Out);
  try {
    DoExtract(ZipArchive, Item, In, Out);
  } catch (const EAbUserAbort&) {
    throw;
  } catch (const EAbAbortProgress&) {
    throw;
  } catch (const EInOutError&) {
    throw;
  } catch (const EWriteError&) {
    throw;
  } catch (const Exception&) {
    throw EAbZipInvalidLFH();
  }
}

}  // namespace

bool AbUnzipMethodSupported(Integer Method) { return Methods()[size_t(Method & 0x7F)] != nullptr; }

// ---------------------------------------------------------------------------
// Passwords

void RequestPassword(TAbZipArchive* Archive, bool& Abort) {
  Abort = false;
  if (!Archive->OnNeedPassword) return;
  String NewPassword = Archive->Password();
  Archive->OnNeedPassword(Archive, NewPassword);
  if (NewPassword.empty())
    Abort = true;
  else
    Archive->SetPassword(NewPassword);
}

void CheckPassword(TAbZipArchive* Archive, Integer& Tries, bool& Abort) {
  if (Archive->Password().empty()) {
    RequestPassword(Archive, Abort);
    ++Tries;
  }
  if (Archive->Password().empty()) throw EAbZipInvalidPassword();
}

// ---------------------------------------------------------------------------
// Preparing and decoding

namespace {
// ExtractPrep, telling whether OpenData clamped the window.
TStream* Prepare(TAbZipArchive* ZipArchive, TAbZipItem* Item, bool& Clamped) {
  CheckVersion(Item);
  // An entry nothing here can decode fails as such, without asking for or
  // trying a password it could not use anyway.
  if (!AbUnzipMethodSupported(MethodOf(Item))) throw EAbZipInvalidMethod();
  Cardinal CheckValue = 0;
  Int64 DataStart = -1;
  TOwned<TStream> Subset = OpenData(ZipArchive, Item, CheckValue, DataStart, Clamped);
  if (!Item->IsEncrypted()) return Subset.release();

  Integer Tries = 0;
  bool Abort = false;
  CheckPassword(ZipArchive, Tries, Abort);
  // Decrypted ahead on a worker with this very password and check value:
  // the same bytes the stream below would give.
  TAbUnzipPrefetcher* Ahead = ZipArchive->Prefetcher();
  if (Ahead && !Abort)
    if (TStream* Ready = Ahead->Take(Item, ZipArchive->Password(), CheckValue, DataStart)) {
      Ahead->Schedule(Item, ZipArchive->Password());
      return Ready;
    }
  for (;;) {
    if (Abort) throw EAbUserAbort();
    TOwned<TAbDfDecryptStream> Decrypt(New<TAbDfDecryptStream>(Subset.get(), CheckValue, ZipArchive->Password()));
    if (Decrypt->IsValid()) {
      Decrypt->SetOwnsStream(true);
      Subset.release();
      // Asked again: a password event may have ended the run's prefetcher.
      if (TAbUnzipPrefetcher* Next = ZipArchive->Prefetcher()) Next->Schedule(Item, ZipArchive->Password());
      return Decrypt.release();
    }
    Decrypt.reset();
    if (++Tries > ZipArchive->PasswordRetries()) throw EAbZipInvalidPassword();
    RequestPassword(ZipArchive, Abort);
    // A spanned set reads on across volumes but cannot step back: the next
    // try starts again from the local header.
    if (ZipArchive->Spanned()) Subset = OpenData(ZipArchive, Item, CheckValue, DataStart, Clamped);
  }
}
}  // namespace

TStream* ExtractPrep(TAbZipArchive* ZipArchive, TAbZipItem* Item) {
  bool Clamped = false;
  return Prepare(ZipArchive, Item, Clamped);
}

void DoInflate(TAbZipArchive*, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  if (Item->CompressionMethod() == cmEnhancedDeflated) Helper->SetOptions(Helper->Options() | dfc_UseDeflate64);
  Helper->SetStreamSize(Item->CompressedSize());
  // More output than the entry holds is corrupt data (a bomb), not a file.
  Helper->SetOutputLimit(Item->UncompressedSize());
  Inflate(InStream, OutStream, Helper.get());
}

void DoExtract(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  if (Item->UncompressedSize() == 0) return;
  const TAbUnzipMethodProc Proc = Methods()[size_t(MethodOf(Item))];
  if (!Proc) throw EAbZipInvalidMethod();
  TOwned<TAbUnzipOutputStream> Out(New<TAbUnzipOutputStream>(OutStream));
  Out->SetUncompressedSize(Item->UncompressedSize());
  Out->OnProgress = ZipArchive->OnProgress;
  Proc(ZipArchive, Item, InStream, Out.get());
  // A short result or a wrong checksum is a failed item, never a success.
  if (Out->BytesWritten() != Item->UncompressedSize() || Out->CRC32() != Item->CRC32()) throw EAbZipBadCRC();
}

// ---------------------------------------------------------------------------
// Entry points

void AbUnzip(TObject* Sender, TAbArchiveItem* Item, const String& UseName) {
  auto* ZipArchive = Sender->As<TAbZipArchive>();
  auto* ZipItem = Item->As<TAbZipItem>();
  if (ZipItem->IsDirectory()) {
    ZipArchive->CreateItemFolder(UseName);
    ZipArchive->SetItemFolderTimeAndAttr(UseName, DosDateTimeOf(ZipItem), ZipItem->NativeFileAttributes());
    return;
  }
  try {
    bool Clamped = false;
    TOwned<TStream> In(Prepare(ZipArchive, ZipItem, Clamped));
    String Name = UseName;
    const THandle H = ZipArchive->CreateItemFile(Name);
    if (H == InvalidFileHandle) return;  // not to be overwritten after all
    TOwned<TAbUnzipFileStream> Out;
    try {
      Out.reset(New<TAbUnzipFileStream>(H, ZipItem->UncompressedSize()));
      Decode(ZipArchive, ZipItem, In.get(), Out.get(), Clamped);
      Out->Flush();
      // Only a whole file takes the place of one that stood there.
      ZipArchive->KeepItemFile(H);
    } catch (...) {
      if (Out)
        Out.reset();
      else
        FileClose(H);
      ZipArchive->RemoveItemFile(H);
      throw;
    }
    // Through the open file: no second look-up of the name.
    AbOsSetOpenFileTimeAndAttr(Out->Handle(), Name, DosDateTimeOf(ZipItem), ZipItem->NativeFileAttributes());
  } catch (const EAbUserAbort&) {
    ZipArchive->SetStatus(asInvalid);
    throw;
  }
}

void AbUnzipToStream(TObject* Sender, TAbArchiveItem* Item, TStream* OutStream) {
  if (!OutStream) throw EAbBadStream();
  auto* ZipArchive = Sender->As<TAbZipArchive>();
  auto* ZipItem = Item->As<TAbZipItem>();
  bool Clamped = false;
  TOwned<TStream> In(Prepare(ZipArchive, ZipItem, Clamped));
  Decode(ZipArchive, ZipItem, In.get(), OutStream, Clamped);
}

void AbTestZipItem(TObject* Sender, TAbArchiveItem* Item) {
  auto* ZipArchive = Sender->As<TAbZipArchive>();
  auto* ZipItem = Item->As<TAbZipItem>();
  CheckVersion(ZipItem);
  TStream* Data = nullptr;
  TOwned<TAbZipLocalFileHeader> LFH = ReadLocalHeader(ZipArchive, ZipItem, Data);

  TAbZipDirectoryFileHeader* CDH = ZipItem->ItemInfo();
  if (LFH->VersionNeededToExtract() != CDH->VersionNeededToExtract() ||
      LFH->GeneralPurposeBitFlag() != CDH->GeneralPurposeBitFlag() ||
      LFH->LastModFileTime() != CDH->LastModFileTime() || LFH->LastModFileDate() != CDH->LastModFileDate() ||
      LFH->FileName() != ZipItem->RawFileName())
    throw EAbZipInvalidLFH();
  // With a data descriptor the local header leaves CRC and sizes zero; the
  // descriptor and the directory hold them.
  if (!(LFH->GeneralPurposeBitFlag() & AbHasDataDescriptorFlag)) {
    if (LFH->CRC32() != CDH->CRC32()) throw EAbZipInvalidLFH();
    const void* Data = nullptr;
    Word DataSize = 0;
    if (LFH->ExtraField()->Get(Ab_Zip64SubfieldID, Data, DataSize)) {
      UInt64 Sizes[2] = {};
      if (DataSize < sizeof(Sizes)) throw EAbZipInvalidLFH();
      std::memcpy(Sizes, Data, sizeof(Sizes));  // both targets are little-endian
      if (Int64(Sizes[0]) != ZipItem->UncompressedSize() || Int64(Sizes[1]) != ZipItem->CompressedSize())
        throw EAbZipInvalidLFH();
    } else if (ZipItem->UncompressedSize() > 0xFFFFFFFF || ZipItem->CompressedSize() > 0xFFFFFFFF ||
               LFH->UncompressedSize() != ZipItem->UncompressedSize() ||
               LFH->CompressedSize() != ZipItem->CompressedSize()) {
      throw EAbZipInvalidLFH();
    }
  }
  TOwned<TAbBitBucketStream> Sink(New<TAbBitBucketStream>(0));
  AbUnzipToStream(ZipArchive, ZipItem, Sink.get());
}
