/*
 * Lists the bases an administrator can restore and draws them in a grid. Actualiser empties the
 * table, sets the sort and starts Rechercher, which adds the base in memory, turns the chosen kind
 * into file masks, and makes a row of each file the server accepts. The identity card completes a
 * row before the table checks it for duplicates. The column then asks the model for a row by its
 * displayed position and draws one text of it. The column enumeration ties it together: the column
 * table and the two count tables are read by position.
 */
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"

#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <array>
#include <exception>

// Each column has a title and a hint whose names differ only by "Hint" before the last part. The
// column table below builds both names from that part, so a column needs the two texts.
ORQ_TEXTE(AffBvk_RestaurationBase_RS_Type, "Type")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintType, "Type (sauvegarde ou archivage)")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_DateHeure, "Date")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintDateHeure, "Date")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NumeroOrdre, "No")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNumeroOrdre, "Numéro d'ordre")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NomFichierComplet, "Fichier")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNomFichierComplet, "Nom complet de la base")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NomRepertoireSeul, "Dossier")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNomRepertoireSeul, "Nom du répertoire de la base")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NomFichierSeul, "Base")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNomFichierSeul, "Nom de la base")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbMatieres, "Matières")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbMatieres, "Nombre de Matières")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbProfs, "Enseignants")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbProfs, "Nombre d'Enseignants")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbClasses, "Classes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbClasses, "Nombre de Classes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbParties, "Parties")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbParties, "Nombre de Parties")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbGroupes, "Groupes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbGroupes, "Nombre de Groupes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbSalles, "Salles")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbSalles, "Nombre de Salles")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbSites, "Sites")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbSites, "Nombre de Sites")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbEleves, "Élèves")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbEleves, "Nombre d'Élèves")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbResponsables, "Responsables")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbResponsables, "Nombre de Responsables")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbPersonnels, "Personnels")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbPersonnels, "Nombre de Personnels")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbCours, "Cours")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbCours, "Nombre de Cours")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbConseils, "Conseils")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbConseils, "Nombre de Conseils")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbRencontres, "Rencontres")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbRencontres, "Nombre de Rencontres")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbAbsences, "Absences")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbAbsences, "Nombre d'Absences")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbMefs, "MEF")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbMefs, "Nombre de MEF")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbServPrev, "Serv.Prévis.")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbServPrev, "Nombre de Services Prévisionnels")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbDevoirs, "Devoirs")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbDevoirs, "Nombre de Devoirs")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbEvaluations, "Évaluations")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbEvaluations, "Nombre d'Évaluations")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbAbsencesEleves, "Abs. Élèves")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbAbsencesEleves, "Nombre d'Absences d'élèves")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbAppreciations, "Appréciations")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbAppreciations, "Nombre d'Appréciations")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbNotes, "Notes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbNotes, "Nombre de Notes")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_NbResEvaluations, "Rés. Éval.")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_HintNbResEvaluations, "Nombre de résultats aux évaluations")

using namespace Qt::StringLiterals;

namespace {

// Builds the two text names by pasting: NbProfs gives AffBvk_RestaurationBase_RS_NbProfs and
// AffBvk_RestaurationBase_RS_HintNbProfs. Nom stays separate because it may differ, as
// "NbResEvals" does from NbResEvaluations.
#define ORQ_COLONNE_RESTAURATION(Nom, Champ, Largeur, Droite) \
  {Nom, &AffBvk_RestaurationBase_RS_##Champ, &AffBvk_RestaurationBase_RS_Hint##Champ, Largeur, Droite}

// Indexed by the value of TypeColonneAffichageRestaurationBase, so the entries must keep the order
// of that enumeration. GetColonneDeNom also turns a position here back into a column, and the
// counts are the right-aligned ones.
const std::array<TypeDescriptionColonneRestauration, NombreColonnesAffichageRestauration> ColonnesRestauration{{
    ORQ_COLONNE_RESTAURATION(u"Type", Type, 120, false),
    ORQ_COLONNE_RESTAURATION(u"DateHeure", DateHeure, 110, false),
    ORQ_COLONNE_RESTAURATION(u"No", NumeroOrdre, 30, false),
    ORQ_COLONNE_RESTAURATION(u"Nom fichier", NomFichierComplet, 180, false),
    ORQ_COLONNE_RESTAURATION(u"Nom dossier", NomRepertoireSeul, 140, false),
    ORQ_COLONNE_RESTAURATION(u"Nom base", NomFichierSeul, 140, false),
    ORQ_COLONNE_RESTAURATION(u"NbMatieres", NbMatieres, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbProfs", NbProfs, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbClasses", NbClasses, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbParties", NbParties, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbGroupes", NbGroupes, 100, true),
    ORQ_COLONNE_RESTAURATION(u"NbSalles", NbSalles, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbSites", NbSites, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbEleves", NbEleves, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbResponsables", NbResponsables, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbPersonnels", NbPersonnels, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbCours", NbCours, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbConseils", NbConseils, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbRencontres", NbRencontres, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbAbsences", NbAbsences, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbMefs", NbMefs, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbServPrev", NbServPrev, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbDevoirs", NbDevoirs, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbEvaluations", NbEvaluations, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbAbsencesEleves", NbAbsencesEleves, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbAppreciations", NbAppreciations, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbNotes", NbNotes, 80, true),
    ORQ_COLONNE_RESTAURATION(u"NbResEvals", NbResEvaluations, 80, true),
}};

#undef ORQ_COLONNE_RESTAURATION

// The count fields of a row in the order of the columns, and the card's count each one shows.
using TChampCompte = QString TypeAffichageRestaurationBase::*;
// Position 0 is TCAC_NbMatieres, position 1 TCAC_NbProfs and so on: TexteCompte subtracts the
// first count column to find the field.
const std::array<TChampCompte, NombreComptesAffichageRestauration> ChampsComptes{
    &TypeAffichageRestaurationBase::StrNbMatieres,       &TypeAffichageRestaurationBase::StrNbProfs,
    &TypeAffichageRestaurationBase::StrNbClasses,        &TypeAffichageRestaurationBase::StrNbParties,
    &TypeAffichageRestaurationBase::StrNbGroupes,        &TypeAffichageRestaurationBase::StrNbSalles,
    &TypeAffichageRestaurationBase::StrNbSites,          &TypeAffichageRestaurationBase::StrNbEleves,
    &TypeAffichageRestaurationBase::StrNbResponsables,   &TypeAffichageRestaurationBase::StrNbPersonnels,
    &TypeAffichageRestaurationBase::StrNbCours,          &TypeAffichageRestaurationBase::StrNbConseils,
    &TypeAffichageRestaurationBase::StrNbRencontres,     &TypeAffichageRestaurationBase::StrNbAbsences,
    &TypeAffichageRestaurationBase::StrNbMefs,           &TypeAffichageRestaurationBase::StrNbServPrev,
    &TypeAffichageRestaurationBase::StrNbDevoirs,        &TypeAffichageRestaurationBase::StrNbEvaluations,
    &TypeAffichageRestaurationBase::StrNbAbsencesEleves, &TypeAffichageRestaurationBase::StrNbAppreciations,
    &TypeAffichageRestaurationBase::StrNbNotes,          &TypeAffichageRestaurationBase::StrNbResEvals};
// The card's text of each of those counts, in the same order.
using TTexteCarte = QString (TCarteIdentiteBvk::*)() const;
// Paired with ChampsComptes by position alone. An entry moved in one table and not in the other
// still compiles, but shows a count under the wrong title.
constexpr std::array<TTexteCarte, NombreComptesAffichageRestauration> TextesCarte{
    &TCarteIdentiteBvk::TexteNbMatieres,        &TCarteIdentiteBvk::TexteNbProfs,
    &TCarteIdentiteBvk::TexteNbClasses,         &TCarteIdentiteBvk::TexteNbParties,
    &TCarteIdentiteBvk::TexteNbGroupes,         &TCarteIdentiteBvk::TexteNbSalles,
    &TCarteIdentiteBvk::TexteNbSites,           &TCarteIdentiteBvk::TexteNbEleves,
    &TCarteIdentiteBvk::TexteNbResponsables,    &TCarteIdentiteBvk::TexteNbPersonnels,
    &TCarteIdentiteBvk::TexteNbCours,           &TCarteIdentiteBvk::TexteNbConseils,
    &TCarteIdentiteBvk::TexteNbRencontres,      &TCarteIdentiteBvk::TexteNbAbsencesRessources,
    &TCarteIdentiteBvk::TexteNbMEFs,            &TCarteIdentiteBvk::TexteNbServicePrevisionnels,
    &TCarteIdentiteBvk::TexteNbDevoirs,         &TCarteIdentiteBvk::TexteNbEvaluations,
    &TCarteIdentiteBvk::TexteNbAbsencesEleves,  &TCarteIdentiteBvk::TexteNbApprec,
    &TCarteIdentiteBvk::TexteNbNotes,           &TCarteIdentiteBvk::TexteNbResEvals};

// What a kind of search result gives its row.
struct TypeDescriptionGenreLigne {
  // The recent bases' text is a format that takes the row's number; the other texts are used as
  // they are.
  const TTexteUtilisateur* Libelle;
  TypeAffichageRestauration Type;
  // Tells apart two kinds that share a Type, and is part of the key that detects duplicates.
  bool Exceptionnel;
};
// Indexed directly by TypeGenreLigneRestauration in AjouterLigne, without a bounds check: a new
// kind needs its entry here, at the position of its value.
const std::array<TypeDescriptionGenreLigne, 7> GenresLignes{{
    {&AffBvk_RestaurationBase_RS_TypeMemoire, TypeAffichageRestauration::Memoire, false},
    {&AffBvk_RestaurationBase_RS_TypeArchive, TypeAffichageRestauration::Archive, false},
    {&AffBvk_RestaurationBase_RS_TypeSauvegarde, TypeAffichageRestauration::Sauvegarde, false},
    {&AffBvk_RestaurationBase_RS_TypeAutreBase, TypeAffichageRestauration::AutreBase, false},
    {&AffBvk_RestaurationBase_RS_TypeDerniereBase, TypeAffichageRestauration::DerniereBase, false},
    {&AffBvk_RestaurationBase_RS_TypeArchiveException, TypeAffichageRestauration::Archive, true},
    {&AffBvk_RestaurationBase_RS_TypeSauvegardeException, TypeAffichageRestauration::Sauvegarde, true},
}};

// Takes the later of the two separators, because the path follows the server's system and not the
// console's. "C:\Bases/x.orq" gives 8. Without a separator the result is -1, which callers turn
// into position 0 by adding 1.
qsizetype PositionSeparateurServeur(const QString& AChemin) {
  return std::max(AChemin.lastIndexOf(QLatin1Char('\\')), AChemin.lastIndexOf(QLatin1Char('/')));
}

// Brings a difference or a comparison result down to -1, 0 or 1.
int32_t Signe(int32_t AValeur) { return (AValeur > 0) - (AValeur < 0); }

// A date of the server that is no date of the calendar (not a number, before year 100 or after 9999) is unknown.
TDateTime DateFichierServeur(double ADate) {
  // The upper bound is excluded so that the last day of 9999 passes at any hour, for instance
  // 2958465.9. The result 0 leaves the row without a file date, and the card may still supply one.
  return std::isfinite(ADate) && ADate >= -657434.0 && ADate < 2958466.0 ? ADate : 0;
}

// The rows' card: the write date and the first name when the card gives them, and the counts as text. A card
// that cannot be read leaves the row as it is.
void CompleterDepuisCarteIdentite(TypeAffichageRestaurationBase& ALigne) {
  // Without a card the counts show a dash, which sets such a row apart from one whose card could
  // not be read.
  if (ALigne.StrCarteIdentite.isEmpty()) {
    for (const TChampCompte champ : ChampsComptes) ALigne.*champ = QStringLiteral("-");
    return;
  }
  // The card is loaded before the row is touched, so a text that fails to load changes nothing.
  // The exception stops here because one bad card must not end the whole search.
  try {
    const auto carte = CreerUnique<TCarteIdentiteBvk>();
    carte->ChargerDepuisTexteXML(ALigne.StrCarteIdentite);
    // 0 means that the card holds no date: the row keeps the date it was given by the caller.
    if (carte->DateEcriture() != 0) ALigne.DateHeure = carte->DateEcriture();
    if (carte->NomBaseOriginal() != QStringView(NomBaseOriginalAbsent))
      ALigne.StrNomBaseOriginal = carte->NomBaseOriginal();
    // Both tables are walked with the same index: the card's method at i fills the row's field at
    // i.
    for (size_t i = 0; i < ChampsComptes.size(); ++i) ALigne.*ChampsComptes[i] = (carte.get()->*TextesCarte[i])();
  } catch (const Exception&) {
  }
}

}  // namespace

// Relies on the count columns being contiguous from TCAC_NbMatieres to TCAC_NbResEvaluations.
// TCAC_NbClasses, third of them, reads index 2; a column outside the range gives the shared empty
// text.
const QString& TypeAffichageRestaurationBase::TexteCompte(TypeColonneAffichageRestaurationBase AColonne) const {
  static const QString vide;
  if (AColonne < TCAC_NbMatieres || AColonne > TCAC_NbResEvaluations) return vide;
  return this->*ChampsComptes[static_cast<size_t>(AColonne - TCAC_NbMatieres)];
}

// Goes through std::as_const to pick the const overload, which holds the lookup; without it this
// method would call itself endlessly.
QString& TypeAffichageRestaurationBase::TexteCompte(TypeColonneAffichageRestaurationBase AColonne) {
  return const_cast<QString&>(std::as_const(*this).TexteCompte(AColonne));
}

// A value past the end is brought back to the last column, so the returned reference always points
// into the table.
const TypeDescriptionColonneRestauration& DescriptionColonneRestauration(TypeColonneAffichageRestaurationBase AColonne) {
  return ColonnesRestauration[std::min<size_t>(AColonne, ColonnesRestauration.size() - 1)];
}

// The first six columns have a field of their own; the others go to TexteCompte, which answers an
// empty text for a column it does not know.
QString TexteColonneRestauration(const TypeAffichageRestaurationBase& ALigne,
                                 TypeColonneAffichageRestaurationBase AColonne) {
  switch (AColonne) {
    case TCAC_Type: return ALigne.StrTypeRestauration;
    case TCAC_DateHeure: return ALigne.StrDateHeure;
    case TCAC_NumeroOrdre: return QString::number(ALigne.NumeroOrdre);
    case TCAC_NomFichierComplet: return ALigne.StrNomFichierComplet;
    case TCAC_NomRepertoireSeul: return ALigne.StrNomRepertoireSeul;
    case TCAC_NomFichierSeul: return ALigne.StrNomFichierSeul;
    default: return ALigne.TexteCompte(AColonne);
  }
}

// The French settings are passed explicitly, so the day names and the layout do not follow the
// console's locale. In this pattern mm is the month and nn the minutes.
QString TexteDateRestauration(TDateTime ADate) {
  return FormatDateTime(u"ddd dd/mm/yy hh:nn", ADate, TFormatSettings::Francais());
}

// A path without a separator is returned whole, since the position is then -1 and the cut starts
// at 0.
QString NomSeulCheminServeur(const QString& AChemin) { return AChemin.mid(PositionSeparateurServeur(AChemin) + 1); }

QString NomSansExtensionCheminServeur(const QString& AChemin) {
  // The dot is looked for in the name alone, so a dot in a folder cuts nothing: "D:\v1.2\Lycee"
  // gives "Lycee". Only the last extension goes: "Lycee.sauv.zip" gives "Lycee.sauv".
  const QString nom = NomSeulCheminServeur(AChemin);
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  return point < 0 ? nom : nom.left(point);
}

QString CombinerCheminServeur(const QString& ARepertoire, const QString& ANom) {
  // MasquesRecherche passes an empty folder when its mask already holds the full path, which must
  // come back unchanged.
  if (ARepertoire.isEmpty()) return ANom;
  if (ARepertoire.endsWith(QLatin1Char('\\')) || ARepertoire.endsWith(QLatin1Char('/'))) return ARepertoire + ANom;
  // A folder of the server's own system keeps its separator.
  const QChar separateur = ARepertoire.contains(QLatin1Char('\\')) && !ARepertoire.contains(QLatin1Char('/'))
                               ? QLatin1Char('\\')
                               : QLatin1Char('/');
  // "D:\Sauv" and "a.orq" give "D:\Sauv\a.orq", while "/srv/sauv" gives "/srv/sauv/a.orq". A
  // folder that holds both separators, or neither, gets a slash.
  return ARepertoire + separateur + ANom;
}

// ---- The rows' table ----

TAffichageRestaurationBase::TAffichageRestaurationBase() {
  // The comparison reads FColsTri each time it runs, so rows added later follow the current sort.
  // Changing FColsTri alone would leave the existing entries in the old order: SetColsTri must
  // rebuild the index.
  FIndexAffichage = CreerIndex(
      this,
      [this](const void* A, const void* B, int32_t) {
        return ComparerLignes(*static_cast<const TypeAffichageRestaurationBase*>(A),
                              *static_cast<const TypeAffichageRestaurationBase*>(B), FColsTri);
      },
      false);
  // Two rows are duplicates when kind, exceptional flag, date and full name are all equal. The
  // same file may therefore stay twice under two kinds.
  FIndexUnique = CreerIndexChamps(
      this, {u"TypeRestauration"_s, u"EstExceptionnel"_s, u"DateHeure"_s, u"StrNomFichierComplet"_s}, true);
}

// Compares by the given columns in turn; the first one that differs decides. With {TCAC_Type,
// TCAC_NumeroOrdre}, two rows of one type numbered 2 and 3 give -1, and the dates are not looked
// at.
int32_t TAffichageRestaurationBase::ComparerLignes(const TypeAffichageRestaurationBase& A,
                                                   const TypeAffichageRestaurationBase& B,
                                                   const TAffichageRestaurationBaseDynArray& AColonnes) {
  // The signs are reversed on purpose: the later date comes first.
  const auto parDate = [&] { return A.DateHeure == B.DateHeure ? 0 : (A.DateHeure > B.DateHeure ? -1 : 1); };
  const auto parType = [&] {
    return Signe(static_cast<int32_t>(A.TypeRestauration) - static_cast<int32_t>(B.TypeRestauration));
  };
  // Without a chosen column the newest row comes first, and the type separates equal dates.
  if (AColonnes.isEmpty()) {
    if (const int32_t r = parDate()) return r;
    return parType();
  }
  for (const TypeColonneAffichageRestaurationBase colonne : AColonnes) {
    int32_t r = 0;
    switch (colonne) {
      case TCAC_Type: r = parType(); break;
      case TCAC_DateHeure: r = parDate(); break;
      // Compared and not subtracted: the numbers come from unsigned values, whose difference would
      // wrap around instead of becoming negative.
      case TCAC_NumeroOrdre: r = A.NumeroOrdre == B.NumeroOrdre ? 0 : (A.NumeroOrdre < B.NumeroOrdre ? -1 : 1); break;
      case TCAC_NomFichierComplet:
        // Both names are lowered first, so that case alone does not separate them.
        r = Signe(QString::localeAwareCompare(A.StrNomFichierComplet.toLower(), B.StrNomFichierComplet.toLower()));
        break;
      case TCAC_NomFichierSeul:
        r = Signe(QString::localeAwareCompare(A.StrNomFichierSeul.toLower(), B.StrNomFichierSeul.toLower()));
        break;
      // The folder and the counts have no comparison: as sort columns they leave the rows equal
      // and the next column decides.
      default: break;
    }
    if (r) return r;
  }
  return 0;
}

void TAffichageRestaurationBase::SetColsTri(const TAffichageRestaurationBaseDynArray& AColonnes) {
  // Must be set before the sort, since the index's comparison reads it.
  FColsTri = AColonnes;
  // Sorts the numbers of the rows already present and reloads the index with them. Actualiser
  // calls this on an emptied table, where only the later insertions matter.
  const std::vector<uint32_t> ordre = TrierNumerosArticles(this, GetNumeros(), FIndexAffichage->Comparateur(),
                                                           nullptr, false);
  FIndexAffichage->Recharger(ordre);
}

bool TAffichageRestaurationBase::AjouterLigne(const TypeAffichageRestaurationBase& ALigne) {
  // 0 means that no row has this key. The check comes before the insertion, so a duplicate is
  // refused by a plain false and not by an error.
  if (FIndexUnique->Chercher(&ALigne) != 0) return false;
  Ajouter(ALigne);
  return true;
}

// ALigne is a displayed position counted from 1, not a row number; 0 is returned outside the list
// and means no row.
uint32_t TAffichageRestaurationBase::NumeroLigne(int32_t ALigne) {
  if (ALigne < 1 || ALigne > NbArticles()) return 0;
  return FIndexAffichage->NumeroA(ALigne);
}

// ---- The model ----

TInfosAffichageRestaurationBase::TInfosAffichageRestaurationBase(
    const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
    const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRechercheSauvegardeArchivage,
    const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestionArchivageSauvegarde, int32_t ANbLigneFixe,
    int32_t ANbLigneFixeDansTableAffichage, TypeModeAffichageListeRestauration AModeAffichage)
    : FServiceInfosFichiersServeur(AServiceInfosFichiersServeur),
      FServiceRechercheSauvegardeArchivage(AServiceRechercheSauvegardeArchivage),
      FAdminGestionArchivageSauvegarde(AAdminGestionArchivageSauvegarde),
      FTableAffichage(Creer<TAffichageRestaurationBase>()),
      FNbLigneFixe(ANbLigneFixe),
      FNbLigneFixeDansTableAffichage(ANbLigneFixeDansTableAffichage),
      FModeAffichage(AModeAffichage) {}

// The table was made with Creer in the constructor and belongs to this model, which gives it back
// through Liberer.
TInfosAffichageRestaurationBase::~TInfosAffichageRestaurationBase() { FTableAffichage->Liberer(); }

void TInfosAffichageRestaurationBase::Actualiser(const QString& ANomCompletBaseEnMemoire,
                                                 const IPtr<IProgression>& APatience,
                                                 TypeGenreAffichageRestaurationBase AGenreAffichageRestaurationBase) {
  // Kept before the search, because MasquesRecherche and Rechercher read the kind from this field.
  FGenreAffichageRestaurationBase = AGenreAffichageRestaurationBase;
  FTableAffichage->Vider();
  switch (AGenreAffichageRestaurationBase) {
    // The number follows the server's answer, so sorting on it inside a type keeps the recent
    // bases in the order the server gave them.
    case GARB_DernieresBases: FTableAffichage->SetColsTri({TCAC_Type, TCAC_NumeroOrdre, TCAC_DateHeure}); break;
    case GARB_BasesDossierActuel: FTableAffichage->SetColsTri({TCAC_Type, TCAC_NomFichierSeul, TCAC_DateHeure}); break;
    // For saves and archives the newest comes first, whatever its type.
    default: FTableAffichage->SetColsTri({TCAC_DateHeure, TCAC_Type}); break;
  }
  Rechercher(ANomCompletBaseEnMemoire, APatience);
}

bool TInfosAffichageRestaurationBase::AffichageDeLigneNumero(int32_t ALigne,
                                                             TypeAffichageRestaurationBase& AAffichage) const {
  // Two steps: the displayed position gives the row's number through the sorted index, then the
  // number gives the row.
  const uint32_t numero = FTableAffichage->NumeroLigne(ALigne);
  if (numero == 0 || !FTableAffichage->Lire(numero, AAffichage)) {
    // On failure the caller gets a blank row, not the content left from an earlier call.
    AAffichage = {};
    return false;
  }
  return true;
}

// The inverse of the name given in CreateCol. The comparison is exact, and an unknown name falls
// back on TCAC_Type.
TypeColonneAffichageRestaurationBase TInfosAffichageRestaurationBase::GetColonneDeNom(const QString& ANom) {
  for (size_t i = 0; i < ColonnesRestauration.size(); ++i)
    if (ANom == QStringView(ColonnesRestauration[i].Nom))
      return static_cast<TypeColonneAffichageRestaurationBase>(i);
  return TCAC_Type;
}

QString TInfosAffichageRestaurationBase::GetHintColonne(TypeColonneAffichageRestaurationBase AColonne) {
  return DescriptionColonneRestauration(AColonne).Hint->Texte();
}

// Recent bases and the other bases of the folder have no counterpart among the requested kinds and
// give GBD_Nul.
TypeGenreBaseDemandee TInfosAffichageRestaurationBase::TypeAffichage2GenreBaseDemandee(TypeAffichageRestauration AType) {
  switch (AType) {
    case TypeAffichageRestauration::Memoire: return GBD_BasePubliee;
    case TypeAffichageRestauration::Archive: return GBD_BaseArchive;
    case TypeAffichageRestauration::Sauvegarde: return GBD_BaseSauvegarde;
    default: return GBD_Nul;
  }
}

// Turns the chosen kind into the masks the server searches. The position of a mask in the list
// matters: the server names the mask of each file by its index, and Rechercher takes the row's
// kind from it. ANomBase receives the base's name without folder or extension, or an empty text
// for the searches not tied to that name.
QList<TInfosAffichageRestaurationBase::TypeMasqueRecherche> TInfosAffichageRestaurationBase::MasquesRecherche(
    const QString& ANomCompletBaseEnMemoire, QString& ANomBase) const {
  QList<TypeMasqueRecherche> masques;
  ANomBase = NomSansExtensionCheminServeur(ANomCompletBaseEnMemoire);
  const auto ajouter = [&](const QString& ARepertoire, const QString& AMasque, TypeGenreLigneRestauration AGenre,
                           bool ASousRepertoires = false) {
    // An empty mask must not slip in here, because it has a meaning of its own: the list of recent
    // bases, which is added below without this helper.
    if (AMasque.isEmpty()) return;
    masques.append({CombinerCheminServeur(ARepertoire, AMasque), AGenre, ASousRepertoires});
  };
  const auto genre = FGenreAffichageRestaurationBase;
  // The combined kind enters this block and the archive block below, so its saves' masks come
  // before its archives' masks.
  if (genre == GARB_SauvegardesEtArchives || genre == GARB_Sauvegardes) {
    if (FModeAffichage == MALR_ORQMONO) {
      // A dot counts as the start of an extension only after the last separator.
      // "D:\Bases\Lycee.orq" becomes "D:\Bases\Lycee", but "D:\v1.2\Lycee" stays whole instead of
      // being cut inside the folder.
      const qsizetype point = ANomCompletBaseEnMemoire.lastIndexOf(QLatin1Char('.'));
      const QString sansExtension = point > PositionSeparateurServeur(ANomCompletBaseEnMemoire)
                                        ? ANomCompletBaseEnMemoire.left(point)
                                        : ANomCompletBaseEnMemoire;
      // In this mode the save sits beside the base under one exact name, "D:\Bases\Lycee.sauv",
      // with no wildcard. Without a base name there is nothing to look for.
      if (!ANomCompletBaseEnMemoire.isEmpty()) ajouter(QString(), sansExtension + u".sauv"_s, GLR_Sauvegarde);
    } else {
      // Without the administration service the folder is empty, and the masks go to the server as
      // bare names.
      const QString repertoire =
          FAdminGestionArchivageSauvegarde ? FAdminGestionArchivageSauvegarde->GetParametresSauvegarde().RepertoireSauvegarde
                                           : QString();
      // For a base "Lycee" this gives "Lycee*.sauvs", "Lycee*.sauv.zip" and "Lycee*.sauv".
      for (const QString& extension : {u".sauvs"_s, u".sauv.zip"_s, u".sauv"_s})
        ajouter(repertoire, ANomBase + Format(u"*%s", {extension}), GLR_Sauvegarde);
    }
  }
  if (genre == GARB_SauvegardesEtArchives || genre == GARB_Archives) {
    const QString repertoire =
        FAdminGestionArchivageSauvegarde ? FAdminGestionArchivageSauvegarde->GetParametresArchivage().RepertoireArchivage
                                         : QString();
    // The underscore is part of the mask: "Lycee_1.archs" matches, "Lycee2_1.archs" does not.
    ajouter(repertoire, ANomBase + u"_*.archs"_s, GLR_Archive);
    ajouter(repertoire, ANomBase + u"_*.arch.zip"_s, GLR_Archive);
    if (FModeAffichage == MALR_ORQ || FModeAffichage == MALR_ORQMONO) {
      ajouter(repertoire, ANomBase + u"_*.arch"_s, GLR_Archive);
      // A separate kind, so these archives get a label of their own although they are searched in
      // the same folder.
      ajouter(repertoire, ANomBase + u"-MS_*.arch"_s, GLR_ArchiveMiseEnService);
    } else {
      // The only mask that also goes through the subfolders; it has no wildcard and looks for the
      // exact name, such as "Lycee.arch.zip".
      ajouter(repertoire, ANomBase + u".arch.zip"_s, GLR_Archive, true);
    }
  }
  if (genre == GARB_DernieresBases) {
    // The empty mask stands for the server's list of the bases opened lately.
    ANomBase.clear();
    masques.append({QString(), GLR_BaseRecente, false});
  }
  if (genre == GARB_BasesDossierActuel) {
    ANomBase.clear();
    const qsizetype separateur = PositionSeparateurServeur(ANomCompletBaseEnMemoire);
    // The cut keeps the separator: "D:\Bases\Lycee.orq" gives "D:\Bases\*.orq". A path without a
    // separator names no folder, so no mask is added.
    if (separateur >= 0) ajouter(QString(), ANomCompletBaseEnMemoire.left(separateur + 1) + u"*.orq"_s, GLR_AutreBase);
  }
  return masques;
}

// Builds a complete row and hands it to the table. The order counts: the card may replace the
// date, and both the date's text and the duplicate key must use the final one.
void TInfosAffichageRestaurationBase::AjouterLigne(TypeGenreLigneRestauration AGenre, const QString& ACarte,
                                                   const QString& ANomComplet, TDateTime ADate, uint32_t ANumero) {
  const TypeDescriptionGenreLigne& genre = GenresLignes[AGenre];
  TypeAffichageRestaurationBase ligne;
  ligne.TypeRestauration = genre.Type;
  ligne.EstExceptionnel = genre.Exceptionnel;
  // Only the label of a recent base takes the number.
  ligne.StrTypeRestauration =
      AGenre == GLR_BaseRecente ? Format(genre.Libelle->Texte(), {static_cast<int>(ANumero)}) : genre.Libelle->Texte();
  ligne.StrNomFichierComplet = ANomComplet;
  // "D:\Bases\Lycee.orq" gives the folder "D:\Bases\" with its separator and the name "Lycee.orq".
  // Without a separator the folder is empty and the name is the whole text.
  const qsizetype separateur = PositionSeparateurServeur(ANomComplet);
  ligne.StrNomRepertoireSeul = ANomComplet.left(separateur + 1);
  ligne.StrNomFichierSeul = ANomComplet.mid(separateur + 1);
  ligne.StrCarteIdentite = ACarte;
  ligne.DateHeure = ADate;
  ligne.NumeroOrdre = ANumero;
  // Must come after the file's date is set, which the card overrides, and before the date is
  // written as text.
  CompleterDepuisCarteIdentite(ligne);
  ligne.StrDateHeure = TexteDateRestauration(ligne.DateHeure);
  // The answer is ignored: a duplicate is dropped without a message.
  FTableAffichage->AjouterLigne(ligne);
}

// The rows of one search added in one level of the table: each row alone would open and commit a level of its
// own, the indexes' states saved and released a thousand times. The rows found stay when the search stops on an
// error it reports; a failure that leaves the search takes them all back.
class TInfosAffichageRestaurationBase::TLotLignes {
 public:
  // Remembers how many exceptions are already in flight, so that a batch opened while another
  // error unwinds the stack can still be committed.
  explicit TLotLignes(TAffichageRestaurationBase& ATable)
      : FTable(ATable), FExceptionsAvant(std::uncaught_exceptions()) {
    FTable.DebutTransaction();
  }
  ~TLotLignes() {
    // More exceptions than at the start means that one is leaving the batch's scope. Errors caught
    // inside Rechercher, and its early returns, end with the normal count and commit the rows.
    if (std::uncaught_exceptions() > FExceptionsAvant)
      FTable.AnnulerTransaction();
    else
      FTable.ValiderTransaction();
  }
  // A copy would close the same level of the table twice.
  TLotLignes(const TLotLignes&) = delete;
  TLotLignes& operator=(const TLotLignes&) = delete;

 private:
  // Not owned: the table must outlive the batch.
  TAffichageRestaurationBase& FTable;
  const int FExceptionsAvant;
};

// Fills the table from the server. The base in memory always comes first; then the server returns
// the files for all masks in one call, and each file is asked for its card. An error during the
// file search is kept in FErreurRecherche and not raised.
void TInfosAffichageRestaurationBase::Rechercher(const QString& ANomCompletBaseEnMemoire,
                                                 const IPtr<IProgression>& APatience) {
  // The results of the previous search are cleared first: an empty FErreurRecherche is what says
  // that the list is whole.
  FTraitementInterrompuParUtilisateur = false;
  FErreurRecherche.clear();
  // Declared before the first row is added, so that it covers them all, and closed at whichever
  // return ends the method.
  const TLotLignes lot(*FTableAffichage);
  QString carte;
  // A card that cannot be obtained must not hide the base in memory: its row is added all the
  // same, with dashes for the counts.
  try {
    if (FServiceInfosFichiersServeur) carte = FServiceInfosFichiersServeur->CarteIdentiteBaseEnMemoire();
  } catch (const Exception&) {
    carte.clear();
  }
  // Number 1 is reserved for this row, and the files start at 2. The current time serves as its
  // date unless its card gives a write date.
  AjouterLigne(GLR_BaseEnService, carte, ANomCompletBaseEnMemoire, Horloge().Maintenant(), 1);
  if (FGenreAffichageRestaurationBase == GARB_Aucune) return;
  try {
    QString nomBase;
    const QList<TypeMasqueRecherche> masques = MasquesRecherche(ANomCompletBaseEnMemoire, nomBase);
    QList<QString> textesMasques;
    QList<bool> sousRepertoires;
    // Both lists keep the positions of the masks, on which the returned indexes depend.
    for (const TypeMasqueRecherche& masque : masques) {
      textesMasques << masque.Masque;
      sousRepertoires << masque.AvecSousRepertoire;
    }
    // Without the search service the list holds the base in memory alone, and no error is
    // reported.
    if (!FServiceRechercheSauvegardeArchivage) return;
    QList<QString> fichiers;
    QList<int32_t> indexMasques;
    QList<double> dates;
    FServiceRechercheSauvegardeArchivage->GetListeBases(textesMasques, sousRepertoires, fichiers, indexMasques, dates);
    // Three parallel answers: one that falls short would pair a file with another's kind or date.
    if (indexMasques.size() != fichiers.size() || dates.size() != fichiers.size())
      throw Exception(Format(AffBvk_RestaurationBase_RS_ReponseIncoherente_DDDD,
                             {static_cast<int>(fichiers.size()), static_cast<int>(indexMasques.size()),
                              static_cast<int>(dates.size()), static_cast<int>(masques.size())}));
    if (APatience) {
      APatience->SetOptions({QzPOPourcentageProgression});
      APatience->SetValeurMin(1);
      // At least 1, so that an empty answer does not put the maximum below the minimum.
      APatience->SetValeurMax(std::max<int32_t>(1, static_cast<int32_t>(fichiers.size())));
    }
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
      const int32_t index = indexMasques.at(i);
      // The index comes from the server and is used to read the list of masks, so it is checked
      // for each file. A wrong one stops the search, and the rows already added stay.
      if (index < 0 || index >= masques.size())
        throw Exception(Format(AffBvk_RestaurationBase_RS_MasqueInconnu_SD, {fichiers.at(i), index}));
      QString carteFichier;
      // A file for which the server returns false gets no row, but its number is not reused: if
      // the second of three files is refused, the others have numbers 2 and 4.
      if (FServiceRechercheSauvegardeArchivage->GetInfosBase(fichiers.at(i), nomBase, carteFichier))
        AjouterLigne(masques.at(index).Genre, carteFichier, fichiers.at(i), DateFichierServeur(dates.at(i)),
                     static_cast<uint32_t>(i + 2));
      // Counts the skipped files too, so that the progress reaches its maximum.
      if (APatience) APatience->Avancer(1);
    }
  } catch (const EAbort&) {
    // The flag is raised only when the stop leaves nothing beyond the base in memory. With at
    // least one file found the list stays usable, and only the message tells that it is partial.
    FTraitementInterrompuParUtilisateur = FTableAffichage->NbArticles() <= 1;
    FErreurRecherche = AffBvk_RestaurationBase_RS_RechercheInterrompue.Texte();
  } catch (const Exception& erreur) {
    // The rows found so far stay, but the list says it is not whole: an older file must not pass for the newest.
    FErreurRecherche = erreur.Message();
    // An error without a message would leave the field empty, and the list would pass for whole;
    // the class name takes its place.
    if (FErreurRecherche.isEmpty()) FErreurRecherche = QString::fromUtf8(erreur.ClassName());
  }
}

// ---- The column ----

TInfoColAffichageRestaurationBase& TInfoColAffichageRestaurationBase::CreateCol(TQzCustomSkinListe* AListe) {
  // The designed width is a minimum: the measure below can widen the column but never narrow it.
  const TypeDescriptionColonneRestauration& description = DescriptionColonneRestauration(FTypeColonne);
  int32_t largeur = description.Largeur;
  // The kinds' texts are wider than the designed column in the faces that stand in for the designed one: the
  // column takes its longest text, not cut.
  if (FTypeColonne == TCAC_Type && AListe && AListe->Grille()) {
    // Measured in the grid's own font, which is why a grid is needed. A longest text of 130 pixels
    // with a cell margin of 3 gives 130 + 6 + 4 = 140, more than the designed 120.
    const QFontMetrics mesure(AListe->Grille()->font());
    for (const QString& texte : {AffBvk_RestaurationBase_RS_TypeArchiveException.Texte(),
                                 AffBvk_RestaurationBase_RS_TypeSauvegardeException.Texte(),
                                 AffBvk_RestaurationBase_RS_TypeMemoire.Texte()})
      largeur = std::max(largeur, mesure.horizontalAdvance(texte) + 2 * AListe->Grille()->MargeCellule() + 4);
  }
  // The internal name given here is the one GetColonneDeNom recognises; the translated title is
  // not used for that.
  CreateTitre(AListe, TObjetsParClasse{}, QString::fromUtf16(description.Nom), description.Titre->Texte(),
              description.Titre->Texte(), largeur, description.Hint->Texte());
  return *this;
}

// Draws the fixed rows, which are of two sorts: real titles first, then rows of the table pinned
// under them.
void TInfoColAffichageRestaurationBase::DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                                                             TListOrqDrawState AEtats) {
  if (!ORQStringList || !FInfosAffichage) return;
  // The rows pinned from the table are data rows.
  if (ARow < FInfosAffichage->NbLigneFixe() - FInfosAffichage->NbLigneFixeDansTableAffichage()) {
    const QString titre = DescriptionColonneRestauration(FTypeColonne).Titre->Texte();
    ORQStringList->DrawTitle(ARect, titre, titre);
    return;
  }
  DessinerCellule(ACol, ARow, ARect, AEtats);
}

// The column number is not needed, since FTypeColonne already says which text to draw.
void TInfoColAffichageRestaurationBase::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                                        TListOrqDrawState AEtats) {
  if (!ORQStringList || !FInfosAffichage) return;
  TypeAffichageRestaurationBase ligne;
  // Row2Ligne turns the grid's row into the model's position. A row with no line behind it is left
  // undrawn.
  if (!FInfosAffichage->AffichageDeLigneNumero(FInfosAffichage->Row2Ligne(nullptr, ARow), ligne)) return;
  // Added to this call's own copy of the states, before drawing, so that the cell is painted as
  // not editable.
  AEtats.Inclure(TOrqDrawState::gdNotEditable);
  ORQStringList->DrawStdCell(ARect, TexteColonneRestauration(ligne, FTypeColonne), AEtats,
                             DescriptionColonneRestauration(FTypeColonne).AlignDroite ? TAlignment::taRightJustify
                                                                                       : TAlignment::taLeftJustify);
}
