// Texts only the string-table tests carry: characters the table writer must
// escape (Turkish letters, quotes, format marks, line breaks, backslashes,
// a character outside the basic plane), read back from the test's own table.
#pragma once

#include "ResStrings.h"

#define APP_TEST_TABLE_TEXTS(X)                                                                  \
  X(sTestTurkish, 0x7000, u"Kurulum Başarıyla Tamamlandı: İŞĞÜÖÇ ışğüöç")                        \
  X(sTestQuotes, 0x7001, u"\"%s\" klasörü 'bulunamadı' (%d) 100%%")                              \
  X(sTestLines, 0x7002, u"Satır 1\r\nSatır 2\n\tsekme \\ ters bölü \\\\ iki")                     \
  X(sTestOutsideBasicPlane, 0x7003, u"\U0001F600 ve\u00A0boşluk")                                \
  X(sTestSplit, 0x7004, u"iki " u"parça")

NV_DECLARE_RES_STRINGS(APP_TEST_TABLE_TEXTS)
