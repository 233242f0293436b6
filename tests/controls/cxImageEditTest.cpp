// The image editor under Wine: the installer's result picture read from a
// fragment of its form and painted on a "Black" wizard page, the properties'
// derived flags and stored class name, the zooming options' clamps, the
// Ctrl+wheel zoom and its centre-keeping offset, panning only while the zoom
// bar shows, the context menu's states, clipboard round trips, loading and
// saving through the dialog seam, and each fit mode's pixels.
#include "FormsTestSupport.h"
#include "NvForegroundTurn.h"
#include "GraphicsTestSupport.h"
#include "NvTestFiles.h"
#include "PngArtefact.h"
#include "WizardTestSupport.h"
#include "cxImage.h"

#include "Clipbrd.h"
#include "dxZoomTrackBar.h"
#include "Jpeg.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using gxtest::PixelAt;

constexpr TColor DiscGreen = TColor(0x2EA043);  // red 0x43, green 0xA0, blue 0x2E

// The installer's success picture: a 32 x 32 RGBA green disc with a white
// check mark, transparent outside the disc.
TOwned<TdxSmartImage> SuccessPicture() {
  TRGBColors Bits(32 * 32);
  for (Integer Y = 0; Y < 32; ++Y)
    for (Integer X = 0; X < 32; ++X) {
      const Integer DX = 2 * X + 1 - 32, DY = 2 * Y + 1 - 32;
      TRGBQuad& Q = Bits[Y * 32 + X];
      if (DX * DX + DY * DY > 30 * 30) continue;  // all zero: transparent
      const bool Check = (X >= 8 && X <= 14 && Y - X == 5) || (X >= 14 && X <= 23 && X + Y == 33) ||
                         (X >= 8 && X <= 14 && Y - X == 6) || (X >= 14 && X <= 23 && X + Y == 34);
      Q = Check ? TRGBQuad{255, 255, 255, 255} : TRGBQuad{0x2E, 0xA0, 0x43, 255};  // blue, green, red
    }
  return TOwned<TdxSmartImage>(TdxGPImage::CreateFromBits<TdxSmartImage>(32, 32, Bits, true));
}

// What a form stores for a picture holding the graphic, as hexadecimal text.
String PictureDataText(TGraphic* AGraphic) {
  TOwned<TPicture> P(New<TPicture>());
  P->SetGraphic(AGraphic);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  P->WriteData(S.get());
  static const char16_t Hex[] = u"0123456789ABCDEF";
  String Result;
  const auto* B = static_cast<const Byte*>(S->Memory());
  for (Int64 I = 0; I < S->Size(); ++I) {
    if (I % 32 == 0) Result += u"\n    ";
    Result += Hex[B[I] >> 4];
    Result += Hex[B[I] & 15];
  }
  return Result;
}

// One of the installer's result images as its form describes it, shown.
String ResultFragment(const String& AName, TGraphic* APicture, Integer ALeft = 16) {
  return u"object " + AName + u": TcxImage\n"
         u"  Left = " + IntToStr(ALeft) + u"\n"
         u"  Top = 13\n"
         u"  Picture.Data = {" +
         PictureDataText(APicture) +
         u"}\n"
         u"  Properties.GraphicTransparency = gtTransparent\n"
         u"  Style.BorderStyle = ebsNone\n"
         u"  TabOrder = 1\n"
         u"  Transparent = True\n"
         u"  Visible = False\n"
         u"  Height = 45\n"
         u"  Width = 42\n"
         u"end\n";
}

String BasariFragment() { return ResultFragment(u"cxImage_Basari", SuccessPicture().get()); }

// The installer's own result pictures, as its form is made from them.
TOwned<TdxSmartImage> InstallerPicture(const char* AFileName) {
  std::filesystem::path D = nv::test::TestDataDir();
  if (!D.has_filename()) D = D.parent_path();
  TOwned<TdxSmartImage> G(New<TdxSmartImage>());
  G->LoadFromFile(WideToString((D.parent_path().parent_path() / "resources" / "app" / AFileName).wstring()));
  return G;
}

TOwned<TBitmap> Checker(Integer W, Integer H) {
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(clBlue);
  B->Canvas()->FillRect(TRect{0, 0, W, H});
  B->Canvas()->Brush()->SetColor(clYellow);
  B->Canvas()->FillRect(TRect{0, 0, W / 2, H / 2});
  return B;
}

struct TImageForm {
  TOwned<TForm> Form;
  explicit TImageForm(Integer W = 300, Integer H = 220) : Form(New<TForm>(Application)) {
    Form->SetBounds(60, 60, W, H);
    Form->Show();
    Form->Update();
  }
  TcxImage* Add(Integer X, Integer Y, Integer W, Integer H) {
    auto* I = New<TcxImage>(Form.get());
    I->SetParent(Form.get());
    I->SetBounds(X, Y, W, H);
    I->Style()->SetBorderStyle(TcxContainerBorderStyle(ebsNone));
    return I;
  }
};

TOwned<TcxBitmap32> Painted(TWinControl* C) {
  C->Update();
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  cxPaintTo(C, B->cxCanvas(), TPoint{0, 0}, C->ClientRect());
  return B;
}

// The wheel as it reaches the control under the mouse.
void Wheel(TcxCustomImage* I, Integer ADelta, bool ACtrl) {
  const TPoint P = I->ClientToScreen(TPoint{5, 5});
  I->Perform(CM_MOUSEWHEEL, MAKEWPARAM(ACtrl ? MK_CONTROL : 0, ADelta), MAKELPARAM(P.X, P.Y));
}

// A pixel of a bitmap of any depth.
TColor Pixel(TBitmap* B, Integer X, Integer Y) { return TColor(GetPixel(B->Canvas()->Handle(), X, Y)); }

struct TCtrlDown {
  TCtrlDown() { Set(0x80); }
  ~TCtrlDown() { Set(0); }
  static void Set(Byte V) {
    BYTE K[256];
    GetKeyboardState(K);
    K[VK_CONTROL] = V;
    SetKeyboardState(K);
  }
};

}  // namespace

TEST(cxImage, InstallerResultPictureOnABlackPage) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  wztest::TRootSkin ABlack(u"Black");
  wztest::TInstallerForm F;
  TOwned<TComponent> C(ReadComponentText(BasariFragment(), nullptr));
  auto* I = dynamic_cast<TcxImage*>(C.get());
  ASSERT_NE(I, nullptr);
  EXPECT_FALSE(I->Visible());
  EXPECT_TRUE(I->Transparent());
  EXPECT_EQ(I->Properties()->GraphicTransparency(), gtTransparent);
  EXPECT_EQ(I->Properties()->FitMode(), ifmFit);
  ASSERT_NE(dynamic_cast<TdxSmartImage*>(I->Picture()->Graphic()), nullptr);
  EXPECT_EQ(I->Picture()->Width(), 32);
  I->SetParent(F.P[2]);
  F.W->SetActivePage(F.P[2]);
  I->SetVisible(true);
  F.Form->Update();
  TOwned<TcxBitmap32> Page = Painted(F.P[2]);
  // The disc's centre keeps its colour; the corners show the page.
  EXPECT_EQ(PixelAt(Page.get(), 16 + 21, 13 + 12), DiscGreen);
  const TColor PageColour = PixelAt(Page.get(), 8, 8);
  for (TPoint P : {TPoint{1, 1}, TPoint{40, 1}, TPoint{1, 43}, TPoint{40, 43}})
    EXPECT_EQ(PixelAt(Page.get(), 16 + P.X, 13 + P.Y), PageColour) << P.X << "," << P.Y;
  EXPECT_NE(PageColour, TColor(clWhite));
  // The menu is live; without a camera its camera item is disabled.
  TPopupMenu* M = I->PreparePopup();
  ASSERT_EQ(M->Items()->Count(), 10);
  EXPECT_EQ(M->Items()->Items(6)->Caption(), u"Assign From Ca&mera...");
  EXPECT_FALSE(M->Items()->Items(6)->Enabled());
  EXPECT_TRUE(M->Items()->Items(1)->Enabled());  // Copy
  I->SetParent(nullptr);
}

TEST(cxImage, PropertiesFlagsAndStoredClassName) {
  TOwned<TcxImageProperties> P(New<TcxImageProperties>(static_cast<TPersistent*>(nullptr)));
  EXPECT_EQ(P->FitMode(), ifmFit);
  EXPECT_TRUE(P->Proportional());
  EXPECT_FALSE(P->Stretch());
  P->SetStretch(true);
  EXPECT_EQ(P->FitMode(), ifmProportionalStretch);
  P->SetProportional(false);
  EXPECT_EQ(P->FitMode(), ifmStretch);
  P->SetStretch(false);
  EXPECT_EQ(P->FitMode(), ifmNormal);
  EXPECT_EQ(P->GraphicClass().Get(), TBitmap::StaticClass());
  P->SetGraphicClassName(u"tjpegimage");
  EXPECT_EQ(P->GraphicClass().Get(), TJPEGImage::StaticClass());
  P->SetGraphicClassName(u"TNoSuchGraphic");
  EXPECT_EQ(P->GraphicClass().Get(), TJPEGImage::StaticClass());

  // The default class is not stored; an empty one survives as nil.
  TImageForm F;
  TcxImage* I = F.Add(0, 0, 50, 50);
  I->SetName(u"Img");
  EXPECT_EQ(ComponentToText(I).find(u"GraphicClassName"), String::npos);
  EXPECT_EQ(ComponentToText(I).find(u"IsGraphicClassNameEmpty"), String::npos);
  I->Properties()->SetGraphicClassName(u"");
  const String Text = ComponentToText(I);
  EXPECT_NE(Text.find(u"IsGraphicClassNameEmpty = True"), String::npos) << StringToWide(Text);
  TOwned<TComponent> Back(ReadComponentText(Text, nullptr));
  EXPECT_FALSE(static_cast<TcxImage*>(Back.get())->Properties()->GraphicClass());
}

TEST(cxImage, ZoomingOptions) {
  TOwned<TcxImageZoomingOptions> Z(New<TcxImageZoomingOptions>());
  Integer Changes = 0;
  Z->OnChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  Z->SetMaxZoom(50);
  EXPECT_EQ(Z->MaxZoom(), 100);
  EXPECT_EQ(Z->ZoomPercent(), 100);
  Z->SetMaxZoom(500);
  Z->SetZoomPercent(1000);
  EXPECT_EQ(Z->ZoomPercent(), 500);
  Z->SetZoomPercent(-5);
  EXPECT_EQ(Z->ZoomPercent(), 0);
  Z->SetMinZoom(150);
  EXPECT_EQ(Z->MinZoom(), 100);
  EXPECT_EQ(Z->ZoomPercent(), 100);
  const Integer Before = Changes;
  Z->SetZoomPercent(100);
  EXPECT_EQ(Changes, Before);
  // Assign copies the limits and the zoom, not the bar's visibility.
  TOwned<TcxImageZoomingOptions> T(New<TcxImageZoomingOptions>());
  T->SetShowZoomTrackBar(true);
  Z->SetShowZoomTrackBar(false);
  T->Assign(Z.get());
  EXPECT_TRUE(T->ShowZoomTrackBar());
  EXPECT_EQ(T->MinZoom(), 100);
}

TEST(cxImage, CtrlWheelZoomsAndKeepsTheCentre) {
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 200, 100);
  I->Properties()->SetFitMode(ifmNormal);
  I->Properties()->SetCenter(false);
  I->Picture()->SetGraphic(Checker(1000, 800).get());
  I->ZoomingOptions()->SetZoomPercent(95);
  TCtrlDown Ctrl;
  Wheel(I, WHEEL_DELTA, true);
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 100);
  EXPECT_EQ(I->ZoomPercent(), 100);
  Wheel(I, WHEEL_DELTA, true);
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 140);
  Wheel(I, -WHEEL_DELTA, true);
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 100);
  Wheel(I, -WHEEL_DELTA, true);
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 90);

  // From 100 to 200 at the origin the offset moves to (100, 50).
  I->ZoomingOptions()->SetZoomPercent(100);
  TdxScrollHelper::SetPos(I, 0, 0);
  const TSize Client = TdxScrollHelper::GetClientSize(I);
  I->ZoomingOptions()->SetZoomPercent(200);
  EXPECT_EQ((TPoint{I->GetLeftPos(), I->GetTopPos()}), cxImageZoomedOffset({0, 0}, Client, 100, 200));
  EXPECT_GT(I->GetLeftPos(), 0);

  // With ifmFit the options change but the picture stays at 100 percent.
  I->Properties()->SetFitMode(ifmFit);
  EXPECT_EQ(I->ZoomPercent(), 100);
  Wheel(I, WHEEL_DELTA, true);
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 140);  // a step from the 100 in force
  EXPECT_EQ(I->ZoomPercent(), 100);
}

TEST(cxImage, PansOnlyWhileTheZoomBarShows) {
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 200, 150);
  I->Properties()->SetFitMode(ifmNormal);
  I->Properties()->SetCenter(false);
  I->Picture()->SetGraphic(Checker(800, 800).get());
  F.Form->Update();
  // The bar hidden: a drag does not pan.
  SendMessageW(I->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 40));
  SendMessageW(I->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40));
  SendMessageW(I->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 30));
  SendMessageW(I->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(80, 30));
  EXPECT_EQ(I->GetLeftPos(), 0);
  EXPECT_EQ(I->GetTopPos(), 0);
  // Shown: the drag moves the picture with the mouse.
  I->ZoomingOptions()->SetShowZoomTrackBar(true);
  SendMessageW(I->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 40));
  ASSERT_TRUE(I->ViewInfo()->ShowZoomTrackBar);
  SendMessageW(I->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40));
  SendMessageW(I->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 30));
  SendMessageW(I->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(80, 30));
  EXPECT_EQ(I->GetLeftPos(), 20);
  EXPECT_EQ(I->GetTopPos(), 10);
}

// The embedded zoom bar: it shows while the mouse is over a scalable
// editor, clicks on its buttons and track change the zoom, and the picture
// follows.
TEST(cxImage, ZoomBarClicksZoomThePicture) {
  wztest::TRootSkin AStandard(u"");
  TImageForm F(360, 300);
  TcxImage* I = F.Add(10, 10, 300, 220);
  I->Properties()->SetFitMode(ifmNormal);
  I->Picture()->SetGraphic(Checker(100, 60).get());
  I->ZoomingOptions()->SetShowZoomTrackBar(true);
  F.Form->Update();
  // The bar's properties follow the zooming options.
  TdxCustomZoomTrackBarProperties* P = I->Properties()->ZoomTrackBarProperties();
  EXPECT_EQ(P->Min(), 0);
  EXPECT_EQ(P->Max(), 500);
  EXPECT_EQ(P->FirstRange()->LineSize(), 10);
  EXPECT_EQ(P->SecondRange()->LineSize(), 40);
  I->ZoomingOptions()->SetMaxZoom(300);
  EXPECT_EQ(P->Max(), 300);
  EXPECT_EQ(P->SecondRange()->LineSize(), 20);
  I->ZoomingOptions()->SetMaxZoom(500);

  TOwned<TcxBitmap32> Hidden = Painted(I);
  SendMessageW(I->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 60));
  ASSERT_TRUE(I->ViewInfo()->ShowZoomTrackBar);
  const TRect R = I->ViewInfo()->ZoomTrackBarBounds;
  EXPECT_EQ(R, cxImageZoomTrackBarBounds(I->ViewInfo()->ClientRect));
  TdxCustomZoomTrackBarViewInfo* Bar = I->ViewInfo()->ZoomTrackBarViewInfo;
  // Shown, the bar is painted over the picture.
  TOwned<TcxBitmap32> Shown = Painted(I);
  Integer Differ = 0;
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X) Differ += PixelAt(Shown.get(), X, Y) != PixelAt(Hidden.get(), X, Y);
  EXPECT_GT(Differ, 0);
  pngart::SavePng(Shown.get(), "image-zoom-bar.png", "controls");

  auto Click = [&](const TPoint& ABarPoint) {
    const LPARAM L = MAKELPARAM(R.Left + ABarPoint.X, R.Top + ABarPoint.Y);
    SendMessageW(I->Handle(), WM_MOUSEMOVE, 0, L);
    SendMessageW(I->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, L);
    SendMessageW(I->Handle(), WM_LBUTTONUP, 0, L);
    I->Update();
  };
  auto Centre = [](const TRect& A) { return TPoint{(A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2}; };
  // The right button steps by the upper range, the left one back to 100
  // and then by the lower range.
  Click(Centre(Bar->RightButtonRect));
  EXPECT_EQ(I->ZoomingOptions()->ZoomPercent(), 140);
  EXPECT_EQ(I->ZoomPercent(), 140);
  EXPECT_FALSE(I->IsZoomTrackBarSliding());
  EXPECT_EQ(I->GetContentSize(), (TSize{140, 84}));
  // The picture follows: its yellow quarter is now 70 x 42.
  TOwned<TcxBitmap32> Zoomed = Painted(I);
  const TRect C = I->ViewInfo()->ClientRect;
  const TRect Pic = cxRectOffset(cxGetImageRect(C, TSize{100, 60}, ifmNormal, true, 140), -I->GetLeftPos(),
                                 -I->GetTopPos());
  EXPECT_EQ(PixelAt(Zoomed.get(), Pic.Left + 66, Pic.Top + 39), TColor(clYellow));
  EXPECT_EQ(PixelAt(Zoomed.get(), Pic.Left + 74, Pic.Top + 39), TColor(clBlue));
  Click(Centre(Bar->LeftButtonRect));
  EXPECT_EQ(I->ZoomPercent(), 100);
  Click(Centre(Bar->LeftButtonRect));
  EXPECT_EQ(I->ZoomPercent(), 90);
  // A click on the track jumps: right of the middle zooms in, left out.
  Click(TPoint{Bar->TrackRect.Right - 10, Centre(Bar->TrackRect).Y});
  EXPECT_GT(I->ZoomPercent(), 300);
  Click(TPoint{Bar->TrackRect.Left + 10, Centre(Bar->TrackRect).Y});
  EXPECT_LT(I->ZoomPercent(), 30);
  // Leaving the control hides the bar; a fit mode that does not scale never
  // shows it.
  I->MouseLeave(nullptr);
  EXPECT_FALSE(I->ViewInfo()->ShowZoomTrackBar);
  I->Properties()->SetFitMode(ifmFit);
  SendMessageW(I->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 60));
  EXPECT_FALSE(I->ViewInfo()->ShowZoomTrackBar);
  EXPECT_EQ(I->ZoomPercent(), 100);
}

TEST(cxImage, MenuStates) {
  nv::test::TForegroundTurn Turn;  // the clipboard is shared with other test processes
  Clipboard()->Clear();             // Paste starts disabled: nothing left by an earlier test
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 100, 80);
  TPopupMenu* M = I->PreparePopup();
  const char16_t* const Captions[] = {u"Cu&t", u"&Copy", u"&Paste", u"&Delete", u"-",
                                      u"&Load...", u"Assign From Ca&mera...", u"Save &As...", u"-", u""};
  for (Integer K = 0; K < 10; ++K) EXPECT_EQ(M->Items()->Items(K)->Caption(), String(Captions[K])) << K;
  // Empty: nothing to cut, copy, delete or save; the custom item hidden.
  const bool EmptyEnabled[] = {false, false, false, false, true, true, false, false, true, true};
  for (Integer K = 0; K < 10; ++K) EXPECT_EQ(M->Items()->Items(K)->Enabled(), EmptyEnabled[K]) << K;
  EXPECT_FALSE(M->Items()->Items(8)->Visible());
  EXPECT_FALSE(M->Items()->Items(9)->Visible());
  I->Picture()->SetGraphic(Checker(10, 10).get());
  I->PreparePopup();
  EXPECT_TRUE(M->Items()->Items(0)->Enabled());
  EXPECT_TRUE(M->Items()->Items(7)->Enabled());
  // Icons are neither cut nor copied nor pasted.
  I->Properties()->SetGraphicClass(ClassOf<TIcon>());
  Clipboard()->Assign(Checker(4, 4).get());
  I->PreparePopup();
  EXPECT_FALSE(M->Items()->Items(0)->Enabled());
  EXPECT_FALSE(M->Items()->Items(1)->Enabled());
  EXPECT_FALSE(M->Items()->Items(2)->Enabled());
  EXPECT_FALSE(I->CanPasteFromClipboard());
  // Only the custom item and the load item: one separator before load.
  TcxPopupMenuLayout* L = I->Properties()->PopupMenuLayout();
  L->SetMenuItems({pmiLoad, pmiCustom});
  L->SetCustomMenuItemCaption(u"Mine");
  I->PreparePopup();
  const bool Visible[] = {false, false, false, false, true, true, false, false, true, true};
  for (Integer K = 0; K < 10; ++K) EXPECT_EQ(M->Items()->Items(K)->Visible(), Visible[K]) << K;
  EXPECT_EQ(M->Items()->Items(9)->Caption(), u"Mine");
  Integer Clicks = 0;
  I->Properties()->OnCustomClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  I->MenuItemClick(pmiCustom);
  EXPECT_EQ(Clicks, 1);
}

// A context menu asked for by the keyboard opens at client point (10, 10);
// with no menu items the editor leaves the request to its parent's handling.
namespace {
RECT GMenuRect{};
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR AId, DWORD) {
  if (HWND M = FindWindowW(L"#32768", nullptr)) {
    GetWindowRect(M, &GMenuRect);
    EndMenu();
  }
  KillTimer(nullptr, AId);
}
}  // namespace

TEST(cxImage, KeyboardContextMenuOpensAtTenTen) {
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 100, 80);
  GMenuRect = RECT{};
  Integer Shown = 0;
  I->PreparePopup()->OnPopup = TNotifyEvent::Bind([&](TObject*) {
    ++Shown;
    SetTimer(nullptr, 0, 50, &CloseMenu);
  });
  SendMessageW(I->Handle(), WM_CONTEXTMENU, WPARAM(I->Handle()), LPARAM(-1));
  ASSERT_EQ(Shown, 1);
  const TPoint At = I->ClientToScreen(TPoint{10, 10});
  EXPECT_EQ(GMenuRect.left, At.X);
  EXPECT_EQ(GMenuRect.top, At.Y);
  I->Properties()->PopupMenuLayout()->SetMenuItems({});
  SendMessageW(I->Handle(), WM_CONTEXTMENU, WPARAM(I->Handle()), LPARAM(-1));
  EXPECT_EQ(Shown, 1);
}

TEST(cxImage, ClipboardRoundTrips) {
  nv::test::TForegroundTurn Turn;  // the clipboard is shared with other test processes
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 100, 80);
  I->Picture()->SetGraphic(Checker(20, 10).get());
  I->CopyToClipboard();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  I->CutToClipboard();
  EXPECT_FALSE(I->Picture()->Graphic());
  EXPECT_TRUE(I->CanPasteFromClipboard());
  I->PasteFromClipboard();
  ASSERT_TRUE(I->Picture()->Graphic());
  EXPECT_EQ(I->Picture()->Width(), 20);
  EXPECT_EQ(Pixel(I->Picture()->Bitmap(), 2, 2), TColor(clYellow));
  EXPECT_EQ(Pixel(I->Picture()->Bitmap(), 15, 8), TColor(clBlue));
  // Into a JPEG class the pasted bitmap is compressed.
  I->Properties()->SetGraphicClass(ClassOf<TJPEGImage>());
  I->PasteFromClipboard();
  EXPECT_EQ(I->Picture()->Graphic()->ClassType(), TJPEGImage::StaticClass());
  // Keys: Ctrl+Insert copies, Shift+Delete cuts.
  Clipboard()->Clear();
  I->Properties()->SetGraphicClass(ClassOf<TBitmap>());
  I->Picture()->SetGraphic(Checker(6, 6).get());
  {
    TCtrlDown Ctrl;
    SendMessageW(I->Handle(), WM_KEYDOWN, VK_INSERT, 0);
  }
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(I->Picture()->Graphic());
}

TEST(cxImage, LoadAndSaveThroughTheDialogSeam) {
  const std::filesystem::path Dir = nv::test::ArtefactDir("controls") / "image-files";
  std::filesystem::create_directories(Dir);
  const String Path = WideToString((Dir / "saved.bmp").wstring());
  std::vector<std::pair<bool, String>> Asked;
  String Answer = Path;
  bool Accept = true;
  const TcxImagePictureDialogProc Saved = cxImagePictureDialogProc;
  cxImagePictureDialogProc = [&](TcxCustomImage* AImage, bool ASave, const String& AFilter, const String& AExt,
                                 String& AFileName) {
    EXPECT_TRUE(AImage->IsDialogShowed());
    EXPECT_TRUE(AImage->Focused());
    Asked.push_back({ASave, ASave ? AExt : AFilter});
    AFileName = Answer;
    return Accept;
  };
  TFinally Restore([&] { cxImagePictureDialogProc = Saved; });
  TImageForm F;
  TcxImage* I = F.Add(10, 10, 100, 80);
  I->SaveToFile();  // nothing to save: no dialog
  EXPECT_TRUE(Asked.empty());
  I->Picture()->SetGraphic(Checker(14, 12).get());
  I->SaveToFile();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_TRUE(Asked[0].first);
  EXPECT_EQ(Asked[0].second, u"bmp");
  EXPECT_FALSE(I->IsDialogShowed());
  ASSERT_TRUE(std::filesystem::exists(Dir / "saved.bmp"));
  I->Picture()->SetGraphic(nullptr);
  I->LoadFromFile();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_FALSE(Asked[1].first);
  EXPECT_NE(Asked[1].second.find(u"*.bmp"), String::npos);
  ASSERT_TRUE(I->Picture()->Graphic());
  EXPECT_EQ(I->Picture()->Width(), 14);
  EXPECT_EQ(Pixel(I->Picture()->Bitmap(), 1, 1), TColor(clYellow));
  // Cancelled: the picture stays; read-only: no dialog at all.
  Accept = false;
  I->Picture()->SetGraphic(nullptr);
  I->LoadFromFile();
  EXPECT_FALSE(I->Picture()->Graphic());
  I->Properties()->SetReadOnly(true);
  I->LoadFromFile();
  EXPECT_EQ(Asked.size(), 3u);
  // A file the picture cannot read raises to the caller.
  I->Properties()->SetReadOnly(false);
  Accept = true;
  Answer = WideToString((Dir / "unknown.xyz").wstring());
  EXPECT_ANY_THROW(I->LoadFromFile());
}

// An opaque editor: its background fills the client area and the picture
// is drawn over it, in the standard look and under "Black".
TEST(cxImage, FitModePixels) {
  for (const char16_t* Skin : {u"", u"Black"}) {
    wztest::TRootSkin ASkin(Skin);
    TImageForm F;
    // A 40 x 20 picture, yellow top-left quarter on blue, in a 100 x 60 editor.
    for (TcxImageFitMode Mode : {ifmNormal, ifmStretch, ifmProportionalStretch, ifmFit, ifmFill}) {
      SCOPED_TRACE(std::to_string(Integer(Mode)) + (Skin[0] ? " Black" : " standard"));
      TcxImage* I = F.Add(10, 10, 100, 60);
      EXPECT_FALSE(I->Transparent());
      I->Properties()->SetFitMode(Mode);
      I->Picture()->SetGraphic(Checker(40, 20).get());
      TOwned<TcxBitmap32> B = Painted(I);
      pngart::SavePng(B.get(),
                      ("image-fit-" + std::to_string(Integer(Mode)) + (Skin[0] ? "-black" : "") + ".png").c_str(),
                      "controls");
      const TRect C = I->ViewInfo()->ClientRect;
      const TRect P = cxGetImageRect(C, TSize{40, 20}, Mode, true, 100);
      const TPoint Yellow{P.Left + cxRectWidth(P) / 4, P.Top + cxRectHeight(P) / 4};
      const TPoint Blue{P.Left + 3 * cxRectWidth(P) / 4, P.Top + 3 * cxRectHeight(P) / 4};
      if (cxRectPtIn(C, Yellow)) {
        EXPECT_EQ(PixelAt(B.get(), Yellow.X, Yellow.Y), TColor(clYellow));
      }
      if (cxRectPtIn(C, Blue)) {
        EXPECT_EQ(PixelAt(B.get(), Blue.X, Blue.Y), TColor(clBlue));
      }
      // Normal and fit leave the rest of the client area to the background.
      if (Mode == ifmNormal || Mode == ifmFit) {
        EXPECT_EQ(PixelAt(B.get(), C.Left + 3, C.Top + 3), ColorToRGB(I->ViewInfo()->BackgroundColor()));
        EXPECT_EQ(PixelAt(B.get(), C.Right - 3, C.Bottom - 3), ColorToRGB(I->ViewInfo()->BackgroundColor()));
      }
      // Fill covers the whole client area.
      if (Mode == ifmFill) {
        EXPECT_EQ(PixelAt(B.get(), C.Right - 2, C.Bottom - 2), TColor(clBlue));
      }
      I->Free();
    }
  }
}

TEST(cxImage, ResultPicturesArtefact) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  wztest::TRootSkin ABlack(u"Black");
  wztest::TInstallerForm F;
  // Side by side here; the installer shows one of them in the same place.
  TOwned<TComponent> Basari(
      ReadComponentText(ResultFragment(u"cxImage_Basari", InstallerPicture("Basari.png").get()), nullptr));
  TOwned<TComponent> Hata(
      ReadComponentText(ResultFragment(u"cxImage_Hata", InstallerPicture("Hata.png").get(), 70), nullptr));
  for (TComponent* C : {Basari.get(), Hata.get()}) {
    auto* I = static_cast<TcxImage*>(C);
    ASSERT_EQ(I->Picture()->Width(), 32);
    I->SetParent(F.P[2]);
    I->SetVisible(true);
  }
  F.W->SetActivePage(F.P[2]);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.W);
  for (Integer Y = 0; Y < B->Height(); ++Y) {
    Byte* P = static_cast<Byte*>(B->ScanLine(Y));
    for (Integer X = 0; X < B->Width(); ++X) P[4 * X + 3] = 255;
  }
  pngart::SavePng(B.get(), "image-result-black.png", "controls");
  // Each disc's centre holds its own colour, not the page's.
  const TPoint Page = F.P[2]->ClientToParent(TPoint{0, 0}, F.W);
  const TColor PageColour = PixelAt(B.get(), Page.X + 8, Page.Y + 8);
  const TColor SuccessCentre = PixelAt(B.get(), Page.X + 16 + 21, Page.Y + 13 + 12);
  const TColor FailureCentre = PixelAt(B.get(), Page.X + 70 + 21, Page.Y + 13 + 12);
  EXPECT_NE(SuccessCentre, PageColour);
  EXPECT_NE(FailureCentre, PageColour);
  EXPECT_NE(SuccessCentre, FailureCentre);
  static_cast<TcxImage*>(Basari.get())->SetParent(nullptr);
  static_cast<TcxImage*>(Hata.get())->SetParent(nullptr);
}
