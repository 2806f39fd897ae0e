// The entry of IP address blocks: the masks the dialog offers for an address and what a mask covers, a range cut
// into the fewest blocks, the fields that follow each other, the texts refused, and the editing record that merges
// an edited or added block with its neighbours.
#include "BoitesMessagesEssai.h"
#include "Console/Pages/EditionBlocsIp.h"
#include "Console/Pages/Fiche_AjoutPlageIP.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

TypeBlocIp BlocEssai(const QString& ATexte) {
  const QStringList parties = ATexte.split(u'/');
  return TypeBlocIp::Create(ChaineVersAdresseIp(parties.at(0)), parties.at(1).toInt());
}

QStringList NomsBlocs(const TypeBlocsIp& ABlocs) {
  QStringList noms;
  for (const TypeBlocIp& bloc : ABlocs) noms << NomBlocIp(bloc);
  return noms;
}

// EditerBlocIp's dialog driven by a function while the object lives.
class TExecutionEssai {
 public:
  explicit TExecutionEssai(const TypeExecutionFicheAjoutePlageIP& AExecution) {
    DefinirExecutionFicheAjoutePlageIP(AExecution);
  }
  ~TExecutionEssai() { DefinirExecutionFicheAjoutePlageIP({}); }
};

TEST(FicheAjoutePlageIP, UneAdresseOffreLesMasquesDontElleEstLaPremiere) {
  TFicheAjoutePlageIP fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Saisie des adresses IP"_s);
  EXPECT_FALSE(fiche.btnOk->isEnabled());
  ASSERT_EQ(fiche.LignesIPv4().size(), 33);
  EXPECT_EQ(fiche.LignesIPv4().at(24), u"/24;255.255.255.0;(Adresse classe C)"_s);
  EXPECT_EQ(fiche.LignesIPv4().at(8), u"/8;255.0.0.0;(Adresse classe A)"_s);
  EXPECT_EQ(fiche.LignesIPv4().at(25), u"/25;255.255.255.128"_s);
  EXPECT_EQ(fiche.LignesIPv6().size(), 129);

  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"192.168.1.0"_s));
  EXPECT_TRUE(fiche.btnOk->isEnabled());
  QStringList attendus;
  for (int i = 32; i >= 24; --i) attendus << fiche.LignesIPv4().at(i);
  EXPECT_EQ(fiche.MasquesProposes(), attendus);
  // The address alone at first.
  EXPECT_EQ(fiche.lblIndicationPlageAutorisee->Caption(), u"Uniquement l'adresse IP 192.168.1.0"_s);
  fiche.ChoisirMasque(8);
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"192.168.1.0/24"_s);
  EXPECT_EQ(fiche.lblIndicationPlageAutorisee->Caption(), u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s);

  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"0.0.0.0"_s));
  ASSERT_EQ(fiche.MasquesProposes().size(), 33);
  EXPECT_EQ(fiche.MasquesProposes().last(), u"/0;0.0.0.0;(Toutes les adresses)"_s);
}

// Typed in place and validated by Return, the address gets its masks; Return then validates the dialog, whatever
// control the keyboard is on.
TEST(FicheAjoutePlageIP, EntreeValideUneFoisLeMasquePropose) {
  TFicheAjoutePlageIP fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  QTimer::singleShot(0, [] {
    QWidget* saisie = QApplication::focusWidget();
    ASSERT_NE(saisie, nullptr);
    QTest::keyClicks(saisie, u"192.168.1.0"_s);
    QTest::keyClick(saisie, Qt::Key_Return);
  });
  QTest::mouseClick(fiche.QzPanelEditIPDebut, Qt::LeftButton);
  ASSERT_TRUE(fiche.icmbxMasque->isEnabled());
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"192.168.1.0/32"_s);
  EXPECT_NE(fiche.ModalResult(), mrOk);
  QWidget* clavier = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&fiche);
  QTest::keyClick(clavier, Qt::Key_Return);
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_FALSE(fiche.isVisible());
}

// From the keyboard alone: the dialog opens on the address, Return opens its input, the address typed and Return
// give it its masks, and Return validates the dialog.
TEST(FicheAjoutePlageIP, AuClavierLAdresseDAbordPuisEntreeValide) {
  TFicheAjoutePlageIP fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
  ASSERT_EQ(QApplication::focusWidget(), fiche.QzPanelEditIPDebut);
  QTimer::singleShot(0, [] {
    QWidget* saisie = QApplication::focusWidget();
    ASSERT_NE(saisie, nullptr);
    QTest::keyClicks(saisie, u"10.0.0.0"_s);
    QTest::keyClick(saisie, Qt::Key_Return);
  });
  QTest::keyClick(fiche.QzPanelEditIPDebut, Qt::Key_Return);
  ASSERT_TRUE(fiche.btnOk->isEnabled());
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"10.0.0.0/32"_s);
  QWidget* clavier = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&fiche);
  QTest::keyClick(clavier, Qt::Key_Return);
  EXPECT_EQ(fiche.ModalResult(), mrOk);
}

// The user types the address at once, before opening its input: the first digit opens it and stays its first.
TEST(FicheAjoutePlageIP, LesChiffresTapesDesLOuvertureVontALAdresse) {
  TFicheAjoutePlageIP fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
  ASSERT_EQ(QApplication::focusWidget(), fiche.QzPanelEditIPDebut);
  // The rest of the address once the first digit shows in the input, which runs its own loop.
  QString vu;
  std::function<void()> suite = [&] {
    QWidget* saisie = QApplication::focusWidget();
    auto* editeur = qobject_cast<QLineEdit*>(saisie);
    if (!editeur || editeur->text().isEmpty()) {
      if (TSingletonGestionSaisies::EstEnSaisie()) QTimer::singleShot(0, &fiche, suite);
      else vu = u"pas de saisie"_s;
      return;
    }
    vu = editeur->text();
    QTest::keyClicks(editeur, u"0.0.0.0"_s);
    QTest::keyClick(editeur, Qt::Key_Return);
  };
  QTimer::singleShot(0, &fiche, suite);
  QTest::keyClick(fiche.QzPanelEditIPDebut, Qt::Key_1);
  EXPECT_EQ(vu, u"1"_s);
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"10.0.0.0/32"_s);
  EXPECT_TRUE(fiche.btnOk->isEnabled());
}

// Tab after the address typed gives it its masks and goes on to the mask, which the arrows choose; Return then
// validates the dialog with that mask (a Tab lost in the input left the mask closed, and the next Return gave the
// address alone).
TEST(FicheAjoutePlageIP, TabApresLAdresseMeneAuMasque) {
  TFicheAjoutePlageIP fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
  QTimer::singleShot(0, [] {
    QWidget* saisie = QApplication::focusWidget();
    ASSERT_NE(saisie, nullptr);
    QTest::keyClicks(saisie, u"172.16.0.0"_s);
    QTest::keyClick(saisie, Qt::Key_Tab);
    // An input that Tab did not close is closed by Escape, which gives the address nothing.
    QTimer::singleShot(0, [] {
      if (TSingletonGestionSaisies::EstEnSaisie() && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  });
  QTest::keyClick(fiche.QzPanelEditIPDebut, Qt::Key_Return);
  ASSERT_TRUE(fiche.icmbxMasque->isEnabled());
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"172.16.0.0/32"_s);
  ASSERT_EQ(QApplication::focusWidget(), fiche.icmbxMasque);
  for (int i = 0; i < 16; ++i) QTest::keyClick(fiche.icmbxMasque, Qt::Key_Down);
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"172.16.0.0/16"_s);
  EXPECT_NE(fiche.ModalResult(), mrOk);
  QTest::keyClick(fiche.icmbxMasque, Qt::Key_Return);
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"172.16.0.0/16"_s);
}

TEST(FicheAjoutePlageIP, UnePlageSeCoupeEnBlocsEtSesBornesSeSuivent) {
  TFicheAjoutePlageIP fiche;
  fiche.ChoisirModePlage(true);
  EXPECT_TRUE(fiche.ModePlage());
  EXPECT_FALSE(fiche.QzPanelEditPlageFin->isEnabled());
  ASSERT_TRUE(fiche.SaisirAdressePlage(true, u"10.0.0.1"_s));
  EXPECT_TRUE(fiche.QzPanelEditPlageFin->isEnabled());
  ASSERT_TRUE(fiche.SaisirAdressePlage(false, u"10.0.0.6"_s));
  EXPECT_EQ(fiche.BlocsPlageAffiches(),
            (QStringList{u"10.0.0.1/32"_s, u"10.0.0.2/31"_s, u"10.0.0.4/31"_s, u"10.0.0.6/32"_s}));
  ASSERT_TRUE(fiche.SaisirAdressePlage(true, u"10.0.0.0"_s));
  EXPECT_EQ(fiche.BlocsPlageAffiches(), (QStringList{u"10.0.0.0/30"_s, u"10.0.0.4/31"_s, u"10.0.0.6/32"_s}));
  // A last address below the first moves the first: one address.
  ASSERT_TRUE(fiche.SaisirAdressePlage(false, u"9.255.255.255"_s));
  EXPECT_EQ(fiche.PlageCourante().Debut, ChaineVersAdresseIp(u"9.255.255.255"_s));
  EXPECT_EQ(fiche.BlocsPlageAffiches(), QStringList{u"9.255.255.255/32"_s});
  // An IPv6 first address replaces an IPv4 last one.
  ASSERT_TRUE(fiche.SaisirAdressePlage(true, u"fd00::1"_s));
  EXPECT_EQ(fiche.PlageCourante().Fin, ChaineVersAdresseIp(u"fd00::1"_s));
  EXPECT_TRUE(fiche.btnOk->isEnabled());
  // Changing the mode disables Valider first; the range mode enables it again when a range is entered.
  fiche.ChoisirModePlage(false);
  EXPECT_FALSE(fiche.btnOk->isEnabled());
  fiche.ChoisirModePlage(true);
  EXPECT_TRUE(fiche.btnOk->isEnabled());
}

TEST(FicheAjoutePlageIP, UnTexteQuiNEstPasUneAdresseEstRefuseEtRienNeChange) {
  TServiceBoitesMessagesEssai boites;
  TFicheAjoutePlageIP fiche;
  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"192.168.1.0"_s));
  fiche.ChoisirMasque(8);
  // The empty text is refused like the others, rather than reaching the mask's out-of-bounds error.
  for (const QString& texte : {u"192.168.1.300"_s, u"abc"_s, QString(), u"   "_s, u"1.2.3.4.5"_s}) {
    EXPECT_FALSE(fiche.SaisirAdresseBloc(texte)) << texte.toStdString();
    EXPECT_FALSE(fiche.SaisirAdressePlage(true, texte)) << texte.toStdString();
  }
  EXPECT_EQ(boites.Boites->Messages, QStringList(10, u"Adresse invalide"_s));
  EXPECT_EQ(NomBlocIp(fiche.BlocCourant()), u"192.168.1.0/24"_s);
  EXPECT_TRUE(fiche.PlageCourante().Debut.isEmpty());
}

TEST(EditionBlocsIp, LesTextesDesBlocsEtUnBlocIllisible) {
  TypeEditionBlocsIp edition;
  TypeBlocIp illisible;
  illisible.Plage = {QByteArray(5, '\x01'), QByteArray(5, '\x02')};
  edition.BlocsIp = {BlocEssai(u"192.168.1.0/24"_s), illisible, BlocEssai(u"fd00::/64"_s)};
  edition.ConstruireDonneesAffichage();
  EXPECT_EQ(edition.NombreBlocsIp, 3);
  EXPECT_EQ(edition.NomsBlocsIp, (QStringList{u"192.168.1.0/24"_s, u"Adresse IP invalide."_s, u"fd00::/64"_s}));
  EXPECT_EQ(edition.HintsBlocsIp.at(0), u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s);
  EXPECT_TRUE(edition.HintsBlocsIp.at(1).isEmpty());
  EXPECT_EQ(edition.HintsBlocsIp.at(2), u"Adresses IP de fd00:0000:0000:0000:0000:0000:0000:0000 à "
                                        u"fd00:0000:0000:0000:ffff:ffff:ffff:ffff"_s);
  // Outside the blocks, nothing.
  edition.SupprimerBlocIp(-1);
  edition.SupprimerBlocIp(3);
  EXPECT_EQ(edition.NombreBlocsIp, 3);
  edition.SupprimerBlocIp(1);
  EXPECT_EQ(edition.NomsBlocsIp, (QStringList{u"192.168.1.0/24"_s, u"fd00::/64"_s}));
  EXPECT_EQ(edition.BlocsIp.size(), 2);
  EXPECT_EQ(edition.HintsBlocsIp.size(), 2);
}

TEST(EditionBlocsIp, UnBlocEditeQuiToucheSonVoisinEstFusionne) {
  TypeEditionBlocsIp edition;
  edition.BlocsIp = {BlocEssai(u"10.0.0.0/31"_s), BlocEssai(u"10.0.0.4/30"_s), BlocEssai(u"192.168.0.0/24"_s)};
  edition.ConstruireDonneesAffichage();
  QStringList charges;
  {
    TExecutionEssai execution([&](TFicheAjoutePlageIP& AFiche) {
      charges << NomBlocIp(AFiche.BlocCourant());
      // The loaded block's own mask is chosen.
      EXPECT_EQ(AFiche.MasquesProposes().value(AFiche.icmbxMasque->currentIndex()).section(u';', 0, 0), u"/31"_s);
      AFiche.ChoisirMasque(2);
      return mrOk;
    });
    ASSERT_TRUE(edition.EditerBlocIp(nullptr, 0));
  }
  EXPECT_EQ(charges, QStringList{u"10.0.0.0/31"_s});
  EXPECT_EQ(edition.NomsBlocsIp, (QStringList{u"10.0.0.0/29"_s, u"192.168.0.0/24"_s}));
  // A range added beside the last block joins it; an index outside the blocks adds.
  {
    TExecutionEssai execution([](TFicheAjoutePlageIP& AFiche) {
      AFiche.ChoisirModePlage(true);
      AFiche.SaisirAdressePlage(true, u"192.168.1.0"_s);
      AFiche.SaisirAdressePlage(false, u"192.168.1.255"_s);
      return mrOk;
    });
    ASSERT_TRUE(edition.EditerBlocIp(nullptr, 7));
  }
  EXPECT_EQ(edition.NomsBlocsIp, (QStringList{u"10.0.0.0/29"_s, u"192.168.0.0/23"_s}));
  // Cancel leaves the blocks.
  {
    TExecutionEssai execution([](TFicheAjoutePlageIP& AFiche) {
      AFiche.SaisirAdresseBloc(u"1.1.1.1"_s);
      return mrCancel;
    });
    EXPECT_FALSE(edition.EditerBlocIp(nullptr, -1));
  }
  EXPECT_EQ(NomsBlocs(edition.BlocsIp), (QStringList{u"10.0.0.0/29"_s, u"192.168.0.0/23"_s}));
}

}  // namespace
