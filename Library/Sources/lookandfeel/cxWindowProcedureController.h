// Chains of window-procedure handlers per framework control or plain window:
// the newest handler sees each message first and passes it on through its
// own node to the one added before it, down to the window's own procedure,
// which comes back when the last handler goes. Handlers may be removed in
// any order, also while a message is passing through their chain.
// GUI thread only.
#pragma once

#include "cxClasses.h"
#include "dxCoreClasses.h"

#include "Controls.h"

#include <vector>

class TcxWindowProcLinkedObjectList;

// One handler of a chain.
class TcxWindowProcLinkedObject : public TcxDoublyLinkedObject {
  NV_CLASS(TcxWindowProcLinkedObject, TcxDoublyLinkedObject)
 public:
  void Create(TControl* AControl);
  void Create(HWND AHandle);
  // Passes the message to the handler added before this one.
  void DefaultProc(TMessage& Message);

  TControl* Control() const { return FControl; }
  HWND Handle() const { return FHandle; }
  TWndMethod WindowProc() const { return FWindowProc; }

 private:
  friend class TcxWindowProcLinkedObjectList;
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TWndMethod FWindowProc;
};

// Installs a chain's entry in place of a window's procedure and puts the
// original back.
class TcxSubclassingHelper : public TObject {
  NV_CLASS(TcxSubclassingHelper, TObject)
 public:
  virtual TcxWindowProcLinkedObject* CreateLinkedObject() = 0;
  virtual void RestoreDefaultProc() = 0;
  virtual void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) = 0;
  const TWndMethod& DefaultWindowProc() const { return FDefaultWindowProc; }

 protected:
  TWndMethod FDefaultWindowProc;
};

// For framework controls: swaps the control's WindowProc.
class TcxVCLSubclassingHelper : public TcxSubclassingHelper {
  NV_CLASS(TcxVCLSubclassingHelper, TcxSubclassingHelper)
 public:
  void Create(TControl* AControl);
  TcxWindowProcLinkedObject* CreateLinkedObject() override;
  void RestoreDefaultProc() override;
  void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) override;

 private:
  TControl* FControl = nullptr;
  bool FReplaced = false;
};

// For plain windows: swaps GWLP_WNDPROC for an object-instance procedure.
class TcxWin32SubclassingHelper : public TcxSubclassingHelper {
  NV_CLASS(TcxWin32SubclassingHelper, TcxSubclassingHelper)
 public:
  void Create(HWND AHandle);
  TcxWindowProcLinkedObject* CreateLinkedObject() override;
  void RestoreDefaultProc() override;
  void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) override;

 private:
  void DefaultWndProc(TMessage& Message);
  WNDPROC FAPIDefaultWndProc = nullptr;
  WNDPROC FAPIWndProc = nullptr;
  HWND FHandle = nullptr;
};

// One chain; its first node carries the window's own procedure.
class TcxWindowProcLinkedObjectList : public TcxDoublyLinkedObjectList {
  NV_CLASS(TcxWindowProcLinkedObjectList, TcxDoublyLinkedObjectList)
 public:
  void Create(TControl* AControl);
  void Create(HWND AHandle);
  // Restores the window's own procedure first.
  void Destroy() override;

  TcxWindowProcLinkedObject* AddProc(const TWndMethod& AWndProc);
  // Only the window's own procedure is left.
  bool IsEmpty() const;
  // While a message is passing through, removed nodes (and an emptied
  // chain) wait until it has unwound.
  bool IsDispatching() const { return FDispatchDepth > 0; }
  void RemoveProc(TcxWindowProcLinkedObject* AObject);

  TControl* Control() const { return FControl; }
  HWND Handle() const { return FHandle; }

 protected:
  TcxDoublyLinkedObject* CreateLinkedObject() override;
  virtual void Initialize();

 private:
  friend class TcxWindowProcController;
  void WndProc(TMessage& Message);
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TcxSubclassingHelper* FHelper = nullptr;
  Integer FDispatchDepth = 0;
  std::vector<TcxWindowProcLinkedObject*> FRemovedDuringDispatch;
};

class TcxWindowProcController : public TObject {
  NV_CLASS(TcxWindowProcController, TObject)
 public:
  virtual void Create();
  void Destroy() override;

  // nil (and nothing changes) for a nil control or a zero handle.
  TcxWindowProcLinkedObject* Add(TControl* AControl, const TWndMethod& AWndProc);
  TcxWindowProcLinkedObject* Add(HWND AHandle, const TWndMethod& AWndProc);
  // Sets the variable to nil; leaves it when its chain is not found.
  void Remove(TcxWindowProcLinkedObject*& AWndProcObject);
  TcxWindowProcLinkedObjectList* GetControlWindowProcObjects(TControl* AControl);
  TcxWindowProcLinkedObjectList* GetControlWindowProcObjects(HWND AHandle);
  Integer ChainCount() const { return FWindowProcObjects->Count(); }

 private:
  friend class TcxWindowProcLinkedObjectList;
  // Frees the chain when it holds no handler and no message is passing.
  void CheckEmptyChain(TcxWindowProcLinkedObjectList* AList);
  TcxObjectList* FWindowProcObjects = nullptr;
};

// The shared controller, made on first use; nil once the controls module
// has stopped.
TcxWindowProcController* cxWindowProcController();

// What the controller shares with the controls module's start-up and stop:
// whether the module has stopped, and the controller made on first use.
namespace cxControlsModuleState {
extern bool Finalized;
extern TcxWindowProcController* WindowProcController;
}  // namespace cxControlsModuleState
