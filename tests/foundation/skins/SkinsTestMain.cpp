// Starts the foundation's modules around the whole run, as a program would.
#include "dxFoundationModules.h"

#include <gtest/gtest.h>

namespace {
class TSkinsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { dxStartModules(dxFoundationModules()); }
  void TearDown() override { dxStopModules(dxFoundationModules()); }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TSkinsEnvironment);
}  // namespace
