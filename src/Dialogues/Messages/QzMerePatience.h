#pragma once
// The wait form and its factory. TQzMerePatience shows a title, "Veuillez patienter.", a gauge (indeterminate or
// bounded) and, when the user may interrupt, "&Interrompre"; while it shows, every other window of the console
// is disabled, and it refuses to be closed. TFabriqueMerePatience keeps one wait form per indicator GUID for the
// progress indicators (IProgression) of the object layer; with deferred creation it only disables the windows at
// Instancier and makes the form at the first Afficher, so that a short wait never shows one.
//
// Value changes, Progresser and the interruption query let pending events run (one processEvents, never
// re-entered), so that the button can be clicked: callers must expect user events there. Main thread only.

#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Communication/FabriqueProgression.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QPointer>

class QWindow;
class TQzButton;
class TQzGaugeInfinie;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(QzMerePatience_RS_TraitementEnCours, "Traitement en cours...")
ORQ_TEXTE(QzMerePatience_RS_VeuillezPatienter, "Veuillez patienter.")
ORQ_TEXTE(QzMerePatience_RS_Interrompre, "&Interrompre")

// What a caller drives a wait form with directly; found with dynamic_cast.
class IProgressable {
 public:
  // Maximum AMax, minimum and value 0, no options, then shown.
  virtual void Demarrer(int32_t AMax) = 0;
  // The maximum grows by AAjoutMax, the value advances by APas, then pending events run.
  virtual void Progresser(int32_t APas, int32_t AAjoutMax) = 0;
  virtual void SetTexte(const QString& ATexte) = 0;
  virtual int32_t GetPosition() = 0;
  virtual void SetPosition(int32_t AValeur) = 0;
  // The busy cursor on (pushed on the application's cursors) or off (only the one pushed here is taken off).
  virtual void SetSablier(bool AActif) = 0;

 protected:
  ~IProgressable() = default;
};

struct IFabriqueMerePatience : IInterface {
  ORQ_INTERFACE(IFabriqueMerePatience, IInterface, "{5EFEF9F8-0B04-4E2B-94AD-B0E97A4BE0F4}")
  // Forgets the form of that GUID without freeing it (the form calls it as it goes).
  virtual void RetirerFiche(const TGUID& AIdentifiant) = 0;
};

class TQzMerePatience : public TQzSkinForm, public IProgressable, public IRequeteFenetreDesactivable {
 public:
  // Without ADesactivateur the form disables the other windows itself each time it shows; with one, already
  // applied, it does so only from its second show on. An empty caption reads "Traitement en cours...".
  TQzMerePatience(QWidget* AOwner, const IPtr<IDesactivateurFenetres>& ADesactivateur,
                  const IPtr<IFabriqueMerePatience>& AFabrique, const TGUID& AIdentifiant, const QString& ACaption,
                  TQzPatienceOptions AOptions);
  ~TQzMerePatience() override;

  void Afficher();
  void Masquer();
  void SetChangeTitre(const QString& ATexte);
  void SetTexteInfo(const QString& ATexte);
  void SetValeur(int32_t AValeur);
  void SetValeurMin(int32_t AValeur);
  void SetValeurMax(int32_t AValeur);
  void Avancer(int32_t APas);
  void SetOptions(TQzPatienceOptions AOptions);
  // Lets pending events run first while no interruption is asked, so that a click on the button counts.
  bool Interrompue();
  void NettoyerInterruption() { FInterrompu = false; }
  // A second button under "&Interrompre", for a wait that the user may give up otherwise (a server that does not
  // answer: its connection is dropped); the form grows by its height. Offering it again changes only its caption.
  void ProposerAbandon(const QString& ACaption);
  // The button goes, its click forgotten; the form shrinks back.
  void RetirerAbandon();
  // The button was clicked since it was offered.
  bool AbandonDemande() const { return FAbandonDemande; }

  // IProgressable
  void Demarrer(int32_t AMax) override;
  void Progresser(int32_t APas, int32_t AAjoutMax) override;
  void SetTexte(const QString& ATexte) override { SetChangeTitre(ATexte); }
  int32_t GetPosition() override { return FValeur; }
  void SetPosition(int32_t AValeur) override { SetValeur(AValeur); }
  // The form's placement stays reachable beside the progress's position.
  using TQzSkinForm::SetPosition;
  void SetSablier(bool AActif) override;

  // The wait form stays usable while the others are disabled.
  bool ResterActive() override { return true; }
  bool EstModale() const override { return false; }
  // Closing is refused while the form shows.
  bool CloseQuery() override { return !isVisible(); }

  int32_t Valeur() const { return FValeur; }
  int32_t ValeurMin() const { return FValeurMin; }
  int32_t ValeurMax() const { return FValeurMax; }
  TQzPatienceOptions Options() const { return FOptions; }
  const TGUID& Identifiant() const { return FIdentifiant; }
  // The layout for skins animated with three squares: wider and as low as the children allow.
  bool DispositionCompacte() const { return FCompacte; }
  TQzLabel* LabelTitre() const { return FLabelTitre; }
  TQzLabel* LabelPatientez() const { return FLabelPatientez; }
  TQzGaugeInfinie* Jauge() const { return FJaugeInfinie; }
  TQzButton* BoutonInterrompre() const { return FBoutonInterrompre; }
  // None until an abandonment is first offered.
  TQzButton* BoutonAbandon() const { return FBoutonAbandon; }

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void MettreAJourAffichage();
  bool AppliquerSkin();
  void PasserEnDispositionCompacte();
  void RafraichirJauge();
  void Disposer();
  // After a value change away from the bounds, when the button may be clicked or processing is forced.
  void TraiterMessagesSiDemande(int32_t AValeur);

  TQzLabel* FLabelPatientez = nullptr;
  TQzLabel* FLabelTitre = nullptr;
  TQzGaugeInfinie* FJaugeInfinie = nullptr;
  TQzSkinPanel* PanelPlaceBoutonStatique = nullptr;
  TQzButton* FBoutonInterrompre = nullptr;
  TQzSkinPanel* FPanelAbandon = nullptr;
  TQzButton* FBoutonAbandon = nullptr;
  bool FAbandonDemande = false;

  IPtr<IDesactivateurFenetres> FDesactivateur;
  bool FADesactiver = false;
  IPtr<IFabriqueMerePatience> FFabrique;
  TGUID FIdentifiant;
  QString FCaption;
  TQzPatienceOptions FOptions;
  bool FInterrompu = false;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  int32_t FValeur = 0;
  QString FTexteInfo;
  QString FTitre;
  bool FCompacte = false;
  bool FSablierPose = false;
  bool FDestruction = false;
};

// What the factory keeps of an indicator whose form is not made yet.
struct TypeInfoCreationDiffereeMerePatience {
  QPointer<QWidget> ProprietaireInit;
  QPointer<QWindow> HandleProprietaireInit;
  IPtr<IDesactivateurFenetres> DesactivateurFenetres;
  TQzPatienceOptions Options;
  QString Caption;
  QString ChangeTitre, TexteInfo;
  int32_t ValeurMin = 0, ValeurMax = 0, Valeur = 0;
  bool ChangeTitreModifie = false, TexteInfoModifie = false, ValeurMinModifiee = false, ValeurMaxModifiee = false,
       ValeurModifiee = false;

  // Takes the topmost form as owner and disables the other windows at once.
  static TypeInfoCreationDiffereeMerePatience Create(TQzPatienceOptions AOptions, const QString& ACaption);
  // The owner taken at creation while its window still shows, else the topmost form now.
  QWidget* Proprietaire() const;
};

class TFabriqueMerePatience : public TObjetInterfacable,
                              public IFabriqueMerePatience,
                              public IFabriqueProgressionAsyncLocale {
  ORQ_INTERFACES(TFabriqueMerePatience, TObjetInterfacable, IFabriqueMerePatience, IFabriqueProgressionAsyncLocale)

 public:
  explicit TFabriqueMerePatience(bool ACreationDifferee);
  ~TFabriqueMerePatience() override;

  // A GUID already there raises "Doublons non autorisés" and makes nothing.
  void Instancier(const TGUID& AIdentifiant, TQzPatienceOptions AOptions, const QString& ACaption) override;
  void Liberer(const TGUID& AIdentifiant) override;
  void Afficher(const TGUID& AIdentifiant) override;
  void Masquer(const TGUID& AIdentifiant) override;
  void SetChangeTitre(const TGUID& AIdentifiant, const QString& ATexte) override;
  void SetTexteInfo(const TGUID& AIdentifiant, const QString& ATexte) override;
  void SetValeur(const TGUID& AIdentifiant, int32_t AValeur) override;
  void SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) override;
  void SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) override;
  void SetOptions(const TGUID& AIdentifiant, TQzPatienceOptions AOptions) override;
  // True for a GUID without form.
  bool Interruption(const TGUID& AIdentifiant) override;
  void NettoyerInterruption(const TGUID& AIdentifiant) override;
  QRect GetScreenRect(const TGUID& AIdentifiant) override;
  void RetirerFiche(const TGUID& AIdentifiant) override;

  TQzMerePatience* Fiche(const TGUID& AIdentifiant) const { return FFiches.value(AIdentifiant); }
  bool CreationEnAttente(const TGUID& AIdentifiant) const { return FCreationsDifferees.contains(AIdentifiant); }

 private:
  IPtr<IFabriqueMerePatience> CommeFabrique() { return IPtr<IFabriqueMerePatience>(this); }
  void VerifierAbsence(const TGUID& AIdentifiant) const;
  // On the form when there is one, else noted in the deferred record with its mark.
  template <class TMethode, class TValeur>
  void AppliquerOuNoter(const TGUID& AIdentifiant, TMethode AMethode, const TValeur& AValeur,
                        TValeur TypeInfoCreationDiffereeMerePatience::*AChamp,
                        bool TypeInfoCreationDiffereeMerePatience::*AMarque);

  bool FCreationDifferee;
  QHash<TGUID, QPointer<TQzMerePatience>> FFiches;
  QHash<TGUID, TypeInfoCreationDiffereeMerePatience> FCreationsDifferees;
};

// The wait form of that indicator GUID among the application's windows; none when it is not made.
TQzMerePatience* FicheMerePatience(const TGUID& AIdentifiant);

// A progress factory over a new wait-form factory; the clock (the machine's tick count by default) paces the
// value updates.
IPtr<IFabriqueProgression> CreerFabriqueMerePatience(bool ACreationDifferee, THorlogeProgression AHorloge = {});
// An indicator in a fresh wait form, not shown until its Afficher.
IPtr<IProgression> CreerProgression(TQzPatienceOptions AOptions, const QString& ATitre);
// The same, shown at once when AAfficher.
IPtr<IProgression> CreerProgressionAffichee(TQzPatienceOptions AOptions, const QString& ATitre, bool AAfficher);

// The wait forms and the busy cursor for the remote calls' wait, in the extension dictionary.
void EnregistrerServicesPatience();
void RetirerServicesPatience();
