/*
 * Posts a signed XML description of the installation to a web address and acts on the XML answer,
 * by opening a page or showing a message. Each kind of request picks its address and builds a
 * TSerialisateurXML; Demander turns it into bytes, signs them and starts the HTTP thread. The
 * result comes back through TraiterResultatRequeteHttp to TraiterReponse, which reaches the user
 * only through FExploitant. The signing secret is shared by the whole process behind one mutex:
 * Definir replaces it, directly or through LireReglage, and each signature reads it afresh.
 */
#include "Assistance/ServiceAccesSiteClient.h"

#include "Application/LiensDocumentation.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/CodeLangueCourante.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "Texte/Hexa.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDateTime>
#include <QMutex>

namespace {

constexpr char16_t UrlEspaceClientParDefaut[] = u"https://www.talmeo.fr/spr-connect.php";
constexpr char16_t UrlForumParDefaut[] = u"https://forum.talmeo.fr/token/";
constexpr char16_t UrlForumItalieParDefaut[] = u"https://forum.talmeo.it/token/";

// The built-in secret, masked in the program's bytes; turned into an obfuscated array at its first use.
constexpr unsigned char SecretMasque[] = {0x1E, 0x33, 0x28, 0x35, 0x3F, 0x37, 0x33, 0x2C, 0x7D, 0x0E, 0x2D, 0x3F,
                                          0x69, 0x6B, 0x02, 0x1B, 0x35, 0x28, 0x39, 0x2E, 0x3F, 0x68, 0x6A, 0x69};
// XOR with the same byte both masks and unmasks, so this value and the array above must change
// together; changing one alone changes the secret.
constexpr unsigned char MasqueSecret = 0x5A;

QMutex& VerrouSecret() {
  static QMutex verrou;
  return verrou;
}

// An empty array means that no setting replaces the built-in secret. The function hands out a
// reference to the shared array, so callers hold VerrouSecret() for as long as they use it.
QByteArray& SecretReglage() {
  static QByteArray offusque;
  return offusque;
}

// A path alone in an option stays on the built-in host.
QString AdresseOption(const QString& AOption, const char16_t* ADefaut) {
  if (!AOption.startsWith(u'/')) return AOption;
  TypeUrlDecomposee url = TypeUrlDecomposee::Create(QString::fromUtf16(ADefaut));
  url.ParamUrl = AOption;
  // Emptied so that nothing the default address carried there follows the option's own path.
  url.ExtraInfo.clear();
  return url.GetUrlComplete();
}

// The text of the only element the XPath selects, none when it selects no node holding text.
bool TexteSelectionne(TNoeudXml ARacine, QStringView AXPath, QString& ATexte) {
  const TNoeudXml noeud = ARacine.SelectionnerNoeud(AXPath);
  // ATexte is left as it was on failure, so a caller that passed an empty string can still show
  // it.
  if (noeud.EstNul()) return false;
  ATexte = noeud.Valeur();
  return true;
}

}  // namespace

// ---- Answer handler ----

void TExploitationReponseAccesSiteClientGraphique::OuvrirUrl(const QString& AUrl) {
  // The desktop's failure to open the page is told (the opener ends later: it comes back through the loop).
  OuvrirAvecBureau(AUrl, QStringLiteral("open"), [](const QString& message) { MessageAlerte(message); });
}

// The two arguments change places: the alert box takes the message first and the title second.
void TExploitationReponseAccesSiteClientGraphique::AfficherMessage(const QString& ATitre, const QString& AMessage) {
  // Every message here tells a failure: it goes in an alert box, not an information box.
  MessageAlerteAvecTitre(AMessage, ATitre);
}

// ---- Request document ----

TSerialisateurXML::TSerialisateurXML(const QString& ANumeroClient, const QString& ACodePays,
                                     const QString& AIdentifiantProduit, const TypeVersion& AVersion,
                                     bool AInclureInfoEstAdmin, bool AEstAdmin, const QString& APageCible,
                                     bool AAvecInfosNominatives, const QString& ANom, const QString& APrenom,
                                     const QString& AEmail)
    : FDocument(TXMLUtils::NouveauDocumentAvecRacine(u"connection")) {
  const TNoeudXml racine = FDocument->Racine();
  TXMLUtils::AffecterAttribut(racine, u"version", QStringLiteral("1.0"));
  // The time is UTC, hence the "Z": a machine one hour ahead showing 14:07:09.045 writes
  // 13:07:09.045Z. The quotes keep the separators literal, and "zzz" pads the milliseconds to
  // three digits.
  const QString date =
      QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'zzz")) + u'Z';
  TXMLUtils::AjouterNoeudTexte(racine, u"date", date);
  TXMLUtils::AjouterNoeudTexte(racine, u"idclient", ANumeroClient);
  TXMLUtils::AjouterNoeudTexte(racine, u"distribution", ACodePays);
  TXMLUtils::AjouterNoeudTexte(racine, u"langue", CodeLangueCourante_RS_SP_CodeLangueIetf);
  TXMLUtils::AjouterNoeudTexte(racine, u"produit", AIdentifiantProduit);
  const TNoeudXml version = TXMLUtils::AjouterNoeudFils(TXMLUtils::AjouterNoeudFils(racine, u"release"), u"TypeVersion");
  // The elements carry no index, so their order alone tells the numbers apart: 5, 2, 0 gives three
  // Numero elements in that order.
  for (const uint32_t numero : AVersion.Numeros) TXMLUtils::AjouterNoeudTexte(version, u"Numero", QString::number(numero));
  // Absent and "false" are different answers: the element is left out when the request does not
  // deal with administrators, and AEstAdmin is then ignored.
  if (AInclureInfoEstAdmin)
    TXMLUtils::AjouterNoeudTexte(racine, u"estadmin", AEstAdmin ? QStringLiteral("true") : QStringLiteral("false"));
  if (!APageCible.isEmpty()) TXMLUtils::AjouterNoeudTexte(racine, u"pagecible", APageCible);
  // Personal details leave the machine only when the caller asks for them. All three elements are
  // then written, even when empty, unlike the target page above.
  if (AAvecInfosNominatives) {
    TXMLUtils::AjouterNoeudTexte(racine, u"nom", ANom);
    TXMLUtils::AjouterNoeudTexte(racine, u"prenom", APrenom);
    TXMLUtils::AjouterNoeudTexte(racine, u"email", AEmail);
  }
}

QByteArray TSerialisateurXML::Contenu() const {
  return TXMLUtils::DocumentEnOctets(*FDocument, false);
}

TNoeudXml TSerialisateurXML::NoeudRacine() const {
  return FDocument->Racine();
}

// ---- Signing ----

bool TSecretSignatureAccesSiteClient::Definir(const QString& AValeurStockee) {
  QByteArray offusque;
  // The value is checked in full before the shared secret is touched: it must be hexadecimal, its
  // bytes must be readable, and the result must not be empty. The clear bytes serve only for this
  // check. An empty text skips it and leaves the array empty, which brings back the built-in
  // secret.
  if (!AValeurStockee.isEmpty()) {
    QByteArray clair;
    if (!HexaEnTBytes(AValeurStockee, offusque) || !EssayerDesoffusquerOctets(offusque, clair) || clair.isEmpty())
      return false;
    EffacerOctets(clair);
  }
  // The lock covers only the replacement; the decoding above works on local data.
  const QMutexLocker verrou(&VerrouSecret());
  SecretReglage() = offusque;
  return true;
}

bool TSecretSignatureAccesSiteClient::LireReglage() {
  QString valeur = ReglageAssistance(QString::fromUtf16(ReglageSecretSignatureAccesSiteClient), QString());
  // A setting made of spaces only is trimmed to empty text, so it selects the built-in secret and
  // returns true.
  const bool lu = Definir(valeur.trimmed());
  EffacerTexte(valeur);
  return lu;
}

QByteArray TSecretSignatureAccesSiteClient::Offusque() {
  const QMutexLocker verrou(&VerrouSecret());
  if (!SecretReglage().isEmpty()) return SecretReglage();
  QByteArray clair(sizeof SecretMasque, Qt::Uninitialized);
  for (size_t i = 0; i < sizeof SecretMasque; ++i) clair[static_cast<qsizetype>(i)] = static_cast<char>(SecretMasque[i] ^ MasqueSecret);
  const TEffacementEnFin effacement(clair);
  return OffusquerOctets(clair);
}

// The joined bytes contain the secret too, so both arrays have their own erasing guard, which also
// acts if hashing raises. The 32-byte hash gives 64 characters.
QByteArray JetonAccesSiteClient(const QByteArray& ADocument) {
  QByteArray secret = DesoffusquerOctets(TSecretSignatureAccesSiteClient::Offusque());
  const TEffacementEnFin effacementSecret(secret);
  QByteArray signe = ADocument + secret;
  const TEffacementEnFin effacementSigne(signe);
  return HacherSha256(signe).toHex();
}

// ---- Requests ----

TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base(const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                           const IPtr<IExploitantReponseAccesSiteClient>& AExploitant)
    : FSessionsHttp(ASessionsHttp), FExploitant(AExploitant) {}

void TServiceAccesSiteClient_Base::Demander(const QString& AUrl, const TSerialisateurXML& ADocument) {
  // Serialised once, and the same array is both signed and sent: a second serialisation differing
  // by a single byte would no longer match the token.
  const QByteArray contenu = ADocument.Contenu();
  const QString entetes = QStringLiteral("Content-Type: application/xml; charset=\"utf-8\"\r\n") +
                          Format(u"%s: %s", {QStringLiteral("X-Token"), QString::fromLatin1(JetonAccesSiteClient(contenu))});
  Demarrer(CreerUnique<TThreadRequeteHttp>(FSessionsHttp, AUrl, QStringLiteral("POST"), entetes, contenu,
                                                QStringList(), 0, 60000, 30000, 30000));
}

// The MIME type and headers are ignored, so the answer's root element alone decides how it is
// handled. The exception stays owned here and TraiterReponse only borrows it for the call.
void TServiceAccesSiteClient_Base::TraiterResultatRequeteHttp(const QByteArray& AReponse, const QString&,
                                                             const QList<TypeEnteteReponse>&,
                                                             std::unique_ptr<Exception> AException) {
  TraiterReponse(AReponse, AException.get());
}

void TServiceAccesSiteClient_Base::TraiterReponse(const QByteArray& AReponse, const Exception* AException) {
  const QString titre = TitreEchec();
  // A failed exchange is reported with its technical detail, and the answer's bytes are not looked
  // at.
  if (AException) {
    FExploitant->AfficherMessage(titre, QString(ServiceAccesSiteClient_RS_ExceptionTechnEspaceClient) +
                                            QStringLiteral("\r\n\r\n") + AException->Message());
    return;
  }
  std::unique_ptr<TDocumentXml> document;
  // A parsing exception leaves the document null, so the test below gives malformed XML and a
  // missing root the same message.
  try {
    document = TDocumentXml::Charger(AReponse);
  } catch (const Exception&) {
  }
  if (!document || document->Racine().EstNul()) {
    FExploitant->AfficherMessage(titre, ServiceAccesSiteClient_RS_ExceptionTechnEspaceClient);
    return;
  }
  const TNoeudXml racine = document->Racine();
  const QString nomRacine = racine.Nom();
  if (nomRacine == u"login") {
    QString url;
    if (TexteSelectionne(racine, u"./url/text()", url) && AdresseWebOuvrable(url)) {
      FExploitant->OuvrirUrl(url.trimmed());
      return;
    }
    // No address, or one that is not for the browser.
    FExploitant->AfficherMessage(titre, ServiceAccesSiteClient_RS_ExceptionTechnEspaceClient);
  } else if (nomRacine == u"erreur") {
    QString code;
    QString message;
    const bool avecCode = TexteSelectionne(racine, u"./code/text()", code);
    const bool avecMessage = TexteSelectionne(racine, u"./message/text()", message);
    bool entier = false;
    // Spaces around the number are accepted, so " 150 " gives 150; "12a" or a number too large for
    // an int leaves "entier" false.
    const int32_t c = avecCode ? code.trimmed().toInt(&entier) : 0;
    if (!avecCode || !entier || !avecMessage) {
      // The service's answer cannot be read: only what was there is shown.
      FExploitant->AfficherMessage(titre, Format(ServiceAccesSiteClient_RS_ErreurServeur_S, {code}));
    } else if (c > 200) {
      // The format takes the message first, then the code. A code of 250 comes here, and the
      // service's text is shown inside a general server-error sentence.
      FExploitant->AfficherMessage(titre, Format(ServiceAccesSiteClient_RS_ErreurServeurAvecExplication_SS, {message, code}));
    } else if (c > 100 && c < 200) {
      // From 101 to 199 the service's message is meant for the user as it stands: 150 shows the
      // text alone, without its code.
      FExploitant->AfficherMessage(titre, message);
    } else {
      // Reached by 200 itself and by 100 or less, negative values included: the code is shown and
      // the service's message left out.
      FExploitant->AfficherMessage(titre, Format(ServiceAccesSiteClient_RS_ErreurServeur_S, {code}));
    }
  }
}

void TServiceAccesSiteClient::DemanderAccesEspaceClient(const QString& ANumeroClient, const QString& ACodePays,
                                                        const QString& AIdentifiantProduit, const TypeVersion& AVersion,
                                                        const QString& APageCible, bool AAvecInfosNominatives,
                                                        const QString& ANom, const QString& APrenom,
                                                        const QString& AEmail) {
  // The first "false" leaves the administrator element out of the document, so the second has no
  // effect.
  Demander(Url(), TSerialisateurXML(ANumeroClient, ACodePays, AIdentifiantProduit, AVersion, false, false, APageCible,
                                    AAvecInfosNominatives, ANom, APrenom, AEmail));
}

QString TServiceAccesSiteClient::Url() {
  const auto& option = OptionsCommunProduits()->EspaceClientTest;
  return option.urlactive ? AdresseOption(option.url, UrlEspaceClientParDefaut) : QString::fromUtf16(UrlEspaceClientParDefaut);
}

void TServiceDemandeAccesForum::DemanderAccesForum(const QString& ANumeroClient, const QString& ACodePays,
                                                   const QString& AIdentifiantProduit, const TypeVersion& AVersion,
                                                   bool AEstAdmin) {
  // The country code serves twice, to choose the address and to fill the document. The empty page
  // and the "false" after it keep the page and the personal details out.
  Demander(Url(ACodePays), TSerialisateurXML(ANumeroClient, ACodePays, AIdentifiantProduit, AVersion, true, AEstAdmin,
                                             QString(), false, QString(), QString(), QString()));
}

QString TServiceDemandeAccesForum::Url(const QString& ACodePays) {
  const auto& option = OptionsCommunProduits()->DemandeAccesForum;
  // An active option wins over the country: a path alone is completed with the main forum's host,
  // even for "IT".
  if (option.urlactive) return AdresseOption(option.url, UrlForumParDefaut);
  // The comparison is exact, so "it" in lower case gets the main forum.
  return QString::fromUtf16(ACodePays == u"IT" ? UrlForumItalieParDefaut : UrlForumParDefaut);
}

void TDemandeAccesEspaceClient::DemanderAccesEspaceClient(const IPtr<ISessionsClientsHttp>& ASessions,
                                                          const TypeDemandeAccesEspaceClient& ADemande) {
  // Each request has its own service and answer handler, so two requests under way share neither;
  // the HTTP sessions come from the caller.
  const auto service = CreerInterface<TServiceAccesSiteClient>(
      ASessions, IPtr<IExploitantReponseAccesSiteClient>(CreerInterface<TExploitationReponseAccesSiteClientGraphique>()));
  service->DemanderAccesEspaceClient(ADemande.NumeroClient, ADemande.CodePays, ADemande.IdentifiantProduit,
                                     ADemande.Version, ADemande.PageCible, ADemande.AvecInfosNominatives, ADemande.Nom,
                                     ADemande.Prenom, ADemande.Email);
}
