#pragma once
// The automatic-task settings of the Orq test server (its exports towards workspaces and partners), as its
// automatic-task service reads and writes them. Everything lives in a TEtatParametresTacheAutoEssai that the
// tests script and read: the base, its establishments with their export records per kind and partner, the
// triggers per establishment, kind and subject, what it knows of a partner, the active partner. Each call is
// written down in Appels with its arguments; an operation named in Echecs fails. Test equipment only.

#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtablissementTacheAutoEssai {
  uint32_t Numero = 0;
  QString NomEtRNE;
  QString Hebergement;
  QString PathExport;
  // The export records by "kind|partner" (the kind's ordinal).
  QMap<QString, TypeExportationNewPourENT> Exports;
};

struct TEtatParametresTacheAutoEssai {
  TypeInfosBasePourExportAuto Base{false, true, 1, QStringLiteral("0000000A")};
  QList<TEtablissementTacheAutoEssai> Etablissements;
  // The triggers by "establishment|kind|subject".
  QMap<QString, TypeDeclencheurTacheAuto> Declencheurs;
  QString SocleActif = QStringLiteral("Aucun");
  QStringList AutresPartenaires;
  QStringList AutresPartenairesActifs;
  TypeErreurExportENT Verdict = EEE_OK;
  TypeInformationsSocleENT InfosSocle{true, MET_XMLV2, true, QStringLiteral("https://ent.exemple.fr"), {}};
  QString MessageSocle;
  bool ActivationPossible = true;
  // How many activations are refused before the next ones are accepted; 0: all refused.
  int RefusActivationRestants = 0;
  QString TitreRefusActivation;
  QString MessageRefusActivation;
  bool BaseClient = true;
  // Operations (by their method name) that fail with "Échec simulé de <name>.".
  QSet<QString> Echecs;

  QStringList Appels;
  // Each write also printed on the standard output ("tacheAuto <call>"): the program's log.
  bool JournalEcritures = false;

  static QString CleExport(TypeExportGenre AGenre, const QString& APartenaire);
  static QString CleDeclencheur(uint32_t AEtablissement, TypeExportGenre AGenre, const QString& ASujet);
  TEtablissementTacheAutoEssai* Etablissement(uint32_t ANumero);
};

class TServiceParametresTacheAutoEssai : public TObjetInterfacable, public IServiceASParametresTacheAuto {
  ORQ_INTERFACES(TServiceParametresTacheAutoEssai, TObjetInterfacable, IServiceASParametresTacheAuto)

 public:
  explicit TServiceParametresTacheAutoEssai(TEtatParametresTacheAutoEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  TypeInfosBasePourExportAuto LireInfosBasePourExportAuto() override;
  TypeDeclencheurTacheAuto LireDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre,
                                               const QString& ASujet) override;
  void ModifierDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre, const QString& ASujet,
                               const TypeDeclencheurTacheAuto& AInfo) override;
  TypeInfoEtablissementPourExportAuto LireInfosEtablissementBaseNumero(uint32_t ANumeroEtablissement,
                                                                       TypeExportGenre AExportGenre,
                                                                       const QString& APartenaire) override;
  bool ModifierInfosEtablissementBaseNumero(uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre,
                                            const TypeInfoEtablissementPourExportAuto& AInfo) override;
  TypeNumerosEtablissements LireListeNumeroEtablissementsBase() override;
  QString RechercherSocleENTActif(const TypeExportTache& ATypeTache) override;
  QStringList RechercherAutresPartenaires(const TypeExportTache& ATypeTache, bool AActifSeul) override;
  TypeErreurExportENT LireInformationSoclePourEtablissements(const QString& ASocleENT,
                                                             const TypeNumerosEtablissements& AEtablissements,
                                                             TypeInformationsSocleENT& AInfosSocleENT,
                                                             QString& AMessageErreur) override;
  bool ActivationExportPossible(QString& ATitre, QString& AMessage) override;
  bool EstUneBaseClient() override;

 private:
  void RetenirSocleActif(uint32_t AEtablissement, TypeExportGenre AExportGenre, const QString& APartenaire);
  // Written down, then raises when the operation is to fail.
  void Noter(const QString& AOperation, const QStringList& AArguments = {});

  TEtatParametresTacheAutoEssai* FEtat;
};

// A scenario's member "tacheAuto": {"principal", "rne", "avecGestionSite", "avecGestionEleves",
// "etablissements": [{"numero", "nom", "hebergement", "chemin", "exports": [{"genre", "partenaire", "actif",
// "tousEnsemble", "url", "chemin", "filtres"}…]}…], "declencheurs": [{"etablissement", "genre", "sujet", "actif",
// "heure" (minutes after midnight), "intervalle", "service"}…], "socleActif", "autresPartenaires",
// "autresPartenairesActifs", "verdict", "autorisation", "urlParDefaut", "messageSocle", "refusActivation":
// {"titre", "message", "nombre" (refusals before acceptance, all when absent)}, "baseClient", "echecs": [...]}.
// Raises a French error on a malformed value. False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioParametresTacheAuto(const QJsonObject& AScenario, TEtatParametresTacheAutoEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on, besides what it served already.
void ServirParametresTacheAutoEssai(TServeurOrqEssai& AServeur, TEtatParametresTacheAutoEssai* AEtat);

}  // namespace serveur_essai
