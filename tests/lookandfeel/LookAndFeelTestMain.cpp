// Starts the foundation's and the look-and-feel modules around the whole run,
// as a program would.
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"

#include <gtest/gtest.h>

namespace {
class TLookAndFeelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
  }
  void TearDown() override {
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TLookAndFeelEnvironment);
}  // namespace
