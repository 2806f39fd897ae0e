// Every class that a server sends, and every error that a server raises, is known to the meta-information registry
// once the console's start-up has run, with what the modules declare and install at start-up: a class the registry cannot create makes the whole answer unreadable ("Les
// méta-informations de nom … sont incomplètes ou manquantes."), and an error shows that message instead of its own.

#include "../Console/ConsoleEnregistreuse.h"

#include "Objets/MetaInfo.h"
#include "Objets/Note.h"
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Securite/ImplParametresDelegationOidc.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/ImplParametresDelegationWsFed.h"
#include "Serialisation/Parametres/Parametres.h"
#include "Texte/Dates/IntervalDateTime.h"
#include "Texte/Traces/TamponEvaluationsDebogueur.h"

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

// What the modules declare at start-up besides: the typed parameters and the result classes of the article streams.
const char* const ClassesDesModules[] = {
    "TParametreBooleen",          "TParametreByte",
    "TParametreBytes",            "TParametreCardinal",
    "TParametreDateTime",         "TParametreDomaine",
    "TParametreDouble",           "TParametreInt64",
    "TParametreInteger",          "TParametreIntegerDynArray",
    "TParametreString",           "EExceptionSerialisable",
    "EExceptionSerialisableAvecTitre", "EExceptionRendueSerialisable",
    "TResultatBase",              "TResultatBaseOperationTable",
    "TResultatBaseArticleInexistant", "TResultatBaseInfosIndex",
    "TResultatBaseCreationImpossible", "TResultatBaseModificationImpossible",
    "TResultatBaseSuppressionImpossible", "TResultatBaseArticleParDefaut",
    "TRapportVerificationListeNumeros",
};

// The interface names the modules declare at start-up: the shapes, the instanciators, the typed parameters and their
// links to their value types, the serialised descriptions of services, the alias commands.
const char* const InterfacesDesModules[] = {
    "IInstanciateurObjetSerialisable", "IFSTout", "IFSDonneesControle", "IFSPersistanceParametresBase",
    "IFSRollbackTransaction", "IFSFichierCommandes", "IFSPourTrace", "IFSElements", "IAvecMetaInfoTypeDonnee",
    "IAvecClasseParametre", "IInstanciateurArray", "IAvecMetaInfoTypeElements", "IAvecClasseArray",
    "IParametreBooleen", "IParametreByte", "IParametreBytes", "IParametreCardinal", "IParametreDateTime",
    "IParametreDomaine", "IParametreDouble", "IParametreInt64", "IParametreInteger", "IParametreIntegerDynArray",
    "IParametreString", "IFSSerialisationGeneriqueV1", "IFSSerialisationGeneriqueV1SousParametre",
    "IAvecAliasCommande", "IAliasCommande",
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

TEST_F(ClassesReseauConsole, LeDemarrageDeclareLesClassesDesModules) {
  EXPECT_EQ(Inconnues(ClassesDesModules).join(QStringLiteral(", ")).toStdString(), "");
}

// Each name is found, and each typed parameter is linked to its value type.
TEST_F(ClassesReseauConsole, LeDemarrageDeclareLesInterfacesDesModules) {
  QStringList inconnues;
  QStringList sansTypeValeur;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      const TVerrouMetaInfo verrou;
      for (const char* nom : InterfacesDesModules)
        if (!TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom))) inconnues << QString::fromLatin1(nom);
      for (const char* nom : ClassesDesModules)
        if (QByteArray(nom).startsWith("TParametre") &&
            !Supports<IAvecMetaInfoTypeDonnee>(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom))))
          sansTypeValeur << QString::fromLatin1(nom);
    });
    application.Execute();
  }
  EXPECT_EQ(inconnues.join(QStringLiteral(", ")).toStdString(), "");
  EXPECT_EQ(sansTypeValeur.join(QStringLiteral(", ")).toStdString(), "");
}

// The comparers that the start-up puts in place (strings by the user's locale, grades, date-interval arrays) are
// there: each may be replaced only once, so a second replacement is refused.
TEST_F(ClassesReseauConsole, LeDemarrageInstalleLesComparateursDesModules) {
  QStringList remplacables;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      const auto essayer = [&](const char* ANom, const auto& ARemplacer) {
        try {
          ARemplacer();
          remplacables << QString::fromLatin1(ANom);
        } catch (const ENotSupportedException&) {
        }
      };
      essayer("TypeListe<QString>", [] { TypeListe<QString>::DefinirComparateur(&ComparerChainesLocale); });
      essayer("TypeEnsemble<QString>", [] { TypeEnsemble<QString>::DefinirComparateur(&ComparerChainesLocale); });
      essayer("TypeListe<TypeNote>", [] { TypeListe<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare); });
      essayer("TypeEnsemble<TypeNote>",
              [] { TypeEnsemble<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare); });
      const auto intervalles = [](const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b) {
        return TCompareIntervalDateTimeDynArray(false).Compare(a, b);
      };
      essayer("TypeListe<TIntervalDatetimeDynArray>",
              [&] { TypeListe<TIntervalDatetimeDynArray>::DefinirComparateur(intervalles); });
      essayer("TypeEnsemble<TIntervalDatetimeDynArray>",
              [&] { TypeEnsemble<TIntervalDatetimeDynArray>::DefinirComparateur(intervalles); });
    });
    application.Execute();
  }
  EXPECT_EQ(remplacables.join(QStringLiteral(", ")).toStdString(), "");
}

// After the start-up, a set of date-interval arrays keeps them in the order of the installed comparer: each array
// taken in decreasing order of its intervals, then compared interval by interval, an empty array last, and an array
// that starts like another (once both are in that order) counted as the same.
TEST_F(ClassesReseauConsole, LesTableauxDIntervallesSeRangentSelonLeComparateurInstalle) {
  const auto I = [](double ADebut, double AFin) { return TypeIntervalDateTime::Create(ADebut / 24, AFin / 24); };
  QStringList ordre;
  bool doublonAccepte = true;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      const auto seul8a10 = TableauIntervalles({I(8, 10)}), seul9a10 = TableauIntervalles({I(9, 10)}),
                 seul8a11 = TableauIntervalles({I(8, 11)}), tot = TableauIntervalles({I(7, 8), I(6, 7)});
      TypeEnsemble<TIntervalDatetimeDynArray> ensemble;
      for (const auto& tableau : {TIntervalDatetimeDynArray(), seul9a10, seul8a11, seul8a10, tot})
        ensemble.Ajouter(tableau);
      // In decreasing order, [8-12, 9-10] starts with 9-10: the same as the array of 9-10 alone.
      doublonAccepte = ensemble.Ajouter(TableauIntervalles({I(8, 12), I(9, 10)}));
      for (int32_t i = 0; i < ensemble.Count(); ++i) {
        QStringList intervalles;
        for (const TypeIntervalDateTime& intervalle : ensemble[i])
          intervalles << QStringLiteral("%1-%2").arg(qRound(intervalle.DateDebut * 24)).arg(qRound(intervalle.DateFin * 24));
        ordre << QStringLiteral("[%1]").arg(intervalles.join(QLatin1Char(' ')));
      }
    });
    application.Execute();
  }
  EXPECT_FALSE(doublonAccepte);
  EXPECT_EQ(ordre.join(QLatin1Char(' ')).toStdString(), "[7-8 6-7] [8-10] [8-11] [9-10] []");
}

// The developers' evaluation buffer exists from the start: once the application has ended it has been freed, and a
// call says so.
TEST_F(ClassesReseauConsole, LeTamponDEvaluationsExisteDesLeDemarrage) {
  {
    TConsoleEnregistreuse application(FJournal, [] {});
    application.Execute();
  }
  try {
    TTamponEvaluationsDebogueur::AjouterEvaluation(QStringLiteral("texte"));
    ADD_FAILURE() << "le tampon n'existait pas au démarrage";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), QStringLiteral("Le tampon d'évaluations a déjà été détruit."));
  }
}

// A file-update manager that writes down the files it is given and counts its subscribers.
class TGestionnaireFichiersConsoleEssai : public TObjetInterfacable, public IGestionnaireMiseAjourFichiers {
  ORQ_INTERFACES(TGestionnaireFichiersConsoleEssai, TObjetInterfacable, IGestionnaireMiseAjourFichiers)

 public:
  TGestionnaireFichiersConsoleEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void EnregistrerFichier(const TGUID&, const QString& ANomFichier, const QString& AContenu) override {
    Fichiers << ANomFichier + u' ' + AContenu;
  }
  void SetUrl(const TGUID&, const QString&) override {}
  void SetUrls(const TGUID&, const QStringList&) override {}
  QString GetNomFichier(const TGUID&) override { return {}; }
  void Actualiser(const TGUID&) override {}
  void Retirer(const TGUID&) override {}
  void Abonner(INotifMiseAJourFichier*) override { ++Abonnes; }
  void Desabonner(INotifMiseAJourFichier*) override { --Abonnes; }
  QStringList Fichiers;
  int Abonnes = 0;
};

class TSourceMetadataConsoleEssai : public TObjetInterfacable, public ISourceMetadataDelegation {
  ORQ_INTERFACES(TSourceMetadataConsoleEssai, TObjetInterfacable, ISourceMetadataDelegation)

 public:
  TSourceMetadataConsoleEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetTexte() override { return QStringLiteral("metadata"); }
};

// What the slots of the SAML, WS-Federation and OpenID Connect settings hold goes to the settings that the
// instanciators the console declares at start-up make: each subscribes to the manager and hands it the source's
// text; the end of the application empties the slots.
TEST_F(ClassesReseauConsole, LesCollaborateursDesParametresDeDelegationLeurSontDonnesEtPartentALaFin) {
  const auto gestionnaire = CreerInterface<TGestionnaireFichiersConsoleEssai>();
  const IPtr<IGestionnaireMiseAjourFichiers> commeGestionnaire(gestionnaire.get());
  const IPtr<ISourceMetadataDelegation> source(CreerInterface<TSourceMetadataConsoleEssai>().get());
  TInstanciateurParametresDelegationSaml::DefinirCollaborateurs(source, commeGestionnaire);
  TInstanciateurParametresDelegationWsFed::DefinirCollaborateurs(source, commeGestionnaire);
  TInstanciateurParametresDelegationOidc::DefinirCollaborateurs(source, commeGestionnaire);
  constexpr TGUID id = TGUID::Litteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  int abonnes = 0;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      QList<IPtr<IParametresDelegationAuthentification>> parametres;
      for (const char* classe : {"TParametresDelegationSaml", "TParametresDelegationWsFed", "TParametresDelegationOidc"}) {
        // The entry's factory answers for its entry; its settings side is reached on the object itself.
        const IPtr<IInstanciateur> entree =
            Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(classe)));
        auto* instanciateur = dynamic_cast<IInstanciateurParametresDelegationAuthentification*>(entree.get());
        if (instanciateur) parametres << instanciateur->Instancier(id, QStringLiteral("Fournisseur"), id);
      }
      abonnes = gestionnaire->Abonnes;
    });
    application.Execute();
  }
  EXPECT_EQ(abonnes, 3);
  EXPECT_EQ(gestionnaire->Abonnes, 0);
  const QString texte = id.EnChaine();
  EXPECT_EQ(gestionnaire->Fichiers,
            (QStringList{QStringLiteral("saml_%1.xml metadata").arg(texte),
                         QStringLiteral("federationmetadata_%1.xml metadata").arg(texte),
                         QStringLiteral("oidc_%1.json metadata").arg(texte),
                         QStringLiteral("oidc_jwks_%1.json metadata").arg(texte)}));
  EXPECT_FALSE(TInstanciateurParametresDelegationSaml::GestionnaireFichiers());
  EXPECT_FALSE(TInstanciateurParametresDelegationSaml::SourceMetadata());
  EXPECT_FALSE(TInstanciateurParametresDelegationWsFed::GestionnaireFichiers());
  EXPECT_FALSE(TInstanciateurParametresDelegationWsFed::SourceMetadata());
  EXPECT_FALSE(TInstanciateurParametresDelegationOidc::GestionnaireFichiers());
  EXPECT_FALSE(TInstanciateurParametresDelegationOidc::SourceMetadata());
}

}  // namespace
}  // namespace essai_console
