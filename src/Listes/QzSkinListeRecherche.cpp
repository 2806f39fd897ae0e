#include "Listes/QzSkinListeRecherche.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Listes/AscenseursListe.h"
#include "Serialisation/Tables/IndexXi.h"

#include <QKeyEvent>
#include <unordered_set>

// ---- The rows as text

QStringList LignesIndexRecherche(TTalmeoListe& AGrille) {
  const bool creation = AGrille.OrqOptions().Contient(TOrqOption::AvecCreation) && AGrille.FixedRows() > 0;
  const int32_t titres = AGrille.FixedRows() - (creation ? 1 : 0);
  QStringList lignes;
  lignes.reserve(std::max(0, AGrille.RowCount() - (creation ? 1 : 0)));
  for (int32_t i = 0; i < titres; ++i) lignes.append(QString());
  for (int32_t ligne = AGrille.FixedRows(); ligne < AGrille.RowCount(); ++ligne) {
    QStringList cellules;
    for (int32_t col = 0; col < AGrille.ColCount(); ++col) {
      TypeInfosCell infos = AGrille.InfosCelluleCapturee(TListCoord{col, ligne}, TypeInfoCellExport::iceCsv);
      const QString texte = infos.ToString(TypeInfoCellExport::iceCsv);
      if (!texte.isEmpty()) cellules.append(texte);
    }
    lignes.append(cellules.join(u' '));
  }
  return lignes;
}

void TQzCustomSkinListe::TListeSmartSearch::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Escape && OnEscape) {
    AEvenement->accept();
    OnEscape();
    return;
  }
  TQzSmartSearch::keyPressEvent(AEvenement);
}

// ---- The search state of a panel

namespace {

// A row number travels as an item's object, as the box keeps an object with each item.
TObject* ObjetDeLigneRecherche(int32_t ALigne) {
  return reinterpret_cast<TObject*>(static_cast<intptr_t>(ALigne));
}
int32_t LigneDObjetRecherche(TObject* AObjet) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(AObjet));
}

// Room for the box's frame and text margins beside its cue text.
constexpr int32_t CadreBoiteRecherche = 6;

}  // namespace

class TQzCustomSkinListe::TRechercheLignes : public QObject {
 public:
  explicit TRechercheLignes(TQzCustomSkinListe* AListe) : FListe(AListe) {
    AListe->Grille()->installEventFilter(this);
  }
  ~TRechercheLignes() override {
    // The box outlives this state while the panel goes: it must not call back.
    if (FBoite) {
      FBoite->OnSearchDone = nullptr;
      FBoite->OnFocusLost = nullptr;
      FBoite->OnItemSelected = nullptr;
      FBoite->OnButtonUp = nullptr;
      FBoite->OnEscape = nullptr;
    }
  }

  bool Visible() const { return FPanneau && !FPanneau->isHidden(); }
  // With a display table the filter keeps the articles it found: a sort moves them, they stay shown.
  bool Masquee(int32_t ALigne) const {
    if (FParArticle) {
      uint32_t article = 0;
      return !FListe->Grille()->ArticleDeLigne(ALigne, article) || !FArticlesMontres.contains(article);
    }
    return ALigne >= 0 && ALigne < static_cast<int32_t>(FMasquees.size()) && FMasquees[static_cast<size_t>(ALigne)];
  }
  // The rows moved (a sort): a filter kept by article stands; one kept by row is run again.
  void LignesDeplacees() {
    if (!Visible()) return;
    if (FParArticle)
      HauteursChangees();
    else
      Relancer();
  }
  // The rows changed (a refresh, rows added or removed): the search runs again once the list has its rows.
  void LignesChangees() {
    if (!Visible() || FRelanceDemandee) return;
    FRelanceDemandee = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FRelanceDemandee = false;
          Relancer();
        },
        Qt::QueuedConnection);
  }
  TListeSmartSearch* Boite() const { return FBoite; }
  TQzSkinPanel* Panneau() const { return FPanneau; }

  bool Ouvrir() {
    // Open already: saving the bar's buttons again would save them disabled.
    if (Visible()) {
      FBoite->setFocus();
      return true;
    }
    if (!Preparer()) return false;
    FPanneau->show();
    Placer();
    FListe->AscenseurV()->SauverEtDesactiverBoutons();
    FListe->Grille()->update();
    FBoite->setFocus();
    return true;
  }

  void Fermer(bool ARestaurer) {
    if (!Visible()) return;
    FPanneau->hide();
    FBoite->OnSearchDone = nullptr;
    TTalmeoListe* grille = FListe->Grille();
    // Every row shows again before the selection is brought into view, or it would be placed among the
    // filtered rows only.
    ViderFiltre();
    HauteursChangees();
    if (ARestaurer) {
      if (grille->FLignesSelectionnees.empty()) {
        grille->FLignesSelectionnees = FSelectionAvant;
        FListe->DoSelection();
      } else {
        RendreSelectionVisible();
      }
    }
    FListe->AscenseurV()->RestaurerBoutons();
    grille->setFocus();
    FListe->MettreAJourBoutons();
    HauteursChangees();
  }

  void Relancer() {
    if (!Visible()) return;
    const QString texte = FBoite->text();
    const int position = FBoite->cursorPosition();
    // The rows selected before the search stay those to give back when it closes; the rows selected now stay.
    const std::vector<int32_t> selectionAvant = FSelectionAvant;
    FRelance = true;
    {
      TGardeMiseAJour garde(FListe);
      ViderFiltre();
      if (Preparer()) {
        FBoite->setText(texte);
        // The filter runs now, not after the typing delay: the rows were indexed again.
        FBoite->RestartSearch();
        FBoite->MinuterieRecherche().Echoir();
      } else {
        FBoite->SetTextWithoutSearch(texte);
      }
      FBoite->setCursorPosition(position);
    }
    FRelance = false;
    FSelectionAvant = selectionAvant;
    HauteursChangees();
  }

  // The box keeps a margin of one pixel but on its right.
  void Placer() {
    if (!FPanneau) return;
    const int32_t hauteur = FBoite->height() + 2;
    const int32_t droite = FListe->AscenseurV()->isHidden() ? FListe->width() - LargeurCadre()
                                                            : FListe->AscenseurV()->geometry().right() + 1;
    const int32_t gauche = std::max(0, droite - FLargeurMax);
    FPanneau->setGeometry(gauche, 0, droite - gauche, hauteur);
    FBoite->setGeometry(1, 1, std::max(0, droite - gauche - 1), FBoite->height());
    FPanneau->raise();
  }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AObjet == FListe->Grille() && AEvenement->type() == QEvent::KeyPress) {
      const auto* touche = static_cast<QKeyEvent*>(AEvenement);
      // Ctrl+F opens the search when released (the panel's keys); its press is no typing.
      if (touche->key() == Qt::Key_F && touche->modifiers() == Qt::ControlModifier) return true;
    }
    return QObject::eventFilter(AObjet, AEvenement);
  }

 private:
  bool Preparer() {
    TTalmeoListe* grille = FListe->Grille();
    if (grille->RowCount() == 0 || grille->RowCount() == grille->FixedRows()) return false;
    IPtr<IInterfaceurListe> interfaceur = grille->Interfaceur();
    if (interfaceur && interfaceur->GetAvecArborescence() && FListe->ToutDeployerLignes)
      FListe->ToutDeployerLignes(true);
    // The index reads a line per grid row: when rows gave no line (hidden ones), it reads the cells one by one.
    const bool avecCreation = grille->OrqOptions().Contient(TOrqOption::AvecCreation) && grille->FixedRows() > 0;
    QStringList lignes = FListe->LignesIndexRechercheCSV();
    if (lignes.size() != grille->RowCount() - (avecCreation ? 1 : 0)) lignes = LignesIndexRecherche(*grille);
    if (lignes.isEmpty()) return false;
    if (!FPanneau) Creer();
    ViderFiltre();
    FBoite->setFont(grille->font());
    const QFontMetrics mesures(grille->font());
    const int32_t hauteurBoite = FBoite->height();
    FLargeurMax = std::min(FListe->width() - hauteurBoite, mesures.horizontalAdvance(FBoite->TexteInvite()) +
                                                               2 * CadreBoiteRecherche + 3 * hauteurBoite);
    FBoite->SetMaxResults(std::max(1, grille->RowCount()));
    Placer();
    FSelectionAvant = grille->FLignesSelectionnees;
    FBoite->OnSearchDone = nullptr;
    TItemsRecherche& items = FBoite->GetListeItems();
    items.Clear();
    FBoite->SetTextWithoutSearch(QString());
    const bool creation = grille->FixedRows() > 0 && grille->OrqOptions().Contient(TOrqOption::AvecCreation);
    const int32_t premiere = creation ? grille->FixedRows() - 1 : grille->FixedRows();
    items.Reserver(static_cast<int32_t>(lignes.size()));
    for (int32_t i = premiere; i < lignes.size(); ++i)
      items.Add(lignes[i], ObjetDeLigneRecherche(creation ? i + 1 : i));
    FBoite->OnSearchDone = [this](TQzSmartSearch*, const QString& ATexte, const TSearchResults& AResultats) {
      Filtrer(ATexte, AResultats);
    };
    return true;
  }

  void Creer() {
    FPanneau = new TQzSkinPanel(FListe);
    FPanneau->SetColor(CouleurFondSecondaire());
    FBoite = new TListeSmartSearch(FPanneau);
    FBoite->SetTexteInvite(QzSkinListe_RS_HintRecherche.Texte());
    FBoite->SetAcceptDropDown(false);
    FBoite->SetMinSearchLength(1);
    FBoite->SetAlwaysShowButton(true);
    FBoite->FillDropDown = false;
    FBoite->OnItemSelected = [this](QObject*) { ChoisirCorrespondance(); };
    FBoite->OnButtonUp = [this](QObject*) { Fermer(true); };
    FBoite->OnEscape = [this] { Fermer(true); };
    FBoite->OnFocusLost = [this](QObject*) { VerifierFermeture(); };
    FPanneau->hide();
  }

  void Filtrer(const QString& ATexte, const TSearchResults& AResultats) {
    TTalmeoListe* grille = FListe->Grille();
    ViderFiltre();
    if (!ATexte.isEmpty()) {
      IPtr<IInterfaceurListe> interfaceur = grille->Interfaceur();
      FParArticle = interfaceur && interfaceur->GetIndexAffichage();
      if (!FParArticle) FMasquees.assign(static_cast<size_t>(std::max(0, grille->RowCount())), true);
      for (const TResultInfo& r : AResultats) {
        const int32_t ligne = LigneDObjetRecherche(r.FObject);
        uint32_t article = 0;
        if (FParArticle) {
          if (grille->ArticleDeLigne(ligne, article)) Montrer(article);
        } else if (ligne >= 0 && ligne < static_cast<int32_t>(FMasquees.size())) {
          FMasquees[static_cast<size_t>(ligne)] = false;
        }
        MontrerAncetres(ligne);
      }
    }
    // The rows shown change before anything paints: a selection painted at once with the former heights
    // would draw rows over one another.
    FListe->FSommesHauteursValides = false;
    const bool selectionVidee = !FRelance && !grille->FLignesSelectionnees.empty();
    if (selectionVidee) grille->FLignesSelectionnees.clear();
    HauteursChangees(!selectionVidee);
    if (selectionVidee) FListe->DoSelection();
  }

  void ViderFiltre() {
    FMasquees.clear();
    FArticlesMontres.clear();
    FParArticle = false;
  }

  void Montrer(uint32_t AArticle) { FArticlesMontres.insert(AArticle); }

  // The article's parents, so that a match in a tree shows where it stands.
  void MontrerAncetres(int32_t ALigne) {
    TTalmeoListe* grille = FListe->Grille();
    IPtr<IInterfaceurListe> interfaceur = grille->Interfaceur();
    uint32_t article = 0;
    if (!interfaceur || !interfaceur->GetAvecArborescence() || !grille->ArticleDeLigne(ALigne, article)) return;
    TIndexComparaison_* index = interfaceur->GetIndexAffichage();
    if (!index) return;
    // A parent chain never holds more articles than there are rows; a loop in it stops there.
    for (int32_t garde = grille->RowCount(); garde > 0; --garde) {
      article = interfaceur->GetNumeroParent(article);
      if (article == 0) break;
      if (FParArticle) {
        Montrer(article);
        continue;
      }
      const int32_t position = index->PositionDe(article);
      const int32_t ligne = position + grille->FixedRows() - 1;
      if (position > 0 && ligne < static_cast<int32_t>(FMasquees.size())) FMasquees[static_cast<size_t>(ligne)] = false;
    }
  }

  void HauteursChangees(bool APeindre = true) {
    FListe->FSommesHauteursValides = false;
    FListe->AscenseurV()->MettreAJourVisibilite();
    FListe->AscenseurH()->MettreAJourVisibilite();
    FListe->Realigner();
    if (APeindre) FListe->Grille()->update();
  }

  void ChoisirCorrespondance() {
    if (!FBoite->SelectedObject) return;
    const int32_t ligne = LigneDObjetRecherche(FBoite->SelectedObject);
    TTalmeoListe* grille = FListe->Grille();
    grille->SetTopRow(ligne);
    grille->SetCurrent(1, ligne);
  }

  void RendreSelectionVisible() {
    TTalmeoListe* grille = FListe->Grille();
    if (grille->FLignesSelectionnees.empty()) return;
    const int32_t ligne = grille->FLignesSelectionnees.front() + grille->FixedRows() - 1;
    grille->RendreVisible(TListCoord{std::max(grille->FixedCols(), grille->LeftCol()), ligne});
  }

  void VerifierFermeture() {
    if (FListe->FDestruction) return;
    if (FBoite->text().isEmpty() && !FListe->Grille()->hasFocus()) Fermer(true);
  }

  TQzCustomSkinListe* FListe;
  QPointer<TQzSkinPanel> FPanneau;
  QPointer<TListeSmartSearch> FBoite;
  std::vector<bool> FMasquees;  // by grid row, without a display table
  std::unordered_set<uint32_t> FArticlesMontres;  // with one
  bool FParArticle = false;
  std::vector<int32_t> FSelectionAvant;
  int32_t FLargeurMax = 0;
  bool FRelance = false, FRelanceDemandee = false;
};

void TQzCustomSkinListe::TLiberationRecherche::operator()(TRechercheLignes* ARecherche) const { delete ARecherche; }

void TQzCustomSkinListe::CreerRechercheLignes() { FRechercheLignes.reset(new TRechercheLignes(this)); }

bool TQzCustomSkinListe::OuvrirRechercheLignes() { return FRechercheLignes && FRechercheLignes->Ouvrir(); }

void TQzCustomSkinListe::FermerRecherche(bool ARestaurer) {
  if (FRechercheLignes) FRechercheLignes->Fermer(ARestaurer);
}

void TQzCustomSkinListe::RechercheApresTri() {
  if (FRechercheLignes) FRechercheLignes->LignesDeplacees();
}

void TQzCustomSkinListe::RelancerRechercheDifferee() {
  if (FRechercheLignes) FRechercheLignes->LignesChangees();
}

bool TQzCustomSkinListe::RechercheVisible() const { return FRechercheLignes && FRechercheLignes->Visible(); }

bool TQzCustomSkinListe::RechercheVideAffichee() {
  return RechercheVisible() && BoiteRecherche() && BoiteRecherche()->text().isEmpty();
}

TQzCustomSkinListe::TListeSmartSearch* TQzCustomSkinListe::BoiteRecherche() const {
  return FRechercheLignes ? FRechercheLignes->Boite() : nullptr;
}

TQzSkinPanel* TQzCustomSkinListe::PanneauRecherche() const {
  return FRechercheLignes ? FRechercheLignes->Panneau() : nullptr;
}

bool TQzCustomSkinListe::LigneMasqueeParRecherche(int32_t ARow) {
  return FRechercheLignes && FRechercheLignes->Masquee(ARow);
}

void TQzCustomSkinListe::PlacerRecherche() {
  if (FRechercheLignes) FRechercheLignes->Placer();
}
