/*
 * Defines the listed texts and the module that registers them.
 */
#include "cxDataConsts.h"

DX_DEFINE_TEXT_MODULE(CX_DATA_CONSTS, cxDataControllerProductName, cxDataConstsModule, u"cxDataConsts")
