/*
 * Decides camera questions from plain arguments, with no state kept between calls. One function
 * orders the conditions into a single state, one turns a running failure count into an action, and
 * one checks a frame format against its buffer.
 */
#include "dxCameraRules.h"

#include <cstring>

TdxCameraControlState dxCameraControlState(bool AActive, bool ADesigning, bool APaused, bool AHasCamera,
                                           bool AConnected, Integer AFailsCount) {
  if (!AActive) return ccsInactive;
  if (ADesigning) return ccsDesigning;
  if (APaused) return ccsPaused;
  if (!AHasCamera) return ccsNoDevice;
  if (AConnected) return ccsRunning;
  return AFailsCount < dxCameraBusyFailsCount ? ccsInitializing : ccsDeviceIsBusy;
}

TdxCameraFailedTickAction dxCameraFailedTickAction(bool ARendered, Integer AFailsCount) {
  // The modulo test also passes for a count of 0, so the failure has to be counted before the
  // call. Unrendered, 9 gives None and 10 gives Render.
  if (!ARendered) {
    return AFailsCount % dxCameraRenderFailsCount == 0 ? TdxCameraFailedTickAction::Render
                                                       : TdxCameraFailedTickAction::None;
  }
  return AFailsCount % dxCameraBusyFailsCount == 0 ? TdxCameraFailedTickAction::Restart
                                                   : TdxCameraFailedTickAction::None;
}

TSize dxCameraFrameSize(bool AVideoInfoFormat, const std::uint8_t* AFormat, std::size_t AFormatSize,
                        Int64 ABufferSize) {
  if (!AVideoInfoFormat || !AFormat || AFormatSize < dxVideoInfoHeaderSize) return {};
  std::int32_t Width, Height;
  // Copied out bytewise because the block carries no alignment promise for 32-bit reads.
  std::memcpy(&Width, AFormat + dxVideoInfoWidthOffset, 4);
  std::memcpy(&Height, AFormat + dxVideoInfoHeightOffset, 4);
  // The sign checks come before the unsigned casts below, where a negative number would turn into
  // a huge one. A 640 by 480 frame needs exactly 1228800 bytes.
  if (Width <= 0 || Height <= 0 || ABufferSize < 0) return {};
  // Below 2^64 for any positive 32-bit sides.
  if (std::uint64_t(Width) * std::uint64_t(Height) * 4 != std::uint64_t(ABufferSize)) return {};
  return {Width, Height};
}
