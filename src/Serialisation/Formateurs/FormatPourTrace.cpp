/*
 * Writes an object through IFSPourTrace when it answers that interface and through the base shape
 * otherwise; constructing the shape registers the interface's name, under the registry lock.
 */
#include "Serialisation/Formateurs/FormatPourTrace.h"

#include "Objets/DeclarationMetaInfo.h"

void DeclarerMetaInfoPourTrace() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    const TVerrouMetaInfo verrou;
    TSingletonMetaInfo::GetMetaInfo(IFSPourTrace::IID, QStringLiteral("IFSPourTrace"));
  });
}

TFSPourTrace::TFSPourTrace() { DeclarerMetaInfoPourTrace(); }

void TFSPourTrace::Serialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto pourTrace = Supports<IFSPourTrace>(instance))
    pourTrace->SerialiserPourTrace(formateur, this);
  else
    TFSTout::Serialiser(instance, formateur);
}
