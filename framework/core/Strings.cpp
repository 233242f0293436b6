// TStrings and TStringList.
#include "Classes.h"

#include <algorithm>

// Keeps lists of strings, each with an optional object, and converts them to and from lines,
// delimited text, name and value pairs, streams and stored properties. TStrings builds nearly
// everything on a few primitives such as GetCount, Get, Insert, Delete and Clear, which
// TStringList supplies over a vector of text and object pairs. Loading runs from file to stream to
// decoded string, then through SetText into Add. BeginUpdate and EndUpdate nest, and TStringList
// holds its change events back between them. A sorted TStringList is searched by halving, so its
// items must stay in the order CompareStrings gives, and calls that choose a position or replace a
// text raise an error.
void TStrings::Error(const String& Msg, NativeInt Data) const { throw EStringListError(Msg, {Data}); }

Integer TStrings::Add(const String& S) {
  Integer Result = GetCount();
  Insert(Result, S);
  return Result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer Result = Add(S);
  PutObject(Result, AObject);
  return Result;
}

void TStrings::AddStrings(TStrings* Strings) {
  WithUpdate(this, [&] {
    for (Integer I = 0; I < Strings->Count(); ++I) AddObject(Strings->Get(I), Strings->GetObject(I));
  });
}

// A source that is no string list, null included, goes to the inherited method. The separators and
// line break are copied along with the items; sorting, case and duplicate settings of a
// TStringList are not.
void TStrings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStrings*>(Source)) {
    WithUpdate(this, [&] {
      Clear();
      FDelimiter = S->FDelimiter;
      FQuoteChar = S->FQuoteChar;
      FNameValueSeparator = S->FNameValueSeparator;
      FStrictDelimiter = S->FStrictDelimiter;
      FLineBreak = S->FLineBreak;
      AddStrings(S);
    });
    return;
  }
  inherited::Assign(Source);
}

void TStrings::BeginUpdate() {
  // Runs while the count is still zero, because TStringList::Changing fires its event just then.
  // Counting first would silence OnChanging.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot go below zero.
  if (FUpdateCount <= 0) return;
  // Lowered before the call below, so that TStringList::Changed finds zero and fires.
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  WithUpdate(this, [&] {
    String S = Get(Index1);
    TObject* O = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, S);
    PutObject(Index2, O);
  });
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  // Checked first: a refused insertion after the deletion would lose the
  // item.
  if (CurIndex < 0 || CurIndex >= GetCount()) Error(SListIndexError, CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) Error(SListIndexError, NewIndex);
  WithUpdate(this, [&] {
    String S = Get(CurIndex);
    TObject* O = GetObject(CurIndex);
    // NewIndex counts in the list after this deletion, so it is where the item ends up. Moving 0
    // to 2 in a, b, c, d leaves b, c, d and then gives b, c, a, d.
    Delete(CurIndex);
    InsertObject(NewIndex, S, O);
  });
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// IndexOf and IndexOfName compare through this method, so an override changes both lookups. Here
// case is ignored.
Integer TStrings::CompareStrings(const String& S1, const String& S2) const { return CompareText(S1, S2); }

Integer TStrings::IndexOf(const String& S) const {
  for (Integer I = 0; I < GetCount(); ++I)
    if (CompareStrings(Get(I), S) == 0) return I;
  return -1;
}

// The name ends at the first separator: with '=' the item "a=b=c" has the name "a" and the value
// "b=c". An item without a separator has no name and is passed over.
Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer I = 0; I < GetCount(); ++I) {
    String S = Get(I);
    size_t P = S.find(FNameValueSeparator);
    if (P != String::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer I = 0; I < GetCount(); ++I)
    if (GetObject(I) == AObject) return I;
  return -1;
}

// Compares the texts exactly, without CompareStrings, so case counts here even where lookups
// ignore it. Objects are not compared.
bool TStrings::Equals(TStrings* Strings) const {
  if (GetCount() != Strings->GetCount()) return false;
  for (Integer I = 0; I < GetCount(); ++I)
    if (Get(I) != Strings->Get(I)) return false;
  return true;
}

// Replaces an item by deleting and inserting it, so the object has to be fetched before Delete
// takes it away. TStringList overrides this with a change in place, where an owned object is not
// freed.
void TStrings::Put(Integer Index, const String& S) {
  TObject* O = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, O);
}

// A list that stores no objects can leave this pair as it is: reads give null and writes are
// dropped, so AddObject and Exchange still work on the texts.
TObject* TStrings::GetObject(Integer) const { return nullptr; }
void TStrings::PutObject(Integer, TObject*) {}

String TStrings::Names(Integer Index) const {
  String S = Get(Index);
  size_t P = S.find(FNameValueSeparator);
  return P == String::npos ? String() : S.substr(0, P);
}

String TStrings::ValueFromIndex(Integer Index) const {
  String S = Get(Index);
  size_t P = S.find(FNameValueSeparator);
  return P == String::npos ? String() : S.substr(P + 1);
}

// An empty value deletes the item, and a negative index with a value appends a new one. With an
// empty value and a negative index nothing happens.
void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    if (Index < 0) Index = Add(String());
    Put(Index, Names(Index) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

// A missing name and a name with nothing after the separator both give an empty string;
// IndexOfName tells them apart.
String TStrings::Values(const String& Name) const {
  Integer I = IndexOfName(Name);
  return I >= 0 ? ValueFromIndex(I) : String();
}

void TStrings::SetValues(const String& Name, const String& Value) {
  Integer I = IndexOfName(Name);
  if (!Value.empty()) {
    if (I < 0) Add(Name + FNameValueSeparator + Value);
    else Put(I, Name + FNameValueSeparator + Value);
  } else if (I >= 0) {
    Delete(I);
  }
}

String TStrings::Text() const {
  String R;
  // The last item gets a line break too. SetText does not read that final break as one more empty
  // item, so a list ending in an empty string keeps it.
  for (Integer I = 0; I < GetCount(); ++I) R += Get(I) + FLineBreak;
  return R;
}

// Splits at CR, LF or the pair CR LF, whatever FLineBreak holds. "a\r\n\nb" gives "a", "" and "b":
// the pair counts as one break, and the LF after it ends an empty line.
void TStrings::SetText(const String& Value) {
  WithUpdate(this, [&] {
    Clear();
    size_t I = 0, N = Value.size();
    while (I < N) {
      size_t Start = I;
      while (I < N && Value[I] != u'\r' && Value[I] != u'\n') ++I;
      Add(Value.substr(Start, I - Start));
      if (I < N && Value[I] == u'\r') ++I;
      if (I < N && Value[I] == u'\n') ++I;
    }
  });
}

String TStrings::DelimitedText() const {
  Integer N = GetCount();
  // A single empty item would otherwise give the same empty text as an empty list, so it is
  // written as a pair of quotes.
  if (N == 1 && Get(0).empty()) return String(2, FQuoteChar);
  String R;
  for (Integer I = 0; I < N; ++I) {
    String S = Get(I);
    bool Quote = false;
    // An item is quoted when reading it back bare would split it or misread it. Blanks and control
    // characters call for quotes just in non-strict mode, where they separate items.
    for (Char C : S)
      if ((!FStrictDelimiter && C <= u' ') || C == FQuoteChar || C == FDelimiter) {
        Quote = true;
        break;
      }
    if (I > 0) R += FDelimiter;
    R += Quote ? AnsiQuotedStr(S, FQuoteChar) : S;
  }
  return R;
}

void TStrings::SetDelimitedText(const String& Value) {
  WithUpdate(this, [&] {
    Clear();
    size_t P = 0, N = Value.size();
    // False from the end of the text on, so the loops that skip blanks need no bounds check of
    // their own.
    auto Blank = [&](size_t I) { return I < N && Value[I] >= 1 && Value[I] <= u' '; };
    if (!FStrictDelimiter)
      while (Blank(P)) ++P;
    while (P < N) {
      String S;
      if (Value[P] == FQuoteChar) {
        // Quoted: doubled quotes stand for one; runs to the closing quote.
        ++P;
        while (P < N) {
          if (Value[P] == FQuoteChar) {
            if (P + 1 < N && Value[P + 1] == FQuoteChar) {
              S += FQuoteChar;
              P += 2;
              continue;
            }
            ++P;
            break;
          }
          S += Value[P++];
        }
      } else {
        // An unquoted item runs to the delimiter and, unless strict, to a blank as well. "a b,c"
        // therefore gives a, b and c, but "a b" and c in strict mode.
        size_t Start = P;
        while (P < N && (FStrictDelimiter || Value[P] > u' ') && Value[P] != FDelimiter) ++P;
        S = Value.substr(Start, P - Start);
      }
      Add(S);
      if (!FStrictDelimiter)
        while (Blank(P)) ++P;
      if (P < N && Value[P] == FDelimiter) {
        // A delimiter as the very last character stands for an empty last item: "a," gives "a" and
        // "". The outer loop would end without adding it.
        if (P + 1 == N) Add(String());
        do {
          ++P;
        } while (!FStrictDelimiter && Blank(P));
      }
    }
  });
}

namespace {
// Runs Fn under the comma-text settings and gives the list its own back after.
template <class F>
void WithCommaSettings(TStrings* S, F&& Fn) {
  // Read before the setters below overwrite them; Restore needs the list's own values.
  const Char D = S->Delimiter(), Q = S->QuoteChar();
  const bool Strict = S->StrictDelimiter();
  auto Restore = [&] {
    S->SetDelimiter(D);
    S->SetQuoteChar(Q);
    S->SetStrictDelimiter(Strict);
  };
  S->SetDelimiter(u',');
  S->SetQuoteChar(u'"');
  S->SetStrictDelimiter(false);
  TFinally Cleanup([&] { Restore(); });
  Fn();
}
}  // namespace

String TStrings::CommaText() const {
  String R;
  // Constant for the caller, yet the list's settings are swapped during the call, because
  // DelimitedText takes them from the fields.
  WithCommaSettings(const_cast<TStrings*>(this), [&] { R = DelimitedText(); });
  return R;
}

void TStrings::SetCommaText(const String& Value) {
  WithCommaSettings(this, [&] { SetDelimitedText(Value); });
}

// Valid means that decoding and encoding again returns the same bytes. Plain ASCII passes, and so
// does empty input.
static bool ValidUTF8(const std::string& S) {
  return UTF8Encode(UTF8ToString(S)) == S;
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end, without rewinding first as
  // TMemoryStream::LoadFromStream does.
  Int64 Size = Stream->Size() - Stream->Position();
  if (Size < 0) Size = 0;
  // ReadBuffer takes its count as an Integer, so a larger remainder is refused before any memory
  // is asked for.
  if (Size > 0x7FFFFFFF) throw EReadError(SReadError);
  std::string Bytes(size_t(Size), '\0');
  if (Size) Stream->ReadBuffer(Bytes.data(), Integer(Size));
  String T;
  // Byte order marks are tested first and left out of the text. Without one, the bytes are taken
  // as UTF-8 if they pass the round trip, and otherwise as the system's ANSI code page.
  if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    T = UTF8ToString(Bytes.substr(3));
  } else if (Bytes.size() >= 2 && Byte(Bytes[0]) == 0xFF && Byte(Bytes[1]) == 0xFE) {
    // Low byte first: FF FE 41 00 gives 0x41, the letter A. An odd byte at the end is dropped.
    for (size_t I = 2; I + 1 < Bytes.size(); I += 2) T += Char(Byte(Bytes[I]) | Byte(Bytes[I + 1]) << 8);
  } else if (Bytes.size() >= 2 && Byte(Bytes[0]) == 0xFE && Byte(Bytes[1]) == 0xFF) {
    for (size_t I = 2; I + 1 < Bytes.size(); I += 2) T += Char(Byte(Bytes[I]) << 8 | Byte(Bytes[I + 1]));
  } else if (ValidUTF8(Bytes)) {
    T = UTF8ToString(Bytes);
  } else {
    T = AnsiToString(Bytes, CP_ACP);
  }
  SetText(T);
}

void TStrings::SaveToStream(TStream* Stream) {
  // Encoded before anything is written, so a failure here leaves the stream untouched.
  std::string Bytes = UTF8Encode(Text());
  if (WriteBOM) Stream->WriteBuffer("\xEF\xBB\xBF", 3);
  if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
}

void TStrings::LoadFromFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, Word(fmOpenRead | fmShareDenyWrite)));
  LoadFromStream(S.get());
}

void TStrings::SaveToFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, fmCreate));
  SaveToStream(S.get());
}

void TStrings::DefineProperties(TFiler* Filer) {
  // Stores the texts between list markers, without the objects. Reading replaces the present items
  // inside one update.
  Filer->DefineProperty(
      u"Strings",
      [this](TReader* R) {
        R->ReadListBegin();
        WithUpdate(this, [&] {
          Clear();
          while (!R->EndOfList()) Add(R->ReadString());
        });
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (Integer I = 0; I < Count(); ++I) W->WriteString(Get(I));
        W->WriteListEnd();
      },
      Count() > 0);
}

// ---------------------------------------------------------------------------
void TStringList::Create(bool AOwnsObjects) {
  inherited::Create();
  FOwnsObjects = AOwnsObjects;
}

void TStringList::Destroy() {
  // The handlers go first, so nothing below can call out from a list that is being destroyed.
  OnChange = nullptr;
  OnChanging = nullptr;
  std::vector<TItem> Items;
  // The items leave the list before their objects are freed, so a destructor that looks at the
  // list finds it empty. Clear does the same.
  Items.swap(FList);
  if (FOwnsObjects)
    for (auto& It : Items) FreeObj(It.Obj);
  inherited::Destroy();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

// The base Add goes through Insert, which a sorted list refuses; AddObject picks the place itself.
Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer Result;
  if (!FSorted) {
    Result = GetCount();
  } else if (Find(S, Result)) {
    switch (FDuplicates) {
      // Nothing is stored: the caller gets the index of the present item and keeps AObject.
      case dupIgnore: return Result;
      // Error throws, so control does not run on into the next case.
      case dupError: Error(SDuplicateString, 0);
      case dupAccept: break;
    }
  }
  InsertItem(Result, S, AObject);
  return Result;
}

// Checks neither index nor order; AddObject and Insert do that before they call it.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::Insert(Integer Index, const String& S) {
  if (FSorted) Error(SSortedListError, 0);
  if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
  InsertItem(Index, S, nullptr);
}

void TStringList::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
  Changing();
  TObject* Obj = FList[size_t(Index)].Obj;
  // Erased before the object is freed, so its destructor no longer finds the item in the list.
  FList.erase(FList.begin() + Index);
  if (FOwnsObjects) FreeObj(Obj);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<TItem> Items;
  Items.swap(FList);
  if (FOwnsObjects)
    for (auto& It : Items) FreeObj(It.Obj);
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  if (FSorted) Error(SSortedListError, 0);
  if (Index1 < 0 || Index1 >= GetCount()) Error(SListIndexError, Index1);
  if (Index2 < 0 || Index2 >= GetCount()) Error(SListIndexError, Index2);
  Changing();
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
  Changed();
}

// In place: the item, and an object the list owns, never leave the list.
void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (FSorted) Error(SSortedListError, 0);
  if (CurIndex < 0 || CurIndex >= GetCount()) Error(SListIndexError, CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) Error(SListIndexError, NewIndex);
  if (CurIndex == NewIndex) return;
  Changing();
  const auto From = FList.begin() + CurIndex, To = FList.begin() + NewIndex;
  // Rotating shifts the items between by one place. In a, b, c, d, moving 0 to 2 gives b, c, a, d,
  // and moving 2 to 0 gives c, a, b, d.
  if (CurIndex < NewIndex)
    std::rotate(From, From + 1, To + 1);
  else
    std::rotate(To, From, From + 1);
  Changed();
}

String TStringList::Get(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
  return FList[size_t(Index)].S;
}

void TStringList::Put(Integer Index, const String& S) {
  // A new text could break the order that Find relies on.
  if (FSorted) Error(SSortedListError, 0);
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
  Changing();
  FList[size_t(Index)].S = S;
  Changed();
}

TObject* TStringList::GetObject(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
  return FList[size_t(Index)].Obj;
}

// Allowed in a sorted list, since objects play no part in the order. The object replaced is not
// freed, even by a list that owns its objects.
void TStringList::PutObject(Integer Index, TObject* AObject) {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
  Changing();
  FList[size_t(Index)].Obj = AObject;
  Changed();
}

// Binary search for the first item not below S; the list must be ordered by CompareStrings. In a,
// c, e a search for "d" tries c, then e, and returns false with Index 2, the place to insert it.
bool TStringList::Find(const String& S, Integer& Index) const {
  bool Result = false;
  Integer L = 0, H = GetCount() - 1;
  while (L <= H) {
    Integer I = (L + H) / 2;
    Integer C = CompareStrings(FList[size_t(I)].S, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        Result = true;
        if (FDuplicates != dupAccept) L = I;
      }
    }
  }
  Index = L;
  return Result;
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) return inherited::IndexOf(S);
  Integer I;
  return Find(S, I) ? I : -1;
}

void TStringList::Sort() {
  CustomSort([](TStringList* L, Integer A, Integer B) {
    return L->CompareStrings(L->FList[size_t(A)].S, L->FList[size_t(B)].S);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // A sorted list is left alone, since another order would break Find. Sort passes through here
  // too, so it has an effect just while FSorted is false.
  if (FSorted || GetCount() <= 1) return;
  Changing();
  QuickSort(0, GetCount() - 1, Compare);
  Changed();
}

// A merge sort from the bottom up: runs of 1, 2, 4 and so on are merged in pairs. For c, a, b the
// indexes 0, 1, 2 become 1, 0, 2 and then 1, 2, 0, which reads a, b, c.
void TStringList::QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare) {
  // The comparison sees the items at their original places while the order
  // is worked out over indexes: stable, and safe with any comparison.
  std::vector<Integer> Order;
  for (Integer I = L; I <= R; ++I) Order.push_back(I);
  std::vector<Integer> Tmp(Order.size());
  for (size_t Width = 1; Width < Order.size(); Width *= 2) {
    for (size_t Lo = 0; Lo < Order.size(); Lo += 2 * Width) {
      // Both ends are clamped, so a last run that is short or has no partner is merged or copied
      // as it is.
      size_t Mid = std::min(Lo + Width, Order.size()), Hi = std::min(Lo + 2 * Width, Order.size());
      size_t A = Lo, B = Mid, K = Lo;
      while (A < Mid && B < Hi) Tmp[K++] = Compare(this, Order[B], Order[A]) < 0 ? Order[B++] : Order[A++];
      while (A < Mid) Tmp[K++] = Order[A++];
      while (B < Hi) Tmp[K++] = Order[B++];
    }
    Order.swap(Tmp);
  }
  std::vector<TItem> Sorted;
  Sorted.reserve(Order.size());
  // Copied, not moved, so FList still holds its items if an allocation fails on the way.
  for (Integer I : Order) Sorted.push_back(FList[size_t(I)]);
  std::move(Sorted.begin(), Sorted.end(), FList.begin() + L);
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sorts before the flag is set, because CustomSort returns at once on a list marked as sorted.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // The order depends on case, so the list is sorted again. The flag has to be cleared first, or
    // SetSorted would see no change and return.
    FSorted = false;
    SetSorted(true);
  }
}
