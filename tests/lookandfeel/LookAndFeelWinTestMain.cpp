// Starts the framework, the foundation's modules and the look-and-feel
// modules around the whole run, as the program does, and records exceptions
// that reach the application.
#include "WinServicesTestSupport.h"
#include "dxLookAndFeelModules.h"

namespace {
class TLookAndFeelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    Application->OnException =
        TExceptionEvent::Bind([](TObject*, Exception* E) { wstest::Exceptions().push_back(E->Message()); });
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
  }
  void TearDown() override {
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TLookAndFeelEnvironment);
}  // namespace
