// The tar header reader and archive over arbitrary bytes: loading fails only
// with EAbTarBadOp, or EAbTarInvalid where the stream is cut, each listed
// entry is met by a walk over the stream that agrees with its item on its
// headers, its data size (PAX size records included) and its damage (after
// a damaged header both look for the next one alike), every listed entry
// extracts or fails as an item, a damaged one making nothing, and testing
// fails only with EAbTarInvalid.
#include <cstddef>
#include <cstdint>
#include <map>

#include "AbExcept.h"
#include "AbTarTyp.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  VerifyTar(Source.get());
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TAbTarArchive> Archive(New<TAbTarArchive>(Source.get(), String()));
  try {
    Archive->Load();
  } catch (const EAbTarBadOp&) {
    return 0;
  } catch (const EAbTarInvalid&) {
    return 0;
  }
  // The walk meets the listed entries where they start, and takes each to
  // be as long as its item does.
  std::map<Int64, const TAbTarItem*> At;
  for (Integer I = 0; I < Archive->Count(); ++I) At[Archive->Items(I)->StreamPosition()] = Archive->Items(I);
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(Source.get()));
  size_t Met = 0;
  for (bool Found = Walk->FindFirstItem(); Found; Found = Walk->FindNextItem()) {
    const auto It = At.find(Source->Position());
    if (It == At.end()) continue;  // an entry of an unknown kind
    ++Met;
    if (It->second->HeaderCount() != Walk->CurrItemPreHdrs() || It->second->DataSize() != Walk->CurrItemSize() ||
        It->second->HeaderDamaged() != Walk->CurrDamaged() || It->second->MetaLost() != Walk->CurrMetaLost())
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
  return 0;
}
