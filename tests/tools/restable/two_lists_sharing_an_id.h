// Two lists that give one id twice: the string-table writer must refuse them.
#define FIRST_TEXTS(X)            \
  X(sFirstA, 0xE000, u"One")      \
  X(sFirstB, 0xE001, u"Two")
#define SECOND_TEXTS(X)           \
  X(sSecondA, 0xE001, u"Three")
