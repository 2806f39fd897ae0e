// The identity card of a base and the counts of its data: reading and writing the card's XML, its defaults, its
// strict dates, a count that is no number, the counts it offers by kind, and which kinds each product shows.

#include "Plateforme/DateHeure.h"
#include "Serialisation/Formateurs/FormateurXml.h"
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Feeds small XML cards, built in memory, to the identity card class and compares what it gives
// back. Carte wraps a fragment in the root element and Lire loads the text into a new card, so a
// test states only the elements it cares about. Compte, TexteCompte and GetDonneeQuantitative are
// three views of the counts loaded from one text. Writing is tested by a round trip through
// TFormateurXml into a buffer, and the last test checks the masks of kinds without a card.
QString Carte(const QString& AContenu) { return u"<CARTEIDENTITE>"_s + AContenu + u"</CARTEIDENTITE>"_s; }

// An exception of the load passes on to the caller, so the tests of refused texts call
// ChargerDepuisTexteXML themselves.
std::unique_ptr<TCarteIdentiteBvk> Lire(const QString& ATexte) {
  auto carte = CreerUnique<TCarteIdentiteBvk>();
  carte->ChargerDepuisTexteXML(ATexte);
  return carte;
}

// An empty text is not an empty card: the card keeps the state it was built with, an empty version
// and counts of 0. In the next test a root without elements sets the defaults instead, and the
// counts become -1.
TEST(CarteIdentite, UnTexteVideNeChangeRien) {
  auto carte = CreerUnique<TCarteIdentiteBvk>();
  EXPECT_NO_THROW(carte->ChargerDepuisTexteXML(QString()));
  EXPECT_EQ(carte->Version(), QString());
  EXPECT_EQ(carte->Compte(CCI_Eleves), 0);
}

TEST(CarteIdentite, LesElementsAbsentsPrennentLeursValeursParDefaut) {
  const auto carte = Lire(Carte(QString()));
  EXPECT_EQ(carte->Version(), u"Millesime2018"_s);
  EXPECT_EQ(carte->NomBaseOriginal(), u"AUCUNEVALEUR"_s);
  EXPECT_EQ(carte->DateEcriture(), 0);
  // An absent count is -1, shown as a dash, so that it cannot be taken for a real count of 0.
  EXPECT_EQ(carte->Compte(CCI_Eleves), -1);
  EXPECT_EQ(carte->TexteCompte(CCI_Eleves), u"-"_s);
  EXPECT_EQ(carte->GetDonneeQuantitative(DQ_Eleves), -1);
}

TEST(CarteIdentite, LesDatesSeLisentStrictementQuelQueSoitLePoste) {
  // A QLocale built without arguments is the current default. It is put back after the loop
  // because the default holds for the whole process and would reach the tests that follow.
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const struct {
    const char16_t* Texte;
    TDateTime Attendue;
  } cas[] = {
      {u"2024-03-05 14:07:09", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
      {u"2024/03/05 14:07:09", 0},
      {u"", 0},
      {u"05-03-2024 14:07:09", 0},
      {u"2024-13-05 14:07:09", 0},
      {u"2024-03-05", EncodeDate(2024, 3, 5)},
  };
  // One arg call fills both %1, so the two dates read the same text. Slashes, a day put first and
  // month 13 give 0, the value of no date, while a date without a time is accepted as midnight of
  // that day.
  for (const auto& c : cas) {
    const auto carte = Lire(Carte(u"<DATEECRITURE>%1</DATEECRITURE><DATECONSTRUCTION>%1</DATECONSTRUCTION>"_s.arg(
        QString::fromUtf16(c.Texte))));
    EXPECT_DOUBLE_EQ(carte->DateEcriture(), c.Attendue) << QString::fromUtf16(c.Texte).toStdString();
    EXPECT_DOUBLE_EQ(carte->DateConstruction(), c.Attendue) << QString::fromUtf16(c.Texte).toStdString();
  }
  QLocale::setDefault(avant);
}

TEST(CarteIdentite, UnCompteQuiNEstPasUnNombreNePerdPasLaCarte) {
  const auto carte = Lire(Carte(
      u"<VERSION>V9</VERSION><DATEECRITURE>2024-03-05 14:07:09</DATEECRITURE><NOMBASEORIGINAL>College</NOMBASEORIGINAL>"
      u"<NBMATIERES>douze</NBMATIERES><NBPROFS>40</NBPROFS><NBELEVES>3,5</NBELEVES>"_s));
  EXPECT_EQ(carte->Version(), u"V9"_s);
  EXPECT_EQ(carte->NomBaseOriginal(), u"College"_s);
  EXPECT_DOUBLE_EQ(carte->DateEcriture(), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  // Each count is converted on its own: "douze" and "3,5" are no integers and become -1, while the
  // 40 between them is kept.
  EXPECT_EQ(carte->Compte(CCI_Matieres), -1);
  EXPECT_EQ(carte->TexteCompte(CCI_Matieres), u"-"_s);
  EXPECT_EQ(carte->Compte(CCI_Profs), 40);
  EXPECT_EQ(carte->Compte(CCI_Eleves), -1);
}

TEST(CarteIdentite, LesErreursDeLecture) {
  auto carte = CreerUnique<TCarteIdentiteBvk>();
  // The two messages tell a text that is not well formed, here an unclosed root, from a
  // well-formed one whose root has another name. FAIL ends the test if the load returns normally.
  try {
    carte->ChargerDepuisTexteXML(u"<CARTEIDENTITE>"_s);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur Lecture Carte identite XML"_s);
  }
  try {
    carte->ChargerDepuisTexteXML(u"<AUTRE/>"_s);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Noeud racine invalide"_s);
  }
  // No entity of a document type is ever expanded.
  EXPECT_THROW(carte->ChargerDepuisTexteXML(
                   u"<!DOCTYPE CARTEIDENTITE [<!ENTITY x \"AAAA\">]><CARTEIDENTITE><VERSION>&x;</VERSION></CARTEIDENTITE>"_s),
               Exception);
}

TEST(CarteIdentite, LesDonneesQuantitativesSuiventLesComptes) {
  QString contenu;
  // Each count gets a value of its own, 100 plus its index, so a kind that reads the wrong count
  // shows: DQ_Classes must give 102, the count of index 2.
  for (int i = 0; i < NombreComptesCarteIdentite; ++i)
    contenu += u"<%1>%2</%1>"_s.arg(ElementCompteCarteIdentite(static_cast<TypeCompteCarteIdentite>(i))).arg(100 + i);
  const auto carte = Lire(Carte(contenu));
  const struct {
    TypeDonneeQuantitativeBaseBvk Donnee;
    int32_t Attendu;
  } cas[] = {
      {DQ_Matieres, 100},       {DQ_Professeurs, 101},        {DQ_Classes, 102},
      {DQ_Parties, 103},        {DQ_Groupes, 104},            {DQ_Salles, -1},
      {DQ_Eleves, 107},         {DQ_ElevesArchives, 125},     {DQ_Cours, 110},
      {DQ_CoursPlaces, 111},    {DQ_CoursNonPlaces, 112},     {DQ_CoursEnEchec, 113},
      {DQ_ConseilsDeClasse, 114}, {DQ_Rencontres, 115},       {DQ_AbsencesProfesseurs, 116},
      {DQ_AbsencesClasses, 116}, {DQ_MEFs, 117},              {DQ_Devoirs, 119},
      {DQ_Evaluations, 120},    {DQ_Absences, 121},           {DQ_Notes, 122},
      {DQ_Appreciations, 123},  {DQ_DocumentsJoints, 124},    {DQ_Sanctions, 126},
      {DQ_Retards, 127},        {DQ_Suivis, 128},             {DQ_Punitions, 129},
      {DQ_CahiersDeTextes, 130}, {DQ_Amenagements, 131},      {DQ_Validations, 132},
      {DQ_QCM, 0},              {DQ_Corriges, 0},             {DQ_Orientations, 0},
      {DQ_Stages, 0},           {DQ_Alerte, -1},              {DQ_AlerteExercice, -1},
  };
  // Not every kind has a count of its own: the two absence kinds of teachers and classes share
  // index 16, four kinds give 0, and DQ_Salles gives -1 although the card did read 105 for
  // CCI_Salles.
  for (const auto& c : cas) EXPECT_EQ(carte->GetDonneeQuantitative(c.Donnee), c.Attendu) << int(c.Donnee);
  EXPECT_EQ(carte->Compte(CCI_Salles), 105);
  EXPECT_EQ(carte->TexteCompte(CCI_Salles), u"105"_s);
}

TEST(CarteIdentite, LEcritureSuitLOrdreEtEcritToujoursLaVersionCourante) {
  QString comptes;
  for (int i = 0; i < NombreComptesCarteIdentite; ++i)
    comptes += u"<%1>%2</%1>"_s.arg(ElementCompteCarteIdentite(static_cast<TypeCompteCarteIdentite>(i))).arg(i);
  auto carte = Lire(Carte(u"<VERSION>Ancienne</VERSION><NOMBASEORIGINAL>College</NOMBASEORIGINAL>"_s + comptes));
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    // The formatter has a block of its own so that it is destroyed, with nothing left to write,
    // before the buffer is read.
    TFormateurXml formateur(&tampon, false);
    carte->SerialiserElements(&formateur, nullptr);
  }
  const QString texte = QString::fromUtf8(tampon.data());
  EXPECT_TRUE(texte.contains(u"<CARTEIDENTITE>"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"<VERSION>Millesime2018</VERSION>"_s)) << texte.toStdString();
  qsizetype position = texte.indexOf(u"<NOMBASEORIGINAL>College</NOMBASEORIGINAL>"_s);
  ASSERT_GT(position, texte.indexOf(u"<DATEECRITURE>"_s));
  ASSERT_GT(texte.indexOf(u"<DATEECRITURE>"_s), texte.indexOf(u"<DATECONSTRUCTION>"_s));
  for (int i = 0; i < NombreComptesCarteIdentite; ++i) {
    const QString element = ElementCompteCarteIdentite(static_cast<TypeCompteCarteIdentite>(i));
    // Each count must stand after the one before it. A missing element gives -1, which is below
    // any position found, so it fails here too.
    const qsizetype suivante = texte.indexOf(u"<%1>%2</%1>"_s.arg(element).arg(i));
    ASSERT_GT(suivante, position) << element.toStdString();
    position = suivante;
  }
}

TEST(CarteIdentite, TexteNombre) {
  // Only -1 becomes a dash; -2 is written as it is, and 1234 gets no thousands separator.
  EXPECT_EQ(TCarteIdentiteCP::TexteNombre(-1), u"-"_s);
  EXPECT_EQ(TCarteIdentiteCP::TexteNombre(0), u"0"_s);
  EXPECT_EQ(TCarteIdentiteCP::TexteNombre(-2), u"-2"_s);
  EXPECT_EQ(TCarteIdentiteCP::TexteNombre(1234), u"1234"_s);
}

TEST(DonneesQuantitatives, GroupesEtSelectionsParProduit) {
  // A kind is the bit of its own number: the masks hold kinds 0 to 7, then 8 and 12 to 17, then 18
  // to 35, which takes more than 32 bits.
  EXPECT_EQ(GroupeDonneesQuantitatives[0], 0xFFu);
  EXPECT_EQ(GroupeDonneesQuantitatives[1], 0x3F100u);
  EXPECT_EQ(GroupeDonneesQuantitatives[2], 0xFFFFC0000u);
  // 0x3F1FF is the first two groups whole, 0xFF | 0x3F100. 0x3FFFC007F is kinds 0 to 6 and 18 to
  // 33, so it leaves out kind 7 of the first group and kinds 34 and 35 of the third.
  EXPECT_EQ(SelectionDonneesQuantitativesProduit(ZKV_ORQ), 0x3F1FFu);
  EXPECT_EQ(SelectionDonneesQuantitativesProduit(ZKV_MERLUNE), 0x3FFFC007Fu);
  EXPECT_EQ(SelectionDonneesQuantitativesProduit(ZKV_MERLUNEPRIM), 0x3FFFC007Fu);
  EXPECT_EQ(SelectionDonneesQuantitativesProduit(ZKV_HQ), 0u);
  EXPECT_EQ(SelectionDonneesQuantitativesProduit(ZKV_NONASSIGNE), 0u);
  EXPECT_EQ(SelectionDonneesQuantitatives(nullptr), 0u);
  // Kinds 9 to 11 belong to no group.
  for (int groupe = 0; groupe < NombreGroupesDonneesQuantitatives; ++groupe)
    for (int genre : {9, 10, 11}) EXPECT_FALSE(ContientDonneeQuantitative(GroupeDonneesQuantitatives[groupe], genre));
  EXPECT_EQ(LibelleGroupeDonneesQuantitatives(0), u"Ressources"_s);
  EXPECT_EQ(LibelleGroupeDonneesQuantitatives(1), u"Données ORQ"_s);
  EXPECT_EQ(LibelleGroupeDonneesQuantitatives(2), u"Données MERLUNE"_s);
  EXPECT_EQ(LibelleGroupeDonneesQuantitatives(3), QString());
  EXPECT_EQ(LibelleDonneeQuantitative(DQ_ElevesArchives), u"Élèves archivés (MERLUNE)"_s);
  EXPECT_EQ(LibelleDonneeQuantitative(DQ_CoursEnEchec), u"Cours en echec"_s);
  EXPECT_EQ(LibelleDonneeQuantitative(DQ_AlerteExercice), u"Alertes (exercice)"_s);
}

}  // namespace
