// The list of temporary support accesses over a manager of the test's own.
#include "Application/Systeme/MagasinRegistre.h"
#include "Assistance/FicheListeTokenSAV.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dialogues/PlacementFenetre.h"
#include "support/HorlogeFactice.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Listes/QzSkinListe.h"
#include "Texte/FormatTicketAssistance.h"
#include "OutilsAssistance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Plays the manager behind the form: it fills the table with fixed rows and keeps what it is
// handed back, so a test can compare the two. It lives until its last release, and tests that read
// its fields keep their own pointer beside the one given to the form.
class TGestionnaireEssai : public TObjetInterfacable, public IGestionnaireListeTokenSAV {
  ORQ_INTERFACES(TGestionnaireEssai, TObjetInterfacable, IGestionnaireListeTokenSAV)
 public:
  TGestionnaireEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Four rows whose orders differ on purpose: names run backwards (Martin, Durand, Bernard) while
  // dates run forwards. Row 13 opens with false, which keeps it off the screen, and is ticked from
  // the start, so counting hidden rows would show up in the tests.
  void RemplirTable(TTableAffTokenSAV& ATable, bool ARevocation) override {
    Revocation = ARevocation;
    ATable.Ajouter(TypeTokenSAV{true, 0, 11, u"Professeur"_s, u"Martin"_s, u"Léa"_s, u"Lecture"_s, 46000, false});
    ATable.Ajouter(TypeTokenSAV{true, 0, 12, u"Personnel"_s, u"Durand"_s, u"Paul"_s, u"Écriture"_s, 46001, false});
    ATable.Ajouter(TypeTokenSAV{false, 0, 13, u"Élève"_s, u"Caché"_s, u"Max"_s, u"Lecture"_s, 46002, true});
    ATable.Ajouter(TypeTokenSAV{true, 0, 14, u"Administratif"_s, u"Bernard"_s, u"Zoé"_s, u"Aucune"_s, 46003, false});
  }
  // Reads the table at the moment the form applies it. The end dates are taken in displayed order
  // and for ticked rows alone; the list is cleared first so that a second call does not add to the
  // first.
  void AppliquerTable(TTableAffTokenSAV& ATable) override {
    Appliques = ATable.NumerosCoches();
    Ticket = ATable.TicketSAV();
    NbJours = ATable.NbJoursValidite();
    Fins.clear();
    for (const uint32_t article : ATable.NumerosAffiches()) {
      TypeTokenSAV token;
      if (ATable.Lire(article, token) && token.Coche) Fins << token.DateFinValidite;
    }
  }
  bool ContientAcces() override { return true; }
  bool Revocation = false;
  QList<uint32_t> Appliques;
  QString Ticket;
  int32_t NbJours = 0;
  QList<TDateTime> Fins;
};

// Turns the displayed articles into the numbers given in RemplirTable, in screen order. An article
// that cannot be read is left out, so it shows as a missing number in the comparison.
QList<uint32_t> Identifiants(TTableAffTokenSAV& ATable) {
  QList<uint32_t> numeros;
  for (const uint32_t article : ATable.NumerosAffiches()) {
    TypeTokenSAV token;
    if (ATable.Lire(article, token)) numeros << token.Numero;
  }
  return numeros;
}

}  // namespace

TEST(FicheListeTokenSAV, ValiderSansCocherEstRefuseDansLesDeuxModes) {
  outils_assistance::TEnregistrementBoitesAssistance boites;
  for (const bool attribution : {false, true}) {
    const auto gestionnaire = CreerInterface<TGestionnaireEssai>();
    TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(gestionnaire), attribution);
    fiche.show();
    // The form's third argument is true for a grant, whereas the manager receives the opposite
    // flag, true for a revocation.
    EXPECT_EQ(gestionnaire->Revocation, !attribution);
    EXPECT_EQ(fiche.windowTitle(), attribution ? u"Attribuer de nouveaux droits d'accès à mes données"_s
                                               : u"Révoquer l'accès à mes données"_s);
    // The hidden row counts for nothing, even ticked.
    EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{11, 12, 14}));
    fiche.BtnValiderClick();
    // A refused validation leaves the window open, so the user can still tick a row.
    EXPECT_TRUE(fiche.isVisible());
    EXPECT_EQ(boites.Textes().last(), u"|Vous n'avez coché aucune ligne."_s);
  }
}

TEST(FicheListeTokenSAV, LaRevocationAppliqueLesLignesCochees) {
  const auto gestionnaire = CreerInterface<TGestionnaireEssai>();
  TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(gestionnaire), false);
  fiche.show();
  const QList<uint32_t> articles = fiche.Table()->NumerosAffiches();
  // Positions follow the displayed rows, where 1 is row 12 and 2 is row 14. Row 14 is toggled
  // twice and ends unticked, which leaves 12 alone.
  fiche.BasculerCoche(articles.at(1));
  fiche.BasculerCoche(articles.at(2));
  fiche.BasculerCoche(articles.at(2));
  fiche.BtnValiderClick();
  EXPECT_FALSE(fiche.isVisible());
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  // Validating closes the window with mrOk; the test then makes the call that hands the table to
  // the manager, as a separate step.
  fiche.AppliquerTable();
  EXPECT_EQ(gestionnaire->Appliques, QList<uint32_t>{12});
}

TEST(FicheListeTokenSAV, TriNatureInchangeEtValiditeInversee) {
  TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(CreerInterface<TGestionnaireEssai>()), false);
  fiche.show();
  EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{11, 12, 14}));
  // Alphabetical order would put Administratif first and give 14, 12, 11. The rows must stay as
  // they are: this column does not reorder them by their text.
  fiche.TrierSelonColonne(u"colNature"_s, 1);
  EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{11, 12, 14}));
  fiche.TrierSelonColonne(u"colNom"_s, 1);
  EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{14, 12, 11}));
  // The sort by name just before left the rows reversed, so getting 11, 12, 14 back proves that
  // the dates were really compared.
  fiche.TrierSelonColonne(u"colValidite"_s, 1);
  EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{11, 12, 14}));
  fiche.TrierSelonColonne(u"colValidite"_s, -1);
  EXPECT_EQ(Identifiants(*fiche.Table()), (QList<uint32_t>{14, 12, 11}));
}

TEST(FicheListeTokenSAV, LeTicketDeLAttributionEstVerifie) {
  outils_assistance::TEnregistrementBoitesAssistance boites;
  struct TCas {
    QString Ticket;
    bool Accepte;
  };
  // The hash sign and the suffix are both optional on a five-digit number. The refused tickets are
  // a two-digit number, one that starts with zero and an empty text.
  const TCas cas[] = {{u"12345-A564"_s, true}, {u"#12356"_s, true}, {u"12356"_s, true},
                      {u"12-B5"_s, false},     {u"0123-A1"_s, false}, {QString(), false}};
  for (const TCas& c : cas) {
    TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(CreerInterface<TGestionnaireEssai>()), true);
    fiche.show();
    // With one row ticked, the refusal for an empty selection cannot occur, so the outcome depends
    // on the ticket alone.
    fiche.BasculerCoche(fiche.Table()->NumerosAffiches().first());
    fiche.EditTicketSAV->setText(c.Ticket);
    fiche.BtnValiderClick();
    EXPECT_EQ(!fiche.isVisible(), c.Accepte) << c.Ticket.toStdString();
    if (c.Accepte) continue;
    QString message;
    // The expected text comes from the same check, called with 16335 as the number of its example;
    // the form must show that very message.
    VerifierNumeroTicket(c.Ticket, u"16335"_s, true, message);
    EXPECT_TRUE(message.contains(u"16335-A564"_s));
    EXPECT_EQ(boites.Textes().last(), u"|"_s + message);
  }
}

// A grant reaches the manager with its ticket and its days, and each granted row ends its validity that many days
// from now.
TEST(FicheListeTokenSAV, LAttributionTransmetLeTicketEtLaDuree) {
  // The clock is frozen at a quarter of a day past 46000, which makes the computed end dates
  // exact.
  THorlogeFactice horloge(1000000, 46000.25);
  const auto gestionnaire = CreerInterface<TGestionnaireEssai>();
  TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(gestionnaire), true);
  fiche.show();
  EXPECT_EQ(fiche.EditNbJours->Value(), 5);
  const QList<uint32_t> articles = fiche.Table()->NumerosAffiches();
  fiche.BasculerCoche(articles.at(0));
  fiche.BasculerCoche(articles.at(2));
  // The spaces around the ticket must be gone when it reaches the manager.
  fiche.EditTicketSAV->setText(u" 12345-A564 "_s);
  fiche.EditNbJours->SetValueSansEvenement(3);
  fiche.BtnValiderClick();
  ASSERT_EQ(fiche.ModalResult(), mrOk);
  fiche.AppliquerTable();
  EXPECT_EQ(gestionnaire->Appliques, (QList<uint32_t>{11, 14}));
  EXPECT_EQ(gestionnaire->Ticket, u"12345-A564"_s);
  EXPECT_EQ(gestionnaire->NbJours, 3);
  // Both rows get 46000.25 + 3 = 46003.25, in place of the 46000 and 46003 they were filled with.
  EXPECT_EQ(gestionnaire->Fins, (QList<TDateTime>{46003.25, 46003.25}));
}

// The rows alternate their shading after their rank on screen: a sort that reverses them keeps the first row light.
TEST(FicheListeTokenSAV, LesLignesAlternentSelonLeurRangAffiche) {
  TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(CreerInterface<TGestionnaireEssai>()), false);
  fiche.show();
  // Gives one number per displayed row, 1 or 2 for its shading, after checking that the columns of
  // a row each settle on a single shade.
  auto alternances = [&fiche] {
    QList<int> rangs;
    for (const uint32_t article : fiche.Table()->NumerosAffiches()) {
      for (auto* colonne : fiche.ListeTokenSAV->FColonnesOrdonnees) {
        TListOrqDrawState etats;
        // Both shades are set beforehand, so the cell has to remove one of them; a cell that left
        // the states alone would fail the check below.
        etats.Inclure(TOrqDrawState::gdAlternate1).Inclure(TOrqDrawState::gdAlternate2);
        TypeInfosCell infos;
        EXPECT_TRUE(colonne->GetInfosCell(article, etats, infos));
        EXPECT_NE(etats.Contient(TOrqDrawState::gdAlternate1), etats.Contient(TOrqDrawState::gdAlternate2));
        if (colonne == fiche.ListeTokenSAV->FColonnesOrdonnees.front())
          rangs << (etats.Contient(TOrqDrawState::gdAlternate1) ? 1 : 2);
      }
    }
    return rangs;
  };
  // Hidden row 13 takes no rank. If it did, row 14 would be fourth and the result would be 1, 2,
  // 2.
  EXPECT_EQ(alternances(), (QList<int>{1, 2, 1}));
  fiche.TrierSelonColonne(u"colValidite"_s, -1);
  EXPECT_EQ(alternances(), (QList<int>{1, 2, 1}));
}

// The window comes back where the user left it, whichever way it was closed.
TEST(FicheListeTokenSAV, LaFenetreRetrouveSonPlacement) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  TMagasinRegistre::DefinirFichiers(dossier.filePath(u"machine.json"_s), dossier.filePath(u"utilisateur.json"_s));
  DefinirMoniteurs({TMoniteur{TRect{0, 0, 1600, 1000}, TRect{0, 0, 1600, 960}, 96}});
  DefinirClePlacementFenetres(u"\\Software\\Talmeo\\Placement"_s);
  {
    // The first form is closed and destroyed before the second is built, so the placement can only
    // come from what was stored.
    TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(CreerInterface<TGestionnaireEssai>()), false);
    fiche.show();
    fiche.setGeometry(150, 120, 640, 480);
    fiche.close();
  }
  TFicheListeTokenSAV fiche(nullptr, IPtr<IGestionnaireListeTokenSAV>(CreerInterface<TGestionnaireEssai>()), false);
  fiche.show();
  EXPECT_EQ(fiche.size(), QSize(640, 480));
  EXPECT_EQ(fiche.PointDemande(), QPoint(150, 120));
  fiche.hide();
  // These settings are static and would carry over into later tests. The checks on the form are
  // EXPECT rather than ASSERT, so a failure there still reaches these lines.
  DefinirClePlacementFenetres(QString());
  DefinirMoniteurs({});
  TMagasinRegistre::DefinirFichiers(QString(), QString());
}
