// The readers of what a user types or pastes: a web or mail link before it goes to the desktop, a telephone
// number and its dialling code, e-mail addresses and their lists, and a value shown through an edit mask. The
// first byte chooses the reader; the rest is the text (UTF-8). A link handed on is always http, https or mailto
// and carries no control character nor space; a number keeps digits only; a mask leaves no character out.

#include "Plateforme/MasqueSaisie.h"
#include "Plateforme/Rognage.h"
#include "Texte/Liens.h"
#include "Texte/NomEtAdresseEMail.h"
#include "Texte/OutilsAdresseMail.h"
#include "Texte/Telephone.h"

#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool QueDesChiffres(const QString& texte) {
  for (const QChar c : texte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

void Lien(const QString& texte) {
  const QString lien = LienOuvrable(texte);
  if (lien.isEmpty()) return;
  for (const QChar c : lien)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) std::abort();
  const QString schema = QUrl(lien).scheme();
  if (schema != u"http" && schema != u"https" && schema != u"mailto") std::abort();
  // What is handed on is handed on again unchanged.
  if (LienOuvrable(lien) != lien) std::abort();
}

void Telephone(const QString& texte) {
  const qsizetype milieu = texte.indexOf(u'|');
  const TypeTelephone telephone(texte.left(qMax<qsizetype>(milieu, 0)), texte.mid(milieu + 1));
  const QString numero = telephone.GetNumero();
  if (!QueDesChiffres(numero) || !QueDesChiffres(telephone.GetIndicatif()) ||
      numero.size() > TypeTelephone::NombreMaxChiffresNumero)
    std::abort();
  telephone.EstValide();
  if (ChiffresSeulement(telephone.NumeroFormate()) != numero) std::abort();
  telephone.IndicatifFormate();
  FormatMaskText(MasqueNumeroTelephone(), numero);
}

void Adresses(const QString& texte) {
  const bool toutes = TOutilsAdresseMail::SontCorrectementFormees(texte);
  bool chacune = true;
  for (const QString& adresse : texte.split(u';'))
    if (!TOutilsAdresseMail::EstCorrectementFormee(Trim(adresse))) chacune = false;
  if (!texte.isEmpty() && toutes != chacune) std::abort();
  const TypeNomEtAdresseEMail nom(texte.section(u'<', 0, 0), texte.section(u'<', 1));
  if (nom.Nom.contains(u'"') || nom.Nom.contains(u'<') || nom.Nom.contains(u'>')) std::abort();
  DestinatairesEnChaines({TypeNomsEtAdressesEMail{nom, nom.Dupliquer()}, {}, {nom}});
}

void Masque(const QString& texte) {
  const qsizetype milieu = texte.indexOf(u'|');
  const QString valeur = texte.mid(milieu + 1);
  const QString affiche = FormatMaskText(texte.left(qMax<qsizetype>(milieu, 0)), valeur);
  // Every character of the value that has no letter case is shown.
  for (const QChar c : valeur)
    if (c.toUpper() == c && c.toLower() == c && !affiche.contains(c)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  switch (donnees[0] % 4) {
    case 0: Lien(texte); break;
    case 1: Telephone(texte); break;
    case 2: Adresses(texte); break;
    default: Masque(texte); break;
  }
  return 0;
}
