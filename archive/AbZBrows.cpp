#include "AbZBrows.h"

#include "AbBzip2Typ.h"
#include "AbExcept.h"
#include "AbGzTyp.h"
#include "AbTarTyp.h"

namespace {
bool IsZipType(TAbArchiveType Type) { return Type == atZip || Type == atSpannedZip || Type == atSelfExtZip; }

template <class TArchive>
TArchive* NewArchive(const String& FileName, TStream* Stream) {
  if (Stream) return New<TArchive>(Stream, String());
  return New<TArchive>(FileName, Word(fmOpenRead | fmShareDenyNone));
}

template <class TArchive>
TArchive* NewCompressedTar(const String& FileName, TStream* Stream, bool HoldsTar, bool TarAutoHandle) {
  TArchive* A = NewArchive<TArchive>(FileName, Stream);
  A->SetHoldsTar(HoldsTar);
  A->SetTarAutoHandle(TarAutoHandle);
  return A;
}

// The archive object of each type, over the named file opened for reading
// (Stream nil) or over the caller's stream. Every class is named here, so
// that a program linking the library opens every type; nil for a type
// without an archive class.
TAbArchive* CreateArchiveOf(const String& FileName, TStream* Stream, TAbArchiveType Type, bool TarAutoHandle) {
  switch (Type) {
    case atZip:
    case atSpannedZip:
    case atSelfExtZip:
      return NewArchive<TAbZipArchive>(FileName, Stream);
    case atTar:
      return NewArchive<TAbTarArchive>(FileName, Stream);
    case atGzip:
    case atGzippedTar:
      return NewCompressedTar<TAbGzipArchive>(FileName, Stream, Type == atGzippedTar, TarAutoHandle);
    case atBzip2:
    case atBzippedTar:
      return NewCompressedTar<TAbBzip2Archive>(FileName, Stream, Type == atBzippedTar, TarAutoHandle);
    default:
      return nullptr;
  }
}
}  // namespace

TAbZipItem* TAbCustomZipBrowser::GetItem(Integer Index) const {
  return static_cast<TAbZipItem*>(CheckArchive()->Items(Index));
}

String TAbCustomZipBrowser::ZipfileComment() const {
  TAbZipArchive* Zip = ZipArchive();
  return Zip ? Zip->ZipfileComment() : String();
}

void TAbCustomZipBrowser::SetPassword(const String& Value) {
  FPassword = Value;
  if (TAbZipArchive* Zip = ZipArchive()) Zip->SetPassword(Value);
}

void TAbCustomZipBrowser::SetOnRequestLastDisk(const TAbRequestDiskEvent& Value) {
  FOnRequestLastDisk = Value;
  if (TAbZipArchive* Zip = ZipArchive()) Zip->OnRequestLastDisk = Value;
}

void TAbCustomZipBrowser::SetOnRequestNthDisk(const TAbRequestNthDiskEvent& Value) {
  FOnRequestNthDisk = Value;
  if (TAbZipArchive* Zip = ZipArchive()) Zip->OnRequestNthDisk = Value;
}

void TAbCustomZipBrowser::SetTarAutoHandle(bool Value) {
  FTarAutoHandle = Value;
  if (!FArchive || IsZipType(FArchiveType)) return;
  auto* Compressed = dynamic_cast<TAbCompressedTarArchive*>(FArchive);
  if (!Compressed) return;
  if (Busy()) throw EAbArchiveBusy();
  TBusyScope Scope(this);
  if (Compressed->TarAutoHandle() == Value) return;
  Compressed->SetTarAutoHandle(Value);
  InitArchive();
  FArchive->Load();
  DoChange();
}

void TAbCustomZipBrowser::InitArchive() {
  inherited::InitArchive();
  if (TAbZipArchive* Zip = ZipArchive()) {
    Zip->SetPassword(FPassword);
    Zip->OnRequestLastDisk = FOnRequestLastDisk;
    Zip->OnRequestNthDisk = FOnRequestNthDisk;
  }
}

void TAbCustomZipBrowser::OpenArchiveOf(const String& FileName, TStream* Stream, TAbArchiveType Type) {
  FArchive = CreateArchiveOf(FileName, Stream, Type, FTarAutoHandle);
  if (!FArchive) throw EAbUnhandledType();
  // Every type gets the full initialisation (the zip settings go to a zip
  // archive only), so that what a user set before opening holds for tar,
  // gzip and bzip2 files too: extract options, overwrite questions.
  InitArchive();
  FArchive->Load();
  FArchiveType = Type;
}

void TAbCustomZipBrowser::SetFileName(const String& aFileName) {
  if (Busy()) throw EAbArchiveBusy();
  FFileName = aFileName;
  if (ComponentState().Contains(csDesigning)) return;
  TBusyScope Scope(this);
  SaveAndFreeArchive();
  if (!aFileName.empty() && FileExists(aFileName)) {
    const TAbArchiveType Type = FForceType ? FArchiveType : AbDetermineArcType(aFileName, atUnknown);
    OpenArchiveOf(aFileName, nullptr, Type);
  }
  DoChange();
}

void TAbCustomZipBrowser::SetStream(TStream* aStream) {
  if (Busy()) throw EAbArchiveBusy();
  FFileName.clear();
  TBusyScope Scope(this);
  SaveAndFreeArchive();
  if (aStream) {
    const TAbArchiveType Type = FForceType ? FArchiveType : AbDetermineArcType(aStream);
    OpenArchiveOf(String(), aStream, Type);
  }
  DoChange();
}
