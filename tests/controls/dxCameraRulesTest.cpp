// The camera's window-free rules: the control's state table, the failed
// ticks that render or restart, and the frame check that copies a buffered
// sample only when its format block describes exactly that many pixels.
#include "dxCameraRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Checks the camera's decision functions with plain values, without a window or a device. Tables
// of cases pin down the control's state and the accepted frame size, and a run of counts from 1 to
// 90 finds the failed ticks that call for action. The tests share no state, so they can run in any
// order.
TEST(dxCameraRules, StateTable) {
  struct TCase {
    bool Active, Designing, Paused, HasCamera, Connected;
    Integer Fails;
    TdxCameraControlState State;
  };
  // The rows fix which condition wins: inactive over designing, designing over paused, paused over
  // a missing camera. A connected camera is running even at 99 fails; an unconnected one turns
  // busy between 29 and 30.
  const TCase Cases[] = {
      {false, true, true, true, true, 0, ccsInactive},
      {true, true, true, true, true, 0, ccsDesigning},
      {true, false, true, false, false, 50, ccsPaused},
      {true, false, false, false, true, 0, ccsNoDevice},
      {true, false, false, true, true, 99, ccsRunning},
      {true, false, false, true, false, 0, ccsInitializing},
      {true, false, false, true, false, 29, ccsInitializing},
      {true, false, false, true, false, 30, ccsDeviceIsBusy},
      {true, false, false, true, false, 61, ccsDeviceIsBusy},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(dxCameraControlState(C.Active, C.Designing, C.Paused, C.HasCamera, C.Connected, C.Fails), C.State)
        << &C - Cases;
}

TEST(dxCameraRules, FailedTicks) {
  using enum TdxCameraFailedTickAction;
  std::vector<Integer> Renders, Restarts;
  for (Integer Fails = 1; Fails <= 90; ++Fails) {
    if (dxCameraFailedTickAction(false, Fails) == Render) Renders.push_back(Fails);
    if (dxCameraFailedTickAction(true, Fails) == Restart) Restarts.push_back(Fails);
    // The first argument decides which action is possible: at 30 fails, false gives Render and
    // true gives Restart.
    EXPECT_NE(dxCameraFailedTickAction(false, Fails), Restart);
    EXPECT_NE(dxCameraFailedTickAction(true, Fails), Render);
  }
  EXPECT_EQ(Renders, (std::vector<Integer>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(Restarts, (std::vector<Integer>{30, 60, 90}));
}

namespace {
// Builds at least 60 bytes so that the three copies fit, then cuts to ASize. A block of 87 bytes
// thus holds a valid width and height and is refused for its length alone.
std::vector<std::uint8_t> VideoInfo(std::int32_t AWidth, std::int32_t AHeight, std::size_t ASize = 88) {
  std::vector<std::uint8_t> Block(std::max<std::size_t>(ASize, 60), 0);
  std::memcpy(&Block[48], "\x28\0\0\0", 4);  // biSize
  std::memcpy(&Block[52], &AWidth, 4);
  std::memcpy(&Block[56], &AHeight, 4);
  Block.resize(ASize);
  return Block;
}
}  // namespace

TEST(dxCameraRules, FrameCheck) {
  struct TCase {
    const char* Name;
    bool VideoInfo;
    std::vector<std::uint8_t> Format;
    Int64 Buffer;
    TSize Size;
  };
  // An empty size means refused. Accepted rows match exactly: 4 x 2 pixels of 4 bytes need 32, so
  // 33 fails. The huge frame's byte count, close to 2^64, does not fit a signed 64-bit integer.
  const TCase Cases[] = {
      {"640 x 480 RGB32", true, VideoInfo(640, 480), 640 * 480 * 4, {640, 480}},
      {"a larger block", true, VideoInfo(4, 2, 1112), 32, {4, 2}},
      {"24-bit buffer", true, VideoInfo(640, 480), 640 * 480 * 3, {}},
      {"buffer one byte long", true, VideoInfo(4, 2), 33, {}},
      {"other format type", false, VideoInfo(4, 2), 32, {}},
      {"block of 87 bytes", true, VideoInfo(4, 2, 87), 32, {}},
      {"no block", true, {}, 0, {}},
      {"top-down height", true, VideoInfo(4, -2), 32, {}},
      {"negative both", true, VideoInfo(-4, -2), 32, {}},
      {"zero width", true, VideoInfo(0, 2), 0, {}},
      // 0x40000001 * 4 wraps to 4 in 32 bits.
      {"product wrapping in 32 bits", true, VideoInfo(0x40000001, 1), 4, {}},
      {"huge frame", true, VideoInfo(0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF, {}},
      {"negative buffer size", true, VideoInfo(4, 2), -32, {}},
  };
  for (const TCase& C : Cases) {
    // An empty vector's data() need not be null, so the case without a block passes nullptr
    // explicitly.
    const TSize S = dxCameraFrameSize(C.VideoInfo, C.Format.empty() ? nullptr : C.Format.data(), C.Format.size(),
                                      C.Buffer);
    EXPECT_EQ(S, C.Size) << C.Name;
  }
}
