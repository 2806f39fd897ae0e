/*
 * Checks spelling through Hunspell functions loaded at run time and keeps the list of languages
 * the user can choose from. A scan records the system's dictionaries in a map, then merges them
 * with the folders of the spelling folder into the language list. ChargerDictionnaire looks a
 * language up in that map, so a scan must come before a load. A successful load replaces the
 * Hunspell handle and the active entry together, and checking and suggesting return false while
 * there is no handle. User words and ignored words live in the handle's memory, so each load adds
 * them again.
 */
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Affichage/Orthographe/QzWineTalmeoSpellChecker.h"
#include "Plateforme/BibliothequeDifferee.h"
#include "Plateforme/Format.h"
#include "Plateforme/LanguesInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBoundaryFinder>

#include <hunspell/hunspell.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// The spelling library is opened at the first dictionary loaded, not with the program: the console's first window
// checks no text. Its C interface, whose functions a table holds; without the library no dictionary loads, as one
// that cannot be read, and the language is said unavailable when the user chooses it.
struct TFonctionsHunspell {
  // True only when every function below was found; the pointers may be called only then, which
  // ChargerDictionnaire tests before it makes a checker.
  bool Chargees = false;
  // decltype takes the signature from the Hunspell header without evaluating the expression, so
  // the program does not need the library at link time.
  decltype(&::Hunspell_create) create = nullptr;
  decltype(&::Hunspell_destroy) destroy = nullptr;
  decltype(&::Hunspell_get_dic_encoding) get_dic_encoding = nullptr;
  decltype(&::Hunspell_spell) spell = nullptr;
  decltype(&::Hunspell_suggest) suggest = nullptr;
  decltype(&::Hunspell_free_list) free_list = nullptr;
  decltype(&::Hunspell_add) add = nullptr;
};

const TFonctionsHunspell& FonctionsHunspell() {
  // The initialiser of a local static runs once, at the first call. A failure is kept as well: a
  // library absent at that moment is not looked for again before the program restarts.
  static const TFonctionsHunspell fonctions = [] {
    // Static so that it outlives the lambda: the pointers taken from it are used for the rest of
    // the run.
    static const TBibliothequeDifferee b("libhunspell-1.7.so.0");
    TFonctionsHunspell f;
    // The chain stops at the first function not found; the pointers after it stay null and
    // Chargees stays false.
    f.Chargees = b.Charger("Hunspell_create", f.create) && b.Charger("Hunspell_destroy", f.destroy) &&
                 b.Charger("Hunspell_get_dic_encoding", f.get_dic_encoding) && b.Charger("Hunspell_spell", f.spell) &&
                 b.Charger("Hunspell_suggest", f.suggest) && b.Charger("Hunspell_free_list", f.free_list) &&
                 b.Charger("Hunspell_add", f.add);
    return f;
  }();
  return fonctions;
}

}  // namespace

// One loaded Hunspell dictionary with the converters of its encoding; made only once the library is loaded.
struct TMSTalmeoSpellChecker::TCorrecteurHunspell {
  // ABase is a path without extension: "/usr/share/hunspell/fr_FR" opens "fr_FR.aff" and
  // "fr_FR.dic" in that folder. The functions must be loaded already, since the handle is created
  // in the initialiser list.
  explicit TCorrecteurHunspell(const QString& ABase)
      : F(FonctionsHunspell()),
        Poignee(F.create(QFile::encodeName(ABase + QStringLiteral(".aff")).constData(),
                         QFile::encodeName(ABase + QStringLiteral(".dic")).constData())) {
    // Hunspell takes and returns bytes in the dictionary's own encoding, so its name decides how
    // every word is converted in both directions.
    const QByteArray nom(F.get_dic_encoding(Poignee));
    Utf8 = nom.compare("UTF-8", Qt::CaseInsensitive) == 0;
    if (!Utf8) {
      Encodeur = QStringEncoder(nom.constData());
      Decodeur = QStringDecoder(nom.constData());
      // An encoding name that Qt does not know gives an invalid converter. Latin-1 then serves
      // both ways, so that words going in and suggestions coming out use the same table.
      if (!Encodeur.isValid() || !Decodeur.isValid()) {
        Encodeur = QStringEncoder(QStringConverter::Latin1);
        Decodeur = QStringDecoder(QStringConverter::Latin1);
      }
    }
  }
  ~TCorrecteurHunspell() { F.destroy(Poignee); }
  // Two copies would destroy the same handle twice.
  TCorrecteurHunspell(const TCorrecteurHunspell&) = delete;
  TCorrecteurHunspell& operator=(const TCorrecteurHunspell&) = delete;

  QByteArray Octets(const QString& AMot) { return Utf8 ? AMot.toUtf8() : QByteArray(Encodeur.encode(AMot)); }
  QString Texte(const char* AOctets) {
    return Utf8 ? QString::fromUtf8(AOctets) : QString(Decodeur.decode(QByteArrayView(AOctets)));
  }
  // The word enters the handle's memory and no file; it is lost with the handle, which is why the
  // owner keeps its own lists of words.
  void Ajouter(const QString& AMot) {
    if (!AMot.isEmpty()) F.add(Poignee, Octets(AMot).constData());
  }
  bool Correct(const QString& AMot) { return F.spell(Poignee, Octets(AMot).constData()) != 0; }
  QStringList Suggestions(const QString& AMot) {
    char** liste = nullptr;
    const int nombre = F.suggest(Poignee, &liste, Octets(AMot).constData());
    QStringList suggestions;
    for (int i = 0; i < nombre; ++i) suggestions.append(Texte(liste[i]));
    // The library allocated the list, so it goes back through the library's own function with the
    // count it came with. The texts have been converted to QString by then and do not depend on
    // it.
    if (liste != nullptr) F.free_list(Poignee, &liste, nombre);
    return suggestions;
  }

  // Declared before Poignee: members are initialised in the order of declaration, and the handle
  // is created through F.
  const TFonctionsHunspell& F;
  Hunhandle* Poignee;
  bool Utf8 = true;
  QStringEncoder Encodeur;
  QStringDecoder Decodeur;
};

namespace {

const QString NomFichierDictionnaireUtilisateur = QStringLiteral("default.dic");

// "fr_FR", "fr-fr" → "FR-FR".
QString CleTag(const QString& ATag) { return ATag.toUpper().replace(u'_', u'-'); }

QString PremiereLangueInterface() {
  const QStringList langues = LanguesInterfaceUtilisateur();
  return langues.isEmpty() ? QString() : langues.first().toUpper();
}

bool EstCaractereMot(QChar c) { return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing; }

struct TMotTexte {
  qsizetype Debut;
  qsizetype Longueur;
};

// The words of a text: the word segments of the text, those joined by a hyphen taken as one word as
// Hunspell reads them ("peut-être").
QList<TMotTexte> MotsDuTexte(const QString& ATexte) {
  QList<TMotTexte> mots;
  QTextBoundaryFinder chercheur(QTextBoundaryFinder::Word, ATexte);
  qsizetype debut = 0;
  while (chercheur.toNextBoundary() >= 0) {
    const qsizetype fin = chercheur.position();
    const QStringView segment = QStringView(ATexte).sliced(debut, fin - debut);
    if (std::any_of(segment.begin(), segment.end(), EstCaractereMot)) {
      if (!mots.isEmpty()) {
        TMotTexte& precedent = mots.last();
        const qsizetype finPrecedent = precedent.Debut + precedent.Longueur;
        // In "peut-être" the segments are "peut" (0 to 4), "-" and "être" (5 to 9). The hyphen
        // alone is no word, and at "être" the previous word ends at 4, one before 5, with a hyphen
        // there: its length becomes 9. Two hyphens in a row leave two words.
        if (finPrecedent + 1 == debut && ATexte.at(finPrecedent) == u'-') {
          precedent.Longueur = fin - precedent.Debut;
          debut = fin;
          continue;
        }
      }
      mots.append({debut, fin - debut});
    }
    debut = fin;
  }
  return mots;
}

// An empty view gives true.
bool SeulementDesBlancs(QStringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](QChar c) { return c.isSpace(); });
}

// ICU and Qt both hold UTF-16 units, so the buffer is read as it is. The length is passed because
// the buffer need not end with a zero.
QString TexteIcu(const icu::UnicodeString& ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.getBuffer()), ATexte.length());
}

}  // namespace

TMSTalmeoSpellChecker::TMSTalmeoSpellChecker(const QString& ADossierOrthographe, const QStringList& ADossiersHunspell)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FDossierOrthographe(ADossierOrthographe.isEmpty() ? DossierOrthographeUtilisateur() : ADossierOrthographe),
      FDossiersHunspell(ADossiersHunspell.isEmpty() ? DossiersHunspellSysteme() : ADossiersHunspell) {
  // Paths are built by plain concatenation of folder, tag and file name, so the separator must be
  // there before the first scan.
  if (!FDossierOrthographe.endsWith(u'/')) FDossierOrthographe += u'/';
  // Option 1 puts the interface language at the head of the list. With no known tag, each language
  // found makes a new entry.
  ExplorerDictionnaires(1, {});
  FEtatActivation = 1;
  ChoisirDictionnaireParDefaut();
}

TMSTalmeoSpellChecker::~TMSTalmeoSpellChecker() {
  FCorrecteur.reset();
  // FDictionnaires owns its entries; FDictionnaire merely points at one of them and is not deleted
  // on its own.
  qDeleteAll(FDictionnaires);
}

QString TMSTalmeoSpellChecker::DossierOrthographeUtilisateur() {
  QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dossier.isEmpty()) dossier = QDir::homePath();
  return dossier + QStringLiteral("/Spelling/");
}

QStringList TMSTalmeoSpellChecker::DossiersHunspellSysteme() {
  // The order counts: when two folders hold the same tag, RecenserDictionnairesSysteme keeps the
  // one found first.
  return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
          QStringLiteral("/usr/share/myspell/dicts")};
}

// ICU parses the tag, and a tag that fails, or holds no language code, gives an empty name.
// "fr_FR" is read as "fr-FR" and gives the language with its region in brackets.
QString TMSTalmeoSpellChecker::NomAfficheLangue(const QString& ATag) {
  if (ATag.isEmpty()) return {};
  UErrorCode statut = U_ZERO_ERROR;
  const QByteArray tag = ATag.toLatin1().replace('_', '-');
  const icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), statut);
  if (U_FAILURE(statut) || locale.isBogus() || *locale.getLanguage() == 0) return {};
  const icu::Locale francais("fr");
  icu::UnicodeString langue;
  locale.getDisplayLanguage(francais, langue);
  // ICU answers the code itself for a language it does not know.
  if (TexteIcu(langue) == QLatin1StringView(locale.getLanguage())) return {};
  icu::UnicodeString nom;
  locale.getDisplayName(francais, nom);
  return TexteIcu(nom).trimmed();
}

void TMSTalmeoSpellChecker::SetEtatActivation(int32_t AEtat) {
  FEtatActivation = AEtat;
  if (FPersistance) FPersistance->EcrireEtatActivation(AEtat);
}

QString TMSTalmeoSpellChecker::GetNomLangueAffiche() {
  if (RestrictionsApiWindows().SpellCheckerFactoryErreurCOM || !FDictionnaire) return {};
  return FDictionnaire->UIName;
}

QString TMSTalmeoSpellChecker::GetNomLangue() {
  if (RestrictionsApiWindows().SpellCheckerFactoryErreurCOM || !FDictionnaire) return {};
  return FDictionnaire->DictLangName;
}

// The name must equal DictLangName exactly, case and separator included. Nothing is returned: a
// caller learns whether the load succeeded by reading the active language afterwards.
void TMSTalmeoSpellChecker::ChoisirLangue(const QString& ANomLangue) {
  for (TFileDicObj* dico : std::as_const(FDictionnaires)) {
    if (dico->DictLangName == ANomLangue) {
      ChargerDictionnaire(dico);
      return;
    }
  }
}

bool TMSTalmeoSpellChecker::EstPret() { return FCorrecteur != nullptr; }

bool TMSTalmeoSpellChecker::GetDictionnaires(TListeFileDicObj*& AListe) {
  // The caller gets the checker's own list, not a copy: a later scan changes it, and its entries
  // are freed by the destructor here.
  AListe = &FDictionnaires;
  return true;
}

void TMSTalmeoSpellChecker::AjouterMot(const QString& AMot) {
  if (!FCorrecteur || !FDictionnaire || AMot.isEmpty()) return;
  // The handle learns the word at once, so it is accepted from now on even when the file already
  // holds it.
  FCorrecteur->Ajouter(AMot);
  if (FDictionnaire->FileLines.contains(AMot)) return;
  FDictionnaire->FileLines.append(AMot);
  // A language known only from a system dictionary may have no folder in the spelling folder yet,
  // so it is created before the save.
  QDir().mkpath(QFileInfo(FDictionnaire->FilePath).absolutePath());
  FDictionnaire->SaveDicAvecEnTete();
}

bool TMSTalmeoSpellChecker::Suggerer(const QString& AMot, QStringList& ASuggestions) {
  ASuggestions.clear();
  if (!FCorrecteur) return false;
  ASuggestions = FCorrecteur->Suggestions(AMot);
  return !ASuggestions.isEmpty();
}

// Each word is reported at most once, a spelling error before a repetition. In "le le chat" the
// second "le" starts at 3, equals the previous word and has only a space before it: it is reported
// with Start 3, Length 2 and the delete action. The comparison ignores case, and positions count a
// CR LF pair as one character.
bool TMSTalmeoSpellChecker::Verifier(const QString& ATexte, QList<TSpellingErrorRec>& AErreurs) {
  AErreurs.clear();
  if (!FCorrecteur) return false;
  // An editor counts a line break as one character.
  QString texte = ATexte;
  texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  QString precedent;
  qsizetype finPrecedent = -1;
  for (const TMotTexte& mot : MotsDuTexte(texte)) {
    const QString chaine = texte.sliced(mot.Debut, mot.Longueur);
    const QString minuscules = chaine.toLower();
    int32_t action = CORRECTIVE_ACTION_NONE;
    if (!FCorrecteur->Correct(chaine)) {
      action = CORRECTIVE_ACTION_GET_SUGGESTIONS;
    } else if (finPrecedent >= 0 && minuscules == precedent &&
               SeulementDesBlancs(QStringView(texte).sliced(finPrecedent, mot.Debut - finPrecedent))) {
      action = CORRECTIVE_ACTION_DELETE;
    }
    if (action != CORRECTIVE_ACTION_NONE)
      AErreurs.append({static_cast<uint32_t>(mot.Debut), static_cast<uint32_t>(mot.Longueur), action, minuscules});
    // The previous word moves on even after an error, so "le le le" reports both the second and
    // the third.
    precedent = minuscules;
    finPrecedent = mot.Debut + mot.Longueur;
  }
  return true;
}

void TMSTalmeoSpellChecker::IgnorerMots(const QStringList& AMots) {
  // The set outlives the handle: ChargerDictionnaire reads it to give the ignored words to the
  // next one.
  FMotsIgnores.insert(AMots.begin(), AMots.end());
  if (FCorrecteur)
    for (const QString& mot : FMotsIgnores) FCorrecteur->Ajouter(mot);
}

void TMSTalmeoSpellChecker::Actualiser(uint8_t AMode) {
  switch (AMode) {
    case 0:
    case 1:
      // Both modes look for new and vanished dictionaries; mode 1 adds option 2, which first reads
      // the user word files again.
      ActualiserListe(AMode == 0 ? 1 : 3);
      if (FDictionnaire && !FDictionnaire->RepertoireDicoIdentifie) {
        // The active language was not found by the scan. Clearing the pointer makes the default
        // choice start from the list, not from this entry.
        FDictionnaire = nullptr;
        ChoisirDictionnaireParDefaut();
      }
      break;
    case 2:
      FMotsIgnores.clear();
      // The ignored words are also inside the current handle, which a cleared set does not change;
      // a fresh load builds a handle without them.
      if (FDictionnaire) ChargerDictionnaire(FDictionnaire);
      break;
    default: break;
  }
}

void TMSTalmeoSpellChecker::SetPersistanceEtatActivation(
    const IPtr<IPersistanceEtatActivationCorrecteur>& APersistance) {
  FPersistance = APersistance;
  if (FPersistance) FEtatActivation = FPersistance->LireEtatActivation();
}

// Needs an installed system dictionary for the tag and the loaded library; otherwise it returns
// false and changes nothing. The user's words alone do not make a language loadable. Passing the
// active entry again is a plain reload.
bool TMSTalmeoSpellChecker::ChargerDictionnaire(TFileDicObj* ADico) {
  const auto systeme = FDictionnairesSysteme.constFind(CleTag(ADico->DictLangName));
  if (systeme == FDictionnairesSysteme.constEnd() || !FonctionsHunspell().Chargees) return false;
  // The new checker is made before the active one goes: a dictionary that cannot be read leaves it in place.
  auto correcteur = std::make_unique<TCorrecteurHunspell>(systeme.value());
  FCorrecteur = std::move(correcteur);
  FDictionnaire = ADico;
  for (const QString& mot : std::as_const(ADico->FileLines)) FCorrecteur->Ajouter(mot);
  for (const QString& mot : FMotsIgnores) FCorrecteur->Ajouter(mot);
  return true;
}

// Tries the active entry, else the entries marked as default, else a new entry for the interface
// language. The handle goes first, so if every attempt fails the checker is not ready.
void TMSTalmeoSpellChecker::ChoisirDictionnaireParDefaut() {
  FCorrecteur.reset();
  if (FDictionnaire) {
    ChargerDictionnaire(FDictionnaire);
  } else {
    for (TFileDicObj* dico : std::as_const(FDictionnaires))
      if (dico->Default) ChargerDictionnaire(dico);
  }
  if (FDictionnaire) return;
  const QString tag = PremiereLangueInterface();
  if (tag.isEmpty()) return;
  auto dico = std::make_unique<TFileDicObj>();
  dico->Default = true;
  dico->DictLangName = tag;
  const QString nom = NomAfficheLangue(tag);
  dico->UIName = nom.isEmpty() ? tag : nom;
  dico->FilePath = FDossierOrthographe + tag + u'/' + NomFichierDictionnaireUtilisateur;
  // The entry joins the list only once loaded; otherwise the unique_ptr frees it, and the active
  // pointer was not set to it.
  if (ChargerDictionnaire(dico.get())) FDictionnaires.append(dico.release());
}

void TMSTalmeoSpellChecker::ActualiserListe(uint8_t AOptions) {
  if (AOptions & 2)
    for (TFileDicObj* dico : std::as_const(FDictionnaires)) dico->LoadDic();
  QStringList connus;
  // The tags already listed are handed to the scan, which then updates their entries in place
  // instead of adding them twice.
  for (const TFileDicObj* dico : std::as_const(FDictionnaires)) connus.append(CleTag(dico->DictLangName));
  ExplorerDictionnaires(AOptions, connus);
}

// A dictionary counts only when both its files are there. "/usr/share/hunspell/fr_FR.aff" gives
// the key "FR-FR" and the value "/usr/share/hunspell/fr_FR", to which the loader adds each
// extension.
void TMSTalmeoSpellChecker::RecenserDictionnairesSysteme() {
  FDictionnairesSysteme.clear();
  for (const QString& dossier : std::as_const(FDossiersHunspell)) {
    const QFileInfoList affixes = QDir(dossier).entryInfoList({QStringLiteral("*.aff")}, QDir::Files, QDir::Name);
    for (const QFileInfo& affixe : affixes) {
      const QString base = affixe.absolutePath() + u'/' + affixe.completeBaseName();
      if (!QFileInfo(base + QStringLiteral(".dic")).isFile()) continue;
      const QString cle = CleTag(affixe.completeBaseName());
      if (!FDictionnairesSysteme.contains(cle)) FDictionnairesSysteme.insert(cle, base);
    }
  }
}

// Entries whose tag is in ATagsConnus are kept and updated, because FDictionnaire may point at one
// of them; the other languages get new entries. Bit 1 of AOptions puts a new entry for the
// interface language first.
void TMSTalmeoSpellChecker::ExplorerDictionnaires(uint8_t AOptions, const QStringList& ATagsConnus) {
  RecenserDictionnairesSysteme();
  // The languages: the folders of the spelling folder, then the system's dictionaries without one.
  QStringList dossiers = QDir(FDossierOrthographe).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  QStringList clesDossiers;
  for (const QString& dossier : std::as_const(dossiers)) clesDossiers.append(CleTag(dossier));
  QStringList systeme;
  for (auto it = FDictionnairesSysteme.cbegin(); it != FDictionnairesSysteme.cend(); ++it)
    if (!clesDossiers.contains(it.key())) systeme.append(QFileInfo(it.value()).fileName().replace(u'_', u'-'));
  // A QHash has no fixed order; sorting gives the same list at each run.
  systeme.sort();
  dossiers.append(systeme);

  const QString langueInterface = CleTag(PremiereLangueInterface());
  QStringList vus;
  for (const QString& dossier : std::as_const(dossiers)) {
    const QString nom = NomAfficheLangue(dossier);
    const QString fichier = FDossierOrthographe + dossier + u'/' + NomFichierDictionnaireUtilisateur;
    const QString cle = CleTag(dossier);
    // A folder is kept when its name is a language ICU knows, or when it holds a user dictionary
    // under any name.
    if (!nom.isEmpty() || QFileInfo(fichier).isFile()) {
      if (ATagsConnus.contains(cle)) {
        TFileDicObj* connu = nullptr;
        for (TFileDicObj* dico : std::as_const(FDictionnaires))
          if (CleTag(dico->DictLangName) == cle) connu = dico;
        // Two folders can share a key, such as "fr-FR" and "fr_FR"; the first seen gives its path
        // to the entry.
        if (connu && !vus.contains(cle)) {
          if (connu->FilePath != fichier) {
            connu->FilePath = fichier;
            connu->LoadDic();
          }
          connu->RepertoireDicoIdentifie = true;
        }
      } else {
        auto dico = new TFileDicObj;
        dico->FilePath = fichier;
        dico->LoadDic();
        // Set after LoadDic, so the tag and the name come from the scan whatever the load did to
        // them.
        dico->DictLangName = dossier;
        dico->UIName = nom;
        dico->Default = cle == langueInterface;
        if (dico->Default && (AOptions & 1))
          FDictionnaires.prepend(dico);
        else
          FDictionnaires.append(dico);
      }
    }
    vus.append(cle);
  }
  // A known language that was not seen is flagged, not deleted: Actualiser reads the flag to leave
  // a vanished active language.
  for (TFileDicObj* dico : std::as_const(FDictionnaires))
    if (ATagsConnus.contains(CleTag(dico->DictLangName)) && !vus.contains(CleTag(dico->DictLangName)))
      dico->RepertoireDicoIdentifie = false;

  // Languages sharing a display name show their tag beside it.
  QHash<QString, int> occurrences;
  // Names are counted in a first pass, since renaming while counting would hide the later
  // duplicates.
  for (const TFileDicObj* dico : std::as_const(FDictionnaires))
    if (!dico->UIName.isEmpty()) ++occurrences[dico->UIName];
  for (TFileDicObj* dico : std::as_const(FDictionnaires))
    if (occurrences.value(dico->UIName) > 1)
      dico->UIName = Format(u"%s (%s)", {dico->UIName, dico->DictLangName});
}

// Raises the flag only when no folder holds a readable .aff with its readable .dic; the first pair
// found ends the search. A flag already raised is not lowered here.
void VerifierDisponibiliteCorrecteur(const QStringList& ADossiersHunspell) {
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  if (restrictions.SpellCheckerFactoryErreurCOM) return;
  for (const QString& dossier :
       ADossiersHunspell.isEmpty() ? TMSTalmeoSpellChecker::DossiersHunspellSysteme() : ADossiersHunspell) {
    const QFileInfoList affixes = QDir(dossier).entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& affixe : affixes) {
      const QFileInfo dic(affixe.absolutePath() + u'/' + affixe.completeBaseName() + QStringLiteral(".dic"));
      if (dic.isFile() && dic.isReadable()) return;
    }
  }
  restrictions.SpellCheckerFactoryErreurCOM = true;
}

void EnregistrerCorrecteurOrthographique() {
  // Reads the flag, so the probe must have run before the registration.
  if (RestrictionsApiWindows().SpellCheckerFactoryErreurCOM)
    TSpellTalmeo::Init(CreerInterface<TWineTalmeoSpellChecker>());
  else
    TSpellTalmeo::Init(CreerInterface<TMSTalmeoSpellChecker>());
}
