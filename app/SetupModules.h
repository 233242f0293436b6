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
// frees the application's forms while every module still runs (each one
// that can, after one that cannot too), then stops the modules in reverse.
// Returns the exit code, 1 on any failure. Each failure says why: one line
// on standard error first, then a form that cannot be made through the
// application's exception handler and any other (a module that cannot start
// or stop, forms that cannot be freed) through AppShowFailure. The line reaches whoever started the program even where
// no message box can be shown (no desktop, no display).
int RunSetupProgram(std::span<const TdxModule* const> AModules, const std::function<void()>& ACreateForms);

// Shows a failure of the program's start or end to the user: by default the
// system's message box, captioned as the main form. Replaceable for tests.
extern std::function<void(const String& AMessage)> AppShowFailure;
