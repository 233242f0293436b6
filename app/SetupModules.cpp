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

namespace {
// What a failure says: an exception's own message (after its class, for
// standard error), the text of another standard exception.
String FailureMessage(const std::exception_ptr& AError, bool AWithClass) {
  try {
    std::rethrow_exception(AError);
  } catch (const Exception& E) {
    return AWithClass ? E.ClassName() + u": " + E.Message() : E.Message();
  } catch (const std::exception& E) {
    return UTF8ToString(E.what());
  } catch (...) {
    return u"An exception of an unknown kind";
  }
}

// One line on standard error: what failed and why.
void WriteFailure(const char16_t* AWhat, const std::exception_ptr& AError) {
  // A program started from a desktop has no standard error: nothing to write.
  const HANDLE Err = GetStdHandle(STD_ERROR_HANDLE);
  if (!Err || Err == INVALID_HANDLE_VALUE) return;
  // One line per failure: a message's own line breaks become spaces.
  String Text = u"setup: " + String(AWhat) + u": ";
  for (const Char C : FailureMessage(AError, true))
    if (C != u'\r' && C != u'\n') Text += C;
    else if (Text.back() != u' ') Text += u' ';
  const std::string Line = UTF8Encode(Text + u"\n");
  DWORD Written = 0;
  WriteFile(Err, Line.data(), DWORD(Line.size()), &Written, nullptr);
}

// A failure outside the message loop: written, then shown.
void ReportFailure(const char16_t* AWhat, const std::exception_ptr& Error = std::current_exception()) {
  WriteFailure(AWhat, Error);
  try {
    if (AppShowFailure) AppShowFailure(FailureMessage(Error, false));
  } catch (...) {
    // Nothing more can be told than the line written.
  }
}
}  // namespace

std::function<void(const String&)> AppShowFailure = [](const String& AMessage) {
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(AMessage.c_str()), L"NORVEL PM - Setup", MB_OK | MB_ICONERROR);
};

int RunSetupProgram(std::span<const TdxModule* const> AModules, const std::function<void()>& ACreateForms) {
  try {
    dxStartModules(AModules);
  } catch (...) {
    ReportFailure(u"the modules could not start");
    return 1;
  }
  int Code = 0;
  try {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    ACreateForms();
    Application->Run();
  } catch (...) {
    // The main form could not be made or shown: shown by the application's
    // handler, which needs a desktop; written first in case there is none.
    WriteFailure(u"the main form failed", std::current_exception());
    if (Application) Application->HandleException(Application);
    Code = 1;
  }
  // The forms live until the loop ends: their controls go while the skins,
  // painters, hooks and GDI+ they use are still there. A form that fails to
  // go has left the list, so the others are freed still, while the list
  // shrinks; the first reason is told.
  std::exception_ptr FormsFailure;
  for (Integer Left = -1; Application->ComponentCount() != Left;) {
    Left = Application->ComponentCount();
    try {
      Application->CancelHint();
      Application->DestroyComponents();
    } catch (...) {
      if (!FormsFailure) FormsFailure = std::current_exception();
    }
  }
  if (FormsFailure) {
    ReportFailure(u"the forms could not be freed", FormsFailure);
    Code = 1;
  }
  try {
    dxStopModules(AModules);
  } catch (...) {
    ReportFailure(u"the modules could not stop");
    Code = 1;
  }
  return Code;
}
