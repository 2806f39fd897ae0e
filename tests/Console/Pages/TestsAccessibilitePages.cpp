// What a screen reader reads of the server pages' Tab stops, as the keyboard goes through them: the drawn check
// boxes and radio buttons read as such, with their caption and state, the drawn buttons and lists as their kind,
// and no stop the reader cannot tell from an empty area.
#include "ConsolePagesEssai.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/FabriquePagesConsole.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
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

TEST(AccessibilitePages, LesArretsDesPagesSeLisentCommeIlsSontDessines) {
  const QByteArray scenario = ScenarioCompletEssai();
  ASSERT_FALSE(scenario.isEmpty()) << "ORQ_FIXTURES";
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(scenario);
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port), false, u"admin"_s));
  int32_t cases = 0, radios = 0, champs = 0;
  for (const QString& code : {u"UTILISATEURSCONNECTES"_s, u"PARAMETRESCONNEXION"_s, u"PARAMETRESSECURITE"_s,
                              u"EMAILSSERVEUR"_s, u"MISEAJOUR"_s, u"JOURNALADMIN"_s, u"ADMINISTRATIONDISTANCE"_s}) {
    SCOPED_TRACE(code.toStdString());
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(code);
    ASSERT_TRUE(creer);
    std::unique_ptr<QWidget> page(creer(nullptr, console.Serveur.get()));
    page->resize(800, 600);
    page->show();
    for (const TArret& arret : ArretsTabulation(page.get())) {
      SCOPED_TRACE(arret.Classe.toStdString() + " " + arret.Nom.toStdString());
      EXPECT_NE(arret.Role, QAccessible::NoRole);
      EXPECT_NE(arret.Role, QAccessible::Client) << "a stop read as an area of nothing";
      // A button says what it does or what it holds: a port's field is not read as a bare number.
      if (arret.Role == QAccessible::Button) {
        EXPECT_TRUE(arret.Nom.contains(QRegularExpression(u"[[:alpha:]]"_s))) << "a button named by a number";
      }
      if (arret.Role == QAccessible::EditableText) {
        ++champs;
        EXPECT_FALSE(arret.Nom.trimmed().isEmpty()) << "a field the reader does not name";
      }
      if (arret.Classe == u"case"_s) {
        ++cases;
        EXPECT_EQ(arret.Role, QAccessible::CheckBox);
        EXPECT_FALSE(arret.Nom.isEmpty());
      } else if (arret.Classe == u"radio"_s) {
        ++radios;
        EXPECT_EQ(arret.Role, QAccessible::RadioButton);
        EXPECT_FALSE(arret.Nom.isEmpty());
      }
    }
  }
  EXPECT_GT(cases, 5);
  EXPECT_GT(radios, 0);
  EXPECT_GT(champs, 4);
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
  auto* radio = new TQzRadioButton(&fenetre);
  radio->SetCaption(u"Par bloc"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(radio)->role(), QAccessible::RadioButton);
}

}  // namespace
