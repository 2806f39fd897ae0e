#pragma once
// The assistance window: the entity's actions as buttons in three bands (questions of the moment, answers to
// one's questions, personalised services) and links in the footer. It knows nothing of what the actions do: a
// click runs the action's Execute. It owns the actions it was given and frees them with itself.

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Dialogues/FicheModaleSkin.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>

class TQzCustomFlowPanel;
class TQzDrawingZone;
class TQzSkinPanel;
class TQzVornFontImage;
class QLabel;
class ICanvas;

ORQ_TEXTE(FicheCPAssistance_RS_QuestionsTitle, "EN CE MOMENT")
ORQ_TEXTE(FicheCPAssistance_RS_ReponsesTitle, "LES RÉPONSES À MES QUESTIONS")
ORQ_TEXTE(FicheCPAssistance_RS_ServicesTitle, "SERVICE PERSONNALISÉ")
ORQ_TEXTE(FicheCPAssistance_RS_Bienvenue, "BIENVENUE DANS LE SERVICE D'ASSISTANCE")

// A button bound to an action: its click runs the action.
class TFlatBoutonAssistance : public TQzFlatBoutonImage {
 public:
  TFlatBoutonAssistance(QWidget* AOwner, TActionAssistance* AAction) : TQzFlatBoutonImage(AOwner), FActionAssistance(AAction) {}
  TActionAssistance* ActionAssistance() const { return FActionAssistance; }
  void Click() override;

 private:
  TActionAssistance* FActionAssistance;  // not owned
};

// A footer link bound to an action.
class TLabelLienAssistance : public TQzLabel {
 public:
  TLabelLienAssistance(QWidget* AOwner, TActionAssistance* AAction) : TQzLabel(AOwner), FActionAssistance(AAction) {}
  TActionAssistance* ActionAssistance() const { return FActionAssistance; }
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;

 private:
  TActionAssistance* FActionAssistance;  // not owned
};

class TFicheAssistance : public TFicheModaleSkin {
 public:
  // The provider is required.
  TFicheAssistance(QWidget* AOwner, const IPtr<IGestionSkin>& ASkin, const IPtr<IFournisseurActionsAssistance>& AFournisseur);
  ~TFicheAssistance() override;

  TQzDrawingZone* DZHeader = nullptr;
  TQzCustomFlowPanel* FlowQuestions = nullptr;
  TQzCustomFlowPanel* FlowReponses = nullptr;
  TQzCustomFlowPanel* FlowService = nullptr;
  TQzSkinPanel* PanelTitreQuestions = nullptr;
  TQzSkinPanel* PanelTitreReponses = nullptr;
  TQzSkinPanel* PanelTitreService = nullptr;
  TQzLabel* LblQuestions = nullptr;
  TQzLabel* LblReponses = nullptr;
  TQzLabel* LblServices = nullptr;
  TQzVornFontImage* ImgQuestions = nullptr;
  TQzVornFontImage* ImgReponses = nullptr;
  TQzVornFontImage* ImgServices = nullptr;
  TQzFlatBoutonImage* BtnClose = nullptr;
  TQzSkinPanel* PanelFooter = nullptr;
  QLabel* ImgFooter = nullptr;

  // The buttons of a band, in creation order.
  QList<TFlatBoutonAssistance*> Boutons(TQzCustomFlowPanel* AFlow) const;
  // The footer's controls in their order along the right edge.
  QList<QWidget*> ControlesFooter() const;
  // Ends the modal loop with a cancel result.
  void BtnCloseClick() { close(); }
  // The header's text and picture.
  void DZHeaderCustomDraw(ICanvas& ACanvas);

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  TQzCustomFlowPanel* CreerBande(const QString& ANom, TQzSkinPanel*& ATitre, TQzLabel*& ALabel, const QString& ACaption,
                                 TColor ACouleur, TQzVornFontImage*& AImage, const TypeInfoChar& AGlyphe);
  TFlatBoutonAssistance* CreerBouton(TQzCustomFlowPanel* AFlow, TActionAssistance* AAction, TColor AFace,
                                     TypeFlatTextLayout ALayout, int32_t AParRangee, int32_t AHauteur, bool ARond);
  void CreerFooter(TActionFooter* AAction);

  IPtr<IGestionSkin> FSkin;
  TJeuxCouleurs FJeuCouleurs;
  // The window's width: the designed one, or its screen's when that is narrower.
  int32_t FLargeur = 0;
  TListeActionsAssistance<TActionQuestion> FQuestions;
  TListeActionsAssistance<TActionReponse> FReponses;
  TListeActionsAssistance<TActionService> FServices;
  TListeActionsAssistance<TActionFooter> FFooter;
  QString FNomImageEntete;
};

// Shows the assistance window of a provider modally and frees it (registered at start-up).
class TOuvertureFicheAssistance : public TObjetInterfacable, public IOuvertureFicheAssistance {
  ORQ_INTERFACES(TOuvertureFicheAssistance, TObjetInterfacable, IOuvertureFicheAssistance)

 public:
  TOuvertureFicheAssistance() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Ouvrir(QWidget* AOwner, const IPtr<IFournisseurActionsAssistance>& AFournisseur) override;
};
