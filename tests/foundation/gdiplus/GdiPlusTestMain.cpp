// Starts the framework and the foundation's modules (GDI+ among them)
// around the whole run, as the program does.
#include "GdiPlusTestSupport.h"

namespace {
class TGdiPlusEnvironment : public ::testing::Environment {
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

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TGdiPlusEnvironment);
}  // namespace
