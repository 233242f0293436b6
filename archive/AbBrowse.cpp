/*
 * Keeps an archive component's settings apart from the archive object, so that they outlast it:
 * the setters store a value and most pass it on at once if an archive is open, and InitArchive
 * hands the stored values to a new one. Events travel the other way, from the archive through the
 * Do methods to the progress meters and then to the component's own handlers. The second half
 * finds the type of an archive, first from the file extension and then by asking the matching
 * Verify function about the content.
 */
#include "AbBrowse.h"

#include "AbBzip2Typ.h"
#include "AbCabTyp.h"
#include "AbExcept.h"
#include "AbGzTyp.h"
#include "AbTarTyp.h"

void TAbBaseComponent::Published(TPropertyTable& P) {
  // Always the same text: not worth writing.
  P.Property(u"Version", &TAbBaseComponent::Version, &TAbBaseComponent::SetVersion).Stored(false);
}

// ---------------------------------------------------------------------------
// TAbBaseBrowser

TAbBaseBrowser::TBusyScope::TBusyScope(TAbBaseBrowser* Owner) : FOwner(Owner) { ++FOwner->FBusy; }

void TAbBaseBrowser::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FArchiveType = atUnknown;
  FForceType = false;
}

void TAbBaseBrowser::Destroy() {
  FreeAndNil(FArchive);
  inherited::Destroy();
}

TAbArchive* TAbBaseBrowser::CheckArchive() const {
  if (!FArchive) throw EAbNoArchive();
  return FArchive;
}

void TAbBaseBrowser::SaveAndFreeArchive() {
  if (!FArchive) return;
  try {
    FArchive->Save();
  } catch (const Exception&) {
    // Closing never fails; an archive opened for reading has nothing to lose.
  }
  FreeAndNil(FArchive);
}

void TAbBaseBrowser::CloseArchive() {
  // Closing is no more than setting an empty file name; the descendant's SetFileName does the
  // work.
  if (!FFileName.empty()) SetFileName(String());
}

void TAbBaseBrowser::ClearTags() { CheckArchive()->ClearTags(); }
void TAbBaseBrowser::TagItems(const String& FileMask) { CheckArchive()->TagItems(FileMask); }
void TAbBaseBrowser::UnTagItems(const String& FileMask) { CheckArchive()->UnTagItems(FileMask); }
// The lookups and counters from here to Status answer -1, 0 or asInvalid without an archive,
// whereas Items and the tag methods go through CheckArchive and raise EAbNoArchive.
Integer TAbBaseBrowser::FindItem(TAbArchiveItem* aItem) const { return FArchive ? FArchive->FindItem(aItem) : -1; }
Integer TAbBaseBrowser::FindFile(const String& aFileName) const {
  return FArchive ? FArchive->FindFile(aFileName) : -1;
}
Integer TAbBaseBrowser::Count() const { return FArchive ? FArchive->Count() : 0; }
TAbArchiveStatus TAbBaseBrowser::Status() const { return FArchive ? FArchive->Status() : asInvalid; }
TAbArchiveItem* TAbBaseBrowser::Items(Integer Index) const { return CheckArchive()->Items(Index); }

void TAbBaseBrowser::SetArchiveType(TAbArchiveType Value) {
  // Busy holds for as long as some TBusyScope on this component is alive.
  if (Busy()) throw EAbArchiveBusy();
  FArchiveType = Value;
}

void TAbBaseBrowser::SetBaseDirectory(const String& Value) {
  if (FArchive) {
    FArchive->SetBaseDirectory(Value);
    // Read back from the archive, so that the property shows what the archive holds and not just
    // what was asked for.
    FBaseDirectory = FArchive->BaseDirectory();
  } else {
    FBaseDirectory = Value;
  }
}

void TAbBaseBrowser::SetLogFile(const String& Value) {
  FLogFile = Value;
  // In the designer the name is only stored: no archive is touched and Logging keeps its value.
  if (ComponentState().Contains(csDesigning)) return;
  if (FArchive) FArchive->SetLogFile(Value);
  // A name switches logging on and an empty one switches it off, so a caller who wants a name
  // without logging has to set Logging after LogFile.
  SetLogging(!Value.empty());
}

void TAbBaseBrowser::SetLogging(bool Value) {
  FLogging = Value;
  if (!ComponentState().Contains(csDesigning) && FArchive) FArchive->SetLogging(Value);
}

void TAbBaseBrowser::SetTempDirectory(const String& Value) {
  FTempDirectory = Value;
  if (FArchive) FArchive->SetTempDirectory(Value);
}

void TAbBaseBrowser::SetOnRequestImage(const TAbRequestImageEvent& Value) {
  FOnRequestImage = Value;
  if (FArchive) FArchive->OnRequestImage = Value;
}

// Meters are interfaces of components; the component's free-notification
// drops a meter that goes away.
void TAbBaseBrowser::SetMeter(IAbProgressMeter*& Field, IAbProgressMeter* Value) {
  IAbProgressMeter* Old = Field;
  // Field changes before the test below, which asks whether either meter still uses Old. When one
  // bar serves as both meters and only one is cleared, Old is still found in the other field and
  // its notification stays.
  Field = Value;
  // One component may serve as both meters.
  if (auto* C = dynamic_cast<TComponent*>(Old); C && Old != FItemProgressMeter && Old != FArchiveProgressMeter)
    C->RemoveFreeNotification(this);
  if (auto* C = dynamic_cast<TComponent*>(Value)) C->FreeNotification(this);
}

void TAbBaseBrowser::SetArchiveProgressMeter(IAbProgressMeter* Value) { SetMeter(FArchiveProgressMeter, Value); }
void TAbBaseBrowser::SetItemProgressMeter(IAbProgressMeter* Value) { SetMeter(FItemProgressMeter, Value); }

TComponent* TAbBaseBrowser::ArchiveProgressMeterComponent() const {
  return dynamic_cast<TComponent*>(FArchiveProgressMeter);
}
void TAbBaseBrowser::SetArchiveProgressMeterComponent(TComponent* Value) {
  SetArchiveProgressMeter(Supports<IAbProgressMeter>(Value));
}
TComponent* TAbBaseBrowser::ItemProgressMeterComponent() const { return dynamic_cast<TComponent*>(FItemProgressMeter); }
void TAbBaseBrowser::SetItemProgressMeterComponent(TComponent* Value) {
  SetItemProgressMeter(Supports<IAbProgressMeter>(Value));
}

void TAbBaseBrowser::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  IAbProgressMeter* Meter = Supports<IAbProgressMeter>(AComponent);
  if (!Meter) return;
  // Both fields are compared, with no early exit, because the same component may sit in both; a
  // pointer left behind would be called at the next progress event.
  if (Meter == FItemProgressMeter) FItemProgressMeter = nullptr;
  if (Meter == FArchiveProgressMeter) FArchiveProgressMeter = nullptr;
}

void TAbBaseBrowser::Loaded() {
  inherited::Loaded();
  DoChange();
}

void TAbBaseBrowser::ResetMeters() {
  if (FArchiveProgressMeter) FArchiveProgressMeter->Reset();
  if (FItemProgressMeter) FItemProgressMeter->Reset();
}

// The archive's sender is ignored here and in the other Do methods: handlers receive this
// component instead.
void TAbBaseBrowser::DoArchiveItemProgress(TObject*, TAbArchiveItem* Item, Byte Progress, bool& Abort) {
  // Set before the handler runs, so that without a handler, or with one that leaves it alone, the
  // answer is to go on.
  Abort = false;
  if (FItemProgressMeter) FItemProgressMeter->DoProgress(Progress);
  if (OnArchiveItemProgress) OnArchiveItemProgress(this, Item, Progress, Abort);
}

void TAbBaseBrowser::DoArchiveProgress(TObject*, Byte Progress, bool& Abort) {
  Abort = false;
  if (FArchiveProgressMeter) FArchiveProgressMeter->DoProgress(Progress);
  if (OnArchiveProgress) OnArchiveProgress(this, Progress, Abort);
}

void TAbBaseBrowser::DoChange() {
  if (OnChange) OnChange(this);
}

void TAbBaseBrowser::DoConfirmProcessItem(TObject*, TAbArchiveItem* Item, TAbProcessType ProcessType,
                                          bool& Confirm) {
  Confirm = true;
  // A new item is about to start, so its meter goes back before the handler is asked.
  if (FItemProgressMeter) FItemProgressMeter->Reset();
  if (OnConfirmProcessItem) OnConfirmProcessItem(this, Item, ProcessType, Confirm);
}

void TAbBaseBrowser::DoLoad(TObject*) {
  if (OnLoad) OnLoad(this);
}

void TAbBaseBrowser::DoProcessItemFailure(TObject*, TAbArchiveItem* Item, TAbProcessType ProcessType,
                                          TAbErrorClass ErrorClass, Integer ErrorCode) {
  if (OnProcessItemFailure) OnProcessItemFailure(this, Item, ProcessType, ErrorClass, ErrorCode);
}

// Expects FArchive to be assigned already. The meters are reset even when there is none, which
// clears what the last archive left on them.
void TAbBaseBrowser::InitArchive() {
  ResetMeters();
  if (!FArchive) return;
  FArchive->SetSpanningThreshold(FSpanningThreshold);
  FArchive->SetLogFile(FLogFile);
  FArchive->SetLogging(FLogging);
  FArchive->SetTempDirectory(FTempDirectory);
  // Goes through the setter, not straight to the archive, so that FBaseDirectory also takes over
  // the archive's form of the path.
  SetBaseDirectory(FBaseDirectory);
  // These hooks lead to Do methods that look up the component's handler at each call, so a handler
  // assigned later works without another InitArchive.
  FArchive->OnArchiveProgress = TAbArchiveProgressEvent(this, &TAbBaseBrowser::DoArchiveProgress);
  FArchive->OnArchiveItemProgress = TAbArchiveItemProgressEvent(this, &TAbBaseBrowser::DoArchiveItemProgress);
  FArchive->OnConfirmProcessItem = TAbArchiveItemConfirmEvent(this, &TAbBaseBrowser::DoConfirmProcessItem);
  FArchive->OnLoad = TAbArchiveEvent(this, &TAbBaseBrowser::DoLoad);
  FArchive->OnProcessItemFailure = TAbArchiveItemFailureEvent(this, &TAbBaseBrowser::DoProcessItemFailure);
  // The handler itself is copied here, with no Do method between, which is why SetOnRequestImage
  // must also update an open archive.
  FArchive->OnRequestImage = FOnRequestImage;
}

// ---------------------------------------------------------------------------
// Type detection

// Every type is named here, so that a program linking the library sees
// them all; a table filled from the type modules would be dropped by the
// linker with the modules nothing else refers to.
namespace {
TAbArchiveType GuessFromExtension(const String& FN) {
  static const std::pair<const char16_t*, TAbArchiveType> Guesses[] = {
      {u".ZIP", atZip}, {u".JAR", atZip}, {u".EXE", atSelfExtZip}, {u".TAR", atTar},     {u".GZ", atGzip},
      {u".TGZ", atGzippedTar}, {u".CAB", atCab}, {u".BZ2", atBzip2}, {u".TBZ", atBzippedTar}};
  // Only the last extension counts, in either case: "a.tar.gz" gives atGzip, while "a.tgz" gives
  // atGzippedTar.
  const String Ext = UpperCase(ExtractFileExt(FN));
  for (const auto& [E, Type] : Guesses)
    if (Ext == E) return Type;
  return atUnknown;
}
}  // namespace

TAbArchiveType AbDetermineArcType(TStream* aStream) {
  // The first check that recognises the content decides, so the order matters for content that
  // more than one would accept. The stream is not rewound between checks; each one has to leave
  // the position as it found it.
  for (auto Check : {VerifySelfExtracting, VerifyZip, VerifyTar, VerifyGZip, VerifyBzip2}) {
    const TAbArchiveType Result = Check(aStream);
    if (Result != atUnknown) return Result;
  }
  return VerifyCab(aStream);
}

TAbArchiveType AbDetermineArcType(const String& FN, TAbArchiveType AssertType) {
  TAbArchiveType Result = AssertType == atUnknown ? GuessFromExtension(FN) : AssertType;
  // With no content to look at, the guess or the asserted type stands: "new.zip" that does not
  // exist yet gives atZip.
  if (!FileExists(FN) || AbFileGetSize(FN) <= 0) return Result;
  // Sharing denies nothing, so a file that another program has open can still be examined if that
  // program permits it.
  TOwned<TFileStream> Strm(New<TFileStream>(FN, Word(fmOpenRead | fmShareDenyNone)));
  // Only the check for the expected type runs, and its answer is final: a zip file named "a.tar"
  // is shown to VerifyTar alone. The full search is kept for names that give no guess.
  switch (Result) {
    case atUnknown:
      return AbDetermineArcType(Strm.get());
    case atZip:
    // No extension leads here; this type comes only from AssertType.
    case atSpannedZip:
      return VerifyZip(Strm.get());
    case atSelfExtZip:
      return VerifySelfExtracting(Strm.get());
    case atTar:
      return VerifyTar(Strm.get());
    case atGzip:
    case atGzippedTar:
      return VerifyGZip(Strm.get());
    case atBzip2:
    case atBzippedTar:
      return VerifyBzip2(Strm.get());
    case atCab:
      return VerifyCab(Strm.get());
    default:
      return atUnknown;
  }
}
