// The combo box: a drop-down list of strings, its list box and the lookup
// data that sizes the list. GUI thread only.
#pragma once

#include "cxDropDownEdit.h"
#include "cxTypedEdit.h"

// Ties a drop-down list of strings to an edit. The properties hold the settings and, through
// TMeta, name the classes that go with them: lookup data, popup window, view data, view info and
// the edit itself. The edit passes measuring to the lookup data, which asks its list box for row
// sizes, and the list box in turn calls back into the edit for item texts and the application's
// drawing and measuring handlers. View data and view info use the same drawing handler for the
// edit area of a fixed list.
class TcxCustomComboBox;

// lsEditList takes free text, lsFixedList opens on a click in the edit area, and GetEditingStyle
// translates each value for the rest of the edit.
NV_ENUM(TcxEditDropDownListStyle, lsEditFixedList, lsEditList, lsFixedList)

using TcxEditDrawItemEvent = TEvent<void(TcxCustomComboBox* AControl, TcxCanvas* ACanvas, Integer AIndex,
                                         const TRect& ARect, TOwnerDrawState AState)>;
using TcxEditMeasureItemEvent =
    TEvent<void(TcxCustomComboBox* AControl, Integer AIndex, TcxCanvas* ACanvas, Integer& AHeight)>;

// One set of properties may serve an edit directly or through a repository item, which is why the
// edit reads ActiveProperties for its settings.
class TcxCustomComboBoxProperties : public TcxCustomDropDownEditProperties {
  NV_CLASS(TcxCustomComboBoxProperties, TcxCustomDropDownEditProperties)
 public:
  // A descendant that needs another popup, list or painter overrides the matching method here; the
  // edit creates its parts from what these return.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomTextEditLookupDataClass GetLookupDataClass() const override;
    TcxCustomEditPopupWindowClass GetPopupWindowClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  // There is no caret to place in a fixed list, so a click in the text opens it as the arrow
  // button does.
  bool DropDownOnClick() override { return FDropDownListStyle == lsFixedList; }
  // The lookup data takes the page length from here when it works out the preferred height.
  Integer GetDropDownPageRowCount() override { return FDropDownRows; }
  TcxEditEditingStyle GetEditingStyle() override;
  bool UseLookupData() override { return true; }

  // The DropDown names are a second way to the popup settings of the base class. They keep no
  // state of their own, so both names always agree.
  bool DropDownAutoWidth() const { return PopupAutoSize(); }
  void SetDropDownAutoWidth(bool V) { SetPopupAutoSize(V); }
  TcxEditDropDownListStyle DropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TcxEditDropDownListStyle V) { SetField(FDropDownListStyle, V); }
  Integer DropDownRows() const { return FDropDownRows; }
  // 0 and below keep the current value.
  void SetDropDownRows(Integer V);
  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool V) { SetPopupSizeable(V); }
  Integer DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(Integer V) { SetPopupWidth(V); }
  Integer ItemHeight() const { return FItemHeight; }
  // 0 means no fixed height: GetItemHeight then uses the list's own.
  void SetItemHeight(Integer V) { SetField(FItemHeight, V); }
  // The strings belong to the lookup items of the base class, and SetItems passes its argument
  // there.
  TStringList* Items() const { return LookupItems(); }
  void SetItems(TStrings* V) { SetLookupItems(V); }
  bool Revertable() const { return FRevertable; }
  // Assigned without SetField, as it matters only at the next double click.
  void SetRevertable(bool V) { FRevertable = V; }
  bool Sorted() const { return LookupItemsSorted(); }
  void SetSorted(bool V) { SetLookupItemsSorted(V); }

  // When assigned, the rows are drawn by the application, and in a fixed list the edit area too.
  TcxEditDrawItemEvent OnDrawItem;
  // When assigned, the list changes to rows of variable height at its next RecreateWindow.
  TcxEditMeasureItemEvent OnMeasureItem;

 protected:
  TcxEditDropDownListStyle FDropDownListStyle = lsEditList;
  Integer FDropDownRows = 8;
  Integer FItemHeight = 0;
  bool FRevertable = false;
};

class TcxComboBoxProperties : public TcxCustomComboBoxProperties {
  NV_CLASS(TcxComboBoxProperties, TcxCustomComboBoxProperties)
 public:
  static void Published(TPropertyTable& P);
};

class TcxComboBoxPopupWindow : public TcxCustomEditPopupWindow {
  NV_CLASS(TcxComboBoxPopupWindow, TcxCustomEditPopupWindow)
 public:
  TSize CalculateSize() override;
};

// The rows are a view of the edit's lookup data. The list may briefly have more rows than there
// are items, so access by index goes through HasItem.
class TcxCustomComboBoxListBox : public TcxCustomEditListBox {
  NV_CLASS(TcxCustomComboBoxListBox, TcxCustomEditListBox)
 public:
  void Create(TComponent* AOwner) override;
  Integer GetHeight(Integer ARowCount, Integer AMaxHeight) override;
  String GetItem(Integer AIndex) override;
  bool DoDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void RecreateWindow() override;
  TcxCustomComboBox* ComboBox();
  // The row stands for an item the edit has.
  bool HasItem(Integer AIndex);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
};

// Adds what the popup list needs: row heights from the settings, and closing the popup when a row
// is clicked.
class TcxComboBoxListBox : public TcxCustomComboBoxListBox {
  NV_CLASS(TcxComboBoxListBox, TcxCustomComboBoxListBox)
 public:
  Integer GetItemHeight(Integer AIndex = -1) override;
  // Also locks the next mouse move, so calling it has an effect beyond the selection.
  void SetItemIndex(Integer Value) override;

 protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Resize() override;
};

// Stands between the edit and its list box: it measures the rows for the popup and keeps the
// list's scroll width.
class TcxComboBoxLookupData : public TcxCustomTextEditLookupData {
  NV_CLASS(TcxComboBoxLookupData, TcxCustomTextEditLookupData)
 public:
  // NewSize is both the wish and the answer.
  bool CanResizeVisualArea(TSize& NewSize, Integer AMaxHeight = 0, Integer AMaxWidth = 0) override;
  TSize GetVisualAreaPreferredSize(Integer AMaxHeight, Integer AWidth = 0) override;
  void Initialize(TWinControl* AVisualControlsParent) override;
  TcxCustomEditListBoxClass GetListBoxClass() override { return ClassOf<TcxComboBoxListBox>(); }
  TcxLookupItemsStep ListChanged() override;
  // The list's rows, widest item and scroll bars as the sizing rules see them.
  TcxComboBoxListMetrics ListMetrics();
};

// The edit area of a fixed list drawn by the application's item drawing.
class TcxCustomComboBoxViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomComboBoxViewInfo, TcxCustomTextEditViewInfo)
 public:
  void Create() override;
  virtual void DoCustomDraw(TcxCanvas* ACanvas, TRect& R);

  // Index of the item the application paints in the edit area; -1 leaves the painting to the edit.
  Integer ItemIndex = -1;
};

// Sets the view info's ItemIndex by one of two ways: from the live edit in Calculate, or from a
// value in EditValueToDrawValue.
class TcxCustomComboBoxViewData : public TcxCustomDropDownEditViewData {
  NV_CLASS(TcxCustomComboBoxViewData, TcxCustomDropDownEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  bool IsComboBoxStyle() override { return true; }
};

// A left release raises no click of its own: the combo's clicks come from
// item changes.
class TcxCustomComboBoxInnerEdit : public TcxCustomDropDownInnerEdit {
  NV_CLASS(TcxCustomComboBoxInnerEdit, TcxCustomDropDownInnerEdit)
 protected:
  void WndProc(TMessage& Message) override;
};

using TcxCustomComboBoxBase = TcxTypedEdit<TcxCustomDropDownEdit, TcxCustomComboBoxProperties>;
class TcxCustomComboBox : public TcxCustomComboBoxBase {
  NV_CLASS(TcxCustomComboBox, TcxCustomComboBoxBase)
 public:
  // An unchecked cast: it holds while TMeta returns TcxComboBoxLookupData or a descendant. It
  // gives null when there is no lookup data.
  TcxComboBoxLookupData* ComboLookupData() const { return static_cast<TcxComboBoxLookupData*>(LookupData()); }

  void Initialize() override;
  bool CanDropDown() override;
  TSize GetPopupWindowClientPreferredSize() override;
  void InitializePopupWindow() override;
  void SetupPopupWindow() override;
  void PopupLookupItemsChanged() override;
  void PopupWindowShowed(TObject* Sender) override;
  void Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus = true) override;
  void ChangeHandler(TObject* Sender) override;
  bool IsTextInputMode() override;
  // True when a changed text may move the current item. ChangeHandler asks before it calls
  // TextChanged.
  bool CanSynchronizeLookupData();
  void DoOnDrawItem(TcxCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  void DoOnMeasureItem(Integer AIndex, TcxCanvas* ACanvas, Integer& AHeight);
  bool IsOnDrawItemEventAssigned();
  bool IsOnMeasureItemEventAssigned();
  // While set, the list swallows the next mouse move and clears the flag.
  bool PopupMouseMoveLocked() const { return FPopupMouseMoveLocked; }
  void SetPopupMouseMoveLocked(bool V) { FPopupMouseMoveLocked = V; }
  TClassRef<TWinControl> GetInnerEditClass() override { return ClassOf<TcxCustomComboBoxInnerEdit>(); }

 protected:
  void DblClick() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

 private:
  // What sizes the open popup for its items: the height of the rows it
  // shows (their number, rows of one height), and whether it scrolls.
  TSize PopupRows();
  // The value PopupRows gave when the popup was last sized; a different one means it has to be
  // sized again.
  TSize FPopupRows;
};

using TcxComboBoxBase = TcxTypedEdit<TcxCustomComboBox, TcxComboBoxProperties>;
class TcxComboBox : public TcxComboBoxBase {
  NV_CLASS(TcxComboBox, TcxComboBoxBase)
 public:
  // Only free text is worth checking, so the fixed styles turn spelling off.
  bool SupportsSpelling() override { return IsTextInputMode(); }
  // Plain wrappers that give the property table a getter and setter of this class.
  Integer ItemIndexProp() { return ItemIndex(); }
  void SetItemIndexProp(Integer V) { SetItemIndex(V); }
  static void Published(TPropertyTable& P);
};

// Supplies the combo box used to enter a filter value, with settings that do not depend on how the
// filtered edit looks or drops down.
class TcxFilterComboBoxHelper : public TcxFilterDropDownEditHelper {
  NV_CLASS(TcxFilterComboBoxHelper, TcxFilterDropDownEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};
