/*
 * Decides whether a metadata document may be used, and what a delegation remembers of that
 * reading. The validity date is tested first, then the stored certificates are decoded, then the
 * signature is verified against them; a refusal is an exception, so a returned result means the
 * document was accepted, authenticated or not. ConfianceDe makes the trust from the stored set,
 * and RetenirLecture writes the outcome back into it, which changes what the next reading demands.
 */
#include "Securite/ConfianceMetadata.h"

#include "Plateforme/TickCount.h"
#include "Reseau/Certificats/SignatureXml.h"

#include <QDateTime>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// xs:dateTime, UTC when it names no zone; an invalid date on a text that is not one.
QDateTime DateXsd(const QString& ATexte) {
  QDateTime date = QDateTime::fromString(ATexte.trimmed(), Qt::ISODateWithMs);
  if (!date.isValid()) date = QDateTime::fromString(ATexte.trimmed(), Qt::ISODate);
  // setTimeZone keeps the clock reading and changes only the zone: "2030-01-01T00:00:00" becomes
  // midnight UTC, whatever the zone of the machine.
  if (date.isValid() && date.timeSpec() == Qt::LocalTime) date.setTimeZone(QTimeZone::utc());
  return date;
}

int64_t HeureSystemeDe(const QDateTime& ADate) {
  // SYSTEMTIME carries no zone, so the conversion comes before the fields are split: 01:30 at
  // +02:00 is given as 23:30 of the day before.
  const QDateTime utc = ADate.toUTC();
  SYSTEMTIME heure;
  heure.wYear = static_cast<uint16_t>(utc.date().year());
  heure.wMonth = static_cast<uint16_t>(utc.date().month());
  heure.wDay = static_cast<uint16_t>(utc.date().day());
  heure.wHour = static_cast<uint16_t>(utc.time().hour());
  heure.wMinute = static_cast<uint16_t>(utc.time().minute());
  heure.wSecond = static_cast<uint16_t>(utc.time().second());
  heure.wMilliseconds = static_cast<uint16_t>(utc.time().msec());
  return SystemTimeEnHeureSysteme(heure);
}

}  // namespace

QString DescriptionCertificatMetadata(ICertificat* ACertificat) {
  const QByteArray empreinte = ACertificat->Empreinte(phSha256).toHex(':').toUpper();
  return Format(ConfianceMetadata_RS_DescriptionCertificat_SS,
                {ACertificat->NomSujet(CERT_X500_NAME_STR), QString::fromLatin1(empreinte)});
}

void VerifierValiditeMetadata(const QString& AValideJusquA, const TConfianceMetadata& AConfiance) {
  if (AValideJusquA.isEmpty()) return;
  const QDateTime fin = DateXsd(AValideJusquA);
  if (!fin.isValid()) throw Exception(ConfianceMetadata_RS_ValiditeIllisible_S, {AValideJusquA});
  // The end is exclusive: a document is refused from the very millisecond of its validUntil.
  if (HeureSystemeDe(fin) <= (AConfiance.Instant ? AConfiance.Instant : HeureSystemeMs()))
    throw Exception(ConfianceMetadata_RS_DocumentExpire_S, {AValideJusquA});
}

TAuthentificationMetadata AuthentifierMetadata(const QByteArray& AOctets, const QString& AValideJusquA,
                                               bool APorteUneSignature, const TConfianceMetadata& AConfiance) {
  const int64_t instant = AConfiance.Instant ? AConfiance.Instant : HeureSystemeMs();
  VerifierValiditeMetadata(AValideJusquA, AConfiance);
  QList<IPtr<ICertificat>> confiance;
  // Each stored certificate must decode, even if another one would have verified the signature: a
  // single unreadable entry refuses the document.
  for (const QByteArray& der : AConfiance.Certificats) try {
      confiance << ChargerCertificatDer(der);
    } catch (const Exception&) {
      throw Exception(ConfianceMetadata_RS_CertificatIllisible.Texte());
    }
  const TypeVerificationSignatureXml verification =
      APorteUneSignature ? VerifierSignatureXmlDocument(AOctets, confiance, instant) : TypeVerificationSignatureXml();
  TAuthentificationMetadata resultat;
  // An unsigned document passes only when no signature is expected and the trust holds no
  // certificate; either one is enough to refuse it.
  if (!verification.Signe) {
    if (AConfiance.SignatureAttendue || !confiance.isEmpty())
      throw Exception(ConfianceMetadata_RS_SignatureDisparue.Texte());
    resultat.Etat = ConfianceMetadata_RS_NonSigne.Texte();
    return resultat;
  }
  resultat.Signe = true;
  resultat.Authentifie = verification.Approuve;
  resultat.Signataire = verification.Signataire->Encodage();
  const QString description = DescriptionCertificatMetadata(verification.Signataire.get());
  resultat.Etat = Format(verification.Approuve ? ConfianceMetadata_RS_Authentifie_S : ConfianceMetadata_RS_PremiereLecture_S,
                         {description});
  return resultat;
}

TConfianceMetadata ConfianceDe(const TypeConfianceMetadataDelegation& AConfiance) {
  TConfianceMetadata confiance;
  for (const TypeCertificatMetadata& certificat : AConfiance.Certificats) confiance.Certificats << certificat.Encodage;
  confiance.SignatureAttendue = AConfiance.SignatureAttendue;
  return confiance;
}

void RetenirLecture(TypeConfianceMetadataDelegation& AConfiance, const TAuthentificationMetadata& AAuthentification) {
  // The signer is adopted only while the list is empty, so a later unapproved signer cannot add
  // itself beside the first.
  if (AAuthentification.Signe && !AAuthentification.Authentifie && AConfiance.Certificats.isEmpty())
    AConfiance.Certificats << TypeCertificatMetadata{AAuthentification.Signataire};
  // This flag is only raised here: a reading that was not signed leaves an earlier true in place.
  AConfiance.SignatureAttendue = AConfiance.SignatureAttendue || AAuthentification.Signe;
  AConfiance.EtatAuthentification = AAuthentification.Etat;
}

void ApprouverCertificat(TypeConfianceMetadataDelegation& AConfiance, const QByteArray& ACertificat) {
  // Raises on anything but a certificate.
  ChargerCertificatDer(ACertificat);
  AConfiance.Certificats = {TypeCertificatMetadata{ACertificat}};
  AConfiance.SignatureAttendue = true;
  // The kept state described a check made with the former certificates, so it is emptied until the
  // next reading.
  AConfiance.EtatAuthentification.clear();
}
