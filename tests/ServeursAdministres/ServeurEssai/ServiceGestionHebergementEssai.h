#pragma once
// The hosting service of the Orq test server: answers the details and the status its state scripts, writes the
// scripted files' names on the server's disk, and keeps the calls it got. Test equipment only.

#include "ServeursAdministres/Hebergement/ServiceASGestionHebergement.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

struct TAppelHebergementEssai {
  QString Chemin, Numero;
  bool Ecrase = false;
  // The file names the caller sent in the details.
  QStringList NomsRecus;
};

struct TEtatGestionHebergementEssai {
  // Files already in the folder: refused unless the caller overwrites them.
  bool FichiersExistants = false;
  TArrayDetailFichierGenereH Details;
  // Not empty: every call fails with it.
  QString Refus;
  // The names of the files a generation writes into its folder, on the disk Disque holds when it is set (the
  // scripted disk of the file services, whose folders a slash delimits).
  QStringList FichiersGeneres;
  QSet<QString>* Disque = nullptr;
  QList<TAppelHebergementEssai> Appels;
};

class TServiceGestionHebergementEssai : public TObjetInterfacable, public IServiceASGestionHebergement {
  ORQ_INTERFACES(TServiceGestionHebergementEssai, TObjetInterfacable, IServiceASGestionHebergement)

 public:
  explicit TServiceGestionHebergementEssai(TEtatGestionHebergementEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  TypeStatutRetourGeneration GenererFichiers(const QString& AChemin, const QString& ANumeroHebergement,
                                             bool AEcraseFichiersExistants,
                                             TArrayDetailFichierGenereH& ADetails) override;

 private:
  TEtatGestionHebergementEssai* FEtat;
};

// A scenario's member "hebergement": {"fichiersExistants", "refus", "details": [{"nom", "nombre"}...], "fichiers"}.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioGestionHebergement(const QJsonObject& AScenario, TEtatGestionHebergementEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on.
void ServirGestionHebergementEssai(TServeurOrqEssai& AServeur, TEtatGestionHebergementEssai* AEtat);

}  // namespace serveur_essai
