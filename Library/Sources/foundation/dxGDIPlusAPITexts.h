// The GDI+ layer's texts with their string-table ids, in the form the table
// writer reads (see ResStrings.h). cxSApplicationError is the caption of the
// missing-library message.
#pragma once

#include "ResStrings.h"

#define DX_GDIPLUS_API_TEXTS(X)                                               \
  X(cxSGdipInvalidOperation, 0xF200, u"Invalid operation in GDI+ (Code: %d)") \
  X(cxSApplicationError, 65519, u"Application Error")
