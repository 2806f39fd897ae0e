/*
 * Builds the banner shown for an administered server: its state, an action button, the path of its
 * base and the file commands, with the menu descriptions that expose them. A factory at the end
 * creates the product banner, binds it to the server, then collects its menus. The server reports
 * back through a reference-counted relay, whose calls rebind the button and refresh labels,
 * buttons and the recent-bases menu. In the other direction, the file commands ask for the login,
 * then call the file service or an extension looked up at that moment.
 */
#include "Console/FrameBandeauServeurOrq.h"

#include "Application/ConstNetBase.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/FicheAProposDe.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "Plateforme/Format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Endings that ActionRechercherBase hands to RechercherBase. Zip files are listed by two-part
// endings, ".arch.zip" and ".sauv.zip", so a bare ".zip" is not among them.
QStringList ExtensionsRechercheBase() {
  return {QStringLiteral(".orq"),      QStringLiteral(".archs"), QStringLiteral(".sauvs"), QStringLiteral(".arch.zip"),
          QStringLiteral(".sauv.zip"), QStringLiteral(".sauv"),  QStringLiteral(".bak")};
}

namespace {

// The state label that opens a page when clicked.
class TLabelCliquableBandeau : public QLabel {
 public:
  using QLabel::QLabel;
  // May stay empty: the release handler tests it, and a click then does nothing.
  std::function<void()> SurClic;

 protected:
  // Counts as a click when the left button is released inside the label, so dragging out before
  // releasing cancels it. The event position and rect() are both in the label's own coordinates,
  // which is why they compare directly.
  void mouseReleaseEvent(QMouseEvent* AEvenement) override {
    if (AEvenement->button() == Qt::LeftButton && rect().contains(AEvenement->position().toPoint()) && SurClic)
      SurClic();
  }
};

// The base's path, shortened in its middle when the room is short; text() keeps it whole.
class TLabelCheminBandeau : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Replaces QLabel's painting altogether, so the text is drawn plain, on one line. The cut is
  // computed from the current width at each paint and never stored: a 300-pixel path in a
  // 200-pixel label keeps its two ends around an ellipsis, and comes back whole once the label is
  // widened and repainted.
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setFont(font());
    peintre.setPen(palette().color(QPalette::WindowText));
    const QRect zone = contentsRect();
    peintre.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, zone.width()));
  }
};

// Works on a copy, so the widget's own font, from which the sizes 24 and 12 are derived, is left
// as it was.
QFont PoliceBandeau(const QFont& ABase, int32_t ATaille) {
  QFont police = ABase;
  police.setPointSize(ATaille);
  police.setBold(true);
  return police;
}

}  // namespace

// The banner as the server's subscriber and refreshed object: the server must not keep the frame alive.
class TFrameBandeauServeurDonneesBvk::TRelais : public TObjetInterfacable,
                                                public IActualisable,
                                                public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TRelais, TObjetInterfacable, IActualisable, IAbonneGestionServeurAdministre)

 public:
  // The object is freed at its last release, so a reference still held by the server can outlive
  // the banner. From then on FFrame is null and the notifications do nothing.
  explicit TRelais(TFrameBandeauServeurDonneesBvk* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  void Actualiser() override {
    if (FFrame) FFrame->Actualiser();
  }
  // LierBoutonAction ends with Actualiser, so a signal refreshes the whole banner and not just the
  // button.
  void SurSignalement(TGestionServeurAdministre*) override {
    if (FFrame) FFrame->LierBoutonAction();
  }
  void SurChangementEtat(TGestionServeurAdministre*) override {
    if (FFrame) FFrame->SurChangementEtat();
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  // Called by the frame's destructor before it unsubscribes, so that a notification arriving in
  // between no longer reaches a frame being destroyed.
  void Detacher() { FFrame = nullptr; }

 private:
  // A guarded pointer without ownership: Qt clears it with the frame, even where Detacher was not
  // called.
  QPointer<TFrameBandeauServeurDonneesBvk> FFrame;
};

// Builds the widgets first, then the actions, then their handlers, which capture pointers to both.
// No server is known yet: the labels and the button states get their real values from SetServeur.
// The relay receives `this` before the body runs, which works because its constructor just stores
// the pointer.
TFrameBandeauServeurDonneesBvk::TFrameBandeauServeurDonneesBvk(QWidget* AOwner, TColor ACouleurFond)
    : QWidget(AOwner), FRelais(CreerInterface<TRelais>(this)) {
  setObjectName(QStringLiteral("FrameBandeauServeurDonnees"));
  setFixedHeight(Hauteur);
  // With clNone the banner keeps its inherited background. Otherwise autoFillBackground is needed
  // as well as the palette, since Qt does not paint a child widget's Window colour without it.
  if (ACouleurFond != clNone) {
    QPalette fond = palette();
    fond.setColor(QPalette::Window, TColorVersQColor(ACouleurFond));
    setPalette(fond);
    setAutoFillBackground(true);
  }
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(5, 0, 5, 0);
  disposition->setSpacing(0);

  FPanelEtat = new QWidget(this);
  FPanelEtat->setObjectName(QStringLiteral("PanelEtat"));
  FPanelEtat->setFixedHeight(35);
  auto* dispositionEtat = new QHBoxLayout(FPanelEtat);
  dispositionEtat->setContentsMargins(0, 0, 5, 0);
  FLabelEtat = new QLabel(FPanelEtat);
  FLabelEtat->setObjectName(QStringLiteral("LabelEtat"));
  FLabelEtat->setFont(PoliceBandeau(font(), 24));
  // Shares the row with FLabelEtat: AfficherEtat shows one of the two and hides the other, so this
  // red one starts hidden.
  auto* etatEcoute = new TLabelCliquableBandeau(FrameBandeauServeurBravik_RS_ProblemePublication, FPanelEtat);
  etatEcoute->SurClic = [this] { CliquerEtatEcoute(); };
  FLabelEtatEcoute = etatEcoute;
  FLabelEtatEcoute->setObjectName(QStringLiteral("LabelEtatEcoute"));
  FLabelEtatEcoute->setFont(PoliceBandeau(font(), 24));
  FLabelEtatEcoute->setCursor(Qt::PointingHandCursor);
  QPalette rouge = FLabelEtatEcoute->palette();
  rouge.setColor(QPalette::WindowText, Qt::red);
  FLabelEtatEcoute->setPalette(rouge);
  FLabelEtatEcoute->hide();
  FBtnAction = new QPushButton(FPanelEtat);
  FBtnAction->setObjectName(QStringLiteral("BtnAction"));
  FBtnAction->hide();
  // Connected once, and reads FActionBouton at click time. LierBoutonAction can therefore point
  // the button at another action without touching this connection.
  connect(FBtnAction, &QPushButton::clicked, this, [this] {
    if (FActionBouton) FActionBouton->trigger();
  });
  dispositionEtat->addWidget(FLabelEtat);
  dispositionEtat->addWidget(FLabelEtatEcoute);
  dispositionEtat->addStretch(1);
  dispositionEtat->addWidget(FBtnAction);
  disposition->addWidget(FPanelEtat);

  auto* panelBase = new QWidget(this);
  panelBase->setObjectName(QStringLiteral("PanelBase"));
  panelBase->setFixedHeight(33);
  QPalette blanc = panelBase->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  panelBase->setPalette(blanc);
  panelBase->setAutoFillBackground(true);
  auto* dispositionBase = new QHBoxLayout(panelBase);
  dispositionBase->setContentsMargins(5, 0, 5, 0);
  FLabelNomBase = new TLabelCheminBandeau(panelBase);
  FLabelNomBase->setObjectName(QStringLiteral("LabelNomBase"));
  FLabelNomBase->setFont(PoliceBandeau(font(), 12));
  // The full path must not dictate the banner's width. A zero minimum and the Ignored policy make
  // the layout disregard the label's size hint, and the paint handler then shortens the text to
  // the room that is left.
  FLabelNomBase->setMinimumWidth(0);
  FLabelNomBase->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dispositionBase->addWidget(FLabelNomBase, 1);
  // Makes a 28 by 28 button and appends it to the row, so the order of the calls is the order on
  // screen. An image that the resources do not hold is skipped, leaving the button without one.
  // The hint given here is a first value, replaced by ActualiserBoutonsBase.
  const auto bouton = [panelBase, dispositionBase](const char* nom, const char* image, const QString& bulle) {
    auto* b = new TQzFlatBoutonImage(panelBase);
    b->setObjectName(QString::fromLatin1(nom));
    b->resize(28, 28);
    b->setFixedSize(28, 28);
    b->SetButtonStates(TypeButtonStates::bs1Etat);
    if (!ImageRessourceConsole(QString::fromLatin1(image)).isNull()) b->SetImagePng(QString::fromLatin1(image));
    b->SetHint(bulle);
    b->setAccessibleDescription(bulle);
    dispositionBase->addWidget(b);
    return b;
  };
  FReouvreBtn = bouton("ReouvreBtn", "ConsoleSystemeRouvrir", FrameBandeauServeurBravik_RS_HintRouvrirBase);
  FBtnOuvrirBase = bouton("BtnOuvrirBase", "ConsoleSystemeOuvrir", FrameBandeauServeurBravik_RS_HintOuvrirBase);
  FBtnCreerBase = bouton("BtnCreerBase", "ConsoleSystemeNouveau", FrameBandeauServeurBravik_RS_HintCreerBase);
  disposition->addWidget(panelBase);
  // Takes up the height left under the two fixed panels, which keeps them at the top of the
  // banner.
  disposition->addStretch(1);
  FPopupReouvrir = new TQzPopupMenu(this);
  FPopupReouvrir->setObjectName(QStringLiteral("PopupReouvrir"));

  // The file commands, each after the authentication check.
  ActionOuvrirBase = CreerAction("ActionOuvrirBase", FrameBandeauServeurBravik_RS_OuvrirBase);
  ActionReouvrirBase = CreerAction("ActionReouvrirBase", FrameBandeauServeurBravik_RS_RouvrirBase);
  ActionNouvelleBase = CreerAction("ActionNouvelleBase", FrameBandeauServeurBravik_RS_NouvelleBase);
  ActionOuvrirBaseExemple =
      CreerAction("ActionOuvrirBaseExemple", ImplGestionOuvertureBasesExemples_RS_OuvrirBaseExemple);
  ActionFermerBase = CreerAction("ActionFermerBase", FrameBandeauServeurBravik_RS_FermerBase);
  ActionEnregistrer = CreerAction("ActionEnregistrer", FrameBandeauServeurBravik_RS_Enregistrer);
  ActionEnregistrerSous = CreerAction("ActionEnregistrerSous", FrameBandeauServeurBravik_RS_EnregistrerSous);
  ActionCreerUneCopieDeLaBase =
      CreerAction("ActionCreerUneCopieDeLaBase", FrameBandeauServeurBravik_RS_CreerUneCopieDeLaBase);
  // The two archive formats each appear twice, once to recover and once to make an archive. The
  // flag passed to LibelleFormatChiffre is false for the first use and true for the second.
  ActionRecupererBaseChiffree = CreerAction("ActionRecupererBaseChiffree", LibelleFormatChiffre(false));
  ActionRecupererBaseCompactee = CreerAction("ActionRecupererBaseCompactee", Const_NetBase_RS_FormatCompresse);
  ActionDechiffrerSeulement = CreerAction("ActionDechiffrerSeulement", Const_NetBase_RS_DechiffrerSeulement);
  ActionFabriquerArchiveBaseCompressee =
      CreerAction("ActionFabriquerArchiveBaseCompressee", Const_NetBase_RS_FormatCompresse);
  ActionFabriquerArchiveBaseChiffree = CreerAction("ActionFabriquerArchiveBaseChiffree", LibelleFormatChiffre(true));
  ActionRechercherBase = CreerAction("ActionRechercherBase", FrameBandeauServeurBravik_RS_RechercherUneBase);
  ActionExportAutoSocleENT =
      CreerAction("ActionExportAutoSocleENT", FrameBandeauServeurBravik_RS_ExportAutomatiseSocleENT);
  // These two have no caption of their own: it is copied from the server's action at each update.
  ActionArretApplication =
      CreerActionRelais("ActionArretApplication", &IServeurProduitAdministre::ActionArretApplication);
  ActionServiceWindows = CreerActionRelais("ActionServiceWindows", &IServeurProduitAdministre::ActionServiceWindows);

  // Turns a method of the file service into an OnExecute handler. The method pointer is captured
  // by value because the handler runs long after this constructor has returned; the service itself
  // is fetched at each run by CommandeFichier.
  const auto fichier = [this](void (IGestionASFichierBase::*AOperation)()) {
    return [this, AOperation](TActionMenu*) {
      CommandeFichier([AOperation](IGestionASFichierBase& f) { (f.*AOperation)(); });
    };
  };
  ActionOuvrirBase->OnExecute = fichier(&IGestionASFichierBase::Ouvrir);
  ActionNouvelleBase->OnExecute = fichier(&IGestionASFichierBase::Nouvelle);
  ActionFermerBase->OnExecute = fichier(&IGestionASFichierBase::Fermer);
  ActionEnregistrer->OnExecute = fichier(&IGestionASFichierBase::Enregistrer);
  ActionEnregistrerSous->OnExecute = fichier(&IGestionASFichierBase::EnregistrerSous);
  ActionCreerUneCopieDeLaBase->OnExecute = fichier(&IGestionASFichierBase::CreerUneCopie);
  ActionDechiffrerSeulement->OnExecute = fichier(&IGestionASFichierBase::DechiffrerSeulement);
  // RecupererArchive and FabriquerArchive each serve both formats: true stands for the compressed
  // one, false for the encrypted one.
  ActionRecupererBaseCompactee->OnExecute = [this](TActionMenu*) {
    CommandeFichier([](IGestionASFichierBase& f) { f.RecupererArchive(true); });
  };
  ActionRecupererBaseChiffree->OnExecute = [this](TActionMenu*) {
    CommandeFichier([](IGestionASFichierBase& f) { f.RecupererArchive(false); });
  };
  ActionFabriquerArchiveBaseCompressee->OnExecute = [this](TActionMenu*) {
    CommandeFichier([](IGestionASFichierBase& f) { f.FabriquerArchive(true); });
  };
  ActionFabriquerArchiveBaseChiffree->OnExecute = [this](TActionMenu*) {
    CommandeFichier([](IGestionASFichierBase& f) { f.FabriquerArchive(false); });
  };
  ActionOuvrirBaseExemple->OnExecute = [this](TActionMenu*) {
    // The extension is looked up before the login is asked for, so a user is not made to log in
    // for a command that cannot run.
    if (const auto commandes = Commandes(); commandes && Authentifier()) commandes->OuvrirBaseExemple(FServeur);
  };
  ActionRechercherBase->OnExecute = [this](TActionMenu*) {
    if (const auto commandes = Commandes(); commandes && Authentifier())
      commandes->RechercherBase(FServeur, ExtensionsRechercheBase());
  };
  ActionExportAutoSocleENT->OnExecute = [this](TActionMenu*) {
    // The login comes last here too: without the export extension or the file service, the command
    // ends before asking for it.
    if (const auto commande = CommandeExport(); commande && FichierBase() && Authentifier())
      commande->OuvrirDialogueExport(FServeur, TypeExportGenre::ExportENT);
  };

  // A greyed command of the base's files says why under the pointer, as the banner's buttons do; the two archive
  // formats are named by their sub-menu.
  const auto gestionFichier = [this](TActionMenu* a) {
    // The caption is cleaned before it goes into the sentence: "&Open..." loses its mnemonic mark,
    // then its dots, and gives "Open". RaisonIndisponibilite tests the same three conditions as
    // OperationsFichierPermises, so the reason is empty exactly when the command is enabled. Keep
    // the two in step.
    a->setEnabled(OperationsFichierPermises());
    const bool archive = a == ActionRecupererBaseChiffree || a == ActionRecupererBaseCompactee;
    const QString commande = archive ? Const_NetBase_RS_RecupererUneArchive.Texte()
                                     : a->text().remove(u'&').remove(QStringLiteral("...")).trimmed();
    a->RaisonIndisponible = RaisonIndisponibilite(commande);
  };
  // The sample-base command is left out of this list because its handler first sets its
  // visibility, then calls the same function.
  for (TActionMenu* action :
       {ActionOuvrirBase, ActionNouvelleBase, ActionRecupererBaseChiffree, ActionRecupererBaseCompactee})
    action->OnUpdate = gestionFichier;
  ActionOuvrirBaseExemple->OnUpdate = [gestionFichier](TActionMenu* a) {
    a->setVisible(static_cast<bool>(Commandes()));
    gestionFichier(a);
  };
  // Without a recent-bases list the popup stays empty, so the command stays disabled.
  ActionReouvrirBase->OnUpdate = [this](TActionMenu* a) {
    a->setEnabled(Accessible() && !(BaseOuverte() && Etat()[6]) && !FPopupReouvrir->actions().isEmpty());
  };
  // Closing and saving look at flag 6 alone, whereas EnService needs flags 4, 5 and 6. With flag 6
  // set and flag 5 clear, the server is not in service by that test, yet an open base can be
  // neither closed nor saved from here.
  ActionFermerBase->OnUpdate = [this](TActionMenu* a) { a->setEnabled(Accessible() && BaseOuverte() && !Etat()[6]); };
  // The service pointer is tested before BaseModifiee is asked, since a server may have no file
  // service.
  ActionEnregistrer->OnUpdate = [this](TActionMenu* a) {
    const auto f = FichierBase();
    a->setEnabled(Accessible() && BaseOuverte() && !Etat()[6] && f && f->BaseModifiee());
  };
  ActionEnregistrerSous->OnUpdate = [this](TActionMenu* a) { a->setEnabled(BaseOuverte() && !Etat()[6]); };
  // Flag 6 is not tested here, so copying stays possible where closing and saving are greyed.
  ActionCreerUneCopieDeLaBase->OnUpdate = [this](TActionMenu* a) { a->setEnabled(Accessible() && BaseOuverte()); };
  // The archive commands disappear instead of being greyed, so they need no reason text.
  const auto archive = [this](TActionMenu* a) { a->setVisible(Accessible() && FichierBase() && BaseOuverte()); };
  ActionFabriquerArchiveBaseCompressee->OnUpdate = archive;
  ActionFabriquerArchiveBaseChiffree->OnUpdate = archive;
  // Allowed while the base is in service, but not without the service of the server's files.
  ActionDechiffrerSeulement->OnUpdate = [this](TActionMenu* a) {
    // The reason is given for a reachable server whose file service is not offered. For a server
    // out of reach, the command is greyed with an empty reason.
    a->setEnabled(Accessible() && !FichiersNonProposes());
    a->RaisonIndisponible =
        a->isEnabled() || !Accessible()
            ? QString()
            : Format(FrameBandeauServeurBravik_RS_HintServiceNonPropose_S,
                     {a->text().remove(u'&').remove(QStringLiteral("...")).trimmed()});
  };
  // Hidden for a remote server or without the commands extension; when shown, it is greyed by the
  // same rule as opening a base.
  ActionRechercherBase->OnUpdate = [this](TActionMenu* a) {
    a->setVisible(FServeur && FServeur->EstLocal() && static_cast<bool>(Commandes()));
    a->setEnabled(OperationsFichierPermises());
  };
  ActionExportAutoSocleENT->OnUpdate = [this](TActionMenu* a) {
    const bool visible = Accessible() && BaseOuverte() && static_cast<bool>(CommandeExport());
    a->setVisible(visible);
    a->setEnabled(visible);
  };

  // The buttons call the handlers directly and do not go through the actions' OnUpdate. Their
  // enabling is therefore kept separately by ActualiserBoutonsBase, and a change to the rule for
  // opening or creating must hold in both places.
  FBtnOuvrirBase->SetOnClick([this](QObject*) { ActionOuvrirBase->OnExecute(ActionOuvrirBase); });
  FBtnCreerBase->SetOnClick([this](QObject*) { ActionNouvelleBase->OnExecute(ActionNouvelleBase); });
  FReouvreBtn->SetOnClick([this](QObject*) {
    const QPoint coin = FBtnCreerBase->mapToGlobal(QPoint(0, FBtnCreerBase->height()));
    FPopupReouvrir->Popup(coin.x(), coin.y());
  });
}

// The relay is detached first, so nothing the server sends while unsubscribing can reach this
// object. It is then withdrawn from both of the server's lists, mirroring the two registrations in
// SetServeur.
TFrameBandeauServeurDonneesBvk::~TFrameBandeauServeurDonneesBvk() {
  FRelais->Detacher();
  if (FServeur) {
    FServeur->EnleverActualisable(IPtr<IActualisable>(FRelais), false);
    FServeur->Desabonner(IPtr<IAbonneGestionServeurAdministre>(FRelais));
  }
  // Cut here, before the members go: the connected function reads FActionBouton and FBtnAction.
  disconnect(FLienBouton);
}

// The frame is the Qt parent, so it deletes the action. The handlers are left for the caller to
// set.
TActionMenu* TFrameBandeauServeurDonneesBvk::CreerAction(const char* ANom, const QString& ACaption) {
  auto* action = new TActionMenu(this, ACaption);
  action->setObjectName(QString::fromLatin1(ANom));
  FActions << action;
  return action;
}

// Follows the server's action: its caption, enabling and visibility; runs it.
TActionMenu* TFrameBandeauServeurDonneesBvk::CreerActionRelais(const char* ANom,
                                                               QAction* (IServeurProduitAdministre::*AAction)()) {
  TActionMenu* action = CreerAction(ANom, QString());
  // The source action is looked up at each update and each run, so the relay keeps no pointer that
  // could go stale. Without a source the action is hidden, and the function returns before reading
  // from it.
  action->OnUpdate = [this, AAction](TActionMenu* a) {
    IServeurProduitAdministre* produit = Produit();
    QAction* source = produit ? (produit->*AAction)() : nullptr;
    a->setVisible(source && source->isVisible());
    if (!source) return;
    a->setText(source->text());
    a->setEnabled(source->isEnabled());
  };
  action->OnExecute = [this, AAction](TActionMenu*) {
    IServeurProduitAdministre* produit = Produit();
    if (QAction* source = produit ? (produit->*AAction)() : nullptr) source->trigger();
  };
  return action;
}

// Binds the banner to its server; a null server leaves it unbound, with nothing subscribed. Call
// it once per banner, because an earlier server is not unsubscribed here. FContexteAssistance must
// be set beforehand, as the assistance provider receives it in this call.
void TFrameBandeauServeurDonneesBvk::SetServeur(TGestionServeurAdministre* AServeur) {
  FServeur = AServeur;
  if (!FServeur) return;
  FServeur->Abonner(IPtr<IAbonneGestionServeurAdministre>(FRelais));
  FServeur->AjouterActualisable(IPtr<IActualisable>(FRelais), false);
  // Also gives the first display, through the Actualiser call at its end.
  LierBoutonAction();
  if (const auto fabrique = TSingletonDictionnaireExtensions::Get<IFabriqueFournisseurAssistanceServeur>(true))
    FFournisseurAssistance = fabrique->CreerFournisseur(FServeur, FContexteAssistance);
}

// Without a server the flags are those of a default-made state, which spares the callers a null
// test.
TypeEtatServeur TFrameBandeauServeurDonneesBvk::Etat() const {
  return FServeur ? FServeur->GetEtat() : TypeEtatServeur{};
}

// All three flags are required: with 4 and 6 set but 5 clear, the answer is false.
bool TFrameBandeauServeurDonneesBvk::EnService() const {
  const TypeEtatServeur etat = Etat();
  return etat[4] && etat[5] && etat[6];
}

// A server that offers no service for its files greys them, its reason under the pointer, rather than answering
// each click with an error box.
bool TFrameBandeauServeurDonneesBvk::OperationsFichierPermises() const {
  return Accessible() && !EnService() && !FichiersNonProposes();
}

// A server without a file service gives false here, not true: this speaks of a service that exists
// and declares itself not offered. Callers that need the service itself test FichierBase
// separately.
bool TFrameBandeauServeurDonneesBvk::FichiersNonProposes() const {
  const auto fichier = FichierBase();
  return fichier && fichier->ServiceNonPropose();
}

// The first matching cause wins, in the order unreachable, in service, service not offered. For a
// server that is both in service and without an offered file service, the text is the in-service
// one. An empty result means that none of them applies.
QString TFrameBandeauServeurDonneesBvk::RaisonIndisponibilite(const QString& ACommande) const {
  if (!Accessible()) return Format(FrameBandeauServeurBravik_RS_HintIndisponibleInaccessible_S, {ACommande});
  if (EnService()) return Format(FrameBandeauServeurBravik_RS_HintIndisponibleEnService_S, {ACommande});
  if (FichiersNonProposes()) return Format(FrameBandeauServeurBravik_RS_HintServiceNonPropose_S, {ACommande});
  return QString();
}

// Null without a server, and possibly with one; the callers here test it before use.
IServeurProduitAdministre* TFrameBandeauServeurDonneesBvk::Produit() const {
  return FServeur ? ServeurProduit(FServeur) : nullptr;
}

IPtr<IGestionASFichierBase> TFrameBandeauServeurDonneesBvk::FichierBase() const {
  IServeurProduitAdministre* produit = Produit();
  return produit ? produit->GestionFichierBase() : IPtr<IGestionASFichierBase>();
}

// Looked up at each call and not kept, so the answer follows what is registered at that moment. An
// empty result hides or skips the commands that depend on it.
IPtr<ICommandesBandeauServeur> TFrameBandeauServeurDonneesBvk::Commandes() {
  return TSingletonDictionnaireExtensions::Get<ICommandesBandeauServeur>(true);
}

IPtr<ICommandeExportServeur> TFrameBandeauServeurDonneesBvk::CommandeExport() {
  return TSingletonDictionnaireExtensions::Get<ICommandeExportServeur>(true);
}

// Without a product the answer is a refusal, so commands guarded by it stop there.
bool TFrameBandeauServeurDonneesBvk::Authentifier() const {
  IServeurProduitAdministre* produit = Produit();
  return produit && produit->VerifierAuthentification();
}

// The common path of the file commands. The service is fetched after the login, and nothing
// happens if the login is refused or the service is absent. The command runs before this method
// returns, so a caller may pass a function that captures its locals by reference.
void TFrameBandeauServeurDonneesBvk::CommandeFichier(const std::function<void(IGestionASFichierBase&)>& ACommande) {
  if (!Authentifier()) return;
  if (const auto fichier = FichierBase()) ACommande(*fichier);
}

// Chooses which of the server's actions the button stands for: putting into service while the
// server is reachable, the Windows service action otherwise. The connection is remade only when
// that choice changes, so repeated notifications do not pile up connections.
void TFrameBandeauServeurDonneesBvk::LierBoutonAction() {
  IServeurProduitAdministre* produit = Produit();
  const bool accessible = Accessible();
  QAction* action = produit ? (accessible ? produit->ActionMiseEnService() : produit->ActionServiceWindows()) : nullptr;
  if (action != FActionBouton) {
    disconnect(FLienBouton);
    FActionBouton = action;
    // Copies the action's look onto the button. Qt answers toolTip() with the action's text when
    // no tooltip was set, so a tooltip equal to the text is dropped: it would just repeat the
    // caption.
    const auto suivre = [this] {
      if (!FActionBouton) return;
      FBtnAction->setText(FActionBouton->text());
      FBtnAction->setEnabled(FActionBouton->isEnabled());
      // Greyed, the command says why in its hint.
      FBtnAction->setToolTip(FActionBouton->toolTip() == FActionBouton->text() ? QString() : FActionBouton->toolTip());
      FBtnAction->setAccessibleDescription(FBtnAction->toolTip());
      FBtnAction->setVisible(FActionBouton->isVisible());
    };
    // The old link was cut above, so the button follows one action at a time. QAction::changed is
    // emitted for text, enabling and visibility alike, hence one function for them all.
    if (action) FLienBouton = connect(action, &QAction::changed, this, suivre);
    suivre();
  }
  // Needed when there is no action: the function above then returns early and would leave the
  // previous button showing.
  FBtnAction->setVisible(action && action->isVisible());
  // The shield marks the Windows service command for a user who is not an administrator. It is
  // removed as soon as the server is reachable, since the button then stands for another action.
  AfficherBouclier(!accessible && action && !EstAdministrateurWindows());
  Actualiser();
}

// With false the icon stays empty, and setting it clears an earlier shield.
void TFrameBandeauServeurDonneesBvk::AfficherBouclier(bool AAfficher) {
  QIcon bouclier;
  if (AAfficher) IconeBouclierSysteme(bouclier);
  FBtnAction->setIcon(bouclier);
}

void TFrameBandeauServeurDonneesBvk::SurChangementEtat() {
  LierBoutonAction();
  // A server that stops answering, or answers again, shows it at once: the refresh waits for that same server.
  AfficherEtat();
  if (!FServeur || !Accessible()) {
    // Rearms the initial page: the next time the server comes within reach, it will be asked for
    // again.
    FOngletInitialDemande = false;
    return;
  }
  // After every subscriber has seen the change: the window enables the strip of a server back in reach.
  const QPointer<TFrameBandeauServeurDonneesBvk> moi(this);
  const auto selectionner = [moi](QObject*) {
    if (moi) moi->SelectionnerOngletInitial();
  };
  if (const auto gestion = TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>(true))
    gestion->AjouterNotifyEvent(selectionner, this, false, true);
  else
    selectionner(nullptr);
}

// The connected users' page of a reachable server that shows no page.
void TFrameBandeauServeurDonneesBvk::SelectionnerOngletInitial() {
  auto* controle = FServeur ? dynamic_cast<TQzControleCollectionAffichage*>(FServeur->ControleAffichage()) : nullptr;
  if (!controle || !controle->EstActif() || !Accessible()) return;
  const auto* forme = dynamic_cast<const TFormePrincipaleAdminServeur*>(window());
  if (forme && (forme->FramePage() || forme->ChangementPageEnCours())) return;
  // Once per reach of the server: the states that follow (its base loaded…) do not ask again for a login the user
  // cancelled.
  if (FOngletInitialDemande) return;
  // Set before the page is requested, so that a state change arriving during that call does not
  // request it a second time.
  FOngletInitialDemande = true;
  controle->AfficherAdresse(QStringLiteral("UTILISATEURSCONNECTES"), true);
}

// The order matters. The recent-bases menu is filled before the buttons are set, because the
// reopen button depends on whether the popup has entries. AfficherEtat comes last, because it
// clears the path just written when the server is out of reach.
void TFrameBandeauServeurDonneesBvk::Actualiser() {
  if (!FServeur) return;
  if (const auto fichier = FichierBase()) {
    FLabelNomBase->setText(fichier->CheminBase());
    ActualiserMenuDernieresBases();
  }
  ActualiserBoutonsBase();
  AfficherEtat();
}

// The reopen button needs two things: file operations allowed and at least one recent base. When
// the list alone is at fault, its hint says so; otherwise it gives the general reason, or the
// usual hint if there is none.
void TFrameBandeauServeurDonneesBvk::ActualiserBoutonsBase() {
  const bool permises = FichierBase() && OperationsFichierPermises();
  // Why a button is disabled, told in its hint: a button that looks usable and does nothing is not left.
  const auto raison = [this](const TTexteUtilisateur& ATexte) -> QString {
    const QString refus = RaisonIndisponibilite(ATexte.Texte());
    return refus.isEmpty() ? ATexte.Texte() : refus;
  };
  const bool recentes = !FPopupReouvrir->actions().isEmpty();
  // The hint is drawn by the button; a screen reader reads it as the description.
  const auto regler = [](TQzFlatBoutonImage* ABouton, bool AActif, const QString& AHint) {
    ABouton->setEnabled(AActif);
    ABouton->SetHint(AHint);
    ABouton->setAccessibleDescription(AHint);
  };
  regler(FBtnCreerBase, permises, raison(FrameBandeauServeurBravik_RS_HintCreerBase));
  regler(FBtnOuvrirBase, permises, raison(FrameBandeauServeurBravik_RS_HintOuvrirBase));
  regler(FReouvreBtn, permises && recentes,
         permises && !recentes ? Format(FrameBandeauServeurBravik_RS_HintSansBaseRecente_S,
                                        {FrameBandeauServeurBravik_RS_HintRouvrirBase.Texte()})
                               : raison(FrameBandeauServeurBravik_RS_HintRouvrirBase));
}

// The item of the main menu whose action is AAction, depth first in item order.
static TItemMenu* ChercherItemMenu(const QList<QAction*>& AItems, const TActionMenu* AAction) {
  for (QAction* action : AItems) {
    auto* item = dynamic_cast<TItemMenu*>(action);
    // Entries of another kind, which carry no TActionMenu to compare, are passed over.
    if (!item) continue;
    if (item->Action() == AAction) return item;
    // A fruitless submenu does not end the search: the loop goes on with the next item. For A
    // holding X, followed by B, the order is A, X, B.
    if (TMenuModele* sousMenu = item->SousMenuExistant())
      if (TItemMenu* trouve = ChercherItemMenu(sousMenu->actions(), AAction)) return trouve;
  }
  return nullptr;
}

void TFrameBandeauServeurDonneesBvk::ActualiserMenuDernieresBases() {
  // Created on the first refresh where the file service supports the recent list, then kept. Until
  // then this method returns without effect and is tried again at the next refresh.
  if (!FMenuDernieresBases) {
    const auto dernieres = Supports<IGestionDernieresBasesOuvertes>(FichierBase());
    if (!dernieres) return;
    FMenuDernieresBases = std::make_unique<TGestionMenuDernieresBasesOuvertes>(
        dernieres, QList<QMenu*>{}, QList<QMenu*>{FPopupReouvrir}, TypeOptionsMenuDernieresBasesOuvertes{},
        [this](QAction* AEntree) { SurClicBaseRecente(AEntree); });
    // Locked pages ask for the login before the count is chosen, as the entries do before a base opens.
    FMenuDernieresBases->Authentifier = [this] { return Authentifier(); };
  }
  // The file's date is read on this machine: a remote server's bases are listed without it.
  FMenuDernieresBases->SetOptions(FServeur->EstLocal()
                                      ? TypeOptionsMenuDernieresBasesOuvertes{}
                                      : TypeOptionsMenuDernieresBasesOuvertes{ODB_SansVerifierExistanceFichier});
  // The main menu's items are made after the banner, and again for each server selected.
  if (FMenuPrincipal)
    if (TItemMenu* item = ChercherItemMenu(FMenuPrincipal->actions(), ActionReouvrirBase))
      FMenuDernieresBases->AjouterMenuReouvrir(item->SousMenu());
  // Done last, once the options and the main menu's submenu are in place, so that the refresh
  // takes both into account.
  FMenuDernieresBases->ActualiserMenus();
}

void TFrameBandeauServeurDonneesBvk::SurClicBaseRecente(QAction* AEntree) {
  // The entries stay as they are under the click while the base is opened.
  FMenuDernieresBases->BloquerActualisation(true);
  // The path is copied out before the base is closed and the other one opened, so it no longer
  // depends on the clicked entry.
  const QString chemin = FMenuDernieresBases->GetBaseDuMenuReouvrir(AEntree);
  const QPointer<TFrameBandeauServeurDonneesBvk> moi(this);
  // Closing and opening form one command, after a single login: if it is refused, the current base
  // stays open.
  CommandeFichier([&chemin](IGestionASFichierBase& AFichier) {
    AFichier.Fermer();
    AFichier.OuvrirChemin(chemin);
  });
  // The opening's dialogs may have outlived the banner.
  if (!moi) return;
  FMenuDernieresBases->BloquerActualisation(false);
  // Refreshes by hand, now that updates are no longer blocked.
  ActualiserMenuDernieresBases();
}

// Four displays, tested in this order: reachable but not answering, reachable with a TCP
// activation error, reachable and normal, out of reach. The error case swaps the state label for
// the red clickable one; a server without a product counts as having no error.
void TFrameBandeauServeurDonneesBvk::AfficherEtat() {
  if (!FServeur) return;
  if (Accessible() && FServeur->NeRepondPas()) {
    FLabelEtat->setText(FrameBandeauServeurBravik_RS_EtatNeRepondPas);
    FLabelEtat->show();
    FLabelEtatEcoute->hide();
  } else if (Accessible()) {
    IServeurProduitAdministre* produit = Produit();
    const bool etatVisible = !produit || produit->ErreurActivationTCP().isEmpty();
    FLabelEtat->setVisible(etatVisible);
    FLabelEtatEcoute->setVisible(!etatVisible);
    if (etatVisible)
      FLabelEtat->setText(EnService() ? FrameBandeauServeurBravik_RS_EtatEnService
                                      : FrameBandeauServeurBravik_RS_EtatArrete);
  } else {
    // Out of reach the publication problem is stale: the state label says why.
    FLabelEtat->setText(FServeur->EstLocal() ? FrameBandeauServeurBravik_RS_EtatEteint
                                             : FrameBandeauServeurBravik_RS_EtatInaccessible);
    FLabelEtat->show();
    FLabelEtatEcoute->hide();
    FLabelNomBase->clear();
  }
}

// Opens the connection settings page in the server's display control; without such a control the
// click has no effect.
void TFrameBandeauServeurDonneesBvk::CliquerEtatEcoute() {
  auto* controle = FServeur ? dynamic_cast<TQzControleCollectionAffichage*>(FServeur->ControleAffichage()) : nullptr;
  if (controle) controle->AfficherAdresse(QString::fromLatin1(IdOngletParametresConnexion), false);
}

// The place where the path is cut depends on the width, so the label is repainted after the base
// class has handled the resize.
void TFrameBandeauServeurDonneesBvk::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  FLabelNomBase->update();
}

// Describes the menus without creating them. In each description the options go by position with
// the actions: the sixth entry, the break, belongs to ActionEnregistrer. Adding or moving an
// action means doing the same in its options list. The caption path and the two lists after it
// likewise have one entry per menu level.
QList<TypeInfosMenus> TFrameBandeauServeurDonneesBvk::GetMenus() {
  const QString fichier = UtilitairesAffichageAdminServeur_RS_MenuFichier;
  const QList<TypeOptionFabricationMenus> aucune;
  const QList<TypeOptionFabricationMenus> rupture{TypeOptionFabricationMenus::OFM_Break};
  QList<TypeInfosMenus> menus;
  menus << ConstruireInfosMenus(
      {fichier}, {false}, {0},
      {ActionOuvrirBase, ActionReouvrirBase, ActionNouvelleBase, ActionOuvrirBaseExemple, ActionFermerBase,
       ActionEnregistrer, ActionEnregistrerSous, ActionCreerUneCopieDeLaBase},
      {aucune, aucune, aucune, aucune, aucune, rupture, aucune, aucune});
  menus << ConstruireInfosMenus({fichier, Const_NetBase_RS_RecupererUneArchive}, {false, false}, {0, 3},
                                {ActionRecupererBaseChiffree, ActionRecupererBaseCompactee, ActionDechiffrerSeulement},
                                {aucune, aucune, aucune});
  menus << ConstruireInfosMenus({fichier, Const_NetBase_RS_FaireUneArchive}, {false, false}, {0, 3},
                                {ActionFabriquerArchiveBaseCompressee, ActionFabriquerArchiveBaseChiffree},
                                {aucune, aucune});
  menus << ConstruireInfosMenus({fichier}, {false}, {0}, {ActionArretApplication, ActionServiceWindows},
                                {rupture, {TypeOptionFabricationMenus::OFM_Elevation}});
  menus << ConstruireInfosMenus({fichier, UtilitairesAffichageAdminServeur_RS_MenuUtilitaires}, {false, true}, {0, 50},
                                {ActionRechercherBase}, {aucune});
  menus << ConstruireInfosMenus({fichier, FrameBandeauServeurBravik_RS_SocleENT}, {false, false}, {0, 30},
                                {ActionExportAutoSocleENT}, {aucune});
  // The seventh description contributes nothing.
  menus << TypeInfosMenus{};
  return menus;
}

// Covers the caption and visibility of the item about the base; its execution is set by the
// product banner's override. The text is rebuilt at each update, so it follows a change of base,
// and is left untouched while the item is hidden.
void TFrameBandeauServeurDonneesBvk::LierActionsMenuConfiguration(TGestionMenuConfiguration* AMenu) {
  if (!AMenu) return;
  AMenu->Action_AProposDeLaBase->OnUpdate = [this](TActionMenu* a) {
    const auto fichier = FichierBase();
    const bool visible = Accessible() && fichier && BaseOuverte();
    a->setVisible(visible);
    if (visible)
      a->setText(Format(FrameBandeauServeurOrq_RS_AProposDe_S, {chemins_distants::NomFichier(fichier->CheminBase())}));
  };
}

// ---- Product banner ----------------------------------------------------------------------------------------------

TFrameBandeauServeurDonneesOrq::TFrameBandeauServeurDonneesOrq(QWidget* AOwner, TColor ACouleurFond)
    : TFrameBandeauServeurDonneesBvk(AOwner, ACouleurFond) {
  // Created without a caption, because it includes the server's version: GetMenus writes it once
  // the server is known.
  ActionTransfertMerlune = CreerAction("ActionTransfertMerlune", QString());
  ActionTransfertMerlune->GroupIndex = 2;
  ActionFichiersHebergement =
      CreerAction("ActionFichiersHebergement", FrameBandeauServeurOrq_RS_GenererFichiersHebergement);
  ActionFichiersHebergement->GroupIndex = 4;
  ActionTransfertMerlune->OnExecute = [this](TActionMenu*) {
    // Same order of checks as the base class's export, with another kind of export passed to the
    // dialog.
    if (const auto commande = CommandeExport(); commande && FichierBase() && Authentifier())
      commande->OuvrirDialogueExport(Serveur(), TypeExportGenre::Merlune);
  };
  ActionTransfertMerlune->OnUpdate = [this](TActionMenu* a) {
    const bool visible = Accessible() && BaseOuverte() && static_cast<bool>(CommandeExport());
    a->setVisible(visible);
    a->setEnabled(visible);
  };
  ActionFichiersHebergement->OnUpdate = [this](TActionMenu* a) {
    a->setVisible(Accessible() && BaseOuverte() && static_cast<bool>(Commandes()));
  };
  ActionFichiersHebergement->OnExecute = [this](TActionMenu*) {
    const auto commandes = Commandes();
    if (!commandes || !Authentifier()) return;
    // Read after the login. Without a file service the name is built from an empty path.
    const auto fichier = FichierBase();
    // The base's path is the server's: its name is read with the server's delimiter.
    const QString base = chemins_distants::NomFichier(fichier ? fichier->CheminBase() : QString());
    commandes->GenererFichiersHebergement(Serveur(),
                                          chemins_distants::ChangerExtension(base, QStringLiteral(".horq")));
  };
}

// Extends the base list and, as a side effect, sets the caption of ActionTransfertMerlune. It must
// therefore be called after SetServeur; with no server or no version number, the caption is
// formatted with an empty version.
QList<TypeInfosMenus> TFrameBandeauServeurDonneesOrq::GetMenus() {
  QList<TypeInfosMenus> menus = TFrameBandeauServeurDonneesBvk::GetMenus();
  const QString fichier = UtilitairesAffichageAdminServeur_RS_MenuFichier;
  menus << ConstruireInfosMenus({fichier, FrameBandeauServeurOrq_RS_VersMerlune}, {false, false}, {0, 20},
                                {ActionTransfertMerlune}, {{}});
  menus << ConstruireInfosMenus({fichier, FrameBandeauServeurOrq_RS_Hebergement}, {false, false}, {0, 20},
                                {ActionFichiersHebergement}, {{}});
  const auto information = Serveur() ? Serveur()->InformationApplicationServeur() : IPtr<IInformationApplication>();
  // The product's year where its numbering maps the first number to one, else the number itself.
  const QString version = information && !information->GetVersion().Numeros.isEmpty()
                              ? information->LibelleNumeroVersionAffiche(information->GetVersion().Numeros.first())
                              : QString();
  ActionTransfertMerlune->setText(Format(FrameBandeauServeurOrq_RS_TransfertMerlune_S, {version}));
  return menus;
}

// The base class runs first and accepts a null menu; the test is repeated here because this
// override uses the menu as well.
void TFrameBandeauServeurDonneesOrq::LierActionsMenuConfiguration(TGestionMenuConfiguration* AMenu) {
  TFrameBandeauServeurDonneesBvk::LierActionsMenuConfiguration(AMenu);
  if (!AMenu) return;
  AMenu->Action_APropos->setEnabled(true);
  AMenu->Action_APropos->OnExecute = [this](TActionMenu*) {
    // The extension's About box takes precedence. The built-in one is the fallback and describes
    // the console, not the server; without a server it receives empty information.
    if (const auto commandes = Commandes()) {
      commandes->AfficherAPropos(Serveur());
      return;
    }
    // The program's About box: its name, version and platform, its copyright and the credits of its components.
    AfficherAProposDe(Serveur() ? Serveur()->InformationApplicationConsole() : IPtr<IInformationApplication>());
  };
  AMenu->Action_AProposDeLaBase->OnExecute = [this](TActionMenu*) {
    // Shown, not swallowed: the user asked for that dialog.
    if (const auto commandes = Commandes(); commandes && Authentifier()) commandes->AfficherAProposBase(Serveur());
  };
}

// Returns null, leaving AMenus untouched, when the entity is not an administered server. The
// assistance context must precede SetServeur, which uses it, and GetMenus must follow, since a
// caption depends on the server. The frame is created with AOwner as its Qt parent, which deletes
// it.
QWidget* TInstanciateurFrameBandeauServeurOrq::CreerFrameBandeau(QWidget* AOwner, QMenuBar* AMainMenu,
                                                                 TEntiteAdministrable* AEntite, TColor ACouleurFond,
                                                                 QList<TypeInfosMenus>& AMenus,
                                                                 TGestionMenuConfiguration* AMenuConfiguration,
                                                                 const QString& AContexteAssistance) {
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AEntite);
  if (!serveur) return nullptr;
  auto* frame = new TFrameBandeauServeurDonneesOrq(AOwner, ACouleurFond);
  frame->SetContexteAssistance(AContexteAssistance);
  frame->SetServeur(serveur);
  frame->SetMenuPrincipal(AMainMenu);
  AMenus = frame->GetMenus();
  frame->LierActionsMenuConfiguration(AMenuConfiguration);
  return frame;
}
