/*
 * Cuts texts to a character limit without splitting a surrogate pair, and works out what a paste
 * may insert once its line breaks are reduced to LF.
 */
#include "CommunProduits/Affichage/Saisies/LimiteSaisieTexte.h"

#include <algorithm>

int32_t LongueurSansScinderPaire(const QString& ATexte, int32_t ALongueur) {
  int32_t n = std::clamp<int32_t>(ALongueur, 0, static_cast<int32_t>(ATexte.size()));
  if (n > 0 && n < ATexte.size() && ATexte[n - 1].isHighSurrogate() && ATexte[n].isLowSurrogate()) --n;
  return n;
}

QString CouperALaLimite(const QString& ATexte, int32_t ALimite) {
  if (ALimite <= 0 || ATexte.size() <= ALimite) return ATexte;
  return ATexte.left(LongueurSansScinderPaire(ATexte, ALimite));
}

QString SautsDeParagrapheLF(const QString& ATexte) {
  QString resultat = ATexte;
  // CR LF goes first: replacing lone CR before it would turn each pair into two breaks.
  resultat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  resultat.replace(u'\r', u'\n');
  return resultat;
}

TCollageLimite TexteAColler(const QString& APressePapier, int32_t ACompte, int32_t ALongueurSelection,
                            int32_t ALimite) {
  TCollageLimite collage{SautsDeParagrapheLF(APressePapier), false};
  if (ALimite <= 0) return collage;
  const int64_t place = int64_t{ALimite} - ACompte + ALongueurSelection;
  if (place >= collage.Texte.size()) return collage;
  collage.Tronque = true;
  // No room must be handled here, because CouperALaLimite takes 0 as no limit. With a limit of 10,
  // 8 characters present and 3 selected, 5 fit.
  collage.Texte = place <= 0 ? QString() : CouperALaLimite(collage.Texte, static_cast<int32_t>(place));
  return collage;
}
