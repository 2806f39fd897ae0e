#include "Console/FicheAProposDe.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ControleServeurAdministrable.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Fiche_MentionsLegales.h"
#include "Dialogues/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/PaysDistribution.h"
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
constexpr const char* IconeProduitAPropos = "IconeLogoORQ";

}  // namespace

TFicheAProposDe::TFicheAProposDe(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheAProposDe"));
  setWindowTitle(FicheAProposDe_RS_APropos.Texte());
  SetPosition(TPosition::poMainFormCenter);
  ImageFlagPays = new QLabel(this);
  ImageFlagPays->setObjectName(QStringLiteral("ImageFlagPays"));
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
  // The flag of the distribution country, the product's icon: a picture the program lacks stays hidden.
  const QPixmap drapeau =
      FInformation ? ImageRessourceConsole(NomRessourceDrapeau(FInformation->GetPaysDistribution())) : QPixmap();
  ImageFlagPays->setPixmap(drapeau);
  ImageFlagPays->setVisible(!drapeau.isNull());
  const QPixmap icone = ImageRessourceConsole(QString::fromLatin1(IconeProduitAPropos));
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
  // The flag in the top right corner, the icon centred under it, then the name, the copyright and the link.
  if (!ImageFlagPays->isHidden()) {
    ImageFlagPays->resize(ImageFlagPays->pixmap().size());
    ImageFlagPays->move(largeur - s(MargeAPropos) - ImageFlagPays->width(), y);
  }
  if (!ImageIconeProduit->isHidden()) {
    const QSize taille = ImageIconeProduit->pixmap().size();
    ImageIconeProduit->setGeometry((largeur - taille.width()) / 2, y, taille.width(), taille.height());
    y = ImageIconeProduit->geometry().bottom() + 1 + s(EcartAPropos);
  } else if (!ImageFlagPays->isHidden()) {
    y = ImageFlagPays->geometry().bottom() + 1 + s(EcartAPropos);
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
    if (!ImageFlagPays->isHidden()) ImageFlagPays->move(width() - s(MargeAPropos) - ImageFlagPays->width(), ImageFlagPays->y());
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
