/*
 * Keeps a table of open theme handles, one slot per themed object type, and drops them when
 * Windows reports a theme or colour change. OpenTheme fills a slot on demand; a hidden window
 * closes all the slots on a broadcast, reads the theme state again and then calls the registered
 * notificators, which can reopen what they need. The handle table, the active flag and the
 * notificator list are plain globals without a lock. The start-up procedure must run before
 * handles can open or notificators register, and the shutdown procedure takes the window away
 * before the list.
 */
#include "dxThemeManager.h"

#include "Controls.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

// Indexed by TdxThemedObjectType, so the order must follow the enumeration; a name out of place
// would open another type's theme.
const wchar_t* const dxThemedObjectNameA[dxThemedObjectTypeCount] = {
    L"Button",   L"Clock",   L"ComboBox",   L"Edit",     L"ExplorerBar", L"Header",      L"ListBox",
    L"ListView", L"Menu",    L"Page",       L"Progress", L"Rebar",       L"ScrollBar",   L"Spin",
    L"StartPanel", L"Status", L"Tab",       L"TaskBand", L"TaskBar",     L"ToolBar",     L"ToolTip",
    L"TrackBar", L"TrayNotify", L"TreeView", L"Window",  L"Navigation",  L"Explorer::ListView"};

const wchar_t* const StandardThemeFileNames[2] = {L"LUNA.MSSTYLES", L"ROYALE.MSSTYLES"};

// The hidden window that hears the theme and system-colour broadcasts.
class TdxThemeChangedEventReceiver : public TObject {
  NV_CLASS(TdxThemeChangedEventReceiver, TObject)
 public:
  void Create();
  void Destroy() override;
  HWND WindowHandle() const { return FWindowHandle; }

 private:
  void WndProc(TMessage& Message);
  void NotifyThemeChanged();
  HWND FWindowHandle = nullptr;
};

namespace {
// A slot with a class list but no handle was closed by CloseAllThemes and will reopen with that
// list. CloseTheme and a failed open clear both.
struct TThemeData {
  HTHEME Handle = nullptr;
  std::wstring ClassList;
};
TThemeData FThemeDataA[dxThemedObjectTypeCount];

// The last answer of IsThemeActive, read at start-up and after each broadcast, so paint code need
// not ask the system.
bool FIsGlobalThemeActive = false;
TdxThemeChangedEventReceiver* FThemeChangedEventReceiver = nullptr;
std::vector<TdxThemeChangedNotificator*>* FThemeChangedNotificatorList = nullptr;

// Equal ignoring case, without copying either side: themes are looked up on
// every paint.
bool SameClassList(std::wstring_view A, std::wstring_view B) {
  // The form with both end iterators also compares the lengths: "Edit" and "EditBox" differ, and
  // neither side is read past its end.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](wchar_t X, wchar_t Y) { return std::towupper(X) == std::towupper(Y); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Theme handles
bool AreVisualStylesAvailable(TdxThemedObjectTypes ANeededThemedObjectTypes) {
  // OpenTheme calls this with the empty set, for which the loop below opens nothing; that keeps
  // the two functions from calling each other endlessly.
  if (!FIsGlobalThemeActive || !IsThemeLibraryLoaded()) return false;
  for (Integer T = 0; T < dxThemedObjectTypeCount; ++T)
    if (ANeededThemedObjectTypes.Contains(TdxThemedObjectType(T)) && !OpenTheme(TdxThemedObjectType(T)))
      return false;
  return true;
}

bool AreVisualStylesAvailable(TdxThemedObjectType ANeededThemedObjectType) {
  return FIsGlobalThemeActive && IsThemeLibraryLoaded() && OpenTheme(ANeededThemedObjectType);
}

HTHEME OpenTheme(TdxThemedObjectType AThemedObjectType, const wchar_t* APClassNameList) {
  if (!AreVisualStylesAvailable()) return nullptr;
  TThemeData& Data = FThemeDataA[AThemedObjectType];
  if (Data.Handle) {
    // A call without a class list accepts whatever list the slot was opened with, not just the
    // default one.
    if (!APClassNameList || SameClassList(APClassNameList, Data.ClassList)) return Data.Handle;
    CloseTheme(AThemedObjectType);
  }
  std::wstring ClassList;
  // The caller's list wins, then the one kept from before a theme change, then the default. If
  // totListView was opened with "Explorer::ListView", a plain OpenTheme after a theme change opens
  // that again, not "ListView".
  if (APClassNameList)
    ClassList = APClassNameList;
  else if (!Data.ClassList.empty())
    ClassList = Data.ClassList;
  else
    ClassList = dxThemedObjectNameA[AThemedObjectType];
  Data.Handle = OpenThemeData(nullptr, ClassList.c_str());
  // A failed open is not remembered: the next call tries again, and without a list of its own it
  // starts from the default name.
  if (Data.Handle)
    Data.ClassList = ClassList;
  else
    Data.ClassList.clear();
  return Data.Handle;
}

HRESULT CloseTheme(TdxThemedObjectType AThemedObjectType) {
  if (!AreVisualStylesAvailable()) return S_FALSE;
  TThemeData& Data = FThemeDataA[AThemedObjectType];
  if (!Data.Handle) return S_OK;
  HRESULT Result = CloseThemeData(Data.Handle);
  Data.Handle = nullptr;
  Data.ClassList.clear();
  return Result;
}

// Does not ask whether visual styles are on, unlike CloseTheme: at shutdown the active flag is
// already off when the handles still have to be closed.
void CloseAllThemes() {
  for (TThemeData& Data : FThemeDataA)
    if (Data.Handle) {
      CloseThemeData(Data.Handle);
      Data.Handle = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Notificators
void TdxThemeChangedNotificator::Create() {
  inherited::Create();
  if (IsThemeLibraryLoaded() && FThemeChangedNotificatorList) FThemeChangedNotificatorList->push_back(this);
}

void TdxThemeChangedNotificator::Destroy() {
  if (IsThemeLibraryLoaded() && FThemeChangedNotificatorList) {
    auto& L = *FThemeChangedNotificatorList;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
  }
  inherited::Destroy();
}

void TdxThemeChangedNotificator::DoThemeChanged() {
  if (OnThemeChanged) OnThemeChanged();
}

void TdxThemeChangedEventReceiver::Create() {
  inherited::Create();
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TdxThemeChangedEventReceiver::WndProc));
}

void TdxThemeChangedEventReceiver::Destroy() {
  // Turned off first, so OpenTheme answers nil from here on, also for code that runs while the
  // window goes away.
  FIsGlobalThemeActive = false;
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = nullptr;
  inherited::Destroy();
}

void TdxThemeChangedEventReceiver::WndProc(TMessage& Message) {
  auto Default = [&] { Message.Result = DefWindowProcW(FWindowHandle, Message.Msg, Message.WParam, Message.LParam); };
  if (Message.Msg != WM_THEMECHANGED && Message.Msg != WM_SYSCOLORCHANGE) return Default();
  try {
    // The order matters: old handles go first, then the active flag is refreshed, and only then do
    // listeners run, so a listener that calls OpenTheme gets a handle of the new theme.
    CloseAllThemes();
    Default();
    FIsGlobalThemeActive = IsThemeActive();
    NotifyThemeChanged();
  } catch (...) {
    HandleCallbackException(this);
  }
  Message.Result = 0;
}

void TdxThemeChangedEventReceiver::NotifyThemeChanged() {
  // Over a copy: a listener may free itself or another; one already freed
  // is skipped.
  std::vector<TdxThemeChangedNotificator*> Snapshot = *FThemeChangedNotificatorList;
  for (TdxThemeChangedNotificator* N : Snapshot) {
    // A listener may even shut the module down, which deletes the list, so the pointer is tested
    // and the list searched afresh before each call. Listeners added during the round wait for the
    // next change.
    if (!FThemeChangedNotificatorList) return;
    const auto& L = *FThemeChangedNotificatorList;
    if (std::find(L.begin(), L.end(), N) != L.end()) N->DoThemeChanged();
  }
}

HWND dxThemeChangedWindowHandle() {
  return FThemeChangedEventReceiver ? FThemeChangedEventReceiver->WindowHandle() : nullptr;
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void RegisterThemeManagerAssistants() {
  if (!IsThemeLibraryLoaded()) return;
  // The window hears only of changes, so the state at start-up has to be read here.
  FIsGlobalThemeActive = IsThemeActive();
  FThemeChangedEventReceiver = New<TdxThemeChangedEventReceiver>();
  FThemeChangedNotificatorList = new std::vector<TdxThemeChangedNotificator*>();
}

void UnregisterThemeManagerAssistants() {
  if (!IsThemeLibraryLoaded()) return;
  // The window goes before the list, because a broadcast arriving later would make
  // NotifyThemeChanged copy a deleted list.
  FreeAndNil(FThemeChangedEventReceiver);
  CloseAllThemes();
  delete FThemeChangedNotificatorList;
  FThemeChangedNotificatorList = nullptr;
}

void dxThemeManagerInitialization() { dxUnitsLoader()->AddUnit(&RegisterThemeManagerAssistants, &UnregisterThemeManagerAssistants); }

void dxThemeManagerFinalization() { dxUnitsLoader()->RemoveUnit(&UnregisterThemeManagerAssistants); }
}  // namespace

const TdxModule dxThemeManagerModule = {u"dxThemeManager", &dxThemeManagerInitialization, &dxThemeManagerFinalization};
