#pragma once
// Methods classes of the basic types: for each type that typed parameters carry, how to empty a value, write
// and read it with a formatter, and the type's meta-information entry. They are used through the class only.

#include "Objets/ClasseFinalisable.h"
#include "Objets/MetaInfo.h"
#include "Serialisation/Formateurs/Formateur.h"

class TCustomMethodes : public TClasseNonInstanciable {
 public:
  // Each member declares its entry with GetMetaInfo: created on the first call, the same entry afterwards.
  //   static IPtr<IMetaInfo> DeclarerMetaInfo();
 protected:
  static IPtr<IMetaInfo> Declarer(const TGUID& guid, const char* nom, const QStringList& autresNoms = {}) {
    return TSingletonMetaInfo::GetMetaInfo(guid, QString::fromLatin1(nom), autresNoms);
  }
};
