// Object model: phased construction and destruction, class references,
// class-side virtuals, registry, events, interfaces, exception classes, and a
// class's property table first asked for on two threads.
#include "Framework.h"

#include <gtest/gtest.h>

#include <thread>

#include "NvStartGate.h"

namespace {

// The tests run small class families through the framework and compare what those classes record.
// TBase and its descendants append a line to this log from their lifecycle hooks, so a whole
// construction or destruction can be checked as one ordered list. The log is shared, so a test
// clears it just before the steps it measures. The class reference and registry tests reuse the
// same family, while the event and interface tests bring their own types. Registrations and groups
// outlive the calls that make them, so the order of steps inside the registry tests matters.
std::vector<std::string> gLog;

class TBase : public TObject {
  NV_CLASS(TBase, TObject)
 public:
  // Class-side virtuals live in a nested metaclass that derives from the parent's one, so a class
  // reference dispatches them without an object. The inherited constructors are taken over
  // unchanged.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual String Description() const { return u"base"; }
  };
  virtual void Create() {  // the root of this family's virtual constructor
    inherited::Create();
    // Kind() is virtual and is called while the base part is still being created. For a TDerived
    // it yields "Base.Create:derived"; the same call from a C++ constructor of TBase would have
    // stopped at TBase's own version.
    gLog.push_back("Base.Create:" + UTF8Encode(Kind()));
  }
  void Destroy() override {
    // Logged before the inherited call, so the log shows destruction running from the most derived
    // class down to the root.
    gLog.push_back("Base.Destroy:" + UTF8Encode(Kind()));
    inherited::Destroy();
  }
  void AfterConstruction() override { gLog.push_back("AfterConstruction"); }
  void BeforeDestruction() override { gLog.push_back("BeforeDestruction"); }
  virtual String Kind() const { return u"base"; }
};

class TDerived : public TBase {
  NV_CLASS(TDerived, TBase)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    String Description() const override { return u"derived"; }
  };
  void Create() override {
    inherited::Create();
    gLog.push_back("Derived.Create");
  }
  void Destroy() override {
    gLog.push_back("Derived.Destroy");
    inherited::Destroy();
  }
  String Kind() const override { return u"derived"; }
};

// Inherits the class-side virtuals of TDerived without declaring any.
class TLeaf : public TDerived {
  NV_CLASS(TLeaf, TDerived)
};

class TFailing : public TBase {
  NV_CLASS(TFailing, TBase)
 public:
  void Create() override {
    inherited::Create();
    // Thrown after the inherited call, so the base part is already created and logged when the
    // failure happens.
    throw EInvalidOperation(u"no");
  }
};

TEST(ObjectModel, VirtualCallsInCreateAndDestroyReachTheMostDerivedOverride) {
  gLog.clear();
  TBase* Obj = New<TDerived>();
  Obj->Free();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Base.Create:derived", "Derived.Create", "AfterConstruction",
                                            "BeforeDestruction", "Derived.Destroy", "Base.Destroy:derived"}));
}

TEST(ObjectModel, FailingCreateRunsTheFinalisationChainAndRethrows) {
  gLog.clear();
  EXPECT_THROW(New<TFailing>(), EInvalidOperation);
  // Neither AfterConstruction nor BeforeDestruction appears, since the object was never complete.
  // Destroy still runs, so an override must cope with fields that Create did not get to set. Kind
  // is "base" because TFailing does not override it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Base.Create:base", "Base.Destroy:base"}));
}

TEST(ObjectModel, ClassReferencesCreateTheReferencedClassAndReachClassSideOverrides) {
  TClassRef<TBase> Ref = ClassOf<TLeaf>();
  // TLeaf declares no TMeta of its own, so the call lands in the one of TDerived.
  EXPECT_EQ(Ref->Description(), u"derived");
  EXPECT_EQ(ClassOf<TBase>()->Description(), u"base");
  gLog.clear();
  // A typed reference runs the virtual Create that TBase introduced, which is why the log fills
  // here, unlike with the plain TClass below.
  TBase* Obj = Ref.Create();
  EXPECT_EQ(Obj->ClassName(), u"TLeaf");
  EXPECT_EQ(gLog.front(), "Base.Create:derived");
  EXPECT_EQ(Obj->ClassMeta()->Description(), u"derived");
  // A plain TClass runs only TObject's part, like any class without a
  // virtual constructor.
  gLog.clear();
  TObject* Other = TDerived::StaticClass()->Create();
  EXPECT_TRUE(Other->IsExactly<TDerived>());
  // Compared before Free, because destruction appends its own entries to the same log.
  EXPECT_EQ(gLog, (std::vector<std::string>{"AfterConstruction"}));
  Other->Free();

  EXPECT_TRUE(Obj->InheritsFrom(TBase::StaticClass()));
  EXPECT_TRUE(Obj->Is<TDerived>());
  // Is accepts descendants, IsExactly does not: a TLeaf is a TDerived, but its exact class is
  // TLeaf.
  EXPECT_FALSE(Obj->IsExactly<TDerived>());
  EXPECT_TRUE(Obj->IsExactly<TLeaf>());
  EXPECT_EQ(Obj->ClassParent(), TDerived::StaticClass());
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  EXPECT_NO_THROW(Obj->As<TBase>());
  EXPECT_THROW(Obj->As<TList>(), EInvalidCast);
  // The same check for a class reference instead of an object: TLeaf does not descend from TList.
  EXPECT_THROW(ClassRefCast<TList>(TLeaf::StaticClass()), EInvalidCast);
  try {
    Obj->As<TList>();
  } catch (EInvalidCast& E) {
    EXPECT_EQ(E.Message(), u"Invalid class typecast");
  }
  Obj->Free();
}

// Only the test below asks for its properties, so their table is made there.
class TPublishedOnThreads : public TObject {
  NV_CLASS(TPublishedOnThreads, TObject)
 public:
  Integer Width() const { return FWidth; }
  void SetWidth(Integer V) { FWidth = V; }
  static void Published(TPropertyTable& P) { P.Property(u"Width", &TPublishedOnThreads::Width, &TPublishedOnThreads::SetWidth); }

 private:
  Integer FWidth = 0;
};

TEST(ObjectModel, TwoThreadsFindAClassPropertyFirstInOneTable) {
  TClass Class = TPublishedOnThreads::StaticClass();
  // The gate is set for two arrivals, so neither thread starts its look-up before the other is
  // ready. Without it the first could finish the table before the second had begun.
  nv::test::TStartGate Start(2);
  const TPropInfo* Found[2] = {};
  std::thread Threads[2];
  for (int I = 0; I < 2; ++I)
    Threads[I] = std::thread([&, I] {
      // The index is captured by value, since the loop variable changes while the threads run; the
      // other names are captured by reference and outlive the threads.
      Start.ArriveAndWait();
      Found[I] = Class->FindProperty(u"Width");
    });
  // Each thread writes only its own slot, and the slots are read after the join, so they need no
  // lock.
  for (auto& T : Threads) T.join();
  ASSERT_NE(Found[0], nullptr);
  // The addresses are compared, not the contents: two tables built side by side would hold equal
  // entries at different addresses.
  EXPECT_EQ(Found[0], Found[1]);
  EXPECT_EQ(Found[0], Class->FindProperty(u"Width"));
}

TEST(ObjectModel, AbstractClassesCannotBeCreatedThroughAReference) {
  TClass Stream = TStream::StaticClass();
  EXPECT_TRUE(Stream->IsAbstract());
  EXPECT_THROW(Stream->Create(), EAbstractError);
}

TEST(ObjectModelDeathTest, ObjectsOutsideTheFactoriesAbort) {
  // This style starts the test program anew for the dying statement instead of only forking, which
  // matters because other tests here start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH({ TDerived Local; }, "created outside New");
  // An object made by New has to end through Free; a bare delete skips that path and must abort.
  EXPECT_DEATH(
      {
        TList* L = New<TList>();
        delete L;
      },
      "without Free");
}

TEST(ClassRegistry, FindsClassesByNameIgnoringAsciiCaseOnly) {
  RegisterClasses({TDerived::StaticClass(), TLeaf::StaticClass()});
  // FindClass throws for an unknown name, while GetClass returns null, as the checks below show.
  EXPECT_EQ(FindClass(u"tderived"), TDerived::StaticClass());
  EXPECT_EQ(GetClass(u"TLEAF"), TLeaf::StaticClass());
  EXPECT_EQ(GetClass(u"TBase"), TBase::StaticClass());  // ancestors come along
  EXPECT_EQ(GetClass(u"TDer\u0131ved"), nullptr);       // dotless i is not an i
  EXPECT_EQ(GetClass(u"TNothing"), nullptr);
  try {
    FindClass(u"TNothing");
    FAIL();
  } catch (EClassNotFound& E) {
    EXPECT_EQ(E.Message(), u"Class TNothing not found");
  }
  UnRegisterClass(TLeaf::StaticClass());
  EXPECT_EQ(GetClass(u"TLeaf"), nullptr);
}

// A class grouped with another belongs, with its descendants, to that
// class's group, or to the class itself when that one has none.
TEST(ClassRegistry, ClassGroupsFollowAncestryAndGrouping) {
  // Holds only while nothing in this family has been grouped, so it has to come before the calls
  // below.
  EXPECT_EQ(ClassGroupOf(TFailing::StaticClass()), nullptr);
  // TFailing has no group yet, so it stands as the group itself. TLeaf follows through its parent
  // TDerived, but the ancestor TBase is not drawn in.
  GroupDescendentsWith(TDerived::StaticClass(), TFailing::StaticClass());
  EXPECT_EQ(ClassGroupOf(TDerived::StaticClass()), TFailing::StaticClass());
  EXPECT_EQ(ClassGroupOf(TLeaf::StaticClass()), TFailing::StaticClass());
  EXPECT_EQ(ClassGroupOf(TBase::StaticClass()), nullptr);
  StartClassGroup(TBase::StaticClass());
  GroupDescendentsWith(TFailing::StaticClass(), TObject::StaticClass());
  StartClassGroup(TObject::StaticClass());
  // The look-up goes from TLeaf to its parent TDerived, from there to TFailing, and on to TObject,
  // which has started a group of its own.
  EXPECT_EQ(ClassGroupOf(TLeaf::StaticClass()), TObject::StaticClass());
  EXPECT_EQ(ClassGroupOf(TBase::StaticClass()), TBase::StaticClass());
  // Groups that name each other end the look-up.
  GroupDescendentsWith(TObject::StaticClass(), TFailing::StaticClass());
  // TFailing and TObject now point at each other. Only a non-null answer is required; which of
  // them is returned is left open.
  EXPECT_NE(ClassGroupOf(TLeaf::StaticClass()), nullptr);
  EXPECT_EQ(ActivateClassGroup(TBase::StaticClass()), nullptr);
  // The return value is the group that was active before the call, so this second call reads back
  // the TBase set by the first.
  EXPECT_EQ(ActivateClassGroup(nullptr), TBase::StaticClass());
}

// ---------------------------------------------------------------------------
class THandler : public TObject {
  NV_CLASS(THandler, TObject)
 public:
  int Calls = 0;
  void OnA(TObject*) { ++Calls; }
  // Adds 10 where OnA adds 1, so a total of 11 proves that each handler ran exactly once.
  void OnB(TObject*) { Calls += 10; }
  void Veto(TObject*, bool& AAllow) { AAllow = false; }
};

TEST(Events, EqualityComparesObjectAndMethod) {
  TOwned<THandler> H1(New<THandler>()), H2(New<THandler>());
  TNotifyEvent A1(H1.get(), &THandler::OnA), A1b(H1.get(), &THandler::OnA);
  TNotifyEvent B1(H1.get(), &THandler::OnB), A2(H2.get(), &THandler::OnA);
  EXPECT_TRUE(A1 == A1b);
  EXPECT_FALSE(A1 == B1);
  EXPECT_FALSE(A1 == A2);
  TNotifyEvent Nil;
  EXPECT_TRUE(Nil == nullptr);
  EXPECT_FALSE(Assigned(Nil));
  // Calling an empty event is an exception that can be caught, not a jump through a null pointer.
  EXPECT_THROW(Nil(nullptr), EInvalidPointer);
  A1(nullptr);
  B1(nullptr);
  EXPECT_EQ(H1->Calls, 11);
  // The cast goes through TObject first, because the address of a base part may differ from that
  // of the whole object.
  EXPECT_EQ(A1.Data(), static_cast<void*>(static_cast<TObject*>(H1.get())));

  // Closures equal only their own copies.
  int N = 0;
  auto C1 = TNotifyEvent::Bind([&N](TObject*) { ++N; });
  // Same text as the closure above, yet a separate object, so the two must not compare equal.
  auto C2 = TNotifyEvent::Bind([&N](TObject*) { ++N; });
  auto C1Copy = C1;
  EXPECT_TRUE(C1 == C1Copy);
  EXPECT_FALSE(C1 == C2);
  C1(nullptr);
  EXPECT_EQ(N, 1);
}

TEST(Events, FlagsPassedByReferenceReachTheCaller) {
  TOwned<THandler> H(New<THandler>());
  TEvent<void(TObject*, bool&)> E(H.get(), &THandler::Veto);
  bool Allow = true;
  E(nullptr, Allow);
  EXPECT_FALSE(Allow);
  // An untyped method converts back only to its own signature.
  EXPECT_THROW(TNotifyEvent(E.Method()), EInvalidCast);
  // Taking the untyped method and converting it back to the same signature loses neither the
  // object nor the method.
  EXPECT_TRUE((TEvent<void(TObject*, bool&)>(E.Method()) == E));
}

// ---------------------------------------------------------------------------
class IFirst : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{5C1E7A2B-0001-4D3E-9F00-00AA00BB00CC}");
  virtual int First() = 0;
};
class ISecond : public virtual IInterface {
 public:
  virtual int Second() = 0;
};
// IInterface is a virtual base of both interfaces, so IFirst and ISecond share one IInterface part
// in this object instead of carrying one each.
class TBoth : public TInterfacedPersistent, public IFirst, public ISecond {
  NV_CLASS(TBoth, TInterfacedPersistent)
 public:
  int First() override { return 1; }
  int Second() override { return 2; }
};

TEST(Interfaces, SupportsReturnsTheInterfaceOrNil) {
  TOwned<TBoth> Obj(New<TBoth>());
  TOwned<TList> Other(New<TList>());
  ASSERT_NE(Supports<IFirst>(Obj.get()), nullptr);
  // Starting from a plain TObject pointer forces a run-time look-up, since the static type says
  // nothing about ISecond.
  EXPECT_EQ(Supports<ISecond>(static_cast<TObject*>(Obj.get()))->Second(), 2);
  EXPECT_EQ(Supports<IFirst>(Other.get()), nullptr);
  IFirst* I = nullptr;
  EXPECT_TRUE(Supports(Obj.get(), I));
  EXPECT_EQ(I->First(), 1);
  EXPECT_EQ(GUIDToString(IFirst::IID), u"{5C1E7A2B-0001-4D3E-9F00-00AA00BB00CC}");
  // Lower-case digits are accepted on input, while the text form above comes out in upper case.
  EXPECT_EQ(StringToGUID(u"{5c1e7a2b-0001-4d3e-9f00-00aa00bb00cc}"), IFirst::IID);
  EXPECT_THROW(StringToGUID(u"{5C1E7A2B-0001}"), EConvertError);

  // Interface references of one object share its identity.
  TOwned<TBoth> Obj2(New<TBoth>());
  // Declared after both objects, so it is destroyed first, while the interfaces it lists still
  // exist.
  TOwned<TInterfaceList> L(New<TInterfaceList>());
  L->Add(static_cast<IFirst*>(Obj.get()));
  L->Add(static_cast<ISecond*>(Obj2.get()));
  // Added as ISecond and searched as IFirst: the pointers differ, but the object is the same, so
  // index 1 is found.
  EXPECT_EQ(L->IndexOf(static_cast<IFirst*>(Obj2.get())), 1);
  // Remove returns the index the entry had, here 0.
  EXPECT_EQ(L->Remove(static_cast<ISecond*>(Obj.get())), 0);
  EXPECT_EQ(L->Count(), 1);
  EXPECT_THROW(L->Items(3), EListError);
}

// ---------------------------------------------------------------------------
TEST(Exceptions, HierarchyAndTexts) {
  // The archive library tells these apart in this order.
  EXPECT_TRUE((std::is_base_of_v<EFilerError, EReadError>));
  EXPECT_TRUE((std::is_base_of_v<EStreamError, EFOpenError>));
  // A handler for filer errors therefore lets a file that cannot be opened or created pass by.
  EXPECT_FALSE((std::is_base_of_v<EFilerError, EFOpenError>));
  EXPECT_FALSE((std::is_base_of_v<EFilerError, EFCreateError>));
  EXPECT_TRUE((std::is_base_of_v<EFilerError, EClassNotFound>));

  EXPECT_THROW(Abort(), EAbort);
  try {
    Assert(false);
  } catch (EAssertionFailed& E) {
    EXPECT_EQ(E.Message(), u"Assertion failure");
  }
  EListError E(SListIndexError, {5});
  EXPECT_EQ(E.Message(), u"List index out of bounds (5)");
  EXPECT_EQ(E.ClassName(), u"EListError");
  // what() gives UTF-8: U+00E7 becomes the two bytes C3 A7.
  EXPECT_STREQ(EConvertError::CreateFmt(u"\u00e7 %s", {u"x"}).what(), "\xc3\xa7 x");
  EInOutError Io(u"disk", 5);
  EXPECT_EQ(Io.ErrorCode, 5);

  // Returning false leaves the record's built-in text in use. Only Id 7 is answered, so Loaded
  // takes the new format and gives "loaded 3", while Fallback keeps its own text.
  SetResStringLoader([](Integer Id, String& Text) {
    if (Id != 7) return false;
    Text = u"loaded %d";
    return true;
  });
  static const TResStringRec Loaded{7, u"default %d"}, Fallback{8, u"fallback"};
  EXPECT_EQ(Exception(Loaded, {3}).Message(), u"loaded 3");
  EXPECT_EQ(LoadResString(Fallback), u"fallback");
  // The loader is global, so it is removed here to keep later tests on the built-in texts.
  SetResStringLoader(nullptr);
}

// TFinally: its action runs on every exit; on a normal exit the action's
// exception reaches the caller, while another is on its way the first wins.
TEST(Finally, RunsOnEveryExitAndKeepsTheFirstException) {
  int Runs = 0;
  { TFinally F([&] { ++Runs; }); }
  EXPECT_EQ(Runs, 1);
  EXPECT_THROW({ TFinally F([&] { ++Runs; }); throw EListError(u"body"); }, EListError);
  EXPECT_EQ(Runs, 2);
  EXPECT_THROW({ TFinally F([] { throw EConvertError(u"cleanup"); }); }, EConvertError);
  try {
    TFinally F([&] {
      // Counted before the throw, so the final 3 proves that the action ran even though its
      // exception was dropped in favour of the one from the body.
      ++Runs;
      throw EConvertError(u"cleanup");
    });
    throw EListError(u"body");
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), u"body");
  }
  EXPECT_EQ(Runs, 3);
}

}  // namespace
