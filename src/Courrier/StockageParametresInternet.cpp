/*
 * Reads and writes the sender accounts and the SMTP configuration through two replaceable
 * strategies, and keeps watch over the OAuth2 tokens through a refresh service that it owns. Reads
 * pass through here so that the storage's options are applied to the accounts and each change of
 * configuration moves a version number. A caller first has the tokens checked, waiting for a
 * running refresh if it wishes, then asks for the sending parameters, which are refused while
 * tokens are still due for renewal. On destruction the refresh is stopped and waited for before
 * the service is released.
 */
#include "Courrier/StockageParametresInternet.h"

#include "Courrier/ActualisationJetonsOAuthSmtp.h"
#include "Courrier/StrategiesParametresSMTP.h"
#include "Plateforme/Exceptions.h"

// The end of a request is seen at idle time: the waits check at least this often.
static constexpr int64_t PeriodeVerificationAttenteMs = 50;

TStockageParametresInternet::TStockageParametresInternet(
    uint8_t AGenreStockage, uint8_t AOptions, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IDossierSpecial>& ADossierSpecial, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, const IPtr<IListePersistanceParametresApplicatif>& AListePersistances,
    const IPtr<IInfosPorteeStockageParametresMessagerie>& AInfosPortee)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FGenreStockage(AGenreStockage),
      FOptions(AOptions),
      FInfosPortee(AInfosPortee),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FInformationApplication(AInformationApplication),
      FDossierSpecial(ADossierSpecial),
      FListePersistances(AListePersistances) {
  // Checked before any strategy is built, because the two factories treat every value other than
  // GenreStockageRegistre as the file storage.
  if (FGenreStockage != GenreStockageFichier && FGenreStockage != GenreStockageRegistre)
    throw EArgumentException(StockageParametresInternet_RS_GenreInvalide.Texte());
  // Built in the body, not in the initialiser list: the strategy members are declared before
  // FGenreStockage, FInfosPortee and the others that the factories read, so they would be
  // initialised too early.
  FStrategieConfigSmtp = NouvelleStrategieConfig();
  FStrategieComptesExpediteur = NouvelleStrategieComptes();
  FServiceActualisationJetons = CreerInterface<TServiceTalmeoActualisationJetonsOAuthSmtp>();
}

TStockageParametresInternet::~TStockageParametresInternet() {
  if (!FServiceActualisationJetons) return;
  // The stop request comes before the wait below, which would otherwise last as long as the
  // refresh itself.
  FServiceActualisationJetons->Arreter();
  FServiceActualisationJetons->OublierStockage();
  if (FServiceActualisationJetons->GetActif()) {
    // A destructor must not let an exception out, as that would end the program; a failed wait
    // therefore falls through to SetActif(false).
    try {
      if (FAttente)
        FAttente->Attendre(IPtr<IConditionFinDAttente>(CreerInterface<TConditionFinDAttenteMajJetonsOAuthSmtp>(
                               IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp>(FServiceActualisationJetons), false)),
                           PeriodeVerificationAttenteMs);
    } catch (...) {
    }
    // Without a wait service, or when the wait gave up: the thread is waited for here.
    FServiceActualisationJetons->SetActif(false);
  }
  // Released by hand once the thread has been dealt with, while the other members still exist.
  FServiceActualisationJetons = nullptr;
}

IPtr<IStrategieComptesExpediteur> TStockageParametresInternet::NouvelleStrategieComptes() const {
  if (FGenreStockage == GenreStockageRegistre)
    return IPtr<IStrategieComptesExpediteur>(CreerInterface<TStrategieComptesExpediteurRegistre>());
  return IPtr<IStrategieComptesExpediteur>(CreerInterface<TStrategieComptesExpediteurXCFG>(
      FInfosPortee, FInformationApplication, FDossierSpecial, FListePersistances));
}

IPtr<IStrategieConfigSmtp> TStockageParametresInternet::NouvelleStrategieConfig() const {
  if (FGenreStockage == GenreStockageRegistre)
    return IPtr<IStrategieConfigSmtp>(CreerInterface<TStrategieConfigSmtpRegistre>());
  return IPtr<IStrategieConfigSmtp>(CreerInterface<TStrategieConfigSMTPXCFG>(FInfosPortee, FInformationApplication,
                                                                               FDossierSpecial, FListePersistances));
}

TypeParametresEmail TStockageParametresInternet::GetParametresEmail() {
  const TypeParametresSmtp parametres = LireParametresSmtp();
  // Completeness is tested first, so incomplete settings end in the silent abort even when the
  // tokens are stale too. No refresh is started from here: that is the work of
  // VerifierJetonsOAuth.
  if (parametres.ParametresIncomplets()) throw EAbort(ParametresInternet_RS_ParametresSmtpIncomplets.Texte());
  if (parametres.JetonsOAuthAMettreAJour()) throw Exception(StockageParametresInternet_RS_JetonsAActualiser.Texte());
  // Before the main form gives the manager: no method, which the batch refuses as incomplete settings.
  if (!FGestionnaireMethodeEnvoiEMail) return {};
  return ParametresEmail(*FGestionnaireMethodeEnvoiEMail, parametres);
}

TypeParametresSmtp TStockageParametresInternet::LireParametresSmtp() {
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur = LireComptesExpediteur();
  parametres.ConfigSmtp = LireConfigSmtp();
  return parametres;
}

void TStockageParametresInternet::EcrireParametresSmtp(const TypeParametresSmtp& AParametres) {
  FStrategieComptesExpediteur->Ecrire(AParametres.ComptesExpediteur);
  EcrireConfigSmtp(AParametres.ConfigSmtp);
}

TypeInfoExpediteurSmtp TStockageParametresInternet::LireInfoExpediteur() {
  return FStrategieComptesExpediteur->Lire().GetInfoExpediteur();
}

TypeComptesExpediteur TStockageParametresInternet::LireComptesExpediteur() {
  TypeComptesExpediteur comptes = FStrategieComptesExpediteur->Lire();
  // Only the returned copy changes, not the stored value. A caller that writes this copy back does
  // store false.
  if (FOptions & OptionsStockageParametresInternet::JamaisEnvoiParServeur) comptes.EnvoyerSurLeServeur = false;
  return comptes;
}

void TStockageParametresInternet::EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  FStrategieComptesExpediteur->Ecrire(AComptes);
  // Reached only when the write did not raise; the notifier is optional.
  if (FNotifieurChangement) FNotifieurChangement->Notifier();
}

void TStockageParametresInternet::Compter(const TypeConfigSmtp& AConfig) {
  // The test on 0 makes the first configuration count even if it equals the default one held in
  // FDerniereConfigSmtp. Example: reading A gives 1, reading A again leaves 1, writing B gives 2,
  // and reading A once more gives 3.
  if (FVersionConfigSmtp != 0 && AConfig.Equals(FDerniereConfigSmtp)) return;
  ++FVersionConfigSmtp;
  FDerniereConfigSmtp = AConfig.Dupliquer();
}

TypeConfigSmtp TStockageParametresInternet::LireConfigSmtp() {
  TypeConfigSmtp config = FStrategieConfigSmtp->Lire();
  Compter(config);
  return config;
}

void TStockageParametresInternet::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  FStrategieConfigSmtp->Ecrire(AConfig);
  // Counted after the write, so a write that raises leaves the version as it was.
  Compter(AConfig);
}

void TStockageParametresInternet::SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>& AStrategie) {
  FStrategieComptesExpediteur = AStrategie ? AStrategie : NouvelleStrategieComptes();
}

void TStockageParametresInternet::SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>& AStrategie) {
  // The version does not move here; the next read through the new strategy moves it if the
  // configuration differs.
  FStrategieConfigSmtp = AStrategie ? AStrategie : NouvelleStrategieConfig();
}

TypeEtatJetonsOAuthSmtp TStockageParametresInternet::VerifierJetonsOAuth(bool AAttendre) {
  TypeEtatJetonsOAuthSmtp etat = FServiceActualisationJetons->EvaluerJetons(IPtr<IStockageParametresInternet>(this),
                                                                            FSessionsHttp);
  // Kept before the wait, so that GetEtatJetonsOAuth answers "under way" while the window goes on
  // handling events.
  FEtatJetonsOAuth = etat;
  // Without a wait service the method returns ejoActualisationEnCours at once, even with
  // AAttendre.
  if (AAttendre && etat == ejoActualisationEnCours && FAttente) {
    FAttente->Attendre(IPtr<IConditionFinDAttente>(CreerInterface<TConditionFinDAttenteMajJetonsOAuthSmtp>(
                           IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp>(FServiceActualisationJetons), true)),
                       PeriodeVerificationAttenteMs);
    // The end of the wait does not tell the outcome, so the tokens are evaluated again. If that
    // finds another refresh under way, it is waited for in turn, one call deeper; the innermost
    // state is the one returned and kept.
    etat = VerifierJetonsOAuth(true);
  }
  return etat;
}

TServiceTalmeoActualisationJetonsOAuthSmtp* TStockageParametresInternet::ServiceActualisationJetons() const {
  // The storage keeps ownership: the pointer must not be deleted, nor used after the storage is
  // gone.
  return FServiceActualisationJetons.get();
}
