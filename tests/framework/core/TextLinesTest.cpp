// The line list a memo keeps beside its text: its single-line edits give
// the lines that rewriting the whole text gave, the lines they do not touch
// keep their own breaks, and no CR of one line meets the LF of another.
#include "TextLines.h"
#include "NvTestLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nv::test::JoinLines;
using nv::test::SplitLines;

std::vector<String> TlHeld(const TTextLines& L) {
  std::vector<String> R;
  for (Integer I = 0; I < L.Count(); ++I) R.push_back(L.Line(I));
  return R;
}

enum TTlOp { tlPut, tlInsert, tlDelete };

// Every edit at every index of each text, with plain, empty and broken lines.
TEST(TextLines, EditsGiveTheLinesOfTheFullRewrite) {
  const String Texts[] = {u"",          u"a",           u"a\r\n",      u"\r\n",         u"a\rb\nc\r\nd",
                          u"a\n\nb\r\n", u"\r\r\n\n",    u"one\r\ntwo", u"x\r",          u"a\r\n\r\nb\r\n"};
  const String With[] = {u"new", u"", u"p\nq", u"r\r\n", u"\nh", u"\r\n"};
  for (const String& Text : Texts)
    for (TTlOp Op : {tlPut, tlInsert, tlDelete})
      for (const String& S : With) {
        const Integer N = Integer(SplitLines(Text).size());
        for (Integer I = 0; I < N + (Op == tlInsert ? 1 : 0); ++I) {
          SCOPED_TRACE(testing::Message() << "op " << Op << " at " << I << " of '" << UTF8Encode(Text)
                                          << "' with '" << UTF8Encode(S) << "'");
          TTextLines L;
          L.Assign(Text);
          ASSERT_EQ(TlHeld(L), SplitLines(Text));
          std::vector<String> Old = SplitLines(Text);
          TTextLines::TChange C;
          if (Op == tlPut) Old[size_t(I)] = S, C = L.Put(I, S);
          if (Op == tlInsert) Old.insert(Old.begin() + I, S), C = L.Insert(I, S);
          if (Op == tlDelete) Old.erase(Old.begin() + I), C = L.Delete(I);
          const String Rewritten = JoinLines(Old);
          String T = Text;
          ASSERT_LE(C.Start, C.End);
          ASSERT_LE(C.End, T.size());
          EXPECT_EQ(C.Old, T.substr(C.Start, C.End - C.Start));
          T.replace(C.Start, C.End - C.Start, C.With);
          EXPECT_EQ(SplitLines(T), SplitLines(Rewritten));
          EXPECT_EQ(L.TextLength(), T.size());
          // A written line that holds breaks is split as the text is.
          EXPECT_EQ(TlHeld(L), SplitLines(T));
          EXPECT_EQ(L.Join(), T);
          // The lines hold that text and no other: one character changed
          // anywhere, a break's kind included, or one short.
          EXPECT_TRUE(L.Holds(T));
          for (size_t K = 0; K < T.size(); ++K) {
            String Other = T;
            Other[K] = Other[K] == u'\n' ? u'\r' : Other[K] == u'\r' ? u'\n' : u'Z';
            EXPECT_FALSE(L.Holds(Other)) << K;
          }
          if (!T.empty()) {
            EXPECT_FALSE(L.Holds(T.substr(0, T.size() - 1)));
          }
          for (Integer K = 0; K < L.Count(); ++K) {
            EXPECT_EQ(T.substr(L.LineStart(K), L.Line(K).size()), L.Line(K)) << K;
          }
          // A text as the rewrite leaves it comes out the same, byte for byte.
          if (Text == JoinLines(SplitLines(Text))) {
            EXPECT_EQ(T, Rewritten);
          }
          // A line added after it starts a line of its own.
          C = L.Insert(L.Count(), u"z");
          T.replace(C.Start, C.End - C.Start, C.With);
          Old.push_back(u"z");
          EXPECT_EQ(SplitLines(T), SplitLines(JoinLines(Old)));
        }
      }
}

// Runs of edits keep the starts of the lines after them, and the state of
// the last line's break, right.
TEST(TextLines, RunsOfEditsStayInStep) {
  for (const String& Start : {String(u"a\nbb\r\nccc\rdddd"), String(u"\r\n\n\r"), String(u"x")}) {
    TTextLines L;
    String T = Start;
    L.Assign(T);
    std::vector<String> Model = SplitLines(T);
    auto Apply = [&](const TTextLines::TChange& C) { T.replace(C.Start, C.End - C.Start, C.With); };
    unsigned Seed = 7;
    for (Integer K = 0; K < 400; ++K) {
      Seed = Seed * 1103515245u + 12345u;
      const Integer N = L.Count();
      const Integer I = N ? Integer((Seed >> 8) % unsigned(N)) : 0;
      const unsigned Kind = (Seed >> 4) % 7;
      const String S = Kind == 0 ? String() : Kind == 1 ? u"\nl" + IntToStr(K) : u"l" + IntToStr(K);
      switch ((Seed >> 16) % 4) {
        case 0: Apply(L.Insert(I, S)), Model.insert(Model.begin() + I, S); break;
        case 1: Apply(L.Insert(N, S)), Model.push_back(S); break;
        case 2: if (N) Apply(L.Put(I, S)), Model[size_t(I)] = S; break;
        default: if (N) Apply(L.Delete(I)), Model.erase(Model.begin() + I); break;
      }
      Model = SplitLines(JoinLines(Model));
      ASSERT_EQ(TlHeld(L), Model) << K;
      ASSERT_EQ(SplitLines(T), Model) << K;
      ASSERT_EQ(L.TextLength(), T.size()) << K;
    }
    EXPECT_EQ(L.Join(), T);
  }
}

}  // namespace
