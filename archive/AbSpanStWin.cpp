// Replacing a file on Windows: one move that replaces the target, written
// through before it returns.
#include <windows.h>

#include "AbSpanSt.h"

bool AbReplaceFile(const String& NewFile, const String& FileName) {
  const LPCWSTR Source = reinterpret_cast<LPCWSTR>(NewFile.c_str());
  const LPCWSTR Target = reinterpret_cast<LPCWSTR>(FileName.c_str());
  const DWORD Attributes = GetFileAttributesW(Target);
  if (Attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(Source, Attributes & ~FILE_ATTRIBUTE_READONLY);
  return MoveFileExW(Source, Target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
