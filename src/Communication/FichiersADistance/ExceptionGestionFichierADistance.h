#pragma once
// The exceptions of the file operations that a server makes on its own disk, raised on the server and raised
// again in the console, which shows the message under the title.

#include "Serialisation/Services/ExceptionSerialisable.h"

// Written as its base: the message, then the title.
class EExceptionGestionFichierADistance : public EExceptionSerialisableAvecTitre {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionGestionFichierADistance, EExceptionSerialisableAvecTitre)

 public:
  using EExceptionSerialisableAvecTitre::EExceptionSerialisableAvecTitre;
  EExceptionGestionFichierADistance() = default;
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
