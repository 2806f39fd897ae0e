// The console's readers of what a family server answers about its backups and archives: the first byte chooses
// (0 an identity card's text, 1 the restore list over the search service's answers). For the list, the input's
// pieces are the answers in turn: the first to GetListeBases, the next ones to each GetInfosBase; the second byte's
// low bit makes the first answer an exception.

#include "OutilsFuzz.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 2;
  const bool exception = entree.Octet() & 1;
  if (choix == 0) {
    try {
      const auto carte = CreerUnique<TCarteIdentiteBvk>();
      carte->ChargerDepuisTexteXML(QString::fromUtf8(entree.Reste()));
      for (int i = 0; i < NombreComptesCarteIdentite; ++i)
        (void)carte->TexteCompte(static_cast<TypeCompteCarteIdentite>(i)).size();
      (void)TexteDateRestauration(carte->DateEcriture()).size();
    } catch (const Exception&) {
    }
    return 0;
  }
  const QList<QByteArray> morceaux = MorceauxFuzz(entree.Reste());
  int appel = 0;
  const auto repondre = [&](const TGUID&, int32_t, const QByteArray&) {
    const QByteArray& reponse = morceaux.at(appel % morceaux.size());
    const bool enErreur = exception && appel == 0;
    ++appel;
    return enErreur ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
  };
  TInfosAffichageRestaurationBase modele(nullptr, CreerProxy<IServiceRechercheSauvegardeArchivage>(repondre), nullptr,
                                         2, 1, MALR_ORQ);
  modele.Actualiser(QStringLiteral("D:\\Bases\\college.orq"), nullptr, GARB_SauvegardesEtArchives);
  // The base in service always; a list that says it is whole holds no more rows than files were asked about.
  if (modele.NombreDeRestaurationBase() < 1) std::abort();
  if (!modele.ListeIncomplete() && modele.NombreDeRestaurationBase() > appel) std::abort();
  for (int32_t ligne = 1; ligne <= modele.NombreDeRestaurationBase(); ++ligne) {
    TypeAffichageRestaurationBase affichage;
    if (!modele.AffichageDeLigneNumero(ligne, affichage)) std::abort();
    for (int c = 0; c < NombreColonnesAffichageRestauration; ++c)
      (void)TexteColonneRestauration(affichage, static_cast<TypeColonneAffichageRestaurationBase>(c)).size();
  }
  return 0;
}
