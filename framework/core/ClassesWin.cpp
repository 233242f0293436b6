// Module resources as streams (Windows only).
#include "Classes.h"

#include <windows.h>

namespace {
// Copies unit by unit, which keeps surrogate pairs whole because wchar_t is 16 bits wide on
// Windows.
std::wstring W(const String& S) { return std::wstring(S.begin(), S.end()); }

// Name is a raw pointer because it may hold an integer ID instead of text, so NameForError carries
// the printable form for the exception.
void* FindAndLock(NativeUInt Instance, const wchar_t* Name, const String& ResType, Int64& Size,
                  const String& NameForError) {
  HMODULE Module = reinterpret_cast<HMODULE>(Instance);
  std::wstring Type = W(ResType);
  HRSRC Res = FindResourceW(Module, Name, Type.c_str());
  if (!Res) throw EResNotFound(SResNotFound, {NameForError});
  HGLOBAL Data = LoadResource(Module, Res);
  if (!Data) throw EResNotFound(SResNotFound, {NameForError});
  Size = SizeofResource(Module, Res);
  return LockResource(Data);
}
}  // namespace

void TResourceStream::Create(NativeUInt Instance, const String& ResName, const String& ResType) {
  inherited::Create();
  Int64 Size = 0;
  std::wstring Name = W(ResName);
  void* P = FindAndLock(Instance, Name.c_str(), ResType, Size, ResName);
  // P points into the loaded module's image, not to a heap block, so it is valid only while that
  // module stays loaded.
  SetPointer(P, Size);
}

void TResourceStream::CreateFromID(NativeUInt Instance, Integer ResID, const String& ResType) {
  inherited::Create();
  Int64 Size = 0;
  void* P = FindAndLock(Instance, MAKEINTRESOURCEW(ResID), ResType, Size, IntToStr(ResID));
  SetPointer(P, Size);
}
