// Starts setup.exe's own module list around the whole run, as the program
// does, with COM for the thread; exceptions that reach the application are
// recorded instead of shown.
#include "AppTestSupport.h"

#include "SetupModules.h"

namespace {
class TAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dxStartModules(SetupModules());
    Application->Initialize();
    Application->OnException =
        TExceptionEvent::Bind([](TObject*, Exception* E) { apptest::Exceptions().push_back(E->Message()); });
  }
  void TearDown() override { dxStopModules(SetupModules()); }
};

[[maybe_unused]] auto* const Environment = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);
}  // namespace
