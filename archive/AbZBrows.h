// The zip browser: makes the archive object of the right type when the file
// name (or a stream) is set, and carries the zip archive's password and
// disk requests.
#pragma once

#include "AbBrowse.h"

class TAbCustomZipBrowser : public TAbBaseBrowser {
  NV_CLASS(TAbCustomZipBrowser, TAbBaseBrowser)
 public:
  void InitArchive() override;
  void SetFileName(const String& aFileName) override;
  virtual TAbZipItem* GetItem(Integer Index) const;
  // The comment is read-only here.
  virtual void SetZipfileComment(const String&) {}

  // Opens the archive over the caller's stream (not owned); clears FileName.
  void SetStream(TStream* aStream);
  TStream* Stream() const { return FArchive ? FArchive->Stream() : nullptr; }
  TAbZipItem* Items(Integer Index) const { return GetItem(Index); }
  String ZipfileComment() const;
  const String& Password() const { return FPassword; }
  void SetPassword(const String& Value);
  bool TarAutoHandle() const { return FTarAutoHandle; }
  void SetTarAutoHandle(bool Value);
  const TAbRequestDiskEvent& OnRequestLastDisk() const { return FOnRequestLastDisk; }
  void SetOnRequestLastDisk(const TAbRequestDiskEvent& Value);
  const TAbRequestNthDiskEvent& OnRequestNthDisk() const { return FOnRequestNthDisk; }
  void SetOnRequestNthDisk(const TAbRequestNthDiskEvent& Value);
  TAbRequestDiskEvent OnRequestBlankDisk;

 protected:
  TAbZipArchive* ZipArchive() const { return dynamic_cast<TAbZipArchive*>(FArchive); }
  String FPassword;
  TAbRequestDiskEvent FOnRequestLastDisk;
  TAbRequestNthDiskEvent FOnRequestNthDisk;
  bool FTarAutoHandle = false;

 private:
  // Creates, initialises and loads the archive of the detected type.
  void OpenArchiveOf(const String& FileName, TStream* Stream, TAbArchiveType Type);
};
