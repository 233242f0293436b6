#include "cxFilterControlStrs.h"

DX_DEFINE_TEXT_MODULE(CX_FILTER_CONTROL_STRS, 0xE160, cxFilterControlProductName, cxFilterControlStrsModule, u"cxFilterControlStrs")
