#include "dxWizardControlStrs.h"

// String-table ids of this module's texts.
namespace {
constexpr Integer BaseID = 0xF400;
}  // namespace

const TResStringRec sdxWizardControlErrorWrongChild = {
    BaseID + 0, u"You can only insert a TdxWizardControlPage into TdxWizardControl."};
const TResStringRec sdxWizardControlErrorWrongParent = {
    BaseID + 1, u"You can insert a TdxWizardControlPage only into TdxWizardControl."};
const TResStringRec sdxWizardControlErrorWrongPageIndex = {
    BaseID + 2, u"%d is an invalid PageIndex value. PageIndex must be between 0 and %d"};
const TResStringRec sdxWizardControlButtonBack = {BaseID + 3, u"&Back"};
const TResStringRec sdxWizardControlButtonCancel = {BaseID + 4, u"&Cancel"};
const TResStringRec sdxWizardControlButtonFinish = {BaseID + 5, u"&Finish"};
const TResStringRec sdxWizardControlButtonHelp = {BaseID + 6, u"&Help"};
const TResStringRec sdxWizardControlButtonNext = {BaseID + 7, u"&Next"};
const TResStringRec sdxWizardControlPageDefaultTitle = {BaseID + 8, u"Page Title"};
const TResStringRec sdxWizardControlPageDefaultDescription = {
    BaseID + 9, u"Page description: this should help the user complete a subtask"};

namespace {
void AddWizardControlResourceStringNames(TdxProductResourceStrings* AProduct) {
#define ADD(Name) AProduct->Add(u"" #Name, &Name)
  ADD(sdxWizardControlErrorWrongChild);
  ADD(sdxWizardControlErrorWrongParent);
  ADD(sdxWizardControlErrorWrongPageIndex);
  ADD(sdxWizardControlButtonBack);
  ADD(sdxWizardControlButtonCancel);
  ADD(sdxWizardControlButtonFinish);
  ADD(sdxWizardControlButtonHelp);
  ADD(sdxWizardControlButtonNext);
  ADD(sdxWizardControlPageDefaultTitle);
  ADD(sdxWizardControlPageDefaultDescription);
#undef ADD
}

void Initialization() {
  dxResourceStringsRepository()->RegisterProduct(dxWizardControlProductName, &AddWizardControlResourceStringNames);
}

void Finalization() {
  if (FdxResourceStringsRepository) FdxResourceStringsRepository->UnRegisterProduct(dxWizardControlProductName);
}
}  // namespace

const TdxModule dxWizardControlStrsModule = {u"dxWizardControlStrs", &Initialization, &Finalization};
