#pragma once
// Several annex-data managers chained into one: each writes its data of a request in turn into the same
// formatter, and on the serving side each reads its own back; their transactions are begun in list order and
// ended in the reverse order.

#include "Serialisation/Services/GestionDonneesAnnexes.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <vector>

ORQ_TEXTE(GestionDonneesAnnexesComposee_RS_NombreComposantsInvalide_D,
          "Données annexes invalides : %d gestionnaires annoncés.")

class TGestionDonneesAnnexesComposee : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionDonneesAnnexesComposee, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionDonneesAnnexesComposee)

 public:
  explicit TGestionDonneesAnnexesComposee(bool libererAuDernierRelease = true)
      : TObjetSerialisable(libererAuDernierRelease) {}
  explicit TGestionDonneesAnnexesComposee(std::vector<IPtr<IGestionDonneesAnnexes>> composants)
      : TObjetSerialisable(true), FComposants(std::move(composants)) {}

  const std::vector<IPtr<IGestionDonneesAnnexes>>& Composants() const { return FComposants; }

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  // None without transaction, the one transaction itself, or a composite of them in list order.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // A 32-bit count, then each component as an interface object.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // A component that is not an annex-data manager raises; none stays none.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  std::vector<IPtr<IGestionDonneesAnnexes>> FComposants;
};

class TTransactionBackendServicesComposee : public TObjetInterfacable, public ITransactionBackendServices {
  ORQ_INTERFACES(TTransactionBackendServicesComposee, TObjetInterfacable, ITransactionBackendServices)

 public:
  explicit TTransactionBackendServicesComposee(std::vector<IPtr<ITransactionBackendServices>> composants)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FComposants(std::move(composants)) {}

  // Begins the components in order; when one raises, those already begun are ended with failure, last first,
  // and its exception goes on.
  void Commencer(IInterface* AJournalInvocation) override;
  // Ends every component, last first, even when one raises; the first exception then goes on.
  void Terminer(bool ASucces) override;

 private:
  std::vector<IPtr<ITransactionBackendServices>> FComposants;
};
