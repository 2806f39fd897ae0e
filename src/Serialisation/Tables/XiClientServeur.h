#pragma once
// Client/server tables: article tables whose articles also carry a client/server identifier, a 32-bit value
// stored in a field of the record that is the same on every machine (article numbers are local to one table
// instance). Such tables reference each other through reference fields: an article may not be deleted while
// another article references it, a reference is checked with the values, and a reference field is not changed
// by an ordinary modification.
//
//   TXiClientServeur<TypeSalle> salles(u"Ident"_s);              // identifier field "Ident", indexed
//   TXiClientServeur<TypeCours> cours(u"Ident"_s);
//   cours.AjouterReference(Creer<TReferencementVersTable>(&cours, u"Salle"_s, &salles, false, true));
//   salles.SupprimerAvecVerification({n});   // raises while a course names the room
//
// Identifiers above 0xFFFCF2BF are local: such an article exists on this side only and is never written.

#include "Objets/TypeListe.h"
#include "Serialisation/Tables/IndexXi.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

ORQ_TEXTE(XiClientServeur_RS_SuppressionArticleReference, "Tentative de suppression d'un article référencé")

// The highest identifiers are local to one side.
constexpr uint32_t cIdentLocalMaxNonLocal = 0xFFFCF2BFu;
inline bool EstIdentLocal(uint32_t AIdent) { return AIdent > cIdentLocalMaxNonLocal; }

// Options of ModifierAvecOptions.
enum : uint32_t {
  cModifReferenceValide = 1,  // a changed reference field is accepted when its new value is valid
  cModifIdent = 2,            // a changed identifier is accepted
};

class TXiClientServeur_;
class TReferencement;

// What a base gives every one of its tables.
struct TContexteBaseXi {
  // A reference of 0 is valid whatever the reference says.
  bool FReferencesNullesAutorisees = false;
};

// The persistence link of a table: adds, modifications and deletions made through it are told to its owner.
struct IPersistanceXi : IInterface {
  ORQ_INTERFACE(IPersistanceXi, IInterface, "{3C6C1D0B-6E5F-4C43-9C51-2F8D4E2A71B6}")
  // Gives the record its identifier and adds it; answers its number and refreshes the record.
  virtual uint32_t AjouterArticle(void* AArticle) = 0;
  virtual void ModifierArticle(uint32_t ANumero, void* AArticle) = 0;
  virtual void SupprimerArticles(const std::vector<uint32_t>& ANumeros) = 0;
  virtual QString Nom() = 0;
};

struct IXiClientServeur : IInterface {
  ORQ_INTERFACE(IXiClientServeur, IInterface, "{A2413BD6-3364-4962-806E-9F975AB2BE78}")
  virtual IPtr<IPersistanceXi> GetPersistance() = 0;
  virtual void SetPersistance(IPersistanceXi* APersistance) = 0;
};

class EOperationImpossibleCS : public Exception {
  ORQ_CORPS_EXCEPTION(EOperationImpossibleCS)
 public:
  using Exception::Exception;
};

// An article that other articles reference cannot be deleted.
class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
  ORQ_CORPS_EXCEPTION(EExceptionReferencementArticleSurSuppression)
 public:
  // Under the library option "debug", the message lists, for each reference that names the article, the
  // referencing numbers, and only those references are kept.
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* ATable, uint32_t ANumeroArticle,
                                                const std::vector<TReferencement*>& AReferencements);
  const std::vector<TReferencement*>& ReferencementsInverses() const { return FReferencements; }
  TXiClientServeur_* Table() const { return FTable; }
  uint32_t NumeroArticle() const { return FNumeroArticle; }

 private:
  std::vector<TReferencement*> FReferencements;
  TXiClientServeur_* FTable;
  uint32_t FNumeroArticle;
};

// The callback of a conversion: (field name, referenced table, value, by identifier, zero allowed, reference)
// gives the field's new value.
using TRappelConversionReference =
    std::function<uint32_t(const QString&, TXiClientServeur_*, uint32_t, bool, bool, TReferencement*)>;

// A reference field of the records of a table (its owner), pointing at articles of a table (its target).
class TReferencement : public TObject {
  ORQ_CLASSE(TReferencement, TObject)
 public:
  TReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp);
  ~TReferencement() override;

  TInfoChamp* Champ() const { return FChamp; }
  TXiClientServeur_* Owner() const { return FOwner; }

  virtual bool EstValide(const void* AContenu, bool AStrict) = 0;
  // The field's value is of the right kind.
  virtual bool VerifierGenre(const void* AContenu) = 0;
  // The referenced table for a record; none when the reference cannot be followed.
  virtual TXiClientServeur_* TableReferencee(const void* AContenu) = 0;
  virtual uint32_t NumeroReference(const void* AContenu) = 0;
  virtual void Convertir(void* AContenu, const TRappelConversionReference& ARappel) = 0;
  virtual bool MemeObjet(const TObject* A, const TObject* B) { return A == B; }
  virtual bool EstAutoReference() = 0;
  virtual bool MemeReference(const void* ANouveau, const void* AAncien) = 0;
  virtual void TraiterReference() = 0;
  // The articles of the owner that reference article ANumeroArticle of ATableDest.
  virtual TypeListe<uint32_t> ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                      bool AIgnorerAutoreference) = 0;
  virtual QString ToString() const { return ClassName(); }
  // The text, then "[1, 2]".
  QString ToStringAvecNumeros(const TypeListe<uint32_t>& ANumeros) const;

 protected:
  // The table whose incoming references list this one (set by the derived class); the link is cut when either
  // side goes first.
  void InscrireCible(TXiClientServeur_* ACible);

  TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;

 private:
  friend class TXiClientServeur_;
  TXiClientServeur_* FCible = nullptr;
};

// One excluded article number and the next one.
struct TElementExclu {
  uint32_t Numero = 0;
  const TElementExclu* Suivant = nullptr;
};

class TImplReferencement : public TReferencement {
  ORQ_CLASSE(TImplReferencement, TReferencement)
 public:
  TImplReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp, bool ANullAutorise, bool AParIdent);

  bool EstValide(const void* AContenu, bool AStrict) override;
  uint32_t NumeroReference(const void* AContenu) override;
  void Convertir(void* AContenu, const TRappelConversionReference& ARappel) override;
  // "TTable : (par_ident, null_ok) Champ -> cible".
  QString ToString() const override;

  // The numbers that a non-strict check refuses (head of a list, or none).
  virtual const TElementExclu* ListeExclus(const void* AContenu) = 0;
  virtual QString DescriptionCible() const = 0;

  bool ErreurGenre() const { return FErreurGenre; }
  bool NullAutorise() const { return FNullAutorise; }
  bool ParIdent() const { return FParIdent; }

 protected:
  bool FErreurGenre = false;
  bool FNullAutorise;
  bool FParIdent;
  TIndexComparaison_* FIndexRecherche_ = nullptr;  // an index of the owner by the field, or none
  int32_t FNbChamps = 1;
};

// A reference field of 32 bits that always points into one table, by number or by client/server identifier.
class TReferencementVersTable : public TImplReferencement {
  ORQ_CLASSE(TReferencementVersTable, TImplReferencement)
 public:
  // Registers with the target's incoming references; an index of the owner by the field is made for the search
  // of referencing articles. An unknown field raises EExceptionErreurCreationIndex.
  TReferencementVersTable(TXiClientServeur_* AOwner, const QString& AChamp, TXiClientServeur_* ACible,
                          bool ANullAutorise, bool AParIdent);

  bool VerifierGenre(const void* AContenu) override;
  TXiClientServeur_* TableReferencee(const void*) override { return FCibleFixe; }
  bool EstAutoReference() override { return FCibleFixe == FOwner; }
  bool MemeReference(const void* ANouveau, const void* AAncien) override;
  void TraiterReference() override {}
  TypeListe<uint32_t> ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                              bool AIgnorerAutoreference) override;
  const TElementExclu* ListeExclus(const void*) override { return nullptr; }
  QString DescriptionCible() const override;

 private:
  TXiClientServeur_* FCibleFixe;
};

// The transactional state of a client/server table: the counters, and the highest identifier.
struct TEtatXiClientServeur : TEtatXi {
  uint32_t FIdentMax = 0;
};

class TXiClientServeur_ : public TCustomXi, public IXiClientServeur {
  ORQ_INTERFACES(TXiClientServeur_, TCustomXi, IXiClientServeur)
 public:
  // AChampIdent names the 32-bit identifier field; empty: a table without identifiers. Articles whose
  // identifier is 0 are not in the identifier index.
  TXiClientServeur_(TClasseArticleXi AClasseArticle, const QString& AChampIdent);
  ~TXiClientServeur_() override;

  IPtr<IPersistanceXi> GetPersistance() override { return IPtr<IPersistanceXi>(FPersistance); }
  void SetPersistance(IPersistanceXi* APersistance) override { FPersistance = APersistance; }
  IPersistanceXi* Persistance() const { return FPersistance; }

  virtual void DefinirPositionDansBase(int32_t /*APosition*/) {}
  virtual void TraiterReferencesSortantes();
  virtual bool AccepteReferences() { return true; }
  // Stored for the data model; read by nothing here.
  virtual void DefinirLien(TObject* ALien) { FLien = ALien; }

  void DefinirContexteBase(const TContexteBaseXi& AContexte) { FContexteBase = AContexte; }
  const TContexteBaseXi& ContexteBase() const { return FContexteBase; }

  uint32_t IdentMax() const { return FIdentMax; }
  void SetIdentMax(uint32_t AIdent) { FIdentMax = AIdent; }
  TIndexComparaison_* IndexIdent() const { return FIndexIdent; }
  TInfoChamp* ChampIdent() const { return FChampIdent; }

  uint32_t IdentDe(const void* AContenu) const;
  void DefinirIdent(void* AContenu, uint32_t AIdent) const;
  uint32_t NumeroDeIdent(uint32_t AIdent);
  uint32_t IdentDeNumero(uint32_t ANumero) const;
  // The same, raising EExceptionArticleInexistant when the answer would be 0 (an argument of 0 answers 0).
  uint32_t NumeroDeIdentExistant(uint32_t AIdent);
  uint32_t IdentDeNumeroExistant(uint32_t ANumero) const;
  // The article numbers in identifier order; a table without identifiers answers its numbers.
  std::vector<uint32_t> GetNumerosParIdent();

  bool Modifier(uint32_t ANumero, const void* AArticle) override;
  using TCustomXi::Modifier;
  bool ModifierAvecOptions(uint32_t ANumero, const void* AArticle, uint32_t AOptions);
  bool VerifierValeurs(const void* AArticle, const std::vector<TInfoChamp*>& AChamps, int32_t ANbChamps = 0) override;
  // Checks the references, then deletes through the persistence link when it is set, else through Supprimer.
  bool SupprimerAvecVerification(const std::vector<uint32_t>& ANumeros);
  // Raises EExceptionReferencementArticleSurSuppression when another article references one of the numbers
  // and is not deleted with it.
  void VerifierSuppression(const std::vector<uint32_t>& ANumeros);
  bool EstReference(uint32_t ANumero);
  int32_t NbReferences(uint32_t ANumero);

  // The table owns its outgoing references.
  void AjouterReference(TReferencement* AReference);
  const std::vector<TReferencement*>& ReferencesSortantes() const { return FReferencesSortantes; }
  const std::vector<TReferencement*>& ReferencesEntrantes() const { return FReferencesEntrantes; }

 protected:
  std::unique_ptr<TEtatXi> CreerEtat() const override;
  void CopierEtat(const TEtatXi& ASource) override;

 private:
  friend class TReferencement;
  void RetirerReferenceEntrante(TReferencement* AReference);

  TInfoChamp* FChampIdent = nullptr;
  uint32_t FIdentMax = 0;
  TIndexComparaison_* FIndexIdent = nullptr;
  TContexteBaseXi FContexteBase;
  std::vector<TReferencement*> FReferencesSortantes;
  std::vector<TReferencement*> FReferencesEntrantes;
  TObject* FLien = nullptr;
  IPersistanceXi* FPersistance = nullptr;  // not counted: the stream object clears it when it goes
};
using TClassXiCS = TClass;

template <class T>
class TXiClientServeur : public TXiClientServeur_ {
 public:
  explicit TXiClientServeur(const QString& AChampIdent) : TXiClientServeur_(&TArticle<T>::Decrire, AChampIdent) {}

  uint32_t Ajouter(const T& AArticle) { return TCustomXi::Ajouter(&AArticle); }
  bool Modifier(uint32_t ANumero, const T& AArticle) { return TXiClientServeur_::Modifier(ANumero, &AArticle); }
  using TXiClientServeur_::Modifier;
  bool Lire(uint32_t ANumero, T& AArticle) const { return TCustomXi::Lire(ANumero, &AArticle); }
  T Article(uint32_t ANumero) const { return *static_cast<const T*>(ContenuArticle(GetArticle(ANumero, 1))); }
  const T* Pointeur(uint32_t ANumero) const { return static_cast<const T*>(Contenu(ANumero)); }
  virtual void ArticleParDefautType(T& AArticle) { AArticle = T{}; }
  void GetArticleParDefaut(void* AArticle) override { ArticleParDefautType(*static_cast<T*>(AArticle)); }
};
