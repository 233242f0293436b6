/*
 * Runs the wizard control's life cycle, its page list and the switch from one page to another. A
 * move goes through SetActivePage, which checks the target, asks OnPageChanging, switches with or
 * without animation, then fixes page visibility and reports OnPageChanged. Changes to the options,
 * the pages, the font or the bounds end in Changed, which rebuilds or recalculates the view info,
 * realigns the pages and repaints; during loading it only collects them for Loaded. Input messages
 * go to the controller and painting to the view info, or to the animation controller while it is
 * active. The helper objects exist only between Create and Destroy, so many methods test for null
 * first.
 */
#include "dxCustomWizardControl.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
void ShellExecuteDefault(HWND AWnd, const String& AVerb, const String& AFile) {
  // String holds UTF-16 units and wchar_t has the same width on Windows, so the pointers can be
  // cast without converting the text.
  ShellExecuteW(AWnd, reinterpret_cast<const wchar_t*>(AVerb.c_str()), reinterpret_cast<const wchar_t*>(AFile.c_str()),
                L"", L"", SW_SHOW);
}
}  // namespace

TdxWizardControlShellExecuteProc dxWizardControlShellExecute = &ShellExecuteDefault;

TdxWizardControlPageHook FOnRegisterWizardControlPage = nullptr;
TdxWizardControlPageHook FOnUnregisterWizardControlPage = nullptr;

void RegisterWizardControlPage(TdxWizardControlCustomPage* APage) {
  if (FOnRegisterWizardControlPage) FOnRegisterWizardControlPage(APage);
}

void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage) {
  if (FOnUnregisterWizardControlPage) FOnUnregisterWizardControlPage(APage);
}

// TdxWizardControlCustomPersistent

void TdxWizardControlCustomPersistent::Assign(TPersistent* Source) {
  // The lock joins the changes of the whole copy into one notification, sent by the EndUpdate that
  // brings the count back to zero.
  BeginUpdate();
  try {
    inherited::Assign(Source);
  } catch (...) {
    // The lock must be released on the error path too. A count left above zero would keep every
    // later change collected and unreported.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Only the outermost call reports: after two BeginUpdate calls the first EndUpdate leaves the
// count at 1 and stays silent. The collected set is passed on even when it is empty.
void TdxWizardControlCustomPersistent::EndUpdate() {
  if (--FLockCount == 0) Changed(FChanges);
}

void TdxWizardControlCustomPersistent::Changed(TdxWizardControlChanges AChanges) {
  FChanges += AChanges;
  if (FLockCount != 0) return;
  TdxWizardControlChanges AAll = FChanges;
  // Cleared before the handler runs, so a change made from inside the handler starts a new set and
  // does not report the old flags again.
  FChanges = {};
  DoChanged(AAll);
}

void TdxWizardControlCustomPersistent::DoChanged(TdxWizardControlChanges AChanges) {
  if (FOnChange) FOnChange(this, AChanges);
}

// TdxCustomWizardControl

NV_MESSAGE_MAP(TdxCustomWizardControl) {
  M.On<&TdxCustomWizardControl::CMChildKey>(CM_CHILDKEY);
  M.On<&TdxCustomWizardControl::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TdxCustomWizardControl::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TdxCustomWizardControl::CMTabStopChanged>(CM_TABSTOPCHANGED);
  M.On<&TdxCustomWizardControl::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&TdxCustomWizardControl::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TdxCustomWizardControl::WMNCHitTest>(WM_NCHITTEST);
  M.On<&TdxCustomWizardControl::WMSetFocus>(WM_SETFOCUS);
}

// The order matters. The page list comes first because page methods use it, and the view info
// comes last of the helpers: Changed returns while it is null, so notifications raised during the
// setup do nothing. Once it is set, the controller that Changed relies on exists as well.
void TdxCustomWizardControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  FPages = std::make_unique<std::vector<TdxWizardControlCustomPage*>>();
  // One handler serves all six option objects, so a change in any of them takes the same route.
  auto AHandler = dxWizardControlForwardChanges(this);
  FButtons = CreateOptionsButtons();
  FButtons->SetOnChange(AHandler);
  FHeader = CreateOptionsHeader();
  FHeader->SetOnChange(AHandler);
  FInfoPanel = CreateOptionsInfoPanel();
  FInfoPanel->SetOnChange(AHandler);
  FOptionsAnimate = CreateOptionsAnimate();
  FOptionsAnimate->SetOnChange(AHandler);
  FOptionsViewStyleAero = CreateOptionsViewStyleAero();
  FOptionsViewStyleAero->SetOnChange(AHandler);
  FWatermark = CreateOptionsWatermark();
  FWatermark->SetOnChange(AHandler);
  FAnimationController = CreateAnimationController();
  FController = CreateController();
  FViewInfo = CreateViewInfo();
  SetBorderStyle(cxcbsNone);
  SetAlign(alClient);
  SetTabStop(true);
}

// FreeAndNil leaves null pointers, which the guards in Changed, DoPaint and the input handlers
// test if a message still arrives. The view info goes before the controller, the reverse of
// Create, so Changed cannot reach a freed controller.
void TdxCustomWizardControl::Destroy() {
  FreeAndNil(FAnimationController);
  FreeAndNil(FViewInfo);
  FreeAndNil(FController);
  FreeAndNil(FWatermark);
  FreeAndNil(FOptionsViewStyleAero);
  FreeAndNil(FOptionsAnimate);
  FreeAndNil(FInfoPanel);
  FreeAndNil(FButtons);
  FreeAndNil(FHeader);
  // Dropped before the inherited teardown: a page that detaches itself from here on finds no list,
  // and PageRemoving returns at once.
  FPages.reset();
  inherited::Destroy();
}

TdxWizardControlCustomPage* TdxCustomWizardControl::AddPage(TdxWizardControlCustomPageClass APageClass) {
  // The page belongs to the wizard's owner, usually the form, and not to the wizard.
  // SetWizardControl is what joins it to this control.
  TdxWizardControlCustomPage* APage = APageClass.Create(Owner());
  APage->SetWizardControl(this);
  return APage;
}

void TdxCustomWizardControl::DeletePage(TdxWizardControlCustomPage* APage) { APage->Free(); }

// Gives -1 for null, for a page of another wizard and when the list does not exist. GetNextPage
// builds on that value.
Integer TdxCustomWizardControl::IndexOfPage(TdxWizardControlCustomPage* APage) const {
  if (!FPages) return -1;
  auto It = std::find(FPages->begin(), FPages->end(), APage);
  return It == FPages->end() ? -1 : Integer(It - FPages->begin());
}

Integer TdxCustomWizardControl::ActivePageIndex() const { return IndexOfPage(FActivePage); }

void TdxCustomWizardControl::SetActivePageIndex(Integer Value) {
  // With three pages the range is -1 to 2, so 7 selects the last page and -5 becomes -1, which
  // means no active page. With no pages both ends are -1.
  Value = std::clamp<Integer>(Value, -1, PageCount() - 1);
  SetActivePage(Value < 0 ? nullptr : Pages(Value));
}

// Null is accepted so that the active page can be cleared. At design time pages with PageVisible
// off can be activated too, as they must stay editable.
bool TdxCustomWizardControl::CanActivatePage(TdxWizardControlCustomPage* APage) {
  if (!APage) return true;
  return APage->WizardControl() == this && (IsDesigning() || APage->PageVisible());
}

bool TdxCustomWizardControl::CanUseTransitionEffect(TdxWizardControlCustomPage* ANewPage,
                                                    TdxWizardControlCustomPage* APrevPage) {
  // HandleAllocated is tested before Handle, since asking for Handle would create the window.
  // IsWindowVisible adds to Visible the case of a hidden parent.
  return FAnimationController->GetActualTransitionEffect() != wcteNone && !IsDesigning() && ANewPage && APrevPage &&
         ANewPage != APrevPage && HandleAllocated() && Visible() && IsWindowVisible(Handle());
}

TdxWizardControlCustomPage* TdxCustomWizardControl::GetNextPage(TdxWizardControlCustomPage* ACurrentPage,
                                                                bool AGoForward) {
  if (IsDestroying() || !FPages) return nullptr;
  const Integer AStep = AGoForward ? 1 : -1;
  // The search starts beside the current page and skips pages that cannot be activated: with page
  // 1 hidden, going forward from 0 gives 2. A null or unknown page counts as -1, so forward starts
  // at 0 and backward at -2, which finds nothing.
  for (Integer I = IndexOfPage(ACurrentPage) + AStep; I >= 0 && I < PageCount(); I += AStep)
    if (CanActivatePage(Pages(I))) return Pages(I);
  return nullptr;
}

bool TdxCustomWizardControl::CanGoToNextPage() { return GetNextPage(FActivePage, true) != nullptr; }
bool TdxCustomWizardControl::CanGoToPrevPage() { return GetNextPage(FActivePage, false) != nullptr; }

void TdxCustomWizardControl::GoToNextPage() {
  if (TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, true)) SetActivePage(APage);
}

void TdxCustomWizardControl::GoToPrevPage() {
  if (TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, false)) SetActivePage(APage);
}

void TdxCustomWizardControl::SetActivePage(TdxWizardControlCustomPage* Value) {
  // OnPageChanging is asked last, so its handler sees only moves that are otherwise possible.
  // During loading the call is ignored, and Loaded picks the page later through
  // ValidateActivePage.
  if (IsLoading() || Value == FActivePage || !CanActivatePage(Value) || !DoPageChanging(Value)) return;
  if (CanUseTransitionEffect(Value, FActivePage))
    FAnimationController->AnimateTransition(Value, FActivePage);
  else
    InternalSetActivePage(Value);
  UpdatePagesVisibility();
  DoPageChanged();
}

// Makes the switch with no checks and no events. Page visibility is left to the caller, as
// SetActivePage does after it.
void TdxCustomWizardControl::InternalSetActivePage(TdxWizardControlCustomPage* Value) {
  FActivePage = Value;
  Changed({wccLayout});
}

void TdxCustomWizardControl::UpdatePagesVisibility() {
  if (!FPages) return;
  // With no active page every page is hidden.
  for (TdxWizardControlCustomPage* APage : *FPages) APage->SetVisible(APage == FActivePage);
  if (FActivePage) FActivePage->BringToFront();
}

void TdxCustomWizardControl::UpdatePagesColor() {
  // While the form is read, Loaded colours the pages once.
  if (!FPages || !FViewInfo || IsDestroying() || IsLoading()) return;
  const TColor AColor = FViewInfo->Painter()->GetBackgroundColor();
  for (TdxWizardControlCustomPage* APage : *FPages) APage->SetColor(AColor);
}

// Keeps the active page if it may still be shown, else tries the pages after it, then those before
// it, then none. With no active page the forward search starts at 0 and finds the first usable
// page. The move goes through SetActivePage, so OnPageChanging can refuse it.
void TdxCustomWizardControl::ValidateActivePage() {
  if (FActivePage && CanActivatePage(FActivePage)) return;
  TdxWizardControlCustomPage* APage = GetNextPage(FActivePage, true);
  if (!APage) APage = GetNextPage(FActivePage, false);
  SetActivePage(APage);
}

bool TdxCustomWizardControl::DoButtonClick(TdxWizardControlButtonKind AKind) {
  bool AHandled = false;
  if (FOnButtonClick) FOnButtonClick(this, AKind, AHandled);
  return AHandled;
}

bool TdxCustomWizardControl::DoInfoPanelClick() {
  bool AHandled = false;
  if (FOnInfoPanelClick) FOnInfoPanelClick(this, AHandled);
  return AHandled;
}

bool TdxCustomWizardControl::DoPageChanging(TdxWizardControlCustomPage* ANewPage) {
  // Without a handler the move is allowed; a handler has to clear the flag to stop it.
  bool AAllow = true;
  if (FOnPageChanging) FOnPageChanging(this, ANewPage, AAllow);
  return AAllow;
}

void TdxCustomWizardControl::DoPageChanged() {
  if (FOnPageChanged) FOnPageChanged(this);
}

void TdxCustomWizardControl::PageAdded(TdxWizardControlCustomPage* APage) {
  FPages->push_back(APage);
  if (FViewInfo && !IsLoading()) APage->SetColor(FViewInfo->Painter()->GetBackgroundColor());
  // The first page added becomes active by itself. Later pages leave the active page alone and are
  // hidden by the visibility update below.
  if (!FActivePage) SetActivePage(APage);
  UpdatePagesVisibility();
  // Back/Next enabling follows the new page at once.
  Changed({wccLayout});
}

void TdxCustomWizardControl::PageRemoving(TdxWizardControlCustomPage* APage) {
  if (!FPages) return;
  if (APage == FActivePage) {
    if (IsDestroying()) {
      // The form is half freed: no page events now.
      FActivePage = nullptr;
    } else {
      // The neighbour is looked up while the page is still in the list, because GetNextPage starts
      // from its index. The next page is preferred: removing page 1 of 0 to 2 activates 2,
      // removing page 2 activates 1.
      TdxWizardControlCustomPage* ANext = GetNextPage(APage, true);
      if (!ANext) ANext = GetNextPage(APage, false);
      SetActivePage(ANext);
      // A refused move must not leave a freed page active.
      if (FActivePage == APage) FActivePage = nullptr;
    }
  }
  FPages->erase(std::remove(FPages->begin(), FPages->end(), APage), FPages->end());
  Changed({wccStruct});
}

void TdxCustomWizardControl::MovePage(TdxWizardControlCustomPage* APage, Integer AIndex) {
  Integer ACurrent = IndexOfPage(APage);
  if (ACurrent < 0 || ACurrent == AIndex) return;
  FPages->erase(FPages->begin() + ACurrent);
  // AIndex counts in the list without the page, so it is the page's final position and must lie
  // from 0 to PageCount() - 1. Moving A to 2 in A, B, C first leaves B, C and then gives B, C, A.
  FPages->insert(FPages->begin() + AIndex, APage);
  Changed({wccLayout});
}

void TdxCustomWizardControl::ValidateInsert(TComponent* AComponent) {
  inherited::ValidateInsert(AComponent);
  auto* AControl = dynamic_cast<TControl*>(AComponent);
  // The control's own internal child controls pass; beyond these only wizard pages and the design
  // selector helper are accepted, and anything else raises the exception.
  if (AControl && IsInternalControl(AControl)) return;
  if (!dynamic_cast<TdxWizardControlCustomPage*>(AComponent) &&
      !dynamic_cast<TdxControlsDesignSelectorHelper*>(AComponent))
    throw EdxWizardControlException(cxGetResourceString(sdxWizardControlErrorWrongChild));
}

void TdxCustomWizardControl::Loaded() {
  inherited::Loaded();
  UpdatePagesColor();
  ValidateActivePage();
  // The collected set is emptied as it is read. Adding wccLayout forces one full calculation even
  // if nothing was collected, and it runs last so that it sees the page chosen above.
  Changed(std::exchange(FLoadingChanges, {}) + TdxWizardControlChanges{wccLayout});
}

void TdxCustomWizardControl::Changed(TdxWizardControlChanges AChanges) {
  if (IsDestroying() || !FViewInfo) return;
  // Each bound, page and the skin read would lay the control out again.
  if (IsLoading()) {
    FLoadingChanges += AChanges;
    return;
  }
  // The cells must be rebuilt before Calculate gives them their places. wccStruct therefore
  // implies a layout, while a set with neither flag only refreshes the controller state and
  // repaints.
  if (AChanges.Contains(wccStruct)) FViewInfo->RecreateCells();
  if (AChanges.Contains(wccLayout) || AChanges.Contains(wccStruct)) {
    FViewInfo->Calculate();
    LayoutChanged();
  }
  FController->RefreshState();
  FController->ValidateFocusedCell();
  Invalidate();
}

void TdxCustomWizardControl::LayoutChanged() {
  if (AutoSize()) AdjustSize();
  if (FFormHelper) FFormHelper->LayoutChanged();
  // Realign leads to AlignControls, which puts the pages into the newly calculated page area.
  Realign();
}

void TdxCustomWizardControl::WMNCHitTest(TWMNCHitTest& Message) {
  if (!FFormHelper || !FFormHelper->ProcessHitTest(Message)) InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::RecreateViewInfo() {
  // The pointer is null until the new view info is stored, so a Changed call in between does
  // nothing.
  FreeAndNil(FViewInfo);
  FViewInfo = CreateViewInfo();
  UpdatePagesColor();
  Changed({wccLayout});
}

void TdxCustomWizardControl::SetViewStyle(TdxWizardControlViewStyle Value) {
  if (Value == FViewStyle) return;
  FViewStyle = Value;
  RecreateViewInfo();
}

TdxWizardControlHitTest* TdxCustomWizardControl::HitTest() { return FController->HitTest(); }

bool TdxCustomWizardControl::IsResizingAnimationActive() {
  return FAnimationController && FAnimationController->Active() && FAnimationController->Stage() == wctacsResizing;
}

TdxWizardControlViewInfo* TdxCustomWizardControl::CreateViewInfo() {
  // Every style other than Aero gets the Wizard 97 view.
  if (FViewStyle == wcvsAero) return New<TdxWizardControlViewStyleAeroViewInfo>(this);
  return New<TdxWizardControlViewStyleWizard97ViewInfo>(this);
}

TdxWizardControlAnimationController* TdxCustomWizardControl::CreateAnimationController() {
  return New<TdxWizardControlAnimationController>(this);
}

TdxWizardControlController* TdxCustomWizardControl::CreateController() {
  return New<TdxWizardControlController>(this);
}

TdxWizardControlHeader* TdxCustomWizardControl::CreateOptionsHeader() { return New<TdxWizardControlHeader>(this); }

TdxWizardControlInfoPanel* TdxCustomWizardControl::CreateOptionsInfoPanel() {
  return New<TdxWizardControlInfoPanel>(this);
}

TdxWizardControlWatermark* TdxCustomWizardControl::CreateOptionsWatermark() {
  return New<TdxWizardControlWatermark>(this);
}

bool TdxCustomWizardControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  // Returning false keeps the present size. This applies without an active page, and during the
  // resizing stage of an animation, when automatic sizing would compete with it.
  if (!FActivePage || IsResizingAnimationActive()) return false;
  CalculateAutoSize(NewWidth, NewHeight);
  return true;
}

void TdxCustomWizardControl::CalculateAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (FActivePage) {
    const TRect R = FViewInfo->PageArea();
    NewWidth = cxRectWidth(R);
    NewHeight = cxRectHeight(R);
    FActivePage->CalculateAutoSize(NewWidth, NewHeight);
    // Adds back what surrounds the page area. With a width of 500, an area from 10 to 490 and a
    // page asking for 600, the result is 600 + 10 + 500 - 490 = 620. The measured minimum below
    // can still raise it.
    NewWidth += R.Left + Width() - R.Right;
    NewHeight += R.Top + Height() - R.Bottom;
  }
  NewHeight = std::max(NewHeight, FViewInfo->MeasureHeight());
  NewWidth = std::max(NewWidth, FViewInfo->MeasureWidth());
}

void TdxCustomWizardControl::AdjustClientRect(TRect& Rect) {
  Rect = FViewInfo ? FViewInfo->PageArea() : ClientRect();
}

void TdxCustomWizardControl::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  if (!FPages || !FViewInfo) return;
  // All pages get the same rectangle, hidden ones included, so a page already has its size when it
  // becomes active.
  for (TdxWizardControlCustomPage* APage : *FPages) APage->SetBoundsRect(FViewInfo->PageArea());
}

void TdxCustomWizardControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  if (!FPages) return;
  // Pages are owned by the wizard's owner, so they are named here as children in list order; that
  // order is also the order in which they are streamed.
  for (TdxWizardControlCustomPage* APage : *FPages) Proc(APage);
}

void TdxCustomWizardControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* APage = dynamic_cast<TdxWizardControlCustomPage*>(Child)) APage->SetPageIndex(Order);
}

void TdxCustomWizardControl::CreateHandle() {
  inherited::CreateHandle();
  Changed({wccLayout});
}

bool TdxCustomWizardControl::IsDoubleBufferedNeeded() { return inherited::IsDoubleBufferedNeeded() || !IsWinSeven; }

void TdxCustomWizardControl::DoPaint() {
  inherited::DoPaint();
  if (!FViewInfo || !FAnimationController) return;
  if (FAnimationController->Active()) {
    FAnimationController->Draw(Canvas());
    cxWithSavedClip(Canvas(), [&] {
      // The animated part is already drawn. Cutting it out of the clip region lets the view info
      // paint the rest without covering it, and nothing is drawn if no visible area remains.
      Canvas()->ExcludeClipRect(FAnimationController->AnimatedRect());
      if (Canvas()->RectVisible(ClientRect())) FViewInfo->Draw(Canvas());
    });
  } else {
    FViewInfo->Draw(Canvas());
  }
}

void TdxCustomWizardControl::LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  inherited::LookAndFeelChanged(Sender, AChangedValues);
  UpdatePagesColor();
  Changed({wccLayout});
  // Without a window there is nothing to repaint, and asking for Handle would create one.
  if (!HandleAllocated()) return;
  // Pages and their controls paint from the same look and feel.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TdxCustomWizardControl::BoundsChanged() {
  inherited::BoundsChanged();
  Changed({wccLayout});
}

bool TdxCustomWizardControl::GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) {
  inherited::GetDesignHitTest(X, Y, Shift);
  FController->HitTest()->Calculate(TPoint{X, Y});
  // True hands the mouse to the control at design time, so the wizard buttons work in the
  // designer. Elsewhere the designer keeps the mouse, and the hot cell is cleared because no later
  // move would reset it.
  if (FController->HitTest()->HitAtButton()) return true;
  FController->SetHotCell(nullptr);
  return false;
}

void TdxCustomWizardControl::KeyDown(Word& Key, TShiftState Shift) {
  // The inherited call goes first so that an OnKeyDown handler can change or zero Key before the
  // controller sees it. The mouse methods below work the other way round: the controller acts
  // before the handlers.
  inherited::KeyDown(Key, Shift);
  if (FController) FController->KeyDown(Key, Shift);
}

void TdxCustomWizardControl::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  if (FController) FController->KeyUp(Key, Shift);
}

void TdxCustomWizardControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseDown(Button, Shift, X, Y);
  inherited::MouseDown(Button, Shift, X, Y);
}

void TdxCustomWizardControl::MouseLeave(TControl* AControl) {
  if (FController) FController->MouseLeave();
  inherited::MouseLeave(AControl);
}

void TdxCustomWizardControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseMove(Shift, X, Y);
  inherited::MouseMove(Shift, X, Y);
}

void TdxCustomWizardControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FController) FController->MouseUp(Button, Shift, X, Y);
  inherited::MouseUp(Button, Shift, X, Y);
}

void TdxCustomWizardControl::CMChildKey(TCMChildKey& Message) {
  // Only keys sent by the wizard itself are offered to the controller. Keys of child controls take
  // the inherited route, so an edit on a page keeps its own.
  if (Message.Sender == this && FController && FController->ProcessChildKey(Message.CharCode, KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::CMDialogChar(TCMDialogChar& Message) {
  if (FController && FController->ProcessDialogChar(Message.CharCode))
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

void TdxCustomWizardControl::CMFontChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Changed({wccLayout});
}

void TdxCustomWizardControl::CMTabStopChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The wizard insists on being a tab stop. Setting it again sends this message once more, and the
  // test ends the round.
  if (!TabStop()) SetTabStop(true);
}

void TdxCustomWizardControl::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // Without this flag dialog keyboard handling would use the arrow keys to move the focus away.
  // The OR keeps the flags of the inherited answer.
  Message.Result |= DLGC_WANTARROWS;
}

void TdxCustomWizardControl::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FController) FController->FocusKill();
}

void TdxCustomWizardControl::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FController) FController->FocusSet();
}

TdxWizardControlButtons* TdxCustomWizardControl::CreateOptionsButtons() {
  return New<TdxWizardControlButtons>(this);
}

TdxWizardControlOptionsAnimate* TdxCustomWizardControl::CreateOptionsAnimate() {
  return New<TdxWizardControlOptionsAnimate>(this);
}

TdxWizardControlOptionsViewStyleAero* TdxCustomWizardControl::CreateOptionsViewStyleAero() {
  return New<TdxWizardControlOptionsViewStyleAero>(this);
}

void TdxCustomWizardControl::ChangeScale(Integer M, Integer D) {
  inherited::ChangeScale(M, D);
  // The inherited call does not reach these option objects, so they are scaled here by the same
  // ratio M / D: 144 and 96 mean one and a half times.
  FOptionsViewStyleAero->ChangeScale(M, D);
  FInfoPanel->ChangeScale(M, D);
  FHeader->ChangeScale(M, D);
}

void TdxCustomWizardControl::TranslationChanged() {
  inherited::TranslationChanged();
  FButtons->UpdateTranslation();
}
