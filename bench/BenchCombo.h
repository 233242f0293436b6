// For the benches that time the library's combo box: one on a shown form,
// its list made by a drop-down and closed again (left open when asked).
#pragma once

#include <cstdio>

#include "Forms.h"
#include "cxComboBox.h"

// The benches' form, shown.
inline void ShowBenchForm(TForm* F) {
  F->SetBounds(10, 10, 400, 300);
  F->Show();
}

inline String ItemOf(int I) { return u"item " + IntToStr(I); }

// A list window's (or combo's) count against the items it should hold.
inline void CheckHeld(const char* What, LRESULT Held, int Want) {
  if (Held != Want) std::printf("  WRONG: %s holds %d items, not %d\n", What, int(Held), Want);
}

// Items of a sorted list in the order the combo sorts them (case ignored).
inline void CheckSorted(TStrings* Items) {
  for (Integer I = 1; I < Items->Count(); ++I)
    if (CompareText(Items->Strings(I - 1), Items->Strings(I)) > 0) {
      std::printf("  WRONG: the sorted items are out of order at %d\n", int(I));
      return;
    }
}

inline TcxComboBox* ComboWithItsList(TForm* F, bool Open = false) {
  ShowBenchForm(F);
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
