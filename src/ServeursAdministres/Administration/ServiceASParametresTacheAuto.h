#pragma once
// The settings of the automatic tasks of a server (its exports towards the school's digital workspace, towards
// other partners, and the copy of its base for the grades product), as its automatic-task service reads and
// writes them. The records travel whole through the generic serialiser; the order of the service's methods
// belongs to the remote-call protocol.
//
// A trigger or an export record is keyed on the server by an establishment number, an export kind and a subject
// (a partner code, or "ClientServeur" for the console's own settings).

#include "Objets/ErreurExportENT.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The server's answer about a partner: ordinal 5 is kept free, as the server numbers them.
inline PTypeInfo DecrireType(TTypeTag<TypeErreurExportENT>) {
  static const PTypeInfo info = typeinfo_detail::CreerEnumeration(
      "TypeErreurExportENT", 1, false, 0, 9,
      "EEE_OK, EEE_ENTAucun, EEE_ErreurInterneXml, EEE_ClientNonRenseigne, EEE_RNENonRenseigne, EEE_Reserve5, "
      "EEE_EchecCommunicationSweb, EEE_MauvaiseReponseSweb, EEE_ENTNonAutorise, EEE_RestrictionDepartement");
  return info;
}

enum class TypeExportGenre : uint8_t {
  Aucune, ImportENT, ExportENT, ImportAscii, ExportAscii, ImportSql, ExportSql, ImportLDAP, ImportICal, ExportICal,
  Merlune, MerluneHeberge, SocleENTPayant, ExportIdQM, ExportMEN, ImportSSO
};
ORQ_ENUM(TypeExportGenre, Aucune, ImportENT, ExportENT, ImportAscii, ExportAscii, ImportSql, ExportSql, ImportLDAP,
         ImportICal, ExportICal, Merlune, MerluneHeberge, SocleENTPayant, ExportIdQM, ExportMEN, ImportSSO)

enum class TypeExportTache : uint8_t { Aucune, Manuel, Automatique };
ORQ_ENUM(TypeExportTache, Aucune, Manuel, Automatique)

// A folder, a URL, or the principal establishment's destination (exported together with it).
enum class TypeExportDestination : uint8_t { Chemin, URL, VoirEtabPrincipal };
ORQ_ENUM(TypeExportDestination, Chemin, URL, VoirEtabPrincipal)

enum TypeFrequenceImportExport : uint8_t { FE_Fermeture, FE_Enregistrement, FE_HeureFixe, FE_IntervalleRegulier };
ORQ_ENUM(TypeFrequenceImportExport, FE_Fermeture, FE_Enregistrement, FE_HeureFixe, FE_IntervalleRegulier)

enum TypeModeExportTables : uint8_t { MET_XMLV2 };
ORQ_ENUM(TypeModeExportTables, MET_XMLV2)

// Members 0 to 3: the conditions of an automatic export; 4 and 24 to 36: the data chosen for export.
enum TypeFiltreImportExport : uint8_t {
  Modif_Orq, Modif_Abs, Modif_Gaev, Modif_Ress, Std_OrqAnnuel, Imp_SansCreationEleve, ExpStd_CoursDuJour,
  ExpStd_CoursAnnule, ExpStd_DepuisDate, ExpStd_DepuisDernierExport, ExpStd_CoursPeriode, ExpStd_Extraction,
  ExpStd_ElevePartenaire, ExpStd_AvecNomPartition, Imp_SansCreationSite, Imp_SansCreationMatiere,
  Imp_SansCreationEnseignant, Imp_SansCreationPersonnel, Imp_SansCreationClasse, Imp_SansCreationGroupe,
  Imp_SansCreationPartie, Imp_SansCreationSalle, Imp_SansCreationResponsable, Imp_SansCreationMateriel,
  ExpStd_OrqOperationnel, ExpStd_AbsencesEnseignant, ExpStd_LiensRemplacement, ExpStd_PersonnalisationEleve,
  ExpStd_Matieres, ExpStd_Professeurs, ExpStd_Eleves, ExpStd_Responsables, ExpStd_Personnels, ExpStd_Structures,
  ExpStd_InscriptionsEleves, ExpStd_Salles, ExpStd_MotifsAbsences, tfie_Optionnel_1, tfie_Optionnel_2,
  tfie_Optionnel_3
};
ORQ_ENUM(TypeFiltreImportExport, Modif_Orq, Modif_Abs, Modif_Gaev, Modif_Ress, Std_OrqAnnuel, Imp_SansCreationEleve,
         ExpStd_CoursDuJour, ExpStd_CoursAnnule, ExpStd_DepuisDate, ExpStd_DepuisDernierExport, ExpStd_CoursPeriode,
         ExpStd_Extraction, ExpStd_ElevePartenaire, ExpStd_AvecNomPartition, Imp_SansCreationSite,
         Imp_SansCreationMatiere, Imp_SansCreationEnseignant, Imp_SansCreationPersonnel, Imp_SansCreationClasse,
         Imp_SansCreationGroupe, Imp_SansCreationPartie, Imp_SansCreationSalle, Imp_SansCreationResponsable,
         Imp_SansCreationMateriel, ExpStd_OrqOperationnel, ExpStd_AbsencesEnseignant, ExpStd_LiensRemplacement,
         ExpStd_PersonnalisationEleve, ExpStd_Matieres, ExpStd_Professeurs, ExpStd_Eleves, ExpStd_Responsables,
         ExpStd_Personnels, ExpStd_Structures, ExpStd_InscriptionsEleves, ExpStd_Salles, ExpStd_MotifsAbsences,
         tfie_Optionnel_1, tfie_Optionnel_2, tfie_Optionnel_3)
// Forty members: eight bytes, member n bit n.
using TypeFiltresImportExport = EnumSet<TypeFiltreImportExport>;
ORQ_ENSEMBLE(TypeFiltresImportExport)
static_assert(sizeof(TypeFiltresImportExport) == 8);

// The export settings of one establishment for one partner.
struct TypeExportationNewPourENT {
  bool Automatique = false;
  uint32_t NumeroEtablissement = 0;
  QString Partenaire;
  bool ExportActif = false;
  // All the base's establishments go together, to the principal establishment's destination.
  bool TousEtabsEnsembles = false;
  TypeExportDestination Destination = TypeExportDestination::Chemin;
  QString Chemin{};
  QString URL{};
  TypeFiltresImportExport GenreFiltres{};
  TDateTime FiltreSurDateModif = 0;
  TDateTime FiltreSurPeriodeDebut = 0;
  TDateTime FiltreSurPeriodeFin = 0;

  friend bool operator==(const TypeExportationNewPourENT&, const TypeExportationNewPourENT&) = default;
};
ORQ_RECORD(TypeExportationNewPourENT, ORQ_CHAMP(Automatique), ORQ_CHAMP(NumeroEtablissement), ORQ_CHAMP(Partenaire),
           ORQ_CHAMP(ExportActif), ORQ_CHAMP(TousEtabsEnsembles), ORQ_CHAMP(Destination), ORQ_CHAMP(Chemin),
           ORQ_CHAMP(URL), ORQ_CHAMP(GenreFiltres), ORQ_CHAMP_TYPE(FiltreSurDateModif, &TypeInfoTDateTime),
           ORQ_CHAMP_TYPE(FiltreSurPeriodeDebut, &TypeInfoTDateTime),
           ORQ_CHAMP_TYPE(FiltreSurPeriodeFin, &TypeInfoTDateTime))

// What the server knows of a partner for the base's establishments.
struct TypeInformationsSocleENT {
  bool Autorisation = false;
  TypeModeExportTables FormatSortie = MET_XMLV2;
  bool URLModifiable = false;
  // A URL or a URL template given by the partner; may be empty.
  QString URLParDefaut;
  QStringList Restrictions;

  friend bool operator==(const TypeInformationsSocleENT&, const TypeInformationsSocleENT&) = default;
};
ORQ_RECORD(TypeInformationsSocleENT, ORQ_CHAMP(Autorisation), ORQ_CHAMP(FormatSortie), ORQ_CHAMP(URLModifiable),
           ORQ_CHAMP(URLParDefaut), ORQ_CHAMP(Restrictions))

// When an automatic task runs: from an hour, then every Intervalle minutes, on the data service named (empty: the
// server itself); DeclenchementForce runs it once now.
struct TypeDeclencheurTacheAuto {
  bool Actif = false;
  TypeFrequenceImportExport Frequence = FE_Fermeture;
  TDateTime DateOuHeure = 0;
  int32_t Intervalle = 0;
  QString IDServiceExecution{};
  bool DeclenchementForce = false;

  friend bool operator==(const TypeDeclencheurTacheAuto&, const TypeDeclencheurTacheAuto&) = default;
};
ORQ_RECORD(TypeDeclencheurTacheAuto, ORQ_CHAMP(Actif), ORQ_CHAMP(Frequence),
           ORQ_CHAMP_TYPE(DateOuHeure, &TypeInfoTDateTime), ORQ_CHAMP(Intervalle), ORQ_CHAMP(IDServiceExecution),
           ORQ_CHAMP(DeclenchementForce))

struct TypeInfosBasePourExportAuto {
  bool AvecGestionSite = false;
  bool AvecGestionEleves = false;
  uint32_t NumeroEtablissementPrincipal = 0;
  // The principal establishment's national number; may be empty.
  QString RNEEtablissementPrincipal;

  friend bool operator==(const TypeInfosBasePourExportAuto&, const TypeInfosBasePourExportAuto&) = default;
};
ORQ_RECORD(TypeInfosBasePourExportAuto, ORQ_CHAMP(AvecGestionSite), ORQ_CHAMP(AvecGestionEleves),
           ORQ_CHAMP(NumeroEtablissementPrincipal), ORQ_CHAMP(RNEEtablissementPrincipal))

// One establishment as the server stores it, with its export record for the kind and partner asked.
struct TypeInfoEtablissementPourExportAuto {
  uint32_t Numero = 0;
  QString NomEtRNE;
  // The hosting number of the grades product's hosted base.
  QString Hebergement;
  // The folder of the copy for the grades product.
  QString PathExport;
  TypeExportationNewPourENT SocleENT;

  friend bool operator==(const TypeInfoEtablissementPourExportAuto&,
                         const TypeInfoEtablissementPourExportAuto&) = default;
};
ORQ_RECORD(TypeInfoEtablissementPourExportAuto, ORQ_CHAMP(Numero), ORQ_CHAMP(NomEtRNE), ORQ_CHAMP(Hebergement),
           ORQ_CHAMP(PathExport), ORQ_CHAMP(SocleENT))

using TypeNumerosEtablissements = QList<uint32_t>;

ORQ_INTERFACE_INVOCABLE(
    IServiceASParametresTacheAuto, IInterface, "{41206B57-1FAD-4561-A5D0-19AB216B1249}",
    (TypeInfosBasePourExportAuto, LireInfosBasePourExportAuto),
    (TypeDeclencheurTacheAuto, LireDeclencheurAuto, (uint32_t, AEtablissement), (TypeExportGenre, AExportGenre),
     (const QString&, ASujet)),
    (void, ModifierDeclencheurAuto, (uint32_t, AEtablissement), (TypeExportGenre, AExportGenre),
     (const QString&, ASujet), (const TypeDeclencheurTacheAuto&, AInfo)),
    (TypeInfoEtablissementPourExportAuto, LireInfosEtablissementBaseNumero, (uint32_t, ANumeroEtablissement),
     (TypeExportGenre, AExportGenre), (const QString&, APartenaire)),
    (bool, ModifierInfosEtablissementBaseNumero, (uint32_t, ANumeroEtablissement), (TypeExportGenre, AExportGenre),
     (const TypeInfoEtablissementPourExportAuto&, AInfo)),
    (TypeNumerosEtablissements, LireListeNumeroEtablissementsBase),
    // The code of the partner active for that kind of task, "Aucun" when none.
    (QString, RechercherSocleENTActif, (const TypeExportTache&, ATypeTache)),
    (QStringList, RechercherAutresPartenaires, (const TypeExportTache&, ATypeTache), (bool, AActifSeul)),
    (TypeErreurExportENT, LireInformationSoclePourEtablissements, (const QString&, ASocleENT),
     (const TypeNumerosEtablissements&, AEtablissements), (TypeInformationsSocleENT&, AInfosSocleENT, out),
     (QString&, AMessageErreur, out)),
    (bool, ActivationExportPossible, (QString&, ATitre, out), (QString&, AMessage, out)),
    (bool, EstUneBaseClient))

// The proxy of the server's service; raises (EProxyNonRecense_GraveNePasIgnorer) when the server is not a
// signalled server, is not connected or does not offer it.
inline IPtr<IServiceASParametresTacheAuto> GetServiceASParametresTacheAuto(TGestionServeurAdministre* AServeur) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  if (!serveur) throw EProxyNonRecense_GraveNePasIgnorer(IServiceASParametresTacheAuto::IID);
  return ServiceServeur<IServiceASParametresTacheAuto>(serveur);
}
