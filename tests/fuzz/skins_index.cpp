// Indexes every skin stream the skin reader accepts: missing groups and
// elements become blank stand-ins, properties of an unexpected class count as
// absent, and nothing raises or crashes. The skin is then changed, which
// rebuilds the index from the notification.
#include "dxFoundationModules.h"
#include "dxSkinInfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dxStartModules(dxFoundationModules());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Input(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  TdxSkin* Skin = New<TdxSkin>(String());
  try {
    Skin->LoadFromBinaryStream(Input.get());
  } catch (const Exception&) {
    Skin->Free();
    return 0;
  }
  TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(Skin));
  // Every group and element the index needs is there now.
  if (!Info->GroupEditors || !Info->CheckboxElement || !Info->ScrollBar_Elements[true][sbpThumbnail]) std::abort();
  TdxSkinElementHelper::CalculateCaptionButtonSize(21, Info->FormIcons[true][sfiClose]);
  Skin->AddColor(u"ContentColor", clRed);
  if (!Info->ContentColor) std::abort();
  return 0;
}
