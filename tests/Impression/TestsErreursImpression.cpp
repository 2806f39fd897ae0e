// Print errors: which are shown, how, and which are left to the caller; the font guard.

#include "Impression/ErreursImpression.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

using namespace outils_impression;

namespace {

// Passes each kind of print error to the common handler and compares its answer and the message
// boxes it opened with a table. An error is either handled, with or without a box, or left to the
// caller with no box at all. The other tests check the class families that catch clauses depend
// on, and the guard that puts a canvas font back when drawing fails.
TEST(ErreursImpression, TraiterMontreCeQueLUtilisateurDoitVoir) {
  struct TCas {
    const char* Nom;
    std::unique_ptr<Exception> Erreur;
    bool Traitee;
    QStringList Boites;  // "title|message"
  };
  std::vector<TCas> cas;
  cas.push_back({"interruption", std::make_unique<EExceptionImpressionInterruption>(), true, {}});
  cas.push_back({"aucune donnée", std::make_unique<EExceptionImpressionAucuneDonnee>(), true,
                 {"|Aucune donnée à imprimer !"}});
  cas.push_back({"espace vide", std::make_unique<EExceptionImpressionImpossibleEspace>(QString()), true,
                 {"Impression impossible !|Espace trop restreint sur la page."}});
  cas.push_back({"espace", std::make_unique<EExceptionImpressionImpossibleEspace>(QStringLiteral("Colonne trop large")),
                 true, {"Impression impossible !|Espace trop restreint sur la page.\r\nColonne trop large"}});
  // Handled without a box: a true result therefore does not mean that the user was told something.
  cas.push_back({"erreur d'élément", std::make_unique<EExceptionImpressionErreur>(QStringLiteral("x")), true, {}});
  cas.push_back({"sources refusées",
                 std::make_unique<EExceptionImpressionToutesSourcesIncompatibles>(
                     QStringList{QStringLiteral("Pas d'élève"), QStringLiteral("Pas de période")}),
                 true, {"|Aucune donnée à imprimer !\r\nPas d'élève\r\nPas de période"}});
  cas.push_back({"aucun destinataire", std::make_unique<EExceptionImpressionAucunDestinataireValide>(4), true,
                 {"|Aucun destinataire valide pour le type de sortie sélectionné (0/4)\r\nConsultez l'aperçu pour "
                  "plus de détails"}});
  // An error of the plain base class is returned to the caller, although it belongs to printing.
  cas.push_back({"bloc verrouillé",
                 std::make_unique<EExceptionImpression>(ErreursImpression_RS_BlocVerrouille.Texte()), false, {}});
  cas.push_back({"autre", std::make_unique<Exception>(QStringLiteral("ailleurs")), false, {}});
  cas.push_back({"abandon", std::make_unique<EAbortImpressionSource>(QString()), false, {}});
  for (const TCas& c : cas) {
    // Created anew for each case, so that one error's boxes are not counted with the next one's.
    const TEnregistrementBoites boites;
    EXPECT_EQ(TExceptionImpression::Traiter(*c.Erreur), c.Traitee) << c.Nom;
    EXPECT_EQ(boites.Textes(), c.Boites) << c.Nom;
    for (const TBoite& b : boites.Boites()) EXPECT_EQ(b.Genre, TypeGenreMessageSimple::gmsAlerte) << c.Nom;
  }
}

TEST(ErreursImpression, LesErreursDImpressionGardentLeurFamille) {
  EXPECT_EQ(EExceptionImpressionInterruption().Message(), "Interruption impression utilisateur");
  const EAbortImpressionSource source(QStringLiteral("refus"));
  // A handler written for EAbort must also catch a source's refusal.
  EXPECT_NE(dynamic_cast<const EAbort*>(&source), nullptr);
  const EExceptionImpressionAucunDestinataireValide destinataires(2);
  EXPECT_NE(dynamic_cast<const EExceptionImpressionAnnoncee*>(&destinataires), nullptr);
  // The class name must be that of the most derived class, not of its announced base.
  EXPECT_STREQ(destinataires.ClassName(), "EExceptionImpressionAucunDestinataireValide");
}

TEST(ErreursImpression, LaPoliceRevientApresUneErreur) {
  TPoliceCanevas police;
  police.Name = "Arial";
  police.SetSize(10);
  police.Style = TFontStyles{TFontStyle::fsItalic};
  const TPoliceCanevas avant = police;
  try {
    // The guard keeps the font as it is here, so it must be built before the first change. The
    // throw leaves the block, which destroys the guard before the catch clause runs, and the
    // comparison below then sees the resolution restored along with name, size and style.
    const TFontSauvegarde sauvegarde(police);
    police.Name = "Courier New";
    police.SetSize(30);
    police.Style = TFontStyles{TFontStyle::fsBold};
    police.PixelsPerInch = 600;
    throw EExceptionImpressionErreur(QStringLiteral("dessin en panne"));
  } catch (const EExceptionImpressionErreur&) {
  }
  EXPECT_EQ(police, avant);
}

}  // namespace
