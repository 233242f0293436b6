// The filter-control texts (the filter builder and its dialog), registered as
// the product "FilterControl".
#pragma once

#include "dxResStringModule.h"

// Each row gives an identifier, a number and the default wording. The 35 numbers run without a gap
// from 0xE160 to 0xE182, and the extended editors' list starts at 0xE1A0, so additions here have
// to end at 0xE19F. Three rows name the same file type and have to change together: the new file
// name "untitled.flt", the extension "flt", written without a dot, and the file filter "Filters
// (*.flt)|*.flt", where the bar parts the shown text from the pattern. The upper-case AND and OR
// each occur twice, for the builder and for the dialog, and can be reworded separately.
#define CX_FILTER_CONTROL_STRS(X)                                                                     \
  X(cxSFilterBoolOperatorAnd, 0xE160, u"AND")                                                         \
  X(cxSFilterBoolOperatorOr, 0xE161, u"OR")                                                           \
  X(cxSFilterBoolOperatorNotAnd, 0xE162, u"NOT AND")                                                  \
  X(cxSFilterBoolOperatorNotOr, 0xE163, u"NOT OR")                                                    \
  X(cxSFilterRootButtonCaption, 0xE164, u"Filter")                                                    \
  X(cxSFilterAddCondition, 0xE165, u"Add &Condition")                                                 \
  X(cxSFilterAddGroup, 0xE166, u"Add &Group")                                                         \
  X(cxSFilterRemoveRow, 0xE167, u"&Remove Row")                                                       \
  X(cxSFilterClearAll, 0xE168, u"Clear &All")                                                         \
  X(cxSFilterFooterAddCondition, 0xE169, u"press the button to add a new condition")                  \
  X(cxSFilterGroupCaption, 0xE16A, u"applies to the following conditions")                            \
  X(cxSFilterRootGroupCaption, 0xE16B, u"<root>")                                                     \
  X(cxSFilterControlNullString, 0xE16C, u"<empty>")                                                   \
  X(cxSFilterErrorBuilding, 0xE16D, u"Can't build filter from source")                                \
  X(cxSFilterDialogCaption, 0xE16E, u"Custom Filter")                                                 \
  X(cxSFilterDialogInvalidValue, 0xE16F, u"Invalid value")                                            \
  X(cxSFilterDialogUse, 0xE170, u"Use")                                                               \
  X(cxSFilterDialogSingleCharacter, 0xE171, u"to represent any single character")                     \
  X(cxSFilterDialogCharactersSeries, 0xE172, u"to represent any series of characters")                \
  X(cxSFilterDialogOperationAnd, 0xE173, u"AND")                                                      \
  X(cxSFilterDialogOperationOr, 0xE174, u"OR")                                                        \
  X(cxSFilterDialogRows, 0xE175, u"Show rows where:")                                                 \
  X(cxSFilterControlDialogCaption, 0xE176, u"Filter builder")                                         \
  X(cxSFilterControlDialogNewFile, 0xE177, u"untitled.flt")                                           \
  X(cxSFilterControlDialogOpenDialogCaption, 0xE178, u"Open an existing filter")                      \
  X(cxSFilterControlDialogSaveDialogCaption, 0xE179, u"Save the active filter to file")               \
  X(cxSFilterControlDialogActionSaveCaption, 0xE17A, u"&Save As...")                                  \
  X(cxSFilterControlDialogActionSaveHint, 0xE17B, u"Save As|Saves the active filter with a new name") \
  X(cxSFilterControlDialogActionOpenCaption, 0xE17C, u"&Open...")                                     \
  X(cxSFilterControlDialogActionOpenHint, 0xE17D, u"Open|Opens an existing filter")                   \
  X(cxSFilterControlDialogActionApplyCaption, 0xE17E, u"&Apply")                                      \
  X(cxSFilterControlDialogActionOkCaption, 0xE17F, u"OK")                                             \
  X(cxSFilterControlDialogActionCancelCaption, 0xE180, u"Cancel")                                     \
  X(cxSFilterControlDialogFileExt, 0xE181, u"flt")                                                    \
  X(cxSFilterControlDialogFileFilter, 0xE182, u"Filters (*.flt)|*.flt")

// Declares one string per row, from the same list that the source file defines them with. In
// captions "&" marks the shortcut letter: C, G, R and A for the row commands, and S, O and A for
// the dialog's actions. A new wording should keep the letters within each group distinct. The
// hints hold a short and a long part divided by a bar.
CX_FILTER_CONTROL_STRS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxFilterControlProductName = u"FilterControl";

// Defined by the macro in the source file under exactly this name. The extern gives the const
// object external linkage, so that code outside that source file can refer to the module.
extern const TdxModule cxFilterControlStrsModule;
