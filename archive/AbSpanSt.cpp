/*
 * Carries one sequential stream over several volumes, each of them an ordinary file stream held in
 * FStream and replaced when a volume ends. Reading moves on at a short read or jumps through
 * SeekImage; both end in GotoImage, which opens split files by name or asks for the next disk.
 * Writing fills the volume up to the threshold or until the medium takes no more, then NewImage
 * closes it and opens the next. FStream is null between volumes and stays so when a switch fails,
 * which the methods check for.
 */
#include "AbSpanSt.h"

#include <algorithm>

#include "AbExcept.h"
#include "AbOs.h"
#include "AbZipTyp.h"

namespace {
// A medium is in the drive when its free space can be queried.
bool MediumPresent(const String& ArchiveName) { return AbGetDriveFreeSpace(ArchiveName) != -1; }

// Asks for a disk until one is in the drive; a refusal aborts.
template <class TRequest>
void AwaitMedium(const String& ArchiveName, const TRequest& Request) {
  // Asks at least once even with a disk in the drive, since that may still be the previous one.
  do {
    bool Abort = false;
    Request(Abort);
    if (Abort) throw EAbUserAbort();
  } while (!MediumPresent(ArchiveName));
}

[[noreturn]] void Unsupported(const char16_t* What) { throw EAbException(What); }
}  // namespace

// ---------------------------------------------------------------------------
void TAbSpanBaseStream::Create(const String& ArchiveName) {
  inherited::Create();
  FArchiveName = ArchiveName;
}

String TAbSpanBaseStream::GetImageName(Integer ImageNumber) {
  const String Ext = ExtractFileExt(FArchiveName);
  const String Number = Format(u"%.2d", {ImageNumber});
  // For archive.zip and number 1, ".z" and "01" give archive.z01. An extension without a letter
  // gives .01, and 100 gives .z100, as two digits are only the minimum.
  String Result = ChangeFileExt(FArchiveName, Ext.size() >= 2 ? Ext.substr(0, 2) + Number : u"." + Number);
  if (FOnRequestImage) {
    bool Abort = false;
    FOnRequestImage(this, ImageNumber, Result, Abort);
    if (Abort) throw EAbUserAbort();
  }
  return Result;
}

// ---------------------------------------------------------------------------
void TAbSpanReadStream::Create(const String& ArchiveName, TStream* Stream, Integer CurrentImage) {
  inherited::Create(ArchiveName);
  FStream = Stream;
  FCurrentImage = CurrentImage;
  FLastImage = CurrentImage;
  FIsSplit = SplitFilesExist();
}

void TAbSpanReadStream::Destroy() {
  FreeAndNil(FStream);
  inherited::Destroy();
}

bool TAbSpanReadStream::SplitFilesExist() {
  return FileExists(GetImageName(1)) || !AbDriveIsRemovable(FArchiveName);
}

void TAbSpanReadStream::SetOnRequestImage(const TAbRequestImageEvent& Value) {
  inherited::SetOnRequestImage(Value);
  // The handler may name the volumes differently, so the first one is looked for again. This calls
  // the handler at once, and its Abort raises from here.
  FIsSplit = SplitFilesExist();
}

void TAbSpanReadStream::GotoImage(Integer Image) {
  // Checked before the current volume is closed, so a bad number leaves the stream as it was.
  if (Image < 0 || Image > FLastImage) throw EAbZipInvalid();
  FreeAndNil(FStream);
  FCurrentImage = Image;
  const Integer Volume = Image + 1;
  String Name = FArchiveName;
  if (!FIsSplit) {
    if (!OnRequestNthDisk) throw EAbUserAbort();
    AwaitMedium(FArchiveName, [&](bool& Abort) { OnRequestNthDisk(this, Byte(Volume), Abort); });
  } else if (Image != FLastImage) {
    // With FLastImage 2, images 0 and 1 are volumes 01 and 02, while image 2 keeps the archive's
    // own name.
    Name = GetImageName(Volume);
  }
  FStream = New<TFileStream>(Name, Word(fmOpenRead | fmShareDenyWrite));
}

void TAbSpanReadStream::SeekImage(Integer Image, Int64 Offset) {
  // The null check matters after a failed switch: FCurrentImage already names the wanted volume,
  // but nothing is open.
  if (Image != FCurrentImage || !FStream) GotoImage(Image);
  FStream->Seek(Offset, soBeginning);
}

Integer TAbSpanReadStream::Read(void* Buffer, Integer Count) {
  Byte* Out = static_cast<Byte*>(Buffer);
  Integer Total = 0;
  while (Total < Count && FStream) {
    const Integer Wanted = Count - Total;
    // With 100 bytes wanted and 30 left, this takes 30 and asks the next volume for 70. A read
    // that ends exactly at a volume's end stays there; the next call gets 0 bytes and moves on.
    const Integer Got = std::max(FStream->Read(Out + Total, Wanted), 0);
    Total += Got;
    // A short read ends the volume; the set ends with the last one.
    if (Got < Wanted) {
      if (FCurrentImage >= FLastImage) break;
      GotoImage(FCurrentImage + 1);
    }
  }
  return Total;
}

Int64 TAbSpanReadStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  if (Offset != 0 || Origin != soCurrent) Unsupported(u"TAbSpanReadStream.Seek unsupported");
  return FStream ? FStream->Seek(0, soCurrent) : 0;
}

Integer TAbSpanReadStream::Write(const void*, Integer) { Unsupported(u"TAbSpanReadStream.Write unsupported"); }

TAbSpanReadStream* AbOpenSpanReadStream(TAbZipArchive* Archive, TStream* LastVolume, Integer Image) {
  TOwned<TAbSpanReadStream> Result(New<TAbSpanReadStream>(Archive->ArchiveName(), LastVolume, Image));
  Result->OnRequestNthDisk = TAbRequestNthDiskEvent(Archive, &TAbZipArchive::DoRequestNthDisk);
  Result->SetOnRequestImage(TAbRequestImageEvent(Archive, &TAbZipArchive::DoRequestImage));
  return Result.release();
}

// ---------------------------------------------------------------------------
void TAbSpanWriteStream::Create(const String& ArchiveName, Int64 Threshold, TStream* Stream) {
  inherited::Create(ArchiveName);
  FThreshold = Threshold;
  FStream = Stream;
}

void TAbSpanWriteStream::Destroy() {
  FreeAndNil(FStream);
  inherited::Destroy();
}

void TAbSpanWriteStream::NewImage() {
  // Closed first, because the file is about to be renamed or its disk taken out.
  FreeAndNil(FStream);
  ++FCurrentImage;
  if (FThreshold > 0) {
    // The finished part takes its numbered name; the archive's own name
    // always holds the part being written.
    const String ImageName = GetImageName(FCurrentImage);
    if (!AbOsReplaceFile(FArchiveName, ImageName))
      throw EFCreateError(SFCreateError, {AbOsShownPath(ImageName), SysErrorMessage(GetLastOSError())});
  } else {
    if (!OnRequestBlankDisk) throw EAbUserAbort();
    AwaitMedium(FArchiveName, [&](bool& Abort) { OnRequestBlankDisk(this, Abort); });
    // Labels count from 1: the first disk change makes FCurrentImage 1 and labels the disk 2.
    AbSetSpanVolumeLabel(AbDrive(FArchiveName), FCurrentImage + 1);
  }
  FStream = New<TFileStream>(FArchiveName, Word(fmCreate | fmShareDenyWrite));
  FImageSize = 0;
}

Integer TAbSpanWriteStream::Write(const void* Buffer, Integer Count) {
  const Byte* In = static_cast<const Byte*>(Buffer);
  for (Integer Done = 0; Done < Count;) {
    if (!FStream) throw EWriteError(SWriteError);
    Int64 Chunk = Count - Done;
    // Threshold 1000 with 900 used leaves 100 of a 250-byte write; the other 150 go to the next
    // volume. An oversized unspanned block can put FImageSize past the threshold, and the clamp
    // then gives 0.
    if (FThreshold > 0) Chunk = std::clamp<Int64>(FThreshold - FImageSize, 0, Chunk);
    const Integer Written = Chunk > 0 ? std::max(FStream->Write(In + Done, Integer(Chunk)), 0) : 0;
    FImageSize += Written;
    Done += Written;
    // A volume filled exactly by the last byte stays current, so no empty volume follows the data.
    if (Done < Count) {
      // A fresh volume that takes nothing would only make more of them.
      if (Written == 0 && FImageSize == 0) throw EWriteError(SWriteError);
      NewImage();
    }
  }
  return Count;
}

bool TAbSpanWriteStream::WriteUnspanned(const void* Buffer, Integer Count, bool FailOnSpan) {
  if (!FStream) throw EWriteError(SWriteError);
  // A block larger than a whole volume still goes whole on a fresh one.
  const bool Fits = FThreshold <= 0 || FImageSize == 0 || Count <= FThreshold - FImageSize;
  Integer Written = Fits ? std::max(FStream->Write(Buffer, Count), 0) : 0;
  if (Written < Count) {
    // Cuts off the part that a full medium did take, so that no fragment of the block stays on the
    // old volume.
    if (Written > 0) FStream->SetSize(FStream->Seek(0, soCurrent) - Written);
    NewImage();
    // The new volume is already open with FImageSize 0, so a repeated call counts the block as
    // fitting whatever its length.
    if (FailOnSpan) return false;
    FStream->WriteBuffer(Buffer, Count);
    Written = Count;
  }
  FImageSize += Written;
  return true;
}

Int64 TAbSpanWriteStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  if (Offset != 0 || Origin != soCurrent) Unsupported(u"TAbSpanWriteStream.Seek unsupported");
  return FStream ? FStream->Seek(0, soCurrent) : 0;
}

Integer TAbSpanWriteStream::Read(void*, Integer) { Unsupported(u"TAbSpanWriteStream.Read unsupported"); }

TStream* TAbSpanWriteStream::ReleaseStream() {
  TStream* Result = FStream;
  // Cleared so that Destroy does not free what the caller now owns; a later Write raises
  // EWriteError.
  FStream = nullptr;
  return Result;
}
