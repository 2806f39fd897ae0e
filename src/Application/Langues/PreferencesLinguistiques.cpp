/*
 * Gives each thread its ordered list of preferred languages, converting between locale names,
 * 16-bit identifiers and a text of hexadecimal codes. Reading starts from the thread's list, or
 * the process's when that is empty, and adds the user's and the system's languages. Where the
 * process list is unavailable, a locked list shared by all threads replaces it and is put in front
 * of the result.
 */
#include "Application/Langues/PreferencesLinguistiques.h"

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Plateforme/Exceptions.h"
#include "Texte/GestionIcu.h"

#include <QMutex>

namespace {
struct TLanguesProcessusEmulees {
  QMutex Verrou;
  TypeListeLangues Langues;
  // Each language followed by its neutral one, prepared once so that readers only have to copy it.
  TypeListeLangues AvecNeutres;
};
TLanguesProcessusEmulees& Emulees() {
  static auto* etat = new TLanguesProcessusEmulees;  // read by every thread until the end of the process
  return *etat;
}

bool SansListeProcessus() { return RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus; }

// The identifiers of locale names; the last list converted is kept, since every text lookup asks for it.
TypeListeLangues IdentifiantsDeNoms(const QStringList& ANoms) {
  struct TCache {
    QMutex Verrou;
    QStringList Noms;
    TypeListeLangues Langues;
  };
  static auto* cache = new TCache;  // read by every thread until the end of the process
  {
    QMutexLocker verrou(&cache->Verrou);
    // An empty list bypasses the cache, whose initial state is also empty.
    if (cache->Noms == ANoms && !ANoms.isEmpty()) return cache->Langues;
  }
  TypeListeLangues langues;
  for (const QString& nom : ANoms) {
    const uint32_t id = LcidDepuisNomLocale(nom);
    if (id != 0 && id <= 0xFFFF) langues << static_cast<uint16_t>(id);
  }
  // The conversion ran unlocked, so two threads may do the same work. Names and identifiers are
  // replaced under one lock and always belong together.
  QMutexLocker verrou(&cache->Verrou);
  cache->Noms = ANoms;
  cache->Langues = langues;
  return langues;
}

void AjouterNoms(TypeListeLangues& ALangues, const QStringList& ANoms) {
  for (const uint16_t id : IdentifiantsDeNoms(ANoms))
    if (!ALangues.contains(id)) ALangues << id;
}

// The system's answer for the calling thread with the user's and the machine's fallbacks, in its text form.
QString LanguesFilAvecReplisSysteme(int& ANombre) {
  TypeListeLangues langues = LanguesInterfaceFil();
  // The process list is only a substitute for an empty thread list, while the user's and the
  // system's languages are added in both cases.
  if (langues.isEmpty()) langues = LanguesInterfaceProcessus();
  AjouterNoms(langues, LanguesInterfaceUtilisateur());
  AjouterNoms(langues, LanguesInterfaceSysteme());
  ANombre = static_cast<int>(langues.size());
  return EncoderListeLangues(langues);
}
}  // namespace

// Writes four uppercase hexadecimal digits and a null character per language, then a final null:
// 1036 gives "040C" and two nulls. An empty list gives two nulls.
QString EncoderListeLangues(const TypeListeLangues& ALangues) {
  QString texte;
  texte.reserve(ALangues.size() * 5 + 2);
  for (const uint16_t langue : ALangues) {
    texte += QStringLiteral("%1").arg(langue, 4, 16, QLatin1Char('0')).toUpper();
    texte += QChar(0);
  }
  if (ALangues.isEmpty()) texte += QChar(0);
  texte += QChar(0);
  return texte;
}

TypeListeLangues DecoderListeLangues(const QString& ATexte, int ANombre) {
  TypeListeLangues langues;
  for (int i = 0; i < ANombre; ++i) {
    // Entries are five characters apart, so the second one starts at index 5. A text shorter than
    // ANombre announces ends the loop early.
    const qsizetype debut = static_cast<qsizetype>(i) * 5;
    if (debut + 4 > ATexte.size()) break;
    bool correct = false;
    const uint32_t valeur = ATexte.mid(debut, 4).toUInt(&correct, 16);
    langues << static_cast<uint16_t>(correct ? valeur : 0);
  }
  // Walks backwards so that a removal does not shift the entries still to be examined.
  for (qsizetype i = langues.size() - 1; i >= 0; --i)
    if (LangueNeutre(langues[i]) == 0) langues.removeAt(i);
  return langues;
}

void DefinirLanguesPrefereesProcessus(const TypeListeLangues& ALangues) {
  if (!SansListeProcessus()) {
    // The round trip through text filters the list, dropping identifiers that have no neutral
    // language.
    DefinirLanguesInterfaceProcessus(DecoderListeLangues(EncoderListeLangues(ALangues), int(ALangues.size())));
    return;
  }
  TypeListeLangues avecNeutres;
  for (const uint16_t langue : ALangues) avecNeutres << langue << LangueNeutre(langue);
  {
    auto& e = Emulees();
    QMutexLocker verrou(&e.Verrou);
    e.Langues = ALangues;
    e.AvecNeutres = avecNeutres;
  }
  // The calling thread also receives the list directly; the others find the shared one through
  // LanguesPrefereesFil.
  DefinirLanguesPrefereesFil(ALangues);
}

TypeListeLangues LanguesPrefereesFilSeules() { return LanguesInterfaceFil(); }

void DefinirLanguesPrefereesFil(const TypeListeLangues& ALangues) { DefinirLanguesInterfaceFil(ALangues); }

uint16_t LangueUtilisateurParDefaut() {
  TypeListeLangues langues;
  AjouterNoms(langues, LanguesInterfaceUtilisateur());
  // 0x0409 is the last resort when none of the user's locale names gives an identifier.
  return langues.isEmpty() ? uint16_t(0x0409) : langues.first();
}

TypeListeLangues LanguesPrefereesFil() {
  int nombre = 0;
  const QString texte = LanguesFilAvecReplisSysteme(nombre);
  TypeListeLangues langues = DecoderListeLangues(texte, nombre);
  // Ensures that callers get at least one language, even when the system's lists give nothing
  // usable.
  if (langues.isEmpty()) {
    const uint16_t langue = LangueUtilisateurParDefaut();
    langues << langue;
    if (LangueNeutre(langue) != 0) langues << LangueNeutre(langue);
  }
  if (SansListeProcessus()) {
    auto& e = Emulees();
    QMutexLocker verrou(&e.Verrou);
    // The emulated list goes first and so takes priority; an identifier may then appear twice.
    langues = e.AvecNeutres + langues;
  }
  return langues;
}

// Uses neither the default language nor the emulated list, so the result can be empty.
QStringList NomsLanguesPrefereesFil() {
  int nombre = 0;
  const QString texte = LanguesFilAvecReplisSysteme(nombre);
  const TypeListeLangues langues = DecoderListeLangues(texte, nombre);
  QStringList noms;
  for (const uint16_t langue : langues) {
    try {
      const QString nom = NomLocaleDepuisLcid(langue);
      if (!nom.isEmpty() && !noms.contains(nom)) noms << nom;
    } catch (const Exception&) {
      // An identifier without a locale name has no place in a list of names.
    }
  }
  return noms;
}

// Clears only the emulated list; languages already set on a thread remain.
void OublierLanguesPrefereesProcessus() {
  auto& e = Emulees();
  QMutexLocker verrou(&e.Verrou);
  e.Langues.clear();
  e.AvecNeutres.clear();
}
