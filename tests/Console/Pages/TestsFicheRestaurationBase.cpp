// The restore dialog against the test server: its caption and buttons by options, the base in service never
// chosen, the save-as name check, the consult question, a search that fails part way shown as incomplete, a
// deletion the server refuses; the backups page's flow that has the server back up first and put the file in
// service; the local archive's proposed name and annex files; the counts frame by product.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Application/ImplInformationApplication.h"
#include "Console/Pages/FrameDonneesQuantitatives.h"
#include "Console/Pages/FicheRestaurationBase.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "ServeursAdministres/FichierBaseEssai.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "support/FicheModaleEnCours.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTest>

using namespace Qt::StringLiterals;
using fichier_base_essai::TConsoleFichierBaseEssai;

namespace {

// The fake server's directories and files are set before Connecter, and the two refreshes bring
// the state to the console before a dialog is built. The tests share the resulting list: the base
// in service, then a backup and two archives from the newest to the oldest.
class FicheRestaurationBase : public ::testing::Test {
 protected:
  void SetUp() override {
    essai = std::make_unique<TConsoleFichierBaseEssai>(true);
    auto& etat = essai->Etat;
    etat.Sauvegarde.RepertoireSauvegarde = u"D:\\Sauvegardes"_s;
    etat.Archivage.RepertoireArchivage = u"D:\\Archives"_s;
    // The three files differ by their identity card: the first card has a date of its own, later
    // than the file's, the second file has no card, and the third card has no date. The tests rely
    // on this to tell which date is shown.
    etat.SauvegardesArchives = {
        {u"D:\\Sauvegardes"_s, u"college1.sauvs"_s, EncodeDateTime(2024, 3, 4, 10, 0, 0, 0),
         serveur_essai::TexteCarteIdentiteEssai(u"2024-03-05 14:07:09"_s, u"College"_s, {{u"NBMATIERES"_s, 12}}), {}},
        {u"D:\\Archives"_s, u"college-MS_20240303.arch"_s, EncodeDateTime(2024, 3, 3, 9, 15, 0, 0), {}, {}},
        {u"D:\\Archives"_s, u"college_20240302.archs"_s, EncodeDateTime(2024, 3, 2, 23, 0, 0, 0),
         serveur_essai::TexteCarteIdentiteEssai(QString(), u"College"_s, {}), {}},
    };
    ASSERT_TRUE(essai->Connecter());
    essai->FichierBase()->Actualiser();
    essai->Archivage()->Actualiser();
  }
  TGestionServeurAdministreSignale* Serveur() const {
    return static_cast<TGestionServeurAdministreSignale*>(&essai->Serveur());
  }
  std::unique_ptr<TFicheRestaurationBase> Fiche(uint32_t AOptions) {
    // The dialogs of these tests share the same services and differ by AOptions. The search runs
    // during Initialiser, so whatever the fake server must answer or refuse for it has to be set
    // before this is called.
    auto fiche = std::make_unique<TFicheRestaurationBase>();
    fiche->Initialiser(AOptions, IPtr<IGestionExploitationArchive>(essai->Exploitation()),
                       ServiceServeurSiRecense<IServiceInfosFichiersServeur>(Serveur()),
                       ServiceServeurSiRecense<IServiceRechercheSauvegardeArchivage>(Serveur()),
                       IPtr<IAdminGestionArchivageSauvegarde>(essai->Archivage()), MALR_ORQ,
                       GARB_SauvegardesEtArchives, nullptr);
    return fiche;
  }
  std::unique_ptr<TConsoleFichierBaseEssai> essai;
};

TEST_F(FicheRestaurationBase, SansOptionUneSimpleListe) {
  const auto fiche = Fiche(0);
  EXPECT_EQ(fiche->windowTitle(), u"Sauvegardes et archives de college"_s);
  // isVisibleTo tells whether the button would appear if the dialog were shown; isVisible would be
  // false for everything in a dialog that has not been shown.
  EXPECT_FALSE(fiche->BtnRestauBase->isVisibleTo(fiche.get()));
  EXPECT_EQ(fiche->BtnClose->text(), u"Fermer"_s);
  EXPECT_NE(fiche->ListeArchives->GetMenuContextuel(), fiche->PopupMenuListe);
  // Three files and the base in service make 4 lines; the grid has a title row on top, hence 5.
  EXPECT_EQ(fiche->Modele()->NombreDeRestaurationBase(), 4);
  EXPECT_EQ(fiche->ListeArchives->Grille()->RowCount(), 5);
  EXPECT_FALSE(fiche->LabelListeIncomplete->isVisibleTo(fiche.get()));
  fiche->SelectionnerLigne(1);
  fiche->BtnRestauBaseClick();
  EXPECT_EQ(fiche->Choix().Action, ARB_Aucune);
  EXPECT_EQ(fiche->Choix().NomFichier, QString());
}

// The list is the window's content: a screen reader names it by the window's title, which says whose backups it lists.
TEST_F(FicheRestaurationBase, LaListeSeLitSousLeTitreDeLaFenetre) {
  const auto fiche = Fiche(0);
  QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(fiche->ListeArchives->Grille());
  ASSERT_NE(lecture, nullptr);
  EXPECT_EQ(lecture->role(), QAccessible::Table);
  EXPECT_EQ(lecture->text(QAccessible::Name), u"Sauvegardes et archives de college"_s);
}

TEST_F(FicheRestaurationBase, LaBaseEnServiceNEstJamaisChoisie) {
  const auto fiche = Fiche(cOptRestauOuvrir);
  EXPECT_EQ(fiche->BtnClose->text(), u"Annuler"_s);
  EXPECT_EQ(fiche->BtnRestauBase->text(), u"Ouvrir"_s);
  EXPECT_FALSE(fiche->BtnRestauBase->isEnabled());
  EXPECT_EQ(fiche->ListeArchives->GetMenuContextuel(), fiche->PopupMenuListe);
  EXPECT_EQ(fiche->CmdMettreEnService->text(), u"&Ouvrir..."_s);
  // The base in service is pinned: the first selectable row is the newest backup.
  for (int32_t ligne = 1; ligne <= 3; ++ligne) {
    fiche->SelectionnerLigne(ligne);
    EXPECT_TRUE(fiche->BtnRestauBase->isEnabled()) << ligne;
  }
  fiche->SelectionnerLigne(1);
  fiche->Valider(ARB_Ouvrir);
  EXPECT_EQ(fiche->Choix().Action, ARB_Ouvrir);
  EXPECT_EQ(fiche->Choix().Genre, GBD_BaseSauvegarde);
  EXPECT_EQ(fiche->Choix().NomFichier, u"D:\\Sauvegardes\\college1.sauvs"_s);
  // The date comes from the identity card, 05/03 at 14:07, and not from the file, dated 04/03 at
  // 10:00; the proposed name is likewise the card's College with the .orq extension.
  EXPECT_EQ(fiche->Choix().DateHeure, u"mar. 05/03/24 14:07"_s);
  EXPECT_EQ(fiche->Choix().NomEnregistrerSous, u"College.orq"_s);

  // A model whose display order puts the base in service among the selectable rows: never choosable.
  fiche->Modele()->SetColsTriRestaurationBase({TCAC_NumeroOrdre});
  fiche->Modele()->SetColsTriRestaurationBase({TCAC_DateHeure});
  TypeAffichageRestaurationBase ligne;
  ASSERT_TRUE(fiche->Modele()->AffichageDeLigneNumero(1, ligne));
  EXPECT_EQ(ligne.TypeRestauration, TypeAffichageRestauration::Memoire);
  fiche->Modele()->SetColsTriRestaurationBase({TCAC_DateHeure});
}

// Return, the keyboard in the list, opens the backup chosen: "Ouvrir" is the window's default button.
TEST_F(FicheRestaurationBase, EntreeOuvreLaSauvegardeChoisie) {
  const auto fiche = Fiche(cOptRestauOuvrir);
  fiche->show();
  EXPECT_TRUE(fiche->BtnRestauBase->isDefault());
  fiche->SelectionnerLigne(1);
  fiche->ListeArchives->Grille()->setFocus();
  QTest::keyClick(fiche->ListeArchives->Grille(), Qt::Key_Return);
  EXPECT_EQ(fiche->Choix().Action, ARB_Ouvrir);
  EXPECT_EQ(fiche->Choix().NomFichier, u"D:\\Sauvegardes\\college1.sauvs"_s);
}

// The administrator's click on a row of the grid chooses it; on the pinned base in service it chooses nothing.
TEST_F(FicheRestaurationBase, UnClicSurUneLigneLaChoisit) {
  const auto fiche = Fiche(cOptRestauOuvrir);
  fiche->show();
  QApplication::processEvents();
  TTalmeoListe* grille = fiche->ListeArchives->Grille();
  // Clicks 4 pixels in from the left edge of column 2 and half way down the row, inside the cell.
  // ARow is the grid's own row: 0 the titles, 1 the base in service, 2 the newest backup.
  const auto cliquer = [&](int32_t ARow) {
    const TRect cellule = grille->CellRect(2, ARow, false);
    QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint(cellule.Left + 4, (cellule.Top + cellule.Bottom) / 2));
  };
  cliquer(1);
  EXPECT_FALSE(fiche->BtnRestauBase->isEnabled());
  cliquer(2);
  EXPECT_TRUE(fiche->BtnRestauBase->isEnabled());
  QTest::mouseClick(fiche->BtnRestauBase, Qt::LeftButton);
  EXPECT_EQ(fiche->Choix().Action, ARB_Ouvrir);
  EXPECT_EQ(fiche->Choix().NomFichier, u"D:\\Sauvegardes\\college1.sauvs"_s);
}

// What the pointer resting on a cell shows: the column's hint on the title row, "en mémoire" on the pinned base in
// service, the backup's file name on its row.
TEST_F(FicheRestaurationBase, LesBullesDeLaListe) {
  const auto fiche = Fiche(cOptRestauOuvrir);
  fiche->show();
  QApplication::processEvents();
  TTalmeoListe* grille = fiche->ListeArchives->Grille();
  // Asks the list for the hint at a point inside the cell, so the test depends on neither the
  // delay nor the position of a real pointer.
  const auto bulle = [&](int32_t ACol, int32_t ARow) {
    const TRect cellule = grille->CellRect(ACol, ARow, false);
    QString hint;
    fiche->ListeArchives->DonnerHintCellule(QPoint(cellule.Left + 4, (cellule.Top + cellule.Bottom) / 2), hint);
    return hint;
  };
  EXPECT_TRUE(bulle(0, 0).contains(u"Type (sauvegarde ou archivage)"_s)) << bulle(0, 0).toStdString();
  EXPECT_TRUE(bulle(0, 1).contains(u"en mémoire"_s)) << bulle(0, 1).toStdString();
  EXPECT_TRUE(bulle(0, 2).contains(u"college1.sauvs"_s)) << bulle(0, 2).toStdString();
}

TEST_F(FicheRestaurationBase, LeNomEnregistrerSousEstVerifie) {
  // This file stands on the fake server, not on the machine running the test: the check has to ask
  // the server, which the recorded operation below confirms.
  essai->Etat.Fichiers.insert(u"D:\\Bases\\existe.orq"_s);
  const auto fiche = Fiche(cOptRestauOuvrir | cOptRestauRenommer);
  EXPECT_TRUE(fiche->EditNomFichierRenomme->isVisibleTo(fiche.get()));
  EXPECT_EQ(fiche->LabelNomFichierRenomme->text(), u"Enregistrer sous :"_s);
  EXPECT_FALSE(fiche->EditNomFichierRenomme->isEnabled());
  fiche->SelectionnerLigne(1);
  EXPECT_TRUE(fiche->EditNomFichierRenomme->isEnabled());
  // The check drops the directory and puts .orq in place of the extension: C:\Autre\dossier\y
  // becomes y.orq. An extension with no name before it, in either case, counts as an empty name,
  // which passes only when none is required. existe.sauv is turned into existe.orq first and then
  // refused, because the server has that file.
  const struct {
    const char16_t* Saisi;
    bool Obligatoire;
    bool Accepte;
    const char16_t* Normalise;
    const char16_t* Hint;
  } cas[] = {
      {u"x.zip", true, true, u"x.orq", u""},
      {u"C:\\Autre\\dossier\\y", true, true, u"y.orq", u""},
      {u".orq", false, true, u"", u""},
      {u".ORQ", true, false, u"",
       u"Le nom de fichier sous lequel sera enregistrer-sous la base après ouverture est obligatoire"},
      {u"existe.sauv", true, false, u"existe.orq", u"Ce fichier existe déjà"},
  };
  for (const auto& c : cas) {
    // The call does more than answer: it writes the normalised name back into the field, even when
    // it refuses it, and puts the reason in the caption's tooltip, whose absence goes with an
    // accepted name.
    EXPECT_EQ(fiche->VerifierNomEnregistrerSous(QString::fromUtf16(c.Saisi), c.Obligatoire), c.Accepte)
        << QString::fromUtf16(c.Saisi).toStdString();
    EXPECT_EQ(fiche->EditNomFichierRenomme->text(), QString::fromUtf16(c.Normalise));
    EXPECT_EQ(fiche->LabelNomFichierRenomme->toolTip(), QString::fromUtf16(c.Hint));
    EXPECT_EQ(fiche->LabelNomFichierRenomme->Police().Color, c.Accepte ? clBlack : TColor(0x0000FF));
  }
  EXPECT_TRUE(essai->Etat.Operations.contains(u"existe D:\\Bases\\existe.orq"_s));
  fiche->EditNomFichierRenomme->setText(u"nouvelle"_s);
  // Valider takes the field as it stands: a text set after the check goes out without the
  // extension that VerifierNomEnregistrerSous would have added.
  fiche->Valider(ARB_Ouvrir);
  EXPECT_EQ(fiche->Choix().NomEnregistrerSous, u"nouvelle"_s);
}

TEST_F(FicheRestaurationBase, ConsulterPoseLaQuestionAvecLaDate) {
  const auto fiche = Fiche(cOptRestauConsulter);
  EXPECT_EQ(fiche->BtnRestauBase->text(), u"Consulter"_s);
  fiche->SelectionnerLigne(3);
  // The answers are used in order, one per question: the No leaves the choice at ARB_Aucune, the
  // Yes on the second call records it. Two messages prove that the question is put again after a
  // refusal.
  essai->Reponses() = {mrNo, mrYes};
  fiche->Valider(ARB_Consulter);
  EXPECT_EQ(fiche->Choix().Action, ARB_Aucune);
  fiche->Valider(ARB_Consulter);
  EXPECT_EQ(fiche->Choix().Action, ARB_Consulter);
  EXPECT_EQ(fiche->Choix().Genre, GBD_BaseArchive);
  ASSERT_EQ(essai->Messages().size(), 2);
  EXPECT_TRUE(essai->Messages()[0].endsWith(
      u"La consultation d'une archive va vous déconnecter de la base actuellement en service (sans impacter les "
      u"autres utilisateurs).\r\nConfirmez-vous la consultation de l'archive du 02/03/2024 23:00 ?"_s))
      << essai->Messages()[0].toStdString();
}

// The archive-use service of a console that allows opening backups only (kind 2); the rest is the real one's.
class TExploitationSauvegardesEssai : public TObjetInterfacable, public IGestionExploitationArchive {
  ORQ_INTERFACES(TExploitationSauvegardesEssai, TObjetInterfacable, IGestionExploitationArchive)

 public:
  // Keeps a reference to the real service and passes the calls on to it, except the
  // OperationReservee methods, which have fixed answers. The menu test can thus allow an opening
  // that the real service refuses.
  explicit TExploitationSauvegardesEssai(IPtr<IGestionExploitationArchive> AReelle)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReelle(std::move(AReelle)) {}
  uint8_t OptionsPermises(uint8_t AOptions) override { return FReelle->OptionsPermises(AOptions); }
  bool OperationReservee2() override { return false; }
  bool ChangerBaseServeurEnService(const QString& ACharger, const QString& AEnregistrerSous,
                                   TypesActionAFaireAvant AFaireAvant) override {
    return FReelle->ChangerBaseServeurEnService(ACharger, AEnregistrerSous, AFaireAvant);
  }
  bool CreerEtChargerBaseVideServeurEnService(const QString& ANom, const TypeParametresGrilleNouvelleBase& AGrille) override {
    return FReelle->CreerEtChargerBaseVideServeurEnService(ANom, AGrille);
  }
  QString NomFichierRenommePropose(TypeGenreBaseDemandee AGenre, const QString& ANom, const QString& AExtension,
                                   const QString& AAutre) override {
    return FReelle->NomFichierRenommePropose(AGenre, ANom, AExtension, AAutre);
  }
  bool ConfirmerArretServeur(const QString& ATitre) override { return FReelle->ConfirmerArretServeur(ATitre); }
  bool ServeurEnModeExclusif() override { return FReelle->ServeurEnModeExclusif(); }
  bool OperationReservee8() override { return false; }
  // The kind comes as a number in text form: "2" is allowed and anything else refused, which gives
  // the menu test a backup that opens beside archives that do not.
  bool OperationReservee9(const QString&, const QString& AGenreAction) override { return AGenreAction == u"2"_s; }

 private:
  IPtr<IGestionExploitationArchive> FReelle;
};

// The popup menu's rule: consult on a backup or an archive; open only where the service allows the row's kind; on
// the base in service, neither.
TEST_F(FicheRestaurationBase, LaRegleDuMenuSuitLaLigneEtLeService) {
  for (const bool autorisees : {false, true}) {
    SCOPED_TRACE(autorisees ? "ouverture des sauvegardes permise" : "service réel");
    IPtr<IGestionExploitationArchive> exploitation(essai->Exploitation());
    if (autorisees) exploitation = IPtr<IGestionExploitationArchive>(CreerInterface<TExploitationSauvegardesEssai>(exploitation));
    TFicheRestaurationBase fiche;
    fiche.Initialiser(cOptRestauConsulter | cOptRestauOuvrir, exploitation,
                      ServiceServeurSiRecense<IServiceInfosFichiersServeur>(Serveur()),
                      ServiceServeurSiRecense<IServiceRechercheSauvegardeArchivage>(Serveur()),
                      IPtr<IAdminGestionArchivageSauvegarde>(essai->Archivage()), MALR_ORQ, GARB_SauvegardesEtArchives,
                      nullptr);
    const struct {
      int32_t Ligne;
      bool Consulter;
      bool Ouvrir;
    } cas[] = {{1, true, autorisees}, {2, true, false}, {3, true, false}};
    for (const auto& c : cas) {
      fiche.SelectionnerLigne(c.Ligne);
      // The handler is called directly, without opening the menu. It sets the commands from the
      // current selection, so it has to be called again after each change of line.
      fiche.PopupMenuListeInitBeforePopup(fiche.PopupMenuListe);
      EXPECT_EQ(fiche.CmdConsulterArchive->isEnabled(), c.Consulter) << c.Ligne;
      EXPECT_EQ(fiche.CmdMettreEnService->isEnabled(), c.Ouvrir) << c.Ligne;
    }
    fiche.ListeArchives->Grille()->ViderSelection();
    fiche.PopupMenuListeInitBeforePopup(fiche.PopupMenuListe);
    EXPECT_FALSE(fiche.CmdConsulterArchive->isEnabled());
    EXPECT_FALSE(fiche.CmdMettreEnService->isEnabled());
  }
}

TEST_F(FicheRestaurationBase, UneRechercheInterrompueEstDiteIncomplete) {
  essai->Etat.RefusRecherche = u"Disque inaccessible"_s;
  const auto fiche = Fiche(cOptRestauOuvrir);
  EXPECT_TRUE(fiche->LabelListeIncomplete->isVisibleTo(fiche.get()));
  EXPECT_TRUE(fiche->LabelListeIncomplete->text().contains(u"Disque inaccessible"_s));
  EXPECT_TRUE(fiche->LabelListeIncomplete->text().startsWith(u"Liste incomplète"_s));
}

TEST_F(FicheRestaurationBase, UneSuppressionRefuseeEstDiteEtLaListeRelue) {
  essai->Etat.RefusSuppression = u"Fichier verrouillé"_s;
  const auto fiche = Fiche(cOptRestauOuvrir);
  // Only the backups and archives made before a putting in service may be deleted.
  EXPECT_FALSE(fiche->ListeArchivesSurRequeteSuppression(1));
  EXPECT_TRUE(fiche->ListeArchivesSurRequeteSuppression(2));
  EXPECT_EQ(fiche->ListeArchivesSurAccederInfoFantome(2), u"Archive faite avant la mise en service du 03/03/2024 09:15"_s);
  fiche->SelectionnerLigne(2);
  // Noted before the deletion, so the check below shows exactly one new search: the list is read
  // again even though nothing was removed.
  const int recherches = essai->Etat.RecherchesBases.size();
  essai->Reponses() = {mrYes, mrOk};
  fiche->ListeArchivesSurSuppression();
  ASSERT_GE(essai->Messages().size(), 2);
  EXPECT_TRUE(essai->Messages()[0].endsWith(
      u"Etes-vous sûr de vouloir supprimer l'archive faite avant la mise en service du 03/03/2024 09:15 ?"_s));
  EXPECT_TRUE(essai->Messages()[1].endsWith(u"Le fichier n'a pas pu être supprimé : Fichier verrouillé"_s))
      << essai->Messages()[1].toStdString();
  EXPECT_EQ(essai->Etat.RecherchesBases.size(), recherches + 1);
  // The refused file is still on the server, so the new search gives the same 4 lines.
  EXPECT_EQ(fiche->Modele()->NombreDeRestaurationBase(), 4);
}

// The save chooser of the flow: it answers the name the test gives.
class TUtilFichierEssai : public TObjetInterfacable, public IASUtilFichier {
  ORQ_INTERFACES(TUtilFichierEssai, TObjetInterfacable, IASUtilFichier)

 public:
  TUtilFichierEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // An empty Reponse stands for a cancelled chooser: the result is false and ANom is left alone.
  // The proposed name is noted in either case.
  bool ChoisirNomEnregistrerSous(bool, const QString& ANomInitial, const QString&, QString& ANom) override {
    Initiaux << ANomInitial;
    if (Reponse.isEmpty()) return false;
    ANom = Reponse;
    return true;
  }
  QString Reponse;
  QStringList Initiaux;
};

// One run of the restore: the line chosen, the name the chooser answers (empty cancels), the
// client sessions on the server, the answer to the question about stopping it, and the outcome.
// Avant is read only when Attendu is true.
struct TCasMiseEnService {
  const char* Nom;
  int32_t Ligne;
  const char16_t* NomChoisi;
  int32_t Clients;
  int32_t ReponseArret;
  bool Attendu;
  TypesActionAFaireAvant Avant;
};

class FicheRestaurationBaseMiseEnService : public FicheRestaurationBase,
                                           public ::testing::WithParamInterface<TCasMiseEnService> {};

TEST_P(FicheRestaurationBaseMiseEnService, LeServeurSauvegardeOuArchiveAvantQuandLeNomEstLeSien) {
  const TCasMiseEnService& c = GetParam();
  // The clients are added after SetUp has connected the console, so the test goes through
  // AttendreAnnexe before going on; with none added, there is nothing to wait for.
  for (int i = 0; i < c.Clients; ++i) {
    TypeAffUtilisateurConnecte client;
    client.IdSession = TGUID::Nouveau();
    client.GenreClient = GAT_Client;
    essai->Etat.InfosServeur.Clients << client;
  }
  if (c.Clients > 0) {
    ASSERT_TRUE(essai->AttendreAnnexe());
  }
  const auto util = CreerInterface<TUtilFichierEssai>();
  util->Reponse = QString::fromUtf16(c.NomChoisi);
  essai->Reponses() = {c.ReponseArret};
  // Has to be arranged before RestaurerSauvegardeOuArchive, which opens the dialog and does not
  // return until it is closed.
  AgirSurFicheModale<TFicheRestaurationBase>([&](TFicheRestaurationBase& AFiche) {
    AFiche.SelectionnerLigne(c.Ligne);
    AFiche.BtnRestauBaseClick();
  });
  const bool resultat = RestaurerSauvegardeOuArchive(
      IPtr<IGestionExploitationArchive>(essai->Exploitation()),
      ServiceServeurSiRecense<IServiceInfosFichiersServeur>(Serveur()),
      ServiceServeurSiRecense<IServiceRechercheSauvegardeArchivage>(Serveur()),
      IPtr<IAdminGestionArchivageSauvegarde>(essai->Archivage()), IPtr<IASUtilFichier>(util.get()), 4, MALR_ORQ);
  EXPECT_EQ(resultat, c.Attendu);
  // The chooser opens once, with the path of the base in service, even in the cases that are given
  // up. In ArretRefuse the name has therefore been asked for although nothing is put in service.
  EXPECT_EQ(util->Initiaux, QStringList{u"D:\\Bases\\college.orq"_s});
  if (c.Attendu) {
    ASSERT_EQ(essai->Etat.ActionsAvantMiseEnService.size(), 1);
    EXPECT_EQ(essai->Etat.ActionsAvantMiseEnService[0], c.Avant);
  } else {
    EXPECT_TRUE(essai->Etat.ActionsAvantMiseEnService.isEmpty());
    for (const QString& operation : essai->Etat.Operations) EXPECT_FALSE(operation.startsWith(u"miseEnService"_s));
  }
}

// When the chosen name is that of the base in service, compared without regard to case
// (COLLEGE.orq), the server keeps a copy first: a backup when a backup is restored, an archive
// when an archive is. Under another name nothing is done before. The last two cases give up, one
// on the No given while a client is connected, the other at the chooser.
INSTANTIATE_TEST_SUITE_P(
    Cas, FicheRestaurationBaseMiseEnService,
    ::testing::Values(
        TCasMiseEnService{"SauvegardeMemeNom", 1, u"D:\\Bases\\COLLEGE.orq", 0, mrYes, true, {eAAFA_Sauvegarde}},
        TCasMiseEnService{"ArchiveMemeNom", 3, u"D:\\Bases\\college.orq", 0, mrYes, true, {eAAFA_Archivage}},
        TCasMiseEnService{"AutreNom", 1, u"D:\\Bases\\autre.orq", 0, mrYes, true, {}},
        TCasMiseEnService{"ArretRefuse", 1, u"D:\\Bases\\college.orq", 1, mrNo, false, {}},
        TCasMiseEnService{"NomAnnule", 1, u"", 0, mrYes, false, {}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

uint32_t Valeur(TypeFichiersAnnexesArchives AFichiers) {
  uint32_t valeur = 0;
  // Each member sets the bit of its own ordinal: one whose ordinal is 3 adds 8. The loop stops at
  // FAA_ImagePageEtablissement, so a kind declared after it would be left out of the number.
  for (int i = 0; i <= FAA_ImagePageEtablissement; ++i)
    if (AFichiers.Contient(static_cast<TypeFichierAnnexeArchive>(i))) valeur |= 1u << i;
  return valeur;
}

TEST(ArchiveLocale, NomProposeEtFichiersAnnexes) {
  // The old extension moves into brackets and the new one follows it; a name without an extension
  // just gets the new one.
  EXPECT_EQ(NomArchiveLocaleProposee(u"Base.orq"_s, u".archs"_s), u"Base(orq).archs"_s);
  EXPECT_EQ(NomArchiveLocaleProposee(u"X.orq"_s, u".zip"_s), u"X(orq).zip"_s);
  EXPECT_EQ(NomArchiveLocaleProposee(u"Sans"_s, u".zip"_s), u"Sans.zip"_s);
  // 49209 is bits 0, 3, 4, 5, 14 and 15. 49337 is 128 more, so ZKV_MERLUNE adds the member of
  // ordinal 7 to the same set.
  EXPECT_EQ(Valeur(FichiersAnnexesProposesArchiveLocale(ZKV_ORQ)), 49209u);
  EXPECT_EQ(Valeur(FichiersAnnexesProposesArchiveLocale(ZKV_MERLUNE)), 49337u);
  EXPECT_EQ(Valeur(FichiersAnnexesProposesArchiveLocale(ZKV_HQ)), 0u);
  EXPECT_EQ(FichiersAnnexesAjoutesArchiveLocale(ZKV_ORQ),
            (TypeFichiersAnnexesArchives{FAA_FormatImpExp, FAA_SignatureEmail, FAA_QCM}));
  EXPECT_EQ(FichiersAnnexesAjoutesArchiveLocale(ZKV_MERLUNEPRIM),
            (TypeFichiersAnnexesArchives{FAA_FormatImpExp, FAA_SignatureEmail, FAA_ImagePageEtablissement}));
}

// A provider that counts its questions.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurDonneesQuantitativesBaseBvk {
  ORQ_INTERFACES(TFournisseurEssai, TObjetInterfacable, IFournisseurDonneesQuantitativesBaseBvk)

 public:
  TFournisseurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Predictable values: ten times the kind's ordinal, so 0 for ordinal 0, and -1 for DQ_Classes,
  // to see how a negative count is shown.
  int32_t GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) override {
    Demandes << static_cast<int>(ADonnee);
    return ADonnee == DQ_Classes ? -1 : static_cast<int32_t>(ADonnee) * 10;
  }
  QList<int> Demandes;
};

TEST(DonneesQuantitatives, ListesParProduit) {
  // Lignes gives the rows expected in the three groups, in the order of the frame's lists; a 0
  // also means that the group gets no list at all.
  const struct {
    TypeProduitTalmeo Produit;
    std::array<int, 3> Lignes;
  } cas[] = {{ZKV_ORQ, {8, 7, 0}}, {ZKV_MERLUNE, {7, 0, 16}}, {ZKV_MERLUNEPRIM, {7, 0, 16}}, {ZKV_HQ, {0, 0, 0}}};
  for (const auto& c : cas) {
    // A new provider for each product keeps Demandes free of the previous turn's questions. It and
    // the identity are declared before the frame, which is given bare pointers, so they outlive
    // it.
    const auto fournisseur = CreerInterface<TFournisseurEssai>();
    // The product of the application identity given.
    const auto information = CreerInterface<TInformationApplication>(
        QStringLiteral("Essai"), c.Produit, GAT_ServeurDonnees, TypeVersion(), TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune);
    TFrameDonneesQuantitatives frame;
    frame.Initialiser(fournisseur.get(), information.get());
    QList<int> attendues;
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(frame.Contenu(g)->Table()->NombreLignes(), c.Lignes[static_cast<size_t>(g)]) << int(c.Produit) << g;
      EXPECT_EQ(frame.Liste(g) != nullptr, c.Lignes[static_cast<size_t>(g)] > 0);
      for (int i = 0; i < frame.Contenu(g)->Table()->NombreLignes(); ++i) {
        TypeAffDonneeQuantitativeBase ligne;
        ASSERT_TRUE(frame.Contenu(g)->LireLigne(i, ligne));
        attendues << ligne.TypeDonnee;
        EXPECT_NE(ligne.TypeDonnee, 9);
        EXPECT_NE(ligne.TypeDonnee, 10);
        EXPECT_NE(ligne.TypeDonnee, 11);
      }
    }
    // Once per kind shown, in the order of the kinds.
    EXPECT_EQ(fournisseur->Demandes, attendues);
    if (c.Produit == ZKV_HQ) {
      EXPECT_EQ(frame.LargeurMax(), 0);
      EXPECT_EQ(frame.HauteurMax(), 0);
      EXPECT_EQ(frame.AjusterLargeurs(), 0);
    }
    if (c.Produit == ZKV_ORQ) {
      EXPECT_EQ(frame.Contenu(0)->GetTitreColonne(nullptr, 1, 0), u"Ressources"_s);
      EXPECT_EQ(frame.Contenu(1)->GetTitreColonne(nullptr, 0, 0), u"Données ORQ"_s);
      // The text methods take the column, then the row: column 0 is the caption, column 1 the
      // number. Row 2 is the kind for which the provider answers -1, and the number is shown as it
      // is.
      EXPECT_EQ(frame.Contenu(0)->GetTexteCellule(nullptr, 1, 2), u"-1"_s) << "Classes";
      EXPECT_EQ(frame.Contenu(0)->GetTexteCellule(nullptr, 1, 0), u"0"_s);
      EXPECT_EQ(frame.Contenu(0)->GetTexteCellule(nullptr, 0, 7), u"Salles"_s);
      TypeOptionsAffichageCellule options;
      EXPECT_TRUE(frame.Contenu(0)->GetOptionsAffichageCellule(nullptr, 1, 0, options));
      EXPECT_EQ(options.HAlign, TAlignment::taRightJustify);
    }
    if (c.Produit == ZKV_MERLUNE) {
      // The lists reported their sizes while their contents were set; the largest are kept.
      const int32_t largeur = frame.LargeurMax(), hauteur = frame.HauteurMax();
      EXPECT_GT(largeur, 0);
      EXPECT_GT(hauteur, 0);
      // Each dimension keeps its own maximum: the first report raises the width and its height of
      // 1 is ignored, the second raises the height and its smaller width is ignored.
      frame.SurTailleListe(largeur + 20, 1);
      frame.SurTailleListe(largeur - 20, hauteur + 5);
      EXPECT_EQ(frame.LargeurMax(), largeur + 20);
      EXPECT_EQ(frame.HauteurMax(), hauteur + 5);
      // The fitting asks each list again (its captions' column widened, its title row higher): never less.
      const int32_t total = frame.AjusterLargeurs();
      EXPECT_GE(frame.LargeurMax(), largeur + 20);
      EXPECT_GE(frame.HauteurMax(), hauteur + 5);
      // This product shows lists 0 and 2 but not list 1, so the total is two lists at the common
      // width and the one gap between them.
      EXPECT_EQ(total, 2 * frame.LargeurMax() + frame.Ecart());
      EXPECT_EQ(frame.Liste(2)->width(), frame.LargeurMax());
      EXPECT_EQ(frame.Liste(2)->height(), frame.HauteurMax());
      // The lists stand one gap below the top of the frame, side by side.
      frame.layout()->activate();
      frame.PanelDonnees->layout()->activate();
      EXPECT_EQ(frame.Liste(0)->y(), frame.Ecart());
      EXPECT_EQ(frame.Liste(2)->y(), frame.Ecart());
      EXPECT_EQ(frame.Contenu(2)->GetTitreColonne(nullptr, 0, 0), u"Données MERLUNE"_s);
    }
  }
  uint32_t options = 0;
  // Packs the set as Valeur does, over 32 possible options: option i gives bit i, so options 4 and
  // 5 make the 0x30 at the end of the expected number.
  for (int i = 0; i < 32; ++i)
    if (OptionsListesDonneesQuantitatives().Contient(static_cast<TypeOptionListeSelec>(i))) options |= 1u << i;
  EXPECT_EQ(options, 0x582030u);
}

}  // namespace

// The grid width of a list's content column 0.
static int32_t LargeurColonneLibelles(TListeSelec* AListe) {
  TTalmeoListe* grille = AListe->ListeChoix->Grille();
  // The column is found by its name, since its place in the grid need not be its place in the
  // content. Positions without a column are passed over, and -1 is returned when none matches,
  // which fails the caller's comparison.
  for (int32_t i = 0; i < grille->ColCount(); ++i)
    if (TAbstractInfoColonneBase* colonne = grille->ColonneEn(i); colonne && AListe->ColonneContenuDuNom(colonne->Nom) == 0)
      return grille->GetColWidths(i);
  return -1;
}

TEST(DonneesQuantitatives, LesLibellesLongsNeSontPasCoupes) {
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  TFrameDonneesQuantitatives frame;
  frame.Initialiser(fournisseur.get(), ZKV_MERLUNE);
  // Guards against an empty success: the widths prove something only if the long caption was among
  // those measured.
  bool libelleLongVu = false;
  for (int g = 0; g < NombreGroupesDonneesQuantitatives; ++g) {
    // A group the product does not count has no list.
    if (!frame.Liste(g) || !frame.Contenu(g) || !frame.Liste(g)->ListeChoix) continue;
    TTalmeoListe* grille = frame.Liste(g)->ListeChoix->Grille();
    const QFontMetrics mesure(grille->font());
    int32_t besoin = 0;
    for (int i = 0; i < frame.Contenu(g)->Table()->NombreLignes(); ++i) {
      const QString libelle = frame.Contenu(g)->GetTexteCellule(nullptr, 0, i);
      libelleLongVu = libelleLongVu || libelle == u"Élèves archivés (MERLUNE)"_s;
      besoin = std::max(besoin, static_cast<int32_t>(mesure.horizontalAdvance(libelle)));
    }
    SCOPED_TRACE(g);
    // The column must hold the widest caption, measured in the grid's own font, plus the cell
    // margin on its two sides.
    EXPECT_GE(LargeurColonneLibelles(frame.Liste(g)), besoin + 2 * grille->MargeCellule());
  }
  EXPECT_TRUE(libelleLongVu);
}

TEST_F(FicheRestaurationBase, LeTypeDeMiseEnServiceNEstPasCoupe) {
  const auto fiche = Fiche(0);
  TTalmeoListe* grille = fiche->ListeArchives->Grille();
  const int32_t texte = QFontMetrics(grille->font()).horizontalAdvance(u"Arch.de mise en service"_s);
  bool trouvee = false;
  for (int32_t i = 0; i < grille->ColCount(); ++i) {
    TAbstractInfoColonneBase* colonne = grille->ColonneEn(i);
    if (!colonne || colonne->Nom != u"Type"_s) continue;
    trouvee = true;
    // Two floors apply: 120 pixels, and the width of the text with its two margins when that is
    // larger. trouvee makes the test fail if no column is named Type, which would otherwise pass
    // unmeasured.
    EXPECT_GE(grille->GetColWidths(i), std::max(120, texte + 2 * grille->MargeCellule()));
  }
  EXPECT_TRUE(trouvee);
}
