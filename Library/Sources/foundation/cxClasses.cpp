#include "cxClasses.h"

void TcxObjectList::Create(bool AOwnObjects) {
  inherited::Create();
  FOwnObjects = AOwnObjects;
}

void TcxObjectList::Clear() {
  if (FOwnObjects)
    for (Integer I = 0; I < Count(); ++I) FreeItem(I);
  inherited::Clear();
}

void TcxObjectList::FreeAndDelete(Integer AIndex) {
  FreeItem(AIndex);
  Delete(AIndex);
}

Integer TcxObjectList::FreeAndRemove(TObject* AObject) {
  Integer Result = IndexOf(AObject);
  if (Result >= 0) FreeAndDelete(Result);
  return Result;
}

void TcxObjectList::FreeItem(Integer AIndex) { FreeObj(Items(AIndex)); }
