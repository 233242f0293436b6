// Starts the framework and the foundation's modules around the whole run, as
// the program does, and records exceptions that reach the application.
#include "WinServicesTestSupport.h"

namespace {
class TWinServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    Application->OnException =
        TExceptionEvent::Bind([](TObject*, Exception* E) { wstest::Exceptions().push_back(E->Message()); });
    dxStartModules(dxFoundationModules());
  }
  void TearDown() override {
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TWinServicesEnvironment);
}  // namespace
