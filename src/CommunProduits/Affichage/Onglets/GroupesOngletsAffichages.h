#pragma once
// The display tree behind every tab strip and the console's pages. A display (TObjetAffichage) is one node: a
// tab, a page or a group of pages, with an identifier unique in its collection (case aside), captions, an
// optional icon-font glyph, access and activity flags, a check mark saying whether the user keeps it shown, and
// events its owner answers. A display may own a sub-collection of child displays; every collection remembers
// one current display. The tree knows no widget: the tab strips read it, and activate displays through
// ActiverObjetAffichage. A display is reached by its address, the identifiers from the top collection down
// joined by ".".
//
// Work groups, tabs and pages are the specialised nodes of a three-level layout: TGroupeDeTravail carries a
// colour set that the tabs below it paint with.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TDictionnaireObjetParClasseEx;
class TDictionnaireExtensions;
class TObjetAffichage;

ORQ_TEXTE(GroupesOngletsAffichages_RS_IdentifiantDuplique_S,
          "L'identifiant « %s » est déjà utilisé dans cette collection.")

// A display created with an identifier its collection already holds.
ORQ_EXCEPTION(EIdentifiantAffichageDuplique, Exception)

// Show only the kept (checked) displays; show every allowed display; customisation (every allowed display
// shown with its check box).
enum class TypeTreeMode : uint8_t { tmApplySettings, tmShowAll, tmChangeSettings };
ORQ_ENUM(TypeTreeMode, tmApplySettings, tmShowAll, tmChangeSettings)

// What Update found: access or activity changed; a caption or hint changed.
enum class TypeChangementUpdateCollectionAffichage : uint8_t { CUCA_Structure, CUCA_Libelles };
ORQ_ENUM(TypeChangementUpdateCollectionAffichage, CUCA_Structure, CUCA_Libelles)
using TypeChangementsUpdateCollectionAffichage = EnumSet<TypeChangementUpdateCollectionAffichage>;

// The state OnUpdate may change.
struct TypeEtatObjetAffichage {
  bool DroitAcces = true;
  bool Actif = true;
  friend bool operator==(const TypeEtatObjetAffichage&, const TypeEtatObjetAffichage&) = default;
};

// The displays of one level of the tree, owned, in order.
class TCollectionAffichage : public TObject {
  ORQ_CLASSE(TCollectionAffichage, TObject)

 public:
  explicit TCollectionAffichage(TObjetAffichage* AOwner = nullptr);
  ~TCollectionAffichage() override;
  TCollectionAffichage(const TCollectionAffichage&) = delete;
  TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

  // Shared by every display of the tree, owned by whoever made them; none when not given.
  TDictionnaireObjetParClasseEx* Objets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }
  void AffecterDictionnaires(TDictionnaireObjetParClasseEx* ADictionnaireObjets, TDictionnaireExtensions* AExtensions);

  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // Stores only: no event. Activation goes through ActiverObjetAffichage.
  void SetObjetAffichageCourant(TObjetAffichage* AObjet) { FObjetAffichageCourant = AObjet; }
  // The display whose sub-collection this is; none at the top.
  TObjetAffichage* Owner() const { return FOwner; }
  TypeTreeMode ModeParametrage() const { return FModeParametrage; }
  void SetModeParametrage(TypeTreeMode AMode) { FModeParametrage = AMode; }

  // Appends the display and gives it this collection and its dictionaries; -1 when an identifier equal to its
  // own (case aside) is already present: the display then stays the caller's.
  int32_t Ajouter(TObjetAffichage* AObjetAffichage);
  int32_t IndexOf(const TObjetAffichage* AObjetAffichage) const {
    return static_cast<int32_t>(FList.indexOf(AObjetAffichage));
  }
  int32_t Nombre() const { return static_cast<int32_t>(FList.size()); }
  const QList<TObjetAffichage*>& Elements() const { return FList; }
  // None out of range.
  TObjetAffichage* GetItemFromIndex(uint32_t AIndex) const;
  // The first display of that identifier, case aside; none when absent.
  TObjetAffichage* GetItemFromID(const QString& AID) const;

  // At least one display with access; at least one display shown.
  bool ADesElementsVisiblesDroitAcces() const;
  bool ADesElementsVisiblesChecked() const;

  // Counts the allowed leaves and the checked ones among them, through the whole tree below.
  void UpdateCounters();
  int32_t CheckedCnt() const { return FCheckedCnt; }
  int32_t AccessCount() const { return FAccessCount; }

  // Asks every display (OnUpdate) for its access and activity, recursively; a current display that vanished
  // is replaced by the next usable one of its level.
  void Update(TObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements);

 private:
  TDictionnaireObjetParClasseEx* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  QList<TObjetAffichage*> FList;
  TObjetAffichage* FOwner;
  int32_t FCheckedCnt = 0;
  int32_t FAccessCount = 0;
  TypeTreeMode FModeParametrage = TypeTreeMode::tmApplySettings;
};

class TObjetAffichage : public TObjetInterfacable {
  ORQ_CLASSE(TObjetAffichage, TObjetInterfacable)

 public:
  using TEvenementUpdate =
      std::function<void(TObject* AContexte, TObjetAffichage* AObjetAffichage, TypeEtatObjetAffichage& AEtat)>;
  using TEvenementActivation =
      std::function<void(TObjetAffichage* AObjetAffichage, bool AFromUserInterface, bool ACible)>;
  using TEvenementQueryActivation =
      std::function<void(TObjetAffichage* AObjetAffichage, bool AFromUserInterface, bool& AActivate)>;
  using TEvenementDesactivation = std::function<void(TObjetAffichage* AObjetAffichage, bool AFromUserInterface)>;

  // Added to ACollection when given; EIdentifiantAffichageDuplique when the collection holds that identifier.
  TObjetAffichage(TCollectionAffichage* ACollection, const QString& AID);
  ~TObjetAffichage() override;

  TDictionnaireObjetParClasseEx* Objets = nullptr;
  TDictionnaireExtensions* Extensions = nullptr;
  QStringList Textes;
  TEvenementUpdate OnUpdate;
  TEvenementActivation OnActivation;
  TEvenementQueryActivation OnQueryActivation;
  TEvenementDesactivation OnDesactivation;
  QString ID;
  QString Libelle;
  // Used when the strip lacks room; empty: Libelle.
  QString LibelleCourt;
  // A display with a glyph shows it instead of its caption.
  TypeInfoChar Glyphe;
  QString Hint;
  bool DroitAcces = true;
  bool Checked = true;
  bool Actif = true;

  TCollectionAffichage* Collection() const { return FCollection; }
  TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }
  // Takes ownership; the children share this display's dictionaries.
  void SetSousCollection(TCollectionAffichage* ACollection);
  void AffecterDictionnaires(TDictionnaireObjetParClasseEx* AObjets, TDictionnaireExtensions* AExtensions);
  TypeTreeMode ModeParametrage() const { return FModeParametrage; }
  void SetModeParametrage(TypeTreeMode AMode) { FModeParametrage = AMode; }
  void SetChecked(bool AValeur) { Checked = AValeur; }

  // The owner of its collection; none at the top.
  TObjetAffichage* Parent() const;
  int32_t Position() const { return FCollection ? FCollection->IndexOf(this) : -1; }
  // The identifiers from the top collection down to this display, joined by ".".
  QString Adresse() const;
  bool EstCourant() const { return FCollection && FCollection->ObjetAffichageCourant() == this; }
  // Allowed, and kept by the user unless every allowed display is shown: it gets a tab.
  bool EstAffiche() const;
  // Active and allowed (ADroitSeul) or shown, and so are all its ancestors.
  bool EstAffichable(bool ADroitSeul) const;
  // The display to show instead of this one; none when no other fits.
  TObjetAffichage* ObjetSuivant(bool AMemeNiveau) const;
  // OnDesactivation, then down the chain of current displays below.
  void Desactiver(bool AFromUserInterface);

  // The current tab's background, and the shades the strips paint with.
  virtual TColor CouleurOngletCourant() const;
  virtual TColor CouleurClaire() const;
  virtual TColor CouleurFoncee() const;
  virtual TColor CouleurClaireSecondaire() const;
  // The picture of the display in menus; none for none. Kept by the display.
  virtual const QImage* Image();

 private:
  friend class TCollectionAffichage;
  TCollectionAffichage* FCollection = nullptr;
  std::unique_ptr<TCollectionAffichage> FSousCollection;
  TypeTreeMode FModeParametrage = TypeTreeMode::tmApplySettings;
};

// Makes AObjet current together with the chain of current displays below it and, when AAvecAncetres, its
// ancestors. Every OnQueryActivation is asked first (root first); one refusal changes nothing and answers false.
bool ActiverObjetAffichage(TObjetAffichage* AObjet, bool AAvecAncetres, bool AFromUserInterface);

// The display of class T, none for none; another class raises EInvalidCast.
template <class T>
T* ConvertirObjetAffichage(TObject* AObjet) {
  if (!AObjet) return nullptr;
  if (!AObjet->InheritsFrom(T::StaticClass())) throw EInvalidCast();
  return static_cast<T*>(AObjet);
}

class TOnglets;
class TGroupeDeTravail;

// A work group: its colour set paints its tabs.
class TGroupeDeTravail : public TObjetAffichage {
  ORQ_CLASSE(TGroupeDeTravail, TObjetAffichage)

 public:
  using TObjetAffichage::TObjetAffichage;

  virtual TJeuxCouleurs JeuxCouleurs() const { return FJeuxCouleurs; }
  void SetJeuxCouleurs(const TJeuxCouleurs& AJeu) { FJeuxCouleurs = AJeu; }
  // The sub-collection as tabs (EInvalidCast for another class).
  TOnglets* Onglets() const;

  TColor CouleurOngletCourant() const override { return JeuxCouleurs().CouleurFoncee; }
  TColor CouleurClaire() const override { return JeuxCouleurs().CouleurClaire; }
  TColor CouleurFoncee() const override { return JeuxCouleurs().CouleurFoncee; }
  TColor CouleurClaireSecondaire() const override { return JeuxCouleurs().CouleurClaire; }

 private:
  TJeuxCouleurs FJeuxCouleurs;
};

// A tab of a work group (the owner of its collection).
class TOnglet : public TObjetAffichage {
  ORQ_CLASSE(TOnglet, TObjetAffichage)

 public:
  using TObjetAffichage::TObjetAffichage;

  TGroupeDeTravail* GroupeDeTravail() const;
  TColor CouleurOngletCourant() const override;
  TColor CouleurClaire() const override;
  TColor CouleurFoncee() const override;
  TColor CouleurClaireSecondaire() const override;
};

// A page with a picture: the first state of a PNG strip of six, or the glyph.
class TAffichage : public TObjetAffichage {
  ORQ_CLASSE(TAffichage, TObjetAffichage)

 public:
  using TObjetAffichage::TObjetAffichage;

  QString NomImagePng;

  // The nearest work group above.
  TGroupeDeTravail* GroupeDeTravail() const;
  TColor CouleurOngletCourant() const override;
  const QImage* Image() override;

 private:
  std::optional<QImage> FImage;
};

class TOnglets : public TCollectionAffichage {
  ORQ_CLASSE(TOnglets, TCollectionAffichage)

 public:
  using TCollectionAffichage::TCollectionAffichage;
  TOnglet* OngletCourant() const { return ConvertirObjetAffichage<TOnglet>(ObjetAffichageCourant()); }
  void SetOngletCourant(TOnglet* AOnglet) { SetObjetAffichageCourant(AOnglet); }
};

class TGroupesDeTravail : public TCollectionAffichage {
  ORQ_CLASSE(TGroupesDeTravail, TCollectionAffichage)

 public:
  using TCollectionAffichage::TCollectionAffichage;

  bool AffichageEnGris = false;
  int32_t HauteurPolice() const { return FHauteurPolice; }
  // Also the interface's font-size level whose default size it is (level 0 when none).
  void SetHauteurPolice(int32_t AValeur);
  TGroupeDeTravail* GroupeDeTravailCourant() const {
    return ConvertirObjetAffichage<TGroupeDeTravail>(ObjetAffichageCourant());
  }
  void SetGroupeDeTravailCourant(TGroupeDeTravail* AGroupe) { SetObjetAffichageCourant(AGroupe); }

 private:
  int32_t FHauteurPolice = 0;
};
