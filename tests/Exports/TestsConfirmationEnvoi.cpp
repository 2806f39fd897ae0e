// The confirmation before a client's data leave: no box for a base that is not a client's; otherwise Yes stays
// disabled until the box is ticked, and only Yes with the box ticked lets the data go.

#include "Exports/UtilitaireCP_EnvoiDonneesExterieur.h"

#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "support/FicheModaleEnCours.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The box is addressed by this name, so it must match the one ConfirmerEnvoiDonneesExterieur gives
// its own box. The last test registers its box under the same name.
const QString Nom = u"confirmation"_s;

TEST(ConfirmationEnvoi, UneBaseQuiNEstPasClienteNeDemandeRien) {
  // A box would wait for ever here: none is shown.
  EXPECT_TRUE(ConfirmerEnvoiDonneesExterieur(false));
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TQzConfirmationNCheckBox*>(w), nullptr);
}

TEST(ConfirmationEnvoi, OuiResteGriseTantQueLaCaseNEstPasCochee) {
  QList<bool> etats;
  QString message;
  // Set up before the call that opens the box, because that call returns only once the box is
  // answered.
  AgirSurFicheModale<TQzConfirmationNCheckBox>([&](TQzConfirmationNCheckBox& ABoite) {
    message = ABoite.GetTexteMessage();
    etats << ABoite.Bouton(TQzBDBouton::QzBYes)->isEnabled();
    ABoite.SetCheckBoxChecked(Nom, true);
    etats << ABoite.Bouton(TQzBDBouton::QzBYes)->isEnabled();
    // Unticking again shows that Yes follows the box both ways, hence false, true, false.
    ABoite.SetCheckBoxChecked(Nom, false);
    etats << ABoite.Bouton(TQzBDBouton::QzBYes)->isEnabled();
    // Ticked a last time, since Yes has to be enabled when it is pressed.
    ABoite.SetCheckBoxChecked(Nom, true);
    ABoite.PresserBouton(TQzBDBouton::QzBYes);
  });
  EXPECT_TRUE(ConfirmerEnvoiDonneesExterieur(true));
  EXPECT_EQ(etats, (QList<bool>{false, true, false}));
  EXPECT_TRUE(message.contains(u"Vous vous appr&ecirc;tez &agrave; envoyer des donn&eacute;es client"_s));
  EXPECT_TRUE(message.startsWith(u"<p><strong><span style=\"color: #ff0000;\">ATTENTION!</span>"_s));
}

TEST(ConfirmationEnvoi, NonOuLaFermetureRefusent) {
  AgirSurFicheModale<TQzConfirmationNCheckBox>([](TQzConfirmationNCheckBox& ABoite) {
    // Ticked first, so that the refusal comes from No itself and not from a missing tick.
    ABoite.SetCheckBoxChecked(Nom, true);
    ABoite.PresserBouton(TQzBDBouton::QzBNo);
  });
  EXPECT_FALSE(ConfirmerEnvoiDonneesExterieur(true));
  AgirSurFicheModale<TQzConfirmationNCheckBox>([](TQzConfirmationNCheckBox& ABoite) {
    ABoite.SetCheckBoxChecked(Nom, true);
    // Closing the window without choosing a button counts as a refusal, even with the box ticked.
    ABoite.close();
  });
  EXPECT_FALSE(ConfirmerEnvoiDonneesExterieur(true));
}

TEST(ConfirmationEnvoi, LaNotificationSuitLaCase) {
  TQzConfirmationNCheckBox boite(nullptr, {TQzBDBouton::QzBYes, TQzBDBouton::QzBNo});
  TNotifyUpdateYesBtnState notification(&boite);
  boite.AjouterUneCheckBox(u"J'ai bien lu le message et confirme l'envoi"_s, 0, Nom, -1, false,
                           [&](QObject* ASender) { notification.OnCBConfirmationCheck(ASender); });
  // Yes is disabled by hand and the box starts unticked, so the two states read below can only
  // come from the notification that the box's callback runs.
  boite.SetBoutonActif(TQzBDBouton::QzBYes, false);
  boite.SetCheckBoxChecked(Nom, true);
  EXPECT_TRUE(boite.Bouton(TQzBDBouton::QzBYes)->isEnabled());
  boite.SetCheckBoxChecked(Nom, false);
  EXPECT_FALSE(boite.Bouton(TQzBDBouton::QzBYes)->isEnabled());
}

}  // namespace
