// The component and registry layer of the UI library: component bases, the
// shared-window timer, owning object lists, multicast event lists, class
// registries, weak object links and the notifying component list.
// GUI thread only. TcxTimer and TcxScalableComponent live in the Windows
// build (cxClassesWin.cpp); everything else is portable.
#pragma once

#include "dxCoreClasses.h"

// The library's own failures.
NV_EXCEPTION(EdxException, Exception);

// ---------------------------------------------------------------------------
// Shared enumerations of the library.
enum TcxComponentCollectionNotification { ccnAdded, ccnChanged, ccnExtracting, ccnExtracted, ccnDeleting };
enum TcxVerticalAlignment { vaTop, vaBottom, vaCenter };
enum TcxCollectionOperation { copAdd, copDelete, copChanged };
enum TcxDirection { dirNone, dirLeft, dirRight, dirUp, dirDown };
enum TcxPosition { posNone, posLeft, posRight, posTop, posBottom };
enum TcxComponentInternalState { cisDestroying, cisUpdating, cisSorting };

// ---------------------------------------------------------------------------
// Component bases.

// Tells its owner of its removal before any destructor code runs.
class TcxCustomComponent : public TComponent {
  NV_CLASS(TcxCustomComponent, TComponent)
 public:
  void BeforeDestruction() override;

 private:
  void BroadcastRemoveNotifications();
};

class TcxComponent : public TcxCustomComponent {
  NV_CLASS(TcxComponent, TcxCustomComponent)
 public:
  // Clears every weak link to the component first.
  void Destroy() override;
  void Loaded() override;

  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

  TComponent* FakeComponentLink1() const { return FFakeComponentLink1; }
  void SetFakeComponentLink1(TComponent* V) { FFakeComponentLink1 = V; }
  TComponent* FakeComponentLink2() const { return FFakeComponentLink2; }
  void SetFakeComponentLink2(TComponent* V) { FFakeComponentLink2 = V; }
  TComponent* FakeComponentLink3() const { return FFakeComponentLink3; }
  void SetFakeComponentLink3(TComponent* V) { FFakeComponentLink3 = V; }
  static void Published(TPropertyTable& P);

 protected:
  // Design-time components a designer should show as linked; none here.
  virtual void GetFakeComponentLinks(TList* /*AList*/) {}
  void UpdateFakeLinks();

 private:
  TComponent* FFakeComponentLink1 = nullptr;
  TComponent* FFakeComponentLink2 = nullptr;
  TComponent* FFakeComponentLink3 = nullptr;
};

// A component that remembers the pixels per inch it was designed at and
// scales itself when loaded on a screen of another resolution.
class TcxScalableComponent : public TcxComponent {
  NV_CLASS(TcxScalableComponent, TcxComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Loaded() override;
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer V) { FPixelsPerInch = V; }
  bool Scalable() const { return FScalable; }
  void SetScalable(bool V) { FScalable = V; }
  // Stores "PixelsPerInch" as an integer, always.
  void DefineProperties(TFiler* Filer) override;

 protected:
  virtual void ChangeScale(Integer /*M*/, Integer /*D*/) {}

 private:
  Integer FPixelsPerInch = 96;
  bool FScalable = true;
};

// ---------------------------------------------------------------------------
// Timers. Every TcxTimer ticks through one hidden window; each start gets a
// window-timer id never used before, so a tick queued for a stopped or freed
// timer finds no running timer and is dropped.
class TcxTimerWindow;

class TcxTimer : public TComponent {
  NV_CLASS(TcxTimer, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Integer Interval() const { return FInterval; }
  // 0 keeps the current interval.
  void SetInterval(Integer Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& Value);
  // The window-timer id of the current run (0 before the first start).
  NativeUInt EventID() const { return FEventID; }
  bool TimerOn() const { return FTimerOn; }
  static void Published(TPropertyTable& P);

 protected:
  virtual void TimeOut();

 private:
  friend class TcxTimerWindow;
  void UpdateTimer();
  void KillTimer();
  void SetTimer();
  void SetTimerOn(bool Value);

  bool FEnabled = true;
  NativeUInt FEventID = 0;
  Integer FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FTimerOn = false;
};

// An unowned timer; Enabled, then Interval, then OnTimer are set. The caller
// frees it.
TcxTimer* cxCreateTimer(const TNotifyEvent& ATimerEvent, Integer AInterval, bool AEnabled = true);
// The shared timer window and the list of running timers, made on first use;
// nil once the timers' module has stopped.
TcxTimerWindow* cxTimerWindow();
TdxFastList* ActiveTimerList();

// ---------------------------------------------------------------------------
// A list of objects that frees them when it owns them: on Clear (and so when
// the list is freed), and on FreeAndDelete / FreeAndRemove in every case.
// Delete and Remove only take the entry out.
class TcxObjectList : public TList {
  NV_CLASS(TcxObjectList, TList)
 public:
  void Create(bool AOwnObjects = true);
  void Clear() override;
  // Frees the object, then deletes its entry.
  void FreeAndDelete(Integer AIndex);
  // The object's former index, or -1.
  Integer FreeAndRemove(TObject* AObject);
  TObject* Items(Integer AIndex) const { return static_cast<TObject*>(TList::Items(AIndex)); }
  bool OwnObjects() const { return FOwnObjects; }

 protected:
  virtual void FreeItem(Integer AIndex);

 private:
  bool FOwnObjects = true;
};

// ---------------------------------------------------------------------------
// Multicast events: handlers called in the order added. AEventArgs points at
// the caller's argument record.
using TcxEventHandler = TEvent<void(TObject* Sender, const void* AEventArgs)>;

class TcxEventHandlerCollection : public TObject {
  NV_CLASS(TcxEventHandlerCollection, TObject)
 public:
  // Appends unless the same handler is already there.
  void Add(const TcxEventHandler& AEvent);
  void Remove(const TcxEventHandler& AEvent);
  // A bad index does nothing.
  void Delete(Integer AIndex);
  Integer IndexOf(const TcxEventHandler& AEvent) const;
  Integer Count() const { return Integer(FEvents.size()); }
  // Every handler first to last. A handler may add or remove handlers: the
  // walk goes over the handlers present when it began.
  void CallEvents(TObject* Sender, const void* AEventArgs) const;
  // Passes a zeroed argument record.
  void CallEvents(TObject* Sender) const;

 private:
  std::vector<TcxEventHandler> FEvents;
};

// ---------------------------------------------------------------------------
// Class registries.

class TcxRegisteredClassListItemData : public TObject {
  NV_CLASS(TcxRegisteredClassListItemData, TObject)
 public:
  TClass ItemClass = nullptr;
  TClass RegisteredClass = nullptr;
};

// Maps a class to a class by inheritance: FindClass answers the registration
// of the most specific registered ancestor (the class itself included).
class TcxRegisteredClassList : public TObject {
  NV_CLASS(TcxRegisteredClassList, TObject)
 public:
  void Create();
  void Destroy() override;

  void Clear();
  TClass FindClass(TClass AItemClass);
  // Ancestors stay before their descendants.
  virtual void Register(TClass AItemClass, TClass ARegisteredClass);
  // Removes every entry with exactly that pair.
  virtual void Unregister(TClass AItemClass, TClass ARegisteredClass);
  Integer Count() const { return FItems->Count(); }
  TcxRegisteredClassListItemData* Items(Integer AIndex) const {
    return static_cast<TcxRegisteredClassListItemData*>(FItems->Items(AIndex));
  }

 protected:
  // True with the index of the nearest registered ancestor; otherwise False,
  // with the lowest index of a registered descendant, or -1.
  virtual bool Find(TClass AItemClass, Integer& AIndex);

 private:
  TdxFastList* FItems = nullptr;
};

// Classes with a description "Text|Hint", optionally sorted by the text.
class TcxRegisteredClasses : public TObject {
  NV_CLASS(TcxRegisteredClasses, TObject)
 public:
  // ARegisterClasses: also register each class for form descriptions.
  void Create(bool ARegisterClasses = false);

  void Clear() { FItems.clear(); }
  // A class already listed keeps its first description.
  void Register(TClass AClass, const String& ADescription);
  // Leaves the form-description class registry alone.
  void Unregister(TClass AClass);
  Integer Count() const { return Integer(FItems.size()); }
  TClass Items(Integer AIndex) const { return Item(AIndex).Class; }
  String Descriptions(Integer AIndex) const;
  String Hints(Integer AIndex) const;
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  String GetDescriptionByClass(TClass AClass) const;
  String GetHintByClass(TClass AClass) const;
  Integer GetIndexByClass(TClass AClass) const;
  // Exact, case-sensitive class name; nil when none.
  TClass FindByClassName(const String& AClassName) const;
  // Exact description; nil when none, also for "".
  TClass FindByDescription(const String& ADescription) const;

 protected:
  // Descriptions compared with the locale's case-insensitive order.
  virtual Integer CompareItems(Integer AIndex1, Integer AIndex2);
  virtual void Sort();

 private:
  struct TItem {
    String Text;  // "Description|Hint"
    TClass Class;
  };
  const TItem& Item(Integer AIndex) const;
  std::vector<TItem> FItems;
  bool FRegisterClasses = false;
  bool FSorted = false;
};

// ---------------------------------------------------------------------------
// Weak object links. Take a link before a call that may free the object and
// test Ref afterwards: it is nil once the object has been destroyed (every
// TcxComponent clears its links; other objects call cxClearObjectLinks).
class TcxObjectLink : public TObject {
  NV_CLASS(TcxObjectLink, TObject)
 public:
  TObject* Ref = nullptr;
};

class TcxObjectLinkController : public TObject {
  NV_CLASS(TcxObjectLinkController, TObject)
 public:
  void Create();
  void Destroy() override;
  TcxObjectLink* AddLink(TObject* AObject);
  void RemoveLink(TcxObjectLink* ALink);
  void ClearLinks(TObject* AObject);
  Integer LinkCount() const { return FLinks->Count(); }

 private:
  TdxFastList* FLinks = nullptr;
};

// nil for nil; the caller owns (and removes) the link.
TcxObjectLink* cxAddObjectLink(TObject* AObject);
// Frees the link; nil is ignored.
void cxRemoveObjectLink(TcxObjectLink* ALink);
// Sets Ref to nil in every link to AObject.
void cxClearObjectLinks(TObject* AObject);
// The module's controller; nil before start-up and after shutdown.
TcxObjectLinkController* cxObjectLinkController();

// A weak link for one scope: code that calls out to something that may free
// the object checks Alive() before touching it again.
class TcxObjectLinkGuard {
 public:
  explicit TcxObjectLinkGuard(TObject* AObject) : FLink(cxAddObjectLink(AObject)) {}
  ~TcxObjectLinkGuard() { cxRemoveObjectLink(FLink); }
  TcxObjectLinkGuard(const TcxObjectLinkGuard&) = delete;
  TcxObjectLinkGuard& operator=(const TcxObjectLinkGuard&) = delete;
  bool Alive() const { return FLink && FLink->Ref != nullptr; }

 private:
  TcxObjectLink* FLink;
};

// ---------------------------------------------------------------------------
// A component list (not owning) that reports its changes; items not of
// GetItemClass never stay in it.
class TcxComponentList;
using TcxComponentListChangeEvent =
    TEvent<void(TObject* Sender, TComponent* AComponent, TcxComponentCollectionNotification AAction)>;
using TcxComponentListNotifyEvent =
    TEvent<void(TObject* Sender, TComponent* AComponent, TListNotification AAction)>;

class TcxComponentList : public TComponentList {
  NV_CLASS(TcxComponentList, TComponentList)
 public:
  void Create();
  void Destroy() override;
  void Clear() override;

  void BeginUpdate() { ++FUpdateCount; }
  // Fires one ccnChanged (nil component) when the count returns to 0.
  void EndUpdate();
  void CancelUpdate() { --FUpdateCount; }
  Integer UpdateCount() const { return FUpdateCount; }

  TcxComponentListChangeEvent OnComponentListChanged;
  TcxComponentListNotifyEvent OnNotify;

 protected:
  void Notify(void* Ptr, TListNotification Action) override;
  virtual void DoNotify(TComponent* AItem, TListNotification AAction);
  virtual TClass GetItemClass() { return TComponent::StaticClass(); }
  void Update(TComponent* AComponent, TcxComponentCollectionNotification AAction);

 private:
  Integer FUpdateCount = 0;
};

// ---------------------------------------------------------------------------
// Helpers.
// The text before the first "|", or all of it.
String GetShortHint(const String& AHint);
// The text after the first "|", or all of it.
String GetLongHint(const String& AHint);
// Character AIndex (from 1) of AStr.
const Char* GetPChar(const String& AStr, Integer AIndex);
void cxAddFreeNotification(TComponent* AReceiver, TComponent* AComponent);
void cxRemoveFreeNotification(TComponent* AReceiver, TComponent* AComponent);
inline void CallNotify(const TNotifyEvent& ANotifyEvent, TObject* ASender) { dxCallNotify(ANotifyEvent, ASender); }
TPersistent* GetPersistentOwner(TPersistent* APersistent);
inline TSize Size(Integer cx, Integer cy) { return TSize{cx, cy}; }
inline void SwapIntegers(Integer& A, Integer& B) { std::swap(A, B); }
// floor((A + B) / 2), negative sums included.
Integer GetRangeCenter(Integer A, Integer B);
// 1 for 0 and above, else -1.
Integer cxSign(double AValue);
// A module's global object, made on first use but never once the module has
// stopped (then nil).
template <class T>
T* cxCreateOnFirstUse(T*& AInstance, bool AModuleStopped) {
  if (!AInstance && !AModuleStopped) AInstance = New<T>();
  return AInstance;
}

extern const TdxModule cxClassesModule;
// The timers' window and list (Windows build).
extern const TdxModule cxClassesTimersModule;
