// The readers of the language files: the language file (".lng") as the language switch reads it beside the
// executable, a resource module as the dictionary loads it, one translation base read alone, and the preferred
// languages carried in a remote call's annex data. The first byte chooses the reader; the rest is the input.

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/ModuleRessources.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Langues/Traduction.h"
#include "OutilsFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Each run takes one byte to pick a reader and hands that reader the remaining bytes. Two of the
// readers build a dictionary over a small fixed name table and share the same lookups; the other
// two work from a file in a temporary folder and from an in-memory formatter. A raised Exception
// is an accepted outcome, while a broken expectation calls abort, which no catch can swallow. The
// folder and the interface languages are set up once per process, and preferred languages are
// process or thread state that outlives a run.
QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

// Only the addresses serve as keys, so the equal values don't matter: two distinct objects have
// distinct addresses.
const int IdA = 0, IdB = 0;
const std::vector<TypeEntreeTableNoms> TableNoms{{QStringLiteral("Unite_RS_A"), QStringLiteral("Bonjour"), &IdA},
                                                 {QStringLiteral("Unite_RS_SP_B"), QStringLiteral("fr"), &IdB}};

// Every lookup of a built dictionary answers.
void Interroger(IDictionnaireTraductions* dictionnaire) {
  for (const TypeListeLangues& preferees : {TypeListeLangues{}, TypeListeLangues{1033}, TypeListeLangues{12}}) {
    DefinirLanguesPrefereesFil(preferees);
    dictionnaire->GetTraductionRessource(&IdA, nullptr);
    dictionnaire->GetTraductionRessource(&IdB, nullptr);
    dictionnaire->GetTraductionCle(QStringLiteral("unite_rs_a"));
    dictionnaire->GetLanguesEvaluees();
  }
  // Language 12 must be present whatever the module held, so Base puts it in both of its lists.
  if (!dictionnaire->GetLangues().contains(12)) std::abort();
}

void Lng(const QByteArray& octets) {
  const QString bin = Dossier().filePath(QStringLiteral("bin/"));
  QDir().mkpath(bin);
  DefinirCheminExecutable(bin + QStringLiteral("Console"));
  TMagasinRegistre::DefinirFichiers(Dossier().filePath(QStringLiteral("machine.json")),
                                    Dossier().filePath(QStringLiteral("utilisateur.json")));
  QFile fichier(FichierLangues());
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) std::abort();
  // Closing flushes the buffered bytes, so the reader below sees the whole input.
  fichier.close();
  try {
    TChangementDeLangue changement;
    if (changement.NomFichierDll().isEmpty()) std::abort();
    changement.ConstruireDefinitionsLangues({12, 1033});
  } catch (const Exception&) {
  }
  // Outside the try, so that it also runs after an exception and the next input starts with no
  // process preference.
  DefinirLanguesPrefereesProcessus({});
}

void Module(const QByteArray& octets) {
  QList<TypeRessourceModule> ressources;
  if (!TModuleRessourcesCharge::Decoder(octets, ressources)) return;
  // Accepted bytes must be exactly what the encoder writes, so the decoder may not tolerate a
  // second spelling of the same resources.
  if (TModuleRessourcesCharge::Encoder(ressources) != octets) std::abort();
  const TModuleRessourcesCharge module(QStringLiteral("fuzz.res"), ressources);
  try {
    const auto dictionnaire = CreerInterface<TDictionnaireTraductions>(&module, TableNoms, true);
    Interroger(dictionnaire.get());
  } catch (const Exception&) {
    // A base with a malformed entity is refused as a whole.
  }
}

// Bit 0 of choix picks the languages, bit 1 the dictionary's last argument. A first input byte of
// 14 selects this reader (14 & 3 = 2) and gives choix 3: both languages, and true.
void Base(uint8_t choix, const QByteArray& octets) {
  const TypeListeLangues langues = choix & 1 ? TypeListeLangues{1033, 12} : TypeListeLangues{12};
  QList<TypeRessourceModule> ressources;
  for (const uint16_t langue : langues) ressources.append({QByteArrayLiteral("CHAINES"), langue, octets});
  const TModuleRessourcesCharge module(QStringLiteral("fuzz.res"), ressources);
  try {
    const auto dictionnaire = CreerInterface<TDictionnaireTraductions>(&module, TableNoms, choix & 2);
    Interroger(dictionnaire.get());
  } catch (const Exception&) {
  }
}

void DonneesAnnexes(const QByteArray& octets) {
  QByteArray copie = octets;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  const auto gestion = CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>();
  try {
    const IPtr<ITransactionBackendServices> transaction = gestion->LireDonneesAnnexes(formateur->CommeIFormatter(), 0);
    if (!transaction) std::abort();
    // Set before the transaction begins, so that the check after Terminer can tell that the
    // thread's own preference came back.
    DefinirLanguesPrefereesFil({1036});
    transaction->Commencer(nullptr);
    transaction->Terminer(false);
    if (LanguesPrefereesFilSeules() != TypeListeLangues{1036}) std::abort();
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool pret = [] {
    // Fixed languages keep a run from depending on the machine's settings.
    DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {QStringLiteral("en-US")});
    return Dossier().isValid();
  }();
  if (!pret) std::abort();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  switch (choix & 3) {
    case 0:
      Lng(entree.Reste());
      break;
    case 1:
      Module(entree.Reste());
      break;
    case 2:
      // The two low bits are already spent on the choice of reader, so the shift passes on only
      // the unused ones.
      Base(choix >> 2, entree.Reste());
      break;
    default:
      DonneesAnnexes(entree.Reste());
      break;
  }
  return 0;
}
