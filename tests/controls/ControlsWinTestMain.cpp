// Starts the framework and every module the controls stand on, in the order
// a program starts them, around the whole run.
#include "FormsTestSupport.h"
#include "dxControlsModules.h"
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"

namespace {
class TControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fwtest::Start();
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
    dxStartModules(dxSkinsModules());
    dxStartModules(dxEditorsModules());
    dxStartModules(dxEditControlModules());
    dxStartModules(dxControlsModules());
  }
  void TearDown() override {
    dxStopModules(dxControlsModules());
    dxStopModules(dxEditControlModules());
    dxStopModules(dxEditorsModules());
    dxStopModules(dxSkinsModules());
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TControlsEnvironment);
}  // namespace
