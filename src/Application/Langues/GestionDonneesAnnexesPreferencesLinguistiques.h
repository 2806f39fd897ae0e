#pragma once
// The caller's preferred languages carried with each remote call: the calling side writes the calling thread's
// languages into the call's annex data (a 32-bit count, then each 16-bit identifier, in preference order); the
// serving side makes the thread that runs the call use them for the call's duration, so that the server answers
// in the caller's language. A notification carries none and runs with the serving thread's own languages.

#include "Application/Langues/PreferencesLinguistiques.h"
#include "Serialisation/Services/GestionDonneesAnnexes.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

ORQ_TEXTE(GestionDonneesAnnexesPreferencesLinguistiques_RS_NombreLanguesInvalide_D,
          "Données annexes invalides : %d langues préférées annoncées.")

class TGestionDonneesAnnexesPreferencesLinguistiques : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionDonneesAnnexesPreferencesLinguistiques, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionDonneesAnnexesPreferencesLinguistiques)

 public:
  explicit TGestionDonneesAnnexesPreferencesLinguistiques(bool libererAuDernierRelease = true)
      : TObjetSerialisable(libererAuDernierRelease) {}

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  // Raises a French error for a negative count; a count larger than what follows raises the formatter's read
  // error before anything is allocated for it.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
};

class TTransactionBackendServicesPreferencesLinguistiques : public TObjetInterfacable,
                                                           public ITransactionBackendServices {
  ORQ_INTERFACES(TTransactionBackendServicesPreferencesLinguistiques, TObjetInterfacable, ITransactionBackendServices)

 public:
  explicit TTransactionBackendServicesPreferencesLinguistiques(const TypeListeLangues& ALanguesRecues)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FLanguesRecues(ALanguesRecues) {}

  // Saves the thread's own list and puts the received one in its place.
  void Commencer(IInterface* AJournalInvocation) override;
  // Puts the saved list back, whatever the outcome of the call.
  void Terminer(bool ASucces) override;

  const TypeListeLangues& LanguesRecues() const { return FLanguesRecues; }

 private:
  TypeListeLangues FLanguesRecues;
  TypeListeLangues FLanguesSauvees;
};
