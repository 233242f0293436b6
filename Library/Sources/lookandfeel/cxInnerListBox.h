// The framework's list box made fit to live inside a container: input goes
// to the container, painted scroll bars lie over the system ones, and typing
// searches the items.
#pragma once

#include "cxContainer.h"

#include "StdCtrls.h"

inline constexpr Cardinal cxDefaultAutoCompleteDelay = 500;

class TcxCustomInnerListBox : public TListBox, public IcxContainerInnerControl {
  NV_CLASS(TcxCustomInnerListBox, TListBox)
  NV_MESSAGES(TcxCustomInnerListBox)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual void DoAutoComplete(Char& Key);
  virtual void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  // Painting by an OnDrawItem handler turns the focus rectangle off: the result is true only while
  // no handler is assigned.
  virtual bool NeedDrawFocusRect() { return !OnDrawItem; }
  virtual void SetExternalScrollBarsParameters();

  // Any corner of the item lies inside the list box.
  bool ItemVisible(Integer Index);
  // The corner cell between the two painted bars, relative to the list box's
  // window rectangle; empty unless both bars show.
  TRect GetSizeGripRect();

  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return FContainer; }
  TcxContainer* Container() const { return FContainer; }
  // Stores the pointer and does nothing else: no notification is sent and a previous container is
  // not released.
  void SetContainer(TcxContainer* V) { FContainer = V; }
  TcxCanvas* cxCanvas() const { return FCanvas; }
  TcxScrollBar* HScrollBar() const { return FHScrollBar; }
  TcxScrollBar* VScrollBar() const { return FVScrollBar; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  // Copies the settings of V into the list box's own object through Assign, so V stays with the
  // caller and the FLookAndFeel pointer does not change. FLookAndFeel starts null and must exist
  // before this is called.
  void SetLookAndFeel(TcxLookAndFeel* V) { FLookAndFeel->Assign(V); }
  // Returns a reference to the live field, so a caller that needs the text after further typing
  // has to take a copy.
  const String& AutoCompleteFilter() const { return FAutoCompleteFilter; }

  void Click() override;
  void DblClick() override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void DestroyWindowHandle() override;
  void DefaultHandler(TMessage& Message) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  TPopupMenu* GetPopupMenu() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // An empty hook: an override has no inherited work to preserve.
  virtual void MouseEnter(TControl*) {}
  virtual void MouseLeave(TControl* AControl);

  void WMGetDlgCode(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMPrint(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMSetRedraw(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CNDrawItem(TWMDrawItem& Message);

  // Both colours start as clNone, which stands for the absence of a colour, so they cannot be
  // mistaken for a brush or font colour that was really recorded.
  TColor FPrevBrushColor = clNone;
  TColor FPrevFontColor = clNone;
  // Starts null, and SetContainer accepts null as well, so code that forwards input through it has
  // to allow for a list box without a container.
  TcxContainer* FContainer = nullptr;

 private:
  void HScrollHandler(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void VScrollHandler(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void PlaceScrollBar(TcxScrollBar* ABar, LONG AObjectId, Integer ABar2);
  // The VCL sets csDestroying at the start of destruction, while window messages can still arrive.
  // Handlers can test this before they touch the canvas, the scroll bars or the look-and-feel.
  bool IsDestroyingLB() const { return ComponentState().Contains(csDestroying); }
  bool AreScrollBarsVisible() const;
  void DrawSizeGrip();

  String FAutoCompleteFilter;
  TcxCanvas* FCanvas = nullptr;
  TcxScrollBar* FHScrollBar = nullptr;
  bool FIsRedrawLocked = false;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  Cardinal FPrevKeyPressTime = 0;
  bool FScrollBarsCalculating = false;
  Integer FScrollBarsLockCount = 0;
  TcxScrollBar* FVScrollBar = nullptr;
};
