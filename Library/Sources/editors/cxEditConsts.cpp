#include "cxEditConsts.h"

DX_DEFINE_TEXT_MODULE(CX_EDIT_CONSTS, 0xE000, cxEditorsLibraryProductName, cxEditConstsModule, u"cxEditConsts")
