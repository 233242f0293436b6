// The in-control drag and drop: the press / threshold / release cycle, the
// immediate start, zoomed coordinates, keys and cancellation, the cursor.
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <string>

using wstest::Pump;

namespace {

// What the objects of one test did; the objects die with each cycle.
struct TLog {
  // The steps in call order, each ended by a semicolon; "end+;" is an accepted end and "end-;" a
  // refused one.
  std::string Calls;
  Integer Created = 0;
  Integer Freed = 0;
  bool ImmediateStart = false;
  Integer Zoom = 100;
  bool FinishInsideEnd = false;
  bool LastAccepted = false;
  TPoint Cur, Prev;
  TCursor CursorDuringDrag = crDefault;
};
// The control makes its drag objects from a class reference, so a test cannot hand them a log;
// they find it here. It must be set for as long as a recording object lives.
TLog* Log = nullptr;

class TRecordingObject : public TcxDragAndDropObject {
  NV_CLASS(TRecordingObject, TcxDragAndDropObject)
 public:
  // Counted here and in Destroy, so a test can tell whether each object made was also freed.
  void Create(TcxControl* AControl) override {
    inherited::Create(AControl);
    ++Log->Created;
  }
  void Destroy() override {
    ++Log->Freed;
    inherited::Destroy();
  }
  // The press position, not wherever the real cursor is.
  TPoint GetClientCursorPos() override { return Control()->MouseDownPos(); }
  bool GetImmediateStart() override { return Log->ImmediateStart; }
  Integer GetZoomFactor() override { return Log->Zoom; }
  void BeginDragAndDrop() override {
    Log->Calls += "begin;";
    inherited::BeginDragAndDrop();
  }
  // The inherited call comes first; the positions, the cursor and Accepted are what it leaves
  // behind. Accepted is not touched here, so the default answer decides the cursor.
  void DragAndDrop(const TPoint& P, bool& Accepted) override {
    Log->Calls += "drag;";
    inherited::DragAndDrop(P, Accepted);
    Log->Cur = CurMousePos;
    Log->Prev = PrevMousePos;
    Log->CursorDuringDrag = Screen->Cursor();
  }
  // The nested finish asks for the opposite result. If it were obeyed, the log would show a second
  // end step or LastAccepted would flip.
  void EndDragAndDrop(bool Accepted) override {
    Log->Calls += Accepted ? "end+;" : "end-;";
    if (Log->FinishInsideEnd) Control()->FinishDragAndDrop(!Accepted);
    inherited::EndDragAndDrop(Accepted);
  }
  void AfterDragAndDrop(bool Accepted) override {
    Log->Calls += "after;";
    Log->LastAccepted = Accepted;
  }
};

class TDragControl : public TcxControl {
  NV_CLASS(TDragControl, TcxControl)
 public:
  bool Draggable = true;
  Integer CancelModes = 0;
  // The press position plays no part; Draggable alone decides whether a press may start a cycle.
  bool StartDragAndDrop(const TPoint&) override { return Draggable; }
  void DoCancelMode() override {
    ++CancelModes;
    inherited::DoCancelMode();
  }
};

struct TDragFixture {
  TLog L;
  TOwned<TForm> Form{New<TForm>(Application)};
  TDragControl* C;
  TDragFixture() {
    // Set before the control exists, since any object it makes writes to the log in Create.
    Log = &L;
    Form->SetBounds(150, 150, 300, 260);
    C = New<TDragControl>(Form.get());
    C->SetDragAndDropObjectClass(ClassOf<TRecordingObject>());
    C->SetBounds(10, 10, 200, 150);
    C->SetParent(Form.get());
    Form->Show();
    C->HandleNeeded();
    Pump(20);
  }
  ~TDragFixture() {
    // Freeing the form frees the control and an object it may still hold, whose Destroy writes to
    // the log. Log is therefore cleared afterwards, and L itself outlives this body.
    Form.reset();
    Log = nullptr;
  }
  // Perform runs the handler before it returns, so the state can be checked on the next line. The
  // coordinates are client ones and no real mouse is moved.
  void Down(Integer X, Integer Y, UINT Msg = WM_LBUTTONDOWN) { C->Perform(Msg, MK_LBUTTON, MAKELPARAM(X, Y)); }
  void Move(Integer X, Integer Y) { C->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, Y)); }
  void Up(Integer X, Integer Y) { C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y)); }
  void Key(UINT Msg, WORD VK) { C->Perform(Msg, VK, 1); }
};

}  // namespace

TEST(cxDragAndDrop, DefaultObject) {
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxControl* C = New<TcxControl>(Form.get());
  EXPECT_EQ(C->DragAndDropObjectClass(), ClassOf<TcxDragAndDropObject>());
  EXPECT_FALSE(C->StartDragAndDrop(TPoint{1, 1}));
  // True while no cycle is under way; once a press has started one it turns false, as the next
  // test checks.
  EXPECT_TRUE(C->CanDrag(1, 1));
  TcxDragAndDropObject* O = C->DragAndDropObject();
  EXPECT_EQ(C->DragAndDropObject(), O);  // kept until the cycle ends
  EXPECT_EQ(O->Control(), C);
  EXPECT_EQ(O->Canvas(), C->Canvas());
  EXPECT_EQ(O->CurMousePos, (TPoint{-1, -1}));
  EXPECT_EQ(O->PrevMousePos, (TPoint{-1, -1}));
  EXPECT_EQ(O->GetDragAndDropCursor(true), crDrag);
  EXPECT_EQ(O->GetDragAndDropCursor(false), crNoDrop);
  // Ends the cycle although nothing was ever dragged. The new object below is only checked for
  // null, since it could be given the old one's address.
  C->FinishDragAndDrop(false);
  EXPECT_NE(C->DragAndDropObject(), nullptr);  // a new object for a new cycle
  EXPECT_EQ(C->DragAndDropState(), ddsNone);
}

TEST(cxDragAndDrop, PressAndReleaseWithinTheThresholdNeverBegins) {
  TDragFixture F;
  F.Down(50, 50);
  // The press makes the drag object and waits; BeginDragAndDrop is not called before the threshold
  // is passed.
  EXPECT_EQ(F.C->DragAndDropState(), ddsStarting);
  EXPECT_FALSE(F.C->CanDrag(50, 50));
  F.Move(51, 52);  // inside the drag-detect area
  EXPECT_EQ(F.C->DragAndDropState(), ddsStarting);
  F.Up(51, 52);
  EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
  EXPECT_EQ(F.L.Calls, "");
  // One object was made for the press although nothing began, and the release has to free it.
  EXPECT_EQ(F.L.Created, 1);
  EXPECT_EQ(F.L.Freed, 1);
}

TEST(cxDragAndDrop, FullCycleRestoresTheCursor) {
  TDragFixture F;
  // Neither the default cursor nor the drag's own, so a restored cursor can be told from one
  // merely reset.
  Screen->SetCursor(crHourGlass);
  F.Down(50, 50);
  // Two pixels beyond the threshold, so the move counts as outside. It only begins the drag: the
  // log below holds a single "drag;", from the next move.
  F.Move(50 + Mouse->DragThreshold() + 2, 50);
  EXPECT_EQ(F.C->DragAndDropState(), ddsInProcess);
  EXPECT_TRUE(F.C->MouseCapture());
  EXPECT_TRUE(F.C->GetDesignHitTest(1, 1, TShiftState{}));
  F.Move(80, 70);
  EXPECT_EQ(F.L.Cur, (TPoint{80, 70}));
  EXPECT_EQ(F.L.Prev, (TPoint{50, 50}));  // where the drag and drop began
  EXPECT_EQ(F.L.CursorDuringDrag, crNoDrop);  // the default object's cursor, not accepted
  F.Up(80, 70);
  EXPECT_EQ(F.L.Calls, "begin;drag;end+;after;");
  EXPECT_TRUE(F.L.LastAccepted);
  EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  EXPECT_FALSE(F.C->MouseCapture());
  EXPECT_EQ(F.L.Freed, 1);
  // Screen is shared by the whole process, so the hourglass must not reach later tests.
  Screen->SetCursor(crDefault);
}

TEST(cxDragAndDrop, ImmediateStartAndZoom) {
  TDragFixture F;
  F.L.ImmediateStart = true;
  F.L.Zoom = 200;
  F.Down(40, 60);
  // With an immediate start the press alone begins the cycle, with no threshold to pass.
  EXPECT_EQ(F.L.Calls, "begin;");
  EXPECT_EQ(F.C->DragAndDropState(), ddsInProcess);
  F.Move(100, 120);
  EXPECT_EQ(F.L.Prev, (TPoint{20, 30}));  // the press, halved
  // Mouse positions are divided by the zoom: 100 * 100 / 200 = 50 and 120 * 100 / 200 = 60.
  EXPECT_EQ(F.L.Cur, (TPoint{50, 60}));
  F.Up(100, 120);
  EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
  // No zoom at all counts as 100 per cent.
  for (Integer Zoom : {0, -50}) {
    // The object asks for the zoom through the log, so a change here takes effect in the next
    // cycle without a new fixture.
    F.L.Zoom = Zoom;
    F.Down(40, 60);
    F.Move(100, 120);
    EXPECT_EQ(F.L.Prev, (TPoint{40, 60})) << Zoom;
    EXPECT_EQ(F.L.Cur, (TPoint{100, 120})) << Zoom;
    F.Up(100, 120);
  }
}

// Every way of cutting a cycle short ends it as not accepted.
TEST(cxDragAndDrop, CancellationEndsNotAccepted) {
  struct TCase {
    const char* Name;
    void (*Cancel)(TDragFixture&);
    bool Started;  // past the threshold before cancelling
    const char* Calls;
  };
  // The lambdas capture nothing and so convert to plain function pointers. In the last two cases
  // the drag never got past the press, so no step is logged at all.
  const TCase Cases[] = {
      {"escape", [](TDragFixture& F) { F.Key(CN_KEYDOWN, VK_ESCAPE); }, true, "begin;end-;after;"},
      {"cancel mode", [](TDragFixture& F) { F.C->Perform(WM_CANCELMODE, 0, 0); }, true, "begin;end-;after;"},
      {"right press", [](TDragFixture& F) { F.Down(60, 60, WM_RBUTTONDOWN); }, true, "begin;end-;after;"},
      {"key while starting", [](TDragFixture& F) { F.Key(CN_KEYDOWN, 'A'); }, false, ""},
      {"capture object cleared", [](TDragFixture& F) { F.C->SetMouseCaptureObject(nullptr); }, false, ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new fixture for each case, so the log and the counters start empty.
    TDragFixture F;
    F.Down(50, 50);
    if (Case.Started) F.Move(90, 90);
    if (std::string(Case.Name) == "capture object cleared") {
      // There has to be a capture object before it can be cleared, so the form is made one first.
      // The control must have gone through DoCancelMode by the time the cycle is over.
      F.C->SetMouseCaptureObject(F.Form.get());
      Case.Cancel(F);
      EXPECT_GE(F.C->CancelModes, 1);
    } else {
      Case.Cancel(F);
    }
    EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
    EXPECT_EQ(F.L.Calls, Case.Calls);
    // Also the starting value, so it holds for the cases that never reach AfterDragAndDrop.
    EXPECT_FALSE(F.L.LastAccepted);
    // No object may be left over, however many the case made.
    EXPECT_EQ(F.L.Freed, F.L.Created);
    F.Up(90, 90);
    EXPECT_EQ(F.L.Calls, Case.Calls);  // the release has nothing left to end
  }
}

TEST(cxDragAndDrop, FinishInsideEndIsIgnored) {
  TDragFixture F;
  // EndDragAndDrop will call FinishDragAndDrop(false) while the accepted end is still running. One
  // end step, one after step and an accepted result show that the outer call won.
  F.L.FinishInsideEnd = true;
  F.Down(50, 50);
  F.Move(90, 90);
  F.Up(90, 90);
  EXPECT_EQ(F.L.Calls, "begin;end+;after;");
  EXPECT_TRUE(F.L.LastAccepted);
  EXPECT_EQ(F.L.Freed, 1);
}

TEST(cxDragAndDrop, DoubleClickAndRefusedPressNeverStart) {
  TDragFixture F;
  // Draggable is still true here, so it is the double click itself that starts nothing.
  F.Down(50, 50, WM_LBUTTONDBLCLK);
  EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
  F.Up(50, 50);
  F.C->Draggable = false;
  F.Down(50, 50);
  EXPECT_EQ(F.C->DragAndDropState(), ddsNone);
  // Far beyond the threshold, so the empty log is due to the refused press and not to a short
  // move.
  F.Move(120, 120);
  F.Up(120, 120);
  EXPECT_EQ(F.L.Calls, "");
}

namespace {

// A source of the framework's drag that carries a 16 x 16 drag image.
class TImageDragSource : public TcxControl {
  NV_CLASS(TImageDragSource, TcxControl)
 public:
  bool Refuse = false;
  Integer EndDrags = 0;
  bool HasDragImages() override { return true; }
  // The image list made from this has the same width, 16, and one image.
  TPoint GetDragImagesSize() override { return TPoint{16, 16}; }
  void DrawDragImage(TcxCanvas* ACanvas, const TRect& R) override { ACanvas->FillRect(R, clRed); }
  // Returning false calls the drag off. The object reference is left alone, so no drag object is
  // supplied from here.
  bool StartDrag(TDragObject*&) override { return !Refuse; }
  void DoEndDrag(TObject* Target, Integer X, Integer Y) override {
    ++EndDrags;
    inherited::DoEndDrag(Target, X, Y);
  }
};

// A target that shows drag images and notes what it saw of the drag.
class TImageDragTarget : public TcxControl {
  NV_CLASS(TImageDragTarget, TcxControl)
 public:
  Integer Overs = 0;
  bool ImageDragging = false;
  // Only compared with null once the drag is over: by then the framework's drag object is gone and
  // must not be dereferenced.
  TDragObject* Object = nullptr;
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    // Added to the inherited style. The framework shows the drag image only over controls that
    // carry this flag.
    SetControlStyle(ControlStyle() + TControlStyle{csDisplayDragImage});
  }
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override {
    inherited::DragOver(Source, X, Y, State, Accept);
    // Leaving is not counted as a visit, and what was noted while the mouse was over the target
    // stays for the checks.
    if (State == dsDragLeave) return;
    ++Overs;
    Object = GetDragObject();
    // There may be no drag object, and an object may have no images, so both are checked before
    // Dragging() is asked.
    TDragImageList* Images = Object ? Object->GetDragImages() : nullptr;
    ImageDragging = Images && Images->Dragging();
    // Set after the inherited call, so it overrides that answer and lets the release count as a
    // drop here.
    Accept = true;
  }
};

// A source and a target side by side on a top-most form, with the desktop turn.
struct TDragPairOnForm {
  // The first member, so the turn is taken before the form is made and given back only after the
  // form is destroyed.
  nv::test::TForegroundTurn Turn;
  TOwned<TForm> Form{New<TForm>(Application)};
  TImageDragSource* Source;
  TImageDragTarget* Target;
  TDragPairOnForm() {
    Form->SetBounds(150, 150, 300, 200);
    Source = New<TImageDragSource>(Form.get());
    Source->SetBounds(10, 10, 100, 100);
    Source->SetParent(Form.get());
    Target = New<TImageDragTarget>(Form.get());
    Target->SetBounds(150, 10, 100, 100);
    Target->SetParent(Form.get());
    Form->Show();
    // Keeps ordinary windows from covering the source and the target; position and size stay as
    // they are.
    SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(30);
  }
};

}  // namespace

TEST(cxDragAndDrop, FrameworkDragCarriesTheImage) {
  TDragPairOnForm F;
  TImageDragSource* Source = F.Source;
  TImageDragTarget* Target = F.Target;
  // The image list is made once, from DrawDragImage.
  TDragImageList* Images = Source->GetDragImages();
  ASSERT_NE(Images, nullptr);
  EXPECT_EQ(Images->Count(), 1);
  EXPECT_EQ(Images->Width(), 16);
  EXPECT_EQ(Source->GetDragImages(), Images);
  // A drag over the target and a drop there.
  PostMessageW(Target->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  PostMessageW(Target->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  // The move and the release are already queued when the drag begins. The checks that follow
  // without a Pump show that the whole drag, drop included, runs inside this call.
  Source->BeginDrag(true);
  EXPECT_GT(Target->Overs, 0);
  EXPECT_TRUE(Target->ImageDragging);
  ASSERT_NE(Target->Object, nullptr);
  EXPECT_EQ(Source->EndDrags, 1);
  EXPECT_EQ(Source->DragImages(), nullptr);  // freed with the drag
  EXPECT_EQ(GetDragObject(), nullptr);
  // A source that refuses the drag: nothing reaches the target.
  Target->Overs = 0;
  Source->Refuse = true;
  PostMessageW(Target->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  Source->BeginDrag(true);
  // A refused drag reads no messages, so the posted move may still be queued. It is delivered
  // here, before Overs is checked.
  Pump(20);
  EXPECT_EQ(Target->Overs, 0);
  // Refusing must not leave the mouse captured by the source.
  EXPECT_NE(GetCapture(), Source->Handle());
}

TEST(cxDragAndDrop, AutomaticDragStartsOnceTheMouseLeavesTheBox) {
  TDragPairOnForm F;
  TImageDragSource* Source = F.Source;
  TImageDragTarget* Target = F.Target;
  Source->SetDragMode(dmAutomatic);
  // A move inside the drag box and a release: no drag. A move out of it:
  // the framework's drag, dropped on the target.
  struct TCase {
    TPoint Move;
    bool Drags;
  };
  // The press is at (20, 20). One pixel away stays inside the box; (60, 50) is 40 and 30 pixels
  // off and leaves it.
  for (const TCase& K : {TCase{{21, 21}, false}, TCase{{60, 50}, true}}) {
    SCOPED_TRACE(K.Drags);
    Target->Overs = 0;
    Source->EndDrags = 0;
    PostMessageW(Source->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(K.Move.X, K.Move.Y));
    // Only a started drag needs a move over the target, which makes DragOver run there before the
    // release.
    if (K.Drags) PostMessageW(Target->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    PostMessageW(K.Drags ? Target->Handle() : Source->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    // Written last but handled first: Perform runs at once, while the posted moves and the release
    // wait in the queue.
    Source->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    Pump(10);
    EXPECT_EQ(Target->Overs > 0, K.Drags);
    EXPECT_EQ(Source->EndDrags, K.Drags ? 1 : 0);
    EXPECT_EQ(Source->DragMode(), dmAutomatic);
    EXPECT_NE(GetCapture(), Source->Handle());
  }
}

namespace {
// Adds nothing but a type of its own, by which the test recognises the object.
class TOwnDragObject : public TcxDragControlObject {
  NV_CLASS(TOwnDragObject, TcxDragControlObject)
};

class TOwnDragSource : public TcxControl {
  NV_CLASS(TOwnDragSource, TcxControl)
 public:
  using TcxControl::DoStartDrag;

 protected:
  // The class reference returned here decides what DoStartDrag makes when it is given no object.
  TClassRef<TDragControlObject> GetDragObjectClass() override { return ClassOf<TOwnDragObject>(); }
};

class TPlainDragSource : public TcxControl {
  NV_CLASS(TPlainDragSource, TcxControl)
 public:
  using TcxControl::DoStartDrag;
};
}  // namespace

TEST(cxDragAndDrop, AStartingDragMakesTheObjectOfTheControlsClass) {
  TOwned<TForm> Form(New<TForm>(Application));
  TOwnDragSource* Own = New<TOwnDragSource>(Form.get());
  Own->SetParent(Form.get());
  // Null on entry, so a non-null result shows that DoStartDrag made the object.
  TDragObject* Object = nullptr;
  Own->DoStartDrag(Object);
  ASSERT_NE(Object, nullptr);
  EXPECT_TRUE(Object->Is<TOwnDragObject>());
  EXPECT_EQ(static_cast<TBaseDragControlObject*>(Object)->Control(), Own);
  // No drag was begun that would take the object over, so the test frees it.
  Object->Free();
  // A library control without a class of its own makes the library's object.
  TPlainDragSource* Plain = New<TPlainDragSource>(Form.get());
  Plain->SetParent(Form.get());
  Object = nullptr;
  Plain->DoStartDrag(Object);
  ASSERT_NE(Object, nullptr);
  // Compares the exact class; Is would also accept a descendant such as TOwnDragObject.
  EXPECT_TRUE(Object->ClassType() == TcxDragControlObject::StaticClass());
  Object->Free();
}
