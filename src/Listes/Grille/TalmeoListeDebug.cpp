// The grid's developer aids: its debug commands, the HTML report of its columns and column groups, the
// evaluation of its panel's hint event and the program-wide spy of the painting procedures.

#include "Dessin/HtmlUtils.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/CommandeShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

using namespace Qt::StringLiterals;

// Lets a developer see how a grid is painted and described. GetCommandesDebug builds a menu whose
// actions switch the painting spy, look for the most painted cell or export the hint report. The
// spy is one flag for the program, copied into each living grid by SetEspionPeinture; while a
// search runs, NoterProceduresCellule keeps the highest count seen. GetInfosDebug assembles HTML
// fragments according to the kinds asked for. EvaluerSurAccederHint compares the hints of the
// panel's event with those the cells give by themselves, for both the debug information and the
// exported file.
ORQ_TEXTE(TalmeoListe_RS_ActiverEspion, "Activer espion structure peintures")
ORQ_TEXTE(TalmeoListe_RS_DesactiverEspion, "Désactiver espion structure peintures")
ORQ_TEXTE(TalmeoListe_RS_PireCellule, "ClampInView pire cellule")
ORQ_TEXTE(TalmeoListe_RS_OuvrirInfoColonne, "Ouvrir unité infocolonne ")
ORQ_TEXTE(TalmeoListe_RS_OuvrirTableAffichage, "Ouvrir unité table affichage ")
ORQ_TEXTE(TalmeoListe_RS_ExporterSurAccederHint, "Exporter le rapport éradication SurAccederHint")
ORQ_TEXTE(TalmeoListe_RS_ExportImpossible, "Le rapport n'a pas pu être écrit dans « %s » : %s")

namespace {

// The static variable is created at the first call and handed out by reference, which is how
// SetEspionPeinture writes to it.
bool& EspionPeintureProgramme() {
  static bool espion = false;
  return espion;
}

// Bounds the rows examined for a column: reading stops when one of its three counters reaches this
// value. It also decides the wording of the suggestion.
constexpr int32_t LimiteEvaluationHint = 200;

QString TitreRapportDebug(const QString& ATexte) {
  return u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">%1</div>"_s.arg(ATexte);
}

// A missing button still gives an empty cell, so the columns of the table stay aligned.
QString CelluleBoutonDebug(const TDrawButton* ABouton) {
  return u"<td>%1</td>"_s.arg(ABouton ? HtmlVornFont(ABouton->InfoChar, {}, 0, {}, {}) : QString());
}

// Gives null for a null owner as well as for one of another class; callers test the result before
// using the event.
TQzCustomSkinListe* PanneauDeGrille(TProprietaireTalmeoListe* AProprietaire) {
  return dynamic_cast<TQzCustomSkinListe*>(AProprietaire);
}

// A file name made of the panel's name: letters, digits, "-" and "_" only.
QString NomFichierRapport(const QString& ANom) {
  QString nom = ANom;
  // Accented letters and spaces are replaced as well: "Liste clients/2" becomes "Liste_clients_2".
  // A panel without a name falls back to "Liste" below.
  nom.replace(QRegularExpression(u"[^A-Za-z0-9_-]"_s), u"_"_s);
  return nom.isEmpty() ? u"Liste"_s : nom;
}

}  // namespace

bool TTalmeoListe::EspionPeinture() { return EspionPeintureProgramme(); }

void TTalmeoListe::SetEspionPeinture(bool AValeur) {
  EspionPeintureProgramme() = AValeur;
  // Every grid paints its counts while the spy is on.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* grille = dynamic_cast<TTalmeoListe*>(widget)) {
      // Each grid holds its own trace setting, so the program flag alone would not change the
      // grids that already exist. The repaint shows or removes the counts.
      grille->SetTracePeinture(AValeur);
      grille->Invalider();
    }
}

void TTalmeoListe::NoterProceduresCellule(int32_t ACol, int32_t ARow) {
  const auto nombre = static_cast<int32_t>(FTracePeinture.size());
  // The comparison is strict: among cells with equal counts the first one noted is kept.
  // FPireNombre must be reset before a new search, or an older maximum would hide the new cells.
  if (nombre <= FPireNombre) return;
  FPireNombre = nombre;
  FPireCellule = {ACol, ARow};
}

// ---- Commands

std::unique_ptr<TDbgCommandList> TTalmeoListe::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  // The commands may outlive the grid. The guarded pointer becomes null when the grid is
  // destroyed, and each action that needs the grid tests it.
  const QPointer<TTalmeoListe> soi(this);
  // One action serves both commands, told apart by the tag: 1 switches the spy on, 0 switches it
  // off. The switch works even when this grid is gone, as it concerns the whole program.
  const auto espion = [soi](const TDbgCommand& ACommande) {
    SetEspionPeinture(ACommande.Tag > 0);
    if (soi) soi->Invalider();
  };
  commandes->AjouterCommande(TalmeoListe_RS_ActiverEspion.Texte(), espion, 1);
  commandes->AjouterCommande(TalmeoListe_RS_DesactiverEspion.Texte(), espion, 0);
  commandes->AjouterCommande(TalmeoListe_RS_PireCellule.Texte(), [soi](const TDbgCommand&) {
    if (soi) soi->MontrerPireCellule();
  }, 0);
  // Several columns can share a class; the set leaves one command per class, in sorted order.
  std::set<QString> classes;
  for (const TAbstractInfoColonneBase* colonne : FColonnesOrdonnees) classes.insert(colonne->ClassName());
  for (const QString& classe : classes)
    commandes->AjouterCommande(TalmeoListe_RS_OuvrirInfoColonne.Texte() + classe, classe);
  if (FInterfaceur) {
    const QString table = FInterfaceur->GetNomClasseTable();
    commandes->AjouterCommande(TalmeoListe_RS_OuvrirTableAffichage.Texte() + table, table);
  }
  const TQzCustomSkinListe* panneau = PanneauDeGrille(FListe);
  // The report is offered only when the event is attached, since there would be nothing to compare
  // otherwise.
  if (panneau && panneau->SurAccederHint)
    commandes->AjouterCommande(TalmeoListe_RS_ExporterSurAccederHint.Texte(), [soi](const TDbgCommand&) {
      if (!soi) return;
      QString erreur;
      // An empty path means failure, and the message to show is then in erreur.
      if (soi->ExporterRapportSurAccederHint(&erreur).isEmpty()) MessageAlerte(erreur);
    }, 0);
  return commandes;
}

void TTalmeoListe::MontrerPireCellule() {
  // The spy must run before the export, because it supplies the counts, and the former maximum
  // must be cleared before the first cell is painted. The spy stays on afterwards, so the counts
  // remain visible around the cell found.
  SetEspionPeinture(true);
  FPireNombre = 0;
  FPireCellule = {-1, -1};
  // The export paints every cell: the spy finds the one painted by the most procedures.
  const TQzCustomSkinListe* panneau = PanneauDeGrille(FListe);
  ExporterCSV(u';', FListe ? dynamic_cast<QObject*>(FListe) : nullptr,
              panneau ? panneau->SurAccederHint : TSurAccederHintListe(), -1, false, false);
  // Nothing is selected when no cell was noted or when the most painted one is in a title row.
  if (FPireCellule.X < 0 || FPireCellule.Y < FFixedRows) return;
  RendreVisible(FPireCellule);
  // The selection takes positions counted from 1 below the title rows: with 2 fixed rows, grid row
  // 7 is position 6.
  AppliquerSelection({FPireCellule.Y - FFixedRows + 1});
}

// ---- Report

std::unique_ptr<TypeDicoDebug> TTalmeoListe::GetInfosDebug(TypeGenresDebug AGenres) {
  // The numbers of fixed columns and rows are given whatever is asked; the sections after them
  // depend on AGenres or on the columns present.
  auto dico = std::make_unique<TypeDicoDebug>();
  dico->AjouterTexte(TypeDebugGenerique::dgInfos, u"FixedCols: %1"_s.arg(FFixedCols));
  dico->AjouterTexte(TypeDebugGenerique::dgInfos, u"FixedRows: %1"_s.arg(FFixedRows));
  const TQzCustomSkinListe* panneau = PanneauDeGrille(FListe);
  // This evaluation calls the event over many rows, so it runs only on request and when an event
  // is attached.
  if (AGenres.Contient(TypeDebugGenerique::dgSurAccederHint) && panneau && panneau->SurAccederHint)
    dico->AjouterTexte(TypeDebugGenerique::dgSurAccederHint,
                       TitreRapportDebug(u"Evaluation SurAccederHint"_s) + EvaluerSurAccederHint());
  if (!AGenres.Contient(TypeDebugGenerique::dgInfosColonnes)) return dico;
  if (FColCount == 0) {
    dico->AjouterTexte(TypeDebugGenerique::dgInfos, TitreRapportDebug(u"Aucune colonne"_s));
  } else if (FColonnesOrdonnees.Nombre() > 0) {
    // The second table holds the columns that are not displayed, and its ranks continue those of
    // the first: after 8 displayed columns it starts at 9.
    TTableInfoColonneOrdonnee cachees;
    for (TAbstractInfoColonneBase* colonne : FColonnesOrdonnees)
      if (!FColonnesAffichees.Contient(colonne)) cachees.push_back(colonne);
    dico->AjouterTexte(TypeDebugGenerique::dgInfosColonnes, TitreRapportDebug(u"Triées visibles"_s) +
                                                       TableDebugColonnes(FColonnesAffichees, 0, true));
    dico->AjouterTexte(TypeDebugGenerique::dgInfosColonnes,
                       TitreRapportDebug(u"Triées toutes"_s) +
                           TableDebugColonnes(cachees, FColonnesAffichees.Nombre(), false));
  } else {
    // The grid has columns here, but none is described by a column object.
    dico->AjouterTexte(TypeDebugGenerique::dgRecommande,
                       TitreRapportDebug(BlocErreurDebug(u"Liste codée sans InfoColonnes !"_s)));
  }
  if (!FGroupesColonnes.empty()) dico->AjouterTexte(TypeDebugGenerique::dgInfosColonnes, TableDebugGroupes());
  Invalider();
  return dico;
}

// Builds one row per column, in the colours the grid gives fixed or ordinary cells. ARangDebut is
// the number of columns already listed before this table.
QString TTalmeoListe::TableDebugColonnes(const TTableInfoColonne& AColonnes, int32_t ARangDebut,
                                         bool AAffichees) const {
  if (AColonnes.empty()) return {};
  QString html =
      u"<table border=\"1\"><tr><th>Rang</th><th>TInfoColonne</th><th>Numero</th><th>Nom</th><th>Long</th>"
      "<th>Court</th><th>DPI96</th><th>Largeur</th><th>LuePersistance</th><th>BtnPop</th><th>BtnAct</th>"
      "<th>BtnPrm</th><th>Rect</th></tr>"_s;
  const TListOrqDrawState fixe{TOrqDrawState::gdFixed};
  for (int32_t i = 0; i < AColonnes.Nombre(); ++i) {
    TAbstractInfoColonneBase* colonne = AColonnes[static_cast<size_t>(i)];
    const int32_t rang = ARangDebut + i + 1;
    // Ranks start at 1, so with 2 fixed columns ranks 1 and 2 are fixed.
    const bool rangFixe = rang <= FFixedCols;
    // Red marks a column that is always visible and wins over the fixed colour, which is applied
    // only while the style is still empty.
    QString style = colonne->ToujoursVisible ? u"color: red;"_s : QString();
    if (rangFixe && style.isEmpty())
      style = u"color: %1;"_s.arg(CouleurVersHtml(CouleurTexteCellule(fixe, clNone)));
    const TColor fond = CouleurFondCellule(rangFixe ? fixe : TListOrqDrawState{});
    QString classe = colonne->ClassName();
    // The common part of the class name is dropped to shorten the table: "TInfoColonneDate" shows
    // as "Date".
    classe.remove(u"TInfoColonne"_s, Qt::CaseInsensitive);
    // The title buttons belong to TAbstractInfoColonne; a column of another class gets three empty
    // cells.
    const auto* grille = dynamic_cast<const TAbstractInfoColonne*>(colonne);
    const TRect& r = colonne->DisplayRect();
    html += u"<tr style=\"%1background-color: %2;\">"_s.arg(style, CouleurVersHtml(fond)) +
            u"<td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td><td>%8</td><td>%9</td>"_s
                .arg(rang)
                .arg(EchapperHtml(classe))
                .arg(colonne->Numero)
                .arg(EchapperHtml(colonne->Nom), EchapperHtml(colonne->TitreLong), EchapperHtml(colonne->TitreCourt))
                .arg(colonne->LargeurDefautDPI96())
                .arg(colonne->Largeur)
                .arg(colonne->LargeurLuePersistance() ? u"True"_s : u"False"_s) +
            CelluleBoutonDebug(grille ? grille->BtnTitlePopupMenu() : nullptr) +
            CelluleBoutonDebug(grille ? grille->BtnTitleAction() : nullptr) +
            CelluleBoutonDebug(grille ? grille->BtnTitleParametre() : nullptr) +
            (AAffichees ? u"<td>%1</td>"_s.arg(RectVersChaine(r)) : u"<td>Null</td>"_s) +
            u"</tr>"_s;
  }
  return html + u"</table>"_s;
}

QString TTalmeoListe::TableDebugGroupes() const {
  QString html =
      u"<table border=\"1\"><caption>Groupes de colonnes</caption><tr><th>ID</th><th>Titre</th><th>Rect</th>"
      "<th>BtnPop</th><th>BtnAct</th><th>BtnPrm</th><th>NomsColonnes</th><th>Row</th></tr>"_s;
  for (const TGroupeColonne& groupe : FGroupesColonnes) {
    const TRect& r = groupe.Rect;
    QString rect = RectVersChaine(r);
    // A group whose painting is not confirmed is shown in red. If its rectangle has a width, the
    // rectangle stays with a message after it; otherwise the message replaces it.
    if (!groupe.PeintureOk)
      rect = r.Right > r.Left ? rect + u"<br/>DessinerCelluleTitre à éradiquer"_s
                              : u"Groupe non appliqué<br/>peinture écrasée"_s;
    QString noms;
    for (const QString& nom : groupe.NomsColonnes) noms += EchapperHtml(nom) + u"<br />"_s;
    html += u"<tr style=\"%1\"><td>%2</td><td>%3</td><td>%4</td>"_s.arg(
                groupe.PeintureOk ? QString() : u"color: red; font-weight: bold;"_s, QString::number(groupe.ID),
                EchapperHtml(groupe.Titre), rect) +
            CelluleBoutonDebug(groupe.BtnPopup) + CelluleBoutonDebug(groupe.BtnAction) +
            CelluleBoutonDebug(groupe.BtnParametres) + u"<td>%1</td><td>%2</td></tr>"_s.arg(noms).arg(groupe.Row);
  }
  return html + u"</table>"_s;
}

// ---- Hint evaluation

QString TTalmeoListe::EvaluerSurAccederHint() {
  // A null owner gives a null panel and ends here, so FListe can be used below without another
  // test.
  TQzCustomSkinListe* panneau = PanneauDeGrille(FListe);
  if (!panneau || !panneau->SurAccederHint) return u"<div>Erreur données</div>"_s;
  FListe->DebutOperationLongue();
  const QString glypheAuto = HtmlVornFontDepuisCode(59713, clNone, {}, 0, {});
  const QString glypheSans = HtmlVornFontDepuisCode(61553, clNone, {}, 0, {});
  QString lignes;
  bool differences = false;
  for (int32_t i = 0; i < FColCount; ++i) {
    const TAbstractInfoColonneBase* colonne = FColonnesAffichees.ParIndex(i);
    const QString nom = colonne ? colonne->Nom : QString();
    FListe->AfficherSablier(0, FColCount, i);
    // For one column: rows where the event repeats the automatic hint, rows where it differs, and
    // rows where it says nothing.
    int32_t doublons = 0, differents = 0, vides = 0;
    bool largeurSup = false, autoFonctionne = false;
    QString premier;
    for (int32_t r = FFixedRows; r < FRowCount; ++r) {
      // Tested before each row, so no counter goes beyond the limit.
      if (doublons >= LimiteEvaluationHint || differents >= LimiteEvaluationHint || vides >= LimiteEvaluationHint)
        break;
      int32_t extra = 0;
      // The event counts columns and rows from 1, without the title rows: the first data cell of
      // the first column is 1, 1.
      const QString hint = panneau->SurAccederHint(panneau, i + 1, r - FFixedRows + 1, nom, extra);
      if (extra > 0) largeurSup = true;
      if (!hint.isEmpty()) {
        const QString automatique = HintAutomatiqueCellule(i, r);
        if (automatique != hint) {
          // Only the first difference is quoted in the report, as an example for the column.
          if (differents == 0) premier = u"Row %1, %2\r\n"_s.arg(r).arg(hint);
          ++differents;
        } else {
          ++doublons;
        }
      } else if (!autoFonctionne) {
        // Empty answers are counted until the automatic hint proves to work, that row included. If
        // the third one proves it, the count stays at 3, later empty answers cost no further test
        // and no longer bring the loop to its limit.
        ++vides;
        if (!HintAutomatiqueCellule(i, r).isEmpty()) autoFonctionne = true;
      }
    }
    QString garde = EchapperHtml(premier), suggestion;
    // The event never answered, so the remaining question is whether the automatic hint gives
    // something by itself.
    if (differents == 0 && doublons == 0) {
      garde = u"SurAccederHint ne renvoie rien"_s;
      suggestion = autoFonctionne ? u"Le hint auto fonctionne"_s : u"Stoppé à %1 test auto, pas de données !"_s.arg(vides);
    } else if (differents == 0) {
      // Each answer of the event matched the automatic hint, so the event adds nothing for the
      // rows read.
      suggestion = u"DOUBLONS (100%) => SurAccederHint inutile ?"_s;
    } else if (differents < LimiteEvaluationHint) {
      suggestion = doublons == 0 ? u"Aucun doublon => SurAccederHint spécifique ?"_s
                                 : u"Différence et doublons trouvés => SurAccederHint spécifique ou erreur ? ?"_s;
    } else {
      // The limit of differences was reached and the remaining rows were not read; the counts
      // describe only the part examined.
      suggestion = doublons == 0
                       ? u"Stoppé à %1 différences trouvées => SurAccederHint spécifique (à conserver) ?"_s.arg(differents)
                       : u"Stoppé à %1 différences trouvées, et %2 doublons => SurAccederHint spécifique ou erreur ?"_s
                             .arg(differents)
                             .arg(doublons);
    }
    differences = differences || differents > 0;
    if (largeurSup) garde = u"<span style=\"color: red;\"><b>LRG SUP !</span> "_s + garde;
    // All the values go into a single arg call, so a percent sign followed by a digit in a name or
    // a hint is not taken for a place to fill.
    lignes += u"<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>"_s.arg(
        EchapperHtml(nom), QString::number(doublons), QString::number(differents), garde,
        autoFonctionne ? glypheAuto : glypheSans, suggestion);
  }
  FListe->MasquerSablier();
  // Without columns the loop adds no row, and an error text replaces the empty table.
  if (lignes.isEmpty()) return u"<div>Erreur données</div>"_s;
  const QString entete =
      differences ? u"<div>DessinerCellule : conserver seulement les hints non déductibles dans SurAccederHint</div>"
                    "<div>GetInfosCell : renseigner seulement les hints non déductibles dans TypeInfosCell.HintCell</div>"_s
                  : u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ??\?</div>"_s;
  return entete +
         u"<div style=\"color: red;\">Pour être sûr : pré-remplir qq lignes en entier, avec si possible toutes les "
         "combinaisons métiers pouvant faire varier les hints</div><table border=\"1\"><tr><th>NomColonne</th>"
         "<th>Doublons</th><th>Différents</th><th>SurAccederHint</th><th>Hint auto</th><th>Suggestion</th></tr>"_s +
         lignes + u"</table>"_s;
}

QString TTalmeoListe::HintAutomatiqueCellule(int32_t ACol, int32_t ARow) {
  // The cell's own hint, as the panel would give it without its hint event; a failing cell gives none.
  try {
    // With iceDefault, a grouping row above the last level stays undescribed, so its text is not
    // mistaken for a hint.
    return InfosCelluleCapturee({ACol, ARow}, TypeInfoCellExport::iceDefault).ToHint();
  } catch (...) {
    return {};
  }
}

QString TTalmeoListe::ExporterRapportSurAccederHint(QString* AErreur) {
  // A report of cell data: a new private folder of the temporary folder, a file only its owner reads.
  QTemporaryDir dossier(QDir::tempPath() + u"/RapportSurAccederHint-XXXXXX"_s);
  // Fills the message if the caller wants one and returns the empty path that signals failure.
  const auto echec = [AErreur](const QString& AChemin, const QString& ARaison) {
    if (AErreur) *AErreur = Format(TalmeoListe_RS_ExportImpossible, {AChemin, ARaison});
    return QString();
  };
  if (!dossier.isValid()) return echec(QDir::tempPath(), dossier.errorString());
  // QTemporaryDir would otherwise delete the folder when this method returns, while the program
  // opened below may still be reading the report.
  dossier.setAutoRemove(false);
  const QWidget* panneau = dynamic_cast<QWidget*>(FListe);
  const QString chemin = dossier.filePath(NomFichierRapport(panneau ? panneau->objectName() : objectName()) + u".html"_s);
  QFile fichier(chemin);
  // NewOnly refuses a file that already exists, and the permissions apply from its creation,
  // before any cell data is written.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return echec(chemin, fichier.errorString());
  // The evaluation starts once the file is open, so a path that cannot be written fails before the
  // long work.
  const QByteArray contenu = EvaluerSurAccederHint().toUtf8();
  // Writing goes through a buffer: a disk error may appear only at the flush, so both results are
  // tested.
  if (fichier.write(contenu) != contenu.size() || !fichier.flush()) return echec(chemin, fichier.errorString());
  // Closed before the shell command, so the other program finds a complete file.
  fichier.close();
  ExecuterCommandeShell(chemin);
  return chemin;
}
