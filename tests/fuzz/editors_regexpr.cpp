// The input is a pattern (UTF-8, up to the first zero byte) and then one
// operation per byte: a character typed, a step back, a reset, insertion or
// case-insensitivity switched. Compiling either succeeds or raises
// EcxRegExprError; nothing else may be raised, and the automaton keeps its
// invariants (a reset state is the start, a step back from the start fails).
#include "cxRegExpr.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  size_t Split = 0;
  while (Split < Size && Data[Split] != 0) ++Split;
  const String Pattern = UTF8ToString(std::string(reinterpret_cast<const char*>(Data), Split));
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  Integer Inserted = 0, Deleted = 0;
  R->OnSymbolUpdate = TcxSymbolUpdateEvent::Bind([&](Char) { ++Inserted; });
  R->OnSymbolDelete = TcxSymbolDeleteEvent::Bind([&] { ++Deleted; });
  try {
    R->Compile(Pattern);
  } catch (const EcxRegExprError& E) {
    if (E.Errors()->Count() == 0 || R->IsCompiled()) std::abort();
    return 0;
  }
  static const Char Extra[] = {0x00E9, 0x0130, 0x0131, 0x015F, 0x0660, 0x00A0, 0x2028, 0xFFFF};
  for (size_t I = Split + 1; I < Size; ++I) {
    const uint8_t Op = Data[I];
    if (Op < 0x80) {
      Char C = Char(Op);
      R->Next(C);
    } else if (Op < 0xC0) {
      const bool WasStart = R->IsStart();
      if (R->Prev() && WasStart && !R->UpdateOn()) std::abort();
    } else if (Op < 0xC8) {
      Char C = Extra[Op & 7];
      R->Next(C);
    } else if (Op < 0xD0) {
      R->Reset();
      if (!R->IsStart()) std::abort();
    } else if (Op < 0xE0) {
      R->SetUpdateOn(!R->UpdateOn());
    } else {
      R->SetCaseInsensitive(!R->CaseInsensitive());
    }
    R->IsFinal();
  }
  return 0;
}
