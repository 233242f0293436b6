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
  // The list's rows take the items' changes since they last did; the step
  // taken is returned.
  virtual TcxLookupItemsStep ListChanged();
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
  Variant GetCurrentKey() override { return Variant(CurrentKey()); }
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

  // The current item and the list position, on the items as they are now.
  Integer CurrentKey();
  Integer ItemIndex();
  TcxCustomEditListBox* List() const { return FList; }
  TcxLookupItemsStep ItemsStep() const;
  // The list selects the list position's row (a position whose item went
  // out goes back to the current item first).
  void ShowListPosition();

 protected:
  void DoSelectItem();
  void InternalSetCurrentKey(Integer Value);
  void InternalSetItemIndex(Integer AIndex);
  TcxCustomTextEdit* Edit() const;
  TcxCustomTextEditProperties* ActiveProperties() const;

 private:
  void CheckCurrentKey(const String& AText, bool AExactMRU);
  void FollowItems();

  Integer FCurrentKey = -1;
  Integer FItemIndex = -1;
  // The items the two above are indexes of: which, and their changes then.
  Cardinal FKeysItemsId = 0;
  Cardinal FKeysChanges = 0;
  // The list position's item went out since the list was last told.
  bool FPositionGone = false;
  TcxCustomEditListBox* FList = nullptr;
  // The items as the list's rows took them last (no items yet: 0).
  Cardinal FTakenItemsId = 0;
  Cardinal FTakenChanges = 0;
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
  // The rows the lookup gave, one an item: a no-data list (rows of one
  // height) only counts them, else each holds an empty string. With work
  // kept for the window, the rows it will have.
  Integer RowCount() const { return FRows; }
  // The rows, N of them, in one step: the window is reset when their number
  // or heights change, else drawn again.
  void SetItemCount(Integer N);
  // One item inserted, deleted or replaced at its index among N items now:
  // its row goes in or out there, or is drawn again. False when the rows
  // were not the items before it.
  bool TakeItemChange(const TcxLookupItemsChange& AChange, Integer N);
  // The row the lookup's position is on, -1 for none; AToTop: the list goes
  // to its top (a position left for none), else a list with no row
  // selected stays where it is.
  void ShowPosition(Integer AIndex, bool AToTop);
  // The selected row shown whole, the top moving no further than that takes.
  void ShowSelectedRow();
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
  // The window's work kept for its next message: its rows (none, one
  // change, or all anew), and where the top row and the selection will be
  // once they are in (where each change and the lookup's position would
  // have taken them one by one).
  enum TRowsKept { rkNone, rkOne, rkWhole };
  struct TKept {
    TRowsKept Rows = rkNone;
    TcxLookupItemsChange Change;
    Integer Top = 0;
    Integer Selected = -1;
    Integer Page = 1;
  };
  void ApplyKept();
  void ApplyReset();
  void ApplyItemChange(const TcxLookupItemsChange& AChange, Integer Rows);
  void ResetRows(Integer N);
  void ShowRow(Integer AIndex);
  // The row shows whole in the window.
  bool RowShown(Integer AIndex);
  Integer PageRows();
  // Where a change moves the top row, Selected the row selected before it.
  static Integer MovedTop(const TcxLookupItemsChange& AChange, Integer Top, Integer Selected);
  // The same bounded to the last page: Rows the rows after the change, Page
  // the rows a page shows.
  static Integer TopAfter(const TcxLookupItemsChange& AChange, Integer Top, Integer Selected, Integer Rows,
                          Integer Page);
  // The rows the window has once the kept work is applied; checked against
  // the window's after each apply.
  void CheckRows();

  bool FHotTrack = true;
  Integer FRows = 0;
  TKept FKept;
  TcxCustomTextEdit* FEdit = nullptr;
};
