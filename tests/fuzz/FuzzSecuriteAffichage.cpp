// A server's security answers as the security page and its connected-machines panel show them: the level and the
// nine block lists that GetParametres answers and the machines of GetListePostesConnectes, read as the console
// reads them, through the service's proxy (the input's pieces are the two answers in turn; any address length,
// any prefix), then built into line texts, hints and cells in every order. A malformed answer is a clear error of
// the reader; what reads must build without a crash, one text and hint per block, no more rows than machines.
// (The blocks are records, which a formatter alone does not read: read so, every input stopped at them.)

#include "OutilsFuzz.h"
#include "Console/Pages/EditionBlocsIp.h"
#include "Console/Pages/FicheParametreSecuriteClientServeur.h"
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "Listes/QzSkinListe.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static int argc = 1;
  static char nom[] = "fuzz_securite_affichage";
  static char* argv[] = {nom, nullptr};
  static QApplication* const application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)application;
  DeclarerPourFuzz();
  static TFrameCP_PanneauControleSecuriteClientServeur* const panneau =
      new TFrameCP_PanneauControleSecuriteClientServeur(nullptr);
  const QList<QByteArray> morceaux = MorceauxFuzz(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  int appel = 0;
  const IPtr<IServiceSecuriteServeurTCP> service =
      CreerProxy<IServiceSecuriteServeurTCP>([&](const TGUID&, int32_t, const QByteArray&) {
        return TReponseAppel{morceaux.at(appel++ % morceaux.size()), {}};
      });
  int32_t niveau = 0;
  bool filtrage = false, parInterdiction = false, consistant = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  TArrayIPsPosteConnecte postes;
  try {
    service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
    postes = service->GetListePostesConnectes();
  } catch (const Exception&) {
    return 0;
  }
  const TypeTextesNiveauSecurite textes = TextesNiveauSecurite(niveau);
  if ((niveau >= 1 && niveau <= 4) == textes.Titre.isEmpty()) std::abort();
  for (const TypeBlocsIp& liste : blocs.Listes) {
    TypeEditionBlocsIp edition;
    edition.BlocsIp = liste;
    edition.ConstruireDonneesAffichage();
    if (edition.NombreBlocsIp != liste.size() || edition.NomsBlocsIp.size() != liste.size() ||
        edition.HintsBlocsIp.size() != liste.size())
      std::abort();
    edition.SupprimerBlocIp(static_cast<int32_t>(taille % 7) - 1);
  }
  panneau->SetNiveau(niveau);
  panneau->RemplirTable(postes);
  if (panneau->NombreLignes() > postes.size()) std::abort();
  for (int32_t ordre = 1; ordre <= 4; ++ordre) {
    // The order a click on that column's title chooses.
    static const char16_t* const colonnes[] = {u"ColPosteconnecteHeure", u"ColPosteconnecteIP",
                                               u"ColPosteconnecteEtat", u"ColPosteconnecteNbSusp"};
    panneau->OrqSortedStringListIPPosteConnecte->CurseurTri(1)->SetNomColonne(QString::fromUtf16(colonnes[ordre - 1]));
    panneau->ReconstruireListe();
    for (int32_t ligne = -1; ligne <= panneau->NombreLignes() && ligne < 64; ++ligne)
      for (const auto colonne : {colPosteconnecteHeure, colPosteconnecteIP, colPosteconnecteEtat, colPosteconnecteNbSusp})
        (void)panneau->DecrireCellule(colonne, ligne);
  }
  return 0;
}
