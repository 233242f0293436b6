// The base classes the UI library derives from or keeps its data in: owned
// persistent objects, free notification, intrusive linked lists and the fast
// pointer lists with their sort.
#pragma once

#include "dxCore.h"

// ---------------------------------------------------------------------------
// An object that hands itself out as interfaces without reference counting;
// its owner frees it.
inline constexpr Integer cxS_OK = 0;
inline constexpr Integer cxE_NOINTERFACE = Integer(0x80004002u);

class TcxIUnknownObject : public TObject, public virtual IInterface {
  NV_CLASS(TcxIUnknownObject, TObject)
 public:
  // cxS_OK and the interface when the object supports I, else cxE_NOINTERFACE and nil.
  template <class I>
  Integer QueryInterface(I*& AObj) {
    AObj = dynamic_cast<I*>(this);
    return AObj ? cxS_OK : cxE_NOINTERFACE;
  }
  Integer _AddRef() { return -1; }
  Integer _Release() { return -1; }
};

// Persistent objects that know their owner.
class TcxInterfacedPersistent : public TInterfacedPersistent {
  NV_CLASS(TcxInterfacedPersistent, TInterfacedPersistent)
 public:
  virtual void Create(TPersistent* AOwner);
  TPersistent* GetOwner() override { return FOwner; }

 protected:
  TPersistent* FOwner = nullptr;
};

class TcxOwnedPersistent : public TPersistent {
  NV_CLASS(TcxOwnedPersistent, TPersistent)
 public:
  virtual void Create(TPersistent* AOwner);
  TPersistent* GetOwner() override { return FOwner; }
  // From another owned persistent object through DoAssign; anything else as
  // a plain persistent object would (the source assigns itself, or the
  // assignment error is raised).
  void Assign(TPersistent* Source) override;

 protected:
  // Descendants copy here: inherited first, then their own fields when
  // Source is of their class.
  virtual void DoAssign(TPersistent* /*Source*/) {}
  TPersistent* FOwner = nullptr;
};
using TcxOwnedPersistentClass = TClassRef<TcxOwnedPersistent>;

// ---------------------------------------------------------------------------
// Reports the destruction of the components it watches.
using TcxFreeNotificationEvent = TEvent<void(TComponent* Sender)>;

class TcxFreeNotificator : public TComponent {
  NV_CLASS(TcxFreeNotificator, TComponent)
 public:
  void AddSender(TComponent* ASender);
  void RemoveSender(TComponent* ASender);
  TcxFreeNotificationEvent OnFreeNotification;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// ---------------------------------------------------------------------------
// An intrusive list of objects linked by their previous and next pointers.
// Only the last object is stored; First and Count walk the chain.
class TcxDoublyLinkedObject : public TObject {
  NV_CLASS(TcxDoublyLinkedObject, TObject)
 public:
  // The family's constructor, called through GetLinkedObjectClass.
  virtual void Create() {}
  TcxDoublyLinkedObject* Prev() const { return FPrev; }
  TcxDoublyLinkedObject* Next() const { return FNext; }

 private:
  friend class TcxDoublyLinkedObjectList;
  TcxDoublyLinkedObject* FPrev = nullptr;
  TcxDoublyLinkedObject* FNext = nullptr;
};
using TcxDoublyLinkedObjectClass = TClassRef<TcxDoublyLinkedObject>;

class TcxDoublyLinkedObjectList : public TObject {
  NV_CLASS(TcxDoublyLinkedObjectList, TObject)
 public:
  void Destroy() override;

  virtual TcxDoublyLinkedObject* Add();
  virtual void Clear();  // frees every object, last first
  virtual void Delete(TcxDoublyLinkedObject* ALinkedObject);
  // Unlinks without freeing; the object keeps its own Prev and Next.
  virtual void Extract(TcxDoublyLinkedObject* ALinkedObject);
  virtual void Remove(TcxDoublyLinkedObject* ALinkedObject);
  // ADestination must be in the list (not checked).
  void InsertBefore(TcxDoublyLinkedObject* ADestination, TcxDoublyLinkedObject* ASource);
  void InsertAfter(TcxDoublyLinkedObject* ADestination, TcxDoublyLinkedObject* ASource);

  TcxDoublyLinkedObject* First() const;
  TcxDoublyLinkedObject* Last() const { return FLast; }
  Integer Count() const;

 protected:
  virtual TcxDoublyLinkedObject* CreateLinkedObject();
  virtual void DoAdd(TcxDoublyLinkedObject* ALinkedObject);
  virtual TcxDoublyLinkedObjectClass GetLinkedObjectClass();

 private:
  TcxDoublyLinkedObject* FLast = nullptr;
};

// ---------------------------------------------------------------------------
// Fast pointer lists.
enum TdxListDirection { ldFromBeginning, ldFromEnd };

inline constexpr Integer dxInsertionSortCount = 35;
inline constexpr Integer dxInsertionSortLast = 34;

// A compare answers below, equal to or above 0 for its two items.
using TdxListSortCompareFunc = Integer (*)(void* AItem1, void* AItem2);
using TdxListSortCompareMethod = TEvent<Integer(void* AItem1, void* AItem2)>;

class TdxFastList : public TObject {
  NV_CLASS(TdxFastList, TObject)
 public:
  void Create(Integer ACapacity = 0);
  void Destroy() override;

  Integer Add(void* AItem);
  void Insert(Integer AIndex, void* AItem);
  // Inserts AList's items at AIndex in their order.
  void Insert(Integer AIndex, const TdxFastList* AList);
  void Delete(Integer AIndex);
  void* ExtractByIndex(Integer AIndex);
  // Removes the first match from the given end; nil when there is none.
  void* Extract(void* AItem, TdxListDirection ADirection = ldFromBeginning);
  // The former index of the first match, or -1.
  Integer Remove(void* AItem);
  Integer IndexOf(void* AItem, TdxListDirection ADirection = ldFromBeginning) const;
  void Exchange(Integer AIndex1, Integer AIndex2);
  // ANewIndex counts in the list without the moved item.
  void Move(Integer ACurrentIndex, Integer ANewIndex);
  void* First() const;
  void* Last() const;
  void* Items(Integer AIndex) const {
    if (AIndex < 0 || AIndex >= FCount) TList::Error(SListIndexError, AIndex);
    return FList[AIndex];
  }
  void SetItem(Integer AIndex, void* AItem) {
    if (AIndex < 0 || AIndex >= FCount) TList::Error(SListIndexError, AIndex);
    FList[AIndex] = AItem;
  }
  Integer Count() const { return FCount; }
  void SetCount(Integer AValue);
  Integer Capacity() const { return FCapacity; }
  void SetCapacity(Integer AValue);
  virtual void Clear();
  TdxFastList* Expand();
  bool Empty() const { return FCount == 0; }
  // True for a nil list too.
  static bool Empty(const TdxFastList* AList) { return !AList || AList->FCount == 0; }
  // Removes every item equal to APattern, keeping the others in order.
  void Pack(void* APattern = nullptr);
  void Reverse();
  void Assign(const TdxFastList* ASource);
  void Assign(const TList* ASource);
  // A new list with the same items; the caller owns it.
  TList* GetTList() const;
  void Sort(TdxListSortCompareFunc ACompare, bool AMultiThreaded = false);
  void Sort(const TdxListSortCompareMethod& ACompare, bool AMultiThreaded = false);
  void** List() const { return FList; }

 protected:
  void Grow();

 private:
  void Reallocate(Integer ACapacity);
  void** FList = nullptr;
  Integer FCount = 0;
  Integer FCapacity = 0;
};

// Fast list of objects that frees them when it owns them: on Clear, Delete
// and Remove, but not on Extract or when an item is replaced.
class TdxFastObjectList : public TdxFastList {
  NV_CLASS(TdxFastObjectList, TdxFastList)
 public:
  void Create(bool AOwnsObjects = true, Integer ACapacity = 0);

  void Clear() override;
  void Delete(Integer AIndex);
  Integer Remove(TObject* AObject);
  TObject* Extract(TObject* AObject);
  Integer Add(TObject* AObject) { return TdxFastList::Add(AObject); }
  void Insert(Integer AIndex, TObject* AObject) { TdxFastList::Insert(AIndex, AObject); }
  Integer IndexOf(TObject* AObject, TdxListDirection ADirection = ldFromBeginning) const {
    return TdxFastList::IndexOf(AObject, ADirection);
  }
  TObject* First() const { return static_cast<TObject*>(TdxFastList::First()); }
  TObject* Last() const { return static_cast<TObject*>(TdxFastList::Last()); }
  TObject* Items(Integer AIndex) const { return static_cast<TObject*>(TdxFastList::Items(AIndex)); }
  void SetItem(Integer AIndex, TObject* AObject) { TdxFastList::SetItem(AIndex, AObject); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

 private:
  bool FOwnsObjects = true;
};

// Sorts ACount pointers in place (not stable). With AMultiThreaded, more than
// 32 items and multi-threading available, the shared parallel sorter does it.
void dxQuickSortList(void** AList, Integer ACount, TdxListSortCompareFunc ACompare, bool AMultiThreaded = false);
void dxQuickSortList(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare,
                     bool AMultiThreaded = false);
// The single-threaded sort: median-of-three quick sort down to runs of 35,
// then one sentinel insertion sort.
void dxInternalQuickSortList(void** AList, Integer ACount, TdxListSortCompareFunc ACompare);
void dxInternalQuickSortList(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare);
