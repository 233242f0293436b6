// The installer's path rules, window-free: the default installation folder,
// the folder text made from a picked folder, the payload beside the program
// and the shortcut's names. Windows paths ('\'), the same on every host.
#pragma once

#include "System.h"

inline constexpr const char16_t* AppPayloadName = u"Program.zvr";
inline constexpr const char16_t* AppPayloadPassword = u"!!ro!!64";
inline constexpr const char16_t* AppDefaultFolderName = u"Zelvor";
inline constexpr const char16_t* AppLinkFileName = u"RavuzaZO.lnk";
inline constexpr const char16_t* AppProductFolder = u"RavuzaZO";
inline constexpr const char16_t* AppProductExe = u"RAVUZAZO.exe";

// The system folder's drive + "\Zelvor\": C:\Windows\system32 gives C:\Zelvor\.
String AppDefaultInstallFolder(const String& ASystemDir);
// The folder text for a picked folder: "\" appended only when it lacks one,
// so C:\ stays C:\ and D:\Data gives D:\Data\. An empty pick stays empty.
String AppPickedFolderText(const String& APicked);
// The payload in the program's folder: its path up to the last "\" +
// "Program.zvr".
String AppPayloadPath(const String& AExeName);
// The shortcut's target under the installation folder:
// <folder>\RavuzaZO\RAVUZAZO.exe, with one "\" after the folder.
String AppLinkTarget(const String& AInstallFolder);
// The shortcut file on the desktop: <desktop>\RavuzaZO.lnk.
String AppLinkFileNameIn(const String& ADesktopFolder);
