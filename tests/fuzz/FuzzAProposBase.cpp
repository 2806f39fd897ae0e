// What a family server answers about its base (comment, version, product, size, dates, history, grid), read by the
// about-the-database model and fed to its dialog: the history's frame, the grid summary and the counts. The input's
// pieces are the answers in turn (GetInfosAProposBase, then the counts); the first byte's low bit makes the first
// answer an exception. A malformed answer is an error of the reader; what reads must fill the dialog.

#include "OutilsFuzz.h"
#include "Application/ImplInformationApplication.h"
#include "Console/Bases/FicheAProposBase.h"
#include "Console/Bases/FrameBvk_InfoStructureGrille.h"
#include "Console/Bases/ImplGestionAProposBaseAS.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class TComptesFuzz : public TObjetInterfacable, public IFournisseurDonneesQuantitativesBaseBvk {
  ORQ_INTERFACES(TComptesFuzz, TObjetInterfacable, IFournisseurDonneesQuantitativesBaseBvk)

 public:
  explicit TComptesFuzz(int32_t AValeur) : TObjetInterfacable(TLiberation::AuDernierRelease), FValeur(AValeur) {}
  int32_t GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) override {
    return FValeur ^ static_cast<int32_t>(ADonnee);
  }

 private:
  int32_t FValeur;
};

constexpr TypeProduitTalmeo ProduitsServeur[] = {ZKV_ORQ, ZKV_MERLUNE, ZKV_MERLUNEPRIM, ZKV_HQ};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static int argc = 1;
  static char nom[] = "fuzz_apropos_base";
  static char* argv[] = {nom, nullptr};
  static QApplication* const application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)application;
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const QList<QByteArray> morceaux = MorceauxFuzz(entree.Reste());
  int appel = 0;
  const auto repondre = [&](const TGUID&, int32_t, const QByteArray&) {
    const QByteArray& reponse = morceaux.at(appel % morceaux.size());
    const bool enErreur = (choix & 1) && appel == 0;
    ++appel;
    return enErreur ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
  };
  IPtr<TGestionAProposBaseAS> gestion;
  try {
    gestion = CreerInterface<TGestionAProposBaseAS>(CreerProxy<IServiceASFichierBaseBravik>(repondre),
                                                    QStringLiteral("D:\\Bases\\college.orq"));
  } catch (const Exception&) {
    return 0;
  }
  // Every rank, those outside the history included, answers without reading outside it.
  const int32_t operations = gestion->GetNombreOperations(true);
  if (operations != gestion->Infos().Operations.size()) std::abort();
  for (int32_t rang = -1; rang <= operations + 1; ++rang) {
    TypeProduitTalmeo produit;
    TypeGenreApplicationTalmeo genre;
    (void)gestion->GetProduitEtGenreOperation(rang, produit, genre);
    (void)gestion->GetLibelleOperation(rang).size();
    (void)gestion->GetApplicationOperation(rang).size();
    if ((rang < 1 || rang > operations) && !gestion->GetDateOperation(rang).isEmpty()) std::abort();
  }
  (void)TextesStructureGrille(gestion->GetInfoParametresGrille()).Cycle.size();
  const auto information =
      CreerInterface<TInformationApplication>(QStringLiteral("ORQ"), ProduitsServeur[choix >> 6],
                                              GAT_ServeurDonnees, TypeVersion{2025, 0, 1, 0}, TypePlateforme::win64,
                                              TypePaysDistribution::FRANCE, sedAucune);
  TFicheAProposBase fiche;
  try {
    fiche.Initialiser(information, IPtr<IGestionAProposBaseBravik>(gestion.get()),
                      IPtr<IFournisseurDonneesQuantitativesBaseBvk>(CreerInterface<TComptesFuzz>(choix).get()));
  } catch (const Exception&) {
  }
  return 0;
}
