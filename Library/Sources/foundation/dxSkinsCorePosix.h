// The native build has no GDI+, so a skin's picture there is the bytes of its
// PNG file: enough to read, write and compare skins and to know the size of a
// texture (from the PNG header). The Windows build uses the GDI+ picture of
// the same name.
#pragma once

#include "cxGraphics.h"

class TdxPNGImage : public TPersistent {
  NV_CLASS(TdxPNGImage, TPersistent)
 public:
  virtual void Create() {}
  // From another picture of this class; anything else raises the
  // assignment error.
  void Assign(TPersistent* Source) override;

  bool Empty() const { return FData.empty(); }
  // From the PNG header; 0 when the bytes carry none.
  Integer Width() const;
  Integer Height() const;
  // Width and height, as the Windows picture tells them without decoding.
  TSize PeekSize() const { return TSize{Width(), Height()}; }
  // A colour type with an alpha channel, or transparency information.
  bool IsAlphaUsed() const;
  // The same bytes.
  bool Compare(TdxPNGImage* AImage) const;

  // The bytes from the stream's position to its end.
  void LoadFromStream(TStream* AStream);
  // The Windows picture decodes these bytes on first need; here the same.
  void LoadFromStreamDeferred(TStream* AStream) { LoadFromStream(AStream); }
  void SaveToStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName);
  void Clear();
  const TBytes& Data() const { return FData; }

  TNotifyEvent OnChange;

 private:
  void Changed();
  TBytes FData;
};
