/*
 * Builds the table of multilingual texts and answers lookups from it. Construire fixes the
 * language list first, since an entry's arrays are sized and indexed by it, then reads a base per
 * language, and last the names table, which links identities to entries and fills in the French
 * that the bases left undefined. A lookup, by key or by identity, reaches an entry, which picks
 * its text from the calling thread's preferences at that moment, so no chosen language is stored.
 * The singleton at the end builds the dictionary once, outside its own lock, and answers none
 * while that is under way.
 */
#include "Application/Langues/Traduction.h"

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/LigneDeCommande.h"
#include "Application/ModuleRessources.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Balisage/EntiteSgml.h"
#include "Texte/Balisage/FragmentSgml.h"
#include "Texte/Traces/GestionnaireAssertion.h"

#include <QMutexLocker>
#include <QtAlgorithms>
#include <utility>
#include <atomic>

namespace {
const QByteArray NomRessourceBases = QByteArrayLiteral("CHAINES");
const QString MarqueurSansPrefixe = QStringLiteral("_RS_SP_");

// The key lower-cased as QString::toLower does it. The names are ASCII: their letters are lowered here at once,
// without the Unicode tables, straight from the base's text; a name with any other character goes through them.
QString CleMinuscule(QStringView ACle) {
  // Left uninitialised because the loop writes every character before the return; a key with a
  // character from 0x80 up abandons this buffer for the Unicode path. "Unite_RS_Texte" becomes
  // "unite_rs_texte", and an empty key stays empty.
  QString cle(ACle.size(), Qt::Uninitialized);
  char16_t* sortie = reinterpret_cast<char16_t*>(cle.data());
  const char16_t* entree = ACle.utf16();
  for (qsizetype i = 0; i < ACle.size(); ++i) {
    const char16_t c = entree[i];
    if (c >= 0x80) return ACle.toString().toLower();
    sortie[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
  }
  return cle;
}

// Line breaks of any kind as CR LF.
QString SautsDeLigneCRLF(QString ATexte) {
  // Most texts have none: three searches and their copies saved.
  if (!ATexte.contains(u'\r') && !ATexte.contains(u'\n')) return ATexte;
  // The pairs must be reduced first: if lone CRs were turned into LF before this, "a\r\nb" would
  // become "a\n\nb" and end up with two line breaks instead of one. With this order every break is
  // a single LF when the last replacement runs.
  ATexte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  ATexte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  ATexte.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return ATexte;
}

const TEntitesXml& EntitesXml() {
  static const TEntitesXml* entites = Creer<TEntitesXml>();  // shared by every reading, never freed
  return *entites;
}
}  // namespace

// ---- TChaineMultilingue

// The texts as loaded are kept aside only once a personalisation first changes them (PersonnaliserTraductions).
TChaineMultilingue::TChaineMultilingue(const TypeListeLangues& ALangues)
    : FTraductions(ALangues.size()), FDefinies(ALangues.size(), false) {}

// An index out of range leaves AValeur untouched. For a valid index AValeur receives the stored
// text even when the result is false; it is the result that tells a translation defined as empty
// from one never given, and ChargerTableNoms relies on that.
bool TChaineMultilingue::GetTraductionDeLangue(qsizetype AIndiceLangue, QString& AValeur) const {
  if (AIndiceLangue < 0 || AIndiceLangue >= FTraductions.size()) return false;
  AValeur = FTraductions[AIndiceLangue];
  return FDefinies[AIndiceLangue];
}

void TChaineMultilingue::SetTraductionDeLangue(qsizetype AIndiceLangue, const QString& AValeur) {
  if (AIndiceLangue < 0 || AIndiceLangue >= FTraductions.size()) return;
  FTraductions[AIndiceLangue] = AValeur;
  FDefinies[AIndiceLangue] = true;
}

// Languages are compared by exact identifier: with ALangues {9, 12}, a thread that prefers 1036
// gets the text of 12 only if 12 is itself in its list or is the default. A preferred language
// whose translation is undefined is passed over, so two texts of the same dictionary can be
// answered in different languages.
QString TChaineMultilingue::GetTraduction(const TypeListeLangues& ALangues, qsizetype AIndiceLangueParDefaut,
                                          bool AAjouterPrefixe) const {
  // Leaves before the prefix is considered, and without reading the thread's preferences.
  if (ALangues.size() == 1 && !FTraductions.isEmpty()) return FTraductions.first();
  for (const uint16_t langue : LanguesPrefereesFil()) {
    const qsizetype i = ALangues.indexOf(langue);
    if (i >= 0 && i < FDefinies.size() && FDefinies[i])
      return AAjouterPrefixe ? FPrefixe + FTraductions[i] : FTraductions[i];
  }
  const QString parDefaut = AIndiceLangueParDefaut >= 0 && AIndiceLangueParDefaut < FTraductions.size()
                                ? FTraductions[AIndiceLangueParDefaut]
                                : QString();
  return AAjouterPrefixe ? FPrefixe + parDefaut : parDefaut;
}

// Works on languages alone, without looking at which texts are defined, so a given text may still
// be answered in a later language of this list. The preference list can repeat a language, hence
// the second test: preferences {1036, 12, 9, 12} over the languages {9, 12} give {12, 9}.
TypeListeLangues TChaineMultilingue::LanguesEvaluees(const TypeListeLangues& ALangues,
                                                     qsizetype AIndiceLangueParDefaut) {
  if (ALangues.size() == 1) return ALangues;
  TypeListeLangues langues;
  for (const uint16_t langue : LanguesPrefereesFil())
    if (ALangues.contains(langue) && !langues.contains(langue)) langues << langue;
  if (langues.isEmpty() && AIndiceLangueParDefaut >= 0 && AIndiceLangueParDefaut < ALangues.size())
    langues << ALangues[AIndiceLangueParDefaut];
  return langues;
}

// std::exchange returns the former flag while setting it: false on the first call, so the answer
// is true, then true from there on.
bool TChaineMultilingue::Referencer() { return !std::exchange(FDejaReferencee, true); }

void TChaineMultilingue::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                                  qsizetype AIndiceLangue, uint16_t AIdLangue) {
  if (AIndiceLangue < 0 || AIndiceLangue >= FDefinies.size() || !FDefinies[AIndiceLangue]) return;
  // The two side arrays are sized together at the first personalisation, so that texts never
  // personalised carry no second copy; an empty FPersonnalisees means that neither exists yet.
  if (FPersonnalisees.isEmpty()) {
    FTraductionsInit.resize(FTraductions.size());
    FPersonnalisees.resize(FDefinies.size(), false);
  }
  // The first pass for a language saves the loaded text, later ones put it back before the call.
  // Without this, changes would pile up: a personalisation adding "!" to "Bonjour" would give
  // "Bonjour!!" the second time.
  if (!FPersonnalisees[AIndiceLangue]) {
    FTraductionsInit[AIndiceLangue] = FTraductions[AIndiceLangue];
    FPersonnalisees[AIndiceLangue] = true;
  } else {
    FTraductions[AIndiceLangue] = FTraductionsInit[AIndiceLangue];
  }
  APersonnalisation->PersonnaliserTraduction(FTraductions[AIndiceLangue], AIdLangue);
}

// ---- Names table

std::vector<TypeEntreeTableNoms> TableNomsProgramme() {
  // The address of the registered text serves as its identity. The dictionary uses it only as a
  // hash key and never reads through it, so a lookup must pass the address of that same object,
  // not of a copy.
  std::vector<TypeEntreeTableNoms> table;
  TRegistreTextesUtilisateur::PourChaque([&table](const TTexteUtilisateur& texte) {
    table.push_back({QString::fromLatin1(texte.Nom()), texte.TexteOriginal(), &texte});
  });
  return table;
}

// ---- TDictionnaireTraductions

TDictionnaireTraductions::TDictionnaireTraductions() : TObjetInterfacable(TLiberation::AuDernierRelease) {
  FAjouterPrefixe = TLigneDeCommande::LigneComplete().contains(QLatin1String("-NumerosClesTraduction"));
  try {
    Construire(ModuleRessourcesProgramme(), TableNomsProgramme(), true);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the entries already
    // created are freed here before the exception goes on.
    qDeleteAll(FDictParCle);
    throw;
  }
}

TDictionnaireTraductions::TDictionnaireTraductions(const TModuleRessourcesCharge* AModule,
                                                   const std::vector<TypeEntreeTableNoms>& ATable,
                                                   bool AAjouterPrefixe, bool AConstruireDefinitions)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FAjouterPrefixe(AAjouterPrefixe) {
  try {
    Construire(AModule, ATable, AConstruireDefinitions);
  } catch (...) {
    qDeleteAll(FDictParCle);
    throw;
  }
}

TDictionnaireTraductions::~TDictionnaireTraductions() { qDeleteAll(FDictParCle); }

void TDictionnaireTraductions::Construire(const TModuleRessourcesCharge* AModule,
                                          const std::vector<TypeEntreeTableNoms>& ATable,
                                          bool AConstruireDefinitions) {
  if (!AModule) throw Exception(Traduction_RS_ModuleRessourcesIntrouvable);
  FLangues = AModule->LanguesRessource(NomRessourceBases);
  // The test is for the neutral identifier 12 itself: a module with bases for 9 and 1036 only
  // gives {9, 1036, 12}, with 2 as the default index. This has to be settled before any entry is
  // created, because entries take their array sizes from FLangues.
  if (!FLangues.contains(IdLangueFrancais)) {
    FLangues << IdLangueFrancais;
    FLangueDevAjoutee = true;
  }
  FIndiceLangueParDefaut = FLangues.indexOf(IdLangueFrancais);
  // The bases name about as many texts as the table: both tables grow once.
  FDictParCle.reserve(static_cast<qsizetype>(ATable.size()));
  FDictParModuleEtIdRessource.reserve(static_cast<qsizetype>(ATable.size()));
  if (AConstruireDefinitions) ConstruireDefinitionsLangues(FLangues);
  for (qsizetype i = 0; i < FLangues.size(); ++i) {
    QByteArray contenu;
    // A French added above has no base of its own in the module; it is skipped here and its texts
    // come from the names table.
    if (AModule->TrouverRessource(NomRessourceBases, FLangues[i], contenu)) ChargerBase(i, contenu);
  }
  ChargerTableNoms(ATable);
}

TChaineMultilingue* TDictionnaireTraductions::Entree(QStringView ACle) {
  // The reference points into the hash, so it holds only until the next insertion. A missing key
  // is inserted with a null pointer, which the next line replaces: asking for a key is enough to
  // create its entry.
  TChaineMultilingue*& entree = FDictParCle[CleMinuscule(ACle)];
  if (!entree) entree = new TChaineMultilingue(FLangues);
  return entree;
}

// Goes from one key to the next by text search. For <chaine numero="412"
// cle="A_RS_B">Bonjour</chaine> the prefix is "412 ", the key A_RS_B and the text "Bonjour"; the
// position then stands after the closing tag. A key whose quote is not closed stops the reading,
// and what was read before it is kept.
void TDictionnaireTraductions::ChargerBase(qsizetype AIndiceLangue, const QByteArray& AContenu) {
  const QString texte = QString::fromUtf8(AContenu);
  const QLatin1String numero("numero=\""), cle("cle=\""), fin("</chaine>");
  qsizetype position = 0;
  // The next number at or after the position, found once and kept while the position has not passed it: searched
  // again for every element, it made the reading quadratic in a base with few numbers or none (each search ran
  // to the end of the text).
  qsizetype debutNumero = texte.indexOf(numero);
  for (;;) {
    const qsizetype debutCle = texte.indexOf(cle, position);
    if (debutCle < 0) break;
    // A number belongs to the element only when it stands before that element's key.
    QString prefixe;
    // Once a search finds no further number, debutNumero stays at -1 and is not searched again.
    if (debutNumero >= 0 && debutNumero < position) debutNumero = texte.indexOf(numero, position);
    if (debutNumero >= 0 && debutNumero < debutCle) {
      const qsizetype n = debutNumero + numero.size();
      const qsizetype finNumero = texte.indexOf(QLatin1Char('"'), n);
      // The closing quote must also come before the key, otherwise the value would run into the
      // key attribute. The blank that separates the number from the text is part of the prefix.
      if (finNumero >= 0 && finNumero < debutCle) prefixe = texte.mid(n, finNumero - n) + QLatin1Char(' ');
    }
    const qsizetype c = debutCle + cle.size();
    const qsizetype finCle = texte.indexOf(QLatin1Char('"'), c);
    if (finCle < 0) break;
    // The key read where it stands in the text; copied and decoded only when it holds a reference.
    QStringView nom = QStringView(texte).mid(c, finCle - c);
    // Declared outside the test because nom becomes a view of it; it has to live until the entry
    // has been looked up below.
    QString nomDecode;
    if (nom.contains(u'&')) {
      nomDecode = DecoderEntitesSgml(nom.toString(), EntitesXml(), false);
      nom = nomDecode;
    }
    QString traduction;
    // A "/" right after the quote closes the element. Its empty translation is still set as
    // defined, so it wins over the source text of the names table.
    if (finCle + 1 < texte.size() && texte[finCle + 1] == QLatin1Char('/')) {
      position = finCle + 2;
    } else {
      // Two characters are skipped, the key's closing quote and the ">" expected right after it.
      const qsizetype debut = finCle + 2;
      const qsizetype finElement = texte.indexOf(fin, debut);
      // An element left open ends the base: nothing after it can be told apart from its text.
      if (finElement < 0) break;
      // Kept as written, blanks at its ends included: a text made to follow another (" (serveur %s)") needs them.
      traduction = DecoderEntitesSgml(SautsDeLigneCRLF(texte.mid(debut, finElement - debut)), EntitesXml(), false);
      position = finElement + fin.size();
    }
    TChaineMultilingue* entree = Entree(nom);
    // The prefix belongs to the text and not to one language, so the base read last decides it,
    // with an empty one if its element has no number.
    if (!nom.contains(MarqueurSansPrefixe)) entree->SetPrefixe(prefixe);
    entree->SetTraductionDeLangue(AIndiceLangue, traduction);
  }
}

void TDictionnaireTraductions::ChargerTableNoms(const std::vector<TypeEntreeTableNoms>& ATable) {
  for (const TypeEntreeTableNoms& ligne : ATable) {
    TChaineMultilingue* entree = Entree(ligne.Nom);
    // Names that differ only in case share an entry, so they count as duplicates too. An entry
    // created by a base alone is not yet referenced and passes.
    if (!entree->Referencer()) throw Exception(Format(Traduction_RS_CleEnDoublon_S, {ligne.Nom}));
    if (FDictParModuleEtIdRessource.contains(ligne.IdRessource)) LeverDoublonsNonAutorises();
    FDictParModuleEtIdRessource.insert(ligne.IdRessource, entree);
    QString francais;
    if (!entree->GetTraductionDeLangue(FIndiceLangueParDefaut, francais))
      entree->SetTraductionDeLangue(FIndiceLangueParDefaut, ligne.Texte);
  }
}

TypeListeLangues TDictionnaireTraductions::GetLangues() {
  QMutexLocker verrou(&FSectionCritique);
  return FLangues;
}

TypeListeLangues TDictionnaireTraductions::GetLanguesEvaluees() {
  QMutexLocker verrou(&FSectionCritique);
  return TChaineMultilingue::LanguesEvaluees(FLangues, FIndiceLangueParDefaut);
}

// Takes the lock even though it looks like a plain read: Entree may insert into the hash.
QString TDictionnaireTraductions::GetTraductionCle(const QString& ACle) {
  QMutexLocker verrou(&FSectionCritique);
  return Entree(ACle)->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

QString TDictionnaireTraductions::GetTraductionRessource(const void* AIdRessource, bool* ATrouvee) {
  QMutexLocker verrou(&FSectionCritique);
  const TChaineMultilingue* entree = FDictParModuleEtIdRessource.value(AIdRessource, nullptr);
  // Lets the caller tell a text that is unknown here from one whose translation is empty; ATrouvee
  // may be null when the difference does not matter.
  if (ATrouvee) *ATrouvee = entree != nullptr;
  return entree ? entree->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe) : QString();
}

void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                                        uint16_t AIdLangue) {
  QMutexLocker verrou(&FSectionCritique);
  const auto appliquer = [&](qsizetype indice) {
    for (TChaineMultilingue* entree : std::as_const(FDictParCle))
      entree->PersonnaliserTraductions(APersonnalisation, indice, AIdLangue);
  };
  const qsizetype indice = FLangues.indexOf(AIdLangue);
  if (indice >= 0) appliquer(indice);
  // For 1036 the texts of 1036 and then those of 12 are handled, and the personalisation is told
  // 1036 both times. For 12 both indexes are equal and a single pass is made.
  const qsizetype indiceNeutre = FLangues.indexOf(LangueNeutre(AIdLangue));
  if (indiceNeutre >= 0 && indiceNeutre != indice) appliquer(indiceNeutre);
}

bool TDictionnaireTraductions::GetCharge() { return !FDictParCle.isEmpty() && !FDictParModuleEtIdRessource.isEmpty(); }

// ---- TSingletonDictionnaireTraductions

namespace {
struct TEtatSingleton {
  QMutex Verrou;
  IPtr<IDictionnaireTraductions> Dictionnaire;
  bool Tentee = false;
  bool EnCours = false;
};
TEtatSingleton& EtatSingleton() {
  static auto* etat = new TEtatSingleton;  // freed by nobody: texts are looked up until the end of the process
  return *etat;
}
}  // namespace

IPtr<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  auto& e = EtatSingleton();
  {
    // Held only to read and mark the state, not during the building: this mutex is not recursive,
    // and a text looked up by the building thread would block on it. Such a lookup finds EnCours
    // set and gets no dictionary.
    QMutexLocker verrou(&e.Verrou);
    if (e.Dictionnaire) return e.Dictionnaire;
    if (e.Tentee || e.EnCours || !TGestionnaireAssertion::EstThreadPrincipal()) return nullptr;
    e.Tentee = true;
    e.EnCours = true;
  }
  IPtr<IDictionnaireTraductions> dictionnaire;
  try {
    // Done before the building, since the handling of preferred languages depends on
    // RestrictionsApiWindows().
    DefinirRestrictionsApiWindows();
    dictionnaire = IPtr<IDictionnaireTraductions>(CreerInterface<TDictionnaireTraductions>());
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationTardive);
  } catch (...) {
    // Also drops a dictionary that was built but whose registration for finalisation failed.
    // Tentee stays set, so later calls answer none without trying again.
    dictionnaire = nullptr;
  }
  QMutexLocker verrou(&e.Verrou);
  e.Dictionnaire = dictionnaire;
  e.EnCours = false;
  return dictionnaire;
}

void TSingletonDictionnaireTraductions::Finaliser() {
  IPtr<IDictionnaireTraductions> dictionnaire;
  {
    auto& e = EtatSingleton();
    QMutexLocker verrou(&e.Verrou);
    // The reference is moved out under the lock and released after it, so that a destruction
    // started here does not run with Verrou held. Tentee is left as it is: a lookup after this
    // point does not rebuild the dictionary.
    dictionnaire = std::move(e.Dictionnaire);
    e.Dictionnaire = nullptr;
  }
  dictionnaire = nullptr;
  LibererChangementDeLangue();
}

// Finaliser comes first because it leaves the attempt recorded; clearing the flags afterwards lets
// the next lookup on the main thread build a new dictionary.
void TSingletonDictionnaireTraductions::Oublier() {
  Finaliser();
  auto& e = EtatSingleton();
  QMutexLocker verrou(&e.Verrou);
  e.Tentee = false;
  e.EnCours = false;
}

void VerifierDictionnaireTraductions() {
  const IPtr<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (dictionnaire && dictionnaire->GetCharge()) return;
  // The installer is told which file is at fault, and why, after the sentence itself.
  const QString erreur = ErreurChargementModuleRessources();
  if (erreur.isEmpty()) throw Exception(Traduction_RS_ModuleRessourcesIntrouvable);
  // The full stop is added only when the reason lacks one: "file not found" and "file not found."
  // both end with a single stop.
  throw Exception(Traduction_RS_ModuleRessourcesIntrouvable.Texte() + u' ' + erreur +
                  (erreur.endsWith(u'.') ? QString() : QStringLiteral(".")));
}
