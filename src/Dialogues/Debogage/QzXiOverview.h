#pragma once
// The developers' Xi table viewer window, "Contenu de la table xi": every article of the table behind a list, with
// sorting on any column, grouping by columns, filters on a column's values and a link back to the calling list.
// The list opens it through TInstanciateurVisualisateurTableAffXi, found in the extension dictionary.

#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/Debogage/QzXiTableOverview.h"
#include "Listes/I_VisuTableAff.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <memory>

class QLabel;
class QWidget;
class TDrawMenuItem;
class TQzButton;
class TQzPopupMenu;
class TQzSkinListe;
class TQzSmartSearch;

ORQ_TEXTE(QzXiOverview_RS_Titre, "Contenu de la table xi")
ORQ_TEXTE(QzXiOverview_RS_PasDIndex,
          "Il n'y a aucun index affichage défini dans la TXiTableAffListe : utiliser SetChamps ou SetIndexAffichage "
          "depuis la table pour en déclarer un.\r\n\r\nLa liste se sert de l'index affichage pour\r\n- résoudre les "
          "rangs/numéros\r\n- translater la sélection sur changement de tri\r\n- fiabiliser la sélection sur des "
          "opérations de stats/export/recherche\r\n- proposer des commandes de clavier plus précises")
ORQ_TEXTE(QzXiOverview_RS_AnnulerFiltrage, "Annuler filtrage")
ORQ_TEXTE(QzXiOverview_RS_RechercherDansListe, "Rechercher et trouver dans liste appelante")
ORQ_TEXTE(QzXiOverview_RS_DeclarerIndex,
          "Il faut déclarer un index affichage (SetChamps ou SetIndexAffichage) pour bénéficier de la résolution "
          "numéro/rang")
ORQ_TEXTE(QzXiOverview_RS_ArticleNonVisible, "L'article n'est pas visible dans la liste")
ORQ_TEXTE(QzXiOverview_RS_PasDInterfaceur, "La table d'affichage de cette liste n'implémente pas IInterfaceurListe")
ORQ_TEXTE(QzXiOverview_RS_PasDeGetCustomXi, "La table d'affichage de cette liste n'implemente pas IGetCustomXi")
ORQ_TEXTE(QzXiOverview_RS_FXiNonAssigne, "Attention ! FXi de l'interfaceur n'est pas assigné !")

// The filter operators of a column, in the order of the column menu.
enum class TypeOperateurFiltreXi : uint8_t { ofEgal, ofPlusGrand, ofPlusGrandOuEgal, ofDifferent, ofPlusPetitOuEgal,
                                             ofPlusPetit, ofContient, ofNeContientPas, ofContientStrict,
                                             ofNeContientPasStrict };
// Marks filtered out the data rows whose value at AIndexChamp fails the operator; rows already filtered stay so.
// False, with nothing marked, for a number that does not read or an empty text.
bool FiltrerTableXi(TTableXiData& ATable, int32_t AIndexChamp, TypeAffichable AType, TypeOperateurFiltreXi AOperateur,
                    const QString& ATexte);

// The viewer's rows, with the calling list's interfacer and an index of the rows by source article.
class TTableAffDebug : public TAffichageTableXi {
  ORQ_CLASSE(TTableAffDebug, TAffichageTableXi)
 public:
  explicit TTableAffDebug(IPtr<IInterfaceurListe> AInterfaceurAppelant);
  ~TTableAffDebug() override;
  void Remplir(TCustomXi* ATable) override;
  // The viewer's row of a source article, 0 for none.
  uint32_t LigneDeNumeroDistant(uint32_t ANumeroDistant);
  const IPtr<IInterfaceurListe>& InterfaceurAppelant() const { return FInterfaceurAppelant; }

 private:
  IPtr<IInterfaceurListe> FInterfaceurAppelant;
  TIndexComparaison<TypeLigneTable>* FIndexDistant = nullptr;
};

class TInfoColonneDebug : public TInfoColXi {
  ORQ_CLASSE(TInfoColonneDebug, TInfoColXi)
 public:
  TInfoColonneDebug& CreateColDbg(TQzCustomSkinListe* AListe, TTableAffDebug* AAffichageXi, const QString& ALong,
                                  TInfoChamp* AChamp);
  // A row whose article groups rows in the calling list takes the background of its level there.
  bool GetInfosCell(uint32_t ANumero, TListOrqDrawState& AEtat, TypeInfosCell& AInfosCell) override;

 private:
  TTableAffDebug* FTableDebug = nullptr;
};

class TXiOverview : public TFicheModaleSkin {
 public:
  TXiOverview(QWidget* AOwner, QPoint& APosition, TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur,
              IPtr<IHandlerEventFicheVisuTableAff> AHandler, bool ANonModal);
  ~TXiOverview() override;

  // What the calling list holds while the window is open.
  IPtr<IFicheVisuTableAff> Fiche();
  void SelectionnerArticle(uint32_t ANumero);

  // The position where the next viewer opens; (-65535, -65535) before the first one closed.
  static QPoint& PositionMemorisee();

  QLabel* LBlPasDIndex = nullptr;
  TQzSkinListe* ListeValeurs = nullptr;
  QWidget* PanelSearch = nullptr;
  TQzSmartSearch* EdFilter = nullptr;
  TQzButton* BtnCancelFilter = nullptr;
  TQzPopupMenu* PopupMenuCols = nullptr;
  TDrawMenuItem* MnuGroupBy = nullptr;
  QList<TDrawMenuItem*> MnuOperateurs;  // in the order of TypeOperateurFiltreXi
  TDrawMenuItem* MenuItemListeOrigine = nullptr;

  TTableAffDebug* Table() const { return FTable.get(); }
  TInfoColonneDebug* ColonneCourante() const { return FColonneCourante; }

  // The handlers.
  void ListeValeursSurTrierColonnes();
  void BoutonTitreColonne(TInfoColonneDebug* AColonne);
  void MnuGroupByClick();
  void MnuOperatorClick(TypeOperateurFiltreXi AOperateur);
  void EdFilterItemSelected(const QString& ATexte);
  void BtnCancelFilterClick();
  void ListeValeursInitBeforePopup();
  void MenuItemListeOrigineClick();

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();
  void Rafraichir();
  void AjusterTaille();

  std::unique_ptr<TTableAffDebug> FTable;
  TInfoColonneDebug* FColonneCourante = nullptr;
  TypeOperateurFiltreXi FOperateur = TypeOperateurFiltreXi::ofEgal;
  uint32_t FNumeroSource = 0;
  IPtr<IHandlerEventFicheVisuTableAff> FHandler;
  IPtr<IFicheVisuTableAff> FFiche;
};

class TInstanciateurVisualisateurTableAffXi : public TObjetInterfacable, public IInstanciateurVisuTableAff {
  ORQ_INTERFACES(TInstanciateurVisualisateurTableAffXi, TObjetInterfacable, IInstanciateurVisuTableAff)
 public:
  TInstanciateurVisualisateurTableAffXi() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Creer(IPtr<IFicheVisuTableAff>& AFiche, QWidget* AControl, QPoint& APosition,
             IPtr<IInterfaceurListe> AInterfaceur, IPtr<IHandlerEventFicheVisuTableAff> AHandler,
             bool ANonModal) override;
};
