// The readers of the administration of the machine: the "CAW3" line of the elevated mode and the HTTP server
// configuration store's text, and the SDDL of a reservation put in words. The first byte chooses the reader; the
// rest is the text (UTF-8) or the bytes. The first byte 0x7F gives the rest to the elevated mode's input, 0x7E
// gives a reservation's SDDL to the access-control editor's reading and writing.

#include "Application/Systeme/EditeurSddl.h"
#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Systeme/AdminConfigHttp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void LigneCaw3(const QByteArray& octets) {
  const TypeParamConfigAdminWindows p = TypeParamConfigAdminWindows::DepuisChaine(QString::fromUtf8(octets));
  // What reads writes back to a line that reads the same, with no path a reading refuses.
  if (TypeParamConfigAdminWindows::DepuisChaine(p.EnChaine()) != p) std::abort();
  for (const QString* chemin : {&p.DossierConfig, &p.ServiceWindows.Executable})
    if (!chemin->isEmpty() && !EstCheminAbsoluSansRemontee(*chemin)) std::abort();
}

// The elevated mode's standard input: one whole record, or "Paramètre incorrect" and nothing.
constexpr uint8_t SelecteurEntreeModeEleve = 0x7F;

void EntreeModeEleve(const QByteArray& octets) {
  TypeParamConfigAdminWindows p;
  try {
    p = LireEntreeConfigAdminWindows(octets);
  } catch (const Exception& e) {
    if (e.Message() != ParamConfigAdminWindows_RS_ParametreIncorrect.Texte()) std::abort();
    return;
  }
  if (LireEntreeConfigAdminWindows(EcrireEntreeConfigAdminWindows(p)) != p) std::abort();
  for (const QString* chemin : {&p.DossierConfig, &p.ServiceWindows.Executable})
    if (!chemin->isEmpty() && !EstCheminAbsoluSansRemontee(*chemin)) std::abort();
}

constexpr uint8_t SelecteurEditeurSddl = 0x7E;

// The accounts of a text that reads as SDDL, written back as the editor does: a text that reads as SDDL again,
// with the same accounts (one left without any right drops out, as in the editor).
void EditeurSddl(const QByteArray& octets) {
  const QString sddl = QString::fromUtf8(octets);
  QList<TypeCompteSddl> comptes;
  try {
    comptes = TEditeurSddl::ComptesSddl(sddl);
  } catch (const Exception&) {
    return;
  }
  comptes.removeIf([](const TypeCompteSddl& c) { return c.Autorise == 0 && c.Refuse == 0; });
  const QString reecrit = TEditeurSddl::SddlAvecComptes(sddl, comptes);
  QList<TypeCompteSddl> relus;
  try {
    relus = TEditeurSddl::ComptesSddl(reecrit);
  } catch (const Exception&) {
    std::abort();
  }
  // Denials come first once written: the accounts may come in another order.
  const auto parTitulaire = [](const TypeCompteSddl& a, const TypeCompteSddl& b) { return a.Titulaire < b.Titulaire; };
  std::sort(comptes.begin(), comptes.end(), parTitulaire);
  std::sort(relus.begin(), relus.end(), parTitulaire);
  if (relus.size() != comptes.size()) std::abort();
  for (qsizetype i = 0; i < comptes.size(); ++i)
    if (relus[i].Titulaire != comptes[i].Titulaire || relus[i].Autorise != comptes[i].Autorise ||
        relus[i].Refuse != comptes[i].Refuse)
      std::abort();
}

void MagasinServeurHttp(const QByteArray& octets) {
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  TAdminConfigHttp::LireTexteConfiguration(octets, reservations, liaisons);
  // What was read is written and read back to as many entries.
  QList<TypeReservationUrl> relues;
  QList<TypeLiaisonCertificat> reliees;
  TAdminConfigHttp::LireTexteConfiguration(TAdminConfigHttp::TexteConfiguration(reservations, liaisons), relues, reliees);
  if (relues.size() != reservations.size() || reliees.size() != liaisons.size()) std::abort();
  TAdminConfigHttp::TrierListeReservationsUrl(reservations);
  TAdminConfigHttp::DroitsEnClair(reservations, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  if (donnees[0] == SelecteurEntreeModeEleve) {
    EntreeModeEleve(octets);
    return 0;
  }
  if (donnees[0] == SelecteurEditeurSddl) {
    EditeurSddl(octets);
    return 0;
  }
  try {
    switch (donnees[0] % 3) {
      case 0: LigneCaw3(octets); break;
      case 1: MagasinServeurHttp(octets); break;
      default: TAdminConfigHttp::SddlEnClair(QString::fromUtf8(octets), donnees[0] & 0x80); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
