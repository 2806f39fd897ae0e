/*
 * Carries a session from construction through filling, closing and take-up to destruction. Fillers
 * first run from AfterConstruction; those not ready wait until CompleterRemplissage, which then
 * tells the subscribed rights that the base is loaded. After Fermer, the methods guarded by
 * VerifierValidite raise until ReprendreSession opens the session again, with emptied extensions
 * and a new filling. One journal, shared by the sessions, is told of these steps; it may be
 * absent, so it is tested before each use.
 */
#include "Communication/Sessions/SessionUtilisateur.h"

#include "Communication/Sessions/InformationsSession.h"
#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/Horloge.h"

namespace {

// Milliseconds between 1601-01-01 and 1970-01-01.
constexpr int64_t MsDe1601A1970 = 11644473600000;

// The static holds a raw pointer, so nothing is destroyed automatically at program exit; Finaliser
// does the release. Answering a reference lets DefinirTraceur and Finaliser change the pointer
// itself.
IPtr<ITraceurSessionsUtilisateurs>*& TraceurCommun() {
  static IPtr<ITraceurSessionsUtilisateurs>* traceur = nullptr;
  return traceur;
}

// Converts the local clock to UTC, then moves the origin: one second after 1970-01-01 UTC gives
// 1000 + 11644473600000 = 11644473601000.
int64_t MaintenantDepuis1601() {
  return DateTimeEnMsDepuis1970Arrondi(DateTimeLocaleEnUTC(Horloge().Maintenant())) + MsDe1601A1970;
}

void LibererQui(TQui* AQui) {
  if (AQui) AQui->Liberer();
}

}  // namespace

QList<IPtr<IInterface>> TDictExtensionsParcourable::Values() const {
  QList<IPtr<IInterface>> valeurs;
  // An object registered under two GUIDs is met twice but kept once, so a loop over the result
  // does not notify it twice.
  for (const IPtr<IInterface>& valeur : Enregistrees())
    if (!valeurs.contains(valeur)) valeurs.append(valeur);
  return valeurs;
}

void TTraceurSessionsCommun::Finaliser() {
  // The pointer must go back to null after the delete: a session destroyed later still calls
  // Traceur, which then answers an empty pointer.
  delete TraceurCommun();
  TraceurCommun() = nullptr;
}

void TSessionUtilisateur::DefinirTraceur(const IPtr<ITraceurSessionsUtilisateurs>& ATraceur) {
  // The holder is created and registered for finalisation only once; a later call just replaces
  // the journal inside it, and an empty pointer turns the journal off.
  if (!TraceurCommun()) {
    TraceurCommun() = new IPtr<ITraceurSessionsUtilisateurs>();
    TClasseFinalisable::Enregistrer(TTraceurSessionsCommun::Classe(), cfFinalisationPrecoce);
  }
  *TraceurCommun() = ATraceur;
}

IPtr<ITraceurSessionsUtilisateurs> TSessionUtilisateur::Traceur() {
  return TraceurCommun() ? *TraceurCommun() : IPtr<ITraceurSessionsUtilisateurs>();
}

TSessionUtilisateur::TSessionUtilisateur(TypeGenreSession AGenre, const TGUID& AIdSession,
                                         const TGUID& AJetonReconnexion,
                                         const QList<IPtr<IInterface>>& AInterfacesAssociees,
                                         const TGUID& AIdInterlocuteur, TQui* AQui,
                                         const TypeProfilConnexionSession& AProfilConnexion, uint32_t AValeurCreateur,
                                         uint8_t AOptions,
                                         const QList<IPtr<IRemplisseurSessionUtilisateur>>& ARemplisseurs)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FGenre(AGenre),
      FIdSession(AIdSession),
      FInterfacesAssociees(AInterfacesAssociees),
      FIdInterlocuteur(AIdInterlocuteur),
      FValeurCreateur(AValeurCreateur),
      FJetonReconnexion(AJetonReconnexion),
      FAbonnesChargementBase(CreerInvocateurMultiple<IDroitAbonneChargementBase>(geiAbandonner)),
      FQui(AQui, &LibererQui),
      FOptions(AOptions),
      FProfilConnexion(AProfilConnexion),
      FRemplisseurs(ARemplisseurs) {
  // The dictionaries must exist before AfterConstruction, because the fillers it runs add their
  // extensions at once.
  FExtensions = CreerUnique<TDictExtensionsParcourable>();
  FExtensionsTransitoires = CreerUnique<TDictExtensionsParcourable>();
  if (FJetonReconnexion.EstVide()) FJetonReconnexion = TGUID::Nouveau();
  FHeureCreation = MaintenantDepuis1601();
}

// The journal and the fillers see the finished object; until the end of this step, a release of the references
// they took does not free it, and an exception frees it through the destructor.
void TSessionUtilisateur::AfterConstruction() {
  if (const auto traceur = Traceur()) traceur->TracerCreation(this);
  FRemplisseursEnAttente = Remplir(FRemplisseurs);
  TObjetInterfacable::AfterConstruction();
}

TSessionUtilisateur::~TSessionUtilisateur() {
  try {
    if (const auto traceur = Traceur()) traceur->TracerSuppression(FIdSession);
  } catch (...) {
    // A destructor never raises: the line is lost.
  }
  // Emptied by hand because members are destroyed in reverse order of declaration: FQui would
  // otherwise be released before the extensions, which may still refer to it.
  FExtensionsTransitoires->Vider();
  FExtensions->Vider();
}

QList<IPtr<IRemplisseurSessionUtilisateur>> TSessionUtilisateur::Remplir(
    const QList<IPtr<IRemplisseurSessionUtilisateur>>& ARemplisseurs) {
  QList<IPtr<IRemplisseurSessionUtilisateur>> enAttente;
  for (const IPtr<IRemplisseurSessionUtilisateur>& remplisseur : ARemplisseurs) {
    // A filler that is not concerned is dropped, not kept waiting. With three fillers, one not
    // concerned, one ready and one not ready, the answer holds one and the journal is told 1.
    if (!remplisseur->Concerne(this)) continue;
    if (remplisseur->EstPret(this))
      remplisseur->Remplir(this);
    else
      enAttente.append(remplisseur);
  }
  if (const auto traceur = Traceur())
    traceur->TracerRemplissage(this, FQui.get(), static_cast<int32_t>(enAttente.size()));
  return enAttente;
}

// Concerne is not asked again, since the waiting fillers passed that test already. The list is
// replaced only after the loop, so an exception from a filler leaves the previous list in place.
void TSessionUtilisateur::CompleterRemplissage() {
  if (!FRemplisseursEnAttente.isEmpty()) {
    QList<IPtr<IRemplisseurSessionUtilisateur>> enAttente;
    for (const IPtr<IRemplisseurSessionUtilisateur>& remplisseur : std::as_const(FRemplisseursEnAttente)) {
      if (remplisseur->EstPret(this))
        remplisseur->Remplir(this);
      else
        enAttente.append(remplisseur);
    }
    FRemplisseursEnAttente = enAttente;
    if (const auto traceur = Traceur())
      traceur->TracerFinRemplissage(this, FQui.get(), static_cast<int32_t>(enAttente.size()));
  }
  // Sent last so that rights attached just above, which subscribed through AjouterExtension, hear
  // it as well. It is sent even when no filler was waiting, or when some still are.
  FAbonnesChargementBase->Diffuseur<IDroitAbonneChargementBase>()->SurChargementBase();
}

void TSessionUtilisateur::VerifierValidite() {
  // Only the closed state raises; a session in the transitory state passes like an open one.
  if (FEtat != esFermee) return;
  if (const auto traceur = Traceur()) traceur->TracerSessionInvalide(FIdSession);
  throw Exception(SessionUtilisateur_RS_SessionInvalide.Texte());
}

void TSessionUtilisateur::NotifierFinSession() {
  FQui->SurFinSession();
  // Values answers a separate list that holds references, so an extension may change its
  // dictionary while it is being notified.
  for (TDictExtensionsParcourable* dictionnaire : {FExtensions.get(), FExtensionsTransitoires.get()})
    for (const IPtr<IInterface>& extension : dictionnaire->Values())
      if (const auto abonne = Supports<IAbonneFinSession>(extension)) abonne->SurFinSession();
}

void TSessionUtilisateur::Fermer() {
  // The notification comes before the change of state: subscribers that call guarded methods of
  // the session would otherwise get an exception.
  NotifierFinSession();
  FEtat = esFermee;
  // EstFermeeAvant compares this tick strictly: a session closed at 5000 is closed before 6000 but
  // not before 5000.
  FTickFermeture = Horloge().TickCount();
  if (const auto traceur = Traceur()) traceur->TracerInvalidation(FIdSession);
}

void TSessionUtilisateur::ReprendreSession(const TGUID& ANouveauJeton, const TGUID& AIdInterlocuteur,
                                           const TypeProfilConnexionSession& AProfil) {
  // Compared now, because the old token is overwritten below.
  const bool jetonChange = ANouveauJeton != FJetonReconnexion;
  FIdInterlocuteur = AIdInterlocuteur;
  // The state must be open before Remplir runs: the fillers call GetQui and AjouterExtension,
  // which raise on a closed session.
  FEtat = esOuverte;
  FProfilConnexion = AProfil;
  FJetonReconnexion = ANouveauJeton;
  FTickFermeture = 0;
  FQui->SurFinSession();
  FExtensions->Vider();
  FExtensionsTransitoires->Vider();
  if (const auto traceur = Traceur()) traceur->TracerRevalidation(this, jetonChange);
  FRemplisseursEnAttente = Remplir(FRemplisseurs);
}

TypeGenreSession TSessionUtilisateur::GetGenreSession() {
  VerifierValidite();
  return FGenre;
}

TGUID TSessionUtilisateur::GetIdInterlocuteur() {
  VerifierValidite();
  return FIdInterlocuteur;
}

void TSessionUtilisateur::SetIdInterlocuteur(const TGUID& AIdInterlocuteur) {
  VerifierValidite();
  FIdInterlocuteur = AIdInterlocuteur;
}

TDateTime TSessionUtilisateur::GetHeureCreation() {
  VerifierValidite();
  return DateTimeUTCEnLocale(MsDepuis1970EnDateTime(FHeureCreation - MsDe1601A1970));
}

uint32_t TSessionUtilisateur::GetValeurCreateur() {
  VerifierValidite();
  return FValeurCreateur;
}

TQui* TSessionUtilisateur::GetQui() {
  VerifierValidite();
  return FQui.get();
}

// Takes a bit number, not a mask: bit 3 adds 0x08. Numbers above 7 do not fit in the options and
// are ignored.
void TSessionUtilisateur::AjouterOption(uint8_t ABit) {
  if (ABit <= 7) FOptions = static_cast<uint8_t>(FOptions | (1u << ABit));
}

void TSessionUtilisateur::AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) {
  VerifierValidite();
  FExtensions->AjouterExtension(AGuid, AExtension);
  // An extension that supports this interface is subscribed to the loading of the base as well as
  // stored. Transient extensions are not subscribed.
  if (const auto abonne = Supports<IDroitAbonneChargementBase>(AExtension))
    FAbonnesChargementBase->AjouterAbonne(abonne.get());
}

void TSessionUtilisateur::AjouterExtensionTransitoire(const TGUID& AGuid, const IPtr<IInterface>& AExtension) {
  VerifierValidite();
  FExtensionsTransitoires->AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::SupprimerExtensionTransitoire(const TGUID& AGuid) {
  VerifierValidite();
  FExtensionsTransitoires->SupprimerExtension(AGuid);
}

TDictExtensionsParcourable& TSessionUtilisateur::GetExtensions() {
  VerifierValidite();
  return *FExtensions;
}

TDictExtensionsParcourable& TSessionUtilisateur::GetExtensionsTransitoires() {
  VerifierValidite();
  return *FExtensionsTransitoires;
}

void TSessionUtilisateur::ViderExtensionsTransitoires() {
  if (!FExtensionsTransitoires->EstVide()) FExtensionsTransitoires->Vider();
}

// Does not check validity, so the record can still be read on a closed session. When the record is
// missing the answer is false, yet AGuid holds the IID that was looked for; it is empty only for
// an unknown kind.
bool TSessionUtilisateur::GetInformationsSession(TGUID& AGuid, IPtr<IInterface>& AInformations) {
  AInformations = nullptr;
  switch (FGenre) {
    case Applicative: AGuid = IInformationsSessionApplicative::IID; break;
    case ClientExecutable: AGuid = IInformationsSessionClientExecutable::IID; break;
    case ClientHttp: AGuid = IInformationsSessionClientHttp::IID; break;
    case ApiRest: AGuid = IInformationsSessionApi::IID; break;
    default: AGuid = TGUID::Vide(); return false;
  }
  AInformations = FExtensions->GetNonType(AGuid, false);
  return static_cast<bool>(AInformations);
}

TypeProfilConnexionSession TSessionUtilisateur::GetProfilConnexion() {
  VerifierValidite();
  return FProfilConnexion;
}

QList<IPtr<IInterface>> TSessionUtilisateur::GetInterfacesAssociees() {
  VerifierValidite();
  return FInterfacesAssociees;
}

// Last in, first out: after stacking A then B, the calls answer B, then A, then null.
IPtr<ISessionUtilisateur> TSessionUtilisateur::DepilerImpersonnalisation() {
  if (FPileImpersonnalisation.isEmpty()) return nullptr;
  return FPileImpersonnalisation.takeLast();
}

void TSessionUtilisateur::ActualiserHeureCreation() {
  VerifierValidite();
  FHeureCreation = MaintenantDepuis1601();
}

bool TSessionUtilisateur::ConnaitExtension(const TGUID& AGuid) {
  VerifierValidite();
  return FExtensionsTransitoires->Connait(AGuid) || FExtensions->Connait(AGuid);
}

bool TSessionUtilisateur::TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) {
  VerifierValidite();
  // The transient dictionary is asked first, so an extension there hides a permanent one with the
  // same GUID.
  return FExtensionsTransitoires->TryGetNonType(AGuid, AExtension) || FExtensions->TryGetNonType(AGuid, AExtension);
}

void DeclarerMetaInfoSessionUtilisateur() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] { EExceptionDroitsInsuffisants::DeclarerMetaInfoClasse(); });
}
