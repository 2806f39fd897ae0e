/*
 * Builds the form that ties user attributes to claims and profiles to lists of group values, and
 * the dialog that hosts it. The chosen claims live in FUris, where an empty URI means that the
 * attribute is not read; the read-only edits merely display them. Showing settings also fills two
 * parallel lists of choices, from which Parcourir lets the user pick. Reading lays FUris, the
 * check box and the profile edits over a copy of the settings last shown, so AfficherParametres
 * has to come first. A change of claim or check box ends in AppliquerActivation, which decides
 * what is enabled.
 */
#include "Securite/FrameAS_ConfigClientWsFed.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Plateforme/Format.h"
#include "Securite/FichesConfigClientDelegation.h"
#include "Texte/ChainesStd.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LargeurFrameConfigWsFed = 560;
constexpr int32_t PasLigneConfigWsFed = 26;
constexpr int32_t MargeConfigWsFed = 6;
constexpr int32_t HauteurEditConfigWsFed = 21;
constexpr int32_t LargeurBoutonParcourirWsFed = 26;
constexpr int32_t HauteurBoutonsConfigWsFed = 41;

// Index d stands for the same attribute here, in NomsLignesWsFed, in the widget arrays and in
// FUris, and it is cast straight to TypeAttributUtilisateurWsFed. Reordering one of them means
// reordering all, along with the enumeration.
const TTexteUtilisateur* const LibellesAttributsWsFed[6] = {
    &FrameAS_ConfigClientWsFed_RS_IdentifiantUnique, &FrameAS_ConfigClientWsFed_RS_Nom,
    &FrameAS_ConfigClientWsFed_RS_Prenom,            &FrameAS_ConfigClientWsFed_RS_DateNaissance,
    &FrameAS_ConfigClientWsFed_RS_CodePostal,        &FrameAS_ConfigClientWsFed_RS_Groupe};
const char16_t* const NomsLignesWsFed[6] = {u"IdentifiantUnique", u"Nom",        u"Prenom",
                                            u"DateDeNaissance",   u"CodePostal", u"Groupe"};

// The standard picker, installed by the constructor in ChoixRevendication, which can be replaced.
// Its result is used as an index into AUris, and a value outside the list counts as no choice.
int32_t ChoixRevendicationStd(const QString& ATitre, const QStringList& ALibelles, const QStringList& AUris,
                              int32_t ADefaut) {
  return TSaisieStd::SaisirEnumeration(ATitre, ALibelles, AUris, {}, {}, ADefaut, -1, {}, {}, TRect());
}

}  // namespace

TFrameASConfigClientWsFed::TFrameASConfigClientWsFed(QWidget* AFiche, const QList<TypeProfilUtilisateur>& AProfils,
                                                     const QStringList& ALibellesProfils)
    : TQzSkinFrame(AFiche), ChoixRevendication(&ChoixRevendicationStd), FProfils(AProfils) {
  setObjectName(u"FrameASConfigClientWsFed"_s);
  const int32_t l = LargeurFrameConfigWsFed;
  QList<TQzLabel*> libellesLignes;
  // The widgets are created first and placed in a second loop, because the label column needs the
  // widest of the six captions.
  for (int d = 0; d < 6; ++d) {
    const QString nom = QString::fromUtf16(NomsLignesWsFed[d]);
    Libelles[d] = new TQzLabel(this);
    Libelles[d]->setObjectName(u"lbl"_s + nom);
    Libelles[d]->SetCaption(LibelleAvecDeuxPoints(LibellesAttributsWsFed[d]->Texte()));
    Libelles[d]->SetAutoSize(false);
    Libelles[d]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    libellesLignes << Libelles[d];
    EditsClaims[d] = new TQzEdit(this);
    EditsClaims[d]->setObjectName(u"edtClaim"_s + nom);
    // The edit shows a description while the stored value is a URI, so text typed here would have
    // no claim behind it. The button is the way to change it.
    EditsClaims[d]->setReadOnly(true);
    BoutonsParcourir[d] = new TQzButton(this);
    // The first button is named BtnParcourirIdentifiant, unlike its label and edit, which end in
    // IdentifiantUnique. Code that looks widgets up by name has to respect this.
    BoutonsParcourir[d]->setObjectName(u"BtnParcourir"_s + (d == 0 ? u"Identifiant"_s : nom));
    BoutonsParcourir[d]->setProperty("Tag", d);
    BoutonsParcourir[d]->SetCaption(u"..."_s);
    // d is captured by value, so each button keeps its own row after the loop has moved on.
    QObject::connect(BoutonsParcourir[d], &QPushButton::clicked, this,
                     [this, d] { Parcourir(static_cast<TypeAttributUtilisateurWsFed>(d)); });
  }
  const int32_t colonne = LargeurLibellePlusLarge(libellesLignes, 4);
  const int32_t xEdit = MargeConfigWsFed + colonne + MargeConfigWsFed;
  int32_t y = 8;
  chkRechercheParIdentite = new TQzCheckBox(this);
  chkRechercheParIdentite->setObjectName(u"chkRechercheParIdentite"_s);
  chkRechercheParIdentite->SetCaption(FrameAS_ConfigClientWsFed_RS_RechercheParIdentite.Texte());
  // The identifier is at 8, the check box at 34 and the five identity rows run from 60 to 164,
  // which leaves y at 190 for the group that follows.
  for (int d = 0; d < 6; ++d) {
    if (d == 1) {
      // The identity rows follow the search box that enables them.
      chkRechercheParIdentite->setGeometry(xEdit, y, l - xEdit - MargeConfigWsFed, HauteurEditConfigWsFed);
      y += PasLigneConfigWsFed;
    }
    Libelles[d]->setGeometry(MargeConfigWsFed, y + 3, colonne, HauteurEditConfigWsFed - 3);
    // Two margins are taken off, one between edit and button and one at the right edge: the edit
    // ends at 522, the button goes from 528 to 554, and the frame is 560 wide.
    EditsClaims[d]->setGeometry(xEdit, y, l - xEdit - 2 * MargeConfigWsFed - LargeurBoutonParcourirWsFed,
                                HauteurEditConfigWsFed);
    BoutonsParcourir[d]->setGeometry(l - MargeConfigWsFed - LargeurBoutonParcourirWsFed, y,
                                     LargeurBoutonParcourirWsFed, HauteurEditConfigWsFed);
    y += PasLigneConfigWsFed;
  }
  chkRechercheParIdentite->OnClick = [this](QObject*) { AppliquerActivation(); };

  grpGroupes = new TQzCustomGroupBox(this);
  grpGroupes->setObjectName(u"grpGroupes"_s);
  grpGroupes->SetCaption(
      Format(FrameAS_ConfigClientWsFed_RS_Personnalisation_S.Texte(), {FrameAS_ConfigClientWsFed_RS_Groupe.Texte()}));
  QList<TQzLabel*> libellesProfils;
  // Each profile should appear once in AProfils, since EditsProfils has one slot per profile and a
  // second edit would take the place of the first. A profile without a matching label is given an
  // empty text instead of reading past the end of the list.
  for (qsizetype i = 0; i < AProfils.size(); ++i) {
    auto* libelle = new TQzLabel(grpGroupes);
    libelle->setObjectName(TypeInfo<TypeProfilUtilisateur>()->NomValeur(AProfils[i]));
    libelle->SetCaption(LibelleAvecDeuxPoints(i < ALibellesProfils.size() ? ALibellesProfils[i] : QString()));
    libelle->SetAutoSize(false);
    libelle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    libellesProfils << libelle;
    auto* edit = new TQzEdit(grpGroupes);
    edit->setObjectName(u"edt"_s + libelle->objectName());
    edit->setProperty("Tag", static_cast<int>(AProfils[i]));
    EditsProfils[AProfils[i]] = edit;
  }
  const int32_t colonneProfils = LargeurLibellePlusLarge(libellesProfils, 4);
  const int32_t largeurGroupe = l - 2 * MargeConfigWsFed;
  for (qsizetype i = 0; i < libellesProfils.size(); ++i) {
    const int32_t yLigne = 24 + static_cast<int32_t>(i) * PasLigneConfigWsFed;
    libellesProfils[i]->setGeometry(MargeConfigWsFed, yLigne, colonneProfils, HauteurEditConfigWsFed - 3);
    const int32_t xProfil = 2 * MargeConfigWsFed + colonneProfils;
    // The edit sits 3 pixels above its label, the same offset as in the claim rows, so that both
    // texts line up.
    EditsProfils[AProfils[i]]->setGeometry(xProfil, yLigne - 3, largeurGroupe - xProfil - MargeConfigWsFed,
                                           HauteurEditConfigWsFed);
  }
  // Caption area, one step per profile and a bottom margin: six profiles give 24 + 156 + 8 = 188,
  // and a frame height of 190 + 4 + 188 + 8 = 390.
  const int32_t hauteurGroupe = 24 + static_cast<int32_t>(libellesProfils.size()) * PasLigneConfigWsFed + 8;
  grpGroupes->setGeometry(MargeConfigWsFed, y + 4, largeurGroupe, hauteurGroupe);
  resize(l, y + 4 + hauteurGroupe + 8);
  // No group claim is set yet, so this first call leaves the profile edits disabled.
  AppliquerActivation();
}

// The settings are kept whole as the base for LireParametres, which preserves what the form does
// not show.
void TFrameASConfigClientWsFed::AfficherParametres(const TypeParametresWsFed& AParametres) {
  FParametres = AParametres;
  FClaims.clear();
  // Entry 0 of both lists is "do not read", with an empty URI, so claim i stands at i + 1. The two
  // lists must stay the same length, because the picker's index into one is used on the other.
  FChoixUris = QStringList{QString()};
  FChoixDescriptions = QStringList{FrameAS_ConfigClientWsFed_RS_NePasLire.Texte()};
  for (const TypeClaim& claim : AParametres.ParamAuthWsFed.Claims) {
    FClaims << TClaim{claim.Uri, claim.Description};
    FChoixUris << claim.Uri;
    FChoixDescriptions << claim.Description;
  }
  // Ticked without its event: FUris still holds the former claims, and the activation would be
  // worked out from them. The call at the end does it once everything is filled.
  CocherCaseSansEvenement(chkRechercheParIdentite, AParametres.ParamAuthWsFed.RechercheParIdentite);
  for (int d = 0; d < 6; ++d) AfficherClaim(d, AParametres.ParamAuthWsFed.NamespacesAttributs[d]);
  // Profiles that were not given to the constructor have a null slot; their filters stay in
  // FParametres.
  for (size_t p = 0; p < EditsProfils.size(); ++p)
    if (EditsProfils[p]) EditsProfils[p]->setText(ListeEnTexte(AParametres.ParamAuthWsFed.FiltresGroupes[p].Valeurs));
  AppliquerActivation();
}

// Stores the URI and updates the row's display. It leaves the enabled states alone, so callers run
// AppliquerActivation afterwards.
void TFrameASConfigClientWsFed::AfficherClaim(int AAttribut, const QString& AUri) {
  FUris[AAttribut] = AUri;
  TQzEdit* edit = EditsClaims[AAttribut];
  if (AUri.isEmpty()) {
    edit->setText(FrameAS_ConfigClientWsFed_RS_NePasLire.Texte());
    edit->setToolTip(QString());
    return;
  }
  // A claim the provider does not offer (any more) is kept and shown by its URI: validating the dialog must not
  // drop a setting the administrator never touched.
  QString texte = AUri;
  // The first claim with exactly this URI supplies the text.
  for (const TClaim& claim : FClaims)
    if (claim.FUri == AUri) {
      texte = claim.FDescription;
      break;
    }
  edit->setText(texte);
  // The tooltip gives the URI itself, which the description in the edit would otherwise hide.
  edit->setToolTip(AUri);
}

void TFrameASConfigClientWsFed::AppliquerActivation() {
  const bool identite = EstCoche(chkRechercheParIdentite);
  // The loop starts after the unique identifier, which stays available whatever the check box
  // says.
  for (int d = auwfNom; d <= auwfGroupe; ++d) {
    Libelles[d]->setEnabled(identite);
    EditsClaims[d]->setEnabled(identite);
    BoutonsParcourir[d]->setEnabled(identite);
  }
  // Group values only make sense when a group claim is read, so both conditions are needed.
  // Disabled edits keep their text, and LireParametres still returns it.
  grpGroupes->setEnabled(identite && !FUris[auwfGroupe].isEmpty());
}

void TFrameASConfigClientWsFed::Parcourir(TypeAttributUtilisateurWsFed AAttribut) {
  // A unique identifier must be a claim: no "Ne pas lire cet attribut" for it.
  const qsizetype premier = AAttribut == auwfIdentifiantUnique ? 1 : 0;
  const QStringList libelles = FChoixDescriptions.mid(premier);
  const QStringList uris = FChoixUris.mid(premier);
  // With choices "", A and B and the current claim B, the identifier's list is A, B and the
  // default is 1, while another attribute gets 2. An unset attribute matches the empty entry at 0.
  // The default stays -1 for an unset identifier or a URI that is not offered.
  int32_t defaut = -1;
  for (qsizetype i = 0; i < uris.size(); ++i)
    if (uris[i].compare(FUris[AAttribut], Qt::CaseInsensitive) == 0) {
      defaut = static_cast<int32_t>(i);
      break;
    }
  const QString titre = Format(FrameAS_ConfigClientWsFed_RS_ChoixRevendication_S.Texte(),
                               {LibellesAttributsWsFed[AAttribut]->Texte()});
  // Nothing to choose from (no claim offered, unique identifier): an empty list would say nothing of why.
  if (libelles.isEmpty()) {
    MessageInformation(FrameAS_ConfigClientWsFed_RS_AucuneRevendication.Texte(), titre);
    return;
  }
  // An empty ChoixRevendication acts like a cancelled choice: the method returns before anything
  // is changed.
  const int32_t choix = ChoixRevendication ? ChoixRevendication(titre, libelles, uris, defaut) : -1;
  if (choix < 0 || choix >= uris.size()) return;
  AfficherClaim(AAttribut, uris[choix]);
  // Needed because picking or clearing the group claim switches the profile edits on or off.
  AppliquerActivation();
}

// Works on a copy of the settings last shown, so FParametres is not altered and the method can be
// called repeatedly.
TypeParametresWsFed TFrameASConfigClientWsFed::LireParametres() const {
  TypeParametresWsFed parametres = FParametres;
  TypeParamAuthWsFed& param = parametres.ParamAuthWsFed;
  param.RechercheParIdentite = EstCoche(chkRechercheParIdentite);
  // Taken from FUris and not from the edits, whose text may be a description or the "do not read"
  // caption.
  for (int d = 0; d < 6; ++d) param.NamespacesAttributs[d] = FUris[d];
  for (size_t p = 0; p < EditsProfils.size(); ++p)
    if (EditsProfils[p]) param.FiltresGroupes[p].Valeurs = TexteEnListe(EditsProfils[p]->text());
  return parametres;
}

// ---- The dialog ----

TFicheAS_ConfigClientWsFed::TFicheAS_ConfigClientWsFed(QWidget* AProprietaire) : TFicheModaleSkin(AProprietaire, 0) {
  setObjectName(u"FicheAS_ConfigClientWsFed"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheAS_ConfigClientWsFed_RS_Titre.Texte());
  // Placed in HebergerFrame, once the width and height of the frame are known.
  PanelBoutons = new TQzSkinPanel(this);
  PanelBoutons->setObjectName(u"PanelBoutons"_s);
  btnValider = new TQzButton(PanelBoutons);
  btnValider->setObjectName(u"btnValider"_s);
  btnValider->SetCaption(FicheAS_ConfigClientWsFed_RS_Valider.Texte());
  btnAnnuler = new TQzButton(PanelBoutons);
  btnAnnuler->setObjectName(u"btnAnnuler"_s);
  btnAnnuler->SetCaption(FicheAS_ConfigClientWsFed_RS_Annuler.Texte());
  // The frame accepts any settings.
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Makes the frame a child of the dialog and fits the dialog to it. A null frame only clears FFrame
// and leaves size and buttons as they were.
void TFicheAS_ConfigClientWsFed::HebergerFrame(TQzSkinFrame* AFrame) {
  FFrame = AFrame;
  if (!AFrame) return;
  AFrame->setParent(this);
  // The buttons' panel is counted: without it the frame's last rows would lie under the buttons.
  const int32_t largeur = AFrame->width();
  // A frame 390 high makes the dialog 431 high, and the panel starts exactly where the frame ends.
  resize(largeur, AFrame->height() + HauteurBoutonsConfigWsFed);
  AFrame->setGeometry(0, 0, largeur, AFrame->height());
  PanelBoutons->setGeometry(0, AFrame->height(), largeur, HauteurBoutonsConfigWsFed);
  btnAnnuler->setGeometry(largeur - 200, 8, 90, 25);
  btnValider->setGeometry(largeur - 100, 8, 90, 25);
  // Setting the parent hid the frame, so it is shown again once it has its place.
  AFrame->show();
}
