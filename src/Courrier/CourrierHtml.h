#pragma once
// One mail whose body is an HTML document: its recipients by kind, subject, date, mailer name, identifier, custom
// header lines, body and attachments. It builds its own skeleton of parts, so that a mail without attachment goes
// out as a single HTML part and a mail with attachments as multipart/mixed. Also the reading of the addresses a
// user types and the "Date" value of the moment.

#include "Courrier/ObjetMime.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "Texte/Coordonnees/NomEtAdresseEMail.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

ORQ_TEXTE(CourrierHtml_RS_AdresseMailMalFormee_S, "L'adresse e-mail \"%s\" est mal formée.")
ORQ_TEXTE(CourrierHtml_RS_FinDeLigneDansEntete_S,
          "Le courrier électronique ne peut pas être envoyé : une fin de ligne figure dans « %s ».")

class TCourrierHtml : public TObjetMime {
 public:
  // The longest line a 7bit part may hold, in octets; a longer HTML line makes the part quoted-printable.
  static constexpr qsizetype TailleMaxLigne7bit = 998;

  explicit TCourrierHtml(const QString& ASeparateur);

  // Sets the date; called once, just before the wire text is produced.
  virtual void Finaliser(const QString& ADateRfc822);

  // The multipart/related part and the text/html part inside it.
  TObjetMime* Corps() const { return GetSection(0); }
  TObjetMime* SectionHtml() const { return Corps()->GetSection(0); }
  // Stored with every character beyond ASCII as its HTML entity; read back as characters.
  QString ContenuHtml() const;
  void SetContenuHtml(const QString& AHtml);

  const TypeDestinatairesEMail& Destinataires() const { return FDestinataires; }
  const QString& Objet() const { return FObjet; }
  void SetObjet(const QString& AObjet) { FObjet = AObjet; }
  const QString& NomMailer() const { return FNomMailer; }
  void SetNomMailer(const QString& ANom) { FNomMailer = ANom; }
  const QString& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(const QString& AIdentifiant) { FIdentifiant = AIdentifiant; }
  const QString& DateRfc822() const { return FDateRfc822; }
  void SetDateRfc822(const QString& ADate) { FDateRfc822 = ADate; }
  const QString& DeLaPartDe() const { return FDeLaPartDe; }
  void SetDeLaPartDe(const QString& ADeLaPartDe) { FDeLaPartDe = ADeLaPartDe; }
  bool AvecAttachement() const { return FAvecAttachement; }

  void AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse, TypeGenreDestinataireEMail AGenre);
  void AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses, TypeGenreDestinataireEMail AGenre);
  // A complete line: name, colon, blank, value.
  void AjouterEntetePersonnalise(const QString& AEntete);
  // A base64 part named after the file; its media type comes from the extension.
  TObjetMime* AjouterPieceJointe(const QByteArray& APieceJointe, const QString& ANomPieceJointe);

  // The complete wire text for a sender account. Raises, before writing anything, when a header value holds a
  // line end. With the account's TousEnCopieCachee the recipients are written in no header.
  QString EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const;

  static QString FinHTML() { return QStringLiteral("  </body>\r\n</html>"); }
  // "Tue, 15 Dec 2026 19:01:48 +0100".
  static QString GetDateRfc822();
  static QString GetDateRfc822(const QDateTime& AMoment);
  // The text after the first point of the name, empty without one.
  static QString ExtraireExtension(const QString& ANomCompletFichier);
  // The media type of an extension, case counting; "application/octet-stream" for any other.
  static QString TypeMediaExtension(const QString& AExtension);
  // The addresses a user typed (separated by ",", "/" or ";", or in angle brackets; quoted text skipped), each
  // with the name made of the first and last names. False and an empty list on a malformed text.
  static bool TryConstruireNomsEtAdressesEMail(const QString& APrenom, const QString& ANom, const QString& AEmail,
                                              TypeNomsEtAdressesEMail& ANomsEtAdresses);
  // The same, raising "L'adresse e-mail "…" est mal formée.".
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(const QString& APrenom, const QString& ANom,
                                                               const QString& AEmail);

 private:
  TypeDestinatairesEMail FDestinataires;
  QString FObjet;
  QString FNomMailer;
  QString FIdentifiant;
  QString FDateRfc822;
  QString FDeLaPartDe;
  QStringList FEntetesSup;
  bool FAvecAttachement = false;
  // The HTML as stored (ASCII, entities), before any transfer encoding.
  QString FHtmlAscii;
};
