/*
 * Each indicator draws a GUID, has a window created under it by the factory, and forwards its
 * changes there until its destructor frees the window. Values are paced: FValeur holds what the
 * caller asked for, FDerniereValeurEnvoyee what the window was last told, and a difference between
 * them is a held value, sent by the timer, a later change or Masquer. The last part lets such a
 * factory travel as a parameter, reduced to its asynchronous interface on the way out and wrapped
 * again on arrival.
 */
#include "Communication/FabriqueProgression.h"

#include "Plateforme/TickCount.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

TProgressionFabriqueAsync::TProgressionFabriqueAsync(const IPtr<IFabriqueProgressionAsync>& AFabrique,
                                                     TQzPatienceOptions AOptions, const QString& ACaption,
                                                     THorlogeProgression AHorloge)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FIdentifiant(TGUID::Nouveau()),
      FFabrique(AFabrique),
      FFabriqueLocale(Supports<IFabriqueProgressionAsyncLocale>(AFabrique)),
      FHorloge(std::move(AHorloge)),
      FOptions(AOptions) {
  // Done before Instancier, so that the window and FOptions start from the same options.
  if (!FFabriqueLocale) FOptions -= QzPOAvecInterruption;
  if (FFabrique) FFabrique->Instancier(FIdentifiant, FOptions, ACaption);
}

TProgressionFabriqueAsync::~TProgressionFabriqueAsync() {
  if (FFabrique) FFabrique->Liberer(FIdentifiant);
}

int64_t TProgressionFabriqueAsync::Maintenant() const { return FHorloge ? FHorloge() : TickCountCourant(); }

bool TProgressionFabriqueAsync::EstInterrompu() {
  // An indicator that is not shown counts as not interrupted, and the factory is not asked.
  return FAffiche && FFabriqueLocale && FFabriqueLocale->Interruption(FIdentifiant);
}

void TProgressionFabriqueAsync::NettoyerInterruption() {
  if (FFabriqueLocale) FFabriqueLocale->NettoyerInterruption(FIdentifiant);
}

void TProgressionFabriqueAsync::SetTitre(const QString& ATexte) {
  if (FFabrique) FFabrique->SetChangeTitre(FIdentifiant, ATexte);
}

void TProgressionFabriqueAsync::SetTexteInfo(const QString& ATexte) {
  if (FFabrique) FFabrique->SetTexteInfo(FIdentifiant, ATexte);
}

void TProgressionFabriqueAsync::SetValeur(int32_t AValeur) {
  bool force = false;
  // With the default bounds 0 and 100, 120 becomes 100 and -5 becomes 0, and both skip the pacing.
  // An infinite indicator has no bounds, so its values are neither clamped nor forced.
  if (!FOptions.Contient(QzPOInfinie)) {
    if (AValeur >= FValeurMax) {
      AValeur = FValeurMax;
      force = true;
    } else if (AValeur <= FValeurMin) {
      AValeur = FValeurMin;
      force = true;
    }
  }
  FValeur = AValeur;
  // FValeur is already updated: when the caller comes back to the value last sent, nothing is held
  // any more and a pending timer will send nothing.
  if (AValeur == FDerniereValeurEnvoyee) return;
  const int64_t maintenant = Maintenant();
  // If 10 is sent at tick 1000, the next sending is due at 1250. A value of 11 at 1100 is held and
  // starts a timer of 150 ms; 12 at 1200 only replaces it, and the timer then sends 12.
  if (!force && maintenant < FProchaineMiseAJour) {
    ProgrammerValeurRetenue(FProchaineMiseAJour - maintenant);
    return;
  }
  EnvoyerValeur(AValeur, maintenant);
}

void TProgressionFabriqueAsync::EnvoyerValeur(int32_t AValeur, int64_t AMaintenant) {
  // Forced sendings restart the delay too.
  FProchaineMiseAJour = AMaintenant + DelaiEntreValeursMs;
  FDerniereValeurEnvoyee = AValeur;
  // The value being sent is the latest one, so a pending timer has nothing left to do.
  if (FMinuterieValeur) FMinuterieValeur->stop();
  if (FFabrique) FFabrique->SetValeur(FIdentifiant, AValeur);
}

void TProgressionFabriqueAsync::EnvoyerValeurRetenue() {
  if (!ValeurRetenue()) return;
  const int64_t maintenant = Maintenant();
  // A coarse Qt timer may fire slightly early; the rest of the delay is then scheduled again.
  if (maintenant < FProchaineMiseAJour) {
    ProgrammerValeurRetenue(FProchaineMiseAJour - maintenant);
    return;
  }
  EnvoyerValeur(FValeur, maintenant);
}

void TProgressionFabriqueAsync::ProgrammerValeurRetenue(int64_t ADelaiMs) {
  if (!FMinuterieValeur) {
    // A thread without event loop (a worker reporting progress) gets its held value at the next change or at
    // Masquer.
    if (!QThread::currentThread()->eventDispatcher()) return;
    // The timer belongs to the indicator and dies with it, so its callback cannot run on a
    // destroyed object.
    FMinuterieValeur = std::make_unique<QTimer>();
    FMinuterieValeur->setSingleShot(true);
    FMinuterieValeur->callOnTimeout([this] { EnvoyerValeurRetenue(); });
  }
  // A running timer is left alone: it reads FValeur when it fires, and restarting it at each
  // change would gain nothing.
  if (FMinuterieValeur->isActive()) return;
  // The clamp keeps the cast to int in range and bounds the wait if the clock jumps; the due time
  // is checked again on firing.
  FMinuterieValeur->start(static_cast<int>(std::clamp<int64_t>(ADelaiMs, 1, DelaiEntreValeursMs)));
}

int32_t TProgressionFabriqueAsync::GetValeurMin() { return FOptions.Contient(QzPOInfinie) ? 0 : FValeurMin; }

int32_t TProgressionFabriqueAsync::GetValeurMax() {
  return FOptions.Contient(QzPOInfinie) ? std::numeric_limits<int32_t>::max() : FValeurMax;
}

void TProgressionFabriqueAsync::SetValeurMin(int32_t AValeur) {
  if (FOptions.Contient(QzPOInfinie) || AValeur == FValeurMin) return;
  FValeurMin = AValeur;
  // The moved value is not sent here; it counts as held until the next sending.
  if (FValeur < AValeur) FValeur = AValeur;
  if (FFabrique) FFabrique->SetValeurMin(FIdentifiant, AValeur);
}

void TProgressionFabriqueAsync::SetValeurMax(int32_t AValeur) {
  if (FOptions.Contient(QzPOInfinie) || AValeur == FValeurMax) return;
  FValeurMax = AValeur;
  if (FValeur > AValeur) FValeur = AValeur;
  if (FFabrique) FFabrique->SetValeurMax(FIdentifiant, AValeur);
}

void TProgressionFabriqueAsync::Avancer(int32_t ADelta) {
  // Counts from the value asked for, not the one last sent, so steps held back by the pacing add
  // up. From 40, a step of 5 gives 45, or 35 when decreasing; SetValeur applies the bounds.
  SetValeur(FOptions.Contient(QzPODecroissant) ? FValeur - ADelta : FValeur + ADelta);
}

void TProgressionFabriqueAsync::SetOptions(TQzPatienceOptions AOptions) {
  // Without a local factory the user cannot interrupt: the option is dropped, as at creation.
  if (!FFabriqueLocale) AOptions -= QzPOAvecInterruption;
  if (AOptions == FOptions) return;
  FOptions = AOptions;
  if (FFabrique) FFabrique->SetOptions(FIdentifiant, AOptions);
}

QRect TProgressionFabriqueAsync::GetScreenRect() {
  return FFabriqueLocale ? FFabriqueLocale->GetScreenRect(FIdentifiant) : QRect();
}

void TProgressionFabriqueAsync::Afficher() {
  if (FAffiche) return;
  FAffiche = true;
  if (FFabrique) FFabrique->Afficher(FIdentifiant);
}

void TProgressionFabriqueAsync::Masquer() {
  if (!FAffiche) return;
  // The last value asked is shown before the form goes, even within the pacing delay.
  if (ValeurRetenue()) EnvoyerValeur(FValeur, Maintenant());
  FAffiche = false;
  if (FFabrique) FFabrique->Masquer(FIdentifiant);
}

TFabriqueProgression::TFabriqueProgression(const IPtr<IFabriqueProgressionAsync>& AFabrique, THorlogeProgression AHorloge)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FFabrique(AFabrique), FHorloge(std::move(AHorloge)) {}

IPtr<IProgression> TFabriqueProgression::NouvelleProgression(TQzPatienceOptions AOptions, const QString& ACaption) {
  return IPtr<IProgression>(CreerInterface<TProgressionFabriqueAsync>(FFabrique, AOptions, ACaption, FHorloge));
}

IPtr<IFabriqueProgression> CreerFabriqueProgression(const IPtr<IFabriqueProgressionAsync>& AFabrique,
                                                    THorlogeProgression AHorloge) {
  return IPtr<IFabriqueProgression>(CreerInterface<TFabriqueProgression>(AFabrique, std::move(AHorloge)));
}

// ---- Crossing as a callback ----

IPtr<IInterface> TConvertisseurFabriqueProgression::VersAsynchrone(IInterface* AInterface) {
  const IPtr<IFabriqueProgression> fabrique = Supports<IFabriqueProgression>(AInterface);
  // An object that is not a progress factory is refused here instead of crossing as something
  // else.
  if (!fabrique) throw EInvalidCast();
  return IPtr<IInterface>(static_cast<IInterface*>(fabrique->GetFabriqueAsync().get()));
}

IPtr<IInterface> TConvertisseurFabriqueProgression::DepuisAsynchrone(IInterface* AInterface) {
  // If the object does not offer the asynchronous interface, the result stands over a null
  // factory: its indicators keep their state but drive no window.
  const IPtr<IFabriqueProgression> fabrique = CreerFabriqueProgression(Supports<IFabriqueProgressionAsync>(AInterface));
  return IPtr<IInterface>(static_cast<IInterface*>(fabrique.get()));
}

TSerialisateurFabriqueProgression::TSerialisateurFabriqueProgression(const IPtr<IInfoServiceInvocable>& ADescription)
    : TSerialisateurParametreCallback(IFabriqueProgression::IID, ADescription) {
  // Called from this constructor because, during that of the base, a virtual call would not yet
  // reach GetConvertisseur of this class.
  PreparerConvertisseur();
}

IPtr<IConvertisseurInterfaceAsync> TSerialisateurFabriqueProgression::GetConvertisseur() {
  return IPtr<IConvertisseurInterfaceAsync>(CreerInterface<TConvertisseurFabriqueProgression>());
}

IPtr<ISerialisateurParametre> TSerialisateurFabriqueProgression::CreerPourParametre(PTypeInfo) {
  return IPtr<ISerialisateurParametre>(
      CreerInterface<TSerialisateurFabriqueProgression>(DescriptionLocale<IFabriqueProgressionAsync>()));
}
