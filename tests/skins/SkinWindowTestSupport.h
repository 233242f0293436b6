// Shared by the window skinning tests: a form controller that masters a
// form's controls with the skin the skin controllers choose for the form,
// a scoped choice procedure that gives forms that master, and small helpers.
#pragma once

#include "GraphicsTestSupport.h"
#include "WinServicesTestSupport.h"
#include "dxSkinController.h"
#include "dxSkinStdControls.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace swtest {

// Stands in for the form controllers: the skin of the form as the skin
// controllers decide it.
class TMasterFormController : public TdxSkinWinController {
  NV_CLASS(TMasterFormController, TdxSkinWinController)
 public:
  TdxSkinLookAndFeelPainter* FindLookAndFeelPainter() override {
    auto* Form = dynamic_cast<TCustomForm*>(WinControl());
    return Form && dxSkinControllersList ? dxSkinControllersList->CanSkinForm(Form) : nullptr;
  }
};

inline TdxSkinWinControllerClass ChoiceWithMasters(HWND AHandle) {
  TWinControl* C = FindControl(AHandle);
  if (C && C->Is<TCustomForm>()) return ClassOf<TMasterFormController>();
  return dxSkinGetControllerClassForWindow(AHandle);
}

// Installs a choice procedure for the test's span.
struct TScopedChoice {
  TdxSkinGetControllerClassForWindowProc Saved = dxSkinGetControllerClassForWindowProc;
  explicit TScopedChoice(TdxSkinGetControllerClassForWindowProc AProc = &ChoiceWithMasters) {
    dxSkinGetControllerClassForWindowProc = AProc;
  }
  ~TScopedChoice() { dxSkinGetControllerClassForWindowProc = Saved; }
  TScopedChoice(const TScopedChoice&) = delete;
  TScopedChoice& operator=(const TScopedChoice&) = delete;
};

// A skin controller as the installer's form describes it.
inline TOwned<TComponent> BlackSkinController() {
  return TOwned<TComponent>(
      ReadComponentText(u"object SkinController: TdxSkinController\n  NativeStyle = False\n  SkinName = 'Black'\nend\n",
                        nullptr));
}

inline TdxSkinWinController* ControllerOf(TWinControl* AControl) {
  return SkinnedControlsControllers->GetControllerByHandle(AControl->Handle());
}

template <class T>
T* AddControl(TWinControl* AParent, Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight,
              const String& ACaption = String()) {
  T* C = New<T>(AParent);
  C->SetParent(AParent);
  C->SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!ACaption.empty()) C->SetCaption(ACaption);
  return C;
}

}  // namespace swtest
