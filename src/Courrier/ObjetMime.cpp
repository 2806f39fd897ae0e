#include "Courrier/ObjetMime.h"

#include <cctype>
#include <vector>

namespace {

const QString FinLigne = QStringLiteral("\r\n");
// "=?utf-8?Q?" and "?=".
constexpr int32_t TailleEnveloppeMot = 12;
const QByteArray DebutMotEncode = QByteArrayLiteral("=?utf-8?Q?");
const QByteArray FinMotEncode = QByteArrayLiteral("?=");

// Cuts a header line at each "; " into the line up to ";" and a tab-led rest; a "; " after a blank (French
// typography, "a ; b") stays.
void PlierEntete(const QString& ALigne, QStringList& ALignes) {
  qsizetype depart = 0;
  for (;;) {
    const qsizetype i = ALigne.indexOf(QStringLiteral("; "), depart);
    if (i < 0) break;
    if (i >= 2 && ALigne[i - 1] == u' ') {
      depart = i + 1;
      continue;
    }
    ALignes.append(ALigne.left(i + 1));
    PlierEntete(u'\t' + ALigne.mid(i + 2), ALignes);
    return;
  }
  ALignes.append(ALigne);
}

// Without the characters of code 32 or less at either end.
QString SansBlancsAuxBords(const QString& ATexte) {
  qsizetype debut = 0;
  qsizetype fin = ATexte.size();
  while (debut < fin && ATexte[debut].unicode() <= 32) ++debut;
  while (fin > debut && ATexte[fin - 1].unicode() <= 32) --fin;
  return ATexte.mid(debut, fin - debut);
}

bool EstBlanc(char AOctet) { return AOctet == ' ' || AOctet == '\t'; }

// The 67 characters written as they are in an encoded word.
bool EstLitteralQ(unsigned char AOctet) {
  return (AOctet >= '0' && AOctet <= '9') || (AOctet >= 'A' && AOctet <= 'Z') || (AOctet >= 'a' && AOctet <= 'z') ||
         AOctet == '!' || AOctet == '*' || AOctet == '+' || AOctet == '-' || AOctet == '/';
}

void AjouterHexa(QByteArray& ASortie, unsigned char AOctet) {
  static const char chiffres[] = "0123456789ABCDEF";
  ASortie.append('=');
  ASortie.append(chiffres[AOctet >> 4]);
  ASortie.append(chiffres[AOctet & 0x0F]);
}

void EncoderOctetQ(QByteArray& ASortie, unsigned char AOctet) {
  if (EstLitteralQ(AOctet)) ASortie.append(static_cast<char>(AOctet));
  else AjouterHexa(ASortie, AOctet);
}

// One of our own encoded words, as a display form already encoded brings it into its header line.
bool EstMotEncode(const QByteArray& AValeur) {
  if (!AValeur.startsWith(DebutMotEncode) || !AValeur.endsWith(FinMotEncode) ||
      AValeur.size() < DebutMotEncode.size() + FinMotEncode.size())
    return false;
  const qsizetype fin = AValeur.size() - FinMotEncode.size();
  for (qsizetype i = DebutMotEncode.size(); i < fin; ++i) {
    const auto octet = static_cast<unsigned char>(AValeur[i]);
    if (octet == '=') {
      if (i + 2 >= fin || !isxdigit(static_cast<unsigned char>(AValeur[i + 1])) ||
          !isxdigit(static_cast<unsigned char>(AValeur[i + 2])))
        return false;
      i += 2;
    } else if (!EstLitteralQ(octet)) {
      return false;
    }
  }
  return true;
}

struct TypeTrou {
  int32_t Debut;
  int32_t Fin;  // inclusive
};

using TypeChoix = std::vector<bool>;

// The maximal plain runs with an encoded piece just before and just after, in order.
std::vector<TypeTrou> Trous(const TypeChoix& AChoix) {
  std::vector<TypeTrou> trous;
  const int32_t n = static_cast<int32_t>(AChoix.size());
  int32_t i = 0;
  while (i < n) {
    if (AChoix[i]) {
      ++i;
      continue;
    }
    int32_t j = i;
    while (j + 1 < n && !AChoix[j + 1]) ++j;
    if (i > 0 && j + 1 < n) trous.push_back({i, j});
    i = j + 1;
  }
  return trous;
}

// What encoding a gap changes in the length of the line: the gap's pieces grow, two words become one.
int64_t Ecart(const TypeMorceauxEnteteMime& AMorceaux, const TypeTrou& ATrou) {
  int64_t ecart = -TailleEnveloppeMot;
  for (int32_t k = ATrou.Debut; k <= ATrou.Fin; ++k)
    ecart += AMorceaux[k].TailleValeurEncodee - AMorceaux[k].TailleValeur;
  return ecart;
}

bool TrouAvecGuillemet(const TypeMorceauxEnteteMime& AMorceaux, const TypeTrou& ATrou) {
  for (int32_t k = ATrou.Debut; k <= ATrou.Fin; ++k)
    if (AMorceaux[k].ContientUnGuillemet) return true;
  return false;
}

// Encodes a gap; a quote in it brings every quote and parenthesis of the line.
TypeChoix RemplirTrou(const TypeMorceauxEnteteMime& AMorceaux, TypeChoix AChoix, const TypeTrou& ATrou) {
  for (int32_t k = ATrou.Debut; k <= ATrou.Fin; ++k) AChoix[k] = true;
  if (TrouAvecGuillemet(AMorceaux, ATrou))
    for (int32_t k = 0; k < AMorceaux.size(); ++k)
      if (AMorceaux[k].ContientUnGuillemet || AMorceaux[k].ContientUneParenthese) AChoix[k] = true;
  return AChoix;
}

// The shortest length reachable from a choice. Gaps without a quote are independent: each one filled changes the
// length by its own gap. A gap with a quote closes the choice over the quotes and parentheses, after which no gap
// holds a quote; every later path from there is a set of independent gaps of that closed choice.
int64_t CoutMinimal(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoix& AChoix) {
  const std::vector<TypeTrou> trous = Trous(AChoix);
  const int64_t cout = TEncodageEnteteMime::Cout(AMorceaux, AChoix);
  int64_t sansFermeture = cout;
  std::vector<const TypeTrou*> avecGuillemet;
  for (const TypeTrou& trou : trous) {
    if (TrouAvecGuillemet(AMorceaux, trou)) avecGuillemet.push_back(&trou);
    else sansFermeture += std::min<int64_t>(0, Ecart(AMorceaux, trou));
  }
  int64_t meilleur = sansFermeture;
  for (const TypeTrou* trou : avecGuillemet)
    meilleur = std::min(meilleur, CoutMinimal(AMorceaux, RemplirTrou(AMorceaux, AChoix, *trou)));
  return meilleur;
}

}  // namespace

// --- TObjetMime

TObjetMime::TObjetMime(const QString& ATypeMedia, const QString& ACodage) {
  FEntetes.append(QStringLiteral("Content-Type: ") + ATypeMedia);
  if (!ACodage.isEmpty()) FEntetes.append(QStringLiteral("Content-Transfer-Encoding: ") + ACodage);
}

TObjetMime::~TObjetMime() { Vider(); }

void TObjetMime::Vider() { FSections.clear(); }

void TObjetMime::AjouterEntete(const QString& AEntete) { FEntetes.append(AEntete); }

TObjetMime* TObjetMime::AjouterSection(const QString& ATypeMedia, const QString& ACodage) {
  FSections.push_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
  return FSections.back().get();
}

void TObjetMime::RemplacerEntete(const QString& ANom, const QString& AEntete) {
  for (QString& entete : FEntetes)
    if (entete.startsWith(ANom)) {
      entete = AEntete;
      return;
    }
  FEntetes.append(AEntete);
}

QString TObjetMime::EnChaine(const QStringList& AEntetesSuplementaires, bool AConteneur) const {
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaine(AEntetesSuplementaires, AConteneur);
  QStringList lignes;
  if (AConteneur) lignes.append(QStringLiteral("MIME-Version: 1.0"));
  for (const QString& entete : FEntetes) PlierEntete(entete, lignes);
  // The mail's own lines are free text (a subject, a name): folded at "; ", a reader would join them with a tab
  // or lose the blank. Only the part's media lines, whose parameters ignore blanks, are folded.
  lignes.append(AEntetesSuplementaires);
  QString texte;
  for (const QString& ligne : lignes)
    texte += TEncodageEnteteMime::PlierLigne(TEncodageEnteteMime::EncoderEntete(ligne, false)) + FinLigne;
  if (FSections.empty()) return texte + FinLigne + SansBlancsAuxBords(FContenu) + FinLigne;
  if (AConteneur) texte += FinLigne + QStringLiteral("This is a multi-part message in MIME format.") + FinLigne;
  for (const auto& section : FSections)
    texte += FinLigne + QStringLiteral("--") + FSeparateur + FinLigne + section->EnChaine({}, false);
  return texte + FinLigne + QStringLiteral("--") + FSeparateur + QStringLiteral("--") + FinLigne;
}

QString TObjetMime::EncoderEnBase64(const QByteArray& AContenu) {
  const QByteArray base64 = AContenu.toBase64();
  QString texte;
  texte.reserve(base64.size() + base64.size() / 76 * 2);
  for (qsizetype i = 0; i < base64.size(); i += 76) {
    if (i > 0) texte += FinLigne;
    texte += QString::fromLatin1(base64.mid(i, 76));
  }
  return texte;
}

QString TObjetMime::EncoderEnQuotedPrintable(const QByteArray& AContenu) {
  QByteArray sortie;
  const QList<QByteArray> lignes = AContenu.split('\n');
  for (qsizetype l = 0; l < lignes.size(); ++l) {
    QByteArray ligne = lignes[l];
    if (ligne.endsWith('\r')) ligne.chop(1);
    if (l > 0) sortie.append("\r\n");
    qsizetype largeur = 0;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
      const auto octet = static_cast<unsigned char>(ligne[i]);
      QByteArray jeton;
      const bool dernier = i + 1 == ligne.size();
      if ((octet >= 33 && octet <= 126 && octet != '=') || ((octet == ' ' || octet == '\t') && !dernier))
        jeton.append(static_cast<char>(octet));
      else AjouterHexa(jeton, octet);
      // A soft line break keeps every line within 76 characters, its "=" included.
      if (largeur + jeton.size() > 75) {
        sortie.append("=\r\n");
        largeur = 0;
      }
      sortie.append(jeton);
      largeur += jeton.size();
    }
  }
  return QString::fromLatin1(sortie);
}

// --- TypeMorceauEnteteMime

TypeMorceauEnteteMime TypeMorceauEnteteMime::Create(const QByteArray& AUtf8, int32_t ADebut, int32_t AFin,
                                                    bool AGuillemetsAparies) {
  TypeMorceauEnteteMime morceau;
  morceau.Debut = ADebut;
  morceau.TailleValeur = AFin - ADebut;
  const auto* octets = reinterpret_cast<const unsigned char*>(AUtf8.constData());
  for (int32_t i = ADebut; i < AFin; ++i) {
    const unsigned char octet = octets[i];
    morceau.TailleValeurEncodee += EstLitteralQ(octet) ? 1 : 3;
    if (octet >= 0x80) morceau.ContientUnCaractereEtendu = true;
    if (AGuillemetsAparies && octet == '"') morceau.ContientUnGuillemet = true;
    if (AGuillemetsAparies && (octet == '(' || octet == ')')) morceau.ContientUneParenthese = true;
    if (octet == '=' && i + 1 < AFin && octets[i + 1] == '?') morceau.RessembleAUnMotEncode = true;
  }
  if (morceau.RessembleAUnMotEncode)
    morceau.RessembleAUnMotEncode = !EstMotEncode(AUtf8.mid(ADebut, morceau.TailleValeur));
  return morceau;
}

// --- TEncodageEnteteMime

QString TEncodageEnteteMime::EncoderEntete(const QString& AEntete, bool AGuillemetsAparies, bool ATexteLibre) {
  bool ascii = true;
  for (const QChar c : AEntete)
    if (c.unicode() >= 128) {
      ascii = false;
      break;
    }
  if (ascii && !AEntete.contains(QStringLiteral("=?"))) return AEntete;
  const QByteArray utf8 = AEntete.toUtf8();
  TypeMorceauxEnteteMime morceaux = Decouper(utf8, AGuillemetsAparies);
  // In free text nothing is ours already: what reads as one of our words is the writer's text, and is encoded.
  if (ATexteLibre)
    for (TypeMorceauEnteteMime& morceau : morceaux)
      if (QByteArrayView(utf8).sliced(morceau.Debut, morceau.TailleValeur).contains("=?"))
        morceau.RessembleAUnMotEncode = true;
  return Ecrire(utf8, morceaux, AmeliorerChoix(morceaux, ChoixInitial(morceaux)));
}

QString TEncodageEnteteMime::EncoderEnMots(const QString& ATexte) {
  if (ATexte.isEmpty()) return ATexte;
  const QByteArray utf8 = ATexte.toUtf8();
  const TypeMorceauxEnteteMime morceaux = Decouper(utf8, false);
  return Ecrire(utf8, morceaux, std::vector<bool>(static_cast<size_t>(morceaux.size()), true));
}

QString TEncodageEnteteMime::PlierLigne(const QString& ALigne) {
  constexpr qsizetype LargeurConseillee = 78;
  constexpr qsizetype LargeurMax = 998;
  const auto blanc = [](QChar c) { return c == u' ' || c == u'\t'; };
  if (ALigne.size() <= LargeurConseillee) return ALigne;
  // The value starts after the name and its colon, or after the blanks of a line already continued.
  qsizetype debutValeur = 0;
  if (!blanc(ALigne[0])) {
    const qsizetype deuxPoints = ALigne.indexOf(u':');
    debutValeur = deuxPoints < 0 ? 0 : deuxPoints + 1;
  }
  while (debutValeur < ALigne.size() && blanc(ALigne[debutValeur])) ++debutValeur;
  // The value's runs, blanks and others alternating.
  QList<QStringView> morceaux;
  for (qsizetype i = debutValeur; i < ALigne.size();) {
    qsizetype j = i + 1;
    while (j < ALigne.size() && blanc(ALigne[j]) == blanc(ALigne[i])) ++j;
    morceaux.append(QStringView(ALigne).sliced(i, j - i));
    i = j;
  }
  // Runs without a blank that no line could hold become encoded words; what precedes such a run on its line at
  // least: the name of the header for the first word, else one blank.
  std::vector<bool> aEncoder(static_cast<size_t>(morceaux.size()));
  for (qsizetype k = 0; k < morceaux.size(); ++k)
    aEncoder[k] = !blanc(morceaux[k].front()) && (k == 0 ? debutValeur : 1) + morceaux[k].size() > LargeurMax;
  const auto motEncode = [&](qsizetype k) {
    return k >= 0 && k < morceaux.size() && (aEncoder[k] || EstMotEncode(morceaux[k].toLatin1()));
  };
  QString ligne = ALigne.left(debutValeur);
  for (qsizetype k = 0; k < morceaux.size(); ++k) {
    if (!aEncoder[k]) {
      ligne += morceaux[k];
      continue;
    }
    // A reader drops the blanks between two encoded words: those of the text beside a new word go inside it too,
    // those before it when the word before is encoded, else those after it when the word after is one already.
    QString texte = morceaux[k].toString();
    if (motEncode(k - 2)) texte.prepend(morceaux[k - 1]);
    if (motEncode(k + 2) && !aEncoder[k + 2]) texte += morceaux[k + 1];
    ligne += EncoderEnMots(texte);
  }
  // Greedy folding: each line ends before the last blank that keeps it within the advised width, or, when its first
  // word is already wider, before the first blank after it.
  QString resultat;
  qsizetype debutLigne = 0;
  qsizetype dernierBlanc = -1;
  for (qsizetype i = debutValeur + 1; i <= ligne.size(); ++i) {
    const bool fin = i == ligne.size();
    if (!fin && !(blanc(ligne[i]) && !blanc(ligne[i - 1]))) continue;
    if (i - debutLigne > LargeurConseillee && dernierBlanc > debutLigne) {
      resultat += ligne.mid(debutLigne, dernierBlanc - debutLigne) + FinLigne;
      debutLigne = dernierBlanc;
    }
    if (!fin) dernierBlanc = i;
  }
  return resultat + ligne.mid(debutLigne);
}

TypeMorceauxEnteteMime TEncodageEnteteMime::Decouper(const QByteArray& AUtf8, bool AGuillemetsAparies) {
  TypeMorceauxEnteteMime morceaux;
  const auto taille = static_cast<int32_t>(AUtf8.size());
  int32_t debut = 0;
  while (debut < taille) {
    const bool blanc = EstBlanc(AUtf8[debut]);
    int32_t fin = debut + 1;
    while (fin < taille && EstBlanc(AUtf8[fin]) == blanc) ++fin;
    morceaux.append(TypeMorceauEnteteMime::Create(AUtf8, debut, fin, AGuillemetsAparies));
    debut = fin;
  }
  return morceaux;
}

std::vector<bool> TEncodageEnteteMime::ChoixInitial(const TypeMorceauxEnteteMime& AMorceaux) {
  std::vector<bool> choix(static_cast<size_t>(AMorceaux.size()));
  bool guillemet = false;
  for (qsizetype k = 0; k < AMorceaux.size(); ++k) {
    choix[k] = AMorceaux[k].ContientUnCaractereEtendu || AMorceaux[k].RessembleAUnMotEncode;
    guillemet = guillemet || (choix[k] && AMorceaux[k].ContientUnGuillemet);
  }
  if (guillemet)
    for (qsizetype k = 0; k < AMorceaux.size(); ++k)
      if (AMorceaux[k].ContientUnGuillemet || AMorceaux[k].ContientUneParenthese) choix[k] = true;
  return choix;
}

int64_t TEncodageEnteteMime::Cout(const TypeMorceauxEnteteMime& AMorceaux, const std::vector<bool>& AChoix) {
  int64_t cout = 0;
  for (qsizetype k = 0; k < AMorceaux.size(); ++k) {
    if (!AChoix[k]) cout += AMorceaux[k].TailleValeur;
    else {
      if (k == 0 || !AChoix[k - 1]) cout += TailleEnveloppeMot;
      cout += AMorceaux[k].TailleValeurEncodee;
    }
  }
  return cout;
}

// Walks down the tree of the exhaustive search without exploring it: from each choice, the first gap (in line
// order) whose subtree reaches the shortest length is the branch that search keeps, since it replaces its best
// only on a strictly shorter candidate.
std::vector<bool> TEncodageEnteteMime::AmeliorerChoix(const TypeMorceauxEnteteMime& AMorceaux,
                                                      std::vector<bool> AChoix) {
  for (;;) {
    const std::vector<TypeTrou> trous = Trous(AChoix);
    bool avecGuillemet = false;
    for (const TypeTrou& trou : trous) avecGuillemet = avecGuillemet || TrouAvecGuillemet(AMorceaux, trou);
    if (!avecGuillemet) {
      // Independent gaps: those that shorten the line, and those that keep its length up to the last of them.
      qsizetype dernierUtile = -1;
      std::vector<int64_t> ecarts;
      ecarts.reserve(trous.size());
      for (qsizetype t = 0; t < static_cast<qsizetype>(trous.size()); ++t) {
        ecarts.push_back(Ecart(AMorceaux, trous[t]));
        if (ecarts.back() < 0) dernierUtile = t;
      }
      for (qsizetype t = 0; t <= dernierUtile; ++t)
        if (ecarts[t] <= 0)
          for (int32_t k = trous[t].Debut; k <= trous[t].Fin; ++k) AChoix[k] = true;
      return AChoix;
    }
    const int64_t minimum = CoutMinimal(AMorceaux, AChoix);
    if (minimum >= Cout(AMorceaux, AChoix)) return AChoix;
    bool avance = false;
    for (const TypeTrou& trou : trous) {
      std::vector<bool> candidat = RemplirTrou(AMorceaux, AChoix, trou);
      if (CoutMinimal(AMorceaux, candidat) == minimum) {
        AChoix = std::move(candidat);
        avance = true;
        break;
      }
    }
    if (!avance) return AChoix;
  }
}

QString TEncodageEnteteMime::Ecrire(const QByteArray& AUtf8, const TypeMorceauxEnteteMime& AMorceaux,
                                   const std::vector<bool>& AChoix) {
  constexpr qsizetype charge = TailleMaxMotEncode - TailleEnveloppeMot;
  QByteArray sortie;
  sortie.reserve(AUtf8.size() * 3 + 16);
  const qsizetype n = AMorceaux.size();
  const auto* octets = reinterpret_cast<const unsigned char*>(AUtf8.constData());
  qsizetype k = 0;
  while (k < n) {
    if (!AChoix[k]) {
      sortie.append(AUtf8.constData() + AMorceaux[k].Debut, AMorceaux[k].TailleValeur);
      ++k;
      continue;
    }
    const int32_t debut = AMorceaux[k].Debut;
    while (k < n && AChoix[k]) ++k;
    const int32_t fin = AMorceaux[k - 1].Debut + AMorceaux[k - 1].TailleValeur;
    // One word while it fits; otherwise several, each ending after a blank of the text when the word holds one (a
    // reader that keeps the blank between two words would otherwise cut a word of the text in two), else between
    // two characters.
    QByteArray mot;
    qsizetype apresBlanc = 0;  // in mot, the end of its last blank; 0 when it holds none
    const auto terminerMot = [&](qsizetype ATaille) {
      sortie.append(DebutMotEncode).append(mot.constData(), ATaille).append(FinMotEncode).append(' ');
      mot.remove(0, ATaille);
      apresBlanc = 0;
    };
    for (int32_t i = debut; i < fin;) {
      int32_t finCaractere = i + 1;
      while (finCaractere < fin && (octets[finCaractere] & 0xC0) == 0x80) ++finCaractere;
      qsizetype tailleCaractere = 0;
      for (int32_t j = i; j < finCaractere; ++j) tailleCaractere += EstLitteralQ(octets[j]) ? 1 : 3;
      if (!mot.isEmpty() && mot.size() + tailleCaractere > charge && apresBlanc > 0) terminerMot(apresBlanc);
      if (!mot.isEmpty() && mot.size() + tailleCaractere > charge) terminerMot(mot.size());
      for (int32_t j = i; j < finCaractere; ++j) EncoderOctetQ(mot, octets[j]);
      if (EstBlanc(static_cast<char>(octets[i]))) apresBlanc = mot.size();
      i = finCaractere;
    }
    sortie.append(DebutMotEncode).append(mot).append(FinMotEncode);
  }
  return QString::fromLatin1(sortie);
}
