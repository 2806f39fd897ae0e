/*
 * Answers questions about a server's base from two sources. The loaded state, file name and
 * version are read from what the base-file manager last recorded, while the establishment's name,
 * its RNE and the archive are asked of the remote service. Making an archive turns a failure of
 * the call into an error box and a false result, through a free function that sorts the exception
 * being handled.
 */
#include "ServeursAdministres/Bases/GestionASInfosBasePourAssistance.h"

#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <new>

TypeInfosBaseChargee TInfosBasePourAssistanceAS::InfosBase() const {
  // Without a server or a manager the result is a default record, so the three readers below
  // answer "no base" instead of failing. The record is returned by value: a later refresh of the
  // manager does not alter it.
  const auto* fichierBase = FServeur ? FServeur->Assistant<TGestionASFichierBase>() : nullptr;
  return fichierBase ? fichierBase->InfosBaseChargee() : TypeInfosBaseChargee();
}

bool TInfosBasePourAssistanceAS::BaseChargee() { return InfosBase().BaseChargee; }

QString TInfosBasePourAssistanceAS::NomFichier() { return InfosBase().NomFichier; }

TypeVersion TInfosBasePourAssistanceAS::Version() { return InfosBase().Version; }

QString TInfosBasePourAssistanceAS::GetNomEtablissement() {
  return ServiceServeur<IServiceASFichierBaseBravik>(FServeur)->GetNomEtablissement();
}

QString TInfosBasePourAssistanceAS::GetRneEtablissement() {
  return ServiceServeur<IServiceASFichierBaseBravik>(FServeur)->GetRneEtablissement();
}

bool TInfosBasePourAssistanceAS::FabriquerArchive(int32_t ANbJoursValidite, int32_t, int32_t,
                                                  bool AAvecJournalEvenements, QByteArray& AArchive) {
  AArchive.clear();
  // Obtained outside the try, so a missing service is not turned into an error box here.
  const auto service = ServiceServeur<IServiceASFichierBaseBravik>(FServeur);
  TypeFichiersAnnexesArchives annexes{FAA_FichierProfils};
  if (AAvecJournalEvenements) annexes.Inclure(FAA_JournalEvt);
  try {
    AArchive = service->FabriquerArchiveBase(annexes, ANbJoursValidite);
    return true;
  } catch (...) {
    AfficherErreurFabricationArchive();
  }
  // A failed call leaves the caller an empty array along with false.
  AArchive.clear();
  return false;
}

// Failures go to error boxes, not information boxes. An error that is not the console's own has no French message
// of its own, and its library's text names its class: a French sentence says what failed instead.
void AfficherErreurFabricationArchive() {
  try {
    // Rethrows the current exception to sort it by type; with none being handled, this would end
    // the program.
    throw;
  } catch (const EExceptionGestionFichierADistance& erreur) {
    // Caught ahead of Exception so that its title is kept.
    MessageAlerteAvecTitre(erreur.Message(), erreur.Titre());
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  } catch (const std::bad_alloc&) {
    MessageAlerte(GestionASInfosBasePourAssistance_RS_MemoireInsuffisanteArchive.Texte());
  } catch (...) {
    MessageAlerte(GestionASInfosBasePourAssistance_RS_ErreurInattendueArchive.Texte());
  }
}

void TInfosBasePourAssistanceAS::GetDescriptionFichiersBase(QString& AExtension, QString& ATexte, QString& AFiltres) {
  AExtension = QStringLiteral(".orq");
  ATexte.clear();
  AFiltres.clear();
  const auto information = FServeur ? FServeur->InformationApplication() : nullptr;
  // The extension is already set by now; only the filters stay empty.
  if (!information) return;
  QString produit;
  switch (information->GetProduit()) {
    case ZKV_ORQ: produit = QStringLiteral("Orq"); break;
    case ZKV_MERLUNE:
    case ZKV_MERLUNEPRIM: produit = QStringLiteral("Merlune"); break;
    default: return;
  }
  // Pairs of label and mask separated by bars; for Merlune the last one reads "Bases Merlune
  // (*.sauv)|*.sauv".
  const QString bases = Chaine_EnvoiCourrierAssistance_RS_EnvoiBaseAssistanceBases.Texte();
  // The first label has two blanks before its parenthesis, as the product's dialogs always showed it.
  AFiltres = bases + u' ' + produit + u' ' + Format(QStringLiteral(" (*%s)|*%s|"), {AExtension, AExtension}) + bases +
             u' ' + produit + QStringLiteral(" (*.bak)|*.bak|") + bases + u' ' + produit +
             QStringLiteral(" (*.sauv)|*.sauv");
}
