#include "cxDataConsts.h"

DX_DEFINE_TEXT_MODULE(CX_DATA_CONSTS, 0xE100, cxDataControllerProductName, cxDataConstsModule, u"cxDataConsts")
