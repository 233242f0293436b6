/*
 * Checks the regular expression compiler and the automaton it builds, which reads a text one
 * character at a time. Compile collects the faults it finds and throws, or leaves the automaton
 * ready; from there Next takes a character or refuses it, Prev undoes the last step and IsFinal
 * tells whether the text so far is complete. The position lives in the expression object, so an
 * object used for a second text needs Reset first. With SetUpdateOn(true) the automaton also puts
 * in fixed characters by itself and reports them through two events. The last tests hold limits on
 * time, size and nesting depth.
 */
#include "cxEditConsts.h"
#include "cxRegExpr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

std::string U8(const String& S) { return UTF8Encode(S); }

TOwned<TcxRegExpr> Compiled(const String& APattern, bool ACaseInsensitive = false) {
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  R->SetCaseInsensitive(ACaseInsensitive);
  R->Compile(APattern);
  return R;
}

// The whole text is accepted and complete.
bool Matches(TcxRegExpr* R, const String& AText) {
  R->Reset();
  for (Char C : AText)
    if (!R->Next(C)) return false;
  return R->IsFinal();
}

bool Matches(const String& APattern, const String& AText) { return Matches(Compiled(APattern).get(), AText); }

// The full messages of a failing compile.
std::vector<String> Errors(const String& APattern) {
  // Declared outside the try, since the exception hands out a pointer to the expression's own
  // error list and not a copy; the messages are turned into strings while R still lives.
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  try {
    R->Compile(APattern);
  } catch (const EcxRegExprError& E) {
    EXPECT_EQ(E.Errors(), &R->Errors());
    EXPECT_FALSE(R->IsCompiled());
    std::vector<String> Messages;
    for (Integer I = 0; I < E.Errors()->Count(); ++I) Messages.push_back(E.Errors()->Items(I).GetFullMessage());
    return Messages;
  }
  return {};
}

// ---------------------------------------------------------------------------
TEST(cxRegExpr, CompileErrorsWithTheirPlaces) {
  struct TCase {
    const char16_t* Pattern;
    const char16_t* First;  // the first full message
  } Cases[] = {
      {u"", u"The source stream is empty"},
      {u" \t\r\n ", u"The source stream is empty"},
      {u"(a", u"Missing ')'"},
      {u"a)", u"Unnecessary ')'"},
      {u"'abc", u"Line1, Char5: Missing ' ' '"},
      {u"\\x4", u"Line1, Char4: Hexadecimal number expected"},
      {u"\\x4g", u"Line1, Char4: Hexadecimal number expected but 'g' found"},
      {u"\\ ", u"Line1, Char1: The space character is not allowed after '\\'"},
      {u"[a", u"Line1, Char3: Missing ']'"},
      {u"[a-", u"Line1, Char4: Missing ']'"},
      {u"a{1", u"Line1, Char4: Missing '}'"},
      {u"a{x}", u"Line1, Char3: Illegal 'x'"},
      {u"a{'}", u"Line1, Char3: Illegal ' ' '"},
      {u"()", u"Line1, Char2: The block should not be empty"},
      {u"(a|)", u"Line1, Char4: The block should not be empty"},
      {u"|a", u"Line1, Char1: The alternative should not be empty"},
      {u"a|", u"The alternative should not be empty"},
      {u"\\1(ab)", u"Line1, Char1: Too big reference number"},
      {u"[b-a]", u"Line1, Char4: The starting character of the subrange must be less than the finishing one"},
      {u"[a-b-c]", u"Line1, Char5: Illegal '-'"},
      {u"[]", u"Line1, Char2: Can't create empty enumeration"},
      {u"a{3,2}", u"Line1, Char5: Incorrect parameter quantifier"},
      {u"a{,2}", u"Line1, Char3: Incorrect parameter quantifier"},
      {u"{2}", u"Line1, Char1: Incorrect parameter quantifier"},
      {u"a?{2}", u"Line1, Char3: The parameter quantifier cannot be applied here"},
      {u"*a", u"Line1, Char1: Illegal quantifier '*'"},
      {u"a**", u"Line1, Char3: The '*' quantifier cannot be applied here"},
      {u"a*+", u"Line1, Char3: The '+' quantifier cannot be applied here"},
      {u"(a?)+", u"Line1, Char5: The '+' quantifier cannot be applied here"},
      {u"a\r\n   **", u"Line2, Char5: The '*' quantifier cannot be applied here"},
      // Oversized braces.
      {u"a{99999999999}", u"Line1, Char3: Illegal integer value"},
      {u"a{0,50000}", u"Line1, Char2: Incorrect parameter quantifier"},
      {u"a{1001}", u"Line1, Char2: Incorrect parameter quantifier"},
      {u"((a{100}){100}){100}", u"Line1, Char10: Incorrect parameter quantifier"},
  };
  for (const TCase& C : Cases) {
    const std::vector<String> E = Errors(C.Pattern);
    ASSERT_FALSE(E.empty()) << U8(C.Pattern);
    EXPECT_EQ(E.front(), C.First) << U8(C.Pattern);
  }
  // Every problem is reported, not only the first.
  EXPECT_EQ(Errors(u"{2}"), (std::vector<String>{u"Line1, Char1: Incorrect parameter quantifier",
                                                 u"Line1, Char2: Illegal integer value",
                                                 u"Line1, Char3: Illegal '}'"}));
  EXPECT_EQ(Errors(u"a**b**").size(), 2u);
}

TEST(cxRegExpr, FullMessageUsesTheCurrentWords) {
  // The place depends on both numbers: a character of 0 is left out, and a line of 0 drops the
  // whole place even though the character is 5.
  EXPECT_EQ(TcxRegExprError(2, u"text", 5).GetFullMessage(), u"Line2, Char5: text");
  EXPECT_EQ(TcxRegExprError(2, u"text", 0).GetFullMessage(), u"Line2: text");
  EXPECT_EQ(TcxRegExprError(0, u"text", 5).GetFullMessage(), u"text");
  cxSetResourceString(&scxRegExprLine, u"Sat\u0131r");
  cxSetResourceString(&scxRegExprChar, u"Karakter");
  EXPECT_EQ(TcxRegExprError(2, u"x", 5).GetFullMessage(), u"Sat\u0131r2, Karakter5: x");
  // Brings the built-in words back; tests below expect Line and Char in their messages again.
  DestroyResStringLists();
}

TEST(cxRegExpr, Matching) {
  // In a pattern /, : and \p stand for the date, time and decimal separators of the current format
  // settings, so the texts are built from those and the test holds under other locales.
  const String DateSep(1, FormatSettings.DateSeparator), TimeSep(1, FormatSettings.TimeSeparator);
  // Each row asks about the whole text, so a text that is only a good beginning gives false, as ab
  // does for ab*c. A ? after + makes the item optional: a+? accepts the empty text. Blocks are
  // numbered by their opening bracket: in (a(b))\2\1 block 1 is ab and block 2 is b, which gives
  // ab, b, ab.
  struct TCase {
    const char16_t* Pattern;
    String Text;
    bool Expected;
  } Cases[] = {
      {u"ab*c", u"ac", true},
      {u"ab*c", u"abbbc", true},
      {u"ab*c", u"ab", false},
      {u"ab*c", u"abd", false},
      {u"(a|bc)+d", u"abcad", true},
      {u"(a|bc)+d", u"d", false},
      {u"'(*) x'''", u"(*) x'", true},
      {u"a b  c", u"abc", true},
      {u"a b  c", u"a b c", false},
      {u"[a-c]x", u"bx", true},
      {u"[^0-9]", u"a", true},
      {u"[^0-9]", u"5", false},
      {u"[a-]", u"-", true},
      {u"[ a b ]", u"b", true},
      {u"[ a b ]", u" ", false},
      {u"[\\d.]+", u"1.5", true},
      {u"\\d{2,4}", u"12", true},
      {u"\\d{2,4}", u"1234", true},
      {u"\\d{2,4}", u"1", false},
      {u"\\d{2,4}", u"12345", false},
      {u"\\d{2}", u"12", true},
      {u"\\d{2,}", u"123456", true},
      {u"\\d{2,}", u"1", false},
      {u"x{0,2}y", u"y", true},
      {u"x{0,2}y", u"xxy", true},
      {u"x{0,2}y", u"xxxy", false},
      {u"x{0}y", u"y", true},
      {u"(ab)\\1", u"abab", true},
      {u"(ab)\\1", u"ab", false},
      {u"(a(b))\\2\\1", u"abbab", true},
      {u"\\x41\\x7a", u"Az", true},
      {u"\\w+", u"a_1Z", true},
      {u"\\W", u"_", false},
      {u"\\s\\S", u"\tx", true},
      {u"\\S", u" ", false},
      {u"\\D", u"7", false},
      {u".", u"\u015f", true},
      {u"a+?", u"", true},
      {u"\\d/\\d:\\d", String(u"1") + DateSep + u"2" + TimeSep + u"3", true},
      {u"\\d\\p\\d", String(u"1") + FormatSettings.DecimalSeparator + u"5", true},
      {u"a|b*", u"", true},
      {u"a(b?)", u"a", false},
      {u"a(b?)", u"ab", true},
      // Blocks that can match nothing under an unbounded count take what a starred
      // item takes; the empty text is complete only when the count may be 0,
      // since completeness follows the quantifiers.
      {u"(a?){1,}", u"", false},
      {u"(a?){1,}", u"aaaa", true},
      {u"(a?){1,}", u"ab", false},
      {u"(\\d*){2,}", u"", false},
      {u"(\\d*){2,}", u"123", true},
      {u"(\\d*){2,}", u"1a", false},
      {u"([0-9]?){0,}", u"", true},
      {u"([0-9]?){0,}", u"42", true},
      {u"([0-9]?){0,}", u"x", false},
      // Many blocks that can match nothing: a step reaches across all of them.
      {u"(b|a?){100}", u"bab", true},
      {u"(b|a?){100}", u"", false},
      {u"(b|a?){100}", String(100, u'b'), true},
      {u"(b|a?){100}", String(101, u'b'), false},
      {u"a{1000}", String(1000, u'a'), true},
      {u"a{1000}", String(999, u'a'), false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Matches(C.Pattern, C.Text), C.Expected) << U8(C.Pattern) << " / " << U8(C.Text);
}

TEST(cxRegExpr, SecondCompileStartsAfresh) {
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  EXPECT_THROW(R->Compile(u"(a"), EcxRegExprError);
  EXPECT_EQ(R->Errors().Count(), 1);
  EXPECT_EQ(R->Stream(), nullptr);
  R->Compile(u"ab");
  EXPECT_TRUE(R->IsCompiled());
  EXPECT_EQ(R->Errors().Count(), 0);
  EXPECT_EQ(R->Lexems().Count(), 2);
  EXPECT_EQ(R->Stream()->DataString(), u"ab");
  EXPECT_TRUE(Matches(R.get(), u"ab"));
  EXPECT_THROW(R->Compile(u"[]"), EcxRegExprError);
  // The automaton compiled from ab must not stay in use once a later compile fails.
  EXPECT_FALSE(R->IsCompiled());
  // The cast picks the overload that takes a stream. Its error is item 0, so the one left by [] is
  // gone.
  EXPECT_THROW(R->Compile(static_cast<TStream*>(nullptr)), EcxRegExprError);
  EXPECT_EQ(R->Errors().Items(0).GetFullMessage(), u"The source stream is not assigned");
}

TEST(cxRegExpr, PrintShowsTheTree) {
  // Alternatives and blocks are printed as nested pairs of marks. A quantifier follows the arrow,
  // for an item on its own line and for a block on its closing mark; without one nothing follows
  // the arrow.
  TOwned<TcxRegExpr> R = Compiled(u"a(b|c)*");
  EXPECT_EQ(R->Print(), u"<Start_Alt>\r\nitem --> \r\n<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\n<Finish_Alt>\r\n"
                        u"<Start_Alt>\r\nitem --> \r\n<Finish_Alt>\r\n<Finish_Block> --> *\r\n<Finish_Alt>\r\n");
  EXPECT_EQ(Compiled(u"a?b+")->Print(), u"<Start_Alt>\r\nitem --> ?\r\nitem --> +\r\n<Finish_Alt>\r\n");
}

// ---------------------------------------------------------------------------
TEST(cxRegExprAutomat, StepsUndoAndFinality) {
  TOwned<TcxRegExpr> R = Compiled(u"a*b");
  EXPECT_TRUE(R->IsStart());
  EXPECT_FALSE(R->IsFinal());
  for (Integer I = 0; I < 3; ++I) {
    Char A = u'a';
    EXPECT_TRUE(R->Next(A));
    EXPECT_FALSE(R->IsFinal());
  }
  Char B = u'b';
  EXPECT_TRUE(R->Next(B));
  EXPECT_TRUE(R->IsFinal());
  Char C = u'c';
  // A refused character must leave the position alone: the state is still final, and the Prev
  // calls below undo b and the three a, four accepted steps in all, before the start is reached.
  EXPECT_FALSE(R->Next(C));
  EXPECT_TRUE(R->IsFinal());
  EXPECT_TRUE(R->Prev());
  EXPECT_FALSE(R->IsFinal());
  for (Integer I = 0; I < 3; ++I) EXPECT_TRUE(R->Prev());
  EXPECT_TRUE(R->IsStart());
  EXPECT_FALSE(R->Prev());
  EXPECT_EQ(R->NextEx(u"xaxb"), u"ab");
  EXPECT_TRUE(R->IsFinal());
  R->Reset();
  EXPECT_TRUE(R->IsStart());
  EXPECT_TRUE(Compiled(u"a?|b*")->IsFinal());
}

TEST(cxRegExprAutomat, CaseInsensitiveMatchesTakeThePatternsCase) {
  TOwned<TcxRegExpr> R = Compiled(u"ab[cd]", true);
  Char T = u'A';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(T, u'a');
  T = u'b';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(T, u'b');
  T = u'D';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(T, u'd');
  EXPECT_TRUE(R->IsFinal());

  // Case is ignored for single characters, alone or listed in brackets, but not for a subrange: Q
  // lies outside a-z and stays refused.
  TOwned<TcxRegExpr> Range = Compiled(u"[a-z]", true);
  T = u'Q';
  EXPECT_FALSE(Range->Next(T));
  TOwned<TcxRegExpr> Sensitive = Compiled(u"a");
  T = u'A';
  EXPECT_FALSE(Sensitive->Next(T));
}

struct TInsertionLog {
  // Grows only: an undone insertion raises Deleted and takes nothing out of here, which is why one
  // separator inserted twice later reads as two.
  String Inserted;
  Integer Deleted = 0;
  // The handlers keep this object's address, so the log must stay in place while R can still call
  // them. To see what Compile inserts, attach before compiling.
  void Attach(TcxRegExpr* R) {
    R->OnSymbolUpdate = TcxSymbolUpdateEvent::Bind([this](Char C) { Inserted += C; });
    R->OnSymbolDelete = TcxSymbolDeleteEvent::Bind([this] { ++Deleted; });
  }
};

TEST(cxRegExprAutomat, AutomaticInsertionAndItsUndoing) {
  TOwned<TcxRegExpr> R = Compiled(u"\\d\\d-\\d\\d");
  TInsertionLog Log;
  Log.Attach(R.get());
  R->SetUpdateOn(true);
  Char T = u'1';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(Log.Inserted, u"");
  T = u'2';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(Log.Inserted, u"-");
  EXPECT_FALSE(R->IsFinal());
  // One step back undoes the digit 2 together with the separator it brought, and the deletion is
  // reported once.
  EXPECT_TRUE(R->Prev());
  EXPECT_EQ(Log.Deleted, 1);
  // Back after the first digit: a second digit is due, and the separator again.
  T = u'7';
  EXPECT_TRUE(R->Next(T));
  EXPECT_EQ(Log.Inserted, u"--");

  // Never past a final state.
  TOwned<TcxRegExpr> Optional = Compiled(u"\\d-?");
  TInsertionLog Log2;
  Log2.Attach(Optional.get());
  Optional->SetUpdateOn(true);
  T = u'5';
  // After 5 the text is complete without the separator, so it is left to the user although it is
  // the one character that could follow.
  EXPECT_TRUE(Optional->Next(T));
  EXPECT_EQ(Log2.Inserted, u"");

  // A fixed first character is inserted by the compile itself.
  TOwned<TcxRegExpr> Leading(New<TcxRegExpr>());
  TInsertionLog Log3;
  Log3.Attach(Leading.get());
  Leading->SetUpdateOn(true);
  Leading->Compile(u"-\\d");
  EXPECT_EQ(Log3.Inserted, u"-");
  EXPECT_FALSE(Leading->IsStart());
  // There is no typed character to go back over, so the result is false; even so the inserted
  // character is taken away and the start is reached.
  EXPECT_FALSE(Leading->Prev());
  EXPECT_EQ(Log3.Deleted, 1);
  EXPECT_TRUE(Leading->IsStart());
}

TEST(cxRegExprAutomat, EmptyableBlocksUnderUnboundedCountsEnd) {
  // Block states that link back to themselves are crossed once per step,
  // when typing and when looking for characters to insert.
  for (const char16_t* Pattern : {u"(a?){1,}", u"x(\\d*){2,}y", u"(([0-9]?){0,}-?){1,}"}) {
    TOwned<TcxRegExpr> R(New<TcxRegExpr>());
    R->SetUpdateOn(true);
    R->Compile(Pattern);
    EXPECT_FALSE(R->NextEx(u"xa1-2a-y").empty()) << U8(Pattern);
    R->Reset();
    Char T = u'a';
    R->Next(T);
    R->Prev();
  }
}

TEST(cxRegExprAutomat, NestedCountsStepInLinearTime) {
  // Counts of counts of an optional item make thousands of states behind
  // long chains of connectors; every step still crosses each once (it took
  // minutes, and the connectors' recursion went thousands of calls deep).
  const auto Start = std::chrono::steady_clock::now();
  // The two counts multiply to about 40 x 40 = 1600 optional items, and the reference adds the
  // block once more. The measured time includes this compile.
  TOwned<TcxRegExpr> R = Compiled(u"(c?){40,}{40,}\\1");
  R->SetUpdateOn(true);
  EXPECT_EQ(R->NextEx(u"cccxc"), u"cccc");
  EXPECT_TRUE(R->IsFinal());
  EXPECT_TRUE(R->Prev());
  R->SetCaseInsensitive(true);
  EXPECT_EQ(R->NextEx(u"CC"), u"cc");
  R->Reset();
  EXPECT_TRUE(R->IsStart());
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  EXPECT_LT(Seconds, 30.0);
  // Twice the counts pass the size limit of the character items.
  EXPECT_EQ(Errors(u"(c?){80,}{80,}\\1"),
            std::vector<String>{u"Line1, Char10: Incorrect parameter quantifier"});
}

TEST(cxRegExpr, AutomatonSizeIsBounded) {
  // Each optional symbol connects to every one after it up to the first
  // that must be there: a long run of them is quadratic in connections.
  auto Run = [](Integer N) {
    String P;
    for (Integer I = 0; I < N; ++I) P += u"a?";
    return P + u"b";
  };
  // The start reaches 501 symbols, the first a reaches 500, and so on down to 1: 501 x 502 / 2 =
  // 125,751 connections, over the limit.
  const std::vector<String> E = Errors(Run(500));
  ASSERT_EQ(E.size(), 1u);
  EXPECT_EQ(E[0], u"The expression is too large: its automaton would need more than 100000 connections");
  // The same sum for 440 gives 441 x 442 / 2 = 97,461, just under the limit, so the pattern
  // compiles.
  TOwned<TcxRegExpr> R = Compiled(Run(440));
  EXPECT_TRUE(Matches(R.get(), u"aab"));
  EXPECT_TRUE(Matches(R.get(), u"b"));
  EXPECT_FALSE(Matches(R.get(), u"ba"));
}

TEST(cxRegExpr, DeepNestingIsRefused) {
  const String Deep = String(cxRegExprMaxNesting + 1, u'(') + u"a" + String(cxRegExprMaxNesting + 1, u')');
  const std::vector<String> E = Errors(Deep);
  ASSERT_FALSE(E.empty());
  // The opening brackets come first, so the one beyond the limit stands at the character with its
  // own number.
  EXPECT_EQ(E.front(), u"Line1, Char" + IntToStr(cxRegExprMaxNesting + 1) + u": Illegal '('");
  // Exactly the limit is still allowed.
  const String Fine = String(cxRegExprMaxNesting, u'(') + u"a" + String(cxRegExprMaxNesting, u')');
  EXPECT_TRUE(Matches(Fine, u"a"));
}

TEST(cxRegExprAutomat, NothingRunsBeforeACompile) {
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  Char T = u'a';
  try {
    // Without an automaton a step raises an error instead of returning false, which would look
    // like a refused character.
    R->Next(T);
    FAIL() << "no error";
  } catch (const EcxEditError& E) {
    EXPECT_EQ(E.Message(), u"Regular expression is not compiled");
  }
  EXPECT_THROW(R->Prev(), EcxEditError);
  EXPECT_THROW(R->IsFinal(), EcxEditError);
}

}  // namespace
