// The page of the remote-server list against the list itself over a temporary settings file: rows in name
// order, the creation row and its refusals, in-place edits, the deletion, "Administrer" and its popup, rows
// that follow the list when a server is replaced while the page is open; the list's entity and its banner.

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/Pages/FrameConfigMaj.h"
#include "Console/Pages/BandeauListeServeursADistance.h"
#include "Console/Pages/EntiteListeServeursADistance.h"
#include "Console/Pages/FrameASListeServeursADistance.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/VerrouFichier.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Serialisation/Services/Resultat.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace page_liste_serveurs_distance_essai {

// Answers the program's message requests without opening a box. The texts pile up in Notes in the
// order they are asked, and the caller receives Reponse, so a test sets mrYes or mrNo before the
// action that asks. Tests that check several steps clear Notes between them, since it only grows.
class TMessagesListeServeurs : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesListeServeurs, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesListeServeurs() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    // A titled message is noted as title, bar, message, for example "Création impossible !|Ce nom
    // est déjà utilisé dans la liste !". An untitled one is noted bare, so the expected strings
    // also tell whether a title was given.
    Notes << (ATitre.isEmpty() ? AMessage : ATitre + u"|"_s + AMessage);
    return Reponse;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return Reponse;
  }
  bool GetIndicateur() override { return false; }
  QStringList Notes;
  int32_t Reponse = mrOk;
};

// Gives each test its own temporary folder, settings file, server list, message recorder and queue
// of typed texts. The page is not built in SetUp: a test fills the list first if it wants rows at
// opening, then calls Ouvrir. Page actions come back through FMessages, Demandes and Bascules,
// while the stored result is read from FListe.
class PageListeServeursADistance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    QDir().mkpath(FDossier.filePath(u"verrous"_s));
    // The lock folder is a process-wide setting, so it is pointed into the temporary folder before
    // the list is created and reset in TearDown.
    TVerrouNomme::DefinirDossier(FDossier.filePath(u"verrous"_s));
    EnregistrerGestionCacheImages();
    FPile = CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get()));
    // The dictionary is a singleton that outlives the fixture. TearDown has to remove this
    // extension, or a later test would find the message recorder of this one.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(FPile.get()));
    // The cell editor answers the texts queued (none: the entry is cancelled) and notes what it was asked.
    DefinirEditeurTexteCellule(
        [this](const TDemandeEditionTexte& ADemande, TypeToucheDeValidation& ATouche, QString& ATexte) {
          // Each request is noted as maximum length, colon, initial text, before any answer is
          // given. A cancelled entry therefore leaves its trace too: "100:Beta" is a cell limited
          // to 100 characters that opened on "Beta".
          Demandes << u"%1:%2"_s.arg(ADemande.LongueurMax).arg(ATexte);
          // The callback is taken out of the member before it runs, so it fires for one entry
          // only, even if what it does opens the editor again.
          if (PendantSaisie) std::exchange(PendantSaisie, {})();
          // An entry is cancelled either by an empty queue or by a queued nullopt. The nullopt is
          // consumed, so the texts behind it still reach the columns they were meant for.
          if (Saisies.isEmpty() || !Saisies.first()) {
            if (!Saisies.isEmpty()) Saisies.removeFirst();
            return false;
          }
          ATexte = *Saisies.takeFirst();
          ATouche = TypeToucheDeValidation::tvRetour;
          // Only a truly empty text is cancelled here, and only when the request says so. Blanks
          // such as "   " pass as a validated entry, which leaves their refusal to the page's own
          // code.
          return !(ADemande.VideAnnule && ATexte.isEmpty());
        });
    // The four ports are the ones this list must refuse. The tests type 49300 in an edit and 49400
    // in a creation to get the "n'est pas autorisé" message.
    FListe = CreerInterface<TListeServeursAdministresADistance>(
        IPtr<IPersistanceParametresApplicatif>(
            TPersistanceParametresApplicatif::Creer(FDossier.filePath(u"AdminServeurOrq.xcfg"_s), {}, u"1.0"_s)),
        IPtr<IGestionTraitementDiffere>(FGestion), QList<uint16_t>({49300, 49400, 49500, 49600}));
  }
  // The page goes first, while the list and the message service it uses still exist. The cell
  // editor is then dropped because its lambda holds the fixture's this, and the deferred
  // processing is stopped before the members are destroyed.
  void TearDown() override {
    FFrame.reset();
    DefinirEditeurTexteCellule({});
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    FGestion->Arreter();
    TVerrouNomme::DefinirDossier({});
  }

  // Adds straight to the list, without the creation row or its checks on typed text, and returns
  // the identifier the list gave. The address is derived from the name: "beta" gives
  // "srv-beta.lycee.fr".
  QString Ajouter(const QString& ANom, uint16_t APort = 8191, const QString& ADescription = {}) {
    TypeServeurAdministreADistance serveur;
    serveur.Nom = ANom;
    serveur.AdresseServeur = u"srv-%1.lycee.fr"_s.arg(ANom);
    serveur.PortServeur = APort;
    serveur.Description = ADescription;
    return FListe->AjouterServeur(serveur);
  }
  // Builds the page on the fixture's list with 8191 as the port proposed on the creation row.
  // Switch requests land in Bascules as server identifiers. The page is shown and pending events
  // are run, so that the grid is laid out before a test computes cell positions for mouse clicks.
  void Ouvrir() {
    FFrame = std::make_unique<TFrameASListeServeursADistance>(
        nullptr, IPtr<IListeServeursAdministresADistance>(FListe.get()),
        [this](const QString& AIdentifiant) { Bascules << AIdentifiant; }, 8191, QString(), QString());
    FFrame->resize(700, 400);
    FFrame->show();
    QApplication::processEvents();
  }
  TListeSelec* Liste() const { return FFrame->Liste(); }
  QStringList Noms() const {
    QStringList noms;
    for (const auto& ligne : FFrame->Contenu()->Lignes()) noms << ligne.Nom;
    return noms;
  }
  // Setting the selected rows is followed by the selection handler, so that the page has reacted
  // to the choice before the test looks at the button or deletes. Rows count from 0, without the
  // title or the creation row.
  void Selectionner(std::vector<int32_t> ALignes) {
    Liste()->SetLignesSelectionnees(ALignes);
    Liste()->ListeChoixSurSelection();
  }
  // Column comes first and row second, the reverse of Editer. Columns count from 1, rows from 0,
  // and row -1 is the creation row: Texte(3, -1) is its port.
  QString Texte(int32_t ACol, int32_t ALigne) {
    return FFrame->Contenu()->GetTexteCellule(&Liste()->Coches(), ACol, ALigne);
  }
  // The creation row entered column by column with the texts queued; true when the server was created.
  bool Creer(const QList<std::optional<QString>>& ASaisies) {
    // The queue is replaced, not extended, so texts left over from a refused creation cannot slip
    // into the next one.
    Saisies = ASaisies;
    // Columns are validated in the order the list gives, and the first refusal ends the loop: the
    // columns after it are not asked. The server exists only once the last one has been accepted.
    for (const int32_t colonne : Liste()->ColonnesCreation())
      if (!Liste()->ValiderCreation(colonne, true)) return false;
    return true;
  }
  // The list's entity as the console makes it.
  std::unique_ptr<TEntiteAdministrableListeServeursADistance> CreerEntite(
      IVerrouillageAdministrationAuthentification* AVerrou) {
    // The leading :: is required. Inside the fixture, Creer names the member function that fills
    // the creation row and hides the global function template wanted here.
    return std::unique_ptr<TEntiteAdministrableListeServeursADistance>(
        ::Creer<TEntiteAdministrableListeServeursADistance>(
            IPtr<IVerrouillageAdministrationAuthentification>(AVerrou), IPtr<IGestionTraitementDiffere>(FGestion),
            EntiteListeServeursADistance_RS_GestionServeursDistants.Texte(), QString(), u"IconeAjouterServeur"_s,
            u"IconeServeur64"_s, IPtr<IListeServeursAdministresADistance>(FListe.get()),
            PortParDefautServeurADistance, QString(), QString()));
  }
  // Queues exactly one answer, then edits the cell as a user would; nullopt stands for a cancelled
  // entry. The result is the list's own: false when the entry is cancelled or refused.
  bool Editer(int32_t ALigne, int32_t ACol, const std::optional<QString>& ASaisie) {
    Saisies = {ASaisie};
    return Liste()->EditerCelluleListe(ALigne, ACol, true);
  }
  // Runs the deferred work on the test's own thread until Traiter returns true. Changes of port or
  // address reach the list only here, which lets a test look at the page both before and after the
  // replacement.
  void TraiterDifferes() {
    while (!FGestion->Traiter(true)) {
    }
  }

  // Declared first so that it is destroyed last: members go in reverse order, and the folder
  // holding the settings file must outlive the list that was opened on it.
  QTemporaryDir FDossier;
  IPtr<TMessagesListeServeurs> FMessages = CreerInterface<TMessagesListeServeurs>();
  IPtr<TPileGestionMessageSimple> FPile;
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<TListeServeursAdministresADistance> FListe;
  std::unique_ptr<TFrameASListeServeursADistance> FFrame;
  // A value is a text typed and validated, nullopt an entry given up. Answers are used from the
  // front, one for each cell opened.
  QList<std::optional<QString>> Saisies;
  QStringList Demandes;
  // Runs once, between the opening of the cell editor and its answer, to make something happen
  // while the user is still typing.
  std::function<void()> PendantSaisie;
  QStringList Bascules;
};

TEST_F(PageListeServeursADistance, ListeVideTitresLigneDeCreationEtAdministrerGrise) {
  Ouvrir();
  EXPECT_EQ(FFrame->PanelTitreListe->Caption(), u"Liste des serveurs administrés à distance"_s);
  EXPECT_EQ(Liste()->NombreLignesTitre(), 1);
  EXPECT_EQ(Liste()->Coches().GetNbLignes(), 0);
  const QStringList titres{u"Nom"_s, u"Nom domaine"_s, u"Port"_s, u"Description"_s};
  const QList<int32_t> largeurs{200, 150, 50, 250};
  // Content columns count from 1 while the expected arrays count from 0, hence the - 1. Column 5,
  // one past the last, must give an empty title.
  for (int32_t colonne = 1; colonne <= 4; ++colonne) {
    EXPECT_EQ(FFrame->Contenu()->GetTitreColonne(&Liste()->Coches(), colonne, 0), titres[colonne - 1]);
    EXPECT_EQ(Liste()->LargeurInitialeColonne(colonne), largeurs[colonne - 1]);
  }
  EXPECT_TRUE(FFrame->Contenu()->GetTitreColonne(&Liste()->Coches(), 5, 0).isEmpty());
  EXPECT_EQ(Texte(1, -1), u"Administrer un nouveau serveur"_s);
  // Creation asks for name, domain and port only. The description, column 4, can be filled once
  // the row exists.
  EXPECT_EQ(Liste()->ColonnesCreation(), QList<int32_t>({1, 2, 3}));
  EXPECT_EQ(Liste()->ColonnesEditables(), QList<int32_t>({1, 2, 3, 4}));
  EXPECT_FALSE(FFrame->BtnAdministrer->isEnabled());
  EXPECT_EQ(FFrame->BtnAdministrer->text(), u"Administrer"_s);
  EXPECT_FALSE(Liste()->ListeChoix->AvecBouton(TypeBoutonInterne::bExport));
  QMenu menu;
  // The leftover action shows that the call empties the menu it is given, even when no row is
  // chosen and nothing replaces it.
  menu.addAction(u"reste"_s);
  FFrame->InitialiserPopupMenuListeServeurs(&menu, {});
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(PageListeServeursADistance, LignesParNomSansCasseEtAdministrerBascule) {
  Ajouter(u"zèbre"_s);
  Ajouter(u"Alpha"_s);
  const QString beta = Ajouter(u"beta"_s, 9000, u"salle 12"_s);
  Ouvrir();
  EXPECT_EQ(Noms(), QStringList({u"Alpha"_s, u"beta"_s, u"zèbre"_s}));
  EXPECT_EQ(Texte(2, 1), u"srv-beta.lycee.fr"_s);
  EXPECT_EQ(Texte(3, 1), u"9000"_s);
  EXPECT_EQ(Texte(4, 1), u"salle 12"_s);

  Selectionner({1});
  EXPECT_TRUE(FFrame->BtnAdministrer->isEnabled());
  // Row 1 is beta although it was added last. The identifier received shows that the page
  // translates the row through its sorted lines, not through the order of addition.
  FFrame->BtnAdministrer->click();
  EXPECT_EQ(Bascules, QStringList({beta}));

  QMenu menu;
  FFrame->InitialiserPopupMenuListeServeurs(&menu, {2});
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text(), u"Administrer"_s);
  EXPECT_EQ(menu.actions()[1]->text(), u"Supprimer l'administration à distance"_s);
  EXPECT_TRUE(menu.actions()[1]->isEnabled());
  // The menu still holds the two commands of the previous call. With two rows chosen it must come
  // back empty, since both commands concern a single server.
  FFrame->InitialiserPopupMenuListeServeurs(&menu, {0, 2});
  EXPECT_TRUE(menu.actions().isEmpty());
}

// A right click on a chosen server opens the list's menu with its two commands; "Administrer" switches to it.
TEST_F(PageListeServeursADistance, LeClicDroitSurUnServeurOuvreSonMenu) {
  Ajouter(u"Alpha"_s);
  const QString beta = Ajouter(u"beta"_s);
  Ouvrir();
  TTalmeoListe* grille = Liste()->ListeChoix->Grille();
  // Title rows are fixed rows of the grid, so content row 1, beta, sits at FixedRows() + 1. The
  // click is aimed at the middle of its first content cell.
  const TRect r = grille->CellRect(1, grille->FixedRows() + 1);
  const QPoint point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  // The left click makes the choice first, because the menu is filled from the selected rows. The
  // selection is asserted before the right click, so a missed cell is not mistaken for a menu
  // fault.
  QTest::mouseClick(grille, Qt::LeftButton, {}, point);
  ASSERT_EQ(Liste()->GetLignesSelectionnees(), std::vector<int32_t>{1});
  // The context event is sent directly with both local and screen positions. sendEvent returns
  // once it has been handled, so the menu can be examined on the next line.
  QContextMenuEvent clic(QContextMenuEvent::Mouse, point, grille->mapToGlobal(point));
  QApplication::sendEvent(grille, &clic);
  QMenu* menu = Liste()->ListeChoix->GetMenuContextuel();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), u"Administrer"_s);
  EXPECT_EQ(menu->actions()[1]->text(), u"Supprimer l'administration à distance"_s);
  menu->actions()[0]->trigger();
  menu->close();
  EXPECT_EQ(Bascules, QStringList({beta}));
}

TEST_F(PageListeServeursADistance, CreationRogneLeNomProposeLePortEtSAbandonneAuRefus) {
  Ouvrir();
  ASSERT_TRUE(Creer({u"  Lycée Hugo  "_s, u"srv.lycee.fr"_s, u"8191"_s}));
  // Name at most 100 characters, domain 255, the port entry 30 showing the proposed port.
  EXPECT_EQ(Demandes, QStringList({u"100:"_s, u"255:"_s, u"30:8191"_s}));
  ASSERT_EQ(FListe->GetServeurs().size(), 1);
  const TypeServeurAdministreADistance cree = FListe->GetServeurs().front();
  EXPECT_EQ(cree.Nom, u"Lycée Hugo"_s);
  EXPECT_EQ(cree.AdresseServeur, u"srv.lycee.fr"_s);
  EXPECT_EQ(cree.PortServeur, 8191);
  EXPECT_TRUE(cree.Description.isEmpty());
  // The page was already open when the server was created, so this also checks that its rows
  // follow the list without being reopened.
  ASSERT_EQ(FFrame->Contenu()->Lignes().size(), 1);
  EXPECT_EQ(FFrame->Contenu()->Lignes().front().IdentifiantUnique, cree.Identifiant);
  EXPECT_TRUE(FMessages->Notes.isEmpty());

  struct Cas {
    QList<std::optional<QString>> Saisies;
    QString Message;
  };
  // Two kinds of refusal. A blank or cancelled entry gives up silently, so its expected message is
  // empty. A wrong port is explained: 49400 is one of the list's forbidden ports, 0 and 70000 fall
  // outside 1 to 65535, and a text that is not a number is looked up as a service name.
  const QList<Cas> refus{
      {{u"   "_s}, {}},
      {{std::nullopt}, {}},
      {{u"B"_s, u"   "_s}, {}},
      {{u"B"_s, u"b.fr"_s, u"49400"_s}, u"Le port 49400 n'est pas autorisé dans ce contexte"_s},
      {{u"B"_s, u"b.fr"_s, u"0"_s}, u"0 n'est pas un numéro de port valide."_s},
      {{u"B"_s, u"b.fr"_s, u"70000"_s}, u"70000 n'est pas un numéro de port valide."_s},
      {{u"B"_s, u"b.fr"_s, u"serviceinconnuorq"_s},
       u"Impossible de trouver le service serviceinconnuorq. Vérifier l'orthographe ou définir le service."_s},
  };
  for (const Cas& cas : refus) {
    FMessages->Notes.clear();
    EXPECT_FALSE(Creer(cas.Saisies)) << cas.Message.toStdString();
    EXPECT_EQ(FListe->GetServeurs().size(), 1) << cas.Message.toStdString();
    EXPECT_EQ(FMessages->Notes, cas.Message.isEmpty() ? QStringList() : QStringList({cas.Message}));
    // After each refusal the row is back to its caption, so a name already accepted, such as "B",
    // does not linger into the next attempt.
    EXPECT_EQ(Texte(1, -1), u"Administrer un nouveau serveur"_s);
  }
  // While it is entered the creation row shows what was typed; left for a column that is not asked, its caption.
  Saisies = {u"C"_s};
  ASSERT_TRUE(Liste()->ValiderCreation(1, true));
  EXPECT_EQ(Texte(1, -1), u"C"_s);
  // The proposed port shows as soon as the entry has begun, before its column has been asked.
  EXPECT_EQ(Texte(3, -1), u"8191"_s);
  EXPECT_FALSE(Liste()->ValiderCreation(4, true));
  EXPECT_EQ(Texte(1, -1), u"Administrer un nouveau serveur"_s);
  EXPECT_EQ(FListe->GetServeurs().size(), 1);
}

TEST_F(PageListeServeursADistance, EditionsDeNomEtDescriptionSauveesEnPlace) {
  Ajouter(u"Alpha"_s);
  const QString beta = Ajouter(u"Beta"_s);
  Ajouter(u"Gamma"_s);
  Ouvrir();
  EXPECT_TRUE(Editer(1, 4, u"salle des profs"_s));
  EXPECT_EQ(Demandes.last(), u"255:"_s);
  EXPECT_EQ(FListe->GetServeur(beta).Description, u"salle des profs"_s);
  EXPECT_EQ(Noms(), QStringList({u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
  EXPECT_EQ(Texte(4, 1), u"salle des profs"_s);
  EXPECT_EQ(FFrame->Contenu()->Lignes()[1].IdentifiantUnique, beta);
  // A description may be emptied; a name may not.
  EXPECT_TRUE(Editer(1, 4, u""_s));
  EXPECT_TRUE(FListe->GetServeur(beta).Description.isEmpty());
  // Returns false and keeps "Beta": the name is trimmed before it is tested, so blanks count as an
  // empty name.
  EXPECT_FALSE(Editer(1, 1, u"   "_s));
  EXPECT_EQ(FListe->GetServeur(beta).Nom, u"Beta"_s);
  // The rename moves the row: Alpha, Beta, Gamma becomes Alpha, Gamma, Zeta, so row 1 is now
  // Gamma. The identifier is unchanged, which is why the checks look the server up by it and not
  // by its row.
  EXPECT_TRUE(Editer(1, 1, u" Zeta "_s));
  EXPECT_EQ(Demandes.last(), u"100:Beta"_s);
  EXPECT_EQ(FListe->GetServeur(beta).Nom, u"Zeta"_s);
  EXPECT_EQ(Noms(), QStringList({u"Alpha"_s, u"Gamma"_s, u"Zeta"_s}));
}

TEST_F(PageListeServeursADistance, UnPortChangeSAfficheAussitotEtLaLigneSuitLeRemplacement) {
  const QString alpha = Ajouter(u"Alpha"_s);
  Ouvrir();
  // A port edit has two stages. The page shows 9100 at once, while the list keeps 8191 under the
  // old identifier until the deferred work runs. The refused 49300 that follows must not disturb
  // the pending 9100.
  EXPECT_TRUE(Editer(0, 3, u"9100"_s));
  EXPECT_EQ(Texte(3, 0), u"9100"_s);
  EXPECT_EQ(FListe->GetServeur(alpha).PortServeur, 8191);
  EXPECT_FALSE(Editer(0, 3, u"49300"_s));
  EXPECT_EQ(FMessages->Notes, QStringList({u"Le port 49300 n'est pas autorisé dans ce contexte"_s}));

  TraiterDifferes();
  ASSERT_EQ(FListe->GetServeurs().size(), 1);
  const TypeServeurAdministreADistance remplace = FListe->GetServeurs().front();
  // A port change replaces the server instead of altering it, so its identifier changes. Code that
  // keeps an identifier across the deferred work would be holding one that no longer exists.
  EXPECT_NE(remplace.Identifiant, alpha);
  EXPECT_EQ(remplace.PortServeur, 9100);
  ASSERT_EQ(FFrame->Contenu()->Lignes().size(), 1);
  EXPECT_EQ(FFrame->Contenu()->Lignes().front().IdentifiantUnique, remplace.Identifiant);
  // The row follows the replacement: a later edit reaches the new server.
  EXPECT_TRUE(Editer(0, 4, u"après"_s));
  EXPECT_EQ(FListe->GetServeur(remplace.Identifiant).Description, u"après"_s);
}

TEST_F(PageListeServeursADistance, UnServeurRemplacePendantLaSaisieNeLevePasEtLesLignesSuivent) {
  const QString alpha = Ajouter(u"Alpha"_s);
  Ouvrir();
  TypeServeurAdministreADistance deplace = FListe->GetServeur(alpha);
  deplace.AdresseServeur = u"autre.lycee.fr"_s;
  // A new address is not applied at once either: it leaves a replacement waiting in the deferred
  // work, which the callback set below carries out in the middle of the entry.
  FListe->ModifierServeur(alpha, deplace);
  // The replacement is carried out while the user types the description.
  PendantSaisie = [this] { TraiterDifferes(); };
  // Starts at true so that the later check proves Editer really returned false, and not that it
  // threw before assigning.
  bool edite = true;
  // The edit starts on alpha's identifier, the callback replaces alpha, then the editor answers
  // "perdue" for a server that is gone. The text is dropped: the result is false, with no
  // exception and no message.
  EXPECT_NO_THROW(edite = Editer(0, 4, u"perdue"_s));
  EXPECT_FALSE(edite);
  ASSERT_EQ(FListe->GetServeurs().size(), 1);
  const TypeServeurAdministreADistance nouveau = FListe->GetServeurs().front();
  EXPECT_EQ(nouveau.AdresseServeur, u"autre.lycee.fr"_s);
  EXPECT_EQ(FFrame->Contenu()->Lignes().front().IdentifiantUnique, nouveau.Identifiant);
  EXPECT_EQ(Texte(2, 0), u"autre.lycee.fr"_s);
  EXPECT_TRUE(FMessages->Notes.isEmpty());
}

TEST_F(PageListeServeursADistance, SuppressionConfirmeeRefuseeOuSansSelection) {
  Ajouter(u"Alpha"_s);
  const QString beta = Ajouter(u"Beta"_s);
  Ouvrir();
  // Nothing is selected yet, so the refusal must come before any confirmation is asked; the single
  // titled note shows it.
  Liste()->SupprimerSelection();
  EXPECT_EQ(FMessages->Notes, QStringList({u"Suppression impossible !|La sélection ne peut pas être supprimée."_s}));
  EXPECT_EQ(FListe->GetServeurs().size(), 2);

  Selectionner({1});
  FMessages->Notes.clear();
  FMessages->Reponse = mrNo;
  Liste()->SupprimerSelection();
  EXPECT_EQ(FMessages->Notes,
            QStringList({u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?"_s}));
  EXPECT_EQ(FListe->GetServeurs().size(), 2);

  FMessages->Reponse = mrYes;
  // The selection survived the refused confirmation, so it is not set again. This time the row,
  // its check state and the stored server must all disappear, and the old identifier makes
  // GetServeur throw.
  Liste()->SupprimerSelection();
  EXPECT_EQ(Noms(), QStringList({u"Alpha"_s}));
  EXPECT_EQ(FListe->GetServeurs().size(), 1);
  EXPECT_THROW(FListe->GetServeur(beta), Exception);
  EXPECT_EQ(Liste()->Coches().GetNbLignes(), 1);
}

TEST_F(PageListeServeursADistance, UneAnnulationEstMontreeCommeNomDejaUtilise) {
  Ouvrir();
  // True means the exception was recognised and shown to the user. Any other exception, like the
  // runtime_error below, returns false without a message, so the caller still has to deal with it.
  EXPECT_TRUE(FFrame->Contenu()->GererException(2, EResultatAnnulation()));
  EXPECT_EQ(FMessages->Notes, QStringList({u"Création impossible !|Ce nom est déjà utilisé dans la liste !"_s}));
  EXPECT_FALSE(FFrame->Contenu()->GererException(0, std::runtime_error("autre")));
}

// A lock that unlocks by calling the entity back, which is what could send the two into an endless
// exchange. It notes the entity given with each request, so the test can count the round trips.
class TVerrouListeServeurs : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
  ORQ_INTERFACES(TVerrouListeServeurs, TObjetInterfacable, IVerrouillageAdministrationAuthentification)

 public:
  TVerrouListeServeurs() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetVerrouille(bool) override {}
  void ForcerVerrouille(bool) override {}
  // As the console's lock: with no entity, the active one unlocks.
  bool Deverrouiller(TEntiteAdministrable* AEntite, bool) override {
    Demandes << AEntite;
    // If the entity asked the lock again on every call, the two would recurse without end. The
    // sixth request is refused, so the test fails on its count of requests and not on a stack
    // overflow.
    if (Demandes.size() > 5) return false;
    TEntiteAdministrable* entite = AEntite ? AEntite : Active;
    return entite && entite->Deverrouiller();
  }
  TEntiteAdministrable* Active = nullptr;
  void ActiverSurveillanceActivite(bool) override {}
  QList<TEntiteAdministrable*> Demandes;
};

class TBasculeListeServeurs : public TObjetInterfacable, public IAbonneDemandeActionSurEntiteAdministrable {
  ORQ_INTERFACES(TBasculeListeServeurs, TObjetInterfacable, IAbonneDemandeActionSurEntiteAdministrable)

 public:
  TBasculeListeServeurs() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void BasculerVers(const QString& AIdentifiant) override { Bascules << AIdentifiant; }
  void Actualiser(const QString&) override {}
  QStringList Bascules;
};

TEST_F(PageListeServeursADistance, LEntiteToujoursAccessibleOuvreLaPageQuiBasculeVersLeServeurChoisi) {
  const QString alpha = Ajouter(u"Alpha"_s);
  const auto verrou = CreerInterface<TVerrouListeServeurs>();
  const std::unique_ptr<TEntiteAdministrableListeServeursADistance> entite = CreerEntite(verrou.get());
  EXPECT_EQ(entite->Nom(), u"Gestion des serveurs distants"_s);
  EXPECT_EQ(entite->GetGenre(), 1);
  EXPECT_TRUE(entite->EstAccessible());
  EXPECT_TRUE(entite->CanalActif());
  EXPECT_TRUE(entite->GetMessageInaccessible().isEmpty());
  EXPECT_FALSE(entite->AfficherVerrou());
  EXPECT_TRUE(entite->EstLocal());
  EXPECT_TRUE(entite->GetLibelle().endsWith(u" - Administration à distance"_s));
  // Active, the entity is asked back by the lock: it answers without asking again.
  verrou->Active = entite.get();
  EXPECT_TRUE(entite->Deverrouiller());
  // One request, with no entity: Deverrouiller asks the lock, the lock falls back on Active and
  // calls Deverrouiller again, and that inner call answers by itself.
  EXPECT_EQ(verrou->Demandes, QList<TEntiteAdministrable*>({nullptr}));

  ASSERT_EQ(entite->CollectionAffichage()->Nombre(), 1);
  auto* onglet = dynamic_cast<TOngletAS*>(entite->CollectionAffichage()->GetItemFromID(u"LISTESERVEURSADISTANCE"_s));
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(onglet->Libelle, u"Liste des serveurs"_s);
  ASSERT_TRUE(onglet->FInstanciateur);

  const auto bascule = CreerInterface<TBasculeListeServeurs>();
  entite->AbonnerDemandeAction(IPtr<IAbonneDemandeActionSurEntiteAdministrable>(bascule.get()));
  std::unique_ptr<QWidget> page(onglet->FInstanciateur->CreerFrame(nullptr));
  auto* frame = dynamic_cast<TFrameASListeServeursADistance*>(page.get());
  ASSERT_NE(frame, nullptr);
  frame->Liste()->SetLignesSelectionnees(std::vector<int32_t>{0});
  frame->Liste()->ListeChoixSurSelection();
  // The switch travels from the page to the entity that made it, and from there to the subscriber,
  // which must be registered before this call.
  frame->BtnAdministrerClick();
  EXPECT_EQ(bascule->Bascules, QStringList({alpha}));
  // The page is destroyed before the subscriber leaves and before the entity goes, since its
  // switch requests pass through that entity.
  page.reset();
  entite->DesabonnerDemandeAction(IPtr<IAbonneDemandeActionSurEntiteAdministrable>(bascule.get()));

  // The banner: its title in 18-point bold, no menus, "À propos ..." opens the application's About box.
  int32_t nbAPropos = 0;
  const auto bandeau = CreerInterface<TInstanciateurFrameBandeauListeServeursADistance>([&nbAPropos] { ++nbAPropos; },
                                                                                       QString());
  QWidget fiche;
  TGestionMenuConfiguration menu(&fiche, TGestionMenuConfiguration::TypeParametres{}, CommandesMenuConfigurationParDefaut());
  // The menu is laid out before the banner comes, as in the main window.
  auto* configuration = new TItemMenu(&fiche, u"Configuration"_s);
  menu.AttacherMenu(configuration);
  // One entry is placed in the list beforehand, so finding it empty afterwards proves that the
  // banner removed it.
  QList<TypeInfosMenus> menus{TypeInfosMenus{}};
  std::unique_ptr<QWidget> cadre(bandeau->CreerFrameBandeau(nullptr, nullptr, entite.get(), 0, menus, &menu, {}));
  auto* frameBandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(cadre.get());
  ASSERT_NE(frameBandeau, nullptr);
  EXPECT_TRUE(menus.isEmpty());
  EXPECT_EQ(frameBandeau->Entite(), entite.get());
  EXPECT_EQ(frameBandeau->LabelGestionDesPlannings->Caption(), u"Gestion des serveurs administrés à distance"_s);
  EXPECT_EQ(frameBandeau->LabelGestionDesPlannings->font().pointSize(), 18);
  EXPECT_TRUE(frameBandeau->LabelGestionDesPlannings->font().bold());
  EXPECT_TRUE(menu.Action_APropos->Execute());
  EXPECT_EQ(nbAPropos, 1);
  // "Mise à jour ..." joins the Configuration menu once, whichever banner shows.
  ASSERT_EQ(menu.findChildren<QAction*>(u"Action_MiseAJour"_s).size(), 1);
  auto* miseAJour = dynamic_cast<TAction_MiseAJour*>(menu.findChild<QAction*>(u"Action_MiseAJour"_s));
  ASSERT_NE(miseAJour, nullptr);
  EXPECT_EQ(miseAJour->text(), u"Mise à jour ..."_s);
  // Finding the action among the menu's children only proves that it exists. The captions are read
  // from the Configuration item itself to prove that it was attached there.
  QStringList libelles;
  for (QAction* item : configuration->Enfants()) libelles << item->text();
  EXPECT_TRUE(libelles.contains(u"Mise à jour ..."_s)) << libelles.join(u'|').toStdString();
  menus = {TypeInfosMenus{}};
  std::unique_ptr<QWidget> second(bandeau->CreerFrameBandeau(nullptr, nullptr, entite.get(), 0, menus, &menu, {}));
  EXPECT_EQ(menu.findChildren<QAction*>(u"Action_MiseAJour"_s).size(), 1);
  // Another entity has no banner of this kind.
  QList<TypeInfosMenus> autres;
  EXPECT_EQ(bandeau->CreerFrameBandeau(nullptr, nullptr, nullptr, 0, autres, nullptr, {}), nullptr);
}

// The title cell of a content column clicked with the mouse.
void CliquerTitreServeursADistance(TListeSelec* AListe, int32_t AColonne) {
  TTalmeoListe* grille = AListe->ListeChoix->Grille();
  // Looks the column up by name, because its position in the grid need not equal its content
  // number. Positions without a column are skipped, and row 0 is the title row.
  for (int32_t position = 0; position < grille->ColCount(); ++position) {
    const TAbstractInfoColonneBase* colonne = grille->ColonneEn(position);
    if (!colonne || colonne->Nom != AListe->NomColonne(AColonne)) continue;
    const TRect cellule = grille->CellRect(position, 0);
    QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2));
    return;
  }
  // Reached only when no column matched. It marks the test as failed but does not stop it, so the
  // caller's order checks still run.
  ADD_FAILURE() << "colonne " << AColonne << " introuvable";
}

// A title click sorts on its column, a second one reverses it; the order holds when the list changes, and an
// edit leaves its row in place.
// A port waiting for its server's replacement keeps showing when the rows are sorted again.
TEST_F(PageListeServeursADistance, UnPortEnAttenteResteAfficheApresUnTri) {
  Ajouter(u"Alpha"_s, 8191);
  Ajouter(u"Beta"_s, 9000);
  Ouvrir();
  EXPECT_TRUE(Editer(0, 3, u"9100"_s));
  CliquerTitreServeursADistance(Liste(), ColonneServeurADistancePort);
  // The sort uses the port on display: Beta's 9000 comes before Alpha's pending 9100. Sorting on
  // the stored 8191 would have left Alpha first.
  EXPECT_EQ(Noms(), QStringList({u"Beta"_s, u"Alpha"_s}));
  EXPECT_EQ(Texte(3, 1), u"9100"_s);
}

TEST_F(PageListeServeursADistance, UnClicSurUnTitreTrieEtUnSecondInverse) {
  // The values give a different ascending order for each column: Alpha, beta, zèbre by name;
  // zèbre, Alpha, beta by port; zèbre, beta, Alpha by description. A sort on the wrong column
  // therefore shows.
  Ajouter(u"beta"_s, 9000, u"b"_s);
  const QString alpha = Ajouter(u"Alpha"_s, 8191, u"c"_s);
  Ajouter(u"zèbre"_s, 100, u"a"_s);
  Ouvrir();
  TCurseurTri* curseur = Liste()->ListeChoix->CurseurTri(1);
  ASSERT_NE(curseur, nullptr);
  EXPECT_EQ(curseur->NomColonne(), Liste()->NomColonne(ColonneServeurADistanceNom));
  const QStringList parNom{u"Alpha"_s, u"beta"_s, u"zèbre"_s};
  EXPECT_EQ(Noms(), parNom);

  CliquerTitreServeursADistance(Liste(), ColonneServeurADistancePort);
  EXPECT_EQ(Noms(), QStringList({u"zèbre"_s, u"Alpha"_s, u"beta"_s}));
  EXPECT_EQ(Texte(3, 0), u"100"_s);
  EXPECT_EQ(curseur->NomColonne(), Liste()->NomColonne(ColonneServeurADistancePort));
  EXPECT_EQ(curseur->SensTri(), 1);
  CliquerTitreServeursADistance(Liste(), ColonneServeurADistancePort);
  EXPECT_EQ(Noms(), QStringList({u"beta"_s, u"Alpha"_s, u"zèbre"_s}));
  EXPECT_EQ(curseur->SensTri(), -1);
  EXPECT_EQ(Liste()->Coches().GetNbLignes(), 3);

  // The list changes: the rows come back in the same order; an edit keeps its row in place.
  Ajouter(u"gamma"_s, 9500);
  // The descending port order still holds after the addition: 9500, 9000, 8191, 100. The new row
  // goes straight to the top instead of to the end.
  EXPECT_EQ(Noms(), QStringList({u"gamma"_s, u"beta"_s, u"Alpha"_s, u"zèbre"_s}));
  EXPECT_TRUE(Editer(2, 4, u"salle 3"_s));
  EXPECT_EQ(FFrame->Contenu()->Lignes()[2].IdentifiantUnique, alpha);
  EXPECT_EQ(Texte(4, 2), u"salle 3"_s);

  // A click on another column starts ascending again, although the port was descending. Gamma has
  // no description, then come "a", "b" and Alpha's "salle 3", typed just above in place of "c".
  CliquerTitreServeursADistance(Liste(), ColonneServeurADistanceDescription);
  EXPECT_EQ(Noms(), QStringList({u"gamma"_s, u"zèbre"_s, u"beta"_s, u"Alpha"_s})) << "empty first";
  // Back on the name: ascending, then descending, case ignored.
  CliquerTitreServeursADistance(Liste(), ColonneServeurADistanceNom);
  EXPECT_EQ(Noms(), QStringList({u"Alpha"_s, u"beta"_s, u"gamma"_s, u"zèbre"_s}));
  CliquerTitreServeursADistance(Liste(), ColonneServeurADistanceNom);
  EXPECT_EQ(Noms(), QStringList({u"zèbre"_s, u"gamma"_s, u"beta"_s, u"Alpha"_s}));
}

// The display table alone: the name order whatever the case, a row replaced in place, an unknown one refused.
TEST(TableAffServeurADistance, OrdreDesNomsEtRemplacementEnPlace) {
  TTableAffServeurADistance table;
  QList<TypeServeurAdministreADistance> serveurs;
  // The ports run against the names, so the two sorts cannot be confused. The capital C also
  // matters: an order sensitive to case would put it before a and b.
  for (const auto& [nom, port] : {std::pair{u"b"_s, 2}, {u"C"_s, 1}, {u"a"_s, 3}}) {
    TypeServeurAdministreADistance serveur;
    serveur.Nom = nom;
    serveur.PortServeur = static_cast<uint16_t>(port);
    serveur.Identifiant = u"id-"_s + nom;
    serveurs << serveur;
  }
  table.Remplir(serveurs);
  const auto noms = [&table] {
    QStringList resultat;
    for (const TypeAffServeurADistance& ligne : table.LignesAffichees()) resultat << ligne.Nom;
    return resultat;
  };
  EXPECT_EQ(noms(), QStringList({u"a"_s, u"b"_s, u"C"_s}));
  // Descending ports 3, 2, 1 give a, b, C, the same as the name order. The ascending sort that
  // follows, with C first, is the one that shows the rows moving.
  table.Trier(ColonneServeurADistancePort, -1);
  EXPECT_EQ(noms(), QStringList({u"a"_s, u"b"_s, u"C"_s}));
  table.Trier(ColonneServeurADistancePort, 1);
  EXPECT_EQ(noms(), QStringList({u"C"_s, u"b"_s, u"a"_s}));

  // This is a copy, so changing it leaves the table untouched until RemplacerLigne is called. The
  // row to replace is found by its identifier: once that becomes "inconnu", the same call returns
  // false.
  TypeAffServeurADistance ligne = table.LignesAffichees()[1];
  ligne.Port = 99;
  ligne.Description = u"salle"_s;
  EXPECT_TRUE(table.RemplacerLigne(ligne));
  EXPECT_EQ(table.LignesAffichees()[1].Description, u"salle"_s);
  EXPECT_EQ(table.LignesAffichees()[1].Port, 99);
  ligne.IdentifiantUnique = u"inconnu"_s;
  EXPECT_FALSE(table.RemplacerLigne(ligne));
  table.Remplir({});
  EXPECT_TRUE(table.LignesAffichees().isEmpty());
}

// The tab's picture of the list entity is the console's own: three states side by side.
TEST(EntiteListeServeursADistance, LImageDeLOngletATroisEtats) {
  const QPixmap image = ImageRessourceConsole(u"ConsoleListeServeur"_s);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 3 * image.height());
  // Each state draws something at the same place, the current one in white.
  const QImage etats = image.toImage();
  // Each state is a square as wide as the image is high, and the third starts at 2 * cote. For a
  // height of 32, the points read are (8, 8) in the first state and (72, 8) in the third.
  const int32_t cote = image.height();
  EXPECT_GT(qAlpha(etats.pixel(cote / 4, cote / 4)), 0);
  EXPECT_EQ(QColor(etats.pixel(2 * cote + cote / 4, cote / 4)), QColor(Qt::white));
}

// Takes the place of the browser: it notes the name of the page asked for and opens nothing. The
// client data passed along is ignored.
class TOuvertureSiteEssai : public TObjetInterfacable, public IOuvertureSiteAssistance {
  ORQ_INTERFACES(TOuvertureSiteEssai, TObjetInterfacable, IOuvertureSiteAssistance)

 public:
  TOuvertureSiteEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void OuvrirPage(const TypeDonneesActionAssistanceCP&, const QString& APage) override { Pages << APage; }
  QStringList Pages;
};

class TModeExclusifEssai : public TObjetInterfacable, public IConsultationEtatModeExclusif {
  ORQ_INTERFACES(TModeExclusifEssai, TObjetInterfacable, IConsultationEtatModeExclusif)

 public:
  TModeExclusifEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetEnModeExclusif() override { return false; }
};

// The support of the list entity: the knowledge base alone, no customer area.
TEST_F(PageListeServeursADistance, LeSupportDeLaListeNOffreQueLaBaseDeConnaissances) {
  const auto verrou = CreerInterface<TVerrouListeServeurs>();
  const std::unique_ptr<TEntiteAdministrableListeServeursADistance> entite = CreerEntite(verrou.get());
  const auto bandeau =
      CreerInterface<TInstanciateurFrameBandeauListeServeursADistance>([] {}, QString(), u"Assistance"_s);
  // The banner is built here with no menu entries and no configuration menu, so it must do without
  // both.
  QList<TypeInfosMenus> menus;
  // The program's exclusive-mode service, when one is registered, reaches the actions.
  const auto modeExclusif = CreerInterface<TModeExclusifEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IConsultationEtatModeExclusif::IID,
                                                     IPtr<IInterface>(modeExclusif->CommeIInterface()));
  std::unique_ptr<QWidget> cadre(bandeau->CreerFrameBandeau(nullptr, nullptr, entite.get(), 0, menus, nullptr, {}));
  // Removed as soon as the banner exists. The action checked further down still holds the service,
  // which shows that it was picked up while the banner was being built.
  TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
  auto* frame = dynamic_cast<TFrameBandeauListeServeursADistance*>(cadre.get());
  ASSERT_NE(frame, nullptr);
  const IPtr<IFournisseurActionsAssistance> fournisseur = frame->FournisseurActionsAssistance();
  ASSERT_TRUE(fournisseur);
  // The main window finds it through the banner.
  auto* porteur = dynamic_cast<IPorteurActionsAssistance*>(cadre.get());
  ASSERT_NE(porteur, nullptr);
  EXPECT_EQ(porteur->FournisseurActionsAssistance().get(), fournisseur.get());
  EXPECT_TRUE(fournisseur->ActionsQuestions().empty());
  EXPECT_TRUE(fournisseur->ActionsServices().empty());
  EXPECT_TRUE(fournisseur->ActionsFooter().empty());
  EXPECT_EQ(fournisseur->ActionAccesEspaceClient(), nullptr);
  EXPECT_EQ(fournisseur->ActionComplementaire1(), nullptr);
  EXPECT_EQ(fournisseur->ActionComplementaire2(), nullptr);

  TListeActionsAssistance<TActionReponse> reponses = fournisseur->ActionsReponses();
  ASSERT_EQ(reponses.size(), 1u);
  auto* base = dynamic_cast<TAAS_AccederAideEnLigne*>(reponses.front().get());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->Caption(), u"Base de connaissances"_s);
  EXPECT_EQ(base->ImgAssistance(), u'\xF128');
  EXPECT_EQ(base->LookBouton(), TypeLookBouton::lbStdRoundRect);
  EXPECT_EQ(base->Visibilite(), TypeGenreVisibiliteActionAssistance::GVAA_Visible);
  EXPECT_EQ(base->DonneesCP().InformationApplication.get(), entite->InformationApplication().get());
  // The cast selects the interface part of the object. With several base classes, its address can
  // differ from that of the object itself, and the two sides must compare the same pointer type.
  EXPECT_EQ(base->DonneesCP().ConsultationEtatModeExclusif.get(),
            static_cast<IConsultationEtatModeExclusif*>(modeExclusif.get()));
  EXPECT_FALSE(base->DonneesCP().EnModeClient);
  // A registered opener takes the knowledge-base page.
  const auto ouverture = CreerInterface<TOuvertureSiteEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IOuvertureSiteAssistance::IID,
                                                     IPtr<IInterface>(ouverture->CommeIInterface()));
  // The opener was registered after the banner and its actions were created, so it has to be
  // looked up when the action runs. It is removed again just after, as the dictionary outlives the
  // test.
  base->Execute();
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
  EXPECT_EQ(ouverture->Pages, QStringList{u"AssistanceAideEnLigne"_s});
}

}  // namespace page_liste_serveurs_distance_essai
