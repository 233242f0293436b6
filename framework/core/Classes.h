// Lists, string lists, streams, the persistent/component model, collections,
// the class registry and form-description streaming.
#pragma once

#include "SysUtils.h"
#include "TypInfo.h"

// The Windows headers map some framework names to their A/W functions; a
// translation unit that includes them first gets the framework names back.
#undef RegisterClass
#undef GetObject

class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TFiler;
class TReader;
class TWriter;
class TStream;
class TBasicAction;

// ---------------------------------------------------------------------------
// Scroll-bar codes, shared by painted and system scroll bars.
NV_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll)
inline constexpr const char16_t* SScrollBarRange = u"Scrollbar property out of range";

// ---------------------------------------------------------------------------
// Shift state and short cuts.
NV_ENUM(TShiftStateEnum, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen,
        ssCommand, ssHorizontal)
using TShiftState = TSet<TShiftStateEnum>;
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
String ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const String& Text);

// The letter case an edit forces on what is typed; window-free text logic
// (the masks) reads it too.
NV_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)

// BeginUpdate; Fn(); EndUpdate, also when Fn raises (try/finally).
template <class T, class F>
void WithUpdate(T* Obj, F&& Fn) {
  Obj->BeginUpdate();
  try {
    Fn();
  } catch (...) {
    Obj->EndUpdate();
    throw;
  }
  Obj->EndUpdate();
}

// ---------------------------------------------------------------------------
// Removes an item that a list holds once, searching from the back: owned
// lists are emptied last added first, which makes each removal a step
// instead of a walk over the whole list.
template <class T>
bool EraseFromBack(std::vector<T*>& L, const void* Item) {
  for (size_t I = L.size(); I-- > 0;)
    if (L[I] == Item) {
      L.erase(L.begin() + std::ptrdiff_t(I));
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------
// TList: pointers.
enum TListNotification { lnAdded, lnExtracted, lnDeleted };
enum TListAssignOp { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };
using TListSortCompare = std::function<Integer(void* Item1, void* Item2)>;

class TList : public TObject {
  NV_CLASS(TList, TObject)
 public:
  void Destroy() override;

  Integer Add(void* Item);
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  Integer Remove(void* Item);  // -1 when absent
  void* Extract(void* Item);   // nil when absent; notifies lnExtracted
  Integer IndexOf(void* Item) const;
  void* Items(Integer Index) const;
  void SetItems(Integer Index, void* Item);
  Integer Count() const { return Integer(FList.size()); }
  void SetCount(Integer NewCount);
  Integer Capacity() const { return FCapacity; }
  void SetCapacity(Integer NewCapacity);
  void* First() const;
  void* Last() const;
  virtual void Clear();
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  void Pack();  // removes nil items
  void Sort(const TListSortCompare& Compare);
  void Assign(TList* ListA, TListAssignOp AOperator = laCopy, TList* ListB = nullptr);
  TList* Expand() { return this; }
  void* const* List() const { return FList.data(); }
  [[noreturn]] static void Error(const String& Msg, NativeInt Data);

 protected:
  virtual void Notify(void* Ptr, TListNotification Action);
  // Takes out the item at Index (lnExtracted).
  void ExtractAt(Integer Index);

 private:
  void CheckIndex(Integer Index) const;
  std::vector<void*> FList;
  Integer FCapacity = 0;
};

// Owning list of objects: frees on Delete, Remove, Clear and destruction,
// but not on Extract.
class TObjectList : public TList {
  NV_CLASS(TObjectList, TList)
 public:
  void Create(bool AOwnsObjects = true);
  Integer Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(Integer Index, TObject* AObject) { TList::Insert(Index, AObject); }
  Integer Remove(TObject* AObject) { return TList::Remove(AObject); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  Integer IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
  TObject* Items(Integer Index) const { return static_cast<TObject*>(TList::Items(Index)); }
  void SetItems(Integer Index, TObject* AObject) { TList::SetItems(Index, AObject); }
  TObject* First() const { return static_cast<TObject*>(TList::First()); }
  TObject* Last() const { return static_cast<TObject*>(TList::Last()); }
  Integer FindInstanceOf(TClass AClass, bool AExact = true, Integer AStartAt = 0) const;
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool V) { FOwnsObjects = V; }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  bool FOwnsObjects = true;
};

// List of components that drops a component when it is freed.
class TComponentList : public TObjectList {
  NV_CLASS(TComponentList, TObjectList)
 public:
  void Destroy() override;
  Integer Add(TComponent* AComponent);
  TComponent* Items(Integer Index) const;
  Integer IndexOf(TComponent* AComponent) const;
  Integer Remove(TComponent* AComponent);

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  friend class TComponentListNexus;
  // Takes out a component being freed.
  void ExtractFreed(TComponent* AComponent);
  TComponent* FNexus = nullptr;
};

// Ordered list of interface references (no reference counting).
class TInterfaceList : public TObject {
  NV_CLASS(TInterfaceList, TObject)
 public:
  Integer Add(IInterface* Item);
  void Insert(Integer Index, IInterface* Item);
  void Delete(Integer Index);
  Integer Remove(IInterface* Item);
  Integer IndexOf(IInterface* Item) const;
  IInterface* Items(Integer Index) const;
  void SetItems(Integer Index, IInterface* Item);
  Integer Count() const { return Integer(FList.size()); }
  void Clear() { FList.clear(); }
  void Exchange(Integer Index1, Integer Index2);
  IInterface* First() const;
  IInterface* Last() const;
  void Lock() {}
  void Unlock() {}

 private:
  std::vector<IInterface*> FList;
};

class TBits : public TObject {
  NV_CLASS(TBits, TObject)
 public:
  bool Bits(Integer Index) const;  // EBitsError... raises EListError out of range
  void SetBits(Integer Index, bool Value);  // grows Size
  Integer Size() const { return Integer(FBits.size()); }
  void SetSize(Integer Value);
  Integer OpenBit() const;  // first false bit, Size when none

 private:
  std::vector<bool> FBits;
};

// ---------------------------------------------------------------------------
// TPersistent
class TPersistent : public TObject {
  NV_CLASS(TPersistent, TObject)
 public:
  // A non-nil Source is asked Source->AssignTo(this); the default raises
  // EConvertError "Cannot assign a %s to a %s".
  virtual void Assign(TPersistent* Source);
  virtual void AssignTo(TPersistent* Dest);
  virtual void DefineProperties(TFiler* Filer);
  virtual TPersistent* GetOwner();
  virtual String GetNamePath();

 protected:
  [[noreturn]] void AssignError(TPersistent* Source);
};
using TPersistentClass = TClassRef<TPersistent>;

// A persistent object implementing interfaces without reference counting.
class TInterfacedPersistent : public TPersistent, public virtual IInterface {
  NV_CLASS(TInterfacedPersistent, TPersistent)
};

// ---------------------------------------------------------------------------
// Streams
enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream : public TObject {
  NV_CLASS(TStream, TObject)
 public:
  // Count actually transferred.
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;
  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
  virtual Int64 GetSize();
  Int64 Size() { return GetSize(); }
  virtual void SetSize(Int64 NewSize);
  // Raise EReadError / EWriteError on a short transfer.
  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Count 0 rewinds Source and copies it whole.
  Int64 CopyFrom(TStream* Source, Int64 Count);
  // Whole bytes of small values, e.g. ReadData(W) for a Word.
  template <class T>
  void ReadData(T& Value) { ReadBuffer(&Value, Integer(sizeof(T))); }
  template <class T>
  void WriteData(const T& Value) { WriteBuffer(&Value, Integer(sizeof(T))); }
};
using TStreamClass = TClassRef<TStream>;

class THandleStream : public TStream {
  NV_CLASS(THandleStream, TStream)
 public:
  void Create(THandle AHandle);
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 NewSize) override;
  THandle Handle() const { return FHandle; }

 protected:
  THandle FHandle = InvalidFileHandle;
};

// Mode: fmCreate, or fmOpenRead/fmOpenWrite/fmOpenReadWrite or'ed with a
// share flag. Failures raise EFCreateError / EFOpenError naming the file.
class TFileStream : public THandleStream {
  NV_CLASS(TFileStream, THandleStream)
 public:
  void Create(const String& AFileName, Word Mode);
  void Create(const String& AFileName, Word Mode, Cardinal Rights);
  void Destroy() override;
  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
};

// Memory owned elsewhere (read-only base) or by the stream (TMemoryStream).
class TCustomMemoryStream : public TStream {
  NV_CLASS(TCustomMemoryStream, TStream)
 public:
  Integer Read(void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Integer Write(const void* Buffer, Integer Count) override;  // raises: read-only
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);
  void* Memory() const { return FMemory; }

 protected:
  void SetPointer(void* Ptr, Int64 Size);
  Int64 GetSize() override { return FSize; }
  void* FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

// Read-only stream laid over caller-owned bytes, without copying.
class TReadOnlyMemoryStream : public TCustomMemoryStream {
  NV_CLASS(TReadOnlyMemoryStream, TCustomMemoryStream)
 public:
  void Create(const void* Data, Int64 Size);
};

class TMemoryStream : public TCustomMemoryStream {
  NV_CLASS(TMemoryStream, TCustomMemoryStream)
 public:
  void Destroy() override;
  Integer Write(const void* Buffer, Integer Count) override;
  void SetSize(Int64 NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  // A write past the capacity raises it to half as much again at least;
  // SetCapacity and SetSize ask for the size given. Realloc rounds either.
  // A capacity below the size cuts the size (and a position past it) to
  // it. What no block can hold (a size, capacity or write end near the
  // largest Int64 among them) raises EStreamError, nothing changed.
  Int64 Capacity() const { return FCapacity; }
  void SetCapacity(Int64 NewCapacity);
  // For a writer that fills the capacity itself: takes the Count bytes it
  // put at Memory() + Position() as written, as Write would, without
  // copying or clearing them. They must lie within the capacity, else
  // EWriteError.
  void TakeWritten(Integer Count);

 protected:
  // Returns the block for NewCapacity (which it may round up); raises
  // EStreamError "Out of memory while expanding memory stream" on failure.
  virtual void* Realloc(Int64& NewCapacity);

 private:
  void GrowFor(Int64 End);
  // The block in reserved address space; nullptr where none can be had.
  void* ReservedRealloc(Int64 NewCapacity);
  void FreeBlock();
  Int64 FCapacity = 0;
  Int64 FReserved = 0;  // the address space reserved for the block; 0: it is the heap's
};

class TBytesStream : public TMemoryStream {
  NV_CLASS(TBytesStream, TMemoryStream)
 public:
  void Create(const TBytes& ABytes = {});
  TBytes Bytes() const;
};

// UTF-8 text in memory.
class TStringStream : public TMemoryStream {
  NV_CLASS(TStringStream, TMemoryStream)
 public:
  void Create(const String& AString = u"");
  String DataString() const;  // decoded from UTF-8
  String ReadString(Integer Count);
  void WriteString(const String& AString);
};

#ifdef _WIN32
// Read-only stream over a module resource (name in ASCII upper case).
// ResType is a name, or an integer id as "#10" (RT_RCDATA).
class TResourceStream : public TCustomMemoryStream {
  NV_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  void Create(NativeUInt Instance, const String& ResName, const String& ResType);
  void CreateFromID(NativeUInt Instance, Integer ResID, const String& ResType);
};
#endif

// ---------------------------------------------------------------------------
// TStrings / TStringList
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  NV_CLASS(TStrings, TPersistent)
 public:
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  virtual void AddStrings(TStrings* Strings);
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  virtual void Insert(Integer Index, const String& S) = 0;
  void InsertObject(Integer Index, const String& S, TObject* AObject);
  virtual Integer IndexOf(const String& S) const;
  Integer IndexOfName(const String& Name) const;
  Integer IndexOfObject(TObject* AObject) const;
  bool Equals(TStrings* Strings) const;

  Integer Count() const { return GetCount(); }
  String Strings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const String& S) { Put(Index, S); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }
  String Names(Integer Index) const;
  String ValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const String& Value);
  String Values(const String& Name) const;
  void SetValues(const String& Name, const String& Value);

  // Lines joined with CR LF (plus a trailing one); CR, LF or CR LF split on input.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  String CommaText() const;
  void SetCommaText(const String& Value);
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char C) { FDelimiter = C; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char C) { FQuoteChar = C; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool V) { FStrictDelimiter = V; }
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char C) { FNameValueSeparator = C; }
  const String& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& S) { FLineBreak = S; }

  // UTF-8 with or without BOM, UTF-16LE with BOM; saved as UTF-8 without BOM
  // unless WriteBOM.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  bool WriteBOM = false;

  void DefineProperties(TFiler* Filer) override;

  // The element accessors subclasses implement.
  virtual String Get(Integer Index) const = 0;
  virtual void Put(Integer Index, const String& S);
  virtual TObject* GetObject(Integer Index) const;
  virtual void PutObject(Integer Index, TObject* AObject);
  virtual Integer GetCount() const = 0;

 protected:
  virtual void SetUpdateState(bool Updating);
  virtual Integer CompareStrings(const String& S1, const String& S2) const;
  [[noreturn]] void Error(const String& Msg, NativeInt Data) const;

 private:
  Integer FUpdateCount = 0;
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  String FLineBreak = u"\r\n";
};

class TStringList;
using TStringListSortCompare = std::function<Integer(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
  NV_CLASS(TStringList, TStrings)
 public:
  void Create(bool AOwnsObjects = false);
  void Destroy() override;
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  // A sorted list refuses Exchange and Move, as Insert and Put, before
  // anything changes: it stays sorted for Find.
  void Exchange(Integer Index1, Integer Index2) override;
  void Insert(Integer Index, const String& S) override;
  void Move(Integer CurIndex, Integer NewIndex) override;
  Integer IndexOf(const String& S) const override;
  // Binary search of a sorted list: true when found; Index is the match or
  // the insertion point.
  virtual bool Find(const String& S, Integer& Index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates D) { FDuplicates = D; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool V) { FOwnsObjects = V; }
  TObject* Owner = nullptr;  // for subclasses that belong to something

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  String Get(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  Integer GetCount() const override { return Integer(FList.size()); }

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  // Ordinal when CaseSensitive, else ASCII case-insensitive (identifiers).
  Integer CompareStrings(const String& S1, const String& S2) const override;
  virtual void InsertItem(Integer Index, const String& S, TObject* AObject);

 private:
  struct TItem {
    String S;
    TObject* Obj;
  };
  void QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare);
  std::vector<TItem> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------
// TComponent
NV_ENUM(TComponentStateEnum, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
        csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateEnum>;
NV_ENUM(TComponentStyleEnum, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
using TComponentStyle = TSet<TComponentStyleEnum>;
enum TOperation { opInsert, opRemove };
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  NV_CLASS(TComponent, TPersistent)
 public:
  // The virtual constructor of the component family; inserts into AOwner.
  virtual void Create(TComponent* AOwner);
  // Frees the owned components (csDestroying is set on all of them first,
  // recursively), leaves the owner, drops free-notification links.
  void Destroy() override;
  void BeforeDestruction() override;
  void Destroying();

  TComponent* Owner() const { return FOwner; }
  Integer ComponentCount() const { return Integer(FComponents.size()); }
  TComponent* Components(Integer Index) const;
  Integer ComponentIndex() const;
  void SetComponentIndex(Integer Value);
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  TComponent* FindComponent(const String& AName) const;  // ASCII case-insensitive

  const String& Name() const { return FName; }
  // A valid identifier, unique in the owner, else EComponentError.
  virtual void SetName(const String& NewName);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt Value) { FTag = Value; }
  // Where a designer placed the component; stored by those that define it.
  Integer DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(Integer Value) { FDesignInfo = Value; }
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  void SetSubComponent(bool IsSubComponent);

  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  void RemoveFreeNotifications();
  // Default: forwards to every owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // Default clears csLoading.
  virtual void Loaded();
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  // Where the reader puts children read inside this component's object block.
  virtual TComponent* GetChildParent() { return this; }
  virtual TComponent* GetChildOwner() { return nullptr; }  // nil: the root
  virtual void SetChildOrder(TComponent* Child, Integer Order);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value);
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  TPersistent* GetOwner() override { return FOwner; }
  String GetNamePath() override;

  // Design-time hooks: accepted, no effect at run time.
  void SetDesigning(bool, bool = true) {}
  TComponent* FindRootDesigner() { return nullptr; }

  // State changes used by the reader and by subclasses.
  void Updating() { FComponentState.Include(csUpdating); }
  void Updated() { FComponentState.Exclude(csUpdating); }
  void SetComponentState(TComponentStateEnum Flag, bool On);

 protected:
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  virtual void ValidateInsert(TComponent* /*AComponent*/) {}
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ChangeName(const String& NewName) { FName = NewName; }
  TComponentState FComponentState;
  TComponentStyle FComponentStyle = {csInheritable};

 private:
  friend class TReader;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void NotifyAll(TComponent* AComponent, TOperation Operation);
  TComponent* FOwner = nullptr;
  String FName;
  NativeInt FTag = 0;
  Integer FDesignInfo = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;

 public:
  static void Published(TPropertyTable& P);
};
using TComponentClass = TClassRef<TComponent>;

// Actions are declared here so components can take them; the class lives
// with the Windows part.
class TBasicAction : public TComponent {
  NV_CLASS(TBasicAction, TComponent)
 public:
  virtual bool Execute() { return false; }
  virtual bool Update() { return false; }
  virtual bool HandlesTarget(TObject*) { return false; }
  virtual void ExecuteTarget(TObject*) {}
  virtual void UpdateTarget(TObject*) {}
};

// ---------------------------------------------------------------------------
// Collections
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  NV_CLASS(TCollectionItem, TPersistent)
 public:
  // The item family's virtual constructor; adds itself to Collection.
  virtual void Create(TCollection* ACollection);
  void Destroy() override;
  TCollection* Collection() const { return FCollection; }
  virtual void SetCollection(TCollection* Value);  // moves the item
  Integer ID() const { return FID; }
  virtual Integer Index() const;
  virtual void SetIndex(Integer Value);
  virtual String DisplayName() const;
  virtual void SetDisplayName(const String& Value);
  TPersistent* GetOwner() override;
  String GetNamePath() override;

 protected:
  // Update(this), or Update(nil) when AllItems.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};
using TCollectionItemClass = TClassRef<TCollectionItem>;

class TCollection : public TPersistent {
  NV_CLASS(TCollection, TPersistent)
 public:
  void Create(TCollectionItemClass AItemClass);
  void Destroy() override;
  TCollectionItem* Add();  // through ItemClass's virtual constructor
  TCollectionItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  Integer Count() const { return Integer(FItems.size()); }
  TCollectionItem* Items(Integer Index) const;
  void SetItems(Integer Index, TCollectionItem* Value);  // Assign
  TCollectionItem* FindItemID(Integer ID) const;
  TCollectionItemClass ItemClass() const { return FItemClass; }
  // Clears, then adds and assigns each source item, inside one update.
  void Assign(TPersistent* Source) override;
  // The outermost EndUpdate calls Update(nil) once.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  TPersistent* GetOwner() override { return nullptr; }
  String GetNamePath() override;
  TPersistent* Owner() { return GetOwner(); }

  // nil = everything changed.
  virtual void Update(TCollectionItem* /*Item*/) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  void Changed();

 protected:
  virtual void Added(TCollectionItem* /*Item*/) {}
  virtual void Deleting(TCollectionItem* /*Item*/) {}
  virtual void SetItemName(TCollectionItem* /*Item*/) {}
  const std::vector<TCollectionItem*>& ItemList() const { return FItems; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
};
using TCollectionClass = TClassRef<TCollection>;

class TOwnedCollection : public TCollection {
  NV_CLASS(TOwnedCollection, TCollection)
 public:
  void Create(TPersistent* AOwner, TCollectionItemClass AItemClass);
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner = nullptr;
};

// ---------------------------------------------------------------------------
// Threads. Framework objects belong to the GUI thread (the one that started
// the program); a worker hands work to it through Synchronize.
using TThreadMethod = std::function<void()>;

class TThread : public TObject {
  NV_CLASS(TThread, TObject)
 public:
  // Runs AMethod on the GUI thread and waits for it; an exception it raises
  // is raised again in the caller. On the GUI thread it simply runs.
  static void Synchronize(TThread* AThread, const TThreadMethod& AMethod);
  static bool IsMainThread();
};

// Runs the procedures queued by Synchronize (on the GUI thread), waiting up to
// Timeout ms for one to arrive; true when any ran.
bool CheckSynchronize(Integer Timeout = 0);
// Called (with nil) when work is queued, so the GUI thread's message loop
// wakes up and calls CheckSynchronize. Replaceable.
extern TNotifyEvent WakeMainThread;
inline bool IsMultiThread = false;  // kept for the library; no effect

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };
inline constexpr Cardinal INFINITE_WAIT = 0xFFFFFFFF;

// A manual-reset event.
class TSimpleEvent : public TObject {
  NV_CLASS(TSimpleEvent, TObject)
 public:
  void Destroy() override;
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(Cardinal Timeout = INFINITE_WAIT);

 private:
  // Made with the event: a thread that sets it and one that waits must meet
  // on the same state, whichever comes first.
  static struct TSimpleEventState* MakeState();
  TSimpleEventState* FState = MakeState();
};

// ---------------------------------------------------------------------------
// Class registry (names compare ASCII case-insensitively).
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
void RegisterClassAlias(TClass AClass, const String& Alias);
void UnRegisterClass(TClass AClass);
TClass FindClass(const String& ClassName);  // EClassNotFound "Class %s not found"
TClass GetClass(const String& ClassName);   // nil when absent
// Class groups: a group is named by its root class. StartClassGroup makes a
// class a root; GroupDescendentsWith puts a class and its descendants into
// the group of another class (a component that is no control grouped with
// the controls, say); ClassGroupOf answers the group of a class, nil when it
// belongs to none. ActivateClassGroup chooses the group descriptions use and
// returns the one active before.
void StartClassGroup(TClass AClass);
void GroupDescendentsWith(TClass AClass, TClass AClassGroup);
TClass ClassGroupOf(TClass AClass);
TClass ActivateClassGroup(TClass AClass);

// ---------------------------------------------------------------------------
// Form-description streaming. The text syntax:
//   object Name: TClass        (or "inherited" / "inline")
//     Prop = 12 | -1.5 | 'text'#13#10 + 'more' | ident | [a, b] | (1 2 3)
//     Sub.Prop = ...           nested persistent properties
//     Items = <item Prop = 1 end item end>   collections
//     Data = {0A1B...}         binary data for DefineBinaryProperty
//     OnClick = MethodName     bound to the root's published methods
//     object Child: TClass ... end
//   end
// Stored value types; the numbers are shared with binary value streams.
enum TValueType {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6,
  vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13,
  vaCollection = 14, vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19,
  vaUTF8String = 20, vaDouble = 21
};

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
  NV_CLASS(TFiler, TObject)
 public:
  virtual void DefineProperty(const String& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;
  TComponent* Root() const { return FRoot; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  TPersistent* Ancestor() const { return FAncestor; }  // always nil for these forms

 protected:
  TStream* FStream = nullptr;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

class TFormParser;

// Reads a text form description into live components. Errors: EClassNotFound
// for unknown classes; EReadError naming the component, the property and the
// line for anything else; "Stream read error" when the text ends early.
class TReader : public TFiler {
  NV_CLASS(TReader, TFiler)
 public:
  void Create(TStream* Stream, Integer BufSize = 4096);
  void Destroy() override;

  // Reads the whole description into Root (created from the text's class
  // when Root is nil, with owner nil), then runs every Loaded.
  TComponent* ReadRootComponent(TComponent* Root);
  // Properties, then child components, of the object being read; what
  // TComponent::ReadState does.
  void ReadData(TComponent* Instance);

  // Values, for DefineProperty readers.
  TValueType NextValue();
  Integer ReadInteger();
  Int64 ReadInt64();
  String ReadString();
  bool ReadBoolean();
  double ReadFloat();
  String ReadIdent();
  Char ReadChar();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList();
  void SkipValue();
  void ReadCollection(TCollection* Collection);

  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* Value) { FParent = Value; }
  TComponent* Owner() const { return FOwner; }
  Integer Line() const;

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

 private:
  friend class TComponent;
  friend struct TReaderImpl;
  TComponent* FParent = nullptr;
  TComponent* FOwner = nullptr;
  struct TReaderImpl* FImpl = nullptr;
};

class TWriter : public TFiler {
  NV_CLASS(TWriter, TFiler)
 public:
  void Create(TStream* Stream, Integer BufSize = 4096);
  void Destroy() override;

  void WriteRootComponent(TComponent* Root);
  void WriteComponent(TComponent* Component);
  // Properties, then children; what TComponent::WriteState does.
  void WriteData(TComponent* Instance);

  // Values, for DefineProperty writers.
  void WriteInteger(Int64 Value);
  void WriteString(const String& Value);
  void WriteBoolean(bool Value);
  void WriteFloat(double Value);
  void WriteIdent(const String& Ident);
  void WriteChar(Char Value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteCollection(TCollection* Value);

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

 private:
  friend struct TWriterImpl;
  struct TWriterImpl* FImpl = nullptr;
};

// Reads a description (text in UTF-8, or UTF-16LE with BOM) into Instance,
// or creates the root from the registered class when Instance is nil.
TComponent* ReadComponentText(TStream* Stream, TComponent* Instance);
TComponent* ReadComponentText(const String& Text, TComponent* Instance);
// Writes the component and its children as text (UTF-8).
void WriteComponentText(TStream* Stream, TComponent* Component);
String ComponentToText(TComponent* Component);

// Form descriptions stored as resources under the class name in ASCII upper
// case. The finder returns a stream the caller frees, or nil; the Windows
// part installs the resource lookup, tests install their own.
using TFormResourceFinder = std::function<TStream*(const String& ResName)>;
void SetFormResourceFinder(TFormResourceFinder Finder);
// Reads the description named after Instance's class (and its ancestors'
// down from RootAncestor); false when none exists.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
