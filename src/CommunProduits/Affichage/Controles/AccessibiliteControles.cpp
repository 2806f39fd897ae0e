#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The property that carries the role a widget is read as.
constexpr char ProprieteRoleAccessible[] = "orqRoleAccessible";
// The property that carries the help sheet a button opens.
constexpr char ProprieteFicheAide[] = "orqFicheAide";

// A drawn check box or radio button: read as its kind, checked or not, and pressed by the reader's action.
class TAccessibleCoche : public QAccessibleWidget {
 public:
  explicit TAccessibleCoche(TQzBoutonCocheHtml* ACoche)
      : QAccessibleWidget(ACoche, ACoche->Etat().Radio ? QAccessible::RadioButton : QAccessible::CheckBox) {
    addControllingSignal(u"clicked(bool)"_s);
  }
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty())
      return NomAccessibleCaption(Coche()->Caption(), Coche()->HTMLCaption());
    return QAccessibleWidget::text(AGenre);
  }
  QAccessible::State state() const override {
    QAccessible::State etat = QAccessibleWidget::state();
    etat.checkable = true;
    etat.checked = Coche()->Etat().Coche && !Coche()->Etat().Grise;
    etat.checkStateMixed = Coche()->Etat().Grise;
    return etat;
  }
  QStringList actionNames() const override {
    return QStringList{Coche()->Etat().Radio ? pressAction() : toggleAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& AAction) override {
    if (AAction == pressAction() || AAction == toggleAction()) {
      if (widget()->isEnabled()) Coche()->click();
      return;
    }
    QAccessibleWidget::doAction(AAction);
  }

 private:
  TQzBoutonCocheHtml* Coche() const { return static_cast<TQzBoutonCocheHtml*>(widget()); }
};

// A hint as a screen reader says it: a rich hint's text without its marker, its width and its markup.
QString TexteDeBulle(const QString& AHint) {
  if (!EstTexteHtml(AHint)) return AHint;
  int32_t largeur = 0;
  return HtmlVersTexte(ExtraireTexteHtml(AHint, largeur, 0));
}

// The first line of a widget's tooltip, as a screen reader says it.
QString PremiereLigneBulle(const QWidget* AWidget) {
  return TexteDeBulle(AWidget->toolTip()).section(u'\n', 0, 0).trimmed();
}

// The title of the help sheet AWidget opens, when it opens one: what the sheet's box shows at its top.
QString TitreFicheAide(const QWidget* AWidget) {
  const QString fiche = AWidget->property(ProprieteFicheAide).toString();
  if (fiche.isEmpty() || !TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) return {};
  const IPtr<IMonsieurFiche> fiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true);
  return fiches ? fiches->GetTitreFiche(fiche) : QString();
}

// A drawn image button: a button named by its caption, or when it shows only a picture by its hint, else by the
// title of the help sheet it opens (the "?" buttons).
class TAccessibleBoutonImage : public QAccessibleWidget {
 public:
  explicit TAccessibleBoutonImage(TQzFlatBoutonImage* ABouton) : QAccessibleWidget(ABouton, QAccessible::Button) {}
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (QString caption = NomAccessibleCaption(Bouton()->Caption(), false); !caption.isEmpty()) return caption;
      if (QString bulle = TexteDeBulle(Bouton()->Hint()).section(u'\n', 0, 0).trimmed(); !bulle.isEmpty())
        return bulle;
      if (QString bulle = PremiereLigneBulle(widget()); !bulle.isEmpty()) return bulle;
      return TitreFicheAide(widget());
    }
    return QAccessibleWidget::text(AGenre);
  }
  QAccessible::State state() const override {
    QAccessible::State etat = QAccessibleWidget::state();
    etat.pressed = Bouton()->EstEnfonce();
    return etat;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& AAction) override {
    if (AAction == pressAction()) {
      if (widget()->isEnabled()) Bouton()->Click();
      return;
    }
    QAccessibleWidget::doAction(AAction);
  }

 private:
  TQzFlatBoutonImage* Bouton() const { return static_cast<TQzFlatBoutonImage*>(widget()); }
};

// The label that names AControle beside it: the label whose buddy it is (or its panel), looked for among the
// children of its ancestors, where a page lays them out.
const QLabel* LibelleDuControle(const QWidget* AControle) {
  const QWidget* panneau = AControle->parentWidget();
  for (const QWidget* w = panneau; w; w = w->isWindow() ? nullptr : w->parentWidget())
    for (const QLabel* libelle : w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (libelle->buddy() && (libelle->buddy() == AControle || libelle->buddy() == panneau)) return libelle;
  return nullptr;
}

QString TexteDuLibelle(const QLabel* ALibelle) {
  const bool html = ALibelle->textFormat() == Qt::RichText ||
                    (ALibelle->textFormat() == Qt::AutoText && Qt::mightBeRichText(ALibelle->text()));
  return NomAccessibleCaption(ALibelle->text(), html);
}

// Whether AConteneur holds a drawn list besides AListe (one inside the other is the same list: a selection list and
// its grid).
bool AutreListeDans(const QWidget* AConteneur, const QWidget* AListe) {
  for (const QWidget* autre : AConteneur->findChildren<QWidget*>())
    if (autre != AListe && !autre->isAncestorOf(AListe) && !AListe->isAncestorOf(autre) &&
        autre->property(ProprieteRoleAccessible).toInt() == QAccessible::Table)
      return true;
  return false;
}

// The caption of the tab AListe is the only drawn list of; empty for a list outside a tab widget's page.
QString CaptionDeLOngletDeLaListe(const QWidget* AListe) {
  for (const QWidget* w = AListe; w && !w->isWindow(); w = w->parentWidget()) {
    const auto* pile = qobject_cast<const QStackedWidget*>(w->parentWidget());
    const auto* onglets = pile ? qobject_cast<const QTabWidget*>(pile->parentWidget()) : nullptr;
    if (!onglets) continue;
    const int index = onglets->indexOf(const_cast<QWidget*>(w));
    if (index < 0 || AutreListeDans(w, AListe)) return {};
    return NomAccessibleCaption(onglets->tabText(index), false);
  }
  return {};
}

// The title of the dialog AListe is the only drawn list of, where the list is the dialog's content; empty for a list
// of the main window or beside another list.
QString TitreDuDialogueDeLaListe(const QWidget* AListe) {
  const QWidget* fenetre = AListe->window();
  if (fenetre == AListe || fenetre == FichePrincipale() || AutreListeDans(fenetre, AListe)) return {};
  return fenetre->windowTitle();
}

// A drawn list: a table named, when it has no name of its own, by the label shown beside it, so that the name
// follows the label's text as the page changes it; without one, the list that is a tab's content by the tab's
// caption, the list that is a dialog's content by the dialog's title.
class TAccessibleListe : public QAccessibleWidget {
 public:
  explicit TAccessibleListe(QWidget* AListe) : QAccessibleWidget(AListe, QAccessible::Table) {}
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (const QLabel* libelle = LibelleDuControle(widget())) return TexteDuLibelle(libelle);
      // A frame that takes the keyboard for the list inside it is named as that list.
      if (QAccessibleInterface* interieure = ListeInterieure(); interieure) return interieure->text(AGenre);
      if (QString onglet = CaptionDeLOngletDeLaListe(widget()); !onglet.isEmpty()) return onglet;
      return TitreDuDialogueDeLaListe(widget());
    }
    return QAccessibleWidget::text(AGenre);
  }

 private:
  QAccessibleInterface* ListeInterieure() const {
    for (QWidget* w : widget()->findChildren<QWidget*>())
      if (w->property(ProprieteRoleAccessible).toInt() == QAccessible::Table)
        return QAccessible::queryAccessibleInterface(w);
    return nullptr;
  }
};

// A drawn HTML text that takes the keyboard (a message's text, to select and copy it): read as a text that cannot
// be edited, named by its label, else by the text itself.
class TAccessibleTexteHtml : public QAccessibleWidget {
 public:
  explicit TAccessibleTexteHtml(TQzCustomHTMLViewer* ATexte) : QAccessibleWidget(ATexte, QAccessible::StaticText) {}
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (const QLabel* libelle = LibelleDuControle(widget())) return TexteDuLibelle(libelle);
      return Texte();
    }
    if (AGenre == QAccessible::Value) return Texte();
    return QAccessibleWidget::text(AGenre);
  }
  QAccessible::State state() const override {
    QAccessible::State etat = QAccessibleWidget::state();
    etat.readOnly = true;
    etat.multiLine = true;
    return etat;
  }

 private:
  QString Texte() const { return static_cast<TQzCustomHTMLViewer*>(widget())->TexteBrut().simplified(); }
};

// A drawn field that opens its input on a click: read as its kind, named by its label and the value it shows.
class TAccessibleChampPanneau : public QAccessibleWidget {
 public:
  TAccessibleChampPanneau(TQzPanelEdit* AChamp, QAccessible::Role ARole) : QAccessibleWidget(AChamp, ARole) {}
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      const QString valeur = static_cast<TQzPanelEdit*>(widget())->Caption();
      // Without a label beside it, the field is named by its hint, as the pointer shows it.
      const QLabel* libelle = LibelleDuControle(widget());
      const QString nom = libelle ? TexteDuLibelle(libelle) : PremiereLigneBulle(widget());
      return nom.isEmpty() ? valeur : valeur.isEmpty() ? nom : nom + u' ' + valeur;
    }
    if (AGenre == QAccessible::Value) return static_cast<TQzPanelEdit*>(widget())->Caption();
    return QAccessibleWidget::text(AGenre);
  }
};

QAccessibleInterface* FabriqueAccessibleControles(const QString&, QObject* AObjet) {
  auto* widget = qobject_cast<QWidget*>(AObjet);
  if (!widget) return nullptr;
  const QVariant role = widget->property(ProprieteRoleAccessible);
  if (!role.isValid()) return nullptr;
  if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(widget)) return new TAccessibleCoche(coche);
  if (auto* bouton = dynamic_cast<TQzFlatBoutonImage*>(widget)) return new TAccessibleBoutonImage(bouton);
  if (auto* champ = dynamic_cast<TQzPanelEdit*>(widget))
    return new TAccessibleChampPanneau(champ, static_cast<QAccessible::Role>(role.toInt()));
  if (auto* texte = dynamic_cast<TQzCustomHTMLViewer*>(widget)) return new TAccessibleTexteHtml(texte);
  if (role.toInt() == QAccessible::Table) return new TAccessibleListe(widget);
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

QString NomAccessibleCaption(const QString& ACaption, bool AHtml) {
  if (AHtml) return QTextDocumentFragment::fromHtml(ACaption).toPlainText().simplified();
  QString nom;
  nom.reserve(ACaption.size());
  // "&&" is a shown "&"; a single "&" marks the accelerator.
  for (qsizetype i = 0; i < ACaption.size(); ++i) {
    if (ACaption[i] == u'&' && i + 1 < ACaption.size()) ++i;
    else if (ACaption[i] == u'&') continue;
    nom += ACaption[i];
  }
  return nom;
}

void InstallerAccessibiliteControle(QWidget* AWidget, QAccessible::Role ARole) {
  static const bool installee = [] {
    QAccessible::installFactory(&FabriqueAccessibleControles);
    return true;
  }();
  (void)installee;
  AWidget->setProperty(ProprieteRoleAccessible, static_cast<int>(ARole));
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(AWidget);
  if (interface && interface->role() != ARole) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

void NommerParFicheAide(QWidget* ABouton, const QString& AFiche) { ABouton->setProperty(ProprieteFicheAide, AFiche); }
