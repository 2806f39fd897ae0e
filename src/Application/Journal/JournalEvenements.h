#pragma once
// The program's notable events in the system's event journal (the systemd journal), and the journal's viewer on
// request. The common application layer registers one under IJournalEvenements.
//
// One event: the message is the category, the first text and the second text, each followed by CR LF; its
// identifier is 10 for the category "Application" (exactly), 1 otherwise; its type follows the priority text
// (the texts below, compared exactly; any other text is an error). The source is named after the executable and
// the application's version label ("AdminServeurOrq 2025"); it is registered by the first event, and a refused
// registration or event is silent.

#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Texte/Traces/EventLogger.h"

#include <QString>
#include <memory>

ORQ_TEXTE(I_JournalEvenements_RS_PrioriteInfo, "Informations")
ORQ_TEXTE(I_JournalEvenements_RS_PrioriteWarning, "Avertissement")
ORQ_TEXTE(I_JournalEvenements_RS_PrioriteErreur, "Anomalie")
ORQ_TEXTE(I_JournalEvenements_RS_PrioriteSuccesSecurite, "SuccesSecurite")
ORQ_TEXTE(I_JournalEvenements_RS_PrioriteEchecSecurite, "EchecSecurite")

struct IJournalEvenements : IInterface {
  ORQ_INTERFACE(IJournalEvenements, IInterface, "{BE4C30A3-9420-45EA-9283-8518D5A630CE}")
  virtual void Ecrire(const QString& categorie, const QString& priorite, const QString& texte1,
                      const QString& texte2) = 0;
  // Opens the journal's viewer; true when it was launched (a launch that fails raises).
  virtual bool AfficherObservateur() = 0;
};

// The identifier and type of an event of that category and priority.
uint32_t IdentifiantEvenementJournal(const QString& categorie);
uint32_t TypeEvenementJournal(const QString& priorite);

class TJournalEvenementsWindows : public TObjetInterfacable, public IJournalEvenements {
  ORQ_INTERFACES(TJournalEvenementsWindows, TObjetInterfacable, IJournalEvenements)

 public:
  // cheminExecutable: the program's own when empty. Without a sink the systemd journal receives the events.
  TJournalEvenementsWindows(const IPtr<IInformationApplication>& informationApplication,
                            const IPtr<ISortieEvenementsSysteme>& sortie = nullptr,
                            const QString& cheminExecutable = QString());

  void Ecrire(const QString& categorie, const QString& priorite, const QString& texte1,
              const QString& texte2) override;
  bool AfficherObservateur() override;

  const QString& NomSource() const { return FJournal->NomSource(); }

 private:
  std::unique_ptr<TEventLogger> FJournal;
};
