// The classic picture mask of the mask edit: required and optional letters,
// digits and free characters, literals, case conversion, a leading "!" that
// lays texts over the mask from the right, and a tail ";1;_" telling whether
// literals belong to the value and which character marks an empty position.
#pragma once

#include "Framework.h"

#include <memory>
#include <vector>

enum TcxCaseControl { ccUpperCase, ccLowerCase, ccUserCase };

// One position of the mask. Check may change the character (case conversion).
class TcxStandardMaskCustomItem {
 public:
  virtual ~TcxStandardMaskCustomItem() = default;
  virtual bool Check(Char& AChar) const = 0;
};

class TcxStandardMaskLiteralItem : public TcxStandardMaskCustomItem {
 public:
  explicit TcxStandardMaskLiteralItem(Char ALiteral) : FLiteral(ALiteral) {}
  bool Check(Char& AChar) const override { return AChar == FLiteral; }
  Char Literal() const { return FLiteral; }

 private:
  Char FLiteral;
};

// A position the user fills; its case control runs after the test, whether
// the test succeeded or not.
class TcxStandardMaskManyItem : public TcxStandardMaskCustomItem {
 public:
  TcxStandardMaskManyItem(TcxCaseControl ACaseControl, bool AOptional)
      : FCaseControl(ACaseControl), FOptional(AOptional) {}
  bool Optional() const { return FOptional; }
  TcxCaseControl CaseControl() const { return FCaseControl; }

 protected:
  void DoCaseControl(Char& AChar) const;
  bool Checked(bool AResult, Char& AChar) const {
    DoCaseControl(AChar);
    return AResult;
  }
  TcxCaseControl FCaseControl;
  bool FOptional;
};

class TcxStandardMaskAlphaItem : public TcxStandardMaskManyItem {
 public:
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TcxStandardMaskAlphaNumericItem : public TcxStandardMaskManyItem {
 public:
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TcxStandardMaskASCIIItem : public TcxStandardMaskManyItem {
 public:
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TcxStandardMaskNumericItem : public TcxStandardMaskManyItem {
 public:
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

// A digit, "+" or "-"; always optional.
class TcxStandardMaskNumericSymbolItem : public TcxStandardMaskManyItem {
 public:
  TcxStandardMaskNumericSymbolItem(TcxCaseControl ACaseControl, bool) : TcxStandardMaskManyItem(ACaseControl, true) {}
  bool Check(Char& AChar) const override;
};

class TcxStandardMask : public TObject {
  NV_CLASS(TcxStandardMask, TObject)
 public:
  void Clear();
  void Compile(const String& AMask);
  // Lays AText over the mask (from the right when the mask began with "!");
  // the result has exactly Count characters.
  void Format(String& AText, bool AChangeCharCase = true, bool AMatchForBlanksAndLiterals = true) const;
  // A formatted text back to the value text.
  void Format2(String& AText) const;
  bool IsBlank(Char AChar) const { return AChar == FBlank || AChar == u' '; }
  // Every position filled as its item demands (blanks only at optional ones).
  bool IsFullValid(String& AText) const;
  // No longer than the mask, and every character fits its position or is a blank.
  bool IsValid(String& AText) const;
  // The value text of an empty editor, and what an empty focused one shows.
  String GetEmptyString() const;
  String GetFullEmptyString() const;

  Integer Count() const { return Integer(FItems.size()); }
  TcxStandardMaskCustomItem* Items(Integer AIndex) const { return FItems.at(size_t(AIndex)).get(); }
  Char Blank() const { return FBlank; }
  bool Leading() const { return FLeading; }
  bool SaveLiteralCharacters() const { return FSaveLiteralCharacters; }
  const String& Mask() const { return FMask; }

 private:
  void DoCompileHead(String& AMask);
  void DoCompileBody(const String& AMask);
  bool CheckPositions(String& AText, bool ABlanksOnlyWhereOptional) const;

  Char FBlank = u'_';
  std::vector<std::unique_ptr<TcxStandardMaskCustomItem>> FItems;
  bool FLeading = false;
  bool FSaveLiteralCharacters = true;
  String FMask;
};
