#pragma once
// Option wrappers: one option record behind a property bag, so that the options are listed, shown, edited,
// reset, written to and read from XML without code per option. One property per option at its dotted path
// ("xi.debugxi"); a second bag holds the defaults.
//
// TOptionsWrapperRTTI<T> builds the wrapper of a record type from its type description (Texte/Options/DeclOption.h):
// every field with a DeclOption attribute is an option, a nested record is a section. It is bound either to the
// program-wide record (its publication: reading a wrapper publishes a new snapshot) or to a private copy of the
// record, all zero at creation (the console's copy of a server's options).
//
// Override files: "<internal files of the program>/<set name>.xml", root "Options", the bag under it. At
// start-up every registered wrapper class reads its file (LireFichiersOptionsAuDemarrage): an option missing from
// the file keeps its compiled-in value, a property that matches no option is ignored. A file that does not load
// or whose values do not fit the options is not applied at all and is kept as it is, for the one who wrote it to
// mend: the start says so in French and goes on with the compiled-in values. A file that someone other than the
// administrator (or the program's own user) may change is not read: it is left in place and the refusal goes to
// the options journal.
//
//   TOptionsWrapperLibrairies w;  w.Initialiser();        // the bags take the live and default values
//   for (int i = 0; i < w.NbOptions(); ++i) … w.NomOption(i), w.ValeurOptionEnTexte(i) …
//   w.ModifierOption(i, formulaire);  w.Appliquer();      // the live record takes the edited values
//   w.EcrireFichierXML();                                  // the override file

#include "Plateforme/DateHeure.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"
#include "Serialisation/Objets/Proprietes.h"
#include "Texte/Options/DeclOption.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

ORQ_TEXTE(OptionsWrapper_RS_ModificationDe_SS, "Modification de %s (%s)")
ORQ_TEXTE(OptionsWrapper_RS_QuestionLectureFichier_S,
          "Voulez-vous lire le fichier xml (%s) d'options alors que le logiciel a été compilé en mode release\r\n"
          "et que le fichier xml ne contient pas forcément les options de production ?")
ORQ_TEXTE(OptionsWrapper_RS_FichierNonProtege_S,
          "Fichier d'options ignoré : « %s » peut être modifié par un autre utilisateur que l'administrateur.")
ORQ_TEXTE(OptionsWrapper_RS_FichierIllisible_SS,
          "Le fichier d'options « %s » ne peut pas être lu : %s.\r\nLes options par défaut sont utilisées ; le fichier "
          "est laissé tel quel, pour être corrigé ou supprimé.")
ORQ_TEXTE(OptionsWrapper_RS_FichierIllisibleLigne_SDS,
          "Le fichier d'options « %s » ne peut pas être lu, ligne %d : %s.\r\nLes options par défaut sont utilisées ; "
          "le fichier est laissé tel quel, pour être corrigé ou supprimé.")
ORQ_TEXTE(OptionsWrapper_RS_PasUnDocumentXml, "ce n'est pas un document XML complet et correct")
ORQ_TEXTE(OptionsWrapper_RS_TropVolumineux_D, "il dépasse la taille d'un fichier d'options (%d Mo)")
ORQ_TEXTE(OptionsWrapper_RS_NonProtege,
          "il peut être modifié par un autre utilisateur que l'administrateur, il n'est donc pas lu")
ORQ_TEXTE(OptionsWrapper_RS_LienSymbolique,
          "c'est un lien symbolique, qui peut mener à un fichier qu'un autre utilisateur modifie : il n'est donc pas "
          "lu")
ORQ_TEXTE(OptionsWrapper_RS_FichierIgnore_SS, "Fichier d'options ignoré : « %s » : %s.")
ORQ_TEXTE(OptionsWrapper_RS_EditeurAbsent, "Aucun éditeur de valeur n'est attaché aux options.")

// What the bag does not hold about one option.
class TAutreInfo {
 public:
  QString FDescription;
  // The name of the enumeration or set type; empty for other options.
  QString FNomType;
  // The names of the enumeration's values, or of the set's element type, from the lowest ordinal.
  QStringList FNomsValeurs;
  // The lowest ordinal of that type.
  int32_t FMin = 0;
};

// Lets the user edit one value: true when the user confirmed (valeur then holds the new value).
struct IOptionSaisiesDiverses : IInterface {
  ORQ_INTERFACE(IOptionSaisiesDiverses, IInterface, "{32DF87D5-B3FE-4235-A270-3162E2EDA608}")
  virtual bool SaisirValeur(TProprietes::TypeValeurProp& valeur, const QString& titre, QObject* formulaire,
                            const QStringList& nomsValeurs, int32_t min) = 0;
};

class TOptionsWrapper : public TObject {
  ORQ_CLASSE(TOptionsWrapper, TObject)

 public:
  ~TOptionsWrapper() override;
  TOptionsWrapper(const TOptionsWrapper&) = delete;
  TOptionsWrapper& operator=(const TOptionsWrapper&) = delete;

  // Puts every option into the bags (lecture false), or sets every option present in the bag (lecture true).
  virtual void Declarer(bool lecture) = 0;

  // ---- Declaring options (path, live value, default value, description…, lecture) ----
  void DeclarerInteger(const QString& path, int32_t* valeur, const int32_t* defaut, const QString& description,
                       bool lecture);
  // An enumeration stored as its ordinal (an Integer).
  void DeclarerEnum(const QString& path, void* valeur, const void* defaut, const QString& description,
                    PTypeInfo infoEnum, bool lecture);
  void DeclarerCardinal(const QString& path, uint32_t* valeur, const uint32_t* defaut, const QString& description,
                        bool lecture);
  void DeclarerInt64(const QString& path, int64_t* valeur, const int64_t* defaut, const QString& description,
                     bool lecture);
  void DeclarerDouble(const QString& path, double* valeur, const double* defaut, const QString& description,
                      bool lecture);
  void DeclarerDateTime(const QString& path, TDateTime* valeur, const TDateTime* defaut, const QString& description,
                        bool lecture);
  void DeclarerString(const QString& path, QString* valeur, const QString* defaut, const QString& description,
                      bool lecture);
  void DeclarerBoolean(const QString& path, bool* valeur, const bool* defaut, const QString& description,
                       bool lecture);
  void DeclarerSet(const QString& path, void* valeur, const void* defaut, const QString& description, int taille,
                   PTypeInfo infoSet, bool lecture);
  void DeclarerSetNonType(const QString& path, void* valeur, const void* defaut, const QString& description,
                          int taille, bool lecture);
  // An empty nested bag at the path, in each bag that lacks it.
  void DeclarerSection(const QString& path);

  // ---- The bags ----
  void Vider();
  // The bags take the live and default values afresh.
  void Initialiser();
  // The live record takes every value present in the bag.
  void Appliquer();

  QString Nom() const { return FNom; }
  const TProprietes& Proprietes() const { return FProprietes; }
  const TProprietes& ProprietesDefaut() const { return FProprietesDefaut; }
  void SetSaisies(IPtr<IOptionSaisiesDiverses> saisies) { FSaisies = std::move(saisies); }

  // ---- Files and XML ----
  QString GetNomFichierXML() const;
  // Reads an option file (the override file when fichier is empty) and applies it; true when applied. A file that
  // cannot be read or applied (not XML, an unknown tag, a value that does not convert or fit, too large, a folder,
  // unreadable) changes no option and stays as it is; ErreurLecture then says why, in French, with the file and
  // the line.
  bool LireFichierXML(const QString& fichier = QString());
  QString ErreurLecture() const { return FErreurLecture; }
  // Reads the text of an option file into the bag and applies it; raison (and ligne, when known) say why not.
  enum class TResultatLecture : uint8_t { Applique, Illisible, NonConforme };
  TResultatLecture LireContenuXML(const QByteArray& contenu, QString& raison, int* ligne = nullptr);
  // Writes the bag as the override file; never raises.
  void EcrireFichierXML();
  void SupprimerFichierXML();
  void EcrireXML(TNoeudXml noeud) const;
  // The bag takes the properties under the node, then the live record takes them.
  void LireXML(TNoeudXml noeud);

  // ---- Listing and editing (options numbered in the bag's order: depth first, names sorted) ----
  int32_t NbOptions() const;
  void GetOption(int32_t indice, QString& nom, TProprietes::TypeValeurProp& valeur) const;
  QString NomOption(int32_t indice) const;
  QString DescriptionOption(int32_t indice) const;
  QString NomTypeOption(int32_t indice) const;
  bool EstValeurParDefaut(int32_t indice) const;
  QString ValeurOptionEnTexte(int32_t indice) const;
  // A Boolean is inverted at once; another value goes to the value editor. True.
  bool ModifierOption(int32_t indice, QObject* formulaire);
  void RemettreValeurParDefaut(int32_t indice);

  // The name shown for a kind of value ("Integer", "STRING"…).
  static QString NomTypeValeur(TProprietes::TypeTypeProp type);

  // Tests put the override files elsewhere; an empty text gives back the program's folder of internal files.
  static void DefinirDossierFichiers(const QString& dossier);
  // Asked before an override file is read when the program was started without any argument: true reads it.
  // None restores the message box.
  using TQuestionLecture = std::function<bool(const QString& question)>;
  static TQuestionLecture DefinirQuestionLecture(TQuestionLecture question);
  // True when nobody but the administrator or the program's own user may change the file or its folder.
  static bool FichierProtege(const QString& fichier);

 protected:
  TOptionsWrapper() = default;

  QString FNom;

 private:
  TProprietes::TypeCoupleEnumere Option(int32_t indice) const;
  void NoterErreurLecture(const QString& chemin, int ligne, const QString& raison);
  const TAutreInfo* Info(const QString& path) const;
  TAutreInfo& NouvelleInfo(const QString& path, const QString& description);
  void DeclarerOrdinal(const QString& path, void* valeur, const void* defaut, const QString& description,
                       PTypeInfo info, bool lecture);

  TProprietes FProprietes;
  QString FErreurLecture;
  TProprietes FProprietesDefaut;
  std::vector<std::pair<QString, std::unique_ptr<TAutreInfo>>> FInfos;
  QHash<QString, qsizetype> FIndexInfos;
  IPtr<IOptionSaisiesDiverses> FSaisies;
};

// One option of a record walked through its type description.
struct TInfoOptionRTTI {
  QString Nom;          // dotted path
  QString Description;
  int32_t Decalage = 0;  // from the start of the record
  int32_t Taille = 0;    // for a set, the set's size
  PTypeInfo InfoType = nullptr;
};

// Every option of a record type, sections walked in place.
std::vector<TInfoOptionRTTI> ParcourirOptions(PTypeInfo info);
// Declares each option of the walk through the declaration matching its type (fields of other types are left).
void DeclarerOptionsRTTI(TOptionsWrapper& wrapper, const std::vector<TInfoOptionRTTI>& options, void* record,
                         const void* defaut, bool lecture);
// Sets every field of a record to zero, false, an empty text or an empty set.
void MettreAZeroRecord(void* record, PTypeInfo info);

template <class T>
class TOptionsWrapperRTTI : public TOptionsWrapper {
  ORQ_CLASSE(TOptionsWrapperRTTI, TOptionsWrapper)

 public:
  using TypeInfoOpt = TInfoOptionRTTI;

  void Declarer(bool lecture) override {
    T travail = FPublication ? *FPublication->Lire() : FPrive;
    DeclarerOptionsRTTI(*this, FInfosOpt, &travail, &FDefaut, lecture);
    if (!lecture) return;
    // Only a reading that went through is taken: a value that does not fit leaves the record as it was.
    if (FPublication)
      FPublication->Publier(travail);
    else
      FPrive = std::move(travail);
  }

  // A copy of the record the wrapper reads and writes.
  T Options() const { return FPublication ? *FPublication->Lire() : FPrive; }
  const std::vector<TypeInfoOpt>& InfosOpt() const { return FInfosOpt; }

 protected:
  // Bound to the program-wide record.
  void InitialiserRTTI(TOptionsPubliees<T>* publication, const T& defaut) {
    FPublication = publication;
    Lier(defaut);
  }
  // Bound to a record of its own, all zero.
  void InitialiserRTTIPrive(const T& defaut) {
    FPublication = nullptr;
    MettreAZeroRecord(&FPrive, TypeInfo<T>());
    Lier(defaut);
  }

 private:
  void Lier(const T& defaut) {
    FDefaut = defaut;
    FNom = NomOptions(TypeInfo<T>());
    FInfosOpt = ParcourirOptions(TypeInfo<T>());
  }

  TOptionsPubliees<T>* FPublication = nullptr;
  T FPrive{};
  T FDefaut{};
  std::vector<TypeInfoOpt> FInfosOpt;
};

// ---- Start-up reading of the override files ----

// Creates a wrapper of one class (bound to its program-wide record).
using TypeClasseOptionsWrapper = std::unique_ptr<TOptionsWrapper> (*)();
template <class W>
std::unique_ptr<TOptionsWrapper> CreerOptionsWrapper() {
  return std::unique_ptr<TOptionsWrapper>(Creer<W>());
}
// Appends a class to the list read at start-up.
void EnregistrerClasseOptions(TypeClasseOptionsWrapper classe);
template <class W>
void EnregistrerClasseOptions() {
  EnregistrerClasseOptions(&CreerOptionsWrapper<W>);
}
// Runs the start-up hook that was there before (once), then reads the override file of each registered class in
// registration order, and empties the list.
void LireFichiersOptionsAuDemarrage();
// The hook run first by the next start-up reading; answers the previous one.
std::function<void()> DefinirCrochetDemarrageOptions(std::function<void()> crochet);

// Declares an option wrapper class bound to a program-wide record (Nom(), PublicationNom()).
#define ORQ_OPTIONS_WRAPPER(TClasse, TRecord, Publication)             \
  class TClasse : public TOptionsWrapperRTTI<TRecord> {                \
    ORQ_CLASSE(TClasse, TOptionsWrapperRTTI<TRecord>)                  \
                                                                       \
   public:                                                             \
    TClasse() { InitialiserRTTI(&Publication(), TRecord{}); }          \
  };
// Declares the console-side copy of an option record: a record of its own, all zero at creation.
#define ORQ_OPTIONS_WRAPPER_AS(TClasse, TRecord)                       \
  class TClasse : public TOptionsWrapperRTTI<TRecord> {                \
    ORQ_CLASSE(TClasse, TOptionsWrapperRTTI<TRecord>)                  \
                                                                       \
   public:                                                             \
    TClasse() { InitialiserRTTIPrive(TRecord{}); }                     \
  };
