// Hints: one hint controller swaps the framework's hint window class and the
// application's show-hint handler while hint style controllers live; hint
// windows add slide and fade animation with rules of their own.
#pragma once

#include "cxClasses.h"
#include "cxControls.h"
#include "cxHintAnimation.h"
#include "cxLookAndFeels.h"

#include "Controls.h"
#include "Forms.h"

#include <vector>

class TcxCustomHintStyleController;

// The window-animation flags of each style, in enumeration order.
Cardinal cxHintAnimationFlags(TcxHintAnimationStyle AStyle);

// Lets code hand the hinted area to a hint window without knowing its class; TcxBaseHintWindow
// implements it.
class IcxHintWindowHelper : public virtual IInterface {
 public:
  // The GUID is the interface's identity: a query finds the interface only while both sides use
  // the same value.
  static constexpr TGUID IID = StringToGUIDConst("{BE228118-851E-4C8D-8A31-58E26AA4F88B}");
  virtual void SetHintAreaBounds(const TRect& R, bool AUseMousePos) = 0;
};

// Offered by an object a hint helper hints for.
class IcxHintableObject : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{228FF1F5-6D0C-40F0-9F7B-8C71CE12CEC8}");
  // P (in the hint control's client coordinates) lies on the object.
  virtual bool HasHintPoint(const TPoint& P) = 0;
  // The hint follows the mouse over the object.
  virtual bool IsHintAtMousePos() = 0;
  // Pure here, so a hintable object has to answer it; TcxCustomHintHelper has a virtual of the
  // same name for the helper's side.
  virtual bool UseHintHidePause() = 0;
};

// Leads a hinted control to the component whose owned components hold its
// hint style controller.
class IcxHintStyleControllerOwner : public virtual IInterface {
 public:
  virtual TComponent* GetHintStyleControllerOwner() = 0;
};

// The way from a control to its IcxHintStyleControllerOwner. That interface declares no IID of its
// own, so it is handed out here rather than queried for by GUID.
class IcxHintContainer : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{AB78C3D2-400B-407F-A988-C015DDCEFED3}");
  // The result comes back through the reference, so the caller passes a pointer variable and reads
  // it after the call.
  virtual void GetHintStyleControllerOwner(IcxHintStyleControllerOwner*& AOwner) = 0;
};

// ---------------------------------------------------------------------------

class TcxBaseHintWindow : public THintWindow, public IcxHintWindowHelper {
  NV_CLASS(TcxBaseHintWindow, THintWindow)
  NV_MESSAGES(TcxBaseHintWindow)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // R is a copy, so a window can shift or resize it on the way to the screen without altering the
  // caller's rectangle.
  void ActivateHint(TRect R, const String& AHint) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  // Changes R in place; an override moves or resizes the window by editing the rectangle it is
  // given.
  virtual void AdjustActivateRect(TRect& R);
  virtual void DisableRegion();
  // By default a window has no region: this does nothing and HasWindowRegion answers false. A
  // descendant with a shaped window has to override the two together, or the answer and the shape
  // disagree.
  virtual void EnableRegion() {}
  virtual bool HasWindowRegion() { return false; }
  void SetHintAreaBounds(const TRect& R, bool AUseMousePos) override;
  virtual void Show();

  TcxHintAnimationStyle AnimationStyle() const { return FAnimationStyle; }
  // Only stores the requested style; an animation that has already run is not repeated.
  void SetAnimationStyle(TcxHintAnimationStyle V) { FAnimationStyle = V; }
  Integer AnimationDelay() const { return FAnimationDelay; }
  void SetAnimationDelay(Integer V) { FAnimationDelay = V; }
  bool StandardHint() const { return FStandardHint; }
  void SetStandardHint(bool V) { FStandardHint = V; }
  // bsNone (the default) drops the window's border; takes effect when the
  // window is made.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle V) { FBorderStyle = V; }
  bool NeedEraseBackground() const { return FNeedEraseBackground; }
  void SetNeedEraseBackground(bool V) { FNeedEraseBackground = V; }
  // Whether the last showing animated, and with which style.
  bool HasAnimation() const { return FHasAnimation; }
  TcxHintAnimationStyle LastAnimationStyle() const { return FLastAnimationStyle; }
  // Unsigned like the tick counts that cxHintCanAnimate subtracts; keep it unsigned, since the
  // wrap-around rule there depends on it.
  Cardinal LastActive() const { return FLastActive; }
  const TRect& HintAreaBounds() const { return FHintAreaBounds; }
  TcxCanvas* cxCanvas() const { return FcxCanvas; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The style the system's tooltip settings leave.
  TcxHintAnimationStyle GetAnimationStyle();
  void CheckExecuteAnimation(const String& AText);
  void WMEraseBkgnd(TMessage& Message);
  void CMTextChanged(TMessage& Message);

 private:
  bool FActivating = false;
  // The requested style, which may still be cxhaAuto. cxGetHintAnimationStyle turns that into
  // fade-in or slide-downward, or into none when the system's animation is off, so the request and
  // the style used are kept in separate fields.
  TcxHintAnimationStyle FAnimationStyle = cxhaAuto;
  Integer FAnimationDelay = 100;
  TBorderStyle FBorderStyle = bsNone;
  TcxCanvas* FcxCanvas = nullptr;
  bool FHasAnimation = false;
  TcxHintAnimationStyle FLastAnimationStyle = cxhaNone;
  TRect FHintAreaBounds{};
  // Zero before the first showing. With a current tick count of 5000 the difference is 5000, well
  // over the 250 ms pause, so the first hint is not held back by it.
  Cardinal FLastActive = 0;
  bool FNeedEraseBackground = false;
  bool FUseMousePos = false;
  bool FStandardHint = false;
};

class TcxCustomHintWindow : public TcxBaseHintWindow {
  NV_CLASS(TcxCustomHintWindow, TcxBaseHintWindow)
 public:
  // Empty here, so a window class that doesn't override it shows nothing through this call. The
  // parameter types match those of the style controller's ShowHint, in the same order.
  virtual void ShowHint(Integer, Integer, const String&, const String&, Integer) {}
  const String& Caption() const { return FCaption; }
  // Stores the text only; it does not repaint a window that is already visible.
  void SetCaption(const String& V) { FCaption = V; }

 private:
  String FCaption;
};
using TcxCustomHintWindowClass = TClassRef<TcxCustomHintWindow>;

// ---------------------------------------------------------------------------

class TcxCustomHintStyle : public TcxInterfacedPersistent {
  NV_CLASS(TcxCustomHintStyle, TcxInterfacedPersistent)
 public:
  // The notifications have empty bodies so that a style overrides just those it needs.
  virtual void ControllerChangedNotification(TcxCustomHintStyleController*) {}
  virtual void ControllerFreeNotification(TcxCustomHintStyleController*) {}
  // All three arguments are references, so an override can replace the text, refuse the hint or
  // alter its settings for the code that called it.
  virtual void DoShowHint(String&, bool&, THintInfo&) {}
  void Create(TPersistent* AOwner) override { inherited::Create(AOwner); }
  virtual void ComponentRemoved(TComponent*) {}
  // The one pure virtual declared here: a concrete style has to name its window class. It returns
  // a class reference, not a window, so creating and freeing the window is left to others.
  virtual TcxCustomHintWindowClass GetHintWindowClass() = 0;

  // Has the signature of the controller's HintStyleChanged, which takes just the sender.
  TNotifyEvent OnChanged;
};
using TcxCustomHintStyleClass = TClassRef<TcxCustomHintStyle>;

using TcxHintStyleChangedEvent = TEvent<void(TObject* Sender, TcxCustomHintStyle* AStyle)>;
using TcxShowHintExEvent =
    TEvent<void(TObject* Sender, String& Caption, String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TcxShowHintEvent = TEvent<void(TObject* Sender, String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TcxCustomHintStyleController : public TcxCustomComponent {
  NV_CLASS(TcxCustomHintStyleController, TcxCustomComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  // Virtual, so a descendant can fix its style class regardless of the stored FHintStyleClass;
  // code that needs the effective class should call this rather than read the field.
  virtual TcxCustomHintStyleClass GetHintStyleClass() { return FHintStyleClass; }
  virtual TcxCustomHintWindowClass GetHintWindowClass();
  // Counts instead of setting a flag, so calls nest: two BeginUpdate calls bring the count to 2
  // and need two EndUpdate calls. A missing EndUpdate leaves the count above zero.
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate();
  virtual void DoHintStyleChanged(TcxCustomHintStyle* AStyle);
  virtual void AddListener(TcxCustomHintStyle* AStyle);
  virtual void RemoveListener(TcxCustomHintStyle* AStyle);

  // Carries no caption. OnShowHint has these same arguments after the sender, while OnShowHintEx
  // adds a caption reference between the sender and the hint text.
  void DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
  void ShowHint(Integer X, Integer Y, const String& ACaption, const String& AHint, Integer AMaxWidth = 0);
  void HideHint();
  void Changed();

  void SetHintStyleClass(TcxCustomHintStyleClass AClass);
  // EClassNotFound "Class %s not found" for a name not registered; the
  // controller keeps its style and window then.
  void SetHintStyleClassName(const String& AName);
  String GetHintStyleClassName();

  bool Global() const { return FGlobal; }
  // Stores the flag and nothing more; a hint that is already up is not affected by this call.
  void SetGlobal(bool V) { FGlobal = V; }
  Integer HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(Integer V);
  Integer HintPause() const { return FHintPause; }
  void SetHintPause(Integer V);
  Integer HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer V);
  TcxCustomHintWindow* HintWindow() const { return FHintWindow; }
  TcxCustomHintStyle* HintStyle() const { return FHintStyle; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  TcxCustomLookAndFeelPainter* GetLookAndFeelPainter();
  // Hint styles draw in the hinted control's look and feel instead of the
  // controller's.
  bool UseHintControlLookAndFeel() const { return FUseHintControlLookAndFeel; }
  // Only stores the choice; styles have to read it when they draw.
  void SetUseHintControlLookAndFeel(bool V) { FUseHintControlLookAndFeel = V; }
  Integer ListenerCount() const { return Integer(FListeners.size()); }

  TcxHintStyleChangedEvent OnHintStyleChanged;
  TcxShowHintEvent OnShowHint;
  TcxShowHintExEvent OnShowHintEx;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetApplicationHintProperties();
  void CreateHintStyle();
  void DestroyHintStyle();
  void HintStyleChanged(TObject* Sender);

 private:
  bool FGlobal = true;
  // The three pauses are in milliseconds and start at the values the VCL's application object uses
  // by default: 50, 500 and 2500.
  Integer FHintShortPause = 50;
  Integer FHintPause = 500;
  Integer FHintHidePause = 2500;
  TcxCustomHintStyleClass FHintStyleClass;
  TcxCustomHintWindow* FHintWindow = nullptr;
  // Plain pointers that the list does not own. A style has to be removed with RemoveListener
  // before it is freed, or the list keeps a dangling pointer.
  std::vector<TcxCustomHintStyle*> FListeners;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  // Depth of open BeginUpdate calls; zero means no update is in progress.
  Integer FUpdateCount = 0;
  bool FUseHintControlLookAndFeel = false;
  TcxCustomHintStyle* FHintStyle = nullptr;
};

// ---------------------------------------------------------------------------

class TcxHintController : public TComponent {
  NV_CLASS(TcxHintController, TComponent)
 public:
  void Destroy() override;
  void RegisterHintStyleController(TcxCustomHintStyleController* AController);
  void UnRegisterHintStyleController(TcxCustomHintStyleController* AController);
  // Returns a class reference, so asking does not create a window.
  THintWindowClass GetCurrentHintWindowClass();
  TControl* FindHintedControl();
  TcxCustomHintStyleController* FindHintStyleController();
  void SetHintedControl(TControl* AControl);
  TControl* HintedControl() const { return FHintedControl; }
  Integer ControllerCount() const { return Integer(FControllerList.size()); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Has the shape of a TShowHintEvent handler, which is what lets it stand in for the
  // application's own. The references let it change the text, the permission and the settings of
  // the hint about to appear.
  void ShowHintHandler(String& HintStr, bool& CanShow, THintInfo& HintInfo);

 private:
  // Not owned. It has to be cleared when the control is freed, or HintedControl() would return a
  // dangling pointer; being a component, the controller can learn of that through Notification.
  TControl* FHintedControl = nullptr;
  // Not owned either: a style controller must unregister before it goes away.
  std::vector<TcxCustomHintStyleController*> FControllerList;
  // The handler and window class in force before the swap. They have to be saved before the new
  // ones are installed and put back once the last style controller has gone; saving them again in
  // between would record the controller's own values.
  TShowHintEvent FSavedApplicationOnShowHint;
  THintWindowClass FSavedHintWindowClass;
};

// ---------------------------------------------------------------------------
// Hint helpers: a control's own hints for parts of itself, kept while the
// mouse stays over the hinted area and shown again only when the hinted
// object or its text changes.

class TcxCustomHintHelper : public TcxIUnknownObject, public IcxMouseTrackingCaller2 {
  NV_CLASS(TcxCustomHintHelper, TcxIUnknownObject)
 public:
  void Destroy() override;

  // AHintAreaBounds is the area the mouse may stay in, and ATextRect is the place of the text.
  // AFont may be left out and is then null, so the implementation cannot assume a font.
  void ShowHint(const TRect& AHintAreaBounds, const TRect& ATextRect, const String& AText, bool AIsHintMultiLine,
                TObject* AHintObject, TFont* AFont = nullptr);
  void HideHint();
  void CancelHint();
  // The hinted object is still shown and hinted at.
  TObject* HintableObject() const { return FHintableObject; }
  TObject* LastHintableObject() const { return FLastHintableObject; }
  const String& LastHintText() const { return FLastHintText; }
  THintWindow* HintWindow() const { return FHintWindow; }
  // Running is judged by the pointer alone, so stopping a timer has to null the field; a timer
  // that is merely disabled would still be reported as running. The same goes for
  // HintHideTimerRunning.
  bool HintCheckerTimerRunning() const { return FHintCheckerTimer != nullptr; }
  bool HintHideTimerRunning() const { return FHintHideTimer != nullptr; }
  Integer HintHidePause() const { return FHintHidePause; }

  // IcxMouseTrackingCaller2
  void MouseLeave() override;
  bool PtInCaller(const TPoint& P) override;

  virtual bool CanShowHint();
  virtual void CorrectHintWindowRect(TRect& R);
  // Follows GetOwnerWinControl unless overridden, so a helper whose hints belong to another window
  // changes this one alone.
  virtual TWinControl* GetHintWinControl() { return GetOwnerWinControl(); }
  virtual void GetHintControlBounds(TRect& R);
  virtual Integer GetHintHidePause();
  virtual THintWindowClass GetHintWindowClass();
  virtual TRect GetHintWindowRect(const TRect& AHintAreaBounds, const TRect& ATextRect, const String& AText,
                                  bool AIsHintMultiLine);
  // Null by default, and GetHintWinControl passes that null on. A usable helper overrides one of
  // the two.
  virtual TWinControl* GetOwnerWinControl() { return nullptr; }
  virtual bool IsHintAtMousePos();
  virtual bool IsSuppressHintOnMouseDown() { return true; }
  virtual bool UseHintHidePause();
  virtual void MouseDown();

 protected:
  void RecreateHintWindow();
  // Forgets the object without touching FLastHintText or the window, so the next request for the
  // same object counts as a change of object.
  void ResetLastHintElement() { FLastHintableObject = nullptr; }
  void RestartHintHideTimer();
  void StartHintCheckerTimers();
  void StopHintCheckerTimers();
  // Goes from a plain object to its hint interface; hinted objects need not implement it, so a
  // null result has to be expected.
  IcxHintableObject* HintableInterface(TObject* AObject);

 private:
  void HintCheckerTimerHandler(TObject* Sender);
  void HintHideTimerHandler(TObject* Sender);

  // Kept as a plain pointer and not owned; the object must outlive the hint or the hint must be
  // cancelled first.
  TObject* FHintableObject = nullptr;
  TRect FHintAreaBounds{};
  TcxTimer* FHintCheckerTimer = nullptr;
  TcxTimer* FHintHideTimer = nullptr;
  Integer FHintHidePause = 0;
  TObject* FLastHintableObject = nullptr;
  TPoint FLastHintMousePos{};
  String FLastHintText;
  TRect FHintTextRect{};
  THintWindow* FHintWindow = nullptr;
};

class TcxControl;

// A hint helper for the parts of one library control.
class TcxControlHintHelper : public TcxCustomHintHelper {
  NV_CLASS(TcxControlHintHelper, TcxCustomHintHelper)
 public:
  void GetHintControlBounds(TRect& R) override;
  TWinControl* GetOwnerWinControl() override;
  // Equals the owner control unless overridden, so a concrete helper only has to supply
  // GetOwnerControl.
  virtual TcxControl* GetHintControl() { return GetOwnerControl(); }
  virtual TcxControl* GetOwnerControl() = 0;
};

TcxHintController* cxHintController();
TcxCustomHintStyleController* cxGetHintStyleController();
THintWindowClass cxGetHintWindowClass();
void cxRemoveHintedControl();
TcxRegisteredClasses* cxRegisteredHintStyles();
// The window pointer is taken by reference so that the caller's variable can be pointed at the new
// window; other copies of the old pointer must not be used afterwards.
void cxRecreateHintWindow(THintWindow*& AHintWindow, THintWindowClass AHintWindowClass, TColor AColor);
void cxActivateHint(THintWindow* AHintWindow, const TRect& R, const String& AHint);
bool cxProcessControlHintInfo(THintInfo& AHintInfo, THintWindow*& AHintWindow, TControl* AControl,
                              const String& AHint, TRect& R, void* AHintData = nullptr, Integer AHideTimeout = 0);

extern const TdxModule cxHintModule;
