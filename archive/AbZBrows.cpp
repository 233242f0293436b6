#include "AbZBrows.h"

#include <array>

#include "AbExcept.h"

namespace {
std::array<TAbArchiveFactory, atBzippedTar + 1>& Factories() {
  static std::array<TAbArchiveFactory, atBzippedTar + 1> Table{};
  return Table;
}

bool IsZipType(TAbArchiveType Type) { return Type == atZip || Type == atSpannedZip || Type == atSelfExtZip; }
}  // namespace

void AbRegisterArchiveFactory(TAbArchiveType Type, const TAbArchiveFactory& Factory) {
  Factories()[size_t(Type)] = Factory;
}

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
  const TAbArchiveFactory& Factory = Factories()[size_t(FArchiveType)];
  if (!Factory.SetTarAutoHandle) return;
  if (Busy()) throw EAbArchiveBusy();
  TBusyScope Scope(this);
  if (!Factory.SetTarAutoHandle(FArchive, Value)) return;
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
  const Word Mode = fmOpenRead | fmShareDenyNone;
  if (IsZipType(Type)) {
    FArchive = Stream ? New<TAbZipArchive>(Stream, String()) : New<TAbZipArchive>(FileName, Mode);
    InitArchive();
  } else {
    const TAbArchiveFactory& Factory = Factories()[size_t(Type)];
    if (!Factory.Create) throw EAbUnhandledType();
    FArchive = Factory.Create(FileName, Stream, Type, FTarAutoHandle);
    // Only a zip archive takes the zip settings; over a caller's stream
    // every type gets the full initialisation.
    if (Stream)
      InitArchive();
    else
      TAbBaseBrowser::InitArchive();
  }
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
