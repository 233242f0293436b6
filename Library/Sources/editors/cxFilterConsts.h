// The filter texts (operators, captions of the filter box), registered as the
// product "DataFilter".
#pragma once

#include "dxResStringModule.h"

#define CX_FILTER_CONSTS(X)                                                \
  X(cxSFilterOperatorEqual, u"equals")                                     \
  X(cxSFilterOperatorNotEqual, u"does not equal")                          \
  X(cxSFilterOperatorLess, u"is less than")                                \
  X(cxSFilterOperatorLessEqual, u"is less than or equal to")               \
  X(cxSFilterOperatorGreater, u"is greater than")                          \
  X(cxSFilterOperatorGreaterEqual, u"is greater than or equal to")         \
  X(cxSFilterOperatorLike, u"like")                                        \
  X(cxSFilterOperatorNotLike, u"not like")                                 \
  X(cxSFilterOperatorBetween, u"between")                                  \
  X(cxSFilterOperatorNotBetween, u"not between")                           \
  X(cxSFilterOperatorInList, u"in")                                        \
  X(cxSFilterOperatorNotInList, u"not in")                                 \
  X(cxSFilterOperatorYesterday, u"is yesterday")                           \
  X(cxSFilterOperatorToday, u"is today")                                   \
  X(cxSFilterOperatorTomorrow, u"is tomorrow")                             \
  X(cxSFilterOperatorLast7Days, u"is last 7 days")                         \
  X(cxSFilterOperatorLastWeek, u"is last week")                            \
  X(cxSFilterOperatorLast14Days, u"is last 14 days")                       \
  X(cxSFilterOperatorLastTwoWeeks, u"is last two weeks")                   \
  X(cxSFilterOperatorLast30Days, u"is last 30 days")                       \
  X(cxSFilterOperatorLastMonth, u"is last month")                          \
  X(cxSFilterOperatorLastYear, u"is last year")                            \
  X(cxSFilterOperatorPast, u"is past")                                     \
  X(cxSFilterOperatorThisWeek, u"is this week")                            \
  X(cxSFilterOperatorThisMonth, u"is this month")                          \
  X(cxSFilterOperatorThisYear, u"is this year")                            \
  X(cxSFilterOperatorNext7Days, u"is next 7 days")                         \
  X(cxSFilterOperatorNextWeek, u"is next week")                            \
  X(cxSFilterOperatorNext14Days, u"is next 14 days")                       \
  X(cxSFilterOperatorNextTwoWeeks, u"is next two weeks")                   \
  X(cxSFilterOperatorNext30Days, u"is next 30 days")                       \
  X(cxSFilterOperatorNextMonth, u"is next month")                          \
  X(cxSFilterOperatorNextYear, u"is next year")                            \
  X(cxSFilterOperatorFuture, u"is future")                                 \
  X(cxSFilterAndCaption, u"and")                                           \
  X(cxSFilterOrCaption, u"or")                                             \
  X(cxSFilterNotCaption, u"not")                                           \
  X(cxSFilterBlankCaption, u"blank")                                       \
  X(cxSFilterOperatorIsNull, u"is blank")                                  \
  X(cxSFilterOperatorIsNotNull, u"is not blank")                           \
  X(cxSFilterOperatorBeginsWith, u"begins with")                           \
  X(cxSFilterOperatorDoesNotBeginWith, u"does not begin with")             \
  X(cxSFilterOperatorEndsWith, u"ends with")                               \
  X(cxSFilterOperatorDoesNotEndWith, u"does not end with")                 \
  X(cxSFilterOperatorContains, u"contains")                                \
  X(cxSFilterOperatorDoesNotContain, u"does not contain")                  \
  X(cxSFilterBoxAllCaption, u"(All)")                                      \
  X(cxSFilterBoxCustomCaption, u"(Custom...)")                             \
  X(cxSFilterBoxBlanksCaption, u"(Blanks)")                                \
  X(cxSFilterBoxNonBlanksCaption, u"(NonBlanks)")

CX_FILTER_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxDataFilterProductName = u"DataFilter";

extern const TdxModule cxFilterConstsModule;
