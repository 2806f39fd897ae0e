/*
 * Converts the block of bounced addresses between bytes and entries, parses a server's journal
 * text into an XML document, and fetches that journal through a connection. Reader and writer
 * mirror each other field by field, so a change to one needs the same change in the other. The
 * journal source looks up the connection and the service again for each request, then hands the
 * text to the parser, whose null result means there is nothing to show.
 */
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"

#include "Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Plateforme/Format.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>

std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const QByteArray& AOctets) {
  // For an empty block the loop's first test is 0 < 0, so the list comes back empty.
  QBuffer tampon;
  tampon.setData(AOctets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  IFormatter* f = formateur->CommeIFormatter();
  std::vector<TypeAdresseIncorrecte> adresses;
  adresses.reserve(32);
  // Asking for the device puts it at the formatter's position.
  while (f->GetFlux()->pos() < AOctets.size()) {
    (void)f->LireInteger();
    // The entry's number has just been read only to move past it; the address must then be read
    // before the message, the order in which they are written.
    TypeAdresseIncorrecte adresse;
    adresse.AdresseEMail = f->LireChaine();
    adresse.Message = f->LireChaine();
    adresses.push_back(std::move(adresse));
  }
  adresses.shrink_to_fit();
  return adresses;
}

QByteArray EcrireAdressesIncorrectes(const std::vector<TypeAdresseIncorrecte>& AAdresses) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the formatter before the bytes are returned, while the buffer it
    // writes to still exists.
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    IFormatter* f = formateur->CommeIFormatter();
    for (const TypeAdresseIncorrecte& adresse : AAdresses) {
      f->EcrireInteger(0);
      f->EcrireChaine(adresse.AdresseEMail);
      f->EcrireChaine(adresse.Message);
    }
    formateur->Synchroniser();
  }
  return octets;
}

std::unique_ptr<TDocumentXml> DocumentJournalEnvoiMail(const QString& ATexte) {
  if (ATexte.isEmpty()) return nullptr;
  try {
    // Only the parser's own error is reworded; another exception passes through unchanged.
    return TDocumentXml::ChargerTexte(ATexte);
  } catch (const EErreurXml& erreur) {
    // An empty document would show an empty journal and hide the server's fault.
    throw Exception(Format(ServiceEnvoiMailServeur_RS_JournalIllisible_S, {erreur.Message()}));
  }
}

// The search runs at each journal request, not here, so a connection opened after this object was
// created is still found.
TSourceJournalEvenementEnvoiCourrier::TSourceJournalEvenementEnvoiCourrier()
    : TSourceJournalEvenementEnvoiCourrier([] { return GetInterlocuteurParRole(2, 1); }) {}

TSourceJournalEvenementEnvoiCourrier::TSourceJournalEvenementEnvoiCourrier(TypeTrouverInterlocuteur ATrouver)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FTrouver(std::move(ATrouver)) {}

std::unique_ptr<TDocumentXml> TSourceJournalEvenementEnvoiCourrier::DocumentJournal(const QStringList& ACategories,
                                                                                    int32_t AIndiceJournal) {
  const IPtr<IInterlocuteur> interlocuteur = FTrouver ? FTrouver() : nullptr;
  if (!interlocuteur || !interlocuteur->GetListeProxies()) return nullptr;
  IPtr<IInterface> service;
  if (!interlocuteur->GetListeProxies()->TryGetServiceDeGuid(IServiceEnvoiMailServeur::IID, service) || !service)
    return nullptr;
  // The cast relies on the lookup above having used this same interface's IID; the two must change
  // together.
  const IPtr<IServiceEnvoiMailServeur> envoi(static_cast<IServiceEnvoiMailServeur*>(service.get()));
  return DocumentJournalEnvoiMail(envoi->GetJournal(ACategories, AIndiceJournal));
}

std::unique_ptr<TDocumentXml> TSourceJournalEvenementEnvoiCourrier::DocumentExtraction(const QStringList&) {
  throw Exception(ServiceEnvoiMailServeur_RS_ExtractionNonImplementee.Texte());
}
