// The platform side of TAbOsSafeFolders, private to the OS layer. A folder
// is a system handle kept as intptr_t. Calls "in" a folder take one name
// (a single path component) relative to a held folder's handle; calls "by
// path" take a whole path and stand for the caller's own choices.
#pragma once

#include "AbOs.h"

#include <cstdint>
#include <vector>

inline constexpr intptr_t AbOsNoFolder = -1;

extern const Integer AbOsAlreadyExists;  // something stands at the name
extern const Integer AbOsNotFound;       // nothing stands at the name
extern const Integer AbOsLinkAtName;     // a link (or what may be one) at the name
extern const Integer AbOsPathTooLong;    // longer than the system takes
extern const Integer AbOsDiskFull;       // no room left on the volume
extern const Integer AbOsTooManyOpen;    // the process may open no more
// Whether Error says that the process (or the system) may open no more.
bool AbOsOutOfHandles(Integer Error);
// The longest full path the system takes, in the units of AbOsPathCost; 0
// when only single names are limited.
size_t AbOsMaxPath();
// What the full path of a folder, and a name added to a path, cost against
// that limit.
size_t AbOsPathCost(const String& FullPath);
size_t AbOsNameCost(const String& Name);

// The current folder of Drive ("C:"), on which a name such as "C:data"
// hangs; empty where the system has no drives.
String AbOsDriveCurrentDir(const String& Drive);

// How many folders one extraction run may hold open at once.
Integer AbOsMostHeldFolders();

// Sets the error that GetLastOSError reports.
void AbOsSetLastError(Integer Error);

// Opens the folder Path by path, links followed: the base, or the folder
// of a caller's own file. 0 or the OS error.
Integer AbOsOpenFolderByPath(const String& Path, intptr_t& Handle);
// Opens the folder Name in Parent to hold it, a link at Name not followed:
// 0, AbOsLinkAtName when a link (or what the system reports as one) stands
// there, or the OS error.
Integer AbOsOpenFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle);
// Opens the folder Path ('\' separated names, no "." or "..") below
// Ancestor in one step, where the system can without following a link at
// any name or leaving Ancestor: 0, or the OS error (AbOsLinkAtName where a
// link stood on the way; where the system cannot, a failure all the same),
// and the caller walks name by name.
Integer AbOsOpenFolderBeneath(intptr_t Ancestor, const String& Path, intptr_t& Handle);
// Opens the folder that the link Name in Parent leads to; where it lies is
// for the caller to prove. 0 or the OS error.
Integer AbOsOpenLinkedFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle);
// Creates the folder Name in Parent and opens it to hold: 0,
// AbOsAlreadyExists when something stands there (or took its place before
// it was opened), or the OS error.
Integer AbOsCreateFolderIn(intptr_t Parent, const String& Name, intptr_t& Handle);
void AbOsCloseFolder(intptr_t Handle);
// Whether the folder held open by Handle was removed meanwhile (no name
// leads to it any more).
bool AbOsFolderGone(intptr_t Handle);
// The real path of a folder, '\' separated; empty when the system cannot
// give one.
String AbOsFolderRealPath(intptr_t Handle);
// The id the system reports for a folder, all zero when it reports none.
void AbOsFolderIdOf(intptr_t Handle, TAbOsFileId& Id);
// A number every handle of one folder shares, cheaper to ask than its id
// (two folders may share it too); 0 when the system gives none.
UInt64 AbOsFolderIndexOf(intptr_t Handle);
// What tells a folder from one that takes its id after it is gone (the
// system may give a removed folder's number to the next one made), and
// changes whenever a name in it does; False when the system tells nothing
// of the kind.
struct TAbOsFolderStamp {
  UInt64 Parts[4] = {};
  bool operator==(const TAbOsFolderStamp& O) const {
    return Parts[0] == O.Parts[0] && Parts[1] == O.Parts[1] && Parts[2] == O.Parts[2] && Parts[3] == O.Parts[3];
  }
};
bool AbOsFolderStampOf(intptr_t Handle, TAbOsFolderStamp& Stamp);
void AbOsSetFolderTimeAndAttr(intptr_t Folder, Cardinal DosDateTime, Integer Attr);

// What stands at Name in Folder, asked relative to the folder; OwnName, when
// given, gets the name the folder lists it under where the system tells
// (a short name or another case may lead to it), else stays empty.
TAbOsPathKind AbOsPathKindIn(intptr_t Folder, const String& Name, String* OwnName = nullptr);
// One entry of a folder's listing.
struct TAbOsListed {
  String Name;       // as the folder lists it
  String ShortName;  // its other name there, where the system gives one
  TAbOsPathKind Kind = opkNone;
};
// Every entry of Folder, read through its handle, where one listing costs
// less than a look-up per name; else False, and names are looked up one by
// one.
bool AbOsListFolder(intptr_t Folder, std::vector<TAbOsListed>& Entries);
// Creates the file Name in Folder for writing, only when nothing at all
// stands there (a link neither); else InvalidFileHandle with the OS error
// set (AbOsAlreadyExists).
THandle AbOsCreateFileIn(intptr_t Folder, const String& Name);
// Creates a new file of a name of its own in Folder, for writing and for
// being renamed, where the system has permission bits accessible to its
// owner alone until it replaces a file; its name goes to TempName.
THandle AbOsCreateTempFileIn(intptr_t Folder, String& TempName);
// Renames the file H, open and named TempName in Folder, over Name in one
// step, so that the name always holds a whole file; the new file keeps the
// name the old one had (Name may be an alias of it; OwnName, when not
// empty, is that name as a look-up found it). Neither a link at Name nor
// another name of the old file is written through. The new file gets no
// wider access than the old one had. 0 or the OS error (AbOsLinkAtName
// where a link was found at the name).
Integer AbOsReplaceFileIn(intptr_t Folder, THandle H, const String& TempName, const String& Name,
                          const String& OwnName);
// Removes the file Name in Folder (a link there is removed, never what it
// leads to); 0 or the OS error.
Integer AbOsRemoveFileIn(intptr_t Folder, const String& Name);

// Seams for tests: what the system reports, changed at one known point.
struct TAbOsSeams {
  bool NoRealPaths = false;  // every real-path query fails, as on volumes that cannot give one
  bool NoFolderIds = false;  // every folder reports the zero id, as some network shares do
  bool OneFolderIndex = false;  // every folder reports one index, as where 64-bit numbers repeat
  Int64 FileRoom = -1;  // an extracted file takes this many bytes at most, as on a full disk; -1: no limit
  // Each file the library writes whole under this folder (a save's new
  // file, a swap file) takes WriteFolderRoom bytes at most, as on a full
  // volume there (-1: as many as the volume takes), and at most
  // WriteFolderTake bytes a call with no error, as some systems' writes
  // do (0: all it is given); empty: no folder is watched.
  String WriteFolder;
  Int64 WriteFolderRoom = 0;
  Integer WriteFolderTake = 0;
  // The entry of this name (in any case) reports itself a reparse point of
  // this tag, as files of other kinds do on some volumes (none under Wine).
  String ReparseName;
  Cardinal ReparseTag = 0;
  // A run holds at most this many folders open besides its base, as where
  // the system allows a process few handles; 0: the run's own limit.
  Integer MaxHeld = 0;
  // A run's opens fail as where the process may open no more while it
  // holds this many folders besides its base; 0: no such limit.
  Integer HandleRoom = 0;
  // The error they fail with, one of those the system gives for it; 0:
  // AbOsTooManyOpen.
  Integer HandleRoomError = 0;
  // Every folder's stamp reads the same, as where folder times cannot show
  // a change (whole seconds, or times that do not follow names).
  bool FrozenStamps = false;
  // Folder times read as kept to this many nanoseconds (1,000,000,000:
  // whole seconds), as a volume of coarse times keeps them (FAT's two
  // seconds, exFAT's hundredths); 0: as the system keeps them.
  Int64 FolderTimeGrain = 0;
};
TAbOsSeams& AbOsSeams();

// The converter the calling thread holds for decoding names of CodePage, as
// an identity only, never to convert with: tests tell two threads'
// converters apart by it. nullptr where the thread holds none, and under
// Windows, which converts without converters of its own.
const void* AbOsHeldConverter(Cardinal CodePage);
