#pragma once
// Helpers over dynamic arrays.

#include "Objets/ClasseFinalisable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

class TDynArray : public TClasseNonInstanciable {
 public:
  static QList<uint32_t> Creer(std::initializer_list<uint32_t> valeurs) { return QList<uint32_t>(valeurs); }
  static QStringList Creer(std::initializer_list<QString> valeurs) { return QStringList(valeurs); }
  // A copy whose strings share nothing with the source, so that it can be handed to another thread.
  static QStringList CopierTableauChaines(const QStringList& tableau);
  // The number of references to the array's storage, 0 for an empty array.
  template <class T>
  static int NbReferences(const QList<T>& tableau) {
    if (tableau.isEmpty()) return 0;
    // QList holds nothing but its data pointer, whose header carries the count.
    static_assert(sizeof(QList<T>) == sizeof(QArrayDataPointer<T>));
    const QArrayData* d = reinterpret_cast<QArrayDataPointer<T>&>(const_cast<QList<T>&>(tableau)).d_ptr();
    return d ? d->ref_.loadRelaxed() : 0;
  }
  // The non-empty strings, with the separator between two of them.
  static QString Joindre(const QStringList& tableau, const QString& separateur);
};
