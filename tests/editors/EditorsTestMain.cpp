// Starts the foundation's and the edit layer's modules around the whole run,
// in the order a program starts them.
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"

#include <gtest/gtest.h>

namespace {
class TEditorsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dxStartModules(dxFoundationModules());
    dxStartModules(dxEditorsModules());
  }
  void TearDown() override {
    dxStopModules(dxEditorsModules());
    dxStopModules(dxFoundationModules());
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TEditorsEnvironment);
}  // namespace
