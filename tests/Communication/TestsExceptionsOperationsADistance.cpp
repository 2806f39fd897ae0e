// The exceptions of remote file operations and of a client's disconnection: their bytes and the classes they
// come back as.

#include "Communication/ExceptionDeconnexionClient.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"

#include <gtest/gtest.h>

namespace {

// The result is held through the base class; a caller that wants the fields of the derived class
// has to cast it.
std::unique_ptr<Exception> AllerRetour(const std::exception& e) { return LireExceptionReponse(EcrireExceptionReponse(e)); }

// The length is taken from memory as it stands, so it comes out lowest byte first on a
// little-endian machine. fromRawData does not copy, but the concatenation builds the returned
// array while taille is still alive.
QByteArray Chaine(const QByteArray& utf8) {
  const auto taille = static_cast<uint32_t>(utf8.size());
  return QByteArray::fromRawData(reinterpret_cast<const char*>(&taille), 4) + utf8;
}

TEST(ExceptionsOperationsADistance, LesTroisClassesSontDeclarees) {
  DeclarerMetaInfoExceptionGestionFichierADistance();
  DeclarerMetaInfoExceptionDeconnexionClient();
  for (const char* nom : {"EExceptionGestionFichierADistance", "EExceptionGFADDemandeEnregistrerSous",
                          "EExceptionDeconnexionClient"}) {
    // Both declaration calls together must make the three classes reachable by name, each with
    // meta information able to create an instance.
    const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom));
    ASSERT_TRUE(metaInfo) << nom;
    EXPECT_TRUE(Supports<IInstanciateur>(metaInfo)) << nom;
  }
}

TEST(ExceptionsOperationsADistance, LaDeconnexionGardeMessageModeEtTitre) {
  DeclarerMetaInfoExceptionDeconnexionClient();
  const EExceptionDeconnexionClient e(QStringLiteral("Vous êtes déconnecté."),
                                      TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur, QStringLiteral("Serveur"));
  const QByteArray octets = EcrireExceptionReponse(e);
  // The class name in capitals, the message, the mode on a single byte, then the title.
  EXPECT_EQ(octets, Chaine("EEXCEPTIONDECONNEXIONCLIENT") + Chaine("Vous êtes déconnecté.") + '\x03' + Chaine("Serveur"));
  const auto lue = LireExceptionReponse(octets);
  const auto* deconnexion = dynamic_cast<const EExceptionDeconnexionClient*>(lue.get());
  ASSERT_TRUE(deconnexion) << lue->ClassName();
  EXPECT_EQ(deconnexion->Message(), e.Message());
  EXPECT_EQ(deconnexion->ModeDeconnexion(), TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur);
  EXPECT_EQ(deconnexion->Titre(), "Serveur");

  // A mode the console does not name is kept as it came.
  const auto inconnu = AllerRetour(
      EExceptionDeconnexionClient(QString(), static_cast<TypeModeDeconnexionApplicatif>(200), QString()));
  // The cast is to a reference, so an exception that came back as another class would raise
  // std::bad_cast here instead of giving a null pointer. The value 200 still fits the mode's
  // single byte.
  EXPECT_EQ(static_cast<int>(dynamic_cast<const EExceptionDeconnexionClient&>(*inconnu).ModeDeconnexion()), 200);
}

TEST(ExceptionsOperationsADistance, LaDemandeEnregistrerSousEstUneErreurDeFichierADistance) {
  DeclarerMetaInfoExceptionGestionFichierADistance();
  const QByteArray fichier = EcrireExceptionReponse(
      EExceptionGestionFichierADistance(QStringLiteral("Accès refusé"), QStringLiteral("Sauvegarde")));
  EXPECT_EQ(fichier, Chaine("EEXCEPTIONGESTIONFICHIERADISTANCE") + Chaine("Accès refusé") + Chaine("Sauvegarde"));

  const QByteArray demande = EcrireExceptionReponse(
      EExceptionGFADDemandeEnregistrerSous(QStringLiteral("Le fichier existe."), QStringLiteral("Enregistrer sous")));
  try {
    // The exception is raised with its real class, while the handler names only the base class.
    // Code that handles remote file errors thus also receives the save-as request, and catching by
    // reference keeps the derived part for the checks below.
    LeverExceptionReponse(demande);
    FAIL() << "rien n'a été levé";
  } catch (const EExceptionGestionFichierADistance& e) {
    EXPECT_STREQ(e.ClassName(), "EExceptionGFADDemandeEnregistrerSous");
    EXPECT_TRUE(dynamic_cast<const EExceptionGFADDemandeEnregistrerSous*>(&e));
    EXPECT_EQ(e.Message(), "Le fichier existe.");
    EXPECT_EQ(e.Titre(), "Enregistrer sous");
  }
}

}  // namespace
