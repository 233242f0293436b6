// For the benches that time the library's combo box: one on a shown form,
// its list made by a drop-down and closed again (left open when asked).
#pragma once

#include "Forms.h"
#include "cxComboBox.h"

inline TcxComboBox* ComboWithItsList(TForm* F, bool Open = false) {
  F->SetBounds(10, 10, 400, 300);
  F->Show();
  auto* C = New<TcxComboBox>(F);
  C->SetParent(F);
  C->SetBounds(20, 20, 150, 21);
  C->Properties()->Items()->Add(u"first");
  C->SetDroppedDown(true);
  Application->ProcessMessages();
  if (!Open) C->SetDroppedDown(false);
  Application->ProcessMessages();
  return C;
}
