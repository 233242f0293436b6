// Skinned forms: the non-client metrics of a skinned window, the painter of
// its frame and background, the controllers that take over the frame of a
// form, an MDI client window or a frame, the form class that carries its own
// controller, the caption buttons and the skinned non-client scroll bars.
// The system still moves, sizes, runs menus and does default processing; the
// skin only replaces what is drawn and what the caption buttons do.
#pragma once

#include "dxSkinWinEngine.h"

#include "dxSkinsCoreWin.h"

// The classes below point at one another, so these names must be known before the first
// definition.
class TdxSkinCustomFormController;
class TdxSkinFormController;
class TdxSkinForm;
class TdxSkinFormIconInfoList;
class TdxSkinFormScrollBarsController;
class TdxSkinFormScrollBarViewInfo;

using TdxSkinFormIcons = TSet<TdxSkinFormIcon>;

// The facts about a window that the metrics are computed from: read once per
// calculation, so that a style change is seen by every step, and settable by
// hand so that the arithmetic can be checked with chosen values.
struct TdxSkinFormWindowFacts {
  Cardinal Style = 0;
  Cardinal ExStyle = 0;
  // With both rectangles in screen coordinates, border widths are plain differences: a window left
  // of 100 and a client left of 108 give a left border of 8.
  TRect WindowRect;  // screen
  TRect ClientRect;  // screen
  bool HasMenu = false;
  Integer MenuBarHeight = 0;
  bool IsMDIChild = false;
  bool IsMDIClient = false;
  // An MDI child without WS_BORDER answered that it keeps a border.
  bool MDIChildKeepsBorder = false;
  // Starts true, so facts filled in by hand describe a themed window unless this is changed.
  bool ThemeActive = true;
  Integer ClientOffset = 0;
  // System metrics.
  Integer CXFrame = 0, CYFrame = 0, NCBorderWidth = 0;
  Integer CYCaption = 0, CYSMCaption = 0, CXEdge = 0, CYEdge = 0, CYSMIcon = 0;
  // These give the bars their thickness: the vertical bar is CXVScroll wide and the horizontal one
  // CYHScroll high, measured outward from the client bounds.
  Integer CXVScroll = 0, CYHScroll = 0;
};

// Reads the facts of AHandle (AForm's BorderWidth as the client offset).
TdxSkinFormWindowFacts dxSkinReadWindowFacts(HWND AHandle, TCustomForm* AForm, bool AThemeActive);

// ---------------------------------------------------------------------------
// One caption button.
class TdxSkinFormIconInfo : public TObject {
  NV_CLASS(TdxSkinFormIconInfo, TObject)
 public:
  void Create(TdxSkinFormIconInfoList* AOwner, TdxSkinFormIcon AIconType);
  // True when the state changed.
  bool CalculateState();
  bool Enabled() const;
  Cardinal Command() const;
  Integer HitTestCode() const;

  TRect FBounds;
  // Held separately from FBounds, so the two may differ, and moving one does not move the other.
  TRect FHitBounds;
  TdxSkinFormIcon FIconType = sfiMenu;
  TdxSkinFormIconInfoList* FOwner = nullptr;
  TdxSkinElementState FState = esNormal;
};

class TdxSkinFormNonClientAreaInfo;

// The caption buttons of one window, together with the hot and the pressed one. Those two are
// plain pointers beside the list, so a button that is removed must not stay in either of them.
class TdxSkinFormIconInfoList : public TcxObjectList {
  NV_CLASS(TdxSkinFormIconInfoList, TcxObjectList)
 public:
  void Create(TdxSkinFormNonClientAreaInfo* AInfo);
  TdxSkinFormIconInfo* Add(TdxSkinFormIcon AIcon);
  // Test the result before using AInfo; the return value tells whether the button was found.
  bool Find(TdxSkinFormIcon AIcon, TdxSkinFormIconInfo*& AInfo) const;
  TdxSkinFormIconInfo* HitTest(const TPoint& P) const;
  void MouseDown(const TPoint& P);
  void MouseUp(const TPoint& P, TdxSkinFormIconInfo*& AIcon);
  bool CalculateStates(const TPoint& P);
  // AIcons is a set, so it can say which buttons are wanted but carries no order and no
  // duplicates.
  void Validate(TdxSkinFormIcons AIcons);
  // Hides the base method to give back the right type. The cast is unchecked, so nothing but
  // TdxSkinFormIconInfo objects may be put into this list.
  TdxSkinFormIconInfo* Items(Integer AIndex) const { return static_cast<TdxSkinFormIconInfo*>(TList::Items(AIndex)); }

  TdxSkinFormIconInfo* FIconHot = nullptr;
  TdxSkinFormIconInfo* FIconPressed = nullptr;
  TdxSkinFormNonClientAreaInfo* FNonClientAreaInfo = nullptr;
};

// ---------------------------------------------------------------------------
// The geometry of a skinned window's non-client area. Rectangles are in
// window coordinates unless said to be in screen coordinates.
class TdxSkinFormNonClientAreaInfo : public TObject {
  NV_CLASS(TdxSkinFormNonClientAreaInfo, TObject)
 public:
  virtual void Create(TdxSkinCustomFormController* AController);
  void Destroy() override;

  // Reads the window's facts and recalculates.
  virtual void Calculate();
  // Recalculates from chosen facts.
  void CalculateFrom(const TdxSkinFormWindowFacts& AFacts);
  virtual HRGN CreateDrawRgn();
  virtual TRect CalculateMargins();
  Integer GetHitTest(const TPoint& P, Integer AHitTest);

  // The calculation is split into virtual steps so that a descendant can replace a single
  // measurement. CalculateFontInfo is the one step in this group that cannot be overridden.
  virtual void CalculateBordersInfo();
  virtual void CalculateBorderWidths();
  virtual void CalculateCaptionIconsInfo();
  virtual TSize CalculateCaptionButtonSize(const TRect& ACaptionRect, TdxSkinElement* AElement);
  virtual Integer CalculateCaptionContentHeight();
  virtual Integer CalculateCaptionHeight();
  virtual Integer CalculateCaptionIconsHeight();
  virtual Integer CalculateCaptionTextHeight();
  virtual void CalculateFrameSizes();
  virtual TSize CalculateMenuIconSize(bool AIsToolWindow);
  virtual void CalculateScrollArea();
  void CalculateFontInfo();
  virtual TdxSkinFormIcons GetIcons();
  virtual HRGN GetMDIClientDrawRgn();
  virtual HICON GetSysMenuIcon();

  // Style-derived properties.
  bool HasBorder() const;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
  // window with WS_BORDER alone gives a nonzero result for the mask but has no caption.
  bool HasCaption() const { return (FStyle & WS_CAPTION) == WS_CAPTION; }
  bool HasClientEdge() const { return FExStyle & WS_EX_CLIENTEDGE; }
  bool HasParent() const;
  bool HasScrollsArea() const;
  bool HasSizeConstraints() const;
  bool IsAlphaBlendUsed() const;
  bool IsChild() const { return FStyle & WS_CHILD; }
  bool IsDialog() const { return FExStyle & WS_EX_DLGMODALFRAME; }
  bool IsIconic() const { return FStyle & WS_MINIMIZE; }
  bool IsSizeBox() const { return FStyle & WS_THICKFRAME; }
  bool IsZoomed() const { return FStyle & WS_MAXIMIZE; }
  bool ToolWindow() const { return FExStyle & WS_EX_TOOLWINDOW; }
  TWindowState WindowState() const;
  bool ThemeActive();
  // Clears just the mark and leaves the old value in FThemeActive, so code that reads that field
  // directly can still see the earlier answer.
  void ResetThemeActive() { FThemeActiveAssigned = false; }
  // FActive serves as the index: the entry for false is the inactive color and the entry for true
  // the active one. Both start as clCaptionText.
  TColor CaptionTextColor() const { return FCaptionTextColor[FActive]; }
  bool HasCaptionTextShadow() const;
  static bool ButtonPressed();
  bool NeedCheckNonClientSize() const;
  bool IsNativeBorderWidth(bool AIncludeZoomed) const;

  // The side is used as an index without a range check, so it must be one of the values up to
  // bBottom.
  TRect BorderBounds(TcxBorder ASide) const { return FBorderBounds[ASide]; }
  TRect ContentRect() const;
  // The scroll bar code compares this point with part bounds directly, so it must stay in the same
  // coordinates as FClientBounds.
  TPoint ClientCursorPos() const;
  TPoint ScreenToClient(const TPoint& P) const;
  TRect ScreenToClient(const TRect& R) const;
  TPoint ClientToScreen(const TPoint& P) const;
  // The scroll bars pass rectangles that lie outside the client area, so the origin meant here is
  // that of this object's own rectangles and not the corner of the Win32 client area.
  TRect ClientToScreen(const TRect& R) const;
  TRect ScreenRect() const;
  Integer SkinBorderWidth(TcxBorder ASide) const;
  TRect CaptionBounds();
  TRect CaptionContentOffset();
  TRect CaptionTextAreaOffset();
  TSize CaptionIconSize(TdxSkinFormIcon AIcon);
  TdxSkinElement* CaptionElement() const;
  TdxSkinElement* FrameElement(TcxBorder ASide) const;
  TdxSkinElement* IconElement(TdxSkinFormIcon AIcon) const;
  TRect SystemBorderWidths() const;
  TSize SystemSizeFrame() const;
  TRect SizeArea(TcxBorder ASide) const;
  TRect SizeCorners(Integer ACorner) const;
  Single SuppressFactor();

  void SetActive(bool Value);
  void SetSizeType(Integer Value);
  void UpdateFormCaption();
  bool UpdateCaptionIconStates();

  void BuildSystemMenu(HMENU ASysMenu);
  void ModifySystemMenu(HMENU ASysMenu);
  void ResetSystemMenu();
  void LoadStandardMenu();
  void DestroyStandardMenu();
  bool GetIsMenuCommandEnabled(Cardinal ACommand) const;

  TdxSkinCustomFormController* Controller() const { return FController; }
  HWND Handle() const;
  TdxSkinLookAndFeelPainterInfo* PainterInfo() const { return FPainterInfo; }
  TcxCustomLookAndFeelPainter* Painter() const { return FPainter; }
  TdxSkinFormIconInfoList* IconInfoList() const { return FIconInfoList; }
  // Hands out a reference, so a kept one shows the facts of the next calculation. Copy the
  // structure to compare before and after.
  const TdxSkinFormWindowFacts& Facts() const { return FFacts; }

  Integer FClientOffset = 0;
  TRect FClientRect;
  TdxSkinCustomFormController* FController = nullptr;
  // The inline style tests above answer from these copies and not from the window, so after a
  // style change they hold the old answer until the copies are refreshed. The scroll bar layout
  // tests FStyle for WS_HSCROLL and WS_VSCROLL as well.
  Cardinal FExStyle = 0, FStyle = 0;
  TdxSkinFormIconInfoList* FIconInfoList = nullptr;
  Integer FSizeType = SIZE_RESTORED;
  bool FSupressed = false;
  HMENU FSystemMenu = nullptr;
  // The second flag lets a stored false be told apart from a value that has not been determined
  // yet.
  bool FThemeActive = false, FThemeActiveAssigned = false;
  TRect FWindowRect;
  bool FActive = true;
  // Sized from bBottom, so that value must remain the last side; a side added after it would index
  // past the end.
  std::array<TRect, bBottom + 1> FBorderBounds{};
  TRect FBorderWidths;
  String FCaption;
  TFont* FCaptionFont = nullptr;
  TRect FCaptionTextBounds;
  TdxBoolArray<TColor> FCaptionTextColor{clCaptionText, clCaptionText};
  TColor FCaptionTextShadowColor = clBtnShadow;
  // The scroll bars are attached to this rectangle, the vertical one at its right edge and the
  // horizontal one at its bottom edge. It must therefore be up to date before
  // TdxSkinFormScrollBarsController::CalculateScrollArea runs.
  TRect FClientBounds;
  TSize FClientEdgeSize;
  bool FHasMenu = false, FIsMDIChild = false, FIsMDIClient = false;
  Integer FMenuBarHeight = 0;
  TRect FMenuSeparatorBounds;
  TcxCustomLookAndFeelPainter* FPainter = nullptr;
  TdxSkinLookAndFeelPainterInfo* FPainterInfo = nullptr;
  TSize FSizeFrame;
  HICON FSysMenuIcon = nullptr;
  TRect FWindowBounds;

 private:
  void CalculateWindowInfo();
  // Private, so outside code can read the facts through Facts() but changes them by handing a new
  // set to CalculateFrom.
  TdxSkinFormWindowFacts FFacts;
};

// ---------------------------------------------------------------------------
// Draws a skinned window's frame, background and scroll bars from the metrics.
class TdxSkinFormPainter : public TObject {
  NV_CLASS(TdxSkinFormPainter, TObject)
 public:
  virtual void Create(TdxSkinFormNonClientAreaInfo* AViewInfo);
  void Destroy() override;

  // ADestDC 0 takes the window's own device context.
  void BeginPaint(HDC ADestDC);
  // Has to follow each BeginPaint, also when drawing throws. Going through the controller's
  // PaintWith takes care of that.
  void EndPaint();
  // These three take no arguments and return nothing because PaintWith accepts a member pointer of
  // that shape. They are virtual, so a call through the pointer still reaches an override.
  virtual void DrawWindowBorder();
  virtual void DrawWindowBackground();
  virtual void DrawWindowScrollArea();
  void FlushCache();
  bool IsBordersThin() const;
  bool IsRectVisible(const TRect& R);
  TColor GetFormContentTextColor() const;

  virtual void DrawBackground(HDC DC, const TRect& R);
  virtual void DrawCaptionText(HDC DC, const TRect& R, const String& AText);
  // Both non-client scroll bars and, between them, the size grip.
  virtual void DrawScrollAreaElements();
  virtual void DrawScrollBar(TdxSkinFormScrollBarViewInfo* AScrollBar);
  virtual void DrawWindowCaption(HDC DC, const TRect& R, TdxSkinElement* AElement);
  virtual void DrawWindowCaptionBackground(HDC DC, const TRect& R, TdxSkinElement* AElement);
  virtual void DrawWindowCaptionText(HDC DC, const TRect& R);
  virtual void DrawWindowIcon(HDC DC, const TRect& R, TdxSkinFormIcon AIcon, TdxSkinElement* AElement,
                              TdxSkinElementState AState);
  virtual void DrawClientOffsetArea();
  virtual void DrawMDIClientEdgeArea();
  virtual void DrawMenuSeparator();

  TdxSkinFormNonClientAreaInfo* ViewInfo() const { return FViewInfo; }
  TdxSkinElementCache* BackgroundCache() const { return FBackgroundCache; }

 private:
  TdxSkinElement* FormContent() const;
  TdxSkinElementState FrameState() const;
  void InternalDrawCaption(const TRect& R, TdxSkinElement* AElement);
  void InternalDrawBorders();
  void InternalDrawThinBorders();
  void InternalDrawBorder(HDC DC, const TRect& R, bool ACompose, TcxBorder ASide);
  void DrawSizeGrip(const TRect& R);

  TdxSkinElementCache* FBackgroundCache = nullptr;
  std::array<TdxSkinElementCache*, bBottom + 1> FBordersCache{};
  HDC FDC = nullptr;
  // One cache for each icon kind, indexed by the kind. sfiClose must stay the last value, or the
  // array becomes too short.
  std::array<TdxSkinElementCache*, sfiClose + 1> FIconsCache{};
  bool FNeedRelease = false;
  TdxSkinFormNonClientAreaInfo* FViewInfo = nullptr;
};

// ---------------------------------------------------------------------------
// Non-client scroll bars.
class TdxSkinFormScrollBarPartViewInfo : public TObject {
  NV_CLASS(TdxSkinFormScrollBarPartViewInfo, TObject)
 public:
  void Create(TdxSkinFormScrollBarViewInfo* AOwner, TcxScrollBarPart AKind);
  void Calculate(Integer APos1, Integer APos2, DWORD AState);

  // In the same coordinates as the bar's bounds, and empty while the part is hidden.
  TRect FBounds;
  TcxScrollBarPart FKind = sbpNone;
  // Must be set before Calculate is called, which takes the bar's bounds, direction and controller
  // through it.
  TdxSkinFormScrollBarViewInfo* FOwner = nullptr;
  // Resetting the parts clears their visibility and bounds but not this field, so it has meaning
  // only while FVisible is true.
  TcxButtonState FState = cxbsNormal;
  bool FVisible = false;
};

// One scroll bar and its parts. Create makes a part object for each kind and Destroy frees them;
// before Create the pointers are null, and the layout and GetPartViewInfo callers use them without
// a check. The controller fills FInfo, FBounds and FVisible, and then calls CalculateParts.
class TdxSkinFormScrollBarViewInfo : public TObject {
  NV_CLASS(TdxSkinFormScrollBarViewInfo, TObject)
 public:
  void Create(TdxSkinFormScrollBarsController* AController, TScrollBarKind AKind);
  void Destroy() override;
  void CalculateParts();
  void CalculatePart(Integer APos1, Integer APos2, TcxScrollBarPart APart);
  // Returns false and sets APart to null for a hidden bar, a point outside it, or a point that no
  // visible part covers.
  bool HitTest(const TPoint& P, TdxSkinFormScrollBarPartViewInfo*& APart) const;
  // Gives back the part object even when the part is hidden, so look at its FVisible before
  // relying on its bounds.
  TdxSkinFormScrollBarPartViewInfo* GetPartViewInfo(TcxScrollBarPart APart) const { return FParts[APart]; }
  bool Horizontal() const { return FKind == sbHorizontal; }

  TRect FBounds;
  TdxSkinFormScrollBarsController* FController = nullptr;
  // Two coordinate systems meet here: rcScrollBar is in screen coordinates, while the thumb and
  // button values are distances along the bar, which CalculateParts adds to the start of FBounds.
  SCROLLBARINFO FInfo{};
  TScrollBarKind FKind = sbHorizontal;
  std::array<TdxSkinFormScrollBarPartViewInfo*, sbpPageDown + 1> FParts{};
  bool FVisible = false;
};

// Owns both bars and tracks a single press for the pair. At rest FPressedPart is null; while a
// part is held FScrolling is true, and during a thumb drag FIsTracking is true as well. MouseUp
// returns all three to rest.
class TdxSkinFormScrollBarsController : public TObject {
  NV_CLASS(TdxSkinFormScrollBarsController, TObject)
 public:
  virtual void Create(TdxSkinCustomFormController* AController);
  void Destroy() override;
  // Performs one scroll step for the pressed part. It runs once when the button goes down and
  // again at each timer tick while the cursor is over the part.
  virtual void Click();
  virtual void CalculateScrollArea();
  void CalculateDrawRegion(HRGN ARegion);
  // The grip exists only where two bars meet, so both must be visible. The answer is as old as the
  // last layout.
  bool SizeGripVisible() const;
  TdxSkinFormScrollBarPartViewInfo* HitTest(const TPoint& P) const;
  // The point for the mouse methods must be in the coordinates of the part bounds. Screen
  // positions have to be converted first.
  void MouseDown(const TPoint& P);
  void MouseMove(const TPoint& P);
  void MouseUp(const TPoint& P);
  // The repeat timer's handler.
  void ScrollTimer(TObject* Sender);
  // Throws EdxException when no thumb drag is running, so ask IsTracking first.
  TScrollBarKind GetTrackingScrollBarKind() const;

  TdxSkinFormScrollBarViewInfo* ScrollBarViewInfo(TScrollBarKind AKind) const { return FScrollBarViewInfo[AKind]; }
  TdxSkinFormScrollBarPartViewInfo* HotPart() const { return FHotPart; }
  TdxSkinFormScrollBarPartViewInfo* PressedPart() const { return FPressedPart; }
  bool IsTracking() const { return FIsTracking; }
  bool Scrolling() const { return FScrolling; }
  TRect SizeGripBounds() const { return FSizeGripBounds; }
  // Null until a line or page part is pressed, and null again after MouseUp, which frees the
  // timer. Do not keep the pointer.
  TcxTimer* ScrollTimerObject() const { return FScrollTimer; }
  TdxSkinCustomFormController* Controller() const { return FController; }
  Single TrackingScale() const { return FTrackingScale; }
  // Scroll units per pixel of free track; 0 when the thumb fills the track.
  static Single CalculateTrackingScale(const SCROLLINFO& AInfo, Integer AFreeTrack);
  // The last position a thumb can take: the end of the range less a page.
  static Integer LastScrollPosition(const SCROLLINFO& AInfo);
  // Holds fractions of a scroll unit; the whole part is what the window is told.
  Single TrackPosition() const { return FTrackPosition; }

 private:
  friend class TdxSkinFormScrollBarViewInfo;
  bool CanScrollPage() const;
  void SendScrollMessage(WPARAM AParam);
  void SetHotPart(TdxSkinFormScrollBarPartViewInfo* Value);
  void SetPressedPart(TdxSkinFormScrollBarPartViewInfo* Value);
  void StartScrollTimer();
  void StopScrollTimer();
  void TrackingBegin(const TPoint& P);
  void Tracking(const TPoint& P);
  void TrackingEnd();

  TdxSkinCustomFormController* FController = nullptr;
  // This pointer and FPressedPart refer to parts that the bars own, so they must not be freed
  // through here, and they are valid only as long as the bars exist.
  TdxSkinFormScrollBarPartViewInfo* FHotPart = nullptr;
  TdxSkinFormScrollBarPartViewInfo* FPressedPart = nullptr;
  bool FIsTracking = false;
  // Indexed by TScrollBarKind. Both bars exist from Create to Destroy, shown or not, so visibility
  // is a matter of their FVisible and not of a null pointer.
  std::array<TdxSkinFormScrollBarViewInfo*, 2> FScrollBarViewInfo{};
  bool FScrolling = false;
  TcxTimer* FScrollTimer = nullptr;
  TRect FSizeGripBounds;
  // A snapshot taken when the drag begins. The limits and the scale come from it, so a range the
  // window changes during the drag has no effect before the next one. Its nPos is the position
  // that is put back when the drag ends.
  SCROLLINFO FTrackingAreaInfo{};
  // Moved along with each mouse move, so every step adds the distance since the last one and not
  // since the start.
  TPoint FTrackingLastPoint;
  Single FTrackingScale = 0;
  Single FTrackPosition = 0;
};

// ---------------------------------------------------------------------------
// Form controllers.
class TdxSkinCustomFormController : public TdxSkinWinController {
  NV_CLASS(TdxSkinCustomFormController, TdxSkinWinController)
 public:
  void Create(HWND AHandle) override;
  // Has a name of its own so that it can be virtual apart from the Create that takes a window
  // handle. Descendants change the setup for a TdxSkinForm by overriding this method, since the
  // Create overload below merely forwards to it.
  virtual void CreateEx(TdxSkinForm* ASkinForm);
  // The controller a TdxSkinForm carries: CreateEx.
  void Create(TdxSkinForm* ASkinForm) { CreateEx(ASkinForm); }
  void Destroy() override;

  bool GetUseSkin() override;
  bool IsHookAvailable() override;
  void DefWndProc(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void UnHookWndProc() override;
  void MouseLeave() override;
  void Refresh() override;
  void RefreshController() override;

  virtual void CalculateViewInfo();
  virtual void CheckWindowRgn();
  virtual void DrawWindowBackground(HDC ADestDC);
  virtual void DrawWindowBorder(HDC ADestDC);
  virtual void DrawWindowScrollArea(HDC ADestDC);
  virtual void FlushWindowRgn(bool ARedraw);
  virtual void InitializeMessageForm();
  virtual bool HandleInternalMessages(TMessage& Message);
  virtual bool HandleWindowMessage(TMessage& Message);
  virtual bool NCMouseDown(const TPoint& P);
  virtual bool NCMouseUp(const TPoint& P);
  virtual void WMActivate(TMessage& Message);
  virtual bool WMContextMenu(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMInitMenu(TMessage& Message);
  virtual void WMNCActivate(TMessage& Message);
  virtual void WMNCButtonDown(TMessage& Message);
  virtual void WMNCCalcSize(TMessage& Message);
  virtual bool WMNCHitTest(TMessage& Message);
  virtual void WMNCPaint(TMessage& Message);
  virtual void WMPaint(TMessage& Message);
  virtual void WMPrint(TMessage& Message);
  virtual void WMSetText(TMessage& Message);
  virtual void WMSize(TMessage& Message);
  virtual void WMSysCommand(TMessage& Message);
  virtual void WMSysMenu(TMessage& Message);
  virtual void WMWindowPosChanged(TMessage& Message);

  TCustomForm* Form() const;
  // Reads through FViewInfo without a check, so it may be called only while the view info exists.
  TdxSkinFormIconInfoList* IconsInfo() const { return FViewInfo->IconInfoList(); }
  // Locks are counted and may nest, so each call needs its own UnlockRedraw, on failing paths too.
  // The scroll bar code unlocks in its catch blocks before it throws on.
  void LockRedraw();
  void UnlockRedraw();
  void PostRedraw();
  // The scroll bars call this when the hot or pressed part changes and after each step of a drag,
  // so it is called often while the mouse moves.
  void InvalidateBorders();
  void DoPopupSystemMenu(TCustomForm* AForm, HMENU ASysMenu);
  void ShowSystemMenu(const TPoint& P, const TRect& AExcludeRect, Integer AAlignment);
  // Shorthand for a menu at a point, with an empty rectangle to keep clear of and alignment 0.
  void ShowSystemMenu(const TPoint& P) { ShowSystemMenu(P, TRect(), 0); }
  bool RefreshOnMouseEvent(bool AAlwaysRefresh);
  void RefreshOnSystemMenuShown();
  void UpdateViewInfoState();

  TdxSkinFormNonClientAreaInfo* ViewInfo() const { return FViewInfo; }
  TdxSkinFormPainter* Painter() const { return FPainter; }
  TdxSkinFormScrollBarsController* ScrollBarsController() const { return FScrollBarsController; }
  TdxSkinForm* SkinForm() const { return FSkinForm; }
  bool HasRegion() const { return FHasRegion; }

 protected:
  // BeginPaint, the painter's operation, EndPaint even when it fails.
  void PaintWith(HDC ADestDC, void (TdxSkinFormPainter::*AOperation)());
  void BeforeWndProc(TMessage& Message);
  void AfterWndProc(TMessage& Message);
  void WMNCMouseMove(TMessage& Message);

  bool FForceRedraw = false;
  bool FHasRegion = false;
  // A count and not a flag, so an inner unlock does not end an outer lock.
  Integer FLockRedrawCount = 0;
  TdxSkinFormPainter* FPainter = nullptr;
  TdxSkinFormScrollBarsController* FScrollBarsController = nullptr;
  TdxSkinForm* FSkinForm = nullptr;
  TdxSkinFormNonClientAreaInfo* FViewInfo = nullptr;
  // Set while ShowSystemMenu runs the system menu's own loop.
  bool FTrackingSystemMenu = false;
};

class TdxSkinFormController : public TdxSkinCustomFormController {
  NV_CLASS(TdxSkinFormController, TdxSkinCustomFormController)
 public:
  bool CanFinalizeEngine() override;
  TdxSkinLookAndFeelPainter* FindLookAndFeelPainter() override;
  // A form's controller names no master, unlike the MDI client controller below, which has its own
  // search.
  TdxSkinWinController* FindMasterController() override { return nullptr; }
  bool GetCanUseSkin() override;
};

class TdxSkinFormMDIClientController : public TdxSkinCustomFormController {
  NV_CLASS(TdxSkinFormMDIClientController, TdxSkinCustomFormController)
 public:
  TdxSkinWinController* FindMasterController() override;
  // Sets no condition at this point; GetUseSkin is overridden too and can still decline.
  bool GetCanUseSkin() override { return true; }
  bool GetUseSkin() override;
};

// Differs from the common controller in two places, the drawing of the background and the reaction
// to a changed window position; the rest is inherited.
class TdxSkinFrameController : public TdxSkinCustomFormController {
  NV_CLASS(TdxSkinFrameController, TdxSkinCustomFormController)
 public:
  void DrawWindowBackground(HDC ADestDC) override;
  void WMWindowPosChanged(TMessage& Message) override;

 private:
  bool IsParentBackground() const;
};

// A form that routes its own messages through its own controller; the engine
// leaves it alone.
class TdxSkinForm : public TForm {
  NV_CLASS(TdxSkinForm, TForm)
 public:
  // Goes straight to TForm's handling and past this class's own WndProc. That lets a message be
  // given its default processing without being routed through the controller a second time.
  void DefaultWndProc(TMessage& Message) { inherited::WndProc(Message); }
  TdxSkinFormController* Controller() const { return FController; }

 protected:
  // The VCL can destroy and recreate a form's window handle while the form object lives on, so
  // work tied to the handle belongs in this method and DestroyWindowHandle, not in the
  // construction of the form.
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  void WndProc(TMessage& Message) override;

 private:
  void InitializeController();
  void FinalizeController();
  // Starts as null and Controller() returns it unchecked, so callers must allow for a form that
  // has no controller at the moment.
  TdxSkinFormController* FController = nullptr;
};

// Questions about a window that can be asked without a controller. The functions are static and
// the class holds no data; all but CanUseSkin start from a window handle.
class TdxSkinFormHelper {
 public:
  static bool CanUseSkin(TCustomForm* AForm);
  static TCustomForm* GetForm(HWND AHandle);
  static TCustomForm* GetActiveMDIChild(HWND AHandle);
  static TCustomForm* GetZoomedMDIChild(HWND AHandle);
  static Integer GetClientOffset(HWND AHandle);
  static bool HasClientEdge(HWND AHandle);
  static bool IsAlphaBlendUsed(HWND AHandle);
};
