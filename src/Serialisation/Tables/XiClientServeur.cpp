/*
 * Gives article tables identifiers held in a record field, and references by which a field in one
 * table names an article of another. The referencing table owns its references; each is also
 * listed, unowned, in its target table, so both destructors must undo that link. A modification is
 * checked against the references leaving the table, a deletion against those entering it, which
 * look up their referrers through an index on the referencing field. References hold either
 * article numbers or identifiers, and the target table translates between them. Zero stands for no
 * article throughout.
 */
#include "Serialisation/Tables/XiClientServeur.h"

#include "Serialisation/Objets/TypeHashSet.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- The deletion error

static QString MessageSuppressionReference(TXiClientServeur_* ATable, uint32_t ANumero,
                                           const std::vector<TReferencement*>& AReferencements,
                                           std::vector<TReferencement*>& AGardes) {
  QString message = XiClientServeur_RS_SuppressionArticleReference;
  // Outside debug mode the search below does not run, so AGardes stays empty and the exception
  // carries no references.
  if (!OptionsLibrairies()->debug) return message;
  message += u" :"_s;
  bool premier = true;
  for (TReferencement* r : AReferencements) {
    // An article's reference to itself is left out, as in the check that leads to this error.
    const TypeListe<uint32_t> numeros = r->ListeNumerosReferencant(ATable, ANumero, true);
    if (numeros.Count() == 0) continue;
    message += premier ? u" "_s : u", "_s;
    premier = false;
    message += r->ToStringAvecNumeros(numeros);
    AGardes.push_back(r);
  }
  return message;
}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* ATable, uint32_t ANumeroArticle, const std::vector<TReferencement*>& AReferencements)
    : EOperationImpossibleCS(QString()), FTable(ATable), FNumeroArticle(ANumeroArticle) {
  // Set in the body rather than passed to the base class, because building the text fills
  // FReferences, which must already be constructed.
  SetMessage(MessageSuppressionReference(ATable, ANumeroArticle, AReferencements, FReferencements));
}

// ---- References

TReferencement::TReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp) : FChamp(AChamp), FOwner(AOwner) {}

// Leaves the target's list, which would otherwise keep a pointer to a destroyed reference.
TReferencement::~TReferencement() {
  if (FCible) FCible->RetirerReferenceEntrante(this);
}

// Keeps FCible and the target's list in step: the old target forgets this reference before the new
// one records it. Giving the same target again leaves a single entry, and null only unregisters.
void TReferencement::InscrireCible(TXiClientServeur_* ACible) {
  if (FCible) FCible->RetirerReferenceEntrante(this);
  FCible = ACible;
  if (FCible) FCible->FReferencesEntrantes.push_back(this);
}

// Numbers 3 and 7 are appended to the reference's text as [3, 7].
QString TReferencement::ToStringAvecNumeros(const TypeListe<uint32_t>& ANumeros) const {
  QString texte = ToString() + u'[';
  for (int32_t i = 0; i < ANumeros.Count(); ++i) {
    if (i > 0) texte += u", "_s;
    texte += QString::number(ANumeros[i]);
  }
  return texte + u']';
}

TImplReferencement::TImplReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp, bool ANullAutorise,
                                       bool AParIdent)
    : TReferencement(AOwner, AChamp), FNullAutorise(ANullAutorise), FParIdent(AParIdent) {}

// The kind check comes first and its outcome stays in FErreurGenre for VerifierValeurs to read. A
// record for which no target table is found passes. AStrict stops at existence; without it, an
// existing article is still refused when it is in the exclusion list.
bool TImplReferencement::EstValide(const void* AContenu, bool AStrict) {
  FErreurGenre = !VerifierGenre(AContenu);
  if (FErreurGenre) return false;
  TXiClientServeur_* cible = TableReferencee(AContenu);
  if (!cible) return true;
  const uint32_t valeur = TCustomXi::LireCardinal(AContenu, FChamp);
  // Zero never reaches the existence test: it is accepted by the reference's own setting or by the
  // owner's context.
  if (valeur == 0) return FNullAutorise || (FOwner && FOwner->ContexteBase().FReferencesNullesAutorisees);
  const bool valide = FParIdent ? cible->NumeroDeIdent(valeur) != 0 : cible->Existe(valeur);
  if (!valide || AStrict) return valide;
  // Exclusions are listed by article number, so a field holding an identifier is translated before
  // the comparison.
  const uint32_t numero = NumeroReference(AContenu);
  for (const TElementExclu* e = ListeExclus(AContenu); e; e = e->Suivant)
    if (e->Numero == numero) return false;
  return true;
}

uint32_t TImplReferencement::NumeroReference(const void* AContenu) {
  const uint32_t valeur = TCustomXi::LireCardinal(AContenu, FChamp);
  if (!FParIdent || valeur == 0) return valeur;
  // An identifier names an article of the referenced table: it is that table that knows its number.
  TXiClientServeur_* cible = TableReferencee(AContenu);
  return cible ? cible->NumeroDeIdent(valeur) : 0;
}

void TImplReferencement::Convertir(void* AContenu, const TRappelConversionReference& ARappel) {
  TXiClientServeur_* cible = TableReferencee(AContenu);
  if (!cible || !ARappel) return;
  // The callback receives an article number, 0 when the identifier names nothing, but its answer
  // is stored in the field untranslated.
  const uint32_t valeur = NumeroReference(AContenu);
  const uint32_t resultat = ARappel(FChamp ? FChamp->NomChamp() : QString(), cible, valeur, FParIdent, FNullAutorise, this);
  TCustomXi::EcrireCardinal(AContenu, FChamp, resultat);
}

// Gives for example "TXiA : (par_ident, null_ok) Champ -> TXiB", with the parentheses only when an
// option is set.
QString TImplReferencement::ToString() const {
  QString texte = (FOwner ? FOwner->ClassName() : u"NIL"_s) + u" : "_s;
  QStringList options;
  if (FParIdent) options << u"par_ident"_s;
  if (FNullAutorise) options << u"null_ok"_s;
  if (!options.isEmpty()) texte += u'(' + options.join(u", "_s) + u") "_s;
  return texte + (FChamp ? FChamp->NomChamp() : QString()) + u" -> "_s + DescriptionCible();
}

TReferencementVersTable::TReferencementVersTable(TXiClientServeur_* AOwner, const QString& AChamp,
                                                 TXiClientServeur_* ACible, bool ANullAutorise, bool AParIdent)
    : TImplReferencement(AOwner, TInfosChamps::GetInfoChamp(AOwner->InfosChamps(), AChamp), ANullAutorise, AParIdent),
      FCibleFixe(ACible) {
  // The field is read and written as a 32-bit value, so another size is refused here.
  if (!FChamp || FChamp->Size() != 4)
    throw EExceptionErreurCreationIndex(Format(ChampsRTTI_RS_ChampInexistant_S, {AChamp}));
  FIndexRecherche_ = CreerIndexChamps(AOwner, {FChamp->NomChamp()}, false);
  InscrireCible(ACible);
}

bool TReferencementVersTable::VerifierGenre(const void* AContenu) { return AContenu != nullptr; }

// Compares the raw field values without looking up the target, so two records naming the same
// missing article count as unchanged.
bool TReferencementVersTable::MemeReference(const void* ANouveau, const void* AAncien) {
  return TCustomXi::LireCardinal(ANouveau, FChamp) == TCustomXi::LireCardinal(AAncien, FChamp);
}

TypeListe<uint32_t> TReferencementVersTable::ListeNumerosReferencant(TXiClientServeur_* ATableDest,
                                                                     uint32_t ANumeroArticle,
                                                                     bool AIgnorerAutoreference) {
  TypeListe<uint32_t> liste;
  if (ATableDest != FCibleFixe || !ATableDest || ANumeroArticle == 0) return liste;
  // The index is keyed by what the field holds. If article 12 has identifier 500, a reference by
  // identifier must search for 500, not 12; an article without an identifier cannot be referenced
  // that way.
  const uint32_t valeur = FParIdent ? ATableDest->IdentDeNumero(ANumeroArticle) : ANumeroArticle;
  if (valeur == 0) return liste;
  // The search key is an empty scratch record in which only the referencing field is set. It must
  // go back to the owner's allocator on both the normal and the failing path.
  void* cle = FOwner->AllouerArticleTemporaire(true);
  std::vector<uint32_t> numeros;
  try {
    TCustomXi::EcrireCardinal(cle, FChamp, valeur);
    numeros = FIndexRecherche_->ChercherTous(cle, 1);
  } catch (...) {
    FOwner->LibererArticleTemporaire(cle, true);
    throw;
  }
  FOwner->LibererArticleTemporaire(cle, true);
  // The owner is compared as well as the number: article 5 of another table that refers to article
  // 5 here is a real referrer, not a self-reference.
  for (uint32_t n : numeros)
    if (!(AIgnorerAutoreference && FOwner == ATableDest && n == ANumeroArticle)) liste.Ajouter(n);
  return liste;
}

QString TReferencementVersTable::DescriptionCible() const {
  return FCibleFixe ? FCibleFixe->ClassName() : u"NIL"_s;
}

// ---- Client/server tables

TXiClientServeur_::TXiClientServeur_(TClasseArticleXi AClasseArticle, const QString& AChampIdent)
    : TCustomXi(AClasseArticle) {
  // Without a field name FIndexIdent stays null, and the identifier lookups then answer 0.
  if (AChampIdent.isEmpty()) return;
  FChampIdent = TInfosChamps::GetInfoChamp(InfosChamps(), AChampIdent);
  if (!FChampIdent || FChampIdent->Size() != 4)
    throw EExceptionErreurCreationIndex(Format(ChampsRTTI_RS_ChampInexistant_S, {AChampIdent}));
  TModeIndex mode;
  TInfoChamp* champ = FChampIdent;
  // Identifier 0 is kept out of the index, so several articles may lack an identifier while the
  // others must each have a different one.
  mode.FFonction = [champ](const void* c) { return LireCardinal(c, champ) == 0 ? modeNonIndexe : modeUnique; };
  mode.FToutIndexe = false;
  auto comparateur = TComparateurChamps::CreerDepuisChamps({FChampIdent->NomChamp()}, InfosChamps());
  FIndexIdent = Creer<TIndexComparaison_>(this, std::move(comparateur), std::move(mode));
}

TXiClientServeur_::~TXiClientServeur_() {
  // These references belong to their owner tables and may outlive this one; clearing their target
  // keeps their destructors from calling back into it.
  for (TReferencement* r : FReferencesEntrantes) r->FCible = nullptr;
  FReferencesEntrantes.clear();
  std::vector<TReferencement*> sortantes;
  // The list is emptied before the deletions, so it never shows a reference already destroyed.
  sortantes.swap(FReferencesSortantes);
  for (TReferencement* r : sortantes) delete r;
}

void TXiClientServeur_::RetirerReferenceEntrante(TReferencement* AReference) {
  const auto it = std::find(FReferencesEntrantes.begin(), FReferencesEntrantes.end(), AReference);
  if (it != FReferencesEntrantes.end()) FReferencesEntrantes.erase(it);
}

void TXiClientServeur_::AjouterReference(TReferencement* AReference) {
  // The table takes ownership and its destructor deletes each entry, so a reference must be added
  // only once.
  if (AReference) FReferencesSortantes.push_back(AReference);
}

void TXiClientServeur_::TraiterReferencesSortantes() {
  for (TReferencement* r : FReferencesSortantes) r->TraiterReference();
}

std::unique_ptr<TEtatXi> TXiClientServeur_::CreerEtat() const {
  auto etat = std::make_unique<TEtatXiClientServeur>();
  // The base method builds a plain TEtatXi, so its counters are carried over into the derived
  // state, where FIdentMax joins them to be restored on rollback.
  std::unique_ptr<TEtatXi> base = TCustomXi::CreerEtat();
  etat->FTransaction = base->FTransaction;
  etat->FDebutsEnAttente = base->FDebutsEnAttente;
  etat->FNbArticles = base->FNbArticles;
  etat->FBase = base->FBase;
  etat->FIdentMax = FIdentMax;
  return etat;
}

void TXiClientServeur_::CopierEtat(const TEtatXi& ASource) {
  TCustomXi::CopierEtat(ASource);
  // A state of the plain base type leaves FIdentMax as it is.
  if (const auto* etat = dynamic_cast<const TEtatXiClientServeur*>(&ASource)) FIdentMax = etat->FIdentMax;
}

// ---- Identifiers

uint32_t TXiClientServeur_::IdentDe(const void* AContenu) const {
  return FIndexIdent ? LireCardinal(AContenu, FChampIdent) : 0;
}

void TXiClientServeur_::DefinirIdent(void* AContenu, uint32_t AIdent) const {
  if (FChampIdent) EcrireCardinal(AContenu, FChampIdent, AIdent);
}

uint32_t TXiClientServeur_::NumeroDeIdent(uint32_t AIdent) {
  if (!FIndexIdent || AIdent == 0) return 0;
  void* cle = AllouerArticleTemporaire(true);
  uint32_t numero = 0;
  try {
    EcrireCardinal(cle, FChampIdent, AIdent);
    numero = FIndexIdent->Chercher(cle, 1);
  } catch (...) {
    LibererArticleTemporaire(cle, true);
    throw;
  }
  LibererArticleTemporaire(cle, true);
  return numero;
}

// Answers 0 both for a missing article and for one without an identifier.
uint32_t TXiClientServeur_::IdentDeNumero(uint32_t ANumero) const {
  const void* contenu = Contenu(ANumero);
  return contenu ? IdentDe(contenu) : 0;
}

// Zero passes through as the null reference. For a missing one, the exception's number is the
// identifier searched for, not an article number.
uint32_t TXiClientServeur_::NumeroDeIdentExistant(uint32_t AIdent) {
  if (AIdent == 0) return 0;
  const uint32_t numero = NumeroDeIdent(AIdent);
  if (numero == 0) throw EExceptionArticleInexistant(this, AIdent);
  return numero;
}

uint32_t TXiClientServeur_::IdentDeNumeroExistant(uint32_t ANumero) const {
  if (ANumero == 0) return 0;
  const uint32_t ident = IdentDeNumero(ANumero);
  // Also raised when the article exists but has no identifier.
  if (ident == 0) throw EExceptionArticleInexistant(this, ANumero);
  return ident;
}

std::vector<uint32_t> TXiClientServeur_::GetNumerosParIdent() {
  // Articles with identifier 0 are not in the index, so they are absent from this list; the
  // fallback lists every article in number order.
  return FIndexIdent ? FIndexIdent->GetNumeros() : GetNumeros();
}

// ---- Checks of changes

bool TXiClientServeur_::Modifier(uint32_t ANumero, const void* AArticle) {
  // With no options, a change to a reference or to the identifier is refused.
  return ModifierAvecOptions(ANumero, AArticle, 0);
}

// A refusal here returns before the base method, so no hook is asked. A missing article skips
// these checks and is left to the base method.
bool TXiClientServeur_::ModifierAvecOptions(uint32_t ANumero, const void* AArticle, uint32_t AOptions) {
  if (const void* actuel = Contenu(ANumero)) {
    for (TReferencement* r : FReferencesSortantes) {
      if (r->MemeReference(AArticle, actuel)) continue;
      // A changed reference needs the option and the non-strict check, so excluded articles are
      // refused as new targets; unchanged references are not checked again.
      if (!(AOptions & cModifReferenceValide) || !r->EstValide(AArticle, false)) return false;
    }
    if (!(AOptions & cModifIdent) && IdentDe(AArticle) != IdentDe(actuel)) return false;
  }
  return TCustomXi::Modifier(ANumero, AArticle);
}

bool TXiClientServeur_::VerifierValeurs(const void* AArticle, const std::vector<TInfoChamp*>& AChamps,
                                        int32_t ANbChamps) {
  if (!TCustomXi::VerifierValeurs(AArticle, AChamps, ANbChamps)) return false;
  const int32_t taille = static_cast<int32_t>(AChamps.size());
  // With 5 fields, ANbChamps 2 keeps the first 2, while 0 or 9 keeps all 5.
  const int32_t n = ANbChamps <= 0 || ANbChamps > taille ? taille : ANbChamps;
  const auto& options = OptionsLibrairies()->xi;
  for (TReferencement* r : FReferencesSortantes) {
    const TInfoChamp* champ = r->Champ();
    if (!champ) continue;
    const bool verifie = std::any_of(AChamps.begin(), AChamps.begin() + n, [champ](const TInfoChamp* c) {
      return c == champ || (c && c->NomChamp().compare(champ->NomChamp(), Qt::CaseInsensitive) == 0);
    });
    if (!verifie || r->EstValide(AArticle, true)) continue;
    // Zero in the field itself: an identifier that names no article is not a zero.
    if (options.autoriseZeroDansMasqueRecherche && LireCardinal(AArticle, champ) == 0) continue;
    // ErreurGenre reflects the EstValide call just above, so this test must stay after it.
    if (options.autoriseErreurGenreDansMasqueRecherche) {
      auto* impl = dynamic_cast<TImplReferencement*>(r);
      if (impl && impl->ErreurGenre()) continue;
    }
    return false;
  }
  return true;
}

// ---- Deletion

bool TXiClientServeur_::EstReference(uint32_t ANumero) {
  for (TReferencement* r : FReferencesEntrantes)
    if (r->ListeNumerosReferencant(this, ANumero, true).Count() > 0) return true;
  return false;
}

// Counts per reference: an article that points here through two reference fields counts twice.
int32_t TXiClientServeur_::NbReferences(uint32_t ANumero) {
  int32_t n = 0;
  for (TReferencement* r : FReferencesEntrantes) n += r->ListeNumerosReferencant(this, ANumero, true).Count();
  return n;
}

// Raises rather than answering false. In a group, referrers from this same table are tolerated if
// they are deleted too: with 4 referring to 3, deleting {3, 4} passes, while deleting {3, 9}
// raises for 3. A referrer in another table blocks even if its number is in the group.
void TXiClientServeur_::VerifierSuppression(const std::vector<uint32_t>& ANumeros) {
  if (ANumeros.size() == 1) {
    const uint32_t n = ANumeros.front();
    if (n != 0 && EstReference(n))
      throw EExceptionReferencementArticleSurSuppression(this, n, FReferencesEntrantes);
    return;
  }
  if (FReferencesEntrantes.empty()) return;
  TypeHashSet<uint32_t> supprimes;
  supprimes.Vider();
  const bool autoReference =
      std::any_of(FReferencesEntrantes.begin(), FReferencesEntrantes.end(), [](TReferencement* r) { return r->EstAutoReference(); });
  // The set is consulted only for references owned by this table, so it is filled only when one
  // points back to it.
  if (autoReference) supprimes.Creer(QList<uint32_t>(ANumeros.begin(), ANumeros.end()));
  // A copy: a reference's search may not change the list, but the error keeps the references it was given.
  const std::vector<TReferencement*> entrantes = FReferencesEntrantes;
  for (TReferencement* r : entrantes)
    for (uint32_t n : ANumeros) {
      if (n == 0) continue;
      const TypeListe<uint32_t> referencant = r->ListeNumerosReferencant(this, n, true);
      for (int32_t i = 0; i < referencant.Count(); ++i)
        if (r->Owner() != this || !supprimes.Contient(referencant[i]))
          throw EExceptionReferencementArticleSurSuppression(this, n, entrantes);
    }
}

bool TXiClientServeur_::SupprimerAvecVerification(const std::vector<uint32_t>& ANumeros) {
  VerifierSuppression(ANumeros);
  // With a persistence object the deletion is handed to it and Supprimer is not called here; true
  // then means only that the call did not raise.
  if (FPersistance) {
    FPersistance->SupprimerArticles(ANumeros);
    return true;
  }
  return Supprimer(ANumeros);
}
