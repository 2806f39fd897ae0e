// The address entry of a test mail, the look of the e-mail address fields, and the display of a result.
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dialogues/Messages/AfficherResultat.h"
#include "Dialogues/Saisies/FrameSaisieAdresseEMail.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"
#include "Serialisation/Objets/AfficheurTrace.h"
#include "Objets/DictionnaireExtensions.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace saisie_adresse_essai {

// Every box shown: its kind, title and text; it answers OK.
class TMessagesVusAdresse : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesVusAdresse, TObjetInterfacable, IGestionMessageSimple)
 public:
  TMessagesVusAdresse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple ABoutons, QWidget*, bool, bool, uint8_t,
                        TypeOptionsMessageSimple AOptions) override {
    // Title and text are joined by a bar so that one string comparison checks both: the title
    // "Titre" gives an entry starting with "Titre|".
    Vus << (ATitre + u'|' + AMessage);
    Genres << AGenre;
    // Starts true and is only ever combined by "and", so a single box with other buttons leaves it
    // false for the rest of the test. It is also true when no box came, hence the check on the
    // number of boxes before it.
    SeulementOK = SeulementOK && ABoutons == TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK};
    // Combined by "or" from false: one HTML box is enough to keep it true.
    EnHtml = EnHtml || AOptions.Contient(TypeOptionMessageSimple::omsHTML);
    return mrOk;
  }
  // Answers OK without recording, so a result shown through this method would leave Vus empty and
  // fail the size checks.
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Vus;
  QList<TypeGenreMessageSimple> Genres;
  bool SeulementOK = true;
  bool EnHtml = false;
};

class AfficherResultatEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    // AfficherResultat is given no message service; the double is reached through this
    // registration, under the interface's identifier, wrapped in the stack of services.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(Messages.get())).get()));
  }
  // The dictionary is a singleton and outlives the fixture, so the entry has to go before the next
  // test registers its own double.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // GoogleTest builds a new fixture for each test, so the recorded boxes start empty every time.
  IPtr<TMessagesVusAdresse> Messages = CreerInterface<TMessagesVusAdresse>();
};

}  // namespace saisie_adresse_essai

using namespace saisie_adresse_essai;

TEST(FrameSaisieAdresseEMail, SesTextesEtUneAdresseRefuseeEnRouge) {
  TFrameSaisieAdresseEMail frame;
  EXPECT_EQ(frame.windowTitle(), u"Tester l'envoi d'e-mails"_s);
  EXPECT_EQ(frame.lblSaisieAdresse()->Caption(), u"Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."_s);
  // The label's wrapped text and the field fit in the frame.
  EXPECT_GE(frame.height(), frame.lblSaisieAdresse()->height() + frame.edtSaisieAdresse()->height());
  // Read before any address is set: the empty address is compared with the field's own colour, not
  // with a fixed one.
  const QColor avant = frame.edtSaisieAdresse()->palette().color(QPalette::Text);
  frame.SetAdresse(QString());
  EXPECT_TRUE(frame.GetAdresse().isEmpty());
  EXPECT_EQ(frame.edtSaisieAdresse()->palette().color(QPalette::Text), avant);
  // A malformed address is kept as given and only marked in red.
  frame.SetAdresse(u"pas-une-adresse"_s);
  EXPECT_EQ(frame.GetAdresse(), u"pas-une-adresse"_s);
  EXPECT_EQ(frame.edtSaisieAdresse()->palette().color(QPalette::Text), QColor(0xDC, 0x00, 0x1E));
  // Setting an empty address does not erase what the field already holds.
  frame.edtSaisieAdresse()->setText(u"a@b.fr"_s);
  frame.SetAdresse(QString());
  EXPECT_EQ(frame.GetAdresse(), u"a@b.fr"_s);
}

TEST(UtilitaireAdresseEmail, RougePourUneAdresseMalFormeeEtCouleurLaisseeHorsEdition) {
  struct Cas {
    const char16_t* Adresse;
    bool Multi;
    bool Edition;
    bool Correcte;
    TColor Attendue;
  };
  // Differs from both colours the methods can set, so a colour left alone can be told from one
  // that was written.
  const TColor initiale = 0xFF0000;
  // 1966300 is 0x1E00DC; TColor keeps red in its low byte, so this is the same red as QColor(0xDC,
  // 0x00, 0x1E). A malformed address turns red whether or not it is being edited, one bad address
  // condemns a whole list, and a good one gets the window text colour only while edited.
  const Cas cas[] = {
      {u"a@b.fr", false, true, true, clWindowText},
      {u"a@b.fr", false, false, true, initiale},
      {u"ab.fr", false, false, false, 1966300},
      {u"ab.fr", false, true, false, 1966300},
      {u"a@b.fr; c@d.fr", true, true, true, clWindowText},
      {u"a@b.fr;cd.fr", true, false, false, 1966300},
  };
  for (const Cas& c : cas) {
    TColor couleur = initiale;
    const QString adresse = QString::fromUtf16(c.Adresse);
    const bool correcte = c.Multi ? TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(adresse, couleur, c.Edition)
                                  : TUtilitaireAdresseEmail::SetFontPourAdresseMail(adresse, couleur, c.Edition);
    EXPECT_EQ(correcte, c.Correcte) << adresse.toStdString();
    EXPECT_EQ(couleur, c.Attendue) << adresse.toStdString();
  }
}

TEST(UtilitaireAdresseEmail, LIndicationDitListeOuAdresseEtDisparaitUneFoisCorrigee) {
  TQzEdit edit;
  TUtilitaireAdresseEmail::EditerDesAdresses(u"a@b.fr;cd.fr"_s, &edit);
  EXPECT_EQ(edit.text(), u"a@b.fr;cd.fr"_s);
  EXPECT_EQ(edit.toolTip(), u"Au moins une des adresses e-mail est mal formée."_s);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0xDC, 0x00, 0x1E));
  // The same method gives the singular wording here: the hint follows the text it receives, not
  // the field.
  TUtilitaireAdresseEmail::EditerDesAdresses(u"cd.fr"_s, &edit);
  EXPECT_EQ(edit.toolTip(), u"Adresse e-mail est mal formée."_s);
  TUtilitaireAdresseEmail::EditerDesAdresses(u"c@d.fr"_s, &edit);
  EXPECT_TRUE(edit.toolTip().isEmpty());
  EXPECT_EQ(edit.palette().color(QPalette::Text), TColorVersQColor(clWindowText));
}

TEST_F(AfficherResultatEssai, LeTexteCompactDuResultatSousSonTitreAvecOKSeul) {
  const IPtr<IResultat> erreur(IPtr<TResultat>(CreerInterface<TErreur>(u"Échec"_s)));
  erreur->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(u"cause"_s))));
  EXPECT_EQ(AfficherResultat(erreur, u"Titre"_s), mrOk);
  ASSERT_EQ(Messages->Vus.size(), 1);
  // The expected text comes from the compact conversion itself; the next check makes sure that it
  // includes the sub-result.
  EXPECT_EQ(Messages->Vus.first(), u"Titre|"_s + ResultatEnChaine(erreur, orcCompact));
  EXPECT_TRUE(Messages->Vus.first().contains(u"cause"_s));
  // A failure is an error box; a success, an information box.
  EXPECT_EQ(Messages->Genres.first(), TypeGenreMessageSimple::gmsAlerte);
  EXPECT_TRUE(Messages->SeulementOK);
  EXPECT_FALSE(Messages->EnHtml);
  EXPECT_EQ(AfficherResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultat>())), u"Titre"_s), mrOk);
  ASSERT_EQ(Messages->Genres.size(), 2);
  EXPECT_EQ(Messages->Genres.last(), TypeGenreMessageSimple::gmsInformation);
}

TEST_F(AfficherResultatEssai, UneAnnulationNeSeMontreQueSiOnLeDemande) {
  const IPtr<IResultat> annulation(IPtr<TResultat>(CreerInterface<TErreurAnnulation>(u"Annulé"_s)));
  // With the last argument true a cancellation returns 1 and opens no box; with false it is shown
  // like another result.
  EXPECT_EQ(AfficherResultat(annulation, u"T"_s, true), 1);
  EXPECT_TRUE(Messages->Vus.isEmpty());
  AfficherResultat(annulation, u"T"_s, false);
  EXPECT_EQ(Messages->Vus.size(), 1);
}
