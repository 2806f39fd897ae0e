// The banner's base commands of a remote server with the console's own dialogs and its chooser of the server's disk,
// against the test server over TCP and the local pipe: a base opened from the server's folder while the server is
// stopped, an archive made where the server writes it, the hosting files shown in their folder. Paths are the
// server's, written with its own delimiter.

#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Console/Bases/CommandesBandeauServeur.h"
#include "Console/ChoixSystemeFichiersADistanceConsole.h"
#include "Console/Pages/FicheGenerationFichiersHebergement.h"
#include "Console/DialoguesFichierBaseConsole.h"
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "Dialogues/Fiche_ConfigurationGrilleHoraire.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Listes/QzTreeviewListe.h"
#include "ServeurEssai/ServiceGestionHebergementEssai.h"
#include "ServeursAdministres/FichierBaseEssai.h"
#include "Texte/Options/OptionsBravik.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <typeinfo>

using namespace Qt::StringLiterals;
using fichier_base_essai::TConsoleFichierBaseEssai;

namespace {

// The console's chooser of the server's disk and its wait, as its start-up registers them.
void UtiliserChoixConsole(TConsoleFichierBaseEssai& AEssai) {
  AEssai.UtiliserChoixDisqueServeur(IPtr<IInstanciateurChoixSystemeFichiersADistance>(
      CreerInterface<TInstanciateurChoixSystemeFichiersADistanceConsole>().get()));
}

class ChoixDisqueServeur : public ::testing::TestWithParam<bool> {};

// Runs AAction on the remote chooser once it shows (its explorer filled), from its own modal loop.
struct TDansLeChoixDuServeur {
  QTimer Minuterie;
  bool Vu = false;
  explicit TDansLeChoixDuServeur(std::function<void(TFicheChoixRepertoireOuFichierADistance&)> AAction) {
    QObject::connect(&Minuterie, &QTimer::timeout, [this, AAction] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(w);
            fiche && fiche->isVisible() && QApplication::activeModalWidget() == fiche && !Vu) {
          Vu = true;
          Minuterie.stop();
          AAction(*fiche);
          return;
        }
    });
    Minuterie.start(20);
  }
};

// The folder the chooser shows: the path of its tree's selected node.
QString DossierChoisi(TFicheChoixRepertoireOuFichierADistance& AFiche) {
  TFrameExplorateurADistance* explorateur = AFiche.FrameExplorateur();
  TypeTreeNode noeud;
  return explorateur->Arbre()->LireNoeud(explorateur->Arbre()->NoeudSelectionne(), noeud) ? noeud.Rare().IdString
                                                                                       : QString();
}

// The names the chooser's file list shows, in its order.
QStringList NomsListes(TFicheChoixRepertoireOuFichierADistance& AFiche) {
  QStringList noms;
  const auto* modele = AFiche.FrameExplorateur()->ModeleFichiers();
  for (int r = 0; r < modele->rowCount(); ++r) noms << modele->Ligne(r).Nom;
  return noms;
}

// A stopped server (no base), its last base in /srv/orq/Bases: "Ouvrir une base" opens the console's chooser of the
// server's disk in that folder, its files listed; the user clicks College.orq, then "Sélectionner": the server loads
// the path it knows, written with its own delimiter, and nothing is refused.
TEST_P(ChoixDisqueServeur, UneBaseSOuvreDepuisLeDossierDuServeur) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Base.NomFichier = QStringLiteral("/srv/orq/Bases/College.orq");
  essai.Etat.Dernieres.DernieresBasesOuvertes = {QStringLiteral("/srv/orq/Bases/College.orq"),
                                                 QStringLiteral("/srv/orq/Bases/Lycee-2024.orq")};
  UtiliserChoixConsole(essai);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  fichier->FermerBase();
  ASSERT_FALSE(fichier->InfosBaseChargee().BaseChargee);
  ASSERT_TRUE(fichier->InfosBaseChargee().NomFichier.isEmpty());
  essai.Etat.Operations.clear();

  QString dossier, selectionne;
  QStringList noms, types, dates;
  TDansLeChoixDuServeur choix([&](TFicheChoixRepertoireOuFichierADistance& AFiche) {
    TFrameExplorateurADistance* explorateur = AFiche.FrameExplorateur();
    dossier = DossierChoisi(AFiche);
    noms = NomsListes(AFiche);
    for (int r = 0; r < explorateur->ModeleFichiers()->rowCount(); ++r) {
      types << explorateur->ModeleFichiers()->Ligne(r).Type;
      dates << explorateur->ModeleFichiers()->Ligne(r).Date;
    }
    QTreeView* vue = explorateur->VueFichiers();
    const int rang = static_cast<int>(noms.indexOf(QStringLiteral("College.orq")));
    if (rang < 0) {
      AFiche.BtnAnnuler()->click();
      return;
    }
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(rang, 0)).center());
    selectionne = AFiche.Chemin();
    QTest::mouseClick(AFiche.BtnValider(), Qt::LeftButton);
  });
  fichier->OuvrirBase();
  ASSERT_TRUE(choix.Vu) << "pas de choix du disque du serveur";
  EXPECT_EQ(dossier, QStringLiteral("/srv/orq/Bases"));
  EXPECT_EQ(noms, (QStringList{QStringLiteral("College.orq"), QStringLiteral("Lycee-2024.orq")}));
  // Each file typed by the system's name of its kind, as the console's own file dialogs type it, and dated as the
  // server dates it.
  EXPECT_EQ(types, (QStringList{u"Fichier ORQ"_s, u"Fichier ORQ"_s}));
  EXPECT_EQ(dates, (QStringList{u"17/12/2025 09:00:00"_s, u"17/12/2025 09:00:00"_s}));
  EXPECT_EQ(selectionne, QStringLiteral("/srv/orq/Bases/College.orq"));
  EXPECT_TRUE(essai.Messages().isEmpty()) << essai.Messages().join(u'\n').toStdString();
  ASSERT_FALSE(essai.Etat.Chargements.isEmpty());
  EXPECT_EQ(essai.Etat.Chargements.last().Fichier, QStringLiteral("/srv/orq/Bases/College.orq"));
  EXPECT_TRUE(fichier->InfosBaseChargee().BaseChargee);
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, QStringLiteral("/srv/orq/Bases/College.orq"));
}

// "Fabriquer une archive" of a remote server, with the console's own dialogs: after the annex files, the name is
// chosen on the server's disk (its chooser opened in the base's folder on the server, the proposed name filled in),
// over TCP and the local pipe; the server makes the archive at that path of its own, and the user is told where.
TEST_P(ChoixDisqueServeur, LArchiveSeNommeSurLeDisqueDuServeur) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Base.NomFichier = u"/srv/orq/Bases/College.orq"_s;
  essai.Etat.Dernieres.DernieresBasesOuvertes = {u"/srv/orq/Bases/College.orq"_s};
  UtiliserChoixConsole(essai);
  TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesFichierBaseAS::IID);
  const auto dialogues = CreerInterface<TDialoguesFichierBaseConsole>();
  TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesFichierBaseAS::IID,
                                                     IPtr<IInterface>(dialogues->CommeIInterface()));
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();

  QStringList fenetres;
  QString dossier, nom;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible() || fenetres.contains(QString::fromLatin1(typeid(*modale).name()))) return;
    fenetres << QString::fromLatin1(typeid(*modale).name());
    if (auto* boite = dynamic_cast<TQzConfirmationNCheckBox*>(modale)) {
      QTest::mouseClick(boite->Bouton(TQzBDBouton::QzBOK), Qt::LeftButton);
    } else if (auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(modale)) {
      dossier = DossierChoisi(*choix);
      nom = choix->FrameExplorateur()->EditNomFichier()->text();
      QTest::mouseClick(choix->BtnValider(), Qt::LeftButton);
    } else {
      modale->close();
    }
  });
  minuterie.start(20);
  essai.FichierBase()->FabriquerArchiveLocale(true);
  minuterie.stop();
  ASSERT_EQ(fenetres.size(), 2) << fenetres.join(u", "_s).toStdString();
  EXPECT_EQ(dossier, u"/srv/orq/Bases"_s);
  EXPECT_EQ(nom, u"College(orq).zip"_s);
  EXPECT_EQ(essai.Etat.Operations, QStringList{u"archiver /srv/orq/Bases/College(orq).zip"_s});
  EXPECT_EQ(essai.Messages(), QStringList{u"|L'archive de la base a été fabriquée sur la machine du serveur : "
                                          u"/srv/orq/Bases/College(orq).zip"_s});
}

// A remote server whose base is "/srv/orq/Bases/College.orq" and which generates its hosting files (the main file
// and 3 photos) in a folder of its disk, connected to a console with its own dialogs and chooser of the server's
// disk, its base's data read.
struct TEssaiHebergement {
  explicit TEssaiHebergement(bool ATube)
      : Essai(ATube, false, true, true, true, true, [this](serveur_essai::TServeurOrqEssai& AServeur) {
          serveur_essai::ServirGestionHebergementEssai(AServeur, &Hebergement);
        }) {
    Hebergement.FichiersGeneres = {u"College.horq"_s, u"College.HPhotos"_s};
    Hebergement.Details[0] = {u"College.HPhotos"_s, 3};
    Hebergement.Disque = &Essai.Etat.Fichiers;
    Essai.Etat.Base.NomFichier = u"/srv/orq/Bases/College.orq"_s;
  }
  bool Connecter() {
    UtiliserChoixConsole(Essai);
    if (!Essai.Connecter()) return false;
    Essai.FichierBase()->Actualiser();
    return true;
  }
  serveur_essai::TEtatGestionHebergementEssai Hebergement;
  TConsoleFichierBaseEssai Essai;
};

// The hosting files of a remote server's base, with the console's dialogs and its chooser of the server's disk, over
// TCP and the local pipe: the user types the number and clicks "Valider"; the folder chooser opens in the base's
// folder (the proposed one is not made yet), "Valider" there has the server write its files in it; then, "Ouvrir le
// dossier" checked, the explorer of the server's disk opens in that folder, the main file selected.
TEST_P(ChoixDisqueServeur, LesFichiersDHebergementSeMontrentDansLeurDossier) {
  TEssaiHebergement h(GetParam());
  h.Essai.Etat.Dernieres.DernieresBasesOuvertes = {u"/srv/orq/Bases/College.orq"_s};
  ASSERT_TRUE(h.Connecter());
  auto& essai = h.Essai;
  auto& hebergement = h.Hebergement;

  QStringList fenetres;
  QString dossierChoix, dossierExplore, nomsExplores, selection;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible() || fenetres.contains(modale->windowTitle())) return;
    fenetres << modale->windowTitle();
    if (auto* fiche = dynamic_cast<TFicheGenerationFichiersHebergement*>(modale)) {
      QTest::keyClicks(fiche->FEditNumeroHebergement, u"H-1234"_s);
      // Its "Valider" opens the folder chooser from its own click: clicked on a turn of its own, once this timer's
      // handler has returned, since a timer is not fired again while its handler still runs.
      QTimer::singleShot(0, fiche, [fiche] { QTest::mouseClick(fiche->FBoutonValider, Qt::LeftButton); });
    } else if (auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(modale)) {
      TFrameExplorateurADistance* explorateur = choix->FrameExplorateur();
      const QString dossier = DossierChoisi(*choix);
      if (choix->BtnValider()->isVisibleTo(choix)) {
        dossierChoix = dossier;
        QTest::mouseClick(choix->BtnValider(), Qt::LeftButton);
        return;
      }
      dossierExplore = dossier;
      nomsExplores = NomsListes(*choix).join(u',');
      for (const QModelIndex& rang : explorateur->VueFichiers()->selectionModel()->selectedRows())
        selection += explorateur->ModeleFichiers()->Ligne(rang.row()).Nom;
      QTest::mouseClick(choix->BtnAnnuler(), Qt::LeftButton);
    } else {
      modale->close();
    }
  });
  minuterie.start(20);
  CreerInterface<TCommandesBandeauServeur>()->GenererFichiersHebergement(&essai.Serveur(), u"College.horq"_s);
  minuterie.stop();
  EXPECT_EQ(fenetres, (QStringList{u"Générer le fichier College.horq pour l'hébergement"_s,
                                   u"Choisir l'emplacement du répertoire de destination"_s,
                                   u"Explorateur de fichiers"_s}));
  EXPECT_EQ(dossierChoix, u"/srv/orq/Bases"_s);
  ASSERT_FALSE(hebergement.Appels.isEmpty());
  EXPECT_EQ(hebergement.Appels.last().Chemin, u"/srv/orq/Bases"_s);
  EXPECT_EQ(hebergement.Appels.last().Numero, u"H-1234"_s);
  EXPECT_EQ(dossierExplore, u"/srv/orq/Bases"_s);
  EXPECT_EQ(nomsExplores, u"College.HPhotos,College.horq,College.orq"_s);
  EXPECT_EQ(selection, u"College.horq"_s);
  EXPECT_TRUE(essai.Messages().isEmpty()) << essai.Messages().join(u'\n').toStdString();
}

// In debug mode, with "Ouvrir le dossier" unchecked, the banner's hosting command ends on the statistics of the files
// the server generated, over TCP and the local pipe.
TEST_P(ChoixDisqueServeur, EnModeDebugLesStatistiquesDHebergementSontMontrees) {
  TEssaiHebergement h(GetParam());
  ASSERT_TRUE(h.Connecter());
  auto& essai = h.Essai;
  auto& hebergement = h.Hebergement;
  const bool debug = OptionsBravik()->debug;
  PublicationOptionsBravik().Modifier([](TypeOptionsBravik& o) { o.debug = true; });

  QStringList fenetres;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible() || fenetres.contains(modale->windowTitle())) return;
    fenetres << modale->windowTitle();
    if (auto* fiche = dynamic_cast<TFicheGenerationFichiersHebergement*>(modale)) {
      QTest::keyClicks(fiche->FEditNumeroHebergement, u"H-1234"_s);
      QTest::mouseClick(fiche->FCBOuvrirDossier, Qt::LeftButton);
      QTimer::singleShot(0, fiche, [fiche] { QTest::mouseClick(fiche->FBoutonValider, Qt::LeftButton); });
    } else if (auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(modale)) {
      QTest::mouseClick(choix->BtnValider(), Qt::LeftButton);
    } else {
      modale->close();
    }
  });
  minuterie.start(20);
  CreerInterface<TCommandesBandeauServeur>()->GenererFichiersHebergement(&essai.Serveur(), u"College.horq"_s);
  minuterie.stop();
  PublicationOptionsBravik().Modifier([debug](TypeOptionsBravik& o) { o.debug = debug; });
  EXPECT_EQ(fenetres, (QStringList{u"Générer le fichier College.horq pour l'hébergement"_s,
                                   u"Choisir l'emplacement du répertoire de destination"_s}));
  ASSERT_FALSE(hebergement.Appels.isEmpty());
  EXPECT_EQ(essai.Messages(),
            QStringList{u"La génération est terminée|- 3 photos générées (fichier College.HPhotos)"_s});
}

// A base name typed in the server's chooser, as a user types it: "Nouvelle base" (its grid validated) and
// "Enregistrer sous" of a remote server, with the console's own dialogs, over TCP and the local pipe. A name without
// extension gets the base's own, after one dot; a name the server's machine would take as a pattern, a path or
// nothing is refused with its reason, the chooser kept open and nothing asked of the server.
struct TypeNomSaisi {
  bool Creation;  // "Nouvelle base", else "Enregistrer sous"
  QString Saisie;
  QString Operation;  // what the server is asked; empty: nothing
  QString Refus;      // the start of the reason shown; empty: none
};

TEST_P(ChoixDisqueServeur, UnNomSaisiSansExtensionPrendCelleDeLaBase) {
  const QList<TypeNomSaisi> cas = {
      {true, u"Nouvelle-base"_s, u"creer /srv/orq/Bases/Nouvelle-base.orq"_s, {}},
      {false, u"Copie-lycee"_s, u"enregistrerSous /srv/orq/Bases/Copie-lycee.orq"_s, {}},
      {false, u"Copie.orq"_s, u"enregistrerSous /srv/orq/Bases/Copie.orq"_s, {}},
      {true, u"*"_s, {}, u"Un nom de fichier ne peut pas contenir les caractères suivants"_s},
      {false, u"Cop?e"_s, {}, u"Un nom de fichier ne peut pas contenir les caractères suivants"_s},
      {true, u"..."_s, {}, u"Un nom de fichier ne peut pas être fait seulement de points"_s},
      {false, u"Base."_s, {}, u"Un nom de fichier ne peut ni commencer ni finir par une espace"_s},
      {true, u"Ligne\tdeux"_s, {}, u"Un nom de fichier ne peut pas contenir de caractère de contrôle"_s},
      {false, u"con"_s, {}, u"« con » désigne un périphérique"_s},
  };
  for (const TypeNomSaisi& c : cas) {
    SCOPED_TRACE(c.Saisie.toStdString());
    TConsoleFichierBaseEssai essai(GetParam());
    essai.Etat.Base.NomFichier = u"/srv/orq/Bases/College.orq"_s;
    essai.Etat.Dernieres.DernieresBasesOuvertes = {u"/srv/orq/Bases/College.orq"_s};
    UtiliserChoixConsole(essai);
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesFichierBaseAS::IID);
    const auto dialogues = CreerInterface<TDialoguesFichierBaseConsole>();
    TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesFichierBaseAS::IID,
                                                       IPtr<IInterface>(dialogues->CommeIInterface()));
    ASSERT_TRUE(essai.Connecter());
    essai.FichierBase()->Actualiser();
    essai.Etat.Operations.clear();

    bool choixVu = false, reste = false;
    QPointer<QWidget> vue;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      QWidget* modale = QApplication::activeModalWidget();
      if (!modale || !modale->isVisible() || modale == vue) return;
      vue = modale;
      if (auto* grille = dynamic_cast<TFicheConfigurationGrilleHoraire*>(modale)) {
        // Its "Valider" opens the chooser from its own click: clicked on a turn of its own.
        QTimer::singleShot(0, grille, [grille] { QTest::mouseClick(grille->OKBtn, Qt::LeftButton); });
      } else if (auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(modale)) {
        choixVu = true;
        QLineEdit* nom = choix->FrameExplorateur()->EditNomFichier();
        nom->selectAll();
        QTest::keyClick(nom, Qt::Key_Delete);
        // A tabulation cannot be typed there, but it comes with a pasted text.
        if (c.Saisie.contains(u'\t')) {
          QApplication::clipboard()->setText(c.Saisie);
          QTest::keyClick(nom, Qt::Key_V, Qt::ControlModifier);
        } else {
          QTest::keyClicks(nom, c.Saisie);
        }
        // Return takes the name and chooses it, as the window's default button.
        QTest::keyClick(nom, Qt::Key_Return);
        if (choix->isVisible() && essai.Messages().isEmpty()) QTest::mouseClick(choix->BtnValider(), Qt::LeftButton);
        reste = choix->isVisible();
        if (reste) choix->BtnAnnuler()->click();
      } else {
        modale->close();
      }
    });
    minuterie.start(20);
    if (c.Creation)
      essai.FichierBase()->CreerBase();
    else
      essai.FichierBase()->EnregistrerBaseSous();
    minuterie.stop();
    ASSERT_TRUE(choixVu) << "pas de choix du disque du serveur";
    QStringList demandes;
    for (const QString& operation : essai.Etat.Operations)
      if (operation.startsWith(u"creer"_s) || operation.startsWith(u"enregistrerSous"_s)) demandes << operation;
    EXPECT_EQ(demandes, c.Operation.isEmpty() ? QStringList() : QStringList{c.Operation});
    EXPECT_EQ(reste, !c.Refus.isEmpty());
    if (c.Refus.isEmpty()) {
      EXPECT_TRUE(essai.Messages().isEmpty()) << essai.Messages().join(u'\n').toStdString();
    } else {
      ASSERT_EQ(essai.Messages().size(), 1) << essai.Messages().join(u'\n').toStdString();
      EXPECT_TRUE(essai.Messages().first().section(u'|', 1).startsWith(c.Refus))
          << essai.Messages().first().toStdString();
    }
  }
}

// The backups' folder chooser opens in the backups' folder the server gives (the test server has it on its disk);
// a folder the server's disk has not made yet opens it at the nearest folder above, not at the disk's root.
TEST_P(ChoixDisqueServeur, LeChoixDeDossierSOuvreAuDossierDonneOuAuDessus) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Base.NomFichier = u"/srv/orq/Bases/College.orq"_s;
  essai.Etat.Sauvegarde.RepertoireSauvegarde = u"/srv/orq/Sauvegardes"_s;
  UtiliserChoixConsole(essai);
  ASSERT_TRUE(essai.Connecter());
  QString dossier;
  TDansLeChoixDuServeur choix([&](TFicheChoixRepertoireOuFichierADistance& AFiche) {
    dossier = DossierChoisi(AFiche);
    AFiche.BtnAnnuler()->click();
  });
  QString chemin = essai.Archivage()->VerifierRepertoireSauvegarde();
  essai.Serveur().Commandes().CreerChoixRepertoire(false, false)->ChoisirRepertoire(chemin, false, QString(), QString());
  ASSERT_TRUE(choix.Vu);
  EXPECT_EQ(dossier, u"/srv/orq/Sauvegardes"_s);
  TDansLeChoixDuServeur absent([&](TFicheChoixRepertoireOuFichierADistance& AFiche) {
    dossier = DossierChoisi(AFiche);
    AFiche.BtnAnnuler()->click();
  });
  chemin = u"/srv/orq/Neuf"_s;
  essai.Serveur().Commandes().CreerChoixRepertoire(false, false)->ChoisirRepertoire(chemin, false, QString(), QString());
  ASSERT_TRUE(absent.Vu);
  EXPECT_EQ(dossier, u"/srv/orq"_s);
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, ChoixDisqueServeur, ::testing::Bool());

}  // namespace
