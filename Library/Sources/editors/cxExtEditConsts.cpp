/*
 * Defines the extended editors' texts and ties the life of the colour-name tables to that of their
 * product registration. The start routine starts the product and, on the first start alone, copies
 * the constant arrays into the public vectors; the alphabetical X11 table is then sorted from a
 * copy of the hue-ordered one. The stop routine empties the vectors once the product no longer
 * counts as started. Before the first start and after the last stop the vectors are empty, so code
 * that reads them has to run in between.
 */
#include "cxExtEditConsts.h"

#include <algorithm>

// Defines what the header declares from the same list, so it has to stay outside the anonymous
// namespace below for the names to match.
DX_DEFINE_RES_STRINGS(CX_EXT_EDIT_CONSTS)

std::vector<String> cxColorConstantNames;
std::vector<String> cxHTML4ColorNames;
std::vector<String> cxX11ColorNames;
std::vector<String> cxX11OrderedColorNames;

namespace {
// The array is copied unsorted, so the order here becomes the order of cxColorConstantNames. The
// length comes from std::begin and std::end, and a new name needs no count changed in the code.
const char16_t* const ColorConstantNames[] = {
    u"clBlack", u"clMaroon", u"clGreen", u"clOlive", u"clNavy", u"clPurple", u"clTeal", u"clGray", u"clSilver",
    u"clRed", u"clLime", u"clYellow", u"clBlue", u"clFuchsia", u"clAqua", u"clWhite", u"clMoneyGreen",
    u"clSkyBlue", u"clCream", u"clMedGray", u"clActiveBorder", u"clActiveCaption", u"clAppWorkSpace",
    u"clBackground", u"clBtnFace", u"clBtnHighlight", u"clBtnShadow", u"clBtnText", u"clCaptionText",
    u"clDefault", u"clGradientActiveCaption", u"clGradientInactiveCaption", u"clGrayText", u"clHighlight",
    u"clHighlightText", u"clHotLight", u"clInactiveBorder", u"clInactiveCaption", u"clInactiveCaptionText",
    u"clInfoBk", u"clInfoText", u"clMenu", u"clMenuBar", u"clMenuHighlight", u"clMenuText", u"clNone",
    u"clScrollBar", u"cl3DDkShadow", u"cl3DLight", u"clWindow", u"clWindowFrame", u"clWindowText"};

const char16_t* const HTML4ColorNames[] = {u"Black", u"Silver", u"Gray",  u"White", u"Maroon", u"Red",
                                           u"Purple", u"Fuchsia", u"Green", u"Lime", u"Olive", u"Yellow",
                                           u"Navy", u"Blue", u"Teal", u"Aqua"};

// The X11 names by hue; the alphabetical table is made from this one.
const char16_t* const X11OrderedColorNames[] = {
    u"LightPink", u"Pink", u"Crimson", u"LavenderBlush", u"PaleVioletRed", u"HotPink", u"DeepPink",
    u"MediumVioletRed", u"Orchid", u"Thistle", u"Plum", u"Violet", u"Magenta", u"Fuchsia", u"DarkMagenta",
    u"Purple", u"MediumOrchid", u"DarkViolet", u"DarkOrchid", u"Indigo", u"BlueViolet", u"MediumPurple",
    u"MediumSlateBlue", u"SlateBlue", u"DarkSlateBlue", u"Lavender", u"GhostWhite", u"Blue", u"MediumBlue",
    u"MidnightBlue", u"DarkBlue", u"Navy", u"RoyalBlue", u"CornflowerBlue", u"LightSteelBlue",
    u"LightSlateGray", u"SlateGray", u"DodgerBlue", u"AliceBlue", u"SteelBlue", u"LightSkyBlue", u"SkyBlue",
    u"DeepSkyBlue", u"LightBlue", u"PowderBlue", u"CadetBlue", u"Azure", u"LightCyan", u"PaleTurquoise",
    u"Cyan", u"Aqua", u"DarkTurquoise", u"DarkSlateGray", u"DarkCyan", u"Teal", u"MediumTurquoise",
    u"LightSeaGreen", u"Turquoise", u"Aquamarine", u"MediumAquamarine", u"MediumSpringGreen", u"MintCream",
    u"SpringGreen", u"MediumSeaGreen", u"SeaGreen", u"Honeydew", u"LightGreen", u"PaleGreen", u"DarkSeaGreen",
    u"LimeGreen", u"Lime", u"ForestGreen", u"Green", u"DarkGreen", u"Chartreuse", u"LawnGreen", u"GreenYellow",
    u"DarkOliveGreen", u"YellowGreen", u"OliveDrab", u"Beige", u"LightGoldenrodYellow", u"Ivory",
    u"LightYellow", u"Yellow", u"Olive", u"DarkKhaki", u"LemonChiffon", u"PaleGoldenrod", u"Khaki", u"Gold",
    u"Cornsilk", u"Goldenrod", u"DarkGoldenrod", u"FloralWhite", u"OldLace", u"Wheat", u"Moccasin", u"Orange",
    u"PapayaWhip", u"BlanchedAlmond", u"NavajoWhite", u"AntiqueWhite", u"Tan", u"BurlyWood", u"Bisque",
    u"DarkOrange", u"Linen", u"Peru", u"PeachPuff", u"SandyBrown", u"Chocolate", u"SaddleBrown", u"Seashell",
    u"Sienna", u"LightSalmon", u"Coral", u"OrangeRed", u"DarkSalmon", u"Tomato", u"MistyRose", u"Salmon",
    u"Snow", u"LightCoral", u"RosyBrown", u"IndianRed", u"Red", u"Brown", u"FireBrick", u"DarkRed", u"Maroon",
    u"White", u"WhiteSmoke", u"Gainsboro", u"LightGrey", u"Silver", u"DarkGray", u"Gray", u"DimGray", u"Black"};

// The registration below takes this function by address. It walks the same list that defines the
// strings, so a row added in the header needs no change here.
void AddEditorsExResourceStringNames(TdxProductResourceStrings* AProduct) {
  DX_ADD_RES_STRINGS(CX_EXT_EDIT_CONSTS, AProduct);
}

TdxResStringProductRegistration Product(cxEditorsExProductName, &AddEditorsExResourceStringNames);

void cxExtEditConstsInitialization() {
  // Asked before Start, because afterwards it would be true on the first start as well and the
  // tables would stay empty. A repeated start is passed on to the product and leaves the filled
  // tables alone.
  if (Product.Started()) {
    Product.Start();
    return;
  }
  Product.Start();
  cxColorConstantNames.assign(std::begin(ColorConstantNames), std::end(ColorConstantNames));
  cxHTML4ColorNames.assign(std::begin(HTML4ColorNames), std::end(HTML4ColorNames));
  cxX11OrderedColorNames.assign(std::begin(X11OrderedColorNames), std::end(X11OrderedColorNames));
  // Needs the hue-ordered vector filled by the line above; the sort then works on this copy and
  // leaves the hue order intact.
  cxX11ColorNames = cxX11OrderedColorNames;
  // No two names are equal when case is ignored, so the order is fully determined although
  // std::sort is not stable: AliceBlue comes first and YellowGreen last.
  std::sort(cxX11ColorNames.begin(), cxX11ColorNames.end(),
            [](const String& A, const String& B) { return CompareText(A, B) < 0; });
}

void cxExtEditConstsFinalization() {
  Product.Stop();
  // Tested after Stop: while an earlier start is still outstanding the product counts as started,
  // and the tables must remain for whoever made it.
  if (Product.Started()) return;
  cxColorConstantNames.clear();
  cxHTML4ColorNames.clear();
  cxX11ColorNames.clear();
  cxX11OrderedColorNames.clear();
}
}  // namespace

const TdxModule cxExtEditConstsModule = {u"cxExtEditConsts", &cxExtEditConstsInitialization, &cxExtEditConstsFinalization};
