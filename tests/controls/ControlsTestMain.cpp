// Starts the foundation's modules around the whole run (the accelerator
// routines and the geometry need nothing more natively).
#include "dxControlsModules.h"
#include "dxFoundationModules.h"

#include <gtest/gtest.h>

namespace {
class TControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dxStartModules(dxFoundationModules());
    dxStartModules(dxControlsModules());
  }
  void TearDown() override {
    dxStopModules(dxControlsModules());
    dxStopModules(dxFoundationModules());
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TControlsEnvironment);
}  // namespace
