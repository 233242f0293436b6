/*
 * Checks the two decisions behind hint animation: whether a hint may animate, from tick counts,
 * text length and a flag, and which style the requested one resolves to.
 */
#include "cxHintAnimation.h"

#include <gtest/gtest.h>

TEST(cxHintAnimation, PauseAndTextLength) {
  const Cardinal Last = 10000;
  EXPECT_FALSE(cxHintCanAnimate(Last + 250, Last, 10, true));  // a second hint within 250 ms
  EXPECT_TRUE(cxHintCanAnimate(Last + 251, Last, 10, true));
  EXPECT_TRUE(cxHintCanAnimate(Last + 1000, Last, 99, true));
  EXPECT_FALSE(cxHintCanAnimate(Last + 1000, Last, 100, true));
  EXPECT_FALSE(cxHintCanAnimate(Last + 1000, Last, 10, false));
  // The tick count wrapping around does not make the pause look huge.
  EXPECT_FALSE(cxHintCanAnimate(100, 0xFFFFFFF0u, 10, true));
  // Unsigned subtraction across the wrap gives 300 + 16 = 316 ms, past the 250 ms limit; the call
  // above gets only 116.
  EXPECT_TRUE(cxHintCanAnimate(300, 0xFFFFFFF0u, 10, true));
}

TEST(cxHintAnimation, SystemSettingsDecideTheStyle) {
  for (Integer I = cxhaSlideFromLeft; I <= cxhaNone; ++I) {
    const auto S = TcxHintAnimationStyle(I);
    EXPECT_EQ(cxGetHintAnimationStyle(S, false, true), cxhaNone) << I;  // tooltip animation off
  }
  // The last flag decides what cxhaAuto becomes; an explicit cxhaSlideUpward passes through
  // unchanged.
  EXPECT_EQ(cxGetHintAnimationStyle(cxhaAuto, true, true), cxhaFadeIn);
  EXPECT_EQ(cxGetHintAnimationStyle(cxhaAuto, true, false), cxhaSlideDownward);
  EXPECT_EQ(cxGetHintAnimationStyle(cxhaSlideUpward, true, true), cxhaSlideUpward);
  EXPECT_EQ(cxGetHintAnimationStyle(cxhaNone, true, true), cxhaNone);
}
