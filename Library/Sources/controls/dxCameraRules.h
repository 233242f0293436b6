// The window-free rules of the camera: which state a camera control shows,
// what a failed grab tick does, and whether a buffered frame can be copied
// out. The camera and its control (Windows) decide through these.
#pragma once

#include "System.h"
#include "TypInfo.h"

#include <cstddef>
#include <cstdint>

NV_ENUM(TdxCameraControlState, ccsInactive, ccsRunning, ccsPaused, ccsNoDevice, ccsInitializing, ccsDeviceIsBusy,
        ccsDesigning)

// Failed grabs after which a camera that has not connected counts as busy,
// and after which a rendered graph is restarted.
inline constexpr Integer dxCameraBusyFailsCount = 30;
// Every this many failed grabs an unrendered camera renders its stream.
inline constexpr Integer dxCameraRenderFailsCount = 10;

// The state in order: inactive, designing, paused, no camera, connected
// (running), fewer than 30 failures (initializing), else busy.
TdxCameraControlState dxCameraControlState(bool AActive, bool ADesigning, bool APaused, bool AHasCamera,
                                           bool AConnected, Integer AFailsCount);

// What a tick does after a failed grab, given the failure count including
// that one: an unrendered camera renders on every 10th, a rendered one is
// stopped and run again on every 30th.
enum class TdxCameraFailedTickAction { None, Render, Restart };
TdxCameraFailedTickAction dxCameraFailedTickAction(bool ARendered, Integer AFailsCount);

// The size of the video-info header, whose bitmap header holds the frame's
// width and height at these offsets.
inline constexpr std::size_t dxVideoInfoHeaderSize = 88;
inline constexpr std::size_t dxVideoInfoWidthOffset = 52;
inline constexpr std::size_t dxVideoInfoHeightOffset = 56;

// The frame's size when the connected format is a video-info block of at
// least 88 bytes with positive width and height whose 32-bit pixels fill
// the buffer exactly; else (0, 0). A short block is never read past its end
// and the byte count is formed in 64 bits.
TSize dxCameraFrameSize(bool AVideoInfoFormat, const std::uint8_t* AFormat, std::size_t AFormatSize,
                        Int64 ABufferSize);
