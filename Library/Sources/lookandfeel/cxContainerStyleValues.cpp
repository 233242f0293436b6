/*
 * Answers lookup and rule questions about container style values from one name table and a few
 * switches, without touching a window or style object. A name is matched through
 * InternalCompareString and becomes an enum value, which can then be tested against the set kept
 * by the normal style. The border functions work in sequence: the look-and-feel kind gives the
 * normal border, and a state then derives its own from that.
 */
#include "cxContainerStyleValues.h"

#include "SysUtils.h"

namespace {

// Indexed by the enum value, so the order must follow TcxContainerStyleValue.
const char16_t* const StyleValueNames[cxContainerStyleValueCount] = {
    u"BorderColor", u"BorderStyle", u"Color",  u"Edges",     u"Font",
    u"HotTrack",    u"Shadow",      u"TextColor", u"TextStyle", u"TransparentBorder"};

}  // namespace

TcxContainerStyleValues cxContainerAllStyleValues() {
  // Ten values give (1 << 10) - 1 = 0x3FF, bits 0 to 9.
  return TcxContainerStyleValues::FromBits((UInt64(1) << cxContainerStyleValueCount) - 1);
}

bool InternalCompareString(const String& S1, const String& S2, bool ACaseSensitive) {
  if (ACaseSensitive) return AnsiCompareStr(S1, S2) == 0;
  return UpperCase(S1) == UpperCase(S2);  // ASCII only: locale-independent
}

bool cxGetContainerStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) {
  if (Integer(AStyleValue) >= cxContainerStyleValueCount) {
    StyleValueName.clear();
    return false;
  }
  StyleValueName = StyleValueNames[AStyleValue];
  return true;
}

bool cxGetContainerStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue) {
  for (Integer I = 0; I < cxContainerStyleValueCount; ++I)
    if (InternalCompareString(APropertyName, StyleValueNames[I], false)) {
      StyleValue = TcxContainerStyleValue(I);
      return true;
    }
  return false;
}

TcxContainerStyleValues cxContainerNotPublishedExtendedStyleValues() {
  return {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder};
}

bool cxIsExtendedStylePropertyPublished(const String& APropertyName) {
  if (InternalCompareString(APropertyName, u"LookAndFeel", false) ||
      InternalCompareString(APropertyName, u"StyleController", false))
    return false;
  TcxContainerStyleValue V;
  // A name that is no style value counts as published.
  if (!cxGetContainerStyleValue(APropertyName, V)) return true;
  return !cxContainerNotPublishedExtendedStyleValues().Contains(V);
}

TcxContainerBorderStyle cxContainerBorderStyleByKind(TcxLookAndFeelKind AKind) {
  switch (AKind) {
    case lfFlat: return cbsFlat;
    case lfStandard: return cbs3D;
    case lfUltraFlat: return cbsUltraFlat;
    case lfOffice11: return cbsOffice11;
  }
  return cbs3D;
}

TcxContainerBorderStyle cxContainerStateBorderStyle(TcxContainerStateItem AState,
                                                    TcxContainerBorderStyle ANormalBorderStyle, bool AHotTrack) {
  // With hot tracking, cbsFlat becomes cbs3D for csActive but stays cbsFlat for csDisabled.
  if (!AHotTrack || (AState != csActive && AState != csHotTrack)) return ANormalBorderStyle;
  switch (ANormalBorderStyle) {
    case cbsNone: return cbsFlat;
    case cbsSingle: return cbsThick;
    case cbsFlat: return cbs3D;
    default: return ANormalBorderStyle;
  }
}
