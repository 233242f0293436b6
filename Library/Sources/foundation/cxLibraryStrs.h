// The library's own localizable texts, registered as the product "CoreLibrary".
#pragma once

#include "ResStrings.h"
#include "dxCore.h"

// Each row gives a name, an id and a default text, and X is applied to the rows in turn.
// Declaration, definition and registration all expand this one list, so a new text needs just a
// new row. The ids run without gaps from 0xF100 to 0xF119, so the next free one here is 0xF11A. A
// %s must survive translation, because it marks where the caller's value goes; the doubled
// backslash in the registry texts is a single one at run time.
#define CX_LIBRARY_STRS(X)                                                               \
  X(scxCantCreateRegistryKey, 0xF100, u"Can't create the registry key: \\%s")            \
  X(scxCantOpenRegistryKey, 0xF101, u"Can't open the registry key: \\%s")                \
  X(scxErrorStoreObject, 0xF102, u"Error store %s object")                               \
  X(scxConverterCantCreateStyleRepository, 0xF103, u"Can't create the Style Repository") \
  X(scxBuiltInLookAndFeelStyles, 0xF104, u"Built-In Look && Feel Styles")                \
  X(scxLockedStateText, 0xF105, u"Please wait...")                                       \
  X(cxSDateToday, 0xF106, u"today")                                                      \
  X(cxSDateYesterday, 0xF107, u"yesterday")                                              \
  X(cxSDateTomorrow, 0xF108, u"tomorrow")                                                \
  X(cxSDateSunday, 0xF109, u"Sunday")                                                    \
  X(cxSDateMonday, 0xF10A, u"Monday")                                                    \
  X(cxSDateTuesday, 0xF10B, u"Tuesday")                                                  \
  X(cxSDateWednesday, 0xF10C, u"Wednesday")                                              \
  X(cxSDateThursday, 0xF10D, u"Thursday")                                                \
  X(cxSDateFriday, 0xF10E, u"Friday")                                                    \
  X(cxSDateSaturday, 0xF10F, u"Saturday")                                                \
  X(cxSDateFirst, 0xF110, u"first")                                                      \
  X(cxSDateSecond, 0xF111, u"second")                                                    \
  X(cxSDateThird, 0xF112, u"third")                                                      \
  X(cxSDateFourth, 0xF113, u"fourth")                                                    \
  X(cxSDateFifth, 0xF114, u"fifth")                                                      \
  X(cxSDateSixth, 0xF115, u"sixth")                                                      \
  X(cxSDateSeventh, 0xF116, u"seventh")                                                  \
  X(cxSDateBOM, 0xF117, u"bom")                                                          \
  X(cxSDateEOM, 0xF118, u"eom")                                                          \
  X(cxSDateNow, 0xF119, u"now")

// Declares from the same rows that the source file defines, so a name can't be declared here and
// left undefined there.
NV_DECLARE_RES_STRINGS(CX_LIBRARY_STRS)

inline constexpr const char16_t* cxCoreLibraryProductName = u"CoreLibrary";

// A const object at namespace scope has internal linkage by default; this extern declaration, seen
// before the definition, makes the record visible to other sources.
extern const TdxModule cxLibraryStrsModule;
