// The archive library's OS layer: the few file-system, volume, time-zone and
// code-page services the utilities need. Names are library paths ('\'
// separated); the POSIX implementation converts them at the boundary.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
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
// Creates FileName for writing, others may only read it, replacing a plain
// file that stands there (removed first, never written through). A link at
// the name itself is refused rather than followed. InvalidFileHandle on
// failure, with the OS error set.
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

// What creating a file through TAbOsSafeFolders came to.
enum TAbOsCreateResult {
  ocrCreated,
  ocrTaken,   // something stands where the run expected nothing: look and ask
  ocrUnsafe,  // a link at the name, or its folder is not the run's
  ocrFailed   // the OS error is set
};

// Who a file or folder is: two names lead to one entry exactly when their
// ids are equal.
struct TAbOsFileId {
  UInt64 Volume = 0;
  UInt64 File = 0;
  bool operator<(const TAbOsFileId& O) const { return Volume != O.Volume ? Volume < O.Volume : File < O.File; }
};

// The folders of one extraction run. Every folder is reached from the base
// folder's handle one name at a time and held open (where the system allows
// it, so that nobody can rename or remove it meanwhile); names in it are
// created and removed relative to that handle, so a link put in a folder's
// place after the check is never followed. A link met on the way counts only
// when the folder it leads to lies in the base. Past MaxHeld open folders the
// least recently used is closed and walked to, and proven, again at its next
// use. Folders are known by identity: the spellings that lead to one folder
// (case, short names, a link) share what the run knows of it. A folder this
// run created, and has held since, holds nothing the run has not named, so a
// name first met there needs no look-up; it is then created exclusively, and
// when something stands there after all (another spelling of a name, or a
// file put there behind the run's back) the caller looks again and asks
// before replacing.
class TAbOsSafeFolders {
 public:
  static constexpr Integer DefaultMaxHeld = 256;
  explicit TAbOsSafeFolders(const String& Base, Integer MaxHeld = DefaultMaxHeld);
  ~TAbOsSafeFolders();
  TAbOsSafeFolders(const TAbOsSafeFolders&) = delete;
  TAbOsSafeFolders& operator=(const TAbOsSafeFolders&) = delete;
  const String& Base() const { return FBase; }
  // FileName is below the base (or relative to it): opkOutside when its
  // folder is not the base or inside it, opkNoFolder when the folder does
  // not exist (yet), else what stands at the name. LookUp looks even where
  // the run's own knowledge would answer.
  TAbOsPathKind Check(const String& FileName, bool LookUp = false);
  // Creates Path and its missing parents below the base, each in its held
  // parent. Raises EInOutError when creating fails, EAbException with the
  // unsafe-name code when a folder on the way leads outside the base.
  void CreateFolder(const String& Path);
  // Creates FileName anew for writing: exclusively when the last Check of
  // it found nothing, else replacing the plain file that stands there. A
  // name below no folder of the run (the caller's own choice) is created by
  // its path with the same rules.
  THandle NewFile(const String& FileName, TAbOsCreateResult& Result);
  // Removes the file FileName of the run (not what a link there leads to).
  void RemoveFile(const String& FileName);
  // Sets the time and attributes of the run's folder Path; failures are
  // ignored.
  void SetFolderTimeAndAttr(const String& Path, Cardinal DosDateTime, Integer Attr);
  // Real-path proofs so far: folders reached through a link, or whose open
  // handle the system cannot vouch for.
  Integer Proofs() const { return FProofs; }
  // Folders held open now.
  Integer Held() const { return Integer(FHeld.size()); }

 private:
  struct TFolder;
  struct TSpelling;
  enum TState { fsInside, fsOutside, fsMissing };
  String Full(const String& Name) const;
  bool Below(const String& Key) const;
  TSpelling* Resolve(const String& Key);
  TSpelling* Reach(const String& Key, TSpelling* S);
  TFolder* Adopt(intptr_t Handle);
  void Hold(TFolder* F, intptr_t Handle);
  bool Proven(intptr_t Handle);

  String FBase;
  String FCwd;           // what names that hang on the current folder mean
  String FBaseKey;       // the base as names below it start, ending in '\'
  String FCanonicalBase; // its real path, ending in '\', as a name key
  Integer FMaxHeld;
  Integer FProofs = 0;
  std::vector<std::unique_ptr<TFolder>> FFolders;
  std::map<TAbOsFileId, TFolder*> FById;
  std::unordered_map<String, std::unique_ptr<TSpelling>> FSpellings;
  std::list<TFolder*> FHeld;  // most recently used first
  String FLastChecked;
  TAbOsPathKind FLastKind = opkNone;
};

// The platform side of TAbOsSafeFolders. Folders are system handles kept
// as intptr_t, -1 for none; a FileName given with a folder handle is a full
// path whose last component is looked for in that folder, with -1 the path
// itself is used.
extern const Integer AbOsAlreadyExists;  // something stands at the name
extern const Integer AbOsNotFound;       // nothing stands at the name
extern const Integer AbOsLinkAtName;     // a link (or what may be one) at the name
// Opens the folder Path, links followed: where a run starts. 0 or the OS error.
Integer AbOsOpenBaseFolder(const String& Path, intptr_t& Handle);
// Opens the folder Name inside Parent to hold it. Followed: a link may have
// been followed, so the folder's real path needs proof. 0 or the OS error.
Integer AbOsOpenFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle, bool& Followed);
// Creates the folder Name inside Parent and opens it to hold. 0 or the OS
// error (AbOsAlreadyExists when something stands there).
Integer AbOsCreateFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle);
void AbOsCloseFolder(intptr_t Handle);
// The real path of a held folder, '\' separated, empty when unknown.
String AbOsFolderRealPath(intptr_t Handle);
bool AbOsFolderId(intptr_t Handle, TAbOsFileId& Id);
// Whether the system vouches that AbOsOpenFolderIn follows no link unasked
// (else every opened folder is proven by its real path).
bool AbOsOpensWithoutFollowing();
TAbOsPathKind AbOsPathKindIn(intptr_t Folder, const String& FileName);
// Creates FileName only when nothing at all stands there (a link neither);
// else InvalidFileHandle with AbOsAlreadyExists.
THandle AbOsCreateNewFileIn(intptr_t Folder, const String& FileName);
// Removes the plain file at FileName, never one a link there leads to
// (AbOsLinkAtName), nor one whose removal would change a file elsewhere,
// then creates FileName as AbOsCreateNewFileIn does.
THandle AbOsReplaceFileIn(intptr_t Folder, const String& FileName);
// Removes the plain file at FileName (a link there is left alone); 0 or
// the OS error.
Integer AbOsRemoveFileIn(intptr_t Folder, const String& FileName);
// Sets the error that GetLastOSError reports.
void AbOsSetLastError(Integer Error);
void AbOsSetFolderTimeAndAttr(intptr_t Folder, Cardinal DosDateTime, Integer Attr);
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
