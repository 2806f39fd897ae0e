/*
 * Keeps four telephone entries in step with four rows of input fields, and lets the event loop
 * decide when the rows are laid out. Values set by the program go into FTelephones and queue a
 * layout through Invalider; Disposer then copies them to the rows, shows the wanted kinds, stacks
 * them and resizes the editor. Typing goes the other way: a field updates its row, the row calls
 * its owner's handler, and that handler stores the value and notifies the outside without queuing
 * a layout. Setting the number or code of a row only stores it, so one of the row's refreshing
 * methods has to follow.
 */
#include "CommunProduits/Affichage/Saisies/QzTelephonesEdit.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {

// Indexed directly by the row's genre in paintEvent, so the order here must follow the numeric
// values of TypeGenreTelephone, with an entry for each kind that gets a row.
constexpr std::array<char16_t, 4> GlyphesGenres = {0xF015, 0xF10B, 0xF0B1, 0xE936};

int32_t Echelle(const QWidget* AControl, int32_t AValeur) { return ScaleSelonPPI(AValeur, PPIControle(AControl)); }

}  // namespace

TPanelTelephoneEdition::TPanelTelephoneEdition(TQzTelephonesEdit* AOwner, TypeGenreTelephone AGenre)
    : TQzCustomSkinPanel(AOwner), FGenre(AGenre) {
  TPoliceCanevas police;
  InitialiserPoliceGras(&police, clWindowText);
  police.PixelsPerInch = PPIControle(this);
  setFont(police.VersQFont());
  setFixedHeight(Echelle(this, 20));
  FEditIndicatif = new TQzIndiceTelephoniqueEdit(this);
  FEditNumero = new TQzNumTelephoneEdit(this);
  FEditNumero->SetMasque(MasqueNumeroTelephone());
  FCheckSMS = new TQzCheckBox(this);
  FCheckSMS->SetCaption(QzTelephonesEdit_RS_SMS.Texte());
  setTabOrder(FEditIndicatif, FEditNumero);
  setTabOrder(FEditNumero, FCheckSMS);
  // Both handlers copy the field's text into the row before they notify, so a listener that reads
  // Indicatif() or Numero() already gets the new value.
  connect(FEditIndicatif, &QLineEdit::textChanged, this, [this] {
    FIndicatif = FEditIndicatif->text();
    if (OnIndicatifChange) OnIndicatifChange(this);
  });
  connect(FEditNumero, &QLineEdit::textChanged, this, [this] {
    FNumero = FEditNumero->text();
    MettreAJour();
    if (OnNumeroChange) OnNumeroChange(this);
  });
  FCheckSMS->OnClick = [this](QObject*) {
    FAccepteSMS = FCheckSMS->Checked();
    if (OnAccepteSMSChange) OnAccepteSMSChange(this);
  };
  MettreAJour();
}

void TPanelTelephoneEdition::SetGestionSMS(bool AValeur) {
  FGestionSMS = AValeur;
  MettreAJour();
}

void TPanelTelephoneEdition::SetAccepteSMS(bool AValeur) {
  FAccepteSMS = AValeur;
  MettreAJour();
}

// Pushes the stored values into the fields. During typing the handler has stored the text first,
// so the comparisons find no difference and the field being edited is not rewritten under the
// caret.
void TPanelTelephoneEdition::MettreAJour() {
  // The number field lays its text out: it is compared by its digits.
  if (ChiffresSeulement(FEditNumero->text()) != ChiffresSeulement(FNumero)) FEditNumero->SetTexte(FNumero);
  if (FEditIndicatif->text() != FIndicatif) FEditIndicatif->SetTexte(FIndicatif);
  const bool visible = FGestionSMS && FGenre == TGTMobile;
  FCheckSMS->setVisible(visible);
  if (visible) {
    FCheckSMS->setEnabled(!FNumero.isEmpty());
    // With no number the box is disabled and shown unticked, but FAccepteSMS keeps its value: once
    // a number is entered again, the tick comes back.
    FCheckSMS->SetCheckedSansEvenement(FCheckSMS->isEnabled() && FAccepteSMS);
  } else {
    FCheckSMS->SetCheckedSansEvenement(false);
  }
  AjusterLargeurs();
}

int32_t TPanelTelephoneEdition::LargeurIndicatif(const QFont& APolice, int32_t APPI) {
  return QFontMetrics(APolice).horizontalAdvance(QStringLiteral("______")) + ScaleSelonPPI(4, APPI);
}

void TPanelTelephoneEdition::AjusterLargeurs() {
  const int32_t hauteur = Echelle(this, 20);
  if (height() != hauteur) setFixedHeight(hauteur);
  const int32_t marge = 3;
  // The space before the first field is where paintEvent draws the icon. The gap of 3 between
  // elements is not scaled, unlike the icon width and the row height.
  int32_t x = Echelle(this, 20) + marge;
  FEditIndicatif->setGeometry(x, 0, LargeurIndicatif(FEditIndicatif->font(), PPIControle(this)) +
                                        FEditIndicatif->LargeurPrefixe(), hauteur);
  // QRect::right() is x + width - 1, hence the + 1 to reach the first free pixel.
  x = FEditIndicatif->geometry().right() + 1 + marge;
  const int32_t largeurNumero =
      6 * QFontMetrics(FEditNumero->font()).horizontalAdvance(QString::fromUtf16(u"–– ")) + Echelle(this, 4);
  FEditNumero->setGeometry(x, 0, largeurNumero, hauteur);
  x = FEditNumero->geometry().right() + 1 + marge;
  FCheckSMS->move(x, (hauteur - FCheckSMS->height()) / 2);
}

// The widths are recomputed first so that the result follows the present fonts and resolution, not
// those of the last resize.
int32_t TPanelTelephoneEdition::LargeurNecessaire() {
  AjusterLargeurs();
  return FEditNumero->geometry().right() + 1 + (FCheckSMS->isVisible() ? 3 + FCheckSMS->width() : 0);
}

void TPanelTelephoneEdition::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  AjusterLargeurs();
}

void TPanelTelephoneEdition::paintEvent(QPaintEvent* AEvenement) {
  TQzCustomSkinPanel::paintEvent(AEvenement);
  QPainter p(this);
  ChargerPoliceVornFont();
  const int32_t marge = Echelle(this, 2);
  const QRect zone(0, marge, FEditIndicatif->x(), height() - 2 * marge);
  QFont glyphe(QString::fromUtf16(NomPoliceVornFont));
  // Qt requires a pixel size above 0, so a row too low to leave any room for the icon still asks
  // for 1.
  glyphe.setPixelSize(std::max(1, zone.height()));
  p.setFont(glyphe);
  p.setPen(TColorVersQColor(CouleurTexte(true)));
  p.drawText(zone, Qt::AlignCenter, QString(QChar(GlyphesGenres[FGenre])));
}

TQzTelephonesEdit::TQzTelephonesEdit(QWidget* AOwner) : TQzCustomSkinPanel(AOwner) {
  FLabelTitre = new TQzLabel(this);
  FLabelTitre->SetCaption(QzTelephonesEdit_RS_Telephones.Texte());
  FLabelTitre->SetAutoSize(true);
  FLabelTitre->adjustSize();
  for (TypeGenreTelephone genre : {TGTFixe, TGTMobile, TGTBureau, TGTFax}) {
    auto* ligne = new TPanelTelephoneEdition(this, genre);
    // Writes straight to FTelephones rather than through SetNumero, which would queue a layout at
    // each keystroke. The row already holds the typed value, so the next Disposer hands back what
    // was stored here.
    ligne->OnNumeroChange = [this, ligne](QObject*) {
      FTelephones[ligne->Genre()].SetNumero(ligne->Numero());
      if (NumeroDuGenreChanged) NumeroDuGenreChanged(ligne->Genre(), ligne->Numero());
    };
    ligne->OnIndicatifChange = [this, ligne](QObject*) {
      FTelephones[ligne->Genre()].SetIndicatif(ligne->Indicatif());
      if (IndicatifDuGenreChanged) IndicatifDuGenreChanged(ligne->Genre(), ligne->Indicatif());
    };
    if (genre == TGTMobile)
      ligne->OnAccepteSMSChange = [this, ligne](QObject*) {
        FAccepteSMS = ligne->AccepteSMS();
        if (AccepteSMSChanged) AccepteSMSChanged(FAccepteSMS);
      };
    // A screen reader names the fields of each row by the title above them; the row's kind is only a picture.
    for (QWidget* champ : {static_cast<QWidget*>(ligne->EditIndicatif()), static_cast<QWidget*>(ligne->EditNumero())})
      champ->setAccessibleName(QzTelephonesEdit_RS_Telephones.Texte());
    FLignes[genre] = ligne;
  }
  // Queued rather than run here: properties set just after construction are taken into account by
  // the same first layout.
  Invalider();
}

QString TQzTelephonesEdit::GetNumero(TypeGenreTelephone AGenre) const {
  return AGenre <= TGTFax ? FTelephones[AGenre].GetNumero() : QString();
}

QString TQzTelephonesEdit::GetIndicatif(TypeGenreTelephone AGenre) const {
  return AGenre <= TGTFax ? FTelephones[AGenre].GetIndicatif() : QString();
}

void TQzTelephonesEdit::SetNumero(TypeGenreTelephone AGenre, const QString& ANumero) {
  if (AGenre > TGTFax) return;
  // The number goes through a copy so that both sides are compared in the form GetNumero returns;
  // a new spelling that gives the same result queues nothing.
  TypeTelephone nouveau = FTelephones[AGenre];
  nouveau.SetNumero(ANumero);
  if (nouveau.GetNumero() == FTelephones[AGenre].GetNumero()) return;
  FTelephones[AGenre] = nouveau;
  Invalider();
}

void TQzTelephonesEdit::SetIndicatif(TypeGenreTelephone AGenre, const QString& AIndicatif) {
  if (AGenre > TGTFax || ChiffresSeulement(AIndicatif) == FTelephones[AGenre].GetIndicatif()) return;
  FTelephones[AGenre].SetIndicatif(AIndicatif);
  Invalider();
}

void TQzTelephonesEdit::SetGenreTelephones(TypeGenresTelephones AValeur) {
  if (AValeur == FGenreTelephones) return;
  FGenreTelephones = AValeur;
  Invalider();
}

void TQzTelephonesEdit::SetGestionSMS(bool AValeur) {
  if (AValeur == FGestionSMS) return;
  FGestionSMS = AValeur;
  Invalider();
}

// The layout runs from the event loop, once however many changes came before it; painting never lays out.
void TQzTelephonesEdit::Invalider() {
  // Two flags with separate roles: FAMettreAJour says that values are waiting,
  // FDispositionDemandee that a timer is already pending. If Disposer is called directly in
  // between, the timer finds nothing waiting and does no work. Passing this as context drops the
  // call if the editor is destroyed first.
  FAMettreAJour = true;
  if (FDispositionDemandee) return;
  FDispositionDemandee = true;
  QTimer::singleShot(0, this, [this] {
    FDispositionDemandee = false;
    if (FAMettreAJour) Disposer();
  });
}

void TQzTelephonesEdit::Disposer() {
  // Refuses re-entry from a handler triggered by the layout itself. FAMettreAJour is cleared
  // before the work, so a change made meanwhile marks the editor again and gets its own layout.
  if (FDispositionEnCours) return;
  FDispositionEnCours = true;
  FAMettreAJour = false;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    const TypeTelephone& t = FTelephones[ligne->Genre()];
    // The first two setters only store; SetGestionSMS is the call that writes them to the fields
    // and refreshes the row height. They must therefore come before it, and before EmpilerLignes,
    // which relies on the heights.
    ligne->SetNumero(t.GetNumero());
    ligne->SetIndicatif(t.GetIndicatif());
    ligne->setVisible(FGenreTelephones.Contient(ligne->Genre()));
    ligne->SetGestionSMS(FGestionSMS);
    ligne->SetAccepteSMS(FAccepteSMS);
  }
  EmpilerLignes();
  int32_t largeur = 0;
  int32_t hauteur = FLabelTitre->height();
  bool aucune = true;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    // isHidden() reflects the row's own state, whereas isVisible() would be false for each row as
    // long as the editor itself is not on screen.
    if (ligne->isHidden()) continue;
    aucune = false;
    largeur = std::max(largeur, ligne->LargeurNecessaire());
    hauteur += ligne->height() + 1;
  }
  if (aucune) largeur = FLabelTitre->width();
  // Only the dimension that the alignment leaves free is changed. With a title 15 high and three
  // rows of 20, the height is 15 + 3 * 21 = 78, the extra pixel being the gap under each row.
  switch (Alignement(this)) {
    case TAlign::alNone: resize(largeur, hauteur); break;
    case TAlign::alTop:
    case TAlign::alBottom: resize(width(), hauteur); break;
    case TAlign::alLeft:
    case TAlign::alRight: resize(largeur, height()); break;
    default: break;
  }
  FDispositionEnCours = false;
}

void TQzTelephonesEdit::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzCustomSkinPanel::ChangerPPIEcran(ANouveau, AAncien);
  // Queued: the lines and their fields are handed the change after their editor; the layout then gives each
  // line its height and widths in the new scale.
  Invalider();
}

void TQzTelephonesEdit::EmpilerLignes() {
  FLabelTitre->move(0, 0);
  int32_t y = FLabelTitre->height();
  for (TPanelTelephoneEdition* ligne : FLignes) {
    if (ligne->isHidden()) continue;
    ligne->setGeometry(0, y, width(), ligne->height());
    y += ligne->height() + 1;
  }
}

// Only restacks the rows at the new width; the values are not copied again and no size is
// requested, so a resize made by Disposer does not start another layout.
void TQzTelephonesEdit::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  EmpilerLignes();
}
