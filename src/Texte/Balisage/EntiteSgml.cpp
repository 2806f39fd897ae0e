/*
 * Finds character entities by code point or by name, and builds nameless ones on demand. Each
 * table fills two hashes that share the same entity objects, and derived tables add their own
 * entries after the base constructor has run. A name starting with '#' is parsed as a number and
 * then follows the lookup by character, so "#38" yields the named entity amp.
 */
#include "Texte/Balisage/EntiteSgml.h"

#include "Plateforme/Exceptions.h"
#include "Texte/Hexa.h"

namespace {

bool EstCaractereUnicode(uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

QString TexteCaractere(uint32_t code) {
  // Only the text is replaced: for 0xD800 it is U+FFFD, while the entity keeps its code and the
  // numeric form "&#55296;".
  if (!EstCaractereUnicode(code)) return QString(QChar::ReplacementCharacter);
  const char32_t c = code;
  return QString::fromUcs4(&c, 1);
}

// The number after "#": optional spaces, an optional "+", decimal digits, or hexadecimal ones after "x", "X",
// "$", "0x" or "0X"; all of it, below 2^32.
bool LireNumeroEntite(QStringView texte, uint32_t& valeur) {
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  if (i < texte.size() && texte[i] == u'+') ++i;
  int base = 10;
  if (i < texte.size() && (texte[i] == u'x' || texte[i] == u'X' || texte[i] == u'$')) {
    base = 16;
    ++i;
  } else if (i + 1 < texte.size() && texte[i] == u'0' && (texte[i + 1] == u'x' || texte[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Nothing follows the prefix, as in "#", "#+" or "#x": not a number.
  if (i == texte.size()) return false;
  uint64_t v = 0;
  for (; i < texte.size(); ++i) {
    uint8_t chiffre = 0;
    // The digit reader also takes hexadecimal letters, so the base test is what refuses "12A" in
    // decimal. For "x41", v goes from 4 to 4 * 16 + 1 = 65.
    if (!ValeurChiffreHexa(texte[i], chiffre) || chiffre >= base) return false;
    v = v * base + chiffre;
    // Tested at each digit, so v stays below 2^32 before the next multiplication and 64 bits
    // cannot overflow however long the text.
    if (v > 0xFFFFFFFFu) return false;
  }
  valeur = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

TEntiteSgml::TEntiteSgml(uint32_t codeCaractere, const QString& nom)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FCodeCaractere(codeCaractere),
      FCaractere(TexteCaractere(codeCaractere)),
      FEntiteNumerique(QStringLiteral("&#") + QString::number(codeCaractere) + u';') {
  // Set in the body because FEntiteNommee is declared before FEntiteNumerique: in the initialiser
  // list it would read a string not yet constructed.
  FEntiteNommee = nom.isEmpty() ? FEntiteNumerique : u'&' + nom + u';';
}

TEntitesSgml::TEntitesSgml() {
  AjouterEntite(34, QStringLiteral("quot"));
  AjouterEntite(38, QStringLiteral("amp"));
  AjouterEntite(60, QStringLiteral("lt"));
  AjouterEntite(62, QStringLiteral("gt"));
}

void TEntitesSgml::AjouterEntite(uint32_t ACaractere, const QString& ANom) {
  // Both keys are tested before either insertion, so a refused pair leaves the two hashes in step.
  if (FDictParCaractere.contains(ACaractere) || FDictParNom.contains(ANom)) LeverDoublonsNonAutorises();
  const IPtr<IEntiteSgml> entite(CreerInterface<TEntiteSgml>(ACaractere, ANom));
  FDictParCaractere.insert(ACaractere, entite);
  FDictParNom.insert(ANom, entite);
}

IPtr<IEntiteSgml> TEntitesSgml::ChercherEntiteParCaractere(uint32_t ACaractere) const {
  const auto trouve = FDictParCaractere.constFind(ACaractere);
  if (trouve != FDictParCaractere.cend()) return *trouve;
  return IPtr<IEntiteSgml>(CreerInterface<TEntiteSgml>(ACaractere));
}

bool TEntitesSgml::TryChercherEntiteParNom(const QString& ANom, IPtr<IEntiteSgml>& AEntite) const {
  // Cleared first, so that the caller gets null with every false.
  AEntite = nullptr;
  if (ANom.startsWith(u'#')) {
    uint32_t code = 0;
    if (!LireNumeroEntite(QStringView(ANom).mid(1), code)) return false;
    AEntite = ChercherEntiteParCaractere(code);
    return true;
  }
  const auto trouve = FDictParNom.constFind(ANom);
  if (trouve == FDictParNom.cend()) return false;
  AEntite = *trouve;
  return true;
}

IPtr<IEntiteSgml> TEntitesSgml::ChercherEntiteParNom(const QString& ANom) const {
  IPtr<IEntiteSgml> entite;
  // A malformed number such as "#12A" ends here too, like an unknown name.
  if (!TryChercherEntiteParNom(ANom, entite)) throw Exception(Format(EntiteSgml_RS_EntiteInconnue_S, {ANom}));
  return entite;
}

TEntitesXml::TEntitesXml() { AjouterEntite(39, QStringLiteral("apos")); }
