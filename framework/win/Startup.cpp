// Start-up and shutdown of the Windows part: the globals, the class
// registrations the form reader needs and the resource lookup of form
// descriptions.
#include "ActnList.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace {
// Null stands for the program's own module.
HMODULE FormModule = nullptr;
bool Started = false;

TStream* FindFormResource(const String& ResName) {
  HMODULE Module = FormModule ? FormModule : GetModuleHandleW(nullptr);
  std::wstring Name(ResName.begin(), ResName.end());
  // Looked up first so that a missing form description gives null instead of a stream. The number
  // 10 here and the text "#10" below name the same resource type.
  if (!FindResourceW(Module, Name.c_str(), MAKEINTRESOURCEW(10))) return nullptr;
  return New<TResourceStream>(reinterpret_cast<NativeUInt>(Module), ResName, String(u"#10"));
}
}  // namespace

// Takes effect at the next look-up, so it must be called before the forms stored in that module
// are read.
void SetFormResourceModule(HMODULE Module) { FormModule = Module; }

void StartFramework() {
  if (Started) return;
  // Set before the work, so a further call returns at once, even one made while start-up is
  // running.
  Started = true;
  InitGraphics();
  RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(), TGraphicControl::StaticClass(),
                   TCustomControl::StaticClass(), THintWindow::StaticClass(), TCustomForm::StaticClass(),
                   TForm::StaticClass(), TButton::StaticClass(), TCheckBox::StaticClass(),
                   TRadioButton::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                   TListBox::StaticClass(), TLabel::StaticClass(), TPanel::StaticClass(), TImage::StaticClass(),
                   TPaintBox::StaticClass(), TTimer::StaticClass(), TProgressBar::StaticClass(),
                   TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass(),
                   TAction::StaticClass(), TActionList::StaticClass(), TFileOpenDialog::StaticClass(),
                   TFileSaveDialog::StaticClass(), TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                   TOpenPictureDialog::StaticClass(), TSavePictureDialog::StaticClass(),
                   TMessageForm::StaticClass()});
  // Classes and finder are in place before Application is created. Each of the three globals is
  // made only if it does not exist yet.
  SetFormResourceFinder(&FindFormResource);
  if (!Mouse) Mouse = New<TMouse>();
  if (!Screen) Screen = New<TScreen>(nullptr);
  if (!Application) Application = New<TApplication>(nullptr);
}

void StopFramework() {
  if (!Started) return;
  // Allows a later StartFramework to create the globals again; the class registrations are not
  // undone here.
  Started = false;
  // The application goes first (it frees the forms), while Screen and Mouse
  // still exist for their destructors.
  if (Application) {
    Application->Free();
    Application = nullptr;
  }
  FreeAndNil(Screen);
  FreeAndNil(Mouse);
  // Comes last, after the forms and their controls are gone.
  FreePatternBitmaps();
}
