// Live video from the system's capture devices: the process-wide manager
// that lists them and hands out cameras, the camera that owns one device's
// capture graph and grabs its newest frame every 100 ms, and the control
// that shows a camera's picture, a frozen frame or its state. The graph's
// objects are made through one replaceable function, so tests can hand in
// their own.
#pragma once

#include "Menus.h"
#include "cxClasses.h"
#include "cxControls.h"
#include "cxControlsHelpers.h"
#include "cxGraphicsWin.h"
#include "dxCameraRules.h"

#include <control.h>
#include <strmif.h>

#include <functional>
#include <vector>

// Equals WM_APP + 0x6B.
inline constexpr Cardinal DXM_GRAPHNOTIFY = 0x806B;

// Selects the renderer that RenderStream prepares: one that discards the frames, one drawing into
// a given window, or a video window made a child of it.
NV_ENUM(TdxCameraRenderingMode, rmNull, rmWindowLess, rmWindowed)

// Makes a DirectShow object: CoCreateInstance in process by default.
using TdxCameraCreateObjectProc = std::function<HRESULT(REFCLSID AClsid, REFIID AIid, void** AObject)>;
extern TdxCameraCreateObjectProc dxCameraCreateObject;

bool dxMediaResult(HRESULT AResult);
// Raises EdxException with the message ("dxMediaCheck fails" when empty)
// unless the result is S_OK.
void dxMediaCheck(HRESULT AResult, const String& AMessage);

// A reference to a COM interface, released when it goes.
template <class T>
class TdxComRef {
 public:
  // Copying is ruled out because two holders of one uncounted pointer would both release it.
  TdxComRef() = default;
  TdxComRef(const TdxComRef&) = delete;
  TdxComRef& operator=(const TdxComRef&) = delete;
  ~TdxComRef() { Reset(); }
  void Reset() {
    if (FPtr) FPtr->Release();
    FPtr = nullptr;
  }
  // Drops the held reference first, so a call that fills the pointer cannot leak the old one.
  // Whatever was held is gone even if that call fails.
  T** Out() {
    Reset();
    return &FPtr;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  // Lends the pointer without adding a reference; a caller that keeps it must call AddRef.
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

 private:
  T* FPtr = nullptr;
};

class TdxCamera;
class TdxCustomCameraControl;

// Gives a camera a window handle to receive its graph's notifications. The camera owns the window,
// and the pointer back is not owning.
class TdxCameraEventWindow : public TcxMessageWindow {
  NV_CLASS(TdxCameraEventWindow, TcxMessageWindow)
 public:
  virtual void Create(TdxCamera* ACamera);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  TdxCamera* FCamera = nullptr;
};

// Moves through three stages: Initialize builds the graph, RenderStream connects its pins, and
// Play runs it. Stop undoes only the last, Finalize all of them. A camera is kept alive by its
// manager, not by its listeners.
class TdxCamera : public TComponent {
  NV_CLASS(TdxCamera, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  bool Initialize(Integer ADeviceIndex);
  void Finalize();
  bool RenderStream(TdxCameraRenderingMode AMode, HWND AHandle, const TRect& ARect, const String& AFileName);
  void Play(TWinControl* AComponent);
  // May free the camera when the last listener leaves, so callers must not use it afterwards.
  void Stop(TWinControl* AComponent);
  bool Capture(TcxBitmap32* ABitmap);
  void NotifyListeners();
  void SetConnected(bool AValue);
  void WndProc(TMessage& Message);
  void OnTimer(TObject* Sender);

  TcxBitmap32* PreviewBitmap() const { return FPreviewBitmap; }
  bool Connected() const { return FConnected; }
  bool Initialized() const { return FInitialized; }
  bool Rendered() const { return FRendered; }
  bool IsRunning() const { return FIsRunning; }
  Integer FailsCount() const { return FFailsCount; }
  Integer DeviceIndex() const { return FDeviceIndex; }
  const String& DeviceName() const { return FDeviceName; }
  TcxEventHandlerCollection* StateChangedHandlers() const { return FStateChangedHandlers; }
  Integer ListenerCount() const { return Integer(FListeners.size()); }
  TcxTimer* Timer() const { return FTimer; }

  // Raised from the event window's message after Finalize, so the handler must not free the camera
  // directly.
  TNotifyEvent OnDeviceLost;
  TNotifyEvent OnDeviceNotUsed;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool InitializeGraph();
  bool InitializeMedia();
  bool InitializeDevice(Integer ADeviceIndex);
  bool InitializeCaptureGrabber();
  bool InitializeNullRenderer();
  bool InitializeWindowlessVMR(HWND AHandle, const TRect& ARect);
  bool InitializeWindowedVMR(HWND AHandle, const TRect& ARect);

  TdxComRef<ICaptureGraphBuilder2> FBuilder;
  TdxComRef<IGraphBuilder> FGraph;
  TdxComRef<IBaseFilter> FCameraFilter;
  TdxComRef<IBaseFilter> FGrabberFilter;
  // Held as IUnknown but obtained by querying for the interface named here, which is what makes
  // the casts at its uses valid.
  TdxComRef<IUnknown> FSampleGrabber;  // ISampleGrabber
  TdxComRef<IBaseFilter> FRenderer;
  TdxComRef<IBaseFilter> FMux;
  TdxComRef<IMediaControl> FMediaControl;
  TdxComRef<IMediaEventEx> FMediaEvent;
  TdxCameraEventWindow* FEventWindow = nullptr;
  TdxComRef<IVideoWindow> FVideoWindow;
  TdxComRef<IUnknown> FWindowlessControl;  // IVMRWindowlessControl
  // Stays -1 until a device is added to the graph, and keeps its value after Finalize.
  Integer FDeviceIndex = -1;
  String FDeviceName;
  TdxComRef<IMoniker> FMoniker;
  TcxBitmap32* FPreviewBitmap = nullptr;
  TcxTimer* FTimer = nullptr;
  // Not owned. Free notifications remove a control that is destroyed while listening.
  std::vector<TWinControl*> FListeners;
  bool FInitialized = false;
  // Rendered, connected and running are separate: pins joined, a frame received, and the graph
  // told to run.
  bool FRendered = false;
  bool FConnected = false;
  bool FIsRunning = false;
  // Failed ticks since the connection state last changed; controls use it to work out their
  // displayed state.
  Integer FFailsCount = 0;
  TcxEventHandlerCollection* FStateChangedHandlers = nullptr;
};

// Owns the cameras and matches them to waiting controls. One camera serves all controls on the
// same device index, and requests that cannot be met are retried by a timer.
class TdxCameraManager : public TComponent {
  NV_CLASS(TdxCameraManager, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  void AddRequest(TdxCustomCameraControl* AControl, Integer ADeviceIndex);
  void CancelRequest(TdxCustomCameraControl* AControl);
  // Hands the caller its own reference to the moniker.
  bool GetDevice(Integer AIndex, TdxComRef<IMoniker>& AMoniker);
  Integer GetDeviceCount();
  // The manager keeps ownership of the returned camera.
  TdxCamera* GetCamera(Integer ADeviceIndex);
  void RefreshDeviceList();
  void RequestTimer(TObject* Sender);
  void DeviceLost(TObject* Sender);
  // Frees the cameras whose device went away.
  void DiscardLostCameras();

  const std::vector<String>& Devices() const { return FDevices; }
  Integer CameraCount() const { return Integer(FCameraList.size()); }
  Integer RequestCount() const { return Integer(FRequestList.size()); }
  bool HasRequest(TdxCustomCameraControl* AControl) const;
  TcxTimer* RequestTimerObject() const { return FRequestTimer; }
  // Request passes run so far, for the retry's pace.
  Integer RequestPasses() const { return FRequestPasses; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool CreateEnumerator(TdxComRef<IEnumMoniker>& AEnum);
  void FreeCamera(TdxCamera* ACamera);

  TdxComRef<ICreateDevEnum> FDevEnum;
  std::vector<String> FDevices;
  // A camera is in this list or in FLostCameras, not in both; only those listed here are handed
  // out.
  std::vector<TdxCamera*> FCameraList;
  // Controls waiting for a camera, each at most once. They are not owned.
  std::vector<TdxCustomCameraControl*> FRequestList;
  std::vector<TdxCamera*> FLostCameras;
  TcxTimer* FRequestTimer = nullptr;
  Integer FRequestPasses = 0;
  // Receives the posted request to free lost cameras.
  TcxMessageWindow* FWindow = nullptr;
};

TdxCameraManager* dxCameraManager();
bool dxIsCameraAvailable();

// Shows one device's picture. While active it has either a camera or an open request for one,
// except in the designer, and it returns to waiting by itself when its camera goes away.
class TdxCustomCameraControl : public TcxControl {
  NV_CLASS(TdxCustomCameraControl, TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  TdxCameraControlState GetState();
  String GetDisplayText();
  void Capture();
  void Pause();
  void Play();
  void Stop();
  void SetCamera(TdxCamera* ACamera);
  TPopupMenu* GetPopupMenu() override;
  bool IsDoubleBufferedNeeded() override { return true; }

  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  Integer DeviceIndex() const { return FDeviceIndex; }
  void SetDeviceIndex(Integer AValue);
  TcxImageFitMode FitMode() const { return FFitMode; }
  void SetFitMode(TcxImageFitMode AValue);
  // Empty while no camera is assigned.
  String DeviceName() const;
  // Belongs to the control and is reused by later captures, so callers should copy it.
  TcxBitmap32* CapturedBitmap() const { return FCapturedBitmap; }
  TdxCamera* Camera() const { return FCamera; }
  TPopupMenu* InternalPopupMenu() const { return FInternalPopupMenu; }
  TNotifyEvent OnStateChanged;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;

 private:
  void CameraStateChanged(TObject* Sender, const void* AEventArgs);
  void InternalMenuClick(TObject* Sender);

  // Borrowed from the manager; Notification clears it when the camera is freed.
  TdxCamera* FCamera = nullptr;
  TcxBitmap32* FCapturedBitmap = nullptr;
  TcxImageFitMode FFitMode = ifmProportionalStretch;
  Integer FDeviceIndex = 0;
  TPopupMenu* FInternalPopupMenu = nullptr;
  bool FActive = false;
  // Only meaningful together with FActive. Play and Stop clear it, while a change of device does
  // not.
  bool FPaused = false;
};

class TdxCameraControl : public TdxCustomCameraControl {
  NV_CLASS(TdxCameraControl, TdxCustomCameraControl)
 public:
  static void Published(TPropertyTable& P);
};

extern const TdxModule dxCameraControlModule;
