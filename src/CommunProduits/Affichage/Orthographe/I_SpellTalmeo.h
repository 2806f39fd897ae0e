#pragma once
// The application's spell checker: one ITalmeoSpellChecker registered at start-up in TSpellTalmeo, reached by
// the spell-checking rich edits and the dictionary editor. TFileDicObj is one user dictionary (a word list of
// one language in a text file); TGenHTML::SpellCheckerNotSupported is the notice of a language whose checker
// cannot be loaded.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

ORQ_TEXTE(I_SpellTalmeo_RS_SpellCheckerNotSupported_l1, "Le chargement du correcteur pour la langue « %s » a échoué.")
ORQ_TEXTE(I_SpellTalmeo_RS_SpellCheckerNotSupported_l2,
          "Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour sont en "
          "attente.")
// The system has no settings page to link to: the third line tells what to do instead.
ORQ_TEXTE(I_SpellTalmeo_RS_SpellCheckerNotSupported_l3,
          "Installez le dictionnaire orthographique de cette langue sur le système pour régler le problème.")

// One spelling error of a checked text.
struct TSpellingErrorRec {
  uint32_t Start = 0;   // zero-based position of the word in the checked text, in UTF-16 units
  uint32_t Length = 0;  // length of the word in UTF-16 units
  // 0 none, 1 get suggestions, 2 replace, 3 delete.
  int32_t CorrectiveAction = 0;
  QString Word;  // the faulty word, in lower case
};
inline constexpr int32_t CORRECTIVE_ACTION_NONE = 0;
inline constexpr int32_t CORRECTIVE_ACTION_GET_SUGGESTIONS = 1;
inline constexpr int32_t CORRECTIVE_ACTION_REPLACE = 2;
inline constexpr int32_t CORRECTIVE_ACTION_DELETE = 3;

// One user dictionary. The file is one word per line; a first line holding "#LID" is a header kept apart in
// DicFileHeaderLangID. The file is written back in the encoding, byte-order mark and line breaks it was read
// with, so that an unchanged list gives the same bytes.
class TFileDicObj {
 public:
  TFileDicObj() = default;
  TFileDicObj(const TFileDicObj&) = delete;
  TFileDicObj& operator=(const TFileDicObj&) = delete;

  QString DicFileHeaderLangID;
  QString DictLangName;
  QString UIName;
  QString FilePath;
  QStringList FileLines;
  bool Modified = false;
  bool Default = false;
  bool RepertoireDicoIdentifie = true;

  bool DicIsPresent() const;
  bool IsALang() const { return !UIName.isEmpty(); }
  // Nothing changes when the file does not exist.
  void LoadDic();
  // Writes FileLines as they stand (the caller puts the header back first). EInOutError naming the file when
  // it cannot be written; the previous file then stays whole.
  void SaveDic();
  // SaveDic with the header line first; FileLines are left as they were.
  void SaveDicAvecEnTete();

  // The words and the header of a file's bytes; the form of the bytes is kept for WriteBytes.
  void ReadBytes(const QByteArray& AOctets);
  // FileLines in the form read last: encoding, byte-order mark, line break, final line break. A word the
  // encoding cannot hold makes the whole file UTF-8 with a byte-order mark.
  QByteArray WriteBytes() const;

 private:
  enum class TypeEncodageFichier : uint8_t { Utf8, Utf8Bom, Utf16LEBom, Utf16BEBom, Ansi };
  TypeEncodageFichier FEncodage = TypeEncodageFichier::Utf8;
  bool FCRLF = false;
  bool FSautFinal = true;
};

using TListeFileDicObj = QList<TFileDicObj*>;

// Where the activation state of the checker is kept.
struct IPersistanceEtatActivationCorrecteur : IInterface {
  ORQ_INTERFACE(IPersistanceEtatActivationCorrecteur, IInterface, "{98FED540-5476-4A48-B1F5-825A19A35A7B}")
  virtual void EcrireEtatActivation(int32_t AEtat) = 0;
  virtual int32_t LireEtatActivation() = 0;
};

struct ITalmeoSpellChecker : IInterface {
  ORQ_INTERFACE(ITalmeoSpellChecker, IInterface, "{2CD1C397-CB5B-4A25-9CCE-0CBAB7FCD836}")
  // 0 off, any other value on.
  virtual void SetEtatActivation(int32_t AEtat) = 0;
  virtual int32_t GetEtatActivation() = 0;
  // The current dictionary's language: display name and tag, empty when none.
  virtual QString GetNomLangueAffiche() = 0;
  virtual void ChoisirLangue(const QString& ANomLangue) = 0;
  virtual QString GetNomLangue() = 0;
  // A checker for the current language is loaded.
  virtual bool EstPret() = 0;
  // The dictionaries, owned by the checker; False when there is no list.
  virtual bool GetDictionnaires(TListeFileDicObj*& AListe) = 0;
  virtual void AjouterMot(const QString& AMot) = 0;
  // True when there is at least one suggestion.
  virtual bool Suggerer(const QString& AMot, QStringList& ASuggestions) = 0;
  // Empties AErreurs and fills it; True when the check ran.
  virtual bool Verifier(const QString& ATexte, QList<TSpellingErrorRec>& AErreurs) = 0;
  // Accepted until the application ends.
  virtual void IgnorerMots(const QStringList& AMots) = 0;
  // 0: rescan the dictionaries; 1: reload their files and rescan; 2: forget the ignored words and reload the
  // current language.
  virtual void Actualiser(uint8_t AMode) = 0;
  virtual void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>& APersistance) = 0;

  // The dictionary choice of the spell-checking edit. The known dictionaries (owned by the checker), False when
  // there is no list.
  virtual bool TryGetDictionnaires(TListeFileDicObj*& AListe) { return GetDictionnaires(AListe); }
  // The known dictionary of that language tag becomes the active one when the system has its language; otherwise
  // the active dictionary stays.
  virtual void ActiverDictionnaire(const QString& ALangue) { ChoisirLangue(ALangue); }
  // The active dictionary's language tag; empty when none.
  virtual QString GetLangueActive() { return GetNomLangue(); }
};

// The application's checker, released when the early finalisation list runs.
class TSpellTalmeo : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSpellTalmeo)

 public:
  static void Init(const IPtr<ITalmeoSpellChecker>& AChecker);
  static void SetNil();
  static bool TryGet(IPtr<ITalmeoSpellChecker>& AChecker);
  static void Finaliser();
};

class TGenHTML : public TClasseNonInstanciable {
 public:
  // The notice of a language whose checker cannot be loaded; ALangue is escaped. AParametreWnd names the
  // settings page the notice would link to: there is none here, so the third line carries no link.
  static QString SpellCheckerNotSupported(const QString& ALangue, const QString& AParametreWnd);
};
