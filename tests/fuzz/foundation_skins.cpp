// Reads arbitrary bytes as a skin container or single skin stream. A stream
// that loads is written again, and what is written must read back and write
// the same bytes; the frame geometry of every element is computed.
#include "dxFoundationModules.h"
#include "dxSkinsCore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
std::string Save(TdxSkin* ASkin) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  ASkin->SaveToStream(S.get());
  return std::string(static_cast<const char*>(S->Memory()), size_t(S->Size()));
}

void Exercise(TdxSkinElement* AElement) {
  for (TdxSkinImage* Image : {AElement->Image(), AElement->Glyph()}) {
    Image->Size();
    Image->PartsBounds();
    for (Integer S = 0; S < dxSkinElementStateCount; ++S) {
      TdxSkinElementState State = TdxSkinElementState(S);
      Integer Index = Image->ImageCount();
      Image->CheckState(State, Index);
      Image->GetStateBounds(Index, State);
    }
    TRect Margins = Image->Margins()->Margin();
    dxSkinsCheckMargins(Margins, TRect{0, 0, 7, 3});
  }
  AElement->GetTextColor(cxbsHot);
  TdxSkinAlternateImageAttributes* Attributes;
  AElement->CanUseAlternateImageSet(1, esPressed, true, Attributes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dxStartModules(dxFoundationModules());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Input(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  TOwned<TdxSkin> Skin(New<TdxSkin>(String()));
  try {
    Skin->LoadFromBinaryStream(Input.get());
  } catch (const Exception&) {
    return 0;
  }
  for (Integer G = 0; G < Skin->GroupCount(); ++G)
    for (Integer E = 0; E < Skin->Groups(G)->Count(); ++E) Exercise(Skin->Groups(G)->Elements(E));

  const std::string Written = Save(Skin.get());
  TOwned<TReadOnlyMemoryStream> Again(New<TReadOnlyMemoryStream>(Written.data(), Int64(Written.size())));
  TOwned<TdxSkin> Copy(New<TdxSkin>(String()));
  Copy->LoadFromStream(Again.get());
  if (Save(Copy.get()) != Written) std::abort();
  return 0;
}
