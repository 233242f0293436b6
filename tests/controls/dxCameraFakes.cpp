// Built with the C form of the COM interfaces: each fake fills in only the
// methods the camera calls, by name.
#define CINTERFACE
#define COBJMACROS
#include "dxCameraFakes.h"
#include "dxCameraGuids.h"

#include <strmif.h>
#include <amvideo.h>
#include <control.h>
#include <qedit.h>

#include <cstring>
#include <new>

namespace camfake {
namespace {

// Plays DirectShow's capture objects in memory, so a test decides which devices, events and frames
// the camera sees. CreateObject makes the device enumerator, graph, builder and filters; the
// enumerator leads to monikers, and these to filters and name bags. Objects are TObj records
// behind hand-filled vtables that share one QueryInterface, AddRef and Release. Settings and call
// counts sit in GState, so a test sets a field before the call that reads it. LiveObjects rises in
// NewObj and falls in Release, which shows up leaked references.
TState GState;

constexpr GUID IID_IUnknown_ = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Every fake: its vtable first, as a COM object, then a reference count and
// the object that answers for its other interfaces.
struct TObj {
  const void* Vtbl;
  LONG Refs = 1;
  int Kind = 0;
  int Index = 0;           // the enumerator's position, the moniker's device
  TObj* Partner = nullptr;  // graph: its control and events; filter: its grabber
};

enum { kDevEnum, kEnum, kMoniker, kBag, kBuilder, kGraph, kControl, kEvents, kFilter, kGrabber };

// The new object's one reference belongs to the caller, so a maker hands it out without calling
// AddRef.
TObj* NewObj(const void* AVtbl, int AKind, int AIndex = 0) {
  ++GState.LiveObjects;
  auto* O = new TObj{AVtbl};
  O->Kind = AKind;
  O->Index = AIndex;
  return O;
}

ULONG STDMETHODCALLTYPE AddRef(void* This) { return ULONG(++static_cast<TObj*>(This)->Refs); }
// The last release also drops the owner's reference on its partner: a graph lets go of its
// control, and the control of its events. A partner that is still held elsewhere lives on until
// its own count reaches zero.
ULONG STDMETHODCALLTYPE Release(void* This) {
  auto* O = static_cast<TObj*>(This);
  const LONG R = --O->Refs;
  if (R == 0) {
    if (O->Partner) Release(O->Partner);
    --GState.LiveObjects;
    delete O;
  }
  return ULONG(R);
}

// Makes the partner on the first call and returns the same one afterwards, whatever table and kind
// are then passed. An object can so have one sort of partner only, which is why the events hang
// from the control and not from the graph.
TObj* MakePartner(TObj* O, const void* AVtbl, int AKind) {
  if (!O->Partner) {
    O->Partner = NewObj(AVtbl, AKind);
    O->Partner->Partner = nullptr;
  }
  return O->Partner;
}

extern const IMediaControlVtbl ControlVtbl;
extern const IMediaEventExVtbl EventsVtbl;
extern const ISampleGrabberVtbl GrabberVtbl;

// The graph hands out one object that is both its media control and its
// event queue; the camera calls each through its own vtable, so two
// partners are kept: the control, which holds the events.
HRESULT STDMETHODCALLTYPE QueryInterface(void* This, REFIID AIid, void** AObject) {
  auto* O = static_cast<TObj*>(This);
  *AObject = nullptr;
  TObj* Result = nullptr;
  if (IsEqualGUID(AIid, IID_IUnknown_)) {
    Result = O;
  } else if (O->Kind == kGraph && IsEqualGUID(AIid, IID_IMediaControl_)) {
    Result = MakePartner(O, &ControlVtbl, kControl);
  } else if (O->Kind == kGraph && IsEqualGUID(AIid, IID_IMediaEventEx_)) {
    Result = MakePartner(MakePartner(O, &ControlVtbl, kControl), &EventsVtbl, kEvents);
  } else if (O->Kind == kFilter && O->Index == 1 && IsEqualGUID(AIid, IID_ISampleGrabber_)) {
    // Index 1 is given only to the filter made for the grabber's class, so capture devices and
    // renderers answer E_NOINTERFACE.
    Result = MakePartner(O, &GrabberVtbl, kGrabber);
  } else if (O->Kind == kFilter && IsEqualGUID(AIid, IID_IBaseFilter_)) {
    Result = O;
  }
  if (!Result) return E_NOINTERFACE;
  // The caller gets a reference of its own: after a first query for the media control its count is
  // 2, one for the graph and one for the caller.
  AddRef(Result);
  *AObject = Result;
  return S_OK;
}

// Needs a local table named V. The casts are there because the shared functions take void* where
// each slot names its interface type. Slots that a table does not set stay null, so a method the
// camera starts to call must be added to its table first.
#define NV_UNKNOWN(T)                                                          \
  V.QueryInterface = reinterpret_cast<decltype(V.QueryInterface)>(&QueryInterface); \
  V.AddRef = reinterpret_cast<decltype(V.AddRef)>(&AddRef);                    \
  V.Release = reinterpret_cast<decltype(V.Release)>(&Release)

// ---- Property bag: the device's friendly name.
HRESULT STDMETHODCALLTYPE BagRead(IPropertyBag* This, LPCOLESTR AName, VARIANT* AValue, IErrorLog*) {
  const auto* O = reinterpret_cast<TObj*>(This);
  if (std::wcscmp(AName, L"FriendlyName") != 0) return E_INVALIDARG;
  AValue->vt = VT_BSTR;
  // The caller owns this copy of the string and frees it, as VariantClear does. The index is not
  // checked here, so Devices must keep the entry until its name is read.
  AValue->bstrVal = SysAllocString(GState.Devices[std::size_t(O->Index)].c_str());
  return S_OK;
}
const IPropertyBagVtbl BagVtbl = [] {
  IPropertyBagVtbl V{};
  NV_UNKNOWN(IPropertyBag);
  V.Read = &BagRead;
  return V;
}();

// ---- Filters: index 0 a capture device, 1 the sample grabber, 2 a renderer.
extern const IBaseFilterVtbl FilterVtbl;
const IBaseFilterVtbl FilterVtbl = [] {
  IBaseFilterVtbl V{};
  NV_UNKNOWN(IBaseFilter);
  return V;
}();

// ---- Moniker: binds to its device's filter and name.
HRESULT STDMETHODCALLTYPE BindToObject(IMoniker* This, IBindCtx*, IMoniker*, REFIID AIid, void** AObject) {
  *AObject = nullptr;
  if (!IsEqualGUID(AIid, IID_IBaseFilter_)) return E_NOINTERFACE;
  *AObject = NewObj(&FilterVtbl, kFilter, 0);
  (void)This;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE BindToStorage(IMoniker* This, IBindCtx*, IMoniker*, REFIID AIid, void** AObject) {
  *AObject = nullptr;
  if (!IsEqualGUID(AIid, IID_IPropertyBag_)) return E_NOINTERFACE;
  *AObject = NewObj(&BagVtbl, kBag, reinterpret_cast<TObj*>(This)->Index);
  return S_OK;
}
const IMonikerVtbl MonikerVtbl = [] {
  IMonikerVtbl V{};
  NV_UNKNOWN(IMoniker);
  V.BindToObject = &BindToObject;
  V.BindToStorage = &BindToStorage;
  return V;
}();

// ---- Enumerator of the devices.
HRESULT STDMETHODCALLTYPE EnumNext(IEnumMoniker* This, ULONG ACount, IMoniker** AItems, ULONG* AFetched) {
  auto* O = reinterpret_cast<TObj*>(This);
  ULONG N = 0;
  // Each moniker takes the current position as its device index. With two devices and requests for
  // one item, the answers are S_OK, S_OK, then S_FALSE with none fetched.
  while (N < ACount && std::size_t(O->Index) < GState.Devices.size())
    AItems[N++] = reinterpret_cast<IMoniker*>(NewObj(&MonikerVtbl, kMoniker, O->Index++));
  if (AFetched) *AFetched = N;
  return N == ACount ? S_OK : S_FALSE;
}
HRESULT STDMETHODCALLTYPE EnumSkip(IEnumMoniker* This, ULONG ACount) {
  auto* O = reinterpret_cast<TObj*>(This);
  // The position may pass the end, after which Next yields nothing. From the start with two
  // devices, skipping 2 gives S_OK and skipping 3 gives S_FALSE.
  O->Index += int(ACount);
  return std::size_t(O->Index) <= GState.Devices.size() ? S_OK : S_FALSE;
}
HRESULT STDMETHODCALLTYPE EnumReset(IEnumMoniker* This) {
  reinterpret_cast<TObj*>(This)->Index = 0;
  return S_OK;
}
const IEnumMonikerVtbl EnumVtbl = [] {
  IEnumMonikerVtbl V{};
  NV_UNKNOWN(IEnumMoniker);
  V.Next = &EnumNext;
  V.Skip = &EnumSkip;
  V.Reset = &EnumReset;
  return V;
}();

// No devices: no enumerator, as the system answers for an empty category.
HRESULT STDMETHODCALLTYPE CreateClassEnumerator(ICreateDevEnum*, REFCLSID, IEnumMoniker** AEnum, DWORD) {
  *AEnum = nullptr;
  if (GState.Devices.empty()) return S_FALSE;
  *AEnum = reinterpret_cast<IEnumMoniker*>(NewObj(&EnumVtbl, kEnum));
  return S_OK;
}
const ICreateDevEnumVtbl DevEnumVtbl = [] {
  ICreateDevEnumVtbl V{};
  NV_UNKNOWN(ICreateDevEnum);
  V.CreateClassEnumerator = &CreateClassEnumerator;
  return V;
}();

// ---- Graph, its control and its events.
HRESULT STDMETHODCALLTYPE AddFilter(IGraphBuilder*, IBaseFilter*, LPCWSTR) { return S_OK; }
const IGraphBuilderVtbl GraphVtbl = [] {
  IGraphBuilderVtbl V{};
  NV_UNKNOWN(IGraphBuilder);
  V.AddFilter = &AddFilter;
  return V;
}();

// Only counts the call: whether a frame is there depends on HasFrame, not on a running graph.
HRESULT STDMETHODCALLTYPE Run(IMediaControl*) {
  ++GState.Runs;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE Stop(IMediaControl*) {
  ++GState.Stops;
  return S_OK;
}
const IMediaControlVtbl ControlVtbl = [] {
  IMediaControlVtbl V{};
  NV_UNKNOWN(IMediaControl);
  V.Run = &Run;
  V.Stop = &Stop;
  return V;
}();

HRESULT STDMETHODCALLTYPE GetEvent(IMediaEventEx*, LONG* ACode, LONG_PTR* AParam1, LONG_PTR* AParam2, LONG) {
  // The timeout is ignored, so an empty queue answers at once with E_ABORT, the code for a wait
  // that ran out.
  if (GState.Events.empty()) return E_ABORT;
  const TEvent E = GState.Events.front();
  GState.Events.erase(GState.Events.begin());
  *ACode = E.Code;
  *AParam1 = E.Param1;
  *AParam2 = E.Param2;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE FreeEventParams(IMediaEventEx*, LONG, LONG_PTR, LONG_PTR) {
  ++GState.EventsFreed;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE SetNotifyWindow(IMediaEventEx*, OAHWND AWindow, LONG AMessage, LONG_PTR) {
  // Nothing here posts the message; the test sends it to the stored window after filling Events.
  GState.NotifyWindow = reinterpret_cast<HWND>(AWindow);
  GState.NotifyMessage = UINT(AMessage);
  return S_OK;
}
const IMediaEventExVtbl EventsVtbl = [] {
  IMediaEventExVtbl V{};
  NV_UNKNOWN(IMediaEventEx);
  V.GetEvent = &GetEvent;
  V.FreeEventParams = &FreeEventParams;
  V.SetNotifyWindow = &SetNotifyWindow;
  return V;
}();

// ---- Graph builder.
HRESULT STDMETHODCALLTYPE SetFiltergraph(ICaptureGraphBuilder2*, IGraphBuilder*) { return S_OK; }
HRESULT STDMETHODCALLTYPE RenderStream(ICaptureGraphBuilder2*, const GUID*, const GUID*, IUnknown*, IBaseFilter*,
                                       IBaseFilter*) {
  ++GState.RenderStreams;
  return S_OK;
}
const ICaptureGraphBuilder2Vtbl BuilderVtbl = [] {
  ICaptureGraphBuilder2Vtbl V{};
  NV_UNKNOWN(ICaptureGraphBuilder2);
  V.SetFiltergraph = &SetFiltergraph;
  V.RenderStream = &RenderStream;
  return V;
}();

// ---- Sample grabber.
HRESULT STDMETHODCALLTYPE SetBufferSamples(ISampleGrabber*, WINBOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE SetMediaType(ISampleGrabber*, const AM_MEDIA_TYPE*) {
  return GState.SetMediaTypeFails ? E_FAIL : S_OK;
}
HRESULT STDMETHODCALLTYPE GetConnectedMediaType(ISampleGrabber*, AM_MEDIA_TYPE* AType) {
  std::memset(AType, 0, sizeof(*AType));
  AType->formattype = FORMAT_VideoInfo_;
  AType->cbFormat = GState.FormatSize;
  // The block passes to the caller, who frees it with CoTaskMemFree. Asking for at least one byte
  // gives a real allocation even when FormatSize is 0.
  AType->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(GState.FormatSize ? GState.FormatSize : 1));
  std::memset(AType->pbFormat, 0, GState.FormatSize);
  // The header's bitmap width and height, where a full block has them.
  if (GState.FormatSize >= 88) {
    // In a block of 40 bytes these fields, at offsets 52 and 56, would lie outside the allocation.
    auto* H = reinterpret_cast<VIDEOINFOHEADER*>(AType->pbFormat);
    H->bmiHeader.biWidth = GState.Width;
    H->bmiHeader.biHeight = GState.Height;
  }
  return S_OK;
}
HRESULT STDMETHODCALLTYPE GetCurrentBuffer(ISampleGrabber*, LONG* ASize, LONG* ABuffer) {
  if (!GState.HasFrame) return E_FAIL;
  // A null buffer asks for the size alone, so a caller can allocate before calling again.
  if (ABuffer) {
    if (*ASize < GState.BufferSize) return E_OUTOFMEMORY;
    auto* P = reinterpret_cast<DWORD*>(ABuffer);
    // One DWORD for each 32-bit pixel: 192 bytes take 48 writes, the default 8 x 6 frame.
    // BufferSize is set apart from Width and Height so that a test can make them disagree.
    for (long I = 0; I < GState.BufferSize / 4; ++I) P[I] = GState.Pixel;
  }
  *ASize = GState.BufferSize;
  return S_OK;
}
const ISampleGrabberVtbl GrabberVtbl = [] {
  ISampleGrabberVtbl V{};
  NV_UNKNOWN(ISampleGrabber);
  V.SetBufferSamples = &SetBufferSamples;
  V.SetMediaType = &SetMediaType;
  V.GetConnectedMediaType = &GetConnectedMediaType;
  V.GetCurrentBuffer = &GetCurrentBuffer;
  return V;
}();

}  // namespace

TState& State() { return GState; }

void Reset() {
  const int Live = GState.LiveObjects;
  // Assigned in place, so references from State() stay valid. The live count is carried over
  // because objects made before the reset still lower it when released.
  GState = TState();
  GState.LiveObjects = Live;
}

// AIid is ignored: the object carries the table of its class's main interface, so the caller must
// ask for that one. An unknown class leaves null in AObject.
HRESULT CreateObject(const GUID& AClsid, const GUID& AIid, void** AObject) {
  *AObject = nullptr;
  TObj* O = nullptr;
  if (IsEqualGUID(AClsid, CLSID_SystemDeviceEnum_))
    O = NewObj(&DevEnumVtbl, kDevEnum);
  else if (IsEqualGUID(AClsid, CLSID_CaptureGraphBuilder2_))
    O = NewObj(&BuilderVtbl, kBuilder);
  else if (IsEqualGUID(AClsid, CLSID_FilterGraph_))
    O = NewObj(&GraphVtbl, kGraph);
  else if (IsEqualGUID(AClsid, CLSID_SampleGrabber_))
    O = NewObj(&FilterVtbl, kFilter, 1);
  else if (IsEqualGUID(AClsid, CLSID_NullRenderer_))
    O = NewObj(&FilterVtbl, kFilter, 2);
  else
    return REGDB_E_CLASSNOTREG;
  (void)AIid;
  *AObject = O;
  return S_OK;
}

}  // namespace camfake
