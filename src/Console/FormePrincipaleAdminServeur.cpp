#include "Console/FormePrincipaleAdminServeur.h"

#include "Application/Attente.h"
#include "Application/AvertissementsDemarrage.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/FenetresSecondaires.h"
#include "Application/ServicesApplication.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "CommunProduits/Affichage/Themes/TuningEcranPrincipaux2022.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/ErreursUtilisateur.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/ImplVerrouillageAdmin.h"
#include "Plateforme/ClasseThread.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"
#include "ServeursAdministres/Sessions/Fiche_SaisieConnexionClient.h"
#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "ServeursAdministres/MoteurAffichageAS.h"
#include "ServeursAdministres/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"
#include "Console/ActionsAssistance/BoutonAssistance.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"
#include "Texte/Options/OptionsAdminServeur.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// The window as subscriber of the set of servers, of the active server and of the refresh service.
class TFormePrincipaleAdminServeur::TRelais : public TObjetInterfacable,
                                              public IAbonneGestionServeursAdministres,
                                              public IAbonneGestionServeurAdministre,
                                              public IActualisable,
                                              public IAbonneDemandeActionSurEntiteAdministrable {
  ORQ_INTERFACES(TRelais, TObjetInterfacable, IAbonneGestionServeursAdministres, IAbonneGestionServeurAdministre,
                 IActualisable, IAbonneDemandeActionSurEntiteAdministrable)

 public:
  explicit TRelais(TFormePrincipaleAdminServeur* AForme)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FForme(AForme) {}
  void SurAjoutServeur(TGestionServeurAdministre* AGestion) override {
    if (FForme) FForme->SurAjoutServeur(AGestion);
  }
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override {
    if (FForme) FForme->SurSuppressionServeur(AGestion);
  }
  void SurChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                 bool ADeverrouiller) override {
    if (FForme) FForme->ChangerEntiteActive(AAncienne, ANouvelle, ADeverrouiller);
  }
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AServeur) override {
    if (FForme) FForme->SurChangementEtat(AServeur);
  }
  void SurModificationLibelles(TGestionServeurAdministre* AServeur) override {
    if (FForme) FForme->SurModificationLibelles(AServeur);
  }
  void Actualiser() override {
    if (FForme) FForme->Actualiser();
  }
  // Asked by the entity held apart (the list of remote servers).
  void BasculerVers(const QString& AIdentifiantUnique) override {
    if (FForme) FForme->DemanderSelectionServeur(AIdentifiantUnique);
  }
  void Actualiser(const QString& AIdentifiantUnique) override {
    if (FForme) FForme->DemanderActualisationServeur(AIdentifiantUnique);
  }
  void Detacher() { FForme = nullptr; }

 private:
  TFormePrincipaleAdminServeur* FForme;
};

namespace {

// The link of a connection error names a remote server: its address, port and name are corrected in the
// connection entry form. A server of the list of remote servers is written back under the same key (the set of
// servers then connects it to its new address); the command line's server, which no list holds, connects there at
// once. Nothing for a local server.
void CorrigerServeurADistance(const QString& AIdentifiant, const IPtr<IGestionServeursAdministres>& AServeurs) {
  const auto liste = TSingletonDictionnaireExtensions::Get<IListeServeursAdministresADistance>(true);
  bool connu = false;
  if (liste)
    for (const TypeServeurAdministreADistance& s : liste->GetServeurs()) connu = connu || s.Identifiant == AIdentifiant;
  auto* horsListe =
      connu || !AServeurs ? nullptr : dynamic_cast<TGestionServeurAdministreSignale*>(AServeurs->ServeurDeCle(AIdentifiant));
  if (!connu && (!horsListe || horsListe->EstLocal())) return;
  TypeServeurAdministreADistance serveur;
  if (connu) {
    serveur = liste->GetServeur(AIdentifiant);
  } else {
    serveur.AdresseServeur = horsListe->AdresseServeur();
    serveur.PortServeur = horsListe->PortServeur();
    serveur.Nom = horsListe->Nom();
  }
  TypeSaisieConnexionClient saisie{serveur.AdresseServeur, serveur.PortServeur, serveur.Nom, 0};
  TypeParametresRechercheUDPClient parametres;
  try {
    if (!TFicheSaisieConnexionClient::Executer(TSingletonDictionnaireExtensions::Get<IInformationApplication>(true), {},
                                               parametres, false, {}, liste ? liste->GetPortsInterdits() : TypePortsTcp{},
                                               saisie))
      return;
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
    return;
  }
  if (connu) {
    serveur.AdresseServeur = saisie.Hote;
    serveur.PortServeur = saisie.Port;
    serveur.Nom = saisie.Designation;
    liste->ModifierServeur(AIdentifiant, serveur);
    return;
  }
  // A name that was the address and port follows them.
  const auto nomAdresse = [](const QString& AHote, uint16_t APort) { return AHote + u':' + QString::number(APort); };
  QString nom = saisie.Designation.trimmed();
  if (nom.isEmpty() || nom == nomAdresse(serveur.AdresseServeur, serveur.PortServeur)) nom = nomAdresse(saisie.Hote, saisie.Port);
  horsListe->MettreAJourLibelles(nom, horsListe->Descriptif());
  ChangerAdresseServeurADistance(*horsListe, saisie.Hote, saisie.Port);
}

// The letter that opens a menu from the keyboard: the one after its "&", else its first letter that is not taken
// yet (compared without accents); none when every letter is taken.
QChar LettreMnemonique(const QString& ATexte, const QString& APrises) {
  const auto base = [](QChar c) { return c.decompositionTag() == QChar::NoDecomposition ? c.toUpper() : c.decomposition().at(0).toUpper(); };
  const qsizetype esperluette = ATexte.indexOf(u'&');
  if (esperluette >= 0 && esperluette + 1 < ATexte.size() && ATexte[esperluette + 1] != u'&') {
    const QChar lettre = base(ATexte[esperluette + 1]);
    if (!APrises.contains(lettre)) return lettre;
  }
  for (const QChar c : LibelleSansAccelerateur(ATexte)) {
    const QChar lettre = base(c);
    if (lettre >= u'A' && lettre <= u'Z' && !APrises.contains(lettre)) return lettre;
  }
  return {};
}

// The menu of a tool button, opened after the shortcut's event (the menu runs its own loop).
void OuvrirMenuBouton(QToolButton* ABouton) {
  const QPointer<QToolButton> bouton(ABouton);
  QMetaObject::invokeMethod(
      ABouton, [bouton] {
        if (bouton && bouton->isVisible() && bouton->isEnabled()) bouton->showMenu();
      },
      Qt::QueuedConnection);
}

// Every visible item of the menu, and of its sub-menus, gets a letter of its own when it opens: the "&" letter its
// text has, else its first free one.
void DonnerMnemoniquesAuxItems(QMenu* AMenu) {
  if (!AMenu || AMenu->property("MnemoniquesAutomatiques").toBool()) return;
  AMenu->setProperty("MnemoniquesAutomatiques", true);
  QObject::connect(AMenu, &QMenu::aboutToShow, AMenu, [AMenu] {
    QString prises;
    const QList<QAction*> items = AMenu->actions();
    for (QAction* item : items) {
      if (item->isSeparator() || !item->isVisible()) continue;
      const qsizetype esperluette = item->text().indexOf(u'&');
      if (esperluette >= 0 && esperluette + 1 < item->text().size()) prises += item->text()[esperluette + 1].toUpper();
    }
    for (QAction* item : items) {
      if (item->isSeparator() || !item->isVisible() || item->text().contains(u'&')) {
        if (item->menu()) DonnerMnemoniquesAuxItems(item->menu());
        continue;
      }
      const QString texte = item->text();
      for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar lettre = texte[i].toUpper();
        if (!texte[i].isLetter() || prises.contains(lettre)) continue;
        prises += lettre;
        item->setText(texte.left(i) + u'&' + texte.mid(i));
        break;
      }
      if (item->menu()) DonnerMnemoniquesAuxItems(item->menu());
    }
  });
}

// Makes a server the active entity once no edit is under way and no page is being replaced, then queues its login
// for when it is shown.
class TTraitementDiffereChangementServeurAdministre : public TTraitementDiffere {
 public:
  TTraitementDiffereChangementServeurAdministre(const IPtr<IGestionServeursAdministres>& AServeurs,
                                                TFormePrincipaleAdminServeur* AForme, const QString& ACle,
                                                const IPtr<IGestionTraitementDiffere>& AGestion)
      : FServeurs(AServeurs), FForme(AForme), FCle(ACle), FGestion(AGestion) {}
  uint8_t PeutEtreExecute(bool terminaison) override {
    if (terminaison || !FForme) return tdAbandonner;
    return TSingletonGestionSaisies::SortirSiEnSaisie(false) ? tdPasEncore : tdExecuterMaintenant;
  }
  bool Executer() override {
    TGestionServeurAdministre* serveur = FServeurs->ServeurDeCle(FCle);
    if (!serveur || !FForme) return true;
    FServeurs->NotifierChangementServeurActif(FForme->EntiteActive(), serveur, false);
    FGestion->Ajouter(
        IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereDeverrouillerGestionServeurAdministre>(serveur)),
        true);
    return true;
  }

 private:
  IPtr<IGestionServeursAdministres> FServeurs;
  QPointer<TFormePrincipaleAdminServeur> FForme;
  QString FCle;
  IPtr<IGestionTraitementDiffere> FGestion;
};

// Shows the page of a display once no edit and no other page change is under way. It follows the display's
// entity: once the entity is gone, the display may be gone with it and is never touched. A change asked after it
// supersedes it: the queue may run a later one first (an edit ended by this one's question lets the next one
// through), and the page shown must stay the one of the tab the user chose last.
class TTraitementDiffereChangementAffichage : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereChangementAffichage(TObjetAffichage* AAffichage, TFormePrincipaleAdminServeur* AForme)
      : TTraitementDiffereAbonneEntiteAdministrable(EntiteDeAffichage(AAffichage)),
        FAffichage(AAffichage),
        FForme(AForme),
        FAvecEntite(Entite() != nullptr),
        FNumero(AForme->NumeroChangementPage()) {}
  uint8_t PeutEtreExecute(bool ATerminaison) override {
    if (ATerminaison || !FForme || FForme->NumeroChangementPage() != FNumero) return tdAbandonner;
    if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || FForme->ChangementPageEnCours()) return tdPasEncore;
    return tdExecuterMaintenant;
  }
  bool Executer() override {
    if (!FForme) return true;
    if (FAvecEntite && !TTraitementDiffereAbonneEntiteAdministrable::Executer()) {
      // The entity went away meanwhile: no page, and the display is not read.
      FForme->AfficherPage(nullptr);
      return true;
    }
    TEntiteAdministrable* entite = Entite();
    FForme->AfficherPage(entite && !entite->EstAccessible() ? nullptr : FAffichage);
    return true;
  }

 private:
  static TEntiteAdministrable* EntiteDeAffichage(TObjetAffichage* AAffichage) {
    auto* affichage = dynamic_cast<TAffichageAS*>(AAffichage);
    return affichage ? affichage->Entite() : nullptr;
  }

  TObjetAffichage* FAffichage;
  QPointer<TFormePrincipaleAdminServeur> FForme;
  bool FAvecEntite;
  uint64_t FNumero;
};

// Refreshes one server's tile; one at a time is queued, whatever the server.
class TTraitementDiffereActualisationBarre : public TTraitementDiffere {
 public:
  TTraitementDiffereActualisationBarre(TBarreServeursAdministrables* ABarre, const QString& ACle)
      : FBarre(ABarre), FCle(ACle) {
    FIdentifiant = QString::fromLatin1(IdTraitementDiffActualisationBarre);
  }
  bool Executer() override {
    if (FBarre) FBarre->ActualiserServeur(FCle);
    return true;
  }

 private:
  QPointer<TBarreServeursAdministrables> FBarre;
  QString FCle;
};

// The active server became unreachable: its windows close and the input in progress ends first. They are asked at
// the examinations, not when the server goes: a server closes a connection that has not logged in within its delay,
// and the login dialog then open would close with what the user typed; it stays, and its login goes over the
// connection the console makes again by itself.
class TTraitementDifferePassageALEtatEteint : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  TTraitementDifferePassageALEtatEteint(TFormePrincipaleAdminServeur* AForme, TGestionServeurAdministre* AServeur)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AForme, false), FForme(AForme), FServeur(AServeur) {}
  uint8_t PeutEtreExecute(bool terminaison) override {
    if (!FForme) return tdAbandonner;
    return TTraitementDiffereApresSortieSaisieEtFermetureFiches::PeutEtreExecute(terminaison);
  }
  bool Executer() override {
    // The server may have gone meanwhile: only the active one is refreshed.
    if (FForme && FForme->EntiteActive() == FServeur) FForme->RafraichirEntiteActive(FServeur);
    return true;
  }

 private:
  QPointer<TFormePrincipaleAdminServeur> FForme;
  TGestionServeurAdministre* FServeur;
};

// The page area's frame: concentric rectangles in the dark shade from the navigation panel's right edge to the
// panel's bottom-right corner.
class TPanelPilotageFormePrincipale : public QWidget {
 public:
  TPanelPilotageFormePrincipale(QWidget* AParent, QWidget* ANavigation) : QWidget(AParent), FNavigation(ANavigation) {}
  QWidget* FNavigation;
  TColor FCouleurCadre = JeuCouleursNeutre().CouleurFoncee;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setPen(TColorVersQColor(FCouleurCadre));
    const int32_t gauche = FNavigation ? FNavigation->geometry().right() + 1 : 0;
    const int32_t traits = ScaleSelonPPI(2, PPIControle(this)) + 1;
    for (int32_t n = 0; n < traits; ++n)
      peintre.drawRect(QRect(gauche + n, n, width() - gauche - 2 * n - 1, height() - 2 * n - 1));
  }
};

// The lock screen: its picture scaled into the space its layout leaves above the text, centred, so that the text
// and the "Se connecter" button are never drawn over it.
class TZoneVerrouillageFormePrincipale : public QWidget {
 public:
  using QWidget::QWidget;

  // The picture is decoded when the zone first needs it: the zone stays hidden while no server is locked, and
  // the picture is the largest of the window's.
  void SetImage(const QString& ANom) {
    FNomImage = ANom;
    FImage = QPixmap();
    FImageLue = false;
  }

  QRect RectangleImage() const {
    const QPixmap& image = Image();
    if (image.isNull()) return {};
    const QRect espace = layout() && layout()->count() > 0 ? layout()->itemAt(0)->geometry() : rect();
    const QSize taille = image.size().scaled(espace.size(), Qt::KeepAspectRatio);
    return {espace.left() + (espace.width() - taille.width()) / 2, espace.top(), taille.width(), taille.height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRect cible = RectangleImage();
    if (cible.isEmpty()) return;
    QPainter(this).drawPixmap(cible.topLeft(),
                              Image().scaled(cible.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }

 private:
  const QPixmap& Image() const {
    if (!FImageLue) {
      FImage = ImageRessourceConsole(FNomImage);
      FImageLue = true;
    }
    return FImage;
  }

  QString FNomImage;
  mutable QPixmap FImage;
  mutable bool FImageLue = true;
};

QWidget* CreerPanneauFormePrincipale(QWidget* AParent, const char* ANom) {
  auto* panneau = new QWidget(AParent);
  panneau->setObjectName(QString::fromLatin1(ANom));
  return panneau;
}

}  // namespace

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(const IPtr<IGestionServeursAdministres>& serveurs,
                                                           const QString& titre, QWidget* parent,
                                                           std::function<int64_t()> horloge)
    : TQzFenetrePrincipaleCommune(parent, std::move(horloge)), FTitre(titre), FServeurs(serveurs) {
  setObjectName(QStringLiteral("FormePrincipaleAdminServeur"));
  setWindowTitle(titre);
  FGestionTraitementDiffere = TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>(true);
  FRelais = CreerInterface<TRelais>(this);
  if (!EstAdministrateurWindows()) IconeBouclierSysteme(FBouclier);
  ConstruirePanneaux();
  ConstruireMenus();
  RemplacerMenuConfiguration(nullptr);
  ConstruireBarreOutils();
  // The bar's menus run in the toolkit's own loop, which the program's stop does not end: it closes them.
  FCrochetFinBoucles = DefinirCrochetFinBouclesModales([] { FermerMenusOuverts(); });
  BrancherVerrouillage();
  const int32_t ppi = PPIControle(this);
  resize(ScaleSelonPPI(LargeurClient, ppi), ScaleSelonPPI(HauteurClient, ppi));
  // The design size is the minimum, on a screen that has room for it.
  SetLargeurMinimale(width());
  SetHauteurMinimale(height());
  FActualisation = CreerInterface<TServiceTalmeoActualisation>(10);
  FActualisation->SetActif(true);
  FActualisation->Abonner(IPtr<IActualisable>(FRelais), false);
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(FActualisation), dsiIdle, psiIndifferent, false);
  if (FServeurs) FServeurs->Abonner(IPtr<IAbonneGestionServeursAdministres>(FRelais));
  if (TEntiteAdministrable* entite = FServeurs ? FServeurs->EntiteAPart() : nullptr)
    entite->AbonnerDemandeAction(IPtr<IAbonneDemandeActionSurEntiteAdministrable>(FRelais));
  MettreAJourTitre();
}

TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() {
  DefinirCrochetFinBouclesModales(std::move(FCrochetFinBoucles));
  if (auto* verrouillage = dynamic_cast<TCustomVerrouillageAdmin*>(FVerrouillage.get()))
    verrouillage->GetAbonnes()->RetirerAbonne(
        TEvenementNotificationChangementVerrouillageIU::DeMethode<&TFormePrincipaleAdminServeur::SurChangementVerrouillage>(
            this));
  if (TEntiteAdministrable* entite = FServeurs ? FServeurs->EntiteAPart() : nullptr)
    entite->DesabonnerDemandeAction(IPtr<IAbonneDemandeActionSurEntiteAdministrable>(FRelais));
  FActualisation->Desabonner(IPtr<IActualisable>(FRelais), false);
  FActualisation->Liberer();
  ChangerEntiteActive(FEntiteActive, nullptr, false);
  delete FGestionMenuConfiguration;
  FGestionMenuConfiguration = nullptr;
  if (FServeurs) FServeurs->Desabonner(IPtr<IAbonneGestionServeursAdministres>(FRelais));
  FRelais->Detacher();
  // The bar's tiles unsubscribe from their servers while the set still exists.
  delete FBarre;
  FMenus.reset();
}

// Left the server bar; right the banner over the navigation strip and the page area.
void TFormePrincipaleAdminServeur::ConstruirePanneaux() {
  const int32_t ppi = PPIControle(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  auto* corps = new QWidget(this);
  auto* dispositionCorps = new QHBoxLayout(corps);
  dispositionCorps->setContentsMargins(0, 0, 0, 0);
  dispositionCorps->setSpacing(0);
  disposition->addWidget(corps, 1);

  FPanelListeServeurs = CreerPanneauFormePrincipale(corps, "PanelListeServeurs");
  FPanelListeServeurs->setFixedWidth(ScaleSelonPPI(LargeurBarreServeurs, ppi));
  QPalette palette = FPanelListeServeurs->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(clGrayText));
  FPanelListeServeurs->setPalette(palette);
  FPanelListeServeurs->setAutoFillBackground(true);
  FPanelListeServeurs->hide();
  auto* dispositionListe = new QVBoxLayout(FPanelListeServeurs);
  dispositionListe->setContentsMargins(0, 0, 0, 0);
  FBarre = new TBarreServeursAdministrables(FPanelListeServeurs);
  // The tile's "Modifier les libellés ...": the server's labels form, then the server takes them.
  FBarre->SurModifierLibelles = [](TGestionServeurAdministre* AServeur) {
    auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
    if (!serveur) return;
    ExecuterCommandeServeur([serveur] { TCommandesServeurAdministre(serveur).SaisirLibelles(); });
  };
  dispositionListe->addWidget(FBarre);
  dispositionCorps->addWidget(FPanelListeServeurs);

  auto* panelServeurActif = CreerPanneauFormePrincipale(corps, "PanelServeurActif");
  auto* dispositionActif = new QVBoxLayout(panelServeurActif);
  dispositionActif->setContentsMargins(0, 0, 0, 0);
  dispositionActif->setSpacing(0);
  dispositionCorps->addWidget(panelServeurActif, 1);
  // The banner's place: the entity's banner frame docks here.
  FPanelBandeauServeur = CreerPanneauFormePrincipale(panelServeurActif, "PanelBandeauServeur");
  FPanelBandeauServeur->setFixedHeight(ScaleSelonPPI(HauteurBandeau, ppi));
  auto* dispositionBandeau = new QHBoxLayout(FPanelBandeauServeur);
  dispositionBandeau->setContentsMargins(10, 10, 0, 0);
  FImageBandeau = new QLabel(FPanelBandeauServeur);
  FImageBandeau->setObjectName(QStringLiteral("ImageBandeau"));
  // The entity's banner frame takes the rest of the width.
  dispositionBandeau->addWidget(FImageBandeau, 0, Qt::AlignLeft | Qt::AlignTop);
  dispositionActif->addWidget(FPanelBandeauServeur);

  auto* pilotage = new TPanelPilotageFormePrincipale(panelServeurActif, nullptr);
  FPanelPilotageServeur = pilotage;
  FPanelPilotageServeur->setObjectName(QStringLiteral("PanelPilotageServeur"));
  auto* dispositionPilotage = new QHBoxLayout(FPanelPilotageServeur);
  dispositionPilotage->setContentsMargins(0, 0, 0, 0);
  auto* barreNavigation = CreerPanneauFormePrincipale(FPanelPilotageServeur, "PanelBarreNavigation");
  pilotage->FNavigation = barreNavigation;
  barreNavigation->setFixedWidth(ScaleSelonPPI(LargeurBarreNavigation, ppi));
  auto* dispositionNavigation = new QVBoxLayout(barreNavigation);
  dispositionNavigation->setContentsMargins(12, 0, 0, 0);
  auto* controleAS = new TQzControleCollectionAffichageAS(barreNavigation);
  controleAS->OnChangementAffichage = [this](TQzControleCollectionAffichageAS*, TObjetAffichage* AAffichage) {
    ChangementAffichage(AAffichage);
  };
  controleAS->JeuxCouleurs = JeuCouleursNeutre();
  FControleAffichage = controleAS;
  // The page list scrolls when the window is too short for all its entries; the logo under it gives way first.
  FDefilementNavigation = new QScrollArea(barreNavigation);
  FDefilementNavigation->setObjectName(QStringLiteral("DefilementNavigation"));
  FDefilementNavigation->setFrameShape(QFrame::NoFrame);
  FDefilementNavigation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FDefilementNavigation->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FDefilementNavigation->setWidgetResizable(true);
  // The list in it takes the keyboard; the area itself, which shows no focus, is no Tab stop.
  FDefilementNavigation->setFocusPolicy(Qt::NoFocus);
  FDefilementNavigation->viewport()->setAutoFillBackground(false);
  FDefilementNavigation->setWidget(FControleAffichage);
  FControleAffichage->installEventFilter(this);
  dispositionNavigation->addWidget(FDefilementNavigation, 1);
  barreNavigation->installEventFilter(this);
  FBarreNavigation = barreNavigation;
  FImageProduit = new QLabel(barreNavigation);
  FImageProduit->setObjectName(QStringLiteral("ImageProduit"));
  FImageProduit->setAlignment(Qt::AlignCenter);
  FImageProduit->setContentsMargins(0, 0, 0, 8);
  dispositionNavigation->addWidget(FImageProduit);
  dispositionPilotage->addWidget(barreNavigation);

  // The page area: the page of the selected tab, the entity's HTML text, the error label or the lock screen.
  // Inside the frame, 10 pixels from it.
  auto* cadre = new QWidget(FPanelPilotageServeur);
  auto* dispositionCadre = new QVBoxLayout(cadre);
  dispositionCadre->setContentsMargins(10, 10, 10, 10);
  FScrollBoxContainer = new QScrollArea(cadre);
  dispositionCadre->addWidget(FScrollBoxContainer);
  FScrollBoxContainer->setObjectName(QStringLiteral("ScrollBoxContainer"));
  FScrollBoxContainer->setFrameShape(QFrame::NoFrame);
  FScrollBoxContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBoxContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBoxContainer->setWidgetResizable(true);
  FScrollBoxContainer->setFocusPolicy(Qt::NoFocus);
  FSkinPanelArrondi = CreerPanneauFormePrincipale(FScrollBoxContainer, "SkinPanelArrondi");
  auto* dispositionPage = new QVBoxLayout(FSkinPanelArrondi);
  FLabelErreur = new QLabel(FSkinPanelArrondi);
  FLabelErreur->setObjectName(QStringLiteral("LabelErreur"));
  FLabelErreur->setAlignment(Qt::AlignCenter);
  FLabelErreur->setWordWrap(true);
  QFont gras = FLabelErreur->font();
  gras.setBold(true);
  FLabelErreur->setFont(gras);
  FLabelErreur->setText(Format(FichePrincipaleAdminServeur_RS_ProblemeInstallation, {FTitre}));
  FLabelErreur->hide();
  dispositionPage->addWidget(FLabelErreur);
  FLabelAucunServeur = new QLabel(FSkinPanelArrondi);
  FLabelAucunServeur->setObjectName(QStringLiteral("LabelAucunServeur"));
  FLabelAucunServeur->setAlignment(Qt::AlignCenter);
  FLabelAucunServeur->setWordWrap(true);
  FLabelAucunServeur->setFont(gras);
  FLabelAucunServeur->hide();
  dispositionPage->addWidget(FLabelAucunServeur);
  FHtmlViewer = new TQzHTMLViewer(FSkinPanelArrondi);
  FHtmlViewer->setObjectName(QStringLiteral("QzHtmlViewer"));
  FHtmlViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FHtmlViewer->hide();
  FHtmlViewer->OnHint = [this](TQzCustomHTMLViewer*, const std::vector<THtmlContent*>& contenus, QString& bulle) {
    // The text under the mouse sits inside the block: its parents are looked at too.
    for (THtmlContent* contenu : contenus)
      for (THtmlContent* bloc = contenu; bloc; bloc = bloc->Parent())
        if (bloc->EstBloc() && bloc->Id() == QLatin1String("IDErreurConnexion")) {
          bulle = InfoBulleErreurConnexion(bloc->Title());
          return;
        }
  };
  // "Voir la dernière erreur" shows it: the click on its block opens the text of the server's last error.
  FHtmlViewer->OnHitTestClick = [this](TQzCustomHTMLViewer*, TShiftState, const std::vector<THtmlBlock*>& blocs,
                                       const std::vector<THtmlInLine*>& enLigne) {
    std::vector<THtmlContent*> contenus(blocs.begin(), blocs.end());
    contenus.insert(contenus.end(), enLigne.begin(), enLigne.end());
    for (THtmlContent* contenu : contenus)
      for (THtmlContent* bloc = contenu; bloc; bloc = bloc->Parent())
        if (bloc->EstBloc() && bloc->Id() == QLatin1String("IDErreurConnexion")) {
          MontrerDerniereErreur(bloc->Title());
          return;
        }
  };
  FHtmlViewer->OnBeforeBrowse = [this](TQzCustomHTMLViewer*, THtmlContent* lien, bool& executer) {
    // The page's links are the console's own commands, never followed as addresses. The form opens once the click
    // is over: the explanation it comes from is written anew while the form is open.
    executer = false;
    if (!lien) return;
    QMetaObject::invokeMethod(
        this, [this, identifiant = lien->URL()] { CorrigerServeurADistance(identifiant, FServeurs); },
        Qt::QueuedConnection);
  };
  dispositionPage->addWidget(FHtmlViewer);
  FLabelPage = new QLabel(FSkinPanelArrondi);
  FLabelPage->setObjectName(QStringLiteral("LabelPage"));
  FLabelPage->setAlignment(Qt::AlignCenter);
  FLabelPage->setWordWrap(true);
  FLabelPage->hide();
  dispositionPage->addWidget(FLabelPage);
  FZoneVerrouillage = new TZoneVerrouillageFormePrincipale(FSkinPanelArrondi);
  FZoneVerrouillage->setObjectName(QStringLiteral("ZoneVerrouillage"));
  FZoneVerrouillage->hide();
  dispositionPage->addWidget(FZoneVerrouillage);
  // Under the padlock: why the pages are locked, and the way back to the login.
  auto* dispositionVerrou = new QVBoxLayout(FZoneVerrouillage);
  dispositionVerrou->addStretch(3);
  FLabelVerrouillage = new QLabel(FichePrincipaleAdminServeur_RS_NonConnecte.Texte(), FZoneVerrouillage);
  FLabelVerrouillage->setObjectName(QStringLiteral("LabelVerrouillage"));
  FLabelVerrouillage->setAlignment(Qt::AlignCenter);
  FLabelVerrouillage->setWordWrap(true);
  QFont grasVerrou = FLabelVerrouillage->font();
  grasVerrou.setBold(true);
  FLabelVerrouillage->setFont(grasVerrou);
  dispositionVerrou->addWidget(FLabelVerrouillage);
  FBoutonSeConnecter = new QPushButton(FichePrincipaleAdminServeur_RS_SeConnecter.Texte(), FZoneVerrouillage);
  FBoutonSeConnecter->setObjectName(QStringLiteral("BoutonSeConnecter"));
  connect(FBoutonSeConnecter, &QPushButton::clicked, this, [this] {
    if (FEntiteActive && FEntiteActive->Verrouille()) CliquerVerrou();
  });
  dispositionVerrou->addWidget(FBoutonSeConnecter, 0, Qt::AlignHCenter);
  dispositionVerrou->addStretch(1);
  // Out of the layout: 20 pixels from the page panel's right and bottom edges.
  FBoutonDemarrer = new TQzFlatBoutonImage(FSkinPanelArrondi);
  FBoutonDemarrer->setObjectName(QStringLiteral("BoutonDemarrer"));
  FBoutonDemarrer->hide();
  FBoutonDemarrer->SetOnClick([this](QObject*) {
    if (const auto fiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true))
      fiches->AfficherFiche(FPersonnalisation.IdentifiantFicheDemarrer);
  });
  FSkinPanelArrondi->installEventFilter(this);
  FScrollBoxContainer->setWidget(FSkinPanelArrondi);
  dispositionPilotage->addWidget(cadre, 1);
  dispositionActif->addWidget(FPanelPilotageServeur, 1);
}

// "Fichier", "Configuration" and the internal menu; the banners merge theirs in row 0.
void TFormePrincipaleAdminServeur::ConstruireMenus() {
  FMainMenu = new TBarreMenusModele(this);
  FMainMenu->setObjectName(QStringLiteral("MainMenu"));
  FMainMenu->hide();
  FMenus = std::make_unique<TMenusFusionnes>(FMainMenu, FBouclier);
  const auto menuHaut = [this](const QString& caption, int32_t groupe) {
    auto* item = new TItemMenu(FMainMenu, caption);
    item->SousMenu();
    InsererItemMenu(FMainMenu, item, groupe);
    return item;
  };
  const auto ajouter = [](TItemMenu* parent, TItemMenu* item, int32_t groupe) {
    InsererItemMenu(parent->SousMenu(), item, groupe);
    return item;
  };
  FCmdFichier = menuHaut(QStringLiteral("&") + UtilitairesAffichageAdminServeur_RS_MenuFichier, 1);
  FCmdFichier->setObjectName(QStringLiteral("CmdFichier"));
  FActionAjoutServeur = new TActionMenu(this, FichePrincipaleAdminServeur_RS_AjouterServeur);
  FActionAjoutServeur->Categorie = UtilitairesAffichageAdminServeur_RS_MenuFichier;
  FActionAjoutServeur->GroupIndex = 125;
  FActionAjoutServeur->OnExecute = [this](TActionMenu*) {
    if (FServeurs) FServeurs->AjouterServeurLocal();
  };
  FActionAjoutServeur->OnUpdate = [this](TActionMenu* action) {
    const bool visible = FServeurs && FServeurs->PeutAjouterServeur();
    if (visible) action->setText(FServeurs->TitreMenuAjoutServeur());
    action->setVisible(visible);
    if (FSeparateurAjout) FSeparateurAjout->setVisible(visible);
  };
  FSeparateurAjout = ajouter(FCmdFichier, TItemMenu::CreerSeparateur(FMainMenu), 190);
  auto* ajoutServeur = ajouter(FCmdFichier, new TItemMenu(FMainMenu), 190);
  ajoutServeur->setObjectName(QStringLiteral("Ajouterunserveur"));
  ajoutServeur->SetAction(FActionAjoutServeur);
  if (!FBouclier.isNull()) ajoutServeur->SetIconePropre(FBouclier);
  ajouter(FCmdFichier, TItemMenu::CreerSeparateur(FMainMenu), 200);
  FActionQuitter = new TActionMenu(this, FichePrincipaleAdminServeur_RS_Quitter);
  FActionQuitter->Categorie = UtilitairesAffichageAdminServeur_RS_MenuFichier;
  FActionQuitter->GroupIndex = 200;
  FActionQuitter->OnExecute = [this](TActionMenu*) { close(); };
  auto* quitter = ajouter(FCmdFichier, new TItemMenu(FMainMenu), 200);
  quitter->setObjectName(QStringLiteral("CmdQuitter"));
  quitter->SetAction(FActionQuitter);

  FCmdConfiguration = menuHaut(QStringLiteral("&") + UtilitairesAffichageAdminServeur_RS_MenuConfiguration, 10);
  FCmdConfiguration->setObjectName(QStringLiteral("CmdConfiguration"));

  FMenuTalmeo = menuHaut(QStringLiteral("MenuTalmeo"), 240);
  FMenuTalmeo->setObjectName(QStringLiteral("MenuTalmeo1"));
  // The window's own internal items keep the order they are declared in: the merge order would put each item
  // still without its action before the others of its group.
  const auto ajouterInterne = [](TItemMenu* parent, TItemMenu* item, int32_t groupe) {
    item->GroupIndex = groupe;
    parent->SousMenu()->addAction(item);
    return item;
  };
  ajouterInterne(FMenuTalmeo, new TItemMenu(FMainMenu, FichePrincipaleAdminServeur_RS_OptionsDebug), 0)
      ->setObjectName(QStringLiteral("CmdOptionsdebug"));
  ajouterInterne(FMenuTalmeo, new TItemMenu(FMainMenu, FichePrincipaleAdminServeur_RS_OptionsDebugServeur), 0)
      ->setObjectName(QStringLiteral("CmdOptionsDebugServeur"));
  ajouterInterne(FMenuTalmeo, new TItemMenu(FMainMenu, FichePrincipaleAdminServeur_RS_ExplorerOptionsDebugServeur), 101)
      ->setObjectName(QStringLiteral("ExplorerOptionsdebugServeur"));
  ajouterInterne(FMenuTalmeo, TItemMenu::CreerSeparateur(FMainMenu), 101);
  FActionDeclencherException = new TActionMenu(this, FichePrincipaleAdminServeur_RS_DeclencherException);
  FActionDeclencherException->OnExecute = [](TActionMenu*) {
    throw Exception(FichePrincipaleAdminServeur_RS_ExceptionTest);
  };
  auto* declencher = ajouterInterne(FMenuTalmeo, new TItemMenu(FMainMenu), 101);
  declencher->setObjectName(QStringLiteral("CmdDeclencherException"));
  declencher->SetAction(FActionDeclencherException);
  auto* actionServeur = new TActionMenu(this, FichePrincipaleAdminServeur_RS_DeclencherExceptionServeur);
  actionServeur->OnUpdate = [this](TActionMenu* action) {
    auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
    action->setEnabled(serveur && serveur->EstAccessible() && !serveur->Verrouille());
  };
  actionServeur->OnExecute = [this](TActionMenu*) { CmdDeclencherExceptionServeurClick(); };
  auto* declencherServeur = ajouterInterne(FMenuTalmeo, new TItemMenu(FMainMenu), 101);
  declencherServeur->setObjectName(QStringLiteral("CmdDeclencherExceptionServeur"));
  declencherServeur->SetAction(actionServeur);
  FMenuTalmeo->setVisible(false);
  ConfigurerMenuInterne();
}

void TFormePrincipaleAdminServeur::SetMenuInterneVisible(bool AVisible) {
  FMenuTalmeo->setVisible(AVisible);
  SynchroniserBarreOutils();
}

// The dark strip: the menu buttons on the left and the title panel on the right.
void TFormePrincipaleAdminServeur::ConstruireBarreOutils() {
  FPanelOutils = new TBorderPanel(this);
  FPanelOutils->setObjectName(QStringLiteral("PanelOutils"));
  auto* disposition = new QHBoxLayout(FPanelOutils);
  disposition->setContentsMargins(0, 0, 0, 0);
  FBarreOutils = new TQzToolBar(FPanelOutils);
  FBarreOutils->setObjectName(QStringLiteral("MainToolBar"));
  FPanelBoutons = new TQzPanelTitre(FPanelOutils);
  FPanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
  FPanelBoutons->SetNiveauTitre(TypeTitre::TT_CommandesApplication);
  FBtnVerrou = new TQzFlatBoutonImage(FPanelBoutons);
  FBtnVerrou->setObjectName(QStringLiteral("BtnVerrou"));
  FBtnVerrou->resize(20, 20);
  if (!ImageRessourceConsole(QStringLiteral("BoutonVerrou")).isNull())
    FBtnVerrou->SetImagePng(QStringLiteral("BoutonVerrou"));
  FBtnVerrou->SetOnClick([this](QObject*) { CliquerVerrou(); });
  FPanelBoutons->AjouterControle(FBtnVerrou, 1, 5);
  FBtnVerrou->hide();
  FImageDrapeau = new QLabel(FPanelBoutons);
  FImageDrapeau->setObjectName(QStringLiteral("ImageDrapeau"));
  FImageDrapeau->setFixedSize(20, 19);
  FImageDrapeau->setAlignment(Qt::AlignCenter);
  FPanelBoutons->AjouterControle(FImageDrapeau, 1, 5);
  FImageDrapeau->hide();
  FBtnAssistance = new TBoutonAssistance(FPanelBoutons, TSingletonDictionnaireExtensions::Get<IGestionSkin>(true));
  FBtnAssistance->SetOnClick([this](QObject*) { OuvrirAssistance(); });
  FBtnAssistance->hide();
  // The panel takes the width of what it shows: measured again whenever one of them shows, hides or resizes.
  for (QWidget* controle : {static_cast<QWidget*>(FBtnVerrou), static_cast<QWidget*>(FImageDrapeau),
                            static_cast<QWidget*>(FBtnAssistance)})
    controle->installEventFilter(this);
  disposition->addWidget(FBarreOutils);
  disposition->addStretch(1);
  disposition->addWidget(FPanelBoutons);
  FBarreOutils->JeuCouleurs = JeuCouleursNeutre();
  MettreAJourMenus();
  // The flat buttons have no meta-object of their own: findChildren would take every widget for one.
  QList<TQzFlatBoutonImage*> boutons;
  for (QObject* enfant : FPanelBoutons->children())
    if (auto* bouton = dynamic_cast<TQzFlatBoutonImage*>(enfant)) boutons << bouton;
  AppliquerCouleursBarre(FBarreOutils, {FPanelOutils}, {FPanelBoutons}, boutons);
  AppliquerEtatActivationBarre(FBarreOutils, isActiveWindow());
}

// One button per visible top-level item, remade only when those items change.
void TFormePrincipaleAdminServeur::SynchroniserBarreOutils() {
  if (!FBarreOutils) return;
  QStringList signature;
  for (QAction* item : FMainMenu->actions())
    if (item->isVisible() && item->menu()) signature << item->text();
  if (signature == FSignatureBarreOutils && !FBarreOutils->actions().isEmpty()) return;
  FSignatureBarreOutils = signature;
  FBarreOutils->clear();
  qDeleteAll(FRaccourcisMenus);
  FRaccourcisMenus.clear();
  QString lettresPrises;
  QList<QToolButton*> boutons;
  for (QAction* item : FMainMenu->actions()) {
    if (!item->isVisible() || !item->menu()) continue;
    QToolButton* bouton = FBarreOutils->AjouterBouton(LibelleSansAccelerateur(item->text()));
    bouton->setMenu(item->menu());
    bouton->setPopupMode(QToolButton::InstantPopup);
    boutons << bouton;
    DonnerMnemoniquesAuxItems(item->menu());
    // Alt and the menu's letter (its own "&" letter, else the first one still free) opens it.
    const QChar lettre = LettreMnemonique(item->text(), lettresPrises);
    if (lettre.isNull()) continue;
    lettresPrises += lettre;
    auto* raccourci = new QShortcut(QKeySequence(QStringLiteral("Alt+") + lettre), this);
    raccourci->setObjectName(QStringLiteral("RaccourciMenu") + lettre);
    connect(raccourci, &QShortcut::activated, bouton, [bouton] { OuvrirMenuBouton(bouton); });
    FRaccourcisMenus << raccourci;
  }
  // F10 opens the first menu, as on a menu bar.
  if (!boutons.isEmpty()) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("RaccourciMenuF10"));
    QToolButton* premier = boutons.first();
    connect(f10, &QShortcut::activated, premier, [premier] { OuvrirMenuBouton(premier); });
    FRaccourcisMenus << f10;
  }
}

void TFormePrincipaleAdminServeur::MettreAJourMenus() {
  MettreAJourActionsMenu(FMainMenu);
  SynchroniserBarreOutils();
}

IControleCollectionAffichage* TFormePrincipaleAdminServeur::ControleAffichage() const { return FControleAffichage; }

void TFormePrincipaleAdminServeur::changeEvent(QEvent* evenement) {
  TQzFenetrePrincipaleCommune::changeEvent(evenement);
  TraiterMessageCadre(this, evenement, FBarreOutils);
  if (evenement->type() == QEvent::ActivationChange) ColorerCadenas();
}

void TFormePrincipaleAdminServeur::closeEvent(QCloseEvent* evenement) {
  // A close request during an in-place edit ends the edit; the next request closes.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) {
    evenement->ignore();
    return;
  }
  TQzFenetrePrincipaleCommune::closeEvent(evenement);
}

void TFormePrincipaleAdminServeur::Personnaliser(const TypePersonnalisationFormePrincipale& APersonnalisation) {
  FPersonnalisation = APersonnalisation;
  // A flag the program does not have stays hidden.
  const QPixmap drapeau = EstHorsFrance(APersonnalisation.Pays)
                              ? ImageRessourceConsole(NomRessourceDrapeau(APersonnalisation.Pays))
                              : QPixmap();
  FImageDrapeau->setPixmap(drapeau);
  FImageDrapeau->setVisible(!drapeau.isNull());
  const QPixmap produit = ImageRessourceConsole(APersonnalisation.NomImageProduit);
  FImageProduit->setPixmap(produit);
  FImageProduit->setFixedHeight(produit.isNull() ? 0 : produit.height() + 8);
  AjusterLogoNavigation();
  static_cast<TZoneVerrouillageFormePrincipale*>(FZoneVerrouillage)->SetImage(APersonnalisation.NomImageVerrouillage);
  const bool demarrer =
      !APersonnalisation.NomImageBoutonDemarrer.isEmpty() && !APersonnalisation.IdentifiantFicheDemarrer.isEmpty();
  if (demarrer) FBoutonDemarrer->SetImagePng(APersonnalisation.NomImageBoutonDemarrer);
  FBoutonDemarrer->setVisible(demarrer && FEcranVerrouillage);
  PlacerBoutonDemarrer();
  QPalette palette = FPanelPilotageServeur->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(CouleurFondPage()));
  FPanelPilotageServeur->setPalette(palette);
  FPanelPilotageServeur->setAutoFillBackground(true);
  // The internal commands on the servers' own debug options exist only for local servers.
  for (const char* nom : {"CmdOptionsDebugServeur", "ExplorerOptionsdebugServeur"})
    for (QAction* item : FMenuTalmeo->Enfants())
      if (item->objectName() == QLatin1String(nom)) item->setVisible(!APersonnalisation.ADistance);
}

TColor TFormePrincipaleAdminServeur::CouleurFondPage() const {
  return FPersonnalisation.CouleurFond == clNone ? CouleurFondPanneau() : FPersonnalisation.CouleurFond;
}

void TFormePrincipaleAdminServeur::SurAffichage() {
  // The personalised minimum sizes, once the window has its frame.
  const int32_t ppi = PPIControle(this);
  if (FPersonnalisation.HauteurMinimale > 0) {
    setMinimumHeight(0);
    // Never beyond the screen: a restore from the notification area comes back here.
    resize(width(), std::min(ScaleSelonPPI(FPersonnalisation.HauteurMinimale, ppi), TailleEcranDisponible().height()));
    SetHauteurMinimale(height());
  }
  if (FPersonnalisation.LargeurMinimale > 0) {
    setMinimumWidth(0);
    resize(std::min(ScaleSelonPPI(FPersonnalisation.LargeurMinimale, ppi), TailleEcranDisponible().width()), height());
    SetLargeurMinimale(width());
  }
  if (FAffiche) return;
  FAffiche = true;
  // A fresh console says at once how to create its first server; a failed installation waits for the first
  // refresh, when the servers of the machine had time to declare themselves.
  MettreAJourMessagesSansServeur(false);
  SetLargeurMinimale(minimumWidth());
  SetHauteurMinimale(minimumHeight());
  // On a screen smaller than the design size the window takes the free area, its title bar and menus on it.
  if (const QScreen* ecran = screen()) {
    const QRect zone = ecran->availableGeometry();
    resize(size().boundedTo(TailleEcranDisponible()));
    const QSize cadre = frameGeometry().size() - size();
    const QPoint coin = zone.center() - QPoint((width() + cadre.width()) / 2, (height() + cadre.height()) / 2);
    move(std::max(coin.x(), zone.left()), std::max(coin.y(), zone.top()));
  }
  FBarre->Initialiser(JeuCouleursNeutre(), CouleurFondPage(), FServeurs, FGestionTraitementDiffere,
                      FPersonnalisation.OcculterModificationLibelles, FBarreOutils->sizeHint().height());
  MettreAJourVisibiliteBarre(0);
}

void TFormePrincipaleAdminServeur::MettreAJourVisibiliteBarre(int32_t AEnMoins) {
  const qsizetype nombre = FServeurs ? FServeurs->Serveurs().size() : 0;
  const bool visible =
      OptionsAdminServeur()->ForcerVisibiliteBarre || (FServeurs && FServeurs->EntiteAPart()) || nombre - AEnMoins > 1;
  if (visible == !FPanelListeServeurs->isHidden()) return;
  FPanelListeServeurs->setVisible(visible);
  // A personalised minimum width keeps the window's width.
  if (FPersonnalisation.LargeurMinimale > 0) {
    if (visible) FBarre->Disposer();
    return;
  }
  // The right-hand part keeps its size: the window grows or shrinks by the bar, within its screen.
  const int32_t largeurBarre = FPanelListeServeurs->width();
  setMinimumWidth(0);
  resize(std::min(width() + (visible ? largeurBarre : -largeurBarre), TailleEcranDisponible().width()), height());
  SetLargeurMinimale(std::min(width(), ScaleSelonPPI(LargeurClient, PPIControle(this)) + (visible ? largeurBarre : 0)));
  if (visible) FBarre->Disposer();
}

void TFormePrincipaleAdminServeur::ChangerEntiteActive(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                                       bool ADeverrouiller) {
  if (AAncienne) {
    if (auto* service = AAncienne->ServiceActualisation()) service->SetActif(false);
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AAncienne))
      serveur->Desabonner(IPtr<IAbonneGestionServeurAdministre>(FRelais));
    AAncienne->SetControleAffichage(nullptr);
    FImageBandeau->setToolTip(QString());
  }
  FMenus->RetirerMenus(RangeeBandeau);
  delete FFrameBandeau.data();
  delete FFramePage.data();
  FLabelPage->hide();
  FControleAffichage->SetCollection(nullptr);
  FEntiteActive = ANouvelle;
  RemplacerMenuConfiguration(ANouvelle);
  if (ANouvelle) {
    FImageBandeau->setPixmap(ImageRessourceConsole(ANouvelle->NomImageGrande()));
    QList<TypeInfosMenus> menus;
    FFrameBandeau = CreerFrameBandeau(ANouvelle, menus);
    FMenus->FusionnerMenus(RangeeBandeau, menus);
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(ANouvelle))
      serveur->Abonner(IPtr<IAbonneGestionServeurAdministre>(FRelais));
    ANouvelle->SetControleAffichage(FControleAffichage);
    FImageBandeau->setToolTip(ANouvelle->GetInfoBulle());
    if (FFrameBandeau) {
      FFrameBandeau->setParent(FPanelBandeauServeur);
      static_cast<QBoxLayout*>(FPanelBandeauServeur->layout())->addWidget(FFrameBandeau, 1);
      FPanelBandeauServeur->setFixedHeight(std::max(FFrameBandeau->height(), FPanelBandeauServeur->height()));
      FFrameBandeau->show();
    }
    FBtnAssistance->setVisible(FournisseurAssistanceActif() != nullptr);
    ANouvelle->DemanderActualisation();
    RafraichirEntiteActive(ANouvelle);
    // A server whose model builds no tabs gets the product's.
    auto* serveur = dynamic_cast<TGestionServeurAdministre*>(ANouvelle);
    if (serveur && ANouvelle->CollectionAffichage() && ANouvelle->CollectionAffichage()->Nombre() == 0)
      RemplirOngletsServeur(ANouvelle->CollectionAffichage(), serveur,
                            TSingletonDictionnaireExtensions::Get<IFabriqueInstanciateursPagesAS>(true));
    FControleAffichage->SetCollection(ANouvelle->CollectionAffichage());
    ANouvelle->SelectionnerAffichage(QString::fromLatin1(IDAffichageUtilisateursConnectes));
    if (auto* service = ANouvelle->ServiceActualisation()) service->SetActif(true);
    if (ADeverrouiller && ANouvelle->EstAccessible() && ANouvelle->Verrouille()) ANouvelle->Deverrouiller();
  } else {
    FImageBandeau->setPixmap(QPixmap());
    FBtnVerrou->hide();
    FBtnAssistance->hide();
    AfficherEcranVerrouillage(true);
  }
  AjusterLargeurPanelBoutons();
  MettreAJourTitre();
  SynchroniserBarreOutils();
}

// The title panel takes the width of its shown controls: the tool strip's layout gives it no more.
void TFormePrincipaleAdminServeur::AjusterLargeurPanelBoutons() {
  // Not before the panel has all its controls.
  if (!FPanelBoutons || !FBtnVerrou || !FImageDrapeau || !FBtnAssistance) return;
  const int32_t espace = ScaleSelonPPI(5, PPIControle(FPanelBoutons));
  int32_t largeur = espace;
  for (QWidget* controle : {static_cast<QWidget*>(FBtnVerrou), static_cast<QWidget*>(FImageDrapeau),
                            static_cast<QWidget*>(FBtnAssistance)})
    if (!controle->isHidden()) largeur += controle->width() + espace;
  FPanelBoutons->setMinimumWidth(largeur);
}

IPtr<IFournisseurActionsAssistance> TFormePrincipaleAdminServeur::FournisseurAssistanceActif() const {
  const auto* porteur = dynamic_cast<const IPorteurActionsAssistance*>(FFrameBandeau.data());
  return porteur ? porteur->FournisseurActionsAssistance() : nullptr;
}

void TFormePrincipaleAdminServeur::OuvrirAssistance() {
  const IPtr<IFournisseurActionsAssistance> fournisseur = FournisseurAssistanceActif();
  const IPtr<IOuvertureFicheAssistance> fiche = TSingletonDictionnaireExtensions::Get<IOuvertureFicheAssistance>(true);
  if (fournisseur && fiche) fiche->Ouvrir(this, fournisseur);
}

QWidget* TFormePrincipaleAdminServeur::CreerFrameBandeau(TEntiteAdministrable* AEntite, QList<TypeInfosMenus>& AMenus) {
  const bool entiteAPart = FServeurs && AEntite == FServeurs->EntiteAPart();
  const auto& instanciateur =
      entiteAPart ? FPersonnalisation.InstanciateurEntiteAPart : FPersonnalisation.InstanciateurServeurs;
  return instanciateur ? instanciateur->CreerFrameBandeau(this, FMainMenu, AEntite, CouleurFondPage(), AMenus,
                                                          FGestionMenuConfiguration,
                                                          FPersonnalisation.LogoEnteteFicheAssistance)
                       : nullptr;
}

// One module per active entity (none too): the previous one goes with its items.
void TFormePrincipaleAdminServeur::RemplacerMenuConfiguration(TEntiteAdministrable* AEntite) {
  delete FGestionMenuConfiguration;
  FGestionMenuConfiguration = nullptr;
  FGestionMenuConfiguration = new TGestionMenuConfigurationAdminServeur(
      this, AEntite, TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true),
      TSingletonDictionnaireExtensions::Get<IAttente>(true));
  // Every page locally (the machine's URL reservations and bindings are the servers' too); none remotely.
  TypeAffichagesConfigAdminWindows affichages;
  if (AEntite && AEntite->EstLocal()) {
    affichages = FPersonnalisation.AffichagesAdminWindows;
    affichages += cawServeurHttp;
    affichages += cawServices;
  }
  FGestionMenuConfiguration->SetAffichagesAdminWindows(affichages);
  FGestionMenuConfiguration->ConfigurerActions();
  FGestionMenuConfiguration->AttacherMenu(FCmdConfiguration);
}

void TFormePrincipaleAdminServeur::ChangementAffichage(TObjetAffichage* AAffichage) {
  MontrerOngletCourant();
  ++FNumeroChangementPage;
  if (!FGestionTraitementDiffere || FPageImmediate) {
    AfficherPage(AAffichage);
    return;
  }
  FGestionTraitementDiffere->Ajouter(
      IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereChangementAffichage>(AAffichage, this)), true);
}

void TFormePrincipaleAdminServeur::AfficherPage(TObjetAffichage* AAffichage) {
  FChangementPageEnCours = true;
  FNumeroPageAffichee = FNumeroChangementPage;
  struct TFinChangementPage {
    bool& FDrapeau;
    ~TFinChangementPage() { FDrapeau = false; }
  } fin{FChangementPageEnCours};
  delete FFramePage.data();
  FTaillePage = QSize();
  FLabelPage->hide();
  FLabelPage->clear();
  if (!FControleAffichage->isEnabled()) {
    // Out of reach: the entity's explanation, centred in the page area.
    FHtmlViewer->setVisible(FEntiteActive && !FEcranVerrouillage);
    if (FEntiteActive) FHtmlViewer->SetHTMLString(FEntiteActive->GetMessageInaccessible());
    return;
  }
  FHtmlViewer->hide();
  if (!AAffichage || FEcranVerrouillage) return;
  auto* affichage = dynamic_cast<TAffichageAS*>(AAffichage);
  TEntiteAdministrable* entite = affichage ? affichage->Entite() : nullptr;
  if ((entite && entite->Verrouille()) || !affichage || !affichage->FInstanciateur) {
    FLabelPage->setText(AAffichage->Libelle);
    FLabelPage->show();
    return;
  }
  // The tab the page belongs to: the current one of the strip.
  const TCollectionAffichage* collection = FControleAffichage->Collection();
  FIdOngletPage = collection && collection->ObjetAffichageCourant() ? collection->ObjetAffichageCourant()->ID : QString();
  try {
    QWidget* page = affichage->FInstanciateur->CreerFrame(this);
    FFramePage = page;
    if (!page) return;
    page->setObjectName(QString());
    FTaillePage = page->size();
    // A smaller page is stretched to the view; a larger one makes the panel as large as itself.
    page->setMinimumSize(FTaillePage);
    page->setParent(FSkinPanelArrondi);
    static_cast<QBoxLayout*>(FSkinPanelArrondi->layout())->addWidget(page, 1);
    page->show();
  } catch (const std::exception& erreur) {
    // The page area says why it stays empty, and the trace keeps it.
    delete FFramePage.data();
    FTaillePage = QSize();
    const QString message = TexteErreurUtilisateur(erreur);
    qWarning("Page %s : %s", qUtf8Printable(AAffichage->ID), qUtf8Printable(message));
    FLabelPage->setText(message);
    FLabelPage->show();
  }
}

void TFormePrincipaleAdminServeur::RafraichirEntiteActive(TEntiteAdministrable* AEntite) {
  if (!AEntite || AEntite != FEntiteActive) return;
  const bool accessible = AEntite->EstAccessible();
  const bool revenu = accessible && !FControleAffichage->isEnabled();
  FControleAffichage->SetActif(accessible);
  // Out of reach, the strip forgot its current tab while the page stayed hidden: back, the page's tab is the
  // highlighted one again.
  if (revenu) RetrouverOngletPage();
  FBtnVerrou->setVisible(AEntite->AfficherVerrou());
  if (auto* verrouillage = dynamic_cast<TCustomVerrouillageAdmin*>(FVerrouillage.get()))
    verrouillage->MettreAJourBouton(FBtnVerrou);
  AfficherEcranVerrouillage(FBtnVerrou->isHidden());
  // An unreachable entity shows why in the page area, instead of its page: the page stays hidden under the
  // explanation until the server is back.
  FHtmlViewer->setVisible(!accessible && !FEcranVerrouillage);
  if (!accessible) FHtmlViewer->SetHTMLString(AEntite->GetMessageInaccessible());
  if (FFramePage) FFramePage->setVisible(accessible && !FEcranVerrouillage);
  if (!accessible) FLabelPage->hide();
}

void TFormePrincipaleAdminServeur::RetrouverOngletPage() {
  TCollectionAffichage* collection = FControleAffichage->Collection();
  if (!FFramePage || !collection || collection->ObjetAffichageCourant() || FIdOngletPage.isEmpty()) return;
  TObjetAffichage* onglet = collection->GetItemFromID(FIdOngletPage);
  if (!onglet) return;
  collection->SetObjetAffichageCourant(onglet);
  for (TGraphicTab* graphique : FControleAffichage->Onglets()) graphique->update();
}

void TFormePrincipaleAdminServeur::ReafficherPageCourante() {
  TCollectionAffichage* collection = FControleAffichage->Collection();
  if (!FEntiteActive || !collection || FEcranVerrouillage || !FEntiteActive->EstAccessible() ||
      FEntiteActive->Verrouille() || !FControleAffichage->isEnabled())
    return;
  // A page, a text in its place or a change on its way: nothing is missing.
  if (FFramePage || !FLabelPage->isHidden() || FNumeroPageAffichee != FNumeroChangementPage) return;
  // Shown at once, not queued: a login that goes on with a command (an archive, the hosting files) unlocks the pages
  // inside that command, whose window the queue waits for; the page area behind it would stay empty until it
  // closes. No page is there to be replaced under its own code, and none is being built.
  const bool immediat = std::exchange(FPageImmediate, !FChangementPageEnCours);
  if (!collection->ObjetAffichageCourant())
    FEntiteActive->SelectionnerAffichage(QString::fromLatin1(IDAffichageUtilisateursConnectes));
  else
    // The current tab shows its page again, and is drawn as the current one.
    FControleAffichage->Actualiser(true);
  FPageImmediate = immediat;
}

void TFormePrincipaleAdminServeur::AfficherEcranVerrouillage(bool AForcerMasquer) {
  const bool afficher = FEntiteActive && FEntiteActive->Verrouille() && !AForcerMasquer;
  if (afficher == FEcranVerrouillage) return;
  FEcranVerrouillage = afficher;
  FZoneVerrouillage->setVisible(afficher);
  FBoutonDemarrer->setVisible(afficher && !FPersonnalisation.IdentifiantFicheDemarrer.isEmpty() &&
                              !FPersonnalisation.NomImageBoutonDemarrer.isEmpty());
  if (!afficher) {
    // Unlocked: the page area is not left empty.
    ReafficherPageCourante();
    return;
  }
  FHtmlViewer->hide();
  delete FFramePage.data();
  FLabelPage->hide();
  FBoutonDemarrer->raise();
  FBoutonSeConnecter->setFocus(Qt::OtherFocusReason);
}

void TFormePrincipaleAdminServeur::PlacerBoutonDemarrer() {
  const int32_t marge = ScaleSelonPPI(20, PPIControle(this));
  FBoutonDemarrer->move(FSkinPanelArrondi->width() - FBoutonDemarrer->width() - marge,
                        FSkinPanelArrondi->height() - FBoutonDemarrer->height() - marge);
}

QRect TFormePrincipaleAdminServeur::RectangleImageVerrouillage() const {
  return static_cast<const TZoneVerrouillageFormePrincipale*>(FZoneVerrouillage)->RectangleImage();
}

QSize TFormePrincipaleAdminServeur::TailleEcranDisponible() const {
  const QScreen* ecran = screen();
  if (!ecran) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  return ecran->availableGeometry().size() - (frameGeometry().size() - size());
}

void TFormePrincipaleAdminServeur::SetLargeurMinimale(int32_t ALargeur) {
  setMinimumWidth(std::min(ALargeur, TailleEcranDisponible().width()));
}

void TFormePrincipaleAdminServeur::SetHauteurMinimale(int32_t AHauteur) {
  setMinimumHeight(std::min(AHauteur, TailleEcranDisponible().height()));
}

void TFormePrincipaleAdminServeur::AjusterLogoNavigation() {
  if (!FBarreNavigation || !FImageProduit) return;
  const QPixmap logo = FImageProduit->pixmap();
  const int32_t besoin = FControleAffichage->minimumSizeHint().height() + (logo.isNull() ? 0 : logo.height() + 8);
  const QMargins marges = FBarreNavigation->layout() ? FBarreNavigation->layout()->contentsMargins() : QMargins();
  const bool place = FBarreNavigation->height() - marges.top() - marges.bottom() >= besoin;
  FImageProduit->setVisible(!logo.isNull() && place);
}

void TFormePrincipaleAdminServeur::MontrerOngletCourant() {
  for (TGraphicTab* onglet : FControleAffichage->Onglets())
    if (onglet->EstCourant()) FDefilementNavigation->ensureWidgetVisible(onglet, 0, 0);
}

bool TFormePrincipaleAdminServeur::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FSkinPanelArrondi && AEvenement->type() == QEvent::Resize) PlacerBoutonDemarrer();
  if ((AObjet == FBtnVerrou || AObjet == FImageDrapeau || AObjet == FBtnAssistance) &&
      (AEvenement->type() == QEvent::ShowToParent || AEvenement->type() == QEvent::HideToParent ||
       AEvenement->type() == QEvent::Resize))
    AjusterLargeurPanelBoutons();
  if ((AObjet == FBarreNavigation && AEvenement->type() == QEvent::Resize) ||
      (AObjet == FControleAffichage && AEvenement->type() == QEvent::LayoutRequest))
    AjusterLogoNavigation();
  return TQzFenetrePrincipaleCommune::eventFilter(AObjet, AEvenement);
}

// Locked: the entity asks to be unlocked (its authentication); otherwise the console locks.
void TFormePrincipaleAdminServeur::CliquerVerrou() {
  if (!FEntiteActive) return;
  if (FEntiteActive->Verrouille()) {
    FEntiteActive->Deverrouiller();
  } else if (const auto verrou = FEntiteActive->Verrouillage()) {
    verrou->SetVerrouille(true);
  } else {
    FEntiteActive->SetVerrouille(true);
  }
  RafraichirEntiteActive(FEntiteActive);
}

void TFormePrincipaleAdminServeur::BrancherVerrouillage() {
  FVerrouillage = TSingletonDictionnaireExtensions::Get<IVerrouillageAdministrationAuthentification>(true);
  auto* verrouillage = dynamic_cast<TCustomVerrouillageAdmin*>(FVerrouillage.get());
  if (!verrouillage) return;
  verrouillage->InitialiserBouton(FBtnVerrou);
  ColorerCadenas();
  // Shown only for an entity that offers the lock.
  FBtnVerrou->hide();
  verrouillage->GetAbonnes()->AjouterAbonne(
      TEvenementNotificationChangementVerrouillageIU::DeMethode<&TFormePrincipaleAdminServeur::SurChangementVerrouillage>(
          this));
}

// The padlock's glyphs take the strip's text colour (white, grey while the window is inactive): left to the button,
// they take the skin's text colour, as dark as the strip, and the padlock cannot be seen.
void TFormePrincipaleAdminServeur::ColorerCadenas() {
  if (!FVerrouillage || FBtnVerrou->InfoChar.FontColor == FBarreOutils->CouleurTexte) return;
  FBtnVerrou->SetImagesVornFont(GlypheVerrouFerme, GlypheVerrouOuvert, FBarreOutils->CouleurTexte,
                                FBarreOutils->CouleurTexte);
}

void TFormePrincipaleAdminServeur::SurChangementVerrouillage(bool) {
  if (FEntiteActive) RafraichirEntiteActive(FEntiteActive);
}

void TFormePrincipaleAdminServeur::SurAjoutServeur(TGestionServeurAdministre*) {
  // A server is there: nothing failed, whatever the last refresh saw.
  FLabelErreur->hide();
  FLabelAucunServeur->hide();
  MettreAJourVisibiliteBarre(0);
}

void TFormePrincipaleAdminServeur::SurSuppressionServeur(TGestionServeurAdministre* AServeur) {
  MettreAJourTitre();
  MettreAJourVisibiliteBarre(1);
  if (AServeur == FEntiteActive) ChangerEntiteActive(AServeur, nullptr, false);
}

void TFormePrincipaleAdminServeur::SurChangementEtat(TGestionServeurAdministre* AServeur) {
  if (AServeur->EstInaccessible()) {
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(
          IPtr<ITraitementDiffere>(CreerInterface<TTraitementDifferePassageALEtatEteint>(this, AServeur)), false);
    else
      RafraichirEntiteActive(AServeur);
    return;
  }
  RafraichirEntiteActive(AServeur);
}

void TFormePrincipaleAdminServeur::SurModificationLibelles(TEntiteAdministrable* AEntite) {
  if (AEntite != FEntiteActive) return;
  FImageBandeau->setToolTip(AEntite->GetInfoBulle());
  MettreAJourTitre();
}

void TFormePrincipaleAdminServeur::DemanderSelectionServeur(const QString& ACle) {
  if (!FServeurs || !FGestionTraitementDiffere || !FServeurs->ServeurDeCle(ACle)) return;
  FGestionTraitementDiffere->Ajouter(
      IPtr<ITraitementDiffere>(
          CreerInterface<TTraitementDiffereChangementServeurAdministre>(FServeurs, this, ACle, FGestionTraitementDiffere)),
      true);
}

void TFormePrincipaleAdminServeur::DemanderActualisationServeur(const QString& ACle) {
  if (!FServeurs || !FGestionTraitementDiffere || !FServeurs->ServeurDeCle(ACle)) return;
  if (FGestionTraitementDiffere->ContientTraitement(QString::fromLatin1(IdTraitementDiffActualisationBarre))) return;
  FGestionTraitementDiffere->Ajouter(
      IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereActualisationBarre>(FBarre, ACle)), true);
}

void TFormePrincipaleAdminServeur::Actualiser() {
  const auto serveurs = FServeurs ? FServeurs->Serveurs() : QList<TGestionServeurAdministre*>();
  MettreAJourMessagesSansServeur(true);
  for (TGestionServeurAdministre* serveur : serveurs) DemanderActualisationServeur(serveur->IdentifiantUnique());
}

void TFormePrincipaleAdminServeur::MettreAJourMessagesSansServeur(bool AInstallation) {
  const bool aucun = (!FServeurs || FServeurs->Serveurs().isEmpty()) && !(FServeurs && FServeurs->EntiteAPart());
  // Only a console that has no server and cannot add one (its installation made none) tells of a failed
  // installation; a console that offers to add a server is a fresh one.
  const bool ajout = FServeurs && FServeurs->PeutAjouterServeur();
  if (AInstallation) FLabelErreur->setVisible(aucun && !ajout);
  // A fresh console says how to create its first server, under the name its menu gives the command.
  if (aucun && ajout) {
    QString commande = FServeurs->TitreMenuAjoutServeur();
    if (commande.isEmpty()) commande = FichePrincipaleAdminServeur_RS_AjouterServeur;
    commande.remove(QRegularExpression(QStringLiteral("\\s*(\\.\\.\\.|…)$"))).remove(QLatin1Char('&'));
    // A list of servers that could not be read is not an empty one: the user is told where its copy went.
    const QString copie =
        CopieFichierMisDeCote(QString::fromUtf16(NomFichierListeServeursAdministrables));
    FLabelAucunServeur->setText(copie.isEmpty()
                                    ? Format(FichePrincipaleAdminServeur_RS_AucunServeur_S, {commande})
                                    : Format(FichePrincipaleAdminServeur_RS_ListeIllisible_SS, {copie, commande}));
  }
  FLabelAucunServeur->setVisible(aucun && ajout);
}

void TFormePrincipaleAdminServeur::MontrerDerniereErreur(const QString& ACleServeur) {
  MessageAlerteAvecTitre(InfoBulleErreurConnexion(ACleServeur), FichePrincipaleAdminServeur_RS_DerniereErreur.Texte());
}

QString TFormePrincipaleAdminServeur::InfoBulleErreurConnexion(const QString& ACleServeur) {
  TGestionServeurAdministre* serveur = FServeurs ? FServeurs->ServeurDeCle(ACleServeur) : nullptr;
  const QString message = serveur ? serveur->DerniereErreur() : QString();
  return message.isEmpty() ? QString(FichePrincipaleAdminServeur_RS_AucunMessage) : message;
}

void TFormePrincipaleAdminServeur::MettreAJourTitre() {
  const QString libelle = FEntiteActive ? FEntiteActive->GetLibelle() : QString();
  setWindowTitle(libelle.isEmpty() ? FTitre : libelle);
}

void TFormePrincipaleAdminServeur::MettreAJourAffichages() {
  // A server's display engine keeps its own tabs in step; the window does it for an entity without one.
  if (auto* moteur = FEntiteActive ? FEntiteActive->Assistant<TGestionActualisationMoteurAffichage>() : nullptr)
    moteur->Actualiser();
  else if (TCollectionAffichage* collection = FControleAffichage->Collection()) {
    TypeChangementsUpdateCollectionAffichage changements;
    collection->Update(nullptr, changements);
    if (!changements.EstVide()) FControleAffichage->Actualiser(true);
  }
  MettreAJourMenus();
}

void TFormePrincipaleAdminServeur::CreerIconeNotification() {
  if (FTrayIcon) return;
  FTrayIcon = new QSystemTrayIcon(this);
  auto* menuTray = new TQzPopupMenu(this);
  menuTray->AjouterItem(FichePrincipaleAdminServeur_RS_Ouvrir, [this](QObject*) { Ouvrir(); });
  FTrayIcon->setContextMenu(menuTray);
  connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason raison) {
    if (raison == QSystemTrayIcon::DoubleClick) Ouvrir();
  });
}

void TFormePrincipaleAdminServeur::RamenerAuPremierPlan() {
  if (FTrayIcon && FTrayIcon->isVisible())
    Ouvrir();
  else
    TQzFenetrePrincipaleCommune::RamenerAuPremierPlan();
}

void TFormePrincipaleAdminServeur::Ouvrir() {
  if (FTrayIcon) FTrayIcon->hide();
  showNormal();
  TQzFenetrePrincipaleCommune::RamenerAuPremierPlan();
}
