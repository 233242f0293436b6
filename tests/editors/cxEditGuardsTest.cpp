/*
 * Checks two scope guards: one sets a variable and restores it, the other calls a lock method and
 * later its matching unlock. Both are driven through nested scopes and through a thrown exception,
 * since cleanup has to happen on either way out. The lock test reads the order of calls from a
 * recorded string.
 */
#include "cxEditGuards.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(cxEditGuards, ScopedValueGivesBackTheEarlierValueOnEveryExit) {
  bool Flag = false;
  {
    const TcxScopedValue Outer(Flag, true);
    EXPECT_TRUE(Flag);
    {
      const TcxScopedValue Inner(Flag, false);
      EXPECT_FALSE(Flag);
    }
    EXPECT_TRUE(Flag) << "the inner scope gives back the outer value, not the original";
  }
  EXPECT_FALSE(Flag);

  std::string Name = "before";
  EXPECT_THROW(
      {
        const TcxScopedValue Scope(Name, std::string("during"));
        EXPECT_EQ(Name, "during");
        throw std::runtime_error("leave");
      },
      std::runtime_error);
  EXPECT_EQ(Name, "before");
}

// Records its lock calls as a counter would, with the extra flag some locks take.
struct TLockRecorder {
  int Count = 0;
  std::string Calls;
  void Lock(bool ALock) {
    Count += ALock ? 1 : -1;
    Calls += ALock ? "L" : "U";
  }
  void LockWith(bool ALock, bool AExtra) {
    Lock(ALock);
    Calls += AExtra ? "+" : "-";
  }
};
struct TDerivedRecorder : TLockRecorder {};

TEST(cxEditGuards, ScopedLockUnlocksOnEveryExitWithTheSameArguments) {
  TDerivedRecorder R;
  {
    const TcxScopedLock A(&R, &TLockRecorder::Lock);
    // R is a derived object while the method pointer names its base, so the guard must accept the
    // two types separately.
    const TcxScopedLock B(&R, &TLockRecorder::LockWith, false);
    EXPECT_EQ(R.Count, 2);
  }
  EXPECT_EQ(R.Count, 0);
  // A gives L, B gives L-, then B leaves with U- and A with U.
  EXPECT_EQ(R.Calls, "LL-U-U") << "unlocked in the reverse order, each with its own argument";

  R.Calls.clear();
  EXPECT_THROW(
      {
        const TcxScopedLock A(&R, &TLockRecorder::Lock);
        throw std::runtime_error("leave");
      },
      std::runtime_error);
  EXPECT_EQ(R.Count, 0);
  EXPECT_EQ(R.Calls, "LU");
}

}  // namespace
