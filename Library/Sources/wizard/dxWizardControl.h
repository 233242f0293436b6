// The wizard control and page classes that forms create by name.
#pragma once

#include "dxCustomWizardControl.h"

class TdxWizardControlPage : public TdxWizardControlCustomPage {
  NV_CLASS(TdxWizardControlPage, TdxWizardControlCustomPage)
 public:
  static void Published(TPropertyTable& P);
};

class TdxWizardControl : public TdxCustomWizardControl {
  NV_CLASS(TdxWizardControl, TdxCustomWizardControl)
 public:
  static void Published(TPropertyTable& P);
  using TdxCustomWizardControl::AddPage;
  TdxWizardControlPage* AddPage() {
    return static_cast<TdxWizardControlPage*>(AddPage(ClassOf<TdxWizardControlPage>()));
  }
};

extern const TdxModule dxWizardControlModule;
// The wizard's modules in start-up order, after the look-and-feel modules.
std::span<const TdxModule* const> dxWizardControlModules();
