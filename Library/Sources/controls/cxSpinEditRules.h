// Window-free rules of the spin edit: the value types and buttons, one step
// of the value with its bounds (clamped, extended or circular), the typed
// characters it accepts, the display-format clean-up before parsing, and the
// layout of its two or four buttons with the theme and system passed in.
#pragma once

#include "SysUtils.h"
#include "cxEditPaintRules.h"

#include <functional>

NV_ENUM(TcxSpinEditValueType, vtInt, vtFloat)
NV_ENUM(TcxSpinEditButton, sebBackward, sebForward, sebFastBackward, sebFastForward)
NV_ENUM(TcxSpinEditPressedState, epsNone, epsDown, epsUp, epsFastDown, epsFastUp)
NV_ENUM(TcxSpinEditButtonsPosition, sbpHorzLeftRight, sbpHorzRight, sbpVert)
// What a step past a bound does.
enum TcxSpinEditBoundsCheckingKind { bckNone, bckExtendToBound, bckCircular };

inline constexpr TcxSpinEditPressedState APressedStateMap[4] = {epsDown, epsUp, epsFastDown, epsFastUp};

// The signed step of a button: minus or plus the increment or the large
// increment; EdxException for any other button.
Double cxSpinEditGetIncrement(Integer AButton, Double AIncrement, Double ALargeIncrement);
// A double as a 64-bit integer: rounded to nearest (halves to even) and
// saturated at the type's limits; NaN gives 0.
Int64 cxSpinEditDoubleToInt64(Double AValue);

// One step from AValue by ADelta inside [AMin, AMax]. A step within the
// bounds adds; one beyond them fails (bckNone), stops at the bound it
// passes (bckExtendToBound) or wraps, each step beyond a bound landing on
// the other one (bckCircular). False when the value must not change.
bool cxSpinEditIncrementInt(Int64& AValue, Int64 ADelta, Int64 AMin, Int64 AMax, TcxSpinEditBoundsCheckingKind AKind);
bool cxSpinEditIncrementFloat(Double& AValue, Double ADelta, Double AMin, Double AMax,
                              TcxSpinEditBoundsCheckingKind AKind);
// The new value of a button press: a value below the range goes to the
// minimum forward (to the maximum backward only when circular), one above it
// to the maximum backward (to the minimum forward only when circular); else
// one step. False when nothing changes.
bool cxSpinEditGetNewValueInt(Int64& AValue, TcxSpinEditButton AButton, Int64 ADelta, Int64 AMin, Int64 AMax,
                              TcxSpinEditBoundsCheckingKind AKind);
bool cxSpinEditGetNewValueFloat(Double& AValue, TcxSpinEditButton AButton, Double ADelta, Double AMin, Double AMax,
                                TcxSpinEditBoundsCheckingKind AKind);

// A bound in the current type: the defined bound (as an integer rounded to
// nearest and saturated) or the type's limit on that side.
Int64 cxSpinEditIntBound(bool ADefined, Double ABound, bool AMin);
Double cxSpinEditFloatBound(bool ADefined, Double ABound, bool AMin);
// Text as a value: vtInt a 64-bit integer, vtFloat a float under ASettings
// that stays within the double range. AValue is the double of either.
bool cxSpinEditTryTextToValue(const String& AText, TcxSpinEditValueType AValueType, const TFormatSettings& ASettings,
                              Int64& AIntValue, Double& AFloatValue);

// A typed "." or "," is the locale's decimal separator.
Char cxSpinEditTypedChar(Char AKey, Char ADecimalSeparator);
struct TcxSpinEditCharRules {
  TcxSpinEditValueType ValueType = vtInt;
  bool CanEdit = true;
  bool HasGetValueHandler = false;  // OnGetValue parses anything
  Char DecimalSeparator = u'.';
  String ValidChars;  // the text properties' extra characters
};
bool cxSpinEditIsValidChar(Char AChar, const TcxSpinEditCharRules& ARules);

// AText without the display format's decoration: an occurrence of the
// currency string is dropped whole (one such as "EUR" holds letters that
// would otherwise stay); any other character that is not a
// digit, "E", "+", "-" or the decimal separator and occurs in the display
// format (compared in upper case) is removed.
String cxSpinEditExtractDisplayFormat(const String& AText, const String& ADisplayFormat,
                                      const String& ACurrencyString, Char ADecimalSeparator);

// ---------------------------------------------------------------------------
// Button layout.

// The visual style's up-down parts.
inline constexpr Integer SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4;

struct TcxSpinEditLayoutInput {
  TRect ButtonsRect{};              // the edit's button area
  Integer DefaultButtonWidth = 0;   // the framework's width for the last visible button
  TcxSpinEditButtonsPosition Position = sbpVert;
  bool ShowFastButtons = false;
  bool NativeStyle = false;  // the visual style draws spin buttons
  bool CustomDrawn = false;
  bool IsWinVistaOrLater = true;
  bool Skin = false;
  Integer SkinEditButtonHeight = 0;  // the skin's edit button height
  // Content size correction height + the text height of "Zg" + the client
  // extent's top and bottom - the buttons extent's top and bottom.
  Integer NativeTextExtent = 0;
  // Touch mode's enlargement; none when empty.
  std::function<void(Integer&)> AdjustToTouchableSize;
};

struct TcxSpinEditLayout {
  Integer ArrowSize = 0;
  Integer ButtonWidth = 0;      // a horizontal spin button
  Integer FastButtonWidth = 0;
  Integer ButtonCount = 2;
  TRect Buttons[4]{};           // by TcxSpinEditButton
  Integer NativeParts[4]{};     // 0 without the visual style
};

TcxSpinEditLayout cxSpinEditCalculateLayout(const TcxSpinEditLayoutInput& A);
// The line between natively drawn buttons; both points zero when none.
void cxSpinEditDelimiterLine(TcxSpinEditButtonsPosition APosition, const TRect& ADownButton, const TRect& AUpButton,
                             TPoint& AFrom, TPoint& ATo);

// The arrow of a button by its visible index, vertical or not.
TcxArrowDirection cxSpinEditArrowDirection(bool AVertical, Integer AButton);

// Flat borders. Each kind draws all four sides, each in the shadow colour or
// the brush colour, and the rectangle then shrinks by 1 on every side.
struct TcxSpinEditFlatBorderSides {
  bool LeftShadow, TopShadow, RightShadow, BottomShadow;
};
TcxSpinEditFlatBorderSides cxSpinEditFlatBorderSides(Integer AKind);
// The flat-border kind of a button so that a shared edge is drawn once.
Integer cxSpinEditFlatButtonKind(TcxSpinEditButtonsPosition APosition, bool AShowFastButtons, Integer AButton);
// The ultra-flat kind of a button; AButtonCount the visible buttons.
Integer cxSpinEditUltraFlatButtonKind(TcxSpinEditButtonsPosition APosition, bool AShowFastButtons,
                                      Integer AButtonCount, Integer AButton);
