// Pictures of the installer as the user sees it, saved under
// <tree>/artefacts/app/: the folder page, and the result page after a
// success and after a failure.
#include "AppTestSupport.h"

#include "dxGDIPlusClasses.h"

namespace {
using namespace apptest;

class AppLook : public TAppTest {
 protected:
  // The form's window as the screen shows it.
  void Shoot(const char* AName) {
    Form->BringToFront();
    SetForegroundWindow(Form->Handle());
    Form->Update();
    Pump(150);
    RECT R{};
    GetWindowRect(Form->Handle(), &R);
    TOwned<TBitmap> Shot(New<TBitmap>());
    Shot->SetPixelFormat(pf32bit);
    Shot->SetSize(R.right - R.left, R.bottom - R.top);
    HDC Screen = GetDC(nullptr);
    BitBlt(Shot->Canvas()->Handle(), 0, 0, R.right - R.left, R.bottom - R.top, Screen, R.left, R.top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    // Opaque, so that no viewer shows the grab's empty alpha as holes.
    for (Integer Y = 0; Y < Shot->Height(); ++Y) {
      auto* Row = static_cast<std::uint32_t*>(Shot->ScanLine(Y));
      for (Integer X = 0; X < Shot->Width(); ++X) Row[X] |= 0xFF000000u;
    }
    TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(Shot.get()));
    Png->SaveToFile(W(nv::test::ArtefactDir("app") / AName));
    EXPECT_EQ(R.right - R.left, 533);
    EXPECT_EQ(R.bottom - R.top, 284);
  }
};

TEST_F(AppLook, FolderPageAndBothResults) {
  MakeForm();
  Shoot("folder-page.png");
  RunStep(Dir.Folder("Kurulum"));
  Shoot("result-success.png");
  Form.reset();
  UsePayload("missing");
  MakeForm();
  RunStep(Dir.Folder("Kurulum2"));
  Shoot("result-failure.png");
}
}  // namespace
