// Menu items, main menus and popup menus.
#include "Menus.h"

#include "Forms.h"

#include <algorithm>

namespace {
// Command ids of live items; 0 is never used.
Word NextCommand() {
  static Word Next = 0;
  // The Word wraps from 65535 to 0, which is skipped because TrackPopupMenuEx returns 0 when
  // nothing was chosen.
  if (++Next == 0) Next = 1;
  return Next;
}
}  // namespace

// ---------------------------------------------------------------------------
void TMenuItem::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FCommand = NextCommand();
}

// Leaves the parent first, so that the system menu, which stores a pointer to this item, is
// dropped before the item goes away. Each child freed in the loop does the same through its own
// Destroy and so takes itself out of FItems.
void TMenuItem::Destroy() {
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) {
    TMenuItem* I = FItems.back();
    I->Free();
    // Reached with the child still listed only if its Destroy did not remove it; without this the
    // loop would free it again.
    if (!FItems.empty() && FItems.back() == I) FItems.pop_back();
  }
  FreeAndNil(FBitmap);
  FreeAndNil(FImageBitmap);
  inherited::Destroy();
}

// Raises EMenuError for an index outside 0..Count() - 1, so callers such as Delete need no check
// of their own.
TMenuItem* TMenuItem::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError(SMenuIndexError);
  return FItems[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// A null item is ignored. An item that already has a parent is refused, so moving one means
// removing it first. Index may equal Count(), which appends: with 3 children, 0 to 3 are valid.
void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError(SMenuReinserted);
  if (Index < 0 || Index > Count()) throw EMenuError(SMenuIndexError);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged(true);
}

// Detaches the item without freeing it; the caller has to free it or insert it elsewhere. Clearing
// FParent is what lets Insert accept it again.
void TMenuItem::Delete(Integer Index) {
  TMenuItem* Item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
  MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
  Integer I = IndexOf(Item);
  if (I < 0) throw EMenuError(SMenuNotFound);
  Delete(I);
}

// Ends because each freed child removes itself from FItems in its Destroy.
void TMenuItem::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : Integer(It - FItems.begin());
}

// Looks at the direct children only and ignores hotkey marks and case, so "&Open" is found by
// "open". The first match wins.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
  for (TMenuItem* I : FItems)
    if (AnsiSameText(StripHotkey(I->FCaption), StripHotkey(ACaption))) return I;
  return nullptr;
}

// Climbs to the root item, the one with FMenu set. For an item that hangs in no menu the result is
// null, and MenuChanged then does nothing.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* I = this;
  while (I->FParent) I = I->FParent;
  return I->FMenu;
}

Integer TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

// V is the final position, since the item is taken out before it is put back: in A B C D, moving A
// to 2 leaves B C D and then gives B C A D. Values out of range are clamped, and the parent has at
// least this one child, so the range is not empty.
void TMenuItem::SetMenuIndex(Integer V) {
  if (!FParent) return;
  TMenuItem* P = FParent;
  Integer Cur = MenuIndex();
  V = std::clamp(V, 0, P->Count() - 1);
  if (Cur == V) return;
  P->FItems.erase(P->FItems.begin() + Cur);
  P->FItems.insert(P->FItems.begin() + V, this);
  MenuChanged(true);
}

// Passes the change to the menu at the root, which throws away its system menu. The setters below
// return early on an equal value to save that work.
void TMenuItem::MenuChanged(bool Rebuild) {
  if (TMenu* M = GetParentMenu()) M->MenuChanged(this, this, Rebuild);
}

void TMenuItem::SetCaption(const String& V) {
  if (FCaption == V) return;
  FCaption = V;
  MenuChanged(true);
}
// Siblings are changed through the field, not through this setter, so one MenuChanged at the end
// covers the whole group. Unchecking a radio item checks no other, so a group may have none
// checked.
void TMenuItem::SetChecked(bool V) {
  if (FChecked == V) return;
  FChecked = V;
  // A checked radio item unchecks its group.
  if (V && FRadioItem && FParent)
    for (TMenuItem* I : FParent->FItems)
      if (I != this && I->FRadioItem && I->FGroupIndex == FGroupIndex) I->FChecked = false;
  MenuChanged(true);
}
void TMenuItem::SetEnabled(bool V) {
  if (FEnabled == V) return;
  FEnabled = V;
  MenuChanged(true);
}
void TMenuItem::SetVisible(bool V) {
  if (FVisible == V) return;
  FVisible = V;
  MenuChanged(true);
}
void TMenuItem::SetBreak(TMenuBreak V) {
  if (FBreak == V) return;
  FBreak = V;
  MenuChanged(true);
}
void TMenuItem::SetDefault(bool V) {
  if (FDefault == V) return;
  FDefault = V;
  MenuChanged(true);
}
void TMenuItem::SetRadioItem(bool V) {
  if (FRadioItem == V) return;
  FRadioItem = V;
  MenuChanged(true);
}
// The cached picture belongs to the old index; once it is freed, ImageBitmap fetches the new one.
void TMenuItem::SetImageIndex(Integer V) {
  if (FImageIndex == V) return;
  FImageIndex = V;
  FreeAndNil(FImageBitmap);
  MenuChanged(true);
}
void TMenuItem::SetShortCut(TShortCut V) {
  if (FShortCut == V) return;
  FShortCut = V;
  MenuChanged(true);
}

// Made on first use, so a mere read creates an empty bitmap. ImageBitmap therefore tests Empty()
// and not just the pointer.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = New<TBitmap>();
  return FBitmap;
}

// Assigns into the item's own bitmap; the pointer V is not kept.
void TMenuItem::SetBitmap(TBitmap* V) {
  Bitmap()->Assign(V);
  MenuChanged(true);
}

// The check mark is toggled before OnClick, so the handler sees the new state. A disabled item
// does neither.
void TMenuItem::Click() {
  if (!FEnabled) return;
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

// A handler replaces the default sizes entirely; otherwise a separator gets a fixed size and text
// is measured without its hotkey mark.
void TMenuItem::MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height) {
  if (OnMeasureItem) {
    OnMeasureItem(this, ACanvas, Width, Height);
    return;
  }
  if (IsLine()) {
    Height = 8;
    Width = 10;
    return;
  }
  TSize S = ACanvas->TextExtent(StripHotkey(DisplayText()));
  // The 24 pixels match the margins in DrawItem, 20 on the left and 4 on the right; change them
  // together.
  Width = S.cx + 24;
  Height = std::max<Integer>(S.cy + 6, GetSystemMetrics(SM_CYMENUSIZE));
}

void TMenuItem::DrawItem(TCanvas* ACanvas, const TRect& ARect, bool Selected) {
  if (OnDrawItem) {
    OnDrawItem(this, ACanvas, ARect, Selected);
    return;
  }
  ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  if (IsLine()) {
    // A strip two pixels high around the middle: with Top 0 and a height of 8 it runs from 3 to 5,
    // and BF_TOP draws just its upper edge.
    RECT R{ARect.Left, ARect.Top + RectHeight(ARect) / 2 - 1, ARect.Right, ARect.Top + RectHeight(ARect) / 2 + 1};
    DrawEdge(ACanvas->Handle(), &R, EDGE_ETCHED, BF_TOP);
    return;
  }
  // Disabled is tested first, so a selected disabled item still gets gray text.
  ACanvas->Font()->SetColor(!FEnabled ? clGrayText : Selected ? clHighlightText : clMenuText);
  // Keeps the text from painting its own background over the fill; the solid style is put back
  // after drawing.
  ACanvas->Brush()->SetStyle(bsClear);
  String Text = DisplayText();
  std::wstring W(Text.begin(), Text.end());
  RECT R{ARect.Left + 20, ARect.Top, ARect.Right - 4, ARect.Bottom};
  // DT_EXPANDTABS is needed for the tab that DisplayText puts before the short cut.
  DrawTextW(ACanvas->Handle(), W.c_str(), -1, &R, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// In a menu string, Windows lines up the text after the tab as a column of its own, which is where
// short cuts belong.
String TMenuItem::DisplayText() const {
  if (FShortCut == 0) return FCaption;
  return FCaption + u"\t" + ShortCutToText(FShortCut);
}

// The item's own bitmap comes before the image list. Null means no picture, as with an index of -1
// or an item outside a menu. The handle stays with the bitmap object, so callers must not delete
// it.
HBITMAP TMenuItem::ImageBitmap() {
  if (FBitmap && !FBitmap->Empty()) return FBitmap->Handle();
  TMenu* M = GetParentMenu();
  if (!M || !M->Images() || FImageIndex < 0 || FImageIndex >= M->Images()->Count()) return nullptr;
  if (!FImageBitmap) {
    FImageBitmap = New<TBitmap>();
    if (!M->Images()->GetBitmap(FImageIndex, FImageBitmap)) {
      // Leaves no empty cache behind, so the next call tries the image list again.
      FreeAndNil(FImageBitmap);
      return nullptr;
    }
  }
  return FImageBitmap->Handle();
}

// Adds the visible children to Menu and calls itself for submenus. A hidden item is skipped along
// with everything below it.
void TMenuItem::AppendTo(HMENU Menu, bool OwnerDraw) {
  for (TMenuItem* I : FItems) {
    if (!I->FVisible) continue;
    MENUITEMINFOW MI{};
    MI.cbSize = sizeof MI;
    // Declared outside the branch because dwTypeData points into it until InsertMenuItemW has run.
    std::wstring Text;
    if (I->IsLine()) {
      MI.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
      MI.fType = MFT_SEPARATOR;
    } else {
      String S = I->DisplayText();
      Text.assign(S.begin(), S.end());
      MI.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA;
      MI.fType = MFT_STRING;
      MI.dwTypeData = Text.data();
      MI.cch = UINT(Text.size());
      MI.fState = (I->FChecked ? MFS_CHECKED : 0) | (I->FEnabled ? 0 : MFS_GRAYED) | (I->FDefault ? MFS_DEFAULT : 0);
      if (I->FRadioItem) MI.fType |= MFT_RADIOCHECK;
      if (HBITMAP B = I->ImageBitmap()) {
        MI.fMask |= MIIM_BITMAP;
        MI.hbmpItem = B;
      }
    }
    if (I->FBreak == mbBreak) MI.fType |= MFT_MENUBREAK;
    if (I->FBreak == mbBarBreak) MI.fType |= MFT_MENUBARBREAK;
    if (OwnerDraw) MI.fType |= MFT_OWNERDRAW;
    MI.wID = I->FCommand;
    // PopupWindowMethod turns this back into the item when measuring and drawing, so the system
    // menu must not be used after the item is freed.
    MI.dwItemData = reinterpret_cast<ULONG_PTR>(I);
    if (!I->FItems.empty()) {
      // Once attached, the submenu belongs to Menu and is destroyed along with it.
      HMENU Sub = CreatePopupMenu();
      I->AppendTo(Sub, OwnerDraw);
      MI.fMask |= MIIM_SUBMENU;
      MI.hSubMenu = Sub;
    }
    // TRUE makes the second argument a position; the current count appends at the end.
    InsertMenuItemW(Menu, GetMenuItemCount(Menu), TRUE, &MI);
  }
}

// Searches depth first. The FParent test leaves out the root, which also got a command id in
// Create but is no item the user can pick.
TMenuItem* TMenuItem::FindCommand(Word Cmd) {
  if (FCommand == Cmd && FParent) return this;
  for (TMenuItem* I : FItems)
    if (TMenuItem* R = I->FindCommand(Cmd)) return R;
  return nullptr;
}

// Same walk as FindCommand. The visibility test covers the item itself; the search still goes on
// into its children.
TMenuItem* TMenuItem::FindShortCut(TShortCut Sc) {
  if (FShortCut == Sc && FParent && FVisible) return this;
  for (TMenuItem* I : FItems)
    if (TMenuItem* R = I->FindShortCut(Sc)) return R;
  return nullptr;
}

// Top-level items name the menu as their parent and so hide the root item between them; deeper
// items name the item above.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

// Detaches first, since Insert refuses an item that has a parent. A value that is neither a menu
// nor a menu item leaves it detached.
void TMenuItem::SetParentComponent(TComponent* Value) {
  if (FParent) FParent->Remove(this);
  if (auto* M = dynamic_cast<TMenu*>(Value)) M->Items()->Add(this);
  else if (auto* I = dynamic_cast<TMenuItem*>(Value)) I->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TMenuItem* I : FItems) Proc(I);
}

void TMenuItem::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* I = dynamic_cast<TMenuItem*>(Child)) I->SetMenuIndex(Order);
}

// Each SetDefault value equals the field's initial value in the class; change the two together.
void TMenuItem::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  P.Property(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).SetDefault(0);
  P.Property(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).SetDefault(1);
  P.Property(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).SetDefault(1);
  P.Property(u"Break", &TMenuItem::Break, &TMenuItem::SetBreak).SetDefault(mbNone);
  P.Property(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault).SetDefault(0);
  P.Property(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).SetDefault(0);
  P.Property(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).SetDefault(0);
  P.Property(u"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).SetDefault(0);
  P.Property(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).SetDefault(-1);
  P.Property(u"Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap);
  P.Property(u"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).SetDefault(0);
  P.Property(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  P.Property(u"OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick);
  P.Property(u"OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::OnMeasureItem);
  P.Property(u"OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::OnDrawItem);
}

// ---------------------------------------------------------------------------
void TMenu::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // The root has no owner component, so Destroy frees it. Its FMenu link is where GetParentMenu
  // ends.
  FItems = New<TMenuItem>(nullptr);
  FItems->FMenu = this;
}

void TMenu::Destroy() {
  // The system menu goes before the items, because its entries hold pointers to them.
  DestroyMenuHandle();
  FreeAndNil(FItems);
  inherited::Destroy();
}

// The list is not owned. The free notification tells this menu when the list is destroyed, and
// Notification then clears the pointer.
void TMenu::SetImages(TCustomImageList* V) {
  if (FImages == V) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = V;
  if (V) V->FreeNotification(this);
  MenuChanged(this, nullptr, true);
}

void TMenu::SetOwnerDraw(bool V) {
  if (FOwnerDraw == V) return;
  FOwnerDraw = V;
  MenuChanged(this, nullptr, true);
}

// Built on first request and kept until a change drops it, so callers should ask again each time
// and not store the handle.
HMENU TMenu::Handle() {
  if (!FHandle) {
    FHandle = CreatePopupMenu();
    FItems->AppendTo(FHandle, FOwnerDraw);
  }
  return FHandle;
}

void TMenu::DestroyMenuHandle() {
  // Takes the submenus made in AppendTo with it.
  if (FHandle) DestroyMenu(FHandle);
  FHandle = nullptr;
}

void TMenu::MenuChanged(TObject*, TMenuItem*, bool Rebuild) {
  if (Rebuild) DestroyMenuHandle();
}

// True means the key was used up by a click. With no match, or a disabled item, the result is
// false and the key is left to the caller.
bool TMenu::IsShortCut(TWMKey& Message) {
  TShiftState Shift = KeyDataToShiftState(Message.KeyData);
  TShortCut Sc = ::ShortCut(Message.CharCode, Shift);
  if (Sc == scNone) return false;
  TMenuItem* Item = FItems->FindShortCut(Sc);
  if (!Item || !Item->Enabled()) return false;
  Item->Click();
  return true;
}

// True tells that the id was found, even if the item is disabled and its Click does nothing.
bool TMenu::DispatchCommand(Word ACommand) {
  TMenuItem* Item = FItems->FindCommand(ACommand);
  if (!Item) return false;
  Item->Click();
  return true;
}

TMenuItem* TMenu::FindItem(NativeUInt Value, TFindItemKind Kind) {
  switch (Kind) {
    case fkCommand: return FItems->FindCommand(Word(Value));
    case fkShortCut: return FItems->FindShortCut(TShortCut(Value));
    default: return nullptr;
  }
}

// Presents the children of the hidden root as the menu's own.
void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

// The list is already going away, so the pointer is cleared directly instead of through SetImages,
// which would call into it.
void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    MenuChanged(this, nullptr, true);
  }
}

void TMenu::Published(TPropertyTable& P) {
  P.Property(u"Images", &TMenu::Images, &TMenu::SetImages);
  P.Property(u"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).SetDefault(0);
}

// ---------------------------------------------------------------------------
HMENU TMainMenu::Handle() {
  if (!FHandle) {
    // CreateMenu makes a menu bar, where the base class makes a popup.
    FHandle = CreateMenu();
    Items()->AppendTo(FHandle, OwnerDraw());
  }
  return FHandle;
}

// The base class has just destroyed the old handle, so Handle() builds a new menu from the current
// items. Without a live window nothing is built until someone asks for the handle.
void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  inherited::MenuChanged(Sender, Source, Rebuild);
  // The form shows the rebuilt menu.
  if (Rebuild && WindowHandle() && IsWindow(WindowHandle())) {
    ::SetMenu(WindowHandle(), Handle());
    DrawMenuBar(WindowHandle());
  }
}

void TMainMenu::Published(TPropertyTable&) {}

// ---------------------------------------------------------------------------
namespace {
// The window that owns a popup menu while it runs: owner-drawn items are
// measured and drawn through it.
void PopupWindowMethod(HWND Wnd, TMessage& Message) {
  switch (Message.Msg) {
    case WM_MEASUREITEM: {
      auto* S = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      if (S->CtlType == ODT_MENU && S->itemData) {
        auto* Item = reinterpret_cast<TMenuItem*>(S->itemData);
        // Measuring comes without a device context, so a screen canvas stands in. It gets the same
        // font as in WM_DRAWITEM, so that the measured width fits the drawn text.
        TOwned<TCanvas> Canvas(New<TScreenCanvas>());
        if (Screen) Canvas->Font()->Assign(Screen->MenuFont());
        Integer W = 0, H = 0;
        Item->MeasureItem(Canvas.get(), W, H);
        S->itemWidth = UINT(W);
        S->itemHeight = UINT(H);
        Message.Result = 1;
        return;
      }
      break;
    }
    case WM_DRAWITEM: {
      auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      if (D->CtlType == ODT_MENU && D->itemData) {
        auto* Item = reinterpret_cast<TMenuItem*>(D->itemData);
        TOwned<TCanvas> Canvas(New<TCanvas>());
        Canvas->SetHandle(D->hDC);
        if (Screen) Canvas->Font()->Assign(Screen->MenuFont());
        Item->DrawItem(Canvas.get(), Rect(D->rcItem.left, D->rcItem.top, D->rcItem.right, D->rcItem.bottom),
                       (D->itemState & ODS_SELECTED) != 0);
        // The device context belongs to the system; it is detached before the canvas is destroyed.
        Canvas->SetHandle(nullptr);
        Message.Result = 1;
        return;
      }
      break;
    }
    default:
      break;
  }
  Message.Result = DefWindowProcW(Wnd, Message.Msg, Message.WParam, Message.LParam);
}

// Holds the handle where the window method can read it, as that method is bound before
// AllocateHWnd returns the handle.
struct TPopupOwner {
  HWND Wnd = nullptr;
};
}  // namespace

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(Integer X, Integer Y) {
  // Runs before Handle(), so that changes made by an OnPopup handler are in the menu that is
  // shown.
  DoPopup(this);
  HMENU Menu = Handle();
  // Indexed by TPopupAlignment, so the order must match: paRight is 1 and picks TPM_RIGHTALIGN.
  static const UINT Align[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  TPopupOwner Owner;
  Owner.Wnd = AllocateHWnd(TWndMethod::Bind([&Owner](TMessage& M) { PopupWindowMethod(Owner.Wnd, M); }));
  SetWindowHandle(Owner.Wnd);
  UINT Cmd = 0;
  {
    // Runs at the end of the block, on an exception too, so the window is gone before an OnClick
    // handler starts.
    TFinally Cleanup([&] {
      SetWindowHandle(nullptr);
      DeallocateHWnd(Owner.Wnd);
    });
    // Without this the menu would stay open when the user clicks outside it.
    SetForegroundWindow(Owner.Wnd);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND; 0 means the
    // menu was cancelled or failed.
    Cmd = UINT(TrackPopupMenuEx(Menu, Align[FAlignment] | TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, Owner.Wnd, nullptr));
  }
  if (Cmd) DispatchCommand(Word(Cmd));
}

void TPopupMenu::Published(TPropertyTable& P) {
  P.Property(u"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).SetDefault(1);
  P.Property(u"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).SetDefault(paLeft);
  P.Property(u"OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup);
}

// ---------------------------------------------------------------------------
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TNotifyEvent& AOnClick, const String& AName) {
  // Made without an owner: the item belongs to the caller until it is added to a parent, which
  // then frees it.
  auto* I = New<TMenuItem>(nullptr);
  if (!AName.empty()) I->SetName(AName);
  I->SetCaption(ACaption);
  I->SetShortCut(AShortCut);
  I->SetChecked(AChecked);
  I->SetEnabled(AEnabled);
  I->OnClick = AOnClick;
  return I;
}

TMenuItem* NewLine() { return NewItem(cLineCaption, 0, false, true, nullptr); }
