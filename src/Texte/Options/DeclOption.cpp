/*
 * Walks option records through their type descriptions, without knowing their C++ types. One
 * recursive walk lists the options; another compares each sensitive field with the same field of a
 * default record and, outside developer builds, copies the default back. Both build dotted paths
 * as they descend. Notices go through one process-wide journal guarded by a mutex.
 */
#include "Texte/Options/DeclOption.h"

#include <QtGlobal>

#include <cstring>

namespace {

void Lister(PTypeInfo info, const QString& prefixe, std::vector<TDescriptionOption>& options) {
  for (const TChampInfo& champ : info->Champs) {
    const QString chemin = prefixe.isEmpty() ? champ.Nom : prefixe + u'.' + champ.Nom;
    const PTypeInfo type = champ.Type();
    // A group gets no entry of its own; its fields appear as "group.field".
    if (type && type->Kind == tkRecord) {
      Lister(type, chemin, options);
      continue;
    }
    const DeclOption* decl = champ.Attribut<DeclOption>();
    options.push_back({chemin, decl ? decl->FDescription : QString(),
                       decl && decl->InheritsFrom(DeclOptionSensible::StaticClass())});
  }
}

// Texts compare by content, since the bytes of a QString hold a pointer rather than its
// characters. Doubles compare by value, so -0.0 equals 0.0; the remaining kinds compare byte by
// byte.
bool ValeursEgales(PTypeInfo type, const void* a, const void* b) {
  if (type->Kind == tkUString) return *static_cast<const QString*>(a) == *static_cast<const QString*>(b);
  if (type->Kind == tkFloat && type->FloatType == ftDouble)
    return *static_cast<const double*>(a) == *static_cast<const double*>(b);
  return std::memcmp(a, b, static_cast<size_t>(type->Taille)) == 0;
}

// A raw copy of a QString would bypass its reference count, so memcpy is left for types without
// value operations.
void CopierValeur(PTypeInfo type, const void* source, void* destination) {
  if (type->OperationsValeur)
    type->OperationsValeur->Copier(source, destination);
  else if (type->Kind == tkUString)
    *static_cast<QString*>(destination) = *static_cast<const QString*>(source);
  else
    std::memcpy(destination, source, static_cast<size_t>(type->Taille));
}

void Restreindre(void* record, const void* defauts, PTypeInfo info, const QString& prefixe, bool developpeur,
                 QStringList& remis) {
  for (const TChampInfo& champ : info->Champs) {
    const QString chemin = prefixe.isEmpty() ? champ.Nom : prefixe + u'.' + champ.Nom;
    const PTypeInfo type = champ.Type();
    if (!type) continue;
    void* valeur = champ.Adresse(record);
    const void* defaut = champ.Adresse(defauts);
    if (type->Kind == tkRecord) {
      Restreindre(valeur, defaut, type, chemin, developpeur, remis);
      continue;
    }
    // A sensitive option already at its default is neither copied nor journaled.
    if (!champ.Attribut<DeclOptionSensible>() || ValeursEgales(type, valeur, defaut)) continue;
    if (developpeur) {
      JournaliserOption(Format(DeclOption_RS_OptionSensibleActive_S, {chemin}));
    } else {
      CopierValeur(type, defaut, valeur);
      remis.append(chemin);
      JournaliserOption(Format(DeclOption_RS_OptionSensibleRefusee_S, {chemin}));
    }
  }
}

// Allocated and never destroyed, like the journal below, so that a notice written during process
// exit still finds them.
std::mutex& VerrouJournal() {
  static auto* verrou = new std::mutex;
  return *verrou;
}

TJournalOptions& Journal() {
  static auto* journal = new TJournalOptions;
  return *journal;
}

}  // namespace

std::vector<TDescriptionOption> ListerOptions(PTypeInfo info) {
  std::vector<TDescriptionOption> options;
  Lister(info, QString(), options);
  return options;
}

QString NomOptions(PTypeInfo info) {
  // A record named twice takes its last name.
  QString nom;
  for (const TCustomAttribute* attribut : info->Attributs)
    if (attribut->InheritsFrom(DeclNomOptions::StaticClass()))
      nom = static_cast<const DeclNomOptions*>(attribut)->FDescription;
  return nom;
}

bool EstVersionDeveloppeur() {
#ifdef ORQ_VERSION_DEVELOPPEUR
  return true;
#else
  return false;
#endif
}

TJournalOptions DefinirJournalOptions(TJournalOptions journal) {
  const std::lock_guard verrou(VerrouJournal());
  return std::exchange(Journal(), std::move(journal));
}

void JournaliserOption(const QString& message) {
  // The journal is copied under the lock but called outside it: a journal that itself calls
  // DefinirJournalOptions would otherwise deadlock on this non-recursive mutex. A thread that has
  // already copied the old journal may still call it after a replacement.
  TJournalOptions journal;
  {
    const std::lock_guard verrou(VerrouJournal());
    journal = Journal();
  }
  if (journal)
    journal(message);
  else
    qWarning("%s", qUtf8Printable(message));
}

// Both records must be of the type info describes, as fields are reached by address.
// TOptionsPubliees calls this while holding its write lock, so a journal may read the options but
// must not publish the same record.
QStringList AppliquerRestrictionsOptions(void* record, const void* defauts, PTypeInfo info, bool developpeur) {
  QStringList remis;
  Restreindre(record, defauts, info, QString(), developpeur, remis);
  return remis;
}
