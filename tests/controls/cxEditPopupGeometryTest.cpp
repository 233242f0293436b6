// The drop-down popup's window-free geometry: sizes, placement against the
// edit and the work area, the hit test, the resize drag, and the combo
// box's list sizing with its row snapping.
#include "cxEditPopupGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TRect WorkArea{0, 0, 1024, 768};

TcxEditPopupExtentsInfo Frame(bool AShadow, bool APanel = false, TdxCorner ACorner = coBottomRight) {
  TcxEditPopupExtentsInfo E;
  E.BorderWidth = 1;
  E.Shadow = AShadow;
  E.SysPanelStyle = APanel;
  E.SysPanelDefaultHeight = 16;
  E.SizeGripCorner = ACorner;
  return E;
}

TEST(cxEditPopupGeometry, Extents) {
  struct TCase {
    const char* Name;
    TcxEditPopupExtentsInfo Info;
    TRect Extents;
    Integer PanelHeight;
  };
  TcxEditPopupExtentsInfo Edge = Frame(false);
  Edge.ClientEdge = true;
  Edge.ClientEdgeWidth = 2;
  TcxEditPopupExtentsInfo TallPanel = Frame(false, true, coTopLeft);
  TallPanel.MinSysPanelHeight = 20;
  TcxEditPopupExtentsInfo EdgeIgnored = Frame(false);
  EdgeIgnored.ClientEdgeWidth = 2;  // no client edge: its width is not counted
  const TCase Cases[] = {
      {"plain", Frame(false), {1, 1, 1, 1}, 0},
      {"shadow", Frame(true), {1, 1, 4, 4}, 0},
      {"client edge", Edge, {3, 3, 3, 3}, 0},
      {"edge width without edge", EdgeIgnored, {1, 1, 1, 1}, 0},
      {"panel below", Frame(true, true), {1, 1, 4, 20}, 16},
      {"panel above", Frame(true, true, coTopRight), {1, 17, 4, 4}, 16},
      {"panel at least its minimum", TallPanel, {1, 21, 1, 1}, 20},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(cxEditPopupExtents(C.Info), C.Extents) << C.Name;
    EXPECT_EQ(cxEditPopupSysPanelHeight(C.Info), C.PanelHeight) << C.Name;
  }
}

TEST(cxEditPopupGeometry, Sizes) {
  const TRect Edit{0, 0, 150, 21};
  struct TCase {
    const char* Name;
    bool Shadow, AutoSize, Sizeable;
    Integer PopupWidth, PopupHeight, MinWidth, MinHeight;
    TSize Preferred, Expected;
  };
  const TCase Cases[] = {
      // PopupWidth 0: the edit's width, 3 more when the edit draws a shadow.
      {"width 0", false, false, false, 0, 50, 0, 0, {}, {150, 50}},
      {"width 0, shadow", true, false, false, 0, 50, 0, 0, {}, {153, 50}},
      // PopupHeight 0: the frame, or the minimum height when larger.
      {"height 0", false, false, false, 200, 0, 0, 0, {}, {200, 2}},
      {"height 0, minimum", false, false, false, 200, 0, 0, 60, {}, {200, 60}},
      // The minimums bind a sizeable popup's requested size only.
      {"min width, fixed", false, false, false, 80, 50, 120, 0, {}, {80, 50}},
      {"min width, sizeable", false, false, true, 80, 50, 120, 70, {}, {120, 70}},
      // Auto-size: the preferred client size plus the frame.
      {"auto", false, true, false, 0, 0, 0, 0, {300, 150}, {302, 152}},
  };
  for (const TCase& C : Cases) {
    TcxEditPopupSizeInfo S;
    S.AutoSize = C.AutoSize;
    S.Sizeable = C.Sizeable;
    S.PopupWidth = C.PopupWidth;
    S.PopupHeight = C.PopupHeight;
    S.MinWidth = C.MinWidth;
    S.MinHeight = C.MinHeight;
    S.PreferredClientSize = C.Preferred;
    S.Extents = cxEditPopupExtents(Frame(C.Shadow));
    S.MinSize = cxEditPopupMinSize(S.Extents, C.Sizeable, false, 16, 18);
    S.OwnerWidth = cxRectWidth(cxEditPopupOwnerBounds(Edit, C.Shadow, 10, 10));
    EXPECT_EQ(cxEditPopupCalculateSize(S), C.Expected) << C.Name;
  }
  // A sizeable popup with a panel is never narrower than its extents, the
  // close button, the grip's sizing width and 10.
  const TRect E = cxEditPopupExtents(Frame(true, true));
  EXPECT_EQ(cxEditPopupMinSize(E, true, true, 16, 18), (TSize{5 + 16 + 18 + 10, 21}));
  EXPECT_EQ(cxEditPopupMinSize(E, false, true, 16, 18), (TSize{5, 21}));
  TcxEditPopupSizeInfo S;
  S.PopupWidth = 20;
  S.PopupHeight = 100;
  S.Sizeable = true;
  S.Extents = E;
  S.MinSize = cxEditPopupMinSize(E, true, true, 16, 18);
  EXPECT_EQ(cxEditPopupCalculateSize(S), (TSize{49, 100}));
  EXPECT_EQ(cxEditPopupOwnerBounds(TRect{0, 0, 150, 21}, true, 10, 20), (TRect{10, 20, 163, 41}));
}

TEST(cxEditPopupGeometry, PlacementAndGripCorner) {
  struct TCase {
    const char* Name;
    TcxPopupAlignHorz Horz;
    TRect Owner;
    bool Shadow;
    TdxCorner Corner;
    TPoint Position;
  };
  const TSize Size{200, 120};
  const TCase Cases[] = {
      {"below", pahLeft, {100, 100, 250, 121}, true, coBottomRight, {100, 121}},
      // Near the bottom: above, grip on top, moved down over the edit by 3.
      {"above", pahLeft, {100, 700, 250, 721}, true, coTopRight, {100, 583}},
      {"above, no shadow", pahLeft, {100, 700, 250, 721}, false, coTopRight, {100, 580}},
      // Right-aligned: its right edge meets the edit's, the grip goes left.
      {"right aligned", pahRight, {300, 100, 450, 121}, true, coBottomLeft, {250, 121}},
      {"right aligned above", pahRight, {300, 700, 450, 721}, true, coTopLeft, {250, 583}},
      // Pushed back from the work area's right edge: lies left as well.
      {"at the right edge", pahLeft, {900, 100, 1000, 121}, false, coBottomLeft, {824, 121}},
  };
  for (const TCase& C : Cases) {
    TcxPopupAlignHorz Horz = C.Horz;
    TcxPopupAlignVert Vert = pavBottom;
    TPoint P = cxPopupCalculatePosition(pdVertical, Horz, Vert, C.Owner, WorkArea, Size);
    EXPECT_EQ(cxEditPopupPlace(Horz, Vert, C.Owner, WorkArea, Size, C.Shadow, P), C.Corner) << C.Name;
    EXPECT_EQ(P, C.Position) << C.Name;
  }
  // The panel follows the grip to the top edge.
  const TRect Above = cxEditPopupExtents(Frame(true, true, coTopRight));
  EXPECT_GT(Above.Top, Above.Bottom - 3);
}

TEST(cxEditPopupGeometry, ShadowBandAndPanelRects) {
  // Above the edit {100..250}: the band of the last 3 rows under the edit's
  // columns less the shadow is cut out, in window coordinates.
  const TRect Window{90, 583, 290, 703};
  EXPECT_EQ(cxEditPopupShadowExcludeRect(coTopRight, Window, TRect{100, 700, 250, 721}), (TRect{10, 117, 157, 120}));
  EXPECT_EQ(cxEditPopupShadowExcludeRect(coBottomRight, Window, TRect{100, 700, 250, 721}), cxNullRect);

  EXPECT_EQ(cxEditPopupSysPanelBorders(coTopLeft, true), (TRect{0, 0, 0, 1}));
  EXPECT_EQ(cxEditPopupSysPanelBorders(coBottomLeft, true), (TRect{0, 1, 0, 0}));
  EXPECT_EQ(cxEditPopupSysPanelBorders(coBottomLeft, false), cxNullRect);

  const TRect Panel{1, 80, 199, 96}, Grip{183, 82, 197, 94};
  EXPECT_EQ(cxEditPopupSizeGripSizingRect(Grip, Panel, coBottomRight, true), (TRect{183, 82, 199, 96}));
  EXPECT_EQ(cxEditPopupSizeGripSizingRect(TRect{3, 2, 17, 14}, TRect{1, 1, 199, 17}, coTopLeft, true),
            (TRect{1, 1, 17, 14}));
  EXPECT_EQ(cxEditPopupSizeGripSizingRect(Grip, Panel, coBottomRight, false), Grip);
}

TEST(cxEditPopupGeometry, HitTest) {
  TcxEditPopupHitTestInfo I;
  I.Bounds = {0, 0, 200, 100};
  I.ClientRect = {1, 1, 196, 96};  // a shadow at the right and bottom
  I.Sizeable = true;
  struct TCase {
    const char* Name;
    TdxCorner Corner;
    TPoint P;
    Integer Code;
  };
  const TCase Cases[] = {
      {"inside", coBottomRight, {50, 50}, htNone},
      {"outside", coBottomRight, {250, 50}, htNone},
      {"corner square", coBottomRight, {198, 91}, htSizeGripNWSE},
      {"corner square edge", coBottomRight, {190, 98}, htSizeGripNWSE},
      {"just left of the square", coBottomRight, {189, 98}, htSizeNCNS},
      {"bottom edge", coBottomRight, {50, 97}, htSizeNCNS},
      {"right edge", coBottomRight, {197, 50}, htSizeNCWE},
      {"top edge, bottom grip", coBottomRight, {50, 0}, htNone},
      {"left edge, right grip", coBottomRight, {0, 50}, htNone},
      {"top edge, top grip", coTopLeft, {50, 0}, htSizeNCNS},
      {"left edge, left grip", coTopLeft, {0, 50}, htSizeNCWE},
      {"top-left square", coTopLeft, {0, 9}, htSizeGripNWSE},
      {"top-right square", coTopRight, {198, 5}, htSizeGripNESW},
      // The square counts only outside the client area.
      {"square inside the client", coTopLeft, {9, 9}, htNone},
      {"bottom-left square", coBottomLeft, {5, 98}, htSizeGripNESW},
  };
  for (const TCase& C : Cases) {
    I.Corner = C.Corner;
    EXPECT_EQ(cxEditPopupHitTest(I, C.P), C.Code) << C.Name;
  }
  // The close button comes first, even on a fixed popup; a fixed popup
  // has no sizing parts.
  I.Corner = coBottomRight;
  I.CloseButtonRect = {185, 85, 195, 95};
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{190, 90}), htCloseButton);
  I.Sizeable = false;
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{190, 90}), htCloseButton);
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{50, 97}), htNone);
  // With a panel only its grip resizes.
  I.Sizeable = true;
  I.SysPanel = true;
  I.CloseButtonRect = {3, 82, 13, 94};
  I.SizeGripSizingRect = {183, 82, 200, 96};
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{190, 90}), htSizeGripNWSE);
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{50, 97}), htNone);
  EXPECT_EQ(cxEditPopupHitTest(I, TPoint{197, 50}), htNone);
}

TEST(cxEditPopupGeometry, ResizeDrag) {
  const TSize Cur{200, 100};
  // Right-hand grips grow with the mouse, left-hand ones against it; edges
  // change one dimension only.
  EXPECT_EQ(cxEditPopupDragSize(htSizeGripNWSE, coBottomRight, Cur, {10, 10}, {30, 15}), (TSize{220, 105}));
  EXPECT_EQ(cxEditPopupDragSize(htSizeGripNWSE, coTopLeft, Cur, {10, 10}, {30, 15}), (TSize{180, 95}));
  EXPECT_EQ(cxEditPopupDragSize(htSizeGripNESW, coBottomLeft, Cur, {10, 10}, {0, 15}), (TSize{210, 105}));
  EXPECT_EQ(cxEditPopupDragSize(htSizeNCNS, coBottomRight, Cur, {10, 10}, {30, 15}), (TSize{200, 105}));
  EXPECT_EQ(cxEditPopupDragSize(htSizeNCWE, coBottomRight, Cur, {10, 10}, {30, 15}), (TSize{220, 100}));

  const TRect Edit{300, 100, 450, 121};
  // A right-aligned popup widened from its left grip keeps its right edge.
  const TRect Popup{250, 121, 450, 241};
  EXPECT_EQ(cxEditPopupResizedBounds(Popup, TSize{260, 120}, coBottomLeft, Edit), (TRect{190, 121, 450, 241}));
  // Above the edit the bottom stays.
  EXPECT_EQ(cxEditPopupResizedBounds(TRect{300, 0, 500, 100}, TSize{200, 80}, coTopRight, Edit),
            (TRect{300, 20, 500, 100}));
  // Narrowed past the edit's columns: it stops one pixel inside them.
  EXPECT_EQ(cxEditPopupResizedBounds(TRect{460, 121, 660, 241}, TSize{10, 120}, coBottomLeft, Edit),
            (TRect{449, 121, 660, 241}));
  EXPECT_EQ(cxEditPopupResizedBounds(TRect{200, 121, 400, 241}, TSize{50, 120}, coBottomRight, Edit),
            (TRect{200, 121, 301, 241}));
}

TEST(cxEditPopupGeometry, CanResizeAndMaximum) {
  const TRect E{1, 1, 4, 4};
  // Below the edit: the room under it, or above it plus the shadow band.
  EXPECT_EQ(cxEditPopupMaxVisualAreaSize(pdVertical, TRect{100, 100, 250, 121}, WorkArea, true, E),
            (TSize{1019, 642}));
  EXPECT_EQ(cxEditPopupMaxVisualAreaSize(pdVertical, TRect{100, 700, 250, 721}, WorkArea, true, E),
            (TSize{1019, 698}));
  EXPECT_EQ(cxEditPopupMaxVisualAreaSize(pdHorizontal, TRect{100, 700, 250, 721}, WorkArea, false, E),
            (TSize{770, 763}));

  TcxEditPopupResizeInfo I;
  I.Sizeable = true;
  I.Current = {200, 100};
  I.MinSize = {50, 30};
  I.MinWidth = 120;
  I.Extents = E;
  I.MaxVisualAreaSize = {1019, 642};
  Integer W = 60, H = 10;
  cxEditPopupCanResize(I, nullptr, W, H);
  EXPECT_EQ(W, 120);
  EXPECT_EQ(H, 30);
  // The content snaps the client size; the frame is added back.
  TSize Seen;
  const TcxVisualAreaResizer Snap = [&](TSize& S, Integer AMaxH, Integer AMaxW) {
    Seen = S;
    EXPECT_EQ(AMaxH, 642);
    EXPECT_EQ(AMaxW, 1019);
    S.cy -= S.cy % 16;
    return true;
  };
  W = 250, H = 140;
  cxEditPopupCanResize(I, Snap, W, H);
  EXPECT_EQ(Seen, (TSize{245, 135}));
  EXPECT_EQ(W, 250);
  EXPECT_EQ(H, 128 + 5);
  // A refusal keeps the current size; locked or fixed popups are left alone.
  W = 250, H = 140;
  cxEditPopupCanResize(I, [](TSize&, Integer, Integer) { return false; }, W, H);
  EXPECT_EQ((TSize{W, H}), I.Current);
  I.Locked = true;
  W = 10, H = 10;
  cxEditPopupCanResize(I, Snap, W, H);
  EXPECT_EQ((TSize{W, H}), (TSize{10, 10}));
  I.Locked = false;
  I.Sizeable = false;
  cxEditPopupCanResize(I, Snap, W, H);
  EXPECT_EQ((TSize{W, H}), (TSize{10, 10}));
}

// ---------------------------------------------------------------------------

TcxComboBoxListMetrics List(const std::vector<Integer>& AHeights, Integer AWidest = 60) {
  TcxComboBoxListMetrics M;
  M.ItemCount = Integer(AHeights.size());
  M.ItemHeight = [AHeights](Integer I) { return AHeights.at(size_t(I)); };
  M.MaxItemWidth = AWidest;
  M.ScrollBarSize = {17, 17};
  return M;
}

TcxComboBoxListMetrics Uniform(Integer ACount, Integer AHeight = 16, Integer AWidest = 60) {
  return List(std::vector<Integer>(size_t(ACount), AHeight), AWidest);
}

TEST(cxComboBoxSizing, PreferredSizeAndPopup) {
  struct TCase {
    const char* Name;
    TcxComboBoxListMetrics List;
    Integer MaxHeight, Available;
    TSize Client, Popup;
  };
  const TCase Cases[] = {
      // 3 items: no scroll bar, as wide as the edit (150).
      {"3 items", Uniform(3), 600, 1000, {64, 48}, {150, 50}},
      // 20 items: 8 rows and a vertical scroll bar in the width.
      {"20 items", Uniform(20), 600, 1000, {81, 128}, {150, 130}},
      // An item wider than the edit widens the popup.
      {"wide item", Uniform(3, 16, 200), 600, 1000, {204, 48}, {206, 50}},
      // Rows taller than the room: the vertical bar is counted.
      {"tall rows", Uniform(5, 40), 100, 1000, {81, 200}, {150, 202}},
      // Items wider than the room add the horizontal bar's height.
      {"narrow room", Uniform(3, 16, 200), 600, 150, {204, 65}, {206, 67}},
  };
  for (const TCase& C : Cases) {
    Integer ScrollWidth = 0;
    const TSize P = cxComboBoxPreferredClientSize(C.List, 8, C.MaxHeight, C.Available, &ScrollWidth);
    EXPECT_EQ(P, C.Client) << C.Name;
    EXPECT_EQ(ScrollWidth, C.List.MaxItemWidth + 4) << C.Name;
    TcxEditPopupSizeInfo S;
    S.AutoSize = true;
    S.PreferredClientSize = P;
    S.Extents = {1, 1, 1, 1};
    S.MinSize = {2, 2};
    S.OwnerWidth = 150;
    EXPECT_EQ(cxComboBoxPopupCalculateSize(S), C.Popup) << C.Name;
  }
  EXPECT_EQ(cxComboBoxAvailableWidth(true, 100, 150, TRect{1, 1, 1, 1}, 900), 900);
  EXPECT_EQ(cxComboBoxAvailableWidth(false, 100, 150, TRect{1, 1, 1, 1}, 900), 98);
  EXPECT_EQ(cxComboBoxAvailableWidth(false, 0, 150, TRect{1, 1, 1, 1}, 900), 148);
  EXPECT_EQ(cxComboBoxAvailableWidth(false, 0, 150, TRect{1, 1, 1, 1}, 100), 100);

  // A resized sizeable popup keeps the stored size; a fixed one without
  // auto-size takes the requested width and the edit's otherwise.
  TcxEditPopupSizeInfo S;
  S.Sizeable = true;
  S.SizeChanged = true;
  S.AutoSize = true;
  S.PopupWidth = 300;
  S.PopupHeight = 90;
  S.MinSize = {40, 20};
  S.OwnerWidth = 150;
  S.PreferredClientSize = {64, 48};
  EXPECT_EQ(cxComboBoxPopupCalculateSize(S), (TSize{300, 90}));
  S.SizeChanged = false;
  EXPECT_EQ(cxComboBoxPopupCalculateSize(S), (TSize{150, 90}));
  S.Sizeable = false;
  EXPECT_EQ(cxComboBoxPopupCalculateSize(S), (TSize{150, 48}));
  S.AutoSize = false;
  EXPECT_EQ(cxComboBoxPopupCalculateSize(S), (TSize{300, 90}));
  S.PopupWidth = 0;
  EXPECT_EQ(cxComboBoxPopupCalculateSize(S), (TSize{150, 90}));
}

TEST(cxComboBoxSizing, RowSnapping) {
  const TcxComboBoxListMetrics L = Uniform(20);
  const TSize Cur{81, 128};  // 8 rows, scroll width 64 fits
  struct TCase {
    const char* Name;
    TSize Request;
    Integer MaxHeight;
    TSize Result;
  };
  const TCase Cases[] = {
      {"unchanged", Cur, 600, Cur},
      {"exact row", {81, 160}, 600, {81, 160}},
      // Enlarging by less than a row snaps back to the last whole row.
      {"down by 10", {81, 138}, 600, {81, 128}},
      {"down by 20", {81, 148}, 600, {81, 144}},
      // Shrinking snaps to the row that holds the requested edge.
      {"up by 3", {81, 125}, 600, {81, 128}},
      {"up by 20", {81, 108}, 600, {81, 112}},
      // Never past the maximum.
      {"past the maximum", {81, 400}, 150, {81, 144}},
      // Taller than all rows: every row, no vertical bar.
      {"maximum 0 is no limit", {81, 400}, 0, {81, 320}},
      // Narrower than the widest item: the horizontal bar joins the row.
      {"narrow", {60, 160}, 600, {60, 145}},
      // Never narrower than the scroll bars.
      {"tiny width", {5, 160}, 600, {34, 145}},
  };
  for (const TCase& C : Cases) {
    TSize S = C.Request;
    EXPECT_TRUE(cxComboBoxCanResizeVisualArea(S, Cur, 64, L, C.MaxHeight, 1000)) << C.Name;
    EXPECT_EQ(S, C.Result) << C.Name;
  }
  // Taller than every item: all rows and no vertical scroll bar.
  const TcxComboBoxListMetrics Few = Uniform(3);
  TSize S{64, 300};
  cxComboBoxCanResizeVisualArea(S, TSize{64, 48}, 64, Few, 600, 1000);
  EXPECT_EQ(S, (TSize{64, 48}));
  // Rows of different heights snap to their own edges.
  const TcxComboBoxListMetrics Mixed = List({10, 30, 20, 40});
  S = {81, 45};
  cxComboBoxCanResizeVisualArea(S, TSize{81, 60}, 64, Mixed, 600, 1000);
  EXPECT_EQ(S, (TSize{81, 60}));
  S = {81, 70};
  cxComboBoxCanResizeVisualArea(S, TSize{81, 60}, 64, Mixed, 600, 1000);
  EXPECT_EQ(S, (TSize{81, 60}));
  // An empty list keeps its size and reads no item.
  TcxComboBoxListMetrics Empty = Uniform(0);
  Empty.ItemHeight = [](Integer) -> Integer { ADD_FAILURE() << "read an item"; return 0; };
  S = {100, 200};
  EXPECT_TRUE(cxComboBoxCanResizeVisualArea(S, TSize{81, 40}, 64, Empty, 600, 1000));
  EXPECT_EQ(S, (TSize{81, 40}));
}

}  // namespace
