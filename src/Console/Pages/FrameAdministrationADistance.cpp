/*
 * Shows and changes a server's remote administration settings: the activation, the TCP port and
 * the allowed blocks of IP addresses. One manager per server keeps the last values read; the page
 * copies the blocks into FEdition, fills FTable from that copy, and the list draws its rows from
 * the table. A change takes the opposite way: it is sent through the service, then the values are
 * read again and shown, so the widgets follow the server and not the click. Block changes are made
 * in FEdition first and sent as a whole list, which is why they are refused while the last read
 * has not succeeded.
 */
#include "Console/Pages/FrameAdministrationADistance.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/OutilsPages.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/SaisiePortTcp.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The limit of the text typed over the port panel, not of the port: it is well above the 5 digits
// of the highest port, 65535, so blanks around the number still fit and ValiderSaisiePort judges
// the result.
constexpr int32_t LongueurMaxPortAdministration = 30;

// The parent owns the label. Word wrap lets the long sentences of the page fold instead of
// imposing their width on it.
QLabel* LibelleAdministrationDistance(QWidget* AParent, const QString& ANom, const QString& ATexte) {
  auto* libelle = new QLabel(ATexte, AParent);
  libelle->setObjectName(ANom);
  libelle->setWordWrap(true);
  return libelle;
}

}  // namespace

// ---- The manager

TGestionPageAdministrationADistance::TGestionPageAdministrationADistance(TGestionServeurAdministre* AServeur)
    : TObjetInterfacable(TLiberation::ParProprietaire), FServeur(AServeur) {}

// Looked up at each call and not kept, since the server may go away between two calls; callers
// test the result for null each time.
IPtr<IServiceASAdministrationDistance> TGestionPageAdministrationADistance::Service() const {
  return ServiceDuServeur<IServiceASAdministrationDistance>(FServeur);
}

// An exception from the service leaves this method; RafraichirGestion is where the page catches
// it.
void TGestionPageAdministrationADistance::Actualiser() {
  // The last values stay until a read succeeds; meanwhile the list is not known to be the server's.
  FBlocsConnus = false;
  const IPtr<IServiceASAdministrationDistance> service = Service();
  if (!service) return;
  // Read into locals: if the call raises, the three fields keep their previous values together,
  // and FBlocsConnus stays false.
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp blocs;
  QString message;
  service->GetParametresAdministration(parametres, blocs, message);
  FParametres = parametres;
  FBlocs = blocs;
  FMessage = message;
  FBlocsConnus = true;
}

// Pages opened on the same server share one manager, hence the same last values. A null server
// gives null, which the page's methods test before they use FGestion.
TGestionPageAdministrationADistance* TGestionPageAdministrationADistance::DuServeur(TGestionServeurAdministre* AServeur) {
  if (!AServeur) return nullptr;
  if (auto* gestion = AServeur->Assistant<TGestionPageAdministrationADistance>()) return gestion;
  auto* gestion = Creer<TGestionPageAdministrationADistance>(AServeur);
  AServeur->EnregistrerAssistant(TGestionPageAdministrationADistance::StaticClass(), gestion, false, false, true);
  return gestion;
}

// ---- The list of blocks

TTableBlocsIp::TTableBlocsIp() {
  // The two strings name the fields Rang and Visible of TypeLigneBlocIp; the compiler would not
  // notice a field renamed without its string.
  DefinirChampsStructure({}, {}, {}, {}, u"Rang"_s, u"Visible"_s);
}

// Each row stores the block's position in the edited copy, so the table must be filled again after
// a change of the copy; an old Indice could designate another block.
void TTableBlocsIp::Remplir(const TypeEditionBlocsIp& AEdition) {
  Vider();
  for (int32_t i = 0; i < AEdition.NombreBlocsIp; ++i)
    Ajouter(TypeLigneBlocIp{AEdition.NomsBlocsIp.at(i), AEdition.HintsBlocsIp.at(i), i, 0, true});
  // PasseFiltre accepts each row and ComparerType compares the Indice, so the rows come out in the
  // order of the copy.
  RecalculerVisibilite();
  RecalculerTri();
}

bool TInfoColonneQzSkinListe1::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  TypeLigneBlocIp ligne;
  if (!FFiche->Table()->Lire(AArticle, ligne)) return false;
  // No hint of its own: the list's SurAccederHint gives the row's, forced even when its text fits.
  AInfos.CreateStd(ligne.Texte, TAlignment::taLeftJustify, QString());
  TFontStyles gras;
  gras.Inclure(TFontStyle::fsBold);
  AInfos.SetFontStyle(gras);
  return true;
}

void TInfoColonneQzSkinListe1::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                         bool& AContinuer) {
  // The dialog edits the block; the list's own editing never goes on.
  AContinuer = false;
  // Grid rows count from 0 with the fixed rows first, data rows from 1: with 2 fixed rows, grid
  // row 2 is data row 2 - 2 + 1 = 1. A row without a block gives the index -1, which EditerBloc
  // takes as a new block.
  const int32_t fixes = ORQStringList ? ORQStringList->FixedRows() : 1;
  FFiche->EditerBloc(FFiche->IndiceBlocLigne(ARow - fixes + 1));
}

// ---- The page

TFrameAdministrationADistance::TFrameAdministrationADistance(QWidget* AOwner, TGestionServeurAdministre* AServeur)
    : TQzSkinFrame(AOwner),
      FServeur(AServeur),
      FGestion(TGestionPageAdministrationADistance::DuServeur(AServeur)),
      FTable(CreerUnique<TTableBlocsIp>()),
      FPanelTitre(new TQzPanelTitre(this)),
      FChkAutoriser(new TQzCheckBox(FPanelTitre)),
      FPanelPort(new QPushButton(this)),
      FListe(new TQzSkinListe(this)),
      FBtnDefaut(new QPushButton(FrameAS_AdministrationADistance_RS_ValeursParDefaut.Texte(), this)),
      FLabelAucuneAdresse(LibelleAdministrationDistance(
          this, u"LabelAucuneAdresseDefinie"_s, FrameAS_AdministrationADistance_RS_AvertissementAucunBlocDefini.Texte())),
      FLabelErreur(LibelleAdministrationDistance(this, u"LabelErreurActivation"_s, QString())),
      FLabelExplication(LibelleAdministrationDistance(this, u"LabelExplication"_s, QString())) {
  setObjectName(u"FrameAdministrationADistance"_s);
  FPanelTitre->setObjectName(u"QzPanelTitre"_s);
  // The check box placed inside the panel carries the title's text, so the panel's own caption
  // stays empty.
  FPanelTitre->SetCaption(QString());
  FChkAutoriser->setObjectName(u"chkAutoriser"_s);
  FChkAutoriser->SetCaption(FrameAS_AdministrationADistance_RS_Titre.Texte());
  auto* titre = new QHBoxLayout(FPanelTitre);
  titre->setContentsMargins(6, 2, 6, 2);
  titre->addWidget(FChkAutoriser);
  FPanelPort->setObjectName(u"QzPanelEditPort"_s);
  // A button drawn as an input field: a click opens the text editor over its surface.
  FPanelPort->setFlat(true);
  FPanelPort->setStyleSheet(u"text-align: left; border: 1px solid palette(mid); padding: 2px 4px;"_s);
  FPanelPort->setMinimumWidth(120);
  FListe->setObjectName(u"QzSkinListe1"_s);
  FBtnDefaut->setObjectName(u"btnDefaut"_s);
  FLabelAucuneAdresse->setStyleSheet(u"color: red"_s);
  // Hidden until ActualiserAffichage knows that the server's list is really empty.
  FLabelAucuneAdresse->hide();
  FLabelErreur->setStyleSheet(u"color: red"_s);

  // This is a copy of the options; the additions count only once SetOrqOptions gives it back.
  TOrqOptions options = FListe->OrqOptions();
  options.Inclure(TOrqOption::AvecCreation);
  options.Inclure(TOrqOption::AvecSuppression);
  options.Inclure(TOrqOption::AvecModification);
  FListe->SetOrqOptions(options);
  FListe->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FListe->SetAvecBouton(TypeBoutonInterne::bPlus, true);
  FListe->SetScrollBars(TScrollStyle::ssVertical);
  // The title row ("Bloc d'adresses IP"), then the creation row.
  FListe->SetFixedRows(2);
  FListe->Grille()->SetLibellesCreation(EditionBlocsIp_RS_AjouterBlocIp.Texte(), EditionBlocsIp_RS_AjouterBlocIp.Texte());
  // The list now reads FTable without owning it; the destructor undoes this link.
  FListe->SetInterfaceur(FTable->Interfaceur());
  Creer<TInfoColonneQzSkinListe1>(this)->CreateTitre(FListe, TObjetsParClasse{}, u"BlocIp"_s,
                                                     EditionBlocsIp_RS_BlocsIp.Texte(), EditionBlocsIp_RS_BlocsIp.Texte(),
                                                     300, EditionBlocsIp_RS_BlocsIp.Texte());
  // The selected row becomes a block index only when the inner function runs; a row without a
  // block gives -1, which SupprimerBloc ignores.
  FListe->SurSuppressionEvt = [this](QObject*) {
    ExecuterDansSaisie([this] { SupprimerBloc(IndiceBlocLigne(FListe->Grille()->GetLigneSelectionnee(1))); });
  };
  FListe->OnBoutonPlusClick = [this](QObject*) { ExecuterDansSaisie([this] { EditerBloc(-1); }); };
  FListe->ShowHintTitre = true;
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t ALigne, const QString&, int32_t&) {
    return QzSkinListe1SurAccederHint(ALigne);
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ALigne, const QString&) {
    return QzSkinListe1SurForcerHint(ALigne);
  };
  // ARow counts the fixed rows here, unlike the row of the two hint handlers: with 2 fixed rows,
  // row 3 becomes data row 2.
  FListe->OnDragTitle = [this](QObject*, int32_t, int32_t ARow) {
    return QzSkinListe1SurAccederInfoFantome(ARow - FListe->FixedRows() + 1);
  };

  auto* ligneBas = new QHBoxLayout;
  ligneBas->addWidget(FLabelAucuneAdresse, 1);
  ligneBas->addWidget(FBtnDefaut, 0, Qt::AlignRight | Qt::AlignTop);
  auto* lignePort = new QHBoxLayout;
  lignePort->addWidget(LibelleAdministrationDistance(this, u"lblPort"_s, FrameAS_AdministrationADistance_RS_PortTCP.Texte()));
  lignePort->addWidget(FPanelPort);
  lignePort->addStretch(1);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanelTitre);
  disposition->addLayout(lignePort);
  disposition->addWidget(LibelleAdministrationDistance(this, u"lblPolitique"_s,
                                                       FrameAS_AdministrationADistance_RS_Politique.Texte()));
  // The text above the list names it for a screen reader.
  QLabel* infoSecurite =
      LibelleAdministrationDistance(this, u"lblInfoSecurite"_s, FrameAS_AdministrationADistance_RS_InformationSecurite.Texte());
  infoSecurite->setBuddy(FListe->Grille());
  disposition->addWidget(infoSecurite);
  disposition->addWidget(FListe, 1);
  disposition->addLayout(ligneBas);
  disposition->addWidget(FLabelErreur);
  disposition->addWidget(FLabelExplication);

  FChkAutoriser->OnClick = [this](QObject*) { chkActiverClick(); };
  connect(FPanelPort, &QPushButton::clicked, this, [this] { QzPanelEditPortClick(); });
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { btnDefautClick(); });

  // The object through which the server asks the page to refresh. It holds the page's raw pointer,
  // so the destructor must withdraw it.
  FActualisable = CreerInterface<TActualisablePage<TFrameAdministrationADistance>>(this);
  if (FServeur) FServeur->AjouterActualisable(FActualisable, false);
  Actualiser();
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  // Withdrawn first, so that no refresh from the server reaches a page under destruction. The
  // server must therefore outlive the page.
  if (FServeur) FServeur->EnleverActualisable(FActualisable, false);
  // FTable is a member and goes before the child widgets, which the QWidget base deletes later:
  // the list must let go of the table while it still exists.
  FListe->SetInterfaceur(nullptr);
}

// A failed read is not lost: the manager cleared FBlocsConnus before it, and ActualiserAffichage
// disables the list on that flag.
void TFrameAdministrationADistance::RafraichirGestion() {
  try {
    if (FGestion) FGestion->Actualiser();
  } catch (const Exception&) {
    // The server went away: the last values stay until it answers again.
  }
}

void TFrameAdministrationADistance::Actualiser() {
  RafraichirGestion();
  ActualiserAffichage();
}

// Reads nothing from the server: it shows what the manager holds, which lets SetParametres refresh
// first and its callers display afterwards.
void TFrameAdministrationADistance::ActualiserAffichage() {
  if (!FGestion) return;
  // Replaces the edited copy, so a block change not yet sent is dropped here; this is also how a
  // refused change disappears.
  FEdition.BlocsIp = FGestion->BlocsIpAutorisees();
  // Must come before Remplir, which takes the count, names and hints derived from these blocks.
  FEdition.ConstruireDonneesAffichage();
  FTable->Remplir(FEdition);
  FLabelErreur->setText(FGestion->Message());
  const TypeParametresAdministrationDistance parametres = FGestion->ParametresAdministration();
  FPanelPort->setText(PortTcpVersChaine(parametres.PortTCP));
  // A screen reader reads the field drawn as a button as its label and its value, not as a button named by a number.
  FPanelPort->setAccessibleName(FrameAS_AdministrationADistance_RS_PortTCP.Texte() + u' ' + FPanelPort->text());
  // Set without the event, because OnClick would send the value just read back to the server as if
  // the user had chosen it.
  FChkAutoriser->SetCheckedSansEvenement(parametres.Activer);
  const bool autorise = FChkAutoriser->Checked();
  // A list read from the server, and only that one, may be changed: every change sends the whole list, which
  // replaces the server's.
  const bool connus = FGestion->BlocsConnus();
  // The port and the default values depend on the activation alone, as they do not send the list.
  // After a failed read with activation on, they stay usable while the list is disabled.
  FPanelPort->setEnabled(autorise);
  FListe->setEnabled(autorise && connus);
  FBtnDefaut->setEnabled(autorise);
  const QString hint = autorise ? QString() : FrameAS_AdministrationADistance_RS_HintModification.Texte();
  FPanelPort->setToolTip(hint);
  FListe->setToolTip(hint);
  // The row count includes the fixed rows: 2 fixed rows and 3 blocks make 5.
  FListe->SetRowCount(FListe->FixedRows() + FTable->NombreLignesAffichees());
  FListe->Grille()->update();
  // FBlocs is also empty before a first successful read, so the warning needs connus to avoid
  // announcing an empty list that nobody has read.
  FLabelAucuneAdresse->setVisible(FEdition.BlocsIp.isEmpty() && autorise && connus);
}

// The service takes both values together, so each caller passes the new one with the last known
// value of the other. Without a service nothing is sent and only the read is tried.
void TFrameAdministrationADistance::SetParametres(bool AActiver, uint16_t APortTCP) {
  const IPtr<IServiceASAdministrationDistance> service = FGestion ? FGestion->Service() : nullptr;
  try {
    if (service) service->SetParametresAdministration(AActiver, APortTCP);
  } catch (const Exception& erreur) {
    // The box still holds the state the user clicked, as the display is refreshed only later by
    // the caller; it therefore tells whether activating or deactivating failed.
    MessageAlerteAvecTitre(erreur.Message(), FChkAutoriser->Checked()
                                                 ? FrameAS_AdministrationADistance_RS_ImpossibleActiver.Texte()
                                                 : FrameAS_AdministrationADistance_RS_ImpossibleDesactiver.Texte());
  }
  // Read again after a refusal too, so that the display returns to what the server holds.
  RafraichirGestion();
}

// The box has already changed when this runs: its state is the one wanted, and the port is sent
// unchanged.
void TFrameAdministrationADistance::chkActiverClick() {
  if (!FGestion) return;
  SetParametres(FChkAutoriser->Checked(), FGestion->ParametresAdministration().PortTCP);
  ActualiserAffichage();
}

bool TFrameAdministrationADistance::ValiderSaisiePort(const QString& ATexte) {
  QString texte = ATexte;
  uint16_t port = 0;
  // The check works on a copy because it may rewrite the text. The port is used only when the
  // check accepted it.
  const bool accepte = FGestion && VerifierChainePortTcpAvecMessage(texte, false, {}, port, true);
  if (accepte) SetParametres(FGestion->ParametresAdministration().Activer, port);
  // Done after a refusal as well, which puts the current port back on the panel. The result tells
  // only that the text was a valid port: a refusal by the server still returns true.
  ActualiserAffichage();
  return accepte;
}

void TFrameAdministrationADistance::QzPanelEditPortClick() {
  if (!FGestion) return;
  QString texte = PortTcpVersChaine(FGestion->ParametresAdministration().PortTCP);
  TypeToucheDeValidation fin{};
  // The page may be destroyed while the editor is open; the guarded pointer then becomes null and
  // no member may be touched.
  const QPointer<TFrameAdministrationADistance> moi(this);
  if (!EditerTexteDansRect(FPanelPort, TRect{0, 0, FPanelPort->width(), FPanelPort->height()},
                           LongueurMaxPortAdministration, true, true, FiltreToucheRetour, fin, texte))
    return;
  if (moi) ValiderSaisiePort(texte);
}

// The page knows no default values: the service sets them and the following read brings them here,
// after a failure too.
void TFrameAdministrationADistance::btnDefautClick() {
  const IPtr<IServiceASAdministrationDistance> service = FGestion ? FGestion->Service() : nullptr;
  try {
    if (service) service->InitialiserParametres();
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
  Actualiser();
}

// Article 0 means that the row holds no record; title and creation rows thus get an empty hint.
QString TFrameAdministrationADistance::QzSkinListe1SurAccederHint(int32_t ALigne) const {
  TypeLigneBlocIp ligne;
  const uint32_t article = FTable->NumeroArticleLigne(ALigne);
  return article && FTable->Lire(article, ligne) ? ligne.Hint : QString();
}

bool TFrameAdministrationADistance::QzSkinListe1SurForcerHint(int32_t ALigne) const {
  return IndiceBlocLigne(ALigne) >= 0;
}

QString TFrameAdministrationADistance::QzSkinListe1SurAccederInfoFantome(int32_t ALigne) const {
  const int32_t indice = IndiceBlocLigne(ALigne);
  // The index is checked against the names because the copy changes before the table is filled
  // again, as during a deletion being sent.
  return indice >= 0 && indice < FEdition.NomsBlocsIp.size() ? FEdition.NomsBlocsIp.at(indice) : QString();
}

// Goes from the row to the table's article and then to the position stored in its record, so
// callers need not assume that row and block numbers agree.
int32_t TFrameAdministrationADistance::IndiceBlocLigne(int32_t ALigne) const {
  TypeLigneBlocIp ligne;
  const uint32_t article = FTable->NumeroArticleLigne(ALigne);
  return article && FTable->Lire(article, ligne) ? ligne.Indice : -1;
}

// The final read runs whether the list was accepted, refused or not sent for want of a service,
// and it refills both the copy and the table.
void TFrameAdministrationADistance::EnvoyerBlocs() {
  const IPtr<IServiceASAdministrationDistance> service = FGestion ? FGestion->Service() : nullptr;
  try {
    if (service) service->AffecterBlocsIpAutorisees(FEdition.BlocsIp);
  } catch (const Exception& erreur) {
    // The copy was changed first: the server's list comes back.
    MessageAlerte(erreur.Message());
  }
  Actualiser();
}

void TFrameAdministrationADistance::EditerBloc(int32_t AIndice) {
  if (!FGestion || !FGestion->BlocsConnus()) return;
  const QPointer<TFrameAdministrationADistance> moi(this);
  // The dialog runs first and the page is tested after it, since it may have been closed
  // meanwhile. A dialog that returns false leaves the server untouched.
  if (!FEdition.EditerBlocIp(this, AIndice) || !moi) return;
  EnvoyerBlocs();
}

void TFrameAdministrationADistance::SupprimerBloc(int32_t AIndice) {
  // The index must lie within the copy: with 3 blocks, 0 to 2 are accepted, and the -1 of a row
  // without a block is ignored.
  if (!FGestion || !FGestion->BlocsConnus() || AIndice < 0 || AIndice >= FEdition.NombreBlocsIp) return;
  FEdition.SupprimerBlocIp(AIndice);
  EnvoyerBlocs();
}

// The page belongs to AOwner through Qt's parent link.
QWidget* CreerPageAdministrationADistance(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  return new TFrameAdministrationADistance(AOwner, AServeur);
}
