#pragma once
// A mail built in memory as a tree of MIME parts, turned into its wire text in one pass, and the encoding of header
// lines as RFC 2047 encoded words (UTF-8, Q encoding) where they hold characters beyond ASCII.

#include "Objets/ClasseFinalisable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// One MIME part: its header lines, its content (already in its transfer encoding) or its sub-parts.
class TObjetMime {
 public:
  // The part starts with "Content-Type: " ATypeMedia and, when ACodage is not empty,
  // "Content-Transfer-Encoding: " ACodage.
  TObjetMime(const QString& ATypeMedia, const QString& ACodage);
  virtual ~TObjetMime();
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  // Frees the sub-parts; headers and content stay.
  void Vider();
  // A header line as given, without line end.
  void AjouterEntete(const QString& AEntete);
  // A new sub-part, owned by this one.
  TObjetMime* AjouterSection(const QString& ATypeMedia, const QString& ACodage);
  TObjetMime* GetSection(int32_t AIndice) const { return FSections[static_cast<size_t>(AIndice)].get(); }

  // The wire text: header lines (the part's own folded at "; ", then the extra ones as given, all encoded), an
  // empty line, then the content or the sub-parts behind their boundary lines. AConteneur is true for the
  // outermost part of a mail.
  virtual QString EnChaine(const QStringList& AEntetesSuplementaires, bool AConteneur) const;

  // Standard Base64 in lines of 76 characters separated by CR LF, none after the last.
  static QString EncoderEnBase64(const QByteArray& AContenu);
  // Quoted-printable (RFC 2045) of ASCII text whose lines end with CR LF or LF, in lines of at most 76 characters.
  static QString EncoderEnQuotedPrintable(const QByteArray& AContenu);

  // Replaces the header line that starts with ANom (e.g. "Content-Transfer-Encoding: "), or appends it.
  void RemplacerEntete(const QString& ANom, const QString& AEntete);

  QStringList Entetes() const { return FEntetes; }
  const QString& Contenu() const { return FContenu; }
  void SetContenu(const QString& AContenu) { FContenu = AContenu; }
  int32_t NombreSections() const { return static_cast<int32_t>(FSections.size()); }
  const QString& Separateur() const { return FSeparateur; }
  void SetSeparateur(const QString& ASeparateur) { FSeparateur = ASeparateur; }
  bool ReduireSiUneSeuleSection() const { return FReduireSiUneSeuleSection; }
  void SetReduireSiUneSeuleSection(bool AValeur) { FReduireSiUneSeuleSection = AValeur; }

 private:
  QStringList FEntetes;
  QString FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  QString FSeparateur;
  bool FReduireSiUneSeuleSection = false;
};

// One piece of a header line being encoded: a run of blanks or a run of other bytes of the line's UTF-8 text,
// known by its place there (no copy: a long line makes many pieces).
struct TypeMorceauEnteteMime {
  int32_t Debut = 0;
  bool ContientUnCaractereEtendu = false;
  // The piece holds "=?" without being one of our encoded words: left plain, a reader would take it for the start
  // of an encoded word.
  bool RessembleAUnMotEncode = false;
  // Only when quotes are paired.
  bool ContientUnGuillemet = false;
  bool ContientUneParenthese = false;
  int32_t TailleValeur = 0;
  // In Q encoding: the 67 safe characters as they are, any other byte as "=" and two hexadecimal digits.
  int32_t TailleValeurEncodee = 0;

  static TypeMorceauEnteteMime Create(const QByteArray& AUtf8, int32_t ADebut, int32_t AFin, bool AGuillemetsAparies);
};
using TypeMorceauxEnteteMime = QList<TypeMorceauEnteteMime>;

class TEncodageEnteteMime : public TClasseNonInstanciable {
 public:
  // The longest encoded word (RFC 2047); longer runs are written as several words separated by a blank.
  static constexpr int32_t TailleMaxMotEncode = 75;

  // An ASCII text is returned unchanged (unless it holds "=?", which a reader would decode); otherwise the pieces
  // that need it, and those whose encoding together shortens the line, become encoded words. AGuillemetsAparies:
  // the text is a display name with its address, and an encoded double quote never leaves its partner plain.
  // ATexteLibre: the text is the writer's throughout (a subject), and a piece that reads as one of our encoded
  // words is encoded too; otherwise our own words, which an encoded display form brings into a line, stay as they
  // are.
  static QString EncoderEntete(const QString& AEntete, bool AGuillemetsAparies, bool ATexteLibre = false);

  // The whole text as encoded words of at most 75 characters, separated by a blank, each ending after a blank of
  // the text when it holds one (else between two characters): a display name as a phrase of its own (RFC 2047
  // §5), or a run too long for a line.
  static QString EncoderEnMots(const QString& ATexte);
  // An encoded header line (ASCII, no line end) folded as RFC 5322 §2.2.3 asks: a CR LF before a blank once a line
  // passes 78 characters, never before the value's first word; a run without blank that no line could hold (over
  // 998 octets) is first written as encoded words, whose blanks let it fold.
  static QString PlierLigne(const QString& ALigne);

  // The pieces of a UTF-8 text: maximal runs of blanks alternating with maximal runs of other bytes.
  static TypeMorceauxEnteteMime Decouper(const QByteArray& AUtf8, bool AGuillemetsAparies);
  // The first choice: the pieces with a character beyond ASCII, and with them every quote and parenthesis when
  // one of those holds a quote.
  static std::vector<bool> ChoixInitial(const TypeMorceauxEnteteMime& AMorceaux);
  // The length of the line a choice gives, encoded words unsplit.
  static int64_t Cout(const TypeMorceauxEnteteMime& AMorceaux, const std::vector<bool>& AChoix);
  // The shortest choice reachable from AChoix by encoding gaps (plain runs between encoded pieces), the earlier
  // one on equal lengths; polynomial in the number of gaps.
  static std::vector<bool> AmeliorerChoix(const TypeMorceauxEnteteMime& AMorceaux, std::vector<bool> AChoix);
  // The line a choice gives.
  static QString Ecrire(const QByteArray& AUtf8, const TypeMorceauxEnteteMime& AMorceaux,
                        const std::vector<bool>& AChoix);
};
