/*
 * Turns the filter-control text list into its strings and module record.
 */
#include "cxFilterControlStrs.h"

DX_DEFINE_TEXT_MODULE(CX_FILTER_CONTROL_STRS, cxFilterControlProductName, cxFilterControlStrsModule, u"cxFilterControlStrs")
