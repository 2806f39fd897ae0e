#include "Console/FicheAProposDe.h"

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

constexpr int32_t LargeurContenuAPropos = 391;
constexpr int32_t MargeAPropos = 10;
constexpr int32_t EcartAPropos = 5;

// A picture of the program's resources, or none.
QPixmap ImageRessource(const QString& ANom) {
  if (ANom.isEmpty()) return {};
  QPixmap image = ImageRessourceConsole(ANom);
  if (image.isNull()) image.load(QStringLiteral(":/images/") + ANom);
  return image;
}

}  // namespace

TFicheAProposDe::TFicheAProposDe(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheAProposDe"));
  setWindowTitle(FicheAProposDe_RS_APropos.Texte());
  SetPosition(TPosition::poMainFormCenter);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->hide();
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
  LabelWebML->installEventFilter(this);
  BtnFermer = new TQzButton(this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->SetCaption(ChainesStd_RS_Fermer.Texte());
  BtnFermer->resize(80, 25);
  BtnFermer->setDefault(true);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

void TFicheAProposDe::Initialiser(const IPtr<IInformationApplication>& AInformation) {
  FInformation = AInformation ? AInformation : TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  // The header and the product's icon only from a form that names them; a picture that cannot be loaded stays
  // hidden. No country flag: the box says which program runs, not where it is sold.
  auto* images = dynamic_cast<IAProposDe*>(this);
  const QPixmap entete = images ? ImageRessource(images->NomRessourceEntete(FInformation)) : QPixmap();
  Image1->setPixmap(entete);
  Image1->setVisible(!entete.isNull());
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
  // Only what this program contains, each component once.
  AfficherMentionsLegales(GroupeMentionsProgramme, NomProduitMentions());
}

void TFicheAProposDe::Disposer() {
  const int32_t ppi = PPIControle(this);
  const auto s = [ppi](int32_t AValeur) { return ScaleSelonPPI(AValeur, ppi); };
  const int32_t largeur = s(LargeurContenuAPropos) + 2 * s(MargeAPropos);
  int32_t y = s(MargeAPropos);
  // The header across the top, the icon centred under it, then the name, the copyright and the link.
  if (!Image1->isHidden()) {
    Image1->setGeometry(0, 0, largeur, Image1->pixmap().height());
    y = Image1->geometry().bottom() + 1 + s(EcartAPropos);
  }
  if (!ImageIconeProduit->isHidden()) {
    const QSize taille = ImageIconeProduit->pixmap().size();
    ImageIconeProduit->setGeometry((largeur - taille.width()) / 2, y, taille.width(), taille.height());
    y = ImageIconeProduit->geometry().bottom() + 1 + s(EcartAPropos);
  }
  for (QLabel* label : {LabelNomApplication, Copyright}) {
    const int32_t hauteur = label->sizeHint().height();
    label->setGeometry(s(MargeAPropos), y, s(LargeurContenuAPropos), hauteur);
    y += hauteur + s(EcartAPropos);
  }
  const QSize lien = LabelWebML->sizeHint();
  LabelWebML->setGeometry(largeur - s(MargeAPropos) - lien.width(), y, lien.width(), lien.height());
  y += lien.height() + 2 * s(EcartAPropos);
  BtnFermer->move(largeur - s(MargeAPropos) - BtnFermer->width(), y);
  y += BtnFermer->height() + s(EcartAPropos);
  // The name may be longer than the content width: the box widens rather than cut it.
  const int32_t besoin = std::max(LabelNomApplication->sizeHint().width(), Copyright->sizeHint().width());
  setFixedSize(std::max(largeur, besoin + 2 * s(MargeAPropos)), y);
  if (width() > largeur) {
    for (QLabel* label : {LabelNomApplication, Copyright}) label->setGeometry(s(MargeAPropos), label->y(), width() - 2 * s(MargeAPropos), label->height());
    LabelWebML->move(width() - s(MargeAPropos) - LabelWebML->width(), LabelWebML->y());
    BtnFermer->move(width() - s(MargeAPropos) - BtnFermer->width(), BtnFermer->y());
    if (!Image1->isHidden()) Image1->setGeometry(0, 0, width(), Image1->height());
    if (!ImageIconeProduit->isHidden()) ImageIconeProduit->move((width() - ImageIconeProduit->width()) / 2, ImageIconeProduit->y());
  }
}

void TFicheAProposDe::showEvent(QShowEvent* AEvenement) {
  if (!FInformation) Initialiser({});
  TFicheModaleSkin::showEvent(AEvenement);
  BtnFermer->setFocus(Qt::OtherFocusReason);
}

void TFicheAProposDe::keyPressEvent(QKeyEvent* AEvenement) {
  switch (AEvenement->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      AEvenement->accept();
      Fermer(mrCancel);
      return;
    default: TFicheModaleSkin::keyPressEvent(AEvenement);
  }
}

bool TFicheAProposDe::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == LabelWebML && AEvenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton) {
    LabelWebMLClick();
    return true;
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

void AfficherAProposDe(const IPtr<IInformationApplication>& AInformation) {
  const auto fiche = std::make_unique<TFicheAProposDe>();
  fiche->Initialiser(AInformation);
  fiche->ShowModal();
}
