/*
 * Gives recipient records a total order and supplies default answers for the abstract recipient.
 * The header derives equality from this order, so the chain of comparisons also decides which
 * records count as the same recipient. The text message check joins what a derived recipient
 * supplies with a number check left to TypeTelephone.
 */
#include "Impression/DestinatairesImpression.h"

#include "Texte/Coordonnees/Telephone.h"

#include <functional>

namespace {

std::strong_ordering Ordre(const QString& A, const QString& B) {
  const int c = QStringView(A).compare(QStringView(B), Qt::CaseSensitive);
  return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace

std::strong_ordering operator<=>(const TypeDestinataireImpressionCourrier& A,
                                 const TypeDestinataireImpressionCourrier& B) {
  // The first field that differs decides; later ones are read only on a tie. A field added here
  // also becomes part of the identity.
  if (auto c = A.FGenreIndividu <=> B.FGenreIndividu; c != 0) return c;
  if (auto c = Ordre(A.FNom, B.FNom); c != 0) return c;
  if (auto c = A.FNumeroRessource <=> B.FNumeroRessource; c != 0) return c;
  if (auto c = Ordre(A.FNomCible, B.FNomCible); c != 0) return c;
  if (auto c = Ordre(A.FNomClasseCible, B.FNomClasseCible); c != 0) return c;
  if (auto c = A.FNumeroEleveCible <=> B.FNumeroEleveCible; c != 0) return c;
  if (auto c = A.FEnvoyeParMail <=> B.FEnvoyeParMail; c != 0) return c;
  if (auto c = A.FNumeroSupport <=> B.FNumeroSupport; c != 0) return c;
  if (auto c = A.FPremierePagePaysage <=> B.FPremierePagePaysage; c != 0) return c;
  // The same mail-merge object or not: its address only tells them apart.
  if (std::less<const TDestinataire*>()(A.FDestinatairePublipostage, B.FDestinatairePublipostage))
    return std::strong_ordering::less;
  // std::less orders pointers to unrelated objects consistently, which the built-in < does not
  // guarantee.
  if (std::less<const TDestinataire*>()(B.FDestinatairePublipostage, A.FDestinatairePublipostage))
    return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

bool TDestinataire::SMSValide() const {
  return AccepteSMS() && EstNumeroDeTelephoneValide(TelSMSIndicatif(), TelSMSNumero());
}

bool TDestinataire::EstDestinataireRefuse(TypeCibleRapport, QList<TypeRefusDestinataire>& ARaisonsRefus) const {
  // Emptied so that reasons from an earlier call do not linger in the caller's list.
  ARaisonsRefus.clear();
  return false;
}

bool TDestinataire::TryGetInfosCible(TypeInfosCible& AInfosCible) const {
  AInfosCible = TypeInfosCible();
  return false;
}

bool TDestinataire::EstNumeroDeTelephoneValide(const QString& ATelIndicatif, const QString& ATelNumero) {
  return TypeTelephone(ATelIndicatif, ATelNumero).EstValide();
}
