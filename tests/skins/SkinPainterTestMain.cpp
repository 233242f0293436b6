// Starts the framework, the foundation's, the look-and-feel and the skin
// modules around the whole run, as the program does, and records exceptions
// that reach the application.
#include "WinServicesTestSupport.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"

namespace {
class TSkinPainterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    Application->OnException =
        TExceptionEvent::Bind([](TObject*, Exception* E) { wstest::Exceptions().push_back(E->Message()); });
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
    dxStartModules(dxSkinsModules());
  }
  void TearDown() override {
    dxStopModules(dxSkinsModules());
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TSkinPainterEnvironment);
}  // namespace
