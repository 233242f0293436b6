/*
 * Works out where a drop-down popup goes, how large it is and how it is resized, by arithmetic on
 * the values passed in; no window is touched and no state is kept. The grip corner links the
 * steps: cxEditPopupPlace derives it from the side of the owner on which the popup lies, and it
 * then decides where the panel sits, which borders can be dragged and which edges move. Extents
 * are a TRect used as four thicknesses, not as a rectangle; adding them turns a client size into a
 * window size. The combo box functions add list rules, such as whole rows and scroll bars.
 */
#include "cxEditPopupGeometry.h"

#include "cxGeometry.h"

#include <algorithm>

bool cxIsTopCorner(TdxCorner ACorner) { return ACorner == coTopLeft || ACorner == coTopRight; }

bool cxIsLeftCorner(TdxCorner ACorner) { return ACorner == coTopLeft || ACorner == coBottomLeft; }

// The grip sits at the corner facing away from the owner, as the popup can grow only there: a
// popup above the owner and not to its left gets coTopRight.
TdxCorner cxEditPopupSizeGripCorner(bool ALiesLeft, bool ALiesAbove) {
  if (ALiesAbove) return ALiesLeft ? coTopLeft : coTopRight;
  return ALiesLeft ? coBottomLeft : coBottomRight;
}

Integer cxEditPopupCornerHitTest(TdxCorner ACorner) {
  return ACorner == coTopLeft || ACorner == coBottomRight ? htSizeGripNWSE : htSizeGripNESW;
}

Integer cxEditPopupSysPanelHeight(const TcxEditPopupExtentsInfo& AInfo) {
  if (!AInfo.SysPanelStyle) return 0;
  return std::max(AInfo.SysPanelDefaultHeight, AInfo.MinSysPanelHeight);
}

// Border 1, client edge 2, a 20 high panel and a top corner, without shadow, give {3, 23, 3, 3}.
// The shadow adds to the right and bottom only, while the panel follows the grip corner, so the
// extents must be taken again when the corner changes.
TRect cxEditPopupExtents(const TcxEditPopupExtentsInfo& AInfo) {
  Integer W = AInfo.BorderWidth;
  if (AInfo.ClientEdge) W += AInfo.ClientEdgeWidth;
  TRect R{W, W, W, W};
  if (AInfo.Shadow) {
    R.Right += cxEditPopupShadowSize;
    R.Bottom += cxEditPopupShadowSize;
  }
  const Integer H = cxEditPopupSysPanelHeight(AInfo);
  if (cxIsTopCorner(AInfo.SizeGripCorner))
    R.Top += H;
  else
    R.Bottom += H;
  return R;
}

TSize cxEditPopupMinSize(const TRect& AExtents, bool ASizeable, bool ASysPanel, Integer ACloseButtonWidth,
                         Integer AGripSizingWidth) {
  TSize S{AExtents.Left + AExtents.Right, AExtents.Top + AExtents.Bottom};
  // Only the width grows, since the panel's height is already within the extents.
  if (ASizeable && ASysPanel) S.cx += ACloseButtonWidth + AGripSizingWidth + 10;
  return S;
}

TRect cxEditPopupOwnerBounds(const TRect& AVisibleBounds, bool AShadow, Integer ALeft, Integer ATop) {
  TRect R = AVisibleBounds;
  // The popup's window includes its shadow. With the owner widened by as much, aligning both right
  // edges puts the popup's visible edge on the owner's visible edge.
  if (AShadow) R.Right += cxEditPopupShadowSize;
  return cxRectOffset(R, ALeft, ATop);
}

// Takes the wanted size first and raises it to the minimums afterwards, so these win over a fixed
// size. With extents of 6 and a preferred width of 200 the result is 206, or 250 if the popup is
// sizeable and MinWidth is 250.
TSize cxEditPopupCalculateSize(const TcxEditPopupSizeInfo& AInfo) {
  const TRect& E = AInfo.Extents;
  TSize S;
  if (AInfo.AutoSize)
    S.cx = E.Left + E.Right + AInfo.PreferredClientSize.cx;
  else
    S.cx = AInfo.PopupWidth != 0 ? AInfo.PopupWidth : AInfo.OwnerWidth;
  if (AInfo.Sizeable && AInfo.MinWidth > 0) S.cx = std::max(S.cx, AInfo.MinWidth);
  S.cx = std::max(S.cx, AInfo.MinSize.cx);

  // A popup with neither auto size nor a height opens at its minimum height, and MinHeight counts
  // there even if it is not sizeable.
  if (AInfo.AutoSize)
    S.cy = E.Top + E.Bottom + AInfo.PreferredClientSize.cy;
  else if (AInfo.PopupHeight > 0)
    S.cy = AInfo.PopupHeight;
  else
    S.cy = std::max(AInfo.MinSize.cy, AInfo.MinHeight);
  if (AInfo.Sizeable && AInfo.MinHeight > 0) S.cy = std::max(S.cy, AInfo.MinHeight);
  S.cy = std::max(S.cy, AInfo.MinSize.cy);
  return S;
}

// Differs from the general rule in that a size dragged by the user wins over auto size, and an
// automatic width is not below the owner's: content of 86 under an owner of 120 gives 120.
TSize cxComboBoxPopupCalculateSize(const TcxEditPopupSizeInfo& AInfo) {
  const TRect& E = AInfo.Extents;
  const bool Resized = AInfo.Sizeable && AInfo.SizeChanged;
  TSize S;
  if (Resized || (!AInfo.AutoSize && AInfo.PopupWidth > 0))
    S.cx = AInfo.PopupWidth;
  else if (AInfo.AutoSize)
    S.cx = std::max(E.Left + E.Right + AInfo.PreferredClientSize.cx, AInfo.OwnerWidth);
  else
    S.cx = AInfo.OwnerWidth;
  // A sizeable popup keeps its set height even under auto size. Without a height the content
  // decides, not the minimum.
  if (Resized || ((AInfo.Sizeable || !AInfo.AutoSize) && AInfo.PopupHeight > 0))
    S.cy = AInfo.PopupHeight;
  else
    S.cy = E.Top + E.Bottom + AInfo.PreferredClientSize.cy;
  if (AInfo.Sizeable) {
    S.cx = std::max(S.cx, AInfo.MinWidth);
    S.cy = std::max(S.cy, AInfo.MinHeight);
  }
  S.cx = std::max(S.cx, AInfo.MinSize.cx);
  S.cy = std::max(S.cy, AInfo.MinSize.cy);
  return S;
}

// Reads from a position already chosen on which side of the owner the popup lies. The tests
// compare edges for equality, so APosition must have been computed from this same ASize, owner and
// work area.
TdxCorner cxEditPopupPlace(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert, const TRect& AOwner,
                           const TRect& AWorkArea, const TSize& ASize, bool AShadow, TPoint& APosition) {
  const TRect& S = AOwner;
  const TRect& W = AWorkArea;
  const Integer X = APosition.X, Y = APosition.Y;
  // Left means right-aligned with room to spare, ending where the owner begins, or pushed against
  // the right of the work area. An owner from 100 to 200 with a right-aligned popup 150 wide at 50
  // ends at 200 and so lies left.
  const bool LiesLeft = (AAlignHorz == pahRight && X + ASize.cx == S.Right && X > W.Left) ||
                        X + ASize.cx == S.Left || (X + ASize.cx == W.Right && X < S.Right);
  const bool LiesAbove = (AAlignVert == pavBottom && Y + ASize.cy == S.Bottom && Y > W.Top) ||
                         Y + ASize.cy == S.Top || (Y + ASize.cy == W.Bottom && Y < S.Bottom);
  // Moves the popup down so that its shadow strip overlaps the owner and its visible bottom
  // touches it. This comes after the tests, which need the unshifted position.
  if (AShadow && LiesAbove) APosition.Y += cxEditPopupShadowSize;
  return cxEditPopupSizeGripCorner(LiesLeft, LiesAbove);
}

// The part of the shadow that would fall on the owner, in window coordinates. It exists just for a
// popup above, which cxEditPopupPlace has shifted over the owner.
TRect cxEditPopupShadowExcludeRect(TdxCorner ACorner, const TRect& AWindowBounds, const TRect& AOwnerScreenBounds) {
  if (!cxIsTopCorner(ACorner)) return cxNullRect;
  const Integer H = cxRectHeight(AWindowBounds);
  // The owner's right edge includes the shadow added by cxEditPopupOwnerBounds, so it is taken off
  // again here.
  return TRect{AOwnerScreenBounds.Left - AWindowBounds.Left, H - cxEditPopupShadowSize,
               AOwnerScreenBounds.Right - cxEditPopupShadowSize - AWindowBounds.Left, H};
}

TRect cxEditPopupSysPanelBorders(TdxCorner ACorner, bool AHasLine) {
  if (!AHasLine) return cxNullRect;
  // The line goes on the side facing the client area: the bottom of a panel at the top, the top of
  // one at the bottom.
  return cxIsTopCorner(ACorner) ? TRect{0, 0, 0, 1} : TRect{0, 1, 0, 0};
}

// Stretches the grip's active area to the panel's outer edges, so that no dead strip is left
// between the grip and the corner.
TRect cxEditPopupSizeGripSizingRect(const TRect& AGripRect, const TRect& APanelBounds, TdxCorner ACorner,
                                    bool ASizeable) {
  TRect R = AGripRect;
  if (!ASizeable) return R;
  if (cxIsLeftCorner(ACorner))
    R.Left = APanelBounds.Left;
  else
    R.Right = APanelBounds.Right;
  if (cxIsTopCorner(ACorner))
    R.Top = APanelBounds.Top;
  else
    R.Bottom = APanelBounds.Bottom;
  return R;
}

// The order matters: the close button works on a popup that can't be sized, and wins where it
// overlaps the grip.
Integer cxEditPopupHitTest(const TcxEditPopupHitTestInfo& AInfo, const TPoint& P) {
  if (cxRectPtIn(AInfo.CloseButtonRect, P)) return htCloseButton;
  if (!AInfo.Sizeable) return htNone;
  if (cxRectPtIn(AInfo.SizeGripSizingRect, P)) return cxEditPopupCornerHitTest(AInfo.Corner);
  const TRect& B = AInfo.Bounds;
  const TRect& C = AInfo.ClientRect;
  // With a panel the grip alone resizes; the borders take over when there is none.
  if (AInfo.SysPanel || !cxRectPtIn(B, P) || cxRectPtIn(C, P)) return htNone;
  const bool Top = cxIsTopCorner(AInfo.Corner), Left = cxIsLeftCorner(AInfo.Corner);
  const Integer N = cxEditPopupCornerHitSize;
  const TRect Corner{Left ? B.Left : B.Right - N, Top ? B.Top : B.Bottom - N, Left ? B.Left + N : B.Right,
                     Top ? B.Top + N : B.Bottom};
  if (cxRectPtIn(Corner, P)) return cxEditPopupCornerHitTest(AInfo.Corner);
  // Only the two borders that meet at the grip corner can be dragged: for coBottomRight, the
  // bottom and the right one.
  if ((P.Y < C.Top && Top) || (P.Y >= C.Bottom && !Top)) return htSizeNCNS;
  if ((P.X < C.Left && Left) || (P.X >= C.Right && !Left)) return htSizeNCWE;
  return htNone;
}

// ACapture must be the pointer position at which the popup had the size ACurrent. No limits apply
// here; cxEditPopupCanResize holds them.
TSize cxEditPopupDragSize(Integer AHitTest, TdxCorner ACorner, const TSize& ACurrent, const TPoint& ACapture,
                          const TPoint& P) {
  TSize S = ACurrent;
  const bool Grip = AHitTest == htSizeGripNWSE || AHitTest == htSizeGripNESW;
  // On a left corner a move to the left widens: 200 wide with the pointer going from 100 to 90
  // gives 210, and on a right corner 190.
  if (Grip || AHitTest == htSizeNCWE) S.cx -= (P.X - ACapture.X) * (cxIsLeftCorner(ACorner) ? 1 : -1);
  if (Grip || AHitTest == htSizeNCNS) S.cy -= (P.Y - ACapture.Y) * (cxIsTopCorner(ACorner) ? 1 : -1);
  return S;
}

// The corner opposite the grip stays where it is, and the edges at the grip move.
TRect cxEditPopupResizedBounds(const TRect& ACurrent, const TSize& ASize, TdxCorner ACorner,
                               const TRect& AOwnerScreenBounds) {
  TRect R = ACurrent;
  if (cxIsLeftCorner(ACorner))
    R.Left = R.Right - ASize.cx;
  else
    R.Right = R.Left + ASize.cx;
  if (cxIsTopCorner(ACorner))
    R.Top = R.Bottom - ASize.cy;
  else
    R.Bottom = R.Top + ASize.cy;
  // Keeps at least one pixel of the popup over the owner's horizontal span. Just one edge is
  // moved, so the width can exceed ASize: a right edge at 300 and a width of 50 give 250, but an
  // owner ending at 200 makes it 199.
  R.Left = std::min(R.Left, AOwnerScreenBounds.Right - 1);
  R.Right = std::max(R.Right, AOwnerScreenBounds.Left + 1);
  return R;
}

// Along the drop direction the roomier side of the owner counts, whichever the popup is on. A work
// area of 0 to 1000 and an owner from 400 to 420 leave 580, less the extents.
TSize cxEditPopupMaxVisualAreaSize(TcxPopupDirection ADirection, const TRect& AOwnerScreenBounds,
                                   const TRect& AWorkArea, bool AShadow, const TRect& AExtents) {
  const TRect& O = AOwnerScreenBounds;
  const TRect& W = AWorkArea;
  const Integer D = AShadow ? cxEditPopupShadowSize : 0;
  TSize S;
  if (ADirection == pdVertical) {
    S.cx = cxRectWidth(W);
    S.cy = std::max(W.Bottom - O.Bottom, O.Top + D - W.Top);
  } else {
    S.cx = std::max(W.Right - O.Right, O.Left + D - W.Left) + 1;
    S.cy = cxRectHeight(W);
  }
  S.cx -= AExtents.Left + AExtents.Right;
  S.cy -= AExtents.Top + AExtents.Bottom;
  return S;
}

// NewWidth and NewHeight carry the asked size in and the allowed size out. When the popup is
// locked or not sizeable they come back as they were.
void cxEditPopupCanResize(const TcxEditPopupResizeInfo& AInfo, const TcxVisualAreaResizer& AResizer,
                          Integer& NewWidth, Integer& NewHeight) {
  if (!AInfo.Sizeable || AInfo.Locked) return;
  if (NewWidth == AInfo.Current.cx && NewHeight == AInfo.Current.cy) return;
  NewWidth = std::max({NewWidth, AInfo.MinSize.cx, AInfo.MinWidth});
  NewHeight = std::max({NewHeight, AInfo.MinSize.cy, AInfo.MinHeight});
  // Asked again after the minimums, since they may have brought the size back to the current one;
  // the resizer is then not troubled.
  if ((NewWidth == AInfo.Current.cx && NewHeight == AInfo.Current.cy) || !AResizer) return;
  const TRect& E = AInfo.Extents;
  const Integer EW = E.Left + E.Right, EH = E.Top + E.Bottom;
  TSize Visual{NewWidth - EW, NewHeight - EH};
  // The resizer works on client sizes, and takes the maximum height before the maximum width.
  if (AResizer(Visual, AInfo.MaxVisualAreaSize.cy, AInfo.MaxVisualAreaSize.cx)) {
    // Only MinSize is applied again, so a snapped size may end below MinWidth or MinHeight.
    NewWidth = std::max(Visual.cx + EW, AInfo.MinSize.cx);
    NewHeight = std::max(Visual.cy + EH, AInfo.MinSize.cy);
  } else {
    NewWidth = AInfo.Current.cx;
    NewHeight = AInfo.Current.cy;
  }
}

// The result is a client width: with no popup width, an owner of 120 and extents of 3 on each side
// give 114.
Integer cxComboBoxAvailableWidth(bool ASizeableOrAutoSize, Integer APopupWidth, Integer AOwnerWidth,
                                 const TRect& AExtents, Integer AMaxWidth) {
  if (ASizeableOrAutoSize) return AMaxWidth;
  const Integer W = APopupWidth < 1 ? AOwnerWidth : APopupWidth;
  return std::min(W - AExtents.Left - AExtents.Right, AMaxWidth);
}

// 20 items of 16 with 8 rows, a widest item of 100 and bars of 17 give a height of 128 and a width
// of 104 + 17 = 121. If just 114 are available, the horizontal bar raises the height to 145.
TSize cxComboBoxPreferredClientSize(const TcxComboBoxListMetrics& AList, Integer ARows, Integer AMaxHeight,
                                    Integer AAvailableWidth, Integer* AScrollWidth) {
  TSize S;
  const Integer N = std::min(ARows, AList.ItemCount);
  for (Integer I = 0; I < N; ++I) S.cy += AList.ItemHeight(I);
  S.cx = AList.MaxItemWidth + 4;
  // Stored before the vertical bar is added, because it is the width of the content to scroll.
  if (AScrollWidth) *AScrollWidth = S.cx;
  // AMaxHeight only decides whether a vertical bar is needed; it doesn't cut the height, which is
  // left to the caller.
  if (ARows < AList.ItemCount || (AMaxHeight > 0 && AMaxHeight < S.cy)) S.cx += AList.ScrollBarSize.cx;
  if (AAvailableWidth > 0 && AAvailableWidth < S.cx) S.cy += AList.ScrollBarSize.cy;
  return S;
}

// Snaps the height to whole rows, plus the horizontal bar if one is needed. NewSize is a client
// size, changed in place.
bool cxComboBoxCanResizeVisualArea(TSize& NewSize, const TSize& AListSize, Integer AScrollWidth,
                                   const TcxComboBoxListMetrics& AList, Integer AMaxHeight, Integer AMaxWidth) {
  if (NewSize == AListSize) return true;
  // Nothing to snap to: the list keeps its size.
  if (AList.ItemCount <= 0) {
    NewSize = AListSize;
    return true;
  }
  // Zero means no limit.
  if (AMaxHeight == 0) AMaxHeight = 32000;
  if (AMaxWidth == 0) AMaxWidth = 32000;
  const Integer SBW = AList.ScrollBarSize.cx, SBH = AList.ScrollBarSize.cy;
  // W is the width left beside the vertical bar, so showing that bar can bring in the horizontal
  // one too.
  const auto NeedsHorzBar = [&](Integer W) { return AScrollWidth > W || W > AMaxWidth; };
  Integer H = 0, T = 0;
  bool VertBar = false, HorzBar = false;
  for (Integer I = 0; I < AList.ItemCount; ++I) {
    const Integer ItemH = AList.ItemHeight(I);
    H += ItemH;
    T = H;
    VertBar = I != AList.ItemCount - 1;
    HorzBar = NeedsHorzBar(NewSize.cx - (VertBar ? SBW : 0));
    if (HorzBar) T += SBH;
    if (NewSize.cy == T && T <= AMaxHeight) break;
    // Still room for more, so the next row is tried. If the rows run out this way, the height ends
    // at that of the full list: 5 rows of 16 asked for 200 give 80.
    if (NewSize.cy > T && T <= AMaxHeight) continue;
    // A row that doesn't fit is dropped while growing and kept while shrinking, so a row comes or
    // goes only once the pointer has crossed it fully. With rows of 16, going from 48 to 60 stays
    // at 48, and from 64 to 60 stays at 64.
    if (T > AMaxHeight || NewSize.cy >= AListSize.cy) {
      H -= ItemH;
      T = H;
      VertBar = true;
      // Dropping a row brings in the vertical bar, which narrows the list, so the horizontal bar
      // must be decided anew.
      HorzBar = NeedsHorzBar(NewSize.cx - SBW);
      if (HorzBar) T += SBH;
    }
    break;
  }
  NewSize.cy = T;
  const Integer M = (VertBar ? SBW : 0) + (HorzBar ? SBW : 0);
  // Keeps the width at one bar width for each bar shown, 34 for two bars of 17.
  NewSize.cx = std::max(NewSize.cx, M);
  return true;
}
