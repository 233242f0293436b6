// The archive library's OS layer: the few file-system, volume, time-zone and
// code-page services the utilities need. Names are library paths ('\'
// separated); the POSIX implementation converts them at the boundary.
#pragma once

#include "Classes.h"
#include "SysUtils.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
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
// Path as the system spells it, for what a user reads.
String AbOsShownPath(const String& Path);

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
// FileName opened again, read-only and sharing everything, for reads beside
// those through Same; InvalidFileHandle when it cannot be opened or the name
// no longer leads to the file Same has open. Closed with FileClose.
THandle AbOsReopenForReading(const String& FileName, THandle Same);
// Reads up to Count bytes at Offset without touching any position another
// reader relies on; several threads may read through one handle at once.
// The bytes read (short only at the end of the file), -1 on failure.
Integer AbOsReadAt(THandle H, Int64 Offset, void* Buffer, Integer Count);
// Writes Count bytes to the extracted file H, which holds At bytes so far:
// the bytes written, fewer only on failure, with the OS error set.
Integer AbOsWriteFile(THandle H, Int64 At, const void* Buffer, Integer Count);
// A file the library writes whole and then keeps or puts in place of
// another: a save's new file, a swap file. A write goes on until all is
// written or the system says why not; the first refusal is kept, for the
// error that names the file. The test seam's folder refuses what such files
// under it would hold past its room, and takes a few bytes a call.
class TAbOsWrittenFile : public TFileStream {
  NV_CLASS(TAbOsWrittenFile, TFileStream)
 public:
  void Create(const String& FileName, Word Mode);
  Integer Write(const void* Buffer, Integer Count) override;
  // Whether a write came up short.
  bool Refused() const { return FRefused; }
  // The system's text for the first refusal; the stream's own where the
  // system gave no error.
  String RefusalReason() const;
  // EWriteError "Cannot write file "<name>". <the system's reason>".
  [[noreturn]] void RaiseRefusal() const;

 private:
  Integer WriteSome(const void* Buffer, Integer Count);
  Int64 FRoom = -1;  // -1: as much as the volume takes
  Integer FTake = 0;  // the most a call takes; 0: all it is given
  bool FRefused = false;
  Cardinal FRefusal = 0;  // the system's error, where it gave one
};
// Runs Write, which writes File: where File is one the library writes whole
// and it refused a write, the EWriteError that came of it is raised again
// naming File and the system's reason.
template <class F>
void AbWriting(TStream* File, F&& Write) {
  try {
    Write();
  } catch (const EWriteError&) {
    if (const auto* Written = dynamic_cast<const TAbOsWrittenFile*>(File); Written && Written->Refused())
      Written->RaiseRefusal();
    throw;
  }
}
// Sets the DOS time and the attributes of a file still open for writing
// (everything written is on its way); failures are ignored.
void AbOsSetOpenFileTimeAndAttr(THandle H, const String& FileName, Cardinal DosDateTime, Integer Attr);

// What stands at a name, a link at the name itself not followed.
enum TAbOsPathKind { opkOutside, opkLink, opkNoFolder, opkNone, opkFile, opkFolder };

// What creating a file through TAbOsSafeFolders came to.
enum TAbOsCreateResult {
  ocrCreated,
  ocrTaken,   // something stands where the run expected nothing, or a file
              // where it found a folder: look and ask
  ocrUnsafe,  // a link at the name, or its folder is not the run's
  ocrFailed   // the OS error is set
};

// Who a file or folder is: two names lead to one entry exactly when their
// ids are equal. All zero is no id at all.
struct TAbOsFileId {
  UInt64 Volume = 0;
  UInt64 High = 0, Low = 0;  // 128 bits where the system has them
  bool Known() const { return High != 0 || Low != 0; }
  bool operator==(const TAbOsFileId& O) const { return Volume == O.Volume && High == O.High && Low == O.Low; }
};

// The folders of one extraction run. Every folder is reached from the base
// folder's handle one name at a time, by a loop however deep the path, and
// held open (on Windows without delete sharing, so that no program can
// rename or remove it meanwhile); names in it are created, replaced and
// removed relative to that handle. A plain folder opened by one name in a
// held folder is inside by construction; only a link met on the way needs
// proof, by its real path, that it leads into the base, and is refused when
// that proof cannot be had. Past MaxHeld open folders one is closed and
// walked to again at its next use: first those a walk only passed through,
// then the least recently used of those the run worked in, so that a leaf
// that entries come back to stays held however deep it lies. Where the
// process may open no more, held folders are let go and the bound lowered
// before anything fails for it. Folders are known by
// identity: the spellings that lead to one folder (case, short names, a link)
// share what the run knows of it; a folder without an id shares nothing. A
// folder this run created holds only what the run made there, and a folder
// that was there is listed once in the run where the system lists cheaper
// than it looks up; a name neither holds needs no look-up. What the run
// knows of a folder it let go serves again when it is walked to: for the
// same folder only (its id, and a stamp that a folder made later with that
// id does not share), and only as long as nothing changed in it. What
// the run knows never decides alone: a name it holds for taken is looked
// at afresh before the caller asks about it or skips it. A name it holds
// for free is taken at its word, since it is created exclusively, and
// when something stands there after all the caller looks again and asks
// before replacing; so is a name it holds for a file that is replaced
// with no question, since the rename that replaces it judges what stands
// there then. A file that took the place of a folder found there is
// asked about too. A
// file that replaces another is written under a temporary name beside it and
// put in its place by one rename, which refuses a link at the name, so the
// old file stays whole until the new one is complete.
class TAbOsSafeFolders {
 public:
  static constexpr Integer DefaultMaxHeld = 0;  // as many as the system affords
  // Base in any spelling the platform takes ('/' or '\', doubled or
  // trailing separators, relative to the current folder).
  explicit TAbOsSafeFolders(const String& Base, Integer MaxHeld = DefaultMaxHeld);
  ~TAbOsSafeFolders();
  TAbOsSafeFolders(const TAbOsSafeFolders&) = delete;
  TAbOsSafeFolders& operator=(const TAbOsSafeFolders&) = delete;
  const String& Base() const { return FBase; }
  // FileName is below the base: opkOutside when its folder is not the base
  // or inside it (or FileName is not below the base), opkNoFolder when the
  // folder does not exist (yet) or cannot be reached, else what stands at
  // the name. LookUp looks even where the run's own knowledge would answer.
  // OwnName, when given, gets the name the folder lists a file found there
  // under, where the system tells (else it is emptied). Asked: the caller
  // asks before it replaces a file found there; where nobody is asked, a
  // name the run holds for a file rests on what it knows, since the rename
  // that replaces it refuses a folder, never goes through a link, and makes
  // the file where none stands any more.
  TAbOsPathKind Check(const String& FileName, bool LookUp = false, String* OwnName = nullptr, bool Asked = true);
  // Creates Path and its missing parents below the base, each in its held
  // parent; a Path not below the base is the caller's own and made by its
  // path. Raises EInOutError with the failing call's error, EAbLinkOnDisk
  // when a folder on the way leads outside the base.
  void CreateFolder(const String& Path);
  // What stands at FileName, a name of the caller's own choice: by its path,
  // a link at the name itself not followed; opkNoFolder when its folder
  // cannot be opened.
  TAbOsPathKind CheckPath(const String& FileName);
  // Creates the file FileName for writing, given what the caller found at
  // the name (Check): nothing, and it is created there exclusively (taken
  // after all: ocrTaken); a file or a folder, and it is created under a
  // temporary name in the same folder, to be put in place by KeepFile (a
  // folder that is no longer one there: ocrTaken). A
  // name below no folder of the run (the caller's own choice) is created in
  // its folder opened by path, by the same rules. OwnName is what Check
  // gave for the name. One file at a time.
  THandle NewFile(const String& FileName, TAbOsPathKind Found, TAbOsCreateResult& Result,
                  const String& OwnName = String());
  // Puts the file H from NewFile, written in full and still open, in place:
  // a replacement is renamed over the file at the name in one step, and the
  // file keeps that file's own name (an alias such as a short name or
  // another case does not rename it). ocrCreated; ocrUnsafe when a link took
  // the name's place, ocrFailed with the OS error set when the old file
  // cannot be replaced; it then stays as it was.
  TAbOsCreateResult KeepFile(THandle H);
  // Removes what NewFile created for H, once H is closed: the new file, or
  // the temporary one (the file it was to replace stays).
  void DropFile(THandle H);
  // Sets the time and attributes of the run's folder Path; failures are
  // ignored.
  void SetFolderTimeAndAttr(const String& Path, Cardinal DosDateTime, Integer Attr);
  // Real-path proofs so far: folders reached through a link.
  Integer Proofs() const { return FProofs; }
  // Listings asked so far.
  Integer Listings() const { return FListings; }
  // Single names looked up so far.
  Integer LookUps() const { return FLookUps; }
  // Folders opened or created so far, the base aside.
  Integer Opens() const { return FOpens; }
  // Folders held open now, the base aside.
  Integer Held() const { return Integer(FHeld.size() + FPassed.size()); }
  // How many the run holds at most now: lower than asked once the process
  // ran out of handles.
  Integer MaxHeld() const { return FMaxHeld; }

 private:
  struct TFolder;
  struct TNode;
  struct TPending;
  struct TChildKey {
    const TNode* Parent;
    String Name;
    bool operator==(const TChildKey& O) const { return Parent == O.Parent && Name == O.Name; }
  };
  struct TChildHash {
    size_t operator()(const TChildKey& K) const {
      return std::hash<String>()(K.Name) ^ (std::hash<const void*>()(K.Parent) * 31);
    }
  };
  enum TState { fsUnknown, fsInside, fsOutside, fsMissing };
  static constexpr size_t MostKeptListed = 512;
  String Normal(const String& Name) const;
  TNode* NodeOf(const String& Path, size_t Length);
  TNode* NodeOfPath(const String& Folder);
  TNode* Child(TNode* Parent, const String& Name);
  void Walk(TNode* Target, bool Create);
  bool Beneath(TFolder* P, const std::vector<TNode*>& Chain);
  bool Gone(TFolder* F);
  THandle NewFileIn(const String& FileName, TAbOsPathKind Found, TAbOsCreateResult& Result, const String& OwnName,
                    bool MakeFolders);
  bool Held(const TNode* N) const;
  void Enter(TNode* N, bool Create, bool Passing);
  TFolder* Adopt(intptr_t Handle, bool Passing, TFolder* Was = nullptr);
  void Unindex(TFolder* F);
  void Hold(TFolder* F, intptr_t Handle, bool Passing);
  bool LetGoOne(const TFolder* Keep);
  void Trim(const TFolder* Keep);
  bool Relieve(const TFolder* Keep);
  template <class TOpen>
  Integer Opening(const TFolder* Keep, TOpen&& Open);
  void LetGo(TFolder* F);
  void Touch(TFolder* F, bool Passing);
  bool Proven(intptr_t Handle);
  TAbOsPathKind KindIn(TFolder* F, const String& Name, String* OwnName = nullptr);
  void Settle();

  // The run's state and its rules.
  // - A node (TNode, in FNodes) is one spelling of a folder, a name in its
  //   parent node; nodes live as long as the run. State fsUnknown: not
  //   walked yet; fsInside: Folder is the folder it leads to (held open or
  //   let go: a let-go one is walked to again from its nearest held parent
  //   at its next use); fsOutside: it led out of the base (a link without
  //   proof) at the last walk, which stopped every node below it that is
  //   not held; looked at again at the next walk through it. A held node
  //   below it is used as it is: it holds the folder it reached inside,
  //   which no later answer for a name above it moves. fsMissing: not there
  //   or not reachable, Error says why, looked for again at the next use.
  //   Folder is null unless fsInside. A held folder found removed (Gone)
  //   is let go and forgotten, and its nodes are walked to anew.
  // - A folder (TFolder, in FFolders) is one identity, however many nodes
  //   lead to it. Handle is open while it is held, AbOsNoFolder once let go.
  //   Pinned: the base, held for the whole run and never in FHeld. HeldAt:
  //   its place in FHeld (or FPassed where Passing), while held and not
  //   pinned. Busy: the pending file
  //   is written in it, so it is not let go. Known: Names holds every name
  //   in it (a file the run made and removed again leaves it), since the
  //   run made or listed it. Listed: its listing was asked (ListedNames:
  //   what it gave), so it is not asked again; where none came, its names
  //   are looked up one by one. IdAsked: its whole id has been asked (only
  //   when another folder shares its index, or it has no index).
  // - Letting a folder go keeps Known, Names and Listed, with the Stamp it
  //   has then (Stamped); a listing of more than MostKeptListed names is
  //   dropped (Listed stays). Without an index or a stamp it forgets them:
  //   a stranger from then on. Walked to again, a folder let go is taken
  //   back, by its whole id (FByIndex) or else by its index through the
  //   node that led to it (Enter's Was), only with the same stamp; with
  //   another one (a folder that took its id, or it changed meanwhile) it
  //   forgets what the run knew, and the folder there is made anew.
  // - FByIndex holds every folder with an index that can still be told
  //   apart from another of the same index: a held one (its id can be
  //   asked through its handle) or one let go whose id was asked. A folder
  //   let go without its id is taken out, so only the node that led to it
  //   takes it back, and a later spelling makes a folder anew.
  // - FHeld: the held folders but the base that the run worked in (a walk's
  //   target), most recently used first; FPassed: those a walk only passed
  //   through, let go before any of FHeld. Both together at most FMaxHeld
  //   besides a busy one and the one in use. FMaxHeld falls, never below
  //   one, each time the process runs out of handles.
  // - FPending: the one file being written, neither kept nor dropped yet.
  String FBase;
  String FCwd;            // what names that hang on the current folder mean
  mutable std::unordered_map<Char, String> FDriveCwds;  // the same for "C:name", by drive
  String FBaseKey;        // the base's full path as names below it start, ending in '\'
  String FBasePrefix;     // the base as given, ending in '\', where it leads to FBaseKey
  String FLastFolder;     // NodeOf's last question and its answer
  TNode* FLastNode = nullptr;
  std::unordered_map<String, TNode*> FFolderNodes;  // NodeOf's answers by folder path
  String FCanonicalBase;  // its real path, ending in '\', as a name key; made at the first proof
  bool FCanonicalKnown = false;
  Integer FMaxHeld;
  Integer FProofs = 0;
  Integer FListings = 0;
  Integer FLookUps = 0;
  Integer FOpens = 0;
  TNode* FRoot = nullptr;
  std::vector<std::unique_ptr<TFolder>> FFolders;
  // By the cheap index; a folder's whole id tells which of them it is.
  std::unordered_multimap<UInt64, TFolder*> FByIndex;
  std::unordered_map<TChildKey, std::unique_ptr<TNode>, TChildHash> FNodes;
  std::unique_ptr<TNode> FRootNode;
  std::list<TFolder*> FHeld;    // most recently used first
  std::list<TFolder*> FPassed;  // the same
  std::unique_ptr<TPending> FPending;
};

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
