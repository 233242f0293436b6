/*
 * Saves a zip archive by building a complete new image beside the old one and installing it only
 * when it is finished. TZipSaver picks the target: a spanned set, a temporary file next to the
 * archive, or a virtual memory stream when the archive does not own its stream. Run then writes
 * the stub or signature, the entries, the directory and the end records, in that order, since each
 * later part records where the earlier ones landed. Entries that stay are copied from the old
 * stream, new ones come through the archive's insert helpers. When a step after the choice of
 * target fails, Failed drops the target and puts the recorded places back.
 */
#include "AbZipSave.h"

#include <algorithm>
#include <vector>

#include "AbExcept.h"
#include "AbOs.h"
#include "AbSpanSt.h"
#include "AbVMStrm.h"

namespace {

// The save is the zip archive's own operation, kept in a module of its own;
// it reaches the archive's stream state the way a descendant does.
struct TArchiveAccess : TAbZipArchive {
  // Naming the member through TArchiveAccess gives a descendant's access, while the pointer to
  // member keeps the type of the class that declares it, so it applies to any archive without a
  // cast.
  static TStream*& Stream(TAbArchive* A) { return A->*&TArchiveAccess::FStream; }
  static bool OwnsStream(TAbArchive* A) { return A->*&TArchiveAccess::FOwnsStream; }
  static bool& Spanned(TAbArchive* A) { return A->*&TArchiveAccess::FSpanned; }
  static TAbArchiveItem*& CurrentItem(TAbArchive* A) { return A->*&TArchiveAccess::FCurrentItem; }
  static void ReplaceFile(TAbArchive* A, const String& TempName, const String& FileName) {
    (A->*&TArchiveAccess::ReplaceArchiveFile)(TempName, FileName);
  }
};

// InsertItem can turn an item to aaDelete during the save, so WriteDirectory asks this again
// instead of relying on the first answer.
bool IsWritten(TAbArchiveItem* Item) { return Item->Action() != aaFailed && Item->Action() != aaDelete; }

// Where each item and the directory lay before the save, so that a failed
// save leaves the archive describing the file it still has.
struct TPlaces {
  struct TItemPlace {
    Int64 Offset;
    Cardinal Disk;
  };
  // Matched to the archive's items by index, so the list must keep its order until Restore; marked
  // items are deleted only after a successful Install.
  std::vector<TItemPlace> Items;
  Cardinal DiskNumber = 0, StartDiskNumber = 0;
  Int64 EntriesOnDisk = 0, TotalEntries = 0, DirectorySize = 0, DirectoryOffset = 0;

  // Must run before the first WriteLocalHeader, which overwrites the offset and disk of its item.
  void Take(TAbZipArchive* A) {
    for (Integer I = 0; I < A->Count(); ++I)
      Items.push_back({A->Items(I)->RelativeOffset(), A->Items(I)->DiskNumberStart()});
    const TAbZipDirectoryFileFooter* F = A->Info();
    DiskNumber = F->FDiskNumber;
    StartDiskNumber = F->FStartDiskNumber;
    EntriesOnDisk = F->FEntriesOnDisk;
    TotalEntries = F->FTotalEntries;
    DirectorySize = F->FDirectorySize;
    DirectoryOffset = F->FDirectoryOffset;
  }
  void Restore(TAbZipArchive* A) const {
    for (Integer I = 0; I < A->Count() && size_t(I) < Items.size(); ++I) {
      A->Items(I)->SetRelativeOffset(Items[size_t(I)].Offset);
      A->Items(I)->SetDiskNumberStart(Items[size_t(I)].Disk);
    }
    TAbZipDirectoryFileFooter* F = A->Info();
    F->FDiskNumber = DiskNumber;
    F->FStartDiskNumber = StartDiskNumber;
    F->FEntriesOnDisk = EntriesOnDisk;
    F->FTotalEntries = TotalEntries;
    F->FDirectorySize = DirectorySize;
    F->FDirectoryOffset = DirectoryOffset;
  }
};

class TZipSaver {
 public:
  explicit TZipSaver(TAbZipArchive* Archive)
      : A(Archive), Footer(Archive->Info()), Before(Archive->ItemList()) {}
  void Run();

 private:
  void ChooseTarget();
  void WriteStub();
  void CopyItem(TAbZipItem* Item);
  void InsertItem(TAbZipItem* Item);
  void WriteLocalHeader(TAbZipItem* Item);
  void WriteDirectory();
  void WriteEndRecords();
  void Install();
  void ReplaceArchiveFile();
  void ReportProgress(Byte Progress, bool RaiseOnAbort);
  void Failed();

  TAbZipArchive* A;
  TAbZipDirectoryFileFooter* Footer;
  TStream* Old = nullptr;       // the archive's stream; nil once a span target took it
  TStream* Target = nullptr;    // owned until installed
  TAbSpanWriteStream* Span = nullptr;  // Target, when it is a span target
  String FileName;              // the archive file that a temporary target replaces
  // Empty unless the target is a temporary file; Install and Failed go by it.
  String TempName;
  TPlaces Places;
  TAbItemsBeforeSave<TAbZipItem> Before;
};

void TZipSaver::Run() {
  // Without items nothing is written and the old file stays as it is.
  if (A->Count() == 0) return;
  if (A->Spanned()) {
    // The pending actions are dropped before the refusal; items already marked as failed keep that
    // mark.
    for (Integer I = 0; I < A->Count(); ++I)
      if (A->Items(I)->Action() != aaFailed) A->Items(I)->SetAction(aaNone);
    A->SetIsDirty(false);
    throw EAbZipSpanOverwrite();
  }
  Places.Take(A);
  ChooseTarget();
  try {
    AbWriting(Target, [&] {
      WriteStub();
      const Integer Count = A->Count();
      for (Integer I = 0; I < Count; ++I) {
        TAbZipItem* Item = A->Items(I);
        TArchiveAccess::CurrentItem(A) = Item;
        const TAbArchiveAction Action = Item->Action();
        if (Action == aaNone || Action == aaMove)
          CopyItem(Item);
        else if (IsWritten(Item))
          InsertItem(Item);
        // The entries take up the first 90 percent: after the second of four the ratio is 18 to
        // 40, or 45 percent. An abort here still leaves the old archive in place.
        ReportProgress(AbPercentage(9 * Int64(I + 1), 10 * Int64(Count)), true);
      }
      WriteDirectory();
      WriteEndRecords();
    });
    TArchiveAccess::Spanned(A) = Footer->FDiskNumber != 0;
    Install();
  } catch (...) {
    Failed();
    throw;
  }
  // Only now may items go: until Install has succeeded, Places needs every index.
  A->ItemList()->DeleteMarked();
  for (TAbArchiveItem* Item : *A->ItemList())
    if (Item->Action() != aaFailed) Item->SetAction(aaNone);
  TArchiveAccess::CurrentItem(A) = nullptr;
  // The new archive is already in place, so a request to abort comes too late and is ignored.
  ReportProgress(100, false);
}

void TZipSaver::Failed() {
  TArchiveAccess::CurrentItem(A) = nullptr;
  // An incomplete set took over the new file: the archive keeps its last
  // volume only to be freed.
  const bool Spanning = Span != nullptr;
  // The stream is taken out of the span target before that is freed.
  if (Spanning) TArchiveAccess::Stream(A) = Span->ReleaseStream();
  FreeAndNil(Target);
  Span = nullptr;
  // The second test also covers a failure in Install after Span was given up but before the
  // archive got a stream again.
  if (Spanning || !TArchiveAccess::Stream(A)) A->SetStatus(asInvalid);
  if (!TempName.empty()) RemoveFile(TempName);
  Before.Restore();
  Places.Restore(A);
}

void TZipSaver::ReportProgress(Byte Progress, bool RaiseOnAbort) {
  bool Abort = false;
  A->DoArchiveSaveProgress(Progress, Abort);
  A->DoArchiveProgress(Progress, Abort);
  if (Abort && RaiseOnAbort) throw EAbUserAbort();
}

void TZipSaver::ChooseTarget() {
  Old = TArchiveAccess::Stream(A);
  const bool Owns = TArchiveAccess::OwnsStream(A);
  // Only a new, empty file can become a spanned set, and an executable never does, as its stub has
  // to come first.
  if (Owns && Old->Size() == 0 && !A->IsExecutable() &&
      (A->SpanningThreshold() > 0 || AbDriveIsRemovable(A->ArchiveName()))) {
    Span = New<TAbSpanWriteStream>(A->ArchiveName(), A->SpanningThreshold(), Old);
    // The span target has taken the stream over; the archive must not hold it as well.
    TArchiveAccess::Stream(A) = nullptr;
    Old = nullptr;
    Target = Span;
    Span->OnRequestBlankDisk = TAbRequestDiskEvent(A, &TAbZipArchive::DoRequestBlankDisk);
    Span->SetOnRequestImage(TAbRequestImageEvent(A, &TAbZipArchive::DoRequestImage));
  } else if (Owns) {
    // Next to the file it replaces (through any link), so that the final
    // rename stays on one volume.
    FileName = AbOsCanonicalPath(ExpandFileName(A->ArchiveName()));
    TempName = AbCreateTempFile(ExtractFilePath(FileName));
    try {
      Target = New<TAbOsWrittenFile>(TempName, fmCreate);
    } catch (...) {
      // Run calls ChooseTarget outside its try block, so Failed would not remove the file.
      RemoveFile(TempName);
      throw;
    }
  } else {
    auto* Image = New<TAbVirtualMemoryStream>();
    Image->SetSwapFileDirectory(A->TempDirectory());
    Target = Image;
  }
}

void TZipSaver::WriteStub() {
  if (Span) {
    // Written low byte first, as zip stores its numbers. Install overwrites these four bytes if
    // the set ends up as one volume.
    const Byte Signature[4] = {Byte(Ab_ZipSpannedSetSignature), Byte(Ab_ZipSpannedSetSignature >> 8),
                               Byte(Ab_ZipSpannedSetSignature >> 16), Byte(Ab_ZipSpannedSetSignature >> 24)};
    Target->WriteBuffer(Signature, 4);
  } else if (A->IsExecutable()) {
    // Without a first entry the stub runs up to the directory.
    const Int64 StubSize = std::min<Int64>(A->StubSize(), Footer->FDirectoryOffset);
    Old->Seek(0, soBeginning);
    // A count of zero would make CopyFrom copy the whole old stream, hence the test; CopyItem
    // needs the same one.
    if (StubSize > 0) Target->CopyFrom(Old, StubSize);
  }
}

void TZipSaver::CopyItem(TAbZipItem* Item) {
  // The old offset has to be used before WriteLocalHeader replaces it with the new one.
  Old->Seek(Item->RelativeOffset(), soBeginning);
  TOwned<TAbZipLocalFileHeader> LFH(New<TAbZipLocalFileHeader>());
  // Loading also moves Old past the header, and the copy below goes on from there to the
  // compressed data.
  LFH->LoadFromStream(Old);
  // An extra field the item already has wins over the one in the old file.
  if (Item->LFHExtraField()->Buffer().empty()) Item->LFHExtraField()->Assign(LFH->ExtraField());
  WriteLocalHeader(Item);
  if (Item->CompressedSize() > 0) Target->CopyFrom(Old, Item->CompressedSize());
  if (Item->ItemInfo()->HasDataDescriptor()) Item->SaveDDToStream(Target);
}

void TZipSaver::InsertItem(TAbZipItem* Item) {
  // The data is collected apart from the target, so that a source failing halfway leaves no trace
  // in the new file, and the header, which comes first there, can be written once the helper is
  // done with the item.
  TOwned<TAbVirtualMemoryStream> Data(New<TAbVirtualMemoryStream>());
  try {
    Data->SetSwapFileDirectory(A->TempDirectory());
    if (Item->Action() == aaStreamAdd) {
      if (!A->InsertFromStreamHelper) throw EAbZipNoInsertion();
      A->InsertFromStreamHelper(A, Item, Data.get(), A->InStream());
    } else {
      if (!A->InsertHelper) throw EAbZipNoInsertion();
      A->InsertHelper(A, Item, Data.get());
    }
  } catch (const EAbUserAbort&) {
    // Caught ahead of the general handler, which would take the user's abort for a failure of this
    // one item.
    throw;
  } catch (const Exception& E) {
    // A failure to write the collected data is not the item's fault and ends the whole save.
    if (AbSaveWriteFailed(E, Data.get())) throw;
    // This keeps the item out of the new directory and lets DeleteMarked remove it after the save.
    Item->SetAction(aaDelete);
    A->DoProcessItemFailure(Item, ptAdd, ecFileOpenError, 0);
    return;
  }
  // What the new file refuses fails the save: leaving the entry out would
  // leave what was written of it in the file.
  WriteLocalHeader(Item);
  if (Data->Size() > 0) Target->CopyFrom(Data.get(), 0);
  if (Item->IsEncrypted() || Item->ItemInfo()->HasDataDescriptor()) Item->SaveDDToStream(Target);
}

// Headers are built whole in memory: one write each, and on a span target
// never split between two volumes.
void TZipSaver::WriteLocalHeader(TAbZipItem* Item) {
  // A first guess, for the header to be built with; a span target may still change volumes on
  // writing it.
  Item->SetDiskNumberStart(Span ? Cardinal(Span->CurrentImage()) : 0);
  Item->SetRelativeOffset(Target->Position());
  TOwned<TMemoryStream> Header(New<TMemoryStream>());
  Item->SaveLFHToStream(Header.get());
  const Integer Size = Integer(Header->Size());
  if (Span) {
    Span->WriteUnspanned(Header->Memory(), Size, false);
    Item->SetDiskNumberStart(Cardinal(Span->CurrentImage()));
    // Taken back from the end of the header: if a 40-byte header moved to volume 1 and the
    // position is now 40, the entry starts on disk 1 at offset 0.
    Item->SetRelativeOffset(Span->Position() - Size);
  } else {
    Target->WriteBuffer(Header->Memory(), Size);
  }
}

void TZipSaver::WriteDirectory() {
  Footer->FDiskNumber = Span ? Cardinal(Span->CurrentImage()) : 0;
  Footer->FStartDiskNumber = Footer->FDiskNumber;
  Footer->FDirectoryOffset = Target->Position();
  Footer->FDirectorySize = 0;
  Footer->FEntriesOnDisk = 0;
  Footer->FTotalEntries = 0;
  TOwned<TMemoryStream> Header(New<TMemoryStream>());
  for (Integer I = 0; I < A->Count(); ++I) {
    TAbZipItem* Item = A->Items(I);
    if (!IsWritten(Item)) continue;
    Header->Clear();
    Item->SaveCDHToStream(Header.get());
    const Integer Size = Integer(Header->Size());
    if (Span) {
      // This local volume number hides the member of the same name.
      const Integer Before = Span->CurrentImage();
      Span->WriteUnspanned(Header->Memory(), Size, false);
      // The count per disk starts again on each new volume, while the start of the directory moves
      // only if no entry was written yet. With three entries on volume 2 and two more on volume 3,
      // the footer says start disk 2, disk 3, two entries on this disk and five in total.
      if (Span->CurrentImage() != Before) {
        Footer->FDiskNumber = Cardinal(Span->CurrentImage());
        Footer->FEntriesOnDisk = 0;
        if (Footer->FTotalEntries == 0) {
          Footer->FStartDiskNumber = Footer->FDiskNumber;
          Footer->FDirectoryOffset = Span->Position() - Size;
        }
      }
    } else {
      Target->WriteBuffer(Header->Memory(), Size);
    }
    Footer->FDirectorySize += Size;
    ++Footer->FEntriesOnDisk;
    ++Footer->FTotalEntries;
  }
}

void TZipSaver::WriteEndRecords() {
  TOwned<TMemoryStream> Records(New<TMemoryStream>());
  Footer->SaveToStream(Records.get(), Target->Position());
  if (!Span) {
    Target->WriteBuffer(Records->Memory(), Integer(Records->Size()));
    return;
  }
  if (Span->WriteUnspanned(Records->Memory(), Integer(Records->Size()), true)) return;
  // They went to a new volume, which they now describe.
  Footer->FDiskNumber = Cardinal(Span->CurrentImage());
  // No directory entry lies on the new volume; the total, the size and the start of the directory
  // stay as WriteDirectory left them.
  Footer->FEntriesOnDisk = 0;
  // The records built for the old position must not be written along with the new ones.
  Records->Clear();
  Footer->SaveToStream(Records.get(), Span->Position());
  Span->WriteUnspanned(Records->Memory(), Integer(Records->Size()), false);
}

void TZipSaver::Install() {
  if (Span) {
    TStream* Last = Span->ReleaseStream();
    // Read before the span target is freed on the next line.
    const Integer Image = Span->CurrentImage();
    FreeAndNil(Target);
    Span = nullptr;
    if (Image > 0) {
      TArchiveAccess::Stream(A) = AbOpenSpanReadStream(A, Last, Image);
    } else {
      TArchiveAccess::Stream(A) = Last;
      const Byte Marker[4] = {Byte(Ab_ZipPossiblySpannedSignature), Byte(Ab_ZipPossiblySpannedSignature >> 8),
                              Byte(Ab_ZipPossiblySpannedSignature >> 16),
                              Byte(Ab_ZipPossiblySpannedSignature >> 24)};
      // The marker is as long as the signature it replaces, so every recorded offset stays right.
      Last->Seek(0, soBeginning);
      Last->WriteBuffer(Marker, 4);
    }
  } else if (!TempName.empty()) {
    ReplaceArchiveFile();
  } else if (auto* Memory = dynamic_cast<TMemoryStream*>(Old)) {
    Memory->LoadFromStream(Target);
    FreeAndNil(Target);
  } else {
    // The caller's stream: rewritten only now that the image is complete.
    Old->Seek(0, soBeginning);
    // Emptied first, so that a shorter image leaves no tail of the old archive behind it.
    Old->SetSize(0);
    Old->CopyFrom(Target, 0);
    FreeAndNil(Target);
  }
}

void TZipSaver::ReplaceArchiveFile() {
  // The temporary file is closed before it takes the archive's place.
  FreeAndNil(Target);
  TArchiveAccess::ReplaceFile(A, TempName, FileName);
  // Cleared only after success: if the replacement raises, Failed still finds the name and removes
  // the file.
  TempName.clear();
}

}  // namespace

// Each save gets a saver of its own, since the target, the places and the temporary name hold for
// a single Run.
void AbZipSaveArchive(TAbZipArchive* Archive) { TZipSaver(Archive).Run(); }
