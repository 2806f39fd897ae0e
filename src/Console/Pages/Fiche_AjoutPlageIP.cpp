/*
 * Builds a dialog that lets the administrator enter IP addresses either as one block (an address
 * and a mask) or as a range (first and last address). Each mode has its own panel and its own
 * state: FBloc for the block, FPlage for the range, and switching modes keeps both. A typed
 * address is parsed, stored and written back to its field, then the mask list or the list of
 * resulting blocks is rebuilt, which also enables btnOk. AjouterBlocs finally merges the current
 * mode's blocks into the edition the caller passes. Return values, rather than exceptions, tell
 * the click handlers whether the input was accepted and the focus may move on.
 */
#include "Console/Pages/Fiche_AjoutPlageIP.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/EditionBlocsIp.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The longest IPv6 text.
constexpr int32_t LongueurMaxAdresseIp = 39;
// The heights fit together: the panels start at 40 and are 240 high, so they end at 280, and the
// buttons sit at 330 - 40 = 290. Changing one of these constants means checking the others.
constexpr int32_t LargeurFicheAjoutPlageIP = 400;
constexpr int32_t HauteurFicheAjoutPlageIP = 330;
constexpr int32_t HauteurPanneauxAjoutPlageIP = 240;

QString MasqueIPv4(int32_t ABits) {
  const uint32_t masque = ABits == 0 ? 0u : 0xFFFFFFFFu << (32 - ABits);
  return u"%1.%2.%3.%4"_s.arg(masque >> 24).arg((masque >> 16) & 0xFF).arg((masque >> 8) & 0xFF).arg(masque & 0xFF);
}

TQzLabel* LibelleAjoutPlageIP(QWidget* AParent, const QString& ANom, const QString& ATexte, bool AItalique,
                              const QRect& AZone) {
  // The label belongs to AParent, which deletes it along with its other children; the pointer kept
  // by the dialog must not be deleted separately.
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(ANom);
  libelle->SetCaption(ATexte);
  if (AItalique) {
    QFont police = libelle->font();
    police.setItalic(true);
    libelle->setFont(police);
  }
  libelle->setGeometry(AZone);
  return libelle;
}

// Creates an address field, also owned by AParent. It shows its value as a caption; the text is
// edited in place when the field is clicked, through the SurClic handlers set in the constructor.
TPanelSaisieSauvegarde* ChampAdresseAjoutPlageIP(QWidget* AParent, const QString& ANom, const QString& AHint,
                                                const QRect& AZone) {
  auto* champ = new TPanelSaisieSauvegarde(AParent);
  champ->setObjectName(ANom);
  champ->setToolTip(AHint);
  champ->setGeometry(AZone);
  return champ;
}

// An address text typed by the administrator; the empty text is no address here.
bool LireAdresseSaisie(const QString& ATexte, TypeAdresseIp& AAdresse) {
  TypeAdresseIp adresse;
  // Surrounding spaces are dropped first, so a pasted address with a trailing blank is not refused
  // for that.
  if (!EssayerChaineVersAdresseIp(ATexte.trimmed(), adresse) || adresse.isEmpty()) {
    // Refused input: an alert rather than a plain information box.
    MessageAlerteAvecTitre(Fiche_AjoutPlageIP_RS_AdresseInvalide.Texte(), QString());
    return false;
  }
  // The caller's address is written only on success, so a refused text leaves it as it was.
  AAdresse = adresse;
  return true;
}

}  // namespace

TFicheAjoutePlageIP::TFicheAjoutePlageIP(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(u"FicheAjoutePlageIP"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(Fiche_AjoutPlageIP_RS_Titre.Texte());
  for (int32_t i = 0; i <= 32; ++i) {
    QString ligne = u"/%1;%2"_s.arg(i).arg(MasqueIPv4(i));
    switch (i) {
      case 0: ligne += u';' + Fiche_AjoutPlageIP_RS_ToutesAdresses.Texte(); break;
      case 8: ligne += u';' + Fiche_AjoutPlageIP_RS_ClasseA.Texte(); break;
      case 16: ligne += u';' + Fiche_AjoutPlageIP_RS_ClasseB.Texte(); break;
      case 24: ligne += u';' + Fiche_AjoutPlageIP_RS_ClasseC.Texte(); break;
      case 32: ligne += u';' + Fiche_AjoutPlageIP_RS_CetteAdresse.Texte(); break;
      default: break;
    }
    FLignesIPv4 << ligne;
  }
  // The 129 IPv6 rows hold the prefix length alone, without a semicolon; the drawing code
  // recognises them by their single field.
  for (int32_t i = 0; i <= 128; ++i) FLignesIPv6 << u"/%1"_s.arg(i);

  const int32_t l = LargeurFicheAjoutPlageIP;
  irdbtnConfigMasque = new TQzRadioButton(this);
  irdbtnConfigMasque->setObjectName(u"irdbtnConfigMasque"_s);
  irdbtnConfigMasque->SetCaption(Fiche_AjoutPlageIP_RS_ParBloc.Texte());
  irdbtnConfigMasque->setGeometry(10, 10, 100, 20);
  irdbtnConfigPlage = new TQzRadioButton(this);
  irdbtnConfigPlage->setObjectName(u"irdbtnConfigPlage"_s);
  irdbtnConfigPlage->SetCaption(Fiche_AjoutPlageIP_RS_ParPlage.Texte());
  // QRect::right() is the last pixel inside the rectangle, here 10 + 100 - 1 = 109, hence the + 1
  // before the gap of 5: the second button starts at 115.
  irdbtnConfigPlage->setGeometry(irdbtnConfigMasque->geometry().right() + 1 + 5, 10, 100, 20);

  // Both panels occupy the same rectangle; RadioConfigClick shows one and hides the other.
  const QRect zonePanneau(0, 40, l, HauteurPanneauxAjoutPlageIP);
  pnlConfigMasque = new TQzSkinPanel(this);
  pnlConfigMasque->setObjectName(u"pnlConfigMasque"_s);
  pnlConfigMasque->setGeometry(zonePanneau);
  lblInformationsBloc = LibelleAjoutPlageIP(pnlConfigMasque, u"lblInformationsBloc"_s,
                                            Fiche_AjoutPlageIP_RS_SaisirBloc.Texte(), false, {10, 5, l - 20, 18});
  lblAdresseDebut = LibelleAjoutPlageIP(pnlConfigMasque, u"lblAdresseDebut"_s,
                                        Fiche_AjoutPlageIP_RS_PremiereAdresseBloc.Texte(), true, {10, 30, 240, 18});
  QzPanelEditIPDebut = ChampAdresseAjoutPlageIP(pnlConfigMasque, u"QzPanelEditIPDebut"_s,
                                                Fiche_AjoutPlageIP_RS_HintPremiereAdresseBloc.Texte(),
                                                {10, 50, 250, 22});
  QzLabel3 = LibelleAjoutPlageIP(pnlConfigMasque, u"QzLabel3"_s, u"/"_s, false, {266, 52, 10, 18});
  lblMasque = LibelleAjoutPlageIP(pnlConfigMasque, u"lblMasque"_s, Fiche_AjoutPlageIP_RS_Masque.Texte(), true,
                                  {280, 30, 100, 18});
  icmbxMasque = new TQzComboBox(pnlConfigMasque);
  icmbxMasque->setObjectName(u"icmbxMasque"_s);
  icmbxMasque->setGeometry(280, 50, l - 290, 22);
  icmbxMasque->setToolTip(Fiche_AjoutPlageIP_RS_HintMasque.Texte());
  lblIndicationPlageAutorisee =
      LibelleAjoutPlageIP(pnlConfigMasque, u"lblIndicationPlageAutorisee"_s, QString(), false, {10, 85, l - 20, 40});
  lblIndicationPlageAutorisee->setWordWrap(true);

  pnlConfigPlage = new TQzSkinPanel(this);
  pnlConfigPlage->setObjectName(u"pnlConfigPlage"_s);
  pnlConfigPlage->setGeometry(zonePanneau);
  lblInformationsPlage = LibelleAjoutPlageIP(pnlConfigPlage, u"lblInformationsPlage"_s,
                                             Fiche_AjoutPlageIP_RS_SaisirPlage.Texte(), false, {10, 5, l - 20, 18});
  lblPlageDebut = LibelleAjoutPlageIP(pnlConfigPlage, u"lblPlageDebut"_s,
                                      Fiche_AjoutPlageIP_RS_PremiereAdressePlage.Texte(), true, {10, 30, 185, 18});
  QzPanelEditPlageDebut = ChampAdresseAjoutPlageIP(pnlConfigPlage, u"QzPanelEditPlageDebut"_s,
                                                   Fiche_AjoutPlageIP_RS_HintPremiereAdressePlage.Texte(),
                                                   {10, 50, 185, 22});
  lblPlageFin = LibelleAjoutPlageIP(pnlConfigPlage, u"lblPlageFin"_s,
                                    Fiche_AjoutPlageIP_RS_DerniereAdressePlage.Texte(), true, {205, 30, 185, 18});
  QzPanelEditPlageFin = ChampAdresseAjoutPlageIP(pnlConfigPlage, u"QzPanelEditPlageFin"_s,
                                                 Fiche_AjoutPlageIP_RS_HintDerniereAdressePlage.Texte(),
                                                 {205, 50, 185, 22});
  lblPlagesAutorisees = LibelleAjoutPlageIP(pnlConfigPlage, u"lblPlagesAutorisees"_s,
                                            Fiche_AjoutPlageIP_RS_PlageConvertie.Texte(), false, {10, 82, l - 20, 18});
  ilstbxMasquesAAjouter = new TQzListBox(pnlConfigPlage);
  ilstbxMasquesAAjouter->setObjectName(u"ilstbxMasquesAAjouter"_s);
  ilstbxMasquesAAjouter->setGeometry(10, 102, l - 20, HauteurPanneauxAjoutPlageIP - 110);
  // The list only displays the blocks the range gives; no row is meant to be picked.
  ilstbxMasquesAAjouter->setEnabled(false);

  btnOk = new TQzButton(this);
  btnOk->setObjectName(u"btnOk"_s);
  btnOk->SetCaption(Fiche_AjoutPlageIP_RS_Valider.Texte());
  btnOk->setGeometry(l - 100, HauteurFicheAjoutPlageIP - 40, 90, 25);
  btnOk->setEnabled(false);
  // Return validates once an address is there, wherever the keyboard is (the mask list included).
  btnOk->setDefault(true);
  btnAnnuler = new TQzButton(this);
  btnAnnuler->setObjectName(u"btnAnnuler"_s);
  btnAnnuler->SetCaption(Fiche_AjoutPlageIP_RS_Annuler.Texte());
  // "Annuler" left of "Valider", as in every dialog of the console, and before it for Tab.
  btnAnnuler->setGeometry(l - 200, HauteurFicheAjoutPlageIP - 40, 90, 25);
  QWidget::setTabOrder(btnAnnuler, btnOk);
  resize(l, HauteurFicheAjoutPlageIP);

  lblIndicationPlageAutorisee->hide();
  ilstbxMasquesAAjouter->hide();
  lblPlagesAutorisees->hide();
  // The mask and the last address wait for a first address: RemplirMasques enables the one,
  // AfficherBlocsPlage the other.
  icmbxMasque->setEnabled(false);
  QzPanelEditPlageFin->setEnabled(false);

  icmbxMasque->OnCalcItemWidth = [this](QWidget*, ICanvas& ACanvas, int32_t) -> int32_t {
    // The column positions need a canvas to measure text, so they are worked out on the first call
    // and then kept. Entries 0 to 2 are the left edges of the three IPv4 columns, entry 3 the
    // right end of the IPv4 rows and entry 4 that of the IPv6 rows.
    if (!FPositionsCalculees) {
      FPositions[0] = 5;
      FPositions[1] = FPositions[0] + ACanvas.TextWidth(u"/32   "_s);
      FPositions[2] = FPositions[1] + ACanvas.TextWidth(u"255.255.255.255   "_s);
      int32_t plusLarge = 0;
      for (const TTexteUtilisateur* texte : {&Fiche_AjoutPlageIP_RS_CetteAdresse, &Fiche_AjoutPlageIP_RS_ClasseA,
                                             &Fiche_AjoutPlageIP_RS_ClasseB, &Fiche_AjoutPlageIP_RS_ClasseC})
        plusLarge = std::max(plusLarge, ACanvas.TextWidth(texte->Texte()));
      FPositions[3] = FPositions[2] + plusLarge;
      FPositions[4] = FPositions[0] + ACanvas.TextWidth(u"/128"_s);
      FPositionsCalculees = true;
    }
    // The address length in bytes tells the family: 4 for IPv4, 16 for IPv6. With no address
    // entered the list asks for no width.
    switch (FBloc.Plage.Debut.size()) {
      case 4: return FPositions[3];
      case 16: return FPositions[4];
      default: return 0;
    }
  };
  icmbxMasque->OnComboBoxDrawItem = [this](QWidget*, ICanvas& ACanvas, int32_t AIndex, int32_t, int32_t,
                                           const TRect& ARect, TOwnerDrawState) {
    if (AIndex < 0 || AIndex >= icmbxMasque->count()) return;
    const QString ligne = icmbxMasque->itemText(AIndex);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    const QStringList champs = ligne.split(u';');
    const int32_t x0 = FPositionsCalculees ? FPositions[0] : 5;
    if (champs.size() == 1) {
      DessinerTexteAligne(ACanvas, TRect{ARect.Left + x0, ARect.Top, ARect.Right, ARect.Bottom}, ligne, 0, 0, clNone);
      return;
    }
    for (int32_t i = 0; i < champs.size() && i < 3; ++i) {
      // Until the widths have been measured, fixed positions are used: with x0 = 5 the three
      // columns fall at 5, 85 and 245.
      const int32_t x = FPositionsCalculees ? FPositions[static_cast<size_t>(i)] : x0 + 40 * i * (i + 1);
      DessinerTexteAligne(ACanvas, TRect{ARect.Left + x, ARect.Top, ARect.Right, ARect.Bottom}, champs.at(i), 0, 0,
                          clNone);
    }
  };
  icmbxMasque->OnClosedBoxDrawItem = [this](QWidget*, ICanvas& ACanvas, int32_t AIndex, int32_t, int32_t,
                                            const TRect& ARect, TOwnerDrawState) {
    if (AIndex < 0 || AIndex >= icmbxMasque->count()) return;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(ACanvas, TRect{ARect.Left + 2, ARect.Top, ARect.Right, ARect.Bottom},
                        icmbxMasque->itemText(AIndex).section(u';', 0, 0), 0, 0, clNone);
  };
  // QComboBox emits activated only for a choice made by the user. Code that calls setCurrentIndex
  // must therefore call AppliquerMasque itself, as RemplirMasques and ChoisirMasque do.
  QObject::connect(icmbxMasque, qOverload<int>(&QComboBox::activated), this, [this](int) { AppliquerMasque(); });
  // Both radio handlers must be in place before the SetChecked call below, since it is
  // RadioConfigClick that hides the range panel at opening.
  irdbtnConfigMasque->OnClick = [this](QObject*) { RadioConfigClick(); };
  irdbtnConfigPlage->OnClick = [this](QObject*) { RadioConfigClick(); };
  QzPanelEditIPDebut->SurClic = [this] { QzPanelEditIPDebutClick(); };
  QzPanelEditPlageDebut->SurClic = [this] { QzPanelEditPlageClick(QzPanelEditPlageDebut); };
  QzPanelEditPlageFin->SurClic = [this] { QzPanelEditPlageClick(QzPanelEditPlageFin); };
  QObject::connect(btnOk, &QPushButton::clicked, this, [this] {
    if (btnOk->isEnabled()) Fermer(mrOk);
  });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  // The block mode, as if clicked.
  irdbtnConfigMasque->SetChecked(true);
  // The keyboard starts on the address to type, not on the mode.
  QzPanelEditIPDebut->setFocus(Qt::OtherFocusReason);
}

bool TFicheAjoutePlageIP::ModePlage() const { return irdbtnConfigPlage->Checked(); }

void TFicheAjoutePlageIP::ChoisirModePlage(bool APlage) {
  (APlage ? irdbtnConfigPlage : irdbtnConfigMasque)->SetChecked(true);
}

void TFicheAjoutePlageIP::RadioConfigClick() {
  // Validation is withdrawn first and given back only if the mode now shown already has an
  // address; otherwise the other mode's input would leave the button enabled.
  btnOk->setEnabled(false);
  const bool plage = irdbtnConfigPlage->Checked();
  pnlConfigMasque->setVisible(!plage);
  pnlConfigPlage->setVisible(plage);
  // A block already entered can be validated again at once, as a range already entered is.
  if (plage)
    AfficherBlocsPlage();
  else if (!FBloc.Plage.Debut.isEmpty())
    btnOk->setEnabled(true);
}

// Tab validates the address as Return does and goes on to the next control (the mask, the last address): left to
// the window, it moved the keyboard while the input stayed open, and the next Return both closed the input and
// validated the dialog with the address alone.
bool TFicheAjoutePlageIP::EditerSurPlace(TPanelSaisieSauvegarde* AChamp, QString& ATexte,
                                         TypeToucheDeValidation& AFin) {
  ATexte = AChamp->Caption();
  return EditerTexteSurPlace(AChamp, LongueurMaxAdresseIp, true, false, FiltreToucheRetourOuTabulation, AFin, ATexte);
}

void TFicheAjoutePlageIP::QzPanelEditIPDebutClick() {
  QString texte;
  TypeToucheDeValidation fin{};
  // The dialog may be destroyed while the in-place input is open. The guard is tested before any
  // member is used again, and the text and end key are locals so that they outlive the dialog.
  const QPointer<TFicheAjoutePlageIP> moi(this);
  if (!EditerSurPlace(QzPanelEditIPDebut, texte, fin) || !moi) return;
  if (SaisirAdresseBloc(texte)) DonnerFocusApresSaisie(QzPanelEditIPDebut, fin);
}

// Replaces the block's address. A refused text changes nothing and returns false, which keeps the
// focus from moving on; an accepted one always starts again as a single address, 8 * 4 = 32 bits
// for IPv4 or 8 * 16 = 128 for IPv6, whatever mask was chosen before.
bool TFicheAjoutePlageIP::SaisirAdresseBloc(const QString& ATexte) {
  TypeAdresseIp adresse;
  if (!LireAdresseSaisie(ATexte, adresse)) return false;
  QzPanelEditIPDebut->SetCaption(AdresseIpVersChaine(adresse, 2));
  const int32_t bits = static_cast<int32_t>(8 * adresse.size());
  FBloc = TypeBlocIp::Create(adresse, bits);
  RemplirMasques(bits, NombreBitsSignificatifs(adresse));
  return true;
}

// FBloc must already hold the new address, because its length selects the IPv4 or IPv6 rows. ABits
// is the mask to select and AMinimum the shortest one offered.
void TFicheAjoutePlageIP::RemplirMasques(int32_t ABits, int32_t AMinimum) {
  icmbxMasque->setEnabled(true);
  btnOk->setEnabled(true);
  lblIndicationPlageAutorisee->show();
  icmbxMasque->clear();
  const bool ipv4 = FBloc.Plage.Debut.size() == 4;
  const QStringList& lignes = ipv4 ? FLignesIPv4 : FLignesIPv6;
  const int32_t maximum = static_cast<int32_t>(lignes.size()) - 1;
  // Rows go from the longest mask down, so a position is the maximum minus the bits. In IPv4 with
  // AMinimum at 8, the list runs from /32 to /8, 25 rows, and /24 is at position 32 - 24 = 8.
  for (int32_t i = maximum; i >= std::max(0, AMinimum); --i) icmbxMasque->addItem(lignes.at(i));
  const int32_t choix = maximum - ABits;
  // A mask that is not among the offered rows falls back to the first one, the single address.
  icmbxMasque->setCurrentIndex(choix >= 0 && choix < icmbxMasque->count() ? choix : 0);
  AppliquerMasque();
}

// AIndice is a position in the list as filled, not a number of bits: 0 is the single address. A
// position outside the list is ignored.
void TFicheAjoutePlageIP::ChoisirMasque(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= icmbxMasque->count()) return;
  icmbxMasque->setCurrentIndex(AIndice);
  AppliquerMasque();
}

void TFicheAjoutePlageIP::AppliquerMasque() {
  if (FBloc.Plage.Debut.isEmpty() || icmbxMasque->currentIndex() < 0) return;
  // The reverse of the position computed in RemplirMasques: position 8 in IPv4 gives 32 - 8 = 24
  // bits. It holds only while the list starts at the longest mask and has no gap.
  const int32_t bits = static_cast<int32_t>(8 * FBloc.Plage.Debut.size()) - icmbxMasque->currentIndex();
  FBloc = TypeBlocIp::Create(FBloc.Plage.Debut, bits);
  lblIndicationPlageAutorisee->SetCaption(TexteBlocIp(FBloc));
}

void TFicheAjoutePlageIP::QzPanelEditPlageClick(TPanelSaisieSauvegarde* AChamp) {
  QString texte;
  TypeToucheDeValidation fin{};
  const QPointer<TFicheAjoutePlageIP> moi(this);
  // Same guard as for the block's address: nothing of the dialog is touched if it went away during
  // the input.
  if (!EditerSurPlace(AChamp, texte, fin) || !moi) return;
  if (SaisirAdressePlage(AChamp == QzPanelEditPlageDebut, texte)) DonnerFocusApresSaisie(AChamp, fin);
}

// Keeps FPlage ordered and of one family by moving the other end when needed. The address just
// typed is the one that stays.
bool TFicheAjoutePlageIP::SaisirAdressePlage(bool APremiere, const QString& ATexte) {
  TypeAdresseIp adresse;
  if (!LireAdresseSaisie(ATexte, adresse)) return false;
  if (APremiere) {
    FPlage.Debut = adresse;
    if (FPlage.Fin.size() != adresse.size() || ComparerAdressesIp(FPlage.Fin, adresse) < 0) FPlage.Fin = adresse;
  } else {
    FPlage.Fin = adresse;
    if (FPlage.Debut.size() != adresse.size() || ComparerAdressesIp(FPlage.Debut, adresse) > 0)
      FPlage.Debut = adresse;
  }
  // Both fields are rewritten, as the end that was not typed may have moved.
  QzPanelEditPlageDebut->SetCaption(AdresseIpVersChaine(FPlage.Debut, 2));
  QzPanelEditPlageFin->SetCaption(AdresseIpVersChaine(FPlage.Fin, 2));
  AfficherBlocsPlage();
  return true;
}

void TFicheAjoutePlageIP::AfficherBlocsPlage() {
  ilstbxMasquesAAjouter->clear();
  // With no range entered the list stays empty and btnOk is left as RadioConfigClick set it,
  // disabled.
  if (FPlage.Debut.isEmpty()) return;
  // AjouterBlocs makes the same conversion from the same FPlage, so the rows shown are the blocks
  // that will be merged.
  for (const TypeBlocIp& bloc : PlageVersBlocs(FPlage)) ilstbxMasquesAAjouter->addItem(BlocIpVersChaine(bloc, 2));
  ilstbxMasquesAAjouter->show();
  lblPlagesAutorisees->show();
  btnOk->setEnabled(true);
  QzPanelEditPlageFin->setEnabled(true);
}

// Opens the dialog's fields on an existing block. The block also becomes the range, so either mode
// starts from the same addresses; the list of blocks for the range is filled when RadioConfigClick
// switches to that mode.
void TFicheAjoutePlageIP::ChargerBloc(const TypeBlocIp& ABloc) {
  FBloc = ABloc;
  FPlage = ABloc.Plage;
  const QString debut = ABloc.Plage.Debut.isEmpty() ? QString() : NomBlocIp(ABloc).section(u'/', 0, 0);
  QzPanelEditIPDebut->SetCaption(debut);
  QzPanelEditPlageDebut->SetCaption(debut);
  QzPanelEditPlageFin->SetCaption(ABloc.Plage.Fin.size() == 4 || ABloc.Plage.Fin.size() == 16
                                      ? AdresseIpVersChaine(ABloc.Plage.Fin, 2)
                                      : QString());
  // Only a 4- or 16-byte address has a mask list; for any other length the list and btnOk stay as
  // they were. For a /24 in IPv4, RemplirMasques selects position 8 and AppliquerMasque rebuilds
  // FBloc from it.
  if (ABloc.Plage.Debut.size() == 4 || ABloc.Plage.Debut.size() == 16)
    RemplirMasques(ABloc.NombreBits, NombreBitsSignificatifs(ABloc.Plage.Debut));
}

// Takes the state of the current mode only; what was typed in the other one is left out. It makes
// no check of its own and expects that mode to have an address, as btnOk does. The edition's list
// is replaced by the result of the merge.
void TFicheAjoutePlageIP::AjouterBlocs(TypeEditionBlocsIp& AEdition) const {
  const TypeBlocsIp nouveaux = ModePlage() ? PlageVersBlocs(FPlage) : TypeBlocsIp{FBloc};
  AEdition.BlocsIp = FusionnerBlocs(AEdition.BlocsIp, nouveaux);
}

// Gives the rows as stored, semicolons included, in list order, so a position here can be passed
// to ChoisirMasque.
QStringList TFicheAjoutePlageIP::MasquesProposes() const {
  QStringList lignes;
  for (int32_t i = 0; i < icmbxMasque->count(); ++i) lignes << icmbxMasque->itemText(i);
  return lignes;
}

QStringList TFicheAjoutePlageIP::BlocsPlageAffiches() const {
  QStringList lignes;
  for (int32_t i = 0; i < ilstbxMasquesAAjouter->count(); ++i) lignes << ilstbxMasquesAAjouter->item(i)->text();
  return lignes;
}
