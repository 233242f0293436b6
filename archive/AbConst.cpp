#include "AbConst.h"
#include "AbConstTexts.h"

#define AB_STR_ROW(Code, Id, Text) {Code, {Id, Text}},
#define AB_STR_ID_CHECK(Code, Id, Text) static_assert(Id == 60000 + Code, "a code's message has the id 60000 + code");
AB_ERROR_TEXTS(AB_STR_ID_CHECK)

const TAbStrRec AbStrArray[] = {AB_ERROR_TEXTS(AB_STR_ROW)};
const Integer AbStrArrayCount = Integer(sizeof(AbStrArray) / sizeof(AbStrArray[0]));

NV_DEFINE_RES_STRINGS(AB_OTHER_TEXTS)

String AbStrRes(Integer Code) {
  // Rows are in code order.
  Integer Lo = 0, Hi = AbStrArrayCount - 1;
  while (Lo <= Hi) {
    Integer Mid = (Lo + Hi) / 2;
    if (AbStrArray[Mid].Code == Code) return LoadResString(AbStrArray[Mid].Res);
    if (AbStrArray[Mid].Code < Code)
      Lo = Mid + 1;
    else
      Hi = Mid - 1;
  }
  return String();
}
