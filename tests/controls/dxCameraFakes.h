// Fake capture devices for the camera's tests: a device enumerator, its
// monikers and property bags, a filter graph with its media control and
// event queue, a graph builder, filters and a sample grabber whose frames
// the test sets. Handed to the camera through its object maker.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace camfake {

struct TEvent {
  long Code;
  LONG_PTR Param1, Param2;
};

struct TState {
  std::vector<std::wstring> Devices{L"Fake Camera A", L"Fake Camera B"};
  bool SetMediaTypeFails = false;
  // The grabber's frame: none until HasFrame; the connected type's format
  // block of FormatSize bytes holds a video-info header for Width x Height.
  bool HasFrame = false;
  LONG Width = 8, Height = 6;
  long BufferSize = 8 * 6 * 4;
  unsigned FormatSize = 88;
  DWORD Pixel = 0x00336699;
  // What the camera did.
  int RenderStreams = 0, Runs = 0, Stops = 0, EventsFreed = 0, LiveObjects = 0;
  HWND NotifyWindow = nullptr;
  UINT NotifyMessage = 0;
  std::vector<TEvent> Events;  // read in order by GetEvent
};

TState& State();
// Resets the state to its defaults (live objects are kept counted).
void Reset();
// The object maker's fake: the classes the camera asks for, or
// REGDB_E_CLASSNOTREG.
HRESULT CreateObject(const GUID& AClsid, const GUID& AIid, void** AObject);

}  // namespace camfake
