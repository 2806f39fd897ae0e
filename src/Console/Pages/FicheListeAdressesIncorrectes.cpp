/*
 * Shows a block of bounced addresses as a two-column list in a modal form. Charger turns the bytes
 * into entries held by the form, sets one row per entry under the fixed rows, and creates two
 * columns that read those entries through a plain pointer each time a cell is drawn. The entries
 * must therefore outlive the columns, which sets the order of steps in Charger and in the
 * destructor. The column widths are recomputed after loading and on each resize of the form or of
 * its list.
 */
#include "Console/Pages/FicheListeAdressesIncorrectes.h"

#include "Dessin/EchelleEcran.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/QzSkinListe.h"

#include <QEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The form's size when it opens, at 96 ppi.
constexpr int32_t LargeurInitialeAdressesIncorrectes = 640;
constexpr int32_t HauteurInitialeAdressesIncorrectes = 420;
}  // namespace

TypeAdresseIncorrecte TInfoAffichageAdressesIncorrectes::GetArticle(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Nombre()) return {};
  return FAdressesIncorrectes[static_cast<size_t>(AIndex)];
}

QString TInfoColonneAdressesIncorrectes::TexteCellule(int32_t ARow) const {
  if (!FInfoAffichage) return QString();
  // Row 1 shows entry 0; the title row would ask for entry -1, which GetArticle answers with an
  // empty entry.
  const TypeAdresseIncorrecte article = FInfoAffichage->GetArticle(ARow - 1);
  return FTypeColonne == TCAI_Adresse ? article.AdresseEMail : article.Message;
}

void TInfoColonneAdressesIncorrectes::DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState AState) {
  if (ORQStringList) ORQStringList->DrawStdCell(ARect, TexteCellule(ARow), AState);
}

void TInfoColonneAdressesIncorrectes::DessinerCelluleTitre(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState) {
  if (ARow != 0 || !ORQStringList) return;
  ICanvas* canvas = ORQStringList->GetCanvasDessin();
  if (!canvas) return;
  const TGardeCanevas garde(*canvas);
  canvas->Brush.Style = TBrushStyle::bsClear;
  const QString titre = FTypeColonne == TCAI_Adresse ? Fiche_ListeAdressesIncorrectes_RS_Adresse.Texte()
                                                      : Fiche_ListeAdressesIncorrectes_RS_Message.Texte();
  DessinerTexteAligne(*canvas, ARect, titre, AlignCentreH, OptionTexteUneLigne, clNone);
}

TFicheAdressesIncorrectes::TFicheAdressesIncorrectes(QWidget* AOwner) : TFicheModaleSkin(AOwner) {
  setObjectName(u"FicheAdressesIncorrectes"_s);
  setWindowTitle(Fiche_ListeAdressesIncorrectes_RS_Titre.Texte());
  FListe = new TQzSkinListe(this);
  FListe->setObjectName(u"lstAdressesIncorrectes"_s);
  FListe->installEventFilter(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FListe);
  FListe->DeselectionnerTout();
  FListe->SupprimerColonnes();
  resize(ScaleDPI(LargeurInitialeAdressesIncorrectes), ScaleDPI(HauteurInitialeAdressesIncorrectes));
}

// FInfoAffichage is released just after this body, whereas the list, a child widget, is deleted
// later by the base class.
TFicheAdressesIncorrectes::~TFicheAdressesIncorrectes() {
  // The columns read the entries: they go first.
  if (FListe) {
    FListe->removeEventFilter(this);
    FListe->SupprimerColonnes();
  }
}

void TFicheAdressesIncorrectes::Charger(const QByteArray& AOctets) {
  auto info = std::make_unique<TInfoAffichageAdressesIncorrectes>(LireAdressesIncorrectes(AOctets));
  // The old columns point at the entries that the next assignment destroys, so they are removed
  // before it.
  FListe->SupprimerColonnes();
  FInfoAffichage = std::move(info);
  FListe->SetRowCount(FInfoAffichage->Nombre() + FListe->FixedRows());
  FListe->DeselectionnerTout();
  Creer<TInfoColonneAdressesIncorrectes>(TCAI_Adresse, FInfoAffichage.get())
      ->CreateNom(FListe, TObjetsParClasse{}, QString::fromUtf16(NomColonneAdresse), LargeurMinColonne, QString());
  Creer<TInfoColonneAdressesIncorrectes>(TCAI_Message, FInfoAffichage.get())
      ->CreateNom(FListe, TObjetsParClasse{}, QString::fromUtf16(NomColonneMessage), LargeurMinColonne, QString());
  FListe->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  AjusterColonnes();
  FListe->update();
}

void TFicheAdressesIncorrectes::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  AjusterColonnes();
}

bool TFicheAdressesIncorrectes::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FListe && AEvenement->type() == QEvent::Resize) AjusterColonnes();
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

// The address column is sized first, within its two bounds, and the message column then takes what
// remains. In a list 600 wide with both columns at 200, the address could have 400 and is held to
// 300, then the message gets 300. In a list 350 wide both stay at 200 and the columns exceed the
// list.
void TFicheAdressesIncorrectes::AjusterColonnes() {
  // What the list's width leaves to a column once the others have theirs.
  const auto disponible = [this](const QString& ANom) {
    return FListe->width() - (FListe->LargeurTotaleColonnes() - FListe->GetLargeurColonneParNom(ANom));
  };
  const QString adresse = QString::fromUtf16(NomColonneAdresse);
  const QString message = QString::fromUtf16(NomColonneMessage);
  // A resize can come before Charger, when the list has no columns yet.
  if (FListe->GetInfoColonneParNom(adresse))
    FListe->SetLargeurColonneParNom(adresse, std::clamp(disponible(adresse), LargeurMinColonne, LargeurMaxAdresse));
  if (FListe->GetInfoColonneParNom(message))
    FListe->SetLargeurColonneParNom(message, std::max(disponible(message), LargeurMinColonne));
}
