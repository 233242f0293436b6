/*
 * Runs the wizard's page change as a blocking animation between off-screen pictures.
 * AnimateTransition picks a mode, then either slides directly from the old page to the new one or
 * goes through a blank picture, resizing the control in between when auto-size applies. The stages
 * share FAnimatedRect, FAnimation and FSuppressContentDrawing, so a stage must set the rectangle
 * before it makes pictures, and must take the old page's picture before the active page changes.
 * While RunAnimation is at work, each step invalidates the control and Draw supplies the current
 * frame.
 */
#include "dxWizardControlAnimation.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>

// An explicit setting wins. wcteDefault is passed on to the view info, and if that is absent or
// also answers wcteDefault the result is wcteNone, so callers never receive wcteDefault.
TdxWizardControlTransitionEffect TdxWizardControlAnimationController::GetActualTransitionEffect() {
  TdxWizardControlTransitionEffect E = WizardControl()->OptionsAnimate()->TransitionEffect();
  if (E == wcteDefault && WizardControl()->ViewInfo()) E = WizardControl()->ViewInfo()->GetDefaultTransitionEffect();
  return E == wcteDefault ? wcteNone : E;
}

bool TdxWizardControlAnimationController::GetActualResizeAnimation() {
  switch (WizardControl()->OptionsAnimate()->ResizeAnimation()) {
    case wcraEnabled: return true;
    // Needs an existing view info, as the view style decides here.
    case wcraDefault: return WizardControl()->ViewInfo()->GetDefaultResizeAnimation() == wcraEnabled;
    default: return false;
  }
}

// A control aligned to alClient takes its size from the parent, so auto-sizing is ruled out
// whatever AutoSize says.
bool TdxWizardControlAnimationController::GetAutoSize() {
  return WizardControl()->AutoSize() && WizardControl()->Align() != alClient;
}

TdxDrawAnimationMode TdxWizardControlAnimationController::CalculateAnimationMode(
    TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage) {
  // Reads the option itself, not the resolved effect: anything but an explicit wcteSlide fades,
  // wcteDefault included. When sliding, going from page 1 to page 3 scrolls left and going from 3
  // back to 1 scrolls right.
  if (WizardControl()->OptionsAnimate()->TransitionEffect() != wcteSlide) return amFade;
  return APrevPage->PageIndex() < ANewPage->PageIndex() ? amScrollLeft : amScrollRight;
}

void TdxWizardControlAnimationController::Draw(TcxCanvas* ACanvas) {
  // FAnimation is set only while RunAnimation is executing; at other times this draws nothing.
  if (FAnimation) FAnimation->Draw(ACanvas, FAnimatedRect);
}

namespace {
// Switches a window's redrawing off for its lifetime.
struct TRedrawLock {
  HWND Wnd;
  explicit TRedrawLock(HWND AWnd) : Wnd(AWnd) { SendMessageW(Wnd, WM_SETREDRAW, FALSE, 0); }
  ~TRedrawLock() {
    SendMessageW(Wnd, WM_SETREDRAW, TRUE, 0);
    // Switching redrawing back on does not repaint by itself, so the window and its children are
    // invalidated here.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
};
}  // namespace

void TdxWizardControlAnimationController::AnimateTransition(TdxWizardControlCustomPage* ANewPage,
                                                            TdxWizardControlCustomPage* APrevPage) {
  // Whatever a stage leaves behind when it fails is put right here; the
  // stages restore their own temporary states (alignment, page bounds,
  // canvas origin, redrawing, pictures).
  struct TReset {
    TdxWizardControlAnimationController* C;
    ~TReset() {
      C->FSuppressContentDrawing = false;
      C->FAnimatedRect = TRect{};
      C->FActive = false;
    }
  } AReset{this};
  FActive = true;
  TdxWizardControlController* AController = WizardControl()->Controller();
  // The cells are released first, so that no hot or pressed state is painted into the pictures.
  AController->SetHotCell(nullptr);
  AController->SetPressedCell(nullptr);
  const TdxDrawAnimationMode AMode = CalculateAnimationMode(ANewPage, APrevPage);
  // A single stage uses one rectangle for both pictures, which does not work if the control may
  // change size between the pages. Slides with auto-size therefore take the multi-stage route, as
  // fades do.
  if (AMode == amFade || GetAutoSize())
    MultiStageAnimation(ANewPage, APrevPage, AMode);
  else
    SingleStageAnimation(ANewPage, APrevPage, AMode);
}

// The caller owns the bitmap. It is as large as FAnimatedRect, which must be set beforehand.
TcxBitmap* TdxWizardControlAnimationController::NewPicture() {
  return New<TcxBitmap>(cxRectWidth(FAnimatedRect), cxRectHeight(FAnimatedRect));
}

TcxBitmap* TdxWizardControlAnimationController::CreateBlankPicture() {
  TOwned<TcxBitmap> B(NewPicture());
  TcxCanvas* C = B->cxCanvas();
  struct TRestore {
    TdxWizardControlAnimationController* Self;
    TcxCanvas* C;
    ~TRestore() {
      Self->FSuppressContentDrawing = false;
      C->SetWindowOrg(TPoint{});
    }
  } ARestore{this, C};
  // Moves the origin so that the animated area lands at the bitmap's corner: with a rectangle
  // starting at (10, 60), what the view info draws at (10, 60) appears at pixel (0, 0).
  C->SetWindowOrg(TPoint{FAnimatedRect.Left, FAnimatedRect.Top});
  FSuppressContentDrawing = true;
  WizardControl()->ViewInfo()->Draw(C);
  // Ownership passes to the caller. On an exception the guard resets the canvas before the bitmap
  // is freed, because it was declared later.
  return B.release();
}

TcxBitmap* TdxWizardControlAnimationController::CreatePagePicture(TdxWizardControlCustomPage* APage) {
  TdxCustomWizardControl* W = WizardControl();
  TOwned<TcxBitmap> B(NewPicture());
  TcxCanvas* C = B->cxCanvas();
  struct TRestoreOrigin {
    TcxCanvas* C;
    ~TRestoreOrigin() { C->SetWindowOrg(TPoint{}); }
  } ARestoreOrigin{C};
  C->SetWindowOrg(TPoint{FAnimatedRect.Left, FAnimatedRect.Top});
  W->ViewInfo()->Draw(C);
  const TRect APageArea = W->ViewInfo()->PageArea();
  if (APage->Visible()) {
    cxPaintTo(APage, C, TPoint{APageArea.Left, APageArea.Top}, APage->ClientRect());
    return B.release();
  }
  // A hidden page is shown out of sight, outside the control's client area,
  // for as long as it takes to paint it.
  struct TRestorePage {
    TdxCustomWizardControl* W;
    TdxWizardControlCustomPage* P;
    TRect Bounds;
    ~TRestorePage() {
      // Hidden before its bounds are put back, so the page never shows at its real place.
      P->SetVisible(false);
      P->SetBoundsRect(Bounds);
      W->EnableAlign();
    }
  } ARestorePage{W, APage, APage->BoundsRect()};
  // Alignment is held off so that the control does not move the page back while it is being
  // painted.
  W->DisableAlign();
  // One control width to the left is enough: in a control 500 wide, a page area starting at 12
  // moves to -488.
  APage->SetBoundsRect(cxRectOffset(APageArea, -W->Width(), 0));
  APage->SetVisible(true);
  cxPaintTo(APage, C, TPoint{APageArea.Left, APageArea.Top}, APage->ClientRect());
  return B.release();
}

void TdxWizardControlAnimationController::AnimateHandler(TdxAnimationTransition*, Integer&, bool& AFinished) {
  TdxCustomWizardControl* W = WizardControl();
  if (!W->HandleAllocated()) return;
  // The last step repaints the whole client area; earlier ones touch only the animated part.
  // Update then paints at once rather than waiting for the message queue.
  W->InvalidateRect(AFinished ? W->ClientRect() : FAnimatedRect, false);
  W->Update();
}

void TdxWizardControlAnimationController::RunAnimation(TGraphic* AStart, TGraphic* AFinish,
                                                       TdxDrawAnimationMode AMode, Cardinal ATime) {
  FAnimation = New<TdxImageAnimationTransition>(AStart, AFinish, ATime, AMode, ateLinear, -1, false);
  struct TFree {
    TdxImageAnimationTransition*& A;
    ~TFree() { FreeAndNil(A); }
  } AFree{FAnimation};
  // The guard above frees the animation and clears the member, so the animation must not free
  // itself as well.
  FAnimation->SetFreeOnTerminate(false);
  FAnimation->OnAnimate = TdxAnimationEvent(this, &TdxWizardControlAnimationController::AnimateHandler);
  FAnimation->ImmediateAnimation();
}

void TdxWizardControlAnimationController::Resize(TdxWizardControlCustomPage* ANewPage) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsResizing;
  FAnimatedRect = TRect{};
  ANewPage->HandleNeeded();
  // The page becomes active before the size is calculated, so that the auto-size result belongs to
  // the new page.
  W->InternalSetActivePage(ANewPage);
  Integer ATargetWidth = W->Width(), ATargetHeight = W->Height();
  W->CalculateAutoSize(ATargetWidth, ATargetHeight);
  const TAlign AAlign = W->Align();
  // Alignment fixes one dimension: a control aligned to alTop keeps its width and can change only
  // in height.
  if (AAlign == alTop || AAlign == alBottom || AAlign == alClient) ATargetWidth = W->Width();
  if (AAlign == alLeft || AAlign == alRight || AAlign == alClient) ATargetHeight = W->Height();
  if (ATargetWidth == W->Width() && ATargetHeight == W->Height()) return;
  struct TRestore {
    bool& Suppress;
    ~TRestore() { Suppress = false; }
  } ARestore{FSuppressContentDrawing};
  FSuppressContentDrawing = true;
  if (!GetActualResizeAnimation()) {
    W->SetBounds(W->Left(), W->Top(), ATargetWidth, ATargetHeight);
    W->Update();
    return;
  }
  // From the size the stage starts at, ending exactly on the target.
  const Integer AStartWidth = W->Width(), AStartHeight = W->Height();
  const Int64 AStart = dxGetExactTickCount();
  // At least one tick, so that the division for T below never has a zero divisor.
  const Int64 AEnd = AStart + std::max<Int64>(1, dxTimeToTickCount(dxWizardControlMultiStageAnimationResizeTime));
  Int64 ANow;
  do {
    // Capped at the end, so T stays within 0 to 1 and the last pass lands on the target.
    ANow = std::min(dxGetExactTickCount(), AEnd);
    const double T = double(ANow - AStart) / double(AEnd - AStart);
    // start x (1 - t) + t x target, kept exact where start and target agree.
    auto Step = [T](Integer AFrom, Integer ATo) { return Integer(std::floor(AFrom + T * (ATo - AFrom) + 1e-9)); };
    const Integer AWidth = Step(AStartWidth, ATargetWidth);
    const Integer AHeight = Step(AStartHeight, ATargetHeight);
    W->SetBounds(W->Left(), W->Top(), ANow >= AEnd ? ATargetWidth : AWidth, ANow >= AEnd ? ATargetHeight : AHeight);
    // Painted synchronously, because this loop handles no messages between steps.
    if (W->HandleAllocated()) RedrawWindow(W->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } while (ANow < AEnd);
}

void TdxWizardControlAnimationController::MultiStageAnimation(TdxWizardControlCustomPage* ANewPage,
                                                              TdxWizardControlCustomPage* APrevPage,
                                                              TdxDrawAnimationMode AMode) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsTransition;
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  {
    TOwned<TcxBitmap> ABlank(CreateBlankPicture());
    // Taken while the old page is still visible and active; it is hidden only afterwards. The
    // inner scope frees both pictures before any resizing starts.
    TOwned<TcxBitmap> AOld(CreatePagePicture(APrevPage));
    APrevPage->SetVisible(false);
    RunAnimation(AOld.get(), ABlank.get(), AMode, dxWizardControlMultiStageAnimationFadeOutTime);
  }
  if (GetAutoSize())
    Resize(ANewPage);
  else
    W->InternalSetActivePage(ANewPage);
  FStage = wctacsTransition;
  // Measured again, since the new page or a new size can move the area, and Resize has emptied the
  // rectangle.
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  TOwned<TcxBitmap> ABlank(CreateBlankPicture());
  TOwned<TcxBitmap> ANew(CreatePagePicture(ANewPage));
  RunAnimation(ABlank.get(), ANew.get(), AMode, dxWizardControlMultiStageAnimationFadeInTime);
  // Holds back painting while the page becomes visible; the lock's end then repaints everything in
  // one go.
  TRedrawLock ALock(W->Handle());
  ANewPage->SetVisible(true);
}

void TdxWizardControlAnimationController::SingleStageAnimation(TdxWizardControlCustomPage* ANewPage,
                                                               TdxWizardControlCustomPage* APrevPage,
                                                               TdxDrawAnimationMode AMode) {
  TdxCustomWizardControl* W = WizardControl();
  FStage = wctacsTransition;
  FAnimatedRect = W->ViewInfo()->GetTransitionEffectAreaBounds();
  TOwned<TcxBitmap> AOld(CreatePagePicture(APrevPage));
  APrevPage->SetVisible(false);
  // The page switch falls between the two pictures: the old one is drawn with the old page active,
  // the new one with the new page active. Both use the rectangle measured above.
  W->InternalSetActivePage(ANewPage);
  TOwned<TcxBitmap> ANew(CreatePagePicture(ANewPage));
  RunAnimation(AOld.get(), ANew.get(), AMode, dxWizardControlSingleStageAnimationTime);
  ANewPage->SetVisible(true);
}
