// setup.exe: starts every module, creates the main form from its stored
// description and runs the message loop until it closes; the modules stop in
// reverse.
#include "Forms.h"
#include "SetupModules.h"
#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<const TdxModule*>& Modules = SetupModules();
  try {
    dxStartModules(Modules);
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
    Application->CreateForm(ClassOf<TForm1>(), Form1);
    Application->Run();
  } catch (...) {
    // The main form could not be made: shown by the application's handler.
    Application->HandleException(Application);
    Code = 1;
  }
  try {
    dxStopModules(Modules);
  } catch (...) {
    Code = Code ? Code : 1;
  }
  return Code;
}
