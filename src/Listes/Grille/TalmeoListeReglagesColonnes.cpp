// Saving the grid's column settings to a persistence object and applying a saved list of columns.

#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/I_PersistanceColonnesQzSkinListe.h"

// Merges the two orders around a moving insertion point, dernier, the highest place reached so
// far. With current columns A, B, C and saved names A, X, C: A is found at 0, X is unknown and
// goes in at 1, C is then found at 3, which gives A, X, B, C. An unknown name met before any known
// one goes to the front, since dernier starts at -1.
QStringList TTalmeoListe::FusionnerOrdre(const QStringList& AActuels, const QStringList& ASauves) {
  // Saved names of columns the grid no longer has keep their place after the saved names before them.
  QStringList resultat = AActuels;
  qsizetype dernier = -1;
  for (const QString& nom : ASauves) {
    const qsizetype index = resultat.indexOf(nom);
    if (index < 0) {
      resultat.insert(dernier + 1, nom);
      ++dernier;
    } else {
      // The maximum keeps the insertion point from going back when the user has reordered columns.
      // Current B, A with saved A, B, X: A sets it to 1, B at 0 leaves it there, and X lands at 2,
      // after both.
      dernier = std::max(dernier, index);
    }
  }
  return resultat;
}

// Ranks are written here from the merged order, starting at 1, and cover names the grid has no
// column for. The flags leave out ccoAffichables and ccoEditables, so those two settings are not
// written by this save.
void TTalmeoListe::SauverColonnes(IPersistanceColonnes& AEcrivain, const QStringList& AOrdreSauve) {
  constexpr TypeOptionsColonnes tout =
      ccoRangs | ccoLargeurs | ccoVisibles | ccoTris | ccoValeurUtilisateur | ccoNiveaux;
  QStringList actuels;
  for (const TAbstractInfoColonneBase* colonne : FColonnesOrdonnees) actuels.append(colonne->Nom);
  // Columns the screen does not show this time keep their saved place.
  const QStringList ordre = FusionnerOrdre(actuels, AOrdreSauve);
  for (qsizetype i = 0; i < ordre.size(); ++i) AEcrivain.EcrireRang(ordre[i], static_cast<int32_t>(i) + 1);
  // False keeps EcrireReglages from writing ranks again: it counts the grid's own columns and
  // would overwrite the merged ranks with closer ones.
  EcrireReglages(AEcrivain, tout, false);
}

// Does nothing when there is no settings object or when that object gives no writer.
void TTalmeoListe::SauverColonnes() {
  if (!FReglagesColonnes) return;
  const IPtr<IPersistanceColonnes> ecrivain = FReglagesColonnes->Ecrivain();
  if (!ecrivain) return;
  SauverColonnes(*ecrivain, FReglagesColonnes->OrdreSauve());
}

void TTalmeoListe::EcrireReglages(IPersistanceColonnes& APersistance, TypeOptionsColonnes AFlags, bool AAvecRangs) {
  APersistance.DebuterSauvegarde(FPPI, AFlags);
  // Widths are written on request and only when the grid lets columns be resized; otherwise no
  // width call is made at all.
  const bool largeurs = (AFlags & ccoLargeurs) && FOptions.Contient(TListOption::goColSizing);
  for (int32_t i = 0; i < FColonnesOrdonnees.Nombre(); ++i) {
    const TAbstractInfoColonneBase* colonne = FColonnesOrdonnees[static_cast<size_t>(i)];
    const QString& nom = colonne->Nom;
    if (largeurs) {
      APersistance.EcrireLargeur(nom, colonne->Largeur);
      APersistance.EcrireLargeurImpression(nom, colonne->LargeurImpression);
    }
    if ((AFlags & ccoRangs) && AAvecRangs) APersistance.EcrireRang(nom, i + 1);
    if (AFlags & ccoVisibles) APersistance.EcrireVisible(nom, FColonnesAffichees.Contient(colonne));
    if (AFlags & ccoAffichables) APersistance.EcrireAffichable(nom, colonne->Autorisee);
    if (AFlags & ccoEditables) APersistance.EcrireEditable(nom, colonne->GetEditable());
    if (AFlags & ccoTris) EcrireTriColonne(APersistance, nom);
  }
  if (AFlags & ccoValeurUtilisateur) APersistance.EcrireValeurUtilisateur(FListe->ValeurUtilisateurColonnes());
  if (AFlags & ccoNiveaux) APersistance.EcrireNiveaux(FListe->NombreNiveaux(), FListe->NiveauCourant());
}

// Makes one EcrireTri call per column: the first sort level held by the column, counted from 1, or
// -1 with false when the column is not sorted. A column sorted second gives true and level 2.
// Without FInterfaceur the direction is written as 1.
void TTalmeoListe::EcrireTriColonne(IPersistanceColonnes& APersistance, const QString& ANom) {
  const int32_t tris = FListe->NombreTris();
  for (int32_t niveau = 1; niveau <= tris; ++niveau) {
    const TAbstractInfoColonneBase* triee = FColonnesAffichees.ParIndex(FListe->ColonneTri(niveau));
    if (!triee || triee->Nom != ANom) continue;
    const bool avecAdaptateur = static_cast<bool>(FInterfaceur);
    const auto sens = static_cast<int8_t>(avecAdaptateur ? FListe->SensTri(niveau) : 1);
    APersistance.EcrireTri(ANom, true, niveau, avecAdaptateur, sens);
    return;
  }
  APersistance.EcrireTri(ANom, false, -1, static_cast<bool>(FInterfaceur), 1);
}

void TTalmeoListe::AppliquerColonnes(std::vector<std::pair<QString, bool>> AListe) {
  // Fixed columns are never left empty: the first entries fill them.
  int32_t visibles = 0;
  // Each bool counts as 0 or 1. With two fixed columns and the list A hidden, B shown, C hidden,
  // the count is 1; the loop below then shows A, reaches 2 and stops before C.
  for (const auto& entree : AListe) visibles += entree.second;
  for (auto& entree : AListe) {
    if (visibles >= FFixedCols) break;
    if (entree.second) continue;
    entree.second = true;
    ++visibles;
  }
  DebutMiseAJour();
  bool change = false;
  // Rank to give the next entry that has a column, counted from 1. It advances separately from the
  // list so that skipped names leave no gap.
  int32_t cible = 0;
  for (const auto& [nom, visible] : AListe) {
    int32_t numero = GetNumeroColonne(nom);
    if (numero <= 0) {
      const TAbstractInfoColonneBase* colonne = CreerColonneSauvee(nom);
      // A saved name no column answers to and none can be made for is skipped and takes no rank.
      if (!colonne) continue;
      numero = colonne->Numero;
    }
    ++cible;
    // The comparison has to come before SetColonneVisible, after which there would be no
    // difference left to see. A change of order alone does not set the flag.
    change = change || ColonneVisible(numero) != visible;
    SetColonneVisible(numero, visible);
    // The rank is read at each turn because creations and earlier moves shift it. ColumnMoved
    // takes places counted from 0: a column going from rank 3 to rank 1 is reported as 2, 0.
    const int32_t rang = GetRangColonneOrdonnee(nom);
    if (rang == cible) continue;
    DeplacerColonneNumero(numero, cible);
    FListe->ColumnMoved(rang - 1, cible - 1);
  }
  FinMiseAJour();
  if (!change || !FInterfaceur) return;
  if (const TSurColonnesAffichees surColonnes = FInterfaceur->GetSurColonnesAffichees()) {
    QStringList noms;
    for (const TAbstractInfoColonneBase* colonne : FColonnesAffichees) noms.append(colonne->Nom);
    surColonnes(noms);
  }
}

// Returns a column the grid owns, or null when there is no factory or the factory declines the
// name.
TAbstractInfoColonneBase* TTalmeoListe::CreerColonneSauvee(const QString& ANom) {
  std::unique_ptr<TAbstractInfoColonneBase> colonne =
      FInstanciateurColonnes ? FInstanciateurColonnes(ANom, FReglagesColonnes.get(), *this) : nullptr;
  if (!colonne) {
    qWarning("Liste : aucune colonne ne peut être créée pour le nom sauvé « %s »", qUtf8Printable(ANom));
    return nullptr;
  }
  if (FReglagesColonnes) {
    // The saved value can take editing away from the column but cannot grant it where the factory
    // did not.
    colonne->SetEditable(colonne->GetEditable() && FReglagesColonnes->EditableSauve(ANom));
    colonne->LargeurImpression = FReglagesColonnes->LargeurImpressionSauvee(ANom);
  }
  // A column the factory already added is the grid's.
  TAbstractInfoColonneBase* ajoutee = colonne.release();
  // Numero 0 marks a column not yet in the grid. Adding it without this test would insert twice a
  // column the factory had already added.
  if (ajoutee->Numero == 0) AjouterColonne(ajoutee);
  return ajoutee;
}
