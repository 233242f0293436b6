// Scope guards of the editors: a variable set for a scope, and a lock
// counter held for a scope. Both undo on leaving the scope, also when an
// exception leaves it.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

// Sets AVariable to AValue and gives it back its earlier value afterwards.
template <class T>
class TcxScopedValue {
 public:
  TcxScopedValue(T& AVariable, std::type_identity_t<T> AValue)
      : FVariable(AVariable), FPrevious(std::exchange(AVariable, std::move(AValue))) {}
  ~TcxScopedValue() { FVariable = std::move(FPrevious); }
  TcxScopedValue(const TcxScopedValue&) = delete;
  TcxScopedValue& operator=(const TcxScopedValue&) = delete;

 private:
  T& FVariable;
  T FPrevious;
};

// Calls ALock(true) now and ALock(false) afterwards; AArgs, where the lock
// takes more, follow the flag in both calls.
template <class T, class... TArgs>
class TcxScopedLock {
 public:
  using TLockProc = void (T::*)(bool, TArgs...);
  TcxScopedLock(std::type_identity_t<T>* AObject, TLockProc ALock, std::type_identity_t<TArgs>... AArgs)
      : FObject(AObject), FLock(ALock), FArgs(AArgs...) {
    Call(true);
  }
  ~TcxScopedLock() { Call(false); }
  TcxScopedLock(const TcxScopedLock&) = delete;
  TcxScopedLock& operator=(const TcxScopedLock&) = delete;

 private:
  void Call(bool ALock) {
    std::apply([&](TArgs... AArgs) { (FObject->*FLock)(ALock, AArgs...); }, FArgs);
  }
  T* FObject;
  TLockProc FLock;
  std::tuple<TArgs...> FArgs;
};
