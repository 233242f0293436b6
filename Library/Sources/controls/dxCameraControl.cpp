/*
 * Runs the path from a capture device to a painted control. An active control files a request with
 * the manager, which on each timer pass finds or builds the wanted camera and hands it over
 * through SetCamera. The camera ticks on its own timer, copies the newest sample into its preview
 * bitmap and invalidates the controls that listen to it, whose Paint then draws that bitmap.
 * Cameras are shared per device and freed when the last listener stops or the device is lost, so
 * many steps here are ordered to survive a camera going away.
 */
#include "dxCameraControl.h"
#include "dxCameraGuids.h"

#include "Forms.h"
#include "cxEditConsts.h"
#include "cxGraphicsImages.h"

#include <qedit.h>

#include <algorithm>

namespace {
constexpr long EC_DEVICE_LOST_ = 31;

HRESULT DefaultCreateObject(REFCLSID AClsid, REFIID AIid, void** AObject) {
  return CoCreateInstance(AClsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, AIid, AObject);
}

// A friendly name from a moniker's property bag; False when it can't be read.
bool ReadFriendlyName(IMoniker* AMoniker, String& AName) {
  TdxComRef<IPropertyBag> Bag;
  if (!dxMediaResult(AMoniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag_, Bag.OutVoid())) || !Bag)
    return false;
  VARIANT V;
  VariantInit(&V);
  // Succeeds only for a string value. A null BSTR still counts as a readable, empty name.
  const bool Result = dxMediaResult(Bag->Read(L"FriendlyName", &V, nullptr)) && V.vt == VT_BSTR;
  if (Result) AName = WideToString(V.bstrVal ? std::wstring(V.bstrVal, SysStringLen(V.bstrVal)) : std::wstring());
  // Frees the BSTR on both outcomes, after the name has been copied out of it.
  VariantClear(&V);
  return Result;
}

// Releases what a filled-in media type owns, not the structure itself. Fields are cleared
// afterwards, so a second call, or a call on a zeroed type, does nothing.
void FreeMediaType(AM_MEDIA_TYPE& AType) {
  if (AType.cbFormat && AType.pbFormat) CoTaskMemFree(AType.pbFormat);
  AType.cbFormat = 0;
  AType.pbFormat = nullptr;
  if (AType.pUnk) AType.pUnk->Release();
  AType.pUnk = nullptr;
}

// Made on the first call of dxCameraManager and freed by the module's finalization. Code that only
// withdraws something tests this pointer instead of calling dxCameraManager, which would create a
// manager just for that.
TdxCameraManager* Manager = nullptr;

// Works out to 0x8046, apart from the cameras' own DXM_GRAPHNOTIFY at 0x806B.
constexpr Cardinal DXM_DISCARDLOSTCAMERAS = WM_APP + 0x46;

// Frees lost cameras after the message that lost them has returned.
class TdxCameraManagerWindow : public TcxMessageWindow {
  NV_CLASS(TdxCameraManagerWindow, TcxMessageWindow)

 protected:
  void WndProc(TMessage& Message) override {
    // The list may already be empty when this arrives, since GetCamera and each request pass
    // discard lost cameras too; the call then does nothing.
    if (Message.Msg == DXM_DISCARDLOSTCAMERAS && Manager) {
      Manager->DiscardLostCameras();
      return;
    }
    inherited::WndProc(Message);
  }
};

// Takes out each entry equal to the pointer and keeps the order of the rest. The item is compared,
// not dereferenced, so it may be half destroyed, and an absent item changes nothing.
template <class T>
void RemoveItem(std::vector<T*>& AList, T* AItem) {
  AList.erase(std::remove(AList.begin(), AList.end(), AItem), AList.end());
}

template <class T>
bool Contains(const std::vector<T*>& AList, T* AItem) {
  return std::find(AList.begin(), AList.end(), AItem) != AList.end();
}
}  // namespace

TdxCameraCreateObjectProc dxCameraCreateObject = &DefaultCreateObject;

// Stricter than SUCCEEDED: S_FALSE counts as failure. The device loops rely on it, because an
// enumerator's Next and Skip answer S_FALSE when they run out of monikers.
bool dxMediaResult(HRESULT AResult) { return AResult == S_OK; }

void dxMediaCheck(HRESULT AResult, const String& AMessage) {
  if (!dxMediaResult(AResult)) throw EdxException(AMessage.empty() ? String(u"dxMediaCheck fails") : AMessage);
}

// ---------------------------------------------------------------------------
// Event window

void TdxCameraEventWindow::Create(TdxCamera* ACamera) {
  // Set before the window exists, so messages sent during its creation already find the camera.
  FCamera = ACamera;
  inherited::Create();
}

void TdxCameraEventWindow::WndProc(TMessage& Message) {
  // The camera sees each message first, and this window, which the camera owns, is used again on
  // the next line. The camera must therefore not be freed inside its WndProc; the manager
  // postpones that for a lost device.
  if (FCamera) FCamera->WndProc(Message);
  inherited::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Camera

void TdxCamera::Create(TComponent* AOwner) {
  // The timer is left disabled until Play adds the first listener, and no graph is built before
  // Initialize.
  inherited::Create(AOwner);
  FEventWindow = New<TdxCameraEventWindow>(this);
  FPreviewBitmap = New<TcxBitmap32>(0, 0);
  FTimer = New<TcxTimer>(static_cast<TComponent*>(nullptr));
  FTimer->SetEnabled(false);
  FTimer->SetInterval(100);
  FTimer->SetOnTimer(TNotifyEvent(this, &TdxCamera::OnTimer));
  FStateChangedHandlers = New<TcxEventHandlerCollection>();
}

void TdxCamera::Destroy() {
  // Listeners drop the camera through the free notification first.
  inherited::Destroy();
  // Gone and nulled before Finalize below, whose SetConnected(false) would otherwise call state
  // handlers from a camera that is being destroyed.
  FreeAndNil(FStateChangedHandlers);
  FreeAndNil(FEventWindow);
  FListeners.clear();
  FreeAndNil(FPreviewBitmap);
  FreeAndNil(FTimer);
  Finalize();
}

// Creation results are not tested one by one; the two pointers are, before the builder is tied to
// the graph.
bool TdxCamera::InitializeGraph() {
  dxCameraCreateObject(CLSID_CaptureGraphBuilder2_, IID_ICaptureGraphBuilder2_, FBuilder.OutVoid());
  dxCameraCreateObject(CLSID_FilterGraph_, IID_IGraphBuilder_, FGraph.OutVoid());
  return FBuilder && FGraph && dxMediaResult(FBuilder->SetFiltergraph(FGraph.Get()));
}

bool TdxCamera::InitializeMedia() {
  if (!dxMediaResult(FGraph->QueryInterface(IID_IMediaControl_, FMediaControl.OutVoid())) ||
      !dxMediaResult(FGraph->QueryInterface(IID_IMediaEventEx_, FMediaEvent.OutVoid())))
    return false;
  // From here on the graph posts DXM_GRAPHNOTIFY to the event window, which passes it to
  // TdxCamera::WndProc.
  return dxMediaResult(FMediaEvent->SetNotifyWindow(OAHWND(FEventWindow->Handle()), DXM_GRAPHNOTIFY, 0));
}

// Works on local references and fills the fields only once the filter is in the graph, so a
// failure leaves the index, name and filter fields as they were.
bool TdxCamera::InitializeDevice(Integer ADeviceIndex) {
  TdxComRef<IMoniker> Moniker;
  if (!dxCameraManager()->GetDevice(ADeviceIndex, Moniker)) return false;
  TdxComRef<IBaseFilter> Filter;
  if (!dxMediaResult(Moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter_, Filter.OutVoid())) || !Filter)
    return false;
  String Name;
  if (!ReadFriendlyName(Moniker.Get(), Name)) return false;
  if (!dxMediaResult(FGraph->AddFilter(Filter.Get(), L"Video Capture"))) return false;
  FDeviceIndex = ADeviceIndex;
  FDeviceName = Name;
  *FCameraFilter.Out() = Filter.Get();
  // The field shares the pointer with the local reference, which releases it on return; this extra
  // count is the field's own. The moniker below needs the same.
  Filter.Get()->AddRef();
  *FMoniker.Out() = Moniker.Get();
  Moniker.Get()->AddRef();
  return true;
}

// Puts a sample grabber into the graph for RenderStream to route the capture stream through.
// Failing to create or add it returns False, while a refused setting raises EdxException.
bool TdxCamera::InitializeCaptureGrabber() {
  if (!dxMediaResult(dxCameraCreateObject(CLSID_SampleGrabber_, IID_IBaseFilter_, FGrabberFilter.OutVoid())) ||
      !FGrabberFilter)
    return false;
  if (!dxMediaResult(FGraph->AddFilter(FGrabberFilter.Get(), L"Video Grabber"))) return false;
  if (!dxMediaResult(FGrabberFilter->QueryInterface(IID_ISampleGrabber_, FSampleGrabber.OutVoid()))) return false;
  auto* Grabber = reinterpret_cast<ISampleGrabber*>(FSampleGrabber.Get());
  // Makes the grabber keep a copy of the latest sample, which Capture reads with GetCurrentBuffer.
  dxMediaCheck(Grabber->SetBufferSamples(TRUE), u"SetBufferSamples fails");
  AM_MEDIA_TYPE Type{};
  Type.majortype = MEDIATYPE_Video_;
  // Capture counts on this format when it takes four bytes for each pixel.
  Type.subtype = MEDIASUBTYPE_RGB32_;
  dxMediaCheck(Grabber->SetMediaType(&Type), u"SetMediaType fails");
  return true;
}

bool TdxCamera::Initialize(Integer ADeviceIndex) {
  // A camera that is already set up returns True whatever index is passed; Finalize must run
  // before it can take another device.
  if (FInitialized) return true;
  try {
    // The order matters: media and device need the graph, and the device comes before the grabber.
    // The chain stops at the first failure, and a partly built graph is then torn down by
    // Finalize, also when dxMediaCheck raises.
    FInitialized = InitializeGraph() && InitializeMedia() && InitializeDevice(ADeviceIndex) &&
                   InitializeCaptureGrabber();
  } catch (...) {
    Finalize();
    throw;
  }
  if (!FInitialized) Finalize();
  return FInitialized;
}

// Can be called at any stage and more than once, because each reference may be null. The event
// window, the timer and the listeners survive, so it can run from inside the event window's
// message.
void TdxCamera::Finalize() {
  // Reports the disconnection first, while the graph's objects are still held.
  SetConnected(false);
  FInitialized = FRendered = FIsRunning = false;
  FMux.Reset();
  FRenderer.Reset();
  FWindowlessControl.Reset();
  FVideoWindow.Reset();
  FSampleGrabber.Reset();
  FGrabberFilter.Reset();
  FCameraFilter.Reset();
  FMoniker.Reset();
  FMediaEvent.Reset();
  FMediaControl.Reset();
  FGraph.Reset();
  FBuilder.Reset();
}

bool TdxCamera::InitializeNullRenderer() {
  return dxMediaResult(dxCameraCreateObject(CLSID_NullRenderer_, IID_IBaseFilter_, FRenderer.OutVoid())) &&
         FRenderer && dxMediaResult(FGraph->AddFilter(FRenderer.Get(), L"Null Filter"));
}

// The renderer is built once; later calls with the control already in hand only move it to the
// given window and rectangle.
bool TdxCamera::InitializeWindowlessVMR(HWND AHandle, const TRect& ARect) {
  if (!FWindowlessControl) {
    if (!dxMediaResult(
            dxCameraCreateObject(CLSID_VideoMixingRenderer_, IID_IBaseFilter_, FRenderer.OutVoid())) ||
        !FRenderer || !dxMediaResult(FGraph->AddFilter(FRenderer.Get(), L"Video Mixing Renderer")))
      return false;
    TdxComRef<IVMRFilterConfig> Config;
    if (!dxMediaResult(FRenderer->QueryInterface(IID_IVMRFilterConfig_, Config.OutVoid())) ||
        !dxMediaResult(Config->SetRenderingMode(2)) ||
        !dxMediaResult(FRenderer->QueryInterface(IID_IVMRWindowlessControl_, FWindowlessControl.OutVoid())))
      return false;
  }
  auto* W = reinterpret_cast<IVMRWindowlessControl*>(FWindowlessControl.Get());
  RECT R{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
  return dxMediaResult(W->SetVideoClippingWindow(AHandle)) && dxMediaResult(W->SetVideoPosition(nullptr, &R));
}

bool TdxCamera::InitializeWindowedVMR(HWND AHandle, const TRect& ARect) {
  if (!FVideoWindow && !dxMediaResult(FGraph->QueryInterface(IID_IVideoWindow_, FVideoWindow.OutVoid())))
    return false;
  // The window position takes a width and height, so a rectangle of 10, 20, 110, 95 is passed as
  // 10, 20, 100, 75.
  return dxMediaResult(FVideoWindow->put_Owner(OAHWND(AHandle))) &&
         dxMediaResult(FVideoWindow->put_WindowStyle(0x42000000)) &&
         dxMediaResult(FVideoWindow->SetWindowPosition(ARect.Left, ARect.Top, ARect.Right - ARect.Left,
                                                       ARect.Bottom - ARect.Top)) &&
         dxMediaResult(FVideoWindow->put_Visible(-1));
}

bool TdxCamera::RenderStream(TdxCameraRenderingMode AMode, HWND AHandle, const TRect& ARect,
                             const String& AFileName) {
  // A graph is rendered once. FRendered stays set through Stop, so a later Play can run the same
  // graph, and only Finalize clears it.
  if (!FInitialized || FRendered) return false;
  switch (AMode) {
    case rmNull: InitializeNullRenderer(); break;
    case rmWindowLess: InitializeWindowlessVMR(AHandle, ARect); break;
    case rmWindowed: InitializeWindowedVMR(AHandle, ARect); break;
  }
  GUID Video = MEDIATYPE_Video_, Capture = PIN_CATEGORY_CAPTURE_;
  if (!AFileName.empty()) {
    GUID Avi = MEDIASUBTYPE_Avi_, Preview = PIN_CATEGORY_PREVIEW_;
    const std::wstring Name = StringToWide(AFileName);
    IFileSinkFilter* Sink = nullptr;
    // The builder makes the multiplexer and the file writer. FMux keeps the first, while the
    // writer is released at once because the graph holds its own reference.
    FBuilder->SetOutputFileName(&Avi, Name.c_str(), FMux.Out(), &Sink);
    if (Sink) Sink->Release();
    FRendered = dxMediaResult(
        FBuilder->RenderStream(&Capture, &Video, FCameraFilter.Get(), FGrabberFilter.Get(), FMux.Get()));
    // The return value reports only the capture stream to the file; the result of this preview
    // stream is not looked at.
    FBuilder->RenderStream(&Preview, &Video, FCameraFilter.Get(), nullptr, FRenderer.Get());
  } else if (FRenderer) {
    FRendered = dxMediaResult(
        FBuilder->RenderStream(&Capture, &Video, FCameraFilter.Get(), FGrabberFilter.Get(), FRenderer.Get()));
  }
  return FRendered;
}

// Starts a rendered graph and registers the control as a listener. On a fresh camera nothing is
// rendered yet, so the first call only starts the timer; a failed tick then renders the graph and
// calls Play with null to run it without adding a listener.
void TdxCamera::Play(TWinControl* AComponent) {
  if (!FInitialized) return;
  if (!FIsRunning && FRendered) {
    FMediaControl->Run();
    FIsRunning = true;
  }
  // A control is listed once however often it plays, so a single Stop removes it.
  if (AComponent && !Contains(FListeners, AComponent)) {
    FreeNotification(AComponent);
    FListeners.push_back(AComponent);
    FTimer->SetEnabled(true);
  }
}

void TdxCamera::Stop(TWinControl* AComponent) {
  // Controls let go of the camera during its destruction as well, and the graph and callbacks must
  // not be touched again then.
  if (ComponentState().Contains(csDestroying)) return;
  if (AComponent) {
    RemoveFreeNotification(AComponent);
    RemoveItem(FListeners, AComponent);
  }
  // Other controls may still show this device, so the graph runs on until the last one has left.
  if (!FListeners.empty()) return;
  FTimer->SetEnabled(false);
  if (FMediaControl) FMediaControl->Stop();
  FIsRunning = false;
  SetConnected(false);
  // Must stay last: the manager's handler frees an initialized camera here, so no member may be
  // used after the call.
  if (OnDeviceNotUsed) OnDeviceNotUsed(this);
}

// Copies the grabber's newest sample into the bitmap. On failure the bitmap is emptied to 0 by 0
// instead of keeping an old picture.
bool TdxCamera::Capture(TcxBitmap32* ABitmap) {
  bool Result = false;
  if (FIsRunning && FSampleGrabber) {
    auto* Grabber = reinterpret_cast<ISampleGrabber*>(FSampleGrabber.Get());
    long Size = 0;
    AM_MEDIA_TYPE Type{};
    // With a null buffer the grabber only reports the size in bytes, and the pixels are fetched by
    // a second call.
    if (dxMediaResult(Grabber->GetCurrentBuffer(&Size, nullptr)) &&
        dxMediaResult(Grabber->GetConnectedMediaType(&Type))) {
      const TSize Frame = dxCameraFrameSize(IsEqualGUID(Type.formattype, FORMAT_VideoInfo_),
                                            Type.pbFormat, Type.cbFormat, Size);
      FreeMediaType(Type);
      if (Frame.cx > 0) {
        // A 640 by 480 frame arrives as 1228800 bytes, which makes 307200 colours.
        TRGBColors Pixels(std::size_t(Size) / 4);
        if (dxMediaResult(Grabber->GetCurrentBuffer(&Size, reinterpret_cast<long*>(Pixels.data())))) {
          ABitmap->SetSize(Frame.cx, Frame.cy);
          ABitmap->SetBitmapColors(Pixels);
          // The first good frame turns the camera to connected and tells the state handlers; later
          // frames change nothing here.
          SetConnected(true);
          Result = true;
        }
      }
    } else {
      // The type is still zeroed if the size query failed, and freeing it is then harmless.
      FreeMediaType(Type);
    }
  }
  if (!Result) ABitmap->SetSize(0, 0);
  return Result;
}

void TdxCamera::OnTimer(TObject*) {
  if (Capture(FPreviewBitmap)) {
    NotifyListeners();
    return;
  }
  // Counts ticks without a picture. The count and FRendered together decide whether this tick
  // builds the graph, restarts it or just waits.
  ++FFailsCount;
  switch (dxCameraFailedTickAction(FRendered, FFailsCount)) {
    case TdxCameraFailedTickAction::Render:
      // Rendering is put off to a tick so that a control gets its camera at once. The null
      // renderer needs no window, as the controls draw the grabbed frames themselves.
      RenderStream(rmNull, nullptr, TRect{}, String());
      Play(nullptr);
      break;
    case TdxCameraFailedTickAction::Restart:
      FMediaControl->Stop();
      FMediaControl->Run();
      NotifyListeners();
      break;
    case TdxCameraFailedTickAction::None: break;
  }
}

void TdxCamera::NotifyListeners() {
  // Asking a control without a window for its Handle would create one, hence the test.
  for (TWinControl* C : FListeners)
    if (C->HandleAllocated()) InvalidateRect(C->Handle(), nullptr, TRUE);
}

// The single place where the connection state changes. The failure count restarts with each
// change, before the handlers run, so they read 0.
void TdxCamera::SetConnected(bool AValue) {
  if (AValue == FConnected) return;
  FConnected = AValue;
  FFailsCount = 0;
  if (FStateChangedHandlers) FStateChangedHandlers->CallEvents(this);
}

void TdxCamera::WndProc(TMessage& Message) {
  if (Message.Msg != DXM_GRAPHNOTIFY || !FMediaEvent) return;
  // Every queued event, without waiting; a lost device ends the graph.
  bool Lost = false;
  long Code = 0;
  LONG_PTR P1 = 0, P2 = 0;
  // The timeout of 0 makes GetEvent fail as soon as the queue is empty. Parameters are given back
  // for each event, whatever its code.
  while (FMediaEvent && dxMediaResult(FMediaEvent->GetEvent(&Code, &P1, &P2, 0))) {
    FMediaEvent->FreeEventParams(Code, P1, P2);
    // Only a second parameter of 0 reports a removal; the same code is also sent when a device
    // comes back.
    if (Code == EC_DEVICE_LOST_ && P2 == 0) Lost = true;
  }
  if (!Lost) return;
  // Done after the loop, since it releases the event interface the loop reads from. It also clears
  // FInitialized, by which the manager's DeviceLost tells a lost camera from an unused one.
  Finalize();
  if (OnDeviceLost) OnDeviceLost(this);
}

void TdxCamera::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The cast pointer is only compared with the list, so any kind of component may arrive here.
  if (Operation == opRemove) RemoveItem(FListeners, static_cast<TWinControl*>(AComponent));
}

// ---------------------------------------------------------------------------
// Manager

void TdxCameraManager::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // If this fails FDevEnum stays null, and the manager then behaves as if there were no devices.
  dxCameraCreateObject(CLSID_SystemDeviceEnum_, IID_ICreateDevEnum_, FDevEnum.OutVoid());
  FWindow = New<TdxCameraManagerWindow>();
  FRequestTimer = New<TcxTimer>(static_cast<TComponent*>(nullptr));
  FRequestTimer->SetEnabled(false);
  FRequestTimer->SetOnTimer(TNotifyEvent(this, &TdxCameraManager::RequestTimer));
}

void TdxCameraManager::Destroy() {
  // The timer goes first, so no timed pass can run while the lists below are emptied. FreeCamera
  // drops each camera from the list itself, which ends the loop.
  FreeAndNil(FRequestTimer);
  for (TdxCustomCameraControl* C : FRequestList) RemoveFreeNotification(C);
  FRequestList.clear();
  while (!FCameraList.empty()) FreeCamera(FCameraList.back());
  DiscardLostCameras();
  FreeAndNil(FWindow);
  FDevEnum.Reset();
  inherited::Destroy();
}

bool TdxCameraManager::HasRequest(TdxCustomCameraControl* AControl) const { return Contains(FRequestList, AControl); }

// Queues the control and tries at once instead of waiting for the timer. If a camera is found,
// SetCamera has already cancelled the request on return; otherwise it stays queued for later
// ticks. The device is read from the control at each pass.
void TdxCameraManager::AddRequest(TdxCustomCameraControl* AControl, Integer) {
  if (Contains(FRequestList, AControl)) return;
  FreeNotification(AControl);
  FRequestList.push_back(AControl);
  FRequestTimer->SetEnabled(true);
  RequestTimer(nullptr);
}

// Leaves the timer on even when the list becomes empty; the next pass switches it off.
void TdxCameraManager::CancelRequest(TdxCustomCameraControl* AControl) {
  if (!Contains(FRequestList, AControl)) return;
  RemoveFreeNotification(AControl);
  RemoveItem(FRequestList, AControl);
}

bool TdxCameraManager::CreateEnumerator(TdxComRef<IEnumMoniker>& AEnum) {
  if (!FDevEnum) return false;
  // With no device in the category the call yields a null enumerator, so the pointer is tested
  // instead of the result.
  FDevEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory_, AEnum.Out(), 0);
  return bool(AEnum);
}

// Finds a device by its position: for index 2 two monikers are skipped and the third is returned.
// A negative index or one past the end gives False and an empty reference.
bool TdxCameraManager::GetDevice(Integer AIndex, TdxComRef<IMoniker>& AMoniker) {
  AMoniker.Reset();
  TdxComRef<IEnumMoniker> Enum;
  if (AIndex < 0 || !CreateEnumerator(Enum)) return false;
  if (!dxMediaResult(Enum->Reset())) return false;
  if (AIndex != 0 && !dxMediaResult(Enum->Skip(ULONG(AIndex)))) return false;
  return dxMediaResult(Enum->Next(1, AMoniker.Out(), nullptr)) && AMoniker;
}

// Rebuilds the list from the system on each call, so devices plugged in or removed since the last
// one are noticed.
void TdxCameraManager::RefreshDeviceList() {
  FDevices.clear();
  TdxComRef<IEnumMoniker> Enum;
  if (!CreateEnumerator(Enum)) return;
  Enum->Reset();
  TdxComRef<IMoniker> M;
  while (dxMediaResult(Enum->Next(1, M.Out(), nullptr)) && M) {
    String Name;
    if (ReadFriendlyName(M.Get(), Name)) FDevices.push_back(Name);
  }
}

Integer TdxCameraManager::GetDeviceCount() {
  RefreshDeviceList();
  return Integer(FDevices.size());
}

// Returns the camera already open for the index, so several controls can share one device, or
// builds a new one. Null means the device could not be set up.
TdxCamera* TdxCameraManager::GetCamera(Integer ADeviceIndex) {
  DiscardLostCameras();
  // Freeing a camera can lead back here through a control's new request, and the dying camera must
  // not be handed out again.
  for (TdxCamera* C : FCameraList)
    if (!C->ComponentState().Contains(csDestroying) && C->DeviceIndex() == ADeviceIndex) return C;
  TOwned<TdxCamera> Camera(New<TdxCamera>(static_cast<TComponent*>(nullptr)));
  // On failure the owning pointer frees the camera. The callbacks are attached only after success,
  // so a failed camera never reports to the manager.
  if (!Camera->Initialize(ADeviceIndex)) return nullptr;
  Camera->OnDeviceLost = TNotifyEvent(this, &TdxCameraManager::DeviceLost);
  // Both events share one handler, which tells the cases apart by Initialized.
  Camera->OnDeviceNotUsed = TNotifyEvent(this, &TdxCameraManager::DeviceLost);
  FCameraList.push_back(Camera.get());
  return Camera.release();
}

void TdxCameraManager::RequestTimer(TObject*) {
  ++FRequestPasses;
  DiscardLostCameras();
  RefreshDeviceList();
  // SetCamera cancels the request of a control it serves, which changes FRequestList, so the loop
  // walks a copy, newest request first.
  const std::vector<TdxCustomCameraControl*> Waiting = FRequestList;
  // Serving one control can withdraw another, so each is looked up again before use. For a null
  // camera SetCamera returns early and the request remains for the next tick.
  for (auto It = Waiting.rbegin(); It != Waiting.rend(); ++It)
    if (Contains(FRequestList, *It)) (*It)->SetCamera(GetCamera((*It)->DeviceIndex()));
  if (FRequestList.empty()) FRequestTimer->SetEnabled(false);
}

// Both lists forget the camera before it is freed, because its listeners may file new requests
// from within Free and re-enter the manager.
void TdxCameraManager::FreeCamera(TdxCamera* ACamera) {
  RemoveItem(FCameraList, ACamera);
  RemoveItem(FLostCameras, ACamera);
  ACamera->Free();
}

void TdxCameraManager::DeviceLost(TObject* Sender) {
  auto* Camera = static_cast<TdxCamera*>(Sender);
  // A lost camera has left this list, so when its controls stop it later the call ends here and it
  // is not freed twice.
  if (!Contains(FCameraList, Camera)) return;
  // Still initialized means its last listener has stopped. Stop touches nothing after this
  // callback, so the camera can be freed right away.
  if (Camera->Initialized()) {
    FreeCamera(Camera);
    return;
  }
  // A lost device: its event window is still handling the notification, so
  // the camera goes once that message has returned.
  RemoveItem(FCameraList, Camera);
  FLostCameras.push_back(Camera);
  // Posted, not sent, so the current message finishes first.
  PostMessageW(FWindow->Handle(), DXM_DISCARDLOSTCAMERAS, 0, 0);
}

void TdxCameraManager::DiscardLostCameras() {
  // Each camera is taken off the list before Free, so a nested call from a control's new request
  // cannot free it again.
  while (!FLostCameras.empty()) {
    TdxCamera* C = FLostCameras.back();
    FLostCameras.pop_back();
    C->Free();
  }
}

void TdxCameraManager::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) RemoveItem(FRequestList, static_cast<TdxCustomCameraControl*>(AComponent));
}

TdxCameraManager* dxCameraManager() {
  if (!Manager) Manager = New<TdxCameraManager>(static_cast<TComponent*>(nullptr));
  return Manager;
}

bool dxIsCameraAvailable() { return dxCameraManager()->GetDeviceCount() > 0; }

// ---------------------------------------------------------------------------
// Control

void TdxCustomCameraControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() - TControlStyle{csParentBackground});
  SetBorderStyle(cxcbsDefault);
  SetBounds(Left(), Top(), 200, 150);
  FCapturedBitmap = New<TcxBitmap32>(0, 0);
  FInternalPopupMenu = New<TPopupMenu>(static_cast<TComponent*>(nullptr));
  FFitMode = ifmProportionalStretch;
}

void TdxCustomCameraControl::Destroy() {
  // Gives up the camera and any open request while the bitmaps still exist.
  SetActive(false);
  FreeAndNil(FInternalPopupMenu);
  FreeAndNil(FCapturedBitmap);
  inherited::Destroy();
}

TdxCameraControlState TdxCustomCameraControl::GetState() {
  return dxCameraControlState(FActive, IsDesigning(), FPaused, FCamera != nullptr,
                              FCamera && FCamera->Connected(), FCamera ? FCamera->FailsCount() : 0);
}

String TdxCustomCameraControl::GetDisplayText() {
  switch (GetState()) {
    case ccsInactive: return cxGetResourceString(sdxCameraInactive);
    case ccsRunning: return cxGetResourceString(sdxCameraRunning);
    case ccsPaused: return cxGetResourceString(sdxCameraPaused);
    case ccsNoDevice: return cxGetResourceString(sdxCameraNotDetected);
    case ccsInitializing: return cxGetResourceString(sdxCameraInitializing);
    case ccsDeviceIsBusy: return cxGetResourceString(sdxCameraIsBusy);
    case ccsDesigning: return u"No rendering at design time";
  }
  return String();
}

String TdxCustomCameraControl::DeviceName() const { return FCamera ? FCamera->DeviceName() : String(); }

// A failed grab leaves the captured bitmap empty, and with no camera it is left alone.
void TdxCustomCameraControl::Capture() {
  if (FCamera) FCamera->Capture(FCapturedBitmap);
}

// Takes the frame before setting the flag. The camera keeps running for its other listeners; this
// control just paints the stored frame.
void TdxCustomCameraControl::Pause() {
  if (GetState() != ccsRunning) return;
  Capture();
  FPaused = true;
}

void TdxCustomCameraControl::Play() {
  // A paused control is still active, so SetActive returns early and the Invalidate below brings
  // the live picture back.
  FPaused = false;
  SetActive(true);
  Invalidate();
}

void TdxCustomCameraControl::Stop() {
  FPaused = false;
  SetActive(false);
}

void TdxCustomCameraControl::SetActive(bool AValue) {
  if (AValue == FActive) return;
  // Set before the camera is dropped, because SetCamera(nullptr) files a new request for a control
  // that is still active.
  FActive = AValue;
  // In the designer only the flag is stored; no device is opened.
  if (IsDesigning()) return;
  if (AValue) {
    dxCameraManager()->AddRequest(this, FDeviceIndex);
  } else {
    SetCamera(nullptr);
    // Withdrawn in every case, so no inactive control gets a camera.
    if (Manager) Manager->CancelRequest(this);
  }
  if (HandleAllocated()) Invalidate();
}

void TdxCustomCameraControl::SetDeviceIndex(Integer AValue) {
  if (!FActive) {
    FDeviceIndex = AValue;
    return;
  }
  // Going inactive releases the old camera, and going active requests the one at the new index.
  // Changing from 0 to 1 may thus free camera 0 if nobody else listens to it.
  SetActive(false);
  FDeviceIndex = AValue;
  SetActive(true);
}

void TdxCustomCameraControl::SetFitMode(TcxImageFitMode AValue) {
  if (AValue == FFitMode) return;
  FFitMode = AValue;
  Invalidate();
}

// Swaps the camera and keeps the request list in step: taking one withdraws the request, and
// losing it while active files a new one.
void TdxCustomCameraControl::SetCamera(TdxCamera* ACamera) {
  if (ACamera == FCamera) return;
  if (FCamera) {
    TdxCamera* Old = FCamera;
    // Cleared and unsubscribed before Stop, which may free the old camera and would otherwise call
    // back into this control. Old must not be used after Stop.
    FCamera = nullptr;
    Old->RemoveFreeNotification(this);
    Old->StateChangedHandlers()->Remove(TcxEventHandler(this, &TdxCustomCameraControl::CameraStateChanged));
    Old->Stop(this);
  } else if (Manager) {
    Manager->CancelRequest(this);
  }
  FCamera = ACamera;
  if (FCamera) {
    FCamera->FreeNotification(this);
    FCamera->Play(this);
    FCamera->StateChangedHandlers()->Add(TcxEventHandler(this, &TdxCustomCameraControl::CameraStateChanged));
  } else if (FActive && !ComponentState().Contains(csDestroying)) {
    dxCameraManager()->AddRequest(this, FDeviceIndex);
  }
  if (HandleAllocated()) Invalidate();
}

void TdxCustomCameraControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FCamera) {
    // Cleared before AddRequest, whose immediate pass calls SetCamera and would otherwise reach
    // into the camera being destroyed.
    FCamera = nullptr;
    if (FActive && !ComponentState().Contains(csDestroying)) dxCameraManager()->AddRequest(this, FDeviceIndex);
    if (HandleAllocated()) Invalidate();
  }
}

void TdxCustomCameraControl::CameraStateChanged(TObject*, const void*) {
  if (OnStateChanged) OnStateChanged(this);
}

// A menu assigned by the application wins. Otherwise an active control offers a choice of devices,
// but only when there are at least two.
TPopupMenu* TdxCustomCameraControl::GetPopupMenu() {
  if (auto* M = dynamic_cast<TPopupMenu*>(PopupMenu())) return M;
  TdxCameraManager* M = dxCameraManager();
  M->RefreshDeviceList();
  if (!FActive || M->Devices().size() < 2) return nullptr;
  // The items are rebuilt for each popup from the list just read. Freeing an item takes it out of
  // its parent, so the clearing loop runs from the end until none is left.
  TMenuItem* Items = FInternalPopupMenu->Items();
  while (Items->Count() > 0) Items->Items(Items->Count() - 1)->Free();
  for (Integer I = 0; I < Integer(M->Devices().size()); ++I) {
    TMenuItem* Item = NewItem(M->Devices()[I], 0, I == FDeviceIndex, true,
                              TNotifyEvent(this, &TdxCustomCameraControl::InternalMenuClick));
    // The tag carries the device index to InternalMenuClick: choosing the first of two devices
    // sends 0 to SetDeviceIndex.
    Item->SetTag(I);
    Items->Add(Item);
  }
  return FInternalPopupMenu;
}

void TdxCustomCameraControl::InternalMenuClick(TObject* Sender) {
  SetDeviceIndex(Integer(static_cast<TMenuItem*>(Sender)->Tag()));
}

void TdxCustomCameraControl::Paint() {
  inherited::Paint();
  TcxCanvas* C = Canvas();
  const TRect R = ClientBounds();
  C->FillRect(R, clWhite);
  switch (GetState()) {
    // Relies on the running state being reported only while FCamera is set.
    case ccsRunning: cxDrawImage(C, R, FCamera->PreviewBitmap(), FFitMode); break;
    case ccsPaused: cxDrawImage(C, R, FCapturedBitmap, FFitMode); break;
    default:
      C->Font()->Assign(Font());
      cxDrawMultilineText(C, GetDisplayText(), R, DT_CENTER | DT_VCENTER | DT_WORDBREAK, C->Font()->Color());
      break;
  }
}

void TdxCameraControl::Published(TPropertyTable& P) {
  using T = TdxCameraControl;
  // The defaults here must match the values a new control starts with, since a property at its
  // default is left out of a saved form.
  P.Property(u"DeviceIndex", &T::DeviceIndex, &T::SetDeviceIndex).SetDefault(0);
  P.Property(u"Active", &T::Active, &T::SetActive).SetDefault(0);
  P.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).SetDefault(cxcbsDefault);
  P.Property(u"FitMode", &T::FitMode, &T::SetFitMode).SetDefault(ifmProportionalStretch);
  P.Property(u"LookAndFeel", &T::LookAndFeel, &T::SetLookAndFeel);
  P.Property(u"OnStateChanged", &T::OnStateChanged, &T::OnStateChanged);
}

namespace {
void dxCameraControlInitialization() { RegisterClasses({TdxCameraControl::StaticClass()}); }
void dxCameraControlFinalization() { FreeAndNil(Manager); }
}  // namespace

const TdxModule dxCameraControlModule = {u"dxCameraControl", &dxCameraControlInitialization, &dxCameraControlFinalization};
