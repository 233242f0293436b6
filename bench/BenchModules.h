// For the Windows benches that time controls: the framework and the UI
// library's modules up to the controls, skins among them, started in the
// order a program starts them. The process ends without stopping them.
#pragma once

#include "Forms.h"
#include "dxControlsModules.h"
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"

inline void StartControlModules() {
  StartFramework();
  dxStartModules(dxFoundationModules());
  dxStartModules(dxLookAndFeelModules());
  dxStartModules(dxSkinsModules());
  dxStartModules(dxEditorsModules());
  dxStartModules(dxEditControlModules());
  dxStartModules(dxControlsModules());
}
