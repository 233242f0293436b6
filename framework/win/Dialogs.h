// Message dialogs and the system's file and folder dialogs.
#pragma once

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

// Declares message boxes built as forms, the system item dialogs and the classic open and save
// dialogs. Message dialogs are made by free functions that take everything as arguments. The file
// dialogs are components: the caller sets properties, which mostly just store a value in a private
// field, then calls Execute and reads the file name, list and index back through the same getters.
// In both file dialog families one class holds all the state, and the virtual SaveDialog is what
// tells the save variant from the open one. The string lists and collections start as null
// pointers, so Create has to run before they are used.
NV_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
NV_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
        mbHelp, mbClose)
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
// A set records which kinds are present, not the order they are written in, so these constants can
// be compared or combined without regard to order.
inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
// The buttons do not appear in the order written here. They follow the enum, which gives Yes, No,
// Cancel, NoToAll, YesToAll.
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The form of a message dialog; its window class is "TMessageForm".
class TMessageForm : public TForm {
  NV_CLASS(TMessageForm, TForm)
 public:
  // An override does not inherit default arguments in C++, so Dummy = 0 is restated here for calls
  // made through a TMessageForm pointer.
  void CreateNew(TComponent* AOwner, Integer Dummy = 0) override;
  TLabel* Message() const { return FMessage; }

 private:
  // FMessage has a public getter but no setter, so this friendship is how the builder fills it in.
  // Only the overload with a DefaultButton is a friend; the three-argument one cannot touch
  // FMessage directly.
  friend TForm* CreateMessageDialog(const String&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn);
  // Stays null until the label has been made, and Message() returns that null unchanged.
  TLabel* FMessage = nullptr;
};

// A dialog holding, in this order, the icon image (none for mtCustom), the
// message label and one button per requested kind in kind order. The first
// OK or Yes is the default button; Cancel (else No) is the cancel button.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// DefaultButton has no default value, so the number of arguments alone picks the overload: three
// for the OK-or-Yes rule above, four to name the button.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton);
Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx = 0);
// The fourth argument is the help context in both overloads. A caller who wants a default button
// must therefore pass a help context as well, such as 0, and put the button fifth.
Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                   TMsgDlgBtn DefaultButton);
void ShowMessage(const String& Msg);

// ---------------------------------------------------------------------------
// The system's item dialog (files or, with fdoPickFolders, folders).
NV_ENUM(TFileDialogOption, fdoOverWritePrompt, fdoStrictFileTypes, fdoNoChangeDir, fdoPickFolders,
        fdoForceFileSystem, fdoAllNonStorageItems, fdoNoValidate, fdoAllowMultiSelect, fdoPathMustExist,
        fdoFileMustExist, fdoCreatePrompt, fdoShareAware, fdoNoReadOnlyReturn, fdoNoTestFileCreate,
        fdoHideMRUPlaces, fdoHidePinnedPlaces, fdoNoDereferenceLinks, fdoDontAddToRecent, fdoForceShowHidden,
        fdoDefaultNoMiniMode, fdoForcePreviewPaneOn)
using TFileDialogOptions = TSet<TFileDialogOption>;

// One entry of the file type list: a display name paired with its mask. The name goes through the
// accessors inherited from TCollectionItem, while the mask has accessors of its own.
class TFileTypeItem : public TCollectionItem {
  NV_CLASS(TFileTypeItem, TCollectionItem)
 public:
  String DisplayName() const override { return FDisplayName; }
  void SetDisplayName(const String& V) override { FDisplayName = V; }
  const String& FileMask() const { return FFileMask; }
  void SetFileMask(const String& V) { FFileMask = V; }
  // Copying has to cover both strings, so a field added to this class needs a matching step in
  // Assign and, if it is to be published, in Published.
  void Assign(TPersistent* Source) override;
  static void Published(TPropertyTable& P);

 private:
  String FDisplayName, FFileMask;
};

class TFavoriteLinkItem : public TCollectionItem {
  NV_CLASS(TFavoriteLinkItem, TCollectionItem)
 public:
  const String& Location() const { return FLocation; }
  void SetLocation(const String& V) { FLocation = V; }
  void Assign(TPersistent* Source) override;
  static void Published(TPropertyTable& P);

 private:
  String FLocation;
};

// Shared base of the open and save item dialogs. It holds all their settings and results, and the
// subclasses differ only in what SaveDialog answers.
class TCustomFileDialog : public TComponent {
  NV_CLASS(TCustomFileDialog, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // True on OK; false on cancel and on any failure.
  virtual bool Execute();
  // Both overloads are virtual. A subclass that overrides just one hides the other for calls
  // through its own type, unless it adds a using declaration.
  virtual bool Execute(HWND ParentWnd);
  TFileDialogOptions Options() const { return FOptions; }
  // Replaces the whole set. To add one option, start from Options() and pass back the extended
  // set, or the two defaults are lost.
  void SetOptions(TFileDialogOptions V) { FOptions = V; }
  TCollection* FileTypes() const { return FFileTypes; }
  // Passes V to Assign on the existing collection instead of keeping the pointer, so FFileTypes
  // remains the same object and V stays with the caller. FFileTypes must not be null here.
  void SetFileTypes(TCollection* V) { FFileTypes->Assign(V); }
  TCollection* FavoriteLinks() const { return FFavoriteLinks; }
  void SetFavoriteLinks(TCollection* V) { FFavoriteLinks->Assign(V); }
  Integer FileTypeIndex() const { return FFileTypeIndex; }
  void SetFileTypeIndex(Integer V) { FFileTypeIndex = V; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& V) { FFileName = V; }
  // There is no setter for the list; callers work on the object returned.
  TStrings* Files() const { return FFiles; }
  const String& DefaultFolder() const { return FDefaultFolder; }
  void SetDefaultFolder(const String& V) { FDefaultFolder = V; }
  const String& DefaultExtension() const { return FDefaultExtension; }
  void SetDefaultExtension(const String& V) { FDefaultExtension = V; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& V) { FTitle = V; }
  const String& OkButtonLabel() const { return FOkButtonLabel; }
  void SetOkButtonLabel(const String& V) { FOkButtonLabel = V; }
  TNotifyEvent OnExecute;
  static void Published(TPropertyTable& P);

 protected:
  // The hook that separates saving from opening. The base answers false, so a new subclass counts
  // as an open dialog unless it overrides this.
  virtual bool SaveDialog() const { return false; }

 private:
  TFileDialogOptions FOptions = {fdoPathMustExist, fdoFileMustExist};
  TCollection* FFileTypes = nullptr;
  TCollection* FFavoriteLinks = nullptr;
  // Starts at 1 because the Windows file dialogs count file types from 1. The setter does no range
  // check.
  Integer FFileTypeIndex = 1;
  String FFileName, FDefaultFolder, FDefaultExtension, FTitle, FOkButtonLabel;
  TStrings* FFiles = nullptr;
};

class TFileOpenDialog : public TCustomFileDialog {
  NV_CLASS(TFileOpenDialog, TCustomFileDialog)
};

class TFileSaveDialog : public TCustomFileDialog {
  NV_CLASS(TFileSaveDialog, TCustomFileDialog)

 protected:
  bool SaveDialog() const override { return true; }
};

// ---------------------------------------------------------------------------
// The classic open and save dialogs; Filter is "Text|*.txt|All|*.*".
NV_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
        ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
        ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
        ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
        ofForceShowHidden)
using TOpenOptions = TSet<TOpenOption>;

// The classic family repeats the pattern of TCustomFileDialog but shares no base with it below
// TComponent, so a change to one family does not reach the other.
class TOpenDialog : public TComponent {
  NV_CLASS(TOpenDialog, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  virtual bool Execute();
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& V) { FFileName = V; }
  TStrings* Files() const { return FFiles; }
  const String& Filter() const { return FFilter; }
  // Stores the text as given, without checking that names and masks come in pairs.
  void SetFilter(const String& V) { FFilter = V; }
  Integer FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer V) { FFilterIndex = V; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& V) { FInitialDir = V; }
  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& V) { FDefaultExt = V; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& V) { FTitle = V; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions V) { FOptions = V; }
  static void Published(TPropertyTable& P);

 protected:
  virtual bool SaveDialog() const { return false; }

 private:
  String FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
  // Counts name and mask pairs from 1, as the Windows common dialogs do. With
  // "Text|*.txt|All|*.*", 1 selects Text and 2 selects All.
  Integer FFilterIndex = 1;
  TOpenOptions FOptions = {ofHideReadOnly, ofEnableSizing};
  TStrings* FFiles = nullptr;
};

class TSaveDialog : public TOpenDialog {
  NV_CLASS(TSaveDialog, TOpenDialog)

 protected:
  bool SaveDialog() const override { return true; }
};

// Picture dialogs: the filter lists the registered picture formats.
class TOpenPictureDialog : public TOpenDialog {
  NV_CLASS(TOpenPictureDialog, TOpenDialog)
 public:
  // FFilter is private to TOpenDialog, so this class can reach the filter only through SetFilter.
  // A later SetFilter by the caller replaces the whole list.
  void Create(TComponent* AOwner) override;
};

// Derives from TSaveDialog, which gives it SaveDialog() == true. It therefore inherits nothing
// from TOpenPictureDialog and needs a Create of its own.
class TSavePictureDialog : public TSaveDialog {
  NV_CLASS(TSavePictureDialog, TSaveDialog)
 public:
  void Create(TComponent* AOwner) override;
};

// The window a dialog is owned by: the active form, else the main form,
// else the application window.
HWND DialogOwnerWindow();
