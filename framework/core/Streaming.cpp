// Form descriptions: the text parser, TReader (text -> live components) and
// TWriter (components -> text).
#include "Classes.h"

#include <cmath>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Syntax tree of a description.
struct TNode;

// One parsed value. Kind decides which other fields hold data: Int for vaInt64, Float for the
// floating kinds, Str for strings and identifiers, and Items, CollItems or Binary for the
// structured ones. CollItems makes the type recursive through TNode, which is only declared at
// this point; std::vector may be a member with an incomplete element type as long as TNode is
// completed before the vector is used.
struct TValueNode {
  TValueType Kind = vaNull;
  // The line on which the value starts, kept so that errors found while applying it, long after
  // parsing, can still name the place.
  Integer Line = 0;
  Int64 Int = 0;
  double Float = 0;
  String Str;                      // string or identifier
  std::vector<TValueNode> Items;   // list elements, set members (identifiers)
  std::vector<TNode> CollItems;    // collection items (their properties)
  TBytes Binary;
};

struct TPropNode {
  // The path is stored as written, dots included ("Font.Size"); SetProperty splits it when the
  // value is applied.
  String Path;
  Integer Line = 0;
  TValueNode Value;
};

// Objects and collection items share this type. An item has no Name, ClassName or Children,
// because ParseBody treats the object keywords as ordinary property names inside an item.
struct TNode {
  String Kind;  // "object", "inherited", "inline"; "item" for collection items
  String Name, ClassName;
  Integer Line = 0;
  std::vector<TPropNode> Props;
  std::vector<TNode> Children;
};

// Bounds the recursion of the parser and of ReadCollectionNode, so a deeply nested description
// ends in a read error instead of exhausting the stack. A nested collection uses two parser
// levels: a value at depth 5 has item bodies at 6 and their values at 7.
const Integer kMaxDepth = 200;

[[noreturn]] void SyntaxError(const String& What, Integer Line) {
  throw EReadError(u"%s on line %d", {What, Line});
}

// ---------------------------------------------------------------------------
class TParser {
 public:
  // The text is copied, so the parser can be built from a temporary, as ReadRootComponent does.
  explicit TParser(const String& Text) : FText(Text) {}

  // Accepts exactly one object with blanks around it; anything left over is an error. The tree is
  // returned by value and holds no references into the text, so it outlives the parser.
  TNode ParseRoot() {
    SkipBlanks();
    TNode Root = ParseObject(0);
    SkipBlanks();
    if (FPos < FText.size()) SyntaxError(u"End of description expected", FLine);
    return Root;
  }

 private:
  static bool IsIdentStart(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; }
  static bool IsIdentChar(Char C) { return IsIdentStart(C) || (C >= u'0' && C <= u'9'); }
  static bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
  // Returns -1 for anything that is not a hex digit, which the digit loops use as their stop
  // condition.
  static int HexValue(Char C) {
    if (IsDigit(C)) return C - u'0';
    if (C >= u'a' && C <= u'f') return C - u'a' + 10;
    if (C >= u'A' && C <= u'F') return C - u'A' + 10;
    return -1;
  }

  bool AtEnd() const { return FPos >= FText.size(); }
  // Yields character 0 past the end, so callers can compare with an expected character without
  // testing for the end first. Tests that must tell the end apart from a wrong character use
  // AtEnd.
  Char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : Char(0); }

  // Every character up to and including the space counts as blank. Line feeds are what advance
  // FLine, so CR LF counts as one line.
  void SkipBlanks() {
    while (!AtEnd()) {
      Char C = FText[FPos];
      if (C == u'\n') {
        ++FLine;
        ++FPos;
      } else if (C <= u' ') {
        ++FPos;
      } else {
        break;
      }
    }
  }

  [[noreturn]] void Truncated() { throw EReadError(u"%s on line %d", {String(SReadError), FLine}); }

  // Running out of text is reported as a read error and a different character as a syntax error,
  // which is why the end is tested before the character.
  void Expect(Char C, const char16_t* What) {
    SkipBlanks();
    if (AtEnd()) Truncated();
    if (FText[FPos] != C) SyntaxError(String(What) + u" expected", FLine);
    ++FPos;
  }

  String ReadIdent(const char16_t* What = u"Identifier") {
    SkipBlanks();
    if (AtEnd()) Truncated();
    if (!IsIdentStart(Peek())) SyntaxError(String(What) + u" expected", FLine);
    size_t Start = FPos;
    while (!AtEnd() && IsIdentChar(Peek())) ++FPos;
    return FText.substr(Start, FPos - Start);
  }

  // An identifier ahead (without consuming it).
  String PeekIdent() {
    // Blanks are consumed even though the word is not, so afterwards FPos stands on the first
    // character of the word. ParseBody relies on this when it steps over "end".
    SkipBlanks();
    size_t P = FPos;
    while (P < FText.size() && IsIdentChar(FText[P])) ++P;
    // An empty result means that no identifier starts here: the next character is punctuation, a
    // digit or the end of the text.
    if (P == FPos || !IsIdentStart(FText[FPos])) return String();
    return FText.substr(FPos, P - FPos);
  }

  // An order index "[n]" after an object or item head, accepted and ignored.
  void SkipOrderIndex() {
    SkipBlanks();
    if (Peek() != u'[') return;
    ++FPos;
    SkipBlanks();
    while (!AtEnd() && IsDigit(Peek())) ++FPos;
    Expect(u']', u"']'");
  }

  // Reads "kind Name: Class" or "kind Class", then the body. The nesting depth is checked before
  // anything is read, and the root starts at 0.
  TNode ParseObject(Integer Depth) {
    if (Depth > kMaxDepth) SyntaxError(u"Objects nested too deeply", FLine);
    TNode N;
    N.Line = FLine;
    N.Kind = LowerCase(ReadIdent(u"'object'"));
    if (N.Kind != u"object" && N.Kind != u"inherited" && N.Kind != u"inline")
      SyntaxError(u"'object' expected but '" + N.Kind + u"' found", N.Line);
    // Whether the first word is the object's name or its class is known only after looking for a
    // colon: "object Button1: TButton" has both, while "object TButton" leaves Name empty.
    String First = ReadIdent(u"Object name");
    SkipBlanks();
    if (Peek() == u':') {
      ++FPos;
      N.Name = First;
      N.ClassName = ReadIdent(u"Class name");
    } else {
      N.ClassName = First;
    }
    SkipOrderIndex();
    ParseBody(N, Depth, false);
    return N;
  }

  // Properties and (for objects) children, up to and including "end".
  void ParseBody(TNode& N, Integer Depth, bool IsItem) {
    while (true) {
      SkipBlanks();
      if (AtEnd()) Truncated();
      // The whole word is compared, so a property called "EndDate" is not taken for the closing
      // "end".
      String Word = PeekIdent();
      if (Word.empty()) SyntaxError(u"Property name expected", FLine);
      if (SameText(Word, u"end")) {
        FPos += 3;
        return;
      }
      // These words open a child only inside an object. In a collection item they fall through and
      // are read as property names.
      if (!IsItem && (SameText(Word, u"object") || SameText(Word, u"inherited") || SameText(Word, u"inline"))) {
        N.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TPropNode P;
      // The line is taken before the path is read; the value may start on a later line and keeps
      // its own number.
      P.Line = FLine;
      P.Path = ReadIdent(u"Property name");
      // Joins the parts of a dotted path. Blanks around the dots are accepted here and dropped, so
      // "Font . Size" is stored as "Font.Size".
      while (true) {
        SkipBlanks();
        if (Peek() != u'.') break;
        ++FPos;
        P.Path += u'.';
        P.Path += ReadIdent(u"Property name");
      }
      Expect(u'=', u"'='");
      P.Value = ParseValue(Depth + 1);
      N.Props.push_back(std::move(P));
    }
  }

  // The first character alone selects the kind of value. Lists and collections recurse with a
  // greater depth, and each branch leaves FPos just after the value it has read.
  TValueNode ParseValue(Integer Depth) {
    if (Depth > kMaxDepth) SyntaxError(u"Values nested too deeply", FLine);
    SkipBlanks();
    if (AtEnd()) Truncated();
    TValueNode V;
    V.Line = FLine;
    Char C = Peek();
    if (C == u'\'' || C == u'#') {
      V.Kind = vaWString;
      V.Str = ParseString();
    } else if (C == u'-' || C == u'+' || IsDigit(C) || C == u'$') {
      ParseNumber(V);
    } else if (IsIdentStart(C)) {
      V.Str = ReadIdent();
      // The three reserved words get kinds of their own but keep their spelling in Str, so
      // TReader::ReadIdent can still return them as text.
      V.Kind = SameText(V.Str, u"True") ? vaTrue : SameText(V.Str, u"False") ? vaFalse
               : SameText(V.Str, u"nil")                                   ? vaNil
                                                                           : vaIdent;
      // A dotted reference such as Form1.ImageList1.
      while (V.Kind == vaIdent && Peek() == u'.' && IsIdentStart(Peek(1))) {
        ++FPos;
        V.Str += u'.';
        V.Str += ReadIdent();
      }
    } else if (C == u'[') {
      ++FPos;
      V.Kind = vaSet;
      SkipBlanks();
      // The test lets "[]" through as an empty set. Once an element has been read, a comma must be
      // followed by another one, so "[a,]" is an error.
      if (Peek() != u']') {
        while (true) {
          TValueNode Item;
          Item.Line = FLine;
          Item.Kind = vaIdent;
          Item.Str = ReadIdent(u"Set element");
          V.Items.push_back(std::move(Item));
          SkipBlanks();
          if (Peek() == u',') {
            ++FPos;
            continue;
          }
          break;
        }
      }
      Expect(u']', u"']'");
    } else if (C == u'(') {
      ++FPos;
      V.Kind = vaList;
      // List elements have no separator but blanks; each pass reads one complete value, which may
      // itself be a list or a collection.
      while (true) {
        SkipBlanks();
        if (AtEnd()) Truncated();
        if (Peek() == u')') {
          ++FPos;
          break;
        }
        V.Items.push_back(ParseValue(Depth + 1));
      }
    } else if (C == u'<') {
      ++FPos;
      V.Kind = vaCollection;
      while (true) {
        SkipBlanks();
        if (AtEnd()) Truncated();
        // This also handles the "end>" that the writer puts after the last item: ParseBody
        // consumes "end", and the next pass finds the bracket.
        if (Peek() == u'>') {
          ++FPos;
          break;
        }
        TNode Item;
        Item.Line = FLine;
        Item.Kind = u"item";
        if (!SameText(ReadIdent(u"'item'"), u"item")) SyntaxError(u"'item' expected", Item.Line);
        SkipOrderIndex();
        ParseBody(Item, Depth + 1, true);
        V.CollItems.push_back(std::move(Item));
      }
    } else if (C == u'{') {
      ++FPos;
      V.Kind = vaBinary;
      int Nibbles = 0;
      unsigned Acc = 0;
      while (true) {
        if (AtEnd()) Truncated();
        // Characters are taken one by one without SkipBlanks, so this loop has to count line feeds
        // itself. Blanks may stand anywhere, even between the two digits of a byte.
        Char H = FText[FPos++];
        if (H == u'}') break;
        if (H == u'\n') {
          ++FLine;
          continue;
        }
        if (H <= u' ') continue;
        int D = HexValue(H);
        if (D < 0) SyntaxError(u"Invalid binary data", FLine);
        Acc = Acc << 4 | unsigned(D);
        // Two hex digits make a byte, high half first: for "4F", Acc is 4 after the first digit
        // and 0x4F after the second, and is then stored and reset.
        if (++Nibbles % 2 == 0) {
          V.Binary.push_back(Byte(Acc & 0xFF));
          Acc = 0;
        }
      }
      // An odd number of digits means half a byte is left in Acc, so the data is refused rather
      // than padded.
      if (Nibbles % 2) SyntaxError(u"Truncated binary data", FLine);
    } else {
      SyntaxError(u"Invalid property value", FLine);
    }
    return V;
  }

  // 'quoted' and #nnn parts, joined directly or with '+' between lines.
  String ParseString() {
    String R;
    while (true) {
      SkipBlanks();
      Char C = Peek();
      if (C == u'\'') {
        ++FPos;
        while (true) {
          if (AtEnd()) Truncated();
          Char X = FText[FPos++];
          // A quoted part must end on its own line; longer strings are written as several parts
          // joined with '+'.
          if (X == u'\n' || X == u'\r') SyntaxError(u"Unterminated string", FLine);
          if (X == u'\'') {
            // A doubled quote stands for one quote character and does not end the part: 'It''s'
            // gives It's.
            if (Peek() == u'\'') {
              R += u'\'';
              ++FPos;
              continue;
            }
            break;
          }
          R += X;
        }
      } else if (C == u'#') {
        ++FPos;
        UInt64 Code = 0;
        // Character codes are decimal or, after a dollar sign, hexadecimal: #65 and #$41 both give
        // "A".
        bool Hex = Peek() == u'$';
        if (Hex) ++FPos;
        size_t Start = FPos;
        for (int D; (D = Hex ? HexValue(Peek()) : IsDigit(Peek()) ? Peek() - u'0' : -1) >= 0; ++FPos) {
          Code = Code * (Hex ? 16 : 10) + unsigned(D);
          // Checked after each digit, which keeps the code within one 16-bit character and also
          // keeps Code from overflowing on a long run of digits.
          if (Code > 0xFFFF) SyntaxError(u"Invalid character code", FLine);
        }
        if (FPos == Start) SyntaxError(u"Invalid character code", FLine);
        R += Char(Code);
      } else {
        SyntaxError(u"String expected", FLine);
      }
      // Directly adjacent parts continue the string; so does '+'.
      if (Peek() == u'\'' || Peek() == u'#') continue;
      // Looking for a '+' may cross line ends. If there is none, position and line number go back
      // together, so the line count stays in step with FPos.
      size_t SavePos = FPos;
      Integer SaveLine = FLine;
      SkipBlanks();
      if (Peek() == u'+') {
        ++FPos;
        continue;
      }
      FPos = SavePos;
      FLine = SaveLine;
      return R;
    }
  }

  // Sets V.Kind along with Int or Float. A plain run of digits is an integer; a fraction, an
  // exponent or one of the type suffixes makes the value a float.
  void ParseNumber(TValueNode& V) {
    size_t Start = FPos;
    bool Neg = false;
    if (Peek() == u'-' || Peek() == u'+') {
      Neg = Peek() == u'-';
      ++FPos;
    }
    if (Peek() == u'$') {
      ++FPos;
      UInt64 X = 0;
      size_t DigitsStart = FPos;
      for (int D; (D = HexValue(Peek())) >= 0; ++FPos) {
        // If one of the top four bits is already set, another digit would push it out of 64 bits.
        // Sixteen significant digits therefore fit, and leading zeros do not count.
        if (X >> 60) SyntaxError(u"Integer out of range", FLine);
        X = X * 16 + unsigned(D);
      }
      if (FPos == DigitsStart) SyntaxError(u"Invalid number", FLine);
      V.Kind = vaInt64;
      // The 64-bit pattern is taken as signed, so $FFFFFFFFFFFFFFFF reads as -1.
      V.Int = Neg ? -Int64(X) : Int64(X);
      return;
    }
    size_t DigitsStart = FPos;
    while (!AtEnd() && IsDigit(Peek())) ++FPos;
    if (FPos == DigitsStart) SyntaxError(u"Invalid number", FLine);
    bool IsFloat = false;
    // A dot belongs to the number only if a digit follows it; otherwise it is left in the text for
    // the caller.
    if (Peek() == u'.' && IsDigit(Peek(1))) {
      IsFloat = true;
      ++FPos;
      while (!AtEnd() && IsDigit(Peek())) ++FPos;
    }
    if (Peek() == u'e' || Peek() == u'E') {
      // An "e" without digits after it is not an exponent, so the position returns to just before
      // it.
      size_t Save = FPos;
      ++FPos;
      if (Peek() == u'-' || Peek() == u'+') ++FPos;
      if (IsDigit(Peek())) {
        IsFloat = true;
        while (!AtEnd() && IsDigit(Peek())) ++FPos;
      } else {
        FPos = Save;
      }
    }
    // The text is cut out before the suffix is looked at, so the conversion sees the sign, digits
    // and exponent but not the suffix letter.
    String Text = FText.substr(Start, FPos - Start);
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "1.5S" and "1.5s" are both
    // vaSingle.
    Char Suffix = Peek() | 0x20;
    if (Suffix == u's' || Suffix == u'c' || Suffix == u'd') {
      ++FPos;
      IsFloat = true;
      V.Kind = Suffix == u's' ? vaSingle : Suffix == u'c' ? vaCurrency : vaDate;
    } else if (IsFloat) {
      V.Kind = vaExtended;
    }
    if (IsFloat) {
      // Invariant settings make the result independent of the user's decimal separator.
      if (!TryStrToFloat(Text, V.Float, TFormatSettings::Invariant())) SyntaxError(u"Invalid number", FLine);
      return;
    }
    V.Kind = vaInt64;
    if (!TryStrToInt64(Text, V.Int)) SyntaxError(u"Integer out of range", FLine);
  }

  String FText;
  size_t FPos = 0;
  Integer FLine = 1;
};

// Reads from the current position to the end of the stream. A leading FF FE marks little-endian
// UTF-16; otherwise the bytes are UTF-8, with or without a byte order mark.
String DecodeText(TStream* Stream) {
  Int64 Size = Stream->Size() - Stream->Position();
  if (Size < 0) Size = 0;
  // The size is passed to ReadBuffer as an Integer below, so a larger stream is refused before the
  // conversion.
  if (Size > 0x7FFFFFFF) throw EReadError(SReadError);
  std::string Bytes(size_t(Size), '\0');
  if (Size) Stream->ReadBuffer(Bytes.data(), Integer(Size));
  if (Bytes.size() >= 2 && Byte(Bytes[0]) == 0xFF && Byte(Bytes[1]) == 0xFE) {
    String R;
    // The low byte comes first: 41 00 gives 0x0041. The condition on I + 1 leaves out a single odd
    // byte at the end.
    for (size_t I = 2; I + 1 < Bytes.size(); I += 2) R += Char(Byte(Bytes[I]) | Byte(Bytes[I + 1]) << 8);
    return R;
  }
  if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return UTF8ToString(Bytes.substr(3));
  return UTF8ToString(Bytes);
}

}  // namespace

// ---------------------------------------------------------------------------
// Reader
struct TReaderImpl {
  // A position in a list of values. It points into the vector without owning it, so the vector
  // must stay alive and unchanged while the cursor is on the stack.
  struct TCursor {
    const std::vector<TValueNode>* Items;
    size_t Index;
  };
  // A component reference seen while reading. The component named may come later in the
  // description, so the name is kept here with the text and line for a possible error, and
  // ResolveFixups sets the property at the end.
  struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    String Name;
    String Context;
    Integer Line;
  };

  TReader* Self;
  TStream* Stream;
  // Owned here for the whole read, because CurrentNode, Define.Value and the cursors point into
  // the tree.
  TNode Tree;
  // One entry per open level: WithValue pushes the single value offered and ReadListBegin pushes
  // the elements of a list. Empty when no DefineProperty reader is running.
  std::vector<TCursor> Cursors;
  std::vector<TFixup> Fixups;
  // Components whose Loaded call is still due, in creation order with the root first. If the read
  // fails, the same list tells which state flags to clear.
  std::vector<TComponent*> LoadedList;
  // The object and node being read, for error messages.
  const TNode* CurrentNode = nullptr;
  String CurrentPath;     // "Form1.Button1"
  // DefineProperties matching: the unpublished property offered, and whether
  // a DefineProperty call has taken it.
  struct TDefineMatch {
    String Name;
    const TValueNode* Value = nullptr;
    bool Found = false;
  } Define;
  // Counts the collections being read inside one another; ReadCollectionNode raises and restores
  // it.
  Integer Depth = 0;

  // Name below the object being read: "Form1.Button1.Caption".
  String PathOf(const String& Name) const { return CurrentPath.empty() ? Name : CurrentPath + u"." + Name; }

  [[noreturn]] void PropError(const String& Prop, const String& Msg, Integer Line) {
    throw EReadError(u"Error reading %s: %s on line %d", {PathOf(Prop), Msg, Line});
  }

  // --- value cursor used by the Read* methods ---
  // The value under the cursor, if the cursor is on one.
  const TValueNode* AtCursor() const {
    if (Cursors.empty() || Cursors.back().Index >= Cursors.back().Items->size()) return nullptr;
    return &(*Cursors.back().Items)[Cursors.back().Index];
  }
  // The reference points into the vector of values, not into the cursor, so it stays valid after
  // Advance. The Read methods depend on this: they advance first and then return data from the
  // value.
  const TValueNode& Current() {
    if (const TValueNode* V = AtCursor()) return *V;
    ValueError(SReadError);
  }
  // A value a DefineProperty reader did not expect: named with its property and line.
  [[noreturn]] void ValueError(const String& Msg) {
    // Without an offered property there is no name or line to report, so the bare message is
    // thrown.
    if (Cursors.empty() || !Define.Value) throw EReadError(Msg);
    const TValueNode* V = AtCursor();
    // When the cursor has run past the last value, the line of the property's whole value is used
    // instead.
    PropError(Define.Name, Msg, V ? V->Line : Define.Value->Line);
  }
  // Whether a DefineProperty call under Name takes the offered value.
  bool ClaimDefine(const String& Name) {
    // Names are compared without regard to case, and the first match wins: once Found is set, a
    // second definition under the same name is ignored.
    if (Define.Found || !Define.Value || !SameText(Name, Define.Name)) return false;
    Define.Found = true;
    return true;
  }
  void Advance() { ++Cursors.back().Index; }

  // --- applying values ---
  void SetProperty(TObject* Obj, const TPropNode& P);
  void ApplyValue(TObject* Obj, const TPropInfo* Info, const TValueNode& V, const String& PropName);
  void ReadCollectionNode(TCollection* Coll, const TValueNode& V, const String& PropName);
  void ApplyProps(TObject* Obj, const std::vector<TPropNode>& Props);
  TComponent* ReadComponent(const TNode& N);
  void ResolveFixups(TComponent* Root);
};

namespace {
// Runs Fn with a cursor over the single value V (for DefineProperty readers)
// and checks that exactly that value was consumed.
template <class F>
void WithValue(TReaderImpl& R, const TValueNode& V, const String& Name, F Fn) {
  // A one-element list lets the Read methods work the same way on a single value as on list
  // elements. It is a local copy, so the cursor on it has to be removed on every way out.
  std::vector<TValueNode> One{V};
  size_t Depth = R.Cursors.size();
  R.Cursors.push_back({&One, 0});
  try {
    Fn();
  } catch (EReadError&) {
    R.Cursors.resize(Depth);
    throw;
  } catch (Exception& E) {
    R.Cursors.resize(Depth);
    R.PropError(Name, E.Message(), V.Line);
  }
  // The reader must have closed the lists it opened and advanced exactly once at the outer level.
  // Reading nothing, or leaving a list open, is an invalid value.
  bool Ok = R.Cursors.size() == Depth + 1 && R.Cursors.back().Index == 1;
  R.Cursors.resize(Depth);
  if (!Ok) R.PropError(Name, SInvalidPropertyValue, V.Line);
}

bool IsInteger(const TValueNode& V) { return V.Kind == vaInt64; }
bool IsFloat(const TValueNode& V) {
  return V.Kind == vaExtended || V.Kind == vaSingle || V.Kind == vaCurrency || V.Kind == vaDate;
}

// The component class a description names, or the error for its line.
TClass ComponentClass(const String& Name, Integer Line) {
  // An unknown class name and a known but unusable class give different errors. Abstract classes
  // are refused because the caller may go on to create an instance.
  TClass Cls = GetClass(Name);
  if (!Cls) throw EClassNotFound(u"Class %s not found on line %d", {Name, Line});
  if (!Cls->InheritsFrom(TComponent::StaticClass()) || Cls->IsAbstract())
    throw EReadError(u"Class %s is not a component class on line %d", {Name, Line});
  return Cls;
}

// Names a component being read; a refused name is a read error at its line.
void SetReadName(TComponent* C, const String& Name, Integer Line) {
  try {
    C->SetName(Name);
  } catch (EComponentError& E) {
    throw EReadError(u"%s on line %d", {E.Message(), Line});
  }
}

std::vector<String> SplitDots(const String& Path) {
  // Starts with one empty part, so the result has at least one element and callers may use front
  // and back even for an empty path. "Font.Size" gives "Font" and "Size".
  std::vector<String> Parts(1);
  for (Char C : Path) {
    if (C == u'.') Parts.emplace_back();
    else Parts.back() += C;
  }
  return Parts;
}
}  // namespace

void TReaderImpl::ApplyProps(TObject* Obj, const std::vector<TPropNode>& Props) {
  for (const auto& P : Props) SetProperty(Obj, P);
}

void TReaderImpl::SetProperty(TObject* Obj, const TPropNode& P) {
  // Walk the dotted path through persistent sub-objects.
  const std::vector<String> Parts = SplitDots(P.Path);
  TObject* Target = Obj;
  // Stops before the last part: for "Font.Size" it moves Target from the object to its Font, and
  // "Size" is then looked up there. An intermediate part must be a class property that currently
  // holds an object.
  for (size_t I = 0; I + 1 < Parts.size(); ++I) {
    const TPropInfo* Info = Target->ClassType()->FindProperty(Parts[I]);
    if (!Info || Info->Kind != tkClass) PropError(P.Path, Format(SPropertyDoesNotExist, {Parts[I]}), P.Line);
    Target = Info->GetObj(Target);
    if (!Target) PropError(P.Path, SInvalidPropertyValue, P.Line);
  }
  const String& Name = Parts.back();
  // A published property takes precedence; DefineProperties is asked only when the class has none
  // of that name.
  if (const TPropInfo* Info = Target->ClassType()->FindProperty(Name)) {
    ApplyValue(Target, Info, P.Value, P.Path);
    return;
  }
  // Not published: offer it to the object's DefineProperties.
  auto* Persistent = dynamic_cast<TPersistent*>(Target);
  if (Persistent) {
    // The previous offer is saved because this call can be nested: a DefineProperty reader may
    // read a collection whose items have unpublished properties of their own.
    TDefineMatch Save = std::exchange(Define, TDefineMatch{Name, &P.Value, false});
    try {
      Persistent->DefineProperties(Self);
    } catch (...) {
      Define = std::move(Save);
      throw;
    }
    // Restores the outer offer and reads the Found flag of this one in a single step. If no
    // DefineProperty call took the value, the property does not exist.
    if (std::exchange(Define, std::move(Save)).Found) return;
  }
  PropError(P.Path, Format(SPropertyDoesNotExist, {Name}), P.Line);
}

// Converts V to the type of the property and calls its setter. Bad throws, so the code after each
// check can rely on it. A missing setter is treated like a value of the wrong kind.
void TReaderImpl::ApplyValue(TObject* Obj, const TPropInfo* Info, const TValueNode& V, const String& PropName) {
  auto Bad = [&]() { PropError(PropName, SInvalidPropertyValue, V.Line); };
  try {
    switch (Info->Kind) {
      case tkInteger:
      case tkInt64: {
        if (!Info->SetOrd) Bad();
        Int64 X = 0;
        if (IsInteger(V)) {
          X = V.Int;
        } else if (V.Kind == vaIdent && Info->Idents && Info->Idents->IdentToInt &&
                   Info->Idents->IdentToInt(V.Str, X)) {
        } else {
          Bad();
        }
        // The range covers signed and unsigned 32-bit values together, so both -1 and $FFFFFFFF
        // (4294967295) are accepted; X reaches the setter unchanged.
        if (Info->Kind == tkInteger && (X < INT32_MIN || X > INT64_C(0xFFFFFFFF))) Bad();
        Info->SetOrd(Obj, X);
        break;
      }
      case tkChar:
      case tkWChar:
        if (!Info->SetOrd) Bad();
        if (V.Kind == vaWString && V.Str.size() == 1) Info->SetOrd(Obj, V.Str[0]);
        else if (IsInteger(V) && V.Int >= 0 && V.Int <= 0xFFFF) Info->SetOrd(Obj, V.Int);
        else Bad();
        break;
      case tkEnumeration: {
        if (!Info->SetOrd || !Info->EnumType) Bad();
        // Boolean words arrive with kinds of their own and are turned back into names, so they go
        // through the same lookup as other enumeration values. An empty name stands for an
        // unsuitable kind and fails just below.
        String Name = V.Kind == vaTrue ? u"True" : V.Kind == vaFalse ? u"False" : V.Kind == vaIdent ? V.Str : u"";
        Integer X = Name.empty() ? -1 : Info->EnumType->Value(Name);
        if (X < 0) Bad();
        Info->SetOrd(Obj, X);
        break;
      }
      case tkSet: {
        if (!Info->SetOrd || !Info->EnumType || V.Kind != vaSet) Bad();
        UInt64 Bits = 0;
        // Each element sets the bit of its ordinal: ordinals 0 and 2 give 1 | 4 = 5. An empty set
        // gives 0, and a repeated element changes nothing.
        for (const auto& Item : V.Items) {
          Integer X = Info->EnumType->Value(Item.Str);
          if (X < 0 || X > 63) Bad();
          Bits |= UInt64(1) << X;
        }
        Info->SetOrd(Obj, Int64(Bits));
        break;
      }
      case tkFloat:
        if (!Info->SetFloat) Bad();
        if (IsInteger(V)) Info->SetFloat(Obj, double(V.Int));
        else if (IsFloat(V)) Info->SetFloat(Obj, V.Float);
        else Bad();
        break;
      case tkString:
      case tkLString:
      case tkWString:
      case tkUString:
        if (!Info->SetStr || V.Kind != vaWString) Bad();
        Info->SetStr(Obj, V.Str);
        break;
      case tkClass: {
        if (V.Kind == vaCollection) {
          // The collection already belongs to the object; its contents are replaced and the
          // property itself is not assigned.
          auto* Coll = Info->GetObj ? dynamic_cast<TCollection*>(Info->GetObj(Obj)) : nullptr;
          if (!Coll) Bad();
          ReadCollectionNode(Coll, V, PropName);
        } else if (V.Kind == vaNil) {
          if (!Info->SetObj) Bad();
          Info->SetObj(Obj, nullptr);
        } else if (V.Kind == vaIdent) {
          if (!Info->SetObj || !Info->PropClass->InheritsFrom(TComponent::StaticClass())) Bad();
          // The target may not have been read yet, so only the reference is recorded here.
          // ResolveFixups also checks the class of the component it finds.
          Fixups.push_back({Obj, Info, V.Str, PathOf(PropName), V.Line});
        } else {
          Bad();
        }
        break;
      }
      case tkMethod: {
        if (!Info->SetMethod) Bad();
        if (V.Kind == vaNil) {
          Info->SetMethod(Obj, TMethod{});
          break;
        }
        if (V.Kind != vaIdent) Bad();
        // Event handlers are looked up by name in the class of the root, whichever object owns the
        // event property.
        TComponent* Root = Self->Root();
        const TMethodEntry* M = Root ? Root->ClassType()->FindMethod(V.Str) : nullptr;
        if (!M) PropError(PropName, Format(SMethodNotFound, {V.Str}), V.Line);
        // Comparing the signatures keeps a handler from being called through an event type with
        // different parameters.
        if (*M->Code.Signature != *Info->EventSignature) Bad();
        TMethod Method;
        // The cast goes through TObject* because WritePropValue compares Data with a pointer made
        // the same way; a void* taken from another base could differ.
        Method.Data = static_cast<void*>(static_cast<TObject*>(Root));
        Method.Code = M->Code;
        Info->SetMethod(Obj, Method);
        break;
      }
      default:
        Bad();
    }
  } catch (EReadError&) {
    throw;
  } catch (Exception& E) {
    // A setter that refuses the value: report it with its place.
    PropError(PropName, E.Message(), V.Line);
  }
}

void TReaderImpl::ReadCollectionNode(TCollection* Coll, const TValueNode& V, const String& PropName) {
  if (Depth + 1 > kMaxDepth) PropError(PropName, u"Collections nested too deeply", V.Line);
  const String SavePath = CurrentPath;
  // The path is worked out before CurrentPath starts to change, so the items become
  // "Form1.List.Columns[0]", "[1]" and so on, and not paths nested in one another.
  const String ItemPath = PathOf(PropName);
  ++Depth;
  TFinally Cleanup([&] {
    CurrentPath = SavePath;
    --Depth;
  });
  WithUpdate(Coll, [&] {
    // Existing items are dropped first, so the description defines the whole content and reading
    // it again does not append.
    Coll->Clear();
    Integer Index = 0;
    for (const TNode& ItemNode : V.CollItems) {
      TCollectionItem* Item = Coll->Add();
      CurrentPath = ItemPath + u"[" + IntToStr(Index++) + u"]";
      ApplyProps(Item, ItemNode.Props);
    }
  });
}

// Finds or creates one child component, reads it with its own children, and returns it. Its
// references to other components remain pending in Fixups.
TComponent* TReaderImpl::ReadComponent(const TNode& N) {
  TClass Cls = ComponentClass(N.ClassName, N.Line);
  TComponent* Owner = Self->Owner();
  TComponent* Result = nullptr;
  bool Created = false;
  // An inherited or inline object already exists in the owner.
  if (N.Kind != u"object" && Owner && !N.Name.empty()) {
    Result = Owner->FindComponent(N.Name);
    // An existing component of another class cannot take these properties, so it is passed over
    // and a new one is created, just as when the name is not found.
    if (Result && !Result->InheritsFrom(Cls)) Result = nullptr;
  }
  String SavePath = CurrentPath;
  try {
    if (!Result) {
      Result = ClassRefCast<TComponent>(Cls).Create(Owner);
      Created = true;
    }
    Result->SetComponentState(csLoading, true);
    if (!N.Name.empty()) SetReadName(Result, N.Name, N.Line);
    // Added before its children are read, so a component comes ahead of its descendants in the
    // list.
    LoadedList.push_back(Result);
    CurrentPath = PathOf(N.Name);
    const TNode* SaveNode = CurrentNode;
    // ReadData takes the properties and children from CurrentNode, so the node must be in place
    // before ReadState runs, and the parent's node is put back afterwards.
    CurrentNode = &N;
    Result->SetComponentState(csReading, true);
    Result->ReadState(Self);
    Result->SetComponentState(csReading, false);
    CurrentNode = SaveNode;
    CurrentPath = SavePath;
  } catch (...) {
    CurrentPath = SavePath;
    // Only a component created by this call is freed; one that already existed stays with its
    // owner.
    if (Created && Result) {
      auto It = std::find(LoadedList.begin(), LoadedList.end(), Result);
      // The entry goes, together with those added after it, before the component is freed, so the
      // error handling in ReadRootComponent does not touch a deleted object.
      if (It != LoadedList.end()) LoadedList.erase(It, LoadedList.end());
      Result->SetComponentState(csReading, false);
      Result->SetComponentState(csLoading, false);
      Result->Free();
    }
    throw;
  }
  return Result;
}

// Runs once the whole tree exists, so references may point forwards as well as backwards.
void TReaderImpl::ResolveFixups(TComponent* Root) {
  for (const auto& F : Fixups) {
    // "Name", "Root.Name" or "Owner.Name" down a chain of owners.
    const std::vector<String> Parts = SplitDots(F.Name);
    TComponent* Found = Root;
    size_t First = 0;
    // A first part naming the root is skipped: "Form1.Button1" under root Form1 looks for Button1.
    // "Form1" alone means the root itself, unless the root owns a component of that name, which
    // then takes precedence.
    if (SameText(Parts[0], Root->Name()) && (Parts.size() > 1 || !Root->FindComponent(Parts[0]))) First = 1;
    // Each part is looked up among the components of the one found before, so "Panel1.Button1"
    // finds Panel1 in the root and then Button1 in Panel1.
    for (size_t I = First; I < Parts.size() && Found; ++I) Found = Found->FindComponent(Parts[I]);
    if (!Found || !Found->InheritsFrom(F.Prop->PropClass))
      throw EReadError(u"Error reading %s: Component %s not found on line %d", {F.Context, F.Name, F.Line});
    F.Prop->SetObj(F.Instance, Found);
  }
  Fixups.clear();
}

void TReader::Create(TStream* Stream, Integer) {
  inherited::Create();
  FStream = Stream;
  FImpl = new TReaderImpl{};
  FImpl->Self = this;
  FImpl->Stream = Stream;
}

void TReader::Destroy() {
  delete FImpl;
  FImpl = nullptr;
  inherited::Destroy();
}

Integer TReader::Line() const {
  // Inside a DefineProperty reader this is the line of the value under the cursor, otherwise the
  // line of the component being read, or 0 before anything has been read.
  if (const TValueNode* V = FImpl->AtCursor()) return V->Line;
  return FImpl->CurrentNode ? FImpl->CurrentNode->Line : 0;
}

// Parses the whole text before touching any component, so a syntax error leaves a passed Root as
// it was. A null Root is created from the class in the description, and the caller receives the
// result.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
  TReaderImpl& R = *FImpl;
  R.Tree = TParser(DecodeText(FStream)).ParseRoot();
  bool Created = false;
  if (!Root) {
    Root = ClassRefCast<TComponent>(ComponentClass(R.Tree.ClassName, R.Tree.Line)).Create(nullptr);
    Created = true;
  }
  FRoot = Root;
  FLookupRoot = Root;
  FOwner = Root;
  FParent = nullptr;
  R.LoadedList.clear();
  R.LoadedList.push_back(Root);
  Root->SetComponentState(csLoading, true);
  Root->SetComponentState(csReading, true);
  try {
    if (!R.Tree.Name.empty() && Root->Name() != R.Tree.Name) SetReadName(Root, R.Tree.Name, R.Tree.Line);
    R.CurrentNode = &R.Tree;
    R.CurrentPath = Root->Name();
    Root->ReadState(this);
    Root->SetComponentState(csReading, false);
    R.ResolveFixups(Root);
  } catch (...) {
    // The flags are cleared while all the listed components still exist, before a root created
    // here is freed. A root passed in by the caller is not freed.
    for (TComponent* C : R.LoadedList) {
      C->SetComponentState(csReading, false);
      C->SetComponentState(csLoading, false);
    }
    R.LoadedList.clear();
    if (Created) Root->Free();
    throw;
  }
  // Every component read, root first, in creation order; none before the
  // whole description is in place.
  std::vector<TComponent*> Loaded;
  // The list is moved into a local one, so the loop does not depend on the reader's member while
  // Loaded runs.
  Loaded.swap(R.LoadedList);
  for (TComponent* C : Loaded) C->Loaded();
  return Root;
}

void TReader::ReadData(TComponent* Instance) {
  TReaderImpl& R = *FImpl;
  // Kept in a local variable because ReadComponent changes CurrentNode while the children are
  // being read.
  const TNode* N = R.CurrentNode;
  if (!N) throw EReadError(SReadError);
  // Properties come before children, so the child parent and owner are asked for on an object that
  // already has its values.
  R.ApplyProps(Instance, N->Props);
  TComponent* SaveParent = FParent;
  TComponent* SaveOwner = FOwner;
  FParent = Instance->GetChildParent();
  FOwner = Instance->GetChildOwner();
  // A component that names no owner for its children leaves them to the root, where ResolveFixups
  // can find them by their plain name.
  if (!FOwner) FOwner = FRoot;
  TFinally Cleanup([&] {
    FParent = SaveParent;
    FOwner = SaveOwner;
  });
  for (const TNode& Child : N->Children) R.ReadComponent(Child);
}

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  TReaderImpl& R = *FImpl;
  // DefineProperties announces all its properties in turn; calls for names other than the offered
  // one return here and do nothing.
  if (!R.ClaimDefine(Name)) return;
  if (!ReadData) R.PropError(Name, SInvalidPropertyValue, R.Define.Value->Line);
  WithValue(R, *R.Define.Value, Name, [&] { ReadData(this); });
}

// Hands the decoded bytes to ReadData as a memory stream. No cursor is involved, and how much of
// the stream is read is not checked.
void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  TReaderImpl& R = *FImpl;
  if (!R.ClaimDefine(Name)) return;
  const TValueNode& V = *R.Define.Value;
  if (V.Kind != vaBinary || !ReadData) R.PropError(Name, SInvalidPropertyValue, V.Line);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  if (!V.Binary.empty()) S->WriteBuffer(V.Binary.data(), Integer(V.Binary.size()));
  // Writing leaves the position at the end, so it goes back to the start for ReadData.
  S->SetPosition(0);
  try {
    ReadData(S.get());
  } catch (EReadError&) {
    throw;
  } catch (Exception& E) {
    R.PropError(Name, E.Message(), V.Line);
  }
}

// Reports an integer by the smallest type that holds it: 100 is vaInt8, 200 is vaInt16 and 40000
// is vaInt32. The value is not consumed.
TValueType TReader::NextValue() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind == vaInt64) {
    if (V.Int >= -128 && V.Int <= 127) return vaInt8;
    if (V.Int >= -32768 && V.Int <= 32767) return vaInt16;
    if (V.Int >= INT32_MIN && V.Int <= INT32_MAX) return vaInt32;
  }
  return V.Kind;
}

Int64 TReader::ReadInt64() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaInt64) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return V.Int;
}

Integer TReader::ReadInteger() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaInt64 || V.Int < INT32_MIN || V.Int > INT32_MAX) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return Integer(V.Int);
}

String TReader::ReadString() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaWString) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return V.Str;
}

Char TReader::ReadChar() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaWString || V.Str.size() != 1) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return V.Str[0];
}

bool TReader::ReadBoolean() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaTrue && V.Kind != vaFalse) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return V.Kind == vaTrue;
}

double TReader::ReadFloat() {
  const TValueNode& V = FImpl->Current();
  double R;
  // Integers are accepted too, so "Value = 3" can be read as a float.
  if (V.Kind == vaInt64) R = double(V.Int);
  else if (IsFloat(V)) R = V.Float;
  else FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return R;
}

String TReader::ReadIdent() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaIdent && V.Kind != vaTrue && V.Kind != vaFalse && V.Kind != vaNil)
    FImpl->ValueError(SInvalidPropertyValue);
  FImpl->Advance();
  return V.Str;
}

void TReader::ReadListBegin() {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaList) FImpl->ValueError(SInvalidPropertyValue);
  // The outer cursor stays on the list itself until ReadListEnd, which pops this level and then
  // steps past the list.
  FImpl->Cursors.push_back({&V.Items, 0});
}

bool TReader::EndOfList() {
  auto& Cs = FImpl->Cursors;
  // The lowest cursor is the one WithValue has pushed, so fewer than two means that no list has
  // been opened.
  if (Cs.size() < 2) FImpl->ValueError(SReadError);
  return Cs.back().Index >= Cs.back().Items->size();
}

void TReader::ReadListEnd() {
  auto& Cs = FImpl->Cursors;
  // All elements must have been consumed; a reader that stops early gets an error and the rest is
  // not dropped silently.
  if (Cs.size() < 2 || Cs.back().Index != Cs.back().Items->size()) FImpl->ValueError(SInvalidPropertyValue);
  Cs.pop_back();
  FImpl->Advance();
}

void TReader::SkipValue() {
  // Called only for its check that there is a value to skip. A list or collection counts as one
  // value and is skipped whole.
  FImpl->Current();
  FImpl->Advance();
}

void TReader::ReadCollection(TCollection* Collection) {
  const TValueNode& V = FImpl->Current();
  if (V.Kind != vaCollection) FImpl->ValueError(SInvalidPropertyValue);
  FImpl->ReadCollectionNode(Collection, V, FImpl->Define.Name);
  FImpl->Advance();
}

// ---------------------------------------------------------------------------
// Writer
struct TWriterImpl {
  TWriter* Self;
  TStream* Stream;
  Integer Indent = 0;
  String Prefix;        // "Font." while writing a sub-object
  String PendingLine;   // the "Name = " part of a property being written
  // Text is gathered here as UTF-16 and encoded in one go by Flush, so nothing reaches the stream
  // before the outermost component is complete.
  String Out;
  bool InValue = false;  // a DefineProperty writer is producing values
  Integer ListDepth = 0;

  void Line(const String& S) {
    Out += String(size_t(Indent), u' ') + S + u"\r\n";
  }
  void Flush() {
    std::string U = UTF8Encode(Out);
    if (!U.empty()) Stream->WriteBuffer(U.data(), Integer(U.size()));
    Out.clear();
  }

  // Printable ASCII goes inside quotes, with quotes doubled, and everything else becomes #nnn, so
  // the output is pure ASCII. An "a", a line feed and a "b" give 'a'#10'b', which ParseString
  // joins again.
  static String QuoteString(const String& S) {
    if (S.empty()) return u"''";
    String R;
    bool InQuote = false;
    for (Char C : S) {
      if (C >= 32 && C < 127) {
        if (!InQuote) {
          R += u'\'';
          InQuote = true;
        }
        R += C;
        if (C == u'\'') R += u'\'';
      } else {
        if (InQuote) {
          R += u'\'';
          InQuote = false;
        }
        R += u"#" + IntToStr(C);
      }
    }
    if (InQuote) R += u'\'';
    return R;
  }

  static String FloatText(double D) {
    TFormatSettings FS = TFormatSettings::Invariant();
    // Seventeen significant digits are enough for a double to come back with the same value.
    String S = FloatToStrF(D, ffGeneral, 17, 0, FS);
    // Keep it a float token, not an integer.
    if (S.find_first_of(u".EN") == String::npos) S += u".0";
    return S;
  }

  static String OrdinalText(const TPropInfo* P, Int64 V) {
    switch (P->Kind) {
      case tkChar:
      case tkWChar:
        return QuoteString(String(1, Char(V)));
      case tkEnumeration:
        return P->EnumType->Name(Integer(V));
      case tkSet: {
        String S;
        // Lists the names of the set bits in ordinal order: the value 5 gives the names of
        // ordinals 0 and 2. Bits beyond the last name of the enumeration are left out.
        for (Integer I = 0; I < 64 && I < P->EnumType->Count(); ++I)
          if (UInt64(V) & (UInt64(1) << I)) S += (S.empty() ? u"" : u", ") + P->EnumType->Name(I);
        return u"[" + S + u"]";
      }
      default: {
        String Ident;
        // A named constant is preferred to the number; ApplyValue turns the name back through
        // IdentToInt.
        if (P->Idents && P->Idents->IntToIdent && P->Idents->IntToIdent(V, Ident)) return Ident;
        return IntToStr(V);
      }
    }
  }

  // A value produced by a DefineProperty writer goes onto the current line.
  void Value(const String& Text) {
    // Inside a list each value has a line of its own. Outside one the value completes the pending
    // "Name = ", which is then used up.
    if (ListDepth > 0) {
      Line(Text);
    } else {
      Out += String(size_t(Indent), u' ') + PendingLine + Text + u"\r\n";
      PendingLine.clear();
    }
  }

  void WriteProperties(TPersistent* Obj, TComponent* Root);
  void WriteCollection(TCollection* Coll, const String& Head, TComponent* Root);
  bool WritePropValue(TPersistent* Obj, const TPropInfo* P, TComponent* Root);
};

void TWriterImpl::WriteCollection(TCollection* Coll, const String& Head, TComponent* Root) {
  if (Coll->Count() == 0) {
    Line(Head + u"<>");
    return;
  }
  Line(Head + u"<");
  Indent += 2;
  String SavePrefix = Prefix;
  for (Integer I = 0; I < Coll->Count(); ++I) {
    Line(u"item");
    Indent += 2;
    // Names inside an item are relative to that item, so an outer prefix such as "Font." must not
    // appear in front of them. It is restored after the loop.
    Prefix.clear();
    WriteProperties(Coll->Items(I), Root);
    Indent -= 2;
    // The last item's end closes the collection.
    Line(I == Coll->Count() - 1 ? u"end>" : u"end");
  }
  Prefix = SavePrefix;
  Indent -= 2;
}

// Returns whether a line was written. Ordinals equal to their declared default, zero floats, empty
// strings and references that cannot be named are left out.
bool TWriterImpl::WritePropValue(TPersistent* Obj, const TPropInfo* P, TComponent* Root) {
  const String Head = Prefix + P->Name + u" = ";
  switch (P->Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet: {
      Int64 V = P->GetOrd(Obj);
      if (P->Default && *P->Default == V) return false;
      Line(Head + OrdinalText(P, V));
      return true;
    }
    case tkFloat: {
      double V = P->GetFloat(Obj);
      if (V == 0) return false;
      Line(Head + FloatText(V));
      return true;
    }
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: {
      String V = P->GetStr(Obj);
      if (V.empty()) return false;
      Line(Head + QuoteString(V));
      return true;
    }
    case tkMethod: {
      TMethod M = P->GetMethod(Obj);
      // Only handlers that belong to the root can be written, since the reader looks a name up in
      // the root's class and binds it to the root.
      if (!M || !Root || M.Data != static_cast<void*>(static_cast<TObject*>(Root))) return false;
      // Goes from the root's class up through its ancestors, so inherited handlers are found as
      // well.
      for (TClass C = Root->ClassType(); C; C = C->ClassParent())
        for (const auto& E : C->Properties().Methods())
          if (E.Code == M.Code) {
            Line(Head + E.Name);
            return true;
          }
      return false;
    }
    case tkClass: {
      TObject* V = P->GetObj(Obj);
      if (!V) return false;
      auto* Comp = dynamic_cast<TComponent*>(V);
      // A component is written as a reference by name, unless it is marked as a subcomponent; then
      // its properties are written in place further down.
      if (Comp && !Comp->ComponentStyle().Contains(csSubComponent)) {
        if (!P->SetObj) return false;
        // The path of owners below the root: "Panel1.Button1".
        String Name = Comp->Name();
        bool Reachable = !Name.empty();
        if (Comp != Root) {
          // Climbs the owners and puts each name in front: Button1 owned by Panel1, owned by the
          // root, becomes "Panel1.Button1". A chain that ends without meeting the root, or has an
          // unnamed owner, gives no usable path.
          for (TComponent* O = Comp->Owner(); O != Root; O = O->Owner()) {
            if (!O || O->Name().empty()) {
              Reachable = false;
              break;
            }
            Name = O->Name() + u"." + Name;
          }
        }
        if (Reachable) Line(Head + Name);
        return Reachable;
      }
      if (auto* Coll = dynamic_cast<TCollection*>(V)) {
        WriteCollection(Coll, Head, Root);
        return true;
      }
      if (auto* Sub = dynamic_cast<TPersistent*>(V)) {
        String SavePrefix = Prefix;
        // The sub-object gets no block of its own; its properties appear as "Font.Size = 8", and
        // deeper levels extend the prefix further.
        Prefix += P->Name + u".";
        WriteProperties(Sub, Root);
        Prefix = SavePrefix;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void TWriterImpl::WriteProperties(TPersistent* Obj, TComponent* Root) {
  for (const TPropInfo* P : Obj->ClassType()->AllProperties()) {
    if (P->IsStored && !P->IsStored(Obj)) continue;
    // A read-only class property is still visited, because the contents of its object can be
    // written even though the property cannot be assigned.
    if (!P->IsWritable() && P->Kind != tkClass) continue;
    WritePropValue(Obj, P, Root);
  }
  // Called while Prefix still applies, so unpublished properties of a sub-object are written with
  // their dotted names too.
  Obj->DefineProperties(Self);
}

void TWriter::Create(TStream* Stream, Integer) {
  inherited::Create();
  FStream = Stream;
  FImpl = new TWriterImpl{};
  FImpl->Self = this;
  FImpl->Stream = Stream;
}

void TWriter::Destroy() {
  delete FImpl;
  FImpl = nullptr;
  inherited::Destroy();
}

void TWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  FLookupRoot = Root;
  WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
  TWriterImpl& W = *FImpl;
  // A component written without WriteRootComponent becomes the root itself, so references and
  // event handlers have something to be resolved against.
  if (!FRoot) FRoot = Component;
  Component->SetComponentState(csWriting, true);
  {
    // Clears the flag even when writing a property or child throws.
    TFinally Cleanup([&] { Component->SetComponentState(csWriting, false); });
    String Head = u"object ";
    if (!Component->Name().empty()) Head += Component->Name() + u": ";
    W.Line(Head + Component->ClassName());
    W.Indent += 2;
    Component->WriteState(this);
    W.Indent -= 2;
    W.Line(u"end");
  }
  // The indent is back to 0 only for the outermost component; children return here with a greater
  // indent and leave their text in the buffer.
  if (W.Indent == 0) W.Flush();
}

void TWriter::WriteData(TComponent* Instance) {
  TWriterImpl& W = *FImpl;
  String SavePrefix = W.Prefix;
  // Children are written from here in turn, and each starts with plain property names whatever
  // prefix was active.
  W.Prefix.clear();
  W.WriteProperties(Instance, FRoot);
  W.Prefix = SavePrefix;
  Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
}

void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  TWriterImpl& W = *FImpl;
  // The name is held back until a value arrives, because the value's first line has to share it:
  // "Name = (" for a list, for example.
  W.PendingLine = W.Prefix + Name + u" = ";
  WriteData(this);
  W.PendingLine.clear();  // the writer may have written nothing
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData) return;
  TWriterImpl& W = *FImpl;
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  WriteData(S.get());
  const Byte* P = static_cast<const Byte*>(S->Memory());
  Int64 N = S->Size();
  W.Line(W.Prefix + Name + u" = {");
  W.Indent += 2;
  static const char16_t Hex[] = u"0123456789ABCDEF";
  // Writes 32 bytes to a line and puts the closing brace on the last one. With 40 bytes, the pass
  // at 0 writes 32 and the pass at 32 writes 8 and the brace.
  for (Int64 I = 0; I < N; I += 32) {
    String L;
    for (Int64 K = I; K < N && K < I + 32; ++K) {
      L += Hex[P[K] >> 4];
      L += Hex[P[K] & 15];
    }
    if (I + 32 >= N) L += u"}";
    W.Line(L);
  }
  // Without data the loop does not run, so the brace is written here.
  if (N == 0) W.Line(u"}");
  W.Indent -= 2;
}

// These methods only turn the value into text; Value decides whether it completes the pending line
// or takes a line in a list.
void TWriter::WriteInteger(Int64 Value) { FImpl->Value(IntToStr(Value)); }
void TWriter::WriteString(const String& Value) { FImpl->Value(TWriterImpl::QuoteString(Value)); }
void TWriter::WriteBoolean(bool Value) { FImpl->Value(Value ? u"True" : u"False"); }
void TWriter::WriteFloat(double Value) { FImpl->Value(TWriterImpl::FloatText(Value)); }
void TWriter::WriteIdent(const String& Ident) { FImpl->Value(Ident); }
void TWriter::WriteChar(Char Value) { FImpl->Value(TWriterImpl::QuoteString(String(1, Value))); }

void TWriter::WriteListBegin() {
  TWriterImpl& W = *FImpl;
  // The bracket goes out before ListDepth is raised, so it still completes the "Name = " line; the
  // elements after it get lines of their own.
  W.Value(u"(");
  W.Indent += 2;
  ++W.ListDepth;
}

void TWriter::WriteListEnd() {
  TWriterImpl& W = *FImpl;
  --W.ListDepth;
  W.Indent -= 2;
  W.Line(u")");
}

void TWriter::WriteCollection(TCollection* Value) {
  TWriterImpl& W = *FImpl;
  // Inside a list the collection has no name in front of it. The pending text is taken and cleared
  // first, so values written by the items cannot pick it up.
  String Head = W.ListDepth > 0 ? String() : W.PendingLine;
  W.PendingLine.clear();
  W.WriteCollection(Value, Head, FRoot);
}

// ---------------------------------------------------------------------------
TComponent* ReadComponentText(TStream* Stream, TComponent* Instance) {
  TOwned<TReader> R(New<TReader>(Stream, 4096));
  return R->ReadRootComponent(Instance);
}

TComponent* ReadComponentText(const String& Text, TComponent* Instance) {
  TOwned<TStringStream> S(New<TStringStream>(Text));
  return ReadComponentText(S.get(), Instance);
}

void WriteComponentText(TStream* Stream, TComponent* Component) {
  TOwned<TWriter> W(New<TWriter>(Stream, 4096));
  W->WriteRootComponent(Component);
}

String ComponentToText(TComponent* Component) {
  TOwned<TStringStream> S(New<TStringStream>());
  WriteComponentText(S.get(), Component);
  return S->DataString();
}

namespace {
TFormResourceFinder& ResourceFinder() {
  // A local static is constructed on first use, so a finder can be set from another file's static
  // initialisation whatever the order.
  static TFormResourceFinder F;
  return F;
}
}  // namespace

void SetFormResourceFinder(TFormResourceFinder Finder) { ResourceFinder() = std::move(Finder); }

// Applies the descriptions found for the classes of Instance below RootAncestor, and returns
// whether there was at least one.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  if (!ResourceFinder()) return false;
  std::vector<TClass> Chain;
  for (TClass C = Instance->ClassType(); C && C != RootAncestor; C = C->ClassParent()) Chain.push_back(C);
  bool Any = false;
  // The chain was collected from the most derived class upwards, so it is walked backwards: for
  // TBase and its descendant TDerived, TBase is read first, and TDerived can then change what it
  // set through "inherited" entries.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    TOwned<TStream> S(ResourceFinder()(UpperCase((*It)->ClassName())));
    // A class without a description of its own is skipped; the others in the chain are still read.
    if (!S) continue;
    ReadComponentText(S.get(), Instance);
    Any = true;
  }
  return Any;
}
