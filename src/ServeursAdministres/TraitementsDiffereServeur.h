#pragma once
// The deferred treatments that a server's events start: they run later on the main thread, from the main-loop
// list of the deferred-treatment manager. A treatment that refers to an entity forgets it when the entity is
// destroyed and then does nothing.

#include "Application/Attente.h"
#include "Application/Version.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <functional>

class TTraitementDiffereAbonneEntiteAdministrable : public TTraitementDiffere,
                                                    public IAbonneAvantDestructionEntiteAdministrable {
  ORQ_INTERFACES(TTraitementDiffereAbonneEntiteAdministrable, TTraitementDiffere,
                 IAbonneAvantDestructionEntiteAdministrable)

 public:
  explicit TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite);
  ~TTraitementDiffereAbonneEntiteAdministrable() override;
  void AvantDestruction() override;
  // True while the entity lives: subclasses act only then.
  bool Executer() override { return FEntite != nullptr; }
  TEntiteAdministrable* Entite() const { return FEntite; }

 private:
  TEntiteAdministrable* FEntite = nullptr;
};

// Runs the entity's refresh once (again after ADelai until AEcheance when one is given). Dropped when the entity is
// gone or its refresh is off; skipped when a refresh of the same service is under way.
class TTraitementDiffereForcerActualisation : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementDiffereForcerActualisation, TTraitementDiffereAbonneEntiteAdministrable)

 public:
  TTraitementDiffereForcerActualisation(TEntiteAdministrable* AEntite,
                                        const IPtr<TServiceTalmeoActualisation>& AServiceActualisation, bool ATout,
                                        int64_t AEcheance, int64_t ADelai);
  uint8_t PeutEtreExecute(bool terminaison) override;
  bool Executer() override;

 private:
  IPtr<TServiceTalmeoActualisation> FServiceActualisation;
  bool FTout;
  int64_t FInstant = 0;
  int64_t FEcheance;
  int64_t FDelai;
};

// Offers the console's update to a server's version, unless the update client already aims higher.
class TTraitementDiffereMiseAJour : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereMiseAJour, TTraitementDiffere)

 public:
  // terminaison: whether the application terminates (none: never).
  TTraitementDiffereMiseAJour(const TypeVersion& AVersion, const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
                              bool ACompatible, std::function<bool()> terminaison = {});
  bool Executer() override;

 private:
  TypeVersion FVersion;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
  bool FCompatible;
  std::function<bool()> FTerminaison;
};

// A wait that ends once a treatment is queued, or after 2000 ms; once ended it stays ended.
class TConditionAttenteTraitementDiffere : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteTraitementDiffere, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionAttenteTraitementDiffere(const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere);
  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;

 private:
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  int64_t FEcheance;
  bool FTerminee = false;
};
