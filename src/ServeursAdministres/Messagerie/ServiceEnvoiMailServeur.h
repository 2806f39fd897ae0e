#pragma once
// The server's own mail sending as the console reads it: its remote sending service (the sending information,
// whether it may send, its sending journal), the journal source that fetches that journal for the event-log viewer,
// and the reader of the bounced addresses a server hands out.
//
// Bounced addresses: a block of the binary formatter in UTF-8, entries one after the other up to the end of the
// block, each a 32-bit number (unused here), the address and the error message. A block that ends inside an entry,
// or whose texts claim more bytes than it holds, is refused with the formatter's reading error: nothing larger than
// the block is ever allocated.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "ServeursAdministres/Messagerie/ResultatEnvoiMailServeur.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

ORQ_TEXTE(ServiceEnvoiMailServeur_RS_ExtractionNonImplementee, "Extraction sur ce journal non implémentée")
ORQ_TEXTE(ServiceEnvoiMailServeur_RS_JournalIllisible_S, "Le journal d'envoi des e-mails du serveur est illisible : %s")

ORQ_INTERFACE_INVOCABLE(IServiceEnvoiMailServeur, IInterface, "{1A3FC9A3-616E-4055-87A2-37894093575A}",
                        (TypeInfosEnvoiMailServeur, GetInfosEnvoiMailServeur),
                        // The server is configured to send mails.
                        (bool, PermetEnvoi),
                        // The journal's page as the event-log viewer reads it; empty when there is nothing.
                        (QString, GetJournal, (TTableauOuvert<QString>, ACategories), (int32_t, AIndiceJournal)))

struct TypeAdresseIncorrecte {
  QString AdresseEMail;
  QString Message;
  friend bool operator==(const TypeAdresseIncorrecte&, const TypeAdresseIncorrecte&) = default;
};

std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const QByteArray& AOctets);
// The block as a server writes it (the test server, the tests).
QByteArray EcrireAdressesIncorrectes(const std::vector<TypeAdresseIncorrecte>& AAdresses);

// The events document of a journal text: none for an empty text. A text that does not parse raises with the
// parser's reason; a document type, an entity or a network access is never taken.
std::unique_ptr<TDocumentXml> DocumentJournalEnvoiMail(const QString& ATexte);

class TSourceJournalEvenementEnvoiCourrier : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceJournalEvenementEnvoiCourrier, TObjetInterfacable, ISourceJournalEvenements)

 public:
  using TypeTrouverInterlocuteur = std::function<IPtr<IInterlocuteur>()>;
  // The connection of role 2, searched also behind the one of role 1.
  TSourceJournalEvenementEnvoiCourrier();
  // The connection the given function finds (a server's own, the tests').
  explicit TSourceJournalEvenementEnvoiCourrier(TypeTrouverInterlocuteur ATrouver);

  // None without a connection, without the service, or for an empty journal.
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t AIndiceJournal) override;
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur) override;

 private:
  TypeTrouverInterlocuteur FTrouver;
};
