#include "cxFilterConsts.h"

DX_DEFINE_TEXT_MODULE(CX_FILTER_CONSTS, 0xE120, cxDataFilterProductName, cxFilterConstsModule, u"cxFilterConsts")
