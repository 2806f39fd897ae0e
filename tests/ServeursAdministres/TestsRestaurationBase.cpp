// The restore list: the masks it asks the test server for, the rows it builds from the files found and their
// identity cards, their order, and a search that fails part way or an answer that does not hold together, which
// must leave the list marked incomplete rather than pass for a whole one.

#include "FichierBaseEssai.h"
#include "Plateforme/FormatDateHeure.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;
using fichier_base_essai::TConsoleFichierBaseEssai;

namespace {

// NBPROFS is fixed at -1, so each card made here carries one count that cannot be shown next to
// the good one from AMatieres; the row then reads "-" for it.
QString CarteEssai(const QString& ADate, const QString& ANom, int32_t AMatieres) {
  return serveur_essai::TexteCarteIdentiteEssai(ADate, ANom, {{u"NBMATIERES"_s, AMatieres}, {u"NBPROFS"_s, -1}});
}

// The console's family server on the test server, with a scripted disk of backups and archives.
class RestaurationBase : public ::testing::TestWithParam<bool> {
 protected:
  // The scripted disk and folders are set before Connecter and the two refreshes, so whatever
  // those read is already there. A failed ASSERT_TRUE here keeps the test body from running at
  // all.
  void SetUp() override {
    essai = std::make_unique<TConsoleFichierBaseEssai>(GetParam());
    auto& etat = essai->Etat;
    etat.Sauvegarde.RepertoireSauvegarde = u"D:\\Sauvegardes"_s;
    etat.Archivage.RepertoireArchivage = u"D:\\Archives"_s;
    // Each entry has its own use. The card of college1 is dated a day after its file, lycee1
    // shares no stem with college.orq and must stay out, the card of college_20240302 has no date
    // and AUCUNEVALEUR for a name, and college.arch.zip lies one folder down, where only a mask
    // searched in sub-folders reaches it.
    etat.SauvegardesArchives = {
        {u"D:\\Sauvegardes"_s, u"college1.sauvs"_s, EncodeDateTime(2024, 3, 4, 10, 0, 0, 0),
         CarteEssai(u"2024-03-05 14:07:09"_s, u"College"_s, 12), {}},
        {u"D:\\Sauvegardes"_s, u"college2.sauv"_s, EncodeDateTime(2024, 3, 1, 8, 30, 0, 0), {}, {}},
        {u"D:\\Sauvegardes"_s, u"lycee1.sauvs"_s, EncodeDateTime(2024, 3, 6, 8, 0, 0, 0), {}, {}},
        {u"D:\\Archives"_s, u"college_20240302.archs"_s, EncodeDateTime(2024, 3, 2, 23, 0, 0, 0),
         CarteEssai(QString(), u"AUCUNEVALEUR"_s, 7), {}},
        {u"D:\\Archives"_s, u"college-MS_20240303.arch"_s, EncodeDateTime(2024, 3, 3, 9, 15, 0, 0), {}, {}},
        {u"D:\\Archives\\2024"_s, u"college.arch.zip"_s, EncodeDateTime(2024, 2, 1, 9, 0, 0, 0), {}, {}},
    };
    ASSERT_TRUE(essai->Connecter());
    essai->FichierBase()->Actualiser();
    essai->Archivage()->Actualiser();
  }
  // The static_cast is not checked at run time: it holds only while the console's server really is
  // a TGestionServeurAdministreSignale. The caller owns the model, and as a local of the test it
  // goes before the fixture's essai, whose services it was given.
  std::unique_ptr<TInfosAffichageRestaurationBase> Modele(TypeModeAffichageListeRestauration AMode) {
    auto* serveur = static_cast<TGestionServeurAdministreSignale*>(&essai->Serveur());
    return std::make_unique<TInfosAffichageRestaurationBase>(
        ServiceServeurSiRecense<IServiceInfosFichiersServeur>(serveur),
        ServiceServeurSiRecense<IServiceRechercheSauvegardeArchivage>(serveur),
        IPtr<IAdminGestionArchivageSauvegarde>(essai->Archivage()), 2, 1, AMode);
  }
  // Puts each row on one line as kind|file|order number|subjects, so that a whole list is compared
  // at once. Rows are numbered from 1. The two texts fill %1 and %2 together, then each chained
  // arg takes the lowest marker left, %3 and then %4.
  static QStringList Lignes(const TInfosAffichageRestaurationBase& AModele) {
    QStringList lignes;
    for (int32_t i = 1; i <= AModele.NombreDeRestaurationBase(); ++i) {
      TypeAffichageRestaurationBase ligne;
      // The row is declared inside the loop, so no field of one row can show through in the next.
      EXPECT_TRUE(AModele.AffichageDeLigneNumero(i, ligne));
      lignes << u"%1|%2|%3|%4"_s.arg(ligne.StrTypeRestauration, ligne.StrNomFichierSeul)
                    .arg(ligne.NumeroOrdre)
                    .arg(ligne.StrNbMatieres);
    }
    return lignes;
  }
  // Built anew for each test, as gtest makes a new fixture each time; the record of searches
  // therefore starts empty, which the size checks on RecherchesBases count on.
  std::unique_ptr<TConsoleFichierBaseEssai> essai;
};

// Runs each test of the fixture twice and names the runs: true gives "Tcp" and false gives "Tube".
INSTANTIATE_TEST_SUITE_P(Transports, RestaurationBase, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// The order number is not the place in the sorted list: college-MS carries 5 but stands on row 3,
// since 3 March comes after 2 March and 1 March, while college2 carries 3 and ends on row 5. The
// base in service stays on top.
TEST_P(RestaurationBase, LesMasquesDuProduitEmploiDuTemps) {
  const auto modele = Modele(MALR_ORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  ASSERT_EQ(essai->Etat.RecherchesBases.size(), 1);
  // The stem "college" comes from the base's file name. Three masks look for backups and four for
  // archives; archives need "_" after the stem, so the "-MS" files have a mask of their own. The
  // position in this list, from 0, is the index by which the server ties a file to its mask.
  EXPECT_EQ(essai->Etat.RecherchesBases[0].first,
            (QStringList{u"D:\\Sauvegardes\\college*.sauvs"_s, u"D:\\Sauvegardes\\college*.sauv.zip"_s,
                         u"D:\\Sauvegardes\\college*.sauv"_s, u"D:\\Archives\\college_*.archs"_s,
                         u"D:\\Archives\\college_*.arch.zip"_s, u"D:\\Archives\\college_*.arch"_s,
                         u"D:\\Archives\\college-MS_*.arch"_s}));
  // One flag per mask, in the same order, telling whether sub-folders are searched too. All are
  // false here, so the archive under D:\Archives\2024 is not among the rows.
  EXPECT_EQ(essai->Etat.RecherchesBases[0].second, QList<bool>(7, false));
  EXPECT_FALSE(modele->ListeIncomplete());
  // Newest first; the card's write date replaces the server's; no card, or an unreadable count: "-".
  EXPECT_EQ(Lignes(*modele), (QStringList{u"Base en service|college.orq|1|-"_s, u"Sauvegarde|college1.sauvs|2|12"_s,
                                          u"Arch.de mise en service|college-MS_20240303.arch|5|-"_s,
                                          u"Archivage|college_20240302.archs|4|7"_s,
                                          u"Sauvegarde|college2.sauv|3|-"_s}));
  TypeAffichageRestaurationBase ligne;
  ASSERT_TRUE(modele->AffichageDeLigneNumero(2, ligne));
  // The time is the card's 14:07:09 of 5 March with its seconds dropped, not the 10:00 of 4 March
  // that the server gives for the file.
  EXPECT_EQ(ligne.StrDateHeure, u"mar. 05/03/24 14:07"_s);
  EXPECT_EQ(ligne.StrNomBaseOriginal, u"College"_s);
  EXPECT_EQ(ligne.StrNomRepertoireSeul, u"D:\\Sauvegardes\\"_s);
  EXPECT_EQ(ligne.StrNbProfs, u"-"_s);
  ASSERT_TRUE(modele->AffichageDeLigneNumero(3, ligne));
  // The "-MS" file is flagged as exceptional and has its own label, but its kind stays Archive:
  // code that tests TypeRestauration alone does not tell it from an ordinary archive.
  EXPECT_TRUE(ligne.EstExceptionnel);
  EXPECT_EQ(ligne.TypeRestauration, TypeAffichageRestauration::Archive);
  ASSERT_TRUE(modele->AffichageDeLigneNumero(4, ligne));
  // AUCUNEVALEUR in the card stands for no name and must not reach the screen. As the same card
  // has no date, the row keeps the server's, 2 March at 23:00.
  EXPECT_EQ(ligne.StrNomBaseOriginal, QString());
  EXPECT_EQ(ligne.StrDateHeure, u"sam. 02/03/24 23:00"_s);
  // There are five rows, so 6 is refused. The variable still held row 4, and the refused call must
  // empty it, or a caller that ignores the result would show a stale row.
  EXPECT_FALSE(modele->AffichageDeLigneNumero(6, ligne));
  EXPECT_EQ(ligne.StrNomFichierComplet, QString());
}

// Each count column shows the count of the card's element of the same meaning, whatever the others hold.
TEST_P(RestaurationBase, ChaqueColonneDeCompteMontreLeCompteDeSaCarte) {
  QList<QPair<QString, int32_t>> comptes;
  // Every element gets a different count, 100, 101, 102 and so on, so two columns swapped by
  // mistake cannot both pass.
  for (int i = 0; i < NombreComptesCarteIdentite; ++i)
    comptes.append({ElementCompteCarteIdentite(static_cast<TypeCompteCarteIdentite>(i)), 100 + i});
  // Entry 0 is college1.sauvs. Its card is replaced after the connection but before the search,
  // which is soon enough because cards are read during Actualiser. The date is kept, so the file
  // remains on row 2.
  essai->Etat.SauvegardesArchives[0].Carte =
      serveur_essai::TexteCarteIdentiteEssai(u"2024-03-05 14:07:09"_s, u"College"_s, comptes);
  const auto modele = Modele(MALR_ORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  TypeAffichageRestaurationBase ligne;
  ASSERT_TRUE(modele->AffichageDeLigneNumero(2, ligne));
  ASSERT_EQ(ligne.StrNomFichierSeul, u"college1.sauvs"_s);
  // The element names are written out here rather than taken from ElementCompteCarteIdentite, so
  // the expected pairing of column and element does not depend on the order of the enumeration.
  // Close pairs such as NBABSENCESRESSOURCES and NBABSENCESELEVES are told apart this way.
  const struct {
    QString TypeAffichageRestaurationBase::*Champ;
    const char* Element;
  } cas[] = {
      {&TypeAffichageRestaurationBase::StrNbMatieres, "NBMATIERES"},
      {&TypeAffichageRestaurationBase::StrNbProfs, "NBPROFS"},
      {&TypeAffichageRestaurationBase::StrNbClasses, "NBCLASSES"},
      {&TypeAffichageRestaurationBase::StrNbParties, "NBPARTIES"},
      {&TypeAffichageRestaurationBase::StrNbGroupes, "NBGROUPES"},
      {&TypeAffichageRestaurationBase::StrNbSalles, "NBSALLES"},
      {&TypeAffichageRestaurationBase::StrNbSites, "NBSITES"},
      {&TypeAffichageRestaurationBase::StrNbEleves, "NBELEVES"},
      {&TypeAffichageRestaurationBase::StrNbResponsables, "NBRESPONSABLES"},
      {&TypeAffichageRestaurationBase::StrNbPersonnels, "NBPERSONNELS"},
      {&TypeAffichageRestaurationBase::StrNbCours, "NBCOURS"},
      {&TypeAffichageRestaurationBase::StrNbConseils, "NBCONSEILS"},
      {&TypeAffichageRestaurationBase::StrNbRencontres, "NBRENCONTRES"},
      {&TypeAffichageRestaurationBase::StrNbAbsences, "NBABSENCESRESSOURCES"},
      {&TypeAffichageRestaurationBase::StrNbMefs, "NBMEFS"},
      {&TypeAffichageRestaurationBase::StrNbServPrev, "NBSERVICEPREVISIONNELS"},
      {&TypeAffichageRestaurationBase::StrNbDevoirs, "NBDEVOIRS"},
      {&TypeAffichageRestaurationBase::StrNbEvaluations, "NBEVALUATIONS"},
      {&TypeAffichageRestaurationBase::StrNbAbsencesEleves, "NBABSENCESELEVES"},
      {&TypeAffichageRestaurationBase::StrNbAppreciations, "NBAPPREC"},
      {&TypeAffichageRestaurationBase::StrNbNotes, "NBNOTES"},
      {&TypeAffichageRestaurationBase::StrNbResEvals, "NBRESEVALS"},
  };
  for (const auto& c : cas) {
    const auto trouve = std::find_if(comptes.begin(), comptes.end(),
                                     [&](const auto& ACompte) { return ACompte.first == QLatin1String(c.Element); });
    // This has to stop the test, not just record a failure: the next line reads through the
    // iterator, which is not allowed at the end of the list.
    ASSERT_NE(trouve, comptes.end()) << c.Element;
    EXPECT_EQ(ligne.*c.Champ, QString::number(trouve->second)) << c.Element;
  }
}

// In this mode the "-MS" mask is absent, so that archive is not listed although it is on the disk.
// The third mask is an exact name with its flag true, and it finds college.arch.zip one folder
// down, dated 1 February and so placed last.
TEST_P(RestaurationBase, LesArchivesDesDeuxProduitsSontChercheesDansLesSousDossiers) {
  const auto modele = Modele(MALR_QMORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_Archives);
  ASSERT_EQ(essai->Etat.RecherchesBases.size(), 1);
  EXPECT_EQ(essai->Etat.RecherchesBases[0].first,
            (QStringList{u"D:\\Archives\\college_*.archs"_s, u"D:\\Archives\\college_*.arch.zip"_s,
                         u"D:\\Archives\\college.arch.zip"_s}));
  EXPECT_EQ(essai->Etat.RecherchesBases[0].second, (QList<bool>{false, false, true}));
  EXPECT_EQ(Lignes(*modele), (QStringList{u"Base en service|college.orq|1|-"_s, u"Archivage|college_20240302.archs|2|7"_s,
                                          u"Archivage|college.arch.zip|3|-"_s}));
}

// With nothing to look for, no request goes to the server, and the row of the base in service
// comes from the path given to Actualiser.
TEST_P(RestaurationBase, SeuleLaBaseEnServiceSansRecherche) {
  const auto modele = Modele(MALR_ORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_Aucune);
  EXPECT_TRUE(essai->Etat.RecherchesBases.isEmpty());
  EXPECT_EQ(Lignes(*modele), QStringList{u"Base en service|college.orq|1|-"_s});
}

TEST_P(RestaurationBase, LesBasesRecentesSontNumeroteesDansLOrdreDuServeur) {
  const auto modele = Modele(MALR_ORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_DernieresBases);
  ASSERT_EQ(essai->Etat.RecherchesBases.size(), 1);
  // Recent bases are asked for with a list of one null mask, which is not the same as an empty
  // list. The number in each label, 2 and 3, is the row's order number, as the base in service has
  // taken 1.
  EXPECT_EQ(essai->Etat.RecherchesBases[0].first, QStringList{QString()});
  EXPECT_EQ(Lignes(*modele), (QStringList{u"Base en service|college.orq|1|-"_s, u"Base récente 2|college.orq|2|-"_s,
                                          u"Base récente 3|lycee.orq|3|-"_s}));
}

// A refusal by the server does not come out of Actualiser as an exception. Its text is kept in
// ErreurRecherche, the base in service stays as the one row, and the user is not reported as
// having interrupted the search.
TEST_P(RestaurationBase, UneErreurDuServeurMarqueLaListeIncomplete) {
  essai->Etat.RefusRecherche = u"Disque inaccessible"_s;
  const auto modele = Modele(MALR_ORQ);
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_TRUE(modele->ListeIncomplete());
  EXPECT_EQ(modele->ErreurRecherche(), u"Disque inaccessible"_s);
  EXPECT_EQ(modele->NombreDeRestaurationBase(), 1);
  EXPECT_FALSE(modele->TraitementInterrompuParUtilisateur());
  // The next search starts clean.
  essai->Etat.RefusRecherche.clear();
  modele->Actualiser(u"D:\\Bases\\college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_FALSE(modele->ListeIncomplete());
  // The base in service and the four files matched by the masks; neither the old error nor the
  // earlier row is left over.
  EXPECT_EQ(modele->NombreDeRestaurationBase(), 5);
}

// A search service that answers what the test says, and may fail at one of its cards.
class TRechercheScriptee : public TObjetInterfacable, public IServiceRechercheSauvegardeArchivage {
  ORQ_INTERFACES(TRechercheScriptee, TObjetInterfacable, IServiceRechercheSauvegardeArchivage)

 public:
  TRechercheScriptee() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The masks are ignored and the three lists are handed back as set, so a test can give them
  // lengths that disagree.
  void GetListeBases(const QList<QString>&, const QList<bool>&, QList<QString>& ANoms, QList<int32_t>& AIndex,
                     QList<double>& ADates) override {
    ANoms = Noms;
    AIndex = Index;
    ADates = Dates;
  }
  bool GetInfosBase(const QString&, const QString&, QString& ACarte) override {
    // The count is raised before it is compared, so 1 means the first card and 0 never fails. It
    // runs on from one search to the next and is not reset.
    if (++Lectures == EchecALaLecture) {
      // The two types take different ways out of the model: Exception is reported by the list,
      // while std::runtime_error passes through Actualiser to the caller.
      if (EchecHorsErreurs) throw std::runtime_error("mémoire épuisée");
      throw Exception(u"Connexion perdue"_s);
    }
    ACarte.clear();
    return true;
  }
  QList<QString> Noms;
  QList<int32_t> Index;
  QList<double> Dates;
  int Lectures = 0;
  int EchecALaLecture = 0;
  bool EchecHorsErreurs = false;
};

// A failure that is no error the list reports leaves the search: the rows it had added go with it, and the next
// search fills the table from nothing.
TEST(RestaurationBaseEchec, UnEchecQuiQuitteLaRechercheRetireSesLignes) {
  const auto recherche = CreerInterface<TRechercheScriptee>();
  recherche->Noms = {u"/s/c1.sauv"_s, u"/s/c2.sauv"_s, u"/s/c3.sauv"_s};
  recherche->Index = {0, 0, 0};
  recherche->Dates = {3.0, 2.0, 1.0};
  // The first card is read without trouble and the second one throws, so the search is left with
  // some rows already added.
  recherche->EchecALaLecture = 2;
  recherche->EchecHorsErreurs = true;
  TInfosAffichageRestaurationBase modele(nullptr, IPtr<IServiceRechercheSauvegardeArchivage>(recherche.get()), nullptr,
                                         2, 1, MALR_ORQ);
  EXPECT_THROW(modele.Actualiser(u"/srv/Bases/college.orq"_s, nullptr, GARB_SauvegardesEtArchives),
               std::runtime_error);
  // Even the base in service is gone, unlike after an error the list reports, where that row and
  // those before the failure stay.
  EXPECT_EQ(modele.NombreDeRestaurationBase(), 0);
  recherche->EchecALaLecture = 0;
  modele.Actualiser(u"/srv/Bases/college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_EQ(modele.NombreDeRestaurationBase(), 4);
  EXPECT_FALSE(modele.ListeIncomplete());
}

// Index counts masks from 0. LignesAttendues includes the base in service, so 1 means that no file
// was kept. An empty Erreur stands for a complete list.
struct TCasReponseIncoherente {
  const char* Nom;
  QList<QString> Noms;
  QList<int32_t> Index;
  QList<double> Dates;
  int EchecALaLecture;
  int LignesAttendues;
  const char16_t* Erreur;
};

class RestaurationBaseReponses : public ::testing::TestWithParam<TCasReponseIncoherente> {};

TEST_P(RestaurationBaseReponses, UneReponseIncoherenteOuInterrompueEstSignalee) {
  const TCasReponseIncoherente& c = GetParam();
  const auto recherche = CreerInterface<TRechercheScriptee>();
  recherche->Noms = c.Noms;
  recherche->Index = c.Index;
  recherche->Dates = c.Dates;
  recherche->EchecALaLecture = c.EchecALaLecture;
  // Two of the services are null, yet seven masks are still sent, as the expected messages say;
  // the valid indexes are therefore 0 to 6.
  TInfosAffichageRestaurationBase modele(nullptr, IPtr<IServiceRechercheSauvegardeArchivage>(recherche.get()), nullptr,
                                         2, 1, MALR_ORQ);
  modele.Actualiser(u"/srv/Bases/college.orq"_s, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_EQ(modele.NombreDeRestaurationBase(), c.LignesAttendues);
  EXPECT_EQ(modele.ErreurRecherche(), QString::fromUtf16(c.Erreur));
  EXPECT_EQ(modele.ListeIncomplete(), c.Erreur[0] != 0);
}

// Lists of unequal length reject the whole answer, leaving 1 row. A wrong index or a failed card
// stops at that file and keeps those before it: with indexes 2 and 7, the first file stays and 7
// is just past the last mask, so 2 rows. Case names may hold only letters, digits and underscores,
// and must differ.
INSTANTIATE_TEST_SUITE_P(
    Cas, RestaurationBaseReponses,
    ::testing::Values(
        TCasReponseIncoherente{"Complete", {u"/s/college1.sauv"_s, u"/s/college2.sauv"_s}, {2, 2}, {2.0, 1.0}, 0, 3, u""},
        TCasReponseIncoherente{"IndexCourts", {u"/s/college1.sauv"_s, u"/s/college2.sauv"_s}, {2}, {2.0, 1.0}, 0, 1,
                               u"Réponse du serveur incohérente : 2 noms de fichiers, 1 numéros de masque et 2 dates "
                               u"pour 7 masques."},
        TCasReponseIncoherente{"DatesLongues", {u"/s/college1.sauv"_s}, {2}, {2.0, 1.0}, 0, 1,
                               u"Réponse du serveur incohérente : 1 noms de fichiers, 1 numéros de masque et 2 dates "
                               u"pour 7 masques."},
        TCasReponseIncoherente{"IndexHorsMasques", {u"/s/college1.sauv"_s, u"/s/college2.sauv"_s}, {2, 7}, {2.0, 1.0}, 0, 2,
                               u"Réponse du serveur incohérente : le fichier /s/college2.sauv est rapporté au masque "
                               u"n°7, qui n'existe pas."},
        TCasReponseIncoherente{"IndexNegatif", {u"/s/college1.sauv"_s}, {-1}, {2.0}, 0, 1,
                               u"Réponse du serveur incohérente : le fichier /s/college1.sauv est rapporté au masque "
                               u"n°-1, qui n'existe pas."},
        // A date that is no date of the calendar is unknown, not a fault.
        TCasReponseIncoherente{"DatesInvalides", {u"/s/college1.sauv"_s, u"/s/college2.sauv"_s}, {0, 0},
                               {std::nan(""), 1e300}, 0, 3, u""},
        TCasReponseIncoherente{"EchecEnCours", {u"/s/c1.sauv"_s, u"/s/c2.sauv"_s, u"/s/c3.sauv"_s}, {0, 0, 0},
                               {3.0, 2.0, 1.0}, 2, 2, u"Connexion perdue"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST(RestaurationBaseTable, OrdreDesLignesEtColonnes) {
  const auto ligne = [](TypeAffichageRestauration AType, TDateTime ADate, uint32_t ANumero, const QString& ANom) {
    TypeAffichageRestaurationBase l;
    l.TypeRestauration = AType;
    l.DateHeure = ADate;
    l.NumeroOrdre = ANumero;
    l.StrNomFichierComplet = ANom;
    l.StrNomFichierSeul = ANom;
    return l;
  };
  const auto table = CreerUnique<TAffichageRestaurationBase>();
  EXPECT_EQ(table->ColsTri(), (TAffichageRestaurationBaseDynArray{TCAC_DateHeure, TCAC_Type}));
  EXPECT_TRUE(table->AjouterLigne(ligne(TypeAffichageRestauration::Sauvegarde, 10, 2, u"b"_s)));
  EXPECT_TRUE(table->AjouterLigne(ligne(TypeAffichageRestauration::Archive, 10, 3, u"A"_s)));
  EXPECT_TRUE(table->AjouterLigne(ligne(TypeAffichageRestauration::Memoire, 5, 1, u"c"_s)));
  // The order number plays no part in what counts as a duplicate: the same row given again with 5
  // in place of 4 is turned down.
  EXPECT_TRUE(table->AjouterLigne(ligne(TypeAffichageRestauration::Archive, 12, 4, u"d"_s)));
  // The same file of the same kind and date once only.
  EXPECT_FALSE(table->AjouterLigne(ligne(TypeAffichageRestauration::Archive, 12, 5, u"d"_s)));
  // NumeroLigne turns a place in the current sort into an article number, and Article reads that
  // one; asking Article for the place itself would ignore the sort.
  const auto ordre = [&] {
    QStringList noms;
    for (int32_t i = 1; i <= table->NbArticles(); ++i) noms << table->Article(table->NumeroLigne(i)).StrNomFichierSeul;
    return noms;
  };
  // Dates run from newest to oldest: d at 12, then A and b both at 10, then c at 5. The tie is
  // settled by kind, Archive before Sauvegarde.
  EXPECT_EQ(ordre(), (QStringList{u"d"_s, u"A"_s, u"b"_s, u"c"_s}));
  table->SetColsTri({TCAC_Type, TCAC_NumeroOrdre});
  // Kinds go Memoire, Archive, Sauvegarde, and the two archives follow their order numbers
  // upwards, A with 3 before d with 4.
  EXPECT_EQ(ordre(), (QStringList{u"c"_s, u"A"_s, u"d"_s, u"b"_s}));
  table->SetColsTri({TCAC_NomFichierSeul});
  EXPECT_EQ(ordre(), (QStringList{u"A"_s, u"b"_s, u"c"_s, u"d"_s}));
  // An empty list of columns brings back the starting order rather than leaving the rows unsorted.
  table->SetColsTri({});
  EXPECT_EQ(ordre(), (QStringList{u"d"_s, u"A"_s, u"b"_s, u"c"_s}));
  // Places run from 1 to 4 here, so 0 and 5 both fall outside and give 0, which is no article
  // number.
  EXPECT_EQ(table->NumeroLigne(0), 0u);
  EXPECT_EQ(table->NumeroLigne(5), 0u);

  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"NbResEvals"_s), TCAC_NbResEvaluations);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"Nom dossier"_s), TCAC_NomRepertoireSeul);
  // Column names are matched with their case, and an unknown name gives TCAC_Type, so the result
  // alone does not tell a caller whether the name was found.
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"nbresevals"_s), TCAC_Type);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"Inconnue"_s), TCAC_Type);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetHintColonne(TCAC_Type), u"Type (sauvegarde ou archivage)"_s);
  EXPECT_EQ(TInfosAffichageRestaurationBase::TypeAffichage2GenreBaseDemandee(TypeAffichageRestauration::Memoire),
            GBD_BasePubliee);
  EXPECT_EQ(TInfosAffichageRestaurationBase::TypeAffichage2GenreBaseDemandee(TypeAffichageRestauration::DerniereBase),
            GBD_Nul);
  // Both kinds of slash end a folder, even mixed in one path, and only the last extension is
  // removed, so "college.v2.orq" keeps its ".v2".
  EXPECT_EQ(NomSansExtensionCheminServeur(u"D:\\Bases/sous\\college.v2.orq"_s), u"college.v2"_s);
  // The separator follows the style of the folder given, not that of the machine running the
  // console, as the path belongs to the server.
  EXPECT_EQ(CombinerCheminServeur(u"D:\\Sauv"_s, u"x"_s), u"D:\\Sauv\\x"_s);
  EXPECT_EQ(CombinerCheminServeur(u"/srv/sauv"_s, u"x"_s), u"/srv/sauv/x"_s);
}

}  // namespace
