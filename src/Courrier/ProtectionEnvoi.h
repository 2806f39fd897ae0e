#pragma once
// The send safeguard: when mail goes out from one of the maker's own accounts, every recipient outside the
// maker's mail domains either stops the batch (strict) or is submitted to the user (case by case). A recipient
// counts as inside only by the domain of its address, never by its display name.

#include "Courrier/MethodeEnvoiEMail.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <QStringList>

ORQ_TEXTE(ProtectionEnvoiCasParCas_RS_ConfirmationEnvoi_S,
          "Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : %s")
ORQ_TEXTE(ProtectionEnvoiCasParCas_RS_TitreConfirmationEnvoi,
          "Message interne : confirmation d'envoi de courriers électroniques à des adresses hors Talmeo")

// Whether the domain of an address (after its last "@") is one of the maker's own, case ignored as DNS ignores it.
// Only the whole domain counts: a display name or a longer domain holding one of ours ("x@talmeo.fr.ailleurs.com")
// would otherwise let a mail out without consent.
bool EstAdresseInterne(const QString& AAdresse);

class TProtectionEnvoi : public TObjetInterfacable, public IProtectionEnvoi {
  ORQ_INTERFACES(TProtectionEnvoi, TObjetInterfacable, IProtectionEnvoi)

 public:
  explicit TProtectionEnvoi(bool AStricte);

  // The display forms of the outside recipients of all the mails, sorted and each once, refuse the batch when
  // strict, or go to ConfirmerEnvoiHorsDomaines.
  bool EnvoiAutorise() override;
  void SetCourriers(const QList<TCourrierHtml*>* ACourriers) override;

  // Decides on the outside recipients when not strict; this base lets them go.
  virtual bool ConfirmerEnvoiHorsDomaines(const QStringList& ADestinataires);

 private:
  QList<TCourrierHtml*> FCourriers;
  bool FStricte;
};

class TInstanciateurProtectionEnvoi : public TObjetInterfacable, public IInstanciateurProtectionEnvoi {
  ORQ_INTERFACES(TInstanciateurProtectionEnvoi, TObjetInterfacable, IInstanciateurProtectionEnvoi)

 public:
  TInstanciateurProtectionEnvoi() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  // A safeguard only for a sender account of the maker's domains.
  IPtr<IProtectionEnvoi> CreerProtection(const TypeParametresSmtp& AParametres) override;
  // A strict safeguard.
  virtual IPtr<IProtectionEnvoi> CreerProtectionEnvoi();
};

// Asks the user about the outside recipients.
class TProtectionEnvoiCasParCas : public TProtectionEnvoi {
  ORQ_CLASSE(TProtectionEnvoiCasParCas, TProtectionEnvoi)

 public:
  TProtectionEnvoiCasParCas() : TProtectionEnvoi(false) {}
  // Only OK sends; cancel, the close box or no message service refuse.
  bool ConfirmerEnvoiHorsDomaines(const QStringList& ADestinataires) override;
};

class TInstanciateurProtectionEnvoiCasParCas : public TInstanciateurProtectionEnvoi {
  ORQ_CLASSE(TInstanciateurProtectionEnvoiCasParCas, TInstanciateurProtectionEnvoi)

 public:
  IPtr<IProtectionEnvoi> CreerProtectionEnvoi() override;
};

// The console's manager, as start-up registers it: the standard converters, the case-by-case safeguard and, when the
// wait service is registered, the builder of the asynchronous SMTP method; other builders may be added afterwards.
IPtr<IGestionnaireMethodeEnvoiEMail> CreerGestionnaireMethodeEnvoiEMailConsole();
