#pragma once
// Whether the running program is a local copy of a program started from a network drive ("-CopieLocale"), and
// then which executable started first ("-ExeOriginal") and the command line that starts it again: what must be
// started after an update. Read from the command line once, when first asked.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Objet.h"

#include <QString>
#include <QStringList>

class TLancementADistance : public TObject {
  ORQ_CLASSE(TLancementADistance, TObject)

 public:
  TLancementADistance();

  bool EstInitialementLanceSurDisqueDistant() const { return FEstInitialementLanceSurDisqueDistant; }
  const QString& ExeOriginalDistant() const { return FExeOriginalDistant; }
  // The parameters of the command line without the switches that made the local copy ("CopieLocale", and
  // "ExeOriginal" and "Contexte" with their values), as the process launcher takes them.
  const QStringList& ParametresOriginaux() const { return FParametresOriginaux; }
  // The original executable then each parameter, every one followed by a blank (a line that starts with a blank
  // without executable). A text that holds a blank or a quote is quoted so that QProcess::splitCommand gives it
  // back whole: between quotes, each quote in it written three times.
  QString LigneDeCommandeOriginale() const;

 private:
  bool FEstInitialementLanceSurDisqueDistant;
  QString FExeOriginalDistant;
  QStringList FParametresOriginaux;
};

class TSingletonLancementADistance : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonLancementADistance)

 public:
  // Created on first use.
  static const TLancementADistance& GetLancementADistance();
  static bool EstInitialementLanceSurDisqueDistant();
  static QString ExeOriginalDistant();
  static QStringList ParametresOriginaux();
  static QString LigneDeCommandeOriginale();
  // Frees the instance; the next use reads the command line again.
  static void Finaliser();
};
