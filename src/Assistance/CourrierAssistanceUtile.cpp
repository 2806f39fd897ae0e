/*
 * Launches a support request from start to finish: it fills the request's values from what the
 * launching place knows of a base, runs the one or two forms, writes the base's archive to a
 * temporary file and sends the mail. Creer calls InitialiserValeurs, which ends with
 * ActualiserVersionBase, so the forms open on a filled request. Lancer then loops over forms,
 * archive and sending until the mail goes out or the user gives up. The forms and the archive step
 * share the one request object, through which the base choice and the archive's path travel.
 */
#include "Assistance/CourrierAssistanceUtile.h"

#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "Assistance/FicheCourrierAssistance.h"
#include "Assistance/FicheCourrierAssistance_Etape2.h"
#include "Assistance/InfosTalmeo.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TCourrierAssistanceUtile::TCourrierAssistanceUtile(const IPtr<IInformationApplication>& AInformationApplication,
                                                   const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                   const IPtr<IAttente>& AAttente,
                                                   const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                                                   const QList<IPtr<IPieceJointeCourrierAssistance>>& APiecesJointes)
    : TCourrierAssistance(AInformationApplication, ASessionsHttp, AAttente, SME_Applicative),
      FInfoBasePourAssistance(AInfoBasePourAssistance) {
  // Null attachments are dropped here, so the rest of the class can use each piece without a
  // check.
  for (const auto& piece : APiecesJointes)
    if (piece) FPiecesJointes << piece;
}

// The inherited values come first, since the lines below replace some of them.
void TCourrierAssistanceUtile::InitialiserValeurs() {
  TCourrierAssistance::InitialiserValeurs();
  FAvecBaseJointe = true;
  // The customer number is what the installation says of itself, else the machine's setting, else the one the
  // request kept.
  QString numeroClient =
      FInfoBasePourAssistance ? FInfoBasePourAssistance->GetInfoInstallation1().trimmed() : QString();
  if (numeroClient.isEmpty()) numeroClient = NumeroClientInstallation();
  if (FInfoBasePourAssistance || !numeroClient.isEmpty()) SetNumeroClient(numeroClient);
  if (FInfoBasePourAssistance) {
    // The hosting flag too.
    SetVersionHebergee(FInfoBasePourAssistance->GetIndicateurInstallation());
    // Emptied first, so that nothing of an earlier base stays if the call leaves one unfilled.
    FExtensionBase.clear();
    FEmplacementBaseParDefaut.clear();
    FFiltreRecherche.clear();
    FInfoBasePourAssistance->GetDescriptionFichiersBase(FExtensionBase, FEmplacementBaseParDefaut, FFiltreRecherche);
  }
  // An empty name makes ActualiserVersionBase take the file name from the base information.
  FNomBase.clear();
  ActualiserVersionBase();
  SetProgression(CreerProgression(TQzPatienceOptions{QzPOInfinie}, CourrierAssistanceUtile_RS_EnvoiEnCours));
}

// The version is reset before the early returns, so a request without a loaded base carries none.
// The file name is taken even when the base is not loaded, but a name already chosen is kept. The
// body mentions a base version only when it differs from the software's.
void TCourrierAssistanceUtile::ActualiserVersionBase() {
  FVersionBase = TypeVersion();
  FAvecVersionBase = false;
  if (!FInfoBasePourAssistance) return;
  if (FNomBase.isEmpty()) FNomBase = FInfoBasePourAssistance->NomFichier();
  if (!FInfoBasePourAssistance->BaseChargee()) return;
  FVersionBase = FInfoBasePourAssistance->Version();
  SetNomEtablissement(FInfoBasePourAssistance->GetNomEtablissement());
  SetRneEtablissement(FInfoBasePourAssistance->GetRneEtablissement());
  FAvecVersionBase = !(FVersionBase == FVersionLogiciel);
}

bool TCourrierAssistanceUtile::EtapeSuivante(TypeOptionBaseJointe AOptionBaseJointe) {
  if (AOptionBaseJointe != objSansBaseJointe) return true;
  for (const auto& piece : FPiecesJointes)
    if (Supports<IPieceJointeInfosAccesBaseClient>(piece)) return true;
  return false;
}

// Each failure returns without setting the archive's name, so the caller must empty that name
// beforehand.
void TCourrierAssistanceUtile::PreparerBaseJointe(bool AEnMemoire, int32_t ANbJours) {
  if (!FInfoBasePourAssistance) return;
  const IPtr<IProgression> progression = FProgression;
  if (progression) progression->Afficher();
  QByteArray contenu;
  bool fait = false;
  try {
    // The archive comes from the server's base, in memory or named by its file.
    if (AEnMemoire || VerificationExistenceBase(FNomBase))
      fait = FInfoBasePourAssistance->FabriquerArchive(ANbJours, 0, 0, false, contenu);
  } catch (const Exception&) {
    fait = false;
  }
  // Reached after a caught failure too, so the progress window does not stay on the screen.
  if (progression) progression->Masquer();
  // An empty answer is no archive: the mail would announce a base that never goes.
  if (!fait || contenu.isEmpty()) return;
  // Only the last suffix goes: ecole.v2.dat gives ecole.v2.zip, which NomFichierPieceJointe then
  // receives.
  const QString nom = NomFichierPieceJointe(QFileInfo(FNomBase).completeBaseName() + QStringLiteral(".zip"));
  const QString chemin = QDir(RepertoireTempAssistance()).filePath(nom);
  if (QFile::exists(chemin)) QFile::remove(chemin);
  QFile fichier(chemin);
  // A short write, on a full disk for instance, counts as a failure, and the partial file is
  // removed.
  if (!CreerFichierPrive(fichier) || fichier.write(contenu) != contenu.size()) {
    fichier.remove();
    return;
  }
  fichier.close();
  SetNomFichierZip(chemin);
}

bool TCourrierAssistanceUtile::Lancer(const IPtr<IInformationApplication>& AInformationApplication,
                                      const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                      const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                                      const IPtr<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                                      const QList<IPtr<IPieceJointeCourrierAssistance>>& APiecesJointes,
                                      TypeOptionBaseJointe AOptionBaseJointe) {
  const std::unique_ptr<TCourrierAssistanceUtile> courrier = Creer<TCourrierAssistanceUtile>(
      AInformationApplication, ASessionsHttp, AAttente, AInfoBasePourAssistance, APiecesJointes);
  courrier->SetEnvoiBaseMemoire(AOptionBaseJointe == objBaseJointeEnMemoire);
  const bool etapeSuivante = courrier->EtapeSuivante(AOptionBaseJointe);
  // The question form lives as long as the request: a sending that fails shows it again as the user left it.
  const std::unique_ptr<TFicheEnvoiCourrierAssistance> etape1 = std::make_unique<TFicheEnvoiCourrierAssistance>(nullptr);
  etape1->setAttribute(Qt::WA_DeleteOnClose, false);
  etape1->InitialiserFiche(courrier.get(), etapeSuivante);
  // Cancelling either form ends the request with false; a failed sending starts again at the first
  // form.
  for (;;) {
    if (etape1->ShowModal() != mrOk) return false;
    // The base leaves only when the user said so on the second step, the only screen that says what is sent.
    courrier->SetAvecBase(false);
    int32_t nbJours = 0;
    if (etapeSuivante) {
      TFicheEnvoiCourrierAssistance_Etape2 etape2(nullptr);
      // The form is on the stack: Qt must not delete it when it closes.
      etape2.setAttribute(Qt::WA_DeleteOnClose, false);
      courrier->SetAvecBase(true);
      etape2.InitialiserFiche(courrier.get(), AOptionBaseJointe, AGestionnaireListeToken, AInformationApplication);
      const int32_t resultat = etape2.ShowModal();
      if (resultat != mrOk) return false;
      nbJours = etape2.NbJours();
    }
    // Forgets the archive of a previous round, which would otherwise go even if the user has since
    // declined the base.
    courrier->SetNomFichierZip(QString());
    if (courrier->AvecBase()) courrier->PreparerBaseJointe(AOptionBaseJointe == objBaseJointeEnMemoire, nbJours);
    if (courrier->EnvoyerMailAssistance(false, QString())) return true;
  }
}
