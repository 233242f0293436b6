// The clipboard: text, raw handles and pictures going out and coming back.
#include "Clipbrd.h"
#include "GraphicsTestSupport.h"
#include "NvForegroundTurn.h"

using namespace gfxtest;

namespace {

// The clipboard is shared by every process of the display, and ctest runs
// test processes side by side: clipboard tests hold the desktop turn, which
// the window tests that paste hold too.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphics();
    Clipboard()->Clear();
  }
  nv::test::TForegroundTurn Turn;
};

TEST_F(ClipboardTest, TextRoundTripsAsUtf16) {
  const String Text = u"C:\\Program Files\\Kurulum Başarıyla Tamamlandı";
  Clipboard()->SetAsText(Text);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard()->AsText(), Text);
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(ClipboardTest, NestedOpenPutsSeveralFormatsTogether) {
  const Word Custom = Word(RegisterClipboardFormatW(L"Framework Test Data"));
  Clipboard()->Open();
  Clipboard()->SetAsText(u"both");
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(H), "abc", 4);
  GlobalUnlock(H);
  Clipboard()->SetAsHandle(Custom, reinterpret_cast<THandle>(H));
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_TRUE(Clipboard()->HasFormat(Custom));
  HGLOBAL Got = reinterpret_cast<HGLOBAL>(Clipboard()->GetAsHandle(Custom));
  ASSERT_NE(Got, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(Got)), "abc");
  GlobalUnlock(Got);
}

TEST_F(ClipboardTest, ABitmapPictureGoesOutAndComesBack) {
  TOwned<TPicture> P(New<TPicture>());
  auto B = MakeBitmap(3, 2, clPurple);
  B->Canvas()->SetPixels(2, 1, clYellow);
  P->SetGraphic(B.get());
  Clipboard()->Assign(P.get());
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_PICTURE()));

  TOwned<TPicture> Back(New<TPicture>());
  Back->Assign(Clipboard());
  ASSERT_NE(Back->Graphic(), nullptr);
  EXPECT_TRUE(Back->Graphic()->IsExactly<TBitmap>());
  EXPECT_EQ(Back->Bitmap()->Canvas()->Pixels(0, 0), clPurple);
  EXPECT_EQ(Back->Bitmap()->Canvas()->Pixels(2, 1), clYellow);

  // A bitmap alone reads CF_BITMAP.
  TOwned<TBitmap> Direct(New<TBitmap>());
  Direct->Assign(Clipboard());
  EXPECT_EQ(Direct->Canvas()->Pixels(2, 1), clYellow);
}

TEST_F(ClipboardTest, AnIconComesBackAsAnIconAndEmptyClipboardIsAnError) {
  TOwned<TIcon> I(New<TIcon>());
  I->SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
  Clipboard()->Assign(I.get());  // icons have no system format of their own
  TOwned<TPicture> Back(New<TPicture>());
  Back->Assign(Clipboard());
  ASSERT_NE(Back->Graphic(), nullptr);
  EXPECT_TRUE(Back->Graphic()->IsExactly<TIcon>());
  EXPECT_EQ(Back->Width(), I->Width());

  Clipboard()->Clear();
  EXPECT_THROW(Back->Assign(Clipboard()), EInvalidGraphic);
}

}  // namespace
