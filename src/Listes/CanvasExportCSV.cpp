#include "Listes/CanvasExportCSV.h"

#include "Dessin/HtmlUtils.h"
#include "Plateforme/Rognage.h"

#include <algorithm>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool RectsSeCoupent(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// What an item asks of its quoting: how many quotes it holds, and whether it holds a control character or the
// delimiter.
struct TBesoinsItemCSV {
  qsizetype Guillemets = 0;
  bool Speciaux = false;
};

TBesoinsItemCSV BesoinsItemCSV(QStringView AItem, char16_t ADelimiteur) {
  TBesoinsItemCSV besoins;
  const char16_t* p = AItem.utf16();
  const char16_t* const fin = p + AItem.size();
#ifdef __SSE2__
  // Eight characters at a time: the items are short, but there is one per cell.
  const __m128i trente_et_un = _mm_set1_epi16(31), zero = _mm_setzero_si128();
  const __m128i guillemet = _mm_set1_epi16(u'"'), delimiteur = _mm_set1_epi16(static_cast<short>(ADelimiteur));
  __m128i speciaux = zero;
  for (; fin - p >= 8; p += 8) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i controle = _mm_cmpeq_epi16(_mm_subs_epu16(c, trente_et_un), zero);
    speciaux = _mm_or_si128(speciaux, _mm_or_si128(controle, _mm_cmpeq_epi16(c, delimiteur)));
    // Most runs hold no quote: the count, a library call where the processor's own is not assumed, is skipped.
    const auto guillemets = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(c, guillemet)));
    if (guillemets != 0) besoins.Guillemets += std::popcount(guillemets) / 2;
  }
  besoins.Speciaux = _mm_movemask_epi8(speciaux) != 0;
#endif
  // A blank calls for quotes only as the delimiter: "Salle, B12" is copied as it is between Tabs.
  for (; p != fin; ++p) {
    besoins.Guillemets += *p == u'"';
    besoins.Speciaux |= *p < 32 || *p == ADelimiteur;
  }
  return besoins;
}

bool EstChiffreTableur(QChar c) { return c >= u'0' && c <= u'9'; }

// True when the blank at APosition groups the digits: three digits follow it, and no fourth.
bool EstBlancDeGroupe(QStringView AItem, qsizetype APosition) {
  const QChar c = AItem[APosition];
  if (c != u' ' && c != QChar(0x00A0) && c != QChar(0x202F)) return false;
  if (APosition + 3 >= AItem.size()) return false;
  for (qsizetype k = 1; k <= 3; ++k)
    if (!EstChiffreTableur(AItem[APosition + k])) return false;
  return APosition + 4 == AItem.size() || !EstChiffreTableur(AItem[APosition + 4]);
}

// A number as a list shows one: a sign, digits that blanks may group by three, a decimal part after "," or ".", a
// percent sign.
bool EstNombreTableur(QStringView AItem) {
  qsizetype i = AItem.startsWith(u'-') || AItem.startsWith(u'+') ? 1 : 0;
  const qsizetype debutChiffres = i;
  while (i < AItem.size() && (EstChiffreTableur(AItem[i]) || (i > debutChiffres && EstBlancDeGroupe(AItem, i)))) ++i;
  if (i == debutChiffres) return false;
  if (i < AItem.size() && (AItem[i] == u',' || AItem[i] == u'.')) {
    const qsizetype debutDecimales = ++i;
    while (i < AItem.size() && EstChiffreTableur(AItem[i])) ++i;
    if (i == debutDecimales) return false;
  }
  if (i < AItem.size() && AItem[i] == u'%') ++i;
  return i == AItem.size();
}

// True when a spreadsheet that opens the copy would run the item as a formula: it begins with "=", "+", "-" or "@"
// and is no number.
bool EstFormuleTableur(QStringView AItem) {
  if (AItem.isEmpty()) return false;
  const QChar premier = AItem.front();
  return (premier == u'=' || premier == u'+' || premier == u'-' || premier == u'@') && !EstNombreTableur(AItem);
}

// The item appended in place after what comes before it (its delimiter; nothing for a line's first), its quotes
// doubled as they are copied: the text grows once for both and the characters are written straight into it
// (the delimiter appended alone cost a call of its own). For a spreadsheet, an item that it would run as a formula
// gets an apostrophe before it, the sign that spreadsheets read as "this is a text".
void AjouterItemCSV(QString& ATexte, QStringView AAvant, QStringView AItem, QChar ADelimiteur, bool ATableur) {
  const TBesoinsItemCSV besoins = BesoinsItemCSV(AItem, ADelimiteur.unicode());
  const bool entreGuillemets = besoins.Speciaux || besoins.Guillemets > 0;
  const bool apostrophe = ATableur && EstFormuleTableur(AItem);
  const qsizetype debut = ATexte.size();
  ATexte.resize(debut + AAvant.size() + AItem.size() + (entreGuillemets ? besoins.Guillemets + 2 : 0) +
                (apostrophe ? 1 : 0));
  QChar* p = std::copy(AAvant.begin(), AAvant.end(), ATexte.data() + debut);
  if (!entreGuillemets) {
    if (apostrophe) *p++ = u'\'';
    std::copy(AItem.begin(), AItem.end(), p);
    return;
  }
  *p++ = u'"';
  if (apostrophe) *p++ = u'\'';
  for (const QChar c : AItem) {
    *p++ = c;
    if (c == u'"') *p++ = u'"';
  }
  *p = u'"';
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
  // A painted text is kept as it is handed when it needs no trimming: one copy less per painted cell.
  QString t = TexteCelluleRogne(ATexte);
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
                           const QStringList& AFixesDroite, bool ALigneTitre, bool ATableur) {
  if (AItems.size() == 1 && AItems.front().isEmpty()) {
    ATexte.append(QLatin1StringView("\"\""));
  } else {
    for (qsizetype i = 0; i < AItems.size(); ++i)
      AjouterItemCSV(ATexte, i > 0 ? QStringView(&ADelimiteur, 1) : QStringView(), AItems[i], ADelimiteur,
                     ATableur);
  }
  const QChar tabulation = u'\t';
  // The fixed right texts are quoted like every item: a line break or a Tab in one would split the line.
  for (qsizetype i = 0; i < AFixesDroite.size(); ++i) {
    const QChar& avant = i > 0 && ALigneTitre ? ADelimiteur : tabulation;
    AjouterItemCSV(ATexte, QStringView(&avant, 1), AFixesDroite[i], ADelimiteur, ATableur);
  }
  ATexte.append(QLatin1StringView("\r\n"));
}

QString LigneExportCSV(const QStringList& AItems, QChar ADelimiteur, const QStringList& AFixesDroite,
                       bool ALigneTitre) {
  QString ligne;
  AjouterLigneExportCSV(ligne, AItems, ADelimiteur, AFixesDroite, ALigneTitre);
  return ligne;
}
