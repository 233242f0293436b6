// The masks' regular-expression engine against std::regex on typical input
// masks. Whole-text validation: ours is Reset, NextEx, IsFinal (the text is
// valid when every character was taken and the state is final); std::regex is
// regex_match on a prebuilt expression. The two must agree on every sample
// (exit 1 otherwise). Then the keystroke cost: Next and Prev with automatic
// insertion on, as the masked editor types and steps back.
//
//   regexpr_bench [ROUNDS [NAME]]   (NAME: time that pattern only)
#include "cxRegExpr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {
// One mask written twice: Ours in the engine's own syntax, where the literal colons and spaces
// stand in apostrophes, and Std in ECMAScript. Both have to accept the same texts, or main reports
// a disagreement.
struct TPattern {
  const char* Name;
  const char16_t* Ours;
  const char* Std;
  bool CaseInsensitive;
  // Good and bad texts mixed, so that refusals are checked and timed as well as matches.
  std::vector<std::string> Samples;  // ASCII
};

const std::vector<TPattern>& Patterns() {
  static const std::vector<TPattern> P = {
      {"date", u"\\d\\d-\\d\\d-\\d{4}", "\\d\\d-\\d\\d-\\d{4}", false,
       {"12-03-2024", "01-01-1999", "1-03-2024", "12-03-24", "aa-bb-cccc", "12-03-20245"}},
      {"time", u"([01]?\\d|2[0-3])':'[0-5]\\d(':'[0-5]\\d)?", "([01]?\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?", false,
       {"23:59", "7:05:09", "09:30", "24:00", "12:60", "12:3", "12:30:"}},
      {"phone", u"(\\(\\d\\d\\d\\)' ')?\\d\\d\\d-\\d\\d\\d\\d", "(\\(\\d\\d\\d\\) )?\\d\\d\\d-\\d\\d\\d\\d", false,
       {"(555) 123-4567", "123-4567", "(555)123-4567", "555-12345", "(55) 123-4567"}},
      {"ip", u"((25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1?\\d?\\d)",
       "((25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1?\\d?\\d)", false,
       {"192.168.1.255", "10.0.0.1", "255.255.255.255", "256.1.1.1", "1.2.3", "1.2.3.4.5"}},
      {"amount", u"\\d{1,3}(,\\d\\d\\d)*(\\.\\d\\d)?", "\\d{1,3}(,\\d\\d\\d)*(\\.\\d\\d)?", false,
       {"1,234,567.89", "12", "999.00", "1234", "1,23", "12.5"}},
      {"weekday", u"Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday",
       "Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday", false,
       {"Wednesday", "Sunday", "Thursday", "Sundays", "Wed", "monday"}},
      {"words", u"(yes|no|maybe)(' '(yes|no|maybe))*", "(yes|no|maybe)( (yes|no|maybe))*", true,
       {"YES no Maybe", "no", "maybe yes", "yes  no", "nope", "yes no may"}},
      {"iban", u"[A-Z]{2}\\d{2}(' '?[A-Z0-9]{4}){4}", "[A-Z]{2}\\d{2}( ?[A-Z0-9]{4}){4}", false,
       {"TR12 0006 4000 0011 2345", "DE891234ABCD5678EFGH", "TR12 0006 4000 0011 234", "T912 0006 4000 0011 2345"}},
      {"email", u"\\w+(\\.\\w+)*@\\w+(\\.\\w+)+", "\\w+(\\.\\w+)*@\\w+(\\.\\w+)+", false,
       {"first.last@example.com", "a@b.co", "a@b", "@b.com", "a..b@c.com"}},
      {"colour", u"#[0-9a-fA-F]{6}", "#[0-9a-fA-F]{6}", false, {"#1a2B3c", "#FFFFFF", "#12345", "#12345G", "123456"}},
      {"postcode", u"\\d{5}(-\\d{4})?", "\\d{5}(-\\d{4})?", false, {"34000", "90210-1234", "9021", "90210-12"}},
  };
  return P;
}

// Widens byte by byte without decoding, which is right only while the samples stay ASCII. The
// length is unchanged, so one character count serves both engines.
String Wide(const std::string& S) { return String(S.begin(), S.end()); }

// Every character taken (case-insensitive patterns give back their own case).
bool OursMatch(TcxRegExpr* R, const String& AText) {
  // The same R runs text after text, so the state left by the previous one has to go first.
  R->Reset();
  // Both tests are needed. The date pattern takes all 8 characters of "12-03-24" but is not yet in
  // a final state, while "12-03-20245" has one digit too many, which shows as a returned text
  // shorter than the input.
  return R->NextEx(AText).size() == AText.size() && R->IsFinal();
}

template <class F>
double Seconds(F&& Fn) {
  const auto T0 = std::chrono::steady_clock::now();
  Fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
}
}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number; the lower bound of 1 makes sure the best times
  // below are replaced by measured ones.
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr int Repeats = 400;
  bool Disagree = false;
  double WorstRatio = 0, WorstOurs = 0, KeystrokeTotal = 0;
  long KeystrokeCount = 0;
  const std::string Only = argc > 2 ? argv[2] : "";
  for (const TPattern& P : Patterns()) {
    if (!Only.empty() && Only != P.Name) continue;
    TOwned<TcxRegExpr> R(New<TcxRegExpr>());
    R->SetCaseInsensitive(P.CaseInsensitive);
    R->Compile(P.Ours);
    // Built outside the timed spans, so only matching is compared. icase mirrors
    // SetCaseInsensitive above; without it "YES no Maybe" would count as a disagreement.
    const std::regex Std(P.Std, P.CaseInsensitive ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript);
    std::vector<String> Texts;
    long Chars = 0;
    for (const std::string& S : P.Samples) {
      Texts.push_back(Wide(S));
      Chars += long(S.size());
      const bool Ours = OursMatch(R.get(), Texts.back()), Theirs = std::regex_match(S, Std);
      if (Ours != Theirs) {
        std::printf("regexpr %s: engines disagree on \"%s\" (ours %d, std::regex %d)\n", P.Name, S.c_str(), Ours, Theirs);
        Disagree = true;
      }
    }
    double BestOurs = 1e9, BestStd = 1e9;
    // Writes to a volatile cannot be dropped, so the compiler has to keep the matches whose
    // results are added to it.
    volatile int Sink = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
      // Both engines are timed in each round, so a passing load on the machine tends to touch
      // both, and the best round of each is kept.
      BestOurs = std::min(BestOurs, Seconds([&] {
                            for (int I = 0; I < Repeats; ++I)
                              for (const String& T : Texts) Sink = Sink + OursMatch(R.get(), T);
                          }));
      BestStd = std::min(BestStd, Seconds([&] {
                           for (int I = 0; I < Repeats; ++I)
                             for (const std::string& S : P.Samples) Sink = Sink + std::regex_match(S, Std);
                         }));
    }
    // The date samples have 58 characters, so a span covers 58 * 400 = 23200. Refused texts count
    // in full for both engines, even where matching stops early.
    const double OursNs = BestOurs * 1e9 / double(Chars * Repeats), StdNs = BestStd * 1e9 / double(Chars * Repeats);
    const double Ratio = OursNs / StdNs;
    std::printf("regexpr %s: ours %.0f ns/char, std::regex %.0f ns/char, ratio %.2f\n", P.Name, OursNs, StdNs, Ratio);
    if (Ratio > WorstRatio) {
      WorstRatio = Ratio;
      WorstOurs = OursNs;
    }

    // Keystrokes: each character typed, taken back and typed again.
    R->SetUpdateOn(true);
    KeystrokeTotal += Seconds([&] {
      for (int I = 0; I < Repeats; ++I)
        for (const String& T : Texts) {
          R->Reset();
          for (Char C : T) {
            Char Typed = C;
            // A refused character is skipped and the text goes on with the next, so Prev follows
            // only a character that was accepted.
            if (R->Next(Typed)) {
              R->Prev();
              R->Next(Typed);
            }
          }
        }
    });
    // One per sample character, though an accepted one costs three calls (Next, Prev, Next); the
    // printed keystroke time is for that whole group, averaged over the patterns run.
    KeystrokeCount += Chars * Repeats;
  }
  std::printf("regexpr worst: ratio %.2f, ours %.0f ns/char, keystroke %.0f ns\n", WorstRatio, WorstOurs,
              KeystrokeTotal * 1e9 / double(KeystrokeCount));
  return Disagree ? 1 : 0;
}
