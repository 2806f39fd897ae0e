#pragma once
// The small structures the report engine and the targets share: the block of a page lent to a printable (rows of
// cells, optionally along columns), the grid in which a page is repeated on a sheet for cutting, the rectangles
// reserved for page numbers, and the documents of a run (the pages grouped by document name, with the sources
// they come from and their recipients). All geometry is in device pixels.

#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Impression/DestinatairesImpression.h"
#include "Impression/OptionsImpression.h"
#include "Objets/TypeListe.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QSize>
#include <QVarLengthArray>
#include <QString>
#include <bitset>
#include <deque>
#include <unordered_map>
#include <cstdint>
#include <memory>
#include <vector>

ORQ_TEXTE(DocumentsImpression_RS_Page, "Page")
ORQ_TEXTE(DocumentsImpression_RS_DocumentSansNom, "DocumentSansNom")
ORQ_TEXTE(DocumentsImpression_RS_BlocSansColonnes, "Une colonne est demandée à un bloc qui n'en a pas.")

// Columns of a printable, attached by it to the block it draws in.
class TColonnesImprimable {
 public:
  virtual ~TColonnesImprimable() = default;
  virtual int32_t GetNbColonnes() const = 0;
  // The x offset of column ANum from the block's left edge (ANum + n: the right edge of those n columns).
  virtual int32_t GetOffsetColonne(int32_t ANum) const = 0;
  virtual int32_t GetLargeurColonne(int32_t ANum) const = 0;
  int32_t LargeurVisible() const { return FLargeurVisible; }
  virtual void SetLargeurVisible(int32_t AValeur) { FLargeurVisible = AValeur; }

 private:
  int32_t FLargeurVisible = 0;
};

// The rectangle of a page lent to one printable at a time: rows of cells from a reference line down to a reserve
// kept free at the bottom.
class TBlocImpression {
 public:
  void Reset(ICanvas* ACanvas, const TRect& ARect);
  void InitPositions();
  ICanvas* Canvas() const { return FCanvas; }
  const TRect& Rect() const { return FRect; }
  int32_t Reserve = 0;
  int32_t NumLigneRef = 0;
  int32_t PosLigneRef = 0;
  int32_t HauteurCellule() const { return FHauteurCellule; }
  // -1: the height left under the reference line, above the reserve.
  void SetHauteurCellule(int32_t AValeur);
  TColonnesImprimable* Colonnes() const { return FColonnes; }
  void SetColonnes(TColonnesImprimable* AColonnes) { FColonnes = AColonnes; }
  // Whole rows left under the reference line; 0 with no cell height.
  int32_t NbLignesLibres() const;
  void AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit);
  // Without columns, only ANumCol 0 and ANbCols -1 (the whole width) are accepted; ANbCols -1 runs to the right
  // edge.
  TRect GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes, int32_t ANbCols) const;
  TRect GetLignes(int32_t ANumLigne, int32_t ANbLignes) const { return GetCellulesParNombre(ANumLigne, 0, ANbLignes, -1); }
  int32_t PremierPixelYLibre() const { return FRect.Top + PosLigneRef; }

 private:
  ICanvas* FCanvas = nullptr;
  TRect FRect;
  QSize FTaille;
  int32_t FHauteurCellule = 0;
  TColonnesImprimable* FColonnes = nullptr;
};

// A set of byte values: bit n for the value n.
using TypeBytes = std::bitset<256>;

// How many copies of a page go on one sheet: columns × rows.
class TRepartiteurBloc {
 public:
  virtual ~TRepartiteurBloc() = default;
  // Columns in width, rows in height; in landscape columns and rows swap. 1 × 1 for a count without a grid.
  virtual QSize RepartirBlocs(int32_t ANbBlocTotal, TPrinterOrientation AOrientation) const;
  // The counts that fill their grid exactly.
  virtual TypeBytes NbExactsPourRepartirBlocs() const;
};

struct TypeCoupleNumeroRect {
  int32_t NumeroPage = 0;
  TRect Rect;
};

// Where and how page numbers are written.
class TReservationRectsNumeroPage {
 public:
  TReservationRectsNumeroPage();
  TPoliceImpression Police;
  Qt::Alignment Alignment() const { return FAlignement; }
  TFontStyles Style;
  bool AvecPageTotale = true;
  bool LibellePage = true;
  bool AvecPageDeDocumentUnique = false;

  void Vider() { FCouples.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FCouples.size()); }
  void Ajouter(int32_t ANumeroPage, const TRect& ARect) { FCouples.push_back({ANumeroPage, ARect}); }
  static QString StrPage() { return DocumentsImpression_RS_Page; }
  static TRect RectParDefaut() { return {}; }
  TRect GetRectPageNumero(int32_t ANumeroPage) const;
  // The rectangle of the last entry (the default one without entry); writing without entry does nothing.
  TRect DernierRect() const { return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect; }
  void SetDernierRect(const TRect& ARect) {
    if (!FCouples.empty()) FCouples.back().Rect = ARect;
  }
  // APosition -1 when absent.
  bool ChercherPage(int32_t ANumeroPage, int32_t& APosition) const;

 private:
  Qt::Alignment FAlignement = Qt::AlignRight;
  std::vector<TypeCoupleNumeroRect> FCouples;
};

struct TPage {
  int32_t FNumeroPage = 0;
  TPrinterOrientation FOrientation = QPageLayout::Portrait;
};

// Pages in ascending order of number, one per number.
class TypeEnsemblePages {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // False when the number is there already.
  bool Ajouter(const TPage& APage);
  bool Contient(int32_t ANumeroPage) const;
  // A negative position counts from the end; ERangeError outside the set.
  const TPage& operator[](int32_t APosition) const;
  void Vider() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  auto rbegin() const { return FItems.rbegin(); }
  auto rend() const { return FItems.rend(); }

 private:
  // A document of a run mostly has a few pages: they are held without an allocation of their own.
  QVarLengthArray<TPage, 8> FItems;
};

// One output document.
class TDocument {
 public:
  explicit TDocument(const TGUID& AIdSource);
  QString Nom;
  bool AvecCadreAdresse = false;
  const TypeEnsemblePages& Pages() const { return FPages; }
  // In ascending order.
  const QVarLengthArray<TGUID, 1>& IdsSource() const { return FIdsSource; }
  TypeListe<TypeDestinataireImpressionCourrier> Destinataires;

  void AddGuid(const TGUID& AIdSource);
  // False when the number is in the document already.
  bool AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation);
  void ViderPages() { FPages.Vider(); }
  // The name as a file name.
  QString NomEnAscii() const;

 private:
  TypeEnsemblePages FPages;
  // Most documents come from one source: sorted, looked through before inserting, the first held in place.
  QVarLengthArray<TGUID, 1> FIdsSource;
};

// The documents of one target, and the single document that holds every page of the run.
class TListeDocuments {
 public:
  TListeDocuments();
  TListeDocuments(const TListeDocuments&) = delete;
  TListeDocuments& operator=(const TListeDocuments&) = delete;

  void Clear();
  // The page goes to the document of that name (created when none has it) and to the single document; false,
  // changing nothing, when a document holds that number already.
  bool AjouterPage(const QString& ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation, bool AAvecCadreAdresse,
                   const TypeListe<TypeDestinataireImpressionCourrier>& ADestinataire, const TGUID& AIdSource);
  int32_t Count() const { return static_cast<int32_t>(FListeDocuments.size()); }
  // Nullptr outside 0 .. Count - 1.
  TDocument* GetValeur(int32_t APosition) const;
  TDocument* operator[](int32_t APosition) const { return GetValeur(APosition); }
  TDocument& DocumentUnique() const { return *FDocumentUnique; }
  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }
  int32_t NombrePagesTotal() const;
  int32_t NombrePagesDocumentCourant() const;

 private:
  // A deque: the documents keep their place as others are added, and come in blocks rather than one by one.
  mutable std::deque<TDocument> FListeDocuments;
  std::unique_ptr<TDocument> FDocumentUnique;
  // The first document of each name: a page finds its document without looking through all of them. Whether a
  // number is held already, the single document (every page of the run, in order) tells.
  std::unordered_map<QString, TDocument*> FParNom;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};
