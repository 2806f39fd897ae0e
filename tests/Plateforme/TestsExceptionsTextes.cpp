#include "Plateforme/Exceptions.h"
#include "Plateforme/Fautes.h"
#include "Plateforme/TextesUtilisateur.h"
#include "support/Fautes.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <memory>

ORQ_TEXTE(TestsTextes_RS_Bonjour_S, "Bonjour %s !")

namespace {

ORQ_EXCEPTION(EExempleDerivee, EConvertError)

TEST(Exceptions, GardentLeurClasseQuandOnLesRelance) {
  const std::unique_ptr<Exception> copie(EExempleDerivee(QStringLiteral("échec")).Clone());
  EXPECT_STREQ(copie->ClassName(), "EExempleDerivee");
  try {
    copie->Raise();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.ClassName(), "EExempleDerivee");
    EXPECT_EQ(e.Message(), QStringLiteral("échec"));
    EXPECT_STREQ(e.what(), "échec");
    return;
  }
  ADD_FAILURE() << "l'exception relancée n'a pas gardé sa classe";
}

TEST(Exceptions, PortentLesTextesDeLaBibliothequeDExecution) {
  EXPECT_EQ(EAbort().Message(), QStringLiteral("Opération abandonnée"));
  EXPECT_EQ(ERangeError().Message(), QStringLiteral("Erreur de vérification d'étendue"));
  EXPECT_EQ(Exception(QStringLiteral("%s (%d)"), {"x", 3}).Message(), QStringLiteral("x (3)"));
  // The stream errors read as the formatters write them.
  EXPECT_EQ(QString::fromUtf16(RtlTextes::ErreurLectureFlux), QStringLiteral("Erreur de lecture du flux"));
  EXPECT_EQ(QString::fromUtf16(RtlTextes::ErreurEcritureFlux), QStringLiteral("Erreur d'écriture dans le flux"));
  try {
    LeverDoublonsNonAutorises();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Doublons non autorisés"));
  }
}

TEST(Fautes, VontAuGestionnaireInstalle) {
  TEnregistreurFautes fautes;
  SignalerFaute(Exception(QStringLiteral("perdu")));
  EXPECT_EQ(fautes.Messages(), QStringList{QStringLiteral("perdu")});
}

TEST(TextesUtilisateur, SontRecensesParNomEtTraduisibles) {
  const TTexteUtilisateur* texte = TRegistreTextesUtilisateur::Chercher(u"TestsTextes_RS_Bonjour_S");
  ASSERT_EQ(texte, &TestsTextes_RS_Bonjour_S);
  EXPECT_EQ(Format(TestsTextes_RS_Bonjour_S, {"Anne"}), QStringLiteral("Bonjour Anne !"));

  EXPECT_TRUE(TRegistreTextesUtilisateur::DefinirTraduction(u"TestsTextes_RS_Bonjour_S", QStringLiteral("Hello %s!")));
  EXPECT_EQ(Format(TestsTextes_RS_Bonjour_S, {"Anne"}), QStringLiteral("Hello Anne!"));
  TRegistreTextesUtilisateur::EffacerTraductions();
  EXPECT_EQ(QString(TestsTextes_RS_Bonjour_S), QStringLiteral("Bonjour %s !"));
  EXPECT_FALSE(TRegistreTextesUtilisateur::DefinirTraduction(u"Inconnu_RS_X", QStringLiteral("x")));
}

// The names are found from the first search on; a text registered later (a module opened during the run) is
// found as well, and of two texts of the same name the last registered answers.
TEST(TextesUtilisateur, UnTexteRecenseApresUneRechercheEstTrouveSousSonNom) {
  ASSERT_EQ(TRegistreTextesUtilisateur::Chercher(u"TestsTextes_RS_Bonjour_S"), &TestsTextes_RS_Bonjour_S);
  static const TTexteUtilisateur tardif{"TestsTextes_RS_Tardif", u"tard"};
  EXPECT_EQ(TRegistreTextesUtilisateur::Chercher(u"TestsTextes_RS_Tardif"), &tardif);
  static const TTexteUtilisateur doublon{"TestsTextes_RS_Tardif", u"doublon"};
  EXPECT_TRUE(TRegistreTextesUtilisateur::DefinirTraduction(u"TestsTextes_RS_Tardif", QStringLiteral("traduit")));
  EXPECT_EQ(QString(doublon), QStringLiteral("traduit"));
  EXPECT_EQ(QString(tardif), QStringLiteral("tard"));
  TRegistreTextesUtilisateur::EffacerTraductions();
}

}  // namespace

#include "Plateforme/ErreursSysteme.h"

#include <cerrno>

namespace {

// The system's texts follow the machine's locale: a user reads the connection errors in French, without the
// system's English text and whatever the locale.
TEST(ErreursSysteme, LesTextesDesErreursCourantesSontEnFrancais) {
  struct TCas {
    int Code;
    const char* Texte;
  };
  const TCas cas[] = {
      {ECONNREFUSED, "Connexion refusée"},          {ETIMEDOUT, "Délai de connexion dépassé"},
      {EHOSTUNREACH, "Hôte inaccessible"},          {ENETUNREACH, "Réseau inaccessible"},
      {ECONNRESET, "Connexion réinitialisée par le correspondant"},
      {EPIPE, "Tube rompu"},                        {EACCES, "Permission refusée"},
      {ENOENT, "Fichier ou dossier inexistant"},    {EADDRINUSE, "Adresse déjà utilisée"},
  };
  for (const TCas& c : cas) EXPECT_EQ(TexteErreurSysteme(c.Code), QString::fromUtf8(c.Texte)) << c.Code;
  // A code without a text of its own gives its number.
  EXPECT_EQ(TexteErreurSysteme(EDOM), QStringLiteral("Erreur système %1").arg(EDOM));
}

}  // namespace
