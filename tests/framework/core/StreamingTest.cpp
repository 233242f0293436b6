// Form descriptions read into live components and written back.
#include "Framework.h"

#include <gtest/gtest.h>

namespace {

// Form descriptions in text are read into small test components, whose state is checked directly,
// then written out and read again. The classes list their streamed properties in Published and
// pass data without a plain property through DefineProperties. Classes named in a text are found
// in the registry, which gRegistration fills before the tests run. TTestForm serves as the root
// that owns the components read under it, while nesting is kept apart in parent links, set by
// SetParentComponent and handed back by GetChildren for writing. Loaded records its calls in
// gLoadLog, which shows when references were resolved.
NV_ENUM(TTestAlign, alNone, alTop, alBottom, alClient)
NV_ENUM(TTestFontStyle, fsBold, fsItalic, fsUnderline)
NV_ENUM(TButtonKind, bkGlyph, bkEllipsis, bkDown)
using TTestFontStyles = TSet<TTestFontStyle>;

const TIdentMap& ColorIdents() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for any property table that uses it.
  static const TIdentMap M{
      [](const String& Ident, Int64& V) {
        // Each direction returns false for a name or value it does not know and leaves the output
        // untouched, so the caller can tell a miss from a match.
        if (SameText(Ident, u"clRed")) V = 0xFF;
        else if (SameText(Ident, u"clBtnFace")) V = Int64(0xFF00000F);
        else return false;
        return true;
      },
      [](Int64 V, String& Ident) {
        // The comparison is made in 64 bits. A Cardinal widens to a positive number and matches; a
        // signed 32-bit field with the same bits would widen to a negative one and miss.
        if (V == 0xFF) Ident = u"clRed";
        else if (V == Int64(0xFF00000F)) Ident = u"clBtnFace";
        else return false;
        return true;
      }};
  return M;
}

class TTestFont : public TPersistent {
  NV_CLASS(TTestFont, TPersistent)
 public:
  String Name = u"Tahoma";
  Integer Height = -11;
  TTestFontStyles Style;
  Cardinal Color = 0;
  static void Published(TPropertyTable& P) {
    P.Property(u"Name", &TTestFont::Name, &TTestFont::Name);
    // The default must equal the field's initial value. A value equal to the default is not
    // written, so on reading the new object has to start with it already.
    P.Property(u"Height", &TTestFont::Height, &TTestFont::Height).SetDefault(-11);
    P.Property(u"Style", &TTestFont::Style, &TTestFont::Style).SetDefault(0);
    P.Property(u"Color", &TTestFont::Color, &TTestFont::Color).SetDefault(0).SetIdents(ColorIdents());
  }
};

class TTestPicture : public TPersistent {
  NV_CLASS(TTestPicture, TPersistent)
 public:
  TBytes Data;
  void DefineProperties(TFiler* Filer) override {
    inherited::DefineProperties(Filer);
    // The two closures move the bytes, and the last argument tells whether there is anything to
    // write, so an empty picture leaves no entry.
    Filer->DefineBinaryProperty(
        u"Data",
        [this](TStream* S) {
          // Sized from the stream first, which also drops any earlier content. An empty stream
          // skips the read, as there is no buffer to read into.
          Data.resize(size_t(S->Size()));
          if (!Data.empty()) S->ReadBuffer(Data.data(), Integer(Data.size()));
        },
        [this](TStream* S) {
          if (!Data.empty()) S->WriteBuffer(Data.data(), Integer(Data.size()));
        },
        !Data.empty());
  }
};

class TTestItem : public TCollectionItem {
  NV_CLASS(TTestItem, TCollectionItem)
 public:
  Integer Width = 0;
  TButtonKind Kind = bkGlyph;
  bool Default = false;
  // The defaults repeat the initial values of the fields, so an untouched item is written with no
  // properties, and the empty "item end" in the sample reads back as the same state.
  static void Published(TPropertyTable& P) {
    P.Property(u"Default", &TTestItem::Default, &TTestItem::Default).SetDefault(0);
    P.Property(u"Kind", &TTestItem::Kind, &TTestItem::Kind).SetDefault(bkGlyph);
    P.Property(u"Width", &TTestItem::Width, &TTestItem::Width).SetDefault(0);
  }
};

// Filled by Loaded across all tests; a test that compares it clears it first.
std::vector<std::string> gLoadLog;

class TTestControl : public TComponent {
  NV_CLASS(TTestControl, TComponent)
 public:
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    // The owned objects must exist before any property is read: Font, Items, Picture and Buttons
    // have no setter, so the reader fills these instances instead of assigning new ones.
    FFont = New<TTestFont>();
    FItems = New<TStringList>();
    FPicture = New<TTestPicture>();
    FButtons = New<TOwnedCollection>(this, ClassOf<TTestItem>());
  }
  void Destroy() override {
    // Freed in the reverse order of creation, before the inherited part goes. The fields start as
    // null, so this also works when Create stopped half-way.
    FreeAndNil(FButtons);
    FreeAndNil(FPicture);
    FreeAndNil(FItems);
    FreeAndNil(FFont);
    inherited::Destroy();
  }

  String Caption() const { return FCaption; }
  void SetCaption(const String& V) {
    FCaption = V;
    // Remembers the state at the moment of the latest call, so setting the caption after loading
    // turns it back to false.
    SawLoading = ComponentState().Contains(csLoading) && ComponentState().Contains(csReading);
  }
  TTestFont* Font() const { return FFont; }
  TStringList* Items() const { return FItems; }
  TTestPicture* Picture() const { return FPicture; }
  TCollection* Buttons() const { return FButtons; }
  TTestControl* Buddy() const { return FBuddy; }
  void SetBuddy(TTestControl* V) {
    // The old buddy is released from its duty to notify before the new one is registered, so the
    // control hears only from the buddy it currently refers to. Null simply clears the link.
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = V;
    if (V) V->FreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    // Without this, FBuddy would dangle once the other control is freed. Other components also
    // send notices here, hence the comparison.
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParentComp; }
  void SetParentComponent(TComponent* Value) override {
    FParentComp = Value;
    // Both directions of the link are set here: the child remembers its parent, and a parent of
    // this family lists the child. The form is a TTestControl too, so its direct children are
    // listed as well.
    if (auto* P = dynamic_cast<TTestControl*>(Value)) P->FChildren.push_back(this);
  }
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (TComponent* C : FChildren) Proc(C);
  }
  void Loaded() override {
    // The suffix shows whether the reference was already resolved when Loaded ran. "Next+buddy"
    // proves it even though Cancel comes later in the text.
    gLoadLog.push_back(UTF8Encode(Name()) + (Buddy() ? "+buddy" : ""));
    inherited::Loaded();
  }

  TTestAlign Align = alNone;
  bool Enabled = true;
  // Must match the default in Published, which is a bit mask: alTop is 1, so 1 << alTop is 2. An
  // empty set is 0, differs from it, and is therefore written as "Anchors = []".
  TSet<TTestAlign> Anchors{alTop};
  double Ratio = 0;
  Integer Left = 0;
  TNotifyEvent OnClick;
  bool SawLoading = false;
  std::vector<TComponent*> FChildren;

  static void Published(TPropertyTable& P) {
    P.Property(u"Align", &TTestControl::Align, &TTestControl::Align).SetDefault(alNone);
    P.Property(u"Anchors", &TTestControl::Anchors, &TTestControl::Anchors).SetDefault(1 << alTop);
    P.Property(u"Buddy", &TTestControl::Buddy, &TTestControl::SetBuddy);
    // No setter, as for Font, Items and Picture: what is streamed goes into the existing object.
    P.Property(u"Buttons", &TTestControl::Buttons, nullptr);
    P.Property(u"Caption", &TTestControl::Caption, &TTestControl::SetCaption);
    P.Property(u"Enabled", &TTestControl::Enabled, &TTestControl::Enabled).SetDefault(true);
    P.Property(u"Font", &TTestControl::Font, nullptr);
    P.Property(u"Items", &TTestControl::Items, nullptr);
    P.Property(u"Left", &TTestControl::Left, &TTestControl::Left);
    P.Property(u"Picture", &TTestControl::Picture, nullptr);
    P.Property(u"Ratio", &TTestControl::Ratio, &TTestControl::Ratio);
    P.Property(u"OnClick", &TTestControl::OnClick, &TTestControl::OnClick);
  }

 private:
  String FCaption;
  TTestFont* FFont = nullptr;
  TStringList* FItems = nullptr;
  TTestPicture* FPicture = nullptr;
  TOwnedCollection* FButtons = nullptr;
  TTestControl* FBuddy = nullptr;
  TComponent* FParentComp = nullptr;
};

class TTestForm : public TTestControl {
  NV_CLASS(TTestForm, TTestControl)
 public:
  // Not a published property; it is streamed through DefineProperties below.
  Integer PixelsPerInch = 96;
  std::vector<std::string> Clicks;
  TNotifyEvent OnCreate;
  void FormCreate(TObject*) { Clicks.push_back("create"); }
  // The cast is unchecked, so the sender must be a component, as it is for events fired by the
  // controls here.
  void ButtonClick(TObject* Sender) { Clicks.push_back(UTF8Encode(static_cast<TComponent*>(Sender)->Name())); }
  // Published under its name but with a different signature, so "OnCreate = Veto" finds a method
  // and must still be refused.
  void Veto(TObject*, bool&) {}
  void DefineProperties(TFiler* Filer) override {
    inherited::DefineProperties(Filer);
    // The last argument is always true, so the value is written even when it is still 96.
    Filer->DefineProperty(
        u"PixelsPerInch", [this](TReader* R) { PixelsPerInch = R->ReadInteger(); },
        [this](TWriter* W) { W->WriteInteger(PixelsPerInch); }, true);
  }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // The form owns nested components too, so the list is filtered by parent. In the sample,
    // Panel1 and Cancel pass; Next has Panel1 as its parent and is reached through that control
    // instead, which keeps it from being written twice.
    for (Integer I = 0; I < ComponentCount(); ++I)
      if (Components(I)->GetParentComponent() == this) Proc(Components(I));
    (void)Root;
  }
  static void Published(TPropertyTable& P) {
    P.Property(u"OnCreate", &TTestForm::OnCreate, &TTestForm::OnCreate);
    // Handlers are entered by name so that text such as "OnCreate = FormCreate" can be bound to a
    // method of the root.
    P.Method(u"FormCreate", &TTestForm::FormCreate);
    P.Method(u"ButtonClick", &TTestForm::ButtonClick);
    P.Method(u"Veto", &TTestForm::Veto);
  }
};

struct Registration {
  // TStringList is registered although it is no component: a text naming it as a form then fails
  // as a read error, not as an unknown class.
  Registration() { RegisterClasses({TTestControl::StaticClass(), TTestForm::StaticClass(), TStringList::StaticClass()}); }
} gRegistration;

// Next refers to Cancel before Cancel has been read, and its handler belongs to the form, not to
// Next. The '+' joins two literals into one list entry, and the binary data runs over two lines.
const char16_t* kForm = uR"(object Form1: TTestForm
  Caption = 'Kurulum Yolu Se'#231'imi'
  Font.Name = 'Segoe UI'
  Font.Height = -12
  Font.Style = [fsBold, fsItalic]
  Font.Color = clBtnFace
  OnCreate = FormCreate
  PixelsPerInch = 120
  object Panel1: TTestControl
    Align = alClient
    Anchors = []
    Left = $10
    object Next: TTestControl
      Caption = '&'#304'leri'
      Enabled = False
      Ratio = 1.5
      Buddy = Cancel
      OnClick = ButtonClick
      Items.Strings = (
        'one'
        'it''s two' +
        ' continued')
      Buttons = <
        item
          Default = True
          Kind = bkEllipsis
          Width = 40
        end
        item
        end>
      Picture.Data = {
        0A0B0C
        0D}
    end
  end
  object Cancel: TTestControl
    Caption = #304#351'lem Tamamland'#305'. '
  end
end
)";

TEST(FormReader, BuildsTheTreeWithPropertiesCollectionsBinaryAndEvents) {
  gLoadLog.clear();
  // With no root given, the reader creates one from the class named in the text. Root frees it
  // together with the components it owns.
  TOwned<TComponent> Root(ReadComponentText(kForm, nullptr));
  auto* Form = dynamic_cast<TTestForm*>(Root.get());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->Name(), u"Form1");
  // Character code 231 is U+00E7 and joins the quoted parts on either side without a gap.
  EXPECT_EQ(Form->Caption(), u"Kurulum Yolu Se\u00e7imi");
  EXPECT_EQ(Form->Font()->Name, u"Segoe UI");
  EXPECT_EQ(Form->Font()->Height, -12);
  EXPECT_EQ(Form->Font()->Style, (TTestFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(Form->Font()->Color, 0xFF00000Fu);
  EXPECT_EQ(Form->PixelsPerInch, 120);

  auto* Panel = dynamic_cast<TTestControl*>(Form->FindComponent(u"Panel1"));
  auto* Next = dynamic_cast<TTestControl*>(Form->FindComponent(u"Next"));
  auto* Cancel = dynamic_cast<TTestControl*>(Form->FindComponent(u"Cancel"));
  ASSERT_TRUE(Panel && Next && Cancel);
  EXPECT_EQ(Next->Owner(), Form);  // owned by the root, parented by the block
  EXPECT_EQ(Next->GetParentComponent(), Panel);
  EXPECT_EQ(Panel->Align, alClient);
  // The empty set replaces the initial one holding alTop; it is not merged with it.
  EXPECT_TRUE(Panel->Anchors.Empty());
  EXPECT_EQ(Panel->Left, 16);
  EXPECT_EQ(Next->Caption(), u"&\u0130leri");
  EXPECT_EQ(Cancel->Caption(), u"\u0130\u015flem Tamamland\u0131. ");
  EXPECT_FALSE(Next->Enabled);
  EXPECT_EQ(Next->Ratio, 1.5);
  EXPECT_EQ(Next->Buddy(), Cancel);  // a forward reference, resolved after reading
  // Three literals give two entries, since the second and third are joined. The doubled quote
  // becomes one, and each entry ends with a carriage return and line feed.
  EXPECT_EQ(Next->Items()->Text(), u"one\r\nit's two continued\r\n");
  ASSERT_EQ(Next->Buttons()->Count(), 2);
  // The unchecked cast holds because the collection was created with TTestItem as its item class.
  auto* B0 = static_cast<TTestItem*>(Next->Buttons()->Items(0));
  EXPECT_TRUE(B0->Default);
  EXPECT_EQ(B0->Kind, bkEllipsis);
  EXPECT_EQ(B0->Width, 40);
  EXPECT_EQ(Next->Picture()->Data, (TBytes{0x0A, 0x0B, 0x0C, 0x0D}));

  // The events are fired by hand. ButtonClick records the name of its sender, so "Next" shows that
  // the argument arrived.
  Next->OnClick(Next);
  Form->OnCreate(Form);
  EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"Next", "create"}));
  // The handler is bound to the form, the root of the description, and not to the control that
  // carries the event.
  EXPECT_TRUE((Next->OnClick == TNotifyEvent(Form, &TTestForm::ButtonClick)));

  // Setters ran under csLoading and csReading; Loaded ran once for each,
  // root first, in creation order, after the whole tree and its references.
  EXPECT_TRUE(Next->SawLoading);
  EXPECT_EQ(gLoadLog, (std::vector<std::string>{"Form1", "Panel1", "Next+buddy", "Cancel"}));
  for (TComponent* C : {static_cast<TComponent*>(Form), static_cast<TComponent*>(Next)}) {
    EXPECT_FALSE(C->ComponentState().Contains(csLoading));
    EXPECT_FALSE(C->ComponentState().Contains(csReading));
  }
  // Free notification through a streamed reference works like any other.
  Cancel->Free();
  EXPECT_EQ(Next->Buddy(), nullptr);
}

TEST(FormReader, ReadsIntoAnExistingRoot) {
  TOwned<TTestForm> Form(New<TTestForm>(nullptr));
  // The given object is filled instead of a new one being created, so the result can be checked on
  // Form itself.
  ReadComponentText(String(u"object Form1: TTestForm\n  Left = -7\nend\n"), Form.get());
  EXPECT_EQ(Form->Left, -7);
  EXPECT_EQ(Form->Name(), u"Form1");
}

// Hexadecimal character codes and integers, either case, and order indexes.
TEST(FormReader, ReadsHexCodesAndOrderIndexes) {
  TOwned<TComponent> Root(ReadComponentText(
      String(u"object Form1: TTestForm [0]\n  Left = -$1f\n  Caption = #$41#$6a'c'#100\n"
             u"  object A: TTestControl [ 12 ]\n    Buttons = <\n      item [3]\n        Width = $FFFFFFFF\n      end>\n"
             u"  end\nend"),
      nullptr));
  auto* Form = static_cast<TTestForm*>(Root.get());
  // The sign stands before the hexadecimal mark: $1f is 31, so the value is -31.
  EXPECT_EQ(Form->Left, -31);
  // #$41 is A, #$6a is j, then the quoted c, and decimal #100 is d.
  EXPECT_EQ(Form->Caption(), u"Ajcd");
  auto* A = static_cast<TTestControl*>(Form->FindComponent(u"A"));
  ASSERT_NE(A, nullptr);
  ASSERT_EQ(A->Buttons()->Count(), 1);
  // $FFFFFFFF has all 32 bits set and is taken as the bit pattern of a signed Integer, hence -1.
  EXPECT_EQ(static_cast<TTestItem*>(A->Buttons()->Items(0))->Width, -1);
  // In turn: no digits, a number that needs 65 bits, no digits in a character code, a code beyond
  // 16 bits, a digit that is not hexadecimal, and an order index that is not a number.
  for (const char16_t* Bad : {u"Left = $", u"Left = $10000000000000000", u"Caption = #$", u"Caption = #$10000",
                              u"Caption = #$g", u"object B: TTestControl [x]\n  end"})
    EXPECT_THROW(ReadComponentText(u"object Form1: TTestForm\n  " + String(Bad) + u"\nend", nullptr), EReadError)
        << UTF8Encode(Bad);
}

TEST(FormWriter, WritesWhatItReadsBackEqual) {
  TOwned<TComponent> Root(ReadComponentText(kForm, nullptr));
  String Text = ComponentToText(Root.get());
  TOwned<TComponent> Again(ReadComponentText(Text, nullptr));
  // Compared with the first written text and not with kForm, because the same state can be spelled
  // in several ways, such as $10 and 16.
  EXPECT_EQ(ComponentToText(Again.get()), Text);
  // Defaults are left out; what differs is there.
  EXPECT_EQ(Pos(u"Enabled = False", Text) > 0, true);
  EXPECT_EQ(Pos(u"Anchors = []", Text) > 0, true);
  // Pos counts from 1 and returns 0 when nothing is found. The second item still has the default
  // kind, so that kind must not appear.
  EXPECT_EQ(Pos(u"Kind = bkGlyph", Text), 0);
  EXPECT_EQ(Pos(u"Font.Color = clBtnFace", Text) > 0, true);
  EXPECT_EQ(Pos(u"OnClick = ButtonClick", Text) > 0, true);
  EXPECT_EQ(Pos(u"Picture.Data = {", Text) > 0, true);
  auto* Next = dynamic_cast<TTestControl*>(Again->FindComponent(u"Next"));
  ASSERT_NE(Next, nullptr);
  EXPECT_EQ(Next->Picture()->Data, (TBytes{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(Next->Caption(), u"&\u0130leri");
  EXPECT_EQ(Next->Items()->Count(), 2);
}

// Malformed descriptions fail with the right class and the line.
TEST(FormReader, ErrorsNameTheLine) {
  struct Case {
    const char16_t* Text;
    const char* ExpectedClass;
    const char16_t* Fragment;
  };
  const Case Cases[] = {
      {u"object Form1: TTestForm\n  Left = @\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\n  object X: TNoSuchClass\n  end\nend", "EClassNotFound",
       u"Class TNoSuchClass not found on line 2"},
      {u"object Form1: TTestForm\n\n  Captio = 'x'\nend", "EReadError", u"Property Captio does not exist on line 3"},
      {u"object Form1: TTestForm\n  Align = alSideways\nend", "EReadError", u"Form1.Align: Invalid property value on line 2"},
      {u"object Form1: TTestForm\n  Picture.Data = {0A0\n}\nend", "EReadError", u"line 3"},
      {u"object Form1: TTestForm\n  Picture.Data = {0A0B", "EReadError", u"Stream read error on line 2"},
      {u"object Form1: TTestForm\n  Caption = 'x'\n", "EReadError", u"Stream read error on line 3"},
      {u"object Form1: TTestForm\n  OnCreate = NoSuchMethod\nend", "EReadError", u"Method NoSuchMethod not found"},
      {u"object Form1: TTestForm\n  OnCreate = Veto\nend", "EReadError", u"Invalid property value on line 2"},
      {u"object Form1: TTestForm\n  Buddy = Nobody\nend", "EReadError", u"Component Nobody not found on line 2"},
      {u"object Form1: TTestForm\n  Left = 'text'\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\n  PixelsPerInch = 'x'\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\n  object A: TTestControl\n  end\n  object A: TTestControl\n  end\nend", "EReadError",
       u"A component named A already exists on line 4"},
      {u"object Form1: TTestForm\n  Font.Nope.X = 1\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\n  Caption = 'abc\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\n  Caption = #99999\nend", "EReadError", u"line 2"},
      {u"object Form1: TTestForm\nend\nextra", "EReadError", u"line 3"},
      {u"object Form1: TStringList\nend", "EReadError", u"line 1"},
  };
  for (const auto& C : Cases) {
    // Stays in place when nothing is thrown, so a text that is wrongly accepted fails the
    // comparison below with a clear value.
    std::string Got = "no exception";
    try {
      TOwned<TComponent> Root(ReadComponentText(String(C.Text), nullptr));
    } catch (EClassNotFound& E) {
      Got = "EClassNotFound";
      EXPECT_NE(Pos(C.Fragment, E.Message()), 0) << UTF8Encode(E.Message());
    } catch (EReadError& E) {
      Got = "EReadError";
      EXPECT_NE(Pos(C.Fragment, E.Message()), 0) << UTF8Encode(E.Message());
    }
    // The description is added to the failure text, since all cases share this one check.
    EXPECT_EQ(Got, C.ExpectedClass) << UTF8Encode(C.Text);
  }
}

TEST(FormReader, DeepNestingFailsCleanly) {
  String Text;
  // None of the 1000 objects is closed, so all of them are open at once, as are the 5000 lists
  // below. Reading must end in an exception and not in an exhausted stack.
  for (int I = 0; I < 1000; ++I) Text += u"object A" + IntToStr(I) + u": TTestControl\n";
  EXPECT_THROW(ReadComponentText(Text, nullptr), EReadError);
  String Lists = u"object F: TTestForm\n  Items.Strings = " + String(5000, u'(') + u"\nend";
  EXPECT_THROW(ReadComponentText(Lists, nullptr), EReadError);
}

TEST(FormReader, ResourcesAreFoundByUpperCaseClassName) {
  std::vector<String> Asked;
  // Returning null means that there is no such resource. The closure holds Asked by reference, so
  // it may not stay installed after this test.
  SetFormResourceFinder([&](const String& Name) -> TStream* {
    Asked.push_back(Name);
    if (Name != u"TTESTFORM") return nullptr;
    return New<TStringStream>(String(u"object Form1: TTestForm\n  Left = 3\nend"));
  });
  TOwned<TTestForm> Form(New<TTestForm>(nullptr));
  EXPECT_TRUE(InitInheritedComponent(Form.get(), TTestControl::StaticClass()));
  EXPECT_EQ(Form->Left, 3);
  // One request only: the class given as the limit, TTestControl, is not asked for itself.
  EXPECT_EQ(Asked, (std::vector<String>{u"TTESTFORM"}));
  // Removed before Asked goes out of scope, and so that later reads do not meet this finder.
  SetFormResourceFinder(nullptr);
}

}  // namespace
