/*
 * Links the skin controller components with the engine that skins the windows. Changes flow
 * outwards: creating, loading, destroying or altering a controller ends in RefreshControllers,
 * which has the engine's window controllers recalculate. Questions flow back: CanSkinControl and
 * CanSkinForm in the list pass them through the controllers' events until one gives a usable
 * answer. The skin switch and the image set are global variables, so setting them through one
 * controller changes them for all.
 */
#include "dxSkinController.h"

#include "dxSkinWinEngine.h"

TdxSkinControllersList* dxSkinControllersList = nullptr;

void RefreshControllers(TWinControl* AControl) {
  if ((Application && Application->ComponentState().Contains(csDestroying)) || !SkinnedControlsControllers) return;
  if (AControl)
    SkinnedControlsControllers->Refresh(AControl);
  else
    SkinnedControlsControllers->TdxSkinWinControllerList::Refresh();
}

// ---------------------------------------------------------------------------
// Controller
void TdxSkinController::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Listed before the refresh, so that the new controller is already among those asked when the
  // windows are recalculated.
  if (dxSkinControllersList) dxSkinControllersList->Add(this);
  Refresh();
}

void TdxSkinController::Destroy() {
  // While still listed, so every window is recalculated without it.
  Refresh();
  // CanSkinControl and CanSkinForm pass over a controller in the csDestroying state, which is how
  // it loses its say while it is still listed.
  if (dxSkinControllersList) dxSkinControllersList->Remove(this);
  inherited::Destroy();
}

void TdxSkinController::Loaded() {
  inherited::Loaded();
  // Streamed properties and event handlers arrive after Create, so the refresh made there could
  // not take them into account.
  Refresh();
}

void TdxSkinController::MasterLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  inherited::MasterLookAndFeelChanged(Sender, AChangedValues);
  Refresh();
}

void TdxSkinController::MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) {
  inherited::MasterLookAndFeelDestroying(Sender);
  Refresh();
}

void TdxSkinController::DoPopupSystemMenu(TCustomForm* AForm, HMENU ASysMenu) {
  if (AForm && OnPopupSysMenu) OnPopupSysMenu(this, AForm, ASysMenu);
}

void TdxSkinController::DoSkinControl(TWinControl* AControl, bool& UseSkin) {
  if (OnSkinControl) OnSkinControl(this, AControl, UseSkin);
}

void TdxSkinController::DoSkinForm(TCustomForm* AForm, String& ASkinName, bool& UseSkin) {
  if (OnSkinForm) OnSkinForm(this, AForm, ASkinName, UseSkin);
}

void TdxSkinController::Refresh(TWinControl* AControl) { RefreshControllers(AControl); }

void TdxSkinController::FullRefresh() {
  if (TcxLookAndFeel* Root = RootLookAndFeel()) Root->Refresh();
  Refresh();
}

bool TdxSkinController::GetFormSkin(TCustomForm* AForm, String& ASkinName) {
  if (!SkinnedControlsControllers) return false;
  TdxSkinWinController* C = SkinnedControlsControllers->GetControllerByControl(AForm);
  TdxSkinLookAndFeelPainter* Painter = C ? C->LookAndFeelPainter() : nullptr;
  if (!Painter) return false;
  ASkinName = Painter->LookAndFeelName();
  return true;
}

TdxSkinImageSet TdxSkinController::UseImageSet() const { return dxSkinsUseImageSet; }

void TdxSkinController::SetUseImageSet(TdxSkinImageSet Value) {
  if (Value == dxSkinsUseImageSet) return;
  dxSkinsUseImageSet = Value;
  // With skins off the value is just stored; switching them on later runs FullRefresh through
  // SetUseSkins.
  if (cxUseSkins) FullRefresh();
}

bool TdxSkinController::UseSkins() const { return cxUseSkins; }

void TdxSkinController::SetUseSkins(bool Value) {
  if (Value == cxUseSkins) return;
  // Set before the refresh because GetDefaultUseSkins reads it while forms look for their painter.
  cxUseSkins = Value;
  FullRefresh();
}

void TdxSkinController::Published(TPropertyTable& P) {
  P.Property(u"UseImageSet", &TdxSkinController::UseImageSet, &TdxSkinController::SetUseImageSet)
      .SetDefault(imsDefault);
  P.Property(u"UseSkins", &TdxSkinController::UseSkins, &TdxSkinController::SetUseSkins).SetDefault(true);
  P.Property(u"OnPopupSysMenu", &TdxSkinController::OnPopupSysMenu, &TdxSkinController::OnPopupSysMenu);
  P.Property(u"OnSkinControl", &TdxSkinController::OnSkinControl, &TdxSkinController::OnSkinControl);
  P.Property(u"OnSkinForm", &TdxSkinController::OnSkinForm, &TdxSkinController::OnSkinForm);
}

// ---------------------------------------------------------------------------
// List
namespace {
bool IsBeingDestroyed(TdxSkinController* AController) {
  return AController->ComponentState().Contains(csDestroying);
}
}  // namespace

// The answer starts as True and is carried from one controller to the next. If the newest has no
// handler, it stays True and no older one is asked; if the newest sets False, the next older one
// receives False and may turn it back to True.
bool TdxSkinControllersList::CanSkinControl(TWinControl* AControl) {
  bool Result = AControl != nullptr;
  if (!Result) return false;
  for (Integer I = Count() - 1; I >= 0; --I) {
    TdxSkinController* C = Items(I);
    if (IsBeingDestroyed(C)) continue;
    C->DoSkinControl(AControl, Result);
    if (Result) break;
  }
  return Result;
}

TdxSkinLookAndFeelPainter* TdxSkinControllersList::CanSkinForm(TCustomForm* AForm) {
  if (!AForm) return nullptr;
  // The root's settings are the starting values. A handler that clears UseSkin, or names a skin
  // without a skin painter, does not end the search: the next older controller gets those values
  // and may change them. With no controller listed the result is nil, whereas CanSkinControl then
  // answers True.
  bool UseSkin = GetDefaultUseSkins();
  String SkinName = GetDefaultSkinName();
  for (Integer I = Count() - 1; I >= 0; --I) {
    TdxSkinController* C = Items(I);
    if (IsBeingDestroyed(C)) continue;
    C->DoSkinForm(AForm, SkinName, UseSkin);
    TdxSkinLookAndFeelPainter* Painter = nullptr;
    if (UseSkin && GetSkinPainter(SkinName, Painter)) return Painter;
  }
  return nullptr;
}

bool TdxSkinControllersList::GetSkinPainter(const String& AName, TdxSkinLookAndFeelPainter*& APainter) {
  TcxCustomLookAndFeelPainter* P = nullptr;
  // A painter registered under the name that is not a skin painter counts as a failure too.
  // APainter is written on success alone, and the type test is what makes the static_cast below
  // valid.
  if (!cxLookAndFeelPaintersManager || !cxLookAndFeelPaintersManager->GetPainter(AName, P) || !P ||
      !P->Is<TdxSkinLookAndFeelPainter>())
    return false;
  APainter = static_cast<TdxSkinLookAndFeelPainter*>(P);
  return true;
}

String TdxSkinControllersList::GetDefaultSkinName() {
  TcxLookAndFeel* Root = RootLookAndFeel();
  return Root ? Root->SkinName() : String();
}

bool TdxSkinControllersList::GetDefaultUseSkins() {
  TcxLookAndFeel* Root = RootLookAndFeel();
  // Native style overrides the skin switch. Without a root look and feel the global default for
  // native style decides.
  return cxUseSkins && !(Root ? Root->NativeStyle() : cxDefaultLookAndFeelNativeStyle);
}
