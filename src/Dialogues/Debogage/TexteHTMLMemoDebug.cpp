/*
 * Treats HTML source as plain strings, line by line, with no parse tree. A single word list, built
 * on first use, serves both the check of tag names while colouring and the completion of a word
 * being typed. Colouring finds character pairs, keeps those lying inside one tag, and appends runs
 * whose order decides what stays visible. Completion fits together by half-open bounds: those
 * BornesMotHTML produces are in the form LigneAvecSuggestionHTML replaces. Apart from constants
 * built once, nothing is kept between calls.
 */
#include "Dialogues/Debogage/TexteHTMLMemoDebug.h"

#include <QRegularExpression>

namespace {

// '-' is not in the set, so "font-size" counts as one word.
bool EstDelimiteurMot(QChar c) {
  static const QString delimiteurs = QStringLiteral("\r\n \"#(),/:;<>[]{}");
  return delimiteurs.contains(c);
}

bool EstFinMot(QChar c) { return QStringLiteral(" \"/:;>").contains(c); }

bool EstFinNomBalise(QChar c) { return c == u' ' || c == u'/' || c == u'>'; }

int32_t BlancsEnTete(const QString& ALigne) {
  int32_t n = 0;
  while (n < ALigne.size() && ALigne.at(n) == u' ') ++n;
  return n;
}

QStringList ConstruireMots() {
  // Tags, attributes, styles and values share one flat list. SuggestionsHTML returns matches in
  // this order, so moving an entry changes what is proposed first.
  QStringList mots;
  mots << QStringList{"div", "p", "table", "tr", "td", "th", "head", "meta", "script", "link", "h1", "h2", "h3",
                      "h4", "h5", "h6", "ul", "ol", "li", "blockquote", "fieldset", "legend", "caption"};
  mots << QStringList{"span", "a", "sub", "sup", "strong", "em", "txt", "b", "i", "br", "hr", "del", "ins", "mark",
                      "dfn", "code", "cite", "var", "kbd", "samp", "address", "input", "select", "option",
                      "textarea", "pre", "img", "vornfont"};
  mots << QStringList{"font-family", "font-size", "font-style", "font-weight", "text-decoration", "text-align",
                      "vertical-align", "line-height", "color", "background-color", "width", "height",
                      "border-width", "border-style", "border-color", "border-radius", "outline-width",
                      "outline-style", "outline-color", "outline", "margin", "margin-left", "margin-top",
                      "margin-right", "margin-bottom", "border", "border-left", "border-top", "border-right",
                      "border-bottom", "padding", "padding-left", "padding-top", "padding-right", "padding-bottom",
                      "list-style-type", "text-shadow", "transform", "overflow", "text-overflow", "white-space"};
  mots << QStringList{"id", "style", "tobject", "href", "type", "value", "border", "checked", "disabled", "down",
                      "readonly", "name", "title", "rows", "cols", "maxlength", "size", "src", "rowspan",
                      "colspan", "class", "onclick", "onmouseover", "onmouseout", "hidden", "cellpadding",
                      "resourceid", "vorncode", "vornsup", "vornsuptxt", "vornsupclr", "vorndtrfr", "vorndtrclr",
                      "vornblcds", "ffvorncode", "ffvornclr", "ffvornratio", "ffvorndtr", "overrideftsize", "tag"};
  for (const char* format : {"png", "jpg", "gif", "tiff", "bmp", "x-wmf", "x-emf"})
    mots << QStringLiteral("data:image/%1;base64,").arg(QLatin1String(format));
  mots << QStringList{"inherit", "underline", "line-through", "none"};
  mots << QStringList{"normal", "italic", "oblique", "none", "inherit"};
  mots << QStringList{"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "smaller", "larger",
                      "length", "%", "inherit"};
  mots << QStringList{"normal", "bold", "bolder", "lighter", "inherit", "size"};
  mots << QStringList{"1", "A", "a", "I", "i"};
  mots << QStringList{"disc", "square", "circle", "dash", "arrow", ""};
  mots << QStringList{"text", "submit", "button", "checkbox", "radio", "toggleswitch", "chips", "flat", "hidden"};
  mots << QStringList{"left", "right", "center", "justify", "inherit"};
  mots << QStringList{"inherit", "top", "center", "bottom"};
  mots << QStringList{"visible", "hidden", "inherit"};
  mots << QStringList{"clip", "ellipsis", "inherit"};
  mots << QStringList{"normal", "nowrap", "inherit"};
  return mots;
}

// The pairs AOuvrant ... AFermant of the line from ADepart, each search starting after the previous pair.
template <typename F>
void PourChaquePaire(const QString& ALigne, int32_t ADepart, QChar AOuvrant, QChar AFermant, F AFaire) {
  // AFaire receives both positions inclusive. The closing search starts one past the opener, which
  // lets the same character serve as both: with quotes, a="b" c="d" gives (2,4) and (8,10). An
  // opener without a closer ends the walk.
  int32_t debut = ALigne.indexOf(AOuvrant, ADepart);
  while (debut >= 0) {
    const int32_t fin = ALigne.indexOf(AFermant, debut + 1);
    if (fin < 0) return;
    AFaire(debut, fin);
    debut = ALigne.indexOf(AOuvrant, fin + 1);
  }
}

}  // namespace

const QStringList& MotsHTMLMemoDebug() {
  static const QStringList mots = ConstruireMots();
  return mots;
}

bool EstMotHTMLMemoDebug(const QString& AMot) { return MotsHTMLMemoDebug().contains(AMot, Qt::CaseInsensitive); }

QStringList ReindenterHTML(const QString& ATexte) {
  QString texte = ATexte;
  texte.remove(u'\t');
  // Breaking after each '>' and before each '<' leaves every tag and every text on its own line;
  // the empty lines this creates are skipped below. "<p>a<b>c</b></p>" comes out as six lines
  // indented by 0, 2, 2, 4, 2 and 0 blanks.
  texte.replace(QStringLiteral(">"), QStringLiteral(">\n"));
  texte.replace(QStringLiteral("<"), QStringLiteral("\n<"));
  static const QRegularExpression blancs(QStringLiteral("[ ]+"));
  QStringList lignes;
  int32_t niveau = 0;
  for (QString ligne : texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    ligne = ligne.trimmed().replace(blancs, QStringLiteral(" "));
    if (ligne.isEmpty()) continue;
    const bool balise = ligne.size() >= 2 && ligne.at(0) == u'<';
    // A closing tag lowers the level before it is written, so it lines up with its opening tag.
    // Surplus closing tags can take the level below zero; only the padding is held at zero.
    if (balise && ligne.at(1) == u'/') --niveau;
    lignes << QString(niveau > 0 ? 2 * niveau : 0, u' ') + ligne;
    // A '/' just before the last character marks a self-closed tag, which leaves the level alone.
    if (balise && ligne.at(1) != u'/' && ligne.at(ligne.size() - 2) != u'/') ++niveau;
  }
  return lignes;
}

std::vector<TSegmentHTML> ColorierLigneHTML(const QString& ALigne) {
  // The whole line comes first as plain text, so anything no later run covers keeps that kind.
  std::vector<TSegmentHTML> segments{{0, static_cast<int32_t>(ALigne.size()), TypeSegmentHTML::Texte}};
  const auto ajouter = [&segments](int32_t ADebut, int32_t AFin, TypeSegmentHTML AGenre) {
    segments.push_back({ADebut, AFin - ADebut + 1, AGenre});
  };
  bool balises = false;
  PourChaquePaire(ALigne, BlancsEnTete(ALigne), u'<', u'>', [&](int32_t d, int32_t f) {
    ajouter(d, f, TypeSegmentHTML::Balise);
    balises = true;
  });
  // Without a complete '<' ... '>' pair the line stays plain text, even if a tag is opened on it.
  if (!balises) return segments;
  std::vector<TypeMatch> tags;
  const int32_t derniere = static_cast<int32_t>(ALigne.size()) - 1;
  for (int32_t i = 0; i <= derniere; ++i) {
    if (ALigne.at(i) == u'<') {
      // Stop equal to the last position means the tag is still open, so a new '<' ends it just
      // before itself: "<a <b>" gives the tags (0,2) and (3,5).
      if (!tags.empty() && tags.back().Stop == derniere) tags.back().Stop = i - 1;
      tags.push_back({i, derniere});
    } else if (ALigne.at(i) == u'>' && !tags.empty()) {
      // A further '>' before the next '<' moves Stop again, so a '>' inside a quoted value does
      // not cut the tag short.
      tags.back().Stop = i;
    }
  }
  const auto dansUneBalise = [&tags](int32_t d, int32_t f) {
    for (const TypeMatch& t : tags)
      if (d >= t.Start && f <= t.Stop) return true;
    return false;
  };
  const auto colorier = [&](QChar AOuvrant, QChar AFermant, TypeSegmentHTML AGenre) {
    int32_t nombre = 0;
    PourChaquePaire(ALigne, 0, AOuvrant, AFermant, [&](int32_t d, int32_t f) {
      // Both ends must lie in the same tag, which drops a blank and '=' found in the text between
      // tags.
      if (!dansUneBalise(d, f)) return;
      ajouter(d, f, AGenre);
      ++nombre;
    });
    return nombre > 0;
  };
  // Values must come after attributes. In <p class="a b" id="c"> the blank inside the first value
  // starts an attribute run (11,17), and the value run (9,13) then covers its wrong part. Each
  // search runs only if the previous one coloured something.
  if (colorier(u' ', u'=', TypeSegmentHTML::Attribut) && colorier(u'"', u'"', TypeSegmentHTML::Valeur))
    colorier(u'<', u' ', TypeSegmentHTML::Balise);
  for (const TypeMatch& t : tags) {
    int32_t fin = t.Start + 1;
    while (fin <= t.Stop && !EstFinNomBalise(ALigne.at(fin))) ++fin;
    // A tag with no end of its name before its own end is left unchecked.
    if (fin > t.Stop) continue;
    // For "<foo x>" fin is 4 and the name is the 3 characters from 1. A closing tag gives an empty
    // name, as its '/' stops the search at once.
    const QString nom = ALigne.mid(t.Start + 1, fin - t.Start - 1);
    if (!EstMotHTMLMemoDebug(nom)) ajouter(t.Start + 1, fin - 1, TypeSegmentHTML::Inconnu);
  }
  return segments;
}

bool BornesMotHTML(const QString& ALigne, int32_t AColonne, int32_t& ADebut, int32_t& AFin) {
  // A column equal to the length is accepted: the caret may stand after the last character.
  // Outside that range the bounds are left untouched.
  if (AColonne < 0 || AColonne > ALigne.size()) return false;
  ADebut = AColonne;
  while (ADebut > 0 && !EstDelimiteurMot(ALigne.at(ADebut - 1))) --ADebut;
  AFin = AColonne;
  while (AFin < ALigne.size() && !EstDelimiteurMot(ALigne.at(AFin))) ++AFin;
  return AFin > ADebut;
}

bool DansBaliseHTML(const QString& ALigne, int32_t AColonne) {
  for (int32_t i = std::min<int32_t>(AColonne, ALigne.size()) - 1; i >= 0; --i) {
    if (ALigne.at(i) == u'<') return true;
    if (ALigne.at(i) == u'>') return false;
  }
  return false;
}

QStringList SuggestionsHTML(const QString& AMot) {
  QStringList suggestions;
  // Every entry starts with an empty word, so the whole list would be proposed.
  if (AMot.isEmpty()) return suggestions;
  for (const QString& mot : MotsHTMLMemoDebug())
    if (mot.startsWith(AMot, Qt::CaseSensitive)) suggestions << mot;
  return suggestions;
}

QString LigneAvecSuggestionHTML(const QString& ALigne, int32_t ADebut, int32_t AFin, const QString& AMot,
                                int32_t& AColonne) {
  bool finsApres = false;
  // Any word end further along the line rules out adding a closing tag.
  for (int32_t i = AFin; i < ALigne.size() && !finsApres; ++i) finsApres = EstFinMot(ALigne.at(i));
  bool nomDeBalise = false;
  for (int32_t i = ADebut - 1; i >= 0; --i) {
    if (ALigne.at(i) == u'<') {
      nomDeBalise = true;
      break;
    }
    // In "</di" the '/' is met before the '<', so completing a closing tag does not add another
    // one.
    if (EstFinMot(ALigne.at(i))) break;
  }
  const QString insere = !finsApres && nomDeBalise ? AMot + QStringLiteral("></") + AMot + u'>' : AMot;
  // With "<di" completed by "div", the line becomes "<div></div>" and the column 4, just before
  // the first '>'.
  AColonne = ADebut + static_cast<int32_t>(AMot.size());
  return ALigne.left(ADebut) + insere + ALigne.mid(AFin);
}

int32_t BlancsARetirerHTML(const QString& ALigne, int32_t AColonne, const QString* ALignePrecedente) {
  if (AColonne <= 0 || AColonne > ALigne.size()) return 0;
  int32_t n = 0;
  while (n < AColonne && ALigne.at(AColonne - 1 - n) == u' ') ++n;
  if (n <= 1) return 0;
  // Text stands before the blanks, so one is kept as separator: 4 blanks after a word lose 3.
  if (n < AColonne) return n - 1;
  // Only blanks precede the column, so it falls back to the previous line's indent: from 6 with 4
  // above, 2 are removed. If that indent is not smaller, or there is no previous line, all go.
  const int32_t p = ALignePrecedente ? BlancsEnTete(*ALignePrecedente) : 0;
  return p < n ? n - p : n;
}

int32_t ColonneDebutHTML(const QString& ALigne, int32_t AColonne) {
  const int32_t b = BlancsEnTete(ALigne);
  // With an indent of 4, column 9 gives 4, while columns 4 and 0 give -1.
  return AColonne != 0 && b > 0 && AColonne != b ? b : -1;
}

QString ExpressionChaineHTML(const QStringList& ALignes) {
  QString expression;
  // The first line's two leading blanks align its quote with those after "+ ". An empty list gives
  // just ";".
  for (qsizetype i = 0; i < ALignes.size(); ++i)
    expression += i == 0 ? QStringLiteral("  '%1'").arg(ALignes.at(i)) : QStringLiteral("\n+ '%1'").arg(ALignes.at(i));
  return expression + u';';
}
