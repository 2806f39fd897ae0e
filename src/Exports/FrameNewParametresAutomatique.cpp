/*
 * Settings of one automatic export: whether it is active, when it runs, which service runs it and,
 * when offered, which data it takes. Initialiser comes first: it picks the mode, either an event
 * (closing or saving) or a schedule (first hour and interval), then has the controls laid out and
 * the lists filled that the setters rely on. The owner then loads its values through the setters,
 * which do not report a change. Clicks by the user go the other way: the handlers copy the
 * controls into the fields and call FSurChangement. A notifier registered with the services list
 * refills the combo when that list changes.
 */
#include "Exports/FrameNewParametresAutomatique.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisieDuree.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Dessin/TexteCanevas.h"
#include "Exports/FrameCPChoixDonneesExport.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Format.h"
#include "Texte/Dates/Times.h"

#include <QMouseEvent>
#include <QPointer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {


constexpr int32_t MargeGauche = 10;
constexpr int32_t HautPanelHaut = 30;
constexpr TColor CouleurServiceIndisponible = CouleurRGB(0xC0C0C0);
constexpr int32_t HauteurLigne = 30;

// The hour panel opens its editor on a click.
class TPanelHeureExport : public TQzPanelEdit {
 public:
  using TQzPanelEdit::TQzPanelEdit;
  std::function<void()> OnClick;

 protected:
  // The base class handles the release first. A click then counts only for the left button, on an
  // enabled panel, with the pointer still inside it: dragging out before releasing cancels it.
  void mouseReleaseEvent(QMouseEvent* AEvenement) override {
    TQzPanelEdit::mouseReleaseEvent(AEvenement);
    if (AEvenement->button() == Qt::LeftButton && isEnabled() && rect().contains(AEvenement->position().toPoint()) &&
        OnClick)
      OnClick();
  }
};

// Whole hours are written as hours, anything else as minutes: 120 gives the hours text with 2,
// while 90 leaves a remainder of 30 and gives the minutes text with 90. 60 has its own text, for
// the singular.
QString LibelleMinutes(int32_t AMinutes) {
  if (AMinutes == 60) return FrameNewParametresAutomatique_RS_1Heure;
  if (AMinutes % 60 == 0) return Format(FrameNewParametresAutomatique_RS_NHeures_D.Texte(), {AMinutes / 60});
  return Format(FrameNewParametresAutomatique_RS_NMinutes_D.Texte(), {AMinutes});
}

}  // namespace

// Tells the frame, while it lives, that the services list changed.
class TFrameNewParametresAuto::TNotifServices : public TObjetInterfacable, public INotifListeServiceEchangeData {
  ORQ_INTERFACES(TNotifServices, TObjetInterfacable, INotifListeServiceEchangeData)

 public:
  // Freed at its last release rather than by the frame, so a services list that still holds a
  // reference can keep it after the frame is gone.
  explicit TNotifServices(TFrameNewParametresAuto* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  void RafraichirServices() override {
    if (FFrame) FFrame->RafraichirServices();
  }

 private:
  // Turns null by itself when the frame is destroyed; RafraichirServices then does nothing.
  QPointer<TFrameNewParametresAuto> FFrame;
};

// Rows must stay sorted by ascending length, because LigneDesMinutes finds the place of an extra
// interval by walking them in order. Both forms end with 24 hours (1440 minutes), the row Disposer
// selects by default.
QList<TypeIntervalleTacheAuto> TFrameNewParametresAuto::TableIntervalles(bool ACourte) {
  QList<TypeIntervalleTacheAuto> table;
  if (ACourte)
    table << TypeIntervalleTacheAuto{5, FrameNewParametresAutomatique_RS_5Minutes}
          << TypeIntervalleTacheAuto{15, FrameNewParametresAutomatique_RS_QuartDHeure}
          << TypeIntervalleTacheAuto{30, FrameNewParametresAutomatique_RS_DemiHeure}
          << TypeIntervalleTacheAuto{60, FrameNewParametresAutomatique_RS_1Heure};
  for (const int32_t heures : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 24})
    table << TypeIntervalleTacheAuto{heures * 60, LibelleMinutes(heures * 60)};
  return table;
}

TFrameNewParametresAuto::TFrameNewParametresAuto(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameNewParametresAuto"_s);
  const auto label = [this](const QString& ANom) {
    auto* l = new TQzLabel(this);
    l->setObjectName(ANom);
    return l;
  };
  LblDeclencherA = label(u"LblDeclencherA"_s);
  LblRepetitionToutesLes = label(u"LblRepetitionToutesLes"_s);
  LblChoixDonneesExport = label(u"LblChoixDonneesExport"_s);
  ButtonTester = new TQzButton(this);
  ButtonTester->setObjectName(u"ButtonTester"_s);
  RadioFermeture = new TQzRadioButton(this);
  RadioFermeture->setObjectName(u"RadioFermeture"_s);
  RadioSave = new TQzRadioButton(this);
  RadioSave->setObjectName(u"RadioSave"_s);
  auto* panelHeure = new TPanelHeureExport(this);
  panelHeure->OnClick = [this] { PanelHeureExportClick(); };
  PanelHeureExport = panelHeure;
  PanelHeureExport->setObjectName(u"PanelHeureExport"_s);
  CBFrequence = new TQzComboBox(this);
  CBFrequence->setObjectName(u"CBFrequence"_s);
  PanelHaut = new TQzSkinPanel(this);
  PanelHaut->setObjectName(u"PanelHaut"_s);
  PanelActivation = new TQzSkinPanel(PanelHaut);
  PanelActivation->setObjectName(u"PanelActivation"_s);
  CheckBoxActiver = new TQzCheckBox(PanelActivation);
  CheckBoxActiver->setObjectName(u"CheckBoxActiver"_s);
  CBServicesData = new TQzComboBox(PanelActivation);
  CBServicesData->setObjectName(u"CBServicesData"_s);
  PanelHautDroit = new TQzSkinPanel(PanelHaut);
  PanelHautDroit->setObjectName(u"PanelHautDroit"_s);
  BtnChoixDonneesExport = new TQzFlatBoutonImage(this);
  BtnChoixDonneesExport->setObjectName(u"BtnChoixDonneesExport"_s);

  CheckBoxActiver->OnClick = [this](QObject*) { CheckBoxActiverClick(); };
  RadioFermeture->OnClick = [this](QObject* ASender) { ParamsAutomatiqueClick(ASender); };
  RadioSave->OnClick = [this](QObject* ASender) { ParamsAutomatiqueClick(ASender); };
  // activated is emitted for a choice made by the user, not for setCurrentIndex or a refill, so
  // loading the values does not pass for a change. Connecting currentIndexChanged instead would
  // report one at each refill.
  QObject::connect(CBFrequence, &QComboBox::activated, this, [this] { ParamsAutomatiqueClick(CBFrequence); });
  QObject::connect(CBServicesData, &QComboBox::activated, this, [this] { ParamsAutomatiqueClick(CBServicesData); });
  CBServicesData->OnComboBoxDrawItem = [this](QWidget*, ICanvas& ACanvas, int32_t AIndex, int32_t, int32_t,
                                              const TRect& ARect, TOwnerDrawState) {
    DessinerService(ACanvas, AIndex, ARect);
  };
  // The open list keeps the combo's own measure of its rows: the width of the display names.
  BtnChoixDonneesExport->SetOnClick([this](QObject*) { BtnChoixDonneesExportClick(); });
  QObject::connect(ButtonTester, &QPushButton::clicked, this, [this] { ButtonTesterClick(); });
}

// Unsubscribes so that the services list does not keep a notifier whose frame no longer exists.
TFrameNewParametresAuto::~TFrameNewParametresAuto() {
  if (FServices && FNotif) FServices->Desabonner(FNotif);
}

// Stores the options and callbacks, subscribes to the services, then lays out and fills the
// controls. AServices may be null: there is then no services combo. An empty ASurTester hides the
// test button, and an empty ASurActivation accepts every activation.
void TFrameNewParametresAuto::Initialiser(bool ASurEvenement, std::function<void()> ASurChangement,
                                          TSurActivation ASurActivation, TSurService ASurService,
                                          const IPtr<IGestionListeServiceEchangeData>& AServices,
                                          TNotifyEvent ASurTester, bool AFrequencesCourtes,
                                          bool ADispositionCompacte, bool AAvecChoixDonnees) {
  FSurEvenement = ASurEvenement;
  FSurChangement = std::move(ASurChangement);
  FSurActivation = std::move(ASurActivation);
  FSurService = std::move(ASurService);
  FSurTester = std::move(ASurTester);
  FFrequencesCourtes = AFrequencesCourtes;
  FAvecChoixDonnees = AAvecChoixDonnees;
  // Must come before FServices is replaced: on a second call, the old notifier has to be removed
  // from the list it was registered with.
  if (FServices && FNotif) FServices->Desabonner(FNotif);
  FServices = AServices;
  if (FServices) {
    FNotif = IPtr<INotifListeServiceEchangeData>(CreerInterface<TNotifServices>(this).get());
    FServices->Abonner(FNotif);
  }
  // Reads the mode, the data choice option, the services and the test callback, so all of them
  // must be stored by now.
  Disposer(ADispositionCompacte);
  // Right-aligned only here, since Disposer has just given the button the width of its caption.
  ButtonTester->move(width() - ButtonTester->width() - ButtonTester->contentsMargins().right(), ButtonTester->y());
  // isVisibleTo ignores whether the frame itself is on screen yet. isVisible would be false while
  // the frame is being prepared, and the combo would stay empty.
  if (CBServicesData->isVisibleTo(this)) RafraichirServices();
  MettreAJourEtats();
}

// Sets captions and sizes before positions, because labels and fields are placed from the widths
// of their neighbours. Visibility comes next, and the parts that depend on it last: the activation
// caption, the interval list and the height of the frame.
void TFrameNewParametresAuto::Disposer(bool ADispositionCompacte) {
  ButtonTester->SetCaption(FrameNewParametresAutomatique_RS_TesterMaintenant);
  ButtonTester->adjustSize();
  ButtonTester->setVisible(static_cast<bool>(FSurTester));
  RadioFermeture->SetCaption(FrameNewParametresAutomatique_RS_AChaqueFermeture);
  RadioSave->SetCaption(FrameNewParametresAutomatique_RS_AChaqueEnregistrement);
  LblDeclencherA->SetCaption(FrameNewParametresAutomatique_RS_PremierDeclenchementA);
  LblRepetitionToutesLes->SetCaption(FrameNewParametresAutomatique_RS_ExportToutesLes);
  LblChoixDonneesExport->SetCaption(FrameNewParametresAutomatique_RS_ChoixDonneesExport);
  for (TQzLabel* l : {LblDeclencherA, LblRepetitionToutesLes, LblChoixDonneesExport}) l->adjustSize();
  BtnChoixDonneesExport->SetStyleParcourir();
  PanelHeureExport->resize(80, CBFrequence->sizeHint().height());
  CBFrequence->resize(130, CBFrequence->sizeHint().height());

  // The top panel: the activation box, the services combo beside it.
  PanelHaut->setGeometry(0, 0, qMax(width(), 420), HautPanelHaut);
  PanelActivation->setGeometry(0, 0, PanelHaut->width() * 2 / 3, HautPanelHaut);
  PanelHautDroit->setGeometry(PanelActivation->width(), 0, PanelHaut->width() - PanelActivation->width(),
                              HautPanelHaut);
  CheckBoxActiver->move(MargeGauche, (HautPanelHaut - CheckBoxActiver->height()) / 2);

  // With the 30-pixel top panel and rows of 30, the three rows start at 35, 65 and 95.
  const int32_t hautChoix = HautPanelHaut + 5;
  const int32_t hautHeure = hautChoix + HauteurLigne;
  const int32_t hautIntervalle = hautHeure + HauteurLigne;
  if (ADispositionCompacte) {
    // One row where the data choice would be.
    LblDeclencherA->move(MargeGauche, hautChoix + 4);
    PanelHeureExport->move(LblDeclencherA->x() + LblDeclencherA->width() + 5, hautChoix);
    LblRepetitionToutesLes->move(PanelHeureExport->x() + PanelHeureExport->width() + 40, hautChoix + 4);
    CBFrequence->move(LblRepetitionToutesLes->x() + LblRepetitionToutesLes->width() + 5, hautChoix);
    RadioFermeture->move(LblDeclencherA->pos());
    RadioSave->move(LblRepetitionToutesLes->pos());
    // Only the height is set here; Initialiser computes the horizontal position afterwards.
    ButtonTester->move(ButtonTester->x(), hautChoix);
    LblChoixDonneesExport->hide();
    BtnChoixDonneesExport->hide();
  } else {
    // The wider of the two labels fixes one left edge for both fields, so they line up whatever
    // the length of the texts.
    const int32_t gauche = MargeGauche + qMax(LblDeclencherA->width(), LblRepetitionToutesLes->width()) + 5;
    // Without the data choice its row is closed up: the shift is 65 - 35 = 30, so the hour moves
    // to 35 and the interval to 65.
    const int32_t decalage = FAvecChoixDonnees ? 0 : hautHeure - hautChoix;
    LblChoixDonneesExport->move(MargeGauche, hautChoix + 4);
    BtnChoixDonneesExport->setGeometry(MargeGauche + LblChoixDonneesExport->width() + 5, hautChoix, 24, 22);
    LblChoixDonneesExport->setVisible(FAvecChoixDonnees);
    BtnChoixDonneesExport->setVisible(FAvecChoixDonnees);
    LblDeclencherA->move(MargeGauche, hautHeure + 4 - decalage);
    PanelHeureExport->move(gauche, hautHeure - decalage);
    LblRepetitionToutesLes->move(MargeGauche, hautIntervalle + 4 - decalage);
    CBFrequence->move(gauche, hautIntervalle - decalage);
    RadioFermeture->move(MargeGauche, hautHeure - decalage);
    RadioSave->move(MargeGauche, hautIntervalle - decalage);
    ButtonTester->move(ButtonTester->x(), CBFrequence->y());
  }
  // Event mode: the two radio buttons in place of the hour and the interval.
  for (QWidget* w : {static_cast<QWidget*>(RadioFermeture), static_cast<QWidget*>(RadioSave)})
    w->setVisible(FSurEvenement);
  for (QWidget* w : {static_cast<QWidget*>(LblDeclencherA), static_cast<QWidget*>(PanelHeureExport),
                     static_cast<QWidget*>(LblRepetitionToutesLes), static_cast<QWidget*>(CBFrequence)})
    w->setVisible(!FSurEvenement);
  CBServicesData->setVisible(!FSurEvenement && FServices);
  // The caption announces a service only when the combo follows it. It has to be set before the
  // combo is placed, as it changes the width of the box the combo stands beside.
  SetLibelleActivation(CBServicesData->isVisibleTo(this)
                           ? FrameNewParametresAutomatique_RS_ActiverExportAutoAuTraversDe.Texte()
                           : FrameNewParametresAutomatique_RS_ActiverExportAuto.Texte());
  CBServicesData->setGeometry(CheckBoxActiver->x() + CheckBoxActiver->width() + 5,
                              (HautPanelHaut - CBServicesData->sizeHint().height()) / 2, 160,
                              CBServicesData->sizeHint().height());
  // Schedule mode only. FIntervalles and the rows of the combo are filled together and must keep
  // the same order: the index in one is used to read the other.
  if (CBFrequence->isVisibleTo(this)) {
    FIntervalles = TableIntervalles(FFrequencesCourtes);
    CBFrequence->clear();
    for (const TypeIntervalleTacheAuto& ligne : FIntervalles) CBFrequence->addItem(ligne.Libelle);
    CBFrequence->setCurrentIndex(CBFrequence->count() - 1);
  }
  // The frame grows to its lowest shown control plus 5 pixels; hidden controls do not count. It is
  // never shrunk here if it is already taller.
  int32_t bas = 0;
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(this)) bas = qMax(bas, w->y() + w->height());
  setMinimumHeight(bas + 5);
  if (height() < bas + 5) resize(width(), bas + 5);
}

// Controls of both modes are listed, hidden ones included, so one order serves every layout.
QList<QWidget*> TFrameNewParametresAuto::OrdreTabulation() const {
  return {CheckBoxActiver, CBServicesData, BtnChoixDonneesExport, RadioFermeture, RadioSave, PanelHeureExport,
          CBFrequence, ButtonTester};
}

// A box that may not be used keeps its tick, but the settings under it are greyed as if it were
// off.
void TFrameNewParametresAuto::SetActivable(bool AActivable) {
  CheckBoxActiver->setEnabled(AActivable);
  MettreAJourEtats();
}

// The settings follow the activation box, which must be both ticked and enabled. The test button
// is left out on purpose of this list: its state does not depend on the activation.
void TFrameNewParametresAuto::MettreAJourEtats() {
  const bool actif = EstCoche(CheckBoxActiver) && CheckBoxActiver->isEnabled();
  for (QWidget* w : {static_cast<QWidget*>(RadioFermeture), static_cast<QWidget*>(RadioSave),
                     static_cast<QWidget*>(LblDeclencherA), static_cast<QWidget*>(PanelHeureExport),
                     static_cast<QWidget*>(LblRepetitionToutesLes), static_cast<QWidget*>(CBFrequence),
                     static_cast<QWidget*>(CBServicesData), static_cast<QWidget*>(LblChoixDonneesExport),
                     static_cast<QWidget*>(BtnChoixDonneesExport)})
    w->setEnabled(actif);
}

void TFrameNewParametresAuto::SetLibelleActivation(const QString& ALibelle) {
  CheckBoxActiver->SetCaption(ALibelle);
  CheckBoxActiver->adjustSize();
}

// Ignored in schedule mode. Both radio buttons are set explicitly and without their events, so
// exactly one ends up checked and the owner is not told of a change it made itself.
void TFrameNewParametresAuto::SetSurFermeture(bool ASurFermeture) {
  if (!FSurEvenement) return;
  DefinirCocheSansEvenement(ASurFermeture ? RadioFermeture : RadioSave, true);
  DefinirCocheSansEvenement(ASurFermeture ? RadioSave : RadioFermeture, false);
  FSurFermeture = RadioFermeture->Checked();
}

// Loads the state without raising the click, so FSurActivation is not asked and cannot refuse it.
bool TFrameNewParametresAuto::SetActif(bool AActif) {
  CocherCaseSansEvenement(CheckBoxActiver, AActif);
  MettreAJourEtats();
  FActif = AActif;
  return FActif;
}

// Ignored in event mode. The value is kept as given, day part included; PanelHeureExportClick
// drops that part when the hour is edited.
void TFrameNewParametresAuto::SetHeure(TDateTime AHeure) {
  if (FSurEvenement) return;
  PanelHeureExport->SetCaption(TCustomTime::FormatHeure(AHeure));
  FHeure = AHeure;
}

// Gives the row for an interval, adding one if needed. With the short table, 90 passes 5, 15, 30
// and 60, stops at 120 and is inserted at row 4; asked again, it is found there and not
// duplicated. Zero or a negative value gives the last row, and an empty table gives -1 or, in
// other words, no row.
int32_t TFrameNewParametresAuto::LigneDesMinutes(int32_t AMinutes) {
  for (int32_t i = 0; i < FIntervalles.size(); ++i)
    if (FIntervalles.at(i).Minutes == AMinutes) return i;
  // A positive interval the table does not hold keeps a row of its own, in its place by length, rather than
  // becoming the last row's 24 hours when saved again.
  if (AMinutes <= 0 || FIntervalles.isEmpty()) return FIntervalles.size() - 1;
  int32_t ligne = 0;
  while (ligne < FIntervalles.size() && FIntervalles.at(ligne).Minutes < AMinutes) ++ligne;
  // Inserted at the same position in the table and in the combo; otherwise the rows after it would
  // give the wrong number of minutes.
  FIntervalles.insert(ligne, TypeIntervalleTacheAuto{AMinutes, LibelleMinutes(AMinutes)});
  CBFrequence->insertItem(ligne, FIntervalles.at(ligne).Libelle);
  return ligne;
}

// An index outside the table, such as the -1 of a combo without selection, counts as one day.
int32_t TFrameNewParametresAuto::MinutesDeLaLigne(int32_t ALigne) const {
  if (ALigne < 0 || ALigne >= FIntervalles.size()) return MinutesParJour;
  return FIntervalles.at(ALigne).Minutes;
}

// In event mode the interval has no meaning: the combo goes to its first row, if it has one, and
// FIntervalle is left alone. Otherwise FIntervalle takes the minutes of the selected row rather
// than AMinutes, so what is stored matches what is shown: 0 on the standard table selects 24 hours
// and stores 1440 minutes.
void TFrameNewParametresAuto::SetIntervalle(int32_t AMinutes) {
  if (FSurEvenement) {
    if (CBFrequence->count() > 0) CBFrequence->setCurrentIndex(0);
    return;
  }
  const int32_t ligne = LigneDesMinutes(AMinutes);
  CBFrequence->setCurrentIndex(ligne);
  UnitesEnDuree(FIntervalle, MinutesParJour, MinutesDeLaLigne(ligne));
}

// Converts back to minutes with the same number of units per day as the writes to FIntervalle; the
// two must stay in step.
int32_t TFrameNewParametresAuto::GetIntervalle() const {
  return static_cast<int32_t>(DureeEnUnites(FIntervalle, MinutesParJour));
}

// Ignored when the data choice is not offered, since the user could neither see nor change these
// filters.
void TFrameNewParametresAuto::SetFiltres(const TypeFiltresImportExport& AFiltres) {
  if (FAvecChoixDonnees) FFiltres = AFiltres;
}

void TFrameNewParametresAuto::Changement() const {
  if (FSurChangement) FSurChangement();
}

// The box already shows its new state here, and that state is what FSurActivation is asked to
// accept.
void TFrameNewParametresAuto::CheckBoxActiverClick() {
  if (FSurActivation && !FSurActivation(EstCoche(CheckBoxActiver))) {
    // Refused: the box goes back, nothing else changes.
    CocherCaseSansEvenement(CheckBoxActiver, !EstCoche(CheckBoxActiver));
    return;
  }
  ParamsAutomatiqueClick(CheckBoxActiver);
}

// Common handler: every setting is read again from the controls, whichever one was clicked, and
// the change is reported last, once the fields are up to date.
void TFrameNewParametresAuto::ParamsAutomatiqueClick(QObject* ASender) {
  MettreAJourEtats();
  FActif = EstCoche(CheckBoxActiver);
  // The visibility test keeps this false in schedule mode, where the radio button is hidden but
  // may still be checked.
  FSurFermeture = RadioFermeture->Checked() && RadioFermeture->isVisibleTo(this);
  if (!FSurEvenement) UnitesEnDuree(FIntervalle, MinutesParJour, MinutesDeLaLigne(CBFrequence->currentIndex()));
  // Choosing an interval does not touch the service. Without a selected row the list keeps its own
  // selection rather than receiving an empty identifier.
  if (ASender != CBFrequence && FServices && CBServicesData->currentIndex() >= 0)
    FServices->SetIdSelectionne(CBServicesData->currentData().toString());
  Changement();
}

// Only the fraction of the day is edited: 2.25 becomes 0.25, that is 06:00. The result is reduced
// in the same way, so an editor that returned 1.0 would give 0, midnight. If the edit is
// abandoned, the hour, the caption and the owner are left untouched.
void TFrameNewParametresAuto::PanelHeureExportClick() {
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  TDateTime heure = FHeure - std::floor(FHeure);
  QString texte;
  if (!EditerHeureSurPlace(PanelHeureExport, 0, nullptr, touche, heure, texte)) return;
  FHeure = heure - std::floor(heure);
  PanelHeureExport->SetCaption(TCustomTime::FormatHeure(FHeure));
  Changement();
}

void TFrameNewParametresAuto::BtnChoixDonneesExportClick() {
  if (!FAvecChoixDonnees) return;
  if (ChoisirDonneesExport(FFiltres)) Changement();
}

void TFrameNewParametresAuto::ButtonTesterClick() {
  if (FSurTester) FSurTester(ButtonTester);
}

// Runs at initialisation and at each notification. Rows carry the display name as text and the
// identifier as data, which is how the selection is found again. If the selected service is not in
// the list, findData gives -1 and no row is selected.
void TFrameNewParametresAuto::RafraichirServices() {
  if (!FServices || !CBServicesData->isVisibleTo(this)) return;
  CBServicesData->clear();
  for (const QString& id : FServices->IdsServices()) {
    CBServicesData->addItem(FServices->NomAffiche(id), id);
  }
  const QString selection = FServices->IdSelectionne();
  CBServicesData->setCurrentIndex(CBServicesData->findData(selection));
  // The owner receives an empty string for the service IdServiceServeurHQ and the identifier for
  // the others.
  if (FSurService) FSurService(selection == QStringView(IdServiceServeurHQ) ? QString() : selection);
}

// Draws one row: the image centred in height, then the name. With an image 16 wide, the text
// starts 2 + 16 + 4 = 22 pixels from the left; without an image it starts at 2.
void TFrameNewParametresAuto::DessinerService(ICanvas& ACanvas, int32_t AIndex, const TRect& ARect) {
  if (!FServices || AIndex < 0 || AIndex >= CBServicesData->count()) return;
  const QString id = CBServicesData->itemData(AIndex).toString();
  TRect texte = ARect;
  texte.Left += 2;
  if (const TQzPngImage* image = ImageDepuisCache(FServices->NomImage(id))) {
    const int32_t haut = ARect.Top + (ARect.Height() - image->Height()) / 2;
    image->Draw(ACanvas, TRect{texte.Left, haut, texte.Left + image->Width(), haut + image->Height()});
    texte.Left += image->Width() + 4;
  }
  // A service that cannot run the task now shows in silver.
  if (!FServices->EstDisponible(id)) ACanvas.Font.Color = CouleurServiceIndisponible;
  // A clear brush leaves the row's background visible behind the text.
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(ACanvas, texte, CBServicesData->itemText(AIndex), 0, 0, clNone);
}

// Once the combo is narrower than a fifth of the activation panel, that panel takes the whole top
// row and the right one is hidden. With the 160 pixels set by Disposer, this needs a panel of at
// least 805 (805 / 5 = 161). FActivationAlignee keeps it from being done again at each resize.
void TFrameNewParametresAuto::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  if (CBServicesData->isVisibleTo(this) && !FActivationAlignee &&
      CBServicesData->width() < PanelActivation->width() / 5) {
    PanelHautDroit->hide();
    PanelActivation->resize(PanelHaut->width(), PanelActivation->height());
    FActivationAlignee = true;
  }
}
