/*
 * Creates, reads, edits, lays out and saves XML documents on top of the node and document classes.
 * Saving goes through one chain: the document is serialized to UTF-8 bytes, indented if asked,
 * then given a declaration that names UTF-8; the string and file forms are derived from those
 * bytes. The layout is a single template scan shared by UTF-16 text and UTF-8 bytes, which raises
 * on unclosed tags. Typed readers fetch a text and fall back on a default when it is missing, and
 * typed writers turn their value into text before creating or changing a node.
 */
#include "Texte/Balisage/XMLUtils.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/Format.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Looks at direct children only: text inside a nested element is not found.
TNoeudXml PremierTexte(TNoeudXml noeud) {
  for (TNoeudXml fils = noeud.PremierFils(); fils; fils = fils.Suivant())
    if (fils.Type() == TypeNoeudXml::Texte) return fils;
  return {};
}

// The default serves only for an empty text. Any other text that is neither "true", in any case,
// nor "1" gives false, even when the default is true.
bool TexteEnBool(const QString& texte, bool defaut) {
  if (texte.isEmpty()) return defaut;
  return texte.compare(u"true", Qt::CaseInsensitive) == 0 || texte == u"1";
}

// An unreadable text gives the default, as an empty one does.
int32_t TexteEnInt(const QString& texte, int32_t defaut) {
  int32_t valeur = 0;
  return !texte.isEmpty() && TryStrToInt(texte, valeur) ? valeur : defaut;
}

qsizetype Chercher(const char* texte, qsizetype taille, char c, qsizetype depuis) {
  // Without this test a start past the end would make the length negative, and its conversion to
  // size_t a huge one for memchr.
  if (depuis >= taille) return -1;
  const void* trouve = std::memchr(texte + depuis, c, size_t(taille - depuis));
  return trouve ? static_cast<const char*>(trouve) - texte : -1;
}

qsizetype Chercher(const char16_t* texte, qsizetype taille, char c, qsizetype depuis) {
  return depuis >= taille ? -1 : QStringView(texte, taille).indexOf(QChar(char16_t(c)), depuis);
}

// Where the ASCII marker starts from depuis, -1 when nowhere.
template <typename Car>
qsizetype Chercher(const Car* texte, qsizetype taille, std::string_view marque, qsizetype depuis) {
  // Jumps from one occurrence of the first character to the next. For "]]>" in "]]]>", position 0
  // fails at the third character and position 1 matches.
  for (qsizetype i = Chercher(texte, taille, marque[0], depuis); i >= 0; i = Chercher(texte, taille, marque[0], i + 1)) {
    // Later positions leave even less room, so the search can end here.
    if (taille - i < qsizetype(marque.size())) return -1;
    qsizetype k = 1;
    while (k < qsizetype(marque.size()) && texte[i + k] == Car(marque[k])) ++k;
    if (k == qsizetype(marque.size())) return i;
  }
  return -1;
}

// Whether the ASCII marker is at that position (a text that ends before it does not hold it).
template <typename Car>
bool Marque(const Car* texte, qsizetype taille, qsizetype position, std::string_view marque) {
  // A position past the end also ends here, as the difference is then negative; no character is
  // read out of the text.
  if (position < 0 || taille - position < qsizetype(marque.size())) return false;
  for (size_t k = 0; k < marque.size(); ++k)
    if (texte[position + qsizetype(k)] != Car(marque[k])) return false;
  return true;
}

// A character up to the space; a byte of a UTF-8 sequence never is one.
template <typename Car>
bool Blanc(Car c) {
  // Where char is signed, the bytes from 0x80 up are negative and would pass for blanks; the
  // unsigned type prevents accented letters from being trimmed away.
  return static_cast<std::make_unsigned_t<Car>>(c) <= u' ';
}

void Ajouter(QString& resultat, const char16_t* texte, qsizetype nombre) {
  resultat.append(reinterpret_cast<const QChar*>(texte), nombre);
}

// Bytes are gathered in a std::string, whose appends are inline: QByteArray's go through its general insertion.
void Ajouter(std::string& resultat, const char* texte, qsizetype nombre) { resultat.append(texte, size_t(nombre)); }

// With Ajouter and AjouterLigne, these overloads give Formater the same operations on both kinds
// of result.
bool Vide(const QString& texte) { return texte.isEmpty(); }
bool Vide(const std::string& texte) { return texte.empty(); }

void AjouterLigne(QString& resultat, qsizetype niveau) {
  static const QString lignes = QStringLiteral("\r\n") + QString(64, u'\t');
  // Copies from a ready-made string instead of building one: level 3 takes 5 characters, the break
  // and three tabs. The bound keeps the copy inside its 66 characters.
  if (niveau <= 62) {
    resultat.append(lignes.constData(), 2 + niveau);
  } else {
    resultat += CRLF;
    resultat += QString(niveau, u'\t');
  }
}

void AjouterLigne(std::string& resultat, qsizetype niveau) {
  resultat += "\r\n";
  resultat.append(size_t(niveau), '\t');
}

// The layout of FormaterXML, over UTF-16 units or UTF-8 bytes alike: its markers are ASCII and no byte of a UTF-8
// sequence is, so both give the same text. A CDATA section is text up to the next tag after it; text between tags
// loses the characters up to the space at both ends; a tag that is neither closing nor ending in "?>", "->" or
// "/>" opens a level, and an element that holds only text stays on one line.
// decalage: tabs added to every line; apresUneLigne: the text follows a line of its own, so its first tag starts
// a line too.
template <typename Car, typename Chaine>
void Formater(const Car* contenu, qsizetype taille, Chaine& resultat, qsizetype decalage = 0,
              bool apresUneLigne = false) {
  // "<a><b>x</b></a>" gives <a>, then <b>x</b> on a line with one tab, then </a> on a line without
  // any: opening b brings the level to 2, its closing tag to 1 and that of a to 0.
  qsizetype niveau = 0;
  // True from an opening tag until the next tag, whichever it is: a closing tag that finds it true
  // belongs on the line of its opening tag.
  bool texteSeul = false;
  qsizetype position = 0;
  // When the position equals the size, the search finds nothing, the remaining text is empty and
  // the loop ends by the break below.
  while (position <= taille) {
    qsizetype debut = Chercher(contenu, taille, '<', position);
    if (debut >= 0 && Marque(contenu, taille, debut + 1, "![")) {
      // The end is sought as "]]>" so that a "<" or ">" inside the section is not taken for a tag;
      // the section is then copied with the text around it.
      const qsizetype finCData = Chercher(contenu, taille, "]]>", debut);
      if (finCData < 0) throw Exception(XMLUtils_RS_BaliseNonFermee.Texte());
      debut = Chercher(contenu, taille, '<', finCData + 3);
    }
    qsizetype debutTexte = position, finTexte = debut < 0 ? taille : debut;
    while (debutTexte < finTexte && Blanc(contenu[debutTexte])) ++debutTexte;
    while (finTexte > debutTexte && Blanc(contenu[finTexte - 1])) --finTexte;
    Ajouter(resultat, contenu + debutTexte, finTexte - debutTexte);
    // The text after the last tag has just been copied, and there is no tag left to place.
    if (debut < 0) break;
    qsizetype fin;
    if (Marque(contenu, taille, debut + 1, "!-")) {
      // A ">" alone does not end a comment. The search gives the position of the dash, hence the
      // increment below to reach the ">" as in the other case.
      fin = Chercher(contenu, taille, "->", debut + 2);
      if (fin < 0) throw Exception(XMLUtils_RS_CommentaireNonFerme.Texte());
      ++fin;
    } else {
      fin = Chercher(contenu, taille, '>', debut + 1);
      if (fin < 0) throw Exception(XMLUtils_RS_BaliseNonFermee.Texte());
    }
    const qsizetype longueur = fin - debut + 1;
    const Car avantDernier = longueur >= 2 ? contenu[fin - 1] : Car(0);
    if (longueur > 1 && contenu[debut + 1] == Car('/')) {
      // A closing tag without an open level raises before the level could go negative.
      if (niveau == 0) throw Exception(XMLUtils_RS_TropDeBalisesFermantes.Texte());
      --niveau;
      if (texteSeul)
        texteSeul = false;
      else
        AjouterLigne(resultat, decalage + niveau);
    } else if (avantDernier == Car('?') || avantDernier == Car('-') || avantDernier == Car('/')) {
      texteSeul = false;
      // The very first tag gets no break, so the result does not begin with an empty line unless
      // the caller says a line precedes it.
      if (apresUneLigne || !Vide(resultat)) AjouterLigne(resultat, decalage + niveau);
    } else {
      if (apresUneLigne || !Vide(resultat)) AjouterLigne(resultat, decalage + niveau);
      ++niveau;
      texteSeul = true;
    }
    Ajouter(resultat, contenu + debut, longueur);
    position = fin + 1;
  }
}

}  // namespace

// ---- Documents and text ----

std::unique_ptr<TDocumentXml> TXMLUtils::NouveauDocument() { return std::make_unique<TDocumentXml>(); }

std::unique_ptr<TDocumentXml> TXMLUtils::NouveauDocumentAvecRacine(QStringView racine) {
  auto document = NouveauDocument();
  document->CreerRacine(racine);
  return document;
}

QString TXMLUtils::DocumentEnChaine(const TDocumentXml& document, bool formater) {
  // The text is decoded from the bytes, so both forms of a document have the same content and the
  // same declaration.
  return QString::fromUtf8(DocumentEnOctets(document, formater));
}

QByteArray TXMLUtils::DocumentEnOctets(const TDocumentXml& document, bool formater) {
  // The engine writes valid UTF-8 and the layout and the declaration touch only ASCII: the bytes are those of the
  // text, without going through it.
  QByteArray octets = document.Enregistrer(u"UTF-8", false);
  if (formater) octets = FormaterXMLUtf8(octets);
  return CorrigerDeclarationUtf8(std::move(octets));
}

QByteArray TXMLUtils::OctetsFichier(const TDocumentXml& document) {
  // The three bytes are the UTF-8 byte order mark. It is added after the declaration is settled,
  // since that step expects "<?" at the very start. Files are always indented.
  return QByteArray("\xEF\xBB\xBF", 3) + DocumentEnOctets(document, true);
}

void TXMLUtils::SauverDocument(const TDocumentXml& document, const QString& fichier) {
  // A code other than zero means failure, and it serves to build the message.
  if (const int code = EcrireFichierEntier(fichier, OctetsFichier(document)))
    throw EWriteError(Format(XMLUtils_RS_EcritureImpossible_SS, {fichier, TexteErreurFichier(fichier, code)}));
}

void TXMLUtils::SauverDocument(const TDocumentXml& document, QIODevice& flux, bool formater) {
  const QByteArray octets = DocumentEnOctets(document, formater);
  // A short write counts as a failure, like the -1 of an error. The message has an empty file name
  // because a device need not have one.
  if (flux.write(octets) != octets.size())
    throw EWriteError(Format(XMLUtils_RS_EcritureImpossible_SS, {QString(), TexteErreurFichier(QString(), errno)}));
}

QString TXMLUtils::CorrigerDeclaration(const QString& texte) {
  if (!texte.startsWith(u"<?"))
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CRLF + texte;
  const qsizetype finDecl = texte.indexOf(u"?>", 2);
  // An unfinished declaration is left alone, for there is no sure place to insert anything.
  if (finDecl < 0) return texte;
  QString resultat = texte;
  const QStringView declaration = QStringView(texte).left(finDecl);
  const qsizetype encodage = declaration.indexOf(u"encoding=\"");
  if (encodage >= 0) {
    // Ten is the length of encoding=" with its quote, so this is the first character of the value.
    const qsizetype debutValeur = encodage + 10;
    qsizetype finValeur = texte.indexOf(u'"', debutValeur);
    if (finValeur < 0 || finValeur > finDecl) finValeur = finDecl;
    // "utf-8" is accepted and stays in the case it was written in. Any other name is replaced; the
    // characters of the document are not converted.
    if (QStringView(texte).mid(debutValeur, finValeur - debutValeur).compare(u"UTF-8", Qt::CaseInsensitive) != 0)
      resultat.replace(debutValeur, finValeur - debutValeur, QStringLiteral("UTF-8"));
    return resultat;
  }
  const qsizetype version = declaration.indexOf(u"version=\"");
  const qsizetype finVersion = version >= 0 ? declaration.indexOf(u'"', version + 9) : -1;
  // In <?xml version="1.0"?> the version starts at 6 and its closing quote is at 18, so the
  // insertion is made at 19, before "?>". XML requires the encoding after the version; without a
  // version it goes at the end of the declaration.
  resultat.insert(finVersion >= 0 ? finVersion + 1 : finDecl, u" encoding=\"UTF-8\"");
  return resultat;
}

QByteArray TXMLUtils::CorrigerDeclarationUtf8(QByteArray texte) {
  if (!texte.startsWith("<?")) return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + texte;
  const qsizetype finDecl = texte.indexOf("?>", 2);
  if (finDecl < 0) return texte;
  // Only the declaration changes: the rest of the bytes stay as they are.
  const QByteArray declaration = texte.left(finDecl + 2);
  const QByteArray corrigee = CorrigerDeclaration(QString::fromUtf8(declaration)).toUtf8();
  // Replacing only on a difference avoids moving the rest of the document when the declaration is
  // already right.
  if (corrigee != declaration) texte.replace(0, declaration.size(), corrigee);
  return texte;
}

QString TXMLUtils::FormaterXML(const QString& contenu) {
  QString resultat;
  // A quarter more is set aside for breaks and tabs, 500 units for 400; a result that needs more
  // simply grows.
  resultat.reserve(contenu.size() + contenu.size() / 4);
  Formater(reinterpret_cast<const char16_t*>(contenu.constData()), contenu.size(), resultat);
  return resultat;
}

QByteArray TXMLUtils::FormaterXMLUtf8(QByteArrayView contenu) { return FormaterXMLUtf8(contenu, 0, false); }

QByteArray TXMLUtils::FormaterXMLUtf8(QByteArrayView contenu, int decalage, bool apresUneLigne) {
  std::string resultat;
  resultat.reserve(size_t(contenu.size() + contenu.size() / 4));
  Formater(contenu.data(), contenu.size(), resultat, decalage, apresUneLigne);
  return QByteArray(resultat.data(), qsizetype(resultat.size()));
}

// ---- Reading ----

QString TXMLUtils::ValeurAttribut(TNoeudXml noeud, QStringView nom) {
  return noeud ? noeud.Attribut(nom) : QString();
}

QString TXMLUtils::ValeurTexte(TNoeudXml noeud, QStringView xpath, const QString& defaut) {
  // An empty path means the node itself, which the ValeurTexte... forms rely on.
  if (noeud && !xpath.isEmpty()) noeud = noeud.SelectionnerNoeud(xpath);
  if (!noeud) return defaut;
  // A path may select an attribute or a text node, whose own value is the answer; when that value
  // is empty, it is returned empty and not replaced by the default.
  if (!noeud.EstElement()) return noeud.Valeur();
  const TNoeudXml texte = PremierTexte(noeud);
  // An element without a direct text child, such as <n/>, gives the default.
  return texte ? texte.Valeur() : defaut;
}

bool TXMLUtils::ValeurBool(TNoeudXml noeud, QStringView xpath, bool defaut) {
  // An empty text is asked for in place of the default, so that a missing node and an empty one
  // both reach TexteEnBool as empty and get the default there.
  return TexteEnBool(ValeurTexte(noeud, xpath, QString()), defaut);
}

bool TXMLUtils::ValeurAttributBool(TNoeudXml noeud, QStringView nom, bool defaut) {
  return TexteEnBool(ValeurAttribut(noeud, nom), defaut);
}

int32_t TXMLUtils::ValeurInt(TNoeudXml noeud, QStringView xpath, int32_t defaut) {
  return TexteEnInt(ValeurTexte(noeud, xpath, QString()), defaut);
}

int32_t TXMLUtils::ValeurTexteInt(TNoeudXml noeud, int32_t defaut) { return ValeurInt(noeud, {}, defaut); }

int32_t TXMLUtils::ValeurAttributInt(TNoeudXml noeud, QStringView nom, int32_t defaut) {
  return TexteEnInt(ValeurAttribut(noeud, nom), defaut);
}

uint32_t TXMLUtils::ValeurCardinal(TNoeudXml noeud, QStringView xpath, uint32_t defaut) {
  const QString texte = ValeurTexte(noeud, xpath, QString());
  int64_t valeur = 0;
  // Reading on 64 bits makes values out of range visible: -1 and 4294967296 give the default
  // instead of wrapping round.
  if (texte.isEmpty() || !TryStrToInt64(texte, valeur) || valeur < 0 || valeur > int64_t(UINT32_MAX)) return defaut;
  return uint32_t(valeur);
}

uint32_t TXMLUtils::ValeurTexteCardinal(TNoeudXml noeud, uint32_t defaut) { return ValeurCardinal(noeud, {}, defaut); }

int64_t TXMLUtils::ValeurInt64(TNoeudXml noeud, QStringView xpath, int64_t defaut) {
  const QString texte = ValeurTexte(noeud, xpath, QString());
  int64_t valeur = 0;
  return !texte.isEmpty() && TryStrToInt64(texte, valeur) ? valeur : defaut;
}

// ---- Writing ----

void TXMLUtils::AffecterAttribut(TNoeudXml noeud, QStringView nom, const QString& valeur) {
  // An empty value means no attribute: it is removed, not written as an empty one.
  if (valeur.isEmpty())
    noeud.SupprimerAttribut(nom);
  else
    noeud.SetAttribut(nom, valeur);
}

void TXMLUtils::AffecterAttributNS(TNoeudXml noeud, QStringView, QStringView nom, const QString& valeur) {
  AffecterAttribut(noeud, nom, valeur);
}

void TXMLUtils::AffecterTexte(TNoeudXml noeud, const QString& valeur) {
  // Only the first direct text child is changed or removed; child elements and any later text
  // nodes stay.
  TNoeudXml texte = PremierTexte(noeud);
  if (valeur.isEmpty()) {
    if (texte) texte.Supprimer();
  } else if (texte) {
    texte.SetValeur(valeur);
  } else {
    noeud.AjouterTexte(valeur);
  }
}

QString TXMLUtils::DateTimeXml(TDateTime valeur, bool heureLocale) {
  int a, mo, j, h, mi, s, ms;
  DecodeDate(valeur, a, mo, j);
  DecodeTime(valeur, h, mi, s, ms);
  int decalage = 0;
  if (heureLocale) {
    try {
      // A TDateTime counts days, so a difference times 1440 gives minutes. Rounding is needed
      // because fractions of a day are not exact in a double: two hours ahead of UTC must give
      // 120, not 119.
      decalage = int(std::lround((valeur - DateTimeLocaleEnUTC(valeur)) * 1440.0));
    } catch (const Exception&) {
      // A conversion that raises does not prevent writing: the offset is zero and the text ends in
      // Z.
      decalage = 0;
    }
  }
  // The sign is written apart, so the division and the remainder work on a positive number: -210
  // gives "-", 3 and 30, that is -03:30.
  const int absolu = std::abs(decalage);
  // Years of four digits and offsets under 100 hours, the only ones a clock gives, are written digit by digit.
  if (a < 0 || a > 9999 || absolu / 60 > 99) {
    const QString texte = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", a, mo, j, h, mi, s, ms);
    if (decalage == 0) return texte + u'Z';
    return texte + QString::asprintf("%c%02d:%02d", decalage < 0 ? '-' : '+', absolu / 60, absolu % 60);
  }
  // Exactly the longest form: 23 characters for the date and time with milliseconds, and 6 for the
  // offset. The test above keeps each field within its width.
  char16_t texte[29];
  char16_t* p = texte;
  auto chiffres = [&p](int entier, int nombre) {
    // Fills from the right, so leading zeros come by themselves: 7 on two digits writes the 7,
    // then a 0 before it. Digits beyond the width would be lost.
    for (int i = nombre - 1; i >= 0; --i, entier /= 10) p[i] = char16_t(u'0' + entier % 10);
    p += nombre;
  };
  auto signe = [&p](char16_t c) { *p++ = c; };
  chiffres(a, 4), signe(u'-'), chiffres(mo, 2), signe(u'-'), chiffres(j, 2), signe(u'T');
  chiffres(h, 2), signe(u':'), chiffres(mi, 2), signe(u':'), chiffres(s, 2), signe(u'.'), chiffres(ms, 3);
  if (decalage == 0) {
    signe(u'Z');
  } else {
    signe(decalage < 0 ? u'-' : u'+'), chiffres(absolu / 60, 2), signe(u':'), chiffres(absolu % 60, 2);
  }
  return QString(reinterpret_cast<const QChar*>(texte), p - texte);
}

void TXMLUtils::AffecterDateTime(TNoeudXml noeud, TDateTime valeur, bool heureLocale) {
  AffecterTexte(noeud, DateTimeXml(valeur, heureLocale));
}

TNoeudXml TXMLUtils::AjouterNoeudFils(TNoeudXml parent, QStringView nom) { return parent.AjouterElement(nom); }

TNoeudXml TXMLUtils::AjouterNoeudTexte(TNoeudXml parent, QStringView nom, const QString& valeur) {
  TNoeudXml noeud = AjouterNoeudFils(parent, nom);
  // The element is created in any case; an empty value only leaves it without a text node.
  if (!valeur.isEmpty()) AffecterTexte(noeud, valeur);
  return noeud;
}

TNoeudXml TXMLUtils::AjouterNoeudDatetime(TNoeudXml parent, QStringView nom, TDateTime date, bool heureLocale) {
  TNoeudXml noeud = AjouterNoeudFils(parent, nom);
  // A date of exactly 0 stands for no date and gives an empty element.
  if (date != 0) AffecterDateTime(noeud, date, heureLocale);
  return noeud;
}

TNoeudXml TXMLUtils::AjouterNoeudCard(TNoeudXml parent, QStringView nom, uint32_t valeur) {
  return AjouterNoeudTexte(parent, nom, QString::number(valeur));
}

TNoeudXml TXMLUtils::AjouterNoeudInt(TNoeudXml parent, QStringView nom, int32_t valeur) {
  return AjouterNoeudTexte(parent, nom, QString::number(valeur));
}

TNoeudXml TXMLUtils::AjouterNoeudInt64(TNoeudXml parent, QStringView nom, int64_t valeur) {
  return AjouterNoeudTexte(parent, nom, QString::number(valeur));
}

TNoeudXml TXMLUtils::AjouterNoeudBool(TNoeudXml parent, QStringView nom, bool valeur) {
  // Lower case matters: ValeurBooleenXml compares exactly.
  return AjouterNoeudTexte(parent, nom, valeur ? QStringLiteral("true") : QStringLiteral("false"));
}

void TXMLUtils::SupprimerNoeud(TNoeudXml noeud) { noeud.Supprimer(); }

// ---- Plain routines ----

TNoeudXml SelectionnerNoeud(TNoeudXml noeud, QStringView xpath) { return noeud.SelectionnerNoeud(xpath); }

QList<TNoeudXml> SelectionnerNoeuds(TNoeudXml noeud, QStringView xpath) { return noeud.SelectionnerNoeuds(xpath); }

// Collects all the matches to test for one, so on a large document it costs more than its name
// suggests.
bool NoeudExiste(TNoeudXml noeud, QStringView xpath) { return !noeud.SelectionnerNoeuds(xpath).isEmpty(); }

// Stricter than ValeurBool: "TRUE", an empty text or surrounding blanks raise, where the other
// would give true, the default or false.
bool ValeurBooleenXml(const QString& texte) {
  if (texte == u"true" || texte == u"1") return true;
  if (texte == u"false" || texte == u"0") return false;
  throw EConvertError(Format(XMLUtils_RS_ValeurIncorrecteBooleenXml_S, {texte}));
}
