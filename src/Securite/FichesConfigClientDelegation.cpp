/*
 * Builds the form that edits how CAS users are identified, and the modal dialog that hosts it. The
 * frame turns a TypeParametresCas into control states and back, while the dialog keeps the
 * settings it was given and passes them as the base of each read, so that values without a control
 * survive. A click on a radio button or a choice in the combo runs OnModification; the dialog then
 * reads the whole form and hands the result back to the frame, which refreshes what depends on it.
 * The frame has to be hosted before the settings are set, because without one nothing is
 * displayed.
 */
#include "Securite/FichesConfigClientDelegation.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Texte/ChainesStd.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// This width is a floor: the frame's constructor goes beyond it when the labels in the current
// font and language need more room.
constexpr int32_t LargeurFrameConfigClientCas = 560;
constexpr int32_t MargeConfigClientCas = 8;
constexpr int32_t HauteurLigneConfigClientCas = 26;
// Holds the 25-pixel buttons with 8 pixels above and below: 8 + 25 + 8 = 41.
constexpr int32_t HauteurBoutonsConfigClientCas = 41;
constexpr int32_t LargeurMinEditConfigClientCas = 160;

// The profiles that have an edit, in the order of the filter group.
constexpr std::array<TypeProfilUtilisateur, 6> ProfilsFiltres{puProfesseurs,   puEleves,      puParents,
                                                              puMaitresDeStage, puInspecteurs, puPersonnelsAdministratifs};

// The parent owns the label as its Qt child, so no caller deletes it. Callers that do not know the
// column width yet pass an empty rectangle and place the label once every caption has been
// measured.
TQzLabel* LibelleConfigClientCas(QWidget* AParent, const QString& ATexte, const QRect& AZone) {
  auto* libelle = new TQzLabel(AParent);
  libelle->SetCaption(ATexte);
  libelle->setGeometry(AZone);
  return libelle;
}

TQzEdit* EditConfigClientCas(QWidget* AParent, const QString& ANom, const QRect& AZone) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(ANom);
  edit->setGeometry(AZone);
  return edit;
}

TQzSkinPanel* PanneauConfigClientCas(QWidget* AParent, const QString& ANom, const QRect& AZone) {
  auto* panneau = new TQzSkinPanel(AParent);
  panneau->setObjectName(ANom);
  panneau->setGeometry(AZone);
  return panneau;
}

// The combo's entry of a first-connection mode, -1 for the modes it does not list.
int IndiceModePremiereConnexion(TypeModePremiereConnexion AMode) {
  // These numbers follow the order of the addItem calls in the frame's constructor, and
  // RecupererParametres maps them back. The three places have to change together. Qt takes -1 as
  // "no entry selected".
  switch (AMode) {
    case mpcChercherParIdentite: return 0;
    case mpcRefuserAcces: return 1;
    default: return -1;
  }
}

}  // namespace

// With captions of 90 and 120 pixels and a gap of 8, the result is 128. An empty list gives 0,
// without the gap. The text is measured as set, so the captions must be in place before the call.
int32_t LargeurLibellePlusLarge(const QList<TQzLabel*>& ALibelles, int32_t AEcart) {
  int32_t largeur = 0;
  for (TQzLabel* libelle : ALibelles)
    largeur = std::max<int32_t>(largeur, libelle->fontMetrics().horizontalAdvance(libelle->text()) + AEcart);
  return largeur;
}

// For " b; a;;b " the pieces trim to "b", "a", "" and "b"; the empty one and the second "b" are
// dropped, and the sorted result is "a", "b". The comparison is case-sensitive, so "Prof" and
// "prof" both stay. An empty text gives an empty list.
QStringList ValeursFiltreSaisies(const QString& ATexte) {
  QStringList valeurs;
  for (const QString& morceau : ATexte.split(u';')) {
    const QString valeur = morceau.trimmed();
    if (!valeur.isEmpty() && !valeurs.contains(valeur)) valeurs << valeur;
  }
  // Sorting makes the result independent of the order in which the values were typed.
  std::sort(valeurs.begin(), valeurs.end());
  return valeurs;
}

// ---- The frame ----

TFrameASConfigClientCasBvkSimple::TFrameASConfigClientCasBvkSimple(QWidget* AProprietaire, const QString& ANomProduit)
    : TQzSkinFrame(AProprietaire), FNomProduit(ANomProduit) {
  setObjectName(u"FrameASConfigClientCasBvkSimple"_s);
  const int32_t m = MargeConfigClientCas;
  // Wide enough for the widest padded label of the two columns and an edit that shows an attribute's name.
  int32_t colonneLibelles = 0;
  {
    // A throwaway label supplies the font that the real labels will have under this parent. The
    // block destroys it as soon as the widths are known, so it does not stay behind as a child of
    // the frame.
    TQzLabel mesure(this);
    const QFontMetrics metriques = mesure.fontMetrics();
    for (const TTexteUtilisateur* texte : {&FrameAS_ConfigClientCas_RS_Nom, &FrameAS_ConfigClientCas_RS_Prenom,
                                           &FrameAS_ConfigClientCas_RS_DateNaissance,
                                           &FrameAS_ConfigClientCas_RS_CodePostal, &FrameAS_ConfigClientCas_RS_Profil})
      colonneLibelles = std::max<int32_t>(colonneLibelles, metriques.horizontalAdvance(texte->Texte()) + 8);
    for (const TypeProfilUtilisateur profil : ProfilsFiltres)
      colonneLibelles = std::max<int32_t>(
          colonneLibelles, metriques.horizontalAdvance(LibelleAvecDeuxPoints(LibelleProfil(profil))) + 8);
  }
  // The 7 margins are those lost on the way down to a half column: 4 around the panel and 3 inside
  // it. With labels of 120 the width is 2 * (120 + 160) + 56 = 616; the panel is then 584 wide,
  // each half is 280, and the edit keeps its 160. Labels of 90 would need only 556, so 560
  // applies.
  const int32_t l = std::max<int32_t>(LargeurFrameConfigClientCas,
                                      2 * (colonneLibelles + LargeurMinEditConfigClientCas) + 7 * m);
  const int32_t h = HauteurLigneConfigClientCas;
  const int32_t largeurLibelle = 250;
  int32_t y = m;

  GroupBoxAttributLogin = new TQzCustomGroupBox(this);
  GroupBoxAttributLogin->setObjectName(u"GroupBoxAttributLogin"_s);
  GroupBoxAttributLogin->SetCaption(Format(FrameAS_ConfigClientCas_RS_AttributLogin_S.Texte(), {FNomProduit}));
  GroupBoxAttributLogin->setGeometry(m, y, l - 2 * m, 3 * h + m);
  rbSubject = new TQzRadioButton(GroupBoxAttributLogin);
  rbSubject->setObjectName(u"rbSubject"_s);
  rbSubject->SetCaption(FrameAS_ConfigClientCas_RS_Subject.Texte());
  rbSubject->setGeometry(m, h - 4, l - 4 * m, h - 4);
  rbAttributLogin = new TQzRadioButton(GroupBoxAttributLogin);
  rbAttributLogin->setObjectName(u"rbAttributLogin"_s);
  rbAttributLogin->SetCaption(FrameAS_ConfigClientCas_RS_UtiliserAttribut.Texte());
  // The padded caption is measured: its colon stands before the edit, which takes the rest of the row.
  const int32_t largeurRadio = std::max<int32_t>(largeurLibelle, static_cast<QWidget*>(rbAttributLogin)->sizeHint().width());
  rbAttributLogin->setGeometry(m, 2 * h - 4, largeurRadio, h - 4);
  edNomAttributLogin = EditConfigClientCas(GroupBoxAttributLogin, u"edNomAttributLogin"_s,
                                           QRect(m + largeurRadio, 2 * h - 4, l - 5 * m - largeurRadio, h - 6));
  // Both buttons share one handler, which looks only at rbAttributLogin to decide whether the edit
  // is enabled.
  rbSubject->OnClick = [this](QObject*) { rbNomAttributLoginClick(); };
  rbAttributLogin->OnClick = [this](QObject*) { rbNomAttributLoginClick(); };
  y += 3 * h + 2 * m;

  GroupBoxPremiereConnexion = new TQzCustomGroupBox(this);
  GroupBoxPremiereConnexion->setObjectName(u"GroupBoxPremiereConnexion"_s);
  GroupBoxPremiereConnexion->SetCaption(Format(FrameAS_ConfigClientCas_RS_PremiereConnexion_S.Texte(), {FNomProduit}));
  ComboPremiereConnexion = new TQzComboBox(GroupBoxPremiereConnexion);
  ComboPremiereConnexion->setObjectName(u"ComboPremiereConnexion"_s);
  // The position of these two entries is their meaning: index 0 searches by identity, index 1
  // refuses access. An entry inserted before them would shift the modes that are read and shown.
  ComboPremiereConnexion->addItem(FrameAS_ConfigClientCas_RS_AvecIdentite.Texte());
  ComboPremiereConnexion->addItem(Format(FrameAS_ConfigClientCas_RS_AvecIdentifiantCas_S.Texte(), {FNomProduit}));
  ComboPremiereConnexion->setGeometry(m, h - 4, l - 4 * m, h - 4);
  // Qt emits activated only when the user picks an entry, not on setCurrentIndex. Code that sets
  // the index therefore calls ComboPremiereConnexionChange itself.
  QObject::connect(ComboPremiereConnexion, &QComboBox::activated, this, [this](int) { ComboPremiereConnexionChange(); });
  const int32_t largeurPanneau = l - 4 * m;
  // The three panels below start at this same height and overlap; ComboPremiereConnexionChange
  // keeps one of them visible.
  const int32_t yPanneaux = 2 * h + 2;

  PanelAccesRefuse = PanneauConfigClientCas(GroupBoxPremiereConnexion, u"PanelAccesRefuse"_s,
                                            QRect(m, yPanneaux, largeurPanneau, 2 * h));
  LabelInfoAccesRefuse = LibelleConfigClientCas(PanelAccesRefuse,
                                                Format(FrameAS_ConfigClientCas_RS_AccesRefuse_S.Texte(), {FNomProduit}),
                                                QRect(0, 0, largeurPanneau, 2 * h));
  LabelInfoAccesRefuse->setObjectName(u"LabelInfoAccesRefuse"_s);
  LabelInfoAccesRefuse->setWordWrap(true);

  PanelIdProduit = PanneauConfigClientCas(GroupBoxPremiereConnexion, u"PanelIdProduit"_s,
                                          QRect(m, yPanneaux, largeurPanneau, h));
  LibelleConfigClientCas(PanelIdProduit, FrameAS_ConfigClientCas_RS_AttributIdProduit.Texte(),
                         QRect(0, 2, largeurLibelle, h - 6));
  edNomAttributIdProduit = EditConfigClientCas(PanelIdProduit, u"edNomAttributIdProduit"_s,
                                               QRect(largeurLibelle, 0, largeurPanneau - largeurLibelle, h - 6));

  // The attributes in two columns, then one edit per profile.
  const int32_t hAttributs = 4 * h;
  // Two filters share a row and one more row is left for the caption: (6 / 2 + 1) * 26 + 8 = 112.
  // An odd number of profiles would need the division rounded up, or the last row would not be
  // counted.
  const int32_t hFiltres = (static_cast<int32_t>(ProfilsFiltres.size()) / 2 + 1) * h + m;
  PanelInfoAuth = PanneauConfigClientCas(GroupBoxPremiereConnexion, u"PanelInfoAuth"_s,
                                         QRect(m, yPanneaux, largeurPanneau, hAttributs + hFiltres + m));
  GroupBoxAutresAttributs = new TQzCustomGroupBox(PanelInfoAuth);
  GroupBoxAutresAttributs->setObjectName(u"GroupBoxAutresAttributs"_s);
  GroupBoxAutresAttributs->SetCaption(FrameAS_ConfigClientCas_RS_AttributsUtilises.Texte());
  GroupBoxAutresAttributs->setGeometry(0, 0, largeurPanneau, hAttributs);
  // Half of the panel after its three margins (left, middle, right). At the minimum width the
  // panel is 528, so a half is (528 - 24) / 2 = 252 and the second column starts at 8 + 252 + 8 =
  // 268.
  const int32_t demi = (largeurPanneau - 3 * m) / 2;
  const struct {
    TypeAttributUtilisateur Attribut;
    const TTexteUtilisateur* Libelle;
    int Colonne, Ligne;
    const char16_t* Nom;
  } attributs[] = {{auNom, &FrameAS_ConfigClientCas_RS_Nom, 0, 0, u"edNomAttributNom"},
                   {auDateNaissance, &FrameAS_ConfigClientCas_RS_DateNaissance, 0, 1, u"edNomAttributDateNaissance"},
                   {auCategories, &FrameAS_ConfigClientCas_RS_Profil, 0, 2, u"edNomAttributCategories"},
                   {auPrenom, &FrameAS_ConfigClientCas_RS_Prenom, 1, 0, u"edNomAttributPrenom"},
                   {auCodePostal, &FrameAS_ConfigClientCas_RS_CodePostal, 1, 1, u"edNomAttributCodePostal"}};
  // The padded labels, right-aligned on the widest of the group, line their colons up; the edit takes what the
  // column leaves.
  QList<TQzLabel*> libellesAttributs;
  for (const auto& attribut : attributs) {
    // The rectangle stays empty for now: the common width is known only when all the labels exist.
    auto* libelle = LibelleConfigClientCas(GroupBoxAutresAttributs, attribut.Libelle->Texte(), QRect());
    libelle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    libellesAttributs << libelle;
  }
  // Of the 8 extra pixels, 4 stay free between label and edit, since the label below is made 4
  // narrower than the column.
  const int32_t libelleDemi = LargeurLibellePlusLarge(libellesAttributs, 8);
  // The list was filled from the table in order, so index i names the same attribute in both.
  for (qsizetype i = 0; i < libellesAttributs.size(); ++i) {
    const auto& attribut = attributs[i];
    const int32_t x = m + attribut.Colonne * (demi + m);
    const int32_t ya = h - 4 + attribut.Ligne * h;
    libellesAttributs[i]->setGeometry(x, ya + 2, libelleDemi - 4, h - 6);
    // The table is indexed by attribute, not by position on the form. Slots without an edit here
    // stay null, auIdProduit among them because it has its own edit, so loops over the table must
    // test each pointer.
    EditsAttributs[attribut.Attribut] = EditConfigClientCas(GroupBoxAutresAttributs, QString::fromUtf16(attribut.Nom),
                                                            QRect(x + libelleDemi, ya, demi - libelleDemi, h - 6));
  }
  GroupBoxFiltres = new TQzCustomGroupBox(PanelInfoAuth);
  GroupBoxFiltres->setObjectName(u"GroupBoxFiltres"_s);
  GroupBoxFiltres->setGeometry(0, hAttributs + m, largeurPanneau, hFiltres);
  QList<TQzLabel*> libellesFiltres;
  for (const TypeProfilUtilisateur profil : ProfilsFiltres) {
    auto* libelle = LibelleConfigClientCas(GroupBoxFiltres, LibelleAvecDeuxPoints(LibelleProfil(profil)), QRect());
    libelle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    libellesFiltres << libelle;
  }
  const int32_t libelleFiltre = LargeurLibellePlusLarge(libellesFiltres, 8);
  // Profiles fill the grid row by row: i = 3 gives column 1 and row 1, so its edit sits at 22 + 26
  // = 48 from the top of the group. Changing the order of ProfilsFiltres moves the edits but not
  // their slots, which are indexed by profile.
  for (size_t i = 0; i < ProfilsFiltres.size(); ++i) {
    const TypeProfilUtilisateur profil = ProfilsFiltres[i];
    const int32_t x = m + static_cast<int32_t>(i % 2) * (demi + m);
    const int32_t yf = h - 4 + static_cast<int32_t>(i / 2) * h;
    libellesFiltres[static_cast<qsizetype>(i)]->setGeometry(x, yf + 2, libelleFiltre - 4, h - 6);
    // mid(2) drops the two-letter prefix of the enumerator's name, so puEleves gives the object
    // name edCategorieEleves.
    EditsCategories[profil] = EditConfigClientCas(
        GroupBoxFiltres, u"edCategorie"_s + TypeInfo<TypeProfilUtilisateur>()->NomValeur(profil).mid(2),
        QRect(x + libelleFiltre, yf, demi - libelleFiltre, h - 6));
  }
  // The group can be sized only now, because its height comes from PanelInfoAuth, the tallest of
  // the three panels: 54 + 224 + 16 = 294. With the first group ending the count at 102, the frame
  // is 102 + 294 + 8 = 404 high.
  const int32_t hPremiere = yPanneaux + PanelInfoAuth->height() + 2 * m;
  GroupBoxPremiereConnexion->setGeometry(m, y, l - 2 * m, hPremiere);
  y += hPremiere + m;
  resize(l, y);
  // Setting the index runs no handler, so both are called by hand to give panels and edit a
  // consistent first state. OnModification is still empty here and nobody is notified.
  ComboPremiereConnexion->setCurrentIndex(0);
  ComboPremiereConnexionChange();
  rbNomAttributLoginClick();
}

// Called for a choice by the user and after each index set by code. PanelIdProduit is hidden for
// every entry, yet its edit is still filled and read, so the stored attribute name passes through
// unchanged.
void TFrameASConfigClientCasBvkSimple::ComboPremiereConnexionChange() {
  // No entry selected (a mode the combo does not list) shows the identity panel.
  const int indice = ComboPremiereConnexion->currentIndex();
  PanelInfoAuth->setVisible(indice != 1);
  PanelIdProduit->setVisible(false);
  PanelAccesRefuse->setVisible(indice == 1);
  if (OnModification) OnModification();
}

// Only the enabled state follows the radio buttons, so going to the subject and back loses no
// text.
void TFrameASConfigClientCasBvkSimple::rbNomAttributLoginClick() {
  // The attribute's text stays while the edit is off.
  edNomAttributLogin->setEnabled(rbAttributLogin->Checked());
  if (OnModification) OnModification();
}

// Fills the controls from the settings. Setting the combo runs OnModification while the other
// controls still hold their former values; a host must ignore that call, as the dialog does by
// clearing FEvenementsActifs around this method.
void TFrameASConfigClientCasBvkSimple::AfficherParametres(const TypeParametresCas& AParametres) {
  ComboPremiereConnexion->setCurrentIndex(
      IndiceModePremiereConnexion(AParametres.PremierReconnaissance.ModePremiereConnexion));
  ComboPremiereConnexionChange();
  // The buttons are set without their event, so the enabled state that the click handler would
  // give is applied directly a few lines below.
  rbAttributLogin->SetCheckedSansEvenement(AParametres.ParamAuthCas.UtiliserAttributLogin);
  rbSubject->SetCheckedSansEvenement(!AParametres.ParamAuthCas.UtiliserAttributLogin);
  edNomAttributLogin->setText(AParametres.ParamAuthCas.AttributLogin);
  edNomAttributLogin->setEnabled(AParametres.ParamAuthCas.UtiliserAttributLogin);
  const TypeNomsAttributs& noms = AParametres.PremierReconnaissance.NomsAttributs;
  for (size_t attribut = 0; attribut < EditsAttributs.size(); ++attribut)
    if (EditsAttributs[attribut]) EditsAttributs[attribut]->setText(noms[attribut]);
  // This attribute has no slot in EditsAttributs, so the loop above skips it.
  edNomAttributIdProduit->setText(noms[auIdProduit]);
  for (const TypeProfilUtilisateur profil : ProfilsFiltres)
    EditsCategories[profil]->setText(FiltreValeursEnTexte(AParametres.PremierReconnaissance.FiltresCategories[profil]));
}

// Starts from a full copy of ABase and overwrites only what has a control. Attributes and profiles
// without an edit thus keep the values of ABase.
void TFrameASConfigClientCasBvkSimple::RecupererParametres(TypeParametresCas& AResultat, const TypeParametresCas& ABase) {
  AResultat = ABase;
  TypePremiereReconnaissance& reconnaissance = AResultat.PremierReconnaissance;
  // A mode the combo does not list stays as it was until the administrator picks an entry.
  switch (ComboPremiereConnexion->currentIndex()) {
    case 0: reconnaissance.ModePremiereConnexion = mpcChercherParIdentite; break;
    case 1: reconnaissance.ModePremiereConnexion = mpcRefuserAcces; break;
    default: break;
  }
  for (size_t attribut = 0; attribut < EditsAttributs.size(); ++attribut)
    if (EditsAttributs[attribut]) reconnaissance.NomsAttributs[attribut] = EditsAttributs[attribut]->text();
  reconnaissance.NomsAttributs[auIdProduit] = edNomAttributIdProduit->text();
  // Reading normalises the text: "b;a;a" typed in the edit is stored as the values "a" and "b",
  // while the edit itself stays as typed.
  for (const TypeProfilUtilisateur profil : ProfilsFiltres)
    reconnaissance.FiltresCategories[profil].Valeurs = ValeursFiltreSaisies(EditsCategories[profil]->text());
  AResultat.ParamAuthCas.UtiliserAttributLogin = rbAttributLogin->Checked();
  // The name is stored even when the subject is in use, so the choice can be reversed later
  // without typing it again.
  AResultat.ParamAuthCas.AttributLogin = edNomAttributLogin->text();
}

// Refreshes what depends on other settings: the edit's enabled state and the caption that quotes
// the categories attribute. It must not run OnModification, because it is itself called from that
// notification and would loop.
void TFrameASConfigClientCasBvkSimple::SurModificationParametres(const TypeParametresCas& AParametres, QObject*) {
  edNomAttributLogin->setEnabled(AParametres.ParamAuthCas.UtiliserAttributLogin);
  GroupBoxFiltres->SetCaption(Format(FrameAS_ConfigClientCas_RS_Filtres_S.Texte(),
                                     {AParametres.PremierReconnaissance.NomsAttributs[auCategories]}));
}

// ---- The dialog ----

TFicheAS_ConfigClientCas::TFicheAS_ConfigClientCas(QWidget* AProprietaire) : TFicheModaleSkin(AProprietaire, 0) {
  setObjectName(u"FicheAS_ConfigClientCas"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheAS_ConfigClientCas_RS_Titre.Texte());
  // The panel and its buttons get their positions only in HebergerFrame, as these depend on the
  // frame's size.
  PanelBoutons = new TQzSkinPanel(this);
  PanelBoutons->setObjectName(u"PanelBoutons"_s);
  btnValider = new TQzButton(PanelBoutons);
  btnValider->setObjectName(u"btnValider"_s);
  btnValider->SetCaption(FicheAS_ConfigClientCas_RS_Valider.Texte());
  btnAnnuler = new TQzButton(PanelBoutons);
  btnAnnuler->setObjectName(u"btnAnnuler"_s);
  btnAnnuler->SetCaption(FicheAS_ConfigClientCas_RS_Annuler.Texte());
  // Validation goes through the frame's answer, while cancelling closes the dialog without asking
  // it anything.
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Valider(); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Takes the frame in as a child, so it lives as long as the dialog unless deleted earlier.
// FGestion points into the same object and stays null when the frame lacks the interface; the
// dialog then returns its settings untouched and accepts on OK.
void TFicheAS_ConfigClientCas::HebergerFrame(TQzSkinFrame* AFrame) {
  FFrame = AFrame;
  FGestion = dynamic_cast<IGestionFrameConfigClientCas*>(AFrame);
  if (!AFrame) return;
  AFrame->setParent(this);
  if (auto* frame = dynamic_cast<TFrameASConfigClientCasBvkSimple*>(AFrame))
    frame->OnModification = [this] { SurModificationParametre(); };
  // The dialog takes the frame's size plus the buttons' panel; the frame then fills what is left.
  const int32_t largeur = AFrame->width();
  const int32_t hauteur = AFrame->height() + HauteurBoutonsConfigClientCas;
  resize(largeur, hauteur);
  AFrame->setGeometry(0, 0, largeur, AFrame->height());
  PanelBoutons->setGeometry(0, AFrame->height(), largeur, HauteurBoutonsConfigClientCas);
  // At a width of 560 the buttons start at 360 and 460, each 90 wide, which leaves 10 between them
  // and 10 at the right edge.
  btnAnnuler->setGeometry(largeur - 200, 8, 90, 25);
  btnValider->setGeometry(largeur - 100, 8, 90, 25);
  // Qt hides a widget when its parent is set, so the frame has to be shown explicitly.
  AFrame->show();
}

// Notifications are muted while the controls are half filled; otherwise the dialog would read a
// mix of old and new settings. One explicit refresh follows when all the controls agree.
void TFicheAS_ConfigClientCas::SetParametres(const TypeParametresCas& AParametres) {
  FEvenementsActifs = false;
  FParametres = AParametres;
  if (FGestion) FGestion->AfficherParametres(AParametres);
  FEvenementsActifs = true;
  SurModificationParametre();
}

// FParametres is only the base and is not updated here, so repeated calls start from the settings
// last given to SetParametres.
TypeParametresCas TFicheAS_ConfigClientCas::GetParametres() {
  TypeParametresCas resultat = FParametres;
  if (FGestion) FGestion->RecupererParametres(resultat, FParametres);
  return resultat;
}

// Nothing happens before the first SetParametres, since FEvenementsActifs starts as false.
// Afterwards the frame receives the settings as its controls stand now, not the stored ones.
void TFicheAS_ConfigClientCas::SurModificationParametre() {
  if (!FEvenementsActifs || !FGestion) return;
  FGestion->SurModificationParametres(GetParametres(), this);
}

// With no frame that can object, OK closes at once. The message is shown only on a refusal, so a
// frame that returns false should fill it.
void TFicheAS_ConfigClientCas::Valider() {
  QString message;
  if (!FGestion || FGestion->Valider(message)) {
    Fermer(mrOk);
    return;
  }
  MessageAlerte(message);
}
