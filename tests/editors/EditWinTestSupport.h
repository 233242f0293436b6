// The edit control's Wine tests: a small editor whose display value is a
// string, with properties that compare, validate and reset, and a form that
// holds two of them.
#pragma once

#include "WinServicesTestSupport.h"
#include "cxEdit.h"

namespace edtest {

using wstest::Exceptions;
using wstest::Pump;
using wstest::PumpUntil;

class TTestEdit;

class TTestEditProperties : public TcxCustomEditProperties {
  NV_CLASS(TTestEditProperties, TcxCustomEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
  };
  static void Published(TPropertyTable& P) { PublishBase(P); }
  bool CanCompareEditValue() override { return true; }
  bool CanValidate() override { return true; }
  bool IsResetEditClass() override { return true; }
  bool HasDisplayValue() override { return true; }
};

// The display value is Text; typing sets it as the user would.
class TTestEdit : public TcxCustomEdit {
  NV_CLASS(TTestEdit, TcxCustomEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override { return ClassOf<TTestEditProperties>(); }
  };
  String Text;
  Integer SelectAlls = 0;
  TTestEditProperties* Props() const { return static_cast<TTestEditProperties*>(Properties()); }
  void Type(const String& S) {
    Text = S;
    SetModifiedAfterEnter(true);
    DoChange();
  }
  String GetDisplayValue() override { return Text; }
  void SetInternalDisplayValue(const Variant& Value) override { Text = VarToStr(Value); }
  void InternalSetDisplayValue(const Variant& Value) override {
    Text = VarToStr(Value);
    InternalSetEditValue(Value, false);
  }
  void SynchronizeDisplayValue() override { Text = VarIsNull(EditValue()) ? String() : VarToStr(EditValue()); }
  void SelectAll() override { ++SelectAlls; }
  // The protected key and focus paths, for the tests.
  using TcxCustomEdit::DoEditKeyDown;
  using TcxCustomEdit::KeyDown;
  using TcxCustomEdit::KeyPress;
};

inline TcxCustomEditClass TTestEditProperties::TMeta::GetContainerClass() const { return ClassOf<TTestEdit>(); }

// A shown form with two editors side by side, the first focused.
struct TEditForm {
  TOwned<TForm> Form;
  TTestEdit* A = nullptr;
  TTestEdit* B = nullptr;
  TEditForm() : Form(New<TForm>(Application)) {
    Form->SetBounds(100, 100, 300, 120);
    A = New<TTestEdit>(Form.get());
    B = New<TTestEdit>(Form.get());
    for (TTestEdit* E : {A, B}) {
      E->SetAutoSize(false);
      E->SetParent(Form.get());
    }
    A->SetBounds(10, 10, 100, 24);
    B->SetBounds(150, 10, 100, 24);
    Form->Show();
    SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Form->Handle());
    Pump(30);
    A->SetFocus();
    PumpUntil([&] { return A->Focused(); }, 1000);
  }
  bool Has(TTestEdit* E) { return GetFocus() == E->Handle(); }
};

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override { Exceptions().clear(); }
};

// Focus tests hold the desktop while they run.
class EditFocusTest : public EditTest {
 private:
  nv::test::TForegroundTurn Turn;
};

// Counts the edit framework's beeps for the test's span.
struct TBeepCounter {
  static inline int Count = 0;
  TBeepHook Prev;
  TBeepCounter() : Prev(SetBeepHook([] { ++Count; })) { Count = 0; }
  ~TBeepCounter() { SetBeepHook(Prev); }
};

// A recorder of the change events, in order, with the modified flags the
// OnChange handler saw.
struct TEventLog {
  std::vector<String> Events;
  bool SawModified = false, SawModifiedAfterEnter = false;
  bool RaiseInChange = false;
  void Attach(TcxCustomEditProperties* P) {
    P->OnChange = TNotifyEvent::Bind([this](TObject* Sender) {
      Events.push_back(u"Change");
      SawModified = static_cast<TcxCustomEdit*>(Sender)->EditModified();
      SawModifiedAfterEnter = static_cast<TcxCustomEdit*>(Sender)->ModifiedAfterEnter();
      if (RaiseInChange) throw Exception(u"handler failed");
    });
    P->OnEditValueChanged = TNotifyEvent::Bind([this](TObject*) { Events.push_back(u"EditValueChanged"); });
  }
};

}  // namespace edtest
