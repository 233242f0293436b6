// The filter texts (operators, captions of the filter box), registered as the
// product "DataFilter".
#pragma once

#include "dxResStringModule.h"

// Each row gives an identifier, a number and the default wording. The 50 numbers run without a gap
// from 0xE120 to 0xE151, and the filter-control list begins at 0xE160, so 14 numbers, 0xE152 to
// 0xE15F, lie between the two lists; a longer extension here would collide with it. Rows that
// sound alike are separate texts: "is last 14 days" is 0xE131 and "is last two weeks" is 0xE132,
// and "blank" (0xE145) stands apart from the operator "is blank" (0xE146). Keep the backslash on
// each row but the last, or the list ends early.
#define CX_FILTER_CONSTS(X)                                                \
  X(cxSFilterOperatorEqual, 0xE120, u"equals")                             \
  X(cxSFilterOperatorNotEqual, 0xE121, u"does not equal")                  \
  X(cxSFilterOperatorLess, 0xE122, u"is less than")                        \
  X(cxSFilterOperatorLessEqual, 0xE123, u"is less than or equal to")       \
  X(cxSFilterOperatorGreater, 0xE124, u"is greater than")                  \
  X(cxSFilterOperatorGreaterEqual, 0xE125, u"is greater than or equal to") \
  X(cxSFilterOperatorLike, 0xE126, u"like")                                \
  X(cxSFilterOperatorNotLike, 0xE127, u"not like")                         \
  X(cxSFilterOperatorBetween, 0xE128, u"between")                          \
  X(cxSFilterOperatorNotBetween, 0xE129, u"not between")                   \
  X(cxSFilterOperatorInList, 0xE12A, u"in")                                \
  X(cxSFilterOperatorNotInList, 0xE12B, u"not in")                         \
  X(cxSFilterOperatorYesterday, 0xE12C, u"is yesterday")                   \
  X(cxSFilterOperatorToday, 0xE12D, u"is today")                           \
  X(cxSFilterOperatorTomorrow, 0xE12E, u"is tomorrow")                     \
  X(cxSFilterOperatorLast7Days, 0xE12F, u"is last 7 days")                 \
  X(cxSFilterOperatorLastWeek, 0xE130, u"is last week")                    \
  X(cxSFilterOperatorLast14Days, 0xE131, u"is last 14 days")               \
  X(cxSFilterOperatorLastTwoWeeks, 0xE132, u"is last two weeks")           \
  X(cxSFilterOperatorLast30Days, 0xE133, u"is last 30 days")               \
  X(cxSFilterOperatorLastMonth, 0xE134, u"is last month")                  \
  X(cxSFilterOperatorLastYear, 0xE135, u"is last year")                    \
  X(cxSFilterOperatorPast, 0xE136, u"is past")                             \
  X(cxSFilterOperatorThisWeek, 0xE137, u"is this week")                    \
  X(cxSFilterOperatorThisMonth, 0xE138, u"is this month")                  \
  X(cxSFilterOperatorThisYear, 0xE139, u"is this year")                    \
  X(cxSFilterOperatorNext7Days, 0xE13A, u"is next 7 days")                 \
  X(cxSFilterOperatorNextWeek, 0xE13B, u"is next week")                    \
  X(cxSFilterOperatorNext14Days, 0xE13C, u"is next 14 days")               \
  X(cxSFilterOperatorNextTwoWeeks, 0xE13D, u"is next two weeks")           \
  X(cxSFilterOperatorNext30Days, 0xE13E, u"is next 30 days")               \
  X(cxSFilterOperatorNextMonth, 0xE13F, u"is next month")                  \
  X(cxSFilterOperatorNextYear, 0xE140, u"is next year")                    \
  X(cxSFilterOperatorFuture, 0xE141, u"is future")                         \
  X(cxSFilterAndCaption, 0xE142, u"and")                                   \
  X(cxSFilterOrCaption, 0xE143, u"or")                                     \
  X(cxSFilterNotCaption, 0xE144, u"not")                                   \
  X(cxSFilterBlankCaption, 0xE145, u"blank")                               \
  X(cxSFilterOperatorIsNull, 0xE146, u"is blank")                          \
  X(cxSFilterOperatorIsNotNull, 0xE147, u"is not blank")                   \
  X(cxSFilterOperatorBeginsWith, 0xE148, u"begins with")                   \
  X(cxSFilterOperatorDoesNotBeginWith, 0xE149, u"does not begin with")     \
  X(cxSFilterOperatorEndsWith, 0xE14A, u"ends with")                       \
  X(cxSFilterOperatorDoesNotEndWith, 0xE14B, u"does not end with")         \
  X(cxSFilterOperatorContains, 0xE14C, u"contains")                        \
  X(cxSFilterOperatorDoesNotContain, 0xE14D, u"does not contain")          \
  X(cxSFilterBoxAllCaption, 0xE14E, u"(All)")                              \
  X(cxSFilterBoxCustomCaption, 0xE14F, u"(Custom...)")                     \
  X(cxSFilterBoxBlanksCaption, 0xE150, u"(Blanks)")                        \
  X(cxSFilterBoxNonBlanksCaption, 0xE151, u"(NonBlanks)")

// Declares one string per row; the source file hands the same list to its defining macro, so
// declarations and definitions cannot drift apart. Renaming an identifier in the list therefore
// renames it everywhere at once, and code that still uses the old name stops compiling. Changing
// only the wording leaves that code untouched.
CX_FILTER_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxDataFilterProductName = u"DataFilter";

// The source file passes this very name to the macro that defines the module, so the two must be
// renamed together. Without the extern, the const object would be local to one source file and
// could not be reached from others.
extern const TdxModule cxFilterConstsModule;
