/*
 * Drives the dialog that sets up a server's export to an ENT partner, either automatic, with a
 * trigger and its conditions, or manual. Initialiser must come first, since it supplies FExport;
 * it reads the active partner and its trigger, then fills the controls. Each choice of a partner
 * asks the server whether it can be used, and that verdict, together with the destination, decides
 * which controls are enabled. Saving gathers the values of the two child frames into FDeclencheur
 * and FFiltres, writes the filters, then in automatic mode the trigger of every establishment.
 * FSocle, FErreurSocle and FFiltres are shared by all these steps.
 */
#include "Exports/FrameBvk_ExportOrqVersENT.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Application/Attente.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Exports/FicheDialogueExport.h"
#include "Exports/FrameCP_ExportParPartenaire.h"
#include "Exports/FrameCPChoixDonneesExport.h"
#include "Exports/FrameNewParametresAutomatique.h"
#include "Exports/UtilitaireCP_EnvoiDonneesExterieur.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/ErreurExportENT.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// Margins and group widths add up to the full width of the automatic dialog: 3 * 10 + 440 + 500 =
// 970.
constexpr int32_t ENTMarge = 10;
constexpr int32_t ENTLargeurAutomatique = 440;
constexpr int32_t ENTLargeurEtablissements = 500;
constexpr int32_t ENTHautTitreGroupe = 20;
constexpr int32_t ENTEcartConditions = 23;
constexpr int32_t ENTHauteurConditions = 114;
constexpr int32_t ENTHauteurBoutons = 32;
constexpr int32_t ENTHauteurChoixDonnees = 30;


// The text of a verdict of the server, with its complement.
QString ENTTexteErreur(TypeErreurExportENT AErreur, const QString& AMessage = {}) {
  return MessageErreurExportENT(AErreur, AMessage);
}

// Without an HTTP session service there is nothing to test with, so the answer is the same as for
// no access.
bool ENTAccesInternetParDefaut() {
  const auto sessions = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
  if (!sessions) return false;
  return VerifierAccesInternet(sessions, TSingletonDictionnaireExtensions::Get<IAttente>(true), false, nullptr);
}

}  // namespace

// The test is returned by reference and kept in a static: assigning to the result replaces it for
// every frame. Callers therefore write AccesInternet()(), the first pair of parentheses to get the
// test and the second to run it.
TFrameExportOrqVersENT::TAccesInternet& TFrameExportOrqVersENT::AccesInternet() {
  static TAccesInternet acces = ENTAccesInternetParDefaut;
  return acces;
}

TFrameExportOrqVersENT::TFrameExportOrqVersENT(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameExportOrqVersENT"_s);
  const auto panneau = [](QWidget* AParent, const QString& ANom) {
    auto* p = new TQzSkinPanel(AParent);
    p->setObjectName(ANom);
    return p;
  };
  const auto label = [](QWidget* AParent, const QString& ANom) {
    auto* l = new TQzLabel(AParent);
    l->setObjectName(ANom);
    return l;
  };
  const auto bouton = [](QWidget* AParent, const QString& ANom) {
    auto* b = new TQzButton(AParent);
    b->setObjectName(ANom);
    return b;
  };
  const auto caseACocher = [](QWidget* AParent, const QString& ANom) {
    auto* c = new TQzCheckBox(AParent);
    c->setObjectName(ANom);
    return c;
  };
  PanelBtn = panneau(this, u"PanelBtn"_s);
  BtnAnnuler = bouton(PanelBtn, u"BtnAnnuler"_s);
  BtnExporter = bouton(PanelBtn, u"BtnExporter"_s);
  BtnExporterImmediatement = bouton(PanelBtn, u"BtnExporterImmediatement"_s);
  LabelRaisonValider = new TQzLabel(PanelBtn);
  LabelRaisonValider->setObjectName(u"LabelRaisonValider"_s);
  // Its rectangle comes from AjusterTaille, which gives it what the buttons leave free; sizing
  // itself to its text would override that, and the wrapping needs a fixed width.
  LabelRaisonValider->SetAutoSize(false);
  LabelRaisonValider->setWordWrap(true);
  LabelRaisonValider->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The colour is written blue, green, red from the high byte down, so the low byte FF is the red.
  LabelRaisonValider->SetPoliceCouleur(0x0000FF);  // the red of a refused entry
  LabelRaisonValider->hide();
  PanelAvertissement = panneau(this, u"PanelAvertissement"_s);
  LabelExplication = label(PanelAvertissement, u"LabelExplication"_s);
  LabelExplication->setWordWrap(true);
  GroupBoxAutomatique = new TQzGroupBox(this);
  GroupBoxAutomatique->setObjectName(u"GroupBoxAutomatique"_s);
  PanelConditionsExportAuto = panneau(GroupBoxAutomatique, u"PanelConditionsExportAuto"_s);
  LabelSi = label(PanelConditionsExportAuto, u"LabelSi"_s);
  CheckBoxAbsences = caseACocher(PanelConditionsExportAuto, u"CheckBoxAbsences"_s);
  CheckBoxOrq = caseACocher(PanelConditionsExportAuto, u"CheckBoxOrq"_s);
  CheckBoxGAEV = caseACocher(PanelConditionsExportAuto, u"CheckBoxGAEV"_s);
  CheckBoxRessources = caseACocher(PanelConditionsExportAuto, u"CheckBoxRessources"_s);
  PanelAutomatique = panneau(GroupBoxAutomatique, u"PanelAutomatique"_s);
  GBEtablissements = new TQzGroupBox(this);
  GBEtablissements->setObjectName(u"GBEtablissements"_s);
  PanelENT = panneau(GBEtablissements, u"PanelENT"_s);
  Image1 = new QLabel(PanelENT);
  Image1->setObjectName(u"Image1"_s);
  LabelChoixSocleENT = label(PanelENT, u"LabelChoixSocleENT"_s);
  LabelPasLesDroits = label(PanelENT, u"LabelPasLesDroits"_s);
  LabelPasLesDroits->setWordWrap(true);
  ComboBoxSocleENT = new TQzComboBox(PanelENT);
  ComboBoxSocleENT->setObjectName(u"ComboBoxSocleENT"_s);
  // A screen reader says the label beside it.
  LabelChoixSocleENT->setBuddy(ComboBoxSocleENT);
  PanelChoixDonneesManuel = panneau(GBEtablissements, u"PanelChoixDonneesManuel"_s);
  LblChoixDonneesExport = label(PanelChoixDonneesManuel, u"LblChoixDonneesExport"_s);
  BtnChoixDonneesExport = new TQzFlatBoutonImage(PanelChoixDonneesManuel);
  BtnChoixDonneesExport->setObjectName(u"BtnChoixDonneesExport"_s);

  FFrameAuto = new TFrameNewParametresAuto(PanelAutomatique);
  FFramePartenaire = new TFrameExportParPartenaire(GBEtablissements);

  // QComboBox::activated fires only for a choice made by the user, not for setCurrentIndex. Code
  // that selects a row must call ComboBoxSocleENTChange itself, as RemplirSocles does.
  QObject::connect(ComboBoxSocleENT, &QComboBox::activated, this, [this] { ComboBoxSocleENTChange(); });
  for (TQzCheckBox* c : {CheckBoxOrq, CheckBoxAbsences, CheckBoxGAEV, CheckBoxRessources})
    c->OnClick = [this](QObject*) { CheckBoxOrqClick(); };
  QObject::connect(BtnExporter, &QPushButton::clicked, this, [this] { BtnExporterClick(); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
  QObject::connect(BtnExporterImmediatement, &QPushButton::clicked, this, [this] { BtnExporterImmediatementClick(); });
  BtnChoixDonneesExport->SetOnClick([this](QObject*) { BtnChoixDonneesExportClick(); });
  resize(ENTMarge * 3 + ENTLargeurAutomatique + ENTLargeurEtablissements, 400);
}

// A manual export that no button closed is saved when the frame goes.
TFrameExportOrqVersENT::~TFrameExportOrqVersENT() {
  // FInitialise is false when Initialiser stopped early, and there is then nothing to save. The
  // buttons set FResultat to 1 or 2, so 8 means that none was used. The child frames can still be
  // read here because Qt deletes children after this body, in the base destructor. A failure stays
  // in erreur and is not shown.
  if (FInitialise && !FAutomatique && FResultat == 8) {
    QString erreur;
    Enregistrer(erreur);
  }
}

void TFrameExportOrqVersENT::Initialiser(TypeRetourConfiguration& ARetour, const IPtr<IExportOrqVersENT_Bvk>& AExport,
                                         bool AAutomatique) {
  ARetour = TypeRetourConfiguration{};
  FExport = AExport;
  FAutomatique = AAutomatique;
  FDansFiche = parentWidget() != nullptr;
  // Without the main establishment's number the caller gets the error in ARetour and the frame
  // stays unfilled: FInitialise is not set, so the destructor saves nothing either.
  if (!FExport->EtablissementPrincipalRenseigne()) {
    ARetour = {TypeErreurConfiguration::tec_ErreurRNE, FrameBvk_ExportOrqVersENT_RS_ParametresIncomplets.Texte(),
               FrameBvk_ExportOrqVersENT_RS_RemplirNumeroEtablissement.Texte()};
    return;
  }
  FSocle = FExport->RechercherSocleENTActif(FAutomatique ? TypeExportTache::Automatique : TypeExportTache::Manuel);

  FFrameAuto->resize(ENTLargeurAutomatique - 16, FFrameAuto->height());
  FFrameAuto->Initialiser(FExport->DeclenchementSurEvenement(), [this] { MettreAJourEtats(true); },
                          [this](bool ACoche) { return SurActivation(ACoche); }, nullptr, nullptr, nullptr, true,
                          false, true);
  FFrameAuto->SetLibelleActivation(FrameBvk_ExportOrqVersENT_RS_ActiverAutomatisation);
  FFramePartenaire->resize(ENTLargeurEtablissements - 16, FFramePartenaire->height());
  FFramePartenaire->Initialiser(FExport->GetChoixRepertoire(), IPtr<IExportOrqVersENT>(FExport), FSocle,
                                [this] { MettreAJourBoutons(); }, true);
  // The trigger shown is that of the main establishment alone, though Enregistrer writes it to
  // every establishment. It must be read before ChargerValeurs, which copies FDeclencheur into the
  // controls.
  FDeclencheur = FExport->LireDeclencheurPartenaire(FExport->GetNumeroEtablissementPrincipal(), FSocle);

  // Comes before ChargerValeurs because it shows or hides the conditions panel, and the condition
  // boxes are loaded only when that panel is not hidden.
  AppliquerMode();
  BtnAnnuler->SetCaption(FrameBvk_ExportOrqVersENT_RS_Annuler);
  BtnExporterImmediatement->SetCaption(FrameBvk_ExportOrqVersENT_RS_ExporterImmediatement);
  GroupBoxAutomatique->setTitle(FrameBvk_ExportOrqVersENT_RS_ExportAutomatique);
  GBEtablissements->setTitle(FrameBvk_ExportOrqVersENT_RS_SocleENT);
  LabelSi->SetCaption(FrameBvk_ExportOrqVersENT_RS_UniquementSi);
  CheckBoxOrq->SetCaption(FrameBvk_ExportOrqVersENT_RS_EmploiDuTempsModifie);
  CheckBoxAbsences->SetCaption(FrameBvk_ExportOrqVersENT_RS_AbsencesSaisies);
  CheckBoxGAEV->SetCaption(FrameBvk_ExportOrqVersENT_RS_GAEVModifies);
  CheckBoxRessources->SetCaption(FrameBvk_ExportOrqVersENT_RS_ElevesChange);
  LabelChoixSocleENT->SetCaption(FrameBvk_ExportOrqVersENT_RS_ChoixSocleENT);
  LblChoixDonneesExport->SetCaption(FrameBvk_ExportOrqVersENT_RS_ChoixDonneesExport);
  // The program's warning picture.
  if (const TQzPngImage* image = ImageDepuisCache(u"EvenementAvertissement"_s))
    Image1->setPixmap(QPixmap::fromImage(image->Image()));
  BtnExporterImmediatement->setVisible(FAutomatique);
  // Also asks the server about the partner: filling the list runs ComboBoxSocleENTChange, which
  // calls RafraichirSocle.
  ChargerValeurs(true);
  MettreAJourEtats(true);
  MettreAJourBoutons();
  // Tab reads the dialog: the automation on the left, then the partner and its destinations, then the buttons.
  ChainerTabulation(FFrameAuto->OrdreTabulation() +
                    QList<QWidget*>{CheckBoxOrq, CheckBoxAbsences, CheckBoxGAEV, CheckBoxRessources, ComboBoxSocleENT,
                                    BtnChoixDonneesExport} +
                    FFramePartenaire->OrdreTabulation() +
                    QList<QWidget*>{BtnAnnuler, BtnExporterImmediatement, BtnExporter});
  // The dialog opens there, not on "Annuler".
  FFrameAuto->CheckBoxActiver->setFocus(Qt::OtherFocusReason);
  // Set only after the loading. Earlier, ComboBoxSocleENTChange would have copied the controls
  // over the trigger just read from the server.
  FInitialise = true;
  AjusterTaille();
}

void TFrameExportOrqVersENT::AppliquerMode() {
  const QString chiffrement = FExport->GetGenreDonnees() == 0 ? FrameBvk_ExportOrqVersENT_RS_ChiffrementORQ.Texte()
                                                              : FrameBvk_ExportOrqVersENT_RS_ChiffrementMERLUNE.Texte();
  if (FAutomatique) {
    PanelChoixDonneesManuel->hide();
    FTitre = FrameBvk_ExportOrqVersENT_RS_TitreAutomatique;
    LabelExplication->SetCaption(FrameBvk_ExportOrqVersENT_RS_ExplicationAutomatique.Texte() + u' ' + chiffrement);
    GroupBoxAutomatique->show();
    PanelConditionsExportAuto->show();
    BtnExporter->SetCaption(FDansFiche ? FrameBvk_ExportOrqVersENT_RS_Enregistrer.Texte()
                                       : FrameBvk_ExportOrqVersENT_RS_EnregistrerParametres.Texte());
  } else {
    PanelChoixDonneesManuel->show();
    BtnChoixDonneesExport->SetStyleParcourir();
    FTitre = FrameBvk_ExportOrqVersENT_RS_TitreManuel;
    LabelExplication->SetCaption(FrameBvk_ExportOrqVersENT_RS_ExplicationManuel.Texte() + u' ' + chiffrement);
    GroupBoxAutomatique->hide();
    PanelConditionsExportAuto->hide();
    BtnExporter->SetCaption(FrameBvk_ExportOrqVersENT_RS_Exporter);
  }
}

// Reads the filters again for the current partner, but shows FDeclencheur as it stands in memory.
// AAvecSocles also refills the partner list, which comes back here through ComboBoxSocleENTChange
// and RafraichirSocle; that inner call passes false, which stops the recursion.
void TFrameExportOrqVersENT::ChargerValeurs(bool AAvecSocles) {
  FFiltres = FExport->LireExportationPartenaire(FExport->GetNumeroEtablissementPrincipal(), FSocle).GenreFiltres;
  FFrameAuto->SetActif(FDeclencheur.Actif);
  FFrameAuto->SetSurFermeture(FDeclencheur.Frequence == FE_Fermeture);
  FFrameAuto->SetHeure(FDeclencheur.DateOuHeure);
  FFrameAuto->SetIntervalle(FDeclencheur.Intervalle);
  FFrameAuto->SetFiltres(FFiltres);
  // isHidden tells the panel's own state. isVisible would be false for as long as the dialog
  // itself is not shown, and the boxes would then be skipped during Initialiser.
  if (!PanelConditionsExportAuto->isHidden()) {
    // No event is wanted here: CheckBoxOrqClick rebuilds FFiltres from all four boxes. If setting
    // the first one ran it, the three others would still hold their old state and would overwrite
    // the filters just read.
    CheckBoxOrq->SetCheckedSansEvenement(FFiltres.Contient(Modif_Orq));
    CheckBoxAbsences->SetCheckedSansEvenement(FFiltres.Contient(Modif_Abs));
    CheckBoxGAEV->SetCheckedSansEvenement(FFiltres.Contient(Modif_Gaev));
    CheckBoxRessources->SetCheckedSansEvenement(FFiltres.Contient(Modif_Ress));
  }
  if (AAvecSocles) RemplirSocles();
}

void TFrameExportOrqVersENT::RemplirSocles() {
  FPartenaires = TCleCryptageExport::GetInfosAffichablePartenairesENT(FExport->GetPartenairesENT());
  ComboBoxSocleENT->clear();
  // -1 means no row found yet. With FSocle in the second row choisi becomes 1, and the search for
  // a fallback row is skipped.
  int32_t choisi = -1;
  for (int32_t i = 0; i < FPartenaires.size(); ++i) {
    ComboBoxSocleENT->addItem(FPartenaires[i].StrNomAffiche);
    if (choisi < 0 && FPartenaires[i].SocleEntPartenaire == FSocle) choisi = i;
  }
  // An active partner that this console does not offer: "Aucun".
  for (int32_t i = 0; choisi < 0 && i < FPartenaires.size(); ++i)
    if (!FPartenaires[i].Activable) choisi = i;
  // With neither the partner nor a row that is not Activable, choisi is still -1: nothing is
  // selected and ComboBoxSocleENTChange leaves FSocle as it was. With the fallback row, FSocle
  // becomes that row's partner.
  ComboBoxSocleENT->setCurrentIndex(choisi);
  ComboBoxSocleENTChange();
}

void TFrameExportOrqVersENT::ComboBoxSocleENTChange() {
  // A partner chosen by the user keeps what the user set of the automation (ticked, its hour, its interval): only
  // the opening shows the trigger stored.
  if (FInitialise) {
    // These values must be taken before RafraichirSocle, whose ChargerValeurs writes FDeclencheur
    // back into the same controls and would otherwise undo what the user set.
    FDeclencheur.Actif = FFrameAuto->CheckBoxActiver->Checked();
    if (FExport->DeclenchementSurEvenement())
      FDeclencheur.Frequence = FFrameAuto->SurFermeture() ? FE_Fermeture : FE_Enregistrement;
    FDeclencheur.DateOuHeure = FFrameAuto->Heure();
    FDeclencheur.Intervalle = FFrameAuto->GetIntervalle();
  }
  const int32_t ligne = ComboBoxSocleENT->currentIndex();
  if (ligne >= 0 && ligne < FPartenaires.size()) FSocle = FPartenaires[ligne].SocleEntPartenaire;
  // The order matters: this call decides whether the warning and the conditions are shown,
  // AjusterTaille measures according to that, and MettreAJourEtats reads the FErreurSocle it sets.
  RafraichirSocle();
  AjusterTaille();
  MettreAJourEtats(true);
}

// Asks the server whether FSocle can be used and shows the verdict, then passes the partner on to
// its frame and loads its filters. Some verdicts go to the label beside the warning picture,
// others to a message box, and a service failure to both when Internet access works.
void TFrameExportOrqVersENT::RafraichirSocle() {
  // Assumed to be in error until the server answers EEE_OK, so every other verdict, and an
  // exception from the read, leaves the destinations disabled and the export not ready.
  FErreurSocle = true;
  FInfosSocle = TypeInformationsSocleENT{};
  QString message;
  const TypeErreurExportENT erreur = FExport->LireInformationsSocle(FSocle, FAutomatique, FInfosSocle, message);
  switch (erreur) {
    case EEE_OK:
      FErreurSocle = false;
      break;
    // No partner is not a failure to report, but FErreurSocle stays true since there is nothing to
    // export to.
    case EEE_ENTAucun:
      break;
    case EEE_EchecCommunicationSweb:
      // Tells two causes apart: if Internet can be reached, the service itself is unavailable and
      // the user is told to try again later; if not, the label gives the general text of the
      // verdict.
      if (AccesInternet()()) {
        LabelPasLesDroits->SetCaption(FrameBvk_ExportOrqVersENT_RS_ServiceIndisponible);
        MessageAlerteAvecTitre(FrameBvk_ExportOrqVersENT_RS_ServiceIndisponible.Texte() + u"\r\n"_s +
                                   FrameBvk_ExportOrqVersENT_RS_ReessayezUlterieurement.Texte(),
                               FrameBvk_ExportOrqVersENT_RS_ExportImpossible);
      } else {
        LabelPasLesDroits->SetCaption(ENTTexteErreur(erreur));
      }
      break;
    case EEE_ENTNonAutorise:
      LabelPasLesDroits->SetCaption(FExport->GetGenreDonnees() == 0
                                        ? FrameBvk_ExportOrqVersENT_RS_PasDeDroitsORQ.Texte()
                                        : FrameBvk_ExportOrqVersENT_RS_PasDeDroitsMERLUNE.Texte());
      break;
    case EEE_RestrictionDepartement:
      LabelPasLesDroits->SetCaption(ENTTexteErreur(erreur));
      break;
    default:
      MessageAlerteAvecTitre(ENTTexteErreur(erreur, message), FrameBvk_ExportOrqVersENT_RS_ExportImpossible);
      break;
  }
  const bool avecPartenaire = FSocle != QString::fromUtf16(PartenaireAucun);
  LabelPasLesDroits->setVisible(avecPartenaire && FErreurSocle);
  Image1->setVisible(avecPartenaire && FErreurSocle);
  // Must precede ChargerValeurs, which skips the condition boxes while this panel is hidden.
  // Coming back from "Aucun" to a partner thus reloads them.
  PanelConditionsExportAuto->setVisible(FAutomatique && avecPartenaire);
  FFramePartenaire->SetSocle(FSocle, FInfosSocle);
  ChargerValeurs(false);
}

// Places everything by hand, from top to bottom, because several heights depend on wrapped text
// and on which panels are hidden. Call it again after any change of partner or visibility. Each
// block is measured before the one below or around it is placed.
void TFrameExportOrqVersENT::AjusterTaille() {
  const int32_t largeur = ENTMarge * 3 + ENTLargeurAutomatique + ENTLargeurEtablissements;
  LabelExplication->setGeometry(ENTMarge, 6, largeur - 2 * ENTMarge, LabelExplication->heightForWidth(largeur - 2 * ENTMarge));
  PanelAvertissement->setGeometry(0, 0, largeur, LabelExplication->height() + 12);
  const int32_t haut = PanelAvertissement->height();

  // The trigger and its conditions on the left.
  const int32_t hauteurAuto = FFrameAuto->childrenRect().bottom() + 6;
  FFrameAuto->setGeometry(0, 0, ENTLargeurAutomatique - 16, hauteurAuto);
  PanelAutomatique->setGeometry(8, ENTHautTitreGroupe, ENTLargeurAutomatique - 16, hauteurAuto);
  LabelSi->move(ENTMarge, 0);
  LabelSi->adjustSize();
  // With a label 17 high the boxes start at 21, 44, 67 and 90, which keeps the last one inside the
  // 114 of the panel. A fifth box would need a larger ENTHauteurConditions.
  int32_t y = LabelSi->height() + 4;
  for (TQzCheckBox* c : {CheckBoxOrq, CheckBoxAbsences, CheckBoxGAEV, CheckBoxRessources}) {
    c->move(ENTMarge + 10, y);
    c->adjustSize();
    y += ENTEcartConditions;
  }
  PanelConditionsExportAuto->setGeometry(8, PanelAutomatique->y() + hauteurAuto, ENTLargeurAutomatique - 16,
                                         ENTHauteurConditions);
  // A hidden conditions panel still has its geometry, so its height is left out explicitly; the
  // group is then 114 shorter.
  GroupBoxAutomatique->setGeometry(
      ENTMarge, haut, ENTLargeurAutomatique,
      PanelConditionsExportAuto->y() + (PanelConditionsExportAuto->isHidden() ? 0 : ENTHauteurConditions) + 8);

  // The partner and the destinations on the right (alone in manual mode).
  LabelChoixSocleENT->adjustSize();
  LabelChoixSocleENT->move(ENTMarge, 8);
  ComboBoxSocleENT->setGeometry(LabelChoixSocleENT->x() + LabelChoixSocleENT->width() + 8, 4, 220,
                                ComboBoxSocleENT->sizeHint().height());
  const int32_t largeurENT = ENTLargeurEtablissements - 16;
  Image1->setGeometry(ENTMarge, 36, 16, 16);
  const int32_t largeurDroits = largeurENT - 40;
  LabelPasLesDroits->setGeometry(ENTMarge + 22, 36, largeurDroits, LabelPasLesDroits->heightForWidth(largeurDroits));
  // The warning starts at 36 and 4 are left under it: a text 32 high gives a panel of 72. Without
  // a warning, 34 is enough for the list.
  const int32_t hauteurENT = LabelPasLesDroits->isHidden() ? 34 : 40 + LabelPasLesDroits->height();
  PanelENT->setGeometry(8, ENTHautTitreGroupe, largeurENT, hauteurENT);
  // Running top of the right column. Without a warning it is 20 + 34 = 54, and the manual data
  // choice moves the partner frame down by 30, to 84.
  int32_t yDroite = PanelENT->y() + hauteurENT;
  if (!PanelChoixDonneesManuel->isHidden()) {
    PanelChoixDonneesManuel->setGeometry(8, yDroite, largeurENT, ENTHauteurChoixDonnees);
    LblChoixDonneesExport->adjustSize();
    LblChoixDonneesExport->move(ENTMarge, 6);
    BtnChoixDonneesExport->setGeometry(LblChoixDonneesExport->width() + ENTMarge + 5, 4, 24, 22);
    yDroite += ENTHauteurChoixDonnees;
  }
  // Has to run before the frame's height is read below, since that height sets the size of the
  // whole group.
  FFramePartenaire->AjusterHauteurs();
  FFramePartenaire->move(8, yDroite);
  FHauteurEtablissements = yDroite + FFramePartenaire->height() + 8;
  // In automatic mode the right group starts at 2 * 10 + 440 = 460 and ends at 960, one margin
  // short of 970. In manual mode it takes the place of the hidden left group.
  const int32_t gaucheDroite = FAutomatique ? ENTMarge * 2 + ENTLargeurAutomatique : ENTMarge;
  GBEtablissements->setGeometry(gaucheDroite, haut, ENTLargeurEtablissements, FHauteurEtablissements);

  const int32_t bas = qMax(GroupBoxAutomatique->isHidden() ? 0 : GroupBoxAutomatique->geometry().bottom(),
                           GBEtablissements->geometry().bottom()) + 8;
  PanelBtn->setGeometry(0, bas, largeur, ENTHauteurBoutons);
  // Right edge of the next button. In automatic mode, with widths 120, 140 and 90, the buttons
  // start at 840, 694 and 598, and droite ends at 592, so the reason label gets 592 - 20 = 572. A
  // hidden button takes no room.
  int32_t droite = largeur - ENTMarge;
  // From the right: the saving button, the immediate export, then "Annuler" left of them, as in every dialog.
  for (TQzButton* b : {BtnExporter, BtnExporterImmediatement, BtnAnnuler}) {
    if (b->isHidden()) continue;
    const int32_t l = qMax(90, b->sizeHint().width());
    droite -= l;
    b->setGeometry(droite, 3, l, ENTHauteurBoutons - 6);
    droite -= 6;
  }
  LabelRaisonValider->setGeometry(ENTMarge, 0, qMax(0, droite - 2 * ENTMarge), ENTHauteurBoutons);
  resize(FAutomatique ? largeur : ENTLargeurEtablissements + 2 * ENTMarge, bas + ENTHauteurBoutons + 5);
  if (!FAutomatique) PanelBtn->resize(width(), ENTHauteurBoutons);
  // The host takes the frame's size. A TFicheDialogueExport then sets an alClient child to its own
  // rectangle, which is already that size, so the two do not chase each other.
  if (FDansFiche && parentWidget()) parentWidget()->resize(width(), height());
}

// A manual export has no box to tick, so it counts as active; tests on this method therefore hold
// in both modes.
bool TFrameExportOrqVersENT::AutomatisationActive() const {
  return !FAutomatique || FFrameAuto->CheckBoxActiver->Checked();
}

// Enables or greys the whole dialog. The destinations also need a partner accepted by the server,
// so RafraichirSocle has to have run for the current one. The buttons come last because they
// depend on the partner frame's state.
void TFrameExportOrqVersENT::MettreAJourEtats(bool AActif) {
  ComboBoxSocleENT->setEnabled(AActif);
  FFrameAuto->SetActivable(AActif);
  if (!PanelConditionsExportAuto->isHidden()) {
    const bool conditions = AActif && AutomatisationActive();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSi, CheckBoxOrq, CheckBoxAbsences, CheckBoxGAEV,
                                                      CheckBoxRessources})
      w->setEnabled(conditions);
  }
  FFramePartenaire->MettreAJourEtats(AActif && !FErreurSocle);
  if (!AActif)
    BtnExporter->setEnabled(false);
  else
    MettreAJourBoutons();
}

// An export is ready with an accepted partner, a valid destination and, where the conditions are
// shown, the automation ticked. In automatic mode an unticked box leaves "Enregistrer" enabled and
// the immediate export greyed; ticked with a refused destination, both are greyed. In manual mode
// only readiness counts. Call it after any change to one of these inputs.
void TFrameExportOrqVersENT::MettreAJourBoutons() {
  const bool conditionsVisibles = !PanelConditionsExportAuto->isHidden();
  const bool pret = (!conditionsVisibles || FFrameAuto->CheckBoxActiver->Checked()) && !FErreurSocle &&
                    FFramePartenaire->DestinationValide();
  // Switching the automation off can always be saved.
  BtnExporter->setEnabled((pret && AutomatisationActive()) || (FAutomatique && !AutomatisationActive()));
  BtnExporterImmediatement->setEnabled(pret && AutomatisationActive());
  // A destination the server refuses is said beside the greyed buttons, not only by a red label's hint; so is what
  // a greyed "Exporter immédiatement" beside an enabled "Enregistrer" waits for.
  QString raison = BtnExporter->isEnabled() ? QString() : FFramePartenaire->RaisonDestinationRefusee();
  if (raison.isEmpty() && FAutomatique && !BtnExporterImmediatement->isEnabled())
    raison = AutomatisationActive() ? FFramePartenaire->RaisonDestinationRefusee()
                                    : FrameBvk_ExportOrqVersENT_RS_ImmediatSansAutomatisation.Texte();
  BtnExporterImmediatement->setToolTip(BtnExporterImmediatement->isEnabled() ? QString() : raison);
  LabelRaisonValider->SetCaption(raison);
  LabelRaisonValider->setVisible(!raison.isEmpty());
}

// Unticking is accepted without a question. Ticking asks the server's settings first, and a
// refusal shows the title and message they gave.
bool TFrameExportOrqVersENT::SurActivation(bool ACoche) {
  if (!ACoche) return true;
  QString titre, message;
  if (FExport->ActivationExportPossible(titre, message)) return true;
  MessageAlerteAvecTitre(message, titre);
  return false;
}

// Shared by the four condition boxes. It starts from the filters of the trigger frame rather than
// from an empty set, so members that have no box here are kept, and then gives the result back to
// that frame, from which CollecterParametres reads it.
void TFrameExportOrqVersENT::CheckBoxOrqClick() {
  FFiltres = FFrameAuto->GetFiltres();
  const auto suivre = [this](TQzCheckBox* ACase, TypeFiltreImportExport AMembre) {
    if (ACase->Checked())
      FFiltres.Inclure(AMembre);
    else
      FFiltres.Exclure(AMembre);
  };
  suivre(CheckBoxOrq, Modif_Orq);
  suivre(CheckBoxAbsences, Modif_Abs);
  suivre(CheckBoxGAEV, Modif_Gaev);
  suivre(CheckBoxRessources, Modif_Ress);
  FFrameAuto->SetFiltres(FFiltres);
  MettreAJourBoutons();
}

void TFrameExportOrqVersENT::BtnChoixDonneesExportClick() { ChoisirDonneesExport(FFiltres); }

void TFrameExportOrqVersENT::CollecterParametres() {
  // "Aucun" is stored as inactive even if the box is ticked, since a trigger without a partner
  // would have nowhere to export to.
  FDeclencheur.Actif = FFrameAuto->CheckBoxActiver->Checked() && FSocle != QString::fromUtf16(PartenaireAucun);
  if (FExport->DeclenchementSurEvenement())
    FDeclencheur.Frequence = FFrameAuto->SurFermeture() ? FE_Fermeture : FE_Enregistrement;
  else
    FDeclencheur.Frequence = FE_IntervalleRegulier;
  FDeclencheur.DateOuHeure = FFrameAuto->Heure();
  FDeclencheur.Intervalle = FFrameAuto->GetIntervalle();
  // The identifier that came with the trigger read from the server is not sent back with the new
  // settings.
  FDeclencheur.IDServiceExecution.clear();
  // In manual mode the trigger frame is hidden, and FFiltres keeps what was loaded or chosen
  // through BtnChoixDonneesExport.
  if (FAutomatique) FFiltres = FFrameAuto->GetFiltres();
  // A manual export has no trigger to follow, so having a partner is enough to make it active.
  FFramePartenaire->SetExportActif(FAutomatique ? FDeclencheur.Actif : FSocle != QString::fromUtf16(PartenaireAucun));
  FFramePartenaire->Collecter();
}

// Writes the partner's filters first, then in automatic mode the trigger of each establishment,
// stopping at the first refusal. Writes already accepted stay: if the second of three
// establishments is refused, the first has the new trigger and the third its old one. AErreur is
// empty on success.
bool TFrameExportOrqVersENT::Enregistrer(QString& AErreur) {
  AErreur.clear();
  // To be called straight after the refused write: the server's reason is kept for the last write
  // only, and a later one would replace it.
  const auto refus = [this] {
    return RaisonRefusEcriture(IPtr<IExportOrqVersENT>(FExport),
                               FrameBvk_ExportOrqVersENT_RS_ServeurRefuseEnregistrement);
  };
  try {
    CollecterParametres();
    if (!FFramePartenaire->EnregistrerFiltres(FFiltres, 0)) {
      AErreur = refus();
      return false;
    }
    if (FAutomatique)
      for (const uint32_t numero : FExport->GetNumerosEtablissements())
        if (!FExport->ModifierDeclencheurPartenaire(numero, FSocle, FDeclencheur)) {
          AErreur = refus();
          return false;
        }
    return true;
  } catch (const Exception& erreur) {
    AErreur = erreur.Message();
    return false;
  }
}

bool TFrameExportOrqVersENT::EnregistrerEtSignaler() {
  QString erreur;
  if (Enregistrer(erreur)) return true;
  MessageAlerteAvecTitre(erreur, FrameBvk_ExportOrqVersENT_RS_ParametresNonEnregistres);
  return false;
}

// The tests are ordered so that the question, and the remote call of EstUneBaseClient, come only
// when an active export goes to a URL. A false answer must stop the caller before it changes or
// saves anything.
bool TFrameExportOrqVersENT::EnvoiConfirme() {
  // Data that leave for an address go only once the user confirmed it, whichever button sends them.
  return !AutomatisationActive() || !FFramePartenaire->VersURL() ||
         ConfirmerEnvoiDonneesExterieur(FExport->EstUneBaseClient());
}

void TFrameExportOrqVersENT::BtnExporterClick() {
  if (!EnvoiConfirme()) return;
  FDeclencheur.DeclenchementForce = false;
  // Set before the save, so that when a manual save is refused and the dialog is then closed, the
  // destructor does not try it again.
  FResultat = 1;
  // Switching the automation off saves even a destination left missing or refused: the user is told what was kept.
  const bool avecPartenaire = FSocle != QString::fromUtf16(PartenaireAucun);
  const QString sansDestination = FAutomatique && !AutomatisationActive() && avecPartenaire
                                      ? FFramePartenaire->RaisonDestinationRefusee()
                                      : QString();
  // On a refusal the dialog stays open with what was entered, and the user can correct it or
  // cancel.
  if (!EnregistrerEtSignaler()) return;
  if (!sansDestination.isEmpty())
    MessageInformation(Format(FrameBvk_ExportOrqVersENT_RS_EnregistreSansDestination_S, {sansDestination}), QString());
  FermerFicheExport(this, mrOk);
}

void TFrameExportOrqVersENT::BtnExporterImmediatementClick() {
  if (!EnvoiConfirme()) return;
  FResultat = 2;
  // The request to run now travels inside the trigger that Enregistrer writes; no separate call
  // starts the export. The dialog stays open, and BtnExporterClick clears the flag so that a later
  // plain save does not ask for another run.
  FDeclencheur.DeclenchementForce = true;
  // The run is announced only once the server kept the settings that ask for it.
  if (EnregistrerEtSignaler()) MessageInformation(FrameBvk_ExportOrqVersENT_RS_DeclenchementEffectue, QString());
}

void TFrameExportOrqVersENT::BtnAnnulerClick() {
  // Closing only hides the form and quits its loop, which returns once this handler has ended, so
  // the frame still exists for the next line. The value 2 keeps the destructor from saving a
  // cancelled manual export.
  FermerFicheExport(this, mrCancel);
  FResultat = 2;
}
