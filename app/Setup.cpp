// setup.exe: starts every module, creates the main form from its stored
// description and runs the message loop until it closes; the form goes, then
// the modules stop in reverse.
#include "Forms.h"
#include "SetupModules.h"
#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return RunSetupProgram(SetupModules(), [] { Application->CreateForm(ClassOf<TForm1>(), Form1); });
}
