/*
 * Turns mouse, keyboard and focus events into three tracked cells (hot, pressed and focused) and
 * into clicks on buttons or the info panel. The handlers that get coordinates rerun the hit test
 * first and then work from its hit object. The setters of the tracked cells do nothing when the
 * cell is unchanged; otherwise they store it and refresh the view's states. A click needs press
 * and release on the same cell, by mouse or by the space bar. The cells are not owned here, so
 * CellRemoving has to be called before one is deleted.
 */
#include "dxWizardControlController.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>

// The old result is cleared before the view is asked, so a point that hits nothing, or a control
// without view info, ends with a null object and the default cursor.
void TdxWizardControlHitTest::Calculate(const TPoint& APoint) {
  FCursor = crDefault;
  FHitObject = nullptr;
  FHitPoint = APoint;
  if (TdxWizardControlViewInfo* V = WizardControl()->ViewInfo()) V->CalculateHitTest(this);
}

// The cast of a null hit object gives null, so these tests answer false when nothing was hit. They
// also accept derived cell classes.
bool TdxWizardControlHitTest::HitAtButton() const {
  return dynamic_cast<TdxWizardControlButtonViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtCommandArea() const {
  return dynamic_cast<TdxWizardControlCustomCommandAreaViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtHeader() const {
  return dynamic_cast<TdxWizardControlCustomHeaderViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtInfoPanel() const {
  return dynamic_cast<TdxWizardControlInfoPanelViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtTitle() const {
  return dynamic_cast<TdxWizardControlCustomTitleViewInfo*>(FHitObject) != nullptr;
}
bool TdxWizardControlHitTest::HitAtWatermark() const {
  return dynamic_cast<TdxWizardControlWatermarkViewInfo*>(FHitObject) != nullptr;
}
TdxWizardControlCustomButton* TdxWizardControlHitTest::HitObjectAsButton() const {
  auto* C = dynamic_cast<TdxWizardControlButtonViewInfo*>(FHitObject);
  return C ? C->Button() : nullptr;
}

void TdxWizardControlController::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FHitTest = New<TdxWizardControlHitTest>(AWizardControl);
}

void TdxWizardControlController::Destroy() {
  // This also leaves the pointer null, which CellRemoving tests, so a cell may still be removed
  // after this point.
  FreeAndNil(FHitTest);
  inherited::Destroy();
}

void TdxWizardControlController::CalculateHitTest(Integer X, Integer Y) {
  FHitTest->Calculate(TPoint{X, Y});
  WizardControl()->SetCursor(FHitTest->Cursor());
}

// The fields are cleared directly. The setters would refresh the view, and SetFocusedCell would
// also invalidate the old cell, while that cell is on its way out.
void TdxWizardControlController::CellRemoving(TdxWizardControlCellViewInfo* ACell) {
  if (FHotCell == ACell) FHotCell = nullptr;
  if (FPressedCell == ACell) FPressedCell = nullptr;
  if (FPrevFocusedCell == ACell) FPrevFocusedCell = nullptr;
  if (FFocusedCell == ACell) FFocusedCell = nullptr;
  if (FHitTest && FHitTest->HitObject() == ACell) FHitTest->SetHitObject(nullptr);
}

// SetFocusedCell refuses a cell that cannot take focus, but the click still follows.
void TdxWizardControlController::ProcessAccel(TdxWizardControlCellViewInfo* ACell) {
  SetFocusedCell(ACell);
  ProcessClick(ACell);
}

// Cells of other kinds, and null, match neither cast and are ignored; ClickAndForget relies on
// this for null.
void TdxWizardControlController::ProcessClick(TdxWizardControlCellViewInfo* ACell) {
  if (auto* AButton = dynamic_cast<TdxWizardControlButtonViewInfo*>(ACell))
    AButton->Button()->Click();
  else if (auto* APanel = dynamic_cast<TdxWizardControlInfoPanelViewInfo*>(ACell))
    ProcessInfoPanelClick(APanel->InfoPanel());
}

void TdxWizardControlController::ProcessInfoPanelClick(TdxWizardControlInfoPanel* AInfoPanel) {
  TdxCustomWizardControl* W = WizardControl();
  // The link is copied before the click event runs, so a handler that changes the panel does not
  // change what is opened. A true result from DoInfoPanelClick means the click was dealt with and
  // the link stays closed.
  const String AHyperlink = AInfoPanel->Hyperlink();
  if (!W->DoInfoPanelClick() && !AHyperlink.empty())
    dxWizardControlShellExecute(W->HandleAllocated() ? W->Handle() : nullptr, u"open", AHyperlink);
}

void TdxWizardControlController::RefreshState() {
  if (WizardControl()->IsDestroying()) return;
  if (TdxWizardControlViewInfo* V = WizardControl()->ViewInfo()) V->RefreshState();
}

void TdxWizardControlController::FocusKill() {
  FPrevFocusedCell = FFocusedCell;
  SetFocusedCell(nullptr);
}

void TdxWizardControlController::FocusSet() {
  // A remembered cell that can no longer take focus is refused by SetFocusedCell. The focus is
  // then still null, and the next line picks the first focusable cell in tab order.
  if (!FFocusedCell) SetFocusedCell(FPrevFocusedCell);
  if (!FFocusedCell) SetFocusedCell(FindNextFocusableCell(nullptr, true));
}

TdxWizardControlCellViewInfo* TdxWizardControlController::FindNextFocusableCell(TdxWizardControlCellViewInfo* ACell,
                                                                                bool AGoForward) {
  TdxWizardControlViewInfo* V = WizardControl()->ViewInfo();
  if (!V) return nullptr;
  std::vector<TdxWizardControlCellViewInfo*> AList;
  V->GetTabOrderList(AList);
  auto It = std::find(AList.begin(), AList.end(), ACell);
  // Null or an unlisted cell starts at -1, so a forward search begins at 0, while a backward one
  // begins at -2 and finds nothing. There is no wrap: in a list of 4, going forward from index 1
  // tries 2 and 3, then returns null.
  Integer I = ACell && It != AList.end() ? Integer(It - AList.begin()) : -1;
  for (I += AGoForward ? 1 : -1; I >= 0 && I < Integer(AList.size()); I += AGoForward ? 1 : -1)
    if (AList[size_t(I)]->CanFocus()) return AList[size_t(I)];
  return nullptr;
}

// Past either end the search gives null, which clears the focus. ProcessChildKey then returns
// false.
void TdxWizardControlController::MoveFocus(bool AGoForward) {
  SetFocusedCell(FindNextFocusableCell(FFocusedCell, AGoForward));
}

bool TdxWizardControlController::ProcessChildKey(Word AKey, TShiftState AShift) {
  TdxWizardControlButtons* B = WizardControl()->Buttons();
  // Alt with an arrow clicks Back or Next, yet the key is still reported as not handled. Ctrl is
  // excluded because AltGr arrives as Ctrl+Alt.
  if (AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl)) {
    if (AKey == VK_LEFT) B->Back()->Click();
    if (AKey == VK_RIGHT) B->Next()->Click();
    return false;
  }
  if (AShift.Contains(ssCtrl)) return false;
  switch (AKey) {
    // GetKeyState is negative while the key is down, so a value of 0 or more means Shift is up and
    // Tab goes forward.
    case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) >= 0); break;
    case VK_LEFT:
    case VK_UP: MoveFocus(false); break;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(true); break;
    default: return false;
  }
  return FFocusedCell != nullptr;
}

bool TdxWizardControlController::ProcessDialogChar(Word ACharCode) {
  TdxWizardControlViewInfo* V = WizardControl()->ViewInfo();
  return V && V->ProcessDialogChar(ACharCode);
}

// The pressed look ends before the click: the click may run for long (the
// handler's work) or rebuild the cells, so the cell is not touched after it.
void TdxWizardControlController::ClickAndForget(TdxWizardControlCellViewInfo* ACell) {
  SetPressedCell(nullptr);
  if (ACell) {
    // Invalidate only marks the area; Update paints it at once, so the released look is on screen
    // before the handler starts.
    ACell->Invalidate();
    if (WizardControl()->HandleAllocated()) WizardControl()->Update();
  }
  ProcessClick(ACell);
}

void TdxWizardControlController::KeyDown(Word AKey, TShiftState AShift) {
  // Key repeat is harmless, as SetPressedCell ignores a cell that is already pressed.
  if (AKey == VK_SPACE && !AShift.Contains(ssShift) && !AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl))
    SetPressedCell(FFocusedCell);
}

void TdxWizardControlController::KeyUp(Word AKey, TShiftState) {
  if (AKey != VK_SPACE) return;
  // If the focus moved while the space bar was held, the press is dropped without a click.
  if (FPressedCell && FPressedCell == FFocusedCell)
    ClickAndForget(FPressedCell);
  else
    SetPressedCell(nullptr);
}

void TdxWizardControlController::MouseDown(TMouseButton, TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  SetPressedCell(FHitTest->HitObject());
  if (FHitTest->HitObject() && FHitTest->HitObject()->CanFocus()) SetFocusedCell(FHitTest->HitObject());
}

// The pressed cell is kept, so coming back to it before the release still clicks.
void TdxWizardControlController::MouseLeave() { SetHotCell(nullptr); }

void TdxWizardControlController::MouseMove(TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  SetHotCell(FHitTest->HitObject());
}

void TdxWizardControlController::MouseUp(TMouseButton, TShiftState, Integer X, Integer Y) {
  CalculateHitTest(X, Y);
  if (FHitTest->HitObject() && FHitTest->HitObject() == FPressedCell)
    ClickAndForget(FPressedCell);
  else
    SetPressedCell(nullptr);
}

// The search starts from the cell that lost its ability to take focus, so the focus moves to a
// later cell in tab order; if there is none, it is cleared.
void TdxWizardControlController::ValidateFocusedCell() {
  if (FFocusedCell && !FFocusedCell->CanFocus()) SetFocusedCell(FindNextFocusableCell(FFocusedCell, true));
}

void TdxWizardControlController::SetFocusedCell(TdxWizardControlCellViewInfo* Value) {
  // Null is accepted and clears the focus. An unfocusable cell is refused and the old focus stays.
  if (Value == FFocusedCell || (Value && !Value->CanFocus())) return;
  TdxWizardControlCellViewInfo* AOld = FFocusedCell;
  FFocusedCell = Value;
  // The field is already changed here, so cells that ask the controller during the refresh see the
  // new focus.
  RefreshState();
  if (AOld) AOld->Invalidate();
  if (Value) Value->Invalidate();
}

void TdxWizardControlController::SetHotCell(TdxWizardControlCellViewInfo* Value) {
  if (Value == FHotCell) return;
  FHotCell = Value;
  RefreshState();
}

void TdxWizardControlController::SetPressedCell(TdxWizardControlCellViewInfo* Value) {
  if (Value == FPressedCell) return;
  FPressedCell = Value;
  RefreshState();
}
