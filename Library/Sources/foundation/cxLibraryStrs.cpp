#include "cxLibraryStrs.h"

// String-table ids of this module's texts.
namespace {
constexpr Integer BaseID = 0xF100;
}  // namespace

const TResStringRec scxCantCreateRegistryKey = {BaseID + 0, u"Can't create the registry key: \\%s"};
const TResStringRec scxCantOpenRegistryKey = {BaseID + 1, u"Can't open the registry key: \\%s"};
const TResStringRec scxErrorStoreObject = {BaseID + 2, u"Error store %s object"};
const TResStringRec scxConverterCantCreateStyleRepository = {BaseID + 3, u"Can't create the Style Repository"};
const TResStringRec scxBuiltInLookAndFeelStyles = {BaseID + 4, u"Built-In Look && Feel Styles"};
const TResStringRec scxLockedStateText = {BaseID + 5, u"Please wait..."};
const TResStringRec cxSDateToday = {BaseID + 6, u"today"};
const TResStringRec cxSDateYesterday = {BaseID + 7, u"yesterday"};
const TResStringRec cxSDateTomorrow = {BaseID + 8, u"tomorrow"};
const TResStringRec cxSDateSunday = {BaseID + 9, u"Sunday"};
const TResStringRec cxSDateMonday = {BaseID + 10, u"Monday"};
const TResStringRec cxSDateTuesday = {BaseID + 11, u"Tuesday"};
const TResStringRec cxSDateWednesday = {BaseID + 12, u"Wednesday"};
const TResStringRec cxSDateThursday = {BaseID + 13, u"Thursday"};
const TResStringRec cxSDateFriday = {BaseID + 14, u"Friday"};
const TResStringRec cxSDateSaturday = {BaseID + 15, u"Saturday"};
const TResStringRec cxSDateFirst = {BaseID + 16, u"first"};
const TResStringRec cxSDateSecond = {BaseID + 17, u"second"};
const TResStringRec cxSDateThird = {BaseID + 18, u"third"};
const TResStringRec cxSDateFourth = {BaseID + 19, u"fourth"};
const TResStringRec cxSDateFifth = {BaseID + 20, u"fifth"};
const TResStringRec cxSDateSixth = {BaseID + 21, u"sixth"};
const TResStringRec cxSDateSeventh = {BaseID + 22, u"seventh"};
const TResStringRec cxSDateBOM = {BaseID + 23, u"bom"};
const TResStringRec cxSDateEOM = {BaseID + 24, u"eom"};
const TResStringRec cxSDateNow = {BaseID + 25, u"now"};

namespace {
void AddCoreLibraryResourceStringNames(TdxProductResourceStrings* AProduct) {
#define ADD(Name) AProduct->Add(u"" #Name, &Name)
  ADD(scxCantCreateRegistryKey);
  ADD(scxCantOpenRegistryKey);
  ADD(scxErrorStoreObject);
  ADD(scxConverterCantCreateStyleRepository);
  ADD(scxBuiltInLookAndFeelStyles);
  ADD(scxLockedStateText);
  ADD(cxSDateToday);
  ADD(cxSDateYesterday);
  ADD(cxSDateTomorrow);
  ADD(cxSDateSunday);
  ADD(cxSDateMonday);
  ADD(cxSDateTuesday);
  ADD(cxSDateWednesday);
  ADD(cxSDateThursday);
  ADD(cxSDateFriday);
  ADD(cxSDateSaturday);
  ADD(cxSDateFirst);
  ADD(cxSDateSecond);
  ADD(cxSDateThird);
  ADD(cxSDateFourth);
  ADD(cxSDateFifth);
  ADD(cxSDateSixth);
  ADD(cxSDateSeventh);
  ADD(cxSDateBOM);
  ADD(cxSDateEOM);
  ADD(cxSDateNow);
#undef ADD
}

void Initialization() {
  dxResourceStringsRepository()->RegisterProduct(cxCoreLibraryProductName, &AddCoreLibraryResourceStringNames);
}

void Finalization() {
  if (FdxResourceStringsRepository) FdxResourceStringsRepository->UnRegisterProduct(cxCoreLibraryProductName);
}
}  // namespace

const TdxModule cxLibraryStrsModule = {u"cxLibraryStrs", &Initialization, &Finalization};
