/*
 * Turns the filter text list into its strings and module record.
 */
#include "cxFilterConsts.h"

DX_DEFINE_TEXT_MODULE(CX_FILTER_CONSTS, cxDataFilterProductName, cxFilterConstsModule, u"cxFilterConsts")
