#pragma once
// TContenuSelecAff<T>: a selection-list content over a display table of T records (TTableAff<T>). The list
// reaches the table through the table's interfacer, its rows are the table's displayed articles in order, and
// the sort columns the list chooses go to the table, which sorts again only once the list is built.

#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "Listes/TableAffListeSelec.h"

#include <memory>
#include <utility>


template <class T>
class TContenuSelecAff : public TContenuSelec {
 public:
  // The content owns its display table (made with CreerUnique).
  explicit TContenuSelecAff(std::unique_ptr<TTableAff<T>> ATable,
                            TLiberation ALiberation = TLiberation::ParProprietaire)
      : TContenuSelec(ALiberation), FTable(std::move(ATable)) {}

  TTableAff<T>* TableAff() const { return FTable.get(); }
  TXiTableAffListeSelec<T>* TableType() const { return FTable->TableType(); }

  // The article shown on content row ALigne (from 0), 0 when none.
  uint32_t NumeroArticle(int32_t ALigne) const { return ALigne < 0 ? 0 : TableType()->NumeroArticleLigne(ALigne + 1); }
  bool LireLigne(int32_t ALigne, T& AArticle) const {
    const uint32_t numero = NumeroArticle(ALigne);
    return numero != 0 && TableType()->Lire(numero, AArticle);
  }

  IPtr<IInterfaceurListe> GetInterfaceur() override { return TableType()->Interfaceur(); }
  int32_t GetNombreLignes(TCochesListeSelec*) override { return TableType()->NombreLignesAffichees(); }
  // The rows are the table's: a content with other needs overrides it.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = TableType()->NombreLignesAffichees();
    return false;
  }
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    T article;
    return LireLigne(ALigne, article) ? FTable->GetTexteColonne(NumeroArticle(ALigne), article, ACol) : QString();
  }
  bool GetIdentifiantLigne(int32_t ALigne, uint32_t& AIdentifiant) override {
    AIdentifiant = NumeroArticle(ALigne);
    return AIdentifiant != 0;
  }
  bool GetLigneDeCumul(int32_t ANumero, int32_t& ALigne) override {
    ALigne = ANumero > 0 ? TableType()->LigneArticle(static_cast<uint32_t>(ANumero)) - 1 : -1;
    return ALigne >= 0;
  }
  bool EstLigneCumul(TCochesListeSelec*, int32_t ALigne) override {
    TypeInfoCumul infos;
    const uint32_t numero = NumeroArticle(ALigne);
    return numero != 0 && FTable->GetInfosCumul(numero, infos);
  }
  // The list passes none while a content is attached: the list is not built yet.
  void SurChangementColonnesTri(TCochesListeSelec* AListe, int32_t ACol1, int32_t ACol2) override {
    AppliquerColonnesTri(ACol1, ACol2, AListe != nullptr);
  }

 protected:
  // The table takes the sort columns; it sorts again only for a built list.
  virtual void AppliquerColonnesTri(int32_t ACol1, int32_t ACol2, bool AListeConstruite) {
    QList<int32_t> colonnes;
    if (ACol1 >= 0) colonnes.append(ACol1);
    if (ACol1 >= 0 && ACol2 >= 0) colonnes.append(ACol2);
    FTable->ColonnesTri = colonnes;
    if (AListeConstruite) TableType()->RecalculerTri();
  }

 private:
  std::unique_ptr<TTableAff<T>> FTable;
};
