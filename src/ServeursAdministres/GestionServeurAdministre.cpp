/*
 * Implements the base of the console's entities and of its administered servers. Construction is
 * in two steps: the constructors build the services, multicasts and session manager, then
 * AfterConstruction makes what depends on virtual methods, such as the displays and the product
 * action. Auxiliary objects registered with an entity can be subscribed to its refresh service,
 * which is how the tabs follow the displays. State, label and announcement changes go out to
 * subscribers through a multicast, and the remaining methods turn the server's state and problems
 * into the texts and images of the window.
 */
#include "ServeursAdministres/GestionServeurAdministre.h"

#include "Application/ImplInformationApplication.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Sessions/NotifieurChangementSession.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QAction>

QString NomPaysDistributionAffiche(TypePaysDistribution pays) {
  switch (pays) {
    case TypePaysDistribution::FRANCE: return QStringLiteral("France");
    case TypePaysDistribution::ITALIE: return QStringLiteral("Italie");
    case TypePaysDistribution::BELGIQUE: return QStringLiteral("Belgique");
    case TypePaysDistribution::SUISSE: return QStringLiteral("Suisse");
    case TypePaysDistribution::PAYSBAS: return QStringLiteral("Pays-Bas");
    case TypePaysDistribution::ALLEMAGNE: return QStringLiteral("Allemagne");
    case TypePaysDistribution::ANGLETERRE: return QStringLiteral("Angleterre");
    case TypePaysDistribution::MAROC: return QStringLiteral("Maroc");
    case TypePaysDistribution::CANADA: return QStringLiteral("Canada");
    case TypePaysDistribution::USA: return QStringLiteral("Usa");
  }
  // A value with no case above gives an empty name rather than an error.
  return {};
}

// ---------------------------------------------------------------------------------------------------------------
// TEntiteAdministrable

TEntiteAdministrable::TEntiteAdministrable(const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                           const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                           const QString& ANomImage, const QString& ANomImageGrande)
    : TObjetInterfacable(TLiberation::ParProprietaire),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FVerrouillage(AVerrouillage),
      FNomImage(ANomImage),
      FNomImageGrande(ANomImageGrande),
      FServiceActualisation(CreerInterface<TServiceTalmeoActualisation>(10)),
      FAbonnesDemandeAction(CreerInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>(geiAbandonner)),
      // Told from the destructor: a subscriber's failure must not stop the others.
      FAbonnesAvantDestruction(CreerInvocateurMultiple<IAbonneAvantDestructionEntiteAdministrable>(geiPoursuivre)) {
  // Inactive until the entity's server connects.
  TServicesApplication::Ajouter(FServiceActualisation, dsiIdle, psiIndifferent, false);
}

// The derived class's part is already destroyed at this point, so a subscriber told here can rely
// only on what the base entity still holds: its assistants, displays and refresh service are
// released after the notice.
TEntiteAdministrable::~TEntiteAdministrable() {
  // The treatments that point at the entity forget it.
  FAbonnesAvantDestruction->Diffuseur<IAbonneAvantDestructionEntiteAdministrable>()->AvantDestruction();
  FAbonnesAvantDestruction->ViderAbonnes();
  // The service goes before the assistants, because EnregistrerAssistant may have subscribed some
  // of them to it.
  FServiceActualisation->Liberer();
  FAssistants.Vider();
  FCollectionAffichage.reset();
}

void TEntiteAdministrable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // CreerCollectionAffichage is pure virtual, so the constructor could not call it. If this step
  // runs again, reset deletes the former collection, and pointers taken from CollectionAffichage()
  // before then no longer hold.
  FCollectionAffichage.reset(CreerCollectionAffichage());
}

QString TEntiteAdministrable::GetInfoBulle() {
  if (FDescriptif.isEmpty()) return FNom;
  return FNom + QStringLiteral("\r\n\r\n") + FDescriptif;
}

QString TEntiteAdministrable::GetLibelle() {
  if (!FInformationApplication) return {};
  // The octet 2 has only bit 1 set, so the one option it can include is the one whose value is 1.
  return FInformationApplication->GetLibelleVersion(4, OptionsLibelleVersionOctet(2));
}

void TEntiteAdministrable::EnregistrerAssistant(TClass AClasse, TObject* AObjet, bool AActualisable,
                                                bool APrioritaire, bool ATenirObjet) {
  FAssistants.EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  if (!AActualisable) return;
  // An object that is not interfacable or does not implement IActualisable is still registered as
  // an assistant; it just gets no refresh, and no error is raised.
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet)) {
    if (auto actualisable = Supports<IActualisable>(static_cast<IAvecConteneur*>(interfacable)))
      AjouterActualisable(actualisable, APrioritaire);
  }
}

void TEntiteAdministrable::AjouterActualisable(const IPtr<IActualisable>& AObjet, bool APrioritaire) {
  FServiceActualisation->Abonner(AObjet, APrioritaire);
}

void TEntiteAdministrable::EnleverActualisable(const IPtr<IActualisable>& AObjet, bool APrioritaire) {
  FServiceActualisation->Desabonner(AObjet, APrioritaire);
}

void TEntiteAdministrable::SetActualisationActive(bool AActive) { FServiceActualisation->SetActif(AActive); }

void TEntiteAdministrable::ForcerActualisation(bool ATout, int64_t AEcheance, int64_t ADelai) {
  if (!FGestionTraitementDiffere) return;
  // Nothing is refreshed during this call: the treatment is queued with a bare pointer to the
  // entity, which is why the destructor's notice has to reach it if the entity goes first. Without
  // a treatment manager the request is dropped.
  FGestionTraitementDiffere->Ajouter(
      CreerInterface<TTraitementDiffereForcerActualisation>(this, FServiceActualisation, ATout, AEcheance, ADelai),
      true);
}

void TEntiteAdministrable::AbonnerAvantDestruction(const IPtr<IAbonneAvantDestructionEntiteAdministrable>& AAbonne) {
  if (AAbonne) FAbonnesAvantDestruction->AjouterAbonne(AAbonne.get());
}

void TEntiteAdministrable::DesabonnerAvantDestruction(
    const IPtr<IAbonneAvantDestructionEntiteAdministrable>& AAbonne) {
  if (AAbonne) FAbonnesAvantDestruction->RetirerAbonne(AAbonne.get());
}

void TEntiteAdministrable::AbonnerDemandeAction(const IPtr<IAbonneDemandeActionSurEntiteAdministrable>& AAbonne) {
  if (AAbonne) FAbonnesDemandeAction->AjouterAbonne(AAbonne.get());
}

void TEntiteAdministrable::DesabonnerDemandeAction(
    const IPtr<IAbonneDemandeActionSurEntiteAdministrable>& AAbonne) {
  if (AAbonne) FAbonnesDemandeAction->RetirerAbonne(AAbonne.get());
}

void TEntiteAdministrable::DemanderBasculerVers(const QString& AIdentifiantUnique) {
  // The Diffuseur stands for all the subscribers at once: one call on it is passed on to those
  // registered.
  FAbonnesDemandeAction->Diffuseur<IAbonneDemandeActionSurEntiteAdministrable>()->BasculerVers(AIdentifiantUnique);
}

void TEntiteAdministrable::SelectionnerAffichage(const QString& AIdentifiant) {
  TCollectionAffichage* collection = FCollectionAffichage.get();
  // A current display is never replaced here, so a choice already made wins over the identifier
  // asked for.
  if (!collection || collection->ObjetAffichageCourant() || !EstAccessible()) return;
  TObjetAffichage* affichage = collection->GetItemFromID(AIdentifiant);
  if (!affichage) return;
  if (!affichage->EstAffichable(false)) {
    affichage = nullptr;
    // The fallback follows the collection's order. With displays A, B and C, where C is asked for
    // and only B can be shown, A is passed over and B is taken. An unknown identifier has already
    // returned above and gets no fallback.
    for (TObjetAffichage* candidat : collection->Elements())
      if (candidat->EstAffichable(false)) {
        affichage = candidat;
        break;
      }
    if (!affichage) return;
  }
  // When unlocked, the choice goes through the tab strip alone: with no strip attached, nothing is
  // selected and the collection keeps no current display.
  if (Verrouille())
    collection->SetObjetAffichageCourant(affichage);
  else if (FControleAffichage)
    FControleAffichage->AfficherAdresseObjet(affichage->Adresse(), false);
}

// ---------------------------------------------------------------------------------------------------------------
// TGestionActualisationMoteurAffichage

TGestionActualisationMoteurAffichage::TGestionActualisationMoteurAffichage(TEntiteAdministrable* AEntite)
    : TObjetInterfacable(TLiberation::ParProprietaire), FEntite(AEntite) {}

void TGestionActualisationMoteurAffichage::Actualiser() {
  // AEteAffiche is true only while a tab strip is attached, so the displays of an entity that is
  // not shown are not questioned at each refresh.
  if (!FEntite || !FEntite->AEteAffiche()) return;
  TCollectionAffichage* collection = FEntite->CollectionAffichage();
  IControleCollectionAffichage* controle = FEntite->ControleAffichage();
  if (!collection || !controle) return;
  TypeChangementsUpdateCollectionAffichage changements;
  collection->Update(nullptr, changements);
  // The tabs are rebuilt only when Update reported a change, which spares the strip a rebuild at
  // every refresh.
  if (!changements.EstVide()) controle->Actualiser(true);
}

// ---------------------------------------------------------------------------------------------------------------
// TGestionServeurAdministre

TGestionServeurAdministre::TGestionServeurAdministre(
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const IPtr<IInformationApplication>& AInformationApplicationConsole, bool ADemanderCreationSuperAdministrateur,
    const QString& ANomImage, const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication)
    : TEntiteAdministrable(AVerrouillage, AGestionTraitementDiffere, ANomImage, ANomImageGrande),
      FInformationApplicationConsole(AInformationApplicationConsole),
      FVersion(AInformationApplicationConsole->GetVersion()),
      FPaysDistribution(AInformationApplicationConsole->GetPaysDistribution()),
      FDemanderCreationSuperAdministrateur(ADemanderCreationSuperAdministrateur),
      FAbonnes(CreerInvocateurMultiple<IAbonneGestionServeurAdministre>(geiAbandonner)) {
  // Until the server tells its own information, it is described with the console's product,
  // version, platform and country; only the kind of application differs. Both fields share this
  // object until AffecterInformationApplication points FInformationApplication elsewhere.
  FInformationApplicationServeur = CreerInterface<TInformationApplication>(
      AInformationApplicationConsole->GetCodeProduit(), AInformationApplicationConsole->GetProduit(),
      AGenreApplication, FVersion, AInformationApplicationConsole->GetPlateforme(), FPaysDistribution, sedAucune);
  FInformationApplication = FInformationApplicationServeur;
  // The two notifiers have to exist before the session manager, which receives them in its
  // constructor.
  FNotifieurChangementSession = CreerInterface<TNotifieurChangementSession>();
  FNotifieurEventImpactantSession = CreerInterface<TNotifieurEventImpactantSession>();
  // No freeze delay, no disconnection manager: the console's sessions on a server live as long as it.
  FGestionSessions = CreerInterface<TGestionSessionsUtilisateurs>(
      AInformationApplicationConsole, CreerAccesseurSessionCourante(), FNotifieurChangementSession,
      FNotifieurEventImpactantSession, 0, nullptr);
}

TGestionServeurAdministre::~TGestionServeurAdministre() {
  // This runs before the base destructor, so the sessions are finalised and emptied while the
  // displays, the assistants and the refresh service still exist, and before the subscribers hear
  // of the destruction.
  FGestionSessions->Finaliser();
  FGestionSessions->Vider();
  FGestionSessions = nullptr;
}

void TGestionServeurAdministre::AfterConstruction() {
  TEntiteAdministrable::AfterConstruction();
  // Unlike the two guarded steps below, this call is repeated if the after-construction step runs
  // again, so an override has to accept a second registration of its session kinds.
  InitialiserGestionSessions();
  // Once, though a server's owner may run its after-construction step again.
  if (!Assistant<TGestionActualisationMoteurAffichage>())
    EnregistrerAssistant(TGestionActualisationMoteurAffichage::StaticClass(),
                         Creer<TGestionActualisationMoteurAffichage>(this), true, false, true);
  // The guard keeps the same QAction for the server's whole life: making a second one would delete
  // the first and leave pointers obtained from ActionProduit() dangling.
  if (!FActionProduit) {
    FActionProduit = NouvelleAction(QStringLiteral("ActionProduit"), GroupeActionProduit);
    // The lambda captures this with no context object. The connection ends with the action, which
    // the server owns, so it cannot fire after the server is gone.
    QObject::connect(FActionProduit.get(), &QAction::triggered, [this] { ExecuterActionProduit(); });
    MettreAJourActionProduit();
  }
}

std::unique_ptr<QAction> TGestionServeurAdministre::NouvelleAction(const QString& ANom, int AGroupe) {
  // The action has no Qt parent, so the returned unique_ptr is its only owner. Its group number
  // travels in the action's data.
  auto action = std::make_unique<QAction>();
  action->setObjectName(ANom);
  action->setData(AGroupe);
  return action;
}

void TGestionServeurAdministre::GetLibelleEtat(QString& AImage, QString& ALibelle) {
  const TypeEtatServeur etat = GetEtat();
  // The order of the tests decides the label, and a disconnected server is settled first, whatever
  // its other bytes say. It gets no image, and the text depends on whether the server is local.
  if (etat[0] == 0) {
    AImage.clear();
    ALibelle = EstLocal() ? GestionServeurAdministre_RS_Eteint.Texte() : GestionServeurAdministre_RS_Inaccessible.Texte();
  } else if (NeRepondPas()) {
    // Tested ahead of the base state, so a server that has gone silent shows red even if its three
    // last bytes are still true.
    AImage = QString::fromLatin1(ImageDiodeRouge);
    ALibelle = GestionServeurAdministre_RS_NeRepondPas.Texte();
  } else if (etat[4] && etat[5] && etat[6]) {
    // All three base bytes are needed: {1, 2, 0, 0, 1, 1, 1} gives the green image and "En
    // service", while {1, 2, 0, 0, 1, 1, 0} falls to the last branch, red and "Arrêté".
    AImage = QString::fromLatin1(ImageDiodeVerte);
    ALibelle = GestionServeurAdministre_RS_EnService.Texte();
  } else {
    AImage = QString::fromLatin1(ImageDiodeRouge);
    ALibelle = GestionServeurAdministre_RS_Arrete.Texte();
  }
}

QString TGestionServeurAdministre::GetMessageInaccessible() {
  // Only an inaccessible server goes on to the text built below. A product problem brings its own
  // text, and no problem or an unknown kind gives an empty message.
  switch (GetGenreProbleme()) {
    case gpAucun: return {};
    case gpProduit: return GetTexteProbleme();
    case gpInaccessible: break;
    default: return {};
  }
  if (EstLocal()) return GetTexteProblemeLocal();
  QStringList lignes = GestionServeurAdministre_RS_VerifierServeur.Texte().split(QStringLiteral("\r\n"));
  while (lignes.size() < 7) lignes.append(QString());
  for (QString& ligne : lignes) ligne = EchapperXml(ligne, false);
  // The identifier is the console's own key, but it goes into attributes: its quotes are escaped too.
  const QString identifiant = EchapperXml(IdentifiantUnique(), true);
  // The eleven arguments fill the markers in order, so a marker added or moved needs the same
  // change in the list. The identifier appears twice, as the link's target and as the title of the
  // red text.
  return Format(QStringLiteral("<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div>"
                               "<ul><li>%s</li><li>%s</li><li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul>"
                               "<div style=\"color: red;\" id=\"%s\" title=\"%s\">%s</div></div>"),
                {GestionServeurAdministre_RS_ServeurInaccessible.Texte(), lignes[0], lignes[1], lignes[2], lignes[3],
                 lignes[4], identifiant, lignes[5], QStringLiteral("IDErreurConnexion"), identifiant, lignes[6]});
}

void TGestionServeurAdministre::MettreAJourLibelles(const QString& ANom, const QString& ADescriptif) {
  // Identical texts cause no notice, so callers may pass them again freely without stirring the
  // subscribers.
  if (ANom == FNom && ADescriptif == FDescriptif) return;
  FNom = ANom;
  FDescriptif = ADescriptif;
  SignalerModificationLibelles();
}

void TGestionServeurAdministre::SignalerModificationLibelles() { Diffuseur()->SurModificationLibelles(this); }

void TGestionServeurAdministre::SignalerAnnonce() { Diffuseur()->SurSignalement(this); }

void TGestionServeurAdministre::SetVerrouille(bool AVerrouille) {
  // Worked out before the base method overwrites the flag, so that SurVerrouillage runs only on a
  // passage from unlocked to locked. FVerrouille starts true: locking a server that was never
  // unlocked does not call it, yet still returns to the application session.
  const bool verrouillage = AVerrouille && !Verrouille();
  TEntiteAdministrable::SetVerrouille(AVerrouille);
  if (verrouillage) SurVerrouillage();
  // Locked: the console's user session on the server is closed.
  if (AVerrouille) FGestionSessions->RevenirSessionApplicative();
}

void TGestionServeurAdministre::Abonner(const IPtr<IAbonneGestionServeurAdministre>& AAbonne) {
  if (AAbonne) FAbonnes->AjouterAbonne(AAbonne.get());
}

void TGestionServeurAdministre::Desabonner(const IPtr<IAbonneGestionServeurAdministre>& AAbonne) {
  if (AAbonne) FAbonnes->RetirerAbonne(AAbonne.get());
}

IPtr<IAbonneGestionServeurAdministre> TGestionServeurAdministre::Diffuseur() const {
  return FAbonnes->Diffuseur<IAbonneGestionServeurAdministre>();
}

void TGestionServeurAdministre::NotifierChangementEtat() { Diffuseur()->SurChangementEtat(this); }

// Byte 3, the problem kind, is left out of the comparison. From {1, 2, 0, 0, 1, 1, 1} to {1, 2, 0,
// 2, 1, 1, 1} nothing counts as changed, so the method returns without storing, and DernierEtat()
// keeps 0 in byte 3 until another byte differs.
void TGestionServeurAdministre::MemoriserEtat(const TypeEtatServeur& AEtat) {
  bool change = false;
  for (size_t i = 0; i < AEtat.size(); ++i)
    if (i != 3 && AEtat[i] != FDernierEtat[i]) change = true;
  if (!change) return;
  // Stored before the notice, so a subscriber that reads DernierEtat() while being told sees the
  // new state.
  FDernierEtat = AEtat;
  NotifierChangementEtat();
}

void TGestionServeurAdministre::AffecterInformationApplication(const IPtr<IInformationApplication>& AInformation) {
  // Only the current information is replaced; FInformationApplicationServeur still holds the
  // object made at construction.
  FInformationApplication = AInformation;
}

QString TGestionServeurAdministre::GetMessageIncompatibilite(const IPtr<IInformationApplication>& AInformationServeur) {
  const TypeOptionsLibelleVersion options = OptionsLibelleVersionOctet(2);
  // The console comes first and the server second, both captions made with the same options so
  // that they can be compared. AInformationServeur is used without a test and must not be null.
  QString message = Format(GestionServeurAdministre_RS_Incompatible_SS,
                           {FInformationApplicationConsole->GetLibelleVersion(4, options),
                            AInformationServeur->GetLibelleVersion(4, options)});
  const TypePaysDistribution paysConsole = FInformationApplicationConsole->GetPaysDistribution();
  const TypePaysDistribution paysServeur = AInformationServeur->GetPaysDistribution();
  // The country sentence is added as a further line only when the two differ: a console for France
  // and a server for Belgium give "(France - Belgique)" at its end.
  if (paysConsole != paysServeur)
    message += QStringLiteral("\r\n") + Format(GestionServeurAdministre_RS_PaysDifferents_SS,
                                               {NomPaysDistributionAffiche(paysConsole),
                                                NomPaysDistributionAffiche(paysServeur)});
  return message;
}
