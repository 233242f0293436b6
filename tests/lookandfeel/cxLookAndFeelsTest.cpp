/*
 * Tests how a look and feel settles its kind, native style and skin name, and whom it tells when
 * one changes. A value assigned on the object wins; otherwise it comes from the master, and so on
 * up to the shared root. Typical cases build a small chain, listen to one end, change the other
 * and compare the reported sets of values. Further cases cover controllers, which write to the
 * root, storing in a form, the skin support check and system colour changes. The order of
 * declarations matters, since listeners and registered painters are withdrawn as locals go out of
 * scope.
 */
#include "LookAndFeelTestSupport.h"

#include "dxOffice11.h"
#include "dxUxTheme.h"

#include <gtest/gtest.h>

using namespace lftest;
using wstest::TModuleStopped;

namespace {

class LookAndFeelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The root and the skin switch are shared by the whole process, so what one test assigns would
    // be inherited by the objects of the next.
    RootLookAndFeel()->Reset();
    cxUseSkins = true;
  }
  static TcxLookAndFeel* Root() { return RootLookAndFeel(); }
  // With no master given the object still hangs under the root, because a new look and feel starts
  // with the root as its master.
  static TOwned<TcxLookAndFeel> NewLookAndFeel(TcxLookAndFeel* AMaster = nullptr) {
    TOwned<TcxLookAndFeel> L(New<TcxLookAndFeel>(nullptr));
    if (AMaster) L->SetMasterLookAndFeel(AMaster);
    return L;
  }
};

// Listens to a look and feel for the test's span.
struct TListening {
  // Not owned, and used again in the destructor. Declare the TListening after its look and feel,
  // so that it goes first.
  TcxLookAndFeel* Source;
  // Made by its initializer before the constructor's body runs, so it exists when the body adds it
  // to Source.
  TOwned<TTestListener> Listener{New<TTestListener>()};
  explicit TListening(TcxLookAndFeel* ASource) : Source(ASource) { Source->AddChangeListener(Listener.get()); }
  ~TListening() { Source->RemoveChangeListener(Listener.get()); }
  TTestListener* operator->() const { return Listener.get(); }
};

}  // namespace

TEST_F(LookAndFeelTest, ChildTakesTheRootsValuesAndHearsOfTheirChanges) {
  // Set before the child exists: the child has to pick up the current value when it is created,
  // not only later changes.
  Root()->SetKind(lfOffice11);
  auto Child = NewLookAndFeel();
  EXPECT_EQ(Child->Kind(), lfOffice11);
  EXPECT_EQ(Child->MasterLookAndFeel(), Root());
  EXPECT_EQ(Root()->MasterLookAndFeel(), nullptr);
  TListening L(Child.get());
  Root()->SetKind(lfUltraFlat);
  EXPECT_EQ(Child->Kind(), lfUltraFlat);
  // One change on the root gives one call on the child, and the set names just the value that
  // changed.
  ASSERT_EQ(L->Changes.size(), 1u);
  EXPECT_EQ(L->Changes[0], TcxLookAndFeelValues{lfvKind});
  // A value set to what it already resolves to tells nobody.
  Root()->SetKind(lfUltraFlat);
  EXPECT_EQ(L->Changes.size(), 1u);
}

TEST_F(LookAndFeelTest, AnAssignedValueShieldsTheChildFromThatValueOnly) {
  auto Child = NewLookAndFeel();
  Child->SetKind(lfFlat);
  TListening L(Child.get());
  Root()->SetKind(lfStandard);
  // The child's result did not change, so its listeners hear nothing, although its master did
  // change.
  EXPECT_TRUE(L->Changes.empty());
  EXPECT_EQ(Child->Kind(), lfFlat);
  // Native style is not assigned on the child, so this one still passes through.
  Root()->SetNativeStyle(false);
  ASSERT_EQ(L->Changes.size(), 1u);
  EXPECT_EQ(L->Changes[0], TcxLookAndFeelValues{lfvNativeStyle});
  EXPECT_FALSE(Child->NativeStyle());
}

TEST_F(LookAndFeelTest, ActiveStyleAndPainterFollowNativeStyleSkinAndTheSkinSwitch) {
  ASSERT_TRUE(AreVisualStylesAvailable());
  // Takes the built-in painters away so that a lookup by style can only find the test's own. It is
  // declared before Painters, so the test's painters are gone again before the built-in ones
  // return.
  TBuiltInPaintersAway BuiltInAway;
  TRegisteredPainters Painters;
  TTestPainter* Native = Painters.Add(u"TestNative", lfsNative);
  TTestPainter* Office = Painters.Add(u"TestOffice11", lfsOffice11);
  TTestPainter* Skin = Painters.Add(u"TestSkinA", lfsSkin);
  auto L = NewLookAndFeel();
  L->SetKind(lfOffice11);
  // Written in another case than the registered name, as skin names are matched without regard to
  // case.
  L->SetSkinName(u"testskina");
  // Native style is on by default and wins over both the skin and the kind, so there is no skin
  // painter either.
  EXPECT_EQ(L->ActiveStyle(), lfsNative);
  EXPECT_EQ(L->Painter(), Native);
  EXPECT_EQ(L->SkinPainter(), nullptr);
  L->SetNativeStyle(false);
  EXPECT_EQ(L->ActiveStyle(), lfsSkin);
  EXPECT_EQ(L->Painter(), Skin);
  EXPECT_EQ(L->SkinPainter(), Skin);
  TListening Heard(L.get());
  // A plain global: changing it tells nobody, and the look and feel sees it at its next refresh.
  cxUseSkins = false;
  L->Refresh();
  // With skins switched off the skin name stays set but is passed over, and the kind decides.
  EXPECT_EQ(L->ActiveStyle(), lfsOffice11);
  EXPECT_EQ(L->Painter(), Office);
  ASSERT_EQ(Heard->Changes.size(), 1u);
  EXPECT_TRUE(Heard->Changes[0].Contains(lfvSkinName));
}

TEST_F(LookAndFeelTest, TheSkinSwitchIsReportedAsASkinNameChangeOnAnyRefresh) {
  auto L = NewLookAndFeel();
  TListening Heard(L.get());
  cxUseSkins = false;
  L->SetNativeStyle(false);  // any change notices the switch
  ASSERT_EQ(Heard->Changes.size(), 1u);
  // Only native style was set. The skin name is in the set because the skin switch differs from
  // what L saw when it was last resolved.
  EXPECT_EQ(Heard->Changes[0], (TcxLookAndFeelValues{lfvNativeStyle, lfvSkinName}));
}

TEST_F(LookAndFeelTest, WithoutVisualStylesNativeStyleFallsBackToTheKind) {
  TRegisteredPainters Painters;
  Painters.Add(u"TestNative", lfsNative);
  // The built-in painters are not taken away here. A style lookup returns the alphabetically first
  // painter, and TestUltraFlat sorts before a name such as UltraFlat, so the test's painter is the
  // one found.
  TTestPainter* UltraFlat = Painters.Add(u"TestUltraFlat", lfsUltraFlat);
  auto L = NewLookAndFeel();
  {
    TModuleStopped Manager(dxThemeManagerModule);
    TModuleStopped UxTheme(dxUxThemeModule);
    ASSERT_FALSE(AreVisualStylesAvailable());
    // The result is kept between refreshes, so stopping the theme modules shows only after this
    // call. The same goes for the second refresh, once the block's end has started them again.
    L->Refresh();
    // The setting itself stays on; only the style in effect falls back to the kind, which is why
    // native style can return later without being set again.
    EXPECT_TRUE(L->NativeStyle());
    EXPECT_EQ(L->ActiveStyle(), lfsUltraFlat);
    EXPECT_EQ(L->Painter(), UltraFlat);
    EXPECT_EQ(L->GetAvailablePainter(totButton), UltraFlat);
  }
  L->Refresh();
  EXPECT_EQ(L->ActiveStyle(), lfsNative);
}

TEST_F(LookAndFeelTest, WithoutARegisteredPainterThePainterIsNil) {
  TBuiltInPaintersAway BuiltInAway;
  auto L = NewLookAndFeel();
  L->SetNativeStyle(false);
  L->SetKind(lfFlat);
  EXPECT_EQ(L->Painter(), nullptr);
  L->SetSkinName(u"NoSuchSkin");
  EXPECT_EQ(L->SkinPainter(), nullptr);
  // A skin name that no painter answers to does not make the style lfsSkin; the kind stays in
  // force.
  EXPECT_EQ(L->ActiveStyle(), lfsFlat);
}

TEST_F(LookAndFeelTest, UpdatesGatherChangesIntoOneNotification) {
  TRegisteredPainters Painters;
  TTestPainter* Skin = Painters.Add(u"TestSkinB");
  auto L = NewLookAndFeel();
  TListening Heard(L.get());
  std::vector<TcxLookAndFeelValues> OnChanged;
  // The event and the listeners are two ways to hear of a change; the test expects the same sets,
  // in the same number, from both.
  L->OnChanged = TcxLookAndFeelChangedEvent::Bind(
      [&](TcxLookAndFeel*, TcxLookAndFeelValues V) { OnChanged.push_back(V); });
  L->BeginUpdate();
  L->SetNativeStyle(false);
  L->SetSkinName(u"TestSkinB");
  // Values and painter are settled at once inside the update; only the telling waits for
  // EndUpdate.
  EXPECT_TRUE(Heard->Changes.empty());
  EXPECT_EQ(L->Painter(), Skin);  // already resolved
  L->EndUpdate();
  ASSERT_EQ(Heard->Changes.size(), 1u);
  EXPECT_EQ(Heard->Changes[0], (TcxLookAndFeelValues{lfvNativeStyle, lfvSkinName}));
  EXPECT_EQ(OnChanged, Heard->Changes);
  L->EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(Heard->Changes.size(), 1u);
}

TEST_F(LookAndFeelTest, SetStyle) {
  auto L = NewLookAndFeel();
  L->SetKind(lfFlat);
  L->SetStyle(lfsNative);
  EXPECT_TRUE(L->NativeStyle());
  // Going native leaves the kind alone, so it is still there to fall back on.
  EXPECT_EQ(L->Kind(), lfFlat);
  L->SetStyle(lfsOffice11);
  EXPECT_FALSE(L->NativeStyle());
  EXPECT_EQ(L->Kind(), lfOffice11);
  // A skin has no kind of its own, so the kind goes to lfUltraFlat. It was lfOffice11 just before,
  // which makes the change visible.
  L->SetStyle(lfsSkin);
  EXPECT_EQ(L->Kind(), lfUltraFlat);
}

TEST_F(LookAndFeelTest, AssignedValuesAndAssignReportOnlyWhatChanged) {
  auto Master = NewLookAndFeel();
  Master->SetKind(lfStandard);
  auto L = NewLookAndFeel();
  L->SetKind(lfFlat);
  L->SetSkinName(u"S");
  TListening Heard(L.get());
  // Takes the kind out of the assigned values, so it falls back from lfFlat to the root's
  // lfUltraFlat. The skin name stays assigned and unchanged and is therefore not reported.
  L->SetAssignedValues({lfvSkinName});
  ASSERT_EQ(Heard->Changes.size(), 1u);
  EXPECT_EQ(Heard->Changes[0], TcxLookAndFeelValues{lfvKind});
  EXPECT_EQ(L->Kind(), lfUltraFlat);
  auto Copy = NewLookAndFeel();
  auto Source = NewLookAndFeel(Master.get());
  Source->SetNativeStyle(false);
  // Assign copies the master and the set of assigned values, not the resolved results. Copy reads
  // lfStandard through Master and has only native style assigned, so the later change on Master
  // still reaches it.
  Copy->Assign(Source.get());
  EXPECT_EQ(Copy->MasterLookAndFeel(), Master.get());
  EXPECT_EQ(Copy->Kind(), lfStandard);
  EXPECT_FALSE(Copy->NativeStyle());
  EXPECT_EQ(Copy->AssignedValues(), TcxLookAndFeelValues{lfvNativeStyle});
  Master->SetKind(lfFlat);
  EXPECT_EQ(Copy->Kind(), lfFlat);
}

TEST_F(LookAndFeelTest, MasterRulesAndTheMoveToTheRootWhenTheMasterGoes) {
  Root()->SetKind(lfStandard);
  auto Child = NewLookAndFeel();
  Child->SetMasterLookAndFeel(Child.get());  // itself: ignored
  EXPECT_EQ(Child->MasterLookAndFeel(), Root());
  Root()->SetMasterLookAndFeel(Child.get());  // on the root: ignored
  EXPECT_EQ(Root()->MasterLookAndFeel(), nullptr);
  auto Grandchild = NewLookAndFeel(Child.get());
  // Grandchild already has Child as its master, so accepting this would leave the search for a
  // value going round without end.
  Child->SetMasterLookAndFeel(Grandchild.get());  // a ring: refused
  EXPECT_EQ(Child->MasterLookAndFeel(), Root());
  {
    auto Master = NewLookAndFeel();
    Master->SetKind(lfOffice11);
    Child->SetMasterLookAndFeel(Master.get());
    EXPECT_EQ(Child->Kind(), lfOffice11);
    // The grandchild's own master did not change; the new kind reaches it through Child, two steps
    // down.
    EXPECT_EQ(Grandchild->Kind(), lfOffice11);
  }
  // Master was freed at the end of the block, and Child was moved to the root rather than left
  // with a dangling pointer. Its kind is the root's again, not the last one it got from Master.
  EXPECT_EQ(Child->MasterLookAndFeel(), Root());
  EXPECT_EQ(Child->Kind(), lfStandard);
  EXPECT_EQ(Grandchild->Kind(), lfStandard);
  Root()->SetKind(lfFlat);
  EXPECT_EQ(Grandchild->Kind(), lfFlat);
}

TEST_F(LookAndFeelTest, ControllersSetTheRootAndTheLastOneResetsIt) {
  auto Other = NewLookAndFeel();
  TOwned<TcxLookAndFeelController> First(New<TcxLookAndFeelController>(nullptr));
  Other->AddChangeListener(First.get());  // only the root takes controllers
  EXPECT_EQ(Other->ChangeListenerCount(), 0);
  TOwned<TcxLookAndFeelController> Second(New<TcxLookAndFeelController>(nullptr));
  EXPECT_EQ(FLookAndFeelControllerCount, 2);
  // A controller keeps no values of its own: what First sets lands on the root, and Second reads
  // it back from there.
  First->SetKind(lfOffice11);
  First->SetNativeStyle(false);
  Second->SetSkinName(u"Black");
  First->SetTouchMode(true);
  // These two globals are changed by hand so that the reset by the last controller can be seen on
  // them too.
  cxUseSkins = false;
  dxSkinsUseImageSet = imsAlternate;
  EXPECT_EQ(Root()->Kind(), lfOffice11);
  EXPECT_EQ(Second->Kind(), lfOffice11);
  EXPECT_TRUE(cxIsTouchModeEnabled);
  // One controller is left, so the root keeps its values, including those set through First.
  First.reset();
  EXPECT_EQ(Root()->Kind(), lfOffice11);
  EXPECT_EQ(Root()->SkinName(), u"Black");
  // The count drops to 0, and that resets the root's assigned values together with the skin
  // switch, touch mode and the image set.
  Second.reset();
  EXPECT_EQ(FLookAndFeelControllerCount, 0);
  EXPECT_EQ(Root()->AssignedValues(), TcxLookAndFeelValues{});
  EXPECT_EQ(Root()->Kind(), lfUltraFlat);
  EXPECT_TRUE(Root()->NativeStyle());
  EXPECT_EQ(Root()->SkinName(), u"");
  EXPECT_TRUE(cxUseSkins);
  EXPECT_FALSE(cxIsTouchModeEnabled);
  EXPECT_EQ(dxSkinsUseImageSet, imsDefault);
}

TEST_F(LookAndFeelTest, ControllerTouchModeRefreshesTheRoot) {
  TOwned<TcxLookAndFeelController> C(New<TcxLookAndFeelController>(nullptr));
  auto L = NewLookAndFeel();
  TListening Heard(L.get());
  // L is listened to, not the root, so the call shows that the refresh runs down to the children.
  // Touch mode is not one of the values, so the whole set is reported.
  C->SetTouchMode(true);
  EXPECT_TRUE(C->TouchMode());
  ASSERT_EQ(Heard->Changes.size(), 1u);
  EXPECT_EQ(Heard->Changes[0], LookAndFeelValueAll);
  // Setting the same mode again does not refresh. The fixture leaves touch mode alone; it is reset
  // when C, the last controller, goes.
  C->SetTouchMode(true);
  EXPECT_EQ(Heard->Changes.size(), 1u);
}

TEST_F(LookAndFeelTest, AFullyAssignedChildAndItsGrandchildFollowTheSkinsRegistration) {
  TBuiltInPaintersAway BuiltInAway;
  auto Child = NewLookAndFeel();
  Child->SetKind(lfFlat);
  Child->SetNativeStyle(false);
  // All three values are now assigned, so nothing from the root can change the child's result. It
  // must still be told when painters come and go, since the painter behind its skin name can
  // change.
  Child->SetSkinName(u"X");
  auto Grandchild = NewLookAndFeel(Child.get());
  TListening ChildHeard(Child.get());
  TListening GrandchildHeard(Grandchild.get());
  EXPECT_EQ(Grandchild->Painter(), nullptr);
  bool Freed = false;
  {
    TRegisteredPainters Painters;
    // The skin name was waiting for this painter: registering it settles both levels, with one
    // call to each listener.
    TTestPainter* X = Painters.Add(u"X", lfsSkin, &Freed);
    EXPECT_EQ(Child->Painter(), X);
    EXPECT_EQ(Grandchild->Painter(), X);
    EXPECT_EQ(Grandchild->ActiveStyle(), lfsSkin);
    EXPECT_EQ(ChildHeard->Changes.size(), 1u);
    EXPECT_EQ(GrandchildHeard->Changes.size(), 1u);
  }
  EXPECT_TRUE(Freed);
  // The painter was freed when Painters left the block. Both levels must have let go of their
  // pointers by then, or they would hand out a dead painter.
  EXPECT_EQ(Child->Painter(), nullptr);
  EXPECT_EQ(Child->SkinPainter(), nullptr);
  EXPECT_EQ(Grandchild->Painter(), nullptr);
  EXPECT_EQ(Grandchild->SkinPainter(), nullptr);
  EXPECT_EQ(ChildHeard->Changes.size(), 2u);
  EXPECT_EQ(GrandchildHeard->Changes.size(), 2u);
}

TEST_F(LookAndFeelTest, AListenerRemovingAnotherMidPassLeavesEveryOtherCalledOnce) {
  auto L = NewLookAndFeel();
  // Added in the order A, B, C, D, which is also the order of the calls. B is removed by A before
  // its turn and gets none; C removes itself, and D must not be skipped when the list closes up.
  TListening A(L.get()), B(L.get()), C(L.get()), D(L.get());
  A->OnChange = [&] { L->RemoveChangeListener(B.Listener.get()); };
  C->OnChange = [&] { L->RemoveChangeListener(C.Listener.get()); };  // itself
  L->SetKind(lfFlat);
  EXPECT_EQ(A->Changes.size(), 1u);
  EXPECT_EQ(B->Changes.size(), 0u);
  EXPECT_EQ(C->Changes.size(), 1u);
  EXPECT_EQ(D->Changes.size(), 1u);
  // A and D are left. The destructors of the B and C wrappers remove their listeners a second
  // time, so removing one that is no longer there has to be accepted.
  EXPECT_EQ(L->ChangeListenerCount(), 2);
}

TEST_F(LookAndFeelTest, DestroyingTellsEveryListener) {
  // Declared outside the block so that it outlives the look and feel and can still be asked
  // afterwards.
  TOwned<TTestListener> Listener(New<TTestListener>());
  {
    auto L = NewLookAndFeel();
    L->AddChangeListener(Listener.get());
    L->AddChangeListener(Listener.get());
    // Neither null nor an object that is no listener is added, and the repeat above counts once;
    // hence one listener and one call at the end.
    L->AddChangeListener(nullptr);
    TOwned<TObject> NotAListener(New<TObject>());
    L->AddChangeListener(NotAListener.get());
    EXPECT_EQ(L->ChangeListenerCount(), 1);
  }
  EXPECT_EQ(Listener->Destroyings, 1);
}

namespace {
// The smallest component that owns and publishes a look and feel, enough to send one through the
// form text and back.
class TLookAndFeelHolder : public TComponent {
  NV_CLASS(TLookAndFeelHolder, TComponent)
 public:
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    FLookAndFeel = New<TcxLookAndFeel>(this);
  }
  void Destroy() override {
    FreeAndNil(FLookAndFeel);
    inherited::Destroy();
  }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  // With no setter the property can't be replaced from outside. Reading a form fills in the object
  // that Create made.
  static void Published(TPropertyTable& P) { P.Property(u"LookAndFeel", &TLookAndFeelHolder::LookAndFeel, nullptr); }

 private:
  TcxLookAndFeel* FLookAndFeel = nullptr;
};
}  // namespace

TEST_F(LookAndFeelTest, StoredFormKeepsAssignedValuesAndAnAssignedEmptySkinName) {
  RegisterClass(TLookAndFeelHolder::StaticClass());
  TOwned<TLookAndFeelHolder> H(New<TLookAndFeelHolder>(nullptr));
  H->SetName(u"Holder");
  H->LookAndFeel()->SetKind(lfOffice11);
  // An assigned empty name is not the same as none: it keeps the object from inheriting a skin
  // from its master. The value alone can't show that, so the stored text has to mention it.
  H->LookAndFeel()->SetSkinName(u"");
  String Text = ComponentToText(H.get());
  EXPECT_NE(Text.find(u"SkinName"), String::npos) << UTF8Encode(Text);
  EXPECT_EQ(Text.find(u"NativeStyle"), String::npos) << UTF8Encode(Text);
  TOwned<TLookAndFeelHolder> Back(New<TLookAndFeelHolder>(nullptr));
  ReadComponentText(Text, Back.get());
  // Native style was never assigned, so it is missing from the text and also from the set that
  // comes back.
  EXPECT_EQ(Back->LookAndFeel()->AssignedValues(), (TcxLookAndFeelValues{lfvKind, lfvSkinName}));
  EXPECT_EQ(Back->LookAndFeel()->Kind(), lfOffice11);
  // An assigned non-empty name is stored once, as the published value.
  H->LookAndFeel()->SetSkinName(u"Black");
  Text = ComponentToText(H.get());
  // The first and the last place found being the same means the name does not occur twice.
  EXPECT_EQ(Text.find(u"SkinName"), Text.rfind(u"SkinName")) << UTF8Encode(Text);
}

namespace {
class TSkinnable : public TPersistent, public IdxSkinSupport {
  NV_CLASS(TSkinnable, TPersistent)
};
// The second interface lets a single object decline: support then depends on what IsSkinnable
// returns at the time of the call, as the two checks on B show. TSkinnable has only the first
// interface and counts as supporting skins without being asked.
class TSkinnable2 : public TPersistent, public IdxSkinSupport, public IdxSkinSupport2 {
  NV_CLASS(TSkinnable2, TPersistent)
 public:
  bool Skinnable = false;
  bool IsSkinnable() override { return Skinnable; }
};
}  // namespace

TEST_F(LookAndFeelTest, ClassSupportsSkin) {
  // The handler is reached through this procedure variable, so it has to be put in place before
  // any test runs.
  EXPECT_EQ(ClassSupportsSkinProc, &ClassSupportsSkinHandler);
  TOwned<TSkinnable> A(New<TSkinnable>());
  TOwned<TSkinnable2> B(New<TSkinnable2>());
  TOwned<TPersistent> C(New<TPersistent>());
  EXPECT_TRUE(ClassSupportsSkinHandler(A.get()));
  EXPECT_FALSE(ClassSupportsSkinHandler(B.get()));
  B->Skinnable = true;
  EXPECT_TRUE(ClassSupportsSkinHandler(B.get()));
  EXPECT_FALSE(ClassSupportsSkinHandler(C.get()));
}

// ---------------------------------------------------------------------------
// System colour changes

TEST_F(LookAndFeelTest, ColourChangesReachPrimaryNotifiersFirstEachListLastToFirst) {
  std::vector<String> Log;
  auto Notifier = [&](bool APrimary, const char16_t* ATag) {
    TOwned<TcxSystemPaletteChangedNotifier> N(New<TcxSystemPaletteChangedNotifier>(APrimary));
    String Tag = ATag;
    // The tag is captured by value, since the local is gone once the lambda returns; the log is
    // captured by reference and is declared first so that it outlives the notifiers.
    N->OnSystemPaletteChanged = TNotifyEvent::Bind([&Log, Tag](TObject*) { Log.push_back(Tag); });
    return N;
  };
  auto N1 = Notifier(false, u"N1");
  auto P1 = Notifier(true, u"P1");
  auto N2 = Notifier(false, u"N2");
  auto P2 = Notifier(true, u"P2");
  auto N3 = Notifier(false, u"N3");
  // N3 frees N2 on its turn: N2 is not called, the rest are, once.
  N3->OnSystemPaletteChanged = TNotifyEvent::Bind([&](TObject*) {
    Log.push_back(u"N3");
    // Running from last to first, N2 would come right after N3. It is freed in the middle of the
    // pass, so the pass must not keep a pointer to it.
    N2.reset();
  });
  auto L = NewLookAndFeel();
  TListening Heard(L.get());
  ASSERT_NE(cxSystemPaletteChangedListener(), nullptr);
  // SendMessageW returns only when the window has handled the message, so the log can be read on
  // the next line.
  SendMessageW(cxSystemPaletteChangedListener()->WindowHandle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Log, (std::vector<String>{u"P2", u"P1", u"N3", u"N1"}));
  // Its own notifier and the root's each re-resolve it.
  EXPECT_EQ(Heard->Changes, (std::vector<TcxLookAndFeelValues>(2, TcxLookAndFeelValues{lfvNativeStyle})));
}

TEST_F(LookAndFeelTest, TheColourWindowLivesWhileANotifierDoes) {
  // The painters module's notifier and the root's keep it alive here.
  HWND Wnd = cxSystemPaletteChangedListener()->WindowHandle();
  EXPECT_TRUE(IsWindow(Wnd));
  // The window holds the Office 2003 colours while it lives.
  const Integer ColourUsers = Office11ColorsUserCount();
  EXPECT_GE(ColourUsers, 1);
  {
    // Destroyed in reverse order at the end of the block, so the painters module starts again
    // before the look and feels do.
    TModuleStopped LookAndFeels(cxLookAndFeelsModule);
    TModuleStopped Painters(cxLookAndFeelPaintersModule);
    EXPECT_EQ(RootLookAndFeel(), nullptr);
    EXPECT_EQ(cxLookAndFeelPaintersManager, nullptr);
    EXPECT_EQ(cxSystemPaletteChangedListener(), nullptr);
    EXPECT_FALSE(IsWindow(Wnd));
    EXPECT_EQ(Office11ColorsUserCount(), ColourUsers - 1);
    // Without a root or a manager a look and feel still works, painterless.
    auto L = NewLookAndFeel();
    EXPECT_EQ(L->MasterLookAndFeel(), nullptr);
    EXPECT_EQ(L->Kind(), lfUltraFlat);
    EXPECT_EQ(L->Painter(), nullptr);
    TOwned<TcxLookAndFeelController> C(New<TcxLookAndFeelController>(nullptr));
    EXPECT_EQ(C->Kind(), lfUltraFlat);
    EXPECT_TRUE(C->NativeStyle());
    // With no root there is nowhere to write these to. No check follows, because what matters is
    // that the calls return.
    C->SetKind(lfFlat);
    C->Reset();
    // A manager registers and removes painters with no root to refresh.
    TOwned<TcxLookAndFeelPaintersManager> M(New<TcxLookAndFeelPaintersManager>());
    EXPECT_TRUE(M->Register(NewPainter(u"Alone")));
    EXPECT_TRUE(M->Unregister(u"Alone"));
  }
  EXPECT_NE(RootLookAndFeel(), nullptr);
  EXPECT_NE(cxSystemPaletteChangedListener(), nullptr);
  // Restarting has to take the colours exactly once, or the count would creep up with every stop
  // and start.
  EXPECT_EQ(Office11ColorsUserCount(), ColourUsers);
}
