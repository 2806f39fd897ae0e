// The refusals of putting a base in service and stopping it, in the console: the classes read back by name, what
// each one's own handling shows, changes and names as the page to show, and the question of the product family's
// connected-clients refusal built from the counts that travelled.

#include "BoitesMessagesEssai.h"
#include "Application/ImplInformationApplication.h"
#include "Objets/MetaInfo.h"
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The running application's identity registered while the object lives.
class TInformationApplicationEssai {
 public:
  // Registers an identity only when none is known, and remembers having done so, so that an
  // identity set up elsewhere is neither replaced nor removed.
  TInformationApplicationEssai() {
    FEnregistree = !TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID);
    if (FEnregistree)
      TSingletonDictionnaireExtensions::AjouterExtension(
          IInformationApplication::IID,
          IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
              u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion(), TypePlateforme::win64,
              TypePaysDistribution::FRANCE, sedAucune)));
  }
  ~TInformationApplicationEssai() {
    if (FEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
  // Gives the expected application names from the registered product, so the tests do not write
  // them out. An identity must be registered before the call.
  static QString Nom(TypeGenreApplicationTalmeo AGenre) {
    return TInformationApplication::NomApplicationDe(
        TSingletonDictionnaireExtensions::Get<IInformationApplication>()->GetNomProduit(), AGenre);
  }

 private:
  // True only when this object made the registration; the destructor relies on it.
  bool FEnregistree = false;
};

TEST(ErreursActivationDesactivation, ChaqueClasseQuiVoyageEstRelueParSonNom) {
  DeclarerMetaInfoErreursActivationDesactivationServeur();
  DeclarerErreursActivationDesactivationBvk();
  // A second declaration changes nothing.
  DeclarerErreursActivationDesactivationBvk();
  // The names are written as text because that is how a refusal arriving from the server is
  // matched to its class: a renamed or undeclared class would no longer be found.
  for (const char* nom :
       {"EErreurMiseEnServiceEmplacementBaseInaproprie", "EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule",
        "EErreurMiseEnServiceEmplacementArchivageEnLectureSeule", "EErreurMiseEnServiceBaseNonChargee",
        "EErreurMiseEnServiceFichierInaccessible", "EErreurMiseEnServiceBaseNonSauvee",
        "EErreurMiseEnServiceFichiersBaseInvalides", "EErreurMiseEnServiceFormatFichierInconnu",
        "EErreurMiseEnServiceArchiveOuverte", "EErreurMiseEnServiceServiceNTPresent",
        "EErreurMiseEnServiceServeurDonneesSansNomPublie", "EErreurMiseEnServiceParametresSecuriteIncorrects",
        "EErreurMiseEnServiceParametresDelegationsIncorrects", "EErreurArretMiseEnServiceClientEnModeExclusif",
        "EErreurArretMiseEnServiceClientsConnectes", "EErreurArretMiseEnServiceClientsConnectesBvk"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom))) << nom;
}

TEST(ErreursActivationDesactivation, LesRefusDeMiseEnServiceSeGerentCommeLeurClasseLeDit) {
  // One refusal and what its handling must give: the page to show, the returned value, the
  // messages displayed and the state of the location check afterwards.
  struct TCas {
    const char* Nom;
    // A function rather than an object, because the classes do not all take the same constructor
    // arguments and each case needs a fresh error.
    std::function<std::unique_ptr<EErreurActivationServeur>()> Creer;
    QString Page;
    bool Resultat;
    QStringList Messages;
    bool VerifierEmplacement;
  };
  const QString titre = u"Mise en service"_s, texte = u"Refus."_s;
  // The page before handling. A refusal that names no page must leave it as it is, so the same
  // value serves as the expected result for those.
  const QString depart = u"PARAMETRESCONNEXION"_s;
  // The location refusal stands apart: it shows its message, returns true and turns off
  // VerifierEmplacementBase, so that a new attempt does not check the location again. The
  // recoverable error shows nothing and changes nothing.
  const TCas cas[] = {
      {"base non chargée", [&] { return CreerUnique<EErreurMiseEnServiceBaseNonChargee>(titre, texte); }, depart,
       false, {texte}, true},
      {"sauvegarde en lecture seule",
       [&] { return CreerUnique<EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>(titre, texte); },
       u"SAUVEGARDEETARCHIVAGE"_s, false, {texte}, true},
      {"archivage en lecture seule",
       [&] { return CreerUnique<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>(titre, texte); },
       u"SAUVEGARDEETARCHIVAGE"_s, false, {texte}, true},
      {"délégations incorrectes",
       [&] { return CreerUnique<EErreurMiseEnServiceParametresDelegationsIncorrects>(titre, texte); },
       u"DELEGUERAUTHENTIFICATION"_s, false, {texte}, true},
      {"sécurité incorrecte",
       [&] { return CreerUnique<EErreurMiseEnServiceParametresSecuriteIncorrects>(titre, texte); }, depart,
       false, {texte}, true},
      {"archive ouverte", [&] { return CreerUnique<EErreurMiseEnServiceArchiveOuverte>(titre, texte); }, depart,
       false, {texte}, true},
      {"emplacement, toujours montré",
       [&] { return CreerUnique<EErreurMiseEnServiceEmplacementBaseInaproprie>(texte, u"Base"_s, true); },
       depart, true, {texte}, false},
      {"récupérable, rien à montrer",
       [&] { return CreerUnique<EErreurRecuperableActivationServeur>(titre, texte); }, depart, false, {}, true},
  };
  for (const TCas& c : cas) {
    // A new message service for each case, so the list of messages holds only what this error
    // displayed.
    TServiceBoitesMessagesEssai boites;
    auto erreur = c.Creer();
    // The check starts on; only a refusal that clears it can make the last expectation false.
    TypeContextePublication contexte = TypeContextePublication::Create(true);
    QString page = depart;
    EXPECT_EQ(erreur->GererErreur(contexte, page), c.Resultat) << c.Nom;
    EXPECT_EQ(page, c.Page) << c.Nom;
    EXPECT_EQ(boites.Boites->Messages, c.Messages) << c.Nom;
    EXPECT_EQ(contexte.VerifierEmplacementBase, c.VerifierEmplacement) << c.Nom;
  }
}

TEST(ErreursActivationDesactivation, LeMessageDesClientsConnectesSuitLesDecomptes) {
  // Must exist before the names below are asked for, and stay until the messages are built.
  TInformationApplicationEssai information;
  const QString relais = TInformationApplicationEssai::Nom(GAT_Relais);
  const QString http = TInformationApplicationEssai::Nom(GAT_ServeurHttp);
  const QString web = TInformationApplicationEssai::Nom(GAT_ServiceWeb);
  const QString serveur = u"Confirmez-vous l'arrêt du serveur ?"_s;
  struct TCas {
    // Counts by kind of client, in the order the table gives them.
    int32_t Lourds, Http, Web, Relais, EchangeData;
    TypeGenreApplicationTalmeo Genre;
    QString Attendu;
  };
  // A count of zero adds no line, one gives a singular sentence and more gives the number: 2 users
  // and 1 relay make two lines before the question. A single HTTP server has its own sentence
  // about publication on the Internet. Seven data exchange clients add nothing. The kind of
  // application being stopped changes only the question.
  const TCas cas[] = {
      {2, 0, 0, 1, 0, GAT_ServeurDonnees,
       u"2 utilisateurs sont connectés.\r\nUn "_s + relais + u" est connecté.\r\n"_s + serveur},
      {0, 0, 0, 0, 0, GAT_ServeurDonnees, serveur},
      {0, 0, 0, 0, 7, GAT_ServeurDonnees, serveur},
      {1, 0, 0, 0, 0, GAT_ServeurDonnees, u"Un utilisateur est connecté.\r\n"_s + serveur},
      {0, 1, 0, 0, 0, GAT_ServeurDonnees, u"La base est publiée sur Internet avec "_s + http + u".\r\n"_s + serveur},
      {0, 3, 0, 0, 0, GAT_ServeurDonnees, u"3 "_s + http + u" sont connectés.\r\n"_s + serveur},
      {0, 0, 2, 3, 0, GAT_ServeurDonnees,
       u"2 "_s + web + u" sont connectés.\r\n3 "_s + relais + u" sont connectés.\r\n"_s + serveur},
      {0, 0, 0, 0, 0, GAT_Relais, u"Confirmez-vous l'arrêt du relais ?"_s},
  };
  for (const TCas& c : cas) {
    TypeDecompteSessions decompte;
    decompte.NbClientsLourd = c.Lourds;
    decompte.NbServeursHttp = c.Http;
    decompte.NbServicesWeb = c.Web;
    decompte.NbRelais = c.Relais;
    decompte.NbClientsEchangeData = c.EchangeData;
    // Built from the counts alone, without any text from the server, so the whole message has to
    // come from them.
    const EErreurArretMiseEnServiceClientsConnectesBvk erreur(decompte, c.Genre);
    EXPECT_EQ(erreur.ConstruireMessage(), c.Attendu);
    EXPECT_TRUE(erreur.ConstruireTitre().isEmpty());
  }
}

TEST(ErreursActivationDesactivation, LesClientsConnectesPosentLaQuestionEtOuiRelanceSansLesVerifier) {
  TInformationApplicationEssai information;
  TypeDecompteSessions decompte;
  decompte.NbClientsLourd = 1;
  // This form also receives the server's text and title; the question asked below is nevertheless
  // the one built from the counts.
  EErreurArretMiseEnServiceClientsConnectesBvk erreur(u"Texte du serveur"_s, u"Serveur"_s, decompte, GAT_ServeurDonnees);
  // The same error is handled twice, which shows that the first answer leaves nothing behind in
  // it.
  for (const bool oui : {true, false}) {
    TServiceBoitesMessagesEssai boites;
    boites.Boites->ReponseOui = oui;
    TypeContexteDepublication contexte = TypeContexteDepublication::Create(3, true, true);
    QString page;
    EXPECT_EQ(erreur.GererErreur(contexte, page), oui);
    // Yes clears the client check, so the stop can be launched again without meeting the same
    // refusal. No keeps the check on and returns false.
    EXPECT_EQ(contexte.VerifierClients, !oui);
    EXPECT_EQ(boites.Boites->Questions,
              QStringList{u"Un utilisateur est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"_s});
  }
}

TEST(ErreursActivationDesactivation, SansServiceDeMessagesAucunClientNEstDeconnecteSansQuestion) {
  // The test means nothing if a message service is still registered, so it stops here in that
  // case.
  ASSERT_FALSE(TSingletonDictionnaireExtensions::Connait(IPileGestionMessageSimple::IID));
  TypeDecompteSessions decompte;
  decompte.NbClientsLourd = 4;
  EErreurArretMiseEnServiceClientsConnectesBvk erreur(decompte, GAT_ServeurDonnees);
  TypeContexteDepublication contexte = TypeContexteDepublication::Create(3, true, true);
  QString page;
  // With nobody to ask, the answer counts as no: the stop is not relaunched and the four clients
  // stay under the check.
  EXPECT_FALSE(erreur.GererErreur(contexte, page));
  EXPECT_TRUE(contexte.VerifierClients);
}

}  // namespace
