#pragma once
// The history of the operations made on a base, inside the about-the-database dialog: one line per operation with
// its date, the icon of the application that made it, its nature and whether it was manual or automatic. When the
// model hides part of the history at first, a last line of text shows or hides it when its text is clicked.

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Bases/I_GestionAProposBaseBravik.h"
#include "Dessin/DrawTypes.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzSkinListe;
class TQzSkinPanel;

ORQ_TEXTE(FrameBvk_InformationBase_RS_Date, "Date")
ORQ_TEXTE(FrameBvk_InformationBase_RS_InitialeApplication, "A")
ORQ_TEXTE(FrameBvk_InformationBase_RS_NatureOperation, "Nature de l'opération")
ORQ_TEXTE(FrameBvk_InformationBase_RS_InititialeMode, "M")
ORQ_TEXTE(FrameBvk_InformationBase_RS_HintApplication, "Application ayant réalisé l'opération")
ORQ_TEXTE(FrameBvk_InformationBase_RS_HintMode, "Mode : manuel ou automatique")
ORQ_TEXTE(FrameBvk_InformationBase_RS_OperationManuelle, "Opération manuelle")
ORQ_TEXTE(FrameBvk_InformationBase_RS_OperationAutomatique, "Opération automatique")
ORQ_TEXTE(FrameBvk_InformationBase_RS_CliquerPourReveler, "Cliquer pour afficher l'historique des opérations dans Orq")
ORQ_TEXTE(FrameBvk_InformationBase_RS_CliquerPourMasquer, "Cliquer pour masquer l'historique des opérations dans Orq")

// The icon of the application that made an operation; empty for a pair the history does not picture.
QString NomIconeApplicationOperation(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre);

class TFrameBvkInformationBase : public TQzSkinFrame {
 public:
  TFrameBvkInformationBase(QWidget* AOwner, const IPtr<IGestionAProposBaseBravik>& ASource);

  // The columns in their order.
  static const QStringList& NomsColonnes();
  // Operations shown, plus the show/hide line when there is one.
  int32_t NombreLignes() const;
  bool AvecLigneBascule() const { return FAvecLigneBascule; }
  bool HistoriqueAffiche() const { return FHistoriqueAffiche; }
  const TRect& RectBascule() const { return FRectBascule; }
  TQzSkinListe* ListeOperations() const { return FListe; }
  TQzSkinPanel* PanelHistorique() const { return FPanelHistorique; }

  // A cell's hint and whether it is shown even when the text fits; ARang counts the data rows from 1.
  QString ListeOperationsSurAccederHint(int32_t ARang, const QString& ANomCol);
  bool ListeOperationsSurForcerHint(int32_t ARang, const QString& ANomCol);
  // A press over the show/hide text (the grid's coordinates) flips the history.
  void SourisEnfoncee(int32_t X, int32_t Y);
  void SourisDeplacee(int32_t X, int32_t Y);
  bool SurTexteBascule(int32_t X, int32_t Y) const;

  // What the columns draw.
  QString TexteCellule(int32_t ARang, int32_t AColonne);
  QString IconeCellule(int32_t ARang, int32_t AColonne);
  bool EstLigneBascule(int32_t ARang) const;
  QString TexteBascule() const;
  void SetRectBascule(const TRect& ARect) { FRectBascule = ARect; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void PreparerListe();

  IPtr<IGestionAProposBaseBravik> FSource;
  TQzSkinPanel* FPanelHistorique = nullptr;
  TQzSkinListe* FListe = nullptr;
  bool FAvecLigneBascule = false;
  bool FHistoriqueAffiche = true;
  TRect FRectBascule{};
};
