// Starts the framework and the modules of the foundation, the look and feel,
// the edit layer and the edit control around the whole run, as the program
// does, and records exceptions that reach the application.
#include "EditWinTestSupport.h"

#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"

namespace {
class TEditorsWinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFramework();
    Application->OnException =
        TExceptionEvent::Bind([](TObject*, Exception* E) { wstest::Exceptions().push_back(E->Message()); });
    dxStartModules(dxFoundationModules());
    dxStartModules(dxLookAndFeelModules());
    dxStartModules(dxEditorsModules());
    dxStartModules(dxEditControlModules());
  }
  void TearDown() override {
    dxStopModules(dxEditControlModules());
    dxStopModules(dxEditorsModules());
    dxStopModules(dxLookAndFeelModules());
    dxStopModules(dxFoundationModules());
    StopFramework();
  }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TEditorsWinEnvironment);
}  // namespace
