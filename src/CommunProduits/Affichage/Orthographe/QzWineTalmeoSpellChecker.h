#pragma once
// The checker registered when no spell checking is available: it checks nothing, keeps the language name it is
// given, stays switched off and says so when asked to switch on.

#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "Objets/ObjetInterfacable.h"

ORQ_TEXTE(QzWineTalmeoSpellChecker_RS_PasActivableSysteme,
          "Le correcteur orthographique n'est pas activable sur votre système.")

class TWineTalmeoSpellChecker : public TObjetInterfacable, public ITalmeoSpellChecker {
  ORQ_INTERFACES(TWineTalmeoSpellChecker, TObjetInterfacable, ITalmeoSpellChecker)

 public:
  TWineTalmeoSpellChecker() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  void SetEtatActivation(int32_t AEtat) override;
  int32_t GetEtatActivation() override { return FEtatActivation; }
  QString GetNomLangueAffiche() override { return {}; }
  void ChoisirLangue(const QString& ANomLangue) override { FDictionnaire.DictLangName = ANomLangue; }
  QString GetNomLangue() override { return FDictionnaire.DictLangName; }
  bool EstPret() override { return false; }
  bool GetDictionnaires(TListeFileDicObj*& AListe) override;
  void AjouterMot(const QString&) override {}
  bool Suggerer(const QString& AMot, QStringList& ASuggestions) override;
  bool Verifier(const QString&, QList<TSpellingErrorRec>&) override { return false; }
  void IgnorerMots(const QStringList&) override {}
  void Actualiser(uint8_t) override {}
  void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>&) override {}

 private:
  TFileDicObj FDictionnaire;
  int32_t FEtatActivation = 0;
};
