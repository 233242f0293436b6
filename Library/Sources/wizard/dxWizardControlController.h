// The wizard control's input: hit test, focus, hot and pressed cells, keys
// and clicks.
#pragma once

#include "dxWizardControlViewInfo.h"


// Holds the answer for the last point tested: the cell hit, the cursor and the point. It stays as
// it was until Calculate runs again, so the HitAt tests describe that point and not the present
// mouse position.
class TdxWizardControlHitTest : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlHitTest, TdxWizardControlCustomObject)
 public:
  void Calculate(const TPoint& APoint);
  TCursor Cursor() const { return FCursor; }
  // Lets a cell choose the cursor during the hit test; the controller applies it to the control
  // once Calculate returns.
  void SetCursor(TCursor Value) { FCursor = Value; }
  TdxWizardControlCellViewInfo* HitObject() const { return FHitObject; }
  // The controller uses this to drop a hit cell that is being removed.
  void SetHitObject(TdxWizardControlCellViewInfo* Value) { FHitObject = Value; }
  const TPoint& HitPoint() const { return FHitPoint; }
  bool HitAtButton() const;
  bool HitAtCommandArea() const;
  bool HitAtHeader() const;
  bool HitAtInfoPanel() const;
  bool HitAtTitle() const;
  bool HitAtWatermark() const;
  TdxWizardControlCustomButton* HitObjectAsButton() const;

 private:
  TCursor FCursor = crDefault;
  TdxWizardControlCellViewInfo* FHitObject = nullptr;
  TPoint FHitPoint;
};

// Hot, pressed and focused are independent of each other: one cell can be all three at once, and
// each may be null.
class TdxWizardControlController : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlController, TdxWizardControlCustomObject)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  virtual void CalculateHitTest(Integer X, Integer Y);
  virtual void CellRemoving(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessAccel(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessClick(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessInfoPanelClick(TdxWizardControlInfoPanel* AInfoPanel);
  virtual void RefreshState();
  virtual void FocusKill();
  virtual void FocusSet();
  // True means the key was used up; it is false when the focus ran off the end of the tab order.
  virtual bool ProcessChildKey(Word AKey, TShiftState AShift);
  virtual bool ProcessDialogChar(Word ACharCode);
  virtual void KeyDown(Word AKey, TShiftState AShift);
  virtual void KeyUp(Word AKey, TShiftState AShift);
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, Integer X, Integer Y);
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState AShift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, Integer X, Integer Y);
  void ValidateFocusedCell();
  // Pass null to search from the start; the result is null when no focusable cell lies in that
  // direction.
  TdxWizardControlCellViewInfo* FindNextFocusableCell(TdxWizardControlCellViewInfo* ACell, bool AGoForward);

  TdxWizardControlHitTest* HitTest() const { return FHitTest; }
  TdxWizardControlCellViewInfo* FocusedCell() const { return FFocusedCell; }
  void SetFocusedCell(TdxWizardControlCellViewInfo* Value);
  TdxWizardControlCellViewInfo* HotCell() const { return FHotCell; }
  void SetHotCell(TdxWizardControlCellViewInfo* Value);
  TdxWizardControlCellViewInfo* PressedCell() const { return FPressedCell; }
  void SetPressedCell(TdxWizardControlCellViewInfo* Value);

 private:
  void ClickAndForget(TdxWizardControlCellViewInfo* ACell);
  void MoveFocus(bool AGoForward);
  TdxWizardControlCellViewInfo* FFocusedCell = nullptr;
  // The one object here that the controller creates and frees; the cell pointers around it are
  // borrowed.
  TdxWizardControlHitTest* FHitTest = nullptr;
  TdxWizardControlCellViewInfo* FHotCell = nullptr;
  TdxWizardControlCellViewInfo* FPressedCell = nullptr;
  // Written by FocusKill and read by FocusSet, so the focus returns to the same cell when the
  // control gets it back.
  TdxWizardControlCellViewInfo* FPrevFocusedCell = nullptr;
};
