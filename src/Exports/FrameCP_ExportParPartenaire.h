#pragma once
// Where the export of each establishment goes for the chosen partner: a URL or a folder, common to all the
// establishments or one per establishment. What the server knows of the partner decides the URL side: no URL
// (mode 0), a URL fixed by the partner (1), a URL the school types (2) or a template it completes (3). The frame
// keeps one export record per establishment in memory, fills them from the choices (Collecter) and writes them
// back through the settings interface when its owner saves (EnregistrerFiltres).

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Exports/ExportOrqVersENT.h"
#include "Exports/SaisiePourUnEtablissement.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
class TVerificationSaisieDifferee;

ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_EmploiDuTempsALaSemaine, "Emploi du temps à la semaine")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_VersURL, "Vers URL :")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_PasURLENT, "L'ENT n'a pas renseigné d'URL pour ce socle.")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_PasURLPartenaire, "Le partenaire n'a pas renseigné d'URL pour cet export.")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_UneURLParEtablissement, "Une URL par établissement")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_DansUnRepertoire, "Dans un répertoire")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_UnRepertoireParEtablissement, "Un répertoire par établissement")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_URLFixeeENT, "URL fixée par l'ENT pour ce socle")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_RemplirURLENT, "Contacter l'ENT pour remplir cette URL")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_CompleterURLENT, "Contacter l'ENT pour compléter ce modèle d'URL")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_URLFixeePartenaire, "URL fixée par le partenaire")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_RemplirURLPartenaire, "Contacter le partenaire pour remplir cette URL")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_CompleterURLPartenaire,
          "Contacter le partenaire pour compléter ce modèle d'URL")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_RepertoireInaccessible_S,
          "Le répertoire %s n'existe pas ou n'est pas accessible en écriture")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_RepertoireObligatoire, "Choix du répertoire obligatoire pour activer l'export")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_ChoixRepertoireExport, "Choix du répertoire d'export")
ORQ_TEXTE(FrameCP_ExportParPartenaire_RS_Valider, "&Valider")

class TFrameExportParPartenaire : public TQzSkinFrame {
 public:
  explicit TFrameExportParPartenaire(QWidget* AOwner = nullptr);
  ~TFrameExportParPartenaire() override;

  // The partner's URL mode from what the server knows of it: 0 none, 1 fixed, 2 to type, 3 a template.
  static int32_t ModeURL(const TypeInformationsSocleENT& AInfosSocle);

  void Initialiser(const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const IPtr<IExportOrqVersENT>& AInfos,
                   const QString& ASocle, std::function<void()> ASurChangement, bool AModeENT);
  // The partner changed or its information was read: every record takes it, and the partner's default URL.
  void SetSocle(const QString& ASocle, const TypeInformationsSocleENT& AInfosSocle);
  void MettreAJourEtats(bool AActif);
  void SetExportActif(bool AExportActif) { FExportActif = AExportActif; }
  // The choices into the records.
  void Collecter();
  // Every record written with those filters and that date, in the server's order of establishments; false when
  // the server refused a write (a failing read raises).
  bool EnregistrerFiltres(const TypeFiltresImportExport& AFiltres, TDateTime ADate);
  bool DestinationValide() const;
  // Why the destination is refused, in the words its controls give as hints; empty when it is valid.
  QString RaisonDestinationRefusee() const;
  void AjusterHauteurs();
  int32_t HauteurNecessaire() const { return FHauteurNecessaire; }

  bool VersURL() const;
  bool VersRepertoire() const;
  bool URLCommune() const;
  bool URLParEtab() const;
  bool RepertoireCommun() const;
  bool RepertoireParEtab() const;

  const TypeTableParamEtab& ParamEtab() const { return FParamEtab; }
  // Its controls from the top: the URL side, its lines, then the folder side and its lines.
  QList<QWidget*> OrdreTabulation() const;
  const QString& Socle() const { return FSocle; }
  TTableauSaisieURLPourLesEtablissements* TableURL() const { return FTableURL.get(); }
  TTableauSaisiePathPourLesEtablissements* TableRepertoire() const { return FTableRepertoire.get(); }

  // The handlers of the controls.
  void CBUnExportParEtabClick();
  void RBVersUnDirClick();
  void RBVersURLClick();
  void BtnParcourirClick();
  // The folder typed checked on the server now (a click, a text the program put); while it is typed, the check
  // waits for a pause or for the field to be left (TVerificationSaisieDifferee).
  void EditPathChange();
  void EditURLChange();
  void CBOrqALaSemaineClick();

  TQzSkinPanel* PanelEtablissements;
  TQzSkinPanel* PanelURL;
  TQzSkinPanel* PanelURLParEtab;
  TQzCheckBox* CBUneUrlParEtab;
  TQzSkinPanel* PanelURL1Etab;
  TQzLabel* LabelPasURL;
  TQzLabel* LabelInfoUrl;
  TQzLabel* LabelVersURL;
  TQzRadioButton* RBVersURL;
  TQzEdit* EditURL;
  TQzSkinPanel* PanelDir;
  TQzSkinPanel* PanelDirParEtab;
  TQzCheckBox* CBUnDirParEtab;
  TQzSkinPanel* PanelDir1Etab;
  TQzLabel* LabelVersUnDir;
  TQzFlatBoutonImage* BtnParcourir;
  TQzRadioButton* RBVersUnDir;
  TQzEdit* EditPath;
  TQzSkinPanel* PanelLabelEtab;
  TQzCheckBox* CBOrqALaSemaine;
  TVerificationSaisieDifferee* VerificationPath() const { return FVerificationPath; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  // The members that a partner outside the ENT texts receives with its data.
  void AjouterFiltresPartenaire(TypeExportationNewPourENT& AExport) const;
  void Changement() const;
  void Disposer();
  // The server's verdict on the folder typed, and the red radio button with the reason when it refuses.
  void VerifierPath();
  void SignalerPath();
  // The verdict known is the text's (not one typed since).
  bool PathConnu() const;

  bool FExportActif = true;
  IPtr<IExportOrqVersENT> FInfos;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  std::function<void()> FSurChangement;
  QString FSocle;
  TypeInformationsSocleENT FInfosSocle;
  QString FSocleInitial;
  bool FModeENT = true;
  TypeExportationNewPourENT FExportPrincipal;
  TypeTableParamEtab FParamEtab;
  // The establishments in the server's order, the order of the writes.
  TypeNumerosEtablissements FNumeros;
  std::unique_ptr<TTableauSaisieURLPourLesEtablissements> FTableURL;
  std::unique_ptr<TTableauSaisiePathPourLesEtablissements> FTableRepertoire;
  bool FPlusieursEtablissements = false;
  int32_t FHauteurNecessaire = 0;
  bool FOrqALaSemaine = true;
  TVerificationSaisieDifferee* FVerificationPath = nullptr;
  // The text the server judged last (FPathTeste: it was asked) and its verdict.
  QString FPathVerifie;
  bool FPathTeste = false;
  bool FPathAccessible = false;
};
