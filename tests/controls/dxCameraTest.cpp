// The camera without a device (Wine's own DirectShow lists none): the
// manager's answers, a waiting control's state text, its one request, the
// retry about once a second, the withdrawal, no device menu, Pause ignored,
// and the preview dialog read from its stored form.
#include "FormsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "WizardTestSupport.h"
#include "dxCameraDialog.h"
#include "dxSkinsLookAndFeelPainter.h"

#include <gtest/gtest.h>

namespace {

struct TCameraForm {
  TOwned<TForm> Form;
  TCameraForm() : Form(New<TForm>(Application)) {
    Form->SetBounds(80, 80, 460, 220);
    Form->Show();
  }
  TdxCameraControl* Add(Integer X) {
    auto* C = New<TdxCameraControl>(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(X, 10, 200, 150);
    return C;
  }
};

}  // namespace

TEST(dxCamera, NoDevice) {
  TdxCameraManager* M = dxCameraManager();
  EXPECT_EQ(M->GetDeviceCount(), 0);
  EXPECT_FALSE(dxIsCameraAvailable());
  EXPECT_EQ(M->GetCamera(0), nullptr);
  EXPECT_EQ(M->CameraCount(), 0);
  EXPECT_TRUE(dxMediaResult(S_OK));
  EXPECT_FALSE(dxMediaResult(S_FALSE));
  EXPECT_THROW(dxMediaCheck(E_FAIL, u""), EdxException);
}

TEST(dxCamera, WaitingControl) {
  TCameraForm F;
  TdxCameraControl* C = F.Add(10);
  EXPECT_EQ(C->GetState(), ccsInactive);
  EXPECT_EQ(C->GetDisplayText(), u"Inactive");
  C->SetActive(true);
  C->SetActive(true);
  EXPECT_EQ(C->GetState(), ccsNoDevice);
  EXPECT_EQ(C->GetDisplayText(), u"No camera detected");
  TdxCameraManager* M = dxCameraManager();
  EXPECT_EQ(M->RequestCount(), 1);
  EXPECT_TRUE(M->RequestTimerObject()->Enabled());
  // Pause does nothing outside the running state.
  C->Pause();
  EXPECT_EQ(C->GetState(), ccsNoDevice);
  EXPECT_EQ(C->CapturedBitmap()->Width(), 0);
  // No device menu.
  EXPECT_EQ(C->GetPopupMenu(), nullptr);
  // The request is tried again about once a second.
  const Integer Before = M->RequestPasses();
  const DWORD Start = GetTickCount();
  while (GetTickCount() - Start < 3000) fwtest::Pump(50);
  const Integer Passes = M->RequestPasses() - Before;
  EXPECT_GE(Passes, 2);
  EXPECT_LE(Passes, 4);
  // Deactivated: withdrawn, and nothing more to retry.
  C->SetActive(false);
  EXPECT_FALSE(M->HasRequest(C));
  EXPECT_EQ(M->RequestCount(), 0);
  C->SetActive(true);
  C->Free();
  EXPECT_EQ(M->RequestCount(), 0);
}

TEST(dxCamera, PreviewDialogFromItsForm) {
  // The test run reads form descriptions from its own table: the dialog's
  // comes from the program's resource, as the installer finds it.
  HRSRC R = FindResourceW(nullptr, L"TFRMCAMERADIALOG", MAKEINTRESOURCEW(10));
  ASSERT_NE(R, nullptr);
  const char* Text = static_cast<const char*>(LockResource(LoadResource(nullptr, R)));
  fwtest::Descriptions()[u"TFRMCAMERADIALOG"] = std::string(Text, SizeofResource(nullptr, R));
  TOwned<TfrmCameraDialog> D(New<TfrmCameraDialog>(static_cast<TComponent*>(Application)));
  EXPECT_EQ(D->Caption(), u"Camera Preview");
  ASSERT_NE(D->ccCamera, nullptr);
  EXPECT_TRUE(D->ccCamera->Active());
  EXPECT_EQ(D->ccCamera->GetState(), ccsNoDevice);
  EXPECT_EQ(D->btnSnapshot->Caption(), u"&Pause");
  EXPECT_FALSE(D->btnSnapshot->Enabled());
  EXPECT_FALSE(D->btnAssign->Enabled());
  EXPECT_EQ(D->btnCancel->Caption(), u"&Cancel");
  EXPECT_EQ(D->ClientWidth(), 330);
  EXPECT_EQ(D->ClientHeight(), 262);
  // Pressing the snapshot button without a camera changes nothing.
  D->btnSnapshotClick(nullptr);
  EXPECT_EQ(D->btnSnapshot->Caption(), u"&Pause");
}

TEST(dxCamera, StateTextArtefact) {
  wztest::TRootSkin ABlack(u"Black");
  TCameraForm F;
  TdxCameraControl* C = F.Add(10);
  C->SetActive(true);
  F.Form->Update();
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  cxPaintTo(C, B->cxCanvas(), TPoint{0, 0}, C->ClientRect());
  // Some ink of the text on the white client area.
  EXPECT_GT(gxtest::CountColor(B.get(), TRect{0, 0, C->Width(), C->Height()}, clWhite), 1000);
  EXPECT_GT(gxtest::CountNot(B.get(), TRect{20, 40, 180, 110}, clWhite), 10);
  for (Integer Y = 0; Y < B->Height(); ++Y) {
    Byte* P = static_cast<Byte*>(B->ScanLine(Y));
    for (Integer X = 0; X < B->Width(); ++X) P[4 * X + 3] = 255;
  }
  pngart::SavePng(B.get(), "camera-no-device-black.png", "controls");
  C->SetActive(false);
}

// The border is the look and feel's: under "Black" the skin's container
// frame, read from a form description that names the skin.
TEST(dxCamera, SkinnedBorder) {
  wztest::TRootSkin AStandard(u"");
  TCameraForm F;
  TOwned<TComponent> Read(ReadComponentText(u"object ccCamera: TdxCameraControl\n"
                                            u"  Left = 10\n  Top = 10\n  Width = 200\n  Height = 150\n"
                                            u"  LookAndFeel.NativeStyle = False\n"
                                            u"  LookAndFeel.SkinName = 'Black'\n"
                                            u"end\n",
                                            nullptr));
  auto* C = dynamic_cast<TdxCameraControl*>(Read.get());
  ASSERT_NE(C, nullptr);
  C->SetParent(F.Form.get());
  EXPECT_EQ(C->BorderStyle(), cxcbsDefault);
  auto* P = dynamic_cast<TdxSkinLookAndFeelPainter*>(C->GetLookAndFeelPainter());
  ASSERT_NE(P, nullptr);
  ASSERT_NE(P->GetSkinInfo()->ContainerBorderColor, nullptr);
  C->SetActive(true);
  F.Form->Update();
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  cxPaintTo(C, B->cxCanvas(), TPoint{0, 0}, C->ClientRect());
  const TColor Frame = ColorToRGB(P->GetSkinInfo()->ContainerBorderColor->Value());
  for (TPoint Q : {TPoint{0, 0}, TPoint{199, 75}, TPoint{100, 149}})
    EXPECT_EQ(gxtest::PixelAt(B.get(), Q.X, Q.Y), Frame) << Q.X << "," << Q.Y;
  EXPECT_EQ(gxtest::PixelAt(B.get(), 5, 5), TColor(clWhite));
  EXPECT_GT(gxtest::CountNot(B.get(), TRect{20, 40, 180, 110}, clWhite), 10);
  C->SetActive(false);
  C->SetParent(nullptr);
}
