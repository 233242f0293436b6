#include "cxStandardMask.h"

#include "dxCore.h"

namespace {
bool IsMany(const TcxStandardMaskCustomItem* AItem) {
  return dynamic_cast<const TcxStandardMaskManyItem*>(AItem) != nullptr;
}
bool IsOptional(const TcxStandardMaskCustomItem* AItem) {
  const auto* Many = dynamic_cast<const TcxStandardMaskManyItem*>(AItem);
  return Many && Many->Optional();
}
}  // namespace

void TcxStandardMaskManyItem::DoCaseControl(Char& AChar) const {
  if (FCaseControl == ccUpperCase)
    AChar = AnsiUpperCase(String(1, AChar))[0];
  else if (FCaseControl == ccLowerCase)
    AChar = AnsiLowerCase(String(1, AChar))[0];
}

bool TcxStandardMaskAlphaItem::Check(Char& AChar) const { return Checked(dxCharIsAlpha(AChar), AChar); }
bool TcxStandardMaskAlphaNumericItem::Check(Char& AChar) const {
  return Checked(dxCharIsAlpha(AChar) || dxCharIsNumeric(AChar), AChar);
}
bool TcxStandardMaskASCIIItem::Check(Char& AChar) const { return Checked(true, AChar); }
bool TcxStandardMaskNumericItem::Check(Char& AChar) const { return Checked(dxCharIsNumeric(AChar), AChar); }
bool TcxStandardMaskNumericSymbolItem::Check(Char& AChar) const {
  return Checked(dxCharIsNumeric(AChar) || AChar == u'+' || AChar == u'-', AChar);
}

void TcxStandardMask::Clear() {
  FMask.clear();
  FLeading = false;
  FSaveLiteralCharacters = true;
  FBlank = u'_';
  FItems.clear();
}

void TcxStandardMask::Compile(const String& AMask) {
  Clear();
  FMask = AMask;
  String Work = AMask;
  DoCompileHead(Work);
  DoCompileBody(Work);
}

void TcxStandardMask::DoCompileHead(String& AMask) {
  FLeading = !AMask.empty() && AMask[0] == u'!';
  if (FLeading) AMask.erase(0, 1);
}

void TcxStandardMask::DoCompileBody(const String& AMask) {
  TcxCaseControl Case = ccUserCase;
  auto Literal = [&](Char C) { FItems.push_back(std::make_unique<TcxStandardMaskLiteralItem>(C)); };
  auto Many = [&]<class T>(bool AOptional) { FItems.push_back(std::make_unique<T>(Case, AOptional)); };
  const size_t N = AMask.size();
  for (size_t I = 0; I < N; ++I) {
    const Char C = AMask[I];
    switch (C) {
      case u'L': Many.operator()<TcxStandardMaskAlphaItem>(false); break;
      case u'l': Many.operator()<TcxStandardMaskAlphaItem>(true); break;
      case u'A': Many.operator()<TcxStandardMaskAlphaNumericItem>(false); break;
      case u'a': Many.operator()<TcxStandardMaskAlphaNumericItem>(true); break;
      case u'C': Many.operator()<TcxStandardMaskASCIIItem>(false); break;
      case u'c': Many.operator()<TcxStandardMaskASCIIItem>(true); break;
      case u'0': Many.operator()<TcxStandardMaskNumericItem>(false); break;
      case u'9': Many.operator()<TcxStandardMaskNumericItem>(true); break;
      case u'#': Many.operator()<TcxStandardMaskNumericSymbolItem>(true); break;
      case u'>': Case = ccUpperCase; break;
      case u'<':
        if (I + 1 < N && AMask[I + 1] == u'>') {
          Case = ccUserCase;
          ++I;
        } else {
          Case = ccLowerCase;
        }
        break;
      case u'\\':
        // A backslash at the very end is dropped.
        if (I + 1 < N) Literal(AMask[++I]);
        break;
      case u':': Literal(FormatSettings.TimeSeparator); break;
      case u'/': Literal(FormatSettings.DateSeparator); break;
      case u';': {
        // The tail: ";d;b" or ";d" with d "0" or "1", at the very end.
        const size_t Rest = N - I - 1;
        const Char D = Rest > 0 ? AMask[I + 1] : Char(0);
        const bool Digit = D == u'0' || D == u'1';
        if (Digit && Rest == 3 && AMask[I + 2] == u';') {
          FSaveLiteralCharacters = D != u'0';
          FBlank = AMask[I + 3];
          return;
        }
        if (Digit && Rest == 1) {
          FSaveLiteralCharacters = D != u'0';
          return;
        }
        Literal(C);
        break;
      }
      default: Literal(C); break;
    }
  }
}

void TcxStandardMask::Format(String& AText, bool AChangeCharCase, bool AMatchForBlanksAndLiterals) const {
  String S = GetFullEmptyString();
  const Integer Count = this->Count();
  const Integer Step = FLeading ? -1 : 1;
  Integer NextPos = FLeading ? Count - 1 : 0;
  // A raw value without literals: literal positions are passed over.
  const bool SkipLiterals = !FSaveLiteralCharacters && !AMatchForBlanksAndLiterals && AText.size() != S.size();
  const Integer Length = Integer(AText.size());
  for (Integer K = 0; K < Length; ++K) {
    const Char C = AText[size_t(FLeading ? Length - 1 - K : K)];
    const bool Blank = IsBlank(C);
    for (Integer P = NextPos; P >= 0 && P < Count; P += Step) {
      const TcxStandardMaskCustomItem* Item = FItems[size_t(P)].get();
      const bool Many = IsMany(Item);
      if (SkipLiterals && !Many) continue;
      Char X = C;
      if (Item->Check(X)) {
        S[size_t(P)] = AChangeCharCase ? X : C;
        NextPos = P + Step;
        break;
      }
      if (Blank && Many) {
        NextPos = P + Step;
        break;
      }
    }
  }
  AText = S;
}

void TcxStandardMask::Format2(String& AText) const {
  String R;
  for (size_t I = 0; I < AText.size() && I < FItems.size(); ++I) {
    if (!IsMany(FItems[I].get())) {
      if (FSaveLiteralCharacters) R += AText[I];
    } else {
      R += AText[I] == FBlank ? u' ' : AText[I];
    }
  }
  AText = R;
}

// Every character fits its position or is a blank where one may stand.
bool TcxStandardMask::CheckPositions(String& AText, bool ABlanksOnlyWhereOptional) const {
  for (size_t I = 0; I < AText.size(); ++I) {
    const TcxStandardMaskCustomItem* Item = FItems[I].get();
    Char X = AText[I];
    if (Item->Check(X)) {
      AText[I] = X;
      continue;
    }
    const bool BlankAllowed = ABlanksOnlyWhereOptional ? IsOptional(Item) : IsMany(Item);
    if (!(BlankAllowed && IsBlank(AText[I]))) return false;
  }
  return true;
}

bool TcxStandardMask::IsFullValid(String& AText) const {
  return AText.size() == FItems.size() && CheckPositions(AText, true);
}

bool TcxStandardMask::IsValid(String& AText) const {
  return AText.size() <= FItems.size() && CheckPositions(AText, false);
}

String TcxStandardMask::GetEmptyString() const {
  String S;
  for (const auto& I : FItems) {
    if (IsMany(I.get()))
      S += u' ';
    else if (FSaveLiteralCharacters)
      S += static_cast<const TcxStandardMaskLiteralItem*>(I.get())->Literal();
  }
  return S;
}

String TcxStandardMask::GetFullEmptyString() const {
  String S;
  for (const auto& I : FItems)
    S += IsMany(I.get()) ? FBlank : static_cast<const TcxStandardMaskLiteralItem*>(I.get())->Literal();
  return S;
}
