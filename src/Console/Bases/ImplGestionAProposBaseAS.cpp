/*
 * Serves the about dialog from a snapshot of a server's base. Both constructors of the model end
 * in Lire, which makes one remote call through Service() and fills FInfos; the getters then copy
 * from it. The operation getters go through Operation, which turns a rank into a list index or a
 * null pointer. Only the current session and a changed comment reach back to the server. The
 * counts class works the same way, with a table of its own filled at construction.
 */
#include "Console/Bases/ImplGestionAProposBaseAS.h"

#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

namespace {

// The position of the last separator of a server path (Windows or Unix, drive letters included), -1 without one.
qsizetype DernierSeparateurServeur(const QString& AChemin) {
  // Scanning from the end makes the first hit the last separator: "C:\Bases\a.x" gives 8, "C:a.x"
  // gives 1.
  for (qsizetype i = AChemin.size() - 1; i >= 0; --i) {
    const QChar c = AChemin.at(i);
    if (c == u'\\' || c == u'/' || c == u':') return i;
  }
  return -1;
}

// A null server fails the cast like one of another type, so both raise here and the result needs
// no such check.
IPtr<IServiceASFichierBaseBravik> ServiceFichierBaseBravik(TGestionServeurAdministre* AServeur) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  if (!serveur) throw EProxyNonRecense_GraveNePasIgnorer(IServiceASFichierBaseBravik::IID);
  return ServiceServeur<IServiceASFichierBaseBravik>(serveur);
}

}  // namespace

// Without a separator, -1 + 1 is 0 and the whole text is the name.
QString NomFichierServeur(const QString& AChemin) { return AChemin.mid(DernierSeparateurServeur(AChemin) + 1); }

// For "C:\Bases\a.x" this keeps the first 9 characters, "C:\Bases\".
QString DossierFichierServeur(const QString& AChemin) { return AChemin.left(DernierSeparateurServeur(AChemin) + 1); }

// ---- About-the-database model ------------------------------------------------------------------------------------

TGestionAProposBaseAS::TGestionAProposBaseAS(TGestionServeurAdministre* AServeur)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {
  // The name comes from the assistant's loaded base, as the remote answer carries none; without an
  // assistant it stays empty.
  if (const TGestionASFichierBase* fichier = AServeur ? AServeur->Assistant<TGestionASFichierBase>() : nullptr)
    FNomFichier = fichier->InfosBaseChargee().NomFichier;
  Lire();
}

TGestionAProposBaseAS::TGestionAProposBaseAS(const IPtr<IServiceASFichierBaseBravik>& AService,
                                             const QString& ANomFichier)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FService(AService), FNomFichier(ANomFichier) {
  Lire();
}

// The version and product arrive as raw numbers, so they are converted only after the call has
// filled them. An exception here leaves the constructor, and no half-read model exists.
void TGestionAProposBaseAS::Lire() {
  QList<uint32_t> version;
  uint8_t produitBase = 0;
  Service()->GetInfosAProposBase(FInfos.Commentaire, version, produitBase, FInfos.Taille, FInfos.DateModification,
                                 FInfos.Date, FInfos.Operations, FInfos.DroitDeModifier, FInfos.Grille);
  FInfos.Version = TypeVersion(version);
  FInfos.Produit = static_cast<TypeProduitTalmeo>(produitBase);
}

// A service given at construction wins; otherwise it is looked up through the server at each call.
IPtr<IServiceASFichierBaseBravik> TGestionAProposBaseAS::Service() const {
  return FService ? FService : ServiceFichierBaseBravik(FServeur);
}

void TGestionAProposBaseAS::GetCommentaire(QString& ACommentaire, bool& ADroitDeModifier) {
  ACommentaire = FInfos.Commentaire;
  ADroitDeModifier = FInfos.DroitDeModifier;
}

void TGestionAProposBaseAS::GetSessionCourante(IPtr<ISessionUtilisateur>& ASession) {
  // Cleared first, so that the caller gets null whenever a link of the chain is absent, as for a
  // model built over a service alone.
  ASession = nullptr;
  const auto sessions = FServeur ? FServeur->GestionSessions() : IPtr<IGestionSessionsUtilisateurs>();
  if (!sessions) return;
  if (const auto accesseur = sessions->GetAccesseurSessionCourante()) ASession = accesseur->GetSessionCourante();
}

void TGestionAProposBaseAS::ModifierCommentaire(const QString& ACommentaire) {
  if (ACommentaire == FInfos.Commentaire) return;
  if (const auto service = Service()) service->ModifierCommentaireBase(ACommentaire);
}

QString TGestionAProposBaseAS::GetNomFichier(bool AAvecChemin) {
  return AAvecChemin ? FNomFichier : NomFichierServeur(FNomFichier);
}

void TGestionAProposBaseAS::GetInfosFichier(QString& ATaille, QString& ADateModification, TDateTime& ADate) {
  ATaille = FInfos.Taille;
  ADateModification = FInfos.DateModification;
  ADate = FInfos.Date;
}

// Rank 1 is index 0: with three operations, ranks 1 to 3 answer. The pointer aims into
// FInfos.Operations and holds only while that list is unchanged.
const TEventBase* TGestionAProposBaseAS::Operation(int32_t ARang) const {
  // A rank outside the history answers nothing rather than read past it.
  if (ARang < 1 || ARang > FInfos.Operations.size()) return nullptr;
  return &FInfos.Operations.at(ARang - 1);
}

bool TGestionAProposBaseAS::EstOperationAutomatique(int32_t ARang) {
  const TEventBase* operation = Operation(ARang);
  return operation && operation->OperationAutomatique;
}

QString TGestionAProposBaseAS::GetLibelleOperation(int32_t ARang) {
  const TEventBase* operation = Operation(ARang);
  return operation ? operation->StrLibelle : QString();
}

QString TGestionAProposBaseAS::GetDateOperation(int32_t ARang) {
  const TEventBase* operation = Operation(ARang);
  return operation ? operation->StrDate : QString();
}

QString TGestionAProposBaseAS::GetApplicationOperation(int32_t ARang) {
  const TEventBase* operation = Operation(ARang);
  return operation ? operation->StrApplicationInfo : QString();
}

bool TGestionAProposBaseAS::GetProduitEtGenreOperation(int32_t ARang, TypeProduitTalmeo& AProduit,
                                                       TypeGenreApplicationTalmeo& AGenre) {
  const TEventBase* operation = Operation(ARang);
  AProduit = operation ? static_cast<TypeProduitTalmeo>(operation->Produit) : ZKV_NONASSIGNE;
  AGenre = operation ? static_cast<TypeGenreApplicationTalmeo>(operation->Genre) : GAT_Indefini;
  return AProduit != ZKV_NONASSIGNE && AGenre != GAT_Indefini;
}

// ---- Counts ------------------------------------------------------------------------------------------------------

TFournisseurDonneesQuantitativesBaseBvkAS::TFournisseurDonneesQuantitativesBaseBvkAS(TGestionServeurAdministre* AServeur)
    : TObjetInterfacable(TLiberation::AuDernierRelease) {
  FComptes = ServiceFichierBaseBravik(AServeur)->GetDonneesQuantitativesBaseBvk();
}

int32_t TFournisseurDonneesQuantitativesBaseBvkAS::GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) {
  // The unsigned cast turns a negative value into a huge one, so a single comparison guards both
  // ends; -1 stands for no count.
  const auto indice = static_cast<size_t>(ADonnee);
  return indice < FComptes.size() ? FComptes[indice] : -1;
}
