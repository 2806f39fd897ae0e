/*
 * Ties the administration lock to a watch on the user's activity, and sets up the padlock button
 * with its menu of delays. A lock change is applied first, then the watch is started or stopped,
 * then the subscribers are told. When the watch runs out, nothing is locked on the spot: a
 * deferred treatment is queued, and it locks everything once its conditions are met. The delay
 * menu opens on a right press while unlocked, and its choice restarts the watch.
 */
#include "Console/ImplVerrouillageAdmin.h"

#include "Application/Attente.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Objets/DictionnaireExtensions.h"

#include <QMouseEvent>

#include <array>
#include <exception>

namespace {

// The label is a reference, not a copy: the text it names must outlive the table.
struct TypeDelaiMenuVerrouillage {
  int32_t Secondes;
  const TTexteUtilisateur& Libelle;
};

// Built at the first call and kept from then on. The order is that of the menu, and each value is
// in seconds: 180 for 3 minutes, 3600 for 60. A new entry also needs the array size changed in
// both places.
const std::array<TypeDelaiMenuVerrouillage, 6>& DelaisMenuVerrouillage() {
  static const std::array<TypeDelaiMenuVerrouillage, 6> delais{{{180, ImplVerrouillageAdmin_RS_3Minutes},
                                                                {300, ImplVerrouillageAdmin_RS_5Minutes},
                                                                {600, ImplVerrouillageAdmin_RS_10Minutes},
                                                                {1200, ImplVerrouillageAdmin_RS_20Minutes},
                                                                {1800, ImplVerrouillageAdmin_RS_30Minutes},
                                                                {3600, ImplVerrouillageAdmin_RS_60Minutes}}};
  return delais;
}

}  // namespace

// The right press on the padlock, seen before the button handles it (the left click stays the main window's).
class TCustomVerrouillageAdmin::TSourisBouton : public QObject {
 public:
  // The pointer is bare because the lock owns this filter, which therefore does not outlive it.
  explicit TSourisBouton(TCustomVerrouillageAdmin* AVerrouillage) : FVerrouillage(AVerrouillage) {}

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() != QEvent::MouseButtonPress) return false;
    if (static_cast<QMouseEvent*>(AEvenement)->button() != Qt::RightButton) return false;
    auto* bouton = qobject_cast<QWidget*>(AObjet);
    // While locked, the press goes on to the button as usual, so the delay menu does not open from
    // here until the lock is released.
    if (!bouton || FVerrouillage->EstVerrouille()) return false;
    // The menu opens under the button's lower left corner: for a button 24 pixels high, the point
    // (0, 24) turned into screen coordinates.
    FVerrouillage->OuvrirMenuDelais(bouton->mapToGlobal(QPoint(0, bouton->height())));
    // True stops the event here, so the button does not see this press.
    return true;
  }

 private:
  TCustomVerrouillageAdmin* FVerrouillage;
};

void TControleurActiviteUtilisateurVerrouillageIU::SurInactivite() {
  const auto gestion = TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>(true);
  if (!gestion) return;
  // The treatment receives a counted reference to the lock, as it may run well after this method
  // has returned.
  gestion->Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementVerrouillageDiffere>(
                       IPtr<IVerrouillageAdministrationAuthentification>(FVerrouillage), FichePrincipale())),
                   false);
}

TTraitementVerrouillageDiffere::TTraitementVerrouillageDiffere(
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage, QWidget* AFicheAGarder)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AFicheAGarder), FVerrouillage(AVerrouillage) {}

uint8_t TTraitementVerrouillageDiffere::PeutEtreExecute(bool ATerminaison) {
  // The base class decides first, and any answer other than "now" is returned unchanged. Only a
  // "now" can be put off, when a wait is in progress; with no wait service registered, it stands.
  const uint8_t reponse = TTraitementDiffereApresSortieSaisieEtFermetureFiches::PeutEtreExecute(ATerminaison);
  if (reponse != tdExecuterMaintenant) return reponse;
  const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  if (attente && attente->AttenteEnCours()) return tdPasEncore;
  return tdExecuterMaintenant;
}

bool TTraitementVerrouillageDiffere::Executer() {
  // VerrouillerTout also stops the watch and tells the subscribers. Another implementation of the
  // interface is only asked to force its lock.
  if (auto* verrouillage = dynamic_cast<TCustomVerrouillageAdmin*>(FVerrouillage.get()))
    verrouillage->VerrouillerTout();
  else
    FVerrouillage->ForcerVerrouille(true);
  return true;
}

TCustomVerrouillageAdmin::TCustomVerrouillageAdmin(const IPtr<IPersistanceParametresApplicatif>& AParametres,
                                                   const IPtr<IControleurActiviteUtilisateur>& AControleur)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FAbonnes(CreerInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>(geiPoursuivre)) {
  FControleur = AControleur ? AControleur
                            : IPtr<IControleurActiviteUtilisateur>(
                                  CreerInterface<TControleurActiviteUtilisateurVerrouillageIU>(this, AParametres, 0));
}

TCustomVerrouillageAdmin::~TCustomVerrouillageAdmin() {
  // A controller given by the caller may be held elsewhere and outlive this object, so its watch
  // is stopped explicitly.
  FControleur->Desactiver();
}

void TCustomVerrouillageAdmin::SetVerrouille(bool AVerrou) {
  // Asking for the state already in place neither restarts the watch nor tells the subscribers.
  if (EstVerrouille() == AVerrou) return;
  ChangerVerrouillage(AVerrou);
}

void TCustomVerrouillageAdmin::ChangerVerrouillage(bool AVerrou) {
  AffecterVerrouillage(AVerrou, false);
  // The lock has already changed at this point, so a failure of the watch is set aside until the
  // subscribers know, then raised again. A failure of AffecterVerrouillage, by contrast, leaves at
  // once and nobody is told.
  std::exception_ptr erreur;
  try {
    SuivreControleActivite();
  } catch (...) {
    erreur = std::current_exception();
  }
  Notifier(AVerrou);
  if (erreur) std::rethrow_exception(erreur);
}

void TCustomVerrouillageAdmin::SuivreControleActivite() {
  // The test is on TousVerrouilles and not on the value just set: after a partial lock, the watch
  // goes on for what is still open.
  if (TousVerrouilles())
    FControleur->Desactiver();
  else
    FControleur->Activer(nullptr);
}

// Unlike SetVerrouille, does not check the current state first: the subscribers are told even if
// the lock was already set.
void TCustomVerrouillageAdmin::VerrouillerTout() {
  AffecterVerrouillage(true, true);
  FControleur->Desactiver();
  Notifier(true);
}

int32_t TCustomVerrouillageAdmin::GetDelai() { return FControleur->GetDelai(); }

void TCustomVerrouillageAdmin::SetDelai(int32_t ADelai) {
  FControleur->SetDelai(ADelai);
  // A running watch keeps its countdown unless stopped first: the new delay counts from now.
  FControleur->Desactiver();
  // The watch runs after this call whatever its state before; the menu that leads here opens only
  // while unlocked.
  FControleur->Activer(nullptr);
}

void TCustomVerrouillageAdmin::ActiverControleActivite(bool AActif) {
  if (AActif)
    FControleur->Activer(nullptr);
  else
    FControleur->Desactiver();
}

TDateTime TCustomVerrouillageAdmin::GetEcheance() { return FControleur->GetEcheance(); }

bool TCustomVerrouillageAdmin::Deverrouiller(TEntiteAdministrable* AEntite, bool) {
  // Without an entity, the active one is meant; if there is none either, the answer is false.
  TEntiteAdministrable* entite = AEntite ? AEntite : EntiteActive();
  return entite && entite->Deverrouiller();
}

void TCustomVerrouillageAdmin::Notifier(bool AVerrou) { FAbonnes->Diffuseur()(AVerrou); }

void TCustomVerrouillageAdmin::InitialiserBouton(TQzFlatBoutonImage* ABouton) {
  if (!ABouton) return;
  // One filter serves every button prepared here, and preparing the same button again does not
  // make it act twice.
  if (!FSourisBouton) FSourisBouton = std::make_unique<TSourisBouton>(this);
  ABouton->installEventFilter(FSourisBouton.get());
  ABouton->ShowHint = true;
  ABouton->setVisible(true);
  ABouton->SetImagesVornFont(GlypheVerrouFerme, GlypheVerrouOuvert, clNone, clNone);
  const QString ligneDelai = QStringLiteral("\r\n") + QString(ImplVerrouillageAdmin_RS_DelaiVerrouillageAuto);
  // The button is down while unlocked, so the hint of the down state offers to lock and that of
  // the normal state to unlock.
  ABouton->HintEnfonce = QString(ImplVerrouillageAdmin_RS_VerouillerAccesALApplication) + ligneDelai;
  ABouton->HintNormal = QString(ImplVerrouillageAdmin_RS_DeverouillerAccesALApplication) + ligneDelai;
  ABouton->GroupIndex = 1;
  ABouton->SetAllowAllUp(true);
  ABouton->SetDrawButtonFace(false);
  ABouton->SetTabStop(false);
  MettreAJourBouton(ABouton);
}

void TCustomVerrouillageAdmin::MettreAJourBouton(TQzFlatBoutonImage* ABouton) {
  if (!ABouton) return;
  const bool verrouille = EstVerrouille();
  ABouton->SetEnfonceSansEvenement(!verrouille);
  // A screen reader names the padlock by what a click does, as its hint's first line says.
  ABouton->setAccessibleName(verrouille ? ImplVerrouillageAdmin_RS_DeverouillerAccesALApplication.Texte()
                                        : ImplVerrouillageAdmin_RS_VerouillerAccesALApplication.Texte());
}

void TCustomVerrouillageAdmin::OuvrirMenuDelais(const QPoint& APoint) {
  if (!FMenuDelais) FMenuDelais = std::make_unique<TQzPopupMenu>();
  // The menu object is reused but refilled at each opening, so that its check mark follows a delay
  // changed elsewhere.
  RemplirMenuDelais();
  FMenuDelais->Popup(APoint.x(), APoint.y());
}

void TCustomVerrouillageAdmin::RemplirMenuDelais() {
  FMenuDelais->clear();
  const int32_t delai = GetDelai();
  for (const TypeDelaiMenuVerrouillage& choix : DelaisMenuVerrouillage()) {
    // The action runs long after the loop has ended, so it keeps its own copy of the seconds.
    const int32_t secondes = choix.Secondes;
    TDrawMenuItem* item = FMenuDelais->AjouterItem(choix.Libelle, [this, secondes](QObject*) {
      if (secondes == GetDelai()) return;
      SetDelai(secondes);
      // The items stay (the one clicked is still running): only the check mark moves.
      for (QAction* autre : FMenuDelais->actions())
        if (auto* entree = dynamic_cast<TMenuItem*>(autre)) entree->setChecked(entree->Tag == GetDelai());
    });
    // The tag carries the delay in seconds, which the click handler compares with the current
    // delay to place the check mark.
    item->Tag = secondes;
    item->setCheckable(true);
    // A delay of 600 checks the third item; one that is not in the table, such as 240, leaves them
    // all unchecked.
    item->setChecked(secondes == delai);
  }
}
