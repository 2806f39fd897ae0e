// The update service's journal and errors. Input: a journal document whose "EVENT" elements name any class and
// carry any attributes; each event read gives its text, writes itself back and reads again into the same text. An
// unsigned field read from a negative number is written above the signed range, which the service's reader refuses
// (the journal then shows the event's MESSAGE): that refusal, and no other, ends the round trip.
// In the update-service errors target the input is formatter bytes: an error read gives its message and, written
// again, the same bytes read back into the same message.

#include "OutilsFuzz.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Objets/SerialisationXml.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/MisesAJour/EvenementsSvcMaj.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

[[maybe_unused]] void LireEvenements(const QByteArray& AOctets) {
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::Charger(AOctets);
  } catch (const Exception&) {
    return;
  }
  if (!document->Racine()) return;
  for (const TNoeudXml& element : document->Racine().ElementsFils(u"EVENT")) {
    IPtr<IEvenementJournal> evenement;
    try {
      evenement = Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(element));
    } catch (const Exception&) {
      continue;
    }
    if (!evenement) continue;
    const QString texte = evenement->GetMessage();
    TDocumentXml ecrit;
    TFSSerialisationXml::SerialiserDansXml(ecrit.CreerRacine(u"EVENT"), evenement.get());
    IPtr<IEvenementJournal> relu;
    try {
      relu = Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(ecrit.Racine()));
    } catch (const EConvertError&) {
      continue;
    }
    if (!relu || relu->GetMessage() != texte) std::abort();
  }
}

IPtr<IResultat> LireResultat(const QByteArray& AOctets) {
  QByteArray octets = AOctets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  return Supports<IResultat>(formateur->LireInterface(nullptr));
}

QByteArray EcrireResultat(const IPtr<IResultat>& AResultat) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->EcrireInterface(AResultat.get(), nullptr);
  formateur->Synchroniser();
  return octets;
}

[[maybe_unused]] void LireErreur(const QByteArray& AOctets) {
  IPtr<IResultat> resultat;
  try {
    resultat = LireResultat(AOctets);
  } catch (const Exception&) {
    return;
  }
  if (!resultat) return;
  const QString texte = resultat->GetTexte();
  const QByteArray ecrit = EcrireResultat(resultat);
  if (LireResultat(ecrit)->GetTexte() != texte) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool pret = [] {
    DeclarerPourFuzz();
    DeclarerMetaInfoErreursSvcMaj();
    return true;
  }();
  (void)pret;
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
#ifdef ORQ_FUZZ_ERREURS_SVC_MAJ
  LireErreur(octets);
#else
  LireEvenements(octets);
#endif
  return 0;
}
