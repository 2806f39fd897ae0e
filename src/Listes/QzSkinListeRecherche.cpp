#include "Listes/QzSkinListeRecherche.h"

#include "CommunProduits/Affichage/QzComCtrls.h"
#include "Listes/AscenseursListe.h"
#include "Serialisation/IndexXi.h"

#include <QKeyEvent>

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
  bool Masquee(int32_t ALigne) const {
    return ALigne >= 0 && ALigne < static_cast<int32_t>(FMasquees.size()) && FMasquees[static_cast<size_t>(ALigne)];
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
    FMasquees.clear();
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
    TGardeMiseAJour garde(FListe);
    FMasquees.clear();
    Preparer();
    FBoite->setText(texte);
    // The filter runs now, not after the typing delay: the rows were indexed again.
    FBoite->RestartSearch();
    FBoite->MinuterieRecherche().Echoir();
    FBoite->setCursorPosition(position);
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
      if (touche->key() == Qt::Key_F && touche->modifiers() == Qt::ControlModifier) {
        FListe->OuvrirRechercheLignes();
        return true;
      }
      if (touche->key() == Qt::Key_Escape && Visible()) {
        Fermer(true);
        return true;
      }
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
    FMasquees.clear();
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
    FMasquees.clear();
    if (!grille->FLignesSelectionnees.empty()) {
      grille->FLignesSelectionnees.clear();
      FListe->DoSelection();
    }
    if (!ATexte.isEmpty()) {
      FMasquees.assign(static_cast<size_t>(std::max(0, grille->RowCount())), true);
      for (const TResultInfo& r : AResultats) {
        const int32_t ligne = LigneDObjetRecherche(r.FObject);
        Montrer(ligne);
        MontrerAncetres(ligne);
      }
    }
    HauteursChangees();
  }

  void Montrer(int32_t ALigne) {
    if (ALigne >= 0 && ALigne < static_cast<int32_t>(FMasquees.size())) FMasquees[static_cast<size_t>(ALigne)] = false;
  }

  // The rows of the article's parents, so that a match in a tree shows where it stands.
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
      const int32_t position = index->PositionDe(article);
      if (position > 0) Montrer(position + grille->FixedRows() - 1);
    }
  }

  void HauteursChangees() {
    FListe->FSommesHauteursValides = false;
    FListe->AscenseurV()->MettreAJourVisibilite();
    FListe->AscenseurH()->MettreAJourVisibilite();
    FListe->Realigner();
    FListe->Grille()->update();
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
  std::vector<bool> FMasquees;  // by grid row
  std::vector<int32_t> FSelectionAvant;
  int32_t FLargeurMax = 0;
};

void TQzCustomSkinListe::TLiberationRecherche::operator()(TRechercheLignes* ARecherche) const { delete ARecherche; }

void TQzCustomSkinListe::CreerRechercheLignes() { FRechercheLignes.reset(new TRechercheLignes(this)); }

bool TQzCustomSkinListe::OuvrirRechercheLignes() { return FRechercheLignes && FRechercheLignes->Ouvrir(); }

void TQzCustomSkinListe::FermerRecherche(bool ARestaurer) {
  if (FRechercheLignes) FRechercheLignes->Fermer(ARestaurer);
}

void TQzCustomSkinListe::RelancerRecherche() {
  if (FRechercheLignes) FRechercheLignes->Relancer();
}

bool TQzCustomSkinListe::RechercheVisible() const { return FRechercheLignes && FRechercheLignes->Visible(); }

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
