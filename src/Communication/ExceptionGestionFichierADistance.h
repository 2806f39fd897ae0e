#pragma once
// The exceptions of the file operations that a server makes on its own disk, raised on the server and raised
// again in the console, which shows the message under the title.

#include "Serialisation/ExceptionSerialisable.h"

#include <QString>

class EExceptionGestionFichierADistance : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionGestionFichierADistance, EExceptionSerialisable)

 public:
  EExceptionGestionFichierADistance() = default;
  EExceptionGestionFichierADistance(const QString& message, const QString& titre)
      : EExceptionSerialisable(message), FTitre(titre) {}

  const QString& Titre() const { return FTitre; }
  // The message, then the title.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString FTitre;
};

// The server asks that the operation be made again under another file name; the title is that of the question
// that asks for the name.
class EExceptionGFADDemandeEnregistrerSous : public EExceptionGestionFichierADistance {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionGFADDemandeEnregistrerSous, EExceptionGestionFichierADistance)

 public:
  using EExceptionGestionFichierADistance::EExceptionGestionFichierADistance;
  EExceptionGFADDemandeEnregistrerSous() = default;
};

// Declares the two classes, so that answers that carry them are read back (once; at start-up).
void DeclarerMetaInfoExceptionGestionFichierADistance();
