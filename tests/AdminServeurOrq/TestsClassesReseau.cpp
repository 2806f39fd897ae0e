// Every class that a server sends, and every error that a server raises, is known to the meta-information registry
// once the console's start-up has run: a class the registry cannot create makes the whole answer unreadable ("Les
// méta-informations de nom … sont incomplètes ou manquantes."), and an error shows that message instead of its own.

#include "../Console/ConsoleEnregistreuse.h"

#include "Objets/MetaInfo.h"

#include <gtest/gtest.h>

namespace essai_console {
namespace {

// The classes that cross the wire with the servers, in the order the start-up declares them.
const char* const ClassesEchangees[] = {
    "TGestionDonneesAnnexesComposee", "TGestionDonneesAnnexesPreferencesLinguistiques", "TGestionDonneesAnnexesSession",
    "TResultatEnvoiMailServeur",      "TResultatEnvoiCourrier",        "TParametresDelegationWsFed",
    "TParametresDelegationSaml",      "TParametresDelegationEduConnect", "TParametresDelegationCas",
    "TParametresDelegationOidc",      "EExceptionDeconnexionClient",   "TDelegationCASAS",
    "TDelegationEduConnectAS",        "TDelegationWsFedAS",            "TDelegationSamlAS",
    "TDelegationOidcAS",              "TChiffreurAESSerialisable",
};

// The errors a server raises: insufficient rights, the extraction of a backup, an archive or a hosted file, the
// reading and writing of its files, a text that is not a duration.
const char* const ErreursServeur[] = {
    "EExceptionDroitsInsuffisants",
    "TErreurExtracteurArchiveInconnu",
    "TErreurExtracteurArchiveIdent",
    "TErreurExtracteurArchiveNumeroHebergement",
    "TErreurExtracteurVersionNonSupportee",
    "EExceptionNet",
    "EExceptionAbandonUtilisateur",
    "EExceptionLectureStream",
    "EExceptionLectureFichier",
    "EExceptionFormatFichierInconnu",
    "EExceptionFichierManquant",
    "EExceptionAbandonLecture",
    "EExceptionAbandonLectureVersionUlterieure",
    "EExceptionAbandonEcriture",
    "EExceptionEcritureFichier",
    "EExceptionEcritureFichierPhysique",
    "EExceptionEcritureDisqueNonPret",
    "EExceptionVerrouillageFichier",
    "EExceptionControlePostLecture",
    "EExceptionControlePreEcriture",
    "EExceptionAbandonPourRecuperationBackup",
    "EExceptionArretServeurNecessaire",
    "EExceptionArretClientNecessaire",
    "TErreurChaineEnDuree",
};

class ClassesReseauConsole : public ApplicationConsole {
 protected:
  // Those of the names that the registry cannot create by name once the start-up has run.
  template <size_t N>
  QStringList Inconnues(const char* const (&ANoms)[N]) {
    QStringList inconnues;
    bool bouclee = false;
    {
      TConsoleEnregistreuse application(FJournal, [&] {
        bouclee = true;
        const TVerrouMetaInfo verrou;
        for (const char* nom : ANoms) {
          const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom));
          if (!metaInfo || !Supports<IInstanciateur>(metaInfo)) inconnues << QString::fromLatin1(nom);
        }
      });
      application.Execute();
    }
    EXPECT_TRUE(bouclee) << FJournal.join(u'\n').toStdString();
    return inconnues;
  }
};

TEST_F(ClassesReseauConsole, LeDemarrageDeclareChaqueClasseEchangeeAvecLesServeurs) {
  EXPECT_EQ(Inconnues(ClassesEchangees).join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(ClassesReseauConsole, LeDemarrageDeclareChaqueErreurQueLeveUnServeur) {
  EXPECT_EQ(Inconnues(ErreursServeur).join(QStringLiteral(", ")).toStdString(), "");
}

}  // namespace
}  // namespace essai_console
