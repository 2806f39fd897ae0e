#pragma once
// The text side of the HTML source memo, apart from its widget: the vocabulary it proposes, the re-indent, the
// colours of one line, the word under the caret, the smart backspace and the string expression. Positions are
// 0-based offsets in a line.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The vocabulary of the HTML dialect, in its order, duplicates kept (an empty entry among them).
const QStringList& MotsHTMLMemoDebug();
// Whether the word list holds the word, letter case ignored.
bool EstMotHTMLMemoDebug(const QString& AMot);

// The text re-indented: a line per tag, trimmed, two blanks per open tag.
QStringList ReindenterHTML(const QString& ATexte);

// How a run of a line is drawn; later runs are drawn over earlier ones.
enum class TypeSegmentHTML : uint8_t { Texte, Balise, Attribut, Valeur, Inconnu };
struct TSegmentHTML {
  int32_t Debut;
  int32_t Longueur;
  TypeSegmentHTML Genre;
  bool operator==(const TSegmentHTML&) const = default;
};
// One tag of a line: its '<' and its '>' (the line's last character while it is not closed).
struct TypeMatch {
  int32_t Start;
  int32_t Stop;
};
std::vector<TSegmentHTML> ColorierLigneHTML(const QString& ALigne);

// The word around the column, between delimiters; false when the line is shorter or the word empty.
bool BornesMotHTML(const QString& ALigne, int32_t AColonne, int32_t& ADebut, int32_t& AFin);
// Looking back from the column, the nearest '<' comes before any '>'.
bool DansBaliseHTML(const QString& ALigne, int32_t AColonne);
// The entries that begin with the word (exact case), in the list's order.
QStringList SuggestionsHTML(const QString& AMot);
// The word [ADebut, AFin) replaced by the suggestion, a closing tag added after a tag name being typed; AColonne
// receives the column right after the suggestion.
QString LigneAvecSuggestionHTML(const QString& ALigne, int32_t ADebut, int32_t AFin, const QString& AMot,
                                int32_t& AColonne);

// The number of blanks the smart backspace removes before the column; 0 leaves it to the normal backspace.
int32_t BlancsARetirerHTML(const QString& ALigne, int32_t AColonne, const QString* ALignePrecedente);
// The column the smart Home goes to; -1 leaves it to the normal Home.
int32_t ColonneDebutHTML(const QString& ALigne, int32_t AColonne);

// The text as a quoted string expression: "  '<first>'", then "+ '<line>'" per line, then ";".
QString ExpressionChaineHTML(const QStringList& ALignes);
