// PPMd variant I (revision 1) decoding of a stream, as zip entries of
// method 98 carry it.
#pragma once

#include "Framework.h"

// Decodes Source into Dest until the model's end mark. A source that ends
// before it raises EAbReadError; a model order below 2 or a restoration
// method other than restart (0) and cut-off (1) raises EAbZipInvalidMethod.
void DecompressPPMd(TStream* Source, TStream* Dest);
