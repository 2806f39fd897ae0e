// A list's saved column layout read back from a store whose every answer comes from the bytes: the first byte
// chooses the load options and whether columns may be resized, the next ten the names of the list's ten columns
// (empty and repeated names among them), the rest feeds the store's answers in the order the list asks
// (answered or not, then the value). Afterwards the column tables must still hold each column once, the
// displayed ones among the ordered ones, the grid as many columns as are displayed, every width within the
// list's bounds, at most two sort levels and a current level within the levels.

#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/I_PersistanceColonnesQzSkinListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/ObjetInterfacable.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

class TColonneFuzz : public TAbstractInfoColonneBase {
 public:
  TColonneFuzz() { Autorisee = true; }
  int32_t GetLargeurDefaultAuDPI() const override { return 40; }
};

class TMagasinFuzz : public TObjetInterfacable, public IPersistanceColonnes {
  ORQ_INTERFACES(TMagasinFuzz, TObjetInterfacable, IPersistanceColonnes)

 public:
  TMagasinFuzz(const uint8_t* ADonnees, std::size_t ATaille)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FDonnees(ADonnees), FTaille(ATaille) {}

  void Reserve1() override {}
  void DebuterSauvegarde(int32_t, TypeOptionsColonnes) override {}
  bool ContientColonne(const QString&) override { return Reponse(); }
  bool LireLargeur(const QString&, int32_t& ALargeur, int32_t) override { return Entier(ALargeur); }
  bool LireLargeurImpression(const QString&, int32_t& ALargeur) override { return Entier(ALargeur); }
  bool LireAffichable(const QString&, bool& AValeur) override { return Booleen(AValeur); }
  bool LireEditable(const QString&, bool& AValeur) override { return Booleen(AValeur); }
  bool LireRang(const QString&, int32_t& ARang) override { return Entier(ARang); }
  bool LireVisible(const QString&, bool& AVisible) override { return Booleen(AVisible); }
  void Reserve10() override {}
  bool LireTri(const QString&, int32_t& ANumeroTri, bool& AAvecSens, int8_t& ASens) override {
    if (!Entier(ANumeroTri)) return false;
    AAvecSens = Octet() & 1;
    ASens = static_cast<int8_t>(Octet());
    return true;
  }
  bool LireValeurUtilisateur(int32_t& AValeur) override { return Entier(AValeur); }
  bool LireNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override {
    return Entier(ANombreNiveaux) && Entier(ANiveauCourant);
  }
  void EcrireRang(const QString&, int32_t) override {}
  void EcrireLargeur(const QString&, int32_t) override {}
  void EcrireLargeurImpression(const QString&, int32_t) override {}
  void EcrireVisible(const QString&, bool) override {}
  void EcrireAffichable(const QString&, bool) override {}
  void EcrireEditable(const QString&, bool) override {}
  void EcrireValeurUtilisateur(int32_t) override {}
  void EcrireNiveaux(int32_t, int32_t) override {}
  void EcrireTri(const QString&, bool, int32_t, bool, int8_t) override {}
  void Reserve23() override {}
  void Reserve24() override {}
  void Reserve25() override {}
  void Reserve26() override {}
  void Reserve27() override {}
  void Reserve28() override {}
  void Reserve29() override {}

 private:
  uint8_t Octet() { return FPosition < FTaille ? FDonnees[FPosition++] : 0; }
  bool Reponse() { return Octet() & 1; }
  bool Entier(int32_t& AValeur) {
    if (!Reponse()) return false;
    // Small values most of the time, so that ranks and levels hit the list's own; any 32 bits otherwise.
    const uint8_t genre = Octet();
    if (genre & 0x80) {
      uint32_t brut = 0;
      for (int i = 0; i < 4; ++i) brut = (brut << 8) | Octet();
      std::memcpy(&AValeur, &brut, sizeof AValeur);
    } else {
      AValeur = static_cast<int32_t>(genre) - 16;
    }
    return true;
  }
  bool Booleen(bool& AValeur) {
    if (!Reponse()) return false;
    AValeur = Octet() & 1;
    return true;
  }
  const uint8_t* FDonnees;
  std::size_t FTaille;
  std::size_t FPosition = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static int argc = 1;
  static char nom[] = "fuzz_colonnes_sauvees";
  static char* argv[] = {nom, nullptr};
  static QApplication* const application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)application;
  constexpr std::size_t nombre = 10;
  if (taille < 1 + nombre) return 0;
  TQzSkinListe liste;
  liste.resize(500, 200);
  liste.SupprimerColonnes();
  TListOptions options = liste.Options();
  if (donnees[0] & 1) options.Inclure(TListOption::goColSizing);
  liste.SetOptions(options);
  static const char* const noms[] = {"", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
  for (std::size_t i = 0; i < nombre; ++i) {
    auto* colonne = Creer<TColonneFuzz>();
    colonne->Nom = QString::fromLatin1(noms[donnees[1 + i] % (sizeof noms / sizeof noms[0])]);
    colonne->ToujoursVisible = donnees[1 + i] & 0x80;
    liste.AjouterColonne(colonne);
  }
  liste.SetFixedCols(donnees[1] % 3);
  const IPtr<IPersistanceColonnes> magasin(Creer<TMagasinFuzz>(donnees + 1 + nombre, taille - 1 - nombre));
  const auto optionsChargement = static_cast<uint8_t>(donnees[0] >> 1 | (donnees[0] & 0x80));
  liste.ChargerColonnes(magasin.get(), optionsChargement);

  TTalmeoListe* grille = liste.Grille();
  const TTableInfoColonneOrdreCreation& creation = grille->ColonnesCreation();
  const TTableInfoColonneOrdonnee& ordonnees = grille->ColonnesOrdonnees();
  const std::set<TAbstractInfoColonneBase*> uniques(ordonnees.begin(), ordonnees.end());
  if (creation.Nombre() != static_cast<int32_t>(nombre) || ordonnees.Nombre() != creation.Nombre() ||
      uniques.size() != nombre)
    std::abort();
  for (TAbstractInfoColonneBase* colonne : ordonnees)
    if (!creation.Contient(colonne)) std::abort();
  const std::set<TAbstractInfoColonneBase*> affichees(grille->FColonnesAffichees.begin(),
                                                      grille->FColonnesAffichees.end());
  if (affichees.size() != grille->FColonnesAffichees.size() || grille->ColCount() != grille->FColonnesAffichees.Nombre())
    std::abort();
  for (TAbstractInfoColonneBase* colonne : grille->FColonnesAffichees)
    if (!uniques.count(colonne)) std::abort();
  for (TAbstractInfoColonneBase* colonne : creation) {
    if (colonne->ToujoursVisible && !affichees.count(colonne)) std::abort();
    if (colonne->LargeurLuePersistance() &&
        (colonne->Largeur < grille->DefaultMinColWidth() || colonne->Largeur > 32767))
      std::abort();
    if (colonne->LargeurImpression < 0 || colonne->LargeurImpression > 32767) std::abort();
  }
  if (liste.NombreTris() < 0 || liste.NombreTris() > 2) std::abort();
  if (liste.NiveauCourant() < 0 || liste.NiveauCourant() > liste.NombreNiveaux()) std::abort();
  // Spreading the columns over the width sums the widths: no overflow.
  liste.AjusterColonnesALaLargeur();
  return 0;
}
