/*
 * Checks integer and float rectangle arithmetic, then the persistent rectangle, size and margin
 * objects built on it. The object tests count OnChange events and pass raw bytes through in-memory
 * streams, which fixes both the notification rules and the binary layout. The last part places the
 * three objects in a component, writes it as text and reads it into a fresh one, so values omitted
 * as defaults must come back from construction.
 */
#include "cxGeometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GeometryPrinters.h"

namespace {

// ---------------------------------------------------------------------------
// Routines
struct TRectCase {
  const char* Name;
  // Computed while the case table is being built, so every routine has already run before the
  // first comparison; Name tells which row failed.
  TRect Actual;
  TRect Expected;
};

// The integer union treats its operands differently: an empty first rectangle still contributes
// its corner, so (0,0,0,0) with (5,5,10,10) gives (0,0,10,10), while an empty second one is
// ignored.
TEST(cxGeometry, RectangleRoutines) {
  const TRect R{10, 20, 30, 60};  // 20 x 40
  // Used as left, top, right and bottom insets: the content of R is (10+1, 20+2, 30-3, 60-4) =
  // (11,22,27,56).
  const TRect M{1, 2, 3, 4};
  // Rounding sends ties to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
  // Centring floors instead: width 2 within -5..0 would start at -3.5 and lands on -4. Stretching
  // keeps the top left corner and truncates: 3 x 2 in a 100 x 100 area is 66 high, so the bottom
  // is 10+66 = 76. The rows beyond 2^24 fail if coordinates pass through single precision, which
  // cannot hold 16777217.
  const TRectCase Cases[] = {
      {"rect from points", cxRect(TPoint{1, 2}, TPoint{3, 4}), TRect{1, 2, 3, 4}},
      {"rect from size", cxRect(TSize{5, 6}), TRect{0, 0, 5, 6}},
      {"rounded", cxRect(dxRectF(0.5f, 1.5f, 2.5f, -1.5f), false), TRect{0, 2, 2, -2}},
      {"truncated", cxRect(dxRectF(0.5f, 1.5f, 2.5f, -1.5f), true), TRect{0, 1, 2, -1}},
      {"bounds", cxRectBounds(TPoint{-5, 5}, 10, 20), TRect{-5, 5, 5, 25}},
      {"inflate", cxRectInflate(R, 2), TRect{8, 18, 32, 62}},
      {"inflate dx dy", cxRectInflate(R, -1, 3), TRect{11, 17, 29, 63}},
      {"inflate margins", cxRectInflate(R, M), TRect{9, 18, 33, 64}},
      {"content", cxRectContent(R, M), TRect{11, 22, 27, 56}},
      {"content inverse", cxRectInflate(cxRectContent(R, M), M), R},
      {"content beyond 2^24", cxRectContent(TRect{0, 0, 16777219, 16777219}, TRect{1, 1, 1, 1}),
       TRect{1, 1, 16777218, 16777218}},
      {"transform", cxRectTransform(R, 1, 2, 3, 4), TRect{11, 22, 33, 64}},
      {"offset", cxRectOffset(R, 1, 2), TRect{11, 22, 31, 62}},
      {"offset back", cxRectOffset(R, TPoint{1, 2}, false), TRect{9, 18, 29, 58}},
      {"offset horz", cxRectOffsetHorz(R, -10), TRect{0, 20, 20, 60}},
      {"offset vert", cxRectOffsetVert(R, 5), TRect{10, 25, 30, 65}},
      {"origin", cxRectSetOrigin(R, TPoint{1, 1}), TRect{1, 1, 21, 41}},
      {"null origin", cxRectSetNullOrigin(R), TRect{0, 0, 20, 40}},
      {"set left", cxRectSetLeft(R, 0), TRect{0, 20, 20, 60}},
      {"set left width", cxRectSetLeft(R, 0, 5), TRect{0, 20, 5, 60}},
      {"set top", cxRectSetTop(R, 0), TRect{10, 0, 30, 40}},
      {"set top height", cxRectSetTop(R, 0, 5), TRect{10, 0, 30, 5}},
      {"set right", cxRectSetRight(R, 100), TRect{80, 20, 100, 60}},
      {"set right width", cxRectSetRight(R, 100, 5), TRect{95, 20, 100, 60}},
      {"set bottom", cxRectSetBottom(R, 100), TRect{10, 60, 30, 100}},
      {"set bottom height", cxRectSetBottom(R, 100, 5), TRect{10, 95, 30, 100}},
      {"set width", cxRectSetWidth(R, 1), TRect{10, 20, 11, 60}},
      {"set height", cxRectSetHeight(R, 1), TRect{10, 20, 30, 21}},
      {"set size", cxRectSetSize(R, 1, 2), TRect{10, 20, 11, 22}},
      {"x pos", cxRectSetXPos(R, 1, 2), TRect{1, 20, 2, 60}},
      {"y pos", cxRectSetYPos(R, 1, 2), TRect{10, 1, 30, 2}},
      {"rotate", cxRectRotate(R), TRect{20, 10, 60, 30}},
      {"centre", cxRectCenter(TRect{0, 0, 10, 10}, 3, 3), TRect{3, 3, 6, 6}},
      {"centre size", cxRectCenter(TRect{0, 0, 10, 10}, TSize{4, 4}), TRect{3, 3, 7, 7}},
      {"centre floor", cxRectCenter(TRect{-5, -5, 0, 0}, 2, 2), TRect{-4, -4, -2, -2}},
      {"centre horz", cxRectCenterHorizontally(TRect{0, 0, 10, 4}, 3), TRect{3, 0, 6, 4}},
      {"centre vert", cxRectCenterVertically(TRect{0, 0, 4, 10}, 3), TRect{0, 3, 4, 6}},
      {"union empty first", cxRectUnion(TRect{0, 0, 0, 0}, TRect{5, 5, 10, 10}), TRect{0, 0, 10, 10}},
      {"union empty second", cxRectUnion(TRect{5, 5, 10, 10}, cxNullRect), TRect{5, 5, 10, 10}},
      {"union beyond 2^24", cxRectUnion(TRect{0, 0, 16777217, 1}, TRect{0, 0, 1, 16777219}),
       TRect{0, 0, 16777217, 16777219}},
      {"stretch wide", cxRectProportionalStretch(TRect{0, 0, 100, 50}, 20, 20), TRect{0, 0, 50, 50}},
      {"stretch tall", cxRectProportionalStretch(TRect{0, 0, 50, 100}, 3, 1), TRect{0, 0, 50, 16}},
      {"stretch truncates", cxRectProportionalStretch(TRect{10, 10, 110, 110}, TSize{3, 2}), TRect{10, 10, 110, 76}},
      {"stretch empty rect", cxRectProportionalStretch(TRect{0, 0, 0, 50}, 20, 20), TRect{0, 0, 0, 50}},
      {"stretch empty size", cxRectProportionalStretch(TRect{0, 0, 10, 50}, 20, 0), TRect{0, 0, 10, 50}},
  };
  for (const TRectCase& C : Cases) EXPECT_EQ(C.Actual, C.Expected) << C.Name;
}

TEST(cxGeometry, EdgesAreExclusive) {
  const TRect R{0, 0, 10, 10};
  EXPECT_FALSE(cxRectPtIn(R, 10, 5));
  EXPECT_FALSE(cxRectPtIn(R, 5, 10));
  EXPECT_FALSE(cxRectPtIn(R, -1, 0));
  EXPECT_TRUE(cxRectPtIn(R, TPoint{9, 9}));
  EXPECT_TRUE(cxRectPtIn(R, TPoint{0, 0}));

  // Starts with a non-null value so that the check below proves a failed intersection resets the
  // output to the null rectangle.
  TRect Out{7, 7, 7, 7};
  EXPECT_FALSE(cxRectIntersect(Out, R, TRect{10, 0, 20, 10}));  // touching
  EXPECT_EQ(Out, cxNullRect);
  EXPECT_FALSE(cxRectIntersect(R, TRect{0, 10, 10, 20}));
  EXPECT_TRUE(cxRectIntersect(Out, R, TRect{5, -5, 15, 6}));
  EXPECT_EQ(Out, (TRect{5, 0, 10, 6}));
  EXPECT_TRUE(cxRectIntersect(R, TRect{9, 9, 20, 20}));

  // One side of zero or negative length is enough to be empty: (5,5,4,10) is 5 high but has width
  // -1.
  for (TRect E : {TRect{0, 0, 0, 5}, TRect{0, 0, 5, 0}, TRect{5, 5, 4, 10}, cxInvalidRect})
    EXPECT_TRUE(cxRectIsEmpty(E)) << E;
  EXPECT_FALSE(cxRectIsEmpty(cxRectBounds(-3, -3, 1, 1)));
  // Width is a plain difference and is not clamped, so a reversed rectangle reports a negative
  // value.
  EXPECT_EQ(cxRectWidth(TRect{5, 0, 2, 0}), -3);
  EXPECT_EQ(cxRectSize(TRect{1, 2, 4, 8}), (TSize{3, 6}));
  // For margins the opposite sides are added, not subtracted: 1+3 = 4 and 2+4 = 6.
  EXPECT_EQ(cxMarginsWidth(TRect{1, 2, 3, 4}), 4);
  EXPECT_EQ(cxMarginsHeight(TRect{1, 2, 3, 4}), 6);
}

TEST(cxGeometry, PointsAndCentres) {
  EXPECT_EQ(cxRectCenter(TRect{0, 0, 3, 3}), (TPoint{1, 1}));
  // The midpoint -1.5 is floored to -2; truncation toward zero would give -1.
  EXPECT_EQ(cxRectCenter(TRect{-3, 0, 0, 0}).X, -2);
  // The two edges add up to 4294966600, more than a signed 32-bit integer holds, so the midpoint
  // must not be formed from a 32-bit sum.
  EXPECT_EQ(cxRectCenter(TRect{2147483000, 0, 2147483600, 0}).X, 2147483300);
  EXPECT_EQ(cxPoint(dxPointF(1.5f, -2.5f), false), (TPoint{2, -2}));
  EXPECT_EQ(cxPoint(dxPointF(1.5f, -2.5f), true), (TPoint{1, -2}));
  EXPECT_EQ(cxPoint(TSize{3, 4}), (TPoint{3, 4}));
  EXPECT_EQ(cxPointOffset(TPoint{1, 1}, 2, 3), (TPoint{3, 4}));
  EXPECT_EQ(cxPointOffset(TPoint{1, 1}, TPoint{2, 3}, false), (TPoint{-1, -2}));
  EXPECT_EQ(cxPointInvert(TPoint{1, -2}), (TPoint{-1, 2}));
  EXPECT_TRUE(cxPointIsInvalid(TPoint{-1, -1}));
  EXPECT_FALSE(cxPointIsInvalid(TPoint{-1, 0}));
  EXPECT_EQ(cxPointScale(TPoint{10, -10}, 1, 3), (TPoint{3, -3}));
  EXPECT_EQ(cxPointScale(TPoint{5, 5}, 3, 2), (TPoint{8, 8}));  // MulDiv rounds
  // A zero denominator yields -1 per coordinate, as MulDiv does, so a failed scale looks the same
  // as the invalid point.
  EXPECT_EQ(cxPointScale(TPoint{10, 10}, 1, 0), (TPoint{-1, -1}));
  EXPECT_EQ(cxSizeMax(TSize{1, 9}, TSize{5, 2}), (TSize{5, 9}));
}

TEST(cxGeometry, FloatRectangles) {
  // Equality is tolerant, and the tolerance grows with magnitude: a gap of 0.009 passes near 100
  // but 0.02 does not, while near zero the limit lies between 0.00009 and 0.0002.
  EXPECT_TRUE(dxRectF(100, 0, 0, 0) == dxRectF(100.009f, 0, 0, 0));
  EXPECT_FALSE(dxRectF(100, 0, 0, 0) == dxRectF(100.02f, 0, 0, 0));
  EXPECT_TRUE(dxRectF(0, 0, 0, 0) == dxRectF(0, 0.00009f, 0, 0));
  EXPECT_TRUE(dxRectF(0, 0, 0, 0) != dxRectF(0, 0, 0.0002f, 0));
  EXPECT_TRUE(cxRectFBounds(1, 2, 3, 4) == dxRectF(1, 2, 4, 6));
  // The second operand has zero width and is skipped; counting it would stretch the result to
  // (0,0,6,9).
  EXPECT_TRUE(cxRectUnion(dxRectF(5, 5, 6, 6), dxRectF(0, 0, 0, 9)) == dxRectF(5, 5, 6, 6));
  EXPECT_TRUE(cxRectUnion(dxRectF(5, 5, 6, 6), dxRectF(0, 1, 2, 9)) == dxRectF(0, 1, 6, 9));
  EXPECT_TRUE(cxRectContent(dxRectF(0, 0, 10, 10), dxRectF(0.5f, 1, 1.5f, 2)) == dxRectF(0.5f, 1, 8.5f, 8));
  TdxRectF F = dxRectF(TRect{1, 2, 3, 4});
  // Moves the corner alone, not the whole rectangle: right stays 3 and bottom stays 4, so the
  // height grows from 2 to 4.
  F.SetTopLeft(dxPointF(TPoint{0, 0}));
  EXPECT_EQ(F.BottomRight().X, 3);
  EXPECT_EQ(cxRectHeight(F), 4);
}

// ---------------------------------------------------------------------------
// Persistent objects
class TChangeCounter {
 public:
  template <class T>
  explicit TChangeCounter(T* AObject) {
    // The handler captures this, so a counter must stay in place for as long as the observed
    // object can fire.
    AObject->OnChange = TNotifyEvent::Bind([this](TObject*) { ++Count; });
  }
  int Count = 0;
};

TBytes Save(TcxGeometryObject* AObject) {
  TOwned<TBytesStream> S(New<TBytesStream>());
  AObject->SaveToStream(S.get());
  return S->Bytes();
}

// Takes arbitrary bytes, which lets tests supply truncated or out-of-range data that Save would
// not produce.
void Load(TcxGeometryObject* AObject, const TBytes& ABytes) {
  TOwned<TBytesStream> S(New<TBytesStream>(ABytes));
  AObject->LoadFromStream(S.get());
}

class TClampedRect : public TcxRect {
  NV_CLASS(TClampedRect, TcxRect)
 protected:
  // Corrects the proposed rectangle in place before it is compared and stored: (5,0,1,1) becomes
  // (5,0,5,1).
  void ValidateRect(TRect& R) override { R.Right = std::max(R.Right, R.Left); }
};

TEST(TcxRect, ChangesCornersAndStream) {
  TOwned<TcxRect> R(New<TcxRect>(nullptr));
  TChangeCounter Changes(R.get());
  EXPECT_EQ(R->Rect(), cxNullRect);
  EXPECT_TRUE(R->IsEmpty());
  R->SetRect(TRect{1, 2, 11, 22});
  // Setting an equal rectangle again raises no event, so the count stays at 1.
  R->SetRect(TRect{1, 2, 11, 22});
  EXPECT_EQ(Changes.Count, 1);
  R->SetWidth(5);
  R->SetHeight(6);
  EXPECT_EQ(R->Rect(), (TRect{1, 2, 6, 8}));
  // Each corner setter changes two sides with one event: (1,2,6,8) becomes (1,0,9,8), then
  // (-1,0,9,7). With the width and height calls that brings the count to 5.
  R->SetTopRight(TPoint{9, 0});
  R->SetBottomLeft(TPoint{-1, 7});
  EXPECT_EQ(R->Rect(), (TRect{-1, 0, 9, 7}));
  EXPECT_EQ(R->BottomRight(), (TPoint{9, 7}));
  EXPECT_EQ(Changes.Count, 5);

  // Left, top, right and bottom are written as 32-bit little-endian integers, so -1 appears as
  // four 0xFF bytes.
  EXPECT_EQ(Save(R.get()), (TBytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 9, 0, 0, 0, 7, 0, 0, 0}));
  TOwned<TcxRect> Copy(New<TcxRect>(nullptr));
  Load(Copy.get(), Save(R.get()));
  EXPECT_TRUE(Copy->IsEqual(R.get()));
  try {
    // One byte short of the 16 required. The load must throw and leave the target untouched;
    // storing coordinates as they are read would turn Left from -1 into 0.
    Load(Copy.get(), TBytes(15, 0));
    FAIL() << "no EReadError";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), u"Stream read error");
  }
  EXPECT_TRUE(Copy->IsEqual(R->Rect()));

  TOwned<TcxRect> Assigned(New<TcxRect>(nullptr));
  Assigned->Assign(R.get());
  EXPECT_EQ(Assigned->Rect(), R->Rect());

  TOwned<TClampedRect> Clamped(New<TClampedRect>(nullptr));
  TChangeCounter ClampedChanges(Clamped.get());
  Clamped->SetRect(TRect{5, 0, 1, 1});
  EXPECT_EQ(Clamped->Rect(), (TRect{5, 0, 5, 1}));
  Clamped->SetRight(2);  // validated to the same rectangle: no change
  EXPECT_EQ(ClampedChanges.Count, 1);
}

TEST(TcxSize, ClampsAndStoresOnlyChangedComponents) {
  // The constructor's 10 and 20 are also the defaults that IsSizeStored compares against.
  TOwned<TcxSize> S(New<TcxSize>(nullptr, 10, 20));
  TChangeCounter Changes(S.get());
  EXPECT_EQ(S->Size(), (TSize{10, 20}));
  EXPECT_FALSE(S->IsSizeStored(0) || S->IsSizeStored(1));
  S->SetWidth(-5);
  // The value is clamped to 0 before the comparison, so the repeated call changes nothing and
  // raises no event.
  S->SetWidth(-5);
  EXPECT_EQ(S->Width(), 0);
  EXPECT_EQ(Changes.Count, 1);
  // Index 0 stands for the height and index 1 for the width, the reverse of the stream order: only
  // the width has left its default here.
  EXPECT_FALSE(S->IsSizeStored(0));
  EXPECT_TRUE(S->IsSizeStored(1));
  EXPECT_EQ(Save(S.get()), (TBytes{0, 0, 0, 0, 20, 0, 0, 0}));  // width, then height
  Load(S.get(), TBytes{3, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF});   // (3, -10): clamped
  EXPECT_EQ(S->Size(), (TSize{3, 0}));
  EXPECT_EQ(Changes.Count, 2);
  // A single zero side, as in (3,0), does not make a size empty.
  EXPECT_FALSE(S->IsEmpty());
  S->SetSize(cxNullSize);
  EXPECT_TRUE(S->IsEmpty());
  TOwned<TcxSize> Other(New<TcxSize>(nullptr));
  Other->SetHeight(4);
  S->Assign(Other.get());
  EXPECT_TRUE(S->IsEqual(TSize{0, 4}));
  EXPECT_TRUE(S->IsEqual(Other.get()));
}

TEST(TcxMargin, AllAndSides) {
  TOwned<TcxMargin> M(New<TcxMargin>(nullptr, 2));
  TChangeCounter Changes(M.get());
  EXPECT_EQ(M->Margin(), (TRect{2, 2, 2, 2}));
  EXPECT_EQ(M->All(), 2);
  // Index 0 asks about All, which is stored once it differs from the constructor's value, here 2.
  EXPECT_FALSE(M->IsMarginStored(0));
  M->SetLeft(1);
  M->SetTop(2);  // unchanged: no event
  M->SetRight(3);
  // All reads as -1 while the sides differ.
  EXPECT_EQ(M->All(), -1);
  EXPECT_EQ(Changes.Count, 2);
  EXPECT_TRUE(M->IsMarginStored(0));
  EXPECT_TRUE(M->IsMarginStored(1));
  M->SetAll(-1);  // the sides differ, so All is already -1
  EXPECT_EQ(M->Margin(), (TRect{1, 2, 3, 2}));
  M->SetAll(3);
  EXPECT_EQ(M->Margin(), (TRect{3, 3, 3, 3}));
  // Setting four sides through All raises one event, and the -1 call before it raised none.
  EXPECT_EQ(Changes.Count, 3);
  EXPECT_TRUE(M->IsMarginStored(0));
  EXPECT_FALSE(M->IsMarginStored(4));  // four equal sides are stored as All alone

  EXPECT_EQ(Save(M.get()), (TBytes{3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0}));
  TOwned<TcxMargin> Copy(New<TcxMargin>(nullptr));
  Load(Copy.get(), TBytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0});
  EXPECT_EQ(Copy->Margin(), (TRect{1, 2, 3, 4}));
  M->Assign(Copy.get());
  EXPECT_TRUE(M->IsEqual(Copy.get()));
  EXPECT_EQ(Changes.Count, 4);
}

// ---------------------------------------------------------------------------
// Stored forms in form descriptions
class TGeometryHolder : public TComponent {
  NV_CLASS(TGeometryHolder, TComponent)
 public:
  void Create(TComponent* AOwner) override {
    // The sizes and margin passed below act as the defaults that decide which properties are
    // written.
    inherited::Create(AOwner);
    FRect = New<TcxRect>(this);
    FSize = New<TcxSize>(this, 10, 20);
    FMargin = New<TcxMargin>(this, 2);
  }
  void Destroy() override {
    FreeAndNil(FRect);
    FreeAndNil(FSize);
    FreeAndNil(FMargin);
    inherited::Destroy();
  }
  TcxRect* Rect() const { return FRect; }
  TcxSize* Size() const { return FSize; }
  TcxMargin* Margin() const { return FMargin; }
  static void Published(TPropertyTable& P) {
    // With a null setter the object cannot be replaced, so reading fills the instance that Create
    // made.
    P.Property(u"Rect", &TGeometryHolder::Rect, nullptr);
    P.Property(u"Size", &TGeometryHolder::Size, nullptr);
    P.Property(u"Margin", &TGeometryHolder::Margin, nullptr);
  }

 private:
  TcxRect* FRect = nullptr;
  TcxSize* FSize = nullptr;
  TcxMargin* FMargin = nullptr;
};

struct TStoredCase {
  const char* Name;
  TRect Rect;
  TSize Size;
  TRect Margin;
  // Property paths searched for as substrings of the text form.
  std::vector<const char16_t*> Written, NotWritten;
};

TEST(cxGeometryStoredForms, RoundTripThroughAFormDescription) {
  RegisterClass(TGeometryHolder::StaticClass());
  // Rect has no default to compare with, so even a null one is written. An even margin is written
  // as All alone; an uneven one writes All as -1 together with its sides, and the round trip shows
  // that this -1 does not disturb them.
  const TStoredCase Cases[] = {
      {"defaults", cxNullRect, TSize{10, 20}, TRect{2, 2, 2, 2},
       {u"Rect.Left", u"Rect.Bottom"},
       {u"Size.Width", u"Size.Height", u"Margin.All", u"Margin.Left"}},
      {"changed", TRect{-1, 2, 300, 4000}, TSize{10, 0}, TRect{5, 5, 5, 5},
       {u"Size.Height", u"Margin.All"},
       {u"Size.Width", u"Margin.Left", u"Margin.Top"}},
      {"uneven margin", TRect{0, 0, 1, 1}, TSize{0, 0}, TRect{0, 1, 2, 3},
       {u"Size.Width", u"Size.Height", u"Margin.All", u"Margin.Left", u"Margin.Bottom"},
       {}},
  };
  for (const TStoredCase& C : Cases) {
    TOwned<TGeometryHolder> Source(New<TGeometryHolder>(nullptr));
    Source->SetName(u"Holder");
    Source->Rect()->SetRect(C.Rect);
    Source->Size()->SetSize(C.Size);
    Source->Margin()->SetMargin(C.Margin);
    String Text = ComponentToText(Source.get());
    for (const char16_t* Name : C.Written) EXPECT_NE(Text.find(Name), String::npos) << C.Name;
    for (const char16_t* Name : C.NotWritten) EXPECT_EQ(Text.find(Name), String::npos) << C.Name;

    // A fresh holder starts from the same defaults, so an omitted value such as width 10 in the
    // second case is restored by Create, not by the text.
    TOwned<TGeometryHolder> Read(New<TGeometryHolder>(nullptr));
    ReadComponentText(Text, Read.get());
    EXPECT_EQ(Read->Rect()->Rect(), C.Rect) << C.Name;
    EXPECT_EQ(Read->Size()->Size(), C.Size) << C.Name;
    EXPECT_EQ(Read->Margin()->Margin(), C.Margin) << C.Name;
  }
  UnRegisterClass(TGeometryHolder::StaticClass());
}

TEST(cxGeometryStoredForms, TcxRectIsRegisteredWhileTheModuleRuns) {
  // The test does not register the class itself; the name must already resolve to it.
  EXPECT_EQ(GetClass(u"TcxRect"), TcxRect::StaticClass());
}

}  // namespace
