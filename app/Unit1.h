// The installer's main form: a borderless window holding the skinned
// three-page wizard (folder, copying, result), the folder choice, the
// dialogs, the window drag and the installation step that extracts the
// payload, writes the desktop shortcut and reports the result.
#pragma once

#include "AbArcTyp.h"
#include "AbComCtrls.h"
#include "AbUnzper.h"
#include "Dialogs.h"
#include "Forms.h"
#include "cxButtonEdit.h"
#include "cxGroupBox.h"
#include "cxImage.h"
#include "cxLabel.h"
#include "dxCore.h"
#include "dxSkinController.h"
#include "dxWizardControl.h"

#include <functional>
#include <initializer_list>

// A failed call of the shell link object: the HRESULT in the message.
NV_EXCEPTION(EAppLinkError, Exception);
// A step outcome that is not a success though nothing raised (entries that
// failed, a missing product file, no desktop, a cancel).
NV_EXCEPTION(EAppStepError, Exception);

inline constexpr const char16_t* SAppSuccess = u"Ba\u015far\u0131yla Tamamland\u0131";
inline constexpr const char16_t* SAppFailure =
    u"Kurulum esnas\u0131nda bir hata olu\u015ftu. \u0130\u015flem tamamlanamad\u0131 ! ";
inline constexpr const char16_t* SAppNoDesktop = u"Masa\u00fcst\u00fc klas\u00f6r\u00fc bulunamad\u0131.";
inline constexpr const char16_t* SAppConfirmCancel = u"Emin misiniz?";
inline constexpr const char16_t* SAppChooseFolder = u"Kurulum i\u00e7in yol se\u00e7iniz";
inline constexpr const char16_t* SAppOk = u"Tamam";
inline constexpr const char16_t* SAppCancel = u"\u0130ptal";

class TForm1 : public TForm {
  NV_CLASS(TForm1, TForm)
 public:
  // Set by the form reader from the description.
  TcxGroupBox* cxGroupBox1 = nullptr;
  TdxWizardControl* dxWizardControl1 = nullptr;
  TdxWizardControlPage* dxWizardControlPage1 = nullptr;
  TcxLabel* cxLabel1 = nullptr;
  TcxButtonEdit* cxButtonEdit_KurulumYolu = nullptr;
  TdxWizardControlPage* dxWizardControlPage2 = nullptr;
  TcxLabel* cxLabel2 = nullptr;
  TAbProgressBar* AbProgressBar1 = nullptr;
  TcxLabel* cxLabel3 = nullptr;
  TAbProgressBar* AbProgressBar2 = nullptr;
  TcxLabel* cxLabel4 = nullptr;
  TdxWizardControlPage* dxWizardControlPage3 = nullptr;
  TcxLabel* cxLabel_TamamlanmaDurumu = nullptr;
  TcxImage* cxImage_Basari = nullptr;
  TcxImage* cxImage_Hata = nullptr;
  TFileOpenDialog* FileOpenDialog1 = nullptr;
  TdxSkinController* dxSkinController1 = nullptr;
  TAbUnZipper* AbUnZipper1 = nullptr;

  void FormCreate(TObject* Sender);
  void cxGroupBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void dxWizardControlPageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void dxWizardControl1InfoPanelClick(TObject* Sender, bool& AHandled);
  void cxButtonEdit_KurulumYoluPropertiesButtonClick(TObject* Sender, Integer AButtonIndex);
  void dxWizardControl1ButtonClick(TObject* Sender, TdxWizardControlButtonKind AKind, bool& AHandled);
  void dxWizardControl1PageChanging(TObject* Sender, TdxWizardControlCustomPage* ANewPage, bool& AAllow);
  void dxWizardControl1PageChanged(TObject* Sender);
  void dxWizardControl1Click(TObject* Sender);
  void AbUnZipper1ArchiveItemProgress(TObject* Sender, TAbArchiveItem* Item, Byte Progress, bool& Abort);
  void AbUnZipperProcessItemFailure(TObject* Sender, TAbArchiveItem* Item, TAbProcessType ProcessType,
                                    TAbErrorClass ErrorClass, Integer ErrorCode);

  // The installation folder's text (the button edit's).
  String InstallFolder();
  void SetInstallFolder(const String& AFolder);
  // Whether the installation step is running.
  bool StepRunning() const { return FStepRunning; }

  static void Published(TPropertyTable& P);

 private:
  void StartWindowDrag();
  void RunInstallationStep();
  void ShowResult(bool ASuccess);

  bool FStepRunning = false;
  // The step's own move to the result page, the one change allowed while it runs.
  bool FMovingToResult = false;
  bool FCancelConfirmed = false;
  Integer FItemFailures = 0;
  // Names the latest entry on the item label when AForce or when
  // AppItemLabelInterval has passed since the label last changed.
  void ShowItemName(bool AForce);

  // The entry last reported and whether the label names it yet.
  TAbArchiveItem* FLabelledItem = nullptr;
  String FItemName;
  bool FItemNamePending = false;
  ULONGLONG FItemNameTick = 0;
};

extern TForm1* Form1;
// The last result text shown on the result page.
extern String HataDurum;

// The Windows system folder.
String SystemDir();
// The installer's message box: the platform's message dialog for Msg, kept
// on top, its push buttons captioned from Captions in order, captioned
// Caption; returns the modal result.
Integer P_MessageDialog(const String& Caption, const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        std::initializer_list<String> Captions);
// The desktop folder (no trailing "\"); AFound False and the text
// "Masaüstü klasörü bulunamadı." when the shell has none.
String GetDesktopFolder(bool& AFound);
// Writes a shortcut through the shell link object; every failed call raises
// EAppLinkError.
void CreateLink(const String& Target, const String& Args, const String& WorkDir, const String& LinkName);

// Replaceable for tests: the folder the payload lies in (the program's, with
// a trailing "\"), the shell's desktop lookup and the folder pick (True with
// the chosen folder when the user confirms).
extern std::function<String()> AppPayloadFolder;
extern std::function<bool(String& AFolder)> AppDesktopLookup;
// The shell's DLL, which the desktop lookup loads before calling into it.
extern const wchar_t* AppShellLibrary;
extern std::function<bool(TFileOpenDialog* ADialog, String& AFolder)> AppPickFolder;

// The shortest time between two names on the item label while the step
// runs, in ms (the last entry's name always shows). Each name lays the label
// out and repaints it over the page (several ms where the display is
// remote); ten names a second are more than anyone reads. The bars keep
// the pump's own pace. Tests set 0 to see every entry named.
inline unsigned AppItemLabelInterval = 100;

// Registers TForm1 for its form description; the module empties HataDurum
// when it stops.
extern const TdxModule Unit1Module;
