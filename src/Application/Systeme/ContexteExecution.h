#pragma once
// An execution context names one instance of a server among several sharing an executable: its kind (a server,
// a planning, an installation…) and its identifier. The special folders keep each instance's data in a folder
// named after both.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(ContexteExecution_RS_ParametresAbsents,
          "ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !")

// The kinds as the special folders read them.
enum : uint8_t {
  GenreContexteServeurs = 0,
  GenreContextePlannings = 1,
  GenreContexteInstallations = 2,
  GenreContexteSansDossier = 3
};

struct IContexteExecution : IInterface {
  ORQ_INTERFACE(IContexteExecution, IInterface, "{E6DCE300-4977-43EE-B67C-2FAC5A354AB8}")
  virtual QString GetIdentifiant() = 0;
  // Free for the holder's use.
  virtual QString GetComplement() = 0;
  virtual void SetComplement(const QString& AValeur) = 0;
  virtual uint8_t GetGenre() = 0;
};

class TContexteExecution : public TObjetInterfacable, public IContexteExecution {
  ORQ_INTERFACES(TContexteExecution, TObjetInterfacable, IContexteExecution)

 public:
  TContexteExecution(uint8_t AGenre, const QString& AIdentifiant)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGenre(AGenre), FIdentifiant(AIdentifiant) {}
  QString GetIdentifiant() override { return FIdentifiant; }
  QString GetComplement() override { return FComplement; }
  void SetComplement(const QString& AValeur) override { FComplement = AValeur; }
  uint8_t GetGenre() override { return FGenre; }

 private:
  const uint8_t FGenre;
  const QString FIdentifiant;
  QString FComplement;
};

// The identifier comes from the first source that gives one: AIdentifiant when not empty; the value of the
// switch on the command line; IdentifiantParDefaut when asked. Without one: none when absence is allowed, else
// ContexteExecution_RS_ParametresAbsents is raised.
IPtr<IContexteExecution> CreerContexteExecution(const QString& ACommutateur, uint8_t AGenre,
                                                const QString& AIdentifiant, bool AIdentifiantParDefaut,
                                                bool AAutoriserAbsence);
// The braced GUID text of the MD5 digest of the executable's full path, upper-cased: the same executable always
// gives the same identifier, whatever the case of its letters.
QString IdentifiantParDefaut();
QString IdentifiantParDefautDe(const QString& ACheminExecutable);
