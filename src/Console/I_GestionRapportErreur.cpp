/*
 * Takes over the application's exception event for its lifetime and turns an error into a report
 * posted in the background. EnvoyerRapport first gathers the values through ValeursRapport, which
 * questions the registered providers, then passes them to Expedier. Expedier creates one sender
 * per report and keeps it in FEnvois while its thread works. GererException stays pure virtual
 * here, so a derived class decides what happens to an exception.
 */
#include "Console/I_GestionRapportErreur.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

#include <QCoreApplication>

namespace {

// The service pack is added only when there is one: "10.0" stays "10.0", while "6.1" with "SP1"
// gives "6.1 SP1".
QString DescriptionSystemeRapportErreur() {
  const TypeInfoOS& os = InfosOS();
  QString description = os.Version;
  if (!os.ServicePack.isEmpty()) description += QLatin1Char(' ') + os.ServicePack;
  return description;
}

}  // namespace

TGestionRapportErreur::TGestionRapportErreur(const IPtr<IInformationApplication>& AInformationApplication,
                                             const IPtr<IEnvoiRequeteHttp>& ASessionsHttp)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FSessionsHttp(ASessionsHttp),
      FInformationApplication(AInformationApplication) {
  // The handler holds a bare pointer to this object; the one it replaces is kept for the
  // destructor to put back.
  FGestionnairePrecedent = DefinirGestionnaireExceptionApplication(
      [this](QObject* ASender, const Exception& AErreur) { GererException(ASender, AErreur); });
}

TGestionRapportErreur::~TGestionRapportErreur() {
  // Each manager restores the handler it found, so nested managers must be destroyed in the
  // reverse order of their creation.
  DefinirGestionnaireExceptionApplication(std::move(FGestionnairePrecedent));
}

void TGestionRapportErreur::AjouterFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) {
  // A provider is held once however often it is added, so it is questioned once per report and one
  // removal is enough.
  if (AFournisseur && !FFournisseurs.contains(AFournisseur)) FFournisseurs.append(AFournisseur);
}

void TGestionRapportErreur::EnleverFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) {
  FFournisseurs.removeAll(AFournisseur);
}

bool TGestionRapportErreur::EnvoisEnCours() const {
  // An empty list is not the test: senders that have finished stay in it until the next report is
  // sent.
  for (const IPtr<TServiceRapportErreur>& envoi : FEnvois)
    if (envoi->GetActif()) return true;
  return false;
}

TypeValeursRapportErreur TGestionRapportErreur::ValeursRapport(const TypeErreurRapportee& AErreur,
                                                               const QString& ACommentaire, QObject* AFicheEnvoi) {
  QHash<QString, QString> informations;
  // On a copy: a provider may leave meanwhile.
  const auto fournisseurs = FFournisseurs;
  // The providers fill one shared table in their order of registration, so a later one sees, and
  // can replace, what an earlier one wrote.
  for (const auto& fournisseur : fournisseurs) fournisseur->AjouterInformations(informations, AFicheEnvoi);
  TypeValeursRapportErreur valeurs;
  // The moment of the error, not that of the sending, which may come later when the user has
  // written a comment.
  valeurs.Date = AErreur.Date;
  valeurs.NomMachine = NomCompletMachine();
  valeurs.VersionWindows = DescriptionSystemeRapportErreur();
  valeurs.ClassName = AErreur.ClassName;
  valeurs.Message = AErreur.Message;
  // A key that no provider filled gives an empty string, not an error.
  valeurs.AffichageCourant = informations.value(QStringLiteral("AffichageCourant"));
  valeurs.FichesOuvertes = informations.value(QStringLiteral("FichesOuvertes"));
  valeurs.Moniteurs = informations.value(QStringLiteral("Moniteurs"));
  valeurs.SeparateurDecimal = FormatSettings().DecimalSeparator;
  valeurs.Commentaire = ACommentaire;
  valeurs.Administrateur = EstAdministrateurWindows();
  valeurs.DisqueDistant = TQzPartition::EstDisqueDistant(
      CheminProgramme.isEmpty() ? QCoreApplication::applicationFilePath() : CheminProgramme);
  return valeurs;
}

void TGestionRapportErreur::EnvoyerRapport(const TypeErreurRapportee& AErreur, const QString& ACommentaire,
                                           QObject* AFicheEnvoi) {
  // The values are complete before the hand-over, so the posting thread needs neither the
  // providers nor the form.
  Expedier(AErreur, ValeursRapport(AErreur, ACommentaire, AFicheEnvoi));
}

void TGestionRapportErreur::Expedier(const TypeErreurRapportee& AErreur, const TypeValeursRapportErreur& AValeurs) {
  // Said in the user's words: the box that tells of the failure shows this text.
  if (!FInformationApplication) throw EInvalidOperation(I_GestionRapportErreur_RS_IdentiteInconnue.Texte());
  // The senders whose thread has ended are done with.
  FEnvois.removeIf([](const IPtr<TServiceRapportErreur>& AEnvoi) { return !AEnvoi->GetActif(); });
  // The report names the product and the component by their codes, not by their display names.
  const auto envoi = CreerInterface<TServiceRapportErreur>(
      FSessionsHttp, FInformationApplication->GetCodeProduit(), FInformationApplication->GetCodeGenreApplication(),
      CodePaysDistribution(FInformationApplication->GetPaysDistribution()), FInformationApplication->GetVersion(),
      FInformationApplication->GetPlateforme(), AErreur.Adresse);
  envoi->Envoyer(AValeurs.Date, QString(), AValeurs.NomMachine, AValeurs.VersionWindows, AValeurs.ClassName,
                 AValeurs.Message, AValeurs.AffichageCourant, AValeurs.FichesOuvertes, AValeurs.Moniteurs,
                 AValeurs.DescriptionUtilisateur, AValeurs.ModeConnexion, AValeurs.SeparateurDecimal,
                 AValeurs.Commentaire, AValeurs.Administrateur, AValeurs.DisqueDistant);
  // Added only once Envoyer has returned, so a sender that raised is not kept. This reference
  // keeps the sender alive after the method ends. With three senders held and two finished, the
  // list ends with two: the one still active and the new one.
  FEnvois.append(envoi);
}
