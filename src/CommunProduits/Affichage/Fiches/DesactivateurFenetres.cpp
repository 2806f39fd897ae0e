#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"

#include "Plateforme/Format.h"

#include <QApplication>

namespace {

bool EstFormulaire(const QWidget* AFenetre) {
  const Qt::WindowType genre = AFenetre->windowType();
  return genre == Qt::Window || genre == Qt::Dialog;
}

}  // namespace

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

void TDesactivateurFenetres::Desactiver() {
  FFenetres.clear();
  FIndiceActive = -1;
  const QWidget* active = QApplication::activeWindow();
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!EstFormulaire(fenetre) || !fenetre->isVisible() || !fenetre->isEnabled()) continue;
    if (auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(fenetre); requete && requete->ResterActive())
      continue;
    if (fenetre == active) FIndiceActive = static_cast<int32_t>(FFenetres.size());
    FFenetres.append(TFenetreDesactivee{fenetre, fenetre->focusWidget()});
  }
  for (const TFenetreDesactivee& desactivee : FFenetres) desactivee.Fenetre->setEnabled(false);
}

void TDesactivateurFenetres::Reactiver() {
  for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it) {
    if (!it->Fenetre) continue;
    it->Fenetre->setEnabled(true);
    // The control keeps its focus only if it is still there, usable, and in that window.
    if (it->Focus && it->Focus->window() == it->Fenetre && it->Focus->isEnabled() && it->Focus->isVisible() &&
        !it->Fenetre->focusWidget())
      it->Focus->setFocus(Qt::OtherFocusReason);
  }
  if (FIndiceActive != -1 && FFenetres[FIndiceActive].Fenetre) FFenetres[FIndiceActive].Fenetre->activateWindow();
  FFenetres.clear();
  FIndiceActive = -1;
}

namespace {

class TListeFenetresDesactiveesQt : public TListeFenetresDesactivees {
 public:
  TDesactivateurFenetres Desactivateur;
};

}  // namespace

std::unique_ptr<TListeFenetresDesactivees> TAttenteApplicationFenetres::DesactiverFenetres() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto liste = std::make_unique<TListeFenetresDesactiveesQt>();
  liste->Desactivateur.Desactiver();
  return liste;
}

void TAttenteApplicationFenetres::ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> liste) {
  if (auto* fenetres = dynamic_cast<TListeFenetresDesactiveesQt*>(liste.get())) fenetres->Desactivateur.Reactiver();
}

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres() {
  return IPtr<IDesactivateurFenetres>(CreerInterface<TDesactivateurFenetres>());
}

void DessinerContourConception(ICanvas& ACanvas, const QWidget* AControle, uint8_t AOptions, TAlignment AAlignement,
                               TVerticalAlignment AAlignementVertical) {
  if (!AControle) return;
  TRect r{0, 0, AControle->width(), AControle->height()};
  ACanvas.Pen.Color = clGrayText;
  ACanvas.Pen.Style = TPenStyle::psDot;
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  ACanvas.Font.Color = clGrayText;
  ACanvas.Font.Style = TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline};
  if ((AOptions & ContourSansTexteSiEnfants) && !AControle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
    return;
  r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  QString texte;
  if (AOptions & ContourNomEtClasse)
    texte = Format(u"%s: %s", {AControle->objectName(), QString::fromLatin1(AControle->metaObject()->className())});
  if (AOptions & ContourPositionEtTaille)
    texte += Format(u", Left: %d, Top: %d, Width: %d, Height: %d",
                    {AControle->x(), AControle->y(), AControle->width(), AControle->height()});
  if (texte.isEmpty()) return;
  if (AAlignementVertical != TVerticalAlignment::taAlignTop) {
    TRect mesure = r;
    ACanvas.DrawText(texte, mesure, DT_WORDBREAK | DT_LEFT | DT_TOP | DT_CALCRECT);
    if (AAlignementVertical == TVerticalAlignment::taAlignBottom)
      r.Top = r.Bottom - mesure.Height();
    else
      r.Top += (r.Height() - mesure.Height()) / 2;
  }
  const uint32_t horizontal = AAlignement == TAlignment::taRightJustify ? DT_RIGHT
                              : AAlignement == TAlignment::taCenter     ? DT_CENTER
                                                                        : DT_LEFT;
  ACanvas.DrawText(texte, r, DT_WORDBREAK | horizontal);
}
