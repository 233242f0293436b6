/*
 * Keeps the extraction settings of a zip component and lends them to the archive it has open. The
 * setters store a value in the component and pass it on to an open archive, and InitArchive copies
 * the stored values and the event hooks into a new one, so both orders of setting and opening give
 * the same result. Each extract or test call goes through BeginOperation, then holds a TBusyScope
 * while the archive does the work. Questions from the archive come back through the Do methods.
 */
#include "AbUnzper.h"

#include "AbExcept.h"
#include "AbUnzPrc.h"

void TAbCustomUnZipper::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FExtractOptions = {eoCreateDirs};
  FPasswordRetries = AbDefPasswordRetries;
}

void TAbCustomUnZipper::SetFileName(const String& aFileName) {
  // Tested before the file is looked at, so a name change in the middle of an operation fails
  // whatever the new name is.
  if (Busy()) throw EAbArchiveBusy();
  if (!aFileName.empty()) {
    if (!FileExists(aFileName)) throw EAbFileNotFound();
    // AbFileGetSize gives -1 when the file can't be queried and 0 when it is empty; both are
    // refused here. An empty name skips these tests and goes straight to the inherited setter.
    if (AbFileGetSize(aFileName) <= 0) throw EAbBadStream();
  }
  inherited::SetFileName(aFileName);
}

void TAbCustomUnZipper::SetExtractOptions(TAbExtractOptions Value) {
  FExtractOptions = Value;
  if (FArchive) FArchive->SetExtractOptions(Value);
}

void TAbCustomUnZipper::SetPasswordRetries(Byte Value) {
  FPasswordRetries = Value;
  if (TAbZipArchive* Zip = ZipArchive()) Zip->SetPasswordRetries(Value);
}

void TAbCustomUnZipper::InitArchive() {
  inherited::InitArchive();
  // The inherited call may leave no archive, and then there is nothing to set up.
  if (!FArchive) return;
  FArchive->SetExtractOptions(FExtractOptions);
  // Bound to the component's own method and not to the event, so a handler assigned or removed
  // later takes effect without another InitArchive.
  FArchive->OnConfirmOverwrite = TAbConfirmOverwriteEvent(this, &TAbCustomUnZipper::DoConfirmOverwrite);
  FArchive->OverwriteAsked = [this] { return bool(OnConfirmOverwrite); };
  if (TAbZipArchive* Zip = ZipArchive()) {
    Zip->SetPasswordRetries(FPasswordRetries);
    Zip->OnNeedPassword = TAbNeedPasswordEvent(this, &TAbCustomUnZipper::DoNeedPassword);
    Zip->ExtractHelper = TAbArchiveItemExtractEvent::Bind(&AbUnzip);
    Zip->ExtractToStreamHelper = TAbArchiveItemExtractToStreamEvent::Bind(&AbUnzipToStream);
    Zip->TestHelper = TAbArchiveItemTestEvent::Bind(&AbTestZipItem);
  }
}

void TAbCustomUnZipper::DoConfirmOverwrite(String& Name, bool& Confirm) {
  // With no handler the answer stays True.
  Confirm = true;
  if (OnConfirmOverwrite) OnConfirmOverwrite(Name, Confirm);
}

void TAbCustomUnZipper::DoNeedPassword(TObject*, String& NewPassword) {
  if (!OnNeedPassword) return;
  OnNeedPassword(this, NewPassword);
  // Stored in the component as well, so the Password property shows the last answer given.
  SetPassword(NewPassword);
}

TAbArchive* TAbCustomUnZipper::BeginOperation() {
  // Comes before the busy test, so a missing archive is the error reported first.
  TAbArchive* Archive = CheckArchive();
  if (Busy()) throw EAbArchiveBusy();
  return Archive;
}

void TAbCustomUnZipper::ExtractAt(Integer Index, const String& NewName) {
  TAbArchive* Archive = BeginOperation();
  // Opened only after BeginOperation, whose Busy() test would otherwise meet this operation's own
  // mark. As a local object it also ends when the archive raises.
  TBusyScope Scope(this);
  Archive->ExtractAt(Index, NewName);
}

void TAbCustomUnZipper::ExtractFiles(const String& FileMask) {
  TAbArchive* Archive = BeginOperation();
  TBusyScope Scope(this);
  Archive->ExtractFiles(FileMask);
}

void TAbCustomUnZipper::ExtractFilesEx(const String& FileMask, const String& ExclusionMask) {
  TAbArchive* Archive = BeginOperation();
  TBusyScope Scope(this);
  Archive->ExtractFilesEx(FileMask, ExclusionMask);
}

void TAbCustomUnZipper::ExtractToStream(const String& aFileName, TStream* ToStream) {
  TAbArchive* Archive = BeginOperation();
  TBusyScope Scope(this);
  Archive->ExtractToStream(aFileName, ToStream);
}

void TAbCustomUnZipper::ExtractTaggedItems() {
  TAbArchive* Archive = BeginOperation();
  TBusyScope Scope(this);
  Archive->ExtractTaggedItems();
}

void TAbCustomUnZipper::TestTaggedItems() {
  TAbArchive* Archive = BeginOperation();
  TBusyScope Scope(this);
  Archive->TestTaggedItems();
}

// ---------------------------------------------------------------------------
void TAbUnZipper::Published(TPropertyTable& P) {
  using U = TAbUnZipper;
  P.Property(u"ArchiveProgressMeter", &U::ArchiveProgressMeterComponent, &U::SetArchiveProgressMeterComponent);
  P.Property(u"ItemProgressMeter", &U::ItemProgressMeterComponent, &U::SetItemProgressMeterComponent);
  P.Property(u"BaseDirectory", &U::BaseDirectory, &U::SetBaseDirectory);
  // 1 is the set holding just eoCreateDirs, the first name of the enumeration (bit 0). It has to
  // agree with what Create assigns.
  P.Property(u"ExtractOptions", &U::ExtractOptions, &U::SetExtractOptions).SetDefault(1);
  P.Property(u"LogFile", &U::LogFile, &U::SetLogFile);
  P.Property(u"Logging", &U::Logging, &U::SetLogging).SetDefault(0);
  P.Property(u"OnArchiveProgress", &U::OnArchiveProgress, &U::OnArchiveProgress);
  P.Property(u"OnArchiveItemProgress", &U::OnArchiveItemProgress, &U::OnArchiveItemProgress);
  P.Property(u"OnChange", &U::OnChange, &U::OnChange);
  P.Property(u"OnConfirmOverwrite", &U::OnConfirmOverwrite, &U::OnConfirmOverwrite);
  P.Property(u"OnConfirmProcessItem", &U::OnConfirmProcessItem, &U::OnConfirmProcessItem);
  P.Property(u"OnLoad", &U::OnLoad, &U::OnLoad);
  P.Property(u"OnNeedPassword", &U::OnNeedPassword, &U::OnNeedPassword);
  P.Property(u"OnRequestImage", &U::OnRequestImage, &U::SetOnRequestImage);
  P.Property(u"OnProcessItemFailure", &U::OnProcessItemFailure, &U::OnProcessItemFailure);
  P.Property(u"OnRequestLastDisk", &U::OnRequestLastDisk, &U::SetOnRequestLastDisk);
  P.Property(u"OnRequestNthDisk", &U::OnRequestNthDisk, &U::SetOnRequestNthDisk);
  P.Property(u"Password", &U::Password, &U::SetPassword);
  P.Property(u"PasswordRetries", &U::PasswordRetries, &U::SetPasswordRetries).SetDefault(AbDefPasswordRetries);
  P.Property(u"TempDirectory", &U::TempDirectory, &U::SetTempDirectory);
  // Last: a form description sets everything else before the archive opens.
  P.Property(u"FileName", &U::FileName, &U::SetFileName);
}
