// The forms around the UDP search: the search form's list and its choice rule, the search settings with their
// checks, and the connection entry form with its port rules and the pick from the search.

#include "RechercheEssai.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Sockets/AdresseIp.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Decouverte/EnvoiHost.h"
#include "ServeursAdministres/Decouverte/Fiche_ParametrageRechercheUDP.h"
#include "ServeursAdministres/Decouverte/Fiche_RechercheServeurParUDP.h"
#include "ServeursAdministres/Sessions/Fiche_SaisieConnexionClient.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps just the text of each box, whatever its kind, title or buttons, and answers mrOk at once.
// The tests therefore count the boxes as well as read them: a check that should stay silent must
// leave the size of Notes unchanged.
class TMessagesFichesNotes : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesFichesNotes, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesFichesNotes() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Notes;
};

using namespace recherche_essai;

// A server's answer announcing a base whose name holds two periods.
QByteArray AnnonceFiches(const QString& AHote, uint16_t APort, const TypeVersion& AVersion, uint8_t AProduit = ZKV_ORQ) {
  return ReponseServeur(AHote, APort, AVersion, AProduit, u"Collège.v2.orq"_s);
}

// Registers a recording message service around each test and offers readers for the search list's
// cells. The forms' messages land in FNotes, through the stack that SetUp puts in the extension
// dictionary.
class FichesRechercheConnexion : public ::testing::Test {
 protected:
  void SetUp() override {
    FNotes = CreerInterface<TMessagesFichesNotes>();
    FPile = CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FNotes.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(FPile.get()));
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    // The search hook is static and would outlive the test that sets it, so it is cleared here,
    // where it is reached even after a failed assertion.
    TFicheSaisieConnexionClient::RechercheUDP() = nullptr;
  }
  // The text and font colour of a cell of the search list.
  static std::pair<QString, TColor> Cellule(TFicheRechercheServeurParUDP& AFiche, int ACol, int ALigne) {
    // Asks the column itself what it would draw, so nothing has to be painted. ACol counts from 0
    // among the displayed columns, while ALigne counts from 1.
    TTalmeoListe* grille = AFiche.ListeServeursUDP->Grille();
    TypeInfosCell infos;
    TListOrqDrawState etat{};
    auto* table = grille->FColonnesAffichees[static_cast<size_t>(ACol)];
    // A column that gives nothing for the row yields "<rien>", which keeps it distinct from a cell
    // whose text is empty.
    if (!table->GetInfosCell(NumeroArticle(AFiche, ALigne), etat, infos)) return {u"<rien>"_s, 0};
    // Span and italics are appended to the text so that one string checks all three: a cell
    // spanning two columns in italics reads "Serveur indéterminé ... [2] italique", and an empty
    // italic one reads " italique".
    return {infos.FTexte + (infos.ColSpan ? u" [%1]"_s.arg(infos.ColSpan) : QString()) +
                (infos.FFontStyle.Contient(TFontStyle::fsItalic) ? u" italique"_s : QString()),
            infos.FFontColor};
  }
  // Columns are asked by article number, not by displayed row, so the row is translated first.
  static uint32_t NumeroArticle(TFicheRechercheServeurParUDP& AFiche, int ALigne) {
    return AFiche.NumeroArticleLigne(ALigne);
  }

  IPtr<TMessagesFichesNotes> FNotes;
  IPtr<TPileGestionMessageSimple> FPile;
};

TEST_F(FichesRechercheConnexion, LaRechercheListeLesServeursEtNeLaisseChoisirQueLesCompatibles) {
  TFicheRechercheServeurParUDP fiche(nullptr, ConsoleRecherche(), ArgumentsOrq);
  ASSERT_TRUE(fiche.Preparer({}, {}, true, u"Sélectionner"_s, {}, {}));
  EXPECT_EQ(fiche.windowTitle(), u"Rechercher un serveur sur le réseau"_s);
  EXPECT_GE(fiche.minimumWidth(), 830);
  EXPECT_GE(fiche.minimumHeight(), 325);
  EXPECT_EQ(fiche.BoutonFermer->text(), u"Fermer"_s);
  EXPECT_EQ(fiche.BoutonCreer->text(), u"Sélectionner"_s);
  QStringList titres;
  QList<int> largeurs;
  for (TAbstractInfoColonneBase* c : fiche.ListeServeursUDP->Grille()->FColonnesAffichees) {
    titres << c->TitreCourt;
    largeurs << c->Largeur;
  }
  EXPECT_EQ(titres, (QStringList{u"Poste"_s, u"Adresse IP"_s, u"Port TCP"_s, u"Nom de la base"_s, u"Version"_s}));
  // The first width is left out of the comparison; the four others are fixed.
  EXPECT_EQ(largeurs.mid(1), (QList<int>{180, 60, 180, 180}));

  TRechercheServeursUDP& recherche = fiche.Recherche();
  // Answers are handed straight to the search, so no network is involved. Against the 2026.1
  // console, alpha has the same version, beta a newer one and gamma an older one, while delta
  // announces product 0 and port 0.
  recherche.TraiterReponse(AnnonceFiches(u"alpha"_s, 49700, {2026, 1, 0, 0}), u"10.0.0.1"_s, true);
  recherche.TraiterReponse(AnnonceFiches(u"beta"_s, 49700, {2026, 2, 0, 0}), u"10.0.0.2"_s, true);
  recherche.TraiterReponse(AnnonceFiches(u"gamma"_s, 49700, {2025, 1, 0, 0}), u"10.0.0.3"_s, true);
  recherche.TraiterReponse(AnnonceFiches(u"delta"_s, 0, {2026, 1, 0, 0}, 0), u"10.0.0.4"_s, true);
  fiche.Rafraichir();
  // The rows do not follow the order of arrival, which was alpha, beta, gamma, delta; the row
  // numbers used below rely on the order noted here.
  ASSERT_EQ(fiche.NombreLignes(), 4);  // gamma, delta, beta, alpha
  EXPECT_EQ(Cellule(fiche, 0, 1).first, u"gamma"_s);
  EXPECT_EQ(Cellule(fiche, 2, 2).first, u" italique"_s);  // port 0: empty, the row of no product in italics
  EXPECT_EQ(Cellule(fiche, 0, 2).first, u"Serveur indéterminé ... [2] italique"_s);
  EXPECT_EQ(Cellule(fiche, 3, 1).first, u"Collège.v2.orq"_s);
  // The colour holds red in its low byte: 0x0080FF is red 255, green 128, blue 0.
  EXPECT_EQ(Cellule(fiche, 4, 3).second, 0x0080FF);         // update required: orange
  EXPECT_EQ(Cellule(fiche, 4, 2).second, RGB(255, 0, 0));  // no product, so incompatible: red
  EXPECT_EQ(Cellule(fiche, 4, 4).second, 0);               // the same version: default colour
  QList<bool> choisissables;
  // Beta can be chosen although it requires an update; gamma and delta cannot. The loop ends on
  // row 4, so alpha is the selected server for the refresh check that follows.
  for (int ligne = 1; ligne <= 4; ++ligne) {
    fiche.SelectionnerLigne(ligne);
    choisissables << fiche.BoutonCreer->isEnabled();
  }
  EXPECT_EQ(choisissables, (QList<bool>{false, false, true, true}));
  // A refresh keeps the selected server selected.
  recherche.TraiterReponse(AnnonceFiches(u"aaa"_s, 49700, {2026, 1, 0, 0}), u"10.0.0.9"_s, true);
  fiche.Rafraichir();
  ASSERT_NE(fiche.ServeurSelectionne(), nullptr);
  // The selection follows the server, not the row number: "aaa" has joined the list and alpha is
  // still the one selected.
  EXPECT_EQ(fiche.ServeurSelectionne()->Hote, u"alpha"_s);
}

TEST_F(FichesRechercheConnexion, LesParametresDeRechercheSontVerifies) {
  TFicheParametrageRechercheUDP fiche;
  TypeParametresRechercheUDPClient defauts{49152, ChaineVersAdresseIp(u"239.192.0.48"_s), ChaineVersAdresseIp(u"ff15::48"_s)};
  // The current values differ from the defaults, so the reset below has something to restore. A
  // port of 0 is shown as an empty edit.
  fiche.Afficher({0, ChaineVersAdresseIp(u"230.1.2.3"_s), {}}, defauts);
  EXPECT_EQ(fiche.windowTitle(), u"Paramétrage avancé recherche UDP"_s);
  EXPECT_EQ(fiche.EditPort->text(), QString());
  EXPECT_TRUE(fiche.EditAdresseMulticastIPv4Exit());
  fiche.EditAdresseMulticastIPv4->setText(u"192.168.1.1"_s);
  EXPECT_FALSE(fiche.EditAdresseMulticastIPv4Exit());
  fiche.EditAdresseMulticastIPv6->setText(u"fe80::1"_s);
  EXPECT_FALSE(fiche.EditAdresseMulticastIPv6Exit());
  fiche.EditPort->setText(u"0"_s);
  EXPECT_FALSE(fiche.EditPortExit());
  ASSERT_EQ(FNotes->Notes.size(), 3);
  EXPECT_EQ(FNotes->Notes[0], u"L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - 239.255.255.255."_s);
  EXPECT_TRUE(FNotes->Notes[1].startsWith(u"L'adresse du groupe multicast doit être dans la plage d'adresses IP ff00::"_s));
  // Replaces the three refused entries with the defaults given to Afficher; Lire then returns
  // 49152 where the edit held "0".
  fiche.Reinitialiser();
  const TypeParametresRechercheUDPClient lus = fiche.Lire();
  EXPECT_EQ(lus.Port, 49152);
  EXPECT_EQ(AdresseIpVersChaine(lus.AdresseMulticastIPv4), u"239.192.0.48"_s);
  EXPECT_EQ(AdresseIpVersChaine(lus.AdresseMulticastIPv6), u"ff15::48"_s);
  // Valider checks the groups too, whichever edit was left last.
  fiche.EditAdresseMulticastIPv4->setText(u"192.168.1.1"_s);
  // No exit check is called after the bad address is typed, so the fourth message comes from the
  // button itself, and the dialog must not end with mrOk.
  fiche.BoutonValider->click();
  EXPECT_NE(fiche.ModalResult(), mrOk);
  EXPECT_EQ(FNotes->Notes.size(), 4);
}

TEST_F(FichesRechercheConnexion, LaSaisieDeConnexionSuitLesReglesDuPort) {
  // Ports refused outright, unlike a reserved port such as 80, which is accepted with a warning.
  const TypePortsTcp interdits{49300, 49400, 49500, 49600};
  TFicheSaisieConnexionClient fiche;
  const TypeSaisieConnexionClient initiale{u"serveur"_s, 49700, u"Lycée"_s, 7};
  fiche.Preparer(ConsoleRecherche(), {}, {}, false, {}, interdits, initiale);
  EXPECT_EQ(fiche.windowTitle(), u"Modifier le serveur"_s);
  EXPECT_EQ(fiche.width(), 483);
  EXPECT_TRUE(fiche.PanelRechercheUDP->isHidden());
  EXPECT_TRUE(fiche.BtnValider->isEnabled());
  struct Cas {
    QString Hote, Port, Designation;
    bool Valide;
  };
  // Spaces alone count as an empty host but as a valid designation, while a truly empty
  // designation is refused. Port 80 leaves the button enabled, 49300 and an empty port disable it.
  for (const Cas& c : {Cas{u"   "_s, u"49700"_s, u"Lycée"_s, false}, Cas{u"serveur"_s, u"49700"_s, u"  "_s, true},
                       Cas{u"serveur"_s, u"49300"_s, u"Lycée"_s, false}, Cas{u"serveur"_s, u"80"_s, u"Lycée"_s, true},
                       Cas{u"serveur"_s, u""_s, u"Lycée"_s, false}, Cas{u"serveur"_s, u"49700"_s, u""_s, false}}) {
    fiche.EditNomDHote->setText(c.Hote);
    fiche.EditPort->setText(c.Port);
    fiche.EditDescription->setText(c.Designation);
    EXPECT_EQ(fiche.BtnValider->isEnabled(), c.Valide) << c.Hote.toStdString() << "|" << c.Port.toStdString();
  }
  fiche.EditPort->setText(u"49300"_s);
  // With true, a refusal is explained: 49300 returns false with a message, 80 returns true with a
  // warning, and empty returns false in silence. The exact list of two notes also proves that the
  // texts set in the loop above opened no box.
  EXPECT_FALSE(fiche.VerifierPort(true));
  fiche.EditPort->setText(u"80"_s);
  EXPECT_TRUE(fiche.VerifierPort(true));
  fiche.EditPort->setText(u""_s);
  EXPECT_FALSE(fiche.VerifierPort(true));  // empty: no message
  EXPECT_EQ(FNotes->Notes, (QStringList{u"Le port 49300 n'est pas autorisé dans ce contexte"_s,
                                        u"80 est un numéro de port TCP réservé. Il est possible que cela pose des "
                                        u"problèmes de compatibilité avec d'autres applications."_s}));

  // Host typed with spaces comes back trimmed, the designation as typed; the product goes to 0 once the host
  // changed without a pick, and stays when neither host nor port changed.
  fiche.EditNomDHote->setText(u"  autre  "_s);
  fiche.EditPort->setText(u"49700"_s);
  fiche.EditDescription->setText(u" Lycée "_s);
  TypeSaisieConnexionClient lue = initiale;
  // The entry is compared with the initial one: the host went from "serveur" to "autre" without a
  // pick, so product 7 no longer applies and becomes 0.
  fiche.LireSaisie(initiale, lue);
  EXPECT_EQ(lue.Hote, u"autre"_s);
  EXPECT_EQ(lue.Designation, u" Lycée "_s);
  EXPECT_EQ(lue.GenreProduit, 0);
  fiche.EditNomDHote->setText(u"serveur"_s);
  // Starts again from the initial entry, because the previous read left 0 in the product. The
  // designation still differs here, which does not affect the product.
  lue = initiale;
  fiche.LireSaisie(initiale, lue);
  EXPECT_EQ(lue.GenreProduit, 7);
}

// By the keyboard and the mouse in the opened dialog: leaving the port edit with a forbidden port says so and keeps
// the focus there, an empty port keeps it without a word, and "Annuler" pressed from a bad port closes silently.
TEST_F(FichesRechercheConnexion, LaSortieDuPortGardeLeFocusSaufVersAnnuler) {
  TypeParametresRechercheUDPClient parametres;
  TypeSaisieConnexionClient saisie{u"serveur"_s, 49700, u"Lycée"_s, 0};
  // Proves that the timer's code found the form; without it, a dialog that closed early would let
  // the checks inside be skipped unnoticed.
  bool vu = false;
  // Must be queued before Executer, which blocks until the dialog closes: the code then runs
  // inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    TFicheSaisieConnexionClient* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheSaisieConnexionClient*>(w); fiche && fiche->isVisible()) f = fiche;
    if (!f) return ADD_FAILURE() << "formulaire introuvable";
    vu = true;
    // Focus belongs to the active window, so hasFocus could not be relied on without this.
    QApplication::setActiveWindow(f);
    // Types like a user: select all, delete, then key in the text. An empty text leaves the edit
    // empty.
    auto taper = [f](const QString& ATexte) {
      f->EditPort->setFocus();
      QTest::keyClick(f->EditPort, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(f->EditPort, Qt::Key_Delete);
      if (!ATexte.isEmpty()) QTest::keyClicks(f->EditPort, ATexte);
    };
    taper(u"49300"_s);
    QTest::keyClick(f->EditPort, Qt::Key_Tab);
    EXPECT_TRUE(f->EditPort->hasFocus());
    EXPECT_EQ(FNotes->Notes, QStringList{u"Le port 49300 n'est pas autorisé dans ce contexte"_s});
    taper(QString());
    QTest::keyClick(f->EditPort, Qt::Key_Tab);
    EXPECT_TRUE(f->EditPort->hasFocus());
    EXPECT_EQ(FNotes->Notes.size(), 1);
    // One note exists already, from the Tab key. Cancelling from this forbidden port must not add
    // a second, as the count after the dialog closes confirms.
    taper(u"49300"_s);
    QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
  });
  EXPECT_FALSE(TFicheSaisieConnexionClient::Executer(ConsoleRecherche(), {}, parametres, false, {},
                                                     TypePortsTcp{49300}, saisie));
  EXPECT_TRUE(vu);
  EXPECT_EQ(FNotes->Notes.size(), 1);
  // The edit held 49300 when the form was cancelled, yet the caller's entry keeps its port.
  EXPECT_EQ(saisie.Port, 49700);
}

// Through Executer: cancelling writes back only the search parameters; a server picked in the search fills the
// form, closes it with OK, and the designation received at opening comes back.
TEST_F(FichesRechercheConnexion, AnnulerOuChoisirUnServeurTrouve) {
  TypeParametresRechercheUDPClient parametres{1000, {}, {}};
  TypeSaisieConnexionClient saisie{u"serveur"_s, 49700, u"Lycée"_s, 7};
  // Replaces the search dialog with a pick that answers at once: it changes the port of the
  // parameters, fills in the server and returns true for a choice made.
  TFicheSaisieConnexionClient::RechercheUDP() = [](TypeParametresRechercheUDPClient& AParametres,
                                                   const TypeParametresRechercheUDPClient&,
                                                   TypeAffichageServeurUDP& AServeur) {
    AParametres.Port = 2000;
    AServeur.Hote = u"trouve"_s;
    AServeur.PortTCP = 49800;
    AServeur.NomBase = u"Collège.v2.orq"_s;
    AServeur.GenreProduit = ZKV_ORQ;
    return true;
  };
  // Schedules what the user does in the next dialog, so it has to be called before each Executer.
  auto agir = [](bool AChoisir) {
    QTimer::singleShot(0, [AChoisir] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFicheSaisieConnexionClient*>(w); f && f->isVisible()) {
          if (AChoisir) {
            f->RechercherServeurUDP();
            // Only the last extension is removed: "Collège.v2.orq" becomes "Collège.v2".
            EXPECT_EQ(f->EditDescription->text(), u"Collège.v2"_s);
          } else {
            f->BtnAnnuler->click();
          }
          return;
        }
      ADD_FAILURE() << "formulaire introuvable";
    });
  };
  agir(false);
  // The search changes the parameters only when opened: cancelling keeps them and the entry.
  EXPECT_FALSE(TFicheSaisieConnexionClient::Executer(ConsoleRecherche(), {}, parametres, true, {}, {}, saisie));
  EXPECT_EQ(saisie.Hote, u"serveur"_s);
  EXPECT_EQ(parametres.Port, 1000);
  agir(true);
  EXPECT_TRUE(TFicheSaisieConnexionClient::Executer(ConsoleRecherche(), {}, parametres, true, {}, {}, saisie));
  // The pick's parameters come back along with the entry: 1000 has become 2000.
  EXPECT_EQ(parametres.Port, 2000);
  EXPECT_EQ(saisie.Hote, u"trouve"_s);
  EXPECT_EQ(saisie.Port, 49800);
  // The form displayed "Collège.v2" after the pick, but the caller gets back the "Lycée" it passed
  // in.
  EXPECT_EQ(saisie.Designation, u"Lycée"_s);
  // The host changed here too, but through a pick, so the product is the found server's and not 0.
  EXPECT_EQ(saisie.GenreProduit, ZKV_ORQ);
}

}  // namespace
