// The camera over fake capture devices handed in through its object maker:
// the device list, the failed ticks that render, restart and call the
// device busy, frames and the frame check, one camera shared by two
// controls, pausing, device loss and a grabber that refuses its type.
#include "GraphicsTestSupport.h"
#include "dxCameraControl.h"
#include "dxCameraFakes.h"

#include "Forms.h"

#include <gtest/gtest.h>

namespace {

using gxtest::PixelAt;

// The camera module restarted over the fakes, and again over the system's
// objects afterwards.
struct TFakeCameras {
  TdxCameraCreateObjectProc Saved = dxCameraCreateObject;
  TOwned<TForm> Form;
  TFakeCameras() : Form(New<TForm>(Application)) {
    dxCameraControlModule.Finalization();
    camfake::Reset();
    dxCameraCreateObject = [](REFCLSID AClsid, REFIID AIid, void** AObject) {
      return camfake::CreateObject(AClsid, AIid, AObject);
    };
    Form->SetBounds(80, 80, 460, 220);
    Form->Show();
  }
  ~TFakeCameras() {
    Form.reset();
    dxCameraControlModule.Finalization();
    dxCameraCreateObject = Saved;
    EXPECT_EQ(camfake::State().LiveObjects, 0);
  }
  TdxCameraControl* Add(Integer X) {
    auto* C = New<TdxCameraControl>(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(X, 10, 200, 150);
    return C;
  }
};

// Timer ticks of the camera, run by hand.
void Ticks(TdxCamera* ACamera, Integer ACount) {
  for (Integer I = 0; I < ACount; ++I) {
    ACamera->OnTimer(nullptr);
    ACamera->Timer()->SetEnabled(false);
  }
}

}  // namespace

TEST(dxCamera, FakeDevicesTicksAndFrames) {
  TFakeCameras F;
  camfake::TState& S = camfake::State();
  EXPECT_EQ(dxCameraManager()->GetDeviceCount(), 2);
  EXPECT_TRUE(dxIsCameraAvailable());
  ASSERT_EQ(dxCameraManager()->Devices().size(), 2u);
  EXPECT_EQ(dxCameraManager()->Devices()[1], u"Fake Camera B");

  TdxCameraControl* C = F.Add(10);
  C->SetActive(true);
  TdxCamera* Cam = C->Camera();
  ASSERT_NE(Cam, nullptr);
  EXPECT_EQ(C->DeviceName(), u"Fake Camera A");
  EXPECT_FALSE(dxCameraManager()->HasRequest(C));
  EXPECT_EQ(C->GetState(), ccsInitializing);
  EXPECT_NE(S.NotifyWindow, nullptr);
  // No frame: rendered on the 10th failed tick, restarted at 30 and 60,
  // busy from the 30th.
  Ticks(Cam, 9);
  EXPECT_EQ(S.RenderStreams, 0);
  Ticks(Cam, 1);
  EXPECT_EQ(S.RenderStreams, 1);
  EXPECT_TRUE(Cam->Rendered());
  const Integer RunsAfterRender = S.Runs;
  EXPECT_GE(RunsAfterRender, 1);
  Ticks(Cam, 19);
  EXPECT_EQ(S.Stops, 0);
  EXPECT_EQ(C->GetState(), ccsInitializing);
  Ticks(Cam, 1);
  EXPECT_EQ(S.Stops, 1);
  EXPECT_EQ(S.Runs, RunsAfterRender + 1);
  EXPECT_EQ(C->GetState(), ccsDeviceIsBusy);
  Ticks(Cam, 30);
  EXPECT_EQ(S.Stops, 2);

  // A frame: running, the preview holds it.
  S.HasFrame = true;
  Ticks(Cam, 1);
  EXPECT_EQ(C->GetState(), ccsRunning);
  ASSERT_EQ(Cam->PreviewBitmap()->Width(), 8);
  EXPECT_EQ(Cam->PreviewBitmap()->Height(), 6);
  EXPECT_EQ(PixelAt(Cam->PreviewBitmap(), 3, 3), TColor(0x996633));

  // The frame check: a foreign buffer size or a short format block gives
  // an empty picture.
  S.BufferSize = 8 * 6 * 4 + 4;
  Ticks(Cam, 1);
  EXPECT_EQ(Cam->PreviewBitmap()->Width(), 0);
  S.BufferSize = 8 * 6 * 4;
  S.FormatSize = 40;
  Ticks(Cam, 1);
  EXPECT_EQ(Cam->PreviewBitmap()->Width(), 0);
  EXPECT_EQ(Cam->PreviewBitmap()->Height(), 0);
  S.FormatSize = 88;
  Ticks(Cam, 1);
  EXPECT_EQ(Cam->PreviewBitmap()->Width(), 8);

  // A second control on the device shares the camera; pausing one freezes
  // only that one.
  TdxCameraControl* C2 = F.Add(220);
  C2->SetActive(true);
  EXPECT_EQ(C2->Camera(), Cam);
  EXPECT_EQ(dxCameraManager()->CameraCount(), 1);
  C->Pause();
  EXPECT_EQ(C->GetState(), ccsPaused);
  EXPECT_EQ(C2->GetState(), ccsRunning);
  S.Pixel = 0x00FF0000;  // red
  Ticks(Cam, 1);
  EXPECT_EQ(PixelAt(C->CapturedBitmap(), 3, 3), TColor(0x996633));
  EXPECT_EQ(PixelAt(Cam->PreviewBitmap(), 3, 3), TColor(clRed));
  C->Play();
  EXPECT_EQ(C->GetState(), ccsRunning);

  // Freed by the last stop.
  C->SetActive(false);
  EXPECT_EQ(dxCameraManager()->CameraCount(), 1);
  EXPECT_EQ(C->Camera(), nullptr);
  C2->SetActive(false);
  EXPECT_EQ(dxCameraManager()->CameraCount(), 0);
}

TEST(dxCamera, FakeDeviceLostAndRefusedType) {
  TFakeCameras F;
  camfake::TState& S = camfake::State();
  TdxCameraControl* C = F.Add(10);
  TdxCameraControl* C2 = F.Add(220);
  C->SetActive(true);
  C2->SetActive(true);
  TdxCamera* Cam = C->Camera();
  ASSERT_NE(Cam, nullptr);
  ASSERT_EQ(C2->Camera(), Cam);
  // Another event of code 31 is read and freed but changes nothing.
  S.Events = {{31, 0, 5}, {1, 0, 0}};
  SendMessageW(S.NotifyWindow, S.NotifyMessage, 0, 0);
  EXPECT_EQ(S.EventsFreed, 2);
  EXPECT_TRUE(S.Events.empty());
  EXPECT_EQ(C->Camera(), Cam);
  EXPECT_TRUE(Cam->Initialized());
  // The device lost: the camera ends its graph and goes once the message
  // has returned; both controls file their requests again.
  S.Devices.clear();
  S.Events = {{31, 0, 0}};
  SendMessageW(S.NotifyWindow, S.NotifyMessage, 0, 0);
  EXPECT_FALSE(Cam->Initialized());
  Application->ProcessMessages();
  EXPECT_EQ(dxCameraManager()->CameraCount(), 0);
  EXPECT_EQ(C->Camera(), nullptr);
  EXPECT_EQ(C2->Camera(), nullptr);
  EXPECT_TRUE(dxCameraManager()->HasRequest(C));
  EXPECT_TRUE(dxCameraManager()->HasRequest(C2));
  EXPECT_EQ(C->GetState(), ccsNoDevice);
  C->SetActive(false);
  C2->SetActive(false);

  // A grabber that refuses the video type leaves no camera.
  camfake::Reset();
  S.SetMediaTypeFails = true;
  EXPECT_THROW(dxCameraManager()->GetCamera(0), EdxException);
  EXPECT_EQ(dxCameraManager()->CameraCount(), 0);
}
