// The update service's journal events and errors: each of the 54 event classes read from its attributes, written
// back the same and worded in French; the conversions of the attributes; the errors' messages and their formatter
// round trip.
#include "Plateforme/DocumentXml.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Objets/SerialisationXml.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/MisesAJour/EvenementsSvcMaj.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSet>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using TAttributsEvenement = QList<QPair<QString, QString>>;

// One reading of an event: its class, the attributes given and the sentence expected.
struct TCasEvenementSvcMaj {
  const char* Classe;
  // An ordered list, not a map, because the written attributes are compared in order. Each case
  // must therefore list them in the order the class writes them.
  TAttributsEvenement Attributs;
  QString Texte;
};

// Gives each test its own document with an EVENTS root, to which the helpers add the elements they
// read. Conversion errors pass through the helpers, so a test can expect them.
class EvenementsSvcMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    // Events are found by class name, so the declarations must come before any reading. This runs
    // again for each test, which requires that declaring twice be harmless.
    DeclarerMetaInfoErreursSvcMaj();
    Document = std::make_unique<TDocumentXml>();
    Racine = Document->CreerRacine(u"EVENTS");
  }
  // Adds a new EVENT element on each call, with the class name first and then the attributes in
  // the given order. The elements pile up under the root, which does not matter since each one is
  // read on its own.
  TNoeudXml Element(const QString& AClasse, const TAttributsEvenement& AAttributs) {
    TNoeudXml element = Racine.AjouterElement(u"EVENT");
    element.SetAttribut(u"metainfo", AClasse);
    for (const auto& [nom, valeur] : AAttributs) element.SetAttribut(nom, valeur);
    return element;
  }
  // The result is null when the element yields no object or an object that is not a journal event;
  // callers that need the event must test it.
  IPtr<IEvenementJournal> Lire(const QString& AClasse, const TAttributsEvenement& AAttributs) {
    return Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(Element(AClasse, AAttributs)));
  }
  // The marker tells an event that could not be read from one that was read but whose sentence is
  // empty, as happens with an unknown status.
  QString Texte(const QString& AClasse, const TAttributsEvenement& AAttributs) {
    const IPtr<IEvenementJournal> evenement = Lire(AClasse, AAttributs);
    return evenement ? evenement->GetMessage() : u"<rien>"_s;
  }

  std::unique_ptr<TDocumentXml> Document;
  // A node of Document, declared after it so that it is destroyed first.
  TNoeudXml Racine;
};

// The 48 classes with a single sentence, into which the fields are inserted as they are. A
// function with a static local builds the table on first use rather than at program start.
const QList<TCasEvenementSvcMaj>& CasSimples() {
  // Placeholders such as chemin-x repeat the attribute's name, so two swapped fields show in the
  // sentence. The order of attributes and their case, as in StringErreur, are those the class
  // writes. The -7 values check that those fields are signed. The param field of
  // TEvenementDebutInst travels without appearing in the text. Dashes and spacing vary from one
  // sentence to another and are compared exactly.
  static const QList<TCasEvenementSvcMaj> cas = {
    {"TEvenementNouvelleVersion", {{u"produit"_s, u"Orq"_s}, {u"version"_s, u"2025.1.2"_s}}, u"Orq – La nouvelle version 2025.1.2 est disponible."_s},
    {"TEvenementServeurOccupe", {{u"produit"_s, u"Orq"_s}}, u"Orq : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire."_s},
    {"TEvenementPlaceDisponibleInsuffisante", {{u"produit"_s, u"Orq"_s}, {u"placelibre"_s, u"-7"_s}, {u"lecteur"_s, u"lecteur-x"_s}}, u"Orq : Téléchargement annulé - La place disponible sur le lecteur lecteur-x est insuffisante (-7 Mo restant)"_s},
    {"TEvenementFichierNonSigne", {{u"produit"_s, u"Orq"_s}}, u"Orq : Le fichier reçu n'est pas correctement signé."_s},
    {"TEvenementFinInstallation", {{u"produit"_s, u"Orq"_s}, {u"chemin"_s, u"chemin-x"_s}}, u"Orq – Mise à jour réussie dans : chemin-x."_s},
    {"TEvenementDemInst", {{u"produit"_s, u"Orq"_s}, {u"chemin"_s, u"chemin-x"_s}}, u"Orq – Demande d'installation via le produit chemin-x."_s},
    {"TEvenementDemInstReEntrante", {{u"produit"_s, u"Orq"_s}, {u"chemin"_s, u"chemin-x"_s}}, u"Orq – Annulation demande d'installation via le produit chemin-x (installation déjà en cours)."_s},
    {"TEvenementStopNT", {{u"servNT"_s, u"servNT-x"_s}}, u"Arrêt du service Windows : servNT-x."_s},
    {"TEvenementRelanProc", {{u"processus"_s, u"processus-x"_s}}, u"Relancement du processus processus-x."_s},
    {"TEvenementEffacTele", {{u"chemin"_s, u"chemin-x"_s}}, u"Le fichier d'installation suivant a été supprimé : chemin-x."_s},
    {"TEvenementInstChang", {{u"produit"_s, u"Orq"_s}}, u"Orq – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle."_s},
    {"TEvenementPathProcessus", {{u"processus"_s, u"processus-x"_s}}, u"processus-x – Impossible de faire un open process."_s},
    {"TEvenementKillProc", {{u"processus"_s, u"processus-x"_s}}, u"processus-x – Arrêt du processus suite à un échec de fermeture."_s},
    {"TEvenementEchecKillProc", {{u"processus"_s, u"processus-x"_s}, {u"exitCode"_s, u"42"_s}}, u"processus-x – L'arrêt du processus a échoué : 42."_s},
    {"TEvenementDebutInst", {{u"produitTelecharge"_s, u"produitTelecharge-x"_s}, {u"cheminInstalle"_s, u"cheminInstalle-x"_s}, {u"param"_s, u"param-x"_s}}, u"produitTelecharge-x – Installation de la mise à jour dans : cheminInstalle-x."_s},
    {"TEvenementArretApp", {{u"nomApplication"_s, u"nomApplication-x"_s}}, u"nomApplication-x – Demande d'arrêt de l'application."_s},
    {"TEvenementErrImp", {{u"erreurProc"_s, u"42"_s}}, u"Erreur lors de l'installation : Erreur 42."_s},
    {"TEvenementErrPre", {{u"stringErreur"_s, u"stringErreur-x"_s}}, u"Erreur du programme d'installation : stringErreur-x."_s},
    {"TEvenementErrInstCreatProc", {{u"cardinalErreur"_s, u"42"_s}}, u"Erreur lors de la création du processus de l'installation : 42."_s},
    {"TEvenementErreurTeleIna", {{u"StringErreur"_s, u"StringErreur-x"_s}, {u"CheminExe"_s, u"CheminExe-x"_s}}, u"Erreur inattendue lors du téléchargement de CheminExe-x. Message d'erreur : StringErreur-x"_s},
    {"TEvenementTimeOut", {{u"timeOut"_s, u"42"_s}}, u"L'installation a échoué : délai dépassé."_s},
    {"TEvenementEnreProd", {{u"produit"_s, u"Orq"_s}}, u"Orq – Mise à jour automatique : premier référencement."_s},
    {"TEvenementEnreNouvInstProd", {{u"produit"_s, u"Orq"_s}}, u"Orq – Mise à jour automatique : nouveau référencement."_s},
    {"TEvenementEnreMajProd", {{u"produit"_s, u"Orq"_s}}, u"Orq – Mise à jour automatique : mise à jour du référencement."_s},
    {"TEvenementErrConnex", {{u"produit"_s, u"Orq"_s}}, u"Orq – Impossible de communiquer avec la mise à jour automatique."_s},
    {"TEvenementErrNamedPipeMess", {{u"message"_s, u"message-x"_s}}, u"Erreur de communication : message-x."_s},
    {"TEvenementErrNamedPipe", {{u"produit"_s, u"Orq"_s}, {u"processInfo"_s, u"processInfo-x"_s}}, u"Orq - processus : processInfo-x."_s},
    {"TEvenementMeillVers", {{u"version"_s, u"2025.1.2"_s}, {u"produit"_s, u"Orq"_s}}, u"Orq – Vérification de la version disponible : version 2025.1.2."_s},
    {"TEvenementTraceInfo", {{u"produit"_s, u"Orq"_s}, {u"version"_s, u"2025.1.2"_s}}, u"Le produit Orq a interrogé le serveur de téléchargement. La réponse est : 2025.1.2."_s},
    {"TEvenementDossierInaccessible", {{u"produit"_s, u"Orq"_s}, {u"dossier"_s, u"dossier-x"_s}}, u"Le produit Orq ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans le dossier dossier-x."_s},
    {"TEvenementRefusArret", {{u"produit"_s, u"Orq"_s}, {u"message"_s, u"message-x"_s}, {u"chemin"_s, u"chemin-x"_s}}, u"Orq - Refus d'installation pour raisons produits : message-x dans le chemin chemin-x"_s},
    {"TEvenementVersionExacte", {{u"version"_s, u"2025.1.2"_s}, {u"produit"_s, u"Orq"_s}}, u"Orq – La version 2025.1.2 a été trouvée."_s},
    {"TEvenementFinTele", {{u"produit"_s, u"Orq"_s}}, u"Orq – Téléchargement de la mise à jour réussi."_s},
    {"TEvenementDebTel", {{u"produit"_s, u"Orq"_s}, {u"url"_s, u"url-x"_s}}, u"Orq – Démarrage du téléchargement de la mise à jour (url-x)."_s},
    {"TEvenementClean", {{u"produit"_s, u"Orq"_s}}, u"Suppression de l'installation : Orq."_s},
    {"TEvenementPertInter", {}, u"Pas de connexion internet."_s},
    {"TEvenementFermeture", {}, u"Fermeture du service de mise à jour."_s},
    {"TEvenementInterOK", {}, u"Connexion internet établie."_s},
    {"TEvenementDegradationProtocole", {}, u"Échec de la communication en HTTPS, repli vers HTTP."_s},
    {"TEvenementDemarrage", {}, u"Démarrage de Mise à jour automatique."_s},
    {"TEvenementChangProx", {}, u"Modification des paramètres de proxy http."_s},
    {"TEvenementErrTele", {{u"produit"_s, u"Orq"_s}, {u"message"_s, u"message-x"_s}}, u"Orq – Echec du téléchargement de la mise à jour : message-x."_s},
    {"TEvenementTypeMimeInvalid", {{u"produit"_s, u"Orq"_s}, {u"typeMime"_s, u"typeMime-x"_s}, {u"message"_s, u"message-x"_s}}, u"Orq – Type MIME Invalide : typeMime-x  - Contenu de la réponse : message-x"_s},
    {"TEvenementErrHttp", {{u"status"_s, u"status-x"_s}}, u"Erreur Téléchargement. Erreur http status-x."_s},
    {"TEvenementErrConnecWinHttp", {{u"codeErreur"_s, u"-7"_s}}, u"Connexion internet impossible. Erreur http -7."_s},
    {"TEvenementErrConnecWinHttpV2", {{u"messageerreurhttp"_s, u"messageerreurhttp-x"_s}}, u"Connexion internet impossible. Erreur http \"messageerreurhttp-x\""_s},
    {"TEvenementErrSoapServeur", {{u"message"_s, u"message-x"_s}, {u"produit"_s, u"Orq"_s}}, u"Orq – Erreur SOAP : message-x."_s},
    {"TEvenementRangeAbsent", {}, u"Téléchargement par range impossible, le header Content-Range est absent"_s},
  };
  return cas;
}

// The classes whose text depends on their fields.
const QList<TCasEvenementSvcMaj>& CasAChoix() {
  // The time is in minutes since midnight: 545 is 9 times 60 plus 5, shown 9:05, with the minutes
  // on two digits but not the hour. 1500 gives 25:00, as nothing brings it back within a day. For
  // a failed restart, a reason of 5 is shown and 0 reads as unknown. A language download shows its
  // code only when there is one, and nature 3 gives no text at all.
  static const QList<TCasEvenementSvcMaj> cas = {
    {"TEvenementRelServNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SRSW_Succes"_s}, {u"raisonarret"_s, u"0"_s}},
     u"Relancement du service Windows Orq : Opération effectuée avec succès"_s},
    {"TEvenementRelServNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SRSW_Echec"_s}, {u"raisonarret"_s, u"5"_s}},
     u"Relancement du service Windows Orq impossible (raison 5)"_s},
    {"TEvenementRelServNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SRSW_Echec"_s}, {u"raisonarret"_s, u"0"_s}},
     u"Echec du relancement du service Windows Orq (raison inconnue)"_s},
    {"TEvenementRelServNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SRSW_Exception"_s}, {u"raisonarret"_s, u"0"_s}},
     u"Echec du relancement du service Windows Orq (refus)"_s},
    {"TEvenementRelServNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SRSW_DemarrageLongEnCours"_s}, {u"raisonarret"_s, u"0"_s}},
     u"Relancement du service Windows Orq : L'opération tarde à être effectuée."_s},
    {"TEvenementEchecServiceNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SEASW_Echec"_s}},
     u"Echec de l'arrêt du service Windows Orq : raison inconnue"_s},
    {"TEvenementEchecServiceNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SEASW_Exception"_s}},
     u"Echec de l'arrêt du service Windows Orq : refus"_s},
    {"TEvenementEchecServiceNT", {{u"servNT"_s, u"Orq"_s}, {u"message"_s, u"refus"_s}, {u"statut"_s, u"SEASW_ArretLongEnCours"_s}},
     u"Echec de l'arrêt du service Windows Orq : L'opération tarde à être effectuée."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"True"_s}, {u"heureFixe"_s, u"True"_s}, {u"horaire"_s, u"545"_s}},
     u"Orq – Activation de la mise à jour silencieuse à 9:05."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"True"_s}, {u"heureFixe"_s, u"True"_s}, {u"horaire"_s, u"549"_s}},
     u"Orq – Activation de la mise à jour silencieuse à 9:09."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"True"_s}, {u"heureFixe"_s, u"True"_s}, {u"horaire"_s, u"1439"_s}},
     u"Orq – Activation de la mise à jour silencieuse à 23:59."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"True"_s}, {u"heureFixe"_s, u"True"_s}, {u"horaire"_s, u"1500"_s}},
     u"Orq – Activation de la mise à jour silencieuse à 25:00."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"False"_s}, {u"heureFixe"_s, u"True"_s}, {u"horaire"_s, u"545"_s}},
     u"Orq – Désactivation de la mise à jour automatique."_s},
    {"TEvenementChangOpt", {{u"produit"_s, u"Orq"_s}, {u"majAuto"_s, u"True"_s}, {u"heureFixe"_s, u"False"_s}, {u"horaire"_s, u"545"_s}},
     u"Orq – Activation de la mise à jour automatique."_s},
    {"TEvenementTelechargementLangue", {{u"natureevenement"_s, u"0"_s}, {u"codehttp"_s, u"404"_s}, {u"chaineerreur"_s, u"absent"_s}, {u"url"_s, u"https://h/l"_s}, {u"fichier"_s, u"/tmp/l"_s}},
     u"Téléchargement réussi de https://h/l vers /tmp/l"_s},
    {"TEvenementTelechargementLangue", {{u"natureevenement"_s, u"1"_s}, {u"codehttp"_s, u"404"_s}, {u"chaineerreur"_s, u"absent"_s}, {u"url"_s, u"https://h/l"_s}, {u"fichier"_s, u"/tmp/l"_s}},
     u"Echec téléchargement de https://h/l. Message d'erreur : absent (code 404)"_s},
    {"TEvenementTelechargementLangue", {{u"natureevenement"_s, u"1"_s}, {u"codehttp"_s, u""_s}, {u"chaineerreur"_s, u"absent"_s}, {u"url"_s, u"https://h/l"_s}, {u"fichier"_s, u"/tmp/l"_s}},
     u"Echec téléchargement de https://h/l. Message d'erreur : absent"_s},
    {"TEvenementTelechargementLangue", {{u"natureevenement"_s, u"2"_s}, {u"codehttp"_s, u""_s}, {u"chaineerreur"_s, u"absent"_s}, {u"url"_s, u"https://h/l"_s}, {u"fichier"_s, u"/tmp/l"_s}},
     u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : absent"_s},
    {"TEvenementTelechargementLangue", {{u"natureevenement"_s, u"3"_s}, {u"codehttp"_s, u""_s}, {u"chaineerreur"_s, u"absent"_s}, {u"url"_s, u"https://h/l"_s}, {u"fichier"_s, u"/tmp/l"_s}},
     QString()},
    {"TEvenementUtilisationCacheTelechargement", {{u"exeinstallation"_s, u"setup"_s}, {u"erreur"_s, u"disque"_s}, {u"etape"_s, u"3"_s}},
     u"Echec étape 3 utilisation du cache téléchargement de setup (disque)"_s},
    {"TEvenementUtilisationCacheTelechargement", {{u"exeinstallation"_s, u"setup"_s}, {u"erreur"_s, u""_s}, {u"etape"_s, u"3"_s}},
     u"Réussite utilisation du cache téléchargement de setup"_s},
    {"TEvenementInstallationMajeure", {{u"produitmajeur"_s, u"Orq 2026"_s}, {u"erreur"_s, u"refus"_s}, {u"chemininstall"_s, u"/opt/orq"_s}},
     u"Echec installation Orq 2026 (refus)"_s},
    {"TEvenementInstallationMajeure", {{u"produitmajeur"_s, u"Orq 2026"_s}, {u"erreur"_s, u""_s}, {u"chemininstall"_s, u"/opt/orq"_s}},
     u"Succès installation de Orq 2026 (/opt/orq)"_s},
    {"TEvenementInstallationMajeure", {{u"produitmajeur"_s, u"Orq 2026"_s}, {u"erreur"_s, u""_s}, {u"chemininstall"_s, u""_s}},
     u"Demande d'installation de la nouvelle version majeure Orq 2026"_s},
  };
  return cas;
}

}  // namespace

// Every class: read from its attributes, its text, then written back with the same attributes and its name.
TEST_F(EvenementsSvcMaj, ChaqueClasseLitSesAttributsLesRecritEtDonneSonTexte) {
  // Distinct names only, because the second table has several cases for the same class.
  QSet<QString> classesVues;
  for (const QList<TCasEvenementSvcMaj>* table : {&CasSimples(), &CasAChoix()}) {
    for (const TCasEvenementSvcMaj& cas : *table) {
      const QString classe = QString::fromLatin1(cas.Classe);
      SCOPED_TRACE(classe.toStdString() + " " + cas.Texte.toStdString());
      classesVues.insert(classe);
      // The tables use mixed case and the element an upper-case name, so each case also checks
      // that names are matched without regard to case.
      const IPtr<IEvenementJournal> evenement = Lire(classe.toUpper(), cas.Attributs);
      // Stops the test here, since the next lines use the event.
      ASSERT_TRUE(evenement);
      // Where several fields could decide, the order of choice matters. With majAuto false the
      // time is ignored even if heureFixe is true. For a major installation an error comes first,
      // then a path means success, and neither means a simple request.
      EXPECT_EQ(evenement->GetMessage(), cas.Texte);
      // A second, empty element, so that the attributes compared are only those the event wrote
      // and not those it was read from.
      TNoeudXml ecrit = Racine.AjouterElement(u"EVENT");
      TFSSerialisationXml::SerialiserDansXml(ecrit, evenement.get());
      // The class name comes back in upper case and in first position, whatever case the table
      // used.
      TAttributsEvenement attendus{{u"metainfo"_s, classe.toUpper()}};
      attendus += cas.Attributs;
      // The comparison covers order, spelling and values. An empty attribute must be written too:
      // the cases with an empty erreur or codehttp expect it back, not left out. Booleans come
      // back as True and False.
      EXPECT_EQ(ecrit.Attributs(), attendus);
    }
  }
  // 48 classes in the first table and 6 in the second. A new event class needs a case in one of
  // them and this number raised.
  EXPECT_EQ(classesVues.size(), 54);
  EXPECT_EQ(NomsClassesEvenementsSvcMaj().size(), 54);
  // The sizes alone could agree with different names; this finds a declared class that has no
  // case, and prints its name.
  for (const QString& nom : NomsClassesEvenementsSvcMaj()) EXPECT_TRUE(classesVues.contains(nom)) << nom.toStdString();
}

TEST_F(EvenementsSvcMaj, UnEvenementSansChampEcritSeulementSonNomEtSeLitDAutresCasses) {
  // Neither the declared spelling nor the upper-case one, so the match cannot depend on either.
  const IPtr<IEvenementJournal> evenement = Lire(u"tEvenementPertInter"_s, {});
  ASSERT_TRUE(evenement);
  EXPECT_EQ(evenement->GetMessage(), u"Pas de connexion internet."_s);
  TNoeudXml ecrit = Racine.AjouterElement(u"EVENT");
  TFSSerialisationXml::SerialiserDansXml(ecrit, evenement.get());
  // Nothing but the name: an event without fields adds no attribute, and the odd case it was read
  // with is not kept.
  EXPECT_EQ(ecrit.Attributs(), (TAttributsEvenement{{u"metainfo"_s, u"TEVENEMENTPERTINTER"_s}}));
}

// The service names products by their identifiers ("ORQ_win64"): the journal shows the product's name, and the
// identifier is written back as it was read.
TEST_F(EvenementsSvcMaj, UnIdentifiantDeProduitDuServiceSAfficheParLeNomDuProduit) {
  // Only a known product, alone or followed by _win64 or _osx64, is replaced by its name. The
  // other rows stay as they are: another platform suffix, a longer product code and lower case.
  // MERLUNEPRIM and MERLUNE differ by their ending, so the whole code must match and not just its
  // beginning.
  const struct {
    QString Identifiant;
    QString Affiche;
  } cas[] = {{u"ORQ_win64"_s, u"ORQ"_s},         {u"ORQ_osx64"_s, u"ORQ"_s},
             {u"ORQ"_s, u"ORQ"_s},               {u"MERLUNEPRIM_win64"_s, u"MERLUNE Primaire"_s},
             {u"MERLUNE_win64"_s, u"MERLUNE"_s}, {u"ORQ_win32"_s, u"ORQ_win32"_s},
             {u"ORQX_win64"_s, u"ORQX_win64"_s}, {u"orq_win64"_s, u"orq_win64"_s},
             {u""_s, u""_s}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Identifiant.toStdString());
    EXPECT_EQ(LibelleProduitSvcMaj(c.Identifiant), c.Affiche);
  }
  // The table checks the conversion by itself; here the same identifier goes through an event,
  // from reading to text and back to XML.
  const IPtr<IEvenementJournal> evenement =
      Lire(u"TEVENEMENTMEILLVERS"_s, {{u"version"_s, u"2025.0.2"_s}, {u"produit"_s, u"ORQ_win64"_s}});
  ASSERT_TRUE(evenement);
  EXPECT_EQ(evenement->GetMessage(), u"ORQ – Vérification de la version disponible : version 2025.0.2."_s);
  TNoeudXml ecrit = Racine.AjouterElement(u"EVENT");
  TFSSerialisationXml::SerialiserDansXml(ecrit, evenement.get());
  // The name is for display only. If the event stored it in place of the identifier, the platform
  // would be lost on writing.
  EXPECT_TRUE(ecrit.Attributs().contains({u"produit"_s, u"ORQ_win64"_s}));
  // The downloaded product and the major version's product too; any other text field stays as read.
  EXPECT_EQ(Texte(u"TEVENEMENTDEBUTINST"_s, {{u"produitTelecharge"_s, u"ORQ_win64"_s}, {u"cheminInstalle"_s, u"ORQ_win64"_s}}),
            u"ORQ – Installation de la mise à jour dans : ORQ_win64."_s);
  // The error and the path are absent and read as empty, which leads to the sentence for a
  // request.
  EXPECT_EQ(Texte(u"TEVENEMENTINSTALLATIONMAJEURE"_s, {{u"produitmajeur"_s, u"ORQ_win64"_s}}),
            u"Demande d'installation de la nouvelle version majeure ORQ"_s);
}

TEST_F(EvenementsSvcMaj, ConversionsDesAttributs) {
  // exitCode reads 0 from what is no number; the other attribute reads normally.
  EXPECT_EQ(Texte(u"TEVENEMENTECHECKILLPROC"_s, {{u"processus"_s, u"orq"_s}, {u"exitCode"_s, u"abc"_s}}),
            u"orq – L'arrêt du processus a échoué : 0."_s);
  // A missing exitCode gives the same 0 as an unreadable one, so the text cannot tell these apart
  // from a real code of 0.
  EXPECT_EQ(Texte(u"TEVENEMENTECHECKILLPROC"_s, {{u"processus"_s, u"orq"_s}}), u"orq – L'arrêt du processus a échoué : 0."_s);
  // Booleans: True in any case or a number; anything else fails the reading.
  for (const QString& vrai : {u"1"_s, u"true"_s, u"TRUE"_s})
    EXPECT_EQ(Texte(u"TEVENEMENTCHANGOPT"_s, {{u"produit"_s, u"P"_s}, {u"majAuto"_s, vrai}, {u"heureFixe"_s, u"0"_s}, {u"horaire"_s, u"0"_s}}),
              u"P – Activation de la mise à jour automatique."_s);
  // Unlike exitCode, a boolean that cannot be read stops the reading of the whole event with an
  // exception.
  EXPECT_THROW(Lire(u"TEVENEMENTCHANGOPT"_s, {{u"produit"_s, u"P"_s}, {u"majAuto"_s, u"oui"_s}, {u"heureFixe"_s, u"0"_s}, {u"horaire"_s, u"0"_s}}),
               EConvertError);
  // An unsigned field: its largest value is written but does not read back; 2147483647 does.
  EXPECT_THROW(Lire(u"TEVENEMENTERRIMP"_s, {{u"erreurProc"_s, u"4294967295"_s}}), EConvertError);
  // The largest value that makes the round trip, since the text is read as a signed 32-bit number
  // before being stored unsigned.
  EXPECT_EQ(Texte(u"TEVENEMENTERRIMP"_s, {{u"erreurProc"_s, u"2147483647"_s}}),
            u"Erreur lors de l'installation : Erreur 2147483647."_s);
  // This field has no default: where a missing exitCode gives 0, a missing erreurProc makes the
  // event unreadable.
  EXPECT_THROW(Lire(u"TEVENEMENTERRIMP"_s, {}), EConvertError);
  // An unsigned field read from -1 holds its 32 bits, written back unsigned: a text that does not read again.
  const IPtr<IEvenementJournal> negatif = Lire(u"TEVENEMENTERRIMP"_s, {{u"erreurProc"_s, u"-1"_s}});
  ASSERT_TRUE(negatif);
  // Written by the event itself, into an element added only to look at the resulting text.
  TNoeudXml reecrit = Racine.AjouterElement(u"EVENT");
  negatif->EcrireDansXml(reecrit);
  // The 32 bits of -1 taken as unsigned are 2 to the power 32 minus 1, that is 4294967295.
  EXPECT_EQ(reecrit.Attribut(u"erreurProc"), u"4294967295"_s);
  // That text is beyond 2147483647, so the event just written is refused when read back. Anything
  // that stores these events again must expect it.
  EXPECT_THROW(Lire(u"TEVENEMENTERRIMP"_s, {{u"erreurProc"_s, reecrit.Attribut(u"erreurProc")}}), EConvertError);
  // A signed field at -1.
  EXPECT_EQ(Texte(u"TEVENEMENTERRCONNECWINHTTP"_s, {{u"codeErreur"_s, u"-1"_s}}),
            u"Connexion internet impossible. Erreur http -1."_s);
  // An unknown status reads without error, and the text is empty.
  EXPECT_EQ(Texte(u"TEVENEMENTRELSERVNT"_s, {{u"servNT"_s, u"S"_s}, {u"statut"_s, u"SRSW_Autre"_s}, {u"raisonarret"_s, u"0"_s}}), QString());
  // A text attribute missing leaves its place empty.
  EXPECT_EQ(Texte(u"TEVENEMENTFINTELE"_s, {}), u" – Téléchargement de la mise à jour réussi."_s);
  // The fields the texts do not show still travel.
  const IPtr<IEvenementJournal> debut = Lire(u"TEVENEMENTDEBUTINST"_s, {{u"produitTelecharge"_s, u"P"_s}, {u"cheminInstalle"_s, u"/opt"_s}, {u"param"_s, u"-s"_s}});
  TNoeudXml ecrit = Racine.AjouterElement(u"EVENT");
  debut->EcrireDansXml(ecrit);
  // The installation parameter appears in no sentence, so only the written attribute can show that
  // it was kept.
  EXPECT_EQ(ecrit.Attribut(u"param"), u"-s"_s);
}

// Two different outcomes: a name that matches no class raises an exception, while an element with
// no name gives a null result and no error.
TEST_F(EvenementsSvcMaj, UnNomInconnuEstRefuseEtUnElementSansNomNeDonneRien) {
  try {
    Lire(u"TEVENEMENTINCONNU"_s, {});
    // Reached only if the reading raised nothing; without it the test would pass in silence.
    FAIL() << "an unknown name reads";
  } catch (const Exception& e) {
    // The message repeats the name as it was requested, which lets the journal's reader find the
    // class concerned.
    EXPECT_EQ(e.Message(), u"Meta info inconnue TEVENEMENTINCONNU"_s);
  }
  // Built directly and not through Element, which would set the class name.
  TNoeudXml element = Racine.AjouterElement(u"EVENT");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(element));
}

namespace {

// Writes a result in binary form and reads it back with the same formatter on the same buffer. The
// bytes can also be handed to the caller for comparison. The returned pointer is null if what was
// read is not a result.
IPtr<IResultat> AllerRetourBinaire(const IPtr<IResultat>& AErreur, QByteArray* AOctets = nullptr) {
  QByteArray octets;
  // The buffer writes straight into octets, which must outlive it and the formatter; the order of
  // the declarations ensures it.
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadWrite);
  auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->EcrireInterface(AErreur.get(), nullptr);
  // Brings out what the formatter still holds, before the bytes are copied and the position is
  // moved. Otherwise the copy and the reading could both miss the end.
  formateur->Synchroniser();
  if (AOctets) *AOctets = octets;
  // Writing left the position at the end of the data; reading has to start from the beginning.
  tampon.seek(0);
  return Supports<IResultat>(formateur->LireInterface(nullptr));
}

// Creates an error of class T and returns it as a plain result, so that errors of different
// classes fit in the same list. The arguments are forwarded unchanged to the class's constructor.
template <class T, class... A>
IPtr<IResultat> Erreur(A&&... AArguments) {
  // Passes through TResultat, the common base, which gives a single route to IResultat for classes
  // that also have an interface of their own.
  return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<T>(std::forward<A>(AArguments)...)));
}

}  // namespace

TEST_F(EvenementsSvcMaj, LesErreursDuServiceDonnentLeurMessage) {
  // No text is supplied: the sentence is made from the two fields, 12 and C:. The journal event on
  // the same subject has a different wording.
  EXPECT_EQ(CreerInterface<TSvcMajErreurPlaceDisqueInsuffisante>(12, u"C:"_s)->GetTexte(),
            u"Le téléchargement a été annulé. La place disponible sur le lecteur C: est insuffisante (12 Mo restants)."_s);
  // The error and the journal event must give the same sentence for the same code, so they are
  // compared with each other and not with a copy of the text.
  EXPECT_EQ(CreerInterface<TSvcMajErreurConnecWinHttp>(-1)->GetTexte(),
            Texte(u"TEVENEMENTERRCONNECWINHTTP"_s, {{u"codeErreur"_s, u"-1"_s}}));
  // The text passed to the constructor is not the one shown: this class always answers with its
  // own sentence.
  EXPECT_EQ(CreerInterface<TSvcMajErreurSignature>(u"autre"_s)->GetTexte(), ErreursSvcMaj_RS_ErreurSignature.Texte());
  EXPECT_EQ(CreerInterface<TSvcMajErreurVersionInexistante>(u"2025.1"_s)->GetTexte(), u"La version 2025.1 n'est pas disponible."_s);
  EXPECT_EQ(CreerInterface<TSvcMajErreurVersionEnCours>(u"2025.1"_s)->GetTexte(),
            u"La version 2025.1 est déjà en cours de téléchargement."_s);
  // The code is shown as received, since this field is text and not a number.
  EXPECT_EQ(CreerInterface<TSvcMajErreurFichierNonSigne>(u"0x800B0100"_s)->GetTexte(),
            u"Le fichier reçu n'est pas correctement signé. Code Erreur : 0x800B0100"_s);
  EXPECT_EQ(CreerInterface<TSvcMajErreurInstallation>(u"orq"_s)->GetTexte(),
            u"Au moins un processus en exécution empêche le lancement de l'installation. orq"_s);
  const auto mime = CreerInterface<TSvcMajErreurTypeMimeNonValide>(u"text/html"_s, QString());
  // Only the type appears in the message. The content of the response, empty here, is available
  // through its own accessor.
  EXPECT_EQ(mime->GetTexte(), u"Le Type Mime n'est pas valide : text/html"_s);
  EXPECT_TRUE(mime->GetContenuReponse().isEmpty());
}

TEST_F(EvenementsSvcMaj, UneErreurAllerEtRetourGardeSousResultatsMessageEtChamps) {
  // The last argument of each is the stored message, which GetTexte does not necessarily show. The
  // second error also carries a response body that its sentence leaves out.
  const QList<IPtr<IResultat>> erreurs = {
      Erreur<TSvcMajErreurPlaceDisqueInsuffisante>(12, u"C:"_s, u"stocké"_s),
      Erreur<TSvcMajErreurTypeMimeNonValide>(u"text/html"_s, u"<p>proxy</p>"_s, u"m"_s),
      Erreur<TSvcMajErreurConnecWinHttp>(12007, u"m"_s), Erreur<TSvcMajErreurFichierNonSigne>(u"code"_s, u"m"_s),
      Erreur<TSvcMajErreurSignature>(u"m"_s)};
  for (const IPtr<IResultat>& erreur : erreurs) {
    // Adds a cause to each error, so that the nested result goes through the formatter along with
    // the fields.
    erreur->AjouterSousResultat(Erreur<TErreur>(u"cause"_s));
    QByteArray premier;
    const IPtr<IResultat> relu = AllerRetourBinaire(erreur, &premier);
    // The rest of the loop uses the result read back, so a null one ends the test.
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->GetTexte(), erreur->GetTexte());
    // Checked before taking the first element, which must not be asked of an empty list.
    ASSERT_EQ(relu->GetNombreSousResultats(), 1);
    EXPECT_EQ(relu->GetSousResultats().first()->GetTexte(), u"cause"_s);
    // Written again, the same bytes: the stored message and every field came back.
    QByteArray second;
    AllerRetourBinaire(relu, &second);
    // Equal texts would not be enough, since fields missing from the sentence could be lost
    // unnoticed. Equal bytes after a second writing cover them as well.
    EXPECT_EQ(second, premier);
  }
  // Index 1 is the MIME type error. Asking for its own interface shows that the class itself came
  // back, not just a general result with the same text.
  const auto mime = Supports<IErreurTypeMimeNonValide>(AllerRetourBinaire(erreurs.at(1)));
  ASSERT_TRUE(mime);
  // The body was written with markup characters and must return unchanged.
  EXPECT_EQ(mime->GetContenuReponse(), u"<p>proxy</p>"_s);
}
