// The built-in painters under Wine: registration, the classic, flat,
// ultra-flat, native and Office 2003 looks probed pixel by pixel in 32-bit
// bitmaps, the native look's theme calls recorded through the visual-style
// hook, GDI balance, and a contact sheet of each look.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "LookAndFeelTestSupport.h"
#include "PngArtefact.h"
#include "SheetChecks.h"
#include "dxOffice11.h"
#include "dxOffice11Win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace lftest;
using gxtest::PixelAt;
using gxtest::Surface;
using wstest::TModuleStopped;

namespace {

// Looks the painter up in whichever manager is current at the time of the call. Tests that swap
// the manager or unregister a look therefore call this again instead of keeping an old pointer.
// The pointer is borrowed; the manager keeps the painter.
TcxCustomLookAndFeelPainter* Painter(const char16_t* AName) {
  return cxLookAndFeelPaintersManager->GetPainter(String(AName));
}

// System colours such as clBtnFace are indexes into the system palette, while a probed pixel holds
// a plain RGB value. The two compare equal only after the index has been resolved.
TColor RGBOf(TColor C) { return ColorToRGB(C); }

// Cuts each UTF-16 unit down to one char, which is right for ASCII only. That is enough for the
// look names printed in failure messages and sheet labels.
std::string Narrow(const char16_t* S) { return std::string(S, S + std::char_traits<char16_t>::length(S)); }

// The fill that stands for "not painted". A painter that really drew in this colour would count as
// having drawn nothing, so probes rely on no look using it. Red and blue are equal, so it reads
// the same in either byte order.
constexpr TColor Sentinel = TColor(0xFF00FF);

using TDraw = std::function<void(TcxCanvas*)>;

// The drawing runs once, before the function returns, so the lambdas may capture locals by
// reference. The caller owns the bitmap and must keep it for as long as it probes pixels.
TOwned<TcxBitmap32> Paint(Integer W, Integer H, const TDraw& ADraw, TColor AFill = Sentinel) {
  TOwned<TcxBitmap32> B = Surface(W, H, AFill);
  ADraw(B->cxCanvas());
  return B;
}

// The loops take their size from A alone: B must be at least as large, and anything B has beyond
// A's size is not compared. The callers paint both bitmaps at the same size.
bool SamePixels(TBitmap* A, TBitmap* B) {
  for (Integer Y = 0; Y < A->Height(); ++Y)
    for (Integer X = 0; X < A->Width(); ++X)
      if (PixelAt(A, X, Y) != PixelAt(B, X, Y)) return false;
  return true;
}

// Bounds of the pixels of colour C inside R (empty when none).
TRect BoundsOf(TBitmap* B, const TRect& R, TColor C) {
  // Starts inside out, so that the first match sets all four edges. With R = {2,2,15,15} and one
  // match at (5,6), Left becomes min(15,5) = 5 and Right max(2,5+1) = 6, giving {5,6,6,7}; right
  // and bottom are exclusive.
  TRect Result{R.Right, R.Bottom, R.Left, R.Top};
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X)
      if (PixelAt(B, X, Y) == C) {
        Result.Left = std::min(Result.Left, X);
        Result.Top = std::min(Result.Top, Y);
        Result.Right = std::max(Result.Right, X + 1);
        Result.Bottom = std::max(Result.Bottom, Y + 1);
      }
  // With no match the rectangle is still inside out, for example {15,15,2,2}. It is turned into
  // the null rectangle so that callers get one well-defined empty value.
  return cxRectIsEmpty(Result) ? cxNullRect : Result;
}

// Keeps the names in the order in which the manager reports them. It stores names and not painter
// pointers, so the list stays readable whatever becomes of the painters. Removals are not
// recorded.
class TRecordingPainterListener : public TObject, public IcxLookAndFeelPainterListener {
  NV_CLASS(TRecordingPainterListener, TObject)
 public:
  std::vector<String> Added;
  void PainterAdded(TcxCustomLookAndFeelPainter* APainter) override { Added.push_back(APainter->LookAndFeelName()); }
  void PainterRemoved(TcxCustomLookAndFeelPainter*) override {}
};

// The program's manager swapped for a fresh one for one scope.
struct TFreshManager {
  // Members are initialised in this order and the constructor body runs last, so Saved holds the
  // program's manager before the global is pointed at Fresh.
  TcxLookAndFeelPaintersManager* Saved = cxLookAndFeelPaintersManager;
  TOwned<TcxLookAndFeelPaintersManager> Fresh{New<TcxLookAndFeelPaintersManager>()};
  TFreshManager() { cxLookAndFeelPaintersManager = Fresh.get(); }
  // The old manager goes back first, so that the root look chooses its painter from it. Fresh is
  // destroyed after this body, as a member, when the global no longer points at it.
  ~TFreshManager() {
    cxLookAndFeelPaintersManager = Saved;
    RootLookAndFeel()->Refresh();
    RootLookAndFeel()->PaintersChanged();
  }
};

// Visual styles off: the theme manager and the visual-style binding stopped.
struct TThemesStopped {
  // Stopped in this order and started again in reverse: the visual-style binding is back before
  // the theme manager starts. Swapping the two members would reverse that.
  TModuleStopped Manager{dxThemeManagerModule};
  TModuleStopped UxTheme{dxUxThemeModule};
};

// An Office 2003 scheme for one scope.
struct TOffice11Scheme {
  // The scheme is global state. The end of the scope computes the default colours again instead of
  // restoring a saved scheme, so an inner scope nested in another would not bring the outer scheme
  // back.
  explicit TOffice11Scheme(TdxOffice11Scheme AScheme) { InitOffice11Colors(AScheme, true); }
  ~TOffice11Scheme() { InitOffice11Colors(); }
};

// A unregistered built-in painter registered again at the end of the scope.
template <class T>
struct TUnregistered {
  String Name;
  // T has to be the class that registers under AName; otherwise the destructor would put a
  // different look back. The expectation fails if the name was not registered to begin with.
  explicit TUnregistered(const String& AName) : Name(AName) {
    EXPECT_TRUE(cxLookAndFeelPaintersManager->Unregister(AName));
  }
  // Registers a new object. A pointer to the painter taken before the scope is not the one
  // registered after it, so it has to be looked up again.
  ~TUnregistered() { cxLookAndFeelPaintersManager->Register(New<T>()); }
};

// ---------------------------------------------------------------------------
// Theme calls recorded through the visual-style hook.
struct TThemeCall {
  Integer Part, StateId;
  TRect R;
};
// Global because the hooks are plain functions called by the theme code, with no argument through
// which a test could pass its own list. A new TEntryPointSwap empties it; a test that draws
// several times under one swap clears it by hand.
std::vector<TThemeCall> RecordedCalls;
// The size AnswerPartSize hands out. A test sets it before asking the painter.
TSize AnsweredPartSize{0, 0};

// Returns success without drawing, so the bitmap shows just what the painter adds by itself. The
// rectangle is copied because the caller's pointer is good only during the call; a null one is
// recorded as an empty rectangle.
HRESULT WINAPI RecordBackground(HTHEME, HDC, int APart, int AState, const RECT* R, const RECT*) {
  RecordedCalls.push_back({APart, AState, R ? TRect{R->left, R->top, R->right, R->bottom} : TRect{}});
  return S_OK;
}

// Gives the same answer for any part, state and kind of size, so a test controls the theme's size
// through AnsweredPartSize alone.
HRESULT WINAPI AnswerPartSize(HTHEME, HDC, int, int, const RECT*, int, SIZE* S) {
  S->cx = AnsweredPartSize.cx;
  S->cy = AnsweredPartSize.cy;
  return S_OK;
}

// Decides whether the theme has a colour to give. It outlives a test, so a test that sets it to
// success has to set it back.
HRESULT ThemeColorResult = E_FAIL;
// On failure the output is left unwritten, so a caller that used it anyway would see its own old
// value. The colour has three different bytes, so a mix-up of red and blue would show in the
// comparison.
HRESULT WINAPI AnswerColor(HTHEME, int, int, int, COLORREF* AColor) {
  if (SUCCEEDED(ThemeColorResult)) *AColor = 0x123456;
  return ThemeColorResult;
}

// Replaces one visual-style function for a scope and puts back the pointer the swap returned. Name
// is kept as a pointer and read again in the destructor, so it must outlive the object; the
// callers pass literals.
struct TEntryPointSwap {
  const char* Name;
  FARPROC Saved;
  TEntryPointSwap(const char* AName, FARPROC AProc) : Name(AName), Saved(dxUxThemeSwapEntryPoint(AName, AProc)) {
    // Each swap starts with an empty record, which is why the loops that create one per case can
    // look at element 0 straight away.
    RecordedCalls.clear();
  }
  ~TEntryPointSwap() { dxUxThemeSwapEntryPoint(Name, Saved); }
};

// The object is returned as a temporary, which C++17 builds directly in the caller's variable. Its
// destructor therefore runs once, at the end of the caller's scope, and not already on return. The
// result has to be kept in a variable, or the hook is gone before anything is drawn.
TEntryPointSwap RecordDrawing() {
  // The hook is called through an untyped pointer, so its parameters and calling convention must
  // match the real DrawThemeBackground; the compiler cannot check that after these casts.
  return TEntryPointSwap("DrawThemeBackground", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordBackground)));
}

// ---------------------------------------------------------------------------
// Operations swept for equality, theme bounds and GDI balance.
struct TPainterOperation {
  // More than a label for messages: two of the native tests compare it with literals to skip an
  // operation, so renaming an entry here means changing those comparisons too.
  const char* Name;
  std::function<void(TcxCustomLookAndFeelPainter*, TcxCanvas*, const TRect&)> Draw;
};

// One list shared by three tests: equality with the classic look, staying inside the rectangle,
// and GDI balance. An operation added here is taken up by all three. The lambdas hold copies of
// the font pointer and the view parameters, so the font must outlive the returned list, while VP
// need not.
std::vector<TPainterOperation> ThemedOperations(TFont* AFont) {
  TcxViewParams VP;
  VP.Color = clWindow;
  VP.Font = AFont;
  VP.TextColor = clWindowText;
  using P = TcxCustomLookAndFeelPainter*;
  using C = TcxCanvas*;
  using R = const TRect&;
  return {
      {"DrawBorder", [](P p, C c, R r) { p->DrawBorder(c, r); }},
      {"DoDrawSeparator", [](P p, C c, R r) { p->DoDrawSeparator(c, r, true); }},
      {"DrawButton", [=](P p, C c, R r) { p->DrawButton(c, r, u"Ok", cxbsHot, true); }},
      {"DrawToolButton",
       [=](P p, C c, R r) { p->DrawButton(c, r, u"", cxbsPressed, true, clDefault, clDefault, false, true); }},
      {"DrawExpandButton", [](P p, C c, R r) { p->DrawExpandButton(c, cxRectCenter(r, 12, 12), true); }},
      {"DrawSmallExpandButton",
       [](P p, C c, R r) { p->DrawSmallExpandButton(c, cxRectCenter(r, 9, 9), false, clBlack); }},
      {"DrawGroupExpandButton", [](P p, C c, R r) { p->DrawGroupExpandButton(c, r, true, cxbsHot); }},
      {"DrawCheck", [](P p, C c, R r) { p->DrawCheck(c, r, cxbsNormal, cbsChecked, clWindowText); }},
      {"DrawCheckBorder", [](P p, C c, R r) { p->DrawCheckBorder(c, r, cxbsNormal); }},
      {"DrawRadioButton",
       [](P p, C c, R r) { p->DrawRadioButton(c, r.Left, r.Top, cxbsNormal, true, false, clWindow); }},
      {"DrawArrow", [](P p, C c, R r) { p->DrawArrow(c, r, cxbsHot, adDown, true); }},
      {"DrawArrowBorder", [](P p, C c, R r) { p->DrawArrowBorder(c, r, cxbsPressed); }},
      {"DrawHeader", [=](P p, C c, R r) {
         p->DrawHeader(c, r, r, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false, false, u"H", AFont,
                       clBtnText, clBtnFace);
       }},
      {"DrawHeaderControlSection", [=](P p, C c, R r) {
         p->DrawHeaderControlSection(c, r, r, {}, cxBordersAll, cxbsHot, taLeftJustify, vaCenter, false, false, u"S",
                                     AFont, clBtnText, clBtnFace);
       }},
      {"DrawFooterBorder", [](P p, C c, R r) { p->DrawFooterBorder(c, r); }},
      {"DrawFooterCell", [=](P p, C c, R r) {
         p->DrawFooterCell(c, r, taLeftJustify, vaCenter, false, u"F", AFont, clBtnText, clBtnFace);
       }},
      {"DrawFilterCloseButton", [](P p, C c, R r) { p->DrawFilterCloseButton(c, r, cxbsHot); }},
      {"DrawFilterDropDownButton", [](P p, C c, R r) { p->DrawFilterDropDownButton(c, r, cxbsNormal, true); }},
      {"DrawTab", [=](P p, C c, R r) {
         // The left and bottom borders are missing here, so this entry covers a tab with open
         // sides, whose theme rectangle is larger than the tab. The next entry has all four
         // borders.
         p->DrawTab(c, r, {bTop, bRight}, u"T", cxbsNormal, false, AFont, clBtnText, clBtnFace);
       }},
      {"DrawVerticalTab", [=](P p, C c, R r) {
         p->DrawTab(c, r, cxBordersAll, u"T", cxbsPressed, true, AFont, clBtnText, clBtnFace);
       }},
      {"DrawTabBorder",
       [](P p, C c, R r) { p->DrawTabBorder(c, TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, bLeft, cxBordersAll, false); }},
      {"DrawTabsRoot", [](P p, C c, R r) { p->DrawTabsRoot(c, r, cxBordersAll, false); }},
      {"LayoutViewDrawRecordCaption",
       [](P p, C c, R r) { p->LayoutViewDrawRecordCaption(c, r, r, cxgpTop, cxbsNormal); }},
      {"LayoutViewDrawItem", [](P p, C c, R r) { p->LayoutViewDrawItem(c, r, cxbsHot); }},
      {"DrawScrollBarLineUp", [](P p, C c, R r) { p->DrawScrollBarPart(c, false, r, sbpLineUp, cxbsPressed); }},
      {"DrawScrollBarThumb", [](P p, C c, R r) { p->DrawScrollBarPart(c, true, r, sbpThumbnail, cxbsNormal); }},
      {"DrawScrollBarPage", [](P p, C c, R r) { p->DrawScrollBarPart(c, false, r, sbpPageDown, cxbsNormal); }},
      {"DrawSizeGrip", [](P p, C c, R r) { p->DrawSizeGrip(c, r); }},
      {"DrawSchedulerNavigatorButton", [](P p, C c, R r) { p->DrawSchedulerNavigatorButton(c, r, cxbsHot); }},
      {"DrawSchedulerSplitterBorder", [=](P p, C c, R r) { p->DrawSchedulerSplitterBorder(c, r, VP, true); }},
      {"DrawGroupBoxFrame", [](P p, C c, R r) { p->DrawGroupBoxFrame(c, r, true, cxgpTop); }},
      {"DrawZoomInButton", [](P p, C c, R r) { p->DrawZoomInButton(c, r, cxbsNormal); }},
      {"DrawTrackBarTrack", [](P p, C c, R r) { p->DrawTrackBarTrack(c, r, cxNullRect, false, true, true); }},
      {"DrawTrackBarThumb", [](P p, C c, R r) { p->DrawTrackBarThumb(c, r, cxbsHot, true, tbtaDown); }},
      {"DrawDateNavigatorDateHeader", [](P p, C c, R r) {
         // Works on a copy, so that whatever the call does to its rectangle cannot touch r, which
         // belongs to the caller.
         TRect H = r;
         p->DrawDateNavigatorDateHeader(c, H);
       }},
      {"DrawDropDownListBoxBackground", [](P p, C c, R r) { p->DrawDropDownListBoxBackground(c, r, true); }},
      {"DrawDropDownListBoxSelection", [](P p, C c, R r) { p->DrawDropDownListBoxSelection(c, r, cxNullRect); }},
      {"DrawBreadcrumbEditBorders",
       [](P p, C c, R r) { p->DrawBreadcrumbEditBorders(c, r, {bTop, bBottom}, dxbcsHot); }},
      {"DrawBreadcrumbEditButton", [](P p, C c, R r) { p->DrawBreadcrumbEditButton(c, r, dxbcbsHot, true, false); }},
      {"DrawBreadcrumbEditNode", [](P p, C c, R r) { p->DrawBreadcrumbEditNode(c, r, dxbcbsPressed, true); }},
      {"DrawBackButton", [](P p, C c, R r) { p->DrawBackButton(c, r, cxbsHot); }},
      {"DrawBevelLine", [](P p, C c, R r) { p->DrawBevelLine(c, r, clBtnShadow, clBtnHighlight, false); }},
      {"DrawGallerySelection", [](P p, C c, R r) {
         p->DrawGalleryItemSelection(c, r, TdxGalleryItemViewState{true, false, true, false, false});
       }},
  };
}

// A negative height asks for an 11-pixel character height instead of a size in points, so the text
// does not grow with the screen's DPI. The caller owns the font.
TOwned<TFont> TestFont() {
  TOwned<TFont> F(New<TFont>());
  F->SetName(u"Tahoma");
  F->SetHeight(-11);
  return F;
}

}  // namespace

// ---------------------------------------------------------------------------
// Registration

TEST(BuiltInPainters, RegisterInTheirOrderAndSortByName) {
  // An empty manager makes the count and the order depend on this one registration call. The
  // listener joins before the call, so that it hears of the first painter too, and leaves before
  // it is destroyed.
  TFreshManager M;
  TOwned<TRecordingPainterListener> Listener(New<TRecordingPainterListener>());
  cxLookAndFeelPaintersManager->AddListener(Listener.get());
  RegisterStandardLookAndFeelPainters();
  cxLookAndFeelPaintersManager->RemoveListener(Listener.get());
  EXPECT_EQ(Listener->Added, (std::vector<String>{u"Flat", u"Office11", u"Standard", u"UltraFlat", u"Native"}));
  ASSERT_EQ(cxLookAndFeelPaintersManager->Count(), 5);
  // Items are sorted by name although the listener heard them in registration order: Flat, Native,
  // Office11, Standard, UltraFlat. The strict comparison of neighbours also rules out a name that
  // occurs twice.
  for (Integer I = 1; I < 5; ++I)
    EXPECT_LT(AnsiCompareStr(cxLookAndFeelPaintersManager->Items(I - 1)->LookAndFeelName(),
                             cxLookAndFeelPaintersManager->Items(I)->LookAndFeelName()),
              0);
  // Looking a painter up by style must lead to the same look as its name.
  const std::pair<const char16_t*, TcxLookAndFeelStyle> Styles[] = {
      {u"Flat", lfsFlat}, {u"Office11", lfsOffice11}, {u"Standard", lfsStandard},
      {u"UltraFlat", lfsUltraFlat}, {u"Native", lfsNative}};
  for (const auto& [Name, Style] : Styles)
    EXPECT_EQ(cxLookAndFeelPaintersManager->GetPainter(Style)->LookAndFeelName(), Name);
}

TEST(BuiltInPainters, TheRootTakesNativeWithVisualStylesAndUltraFlatWithout) {
  TcxLookAndFeel* Root = RootLookAndFeel();
  // Clears what an earlier test may have set on the root, so that the choice below comes from the
  // visual styles alone.
  Root->Reset();
  ASSERT_TRUE(AreVisualStylesAvailable());
  EXPECT_EQ(Root->Painter()->LookAndFeelName(), u"Native");
  {
    // The root is refreshed while the modules are stopped, so that it chooses without themes, and
    // once more after the scope, so that later tests find Native again.
    TThemesStopped Off;
    Root->Refresh();
    EXPECT_EQ(Root->Painter()->LookAndFeelName(), u"UltraFlat");
  }
  Root->Refresh();
  EXPECT_EQ(Root->Painter()->LookAndFeelName(), u"Native");
}

TEST(BuiltInPainters, StoppingAndStartingThePaintersModuleRegistersThemAgainAndKeepsGdiBalanced) {
  // Counted while the module runs and compared after a full stop and start. The two counts agree
  // only if stopping frees as many GDI objects as starting creates.
  const Integer Before = gxtest::GdiObjectCount();
  {
    TModuleStopped Stopped(cxLookAndFeelPaintersModule);
    EXPECT_EQ(cxLookAndFeelPaintersManager, nullptr);
    EXPECT_EQ(StdScrollBitmaps[false], nullptr);
  }
  // The restarted module has a new manager with new painters, so the root has to choose again and
  // tell its users before anyone draws through it.
  RootLookAndFeel()->Refresh();
  RootLookAndFeel()->PaintersChanged();
  EXPECT_EQ(cxLookAndFeelPaintersManager->Count(), 5);
  EXPECT_NE(StdScrollBitmaps[true], nullptr);
  EXPECT_EQ(gxtest::GdiObjectCount(), Before);
}

// ---------------------------------------------------------------------------
// Standard painter

TEST(StandardPainter, ScrollBarPartsPaintNothingWhenEmptyOrADisabledThumbAndHotAsNormal) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Standard");
  const TRect R{2, 2, 19, 19};
  // Looks at the whole bitmap and not just at R, so drawing that strays into the margin counts as
  // well.
  auto Untouched = [](TBitmap* B) { return gxtest::CountNot(B, TRect{0, 0, B->Width(), B->Height()}, Sentinel) == 0; };
  // No width but a height of ten: being empty in one direction is enough for nothing to be
  // painted.
  const TRect Empty{5, 5, 5, 15};
  EXPECT_TRUE(Untouched(
      Paint(21, 21, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, Empty, sbpLineUp, cxbsNormal); }).get()));
  EXPECT_TRUE(Untouched(
      Paint(21, 21, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, R, sbpThumbnail, cxbsDisabled); }).get()));
  // All five parts in both directions, ten pairs of bitmaps. The classic look has no hot state on
  // scroll bars, so both states must give identical pixels.
  for (TcxScrollBarPart Part : {sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown})
    for (bool Horizontal : {false, true}) {
      auto Hot = Paint(21, 21, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, Horizontal, R, Part, cxbsHot); });
      auto Normal = Paint(21, 21, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, Horizontal, R, Part, cxbsNormal); });
      EXPECT_TRUE(SamePixels(Hot.get(), Normal.get())) << Part;
    }
}

TEST(StandardPainter, APressedArrowMovesOnePixelDownAndRightInAFlatFrame) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Standard");
  const TRect R{0, 0, 17, 17};
  auto Normal = Paint(17, 17, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, R, sbpLineDown, cxbsNormal); });
  auto Pressed = Paint(17, 17, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, R, sbpLineDown, cxbsPressed); });
  // Leaves out a two-pixel frame on each side, so that border pixels which happen to share the
  // arrow's colour do not widen its bounds. The moved arrow must still fit: one that ended at 15
  // in the normal state would be cut off when pressed.
  const TRect Inside{2, 2, 15, 15};
  TRect NormalArrow = BoundsOf(Normal.get(), Inside, RGBOf(clBtnText));
  ASSERT_FALSE(cxRectIsEmpty(NormalArrow));
  EXPECT_EQ(BoundsOf(Pressed.get(), Inside, RGBOf(clBtnText)), cxRectOffset(NormalArrow, 1, 1));
  // The top row and the right column are plain shadow colour. Together with the face-coloured row
  // 1 checked below, this shows a frame of a single line instead of a raised or sunken edge.
  for (Integer I = 0; I < 17; ++I) {
    EXPECT_EQ(PixelAt(Pressed.get(), I, 0), RGBOf(clBtnShadow));
    EXPECT_EQ(PixelAt(Pressed.get(), 16, I), RGBOf(clBtnShadow));
  }
  for (Integer I = 1; I < 16; ++I) EXPECT_EQ(PixelAt(Pressed.get(), I, 1), RGBOf(clBtnFace));
}

TEST(StandardPainter, TheTrackIsAOnePixelCheckerboardThatFollowsTheSystemColours) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Standard");
  for (bool Pressed : {false, true}) {
    auto B = Paint(16, 16, [&](TcxCanvas* C) {
      P->DrawScrollBarPart(C, true, TRect{0, 0, 16, 16}, sbpPageUp, Pressed ? cxbsPressed : cxbsNormal);
    });
    // The squares alternate with X + Y: (0,0) is even and takes the first colour, (1,0) is odd and
    // takes the second. The part starts at (0,0), so the pattern's origin and the bitmap's
    // coincide.
    const TColor Even = RGBOf(Pressed ? clBlack : clBtnFace), Odd = RGBOf(Pressed ? cl3DDkShadow : clBtnHighlight);
    for (Integer Y = 0; Y < 16; ++Y)
      for (Integer X = 0; X < 16; ++X)
        ASSERT_EQ(PixelAt(B.get(), X, Y), (X + Y) % 2 == 0 ? Even : Odd) << X << "," << Y;
  }
  // The patterns are rebuilt from the colours of the moment.
  UpdateScrollBarBitmaps();
  // The bitmaps are indexed by pressed, so false is the normal pattern. Pixel (1,0) is an odd
  // square and must therefore have the highlight colour.
  EXPECT_EQ(StdScrollBitmaps[false]->Canvas()->Pixels(1, 0), RGBOf(clBtnHighlight));
}

TEST(StandardPainter, MonthHeadersSideBySideShareNoBlackLine) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Standard");
  TcxViewParams VP;
  VP.Color = clBtnFace;
  auto B = Paint(40, 16, [&](TcxCanvas* C) {
    // The headers meet between columns 19 and 20. Each is told of the other as its neighbour, and
    // on that side it leaves out its black line.
    P->DrawMonthHeader(C, TRect{0, 0, 20, 16}, u"", {nRight}, VP, {}, 0);
    P->DrawMonthHeader(C, TRect{20, 0, 40, 16}, u"", {nLeft}, VP, {}, 0);
  });
  // Rows 0 and 15 are left out because the outer lines along the top and bottom run through them.
  // The outer sides, columns 0 and 39, are checked below over the full height.
  for (Integer Y = 1; Y < 15; ++Y) {
    EXPECT_NE(PixelAt(B.get(), 19, Y), RGBOf(clBlack)) << Y;
    EXPECT_NE(PixelAt(B.get(), 20, Y), RGBOf(clBlack)) << Y;
  }
  for (Integer Y = 0; Y < 16; ++Y) {
    EXPECT_EQ(PixelAt(B.get(), 0, Y), RGBOf(clBlack));
    EXPECT_EQ(PixelAt(B.get(), 39, Y), RGBOf(clBlack));
  }
}

TEST(StandardPainter, TheGroupExpandButtonIsTheFlatPaintersWhileThatIsRegistered) {
  const TRect R{1, 1, 16, 16};
  auto Draw = [&](TcxCustomLookAndFeelPainter* P) {
    return Paint(18, 18, [&](TcxCanvas* C) { P->DrawGroupExpandButton(C, R, true, cxbsHot); });
  };
  // Painted while the flat look is still registered and kept as the reference, since it cannot be
  // looked up by name further down.
  auto Flat = Draw(Painter(u"Flat"));
  EXPECT_TRUE(SamePixels(Draw(Painter(u"Standard")).get(), Flat.get()));
  // Without the flat look the button is the base one in classic borders.
  TUnregistered<TcxFlatLookAndFeelPainter> FlatAway(u"Flat");
  // The same standard painter now gives a different picture, so it looks for the flat one at the
  // time of drawing. The count after the comparison makes sure that the difference is not simply
  // an empty bitmap.
  auto Own = Draw(Painter(u"Standard"));
  EXPECT_FALSE(SamePixels(Own.get(), Flat.get()));
  EXPECT_GT(gxtest::CountNot(Own.get(), TRect{0, 0, 18, 18}, Sentinel), 0);
}

TEST(StandardPainter, ButtonAndHeaderBorders) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Standard");
  // A pressed button has a black line outside and a shadow line inside, the same on the left and
  // on the right: columns 0 and 1, and again column 8 from the other side.
  auto Pressed = Paint(10, 10, [&](TcxCanvas* C) { P->DrawButtonBorder(C, TRect{0, 0, 10, 10}, cxbsPressed); });
  EXPECT_EQ(PixelAt(Pressed.get(), 0, 5), RGBOf(clBlack));
  EXPECT_EQ(PixelAt(Pressed.get(), 1, 5), RGBOf(clBtnShadow));
  EXPECT_EQ(PixelAt(Pressed.get(), 8, 5), RGBOf(clBtnShadow));
  // Read from the right edge inwards, a default button has black in column 9, dark shadow in 8 and
  // shadow in 7. That is the raised edge moved in by one pixel to make room for the black frame,
  // which agrees with the border size of 3 in the metrics test.
  auto Default = Paint(10, 10, [&](TcxCanvas* C) { P->DrawButtonBorder(C, TRect{0, 0, 10, 10}, cxbsDefault); });
  EXPECT_EQ(PixelAt(Default.get(), 9, 5), RGBOf(clBlack));
  EXPECT_EQ(PixelAt(Default.get(), 1, 5), RGBOf(clBtnHighlight));
  EXPECT_EQ(PixelAt(Default.get(), 8, 5), RGBOf(cl3DDkShadow));
  EXPECT_EQ(PixelAt(Default.get(), 7, 5), RGBOf(clBtnShadow));
  // Adjacent headers join: the corner pixels take the face colour.
  auto Joined = Paint(10, 10, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, TRect{0, 0, 10, 10}, {nLeft, nRight}, {}); });
  EXPECT_EQ(PixelAt(Joined.get(), 0, 1), RGBOf(clBtnFace));
  EXPECT_EQ(PixelAt(Joined.get(), 0, 8), RGBOf(clBtnFace));
  EXPECT_EQ(PixelAt(Joined.get(), 9, 0), RGBOf(clBtnHighlight));
  EXPECT_EQ(PixelAt(Joined.get(), 9, 1), RGBOf(clBtnFace));
  EXPECT_EQ(PixelAt(Joined.get(), 9, 5), RGBOf(clBtnShadow));
  // The same corners without neighbours, for contrast: (0,1) is highlight instead of face, and
  // (9,0) is shadow instead of highlight.
  auto Alone = Paint(10, 10, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, TRect{0, 0, 10, 10}, {}, {}); });
  EXPECT_EQ(PixelAt(Alone.get(), 0, 1), RGBOf(clBtnHighlight));
  EXPECT_EQ(PixelAt(Alone.get(), 9, 0), RGBOf(clBtnShadow));
}

// ---------------------------------------------------------------------------
// Flat and ultra-flat painters

TEST(FlatPainters, OnlyUltraFlatLineButtonsLightUpUnderTheMouse) {
  const TRect R{0, 0, 17, 17};
  for (const char16_t* Name : {u"Flat", u"UltraFlat"}) {
    TcxCustomLookAndFeelPainter* P = Painter(Name);
    auto Hot = Paint(17, 17, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, R, sbpLineUp, cxbsHot); });
    auto Normal = Paint(17, 17, [&](TcxCanvas* C) { P->DrawScrollBarPart(C, false, R, sbpLineUp, cxbsNormal); });
    const bool UltraFlat = String(Name) == u"UltraFlat";
    // The comparison must come out true for Flat and false for UltraFlat, so one line checks both
    // looks.
    EXPECT_EQ(SamePixels(Hot.get(), Normal.get()), !UltraFlat) << Narrow(Name);
    if (UltraFlat) {
      EXPECT_EQ(PixelAt(Hot.get(), 0, 8), RGBOf(clHighlight));
      EXPECT_EQ(P->ButtonColor(cxbsHot), GetLightSelColor());
    }
  }
}

TEST(FlatPainters, GroupBoxFrameColours) {
  const TRect R{0, 0, 12, 12};
  struct TCase {
    const char16_t* Name;
    bool Enabled;
    TColor Outer, Inner;
  };
  // Sentinel as the inner colour means that column 1 stays unpainted: the ultra-flat frame is one
  // line wide, the other two have a second, lighter line inside. Only the ultra-flat outer line
  // changes colour with the enabled state.
  const TCase Cases[] = {{u"Flat", true, clBtnShadow, clBtnHighlight},
                         {u"Flat", false, clBtnShadow, clBtnHighlight},
                         {u"UltraFlat", true, clHighlight, Sentinel},
                         {u"UltraFlat", false, clBtnShadow, Sentinel},
                         {u"Standard", true, clBtnShadow, clBtnHighlight}};
  for (const TCase& C : Cases) {
    auto B = Paint(12, 12, [&](TcxCanvas* Cv) { Painter(C.Name)->DrawGroupBoxFrame(Cv, R, C.Enabled, cxgpTop); });
    EXPECT_EQ(PixelAt(B.get(), 0, 5), RGBOf(C.Outer)) << Narrow(C.Name) << C.Enabled;
    EXPECT_EQ(PixelAt(B.get(), 1, 5), C.Inner == Sentinel ? Sentinel : RGBOf(C.Inner)) << Narrow(C.Name);
  }
}

TEST(FlatPainters, UltraFlatHeadersLeaveTheNeighboursSideToThem) {
  TcxCustomLookAndFeelPainter* P = Painter(u"UltraFlat");
  // A neighbour on the left or on top takes over the line on that side, so the header drops it and
  // the shared edge is not drawn twice.
  EXPECT_EQ(P->HeaderBorders({nLeft, nTop}), (P->HeaderBorders({}) - TcxBorders{bLeft, bTop}));
  // Only the right border is asked for, yet the bottom line is drawn as well. Left and top stay
  // unpainted until their borders are in the set, as the second bitmap shows.
  auto Open = Paint(10, 10, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, TRect{0, 0, 10, 10}, {}, {bRight}); });
  EXPECT_EQ(PixelAt(Open.get(), 0, 5), Sentinel);
  EXPECT_EQ(PixelAt(Open.get(), 5, 0), Sentinel);
  EXPECT_EQ(PixelAt(Open.get(), 9, 5), RGBOf(clBtnText));
  EXPECT_EQ(PixelAt(Open.get(), 5, 9), RGBOf(clBtnText));
  auto Closed = Paint(10, 10, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, TRect{0, 0, 10, 10}, {}, cxBordersAll); });
  EXPECT_EQ(PixelAt(Closed.get(), 0, 5), RGBOf(clBtnText));
  EXPECT_EQ(PixelAt(Closed.get(), 5, 0), RGBOf(clBtnText));
}

TEST(FlatPainters, MetricsAndIdentity) {
  // DefaultButtonBorder is one more than ButtonBorder in all three looks, for the extra line
  // around a default button. Expand is the size of the expand button.
  struct TCase {
    const char16_t* Name;
    Integer Border, DefaultButtonBorder, ButtonBorder, Expand;
    bool HotTrack;
  };
  const TCase Cases[] = {{u"Standard", 2, 3, 2, 12, false},
                         {u"Flat", 1, 2, 1, 11, false},
                         {u"UltraFlat", 1, 2, 1, 11, true}};
  for (const TCase& C : Cases) {
    TcxCustomLookAndFeelPainter* P = Painter(C.Name);
    EXPECT_EQ(P->LookAndFeelName(), C.Name);
    EXPECT_EQ(P->BorderSize(), C.Border);
    EXPECT_EQ(P->ButtonBorderSize(cxbsDefault), C.DefaultButtonBorder);
    EXPECT_EQ(P->ButtonBorderSize(cxbsHot), C.ButtonBorder);
    EXPECT_EQ(P->ExpandButtonSize(), C.Expand);
    EXPECT_EQ(P->IsButtonHotTrack(), C.HotTrack);
  }
  // The focus rectangle lies three pixels inside: 20 by 10 gives {3,3,17,7}. In a button 5 wide
  // the left side would land at 3 and the right at 2, so there the rectangle comes back unchanged.
  EXPECT_EQ(Painter(u"UltraFlat")->ButtonFocusRect(nullptr, TRect{0, 0, 20, 10}), (TRect{3, 3, 17, 7}));
  EXPECT_EQ(Painter(u"UltraFlat")->ButtonFocusRect(nullptr, TRect{0, 0, 5, 10}), (TRect{0, 0, 5, 10}));
}

// ---------------------------------------------------------------------------
// Native painter

TEST(NativePainter, WithoutVisualStylesEveryThemedOperationPaintsAsTheClassicLook) {
  TOwned<TFont> Font = TestFont();
  // A separate instance of the classic painter, used as the reference for both the metrics and the
  // pixels.
  TOwned<TcxStandardLookAndFeelPainter> Standard(New<TcxStandardLookAndFeelPainter>());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  TThemesStopped Off;
  EXPECT_EQ(Native->BorderSize(), 2);
  EXPECT_EQ(Native->RadioButtonSize(), Standard->RadioButtonSize());
  EXPECT_EQ(Native->SizeGripSize(), Standard->SizeGripSize());
  EXPECT_EQ(Native->HeaderBorderSize(), Standard->HeaderBorderSize());
  EXPECT_EQ(Native->ExpandButtonSize(), Standard->ExpandButtonSize());
  // Compared with the classic size for a normal button on purpose. The classic look makes a
  // default button's border wider, and the native look does not follow it there.
  EXPECT_EQ(Native->ButtonBorderSize(cxbsDefault), Standard->ButtonBorderSize(cxbsNormal));
  // Leaves three pixels free on each side of the 40 by 26 bitmap, so the comparison also covers
  // anything drawn just outside the rectangle.
  const TRect R{3, 3, 37, 23};
  for (const TPainterOperation& Op : ThemedOperations(Font.get())) {
    // A native header section is always a filled header joined to the right,
    // and a record caption without a theme is still a bordered base tab.
    const std::string_view Name = Op.Name;
    if (Name == "DrawHeaderControlSection" || Name == "LayoutViewDrawRecordCaption") continue;
    auto A = Paint(40, 26, [&](TcxCanvas* C) { Op.Draw(Native, C, R); });
    auto B = Paint(40, 26, [&](TcxCanvas* C) { Op.Draw(Standard.get(), C, R); });
    EXPECT_TRUE(SamePixels(A.get(), B.get())) << Op.Name;
  }
}

TEST(NativePainter, WithVisualStylesEveryThemedOperationDrawsInsideItsRectangle) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TOwned<TFont> Font = TestFont();
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  // 40 by 24 in the middle of a 56 by 40 bitmap. The margin of eight pixels is where ink that
  // overshoots becomes visible.
  const TRect R{8, 8, 48, 32};
  for (const TPainterOperation& Op : ThemedOperations(Font.get())) {
    // A splitter's border reaches one pixel past its ends, in every look.
    if (std::string_view(Op.Name) == "DrawSchedulerSplitterBorder") continue;
    auto B = Paint(56, 40, [&](TcxCanvas* C) { Op.Draw(Native, C, R); });
    TRect Ink = gxtest::InkBounds(B.get(), Sentinel);
    // A theme may have nothing to draw for an operation in this state. An empty result has no
    // meaningful edges to compare, so it passes.
    if (cxRectIsEmpty(Ink)) continue;
    EXPECT_TRUE(Ink.Left >= R.Left && Ink.Top >= R.Top && Ink.Right <= R.Right && Ink.Bottom <= R.Bottom)
        << Op.Name << " " << Ink.Left << "," << Ink.Top << "," << Ink.Right << "," << Ink.Bottom;
  }
}

TEST(NativePainter, TheLastHeaderIsTheRightHandPartOnlyInBlueAndOliveAndOnlyWhenNormal) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  struct TCase {
    TdxOffice11Scheme Scheme;
    TcxButtonState State;
    bool Last;
    Integer Part, StateId;
  };
  // Hot and pressed ask for states 2 and 3 and stay with part 1 even for the last header. A
  // disabled header has no state of its own: it asks for state 1 like a normal one, and so it gets
  // part 3 as well.
  const TCase Cases[] = {{schNormalColor, cxbsNormal, true, 3, 1}, {schHomestead, cxbsNormal, true, 3, 1},
                         {schMetallic, cxbsNormal, true, 1, 1},    {schUnknown, cxbsNormal, true, 1, 1},
                         {schNormalColor, cxbsHot, true, 1, 2},    {schNormalColor, cxbsNormal, false, 1, 1},
                         {schHomestead, cxbsPressed, true, 1, 3},  {schNormalColor, cxbsDisabled, true, 3, 1}};
  for (const TCase& C : Cases) {
    // Swap is declared after Scheme and is undone first, so the real drawing function is back
    // before the colours are reset. Both are made anew for each case.
    TOffice11Scheme Scheme(C.Scheme);
    auto Swap = RecordDrawing();
    Paint(30, 20, [&](TcxCanvas* Cv) {
      Native->DrawHeader(Cv, TRect{0, 0, 30, 20}, TRect{2, 2, 28, 18}, {}, cxBordersAll, C.State, taLeftJustify,
                         vaCenter, false, false, u"", nullptr, clBtnText, clBtnFace, nullptr, C.Last);
    });
    // The text is empty and the background is a single theme call, so one record is expected. This
    // is an assertion because the next lines read element 0.
    ASSERT_EQ(RecordedCalls.size(), 1u);
    EXPECT_EQ(RecordedCalls[0].Part, C.Part) << C.Scheme << " " << C.State;
    EXPECT_EQ(RecordedCalls[0].StateId, C.StateId) << C.Scheme << " " << C.State;
  }
}

TEST(NativePainter, ASmallCloseButtonUnderTenPixelsBecomes13On8AndLater) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  TEntryPointSwap Swap("GetThemePartSize", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&AnswerPartSize)));
  struct TCase {
    Integer Minor;
    TSize Theme, Expected;
  };
  // One short side is enough: {12,9} becomes {13,13} just as {9,9} does, while {12,12} stays as it
  // is. Version 6.1 keeps the theme's answer even when it is small.
  const TCase Cases[] = {{2, {9, 9}, {13, 13}}, {2, {12, 9}, {13, 13}}, {2, {12, 12}, {12, 12}}, {1, {9, 9}, {9, 9}}};
  for (const TCase& C : Cases) {
    InitPlatformInfo(VER_PLATFORM_WIN32_NT, 6, C.Minor, true);
    AnsweredPartSize = C.Theme;
    EXPECT_EQ(Native->DoGetSmallCloseButtonSize(), C.Expected) << C.Minor << " " << C.Theme.cx;
  }
  // Goes back to the detected platform for the tests that follow. The last check runs on that
  // platform, so it expects 13 by 13 only because the version found there is 6.2 or later.
  InitPlatformInfo();
  AnsweredPartSize = TSize{9, 9};
  EXPECT_EQ(Native->FilterCloseButtonSize(), (TPoint{13, 13}));
}

TEST(NativePainter, TabsGrowOnTheirOpenSidesAndBreadcrumbButtonsAtRestDrawNothing) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  auto Swap = RecordDrawing();
  Paint(40, 20, [&](TcxCanvas* C) {
    Native->DrawTab(C, TRect{10, 2, 30, 18}, {bTop, bRight}, u"", cxbsNormal, false, nullptr, clBtnText, clBtnFace);
  });
  ASSERT_EQ(RecordedCalls.size(), 1u);
  // The left border is not in the set, so the rectangle handed to the theme starts two pixels
  // further out: 10 - 2 = 8. The right border is present and its edge stays at 30. The bounds test
  // above checks that no ink of such a tab shows outside it.
  EXPECT_EQ(RecordedCalls[0].R.Left, 8);
  EXPECT_EQ(RecordedCalls[0].R.Right, 30);
  for (TdxBreadcrumbEditButtonState State : {dxbcbsNormal, dxbcbsDisabled}) {
    // The swap stays in place for the whole test and empties the record just once, so the calls of
    // the drawing before have to be cleared here.
    RecordedCalls.clear();
    Paint(20, 20, [&](TcxCanvas* C) { Native->DrawBreadcrumbEditButton(C, TRect{2, 2, 18, 18}, State, false, false); });
    EXPECT_TRUE(RecordedCalls.empty());
  }
  RecordedCalls.clear();
  Paint(20, 20, [&](TcxCanvas* C) { Native->DrawBreadcrumbEditButton(C, TRect{2, 2, 18, 18}, dxbcbsHot, false, false); });
  ASSERT_EQ(RecordedCalls.size(), 1u);
  EXPECT_EQ(RecordedCalls[0].StateId, 2);
}

TEST(NativePainter, ThemeColoursFallBackToTheClassicColourWhenTheThemeHasNone) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  TOwned<TcxStandardLookAndFeelPainter> Standard(New<TcxStandardLookAndFeelPainter>());
  TEntryPointSwap Swap("GetThemeColor", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&AnswerColor)));
  ThemeColorResult = E_FAIL;
  TColor Color = clRed;
  // Shows that the button theme itself can be opened. The fallback below is then caused by the
  // missing colour and not by a missing theme.
  EXPECT_TRUE(OpenTheme(totButton) != nullptr);
  EXPECT_FALSE(cxGetThemeColor(totButton, 1, 1, 204, Color));
  EXPECT_EQ(Native->ButtonColor(cxbsHot), Standard->ButtonColor(cxbsHot));
  EXPECT_EQ(Native->ButtonSymbolColor(cxbsNormal), Standard->ButtonSymbolColor(cxbsNormal));
  EXPECT_EQ(Native->GroupBoxTextColor(true, cxgpTop), Standard->GroupBoxTextColor(true, cxgpTop));
  ThemeColorResult = S_OK;
  // The same painter object now returns the theme's colour, so it has not held on to the classic
  // colour from the failed attempt.
  EXPECT_EQ(Native->ButtonColor(cxbsHot), TColor(0x123456));
  // Back to the initial value, because the variable is shared by the whole test program.
  ThemeColorResult = E_FAIL;
}

TEST(NativePainter, ZoomButtonsCarryTheirGlyphCentred) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  const TSize In = Native->GetZoomInButtonSize(), Out = Native->GetZoomOutButtonSize();
  EXPECT_GE(In.cx, 16);
  EXPECT_GE(In.cy, 16);
  EXPECT_EQ(In, Out);
  auto Swap = RecordDrawing();  // the button itself is left out, the glyph stays
  auto Plus = Paint(24, 24, [&](TcxCanvas* C) { Native->DrawZoomInButton(C, TRect{0, 0, 24, 24}, cxbsNormal); });
  auto Minus = Paint(24, 24, [&](TcxCanvas* C) { Native->DrawZoomOutButton(C, TRect{0, 0, 24, 24}, cxbsNormal); });
  // One theme call for each of the two buttons. Since the hook draws nothing, all the ink left in
  // the bitmaps belongs to the glyphs.
  ASSERT_EQ(RecordedCalls.size(), 2u);
  // A 16 by 16 glyph centred in 24 by 24 leaves (24 - 16) / 2 = 4 pixels on each side, so its ink
  // must lie between 4 and 20.
  const TRect Ink = gxtest::InkBounds(Plus.get(), Sentinel);
  EXPECT_TRUE(Ink.Left >= 4 && Ink.Top >= 4 && Ink.Right <= 20 && Ink.Bottom <= 20);
  // The plus has a vertical bar the minus lacks.
  EXPECT_NE(PixelAt(Plus.get(), 10, 9), Sentinel);
  EXPECT_EQ(PixelAt(Minus.get(), 10, 9), Sentinel);
}

TEST(NativePainter, ScrollBarPartsAskForThePartAndStateOfTheirTable) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  TcxCustomLookAndFeelPainter* Native = Painter(u"Native");
  struct TCase {
    bool Horizontal;
    TcxScrollBarPart Part;
    TcxButtonState State;
    Integer PartId, StateId;
  };
  // The line buttons share part 1 and take four states per direction, in the order up, down, left,
  // right, and within each normal, hot, pressed, disabled. Down pressed is 4 + 3 = 7, left
  // disabled 8 + 4 = 12, right normal 12 + 1 = 13. The other parts count from 1, and default is
  // treated as normal.
  const TCase Cases[] = {{false, sbpLineUp, cxbsHot, 1, 2},    {false, sbpLineDown, cxbsPressed, 1, 7},
                         {true, sbpLineUp, cxbsDisabled, 1, 12}, {true, sbpLineDown, cxbsNormal, 1, 13},
                         {true, sbpPageUp, cxbsHot, 4, 2},      {true, sbpPageDown, cxbsNormal, 5, 1},
                         {false, sbpPageUp, cxbsPressed, 6, 3}, {false, sbpPageDown, cxbsDisabled, 7, 4},
                         {true, sbpThumbnail, cxbsDefault, 2, 1}};
  for (const TCase& C : Cases) {
    auto Swap = RecordDrawing();
    Paint(20, 20,
          [&](TcxCanvas* Cv) { Native->DrawScrollBarPart(Cv, C.Horizontal, TRect{0, 0, 17, 17}, C.Part, C.State); });
    // Not fixed to one call, because a part may draw more on top of its background. The background
    // comes first, so element 0 is the one to check.
    ASSERT_FALSE(RecordedCalls.empty()) << C.Part;
    EXPECT_EQ(RecordedCalls[0].Part, C.PartId) << C.Part << " " << C.State;
    EXPECT_EQ(RecordedCalls[0].StateId, C.StateId) << C.Part << " " << C.State;
  }
}

// ---------------------------------------------------------------------------
// Office 2003 painter

TEST(Office11Painter, HotNormalAndFooterHeaderBackgrounds) {
  // The cast gives access to the members of the Office 2003 painter used below. It is unchecked,
  // so it relies on that class being registered under this name.
  auto* P = static_cast<TcxOffice11LookAndFeelPainter*>(Painter(u"Office11"));
  const TRect R{0, 0, 20, 16};
  auto Draw = [&](TcxButtonState AState, bool AFooter) {
    // The surface is four rows higher than R, which shows whether a state paints below its
    // rectangle. The hot state does, by one row.
    return Paint(20, 20, [&](TcxCanvas* C) {
      P->DrawContent(C, R, R, AState, taLeftJustify, vaCenter, false, false, u"", nullptr, clBtnText, clBtnFace,
                     nullptr, AFooter);
    });
  };
  // Rows 0 to 11 have one colour and the gradient fills the last four, 12 to 15. Row 16 lies
  // outside R and must be untouched.
  auto Normal = Draw(cxbsNormal, false);
  EXPECT_EQ(PixelAt(Normal.get(), 5, 0), RGBOf(P->HeaderTopColor()));
  EXPECT_EQ(PixelAt(Normal.get(), 5, 11), RGBOf(P->HeaderTopColor()));
  EXPECT_EQ(PixelAt(Normal.get(), 5, 12), RGBOf(P->HeaderTopColor()));  // the gradient starts at the top colour
  EXPECT_EQ(PixelAt(Normal.get(), 5, 16), Sentinel);
  auto Footer = Draw(cxbsNormal, true);
  // A footer has no gradient, so all 320 pixels of R have the top colour.
  EXPECT_EQ(gxtest::CountColor(Footer.get(), R, RGBOf(P->HeaderTopColor())), 20 * 16);
  auto Hot = Draw(cxbsHot, false);
  EXPECT_EQ(PixelAt(Hot.get(), 5, 5), RGBOf(dxOffice11ToolbarsColor1));
  // The hot bar covers the last two rows and the one below, from one pixel left.
  EXPECT_EQ(PixelAt(Hot.get(), 5, 14), RGBOf(dxOffice11SelectedColor1));
  EXPECT_NE(PixelAt(Hot.get(), 5, 16), Sentinel);
  EXPECT_EQ(PixelAt(Hot.get(), 5, 17), Sentinel);
  EXPECT_EQ(PixelAt(Hot.get(), 5, 13), RGBOf(dxOffice11ToolbarsColor1));
}

TEST(Office11Painter, HeaderBorderPixelsWithAndWithoutNeighbours) {
  auto* P = static_cast<TcxOffice11LookAndFeelPainter*>(Painter(u"Office11"));
  const TColor T = RGBOf(P->HeaderTopColor()), Bm = RGBOf(P->HeaderBottomColor()), D = RGBOf(P->HeaderDarkEdgeColor()),
               H = RGBOf(P->HeaderHighlightEdgeColor());
  const TRect R{0, 0, 12, 12};
  // With no neighbours the left column is highlight from row 1 to row 9 and ends in the bottom
  // colour at row 10. The right column is the dark edge, with its two ends blended half and half
  // into the rows they meet.
  auto Alone = Paint(12, 12, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, R, {}, cxBordersAll); });
  EXPECT_EQ(PixelAt(Alone.get(), 5, 0), T);
  EXPECT_EQ(PixelAt(Alone.get(), 5, 11), D);
  EXPECT_EQ(PixelAt(Alone.get(), 0, 1), H);
  EXPECT_EQ(PixelAt(Alone.get(), 0, 5), H);
  EXPECT_EQ(PixelAt(Alone.get(), 0, 9), H);
  EXPECT_EQ(PixelAt(Alone.get(), 0, 10), Bm);
  EXPECT_EQ(PixelAt(Alone.get(), 11, 0), RGBOf(dxGetMiddleRGB(T, D, 50)));
  EXPECT_EQ(PixelAt(Alone.get(), 11, 5), D);
  EXPECT_EQ(PixelAt(Alone.get(), 11, 10), RGBOf(dxGetMiddleRGB(Bm, D, 50)));
  // Next to neighbours the side lines are shorter. They start at row 2, and near the bottom they
  // give way to a blend of the top and bottom colours, so that the separators do not touch the
  // header's edges.
  auto Joined = Paint(12, 12, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, R, {nLeft, nRight}, cxBordersAll); });
  EXPECT_EQ(PixelAt(Joined.get(), 0, 9), RGBOf(dxGetMiddleRGB(T, Bm, 25)));
  EXPECT_EQ(PixelAt(Joined.get(), 0, 1), T);
  EXPECT_EQ(PixelAt(Joined.get(), 0, 2), H);
  EXPECT_EQ(PixelAt(Joined.get(), 11, 1), T);
  EXPECT_EQ(PixelAt(Joined.get(), 11, 2), D);
  EXPECT_EQ(PixelAt(Joined.get(), 11, 9), RGBOf(dxGetMiddleRGB(T, Bm, 25)));
  EXPECT_EQ(PixelAt(Joined.get(), 11, 10), Bm);
  // The borders decide whether anything is drawn at all: with an empty set even the top and bottom
  // rows stay unpainted.
  auto NoSides = Paint(12, 12, [&](TcxCanvas* C) { P->DrawHeaderBorder(C, R, {}, {}); });
  EXPECT_EQ(gxtest::CountNot(NoSides.get(), R, Sentinel), 0);
}

namespace {
// Records the neighbours its header drawing is given.
class TNeighboursOffice11 : public TcxOffice11LookAndFeelPainter {
  NV_CLASS(TNeighboursOffice11, TcxOffice11LookAndFeelPainter)
 public:
  std::vector<TcxNeighbors> Seen;
  // Draws nothing and ignores the other arguments. The override keyword turns any change in the
  // base signature into a compile error; without it the base method would run and Seen would stay
  // empty.
  void DrawHeader(TcxCanvas*, const TRect&, const TRect&, TcxNeighbors ANeighbors, TcxBorders, TcxButtonState,
                  TAlignment, TcxAlignmentVert, bool, bool, const String&, TFont*, TColor, TColor,
                  const TcxDrawBackgroundEvent&, bool, bool) override {
    Seen.push_back(ANeighbors);
  }
};
}  // namespace

TEST(Office11Painter, AHeaderControlSectionAlwaysJoinsItsRightNeighbour) {
  TOwned<TNeighboursOffice11> P(New<TNeighboursOffice11>());
  // No neighbours, one on the left, and three including the right. All of them must arrive as just
  // the right neighbour, so the given set is replaced and not added to.
  for (TcxNeighbors N : {TcxNeighbors{}, TcxNeighbors{nLeft}, TcxNeighbors{nLeft, nRight, nTop}})
    Paint(10, 10, [&](TcxCanvas* C) {
      P->DrawHeaderControlSection(C, TRect{0, 0, 10, 10}, TRect{0, 0, 10, 10}, N, cxBordersAll, cxbsNormal,
                                  taLeftJustify, vaCenter, false, false, u"", nullptr, clBtnText, clBtnFace);
    });
  EXPECT_EQ(P->Seen, (std::vector<TcxNeighbors>(3, TcxNeighbors{nRight})));
}

TEST(Office11Painter, ScrollBarsFollowTheNativePainterUntilItIsUnregistered) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  const TRect R{0, 0, 17, 17};
  // Both painters are found by name at the moment of drawing, so the same lambda can be used
  // before and after the native look is unregistered.
  auto Draw = [&](TcxCanvas* C) { Painter(u"Office11")->DrawScrollBarPart(C, false, R, sbpThumbnail, cxbsHot); };
  {
    auto Swap = RecordDrawing();
    Paint(17, 17, Draw);
    ASSERT_FALSE(RecordedCalls.empty());
    // Part 3 is the vertical thumb; the horizontal one is part 2 in the native painter's table.
    EXPECT_EQ(RecordedCalls[0].Part, 3);
  }
  EXPECT_EQ(Painter(u"Office11")->ScrollBarMinimalThumbSize(true), Painter(u"Native")->ScrollBarMinimalThumbSize(true));
  {
    // Declared before Swap, so the drawing hook is removed first at the end of the scope and the
    // native look is registered again after that.
    TUnregistered<TcxWinXPLookAndFeelPainter> NativeAway(u"Native");
    auto Swap = RecordDrawing();
    // The ultra-flat thumb: a hot button in the scheme's colours, no theme.
    auto Office = Paint(17, 17, Draw);
    EXPECT_TRUE(RecordedCalls.empty());
    EXPECT_EQ(PixelAt(Office.get(), 8, 8), RGBOf(dxOffice11SelectedColor1));
    EXPECT_EQ(Painter(u"Office11")->ScrollBarMinimalThumbSize(true),
              Painter(u"UltraFlat")->ScrollBarMinimalThumbSize(true));
  }
  // Confirms that the native look is back, since the tests after this one look it up by name.
  ASSERT_NE(Painter(u"Native"), nullptr);
}

TEST(Office11Painter, PanelBackgroundsAreFlatOrAVerticalGradient) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Office11");
  auto Flat = Paint(10, 20, [&](TcxCanvas* C) { P->DrawPanelBackground(C, nullptr, TRect{0, 0, 10, 20}, clRed); });
  EXPECT_EQ(gxtest::CountColor(Flat.get(), TRect{0, 0, 10, 20}, RGBOf(clRed)), 200);
  auto Gradient = Paint(10, 20, [&](TcxCanvas* C) {
    P->DrawPanelBackground(C, nullptr, TRect{0, 0, 10, 20}, clBlack, clWhite);
  });
  EXPECT_EQ(PixelAt(Gradient.get(), 5, 0), RGBOf(clBlack));
  // The last row need not reach white exactly, so a bound is checked and not the colour itself.
  // From black to white the three channels rise together, which makes red alone sufficient.
  EXPECT_GT(GetRValue(PixelAt(Gradient.get(), 5, 19)), 200);
  // The same colour at both ends of a row shows that the gradient runs from top to bottom.
  EXPECT_EQ(PixelAt(Gradient.get(), 0, 10), PixelAt(Gradient.get(), 9, 10));
  // Without a control there is no parent to show through: nothing is painted.
  auto Transparent = Paint(10, 20, [&](TcxCanvas* C) { P->DrawPanelBackground(C, nullptr, TRect{0, 0, 10, 20}); });
  EXPECT_EQ(gxtest::CountNot(Transparent.get(), TRect{0, 0, 10, 20}, Sentinel), 0);
}

TEST(Office11Painter, PressedSymbolsAreHighlightTextOutsideTheStandardSchemes) {
  TcxCustomLookAndFeelPainter* P = Painter(u"Office11");
  for (TdxOffice11Scheme S : {schUnknown, schNormalColor, schHomestead, schMetallic}) {
    TOffice11Scheme Scheme(S);
    // Read after the scheme has been set, because the global text colours change with it. The
    // system colour is compared as an index, without RGBOf, so the painter has to return
    // clHighlightText itself.
    const TColor Expected = S == schUnknown ? clHighlightText : dxOffice11TextEnabledColor;
    // Red is passed in as a colour that no case expects, so a painter that simply handed it back
    // would fail.
    EXPECT_EQ(P->ButtonSymbolColor(cxbsPressed, clRed), Expected) << S;
    EXPECT_EQ(P->ButtonSymbolColor(cxbsDisabled, clRed), dxOffice11TextDisabledColor) << S;
  }
}

// ---------------------------------------------------------------------------
// GDI balance and the contact sheet

TEST(BuiltInPainters, SweepingEveryPainterAHundredTimesLeavesGdiBalanced) {
  TOwned<TFont> Font = TestFont();
  const char16_t* const Names[] = {u"Standard", u"Flat", u"UltraFlat", u"Office11", u"Native"};
  TOwned<TcxBitmap32> B = Surface(48, 32);
  auto Sweep = [&] {
    for (const char16_t* N : Names)
      for (const TPainterOperation& Op : ThemedOperations(Font.get()))
        Op.Draw(Painter(N), B->cxCanvas(), TRect{2, 2, 46, 30});
  };
  // The first sweep creates whatever is made once and then kept, such as cached brushes and theme
  // handles. Counting before it would report those as leaks.
  Sweep();
  const Integer Before = gxtest::GdiObjectCount();
  // Repetition magnifies a small leak: one object lost per sweep would put the count a hundred
  // above Before.
  for (Integer I = 0; I < 100; ++I) Sweep();
  EXPECT_EQ(gxtest::GdiObjectCount(), Before);
}

// The sheet of each look: every element drew inside its rectangle and nowhere
// else, and a button's states look distinct.
TEST(BuiltInPainters, ContactSheet) {
  // The order matters: row 4 is treated as the native look further down, in the check border's
  // minimum and in the face colour check.
  const char16_t* const Names[] = {u"Standard", u"Flat", u"UltraFlat", u"Office11", u"Native"};
  const TcxButtonState States[] = {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled};
  TOwned<TFont> Font = TestFont();
  const Integer RowH = 130, W = 560;
  TOwned<TcxBitmap32> Sheet = Surface(W, RowH * 5, clWindow);
  TcxCanvas* C = Sheet->cxCanvas();
  for (Integer Row = 0; Row < 5; ++Row) {
    TcxCustomLookAndFeelPainter* P = Painter(Names[Row]);
    const std::string Look = Narrow(Names[Row]);
    // AMin is the number of pixels the drawing must at least change. Zero allows an element to
    // leave no visible trace, and the default of 1 asks for some ink.
    auto Cell = [&](const TRect& R, const std::function<void()>& ADraw, const std::string& AName, Integer AMin = 1) {
      sheet::ExpectDrawsInside(Sheet.get(), R, ADraw, Look + " " + AName, AMin);
    };
    const Integer Y = Row * RowH + 4;
    // Rows alternate between the window and the face colour. An element painted in its row's own
    // colour leaves nothing to count, which is why some minimums below are zero.
    C->FillRect(TRect{0, Y - 4, W, Y - 4 + RowH}, Row % 2 ? clBtnFace : clWindow);
    C->Font()->Assign(Font.get());
    // A clear brush writes the name without a box behind it. The solid style is set again before
    // any painter uses the canvas.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(4, Y, Names[Row]);
    C->Brush()->SetStyle(bsSolid);
    std::vector<TRect> Buttons;
    for (Integer I = 0; I < 5; ++I) {
      // The columns are 50 apart for buttons 44 wide. The last one starts at 270 and ends at 314,
      // clear of the headers that begin at 330.
      const Integer X = 70 + I * 50;
      const std::string State = " state " + std::to_string(Integer(States[I]));
      const TRect Button{X, Y, X + 44, Y + 22};
      Buttons.push_back(Button);
      Cell(Button, [&] { P->DrawButton(C, Button, u"Btn", States[I], true); }, "button" + State, 80);
      // Both boxes are 13 by 13. A one-pixel frame around such a box has 13 * 4 - 4 = 48 pixels,
      // since the four corners would otherwise count twice; that is the minimum asked of the check
      // border.
      const TRect CheckBorder{X, Y + 28, X + 13, Y + 41}, Check{X + 16, Y + 28, X + 29, Y + 41};
      const TRect Expand{X + 32, Y + 28, X + 43, Y + 39};
      // A themed look draws the check's border with the check itself.
      Cell(CheckBorder, [&] { P->DrawCheckBorder(C, CheckBorder, States[I]); }, "check border" + State,
           Row == 4 ? 0 : 13 * 4 - 4);
      Cell(Check, [&] { P->DrawCheck(C, Check, States[I], cbsChecked, clWindowText); }, "check" + State, 7);
      Cell(Expand, [&] { P->DrawExpandButton(C, Expand, I % 2 == 0); }, "expand button" + State, 30);
      // Scroll-bar parts: the two line buttons, the thumb and both tracks.
      const Integer SY = Y + 46;
      // The first five parts stack up to a vertical bar of 16 + 14 + 20 + 6 + 16 = 72 pixels,
      // ending 118 below Y and so still inside the row. The sixth is a horizontal line button
      // beside it.
      const struct {
        bool Horz;
        TRect R;
        TcxScrollBarPart Part;
      } Parts[] = {{false, {X, SY, X + 16, SY + 16}, sbpLineUp},           {false, {X, SY + 16, X + 16, SY + 30}, sbpPageUp},
                   {false, {X, SY + 30, X + 16, SY + 50}, sbpThumbnail},   {false, {X, SY + 50, X + 16, SY + 56}, sbpPageDown},
                   {false, {X, SY + 56, X + 16, SY + 72}, sbpLineDown},    {true, {X + 20, SY, X + 36, SY + 16}, sbpLineDown}};
      for (const auto& Part : Parts) {
        // A disabled thumb is not drawn at all, and a track may be the row's
        // own colour. A pressed line button's arrow is drawn moved by one
        // pixel down and right, and reaches that far past the button.
        const bool Line = Part.Part == sbpLineUp || Part.Part == sbpLineDown;
        // A line button, or a thumb that is not disabled, must change at least as many pixels as
        // it is wide, here 16. The tracks and the disabled thumb may change none.
        const Integer Min = Line || (Part.Part == sbpThumbnail && States[I] != cxbsDisabled) ? cxRectWidth(Part.R) : 0;
        const TRect Bounds = Line && States[I] == cxbsPressed ? cxRectInflate(Part.R, 0, 0, 1, 1) : Part.R;
        Cell(Bounds, [&] { P->DrawScrollBarPart(C, Part.Horz, Part.R, Part.Part, States[I]); },
             "scroll bar part " + std::to_string(Integer(Part.Part)) + State, Min);
      }
    }
    // A button's normal, pressed and disabled looks differ, and the normal
    // one's face is the painter's button colour beside its caption (the
    // themed look's face is the theme's picture).
    sheet::ExpectAllDiffer(Sheet.get(), {Buttons[1], Buttons[3], Buttons[4]}, Look + " buttons");
    if (Row != 4) {
      // Three pixels are cut off on each side to leave out the border: 44 by 22 becomes 38 by 16,
      // or 608 pixels. More than 44 * 22 / 4 = 242 of them must have the face colour, which leaves
      // room for the caption.
      EXPECT_GT(sheet::CountColor(Sheet.get(), cxRectInflate(Buttons[1], -3), ColorToRGB(P->ButtonColor(cxbsNormal))),
                cxRectWidth(Buttons[1]) * cxRectHeight(Buttons[1]) / 4)
          << Look;
    }
    // Headers side by side, a group box frame and a footer.
    const Integer HX = 330;
    // Three headers in a row: the first has a neighbour on the right, the middle one on both
    // sides, the last one on the left. The middle one is drawn hot, and the last one is also
    // passed as the last header.
    for (Integer I = 0; I < 3; ++I) {
      TcxNeighbors N;
      if (I > 0) N += nLeft;
      if (I < 2) N += nRight;
      const TRect H{HX + I * 60, Y, HX + I * 60 + 60, Y + 20};
      Cell(H,
           [&] {
             P->DrawHeader(C, H, cxRectInflate(H, -3), N, P->HeaderBorders(N), I == 1 ? cxbsHot : cxbsNormal,
                           taLeftJustify, vaCenter, false, false, u"Header", Font.get(), clBtnText,
                           P->DefaultHeaderColor(), nullptr, I == 2);
             // Drawn after the header, so that the border lies on top of the background.
             P->DrawHeaderBorder(C, H, N, P->HeaderBorders(N));
           },
           "header " + std::to_string(I), 60);
    }
    const TRect Group1{HX, Y + 28, HX + 100, Y + 100}, Group2{HX + 110, Y + 28, HX + 210, Y + 100};
    Cell(Group1, [&] { P->DrawGroupBoxFrame(C, Group1, true, cxgpTop); }, "group box frame", 100);
    Cell(Group2, [&] { P->DrawGroupBoxFrame(C, Group2, false, cxgpTop); }, "disabled group box frame", 100);
    // Both boxes lie inside the group frames drawn just before and do not touch them, so a stray
    // pixel would hit either the frame or the empty space around it.
    const TRect Border{HX + 10, Y + 40, HX + 90, Y + 60}, Footer{HX + 120, Y + 40, HX + 200, Y + 60};
    Cell(Border, [&] { P->DrawBorder(C, Border); }, "border", 80);
    Cell(Footer, [&] { P->DrawFooterBorder(C, Footer); }, "footer border", 80);
    const TRect Grip{HX + 180, Y + 76, HX + 196, Y + 92};
    Cell(Grip, [&] { P->DrawSizeGrip(C, Grip); }, "size grip", 8);
  }
  const std::filesystem::path Dir = pngart::ArtefactDir().parent_path() / "lookandfeel";
  std::filesystem::create_directories(Dir);
  // GDI drawing does not maintain the alpha channel of a 32-bit bitmap. Without this step parts of
  // the saved picture could come out transparent.
  Sheet->MakeOpaque();
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(Sheet.get()));
  Png->SaveToFile(WideToString((Dir / "BuiltInPainters.png").wstring()));
}
