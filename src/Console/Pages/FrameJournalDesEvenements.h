#pragma once
// The event-log viewer: the events of a journal source in a list, with a period ("Du", "Au"), a category filter,
// grouping by category, sorting, a refresh and the sending of the journal to the support. It is the one viewer of
// the system's journals: a server's operations journal, the modal journal window and the screens that embed it.

#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/TableAffEvenement.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableElargissementsColonnes.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

struct IAttente;
struct IInformationApplication;
class QHBoxLayout;
class QVBoxLayout;
class TQzButton;
class TQzEditDateCalendar;
class TQzLabel;
class TQzSkinListe;
class TQzSkinPanel;
class TFrameJournalDesEvenements;

ORQ_TEXTE(FrameJournalDesEvenements_RS_Rafraichir, "Rafraîchir")
ORQ_TEXTE(FrameJournalDesEvenements_RS_Du, "Du")
ORQ_TEXTE(FrameJournalDesEvenements_RS_Au, "Au")
ORQ_TEXTE(FrameJournalDesEvenements_RS_HintAssistance, "Envoyer le journal des opérations à l'assistance d'Talmeo")
ORQ_TEXTE(FrameJournalDesEvenements_RS_OrdonnerParCategorie, "Ordonner par catégorie")
ORQ_TEXTE(FrameJournalDesEvenements_RS_Categories, "Catégories (%s)")
ORQ_TEXTE(FrameJournalDesEvenements_RS_Toutes, "Toutes")
ORQ_TEXTE(FrameJournalDesEvenements_RS_SelectionCategories, "Sélection des catégories")
ORQ_TEXTE(FrameJournalDesEvenements_RS_Categorie, "Catégorie")

// A column of the viewer's list.
class TInfoColonneListeEvenements : public TQzInfoColonneClientGraphique {
 public:
  TInfoColonneListeEvenements(TTableAffEvenement* ATable, TypeColListeEvenements AColonne)
      : FTable(ATable), FColonne(AColonne) {
    SetEditable(false);
  }
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtat, TypeInfosCell& AInfos) override;
  TypeColListeEvenements Colonne() const { return FColonne; }

 private:
  TTableAffEvenement* FTable;
  TypeColListeEvenements FColonne;
};

// What the support request needs of the viewer: the application, the HTTP-client sessions and the wait
// service of the screen, and the journal to attach (read from its source as XML).
struct TypeDemandeAssistanceJournal {
  IPtr<IInformationApplication> Information;
  IPtr<IInterface> SessionsHttp;
  IPtr<IAttente> Attente;
  IPtr<ISourceJournalEvenements> Journal;
};
using TLanceurAssistanceJournal = std::function<void(const TypeDemandeAssistanceJournal&)>;

class TFrameJournalDesEvenements : public TQzSkinFrame {
 public:
  // The categories chosen among those given (names shown); false when the user cancelled.
  using TChoixCategories = std::function<bool(QWidget* AParent, const QStringList& ANoms, QStringList& AChoisis)>;

  explicit TFrameJournalDesEvenements(QWidget* AOwner = nullptr);
  ~TFrameJournalDesEvenements() override;

  // Once, after creation. ACategories: the codes asked, empty for all; ADescripteur not empty: an extraction.
  void Initialiser(const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
                   const QStringList& ADescripteur, const IPtr<IInformationApplication>& AInformation,
                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente);
  // Reads the newest events again, keeping the selection.
  virtual void Actualiser();
  void ActualiserListeEvenements();

  // The handlers.
  void DCDateChange();
  void BoutonFamillesClick();
  bool ListeEvenementsSurAutoriserTri(const QString& ANomColonne) const;
  void ListeEvenementsSurTrierColonnes();
  void BtnRafraichirClick() { Actualiser(); }
  void BtnCategorieClick();
  void BtnAssistanceClick();

  TTableAffEvenement* Table() const { return FTable.get(); }
  TQzSkinListe* ListeEvenements() const { return FListe; }
  TQzEditDateCalendar* DCDu() const { return FDCDu; }
  TQzEditDateCalendar* DCAu() const { return FDCAu; }
  TQzSkinPanel* PanelCat() const { return FPanelCat; }
  TQzLabel* LabelCat() const { return FLabelCat; }
  TQzButton* BtnCategorie() const { return FBtnCategorie; }
  TQzButton* BtnRafraichir() const { return FBtnRafraichir; }
  TQzButton* BtnAssistance() const { return FBtnAssistance; }
  QWidget* PanelHaut() const { return FPanelHaut; }
  // The selected event rows (article numbers), in display order.
  std::vector<uint32_t> ArticlesSelectionnes() const;
  void SelectionnerArticles(const std::vector<uint32_t>& AArticles);
  // The list's columns' total width (the modal window fits it).
  int32_t LargeurColonnes() const;

  // How the categories are chosen (the multiple choice by default); tests answer it themselves.
  static void SetChoixCategories(TChoixCategories AChoix);
  // The support request, registered by the assistance; without it the button stays disabled.
  static void SetLanceurAssistance(TLanceurAssistanceJournal ALanceur);

 protected:
  // Called at the end of creation: a subclass adds its controls.
  virtual void CreerControlesSupplementaires() {}
  // The frame's main layout, top to bottom: the top panel, the list, the bottom panel.
  QVBoxLayout* Disposition() const { return FDisposition; }
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  class TRelaisActualisation;
  void CreerColonnes();
  void MemoriserSelection();
  void RestaurerSelection();
  void PartagerLargeur();

  TTableElargissementsColonnes FElargissements;
  std::unique_ptr<TTableAffEvenement> FTable;
  std::vector<uint32_t> FSelection;
  IPtr<IInformationApplication> FInformation;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  IPtr<ISourceJournalEvenements> FSource;
  IPtr<IActualisable> FActualisable;

  QVBoxLayout* FDisposition = nullptr;
  QWidget* FPanelHaut = nullptr;
  TQzLabel* FLabelDu = nullptr;
  TQzEditDateCalendar* FDCDu = nullptr;
  TQzLabel* FLabelAu = nullptr;
  TQzEditDateCalendar* FDCAu = nullptr;
  TQzSkinPanel* FPanelCat = nullptr;
  TQzLabel* FLabelCat = nullptr;
  TQzButton* FBtnCategorie = nullptr;
  TQzSkinListe* FListe = nullptr;
  QWidget* FPanelBas = nullptr;
  TQzButton* FBtnAssistance = nullptr;
  TQzButton* FBtnRafraichir = nullptr;
  bool FInitialise = false;

 public:
  // The frame as a refreshable object, for the refresh services.
  IPtr<IActualisable> CommeActualisable() const { return FActualisable; }
};

// The viewer in a resizable dialog box with its "Fermer" button, titled ACaption; true once closed.
bool AfficherJournalDesEvenements(QWidget* AParent, const QString& ACaption,
                                  const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
                                  const QStringList& ADescripteur, const IPtr<IInformationApplication>& AInformation,
                                  const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente);
