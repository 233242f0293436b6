// The text edit's lookup items, which tell what each change did, and the
// first item that matches a text, kept across changes of one item at a time.
// Window-free.
#pragma once

#include "Framework.h"

NV_ENUM(TcxLookupItemsChangeKind, likWhole, likInsert, likDelete, likPut)

// One change of the lookup items: one item inserted, deleted or replaced at
// Index, or anything else (likWhole).
struct TcxLookupItemsChange {
  TcxLookupItemsChangeKind Kind = likWhole;
  Integer Index = -1;
};

// The lookup items. They number their changes (inside an update too) and
// tell which one was last, so that what was looked up among them can follow
// changes of one item without looking through every item again.
class TcxLookupItems : public TStringList {
  NV_CLASS(TcxLookupItems, TStringList)
 public:
  // True while the change being told touched one item only.
  bool TellingOneItem() const { return FTelling; }
  // The changes so far; the end of an update is none of them.
  Cardinal Changes() const { return FChanges; }
  // Tells these items from any made before or after them.
  Cardinal Id() const { return FId; }
  const TcxLookupItemsChange& LastChange() const { return FLast; }
  // Change number ANumber (1 the first, Changes() the last) while the items
  // still keep it: the last few are kept. Null for one no longer kept.
  const TcxLookupItemsChange* Change(Cardinal ANumber) const;

  void Delete(Integer Index) override;
  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;

 protected:
  void InsertItem(Integer Index, const String& S, TObject* AObject) override;
  void Changed() override;
  void SetUpdateState(bool Updating) override;

 private:
  template <class F>
  void OneItem(TcxLookupItemsChangeKind AKind, Integer AIndex, F&& AChange);

  static Cardinal NextId();

  static constexpr Cardinal KeptChanges = 64;

  Cardinal FId = NextId();
  TcxLookupItemsChange FPending;  // the change under way
  TcxLookupItemsChange FLast;
  TcxLookupItemsChange FKept[KeptChanges];  // change N at N % KeptChanges
  Cardinal FChanges = 0;
  bool FTelling = false;
  bool FEnding = false;
};

// The first item that equals a text, or begins with it (an empty text begins
// no item), ignoring case as the lookup compares. The answer is kept: the
// next question about the same text after one change of one item costs at
// most one comparison, unless that change took out or replaced the item
// found (the items after it are looked through then); after any other
// change every item is looked through again.
class TcxLookupItemsMatch {
 public:
  // -1 when no item matches.
  Integer First(TcxLookupItems* AItems, const String& AText, bool APrefix);
  const String& Text() const { return FText; }

 private:
  bool Matches(const String& AItem) const;
  Integer Scan(Integer AFrom) const;
  bool Fold(const TcxLookupItemsChange& C);

  TcxLookupItems* FItems = nullptr;
  Cardinal FItemsId = 0;
  String FText;
  bool FPrefix = false;
  Integer FFirst = -1;
  Cardinal FChanges = 0;
};

// Where index AIndex of the items (a key, a selected row) goes with change
// C: after a row put in at or before it, one further; its item taken out,
// -1; none, and any other change, where it was.
inline Integer cxLookupItemsFollow(Integer AIndex, const TcxLookupItemsChange& C) {
  if (AIndex < 0) return AIndex;
  switch (C.Kind) {
    case likInsert: return C.Index <= AIndex ? AIndex + 1 : AIndex;
    case likDelete: return C.Index == AIndex ? -1 : C.Index < AIndex ? AIndex - 1 : AIndex;
    default: return AIndex;
  }
}
