/*
 * Holds column settings in a hash keyed by column name, each value optional so that one never
 * written differs from a stored zero or false. Writers create the column's entry on first use;
 * readers return false and leave the caller's variable as it was when nothing is stored, so a
 * default set beforehand survives. The user value and the levels concern the whole list and sit
 * outside the hash.
 */
#pragma once
// A column store kept in memory, as a screen would keep one in its settings: what is written is read back.

#include "Listes/I_PersistanceColonnesQzSkinListe.h"
#include "Objets/ObjetInterfacable.h"

#include <QHash>
#include <QString>
#include <optional>

class TPersistanceColonnesMemoire : public TObjetInterfacable, public IPersistanceColonnes {
  ORQ_INTERFACES(TPersistanceColonnesMemoire, TObjetInterfacable, IPersistanceColonnes)

 public:
  // Fields are filled independently: after EcrireRang alone on a new column, LireRang succeeds and
  // LireLargeur returns false.
  struct TColonne {
    std::optional<int32_t> Largeur, LargeurImpression, Rang;
    std::optional<bool> Affichable, Editable, Visible;
    std::optional<int32_t> NumeroTri;
    std::optional<int8_t> Sens;
  };
  TPersistanceColonnesMemoire() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  QHash<QString, TColonne> Colonnes;
  std::optional<int32_t> ValeurUtilisateur;
  std::optional<std::pair<int32_t, int32_t>> Niveaux;

  void Reserve1() override {}
  // Clears nothing, so a column that a later save does not write again keeps its earlier values.
  void DebuterSauvegarde(int32_t, TypeOptionsColonnes) override {}
  // True after any write for that name, even an EcrireTri with both flags false, because the
  // writers' operator[] inserts the entry.
  bool ContientColonne(const QString& ANom) override { return Colonnes.contains(ANom); }
  // value() gives an empty TColonne for an unknown name without inserting it, so reading never
  // makes ContientColonne true.
  bool LireLargeur(const QString& ANom, int32_t& ALargeur, int32_t) override {
    return Lire(Colonnes.value(ANom).Largeur, ALargeur);
  }
  bool LireLargeurImpression(const QString& ANom, int32_t& ALargeur) override {
    return Lire(Colonnes.value(ANom).LargeurImpression, ALargeur);
  }
  bool LireAffichable(const QString& ANom, bool& AValeur) override { return Lire(Colonnes.value(ANom).Affichable, AValeur); }
  bool LireEditable(const QString& ANom, bool& AValeur) override { return Lire(Colonnes.value(ANom).Editable, AValeur); }
  bool LireRang(const QString& ANom, int32_t& ARang) override { return Lire(Colonnes.value(ANom).Rang, ARang); }
  bool LireVisible(const QString& ANom, bool& AVisible) override { return Lire(Colonnes.value(ANom).Visible, AVisible); }
  void Reserve10() override {}
  // The sort number decides: without it the read fails, even if a direction is stored. After
  // EcrireTri(nom, true, 2, false, 1), it gives number 2, AAvecSens false, and ASens untouched.
  bool LireTri(const QString& ANom, int32_t& ANumeroTri, bool& AAvecSens, int8_t& ASens) override {
    const TColonne colonne = Colonnes.value(ANom);
    if (!colonne.NumeroTri) return false;
    ANumeroTri = *colonne.NumeroTri;
    AAvecSens = colonne.Sens.has_value();
    if (AAvecSens) ASens = *colonne.Sens;
    return true;
  }
  bool LireValeurUtilisateur(int32_t& AValeur) override { return Lire(ValeurUtilisateur, AValeur); }
  // Both numbers live in one pair, so they are present or absent together.
  bool LireNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override {
    if (!Niveaux) return false;
    ANombreNiveaux = Niveaux->first;
    ANiveauCourant = Niveaux->second;
    return true;
  }
  void EcrireRang(const QString& ANom, int32_t ARang) override { Colonnes[ANom].Rang = ARang; }
  void EcrireLargeur(const QString& ANom, int32_t ALargeur) override { Colonnes[ANom].Largeur = ALargeur; }
  void EcrireLargeurImpression(const QString& ANom, int32_t ALargeur) override {
    Colonnes[ANom].LargeurImpression = ALargeur;
  }
  void EcrireVisible(const QString& ANom, bool AVisible) override { Colonnes[ANom].Visible = AVisible; }
  void EcrireAffichable(const QString& ANom, bool AValeur) override { Colonnes[ANom].Affichable = AValeur; }
  void EcrireEditable(const QString& ANom, bool AValeur) override { Colonnes[ANom].Editable = AValeur; }
  void EcrireValeurUtilisateur(int32_t AValeur) override { ValeurUtilisateur = AValeur; }
  void EcrireNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) override {
    Niveaux = std::make_pair(ANombreNiveaux, ANiveauCourant);
  }
  // Can erase as well as store: a false flag empties its field, whatever number or direction comes
  // with it, so writing with AAvecTri false makes the next LireTri return false.
  void EcrireTri(const QString& ANom, bool AAvecTri, int32_t ANumeroTri, bool AAvecSens, int8_t ASens) override {
    TColonne& colonne = Colonnes[ANom];
    colonne.NumeroTri = AAvecTri ? std::optional<int32_t>(ANumeroTri) : std::nullopt;
    colonne.Sens = AAvecSens ? std::optional<int8_t>(ASens) : std::nullopt;
  }
  void Reserve23() override {}
  void Reserve24() override {}
  void Reserve25() override {}
  void Reserve26() override {}
  void Reserve27() override {}
  void Reserve28() override {}
  void Reserve29() override {}

 private:
  // Tests whether a value is present, not what it is: a stored 0 or false is returned as a
  // success. AValeur is assigned only in that case.
  template <class T>
  static bool Lire(const std::optional<T>& AStocke, T& AValeur) {
    if (!AStocke) return false;
    AValeur = *AStocke;
    return true;
  }
};
