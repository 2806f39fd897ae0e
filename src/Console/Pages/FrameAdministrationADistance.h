#pragma once
// The page "Administration à distance" of a local server: whether it may be administered from other machines,
// the TCP port of the remote consoles and the blocks of IP addresses they may come from. Every change goes at once
// to the server, which answers with the message of its activation.

#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/EditionBlocsIp.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableAffListe.h"
#include "ServeursAdministres/Administration/ServiceASAdministrationDistance.h"

#include <memory>

class QLabel;
class QPushButton;
class TGestionServeurAdministre;
class TQzCheckBox;
class TQzPanelTitre;
class TQzSkinListe;
class TFrameAdministrationADistance;

ORQ_TEXTE(FrameAS_AdministrationADistance_RS_Titre, "Autoriser l'administration à distance")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_PortTCP, "Port d'administration TCP")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_Politique, "Paramètres de sécurité")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_ValeursParDefaut, "Valeurs par défaut")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_InformationSecurite,
          "Définissez les blocs d'adresses IP autorisées à se connecter au serveur à distance :")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_HintModification,
          "Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\"")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_AvertissementAucunBlocDefini,
          "Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à distance")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_ImpossibleActiver, "Impossible d'activer l'administration à distance")
ORQ_TEXTE(FrameAS_AdministrationADistance_RS_ImpossibleDesactiver,
          "Impossible de désactiver l'administration à distance")

// A server's remote administration as the console keeps it, read again at each refresh.
class TGestionPageAdministrationADistance : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionPageAdministrationADistance, TObjetInterfacable, IActualisable)

 public:
  explicit TGestionPageAdministrationADistance(TGestionServeurAdministre* AServeur);
  void Actualiser() override;
  const TypeParametresAdministrationDistance& ParametresAdministration() const { return FParametres; }
  const TypeBlocsIp& BlocsIpAutorisees() const { return FBlocs; }
  const QString& Message() const { return FMessage; }
  // Whether the last read succeeded: the blocks are then the server's. After a failed read the last values stay,
  // but a change of the list would replace the server's with a list that may not be its own.
  bool BlocsConnus() const { return FBlocsConnus; }
  // The server's service; none while it is away.
  IPtr<IServiceASAdministrationDistance> Service() const;
  // The manager of that server, made when first asked for and owned by the server.
  static TGestionPageAdministrationADistance* DuServeur(TGestionServeurAdministre* AServeur);

 private:
  TGestionServeurAdministre* FServeur;
  TypeParametresAdministrationDistance FParametres;
  TypeBlocsIp FBlocs;
  QString FMessage;
  bool FBlocsConnus = false;
};

// One row of the list of blocks.
struct TypeLigneBlocIp {
  QString Texte;
  QString Hint;
  int32_t Indice = 0;
  uint32_t Rang = 0;
  bool Visible = true;
};
ORQ_RECORD(TypeLigneBlocIp, ORQ_CHAMP(Texte), ORQ_CHAMP(Hint), ORQ_CHAMP(Indice), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))

class TTableBlocsIp : public TXiTableAffListe<TypeLigneBlocIp> {
  ORQ_CLASSE(TTableBlocsIp, TXiTableAffListe<TypeLigneBlocIp>)

 public:
  TTableBlocsIp();
  void Remplir(const TypeEditionBlocsIp& AEdition);
  bool PasseFiltre(const void*) override { return true; }
  int32_t ComparerType(const TypeLigneBlocIp& A1, const TypeLigneBlocIp& A2) override {
    return A1.Indice < A2.Indice ? -1 : (A1.Indice > A2.Indice ? 1 : 0);
  }
};

class TInfoColonneQzSkinListe1 : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneQzSkinListe1, TQzInfoColonneClientGraphique)

 public:
  explicit TInfoColonneQzSkinListe1(TFrameAdministrationADistance* AFiche) : FFiche(AFiche) {}
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override;

 private:
  TFrameAdministrationADistance* FFiche;
};

class TFrameAdministrationADistance : public TQzSkinFrame {
 public:
  TFrameAdministrationADistance(QWidget* AOwner, TGestionServeurAdministre* AServeur);
  ~TFrameAdministrationADistance() override;

  // The server's values read again, then shown.
  void Actualiser();
  void ActualiserAffichage();

  void chkActiverClick();
  // A port typed over its panel: blanks removed, checked, sent with the current activation when accepted.
  bool ValiderSaisiePort(const QString& ATexte);
  void btnDefautClick();
  // The block of that index of the copy edited (-1: a new one) through the block dialog, then the list sent.
  void EditerBloc(int32_t AIndice);
  void SupprimerBloc(int32_t AIndice);
  // The index in the copy of the block of a data row (1-based), -1 for none.
  int32_t IndiceBlocLigne(int32_t ALigne) const;
  // A block row's hint (its addresses, always shown) and its text while it is dragged; data rows 1-based.
  QString QzSkinListe1SurAccederHint(int32_t ALigne) const;
  bool QzSkinListe1SurForcerHint(int32_t ALigne) const;
  QString QzSkinListe1SurAccederInfoFantome(int32_t ALigne) const;

  const TypeBlocsIp& Blocs() const { return FEdition.BlocsIp; }
  TTableBlocsIp* Table() const { return FTable.get(); }
  TQzCheckBox* ChkAutoriser() const { return FChkAutoriser; }
  QPushButton* QzPanelEditPort() const { return FPanelPort; }
  TQzSkinListe* QzSkinListe1() const { return FListe; }
  QPushButton* BtnDefaut() const { return FBtnDefaut; }
  QLabel* LabelAucuneAdresseDefinie() const { return FLabelAucuneAdresse; }
  QLabel* LabelErreurActivation() const { return FLabelErreur; }

 private:
  void SetParametres(bool AActiver, uint16_t APortTCP);
  // Sends the whole copy; a refusal is shown and the server's list comes back.
  void EnvoyerBlocs();
  void QzPanelEditPortClick();
  void RafraichirGestion();

  TGestionServeurAdministre* FServeur;
  TGestionPageAdministrationADistance* FGestion;
  IPtr<IActualisable> FActualisable;
  TypeEditionBlocsIp FEdition;
  std::unique_ptr<TTableBlocsIp> FTable;
  TQzPanelTitre* FPanelTitre;
  TQzCheckBox* FChkAutoriser;
  QPushButton* FPanelPort;
  TQzSkinListe* FListe;
  QPushButton* FBtnDefaut;
  QLabel* FLabelAucuneAdresse;
  QLabel* FLabelErreur;
  QLabel* FLabelExplication;
};

// The page maker of the tab "ADMINISTRATIONDISTANCE".
QWidget* CreerPageAdministrationADistance(QWidget* AOwner, TGestionServeurAdministre* AServeur);
