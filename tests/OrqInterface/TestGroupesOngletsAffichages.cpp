// The display tree: identifiers, counters, Update, the next display, activation with its queries and events.

#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

namespace {

using enum TypeChangementUpdateCollectionAffichage;

// With a null collection the display stays free-standing, and the caller must release it with
// Liberer. The tests do not release displays that were created in a collection.
TObjetAffichage* Affichage(TCollectionAffichage* ACollection, const QString& AID) {
  return Creer<TObjetAffichage>(ACollection, AID);
}

// A display holding a new sub-collection.
TCollectionAffichage* SousCollectionDe(TObjetAffichage* AObjet) {
  auto* sous = Creer<TCollectionAffichage>(AObjet);
  // Attached before it is returned, so displays later created in it already have AObjet as their
  // parent.
  AObjet->SetSousCollection(sous);
  return sous;
}

// Two groups holding three and two leaves.
struct ArbreDeuxGroupes {
  // Members are initialised in declaration order, and this order is required: Racine must exist
  // before G1 and G2 join it, and those before S1 and S2 hang under them. The pointers are valid
  // only as long as the tree.
  TCollectionAffichage Racine;
  TObjetAffichage* G1 = Affichage(&Racine, "G1");
  TObjetAffichage* G2 = Affichage(&Racine, "G2");
  TCollectionAffichage* S1 = SousCollectionDe(G1);
  TCollectionAffichage* S2 = SousCollectionDe(G2);
  ArbreDeuxGroupes() {
    for (const char* id : {"A", "B", "C"}) Affichage(S1, id);
    for (const char* id : {"D", "E"}) Affichage(S2, id);
  }
};

// Five leaves with B unchecked give 5 accessible and 4 checked. G1 and G2 add nothing for
// themselves, otherwise the root would count 7.
TEST(CollectionAffichage, LesCompteursNeComptentQueLesFeuilles) {
  ArbreDeuxGroupes arbre;
  arbre.S1->GetItemFromID("B")->Checked = false;
  // One call on the root also refreshes the sub-collections: S1 is read below without a call of
  // its own.
  arbre.Racine.UpdateCounters();
  EXPECT_EQ(arbre.Racine.AccessCount(), 5);
  EXPECT_EQ(arbre.Racine.CheckedCnt(), 4);
  EXPECT_EQ(arbre.S1->AccessCount(), 3);
  EXPECT_EQ(arbre.S1->CheckedCnt(), 2);
}

// Only the two groups lose their right; the leaves are not touched. The zero counts therefore come
// from the groups, which cut off everything under them.
TEST(CollectionAffichage, SansAucunDroitRienNEstVisibleNiCompte) {
  ArbreDeuxGroupes arbre;
  arbre.G1->DroitAcces = arbre.G2->DroitAcces = false;
  arbre.Racine.UpdateCounters();
  EXPECT_FALSE(arbre.Racine.ADesElementsVisiblesDroitAcces());
  EXPECT_FALSE(arbre.Racine.ADesElementsVisiblesChecked());
  EXPECT_EQ(arbre.Racine.AccessCount(), 0);
  EXPECT_EQ(arbre.Racine.CheckedCnt(), 0);
}

TEST(CollectionAffichage, LesIdentifiantsSeComparentSansLaCasse) {
  TCollectionAffichage collection;
  // The accented letter matters: the lookup must fold È to è, not just the ASCII letters.
  TObjetAffichage* page = Affichage(&collection, QStringLiteral("PARAMÈTRES"));
  EXPECT_EQ(collection.GetItemFromID(QStringLiteral("paramètres")), page);
  EXPECT_EQ(collection.GetItemFromID(QStringLiteral("autre")), nullptr);
  // Index 1 is one past the single element; a bad index answers null instead of throwing.
  EXPECT_EQ(collection.GetItemFromIndex(1), nullptr);

  // Ajouter refuses a duplicate by returning -1 and leaves the display without a collection, so it
  // still belongs to the caller, who releases it.
  TObjetAffichage* libre = Affichage(nullptr, QStringLiteral("Paramètres"));
  EXPECT_EQ(collection.Ajouter(libre), -1);
  EXPECT_EQ(libre->Collection(), nullptr);
  EXPECT_EQ(collection.Nombre(), 1);
  libre->Liberer();
}

// Creation has no return value to signal a duplicate, so it throws where Ajouter answers -1. The
// message quotes the identifier as it was asked for, not the spelling already stored.
TEST(CollectionAffichage, CreerUnAffichageDIdentifiantDejaPresentEstRefuse) {
  TCollectionAffichage collection;
  Affichage(&collection, QStringLiteral("Sauvegardes"));
  try {
    Affichage(&collection, QStringLiteral("SAUVEGARDES"));
    FAIL() << "identifiant dupliqué accepté";
  } catch (const EIdentifiantAffichageDuplique& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("L'identifiant « SAUVEGARDES » est déjà utilisé dans cette collection."));
  }
  // The failed creation must leave nothing behind in the collection.
  EXPECT_EQ(collection.Nombre(), 1);
}

// An address joins the identifiers from the root down with points. The parent is the display that
// holds the sub-collection, hence null for G1, which sits directly in the root.
TEST(CollectionAffichage, AdresseEtDictionnairesPartagesParLArbre) {
  ArbreDeuxGroupes arbre;
  EXPECT_EQ(arbre.S2->GetItemFromID("E")->Adresse(), QStringLiteral("G2.E"));
  EXPECT_EQ(arbre.S2->GetItemFromID("E")->Parent(), arbre.G2);
  EXPECT_EQ(arbre.G1->Parent(), nullptr);
}

// Show-all mode overrides the unchecked state without modifying Checked, but it does not override
// a missing access right.
TEST(CollectionAffichage, LeModeToutAfficherMontreLesDecoches) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  a->Checked = false;
  EXPECT_FALSE(a->EstAffiche());
  a->SetModeParametrage(TypeTreeMode::tmShowAll);
  EXPECT_TRUE(a->EstAffiche());
  EXPECT_FALSE(a->Checked);
  a->DroitAcces = false;
  EXPECT_FALSE(a->EstAffiche());
}

TEST(UpdateCollectionAffichage, LeCourantDevenuInactifPasseAuPremierAutreAffiche) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  TObjetAffichage* b = Affichage(&collection, "B");
  TObjetAffichage* c = Affichage(&collection, "C");
  a->Checked = false;  // not shown: skipped
  collection.SetObjetAffichageCourant(b);
  // The handler writes to the state it is handed, not to the display; Update then carries the
  // result over to b, as the check on Actif shows.
  b->OnUpdate = [](TObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) { AEtat.Actif = false; };
  // Starts with a stale entry on purpose: Update must replace the set, so CUCA_Libelles has to be
  // gone afterwards.
  TypeChangementsUpdateCollectionAffichage changements{CUCA_Libelles};
  collection.Update(nullptr, changements);
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage{CUCA_Structure});
  EXPECT_FALSE(b->Actif);
  EXPECT_EQ(collection.ObjetAffichageCourant(), c);
}

// With nowhere to move to, the current display is kept although it has become inactive, rather
// than leaving the collection with none.
TEST(UpdateCollectionAffichage, SansAutreAfficheLeCourantReste) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  collection.SetObjetAffichageCourant(a);
  a->OnUpdate = [](TObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) { AEtat.Actif = false; };
  TypeChangementsUpdateCollectionAffichage changements;
  collection.Update(nullptr, changements);
  EXPECT_EQ(collection.ObjetAffichageCourant(), a);
}

TEST(UpdateCollectionAffichage, UnRenommageNeDonneQueLesLibelles) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  // A non-null marker, never dereferenced. Finding null at the end proves that the handler ran and
  // received the context given to Update.
  TObject* recu = reinterpret_cast<TObject*>(1);
  a->OnUpdate = [&](TObject* AContexte, TObjetAffichage* AObjet, TypeEtatObjetAffichage&) {
    recu = AContexte;
    // The label is changed on the display itself and the state is left alone, so Update has to
    // notice the change without being told.
    AObjet->LibelleCourt = QStringLiteral("Court");
  };
  TypeChangementsUpdateCollectionAffichage changements;
  collection.Update(nullptr, changements);
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage{CUCA_Libelles});
  EXPECT_EQ(recu, nullptr);
}

// G2 has no handler: it loses its right only because D and E both lose theirs. The root then
// counts the three leaves of G1.
TEST(UpdateCollectionAffichage, DesEnfantsTousSansDroitRetirentLeDroitDuParent) {
  ArbreDeuxGroupes arbre;
  for (TObjetAffichage* o : arbre.S2->Elements())
    o->OnUpdate = [](TObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) { AEtat.DroitAcces = false; };
  TypeChangementsUpdateCollectionAffichage changements;
  arbre.Racine.Update(nullptr, changements);
  EXPECT_TRUE(changements.Contient(CUCA_Structure));
  EXPECT_FALSE(arbre.G2->DroitAcces);
  EXPECT_TRUE(arbre.G1->DroitAcces);
  EXPECT_EQ(arbre.Racine.AccessCount(), 3);
}

TEST(UpdateCollectionAffichage, LOptionAffichagesToujoursVisiblesForceEtCoche) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  a->Checked = false;
  a->OnUpdate = [](TObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) { AEtat.DroitAcces = false; };
  // The option lives outside the collection, so it is put back right after Update; otherwise later
  // tests would run with it. It wins over both the refusal of the handler and the unchecked state.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.AffichagesToujoursVisibles = true; });
  TypeChangementsUpdateCollectionAffichage changements;
  collection.Update(nullptr, changements);
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.AffichagesToujoursVisibles = false; });
  EXPECT_TRUE(changements.Contient(CUCA_Structure));
  EXPECT_TRUE(a->DroitAcces);
  EXPECT_TRUE(a->Checked);
}

// With true the search stays in the display's own level and finds nothing; with false it climbs to
// the parent's level and finds G2. Once C is active again, the own level is served first, skipping
// the inactive B.
TEST(ObjetSuivantAffichage, RemonteAuParentQuandLeNiveauNOffreRien) {
  ArbreDeuxGroupes arbre;
  for (TObjetAffichage* o : arbre.S1->Elements()) o->Actif = false;
  TObjetAffichage* a = arbre.S1->GetItemFromID("A");
  EXPECT_EQ(a->ObjetSuivant(true), nullptr);
  EXPECT_EQ(a->ObjetSuivant(false), arbre.G2);
  arbre.S1->GetItemFromID("C")->Actif = true;
  EXPECT_EQ(a->ObjetSuivant(false), arbre.S1->GetItemFromID("C"));
}

// Records the events of every display of a tree, in order.
struct JournalActivations {
  // One entry per event: "+ID" for an activation, with "!" added when the display is the target
  // itself, and "-ID" for a deactivation.
  QStringList Lignes;
  // The handlers capture this, so the journal must stay in place as long as the displays can fire
  // events.
  void Suivre(TObjetAffichage* AObjet) {
    AObjet->OnActivation = [this](TObjetAffichage* o, bool, bool ACible) {
      Lignes << QStringLiteral("+%1%2").arg(o->ID, ACible ? QStringLiteral("!") : QString());
    };
    AObjet->OnDesactivation = [this](TObjetAffichage* o, bool) { Lignes << QStringLiteral("-") + o->ID; };
    // Leaves have no sub-collection, which ends the recursion. Displays added after this call are
    // not followed.
    if (AObjet->SousCollection())
      for (TObjetAffichage* enfant : AObjet->SousCollection()->Elements()) Suivre(enfant);
  }
};

TEST(ActivationAffichage, ActiveLaChaineDesRacinesAuxCourantsDessous) {
  ArbreDeuxGroupes arbre;
  TObjetAffichage* e = arbre.S2->GetItemFromID("E");
  // E is made current beforehand, so activating G2 has a chain to follow downwards. E is reached
  // but is not the target, hence no "!" in its entry.
  arbre.S2->SetObjetAffichageCourant(e);
  JournalActivations journal;
  journal.Suivre(arbre.G1);
  journal.Suivre(arbre.G2);
  ASSERT_TRUE(ActiverObjetAffichage(arbre.G2, false, true));
  EXPECT_EQ(arbre.Racine.ObjetAffichageCourant(), arbre.G2);
  // G2 first, then the current display under it, which is deactivated before it becomes current again.
  EXPECT_EQ(journal.Lignes, (QStringList{"+G2!", "-E", "+E"}));
}

// Activating the display that is already current is not ignored: it goes through a full
// deactivation and activation.
TEST(ActivationAffichage, ActiverLeCourantLeDesactivePuisLActive) {
  TCollectionAffichage collection;
  TObjetAffichage* a = Affichage(&collection, "A");
  collection.SetObjetAffichageCourant(a);
  JournalActivations journal;
  journal.Suivre(a);
  ASSERT_TRUE(ActiverObjetAffichage(a, true, false));
  EXPECT_EQ(journal.Lignes, (QStringList{"-A", "+A!"}));
}

TEST(ActivationAffichage, UnGrandParentQuiRefuseNeChangeRien) {
  TCollectionAffichage racine;
  TObjetAffichage* gp = Affichage(&racine, "GP");
  TObjetAffichage* p = Affichage(SousCollectionDe(gp), "P");
  TObjetAffichage* f = Affichage(SousCollectionDe(p), "F");
  QStringList questions;
  gp->OnQueryActivation = [&](TObjetAffichage* o, bool, bool& AActiver) {
    questions << o->ID;
    AActiver = false;
  };
  // Leaving the answer parameter untouched counts as consent, as the second activation shows.
  f->OnQueryActivation = [&](TObjetAffichage* o, bool, bool&) { questions << o->ID; };
  EXPECT_FALSE(ActiverObjetAffichage(f, true, true));
  // Questions go from the top down and stop at the first refusal, so F is never asked. No level
  // has changed its current display by then.
  EXPECT_EQ(questions, QStringList{"GP"});
  EXPECT_EQ(racine.ObjetAffichageCourant(), nullptr);
  EXPECT_EQ(p->SousCollection()->ObjetAffichageCourant(), nullptr);

  // Without its ancestors, the display alone is asked and activated.
  questions.clear();
  EXPECT_TRUE(ActiverObjetAffichage(f, false, true));
  EXPECT_EQ(questions, QStringList{"F"});
  EXPECT_EQ(p->SousCollection()->ObjetAffichageCourant(), f);
  EXPECT_EQ(racine.ObjetAffichageCourant(), nullptr);
}

TEST(GroupesDeTravail, LesOngletsPrennentLesCouleursDeLeurGroupe) {
  TGroupesDeTravail groupes;
  auto* groupe = Creer<TGroupeDeTravail>(&groupes, QStringLiteral("Planning"));
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = CouleurRGB(0xE0F0FF);
  jeu.CouleurFoncee = CouleurRGB(0x003366);
  groupe->SetJeuxCouleurs(jeu);
  auto* onglets = Creer<TOnglets>(groupe);
  groupe->SetSousCollection(onglets);
  auto* onglet = Creer<TOnglet>(onglets, QStringLiteral("Semaine"));
  auto* page = Creer<TAffichage>(SousCollectionDe(onglet), QStringLiteral("Grille"));
  // A tab outside any group, to check the fallback colours.
  auto* seul = Creer<TOnglet>(nullptr, QStringLiteral("Seul"));

  EXPECT_EQ(groupe->Onglets(), onglets);
  EXPECT_EQ(onglet->CouleurOngletCourant(), jeu.CouleurFoncee);
  EXPECT_EQ(onglet->CouleurClaireSecondaire(), jeu.CouleurClaire);
  // The page sits two levels below the group and finds it by climbing through its tab.
  EXPECT_EQ(page->GroupeDeTravail(), groupe);
  EXPECT_EQ(page->CouleurOngletCourant(), jeu.CouleurFoncee);
  EXPECT_EQ(seul->CouleurOngletCourant(), clBlack);
  EXPECT_EQ(seul->CouleurFoncee(), CouleurRGB(0x0175E4));
  seul->Liberer();

  // The setter accepts any display; the type is checked only when OngletCourant reads it back,
  // which then throws.
  onglets->SetObjetAffichageCourant(page);  // a page is no tab
  EXPECT_THROW(onglets->OngletCourant(), EInvalidCast);
  groupes.SetGroupeDeTravailCourant(groupe);
  EXPECT_EQ(groupes.GroupeDeTravailCourant(), groupe);

  auto* autre = Creer<TGroupeDeTravail>(&groupes, QStringLiteral("Autre"));
  // No sub-collection gives null, whereas one of the wrong type throws.
  EXPECT_EQ(autre->Onglets(), nullptr);
  SousCollectionDe(autre);  // no tabs collection
  EXPECT_THROW(autre->Onglets(), EInvalidCast);
}

TEST(GroupesDeTravail, LaHauteurDePoliceChoisitLeNiveauDeTaille) {
  TGroupesDeTravail groupes;
  // The size level is global, so it is saved here and restored at the end for the other tests.
  const uint8_t avant = NiveauTaillePolice();
  groupes.SetHauteurPolice(TaillePolice(2, TypeFontName::fontDefault));
  EXPECT_EQ(NiveauTaillePolice(), 2);
  // A height that matches no level selects level 0, while HauteurPolice keeps the value as given.
  groupes.SetHauteurPolice(999);
  EXPECT_EQ(NiveauTaillePolice(), 0);
  EXPECT_EQ(groupes.HauteurPolice(), 999);
  SetNiveauTaillePolice(avant);
}

TEST(GroupesDeTravail, LImageDUnePageEstLePremierEtatDeSaBandeALEchelle) {
  TCollectionAffichage collection;
  auto* page = Creer<TAffichage>(&collection, QStringLiteral("Page"));
  EXPECT_EQ(page->Image(), nullptr);
  auto* glyphe = Creer<TAffichage>(&collection, QStringLiteral("Glyphe"));
  glyphe->Glyphe = TypeInfoChar::CreateBasic(0xE001, clBlack, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  ASSERT_NE(glyphe->Image(), nullptr);
  EXPECT_FALSE(glyphe->Image()->isNull());

  // 144 is one and a half times 96 dpi, so a 16 x 16 state of the strip becomes 24 x 24. The scale
  // must be set before the first call to Image, which builds the picture.
  DefinirPPIEcran(144);
  auto* bande = Creer<TAffichage>(&collection, QStringLiteral("Bande"));
  bande->NomImagePng = QStringLiteral("BANDE6ETATS");  // 96 x 16, the normal state red
  const QImage* image = bande->Image();
  // Reset before the assertions, because a failing ASSERT leaves the test at once and would keep
  // the scale for the following ones.
  DefinirPPIEcran(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(24, 24));
  EXPECT_EQ(image->pixelColor(12, 12), QColor(200, 0, 0));
  // The scale has been reset since, yet the same pointer comes back: a built image is not redone
  // when the scale changes.
  EXPECT_EQ(bande->Image(), image) << "construite une fois";
}

}  // namespace
