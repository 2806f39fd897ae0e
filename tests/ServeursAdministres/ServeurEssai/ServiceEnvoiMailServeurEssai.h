#pragma once
// The Orq test server's mail-sending service: its sending information, whether it may send, and its sending journal
// of TResultatEnvoiCourrier entries, kept in a real journal in a folder of its own. Test equipment only.

#include "ServeurEssai/ServiceConfigurationSMTPEssai.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"

#include <QJsonArray>

namespace serveur_essai {

class TServiceEnvoiMailServeurEssai : public TObjetInterfacable, public IServiceEnvoiMailServeur {
  ORQ_INTERFACES(TServiceEnvoiMailServeurEssai, TObjetInterfacable, IServiceEnvoiMailServeur)

 public:
  explicit TServiceEnvoiMailServeurEssai(TEtatConfigurationSmtpEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override;
  bool PermetEnvoi() override;
  QString GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) override;

 private:
  TEtatConfigurationSmtpEssai* FEtat;
};

// One entry of the sending journal, of these categories.
void AjouterAuJournalEnvoiEssai(TEtatConfigurationSmtpEssai& AEtat, const QStringList& ACategories,
                                const IPtr<TResultatEnvoiCourrier>& AEntree);

// The member "journalEnvoi" of "configSmtp": [{"envoyes", "echecs", "destinataires": [...], "erreurs": [...],
// "categorie" ("HIST" by default), "genre", "ident"}…]. Raises a French error on a malformed entry.
void AppliquerScenarioJournalEnvoiEssai(const QJsonArray& AEntrees, TEtatConfigurationSmtpEssai& AEtat);

}  // namespace serveur_essai
