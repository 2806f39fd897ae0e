#pragma once
// The exception with which a server tells a client that it disconnects it, and why.

#include "Objets/ModeDeconnexionApplicatif.h"
#include "Serialisation/Services/ExceptionSerialisable.h"

#include <QString>

class EExceptionDeconnexionClient : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionDeconnexionClient, EExceptionSerialisable)

 public:
  EExceptionDeconnexionClient() = default;
  EExceptionDeconnexionClient(const QString& message, TypeModeDeconnexionApplicatif modeDeconnexion,
                              const QString& titre)
      : EExceptionSerialisable(message), FModeDeconnexion(modeDeconnexion), FTitre(titre) {}

  TypeModeDeconnexionApplicatif ModeDeconnexion() const { return FModeDeconnexion; }
  const QString& Titre() const { return FTitre; }
  // The message, the mode as one byte, then the title.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TypeModeDeconnexionApplicatif FModeDeconnexion = TypeModeDeconnexionApplicatif::MDA_Aucun;
  QString FTitre;
};

// Declares the class, so that answers that carry it are read back (once; at start-up).
void DeclarerMetaInfoExceptionDeconnexionClient();
