// Starts the framework, the foundation's and look-and-feel modules and the
// wizard's texts around the whole run, as the program does.
#include "Forms.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxWizardControl.h"

#include <gtest/gtest.h>

namespace {
class TWizardEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
    dxStartModules(dxWizardControlModules());
  }
  void TearDown() override {
    dxStopModules(dxWizardControlModules());
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TWizardEnvironment);
}  // namespace
