#include "SetupModules.h"

#include "AbComCtrls.h"
#include "Forms.h"
#include "Unit1.h"
#include "dxControlsModules.h"
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"
#include "dxWizardControl.h"

namespace {
const TdxModule FrameworkModule = {u"Framework", &StartFramework, &StopFramework};
// The archive components the form description names.
const TdxModule AbComponentsModule = {u"AbComCtrls", &AbRegisterComponents, nullptr};

void Append(std::vector<const TdxModule*>& AList, std::span<const TdxModule* const> AModules) {
  AList.insert(AList.end(), AModules.begin(), AModules.end());
}
}  // namespace

const std::vector<const TdxModule*>& SetupModules() {
  static const std::vector<const TdxModule*> List = [] {
    std::vector<const TdxModule*> L{&FrameworkModule, &AbComponentsModule};
    Append(L, dxFoundationModules());
    Append(L, dxLookAndFeelModules());
    Append(L, dxSkinsModules());
    Append(L, dxWizardControlModules());
    Append(L, dxEditorsModules());
    Append(L, dxEditControlModules());
    Append(L, dxControlsModules());
    L.push_back(&Unit1Module);
    return L;
  }();
  return List;
}
