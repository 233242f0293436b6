// The OS boundary of the portable core: one implementation per platform
// (OsPosix.cpp, OsWin.cpp). Nothing else in the core calls the system.
#pragma once

#include "SysUtils.h"

namespace nv::os {
// The locale services of this machine (Windows: the user locale; natively the
// fixed en-US fake).
std::unique_ptr<ILocaleServices> SystemLocale();
// Code pages the portable tables do not know; false when unsupported.
bool BytesToUnicode(Cardinal CodePage, const AnsiString& In, String& Out);
bool UnicodeToBytes(Cardinal CodePage, const String& In, AnsiString& Out, bool* UsedDefault);
// The current folder of Drive ("C:"), which a name such as "C:data" hangs on
// while another drive is current; empty where the system has no drives.
String DriveCurrentDir(const String& Drive);
// Local time now, as a TDateTime.
TDateTime LocalNow();
// The default system sound; nothing natively.
void SystemBeep();
// The text of string Id in the program's own string table; false when the
// table lacks it or holds it empty, and always natively.
bool LoadProgramString(Integer Id, String& Text);
// Address space for a block that grows where it lies: Bytes reserved, none
// of them usable yet; nullptr where none can be had, and natively, where
// the heap itself grows a large block without copying it.
void* ReserveMemory(size_t Bytes);
// Makes the bytes from Committed to Bytes of a reserved block usable, past
// the Committed usable already, which keep what they hold. False where the
// system has no memory for them.
bool CommitMemory(void* Base, size_t Committed, size_t Bytes);
// Hands back the whole pages from Keep to Committed, what they held lost.
void DecommitMemory(void* Base, size_t Keep, size_t Committed);
void ReleaseMemory(void* Base, size_t Reserved);
}  // namespace nv::os
