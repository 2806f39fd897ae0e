#pragma once
// The "Statistique point / histogramme" tab of a list's statistics window. From one column of the list, or from
// the selected cells of one column, it draws a cloud of the sorted values (numeric cells) or the number of times
// each text occurs; from two columns of equal length it draws, by each value of the second column, the sum of the
// first column's numbers or the counts of its texts.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dessin/QzGraphiques.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/StatistiquesListe.h"
#include "Plateforme/TextesUtilisateur.h"

#include <vector>

class TAbstractInfoColonneBase;
class QComboBox;
class TQzComboBox;
class TQzLabel;
class TQzPanelTitre;

ORQ_TEXTE(FormGraphiquePointHisto_RS_ColonneOrdonnees, "Colonne des ordonnées")
ORQ_TEXTE(FormGraphiquePointHisto_RS_ColonneAbscisses, "Colonne des abscisses")
ORQ_TEXTE(FormGraphiquePointHisto_RS_SelectionnerColonne,
          "Sélectionner une colonne en ordonnée contenant des valeurs numériques")
ORQ_TEXTE(FormGraphiquePointHisto_RS_SelectionPersonnalisee, "Sélection personnalisée")
ORQ_TEXTE(FormGraphiquePointHisto_RS_Nuage_S, "Nuage des valeurs de points de \"%s\"")
ORQ_TEXTE(FormGraphiquePointHisto_RS_Repartition_S, "Répartition de \"%s\"")
ORQ_TEXTE(FormGraphiquePointHisto_RS_RepartitionValeurs_SS, "Répartition des valeurs de \"%s\" par \"%s\"")
ORQ_TEXTE(FormGraphiquePointHisto_RS_RepartitionPar_SS, "Répartition de \"%s\" par \"%s\"")

// Fills the two column choosers of a statistics tab with the list's columns (the long title, else the column's
// number) and answers the index of the first sort's column (0 when none); -1 when the list gives no column.
int32_t RemplirChoixColonnesStats(IDataSourceListe* ASource, QComboBox* APremier, QComboBox* ASecond);
// Widens a column chooser to its longest text (within a limit), so that no column's name shows cut; the title
// panel that holds it shares its room out again.
void AjusterLargeurChoixStats(QComboBox* AChoix);

// Points of a cloud that fall on one another: the rectangle they cover together and how many they are.
struct TPointsSuperposes {
  TRect Rect;
  int32_t Nombre = 0;
};

// The chart of the tab: after each drawing it marks the points of a cloud that overlap with their count.
class TGraphiqueNuage : public TQzGraphique {
 public:
  using TQzGraphique::TQzGraphique;
  // The runs of overlapping points of the last drawing (nothing unless every series is a point series).
  std::vector<TPointsSuperposes> PointsSuperposes() const;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
};

class TFormGenerationGraphiquePointHisto : public TQzSkinForm {
 public:
  // ASource: the statistics object (IDataAccess and IDataSourceListe), or what gives it (ISourceStatistiquesListe).
  TFormGenerationGraphiquePointHisto(QWidget* AOwner, IPtr<IInterface> ASource);

  // IFicheStats, through FicheStats().
  void Actualiser();
  void Vider();
  bool AvecDonnees() const;
  IPtr<IFicheStats> FicheStats();

  // The user's choices in the two combo boxes.
  void CBColonneOrdChange();
  void CBColonneAbsChange();
  void GenererGraphique();
  // The statistics text of a value shown as a cell of that kind shows it (the ordinate labels); a date with its
  // time of day when AAvecHeures.
  static QString TexteValeur(double AValeur, TypeDrawCell AGenre, bool AAvecHeures = false);
  // The ordinate's labels as the chart last wrote them, bottom up.
  QStringList LibellesOrdonnees();

  TQzPanelTitre* PanelTitre = nullptr;
  TQzComboBox* CBColonneOrd = nullptr;
  TQzLabel* LblCaptionColAbs = nullptr;
  TQzComboBox* CBColonneAbs = nullptr;
  TGraphiqueNuage* QzGraphique = nullptr;

  TAbstractInfoColonneBase* ColonneOrd() const { return FColonneOrd; }
  TAbstractInfoColonneBase* ColonneAbs() const { return FColonneAbs; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();
  void ReinitialiserGraphique();
  // A date ordinate whose ticks are less than a day apart writes their time of day.
  bool OrdonneesAvecHeures() const;
  void MarquerColonnes();
  TAbstractInfoColonneBase* ColonneDe(const TQzComboBox* ACombo) const;
  void SelectionnerColonne(TQzComboBox* ACombo, TAbstractInfoColonneBase* AColonne);
  QList<TypeInfosCell> CellulesColonne(TAbstractInfoColonneBase* AColonne);
  void TracerNuage(const QList<TypeInfosCell>& ACellules, const QString& ANom);
  void TracerRepartition(const QList<TypeInfosCell>& ACellules, const QString& ANom);
  void TracerDeuxColonnes(const QList<TypeInfosCell>& AOrd, const QList<TypeInfosCell>& AAbs, const QString& ANomOrd,
                          const QString& ANomAbs);

  IPtr<IInterface> FSourceDonnee;
  IDataSourceListe* FSource = nullptr;
  IDataAccess* FDonnees = nullptr;
  TAbstractInfoColonneBase* FColonneOrd = nullptr;
  TAbstractInfoColonneBase* FColonneAbs = nullptr;
  TypeDrawCell FGenreOrd = TypeDrawCell::dwDefault;
  bool FEnConstruction = false;
};
