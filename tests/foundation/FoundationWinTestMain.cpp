// Starts the framework and the foundation's modules (graphics, GDI+ and the
// skins among them) around the whole run, as the program does.
#include "dxFoundationModules.h"

#include "Forms.h"

#include <gtest/gtest.h>

namespace {
class TFoundationWinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    dxStartModules(dxFoundationModules());
  }
  void TearDown() override {
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TFoundationWinEnvironment);
}  // namespace
