#pragma once
// A support request written in the console: what it says (subject, description, area, ticket), who sends it, its
// attachments, and how it leaves: through the maker's support web service (me_Http) or as a mail through the
// console's SMTP settings (me_Smtp). The mail is one HTML text whose meta tags carry the request's keys; values
// from the user are escaped as HTML wherever they go, and header values lose their CR and LF.
//
// Created through Creer, which initialises the values (InitialiserValeurs is virtual).

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Assistance/GestionContactAssistance.h"
#include "Assistance/InfosTalmeo.h"
#include "Assistance/I_PieceJointeCourrierAssistance.h"
#include "Assistance/Type_FonctionDemande.h"
#include "Objets/Progression.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Serialisation/Services/Resultat.h"
#include "Texte/Coordonnees/Telephone.h"

#include <QString>
#include <QStringList>
#include <memory>

class TEnvoiCourriersHtml;

ORQ_TEXTE(CourrierAssistanceSimple_RS_Client, "Client")
ORQ_TEXTE(CourrierAssistanceSimple_RS_SAV, "SAV")
ORQ_TEXTE(CourrierAssistanceSimple_RS_EnvoiCBCDirect, "Envoi CBC direct")
ORQ_TEXTE(CourrierAssistanceSimple_RS_NumeroTicket, "Numéro de ticket :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_NumeroCompte, "N° de compte :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Heberge, "Hébergé")
ORQ_TEXTE(CourrierAssistanceSimple_RS_RNE, "RNE :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Etablissement, "Établissement :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Expediteur, "Expéditeur :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Ligne, "Ligne")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Directe, "directe")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Standard, "standard")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Portable, "Portable :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_IdTechnicien, "Id technicien")
ORQ_TEXTE(CourrierAssistanceSimple_RS_ConnecteAUnServeur, "connecté à un serveur")
ORQ_TEXTE(CourrierAssistanceSimple_RS_VersionBase, "Version de la base :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_VersionLogiciel, "Version du logiciel :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_Fonction, "Fonction :")
ORQ_TEXTE(CourrierAssistanceSimple_RS_DescriptionProbleme, "Description du problème :")

enum TypeErreurConformiteInfos : uint8_t {
  TECIAucun,
  TECIBase,
  TECIDescription,
  TECINomExpediteur,
  TECITelephone,
  TECIEmail,
  TECIEmailExp,
  TECIAutorisationsPersonnes,
  TECIFonctionDemande
};

class TCourrierAssistanceSimple {
 public:
  struct TypeInformationClient {
    QString NumeroClient;
    bool VersionHebergee = false;
  };
  enum TypeMethodeEnvoi : uint8_t { me_Http, me_Smtp };

  // No line of the HTML text is longer.
  static constexpr qsizetype LongueurMaxLigne = 998;

  template <class T, class... Arguments>
  static std::unique_ptr<T> Creer(Arguments&&... AArguments) {
    std::unique_ptr<T> objet(new T(std::forward<Arguments>(AArguments)...));
    objet->InitialiserValeurs();
    return objet;
  }

  virtual ~TCourrierAssistanceSimple();
  TCourrierAssistanceSimple(const TCourrierAssistanceSimple&) = delete;
  TCourrierAssistanceSimple& operator=(const TCourrierAssistanceSimple&) = delete;

  virtual void InitialiserValeurs();
  virtual TypeMethodeEnvoi GetMethodeEnvoi() { return me_Http; }
  virtual void SetMethodeEnvoi(TypeMethodeEnvoi AValeur) { FMethodeEnvoi = AValeur; }
  // The server the application is connected to; none here.
  virtual QString GetDescriptionServeurConnecte() { return QString(); }
  virtual IPtr<IResultat> EnvoyerParSmtp(TEnvoiCourriersHtml& AEnvoi);
  // The folder of the user's alone where the attachments are written as they go; none here: they are kept in
  // memory.
  virtual QString RepertoireFichiersEnvoi() const { return QString(); }

  // Builds and sends the mail; true when it went out. The outcome is shown when there is a result.
  bool EnvoyerMailAssistance(bool AModeRapide, const QString& AIdentifiantSaviste);
  TypeErreurConformiteInfos VerificationConformiteInfos();
  static bool VerificationExistenceBase(const QString& ANomBase);

  // The parts of the mail.
  QString Sujet(bool AModeRapide);
  QString CorpsHtml(bool AModeRapide, const QString& AIdentifiantSaviste);
  QStringList EntetesSmtp();
  // The description as the body carries it: escaped, entities, "<br>" CR LF between lines, in "<p><b>".
  static QString DescriptionHtml(const QString& ATexte);
  // Lines cut to the limit, at their last space before it when they have one.
  static QString CouperLignes(const QString& ATexte, qsizetype ALongueurMax);
  // "32bit" for a 32-bit platform, else "64bit".
  static QString TextePlateforme(TypePlateforme APlateforme);

  QStringList& Description() { return FDescription; }
  TypePiecesJointesCourrierAssistance& PiecesJointes() { return FPiecesJointes; }
  const TypeFonctionsDemandesWDI& FonctionsDemandes() const { return FFonctionsDemandesWDI; }
  TGestionContactAssistance& GestionContactAssistance() { return *FGestionContactAssistance; }
  void SetProgression(const IPtr<IProgression>& AProgression) { FProgression = AProgression; }
  const QString& EmailContact() const { return FEMailContact; }
  void SetEmailContact(const QString& AValeur) { FEMailContact = AValeur.trimmed(); }
  const QString& AdresseExpediteur() const { return FAdresseExpediteur; }
  void SetAdresseExpediteur(const QString& AValeur) { FAdresseExpediteur = AValeur; }
  const QString& NumTicket() const { return FNumTicket; }
  void SetNumTicket(const QString& AValeur) { FNumTicket = AValeur.trimmed(); }
  const QString& ObjetDemande() const { return FObjetDemande; }
  void SetObjetDemande(const QString& AValeur) { FObjetDemande = AValeur.trimmed(); }
  int32_t CodeFonctionDemande() const { return FCodeFonction; }
  // An unknown code changes nothing.
  void SetCodeFonctionDemande(int32_t ACode);
  const QString& NomFichierZip() const { return FNomFichierZip; }
  void SetNomFichierZip(const QString& AValeur) { FNomFichierZip = AValeur; }

 protected:
  TCourrierAssistanceSimple(const IPtr<IInformationApplication>& AInformationApplication,
                            const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente);
  // Shows the outcome; the tests look at it instead.
  virtual int32_t AfficherResultatEnvoi(const IPtr<IResultat>& AResultat);

  TypeVersion FVersionLogiciel;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeInformationClient FInformationClient;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IProgression> FProgression;
  TypeMethodeEnvoi FMethodeEnvoi = me_Http;
  std::unique_ptr<TGestionContactAssistance> FGestionContactAssistance;
  QString FFonctionDemande;
  QString FNumTicket;
  QString FRneEtablissement;
  QString FObjetDemande;
  QString FAdresseExpediteur;
  QString FEMailContact;
  QString FNomEtablissement;
  QString FNomExpediteur;
  TypeTelephone FTelephone;
  TypeTelephone FPortable;
  bool FTelephoneDirect = true;
  int32_t FCodeFonction = 0;
  bool FAvecVersionBase = false;
  QString FNomFichierZip;
  QStringList FDescription;
  TypePiecesJointesCourrierAssistance FPiecesJointes;
  TypeVersion FVersionBase;
  TypeFonctionsDemandesWDI FFonctionsDemandesWDI;
  TypeInfosTalmeo FInfosTalmeo;

 private:
  // An attachment as it goes: in a file of the request's folder, or in memory without one.
  struct TPieceAEnvoyer {
    QString Nom;
    QString Chemin;
    QByteArray Octets;
  };
  QList<TPieceAEnvoyer> PreparerPiecesJointes();
  IPtr<IResultat> EnvoyerParServiceWeb(const QString& ASujet, const QString& AHtml,
                                       const QList<TPieceAEnvoyer>& APiecesJointes);
  IPtr<IResultat> EnvoyerCourrierSmtp(const QString& ASujet, const QString& AHtml,
                                      const QList<TPieceAEnvoyer>& APiecesJointes);
};
