// Starts the framework, the foundation's, look-and-feel and skin modules and
// the wizard's around the whole run, as the program does.
#include "Forms.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"
#include "dxWizardControl.h"

#include <gtest/gtest.h>

namespace {
class TWizardEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
    dxStartModules(dxSkinsModules());
    dxStartModules(dxWizardControlModules());
  }
  void TearDown() override {
    dxStopModules(dxWizardControlModules());
    dxStopModules(dxSkinsModules());
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TWizardEnvironment);
}  // namespace
