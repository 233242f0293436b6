// setup.exe's one module list in start-up order: the framework, the archive
// components, the UI library's modules from the foundation up to the
// controls, and the main form's module last. dxStartModules starts it,
// dxStopModules stops it in reverse.
#pragma once

#include "dxCore.h"

#include <functional>
#include <vector>

const std::vector<const TdxModule*>& SetupModules();

// The program's run: starts the modules, initialises the application, makes
// the forms (ACreateForms), runs the message loop until the main form closes,
// frees the application's forms while every module still runs, then stops
// the modules in reverse. Returns the exit code; a start-up failure is shown
// in a message box, a failure to make the forms by the application.
int RunSetupProgram(std::span<const TdxModule* const> AModules, const std::function<void()>& ACreateForms);
