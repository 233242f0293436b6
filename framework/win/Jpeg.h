// The JPEG picture class: keeps the compressed data and decodes it into a
// bitmap for drawing; a bitmap assigned to it is compressed on demand.
#pragma once

#include "Graphics.h"

#include <algorithm>

NV_ENUM(TJPEGPixelFormat, jf24Bit, jf8Bit)
NV_ENUM(TJPEGScale, jsFullSize, jsHalf, jsQuarter, jsEighth)
NV_ENUM(TJPEGPerformance, jpBestQuality, jpBestSpeed)
using TJPEGQualityRange = Integer;  // 1..100

inline constexpr const char16_t* SChangeJPGSize = u"Cannot change the size of a JPEG image";

class TJPEGImage : public TGraphic {
  NV_CLASS(TJPEGImage, TGraphic)
 public:
  void Destroy() override;
  // From another JPEG image (the data is shared by copy) or a bitmap (which
  // Compress turns into data).
  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void SetSize(Integer AWidth, Integer AHeight) override;

  // Compresses the bitmap into JPEG data with the current settings.
  void Compress();
  // Makes the bitmap from the data / the data from the bitmap when missing.
  void DIBNeeded();
  void JPEGNeeded();
  // The decoded image (made on first use; owned).
  TBitmap* Bitmap();

  TJPEGQualityRange CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(TJPEGQualityRange Value) { FQuality = std::clamp(Value, 1, 100); }
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool Value);
  bool ProgressiveEncoding() const { return FProgressiveEncoding; }
  void SetProgressiveEncoding(bool Value) { FProgressiveEncoding = Value; }
  bool ProgressiveDisplay() const { return FProgressiveDisplay; }
  void SetProgressiveDisplay(bool Value) { FProgressiveDisplay = Value; }
  TJPEGScale Scale() const { return FScale; }
  void SetScale(TJPEGScale Value);
  TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TJPEGPixelFormat Value);
  TJPEGPerformance Performance() const { return FPerformance; }
  void SetPerformance(TJPEGPerformance Value) { FPerformance = Value; }
  bool Smoothing() const { return FSmoothing; }
  void SetSmoothing(bool Value) { FSmoothing = Value; }

  // The whole rest of the stream; it is decoded at once, so bad data raises
  // EInvalidGraphic here.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) override;

 protected:
  bool GetEmpty() override { return FData.empty() && (!FBitmap || FBitmap->Empty()); }
  Integer GetWidth() override;
  Integer GetHeight() override;
  bool GetTransparent() override { return false; }

 private:
  void FreeBitmap();
  void Decode();
  TBytes FData;
  TBitmap* FBitmap = nullptr;
  Integer FWidth = 0, FHeight = 0;  // of the data at full size
  TJPEGQualityRange FQuality = 90;
  bool FGrayscale = false;
  bool FProgressiveEncoding = false;
  bool FProgressiveDisplay = false;
  TJPEGScale FScale = jsFullSize;
  TJPEGPixelFormat FPixelFormat = jf24Bit;
  TJPEGPerformance FPerformance = jpBestQuality;
  bool FSmoothing = true;
};
