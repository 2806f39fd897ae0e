/*
 * Settles the resource module and start-up language, then refreshes, loads and attaches the module
 * and lists the languages offered. The first call to InstanceChangementDeLangue builds the shared
 * object, whose constructor gathers every setting; ChargerModuleDeRessources then works from those
 * stored fields through a temporary TModuleDeRessources. ConstruireDefinitionsLangues comes
 * afterwards, because it needs the languages found in the loaded module. The fetcher must be
 * registered before an update can succeed. The registry functions stand apart: a language written
 * there takes effect when the constructor next reads it.
 */
#include "Application/Langues/ChangementDeLangue.h"

#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Version.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/FichiersEntiers.h"
#include "Texte/GestionIcu.h"
#include "Texte/Traces/Traceur.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>

namespace {
const QString CleLocales = QStringLiteral("\\Software\\Talmeo\\Locales");
// A language file is a few lines: anything larger is not one the installation wrote.
constexpr int64_t TailleMaximaleFichierLangues = 1024 * 1024;

// The lock guards only the pointer, which one thread may replace while another fetches it.
struct TEtatTelechargement {
  QMutex Verrou;
  IPtr<ITelechargementModuleRessources> Telechargement;
};
TEtatTelechargement& EtatTelechargement() {
  static auto* etat = new TEtatTelechargement;  // lives to the end of the process
  return *etat;
}

// Hands out the pointer itself by reference, so that callers can fill it on first use or reset it
// to null.
TChangementDeLangue*& Instance() {
  static TChangementDeLangue* instance = nullptr;
  return instance;
}

// Consulted twice: in the constructor, where it leaves the update address empty, and after a
// version mismatch, which it then lets through.
bool MiseAJourDllDesactivee() {
  QString valeur;
  return TLigneDeCommande::ValeurParam(QStringLiteral("MettreAJourDll"), valeur) && valeur == QLatin1String("faux");
}

// A text that is no whole number raises, and from the constructor that means no instance is
// created.
uint16_t Langue(const QString& ATexte) { return static_cast<uint16_t>(StrToInt(ATexte)); }

TypeRucheRegistre Ruche(bool AMachine) { return AMachine ? TypeRucheRegistre::Machine : TypeRucheRegistre::Utilisateur; }

QString PremiereMajuscule(QString ATexte) {
  if (!ATexte.isEmpty()) ATexte[0] = ATexte[0].toUpper();
  return ATexte;
}
}  // namespace

// ---- Fetcher

void DefinirTelechargementModuleRessources(const IPtr<ITelechargementModuleRessources>& ATelechargement) {
  auto& e = EtatTelechargement();
  QMutexLocker verrou(&e.Verrou);
  e.Telechargement = ATelechargement;
}

IPtr<ITelechargementModuleRessources> TelechargementModuleRessources() {
  auto& e = EtatTelechargement();
  QMutexLocker verrou(&e.Verrou);
  // The pointer is copied under the lock, so a long download runs without holding it.
  return e.Telechargement;
}

// ---- INI text

QString TypeSectionIni::Valeur(const QString& ACle) const {
  // A missing key and a key with an empty value give the same answer, and the callers treat them
  // alike.
  for (const auto& [cle, valeur] : Valeurs)
    if (cle.compare(ACle, Qt::CaseInsensitive) == 0) return valeur;
  return QString();
}

// Reads line by line, with "courante" as the index of the open section, or -1 before the first
// header. Blank lines, comments and lines that are neither a header nor a key are skipped without
// an error.
QList<TypeSectionIni> LireTexteIni(const QString& ATexte) {
  QList<TypeSectionIni> sections;
  qsizetype courante = -1;
  QString texte = ATexte;
  // A leading byte order mark would keep the first header from starting with "[", and its section
  // would be lost.
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  // The pieces are views into "texte", which must stay unchanged during the loop. Trimming each
  // one also removes the carriage return of Windows line ends.
  for (const QStringView ligneBrute : QStringView(texte).split(u'\n')) {
    const QString ligne = ligneBrute.trimmed().toString();
    if (ligne.isEmpty() || ligne.startsWith(u';')) continue;
    if (ligne.startsWith(u'[') && ligne.endsWith(u']')) {
      // A section named again goes on where it was: its keys join the first one's.
      const QString nom = ligne.mid(1, ligne.size() - 2).trimmed();
      courante = -1;
      for (qsizetype i = 0; i < sections.size() && courante < 0; ++i)
        if (sections[i].Nom.compare(nom, Qt::CaseInsensitive) == 0) courante = i;
      if (courante < 0) {
        sections.append({nom, {}});
        courante = sections.size() - 1;
      }
      continue;
    }
    const qsizetype egal = ligne.indexOf(u'=');
    // Drops keys placed before any header, lines without "=" (index -1) and lines with nothing
    // before it (index 0).
    if (courante < 0 || egal <= 0) continue;
    const QString cle = ligne.left(egal).trimmed();
    TypeSectionIni& section = sections[courante];
    const auto existante = std::find_if(section.Valeurs.begin(), section.Valeurs.end(),
                                        [&cle](const auto& v) { return v.first.compare(cle, Qt::CaseInsensitive) == 0; });
    // The first value of a repeated key wins. Only the first "=" separates, so "Cle=a=b" gives the
    // value "a=b".
    if (existante == section.Valeurs.end()) section.Valeurs.append({cle, ligne.mid(egal + 1).trimmed()});
  }
  return sections;
}

QString FichierLangues() {
  // Only the last extension is removed: "outil.v2.exe" leads to "outil.v2.lng".
  return DossierBin() + QFileInfo(CheminExecutable()).completeBaseName() + QStringLiteral(".lng");
}

// ---- TModuleDeRessources

TModuleDeRessources::TModuleDeRessources(const QString& ANomFichier, TCustomTraceur* ATraceur)
    : FNomFichier(ANomFichier), FTraceur(ATraceur) {}

void TModuleDeRessources::Tracer(const QString& ALigne) {
  if (FTraceur) FTraceur->TracerChaine(ALigne);
}

// Works in three steps: get the announced digest, compare the local file with it, and download the
// module only if they differ. Refusals and a missing fetcher raise, while a missing digest or a
// failed write returns false.
bool TModuleDeRessources::MettreAJour(const QString& ACheminMiseAJour, bool AHttpAutorise) {
  // The file name is appended as it is, so the configured address has to end with its own "/".
  const QString url = ACheminMiseAJour + QFileInfo(FNomFichier).fileName();
  Tracer(QStringLiteral("Mise à jour de ") + FNomFichier + QStringLiteral(" depuis ") + url);
  // Checked before any request goes out, so a refused address is never contacted. The refusal is
  // traced here because ChargerModuleDeRessources swallows the exception.
  if (!AHttpAutorise && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    const Exception refus(ChangementDeLangue_RS_MiseAJourNonChiffree_S, {ACheminMiseAJour});
    Tracer(refus.Message());
    throw refus;
  }
  const IPtr<ITelechargementModuleRessources> telechargement = TelechargementModuleRessources();
  if (!telechargement) throw Exception(ChangementDeLangue_RS_SansTelechargement);

  // The digest announced by the update folder: 64 hexadecimal digits, any case, blanks around them ignored.
  QByteArray corps;
  QByteArray empreinteAnnoncee;
  if (telechargement->Telecharger(url + QStringLiteral(".sha256"), corps)) {
    const QByteArray texte = corps.trimmed();
    // fromHex skips characters that are not hexadecimal, so the length alone proves nothing.
    // Converting back and comparing rejects a text such as 63 digits and a "g", since toHex can
    // never produce that "g".
    if (texte.size() == 64 && QByteArray::fromHex(texte).toHex() == texte.toLower()) empreinteAnnoncee = texte.toUpper();
  }
  bool aJour = false;
  QFile local(FNomFichier);
  // Without an announced digest, or when the local file cannot be opened, aJour stays false.
  if (!empreinteAnnoncee.isEmpty() && local.open(QIODevice::ReadOnly)) {
    QCryptographicHash empreinte(QCryptographicHash::Sha256);
    empreinte.addData(&local);
    aJour = empreinte.result().toHex().toUpper() == empreinteAnnoncee;
    // Closed before the replacement below, since Windows can refuse to replace a file that is
    // still open.
    local.close();
  }
  // The second wording also covers a digest that could not be obtained and a local file that could
  // not be read.
  Tracer(FNomFichier + (aJour ? QStringLiteral(" SHA-256 OK, pas de MAJ")
                              : QStringLiteral(" SHA-256 invalide, mise à jour nécessaire")));

  bool resultat = aJour;
  // Only a module whose digest is the one announced takes the local file's place, written whole or not at all.
  if (!aJour && !empreinteAnnoncee.isEmpty() && telechargement->Telecharger(url, corps) &&
      QCryptographicHash::hash(corps, QCryptographicHash::Sha256).toHex().toUpper() == empreinteAnnoncee) {
    // The bytes go to a temporary file that commit() renames over the module. If opening, writing
    // or committing fails, the chain stops and the old module remains.
    QSaveFile fichier(FNomFichier);
    resultat = fichier.open(QIODevice::WriteOnly) && fichier.write(corps) == corps.size() && fichier.commit();
  }
  Tracer(resultat ? FNomFichier + QStringLiteral(" est à jour")
                  : QStringLiteral("Échec de la mise à jour de ") + FNomFichier);
  return resultat;
}

// Loads on first use and keeps ownership. A failed load is not remembered, so the next call tries
// the file again.
const TModuleRessourcesCharge* TModuleDeRessources::Handle() {
  if (!FDernierHandle) FDernierHandle = TModuleRessourcesCharge::Charger(FNomFichier);
  return FDernierHandle.get();
}

// Moving out leaves FDernierHandle null, which is what makes a later Handle() reload the file.
std::unique_ptr<TModuleRessourcesCharge> TModuleDeRessources::PrendreHandle() {
  Handle();
  return std::move(FDernierHandle);
}

// Takes over the module already loaded by an earlier Handle(), if there is one, so the file is not
// loaded twice. Callers should check Handle() first, as nothing here tests for null.
void TModuleDeRessources::AttacherATousLesModules() {
  Tracer(QStringLiteral("Chargement de ") + FNomFichier);
  AttacherModuleRessources(PrendreHandle());
}

// ---- TypeDefinitionLangue

TypeDefinitionLangue TypeDefinitionLangue::Create(uint16_t AIdLangue, uint16_t AIdLangueDemarrage) {
  // Fills only what depends on the language itself. The description and the "only one" flag need
  // the complete list and are set by ConstruireDefinitionsLangues.
  TypeDefinitionLangue d;
  d.IdLangue = AIdLangue;
  d.IdLangueNeutre = LangueNeutre(AIdLangue);
  // The match is exact: another variant of the same neutral language is not marked active.
  d.Actif = AIdLangue == AIdLangueDemarrage;
  return d;
}

// ---- TChangementDeLangue

TChangementDeLangue::TChangementDeLangue() {
  // Only a regular file is read: a pipe in its place would hold the start, a device would never end.
  const QString fichierLangues = FichierLangues();
  // A read failure is not raised at this point; its cause is kept for the message thrown when no
  // module is found.
  const TLectureFichier lecture = LireFichierEntier(fichierLangues, TailleMaximaleFichierLangues);
  const QList<TypeSectionIni> sections = LireTexteIni(QString::fromUtf8(lecture.Octets));

  if (!MiseAJourDllDesactivee())
    for (const TypeSectionIni& section : sections)
      if (section.Nom.compare(QLatin1String("Configuration"), Qt::CaseInsensitive) == 0) {
        FCheminMiseAJour = section.Valeur(QStringLiteral("CheminMiseAJour"));
        FMiseAJourHttpAutorisee = section.Valeur(QStringLiteral("MiseAJourHttpAutorisee")).trimmed() == QLatin1String("1");
      }

  // Points into "sections", which must therefore stay unchanged until the constructor ends.
  const TypeSectionIni* choisie = nullptr;
  for (const TypeSectionIni& section : sections) {
    if (!section.Nom.startsWith(QLatin1String("Module_"))) continue;
    const QString candidat = QDir::cleanPath(QDir(DossierBin()).absoluteFilePath(section.Valeur(QStringLiteral("Fichier"))));
    // With an update address the file need not exist yet, since the update can bring it. Otherwise
    // a section whose file is absent is passed over for the next one.
    if (!FCheminMiseAJour.isEmpty() || QFileInfo(candidat).isFile()) {
      FNomFichierDll = candidat;
      choisie = &section;
      break;
    }
  }
  // Said with the file that should have named the module, and what is wrong with it.
  if (!choisie)
    throw Exception(ChangementDeLangue_RS_ModuleIntrouvable.Texte() + QStringLiteral(" : ") +
                    (lecture ? Format(ChangementDeLangue_RS_AucunModuleDans_S, {fichierLangues})
                             : Format(ChangementDeLangue_RS_FichierLanguesIllisible_SS,
                                      {fichierLangues, lecture.Cause(fichierLangues, TailleMaximaleFichierLangues)})));

  const QString langues = choisie->Valeur(QStringLiteral("Langues"));
  // Splitting an empty text would give one empty piece, which the number conversion rejects; hence
  // the test above.
  if (!langues.isEmpty())
    for (const QString& piece : langues.split(u',')) FLanguesLng << Langue(piece);

  QString locale;
  uint16_t langue = 0;
  // A "Locale" switch that is not a number raises instead of falling back, whereas an unreadable
  // registry value counts as absent and the next source is tried. A stored 0 counts as found and
  // ends as no start-up language.
  if (TLigneDeCommande::ValeurParam(QStringLiteral("Locale"), locale))
    FLangueDemarrage = Langue(locale);
  else if (LireLangueRegistre(false, CheminExecutable(), langue) || LireLangueRegistre(true, CheminExecutable(), langue))
    FLangueDemarrage = langue;
  else if (const QString parDefaut = choisie->Valeur(QStringLiteral("LangueParDefaut")); !parDefaut.isEmpty())
    FLangueDemarrage = Langue(parDefaut);

  // Zero means that no source gave a language, and the process list is then left untouched.
  if (FLangueDemarrage != 0) {
    TypeListeLangues preferees{FLangueDemarrage};
    // The neutral language follows as a fallback, unless the start-up language is already neutral
    // and would be listed twice.
    if (LangueNeutre(FLangueDemarrage) != FLangueDemarrage) preferees << LangueNeutre(FLangueDemarrage);
    DefinirLanguesPrefereesProcessus(preferees);
  }
}

// With an update address the module is refreshed and its version is not compared. Without one, the
// version numbers decide whether it may be loaded.
bool TChangementDeLangue::ChargerModuleDeRessources(TCustomTraceur* ATraceur) {
  TModuleDeRessources module(FNomFichierDll, ATraceur);
  if (!FCheminMiseAJour.isEmpty()) {
    try {
      // The result is ignored on purpose: whether the update worked or not, the local file is
      // loaded below if it can be.
      module.MettreAJour(FCheminMiseAJour, FMiseAJourHttpAutorisee);
    } catch (...) {
      // A failed update leaves the module as it was.
    }
  } else {
    const TypeVersion versionModule = VersionFichier(FNomFichierDll);
    // A module whose version is the single number 1 is exempt from the comparison.
    if (versionModule.Numeros != QList<uint32_t>{1}) {
      const TypeVersion versionExecutable = VersionExecutable();
      bool memes = true;
      for (int i = 0; i < 3; ++i)
        memes = memes && versionModule.GetNumeroOuZero(i) == versionExecutable.GetNumeroOuZero(i);
      if (!memes && !MiseAJourDllDesactivee()) {
        if (ATraceur)
          ATraceur->TracerChaine(
              Format(ChangementDeLangue_RS_MauvaiseVersion_SS, {versionModule.EnChaine(), versionExecutable.EnChaine()}) +
              u' ' + Format(ChangementDeLangue_RS_FichierModule_S, {FNomFichierDll}));
        return false;
      }
    }
  }
  // Loading comes first so that an unusable file returns false before anything is attached.
  if (!module.Handle()) return false;
  module.AttacherATousLesModules();
  return true;
}

// Candidates come from the language file, the start-up language and the system, in that order.
// Their order matters only between equal descriptions, because the final sort is stable.
void TChangementDeLangue::ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees) {
  TypeListeLangues langues;
  const auto ajouter = [&](uint16_t langue) {
    if (langues.contains(langue)) return;
    // A regional variant is accepted when the module holds only its neutral language, whose texts
    // can serve it.
    if (ALanguesChargees.contains(langue) || ALanguesChargees.contains(LangueNeutre(langue))) langues << langue;
  };
  for (const uint16_t langue : std::as_const(FLanguesLng)) ajouter(langue);
  if (FLangueDemarrage != 0) ajouter(FLangueDemarrage);
  for (const QString& nom : LanguesInterfaceSysteme()) {
    const uint32_t id = LcidDepuisNomLocale(nom);
    // Zero marks a name without an identifier, and a value above 0xFFFF would be cut by the 16-bit
    // type.
    if (id != 0 && id <= 0xFFFF) ajouter(static_cast<uint16_t>(id));
  }

  TypeDefinitionsLangues definitions;
  for (const uint16_t langue : std::as_const(langues))
    definitions << TypeDefinitionLangue::Create(langue, FLangueDemarrage);
  // A second pass is needed because counting the variants of a neutral language requires the full
  // list. Each entry counts itself, so a total of 1 means it is alone.
  for (TypeDefinitionLangue& d : definitions) {
    d.SeuleLangueDeCetteLangueNeutre = std::count_if(definitions.cbegin(), definitions.cend(), [&d](const auto& autre) {
                                         return autre.IdLangueNeutre == d.IdLangueNeutre;
                                       }) == 1;
    d.Description = PremiereMajuscule(d.SeuleLangueDeCetteLangueNeutre ? NomNatifLangue(d.IdLangue)
                                                                        : NomNatifAffichageLocale(d.IdLangue));
  }
  // The locale's case-sensitive comparison of the platform (ICU when the option is on).
  std::stable_sort(definitions.begin(), definitions.end(),
                   [](const auto& a, const auto& b) { return AnsiCompareStr(a.Description, b.Description) < 0; });
  // Stored only once complete, so an exception on the way leaves the previous list in place.
  FDefinitionsLangues = definitions;
}

// ---- The process's instance

TChangementDeLangue& InstanceChangementDeLangue() {
  TChangementDeLangue*& instance = Instance();
  // If the constructor throws, the pointer stays null and the next call starts over.
  if (!instance) instance = new TChangementDeLangue;
  return *instance;
}

QString NomFichierModuleLangue() { return InstanceChangementDeLangue().NomFichierDll(); }

bool ChargerModuleDeRessourcesLangue(TCustomTraceur* ATraceur) {
  return InstanceChangementDeLangue().ChargerModuleDeRessources(ATraceur);
}

void ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees) {
  InstanceChangementDeLangue().ConstruireDefinitionsLangues(ALanguesChargees);
}

TypeDefinitionsLangues DefinitionsLangues() {
  // Reads the pointer directly, so that asking for the list never triggers the constructor and its
  // possible exceptions.
  TChangementDeLangue* instance = Instance();
  return instance ? instance->DefinitionsLangues() : TypeDefinitionsLangues();
}

// The pointer is null before the destructor runs, and a second call does nothing. References
// obtained earlier become invalid, and the next use builds a new instance from the current
// settings.
void LibererChangementDeLangue() { delete std::exchange(Instance(), nullptr); }

// ---- Registry

void EcrireLangueRegistre(bool AMachine, const QString& ACheminExecutable, uint16_t AIdLangue) {
  // Stored as decimal text, the form LireLangueRegistre parses: 1036 is written "1036".
  TMagasinRegistre::EcrireValeur(Ruche(AMachine), CleLocales, ACheminExecutable, QString::number(AIdLangue));
}

// AIdLangue is assigned only on success; a missing value and one that is not a number both return
// false.
bool LireLangueRegistre(bool AMachine, const QString& ACheminExecutable, uint16_t& AIdLangue) {
  QString valeur;
  if (!TMagasinRegistre::LireValeur(Ruche(AMachine), CleLocales, ACheminExecutable, valeur)) return false;
  int32_t langue = 0;
  if (!TryStrToInt(valeur, langue)) return false;
  AIdLangue = static_cast<uint16_t>(langue);
  return true;
}

namespace {
// The key is shared by the choices of several executables, so it goes only when no value is left.
void SupprimerCleSiVide(TypeRucheRegistre ARuche) {
  if (TMagasinRegistre::NomsValeurs(ARuche, CleLocales).isEmpty()) TMagasinRegistre::SupprimerCle(ARuche, CleLocales);
}
}  // namespace

void SupprimerLangueRegistre(bool AMachine, const QString& ACheminExecutable) {
  TMagasinRegistre::SupprimerValeur(Ruche(AMachine), CleLocales, ACheminExecutable);
  SupprimerCleSiVide(Ruche(AMachine));
}

void PurgerLanguesRegistre(bool AMachine) {
  // The names are collected first, so removing values does not disturb the enumeration.
  const QStringList noms = TMagasinRegistre::NomsValeurs(Ruche(AMachine), CleLocales);
  // Each value name is an executable's full path, so a path that is no longer a regular file marks
  // a stale choice.
  for (const QString& nom : std::as_const(noms))
    if (!QFileInfo(nom).isFile()) TMagasinRegistre::SupprimerValeur(Ruche(AMachine), CleLocales, nom);
  SupprimerCleSiVide(Ruche(AMachine));
}
