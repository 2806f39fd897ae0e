// What a screen reader reads of the server pages' Tab stops, as the keyboard goes through them: the drawn check
// boxes and radio buttons read as such, with their caption and state, the drawn buttons and lists as their kind,
// and no stop the reader cannot tell from an empty area.
#include "ConsolePagesEssai.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "ServeursAdministres/FichierBaseEssai.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

struct TArret {
  QString Classe;
  QAccessible::Role Role = QAccessible::NoRole;
  QString Nom;
  bool Coche = false;
};

// The stops Tab reaches in APage, from its first one round to it again.
QList<TArret> ArretsTabulation(QWidget* APage) {
  QList<TArret> arrets;
  QWidget* premier = nullptr;
  for (QWidget* w = APage->nextInFocusChain(); w && w != APage; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(APage) || !w->isEnabled() || w->focusProxy()) continue;
    if (w == premier) break;
    if (!premier) premier = w;
    QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(w);
    TArret arret;
    arret.Classe = QString::fromLatin1(typeid(*w).name());
    if (lecture) {
      arret.Role = lecture->role();
      arret.Nom = lecture->text(QAccessible::Name);
      arret.Coche = lecture->state().checked;
    }
    if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(w)) arret.Classe = coche->Etat().Radio ? u"radio"_s : u"case"_s;
    arrets << arret;
  }
  return arrets;
}

// The stops of APage with each tab of its tab widgets shown in turn: the lists of a hidden tab are stops too.
QList<TArret> ArretsDeChaqueOnglet(QWidget* APage) {
  QList<TArret> arrets = ArretsTabulation(APage);
  for (QTabWidget* onglets : APage->findChildren<QTabWidget*>()) {
    for (int i = 1; i < onglets->count(); ++i) {
      onglets->setCurrentIndex(i);
      QApplication::processEvents();
      arrets << ArretsTabulation(APage);
    }
    onglets->setCurrentIndex(0);
  }
  return arrets;
}

struct TComptesArrets {
  int32_t Cases = 0, Radios = 0, Champs = 0, Listes = 0;
};

// What a screen reader reads of each stop of APage: its kind and a name.
void VerifierArrets(QWidget* APage, TComptesArrets& AComptes) {
  APage->resize(800, 600);
  APage->show();
  for (const TArret& arret : ArretsDeChaqueOnglet(APage)) {
    SCOPED_TRACE(arret.Classe.toStdString() + " " + arret.Nom.toStdString());
    EXPECT_NE(arret.Role, QAccessible::NoRole);
    EXPECT_NE(arret.Role, QAccessible::Client) << "a stop read as an area of nothing";
    // A stop says what it is: a list by the label or the title shown beside it.
    EXPECT_FALSE(arret.Nom.trimmed().isEmpty()) << "a stop the reader does not name";
    // A button says what it does or what it holds: a port's field is not read as a bare number.
    if (arret.Role == QAccessible::Button) {
      EXPECT_TRUE(arret.Nom.contains(QRegularExpression(u"[[:alpha:]]"_s))) << "a button named by a number";
    }
    if (arret.Role == QAccessible::EditableText) ++AComptes.Champs;
    if (arret.Role == QAccessible::Table) ++AComptes.Listes;
    if (arret.Classe == u"case"_s) {
      ++AComptes.Cases;
      EXPECT_EQ(arret.Role, QAccessible::CheckBox);
    } else if (arret.Classe == u"radio"_s) {
      ++AComptes.Radios;
      EXPECT_EQ(arret.Role, QAccessible::RadioButton);
    }
  }
}

TEST(AccessibilitePages, LesArretsDesPagesSeLisentCommeIlsSontDessines) {
  const QByteArray scenario = ScenarioCompletEssai();
  ASSERT_FALSE(scenario.isEmpty()) << "ORQ_FIXTURES";
  TComptesArrets comptes;
  {
    TConsolePagesEssai console;
    TProgrammePagesEssai programme(scenario);
    ASSERT_NE(programme.Port, 0);
    ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port), false, u"admin"_s));
    for (const QString& code : {u"UTILISATEURSCONNECTES"_s, u"PARAMETRESCONNEXION"_s, u"PARAMETRESSECURITE"_s,
                                u"EMAILSSERVEUR"_s, u"MISEAJOUR"_s, u"JOURNALADMIN"_s, u"ADMINISTRATIONDISTANCE"_s}) {
      SCOPED_TRACE(code.toStdString());
      const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(code);
      ASSERT_TRUE(creer);
      std::unique_ptr<QWidget> page(creer(nullptr, console.Serveur.get()));
      VerifierArrets(page.get(), comptes);
    }
  }
  {
    // The backup page reads the server's base through the console's family server.
    SCOPED_TRACE("SAUVEGARDEETARCHIVAGE");
    QJsonObject avecLogin = QJsonDocument::fromJson(scenario).object();
    avecLogin[u"login"_s] = QJsonDocument::fromJson(R"({"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]})")
                                .object();
    TProgrammePagesEssai programme(QJsonDocument(avecLogin).toJson());
    ASSERT_NE(programme.Port, 0);
    fichier_base_essai::TConsoleFichierBaseEssai essai(programme.Port);
    ASSERT_TRUE(essai.Connecter());
    essai.FichierBase()->Actualiser();
    std::unique_ptr<QWidget> page(
        TFabriqueInstanciateursPagesConsole::CreateurPage(u"SAUVEGARDEETARCHIVAGE"_s)(nullptr, &essai.Serveur()));
    VerifierArrets(page.get(), comptes);
  }
  EXPECT_GT(comptes.Cases, 5);
  EXPECT_GT(comptes.Radios, 0);
  EXPECT_GT(comptes.Champs, 4);
  // The users, the security page's address blocks, its connections and its journal, the journal page and the remote
  // administration.
  EXPECT_GE(comptes.Listes, 8);
}

// A drawn check box says its caption without its markup and accelerator, its state, and toggles by the reader's action.
TEST(AccessibilitePages, UneCaseDessineeDitSonEtatEtSeCocheParLeLecteur) {
  QWidget fenetre;
  auto* caseHtml = new TQzCheckBox(&fenetre);
  caseHtml->SetHTMLCaption(true);
  caseHtml->SetCaption(u"Activer <b>l'envoi</b>"_s);
  auto* caseTexte = new TQzCheckBox(&fenetre);
  caseTexte->SetCaption(u"&Filtrage && contrôle"_s);
  QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(caseHtml);
  ASSERT_NE(lecture, nullptr);
  EXPECT_EQ(lecture->role(), QAccessible::CheckBox);
  EXPECT_EQ(lecture->text(QAccessible::Name), u"Activer l'envoi"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(caseTexte)->text(QAccessible::Name), u"Filtrage & contrôle"_s);
  EXPECT_TRUE(lecture->state().checkable);
  EXPECT_FALSE(lecture->state().checked);
  ASSERT_NE(lecture->actionInterface(), nullptr);
  lecture->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(caseHtml->Checked());
  EXPECT_TRUE(lecture->state().checked);
  // An image button without caption is named by its hint; a rich hint by its text, without its marker and markup.
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetHint(u"<talmeohtml!>[0]Zoom : maintenir la touche Ctrl<ul><li>Molette souris</li></ul>"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(bouton)->text(QAccessible::Name),
            u"Zoom : maintenir la touche Ctrl Molette souris"_s);
  auto* radio = new TQzRadioButton(&fenetre);
  radio->SetCaption(u"Par bloc"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(radio)->role(), QAccessible::RadioButton);
}

}  // namespace
