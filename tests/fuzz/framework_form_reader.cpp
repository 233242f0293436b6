// Arbitrary bytes as a form description: the reader must either build the
// components or raise a framework exception, never crash or hang. What it
// accepts is written back and read again.
#include "Framework.h"

namespace {

// Gives the form reader a component with many kinds of property and checks that its text form is
// stable. The entry point builds a root from the input, writes it as text, reads that text into a
// second root and compares the two texts. The Published tables tie property names to the fields
// and accessors that streaming uses. Components nest by ownership, so the tree that was read is
// the tree that gets written.
NV_ENUM(TFuzzKind, fkOne, fkTwo, fkThree)

class TFuzzSub : public TPersistent {
  NV_CLASS(TFuzzSub, TPersistent)
 public:
  String Name;
  TSet<TFuzzKind> Style;
  TBytes Data;
  static void Published(TPropertyTable& P) {
    P.Property(u"Name", &TFuzzSub::Name, &TFuzzSub::Name);
    P.Property(u"Style", &TFuzzSub::Style, &TFuzzSub::Style).SetDefault(0);
  }
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        u"Data",
        [this](TStream* S) {
          // Sizing to the whole stream first makes a repeated read replace the old bytes, not
          // append to them.
          Data.resize(size_t(S->Size()));
          if (!Data.empty()) S->ReadBuffer(Data.data(), Integer(Data.size()));
        },
        [this](TStream* S) {
          if (!Data.empty()) S->WriteBuffer(Data.data(), Integer(Data.size()));
        },
        !Data.empty());
  }
};

class TFuzzItem : public TCollectionItem {
  NV_CLASS(TFuzzItem, TCollectionItem)
 public:
  Integer Width = 0;
  TFuzzKind Kind = fkOne;
  static void Published(TPropertyTable& P) {
    P.Property(u"Width", &TFuzzItem::Width, &TFuzzItem::Width).SetDefault(0);
    P.Property(u"Kind", &TFuzzItem::Kind, &TFuzzItem::Kind).SetDefault(fkOne);
  }
};

class TFuzzComp : public TComponent {
  NV_CLASS(TFuzzComp, TComponent)
 public:
  // Sub, Items and Coll must exist before reading starts: they are published without a setter, so
  // a reader can only fill the objects made here.
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    Sub = New<TFuzzSub>();
    Items = New<TStringList>();
    Coll = New<TOwnedCollection>(this, ClassOf<TFuzzItem>());
  }
  void Destroy() override {
    FreeAndNil(Coll);
    FreeAndNil(Items);
    FreeAndNil(Sub);
    // Withdraws the free notification while this object is still whole, before the inherited
    // teardown.
    SetRef(nullptr);
    inherited::Destroy();
  }
  // The old target is released before Ref is overwritten: going from A to B unregisters from A,
  // then registers with B. Null only releases.
  void SetRef(TFuzzComp* C) {
    if (Ref) Ref->RemoveFreeNotification(this);
    Ref = C;
    if (C) C->FreeNotification(this);
  }
  TFuzzComp* GetRef() const { return Ref; }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    // Without this, a later SetRef would call into a component already destroyed.
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
  }
  // Empty on purpose: it gives OnClick a published method to name.
  void Clicked(TObject*) {}
  bool HasParent() const override { return true; }
  // A value of another class leaves Parent null.
  void SetParentComponent(TComponent* Value) override { Parent = dynamic_cast<TFuzzComp*>(Value); }
  TComponent* GetParentComponent() const override { return Parent; }
  // Children are the owned components, which matches GetChildOwner returning this component.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (Integer I = 0; I < ComponentCount(); ++I) Proc(Components(I));
  }
  TComponent* GetChildOwner() override { return this; }

  Integer Left = 0;
  Int64 Big = 0;
  bool Flag = false;
  double Ratio = 0;
  String Caption;
  Char Letter = u'a';
  TFuzzKind Kind = fkOne;
  TFuzzSub* Sub = nullptr;
  TStringList* Items = nullptr;
  TOwnedCollection* Coll = nullptr;
  TFuzzComp* Ref = nullptr;
  TFuzzComp* Parent = nullptr;
  TNotifyEvent OnClick;

  static void Published(TPropertyTable& P) {
    P.Property(u"Left", &TFuzzComp::Left, &TFuzzComp::Left);
    // The defaults here equal the fields' initial values, so a property omitted for being at its
    // default reads back the same.
    P.Property(u"Big", &TFuzzComp::Big, &TFuzzComp::Big).SetDefault(0);
    P.Property(u"Flag", &TFuzzComp::Flag, &TFuzzComp::Flag).SetDefault(0);
    P.Property(u"Ratio", &TFuzzComp::Ratio, &TFuzzComp::Ratio);
    P.Property(u"Caption", &TFuzzComp::Caption, &TFuzzComp::Caption);
    P.Property(u"Letter", &TFuzzComp::Letter, &TFuzzComp::Letter).SetDefault(u'a');
    P.Property(u"Kind", &TFuzzComp::Kind, &TFuzzComp::Kind).SetDefault(fkOne);
    P.Property(u"Sub", &TFuzzComp::Sub, nullptr);
    P.Property(u"Items", &TFuzzComp::Items, nullptr);
    P.Property(u"Coll", &TFuzzComp::Coll, nullptr);
    P.Property(u"Ref", &TFuzzComp::GetRef, &TFuzzComp::SetRef);
    P.Property(u"OnClick", &TFuzzComp::OnClick, &TFuzzComp::OnClick);
    P.Method(u"Clicked", &TFuzzComp::Clicked);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  // The static initialiser registers the class once per process, however many inputs follow.
  static const bool Registered = [] {
    RegisterClasses({TFuzzComp::StaticClass()});
    return true;
  }();
  (void)Registered;
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  try {
    TOwned<TComponent> Root(ReadComponentText(S.get(), nullptr));
    String Text = ComponentToText(Root.get());
    TOwned<TComponent> Again(ReadComponentText(Text, nullptr));
    if (ComponentToText(Again.get()) != Text) __builtin_trap();  // the writer must round-trip
  } catch (Exception&) {
    // A clear error is the right answer to bad input.
  }
  return 0;
}
