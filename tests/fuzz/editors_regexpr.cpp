// The input is a pattern (UTF-8, up to the first zero byte) and then one
// operation per byte: a character typed, a step back, a reset, insertion or
// case-insensitivity switched. Compiling either succeeds or raises
// EcxRegExprError; nothing else may be raised, and the automaton keeps its
// invariants (a reset state is the start, a step back from the start fails).
// The operations run twice: once on a case-sensitive and a case-insensitive
// engine in lockstep with characters that have no case, where the two must
// answer alike (their steps take different roads through the automaton),
// then on one engine with any characters and switches. Last the same bytes
// drive the three mask modes through a model of the platform edit, whose
// text must stay what the mask allows.
#include "../editors/cxMaskEditModel.h"
#include "cxRegExpr.h"

#include <cstdlib>
#include <string>

namespace {
void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

TOwned<TcxRegExpr> Compile(const String& APattern, bool ACaseInsensitive, bool& AValid) {
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  R->SetCaseInsensitive(ACaseInsensitive);
  AValid = true;
  try {
    R->Compile(APattern);
  } catch (const EcxRegExprError& E) {
    Check(E.Errors()->Count() > 0 && !R->IsCompiled());
    AValid = false;
  }
  return R;
}

// Characters without case; the bytes below 0x80 are mapped onto them.
Char Caseless(uint8_t AByte) {
  static const char16_t Chars[] = u"0123456789 -+/:.,;_#()[]{}*?|\\'@!$%&=<>~^";
  return Chars[AByte % (sizeof(Chars) / sizeof(Chars[0]) - 1)];
}
}  // namespace

// Keys, clicks, selections and pastes, one per byte.
void Drive(nv::test::TEditModel& E, const uint8_t* Ops, size_t Count) {
  static const char16_t Chars[] = u"0123456789abcxyzABC-+/:.() _'";
  const size_t NChars = sizeof(Chars) / sizeof(Chars[0]) - 1;
  static const Word Keys[] = {cxMaskEditKey::Left, cxMaskEditKey::Right, cxMaskEditKey::Home, cxMaskEditKey::End,
                              cxMaskEditKey::Delete};
  for (size_t I = 0; I < Count; ++I) {
    const uint8_t Op = Ops[I];
    const Integer Len = Integer(E.Text.size());
    if (Op < 0x60) {
      E.Type(String(1, Chars[Op % NChars]));
    } else if (Op < 0x6A) {
      E.KeyDown(Keys[(Op - 0x60) >> 1], Op & 1);
    } else if (Op < 0x70) {
      E.Type(u"\b");
    } else if (Op < 0x80) {
      E.Click((Op & 15) % (Len + 1));
    } else if (Op < 0xA0) {
      const Integer Start = (Op & 7) % (Len + 1);
      E.Select(Start, ((Op >> 3) & 3) % (Len - Start + 1));
    } else if (Op < 0xB0) {
      String Pasted;
      for (Integer K = 0; K <= (Op & 3); ++K) Pasted += Chars[(Op * 7 + K * 13) % NChars];
      E.Paste(Pasted);
    } else if (Op < 0xB8) {
      E.Show(E.Text);
    } else {
      // A double click.
      E.Mode->GotoEnd();
      E.Mode->LMouseDown();
    }
  }
}

// Control characters typed for a mask would be keys to the platform edit
// (#8 is Backspace): masks of those are left out.
bool HasControlSymbol(const TcxRegExpr* R) {
  for (Integer I = 0; I < R->Lexems().Count(); ++I) {
    const TcxLexem& L = R->Lexems().Items(I);
    if (L.Code == relcSymbol && !L.Value.empty() && L.Value[0] < 0x20) return true;
  }
  return false;
}

void DriveModes(const String& APattern, const uint8_t* Ops, size_t Count) {
  {
    nv::test::TEditModel E(emkStandard, APattern, false);
    const Integer Positions = static_cast<TcxMaskEditStandardMode*>(E.Mode.get())->Mask()->Count();
    Drive(E, Ops, Count);
    // One character per position, each fitting its position or blank.
    String Text = E.Text;
    Check(cxIsEmptyEditMask(APattern) ||
          (Integer(Text.size()) == Positions &&
           static_cast<TcxMaskEditStandardMode*>(E.Mode.get())->Mask()->IsValid(Text)));
  }
  for (TcxEditMaskKind Kind : {emkRegExpr, emkRegExprEx}) {
    nv::test::TEditModel E(Kind, APattern, false);
    E.FCaseInsensitive = Count > 0 && (Ops[0] & 1);
    static_cast<TcxMaskEditRegExprMode*>(E.Mode.get())->SetRegExprCaseInsensitive();
    Drive(E, Ops, Count);
    // What the editor shows, the expression takes character by character.
    TOwned<TcxRegExpr> R(New<TcxRegExpr>());
    R->SetCaseInsensitive(E.FCaseInsensitive);
    R->Compile(APattern);
    for (Char C : E.Text) Check(R->Next(C));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  size_t Split = 0;
  while (Split < Size && Data[Split] != 0) ++Split;
  const String Pattern = UTF8ToString(std::string(reinterpret_cast<const char*>(Data), Split));
  bool Valid = false, ValidToo = false;
  TOwned<TcxRegExpr> Sensitive = Compile(Pattern, false, Valid);
  TOwned<TcxRegExpr> Insensitive = Compile(Pattern, true, ValidToo);
  Check(Valid == ValidToo);
  if (!Valid) return 0;

  String InsertedS, InsertedI;
  Sensitive->OnSymbolUpdate = TcxSymbolUpdateEvent::Bind([&](Char C) { InsertedS += C; });
  Insensitive->OnSymbolUpdate = TcxSymbolUpdateEvent::Bind([&](Char C) { InsertedI += C; });
  for (size_t I = Split + 1; I < Size; ++I) {
    const uint8_t Op = Data[I];
    if (Op < 0xA0) {
      Char A = Caseless(Op), B = A;
      Check(Sensitive->Next(A) == Insensitive->Next(B) && A == B);
    } else if (Op < 0xE0) {
      Check(Sensitive->Prev() == Insensitive->Prev());
    } else if (Op < 0xF0) {
      Sensitive->Reset();
      Insensitive->Reset();
      Check(Sensitive->IsStart() && Insensitive->IsStart());
    } else {
      Sensitive->SetUpdateOn(!Sensitive->UpdateOn());
      Insensitive->SetUpdateOn(Sensitive->UpdateOn());
    }
    Check(Sensitive->IsFinal() == Insensitive->IsFinal() && Sensitive->IsStart() == Insensitive->IsStart());
    Check(InsertedS == InsertedI);
  }

  if (Split < Size && !HasControlSymbol(Sensitive.get())) DriveModes(Pattern, Data + Split + 1, Size - Split - 1);

  static const Char Extra[] = {0x00E9, 0x0130, 0x0131, 0x015F, 0x0660, 0x00A0, 0x2028, 0xFFFF};
  TcxRegExpr* R = Sensitive.get();
  R->Reset();
  R->SetUpdateOn(false);
  for (size_t I = Split + 1; I < Size; ++I) {
    const uint8_t Op = Data[I];
    if (Op < 0x80) {
      Char C = Char(Op);
      R->Next(C);
    } else if (Op < 0xC0) {
      const bool WasStart = R->IsStart();
      Check(!(R->Prev() && WasStart));
    } else if (Op < 0xC8) {
      Char C = Extra[Op & 7];
      R->Next(C);
    } else if (Op < 0xD0) {
      R->Reset();
      Check(R->IsStart());
    } else if (Op < 0xE0) {
      R->SetUpdateOn(!R->UpdateOn());
    } else {
      R->SetCaseInsensitive(!R->CaseInsensitive());
    }
    R->IsFinal();
  }
  return 0;
}
