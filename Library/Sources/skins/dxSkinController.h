// The component that skins the whole process: it writes the root look and
// feel (kind, native style, skin name, touch mode), switches skins and their
// image set for every window, and lets the application decide per control
// and per form whether it is skinned. Every controller stands in
// dxSkinControllersList from the end of its construction to the start of its
// destruction; each of those moments, loading and a root change repaint
// every skinned window.
#pragma once

#include "cxLookAndFeels.h"
#include "dxSkinsCore.h"
#include "dxSkinsLookAndFeelPainter.h"

#include "Forms.h"

using TdxSkinName = String;
using TdxSkinPopupSysMenuEvent = TEvent<void(TObject* Sender, TCustomForm* AForm, HMENU ASysMenu)>;
using TdxSkinControlEvent = TEvent<void(TObject* Sender, TWinControl* AControl, bool& UseSkin)>;
using TdxSkinFormEvent = TEvent<void(TObject* Sender, TCustomForm* AForm, String& ASkinName, bool& UseSkin)>;

class TdxSkinController : public TcxLookAndFeelController {
  NV_CLASS(TdxSkinController, TcxLookAndFeelController)
 public:
  void Loaded() override;
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void MasterLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) override;
  virtual void DoPopupSystemMenu(TCustomForm* AForm, HMENU ASysMenu);
  virtual void DoSkinControl(TWinControl* AControl, bool& UseSkin);
  virtual void DoSkinForm(TCustomForm* AForm, String& ASkinName, bool& UseSkin);

  // Recalculates and repaints the skinned windows: AControl's and its
  // dependants', or all of them for nil.
  void Refresh(TWinControl* AControl = nullptr);
  // The root re-resolves its painters first.
  void FullRefresh();
  // The skin painting AForm's frame; False (ASkinName kept) when none does.
  bool GetFormSkin(TCustomForm* AForm, String& ASkinName);

  // Process-wide, shared by every controller.
  TdxSkinImageSet UseImageSet() const;
  void SetUseImageSet(TdxSkinImageSet Value);
  bool UseSkins() const;
  void SetUseSkins(bool Value);

  TdxSkinPopupSysMenuEvent OnPopupSysMenu;
  TdxSkinControlEvent OnSkinControl;
  TdxSkinFormEvent OnSkinForm;

  static void Published(TPropertyTable& P);
};

// The controllers in creation order; owns none of them.
class TdxSkinControllersList : public TList {
  NV_CLASS(TdxSkinControllersList, TList)
 public:
  // Newest controller first, skipping those being destroyed; each may turn
  // the answer, and the walk ends at the first True. True without any
  // controller; False for nil.
  bool CanSkinControl(TWinControl* AControl);
  // The painter for AForm's frame, or nil: newest controller first, each
  // handler seeing the name and flag the previous one left.
  TdxSkinLookAndFeelPainter* CanSkinForm(TCustomForm* AForm);
  // True when a skin painter is registered under AName.
  static bool GetSkinPainter(const String& AName, TdxSkinLookAndFeelPainter*& APainter);
  static String GetDefaultSkinName();
  static bool GetDefaultUseSkins();
  TdxSkinController* Items(Integer AIndex) const { return static_cast<TdxSkinController*>(TList::Items(AIndex)); }
};

// Made and freed by the window skinning module; nil outside it.
extern TdxSkinControllersList* dxSkinControllersList;

// Refreshes AControl's skinning controller and its dependants, or every
// skinning controller for nil; nothing while the application is being
// destroyed or the engine is not running.
void RefreshControllers(TWinControl* AControl);
