// The skin data model's texts with their string-table ids, in the form the
// table writer reads (see ResStrings.h).
#pragma once

#include "ResStrings.h"

#define DX_SKINS_CORE_TEXTS(X) X(sdxSkinInvalidStreamFormat, 0xF640, u"Invalid stream format")
