// The spin edit's window-free rules: stepping with its bounds, the typed
// characters, the display-format clean-up and the button layout.
#include "cxSpinEditRules.h"

#include "cxClasses.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The two Int64 limits serve both as starting values and bounds in the step tables and as the
// results expected when a conversion saturates.
constexpr Int64 I64Max = std::numeric_limits<Int64>::max();
constexpr Int64 I64Min = std::numeric_limits<Int64>::min();
// The float tables use plus and minus this value for a missing bound. The lowest Double is -DMax,
// because numeric_limits<Double>::min() is the smallest positive normal number.
constexpr Double DMax = std::numeric_limits<Double>::max();

// One row holds the start value, the pressed button with both increments, the bounds and their
// kind, and then the outcome. Changes is the expected return value, not a comparison of old and
// new: a step up at 10 in 0..10 returns true and leaves 10.
struct IntStep {
  const char* Name;
  Int64 Value;
  TcxSpinEditButton Button;
  Double Increment, LargeIncrement;
  Int64 Min, Max;
  TcxSpinEditBoundsCheckingKind Kind;
  bool Changes;
  Int64 Expected;
};

// A step as the control takes it: the button's increment rounded for
// integers and the bounds converted with saturation.
bool StepInt(const IntStep& S, Int64& AValue) {
  // AValue goes in as the start value and comes out as the result, so it must be set before the
  // step. A refused step leaves it as it was.
  AValue = S.Value;
  // The increment arrives already signed for the button and is rounded half to even: 0.5 gives 0,
  // 1.5 gives 2 and 2.5 gives 2.
  Int64 Delta = cxSpinEditDoubleToInt64(cxSpinEditGetIncrement(S.Button, S.Increment, S.LargeIncrement));
  return cxSpinEditGetNewValueInt(AValue, S.Button, Delta, S.Min, S.Max, S.Kind);
}

TEST(cxSpinEditRules, IntegerStepsStayInsideTheirBounds) {
  // Both conversions saturate, so the last row steps within the full Int64 range instead of
  // overflowing its bounds.
  const Int64 Big = cxSpinEditDoubleToInt64(1e30), Small = cxSpinEditDoubleToInt64(-1e30);
  // A circular wrap counts both ends, so 0..10 has 11 values: 9 + 3 = 12 becomes 1, and 1 - 3 = -2
  // becomes 9. In 0..5 there are six, so 3 + 10 = 13 becomes 1 and 2 - 10 = -8 becomes 4. A value
  // already outside goes to a bound instead: 15 up gives 0, not 16 - 11 = 5. The full-range rows
  // need care, as their size of 2^64 does not fit an Int64.
  const IntStep Cases[] = {
      {"half step rounds to 0", 5, sebForward, 0.5, 10, 0, 10, bckExtendToBound, true, 5},
      {"1.5 rounds to 2", 5, sebForward, 1.5, 10, 0, 10, bckExtendToBound, true, 7},
      {"2.5 rounds to even", 5, sebForward, 2.5, 10, 0, 10, bckExtendToBound, true, 7},
      {"at the maximum, up stays", 10, sebForward, 1, 10, 0, 10, bckExtendToBound, true, 10},
      {"9 + 3 stops at 10", 9, sebForward, 3, 10, 0, 10, bckExtendToBound, true, 10},
      {"circular 10 up gives 0", 10, sebForward, 1, 10, 0, 10, bckCircular, true, 0},
      {"circular 0 down gives 10", 0, sebBackward, 1, 10, 0, 10, bckCircular, true, 10},
      {"circular 9 + 3 gives 1", 9, sebForward, 3, 10, 0, 10, bckCircular, true, 1},
      {"circular 1 - 3 gives 9", 1, sebBackward, 3, 10, 0, 10, bckCircular, true, 9},
      {"15 above, down gives max", 15, sebBackward, 1, 10, 0, 10, bckExtendToBound, true, 10},
      {"15 above, up circular gives min", 15, sebForward, 1, 10, 0, 10, bckCircular, true, 0},
      {"15 above, up refused", 15, sebForward, 1, 10, 0, 10, bckExtendToBound, false, 15},
      {"-3 below, up gives min", -3, sebForward, 1, 10, 0, 10, bckExtendToBound, true, 0},
      {"-3 below, down refused", -3, sebBackward, 1, 10, 0, 10, bckExtendToBound, false, -3},
      {"-3 below, down circular gives max", -3, sebBackward, 1, 10, 0, 10, bckCircular, true, 10},
      {"no wrap kind refuses", 10, sebForward, 1, 10, 0, 10, bckNone, false, 10},
      // A step longer than the range wraps on, never leaving it.
      {"circular page up 3 + 10 in 0..5", 3, sebFastForward, 1, 10, 0, 5, bckCircular, true, 1},
      {"circular page down 2 - 10 in 0..5", 2, sebFastBackward, 1, 10, 0, 5, bckCircular, true, 4},
      {"largest Int64, up stays", I64Max, sebForward, 1, 10, I64Min, I64Max, bckExtendToBound, true, I64Max},
      {"largest Int64, 1e30 step stays", I64Max, sebForward, 1e30, 10, I64Min, I64Max, bckExtendToBound, true,
       I64Max},
      {"smallest Int64, -1e30 step stays", I64Min, sebBackward, 1e30, 10, I64Min, I64Max, bckExtendToBound, true,
       I64Min},
      {"1e30 large step from the minimum adds", I64Min, sebFastForward, 1, 1e30, I64Min, I64Max, bckExtendToBound,
       true, -1},
      {"circular full range wraps", I64Max, sebForward, 1, 10, I64Min, I64Max, bckCircular, true, I64Min},
      // The step saturates to 2^63 - 1, which is 1 modulo 6.
      {"circular 1e30 step stays in range", 3, sebForward, 1e30, 10, 0, 5, bckCircular, true, 4},
      {"bounds of 1e30", 7, sebForward, 1, 10, Small, Big, bckExtendToBound, true, 8},
  };
  for (const IntStep& S : Cases) {
    Int64 V = 0;
    // This call performs the step and fills V, so it has to come before the check of the value.
    EXPECT_EQ(StepInt(S, V), S.Changes) << S.Name;
    EXPECT_EQ(V, S.Expected) << S.Name;
  }
}

// The float counterpart of IntStep, with a single increment, since its rows press only the plain
// up and down buttons.
struct FloatStep {
  const char* Name;
  Double Value;
  TcxSpinEditButton Button;
  Double Increment;
  Double Min, Max;
  TcxSpinEditBoundsCheckingKind Kind;
  bool Changes;
  Double Expected;
};

TEST(cxSpinEditRules, FloatStepsStayInsideTheirBounds) {
  // The wrap uses the same size of Max - Min + 1 as for integers, so 9.5 + 1 - 11 = -0.5 falls
  // outside 0..10 and is held at 0, and 0.5 - 1 + 11 = 10.5 is held at 10. In the row from -DMax,
  // adding 1e30 is lost to rounding because neighbouring doubles are far wider apart there, yet
  // the step still counts as accepted.
  const FloatStep Cases[] = {
      {"plain step", 2.5, sebForward, 0.5, 0, 10, bckExtendToBound, true, 3.0},
      {"9.5 up extends", 9.5, sebForward, 1, 0, 10, bckExtendToBound, true, 10.0},
      // The formula gives -0.5: it stays on the bound it wrapped to.
      {"9.5 up circular lands on 0", 9.5, sebForward, 1, 0, 10, bckCircular, true, 0.0},
      {"0.5 down circular lands on 10", 0.5, sebBackward, 1, 0, 10, bckCircular, true, 10.0},
      {"9 + 3 circular gives 1", 9, sebForward, 3, 0, 10, bckCircular, true, 1.0},
      {"unbounded maximum stays", DMax, sebForward, 1e30, -DMax, DMax, bckExtendToBound, true, DMax},
      {"unbounded minimum, 1e30 up", -DMax, sebForward, 1e30, -DMax, DMax, bckExtendToBound, true, -DMax + 1e30},
      {"1e30 step circular stays in range", 3, sebForward, 1e30, 0, 5, bckCircular, true, 0.0},
      {"bounds of 1e30", 7, sebBackward, 1, -1e30, 1e30, bckNone, true, 6.0},
      {"past the bound, none refuses", 10, sebForward, 1, 0, 10, bckNone, false, 10.0},
  };
  for (const FloatStep& S : Cases) {
    Double V = S.Value;
    // The increment is used unrounded here, unlike in StepInt, so a step of 0.5 really moves the
    // value.
    const Double Delta = cxSpinEditGetIncrement(S.Button, S.Increment, S.Increment);
    EXPECT_EQ(cxSpinEditGetNewValueFloat(V, S.Button, Delta, S.Min, S.Max, S.Kind), S.Changes) << S.Name;
    // Exact comparison works because the small results, such as 3.0 and 10.0, are exact in binary
    // and the huge ones are computed the same way on both sides.
    EXPECT_EQ(V, S.Expected) << S.Name;
  }
}

// The button decides both the sign and which of the two increments applies. The conversion must
// give a defined Int64 for every Double tried, including those a plain cast could not take.
TEST(cxSpinEditRules, IncrementsAndConversions) {
  EXPECT_EQ(cxSpinEditGetIncrement(sebBackward, 2, 20), -2);
  EXPECT_EQ(cxSpinEditGetIncrement(sebFastForward, 2, 20), 20);
  EXPECT_EQ(cxSpinEditGetIncrement(sebFastBackward, 2, 20), -20);
  try {
    // A number that is no button must raise rather than return some increment. FAIL is reached
    // only when nothing was thrown.
    cxSpinEditGetIncrement(4, 1, 10);
    FAIL() << "no exception";
  } catch (const EdxException& E) {
    EXPECT_EQ(E.Message(), u"TcxCustomSpinEditProperties.GetIncrement fails");
  }
  EXPECT_EQ(cxSpinEditDoubleToInt64(1e30), I64Max);
  EXPECT_EQ(cxSpinEditDoubleToInt64(-1e30), I64Min);
  // This is 2^63, one more than the largest Int64, so the upper limit itself must already
  // saturate. The negative value on the next line is exactly the smallest Int64 and fits.
  EXPECT_EQ(cxSpinEditDoubleToInt64(9223372036854775808.0), I64Max);
  EXPECT_EQ(cxSpinEditDoubleToInt64(-9223372036854775808.0), I64Min);
  // NaN compares false with every limit, so range checks alone would not catch it; the expected
  // result is 0.
  EXPECT_EQ(cxSpinEditDoubleToInt64(std::numeric_limits<Double>::quiet_NaN()), 0);
  // Halves go to the even neighbour on both sides of zero: -2.5 gives -2 and 3.5 gives 4.
  EXPECT_EQ(cxSpinEditDoubleToInt64(-2.5), -2);
  EXPECT_EQ(cxSpinEditDoubleToInt64(3.5), 4);
}

TEST(cxSpinEditRules, BoundsAndParsing) {
  // The first argument tells whether the bound is in force. When it is false the 5 is ignored and
  // the type's own limit comes back, the lower one if the last argument is true.
  EXPECT_EQ(cxSpinEditIntBound(false, 5, true), I64Min);
  EXPECT_EQ(cxSpinEditIntBound(false, 5, false), I64Max);
  EXPECT_EQ(cxSpinEditIntBound(true, 1e30, false), I64Max);
  EXPECT_EQ(cxSpinEditIntBound(true, -1e30, true), I64Min);
  EXPECT_EQ(cxSpinEditIntBound(true, 2.5, true), 2);
  EXPECT_EQ(cxSpinEditFloatBound(false, 5, true), -DMax);
  EXPECT_EQ(cxSpinEditFloatBound(true, 1e30, false), 1e30);
  // An infinite bound is cut to the largest finite Double, so later arithmetic on the bounds stays
  // finite.
  EXPECT_EQ(cxSpinEditFloatBound(true, std::numeric_limits<Double>::infinity(), false), DMax);

  // Comma and point swap their usual roles, which shows that parsing follows the settings passed
  // in and not a fixed point.
  TFormatSettings Comma;
  Comma.DecimalSeparator = u',';
  Comma.ThousandSeparator = u'.';
  // A successful parse fills both results, whatever the type: "1,5" as a float gives 1.5 and the
  // rounded integer 2. A failed one sets both to 0. Text beyond the range fails instead of
  // saturating, as with 9223372036854775808 for integers and 1e400 for floats.
  struct Case {
    const char16_t* Text;
    TcxSpinEditValueType Type;
    bool Parses;
    Int64 Int;
    Double Float;
  } Cases[] = {
      {u"42", vtInt, true, 42, 42},
      {u"-9223372036854775808", vtInt, true, I64Min, -9223372036854775808.0},
      {u"9223372036854775808", vtInt, false, 0, 0},
      {u"1,5", vtInt, false, 0, 0},
      {u"abc", vtInt, false, 0, 0},
      {u"1,5", vtFloat, true, 2, 1.5},
      {u"-2,5e2", vtFloat, true, -250, -250},
      {u"1e400", vtFloat, false, 0, 0},
      {u"", vtFloat, false, 0, 0},
  };
  for (const Case& C : Cases) {
    // The -1 seeds differ from every expected result, so a parse that left an output untouched
    // would show up, even in the failing rows.
    Int64 I = -1;
    Double F = -1;
    // The text's length labels a failure. It only narrows down the row, since "1,5" appears twice
    // and "abc" is just as long.
    EXPECT_EQ(cxSpinEditTryTextToValue(C.Text, C.Type, Comma, I, F), C.Parses) << String(C.Text).size();
    EXPECT_EQ(I, C.Int) << String(C.Text).size();
    EXPECT_EQ(F, C.Float) << String(C.Text).size();
  }
}

TEST(cxSpinEditRules, TypedCharacters) {
  // Point and comma both turn into the separator in use, so either key types a decimal mark; other
  // characters pass unchanged.
  EXPECT_EQ(cxSpinEditTypedChar(u',', u'.'), u'.');
  EXPECT_EQ(cxSpinEditTypedChar(u'.', u','), u',');
  EXPECT_EQ(cxSpinEditTypedChar(u'5', u','), u'5');

  // The default rules describe an editable integer field. Int is changed step by step below, so
  // the order of the later checks matters.
  TcxSpinEditCharRules Int;
  TcxSpinEditCharRules Float;
  Float.ValueType = vtFloat;
  Float.DecimalSeparator = u',';
  // Signs and the exponent letter are accepted for integers too, since this check looks at one
  // character and not at the whole text. 8 is backspace and 13 is Enter.
  for (Char C : {u'0', u'9', u'+', u'-', u'e', u'E', Char(8), Char(13)}) {
    EXPECT_TRUE(cxSpinEditIsValidChar(C, Int)) << int(C);
    EXPECT_TRUE(cxSpinEditIsValidChar(C, Float)) << int(C);
  }
  EXPECT_FALSE(cxSpinEditIsValidChar(u',', Int));
  EXPECT_TRUE(cxSpinEditIsValidChar(u',', Float));
  // Only the current separator is valid, so a typed point has to go through cxSpinEditTypedChar
  // first to be accepted here.
  EXPECT_FALSE(cxSpinEditIsValidChar(u'.', Float));
  EXPECT_FALSE(cxSpinEditIsValidChar(u'a', Float));
  // ValidChars adds to the built-in set, so a currency sign can be typed into an integer field.
  Int.ValidChars = u"$";
  EXPECT_TRUE(cxSpinEditIsValidChar(u'$', Int));
  // A value handler parses anything.
  Int.HasGetValueHandler = true;
  EXPECT_TRUE(cxSpinEditIsValidChar(u'x', Int));
  // Without editing only control characters other than backspace pass.
  Int.CanEdit = false;
  // Int still has its value handler and "$" set here, so these checks also show that CanEdit
  // overrides both.
  for (Char C : {u'x', u'5', u'-', Char(8)}) EXPECT_FALSE(cxSpinEditIsValidChar(C, Int)) << int(C);
  EXPECT_TRUE(cxSpinEditIsValidChar(Char(13), Int));
  // Escape (27) passes like Enter, as neither changes the text.
  EXPECT_TRUE(cxSpinEditIsValidChar(Char(27), Int));
}

TEST(cxSpinEditRules, DisplayFormatDecorationIsRemoved) {
  // Characters of the text that occur in the format are dropped, except digits, signs, the
  // exponent letter and the separator. In "1,234.50 kg" the comma, the space and "kg" go and
  // "1234.50" remains. In "EUR 3E2" the currency is removed as a whole, so the E of the exponent
  // survives.
  struct Case {
    const char16_t *Text, *Format, *Currency;
    Char Separator;
    const char16_t* Expected;
  } Cases[] = {
      {u"1,234.50 kg", u"#,##0.00 kg", u"TL", u'.', u"1234.50"},
      // The currency string goes whole, even the letters that would stay
      // on their own.
      {u"1,234.50 TL", u"#,##0.00 TL", u"TL", u'.', u"1234.50"},
      {u"12.00 EUR", u"0.00 EUR", u"EUR", u'.', u"12.00"},
      {u"EUR 3E2", u"EUR 0E0", u"EUR", u'.', u"3E2"},
      {u"1.234,5", u"#.##0,0", u"₺", u',', u"1234,5"},
      {u"-1.5e+3 m", u"0.0E+0 m", u"$", u'.', u"-1.5e+3"},
      // Characters not in the format stay.
      {u"12x", u"0", u"$", u'.', u"12x"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(cxSpinEditExtractDisplayFormat(C.Text, C.Format, C.Currency, C.Separator), String(C.Expected))
        << String(C.Text).size();
}

// A 20-pixel column at the right of a 100-pixel edit, 15-pixel buttons.
TcxSpinEditLayoutInput Column(TcxSpinEditButtonsPosition APosition) {
  TcxSpinEditLayoutInput A;
  // The sides are left, top, right and bottom, with right and bottom exclusive. Vertical buttons
  // therefore start at 100 - 15 = 85.
  A.ButtonsRect = {0, 0, 100, 20};
  A.DefaultButtonWidth = 15;
  A.Position = APosition;
  return A;
}

TEST(cxSpinEditLayout, VerticalButtonsShareTheColumn) {
  TcxSpinEditLayout L = cxSpinEditCalculateLayout(Column(sbpVert));
  EXPECT_EQ(L.Buttons[sebForward], (TRect{85, 0, 100, 10}));
  EXPECT_EQ(L.Buttons[sebBackward], (TRect{85, 10, 100, 20}));
  // Without the native style there is no theme part to draw, which 0 stands for.
  EXPECT_EQ(L.NativeParts[sebForward], 0);

  TcxSpinEditLayoutInput Native = Column(sbpVert);
  Native.NativeStyle = true;
  L = cxSpinEditCalculateLayout(Native);
  // The native style takes one row from the up button: it ends at 9, the down button still starts
  // at 10, and row 9 is left for the delimiter.
  EXPECT_EQ(L.Buttons[sebForward], (TRect{85, 0, 100, 9}));
  EXPECT_EQ(L.Buttons[sebBackward], (TRect{85, 10, 100, 20}));
  EXPECT_EQ(L.NativeParts[sebForward], SPNP_UP);
  EXPECT_EQ(L.NativeParts[sebBackward], SPNP_DOWN);
  TPoint From, To;
  // The down button is passed first and the up button second. The end points are inclusive, so the
  // line over columns 85 to 99 ends one short of the rectangle's right side.
  cxSpinEditDelimiterLine(sbpVert, L.Buttons[sebBackward], L.Buttons[sebForward], From, To);
  EXPECT_EQ(From, (TPoint{85, 9}));
  EXPECT_EQ(To, (TPoint{99, 9}));
  // Custom-drawn buttons keep no delimiter row.
  Native.CustomDrawn = true;
  L = cxSpinEditCalculateLayout(Native);
  EXPECT_EQ(L.Buttons[sebForward], (TRect{85, 0, 100, 10}));
}

TEST(cxSpinEditLayout, HorizontalAndFastButtons) {
  // The arrow fits a 17 by 12 content; buttons are four arrows less 3 wide,
  // fast buttons half as wide again.
  TcxSpinEditLayoutInput A = Column(sbpHorzRight);
  A.ShowFastButtons = true;
  TcxSpinEditLayout L = cxSpinEditCalculateLayout(A);
  EXPECT_EQ(L.ArrowSize, GetArrowSize(TSize{17, 12}, adUp).cy);
  // Ws is always odd, so the fast width gains one more pixel after rounding. An arrow of 4 would
  // give 4 * 4 - 3 = 13, and MulDiv rounds 19.5 to 20, which makes 21.
  const Integer Ws = 4 * L.ArrowSize - 3, Wf = MulDiv(Ws, 3, 2) + Ws % 2;
  EXPECT_EQ(L.ButtonWidth, Ws);
  EXPECT_EQ(L.FastButtonWidth, Wf);
  EXPECT_EQ(L.ButtonCount, 4);
  // X is the right edge of the next button. The buttons are laid from the right end inwards, each
  // touching the one before, with the fast pair outermost.
  Integer X = 100;
  for (Integer B : {sebFastForward, sebForward, sebBackward, sebFastBackward}) {
    // This relies on the two fast buttons being numbered after the two plain ones.
    const Integer W = B >= sebFastBackward ? Wf : Ws;
    EXPECT_EQ(L.Buttons[B], (TRect{X - W, 0, X, 20})) << B;
    X -= W;
  }

  A.Position = sbpHorzLeftRight;
  // The backward buttons move to the left end and the forward ones stay at the right, so the text
  // area lies between them and both fast buttons remain outermost.
  L = cxSpinEditCalculateLayout(A);
  EXPECT_EQ(L.Buttons[sebFastBackward], (TRect{0, 0, Wf, 20}));
  EXPECT_EQ(L.Buttons[sebBackward], (TRect{Wf, 0, Wf + Ws, 20}));
  EXPECT_EQ(L.Buttons[sebForward], (TRect{100 - Wf - Ws, 0, 100 - Wf, 20}));

  // The visual style on a new system: a delimiter column after the up
  // button and one pixel less at the bottom.
  A.Position = sbpHorzRight;
  A.ShowFastButtons = false;
  A.NativeStyle = true;
  A.NativeTextExtent = 20;
  L = cxSpinEditCalculateLayout(A);
  EXPECT_EQ(L.ButtonWidth, 10);
  // The up button takes 90 to 100 and the down button ends at 89, so column 89 is free for the
  // delimiter. The bottom is 19 instead of 20.
  EXPECT_EQ(L.Buttons[sebForward], (TRect{90, 0, 100, 19}));
  EXPECT_EQ(L.Buttons[sebBackward], (TRect{79, 0, 89, 19}));
  EXPECT_EQ(L.NativeParts[sebBackward], SPNP_DOWNHORZ);
  TPoint From, To;
  cxSpinEditDelimiterLine(sbpHorzRight, L.Buttons[sebBackward], L.Buttons[sebForward], From, To);
  EXPECT_EQ(From, (TPoint{89, 0}));
  // The line ends at 18, the last row inside buttons whose exclusive bottom is 19.
  EXPECT_EQ(To, (TPoint{89, 18}));
  // On an older system the button keeps the full height of 20.
  A.IsWinVistaOrLater = false;
  EXPECT_EQ(cxSpinEditCalculateLayout(A).Buttons[sebForward].Bottom, 20);

  // Skins size from their edit button; touch mode does not widen them.
  A = Column(sbpHorzRight);
  A.Skin = true;
  A.SkinEditButtonHeight = 21;
  // The callback overwrites any width it is given with 40, so a result of 40 proves that it was
  // applied.
  A.AdjustToTouchableSize = [](Integer& V) { V = 40; };
  L = cxSpinEditCalculateLayout(A);
  EXPECT_EQ(L.ButtonWidth, 10 + L.ArrowSize);
  // The product is formed before the integer division, so an odd width loses only half a pixel.
  EXPECT_EQ(L.FastButtonWidth, 1 + 3 * L.ButtonWidth / 2);
  // Only the skin flag changes and the callback stays set. Now it applies to both widths, and the
  // fast button is no wider than the plain one.
  A.Skin = false;
  L = cxSpinEditCalculateLayout(A);
  EXPECT_EQ(L.ButtonWidth, 40);
  EXPECT_EQ(L.FastButtonWidth, 40);
}

TEST(cxSpinEditLayout, BorderKindsDrawSharedEdgesOnce) {
  EXPECT_EQ(cxSpinEditArrowDirection(true, sebBackward), adDown);
  EXPECT_EQ(cxSpinEditArrowDirection(true, sebForward), adUp);
  // Fast buttons point sideways even in the vertical layout; only the plain pair turns up and
  // down.
  EXPECT_EQ(cxSpinEditArrowDirection(true, sebFastBackward), adLeft);
  EXPECT_EQ(cxSpinEditArrowDirection(false, sebBackward), adLeft);
  EXPECT_EQ(cxSpinEditArrowDirection(false, sebFastForward), adRight);

  // Each row pairs a border kind with the sides that get a shadow. A side is left out where a
  // neighbouring button already draws the shared edge, so a kind and its row must change together.
  struct Sides {
    Integer Kind;
    TcxSpinEditFlatBorderSides Expected;
  } Flat[] = {{0, {true, true, false, true}}, {1, {true, true, true, true}}, {2, {false, true, true, true}},
              {3, {true, true, true, true}},  {4, {false, true, true, true}}, {5, {false, false, true, true}},
              {6, {true, true, true, true}},  {7, {true, false, true, true}}};
  for (const Sides& S : Flat) {
    const TcxSpinEditFlatBorderSides R = cxSpinEditFlatBorderSides(S.Kind);
    EXPECT_EQ(R.LeftShadow, S.Expected.LeftShadow) << S.Kind;
    EXPECT_EQ(R.TopShadow, S.Expected.TopShadow) << S.Kind;
    EXPECT_EQ(R.RightShadow, S.Expected.RightShadow) << S.Kind;
    EXPECT_EQ(R.BottomShadow, S.Expected.BottomShadow) << S.Kind;
  }
  // Vertical: the up button (6) draws its full frame, the down button below
  // it (7) leaves its top to the up button's bottom.
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpVert, false, sebForward), 6);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpVert, false, sebBackward), 7);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpHorzRight, false, sebBackward), 3);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpHorzRight, false, sebForward), 2);
  // With fast buttons shown the same two vertical buttons get kinds 5 and 4 instead of 7 and 6,
  // because their neighbours differ.
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpVert, true, sebBackward), 5);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpVert, true, sebForward), 4);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpHorzLeftRight, true, sebFastBackward), 0);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpHorzLeftRight, true, sebFastForward), 2);
  EXPECT_EQ(cxSpinEditFlatButtonKind(sbpVert, true, sebFastBackward), 3);

  // Ultra-flat kinds have their own numbering: this button is 6 here but 7 in the flat style, so
  // the two sets of numbers cannot be exchanged. The count passed matches the flag, 2 without fast
  // buttons and 4 with them.
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpVert, false, 2, sebBackward), 6);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpVert, true, 4, sebBackward), 4);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzLeftRight, false, 2, sebBackward), 0);
  // Alone on the left the down button is the end piece, kind 0; with a fast button outside it, it
  // becomes a middle piece, kind 1.
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzLeftRight, true, 4, sebBackward), 1);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpVert, true, 4, sebForward), 3);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzRight, false, 2, sebForward), 2);
  // The up button gives up the right end, kind 2, to the fast forward button and becomes a middle
  // piece.
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzRight, true, 4, sebForward), 1);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzRight, true, 4, sebFastBackward), 1);
  EXPECT_EQ(cxSpinEditUltraFlatButtonKind(sbpHorzRight, true, 4, sebFastForward), 2);
}

}  // namespace
