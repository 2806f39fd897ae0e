/*
 * Keeps a tree of displays up to date and moves its current marks. Collections own their displays,
 * a display may own a sub-collection, and the way up goes through each collection's owner, so
 * addresses, ancestor checks and replacements are found by climbing. Update takes rights from the
 * handlers and gives a parent the access its children leave it; ActiverObjetAffichage asks the
 * whole chain before it switches anything. Tabs and pages look up their work group for colours.
 * Dictionaries are handed down at the moment a display or sub-collection is attached, so they have
 * to be set on a collection before it is filled.
 */
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

constexpr TColor CouleurFonceeAffichageDefaut = CouleurRGB(0x0175E4);

// A shade of the work group's colour set, or the default without a work group.
TColor CouleurJeuGroupeAffichage(const TGroupeDeTravail* AGroupe, TColor TJeuxCouleurs::*AChamp, TColor ADefaut) {
  // JeuxCouleurs() returns a temporary; the shade is copied out before it dies.
  return AGroupe ? AGroupe->JeuxCouleurs().*AChamp : ADefaut;
}

bool MemeIdentifiantAffichage(const QString& A, const QString& B) { return A.toUpper() == B.toUpper(); }

// The first other display of the collection that is active and shown.
TObjetAffichage* PremierAutreAffichable(const TObjetAffichage* AObjet) {
  const TCollectionAffichage* collection = AObjet->Collection();
  if (!collection) return nullptr;
  // The scan starts at the head of the list, not after AObjet: among A, B, C, leaving B gives A if
  // A is usable, else C.
  for (TObjetAffichage* o : collection->Elements())
    if (o && o != AObjet && o->Actif && o->EstAffiche()) return o;
  return nullptr;
}

}  // namespace

// --- Collection ---

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
  // The list is emptied and the current display forgotten before the first release, so code run
  // while a display goes away finds an empty collection and not pointers to freed displays.
  const QList<TObjetAffichage*> liste = std::exchange(FList, {});
  FObjetAffichageCourant = nullptr;
  for (TObjetAffichage* o : liste)
    if (o) o->Liberer();
}

// Stores only: displays already in the list keep the dictionaries they received from Ajouter.
void TCollectionAffichage::AffecterDictionnaires(TDictionnaireObjetParClasseEx* ADictionnaireObjets,
                                                 TDictionnaireExtensions* AExtensions) {
  FDictionnaireObjets = ADictionnaireObjets;
  FExtensions = AExtensions;
}

int32_t TCollectionAffichage::Ajouter(TObjetAffichage* AObjetAffichage) {
  if (!AObjetAffichage || GetItemFromID(AObjetAffichage->ID)) return -1;
  FList.append(AObjetAffichage);
  AObjetAffichage->FCollection = this;
  AObjetAffichage->AffecterDictionnaires(FDictionnaireObjets, FExtensions);
  return Nombre() - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(uint32_t AIndex) const {
  // A negative index turned unsigned becomes huge (-1 gives 4294967295), so this single test
  // rejects it too.
  return AIndex < static_cast<uint32_t>(FList.size()) ? FList.at(AIndex) : nullptr;
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const QString& AID) const {
  for (TObjetAffichage* o : FList)
    if (o && MemeIdentifiantAffichage(o->ID, AID)) return o;
  return nullptr;
}

bool TCollectionAffichage::ADesElementsVisiblesDroitAcces() const {
  return std::any_of(FList.begin(), FList.end(), [](const TObjetAffichage* o) { return o && o->DroitAcces; });
}

bool TCollectionAffichage::ADesElementsVisiblesChecked() const {
  return std::any_of(FList.begin(), FList.end(), [](const TObjetAffichage* o) { return o && o->EstAffiche(); });
}

// A display with a sub-collection counts for its leaves, not for itself: one holding three allowed
// leaves, two of them checked, adds 3 and 2, and one with an empty sub-collection adds 0. A
// display without access is skipped with its whole branch, whose own counters keep their former
// values.
void TCollectionAffichage::UpdateCounters() {
  FCheckedCnt = 0;
  FAccessCount = 0;
  for (TObjetAffichage* o : FList) {
    if (!o || !o->DroitAcces) continue;
    if (TCollectionAffichage* sous = o->SousCollection()) {
      sous->UpdateCounters();
      FCheckedCnt += sous->FCheckedCnt;
      FAccessCount += sous->FAccessCount;
    } else {
      ++FAccessCount;
      if (o->Checked) ++FCheckedCnt;
    }
  }
}

void TCollectionAffichage::Update(TObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements) {
  using enum TypeChangementUpdateCollectionAffichage;
  AChangements = {};
  const bool toujoursVisibles = OptionsLibrairies()->AffichagesToujoursVisibles;
  // A handler may add displays: walk by position.
  for (int32_t i = 0; i < Nombre(); ++i) {
    TObjetAffichage* o = FList.at(i);
    if (!o) continue;
    // The state and texts are copied before the handler runs, because it may change the captions
    // directly on the display; the comparisons below need the former values.
    const TypeEtatObjetAffichage avant{o->DroitAcces, o->Actif};
    const QString libelle = o->Libelle, libelleCourt = o->LibelleCourt, hint = o->Hint;
    TypeEtatObjetAffichage etat = avant;
    bool force = false;
    if (o->OnUpdate) {
      o->OnUpdate(AContexte, o, etat);
      // The option overrides only displays that have a handler. It also forces the structure
      // change and the check mark, even when the state was already true, true.
      if (toujoursVisibles) {
        etat = {true, true};
        force = true;
      }
    }
    if (o->Libelle != libelle || o->LibelleCourt != libelleCourt || o->Hint != hint)
      AChangements.Inclure(CUCA_Libelles);
    TCollectionAffichage* sous = o->SousCollection();
    // Children are asked only when the parent is allowed and active. The parent's access then
    // depends on them: if none keeps access, it loses its own, whatever its handler answered.
    if (sous && etat.DroitAcces && etat.Actif && sous->Nombre() > 0) {
      TypeChangementsUpdateCollectionAffichage changementsSous;
      sous->Update(AContexte, changementsSous);
      etat.DroitAcces = sous->ADesElementsVisiblesDroitAcces();
      AChangements = AChangements + changementsSous;
    }
    if (etat != avant || force) {
      AChangements.Inclure(CUCA_Structure);
      o->Actif = etat.Actif;
      o->DroitAcces = etat.DroitAcces;
      if (force) o->Checked = true;
    }
  }
  // Counters and the current display depend on state alone, so a mere caption change stops here.
  if (!AChangements.Contient(CUCA_Structure)) return;
  UpdateCounters();
  TObjetAffichage* courant = FObjetAffichageCourant;
  // The replacement is stored without activation events. When no other display of the level is
  // usable, the current one stays.
  if (courant && (!courant->EstAffiche() || !courant->Actif))
    if (TObjetAffichage* suivant = courant->ObjetSuivant(true)) FObjetAffichageCourant = suivant;
}

// --- Display ---

TObjetAffichage::TObjetAffichage(TCollectionAffichage* ACollection, const QString& AID)
    : TObjetInterfacable(TLiberation::ParProprietaire), ID(AID) {
  // A display its collection refuses would belong to nobody.
  if (ACollection && ACollection->GetItemFromID(AID))
    throw EIdentifiantAffichageDuplique(Format(GroupesOngletsAffichages_RS_IdentifiantDuplique_S, {AID}));
  if (ACollection) ACollection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::SetSousCollection(TCollectionAffichage* ACollection) {
  // The test matters: resetting the pointer to the collection it already holds would delete it and
  // leave it dangling. A different or null argument deletes the former sub-collection. The owner
  // is not set here, so the collection must have been built with this display as owner for Parent
  // to work.
  if (FSousCollection.get() != ACollection) FSousCollection.reset(ACollection);
  if (ACollection) ACollection->AffecterDictionnaires(Objets, Extensions);
}

void TObjetAffichage::AffecterDictionnaires(TDictionnaireObjetParClasseEx* AObjets,
                                            TDictionnaireExtensions* AExtensions) {
  Objets = AObjets;
  Extensions = AExtensions;
}

TObjetAffichage* TObjetAffichage::Parent() const { return FCollection ? FCollection->Owner() : nullptr; }

QString TObjetAffichage::Adresse() const {
  QStringList parties{ID};
  // Climbing from C, held by B, held by A, the list grows C, then B C, then A B C, which gives
  // "A.B.C".
  for (const TObjetAffichage* p = Parent(); p; p = p->Parent()) parties.prepend(p->ID);
  return parties.join(u'.');
}

bool TObjetAffichage::EstAffiche() const {
  // The mode read is the display's own, not its collection's. Without access, no mode shows it.
  return DroitAcces && (FModeParametrage != TypeTreeMode::tmApplySettings || Checked);
}

bool TObjetAffichage::EstAffichable(bool ADroitSeul) const {
  if (!Actif || !(ADroitSeul ? DroitAcces : EstAffiche())) return false;
  const TObjetAffichage* parent = Parent();
  return !parent || parent->EstAffichable(ADroitSeul);
}

TObjetAffichage* TObjetAffichage::ObjetSuivant(bool AMemeNiveau) const {
  const TObjetAffichage* parent = Parent();
  // At the top, or when asked for the same level, only siblings are candidates. Otherwise siblings
  // serve only if the parent is itself displayable; failing that, the search restarts from the
  // parent, one level up each time.
  if (!parent || AMemeNiveau) return PremierAutreAffichable(this);
  if (parent->EstAffichable(false))
    if (TObjetAffichage* trouve = PremierAutreAffichable(this)) return trouve;
  return parent->ObjetSuivant(false);
}

void TObjetAffichage::Desactiver(bool AFromUserInterface) {
  // Handlers run from this display downwards, and the current marks stay in place, so a later
  // activation finds the same chain below.
  if (OnDesactivation) OnDesactivation(this, AFromUserInterface);
  if (FSousCollection)
    if (TObjetAffichage* courant = FSousCollection->ObjetAffichageCourant()) courant->Desactiver(AFromUserInterface);
}

TColor TObjetAffichage::CouleurOngletCourant() const { return CouleurRGB(0xFF0000); }
TColor TObjetAffichage::CouleurClaire() const { return clBtnFace; }
TColor TObjetAffichage::CouleurFoncee() const { return CouleurFonceeAffichageDefaut; }
TColor TObjetAffichage::CouleurClaireSecondaire() const { return clBlack; }
const QImage* TObjetAffichage::Image() { return nullptr; }

bool ActiverObjetAffichage(TObjetAffichage* AObjet, bool AAvecAncetres, bool AFromUserInterface) {
  if (!AObjet) return false;
  // Deepest first: the current chain below, the display, then its ancestors.
  QList<TObjetAffichage*> chaine;
  // For tab T in group G, with current page P whose own current child is S, the list becomes S, P,
  // T, then G with ancestors. Both passes read it backwards: G, T, P, S.
  for (TCollectionAffichage* sous = AObjet->SousCollection(); sous && sous->ObjetAffichageCourant();
       sous = sous->ObjetAffichageCourant()->SousCollection())
    chaine.prepend(sous->ObjetAffichageCourant());
  chaine.append(AObjet);
  if (AAvecAncetres)
    for (TObjetAffichage* p = AObjet->Parent(); p; p = p->Parent()) chaine.append(p);

  // Every question is put before the first change, so a refusal by the deepest display still
  // leaves the tree as it was.
  for (auto it = chaine.crbegin(); it != chaine.crend(); ++it) {
    TObjetAffichage* o = *it;
    if (!o->OnQueryActivation) continue;
    bool activer = true;
    o->OnQueryActivation(o, AFromUserInterface, activer);
    if (!activer) return false;
  }
  for (auto it = chaine.crbegin(); it != chaine.crend(); ++it) {
    TObjetAffichage* o = *it;
    TCollectionAffichage* collection = o->Collection();
    // A display outside any collection has no current mark to take and gets no activation event.
    if (!collection) continue;
    // The former current display is told even when it is o itself: reactivating a current display
    // runs its OnDesactivation, then its OnActivation.
    if (TObjetAffichage* courant = collection->ObjetAffichageCourant()) courant->Desactiver(AFromUserInterface);
    collection->SetObjetAffichageCourant(o);
    // The last argument is true only for the display asked for, not for those activated along with
    // it.
    if (o->OnActivation) o->OnActivation(o, AFromUserInterface, o == AObjet);
  }
  return true;
}

// --- Work groups, tabs, pages ---

TOnglets* TGroupeDeTravail::Onglets() const { return ConvertirObjetAffichage<TOnglets>(SousCollection()); }

// Looks only at the direct owner, and answers none for an owner of another class instead of
// raising.
TGroupeDeTravail* TOnglet::GroupeDeTravail() const {
  TObject* owner = Collection() ? Collection()->Owner() : nullptr;
  return owner && owner->InheritsFrom(TGroupeDeTravail::StaticClass()) ? static_cast<TGroupeDeTravail*>(owner)
                                                                       : nullptr;
}

TColor TOnglet::CouleurOngletCourant() const {
  return CouleurJeuGroupeAffichage(GroupeDeTravail(), &TJeuxCouleurs::CouleurFoncee, clBlack);
}
TColor TOnglet::CouleurClaire() const {
  return CouleurJeuGroupeAffichage(GroupeDeTravail(), &TJeuxCouleurs::CouleurClaire, clBtnFace);
}
TColor TOnglet::CouleurFoncee() const {
  return CouleurJeuGroupeAffichage(GroupeDeTravail(), &TJeuxCouleurs::CouleurFoncee, CouleurFonceeAffichageDefaut);
}
TColor TOnglet::CouleurClaireSecondaire() const {
  return CouleurJeuGroupeAffichage(GroupeDeTravail(), &TJeuxCouleurs::CouleurClaire, CouleurFonceeAffichageDefaut);
}

TGroupeDeTravail* TAffichage::GroupeDeTravail() const {
  // Unlike a tab, a page may lie at any depth below its group, so the climb goes on until one is
  // found.
  for (TObjetAffichage* p = Parent(); p; p = p->Parent())
    if (p->InheritsFrom(TGroupeDeTravail::StaticClass())) return static_cast<TGroupeDeTravail*>(p);
  return nullptr;
}

TColor TAffichage::CouleurOngletCourant() const {
  const TGroupeDeTravail* g = GroupeDeTravail();
  return g ? g->CouleurOngletCourant() : clBlack;
}

// Built at the first call and kept, even when the result is empty; changing NomImagePng or Glyphe
// afterwards has no effect on it. The pointer returned belongs to the display.
const QImage* TAffichage::Image() {
  if (!FImage) {
    if (!NomImagePng.isEmpty()) {
      TQzPngImage bande;
      bande.LoadFromResourceNameNoDPI(NomImagePng);
      TQzPngImage etat;
      TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, 0, NombreEtatsImage);
      // The side comes from the strip's height, so the state ends up square.
      const int32_t cote = ScaleDPI(bande.Height());
      RedimensionnerPng(etat, cote, cote);
      QImage image(cote, cote, QImage::Format_ARGB32);
      // An opaque menu background is laid first, so the transparent parts of the state show the
      // menu colour.
      image.fill(TColorVersQColor(clMenu));
      {
        // The inner block ends the painter before the image is copied into FImage.
        QPainter peintre(&image);
        peintre.drawImage(0, 0, etat.Image());
      }
      FImage = image;
    } else {
      FImage = TQzPopupMenu::GlypheVersBitmap(Glyphe);
    }
  }
  return FImage->isNull() ? nullptr : &*FImage;
}

void TGroupesDeTravail::SetHauteurPolice(int32_t AValeur) {
  FHauteurPolice = AValeur;
  SetNiveauTaillePolice(NiveauDepuisTaillePolice(AValeur, TypeFontName::fontDefault));
}
