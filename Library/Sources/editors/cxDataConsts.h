// The data-controller texts, registered as the product "DataController".
#pragma once

#include "dxResStringModule.h"

// One row per text: its identifier, its number and its default wording. The same list is expanded
// here for the declarations and in the source file for the definitions, so a new row is enough to
// add a text to both. The numbers run on without gaps from 0xE100 to 0xE10B, which makes 0xE10C
// the next one free in this list.
#define CX_DATA_CONSTS(X)                                                                  \
  X(cxSDataReadError, 0xE100, u"Stream read error")                                        \
  X(cxSDataWriteError, 0xE101, u"Stream write error")                                      \
  X(cxSDataItemExistError, 0xE102, u"Item already exists")                                 \
  X(cxSDataRecordIndexError, 0xE103, u"RecordIndex out of range")                          \
  X(cxSDataItemIndexError, 0xE104, u"ItemIndex out of range")                              \
  X(cxSDataProviderModeError, 0xE105, u"This operation is not supported in provider mode") \
  X(cxSDataInvalidStreamFormat, 0xE106, u"Invalid stream format")                          \
  X(cxSDataRowIndexError, 0xE107, u"RowIndex out of range")                                \
  X(cxSDataCustomDataSourceInvalidCompare, 0xE108, u"GetInfoForCompare not implemented")   \
  X(cxSDBDetailFilterControllerNotFound, 0xE109, u"DetailFilterController not found")      \
  X(cxSDBNotInGridMode, 0xE10A, u"DataController not in GridMode")                         \
  X(cxSDBKeyFieldNotFound, 0xE10B, u"Key Field not found")

// Expands each row into a declaration that other units can use.
CX_DATA_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxDataControllerProductName = u"DataController";

extern const TdxModule cxDataConstsModule;
