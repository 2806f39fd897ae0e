#pragma once
// A base of client/server tables: it owns the tables of one data model, finds them by class, gives them a
// common context, creates the initial articles of a table once the table has been read, and purges the
// articles that nothing references. A data model derives from TBaseXi, declares its tables in its construction
// steps (DeclarerTable) and calls Initialiser once built.
//
//   class TBaseEcole : public TBaseXi {
//     void Construire2() override { DeclarerTable(Creer<TXiSalles>()); DeclarerTable(Creer<TXiCours>()); }
//   };
//   TBaseEcole base; base.Initialiser();
//   base.CreerArticlesInitiaux(TXiSalles::StaticClass(), false);

#include "Objets/DictionnaireExtensions.h"
#include "Objets/DictionnaireObjetParClasse.h"
#include "Objets/TypeListe.h"
#include "Serialisation/Tables/XiClientServeur.h"

#include <QHash>
#include <QList>
#include <vector>

class TBaseXi;

// The provider of the initial articles of one table class.
struct IFournisseurArticlesInitiaux : IInterface {
  ORQ_INTERFACE(IFournisseurArticlesInitiaux, IInterface, "{6B0E2A47-1F0C-4B5D-9E3A-8C2D57F1A904}")
  virtual void CreerArticles(bool AForcer) = 0;
  virtual void CompleterArticles(bool AForcer) = 0;
  // Only when AForcer is False: the table's count before the two others.
  virtual void TerminerArticles(int32_t ANombreAvant) = 0;
};

// An object that receives the context of the base.
struct IRecepteurContexteBase : IInterface {
  ORQ_INTERFACE(IRecepteurContexteBase, IInterface, "{0D7C3E91-5A2B-4F68-B1C4-93E6A8D2F517}")
  virtual void DefinirContexteBase(const TContexteBaseXi& AContexte) = 0;
};

// Remembers the table classes that received new articles while initial articles were created.
class TGestionArticlesInitiauxEtCommandes : public TObject {
  ORQ_CLASSE(TGestionArticlesInitiauxEtCommandes, TObject)
 public:
  explicit TGestionArticlesInitiauxEtCommandes(TBaseXi* ABase) : FBase(ABase) {}
  TBaseXi* Base() const { return FBase; }
  // In the order of the class references, without duplicates.
  const TypeListe<TClassXiCS>& ClassesModifiees() const { return FClassesModifiees; }
  void AjouterClasseModifiee(TClassXiCS AClasse);
  void ViderClassesModifiees() { FClassesModifiees.Vider(); }

 private:
  TBaseXi* FBase;
  TypeListe<TClassXiCS> FClassesModifiees;
};

class TBaseXi : public TObject {
  ORQ_CLASSE(TBaseXi, TObject)
 public:
  TBaseXi();
  ~TBaseXi() override;
  TBaseXi(const TBaseXi&) = delete;
  TBaseXi& operator=(const TBaseXi&) = delete;

  // Runs the five construction steps, then links every table and every context receiver.
  void Initialiser();

  // The construction steps, in this order; the second declares the tables.
  virtual void Construire1() {}
  virtual void Construire2() = 0;
  virtual void Construire3() {}
  virtual void Construire4() {}
  virtual void Construire5() {}
  virtual void DefinirValeur(uint32_t AValeur) { FValeur = AValeur; }
  virtual QString Texte() const { return QString(); }
  virtual int32_t Numero() const { return 0; }
  virtual bool Accepte() const { return true; }
  // The table classes whose unreferenced articles are purged.
  virtual std::vector<TClassXiCS> TablesAPurger(int32_t /*A*/, int32_t /*B*/) { return {}; }
  virtual void PurgerArticlesNonReferences(int32_t A, int32_t B);

  // The table of a class, or none.
  TXiClientServeur_* TableDeClasse(TClassXiCS AClasse) const { return FTablesParClasse.value(AClasse, nullptr); }
  template <class T>
  T* Table() const {
    return static_cast<T*>(TableDeClasse(T::StaticClass()));
  }
  int32_t NbTables() const { return static_cast<int32_t>(FTables.size()); }
  // An index outside the list raises EArgumentOutOfRangeException.
  TXiClientServeur_* TableA(int32_t AIndex) const;

  // With no class, for every table in list order.
  void CreerArticlesInitiaux(TClassXiCS AClasse, bool AForcer);
  TGestionArticlesInitiauxEtCommandes* GestionArticlesInitiaux() const;

  TDictionnaireExtensions& Extensions() { return *FExtensions; }
  TDictionnaireObjetParClasse& ObjetsParClasse() { return *FObjetsParClasse; }
  const TContexteBaseXi& Contexte() const { return FContexte; }
  TContexteBaseXi& Contexte() { return FContexte; }

  // The base owns the table; a second table of one class raises "Doublons non autorisés".
  void DeclarerTable(TXiClientServeur_* ATable);
  void DeclarerFournisseur(TClassXiCS AClasse, const IPtr<IFournisseurArticlesInitiaux>& AFournisseur);
  void DeclarerRecepteurContexte(const IPtr<IRecepteurContexteBase>& ARecepteur);

 private:
  void CreerArticlesInitiauxDe(TClassXiCS AClasse, bool AForcer);

  std::unique_ptr<TDictionnaireExtensions> FExtensions;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjetsParClasse;
  QHash<TClassXiCS, IPtr<IFournisseurArticlesInitiaux>> FFournisseurs;
  QHash<TClassXiCS, TXiClientServeur_*> FTablesParClasse;
  uint32_t FValeur = 0;
  std::vector<TXiClientServeur_*> FTables;  // owned
  QList<IPtr<IRecepteurContexteBase>> FRecepteurs;
  TContexteBaseXi FContexte;
};
