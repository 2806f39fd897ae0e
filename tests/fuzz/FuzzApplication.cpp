// The readers of the application layer that take text or bytes in memory: versions (text, compact bytes, the
// formatter's form), the rights texts (SDDL) and the command line, which also goes through the console's choice
// of mode and its switches (the remote server, the suffix of its settings file). The first byte chooses the
// reader; the rest is the bytes, the text (UTF-8) or the arguments (separated by zero bytes).

#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Version.h"
#include "Console/ApplicationAdminServeur.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Versions(uint8_t choix, const QByteArray& octets) {
  switch (choix % 3) {
    case 0: {
      TypeVersion version;
      if (TypeVersion::TryDepuisChaine(QString::fromUtf8(octets), version)) {
        // The text of a version reads back as the same version.
        TypeVersion relue;
        if (!TypeVersion::TryDepuisChaine(version.EnChaine(), relue) || relue != version) std::abort();
      } else if (!version.EstVide()) {
        std::abort();
      }
      break;
    }
    case 1: {
      const TypeVersion version = TypeVersion::DepuisOctets(octets);
      if (TypeVersion::DepuisOctets(version.EnOctets()) != version) std::abort();
      break;
    }
    default: {
      QBuffer flux;
      flux.setData(octets);
      flux.open(QIODevice::ReadOnly);
      const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
      TypeVersion version;
      version.Deserialiser(static_cast<IBinaryFormatter*>(formateur.get()));
      break;
    }
  }
}

void LigneDeCommande(const QByteArray& octets) {
  QStringList arguments;
  for (const QByteArray& argument : octets.split('\0')) arguments.append(QString::fromUtf8(argument));
  TLigneDeCommande::DefinirArguments(arguments);
  const int compte = TLigneDeCommande::ParamCount();
  if (compte < 0 || compte >= arguments.size() + 1) std::abort();
  for (int i = -1; i <= compte + 1; ++i) {
    const QString param = TLigneDeCommande::ParamStr(i);
    TLigneDeCommande::IemeParametreEst(i, QStringLiteral("instance"));
    TLigneDeCommande::ParametreEstUneOption(param);
  }
  QString valeur;
  for (const char* commutateur : {"instance", "env", "ForcerSuffixeXFCGApp", "-serveur", ""}) {
    TLigneDeCommande::ParametrePresent(QString::fromLatin1(commutateur));
    TLigneDeCommande::ValeurParam(QString::fromLatin1(commutateur), valeur);
  }
}

// The console's reading of the same arguments: a known mode, a remote server only with an address and a port that
// is one, a settings file that stays a plain name of the data folder. Refusals are clear errors.
void ChoixDeLaConsole() {
  const TypeModeApplication mode = ModeApplication();
  if (mode > maConsole) std::abort();
  if (TLigneDeCommande::ParamStr(1) == QLatin1String("CONFIG_ADMIN_WINDOWS") && mode != maConfigAdminWindows)
    std::abort();
  try {
    const TypeInfosAdministrationADistance infos = LireInfosAdministrationADistance();
    if (infos.Active_MonoServeur &&
        (infos.PortServeur == 0 || infos.AdresseServeur.isEmpty() || TLigneDeCommande::ParametreEstUneOption(infos.AdresseServeur)))
      std::abort();
    if (!infos.Active_MonoServeur && (infos.PortServeur != 0 || !infos.AdresseServeur.isEmpty())) std::abort();
  } catch (const Exception& e) {
    if (e.Message().isEmpty()) std::abort();
  }
  try {
    if (!EstNomSimple(TPersistanceParametresApplicatif::NomFichierModule())) std::abort();
  } catch (const EPersistanceParametres& e) {
    if (e.Message().isEmpty()) std::abort();
  }
}

void ArgumentsConsole(const QByteArray& octets) {
  struct TOubli {
    ~TOubli() { TLigneDeCommande::OublierArguments(); }
  } oubli;
  LigneDeCommande(octets);
  ChoixDeLaConsole();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  try {
    switch (donnees[0] % 5) {
      case 0: Versions(donnees[0] / 5, octets); break;
      case 1: {
        const IPtr<IDroitsWindows> droits = CreerDroitsWindows(QString::fromUtf8(octets), donnees[0] & 0x80);
        if (!droits || !droits->GetAttributsSecurite()) std::abort();
        break;
      }
      case 2: TexteDroitsSddl(QString::fromUtf8(octets)); break;
      default: ArgumentsConsole(octets); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
