/*
 * Checks the assistance actions from the inside out: first the reading of notices, colours,
 * profiles and addresses, then the request document and the visibility rules, and last what
 * Execute sends or opens. Small fakes stand at the edges: a glyph catalogue, a desktop opener
 * found through PATH, a recorder of customer-area requests and a loopback HTTP service. Much of
 * what the tests touch is process-wide (the service address, the shared options, the extension
 * dictionary, PATH), so whatever a test changes has to be put back before the next one runs.
 */
#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Objets/DictionnaireExtensions.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Balisage/XMLUtils.h"
#include "../Assistance/OutilsAssistance.h"
#include "../Reseau/ConfigClientsHttpEssai.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace essai_actions_assistance {

// Three glyphs: "base" $F128, "defaut" $E95B, "forum" $F086.
class TCatalogueEssai : public ICatalogueGlyphes {
 public:
  // An unknown name gives -1, as indexOf does, and NomA turns that index into an empty string.
  int32_t IndexDeNom(const QString& ANom) const override { return static_cast<int32_t>(FNoms.indexOf(ANom)); }
  // Code $E95B is at position 1, so NomA(1) answers "defaut"; this is the pair of calls that names
  // the fallback glyph.
  int32_t IndexDeCode(TypeCodeCharAssistance ACode) const override {
    return static_cast<int32_t>(FCodes.indexOf(static_cast<uint32_t>(ACode)));
  }
  // The range check covers the -1 of a failed search as well as an index past the end.
  QString NomA(int32_t AIndex) const override { return AIndex >= 0 && AIndex < FNoms.size() ? FNoms[AIndex] : QString(); }

 private:
  // Parallel to FCodes: a glyph's name and code must sit at the same position in both lists, or
  // the code lookup yields another glyph's name.
  QStringList FNoms{u"base"_s, u"defaut"_s, u"forum"_s};
  QList<uint32_t> FCodes{0xF128, 0xE95B, 0xF086};
};

// The product layer supplies what the shared forum and contact actions leave open.
class TForumEssai : public TAAS_AccederForumDiscussionCP {
 public:
  using TAAS_AccederForumDiscussionCP::TAAS_AccederForumDiscussionCP;
  void Execute() override {}
};
class TContactEssai : public TAAS_ContacterParMailCP {
 public:
  using TAAS_ContacterParMailCP::TAAS_ContacterParMailCP;
  // A fixed answer: the test of this action looks at its button style, second caption and page,
  // not at its visibility.
  TypeGenreVisibiliteActionAssistance Visibilite() const override { return TypeGenreVisibiliteActionAssistance::GVAA_Visible; }
  void Execute() override {}
};

// The country is the one thing that varies; the version 2025.0.1.3 is read back from the request
// document further down.
IPtr<IInformationApplication> InformationPays(TypePaysDistribution APays) {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64, APays, sedAucune));
}

TEST(ActionsAssistanceCP, LesNoticesSansTitreOuSansAdresseSontEcartees) {
  // Four notices, of which the first and the last have both a title and an address. The first also
  // carries an element the reader does not know, which must not disturb it; the last has an
  // unknown glyph and an unreadable colour, to bring out the defaults.
  const QByteArray reponse = R"(<R><infosImportantes>
      <infoImportante><vornfont>forum</vornfont><titre>Un</titre><url>https://a.fr/1</url>
        <couleurTxt>#102030</couleurTxt><couleurVornFont>red</couleurVornFont><autre>x</autre></infoImportante>
      <infoImportante><titre>Sans adresse</titre></infoImportante>
      <infoImportante><url>https://a.fr/sans-titre</url></infoImportante>
      <infoImportante><vornfont>inconnu</vornfont><titre>Deux</titre><url>https://a.fr/2</url>
        <couleurTxt>pas une couleur</couleurTxt></infoImportante>
    </infosImportantes></R>)";
  QList<TypeInfoImportante> infos;
  ASSERT_TRUE(LireInfosAssistance(reponse, TCatalogueEssai(), infos));
  ASSERT_EQ(infos.size(), 2);
  EXPECT_EQ(infos[0].Libelle, u"Un"_s);
  EXPECT_EQ(infos[0].URL, u"https://a.fr/1"_s);
  EXPECT_EQ(infos[0].VornFont, u"forum"_s);
  EXPECT_EQ(infos[0].FontColor, CouleurRGB(0x102030));
  EXPECT_EQ(infos[0].VornFColor, CouleurRGB(0xFF0000));
  EXPECT_EQ(infos[0].IDTypeInfo, 0u);
  EXPECT_EQ(infos[1].Libelle, u"Deux"_s);
  EXPECT_EQ(infos[1].VornFont, u"defaut"_s) << "un glyphe inconnu prend le nom de $E95B";
  // "pas une couleur" falls back to the default colour, #FFCB05. TColor keeps red in the low byte,
  // hence the reversed digits 05 CB FF.
  EXPECT_EQ(infos[1].FontColor, 0x05CBFFu);
  // Text that is not XML makes the whole reading fail, whereas an incomplete notice is skipped and
  // the reading still succeeds.
  EXPECT_FALSE(LireInfosAssistance("pas du XML <", TCatalogueEssai(), infos));
}

TEST(ActionsAssistanceCP, LesCouleursDesNotices) {
  // Eight hexadecimal digits lose their first two, so #80102030 becomes 102030. A plain decimal is
  // taken as red-green-blue: 16711680 is FF0000, hence red, not the blue it would be as a raw
  // TColor. A wrong length, a bad digit or an unknown word gives the default.
  const std::pair<QString, TColor> cas[] = {
      {u"#FFCB05"_s, 0x05CBFF}, {u"#80102030"_s, CouleurRGB(0x102030)}, {u"red"_s, CouleurRGB(0xFF0000)},
      {u"claBlue"_s, CouleurRGB(0x0000FF)}, {u"16711680"_s, CouleurRGB(0xFF0000)}, {u"#12"_s, 0x05CBFF},
      {u"pas une couleur"_s, 0x05CBFF}, {u""_s, 0x05CBFF}, {u"#GGGGGG"_s, 0x05CBFF}};
  for (const auto& [texte, couleur] : cas) EXPECT_EQ(CouleurInfoAssistance(texte), couleur) << texte.toStdString();
}

TEST(ActionsAssistanceCP, LAdresseDuServiceDesInfosEstUnReglage) {
  // Kept from the start, since the refusal and the reset below are both judged against it.
  const QString defaut = UrlServiceInfosAssistance();
  EXPECT_TRUE(defaut.startsWith(u"https://"_s));
  EXPECT_TRUE(defaut.endsWith(u"/swqz/InfosAssistanceProduit.php"_s));
  // A refused address must leave the previous one in force, not just return false.
  EXPECT_FALSE(DefinirUrlServiceInfosAssistance(u"file:///tmp/x"_s));
  EXPECT_EQ(UrlServiceInfosAssistance(), defaut);
  EXPECT_TRUE(DefinirUrlServiceInfosAssistance(u"https://localhost:4/infos"_s));
  EXPECT_EQ(UrlServiceInfosAssistance(), u"https://localhost:4/infos"_s);
  // An empty address is accepted and means "back to the default"; it also leaves the setting as
  // the other tests expect it.
  EXPECT_TRUE(DefinirUrlServiceInfosAssistance(QString()));
  EXPECT_EQ(UrlServiceInfosAssistance(), defaut);
}

TEST(ActionsAssistanceCP, LeProfilSelonLeGenreDUtilisateur) {
  EXPECT_EQ(ProfilAssistance(0), u"ADMIN"_s);
  EXPECT_EQ(ProfilAssistance(1), u"PROF"_s);
  EXPECT_EQ(ProfilAssistance(2), u"PERS"_s);
  // A value outside the known kinds gets the same profile as 2, not an error or an empty text.
  EXPECT_EQ(ProfilAssistance(255), u"PERS"_s);
}

TEST(ActionsAssistanceCP, SeulesLesAdressesWebSontOuvertes) {
  for (const auto& [url, acceptee] :
       {std::pair{u"https://www.exemple.fr/page?x=1"_s, true}, std::pair{u"http://exemple.fr"_s, true},
        std::pair{u"file:///etc/passwd"_s, false}, std::pair{u"javascript:alert(1)"_s, false},
        std::pair{u"/usr/bin/xterm"_s, false}, std::pair{u"https://"_s, false}, std::pair{u""_s, false}})
    EXPECT_EQ(AdresseWebOuvrable(url), acceptee) << url.toStdString();
  // The action must apply the address rule itself: Execute throws before anything is opened, and
  // the user reads a general message that does not mention the address.
  TActionQuestion question(u"Q"_s, u"file:///etc/passwd"_s, u'\xF06A');
  try {
    question.Execute();
    ADD_FAILURE() << "une adresse de fichier ne s'ouvre pas";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement."_s);
  }
}

TEST(ActionsAssistanceCP, LeDocumentDeDemandeDesInfos) {
  TypeDonneesActionAssistanceCP donnees;
  // Italy shows that country and language are independent: PAYSDISTRIBUTION becomes IT while
  // LANGUE stays fr.
  donnees.InformationApplication = InformationPays(TypePaysDistribution::ITALIE);
  donnees.NumeroClient = [] { return u"16335"_s; };
  const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(DocumentDemandeInfosAssistance(donnees));
  QStringList noms;
  // Collected in document order, so the comparison below fixes the sequence of the elements as
  // well as their presence.
  for (const TNoeudXml& fils : document->Racine().ElementsFils()) noms << fils.Nom();
  EXPECT_EQ(document->Racine().Nom(), u"ROOT"_s);
  EXPECT_EQ(noms, (QStringList{u"NUMEROCLIENT"_s, u"PRODUIT"_s, u"VERSION"_s, u"COMPOSANT"_s, u"PROFIL"_s,
                               u"PAYSDISTRIBUTION"_s, u"LANGUE"_s, u"SERVEURCONNECTE"_s}));
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"NUMEROCLIENT", {}), u"16335"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"VERSION", {}), u"2025.0.1.3"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"PAYSDISTRIBUTION", {}), u"IT"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"LANGUE", {}), u"fr"_s);
  // The element is in the list above, yet reading it gives the fallback text: with no server
  // supplied, it is written without a value.
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"SERVEURCONNECTE", u"absent"_s), u"absent"_s);
}

TEST(ActionsAssistanceCP, LaVisibiliteDesActionsPartagees) {
  TypeDonneesActionAssistanceCP donnees;
  TForumEssai forum(donnees);
  EXPECT_EQ(forum.Caption(), u"Forum de discussion"_s);
  EXPECT_EQ(forum.Visibilite(), TypeGenreVisibiliteActionAssistance::GVAA_Visible);
  // The same forum object is asked again after the change, so visibility has to be worked out at
  // each call and not stored when the action is built.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.DemandeAccesForum.actif = false; });
  EXPECT_EQ(forum.Visibilite(), TypeGenreVisibiliteActionAssistance::GVAA_Invisible);
  // Switched back on because the options are shared by the whole process.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.DemandeAccesForum.actif = true; });

  EXPECT_EQ(TAAS_AccesTelechargementMiseAJour(donnees).Visibilite(), TypeGenreVisibiliteActionAssistance::GVAA_Invisible);
  const TContactEssai contact(donnees);
  EXPECT_EQ(contact.LookBouton(), TypeLookBouton::lbStdRoundRectAvecLabelDessous);
  EXPECT_EQ(contact.CaptionBis(),
            u"Nous vous répondrons par mail ou par téléphone selon la nature de votre demande et la disponibilité de nos techniciens"_s);
  EXPECT_EQ(contact.Page(), u"assistance-email"_s);

  // The customer area: a French, Italian or Swiss installation that knows its customer number.
  for (const auto& [pays, visible] :
       {std::pair{TypePaysDistribution::FRANCE, true}, std::pair{TypePaysDistribution::ITALIE, true},
        std::pair{TypePaysDistribution::SUISSE, true}, std::pair{TypePaysDistribution::BELGIQUE, false}}) {
    donnees.InformationApplication = InformationPays(pays);
    // Clears the number left by the previous turn of the loop; otherwise Italy would start with
    // France's number and the check without a number would mean nothing.
    donnees.NumeroClient = {};
    EXPECT_EQ(TAAS_AccesEspaceClientCP(donnees, false).Visibilite(), TypeGenreVisibiliteActionAssistance::GVAA_Invisible);
    donnees.NumeroClient = [] { return u"16335"_s; };
    // With the number now known, the country alone decides: Belgium stays invisible.
    EXPECT_EQ(TAAS_AccesEspaceClientCP(donnees, false).Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Visible,
              visible);
  }
  EXPECT_EQ(TAAS_AccesEspaceClientCP(donnees, false).Caption(), u"Compte établissement"_s);
}

TEST(ActionsAssistanceCP, LeLienDeLaBaseDeConnaissances) {
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = InformationPays(TypePaysDistribution::FRANCE);
  const QString lien = LienSiteAssistance(donnees, u"AssistanceAideEnLigne"_s);
  EXPECT_TRUE(lien.startsWith(u"https://"_s)) << lien.toStdString();
  EXPECT_TRUE(lien.contains(u"AssistanceAideEnLigne"_s));
  EXPECT_TRUE(lien.contains(u"ServiceAssistance"_s));
  // Without application information there is no link at all, rather than a partial one.
  EXPECT_TRUE(LienSiteAssistance({}, u"x"_s).isEmpty());
}

// The desktop's opener replaced, while it lives, by one that notes the addresses it is given.
class TOuvreurNoteur {
 public:
  // PATH is saved before the body changes it, so the destructor can restore it.
  TOuvreurNoteur() : FChemin(qgetenv("PATH")) {
    QFile ouvreur(FDossier.filePath(u"xdg-open"_s));
    if (!ouvreur.open(QIODevice::WriteOnly)) return;
    // The address is written to a .tmp file and then renamed. The reader waits for the final name
    // to exist, so it cannot catch a half-written line. The quotes around $1 keep characters such
    // as & and ? of the address intact.
    ouvreur.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>" + QFile::encodeName(Notes()) + ".tmp && mv " +
                  QFile::encodeName(Notes()) + ".tmp " + QFile::encodeName(Notes()) + "\n");
    ouvreur.close();
    // Without the execute permission the search through PATH would pass over this script.
    ouvreur.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The temporary folder goes first so that its xdg-open is found before the system's; the rest
    // of PATH stays, as the script itself needs mv.
    qputenv("PATH", QFile::encodeName(FDossier.path()) + ':' + FChemin);
  }
  ~TOuvreurNoteur() { qputenv("PATH", FChemin); }
  // The first address opened, once the opener has noted it (10 s at most).
  QString PremiereAdresse() const {
    // The opener is a separate process and may finish after Execute returns, hence the polling. If
    // nothing arrives in time, the file cannot be opened and the result is empty.
    QElapsedTimer chrono;
    chrono.start();
    while (!QFile::exists(Notes()) && chrono.elapsed() < 10000) QThread::msleep(10);
    QFile notes(Notes());
    if (!notes.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(notes.readLine()).trimmed();
  }

 private:
  QString Notes() const { return FDossier.filePath(u"ouvertes.txt"_s); }
  QTemporaryDir FDossier;
  QByteArray FChemin;
};

// The update-download action opens the maker's download page, whose key is "TelechMAJ".
TEST(ActionsAssistanceCP, LeTelechargementDeLaMiseAJourOuvreSaPage) {
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = InformationPays(TypePaysDistribution::FRANCE);
  // Must exist before Execute, which would otherwise reach the real desktop opener.
  TOuvreurNoteur ouvreur;
  TAAS_AccesTelechargementMiseAJour(donnees).Execute();
  const QString adresse = ouvreur.PremiereAdresse();
  EXPECT_EQ(adresse, LienTelechargementMiseAJour(donnees.InformationApplication, u"ServiceAssistance"_s));
  // Checked apart from the equality above, which would also hold if both addresses were empty.
  EXPECT_TRUE(adresse.contains(u"TelechMAJ"_s)) << adresse.toStdString();
}

// A reader of the current session that tells its user's name, first name and address.
class TIdentiteSessionEssai : public TObjetInterfacable,
                              public IAccesseurLectureSessionCourante,
                              public IIdentiteNominativeSession {
  // The action is handed the session accessor alone, so the identity interface has to be reachable
  // from the same object.
  ORQ_INTERFACES(TIdentiteSessionEssai, TObjetInterfacable, IAccesseurLectureSessionCourante,
                 IIdentiteNominativeSession)

 public:
  TIdentiteSessionEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // No session is given, so the name, first name and address can come only from the identity
  // methods below.
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
  QString GetNom() override { return u"Durand"_s; }
  QString GetPrenom() override { return u"Léa"_s; }
  QString GetEMail() override { return u"lea.durand@college.fr"_s; }
};

class TDemandeEspaceClientEssai : public TObjetInterfacable, public IDemandeAccesEspaceClient {
  ORQ_INTERFACES(TDemandeEspaceClientEssai, TObjetInterfacable, IDemandeAccesEspaceClient)

 public:
  TDemandeEspaceClientEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Notes the request and sends nothing; the HTTP sessions are ignored, which is why the test can
  // leave them unset.
  void DemanderAccesEspaceClient(const IPtr<ISessionsClientsHttp>&, const TypeDemandeAccesEspaceClient& ADemande) override {
    Demandes << ADemande;
  }
  QList<TypeDemandeAccesEspaceClient> Demandes;
};

// The customer-area request with the user's identity carries the name, the first name and the address; without it,
// none of them.
TEST(ActionsAssistanceCP, LaDemandeDEspaceClientPorteLIdentiteDeLUtilisateur) {
  // Held by the test so that the recorded requests can still be read once the extension has been
  // removed.
  const auto demande = CreerInterface<TDemandeEspaceClientEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IDemandeAccesEspaceClient::IID,
                                                     IPtr<IInterface>(demande->CommeIInterface()));
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = InformationPays(TypePaysDistribution::FRANCE);
  donnees.NumeroClient = [] { return u"16335"_s; };
  donnees.AccesseurSessionUtilisateur =
      IPtr<IAccesseurLectureSessionCourante>(CreerInterface<TIdentiteSessionEssai>().get());
  TAAS_AccesEspaceClientCP(donnees, true).Execute();
  TAAS_AccesEspaceClientCP(donnees, false).Execute();
  // Removed before the assertions: a failing ASSERT leaves the function at once and would keep the
  // fake registered for later tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDemandeAccesEspaceClient::IID);
  ASSERT_EQ(demande->Demandes.size(), 2);
  const TypeDemandeAccesEspaceClient& avec = demande->Demandes[0];
  EXPECT_TRUE(avec.AvecInfosNominatives);
  EXPECT_EQ(avec.NumeroClient, u"16335"_s);
  EXPECT_EQ((QStringList{avec.Nom, avec.Prenom, avec.Email}),
            (QStringList{u"Durand"_s, u"Léa"_s, u"lea.durand@college.fr"_s}));
  const TypeDemandeAccesEspaceClient& sans = demande->Demandes[1];
  EXPECT_FALSE(sans.AvecInfosNominatives);
  // The accessor was still there for this second request; the false flag alone keeps the identity
  // out.
  EXPECT_EQ((QStringList{sans.Nom, sans.Prenom, sans.Email}), (QStringList{{}, {}, {}}));
}

// The request against the loopback service.
class InfosAssistanceReelles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no request goes to a service
    // that is not running.
    if (!FService.Pret()) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    FDonnees.InformationApplication = InformationPays(TypePaysDistribution::FRANCE);
    FDonnees.SessionsHttp = IPtr<ISessionsClientsHttp>(CreerInterface<TSessionsClientsHttpEssai>());
    FDonnees.Attente = IPtr<IAttente>(CreerInterface<TAttenteBloquante>());
  }
  // Runs even when a test stops on a fatal assertion, which is why the address and the debug
  // option are restored here and not at the end of the tests.
  void TearDown() override {
    DefinirUrlServiceInfosAssistance(QString());
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.debug = false; });
  }
  TypeErreurAccesAssistance Demander(const QString& AChemin, QList<TypeInfoImportante>& AInfos) {
    EXPECT_TRUE(DefinirUrlServiceInfosAssistance(FService.Url(AChemin)));
    // Starts with some text so that the check below proves the call empties the message, even when
    // the reply is unreadable.
    QString message = u"reste"_s;
    const TypeErreurAccesAssistance resultat = FDonnees.DemanderInfosAssistance(TCatalogueEssai(), AInfos, message);
    EXPECT_TRUE(message.isEmpty());
    return resultat;
  }
  outils_assistance::TServiceAssistanceEssai FService;
  TypeDonneesActionAssistanceCP FDonnees;
};

TEST_F(InfosAssistanceReelles, LesNoticesDuServiceDansLOrdre) {
  QList<TypeInfoImportante> infos;
  ASSERT_EQ(Demander(u"/infos/ok"_s, infos), TypeErreurAccesAssistance::eaaOK);
  ASSERT_EQ(infos.size(), 2);
  EXPECT_EQ(infos[0].Libelle, u"Maintenance ce soir"_s);
  EXPECT_EQ(infos[0].VornFont, u"defaut"_s);
  EXPECT_EQ(infos[0].VornFColor, 0x05CBFFu);
  EXPECT_EQ(infos[1].Libelle, u"Nouvelle version"_s);
  const QList<QJsonObject> requetes = FService.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0][u"type"_s].toString(), u"text/xml; charset=\"utf-8\""_s);
  // The two neighbouring elements are matched as one string, so their order on the wire counts
  // too. With no user session supplied, the profile is PERS.
  EXPECT_TRUE(requetes[0][u"corps"_s].toString().contains(u"<PROFIL>PERS</PROFIL><PAYSDISTRIBUTION>FR</PAYSDISTRIBUTION>"_s))
      << requetes[0][u"corps"_s].toString().toStdString();
}

TEST_F(InfosAssistanceReelles, UneReponseIllisibleEtLeModeDebug) {
  // Records the message boxes from before the first request, so that the silent case can be told
  // from the debug one.
  outils_assistance::TEnregistrementBoitesAssistance boites;
  QList<TypeInfoImportante> infos;
  EXPECT_EQ(Demander(u"/infos/illisible"_s, infos), TypeErreurAccesAssistance::eaaXmlIllisible);
  EXPECT_TRUE(boites.Textes().isEmpty());
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.debug = true; });
  EXPECT_EQ(Demander(u"/infos/illisible"_s, infos), TypeErreurAccesAssistance::eaaXmlIllisible);
  // The first request added no box, so this one comes from the debug option; the error code
  // returned is the same in both modes.
  ASSERT_EQ(boites.Textes().size(), 1);
  // Just the end is compared: the box must finish with the reply exactly as received.
  EXPECT_TRUE(boites.Textes()[0].endsWith(u"XML illisible, chaine reçue :\r\nceci <n'est> pas du XML"_s))
      << boites.Textes()[0].toStdString();
  EXPECT_TRUE(infos.isEmpty());
}

}  // namespace essai_actions_assistance
