#pragma once
// Progress indicators over a progress-window factory. The windows that show the progress of long operations
// belong to the dialogs layer and are driven through IFabriqueProgressionAsync, which addresses each indicator's
// window by a GUID and may live on another thread or in another process: a server reports the progress of an
// operation through the factory that the console passed in its call. TFabriqueProgression turns the factory into
// indicators; TProgressionFabriqueAsync keeps the calls few: the value is sent at most every 250 ms, except when
// it reaches a bound.
//
// An IFabriqueProgression parameter crosses as the callback of its asynchronous factory, and arrives as a
// TFabriqueProgression over the proxy of that callback (TSerialisateurFabriqueProgression).
//
// The tick count is read through a clock given to the factory, so that the throttling is tested without
// waiting.

#include "Communication/Services/SerialisateursCallback.h"
#include "Objets/Progression.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// The progress-window factory of the dialogs layer. An identifier it does not know is ignored; nothing is
// reported to the caller.
ORQ_INTERFACE_CALLBACK(IFabriqueProgressionAsync, IInterface, "{894EF628-A664-48B0-9B11-8D16CFE8ECC8}",
                       (void, Instancier, (const TGUID&, AIdentifiant), (TQzPatienceOptions, AOptions),
                        (const QString&, ACaption)),
                       (void, Liberer, (const TGUID&, AIdentifiant)),
                       (void, Afficher, (const TGUID&, AIdentifiant)),
                       (void, Masquer, (const TGUID&, AIdentifiant)),
                       (void, SetChangeTitre, (const TGUID&, AIdentifiant), (const QString&, ATexte)),
                       (void, SetTexteInfo, (const TGUID&, AIdentifiant), (const QString&, ATexte)),
                       (void, SetValeur, (const TGUID&, AIdentifiant), (int32_t, AValeur)),
                       (void, SetValeurMin, (const TGUID&, AIdentifiant), (int32_t, AValeurMin)),
                       (void, SetValeurMax, (const TGUID&, AIdentifiant), (int32_t, AValeurMax)),
                       (void, SetOptions, (const TGUID&, AIdentifiant), (TQzPatienceOptions, AOptions)))

// Offered by a factory whose windows live in the same process.
struct IFabriqueProgressionAsyncLocale : IFabriqueProgressionAsync {
  ORQ_INTERFACE(IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync, "{A16925AC-5AF5-4EB9-A1DC-C386ED34862B}")
  virtual bool Interruption(const TGUID& AIdentifiant) = 0;
  virtual void NettoyerInterruption(const TGUID& AIdentifiant) = 0;
  virtual QRect GetScreenRect(const TGUID& AIdentifiant) = 0;
};

struct IFabriqueProgression : IInterface {
  ORQ_INTERFACE(IFabriqueProgression, IInterface, "{33FEF2AC-6559-4444-9872-F302E9D9EC63}")
  virtual IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() = 0;
  virtual IPtr<IProgression> NouvelleProgression(TQzPatienceOptions AOptions, const QString& ACaption) = 0;
};

// The tick count in milliseconds.
using THorlogeProgression = std::function<int64_t()>;

class TProgressionFabriqueAsync : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionFabriqueAsync, TObjetInterfacable, IProgression)
 public:
  // Value updates closer than this are not sent, except at a bound.
  static constexpr int64_t DelaiEntreValeursMs = 250;

  TProgressionFabriqueAsync(const IPtr<IFabriqueProgressionAsync>& AFabrique, TQzPatienceOptions AOptions,
                            const QString& ACaption, THorlogeProgression AHorloge = {});
  ~TProgressionFabriqueAsync() override;

  bool EstInterrompu() override;
  void NettoyerInterruption() override;
  void SetTitre(const QString& ATexte) override;
  void SetTexteInfo(const QString& ATexte) override;
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t AValeur) override;
  int32_t GetValeurMin() override;
  void SetValeurMin(int32_t AValeur) override;
  int32_t GetValeurMax() override;
  void SetValeurMax(int32_t AValeur) override;
  void Avancer(int32_t ADelta) override;
  TQzPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TQzPatienceOptions AOptions) override;
  bool EstAffiche() override { return FAffiche; }
  QRect GetScreenRect() override;
  void Afficher() override;
  void Masquer() override;

  const TGUID& Identifiant() const { return FIdentifiant; }
  // Sends the value held back by the 250-ms pacing once its time has come (a single-shot timer of the calling
  // thread runs it when that thread has an event loop; Masquer sends it first).
  void EnvoyerValeurRetenue();
  bool ValeurRetenue() const { return FValeur != FDerniereValeurEnvoyee; }

 private:
  int64_t Maintenant() const;
  void EnvoyerValeur(int32_t AValeur, int64_t AMaintenant);
  void ProgrammerValeurRetenue(int64_t ADelaiMs);

  TGUID FIdentifiant;
  IPtr<IFabriqueProgressionAsync> FFabrique;
  IPtr<IFabriqueProgressionAsyncLocale> FFabriqueLocale;
  THorlogeProgression FHorloge;
  int64_t FProchaineMiseAJour = 0;
  int32_t FValeur = 0;
  int32_t FDerniereValeurEnvoyee = 0;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  TQzPatienceOptions FOptions;
  bool FAffiche = false;
  std::unique_ptr<QTimer> FMinuterieValeur;
};

class TFabriqueProgression : public TObjetInterfacable, public IFabriqueProgression {
  ORQ_INTERFACES(TFabriqueProgression, TObjetInterfacable, IFabriqueProgression)
 public:
  TFabriqueProgression(const IPtr<IFabriqueProgressionAsync>& AFabrique, THorlogeProgression AHorloge = {});

  IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() override { return FFabrique; }
  IPtr<IProgression> NouvelleProgression(TQzPatienceOptions AOptions, const QString& ACaption) override;

 private:
  IPtr<IFabriqueProgressionAsync> FFabrique;
  THorlogeProgression FHorloge;
};

// A new TFabriqueProgression over the factory; the clock defaults to the tick count of the machine.
IPtr<IFabriqueProgression> CreerFabriqueProgression(const IPtr<IFabriqueProgressionAsync>& AFabrique,
                                                    THorlogeProgression AHorloge = {});

// An IFabriqueProgression crosses as its asynchronous factory and comes back as a TFabriqueProgression over it.
class TConvertisseurFabriqueProgression : public TObjetInterfacable, public IConvertisseurInterfaceAsync {
  ORQ_INTERFACES(TConvertisseurFabriqueProgression, TObjetInterfacable, IConvertisseurInterfaceAsync)

 public:
  TConvertisseurFabriqueProgression() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TGUID GetGuidInterface() override { return IFabriqueProgression::IID; }
  IPtr<IInterface> VersAsynchrone(IInterface* AInterface) override;
  IPtr<IInterface> DepuisAsynchrone(IInterface* AInterface) override;
};

// The parameter serialiser of IFabriqueProgression: a callback of IFabriqueProgressionAsync, converted.
class TSerialisateurFabriqueProgression : public TSerialisateurParametreCallback {
  ORQ_CLASSE(TSerialisateurFabriqueProgression, TSerialisateurParametreCallback)
  ORQ_SERIALISABLE(TSerialisateurFabriqueProgression)

 public:
  // The virtual constructor: reading takes the converter.
  TSerialisateurFabriqueProgression() = default;
  explicit TSerialisateurFabriqueProgression(const IPtr<IInfoServiceInvocable>& ADescription);

  IPtr<IConvertisseurInterfaceAsync> GetConvertisseur() override;
  static IPtr<ISerialisateurParametre> CreerPourParametre(PTypeInfo);
};

static_assert(InterfaceCallback<IFabriqueProgressionAsync>, "la fabrique de progression traverse comme callback");
inline const bool IFabriqueProgression_RecenseeCallback =
    RecenserSerialisateurInterface(IFabriqueProgression::IID, &TSerialisateurFabriqueProgression::CreerPourParametre);
