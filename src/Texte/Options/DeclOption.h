#pragma once
// Option records: plain records of named fields with compiled-in defaults, one program-wide instance each,
// declared through the type descriptions so that the option wrappers list, show, edit and load them by field
// name. Each field carries a DeclOption attribute (its one-line description), each record a DeclNomOptions
// attribute (its display name). A group is a nested record.
//
// The program-wide instance is published, never written in place: a reader gets a snapshot, which stays valid
// and unchanged while the reader holds it, and a writer publishes a new snapshot as a whole. A snapshot is
// counted: it is freed when the last reader lets it go, so publishing again and again does not grow the heap. Options that weaken
// security or export secrets in clear (DeclOptionSensible) are only taken by a developer build: elsewhere they
// are put back to their default when published, and each one that stays on is written to the journal.
//
//   struct TypeOptionsExemple { bool debug = false; };
//   ORQ_RECORD(TypeOptionsExemple, ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options Exemple"),
//              ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug")))
//   ORQ_OPTIONS_PROGRAMME(TypeOptionsExemple, OptionsExemple)   // in the header
//   ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsExemple, OptionsExemple)   // in one .cpp
//   if (OptionsExemple()->debug) …;
//   const TInstantaneOptions<TypeOptionsExemple> o = OptionsExemple();   // o stays as read while it is held
//   PublicationOptionsExemple().Modifier([](TypeOptionsExemple& o) { o.debug = true; });

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

ORQ_TEXTE(DeclOption_RS_OptionSensibleRefusee_S,
          "Option refusée hors version de développement (elle affaiblit la sécurité) : %s")
ORQ_TEXTE(DeclOption_RS_OptionSensibleActive_S, "Option de développement active, la sécurité est affaiblie : %s")

// The description of an option, shown beside it.
class DeclOption : public TCustomAttribute {
  ORQ_CLASSE(DeclOption, TCustomAttribute)

 public:
  explicit DeclOption(const char16_t* description) : FDescription(QString::fromUtf16(description)) {}
  QString FDescription;
};

// The display name of an option record.
class DeclNomOptions : public DeclOption {
  ORQ_CLASSE(DeclNomOptions, DeclOption)

 public:
  using DeclOption::DeclOption;
};

// An option that weakens security or exports secrets in clear: only a developer build takes it.
class DeclOptionSensible : public DeclOption {
  ORQ_CLASSE(DeclOptionSensible, DeclOption)

 public:
  using DeclOption::DeclOption;
};

// One option of a record: its path (group.field) and its description.
struct TDescriptionOption {
  QString Chemin;
  QString Description;
  bool Sensible = false;
};

// Every option of a record described by info, in declaration order, groups walked in place.
std::vector<TDescriptionOption> ListerOptions(PTypeInfo info);
// The display name of a record (its DeclNomOptions, the last one when it has several), empty when it has none.
QString NomOptions(PTypeInfo info);

// True when this program was built for developers (ORQ_VERSION_DEVELOPPEUR).
bool EstVersionDeveloppeur();

// Where the notices about sensitive options go; none restores the default (the Qt warning log). Answers the
// previous one.
using TJournalOptions = std::function<void(const QString&)>;
TJournalOptions DefinirJournalOptions(TJournalOptions journal);
void JournaliserOption(const QString& message);

// Puts back to their default the sensitive options of record that differ from it, unless developpeur; each one
// put back or left on is written to the journal. Answers the paths put back.
QStringList AppliquerRestrictionsOptions(void* record, const void* defauts, PTypeInfo info, bool developpeur);

// A reader's hold on one published snapshot of an option record.
template <class T>
class TInstantaneOptions {
 public:
  explicit TInstantaneOptions(std::shared_ptr<const T> valeurs) : FValeurs(std::move(valeurs)) {}
  const T* operator->() const { return FValeurs.get(); }
  const T& operator*() const { return *FValeurs; }

 private:
  std::shared_ptr<const T> FValeurs;
};

// The published instance of an option record.
template <class T>
class TOptionsPubliees {
 public:
  TOptionsPubliees() { FCourant.store(std::make_shared<const T>()); }
  TOptionsPubliees(const TOptionsPubliees&) = delete;
  TOptionsPubliees& operator=(const TOptionsPubliees&) = delete;

  // The snapshot in force, unchanged while it is held.
  TInstantaneOptions<T> Lire() const { return TInstantaneOptions<T>(FCourant.load()); }
  // Publishes a copy of valeurs, sensitive options restricted.
  void Publier(const T& valeurs) {
    const std::lock_guard verrou(FEcriture);
    PublierVerrouille(valeurs);
  }
  // Publishes the snapshot in force changed by modification.
  template <class F>
  void Modifier(F&& modification) {
    const std::lock_guard verrou(FEcriture);
    T copie = *Lire();
    modification(copie);
    PublierVerrouille(copie);
  }
  // Publishes the defaults.
  void Reinitialiser() { Publier(T{}); }

 private:
  void PublierVerrouille(const T& valeurs) {
    T copie = valeurs;
    static const T defauts{};
    AppliquerRestrictionsOptions(&copie, &defauts, TypeInfo<T>(), EstVersionDeveloppeur());
    // The snapshot replaced lives on in the readers that hold it.
    FCourant.store(std::make_shared<const T>(std::move(copie)));
  }

  std::atomic<std::shared_ptr<const T>> FCourant;
  std::mutex FEcriture;
};

// Declares the program-wide instance of a record: Nom() reads it, PublicationNom() publishes it.
#define ORQ_OPTIONS_PROGRAMME(TType, Nom) \
  TOptionsPubliees<TType>& Publication##Nom(); \
  inline TInstantaneOptions<TType> Nom() { return Publication##Nom().Lire(); }

// Never destroyed: code that runs at the very end of the process may still read the options.
#define ORQ_OPTIONS_PROGRAMME_DEFINITION(TType, Nom) \
  TOptionsPubliees<TType>& Publication##Nom() {       \
    static auto* publication = new TOptionsPubliees<TType>; \
    return *publication;                               \
  }
