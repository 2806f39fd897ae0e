/*
 * Keeps the controls of the update settings frame and the settings of an update-service client in
 * step. Initialiser binds the client, shows the state of the service and hands the client's
 * settings to AfficherParam. A change by the user then takes the opposite path: LireParam rebuilds
 * the settings from the controls and the stored fields, and SetParam passes them to the client.
 * What reaches outside the frame (keys held, service state, service start, journal window) goes
 * through replaceable functions. The last part shows the frame in a dialog and adds the console's
 * client to the extension dictionary, where the dialog's action looks it up.
 */
#include "Console/Pages/FrameConfigMaj.h"

#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Affichage/Saisies/ChampsSaisieDuree.h"
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Console/Pages/TableAffEvenement.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/MisesAJour/EvenementsSvcMaj.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "Texte/Dates/Times.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The gap between the fixed-hour control and the hour.
constexpr int32_t EcartHeureMaj = 5;
// In the 0x00BBGGRR order this is red 255, green 165, blue 0: an orange, for a state between the
// red of a failure and the green of a working connection.
constexpr TColor CouleurTelechargementInaccessible = 0x0000A5FF;
// The red and the green of the run-time library's colour names (0x00BBGGRR).
constexpr TColor CouleurRougeConfigMaj = 0x000000FF;
constexpr TColor CouleurVerteConfigMaj = 0x00008000;

// A label or a panel that answers a click.
template <class TBase>
class TCliquable : public TBase {
 public:
  using TBase::TBase;
  // May stay empty: a click then does only what the base class does.
  std::function<void()> SurClic;

 protected:
  // The base class handles the release first, then the callback runs for the left button alone.
  // The isEnabled test ties in with MettreAJourActivation: an hour greyed there does not open its
  // editor.
  void mouseReleaseEvent(QMouseEvent* AEvenement) override {
    TBase::mouseReleaseEvent(AEvenement);
    if (AEvenement->button() == Qt::LeftButton && this->isEnabled() && SurClic) SurClic();
  }
};

}  // namespace

// Returns a reference to a function kept for the whole process, so assigning to it changes the
// reading for every frame. Hence the double call Modificateurs()(): the first pair of parentheses
// fetches the function, the second runs it. The three accessors below work the same way.
std::function<Qt::KeyboardModifiers()>& TFrameConfigMaj::Modificateurs() {
  // queryKeyboardModifiers asks for the keys held at this moment, whereas keyboardModifiers would
  // give the state as of the last event received.
  static std::function<Qt::KeyboardModifiers()> lecture = [] { return QGuiApplication::queryKeyboardModifiers(); };
  return lecture;
}

std::function<bool()>& TFrameConfigMaj::ServiceMajArrete() {
  static std::function<bool()> lecture = [] {
    TypeInfosServiceNT infos;
    // A state of 1 is the Windows value for a stopped service. When the information can't be read
    // the answer is false, so Initialiser goes on to test the connection instead of offering to
    // start the service.
    return TServiceControlManager::GetInfosServiceNT(QString::fromUtf16(NomServiceSystemeMaj), infos) &&
           infos.Etat == 1;
  };
  return lecture;
}

std::function<void()>& TFrameConfigMaj::DemarrerServiceMaj() {
  static std::function<void()> demarrage = [] {
    DemarrerServiceWindows(QString::fromUtf16(NomServiceSystemeMaj), false, true);
  };
  return demarrage;
}

std::function<void(const IPtr<ISourceJournalEvenements>&, const QStringList&)>& TFrameConfigMaj::OuvrirJournal() {
  static std::function<void(const IPtr<ISourceJournalEvenements>&, const QStringList&)> ouverture =
      [](const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories) {
        // The QPointer turns null if the window is destroyed while it is shown, and the delete at
        // the end then does nothing.
        QPointer<TFicheModaleJournalEvenements> fiche = new TFicheModaleJournalEvenements(FichePrincipale());
        IPtr<IInformationApplication> information;
        // Only a source that is also an update-service client can supply the application's
        // information; for another source it stays null.
        if (const auto client = Supports<IClientSvcMaj>(ASource)) information = client->GetInformationApplication();
        fiche->Afficher(ASource, ACategories, {}, information,
                        IPtr<IInterface>(TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(false).get()),
                        TSingletonDictionnaireExtensions::Get<IAttente>(false));
        delete fiche.data();
      };
  return ouverture;
}

TFrameConfigMaj::TFrameConfigMaj(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameConfigMaj"_s);
  // Read once, before the controls are built, because the parent of the hour and its layout depend
  // on it. The comparison is exact: Ctrl+Shift+Alt gives the simple layout.
  FModeComplet = Modificateurs()() == (Qt::ShiftModifier | Qt::ControlModifier);

  LabelConnecte = new TQzLabel(this);
  LabelConnecte->setObjectName(u"LabelConnecte"_s);
  LabelConnecte->setWordWrap(true);
  auto* lien = new TCliquable<TQzLabel>(this);
  // Initialiser runs again on the same client after the start, so that the message, the link and
  // the settings reflect the new state.
  lien->SurClic = [this] {
    DemarrerServiceMaj()();
    Initialiser(FClientSvcMaj);
  };
  hlAction = lien;
  hlAction->setObjectName(u"hlAction"_s);
  hlAction->SetLblStyle(TypeLblStyle::lHyperText);
  hlAction->setVisible(false);

  gbMajAutomatique = new TQzCustomCheckBoxGroupBox(this);
  gbMajAutomatique->setObjectName(u"gbMajAutomatique"_s);
  gbMajAutomatique->SetCaption(FrameConfigMaj_RS_gbMajAutomatique.Texte());
  // The controls of both layouts are created whatever the mode, so AfficherParam can fill them all
  // without null tests and only chooses which to show.
  rbMajHeureFixe = new TQzRadioButton(gbMajAutomatique);
  rbMajHeureFixe->setObjectName(u"rbMajHeureFixe"_s);
  rbMajHeureFixe->SetCaption(FrameConfigMaj_RS_rbMajHeureFixe.Texte());
  rbMajDesQuePossible = new TQzRadioButton(gbMajAutomatique);
  rbMajDesQuePossible->setObjectName(u"rbMajDesQuePossible"_s);
  rbMajDesQuePossible->SetCaption(FrameConfigMaj_RS_rbMajDesQuePossible.Texte());

  PanelMajHeureFixe = new TQzSkinPanel(this);
  PanelMajHeureFixe->setObjectName(u"PanelMajHeureFixe"_s);
  PanelMajHeureFixe->SetCaption(QString());
  cbMajHeureFixe = new TQzCheckBox(PanelMajHeureFixe);
  cbMajHeureFixe->setObjectName(u"cbMajHeureFixe"_s);
  cbMajHeureFixe->SetCaption(FrameConfigMaj_RS_rbMajHeureFixe.Texte());
  cbMajDesQuePossible = new TQzCheckBox(this);
  cbMajDesQuePossible->setObjectName(u"cbMajDesQuePossible"_s);
  cbMajDesQuePossible->SetCaption(FrameConfigMaj_RS_gbMajAutomatique.Texte());
  cbMajDemarrage = new TQzCheckBox(this);
  cbMajDemarrage->setObjectName(u"cbMajDemarrage"_s);

  // The hour beside the visible fixed-hour control, the gap apart, centred on it.
  auto* heure = new TCliquable<TQzPanelEdit>(FModeComplet ? static_cast<QWidget*>(gbMajAutomatique) : PanelMajHeureFixe);
  heure->SurClic = [this] { edHeureMajClick(); };
  edHeureMaj = heure;
  edHeureMaj->setObjectName(u"edHeureMaj"_s);
  edHeureMaj->setFixedWidth(60);
  auto* ligneHeure = new QHBoxLayout();
  ligneHeure->setSpacing(EcartHeureMaj);
  ligneHeure->addWidget(FModeComplet ? static_cast<QWidget*>(rbMajHeureFixe) : cbMajHeureFixe, 0, Qt::AlignVCenter);
  ligneHeure->addWidget(edHeureMaj, 0, Qt::AlignVCenter);
  ligneHeure->addStretch(1);
  // The row with the hour goes inside the group in the complete layout, and inside
  // PanelMajHeureFixe in the simple one, matching the parent given to edHeureMaj above.
  if (FModeComplet) {
    auto* groupe = new QVBoxLayout(gbMajAutomatique);
    groupe->setContentsMargins(8, 20, 8, 6);
    groupe->addLayout(ligneHeure);
    groupe->addWidget(rbMajDesQuePossible);
  } else {
    ligneHeure->setContentsMargins(0, 0, 0, 0);
    PanelMajHeureFixe->setLayout(ligneHeure);
  }

  PanelBoutons = new QWidget(this);
  PanelBoutons->setObjectName(u"PanelBoutons"_s);
  btnRechercherMaj = new TQzButton(PanelBoutons);
  btnRechercherMaj->setObjectName(u"btnRechercherMaj"_s);
  btnRechercherMaj->SetCaption(FrameConfigMaj_RS_btnRechercherMaj.Texte());
  btnJournal = new TQzButton(PanelBoutons);
  btnJournal->setObjectName(u"btnJournal"_s);
  btnJournal->SetCaption(FrameConfigMaj_RS_btnJournal.Texte());
  auto* boutons = new QHBoxLayout(PanelBoutons);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addWidget(btnRechercherMaj);
  boutons->addWidget(btnJournal);
  boutons->addStretch(1);

  LabelMeilleureVersion = new TQzLabel(this);
  LabelMeilleureVersion->setObjectName(u"LabelMeilleureVersion"_s);
  LabelMeilleureVersion->setWordWrap(true);
  LabelMeilleureVersion->SetPoliceCouleur(CouleurRougeConfigMaj);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(8, 8, 8, 8);
  disposition->addWidget(LabelConnecte);
  disposition->addWidget(hlAction);
  disposition->addWidget(gbMajAutomatique);
  disposition->addWidget(PanelMajHeureFixe);
  disposition->addWidget(cbMajDesQuePossible);
  disposition->addWidget(cbMajDemarrage);
  disposition->addWidget(PanelBoutons);
  disposition->addWidget(LabelMeilleureVersion);
  disposition->addStretch(1);

  gbMajAutomatique->SetOnCBClick([this](QObject*) { SurModifMajAutomatique(); });
  // One handler serves all five buttons, since LireParam rereads the whole set of options
  // whichever one changed.
  for (TQzBoutonCocheHtml* bouton : std::initializer_list<TQzBoutonCocheHtml*>{
           rbMajHeureFixe, rbMajDesQuePossible, cbMajDemarrage, cbMajHeureFixe, cbMajDesQuePossible})
    bouton->OnClick = [this](QObject*) { SurModifMajAutomatique(); };
  connect(btnRechercherMaj, &QPushButton::clicked, this, [this] { btnRechercherMajClick(); });
  connect(btnJournal, &QPushButton::clicked, this, [this] { btnJournalClick(); });
}

TFrameConfigMaj::~TFrameConfigMaj() = default;

void TFrameConfigMaj::AfficherEtat(const QString& ATexte, TColor ACouleur) {
  LabelConnecte->SetCaption(ATexte);
  LabelConnecte->SetPoliceCouleur(ACouleur);
  // An empty text hides the label, so that it leaves no blank line in the layout.
  LabelConnecte->setVisible(!ATexte.isEmpty());
}

// Can be called repeatedly. A null client is stored and leaves the display as it was; the handlers
// then test for it and send nothing.
void TFrameConfigMaj::Initialiser(const IPtr<IClientSvcMaj>& AClientSvcMaj) {
  FClientSvcMaj = AClientSvcMaj;
  if (!FClientSvcMaj) return;
  const IPtr<IInformationApplication> information = FClientSvcMaj->GetInformationApplication();
  // Must be set before AfficherEtat and AfficherParam are reached, as their texts include this
  // name.
  FNomApplication = information ? information->GetNomApplication().trimmed() : QString();
  FClientSvcMaj->AttendreConnexionServiceMaj();
  // Undoes what an earlier pass may have left: the link shown for a stopped service and the
  // buttons disabled for want of a connection.
  hlAction->setVisible(false);
  btnRechercherMaj->setEnabled(true);
  btnJournal->setEnabled(true);
  if (ServiceMajArrete()()) {
    AfficherEtat(FrameConfigMaj_RS_ServiceMajArrete.Texte(), CouleurRougeConfigMaj);
    hlAction->SetCaption(FrameConfigMaj_RS_ServiceMajDemarrer.Texte());
    hlAction->setVisible(true);
  } else if (FClientSvcMaj->GetPretAServir()) {
    // Starts at true so that a check ended by EAbort is not reported as a failure; only an
    // explicit false shows the warning.
    bool accessible = true;
    try {
      accessible = FClientSvcMaj->ServiceTelechargementAccessible();
    } catch (const EAbort&) {
    }
    // The warning appears in both layouts, but a working connection is confirmed only in the
    // complete one; the simple one hides the label by passing an empty text.
    if (!accessible)
      AfficherEtat(Format(FrameConfigMaj_RS_TelechargementInaccessible_S, {FNomApplication}),
                   CouleurTelechargementInaccessible);
    else if (FModeComplet)
      AfficherEtat(Format(FrameConfigMaj_RS_Connecte_S, {FNomApplication}), CouleurVerteConfigMaj);
    else
      AfficherEtat(QString(), CouleurVerteConfigMaj);
  } else {
    AfficherEtat(Format(FrameConfigMaj_RS_NonConnecte_S, {FNomApplication}), CouleurRougeConfigMaj);
    btnRechercherMaj->setEnabled(false);
    btnJournal->setEnabled(false);
  }
  // Has to come before the next statement, which tests the FMajDerniereVersion set here.
  AfficherParam(FClientSvcMaj->GetParam());
  // Without a best version to aim at, there is nothing to look for: the journal's button takes the place.
  btnRechercherMaj->setVisible(FMajDerniereVersion || !FClientSvcMaj->GetMeilleureVersion().EstVide());
  AfficherMeilleureVersion();
  adjustSize();
}

// Fills the controls from the client's settings through the setters without event, so that
// displaying the settings does not write them back by way of SurModifMajAutomatique.
void TFrameConfigMaj::AfficherParam(const TypeParamClientSvcMaj& AParam) {
  FMajHeureFixe = (AParam.OptionsMaj & osmMajHeureFixe) != 0;
  FMajDerniereVersion = (AParam.OptionsMaj & osmDerniereVersion) != 0;
  const bool automatique = (AParam.OptionsMaj & osmMajAutomatique) != 0;
  // Exactly one of these three is shown: the group in the complete layout, otherwise the panel
  // when the hour is fixed, or cbMajDesQuePossible when it is not.
  gbMajAutomatique->setVisible(FModeComplet);
  PanelMajHeureFixe->setVisible(FMajHeureFixe && !FModeComplet);
  cbMajDesQuePossible->setVisible(!FMajHeureFixe && !FModeComplet);
  cbMajDemarrage->setVisible(FModeComplet || (FMajHeureFixe && FMajDerniereVersion));
  // The same automatic flag goes to all three tick boxes, including the two hidden ones.
  gbMajAutomatique->SetCBCheckedSansEvenement(automatique);
  cbMajHeureFixe->SetCheckedSansEvenement(automatique);
  cbMajDesQuePossible->SetCheckedSansEvenement(automatique);
  rbMajHeureFixe->SetCheckedSansEvenement(FMajHeureFixe);
  rbMajDesQuePossible->SetCheckedSansEvenement(!FMajHeureFixe);
  cbMajDemarrage->SetCheckedSansEvenement(AParam.MajDemarrage);
  cbMajDemarrage->SetCaption(FMajDerniereVersion ? Format(FrameConfigMaj_RS_cbMajDemarragePrincipal_S, {FNomApplication})
                                                 : FrameConfigMaj_RS_cbMajDemarrageSecondaire.Texte());
  FHeureMaj = AParam.HeureMaj;
  // The hour is held in minutes since midnight, while the formatting takes a fraction of a day:
  // 510 / 1440.0 is about 0.3542, that is 8:30.
  edHeureMaj->SetCaption(TCustomTime::FormatHeure(FHeureMaj / 1440.0));
  MettreAJourActivation();
}

// In the complete layout the hour can be edited only with the group ticked and the fixed hour
// chosen. The simple layout without a fixed hour has nothing to grey, as its panel is hidden.
void TFrameConfigMaj::MettreAJourActivation() {
  if (FModeComplet) {
    const bool groupe = gbMajAutomatique->CBChecked();
    rbMajHeureFixe->setEnabled(groupe);
    rbMajDesQuePossible->setEnabled(groupe);
    edHeureMaj->setEnabled(groupe && rbMajHeureFixe->Checked());
  } else if (FMajHeureFixe) {
    edHeureMaj->setEnabled(cbMajHeureFixe->Checked());
  }
}

// The reverse of AfficherParam. What the current layout gives no means of changing is taken from
// the fields, so that writing one option does not lose the others.
TypeParamClientSvcMaj TFrameConfigMaj::LireParam() const {
  TypeParamClientSvcMaj param;
  TypeOptionsSvcMaj options = 0;
  // The radio button decides here, not FMajHeureFixe, which is refreshed only by AfficherParam and
  // does not follow the user's choice.
  if (FModeComplet) {
    if (gbMajAutomatique->CBChecked()) options |= osmMajAutomatique;
    if (rbMajHeureFixe->Checked()) options |= osmMajHeureFixe;
  } else if (FMajHeureFixe) {
    // The fixed-hour bit is kept even when the box is unticked: the result then holds
    // osmMajHeureFixe without osmMajAutomatique, and the hour's panel comes back at the next
    // display.
    options |= osmMajHeureFixe;
    if (cbMajHeureFixe->Checked()) options |= osmMajAutomatique;
  } else if (cbMajDesQuePossible->Checked()) {
    options |= osmMajAutomatique;
  }
  if (FMajDerniereVersion) options |= osmDerniereVersion;
  param.OptionsMaj = options;
  param.HeureMaj = FHeureMaj;
  // Read even while the box is hidden; it then still holds the value AfficherParam put there.
  param.MajDemarrage = cbMajDemarrage->Checked();
  return param;
}

void TFrameConfigMaj::SurModifMajAutomatique() {
  MettreAJourActivation();
  if (FClientSvcMaj) FClientSvcMaj->SetParam(LireParam());
}

void TFrameConfigMaj::edHeureMajClick() {
  TDateTime heure = FHeureMaj / 1440.0;
  QString texte;
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  const QPointer<TFrameConfigMaj> vivante(this);
  // The input runs its own loop: the frame may be freed before it ends.
  if (!EditerHeureSurPlace(edHeureMaj, 0, FiltreToucheRetourOuTabulation, touche, heure, texte) || !vivante) return;
  AppliquerHeure(heure, texte);
}

void TFrameConfigMaj::AppliquerHeure(TDateTime AHeure, const QString& ATexte) {
  edHeureMaj->SetCaption(ATexte);
  // Rounding matters because a fraction of a day is seldom exact: 8:30 may come back as 509.9999
  // minutes, which truncation would turn into 509. A date part must not be present: 1.25 would
  // give 1800 instead of 360.
  FHeureMaj = static_cast<int32_t>(std::lround(AHeure * 1440.0));
  if (FClientSvcMaj) FClientSvcMaj->SetParam(LireParam());
}

void TFrameConfigMaj::btnRechercherMajClick() {
  if (!FClientSvcMaj) return;
  // Guards against the frame being freed during the search; the pointer is tested only after
  // RechercherMaj has returned.
  const QPointer<TFrameConfigMaj> vivante(this);
  try {
    // The label is refreshed only when the search returns false. EAbort ends the search silently,
    // and the handler for other exceptions uses no member, so it does not depend on the frame
    // still existing.
    if (!FClientSvcMaj->RechercherMaj() && vivante) AfficherMeilleureVersion();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // A failed search is a failure: it shows in an error box, not an information one.
    MessageAlerte(e.Message());
  }
}

void TFrameConfigMaj::btnJournalClick() {
  if (!FClientSvcMaj) return;
  QStringList categories{u"HIST"_s};
  // The keys are read again at the click, whatever the layout: Ctrl+Shift empties the filter,
  // which opens the journal on all categories.
  if (Modificateurs()() == (Qt::ShiftModifier | Qt::ControlModifier)) categories.clear();
  OuvrirJournal()(IPtr<ISourceJournalEvenements>(FClientSvcMaj.get()), categories);
}

// Needs a bound client: both callers test FClientSvcMaj beforehand.
void TFrameConfigMaj::AfficherMeilleureVersion() {
  const IPtr<IInformationApplication> information = FClientSvcMaj->GetInformationApplication();
  const TypeVersion meilleure = FClientSvcMaj->GetMeilleureVersion();
  // Strictly newer: a best version equal to the installed one, or missing application information,
  // empties the label and hides it.
  if (information && meilleure > information->GetVersion())
    LabelMeilleureVersion->SetCaption(Format(
        FrameConfigMaj_RS_MajDisponible_S, {information->GetLibelleVersionDe(meilleure, 4, OptionsLibelleVersionOctet(1)).trimmed()}));
  else
    LabelMeilleureVersion->SetCaption(QString());
  LabelMeilleureVersion->setVisible(!LabelMeilleureVersion->Caption().isEmpty());
}

TAction_MiseAJour::TAction_MiseAJour(QObject* AOwner) : TActionMenu(AOwner, ActionMiseAJour_RS_CmdMiseAJour.Texte()) {
  setObjectName(u"Action_MiseAJour"_s);
  // Goes through the virtual Executer, so a derived action can replace what the menu entry does.
  OnExecute = [this](TActionMenu*) { Executer(); };
}

void TAction_MiseAJour::Executer() {
  const IPtr<IClientSvcMaj> client = TSingletonDictionnaireExtensions::Get<IClientSvcMaj>(true);
  // Ctrl and Shift are read in this constructor, so they must be held when the action runs to get
  // the complete layout.
  auto* frame = new TFrameConfigMaj(nullptr);
  QPointer<TQzBoiteDeDialogueGenerale> boite = new TQzBoiteDeDialogueGenerale(
      FichePrincipale(), {TQzBDBouton::QzBFermer}, ActionMiseAJour_RS_TitreFicheConfigMaj.Texte(), frame);
  boite->setObjectName(u"FicheConfigMaj"_s);
  // Comes before the size adjustment, since the client's settings decide which controls are
  // visible and so how much room the content takes.
  frame->Initialiser(client);
  boite->AjusterTailleAuContenu(false);
  boite->ShowModal();
  delete boite.data();
}

void AutoriserEvenementsSvcMaj() {
  DeclarerMetaInfoErreursSvcMaj();
  for (const QString& nom : NomsClassesEvenementsSvcMaj()) TTableAffEvenement::AutoriserClasseEvenement(nom.toUpper());
}

IPtr<TClientSvcMajGraphiqueSecondaire> EnregistrerClientSvcMajConsole(const IPtr<IClientBasNiveauSvcMaj>& AClient,
                                                                      std::function<void()> ATerminaison) {
  // Without a low-level client nothing is declared or registered, and the caller receives null.
  if (!AClient) return nullptr;
  AutoriserEvenementsSvcMaj();
  const auto client = CreerInterface<TClientSvcMajGraphiqueSecondaire>(AClient);
  // Set before the client enters the dictionary, so that whoever finds it there gets it with its
  // termination callback in place.
  client->SetTerminaisonApplication(std::move(ATerminaison));
  // Both identifiers lead to the same object, so a setting changed through one interface is seen
  // through the other.
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMaj::IID, IPtr<IClientSvcMaj>(client.get()));
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMajSecondaire::IID,
                                                     IPtr<IClientSvcMajSecondaire>(client.get()));
  return client;
}

// Removes the entries in the reverse order of their registration. The Connait test lets it be
// called when nothing was registered, or a second time.
void RetirerClientSvcMajConsole() {
  for (const TGUID& iid : {IClientSvcMajSecondaire::IID, IClientSvcMaj::IID})
    if (TSingletonDictionnaireExtensions::Connait(iid)) TSingletonDictionnaireExtensions::SupprimerExtension(iid);
}
