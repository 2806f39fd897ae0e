/*
 * Parses an edit mask into a list of elements, then uses that list either to lay out a stored
 * value for display or to drive an editor with one text cell per element. In the editor,
 * FElements, FTexte and FRempli run in parallel: the same index means the same cell in all three,
 * and the constructor fixes their length. Typing and pasting find their cell with PositionSuivante
 * and filter characters with Accepte, while erasing resets a cell without shifting the others.
 * Reading the value back relies on FRempli, not on the blank character shown, to tell which
 * positions are filled.
 */
#include "Plateforme/MasqueSaisie.h"

#include "Plateforme/Format.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

enum class Casse { Inchangee, Majuscules, Minuscules };

// One element of the format: a position of the value (with the case it imposes) or a literal.
struct ElementMasque {
  // Selects which fields count: Litteral when false, CasseImposee and Genre when true.
  bool Position;
  QChar Litteral;
  Casse CasseImposee;
  QChar Genre;  // the position's character in the format
};

struct MasqueAnalyse {
  std::vector<ElementMasque> Elements;
  bool RempliParLaDroite = false;
  bool ValeurAvecLitteraux = true;
  QChar Blanc = u'_';
};

bool EstCaracterePosition(QChar c) { return QStringView(u"LlAaCc09#").contains(c); }

// The fields of the mask, split at the ";" that are not escaped.
QStringList ChampsMasque(const QString& masque) {
  // Starts with one empty field, so that champs[0] exists even for an empty mask.
  QStringList champs{QString()};
  for (qsizetype i = 0; i < masque.size(); ++i) {
    if (masque[i] == u'\\' && i + 1 < masque.size()) {
      // The backslash is kept with its character: Analyser needs to see the escape again when it
      // reads the format.
      champs.last() += masque.mid(i, 2);
      ++i;
    } else if (masque[i] == u';') {
      champs.append(QString());
    } else {
      champs.last() += masque[i];
    }
  }
  return champs;
}

MasqueAnalyse Analyser(const QString& masque) {
  const QStringList champs = ChampsMasque(masque);
  MasqueAnalyse resultat;
  // Only a second field that starts with "0" drops the literals; a missing or empty one keeps
  // them. "00/00;0;*" thus gives the format "00/00", values without "/" and the blank "*".
  resultat.ValeurAvecLitteraux = champs.size() < 2 || champs[1].isEmpty() || champs[1][0] != u'0';
  if (champs.size() >= 3 && !champs[2].isEmpty()) resultat.Blanc = champs[2][0];
  const QString& format = champs[0];
  Casse casse = Casse::Inchangee;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    // Applies to the whole mask wherever it stands, unlike the case signs, which act only on the
    // elements after them.
    if (c == u'!') {
      resultat.RempliParLaDroite = true;
    } else if (c == u'<' && i + 1 < format.size() && format[i + 1] == u'>') {
      // Tested before the single signs, otherwise "<>" would read as lower case followed by upper
      // case.
      casse = Casse::Inchangee;
      ++i;
    } else if (c == u'<' || c == u'>') {
      casse = c == u'<' ? Casse::Minuscules : Casse::Majuscules;
    } else if (c == u'\\' && i + 1 < format.size()) {
      // Steps over the escaped character, so it is not read as a sign of the format. A backslash
      // that ends the format reaches the last branch and is a literal itself.
      resultat.Elements.push_back({false, format[++i], casse, QChar()});
    } else if (EstCaracterePosition(c)) {
      resultat.Elements.push_back({true, QChar(), casse, c});
    } else if (c == u':') {
      resultat.Elements.push_back({false, FormatSettings().TimeSeparator, casse, QChar()});
    } else if (c == u'/') {
      resultat.Elements.push_back({false, FormatSettings().DateSeparator, casse, QChar()});
    } else {
      resultat.Elements.push_back({false, c == u'_' ? QChar(u' ') : c, casse, QChar()});
    }
  }
  return resultat;
}

QChar AppliquerCasse(QChar c, Casse casse) {
  switch (casse) {
    case Casse::Majuscules: return c.toUpper();
    case Casse::Minuscules: return c.toLower();
    case Casse::Inchangee: break;
  }
  return c;
}

}  // namespace

QString FormatMaskText(const QString& masque, const QString& valeur) {
  const MasqueAnalyse m = Analyser(masque);
  // A value that already carries the literals is shown as it stands.
  if (m.ValeurAvecLitteraux) return valeur;
  qsizetype positions = 0;
  for (const ElementMasque& e : m.Elements) positions += e.Position;
  // Index in the value of the first position: negative when positions are missing in front, and then blank.
  qsizetype indice = m.RempliParLaDroite ? valeur.size() - positions : 0;
  // Filling three positions from the right, "12345" gives the index 2: "12" goes in front and
  // "345" into the positions. "1" gives -2: nothing goes in front and the first two positions
  // become spaces.
  QString resultat = valeur.left(std::max<qsizetype>(indice, 0));
  for (const ElementMasque& e : m.Elements) {
    if (!e.Position) {
      resultat += e.Litteral;
      continue;
    }
    resultat += indice >= 0 && indice < valeur.size() ? AppliquerCasse(valeur[indice], e.CasseImposee) : QChar(u' ');
    ++indice;
  }
  // When filling from the right, the surplus already stands in front.
  if (!m.RempliParLaDroite) resultat += valeur.mid(positions);
  return resultat;
}

TEditeurMasque::TEditeurMasque(const QString& masque) {
  const MasqueAnalyse m = Analyser(masque);
  FBlanc = m.Blanc;
  FAvecLitteraux = m.ValeurAvecLitteraux;
  FParLaDroite = m.RempliParLaDroite;
  // From here on a null Genre is what marks a literal; the Position flag is not carried over.
  for (const ElementMasque& e : m.Elements)
    FElements.push_back({e.Position ? e.Genre : QChar(), e.Litteral,
                         static_cast<int8_t>(e.CasseImposee == Casse::Majuscules   ? 1
                                             : e.CasseImposee == Casse::Minuscules ? -1
                                                                                   : 0)});
  for (const Element& e : FElements) FTexte += e.Genre.isNull() ? e.Litteral : FBlanc;
  FRempli.assign(FElements.size(), false);
}

// Callers pass positions only: the null Genre of a literal would fall into the default branch,
// which serves "c".
bool TEditeurMasque::Accepte(const Element& AElement, QChar ACaractere) const {
  const QChar c = ACaractere;
  switch (AElement.Genre.unicode()) {
    case u'0': return c >= u'0' && c <= u'9';
    case u'9': return (c >= u'0' && c <= u'9') || c == u' ';
    case u'#': return (c >= u'0' && c <= u'9') || c == u' ' || c == u'+' || c == u'-';
    case u'L': return c.isLetter();
    case u'l': return c.isLetter() || c == u' ';
    case u'A': return c.isLetterOrNumber();
    case u'a': return c.isLetterOrNumber() || c == u' ';
    case u'C': return c.isPrint() && c != u' ';
    default: return c.isPrint();
  }
}

int32_t TEditeurMasque::PositionSuivante(int32_t ACurseur) const {
  int32_t i = std::max<int32_t>(ACurseur, 0);
  while (i < static_cast<int32_t>(FElements.size()) && FElements[i].Genre.isNull()) ++i;
  // The text's length is the answer for "no position", so callers compare with it before indexing.
  // The bound also covers a caret given beyond the end.
  return std::min<int32_t>(i, static_cast<int32_t>(FElements.size()));
}

bool TEditeurMasque::Saisir(QChar ACaractere, int32_t& ACurseur) {
  const int32_t i = PositionSuivante(ACurseur);
  if (i >= static_cast<int32_t>(FElements.size()) || !Accepte(FElements[i], ACaractere)) return false;
  QChar c = FElements[i].Casse > 0 ? ACaractere.toUpper() : FElements[i].Casse < 0 ? ACaractere.toLower() : ACaractere;
  // A space accepted by an optional position empties it: the cell shows the blank and counts as
  // not filled.
  FTexte[i] = c == u' ' ? FBlanc : c;
  FRempli[static_cast<size_t>(i)] = c != u' ';
  // Jumps over literals: in "00/00", typing in cell 1 moves the caret to 3.
  ACurseur = PositionSuivante(i + 1);
  return true;
}

void TEditeurMasque::EffacerAvant(int32_t& ACurseur) {
  int32_t i = std::min<int32_t>(ACurseur, static_cast<int32_t>(FElements.size())) - 1;
  while (i >= 0 && FElements[i].Genre.isNull()) --i;
  // With only literals before the caret there is nothing to erase, and the caret stays where it
  // was.
  if (i < 0) return;
  FTexte[i] = FBlanc;
  FRempli[static_cast<size_t>(i)] = false;
  ACurseur = i;
}

void TEditeurMasque::EffacerApres(int32_t ACurseur) {
  const int32_t i = PositionSuivante(ACurseur);
  if (i >= static_cast<int32_t>(FElements.size())) return;
  FTexte[i] = FBlanc;
  FRempli[static_cast<size_t>(i)] = false;
}

void TEditeurMasque::Coller(const QString& ATexte, int32_t& ACurseur) {
  // The caret indexes FTexte directly below, so it must lie within the text first.
  ACurseur = std::clamp<int32_t>(ACurseur, 0, static_cast<int32_t>(FElements.size()));
  for (const QChar c : ATexte) {
    const int32_t i = PositionSuivante(ACurseur);
    if (i >= static_cast<int32_t>(FElements.size())) return;
    // A literal of the pasted text that the mask shows already is passed over.
    if (ACurseur < i && FTexte[ACurseur] == c) {
      // Reached only while the caret stands on a literal. After an accepted character Saisir has
      // already jumped past the literals, so the "/" of "12/34" pasted at the start of "00/00" is
      // simply refused by the digit position.
      ++ACurseur;
      continue;
    }
    Saisir(c, ACurseur);
  }
}

int32_t TEditeurMasque::PremierePositionManquante() const {
  // Literals drop out by themselves, since their null Genre is not among the required kinds.
  for (size_t i = 0; i < FElements.size(); ++i)
    if (QStringView(u"0LAC").contains(FElements[i].Genre) && !FRempli[i]) return static_cast<int32_t>(i);
  return -1;
}

QString TEditeurMasque::Valeur() const {
  QString valeur;
  for (size_t i = 0; i < FElements.size(); ++i) {
    const QChar c = FTexte[static_cast<qsizetype>(i)];
    if (!FElements[i].Genre.isNull())
      valeur += FRempli[i] ? c : QChar(u' ');
    else if (FAvecLitteraux)
      valeur += c;
  }
  // A value with no position filled is empty.
  if (std::find(FRempli.begin(), FRempli.end(), true) == FRempli.end()) return QString();
  // Only the outer spaces go. A blank inside keeps its place: "1_/34" gives "1 /34" with literals
  // and "1 34" without.
  qsizetype debut = 0;
  qsizetype fin = valeur.size();
  while (debut < fin && valeur[debut] == u' ') ++debut;
  while (fin > debut && valeur[fin - 1] == u' ') --fin;
  return valeur.mid(debut, fin - debut);
}

QString TEditeurMasque::TexteBlancsEnEspaces() const {
  QString texte = FTexte;
  for (size_t i = 0; i < FElements.size(); ++i)
    if (!FElements[i].Genre.isNull() && !FRempli[i]) texte[static_cast<qsizetype>(i)] = u' ';
  return texte;
}

void TEditeurMasque::SetValeur(const QString& valeur) {
  for (size_t i = 0; i < FElements.size(); ++i)
    FTexte[static_cast<qsizetype>(i)] = FElements[i].Genre.isNull() ? FElements[i].Litteral : FBlanc;
  FRempli.assign(FElements.size(), false);
  // The positions to fill: the value's characters that are not literals, aligned as the mask says.
  QString caracteres;
  qsizetype j = 0;
  for (size_t i = 0; i < FElements.size() && j <= valeur.size(); ++i) {
    if (FElements[i].Genre.isNull()) {
      // A literal absent from the value is not an error: "1234" and "12/34" both yield "1234" for
      // the mask "00/00".
      if (FAvecLitteraux && j < valeur.size() && valeur[j] == FElements[i].Litteral) ++j;
      continue;
    }
    if (j < valeur.size()) caracteres += valeur[j++];
  }
  // Without literals the whole value is taken, surplus included, because alignment from the right
  // needs its full length.
  if (!FAvecLitteraux) caracteres = valeur;
  qsizetype positions = 0;
  for (const Element& e : FElements) positions += !e.Genre.isNull();
  // For three positions filled from the right, "7" starts at -2 and lands in the last one, while
  // "12345" starts at 2 and loses "12", the text having no room for a surplus.
  qsizetype k = FParLaDroite ? caracteres.size() - positions : 0;
  for (size_t i = 0; i < FElements.size(); ++i) {
    if (FElements[i].Genre.isNull()) continue;
    if (k >= 0 && k < caracteres.size() && Accepte(FElements[i], caracteres[k]) && caracteres[k] != u' ') {
      FTexte[static_cast<qsizetype>(i)] = caracteres[k];
      FRempli[i] = true;
    }
    // Advances even past a refused character, which leaves its own cell blank without shifting the
    // next ones.
    ++k;
  }
}
