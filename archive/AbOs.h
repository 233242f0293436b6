// The archive library's OS layer: the few file-system, volume, time-zone and
// code-page services the utilities need. Names are library paths ('\'
// separated); the POSIX implementation converts them at the boundary.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One entry of a folder search.
struct TAbOsSearchRec {
  String Name;
  String AlternateName;  // the 8.3 name when the system has one
  Integer Attr = 0;
  Int64 Size = 0;
};

// Entries of Mask's folder whose names match Mask's name part (system
// semantics: "*.*" matches every name) and whose attributes are allowed by
// SearchAttr (entries with hidden, system or directory bits only when asked
// for). False when the folder cannot be read.
bool AbOsFindFiles(const String& Mask, Integer SearchAttr, std::vector<TAbOsSearchRec>& Result);
// The attribute rule of a search: hidden (2), system (4) and directory (16)
// entries only when SearchAttr asks for them.
inline bool AbOsAttrAllowed(Integer Attr, Integer SearchAttr) { return (Attr & ~SearchAttr & 0x16) == 0; }

// 0 on success, else the OS error number.
Integer AbOsCreateDir(const String& Path);
// A path that names something: file, folder or link (not followed).
bool AbOsPathExists(const String& Path);
// A symbolic link (or reparse point) at Path itself.
bool AbOsIsSymLink(const String& Path);
// The full path with every existing link and "."/".." resolved; the part
// that does not exist yet is appended as given. '\' separated.
String AbOsCanonicalPath(const String& Path);

// A path component this system cannot take as a plain name (device names,
// trailing dots or blanks, reserved characters on Windows).
bool AbOsIsReservedComponent(const String& Component);

String AbOsGetCurrentDir();
bool AbOsSetCurrentDir(const String& Dir);
String AbOsProgramPath();  // the running program's file
String AbOsTempDirectory();
// A temporary file name in Dir built from Prefix and Unique (hex) plus
// ".tmp"; Unique 0 picks a free number and creates the empty file.
String AbOsTempFileName(const String& Dir, const String& Prefix, Cardinal Unique);

// Volumes.
inline constexpr Integer AB_DRIVE_REMOVABLE = 2;
inline constexpr Integer AB_DRIVE_FIXED = 3;
Integer AbOsDriveType(const String& Root);
Int64 AbOsDiskFreeSpace(const String& Dir);  // -1 on failure
Cardinal AbOsSetVolumeLabel(const String& Root, const String& Label);  // 0 or the OS error
String AbOsGetVolumeLabel(const String& Root);

// File times as local DOS date-times (date in the high word).
struct TAbOsFileInfo {
  Cardinal DosDateTime = 0;  // 0 when the time has no DOS form
  Int64 Size = 0;
  Integer Attr = 0;
};
bool AbOsGetFileInfo(const String& FileName, TAbOsFileInfo& Info);
bool AbOsSetFileDosTime(const String& FileName, Cardinal DosDateTime);
// Creates or truncates FileName for writing, others may only read it. A
// symbolic link (or reparse point) at the name itself is refused rather than
// followed. InvalidFileHandle on failure, with the OS error set.
THandle AbOsCreateFileNoFollow(const String& FileName);
// FileName opened again, read-only and sharing everything, for reads beside
// those through Same; InvalidFileHandle when it cannot be opened or the name
// no longer leads to the file Same has open. Closed with FileClose.
THandle AbOsReopenForReading(const String& FileName, THandle Same);
// Reads up to Count bytes at Offset without touching any position another
// reader relies on; several threads may read through one handle at once.
// The bytes read (short only at the end of the file), -1 on failure.
Integer AbOsReadAt(THandle H, Int64 Offset, void* Buffer, Integer Count);
// Sets the DOS time and the attributes of a file still open for writing
// (everything written is on its way); failures are ignored.
void AbOsSetOpenFileTimeAndAttr(THandle H, const String& FileName, Cardinal DosDateTime, Integer Attr);

// What stands at a name, a link at the name itself not followed.
enum TAbOsPathKind { opkOutside, opkLink, opkNoFolder, opkNone, opkFile, opkFolder };

// The folders one extraction run has proven to lie inside its base folder
// (their real path, every link resolved, is the base or below it). A folder
// is walked once, not again for every entry below it. Where the system
// allows it a proven folder stays open and the names in it are looked at
// and created relative to it, so a link put in its place after the check
// is never followed. A folder this run created holds nothing the run has
// not named, so a name first checked there needs no look-up; it is then
// created exclusively, so whatever appeared meanwhile is never replaced.
class TAbOsSafeFolders {
 public:
  explicit TAbOsSafeFolders(const String& Base);
  ~TAbOsSafeFolders();
  TAbOsSafeFolders(const TAbOsSafeFolders&) = delete;
  TAbOsSafeFolders& operator=(const TAbOsSafeFolders&) = delete;
  const String& Base() const { return FBase; }
  // FileName is absolute: opkOutside when its folder lies outside the base,
  // opkNoFolder when the folder does not exist (yet), else what the name is.
  TAbOsPathKind Check(const String& FileName);
  // Creates Path and its missing parents below the base; an existing
  // folder is proven as Check does. Raises EInOutError when creating fails.
  void CreateFolder(const String& Path);
  // Creates FileName for writing without following a link: exclusively when
  // the last Check found nothing there, else replacing what is there.
  THandle CreateFile(const String& FileName);
  // Real-path walks so far (each folder that existed before the run once).
  Integer Proofs() const { return FProofs; }

 private:
  struct TFolder {
    bool Inside = false;
    bool Exists = false;
    bool Fresh = false;  // created by this run
    intptr_t Handle = -1;
    std::unordered_set<String> Named;  // names checked in a fresh folder
  };
  TFolder* Folder(const String& FileName) { return FolderAt(ExtractFilePath(FileName)); }
  TFolder* FolderAt(const String& Path);
  String FBase;
  String FCanonicalBase;
  std::unordered_map<String, TFolder> FFolders;
  Integer FOpenHandles = 0;
  Integer FProofs = 0;
  String FLastChecked;
  TAbOsPathKind FLastKind = opkNone;
};
// The platform side of TAbOsSafeFolders. AbOsOpenFolder: True when Folder
// exists as a folder, with an open handle of it or -1.
bool AbOsOpenFolder(const String& Folder, bool MayKeepOpen, intptr_t& Handle);
void AbOsCloseFolder(intptr_t Handle);
TAbOsPathKind AbOsPathKindIn(intptr_t Folder, const String& FileName);
THandle AbOsCreateFileIn(intptr_t Folder, const String& FileName);
// Creates FileName only when nothing at all stands there (a link neither).
THandle AbOsCreateNewFileIn(intptr_t Folder, const String& FileName);
// Creates the folder Path (relative to the open Parent when it is one) and,
// when it may, keeps it open in Handle (else -1). 0 on success, else the OS
// error number, AbOsAlreadyExists when something stands there.
extern const Integer AbOsAlreadyExists;
Integer AbOsCreateDirIn(intptr_t Parent, const String& Path, bool MayKeepOpen, intptr_t& Handle);
// Names that this file system takes for the same entry have the same key.
String AbOsNameKey(const String& Name);
// 0 on success, else the OS error number.
Integer AbOsSetFileAttr(const String& FileName, Integer Attr);
// Moves NewFile over FileName in one step (replacing it when it exists), so
// no moment is left without a complete FileName; FileName's permissions
// carry over. False with the OS error set on failure.
bool AbOsReplaceFile(const String& NewFile, const String& FileName);

// Minutes to add to local time to get UTC, by the current zone state; False
// when the zone cannot be read.
bool AbOsTimeZoneBias(Integer& BiasMinutes);

// Code pages. The system ANSI and OEM code pages can be pinned (tests pin
// 1252 and 437); 0 goes back to the system's.
void AbSetCodePages(Cardinal AnsiCodePage, Cardinal OemCodePage);
Cardinal AbAnsiCodePage();
Cardinal AbOemCodePage();
// 0 and 1 become the ANSI and OEM code pages; others stay.
Cardinal AbActualCodePage(Cardinal CodePage);
// CodePage 0 and 1 stand for the ANSI and OEM code pages. Bytes the code
// page does not define keep their value as a character.
String AbOsDecode(const RawByteString& Bytes, Cardinal CodePage);
// UsedDefault tells whether a character had to become the default character;
// without AllowBestFit no look-alike is substituted.
RawByteString AbOsEncode(const String& S, Cardinal CodePage, bool AllowBestFit, bool& UsedDefault);
