// Saving a zip archive: a complete new image from the items and their
// pending actions. Unchanged and moved items are copied with their stored
// data from the old file, added ones come from the archive's insertion
// procedures, deleted ones are left out; a new central directory and end
// records (zip64 when needed) follow. A new archive on removable media or
// with a spanning threshold is written as a spanned set instead.
//
// The live archive is never truncated before the new image is complete: an
// archive file is replaced by a finished temporary file next to it, and a
// failed save leaves it, and the items' places in it, as they were.
#pragma once

#include "AbZipTyp.h"

// The zip archive's save operation (what TAbZipArchive::SaveArchive runs).
// Raises EAbZipSpanOverwrite for a spanned archive, EAbUserAbort when a
// progress handler or a disk request aborts, and the errors of the streams.
void AbZipSaveArchive(TAbZipArchive* Archive);
