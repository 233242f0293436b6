#include "dxWizardControl.h"

#include "dxWizardControlStrs.h"

namespace {
void Initialization() { RegisterClasses({TdxWizardControl::StaticClass(), TdxWizardControlPage::StaticClass()}); }
void Finalization() {}

const TdxModule* const Modules[] = {&dxWizardControlStrsModule, &dxWizardControlModule};
}  // namespace

const TdxModule dxWizardControlModule = {u"dxWizardControl", &Initialization, &Finalization};

std::span<const TdxModule* const> dxWizardControlModules() { return Modules; }
