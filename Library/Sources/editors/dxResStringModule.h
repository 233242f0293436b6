// The pattern of the editors' text modules. A module lists its texts once,
// as an X-macro of (name, string-table id, default text) triples in
// registration order (see NV_DEFINE_RES_STRINGS):
//
//   #define CX_MY_TEXTS(X) X(cxSMyFirst, 0xE300, u"First") X(cxSMySecond, 0xE301, u"Second")
//   CX_MY_TEXTS(DX_DECLARE_RES_STRING)            // in the header
//   DX_DEFINE_RES_STRINGS(CX_MY_TEXTS)            // in the source
//
// DX_ADD_RES_STRINGS(CX_MY_TEXTS, AProduct) adds the records to a product in
// order. DX_DEFINE_TEXT_MODULE does both and defines the module that
// registers the product at start-up and removes it at shutdown.
#pragma once

#include "ResStrings.h"
#include "dxCore.h"

#define DX_DECLARE_RES_STRING(Name, Id, Text) NV_RES_STRING_DECLARE(Name, Id, Text)
#define DX_RES_STRING_ADD(Name, Id, Text) DxResStringProduct->Add(u"" #Name, &Name);
#define DX_DEFINE_RES_STRINGS(List) NV_DEFINE_RES_STRINGS(List)

#define DX_ADD_RES_STRINGS(List, AProduct)                    \
  do {                                                        \
    TdxProductResourceStrings* DxResStringProduct = AProduct; \
    List(DX_RES_STRING_ADD)                                   \
  } while (false)

// A product of texts registered with the repository: the first Start
// registers it, the matching Stop removes it; a Stop without a Start does
// nothing, so finalising twice is harmless.
class TdxResStringProductRegistration {
 public:
  constexpr TdxResStringProductRegistration(const char16_t* AProductName, TdxAddResourceStringsProcedure AAddProc)
      : FProductName(AProductName), FAddProc(AAddProc) {}
  void Start() {
    if (FCounter++ == 0) dxResourceStringsRepository()->RegisterProduct(FProductName, FAddProc);
  }
  void Stop() {
    if (FCounter == 0) return;
    if (--FCounter == 0 && FdxResourceStringsRepository) FdxResourceStringsRepository->UnRegisterProduct(FProductName);
  }
  bool Started() const { return FCounter > 0; }

 private:
  const char16_t* FProductName;
  TdxAddResourceStringsProcedure FAddProc;
  Integer FCounter = 0;
};

#define DX_DEFINE_TEXT_MODULE(List, ProductName, Module, ModuleName)                                         \
  DX_DEFINE_RES_STRINGS(List)                                                                               \
  namespace {                                                                                               \
  void Module##AddResStrings(TdxProductResourceStrings* AProduct) { DX_ADD_RES_STRINGS(List, AProduct); }         \
  TdxResStringProductRegistration Module##Product(ProductName, &Module##AddResStrings);                                 \
  void Module##Start() { Module##Product.Start(); }                                                                     \
  void Module##Stop() { Module##Product.Stop(); }                                                                       \
  }                                                                                                         \
  const TdxModule Module = {ModuleName, &Module##Start, &Module##Stop};
