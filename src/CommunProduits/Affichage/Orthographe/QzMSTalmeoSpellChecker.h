#pragma once
// The spell checker of the console, over the system's Hunspell dictionaries: one language per dictionary
// installed on the system, named in French, plus the user dictionaries "default.dic" kept per language tag in
// the user's spelling folder, whose words are added to the language when it loads. Words typed right after
// themselves are reported too, with the delete action.

#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "Objets/ObjetInterfacable.h"

#include <QHash>
#include <QList>
#include <memory>
#include <set>

class TMSTalmeoSpellChecker : public TObjetInterfacable, public ITalmeoSpellChecker {
  ORQ_INTERFACES(TMSTalmeoSpellChecker, TObjetInterfacable, ITalmeoSpellChecker)

 public:
  // ADossierOrthographe: the spelling folder (default DossierOrthographeUtilisateur); ADossiersHunspell: where
  // the system's dictionaries (.aff and .dic) lie (default DossiersHunspellSysteme).
  explicit TMSTalmeoSpellChecker(const QString& ADossierOrthographe = {}, const QStringList& ADossiersHunspell = {});
  ~TMSTalmeoSpellChecker() override;

  void SetEtatActivation(int32_t AEtat) override;
  int32_t GetEtatActivation() override { return FEtatActivation; }
  QString GetNomLangueAffiche() override;
  void ChoisirLangue(const QString& ANomLangue) override;
  QString GetNomLangue() override;
  bool EstPret() override;
  bool GetDictionnaires(TListeFileDicObj*& AListe) override;
  bool TryGetDictionnaires(TListeFileDicObj*& AListe) override { return GetDictionnaires(AListe); }
  // Among the dictionaries found, the one of that tag whose Hunspell dictionary is installed; the active one
  // stays when there is none.
  void ActiverDictionnaire(const QString& ALangue) override { ChoisirLangue(ALangue); }
  void AjouterMot(const QString& AMot) override;
  bool Suggerer(const QString& AMot, QStringList& ASuggestions) override;
  bool Verifier(const QString& ATexte, QList<TSpellingErrorRec>& AErreurs) override;
  void IgnorerMots(const QStringList& AMots) override;
  void Actualiser(uint8_t AMode) override;
  void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>& APersistance) override;

  // The user's data folder followed by "Spelling/".
  static QString DossierOrthographeUtilisateur();
  static QStringList DossiersHunspellSysteme();
  // The French name of a language tag, empty when the tag names no known language.
  static QString NomAfficheLangue(const QString& ATag);

 private:
  struct TCorrecteurHunspell;

  bool ChargerDictionnaire(TFileDicObj* ADico);
  void ChoisirDictionnaireParDefaut();
  void ActualiserListe(uint8_t AOptions);
  void ExplorerDictionnaires(uint8_t AOptions, const QStringList& ATagsConnus);
  void RecenserDictionnairesSysteme();

  TFileDicObj* FDictionnaire = nullptr;
  std::unique_ptr<TCorrecteurHunspell> FCorrecteur;
  TListeFileDicObj FDictionnaires;
  int32_t FEtatActivation = 1;
  std::set<QString> FMotsIgnores;
  IPtr<IPersistanceEtatActivationCorrecteur> FPersistance;
  QString FDossierOrthographe;
  QStringList FDossiersHunspell;
  // Upper-case tag ("FR-FR") to the path of a system dictionary without its extension.
  QHash<QString, QString> FDictionnairesSysteme;
};

// The start-up probe: sets the restrictions' flag that makes the graphic layer register the inert checker when
// no system dictionary can be loaded.
void VerifierDisponibiliteCorrecteur(const QStringList& ADossiersHunspell = {});
// Registers the application's checker: the inert one when the flag is set, else the Hunspell one.
void EnregistrerCorrecteurOrthographique();
