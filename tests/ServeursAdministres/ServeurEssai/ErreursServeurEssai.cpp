/*
 * Turns a scenario's error name into either the message to expect or the exception to throw. Two
 * names have fixed texts and their own exception classes; the others go through a result object,
 * which supplies both the text and the exception. Since both paths start from the same constants
 * and the same results, the expected message and the raised error stay in step.
 */
#include "ServeurEssai/ErreursServeurEssai.h"

#include "Application/Fichiers/ErreursExtractionArchive.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Serialisation/Formateurs/FormateurDuree.h"
#include "Serialisation/Tables/NetException.h"

#include <memory>

namespace serveur_essai {

namespace {

const QString TexteDroitsInsuffisants = QStringLiteral("Vos droits ne permettent pas de consulter les utilisateurs connectés.");
const QString TexteLectureFichier = QStringLiteral("Le fichier « Journal.xi » est illisible.");
const QString ChaineDuree = QStringLiteral("12h75");
const TypeVersion VersionGeneration{2026, 1, 0, 0};
const TypeVersion VersionHebergee{2025, 1, 0, 0};

// The error as a result of the server's operation.
IPtr<IResultat> ResultatErreur(const QString& ANom) {
  // The callers handle "droitsInsuffisants" and "lectureFichier" themselves before coming here, so
  // those two names, like unknown ones, give null.
  if (ANom == u"archiveCorrompue") return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveInconnu>()));
  if (ANom == u"archiveAutreBase") return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveIdent>()));
  if (ANom == u"archiveHebergement")
    return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveNumeroHebergement>()));
  if (ANom == u"archiveVersion")
    return IPtr<IResultat>(
        IPtr<TResultat>(CreerInterface<TErreurExtracteurVersionNonSupportee>(VersionGeneration, VersionHebergee)));
  if (ANom == u"chaineEnDuree") return IPtr<IResultat>(TErreurChaineEnDuree::Creer(ChaineDuree));
  return nullptr;
}

}  // namespace

// A new name needs an entry here and a branch below: in ResultatErreur, or in both the message and
// the raising functions.
QStringList NomsErreursServeurEssai() {
  return {QStringLiteral("droitsInsuffisants"), QStringLiteral("archiveCorrompue"), QStringLiteral("archiveAutreBase"),
          QStringLiteral("archiveHebergement"), QStringLiteral("archiveVersion"),   QStringLiteral("lectureFichier"),
          QStringLiteral("chaineEnDuree")};
}

QString MessageErreurServeurEssai(const QString& ANom) {
  if (ANom == u"droitsInsuffisants") return TexteDroitsInsuffisants;
  if (ANom == u"lectureFichier") return TexteLectureFichier;
  const IPtr<IResultat> resultat = ResultatErreur(ANom);
  // An unknown name gives an empty text here, whereas LeverErreurServeurEssai throws for it.
  return resultat ? resultat->GetTexte() : QString();
}

void LeverErreurServeurEssai(const QString& ANom) {
  if (ANom == u"droitsInsuffisants") throw EExceptionDroitsInsuffisants(TexteDroitsInsuffisants);
  if (ANom == u"lectureFichier") throw EExceptionLectureFichier(TexteLectureFichier);
  if (const IPtr<IResultat> resultat = ResultatErreur(ANom)) {
    // The exception object made by the result belongs to this function, and the unique_ptr frees
    // it as the stack unwinds. Should Raise ever return, the throw below would still keep the
    // [[noreturn]] promise.
    const std::unique_ptr<EResultat> exception(resultat->CreerException());
    exception->Raise();
  }
  throw Exception(QStringLiteral("Erreur du scénario inconnue : ") + ANom);
}

}  // namespace serveur_essai
