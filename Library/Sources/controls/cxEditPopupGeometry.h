// Window-free geometry of the drop-down editors' popup window: its frame
// extents, minimum and requested size, which corner carries the size grip
// after placement, the hit test, the resize drag and its clamping, and the
// combo box's list sizing with its row snapping. The work area, the item
// heights and the painter's metrics are passed in by the caller.
#pragma once

#include "cxPopupPlacement.h"
#include "dxCore.h"

#include <functional>

// Hit-test codes of the popup window.
inline constexpr Integer htNone = -1;
inline constexpr Integer htCloseButton = 0;
inline constexpr Integer htSizeGripNWSE = 1;
inline constexpr Integer htSizeGripNESW = 2;
inline constexpr Integer htSizeNCNS = 3;
inline constexpr Integer htSizeNCWE = 4;

// The shadow band along the right and bottom edges.
inline constexpr Integer cxEditPopupShadowSize = 3;
// The square at the grip corner that resizes a panel-less popup diagonally.
inline constexpr Integer cxEditPopupCornerHitSize = 10;

bool cxIsTopCorner(TdxCorner ACorner);
bool cxIsLeftCorner(TdxCorner ACorner);
// The grip corner from where the popup lies against its edit.
TdxCorner cxEditPopupSizeGripCorner(bool ALiesLeft, bool ALiesAbove);
// The diagonal sizing code of a corner.
Integer cxEditPopupCornerHitTest(TdxCorner ACorner);

struct TcxEditPopupExtentsInfo {
  Integer BorderWidth = 0;
  bool ClientEdge = false;
  Integer ClientEdgeWidth = 0;
  bool Shadow = false;
  bool SysPanelStyle = false;
  Integer SysPanelDefaultHeight = 0;  // the painter's panel size
  Integer MinSysPanelHeight = 0;
  TdxCorner SizeGripCorner = coBottomRight;
};

// 0 without a system panel.
Integer cxEditPopupSysPanelHeight(const TcxEditPopupExtentsInfo& AInfo);
// The widths of the frame on each side (Left, Top, Right, Bottom), the
// system panel included on the side of the grip.
TRect cxEditPopupExtents(const TcxEditPopupExtentsInfo& AInfo);

// The extents, widened by the close button, the grip's sizing width and 10
// for a sizeable popup with a system panel.
TSize cxEditPopupMinSize(const TRect& AExtents, bool ASizeable, bool ASysPanel, Integer ACloseButtonWidth,
                         Integer AGripSizingWidth);

// The edit's bounds as the popup sees them, in the parent's coordinates:
// 3 pixels wider at the right when the edit draws a shadow.
TRect cxEditPopupOwnerBounds(const TRect& AVisibleBounds, bool AShadow, Integer ALeft, Integer ATop);

struct TcxEditPopupSizeInfo {
  bool AutoSize = false;
  TSize PreferredClientSize;
  Integer PopupWidth = 0, PopupHeight = 0;  // 0 = not set
  Integer MinWidth = 0, MinHeight = 0;
  bool Sizeable = false;
  TRect Extents;
  TSize MinSize;
  Integer OwnerWidth = 0;
  // The combo box's rule only: the user resized this sizeable popup.
  bool SizeChanged = false;
};

TSize cxEditPopupCalculateSize(const TcxEditPopupSizeInfo& AInfo);
TSize cxComboBoxPopupCalculateSize(const TcxEditPopupSizeInfo& AInfo);

// Where a placed popup lies against its edit (AOwner in screen
// coordinates), its grip corner, and the position moved down over the edit
// by the shadow band when it opens above.
TdxCorner cxEditPopupPlace(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert, const TRect& AOwner,
                           const TRect& AWorkArea, const TSize& ASize, bool AShadow, TPoint& APosition);

// The band cut out of the window region of a popup opened above its edit:
// the last 3 rows, under the edit's columns less the shadow; empty for a
// popup below. Window coordinates.
TRect cxEditPopupShadowExcludeRect(TdxCorner ACorner, const TRect& AWindowBounds, const TRect& AOwnerScreenBounds);

// The panel's separating line: on the side towards the client area.
TRect cxEditPopupSysPanelBorders(TdxCorner ACorner, bool AHasLine);
// The grip rectangle stretched to the panel's outer edges when sizeable.
TRect cxEditPopupSizeGripSizingRect(const TRect& AGripRect, const TRect& APanelBounds, TdxCorner ACorner,
                                    bool ASizeable);

struct TcxEditPopupHitTestInfo {
  TRect Bounds, ClientRect, CloseButtonRect, SizeGripSizingRect;
  bool Sizeable = false;
  bool SysPanel = false;
  TdxCorner Corner = coBottomRight;
};
Integer cxEditPopupHitTest(const TcxEditPopupHitTestInfo& AInfo, const TPoint& P);

// The size a drag from ACapture to P asks for.
TSize cxEditPopupDragSize(Integer AHitTest, TdxCorner ACorner, const TSize& ACurrent, const TPoint& ACapture,
                          const TPoint& P);
// The new window bounds: the side away from the grip stays, and the popup
// keeps at least one pixel inside the edit's columns.
TRect cxEditPopupResizedBounds(const TRect& ACurrent, const TSize& ASize, TdxCorner ACorner,
                               const TRect& AOwnerScreenBounds);

// The largest content beside the edit in the work area, less the extents.
TSize cxEditPopupMaxVisualAreaSize(TcxPopupDirection ADirection, const TRect& AOwnerScreenBounds,
                                   const TRect& AWorkArea, bool AShadow, const TRect& AExtents);

// Lets the content adjust a requested size (max 0 = no limit); False refuses.
using TcxVisualAreaResizer = std::function<bool(TSize& ASize, Integer AMaxHeight, Integer AMaxWidth)>;

struct TcxEditPopupResizeInfo {
  bool Sizeable = false;
  bool Locked = false;
  TSize Current;
  TSize MinSize;
  Integer MinWidth = 0, MinHeight = 0;
  TRect Extents;
  TSize MaxVisualAreaSize;
};
// Adjusts a new window size: the minimums first, then the content's say.
void cxEditPopupCanResize(const TcxEditPopupResizeInfo& AInfo, const TcxVisualAreaResizer& AResizer,
                          Integer& NewWidth, Integer& NewHeight);

// The combo box's list: row heights by index and its widest item.
struct TcxComboBoxListMetrics {
  Integer ItemCount = 0;
  std::function<Integer(Integer AIndex)> ItemHeight;
  Integer MaxItemWidth = 0;
  TSize ScrollBarSize;  // cx: the vertical bar's width, cy: the horizontal bar's height
};

// The width the list may take: the maximum for a sizeable or auto-sized
// popup, else the requested popup width (or the edit's) less the frame.
Integer cxComboBoxAvailableWidth(bool ASizeableOrAutoSize, Integer APopupWidth, Integer AOwnerWidth,
                                 const TRect& AExtents, Integer AMaxWidth);
// The list's preferred size for ARows rows; AScrollWidth receives the
// horizontal scroll width (the widest item + 4).
TSize cxComboBoxPreferredClientSize(const TcxComboBoxListMetrics& AList, Integer ARows, Integer AMaxHeight,
                                    Integer AAvailableWidth, Integer* AScrollWidth = nullptr);
// Snaps a requested list size to whole rows: enlarging stops at the last
// row that fits, shrinking at the row that holds the requested edge, never
// past AMaxHeight. An empty list keeps its current size.
bool cxComboBoxCanResizeVisualArea(TSize& NewSize, const TSize& AListSize, Integer AScrollWidth,
                                   const TcxComboBoxListMetrics& AList, Integer AMaxHeight, Integer AMaxWidth);
