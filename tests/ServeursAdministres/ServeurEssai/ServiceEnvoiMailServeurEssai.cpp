/*
 * Answers the mail-sending service from a TEtatConfigurationSmtpEssai and fills the sending
 * journal that this service reads back. Each service method notes its call in Appels, then answers
 * from the state. The scenario loader turns each JSON entry into a result and hands it to
 * AjouterAuJournalEnvoiEssai, which creates the journal at the first entry.
 */
#include "ServeurEssai/ServiceEnvoiMailServeurEssai.h"

#include <QJsonObject>

namespace serveur_essai {

TypeInfosEnvoiMailServeur TServiceEnvoiMailServeurEssai::GetInfosEnvoiMailServeur() {
  FEtat->Appels << QStringLiteral("GetInfosEnvoiMailServeur");
  return FEtat->Infos;
}

bool TServiceEnvoiMailServeurEssai::PermetEnvoi() {
  FEtat->Appels << QStringLiteral("PermetEnvoi");
  return FEtat->EnvoiServeurPossible;
}

// The call is noted with its categories joined by commas: HIST and ERR at index 2 give "GetJournal
// HIST,ERR 2".
QString TServiceEnvoiMailServeurEssai::GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) {
  const QStringList categories(ACategories.begin(), ACategories.end());
  FEtat->Appels << QStringLiteral("GetJournal %1 %2").arg(categories.join(u','), QString::number(AIndiceJournal));
  // A set text wins even when it is empty; with neither text nor journal, the answer is an empty
  // string.
  if (FEtat->TexteJournalEnvoi) return *FEtat->TexteJournalEnvoi;
  return FEtat->JournalEnvoi ? FEtat->JournalEnvoi->GetPageXml(categories, AIndiceJournal) : QString();
}

void AjouterAuJournalEnvoiEssai(TEtatConfigurationSmtpEssai& AEtat, const QStringList& ACategories,
                                const IPtr<TResultatEnvoiCourrier>& AEntree) {
  // The folder is kept in the state beside the journal because QTemporaryDir deletes its directory
  // when destroyed.
  if (!AEtat.JournalEnvoi) {
    AEtat.DossierJournalEnvoi = std::make_shared<QTemporaryDir>();
    AEtat.JournalEnvoi = IPtr<IAdminJournalEvenement>(
        CreerInterface<TAdminServeurJournalEvenement>(AEtat.DossierJournalEnvoi->path(), QString(),
                                                      QStringLiteral("JournalEnvoiMails"),
                                                      QStringLiteral("JournalEnvoiMails_%d.xml"),
                                                      QStringLiteral("JournalEnvoiMails.xml"))
            .get());
  }
  AEtat.JournalEnvoi->AjouterEvenementObjet(ACategories, AEntree->EstErreur() ? 1 : 0,
                                            Supports<IEvenementJournal>(IPtr<IResultatEnvoiCourrierServeur>(AEntree)));
}

void AppliquerScenarioJournalEnvoiEssai(const QJsonArray& AEntrees, TEtatConfigurationSmtpEssai& AEtat) {
  DeclarerMetaInfoResultatsEnvoiMailServeur();
  for (const QJsonValue& valeur : AEntrees) {
    const QJsonObject entree = valeur.toObject();
    // The default of -1 makes an absent or non-integer count fail the same test as a negative one;
    // 0 is accepted.
    if (!valeur.isObject() || entree.value(QStringLiteral("envoyes")).toInt(-1) < 0 ||
        entree.value(QStringLiteral("echecs")).toInt(-1) < 0)
      throw Exception(QStringLiteral("Entrée du journal d'envoi du scénario illisible."));
    TypeComptesEnvoiMail comptes;
    comptes.NbEnvoyes = entree.value(QStringLiteral("envoyes")).toInt();
    comptes.NbEchecs = entree.value(QStringLiteral("echecs")).toInt();
    for (const QJsonValue& destinataire : entree.value(QStringLiteral("destinataires")).toArray())
      comptes.DestinatairesEnEchec.insert(destinataire.toString());
    const auto resultat = CreerInterface<TResultatEnvoiCourrier>(
        static_cast<uint8_t>(entree.value(QStringLiteral("genre")).toInt()),
        entree.value(QStringLiteral("ident")).toInt(), std::move(comptes));
    for (const QJsonValue& erreur : entree.value(QStringLiteral("erreurs")).toArray())
      resultat->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(erreur.toString()))));
    // An absent category, or one that is not a string, files the entry under HIST.
    AjouterAuJournalEnvoiEssai(AEtat, {entree.value(QStringLiteral("categorie")).toString(QStringLiteral("HIST"))},
                               resultat);
  }
}

}  // namespace serveur_essai
