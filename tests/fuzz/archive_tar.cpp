// The tar header reader and archive over arbitrary bytes, read from memory
// and through a stream whose seeks past its end fail and leave it where it
// was, as a file's do past what its file system holds (libFuzzer's time-out
// turns a walk that never ends into a failure). Loading fails only with
// EAbTarBadOp, or EAbTarInvalid where no block reads as a header; each
// listed entry is met by a walk over the stream that agrees with its item
// on its headers, its data size (PAX size records included), its damage
// (after a damaged header both look for the next one alike) and where the
// archive's end cuts it; an entry whose headers the end cuts is listed, not
// met; no entry but a cut one reaches past the end; every listed entry
// extracts or fails as an item, a damaged or cut one making nothing, and
// testing fails only with EAbTarInvalid.
#include <cstddef>
#include <cstdint>
#include <map>

#include "AbExcept.h"
#include "AbTarTyp.h"
#include "Framework.h"
#include "../archive/AbPlainSource.h"

namespace {

void Check(TStream* Source, size_t Size) {
  VerifyTar(Source);
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TAbTarArchive> Archive(New<TAbTarArchive>(Source, String()));
  try {
    Archive->Load();
  } catch (const EAbTarBadOp&) {
    return;
  } catch (const EAbTarInvalid&) {
    return;
  }
  // The walk meets the listed entries where they start, and takes each to
  // be as long as its item does.
  std::map<Int64, const TAbTarItem*> At;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    const Int64 End = Item->StreamPosition() + Int64(Item->HeaderCount()) * AB_TAR_RECORDSIZE + Item->DataSize();
    if (!Item->Cut() && End > Int64(Size)) __builtin_trap();
    if (!(Item->Cut() && Item->HeaderDamaged())) At[Item->StreamPosition()] = Item;
  }
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(Source));
  size_t Met = 0;
  for (bool Found = Walk->FindFirstItem(); Found; Found = Walk->FindNextItem()) {
    const auto It = At.find(Source->Position());
    if (It == At.end()) continue;  // an entry of an unknown kind
    ++Met;
    const TAbTarItem* Item = It->second;
    if (Item->HeaderCount() != Walk->CurrItemPreHdrs() || Item->DataSize() != Walk->CurrItemSize() ||
        Item->HeaderDamaged() != Walk->CurrDamaged() || Item->MetaLost() != Walk->CurrMetaLost() ||
        Item->Cut() != Walk->CurrCut())
      __builtin_trap();
  }
  if (Met != At.size()) __builtin_trap();
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  for (Integer I = 0; I < Archive->Count(); ++I) {
    Out->SetSize(0);
    Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    if (Out->Size() > Int64(Size)) __builtin_trap();
    // Another entry of the same name may have been the one extracted.
    if (Archive->Items(I)->Damaged() && Out->Size() > 0 && Archive->FindFile(Archive->Items(I)->FileName()) == I)
      __builtin_trap();
  }
  Archive->TagItems(u"*");
  try {
    Archive->TestTaggedItems();
  } catch (const EAbTarInvalid&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Memory(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  Check(Memory.get(), Size);
  TOwned<abtest::TFileLikeSource> File(New<abtest::TFileLikeSource>(Data, Int64(Size)));
  Check(File.get(), Size);
  return 0;
}
