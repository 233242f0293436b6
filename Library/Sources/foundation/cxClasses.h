// The component and registry layer of the UI library.
#pragma once

#include "dxCoreClasses.h"

// A list of objects that frees them when it owns them: on Clear (and so when
// the list is freed), and on FreeAndDelete / FreeAndRemove in every case.
// Delete and Remove only take the entry out.
class TcxObjectList : public TList {
  NV_CLASS(TcxObjectList, TList)
 public:
  void Create(bool AOwnObjects = true);
  void Clear() override;
  // Frees the object, then deletes its entry.
  void FreeAndDelete(Integer AIndex);
  // The object's former index, or -1.
  Integer FreeAndRemove(TObject* AObject);
  TObject* Items(Integer AIndex) const { return static_cast<TObject*>(TList::Items(AIndex)); }
  bool OwnObjects() const { return FOwnObjects; }

 protected:
  virtual void FreeItem(Integer AIndex);

 private:
  bool FOwnObjects = true;
};
