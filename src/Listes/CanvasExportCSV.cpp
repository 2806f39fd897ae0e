#include "Listes/CanvasExportCSV.h"

#include "Dessin/HtmlUtils.h"
#include "Plateforme/Rognage.h"

namespace {

bool RectsSeCoupent(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

bool ItemCSVEntreGuillemets(QStringView AItem, QChar ADelimiteur) {
  for (const QChar c : AItem)
    if (c.unicode() < 32 || c == u'"' || c == ADelimiteur) return true;
  return false;
}

// The item appended in place, its quotes doubled as they are copied.
void AjouterItemCSV(QString& ATexte, QStringView AItem, QChar ADelimiteur) {
  if (!ItemCSVEntreGuillemets(AItem, ADelimiteur)) {
    ATexte.append(AItem);
    return;
  }
  ATexte.append(u'"');
  for (qsizetype debut = 0;;) {
    const qsizetype guillemet = AItem.indexOf(u'"', debut);
    if (guillemet < 0) {
      ATexte.append(AItem.mid(debut));
      break;
    }
    ATexte.append(AItem.mid(debut, guillemet + 1 - debut));
    ATexte.append(u'"');
    debut = guillemet + 1;
  }
  ATexte.append(u'"');
}

}  // namespace

TCanvasExportCSV::TCanvasExportCSV(const ICanvas& AReference, int32_t ACellPadding, int32_t APicPadding,
                                   TModeExport AMode)
    : FFont(AReference.Font), FCellPadding(ACellPadding), FPicPadding(APicPadding), FModeExport(AMode) {
  ViderInfos();
}

void TCanvasExportCSV::ViderInfos() {
  FTextes.clear();
  FGraphic = QImage();
  FRect = TRect();
  Font = FFont;
  FMinOffset = 0;
}

void TCanvasExportCSV::PrepareNextCellExportCSV(const TRect& ARect) {
  ViderInfos();
  FCellRect = ARect;
}

QSize TCanvasExportCSV::MesurerTexte(const QString& ATexte) const {
  // Always the recording font, whatever the painting code set since.
  TCanvasExportCSV& moi = const_cast<TCanvasExportCSV&>(*this);
  const TPoliceCanevas police = moi.Font;
  moi.Font = FFont;
  const QSize taille = ICanvas::TextExtent(ATexte);
  moi.Font = police;
  return taille;
}

QSize TCanvasExportCSV::AjouterTexte(int32_t X, int32_t Y, const QString& ATexte) {
  QString t = Trim(ATexte);
  if (t.isEmpty()) return {0, 0};
  auto mesurer = [&] {
    const QSize taille = MesurerTexte(t);
    if (taille.width() > 0) UpdateRect(TRect{X, Y, X + taille.width(), Y + taille.height()});
  };
  switch (FModeExport) {
    case TModeExport::meCSV:
      FTextes = FTextes.isEmpty() ? t : Trim(FTextes) + u' ' + t;
      break;
    case TModeExport::meCalcSize:
      mesurer();
      break;
    case TModeExport::meCalcInfoCell:
      if (FEncodeHtml) t = TexteVersHtml(t);
      else mesurer();
      FTextes = FTextes.isEmpty() ? t : FTextes + u' ' + t;
      break;
    case TModeExport::meInfosCell:
      break;
  }
  return {0, 0};
}

void TCanvasExportCSV::AjouterHtml(const QString& AHtml) {
  if (FModeExport != TModeExport::meCalcInfoCell) return;
  FInfoCell.CreateHtmlStd(AHtml);
  if (!FEncodeHtml) {
    FEncodeHtml = true;
    FTextes = TexteVersHtml(FTextes);
  }
  FTextes = FTextes + u' ' + AHtml;
}

void TCanvasExportCSV::UpdateRect(const TRect& ARect) {
  if (RectVide(FRect)) {
    FRect = ARect;
    FMinOffset = ARect.Left;
    return;
  }
  if (RectsSeCoupent(ARect, FRect)) {
    const int32_t ecart = MesurerTexte(QStringLiteral("0")).height();
    const int32_t recouvrement =
        std::min(ARect.Bottom, FRect.Bottom) - std::max(ARect.Top, FRect.Top);
    FRect.Right += ARect.Width() + ecart;
    FRect.Bottom += ARect.Height() - recouvrement;
  } else {
    FRect = UnionRect(FRect, ARect);
  }
  FMinOffset = std::min(FMinOffset, ARect.Left);
}

QString TCanvasExportCSV::GetTexte() const {
  if (FModeExport == TModeExport::meCalcInfoCell && FEncodeHtml) return MarquerTexteHtml(FTextes, FRect.Width());
  return FTextes;
}

void TCanvasExportCSV::AjouterImage(const QImage& AImage) {
  const QString nom = AImage.text(QString::fromUtf16(CleImageNomRessource));
  if (nom.isEmpty()) return;
  FInfoCell.AddElementsToCell({TElementInfo::CreatePng(nom, {}, TVerticalAlignment::taVerticalCenter)},
                              FTextes.isEmpty() ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
}

void TCanvasExportCSV::Draw(int32_t X, int32_t Y, const QImage& AImage) {
  FGraphic = AImage;
  if (AImage.isNull() || (FModeExport != TModeExport::meCalcSize && FModeExport != TModeExport::meCalcInfoCell))
    return;
  UpdateRect(TRect{X, Y, X + AImage.width() + FPicPadding, Y + AImage.height()});
  AjouterImage(AImage);
}

void TCanvasExportCSV::StretchDraw(const TRect& ARect, const QImage& AImage) {
  FGraphic = AImage;
  if (AImage.isNull() || (FModeExport != TModeExport::meCalcSize && FModeExport != TModeExport::meCalcInfoCell))
    return;
  AjouterImage(AImage);
  UpdateRect(ARect);
}

void AjouterLigneExportCSV(QString& ATexte, const QStringList& AItems, QChar ADelimiteur,
                           const QStringList& AFixesDroite, bool ALigneTitre) {
  if (AItems.size() == 1 && AItems.front().isEmpty()) {
    ATexte.append(QLatin1StringView("\"\""));
  } else {
    for (qsizetype i = 0; i < AItems.size(); ++i) {
      if (i > 0) ATexte.append(ADelimiteur);
      AjouterItemCSV(ATexte, AItems[i], ADelimiteur);
    }
  }
  for (qsizetype i = 0; i < AFixesDroite.size(); ++i) {
    ATexte.append(i > 0 && ALigneTitre ? ADelimiteur : QChar(u'\t'));
    AjouterItemCSV(ATexte, AFixesDroite[i], ADelimiteur);
  }
  ATexte.append(QLatin1StringView("\r\n"));
}

QString LigneExportCSV(const QStringList& AItems, QChar ADelimiteur, const QStringList& AFixesDroite,
                       bool ALigneTitre) {
  QString ligne;
  AjouterLigneExportCSV(ligne, AItems, ADelimiteur, AFixesDroite, ALigneTitre);
  return ligne;
}
