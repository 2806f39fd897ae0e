/*
 * Turns results into text, and filters trace texts by suspension and by the last text stored under
 * their key before handing them to Montrer; results take the same path, so they share keys with
 * plain traces.
 */
#include "Serialisation/Objets/AfficheurTrace.h"

QString ResultatEnChaine(const IPtr<IResultat>& AResultat, uint8_t AOptions) {
  if (!AResultat) return QString();
  QString texte = AResultat->GetTexte();
  const QList<IPtr<IResultat>> details = AResultat->GetSousResultats();
  if (details.isEmpty()) return texte;
  if (AOptions & orcCompact) {
    QStringList textes;
    // A null detail keeps its place as an empty text: a, null, c gives "a -  - c".
    for (const IPtr<IResultat>& d : details) textes.append(d ? d->GetTexte() : QString());
    return texte + QStringLiteral(" (") + AfficheurTrace_RS_Detail.Texte() + QLatin1Char(' ') +
           textes.join(QStringLiteral(" - ")) + QLatin1Char(')');
  }
  texte += QStringLiteral("\r\n\r\n") + AfficheurTrace_RS_Detail.Texte() + QStringLiteral("\r\n");
  for (const IPtr<IResultat>& d : details) texte += QStringLiteral("\r\n") + (d ? d->GetTexte() : QString());
  return texte;
}

void TAfficheurTrace::AfficherTrace(const QString& ATitre, const QString& ATrace, const QString& ACle, bool AComparer,
                                    uint8_t AMode) {
  // Nothing is stored while suspended, so the same text can still be shown after resuming.
  if (FSuspension != 0) return;
  QString precedente;
  const auto derniere = FDerniersTextes.constFind(ACle);
  if (AComparer && derniere != FDerniersTextes.cend()) {
    if (*derniere == ATrace) return;
    // Copied before the insert below, which overwrites the stored text.
    precedente = *derniere;
  }
  FDerniersTextes.insert(ACle, ATrace);
  Montrer(ATitre, ATrace, precedente, AMode);
}

void TAfficheurTrace::AfficherResultat(const QString& ATitre, const IPtr<IResultat>& AResultat, const QString& ACle,
                                       bool AComparer, uint8_t AMode) {
  AfficherTrace(ATitre, ResultatEnChaine(AResultat, 0), ACle, AComparer, AMode);
}
