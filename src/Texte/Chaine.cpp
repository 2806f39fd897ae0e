/*
 * Searches, splits, joins and folds UTF-16 texts, working on copies or directly on the QString it
 * is given. The position searches count from 1 and give 0 for "not found". Folding goes through
 * PlierChaine, which checks the flags, then applies the requested steps one after the other with
 * ICU's normalisers and character properties. Search normalisation chains Turkish i replacement,
 * accent removal and lower case in that order; accent removal first tries a per-character table
 * and falls back on PlierChaine. That table is the one state kept between calls, built when a text
 * first needs it.
 */
#include "Texte/Chaine.h"

#include "Plateforme/ErreursSysteme.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <cerrno>

namespace {

constexpr QStringView kRetourLigne = u"\r\n";

// Covers NUL, tab, CR, LF and space, but not the no-break space U+00A0, which Rogner therefore
// keeps.
bool EstBlancOuControle(QChar c) { return c.unicode() <= 0x20; }

// Folding fails the way the platform call does: through the last system error, naming the call.
[[noreturn]] void LeverErreurPliage() {
  // Must come just before the exception is built, so that the system error it reports is the
  // invalid argument.
  errno = EINVAL;
  throw ExceptionDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, QStringLiteral("FoldString"));
}

// ICU owns these instances and keeps them for the life of the process: callers may hold the
// pointer but must not free it.
const UNormalizer2* Normaliseur(const UNormalizer2* (*instance)(UErrorCode*)) {
  UErrorCode statut = U_ZERO_ERROR;
  const UNormalizer2* n = instance(&statut);
  if (U_FAILURE(statut)) LeverErreurPliage();
  return n;
}

const UNormalizer2* NFD() { return Normaliseur(&unorm2_getNFDInstance); }
const UNormalizer2* NFC() { return Normaliseur(&unorm2_getNFCInstance); }
const UNormalizer2* NFKC() { return Normaliseur(&unorm2_getNFKCInstance); }

QString Normaliser(const UNormalizer2* normaliseur, QStringView texte) {
  if (texte.isEmpty()) return QString();
  // Three times the input holds the usual decompositions; a longer result is asked again at its size.
  QString sortie(texte.size() * 3, Qt::Uninitialized);
  for (;;) {
    // Reset on each turn: ICU does nothing when it is handed a status that already holds a
    // failure.
    UErrorCode statut = U_ZERO_ERROR;
    const int32_t longueur = unorm2_normalize(normaliseur, texte.utf16(), int32_t(texte.size()),
                                              reinterpret_cast<UChar*>(sortie.data()), int32_t(sortie.size()), &statut);
    // On overflow ICU still returns the full length needed, so the second turn fits. A result that
    // fills the buffer exactly, with no room for a terminator, only gives a warning, which
    // U_FAILURE lets through.
    if (statut == U_BUFFER_OVERFLOW_ERROR) {
      sortie.resize(longueur);
      continue;
    }
    if (U_FAILURE(statut)) LeverErreurPliage();
    sortie.resize(longueur);
    return sortie;
  }
}

// Hands each code point to the transformation with the one or two units it came from, so a
// surrogate pair is never split. A lone surrogate is passed as a unit of its own. The
// transformation does the appending itself, so the result may be longer or shorter than the input.
template <class Transformation>
QString ParPointDeCode(QStringView texte, Transformation transformer) {
  QString sortie;
  sortie.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size();) {
    char32_t c = texte[i].unicode();
    qsizetype n = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
      n = 2;
    }
    transformer(c, texte.mid(i, n), sortie);
    i += n;
  }
  return sortie;
}

// Each character is normalised alone, so neighbours are not composed with one another and the text
// outside U+F900 to U+FFEF stays as it was. For example the full-width U+FF21 becomes "A".
QString PlierZoneCompatibilite(QStringView texte) {
  const UNormalizer2* nfkc = NFKC();
  return ParPointDeCode(texte, [nfkc](char32_t c, QStringView unite, QString& sortie) {
    if (c >= 0xF900 && c <= 0xFFEF)
      sortie.append(Normaliser(nfkc, unite));
    else
      sortie.append(unite);
  });
}

// The digit value gives the ASCII digit: the Arabic-Indic U+0663 has value 3 and becomes "3". A
// digit outside the BMP shrinks from two units to one.
QString PlierChiffres(QStringView texte) {
  return ParPointDeCode(texte, [](char32_t c, QStringView unite, QString& sortie) {
    if (c >= 0x80 && u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER)
      sortie.append(QChar(char16_t(u'0' + u_charDigitValue(UChar32(c)))));
    else
      sortie.append(unite);
  });
}

// A null view, not merely an empty one, means that the character is no ligature;
// DevelopperLigaturesSansControle tests for it with isNull.
QStringView LigatureDeveloppee(char32_t c) {
  switch (c) {
    case 0x00C6: return u"AE";
    case 0x00E6: return u"ae";
    case 0x0152: return u"OE";
    case 0x0153: return u"oe";
    case 0x0132: return u"IJ";
    case 0x0133: return u"ij";
    case 0x00DF: return u"ss";
    case 0xFB00: return u"ff";
    case 0xFB01: return u"fi";
    case 0xFB02: return u"fl";
    case 0xFB03: return u"ffi";
    case 0xFB04: return u"ffl";
    case 0xFB05:
    case 0xFB06: return u"st";
    default: return {};
  }
}

QString DevelopperLigaturesSansControle(QStringView texte) {
  return ParPointDeCode(texte, [](char32_t c, QStringView unite, QString& sortie) {
    const QStringView developpee = LigatureDeveloppee(c);
    sortie.append(developpee.isNull() ? unite : developpee);
  });
}

// Lower case of the invariant locale: the simple one-to-one mapping, so lengths never change.
void MinusculesInvariantes(QString& texte) {
  // The non-const data() detaches the string, so other copies that share its buffer keep their
  // capitals.
  QChar* s = texte.data();
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
      if (c >= u'A' && c <= u'Z') s[i] = QChar(char16_t(c + 32));
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
      // Supplementary letters map among themselves.
      const char32_t minuscule = char32_t(u_tolower(UChar32(QChar::surrogateToUcs4(c, s[i + 1].unicode()))));
      s[i] = QChar(QChar::highSurrogate(minuscule));
      s[++i] = QChar(QChar::lowSurrogate(minuscule));
    } else {
      // A lone surrogate also ends up here; it has no lower case and stays as it is.
      s[i] = QChar(char16_t(u_tolower(UChar32(c))));
    }
  }
}

// Lets NormaliserChainePourRecherche avoid a copy when there is nothing to replace.
bool ContientITurc(QStringView texte) {
  for (QChar c : texte)
    if (c.unicode() == 0x0130 || c.unicode() == 0x0131) return true;
  return false;
}

// Accent removal character by character, for the texts where it gives what decomposing, dropping the marks and
// recomposing gives: below U+0370 each character has a fixed result (drawn from the normalisers themselves),
// and above, characters that no normalisation touches stay.
class TSuppressionAccentsRapide {
 public:
  // Negative, so that neither can be mistaken for a UTF-16 unit stored in the same table.
  static constexpr int32_t kSupprime = -1, kAutre = -2;

  TSuppressionAccentsRapide() : FNfd(NFD()), FNfc(NFC()) {
    for (char16_t c = 0; c < kLimite; ++c) {
      // For U+00E9, NFD gives "e" and U+0301, the mark is dropped and the table holds "e". U+00D8
      // has no decomposition and maps to itself, and a combining mark alone leaves nothing, hence
      // kSupprime.
      QString resultat = Normaliser(FNfd, QStringView(&c, 1));
      resultat.removeIf([](QChar m) { return m.unicode() >= 0x0300 && m.unicode() <= 0x036F; });
      resultat = Normaliser(FNfc, resultat);
      FTable[c] = resultat.isEmpty() ? kSupprime : resultat.size() == 1 ? int32_t(resultat[0].unicode()) : kAutre;
    }
  }

  // False when a character needs the full normalisation.
  bool Appliquer(QStringView texte, QString& sortie) const {
    // Each character yields one unit at most, so the input's size is enough for writing through
    // the raw pointer; the final truncate drops the unused end.
    sortie.resize(texte.size());
    QChar* s = sortie.data();
    for (QChar q : texte) {
      const char16_t c = q.unicode();
      if (c < kLimite) {
        const int32_t r = FTable[c];
        // What was written to sortie so far is incomplete: after false the caller must discard it.
        if (r == kAutre) return false;
        if (r != kSupprime) *s++ = QChar(char16_t(r));
      } else if (!q.isSurrogate() && unorm2_isInert(FNfd, c) && unorm2_isInert(FNfc, c)) {
        *s++ = q;
      } else {
        // Surrogates and characters that normalisation may change or combine with a neighbour give
        // up here, such as U+1EBF, which decomposes into "e" and two marks.
        return false;
      }
    }
    sortie.truncate(s - sortie.constData());
    return true;
  }

 private:
  static constexpr char16_t kLimite = 0x0370;
  const UNormalizer2* FNfd;
  const UNormalizer2* FNfc;
  int32_t FTable[kLimite];
};

}  // namespace

// Searches backwards from debut, counted from 1; zero, a negative value or one past the end means
// the last character. For "a" in "banana" with debut 5, position 5 is "n" and the result is 4.
int DernierePositionCaractere(QChar caractere, QStringView texte, int debut) {
  const int longueur = int(texte.size());
  if (debut <= 0 || debut >= longueur) debut = longueur;
  for (int i = debut; i >= 1; --i)
    if (texte[i - 1] == caractere) return i;
  return 0;
}

int DernierePositionChaine(QStringView sousTexte, QStringView texte, int debut) {
  // The last position where sousTexte can still start: for "an" in "banana", 6 - 2 + 1 = 5. Below
  // 1 the text is too short to hold it.
  const int borne = int(texte.size() - sousTexte.size()) + 1;
  if (borne < 1) return 0;
  if (debut <= 0 || debut >= borne) debut = borne;
  // An empty sousTexte matches wherever the search starts, which may be one past the last
  // character.
  if (sousTexte.isEmpty()) return debut;
  for (int i = debut; i >= 1; --i)
    if (texte.mid(i - 1, sousTexte.size()) == sousTexte) return i;
  return 0;
}

bool CaractereDansChaine(QChar caractere, QStringView texte) { return texte.contains(caractere); }

void RetirerCaracteres(QString& texte, QStringView caracteres) {
  for (QChar c : caracteres) texte.remove(c);
}

void ExtrairePremierElement(QString& resultat, QString& texte, QChar separateur) {
  ExtrairePremierElementChaine(resultat, texte, QStringView(&separateur, 1));
}

void ExtrairePremierElementChaine(QString& resultat, QString& texte, QStringView separateur) {
  const qsizetype p = separateur.isEmpty() ? -1 : texte.indexOf(separateur);
  if (p < 0) {
    // Without a separator the whole text is the last element, and texte is left empty, so a
    // caller's loop can stop on that.
    resultat = std::exchange(texte, QString());
    return;
  }
  resultat = texte.left(p);
  texte.remove(0, p + separateur.size());
}

// The result keeps the case of premier: "Bonjour" and "BONsoir" compared without case give "Bon".
QString PrefixeCommun(QStringView premier, QStringView second, bool sensibleALaCasse) {
  const qsizetype n = std::min(premier.size(), second.size());
  qsizetype i = 0;
  for (; i < n; ++i) {
    const QChar a = premier[i], b = second[i];
    if (a != b && (sensibleALaCasse || a.toLower() != b.toLower())) break;
  }
  return premier.left(i).toString();
}

QString Rogner(QStringView texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && EstBlancOuControle(texte[debut])) ++debut;
  while (fin > debut && EstBlancOuControle(texte[fin - 1])) --fin;
  return texte.mid(debut, fin - debut).toString();
}

void AjouterAvecSeparateur(QString& texte, QStringView ajout, QStringView separateur) {
  if (!texte.isEmpty()) texte.append(separateur);
  texte.append(ajout);
}

void AjouterLigne(QString& texte, QStringView ajout) { AjouterAvecSeparateur(texte, ajout, kRetourLigne); }

// A negative maximum sets no limit, and zero gives an empty list. At the limit the last part takes
// all that remains, separators included: "a,b,c" with maximum 2 gives "a" and "b,c". An empty text
// with a non-empty separator gives one empty part.
QStringList DecouperChaine(QStringView texte, QStringView separateur, int maximum, bool rogner) {
  QStringList parties;
  if (maximum == 0 || (texte.isEmpty() && separateur.isEmpty())) return parties;
  qsizetype debut = 0;
  for (;;) {
    const bool derniereAutorisee = maximum > 0 && parties.size() == maximum - 1;
    // An empty separator must not reach indexOf: it would match at debut each time and the loop
    // would not advance.
    const qsizetype p = (derniereAutorisee || separateur.isEmpty()) ? -1 : texte.indexOf(separateur, debut);
    const QStringView partie = p < 0 ? texte.mid(debut) : texte.mid(debut, p - debut);
    parties.append(rogner ? Rogner(partie) : partie.toString());
    if (p < 0) return parties;
    debut = p + separateur.size();
  }
}

QString JoindreChainesAvecEchappement(const QStringList& chaines, QChar separateur, QChar echappement) {
  qsizetype taille = 0;
  // Worst case: every character escaped, plus the closing separator.
  for (const QString& chaine : chaines) taille += 2 * chaine.size() + 1;
  QString sortie;
  sortie.reserve(taille);
  for (const QString& chaine : chaines) {
    for (QChar c : chaine) {
      if (c == separateur || c == echappement) sortie.append(echappement);
      sortie.append(c);
    }
    // The separator closes each string, the last included, so an empty list (no text) differs from
    // a list of one empty string (one separator). With ";" and "!", the strings "a;b" and "c" give
    // "a!;b;c;".
    sortie.append(separateur);
  }
  return sortie;
}

QStringList DecouperChaineAvecEchappement(QStringView texte, QChar separateur, QChar echappement) {
  QStringList elements;
  QString courant;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == separateur) {
      elements.append(std::exchange(courant, QString()));
    } else if (c == echappement) {
      // An escape must be followed by the character it protects; at the end of the text there is
      // none.
      if (++i == texte.size()) throw Exception(Chaine_RS_TableauChainesMalForme);
      courant.append(texte[i]);
    } else {
      courant.append(c);
    }
  }
  // Leftover characters mean that the final separator, which JoindreChainesAvecEchappement writes
  // after every string, is absent.
  if (!courant.isEmpty()) throw Exception(Chaine_RS_TableauChainesMalForme);
  return elements;
}

QString PlierChaine(QStringView texte, uint32_t drapeaux) {
  // An empty text never reaches the platform call, so its flags are not judged either.
  if (texte.isEmpty()) return QString();
  constexpr uint32_t connus = MAP_FOLDCZONE | MAP_PRECOMPOSED | MAP_COMPOSITE | MAP_FOLDDIGITS | MAP_EXPAND_LIGATURES;
  const bool compose = drapeaux & MAP_PRECOMPOSED, decompose = drapeaux & MAP_COMPOSITE;
  // The combinations that the platform call refuses.
  if (drapeaux == 0 || (drapeaux & ~connus) || (compose && decompose) ||
      ((drapeaux & MAP_EXPAND_LIGATURES) && (compose || decompose)))
    LeverErreurPliage();
  QString resultat = texte.toString();
  if (drapeaux & MAP_FOLDCZONE) resultat = PlierZoneCompatibilite(resultat);
  if (drapeaux & MAP_FOLDDIGITS) resultat = PlierChiffres(resultat);
  if (drapeaux & MAP_EXPAND_LIGATURES) resultat = DevelopperLigaturesSansControle(resultat);
  // Composition and decomposition come last so that they also apply to what the earlier steps
  // produced.
  if (decompose) resultat = Normaliser(NFD(), resultat);
  if (compose) resultat = Normaliser(NFC(), resultat);
  return resultat;
}

QString SupprimerAccents(QStringView texte) {
  // Nothing below U+00C0 decomposes: most texts of the system need no normalisation at all.
  bool aDecomposer = false;
  for (QChar c : texte)
    if (c.unicode() >= 0xC0) {
      aDecomposer = true;
      break;
    }
  if (!aDecomposer) return texte.toString();
  // Built once, on the first text with a character from U+00C0 up; later calls reuse it.
  static const TSuppressionAccentsRapide rapide;
  QString resultat;
  if (rapide.Appliquer(texte, resultat)) return resultat;
  QString decompose = PlierChaine(texte, MAP_COMPOSITE);
  decompose.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
  // Recomposing restores what NFD split without using these marks, such as Hangul syllables:
  // U+AC00 becomes U+1100 U+1161, then U+AC00 again.
  return PlierChaine(decompose, MAP_PRECOMPOSED);
}

QString DevelopperLigatures(QStringView texte) { return PlierChaine(texte, MAP_EXPAND_LIGATURES); }

QString NormaliserITurcs(QStringView texte) {
  QString sortie = texte.toString();
  for (QChar& c : sortie) {
    if (c.unicode() == 0x0131)
      c = u'i';
    else if (c.unicode() == 0x0130)
      c = u'I';
  }
  return sortie;
}

QString NormaliserChainePourRecherche(QStringView texte, TCompareOptions options, bool iTurcs) {
  // One new string at most on the usual road: the big texts of a search stay cheap.
  QString resultat;
  QStringView courant = texte;
  // Done before the other steps because the dotless U+0131 has no decomposition: accent removal
  // alone would leave it distinct from "i". With no option set, the text is returned unchanged
  // whatever iTurcs says.
  if (iTurcs && options != 0 && ContientITurc(courant)) {
    resultat = NormaliserITurcs(courant);
    courant = resultat;
  }
  if (options & EnsembleOption(coIgnoreNonSpace)) {
    QString sansAccents = SupprimerAccents(courant);
    resultat = std::move(sansAccents);
    // courant may have viewed the buffer that the move has just replaced, so it must be pointed at
    // the new one before any further use.
    courant = resultat;
  }
  // Still null when no step above made a string; the copy gives the lower-casing below something
  // to change in place. With both options and iTurcs, "Été İ" becomes "Été I", "Ete I", then "ete
  // i".
  if (resultat.isNull()) resultat = texte.toString();
  if (options & EnsembleOption(coIgnoreCase)) MinusculesInvariantes(resultat);
  return resultat;
}
