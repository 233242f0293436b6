/*
 * Lets several handlers share one Windows hook per hook type. The controller owns a TdxSystemHook
 * for each type, which installs its Windows hook with the first handler and removes it with the
 * last. Windows calls SystemHook, which reaches the matching object through the global
 * dxHookController, and ProcessHookProcs then runs the handlers and the next hook of the chain.
 * dxHooksInitialization has to run before dxSetHook, which needs a controller; dxReleaseHook does
 * nothing without one.
 */
#include "dxHooks.h"

#include <algorithm>

TdxHookController* dxHookController = nullptr;

namespace {
// The system's entry point for hooks of AType.
template <TdxHookType AType>
LRESULT CALLBACK SystemHook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (!dxHookController) return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  return dxHookController->SystemHooks(AType)->ProcessHookProcs(ACode, AWParam, ALParam);
}

struct THookData {
  int WindowsHook;
  HOOKPROC Proc;
};
// Indexed by TdxHookType, so the rows must keep the order of its values.
const THookData HooksData[dxHookTypeCount] = {{WH_KEYBOARD, &SystemHook<htKeyboard>},
                                              {WH_MOUSE, &SystemHook<htMouse>},
                                              {WH_CALLWNDPROC, &SystemHook<htWndProc>},
                                              {WH_GETMESSAGE, &SystemHook<htGetMessage>},
                                              {WH_CBT, &SystemHook<htCBT>}};
}  // namespace

// ---------------------------------------------------------------------------
// System hook
void TdxSystemHook::Create(TdxHookType AHookType) {
  inherited::Create();
  FHookType = AHookType;
}

void TdxSystemHook::Destroy() {
  FHooks.clear();
  // FHandle is null when no handler was set or the installation failed.
  if (FHandle) ReleaseSystemHook();
  inherited::Destroy();
}

bool TdxSystemHook::HasHookProc(TdxHookProc AProc) const {
  return std::find(FHooks.begin(), FHooks.end(), AProc) != FHooks.end();
}

void TdxSystemHook::SetHookProc(TdxHookProc AProc) {
  // A handler can stand in the list only once; the step from no handler to one installs the
  // Windows hook.
  Assert(!HasHookProc(AProc));
  if (FHooks.empty()) SetSystemHook();
  FHooks.push_back(AProc);
}

void TdxSystemHook::ReleaseHookProc(TdxHookProc AProc) {
  auto It = std::find(FHooks.begin(), FHooks.end(), AProc);
  if (It == FHooks.end()) return;
  FHooks.erase(It);
  // A hook that never installed has nothing to remove.
  if (FHooks.empty() && FHandle) ReleaseSystemHook();
}

void TdxSystemHook::SetSystemHook() {
  Assert(!FHandle);
  const THookData& Data = HooksData[FHookType];
  // Hooks only the calling thread, so the first SetHookProc decides whose messages arrive.
  FHandle = SetWindowsHookExW(Data.WindowsHook, Data.Proc, nullptr, GetCurrentThreadId());
}

void TdxSystemHook::ReleaseSystemHook() {
  Assert(FHandle != nullptr);
  UnhookWindowsHookEx(FHandle);
  FHandle = nullptr;
}

LRESULT TdxSystemHook::ProcessHookProcs(int ACode, WPARAM AWParam, LPARAM ALParam) {
  // Kept because a handler that releases the last one sets FHandle to null during the walk.
  const HHOOK Handle = FHandle;
  LRESULT HookResult = 0;
  // Over a copy, so a handler may release itself or another; one released
  // during the walk is not called any more.
  const std::vector<TdxHookProc> Hooks = FHooks;
  // The handler set last runs first.
  for (auto It = Hooks.rbegin(); It != Hooks.rend(); ++It) {
    if (!HasHookProc(*It)) continue;
    try {
      (*It)(ACode, AWParam, ALParam, HookResult);
    } catch (...) {
      HandleCallbackException(this);
    }
  }
  // The rest of the chain runs even when a handler gave a result; its own result counts only if
  // HookResult is still 0.
  LRESULT NextResult = CallNextHookEx(Handle, ACode, AWParam, ALParam);
  return HookResult != 0 ? HookResult : NextResult;
}

// ---------------------------------------------------------------------------
// Controller
void TdxHookController::Create() {
  inherited::Create();
  for (Integer T = 0; T < dxHookTypeCount; ++T) FSystemHooks[T] = New<TdxSystemHook>(TdxHookType(T));
}

void TdxHookController::Destroy() {
  bool Released = true;
  for (TdxSystemHook*& Hook : FSystemHooks) {
    // Noted before the free and asserted only after every hook is gone.
    if (Hook && Hook->HookProcCount() > 0) Released = false;
    FreeAndNil(Hook);
  }
  inherited::Destroy();
  // Every module releases its handlers in its own shutdown.
  Assert(Released);
}

void TdxHookController::SetHook(TdxHookType AHookType, TdxHookProc AHookProc) {
  FSystemHooks[AHookType]->SetHookProc(AHookProc);
}

void TdxHookController::ReleaseHook(TdxHookProc AHookProc) {
  // The type is not passed, so each hook is asked; one without the handler returns at once.
  for (TdxSystemHook* Hook : FSystemHooks) Hook->ReleaseHookProc(AHookProc);
}

void dxSetHook(TdxHookType AHookType, TdxHookProc AHookProc) { dxHookController->SetHook(AHookType, AHookProc); }

void dxReleaseHook(TdxHookProc AHookProc) {
  if (dxHookController) dxHookController->ReleaseHook(AHookProc);
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void dxHooksInitialization() {
  if (!dxHookController) dxHookController = New<TdxHookController>();
}

void dxHooksFinalization() { FreeAndNil(dxHookController); }
}  // namespace

const TdxModule dxHooksModule = {u"dxHooks", &dxHooksInitialization, &dxHooksFinalization};
