/*
 * Defines the wizard's localizable texts and registers their names with the shared string
 * repository when the module starts, removing them when it ends.
 */
#include "dxWizardControlStrs.h"

NV_DEFINE_RES_STRINGS(DX_WIZARD_CONTROL_STRS)

namespace {
void AddWizardControlResourceStringNames(TdxProductResourceStrings* AProduct) {
#define ADD(Name, Id, Text) AProduct->Add(u"" #Name, &Name);
  DX_WIZARD_CONTROL_STRS(ADD)
#undef ADD
}

void dxWizardControlStrsInitialization() {
  dxResourceStringsRepository()->RegisterProduct(dxWizardControlProductName, &AddWizardControlResourceStringNames);
}

void dxWizardControlStrsFinalization() {
  // The repository may already be gone at shutdown, so its pointer is tested first.
  if (FdxResourceStringsRepository) FdxResourceStringsRepository->UnRegisterProduct(dxWizardControlProductName);
}
}  // namespace

const TdxModule dxWizardControlStrsModule = {u"dxWizardControlStrs", &dxWizardControlStrsInitialization, &dxWizardControlStrsFinalization};
