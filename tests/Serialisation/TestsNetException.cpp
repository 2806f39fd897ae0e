#include "Serialisation/Tables/NetException.h"

#include "OutilsFlux.h"

namespace {

class NetException : public ::testing::Test {
 protected:
  void SetUp() override { DeclarerMetaInfoExceptionsNet(); }

  template <class E>
  static std::unique_ptr<E> Relire(const Exception& e) {
    std::unique_ptr<Exception> lue = LireExceptionReponse(EcrireExceptionReponse(e));
    auto* typee = dynamic_cast<E*>(lue.get());
    EXPECT_NE(typee, nullptr) << lue->ClassName();
    if (typee) lue.release();
    return std::unique_ptr<E>(typee);
  }
};

}  // namespace

TEST_F(NetException, AbandonLectureRelutCauseTitreEtMessage) {
  EExceptionAbandonLecture e(TypeCauseAbandonLecture::BaseClientNonConsultable);
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.Titre(), "Consultation de la base client impossible !");
  EXPECT_EQ(e.Message(), "Il vous manque le certificat \"Intervenant SAV\" pour lire des bases client !!!");
  auto lue = Relire<EExceptionAbandonLecture>(e);
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->Cause(), TypeCauseAbandonLecture::BaseClientNonConsultable);
  EXPECT_EQ(lue->Titre(), e.Titre());
  EXPECT_EQ(lue->Message(), e.Message());
}

TEST_F(NetException, LaCauseVoyageCommeUnEntierSigneDe32Bits) {
  TFluxEssai flux;
  EExceptionAbandonLecture e(TypeCauseAbandonLecture::ServiceWebRGPDInjoignable, QStringLiteral("m"));
  e.Serialiser(flux.Interface(), TFSTout::Classe());
  // Message (length 1, "m"), no result ("NIL"), then the cause on 4 bytes and the empty title.
  EXPECT_TRUE(flux.Octets().startsWith(QByteArray("\x01\x00\x00\x00m", 5)));
  EXPECT_TRUE(flux.Octets().endsWith(QByteArray("\x0C\x00\x00\x00\x00\x00\x00\x00", 8)));
}

struct CasCause {
  TypeCauseAbandonLecture Cause;
  const char* MessageInitial;
  const char* Titre;
  const char* Message;
  friend void PrintTo(const CasCause& c, std::ostream* os) { *os << "cause " << int(c.Cause) << " " << c.MessageInitial; }
};

class CausesAbandon : public ::testing::TestWithParam<CasCause> {};

TEST_P(CausesAbandon, TitreEtMessageSelonLaCause) {
  const CasCause& c = GetParam();
  EExceptionAbandonLecture e(c.Cause, QString::fromUtf8(c.MessageInitial));
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.Titre(), QString::fromUtf8(c.Titre));
  EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CausesAbandon,
    ::testing::Values(
        CasCause{TypeCauseAbandonLecture::ResterSilencieux, "", "", ""},
        CasCause{TypeCauseAbandonLecture::CausePreRenseignee, "déjà dit", "", "déjà dit"},
        CasCause{TypeCauseAbandonLecture::CausePreRenseignee, "", "Lecture de la base impossible",
                 "Lecture de ce fichier de données impossible !"},
        CasCause{TypeCauseAbandonLecture::PasDErreur, "x", "Lecture de la base impossible",
                 "Lecture de ce fichier de données impossible !"},
        CasCause{TypeCauseAbandonLecture::ErreurInconnue, "", "Lecture de la base impossible",
                 "Lecture de ce fichier de données impossible !"},
        CasCause{TypeCauseAbandonLecture::ServiceWebRGPDInjoignable, "",
                 "Consultation de la base client impossible !", "Service Web RGPD injoignable"},
        CasCause{static_cast<TypeCauseAbandonLecture>(5), "", "Lecture de la base impossible",
                 "Lecture de ce fichier de données impossible !"}),
    [](const ::testing::TestParamInfo<CasCause>& cas) { return std::to_string(cas.index); });

TEST_F(NetException, VersionUlterieureAvecCommandeDeMiseAJour) {
  EExceptionAbandonLectureVersionUlterieure e;
  e.FNomProduit = QStringLiteral("ORQ");
  e.FVersionLue = QStringLiteral("2026.1");
  e.FCommandeMAJ = true;
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.Titre(), "Mettez à jour ORQ !");
  EXPECT_EQ(e.Message(),
            "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2026.1 (Assistance > Mise à jour...)");
  EXPECT_TRUE(e.Message().endsWith(" (Assistance > Mise à jour...)"));
  e.FEnConsult = true;
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.Titre(), "Mettez à jour votre version de consultation de ORQ !");
}

TEST_F(NetException, VersionUlterieureRelueEtSesValeursSontDesArgumentsEchappes) {
  EExceptionAbandonLectureVersionUlterieure e;
  e.FNomProduit = QStringLiteral("%s%d");
  e.FVersionLue = QStringLiteral("<b>%0:s</b>");
  e.FURLSiteWeb = QStringLiteral("https://exemple.fr/telecharger?a=1&b=2");
  auto lue = Relire<EExceptionAbandonLectureVersionUlterieure>(e);
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->FURLSiteWeb, e.FURLSiteWeb);
  EXPECT_EQ(lue->FVersionLue, e.FVersionLue);
  EXPECT_EQ(lue->Cause(), TypeCauseAbandonLecture::VersionUlterieure);
  lue->DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(lue->Titre(), "Mettez à jour %s%d !");
  EXPECT_EQ(lue->Message(),
            "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de &lt;b&gt;%0:s&lt;/b&gt; "
            "(<a href=\"https://exemple.fr/telecharger?a=1&amp;b=2\">https://exemple.fr/telecharger?a=1&amp;b=2</a>)");
}

TEST_F(NetException, SeuleUneAdresseHttpsDevientUnLien) {
  for (const char* adresse : {"javascript:alert(1)", "http://exemple.fr", "file:///etc/passwd", "https://", "",
                              "https://moi:secret@exemple.fr/"}) {
    EExceptionAbandonLectureVersionUlterieure e;
    e.FVersionLue = QStringLiteral("1");
    e.FURLSiteWeb = QString::fromUtf8(adresse);
    e.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(e.Message(), "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 1") << adresse;
  }
}

TEST_F(NetException, UneCauseHorsDeLEnumerationEstRefuseeALaLecture) {
  TFluxEssai flux;
  EExceptionAbandonLecture e(TypeCauseAbandonLecture::ErreurInconnue);
  e.Serialiser(flux.Interface(), TFSTout::Classe());
  flux.Octets();
  flux.FOctets[flux.FOctets.size() - 8] = 14;
  flux.Relire();
  EExceptionAbandonLecture lue;
  EXPECT_THROW(lue.Deserialiser(flux.Interface(), TFSTout::Classe()), Exception);
}

TEST_F(NetException, LeNomDuFichierDeSauvegardeNeTraversePas) {
  EExceptionAbandonPourRecuperationBackup e(QStringLiteral("Récupération"), QStringLiteral("/data/base.bak"));
  auto lue = Relire<EExceptionAbandonPourRecuperationBackup>(e);
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->Message(), "Récupération");
  EXPECT_EQ(lue->NomFichierBackup(), "");
  EXPECT_FALSE(EcrireExceptionReponse(e).contains("base.bak"));
}

TEST_F(NetException, LesArretsNecessairesRemontentEtLesAutresNon) {
  EXPECT_TRUE(EstArretCommunication(EExceptionArretServeurNecessaire(QStringLiteral("arrêt"))));
  EXPECT_TRUE(EstArretCommunication(EExceptionArretClientNecessaire(QStringLiteral("arrêt"))));
  EXPECT_FALSE(EstArretCommunication(EExceptionLectureFichier(QStringLiteral("lecture"))));
  auto lue = Relire<EExceptionArretServeurNecessaire>(EExceptionArretServeurNecessaire(QStringLiteral("arrêt")));
  ASSERT_TRUE(lue);
  EXPECT_TRUE(EstArretCommunication(*lue));
}

TEST_F(NetException, ChaqueClasseDeclareeRevientAvecSaClasse) {
  EXPECT_STREQ(Relire<EExceptionEcritureDisqueNonPret>(EExceptionEcritureDisqueNonPret(QStringLiteral("d")))->ClassName(),
               "EExceptionEcritureDisqueNonPret");
  auto lue = Relire<EExceptionEcritureFichier>(EExceptionEcritureFichierPhysique(QStringLiteral("p")));
  ASSERT_TRUE(lue);
  EXPECT_STREQ(lue->ClassName(), "EExceptionEcritureFichierPhysique");
  EXPECT_EQ(lue->Message(), "p");
  // A result carried by the exception gives its message.
  auto avecResultat = Relire<EExceptionNet>(EExceptionLectureStream(
      IPtr<IResultat>(static_cast<TResultat*>(Creer<TErreur>(QStringLiteral("flux illisible"))))));
  ASSERT_TRUE(avecResultat);
  EXPECT_EQ(avecResultat->Message(), "flux illisible");
  ASSERT_TRUE(avecResultat->Resultat());
}
