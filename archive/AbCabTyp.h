// Cabinet recognition. The library holds no cabinet archive class: a
// recognised cabinet is refused as an unhandled type. The check reads the
// cabinet file header itself on every platform, so recognition never
// depends on the system's cabinet library being there.
#pragma once

#include "AbZipTyp.h"

// atCab when the stream holds a cabinet header, else atUnknown; the stream
// position is kept.
TAbArchiveType VerifyCab(TStream* Strm);
