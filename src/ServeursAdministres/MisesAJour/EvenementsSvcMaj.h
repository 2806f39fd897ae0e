#pragma once
// The events of the update service's journal. The service writes each entry of its journal as an element "EVENT"
// that names the event's class in its attribute "metainfo" and carries the event's fields as attributes of the
// same names; the console reads them back (through the class's registry entry) and shows their French text. The
// console never creates them, but for the one an update-service error words.
//
// Conversions of the attributes: texts as they are (absent: empty); integers in decimal, read as signed 32-bit
// numbers (an unsigned field above 2147483647 does not read back, as the service's own reader refuses it; a text
// that is no number fails the reading); Booleans "True"/"False", read in any case or as a number; enumerations by
// their identifiers, an unknown identifier reading as a value outside the type, whose text is empty. An event
// whose reading fails is not obtained: the event-log viewer then shows the entry's own message.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QStringList>
#include <array>
#include <span>

ORQ_TEXTE(EvenementsSvcMaj_RS_NouvelleVersion_SS, "%1:s – La nouvelle version %0:s est disponible.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ServeurOccupeMaj, "%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire.")
ORQ_TEXTE(EvenementsSvcMaj_RS_PlaceDisponibleInsuffisante_SSD, "%s : Téléchargement annulé - La place disponible sur le lecteur %s est insuffisante (%d Mo restant)")
ORQ_TEXTE(EvenementsSvcMaj_RS_FichierNonSigne, "%s : Le fichier reçu n'est pas correctement signé.")
ORQ_TEXTE(EvenementsSvcMaj_RS_FinInstallation, "%0:s – Mise à jour réussie dans : %1:s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DemInstallation, "%0:s – Demande d'installation via le produit %1:s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DemInstallationReEntrante, "%0:s – Annulation demande d'installation via le produit %1:s (installation déjà en cours).")
ORQ_TEXTE(EvenementsSvcMaj_RS_StopServiceNT, "Arrêt du service Windows : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_RelanProcessus, "Relancement du processus %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EffacTele, "Le fichier d'installation suivant a été supprimé : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_InstChang, "%s – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle.")
ORQ_TEXTE(EvenementsSvcMaj_RS_PathProcessus, "%s – Impossible de faire un open process.")
ORQ_TEXTE(EvenementsSvcMaj_RS_KillProcessus, "%s – Arrêt du processus suite à un échec de fermeture.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecKillProcessus, "%s – L'arrêt du processus a échoué : %d.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DebutInstallation, "%s – Installation de la mise à jour dans : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DemandeArretApp, "%s – Demande d'arrêt de l'application.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurImpFromInstallShield, "Erreur lors de l'installation : Erreur %d.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurPreFromeInstallShield, "Erreur du programme d'installation : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurInstCreatProc, "Erreur lors de la création du processus de l'installation : %d.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurTeleIna, "Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurTimeOut, "L'installation a échoué : délai dépassé.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EnregistrementProduit, "%s – Mise à jour automatique : premier référencement.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EnregNouvInstProduit, "%s – Mise à jour automatique : nouveau référencement.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EnregMajProd, "%s – Mise à jour automatique : mise à jour du référencement.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurConnexion, "%s – Impossible de communiquer avec la mise à jour automatique.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurNamePipeMess, "Erreur de communication : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurNamePipe, "%0:s - processus : %1:s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_MeilleureVersion, "%s – Vérification de la version disponible : version %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_TraceInfo, "Le produit %s a interrogé le serveur de téléchargement. La réponse est : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DossierInaccessible_SS, "Le produit %0:s ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans le dossier %1:s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_RefusArret, "%s - Refus d'installation pour raisons produits : %s dans le chemin %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_VersionExacte, "%s – La version %s a été trouvée.")
ORQ_TEXTE(EvenementsSvcMaj_RS_FinTelechargement, "%s – Téléchargement de la mise à jour réussi.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DebutTelechargement, "%0:s – Démarrage du téléchargement de la mise à jour (%1:s).")
ORQ_TEXTE(EvenementsSvcMaj_RS_Nettoyage, "Suppression de l'installation : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_PerteConnexionInternet, "Pas de connexion internet.")
ORQ_TEXTE(EvenementsSvcMaj_RS_FermetureSMAJ, "Fermeture du service de mise à jour.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ConnexionInternet, "Connexion internet établie.")
ORQ_TEXTE(EvenementsSvcMaj_RS_DegradationProtocole, "Échec de la communication en HTTPS, repli vers HTTP.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EvenementDemarrage, "Démarrage de Mise à jour automatique.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ChangProx, "Modification des paramètres de proxy http.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurTelechargement, "%s – Echec du téléchargement de la mise à jour : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_TypeMimeInvalid, "%s – Type MIME Invalide : %s  - Contenu de la réponse : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurHttp, "Erreur Téléchargement. Erreur http %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurConnectivite, "Connexion internet impossible. Erreur http %d.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ErreurConnectiviteV2, "Connexion internet impossible. Erreur http \"%s\"")
ORQ_TEXTE(EvenementsSvcMaj_RS_SOAPServeur, "%s – Erreur SOAP : %s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_RangeAbsent, "Téléchargement par range impossible, le header Content-Range est absent")
ORQ_TEXTE(EvenementsSvcMaj_RS_RelanServiceNT, "Relancement du service Windows %s : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_OperationServiceReussie, "Opération effectuée avec succès")
ORQ_TEXTE(EvenementsSvcMaj_RS_DemarrageRefuse_SD, "Relancement du service Windows %s impossible (raison %d)")
ORQ_TEXTE(EvenementsSvcMaj_RS_OperationServiceImpossible_S, "Echec du relancement du service Windows %s (%s)")
ORQ_TEXTE(EvenementsSvcMaj_RS_RaisonInconnue, "raison inconnue")
ORQ_TEXTE(EvenementsSvcMaj_RS_OperationServiceRetarde, "L'opération tarde à être effectuée.")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecServiceNT, "Echec de l'arrêt du service Windows %s : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_ChangementOptionDes, "%s – Désactivation de la mise à jour automatique.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ChangementOptionFixe, "%s – Activation de la mise à jour silencieuse à %d:%s.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ChangementOptionActivation, "%s – Activation de la mise à jour automatique.")
ORQ_TEXTE(EvenementsSvcMaj_RS_ReussiteTelechargement_SS, "Téléchargement réussi de %s vers %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecTelechargement_SSS, "Echec téléchargement de %s. Message d'erreur : %s (code %s)")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecTelechargement_SS, "Echec téléchargement de %s. Message d'erreur : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_ExceptionTelechargement_S,
          "Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : %s")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecUtilisationCache_SSD,
          "Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)")
ORQ_TEXTE(EvenementsSvcMaj_RS_ReussiteUtilisationCache_S, "Réussite utilisation du cache téléchargement de %0:s")
ORQ_TEXTE(EvenementsSvcMaj_RS_EchecInstallationMajeure_SS, "Echec installation %0:s (%1:s)")
ORQ_TEXTE(EvenementsSvcMaj_RS_SuccesInstallationMajeure_SS, "Succès installation de %0:s (%1:s)")
ORQ_TEXTE(EvenementsSvcMaj_RS_DebutInstallationMajeure_S, "Demande d'installation de la nouvelle version majeure %0:s")

enum TypeStatutRelancementServiceWindows : uint8_t {
  SRSW_Succes,
  SRSW_Echec,
  SRSW_Exception,
  SRSW_DemarrageLongEnCours
};

// What the journal shows for a product identifier of the service: the product's display name for a known product
// code, with or without its platform suffix ("ORQ_win64" shows "ORQ"); any other text as it is.
QString LibelleProduitSvcMaj(const QString& AIdentifiant);

// How a field is carried by its attribute.
enum class TGenreChampSvcMaj : uint8_t {
  Texte,
  Entier,
  Cardinal,
  Booleen,
  // TypeStatutRelancementServiceWindows
  StatutRelancement,
  // TEvenementEchecServiceNT::TypeStatutEchecArretServiceWindows
  StatutEchecArret,
  // An unsigned field that reads 0 from a text that is no number.
  CardinalOuZero
};

struct TChampEvenementSvcMaj {
  const char16_t* Attribut;
  TGenreChampSvcMaj Genre;
};

// The common part of the events: up to five fields, described by the class's table in attribute order.
class TEvenementSvcMaj : public TObjetSerialisable, public IEvenementJournal {
  ORQ_INTERFACES(TEvenementSvcMaj, TObjetSerialisable, IEvenementJournal)

 public:
  static constexpr int32_t NombreMaxChamps = 5;
  // The ordinal an unknown identifier reads as.
  static constexpr int64_t OrdinalInconnu = 255;

  void EcrireDansXml(TNoeudXml noeud) override;
  void LireDepuisXml(TNoeudXml noeud) override;
  // The display text, computed from the fields at each call.
  QString GetMessage() override { return Texte(); }

  std::span<const TChampEvenementSvcMaj> Champs() const { return FChamps; }

 protected:
  explicit TEvenementSvcMaj(std::span<const TChampEvenementSvcMaj> AChamps);
  virtual QString Texte() = 0;
  // The field of that rank: a text field's text (a product field by its display name); a number, a Boolean or an
  // ordinal as a signed 32-bit value.
  QString Chaine(int32_t ARang) const;
  int32_t Entier(int32_t ARang) const { return static_cast<int32_t>(FNombres[ARang]); }
  int64_t Ordinal(int32_t ARang) const { return FNombres[ARang]; }
  bool Booleen(int32_t ARang) const { return FNombres[ARang] != 0; }
  void SetEntier(int32_t ARang, int64_t AValeur) { FNombres[ARang] = AValeur; }

 private:
  std::span<const TChampEvenementSvcMaj> FChamps;
  std::array<QString, NombreMaxChamps> FTextes;
  std::array<int64_t, NombreMaxChamps> FNombres{};
};

// One event class: created empty and always freed at its last release, whatever its instanciator asks.
#define ORQ_EVENEMENT_SVC_MAJ(TNom)                         \
  class TNom : public TEvenementSvcMaj {                    \
    ORQ_CLASSE(TNom, TEvenementSvcMaj)                      \
    ORQ_SERIALISABLE(TNom)                                  \
                                                            \
   public:                                                  \
    explicit TNom(bool ALibererAuDernierRelease = true);    \
                                                            \
   protected:                                               \
    QString Texte() override;                               \
  };

ORQ_EVENEMENT_SVC_MAJ(TEvenementNouvelleVersion)
ORQ_EVENEMENT_SVC_MAJ(TEvenementServeurOccupe)
ORQ_EVENEMENT_SVC_MAJ(TEvenementPlaceDisponibleInsuffisante)
ORQ_EVENEMENT_SVC_MAJ(TEvenementFichierNonSigne)
ORQ_EVENEMENT_SVC_MAJ(TEvenementFinInstallation)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDemInst)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDemInstReEntrante)
ORQ_EVENEMENT_SVC_MAJ(TEvenementRelServNT)
ORQ_EVENEMENT_SVC_MAJ(TEvenementStopNT)
ORQ_EVENEMENT_SVC_MAJ(TEvenementRelanProc)
ORQ_EVENEMENT_SVC_MAJ(TEvenementEffacTele)
ORQ_EVENEMENT_SVC_MAJ(TEvenementInstChang)
ORQ_EVENEMENT_SVC_MAJ(TEvenementPathProcessus)
ORQ_EVENEMENT_SVC_MAJ(TEvenementKillProc)
ORQ_EVENEMENT_SVC_MAJ(TEvenementEchecKillProc)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDebutInst)
ORQ_EVENEMENT_SVC_MAJ(TEvenementArretApp)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrImp)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrPre)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrInstCreatProc)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErreurTeleIna)
ORQ_EVENEMENT_SVC_MAJ(TEvenementTimeOut)
ORQ_EVENEMENT_SVC_MAJ(TEvenementEnreProd)
ORQ_EVENEMENT_SVC_MAJ(TEvenementEnreNouvInstProd)
ORQ_EVENEMENT_SVC_MAJ(TEvenementEnreMajProd)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrConnex)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrNamedPipeMess)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrNamedPipe)
ORQ_EVENEMENT_SVC_MAJ(TEvenementChangOpt)
ORQ_EVENEMENT_SVC_MAJ(TEvenementMeillVers)
ORQ_EVENEMENT_SVC_MAJ(TEvenementTraceInfo)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDossierInaccessible)
ORQ_EVENEMENT_SVC_MAJ(TEvenementRefusArret)
ORQ_EVENEMENT_SVC_MAJ(TEvenementVersionExacte)
ORQ_EVENEMENT_SVC_MAJ(TEvenementFinTele)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDebTel)
ORQ_EVENEMENT_SVC_MAJ(TEvenementClean)
ORQ_EVENEMENT_SVC_MAJ(TEvenementPertInter)
ORQ_EVENEMENT_SVC_MAJ(TEvenementFermeture)
ORQ_EVENEMENT_SVC_MAJ(TEvenementInterOK)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDegradationProtocole)
ORQ_EVENEMENT_SVC_MAJ(TEvenementDemarrage)
ORQ_EVENEMENT_SVC_MAJ(TEvenementChangProx)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrTele)
ORQ_EVENEMENT_SVC_MAJ(TEvenementTypeMimeInvalid)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrHttp)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrConnecWinHttpV2)
ORQ_EVENEMENT_SVC_MAJ(TEvenementErrSoapServeur)
ORQ_EVENEMENT_SVC_MAJ(TEvenementTelechargementLangue)
ORQ_EVENEMENT_SVC_MAJ(TEvenementRangeAbsent)
ORQ_EVENEMENT_SVC_MAJ(TEvenementUtilisationCacheTelechargement)
ORQ_EVENEMENT_SVC_MAJ(TEvenementInstallationMajeure)

class TEvenementEchecServiceNT : public TEvenementSvcMaj {
  ORQ_CLASSE(TEvenementEchecServiceNT, TEvenementSvcMaj)
  ORQ_SERIALISABLE(TEvenementEchecServiceNT)

 public:
  enum TypeStatutEchecArretServiceWindows : uint8_t { SEASW_Echec, SEASW_Exception, SEASW_ArretLongEnCours };
  explicit TEvenementEchecServiceNT(bool ALibererAuDernierRelease = true);

 protected:
  QString Texte() override;
};

class TEvenementErrConnecWinHttp : public TEvenementSvcMaj {
  ORQ_CLASSE(TEvenementErrConnecWinHttp, TEvenementSvcMaj)
  ORQ_SERIALISABLE(TEvenementErrConnecWinHttp)

 public:
  explicit TEvenementErrConnecWinHttp(bool ALibererAuDernierRelease = true);
  // The event an update-service error words with its code.
  explicit TEvenementErrConnecWinHttp(int32_t ACodeErreur);

 protected:
  QString Texte() override;
};

// The 54 class names, as the journal names them.
const QStringList& NomsClassesEvenementsSvcMaj();
// Declares the 54 classes in the registry (once).
void DeclarerMetaInfoEvenementsSvcMaj();
