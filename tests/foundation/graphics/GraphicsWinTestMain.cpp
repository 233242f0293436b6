// Starts the framework and the foundation's modules around the whole run, as
// the program does; the graphics module too while the module list lacks it.
#include "GraphicsTestSupport.h"

#include "dxFoundationModules.h"

#include <algorithm>

namespace {
bool GraphicsInList() {
  auto Modules = dxFoundationModules();
  return std::find(Modules.begin(), Modules.end(), &cxGraphicsModule) != Modules.end();
}

const TdxModule* const GraphicsOnly[] = {&cxGraphicsModule};

class TGraphicsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    dxStartModules(dxFoundationModules());
    if (!GraphicsInList()) dxStartModules(GraphicsOnly);
  }
  void TearDown() override {
    if (!GraphicsInList()) dxStopModules(GraphicsOnly);
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TGraphicsEnvironment);
}  // namespace
