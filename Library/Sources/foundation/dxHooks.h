// Thread hooks of the GUI thread shared by any number of handlers: one
// system hook per kind is installed while at least one handler wants it, and
// every hook call goes to the handlers (last registered first) and then down
// the hook chain.
#pragma once

#include "dxCore.h"

#include "Controls.h"

enum TdxHookType { htKeyboard, htMouse, htWndProc, htGetMessage, htCBT };
inline constexpr Integer dxHookTypeCount = htCBT + 1;

// All handlers of one call see and may change the same AHookResult; a
// non-zero result is what the hook answers.
using TdxHookProc = void (*)(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT& AHookResult);

class TdxSystemHook : public TObject {
  NV_CLASS(TdxSystemHook, TObject)
 public:
  void Create(TdxHookType AHookType);
  // Removes the system hook when it is still installed.
  void Destroy() override;

  bool HasHookProc(TdxHookProc AProc) const;
  // EAssertionFailed for a handler already registered for this type.
  void SetHookProc(TdxHookProc AProc);
  // A handler that is not registered is ignored.
  void ReleaseHookProc(TdxHookProc AProc);
  void SetSystemHook();
  void ReleaseSystemHook();
  // Handlers last to first (each exception goes to the application's
  // handler), then the next hook.
  LRESULT ProcessHookProcs(int ACode, WPARAM AWParam, LPARAM ALParam);

  TdxHookType HookType() const { return FHookType; }
  HHOOK Handle() const { return FHandle; }
  Integer HookProcCount() const { return Integer(FHooks.size()); }

 private:
  TdxHookType FHookType = htKeyboard;
  std::vector<TdxHookProc> FHooks;
  HHOOK FHandle = nullptr;
};

class TdxHookController : public TObject {
  NV_CLASS(TdxHookController, TObject)
 public:
  void Create();
  // Every system hook is removed; EAssertionFailed afterwards when handlers
  // were still registered.
  void Destroy() override;
  void SetHook(TdxHookType AHookType, TdxHookProc AHookProc);
  // Removes the handler from every hook type.
  void ReleaseHook(TdxHookProc AHookProc);
  TdxSystemHook* SystemHooks(TdxHookType AHookType) const { return FSystemHooks[AHookType]; }

 private:
  TdxSystemHook* FSystemHooks[dxHookTypeCount] = {};
};

// The module's controller; nil outside the module's lifetime.
extern TdxHookController* dxHookController;

void dxSetHook(TdxHookType AHookType, TdxHookProc AHookProc);
void dxReleaseHook(TdxHookProc AHookProc);

extern const TdxModule dxHooksModule;
