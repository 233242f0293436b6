#include "SetupModules.h"

#include "AbComCtrls.h"
#include "Forms.h"
#include "Unit1.h"
#include "dxControlsModules.h"
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"
#include "dxWizardControl.h"

namespace {
const TdxModule FrameworkModule = {u"Framework", &StartFramework, &StopFramework};
// The archive components the form description names.
const TdxModule AbComponentsModule = {u"AbComCtrls", &AbRegisterComponents, nullptr};

void Append(std::vector<const TdxModule*>& AList, std::span<const TdxModule* const> AModules) {
  AList.insert(AList.end(), AModules.begin(), AModules.end());
}
}  // namespace

const std::vector<const TdxModule*>& SetupModules() {
  static const std::vector<const TdxModule*> List = [] {
    std::vector<const TdxModule*> L{&FrameworkModule, &AbComponentsModule};
    Append(L, dxFoundationModules());
    Append(L, dxLookAndFeelModules());
    Append(L, dxSkinsModules());
    Append(L, dxWizardControlModules());
    Append(L, dxEditorsModules());
    Append(L, dxEditControlModules());
    Append(L, dxControlsModules());
    L.push_back(&Unit1Module);
    return L;
  }();
  return List;
}

int RunSetupProgram(std::span<const TdxModule* const> AModules, const std::function<void()>& ACreateForms) {
  try {
    dxStartModules(AModules);
  } catch (const Exception& E) {
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(E.Message().c_str()), L"NORVEL PM - Setup",
                MB_OK | MB_ICONERROR);
    return 1;
  } catch (...) {
    return 1;
  }
  int Code = 0;
  try {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    ACreateForms();
    Application->Run();
  } catch (...) {
    // The main form could not be made: shown by the application's handler.
    Application->HandleException(Application);
    Code = 1;
  }
  // The forms live until the loop ends: their controls go while the skins,
  // painters, hooks and GDI+ they use are still there.
  try {
    Application->CancelHint();
    Application->DestroyComponents();
  } catch (...) {
    Code = Code ? Code : 1;
  }
  try {
    dxStopModules(AModules);
  } catch (...) {
    Code = Code ? Code : 1;
  }
  return Code;
}
