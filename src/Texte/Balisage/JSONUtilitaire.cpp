/*
 * Parses JSON text into a tree of values, looks up typed members in it by dotted path, and edits
 * such trees and writes them back as text. One cursor runs over the text while the reader calls
 * itself for nested values; a null result travels up through the calls, so a partly built tree is
 * released and the caller gets none. Reading operations find a value by the path walk, then check
 * its kind before handing it out. Edits by name go through one insertion routine that creates the
 * intermediate objects, and the writer walks the tree recursively into a single output string.
 */
#include "Texte/Balisage/JSONUtilitaire.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Rognage.h"
#include "Texte/Chaine.h"
#include "Texte/Lignes.h"

#include <algorithm>

namespace {
// Used by GetString when its maximum is -1. It counts UTF-16 units, after each line break has
// become one character.
constexpr int32_t TailleMaxParDefaut = 10000;
}  // namespace

// A recursive-descent reader of RFC 8259 text; it never raises, a fault makes the whole text unreadable.
class TLecteurJSON {
 public:
  // The reader keeps a view, not a copy: the text must outlive it. TJSONValeur::Lire creates, runs
  // and drops it in one expression.
  explicit TLecteurJSON(QStringView ATexte) : FTexte(ATexte) {}

  // The text must hold exactly one value. Only blanks may follow it, so "{} x" stops at the x and
  // gives null.
  std::unique_ptr<TJSONValeur> Lire() {
    auto valeur = LireValeur(0);
    if (!valeur) return nullptr;
    SauterBlancs();
    return FPos == FTexte.size() ? std::move(valeur) : nullptr;
  }

 private:
  using TGenre = TJSONValeur::TGenre;

  // These four characters are the only blanks JSON knows; a no-break space between two values
  // makes the text unreadable.
  void SauterBlancs() {
    while (FPos < FTexte.size()) {
      const char16_t c = FTexte[FPos].unicode();
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') break;
      ++FPos;
    }
  }
  // The cursor moves only on a match, so after a false the caller can try another character at the
  // same place.
  bool Suivant(char16_t ACaractere) {
    if (FPos < FTexte.size() && FTexte[FPos] == ACaractere) {
      ++FPos;
      return true;
    }
    return false;
  }
  // FPos must not be past the end of the text, which LireValeur checks first. What follows the
  // word is not examined here: "truex" passes, and the x is then refused by whoever expects a
  // comma, a closing bracket or the end.
  bool Mot(QStringView AMot) {
    if (!FTexte.sliced(FPos).startsWith(AMot)) return false;
    FPos += AMot.size();
    return true;
  }

  std::unique_ptr<TJSONValeur> LireValeur(int32_t AProfondeur) {
    // The root is at depth 0, so depths 0 to 511 are accepted. This bounds the recursion, hence
    // the stack, whatever the text contains; a scalar counts as a level like a container.
    if (AProfondeur >= TJSONValeur::ProfondeurMax) return nullptr;
    SauterBlancs();
    if (FPos >= FTexte.size()) return nullptr;
    switch (FTexte[FPos].unicode()) {
      case u'{': return LireObjet(AProfondeur);
      case u'[': return LireTableau(AProfondeur);
      case u'"': {
        QString texte;
        if (!LireChaine(texte)) return nullptr;
        return std::make_unique<TJSONValeur>(TGenre::Chaine, std::move(texte));
      }
      case u't': return Mot(u"true") ? std::make_unique<TJSONValeur>(TGenre::Vrai) : nullptr;
      case u'f': return Mot(u"false") ? std::make_unique<TJSONValeur>(TGenre::Faux) : nullptr;
      case u'n': return Mot(u"null") ? std::make_unique<TJSONValeur>(TGenre::Nul) : nullptr;
      // Any other character lands here, a misplaced "]" or "}" included, and fails for want of a
      // digit.
      default: return LireNombre();
    }
  }

  // Called with the cursor on the opening brace.
  std::unique_ptr<TJSONValeur> LireObjet(int32_t AProfondeur) {
    ++FPos;
    auto objet = std::make_unique<TJSONValeur>(TGenre::Objet);
    SauterBlancs();
    if (Suivant(u'}')) return objet;
    for (;;) {
      SauterBlancs();
      QString nom;
      // A name is required after each comma, so {"a":1,} is refused. The quote is tested here
      // because LireChaine skips its first character without looking at it.
      if (FPos >= FTexte.size() || FTexte[FPos] != u'"' || !LireChaine(nom)) return nullptr;
      SauterBlancs();
      if (!Suivant(u':')) return nullptr;
      auto valeur = LireValeur(AProfondeur + 1);
      if (!valeur) return nullptr;
      // Pairs are appended without looking for an earlier one of the same name: duplicates stay in
      // the tree, and Membre answers the first.
      objet->FPaires.emplace_back(std::move(nom), std::move(valeur));
      SauterBlancs();
      if (Suivant(u'}')) return objet;
      if (!Suivant(u',')) return nullptr;
    }
  }

  std::unique_ptr<TJSONValeur> LireTableau(int32_t AProfondeur) {
    ++FPos;
    auto tableau = std::make_unique<TJSONValeur>(TGenre::Tableau);
    SauterBlancs();
    if (Suivant(u']')) return tableau;
    for (;;) {
      // After a comma a value is mandatory: in "[1,]" the bracket reaches LireNombre, which gives
      // null and makes the whole array fail.
      auto valeur = LireValeur(AProfondeur + 1);
      if (!valeur) return nullptr;
      tableau->FElements.push_back(std::move(valeur));
      SauterBlancs();
      if (Suivant(u']')) return tableau;
      if (!Suivant(u',')) return nullptr;
    }
  }

  static int32_t ValeurHexa(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // Called with the cursor on the opening quote, and leaves it just after the closing one. On
  // failure ATexte may hold the beginning of the string; the callers then drop it.
  bool LireChaine(QString& ATexte) {
    ++FPos;
    while (FPos < FTexte.size()) {
      const char16_t c = FTexte[FPos++].unicode();
      if (c == u'"') return true;
      // Control characters must be escaped in JSON: a raw tab or line break inside a string makes
      // the text unreadable.
      if (c < 0x20) return false;
      if (c != u'\\') {
        ATexte += QChar(c);
        continue;
      }
      if (FPos >= FTexte.size()) return false;
      switch (FTexte[FPos++].unicode()) {
        case u'"': ATexte += u'"'; break;
        case u'\\': ATexte += u'\\'; break;
        case u'/': ATexte += u'/'; break;
        case u'b': ATexte += u'\b'; break;
        case u'f': ATexte += u'\f'; break;
        case u'n': ATexte += u'\n'; break;
        case u'r': ATexte += u'\r'; break;
        case u't': ATexte += u'\t'; break;
        case u'u': {
          // One check covers the four reads of the loop below.
          if (FPos + 4 > FTexte.size()) return false;
          int32_t code = 0;
          for (int32_t i = 0; i < 4; ++i) {
            const int32_t chiffre = ValeurHexa(FTexte[FPos++].unicode());
            if (chiffre < 0) return false;
            // For "00e9" the code goes 0, 0, 14, then 14 * 16 + 9 = 233, the letter é.
            code = code * 16 + chiffre;
          }
          // Each escape gives one UTF-16 unit. A character beyond U+FFFF comes as two escapes,
          // whose units end up side by side and form the pair.
          ATexte += QChar(static_cast<char16_t>(code));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  // Succeeds only if at least one digit was consumed, which refuses "-", "1." and "1e+".
  bool Chiffres() {
    const qsizetype debut = FPos;
    while (FPos < FTexte.size() && FTexte[FPos] >= u'0' && FTexte[FPos] <= u'9') ++FPos;
    return FPos > debut;
  }

  std::unique_ptr<TJSONValeur> LireNombre() {
    const qsizetype debut = FPos;
    Suivant(u'-');
    // After a leading zero no other digit is consumed: "012" yields the number 0, and the caller
    // then refuses the 1 it finds instead of a separator.
    if (Suivant(u'0')) {
      // No leading zero before other digits.
    } else if (!Chiffres()) {
      return nullptr;
    }
    if (Suivant(u'.') && !Chiffres()) return nullptr;
    if (Suivant(u'e') || Suivant(u'E')) {
      if (!Suivant(u'+')) Suivant(u'-');
      if (!Chiffres()) return nullptr;
    }
    // The number is validated but not converted; toString makes a copy, so the value no longer
    // depends on the source text.
    return std::make_unique<TJSONValeur>(TGenre::Nombre, FTexte.sliced(debut, FPos - debut).toString());
  }

  QStringView FTexte;
  qsizetype FPos = 0;
};

// A linear search in the order of the pairs. The name is taken whole: a dot in it has no special
// meaning here, unlike in TJSONUtilitaire::Membre.
const TJSONValeur* TJSONValeur::Membre(QStringView ANom) const {
  if (FGenre != TGenre::Objet) return nullptr;
  for (const auto& [nom, valeur] : FPaires)
    if (nom == ANom) return valeur.get();
  return nullptr;
}

std::unique_ptr<TJSONValeur> TJSONValeur::Lire(QStringView ATexte) { return TLecteurJSON(ATexte).Lire(); }

std::unique_ptr<TJSONValeur> TJSONUtilitaire::Parse(QStringView ATexte) {
  auto valeur = TJSONValeur::Lire(ATexte);
  // An array or a scalar alone is valid JSON, yet it is refused here and released.
  if (!valeur || valeur->Genre() != TJSONValeur::TGenre::Objet) return nullptr;
  return valeur;
}

const TJSONValeur* TJSONUtilitaire::Membre(const TJSONValeur* AJSON, QStringView ANom) {
  const TJSONValeur* courant = AJSON;
  for (const QString& partie : DecouperChaine(ANom, u".")) {
    // The check opens each step, so it applies to the containers crossed but not to the last value
    // found, which may be of any kind or null. With "a.b", a number under "a" gives null at the
    // second step.
    if (!courant || courant->Genre() != TJSONValeur::TGenre::Objet) return nullptr;
    courant = courant->Membre(partie);
  }
  return courant;
}

bool TJSONUtilitaire::GetObjet(const TJSONValeur* AJSON, QStringView ANom, const TJSONValeur*& AObjet) {
  AObjet = Membre(AJSON, ANom);
  if (AObjet && AObjet->Genre() == TJSONValeur::TGenre::Objet) return true;
  AObjet = nullptr;
  return false;
}

bool TJSONUtilitaire::GetTableau(const TJSONValeur* AJSON, QStringView ANom, const TJSONValeur*& ATableau) {
  ATableau = Membre(AJSON, ANom);
  if (ATableau && ATableau->Genre() == TJSONValeur::TGenre::Tableau) return true;
  ATableau = nullptr;
  return false;
}

bool TJSONUtilitaire::GetStringNative(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte) {
  ATexte.clear();
  const TJSONValeur* valeur = Membre(AJSON, ANom);
  if (!valeur || valeur->Genre() != TJSONValeur::TGenre::Chaine) return false;
  ATexte = valeur->Texte();
  return true;
}

bool TJSONUtilitaire::GetString(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte, int32_t ATailleMax) {
  if (!GetStringNative(AJSON, ANom, ATexte)) return false;
  if (ATailleMax != 0) {
    // Breaks become LF before the cut so that each counts once and none is split: "a\r\nb" with a
    // maximum of 2 becomes "a\nb", then "a\n", and comes out as "a\r\n".
    ATexte = AjusterSautsDeLigne(ATexte, tlbsLF);
    const int32_t limite = ATailleMax == -1 ? TailleMaxParDefaut : ATailleMax;
    // A negative maximum other than -1 is brought to 0 and gives an empty text.
    if (ATexte.size() > limite) ATexte.truncate(std::max(limite, 0));
  }
  ATexte = AjusterSautsDeLigneParDefaut(ATexte);
  return true;
}

bool TJSONUtilitaire::GetStringBrute(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte) {
  ATexte.clear();
  const TJSONValeur* objet = nullptr;
  if (!GetObjet(AJSON, ANom, objet)) return false;
  // The result is ignored on purpose of the contract: an object that is not such a variable still
  // answers true, with the text GetVariable has cleared.
  GetVariable(objet, {}, TypeHttpChaineBrute, ATexte);
  return true;
}

bool TJSONUtilitaire::GetInteger(const TJSONValeur* AJSON, QStringView ANom, int32_t& AValeur) {
  AValeur = 0;
  const TJSONValeur* valeur = Membre(AJSON, ANom);
  if (!valeur || valeur->Genre() != TJSONValeur::TGenre::Nombre) return false;
  if (TryStrToInt(valeur->Texte(), AValeur)) return true;
  // Whatever a failed conversion left in the value, the caller gets 0.
  AValeur = 0;
  return false;
}

bool TJSONUtilitaire::GetCardinal(const TJSONValeur* AJSON, QStringView ANom, uint32_t& AValeur) {
  AValeur = 0;
  const TJSONValeur* valeur = Membre(AJSON, ANom);
  if (!valeur || valeur->Genre() != TJSONValeur::TGenre::Nombre) return false;
  int64_t lu = 0;
  if (!TryStrToInt64(valeur->Texte(), lu) || lu < 0) return false;
  // Only the low 32 bits are kept: 4294967297 gives 1 and the call still succeeds.
  AValeur = static_cast<uint32_t>(lu);
  return true;
}

bool TJSONUtilitaire::GetTypeVariable(const TJSONValeur* AVariable, uint8_t& AType) {
  AType = 0;
  uint32_t type = 0;
  if (!GetCardinal(AVariable, u"_T", type)) return false;
  // The cast comes before the range check, so a "_T" of 259 is read as 3 and accepted, while 28 is
  // refused; AType keeps the byte read even then.
  AType = static_cast<uint8_t>(type);
  return AType < NombreTypesHttpVariable;
}

const TJSONValeur* TJSONUtilitaire::GetValueVariable(const TJSONValeur* AVariable) {
  return AVariable ? AVariable->Membre(u"V") : nullptr;
}

bool TJSONUtilitaire::GetVariable(const TJSONValeur* AJSON, QStringView ANom, TypeHttpVariable AType,
                                  const TJSONValeur*& AValeur) {
  AValeur = nullptr;
  const TJSONValeur* variable = AJSON;
  // With an empty name AJSON is itself the variable, which lets GetStringBrute pass an object it
  // has already found.
  if (!ANom.isEmpty() && !GetObjet(AJSON, ANom, variable)) return false;
  if (!variable) return false;
  uint8_t type = 0;
  if (!GetTypeVariable(variable, type) || type != AType) return false;
  AValeur = GetValueVariable(variable);
  // A "V" holding the JSON literal null is a value like another and gives true; only a missing "V"
  // gives false.
  return AValeur != nullptr;
}

bool TJSONUtilitaire::GetVariable(const TJSONValeur* AJSON, QStringView ANom, TypeHttpVariable AType,
                                  QString& ATexte) {
  ATexte.clear();
  const TJSONValeur* valeur = nullptr;
  if (!GetVariable(AJSON, ANom, AType, valeur)) return false;
  // Objects, arrays, booleans and null carry no text, so they are refused rather than returned as
  // an empty success.
  if (valeur->Genre() != TJSONValeur::TGenre::Chaine && valeur->Genre() != TJSONValeur::TGenre::Nombre) return false;
  ATexte = valeur->Texte();
  return true;
}

// ---- Writing ----

void TJSONValeur::RemplacerPaire(const QString& ANom, std::unique_ptr<TJSONValeur> AValeur) {
  // All the pairs of that name go, duplicates included, so Membre can only find the new one. The
  // order changes: setting a to 3 in {"a":1,"b":2} gives {"b":2,"a":3}.
  std::erase_if(FPaires, [&](const TPaire& APaire) { return APaire.first == ANom; });
  FPaires.emplace_back(ANom, std::move(AValeur));
}

namespace {

void EcrireChaineJSON(const QString& ATexte, QString& ASortie) {
  ASortie += u'"';
  for (qsizetype i = 0; i < ATexte.size(); ++i) {
    const QChar caractere = ATexte[i];
    const char16_t c = caractere.unicode();
    // A surrogate out of a pair is written escaped, so that the text stays valid UTF-8 once encoded.
    const bool paire = caractere.isHighSurrogate() && i + 1 < ATexte.size() && ATexte[i + 1].isLowSurrogate();
    if (paire) {
      ASortie += caractere;
      // The increment consumes the second half of the pair, which would otherwise be seen as a
      // lone surrogate on the next turn.
      ASortie += ATexte[++i];
      continue;
    }
    switch (c) {
      case u'"': ASortie += u"\\\""; break;
      case u'\\': ASortie += u"\\\\"; break;
      case u'\n': ASortie += u"\\n"; break;
      case u'\r': ASortie += u"\\r"; break;
      case u'\t': ASortie += u"\\t"; break;
      case u'\b': ASortie += u"\\b"; break;
      case u'\f': ASortie += u"\\f"; break;
      default:
        if (c < 0x20 || caractere.isSurrogate())
          ASortie += QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0'));
        else
          ASortie += caractere;
    }
  }
  ASortie += u'"';
}

// Recursive: documents come from the reader, which bounds their depth, or from the writing operations.
void EcrireJSON(const TJSONValeur& AValeur, QString& ASortie) {
  using TGenre = TJSONValeur::TGenre;
  switch (AValeur.Genre()) {
    case TGenre::Objet: {
      ASortie += u'{';
      bool premier = true;
      for (const auto& [nom, valeur] : AValeur.Paires()) {
        if (!premier) ASortie += u',';
        premier = false;
        EcrireChaineJSON(nom, ASortie);
        ASortie += u':';
        // The child is dereferenced without a test: a pair must hold a value. The reader and
        // AddPair both refuse null ones.
        EcrireJSON(*valeur, ASortie);
      }
      ASortie += u'}';
      break;
    }
    case TGenre::Tableau: {
      ASortie += u'[';
      bool premier = true;
      for (const auto& element : AValeur.Elements()) {
        if (!premier) ASortie += u',';
        premier = false;
        EcrireJSON(*element, ASortie);
      }
      ASortie += u']';
      break;
    }
    case TGenre::Chaine: EcrireChaineJSON(AValeur.Texte(), ASortie); break;
    // The text goes back as it was read, so 1.50 stays 1.50 and a long number loses no digit.
    case TGenre::Nombre: ASortie += AValeur.Texte(); break;
    case TGenre::Vrai: ASortie += u"true"; break;
    case TGenre::Faux: ASortie += u"false"; break;
    case TGenre::Nul: ASortie += u"null"; break;
  }
}

}  // namespace

QString TJSONUtilitaire::ToStr(const TJSONValeur* AValeur) {
  QString texte;
  if (AValeur) EcrireJSON(*AValeur, texte);
  return texte;
}

TJSONValeur* TJSONUtilitaire::AddPair(TJSONValeur* AJSON, QStringView ANom, std::unique_ptr<TJSONValeur> AValeur) {
  // Control characters and blanks go from both ends, nothing else (a no-break space stays in the name).
  const QString nom = Trim(ANom);
  // The checks precede any change: a refused call leaves the tree as it was.
  if (!AValeur || !AJSON || nom.isEmpty() || AJSON->Genre() != TJSONValeur::TGenre::Objet) return nullptr;
  TJSONValeur* conteneur = AJSON;
  QStringList parties = DecouperChaine(nom, u".");
  const QString dernier = parties.takeLast();
  for (const QString& partie : parties) {
    TJSONValeur* suivant = conteneur->Membre(partie);
    if (!suivant || suivant->Genre() != TJSONValeur::TGenre::Objet) {
      // Whatever was under that name is lost: adding "a.b" to {"a":1} turns the 1 into an object
      // that holds b.
      conteneur->RemplacerPaire(partie, std::make_unique<TJSONValeur>(TJSONValeur::TGenre::Objet));
      // Looked up again because the container now owns the new object. Values are allocated one by
      // one, so this pointer stays valid when the vector of pairs grows.
      suivant = conteneur->Membre(partie);
    }
    conteneur = suivant;
  }
  conteneur->RemplacerPaire(dernier, std::move(AValeur));
  return conteneur;
}

TJSONValeur* TJSONUtilitaire::SetString(TJSONValeur* AJSON, QStringView ANom, const QString& ATexte) {
  // Breaks are stored as LF; GetString turns them back into CR LF on reading.
  return AddPair(AJSON, ANom, std::make_unique<TJSONValeur>(TJSONValeur::TGenre::Chaine, AjusterSautsDeLigne(ATexte, tlbsLF)));
}

TJSONValeur* TJSONUtilitaire::SetCardinal(TJSONValeur* AJSON, QStringView ANom, uint32_t AValeur) {
  return AddPair(AJSON, ANom, std::make_unique<TJSONValeur>(TJSONValeur::TGenre::Nombre, QString::number(AValeur)));
}

TJSONValeur* TJSONUtilitaire::AjouterTableau(TJSONValeur* AJSON, QStringView ANom,
                                             std::unique_ptr<TJSONValeur> ATableau) {
  // AddPair would answer null for a missing value; here a missing array is no failure and the
  // caller gets its object back.
  if (!ATableau) return AJSON;
  return AddPair(AJSON, ANom, std::move(ATableau));
}

std::unique_ptr<TJSONValeur> TJSONUtilitaire::CreerObjet(int32_t AGenre, const QString& ALibelle, int32_t APosition) {
  auto objet = std::make_unique<TJSONValeur>(TJSONValeur::TGenre::Objet);
  // Zero is a real value and is written; a negative number means that the member is left out.
  if (AGenre >= 0) SetCardinal(objet.get(), u"G", static_cast<uint32_t>(AGenre));
  if (!ALibelle.isEmpty()) SetString(objet.get(), u"L", ALibelle);
  if (APosition >= 0) SetCardinal(objet.get(), u"P", static_cast<uint32_t>(APosition));
  return objet;
}
