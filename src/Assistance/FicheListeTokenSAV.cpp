/*
 * Shows a list of support accesses in a sortable grid with ticks, either to grant them under a
 * ticket number for some days or to revoke them. The first display fills the table from the
 * manager; the column objects then read each cell from that table, and a click on a tick comes
 * back through BasculerCoche. Each change of ticks or sort goes through Actualiser, which brings
 * the table's order and the grid's row count back in step. BtnValiderClick checks the entries and,
 * when granting, writes the end date into the ticked rows. The manager receives the result later,
 * when the opener calls AppliquerTable after mrOk.
 */
#include "Assistance/FicheListeTokenSAV.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/UtilitaireCP_Affichage.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/Horloge.h"
#include "Texte/FormatTicketAssistance.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Describes one grid column. A null Titre means that the column has no text title, and CreateCol
// then passes an empty string.
struct TypeDescriptionColonneToken {
  const char16_t* Nom;
  const TTexteUtilisateur* Titre;
  int32_t Largeur;
};

// The rows must stay in the order of TypeColonneListeTokenSAV: CreateCol indexes this array with
// the enum value, and TrierSelonColonne turns an index back into that value.
const TypeDescriptionColonneToken ColonnesToken[] = {
    {u"colCoche", nullptr, 20},
    {u"colGenre", &Fiche_ListeTokenSAV_RS_Genre, 125},
    {u"colNom", &Fiche_ListeTokenSAV_RS_Nom, 125},
    {u"colPrenom", &Fiche_ListeTokenSAV_RS_Prenom, 125},
    {u"colNature", &Fiche_ListeTokenSAV_RS_Nature, 125},
    {u"colValidite", &Fiche_ListeTokenSAV_RS_Validite, 125},
};

// The glyph of the ticks' column title.
constexpr TypeCodeChar GlypheCocheToken = 0xF046;
// The days a grant lasts.
constexpr int32_t NbJoursMinAttribution = 1;
// Also the duration proposed when the window opens for a grant.
constexpr int32_t NbJoursMaxAttribution = 5;
// Where the window's placement is kept, below the program's key.
const QStringList CheminPlacementTokenSAV = {u"FicheListeTokenSAV"_s};
// The customer number of the ticket example when the opener gives none.
constexpr char16_t NumeroClientExempleTicket[] = u"16335";

// Takes a double so that a difference of less than one day still counts: two end dates six hours
// apart differ by 0.25, which gives 1, where a conversion to an integer would give 0.
int32_t Signe(double AValeur) { return AValeur < 0 ? -1 : (AValeur > 0 ? 1 : 0); }

}  // namespace

// ---- The table

TTableAffTokenSAV::TTableAffTokenSAV() { DefinirChampsStructure({}, {}, {}, {}, u"ChampTri"_s, u"Visible"_s); }

// Compares two rows on the current sort column, then multiplies by FSensTri, so a negative
// direction reverses the order. The tick and Droits columns do not sort: their rows all compare as
// equal.
int32_t TTableAffTokenSAV::ComparerType(const TypeTokenSAV& A1, const TypeTokenSAV& A2) {
  int32_t resultat = 0;
  switch (FColonneTriee) {
    case colGenre: resultat = Signe(AnsiCompareText(A1.GenreRessource, A2.GenreRessource)); break;
    case colNom: resultat = Signe(AnsiCompareText(A1.Nom, A2.Nom)); break;
    case colPrenom: resultat = Signe(AnsiCompareText(A1.Prenom, A2.Prenom)); break;
    case colValidite: resultat = Signe(A1.DateFinValidite - A2.DateFinValidite); break;
    case colCoche:
    case colNature: resultat = 0; break;
  }
  return resultat * FSensTri;
}

// Walks the displayed lines, which count from 1, and returns the table's article numbers in
// display order. These are the numbers that Lire and Modifier expect.
QList<uint32_t> TTableAffTokenSAV::NumerosAffiches() {
  QList<uint32_t> numeros;
  for (int32_t ligne = 1; ligne <= NombreLignesAffichees(); ++ligne) numeros << NumeroArticleLigne(ligne);
  return numeros;
}

// Returns the Numero of each ticked token, not its article number in the table, so the result must
// not be passed to Lire or Modifier. Rows that are not displayed or cannot be read are left out.
QList<uint32_t> TTableAffTokenSAV::NumerosCoches() {
  QList<uint32_t> numeros;
  for (const uint32_t article : NumerosAffiches()) {
    TypeTokenSAV token;
    if (Lire(article, token) && token.Visible && token.Coche) numeros << token.Numero;
  }
  return numeros;
}

// Keeps the ticket and the duration on the table itself, then gives the same end date to every
// ticked row on display. The article numbers are collected before the first Modifier, so the walk
// does not depend on the rows while they change.
void TTableAffTokenSAV::Attribuer(const QString& ATicket, int32_t ANbJours, TDateTime ADateFin) {
  FTicketSAV = ATicket;
  FNbJoursValidite = ANbJours;
  for (const uint32_t article : NumerosAffiches()) {
    TypeTokenSAV token;
    if (!Lire(article, token) || !token.Coche) continue;
    token.DateFinValidite = ADateFin;
    Modifier(article, token);
  }
}

// ---- The columns

TInfoColonneToken::TInfoColonneToken(TFicheListeTokenSAV* AFiche, TypeColonneListeTokenSAV ACol,
                                     TTableAffTokenSAV* ATableAff)
    : FCol(ACol), FTableAff(ATableAff), FFiche(AFiche) {
  // Must agree with AppliquerProcedureEditionInfosCell, which handles the tick column and refuses
  // the others.
  SetEditable(ACol == colCoche);
}

TInfoColonneToken* TInfoColonneToken::CreateCol(TFicheListeTokenSAV* AFiche, TypeColonneListeTokenSAV ACol,
                                                TTableAffTokenSAV* ATableAff) {
  auto* colonne = Creer<TInfoColonneToken>(AFiche, ACol, ATableAff);
  const TypeDescriptionColonneToken& d = ColonnesToken[ACol];
  const QString titre = d.Titre ? d.Titre->Texte() : QString();
  // The column's name, here d.Nom, is the key by which TrierSelonColonne finds it again when the
  // user sorts.
  colonne->CreateTitre(AFiche->ListeTokenSAV, {}, QString::fromUtf16(d.Nom), titre, titre, d.Largeur, titre);
  if (ACol == colCoche) {
    TypeInfoChar glyphe;
    glyphe.FCodeChar = GlypheCocheToken;
    glyphe.FontColor = clNone;
    glyphe.BkgColor = clNone;
    colonne->ParametrerVornFontTitre(glyphe, TPicTextPosition::ptpCenterPicLeftTxt);
  }
  AFiche->ListeTokenSAV->FColonnesOrdonnees.push_back(colonne);
  return colonne;
}

// Fills the display of one cell from the table at each call, so the column holds no copy of the
// data. An article that cannot be read returns false before the states or the cell are touched.
bool TInfoColonneToken::GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
  TypeTokenSAV token;
  if (!FTableAff->Lire(AArticle, token)) return false;
  // The rows alternate after their rank in what is shown, whatever their order in the table.
  AEtats.Exclure(TOrqDrawState::gdAlternate1).Exclure(TOrqDrawState::gdAlternate2);
  AEtats.Inclure(FTableAff->LigneArticle(AArticle) % 2 != 0 ? TOrqDrawState::gdAlternate1
                                                             : TOrqDrawState::gdAlternate2);
  switch (FCol) {
    case colCoche:
      AInfos.CreateCoche(token.Coche ? TypeCocheSelec::csCocheVerteAvecCadre : TypeCocheSelec::csCocheVideAvecCadre,
                         false);
      break;
    case colGenre: AInfos.CreateStd(token.GenreRessource, TAlignment::taLeftJustify, token.GenreRessource); break;
    case colNom: AInfos.CreateStd(token.Nom, TAlignment::taLeftJustify, token.Nom); break;
    case colPrenom: AInfos.CreateStd(token.Prenom, TAlignment::taLeftJustify, token.Prenom); break;
    case colNature: AInfos.CreateStd(token.Droits, TAlignment::taLeftJustify, token.Droits); break;
    case colValidite: AInfos.CreateDate(token.DateFinValidite, TypeDateTimeFormat{dfAnnee4Digits}, 0); break;
  }
  return true;
}

bool TInfoColonneToken::AppliquerProcedureEditionInfosCell(uint32_t AArticle, const TypeInfosCell&,
                                                           TypeToucheDeValidation&, bool& AContinuer) {
  AContinuer = false;
  if (FCol != colCoche) return false;
  // The window changes the table and refreshes the grid itself, which is why the cell information
  // received here is not used.
  FFiche->BasculerCoche(AArticle);
  return true;
}

// ---- The window

TFicheListeTokenSAV::TFicheListeTokenSAV(QWidget* AOwner, const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                                         bool AModeAttribution)
    : TFicheModaleSkin(AOwner, 1), FGestionnaire(AGestionnaire), FModeAttribution(AModeAttribution) {
  setObjectName(u"FicheListeTokenSAV"_s);
  SetPosition(AOwner ? TPosition::poOwnerFormCenter : TPosition::poMainFormCenter);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  disposition->setSpacing(3);
  LabelConsignes = new TQzLabel(this);
  LabelConsignes->setObjectName(u"LabelConsignes"_s);
  disposition->addWidget(LabelConsignes);
  PanelTicketSAV = new TQzSkinPanel(this);
  PanelTicketSAV->setObjectName(u"PanelTicketSAV"_s);
  PanelTicketSAV->setFixedHeight(48);
  LabelTicket = new TQzLabel(PanelTicketSAV);
  LabelTicket->setGeometry(4, 2, 400, 18);
  EditTicketSAV = new TQzEdit(PanelTicketSAV);
  EditTicketSAV->setObjectName(u"EditTicketSAV"_s);
  EditTicketSAV->setGeometry(4, 22, 249, 22);
  disposition->addWidget(PanelTicketSAV);
  ListeTokenSAV = new TQzSkinListe(this);
  ListeTokenSAV->setObjectName(u"ListeTokenSAV"_s);
  ListeTokenSAV->SetAvecBouton(TypeBoutonInterne::bExport, false);
  ListeTokenSAV->SetScrollBars(TScrollStyle::ssVertical);
  // The fixed row holds the titles; Actualiser adds it to the number of displayed lines.
  ListeTokenSAV->SetFixedRows(1);
  disposition->addWidget(ListeTokenSAV, 1);
  PanelDureeValidite = new TQzSkinPanel(this);
  PanelDureeValidite->setObjectName(u"PanelDureeValidite"_s);
  PanelDureeValidite->setFixedHeight(29);
  auto* ligneDuree = new QHBoxLayout(PanelDureeValidite);
  ligneDuree->setContentsMargins(4, 2, 4, 2);
  LabelNbJours1 = new TQzLabel(PanelDureeValidite);
  EditNbJours = new TQzNumericEdit(PanelDureeValidite);
  EditNbJours->setObjectName(u"EditNbJours"_s);
  EditNbJours->SetMinValue(NbJoursMinAttribution);
  EditNbJours->SetMaxValue(NbJoursMaxAttribution);
  EditNbJours->setFixedWidth(44);
  LabelNbJours2 = new TQzLabel(PanelDureeValidite);
  ligneDuree->addWidget(LabelNbJours1);
  ligneDuree->addWidget(EditNbJours);
  ligneDuree->addWidget(LabelNbJours2);
  ligneDuree->addStretch(1);
  disposition->addWidget(PanelDureeValidite);
  auto* panelBouton = new TQzSkinPanel(this);
  panelBouton->setFixedHeight(26);
  auto* ligneBoutons = new QHBoxLayout(panelBouton);
  ligneBoutons->setContentsMargins(0, 0, 0, 0);
  BtnValider = new TQzButton(panelBouton);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnValider->SetCaption(Fiche_ListeTokenSAV_RS_Valider.Texte());
  BtnValider->setFixedSize(69, 26);
  BtnAnnuler = new TQzButton(panelBouton);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  BtnAnnuler->SetCaption(Fiche_ListeTokenSAV_RS_Annuler.Texte());
  BtnAnnuler->setFixedSize(69, 26);
  ligneBoutons->addStretch(1);
  ligneBoutons->addWidget(BtnAnnuler);
  ligneBoutons->addWidget(BtnValider);
  disposition->addWidget(panelBouton);

  // The table must exist before the columns are created below, since each one keeps the plain
  // pointer it is given.
  FTable = CreerUnique<TTableAffTokenSAV>();
  // The ticket and the duration are shown for a grant only; BtnValiderClick does not read them for
  // a revocation.
  PanelTicketSAV->setVisible(FModeAttribution);
  PanelDureeValidite->setVisible(FModeAttribution);
  if (FModeAttribution) {
    LabelConsignes->SetCaption(Fiche_ListeTokenSAV_RS_ChampObligatoire.Texte());
    QFont police = LabelConsignes->font();
    police.setItalic(true);
    LabelConsignes->setFont(police);
    LabelTicket->SetCaption(Fiche_ListeTokenSAV_RS_NumeroTicket.Texte());
    LabelNbJours1->SetCaption(Fiche_ListeTokenSAV_RS_RevoqueApres.Texte());
    LabelNbJours2->SetCaption(Fiche_ListeTokenSAV_RS_Jours.Texte());
    EditNbJours->SetValueSansEvenement(NbJoursMaxAttribution);
    setWindowTitle(Fiche_ListeTokenSAV_RS_TitreAttribution.Texte());
  } else {
    LabelConsignes->SetCaption(Fiche_ListeTokenSAV_RS_ConsignesRevocation.Texte());
    setWindowTitle(Fiche_ListeTokenSAV_RS_TitreRevocation.Texte());
  }
  for (const TypeColonneListeTokenSAV colonne : {colCoche, colGenre, colNom, colPrenom, colNature, colValidite})
    TInfoColonneToken::CreateCol(this, colonne, FTable.get());
  ListeTokenSAV->SetNombreTris(1);
  ListeTokenSAV->CurseurTri(1)->SetNomColonne(u"colValidite"_s);
  ListeTokenSAV->SetInterfaceur(FTable->Interfaceur());
  // The cursor number is ignored because the grid is set to a single sort, and the handler reads
  // cursor 1 directly.
  ListeTokenSAV->TrierSelonCurseur = [this](int32_t) { ListeTokenSAVSurTrierColonnes(); };
  resize(530, 417);

  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Members are destroyed after this body, and Qt deletes the child widgets later still, in the base
// destructor. Without these steps the grid would outlive the table it reads.
TFicheListeTokenSAV::~TFicheListeTokenSAV() {
  // The grid lets go of the table and of the columns that read it before either goes.
  ListeTokenSAV->SetInterfaceur(nullptr);
  ListeTokenSAV->FColonnesOrdonnees.clear();
  ListeTokenSAV->Grille()->SupprimerColonnes();
}

// FRempli limits the placement and the filling to the first display, so showing the window again
// keeps the ticks already made. With no manager the table is not filled, but the grid is still
// refreshed.
void TFicheListeTokenSAV::showEvent(QShowEvent* AEvenement) {
  if (!FRempli) RestaurerPlacementFenetre(this, CheminPlacementTokenSAV, QString(), 0);
  TFicheModaleSkin::showEvent(AEvenement);
  if (FRempli) return;
  FRempli = true;
  if (FGestionnaire) FGestionnaire->RemplirTable(*FTable, !FModeAttribution);
  Actualiser();
}

void TFicheListeTokenSAV::hideEvent(QHideEvent* AEvenement) {
  // However the window closes (a button, its title bar), its placement is kept for the next time.
  EnregistrerPlacementFenetre(this, CheminPlacementTokenSAV, QString());
  TFicheModaleSkin::hideEvent(AEvenement);
}

void TFicheListeTokenSAV::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  ListeTokenSAV->update();
}

// The order counts: visibility is settled first, then the sort, and the lines are counted last.
// With 3 displayed lines and 1 fixed row, the grid gets 4 rows.
void TFicheListeTokenSAV::Actualiser() {
  FTable->RecalculerVisibilite();
  FTable->RecalculerTri();
  ListeTokenSAV->SetRowCount(ListeTokenSAV->FixedRows() + FTable->NombreLignesAffichees());
  ListeTokenSAV->update();
}

// Works on a copy of the row, so the change takes effect through Modifier. An article that cannot
// be read changes nothing.
void TFicheListeTokenSAV::BasculerCoche(uint32_t AArticle) {
  TypeTokenSAV token;
  if (!FTable->Lire(AArticle, token)) return;
  token.Coche = !token.Coche;
  FTable->Modifier(AArticle, token);
  Actualiser();
}

// Looks the name up in ColonnesToken and uses its index as the enum value: "colValidite" is at
// index 5. An unknown name leaves the current sort as it is.
void TFicheListeTokenSAV::TrierSelonColonne(const QString& ANomColonne, int32_t ASens) {
  for (size_t i = 0; i < std::size(ColonnesToken); ++i) {
    if (ANomColonne != QStringView(ColonnesToken[i].Nom)) continue;
    FTable->SetColonneTriee(static_cast<TypeColonneListeTokenSAV>(i));
    FTable->SetSensTri(ASens);
    Actualiser();
    return;
  }
}

void TFicheListeTokenSAV::ListeTokenSAVSurTrierColonnes() {
  TCurseurTri* curseur = ListeTokenSAV->CurseurTri(1);
  if (curseur) TrierSelonColonne(curseur->NomColonne(), curseur->SensTri());
}

// Each failed check shows an alert and returns with the window still open, so the user can correct
// the entry. No row is changed before all the checks have passed.
void TFicheListeTokenSAV::BtnValiderClick() {
  if (FTable->NumerosCoches().isEmpty()) {
    MessageAlerte(Fiche_ListeTokenSAV_RS_AucuneLigneCochee.Texte());
    return;
  }
  if (FModeAttribution) {
    QString message;
    // The example number stands in only when FNumeroClient is empty, so the ticket check always
    // has a customer number to work with.
    const QString client = FNumeroClient.isEmpty() ? QString::fromUtf16(NumeroClientExempleTicket) : FNumeroClient;
    const QString ticket = EditTicketSAV->text().trimmed();
    if (!VerifierNumeroTicket(ticket, client, true, message)) {
      MessageAlerte(message);
      return;
    }
    // The conversion drops any fraction and the bounds are applied again whatever the field gives:
    // 2.7 becomes 2, 0 becomes 1 and 9 becomes 5.
    const int32_t jours = std::clamp(static_cast<int32_t>(EditNbJours->Value()), NbJoursMinAttribution,
                                     NbJoursMaxAttribution);
    // Dates count in days, so adding 3 to today at 14:00 ends the access three days later at
    // 14:00, not at midnight.
    FTable->Attribuer(ticket, jours, Horloge().Maintenant() + jours);
  }
  Fermer(mrOk);
}

// To be called after mrOk and while the window still exists, since the table belongs to it. The
// same call serves grants and revocations.
void TFicheListeTokenSAV::AppliquerTable() {
  if (FGestionnaire) FGestionnaire->AppliquerTable(*FTable);
}

// Opens the window in revocation mode and waits for the answer. Without a manager it returns
// before any window is created.
void RevoquerAccesTemporaires(QWidget* AOwner, const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire) {
  if (!AGestionnaire) return;
  QPointer<TFicheListeTokenSAV> fiche = new TFicheListeTokenSAV(AOwner, AGestionnaire, false);
  const int32_t resultat = fiche->ShowModal();
  // The window is a child of AOwner and can be destroyed with it during ShowModal. The QPointer is
  // then null, which avoids both reading the lost table and deleting the window twice.
  if (!fiche) return;
  if (resultat == mrOk) fiche->AppliquerTable();
  delete fiche.data();
}
