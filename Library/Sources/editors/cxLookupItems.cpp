// The lookup items and the match kept across their changes.
#include "cxLookupItems.h"

#include "cxContainerStyleValues.h"

#include <atomic>
#include <utility>

// Ids begin at 1, so the 0 held by a fresh TcxLookupItemsMatch equals no list's id, and a list
// built at a freed list's address still gets a different one.
Cardinal TcxLookupItems::NextId() {
  static std::atomic<Cardinal> Last{0};
  return ++Last;
}

// FPending is set before the inherited operation so that the Changed it raises finds it there; the
// finally clears it when that operation throws or raises no Changed.
template <class F>
void TcxLookupItems::OneItem(TcxLookupItemsChangeKind AKind, Integer AIndex, F&& AChange) {
  FPending = TcxLookupItemsChange{AKind, AIndex};
  TFinally Done([this] { FPending = TcxLookupItemsChange{}; });
  AChange();
}

void TcxLookupItems::InsertItem(Integer Index, const String& S, TObject* AObject) {
  OneItem(likInsert, Index, [&] { inherited::InsertItem(Index, S, AObject); });
}

void TcxLookupItems::Delete(Integer Index) {
  OneItem(likDelete, Index, [&] { inherited::Delete(Index); });
}

void TcxLookupItems::Put(Integer Index, const String& S) {
  OneItem(likPut, Index, [&] { inherited::Put(Index, S); });
}

void TcxLookupItems::PutObject(Integer Index, TObject* AObject) {
  OneItem(likPut, Index, [&] { inherited::PutObject(Index, AObject); });
}

void TcxLookupItems::Changed() {
  const TcxLookupItemsChange C = std::exchange(FPending, TcxLookupItemsChange{});
  // The end of an update changes nothing itself; it tells the whole of it.
  // A change made while it is told (from the change handler) counts as any.
  const bool Ending = std::exchange(FEnding, false);
  if (!Ending) {
    ++FChanges;
    FLast = C;
    FKept[FChanges % KeptChanges] = C;
  }
  const bool Was = std::exchange(FTelling, !Ending && C.Kind != likWhole);
  TFinally Done([&] { FTelling = Was; });
  inherited::Changed();
}

const TcxLookupItemsChange* TcxLookupItems::Change(Cardinal ANumber) const {
  // With 70 changes made, 7 to 70 are kept: 70 - 7 is 63 and passes, while 70 - 6 is 64 and gives
  // null, slot 6 now holding change 70.
  if (ANumber == 0 || ANumber > FChanges || FChanges - ANumber >= KeptChanges) return nullptr;
  return &FKept[ANumber % KeptChanges];
}

void TcxLookupItems::SetUpdateState(bool Updating) {
  FEnding = !Updating;
  // Clears the flag when the inherited call raised no Changed to consume it; otherwise the next
  // real change would go uncounted.
  TFinally Done([this] { FEnding = false; });
  inherited::SetUpdateState(Updating);
}

// ---------------------------------------------------------------------------

bool TcxLookupItemsMatch::Matches(const String& AItem) const {
  if (!FPrefix) return InternalCompareString(AItem, FText, false);
  return !FText.empty() && InternalCompareString(AItem.substr(0, FText.size()), FText, false);
}

Integer TcxLookupItemsMatch::Scan(Integer AFrom) const {
  if (FPrefix && FText.empty()) return -1;
  for (Integer I = AFrom, N = FItems->Count(); I < N; ++I)
    if (Matches(FItems->Strings(I))) return I;
  return -1;
}

// The answer after change C, the items as C left them.
bool TcxLookupItemsMatch::Fold(const TcxLookupItemsChange& C) {
  // F is the position before the change, while the items already show it. With F at 5, an insert
  // at 2 gives 2 if the new item matches and 6 if not.
  const Integer I = C.Index, F = FFirst;
  switch (C.Kind) {
    case likInsert:
      if (F != -1 && I > F) return true;
      if (Matches(FItems->Strings(I)))
        FFirst = I;
      else if (F != -1)
        FFirst = F + 1;
      return true;
    case likDelete:
      if (F == -1 || I > F) return true;
      // The items before F are known not to match, so when F itself goes the scan resumes at I,
      // where the next item now stands.
      FFirst = I < F ? F - 1 : Scan(I);
      return true;
    case likPut:
      if (F != -1 && I > F) return true;
      if (Matches(FItems->Strings(I)))
        FFirst = I;
      else if (I == F)
        FFirst = Scan(I + 1);
      return true;
    default:
      return false;
  }
}

Integer TcxLookupItemsMatch::First(TcxLookupItems* AItems, const String& AText, bool APrefix) {
  const Cardinal Now = AItems->Changes();
  if (FItems == AItems && FItemsId == AItems->Id() && FPrefix == APrefix && FText == AText) {
    if (FChanges == Now) return FFirst;
    // Exactly one change behind can be folded; two behind, or a whole change, falls through to a
    // full scan.
    if (FChanges + 1 == Now && Fold(AItems->LastChange())) {
      FChanges = Now;
      return FFirst;
    }
  }
  FItems = AItems;
  FItemsId = AItems->Id();
  FText = AText;
  FPrefix = APrefix;
  FChanges = Now;
  FFirst = Scan(0);
  return FFirst;
}
