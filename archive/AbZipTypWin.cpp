// The zip archive type's default disk prompts: a task-modal message box.
#include <windows.h>

#include "AbConst.h"
#include "AbZipTyp.h"

bool AbZipDiskPrompt(const String& Text) {
  const String Caption = LoadResString(AbImageRequestS);
  return MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(Text.c_str()),
                     reinterpret_cast<LPCWSTR>(Caption.c_str()),
                     MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}
