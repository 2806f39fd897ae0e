#pragma once
// The names of the own methods of a described invocable interface, in their order (the first is number 3).

#include "Serialisation/Services/ServiceInvocable.h"

#include <QStringList>

template <class I>
QStringList NomsMethodesInvocables(const IPtr<IInfoServiceInvocable>& description = DescriptionLocale<I>()) {
  QStringList noms;
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i) noms << description->GetMethodes(i)->Nom;
  return noms;
}
