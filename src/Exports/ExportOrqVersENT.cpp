/*
 * Reads and changes the automatic export settings of a server's establishments through the
 * server's parameter service. An export or destination change reads the establishment's whole
 * record, alters one part and writes the record back. Methods that take no partner or subject
 * mostly work on the ClientServeur one and share their code with those that do. A write that
 * throws answers false and leaves its message in FDerniereErreur, while some queries turn a
 * failure into a default answer and others let it reach the caller.
 */
#include "Exports/ExportOrqVersENT.h"

#include "Application/InformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Exports/CleCryptageExport.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

using namespace Qt::StringLiterals;

namespace {

QString Aucun() { return QString::fromUtf16(PartenaireAucun); }
QString ClientServeur() { return QString::fromUtf16(SujetClientServeur); }

}  // namespace

// The default serves both when the object does not offer IErreurEcritureExport and when its error
// text is empty, as after a refusal that came without a message.
QString RaisonRefusEcriture(const IPtr<IExportOrqVersENT>& AInfos, const QString& ADefaut) {
  const auto erreur = Supports<IErreurEcritureExport>(AInfos);
  const QString raison = erreur ? erreur->DerniereErreurEcriture() : QString();
  return raison.isEmpty() ? ADefaut : raison;
}

// The base information is read from the server here, so a failing read leaves the constructor as
// an exception and no object is made.
TInfosExportOrqVersENTAS::TInfosExportOrqVersENTAS(TGestionServeurAdministre* AServeur, TypeExportGenre AGenre)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FGenre(AGenre) {
  FInfosBase = Service()->LireInfosBasePourExportAuto();
  const IPtr<IInformationApplication> information = FServeur ? FServeur->InformationApplication() : nullptr;
  // A server without application information is treated as any product other than ORQ: data kind 1
  // and the longer partner list.
  const bool orq = information && information->GetProduit() == ZKV_ORQ;
  FGenreDonnees = orq ? 0 : 1;
  FAutresPartenaires = AutresPartenairesDuProduit(orq ? ZKV_ORQ : ZKV_NONASSIGNE);
}

// These codes must exist in the table of TCleCryptageExport, or the partner gets no name and is
// left out of the displayed list. AXIOS is offered for ORQ alone.
QStringList TInfosExportOrqVersENTAS::AutresPartenairesDuProduit(TypeProduitTalmeo AProduit) {
  const QString distributeur = QString::fromUtf16(CodePartenaireDistributeur);
  if (AProduit == ZKV_ORQ)
    return {u"LAGAPEO"_s, u"LAGAPEP"_s, u"CLOEE2"_s, distributeur, u"AXIOS"_s};
  return {u"LAGAPEO"_s, u"LAGAPEP"_s, u"CLOEE2"_s, distributeur, u"Unowhy"_s,  u"ARD"_s,
          u"ArcEnSelf"_s, u"TurboSelf"_s, u"ScolaConcept"_s, u"AGATE"_s, u"EDUKA"_s, u"PROGINOV"_s,
          u"CNPH"_s, u"Ymag"_s, u"CDVI"_s, u"TES"_s};
}

// Only distributions 0 and 2 have partners; any other gets an empty list. Aucun is part of the
// first list but not of the second.
QStringList TInfosExportOrqVersENTAS::PartenairesENTDeLaDistribution(TypePaysDistribution APays) {
  if (static_cast<int>(APays) == 0)
    return {u"Aucun"_s,       u"KOSMOS"_s,   u"ENT02"_s,  u"LaclasseCom"_s,      u"itslearning"_s,
            u"ENTLeA"_s,      u"ENTHdS"_s,   u"ENEJ"_s,   u"eCollegeYvelines"_s, u"NEO-Open"_s,
            u"e-lyco"_s,      u"OZE"_s,      u"ENEJ-GENERIQUE"_s};
  if (static_cast<int>(APays) == 2) return {u"KOSMOS"_s};
  return {};
}

// The service is asked for at each call and not kept in the object.
IPtr<IServiceASParametresTacheAuto> TInfosExportOrqVersENTAS::Service() const {
  return GetServiceASParametresTacheAuto(FServeur);
}

TypeInfoEtablissementPourExportAuto TInfosExportOrqVersENTAS::LireEtablissement(uint32_t AEtablissement,
                                                                               TypeExportGenre AGenre,
                                                                               const QString& APartenaire) const {
  return Service()->LireInfosEtablissementBaseNumero(AEtablissement, AGenre, APartenaire);
}

TypeDeclencheurTacheAuto TInfosExportOrqVersENTAS::LireDeclencheurPartenaire(uint32_t AEtablissement,
                                                                            const QString& ASujet) {
  return Service()->LireDeclencheurAuto(AEtablissement, FGenre, ASujet);
}

// True means only that the service threw nothing; EcrireExportation, by contrast, returns the
// service's own answer.
bool TInfosExportOrqVersENTAS::ModifierDeclencheurPartenaire(uint32_t AEtablissement, const QString& ASujet,
                                                             const TypeDeclencheurTacheAuto& ADeclencheur) {
  // Cleared before the attempt, so that the message of an earlier failure is not taken for this
  // one's.
  FDerniereErreur.clear();
  try {
    Service()->ModifierDeclencheurAuto(AEtablissement, FGenre, ASujet, ADeclencheur);
    return true;
  } catch (const Exception& erreur) {
    FDerniereErreur = erreur.Message();
    return false;
  }
}

TypeExportationNewPourENT TInfosExportOrqVersENTAS::LireExportationPartenaire(uint32_t AEtablissement,
                                                                             const QString& APartenaire) {
  return LireEtablissement(AEtablissement, FGenre, APartenaire).SocleENT;
}

// APartenaireLu chooses the record that is read, AExport replaces its SocleENT part whole, and the
// other fields go back as they were read.
bool TInfosExportOrqVersENTAS::EcrireExportation(uint32_t AEtablissement, const QString& APartenaireLu,
                                                 const TypeExportationNewPourENT& AExport) {
  // A failing read goes to the caller; only the write answers false.
  TypeInfoEtablissementPourExportAuto etablissement = LireEtablissement(AEtablissement, FGenre, APartenaireLu);
  etablissement.SocleENT = AExport;
  FDerniereErreur.clear();
  try {
    // The service can also refuse by answering false; FDerniereErreur then stays empty.
    return Service()->ModifierInfosEtablissementBaseNumero(AEtablissement, FGenre, etablissement);
  } catch (const Exception& erreur) {
    FDerniereErreur = erreur.Message();
    return false;
  }
}

// The record read is that of the partner named in the export itself, whereas ModifierExportation
// reads the ClientServeur one.
bool TInfosExportOrqVersENTAS::ModifierExportationPartenaire(uint32_t AEtablissement,
                                                             const TypeExportationNewPourENT& AExport) {
  return EcrireExportation(AEtablissement, AExport.Partenaire, AExport);
}

TypeNumerosEtablissements TInfosExportOrqVersENTAS::GetNumerosEtablissements() {
  return Service()->LireListeNumeroEtablissementsBase();
}

QString TInfosExportOrqVersENTAS::GetNomEtablissement(uint32_t AEtablissement) {
  return LireEtablissement(AEtablissement, FGenre, Aucun()).NomEtRNE;
}

// The principal establishment's ClientServeur trigger must be active, else the answer is false
// whatever is hosted. The establishments are then read one by one until one counts. If the
// principal has no hosting and a second one has, the answer is true only when the second is not
// marked TousEtabsEnsembles.
bool TInfosExportOrqVersENTAS::AuMoinsUnEtablissementHeberge() {
  const uint32_t principal = FInfosBase.NumeroEtablissementPrincipal;
  if (!LireDeclencheurPartenaire(principal, ClientServeur()).Actif) return false;
  for (const uint32_t numero : GetNumerosEtablissements()) {
    const TypeInfoEtablissementPourExportAuto etablissement = LireEtablissement(numero, FGenre, Aucun());
    // An establishment exported with the principal one takes its destination: its own hosting does not count.
    const bool compte = numero == principal || !etablissement.SocleENT.TousEtabsEnsembles;
    if (compte && !etablissement.Hebergement.isEmpty()) return true;
  }
  return false;
}

// A failing call is answered like a refusal. The texts are emptied first, so that nothing from an
// earlier call remains in them.
bool TInfosExportOrqVersENTAS::ActivationExportPossible(QString& ATitre, QString& AMessage) {
  ATitre.clear();
  AMessage.clear();
  try {
    return Service()->ActivationExportPossible(ATitre, AMessage);
  } catch (const Exception&) {
    return false;
  }
}

// The bool argument is ignored, and the question covers all the establishments of the base. An
// exception is not caught here, unlike in the neighbouring queries, and goes to the caller.
TypeErreurExportENT TInfosExportOrqVersENTAS::LireInformationsSocle(const QString& APartenaire, bool,
                                                                   TypeInformationsSocleENT& AInfos,
                                                                   QString& AMessage) {
  AInfos = {};
  AMessage.clear();
  const TypeErreurExportENT reponse = Service()->LireInformationSoclePourEtablissements(
      APartenaire, GetNumerosEtablissements(), AInfos, AMessage);
  // The server found the partner but the partner bought no right to the data.
  if (reponse == EEE_OK && !AInfos.Autorisation) return EEE_ENTNonAutorise;
  return reponse;
}

IPtr<IGUIChoixRepertoire> TInfosExportOrqVersENTAS::GetChoixRepertoire() {
  // Only this kind of server gives access to Commandes(). Another kind, or a null server, yields a
  // null chooser, as a failed creation does, so callers must accept null.
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FServeur);
  if (!serveur) return nullptr;
  // Without a chooser the folders are refused; the dialogs still open and the other destinations stay usable.
  try {
    return serveur->Commandes().CreerChoixRepertoire(false, false);
  } catch (const Exception&) {
    return nullptr;
  }
}

bool TInfosExportOrqVersENTAS::EstUneBaseClient() {
  try {
    return Service()->EstUneBaseClient();
  } catch (const Exception&) {
    // Unknown: the data are taken for a client's, so that their leaving is confirmed.
    return true;
  }
}

TypeDeclencheurTacheAuto TInfosExportOrqVersENTAS::LireDeclencheur(uint32_t AEtablissement) {
  return LireDeclencheurPartenaire(AEtablissement, ClientServeur());
}

bool TInfosExportOrqVersENTAS::ModifierDeclencheur(uint32_t AEtablissement,
                                                   const TypeDeclencheurTacheAuto& ADeclencheur) {
  return ModifierDeclencheurPartenaire(AEtablissement, ClientServeur(), ADeclencheur);
}

TypeExportationNewPourENT TInfosExportOrqVersENTAS::LireExportation(uint32_t AEtablissement) {
  return LireExportationPartenaire(AEtablissement, ClientServeur());
}

bool TInfosExportOrqVersENTAS::ModifierExportation(uint32_t AEtablissement, const TypeExportationNewPourENT& AExport) {
  return EcrireExportation(AEtablissement, ClientServeur(), AExport);
}

// AGenre selects the field that takes AValeur; the rest of the record is written back as read.
bool TInfosExportOrqVersENTAS::ModifierDestination(uint32_t AEtablissement, TypeExportGenre AGenre,
                                                   const QString& AValeur) {
  TypeInfoEtablissementPourExportAuto etablissement =
      LireEtablissement(AEtablissement, TypeExportGenre::Merlune, ClientServeur());
  switch (AGenre) {
    case TypeExportGenre::MerluneHeberge:
      // PathExport is kept here, while the default branch empties Hebergement, the field
      // AuMoinsUnEtablissementHeberge tests: a base sent to a folder stops counting as hosted.
      etablissement.Hebergement = AValeur;
      break;
    case TypeExportGenre::ExportENT:
    case TypeExportGenre::SocleENTPayant:
      etablissement.SocleENT.Chemin = AValeur;
      break;
    default:
      // A copy in a folder is no hosted base any more.
      etablissement.Hebergement.clear();
      etablissement.PathExport = AValeur;
      break;
  }
  FDerniereErreur.clear();
  try {
    return Service()->ModifierInfosEtablissementBaseNumero(AEtablissement, TypeExportGenre::Merlune, etablissement);
  } catch (const Exception& erreur) {
    FDerniereErreur = erreur.Message();
    return false;
  }
}

QString TInfosExportOrqVersENTAS::LireDestination(uint32_t AEtablissement, TypeExportGenre AGenre) {
  // The folder and the hosting are two fields of the same Merlune record, the one
  // ModifierDestination writes, so both kinds are read under Merlune.
  const bool merlune = AGenre == TypeExportGenre::Merlune || AGenre == TypeExportGenre::MerluneHeberge;
  const TypeInfoEtablissementPourExportAuto etablissement =
      LireEtablissement(AEtablissement, merlune ? TypeExportGenre::Merlune : AGenre, ClientServeur());
  switch (AGenre) {
    case TypeExportGenre::MerluneHeberge:
      return etablissement.Hebergement;
    case TypeExportGenre::ExportENT:
    case TypeExportGenre::SocleENTPayant:
      return etablissement.SocleENT.Chemin;
    default:
      return etablissement.PathExport;
  }
}

// A failure is answered as Aucun, so TousEtablissementsEnsemble goes on with that partner instead
// of stopping.
QString TInfosExportOrqVersENTAS::RechercherSocleENTActif(TypeExportTache ATypeTache) {
  try {
    return Service()->RechercherSocleENTActif(ATypeTache);
  } catch (const Exception&) {
    return Aucun();
  }
}

// An empty list can mean that no partner was found or that the call failed.
QStringList TInfosExportOrqVersENTAS::RechercherAutresPartenaires(TypeExportTache ATypeTache, bool AActifSeul) {
  try {
    return Service()->RechercherAutresPartenaires(ATypeTache, AActifSeul);
  } catch (const Exception&) {
    return {};
  }
}

// The principal establishment's record decides for all of them. With a single establishment there
// is nothing to group, and no record is read.
bool TInfosExportOrqVersENTAS::TousEtablissementsEnsemble(TypeExportGenre AGenre) {
  if (GetNumerosEtablissements().size() == 1) return false;
  const bool ent = AGenre == TypeExportGenre::ExportENT || AGenre == TypeExportGenre::SocleENTPayant;
  // For the ENT kinds the partner is the one active for automatic tasks; the others use
  // ClientServeur.
  const QString partenaire = ent ? RechercherSocleENTActif(TypeExportTache::Automatique) : ClientServeur();
  return LireExportationPartenaire(FInfosBase.NumeroEtablissementPrincipal, partenaire).TousEtabsEnsembles;
}

// The distribution comes from the application information registered in the extension dictionary,
// not from FServeur as in the constructor. Without it no partner is offered.
QStringList TInfosExportOrqVersENTAS::GetPartenairesENT() {
  const IPtr<IInformationApplication> console = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  if (!console) return {};
  return PartenairesENTDeLaDistribution(console->GetPaysDistribution());
}
