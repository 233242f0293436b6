// Visual styles bound at run time, the cached theme handles, theme-change
// listeners and the desktop-composition queries, under Wine.
#include "WinServicesTestSupport.h"
#include "cxDWMApi.h"
#include "dxThemeManager.h"

#include <vssym32.h>

using namespace wstest;

namespace {

// The skip sits in SetUp, so when styles are off the body of a ThemeTest does not run, and each
// body can take a working theme library for granted.
class ThemeTest : public WinServicesTest {
 protected:
  void SetUp() override {
    WinServicesTest::SetUp();
    if (!AreVisualStylesAvailable()) GTEST_SKIP() << "visual styles are off";
  }
};

TEST_F(ThemeTest, HandlesAreCachedPerTypeAndClassList) {
  const HTHEME Button = OpenTheme(totButton);
  ASSERT_NE(Button, nullptr);
  // A call without a class list must hand back the handle already open for the type, so equal
  // handle values show that nothing was reopened.
  EXPECT_EQ(OpenTheme(totButton), Button);
  EXPECT_EQ(OpenTheme(totButton, L"button"), Button);  // the same list in another case
  EXPECT_TRUE(AreVisualStylesAvailable(totButton));
  EXPECT_TRUE(AreVisualStylesAvailable({totButton, totEdit}));

  // The handle draws: a push button changes pixels of a white bitmap.
  TDibSection Dib(40, 20);
  EXPECT_EQ(DrawThemeBackground(Button, Dib.DC, BP_PUSHBUTTON, PBS_NORMAL, TRect{0, 0, 40, 20}), S_OK);
  EXPECT_TRUE(Dib.Drawn());
  TSize Size{};
  EXPECT_EQ(GetThemePartSize(Button, Dib.DC, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, TS_TRUE, Size), S_OK);
  EXPECT_GT(Size.cx, 0);
}

TEST_F(ThemeTest, FailedOpenLeavesTypeClosedAndRetries) {
  // Whether or not an earlier call left a handle open, the first close succeeds; the second then
  // surely runs with none.
  EXPECT_EQ(CloseTheme(totEdit), S_OK);
  EXPECT_EQ(CloseTheme(totEdit), S_OK);  // no handle: 0
  EXPECT_EQ(OpenTheme(totEdit, L"NoSuchThemeClass"), nullptr);
  // The failed list is forgotten: the type's own list opens next time.
  EXPECT_NE(OpenTheme(totEdit), nullptr);
}

TEST_F(ThemeTest, AnotherClassListReopens) {
  ASSERT_NE(OpenTheme(totTab), nullptr);
  // The type stays totTab while the list changes, so the handle held for that type is replaced.
  // From here the type answers with the Button handle until it is closed.
  const HTHEME Other = OpenTheme(totTab, L"Button");
  ASSERT_NE(Other, nullptr);
  EXPECT_EQ(OpenTheme(totTab), Other);  // no list asked: the one it was opened with
  EXPECT_EQ(OpenTheme(totTab, L"BUTTON"), Other);
  CloseAllThemes();
  EXPECT_NE(OpenTheme(totTab), nullptr);
  EXPECT_EQ(CloseTheme(totTab), S_OK);
}

// A listener that counts changes and may free itself or another listener.
class TListener : public TObject {
  NV_CLASS(TListener, TObject)
 public:
  // Owned: made in Create and freed in Destroy.
  TdxThemeChangedNotificator* Notificator = nullptr;
  // Borrowed: the listener to free at the next change, which may be this one.
  TListener* FreeOnChange = nullptr;
  // Points at a counter of the test, so the count can still be read after the listener is gone.
  int* Count = nullptr;
  void Create(int* ACount) {
    inherited::Create();
    Count = ACount;
    Notificator = New<TdxThemeChangedNotificator>();
    Notificator->OnThemeChanged = TEvent<void()>(this, &TListener::Changed);
  }
  void Destroy() override {
    // The notificator holds an event bound to this object, so it must go before the object does.
    FreeAndNil(Notificator);
    inherited::Destroy();
  }
  void Changed() {
    ++*Count;
    if (FreeOnChange) {
      // The field is cleared before the call because the victim may be this very object, whose
      // members must not be touched after Free. Clearing it also keeps a second change from
      // freeing the same listener twice.
      TListener* Victim = FreeOnChange;
      FreeOnChange = nullptr;
      Victim->Free();
    }
  }
};

TEST_F(ThemeTest, BroadcastReachesListenersAndReopensHandles) {
  int First = 0, Second = 0, Third = 0;
  auto* A = New<TListener>(&First);
  auto* B = New<TListener>(&Second);
  auto* C = New<TListener>(&Third);
  A->FreeOnChange = B;  // B is freed before its turn and must not be called
  C->FreeOnChange = C;  // C frees itself
  const HTHEME Before = OpenTheme(totButton);
  ASSERT_NE(Before, nullptr);

  DWORD_PTR Result = 0;
  // A plain SendMessage to all windows could block on one that does not answer; here the wait is
  // limited to 2000 ms and hung windows are given up.
  SendMessageTimeoutW(HWND_BROADCAST, WM_THEMECHANGED, 0, 0, SMTO_ABORTIFHUNG, 2000, &Result);
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Second, 0);
  EXPECT_EQ(Third, 1);
  EXPECT_NE(OpenTheme(totButton), nullptr);  // closed by the change, opened again

  // Sent straight to the listening window, a colour change counts as a change too. Only A is still
  // alive, so First goes from 1 to 2 while Third stays at 1.
  SendMessageW(dxThemeChangedWindowHandle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(First, 2);
  EXPECT_EQ(Third, 1);
  A->Free();
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(WinServicesTest, MissingThemeLibraryFallsBack) {
  {
    TModuleStopped Manager(dxThemeManagerModule);
    // Locals are destroyed in reverse order, so the UxTheme stop ends before the manager's; the
    // checks after the block expect both modules to work again.
    TModuleStopped UxTheme(dxUxThemeModule);
    EXPECT_FALSE(IsThemeLibraryLoaded());
    EXPECT_FALSE(IsThemeActive());
    EXPECT_FALSE(AreVisualStylesAvailable());
    EXPECT_FALSE(AreVisualStylesAvailable(totButton));
    EXPECT_EQ(OpenTheme(totButton), nullptr);
    EXPECT_EQ(CloseTheme(totButton), S_FALSE);
    EXPECT_EQ(dxThemeChangedWindowHandle(), nullptr);
    EXPECT_EQ(OpenThemeData(nullptr, L"Button"), nullptr);
    EXPECT_EQ(DrawThemeBackground(nullptr, nullptr, 1, 1, TRect{0, 0, 1, 1}), E_NOTIMPL);
    // The dummy non-null value makes the later null check prove that the fallback writes its
    // output parameter.
    HDC PaintDC = reinterpret_cast<HDC>(1);
    EXPECT_EQ(BeginBufferedPaint(nullptr, TRect{0, 0, 1, 1}, BPBF_TOPDOWNDIB, nullptr, PaintDC), nullptr);
    EXPECT_EQ(PaintDC, nullptr);
    EXPECT_FALSE(dxBeginPanningFeedback(nullptr));
    EXPECT_FALSE(dxUpdatePanningFeedback(nullptr, TPoint{1, 1}, false));
    for (Integer I = 0; I < dxUxThemeEntryPointCount; ++I) EXPECT_FALSE(dxUxThemeEntryPointBound(I));
    // Declared last, the notificator is destroyed first, while both modules are still stopped.
    TOwned<TdxThemeChangedNotificator> N(New<TdxThemeChangedNotificator>());  // not listed, freed cleanly
  }
  EXPECT_TRUE(IsThemeLibraryLoaded());
  EXPECT_NE(dxThemeChangedWindowHandle(), nullptr);
}

TEST_F(WinServicesTest, ThemeLibraryBindsItsEntryPoints) {
  if (!IsThemeLibraryLoaded()) GTEST_SKIP() << "no UxTheme.dll";
  EXPECT_STREQ(dxUxThemeEntryPointName(0), "CloseThemeData");
  EXPECT_STREQ(dxUxThemeEntryPointName(dxUxThemeEntryPointCount - 1), "EndPanningFeedback");
  for (const char* Name : {"OpenThemeData", "CloseThemeData", "DrawThemeBackground", "IsThemeActive"}) {
    Integer I = 0;
    while (I < dxUxThemeEntryPointCount && std::string_view(dxUxThemeEntryPointName(I)) != Name) ++I;
    ASSERT_LT(I, dxUxThemeEntryPointCount) << Name;
    EXPECT_TRUE(dxUxThemeEntryPointBound(I)) << Name;
  }
}

TEST_F(WinServicesTest, CompositionQueries) {
  if (IsDwmPresent()) {
    ASSERT_NE(dwmapiDLL, nullptr);
    BOOL Enabled = FALSE;
    // The function pointer is tested before the call because it may be null, and Enabled counts
    // only if the call succeeded.
    const bool Expected = DwmIsCompositionEnabled && SUCCEEDED(DwmIsCompositionEnabled(&Enabled)) && Enabled;
    EXPECT_EQ(IsCompositionEnabled(), Expected);
  } else {
    EXPECT_FALSE(IsCompositionEnabled());
  }
  // A system of major version 5 never loads dwmapi.dll.
  const Integer Major = Win32MajorVersion;
  {
    TModuleStopped Dwm(cxDWMApiModule);
    InitPlatformInfo(VER_PLATFORM_WIN32_NT, 5, 1, true);
    // The module is started by hand under a pretended version 5.1, so its start code takes the
    // path for old systems.
    cxDWMApiModule.Initialization();
    EXPECT_FALSE(IsDwmPresent());
    EXPECT_EQ(dwmapiDLL, nullptr);
    EXPECT_FALSE(IsCompositionEnabled());
    cxDWMApiModule.Finalization();
    // The real platform data must be back before Dwm is destroyed at the end of the block, or the
    // module would come back under the pretended version.
    InitPlatformInfo();
  }
  EXPECT_EQ(Win32MajorVersion, Major);
}

}  // namespace
