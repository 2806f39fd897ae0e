// What a server reports of its mail sending: the texts of its reports and of its journal entries, their binary and
// XML forms, the bounced-addresses block, the journal's reading and its source.
#include "ServeursAdministres/Messagerie/ResultatEnvoiMailServeur.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"

#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace resultat_envoi_mail_essai {

// The counts and the address set are independent: a case may give two failures and no address. The
// set sorts, so addresses passed as b, a are listed as a, b in the texts.
TypeComptesEnvoiMail ComptesEnvoiMailEssai(int32_t AEnvoyes, int32_t AEchecs, std::set<QString> ADestinataires = {}) {
  TypeComptesEnvoiMail comptes;
  comptes.NbEnvoyes = AEnvoyes;
  comptes.NbEchecs = AEchecs;
  comptes.DestinatairesEnEchec = std::move(ADestinataires);
  return comptes;
}

// The binary form of a result, written then read back through the class registry.
IPtr<IResultat> RelireEnBinaireEnvoiMail(IResultat* AResultat, QByteArray* AOctets = nullptr) {
  QByteArray octets;
  {
    // The inner scope destroys the formatter, then the buffer it points to, before the bytes are
    // copied out and read again.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    f->EcrireInterface(AResultat, TFSTout::Classe());
    f->Synchroniser();
  }
  if (AOctets) *AOctets = octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  return Supports<IResultat>(f->LireInterface(TFSTout::Classe()));
}

// Gives the four raw bytes of the integer in the machine's own byte order, so 2 becomes 02 00 00
// 00 on a little-endian machine. QByteArray copies them, so the parameter's address is not kept
// after the return.
QByteArray EntierEnvoiMail(int32_t AValeur) {
  return QByteArray(reinterpret_cast<const char*>(&AValeur), 4);
}

class ResultatEnvoiMailServeur : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so the declaration has to bear being repeated in one
  // process. Reading a result back needs its class known to the registry.
  void SetUp() override { DeclarerMetaInfoResultatsEnvoiMailServeur(); }
};

}  // namespace resultat_envoi_mail_essai

using namespace resultat_envoi_mail_essai;

TEST_F(ResultatEnvoiMailServeur, LesTextesDuRapportDuServeur) {
  struct Cas {
    int32_t Envoyes, Echecs;
    std::set<QString> Destinataires;
    QString Attendu;
  };
  // The total in the texts is sent plus failed: 1 and 2 give "sur 3". One address stays on the
  // sentence's line, several go one per line after a tab, and two failures without an address
  // still end with the bare heading.
  const Cas cas[] = {
      {0, 0, {}, u"Aucun e-mail n'a été envoyé"_s},
      {1, 0, {}, u"Le courrier électronique a été envoyé au serveur avec succès."_s},
      {3, 0, {}, u"Les 3 courriers électroniques ont été envoyés au serveur avec succès."_s},
      {0, 1, {u"x@y.fr"_s}, u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y.fr."_s},
      {0, 2, {}, u"Aucun e-mail n'a été envoyé (0/2).\r\nLes destinataires concernés sont :"_s},
      {1, 2, {u"b"_s, u"a"_s},
       u"Un courrier électronique sur 3 a été envoyé au serveur avec succès.\r\n"
       "2 courriers électroniques sur 3 n'ont pas pu être envoyés.\r\nLes destinataires concernés sont :\r\n\ta\r\n\tb"_s},
      {2, 1, {u"a"_s},
       u"2 courriers électroniques sur 3 ont été envoyés au serveur avec succès.\r\n"
       "Un courrier électronique sur 3 n'a pas pu être envoyé.\r\nLe destinataire concerné est a."_s},
  };
  for (const Cas& c : cas) {
    const auto resultat = CreerInterface<TResultatEnvoiMailServeur>(ComptesEnvoiMailEssai(c.Envoyes, c.Echecs, c.Destinataires));
    EXPECT_EQ(resultat->GetTexte(), c.Attendu);
    // A single failure makes the result an error, even when other mails left: 2 sent and 1 failed
    // is one.
    EXPECT_EQ(resultat->EstErreur(), c.Echecs != 0);
  }
}

TEST_F(ResultatEnvoiMailServeur, UneEntreeDuJournalResumeSansDireAuServeur) {
  const auto entree = CreerInterface<TResultatEnvoiCourrier>(2, 17, ComptesEnvoiMailEssai(1, 2, {u"b"_s, u"a"_s}));
  // With both successes and failures, the summary gives the sent part as a sentence and the failed
  // part as a fraction, 2/3 here. It leaves the recipients to GetTexte, which appends them to this
  // same summary.
  EXPECT_EQ(entree->GetResume(), u"Un courrier électronique sur 3 a été envoyé avec succès.\r\n"
                                 "Certains e-mails n'ont pas été envoyés : 2/3."_s);
  EXPECT_EQ(entree->GetTexte(), entree->GetResume() + u"\r\nLes destinataires concernés sont :\r\n\ta\r\n\tb"_s);
  // Two interfaces of the same object, each with its own GetMessage. Both are taken before the
  // sub-result is added, so the later checks show that the message is built at each call.
  const auto evenement = Supports<IEvenementJournal>(IPtr<IResultatEnvoiCourrierServeur>(entree));
  const auto envoi = Supports<IEvenementEnvoiCourrier>(IPtr<IResultatEnvoiCourrierServeur>(entree));
  ASSERT_TRUE(evenement && envoi);
  EXPECT_EQ(evenement->GetMessage(), entree->GetTexte());
  entree->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(u"550 inconnu"_s))));
  // Asked as a journal event, the message adds the detail; asked as a sending event, it is the result's text.
  EXPECT_EQ(evenement->GetMessage(), entree->GetTexte() + u"\r\n\r\nDétail :\r\n550 inconnu"_s);
  EXPECT_EQ(envoi->GetMessage(), entree->GetTexte());
  // Converting the sending event to a journal event keeps the sending event's answer, while the
  // journal event obtained through Supports adds the detail. The text therefore depends on the
  // path by which the interface was reached.
  EXPECT_EQ(IPtr<IEvenementJournal>(envoi)->GetMessage(), entree->GetTexte());
  EXPECT_TRUE(entree->EstErreur());
}

TEST_F(ResultatEnvoiMailServeur, LeResumeHtmlDitLeTitreEtSaCouleur) {
  struct Cas {
    int32_t Envoyes, Echecs;
    const char16_t* Titre;
    const char16_t* Couleur;
    const char16_t* Message;
  };
  // Any failure gives the red title, and the partial case 1 and 2 reports only the failed
  // fraction, without the sentence on what was sent. With nothing sent and nothing failed, title
  // and colour are empty but both spans stay in the markup.
  const Cas cas[] = {
      {0, 0, u"", u"", u"Aucun e-mail n'a été envoyé"},
      {1, 0, u"L'envoi est terminé", u"#000000", u"Le courrier électronique a été envoyé avec succès."},
      {4, 0, u"L'envoi est terminé", u"#000000", u"Les 4 courriers électroniques ont été envoyés avec succès."},
      {1, 2, u"L'envoi a échoué", u"#FF0000", u"Certains e-mails n'ont pas été envoyés : 2/3."},
      {0, 1, u"L'envoi a échoué", u"#FF0000", u"L'e-mail n'a pas pu être envoyé."},
      {0, 3, u"L'envoi a échoué", u"#FF0000", u"Aucun e-mail n'a été envoyé (0/3)."},
  };
  for (const Cas& c : cas) {
    const auto entree = CreerInterface<TResultatEnvoiCourrier>(0, 0, ComptesEnvoiMailEssai(c.Envoyes, c.Echecs));
    EXPECT_EQ(entree->GetResumeHtml(),
              u"<p><span style=\"font-size: 24px;font-weight: bold;\">"_s + QString::fromUtf16(c.Titre) +
                  u"</span><br/><span style=\"color: "_s + QString::fromUtf16(c.Couleur) + u";\">"_s +
                  QString::fromUtf16(c.Message) + u"</span></p>"_s);
  }
}

TEST_F(ResultatEnvoiMailServeur, LaFormeBinaireGardeUneFoisUnDestinataireRepete) {
  const auto rapport = CreerInterface<TResultatEnvoiMailServeur>(ComptesEnvoiMailEssai(1, 2, {u"a"_s, u"b"_s}));
  QByteArray octets;
  const IPtr<IResultat> relu = RelireEnBinaireEnvoiMail(static_cast<IResultat*>(rapport.get()), &octets);
  ASSERT_TRUE(relu);
  // The text carries the counts and the sorted addresses, so equal texts show that both survived
  // the round trip.
  EXPECT_EQ(relu->GetTexte(), rapport->GetTexte());
  // The same recipient twice: the count says 2, the set keeps one.
  const QByteArray avecB = EntierEnvoiMail(2) + EntierEnvoiMail(1) + "a" + EntierEnvoiMail(1) + "b";
  // The form ends with the recipients: their count, then a length and the bytes for each, 14 bytes
  // here. This check must come before the replacement, which would otherwise overwrite something
  // else.
  ASSERT_TRUE(octets.endsWith(avecB));
  // The new tail has the same size as the old one, and only its last byte differs, b becoming a.
  // Everything before it stays as written.
  octets.replace(octets.size() - avecB.size(), avecB.size(), EntierEnvoiMail(2) + EntierEnvoiMail(1) + "a" +
                                                                  EntierEnvoiMail(1) + "a");
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  const IPtr<IResultat> doublon = Supports<IResultat>(f->LireInterface(TFSTout::Classe()));
  auto* lu = dynamic_cast<TResultatEnvoiMailServeur*>(doublon.get());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->Comptes().DestinatairesEnEchec, (std::set<QString>{u"a"_s}));
  // The failure count is read on its own and not recomputed from the set, so it stays 2 although
  // one address remains.
  EXPECT_EQ(lu->Comptes().NbEchecs, 2);

  const auto entree = CreerInterface<TResultatEnvoiCourrier>(3, 9, ComptesEnvoiMailEssai(0, 1, {u"z@y.fr"_s}));
  // The cast goes through TResultat to name the base by which IResultat is reached.
  const IPtr<IResultat> entreeRelue = RelireEnBinaireEnvoiMail(static_cast<IResultat*>(static_cast<TResultat*>(entree.get())));
  auto* courrier = dynamic_cast<TResultatEnvoiCourrier*>(entreeRelue.get());
  ASSERT_NE(courrier, nullptr);
  EXPECT_EQ(courrier->GetTexte(), entree->GetTexte());
  // The user is not part of the binary form.
  EXPECT_EQ(courrier->IdentUtilisateur(), 0);
}

TEST_F(ResultatEnvoiMailServeur, LaFormeXmlDansSonOrdreSansAdresseEnClair) {
  const auto entree = CreerInterface<TResultatEnvoiCourrier>(2, 17, ComptesEnvoiMailEssai(1, 2, {u"b@x.fr"_s, u"a@x.fr"_s}));
  entree->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(u"550 inconnu"_s))));
  entree->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultat>())));
  TDocumentXml document;
  TNoeudXml evenement = document.CreerRacine(u"EVENT");
  entree->EcrireDansXml(evenement);
  EXPECT_EQ(evenement.Attribut(u"genreUtilisateur"), u"2"_s);
  EXPECT_EQ(evenement.Attribut(u"identUtilisateur"), u"17"_s);
  QStringList noms;
  for (const TNoeudXml& fils : evenement.ElementsFils()) noms << fils.Nom();
  EXPECT_EQ(noms, (QStringList{u"NbSucces"_s, u"NbEchec"_s, u"Destinataires"_s, u"Erreurs"_s}));
  // Two sub-results were added but only the one with a message is written, so the plain TResultat
  // leaves no child.
  EXPECT_EQ(evenement.PremierElementFils(u"Erreurs").ElementsFils().size(), 1);
  const QString texte = document.EnTexte();
  // The addresses must not appear as typed in the document, yet the reading below has to recover
  // them exactly: the written form is hidden but reversible.
  EXPECT_FALSE(texte.contains(u"a@x.fr"_s)) << qPrintable(texte);
  EXPECT_FALSE(texte.contains(u"b@x.fr"_s));

  // Starts from an empty entry, so each value checked below can only come from the XML.
  const auto relue = CreerInterface<TResultatEnvoiCourrier>();
  relue->LireDepuisXml(evenement);
  EXPECT_EQ(relue->GenreUtilisateur(), 2);
  EXPECT_EQ(relue->IdentUtilisateur(), 17);
  EXPECT_EQ(relue->Comptes().DestinatairesEnEchec, entree->Comptes().DestinatairesEnEchec);
  // The empty error is not kept.
  EXPECT_EQ(Supports<IEvenementJournal>(IPtr<IResultatEnvoiCourrierServeur>(relue))->GetMessage(),
            entree->GetTexte() + u"\r\n\r\nDétail :\r\n550 inconnu"_s);
  EXPECT_EQ(relue->GetNombreSousResultats(), 1);

  // A number that does not read raises out of the reading.
  evenement.SetAttribut(u"identUtilisateur", u"dix-sept"_s);
  // Only this attribute was altered after a successful reading, so the exception comes from it.
  // The node is changed in place, which is why this check comes last.
  EXPECT_THROW(CreerInterface<TResultatEnvoiCourrier>()->LireDepuisXml(evenement), Exception);
}

TEST(AdressesIncorrectesEnvoiMail, TrenteTroisEntreesRelues) {
  std::vector<TypeAdresseIncorrecte> adresses;
  // Each entry carries its index in both address and message, so a lost, swapped or mixed entry
  // breaks the equality of the vectors.
  for (int i = 0; i < 33; ++i)
    adresses.push_back({u"eleve%1@college.fr"_s.arg(i), u"550 boîte inconnue %1"_s.arg(i)});
  EXPECT_EQ(LireAdressesIncorrectes(EcrireAdressesIncorrectes(adresses)), adresses);
  // No bytes at all means an empty list, unlike a truncated block, which raises.
  EXPECT_TRUE(LireAdressesIncorrectes(QByteArray()).empty());
}

TEST(AdressesIncorrectesEnvoiMail, UnBlocAbimeEstRefuseSansGrandeAllocation) {
  const QByteArray bon = EcrireAdressesIncorrectes({{u"a@b.fr"_s, u"refus"_s}});
  // The third case announces 2147483632 bytes and supplies one, so a length has to be compared
  // with what remains before memory is reserved. The fourth needs a test of its own: -5 is below
  // the 3 bytes left and would pass an upper bound alone.
  const QByteArray cas[] = {
      bon.left(bon.size() - 1),                                  // cut inside the message
      bon.left(2),                                               // cut inside the number
      EntierEnvoiMail(0) + EntierEnvoiMail(0x7FFFFFF0) + "a",    // a huge length
      EntierEnvoiMail(0) + EntierEnvoiMail(-5) + "abc",          // a negative length
  };
  for (const QByteArray& octets : cas) EXPECT_THROW(LireAdressesIncorrectes(octets), Exception) << octets.toHex().toStdString();
}

TEST(JournalEnvoiMail, UnTexteVideNeDonneRienEtUnTexteIllisibleLeDit) {
  // An empty text means no journal and gives null without raising, whereas a journal with no
  // events still gives a document.
  EXPECT_EQ(DocumentJournalEnvoiMail(QString()), nullptr);
  const auto document = DocumentJournalEnvoiMail(u"<ROOT><EVENTS/></ROOT>"_s);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Racine().Nom(), u"ROOT"_s);
  try {
    // Both elements are left unclosed. Only the start of the message is compared, since the rest
    // depends on the parser's explanation.
    DocumentJournalEnvoiMail(u"<ROOT><EVENTS>"_s);
    FAIL() << "a text that does not parse must raise";
  } catch (const Exception& erreur) {
    EXPECT_TRUE(erreur.Message().startsWith(u"Le journal d'envoi des e-mails du serveur est illisible : "_s))
        << qPrintable(erreur.Message());
  }
}

TEST(JournalEnvoiMail, NiEntiteExterneNiBombeDEntites) {
  QTemporaryDir dossier;
  const QString secret = dossier.filePath(u"secret.txt"_s);
  QFile fichier(secret);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write("SECRET-DU-DISQUE");
  // Closing flushes the text to disk. Otherwise the file could still be empty during parsing, and
  // the check for its content would pass without proving anything.
  fichier.close();
  const QString externe = u"<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY x SYSTEM \"file://"_s + secret +
                          u"\">]><ROOT>&x;</ROOT>"_s;
  QString bombe = u"<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY a0 \"aaaaaaaaaa\">"_s;
  // Each level repeats the previous one ten times: a0 has 10 characters, a1 has 100, and a9 would
  // reach 10 to the power 10 if expanded.
  for (int i = 1; i < 10; ++i) bombe += u"<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">"_s.arg(i).arg(i - 1);
  bombe += u"]><ROOT>&a9;</ROOT>"_s;
  for (const QString& texte : {externe, bombe}) {
    // Two outcomes are accepted: a refusal by Exception, or a document that holds neither the
    // file's content nor 10000 characters or more.
    try {
      const auto document = DocumentJournalEnvoiMail(texte);
      ASSERT_NE(document, nullptr);
      EXPECT_FALSE(document->EnTexte().contains(u"SECRET-DU-DISQUE"_s));
      EXPECT_LT(document->EnTexte().size(), 10000);
    } catch (const Exception&) {
      // Refused: nothing expanded.
    }
  }
}

TEST(JournalEnvoiMail, LaSourceSansConnexionNeDonneRienEtNExtraitPas) {
  // The finder returns a null interlocutor, which stands for a server that is not connected.
  // Reading the journal then gives null, while extraction raises with a fixed message.
  const auto source = CreerInterface<TSourceJournalEvenementEnvoiCourrier>(
      TSourceJournalEvenementEnvoiCourrier::TypeTrouverInterlocuteur([] { return IPtr<IInterlocuteur>(); }));
  EXPECT_EQ(source->DocumentJournal({u"HIST"_s}, 0), nullptr);
  try {
    source->DocumentExtraction({});
    FAIL();
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), u"Extraction sur ce journal non implémentée"_s);
  }
}
