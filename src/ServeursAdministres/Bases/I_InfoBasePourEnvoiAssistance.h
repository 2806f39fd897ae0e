#pragma once
// What a message to the support service can say of a server's base, and the light archive it can attach: asked
// by the support-mail composer, answered for a server by the server layer.

#include "Application/Version.h"
#include "Plateforme/Interface.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct IInfoBasePourEnvoiAssistance : IInterface {
  ORQ_INTERFACE(IInfoBasePourEnvoiAssistance, IInterface, "{E4B8AE22-3C96-4BB9-BF31-47E61B9D4EB9}")
  virtual bool BaseChargee() = 0;
  virtual QString NomFichier() = 0;
  virtual TypeVersion Version() = 0;
  virtual QString GetNomEtablissement() = 0;
  virtual QString GetRneEtablissement() = 0;
  // What is known of the installation: two texts and a flag (empty and false when nothing is).
  virtual QString GetInfoInstallation1() = 0;
  virtual QString GetInfoInstallation2() = 0;
  virtual bool GetIndicateurInstallation() = 0;
  virtual QString GetTexteComplementaire() = 0;
  // A further reference the composer may ask for; false and none when there is none.
  virtual bool GetReferenceComplementaire(int32_t AParametre1, int32_t AParametre2, IPtr<IInterface>& AReference) = 0;
  // The archive of the base, valid that many days, with the events journal when asked; false (the error shown)
  // when it could not be made.
  virtual bool FabriquerArchive(int32_t ANbJoursValidite, int32_t AParametre1, int32_t AParametre2,
                                bool AAvecJournalEvenements, QByteArray& AArchive) = 0;
  // The base file's extension, a text and the filters of a file dialog choosing such a base.
  virtual void GetDescriptionFichiersBase(QString& AExtension, QString& ATexte, QString& AFiltres) = 0;
};
