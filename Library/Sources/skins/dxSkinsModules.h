// The built-in skins and the user skin. Each skin has a module of its own
// whose start registers one skin painter with the painters manager when GDI+
// is usable, and whose stop unregisters it while the manager still exists.
// Registering reads no skin data: a painter loads its skin on first use.
// dxSkinsModules lists the modules in the program's order, the user skin
// last, then the window skinning engine; a program starts them after the
// look-and-feel modules.
#pragma once

#include "dxCore.h"
#include "dxSkinsLookAndFeelPainter.h"

#include <functional>

std::span<const TdxModule* const> dxSkinsModules();

// The user skin: registered as "UserSkin" from the resource
// "DefaultUserSkinData"; a change to its skin repaints every control.
class TdxSkinUserLookAndFeelPainterInfo : public TdxSkinLookAndFeelPainterInfo {
  NV_CLASS(TdxSkinUserLookAndFeelPainterInfo, TdxSkinLookAndFeelPainterInfo)
 public:
  void SkinChanged(TdxSkin* ASkin) override;
};

class TdxSkinsUserSkinPainter : public TdxSkinLookAndFeelPainter {
  NV_CLASS(TdxSkinsUserSkinPainter, TdxSkinLookAndFeelPainter)
 public:
  String LookAndFeelName() override { return u"UserSkin"; }
  bool IsInternalPainter() override { return true; }
  TdxSkinLookAndFeelPainterInfoClass GetSkinInfoClass() override;
};

// Test seam: whether GDI+ is usable (CheckGdiPlus(False) when nil).
extern std::function<bool()> dxSkinsCheckGdiPlus;
