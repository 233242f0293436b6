/*
 * Gives windows of this process a skin controller when they are created and takes it away when
 * they are destroyed. A message hook passes these events to SkinHelper, which has a controller
 * class chosen for the window and stores the new controller in SkinnedControlsControllers. Each
 * controller hooks its window's messages and takes its painter from the controller of its parent
 * form, if there is one. A change is applied in two steps: RefreshController recomputes what a
 * controller knows, then Update hooks and repaints. Registration creates the shared objects, and
 * they are null outside its span.
 */
#include "dxSkinWinEngine.h"

#include "cxControlsHelpers.h"
#include "dxSkinController.h"
#include "dxHooks.h"
#include "dxSkinForms.h"
#include "dxSkinStdControls.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

TdxSkinWinControllerHelper* SkinHelper = nullptr;
TdxSkinSkinnedControlsControllers* SkinnedControlsControllers = nullptr;
// While this is null, InternalInitializeEngine creates no controllers.
TdxSkinGetControllerClassForWindowProc dxSkinGetControllerClassForWindowProc = nullptr;

namespace {
// The framework's entry points as they were before the engine started.
TFlatSBSetScrollPos SavedSetScrollPos = nullptr;
TFlatSBSetScrollInfo SavedSetScrollInfo = nullptr;

bool WindowClassIs(HWND AHandle, const wchar_t* AName) {
  wchar_t Name[64];
  // A failed call returns 0 and counts as no match. The invariant locale keeps the comparison
  // independent of the user's language settings.
  const int Length = GetClassNameW(AHandle, Name, 64);
  return Length > 0 && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, Name, Length, AName, -1) == CSTR_EQUAL;
}

// Every controller recomputes its master, painter and permission before any
// of them hooks or repaints.
void RefreshControllers(const std::vector<TdxSkinWinController*>& AControllers) {
  // LookAndFeelPainter asks the master, so a control updated before its form was refreshed could
  // still paint with the old skin.
  for (TdxSkinWinController* C : AControllers) C->RefreshController();
  for (TdxSkinWinController* C : AControllers) C->Update();
}
}  // namespace

// ---------------------------------------------------------------------------
// Controller
void TdxSkinWinController::Create(HWND AHandle) {
  inherited::Create();
  // Hooks and redraws, but does not look for a master or a permission; InitializeEngine does that
  // once the controller is in the list.
  SetHandle(AHandle);
}

void TdxSkinWinController::Destroy() {
  // Dependants let go of this controller first, so none keeps a pointer to it. Mouse tracking ends
  // next, and the null handle then unhooks the window and turns the redraw into nothing.
  MasterDestroyed();
  EndMouseTracking(this);
  SetHandle(nullptr);
  inherited::Destroy();
}

TdxSkinWinController* TdxSkinWinController::FindMasterController() {
  if (!FWinControl || !SkinnedControlsControllers) return nullptr;
  TCustomForm* Form = GetParentForm(FWinControl);
  // A form without a window has no handle to look up.
  if (!Form || !Form->HandleAllocated()) return nullptr;
  TdxSkinWinController* Result = SkinnedControlsControllers->GetControllerByHandle(Form->WindowHandle());
  // A form can be its own parent form. It must not become its own master, or LookAndFeelPainter
  // would call itself without end.
  return Result == this ? nullptr : Result;
}

bool TdxSkinWinController::GetCanUseSkin() {
  // Before the list exists and after it is freed, having a framework control is enough.
  return dxSkinControllersList ? dxSkinControllersList->CanSkinControl(FWinControl) : FWinControl != nullptr;
}

bool TdxSkinWinController::GetUseSkin() { return FCanUseSkin && LookAndFeelPainter() != nullptr; }

void TdxSkinWinController::DefWndProc(TMessage& Message) {
  // Without a hook there is no previous procedure to call, and the message is left as it is.
  if (FWindowProcObject) FWindowProcObject->DefaultProc(Message);
}

void TdxSkinWinController::MasterDestroyed() {
  if (SkinnedControlsControllers) SkinnedControlsControllers->NotifyMasterDestroying(this);
}

void TdxSkinWinController::HookWndProc() {
  // Update calls this repeatedly. Removing the old hook first keeps a window from being hooked
  // twice, and also drops the hook when IsHookAvailable has turned false.
  UnHookWndProc();
  if (!FHandle || !IsHookAvailable() || !cxWindowProcController()) return;
  // For a framework control in front of its own window procedure.
  const TWndMethod Proc(this, &TdxSkinWinController::WndProc);
  FWindowProcObject = FWinControl ? cxWindowProcController()->Add(FWinControl, Proc)
                                  : cxWindowProcController()->Add(FHandle, Proc);
}

void TdxSkinWinController::UnHookWndProc() {
  if (!IsHooked()) return;
  // The process-wide controller may already be gone at shutdown; then only the pointer is dropped.
  if (cxWindowProcController())
    cxWindowProcController()->Remove(FWindowProcObject);
  FWindowProcObject = nullptr;
}

void TdxSkinWinController::InvalidateNC() {
  if (FHandle) dxRecalculateNonClientPart(FHandle, false);
}

void TdxSkinWinController::RefreshController() {
  // Only stores results. Hooking and repainting are left to Update, so that several controllers
  // can be refreshed before one of them draws.
  FMaster = FindMasterController();
  FLookAndFeelPainter = FindLookAndFeelPainter();
  FCanUseSkin = GetCanUseSkin();
}

void TdxSkinWinController::Update() {
  HookWndProc();
  Refresh();
  // Child controls without a window of their own are painted by this one, so their presence asks
  // for an immediate repaint.
  RedrawWindow(HasGraphicChildren());
}

bool TdxSkinWinController::IsMDIChildWindow(HWND AHandle) {
  TWinControl* C = FindControl(AHandle);
  return C && C->Is<TCustomForm>() && static_cast<TCustomForm*>(C)->FormStyle() == fsMDIChild;
}

bool TdxSkinWinController::IsMDIClientWindow(HWND AHandle) {
  return AHandle && WindowClassIs(AHandle, L"MDICLIENT");
}

bool TdxSkinWinController::IsMessageDlgWindow(HWND AHandle) {
  return WindowClassIs(AHandle, L"TMessageForm") || WindowClassIs(AHandle, L"TForm");
}

TdxSkinLookAndFeelPainter* TdxSkinWinController::LookAndFeelPainter() {
  // The question climbs from a control to its form and on to that form's own master. A
  // controller's own painter counts only when it has no master.
  return FMaster ? FMaster->LookAndFeelPainter() : FLookAndFeelPainter;
}

bool TdxSkinWinController::HasGraphicChildren() const {
  if (!FWinControl) return false;
  for (Integer I = 0; I < FWinControl->ControlCount(); ++I)
    if (!FWinControl->Controls(I)->Is<TWinControl>()) return true;
  return false;
}

void TdxSkinWinController::RedrawWindow(bool AUpdateNow) {
  if (!FHandle) return;
  cxRedrawWindow(FHandle, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | (AUpdateNow ? RDW_UPDATENOW : 0));
}

void TdxSkinWinController::SetHandle(HWND Value) {
  // The old hook goes while the old handle is still in place. FWinControl must be found before
  // Update, because HookWndProc chooses by it between hooking the control and hooking the bare
  // handle.
  UnHookWndProc();
  FHandle = Value;
  FWinControl = FindControl(Value);
  Update();
}

void TdxSkinWinController::RefreshControllerAndUpdate() {
  RefreshController();
  Update();
}

void TdxSkinWinController::InitializeEngine(TdxSkinWinControllerClass AClass, HWND AHandle) {
  // A window that already has a controller is left alone, so repeated creation messages do no
  // harm.
  if (!AClass || !SkinnedControlsControllers || SkinnedControlsControllers->GetControllerByHandle(AHandle)) return;
  // A framework control whose window is made anew keeps its controller.
  TdxSkinWinController* C = SkinnedControlsControllers->GetControllerByControl(FindControl(AHandle));
  if (C) {
    C->SetHandle(AHandle);
  } else {
    C = AClass.Create(AHandle);
    SkinnedControlsControllers->Add(C);
  }
  // The controller is in the list now, and its master, painter and permission are computed here.
  // For a new one this is the first time, since Create only set the handle.
  C->RefreshControllerAndUpdate();
}

void TdxSkinWinController::FinalizeEngine(HWND AHandle) {
  if (!SkinnedControlsControllers) return;
  TdxSkinWinController* C = SkinnedControlsControllers->GetControllerByHandle(AHandle);
  // The controller itself can refuse to be removed; then it stays in the list.
  if (C && C->CanFinalizeEngine()) SkinnedControlsControllers->FreeAndRemove(C);
}

bool TdxSkinWinController::IsSkinActive(HWND AHandle) {
  if (!SkinnedControlsControllers) return false;
  TdxSkinWinController* C = SkinnedControlsControllers->GetControllerByHandle(AHandle);
  return C && C->GetUseSkin();
}

// ---------------------------------------------------------------------------
// Lists
TdxSkinWinController* TdxSkinWinControllerList::GetControllerByControl(TWinControl* AControl) const {
  // Controllers of bare windows hold a null FWinControl, so a null argument would otherwise find
  // one of them.
  if (!AControl) return nullptr;
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->FWinControl == AControl) return Items(I);
  return nullptr;
}

TdxSkinWinController* TdxSkinWinControllerList::GetControllerByHandle(HWND AHandle) const {
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->FHandle == AHandle) return Items(I);
  return nullptr;
}

void TdxSkinWinControllerList::Refresh() {
  // A separate copy is made because RefreshControllers walks the set twice, and repainting in the
  // second walk can send messages.
  std::vector<TdxSkinWinController*> All;
  for (Integer I = 0; I < Count(); ++I) All.push_back(Items(I));
  RefreshControllers(All);
}

void TdxSkinSkinnedControlsControllers::Clear() {
  // One at a time, so a controller being freed finds only live ones beside it.
  if (!OwnObjects()) return inherited::Clear();
  while (Count() > 0) FreeAndDelete(Count() - 1);
}

void TdxSkinSkinnedControlsControllers::NotifyMasterDestroying(TdxSkinWinController* AMaster) {
  // A released dependant falls back to its own painter until its next refresh looks for a master
  // again.
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->FMaster == AMaster) Items(I)->FMaster = nullptr;
}

void TdxSkinSkinnedControlsControllers::Refresh(TdxSkinWinController* AMaster) {
  if (!AMaster) return;
  // The master goes first. Only controllers that name it directly follow, not the dependants of
  // those.
  std::vector<TdxSkinWinController*> Affected{AMaster};
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->FMaster == AMaster) Affected.push_back(Items(I));
  RefreshControllers(Affected);
}

// A control without a controller gives null, which the overload above ignores.
void TdxSkinSkinnedControlsControllers::Refresh(TWinControl* AControl) { Refresh(GetControllerByControl(AControl)); }

void TdxSkinSkinnedControlsControllers::Refresh(HWND AHandle) { Refresh(GetControllerByHandle(AHandle)); }

// ---------------------------------------------------------------------------
// Helper
void TdxSkinWinControllerHelper::Create() {
  inherited::Create();
  // This window exists to receive posted messages, which lets work wait until the current message
  // has been dealt with.
  FHandle = AllocateHWnd(TWndMethod(this, &TdxSkinWinControllerHelper::WndProc));
}

void TdxSkinWinControllerHelper::Destroy() {
  if (FHandle) DeallocateHWnd(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

void TdxSkinWinControllerHelper::InitializeEngine(HWND AHandle) {
  const bool IsMDIClient = TdxSkinWinController::IsMDIClientWindow(AHandle);
  // Only windows that could get a controller see the private message.
  if ((IsMDIClient || FindControl(AHandle)) && SendMessageW(AHandle, DXM_SKINS_HASOWNSKINENGINE, 0, 0) != 0) return;
  // An MDI client is still being created at this point, so its controller waits for the posted
  // message. Other windows get theirs at once.
  if (IsMDIClient)
    PostMessageW(FHandle, DXM_SKINS_POSTCREATE, 0, LPARAM(AHandle));
  else
    InternalInitializeEngine(AHandle);
}

void TdxSkinWinControllerHelper::InternalInitializeEngine(HWND AHandle) {
  if (!AHandle) return;
  DWORD ProcessId = 0;
  GetWindowThreadProcessId(AHandle, &ProcessId);
  // The handle may come from a posted message and its window may be gone by now. ProcessId then
  // stays 0 and the check fails, as it does for a window of another process.
  if (ProcessId != GetCurrentProcessId() || !dxSkinGetControllerClassForWindowProc) return;
  TdxSkinWinControllerClass Class = dxSkinGetControllerClassForWindowProc(AHandle);
  if (!Class) return;
  TdxSkinWinController::InitializeEngine(Class, AHandle);
  // Posted, so the window checks its region after its creation has run.
  PostMessageW(AHandle, DXM_SKINS_POSTCHECKRGN, 0, 0);
}

void TdxSkinWinControllerHelper::FinalizeEngine(HWND AHandle) {
  // Runs while the window is being destroyed, when its handle and its parent can still be asked
  // for in the next call.
  TdxSkinWinController::FinalizeEngine(AHandle);
  ChildChanged(AHandle);
}

void TdxSkinWinControllerHelper::ChildChanged(HWND AHandle) {
  const HWND Parent = GetParent(AHandle);
  // The expected chain is child, MDI client, frame. A window with no parent or another kind of
  // parent ends here.
  if (!TdxSkinWinController::IsMDIClientWindow(Parent)) return;
  if (const HWND Frame = GetParent(Parent)) PostMessageW(Frame, DXM_SKINS_CHILDCHANGED, 0, 0);
}

void TdxSkinWinControllerHelper::WndProc(TMessage& Message) {
  if (Message.Msg == DXM_SKINS_POSTCREATE)
    InternalInitializeEngine(HWND(Message.LParam));
  else
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// Routines
bool dxSkinCanSkinControl(TWinControl* AControl) {
  // A control with this interface decides for itself. A null control fails the cast and is refused
  // below.
  if (auto* Support = dynamic_cast<IdxSkinSupport2*>(AControl)) return Support->IsSkinnable();
  return AControl != nullptr;
}

TdxSkinWinControllerClass dxSkinGetControllerClassForWindow(HWND AHandle) {
  // An MDI client window is chosen before its control is asked.
  if (TdxSkinWinController::IsMDIClientWindow(AHandle)) return ClassOf<TdxSkinFormMDIClientController>();
  TWinControl* Control = FindControl(AHandle);
  if (!dxSkinCanSkinControl(Control)) return nullptr;
  // These three classes must match exactly, so a descendant that may draw itself gets no
  // controller here. Forms below match with all their descendants. Control cannot be null any
  // more, since the test above refuses that.
  if (Control->IsExactly<TPanel>()) return ClassOf<TdxSkinPanelController>();
  if (Control->IsExactly<TRadioButton>()) return ClassOf<TdxSkinRadioButtonController>();
  if (Control->IsExactly<TButton>()) return ClassOf<TdxSkinButtonController>();
  if (Control->Is<TCustomForm>()) return ClassOf<TdxSkinFormController>();
  return nullptr;
}

void dxSkinsWndProcHook(Integer /*ACode*/, WPARAM /*AWParam*/, LPARAM ALParam, LRESULT& /*AHookResult*/) {
  // Every message sent on the thread passes here: the number decides first.
  const auto* M = reinterpret_cast<const CWPSTRUCT*>(ALParam);
  switch (M->message) {
    case WM_CREATE:
    case WM_MDICREATE:
      // WM_MDICREATE is sent to the MDI client, so hwnd is the client and not the new child. A
      // client that already has its controller keeps it.
      if (SkinHelper) SkinHelper->InitializeEngine(M->hwnd);
      break;
    case WM_DESTROY:
    case WM_MDIDESTROY:
      // WM_MDIDESTROY also goes to the client and carries the child in wParam. The test for 0
      // keeps the client's controller while one child closes; the child's own WM_DESTROY has 0
      // here.
      if (M->wParam == 0 && SkinHelper) SkinHelper->FinalizeEngine(M->hwnd);
      break;
    case WM_CHILDACTIVATE:
    case WM_MDIACTIVATE:
      // Acts when hwnd is the child. For a message sent to the client itself, ChildChanged finds
      // the frame as parent and does nothing.
      if (SkinHelper) SkinHelper->ChildChanged(M->hwnd);
      break;
    case DXM_SKINS_SETISSKINNED:
      if (SkinnedControlsControllers) SkinnedControlsControllers->Refresh(M->hwnd);
      break;
    default:
      break;
  }
}

int WINAPI My_SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  // The position is still set, but the system must not draw its standard scroll bar over the
  // skinned one.
  const BOOL Redraw = TdxSkinWinController::IsSkinActive(hWnd) ? FALSE : bRedraw;
  return (SavedSetScrollPos ? SavedSetScrollPos : &SetScrollPos)(hWnd, nBar, nPos, Redraw);
}

int WINAPI My_SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  const BOOL Redraw = TdxSkinWinController::IsSkinActive(hWnd) ? FALSE : bRedraw;
  return (SavedSetScrollInfo ? SavedSetScrollInfo : &SetScrollInfo)(hWnd, nBar, lpScrollInfo, Redraw);
}

void RegisterSkinWinEngineAssistants() {
  // The old entry points are saved before they are replaced, since the replacements call them.
  SavedSetScrollPos = FlatSB_SetScrollPos;
  SavedSetScrollInfo = FlatSB_SetScrollInfo;
  FlatSB_SetScrollPos = &My_SetScrollPos;
  FlatSB_SetScrollInfo = &My_SetScrollInfo;
  dxSkinControllersList = New<TdxSkinControllersList>();
  SkinHelper = New<TdxSkinWinControllerHelper>();
  // Installed after the helper exists. Until the controller list is created below,
  // InitializeEngine finds it null and returns.
  dxSetHook(htWndProc, &dxSkinsWndProcHook);
  // The argument makes the list own its controllers, which Clear relies on to free them.
  SkinnedControlsControllers = New<TdxSkinSkinnedControlsControllers>(true);
}

void UnregisterSkinWinEngineAssistants() {
  FlatSB_SetScrollPos = SavedSetScrollPos;
  FlatSB_SetScrollInfo = SavedSetScrollInfo;
  // The hook goes first, so that no window gets a new controller while the list is being emptied.
  dxReleaseHook(&dxSkinsWndProcHook);
  // Controllers are freed while both global lists still exist, because their Destroy reaches the
  // others through SkinnedControlsControllers.
  SkinnedControlsControllers->Clear();
  FreeAndNil(dxSkinControllersList);
  FreeAndNil(SkinnedControlsControllers);
  FreeAndNil(SkinHelper);
}

namespace {
void dxSkinsWinEngineInitialization() {
  RegisterClass(TdxSkinController::StaticClass());
  // Set before the hook is installed, so the first window created afterwards can already be given
  // a class.
  dxSkinGetControllerClassForWindowProc = &dxSkinGetControllerClassForWindow;
  RegisterSkinWinEngineAssistants();
}

void dxSkinsWinEngineFinalization() {
  // Undoes the start in reverse order: the class chooser stays until the hook that leads to it is
  // gone.
  UnregisterSkinWinEngineAssistants();
  dxSkinGetControllerClassForWindowProc = nullptr;
  UnRegisterClass(TdxSkinController::StaticClass());
}
}  // namespace

// The start and stop routines are local to this unit and are reached through this record.
const TdxModule dxSkinsWinEngineModule = {u"dxSkinsWinEngine", &dxSkinsWinEngineInitialization, &dxSkinsWinEngineFinalization};
