// Painters and listeners the look-and-feel tests register and watch.
#pragma once

#include "WinServicesTestSupport.h"
#include "cxLookAndFeelPaintersFlat.h"
#include "cxLookAndFeelPaintersNative.h"
#include "cxLookAndFeelPaintersOffice11.h"
#include "cxLookAndFeelPaintersStandard.h"
#include "cxLookAndFeels.h"

namespace lftest {

// A painter of a chosen name and style that reports its freeing.
class TTestPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TTestPainter, TcxCustomLookAndFeelPainter)
 public:
  String Name;
  TcxLookAndFeelStyle Style = lfsSkin;
  bool* Freed = nullptr;
  String LookAndFeelName() override { return Name; }
  TcxLookAndFeelStyle LookAndFeelStyle() override { return Style; }
  void Destroy() override {
    if (Freed) *Freed = true;
    inherited::Destroy();
  }
};

inline TTestPainter* NewPainter(const String& AName, TcxLookAndFeelStyle AStyle = lfsSkin, bool* AFreed = nullptr) {
  TTestPainter* P = New<TTestPainter>();
  P->Name = AName;
  P->Style = AStyle;
  P->Freed = AFreed;
  return P;
}

// Registers painters with the program's manager for one test and
// unregisters those still there at its end.
struct TRegisteredPainters {
  std::vector<String> Names;
  TTestPainter* Add(const String& AName, TcxLookAndFeelStyle AStyle = lfsSkin, bool* AFreed = nullptr) {
    TTestPainter* P = NewPainter(AName, AStyle, AFreed);
    EXPECT_TRUE(cxLookAndFeelPaintersManager->Register(P));
    Names.push_back(AName);
    return P;
  }
  ~TRegisteredPainters() {
    for (const String& N : Names)
      if (cxLookAndFeelPaintersManager) cxLookAndFeelPaintersManager->Unregister(N);
  }
};

// The built-in painters unregistered for one scope (for tests that need a
// style without a painter), registered again at its end.
struct TBuiltInPaintersAway {
  TBuiltInPaintersAway() {
    for (const char16_t* N : {u"Flat", u"Office11", u"Standard", u"UltraFlat", u"Native"})
      cxLookAndFeelPaintersManager->Unregister(N);
  }
  ~TBuiltInPaintersAway() { RegisterStandardLookAndFeelPainters(); }
};

// A change listener that records what it was told.
class TTestListener : public TObject, public IcxLookAndFeelNotificationListener {
  NV_CLASS(TTestListener, TObject)
 public:
  std::vector<TcxLookAndFeelValues> Changes;
  Integer Destroyings = 0;
  std::function<void()> OnChange;
  TObject* GetObject() override { return this; }
  void MasterLookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues AChangedValues) override {
    Changes.push_back(AChangedValues);
    if (OnChange) OnChange();
  }
  void MasterLookAndFeelDestroying(TcxLookAndFeel*) override { ++Destroyings; }
};

}  // namespace lftest
