// An element's image or glyph: a PNG texture holding ImageCount runs of
// frames, one frame per state in States (in state order), laid out along
// ImageLayout; each frame cut into nine parts by Margins.
#pragma once

#include "dxSkinsCoreProperties.h"

class TdxSkinImage : public TPersistent {
  NV_CLASS(TdxSkinImage, TPersistent)
 public:
  virtual void Create(TdxSkinElement* AOwner = nullptr);
  void Destroy() override;
  // From another image; other sources are ignored.
  void Assign(TPersistent* Source) override;

  virtual void Changed();
  // Recomputes the frame geometry.
  virtual void InitializeInfo();
  virtual bool Compare(TdxSkinImage* AImage);
#ifdef _WIN32
  virtual void Draw(HDC DC, const TRect& ARect, Integer AImageIndex = 0, TdxSkinElementState AState = esNormal);
  virtual void DrawEx(TdxSkinCanvas* ACanvas, const TRect& ARect, Integer AImageIndex = 0,
                      TdxSkinElementState AState = esNormal);
  // Sizes ABitmap to one frame, fills it unless the colour is clNone
  // (clDefault: the bitmap canvas's brush), and draws the frame.
  void GetBitmap(Integer AImageIndex, TdxSkinElementState AState, TBitmap* ABitmap,
                 TColor ABackgroundColor = clNone);
  // Rebuilds the texture so that its frames follow ATargetStateOrder.
  void SetStateMapping(const std::vector<TdxSkinElementState>& ATargetStateOrder);
  void LoadFromResource(NativeUInt AInstance, const String& AName, const String& AType);
#endif

  void Clear();
  // False whenever a source name is set.
  bool Empty() const;
  void LoadFromFile(const String& AFileName);
  void LoadFromStream(TStream* AStream);
  // As PNG, with the extension replaced by ".png"; nothing when empty.
  void SaveToFile(const String& AFileName);
  void SaveToStream(TStream* AStream);
  void DataRead(TStream* AStream, Double AVersion);
  void DataWrite(TStream* AStream);

  // The frame of a state within image AImageIndex.
  TRect GetStateBounds(Integer AImageIndex, TdxSkinElementState AState);
  // The image index into 0 .. ImageCount - 1; a state without a frame
  // becomes the lowest state that has one.
  void CheckState(TdxSkinElementState& AState, Integer& AImageIndex);
  TSize Size();
  Integer StateCount();
  bool PartVisible(TdxSkinImagePart APart);
  const TdxSkinImageParts& PartsBounds();
  bool IsGradientParamsAssigned() const { return cxColorIsValid(FGradientBeginColor); }

  TdxSkinGradientMode Gradient() const { return FGradient; }
  void SetGradient(TdxSkinGradientMode AValue);
  TColor GradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  Integer ImageCount() const { return FImageCount; }
  // At least 1.
  void SetImageCount(Integer AValue);
  TdxSkinImageLayout ImageLayout() const { return FImageLayout; }
  void SetImageLayout(TdxSkinImageLayout AValue);
  TcxMargin* Margins() const { return FMargins; }
  void SetMargins(TcxMargin* AValue) { FMargins->Assign(AValue); }
  TdxSkinElementStates States() const { return FStates; }
  void SetStates(TdxSkinElementStates AValue);
  TdxSkinStretchMode Stretch() const { return FStretch; }
  void SetStretch(TdxSkinStretchMode AValue);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor AValue) { FTransparentColor = AValue; }
  TdxPNGImage* Texture() const { return FTexture; }
  TdxSkinElement* Owner() const { return FOwner; }
  // The owner's name for this image when it is not empty, else "".
  String Name() const;
  // Loads the file, as LoadFromFile.
  void SetName(const String& AValue) { LoadFromFile(AValue); }
  // The file the texture came from, or the owner's path and name.
  String SourceName() const;
  TNotifyEvent OnChange;

 private:
  void CheckInfo() {
    if (FIsDirty) InitializeInfo();
  }
  void SubObjectChanged(TObject* Sender);
  TdxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
  Integer FImageCount = 1;
  TdxSkinImageLayout FImageLayout = ilHorizontal;
  bool FIsDirty = true;
  TcxMargin* FMargins = nullptr;
  TdxSkinElement* FOwner = nullptr;
  TdxSkinImageParts FPartsBounds{};
  std::array<bool, sipBottomRight + 1> FPartsVisibility{};
  TSize FSize;
  String FSourceName;
  std::array<TRect, dxSkinElementStateCount> FStateBounds{};
  Integer FStateCount = 0;
  TdxSkinElementStates FStates = {esNormal};
  TdxSkinStretchMode FStretch = smStretch;
  TdxPNGImage* FTexture = nullptr;
  TColor FTransparentColor = clNone;
};

// The nine parts of R cut by the margins M (a TRect of side widths).
void dxSkinsCalculatePartsBounds(const TRect& R, const TRect& AMargins, TdxSkinImageParts& AParts);
// Shrinks margins that do not fit R, in proportion, each pair of sides
// against R's width or height; negative margins become 0.
void dxSkinsCheckMargins(TRect& AMargins, const TRect& R);
