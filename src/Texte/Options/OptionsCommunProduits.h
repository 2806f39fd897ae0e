/*
 * Declares shared settings as small structs with in-class defaults, each followed by a record
 * macro that lists its fields with their texts. Many groups pair an address with a flag, so that
 * readers test the flag before they take the address; others hold sizes, delays, trace levels or
 * plain switches. The groups are held by value in one outer struct, and the last line declares its
 * shared instance. A group must therefore be complete before the outer struct, and a new one needs
 * a member and an entry there too. Defaults live in the structs alone, while texts live in the
 * records alone.
 */
#pragma once
// The options shared by the products of the family: test addresses, traces and feature switches.
// The test addresses default to the paths of the maker's test services, without a host: an address is only used
// once a developer completes it and switches it on.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

// Level of detail of server traces.
enum typeNiveauTrace : uint8_t { ont_Tout, ont_Mini, ont_Aucun };
// The numbers run against the amount of detail: ont_Tout is 0, ont_Mini 1 and ont_Aucun 2. A
// comparison for "at least this detailed" therefore uses <=, and a value-initialised level means
// full traces.
ORQ_ENUM(typeNiveauTrace, ont_Tout, ont_Mini, ont_Aucun)

// The server of the CPRO REST interface.
enum TypeURLCpro : uint8_t { urlcpro_Production, urlcpro_Validation, urlcpro_Dev };
// Zero is the production server, which is also the field's default. A cleared value thus addresses
// production, and the other two servers have to be chosen explicitly.
ORQ_ENUM(TypeURLCpro, urlcpro_Production, urlcpro_Validation, urlcpro_Dev)

// An incident simulated in the cloud calls (tokens: next time; exceptions: always).
enum TypeAccidentCloud : uint8_t {
  // Has the value 0, so a value-initialised variable simulates no incident.
  cAccidentCloudAucun,
  // Fails during the exchange itself, whereas the last enumerator fails while the answer is being
  // processed. Together they let a test reach the error handling on either side of the reply.
  cAccidentCloudExceptionEchange,
  // Like the next one, a token incident that strikes once, at the next use. To see it a second
  // time, the option must be set again.
  cAccidentCloudRefreshTokenNonTrouve,
  cAccidentCloudRefreshTokenForce,
  cAccidentCloudExceptionTraitementReponse
};
// The list has to name the five incidents of the enum. One that is missing here could be used in
// code but would be absent from the type's description.
ORQ_ENUM(TypeAccidentCloud, cAccidentCloudAucun, cAccidentCloudExceptionEchange, cAccidentCloudRefreshTokenNonTrouve,
         cAccidentCloudRefreshTokenForce, cAccidentCloudExceptionTraitementReponse)

struct TypeOptionsCommunProduits_tracetacheauto {
  // Compaction has a simple on/off trace, while archiving and backup below have levels. A level
  // must not be copied into this field: 1 and 2 would both become true.
  bool compactagebase = false;
  // 1 is normal and 2 detailed. A test for detail is therefore "greater than 1", not "different
  // from 0", which would hold at the normal level too.
  int32_t niveauarchivagebase = 1;
  int32_t niveausauvegardebase = 1;
};
ORQ_RECORD(TypeOptionsCommunProduits_tracetacheauto,
           ORQ_CHAMP(compactagebase, ORQ_ATTRIBUT(DeclOption, u"active les traces de la tache de compactage")),
           ORQ_CHAMP(niveauarchivagebase, ORQ_ATTRIBUT(DeclOption, u"Niveau des traces de la tache d'archivage (1 = normal, 2 = détaillé")),
           ORQ_CHAMP(niveausauvegardebase, ORQ_ATTRIBUT(DeclOption, u"Niveau des traces de la tache de sauvegarde (1 = normal, 2 = détaillé")))

struct TypeOptionsCommunProduits_demandeexportsts {
  // Flag and address work as a pair, as in many groups below. Complete the address before raising
  // the flag; in the reverse order, a reader could meet the flag at true with /soap.php still
  // lacking its host.
  bool urltestactive = false;
  // QStringLiteral prepares the string's data at compile time, so these defaults need no
  // allocation when the record is constructed.
  QString urltest = QStringLiteral("/soap.php");
};
// The same two member names recur in other groups. The type given first is what ties these entries
// to this one, so change it first when copying a block.
ORQ_RECORD(TypeOptionsCommunProduits_demandeexportsts,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande d'export ORQ vers STS")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test de demande d'export ORQ vers STS")))

struct TypeOptionsCommunProduits_demandeexportent {
  bool urltestactive = false;
  // Web servers may treat paths as case-sensitive. Put the host in front and leave the capitals of
  // the file name as they are.
  QString urltest = QStringLiteral("/swqz/DemanderExportOrqVersENT.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_demandeexportent,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande d'export ORQ vers les ENT")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test de demande d'export ORQ vers les ENT")))

struct TypeOptionsCommunProduits_demandeAutorisationCommunication {
  bool urltestactive = false;
  // Begins with a slash, so the host in front of it goes without a final one. This holds for the
  // other default paths of this kind too.
  QString urltest = QStringLiteral("/swqz/DemandeAutorisationCommunication.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_demandeAutorisationCommunication,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande d'autorisation service generique")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test de demande d'autorisation service generique")))

struct TypeOptionsCommunProduits_demandeactivationnotification {
  bool urltestactive = false;
  // Its text limits this address to activating notifications produced by the software. Push and
  // e-mail notifications have groups of their own further down.
  QString urltest = QStringLiteral("/swqz/DemandeActivationNotification.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_demandeactivationnotification,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande d'activation de notifications générées par le logiciel")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test de demande d'activation de notifications générées par le logiciel")))

struct TypeOptionsCommunProduits_infosdynserviceweb {
  bool urltestactive = false;
  // Close in name to the /soap.php of the STS export request, but a different page with a
  // different flag. Raising one flag doesn't redirect the other call.
  QString urltest = QStringLiteral("/soapInfos.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_infosdynserviceweb,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test du service web des infos dynamiques")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test du service web des infos dynamiques")))

struct TypeOptionsCommunProduits_EspaceClientTest {
  // The pair is named urlactive and url here, not urltestactive and urltest. A template that names
  // the members of one form won't compile with the other.
  bool urlactive = false;
  QString url = QStringLiteral("/spr-connect.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_EspaceClientTest,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de l'espace client")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test de l'espace client")))

struct TypeOptionsCommunProduits_DemandeRappelTelephoniqueTest {
  bool urlactive = false;
  QString url = QStringLiteral("/demanderappeltelephonique-connect.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_DemandeRappelTelephoniqueTest,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande de rappel téléphonique")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test de demande de rappel téléphonique")))

struct TypeOptionsCommunProduits_DemandeAccesSecurisePageProfil {
  // Unlike the two groups before it, the default path lies under /swqz/. A single host prefix can
  // serve them, but the directory can't be shared.
  bool urlactive = false;
  QString url = QStringLiteral("/swqz/daspp-connect.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_DemandeAccesSecurisePageProfil,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test de demande d'accès aux pages profils")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test de demande d'accès aux pages profils")))

struct TypeOptionsCommunProduits_PropositionAmeliorationTest {
  bool urlactive = false;
  QString url = QStringLiteral("/suggestionamelioration-connect.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_PropositionAmeliorationTest,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test pour proposer une amélioration")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test pour proposer une amélioration")))

struct TypeOptionsCommunProduits_RapportErreurTest {
  bool urlactive = false;
  QString url = QStringLiteral("/rapport-erreur.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_RapportErreurTest,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test du rapport d'erreur")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test du rapport d'erreur")))

struct TypeOptionsCommunProduits_SMS {
  // Chooses the route, through the server or not. Whether a message leaves at all is the next
  // field's business.
  bool EnvoiServeur = true;
  // Normally true, and turned off for tests. The traces of request and reply have their own
  // switches, so silence in the traces doesn't mean that sending is off.
  bool Envoyer = true;
  bool TracerEnvoi = false;
  bool TracerReponse = false;
  // Brings the test server's name, port and root into use. While it is false, those three can be
  // filled in without redirecting any message.
  bool ModeTest = false;
  QString NomServeurTest;
  // 443 is the standard HTTPS port. The field is wider than a port number, so a value set here has
  // to stay between 1 and 65535.
  int32_t PortServeurTest = 443;
  QString RacineServeurTest;
  // Size of a batch, not a limit on the total. At 100, a mailing of 250 messages goes out as 100,
  // 100 and 50. Zero would leave no room for a message in a batch.
  int32_t NbSMSEnvoyesParPaquet = 100;
  // Used when statuses are updated, not when messages are sent, hence a separate size. At 50, 120
  // identifiers take three batches of 50, 50 and 20.
  int32_t NbSMSIDEnvoyesParPaquet = 50;
  // Drops the wait for the planned date: a reminder due next week can go out at once. Set Envoyer
  // to false as well if nothing is to be sent during the test.
  bool RappelsParSMSSansVerifDate = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_SMS,
           ORQ_CHAMP(EnvoiServeur, ORQ_ATTRIBUT(DeclOption, u"Envoyer les SMS par le serveur")),
           ORQ_CHAMP(Envoyer, ORQ_ATTRIBUT(DeclOption, u"Désactiver cette option pour tests")),
           ORQ_CHAMP(TracerEnvoi, ORQ_ATTRIBUT(DeclOption, u"Tracer la requête émise")),
           ORQ_CHAMP(TracerReponse, ORQ_ATTRIBUT(DeclOption, u"Tracer la réponse")),
           ORQ_CHAMP(ModeTest, ORQ_ATTRIBUT(DeclOption, u"Utiliser le serveur sms de test")),
           ORQ_CHAMP(NomServeurTest, ORQ_ATTRIBUT(DeclOption, u"Nom du Serveur SMS de test")),
           ORQ_CHAMP(PortServeurTest, ORQ_ATTRIBUT(DeclOption, u"Port du Serveur SMS de test")),
           ORQ_CHAMP(RacineServeurTest, ORQ_ATTRIBUT(DeclOption, u"Racine des URL du Serveur SMS de test")),
           ORQ_CHAMP(NbSMSEnvoyesParPaquet, ORQ_ATTRIBUT(DeclOption, u"Taille des paquets (en nombre de SMS) pour l'envoi des SMS")),
           ORQ_CHAMP(NbSMSIDEnvoyesParPaquet, ORQ_ATTRIBUT(DeclOption, u"Taille des paquets (en nombre de SMSID) pour la mise à jour des SMS")),
           ORQ_CHAMP(RappelsParSMSSansVerifDate, ORQ_ATTRIBUT(DeclOption, u"Permet de déclencher les rappels par SMS sans attendre sa date de declenchement")))

struct TypeOptionsCommunProduits_serveurhttp {
  bool TracesThreadEcoute = false;
  // SDDL is the text form of a Windows security descriptor, and URL reservations belong to the
  // Windows HTTP service, so this extra display has a meaning on that platform.
  bool SddlListeReservationsUrl = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_serveurhttp,
           ORQ_CHAMP(TracesThreadEcoute, ORQ_ATTRIBUT(DeclOption, u"Traces du thread d'écoute")),
           ORQ_CHAMP(SddlListeReservationsUrl, ORQ_ATTRIBUT(DeclOption, u"Affiche le contenu SDDL dans la liste des réservations d'URL")))

struct TypeOptionsCommunProduits_sauvegardeserveur {
  bool autorisermodenormalcontextesavbaseclient = false;
  // Changes the unit and not the stored number. A backup frequency of 2 is then read as two
  // minutes, so enter the figure with the switch in mind.
  bool enminutes = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_sauvegardeserveur,
           ORQ_CHAMP(autorisermodenormalcontextesavbaseclient, ORQ_ATTRIBUT(DeclOption, u"Les paramètres de sauvegarde et d'archivage écrits sont tels qu'ils ont été lus")),
           ORQ_CHAMP(enminutes, ORQ_ATTRIBUT(DeclOption, u"fréquence sauvegarde en minutes")))

struct TypeOptionsCommunProduits_TestsCharge {
  // A percentage with exact ends: 0 never validates on leaving exclusive mode and 100 always does.
  // Compared with a random number from 0 to 99 by "less than", 30 would validate for 30 of the 100
  // numbers.
  int32_t SeuilValidationME = 0;
};
ORQ_RECORD(TypeOptionsCommunProduits_TestsCharge,
           ORQ_CHAMP(SeuilValidationME, ORQ_ATTRIBUT(DeclOption, u"% de sorties de mode exclusif en validant (0 toujours FALSE, 100 toujours TRUE)")))

struct TypeOptionsCommunProduits_ApiMaileva {
  // Has to be true for urltest to count, as that field's text says. It decides where requests go;
  // EnvoyerAMaileva below decides whether letters go out.
  bool serveurAPIMailevaTest = false;
  QString urltest = QStringLiteral("/api");
  bool Archivage = false;
  // Acts on what the user sees. Hiding the feature isn't the way to stop sending, which has the
  // next field.
  bool AfficherFonctionnalite = true;
  bool EnvoyerAMaileva = true;
  // Starts at the middle level. Moving to full traces means a lower enum value, not a higher one.
  typeNiveauTrace NiveauTrace = ont_Mini;
};
ORQ_RECORD(TypeOptionsCommunProduits_ApiMaileva,
           ORQ_CHAMP(serveurAPIMailevaTest, ORQ_ATTRIBUT(DeclOption, u"Utiliser un serveur de test spécifique")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test api REST Talmeo Maileva (serveurAPIMailevaTest doit être True")),
           ORQ_CHAMP(Archivage, ORQ_ATTRIBUT(DeclOption, u"Archivage des courriers")),
           ORQ_CHAMP(AfficherFonctionnalite, ORQ_ATTRIBUT(DeclOption, u"Afficher fonctionnalité Maileva")),
           ORQ_CHAMP(EnvoyerAMaileva, ORQ_ATTRIBUT(DeclOption, u"Envoyer les plis au serveur Docaposte Maileva")),
           ORQ_CHAMP(NiveauTrace, ORQ_ATTRIBUT(DeclOption, u"Niveau de détails dans les traces du serveur")))

struct TypeOptionsCommunProduits_Impression {
  // The group is wider than printing: it also holds switches for imports and exports and the size
  // of e-mail batches. Look here for those before adding a field elsewhere.
  bool TraceCadre = false;
  bool TraceRectCanvas = false;
  bool ExportMdPDebug = false;
  bool ImportONDECorrection = false;
  bool ImportExportTest = false;
  // Limits one transfer to the server, not the whole mailing. With 50, a mailing of 101 e-mails
  // needs three transfers: 50, 50 and 1. It has to be at least 1 for a transfer to carry anything.
  int32_t NbMaxEMails = 50;
};
ORQ_RECORD(TypeOptionsCommunProduits_Impression,
           ORQ_CHAMP(TraceCadre, ORQ_ATTRIBUT(DeclOption, u"Trace les cadres dans les impressions")),
           ORQ_CHAMP(TraceRectCanvas, ORQ_ATTRIBUT(DeclOption, u"Trace le rectange du canvas d'impression")),
           ORQ_CHAMP(ExportMdPDebug, ORQ_ATTRIBUT(DeclOptionSensible, u"Exporter les Mots de passe en clair (étudiant et enseignants)")),
           ORQ_CHAMP(ImportONDECorrection, ORQ_ATTRIBUT(DeclOption, u"Import ONDE: Activer la correction des noms des responsables")),
           ORQ_CHAMP(ImportExportTest, ORQ_ATTRIBUT(DeclOption, u"Import Export: Activer les imports-exports en test")),
           ORQ_CHAMP(NbMaxEMails, ORQ_ATTRIBUT(DeclOption, u"Nombre maximum d'e-mails envoyés au serveur en une fois.")))

struct TypeOptionsCommunProduits_SignatureElec {
  // By its text, this acts on the diagnostic alone for the time being. Don't expect the signing
  // procedure to change when it is turned on.
  bool ModeOTP = false;
  bool FastActu = false;
  // Opens the way for the next field. Both are needed to try out expiry notices, since the number
  // of days is ignored while this is false.
  bool ForcerDateExpiration = false;
  // Counted in days. Setting 5 here changes nothing until ForcerDateExpiration is true.
  int32_t NbJourDateExpirationForcee = 1;
};
ORQ_RECORD(TypeOptionsCommunProduits_SignatureElec,
           ORQ_CHAMP(ModeOTP, ORQ_ATTRIBUT(DeclOption, u"Mode de signature par code à usage unique (courriel ou SMS), n'agit pour l'instant que sur le diagnostic")),
           ORQ_CHAMP(FastActu, ORQ_ATTRIBUT(DeclOption, u"Accélère les temps d'actualisation")),
           ORQ_CHAMP(ForcerDateExpiration, ORQ_ATTRIBUT(DeclOption, u"Force la date expiration prise en compte, test notification et affichage des expirations")),
           ORQ_CHAMP(NbJourDateExpirationForcee, ORQ_ATTRIBUT(DeclOption, u"Nombre de jour date expiration uniquement pris en compte si ForcerDateExpiration")))

struct TypeOptionsCommunProduits_SiteWebStatistiquesHeberges {
  // This group has no flag of its own, unlike the test addresses above. What is written in the
  // field is therefore all there is to set.
  QString url = QStringLiteral("/login.aspx");
  // A lone slash is the root path. Replace the whole value when giving a full address, or keep a
  // single slash between host and path.
  QString urlServiceClientCAS = QStringLiteral("/");
};
ORQ_RECORD(TypeOptionsCommunProduits_SiteWebStatistiquesHeberges,
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url site statistiques")),
           ORQ_CHAMP(urlServiceClientCAS, ORQ_ATTRIBUT(DeclOption, u"url service client CAS")))

struct TypeOptionsCommunProduits_KiosquesRessourcesNumeriques {
  QString RepertoirePersistanceXMLCatalogueClient;
};
ORQ_RECORD(TypeOptionsCommunProduits_KiosquesRessourcesNumeriques,
           ORQ_CHAMP(RepertoirePersistanceXMLCatalogueClient, ORQ_ATTRIBUT(DeclOption, u"Répertoire Persistance debug xml catalogues client")))

struct TypeOptionsCommunProduits_Partenaires {
  // Makes the widget read plain test files from the directory named below. The two fields that
  // follow serve this mode, so they are of interest when it is on.
  bool debugWidget = false;
  // Tied to the widget's debug mode: it lets the widget appear although the configuration is
  // missing. It doesn't supply that configuration.
  bool forcerSansConfig = false;
  // The doubled backslash is one character in the stored value. The default has a drive letter, so
  // on a system other than Windows it has to be replaced by a local directory.
  QString repertoireFichiers = QStringLiteral("C:\\TestDonneesExternesPartenaires");
};
ORQ_RECORD(TypeOptionsCommunProduits_Partenaires,
           ORQ_CHAMP(debugWidget, ORQ_ATTRIBUT(DeclOptionSensible, u"Debug WidgetPartenaires pour lire des fichiers de test non chiffrés")),
           ORQ_CHAMP(forcerSansConfig, ORQ_ATTRIBUT(DeclOption, u"Forcer le widget meme sans avoir le configuration, lié au debutWidget")),
           ORQ_CHAMP(repertoireFichiers, ORQ_ATTRIBUT(DeclOption, u"Répertoire avec le structure partenaire qui contient les fichiers de test non chiffrés")))

struct TypeOptionsCommunProduits_CourrierAssistance {
  bool urltestactive = false;
  // Ends with a version segment and a slash, ready for a resource name: "envoi" would give
  // /assistance/v1/envoi. Keep the final slash when adding the host.
  QString urltest = QStringLiteral("/assistance/v1/");
  // Sets a recipient and is separate from the test address. Its text doesn't tie it to
  // urltestactive, so check both before sending a trial message.
  QString emaildestinataire;
};
ORQ_RECORD(TypeOptionsCommunProduits_CourrierAssistance,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation de l'url de test ")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test")),
           ORQ_CHAMP(emaildestinataire, ORQ_ATTRIBUT(DeclOption, u"email destinataire")))

struct TypeOptionsCommunProduits_DemandeAccesETS {
  // Two levels of control: this one opens access to the download space, the next merely selects
  // the test address. With access closed, the choice of address has no use.
  bool actif = true;
  bool urlactive = false;
  QString url = QStringLiteral("/swqz/ets-connect.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_DemandeAccesETS,
           ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"Rend accessible l'acces à l'espace de téléchargement sécurisé")),
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test d'acces à l'espace de téléchargement sécurisé")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test d'acces à l'espacee de téléchargement sécurisé")))

struct TypeOptionsCommunProduits_DemandeAccesForum {
  bool actif = true;
  bool urlactive = false;
  // Ends with a slash, so something can be appended, whereas the download space above names a
  // complete page. The two addresses can't be built by the same joining rule.
  QString url = QStringLiteral("/token/");
};
ORQ_RECORD(TypeOptionsCommunProduits_DemandeAccesForum,
           ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"Rend accessible l'acces au forum de discussions")),
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test d'acces au forum de discussions")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"url de test d'acces au forum de discussions")))

struct TypeOptionsCommunProduits_ServeurCAS {
  // In seconds. A service ticket only has to last from the redirect to its validation by the
  // service, not for a whole session. With 30, one presented after 10 seconds is in time and one
  // presented after 40 is too late.
  int32_t DureeVieTicketService = 30;
};
ORQ_RECORD(TypeOptionsCommunProduits_ServeurCAS,
           ORQ_CHAMP(DureeVieTicketService, ORQ_ATTRIBUT(DeclOption, u"Durée de vie d'un ticket de service en secondes")))

struct TypeOptionsCommunProduits_ClientCASTest {
  // Declares the test client that the next two fields describe. Fill in its service address and
  // partner name first, so that the declaration doesn't go out with the defaults.
  bool declarationactive = false;
  // The two asterisks read as a path pattern covering what lies below /clientcas/. It is a pattern
  // to match against, not an address to open.
  QString urlservice = QStringLiteral("/clientcas/**");
  QString nompartenaire = QStringLiteral("ClientCASTest");
};
ORQ_RECORD(TypeOptionsCommunProduits_ClientCASTest,
           ORQ_CHAMP(declarationactive, ORQ_ATTRIBUT(DeclOptionSensible, u"Déclare un client CAS de test")),
           ORQ_CHAMP(urlservice, ORQ_ATTRIBUT(DeclOption, u"url de service du client CAS de test")),
           ORQ_CHAMP(nompartenaire, ORQ_ATTRIBUT(DeclOption, u"Nom du partenaire associé au client CAS")))

struct TypeOptionsCommunProduits_GestionAppelAideEnLigne {
  // The alternative address is called "dev" here, not "test". The outer record also has
  // AideEnLigneTest, a separate switch, so turning on one doesn't turn on the other.
  bool urldevactive = false;
  QString urldev = QStringLiteral("/doc/index.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_GestionAppelAideEnLigne,
           ORQ_CHAMP(urldevactive, ORQ_ATTRIBUT(DeclOption, u"Url de dev active")),
           ORQ_CHAMP(urldev, ORQ_ATTRIBUT(DeclOption, u"Url de dev")))

struct TypeOptionsCommunProduits_NotifAdressesServeursConstatees {
  // Stops or allows the notification as a whole. The next flag only redirects it, so for a trial
  // both must be true.
  bool active = true;
  bool urltestactive = false;
  // The last segment, %0:s, is a placeholder in the Delphi style: argument 0, as a string. It
  // isn't printf syntax, and it must be replaced before the address is used. Keep it in place when
  // completing the host.
  QString urltest = QStringLiteral("/swqz/api/gestionadressesserveursproduits/v1/notifier/%0:s");
};
ORQ_RECORD(TypeOptionsCommunProduits_NotifAdressesServeursConstatees,
           ORQ_CHAMP(active, ORQ_ATTRIBUT(DeclOption, u"Rend actif la notification vers Pelmo des adresses publiques constatées")),
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test")))

struct TypeOptionsCommunProduits_RechercheAdressesServeurs {
  // Same two levels as the notification group: this turns the search on, the next flag sends it to
  // the test address.
  bool active = true;
  bool urltestactive = false;
  // Shares its directory and version with the notification address but has no placeholder, so it
  // can be used as soon as the host is added. If the interface changes version, both paths are
  // concerned.
  QString urltest = QStringLiteral("/swqz/api/gestionadressesserveursproduits/v1/listeetablissements");
};
ORQ_RECORD(TypeOptionsCommunProduits_RechercheAdressesServeurs,
           ORQ_CHAMP(active, ORQ_ATTRIBUT(DeclOption, u"Rend actif la recherche des adresses publiques en fonction de critère de localisation")),
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url de test")))

struct TypeOptionsCommunProduits_ApiNotifMail {
  bool urlunsubtestactive = false;
  // The final slash leaves room for what identifies the subscription: abc gives
  // /api/notification/v1/unsubscribe/abc. Without it, the two parts would run together.
  QString urlunsubtest = QStringLiteral("/api/notification/v1/unsubscribe/");
};
ORQ_RECORD(TypeOptionsCommunProduits_ApiNotifMail,
           ORQ_CHAMP(urlunsubtestactive, ORQ_ATTRIBUT(DeclOption, u"actionvation url unsubscribe de test")),
           ORQ_CHAMP(urlunsubtest, ORQ_ATTRIBUT(DeclOption, u"url unsubscribe de test")))

struct TypeOptionsCommunProduits_NotifPushMobile {
  // Separate from the interval below. Leave both in mind when measuring delays, as either can
  // shorten the time before a notification leaves.
  bool envoiRapide = false;
  // An interval in minutes despite the name, so a larger number means fewer sends: 1 gives up to
  // 60 an hour, 5 gives 12. Keep it at 1 or more, as 0 would leave no interval.
  int32_t frequence = 1;
};
ORQ_RECORD(TypeOptionsCommunProduits_NotifPushMobile,
           ORQ_CHAMP(envoiRapide, ORQ_ATTRIBUT(DeclOption, u"Activer l'envoi rapide de notifications")),
           ORQ_CHAMP(frequence, ORQ_ATTRIBUT(DeclOption, u"Fréquence d'envoi en minutes")))

struct TypeOptionsCommunProduits_WebServiceRGPD {
  bool urltestactive = false;
  // The .asmx ending denotes an ASP.NET web service, reached through SOAP or plain HTTP calls. It
  // isn't a REST path to be extended with resource names.
  QString urltest = QStringLiteral("/WDI_Services/InterventionSAVClient.asmx");
};
ORQ_RECORD(TypeOptionsCommunProduits_WebServiceRGPD,
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"activation url de test")),
           ORQ_CHAMP(urltest, ORQ_ATTRIBUT(DeclOption, u"url du service web RGPD")))

struct TypeOptionsCommunProduits_RecuperationDonneesARD {
  // Turns the retrieval on; the next field picks the test partner as its source. With this at
  // false, that choice has nothing to act on.
  bool Activer = true;
  bool UtiliserPartenaireTest = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_RecuperationDonneesARD,
           ORQ_CHAMP(Activer, ORQ_ATTRIBUT(DeclOption, u"Activation de la récupération des données externes ARD")),
           ORQ_CHAMP(UtiliserPartenaireTest, ORQ_ATTRIBUT(DeclOption, u"Utiliser partenaire test")))

struct TypeOptionsCommunProduits_ConsulationEmailEnvoye {
  bool UtiliseHtmlViewerPourVisuEmailEnvoye = false;
  bool UtiliseFauxStatutsPourVisuEmailEnvoye = false;
  // With true, the three-dot button depends on a comparison: 5 recipients of whom 3 are displayed
  // call for it, 3 out of 3 don't. False drops that condition.
  bool AfficheBoutonListeDestUniquementSiNecessaire = true;
  bool AfficheColonnePieceJointe = true;
};
ORQ_RECORD(TypeOptionsCommunProduits_ConsulationEmailEnvoye,
           ORQ_CHAMP(UtiliseHtmlViewerPourVisuEmailEnvoye, ORQ_ATTRIBUT(DeclOption, u"Spécifie s'il faut utiliser le composant TQzHtmlViewer dans la visualisation des emails envoyés")),
           ORQ_CHAMP(UtiliseFauxStatutsPourVisuEmailEnvoye, ORQ_ATTRIBUT(DeclOption, u"Spécifie s'il faut utiliser des faux statuts dans la visualisation des emails envoyés")),
           ORQ_CHAMP(AfficheBoutonListeDestUniquementSiNecessaire, ORQ_ATTRIBUT(DeclOption, u"Spécifie s'il faut afficher les boutons trois points uniquement si il y a plus de destinataires présent que de destinataires affichés")),
           ORQ_CHAMP(AfficheColonnePieceJointe, ORQ_ATTRIBUT(DeclOption, u"Spécifie si la colonne des piéces jointes doit être affichée ou non dans la liste des emails envoyés")))

struct TypeOptionsCommunProduits_Cloud {
  // Described as working under a debugger attached to the server. Don't look for this detail in an
  // ordinary run.
  bool TraceDetailleeApi = false;
  // A simulated exception keeps coming back until this is set to cAccidentCloudAucun again.
  // Restore it after a test, or later cloud calls go on failing.
  TypeAccidentCloud SimulerAccident = cAccidentCloudAucun;
};
ORQ_RECORD(TypeOptionsCommunProduits_Cloud,
           ORQ_CHAMP(TraceDetailleeApi, ORQ_ATTRIBUT(DeclOption, u"trace détaillée (sous débuggeur serveur) des appels clouds")),
           ORQ_CHAMP(SimulerAccident, ORQ_ATTRIBUT(DeclOption, u"provoquer un incident (tokens: prochaine fois, exceptions: tjs)")))

struct TypeOptionsCommunProduits_PersonnalisationBasesExemples {
  // Takes folders and files in one string, separated by semicolons: "a;b" is two entries. A path
  // that itself contains a semicolon can't be written here.
  QString MesBasesExemples;
  // Leaves only the entries of MesBasesExemples. With none given there, the menu would have no
  // sample database to offer.
  bool IgnorerBasesOfficielles = false;
  // Its text reserves this for the single-user edition. The empty braces construct the string by
  // default, just as in the fields written without them.
  QString LRepertoireSaveAs{};
};
ORQ_RECORD(TypeOptionsCommunProduits_PersonnalisationBasesExemples,
           ORQ_CHAMP(MesBasesExemples, ORQ_ATTRIBUT(DeclOption, u"Permet de redéfinir les bases exemples que l'on souhaite ouvrir via le menu fichier (dossiers ou fichiers séparées par des points virgules)")),
           ORQ_CHAMP(IgnorerBasesOfficielles, ORQ_ATTRIBUT(DeclOption, u"Pour n'avoir \"que\" MesBasesExemples (pratique si on n'en veut qu'une, sans la base officielle pour ouverture rapide)")),
           ORQ_CHAMP(LRepertoireSaveAs, ORQ_ATTRIBUT(DeclOption, u"Permet de redéfinir le répertoire d'enregistrement par défaut (monoposte seulement)")))

struct TypeOptionsCommunProduits_HubDelegationAuthentification {
  // One flag for two addresses. Complete both before raising it, because the trust and the hub
  // switch to their test addresses together.
  bool urlTestsActives = false;
  QString urlTestConfiance;
  QString urlTestHub;
};
ORQ_RECORD(TypeOptionsCommunProduits_HubDelegationAuthentification,
           ORQ_CHAMP(urlTestsActives, ORQ_ATTRIBUT(DeclOption, u"activation url de test")),
           ORQ_CHAMP(urlTestConfiance, ORQ_ATTRIBUT(DeclOption, u"url de test de la confiance")),
           ORQ_CHAMP(urlTestHub, ORQ_ATTRIBUT(DeclOption, u"url de test du hub")))

struct TypeOptionsCommunProduits_AideContextuelleDyn {
  // A set, so the new logic can be enabled product by product; a product that isn't in it keeps
  // the old method. A product added to the enum later has to be added here to get the new logic.
  TypeProduitsTalmeo ProduitsActifs{ZKV_ORQ, ZKV_MERLUNE, ZKV_HQ, ZKV_MERLUNEPRIM};
  // The same choice by country: the seven listed get the new logic and the rest keep the old one.
  // These enumerators are written with their type, while the ZKV_ names above are used bare.
  TypePaysDistributions PaysDistributionActifs{TypePaysDistribution::FRANCE, TypePaysDistribution::ITALIE, TypePaysDistribution::BELGIQUE, TypePaysDistribution::SUISSE, TypePaysDistribution::PAYSBAS, TypePaysDistribution::CANADA, TypePaysDistribution::USA};
  // Governs the test address and its key together. The key belongs to that address, so change both
  // when moving to another test server.
  bool urltestactive = false;
  QString Url;
  QString ApiKey;
};
ORQ_RECORD(TypeOptionsCommunProduits_AideContextuelleDyn,
           ORQ_CHAMP(ProduitsActifs, ORQ_ATTRIBUT(DeclOption, u"Active la nouvelle logique pour les produits actifs, sinon ancienne méthode")),
           ORQ_CHAMP(PaysDistributionActifs, ORQ_ATTRIBUT(DeclOption, u"Active la nouvelle logique pour les pays de distribution actifs, sinon ancienne méthode")),
           ORQ_CHAMP(urltestactive, ORQ_ATTRIBUT(DeclOption, u"Url test dev active")),
           ORQ_CHAMP(Url, ORQ_ATTRIBUT(DeclOption, u"Url test dev")),
           ORQ_CHAMP(ApiKey, ORQ_ATTRIBUT(DeclOption, u"ApiKey test dev")))

struct TypeOptionsCommunProduits_VisioBigBlueButton {
  bool Active = false;
  // Stops at the root of the BigBlueButton API. The name of a call follows after a slash, as in
  // /bigbluebutton/api/create, so don't end the value with a slash.
  QString UrlAPI = QStringLiteral("/bigbluebutton/api");
  // BigBlueButton checks calls through a checksum made with a secret shared by both sides. The
  // value must therefore come from the server that UrlAPI points to; a new server needs a new key.
  QString Cle;
  bool TraceBasNiveauActive = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_VisioBigBlueButton,
           ORQ_CHAMP(Active, ORQ_ATTRIBUT(DeclOption, u"Active l'utilisation de visio BBB")),
           ORQ_CHAMP(UrlAPI, ORQ_ATTRIBUT(DeclOption, u"Url API test dev")),
           ORQ_CHAMP(Cle, ORQ_ATTRIBUT(DeclOption, u"Cle identification serveur BBB dev")),
           ORQ_CHAMP(TraceBasNiveauActive, ORQ_ATTRIBUT(DeclOption, u"Active les traces des requêtes REST BBB")))

struct TypeOptionsCommunProduits_ApiCPRO {
  // The server is picked from a fixed list instead of a flag and an address. Another server would
  // need a new enumerator and code that maps it to an address.
  TypeURLCpro urlApiCPRO = urlcpro_Production;
  bool TracerEchangeCPROJournauxRest = false;
};
ORQ_RECORD(TypeOptionsCommunProduits_ApiCPRO,
           ORQ_CHAMP(urlApiCPRO, ORQ_ATTRIBUT(DeclOption, u"choix du serveur Restpost CPRO")),
           ORQ_CHAMP(TracerEchangeCPROJournauxRest, ORQ_ATTRIBUT(DeclOption, u"Tracer les échanges CPRO : Ecriture dans les jourauxRest/CPRO")))

struct TypeOptionsCommunProduits_ApiDemandeAutorisationAssitanceTest {
  bool Active = false;
  QString UrlAPI = QStringLiteral("/swqz/InfosAssistanceProduit.php");
};
ORQ_RECORD(TypeOptionsCommunProduits_ApiDemandeAutorisationAssitanceTest,
           ORQ_CHAMP(Active, ORQ_ATTRIBUT(DeclOptionSensible, u"Mode test de l'interface d'autorisation d'assistance (tous les clients autorisés sauf un numéro de client de test)")),
           ORQ_CHAMP(UrlAPI, ORQ_ATTRIBUT(DeclOption, u"Url API test dev")))

struct TypeOptionsCommunProduits_FluxModelesConfigurationENT {
  // A negative switch limited to the download at start-up. The scheduled refresh has its own
  // setting, the offset at the end of this group.
  bool DesactiverTelechargementAuto = false;
  // The flag speaks of a simulation address, while the text of the next field calls it the address
  // for the XML feed. They are to be read as one pair.
  bool UrlSimulationActive = false;
  QString Url = QStringLiteral("/simulation");
  // Zero is a special value meaning "use the default offset", not "no offset". An immediate start
  // therefore can't be requested by writing 0.
  int32_t DecalageTacheAuto = 0;
};
ORQ_RECORD(TypeOptionsCommunProduits_FluxModelesConfigurationENT,
           ORQ_CHAMP(DesactiverTelechargementAuto, ORQ_ATTRIBUT(DeclOption, u"Desactiver telechargement auto sur demarrage")),
           ORQ_CHAMP(UrlSimulationActive, ORQ_ATTRIBUT(DeclOption, u"Url simulation active")),
           ORQ_CHAMP(Url, ORQ_ATTRIBUT(DeclOption, u"Url téléchargement flux xml")),
           ORQ_CHAMP(DecalageTacheAuto, ORQ_ATTRIBUT(DeclOption, u"Forcer décalage démarrage tâche actualisation flux modèles ENT (0 pour utiliser la valeur par défaut)")))

struct TypeOptionsCommunProduits {
  // Each group is reached through a member named like the end of its type:
  // TypeOptionsCommunProduits_SMS is the member SMS. The groups are values, so copying this record
  // gives an independent set of options.
  bool debug = false;
  // Concerns a server started with no graphical interface and outside a system service. With
  // false, that combination isn't allowed, which matters when launching one by hand from a
  // terminal.
  bool autoriserlancementserveursansservicent = false;
  TypeOptionsCommunProduits_tracetacheauto tracetacheauto;
  TypeOptionsCommunProduits_demandeexportsts demandeexportsts;
  TypeOptionsCommunProduits_demandeexportent demandeexportent;
  TypeOptionsCommunProduits_demandeAutorisationCommunication demandeAutorisationCommunication;
  TypeOptionsCommunProduits_demandeactivationnotification demandeactivationnotification;
  TypeOptionsCommunProduits_infosdynserviceweb infosdynserviceweb;
  TypeOptionsCommunProduits_EspaceClientTest EspaceClientTest;
  TypeOptionsCommunProduits_DemandeRappelTelephoniqueTest DemandeRappelTelephoniqueTest;
  TypeOptionsCommunProduits_DemandeAccesSecurisePageProfil DemandeAccesSecurisePageProfil;
  TypeOptionsCommunProduits_PropositionAmeliorationTest PropositionAmeliorationTest;
  TypeOptionsCommunProduits_RapportErreurTest RapportErreurTest;
  TypeOptionsCommunProduits_SMS SMS;
  bool VerifRegistreMenuTalmeo = true;
  TypeOptionsCommunProduits_serveurhttp serveurhttp;
  TypeOptionsCommunProduits_sauvegardeserveur sauvegardeserveur;
  QString UrlExportAutoHebergement;
  // Covers the automatic copy placed beside the database. The server's scheduled backups are set
  // in sauvegardeserveur, so turning this off isn't meant to stop them.
  bool BackupAutoActif = true;
  // Only points out a difference on the screen that explains the calculation. With 12.5 expected
  // and 12.4 computed, it shows the gap and corrects neither figure.
  bool MontrerErreurCalculMoyenne = false;
  TypeOptionsCommunProduits_TestsCharge TestsCharge;
  TypeOptionsCommunProduits_ApiMaileva ApiMaileva;
  TypeOptionsCommunProduits_Impression Impression;
  TypeOptionsCommunProduits_SignatureElec SignatureElec;
  TypeOptionsCommunProduits_SiteWebStatistiquesHeberges SiteWebStatistiquesHeberges;
  // Forbids data entry, so a form that won't save under this mode is behaving as intended.
  bool ModeDemoServeurHTTP = false;
  bool ActiverDelegationsAuthentificationItalien = false;
  TypeOptionsCommunProduits_KiosquesRessourcesNumeriques KiosquesRessourcesNumeriques;
  TypeOptionsCommunProduits_Partenaires Partenaires;
  // Adds an XML copy beside the user's parameter file. It is a copy, so editing it isn't a way to
  // change the parameters.
  bool CreerUneCopieDesParamsUsrAuFormatXML = false;
  TypeOptionsCommunProduits_CourrierAssistance CourrierAssistance;
  TypeOptionsCommunProduits_DemandeAccesETS DemandeAccesETS;
  TypeOptionsCommunProduits_DemandeAccesForum DemandeAccesForum;
  TypeOptionsCommunProduits_ServeurCAS ServeurCAS;
  TypeOptionsCommunProduits_ClientCASTest ClientCASTest;
  TypeOptionsCommunProduits_GestionAppelAideEnLigne GestionAppelAideEnLigne;
  TypeOptionsCommunProduits_NotifAdressesServeursConstatees NotifAdressesServeursConstatees;
  TypeOptionsCommunProduits_RechercheAdressesServeurs RechercheAdressesServeurs;
  TypeOptionsCommunProduits_ApiNotifMail ApiNotifMail;
  TypeOptionsCommunProduits_NotifPushMobile NotifPushMobile;
  TypeOptionsCommunProduits_WebServiceRGPD WebServiceRGPD;
  bool PublicationPhotoNonAutorise_Forcer = false;
  TypeOptionsCommunProduits_RecuperationDonneesARD RecuperationDonneesARD;
  // A delay before another attempt at a message that failed on the server. Neither the name nor
  // the text gives the unit; find it where the delay is used before changing 15.
  int32_t TemporisationCourrierSmtpARetenter = 15;
  TypeOptionsCommunProduits_ConsulationEmailEnvoye ConsulationEmailEnvoye;
  bool SimulerMajDisponible = false;
  bool ActiverTraceBlacklistage = false;
  // Unsigned, so -1 can't stand for "nobody": it would be stored as 4294967295.
  uint32_t IdentUtilisateurSimuleConsoleHebergement = 0u;
  // Separate from the test flags inside the notification groups, which redirect addresses. Setting
  // this one doesn't raise those.
  bool NotificationsTest = false;
  bool AideEnLigneTest = false;
  TypeOptionsCommunProduits_Cloud Cloud;
  TypeOptionsCommunProduits_PersonnalisationBasesExemples PersonnalisationBasesExemples;
  bool TracesSessionsUtilisateurs = false;
  bool TracesJetonWsFed = false;
  TypeOptionsCommunProduits_HubDelegationAuthentification HubDelegationAuthentification;
  QString UrlPasserelleNavigateur;
  TypeOptionsCommunProduits_AideContextuelleDyn AideContextuelleDyn;
  TypeOptionsCommunProduits_VisioBigBlueButton VisioBigBlueButton;
  TypeOptionsCommunProduits_ApiCPRO ApiCPRO;
  bool ToujoursAutoriserSuppressionArchSauvPourVMFormation = false;
  TypeOptionsCommunProduits_ApiDemandeAutorisationAssitanceTest ApiDemandeAutorisationAssitanceTest;
  // A negative switch: the default false keeps the client's database cache, true does without it.
  bool DesactiverCacheBase = false;
  // Uses the same scale as the Maileva traces. Errors are traced whatever the level, as its text
  // says, so ont_Aucun removes the ordinary traces and not the errors.
  typeNiveauTrace ApiEmargement = ont_Mini;
  bool ActiverAffichagePourIframeENT = false;
  // In days after the password has expired. At 30, a password that expired 10 days ago has 20 days
  // of grace left; 0 would leave none.
  int32_t DelaiGraceMotDePasseExpire = 30;
  // Turns on the export file for the home page. The next field concerns an attribute of that page
  // and isn't a second way to start the export.
  bool AccueilENT = false;
  // Starts at true, unlike the other fields of this file marked DeclOptionSensible, so a test that
  // looks for non-default sensitive options has to look for false here.
  bool AccueilENT_ChiffrerAttributPage = true;
  TypeOptionsCommunProduits_FluxModelesConfigurationENT FluxModelesConfigurationENT;
  bool MenuTransfererMail = true;
  // Off: a server announcing another country of distribution is not refused for that reason.
  bool ControlerPays = true;
};
// Comments can stand between these entries because the preprocessor removes them before it expands
// the macro. A comma after the last entry is another matter: it would pass one more, empty
// argument.
ORQ_RECORD(TypeOptionsCommunProduits,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options CommunProduits"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug")),
           // Windows services and registry are systemd units and the system's configuration here: the two texts
           // below say "système" where they named Windows.
           ORQ_CHAMP(autoriserlancementserveursansservicent, ORQ_ATTRIBUT(DeclOption, u"autoriser lancement serveur sans interface graphique hors service système")),
           ORQ_CHAMP(tracetacheauto),
           ORQ_CHAMP(demandeexportsts),
           ORQ_CHAMP(demandeexportent),
           ORQ_CHAMP(demandeAutorisationCommunication),
           ORQ_CHAMP(demandeactivationnotification),
           ORQ_CHAMP(infosdynserviceweb),
           ORQ_CHAMP(EspaceClientTest),
           ORQ_CHAMP(DemandeRappelTelephoniqueTest),
           ORQ_CHAMP(DemandeAccesSecurisePageProfil),
           ORQ_CHAMP(PropositionAmeliorationTest),
           ORQ_CHAMP(RapportErreurTest),
           ORQ_CHAMP(SMS),
           // On Linux the menu's switch lives in the system's configuration store, not in a Windows registry.
           ORQ_CHAMP(VerifRegistreMenuTalmeo, ORQ_ATTRIBUT(DeclOption, u"Spécifie s'il faut vérifier dans la configuration du système qu'on peut afficher le menu talmeo")),
           ORQ_CHAMP(serveurhttp),
           ORQ_CHAMP(sauvegardeserveur),
           ORQ_CHAMP(UrlExportAutoHebergement, ORQ_ATTRIBUT(DeclOption, u"Url de test d'export automatique vers MERLUNE hébergé (vide pour utiliser celle de prod)")),
           ORQ_CHAMP(BackupAutoActif, ORQ_ATTRIBUT(DeclOption, u"Permet de désactiver le backup auto (celui qui va à côté de la base)")),
           ORQ_CHAMP(MontrerErreurCalculMoyenne, ORQ_ATTRIBUT(DeclOption, u"Dans l'écran \"Méthode de calcul de la moyenne\" met en évidence un écart entre le résultat attendu et le résultat calculé")),
           ORQ_CHAMP(TestsCharge),
           ORQ_CHAMP(ApiMaileva),
           ORQ_CHAMP(Impression),
           ORQ_CHAMP(SignatureElec),
           ORQ_CHAMP(SiteWebStatistiquesHeberges),
           ORQ_CHAMP(ModeDemoServeurHTTP, ORQ_ATTRIBUT(DeclOption, u"Mode démo ServeurHTTP (saisie interdite)")),
           ORQ_CHAMP(ActiverDelegationsAuthentificationItalien, ORQ_ATTRIBUT(DeclOption, u"Activation délégations d'authentification pour les consoles en version italienne")),
           ORQ_CHAMP(KiosquesRessourcesNumeriques),
           ORQ_CHAMP(Partenaires),
           ORQ_CHAMP(CreerUneCopieDesParamsUsrAuFormatXML, ORQ_ATTRIBUT(DeclOption, u"Créer une copie au format XML du fichier des paramètres utilisateur")),
           ORQ_CHAMP(CourrierAssistance),
           ORQ_CHAMP(DemandeAccesETS),
           ORQ_CHAMP(DemandeAccesForum),
           ORQ_CHAMP(ServeurCAS),
           ORQ_CHAMP(ClientCASTest),
           ORQ_CHAMP(GestionAppelAideEnLigne),
           ORQ_CHAMP(NotifAdressesServeursConstatees),
           ORQ_CHAMP(RechercheAdressesServeurs),
           ORQ_CHAMP(ApiNotifMail),
           ORQ_CHAMP(NotifPushMobile),
           ORQ_CHAMP(WebServiceRGPD),
           ORQ_CHAMP(PublicationPhotoNonAutorise_Forcer, ORQ_ATTRIBUT(DeclOptionSensible, u"Force la publication des photos dont l'individu n'a pas autorisée la diffusion")),
           ORQ_CHAMP(RecuperationDonneesARD),
           ORQ_CHAMP(TemporisationCourrierSmtpARetenter, ORQ_ATTRIBUT(DeclOption, u"Délai avant de retenter un envoi de courrier en échec sur le serveur")),
           ORQ_CHAMP(ConsulationEmailEnvoye),
           ORQ_CHAMP(SimulerMajDisponible, ORQ_ATTRIBUT(DeclOption, u"Simule le fait que la meilleure version est disponible en mise à jour.")),
           ORQ_CHAMP(ActiverTraceBlacklistage, ORQ_ATTRIBUT(DeclOption, u"Active la trace \"Blaclistage\" du Serveur.")),
           ORQ_CHAMP(IdentUtilisateurSimuleConsoleHebergement, ORQ_ATTRIBUT(DeclOption, u"Ident utilisateur simulé pour la console d'hebergement.")),
           ORQ_CHAMP(NotificationsTest, ORQ_ATTRIBUT(DeclOption, u"Notifications de test")),
           ORQ_CHAMP(AideEnLigneTest, ORQ_ATTRIBUT(DeclOption, u"Aide en ligne test")),
           ORQ_CHAMP(Cloud),
           ORQ_CHAMP(PersonnalisationBasesExemples),
           ORQ_CHAMP(TracesSessionsUtilisateurs, ORQ_ATTRIBUT(DeclOption, u"Traces des sessions utilisateurs")),
           ORQ_CHAMP(TracesJetonWsFed, ORQ_ATTRIBUT(DeclOptionSensible, u"Toujours voir les jeton Saml dans les traces")),
           ORQ_CHAMP(HubDelegationAuthentification),
           ORQ_CHAMP(UrlPasserelleNavigateur, ORQ_ATTRIBUT(DeclOption, u"Passerelle application native - navigateur web pour obtenir des jetons OAuth")),
           ORQ_CHAMP(AideContextuelleDyn),
           ORQ_CHAMP(VisioBigBlueButton),
           ORQ_CHAMP(ApiCPRO),
           ORQ_CHAMP(ToujoursAutoriserSuppressionArchSauvPourVMFormation, ORQ_ATTRIBUT(DeclOption, u"Toujours autoriser la suppression des archives et sauvegardes des VM de formation (sans verifier la date du fichier)")),
           ORQ_CHAMP(ApiDemandeAutorisationAssitanceTest),
           ORQ_CHAMP(DesactiverCacheBase, ORQ_ATTRIBUT(DeclOption, u"Cache base de données client")),
           ORQ_CHAMP(ApiEmargement, ORQ_ATTRIBUT(DeclOption, u"Api Emargement : Niveau de détails dans les traces du serveur (les erreurs sont toujours tracées)")),
           ORQ_CHAMP(ActiverAffichagePourIframeENT, ORQ_ATTRIBUT(DeclOption, u"Active l'option pour affichage pour iframe ENT")),
           ORQ_CHAMP(DelaiGraceMotDePasseExpire, ORQ_ATTRIBUT(DeclOption, u"Délai de grace en nombre de jours après expiration du mot de passe")),
           ORQ_CHAMP(AccueilENT, ORQ_ATTRIBUT(DeclOption, u"Générer le fichier d'export de la page d'accueil des ENTs")),
           ORQ_CHAMP(AccueilENT_ChiffrerAttributPage, ORQ_ATTRIBUT(DeclOptionSensible, u"Chiffer l'attribut page")),
           ORQ_CHAMP(FluxModelesConfigurationENT),
           ORQ_CHAMP(MenuTransfererMail, ORQ_ATTRIBUT(DeclOption, u"Menu Transferer email")),
           ORQ_CHAMP(ControlerPays, ORQ_ATTRIBUT(DeclOption, u"Contrôler le pays de distribution des serveurs annoncés")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsCommunProduits, OptionsCommunProduits)
