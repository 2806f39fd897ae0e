/*
 * Edits a telephone number as digits are typed, deleted or pasted. Typing, pasting and deleting
 * beside the caret count the digits before the caret, change a copy of the text, have
 * DisposerTelephone lay it out again, then turn the digit count back into a position with
 * PositionApresChiffres. Counting digits rather than characters lets the separators move freely.
 * Nothing is kept between calls: text, caret, template and limit come from the caller.
 */
#include "Texte/Coordonnees/SaisieTelephone.h"

#include <algorithm>

bool EstChiffreTelephone(QChar c) {
  return (c >= u'0' && c <= u'9') || (c.unicode() >= 256 && c.category() == QChar::Number_DecimalDigit);
}

QChar ChiffreAscii(QChar c) {
  // digitValue is -1 for a character that is not a digit; the lower bound turns that into "0".
  return c >= u'0' && c <= u'9' ? c : QChar(u'0' + std::max(0, c.digitValue()));
}

QString ModeleTelephone(const QString& AMasque, int32_t& AMax) {
  if (AMasque.isEmpty()) {
    // Without a mask the template is empty, and DisposerTelephone then writes the digits with no
    // separators.
    AMax = 12;
    return QString();
  }
  // "!99 99;0;–" gives the template "99 99" and a limit of 4.
  QString modele = AMasque.section(u';', 0, 0);
  modele.remove(u'!');
  const int32_t chiffres = NombreChiffres(modele, static_cast<int32_t>(modele.size()));
  if (chiffres > 0) AMax = chiffres;
  return modele;
}

int32_t NombreChiffres(const QString& ATexte, int32_t ALongueur) {
  const qsizetype fin = std::clamp<qsizetype>(ALongueur, 0, ATexte.size());
  return static_cast<int32_t>(std::count_if(ATexte.begin(), ATexte.begin() + fin, EstChiffreTelephone));
}

int32_t PositionApresChiffres(const QString& ATexte, int32_t ANombre) {
  int32_t vus = 0;
  for (qsizetype i = 0; i < ATexte.size(); ++i) {
    if (!EstChiffreTelephone(ATexte[i])) continue;
    // The return waits for the digit after the ANombre-th, which carries the caret over the
    // separators: in "01 23", 2 gives position 3. With no further digit the end of the text is
    // returned.
    if (vus == ANombre) return static_cast<int32_t>(i);
    ++vus;
  }
  return static_cast<int32_t>(ATexte.size());
}

QString DisposerTelephone(const QString& ATexte, const QString& AModele, int32_t AMax) {
  QString chiffres;
  for (const QChar c : ATexte)
    if (EstChiffreTelephone(c)) chiffres += ChiffreAscii(c);
  // The first AMax digits are laid out; the others are appended unseparated at the end.
  const qsizetype gardes = std::min<qsizetype>(chiffres.size(), std::max(AMax, 0));
  QString resultat;
  qsizetype place = AModele.size() - 1;
  // Filling from the right, "12345" in "99 99 99" becomes "1 23 45". Once the template is used up,
  // place is negative and the remaining digits are put in front without separators.
  for (qsizetype i = gardes - 1; i >= 0; --i) {
    // The literals met on the way to the next digit place go in front of the digit placed before.
    while (place >= 0 && !EstChiffreTelephone(AModele[place])) resultat.prepend(AModele[place--]);
    resultat.prepend(chiffres[i]);
    --place;
  }
  // Nothing stands left of the first digit: separators put in front of it are taken away again.
  qsizetype debut = 0;
  while (debut < resultat.size() && !EstChiffreTelephone(resultat[debut])) ++debut;
  return resultat.mid(debut) + chiffres.mid(gardes);
}

namespace {

void SupprimerSelection(QString& ATexte, int32_t& ACurseur, int32_t ADebut, int32_t ALongueur) {
  const qsizetype debut = std::clamp<qsizetype>(ADebut, 0, ATexte.size());
  const qsizetype longueur = std::clamp<qsizetype>(ALongueur, 0, ATexte.size() - debut);
  // Without a selection the caret stays where it was; otherwise it moves to the start of the
  // removed range.
  if (longueur == 0) return;
  ATexte.remove(debut, longueur);
  ACurseur = static_cast<int32_t>(debut);
}

}  // namespace

TResultatSaisieTelephone SaisirTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection,
                                         int32_t ALongueurSelection, QChar ACaractere, const QString& AModele,
                                         int32_t AMax) {
  if (!EstChiffreTelephone(ACaractere)) {
    const bool permis = ACaractere.category() == QChar::Other_Control || ACaractere.isPunct() ||
                        ACaractere.isSpace() || ACaractere.isSymbol();
    return permis ? TResultatSaisieTelephone::Ignore : TResultatSaisieTelephone::CaractereInterdit;
  }
  // Working on a copy keeps the caller's text, caret and selected characters intact when the limit
  // refuses the digit. The selection is removed before counting, so typing over digits works in a
  // full number.
  QString texte = ATexte;
  int32_t curseur = std::clamp<int32_t>(ACurseur, 0, static_cast<int32_t>(ATexte.size()));
  SupprimerSelection(texte, curseur, ADebutSelection, ALongueurSelection);
  if (NombreChiffres(texte, static_cast<int32_t>(texte.size())) >= AMax)
    return TResultatSaisieTelephone::LongueurMax;
  const int32_t avant = NombreChiffres(texte, curseur);
  texte.insert(curseur, ChiffreAscii(ACaractere));
  ATexte = DisposerTelephone(texte, AModele, AMax);
  ACurseur = PositionApresChiffres(ATexte, avant + 1);
  return TResultatSaisieTelephone::Accepte;
}

void EffacerTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection, int32_t ALongueurSelection,
                      bool AVersLaGauche, bool ACtrl, const QString& AModele, int32_t AMax) {
  QString s = ATexte;
  const int32_t c = std::clamp<int32_t>(ACurseur, 0, static_cast<int32_t>(s.size()));
  const int32_t n = static_cast<int32_t>(AModele.size());
  if (ALongueurSelection > 0) {
    int32_t curseur = c;
    SupprimerSelection(s, curseur, ADebutSelection, ALongueurSelection);
    ATexte = DisposerTelephone(s, AModele, AMax);
    // After a selection the caret keeps its character position, cut to the new length.
    ACurseur = std::min<int32_t>(curseur, static_cast<int32_t>(ATexte.size()));
    return;
  }
  if (c > n || (c == n && !AVersLaGauche)) {
    // Beyond the template: the character beside the caret.
    if (AVersLaGauche)
      s.remove(c - 1, 1);
    else if (c < s.size())
      s.remove(c, 1);
    ATexte = s;
    ACurseur = AVersLaGauche ? c - 1 : c;
    return;
  }
  int32_t d = NombreChiffres(s, c);
  // The template place beside the caret, the text being aligned on the template's right end.
  const int32_t t = n + c - static_cast<int32_t>(s.size());
  int32_t i = AVersLaGauche ? c - 1 : c;
  int32_t p = AVersLaGauche ? t - 1 : t;
  bool chiffreEnleve = false;
  while (i >= 0 && i < s.size()) {
    const bool placeChiffre = p >= 0 && p < n ? EstChiffreTelephone(AModele[p]) : EstChiffreTelephone(s[i]);
    // Separators met before the first digit are removed with it; the first one met after a digit
    // ends the group deleted with ACtrl.
    if (!placeChiffre && chiffreEnleve) break;
    s.remove(i, 1);
    if (placeChiffre) {
      chiffreEnleve = true;
      // Delete removes digits after the caret, so the count before it drops for Backspace alone.
      if (AVersLaGauche) --d;
      if (!ACtrl) break;
    }
    // Leftwards both move; rightwards the text closes up under the index.
    if (AVersLaGauche) --i;
    p += AVersLaGauche ? -1 : 1;
  }
  ATexte = DisposerTelephone(s, AModele, AMax);
  ACurseur = PositionApresChiffres(ATexte, d);
}

TCollageTelephone CollerTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection,
                                  int32_t ALongueurSelection, const QString& AColle, const QString& AModele,
                                  int32_t AMax) {
  TCollageTelephone resultat;
  QString texte = ATexte;
  int32_t curseur = std::clamp<int32_t>(ACurseur, 0, static_cast<int32_t>(ATexte.size()));
  SupprimerSelection(texte, curseur, ADebutSelection, ALongueurSelection);
  int32_t total = NombreChiffres(texte, static_cast<int32_t>(texte.size()));
  int32_t d = NombreChiffres(texte, curseur);
  QString gardes;
  for (const QChar c : AColle) {
    if (EstChiffreTelephone(c)) {
      // Digits over the limit are dropped and reported, but the loop goes on, so a forbidden
      // character further along is reported too. Raising d with each digit kept puts the caret
      // after the pasted digits.
      if (total < AMax) {
        gardes += ChiffreAscii(c);
        ++total;
        ++d;
      } else {
        resultat.LongueurMax = true;
      }
    } else if (c != u' ') {
      resultat.CaractereInterdit = true;
    }
  }
  texte.insert(curseur, gardes);
  ATexte = DisposerTelephone(texte, AModele, AMax);
  ACurseur = PositionApresChiffres(ATexte, d);
  return resultat;
}
