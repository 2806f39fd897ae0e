#pragma once
// The users' identification of a CAS set: the frame that edits it (which CAS value is the shared login, how a user
// is recognised at the first connection, which attributes carry the identity, which values mean which profile) and
// the dialog "Identification des utilisateurs" that hosts it and carries the CAS settings in and out.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Securite/Type_ParametresDelegations.h"

#include <QPointer>
#include <array>

class TQzButton;
class TQzComboBox;
class TQzCustomGroupBox;
class TQzEdit;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;

ORQ_TEXTE(FicheAS_ConfigClientCas_RS_Titre, "Identification des utilisateurs")
ORQ_TEXTE(FicheAS_ConfigClientCas_RS_Valider, "Valider")
ORQ_TEXTE(FicheAS_ConfigClientCas_RS_Annuler, "Annuler")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AttributLogin_S, "Définition de l'identifiant commun à CAS et %s")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_Subject, "Utiliser l'identifiant utilisateur CAS (Subject)")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_UtiliserAttribut, "Utiliser l'attribut CAS                  :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_PremiereConnexion_S,
          "Reconnaissance de l'utilisateur dans %s à la première connexion")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AvecIdentite, "Avec l'identité de l'utilisateur")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AvecIdentifiantCas_S, "Avec l'identifiant CAS déjà renseigné dans %s")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AccesRefuse_S,
          "Ce choix nécessite que les identifiants CAS soient déjà renseignés dans %s.")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AttributIdProduit, "Attribut CAS contenant l'identifiant ORQ :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_AttributsUtilises, "Attributs CAS utilisés")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_Nom, "Nom                                       :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_Prenom, "Prénom                                    :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_DateNaissance, "Date de naissance                         :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_CodePostal, "Code Postal                               :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_Profil, "Profil d'utilisateur                     :")
ORQ_TEXTE(FrameAS_ConfigClientCas_RS_Filtres_S, "Personnalisation des valeurs de l'attribut CAS \"%s\"")

// What the CAS dialog asks of its hosted frame. Implemented by the frame, found with dynamic_cast.
class IGestionFrameConfigClientCas {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{C822C0A3-4C53-4A0B-8394-ADCCFDD6A3B8}");
  virtual ~IGestionFrameConfigClientCas() = default;
  // AResultat is ABase with the frame's fields taken from its controls.
  virtual void RecupererParametres(TypeParametresCas& AResultat, const TypeParametresCas& ABase) = 0;
  virtual void AfficherParametres(const TypeParametresCas& AParametres) = 0;
  virtual void SurModificationParametres(const TypeParametresCas& AParametres, QObject* ASource) = 0;
  virtual bool Valider(QString& AMessage) = 0;
};

// The width of the widest caption of the labels at their font, plus AEcart: the column of right-aligned labels.
int32_t LargeurLibellePlusLarge(const QList<TQzLabel*>& ALibelles, int32_t AEcart);

// The values of one profile edit: cut at ";", trimmed, empty pieces dropped, each once, sorted.
QStringList ValeursFiltreSaisies(const QString& ATexte);

class TFrameASConfigClientCasBvkSimple : public TQzSkinFrame, public IGestionFrameConfigClientCas {
 public:
  TFrameASConfigClientCasBvkSimple(QWidget* AProprietaire, const QString& ANomProduit);

  void RecupererParametres(TypeParametresCas& AResultat, const TypeParametresCas& ABase) override;
  void AfficherParametres(const TypeParametresCas& AParametres) override;
  void SurModificationParametres(const TypeParametresCas& AParametres, QObject* ASource) override;
  bool Valider(QString& AMessage) override {
    AMessage.clear();
    return true;
  }

  // Tells the dialog that a setting changed.
  std::function<void()> OnModification;

  TQzCustomGroupBox* GroupBoxAttributLogin = nullptr;
  TQzRadioButton* rbSubject = nullptr;
  TQzRadioButton* rbAttributLogin = nullptr;
  TQzEdit* edNomAttributLogin = nullptr;
  TQzCustomGroupBox* GroupBoxPremiereConnexion = nullptr;
  TQzComboBox* ComboPremiereConnexion = nullptr;
  TQzSkinPanel* PanelAccesRefuse = nullptr;
  TQzLabel* LabelInfoAccesRefuse = nullptr;
  TQzSkinPanel* PanelIdProduit = nullptr;
  TQzEdit* edNomAttributIdProduit = nullptr;
  TQzSkinPanel* PanelInfoAuth = nullptr;
  TQzCustomGroupBox* GroupBoxAutresAttributs = nullptr;
  // auNom, auPrenom, auDateNaissance, auCodePostal, auCategories.
  std::array<TQzEdit*, 7> EditsAttributs{};
  TQzCustomGroupBox* GroupBoxFiltres = nullptr;
  // Indexed by profile; puInconnu and puPersonnelsTechniques have none.
  std::array<TQzEdit*, 8> EditsCategories{};

 private:
  void ComboPremiereConnexionChange();
  void rbNomAttributLoginClick();

  QString FNomProduit;
};

class TFicheAS_ConfigClientCas : public TFicheModaleSkin {
 public:
  explicit TFicheAS_ConfigClientCas(QWidget* AProprietaire);

  // Before showing: the dialog keeps the frame and sizes itself to it.
  void HebergerFrame(TQzSkinFrame* AFrame);
  void SetParametres(const TypeParametresCas& AParametres);
  TypeParametresCas GetParametres();
  // OK only when the frame accepts; else its message is shown and the dialog stays open.
  void Valider();
  TQzSkinFrame* Frame() const { return FFrame; }

  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* btnValider = nullptr;
  TQzButton* btnAnnuler = nullptr;

 private:
  void SurModificationParametre();

  QPointer<TQzSkinFrame> FFrame;
  IGestionFrameConfigClientCas* FGestion = nullptr;
  TypeParametresCas FParametres;
  bool FEvenementsActifs = false;
};
