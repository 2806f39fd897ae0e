#pragma once
// "Paramètres de sécurité" of a server: its client/server security as its security service reports it (level,
// forbid-all or control-all mode, nine address-block lists, application filtering and prohibitions), sent at once
// on every change; the connected machines ("Voir les connexions") and the security event log in two more sheets.
//
// The page stays read-only until a read of the server succeeds: a page filled from nothing would otherwise send
// empty lists over the server's own at the first click. A change the server refuses midway is told and the
// server's values are read again, so that the page never shows what was not applied.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/EditionBlocsIp.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"

#include <QList>
#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QTabWidget;
class QTimer;
class TFrameCP_PanneauControleSecuriteClientServeur;
class TGestionCacheParametresSecurite;
class TQzCheckBox;
class TQzPanelTitre;
class TQzRadioButton;
class TQzSkinListe;
class TQzTrackBar;

ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Titre, "Paramètres de sécurité")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Desactive, "Désactivé")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_NiveauFaible, "Niveau faible")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_NiveauMoyen, "Niveau moyen")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_NiveauEleve, "Niveau élevé")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Faible, "Faible")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Moyen, "Moyen")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Eleve, "Élevé")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_NiveauControle,
          "Niveau de contrôle des adresses IP non privilégiées")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AucuneProtection,
          "Aucune protection des identifiants et mots de passe")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AucuneJournalisation,
          "Aucune journalisation de la saturation UDP du serveur")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AucuneLimitation,
          "Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Protection,
          "Protection des identifiants et mots de passe des utilisateurs")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Min5Essais, "(1 minute de blocage après 5 essais)")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Min3Essais, "(1 minute de blocage après 3 essais)")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Blocage5Min3Essais, "(5 minutes de blocage après 3 essais)")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Journalisation30,
          "Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 30 "
          "minutes")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Journalisation10,
          "Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 10 "
          "minutes")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_Limitation,
          "Limitation du nombre de tentatives de connexion UDP par seconde")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_GestionAdresses, "Gestion des adresses")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_VoirConnexions, "Voir les connexions")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_JournalSecurite, "Journal des évènements de sécurité")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InterdireClient, "Interdire ces adresses pour le client")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InterdireTout, "Interdire toutes les adresses")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ControlerTout, "Contrôler toutes les adresses")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AdressesPrivilegiees, "Adresses privilégiées")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InfoPrivilegiees, "Elles ne sont soumises à aucun contrôle")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_FiltrageApplications, "Filtrage des applications")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ClientTessel, "Client Merlune Tessel")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_TesselNet, "Merlune Tessel.net")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ServiceWebTessel, "Service web Merlune Tessel")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_TesselData, "Merlune Tessel.Data")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour, "Interdire ces adresses pour")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserTesselNet,
          "Connecter Merlune Tessel.net uniquement depuis :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserNet, "Connecter Merlune.net uniquement depuis :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserServiceWeb,
          "Connecter Service web Merlune Tessel uniquement depuis :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserEchangeData,
          "Connecter Merlune Tessel.data uniquement depuis :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserRelais_S, "Connecter le relais %s uniquement :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserServeur,
          "Connecter Serveur Merlune Tessel uniquement depuis :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InfoModeInterdire,
          "Toutes les adresses sont interdites sauf les adresses suivantes qui sont privilégiées ou contrôlées par "
          "le niveau défini :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AdressesControlees, "Adresses contrôlées")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InfoControlees, "Elles sont contrôlées par le niveau défini")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InfoModeControler,
          "Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont "
          "privilégiées ou interdites :")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_AdressesInterdites, "Adresses interdites")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_InfoInterdites, "Elles ne peuvent jamais se connecter")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ParametresIncoherents,
          "Attention ! Aucun client ne pourra se connecter avec ces paramètres.")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ServeurInjoignable,
          "Le serveur ne propose pas ses paramètres de sécurité : la modification n'a pas été envoyée.")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_LectureEnAttente,
          "Paramètres de sécurité du serveur non lus : la page sera modifiable dès leur lecture.")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_ServiceAbsent,
          "Ce serveur ne propose pas ses paramètres de sécurité : la page ne peut pas les modifier.")
ORQ_TEXTE(FrameCP_ParametreSecuriteClientServeur_RS_LectureImpossible,
          "Les paramètres de sécurité du serveur n'ont pas pu être lus : la page ne peut pas les modifier.")

// The three texts of a level (1 to 4): protection of logins, logging, UDP limit; and its title.
struct TypeTextesNiveauSecurite {
  QString Titre;
  QString Protection;
  QString Journalisation;
  QString Limitation;
};
TypeTextesNiveauSecurite TextesNiveauSecurite(int32_t ANiveau);

// One of the eight prohibitions shown: application A may not use the addresses of list L.
struct TypeInterdictionAffichee {
  TypeGenreProcess Application;
  TypeGenreProcess Liste;
};

// One block list as a cell shows it: its text and colour (blue privileged, red forbidden, green the others).
struct TypeCelluleBlocIp {
  QString Texte;
  TColor Couleur = 0;
};

class TFicheParametreSecuriteClientServeur : public TQzSkinFrame {
 public:
  explicit TFicheParametreSecuriteClientServeur(QWidget* AOwner);
  ~TFicheParametreSecuriteClientServeur() override;

  // Once, right after construction. AGenresApplication: bit n for the application kind n of the server's product
  // (the kinds 2, 3, 4, 6 and 16 have a panel). AAideTitre: the help identifier of the title panel.
  void Initialiser(TGestionCacheParametresSecurite* ACache, const IPtr<IInformationApplication>& AInformation,
                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente, uint32_t AGenresApplication,
                   const QString& AAideTitre, int32_t AOptions);
  // The settings read again and shown, unless an in-place edit is running.
  virtual void Actualiser();

  TGestionCacheParametresSecurite* Cache() const { return FCache; }
  IInformationApplication* Information() const { return FInformation.get(); }
  IInterface* SessionsHttp() const { return FSessionsHttp.get(); }
  IAttente* Attente() const { return FAttente.get(); }
  uint32_t GenresApplication() const { return FGenresApplication; }
  const QString& AideTitre() const { return FAideTitre; }
  int32_t Options() const { return FOptions; }

  // Reads the server (its service, not the cache) into the controls, without sending anything.
  void LireParametres();
  void MettreAJourAffichage();
  // Sends the whole set; see the class comment for what a failure does.
  void SurModificationDonnees();
  void ChangerLeNiveauDeSecurite();
  // The block of that index of a list edited (outside the blocks: a new one), or removed; then sent.
  void EditerBloc(TypeParametreSecuriteClientServeur AListe, int32_t AIndice);
  void SupprimerBloc(TypeParametreSecuriteClientServeur AListe, int32_t AIndice);
  // The sheet of that index shown (0 addresses, 1 connections, 2 log).
  void ChoisirOnglet(int32_t AIndex);

  // Whether a read succeeded: until then nothing can be changed.
  bool ParametresLus() const { return FParametresLus; }
  const TypeEditionBlocsIp& Edition(TypeParametreSecuriteClientServeur AListe) const;
  // The list value a list control shows (the shared list by the mode).
  TypeParametreSecuriteClientServeur ValeurListe(TQzSkinListe* AListe) const;
  TypeCelluleBlocIp DecrireCelluleBloc(TypeParametreSecuriteClientServeur AListe, int32_t ALigne) const;
  // The hint of a block's line (index from 0): its addresses in full; empty outside the blocks.
  QString HintBloc(TypeParametreSecuriteClientServeur AListe, int32_t ALigne) const;
  static const std::array<TypeInterdictionAffichee, 8>& InterdictionsAffichees();
  const std::array<TQzCheckBox*, 8>& CasesInterdiction() const { return FCasesInterdiction; }
  TFrameCP_PanneauControleSecuriteClientServeur* Panneau() const { return FPanneau; }

  // Made by the server page: the event-log frame of the category "SECURITE", in the log sheet.
  std::function<QWidget*(QWidget* AParent)> FabriqueJournal;

  TQzPanelTitre* OrqPanelTitre = nullptr;
  QTabWidget* PageControlSecurite = nullptr;
  QWidget* TabSheetTouteConnexion = nullptr;
  QWidget* TabSheetVoirLesConnexions = nullptr;
  QWidget* TabSheetJournalEvenements = nullptr;
  QGroupBox* GroupBoxNiveauSecurite = nullptr;
  QLabel* LabelTexteNiveauDesactive = nullptr;
  QLabel* LabelTexteNiveauFaible = nullptr;
  QLabel* LabelTexteNiveauMoyen = nullptr;
  QLabel* LabelTexteNiveauEleve = nullptr;
  QLabel* LabelTitreTexteNiveauSecurite = nullptr;
  QLabel* LabelProtectionDesIdentifiants = nullptr;
  QLabel* LabeljournalisationSaturation = nullptr;
  QLabel* LabelLimitationDuNombreDeTentative = nullptr;
  TQzTrackBar* TrackBarNiveauSecurite = nullptr;
  QGroupBox* QzSkinGroupBoxAdressesIP = nullptr;
  QLabel* LabelAvertissementParametresIncoherents = nullptr;
  QLabel* LabelInfoFonctionnementMode = nullptr;
  QLabel* LabelAdressesPrivilegiees = nullptr;
  QLabel* LabelInfoPrivilegiees = nullptr;
  TQzSkinListe* ListeAdressesPrivilegieesClient = nullptr;
  QLabel* LabelAdressesControlees = nullptr;
  QLabel* LabelInfoControlees = nullptr;
  TQzSkinListe* ListeAdressesControleesOuInterditesClient = nullptr;
  TQzRadioButton* RadioButtonInterdireParDefaut = nullptr;
  TQzRadioButton* RadioButtonControlerParDefaut = nullptr;
  QGroupBox* GroupBoxAdresseApplications = nullptr;
  TQzCheckBox* CheckBoxAdresseApplication = nullptr;
  QWidget* PanelServeur = nullptr;
  QWidget* PanelServeurHttp = nullptr;
  QWidget* PanelRelais = nullptr;
  QWidget* PanelServiceWeb = nullptr;
  QWidget* PanelEchangeData = nullptr;
  QLabel* LabelAutoriserServeur = nullptr;
  QLabel* LabelAutoriserPointNet = nullptr;
  QLabel* LabelAutoriserRelais = nullptr;
  QLabel* LabelAutoriserServiceWeb = nullptr;
  QLabel* LabelAutoriserEchangeData = nullptr;
  QLabel* LabelInterdireCesAdressesPour = nullptr;
  TQzSkinListe* ListeIPServeurAutorisees = nullptr;
  TQzSkinListe* ListeIPPointNetAutorisees = nullptr;
  TQzSkinListe* ListeIPRelaisAutorisees = nullptr;
  TQzSkinListe* ListeIPServiceWebAutorisees = nullptr;
  TQzSkinListe* ListeIPEchangeDataAutorisees = nullptr;

 private:
  void Construire();
  void InitialiserAffichage();
  void MettreAJourNombreLignes();
  void Desactiver(bool ALectureSeule);
  TQzSkinListe* CreerListeBlocs(QWidget* AParent, const QString& ANom, TypeParametreSecuriteClientServeur AValeur);
  void AppelerModification();
  // A read tried again while none succeeded (see LireParametres).
  void Relire();

  TGestionCacheParametresSecurite* FCache = nullptr;
  IPtr<IInformationApplication> FInformation;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  uint32_t FGenresApplication = 0;
  QString FAideTitre;
  int32_t FOptions = 0;
  bool FConsistant = true;
  bool FParametresLus = false;
  // Whether the server offered its security service at the last read.
  bool FServiceOffert = false;
  // The prohibitions read: the bits the page does not show go back as they came.
  TypeParametreInterdictionApplication FInterdictionLue;
  std::array<TypeEditionBlocsIp, 9> FEditions;
  std::array<TQzCheckBox*, 8> FCasesInterdiction{};
  QList<QPair<TQzSkinListe*, TypeParametreSecuriteClientServeur>> FListes;
  // Empty while the page is being filled.
  std::function<void()> FModification;
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau = nullptr;
  QWidget* FJournal = nullptr;
  QTimer* FRelecture = nullptr;
};
