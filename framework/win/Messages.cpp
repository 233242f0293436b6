// Per-class message maps: registered at start-up, flattened per class on
// first dispatch so a look-up is one hash probe.
#include "Messages.h"

#include <unordered_map>

namespace nv {
namespace {
struct TRegistration {
  TClass (*Class)() noexcept;
  void (*Fill)(TMessageMap&);
};

struct TRegistry {
  std::vector<TRegistration> Pending;
  std::unordered_map<TClass, TMessageMap> Own;  // handlers a class declares itself
  std::unordered_map<TClass, std::unordered_map<Cardinal, TMessageThunk>> Flat;  // with ancestors'
};

// A function-local static is built at its first use, so a registration made by another unit's
// static initialiser finds the registry ready whatever order the units start in.
TRegistry& Registry() {
  static TRegistry R;
  return R;
}

void ResolvePending(TRegistry& R) {
  if (R.Pending.empty()) return;
  std::vector<TRegistration> Todo;
  // Swapped out before the fillers run: a registration made meanwhile lands in the emptied Pending
  // and waits for the next dispatch.
  Todo.swap(R.Pending);
  for (const TRegistration& Reg : Todo) Reg.Fill(R.Own[Reg.Class()]);
  // Maps flattened earlier may lack the handlers just added, so they are built again on demand.
  R.Flat.clear();
}

const std::unordered_map<Cardinal, TMessageThunk>& FlatMap(TRegistry& R, TClass C) {
  auto It = R.Flat.find(C);
  if (It != R.Flat.end()) return It->second;
  std::unordered_map<Cardinal, TMessageThunk> Map;
  // The parent's map is copied first and the class's own handlers go over it: if the parent
  // handles A and B and the class handles B, A keeps the parent's thunk.
  if (C->ClassParent()) Map = FlatMap(R, C->ClassParent());
  auto Own = R.Own.find(C);
  if (Own != R.Own.end())
    for (const auto& Item : Own->second.Items()) Map[Item.first] = Item.second;
  return R.Flat.emplace(C, std::move(Map)).first->second;
}
}  // namespace

void TMessageMap::Add(Cardinal Msg, TMessageThunk Thunk) {
  for (auto& Item : FItems)
    if (Item.first == Msg) {
      Item.second = Thunk;
      return;
    }
  FItems.emplace_back(Msg, Thunk);
}

TMessageThunk TMessageMap::Find(Cardinal Msg) const {
  for (const auto& Item : FItems)
    if (Item.first == Msg) return Item.second;
  return nullptr;
}

bool RegisterMessageMap(TClass (*AClass)() noexcept, void (*Fill)(TMessageMap&)) {
  Registry().Pending.push_back(TRegistration{AClass, Fill});
  return true;
}

bool DispatchMessageFrom(TObject* Self, TClass From, TMessage& Message) {
  // From, not Self's class, sets where the search starts; past the root class there is nothing to
  // search.
  if (!From) return false;
  TRegistry& R = Registry();
  ResolvePending(R);
  const auto& Map = FlatMap(R, From);
  auto It = Map.find(Message.Msg);
  if (It == Map.end()) return false;
  It->second(Self, Message);
  return true;
}
}  // namespace nv
