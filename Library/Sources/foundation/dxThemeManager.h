// One open visual-style handle per themed object type, opened on first use
// and closed again when the theme or the system colours change; listeners
// hear of the change through TdxThemeChangedNotificator.
#pragma once

#include "dxUxTheme.h"

NV_ENUM(TdxThemedObjectType, totButton, totClock, totComboBox, totEdit, totExplorerBar, totHeader, totListBox,
        totListView, totMenu, totPage, totProgress, totRebar, totScrollBar, totSpin, totStartPanel, totStatus,
        totTab, totTaskBand, totTaskBar, totToolBar, totToolTip, totTrackBar, totTrayNotify, totTreeview, totWindow,
        totNavigation, totExplorerListView)
using TdxThemedObjectTypes = TSet<TdxThemedObjectType>;
inline constexpr Integer dxThemedObjectTypeCount = totExplorerListView + 1;

// The default class list of each type.
extern const wchar_t* const dxThemedObjectNameA[dxThemedObjectTypeCount];
extern const wchar_t* const StandardThemeFileNames[2];

// Visual styles are on, UxTheme is loaded and the type's theme opens.
bool AreVisualStylesAvailable(TdxThemedObjectType ANeededThemedObjectType);
// Visual styles are on and UxTheme is loaded; every member's theme opens.
bool AreVisualStylesAvailable(TdxThemedObjectTypes ANeededThemedObjectTypes = {});
// The cached handle of the type, 0 without visual styles. A class list other
// than the one the handle was opened with (ignoring case) reopens it.
HTHEME OpenTheme(TdxThemedObjectType AThemedObjectType, const wchar_t* APClassNameList = nullptr);
// S_FALSE without visual styles, 0 when the type has no handle, else
// CloseThemeData's answer; the type forgets its handle and class list.
HRESULT CloseTheme(TdxThemedObjectType AThemedObjectType);
// Closes every handle; the class lists are kept for the next OpenTheme.
void CloseAllThemes();

class TdxThemeChangedEventReceiver;

// Hears of every theme and system-colour change while it exists.
class TdxThemeChangedNotificator : public TObject {
  NV_CLASS(TdxThemeChangedNotificator, TObject)
 public:
  void Create();
  void Destroy() override;
  TEvent<void()> OnThemeChanged;

 protected:
  virtual void DoThemeChanged();

 private:
  friend class TdxThemeChangedEventReceiver;
};

// The hidden window that receives the broadcasts; nil without UxTheme.
HWND dxThemeChangedWindowHandle();

extern const TdxModule dxThemeManagerModule;
