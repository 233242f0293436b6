// Bzip2 files as archives of one item, the decompressed file; a bzip2 file
// that holds a tar archive is, on request, the tar archive of its content,
// compressed again when saved.
#pragma once

#include "AbBzip2Blocks.h"
#include "AbTarTyp.h"
#include "AbVMStrm.h"

inline constexpr char AB_BZIP2_FILE_HEADER[] = "BZh";
inline constexpr char AB_BZIP2_BLOCK_SIZE[] = "123456789";
inline constexpr char AB_BZIP2_BLOCK_HEADER[] = "1AY&SY";
// The end-of-stream mark, which follows the header at once in a stream
// that holds nothing.
inline constexpr char AB_BZIP2_STREAM_END[] = "\x17\x72\x45\x38\x50\x90";

// "BZh", a block size '1'..'9' and the first block's magic or the
// end-of-stream mark.
bool VerifyHeader(const Byte (&Header)[10]);
// atBzippedTar, atBzip2 or atUnknown; the stream position is kept.
TAbArchiveType VerifyBzip2(TStream* Strm);

class TAbBzip2Item : public TAbArchiveItem {
  NV_CLASS(TAbBzip2Item, TAbArchiveItem)
};

enum TAbBzip2ArchiveState { gsBzip2, gsBzTar };

class TAbBzip2Archive : public TAbCompressedTarArchive {
  NV_CLASS(TAbBzip2Archive, TAbCompressedTarArchive)
 public:
  using inherited::Create;

  bool IsBzippedTar() const { return HoldsTar(); }
  void SetIsBzippedTar(bool Value) { SetHoldsTar(Value); }
  TAbArchiveItem* Items(Integer Index) const { return FItemList->Get(Index); }
  // Decompresses the bzip2 stream from its position into aStream: every
  // stream of a file made of several; damaged data, or a stream cut short,
  // raises EAbReadError.
  void DecompressToStream(TStream* aStream);

 protected:
  TAbArchiveItem* CreateCompressedItem(const String& FileSpec) override;
  void ExtractCompressedItemAt(Integer Index, const String& UseName) override;
  void TestCompressedItemAt(Integer Index) override;
  void DecompressTo(TStream* aStream) override;
  void LoadArchive() override;
  void SaveArchive() override;
  void CompressTarImage(TStream* TarImage) override;
};
