/*
 * Ties the library's texts to the module's life: registered by name at start-up, withdrawn at
 * shutdown.
 */
#include "cxLibraryStrs.h"

NV_DEFINE_RES_STRINGS(CX_LIBRARY_STRS)

namespace {
void AddCoreLibraryResourceStringNames(TdxProductResourceStrings* AProduct) {
// The u"" prefix makes the stringized name a UTF-16 literal; renaming an entry also changes the
// name it is registered under.
#define ADD(Name, Id, Text) AProduct->Add(u"" #Name, &Name);
  CX_LIBRARY_STRS(ADD)
#undef ADD
}

void cxLibraryStrsInitialization() {
  dxResourceStringsRepository()->RegisterProduct(cxCoreLibraryProductName, &AddCoreLibraryResourceStringNames);
}

void cxLibraryStrsFinalization() {
  if (FdxResourceStringsRepository) FdxResourceStringsRepository->UnRegisterProduct(cxCoreLibraryProductName);
}
}  // namespace

const TdxModule cxLibraryStrsModule = {u"cxLibraryStrs", &cxLibraryStrsInitialization, &cxLibraryStrsFinalization};
