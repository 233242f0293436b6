/*
 * Passes the header's text table to the macro that defines the module.
 */
#include "cxEditConsts.h"

DX_DEFINE_TEXT_MODULE(CX_EDIT_CONSTS, cxEditorsLibraryProductName, cxEditConstsModule, u"cxEditConsts")
