/*
 * Decides whether a batch of mails may leave, by looking at the address domain of the recipients.
 * An instantiator creates a safeguard only when the sender's own address is internal; SetCourriers
 * then hands it the batch and EnvoiAutorise gives the verdict. A strict safeguard refuses at the
 * first outside recipient, while the other kind gathers them and leaves the decision to the
 * virtual ConfirmerEnvoiHorsDomaines, which the case-by-case class answers with a message box. The
 * last function wires that variant into the mail-sending manager.
 */
#include "Courrier/ProtectionEnvoi.h"

#include "Courrier/CourrierHtml.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Objets/DictionnaireExtensions.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <algorithm>

// The compared slice starts at the last "@" and includes it, so an entry of the domain list can
// match only if it begins with "@" too. An address without "@" counts as outside.
bool EstAdresseInterne(const QString& AAdresse) {
  const qsizetype arobase = AAdresse.lastIndexOf(u'@');
  if (arobase < 0) return false;
  const QStringView domaine = QStringView(AAdresse).mid(arobase);
  for (const char16_t* interne : DomainesMailInternesParDefaut)
    if (domaine.compare(QStringView(interne), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// --- TProtectionEnvoi

TProtectionEnvoi::TProtectionEnvoi(bool AStricte)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FStricte(AStricte) {}

// Copies the list but not the mails it points to, so these must stay alive until EnvoiAutorise has
// run. A null list empties the batch, which is then allowed.
void TProtectionEnvoi::SetCourriers(const QList<TCourrierHtml*>* ACourriers) {
  if (ACourriers) FCourriers = *ACourriers;
  else FCourriers.clear();
}

bool TProtectionEnvoi::EnvoiAutorise() {
  QStringList horsDomaines;
  for (const TCourrierHtml* courrier : FCourriers)
    for (const TypeNomsEtAdressesEMail& liste : courrier->Destinataires())
      for (const TypeNomEtAdresseEMail& destinataire : liste) {
        if (EstAdresseInterne(destinataire.Adresse)) continue;
        if (FStricte) return false;
        horsDomaines.append(static_cast<QString>(destinataire));
      }
  if (horsDomaines.isEmpty()) return true;
  // std::unique removes only neighbouring equals, hence the sort: b, a, b becomes a, b, b, then a,
  // b. Display forms are compared, so one address under two names stays listed twice.
  std::sort(horsDomaines.begin(), horsDomaines.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
  horsDomaines.erase(std::unique(horsDomaines.begin(), horsDomaines.end()), horsDomaines.end());
  return ConfirmerEnvoiHorsDomaines(horsDomaines);
}

bool TProtectionEnvoi::ConfirmerEnvoiHorsDomaines(const QStringList&) { return true; }

// --- TInstanciateurProtectionEnvoi

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtection(const TypeParametresSmtp& AParametres) {
  // A null result means that no safeguard applies to this sender.
  if (!EstAdresseInterne(AParametres.GetInfoExpediteur().NomEtAdresse.Adresse)) return nullptr;
  return CreerProtectionEnvoi();
}

// Derived instantiators override this method alone, so the sender test in CreerProtection stays
// common to them.
IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtectionEnvoi() {
  return IPtr<IProtectionEnvoi>(CreerInterface<TProtectionEnvoi>(true));
}

// --- Case by case

bool TProtectionEnvoiCasParCas::ConfirmerEnvoiHorsDomaines(const QStringList& ADestinataires) {
  const int32_t reponse = MessageSimple(
      true, Format(ProtectionEnvoiCasParCas_RS_ConfirmationEnvoi_S, {ADestinataires.join(QStringLiteral(", "))}),
      ProtectionEnvoiCasParCas_RS_TitreConfirmationEnvoi, TypeGenreMessageSimple::gmsQuestion,
      {TypeBoutonMessageSimple::bmsAnnuler, TypeBoutonMessageSimple::bmsOK}, nullptr, false, true, 0, {});
  return reponse == mrOk;
}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoiCasParCas::CreerProtectionEnvoi() {
  return IPtr<IProtectionEnvoi>(CreerInterface<TProtectionEnvoiCasParCas>());
}

IPtr<IGestionnaireMethodeEnvoiEMail> CreerGestionnaireMethodeEnvoiEMailConsole() {
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire(CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>(CreerInterface<TInstanciateurProtectionEnvoiCasParCas>())));
  // The console's own SMTP client, on its thread, the calling thread kept alive by the wait service.
  if (const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true))
    gestionnaire->AjouterConstructeur(
        IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(attente)));
  return gestionnaire;
}
