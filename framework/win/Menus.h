// Menus: items, main menus and popup menus over the system's menus.
#pragma once

#include "Controls.h"
#include "ImgList.h"

class TMenu;
class TMenuItem;

// The values index the alignment table in TPopupMenu::Popup, so new ones need an entry there.
NV_ENUM(TPopupAlignment, paLeft, paRight, paCenter)
NV_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak)
NV_ENUM(TFindItemKind, fkCommand, fkHandle, fkShortCut)

using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;
using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;

// Raised for a bad index, for inserting an item that still has a parent and for removing one that
// is no child.
NV_EXCEPTION(EMenuError, Exception);

inline constexpr const char16_t* SMenuIndexError = u"Menu index out of range";
inline constexpr const char16_t* SMenuReinserted = u"Menu inserted twice";
inline constexpr const char16_t* SMenuNotFound = u"Sub-menu is not in menu";
// An item becomes a separator through this caption alone; see IsLine.
inline constexpr const char16_t* cLineCaption = u"-";

// A node in a tree of items. A parent frees its children when it is destroyed, and a change that
// alters the look of the system menu climbs through MenuChanged to the menu at the root, which
// then drops its handle.
class TMenuItem : public TComponent {
  NV_CLASS(TMenuItem, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak V);
  bool Default() const { return FDefault; }
  void SetDefault(bool V);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool V);
  bool AutoCheck() const { return FAutoCheck; }
  // Needs no rebuild, as the flag is read in Click and is not part of the system menu.
  void SetAutoCheck(bool V) { FAutoCheck = V; }
  Byte GroupIndex() const { return FGroupIndex; }
  // Leaves the check marks as they are; the group is looked at when a radio item is next checked.
  void SetGroupIndex(Byte V) { FGroupIndex = V; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer V);
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* V);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V);
  const String& Hint() const { return FHint; }
  void SetHint(const String& V) { FHint = V; }
  bool IsLine() const { return FCaption == cLineCaption; }
  // The command id of the item in the system menu (unique while it lives).
  Word Command() const { return FCommand; }

  Integer Count() const { return Integer(FItems.size()); }
  TMenuItem* Items(Integer Index) const;
  void Add(TMenuItem* Item);
  void Insert(Integer Index, TMenuItem* Item);
  // Takes the child out without freeing it, unlike Clear.
  void Delete(Integer Index);
  void Remove(TMenuItem* Item);
  void Clear();  // frees the children
  Integer IndexOf(TMenuItem* Item) const;
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* Parent() const { return FParent; }
  TMenu* GetParentMenu() const;
  Integer MenuIndex() const;
  void SetMenuIndex(Integer V);

  // Short cuts and chosen commands both end here, so an override sees the two alike.
  virtual void Click();
  virtual void MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height);
  virtual void DrawItem(TCanvas* ACanvas, const TRect& ARect, bool Selected);

  // True even while the item is detached and GetParentComponent returns null.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;

  static void Published(TPropertyTable& P);

 protected:
  // Called after the field has changed, because a main menu with a window rebuilds at once from
  // the current values.
  virtual void MenuChanged(bool Rebuild);

 private:
  // The menus build and search the tree through the private methods, and TMenu sets FMenu on its
  // root.
  friend class TMenu;
  friend class TMainMenu;
  void AppendTo(HMENU Menu, bool OwnerDraw);
  TMenuItem* FindCommand(Word Cmd);
  TMenuItem* FindShortCut(TShortCut Sc);
  String DisplayText() const;
  HBITMAP ImageBitmap();

  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  bool FRadioItem = false;
  bool FAutoCheck = false;
  // Compared among radio items under the same parent; elsewhere it has no effect.
  Byte FGroupIndex = 0;
  TMenuBreak FBreak = mbNone;
  // Any negative value means no picture from the image list.
  Integer FImageIndex = -1;
  // Owned; stays null until Bitmap() is first called.
  TBitmap* FBitmap = nullptr;
  TBitmap* FImageBitmap = nullptr;  // the image list's picture, for the system menu
  // 0 stands for none, and DisplayText then shows the caption alone.
  TShortCut FShortCut = 0;
  String FHint;
  // Given once in Create and kept for life, so it stays the same when the system menu is rebuilt.
  Word FCommand = 0;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item
  // The children in display order, hidden ones included, so an index here can differ from the
  // position in the system menu.
  std::vector<TMenuItem*> FItems;
};

// Ties an item tree to a system menu handle. The tree is the master copy: the handle is built from
// it on demand and destroyed on a change, and clicks come back as command ids or short cuts that
// are looked up in the tree.
class TMenu : public TComponent {
  NV_CLASS(TMenu, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  TMenuItem* Items() const { return FItems; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool V);
  // The system menu built from the items; rebuilt after changes.
  virtual HMENU Handle();
  HWND WindowHandle() const { return FWindowHandle; }
  // Stores the handle and nothing more; a main menu attaches itself to this window at its next
  // rebuild.
  void SetWindowHandle(HWND V) { FWindowHandle = V; }
  // The item with the short cut of the key message gets a Click.
  bool IsShortCut(TWMKey& Message);
  // The item with the command id gets a Click; false when none has it.
  bool DispatchCommand(Word ACommand);
  // fkHandle is not looked up and gives null, as does a value that no item has.
  TMenuItem* FindItem(NativeUInt Value, TFindItemKind Kind);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  static void Published(TPropertyTable& P);

 protected:
  friend class TMenuItem;
  // Overrides should call the base method first, as it is what destroys the outdated handle.
  virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
  void DestroyMenuHandle();
  // Null means not built yet or dropped after a change. It is protected because TMainMenu::Handle
  // fills it too.
  HMENU FHandle = nullptr;

 private:
  // The hidden root, owned by the menu; its children are the top-level entries.
  TMenuItem* FItems = nullptr;
  TCustomImageList* FImages = nullptr;
  bool FOwnerDraw = false;
  HWND FWindowHandle = nullptr;
};

// Differs from the base in making a menu bar and in rebuilding at once, since the bar stays on
// screen while items change.
class TMainMenu : public TMenu {
  NV_CLASS(TMainMenu, TMenu)
 public:
  HMENU Handle() override;
  static void Published(TPropertyTable& P);

 protected:
  void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
};

class TPopupMenu : public TMenu {
  NV_CLASS(TPopupMenu, TMenu)
 public:
  // Screen coordinates; runs the menu modally and clicks the chosen item.
  virtual void Popup(Integer X, Integer Y);
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* V) { FPopupComponent = V; }
  bool AutoPopup() const { return FAutoPopup; }
  // Popup does not read this flag, so an explicit call shows the menu either way.
  void SetAutoPopup(bool V) { FAutoPopup = V; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment V) { FAlignment = V; }
  TNotifyEvent OnPopup;
  static void Published(TPropertyTable& P);

 protected:
  // Called before the system menu is built, so an override may still change the items.
  virtual void DoPopup(TObject* Sender);

 private:
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
};

// Menu item builders.
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TNotifyEvent& AOnClick, const String& AName = u"");
// The result belongs to the caller until it is added to an item, as with NewItem.
TMenuItem* NewLine();
