/*
 * Keeps a table's article numbers sorted by key in a tree, and recomputes rank and boolean fields
 * of its articles. PeutAjouter or PeutModifier checks a change and stores the place found in
 * members; ApresAjout or ApresModification then uses it, so the two must come in pairs for one
 * article. Non-unique entries wait in FEnAttente until a read or a unique check calls
 * PlacerEnAttente. Stored places, cursors and the position cache hold only while FArbre.FModifs is
 * unchanged. The rank and boolean classes work on the table directly and write changed articles
 * back through its Modifier.
 */
#include "Serialisation/Tables/IndexXi.h"

#include "Objets/TimSort.h"

#include <algorithm>
#include <unordered_set>

// ---- Mode functions

TModeIndex CreerModeIndex(TCustomXi* ATable, const QString& AChampBool, bool AUnique) {
  TModeIndex mode;
  const TypeModeIndexation m = AUnique ? modeUnique : modeNonUnique;
  if (AChampBool.isEmpty()) {
    mode.FFonction = AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
    mode.FToutIndexe = true;
    return mode;
  }
  const bool inverse = AChampBool.startsWith(u'!');
  const QString nom = inverse ? AChampBool.mid(1) : AChampBool;
  TInfoChamp* champ = ATable->InfosChamps()->GetInfoChamp(nom);
  if (!champ) throw EExceptionErreurCreationIndex(Format(ChampsRTTI_RS_ChampInexistant_S, {nom}));
  auto filtre = CreerUnique<TFiltreChampBool>(champ->Offset(), inverse ? m : modeNonIndexe,
                                              inverse ? modeNonIndexe : m);
  // The function keeps a plain pointer to the filter. Moving the unique_ptr into FObjet does not
  // move the filter itself, so the pointer holds as long as FObjet lives, even when the whole
  // TModeIndex is moved.
  const TFiltreChampBool* f = filtre.get();
  mode.FFonction = [f](const void* contenu) { return f->Filtrer(contenu); };
  mode.FObjet = std::move(filtre);
  return mode;
}

// ---- Comparison index

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateurChamps,
                                       TModeIndex AMode)
    : TIndexComparaison_(ATable, AComparateurChamps->GetChamps(), TComparateurContenu_(), nullptr,
                         AComparateurChamps->ToString(), std::move(AMode)) {
  // The delegated constructor gets an empty comparer and so leaves out Initialiser, which would
  // have to call it. The comparer set here goes through a plain pointer, so FDescription must keep
  // the object alive as long as the index compares. Initialiser comes last because it sorts the
  // articles already in the table.
  const TComparateurChamps* c = AComparateurChamps.get();
  FComparateur = [c](const void* a, const void* b, int32_t niveau) { return c->ComparerArticles(a, b, niveau); };
  FDescription = std::move(AComparateurChamps);
  Initialiser();
}

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable, std::vector<TInfoChamp*> AChamps,
                                       TComparateurContenu_ AComparateur, std::unique_ptr<TObject> AObjetComparateur,
                                       const QString& ATexte, TModeIndex AMode)
    : TIndexXi(ATable, std::move(AComparateur), std::move(AObjetComparateur), ATexte),
      FArbre(32, [this](uint32_t a, uint32_t b) { return ComparerNumeros(a, b); }),
      FChamps(std::move(AChamps)),
      FMode(std::move(AMode)),
      FEnAttente(32) {
  if (FComparateur) Initialiser();
}

void TIndexComparaison_::Initialiser() {
  FTable->AjouterHook(this);
  for (uint32_t n : FTable->GetNumeros())
    if (FMode.FToutIndexe || Mode(Article(n)) != modeNonIndexe) FEnAttente.Add(n);
  PlacerEnAttente();
}

// A total order: key, then mode, then number, so two different articles never compare as equal and
// the tree can find a given number. With equal keys and modes, article 3 comes before 7. Both
// contents are read from the table, so an entry can be searched for only while its article still
// has the contents it was placed by.
int32_t TIndexComparaison_::ComparerNumeros(uint32_t A, uint32_t B) const {
  if (A == B) return 0;
  const void* a = Article(A);
  const void* b = Article(B);
  const int32_t c = FComparateur(a, b, 0);
  if (c != 0) return c;
  const TypeModeIndexation ma = Mode(a);
  const TypeModeIndexation mb = Mode(b);
  if (ma != mb) return ma < mb ? -1 : 1;
  return A < B ? -1 : 1;
}

void TIndexComparaison_::AvecVerification() {
  if (OptionsLibrairies()->xi.verifindexes) VerifierOrdre();
}

void TIndexComparaison_::VerifierOrdre() {
  const QList<uint32_t> items = FArbre.GetItems();
  // Checking neighbours is enough: equal keys lie together and unique entries come first among
  // them, so two unique articles with one key would be adjacent.
  for (qsizetype i = 1; i < items.size(); ++i) {
    const uint32_t na = items[i - 1];
    const uint32_t nb = items[i];
    const void* a = Article(na);
    const void* b = Article(nb);
    const int32_t c = FComparateur(a, b, 0);
    if (c > 0) throw Exception(IndexXi_RS_ErreurTri);
    if (c != 0) continue;
    const TypeModeIndexation ma = Mode(a);
    const TypeModeIndexation mb = Mode(b);
    if (ma > mb) throw Exception(IndexXi_RS_ErreurTriMode);
    if (ma == modeUnique && mb == modeUnique) throw Exception(IndexXi_RS_ErreurTriDoublon);
    if (ma == mb && na >= nb) throw Exception(IndexXi_RS_ErreurTriNumeros);
  }
}

void TIndexComparaison_::PlacerEnAttente() {
  const int32_t nb = FEnAttente.Count();
  if (nb == 0) return;
  AvecVerification();
  if (nb == 1) {
    const uint32_t n = FEnAttente.FindNThElement(1);
    FEnAttente.Clear();
    if (FMode.FToutIndexe || Mode(Article(n)) != modeNonIndexe) FArbre.Add(n);
  } else {
    std::vector<uint32_t> numeros;
    numeros.reserve(static_cast<size_t>(nb));
    for (uint32_t n : FEnAttente.GetItems())
      if (FMode.FToutIndexe || Mode(Article(n)) != modeNonIndexe) numeros.push_back(n);
    // TimSort takes articles added in key order (or in reverse order) as one run: filling a table in order costs
    // one comparison per article here.
    TTimSort<uint32_t>::Sort(numeros, [this](uint32_t a, uint32_t b) { return ComparerNumeros(a, b); });
    FEnAttente.Clear();
    for (uint32_t n : numeros) {
      // The numbers now come in ascending order, so one comparison with the last entry can show
      // that the new one goes at the end, with no search. With 50 as the last key and 40, 60, 70
      // to place, 40 is added by search and the other two are appended.
      const int32_t count = FArbre.Count();
      if (count == 0 || ComparerNumeros(FArbre.FindNThElement(count), n) < 0)
        FArbre.InsererALaPlace(FArbre.FindNThElementNodeRef(count + 1), n);
      else
        FArbre.Add(n);
    }
  }
  AvecVerification();
}

// The search function never returns 0, so it does not stop on one of several equal entries but
// goes on to the border between lower and not lower. In 10, 20, 20, 30 a key of 20 gives the first
// 20, 25 gives 30, and 40 gives an invalid reference. Only the tree is searched, so callers place
// the waiting entries first.
LeafNodeRef TIndexComparaison_::PremierNonInferieur(const void* ACle, int32_t ANiveau) {
  LeafNodeRef ref = FArbre.Root()->FindRef([this, ACle, ANiveau](uint32_t k) {
    return FComparateur(Article(k), ACle, ANiveau) < 0 ? -1 : 1;
  });
  ref.NextRealRef();
  return ref;
}

// ANumero is left out because a modified article may meet its own old entry. Non-unique articles
// with the same key do not count: a refusal is only between two unique ones.
bool TIndexComparaison_::UniqueEgalAutre(const void* ACle, uint32_t ANumero, LeafNodeRef* APlace) {
  LeafNodeRef ref = PremierNonInferieur(ACle, 0);
  // The first entry not below the key is where a unique entry of that key goes: before the non-unique ones.
  if (APlace) *APlace = ref;
  for (; ref.IsValid(); ref.Next()) {
    const uint32_t n = ref.Value();
    const void* a = Article(n);
    if (FComparateur(a, ACle, 0) != 0) return false;
    if (n != ANumero && Mode(a) == modeUnique) return true;
  }
  return false;
}

bool TIndexComparaison_::PeutAjouter(uint32_t ANumero, const void* AContenu) {
  FNouveauMode = Mode(AContenu);
  FPlaceNumero = 0;
  if (FNouveauMode != modeUnique) return true;
  // The waiting entries have to be in the tree first, or the place found would not take them into
  // account and their later insertion would make it stale.
  PlacerEnAttente();
  LeafNodeRef place;
  if (UniqueEgalAutre(AContenu, ANumero, &place)) return false;
  FPlace = place;
  FPlaceNumero = ANumero;
  FPlaceModifs = FArbre.FModifs;
  return true;
}

void TIndexComparaison_::ApresAjout(uint32_t ANumero) {
  switch (FNouveauMode) {
    case modeUnique:
      // The place found while checking the key still holds when it was found for this article and the tree
      // has not changed since; otherwise the article is placed by search.
      if (FPlaceNumero == ANumero && FPlaceModifs == FArbre.FModifs) {
        FArbre.InsererALaPlace(FPlace, ANumero);
      } else {
        FArbre.Add(ANumero);
      }
      FPlaceNumero = 0;
      AvecVerification();
      break;
    // A non-unique article has nothing to check, so it only waits: a run of additions costs a
    // single sort at the next read.
    case modeNonUnique: FEnAttente.Add(ANumero); break;
    default: break;
  }
}

bool TIndexComparaison_::PeutModifier(uint32_t ANumero, const void* AAncien, const void* ANouveau) {
  FAFaire = false;
  FNouveauMode = Mode(ANouveau);
  const TypeModeIndexation ancien = Mode(AAncien);
  // With the same mode and an equal key the entry keeps its place, since the number, the last
  // criterion, does not change. FAFaire stays false and ApresModification returns at once.
  if (FNouveauMode == ancien && (ancien == modeNonIndexe || FComparateur(AAncien, ANouveau, 0) == 0)) return true;
  if (FNouveauMode == modeUnique) PlacerEnAttente();
  FAFaire = true;
  // FEtatAncien tells ApresModification where the old entry is: 0 not found, 1 waiting, 2 not
  // indexed, 3 in the tree at FAnciennePosition.
  if (ancien == modeNonIndexe) {
    FEtatAncien = 2;
  } else if (ancien == modeNonUnique && FEnAttente.Contains(ANumero)) {
    FEtatAncien = 1;
  } else {
    // This search compares by the table's contents, so it must run before they are replaced;
    // afterwards the old entry can be reached only by its position or by walking.
    const LeafNodeRef ref = FArbre.FindNodeRef(ANumero);
    FEtatAncien = ref.found ? 3 : 0;
    FAnciennePosition = ref.found ? ref.GetOrder(FArbre.Count()) : 0;
  }
  if (FNouveauMode != modeUnique) return true;
  LeafNodeRef place;
  if (UniqueEgalAutre(ANouveau, ANumero, &place)) return false;
  // The position of the new entry among the entries of now, the old entry of the article included.
  FNouvellePosition = place.GetOrder(FArbre.Count());
  FNouvellePositionModifs = FArbre.FModifs;
  return true;
}

void TIndexComparaison_::ApresModification(uint32_t ANumero) {
  if (!FAFaire) return;
  FAFaire = false;
  // The positions found by PeutModifier hold while nothing but this change touches the tree.
  const bool intact = FNouvellePositionModifs == FArbre.FModifs;
  FNouvellePositionModifs = -1;
  int32_t nouvellePosition = PositionInvalide;
  if (FNouveauMode == modeUnique && intact) nouvellePosition = FNouvellePosition;
  if (FEtatAncien == 1) {
    if (FNouveauMode == modeNonUnique) return;  // stays pending
    FEnAttente.Remove(ANumero);
  } else if (FEtatAncien == 3) {
    // The tree is still in the order of the old contents while the table already gives the new
    // ones, so the entry is reached by position, not by key.
    LeafNodeRef ref = FArbre.FindNThElementNodeRef(FAnciennePosition);
    if (!ref.IsValid() || ref.Value() != ANumero) {
      // Another hook read this index meanwhile and the tree moved: find the number by walking.
      ref = FArbre.FindNThElementNodeRef(1);
      while (ref.IsValid() && ref.Value() != ANumero) ref.Next();
      nouvellePosition = PositionInvalide;
    }
    if (ref.IsValid()) {
      // With the old entry at 2 and the new place at 5, removal shifts that place to 4; a new
      // place at or before the old entry does not move.
      FArbre.RetirerALaPlace(ref);
      // The old entry lay before the new place: that place is one lower now.
      if (nouvellePosition > FAnciennePosition) --nouvellePosition;
    }
  }
  if (FNouveauMode == modeUnique) {
    if (nouvellePosition != PositionInvalide) {
      const int32_t count = FArbre.Count();
      FArbre.InsererALaPlace(FArbre.Root()->FindNThRefForInsert(nouvellePosition, nouvellePosition == count + 1),
                             ANumero);
    } else {
      FArbre.Add(ANumero);
    }
    AvecVerification();
  } else if (FNouveauMode == modeNonUnique) {
    FEnAttente.Add(ANumero);
  }
}

// Has to run while the articles still have their contents, because removal from the tree searches
// by key. A number is either waiting or in the tree, so the tree is tried only when the waiting
// list did not have it.
void TIndexComparaison_::AvantSuppression(const std::vector<uint32_t>& ANumeros) {
  for (uint32_t n : ANumeros)
    if (!FEnAttente.Remove(n)) FArbre.Remove(n);
}

// The caller answers for the order: each number is appended after the last one with no comparison,
// so a wrong order is noticed here only when the check option is on.
void TIndexComparaison_::Recharger(const std::vector<uint32_t>& ANumerosEnOrdre) {
  FEnAttente.Clear();
  FArbre.Clear();
  for (uint32_t n : ANumerosEnOrdre)
    if (FMode.FToutIndexe || Mode(Article(n)) != modeNonIndexe)
      FArbre.InsererALaPlace(FArbre.FindNThElementNodeRef(FArbre.Count() + 1), n);
  AvecVerification();
}

void TIndexComparaison_::Vider() {
  FEnAttente.Clear();
  FArbre.Clear();
}

std::unique_ptr<TObject> TIndexComparaison_::DebutTransaction() {
  // Both structures take part, because a read during the transaction moves entries from the
  // waiting list to the tree. They keep their own state, hence no object to return.
  FArbre.InitTrans();
  FEnAttente.InitTrans();
  return nullptr;
}

void TIndexComparaison_::ValiderTransaction(TObject*) {
  FArbre.Commit();
  FEnAttente.Commit();
}

void TIndexComparaison_::AnnulerTransaction(TObject*) {
  FEnAttente.Rollback();
  FArbre.Rollback();
}

// Looks for a free key by altering the first tkUString field of the key inside AContenu itself:
// "photo.jpg" becomes "photo_dupl.jpg", then "photo_dupl_dupl.jpg", for five tries at most.
// Without a dot the suffix goes at the end. An index without a field list, as made by CreerIndex,
// gives up at once.
bool TIndexComparaison_::ResoudreRefus(void* AContenu) {
  TInfoChamp* champ = nullptr;
  for (TInfoChamp* c : FChamps)
    if (c->TypeKind() == tkUString) {
      champ = c;
      break;
    }
  if (!champ) return false;
  auto* texte = static_cast<QString*>(champ->Adresse(AContenu));
  for (int essai = 0; essai < 5; ++essai) {
    const qsizetype point = texte->lastIndexOf(u'.');
    if (point >= 0)
      texte->insert(point, u"_dupl");
    else
      texte->append(u"_dupl");
    if (Chercher(AContenu, 0) == 0) return true;
  }
  return false;
}

// ---- Reading

void TIndexComparaison_::Premier(TParcoursXi& AParcours) {
  PlacerEnAttente();
  const LeafNodeRef ref = FArbre.FindNThElementNodeRef(1);
  AParcours.FPosition = 1;
  AParcours.FModifs = FArbre.FModifs;
  AParcours.FCurseurNoeud = ref.node;
  AParcours.FCurseurIndice = ref.index;
  AParcours.FNumero = ref.IsValid() ? ref.Value() : 0;
}

void TIndexComparaison_::Suivant(TParcoursXi& AParcours) {
  // Has to come before the counter is compared, since placing entries changes the tree and the
  // node kept in the walk may no longer hold.
  PlacerEnAttente();
  const int32_t precedente = AParcours.FPosition;
  LeafNodeRef ref;
  if (AParcours.FModifs == FArbre.FModifs) {
    ref = LeafNodeRef{static_cast<Node*>(AParcours.FCurseurNoeud), AParcours.FCurseurIndice, true};
    ref.Next();
    AParcours.FPosition = precedente + 1;
  } else if (precedente >= 1 && FArbre.FindNThElement(precedente) == AParcours.FNumero) {
    ref = FArbre.FindNThElementNodeRef(precedente);
    ref.Next();
    AParcours.FPosition = precedente + 1;
  } else {
    // The current article moved: go on with the entry right after its new place; the walk ends when the
    // article is gone.
    const int32_t p = AParcours.FNumero ? PositionDe(AParcours.FNumero) : 0;
    if (p == 0) {
      AParcours.FNumero = 0;
      return;
    }
    // An article that went from position 4 to 5 because another came in before it continues at 6.
    ref = FArbre.FindNThElementNodeRef(p + 1);
    AParcours.FPosition = p + 1;
  }
  AParcours.FModifs = FArbre.FModifs;
  AParcours.FCurseurNoeud = ref.node;
  AParcours.FCurseurIndice = ref.index;
  AParcours.FNumero = ref.IsValid() ? ref.Value() : 0;
  // A walk started by PlacerSurCle ends when the key no longer matches on its first FNiveau
  // levels. FCle is a borrowed pointer, so the key must live as long as the walk.
  if (AParcours.FNumero && AParcours.FCle &&
      FComparateur(Article(AParcours.FNumero), AParcours.FCle, AParcours.FNiveau) != 0)
    AParcours.FNumero = 0;
}

void TIndexComparaison_::PlacerSurCle(TParcoursXi& AParcours, const void* ACle, int32_t ANiveau) {
  AParcours.Initialiser(this);
  PlacerEnAttente();
  const LeafNodeRef ref = PremierNonInferieur(ACle, ANiveau);
  AParcours.FCle = ACle;
  AParcours.FNiveau = ANiveau;
  AParcours.FModifs = FArbre.FModifs;
  AParcours.FCurseurNoeud = ref.node;
  AParcours.FCurseurIndice = ref.index;
  const bool egal = ref.IsValid() && FComparateur(Article(ref.Value()), ACle, ANiveau) == 0;
  AParcours.FNumero = egal ? ref.Value() : 0;
  AParcours.FPosition = egal ? ref.GetOrder(FArbre.Count()) : 0;
  // The cursor stands on the first equal article: its next step goes on from there.
  AParcours.FEtat = egal ? 1 : 2;
}

uint32_t TIndexComparaison_::NumeroA(int32_t APosition) {
  PlacerEnAttente();
  return FArbre.FindNThElement(APosition);
}

int32_t TIndexComparaison_::PositionDe(uint32_t ANumero) {
  PlacerEnAttente();
  // The cache serves loops that ask for one position after another: with article 8 known at
  // position 3, a request for the article at position 4 is answered by one look at the next entry.
  // A change of the tree or an empty cache leads to the full search.
  if (FCacheModifs == FArbre.FModifs && FCacheNumero != 0) {
    if (ANumero == FCacheNumero) return FCachePosition;
    if (FArbre.FindNThElement(FCachePosition + 1) == ANumero && ANumero != 0) {
      FCacheNumero = ANumero;
      return ++FCachePosition;
    }
  }
  if (!FTable->Existe(ANumero)) return 0;
  const LeafNodeRef ref = FArbre.FindNodeRef(ANumero);
  if (!ref.found) return 0;
  FCacheNumero = ANumero;
  FCachePosition = ref.GetOrder(FArbre.Count());
  FCacheModifs = FArbre.FModifs;
  return FCachePosition;
}

std::vector<uint32_t> TIndexComparaison_::GetNumeros() {
  std::vector<uint32_t> numeros;
  LireNumeros(numeros);
  return numeros;
}

void TIndexComparaison_::LireNumeros(std::vector<uint32_t>& ANumeros) {
  PlacerEnAttente();
  FArbre.LireItems(ANumeros);
}

int32_t TIndexComparaison_::NbElements() {
  PlacerEnAttente();
  return FArbre.Count();
}

uint32_t TIndexComparaison_::Chercher(const void* ACle, int32_t ANiveau) {
  PlacerEnAttente();
  const LeafNodeRef ref = PremierNonInferieur(ACle, ANiveau);
  // The entry found is only the first not below the key, so equality remains to be tested; 0 means
  // none. On the full key, a unique article comes out before non-unique ones.
  if (ref.IsValid() && FComparateur(Article(ref.Value()), ACle, ANiveau) == 0) return ref.Value();
  return 0;
}

std::vector<uint32_t> TIndexComparaison_::ChercherTous(const void* ACle, int32_t ANiveau) {
  PlacerEnAttente();
  std::vector<uint32_t> numeros;
  // ANiveau can limit the key to its first levels: among (A,1), (A,2), (B,1), a search for A on
  // level 1 gives two numbers. They lie together because the tree is sorted on those levels first.
  for (LeafNodeRef ref = PremierNonInferieur(ACle, ANiveau); ref.IsValid(); ref.Next()) {
    if (FComparateur(Article(ref.Value()), ACle, ANiveau) != 0) break;
    numeros.push_back(ref.Value());
  }
  return numeros;
}

int32_t TIndexComparaison_::NbEgaux(const void* ACle, int32_t ANiveau) {
  return static_cast<int32_t>(ChercherTous(ACle, ANiveau).size());
}

std::vector<uint32_t> TIndexComparaison_::FiltrerEtTrierNumeros(const std::vector<uint32_t>& ANumeros,
                                                                bool ASansDoublons) {
  std::vector<uint32_t> numeros;
  for (uint32_t n : ANumeros)
    if (FTable->Existe(n) && Mode(Article(n)) != modeNonIndexe) numeros.push_back(n);
  std::stable_sort(numeros.begin(), numeros.end(),
                   [this](uint32_t a, uint32_t b) { return ComparerNumeros(a, b) < 0; });
  // Copies of a number compare as equal and so lie side by side, which std::unique needs.
  if (ASansDoublons) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

TIndexComparaison_* CreerIndexChamps(TCustomXi* ATable, const QStringList& AChamps, bool AUnique,
                                     const QString& AChampBool) {
  TModeIndex mode = CreerModeIndex(ATable, AChampBool, AUnique);
  auto comparateur = TComparateurChamps::CreerDepuisChamps(AChamps, ATable->InfosChamps());
  return Creer<TIndexComparaison_>(ATable, std::move(comparateur), std::move(mode));
}

TIndexComparaison_* CreerIndex(TCustomXi* ATable, TComparateurContenu_ AComparateur, bool AUnique,
                               const QString& AChampBool) {
  TModeIndex mode = CreerModeIndex(ATable, AChampBool, AUnique);
  return Creer<TIndexComparaison_>(ATable, std::vector<TInfoChamp*>{}, std::move(AComparateur), nullptr, QString(),
                                   std::move(mode));
}

std::vector<uint32_t> TrierNumerosArticles(const TCustomXi* ATable, const std::vector<uint32_t>& ANumeros,
                                           const TComparateurContenu_& AComparateur,
                                           const TFiltreArticle& AFiltre, bool ASansDoublons) {
  std::vector<uint32_t> numeros;
  for (uint32_t n : ANumeros) {
    const void* contenu = TCustomXi::ContenuDe(ATable, n);
    if (contenu && (!AFiltre || AFiltre(n, contenu))) numeros.push_back(n);
  }
  std::sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
    const int32_t c = AComparateur(ATable->Contenu(a), ATable->Contenu(b), 0);
    // The number settles equal keys, which makes the result independent of the input order and
    // puts repeated numbers side by side for std::unique.
    return c != 0 ? c < 0 : a < b;
  });
  if (ASansDoublons) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

// ---- Sort fields

TChampTri::TChampTri(TCustomXi* ATable, TInfoChamp* AChampRang, TComparateurContenu_ AComparateur)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FTable(ATable),
      FChampRang(AChampRang),
      FComparateur(std::move(AComparateur)) {}

int32_t TChampTri::ComparerNumeros(uint32_t A, uint32_t B) {
  const int32_t c = FComparateur(FTable->Contenu(A), FTable->Contenu(B), 0);
  if (c != 0) return c;
  return A < B ? -1 : (A > B ? 1 : 0);
}

void TChampTri::Recalculer() {
  if (FTable->NbArticles() <= 1) return;
  // FNumeros keeps the order of the last pass, so an unchanged table costs one check and no sort.
  // It is read again when the count differs or one of its numbers has gone.
  bool recharger = static_cast<int32_t>(FNumeros.size()) != FTable->NbArticles();
  for (size_t i = 0; !recharger && i < FNumeros.size(); ++i) recharger = !FTable->Existe(FNumeros[i]);
  if (recharger) FNumeros = FTable->GetNumeros();
  bool enOrdre = true;
  for (size_t i = 1; enOrdre && i < FNumeros.size(); ++i) {
    const auto rangA = static_cast<int32_t>(TCustomXi::LireCardinal(FTable->Contenu(FNumeros[i - 1]), FChampRang));
    const auto rangB = static_cast<int32_t>(TCustomXi::LireCardinal(FTable->Contenu(FNumeros[i]), FChampRang));
    // Ranks only have to rise along the list: 1, 3, 7 in the right order is left as it is, without
    // closing the gaps.
    enOrdre = rangA < rangB && ComparerNumeros(FNumeros[i - 1], FNumeros[i]) < 0;
  }
  if (enOrdre) return;
  std::stable_sort(FNumeros.begin(), FNumeros.end(),
                   [this](uint32_t a, uint32_t b) { return ComparerNumeros(a, b) < 0; });
  void* temporaire = FTable->AllouerArticleTemporaire(true);
  try {
    for (size_t i = 0; i < FNumeros.size(); ++i) {
      const uint32_t rang = static_cast<uint32_t>(i + 1);
      // An article already at its rank is left alone: the hooks see the ranks that change, not the others.
      if (TCustomXi::LireCardinal(FTable->Contenu(FNumeros[i]), FChampRang) == rang) continue;
      FTable->Lire(FNumeros[i], temporaire);
      TCustomXi::EcrireCardinal(temporaire, FChampRang, rang);
      FTable->Modifier(FNumeros[i], temporaire);
    }
  } catch (...) {
    FTable->LibererArticleTemporaire(temporaire, true);
    throw;
  }
  FTable->LibererArticleTemporaire(temporaire, true);
}

TChampTriAvecParente::TChampTriAvecParente(TCustomXi* ATable, TInfoChamp* AChampRang, TInfoChamp* AChampPere,
                                           TComparateurContenu_ AComparateur)
    : TChampTri(ATable, AChampRang, std::move(AComparateur)), FChampPere(AChampPere) {}

void TChampTriAvecParente::Chaine(uint32_t ANumero, std::vector<uint32_t>& AChaine) const {
  AChaine.clear();
  AChaine.push_back(ANumero);
  for (uint32_t n = ANumero;;) {
    const uint32_t pere = TCustomXi::LireCardinal(FTable->Contenu(n), FChampPere);
    // A root, a parent that names no article, or a parent already in the chain (a loop) ends it.
    if (pere == 0 || !FTable->Existe(pere) || std::find(AChaine.begin(), AChaine.end(), pere) != AChaine.end())
      return;
    AChaine.push_back(pere);
    n = pere;
  }
}

// Sorts as a tree read from the top: a parent comes just before its descendants, and branches
// follow the order of their first differing ancestors.
int32_t TChampTriAvecParente::ComparerNumeros(uint32_t A, uint32_t B) {
  if (A == B) return 0;
  const uint32_t pereA = TCustomXi::LireCardinal(FTable->Contenu(A), FChampPere);
  const uint32_t pereB = TCustomXi::LireCardinal(FTable->Contenu(B), FChampPere);
  if (pereA == pereB) return TChampTri::ComparerNumeros(A, B);
  // FChaine1 and FChaine2 are members used as work space and overwritten here, so a comparison
  // must not start another on the same object.
  Chaine(A, FChaine1);
  Chaine(B, FChaine2);
  if (std::find(FChaine1.begin(), FChaine1.end(), B) != FChaine1.end()) return 1;
  if (std::find(FChaine2.begin(), FChaine2.end(), A) != FChaine2.end()) return -1;
  // Read from the root down, chains 1, 4, 9 and 1, 5, 7 part at 4 and 5, and these two decide for
  // 9 and 7.
  auto i1 = FChaine1.rbegin();
  auto i2 = FChaine2.rbegin();
  while (i1 != FChaine1.rend() && i2 != FChaine2.rend() && *i1 == *i2) {
    ++i1;
    ++i2;
  }
  // Neither is the other's ancestor, so both chains still have a link here.
  return TChampTri::ComparerNumeros(*i1, *i2);
}

static TInfoChamp* ChampRequis(TCustomXi* ATable, const QString& ANom) {
  TInfoChamp* champ = ATable->InfosChamps()->GetInfoChamp(ANom);
  if (!champ) throw EExceptionErreurCreationIndex(Format(ChampsRTTI_RS_ChampInexistant_S, {ANom}));
  return champ;
}

IPtr<IChampTri> CreerChampTri(TCustomXi* ATable, const QString& AChampRang, TComparateurContenu_ AComparateur) {
  return IPtr<IChampTri>(CreerInterface<TChampTri>(ATable, ChampRequis(ATable, AChampRang), std::move(AComparateur)));
}

IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, const QString& AChampRang, const QString& AChampPere,
                                         TComparateurContenu_ AComparateur) {
  return IPtr<IChampTri>(CreerInterface<TChampTriAvecParente>(ATable, ChampRequis(ATable, AChampRang),
                                                              ChampRequis(ATable, AChampPere),
                                                              std::move(AComparateur)));
}

// ---- Computed booleans

TCalculChampBool::TCalculChampBool(TCustomXi* ATable, TInfoChamp* AChampBool, TFonctionChampBool AFonction)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FTable(ATable),
      FChampBool(AChampBool),
      FFonction(std::move(AFonction)) {}

void TCalculChampBool::Calculer(uint32_t ANumero) {
  const void* contenu = FTable->Contenu(ANumero);
  if (!contenu) return;
  const bool valeur = FFonction(ANumero, contenu);
  // Only a change of value is written, so Modifier is not called for an article that already holds
  // the result.
  if ((TCustomXi::LireOctet(contenu, FChampBool) != 0) == valeur) return;
  if (!FTemporaire) FTemporaire = FTable->AllouerArticleTemporaire(true);
  FTable->Lire(ANumero, FTemporaire);
  TCustomXi::EcrireOctet(FTemporaire, FChampBool, valeur ? 1 : 0);
  FTable->Modifier(ANumero, FTemporaire);
}

void TCalculChampBool::MettreAJour() {
  try {
    for (uint32_t n : FTable->GetNumeros()) Calculer(n);
  } catch (...) {
    FTable->LibererArticleTemporaire(FTemporaire, true);
    FTemporaire = nullptr;
    throw;
  }
  FTable->LibererArticleTemporaire(FTemporaire, true);
  FTemporaire = nullptr;
}

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(TCustomXi* ATable, TInfoChamp* AChampBool,
                                                         TInfoChamp* AChampPere, TFonctionChampBool AFonction)
    : TCalculChampBool(ATable, AChampBool, std::move(AFonction)), FChampPere(AChampPere) {}

void TCalculChampBoolAvecParente::MettreAJour() {
  // Parents are computed before their children, so AFonction can read a parent's boolean already
  // brought up to date. For 9 with parent 4 and root 1, the path 9, 4, 1 is run backwards; 4, met
  // again later, is already in vus and is skipped.
  std::unordered_set<uint32_t> vus;
  std::vector<uint32_t> chemin;
  try {
    for (uint32_t n : FTable->GetNumeros()) {
      // The ancestors not yet computed, from the article up; a loop stops at an article already seen.
      chemin.clear();
      for (uint32_t a = n; a != 0 && FTable->Existe(a) && vus.insert(a).second;)
        chemin.push_back(a), a = TCustomXi::LireCardinal(FTable->Contenu(a), FChampPere);
      for (auto it = chemin.rbegin(); it != chemin.rend(); ++it) Calculer(*it);
    }
  } catch (...) {
    FTable->LibererArticleTemporaire(FTemporaire, true);
    FTemporaire = nullptr;
    throw;
  }
  FTable->LibererArticleTemporaire(FTemporaire, true);
  FTemporaire = nullptr;
}

IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, const QString& AChampBool, TFonctionChampBool AFonction) {
  return IPtr<IMajChampBool>(CreerInterface<TCalculChampBool>(ATable, ChampRequis(ATable, AChampBool),
                                                              std::move(AFonction)));
}

IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, const QString& AChampBool,
                                                    const QString& AChampPere, TFonctionChampBool AFonction) {
  return IPtr<IMajChampBool>(CreerInterface<TCalculChampBoolAvecParente>(
      ATable, ChampRequis(ATable, AChampBool), ChampRequis(ATable, AChampPere), std::move(AFonction)));
}
