#pragma once
// The settings of a server's automatic exports as the export frames see them: IExportOrqVersENT and its
// extension, served for one administered server and one export kind by TInfosExportOrqVersENTAS. The object keeps
// only what its constructor read: every other answer is a remote call made when it is asked for, on the
// server's automatic-task service taken for that call.
//
// Failures: reads of triggers and records, LireInformationsSocle and the constructor let the remote error go to
// the caller (the frames catch it around their save step); writes answer false, EstUneBaseClient true,
// RechercherSocleENTActif "Aucun" and RechercherAutresPartenaires nothing when the server cannot be reached.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/PaysDistribution.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>

class TGestionServeurAdministre;

// The subject and partner of the console's own settings, and the code of no partner.
inline constexpr char16_t SujetClientServeur[] = u"ClientServeur";
inline constexpr char16_t PartenaireAucun[] = u"Aucun";

struct IExportOrqVersENT : IInterface {
  ORQ_INTERFACE(IExportOrqVersENT, IInterface, "{0E5C1B7A-3D92-4F61-8A2E-7C4B9D15E3F8}")
  virtual TypeDeclencheurTacheAuto LireDeclencheurPartenaire(uint32_t AEtablissement, const QString& ASujet) = 0;
  virtual bool ModifierDeclencheurPartenaire(uint32_t AEtablissement, const QString& ASujet,
                                             const TypeDeclencheurTacheAuto& ADeclencheur) = 0;
  virtual TypeExportationNewPourENT LireExportationPartenaire(uint32_t AEtablissement, const QString& APartenaire) = 0;
  virtual bool ModifierExportationPartenaire(uint32_t AEtablissement, const TypeExportationNewPourENT& AExport) = 0;
  virtual uint32_t GetNumeroEtablissementPrincipal() = 0;
  virtual TypeNumerosEtablissements GetNumerosEtablissements() = 0;
  virtual QString GetNomEtablissement(uint32_t AEtablissement) = 0;
  virtual bool AuMoinsUnEtablissementHeberge() = 0;
  virtual uint8_t GetGenreDonnees() = 0;
  virtual bool DeclenchementSurEvenement() = 0;
  virtual bool EtablissementPrincipalRenseigne() = 0;
  virtual bool ActivationExportPossible(QString& ATitre, QString& AMessage) = 0;
  virtual TypeErreurExportENT LireInformationsSocle(const QString& APartenaire, bool AAutomatique,
                                                    TypeInformationsSocleENT& AInfos, QString& AMessage) = 0;
  virtual IPtr<IGUIChoixRepertoire> GetChoixRepertoire() = 0;
  virtual IPtr<IInterface> GetObjetAnnexe() = 0;
  virtual bool EstUneBaseClient() = 0;
  virtual bool ProposeEmploiDuTempsALaSemaine(const QString& APartenaire) = 0;
  virtual std::pair<int64_t, int64_t> GetValeurAnnexe() = 0;
};

struct IExportOrqVersENT_Bvk : IExportOrqVersENT {
  ORQ_INTERFACE(IExportOrqVersENT_Bvk, IExportOrqVersENT, "{6C966230-581A-402A-A9D6-20BAEF71E83A}")
  virtual QString GetPartenaire() = 0;
  virtual TypeDeclencheurTacheAuto LireDeclencheur(uint32_t AEtablissement) = 0;
  virtual bool ModifierDeclencheur(uint32_t AEtablissement, const TypeDeclencheurTacheAuto& ADeclencheur) = 0;
  virtual TypeExportationNewPourENT LireExportation(uint32_t AEtablissement) = 0;
  virtual bool ModifierExportation(uint32_t AEtablissement, const TypeExportationNewPourENT& AExport) = 0;
  virtual bool ModifierDestination(uint32_t AEtablissement, TypeExportGenre AGenre, const QString& AValeur) = 0;
  virtual QString LireDestination(uint32_t AEtablissement, TypeExportGenre AGenre) = 0;
  virtual QString RechercherSocleENTActif(TypeExportTache ATypeTache) = 0;
  virtual QStringList GetAutresPartenaires() = 0;
  virtual QStringList RechercherAutresPartenaires(TypeExportTache ATypeTache, bool AActifSeul) = 0;
  virtual bool TousEtablissementsEnsemble(TypeExportGenre AGenre) = 0;
  virtual IPtr<IInterface> GetObjetAnnexeBvk() = 0;
  virtual QStringList GetPartenairesENT() = 0;
};

// The reason the last write of the settings answered false, as the server gave it: the frames show it, since a
// write answers only a Boolean. Empty when the last write succeeded or the server gave no reason.
struct IErreurEcritureExport : IInterface {
  ORQ_INTERFACE(IErreurEcritureExport, IInterface, "{A4F2D7C3-58E1-4B9A-9C06-2E7B1F83D5A4}")
  virtual QString DerniereErreurEcriture() = 0;
};

// The reason a write of these settings was refused: the server's own when it gave one, else ADefaut.
QString RaisonRefusEcriture(const IPtr<IExportOrqVersENT>& AInfos, const QString& ADefaut);

class TInfosExportOrqVersENTAS : public TObjetInterfacable, public IExportOrqVersENT_Bvk, public IErreurEcritureExport {
  ORQ_INTERFACES(TInfosExportOrqVersENTAS, TObjetInterfacable, IExportOrqVersENT_Bvk, IExportOrqVersENT,
                 IErreurEcritureExport)

 public:
  // Reads the base's infos: a server that cannot be reached raises here.
  TInfosExportOrqVersENTAS(TGestionServeurAdministre* AServeur, TypeExportGenre AGenre);

  // The other partners of a product: five codes for the timetable product, sixteen for the others.
  static QStringList AutresPartenairesDuProduit(TypeProduitTalmeo AProduit);
  // The ENT partners a console of that distribution offers: thirteen for 0, KOSMOS alone for 2, none otherwise.
  static QStringList PartenairesENTDeLaDistribution(TypePaysDistribution APays);

  TypeDeclencheurTacheAuto LireDeclencheurPartenaire(uint32_t AEtablissement, const QString& ASujet) override;
  bool ModifierDeclencheurPartenaire(uint32_t AEtablissement, const QString& ASujet,
                                     const TypeDeclencheurTacheAuto& ADeclencheur) override;
  TypeExportationNewPourENT LireExportationPartenaire(uint32_t AEtablissement, const QString& APartenaire) override;
  bool ModifierExportationPartenaire(uint32_t AEtablissement, const TypeExportationNewPourENT& AExport) override;
  uint32_t GetNumeroEtablissementPrincipal() override { return FInfosBase.NumeroEtablissementPrincipal; }
  TypeNumerosEtablissements GetNumerosEtablissements() override;
  QString GetNomEtablissement(uint32_t AEtablissement) override;
  bool AuMoinsUnEtablissementHeberge() override;
  uint8_t GetGenreDonnees() override { return FGenreDonnees; }
  // Triggers are timed, never tied to the closing or the saving of the base.
  bool DeclenchementSurEvenement() override { return false; }
  bool EtablissementPrincipalRenseigne() override { return !FInfosBase.RNEEtablissementPrincipal.isEmpty(); }
  bool ActivationExportPossible(QString& ATitre, QString& AMessage) override;
  TypeErreurExportENT LireInformationsSocle(const QString& APartenaire, bool AAutomatique,
                                            TypeInformationsSocleENT& AInfos, QString& AMessage) override;
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override;
  IPtr<IInterface> GetObjetAnnexe() override { return nullptr; }
  bool EstUneBaseClient() override;
  bool ProposeEmploiDuTempsALaSemaine(const QString&) override { return false; }
  std::pair<int64_t, int64_t> GetValeurAnnexe() override { return {0, 0}; }

  QString GetPartenaire() override { return QString::fromUtf16(SujetClientServeur); }
  TypeDeclencheurTacheAuto LireDeclencheur(uint32_t AEtablissement) override;
  bool ModifierDeclencheur(uint32_t AEtablissement, const TypeDeclencheurTacheAuto& ADeclencheur) override;
  TypeExportationNewPourENT LireExportation(uint32_t AEtablissement) override;
  bool ModifierExportation(uint32_t AEtablissement, const TypeExportationNewPourENT& AExport) override;
  bool ModifierDestination(uint32_t AEtablissement, TypeExportGenre AGenre, const QString& AValeur) override;
  QString LireDestination(uint32_t AEtablissement, TypeExportGenre AGenre) override;
  QString RechercherSocleENTActif(TypeExportTache ATypeTache) override;
  QStringList GetAutresPartenaires() override { return FAutresPartenaires; }
  QStringList RechercherAutresPartenaires(TypeExportTache ATypeTache, bool AActifSeul) override;
  bool TousEtablissementsEnsemble(TypeExportGenre AGenre) override;
  IPtr<IInterface> GetObjetAnnexeBvk() override { return nullptr; }
  QStringList GetPartenairesENT() override;

  QString DerniereErreurEcriture() override { return FDerniereErreur; }

  TypeExportGenre Genre() const { return FGenre; }

 private:
  IPtr<IServiceASParametresTacheAuto> Service() const;
  TypeInfoEtablissementPourExportAuto LireEtablissement(uint32_t AEtablissement, TypeExportGenre AGenre,
                                                        const QString& APartenaire) const;
  // The record of that partner replaced by AExport and written back; false when the write fails.
  bool EcrireExportation(uint32_t AEtablissement, const QString& APartenaireLu,
                         const TypeExportationNewPourENT& AExport);

  TGestionServeurAdministre* FServeur;
  TypeInfosBasePourExportAuto FInfosBase;
  uint8_t FGenreDonnees = 0;
  QStringList FAutresPartenaires;
  TypeExportGenre FGenre;
  QString FDerniereErreur;
};
