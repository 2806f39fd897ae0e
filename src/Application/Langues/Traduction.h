#pragma once
// The translation dictionary: every user text in every language of the program's resource module, and the answer
// to each text lookup of the process in the best language of the calling thread's preferred languages
// (LanguesPrefereesFil). French, the neutral language 12, is the development language: it is always among the
// dictionary's languages, and a text that the module does not translate into French keeps its source text.
//
// Two sources, read once at creation:
// - the translation bases of the resource module, one "CHAINES" resource per language: UTF-8 text made of
//   elements <chaine numero="412" cle="Unite_RS_Texte">texte</chaine> (numero optional; an element closed with
//   "/" right after the key's quote gives an empty translation), read by text search, not by an XML parser.
//   Entities are decoded in keys and texts, line breaks become CR LF, texts lose their surrounding spaces and
//   control characters;
// - the names table of the program: the register of user texts (TRegistreTextesUtilisateur), each text's name
//   with its French source text; a name registered by two texts is refused ("La clé de traduction %s est en
//   doublon.").
//
// Keys compare lower-cased. With "-NumerosClesTraduction" on the command line, translations are answered with
// their number in front ("412 Bonjour"), except those whose key contains "_RS_SP_" (texts that are values, not
// wording, and must stay as they are).

#include "Application/Langues/PreferencesLinguistiques.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <memory>
#include <vector>

class TModuleRessourcesCharge;

ORQ_TEXTE(Traduction_RS_CleEnDoublon_S, "La clé de traduction %s est en doublon.")
ORQ_TEXTE(Traduction_RS_ModuleRessourcesIntrouvable,
          "Installation incorrecte : impossible de charger le module de ressources.")

struct IPersonnalisationTraductions : IInterface {
  ORQ_INTERFACE(IPersonnalisationTraductions, IInterface, "{A35DF146-8576-4B6C-9356-0EA39E5B0831}")
  // May change the translation, given with its language.
  virtual void PersonnaliserTraduction(QString& ATraduction, uint16_t AIdLangue) = 0;
};

// One text in all the dictionary's languages (arrays in the dictionary's language order).
class TChaineMultilingue {
 public:
  explicit TChaineMultilingue(const TypeListeLangues& ALangues);

  bool GetTraductionDeLangue(qsizetype AIndiceLangue, QString& AValeur) const;
  void SetTraductionDeLangue(qsizetype AIndiceLangue, const QString& AValeur);
  // With one language, that language's text as it is. Else the first of the calling thread's preferred languages
  // that is among ALangues with a translation defined, else the default language's (empty when undefined); the
  // number prefix in front with AAjouterPrefixe.
  QString GetTraduction(const TypeListeLangues& ALangues, qsizetype AIndiceLangueParDefaut, bool AAjouterPrefixe) const;
  // The languages of ALangues in the calling thread's order of preference; the default one alone when none is.
  static TypeListeLangues LanguesEvaluees(const TypeListeLangues& ALangues, qsizetype AIndiceLangueParDefaut);
  // True the first time only: the text is now linked to a name of the names table.
  bool Referencer();
  // Applies a personalisation to a defined translation, always starting from the text as loaded.
  void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, qsizetype AIndiceLangue,
                                uint16_t AIdLangue);

  const QString& Prefixe() const { return FPrefixe; }
  void SetPrefixe(const QString& APrefixe) { FPrefixe = APrefixe; }

 private:
  QList<QString> FTraductions;
  QList<bool> FDefinies;
  QList<QString> FTraductionsInit;  // both empty until the first personalisation
  QList<bool> FPersonnalisees;
  QString FPrefixe;
  bool FDejaReferencee = false;
};

struct IDictionnaireTraductions : IInterface {
  ORQ_INTERFACE(IDictionnaireTraductions, IInterface, "{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}")
  virtual TypeListeLangues GetLangues() = 0;
  virtual TypeListeLangues GetLanguesEvaluees() = 0;
  // The translation of that key; a key not yet known gets an empty entry and the answer is empty.
  virtual QString GetTraductionCle(const QString& ACle) = 0;
  // The translation of a text of the names table (the identity it was given there); empty, and ATrouvee false,
  // for one the table did not list.
  virtual QString GetTraductionRessource(const void* AIdRessource, bool* ATrouvee) = 0;
  // Hands every defined translation of that language, and of its neutral language when that is another of the
  // dictionary's languages, to the personalisation.
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, uint16_t AIdLangue) = 0;
  // True when both sources gave at least one text.
  virtual bool GetCharge() = 0;
};

// One line of the names table: a text's name, its French source text, and the identity by which lookups ask for
// it (the user text's address).
struct TypeEntreeTableNoms {
  QString Nom;
  QString Texte;
  const void* IdRessource = nullptr;
};
// The names table of the program: every registered user text.
std::vector<TypeEntreeTableNoms> TableNomsProgramme();

class TDictionnaireTraductions : public TObjetInterfacable, public IDictionnaireTraductions {
  ORQ_INTERFACES(TDictionnaireTraductions, TObjetInterfacable, IDictionnaireTraductions)

 public:
  // From the program's resource module (ModuleRessourcesProgramme) and names table, with the prefix when the
  // command line holds "-NumerosClesTraduction". Raises Traduction_RS_ModuleRessourcesIntrouvable without a
  // resource module and Traduction_RS_CleEnDoublon_S for a name given twice.
  TDictionnaireTraductions();
  // From given sources (tests, tools). AConstruireDefinitions lets the language switch build its language list.
  TDictionnaireTraductions(const TModuleRessourcesCharge* AModule, const std::vector<TypeEntreeTableNoms>& ATable,
                           bool AAjouterPrefixe, bool AConstruireDefinitions = false);
  ~TDictionnaireTraductions() override;

  TypeListeLangues GetLangues() override;
  TypeListeLangues GetLanguesEvaluees() override;
  QString GetTraductionCle(const QString& ACle) override;
  QString GetTraductionRessource(const void* AIdRessource, bool* ATrouvee) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, uint16_t AIdLangue) override;
  bool GetCharge() override;

  bool LangueDevAjoutee() const { return FLangueDevAjoutee; }

  // Reads one translation base into the dictionary, for the language at that index (also the fuzz target's entry).
  void ChargerBase(qsizetype AIndiceLangue, const QByteArray& AContenu);

 private:
  void Construire(const TModuleRessourcesCharge* AModule, const std::vector<TypeEntreeTableNoms>& ATable,
                  bool AConstruireDefinitions);
  void ChargerTableNoms(const std::vector<TypeEntreeTableNoms>& ATable);
  TChaineMultilingue* Entree(QStringView ACle);

  QRecursiveMutex FSectionCritique;  // recursive: a lookup may format a text that is looked up in turn
  TypeListeLangues FLangues;
  bool FLangueDevAjoutee = false;
  qsizetype FIndiceLangueParDefaut = 0;
  QHash<QString, TChaineMultilingue*> FDictParCle;  // owns the entries
  QHash<const void*, TChaineMultilingue*> FDictParModuleEtIdRessource;
  bool FAjouterPrefixe = false;
};

// The process's dictionary, built once on the main thread at the first lookup that asks for it.
class TSingletonDictionnaireTraductions : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonDictionnaireTraductions)

 public:
  // The dictionary, or none: when it does not exist yet, it is built when the calling thread is the main thread
  // and no attempt was made before (one attempt per process; a failure leaves none for good).
  static IPtr<IDictionnaireTraductions> GetDictionnaire();
  static void Finaliser();
  // Forgets the dictionary and the attempt (tests).
  static void Oublier();
};

// The start-up check: raises Traduction_RS_ModuleRessourcesIntrouvable without a dictionary or with an empty one.
void VerifierDictionnaireTraductions();
