// The filter-control texts (the filter builder and its dialog), registered as
// the product "FilterControl".
#pragma once

#include "dxResStringModule.h"

#define CX_FILTER_CONTROL_STRS(X)                                                              \
  X(cxSFilterBoolOperatorAnd, u"AND")                                                          \
  X(cxSFilterBoolOperatorOr, u"OR")                                                            \
  X(cxSFilterBoolOperatorNotAnd, u"NOT AND")                                                   \
  X(cxSFilterBoolOperatorNotOr, u"NOT OR")                                                     \
  X(cxSFilterRootButtonCaption, u"Filter")                                                     \
  X(cxSFilterAddCondition, u"Add &Condition")                                                  \
  X(cxSFilterAddGroup, u"Add &Group")                                                          \
  X(cxSFilterRemoveRow, u"&Remove Row")                                                        \
  X(cxSFilterClearAll, u"Clear &All")                                                          \
  X(cxSFilterFooterAddCondition, u"press the button to add a new condition")                   \
  X(cxSFilterGroupCaption, u"applies to the following conditions")                             \
  X(cxSFilterRootGroupCaption, u"<root>")                                                      \
  X(cxSFilterControlNullString, u"<empty>")                                                    \
  X(cxSFilterErrorBuilding, u"Can't build filter from source")                                 \
  X(cxSFilterDialogCaption, u"Custom Filter")                                                  \
  X(cxSFilterDialogInvalidValue, u"Invalid value")                                             \
  X(cxSFilterDialogUse, u"Use")                                                                \
  X(cxSFilterDialogSingleCharacter, u"to represent any single character")                      \
  X(cxSFilterDialogCharactersSeries, u"to represent any series of characters")                 \
  X(cxSFilterDialogOperationAnd, u"AND")                                                       \
  X(cxSFilterDialogOperationOr, u"OR")                                                         \
  X(cxSFilterDialogRows, u"Show rows where:")                                                  \
  X(cxSFilterControlDialogCaption, u"Filter builder")                                          \
  X(cxSFilterControlDialogNewFile, u"untitled.flt")                                            \
  X(cxSFilterControlDialogOpenDialogCaption, u"Open an existing filter")                       \
  X(cxSFilterControlDialogSaveDialogCaption, u"Save the active filter to file")                \
  X(cxSFilterControlDialogActionSaveCaption, u"&Save As...")                                   \
  X(cxSFilterControlDialogActionSaveHint, u"Save As|Saves the active filter with a new name")  \
  X(cxSFilterControlDialogActionOpenCaption, u"&Open...")                                      \
  X(cxSFilterControlDialogActionOpenHint, u"Open|Opens an existing filter")                    \
  X(cxSFilterControlDialogActionApplyCaption, u"&Apply")                                       \
  X(cxSFilterControlDialogActionOkCaption, u"OK")                                              \
  X(cxSFilterControlDialogActionCancelCaption, u"Cancel")                                      \
  X(cxSFilterControlDialogFileExt, u"flt")                                                     \
  X(cxSFilterControlDialogFileFilter, u"Filters (*.flt)|*.flt")

CX_FILTER_CONTROL_STRS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxFilterControlProductName = u"FilterControl";

extern const TdxModule cxFilterControlStrsModule;
