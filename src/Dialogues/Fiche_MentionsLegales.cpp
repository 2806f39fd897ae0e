/*
 * Builds and shows the legal notices window: an introductory sentence, one row per component with
 * a name label and a licence label, and a closing button. AfficherMentionsLegales creates the
 * window, fills it from the static table through Initialiser and runs it modally.
 * InitialiserDepuis picks the rows by mask, clones two labels per kept row from a pair of hidden
 * models and records them in FCredits, which Explication and Disposer then read. Filling therefore
 * comes before layout, and layout before showing. A click on a label that has an address hands it
 * to the desktop.
 */
#include "Dialogues/Fiche_MentionsLegales.h"

#include "Application/Systeme/ProcessusExterne.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Texte/Liens.h"

#include <QMouseEvent>
#include <algorithm>
#include <memory>

// The table's short names, in a namespace of their own so that no other file of the library meets them.
namespace mentions_legales_table {

// Bits, not ranks, so a row can belong to several groups: G2 | G4 is 6, which meets mask 2 or 4
// but not mask 1.
constexpr uint8_t G1 = 1, G2 = 2, G4 = 4;
constexpr const char* LienMIT = "https://opensource.org/license/mit";
constexpr const char* LienBSD3 = "https://opensource.org/license/bsd-3-clause";
constexpr const char* LienMPL2 = "https://www.mozilla.org/MPL/2.0/";
constexpr const char* LienLGPL21 = "https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html";
constexpr const char* LienApache2 = "https://www.apache.org/licenses/LICENSE-2.0";
constexpr const char* LienOFL = "https://openfontlicense.org/";
constexpr const char* LienLicenceJQuery = "https://jquery.org/license/";

}  // namespace mentions_legales_table

namespace {

constexpr TColor CouleurLienMentions = 0xFF0000;  // blue, as 0x00BBGGRR
constexpr int32_t EcartMentions = 4;
constexpr int32_t MargeDroiteBoutonFermer = 10;
constexpr int32_t HauteurPanelFermerMentions = 40;

}  // namespace

// Built once, at the first call, and returned by reference for the rest of the program's life. The
// order of the rows is the order on screen, and of two rows with the same name and licence the
// earlier one wins.
const QList<TypeLigneMentionLegale>& TableMentionsLegales() {
  using namespace mentions_legales_table;
  static const QList<TypeLigneMentionLegale> table = {
      {"Chromium Embedded Framework", "https://bitbucket.org/chromiumembedded/cef", "(New BSD License)", LienBSD3, G2},
      {"Qt WebEngine", "https://doc.qt.io/qt-6/qtwebengine-index.html", "(Lesser GNU General Public License)",
       "https://www.gnu.org/licenses/lgpl-3.0.html", G2},
      {"TinyMCE", "https://www.tiny.cloud/", "(GNU Lesser General Public License, version 2.1)", LienLGPL21, G2 | G4},
      {"ICU", "https://icu.unicode.org/", "(Unicode license)", "https://www.unicode.org/license.txt", G1 | G2},
      {"jQuery", "https://jquery.com/", "(MIT License)", LienLicenceJQuery, G1 | G2 | G4},
      {"jQuery QR Code", "https://larsjung.de/jquery-qrcode/", "(MIT License)", LienMIT, G4},
      {"Forge-JS", "https://github.com/digitalbazaar/forge", "(New BSD License)", LienBSD3, G4},
      {"Pako", "https://github.com/nodeca/pako", "(MIT License)", LienMIT, G4},
      {"Montserrat Font Project", "https://github.com/JulietaUla/Montserrat", "(SIL Openfontlicense1.1)", LienOFL, G4},
      {"Es6-promise", "https://github.com/stefanpenner/es6-promise", "(MIT License)", LienMIT, G1},
      {"Katex", "https://katex.org/", "(MIT License)", LienMIT, G2 | G4},
      {"MathQuill", "https://mathquill.com/", "(Mozilla Public License v 2.0)", LienMPL2, G2 | G4},
      {"Html2canvas", "https://html2canvas.hertzen.com/", "(MIT License)", LienMIT, G2 | G4},
      {"UPNG", "https://github.com/photopea/UPNG.js", "(MIT License)", LienMIT, G2 | G4},
      {"UZIP", "https://github.com/photopea/UZIP.js", "(MIT License)", LienMIT, G2 | G4},
      {"jsPDF", "https://github.com/parallax/jsPDF", "(MIT License)", LienMIT, G4},
      {"Lottie-player", "https://github.com/LottieFiles/lottie-player", "(MIT License)", LienMIT, G4},
      {"qr-scanner", "https://github.com/nimiq/qr-scanner", "(MIT License)", LienMIT, G4},
      {"signature-pad", "https://github.com/szimek/signature_pad", "(MIT License)", LienMIT, G4},
      {"DOMPurify", "https://github.com/cure53/DOMPurify", "(Mozilla Public License, v. 2.0)", LienMPL2, G1 | G2 | G4},
      {"vmsg", "https://github.com/Kagami/vmsg", "(CCO)", "https://creativecommons.org/publicdomain/zero/1.0/",
       G2 | G4},
      // The QR-code encoder the console is built with, under its own licence.
      {"libqrencode", "https://fukuchi.org/works/qrencode/", "(GNU Lesser General Public License, version 2.1)",
       LienLGPL21, G1 | G2 | G4},
      {"PEP", "https://github.com/jquery/PEP", "(JQUERY licence)", LienLicenceJQuery, G1},
      {"ADDICTIVE", "https://www.addictivesoftware.com/", "(Licence)", "https://www.addictivesoftware.com/", G1 | G2},
      {"libxml2", "https://gitlab.gnome.org/GNOME/libxml2", "", "", G1 | G2},
      {"WPDF", "https://www.wpcubed.com/pdf/products/wpdf/", "(Team Licence)", "https://www.wpcubed.com/", G1 | G2},
      {"WPTOOLS", "https://www.wpcubed.com/products/wptools/", "(Team Licence)", "https://www.wpcubed.com/", G1 | G2},
      {"WPVIEW PDF", "https://www.wpcubed.com/pdf/products/wpviewpdf/", "(Team Licence)", "https://www.wpcubed.com/",
       G2},
      {"Zoomist", "https://github.com/cotton123236/zoomist", "(MIT License)", LienMIT, G4},
      {"FastMM", "https://github.com/pleriche/FastMM4", "(Unlimited User Site Licence)", "", G1 | G2 | G4},
      // What this program is built with.
      {"Qt", "https://www.qt.io/", "(GNU Lesser General Public License, version 3)",
       "https://www.gnu.org/licenses/lgpl-3.0.html", GroupeMentionsProgramme},
      {"OpenSSL", "https://www.openssl.org/", "(Apache License, Version 2.0)",
       "https://www.openssl.org/source/license.html", GroupeMentionsProgramme},
      {"libcurl", "https://curl.se/libcurl/", "(curl License)", "https://curl.se/docs/copyright.html",
       GroupeMentionsProgramme},
      {"libxml2", "https://gitlab.gnome.org/GNOME/libxml2", "(MIT License)",
       "https://gitlab.gnome.org/GNOME/libxml2/-/blob/master/Copyright", GroupeMentionsProgramme},
      {"xmlsec1", "https://www.aleksey.com/xmlsec/", "(MIT License)",
       "https://github.com/lsh123/xmlsec/blob/master/COPYING", GroupeMentionsProgramme},
      {"ICU", "https://icu.unicode.org/", "(Unicode license)", "https://www.unicode.org/license.txt",
       GroupeMentionsProgramme},
      {"Hunspell", "https://hunspell.github.io/", "(Mozilla Public License 1.1, GNU GPL 2 ou GNU LGPL 2.1)",
       "https://github.com/hunspell/hunspell/blob/master/COPYING.MPL", GroupeMentionsProgramme},
      {"libzip", "https://libzip.org/", "(BSD 3-Clause License)", "https://libzip.org/license/",
       GroupeMentionsProgramme},
      {"libqrencode", "https://fukuchi.org/works/qrencode/", "(GNU Lesser General Public License, version 2.1)",
       LienLGPL21, GroupeMentionsProgramme},
      {"Font Awesome 4", "https://fontawesome.com/v4/", "(SIL Open Font License 1.1)", LienOFL,
       GroupeMentionsProgramme},
      {"Material Design Icons", "https://github.com/google/material-design-icons", "(Apache License, Version 2.0)",
       LienApache2, GroupeMentionsProgramme},
      {"Fork Awesome", "https://forkaweso.me/Fork-Awesome/", "(SIL Open Font License 1.1)", LienOFL,
       GroupeMentionsProgramme},
  };
  return table;
}

void TLabelMentionLegale::mouseReleaseEvent(QMouseEvent* AEvenement) {
  QLabel::mouseReleaseEvent(AEvenement);
  // Qt sends the release to the label that took the press, so the position is tested too: a press
  // dragged off the label before letting go opens nothing.
  if (AEvenement->button() != Qt::LeftButton || !rect().contains(AEvenement->position().toPoint()) || !EstLien())
    return;
  // The page opens in the browser; the desktop's failure to open it is told, once its opener has ended.
  const QString url = LienOuvrable(Lien);
  // LienOuvrable can give back an empty text, in which case the click does nothing at all.
  if (!url.isEmpty())
    OuvrirAvecBureau(url, QStringLiteral("open"), [](const QString& AMessage) { MessageAlerte(AMessage); });
}

// Creates the fixed controls and the two model labels. The rows come later, from
// InitialiserDepuis, so the window has no useful size until Disposer has run.
TFicheMentionsLegales::TFicheMentionsLegales(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setWindowTitle(Fiche_MentionsLegales_RS_Caption.Texte());
  SetPosition(TPosition::poMainFormCenter);
  SetResizeable(true);
  LabelExplication = new TQzLabel(this);
  LabelExplication->move(10, 10);
  LabelModele = new TLabelMentionLegale(this);
  // This position is also the origin of the list: Disposer starts its rows at the model's x and y.
  LabelModele->move(10, 40);
  // The console's label font, bold and underlined for the names.
  QFont police = LabelExplication->font();
  // The font is a copy, so the explanation keeps its plain style while the name model becomes bold
  // and underlined.
  police.setBold(true);
  police.setUnderline(true);
  LabelModele->setFont(police);
  QPalette bleu = LabelModele->palette();
  // WindowText is the role a label paints its text with. The same palette serves both models.
  bleu.setColor(QPalette::WindowText, TColorVersQColor(CouleurLienMentions));
  LabelModele->setPalette(bleu);
  LabelInfoModele = new TLabelMentionLegale(this);
  LabelInfoModele->setFont(LabelExplication->font());
  LabelInfoModele->setPalette(bleu);
  PanelFermer = new TQzSkinPanel(this);
  PanelFermer->resize(width(), HauteurPanelFermerMentions);
  BtnFermer = new TQzButton(PanelFermer);
  BtnFermer->SetCaption(Fiche_MentionsLegales_RS_Fermer.Texte());
  BtnFermer->resize(80, 25);
  BtnFermer->setDefault(true);
  // The result code carries no choice: AfficherMentionsLegales ignores what ShowModal returns.
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Makes a label with the model's style and parent; that parent owns and deletes it. An address
// decides the rest: with one, the label keeps the link look, gets the hand cursor and answers
// clicks; without one, it becomes plain black text.
TLabelMentionLegale* TFicheMentionsLegales::CloneLabel(const TLabelMentionLegale* AModele, const QString& ATexte,
                                                       const QString& ALien, int32_t APosition) {
  auto* label = new TLabelMentionLegale(AModele->parentWidget());
  label->setFont(AModele->font());
  label->setPalette(AModele->palette());
  label->setAlignment(AModele->alignment());
  // The rank of the credit in FCredits, the same on the name label and on the licence label of a
  // row.
  label->setProperty("Tag", APosition);
  label->setText(ATexte);
  if (ALien.isEmpty()) {
    QFont police = label->font();
    // Only the underline and the colour go; a component name without an address stays bold like
    // its model.
    police.setUnderline(false);
    label->setFont(police);
    QPalette noir = label->palette();
    noir.setColor(QPalette::WindowText, TColorVersQColor(clBlack));
    label->setPalette(noir);
  } else {
    // Storing the address is what makes EstLien true, and so what lets mouseReleaseEvent act.
    label->Lien = ALien;
    label->setCursor(Qt::PointingHandCursor);
  }
  return label;
}

void TFicheMentionsLegales::Initialiser(uint8_t AMasque, const QString& AProduit) {
  InitialiserDepuis(TableMentionsLegales(), AMasque, AProduit);
}

// Filters the table, creates the labels, then lays the window out. Credits are appended to
// FCredits without clearing it, so a window is filled once.
void TFicheMentionsLegales::InitialiserDepuis(const QList<TypeLigneMentionLegale>& ATable, uint8_t AMasque,
                                              const QString& AProduit) {
  // Set before the work, so that showEvent does not fill the list a second time with its default
  // mask.
  FInitialise = true;
  FProduit = AProduit;
  LabelModele->hide();
  LabelInfoModele->hide();
  QList<QPair<QString, QString>> listes;
  for (const TypeLigneMentionLegale& ligne : ATable) {
    // The program's own bit is added to the mask. With mask 1 the test value is 0x81: jQuery (7)
    // and Qt (0x80) pass, TinyMCE (6) gives 0 and is skipped.
    if (!(ligne.Groupes & (AMasque | GroupeMentionsProgramme))) continue;
    const QString nom = QString::fromUtf8(ligne.Composant), licence = QString::fromUtf8(ligne.Licence);
    // A component already credited with the same licence is not listed twice.
    if (listes.contains({nom, licence})) continue;
    // Name and licence count together. Under mask 1, ICU's second row repeats "(Unicode license)"
    // and is dropped, while libxml2 is kept twice, first without a licence and then with "(MIT
    // License)".
    listes.append({nom, licence});
    TypeCredit credit{nullptr, nom, QString::fromUtf8(ligne.Lien),
                      nullptr, licence, QString::fromUtf8(ligne.LienLicence)};
    // Taken before the append, so it equals the index the credit is about to get.
    const int32_t position = FCredits.size();
    credit.FLabel = CloneLabel(LabelModele, credit.StrLabel, credit.StrLabelLien, position);
    credit.FLabelInfo = CloneLabel(LabelInfoModele, credit.StrInfo, credit.StrInfoLien, position);
    FCredits.append(credit);
  }
  // Sized now, not at the showing: the window is centred over its opener with the size it shows with.
  Disposer();
}

// Chooses among four sentences, by number of credits and by presence of a product name. It reads
// FCredits, so it is right only after filling; an empty list gets the plural.
QString TFicheMentionsLegales::Explication() const {
  if (FCredits.size() == 1)
    return FProduit.isEmpty() ? Fiche_MentionsLegales_RS_ExplicationGenerale1Composant.Texte()
                              : Format(Fiche_MentionsLegales_RS_ExplicationProduit1Composant, {FProduit});
  return FProduit.isEmpty() ? Fiche_MentionsLegales_RS_ExplicationGeneraleMultiComposants.Texte()
                            : Format(Fiche_MentionsLegales_RS_ExplicationProduitMultiComposants, {FProduit});
}

// Places every row and derives the window's size from the result. It starts from the model's
// position and recomputes everything, so it can run at filling and again at showing.
void TFicheMentionsLegales::Disposer() {
  LabelExplication->SetCaption(Explication());
  LabelExplication->resize(LabelExplication->sizeHint());
  // QRect::right() is the last pixel inside, hence the + 1. A label at x 10, 200 wide, has right()
  // 209 and gives 209 + 1 + 4 = 214.
  QSize explication(LabelExplication->geometry().right() + 1 + EcartMentions,
                    LabelExplication->geometry().bottom() + 1 + EcartMentions);
  QSize credits(0, 0);
  const auto etendre = [&credits](const QWidget* ALabel) {
    // expandedTo keeps the larger width and the larger height independently, so the widest row and
    // the lowest row may be different ones.
    credits = credits.expandedTo(QSize(ALabel->geometry().right() + 1 + EcartMentions,
                                       ALabel->geometry().bottom() + 1 + EcartMentions));
  };
  int32_t y = LabelModele->y();
  for (const TypeCredit& credit : FCredits) {
    credit.FLabel->setGeometry(QRect(QPoint(LabelModele->x(), y), credit.FLabel->sizeHint()));
    credit.FLabelInfo->setGeometry(
        QRect(QPoint(credit.FLabel->geometry().right() + 1 + EcartMentions, y), credit.FLabelInfo->sizeHint()));
    etendre(credit.FLabel);
    etendre(credit.FLabelInfo);
    // The name label sets the row's height: at y 40 and 16 high its bottom() is 55, and the next
    // row starts at 60.
    y = credit.FLabel->geometry().bottom() + 1 + EcartMentions;
  }
  // Room for the left margin and, below the rows, for the button panel. With the model at x 10 and
  // a panel 40 high, rows needing 300 x 200 become 310 x 256.
  credits += QSize(LabelModele->x(), PanelFermer->height() + 16);
  FTaille = explication.expandedTo(credits);

  resize(FTaille.width() + 20, FTaille.height() + 5);
  // Reads the window's new width and height, so it has to follow the resize. The button is then
  // placed from the panel's new width: for 330, its left is 330 - 10 - 80 = 240.
  PanelFermer->setGeometry(0, height() - PanelFermer->height(), width(), PanelFermer->height());
  BtnFermer->move(PanelFermer->width() - MargeDroiteBoutonFermer - BtnFermer->width(),
                  (PanelFermer->height() - BtnFermer->height()) / 2);
  // The size fits the content exactly, so the user's resizing is turned off once it is set.
  SetResizeable(false);
}

void TFicheMentionsLegales::showEvent(QShowEvent* AEvenement) {
  // A window shown without having been filled falls back on the three groups together and on no
  // product name.
  if (!FInitialise) Initialiser(1 | 2 | 4, QString());
  // The labels' size hints depend on the font and style in force, so the layout is computed again
  // here, before the base class handles the event.
  Disposer();
  TFicheModaleSkin::showEvent(AEvenement);
  BtnFermer->setFocus(Qt::OtherFocusReason);
}

// Blocks until the window closes. The pointer then destroys the window and, with it, the labels
// that FCredits refers to.
void AfficherMentionsLegales(uint8_t AMasque, const QString& AProduit) {
  const auto fiche = std::make_unique<TFicheMentionsLegales>();
  fiche->Initialiser(AMasque, AProduit);
  fiche->ShowModal();
}
