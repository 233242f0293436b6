// The incremental regular-expression engine of the masked editors. It is not
// a search engine: a pattern compiles into a non-deterministic automaton that
// is then fed one character at a time, answering whether the characters so
// far are a prefix of some text the pattern describes and whether they
// already form a whole one. One-step undo and automatic insertion of fixed
// characters serve the editor's caret moves and typing.
//
// Syntax: alternatives "|", blocks "( )", quantifiers "?", "*", "+" and
// "{n}", "{n,}", "{n,m}", classes "[...]" with ranges and "^", "." (any
// character), "\d \D \w \W \s \S", "\1".."\9" (a copy of a block), "\xHH",
// "\a \e \f \n \r \t", "\p" (the decimal separator), "/" and ":" (the date and
// time separators), quoted strings '...'. Blanks are ignored unless quoted.
#pragma once

#include "cxEditExceptions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Compile errors, collected and raised together.
class TcxRegExprError {
 public:
  TcxRegExprError(Integer ALine, const String& AMessage, Integer AChar)
      : FChar(AChar), FLine(ALine), FMessage(AMessage) {}
  std::unique_ptr<TcxRegExprError> Clone() const { return std::make_unique<TcxRegExprError>(*this); }
  // "Line2, Char5: message"; the message alone when the line is 0 or less.
  String GetFullMessage() const;
  Integer Char() const { return FChar; }
  Integer Line() const { return FLine; }
  const String& Message() const { return FMessage; }

 private:
  Integer FChar, FLine;
  String FMessage;
};

class TcxRegExprErrors {
 public:
  void Add(std::unique_ptr<TcxRegExprError> AError) { FItems.push_back(std::move(AError)); }
  void Clear() { FItems.clear(); }
  std::unique_ptr<TcxRegExprErrors> Clone() const;
  Integer Count() const { return Integer(FItems.size()); }
  const TcxRegExprError& Items(Integer AIndex) const { return *FItems.at(size_t(AIndex)); }

 private:
  std::vector<std::unique_ptr<TcxRegExprError>> FItems;
};

// Carries the engine's error list (not a copy) and no text of its own.
class EcxRegExprError : public EcxEditError {
 public:
  explicit EcxRegExprError(const TcxRegExprErrors* AErrors) : EcxEditError(String()), FErrors(AErrors) {}
  String ClassName() const override { return u"EcxRegExprError"; }
  const TcxRegExprErrors* Errors() const { return FErrors; }

 private:
  const TcxRegExprErrors* FErrors;
};

// ---------------------------------------------------------------------------
// Lexems
enum TcxRegExprLexemCode {
  relcSymbol, relcSpecial, relcInteger, relcAll, relcId, relcNotId, relcDigit, relcNotDigit, relcSpace,
  relcNotSpace, relcReference, relcDateSeparator, relcTimeSeparator
};

struct TcxLexem {
  Integer Char = 0;  // 1-based column
  TcxRegExprLexemCode Code = relcSymbol;
  Integer Line = 0;
  String Value;  // the character, or the digits
};

class TcxLexems {
 public:
  void Add(const TcxLexem& ALexem) { FItems.push_back(ALexem); }
  void Clear() { FItems.clear(); }
  Integer Count() const { return Integer(FItems.size()); }
  const TcxLexem& Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }

 private:
  std::vector<TcxLexem> FItems;
};

// ---------------------------------------------------------------------------
// Character items: what one position of the pattern accepts. Check may
// replace AToken by the pattern's character when it matched only by ignoring
// case and ACanChangeCase is set.
class TcxRegExprItem {
 public:
  virtual ~TcxRegExprItem() = default;
  virtual bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const = 0;
  virtual std::unique_ptr<TcxRegExprItem> Clone() const = 0;
  // The one character the item accepts, for automatic insertion; False when it has a choice.
  virtual bool FixedChar(Char& ASymbol) const;
  // What a case-sensitive check needs, copied where steps read it: symbols,
  // digits and ranges, the items of most masks, answer without a virtual call.
  enum TKind : Byte { ikOther, ikSymbol, ikDigit, ikSubrange };
  struct TFastCheck {
    const TcxRegExprItem* Item = nullptr;
    TKind Kind = ikOther;
    bool Inverse = false;
    Char First = 0, Last = 0;
    bool Check(Char& AToken, bool ACanChangeCase) const {
      switch (Kind) {
        case ikSymbol: return AToken == First;
        case ikDigit: return (AToken >= u'0' && AToken <= u'9') != Inverse;
        case ikSubrange: return AToken >= First && AToken <= Last;
        default: return Item->Check(AToken, false, ACanChangeCase);
      }
    }
  };
  const TFastCheck& FastCheck() const { return FFast; }
  bool CheckCaseSensitive(Char& AToken, bool ACanChangeCase) const { return FFast.Check(AToken, ACanChangeCase); }

 protected:
  TcxRegExprItem() { FFast.Item = this; }
  TcxRegExprItem(const TcxRegExprItem&) = delete;
  TFastCheck FFast;
};

class TcxRegExprSymbol : public TcxRegExprItem {
 public:
  explicit TcxRegExprSymbol(Char AValue) : FValue(AValue) {
    FFast.Kind = ikSymbol;
    FFast.First = AValue;
  }
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
  bool FixedChar(Char& ASymbol) const override;

 private:
  Char FValue;
};

// The locale's time or date separator, read at every check.
class TcxRegExprTimeSeparator : public TcxRegExprItem {
 public:
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
  bool FixedChar(Char& ASymbol) const override;
};

class TcxRegExprDateSeparator : public TcxRegExprItem {
 public:
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
  bool FixedChar(Char& ASymbol) const override;
};

// A closed range of character codes; no case folding.
class TcxRegExprSubrange : public TcxRegExprItem {
 public:
  TcxRegExprSubrange(Char AStartValue, Char AFinishValue) : FStartValue(AStartValue), FFinishValue(AFinishValue) {
    FFast.Kind = ikSubrange;
    FFast.First = AStartValue;
    FFast.Last = AFinishValue;
  }
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;

 private:
  Char FStartValue, FFinishValue;
};

class TcxRegExprEnumeration : public TcxRegExprItem {
 public:
  explicit TcxRegExprEnumeration(bool AInverse) : FInverse(AInverse) {}
  bool Inverse() const { return FInverse; }

 protected:
  bool FInverse;
};

// "[...]": the first member that accepts, case-sensitively first.
class TcxRegExprUserEnumeration : public TcxRegExprEnumeration {
 public:
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
  void Add(std::unique_ptr<TcxRegExprItem> AItem) { FItems.push_back(std::move(AItem)); }
  Integer Count() const { return Integer(FItems.size()); }

 private:
  std::vector<std::unique_ptr<TcxRegExprItem>> FItems;
};

class TcxRegExprDigit : public TcxRegExprEnumeration {  // "0".."9"
 public:
  explicit TcxRegExprDigit(bool AInverse) : TcxRegExprEnumeration(AInverse) {
    FFast.Kind = ikDigit;
    FFast.Inverse = AInverse;
  }
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
};

class TcxRegExprIdLetter : public TcxRegExprEnumeration {  // ASCII letters, digits, "_"
 public:
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
};

class TcxRegExprSpace : public TcxRegExprEnumeration {  // space, #0, #9, #10, #12, #13
 public:
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
};

class TcxRegExprAll : public TcxRegExprItem {
 public:
  bool Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const override;
  std::unique_ptr<TcxRegExprItem> Clone() const override;
};

// ---------------------------------------------------------------------------
// Quantifiers: whether an item may be left out and whether it may repeat.
class TcxRegExprQuantifier {
 public:
  virtual ~TcxRegExprQuantifier() = default;
  virtual bool CanMissing() const = 0;
  virtual bool CanRepeat() const = 0;
  virtual std::unique_ptr<TcxRegExprQuantifier> Clone() const = 0;
  virtual String Print() const = 0;
};

// Exactly once: an item written without a quantifier.
class TcxRegExprSimpleQuantifier : public TcxRegExprQuantifier {
 public:
  bool CanMissing() const override { return false; }
  bool CanRepeat() const override { return false; }
  std::unique_ptr<TcxRegExprQuantifier> Clone() const override;
  String Print() const override { return String(); }
};

class TcxRegExprQuestionQuantifier : public TcxRegExprQuantifier {  // "?"
 public:
  bool CanMissing() const override { return true; }
  bool CanRepeat() const override { return false; }
  std::unique_ptr<TcxRegExprQuantifier> Clone() const override;
  String Print() const override { return u"?"; }
};

class TcxRegExprStarQuantifier : public TcxRegExprQuantifier {  // "*"
 public:
  bool CanMissing() const override { return true; }
  bool CanRepeat() const override { return true; }
  std::unique_ptr<TcxRegExprQuantifier> Clone() const override;
  String Print() const override { return u"*"; }
};

class TcxRegExprPlusQuantifier : public TcxRegExprQuantifier {  // "+"
 public:
  bool CanMissing() const override { return false; }
  bool CanRepeat() const override { return true; }
  std::unique_ptr<TcxRegExprQuantifier> Clone() const override;
  String Print() const override { return u"+"; }
};

// ---------------------------------------------------------------------------
// Automaton states
class TcxRegExprState;

// A set of states in insertion order.
class TcxRegExprStates {
 public:
  void Add(TcxRegExprState* AState) {
    if (std::find(FStates.begin(), FStates.end(), AState) == FStates.end()) FStates.push_back(AState);
  }
  void Add(const TcxRegExprStates& AStates);
  Integer Count() const { return Integer(FStates.size()); }
  TcxRegExprState* State(Integer AIndex) const { return FStates[size_t(AIndex)]; }
  bool Empty() const { return FStates.empty(); }
  void Clear() { FStates.clear(); }
  bool IsFinal() const;
  TcxRegExprStates GetAllNextStates() const;
  TcxRegExprStates Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase) const;
  // Next into AResult (emptied first), without allocating once warm.
  void NextInto(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase, TcxRegExprStates& AResult) const;
  // Every member accepts the same one fixed character, returned in ASymbol.
  bool Equ(Char& ASymbol) const;
  const std::vector<TcxRegExprState*>& Members() const { return FStates; }
  std::vector<TcxRegExprState*>& Members() { return FStates; }

 private:
  std::vector<TcxRegExprState*> FStates;
};

// The states of one pass over the automaton carry its number: a block that can
// match nothing may link its finish back to its start, and each block state is
// crossed once per pass. A set being filled carries one too, so that a state
// is added to it in constant time.
using TcxRegExprPass = UInt64;
TcxRegExprPass cxRegExprNewPass();

// Results go into AResult, a union: only the first state to accept may change
// the token's case, so ACanChangeCase holds only while AResult is empty.
//
// Every walk over the connections runs on its own stack, in the order of the
// connections, and crosses each block state at most once per pass: a step
// costs at most the automaton's size, however many states are current and
// however long its chains of connectors are.
class TcxRegExprState {
 public:
  virtual ~TcxRegExprState() = default;
  void Add(TcxRegExprState* AState) { FStates.Add(AState); }
  void Add(const TcxRegExprStates& AStates) { FStates.Add(AStates); }
  const TcxRegExprStates& Connections() const { return FStates; }
  // The union of Check of the connected states.
  void Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase, TcxRegExprStates& AResult) const;
  // The union of GetSelf of the connected states.
  void GetAllNextStates(TcxRegExprStates& AResult) const;
  virtual void Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase, TcxRegExprStates& AResult,
                     TcxRegExprPass APass) const;
  virtual void GetSelf(TcxRegExprStates& AResult, TcxRegExprPass APass) const;
  virtual bool IsFinal() const { return false; }
  // The character item of a simple state; nil for connectors and the start.
  virtual const TcxRegExprItem* Item() const { return nullptr; }

 protected:
  friend class TcxRegExprStates;
  // One walk: checking a token (Token set) or gathering the simple states
  // reached (Token nil); Result's members carry SetPass.
  struct TWalk {
    Char* Token = nullptr;
    bool CanChangeCase = false;
    TcxRegExprStates* Result = nullptr;
    TcxRegExprPass Pass = 0;
    // 0: Result is searched for each state added (short sets only).
    TcxRegExprPass SetPass = 0;
    // Gathering only: the walk gives up past this many results or
    // connections scanned, and says so in Cut.
    size_t MaxResults = SIZE_MAX;
    size_t MaxScanned = SIZE_MAX;
    bool Cut = false;
    // Gathering a closure marks its own pass: it may run in the middle of a
    // set's step.
    bool ForClosure = false;
  };
  // Walks the connections of AFrom: ignoring case when ACaseInsensitive, and
  // once more ignoring case after a case-sensitive scan when AThenIgnoringCase.
  static void Walk(const TcxRegExprState* AFrom, bool ACaseInsensitive, bool AThenIgnoringCase, TWalk& AWalk);
  // A block state not yet crossed in the walk's pass is marked crossed.
  bool Cross(bool ACaseInsensitive, const TWalk& AWalk) const;
  // A set-filling pass for AResult; what it holds already counts as taken.
  static TcxRegExprPass BeginSet(const TcxRegExprStates& AResult);
  void AddTo(const TWalk& AWalk) const;
  // One member's part of a set's step or of its next states.
  void StepInto(bool ACaseInsensitive, TWalk& AWalk) const;
  void GatherInto(TWalk& AWalk) const;

  // The simple states reached through the connections, crossing block
  // states, in the order a case-sensitive step checks them; made on first use
  // (the connections are complete by then). Only short ones are kept: an
  // expression of many optional blocks would otherwise keep a closure as long
  // as itself for every state; steps from the others walk the connections.
  struct TClosureEntry {
    TcxRegExprState* State;
    TcxRegExprItem::TFastCheck Check;
  };
  const std::vector<TClosureEntry>& Closure() const { return FClosureMade ? FClosure : MakeClosure(); }
  const std::vector<TClosureEntry>& MakeClosure() const;
  TcxRegExprStates FStates;
  // Set by the descendants so that a step calls no virtual function of the state.
  const TcxRegExprItem* FItem = nullptr;
  bool FIsBlock = false;
  // The last pass that crossed a block state: checking case-sensitively,
  // checking ignoring case, gathering, and gathering a closure.
  mutable TcxRegExprPass FPass[4] = {0, 0, 0, 0};
  // The last set filled that took the state.
  mutable TcxRegExprPass FSetPass = 0;
  mutable std::vector<TClosureEntry> FClosure;
  mutable bool FClosureMade = false;
  mutable bool FClosureKept = false;
};

class TcxRegExprSimpleState : public TcxRegExprState {
 public:
  explicit TcxRegExprSimpleState(std::unique_ptr<TcxRegExprItem> AValue) : FValue(std::move(AValue)) {
    FItem = FValue.get();
  }
  void Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase, TcxRegExprStates& AResult,
             TcxRegExprPass APass) const override;
  void GetSelf(TcxRegExprStates& AResult, TcxRegExprPass APass) const override;
  bool IsFinal() const override { return FIsFinal; }
  const TcxRegExprItem* Item() const override { return FValue.get(); }
  void SetFinal() { FIsFinal = true; }
  const TcxRegExprItem* Value() const { return FValue.get(); }

 private:
  bool FIsFinal = false;
  std::unique_ptr<TcxRegExprItem> FValue;  // nil for the start state
};

// A connector without a character, crossed without consuming one.
class TcxRegExprBlockState : public TcxRegExprState {
 public:
  TcxRegExprBlockState() { FIsBlock = true; }
  void Check(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase, TcxRegExprStates& AResult,
             TcxRegExprPass APass) const override;
  void GetSelf(TcxRegExprStates& AResult, TcxRegExprPass APass) const override;
};

// ---------------------------------------------------------------------------
// Parse tree
class TcxRegExprParserAlts;

class TcxRegExprParserItem {
 public:
  // The simple quantifier when none is given.
  explicit TcxRegExprParserItem(std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr)
      : FQuantifier(AQuantifier ? std::move(AQuantifier) : std::make_unique<TcxRegExprSimpleQuantifier>()) {}
  virtual ~TcxRegExprParserItem() = default;
  virtual bool CanEmpty() const = 0;
  virtual std::unique_ptr<TcxRegExprParserItem> Clone() const = 0;
  virtual String Print() const = 0;
  virtual void SetFinal() = 0;
  virtual TcxRegExprState* Entry() const = 0;
  virtual TcxRegExprState* Exit() const = 0;
  // Character items inside, for the size limit.
  virtual Integer ItemCount() const = 0;
  // Connections the automaton gives the item's own states (at most).
  virtual Int64 ConnectionCount() const = 0;
  bool CanMissing() const { return FQuantifier->CanMissing(); }
  bool CanRepeat() const { return FQuantifier->CanRepeat(); }
  // The item has no quantifier of its own (the simple one).
  bool NotQuantifier() const;
  const TcxRegExprQuantifier& Quantifier() const { return *FQuantifier; }
  // Replaces the quantifier; nil is ignored.
  void SetQuantifier(std::unique_ptr<TcxRegExprQuantifier> AQuantifier) {
    if (AQuantifier) FQuantifier = std::move(AQuantifier);
  }

 protected:
  std::unique_ptr<TcxRegExprQuantifier> FQuantifier;
};

class TcxRegExprParserSimpleItem : public TcxRegExprParserItem {
 public:
  explicit TcxRegExprParserSimpleItem(std::unique_ptr<TcxRegExprItem> AItem,
                                      std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr)
      : TcxRegExprParserItem(std::move(AQuantifier)),
        FState(std::make_unique<TcxRegExprSimpleState>(std::move(AItem))) {}
  bool CanEmpty() const override { return CanMissing(); }
  std::unique_ptr<TcxRegExprParserItem> Clone() const override;
  String Print() const override;
  void SetFinal() override { FState->SetFinal(); }
  TcxRegExprState* Entry() const override { return FState.get(); }
  TcxRegExprState* Exit() const override { return FState.get(); }
  Integer ItemCount() const override { return 1; }
  Int64 ConnectionCount() const override { return CanRepeat() ? 1 : 0; }
  TcxRegExprSimpleState* State() const { return FState.get(); }

 private:
  std::unique_ptr<TcxRegExprSimpleState> FState;
};

class TcxRegExprParserAlt {
 public:
  bool CanEmpty() const;
  bool CanMissing() const;
  std::unique_ptr<TcxRegExprParserAlt> Clone() const;
  String Print() const;
  void Add(std::unique_ptr<TcxRegExprParserItem> AItem) { FItems.push_back(std::move(AItem)); }
  Integer Count() const { return Integer(FItems.size()); }
  TcxRegExprParserItem* Items(Integer AIndex) const { return FItems[size_t(AIndex)].get(); }
  TcxRegExprParserItem* FirstItem() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TcxRegExprParserItem* LastItem() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  // Frees the last item and puts AItem in its place.
  void SetLastItem(std::unique_ptr<TcxRegExprParserItem> AItem) { FItems.back() = std::move(AItem); }
  std::unique_ptr<TcxRegExprParserItem> ExtractLastItem();
  Integer ItemCount() const;
  // The connections CreateConnections would make, at most; StartCount and
  // FinishCount those of GetStartConnections and SetFinishConnection.
  Int64 ConnectionCount() const;
  Int64 StartCount() const;
  Int64 FinishCount() const;

  void GetStartConnections(TcxRegExprStates& AResult) const;
  void CreateConnections();
  void SetFinishConnection(TcxRegExprState* AFinish) const;
  void CreateFinalStates();

 private:
  std::vector<std::unique_ptr<TcxRegExprParserItem>> FItems;
};

class TcxRegExprParserAlts {
 public:
  bool CanEmpty() const;
  std::unique_ptr<TcxRegExprParserAlts> Clone() const;
  String Print() const;
  TcxRegExprParserAlt* AddAlt();
  void AddAlt(std::unique_ptr<TcxRegExprParserAlt> AAlt) { FAlts.push_back(std::move(AAlt)); }
  TcxRegExprParserAlt* LastAlt() const { return FAlts.empty() ? nullptr : FAlts.back().get(); }
  Integer Count() const { return Integer(FAlts.size()); }
  TcxRegExprParserAlt* Items(Integer AIndex) const { return FAlts[size_t(AIndex)].get(); }
  Integer ItemCount() const;
  Int64 ConnectionCount() const;
  Int64 StartCount() const;
  // Some alternative can be missing as a whole.
  bool ThereIsEmptyAlt() const;

  void GetStartConnections(TcxRegExprStates& AResult) const;
  void CreateConnections();
  void CreateFinalStates();

 private:
  std::vector<std::unique_ptr<TcxRegExprParserAlt>> FAlts;
};

class TcxRegExprParserBlockItem : public TcxRegExprParserItem {
 public:
  explicit TcxRegExprParserBlockItem(std::unique_ptr<TcxRegExprParserAlts> AAlts = nullptr,
                                     std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr);
  bool CanEmpty() const override;
  std::unique_ptr<TcxRegExprParserItem> Clone() const override;
  String Print() const override;
  void SetFinal() override { FAlts->CreateFinalStates(); }
  TcxRegExprState* Entry() const override { return FStartState.get(); }
  TcxRegExprState* Exit() const override { return FFinishState.get(); }
  Integer ItemCount() const override { return FAlts->ItemCount(); }
  Int64 ConnectionCount() const override;
  TcxRegExprParserAlt* AddAlt() { return FAlts->AddAlt(); }
  TcxRegExprParserAlts* Alts() const { return FAlts.get(); }
  TcxRegExprBlockState* StartState() const { return FStartState.get(); }
  TcxRegExprBlockState* FinishState() const { return FFinishState.get(); }

 private:
  std::unique_ptr<TcxRegExprParserAlts> FAlts;
  std::unique_ptr<TcxRegExprBlockState> FFinishState, FStartState;
};

// ---------------------------------------------------------------------------
class TcxRegExpr;

class TcxRegExprAutomat {
 public:
  TcxRegExprAutomat(std::unique_ptr<TcxRegExprParserAlts> AExpr, TcxRegExpr* AOwner);
  bool IsFinal() const { return FCurrentStates.IsFinal(); }
  bool IsStart() const;
  TcxRegExprStates GetAllNextStates() const { return FCurrentStates.GetAllNextStates(); }
  bool Next(Char& AToken, bool ACaseInsensitive, bool ACanChangeCase);
  bool Prev();
  void Reset();
  void Update();
  void ReUpdate();
  void Push(const TcxRegExprStates& AStates);
  bool Pop(TcxRegExprStates& AStates);
  String Print() const { return FExpr->Print(); }
  const TcxRegExprStates& CurrentStates() const { return FCurrentStates; }
  Integer HistoryCount() const { return Integer(FHistoryEnds.size()); }

 private:
  TcxRegExpr* FOwner;
  TcxRegExprStates FCurrentStates;
  std::unique_ptr<TcxRegExprParserAlts> FExpr;
  // The history's sets one after another, and where each ends.
  std::vector<TcxRegExprState*> FHistory;
  std::vector<size_t> FHistoryEnds;
  TcxRegExprStates FNextStates;  // reused by Next
  TcxRegExprSimpleState FStartState{nullptr};
};

using TcxSymbolUpdateEvent = TEvent<void(Char ASymbol)>;
using TcxSymbolDeleteEvent = TEvent<void()>;

// Limits that keep hostile patterns small: the count of a brace quantifier,
// the character items of a whole expression, and the nesting of blocks.
inline constexpr Integer cxRegExprMaxQuantifierCount = 1000;
inline constexpr Integer cxRegExprMaxItems = 2048;
inline constexpr Integer cxRegExprMaxNesting = 200;
inline constexpr Integer cxRegExprMaxClosure = 64;
// The connections of the whole automaton: a step walks them at most once, and
// a pattern that would need more is refused with cxRegExprTooLarge.
inline constexpr Int64 cxRegExprMaxConnections = 100000;
inline constexpr const char16_t* cxRegExprTooLarge =
    u"The expression is too large: its automaton would need more than %d connections";

class TcxRegExpr : public TObject {
  NV_CLASS(TcxRegExpr, TObject)
 public:
  void Create();
  void Destroy() override;
  void Clear();
  // Raises EcxRegExprError with every error found; the object then stays
  // uncompiled and keeps the errors until the next compile.
  void Compile(TStream* AStream);  // UTF-8 text
  void Compile(const String& AText);
  bool IsCompiled() const { return FCompiled; }
  void TestCompiledStatus() const;

  bool Next(Char& AToken);
  String NextEx(const String& AString);
  bool Prev();
  void Reset();
  bool IsFinal() const;
  bool IsStart() const;
  String Print() const;

  bool CaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool AValue) { FCaseInsensitive = AValue; }
  bool UpdateOn() const { return FUpdateOn; }
  void SetUpdateOn(bool AValue);
  TStringStream* Stream() const { return FCompiled ? FStream : nullptr; }
  const TcxRegExprErrors& Errors() const { return *FErrors; }
  const TcxLexems& Lexems() const { return *FLexems; }
  TcxRegExprAutomat* Automat() const { return FAutomat.get(); }

  // Called by the automaton's automatic insertion and its undoing.
  void SymbolUpdate(Char ASymbol);
  void SymbolDelete();

  TcxSymbolDeleteEvent OnSymbolDelete;
  TcxSymbolUpdateEvent OnSymbolUpdate;

 private:
  bool Step(Char& AToken);
  // Scanner
  bool AtEnd() const { return FIndex >= Integer(FText.size()); }
  Char GetToken();
  Char LookToken(Integer AOffset) const;
  void AddLexem(TcxRegExprLexemCode ACode, const String& AValue, Integer ALine, Integer AChar);
  void AddError(const String& AMessage, Integer ALine = 0, Integer AChar = 0);
  void SkipSpaces();
  void ScanExpr();
  void ScanString();
  void ScanEscape();
  void ScanSeparatorOrSymbol(Char C, Integer ALine, Integer AChar);
  void ScanClass();
  void ScanQuantifier();
  // Parser
  bool HasLexem() const { return FLexemIndex < FLexems->Count(); }
  const TcxLexem& GetLexem() { return FLexems->Items(FLexemIndex++); }
  const TcxLexem& PeekLexem() const { return FLexems->Items(FLexemIndex); }
  bool PeekSpecial(Char C) const;
  void AddError(const String& AMessage, const TcxLexem& ALexem);
  void ParseExpr();
  std::unique_ptr<TcxRegExprParserBlockItem> ParseBlock(Integer ADepth);
  bool ParseAlt(TcxRegExprParserAlt* AAlt, bool AGlobal, Integer ADepth);
  std::unique_ptr<TcxRegExprParserItem> ParseEnumeration();
  void ParseQuantifier(TcxRegExprParserAlt* AAlt, const TcxLexem& ABrace);
  void SetQuantifier(TcxRegExprParserAlt* AAlt, std::unique_ptr<TcxRegExprQuantifier> AQuantifier);
  void SetParameterQuantifier(TcxRegExprParserAlt* AAlt, Integer A, Integer B, const TcxLexem& ABrace);
  std::unique_ptr<TcxRegExprItem> ItemOfLexem(const TcxLexem& ALexem) const;

  std::unique_ptr<TcxRegExprAutomat> FAutomat;
  std::vector<TcxRegExprParserBlockItem*> FBlocks;
  Integer FChar = 0;
  bool FCaseInsensitive = false;
  bool FCompiled = false;
  std::unique_ptr<TcxRegExprErrors> FErrors;
  bool FFirstExpr = true;
  Integer FIndex = 0;
  Integer FLexemIndex = 0;
  std::unique_ptr<TcxLexems> FLexems;
  Integer FLine = 1;
  TStringStream* FStream = nullptr;
  bool FUpdateOn = false;
  String FText;          // the pattern, decoded
  Integer FItemCount = 0;  // character items of the expression parsed so far
  // Items a brace quantifier replaced; kept until the parse ends for "\N".
  std::vector<std::unique_ptr<TcxRegExprParserItem>> FRetired;
};
