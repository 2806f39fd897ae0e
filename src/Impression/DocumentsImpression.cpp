/*
 * Computes where rows of cells fall in a block of a page, which grid repeats a page on a sheet,
 * and which document each page of a run belongs to. A block must be reset before use, since its
 * row positions are all relative to the rectangle and reference line set there. Each page accepted
 * by the document list is recorded twice, in the document of its name and in the single document,
 * and the latter serves to detect numbers already held. Page sets and source identifiers stay
 * sorted, which the binary searches rely on.
 */
#include "Impression/DocumentsImpression.h"

#include "Application/Fichiers/QzPath.h"
#include "Impression/ErreursImpression.h"
#include "Plateforme/Rognage.h"

#include <algorithm>

// After a reset the block is one row as high as the rectangle, and the columns attached by the
// previous printable are detached.
void TBlocImpression::Reset(ICanvas* ACanvas, const TRect& ARect) {
  FCanvas = ACanvas;
  FRect = ARect;
  FTaille = QSize(ARect.Width(), ARect.Height());
  InitPositions();
  FHauteurCellule = FTaille.height();
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  NumLigneRef = 0;
  PosLigneRef = 0;
  Reserve = 0;
}

void TBlocImpression::SetHauteurCellule(int32_t AValeur) {
  // With a height of 1000, a reserve of 100 and the reference line at 300, -1 gives 600. The
  // result is stored, so later changes to the reserve or the reference line do not alter it.
  FHauteurCellule = AValeur == -1 ? FTaille.height() - Reserve - PosLigneRef : AValeur;
}

int32_t TBlocImpression::NbLignesLibres() const {
  if (FHauteurCellule <= 0) return 0;
  // Negative once the reference line has passed into the reserve: with cells of 20, 50 free pixels
  // give 2 rows and -5 give -1, where plain integer division would give 0.
  const int32_t libre = FTaille.height() - Reserve - PosLigneRef;
  // Rounded down, also below zero.
  return libre >= 0 ? libre / FHauteurCellule : -((-libre + FHauteurCellule - 1) / FHauteurCellule);
}

void TBlocImpression::AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit) {
  // With cells of 20, advancing 3 rows from the start puts the line at 60. If the number follows,
  // row 3 is now there and row 0 keeps its place; otherwise row 0 itself moves down to 60.
  PosLigneRef += ADeltaLignes * FHauteurCellule;
  if (ANumeroSuit) NumLigneRef += ADeltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes,
                                            int32_t ANbCols) const {
  TRect r;
  // Row numbers count from NumLigneRef, so smaller ones lie above the reference line. With a top
  // of 100, a line at 60, reference row 3 and cells of 20, row 5 starts at 200.
  r.Top = FRect.Top + PosLigneRef + (ANumLigne - NumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + ANbLignes * FHauteurCellule;
  if (FColonnes == nullptr) {
    if (ANumCol != 0 || ANbCols != -1) throw EExceptionImpression(DocumentsImpression_RS_BlocSansColonnes.Texte());
    r.Left = FRect.Left;
    r.Right = FRect.Right;
    return r;
  }
  r.Left = FRect.Left + FColonnes->GetOffsetColonne(ANumCol);
  r.Right = ANbCols >= 0 ? FRect.Left + FColonnes->GetOffsetColonne(ANumCol + ANbCols) : FRect.Right;
  return r;
}

QSize TRepartiteurBloc::RepartirBlocs(int32_t ANbBlocTotal, TPrinterOrientation AOrientation) const {
  QSize portrait(1, 1);
  // Some counts leave cells empty: 7 copies get the 2 × 4 grid, with one cell unused. Counts below
  // 1 or above 64 keep 1 × 1.
  if (ANbBlocTotal == 2) portrait = {1, 2};
  else if (ANbBlocTotal == 3) portrait = {1, 3};
  else if (ANbBlocTotal == 4) portrait = {2, 2};
  else if (ANbBlocTotal >= 5 && ANbBlocTotal <= 6) portrait = {2, 3};
  else if (ANbBlocTotal >= 7 && ANbBlocTotal <= 8) portrait = {2, 4};
  else if (ANbBlocTotal == 9) portrait = {3, 3};
  else if (ANbBlocTotal == 10) portrait = {2, 5};
  else if (ANbBlocTotal >= 11 && ANbBlocTotal <= 12) portrait = {3, 4};
  else if (ANbBlocTotal >= 13 && ANbBlocTotal <= 15) portrait = {3, 5};
  else if (ANbBlocTotal == 16) portrait = {4, 4};
  else if (ANbBlocTotal >= 17 && ANbBlocTotal <= 18) portrait = {3, 6};
  else if (ANbBlocTotal >= 19 && ANbBlocTotal <= 20) portrait = {4, 5};
  else if (ANbBlocTotal >= 21 && ANbBlocTotal <= 25) portrait = {5, 5};
  else if (ANbBlocTotal >= 26 && ANbBlocTotal <= 36) portrait = {6, 6};
  else if (ANbBlocTotal >= 37 && ANbBlocTotal <= 49) portrait = {7, 7};
  else if (ANbBlocTotal >= 50 && ANbBlocTotal <= 64) portrait = {8, 8};
  return AOrientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

TypeBytes TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  TypeBytes exacts;
  for (int32_t n = 1; n < 256; ++n) {
    // The call is virtual, so a derived class's own grids are the ones tested. Here 6 fills 2 × 3
    // and is kept, while 5 gets the same grid and is not; beyond 64 the 1 × 1 grid never matches.
    const QSize grille = RepartirBlocs(n, QPageLayout::Portrait);
    if (grille.width() * grille.height() == n) exacts.set(static_cast<size_t>(n));
  }
  return exacts;
}

TReservationRectsNumeroPage::TReservationRectsNumeroPage() { Police.TailleMin = 3; }

TRect TReservationRectsNumeroPage::GetRectPageNumero(int32_t ANumeroPage) const {
  int32_t position = -1;
  return ChercherPage(ANumeroPage, position) ? FCouples[static_cast<size_t>(position)].Rect : RectParDefaut();
}

bool TReservationRectsNumeroPage::ChercherPage(int32_t ANumeroPage, int32_t& APosition) const {
  // Entries are not checked for duplicates when added, so the first one with this number wins.
  for (size_t i = 0; i < FCouples.size(); ++i) {
    if (FCouples[i].NumeroPage == ANumeroPage) {
      APosition = static_cast<int32_t>(i);
      return true;
    }
  }
  APosition = -1;
  return false;
}

bool TypeEnsemblePages::Ajouter(const TPage& APage) {
  // Pages arriving in order are appended without a search.
  if (FItems.empty() || APage.FNumeroPage > FItems.back().FNumeroPage) {
    FItems.append(APage);
    return true;
  }
  const auto place = std::lower_bound(FItems.begin(), FItems.end(), APage.FNumeroPage,
                                      [](const TPage& p, int32_t n) { return p.FNumeroPage < n; });
  // The lower bound is the first page whose number is not smaller, so a duplicate can only be at
  // this place.
  if (place != FItems.end() && place->FNumeroPage == APage.FNumeroPage) return false;
  FItems.insert(place, APage);
  return true;
}

bool TypeEnsemblePages::Contient(int32_t ANumeroPage) const {
  // The orientation of the probe is a filler; only numbers are compared.
  return std::binary_search(FItems.begin(), FItems.end(), TPage{ANumeroPage, QPageLayout::Portrait},
                            [](const TPage& a, const TPage& b) { return a.FNumeroPage < b.FNumeroPage; });
}

const TPage& TypeEnsemblePages::operator[](int32_t APosition) const {
  // In a set of 5 pages, -1 becomes 4, the last one, while -6 becomes -1 and throws.
  const int64_t position = APosition < 0 ? static_cast<int64_t>(FItems.size()) + APosition : APosition;
  if (position < 0 || position >= static_cast<int64_t>(FItems.size())) throw ERangeError();
  return FItems[static_cast<qsizetype>(position)];
}

TDocument::TDocument(const TGUID& AIdSource) { AddGuid(AIdSource); }

void TDocument::AddGuid(const TGUID& AIdSource) {
  if (AIdSource.EstVide() || std::find(FIdsSource.begin(), FIdsSource.end(), AIdSource) != FIdsSource.end()) return;
  // Inserting at the lower bound keeps the identifiers ascending, as the next insertion requires.
  FIdsSource.insert(std::lower_bound(FIdsSource.begin(), FIdsSource.end(), AIdSource), AIdSource);
}

bool TDocument::AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation) {
  return FPages.Ajouter({ANumeroPage, AOrientation});
}

QString TDocument::NomEnAscii() const { return NomFichierValide(Nom); }

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>(TGUID::Vide())) {}

// The name index points into the deque, so both are emptied together. The single document is kept
// and only loses its pages, so references to it stay valid, unlike pointers to the named
// documents.
void TListeDocuments::Clear() {
  FListeDocuments.clear();
  FParNom.clear();
  FDocumentUnique->ViderPages();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(const QString& ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                                  bool AAvecCadreAdresse,
                                  const TypeListe<TypeDestinataireImpressionCourrier>& ADestinataire,
                                  const TGUID& AIdSource) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  // Most names need no trimming: they are kept shared rather than copied.
  QString nom = !ANom.isEmpty() && ANom.front().unicode() > u' ' && ANom.back().unicode() > u' ' ? ANom : Trim(ANom);
  // Pages with an empty or blank name all gather in one document under this default name.
  if (nom.isEmpty()) nom = DocumentsImpression_RS_DocumentSansNom.Texte();
  // Pages mostly come in order: a number past the last one is held by no document.
  if (ANumeroPage <= FNumeroDernierePage && FDocumentUnique->Pages().Contient(ANumeroPage)) return false;
  // Pages of one document mostly follow each other.
  TDocument* document = nullptr;
  if (!FListeDocuments.empty() && FListeDocuments.back().Nom == nom) {
    document = &FListeDocuments.back();
  } else if (const auto trouve = FParNom.find(nom); trouve != FParNom.end()) {
    document = trouve->second;
  }
  if (document != nullptr) {
    document->AddGuid(AIdSource);
  } else {
    // Adding at the end of a deque does not move its elements, so the pointers already in the name
    // index stay valid.
    document = &FListeDocuments.emplace_back(AIdSource);
    document->Nom = nom;
    FParNom.emplace(nom, document);
  }
  document->AjouterPage(ANumeroPage, AOrientation);
  // Sources accumulate from page to page, but the recipients and the address frame are those of
  // the latest page added.
  document->Destinataires = ADestinataire;
  document->AvecCadreAdresse = AAvecCadreAdresse;
  FDocumentUnique->AjouterPage(ANumeroPage, AOrientation);
  // Pages may come out of order: after 5 then 3 this stays 5. The duplicate test above skips its
  // search for higher numbers, so this must never fall below a number held.
  FNumeroDernierePage = std::max(FNumeroDernierePage, ANumeroPage);
  return true;
}

TDocument* TListeDocuments::GetValeur(int32_t APosition) const {
  if (APosition < 0 || APosition >= Count()) return nullptr;
  // The deque is mutable, which lets this const method hand out a modifiable document.
  return &FListeDocuments[static_cast<size_t>(APosition)];
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const TDocument& document : FListeDocuments) total += document.Pages().Count();
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  // The current document is the last one created, even if a later page went back to an earlier
  // name.
  return FListeDocuments.empty() ? 0 : FListeDocuments.back().Pages().Count();
}
