/*
 * Builds the About box in three stages. The constructor creates the labels and the button with
 * their fixed texts; Initialiser then fills in what depends on the application described; Disposer
 * finally measures the filled widgets, places them and fixes the size of the box. The pictures are
 * named by a derived form and found in a small table by product; whatever has no picture stays
 * hidden and takes no room in the layout. Showing a box that holds no description runs the last
 * two stages first.
 */
#include "Console/FicheAProposDe.h"

#include "Application/Systeme/ProcessusExterne.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ControleServeurAdministrable.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Fiche_MentionsLegales.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/ChainesStd.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

namespace {

// These sizes are unscaled: Disposer passes each through ScaleSelonPPI before use, so they must
// not be mixed directly with pixel sizes read from the widgets.
constexpr int32_t LargeurContenuAPropos = 391;
constexpr int32_t MargeAPropos = 10;
constexpr int32_t EcartAPropos = 5;
// The header as designed, its picture scaled to that height.
constexpr int32_t HauteurEnteteAPropos = 201;

// A picture of the program's resources, or none.
QPixmap ImageRessource(const QString& ANom) {
  // An empty name means that there is nothing to show, and it must stop here, otherwise the bare
  // folder path would be loaded. For other names the console's own picture wins, and the embedded
  // file is tried only when that one is null.
  if (ANom.isEmpty()) return {};
  QPixmap image = ImageRessourceConsole(ANom);
  if (image.isNull()) image.load(QStringLiteral(":/images/") + ANom);
  return image;
}

// The About box's pictures of each product that has some.
struct TypeImagesAProposProduit {
  TypeProduitTalmeo Produit;
  const char* Entete;
  const char* Icone;
};
// A product missing from this table still gets its box, only without header and icon, since the
// lookup then gives null and the names come out empty.
constexpr TypeImagesAProposProduit ImagesAProposProduits[] = {
    {ZKV_ORQ, "EnteteAProposORQ", "IconeProduitORQ"},
    {ZKV_MERLUNE, "EnteteAProposQM", "IconeProduitQM"},
    {ZKV_MERLUNEPRIM, "EnteteAProposQMPrim", "IconeProduitQMPrim"},
};

const TypeImagesAProposProduit* ImagesAProposDe(const IPtr<IInformationApplication>& AInformation) {
  for (const auto& images : ImagesAProposProduits)
    if (AInformation && images.Produit == AInformation->GetProduit()) return &images;
  return nullptr;
}

}  // namespace

// Every widget has the form as parent, so Qt deletes them with it and the raw pointers need no
// cleanup. Nothing here asks for the pictures: the derived part of the object does not exist yet,
// so IAProposDe could not be reached.
TFicheAProposDe::TFicheAProposDe(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheAProposDe"));
  setWindowTitle(FicheAProposDe_RS_APropos.Texte());
  SetPosition(TPosition::poMainFormCenter);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->hide();
  ImageFlagPays = new QLabel(this);
  ImageFlagPays->setObjectName(QStringLiteral("ImageFlagPays"));
  ImageFlagPays->setAlignment(Qt::AlignCenter);
  ImageFlagPays->hide();
  ImageIconeProduit = new QLabel(this);
  ImageIconeProduit->setObjectName(QStringLiteral("ImageIconeProduit"));
  ImageIconeProduit->setAlignment(Qt::AlignCenter);
  LabelNomApplication = new QLabel(this);
  LabelNomApplication->setObjectName(QStringLiteral("LabelNomApplication"));
  QFont gras = LabelNomApplication->font();
  gras.setBold(true);
  LabelNomApplication->setFont(gras);
  LabelNomApplication->setAlignment(Qt::AlignCenter);
  Copyright = new QLabel(this);
  Copyright->setObjectName(QStringLiteral("Copyright"));
  Copyright->setWordWrap(false);
  Copyright->setAlignment(Qt::AlignCenter);
  Copyright->setText(QStringLiteral("© ") + FicheAProposDe_RS_AproposCopyright.Texte());
  LabelWebML = new QLabel(this);
  LabelWebML->setObjectName(QStringLiteral("LabelWebML"));
  QFont lien = LabelWebML->font();
  lien.setUnderline(true);
  LabelWebML->setFont(lien);
  QPalette bleu = LabelWebML->palette();
  bleu.setColor(QPalette::WindowText, QColor(Qt::blue));
  LabelWebML->setPalette(bleu);
  LabelWebML->setCursor(Qt::PointingHandCursor);
  LabelWebML->setText(FicheAProposDe_RS_VersAffichageMentionLegales.Texte());
  // A QLabel has no clicked signal for plain text, so the form watches the label's events and
  // handles the click in eventFilter.
  LabelWebML->installEventFilter(this);
  BtnFermer = new TQzButton(this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->SetCaption(ChainesStd_RS_Fermer.Texte());
  BtnFermer->resize(80, 25);
  BtnFermer->setDefault(true);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Must run on a fully constructed form, because the cast below finds IAProposDe only once the
// derived class is in place. It can be called again: each picture and text is set anew, hidden or
// shown to match, and the layout is redone at the end.
void TFicheAProposDe::Initialiser(const IPtr<IInformationApplication>& AInformation) {
  FInformation = AInformation ? AInformation : TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  // The header and the product's icon only from a form that names them; a picture that cannot be loaded stays
  // hidden. The header is drawn by the console's image script, which writes PNG pictures, not JPEG ones.
  auto* images = dynamic_cast<IAProposDe*>(this);
  const int32_t hauteurEntete = ScaleSelonPPI(HauteurEnteteAPropos, PPIControle(this));
  QPixmap entete = images ? ImageRessource(images->NomRessourceEntete(FInformation)) : QPixmap();
  // The width follows the height, so the proportions are kept: a picture of 800 by 402 brought to
  // a height of 201 becomes 400 wide. One already at the right height is left alone, which spares
  // it a smoothing pass.
  if (!entete.isNull() && entete.height() != hauteurEntete)
    entete = entete.scaledToHeight(hauteurEntete, Qt::SmoothTransformation);
  Image1->setPixmap(entete);
  Image1->setVisible(!entete.isNull());
  // A country without a code has no flag picture either.
  const QPixmap drapeau =
      FInformation ? ImageRessource(NomRessourceDrapeau(FInformation->GetPaysDistribution())) : QPixmap();
  ImageFlagPays->setPixmap(drapeau);
  ImageFlagPays->setVisible(!drapeau.isNull());
  const QPixmap icone = images ? ImageRessource(images->NomRessourceIconeProduit(FInformation)) : QPixmap();
  ImageIconeProduit->setPixmap(icone);
  ImageIconeProduit->setVisible(!icone.isNull());
  LabelNomApplication->setText(
      FInformation ? FInformation->GetLibelleVersion(4, {olvAvecGenre, olvAvecPlateforme}) : QString());
  Disposer();
}

QString TFicheAProposDe::NomProduitMentions() const {
  return FInformation ? FInformation->GetLibelleVersion(1, {}) : QString();
}

void TFicheAProposDe::LabelWebMLClick() {
  // The maker's groups 1, 2 and 4 (mask 7) credit the components of the Windows programs (memory manager, PDF and
  // word-processing packages, embedded browser), none of which exists in this Linux program; the stand-in is the
  // group of the libraries it is built with (Qt, OpenSSL, libxml2...), each component once.
  AfficherMentionsLegales(GroupeMentionsProgramme, NomProduitMentions());
}

namespace {

// A launch that throws Exception ends in a message box, so a click on an address never lets that
// error out to the event loop.
void OuvrirAdresse(const QString& AAdresse) {
  try {
    LancerProcessus(AAdresse, {}, QString(), QStringLiteral("open"), false, SW_SHOWNORMAL, true);
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

}  // namespace

// The label's text is itself the address opened, so a derived form must show the bare address with
// no words around it. A null label is ignored.
void TFicheAProposDe::LabelWebClick(QLabel* ALabel) {
  if (ALabel) OuvrirAdresse(ALabel->text());
}

void TFicheAProposDe::LabelMailClick(QLabel* ALabel) {
  if (ALabel) OuvrirAdresse(QStringLiteral("mailto:") + ALabel->text());
}

// Needs the texts and pictures already set, as it reads their sizes. It tests isHidden and not
// isVisible: before the form is shown its children are all reported as not visible, whereas
// isHidden tells only whether the label itself was hidden.
void TFicheAProposDe::Disposer() {
  const int32_t ppi = PPIControle(this);
  const auto s = [ppi](int32_t AValeur) { return ScaleSelonPPI(AValeur, ppi); };
  // The name may be longer than the content width: the box widens rather than cut it.
  const int32_t besoinNom = LabelNomApplication->sizeHint().width() +
                            (ImageIconeProduit->isHidden() ? 0 : 2 * (ImageIconeProduit->pixmap().width() + s(EcartAPropos)));
  const int32_t besoin = std::max(besoinNom, Copyright->sizeHint().width());
  // The icon's room is counted on both sides because the name is centred alone. At scale 1, a name
  // 300 wide with an icon 48 wide needs 300 + 2 * (48 + 5) = 406, so the box is 426 wide; the name
  // starts at 63 and the icon at 63 - 5 - 48 = 10, exactly the margin.
  const int32_t largeur = std::max(s(LargeurContenuAPropos), besoin) + 2 * s(MargeAPropos);
  const int32_t contenu = largeur - 2 * s(MargeAPropos);
  // The header across the top, the flag over its top right corner, then the name with the product's icon on its
  // left, the copyright, the link and "Fermer".
  int32_t y = s(MargeAPropos);
  if (!Image1->isHidden()) {
    Image1->setGeometry(0, 0, largeur, Image1->pixmap().height());
    // QRect::bottom is the last row inside the rectangle, hence the + 1: a header 201 high ends at
    // row 200 and the next line starts at 201 plus the gap.
    y = Image1->geometry().bottom() + 1 + s(EcartAPropos);
  }
  if (!ImageFlagPays->isHidden()) {
    const QSize taille = ImageFlagPays->pixmap().size();
    // The right edge of the header as drawn: its picture is centred in Image1.
    const int32_t bordEntete =
        Image1->isHidden() ? largeur : largeur - (largeur - Image1->pixmap().width() + 1) / 2;
    // At scale 1, in a box 411 wide with a header picture 391 wide, the edge is 411 - 21 / 2 =
    // 401, and a flag 24 wide goes to x = 375, two pixels inside the picture. It is raised since
    // it overlaps Image1.
    ImageFlagPays->setGeometry(bordEntete - 2 - taille.width(), 2, taille.width(), taille.height());
    ImageFlagPays->raise();
  }
  const QSize nom = LabelNomApplication->sizeHint();
  const QSize icone = ImageIconeProduit->isHidden() ? QSize() : ImageIconeProduit->pixmap().size();
  // The taller of name and icon sets the height of the row and both are centred in it: with a name
  // 16 high and an icon 48 high, the name is placed 16 below the top of the row.
  const int32_t hauteurNom = std::max(nom.height(), icone.height());
  LabelNomApplication->setGeometry((largeur - nom.width()) / 2, y + (hauteurNom - nom.height()) / 2, nom.width(),
                                   nom.height());
  if (!ImageIconeProduit->isHidden())
    ImageIconeProduit->setGeometry(LabelNomApplication->x() - s(EcartAPropos) - icone.width(),
                                   y + (hauteurNom - icone.height()) / 2, icone.width(), icone.height());
  y += hauteurNom + s(EcartAPropos);
  const int32_t hauteurCopyright = Copyright->sizeHint().height();
  Copyright->setGeometry(s(MargeAPropos), y, contenu, hauteurCopyright);
  y += hauteurCopyright + s(EcartAPropos);
  const QSize lien = LabelWebML->sizeHint();
  LabelWebML->setGeometry(largeur - s(MargeAPropos) - lien.width(), y, lien.width(), lien.height());
  y += lien.height() + 2 * s(EcartAPropos);
  BtnFermer->move(largeur - s(MargeAPropos) - BtnFermer->width(), y);
  y += BtnFermer->height() + s(EcartAPropos);
  // The size is fixed last, when y has gone past every row; the user cannot resize the box, so
  // nothing has to be laid out again on a resize.
  setFixedSize(largeur, y);
}

void TFicheAProposDe::showEvent(QShowEvent* AEvenement) {
  // Done before the base class shows the form, so that the box already has its content and final
  // size. A form initialised beforehand keeps its description.
  if (!FInformation) Initialiser({});
  TFicheModaleSkin::showEvent(AEvenement);
  BtnFermer->setFocus(Qt::OtherFocusReason);
}

void TFicheAProposDe::keyPressEvent(QKeyEvent* AEvenement) {
  switch (AEvenement->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Accepted so that the key does not travel on to a parent widget. Each way of closing gives
      // mrCancel, so the modal result carries no choice.
      AEvenement->accept();
      Fermer(mrCancel);
      return;
    default: TFicheModaleSkin::keyPressEvent(AEvenement);
  }
}

bool TFicheAProposDe::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The link acts on release of the left button only; returning true keeps that release from the
  // label. Other events, including other buttons, follow the base class.
  if (AObjet == LabelWebML && AEvenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton) {
    LabelWebMLClick();
    return true;
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

QString TFicheAProposDeProduit::NomRessourceEntete(const IPtr<IInformationApplication>& AInformation) {
  // The answer depends only on the description passed in, not on the one the form holds; an empty
  // name tells Initialiser to hide the picture.
  const auto* images = ImagesAProposDe(AInformation);
  return images ? QString::fromLatin1(images->Entete) : QString();
}

QString TFicheAProposDeProduit::NomRessourceIconeProduit(const IPtr<IInformationApplication>& AInformation) {
  const auto* images = ImagesAProposDe(AInformation);
  return images ? QString::fromLatin1(images->Icone) : QString();
}

void AfficherAProposDe(const IPtr<IInformationApplication>& AInformation) {
  // The form has no parent, so this pointer owns it and destroys it once ShowModal returns.
  const auto fiche = std::make_unique<TFicheAProposDeProduit>();
  fiche->Initialiser(AInformation);
  fiche->ShowModal();
}
