// The data-controller texts, registered as the product "DataController".
#pragma once

#include "dxResStringModule.h"

#define CX_DATA_CONSTS(X)                                                                    \
  X(cxSDataReadError, u"Stream read error")                                                  \
  X(cxSDataWriteError, u"Stream write error")                                                \
  X(cxSDataItemExistError, u"Item already exists")                                           \
  X(cxSDataRecordIndexError, u"RecordIndex out of range")                                    \
  X(cxSDataItemIndexError, u"ItemIndex out of range")                                        \
  X(cxSDataProviderModeError, u"This operation is not supported in provider mode")           \
  X(cxSDataInvalidStreamFormat, u"Invalid stream format")                                    \
  X(cxSDataRowIndexError, u"RowIndex out of range")                                          \
  X(cxSDataCustomDataSourceInvalidCompare, u"GetInfoForCompare not implemented")             \
  X(cxSDBDetailFilterControllerNotFound, u"DetailFilterController not found")                \
  X(cxSDBNotInGridMode, u"DataController not in GridMode")                                   \
  X(cxSDBKeyFieldNotFound, u"Key Field not found")

CX_DATA_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxDataControllerProductName = u"DataController";

extern const TdxModule cxDataConstsModule;
