// Starts the framework, the foundation's and the look-and-feel modules around
// the whole run, as the program does.
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"

#include "Forms.h"

#include <gtest/gtest.h>

namespace {
class TLookAndFeelWinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
  }
  void TearDown() override {
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TLookAndFeelWinEnvironment);
}  // namespace
