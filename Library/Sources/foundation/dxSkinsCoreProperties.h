// A skin's typed properties: integers, booleans, colours, rectangles, sizes,
// strings, the element borders and the alternate image attributes.
#pragma once

#include "dxSkinsCoreObjects.h"

class TdxSkinProperty : public TdxSkinCustomObject {
  NV_CLASS(TdxSkinProperty, TdxSkinCustomObject)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // The class name without "TdxSkin" and "Property": "Integer", "Color".
    virtual String Description() const;
    // Adds the class to the property types and to the class registry.
    void Register() const;
    void Unregister() const;
  };
  // Names equal ignoring case; descendants also ask for the same class and value.
  virtual bool Compare(TdxSkinProperty* AProperty);

 protected:
  bool IsSameClassAndName(TdxSkinProperty* AProperty);
};

class TdxSkinIntegerProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinIntegerProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  Integer Value() const { return FValue; }
  void SetValue(Integer AValue);

 private:
  Integer FValue = 0;
};

class TdxSkinBooleanProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinBooleanProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  bool Value() const { return FValue; }
  void SetValue(bool AValue);

 private:
  bool FValue = false;
};

class TdxSkinColor : public TdxSkinProperty {
  NV_CLASS(TdxSkinColor, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TColor Value() const { return FValue; }
  void SetValue(TColor AValue);

 private:
  TColor FValue = clDefault;
};

class TdxSkinRectProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinRectProperty, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TcxRect* Value() const { return FValue; }
  void SetValue(TcxRect* AValue) { FValue->Assign(AValue); }
  // Index 0 Left, 1 Top, 2 Right, 3 Bottom.
  Integer GetValueByIndex(Integer AIndex) const { return FValue->GetValue(AIndex); }
  void SetValueByIndex(Integer AIndex, Integer AValue) { FValue->SetValue(AIndex, AValue); }

 private:
  void InternalChanged(TObject* Sender);
  TcxRect* FValue = nullptr;
};

class TdxSkinSizeProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinSizeProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TSize Value() const { return FValue; }
  void SetValue(const TSize& AValue);
  // Index 0 cx, 1 cy.
  Integer GetValueByIndex(Integer AIndex) const { return AIndex == 0 ? FValue.cx : FValue.cy; }
  void SetValueByIndex(Integer AIndex, Integer AValue);

 private:
  TSize FValue;
};

class TdxSkinStringProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinStringProperty, TdxSkinProperty)
 public:
  // From any string property, wide ones included.
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  const String& Value() const { return FValue; }
  void SetValue(const String& AValue);

 private:
  String FValue;
};

// The same value, stored as UTF-16.
class TdxSkinWideStringProperty : public TdxSkinStringProperty {
  NV_CLASS(TdxSkinWideStringProperty, TdxSkinStringProperty)
 public:
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
};

// One side's border line. Not a registered property type: borders are
// stored inside element records and alternate image attributes only.
class TdxSkinBorder : public TdxSkinProperty {
  NV_CLASS(TdxSkinBorder, TdxSkinProperty)
 public:
  // Other classes are ignored.
  void Assign(TPersistent* Source) override;
  // Colour, width and side.
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  virtual void Draw(HDC DC, const TRect& ABounds);
  virtual void DrawEx(TdxSkinCanvas* ACanvas, const TRect& ABounds);
#endif
  virtual void ResetToDefaults();

  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  Integer Thin() const { return FThin; }
  void SetThin(Integer AValue);
  TcxBorder Kind() const { return FKind; }
  void SetKind(TcxBorder AValue) { FKind = AValue; }
  // 0 for clNone, else the width.
  Integer ContentMargin() const { return FColor == clNone ? 0 : FThin; }

 private:
  TColor FColor = clNone;
  TcxBorder FKind = bLeft;
  Integer FThin = 1;
};

// The four sides "Left", "Top", "Right", "Bottom".
class TdxSkinBorders : public TdxSkinProperty {
  NV_CLASS(TdxSkinBorders, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  // Left, top, right, bottom, all on the same bounds.
  virtual void Draw(TdxSkinCanvas* ACanvas, const TRect& ABounds);
#endif
  virtual void ResetToDefaults();

  TdxSkinBorder* GetBorder(TcxBorder ABorder) const { return FBorders[ABorder]; }
  TdxSkinBorder* Borders(TcxBorder ABorder) const { return FBorders[ABorder]; }
  TdxSkinBorder* GetBorderByIndex(Integer AIndex) const { return FBorders[size_t(AIndex)]; }
  // Each side's content margin.
  TRect ContentMargins() const;
  TdxSkinBorder* Left() const { return FBorders[bLeft]; }
  TdxSkinBorder* Top() const { return FBorders[bTop]; }
  TdxSkinBorder* Right() const { return FBorders[bRight]; }
  TdxSkinBorder* Bottom() const { return FBorders[bBottom]; }

 private:
  void BorderChanged(TObject* Sender, TdxSkinChanges AChanges);
  std::array<TdxSkinBorder*, 4> FBorders{};
};

// What an element draws instead of its image in some modes (see
// TdxSkinElement::CanUseAlternateImageSet).
class TdxSkinAlternateImageAttributes : public TdxSkinProperty {
  NV_CLASS(TdxSkinAlternateImageAttributes, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  virtual void Draw(TdxSkinCanvas* ACanvas, const TRect& R);
#endif

  Byte Alpha() const { return FAlpha; }
  void SetAlpha(Byte AValue);
  TdxSkinGradientMode Gradient() const { return FGradient; }
  void SetGradient(TdxSkinGradientMode AValue);
  TColor GradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  TdxSkinBorders* Borders() const { return FBorders; }
  TdxSkinBorders* BordersInner() const { return FBordersInner; }
  TcxRect* ContentOffsets() const { return FContentOffsets; }
  // False only for full alpha and no content offsets.
  bool IsAlphaUsed() const;

 private:
  void SubObjectChanged(TObject* Sender);
  void BordersChanged(TObject* Sender, TdxSkinChanges AChanges);
  Byte FAlpha = 255;
  TdxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
  TdxSkinBorders* FBorders = nullptr;
  TdxSkinBorders* FBordersInner = nullptr;
  TcxRect* FContentOffsets = nullptr;
};
