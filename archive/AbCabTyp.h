// Cabinet recognition. The library holds no cabinet archive class: a
// recognised cabinet is refused as an unhandled type. On Windows the
// system's cabinet library decides (bound on first use); elsewhere the
// cabinet file header is read directly.
#pragma once

#include "AbZipTyp.h"

// atCab when the stream holds a cabinet, else atUnknown; the stream
// position is kept. On Windows a missing cabinet.dll raises EAbNoCabinetDll.
TAbArchiveType VerifyCab(TStream* Strm);
