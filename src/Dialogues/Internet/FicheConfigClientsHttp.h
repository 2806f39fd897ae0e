#pragma once
// The dialog "Configuration HTTP": how the system's HTTP clients reach the internet (the system's proxy
// settings, custom proxies with their direct-access servers, an automatic-configuration address, or WPAD
// discovery), the old TLS versions, and the proxies whose credentials are stored. The dialog holds no
// configuration of its own: every choice goes at once to the configuration service (IConfigClientsHttp), and the
// dialog redraws itself from the service whenever the configuration changes. It tests the configuration in
// force, single proxies and single configuration addresses, searches for a better configuration and applies
// one of the proposals found.
//
// Built with plain Qt widgets and the program's list panel for the proxies with credentials; the controls keep
// their names as object names (rbConfigSysteme, edProxyHttpTalmeo, btnTester…), which the tests look up.

#include "Application/Attente.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TQzSkinListe;

ORQ_TEXTE(FicheConfigClientsHttp_RS_Titre, "Configuration HTTP")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ChoixProxy, "Choix du serveur proxy")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ConfigSysteme, "Utiliser les paramètres de proxy par défaut du système")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ConfigTalmeo, "Utiliser des paramètres personnalisés")
ORQ_TEXTE(FicheConfigClientsHttp_RS_UrlConfigProxies,
          "Utiliser une adresse de configuration automatique (peut être lent)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Wpad,
          "Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ProxyHttp, "Pour les connexions HTTP :")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ProxyHttps, "Pour les connexions HTTPS :")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ServeursAccesDirect, "Serveurs en accès direct")
ORQ_TEXTE(FicheConfigClientsHttp_RS_CopierVersSysteme, "Copier ces paramètres vers ceux par défaut du système")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Authentification,
          "Serveurs proxy pour lesquels des authentifiants sont enregistrés")
ORQ_TEXTE(FicheConfigClientsHttp_RS_AucunAuthentifiant, "Aucun authentifiant n'est enregistré pour l'instant")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TitreColonne, "Serveurs proxy avec authentifiants")
ORQ_TEXTE(FicheConfigClientsHttp_RS_SecuriteHttps, "Sécurité des requêtes HTTPS")
ORQ_TEXTE(FicheConfigClientsHttp_RS_VersionsTLSDuSysteme,
          "Autoriser les anciennes versions de TLS (moins sécurisées)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Tester, "Tester la configuration")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Supprimer, "Supprimer")
ORQ_TEXTE(FicheConfigClientsHttp_RS_NomColonneProxy, "Proxy")
ORQ_TEXTE(FicheConfigClientsHttp_RS_PasDeProxy, "(pas de serveur proxy)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_AucunServeur, "(aucun serveur)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_AdresseADefinir, "(adresse à définir)")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Choix, "Choix")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ProxiesConnus, "Serveurs proxy")
ORQ_TEXTE(FicheConfigClientsHttp_RS_UrlConfigConnues, "Adresses de configuration automatique")
ORQ_TEXTE(FicheConfigClientsHttp_RS_BoutonTester, "Tester")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Ajouter, "Ajouter")
ORQ_TEXTE(FicheConfigClientsHttp_RS_Renommer, "Renommer")
ORQ_TEXTE(FicheConfigClientsHttp_RS_AjouterUrlTest, "Ajouter une adresse de test")
ORQ_TEXTE(FicheConfigClientsHttp_RS_UrlInvalide_S, "\"%s\" n'est pas une adresse bien formée.")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TestProxy_S, "Test du serveur proxy %s")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TestAccesDirect, "Test sans passer par un serveur proxy")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TestUrlConfig_S, "Test de l'adresse de configuration automatique %s")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TestConfigurationCourante, "Test de la configuration courante")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ChercherMeilleureConfig, "Chercher une meilleure configuration")
ORQ_TEXTE(FicheConfigClientsHttp_RS_ModifSuggerees, "Modifications suggérées")
ORQ_TEXTE(FicheConfigClientsHttp_RS_AucuneSuggestion, "Aucune meilleure configuration n'a été trouvée.")
ORQ_TEXTE(FicheConfigClientsHttp_RS_RechercheEnCours, "Recherche d'une meilleure configuration")
ORQ_TEXTE(FicheConfigClientsHttp_RS_CopieImpossible_S,
          "Les paramètres par défaut du système n'ont pas pu être modifiés : %s")
ORQ_TEXTE(FicheConfigClientsHttp_RS_TracesIllisibles_S, "Le fichier \"%s\" n'a pas pu être écrit.")

// The file the automatic-configuration traces of a result are written to, in the user's private folder
// "traces-http" (DossierPriveExecution).
inline constexpr char16_t NomFichierTracesAutoProxy[] = u"TracesAutoProxy.log";
// The pictures of the test states, from the image cache, in the order of the states.
inline constexpr const char16_t* ImagesEtatsTestsConfigClientsHttp[] = {u"CocheCroixRouge", u"VerrouJaune",
                                                                         u"CocheGrise", u"CocheVerte"};

class QProgressDialog;

// A busy window, titled with what runs, shown while a test or a search is waited for (the wait keeps the events
// flowing); closed when it goes.
class TFenetreProgressionConfigHttp {
 public:
  TFenetreProgressionConfigHttp(QWidget* parent, const QString& titre);
  ~TFenetreProgressionConfigHttp();
  TFenetreProgressionConfigHttp(const TFenetreProgressionConfigHttp&) = delete;
  TFenetreProgressionConfigHttp& operator=(const TFenetreProgressionConfigHttp&) = delete;

 private:
  QPointer<QProgressDialog> FFenetre;
};

// The one column of the proxies with stored credentials: each row draws its proxy.
class TInfoColProxyAvecAuth : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColProxyAvecAuth, TQzInfoColonneClientGraphique)

 public:
  void CreateCol(TQzSkinListe* AListe);
  // The rows become these proxies (the list's row count follows).
  void SetTabProxiesAvecInfoAuth(const QStringList& AProxies);
  const QStringList& TabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  // The proxy of a grid row; empty outside the rows.
  QString GetProxyALaLigne(int32_t ARow) const;
  QStringList GetProxiesSelectionnes() const;

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;

 private:
  TQzSkinListe* FListe = nullptr;
  QStringList FTabProxiesAvecInfoAuth;
};

class TFicheConfigClientsHttp : public QDialog {


 public:
  TFicheConfigClientsHttp(QWidget* owner, const IPtr<IConfigClientsHttp>& configHttp, const IPtr<IAttente>& attente,
                          bool chercherMeilleureConfig);
  ~TFicheConfigClientsHttp() override;

  // Redraws every control from the service's current values.
  void Redessiner();
  // The "Choix" dialog of the custom proxy of one scheme.
  void ChoisirProxy(bool https);
  // The search for a better configuration and the choice of a proposal; afficherAucune: say when none was found.
  void ChercherMeilleureConfig(bool afficherAucune);

  // Results of tests in a "Choix" dialog, one row per test address (those of the results, then the others of
  // the service), where the user adds, renames and deletes test addresses; avecProxy: the column of the proxy
  // used; avecRecherche: offer the search. A click with Ctrl and Shift on a row whose result carries
  // automatic-configuration traces writes them to "TracesAutoProxy.log" (OuvrirTracesAutoProxy) and opens it.
  // True when the user asked for the search.
  static bool AfficherResultats(QWidget* parent, const IPtr<IConfigClientsHttp>& configHttp, const QString& titre,
                                const TypeTabResultatsTestsConfigClientsHttp& resultats, bool avecProxy,
                                bool avecRecherche);
  // Writes the traces to a new "TracesAutoProxy.log" of the user's alone (mode 0600, in the private folder
  // "traces-http") and opens it; a failure is shown in French.
  static void OuvrirTracesAutoProxy(const QString& traces);
  // The proposals in the dialog "Modifications suggérées"; the one chosen is applied.
  static void AfficherPropositions(QWidget* parent, const IPtr<IConfigClientsHttp>& configHttp,
                                   const TypeTabPropositionsModifConfigClientsHttp& propositions);
  // The HTML description of one proposal.
  static QString DescriptionProposition(const TypePropositionModifConfigClientsHttp& proposition);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void Creer();
  void CopierVersConfigSysteme();
  void Tester(bool sansTest);
  void ChoisirExceptions();
  void ChoisirUrlConfig();
  void CreerListeProxiesAvecInfoAuth();
  void lstProxiesAvecInfoAuthSurSuppression();
  QString lstProxiesAvecInfoAuthSurAccederInfoFantome(int32_t ARow) const;

  IPtr<IConfigClientsHttp> FConfigHttp;
  IPtr<IAttente> FAttente;
  IPtr<IAbonneChangementConfigClientsHttp> FAbonne;
  bool FChercherMeilleureConfig;
  bool FRechercheLancee = false;

  QRadioButton* rbConfigSysteme = nullptr;
  QLineEdit* edProxyHttpSysteme = nullptr;
  QLineEdit* edProxyHttpsSysteme = nullptr;
  QLineEdit* edTabExceptionsProxiesSysteme = nullptr;
  QRadioButton* rbConfigTalmeo = nullptr;
  QLineEdit* edProxyHttpTalmeo = nullptr;
  QPushButton* btnProxyHttpTalmeo = nullptr;
  QLineEdit* edProxyHttpsTalmeo = nullptr;
  QPushButton* btnProxyHttpsTalmeo = nullptr;
  QLineEdit* edTabExceptionsProxiesTalmeo = nullptr;
  QPushButton* btnTabExceptionsProxiesTalmeo = nullptr;
  QPushButton* btnCopierConfigTalmeoVersConfigSysteme = nullptr;
  QRadioButton* rbUrlConfigProxies = nullptr;
  QLineEdit* edUrlConfigProxies = nullptr;
  QPushButton* btnUrlConfigProxies = nullptr;
  QRadioButton* rbWpad = nullptr;
  TQzSkinListe* lstProxiesAvecInfoAuth = nullptr;
  TInfoColProxyAvecAuth* FColProxies = nullptr;  // the list's
  QCheckBox* cbAnciennesVersionsTLS = nullptr;
  QPushButton* btnFermer = nullptr;
  QPushButton* btnTester = nullptr;
};
