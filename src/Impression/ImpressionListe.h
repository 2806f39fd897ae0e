#pragma once
// The printing of a list: its rows (all, or the selected ones) in the columns the user keeps and orders, with a
// title, a header with the date and page number and a footer, on the printer or as a PDF file. The print dialog
// holds the list print panel; every list's export menu opens it once the program has set
// TQzCustomSkinListe::ImpressionListe.

#include "Impression/ApercuRapportExemple.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Impression/Rapport.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <QStringList>

class TQzCustomSkinListe;

ORQ_TEXTE(ImpressionListe_RS_Titre, "Impression de la liste")
ORQ_TEXTE(ImpressionListe_RS_ColonnesImprimees, "Colonnes imprimées")
ORQ_TEXTE(ImpressionListe_RS_ColonnesDisponibles, "Colonnes disponibles")
ORQ_TEXTE(ImpressionListe_RS_Toutes, "Toutes >")
ORQ_TEXTE(ImpressionListe_RS_Aucune, "< Aucune")
ORQ_TEXTE(ImpressionListe_RS_AucuneColonne, "Choisissez au moins une colonne à imprimer.")
ORQ_TEXTE(ImpressionListe_RS_SelectionVide, "Aucune ligne n'est sélectionnée : choisissez « Tout » ou sélectionnez des lignes.")
ORQ_TEXTE(ImpressionListe_RS_ImpressionImpossible, "Impression impossible")
ORQ_TEXTE(ImpressionListe_RS_ListeSansTitre, "Liste")

// What a list gives to print: its column titles and its rows as texts, the selected rows apart.
struct TContenuListeImpression {
  QString Titre;
  QStringList Colonnes;
  QList<QStringList> Lignes;
  QList<QStringList> LignesSelection;
};

// The items of one line of a list's export (delimited, items with the delimiter, a quote or a line break quoted,
// inner quotes doubled); the line's end is dropped.
QStringList ItemsLigneExportListe(QStringView ALigne, QChar ADelimiteur);
// What the lines of a list's export give to print: its first ATitres lines (at least one) are the column titles,
// each column's titles of those lines joined by " : " (a group's title, then its column's), the others its rows,
// each padded to the columns.
TContenuListeImpression ContenuLignesExportees(const QStringList& AExport, int32_t ATitres, QChar ADelimiteur);
// The export's lines as rows of items, each padded to AColonnes.
QList<QStringList> LignesExportees(const QStringList& AExport, qsizetype AColonnes, QChar ADelimiteur);
// The titles and rows a list shows (its export's texts), titled after ATitre.
TContenuListeImpression ContenuListeAImprimer(TQzCustomSkinListe* AListe, const QString& ATitre);

// What the user chose in the dialog.
struct TChoixImpressionListe {
  bool SelectionSeule = false;
  QList<int32_t> Colonnes;  // indexes into TContenuListeImpression::Colonnes, in print order
  QString Titre;            // empty: no title line
  bool AvecDate = true;
  bool AvecPage = true;
  QString Pied;             // empty: no footer line
  int32_t TaillePolice = 8;
  QString Police;
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  int32_t FormatPapier = 0;  // the paper's code; 0: the printer's own
  int32_t Copies = 1;
  bool VersPDF = false;
  TRenduImage RenduPDF;
  bool PDFProtege = false;
  bool PDFImprimable = true;
  bool PDFOuvrirDossier = false;
};

// The list's source: the kept columns of the rows chosen.
class TSourceListe : public TSourceImprimable {
  ORQ_CLASSE(TSourceListe, TSourceImprimable)
 public:
  QString Titre;
  QStringList Colonnes;
  QList<QStringList> Lignes;
};

// A title line (when there is one) on the first page, the column titles at the top of each page, then one block a
// row; the columns share the page's width after their longest text.
class TImprimableListe : public TImprimable {
  ORQ_CLASSE(TImprimableListe, TImprimable)
 public:
  using TImprimable::TImprimable;
  bool AccepteSource(TSourceImprimable* ASource) override { return dynamic_cast<TSourceListe*>(ASource) != nullptr; }
  QSize GetTailleBloc(bool ANouvellePage, bool AModeRenvois, TypeOptionsBloc& AOptionsBloc) override;
  bool ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) override;
  void Vider() override { FLigne = 0; }
  void Avancer() override { ++FLigne; }
  bool EstTermine() override;
  QString GetNomDocument(int32_t) override;
  TPrinterOrientation GetOrientation() override { return Orientation; }
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  // The share of the width of each column, from its longest text (at least one character each).
  static QList<double> PartsColonnes(const QStringList& AColonnes, const QList<QStringList>& ALignes);

 private:
  TSourceListe* SourceListe() const { return dynamic_cast<TSourceListe*>(Source()); }
  int32_t HauteurLigne() const;
  bool AvecTitre() const;
  int32_t HauteurBloc(bool ANouvellePage) const;
  void DessinerLigne(ICanvas& ACanevas, const TRect& ARect, const QStringList& ATextes, bool AEntete) const;
  int32_t FLigne = 0;
};

// The report of the rows and columns chosen, with its header and footer.
void RemplirRapportListe(TRapport& ARapport, const TContenuListeImpression& AContenu,
                         const TChoixImpressionListe& AChoix);

// The print dialog of a list: rows to print ("Sélection" only with selected rows), output (printer or PDF), page
// set-up, title, header and footer, and the printed columns in the "Contenu" tab; "Aperçu" previews, "Imprimer"
// prints or writes the PDF.
class TFicheImpressionListe : public TQzSkinFormImpression {
 public:
  TFicheImpressionListe(QWidget* AProprietaire, TContenuListeImpression AContenu);
  TQzSkinImprimanteListeDesign* Panneau() const { return FPanneau; }
  // The panel's choices; false, after saying why, when they cannot print.
  bool Choix(TChoixImpressionListe& AChoix) const;
  // Runs AChoix to the preview or to its output; answers whether it printed.
  bool Apercu(const TChoixImpressionListe& AChoix);
  bool Imprimer(const TChoixImpressionListe& AChoix);

 private:
  void AfficherSortie();
  void RemplirColonnes();
  // The choices a list was last printed with: output, orientation, paper, header and footer, font.
  void ReprendreDerniersChoix();

  TContenuListeImpression FContenu;
  TQzSkinImprimanteListeDesign* FPanneau;
};

// The title a list is printed under: its own accessible name, or that of the nearest part of its window with one,
// or its dialog's title; empty for a list of the main window without any.
QString TitreListeAImprimer(const QWidget* AListe);
// The dialog over AListe's window with what the list shows; answers whether it printed.
bool AfficherImpressionListe(TQzCustomSkinListe* AListe);
