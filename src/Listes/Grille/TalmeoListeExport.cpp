// The export of what the grid shows as lines of delimited items: the title lines, one line per exported row,
// the fixed bottom lines, and the texts of the fixed right columns appended to them. A cell's item is its
// described text when its column describes it, else the text its painting records on a capture canvas.

#include "Dessin/HtmlDocument.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"

#include <QHash>
#include <QScopeGuard>
#include <map>
#include <set>

namespace {

// A client so large that every cell counts as visible.
constexpr int32_t CoteClientExport = 1073741823;
// The HTML sources whose plain text an export keeps.
constexpr qsizetype MaxTextesHtmlGardes = 4096;

}  // namespace

QString TTalmeoListe::TexteCelluleDecrite(TypeInfosCell& AInfos) {
  if (!AInfos.Initialized()) return {};
  if (AInfos.FDrawCell != TypeDrawCell::dwHtml) return AInfos.ToString(TypeInfoCellExport::iceCsv);
  if (!AInfos.CustomExportCSV.isEmpty()) return AInfos.CustomExportCSV;
  if (AInfos.FHtmlDoc) return AInfos.FHtmlDoc->ToPlainText(false, true);
  // The text is read from the shared document like a cell's own document: laying it out for each row would cost
  // a page layout per cell for the same words.
  return DefinirHtmlPartage(AInfos.FTexte)->ToPlainText(false, true);
}

class TTalmeoListe::TExportListe {
 public:
  TExportListe(TTalmeoListe& AGrille, QChar ADelimiteur, QObject* ASender, const TSurAccederHintListe& AHint,
               int32_t ANiveau, bool APressePapiers)
      : G(AGrille),
        FDelimiteur(ADelimiteur),
        FSender(ASender),
        FHint(AHint),
        FNiveau(ANiveau),
        FPressePapiers(APressePapiers) {}

  // Each line is written as soon as it is made: the clipboard's text grows alone, without the items of every row.
  QString Texte;
  QStringList Lignes;
  int32_t NombreLignes = 0;
  bool SelectionSeule = false;

  void Exporter(bool ASelectionSeule) {
    const bool creation = G.FOrqOptions.Contient(TOrqOption::AvecCreation) && G.FFixedRows > 0;
    FTitres = G.FFixedRows - (creation ? 1 : 0);
    if (!FPressePapiers) Lignes.reserve(std::max(0, G.FRowCount - (creation ? 1 : 0)));
    G.CalcDrawInfoXY(FInfo, CoteClientExport, CoteClientExport, 2);
    FIndexe = G.FInterfaceur && G.FInterfaceur->GetIndexAffichage();
    FFixesDroite = static_cast<int32_t>(G.FListe->LargeursColonnesFixesDroite().size());
    FHauteursBas = G.FListe->HauteursLignesFixesBas();
    FColFin = G.FColCount - 1;
    FRowDebut = G.FFixedRows;
    FRowFin = G.FRowCount - 1;
    SelectionSeule = ASelectionSeule && RestreindreALaSelection();
    if (!SelectionSeule) LignesTitres();
    LignesDonnees();
    if (!SelectionSeule) LignesBas();
  }

 private:
  bool RestreindreALaSelection() {
    if (G.FOptions.Contient(TListOption::goCellSelect) && !G.FCellulesSelectionnees.empty()) {
      FModeCellules = true;
      FColDebut = G.FColCount;
      FColFin = -1;
      FRowDebut = G.FRowCount;
      FRowFin = -1;
      for (const TListCoord& c : G.FCellulesSelectionnees.Cellules()) {
        FColonnesChoisies[c.Y].insert(c.X);
        FColDebut = std::min(FColDebut, c.X);
        FColFin = std::max(FColFin, c.X);
        FRowDebut = std::min(FRowDebut, c.Y);
        FRowFin = std::max(FRowFin, c.Y);
      }
      return true;
    }
    if (G.FLignesSelectionnees.empty()) return false;
    FRowDebut = G.FFixedRows + G.FLignesSelectionnees.front() - 1;
    FRowFin = G.FFixedRows + G.FLignesSelectionnees.back() - 1;
    return true;
  }

  void Ecrire(const QStringList& AItems, const QStringList& AFixesDroite, bool ATitre) {
    ++NombreLignes;
    if (FPressePapiers) {
      AjouterLigneExportCSV(Texte, AItems, FDelimiteur, AFixesDroite, ATitre, true);
    } else {
      QString ligne = LigneExportCSV(AItems, FDelimiteur, AFixesDroite, ATitre);
      ligne.chop(2);
      Lignes.append(ligne);
    }
  }

  // The painted text of a title cell, empty when the same column showed it in the title row above.
  QString TexteTitre(int32_t ACol, int32_t ARow) {
    G.FMetaCapture.Invalider();
    G.FMetaCapture.FInitialized = true;
    G.FMetaCapture.FInfoCol = G.ColonneEn(ACol);
    const QString texte = G.TexteCelluleCapture(ACol, ARow, FInfo, G.FMetaCapture, FSender, nullptr, FHint, nullptr);
    QString& precedent = FTitresPrecedents[ACol];
    const bool repete = ARow > 0 && texte == precedent;
    precedent = texte;
    return repete ? QString() : texte;
  }

  void LignesTitres() {
    for (int32_t r = 0; r < FTitres; ++r) {
      TLigneEnCours ligne;
      for (int32_t c = 0; c < G.FColCount;) {
        TAbstractInfoColonneBase* colonne = G.ColonneEn(c);
        TGroupeColonne groupe;
        if (G.AvecGroupesColonnes() && colonne && G.GetGroupeDeColonne(colonne->Nom, r, groupe)) {
          ligne.Items.append(groupe.Titre.isEmpty() ? TexteTitre(c, r) : groupe.Titre);
          ++c;
          for (; c < G.FColCount && G.ColonneEn(c) && groupe.NomsColonnes.Contient(G.ColonneEn(c)->Nom); ++c)
            ligne.Items.append(QString());
          continue;
        }
        ligne.Items.append(TexteTitre(c, r));
        ++c;
      }
      if (FFixesDroite > 0 && !FModeCellules) ligne.FixesDroite = TitresFixesDroite(r);
      Ecrire(ligne.Items, ligne.FixesDroite, true);
    }
  }

  QStringList TitresFixesDroite(int32_t ARow) {
    QStringList titres;
    for (int32_t k = 0; k < FFixesDroite; ++k) {
      TAbstractInfoColonneBase* colonne = G.FListe->ColonneFixeDroite(k);
      if (!colonne) continue;
      QString titre = !colonne->TitreLong.isEmpty() ? colonne->TitreLong : colonne->TitreCourt;
      if (titre.isEmpty())
        titre = TexteFixe(QPoint(G.FColCount + k, ARow), true, [&](TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
          return colonne->GetTitleInfosCellAtypique(ARow, AEtats, AInfos);
        });
      titres.append(titre);
    }
    return titres;
  }

  // A fixed cell's item: the described text when its column describes it, else empty. The column gets an empty
  // description at the cell's position; a title cell's states start fixed and not editable.
  template <class TDemande>
  QString TexteFixe(const QPoint& APosition, bool ATitre, TDemande ADemande) {
    TypeInfosCell infos;
    infos.DefaultInfoCell(TRect(), APosition);
    TListOrqDrawState etats;
    if (ATitre) etats = TListOrqDrawState{TOrqDrawState::gdFixed, TOrqDrawState::gdNotEditable};
    return ADemande(etats, infos) ? G.TexteCelluleDecrite(infos) : QString();
  }

  bool LigneExportee(int32_t ARow) {
    if (G.GetRowHeights(ARow) == 0) return false;
    if (SelectionSeule) {
      if (FModeCellules) return FColonnesChoisies.count(ARow) > 0;
      if (!G.LigneSelectionnee(ARow - G.FFixedRows + 1)) return false;
    }
    return true;
  }

  void LignesDonnees() {
    if (FRowDebut > FRowFin) return;
    G.FListe->SurSauverPointeurs();
    const auto restaurer = qScopeGuard([this] { G.FListe->SurRestaurerPointeurs(); });
    G.FListe->SurAccederAuPremier(TListCoord{0, FRowDebut});
    for (int32_t row = FRowDebut; row <= FRowFin; ++row) {
      G.FListe->AfficherSablier(FRowDebut, FRowFin, row);
      if (!LigneExportee(row)) continue;
      if (FNiveau >= 0 && !G.FInfosLignes.isEmpty()) {
        if (row >= G.FInfosLignes.size()) break;
        if (G.FInfosLignes[row].Level != FNiveau) continue;
      }
      uint32_t article = 0;
      TypeInfoCumul cumul;
      G.ArticleDeLigne(row, article);
      const bool avecCumul = article != 0 && G.InfosCumulArticle(article, cumul);
      cumul.NumeroArticle = article;
      cumul.Initialized = avecCumul;
      if (!FIndexe && row > FRowDebut) G.FListe->SurAvancer(TListCoord{0, row});
      const TypeInfoCumul* cumulLigne = avecCumul ? &cumul : nullptr;
      Ecrire(ItemsLigne(row, article, cumulLigne),
             FFixesDroite > 0 && !FModeCellules ? TextesFixesDroite(row, article, cumulLigne) : QStringList(), false);
    }
  }

  bool ColonneChoisie(int32_t ARow, int32_t ACol) const {
    if (!FModeCellules) return true;
    const auto it = FColonnesChoisies.find(ARow);
    return it != FColonnesChoisies.end() && it->second.count(ACol) > 0;
  }

  QString TextePeint(int32_t ACol, int32_t ARow) {
    if (!ColonneChoisie(ARow, ACol)) return {};
    return G.TexteCelluleCapture(ACol, ARow, FInfo, G.FMetaCapture, FSender, nullptr, FHint, nullptr);
  }

  void DecrireCellule(uint32_t AArticle, const TypeInfoCumul* ACumul, int32_t ACol, int32_t ARow) {
    // The drawn controls stay hidden while a column describes a cell outside painting.
    G.FDescriptionEnCours = true;
    const auto finir = qScopeGuard([this] { G.FDescriptionEnCours = false; });
    G.RemplirCellule(G.FMetaCapture, AArticle, ACumul, ACol, ARow);
  }

  // The row's items in the list kept from row to row: emptied, it keeps its room.
  const QStringList& ItemsLigne(int32_t ARow, uint32_t AArticle, const TypeInfoCumul* ACumul) {
    QStringList& items = FItems;
    items.clear();
    const int32_t hauteur = G.GetRowHeights(ARow);
    for (int32_t c = FColDebut; c <= FColFin;) {
      QString indexation;
      const TypeIndexation genre = G.FListe->SurIndexationLigne(c, ARow - G.FFixedRows, indexation);
      if (!indexation.isEmpty()) items.append(indexation);
      if (genre == TypeIndexation::idxRemplacerCellule) {
        ++c;
        continue;
      }
      if (genre == TypeIndexation::idxRemplacerLigne) break;
      TMetaInfosCell& meta = G.FMetaCapture;
      meta.Invalider();
      meta.FInitialized = true;
      meta.FInfoCol = G.ColonneEn(c);
      meta.AssignPosCellRect(c, ARow, TRect{0, 0, G.GetColWidths(c), hauteur});
      if (AArticle == 0 || !meta.FInfoCol) {
        items.append(TextePeint(c, ARow));
        ++c;
        continue;
      }
      DecrireCellule(AArticle, ACumul, c, ARow);
      TypeInfosCell& infos = meta.FInfosCell;
      const TypeInfoCumul& cumul = meta.FInfosCumul;
      const bool groupement = cumul.Initialized && cumul.NumeroArticle != 0;
      if (groupement &&
          (cumul.DessinCumul == TypeDessinCumul::dcLigne || cumul.DessinCumul == TypeDessinCumul::dcTitre)) {
        const QString texte = infos.Initialized() ? G.TexteCelluleDecrite(infos) : cumul.Texte;
        if (!texte.isEmpty()) {
          items.append(texte);
          // A check cell kept outside the frame does not stand for the row.
          if (c == 0 && infos.FDrawCell == TypeDrawCell::dwCoche && G.FListe->PremiereColonneHorsCadre()) {
            c += std::max(1, infos.ColSpan);
            continue;
          }
          break;
        }
      } else if (!groupement && meta.FResultatGetInfosCell && infos.Initialized()) {
        if (!ColonneChoisie(ARow, c)) {
          items.append(QString());
        } else {
          items.append(TexteDecrit(infos));
          for (int32_t k = 1; k < infos.ColSpan && items.size() < G.FColCount; ++k) items.append(QString());
        }
        c += std::max(1, infos.ColSpan);
        continue;
      }
      items.append(TextePeint(c, ARow));
      ++c;
    }
    return items;
  }

  // A described cell's item. The plain text of an HTML source is kept for the rest of the export: read from the
  // shared document, the same source coming back on another row was parsed again for the same words.
  QString TexteDecrit(TypeInfosCell& AInfos) {
    if (!AInfos.Initialized() || AInfos.FDrawCell != TypeDrawCell::dwHtml || !AInfos.CustomExportCSV.isEmpty() ||
        AInfos.FHtmlDoc)
      return G.TexteCelluleDecrite(AInfos);
    // Laid out on this source by a painting since, the shared document answers from its tree, as it always did.
    const THtmlDocument* partage = G.FHtmlPartage.get();
    const bool arbre = partage && partage->DocumentReady() && partage->HTMLString() == AInfos.FTexte;
    if (!arbre) {
      const auto connu = FTextesHtml.constFind(AInfos.FTexte);
      if (connu != FTextesHtml.cend()) return *connu;
    }
    QString texte = G.TexteCelluleDecrite(AInfos);
    // Only a text read from the source alone is kept, and only so many: sources all different would keep the
    // export's whole text a second time.
    if (!G.FHtmlPartage->DocumentReady() && FTextesHtml.size() < MaxTextesHtmlGardes)
      FTextesHtml.insert(AInfos.FTexte, texte);
    return texte;
  }

  QStringList TextesFixesDroite(int32_t ARow, uint32_t AArticle, const TypeInfoCumul* ACumul) {
    QStringList textes;
    for (int32_t k = 0; k < FFixesDroite; ++k) {
      TAbstractInfoColonneBase* colonne = G.FListe->ColonneFixeDroite(k);
      if (!colonne) continue;
      TypeInfosCell infos;
      TypeInfoCumul cumul = ACumul ? *ACumul : TypeInfoCumul();
      if (FIndexe && ACumul && colonne->CompleterInfosCumul(AArticle, cumul, infos) && cumul.FLevel < cumul.FLevelMax) {
        textes.append(infos.Initialized() ? G.TexteCelluleDecrite(infos) : cumul.Texte);
        continue;
      }
      textes.append(
          TexteFixe(QPoint(G.FColCount + k, ARow), false, [&](TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
            return colonne->GetFixedInfosCell(AArticle, TypeFixedCellKind::fckFixedRightCol, ARow, AEtats, AInfos);
          }));
    }
    return textes;
  }

  void LignesBas() {
    if (FHauteursBas.empty()) return;
    const int32_t pieds = NombrePieds();
    // The title of the fixed bottom rows covers the first S columns; column c gives the cell of c - S.
    const int32_t titre = std::min(G.FListe->DecalageColonnesFixedBottom(), G.FColCount);
    for (int32_t b = 0; b < static_cast<int32_t>(FHauteursBas.size()); ++b) {
      TLigneEnCours ligne;
      for (int32_t k = 1; k < titre; ++k) ligne.Items.append(QString());
      bool premiere = titre > 0;
      for (int32_t c = titre; c < G.FColCount;) {
        TAbstractInfoColonneBase* colonne = G.ColonneEn(c);
        if (!colonne) {
          ++c;
          continue;
        }
        if (premiere) {
          premiere = false;
          TypeInfosCell infosTitre;
          TListOrqDrawState etatsTitre{TOrqDrawState::gdFixed, TOrqDrawState::gdNotEditable};
          infosTitre.DefaultInfoCell(TRect(), QPoint(c - titre, b));
          ligne.Items.append(colonne->GetFixedBottomTitleInfosCell(b, etatsTitre, infosTitre)
                                 ? G.TexteCelluleDecrite(infosTitre)
                                 : QString());
        }
        TypeInfosCell infos;
        TListOrqDrawState etats;
        infos.DefaultInfoCell(TRect(), QPoint(c - titre, b));
        if (colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, b, etats, infos)) {
          ligne.Items.append(G.TexteCelluleDecrite(infos));
        } else {
          TRect rect{0, 0, G.GetColWidths(c), FHauteursBas[static_cast<size_t>(b)]};
          G.PreparerCelluleCapture(rect);
          colonne->DessinerFixedBottomRow(c - titre, b, rect, etats);
          ligne.Items.append(G.TexteCapture());
        }
        for (int32_t k = 1; k < infos.ColSpan && ligne.Items.size() < G.FColCount; ++k) ligne.Items.append(QString());
        c += std::max(1, infos.ColSpan);
      }
      if (b < pieds) ligne.FixesDroite = PiedsFixesDroite(b);
      Ecrire(ligne.Items, ligne.FixesDroite, false);
    }
  }

  // Footer cells of the fixed right columns: at most one per fixed bottom row.
  int32_t NombrePieds() const {
    if (FModeCellules || FFixesDroite == 0) return 0;
    int32_t pieds = 0;
    for (int32_t k = 0; k < FFixesDroite; ++k) pieds = std::max(pieds, G.FListe->NombreCellulesPiedFixeDroite(k));
    return std::min(pieds, static_cast<int32_t>(FHauteursBas.size()));
  }

  // Their row argument is the line's place in the text, one more with the creation row.
  QStringList PiedsFixesDroite(int32_t AIndex) {
    const int32_t rang = NombreLignes + (G.FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
    QStringList textes;
    for (int32_t k = 0; k < FFixesDroite; ++k) {
      TAbstractInfoColonneBase* colonne = G.FListe->ColonneFixeDroite(k);
      if (!colonne || AIndex >= G.FListe->NombreCellulesPiedFixeDroite(k)) {
        textes.append(QString());
        continue;
      }
      textes.append(
          TexteFixe(QPoint(G.FColCount + k, rang), false, [&](TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
            return colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFooter, rang, AEtats, AInfos);
          }));
    }
    return textes;
  }

  struct TLigneEnCours {
    QStringList Items, FixesDroite;
  };

  TTalmeoListe& G;
  QChar FDelimiteur;
  QObject* FSender;
  const TSurAccederHintListe& FHint;
  int32_t FNiveau;
  bool FPressePapiers;
  TListOrqDrawInfo FInfo;
  int32_t FTitres = 0;
  bool FIndexe = false;
  bool FModeCellules = false;
  int32_t FColDebut = 0, FColFin = 0, FRowDebut = 0, FRowFin = 0;
  std::map<int32_t, std::set<int32_t>> FColonnesChoisies;
  std::map<int32_t, QString> FTitresPrecedents;
  QStringList FItems;
  QHash<QString, QString> FTextesHtml;
  int32_t FFixesDroite = 0;
  std::vector<int32_t> FHauteursBas;
};

QStringList TTalmeoListe::ExporterCSV(QChar ADelimiteur, QObject* ASender, const TSurAccederHintListe& ASurAccederHint,
                                      int32_t ANiveau, bool ASelectionSeule, bool APressePapiers) {
  if (static_cast<int32_t>(FColonnesAffichees.size()) != FColCount) return {};
  TExportListe export_(*this, ADelimiteur, ASender, ASurAccederHint, ANiveau, APressePapiers);
  {
    FListe->DebutOperationLongue();
    DebuterCapture(TModeExport::meCSV);
    const auto fermer = qScopeGuard([this] {
      TerminerCapture();
      FListe->MasquerSablier();
    });
    export_.Exporter(ASelectionSeule);
  }
  if (!APressePapiers) return std::move(export_.Lignes);
  const TTexteUtilisateur& message = export_.SelectionSeule ? QzSkinListe_RS_ClipboardCountOk
                                     : ANiveau >= 0         ? QzSkinListe_RS_ClipboardCumul
                                                            : QzSkinListe_RS_ClipboardList;
  CopierDansPressePapiers(export_.Texte, message.Texte());
  return {};
}
