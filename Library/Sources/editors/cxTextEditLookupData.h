// The lookup data behind incremental search, and the owner-drawn list box
// the drop-downs build on. GUI thread only.
#pragma once

#include "cxInnerListBox.h"
#include "cxTextEditProperties.h"

// What the lookup items did since the lookup took them last: nothing, one
// item inserted, deleted or replaced (their last change), or anything else.
NV_ENUM(TcxLookupItemsStep, lisNone, lisOneItem, lisWhole)

class IcxTextEditLookupData : public virtual IInterface {
 public:
  virtual bool CanResizeVisualArea(TSize& NewSize, Integer AMaxHeight = 0, Integer AMaxWidth = 0) = 0;
  virtual void CloseUp() = 0;
  virtual void Deinitialize() = 0;
  virtual void DropDown() = 0;
  virtual void DroppedDown(const String& AFindStr) = 0;
  virtual bool Find(const String& AText) = 0;
  virtual TWinControl* GetActiveControl() = 0;
  virtual Variant GetCurrentKey() = 0;
  virtual String GetDisplayText(const Variant& AKey) = 0;
  virtual TNotifyEvent GetOnCurrentKeyChanged() = 0;
  virtual TNotifyEvent GetOnSelectItem() = 0;
  virtual Integer GetSelectedItem() = 0;
  virtual TSize GetVisualAreaPreferredSize(Integer AMaxHeight, Integer AWidth = 0) = 0;
  virtual void Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) = 0;
  virtual void Initialize(TWinControl* AVisualControlsParent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsMouseOverList(const TPoint& P) = 0;
  virtual bool Locate(String& AText, String& ATail, bool ANext = false) = 0;
  virtual void PositionVisualArea(const TRect& AClientRect) = 0;
  virtual void PropertiesChanged() = 0;
  virtual void SelectItem() = 0;
  virtual void SetCurrentKey(const Variant& AKey) = 0;
  virtual void SetOnCurrentKeyChanged(const TNotifyEvent& Value) = 0;
  virtual void SetOnSelectItem(const TNotifyEvent& Value) = 0;
  virtual void SetSelectedItem(Integer Value) = 0;
  virtual void TextChanged() = 0;
};

class TcxCustomTextEditLookupData : public TcxInterfacedPersistent, public IcxTextEditLookupData {
  NV_CLASS(TcxCustomTextEditLookupData, TcxInterfacedPersistent)
 public:
  void Create(TPersistent* AOwner) override;

  // New virtual operations, in slot order.
  virtual String GetItem(Integer AIndex);
  virtual Integer GetItemCount();
  virtual TcxCustomEditListBoxClass GetListBoxClass();
  Integer GetSelectedItem() override;
  virtual void HandleSelectItem(TObject* Sender);
  virtual bool InternalLocate(String& AText, String& ATail, bool ANext, bool AExactMRU);
  virtual void ListChanged();
  void SetSelectedItem(Integer Value) override;
  bool CanResizeVisualArea(TSize&, Integer = 0, Integer = 0) override { return true; }
  void DropDown() override {}
  void DroppedDown(const String&) override {}
  bool Find(const String& AText) override { return IndexOf(AText) != -1; }
  TSize GetVisualAreaPreferredSize(Integer, Integer = 0) override { return TSize{0, 0}; }
  void Initialize(TWinControl* AVisualControlsParent) override;
  void PositionVisualArea(const TRect& AClientRect) override;
  void PropertiesChanged() override { ListChanged(); }
  void TextChanged() override;

  // Non-virtual operations (the rest of the interface).
  bool Locate(String& AText, String& ATail, bool ANext = false) override {
    return InternalLocate(AText, ATail, ANext, false);
  }
  void Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) override;
  void SelectItem() override;
  void SetCurrentKey(const Variant& AKey) override;
  Variant GetCurrentKey() override { return Variant(FCurrentKey); }
  String GetDisplayText(const Variant& AKey) override;
  Integer IndexOf(const String& AText);
  bool IsEmpty() override { return GetItemCount() == 0; }
  bool IsMouseOverList(const TPoint& P) override;
  TWinControl* GetActiveControl() override;
  void CloseUp() override;
  void Deinitialize() override {}
  TNotifyEvent GetOnCurrentKeyChanged() override { return FOnCurrentKeyChanged; }
  void SetOnCurrentKeyChanged(const TNotifyEvent& Value) override { FOnCurrentKeyChanged = Value; }
  TNotifyEvent GetOnSelectItem() override { return FOnSelectItem; }
  void SetOnSelectItem(const TNotifyEvent& Value) override { FOnSelectItem = Value; }

  Integer CurrentKey() const { return FCurrentKey; }
  Integer ItemIndex() const { return FItemIndex; }
  TcxCustomEditListBox* List() const { return FList; }
  TcxLookupItemsStep ItemsStep() const;
  // The list selects the row of the list position where it may not (rows
  // moved with their items, or the row was not there yet; the position is
  // the lookup's).
  void ShowListPosition();

 protected:
  void DoSelectItem();
  void InternalSetCurrentKey(Integer Value);
  void InternalSetItemIndex(Integer AIndex);
  TcxCustomTextEdit* Edit() const;
  TcxCustomTextEditProperties* ActiveProperties() const;

 private:
  void CheckCurrentKey(const String& AText, bool AExactMRU);

  Integer FCurrentKey = -1;
  Integer FItemIndex = -1;
  TcxCustomEditListBox* FList = nullptr;
  // The items as the lookup and its list took them last (no items yet: 0).
  Cardinal FTakenItemsId = 0;
  Cardinal FTakenChanges = 0;
  // The list's selected row may not be the list position: rows went in or
  // out before it, or its row was not there yet.
  bool FPositionDue = false;
  // The first item the last text looked for matched, kept across changes of
  // the items one at a time.
  TcxLookupItemsMatch FMatch;
  TNotifyEvent FOnCurrentKeyChanged;
  TNotifyEvent FOnSelectItem;
};

// The owner-drawn, hot-tracking list of a drop-down.
class TcxCustomEditListBox : public TcxCustomInnerListBox {
  NV_CLASS(TcxCustomEditListBox, TcxCustomInnerListBox)
  NV_MESSAGES(TcxCustomEditListBox)
 public:
  void Create(TComponent* AOwner) override;

  // New virtual operations, in slot order.
  virtual bool DoDrawItem(Integer, const TRect&, TOwnerDrawState) { return false; }
  virtual String GetItem(Integer AIndex);
  virtual void RecreateWindow() {}
  virtual Integer GetHeight(Integer ARowCount, Integer AMaxHeight);
  virtual Integer GetItemHeight(Integer AIndex = -1);
  virtual Integer GetItemWidth(Integer AIndex);
  virtual void SetItemIndex(Integer Value);

  bool NeedDrawFocusRect() override;
  void Click() override;
  // The rows, one an item: a no-data list (rows of one height) only counts
  // them, else each holds an empty string. Kept changes counted.
  Integer RowCount() { return FKeptChanges > 0 ? FKeptRowCount : Count(); }
  // The rows, N of them, in one step: the window is reset when their number
  // or heights change, else drawn again.
  void SetItemCount(Integer N);
  // One item inserted, deleted or replaced at its index among N items now:
  // its row goes in or out there, or is drawn again, and the top row stays
  // with its row. False when the rows were not the items before it.
  bool TakeItemChange(const TcxLookupItemsChange& AChange, Integer N);
  // Changes the window has not taken yet (it takes them at its next
  // message); the row to select once it has.
  bool KeepsRows() const { return FKeptChanges > 0; }
  bool KeepsWholeStep() const { return FKeptChanges > 1; }
  void KeepPosition(Integer AIndex);
  // No row selected and the first row at the top: at once without a window,
  // else before the window's next message, once for a run of them.
  void ResetPosition();
  void SetScrollWidth(Integer Value);
  void InternalRecreateWindow() { RecreateWnd(); }
  TcxCustomTextEdit* GetEdit();
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value) { FHotTrack = Value; }
  // The edit the list belongs to; a popup's owner in drop-downs.
  void SetEdit(TcxCustomTextEdit* Value) { FEdit = Value; }

  TNotifyEvent OnSelectItem;

 protected:
  void WndProc(TMessage& Message) override;
  void DestroyWnd() override;
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  virtual Integer GetItemData(Integer) { return 0; }
  virtual void SetItemData(Integer, Integer) {}
  void CMShowingChanged(TMessage& Message);
  void DoSelectItem();

 private:
  void ApplyReset();
  void ApplyKeptRows();
  void ApplyItemChange(const TcxLookupItemsChange& AChange, Integer Rows);
  void ResetRows(Integer N);
  void ShowRow(Integer AIndex);

  bool FHotTrack = true;
  // Item changes of a no-data list, not given to its window yet: the first,
  // their number, the rows after them, and the row to select then.
  Integer FKeptChanges = 0;
  TcxLookupItemsChange FKeptChange;
  Integer FKeptRowCount = 0;
  bool FKeptPositionAsked = false;
  Integer FKeptPosition = -1;
  bool FResetKept = false;
  TcxCustomTextEdit* FEdit = nullptr;
};
