/*
 * Replaces the procedure of a control or window once per chain and runs the chain's handlers from
 * newest to oldest. A helper saves the window's procedure and installs the chain's WndProc; the
 * saved one becomes the oldest node, where a message ends if each handler passes it on through
 * DefaultProc. The controller finds or makes the chain for a key and drops it when its last
 * handler goes. While FDispatchDepth is above zero, removed nodes and emptied chains are kept,
 * since a handler still on the stack may use them.
 */
#include "cxWindowProcedureController.h"

#include "cxControlsHelpers.h"

TcxWindowProcController* cxWindowProcController() {
  return cxCreateOnFirstUse(cxControlsModuleState::WindowProcController, cxControlsModuleState::Finalized);
}

// ---------------------------------------------------------------------------
// Linked object
void TcxWindowProcLinkedObject::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

void TcxWindowProcLinkedObject::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

// A handler that does not call this keeps the message from the older ones and from the window's
// own procedure.
void TcxWindowProcLinkedObject::DefaultProc(TMessage& Message) {
  // A removed node keeps its predecessor until the dispatch has unwound.
  auto* Previous = static_cast<TcxWindowProcLinkedObject*>(Prev());
  if (Previous && Previous->FWindowProc) Previous->FWindowProc(Message);
}

// ---------------------------------------------------------------------------
// Subclassing helpers
void TcxVCLSubclassingHelper::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

TcxWindowProcLinkedObject* TcxVCLSubclassingHelper::CreateLinkedObject() {
  return New<TcxWindowProcLinkedObject>(FControl);
}

void TcxVCLSubclassingHelper::RestoreDefaultProc() {
  // Without this test, a restore before any replacement would install an empty procedure.
  if (!FReplaced) return;
  FControl->WindowProc = FDefaultWindowProc;
  FReplaced = false;
}

void TcxVCLSubclassingHelper::StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) {
  // Read before the overwrite; afterwards WindowProc would be the chain's own entry, and the
  // oldest node would call back into the chain.
  FDefaultWindowProc = FControl->WindowProc;
  FControl->WindowProc = AWndProc;
  FReplaced = true;
}

void TcxWin32SubclassingHelper::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

TcxWindowProcLinkedObject* TcxWin32SubclassingHelper::CreateLinkedObject() {
  return New<TcxWindowProcLinkedObject>(FHandle);
}

void TcxWin32SubclassingHelper::RestoreDefaultProc() {
  if (!FAPIWndProc) return;
  // The window may already be destroyed, in which case only the object instance is released. That
  // release follows the swap, as the window would otherwise call freed code; the null then turns a
  // second call into a no-op.
  if (IsWindow(FHandle)) dxSetWindowProc(FHandle, FAPIDefaultWndProc);
  FreeObjectInstance(FAPIWndProc);
  FAPIWndProc = nullptr;
}

void TcxWin32SubclassingHelper::StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) {
  FAPIWndProc = MakeObjectInstance(AWndProc);
  FAPIDefaultWndProc = dxSetWindowProc(FHandle, FAPIWndProc);
  FDefaultWindowProc = TWndMethod(this, &TcxWin32SubclassingHelper::DefaultWndProc);
}

void TcxWin32SubclassingHelper::DefaultWndProc(TMessage& Message) {
  Message.Result = CallWindowProcW(FAPIDefaultWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// Chain
void TcxWindowProcLinkedObjectList::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
  FHelper = New<TcxVCLSubclassingHelper>(AControl);
  Initialize();
}

void TcxWindowProcLinkedObjectList::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
  FHelper = New<TcxWin32SubclassingHelper>(AHandle);
  Initialize();
}

void TcxWindowProcLinkedObjectList::Destroy() {
  if (FHelper) FHelper->RestoreDefaultProc();
  FreeAndNil(FHelper);
  // Extracted nodes are no longer in the list, so they are freed separately here.
  for (TcxWindowProcLinkedObject* O : FRemovedDuringDispatch) O->Free();
  FRemovedDuringDispatch.clear();
  inherited::Destroy();
}

void TcxWindowProcLinkedObjectList::Initialize() {
  FHelper->StoreAndReplaceDefaultProc(TWndMethod(this, &TcxWindowProcLinkedObjectList::WndProc));
  // Needs the procedure saved by the step before, and must come ahead of any handler: IsEmpty and
  // the end of the chain rely on this node being the oldest.
  AddProc(FHelper->DefaultWindowProc());
}

TcxDoublyLinkedObject* TcxWindowProcLinkedObjectList::CreateLinkedObject() { return FHelper->CreateLinkedObject(); }

TcxWindowProcLinkedObject* TcxWindowProcLinkedObjectList::AddProc(const TWndMethod& AWndProc) {
  auto* Result = static_cast<TcxWindowProcLinkedObject*>(Add());
  Result->FWindowProc = AWndProc;
  return Result;
}

bool TcxWindowProcLinkedObjectList::IsEmpty() const { return !Last() || !Last()->Prev(); }

void TcxWindowProcLinkedObjectList::RemoveProc(TcxWindowProcLinkedObject* AObject) {
  Extract(AObject);
  // The node is out of the chain at once, but its handler may be running now and may still call
  // DefaultProc on it.
  if (FDispatchDepth > 0)
    FRemovedDuringDispatch.push_back(AObject);
  else
    AObject->Free();
}

void TcxWindowProcLinkedObjectList::WndProc(TMessage& Message) {
  // Handlers may remove themselves or others meanwhile: the removed nodes,
  // and the chain itself when it empties, live until the outermost message
  // has passed. The last step may free this chain; nothing follows it.
  auto AfterDispatch = [this] {
    // A handler that sends its window another message brings the depth to 2; only the return to 0
    // cleans up.
    if (--FDispatchDepth > 0) return;
    for (TcxWindowProcLinkedObject* O : FRemovedDuringDispatch) O->Free();
    FRemovedDuringDispatch.clear();
    // Remove leaves an emptied chain in place during a dispatch, so the check is repeated here,
    // provided the controller exists and still lists the chain.
    if (cxControlsModuleState::WindowProcController && cxControlsModuleState::WindowProcController->FWindowProcObjects->IndexOf(this) >= 0)
      cxControlsModuleState::WindowProcController->CheckEmptyChain(this);
  };
  ++FDispatchDepth;
  try {
    auto* Newest = static_cast<TcxWindowProcLinkedObject*>(Last());
    if (Newest && Newest->FWindowProc) Newest->FWindowProc(Message);
  } catch (...) {
    // Without this, a throwing handler would leave the depth raised, and removed nodes would go on
    // waiting after the message had ended.
    AfterDispatch();
    throw;
  }
  AfterDispatch();
}

// ---------------------------------------------------------------------------
// Controller
void TcxWindowProcController::Create() {
  inherited::Create();
  FWindowProcObjects = New<TcxObjectList>(true);
}

void TcxWindowProcController::Destroy() {
  FreeAndNil(FWindowProcObjects);
  inherited::Destroy();
}

namespace {
// The chain of a control or a window, made on the first handler.
template <class TKey>
TcxWindowProcLinkedObject* AddToChain(TcxWindowProcController* AController, TcxObjectList* AChains, TKey AKey,
                                      const TWndMethod& AWndProc) {
  if (!AKey) return nullptr;
  TcxWindowProcLinkedObjectList* List = AController->GetControlWindowProcObjects(AKey);
  if (!List) {
    // Creating the chain already replaces the window's procedure, so later handlers for the same
    // key join it instead of making another.
    List = New<TcxWindowProcLinkedObjectList>(AKey);
    AChains->Add(List);
  }
  return List->AddProc(AWndProc);
}
}  // namespace

TcxWindowProcLinkedObject* TcxWindowProcController::Add(TControl* AControl, const TWndMethod& AWndProc) {
  return AddToChain(this, FWindowProcObjects, AControl, AWndProc);
}

TcxWindowProcLinkedObject* TcxWindowProcController::Add(HWND AHandle, const TWndMethod& AWndProc) {
  return AddToChain(this, FWindowProcObjects, AHandle, AWndProc);
}

void TcxWindowProcController::Remove(TcxWindowProcLinkedObject*& AWndProcObject) {
  if (!AWndProcObject) return;
  TcxWindowProcLinkedObjectList* List = AWndProcObject->Control()
                                            ? GetControlWindowProcObjects(AWndProcObject->Control())
                                            : GetControlWindowProcObjects(AWndProcObject->Handle());
  if (!List) return;
  List->RemoveProc(AWndProcObject);
  // A handler that removes itself and then passes the message on needs its own copy of the
  // pointer, taken before the call.
  AWndProcObject = nullptr;
  CheckEmptyChain(List);
}

void TcxWindowProcController::CheckEmptyChain(TcxWindowProcLinkedObjectList* AList) {
  // A handler added to an emptied chain before the message has unwound joins that chain and keeps
  // it alive.
  if (AList->IsEmpty() && !AList->IsDispatching()) FWindowProcObjects->FreeAndRemove(AList);
}

TcxWindowProcLinkedObjectList* TcxWindowProcController::GetControlWindowProcObjects(TControl* AControl) {
  if (!AControl) return nullptr;
  for (Integer I = 0; I < FWindowProcObjects->Count(); ++I) {
    auto* List = static_cast<TcxWindowProcLinkedObjectList*>(FWindowProcObjects->Items(I));
    if (List->Control() == AControl) return List;
  }
  return nullptr;
}

// A control's chain keeps a null handle, so adding by control and by that control's window handle
// makes two separate chains.
TcxWindowProcLinkedObjectList* TcxWindowProcController::GetControlWindowProcObjects(HWND AHandle) {
  if (!AHandle) return nullptr;
  for (Integer I = 0; I < FWindowProcObjects->Count(); ++I) {
    auto* List = static_cast<TcxWindowProcLinkedObjectList*>(FWindowProcObjects->Items(I));
    if (!List->Control() && List->Handle() == AHandle) return List;
  }
  return nullptr;
}
