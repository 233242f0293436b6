/*
 * Compiles an edit mask written as a regular expression into an automaton of character positions
 * and steps that automaton forwards and back, one character at a time. The scanner turns the text
 * into lexemes, the parser builds a tree of alternatives, items and blocks from them, and the tree
 * then connects the state of each item to the states that may follow it. The automaton keeps the
 * set of states the input so far can be in, with a history of earlier sets for stepping back.
 * Scanner and parser collect their errors, and Compile throws them together; stepping before a
 * successful Compile throws as well. With insertion switched on, characters that can only be one
 * fixed symbol are entered by the automaton itself and reported through callbacks.
 */
#include "cxRegExpr.h"

#include "cxEditConsts.h"
#include "cxEditUtils.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Errors
String TcxRegExprError::GetFullMessage() const {
  if (FLine <= 0) return FMessage;
  String S = cxGetResourceString(scxRegExprLine) + IntToStr(FLine);
  if (FChar > 0) S += u", " + cxGetResourceString(scxRegExprChar) + IntToStr(FChar);
  return S + u": " + FMessage;
}

std::unique_ptr<TcxRegExprErrors> TcxRegExprErrors::Clone() const {
  auto R = std::make_unique<TcxRegExprErrors>();
  for (const auto& E : FItems) R->Add(E->Clone());
  return R;
}

// ---------------------------------------------------------------------------
// Character items
namespace {
bool SameIgnoringCase(Char A, Char B) { return AnsiUpperCase(String(1, A)) == AnsiUpperCase(String(1, B)); }
}  // namespace

// Items that accept more than one character keep this answer. It is what ends automatic insertion
// in front of them, because Equ fails as soon as one state has no fixed character.
bool TcxRegExprItem::FixedChar(Char&) const { return false; }

// An exact match leaves the token alone. When case is ignored and the caller allows a change, the
// token takes the case of the mask: with "A" in the mask a typed "a" is accepted and comes back as
// "A".
bool TcxRegExprSymbol::Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const {
  if (AToken == FValue) return true;
  if (!ACaseInsensitive || !SameIgnoringCase(AToken, FValue)) return false;
  if (ACanChangeCase) AToken = FValue;
  return true;
}
std::unique_ptr<TcxRegExprItem> TcxRegExprSymbol::Clone() const { return std::make_unique<TcxRegExprSymbol>(FValue); }
bool TcxRegExprSymbol::FixedChar(Char& ASymbol) const {
  ASymbol = FValue;
  return true;
}

// The separator is read from FormatSettings at each check and not stored at compile time, so an
// expression that is already compiled follows a change of the settings. FixedChar reads it the
// same way and must stay in step with this.
bool TcxRegExprTimeSeparator::Check(Char& AToken, bool, bool) const { return AToken == FormatSettings.TimeSeparator; }
std::unique_ptr<TcxRegExprItem> TcxRegExprTimeSeparator::Clone() const {
  return std::make_unique<TcxRegExprTimeSeparator>();
}
bool TcxRegExprTimeSeparator::FixedChar(Char& ASymbol) const {
  ASymbol = FormatSettings.TimeSeparator;
  return true;
}

bool TcxRegExprDateSeparator::Check(Char& AToken, bool, bool) const { return AToken == FormatSettings.DateSeparator; }
std::unique_ptr<TcxRegExprItem> TcxRegExprDateSeparator::Clone() const {
  return std::make_unique<TcxRegExprDateSeparator>();
}
bool TcxRegExprDateSeparator::FixedChar(Char& ASymbol) const {
  ASymbol = FormatSettings.DateSeparator;
  return true;
}

// Compares character codes with both ends included. The case flags play no part here: the range
// a-f takes "b" but not "B", even in an expression that ignores case.
bool TcxRegExprSubrange::Check(Char& AToken, bool, bool) const {
  return AToken >= FStartValue && AToken <= FFinishValue;
}
std::unique_ptr<TcxRegExprItem> TcxRegExprSubrange::Clone() const {
  return std::make_unique<TcxRegExprSubrange>(FStartValue, FFinishValue);
}

// All members are tried for an exact match before any is tried ignoring case. With [Aa] and a
// typed "a", a single pass ignoring case would stop at "A" and change the token, while the exact
// pass finds "a" and leaves it. In an inverse enumeration a match means refusal.
bool TcxRegExprUserEnumeration::Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const {
  for (const auto& I : FItems)
    if (I->CheckCaseSensitive(AToken, ACanChangeCase)) return !FInverse;
  if (ACaseInsensitive)
    for (const auto& I : FItems)
      if (I->Check(AToken, true, ACanChangeCase)) return !FInverse;
  return FInverse;
}
std::unique_ptr<TcxRegExprItem> TcxRegExprUserEnumeration::Clone() const {
  auto R = std::make_unique<TcxRegExprUserEnumeration>(FInverse);
  for (const auto& I : FItems) R->Add(I->Clone());
  return R;
}

// Comparing with FInverse lets one class serve both \d and \D: for the inverse item the answer is
// flipped.
bool TcxRegExprDigit::Check(Char& AToken, bool, bool) const { return cxIsDigitChar(AToken) != FInverse; }
std::unique_ptr<TcxRegExprItem> TcxRegExprDigit::Clone() const { return std::make_unique<TcxRegExprDigit>(FInverse); }

// Letters here are the unaccented Latin ones only; an accented letter fails \w and passes \W.
bool TcxRegExprIdLetter::Check(Char& AToken, bool, bool) const {
  const bool Id = (AToken >= u'a' && AToken <= u'z') || (AToken >= u'A' && AToken <= u'Z') || cxIsDigitChar(AToken) ||
                  AToken == u'_';
  return Id != FInverse;
}
std::unique_ptr<TcxRegExprItem> TcxRegExprIdLetter::Clone() const {
  return std::make_unique<TcxRegExprIdLetter>(FInverse);
}

bool TcxRegExprSpace::Check(Char& AToken, bool, bool) const { return IsSpaceChar(AToken) != FInverse; }
std::unique_ptr<TcxRegExprItem> TcxRegExprSpace::Clone() const { return std::make_unique<TcxRegExprSpace>(FInverse); }

bool TcxRegExprAll::Check(Char&, bool, bool) const { return true; }
std::unique_ptr<TcxRegExprItem> TcxRegExprAll::Clone() const { return std::make_unique<TcxRegExprAll>(); }

// ---------------------------------------------------------------------------
// Quantifiers
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprSimpleQuantifier::Clone() const {
  return std::make_unique<TcxRegExprSimpleQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprQuestionQuantifier::Clone() const {
  return std::make_unique<TcxRegExprQuestionQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprStarQuantifier::Clone() const {
  return std::make_unique<TcxRegExprStarQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprPlusQuantifier::Clone() const {
  return std::make_unique<TcxRegExprPlusQuantifier>();
}

// ---------------------------------------------------------------------------
// State sets
TcxRegExprPass cxRegExprNewPass() {
  // Numbers start at 1, which leaves 0 free to mean "no pass" in AddTo. Taking a new number makes
  // every mark left on the states out of date at once, so no walk has to clear marks first.
  static TcxRegExprPass Pass = 0;
  return ++Pass;
}

void TcxRegExprStates::Add(const TcxRegExprStates& AStates) {
  for (TcxRegExprState* S : AStates.FStates) Add(S);
}
bool TcxRegExprStates::IsFinal() const {
  return std::any_of(FStates.begin(), FStates.end(), [](const TcxRegExprState* S) { return S->IsFinal(); });
}
// The result starts empty, so a fresh set pass is enough to keep duplicates out; BeginSet is
// needed only where states may already be in the set.
TcxRegExprStates TcxRegExprStates::GetAllNextStates() const {
  TcxRegExprStates R;
  TcxRegExprState::TWalk W;
  W.Result = &R;
  W.Pass = cxRegExprNewPass();
  W.SetPass = cxRegExprNewPass();
  // One pass for every member: what one member's walk crossed, the others'
  // would only find again.
  for (const TcxRegExprState* S : FStates) S->GatherInto(W);
  return R;
}
// Works in two rounds: every member is stepped case-sensitively, and only then, if case is
// ignored, all of them again ignoring it. An exact match in any member therefore settles the token
// before a looser one could change it, and exact matches come first in the result.
void TcxRegExprStates::NextInto(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase,
                                TcxRegExprStates& AResult) const {
  // The result must be a different set from this one, since clearing it would otherwise empty the
  // members about to be walked. The automaton keeps a second set for this purpose.
  AResult.Clear();
  TcxRegExprState::TWalk W;
  W.Token = &AToken;
  W.CanChangeCase = ACanChangeCase;
  W.Result = &AResult;
  W.SetPass = cxRegExprNewPass();
  // A case-sensitive check never changes the token, so one pass serves every
  // member.
  W.Pass = cxRegExprNewPass();
  for (const TcxRegExprState* S : FStates) S->StepInto(false, W);
  if (!ACaseInsensitive) return;
  // Ignoring case, the first state to accept may change the token; members
  // after that walk again with the changed one.
  W.Pass = cxRegExprNewPass();
  Char Walked = AToken;
  for (const TcxRegExprState* S : FStates) {
    // Marks of the current pass mean "this block was already scanned with this token". Once the
    // token has changed case those scans no longer count, and without a new pass later members
    // would skip blocks that now accept.
    if (AToken != Walked) {
      W.Pass = cxRegExprNewPass();
      Walked = AToken;
    }
    S->StepInto(true, W);
  }
}
TcxRegExprStates TcxRegExprStates::Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const {
  TcxRegExprStates R;
  NextInto(AToken, ACaseInsensitive, ACanChangeCase, R);
  return R;
}
// Tells whether the input can go on with just one fixed character. After "(ab|ac)" is entered both
// candidates are "a", so the answer is true with "a"; one step later they are "b" and "c" and it
// is false. An empty set and a state without an item also give false. ASymbol may be overwritten
// even then, so use it only after true.
bool TcxRegExprStates::Equ(Char& ASymbol) const {
  if (FStates.empty()) return false;
  for (size_t I = 0; I < FStates.size(); ++I) {
    const TcxRegExprItem* Item = FStates[I]->Item();
    Char C;
    if (!Item || !Item->FixedChar(C)) return false;
    if (I == 0)
      ASymbol = C;
    else if (C != ASymbol)
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// States
TcxRegExprPass TcxRegExprState::BeginSet(const TcxRegExprStates& AResult) {
  // States already in the set get the new mark too. Without that, a walk adding to a set that is
  // not empty would enter them a second time.
  const TcxRegExprPass Pass = cxRegExprNewPass();
  for (const TcxRegExprState* S : AResult.Members()) S->FSetPass = Pass;
  return Pass;
}

void TcxRegExprState::AddTo(const TWalk& AWalk) const {
  TcxRegExprState* const Self = const_cast<TcxRegExprState*>(this);
  // Without a set pass the marks are left untouched and the set's own Add is used. MakeClosure
  // depends on this, because it can run in the middle of a step whose marks are still in use.
  if (!AWalk.SetPass) return AWalk.Result->Add(Self);
  if (FSetPass == AWalk.SetPass) return;
  FSetPass = AWalk.SetPass;
  // Goes past Add straight to the member list: the mark has already ruled out a duplicate, so no
  // search through the set is needed.
  AWalk.Result->Members().push_back(Self);
}

// Returns true the first time a pass reaches this block in a given kind of walk, which is what
// ends the circle from a repeated block's finish back to its start. Each kind has its own mark: 0
// and 1 for token walks with and without regard to case, 2 for gathering, 3 for closures. With a
// shared mark, a closure made during another walk would wipe that walk's marks and have its blocks
// crossed again.
bool TcxRegExprState::Cross(bool ACaseInsensitive, const TWalk& AWalk) const {
  TcxRegExprPass& Last = FPass[AWalk.Token ? size_t(ACaseInsensitive) : AWalk.ForClosure ? 3 : 2];
  if (Last == AWalk.Pass) return false;
  Last = AWalk.Pass;
  return true;
}

// Goes depth first through the connections, in the order they were made, with its own stack in
// place of recursion. Ordinary states are collected, or with a token only those that accept it;
// block states are passed through and never enter the result.
void TcxRegExprState::Walk(const TcxRegExprState* AFrom, bool ACaseInsensitive, bool AThenIgnoringCase,
                           TWalk& AWalk) {
  // The state whose connections are scanned, where, and how; a block state
  // crossed is scanned case-sensitively first and, in a scan that ignores
  // case, once more ignoring it, as its Check does. The scans it interrupts
  // wait on the stack.
  struct TScan {
    const TcxRegExprState* State;
    TcxRegExprState* const* Next;
    bool CaseInsensitive;
    bool ThenIgnoringCase;
  };
  thread_local std::vector<TScan> Waiting;
  // The stack is shared by the walks of a thread to keep its memory. Only entries above this mark
  // belong to the present call, and both ways out leave the stack at this height.
  const size_t Bottom = Waiting.size();
  TScan Scan{AFrom, AFrom->FStates.Members().data(), ACaseInsensitive, AThenIgnoringCase};
  TcxRegExprState* const* End = Scan.Next + AFrom->FStates.Members().size();
  size_t Scanned = 0;
  for (;;) {
    if (Scan.Next == End) {
      // The case-sensitive scan of a block is finished; the same connections are now gone through
      // once more ignoring case.
      if (Scan.ThenIgnoringCase) {
        Scan.CaseInsensitive = true;
        Scan.ThenIgnoringCase = false;
        Scan.Next = Scan.State->FStates.Members().data();
        continue;
      }
      if (Waiting.size() == Bottom) return;
      Scan = Waiting.back();
      Waiting.pop_back();
      // The end of the list is not stored with a waiting scan and has to be worked out again for
      // the state returned to.
      End = Scan.State->FStates.Members().data() + Scan.State->FStates.Members().size();
      continue;
    }
    const TcxRegExprState* S = *Scan.Next++;
    // The limits are tested only in walks without a token, and MakeClosure is what sets them. Cut
    // tells the caller that the result is incomplete and must not be used as the full set of
    // successors.
    if (!AWalk.Token && (++Scanned > AWalk.MaxScanned || AWalk.Result->Members().size() > AWalk.MaxResults)) {
      AWalk.Cut = true;
      Waiting.resize(Bottom);
      return;
    }
    if (S->FIsBlock) {
      if (!S->Cross(Scan.CaseInsensitive, AWalk)) continue;
      // Next has already moved past the block, so the waiting scan goes on with the connection
      // after it.
      Waiting.push_back(Scan);
      Scan = {S, S->FStates.Members().data(), false, Scan.CaseInsensitive && AWalk.Token};
      End = Scan.Next + S->FStates.Members().size();
    } else if (!AWalk.Token) {
      S->AddTo(AWalk);
    } else if (S->FItem &&
               S->FItem->Check(*AWalk.Token, Scan.CaseInsensitive, AWalk.CanChangeCase && AWalk.Result->Empty())) {
      // The token could change case only while the result was still empty. Once one state has
      // accepted, the others are checked against the character that state settled on, so all
      // states of a step stand for the same character.
      S->AddTo(AWalk);
    }
  }
}

// Steps through the cached closure when it can. Steps that ignore case walk the connections
// instead, since the cached checks are case-sensitive, and so do states whose closure was too long
// to keep. An unkept closure is an empty list, so FClosureKept must be asked before that list is
// taken for "no successors".
void TcxRegExprState::StepInto(bool ACaseInsensitive, TWalk& AWalk) const {
  const std::vector<TClosureEntry>& Entries = Closure();
  if (ACaseInsensitive || !FClosureKept) return Walk(this, ACaseInsensitive, false, AWalk);
  // A case-sensitive step checks the states the connections lead to in
  // traversal order, which is what the closure holds.
  for (const TClosureEntry& E : Entries)
    if (E.Check.Check(*AWalk.Token, AWalk.CanChangeCase && AWalk.Result->Empty())) E.State->AddTo(AWalk);
}

void TcxRegExprState::GatherInto(TWalk& AWalk) const {
  const std::vector<TClosureEntry>& Entries = Closure();
  if (!FClosureKept) return Walk(this, false, false, AWalk);
  for (const TClosureEntry& E : Entries) E.State->AddTo(AWalk);
}

// Caches the ordinary states reachable from here without consuming a character, each with a quick
// check of its item. FClosureMade is set even when the closure is too long to keep, so that the
// attempt need not be repeated at each step.
const std::vector<TcxRegExprState::TClosureEntry>& TcxRegExprState::MakeClosure() const {
  // Made for every state a step starts from: the set keeps its memory.
  thread_local TcxRegExprStates R;
  R.Clear();
  TWalk W;
  // SetPass is left unset on purpose: a closure can be made while an outer step is filling its
  // result, and new set marks would let duplicates into that result.
  W.Result = &R;
  W.Pass = cxRegExprNewPass();
  W.ForClosure = true;
  // Connector states count too: a long chain of them is no short closure.
  W.MaxResults = cxRegExprMaxClosure;
  W.MaxScanned = 4 * cxRegExprMaxClosure;
  Walk(this, false, false, W);
  FClosure.clear();
  // The walk tests the size before it looks at the next connection. A set that goes one over the
  // limit with its very last connection therefore comes back uncut, and the count catches it here.
  FClosureKept = !W.Cut && R.Count() <= cxRegExprMaxClosure;
  if (FClosureKept) {
    FClosure.reserve(size_t(R.Count()));
    for (TcxRegExprState* S : R.Members()) FClosure.push_back({S, S->FItem->FastCheck()});
  }
  FClosureMade = true;
  return FClosure;
}

// Adds to whatever AResult already holds, unlike NextInto, which clears its result first.
void TcxRegExprState::Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase,
                           TcxRegExprStates& AResult) const {
  TWalk W;
  W.Token = &AToken;
  W.CanChangeCase = ACanChangeCase;
  W.Result = &AResult;
  W.Pass = cxRegExprNewPass();
  W.SetPass = BeginSet(AResult);
  Walk(this, ACaseInsensitive, false, W);
}

void TcxRegExprState::GetAllNextStates(TcxRegExprStates& AResult) const {
  TWalk W;
  W.Result = &AResult;
  W.Pass = cxRegExprNewPass();
  W.SetPass = BeginSet(AResult);
  Walk(this, false, false, W);
}

void TcxRegExprState::Check(Char&, bool, bool, TcxRegExprStates&, TcxRegExprPass) const {}
void TcxRegExprState::GetSelf(TcxRegExprStates&, TcxRegExprPass) const {}

void TcxRegExprSimpleState::Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase,
                                  TcxRegExprStates& AResult, TcxRegExprPass) const {
  if (FValue && FValue->Check(AToken, ACaseInsensitive, ACanChangeCase))
    AResult.Add(const_cast<TcxRegExprSimpleState*>(this));
}

void TcxRegExprSimpleState::GetSelf(TcxRegExprStates& AResult, TcxRegExprPass) const {
  AResult.Add(const_cast<TcxRegExprSimpleState*>(this));
}

void TcxRegExprBlockState::Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase,
                                 TcxRegExprStates& AResult, TcxRegExprPass APass) const {
  TWalk W;
  W.Token = &AToken;
  W.CanChangeCase = ACanChangeCase;
  W.Result = &AResult;
  W.Pass = APass;
  W.SetPass = BeginSet(AResult);
  // The pass comes from the caller, so several states checked under one number cross this block
  // once for each way of treating case. A new number here would let blocks that lead to each other
  // go round without end.
  if (Cross(ACaseInsensitive, W)) Walk(this, false, ACaseInsensitive, W);
}

void TcxRegExprBlockState::GetSelf(TcxRegExprStates& AResult, TcxRegExprPass APass) const {
  TWalk W;
  W.Result = &AResult;
  W.Pass = APass;
  W.SetPass = BeginSet(AResult);
  if (Cross(false, W)) Walk(this, false, false, W);
}

// ---------------------------------------------------------------------------
// Parse tree
bool TcxRegExprParserItem::NotQuantifier() const {
  // The simple quantifier is the placeholder for "none". WithQuantifier relies on this to decide
  // whether an item can take a quantifier directly or has to be wrapped.
  return dynamic_cast<const TcxRegExprSimpleQuantifier*>(FQuantifier.get()) != nullptr;
}

// Copies the item and its quantifier into a new state; connections are not carried over. Copies
// therefore have to be made before CreateConnections, as the parser does.
std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserSimpleItem::Clone() const {
  return std::make_unique<TcxRegExprParserSimpleItem>(FState->Value()->Clone(), FQuantifier->Clone());
}

String TcxRegExprParserSimpleItem::Print() const { return u"item --> " + FQuantifier->Print() + u"\r\n"; }

TcxRegExprParserBlockItem::TcxRegExprParserBlockItem(std::unique_ptr<TcxRegExprParserAlts> AAlts,
                                                     std::unique_ptr<TcxRegExprQuantifier> AQuantifier)
    : TcxRegExprParserItem(std::move(AQuantifier)),
      FAlts(AAlts ? std::move(AAlts) : std::make_unique<TcxRegExprParserAlts>()),
      FFinishState(std::make_unique<TcxRegExprBlockState>()),
      FStartState(std::make_unique<TcxRegExprBlockState>()) {}

// A block can match nothing either because its quantifier lets it be left out or because its
// contents can be empty, as in "(a?)". The parser asks this before it allows "*" or "+".
bool TcxRegExprParserBlockItem::CanEmpty() const { return CanMissing() || FAlts->CanEmpty(); }

// Must agree with CreateConnections, because ParseExpr uses the count to refuse an expression
// before anything is connected. For "(ab|c)+" it is 1 for the loop, 2 for the starts a and c, 1
// for a to b, and 2 for the ends b and c: 6 in all.
Int64 TcxRegExprParserBlockItem::ConnectionCount() const {
  // As CreateConnections wires a block: the loop back, the start to the
  // alternatives and past them, the alternatives inside and their ends.
  Int64 N = (CanRepeat() ? 1 : 0) + FAlts->StartCount() + (FAlts->ThereIsEmptyAlt() ? 1 : 0) + FAlts->ConnectionCount();
  for (Integer A = 0; A < FAlts->Count(); ++A) N += FAlts->Items(A)->FinishCount();
  return N;
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserBlockItem::Clone() const {
  return std::make_unique<TcxRegExprParserBlockItem>(FAlts->Clone(), FQuantifier->Clone());
}

String TcxRegExprParserBlockItem::Print() const {
  return u"<Start_Block>\r\n" + FAlts->Print() + u"<Finish_Block> --> " + FQuantifier->Print() + u"\r\n";
}

bool TcxRegExprParserAlt::CanEmpty() const {
  return std::all_of(FItems.begin(), FItems.end(), [](const auto& I) { return I->CanEmpty(); });
}
bool TcxRegExprParserAlt::CanMissing() const {
  return std::all_of(FItems.begin(), FItems.end(), [](const auto& I) { return I->CanMissing(); });
}
std::unique_ptr<TcxRegExprParserAlt> TcxRegExprParserAlt::Clone() const {
  auto R = std::make_unique<TcxRegExprParserAlt>();
  R->FItems.reserve(FItems.size());
  for (const auto& I : FItems) R->Add(I->Clone());
  return R;
}
String TcxRegExprParserAlt::Print() const {
  String S = u"<Start_Alt>\r\n";
  for (const auto& I : FItems) S += I->Print();
  return S + u"<Finish_Alt>\r\n";
}
// Needs at least one item. Callers make sure of that by looking at the last item first.
std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserAlt::ExtractLastItem() {
  std::unique_ptr<TcxRegExprParserItem> R = std::move(FItems.back());
  FItems.pop_back();
  return R;
}
Integer TcxRegExprParserAlt::ItemCount() const {
  Integer N = 0;
  for (const auto& I : FItems) N += I->ItemCount();
  return N;
}

Int64 TcxRegExprParserAlt::ConnectionCount() const {
  Int64 N = 0;
  // From the back: the entries an item's exit connects to, which run up to
  // and including the first item that cannot be missing.
  Int64 Following = 0;
  for (size_t I = FItems.size(); I-- > 0;) {
    N += Following + FItems[I]->ConnectionCount();
    // For "ab?c", going backwards: c has nothing after it and leaves 1; b? adds 1 and, as it can
    // be missing, raises this to 2; a adds 2. That makes 3 connections: b to c, a to b and a to c.
    Following = FItems[I]->CanMissing() ? Following + 1 : 1;
  }
  return N;
}
// Counts what GetStartConnections adds, so the two loops have to stop at the same item. "a?bc"
// gives 2, because the text may begin with a or with b.
Int64 TcxRegExprParserAlt::StartCount() const {
  Int64 N = 0;
  for (const auto& I : FItems) {
    ++N;
    if (!I->CanMissing()) break;
  }
  return N;
}
// The counterpart of SetFinishConnection, counted from the back: "ab?c?" gives 3, since the text
// may end after any of the three.
Int64 TcxRegExprParserAlt::FinishCount() const {
  Int64 N = 0;
  for (size_t I = FItems.size(); I-- > 0;) {
    ++N;
    if (!FItems[I]->CanMissing()) break;
  }
  return N;
}

void TcxRegExprParserAlt::GetStartConnections(TcxRegExprStates& AResult) const {
  for (const auto& I : FItems) {
    AResult.Add(I->Entry());
    if (!I->CanMissing()) break;
  }
}

// Connects each item's exit to the entries that can come next, up to and including the first that
// cannot be missing. Blocks then have their insides connected in the same way, by recursion. It
// only adds, so it is meant to run once on a tree.
void TcxRegExprParserAlt::CreateConnections() {
  for (size_t I = 0; I < FItems.size(); ++I) {
    TcxRegExprParserItem* Item = FItems[I].get();
    for (size_t J = I + 1; J < FItems.size(); ++J) {
      Item->Exit()->Add(FItems[J]->Entry());
      if (!FItems[J]->CanMissing()) break;
    }
    if (auto* Block = dynamic_cast<TcxRegExprParserBlockItem*>(Item)) {
      // The loop runs between the two block states, so one connection repeats the whole block
      // however many starts and ends it has inside.
      if (Block->CanRepeat()) Block->FinishState()->Add(Block->StartState());
      TcxRegExprStates Starts;
      Block->Alts()->GetStartConnections(Starts);
      Block->StartState()->Add(Starts);
      // When every item of some alternative can be missing, the block can be passed straight
      // through. Without this connection the items after the block could not be reached on empty
      // contents.
      if (Block->Alts()->ThereIsEmptyAlt()) Block->StartState()->Add(Block->FinishState());
      Block->Alts()->CreateConnections();
      for (Integer A = 0; A < Block->Alts()->Count(); ++A)
        Block->Alts()->Items(A)->SetFinishConnection(Block->FinishState());
    } else if (Item->CanRepeat()) {
      // A repeated single item simply follows itself; it needs no block states around it.
      Item->Exit()->Add(Item->Exit());
    }
  }
}

void TcxRegExprParserAlt::SetFinishConnection(TcxRegExprState* AFinish) const {
  for (size_t I = FItems.size(); I-- > 0;) {
    FItems[I]->Exit()->Add(AFinish);
    if (!FItems[I]->CanMissing()) break;
  }
}

// The text may end after the last item, and after each earlier one as long as everything behind it
// can be missing. In "ab?" both a and b become final.
void TcxRegExprParserAlt::CreateFinalStates() {
  for (size_t I = FItems.size(); I-- > 0;) {
    FItems[I]->SetFinal();
    if (!FItems[I]->CanMissing()) break;
  }
}

bool TcxRegExprParserAlts::CanEmpty() const {
  return std::any_of(FAlts.begin(), FAlts.end(), [](const auto& A) { return A->CanEmpty(); });
}
bool TcxRegExprParserAlts::ThereIsEmptyAlt() const {
  return std::any_of(FAlts.begin(), FAlts.end(), [](const auto& A) { return A->CanMissing(); });
}
std::unique_ptr<TcxRegExprParserAlts> TcxRegExprParserAlts::Clone() const {
  auto R = std::make_unique<TcxRegExprParserAlts>();
  R->FAlts.reserve(FAlts.size());
  for (const auto& A : FAlts) R->AddAlt(A->Clone());
  return R;
}
String TcxRegExprParserAlts::Print() const {
  String S;
  for (const auto& A : FAlts) S += A->Print();
  return S;
}
// The alternatives are held by pointer, so the address returned stays valid while further
// alternatives are added.
TcxRegExprParserAlt* TcxRegExprParserAlts::AddAlt() {
  FAlts.push_back(std::make_unique<TcxRegExprParserAlt>());
  return FAlts.back().get();
}
Integer TcxRegExprParserAlts::ItemCount() const {
  Integer N = 0;
  for (const auto& A : FAlts) N += A->ItemCount();
  return N;
}
Int64 TcxRegExprParserAlts::ConnectionCount() const {
  Int64 N = 0;
  for (const auto& A : FAlts) N += A->ConnectionCount();
  return N;
}
Int64 TcxRegExprParserAlts::StartCount() const {
  Int64 N = 0;
  for (const auto& A : FAlts) N += A->StartCount();
  return N;
}
void TcxRegExprParserAlts::GetStartConnections(TcxRegExprStates& AResult) const {
  for (const auto& A : FAlts) A->GetStartConnections(AResult);
}
void TcxRegExprParserAlts::CreateConnections() {
  for (const auto& A : FAlts) A->CreateConnections();
}
void TcxRegExprParserAlts::CreateFinalStates() {
  for (const auto& A : FAlts) A->CreateFinalStates();
}

// ---------------------------------------------------------------------------
// Automaton
TcxRegExprAutomat::TcxRegExprAutomat(std::unique_ptr<TcxRegExprParserAlts> AExpr, TcxRegExpr* AOwner)
    : FOwner(AOwner), FExpr(std::move(AExpr)) {
  TcxRegExprStates Starts;
  FExpr->GetStartConnections(Starts);
  FStartState.Add(Starts);
  // An expression that accepts the empty text is already complete before the first character, so
  // the start state itself counts as final.
  if (FExpr->ThereIsEmptyAlt()) FStartState.SetFinal();
  FCurrentStates.Add(&FStartState);
}

// No connection leads back to the start state, so it is current only before the first step or
// after stepping back to the beginning.
bool TcxRegExprAutomat::IsStart() const {
  return !FCurrentStates.Empty() && FCurrentStates.State(0) == &FStartState;
}

// A refused token changes neither the current states nor the history, so the caller can simply try
// another one. The sets are swapped, not copied, and the old one serves as working memory for the
// next step.
bool TcxRegExprAutomat::Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) {
  FCurrentStates.NextInto(AToken, ACaseInsensitive, ACanChangeCase, FNextStates);
  if (FNextStates.Empty()) return false;
  Push(FCurrentStates);
  std::swap(FCurrentStates, FNextStates);
  return true;
}

// Earlier sets lie end to end in one list, with the end of each noted apart. Sets of 1, 3 and 2
// states give the ends 1, 4 and 6.
void TcxRegExprAutomat::Push(const TcxRegExprStates& AStates) {
  FHistory.insert(FHistory.end(), AStates.Members().begin(), AStates.Members().end());
  FHistoryEnds.push_back(FHistory.size());
}

// Undoes one Push. With the ends 1, 4 and 6 the last set is the stretch from 4 to 6; it is handed
// out and the list is cut back to 4. With no history it returns false and leaves AStates as it
// was.
bool TcxRegExprAutomat::Pop(TcxRegExprStates& AStates) {
  if (FHistoryEnds.empty()) return false;
  FHistoryEnds.pop_back();
  const size_t Start = FHistoryEnds.empty() ? 0 : FHistoryEnds.back();
  AStates.Members().assign(FHistory.begin() + ptrdiff_t(Start), FHistory.end());
  FHistory.resize(Start);
  return true;
}

bool TcxRegExprAutomat::Prev() { return Pop(FCurrentStates); }

void TcxRegExprAutomat::Reset() {
  FHistory.clear();
  FHistoryEnds.clear();
  FCurrentStates.Clear();
  FCurrentStates.Add(&FStartState);
}

// Enters characters by itself for as long as the next states allow a single fixed one. For "\d-\d"
// a typed 5 is followed by "-", and insertion stops at the second digit. It also stops at a final
// state, since the text may be complete there.
void TcxRegExprAutomat::Update() {
  if (IsFinal()) return;
  TcxRegExprStates N = GetAllNextStates();
  Char C;
  // Every step consumes a character item of a finite expression, but a loop
  // of fixed characters could still run on; the cap keeps that finite.
  for (Integer Steps = 0; N.Equ(C) && Steps < 65536; ++Steps) {
    FOwner->SymbolUpdate(C);
    // Each inserted character gets its own history entry, as a typed one does, so Pop takes them
    // back one by one.
    Push(FCurrentStates);
    FCurrentStates = std::move(N);
    if (IsFinal()) return;
    N = GetAllNextStates();
  }
}

// Takes back what Update inserted, down to the last character that was not forced. For "\d-\d"
// after "5-", the earlier set could go on only with "-" and was not final, so "-" is reported as
// deleted; the digit has no fixed character and ends the loop. A fixed prefix goes back as far as
// the start state.
void TcxRegExprAutomat::ReUpdate() {
  Char C;
  while (FCurrentStates.Equ(C)) {
    TcxRegExprStates P;
    if (!Pop(P)) return;
    if (!P.GetAllNextStates().Equ(C) || P.IsFinal()) {
      // This character was not inserted automatically, so it stays. Pop has already taken the
      // earlier set off the history, and it must go back or the next Prev would jump one step too
      // far.
      Push(P);
      return;
    }
    FOwner->SymbolDelete();
    FCurrentStates = std::move(P);
  }
}

// ---------------------------------------------------------------------------
// TcxRegExpr
void TcxRegExpr::Create() {
  inherited::Create();
  FStream = New<TStringStream>();
  FErrors = std::make_unique<TcxRegExprErrors>();
  FLexems = std::make_unique<TcxLexems>();
}

void TcxRegExpr::Destroy() {
  // Clear works on the stream, which may not exist if Create did not get that far.
  if (FStream) Clear();
  FreeAndNil(FStream);
  FLexems.reset();
  FErrors.reset();
  inherited::Destroy();
}

// Returns to the state before a compile. The settings for insertion and for ignoring case are left
// alone, as are the callbacks, so they carry over to the next expression.
void TcxRegExpr::Clear() {
  FStream->Clear();
  FErrors->Clear();
  FLexems->Clear();
  // These are bare pointers into the parse tree and own nothing.
  FBlocks.clear();
  FAutomat.reset();
  FIndex = FLexemIndex = FChar = 0;
  FLine = 1;
  FCompiled = false;
  FText.clear();
  FItemCount = 0;
}

void TcxRegExpr::Compile(const String& AText) {
  TOwned<TStringStream> S(New<TStringStream>(AText));
  Compile(S.get());
}

// Scans, then parses, and throws after either stage if errors were collected; the parser therefore
// only sees lexemes that were scanned without error. FCompiled is set at the very end, so after a
// failure the stepping methods throw until a later compile succeeds.
void TcxRegExpr::Compile(TStream* AStream) {
  if (FFirstExpr)
    FFirstExpr = false;
  else
    Clear();
  if (!AStream) {
    AddError(cxGetResourceString(scxRegExprNotAssignedSourceStream));
    throw EcxRegExprError(FErrors.get());
  }
  // A count of 0 makes CopyFrom take the whole source stream from its beginning, wherever it was
  // positioned.
  FStream->CopyFrom(AStream, 0);
  FText = FStream->DataString();
  // True for an empty text as well as for one made only of blanks.
  if (std::all_of(FText.begin(), FText.end(), IsSpaceChar)) {
    AddError(cxGetResourceString(scxRegExprEmptySourceStream));
    throw EcxRegExprError(FErrors.get());
  }
  ScanExpr();
  if (FErrors->Count() > 0) throw EcxRegExprError(FErrors.get());
  ParseExpr();
  if (FErrors->Count() > 0) throw EcxRegExprError(FErrors.get());
  FCompiled = true;
  // With insertion already on, a fixed prefix of the mask is entered right away, so OnSymbolUpdate
  // can be called from inside Compile.
  if (FUpdateOn) FAutomat->Update();
}

void TcxRegExpr::TestCompiledStatus() const {
  if (!FCompiled) throw EcxEditError(cxGetResourceString(scxRegExprNotCompiled));
}

// The token may come back in the case of the mask, so callers should keep AToken and not the
// character they passed in. Characters inserted after it are reported only through OnSymbolUpdate.
bool TcxRegExpr::Step(Char& AToken) {
  const bool Accepted = FAutomat->Next(AToken, FCaseInsensitive, true);
  if (Accepted && FUpdateOn && !FAutomat->IsFinal()) FAutomat->Update();
  return Accepted;
}

bool TcxRegExpr::Next(Char& AToken) {
  TestCompiledStatus();
  return Step(AToken);
}

// Refused characters are left out and do not end the run: "1a2" against "\d\d" gives "12". The
// result holds only characters taken from the string, not those inserted between them.
String TcxRegExpr::NextEx(const String& AString) {
  TestCompiledStatus();
  String R;
  R.reserve(AString.size());
  for (Char C : AString)
    if (Step(C)) R += C;
  return R;
}

bool TcxRegExpr::Prev() {
  TestCompiledStatus();
  // Inserted characters have to go first, so that the step below removes the character that
  // brought them. In "\d-\d" after "5-", this undoes "-" and Prev undoes 5. After a fixed prefix
  // alone nothing is left to step back over, and the result is false.
  if (FUpdateOn) FAutomat->ReUpdate();
  return FAutomat->Prev();
}

void TcxRegExpr::Reset() {
  TestCompiledStatus();
  // Goes back to the bare start and does not enter a fixed prefix again, even with insertion on.
  // Calling SetUpdateOn with true does that.
  FAutomat->Reset();
}

bool TcxRegExpr::IsFinal() const {
  TestCompiledStatus();
  return FAutomat->IsFinal();
}

bool TcxRegExpr::IsStart() const {
  TestCompiledStatus();
  return FAutomat->IsStart();
}

String TcxRegExpr::Print() const {
  TestCompiledStatus();
  return FAutomat->Print();
}

// Switching on inserts at once at the current position, and does so again if insertion was on
// already. Switching off removes nothing. Before a compile only the setting is stored, and Compile
// acts on it.
void TcxRegExpr::SetUpdateOn(bool AValue) {
  FUpdateOn = AValue;
  if (AValue && FCompiled) FAutomat->Update();
}

void TcxRegExpr::SymbolUpdate(Char ASymbol) {
  if (OnSymbolUpdate) OnSymbolUpdate(ASymbol);
}

void TcxRegExpr::SymbolDelete() {
  if (OnSymbolDelete) OnSymbolDelete();
}

// ---------------------------------------------------------------------------
// Scanner
namespace {
String Quoted(const TResStringRec& AText, const String& AArg) { return Format(cxGetResourceString(AText), {AArg}); }
bool IsHexDigit(Char C) { return cxIsDigitChar(C) || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }
// Setting bit 0x20 turns A to F into a to f, so "B" (0x42) becomes 0x62 and gives 11. Call it only
// for characters that IsHexDigit accepts.
Integer HexValue(Char C) { return cxIsDigitChar(C) ? C - u'0' : (C | 0x20) - u'a' + 10; }
}  // namespace

// Reads without a bounds check, so callers ask AtEnd first. A carriage return raises the line and
// a line feed resets the column: after CR LF the next character is column 1 of the new line.
Char TcxRegExpr::GetToken() {
  const Char C = FText[size_t(FIndex++)];
  if (C == 13) ++FLine;
  if (C == 10)
    FChar = 0;
  else
    ++FChar;
  return C;
}

// Past the end it answers 0, so callers that must tell the end from a character ask AtEnd as well.
Char TcxRegExpr::LookToken(Integer AOffset) const {
  const Integer I = FIndex + AOffset;
  return I < Integer(FText.size()) ? FText[size_t(I)] : Char(0);
}

void TcxRegExpr::AddLexem(TcxRegExprLexemCode ACode, const String& AValue, Integer ALine, Integer AChar) {
  TcxLexem L;
  L.Char = AChar;
  L.Code = ACode;
  L.Line = ALine;
  L.Value = AValue;
  FLexems->Add(L);
}

void TcxRegExpr::AddError(const String& AMessage, Integer ALine, Integer AChar) {
  FErrors->Add(std::make_unique<TcxRegExprError>(ALine, AMessage, AChar));
}

void TcxRegExpr::SkipSpaces() {
  while (!AtEnd() && IsSpaceChar(LookToken(0))) GetToken();
}

// Blanks between lexemes are dropped, so "\d \d" means the same as "\d\d"; a blank that counts has
// to be quoted. Only the number of parentheses is checked here. A wrong order such as ")("
// balances out and is left for the parser to report.
void TcxRegExpr::ScanExpr() {
  Integer Depth = 0;
  while (!AtEnd()) {
    const Char C = GetToken();
    if (IsSpaceChar(C)) continue;
    // Taken after the character was read, so this is the position of the character itself, as
    // error messages show it.
    const Integer Line = FLine, Column = FChar;
    switch (C) {
      case u'(':
        ++Depth;
        AddLexem(relcSpecial, String(1, C), Line, Column);
        break;
      case u')':
        --Depth;
        AddLexem(relcSpecial, String(1, C), Line, Column);
        break;
      case u'*':
      case u'+':
      case u'?':
      case u'|': AddLexem(relcSpecial, String(1, C), Line, Column); break;
      case u'.': AddLexem(relcAll, String(1, C), Line, Column); break;
      case u'[':
        AddLexem(relcSpecial, String(1, C), Line, Column);
        ScanClass();
        break;
      case u'{':
        AddLexem(relcSpecial, String(1, C), Line, Column);
        ScanQuantifier();
        break;
      case u'\\': ScanEscape(); break;
      case u'\'': ScanString(); break;
      default: ScanSeparatorOrSymbol(C, Line, Column); break;
    }
  }
  if (Depth > 0) AddError(Quoted(scxRegExprMissing, u")"));
  if (Depth < 0) AddError(Quoted(scxRegExprUnnecessary, u")"));
}

// Unquoted, "/" and ":" stand for the separators of the current settings. Escaped with a backslash
// or put in quotes they become ordinary symbols, as those scanners never come here.
void TcxRegExpr::ScanSeparatorOrSymbol(Char C, Integer ALine, Integer AChar) {
  if (C == u'/')
    AddLexem(relcDateSeparator, String(1, C), ALine, AChar);
  else if (C == u':')
    AddLexem(relcTimeSeparator, String(1, C), ALine, AChar);
  else
    AddLexem(relcSymbol, String(1, C), ALine, AChar);
}

void TcxRegExpr::ScanString() {
  for (;;) {
    if (AtEnd()) {
      AddError(Quoted(scxRegExprMissing, u" ' "), FLine, FChar + 1);
      return;
    }
    const Char C = GetToken();
    if (C == u'\'') {
      // A doubled quote stands for one quote in the string: 'it''s' yields i, t, a quote and s. A
      // single one ends the string.
      if (AtEnd() || LookToken(0) != u'\'') return;
      GetToken();
    }
    // Each character becomes a lexeme of its own, blanks included. A quantifier after the string
    // therefore applies to its last character only: 'ab'* repeats just b.
    AddLexem(relcSymbol, String(1, C), FLine, FChar);
  }
}

void TcxRegExpr::ScanEscape() {
  const Integer Line = FLine, Column = FChar;
  if (AtEnd()) return;
  const Char C = GetToken();
  auto Symbol = [&](Char S) { AddLexem(relcSymbol, String(1, S), Line, Column); };
  // A digit from 1 to 9 refers to an earlier block. Whether that block exists is known only to the
  // parser, which checks it.
  if (C >= u'1' && C <= u'9') {
    AddLexem(relcReference, String(1, C), Line, Column);
    return;
  }
  if (IsSpaceChar(C)) {
    AddError(cxGetResourceString(scxRegExprIncorrectSpace), Line, Column);
    return;
  }
  switch (C) {
    case u'd': AddLexem(relcDigit, String(1, C), Line, Column); return;
    case u'D': AddLexem(relcNotDigit, String(1, C), Line, Column); return;
    case u'w': AddLexem(relcId, String(1, C), Line, Column); return;
    case u'W': AddLexem(relcNotId, String(1, C), Line, Column); return;
    case u's': AddLexem(relcSpace, String(1, C), Line, Column); return;
    case u'S': AddLexem(relcNotSpace, String(1, C), Line, Column); return;
    case u'a': Symbol(7); return;
    case u'e': Symbol(27); return;
    case u'f': Symbol(12); return;
    case u'n': Symbol(10); return;
    case u'r': Symbol(13); return;
    case u't': Symbol(9); return;
    // The decimal separator is read now and stored as a plain symbol. Unlike the date and time
    // separators, it does not follow a later change of the settings until the mask is compiled
    // again.
    case u'p': Symbol(FormatSettings.DecimalSeparator); return;
    // Exactly two hexadecimal digits are needed: \x41 gives 4 * 16 + 1 = 65, the letter A.
    case u'x': {
      Integer Code = 0;
      for (Integer I = 0; I < 2; ++I) {
        if (AtEnd()) {
          AddError(cxGetResourceString(scxRegExprHexNumberExpected0), FLine, FChar + 1);
          return;
        }
        const Char H = GetToken();
        if (!IsHexDigit(H)) {
          AddError(Quoted(scxRegExprHexNumberExpected, String(1, H)), FLine, FChar);
          return;
        }
        Code = Code * 16 + HexValue(H);
      }
      Symbol(Char(Code));
      return;
    }
    default: Symbol(C); return;
  }
}

// Between brackets most special characters lose their meaning and become plain symbols, which is
// why a class has its own scanner. "^" inverts only as the first character, and "-" there is an
// ordinary member.
void TcxRegExpr::ScanClass() {
  bool First = true;
  for (;;) {
    SkipSpaces();
    if (AtEnd()) {
      AddError(Quoted(scxRegExprMissing, u"]"), FLine, FChar + 1);
      return;
    }
    const Char C = GetToken();
    const Integer Line = FLine, Column = FChar;
    if (C == u']') {
      AddLexem(relcSpecial, String(1, C), Line, Column);
      return;
    }
    if (C == u'\'') {
      ScanString();
    } else if (C == u'\\') {
      ScanEscape();
    } else if (First && C == u'^') {
      AddLexem(relcSpecial, String(1, C), Line, Column);
    } else if (!First && C == u'-') {
      // A "-" just before the closing bracket is a member.
      SkipSpaces();
      AddLexem(!AtEnd() && LookToken(0) == u']' ? relcSymbol : relcSpecial, String(1, C), Line, Column);
    } else {
      ScanSeparatorOrSymbol(C, Line, Column);
    }
    First = false;
  }
}

// Goes on after an illegal character up to the closing brace, so each one is reported in a single
// compile. Only digits, commas and blanks belong between the braces.
void TcxRegExpr::ScanQuantifier() {
  for (;;) {
    SkipSpaces();
    if (AtEnd()) {
      AddError(Quoted(scxRegExprMissing, u"}"), FLine, FChar + 1);
      return;
    }
    const Char C = GetToken();
    const Integer Line = FLine, Column = FChar;
    if (cxIsDigitChar(C)) {
      String Digits(1, C);
      while (!AtEnd() && cxIsDigitChar(LookToken(0))) Digits += GetToken();
      AddLexem(relcInteger, Digits, Line, Column);
    } else if (C == u',') {
      AddLexem(relcSpecial, String(1, C), Line, Column);
    } else if (C == u'}') {
      AddLexem(relcSpecial, String(1, C), Line, Column);
      return;
    } else if (C == u'\'') {
      AddError(Quoted(scxRegExprIllegalSymbol, u" ' "), Line, Column);
    } else {
      AddError(Quoted(scxRegExprIllegalSymbol, String(1, C)), Line, Column);
    }
  }
}

// ---------------------------------------------------------------------------
// Parser
namespace {
bool IsSpecial(const TcxLexem& L, Char C) { return L.Code == relcSpecial && L.Value.size() == 1 && L.Value[0] == C; }

// Decimal digits with an overflow check.
bool ToInteger(const String& ADigits, Integer& AValue) {
  Int64 V = 0;
  for (Char C : ADigits) {
    V = V * 10 + (C - u'0');
    // Tested after every digit, so the sum cannot grow beyond what 64 bits hold, however long the
    // digit string is.
    if (V > INT32_MAX) return false;
  }
  AValue = Integer(V);
  return !ADigits.empty();
}

std::unique_ptr<TcxRegExprParserItem> Simple(std::unique_ptr<TcxRegExprItem> AItem) {
  return std::make_unique<TcxRegExprParserSimpleItem>(std::move(AItem));
}

// The item with a quantifier: set when it has none, else wrapped in a block that has it.
std::unique_ptr<TcxRegExprParserItem> WithQuantifier(std::unique_ptr<TcxRegExprParserItem> AItem,
                                                     std::unique_ptr<TcxRegExprQuantifier> AQuantifier) {
  if (AItem->NotQuantifier()) {
    AItem->SetQuantifier(std::move(AQuantifier));
    return AItem;
  }
  // In "a+?" the item already has its "+", so it becomes "(a+)" with "?" on the new block. Setting
  // the second quantifier directly would lose the first.
  auto Block = std::make_unique<TcxRegExprParserBlockItem>();
  Block->SetQuantifier(std::move(AQuantifier));
  Block->AddAlt()->Add(std::move(AItem));
  return Block;
}
}  // namespace

bool TcxRegExpr::PeekSpecial(Char C) const { return HasLexem() && IsSpecial(PeekLexem(), C); }

void TcxRegExpr::AddError(const String& AMessage, const TcxLexem& ALexem) {
  AddError(AMessage, ALexem.Line, ALexem.Char);
}

std::unique_ptr<TcxRegExprItem> TcxRegExpr::ItemOfLexem(const TcxLexem& L) const {
  switch (L.Code) {
    case relcAll: return std::make_unique<TcxRegExprAll>();
    case relcId: return std::make_unique<TcxRegExprIdLetter>(false);
    case relcNotId: return std::make_unique<TcxRegExprIdLetter>(true);
    case relcDigit: return std::make_unique<TcxRegExprDigit>(false);
    case relcNotDigit: return std::make_unique<TcxRegExprDigit>(true);
    case relcSpace: return std::make_unique<TcxRegExprSpace>(false);
    case relcNotSpace: return std::make_unique<TcxRegExprSpace>(true);
    case relcDateSeparator: return std::make_unique<TcxRegExprDateSeparator>();
    case relcTimeSeparator: return std::make_unique<TcxRegExprTimeSeparator>();
    default:
      // Whatever is not a class of characters is taken by its first character. Inside an
      // enumeration this also covers references, so "[\1]" holds the digit 1.
      if (L.Value.empty()) return nullptr;
      return std::make_unique<TcxRegExprSymbol>(L.Value[0]);
  }
}

void TcxRegExpr::ParseExpr() {
  auto Alts = std::make_unique<TcxRegExprParserAlts>();
  // ParseAlt answers true when a "|" ended the alternative, so one more is begun for each of them.
  while (ParseAlt(Alts->AddAlt(), true, 0)) {
  }
  FBlocks.clear();
  FRetired.clear();
  if (FErrors->Count() > 0) return;
  // Counted before anything is built, because a row of optional items connects each one to all
  // that follow and the number grows with the square of the length. The starts are added for the
  // automaton's own start state.
  if (Alts->StartCount() + Alts->ConnectionCount() > cxRegExprMaxConnections)
    return AddError(Format(cxRegExprTooLarge, {cxRegExprMaxConnections}));
  Alts->CreateConnections();
  Alts->CreateFinalStates();
  FAutomat = std::make_unique<TcxRegExprAutomat>(std::move(Alts), this);
}

std::unique_ptr<TcxRegExprParserBlockItem> TcxRegExpr::ParseBlock(Integer ADepth) {
  auto Block = std::make_unique<TcxRegExprParserBlockItem>();
  // Entered before the contents are parsed, so blocks are numbered by their opening parenthesis:
  // in "((a)b)" the outer one is 1 and "(a)" is 2.
  FBlocks.push_back(Block.get());
  while (ParseAlt(Block->AddAlt(), false, ADepth)) {
  }
  return Block;
}

// Returns true when another alternative follows and false at the end of the block or of the
// expression. Most errors are only noted and parsing goes on, so that one compile reports several
// of them; the tree is then thrown away by ParseExpr.
bool TcxRegExpr::ParseAlt(TcxRegExprParserAlt* AAlt, bool AGlobal, Integer ADepth) {
  if (!HasLexem()) {
    AddError(cxGetResourceString(scxRegExprCantCreateEmptyAlt));
    return false;
  }
  if (PeekSpecial(u'|')) {
    AddError(cxGetResourceString(scxRegExprCantCreateEmptyAlt), GetLexem());
    // The "|" has been consumed, so the next alternative is parsed as usual and the empty one is
    // reported just once.
    return true;
  }
  if (!AGlobal && PeekSpecial(u')')) {
    AddError(cxGetResourceString(scxRegExprCantCreateEmptyBlock), GetLexem());
    return false;
  }
  while (HasLexem()) {
    const TcxLexem L = GetLexem();
    TcxRegExprParserItem* Current = AAlt->LastItem();
    switch (L.Code) {
      case relcSpecial: {
        const Char C = L.Value.empty() ? Char(0) : L.Value[0];
        switch (C) {
          case u'(':
            if (ADepth >= cxRegExprMaxNesting) {
              // Deeper blocks are refused as a whole; nothing after them is read.
              AddError(Quoted(scxRegExprIllegalSymbol, u"("), L);
              // Moving to the end of the lexemes makes the calls further up finish as well. The
              // limit keeps the recursion between ParseBlock and ParseAlt from using up the stack.
              FLexemIndex = FLexems->Count();
              return false;
            }
            AAlt->Add(ParseBlock(ADepth + 1));
            break;
          case u')':
            if (!AGlobal) return false;
            AddError(Quoted(scxRegExprIllegalSymbol, u")"), L);
            break;
          case u'|': return true;
          case u'?':
          case u'*':
          case u'+':
            if (!Current) {
              AddError(Quoted(scxRegExprIllegalQuantifier, String(1, C)), L);
            } else if (C == u'?') {
              // "?" is allowed even after an item that can be empty, since it adds no loop.
              SetQuantifier(AAlt, std::make_unique<TcxRegExprQuestionQuantifier>());
            } else if (Current->CanEmpty()) {
              // Repeating something that can match nothing is refused: "(a?)*" and "a*+" both end
              // here.
              AddError(cxGetResourceString(C == u'*' ? scxRegExprCantUseStarQuantifier : scxRegExprCantUsePlusQuantifier),
                       L);
            } else if (C == u'*') {
              SetQuantifier(AAlt, std::make_unique<TcxRegExprStarQuantifier>());
            } else {
              SetQuantifier(AAlt, std::make_unique<TcxRegExprPlusQuantifier>());
            }
            break;
          case u'[': AAlt->Add(ParseEnumeration()); break;
          case u'{':
            if (Current)
              ParseQuantifier(AAlt, L);
            else
              AddError(cxGetResourceString(scxRegExprIncorrectParameterQuantifier), L);
            break;
          case u'-':
          case u']':
          case u'}': AddError(Quoted(scxRegExprIllegalSymbol, String(1, C)), L); break;
          default: break;
        }
        break;
      }
      // Integers are scanned only between braces, so one arrives here when the opening brace had
      // no item before it and was itself reported.
      case relcInteger: AddError(cxGetResourceString(scxRegExprIllegalIntegerValue), L); break;
      case relcReference: {
        const size_t N = size_t(L.Value.empty() ? 0 : L.Value[0] - u'0');
        if (N == 0 || N > FBlocks.size()) {
          AddError(cxGetResourceString(scxRegExprTooBigReferenceNumber), L);
          break;
        }
        // A reference repeats the pattern and not the text it matched: "(\d)\1" accepts 12 as well
        // as 11. The copy is charged against the item limit before it is made, because references
        // to blocks that contain references can multiply the size quickly.
        const Integer Count = FBlocks[N - 1]->ItemCount();
        if (FItemCount + Count > cxRegExprMaxItems) {
          AddError(cxGetResourceString(scxRegExprTooBigReferenceNumber), L);
          break;
        }
        FItemCount += Count;
        // The copy takes over the block's own quantifier, so "(a)*\1" continues with a second
        // "(a)*".
        AAlt->Add(FBlocks[N - 1]->Clone());
        break;
      }
      default:
        if (auto Item = ItemOfLexem(L)) {
          ++FItemCount;
          AAlt->Add(Simple(std::move(Item)));
        }
        break;
    }
  }
  return false;
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExpr::ParseEnumeration() {
  const bool Inverse = PeekSpecial(u'^');
  if (Inverse) GetLexem();
  auto E = std::make_unique<TcxRegExprUserEnumeration>(Inverse);
  // An enumeration fills one position of the text and counts as one item, however many members it
  // has.
  ++FItemCount;
  if (PeekSpecial(u']')) {
    AddError(cxGetResourceString(scxRegExprCantCreateEmptyEnum), GetLexem());
    return Simple(std::move(E));
  }
  while (HasLexem()) {
    const TcxLexem L = GetLexem();
    if (IsSpecial(L, u']')) break;
    if (PeekSpecial(u'-')) {
      GetLexem();
      if (!HasLexem()) break;
      const TcxLexem End = GetLexem();
      if (!L.Value.empty() && !End.Value.empty()) {
        // The start must lie below the end, so "a-a" is refused just like "b-a".
        if (L.Value[0] >= End.Value[0]) AddError(cxGetResourceString(scxRegExprSubrangeOrder), End);
        E->Add(std::make_unique<TcxRegExprSubrange>(L.Value[0], End.Value[0]));
      }
      if (IsSpecial(End, u']')) break;
      while (PeekSpecial(u'-')) AddError(Quoted(scxRegExprIllegalSymbol, u"-"), GetLexem());
    } else if (auto Item = ItemOfLexem(L)) {
      E->Add(std::move(Item));
    }
  }
  return Simple(std::move(E));
}

// Reads the three forms {n}, {n,} and {n,m}. They arrive in SetParameterQuantifier as A and B: {3}
// as 3 and 3, {3,} as 3 and -1, {3,5} as 3 and 5. If the lexemes run out, the error is placed at
// the opening brace.
void TcxRegExpr::ParseQuantifier(TcxRegExprParserAlt* AAlt, const TcxLexem& ABrace) {
  const String Incorrect = cxGetResourceString(scxRegExprIncorrectParameterQuantifier);
  // After an error the rest of the braces is passed over.
  auto Fail = [&](const String& AMessage, const TcxLexem& AAt, bool AConsumed) {
    AddError(AMessage, AAt);
    // The offending lexeme was the closing brace itself. Searching on would swallow the rest of
    // the mask up to the next brace.
    if (AConsumed && IsSpecial(AAt, u'}')) return;
    while (HasLexem())
      if (IsSpecial(GetLexem(), u'}')) return;
  };
  if (!HasLexem()) return AddError(Incorrect, ABrace);
  TcxLexem L = GetLexem();
  Integer A = 0, B = 0;
  if (L.Code != relcInteger) return Fail(Incorrect, L, true);
  if (!ToInteger(L.Value, A)) return Fail(cxGetResourceString(scxRegExprIllegalIntegerValue), L, true);
  if (!HasLexem()) return AddError(Incorrect, ABrace);
  L = GetLexem();
  if (IsSpecial(L, u'}')) {
    B = A;
  } else if (IsSpecial(L, u',')) {
    if (!HasLexem()) return AddError(Incorrect, ABrace);
    L = GetLexem();
    if (IsSpecial(L, u'}')) {
      // No upper bound; the negative value asks for a repeated last copy.
      B = -1;
    } else {
      if (L.Code != relcInteger) return Fail(Incorrect, L, true);
      if (!ToInteger(L.Value, B)) return Fail(cxGetResourceString(scxRegExprIllegalIntegerValue), L, true);
      if (B < A) return Fail(Incorrect, L, true);
      if (!PeekSpecial(u'}')) return HasLexem() ? Fail(Incorrect, GetLexem(), true) : AddError(Incorrect, ABrace);
      GetLexem();
    }
  } else {
    return Fail(Incorrect, L, true);
  }
  SetParameterQuantifier(AAlt, A, B, ABrace);
}

void TcxRegExpr::SetQuantifier(TcxRegExprParserAlt* AAlt, std::unique_ptr<TcxRegExprQuantifier> AQuantifier) {
  // The last item is taken out and put back, because WithQuantifier may return a new block around
  // it in place of the item itself.
  AAlt->Add(WithQuantifier(AAlt->ExtractLastItem(), std::move(AQuantifier)));
}

// Writes a count out as copies, so the automaton needs no counters: x{2,4} becomes "xx(xx?)?",
// x{2,} becomes "xxx*" and x{0,2} an optional "(xx?)?".
void TcxRegExpr::SetParameterQuantifier(TcxRegExprParserAlt* AAlt, Integer A, Integer B, const TcxLexem& ABrace) {
  TcxRegExprParserItem* Current = AAlt->LastItem();
  if (Current->CanMissing()) return AddError(cxGetResourceString(scxRegExprCantUseParameterQuantifier), ABrace);
  const Integer Copies = A + (B < 0 ? 1 : B - A);
  const Int64 Items = Current->ItemCount();
  // The item is already counted once, so that share comes off first. With 5 items so far, a block
  // of 2 and {2,4}, there are 4 copies: 5 - 2 + 8 = 11.
  const Int64 Total = FItemCount - Items + Items * Copies;
  if (A > cxRegExprMaxQuantifierCount || B > cxRegExprMaxQuantifierCount || Total > cxRegExprMaxItems)
    return AddError(cxGetResourceString(scxRegExprIncorrectParameterQuantifier), ABrace);
  FItemCount = Integer(Total);

  std::unique_ptr<TcxRegExprParserItem> Item = AAlt->ExtractLastItem();
  auto Block = std::make_unique<TcxRegExprParserBlockItem>();
  TcxRegExprParserAlt* Alt = Block->AddAlt();
  for (Integer I = 0; I < A; ++I) Alt->Add(Item->Clone());
  if (B < 0) {
    Alt->Add(WithQuantifier(Item->Clone(), std::make_unique<TcxRegExprStarQuantifier>()));
  } else if (A < B) {
    // The optional chain, from the innermost copy outwards.
    std::unique_ptr<TcxRegExprParserItem> Chain =
        WithQuantifier(Item->Clone(), std::make_unique<TcxRegExprQuestionQuantifier>());
    // For three optional copies the chain grows from "x?" to "(xx?)?" to "(x(xx?)?)?". Nested like
    // this, a copy leads only to the one after it, while "x?x?x?" would connect each copy to all
    // the later ones.
    for (Integer I = 1; I < B - A; ++I) {
      auto Optional = std::make_unique<TcxRegExprParserBlockItem>();
      Optional->SetQuantifier(std::make_unique<TcxRegExprQuestionQuantifier>());
      TcxRegExprParserAlt* Inner = Optional->AddAlt();
      Inner->Add(Item->Clone());
      Inner->Add(std::move(Chain));
      Chain = std::move(Optional);
    }
    Alt->Add(std::move(Chain));
  }
  // With a lower bound of 0 the whole block can be left out. The quantifier makes it count as
  // missing, so the items around it are connected past it.
  if (A == 0) Block->SetQuantifier(std::make_unique<TcxRegExprQuestionQuantifier>());
  // A block referred to later by "\N" must stay readable until the parse ends.
  FRetired.push_back(std::move(Item));
  AAlt->Add(std::move(Block));
}
