// Starts the foundation's modules and the look-and-feel modules that the
// portable logic uses (date utilities, formats) around the whole run.
#include "cxDateUtils.h"
#include "cxFormats.h"
#include "dxFoundationModules.h"

#include <gtest/gtest.h>

namespace {
const TdxModule* const PortableModules[] = {&cxDateUtilsModule, &cxFormatsModule};

class TLookAndFeelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dxStartModules(dxFoundationModules());
    dxStartModules(PortableModules);
  }
  void TearDown() override {
    dxStopModules(PortableModules);
    dxStopModules(dxFoundationModules());
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TLookAndFeelEnvironment);
}  // namespace
