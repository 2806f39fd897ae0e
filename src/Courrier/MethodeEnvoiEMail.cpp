/*
 * Chooses the services that send mail for given SMTP settings, and turns HTML mails into mails
 * ready for the SMTP client. ParametresEmail asks the manager for a sending method, a converter
 * and a safeguard, and Verifier then tells whether the method can be used. Builders have to be
 * added before that, since a manager without one yields a null method. Convertir renders each mail
 * to text once, and that text travels in TypeCourrierSmtp, whose envelope recipients
 * AdressesDestinataires later flattens.
 */
#include "Courrier/MethodeEnvoiEMail.h"

#include "Courrier/CourrierHtml.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TypeCourrierSmtp TypeCourrierSmtp::Create(const QString& AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                          const TypeDestinatairesEMail& ADestinataires, const QString& AObjet,
                                          bool AAvecAttachement, const QString& ADonnees,
                                          const QString& AComplErreur) {
  TypeCourrierSmtp courrier;
  courrier.Identifiant = AIdentifiant;
  courrier.Expediteur = AExpediteur;
  courrier.Destinataires = ADestinataires;
  courrier.Objet = AObjet;
  courrier.AvecAttachement = AAvecAttachement;
  courrier.Donnees = ADonnees;
  courrier.ComplErreur = AComplErreur;
  return courrier;
}

// Plain assignment of a QString shares its buffer by reference count. Building each string from
// its characters and length forces a separate buffer.
TypeCourrierSmtp TypeCourrierSmtp::Dupliquer() const {
  TypeCourrierSmtp copie;
  copie.Identifiant = QString(Identifiant.constData(), Identifiant.size());
  copie.Expediteur = Expediteur.Dupliquer();
  for (size_t genre = 0; genre < Destinataires.size(); ++genre)
    for (const TypeNomEtAdresseEMail& destinataire : Destinataires[genre])
      copie.Destinataires[genre].append(destinataire.Dupliquer());
  copie.Objet = QString(Objet.constData(), Objet.size());
  copie.AvecAttachement = AvecAttachement;
  copie.Donnees = QString(Donnees.constData(), Donnees.size());
  copie.ComplErreur = QString(ComplErreur.constData(), ComplErreur.size());
  return copie;
}

// Only three lists without entries raise. Entries with an empty address pass that test and are
// dropped afterwards, so the result can be empty.
QStringList TypeCourrierSmtp::AdressesDestinataires() const {
  if (std::all_of(Destinataires.begin(), Destinataires.end(), [](const auto& liste) { return liste.isEmpty(); }))
    throw Exception(Type_CourrierSmtp_RS_AucunDestinataire.Texte());
  QStringList adresses;
  for (const TypeNomsEtAdressesEMail& liste : Destinataires)
    for (const TypeNomEtAdresseEMail& destinataire : liste)
      if (!destinataire.Adresse.isEmpty()) adresses.append(destinataire.Adresse);
  std::sort(adresses.begin(), adresses.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
  adresses.erase(std::unique(adresses.begin(), adresses.end()), adresses.end());
  return adresses;
}

bool TypeParametresEmail::ParametresIncomplets() const {
  // The null test comes first, so EstDisponible is called only on a method that exists. The
  // converter and the safeguard play no part here.
  return !MethodeEnvoiEMail || !MethodeEnvoiEMail->EstDisponible();
}

void TypeParametresEmail::Verifier() const {
  if (ParametresIncomplets()) throw Exception(ParametresInternet_RS_ParametresSmtpIncomplets.Texte());
}

// --- TGestionnaireMethodeEnvoiEMail

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(
    const IPtr<IInstanciateurConvertisseurEMail>& AInstanciateurConvertisseur,
    const IPtr<IInstanciateurProtectionEnvoi>& AInstanciateurProtection)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInstanciateurConvertisseur(AInstanciateurConvertisseur),
      FInstanciateurProtection(AInstanciateurProtection) {}

IPtr<IMethodeEnvoiEMail> TGestionnaireMethodeEnvoiEMail::ConstruireMethodeEnvoi(
    const TypeParametresSmtp& AParametres) {
  // The search ends at the first builder that accepts, and its result is returned even if null. A
  // null method makes ParametresIncomplets true.
  for (const IPtr<IConstructeurMethodeEnvoiEMail>& constructeur : FConstructeurs)
    if (constructeur->AccepteParametres(AParametres)) return constructeur->ConstruireMethode(AParametres);
  return nullptr;
}

IPtr<IConvertisseurEMail> TGestionnaireMethodeEnvoiEMail::CreerConvertisseur(const TypeParametresSmtp& AParametres) {
  return FInstanciateurConvertisseur ? FInstanciateurConvertisseur->CreerConvertisseur(AParametres) : nullptr;
}

IPtr<IProtectionEnvoi> TGestionnaireMethodeEnvoiEMail::CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) {
  return FInstanciateurProtection ? FInstanciateurProtection->CreerProtection(AParametres) : nullptr;
}

void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(const IPtr<IConstructeurMethodeEnvoiEMail>& AConstructeur) {
  // The position in the list is the priority: a builder that accepts broad settings hides those
  // added after it.
  FConstructeurs.append(AConstructeur);
}

TypeParametresEmail ParametresEmail(IGestionnaireMethodeEnvoiEMail& AGestionnaire,
                                    const TypeParametresSmtp& AParametres) {
  // Nothing is checked here; a null method goes back to the caller, who finds it with Verifier.
  TypeParametresEmail parametres;
  parametres.MethodeEnvoiEMail = AGestionnaire.ConstruireMethodeEnvoi(AParametres);
  parametres.ConvertisseurEMail = AGestionnaire.CreerConvertisseur(AParametres);
  parametres.ProtectionEnvoi = AGestionnaire.CreerProtectionEnvoi(AParametres);
  return parametres;
}

// --- Converters

IPtr<IConvertisseurEMail> TInstanciateurConvertisseurStandard::CreerConvertisseur(
    const TypeParametresSmtp& AParametres) {
  return IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(AParametres));
}

TConvertisseurEMail::TConvertisseurEMail(const TypeParametresSmtp& AParametres)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FParametres(AParametres) {
  FParametres.ConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
}

TypeCourriersSmtp TConvertisseurEMail::Convertir(const QList<TCourrierHtml*>& ACourriers,
                                                 const TypeNomEtAdresseEMail& AExpediteurEnvoi,
                                                 bool AInhiberCopieCourrier) {
  // A local copy, so an imposed sender changes this batch and not FParametres.
  TypeInfoExpediteurSmtp compte = FParametres.GetInfoExpediteur();
  if (!AExpediteurEnvoi.Adresse.isEmpty()) {
    // The account's address must be saved for replies before the next line overwrites it.
    compte.AdresseReponse = compte.NomEtAdresse.Adresse;
    compte.NomEtAdresse.Adresse = AExpediteurEnvoi.Adresse;
    // Accounts "Ventes" and "Relais" give "Ventes via Relais". If either name is empty, the
    // account's name stays as it is.
    if (!compte.NomEtAdresse.Nom.isEmpty() && !AExpediteurEnvoi.Nom.isEmpty())
      compte.NomEtAdresse.Nom = Format(u"%0:s via %1:s", {compte.NomEtAdresse.Nom, AExpediteurEnvoi.Nom});
  }
  const bool avecCopies = compte.ConserverUneCopie && !AInhiberCopieCourrier && !compte.AdresseDesCopies.isEmpty();
  const QString date = TCourrierHtml::GetDateRfc822();
  TypeCourriersSmtp resultat;
  for (TCourrierHtml* courrier : ACourriers) {
    // Finalised with the batch's date before its text is read.
    courrier->Finaliser(date);
    const QString donnees = courrier->EntetesEtContenu(compte);
    resultat.append(TypeCourrierSmtp::Create(courrier->Identifiant(), compte.NomEtAdresse,
                                             courrier->Destinataires(), courrier->Objet(),
                                             courrier->AvecAttachement(), donnees, QString()));
    // The kept copy: the same text, to the copies' address alone.
    if (avecCopies) {
      // Only the envelope differs from the mail just added: identifier, sender and text are the
      // same. Two mails with copies thus give four entries, each copy right after its original.
      TypeDestinatairesEMail copie;
      copie[gdeDirect].append(TypeNomEtAdresseEMail(QString(), compte.AdresseDesCopies));
      resultat.append(TypeCourrierSmtp::Create(courrier->Identifiant(), compte.NomEtAdresse, copie,
                                               courrier->Objet(), courrier->AvecAttachement(), donnees, QString()));
    }
    // Comes last, because the identifier, recipients and subject are still read from the mail
    // above.
    courrier->Vider();
  }
  return resultat;
}
