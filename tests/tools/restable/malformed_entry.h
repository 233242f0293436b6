// A text list with an entry whose id is no literal: refused, not skipped.
#define BAD_TEXTS(X)                 \
  X(sGood, 0xE000, u"Good")          \
  X(sBad, BaseID + 1, u"Bad")
