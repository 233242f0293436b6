// Window skinning: a call-window-procedure hook watches every window the GUI
// thread creates and gives a skinning controller to the windows of this
// process whose class the choice procedure names. A controller subclasses
// its window while the skin may be used and paints what the skin draws;
// dependants (a form's controls) take their painter from their master (the
// form's controller). The engine runs as the last module of the skins.
#pragma once

#include "cxControls.h"
#include "dxSkinMessages.h"
#include "dxSkinsLookAndFeelPainter.h"

#include "Forms.h"

class TdxSkinWinController;
using TdxSkinWinControllerClass = TClassRef<TdxSkinWinController>;

class TdxSkinWinController : public TcxIUnknownObject, public IcxMouseTrackingCaller {
  NV_CLASS(TdxSkinWinController, TcxIUnknownObject)
 public:
  virtual void Create(HWND AHandle);
  // Dependants lose their master, mouse tracking ends, the window is unhooked.
  void Destroy() override;

  virtual bool CanFinalizeEngine() { return true; }
  virtual TdxSkinLookAndFeelPainter* FindLookAndFeelPainter() { return nullptr; }
  virtual TdxSkinWinController* FindMasterController();
  virtual bool GetCanUseSkin();
  virtual bool GetUseSkin();
  virtual bool IsHookAvailable() { return GetUseSkin(); }
  // The window procedure that was there before, when hooked.
  virtual void DefWndProc(TMessage& Message);
  virtual void MasterDestroyed();
  virtual void WndProc(TMessage& Message) { DefWndProc(Message); }
  virtual void HookWndProc();
  virtual void UnHookWndProc();
  void MouseLeave() override {}
  virtual void InvalidateNC();
  virtual void Refresh() { InvalidateNC(); }
  virtual void RefreshController();
  virtual void Update();

  static bool IsMDIChildWindow(HWND AHandle);
  static bool IsMDIClientWindow(HWND AHandle);
  static bool IsMessageDlgWindow(HWND AHandle);

  // The master's painter (up the chain) when there is a master, else the own one.
  TdxSkinLookAndFeelPainter* LookAndFeelPainter();
  bool IsHooked() const { return FHandle && FWindowProcObject; }
  bool HasGraphicChildren() const;
  void RedrawWindow(bool AUpdateNow = false);
  void SetHandle(HWND Value);
  void RefreshControllerAndUpdate();

  // Gives AHandle a controller of AClass (or moves the one of its framework
  // control to it) and refreshes it; nothing when it already has one.
  static void InitializeEngine(TdxSkinWinControllerClass AClass, HWND AHandle);
  // Frees AHandle's controller when it allows.
  static void FinalizeEngine(HWND AHandle);
  static bool IsSkinActive(HWND AHandle);

  HWND Handle() const { return FHandle; }
  TWinControl* WinControl() const { return FWinControl; }
  TdxSkinWinController* Master() const { return FMaster; }
  bool CanUseSkin() const { return FCanUseSkin; }

 protected:
  bool FCanUseSkin = false;
  HWND FHandle = nullptr;
  TdxSkinLookAndFeelPainter* FLookAndFeelPainter = nullptr;
  TdxSkinWinController* FMaster = nullptr;
  TWinControl* FWinControl = nullptr;
  TcxWindowProcLinkedObject* FWindowProcObject = nullptr;

 private:
  friend class TdxSkinWinControllerList;
  friend class TdxSkinSkinnedControlsControllers;
};

class TdxSkinWinControllerList : public TcxObjectList {
  NV_CLASS(TdxSkinWinControllerList, TcxObjectList)
 public:
  TdxSkinWinController* GetControllerByControl(TWinControl* AControl) const;
  TdxSkinWinController* GetControllerByHandle(HWND AHandle) const;
  // Every controller recomputes first, then every one updates.
  void Refresh();
  TdxSkinWinController* Items(Integer AIndex) const {
    return static_cast<TdxSkinWinController*>(TList::Items(AIndex));
  }
};

// The process-wide list; owns its controllers.
class TdxSkinSkinnedControlsControllers : public TdxSkinWinControllerList {
  NV_CLASS(TdxSkinSkinnedControlsControllers, TdxSkinWinControllerList)
 public:
  using TdxSkinWinControllerList::Refresh;
  // Frees the controllers newest first.
  void Clear() override;
  void NotifyMasterDestroying(TdxSkinWinController* AMaster);
  // The controller found and its direct dependants; nothing when none is found.
  void Refresh(TdxSkinWinController* AMaster);
  void Refresh(TWinControl* AControl);
  void Refresh(HWND AHandle);
};

// The hidden window that finishes an MDI client's skinning after its creation.
class TdxSkinWinControllerHelper : public TObject {
  NV_CLASS(TdxSkinWinControllerHelper, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  // Asks the window first whether it skins itself.
  void InitializeEngine(HWND AHandle);
  void InternalInitializeEngine(HWND AHandle);
  void FinalizeEngine(HWND AHandle);
  // An MDI child's frame repaints its caption.
  void ChildChanged(HWND AHandle);
  void WndProc(TMessage& Message);
  HWND Handle() const { return FHandle; }

 private:
  HWND FHandle = nullptr;
};

using TdxSkinGetControllerClassForWindowProc = TdxSkinWinControllerClass (*)(HWND AHandle);

// The engine's state; nil outside its module.
extern TdxSkinWinControllerHelper* SkinHelper;
extern TdxSkinSkinnedControlsControllers* SkinnedControlsControllers;
// Chooses the controller class for a window; dxSkinGetControllerClassForWindow
// while the engine runs.
extern TdxSkinGetControllerClassForWindowProc dxSkinGetControllerClassForWindowProc;

// IsSkinnable of a control that implements IdxSkinSupport2, else whether it is not nil.
bool dxSkinCanSkinControl(TWinControl* AControl);
// MDI client windows, exact TPanel, TRadioButton and TButton, and forms get
// their controllers.
TdxSkinWinControllerClass dxSkinGetControllerClassForWindow(HWND AHandle);
void dxSkinsWndProcHook(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT& AHookResult);
// The framework's flat-scroll-bar entry points while the engine runs: the
// system never redraws a scroll bar of a window the skin paints.
int WINAPI My_SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int WINAPI My_SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpScrollInfo, BOOL bRedraw);
void RegisterAssistants();
void UnregisterAssistants();

extern const TdxModule dxSkinsWinEngineModule;
