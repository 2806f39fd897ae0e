// The about-the-database model, its frames and its dialog against the test server: file names of server paths,
// what the model sends of a comment, ranks outside the history, the history's icons, hints and show/hide line,
// the grid summary's texts, the dialog's caption, picture, tabs, comment and sizes, and the banner's command that
// reports an error instead of swallowing it; the banner's search opening a found base on the server.

#include "Application/ImplInformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/Bases/CommandesBandeauServeur.h"
#include "Console/Bases/FicheAProposBase.h"
#include "Console/Bases/FicheRechercheFichiers.h"
#include "Console/Bases/FrameBvk_InfoStructureGrille.h"
#include "Console/Bases/FrameBvk_InformationBase.h"
#include "Console/Bases/ImplGestionAProposBaseAS.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Communication/Authentification/Droit.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Console/Pages/FrameDonneesQuantitatives.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "ServeursAdministres/AdministrationWindowsEssai.h"
#include "ServeursAdministres/FichierBaseEssai.h"
#include "ServeursAdministres/ServeurEssai/JournalServeurEssai.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Dialogues/FermetureFenetres.h"
#include "support/FicheModaleEnCours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using fichier_base_essai::TConsoleFichierBaseEssai;

namespace {

IPtr<IInformationApplication> InformationServeur(TypeProduitTalmeo AProduit) {
  return CreerInterface<TInformationApplication>(u"ORQ"_s, AProduit, GAT_ServeurDonnees, TypeVersion{2025, 0, 1, 0},
                                                 TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune);
}

// A history part of which is hidden at first: the frame's show/hide line.
class TAProposBaseFactice : public TObjetInterfacable, public IGestionAProposBaseBravik {
  // Reports 2 operations in the reduced history and 5 in the full one. The frame adds its
  // show/hide line, giving 3 then 6 lines, and the list's title row makes 7 rows when everything
  // is shown.
  ORQ_INTERFACES(TAProposBaseFactice, TObjetInterfacable, IGestionAProposBaseBravik)

 public:
  TAProposBaseFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetIdentifiantBase() override { return {}; }
  int32_t GetIdentificateurBase() override { return 0; }
  void GetCommentaire(QString& ACommentaire, bool& ADroit) override {
    ACommentaire.clear();
    ADroit = false;
  }
  TypeVersion GetVersionFichierBase() override { return {}; }
  TypeProduitTalmeo GetProduitFichierBase() override { return ZKV_ORQ; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return {}; }
  void GetSessionCourante(IPtr<ISessionUtilisateur>& ASession) override { ASession = nullptr; }
  void ModifierCommentaire(const QString&) override {}
  QString GetNomFichier(bool) override { return u"b.orq"_s; }
  void GetInfosFichier(QString&, QString&, TDateTime&) override {}
  int32_t GetNombreOperations(bool AToutes) override { return AToutes ? 5 : 2; }
  bool AvecListeOperationsReduite() override { return true; }
  bool EstOperationAutomatique(int32_t ARang) override { return ARang == 2; }
  QString GetLibelleOperation(int32_t ARang) override { return u"Opération %1"_s.arg(ARang); }
  QString GetDateOperation(int32_t) override { return u"05/03/2024"_s; }
  QString GetApplicationOperation(int32_t) override { return u"Serveur Orq"_s; }
  bool GetProduitEtGenreOperation(int32_t, TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenre) override {
    AProduit = ZKV_ORQ;
    AGenre = GAT_ServeurDonnees;
    return true;
  }
};

// Each test gets a connected test console whose server answers from essai->Etat. A test that wants
// other answers changes Etat first and then builds a model or a dialog, since each call of Modele
// or Fiche makes a new model.
class AProposBase : public ::testing::Test {
 protected:
  void SetUp() override {
    essai = std::make_unique<TConsoleFichierBaseEssai>(true);
    auto& a = essai->Etat.AProposBase;
    a.Commentaire = u"Base de l'année"_s;
    a.DroitDeModifier = true;
    a.Taille = u"12 Mo"_s;
    a.DateModification = u"mardi 5 mars 2024 14:07"_s;
    // Ranks start at 1 in this order. The second operation is the automatic one and has no
    // product, the third has a product but an undefined kind and no application name, so only the
    // first is fully identified.
    a.Operations = {{false, u"Serveur Orq 2025"_s, u"05/03/2024 14:07"_s, u"Création"_s, ZKV_ORQ, GAT_ServeurDonnees},
                    {true, u"Merlune"_s, u"06/03/2024 02:00"_s, u"Sauvegarde"_s, ZKV_NONASSIGNE, GAT_Client},
                    {false, QString(), u"07/03/2024 09:00"_s, u"Import"_s, ZKV_MERLUNE, GAT_Indefini}};
    a.Grille.SequencesParJour = 10;
    a.Grille.PlacesParSequence = 2;
    // Durations are fractions of a day, here 55 minutes. With 2 places per sequence a step is 27
    // min 30, which is given as ready-made text just below.
    a.Grille.DureeSequence = 55.0 / MinutesParJour;
    a.Grille.StrDureePasHoraire = u"27 min 30"_s;
    // Only this count is set, so the tests can also see what is answered for a count the server
    // did not give.
    essai->Etat.Comptes[DQ_Matieres] = 12;
    ASSERT_TRUE(essai->Connecter());
    essai->FichierBase()->Actualiser();
  }
  TGestionServeurAdministre* Serveur() const { return &essai->Serveur(); }
  IPtr<TGestionAProposBaseAS> Modele() const { return CreerInterface<TGestionAProposBaseAS>(Serveur()); }
  // Builds the dialog without showing it and without a journal source, so its journal button stays
  // hidden. Tests read visibility with isVisibleTo until they call show().
  std::unique_ptr<TFicheAProposBase> Fiche(TypeProduitTalmeo AProduit = ZKV_ORQ) const {
    auto fiche = std::make_unique<TFicheAProposBase>();
    fiche->Initialiser(InformationServeur(AProduit), IPtr<IGestionAProposBaseBravik>(Modele().get()),
                       IPtr<IFournisseurDonneesQuantitativesBaseBvk>(
                           CreerInterface<TFournisseurDonneesQuantitativesBaseBvkAS>(Serveur()).get()));
    return fiche;
  }
  std::unique_ptr<TConsoleFichierBaseEssai> essai;
};

}  // namespace

// In every case the folder keeps its last separator, so folder and name put together give the path
// back: "C:" and "b.orq" for "C:b.orq". Both kinds of slash and the drive's colon cut, whatever
// system the console runs on, and a path ending in a separator has an empty name.
TEST(NomFichierServeur, CoupeSurLesSeparateursDeToutServeur) {
  const struct {
    const char16_t* Chemin;
    const char16_t* Nom;
    const char16_t* Dossier;
  } cas[] = {
      {u"C:\\a\\b.orq", u"b.orq", u"C:\\a\\"},
      {u"/srv/a/b.orq", u"b.orq", u"/srv/a/"},
      {u"C:b.orq", u"b.orq", u"C:"},
      {u"C:\\a\\", u"", u"C:\\a\\"},
      {u"b.orq", u"b.orq", u""},
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NomFichierServeur(QString::fromUtf16(c.Chemin)), QString::fromUtf16(c.Nom)) << QString::fromUtf16(c.Chemin).toStdString();
    EXPECT_EQ(DossierFichierServeur(QString::fromUtf16(c.Chemin)), QString::fromUtf16(c.Dossier));
  }
}

TEST_F(AProposBase, LeModeleLitLeServeurUneFois) {
  const auto modele = Modele();
  EXPECT_EQ(modele->GetNomFichier(true), u"D:\\Bases\\college.orq"_s);
  EXPECT_EQ(modele->GetNomFichier(false), u"college.orq"_s);
  EXPECT_EQ(modele->GetIdentifiantBase(), QString());
  EXPECT_EQ(modele->GetIdentificateurBase(), 0);
  EXPECT_EQ(modele->GetVersionFichierBase().Numeros, (QList<uint32_t>{2025, 1}));
  EXPECT_EQ(modele->GetProduitFichierBase(), ZKV_ORQ);
  QString taille, date;
  TDateTime jour = 1;
  modele->GetInfosFichier(taille, date, jour);
  EXPECT_EQ(taille, u"12 Mo"_s);
  EXPECT_EQ(date, u"mardi 5 mars 2024 14:07"_s);
  // This model has no reduced history, so both counts are the full 3 and the frame needs no
  // show/hide line.
  EXPECT_EQ(modele->GetNombreOperations(true), 3);
  EXPECT_EQ(modele->GetNombreOperations(false), 3);
  EXPECT_FALSE(modele->AvecListeOperationsReduite());
  EXPECT_EQ(modele->GetLibelleOperation(2), u"Sauvegarde"_s);
  EXPECT_TRUE(modele->EstOperationAutomatique(2));
  EXPECT_EQ(modele->GetApplicationOperation(1), u"Serveur Orq 2025"_s);
  EXPECT_EQ(modele->GetInfoParametresGrille().SequencesParJour, 10u);
  // Product 0 or kind 13: False, the out values filled anyway.
  TypeProduitTalmeo produit = ZKV_HQ;
  // The starting values belong to none of the three operations, so the checks after each call can
  // only pass on values the call wrote.
  TypeGenreApplicationTalmeo genre = GAT_Relais;
  EXPECT_TRUE(modele->GetProduitEtGenreOperation(1, produit, genre));
  EXPECT_FALSE(modele->GetProduitEtGenreOperation(2, produit, genre));
  EXPECT_EQ(produit, ZKV_NONASSIGNE);
  EXPECT_EQ(genre, GAT_Client);
  EXPECT_FALSE(modele->GetProduitEtGenreOperation(3, produit, genre));
  EXPECT_EQ(produit, ZKV_MERLUNE);
  EXPECT_EQ(genre, GAT_Indefini);
  const auto comptes = CreerInterface<TFournisseurDonneesQuantitativesBaseBvkAS>(Serveur());
  EXPECT_EQ(comptes->GetDonneeQuantitative(DQ_Matieres), 12);
  // A count the server did not send reads as 0.
  EXPECT_EQ(comptes->GetDonneeQuantitative(DQ_Professeurs), 0);
}

TEST_F(AProposBase, UnRangHorsHistoriqueRepondVide) {
  const auto modele = Modele();
  // Ranks run from 1 to 3 here: 0 and 4 are the nearest values outside, -1 and 1000 lie further
  // out. The model must answer empty or false for them, without throwing.
  for (const int32_t rang : {0, -1, 4, 1000}) {
    EXPECT_EQ(modele->GetLibelleOperation(rang), QString()) << rang;
    EXPECT_EQ(modele->GetDateOperation(rang), QString()) << rang;
    EXPECT_EQ(modele->GetApplicationOperation(rang), QString()) << rang;
    EXPECT_FALSE(modele->EstOperationAutomatique(rang)) << rang;
    TypeProduitTalmeo produit;
    TypeGenreApplicationTalmeo genre;
    EXPECT_FALSE(modele->GetProduitEtGenreOperation(rang, produit, genre)) << rang;
  }
}

TEST_F(AProposBase, SeulUnCommentaireDifferentEstEnvoye) {
  const auto modele = Modele();
  modele->ModifierCommentaire(u"Base de l'année"_s);
  EXPECT_TRUE(essai->Etat.CommentairesModifies.isEmpty());
  // The comparison is case-sensitive: "base" for "Base" is a change and is sent. The second
  // identical call is sent too, because the model compares with the comment it read from the
  // server and does not replace it after sending, as GetCommentaire shows below.
  modele->ModifierCommentaire(u"base de l'année"_s);
  modele->ModifierCommentaire(u"base de l'année"_s);
  EXPECT_EQ(essai->Etat.CommentairesModifies, (QStringList{u"base de l'année"_s, u"base de l'année"_s}));
  QString commentaire;
  bool droit = false;
  modele->GetCommentaire(commentaire, droit);
  EXPECT_EQ(commentaire, u"Base de l'année"_s);
  EXPECT_TRUE(droit);
}

TEST_F(AProposBase, UneErreurDuServeurEstSignaleeEtRienNeSOuvre) {
  essai->Etat.AProposBase.Refus = u"Base indisponible"_s;
  // The model reads the server while it is being built, so a refusal comes out of its constructor.
  // The banner's command, which builds one too, must turn that exception into a single message.
  EXPECT_THROW(Modele(), Exception);
  const auto commandes = CreerInterface<TCommandesBandeauServeur>();
  commandes->AfficherAProposBase(Serveur());
  ASSERT_EQ(essai->Messages().size(), 1);
  EXPECT_TRUE(essai->Messages().first().endsWith(u"Base indisponible"_s)) << essai->Messages().first().toStdString();
  // A dialog made before the failure and left behind would still be among the top-level widgets,
  // even hidden.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TFicheAProposBase*>(w), nullptr);
}

// The banner's command opens the dialog with the server's journal: the administrator, who holds the business
// rights, sees "Consulter le journal des opérations", and a click shows the server's events over the dialog.
TEST(AProposBaseJournal, LeBoutonOuvreLeJournalDuServeurPourQuiALeDroit) {
  // Declared first so that it is destroyed last: the journal made from this folder goes before the
  // folder is removed.
  QTemporaryDir dossier;
  const IPtr<TAdminServeurJournalEvenement> journal = serveur_essai::CreerJournalEssai(
      QJsonObject{{u"evenements"_s, 3}, {u"parFichier"_s, 10}, {u"categories"_s, QJsonArray{u"HIST"_s}}},
      dossier.path());
  TConsoleFichierBaseEssai essai(true, false, true, true, true, true, [&](serveur_essai::TServeurOrqEssai& AServeur) {
    serveur_essai::ServirJournalEssai(AServeur, IPtr<IAdminJournalEvenement>(journal.get()));
  });
  essai.Etat.AProposBase.Commentaire = u"Base"_s;
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  QString titre;
  // -1 means the journal's frame was never found, which differs from a frame found with no line in
  // it.
  int32_t evenements = -1;
  bool boutonVisible = false;
  // The action is set up before AfficherAProposBase is called below, because that call shows the
  // dialog modally and returns only once the dialog is closed.
  AgirSurFicheModale<TFicheAProposBase>([&](TFicheAProposBase& AFiche) {
    boutonVisible = AFiche.BtnConsulterJournal->isVisible();
    if (boutonVisible) {
      // The timer has to be armed before the click. The click opens the journal in a modal box of
      // its own and does not return until that box closes, so the code that reads and closes it
      // must run from inside the box's event loop.
      QTimer::singleShot(0, [&] {
        for (QWidget* fenetre : QApplication::topLevelWidgets())
          if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(fenetre); boite && boite->EnModal()) {
            titre = boite->windowTitle();
            for (QWidget* enfant : boite->findChildren<QWidget*>())
              if (auto* frame = dynamic_cast<TFrameJournalDesEvenements*>(enfant))
                evenements = frame->Table()->NombreLignesAffichees();
            // Closing the journal lets the mouseClick below return, after which the about dialog
            // can be closed in turn.
            boite->PresserBouton(TQzBDBouton::QzBFermer);
          }
      });
      QTest::mouseClick(AFiche.BtnConsulterJournal, Qt::LeftButton);
    }
    AFiche.BtnFermer->click();
  });
  CreerInterface<TCommandesBandeauServeur>()->AfficherAProposBase(&essai.Serveur());
  // With the button hidden the action skips the click and just closes the dialog, so the test
  // fails here rather than on the empty title.
  ASSERT_TRUE(boutonVisible);
  EXPECT_EQ(titre, u"Journal des opérations de la base"_s);
  EXPECT_EQ(evenements, 3);
}

// Without a business right in the server's session, or without a journal, the button stays hidden.
TEST_F(AProposBase, SansDroitMetierNiJournalLeBoutonResteCache) {
  const IPtr<ISourceJournalEvenements> source = CreerSourceJournalServeur(Serveur());
  IPtr<ISessionUtilisateur> session;
  Modele()->GetSessionCourante(session);
  ASSERT_TRUE(session);
  // The session holds the business right in both rounds, so only the journal source decides
  // whether the button shows.
  for (const bool avecSource : {false, true}) {
    auto fiche = std::make_unique<TFicheAProposBase>();
    fiche->Initialiser(InformationServeur(ZKV_ORQ), IPtr<IGestionAProposBaseBravik>(Modele().get()),
                       IPtr<IFournisseurDonneesQuantitativesBaseBvk>(
                           CreerInterface<TFournisseurDonneesQuantitativesBaseBvkAS>(Serveur()).get()),
                       avecSource ? source : nullptr);
    // The dialog is never shown here, so isVisible() would be false in both rounds. isVisibleTo
    // tells whether the button would appear with its dialog.
    EXPECT_EQ(fiche->BtnConsulterJournal->isVisibleTo(fiche.get()), avecSource);
  }
  // Takes the right away from the session itself, which the model of the next dialog hands out
  // again. The journal source is still given, so the missing right alone hides the button.
  session->GetExtensions().SupprimerExtension(IDroitsAdministrationMetier::IID);
  auto fiche = std::make_unique<TFicheAProposBase>();
  fiche->Initialiser(InformationServeur(ZKV_ORQ), IPtr<IGestionAProposBaseBravik>(Modele().get()),
                     IPtr<IFournisseurDonneesQuantitativesBaseBvk>(
                         CreerInterface<TFournisseurDonneesQuantitativesBaseBvkAS>(Serveur()).get()),
                     source);
  EXPECT_FALSE(fiche->BtnConsulterJournal->isVisibleTo(fiche.get()));
}

TEST(FrameBvkInformationBase, IconesDesApplications) {
  // An empty name means no icon. The same kind can have an icon in one product and none in
  // another: GAT_ServeurHttp has the server icon in ZKV_MERLUNE and nothing in ZKV_ORQ. ZKV_HQ has
  // none even for a client.
  const struct {
    TypeProduitTalmeo Produit;
    TypeGenreApplicationTalmeo Genre;
    const char16_t* Icone;
  } cas[] = {
      {ZKV_ORQ, GAT_Monoposte, u"IconeMonoposteOrq"},     {ZKV_ORQ, GAT_Client, u"IconeClientOrq"},
      {ZKV_ORQ, GAT_AdminRelais, u"IconeServeurOrq"},     {ZKV_ORQ, GAT_ServeurHttp, u""},
      {ZKV_MERLUNE, GAT_ServeurHttp, u"IconeServeurQM"},  {ZKV_MERLUNE, GAT_Client, u"IconeClientQM"},
      {ZKV_MERLUNEPRIM, GAT_Client, u"IconeClientQMPrim"}, {ZKV_MERLUNEPRIM, GAT_Relais, u""},
      {ZKV_MERLUNEPRIM, GAT_AdminServeurDonnees, u"IconeServeurQMPrim"}, {ZKV_HQ, GAT_Client, u""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(NomIconeApplicationOperation(c.Produit, c.Genre), QString::fromUtf16(c.Icone)) << QString::fromUtf16(c.Icone).toStdString();
}

TEST_F(AProposBase, LHistoriqueMontreChaqueOperation) {
  TFrameBvkInformationBase frame(nullptr, IPtr<IGestionAProposBaseBravik>(Modele().get()));
  TQzSkinListe* liste = frame.ListeOperations();
  EXPECT_FALSE(frame.AvecLigneBascule());
  // One title row and three operations, with no row for a show/hide line.
  EXPECT_EQ(liste->RowCount(), 1 + 3);
  ASSERT_EQ(liste->Grille()->ColCount(), 4);
  const struct {
    const char16_t* Nom;
    int32_t Largeur;
    const char16_t* HintTitre;
  } colonnes[] = {{u"ColDate", 100, u""},
                  {u"ColAppli", 18, u"Application ayant réalisé l'opération"},
                  {u"ColLibelle", 200, u""},
                  {u"ColMode", 18, u"Mode : manuel ou automatique"}};
  for (int32_t i = 0; i < 4; ++i) {
    TAbstractInfoColonneBase* colonne = liste->Grille()->ColonneEn(i);
    ASSERT_NE(colonne, nullptr);
    EXPECT_EQ(colonne->Nom, QString::fromUtf16(colonnes[i].Nom));
    EXPECT_EQ(liste->Grille()->GetColWidths(i), colonnes[i].Largeur);
    EXPECT_EQ(colonne->HintCelluleTitre(), QString::fromUtf16(colonnes[i].HintTitre));
  }
  // The first argument is the operation's rank, from 1, and the second the column, from 0: (2, 2)
  // is the label of the second operation.
  EXPECT_EQ(frame.TexteCellule(1, 0), u"05/03/2024 14:07"_s);
  EXPECT_EQ(frame.TexteCellule(2, 2), u"Sauvegarde"_s);
  EXPECT_EQ(frame.IconeCellule(1, 1), u"IconeServeurOrq"_s);
  // The second operation has no product, so its application column stays without an icon although
  // its kind is known.
  EXPECT_EQ(frame.IconeCellule(2, 1), QString());
  EXPECT_EQ(frame.IconeCellule(2, 3), u"OperationAutomatique"_s);
  EXPECT_EQ(frame.IconeCellule(3, 3), u"OperationManuelle"_s);
  EXPECT_EQ(frame.ListeOperationsSurAccederHint(2, u"ColMode"_s), u"Opération automatique"_s);
  EXPECT_EQ(frame.ListeOperationsSurAccederHint(1, u"ColMode"_s), u"Opération manuelle"_s);
  // The application column is only 18 wide and shows an icon, so the hint is where the
  // application's name can be read.
  EXPECT_EQ(frame.ListeOperationsSurAccederHint(1, u"ColAppli"_s), u"Serveur Orq 2025"_s);
  EXPECT_EQ(frame.ListeOperationsSurAccederHint(3, u"ColLibelle"_s), u"Import"_s);
  EXPECT_TRUE(frame.ListeOperationsSurForcerHint(1, u"ColDate"_s));
  EXPECT_FALSE(frame.ListeOperationsSurForcerHint(3, u"ColDate"_s));
  EXPECT_TRUE(frame.ListeOperationsSurForcerHint(3, u"ColMode"_s));
}

TEST(FrameBvkInformationBase, LaLigneBasculeSeulementSurSonTexte) {
  TFrameBvkInformationBase frame(nullptr, IPtr<IGestionAProposBaseBravik>(CreerInterface<TAProposBaseFactice>().get()));
  frame.resize(400, 300);
  frame.show();
  QApplication::processEvents();
  EXPECT_TRUE(frame.AvecLigneBascule());
  EXPECT_FALSE(frame.HistoriqueAffiche());
  // Two operations of the reduced history and the show/hide line, which therefore has rank 3. It
  // is not an operation and has no hint.
  EXPECT_EQ(frame.NombreLignes(), 3);
  EXPECT_TRUE(frame.EstLigneBascule(3));
  EXPECT_EQ(frame.TexteBascule(), u"Cliquer pour afficher l'historique des opérations dans Orq"_s);
  EXPECT_EQ(frame.ListeOperationsSurAccederHint(3, u"ColLibelle"_s), QString());
  EXPECT_FALSE(frame.ListeOperationsSurForcerHint(3, u"ColLibelle"_s));
  // The text's rectangle is set by hand so that the points below do not depend on the font. (20,
  // 65) is at the right height but left of the text, (150, 90) is under it, and only (150, 65) is
  // inside.
  frame.SetRectBascule(TRect{100, 60, 300, 76});
  frame.SourisEnfoncee(20, 65);
  frame.SourisEnfoncee(150, 90);
  EXPECT_FALSE(frame.HistoriqueAffiche());
  frame.SourisEnfoncee(150, 65);
  EXPECT_TRUE(frame.HistoriqueAffiche());
  // The five operations and the show/hide line, which stays last so that the history can be hidden
  // again. The list counts its title row as well, hence 7.
  EXPECT_EQ(frame.NombreLignes(), 6);
  EXPECT_EQ(frame.ListeOperations()->RowCount(), 7);
  EXPECT_EQ(frame.TexteBascule(), u"Cliquer pour masquer l'historique des opérations dans Orq"_s);
}

// The user's click on the last line: beside its centred text nothing happens, on the text the history shows.
TEST(FrameBvkInformationBase, UnClicSurLeTexteDessineBasculeLHistorique) {
  TFrameBvkInformationBase frame(nullptr, IPtr<IGestionAProposBaseBravik>(CreerInterface<TAProposBaseFactice>().get()));
  frame.resize(400, 300);
  frame.show();
  QApplication::processEvents();
  TTalmeoListe* grille = frame.ListeOperations()->Grille();
  // Draws the grid at once, so the show/hide text has been painted before the clicks aim at it.
  grille->grab();
  // The last line, counted after the title row: with one fixed row and 3 lines this is row 3.
  const int32_t rangee = grille->FixedRows() + frame.NombreLignes() - 1;
  // The text is centred over the whole line, not in one cell, so its middle lies halfway between
  // the left of the first column and the right of the last. The first click, 2 pixels from the
  // left edge, falls beside it.
  const TRect debut = grille->CellRect(0, rangee, false), fin = grille->CellRect(3, rangee, false);
  const int32_t milieu = (debut.Top + debut.Bottom) / 2;
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint(debut.Left + 2, milieu));
  EXPECT_FALSE(frame.HistoriqueAffiche());
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((debut.Left + fin.Right) / 2, milieu));
  EXPECT_TRUE(frame.HistoriqueAffiche());
  EXPECT_EQ(frame.ListeOperations()->RowCount(), 7);
}

TEST(FrameInfoStructureGrille, TextesDuResume) {
  // One place per sequence means no division, hence "Aucun". The step's duration is the server's
  // text taken as it is, not worked out: 55 minutes in 4 places still shows "60 min". The number
  // of days appears only for a cycle that is not weekly, and both such modes give the same
  // wording.
  const struct {
    uint32_t Places;
    TypeModeGrillesOrq Cycle;
    uint32_t JoursCycle;
    const char16_t* Pas;
    const char16_t* TexteCycle;
  } cas[] = {
      {1, TMG_CycleHebdomadaire, 0, u"Aucun (Durée du pas horaire : 60 min)", u"Cycle d'une semaine"},
      {4, TMG_CycleAvecferies, 10, u"en 4 (Durée du pas horaire : 60 min)", u"Cycle personnalisé de 10 jours ouvrés"},
      {2, TMG_CycleSansFeries, 12, u"en 2 (Durée du pas horaire : 60 min)", u"Cycle personnalisé de 12 jours ouvrés"},
  };
  for (const auto& c : cas) {
    TypeInfoParametresGrille info;
    info.SequencesParJour = 11;
    // The division by MinutesParJour is not exact in floating point, yet the text must come back
    // as "55 min".
    info.DureeSequence = 55.0 / MinutesParJour;
    info.PlacesParSequence = c.Places;
    info.GrillesOrqEnCycle = c.Cycle;
    info.NbJoursOuvresParCycle = c.JoursCycle;
    info.StrDureePasHoraire = u"60 min"_s;
    const TypeTextesStructureGrille textes = TextesStructureGrille(info);
    EXPECT_EQ(textes.NombreSequences, u"11 séquences"_s);
    EXPECT_EQ(textes.DureeSequence, u"55 min"_s);
    EXPECT_EQ(textes.NombrePas, QString::fromUtf16(c.Pas));
    EXPECT_EQ(textes.Cycle, QString::fromUtf16(c.TexteCycle));
  }
}

TEST(FicheAProposBase, ImageDuProduit) {
  // The base's own product comes first: ZKV_MERLUNEPRIM wins over the extension .orq. Without one
  // the extension decides, in any case of letters, so b.MER gives ZKV_MERLUNE. Failing both, the
  // server's product is used. In "C:\\a.mer\\b" the dot belongs to the folder and is not an
  // extension.
  const struct {
    TypeProduitTalmeo Serveur;
    TypeProduitTalmeo Base;
    const char16_t* Fichier;
    const char16_t* Image;
    TypeProduitTalmeo Fiche;
  } cas[] = {
      {ZKV_ORQ, ZKV_ORQ, u"C:\\b.orq", u"AProposBaseORQ", ZKV_ORQ},
      {ZKV_ORQ, ZKV_NONASSIGNE, u"C:\\b.MER", u"AProposBaseQM", ZKV_MERLUNE},
      {ZKV_ORQ, ZKV_MERLUNEPRIM, u"C:\\b.orq", u"AProposBaseQMPrim", ZKV_MERLUNEPRIM},
      {ZKV_MERLUNE, ZKV_MERLUNE, u"/srv/b", u"AProposBaseQM", ZKV_MERLUNE},
      {ZKV_HQ, ZKV_NONASSIGNE, u"C:\\b.xyz", u"", ZKV_HQ},
      {ZKV_ORQ, ZKV_NONASSIGNE, u"C:\\a.mer\\b", u"AProposBaseORQ", ZKV_ORQ},
  };
  for (const auto& c : cas) {
    // Starts on a value that no case expects, so the check below sees what the call wrote.
    TypeProduitTalmeo fiche = ZKV_NONASSIGNE;
    EXPECT_EQ(NomImageProduitAProposBase(c.Serveur, c.Base, QString::fromUtf16(c.Fichier), fiche),
              QString::fromUtf16(c.Image)) << QString::fromUtf16(c.Fichier).toStdString();
    EXPECT_EQ(fiche, c.Fiche);
  }
}

TEST_F(AProposBase, LeDialogueMontreLaBase) {
  const auto fiche = Fiche();
  // The title and the base label show the bare file name, while the location label shows the
  // folder with its last separator. Both are cut from the same server path, D:\Bases\college.orq.
  EXPECT_EQ(fiche->windowTitle(), u"À propos de la base college.orq"_s);
  EXPECT_EQ(fiche->NomImage(), u"AProposBaseORQ"_s);
  EXPECT_TRUE(fiche->Img1->isVisibleTo(fiche.get()));
  EXPECT_EQ(fiche->LabelValeurBase->text(), u"college.orq"_s);
  EXPECT_EQ(fiche->LabelValeurEmplacement->text(), u"D:\\Bases\\"_s);
  EXPECT_EQ(fiche->LabelValeurTaille->text(), u"12 Mo"_s);
  EXPECT_EQ(fiche->LabelValeurDate->text(), u"mardi 5 mars 2024 14:07"_s);
  EXPECT_EQ(fiche->LabelTitreCommentaire->text(), u"Commentaire sur la base"_s);
  EXPECT_EQ(fiche->MemoCommentaire->GetTexte(), u"Base de l'année"_s);
  EXPECT_TRUE(fiche->MemoCommentaire->isEnabled());
  EXPECT_FALSE(fiche->BtnConsulterJournal->isVisibleTo(fiche.get()));
  EXPECT_EQ(fiche->PageControlBase->currentWidget(), fiche->TabDernieresOperations);
  EXPECT_TRUE(fiche->PageControlBase->isTabVisible(fiche->PageControlBase->indexOf(fiche->TabDonnees)));
  EXPECT_EQ(fiche->FrameStructureGrille->LabelNombreSequencesValeur->text(), u"10 séquences"_s);
  ASSERT_NE(fiche->FrameDonnees->Liste(0), nullptr);
  fiche->show();
  QApplication::processEvents();
  // The lists get their size only once their tab is the current one and the pending events have
  // been handled, so both steps come before the measurements.
  fiche->PageControlBase->setCurrentWidget(fiche->TabDonnees);
  QApplication::processEvents();
  EXPECT_GT(fiche->FrameDonnees->Liste(0)->width(), 0);
  EXPECT_GT(fiche->FrameDonnees->Liste(0)->height(), 0);
  EXPECT_TRUE(fiche->FrameDonnees->Liste(0)->isVisible());
  EXPECT_GE(fiche->width(), 400);
  EXPECT_GE(fiche->height(), 450);
  EXPECT_EQ(fiche->minimumSize(), QSize(100, 100)) << "opened large, it can still be made smaller";
  fiche->Fermer(mrCancel);
}

// The main data's lists show whole: their last row ("Salles") inside the list, their captions' column
// ("Élèves archivés (MERLUNE)") inside its width.
TEST_F(AProposBase, LesDonneesPrincipalesSeVoientEntieres) {
  const auto fiche = Fiche();
  fiche->show();
  QApplication::processEvents();
  fiche->PageControlBase->setCurrentWidget(fiche->TabDonnees);
  QApplication::processEvents();
  for (int g = 0; g < 2; ++g) {
    TListeSelec* liste = fiche->FrameDonnees->Liste(g);
    // A group may have no list, so a missing one is passed over rather than failing the test.
    if (!liste) continue;
    TTalmeoListe* grille = liste->ListeChoix->Grille();
    const TRect derniere = grille->CellRect(1, grille->RowCount() - 1);
    // An empty rectangle would satisfy the two limits below without the row being shown, so its
    // height is checked first.
    EXPECT_GT(derniere.Bottom, derniere.Top) << g;
    // Inside what the list shows of its grid.
    const QPoint coin = grille->mapTo(liste, QPoint(derniere.Right, derniere.Bottom));
    EXPECT_LE(coin.y(), liste->height()) << g;
    EXPECT_LE(coin.x(), liste->width()) << g;
  }
  fiche->Fermer(mrCancel);
}

// What the server does not tell is said so, never "ORQ -" or a size of 0; Return closes the dialog.
TEST_F(AProposBase, CeQueLeServeurNeDitPasEstDitEnFrancais) {
  essai->Etat.AProposBase.Taille = u"0"_s;
  essai->Etat.AProposBase.DateModification.clear();
  essai->Etat.AProposBase.Grille.PremierJourSemaine.clear();
  essai->Etat.AProposBase.Grille.JoursOuvres.clear();
  essai->Etat.AProposBase.Grille.StrDureePasHoraire.clear();
  essai->Etat.AProposBase.Grille.PlacesParSequence = 1;
  essai->Etat.AProposBase.Grille.SequencesParJour = 0;
  essai->Etat.AProposBase.Grille.DureeSequence = 0;
  essai->Etat.Base.Version = TypeVersion();
  // The console has already read the base once in SetUp, so it must read it again before a dialog
  // is built on the changed state.
  essai->FichierBase()->Actualiser();
  const auto fiche = Fiche();
  EXPECT_EQ(fiche->LabelValeurTaille->text(), u"non communiquée par le serveur"_s);
  EXPECT_EQ(fiche->LabelValeurVersion->text(), u"Version de la base non communiquée par le serveur"_s);
  EXPECT_EQ(fiche->LabelValeurDate->text(), u"non communiquée par le serveur"_s);
  EXPECT_EQ(fiche->FrameStructureGrille->LabelPremierJourValeur->text(), u"non communiqué par le serveur"_s);
  EXPECT_EQ(fiche->FrameStructureGrille->LabelJoursOuvresValeur->text(), u"non communiqués par le serveur"_s);
  EXPECT_EQ(fiche->FrameStructureGrille->LabelNombreSequencesValeur->text(), u"non communiqué par le serveur"_s);
  EXPECT_EQ(fiche->FrameStructureGrille->LabelDureeSequenceValeur->text(), u"non communiquée par le serveur"_s);
  // Only the missing duration is replaced by the notice. The step itself is known, since one place
  // per sequence gives "Aucun".
  EXPECT_EQ(fiche->FrameStructureGrille->LabelNombrePasValeur->text(),
            u"Aucun (Durée du pas horaire : non communiquée par le serveur)"_s);
  fiche->show();
  // The key goes to the dialog itself, not to the comment's field, where Return could be taken as
  // typing.
  QTest::keyClick(fiche.get(), Qt::Key_Return);
  EXPECT_FALSE(fiche->isVisible());
}

// The colour under the comment's text, away from its first line.
QColor FondDuCommentaire(TFicheAProposBase& AFiche) {
  const QImage vue = AFiche.MemoCommentaire->grab().toImage();
  return vue.pixelColor(vue.width() / 2, vue.height() / 2);
}

TEST_F(AProposBase, LEditionPrimaireCacheLesDonneesEtSansDroitLeCommentaireEstFige) {
  // The temporary dialog lives until the end of this statement, and the colour is copied out
  // before it goes. It has to be built before the right is withdrawn below, since it is the
  // editable one of the comparison.
  const QColor fondModifiable = FondDuCommentaire(*Fiche(ZKV_MERLUNEPRIM));
  essai->Etat.AProposBase.DroitDeModifier = false;
  const auto fiche = Fiche(ZKV_MERLUNEPRIM);
  EXPECT_FALSE(fiche->PageControlBase->isTabVisible(fiche->PageControlBase->indexOf(fiche->TabDonnees)));
  EXPECT_FALSE(fiche->MemoCommentaire->isEnabled());
  // It does not look like a field to type in: the ground of a read-only field, not the white of one.
  EXPECT_EQ(fondModifiable, TColorVersQColor(CouleurFondSaisie(false)));
  EXPECT_EQ(FondDuCommentaire(*fiche), TColorVersQColor(CouleurFondSaisie(true)));
  // The text can still be set by code while the field is disabled. It now differs from the
  // server's comment, so nothing being sent is due to the missing right and not to an unchanged
  // text.
  fiche->MemoCommentaire->SetTexte(u"Autre"_s);
  fiche->BtnFermerClick();
  EXPECT_TRUE(essai->Etat.CommentairesModifies.isEmpty());
}

// Only "Fermer" sends a changed comment; the title bar's close leaves the server's comment as it was.
TEST_F(AProposBase, LeCommentaireChangeNEstEnvoyeQueParFermer) {
  // The first case shows that the button alone does not send: the text must have changed as well.
  // The last has a changed text but closes by the title bar, so nothing leaves.
  const struct {
    bool ParBouton;
    const char16_t* Texte;
    int Envois;
  } cas[] = {{true, u"Base de l'année", 0}, {true, u"Nouveau", 1}, {false, u"Par la barre de titre", 0}};
  for (const auto& c : cas) {
    essai->Etat.CommentairesModifies.clear();
    const auto fiche = Fiche();
    fiche->show();
    fiche->MemoCommentaire->SetTexte(QString::fromUtf16(c.Texte));
    if (c.ParBouton)
      fiche->BtnFermerClick();
    else
      fiche->close();
    EXPECT_FALSE(fiche->isVisible());
    // Stops the test when the count is wrong, because first() must not be called on an empty list.
    ASSERT_EQ(essai->Etat.CommentairesModifies.size(), c.Envois) << QString::fromUtf16(c.Texte).toStdString();
    if (c.Envois) {
      EXPECT_EQ(essai->Etat.CommentairesModifies.first(), QString::fromUtf16(c.Texte));
    }
  }
}

// "Fermer" is the dialog's cancel button: Escape, typed in the comment as a user would, presses it and sends the
// changed comment to the server; with the comment unchanged, Escape closes and sends nothing.
TEST_F(AProposBase, EchapAppuieSurFermerEtEnvoieLeCommentaireChange) {
  const struct {
    const char* Ajout;
    QStringList Envois;
  } cas[] = {{"", {}}, {" 2024", {u"Base de l'année 2024"_s}}};
  for (const auto& c : cas) {
    essai->Etat.CommentairesModifies.clear();
    const auto fiche = Fiche();
    fiche->show();
    // Keyboard focus needs a window that is really on screen, and the keys below go to whichever
    // widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fiche.get()));
    // The text edit receives mouse clicks through its viewport, but the focus they give goes to
    // the edit itself, as the assertion below checks.
    QWidget* saisie = fiche->MemoCommentaire->Edit()->viewport();
    QTest::mouseClick(saisie, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(fiche->MemoCommentaire->Edit()));
    // Moves the cursor to the end of the text, wherever the click put it, so that typing " 2024"
    // gives "Base de l'année 2024".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.Ajout));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(fiche->isVisible()) << c.Ajout;
    // The result is mrOk in both cases, even with nothing sent: Escape goes through the button
    // "Fermer" rather than cancelling the dialog.
    EXPECT_EQ(fiche->ModalResult(), mrOk) << c.Ajout;
    EXPECT_EQ(essai->Etat.CommentairesModifies, c.Envois) << c.Ajout;
  }
}

TEST_F(AProposBase, UnCommentaireRefuseGardeLeDialogueOuvert) {
  const auto fiche = Fiche();
  fiche->show();
  fiche->MemoCommentaire->SetTexte(u"Refusé"_s);
  // The error queued here serves for one request only. The first click meets it, so the dialog
  // stays open with the typed text and the refusal is shown. The second click sends the same text
  // again, and the server accepts it.
  essai->Etat.Erreurs.append({serveur_essai::TErreurFichierEssai::Autre, u"Commentaire refusé"_s, QString()});
  fiche->BtnFermerClick();
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_TRUE(essai->Etat.CommentairesModifies.isEmpty());
  ASSERT_FALSE(essai->Messages().isEmpty());
  EXPECT_TRUE(essai->Messages().last().contains(u"Commentaire refusé"_s));
  fiche->BtnFermerClick();
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_EQ(essai->Etat.CommentairesModifies, QStringList{u"Refusé"_s});
}

// The banner's search opens the base found on the server, over TCP and over the local socket. The secondary windows
// close before the opening, as in the running console: its main window stays open (closed, it ended the console
// without the base ever reaching the server).
class RechercheBaseBandeau : public ::testing::TestWithParam<bool> {};

TEST_P(RechercheBaseBandeau, UneBaseTrouveeEstOuverteSurLeServeurEtLaFenetrePrincipaleReste) {
  // The parameter chooses the transport: true for TCP, false for the local socket.
  TConsoleFichierBaseEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  const TExtensionEssai<IGestionTraitementDiffere> gestion(essai.Console->Gestion.get());
  InstallerReponsesFenetresSecondaires();
  // Undone by a destructor so that a failed ASSERT, which returns at once, does not leave these
  // answers installed for the tests that follow.
  struct TRetrait {
    ~TRetrait() { RetirerReponsesFenetresSecondaires(); }
  } retrait;
  QWidget principale;
  principale.setWindowTitle(u"Console"_s);
  // The console declares its main window when it makes it.
  DefinirFichePrincipale(&principale);
  // Declared after the window and therefore destroyed before it, so the declared main window never
  // points to a widget that is gone, even when an ASSERT leaves the test early.
  struct TOubliPrincipale {
    ~TOubliPrincipale() { DefinirFichePrincipale(nullptr); }
  } oubli;
  principale.show();
  principale.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&principale));
  QTemporaryDir dossier;
  const QString base = dossier.filePath(u"Lycée.orq"_s);
  {
    // The inner block closes the file before the search starts. It stays empty: only its name and
    // extension matter to the search.
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString titre;
  AgirSurFicheModale<TRechercheFichiers>([&](TRechercheFichiers& AFiche) {
    titre = AFiche.windowTitle();
    AFiche.SetRepertoire(dossier.path());
    AFiche.LancerRecherche();
    // The dialog's own loop does not run while this action does, so the action handles the events
    // itself, at most 5 ms at a time, and calls Suivre to take in the progress until the search is
    // over.
    while (AFiche.RechercheEnCours()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      AFiche.Suivre();
    }
    ASSERT_EQ(AFiche.Lignes().size(), 1u);
    AFiche.OuvrirLigne(0);
  });
  // Returns once the search dialog has closed. The opening chosen there is only queued at that
  // point, so the two calls on essai below must run before the server's loadings are checked.
  CreerInterface<TCommandesBandeauServeur>()->RechercherBase(&essai.Serveur(), ExtensionsRechercheBase());
  EXPECT_EQ(titre, u"Rechercher une base"_s);
  essai.ViderTraitements();
  // The base opens once the console is idle.
  essai.PasserTraitementsInactifs();
  EXPECT_TRUE(principale.isVisible());
  // Exactly one loading: the base must reach the server, and must not be opened twice.
  ASSERT_EQ(essai.Etat.Chargements.size(), 1);
  EXPECT_EQ(essai.Etat.Chargements.last().Fichier, base);
  // The console reads the server's new base back.
  EXPECT_EQ(essai.FichierBase()->InfosBaseChargee().NomFichier, base);
}

INSTANTIATE_TEST_SUITE_P(Transports, RechercheBaseBandeau, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "Tcp" : "SocketLocal"; });
