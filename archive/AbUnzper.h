// The unzipper component: a zip browser that extracts, with extract
// options, a password dialogue and overwrite questions. TAbUnZipper is its
// published form for form descriptions.
#pragma once

#include "AbZBrows.h"

inline const TEnumInfo& EnumInfoOf(TAbExtractOption) {
  static const TEnumInfo Info(u"TAbExtractOption", u"eoCreateDirs, eoRestorePath");
  return Info;
}

class TAbCustomUnZipper : public TAbCustomZipBrowser {
  NV_CLASS(TAbCustomUnZipper, TAbCustomZipBrowser)
 public:
  void Create(TComponent* AOwner) override;
  void InitArchive() override;
  // A missing file raises EAbFileNotFound, an empty one EAbBadStream.
  void SetFileName(const String& aFileName) override;
  // Asks OnConfirmOverwrite; the archive hears that the question asks
  // anyone only while that is set (an override that asks by itself sets
  // the archive's OverwriteAsked after InitArchive).
  virtual void DoConfirmOverwrite(String& Name, bool& Confirm);
  virtual void DoNeedPassword(TObject* Sender, String& NewPassword);

  // Without an open archive these raise EAbNoArchive; while another
  // operation of this component runs, EAbArchiveBusy.
  void ExtractAt(Integer Index, const String& NewName);
  void ExtractFiles(const String& FileMask);
  void ExtractFilesEx(const String& FileMask, const String& ExclusionMask);
  void ExtractToStream(const String& aFileName, TStream* ToStream);
  void ExtractTaggedItems();
  void TestTaggedItems();

  TAbExtractOptions ExtractOptions() const { return FExtractOptions; }
  void SetExtractOptions(TAbExtractOptions Value);
  Byte PasswordRetries() const { return FPasswordRetries; }
  void SetPasswordRetries(Byte Value);
  TAbConfirmOverwriteEvent OnConfirmOverwrite;
  TAbNeedPasswordEvent OnNeedPassword;

 protected:
  // The archive for an operation, which runs inside Scope.
  TAbArchive* BeginOperation();
  TAbExtractOptions FExtractOptions = {eoCreateDirs};
  Byte FPasswordRetries = AbDefPasswordRetries;
};

class TAbUnZipper : public TAbCustomUnZipper {
  NV_CLASS(TAbUnZipper, TAbCustomUnZipper)
 public:
  static void Published(TPropertyTable& P);
};
