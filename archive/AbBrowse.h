// The archive components' base: a component that owns an archive object,
// routes its events to the component's events and to two progress meters,
// and decides the archive type of a file by its content.
#pragma once

#include "AbArcTyp.h"
#include "AbZipTyp.h"

// What an archive operation reports its progress to (a progress bar).
class IAbProgressMeter : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{4B766704-FD20-40BF-BA40-2EC2DD77B178}");
  virtual void DoProgress(Byte Progress) = 0;
  virtual void Reset() = 0;
};

class TAbBaseComponent : public TComponent {
  NV_CLASS(TAbBaseComponent, TComponent)
 public:
  String Version() const { return u"5.0"; }
  void SetVersion(const String&) {}
  static void Published(TPropertyTable& P);
};

class TAbBaseBrowser : public TAbBaseComponent {
  NV_CLASS(TAbBaseBrowser, TAbBaseComponent)
 public:
  void Create(TComponent* AOwner) override;
  // Frees the archive without saving it.
  void Destroy() override;

  void OpenArchive(const String& aFileName) { SetFileName(aFileName); }
  // Saves (errors swallowed) and frees the archive; nothing without a file name.
  void CloseArchive();
  void ClearTags();
  void TagItems(const String& FileMask);
  void UnTagItems(const String& FileMask);
  Integer FindItem(TAbArchiveItem* aItem) const;
  Integer FindFile(const String& aFileName) const;
  Integer Count() const;
  TAbArchiveStatus Status() const;
  TAbArchiveItem* Items(Integer Index) const;

  // Properties.
  TAbArchive* Archive() const { return FArchive; }
  IAbProgressMeter* ArchiveProgressMeter() const { return FArchiveProgressMeter; }
  void SetArchiveProgressMeter(IAbProgressMeter* Value);
  IAbProgressMeter* ItemProgressMeter() const { return FItemProgressMeter; }
  void SetItemProgressMeter(IAbProgressMeter* Value);
  TAbArchiveType ArchiveType() const { return FArchiveType; }
  // Used when ForceType is set; refused while an operation runs.
  void SetArchiveType(TAbArchiveType Value);
  bool ForceType() const { return FForceType; }
  void SetForceType(bool V) { FForceType = V; }
  const String& BaseDirectory() const { return FBaseDirectory; }
  void SetBaseDirectory(const String& Value);
  const String& FileName() const { return FFileName; }
  const String& LogFile() const { return FLogFile; }
  void SetLogFile(const String& Value);
  bool Logging() const { return FLogging; }
  void SetLogging(bool Value);
  Integer SpanningThreshold() const { return FSpanningThreshold; }
  void SetSpanningThreshold(Integer V) { FSpanningThreshold = V; }
  const String& TempDirectory() const { return FTempDirectory; }
  void SetTempDirectory(const String& Value);
  const TAbRequestImageEvent& OnRequestImage() const { return FOnRequestImage; }

  TAbArchiveProgressEvent OnArchiveProgress;
  TAbArchiveItemProgressEvent OnArchiveItemProgress;
  TNotifyEvent OnChange;
  TAbArchiveItemConfirmEvent OnConfirmProcessItem;
  TAbArchiveEvent OnLoad;
  TAbArchiveItemFailureEvent OnProcessItemFailure;

  // Virtual operations in slot order.
  virtual void ResetMeters();
  virtual void DoArchiveItemProgress(TObject* Sender, TAbArchiveItem* Item, Byte Progress, bool& Abort);
  virtual void DoArchiveProgress(TObject* Sender, Byte Progress, bool& Abort);
  virtual void DoChange();
  virtual void DoConfirmProcessItem(TObject* Sender, TAbArchiveItem* Item, TAbProcessType ProcessType,
                                    bool& Confirm);
  virtual void DoLoad(TObject* Sender);
  virtual void DoProcessItemFailure(TObject* Sender, TAbArchiveItem* Item, TAbProcessType ProcessType,
                                    TAbErrorClass ErrorClass, Integer ErrorCode);
  virtual void SetOnRequestImage(const TAbRequestImageEvent& Value);
  virtual void InitArchive();
  virtual void SetFileName(const String& aFileName) = 0;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Marks an operation on the archive as running for its lifetime. While one
  // runs (progress meters let messages through), the calls that would free
  // or re-enter the archive raise EAbArchiveBusy.
  class TBusyScope {
   public:
    explicit TBusyScope(TAbBaseBrowser* Owner);
    ~TBusyScope() { --FOwner->FBusy; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

   private:
    TAbBaseBrowser* FOwner;
  };
  bool Busy() const { return FBusy > 0; }
  // EAbNoArchive without an archive.
  TAbArchive* CheckArchive() const;
  // Saves the open archive (errors swallowed) and frees it.
  void SaveAndFreeArchive();
  // The components behind the meters, for form descriptions.
  TComponent* ArchiveProgressMeterComponent() const;
  void SetArchiveProgressMeterComponent(TComponent* Value);
  TComponent* ItemProgressMeterComponent() const;
  void SetItemProgressMeterComponent(TComponent* Value);

  TAbArchive* FArchive = nullptr;
  Integer FSpanningThreshold = 0;
  IAbProgressMeter* FItemProgressMeter = nullptr;
  IAbProgressMeter* FArchiveProgressMeter = nullptr;
  String FBaseDirectory;
  String FFileName;
  String FLogFile;
  bool FLogging = false;
  TAbRequestImageEvent FOnRequestImage;
  String FTempDirectory;
  TAbArchiveType FArchiveType = atUnknown;
  bool FForceType = false;

 private:
  void SetMeter(IAbProgressMeter*& Field, IAbProgressMeter* Value);
  Integer FBusy = 0;
};

// The type of a file: guessed from its extension (unless AssertType says),
// then checked against the content when the file is there and not empty.
TAbArchiveType AbDetermineArcType(const String& FN, TAbArchiveType AssertType);
// The type of a stream's content; its position is kept.
TAbArchiveType AbDetermineArcType(TStream* aStream);
