// The readers of what a user types or pastes: a web or mail link before it goes to the desktop, a telephone
// number and its dialling code, e-mail addresses and their lists, a value shown through an edit mask, and the
// editing of a masked field, of a telephone field, of a number field and of a whole-number field driven by keys.
// The first byte chooses the reader; the rest is the text (UTF-8). A link handed on is always http, https or
// mailto and carries no control character nor space; a number keeps digits only; a mask leaves no character out;
// an edited text keeps its caret inside it, a telephone field its digits within the limit, and a second layout
// changes nothing; a number field's value is none or within its bounds and is what its text reads; a whole-number
// field shows nothing but an empty text, its marker or a 32-bit number as long as its bounds allow (a lone "-"
// while it is typed), and the number it shows is its value. A date typed in a date field, in any of the three
// orders, is a real date that reads back the same once written out; custom-colour lines fill at most sixteen
// slots, never with white nor twice the same colour, and write back sixteen lines that load the same slots. A
// multi-line field under a length limit never holds more than its limit, whatever is typed, selected and pasted,
// and its cuts never split a surrogate pair.

#include "CommunProduits/Affichage/Saisies/LimiteSaisieTexte.h"
#include "CommunProduits/Affichage/Calendriers/ModeleCalendrier.h"
#include "CommunProduits/Affichage/Couleurs/ModeleChoixCouleur.h"
#include "CommunProduits/Affichage/Saisies/SaisieNumerique.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/MasqueSaisie.h"
#include "Plateforme/Rognage.h"
#include "Texte/Liens.h"
#include "Texte/Coordonnees/NomEtAdresseEMail.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"
#include "Texte/SaisieEntier.h"
#include "Texte/Coordonnees/SaisieTelephone.h"
#include "Texte/Coordonnees/Telephone.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool QueDesChiffres(const QString& texte) {
  for (const QChar c : texte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

void Lien(const QString& texte) {
  const QString lien = LienOuvrable(texte);
  if (lien.isEmpty()) return;
  for (const QChar c : lien)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) std::abort();
  const QString schema = QUrl(lien).scheme();
  if (schema != u"http" && schema != u"https" && schema != u"mailto") std::abort();
  // What is handed on is handed on again unchanged.
  if (LienOuvrable(lien) != lien) std::abort();
}

void Telephone(const QString& texte) {
  const qsizetype milieu = texte.indexOf(u'|');
  const TypeTelephone telephone(texte.left(qMax<qsizetype>(milieu, 0)), texte.mid(milieu + 1));
  const QString numero = telephone.GetNumero();
  if (!QueDesChiffres(numero) || !QueDesChiffres(telephone.GetIndicatif()) ||
      numero.size() > TypeTelephone::NombreMaxChiffresNumero)
    std::abort();
  telephone.EstValide();
  if (ChiffresSeulement(telephone.NumeroFormate()) != numero) std::abort();
  telephone.IndicatifFormate();
  FormatMaskText(MasqueNumeroTelephone(), numero);
}

void Adresses(const QString& texte) {
  const bool toutes = TOutilsAdresseMail::SontCorrectementFormees(texte);
  bool chacune = true;
  for (const QString& adresse : texte.split(u';'))
    if (!TOutilsAdresseMail::EstCorrectementFormee(Trim(adresse))) chacune = false;
  if (!texte.isEmpty() && toutes != chacune) std::abort();
  const TypeNomEtAdresseEMail nom(texte.section(u'<', 0, 0), texte.section(u'<', 1));
  if (nom.Nom.contains(u'"') || nom.Nom.contains(u'<') || nom.Nom.contains(u'>')) std::abort();
  DestinatairesEnChaines({TypeNomsEtAdressesEMail{nom, nom.Dupliquer()}, {}, {nom}});
}

void Masque(const QString& texte) {
  const qsizetype milieu = texte.indexOf(u'|');
  const QString valeur = texte.mid(milieu + 1);
  const QString affiche = FormatMaskText(texte.left(qMax<qsizetype>(milieu, 0)), valeur);
  // Every character of the value that has no letter case is shown.
  for (const QChar c : valeur)
    if (c.toUpper() == c && c.toLower() == c && !affiche.contains(c)) std::abort();
}

// Keys after the "|": U+0001 moves the caret to the next character's code, U+0008 is Backspace, U+007F Delete,
// U+0002 pastes the rest of the text; anything else is typed.
template <typename Action>
void Touches(const QString& ATouches, Action&& AAction) {
  for (qsizetype i = 0; i < ATouches.size(); ++i) {
    const char16_t c = ATouches[i].unicode();
    if (c == 1 && i + 1 < ATouches.size()) {
      AAction(c, ATouches.mid(++i, 1));
    } else if (c == 2) {
      AAction(c, ATouches.mid(i + 1));
      return;
    } else {
      AAction(c, QString());
    }
  }
}

void EditionMasque(const QString& texte) {
  const qsizetype milieu = texte.indexOf(u'|');
  TEditeurMasque editeur(texte.left(qMax<qsizetype>(milieu, 0)));
  const qsizetype longueur = editeur.Texte().size();
  int32_t curseur = 0;
  Touches(texte.mid(milieu + 1), [&](char16_t c, const QString& reste) {
    if (c == 1)
      curseur = reste.isEmpty() ? 0 : static_cast<int32_t>(reste[0].unicode() % (longueur + 2)) - 1;
    else if (c == 2)
      editeur.Coller(reste, curseur);
    else if (c == 8)
      editeur.EffacerAvant(curseur);
    else if (c == 0x7F)
      editeur.EffacerApres(curseur);
    else
      editeur.Saisir(QChar(c), curseur);
    if (editeur.Texte().size() != longueur) std::abort();
    if (c != 1 && (curseur < -1 || curseur > longueur)) std::abort();
  });
  editeur.SetValeur(editeur.Valeur());
  if (editeur.Texte().size() != longueur) std::abort();
}

void EditionTelephone(const QString& texte) {
  const QString modele = QStringLiteral("99 99 99 99 99 99");
  QString numero;
  int32_t curseur = 0;
  Touches(texte, [&](char16_t c, const QString& reste) {
    if (c == 1) {
      curseur = reste.isEmpty() ? 0 : static_cast<int32_t>(reste[0].unicode() % (numero.size() + 1));
      return;
    }
    const int32_t debut = curseur / 2;
    const int32_t longueur = (c % 3 == 0) ? curseur - debut : 0;
    if (c == 2)
      CollerTelephone(numero, curseur, debut, longueur, reste, modele, 12);
    else if (c == 8 || c == 0x7F)
      EffacerTelephone(numero, curseur, debut, longueur, c == 8, reste.size() % 2, modele, 12);
    else
      SaisirTelephone(numero, curseur, curseur, 0, QChar(c), modele, 12);
    if (curseur < 0 || curseur > numero.size()) std::abort();
    if (NombreChiffres(numero, static_cast<int32_t>(numero.size())) > 12) std::abort();
    for (const QChar n : numero)
      if (n != u' ' && (n < u'0' || n > u'9')) std::abort();
    if (DisposerTelephone(numero, modele, 12) != numero) std::abort();
  });
}

// The value answered is within the bounds, and the value kept is none or what the text reads.
void VerifierNumerique(const TModeleNumerique& AModele, const QString& ATexte, int32_t ACurseur) {
  if (ACurseur < 0 || ACurseur > ATexte.size()) std::abort();
  const double valeur = AModele.Value();
  if (std::isnan(valeur)) std::abort();
  if (!AModele.SansBornes() && (valeur < AModele.MinValue() || valeur > AModele.Plafond()))
    std::abort();
  if (std::isnan(AModele.Valeur())) return;
  double lu = 0;
  if (!AModele.EssayerLireValeur(ATexte, lu) || lu != AModele.Valeur()) std::abort();
}

// The first character sets the kind, the decimals and the bounds, the second the caret; the rest is typed, a
// U+0001 followed by a character moving the caret, a U+0002 applying a value made of the next four characters
// and U+0003 to U+0006 stepping the value as the Up, Down, Page Up and Page Down keys do.
void EditionNumerique(const QString& texte) {
  if (texte.size() < 2) return;
  const char16_t reglage = texte[0].unicode();
  TModeleNumerique modele(TSeparateursLocale{});
  modele.SetValueType(static_cast<TypeValueType>(reglage % 4));
  modele.SetDecimal((reglage / 4) % 16);
  static constexpr double Bornes[][2] = {{0, 0}, {0, 100}, {-50, 50}, {0, 99.5}, {-1e12, 1e12}, {5, 0}};
  const auto& bornes = Bornes[(reglage / 64) % 6];
  modele.SetMinValue(bornes[0]);
  if (modele.ValueType() != TypeValueType::vtTime) modele.SetMaxValue(bornes[1]);
  QString t;
  int32_t c = 0;
  const auto normaliser = [&] {
    const TSaisieNormalisee n = modele.Normaliser(t, c);
    t = n.Texte;
    c = n.Curseur;
    if (n.LongueurSelection < 0 || c + n.LongueurSelection > t.size()) std::abort();
    VerifierNumerique(modele, t, c);
    // A rewritten text is rewritten no further.
    TModeleNumerique copie = modele;
    if (copie.Normaliser(t, c).Texte != t) std::abort();
  };
  const auto appliquer = [&](double x) {
    TInputErrors erreurs;
    t = modele.AppliquerValeur(x, erreurs);
    c = std::min<int32_t>(c, static_cast<int32_t>(t.size()));
    VerifierNumerique(modele, t, c);
  };
  c = texte[1].unicode() % 8;
  for (qsizetype i = 2; i < texte.size(); ++i) {
    const char16_t code = texte[i].unicode();
    if (code == 1 && i + 1 < texte.size()) {
      c = static_cast<int32_t>(texte[++i].unicode() % (t.size() + 1));
      continue;
    }
    if (code == 2 && i + 4 < texte.size()) {
      uint64_t bits = 0;
      for (int k = 1; k <= 4; ++k) bits = (bits << 16) | texte[i + k].unicode();
      i += 4;
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      appliquer(x);
      continue;
    }
    if (code >= 3 && code <= 6) {
      double v = 0;
      if (!modele.EssayerLireValeur(t, v)) continue;
      const double pas = (code >= 5 ? 10 : 1) * modele.Pas(t, c);
      appliquer(modele.Borner(code % 2 == 1 ? modele.Monter(v, pas) : modele.Descendre(v, pas)));
      continue;
    }
    const TToucheNumerique r = modele.Touche(t, c, c, QChar(code));
    switch (r.Effet) {
      case TToucheNumerique::Action::Laisser:
        if (code == 8) {
          if (c > 0) t.remove(--c, 1);
        } else if (QChar(code).isPrint()) {
          t.insert(c++, QChar(code));
        }
        break;
      case TToucheNumerique::Action::Remplacer: t.insert(c++, r.Caractere); break;
      case TToucheNumerique::Action::Consommer:
        if (r.TexteModifie) t = r.Texte;
        if (r.Curseur >= 0) c = std::min<int32_t>(r.Curseur, static_cast<int32_t>(t.size()));
        if (!r.TexteModifie) continue;
        break;
    }
    normaliser();
  }
}

// The bounds come from the first character, the sign and the empty text from the second; U+0003 selects all.
void EditionEntier(const QString& texte) {
  static constexpr int32_t bornes[][2] = {{0, 0}, {1, 65535}, {-50, 100}, {-2147483647 - 1, 2147483647},
                                          {-9, -1}, {10, 20}, {-100, 5}, {0, 9}};
  if (texte.size() < 2) return;
  TReglesSaisieEntier regles;
  const auto& b = bornes[texte[0].unicode() % 8];
  regles.SetBornes(texte[1].unicode() & 1, b[0], b[1]);
  regles.VideAutorise = texte[1].unicode() & 2;
  int32_t valeur = regles.AvecBornes() ? b[0] : 0;
  QString champ = (texte[1].unicode() & 4) ? regles.TexteIndefini : QString::number(valeur);
  int32_t curseur = static_cast<int32_t>(champ.size());
  int32_t selection = 0;
  const auto verifier = [&](bool AFinal) {
    if (champ.isEmpty() || regles.EstIndefini(champ) || (!AFinal && champ == u"-")) return;
    const std::optional<int32_t> nombre = TReglesSaisieEntier::Valeur(champ);
    if (!nombre || *nombre != valeur || !regles.LongueurValide(champ)) std::abort();
  };
  const auto changer = [&](QString ANouveau) {
    champ = std::move(ANouveau);
    if (const std::optional<QString> correction = regles.Corriger(champ, valeur)) champ = *correction;
    curseur = std::min<int32_t>(curseur, static_cast<int32_t>(champ.size()));
    selection = 0;
  };
  Touches(texte.mid(2), [&](char16_t c, const QString& reste) {
    const int32_t longueur = static_cast<int32_t>(champ.size());
    if (c == 1) {
      const int32_t code = reste.isEmpty() ? 0 : reste[0].unicode();
      curseur = code % (longueur + 1);
      selection = (code / (longueur + 1)) % (longueur - curseur + 1);
    } else if (c == 3) {
      curseur = 0;
      selection = longueur;
    } else if (c == 2) {
      QString nouveau = champ;
      nouveau.remove(curseur, selection);
      nouveau.insert(curseur, reste);
      curseur += static_cast<int32_t>(reste.size());
      changer(nouveau);
    } else if (c == 8 || c == 0x7F) {
      QString nouveau = champ;
      if (selection > 0)
        nouveau.remove(curseur, selection);
      else if (c == 8 && curseur > 0)
        nouveau.remove(--curseur, 1);
      else if (c == 0x7F && curseur < longueur)
        nouveau.remove(curseur, 1);
      changer(nouveau);
    } else if (regles.FrappeAcceptee(QChar(c), champ, curseur, selection)) {
      if (regles.EstIndefini(champ)) {
        curseur = 0;
        selection = longueur;
      }
      const QString nouveau = TReglesSaisieEntier::TexteApresFrappe(champ, QChar(c), curseur, selection);
      ++curseur;
      changer(nouveau);
      // An accepted keystroke is never corrected away.
      if (champ != nouveau) std::abort();
    }
    verifier(false);
  });
  // Leaving the field writes its value out.
  if (!regles.EstIndefini(champ)) champ = QString::number(valeur);
  verifier(true);
}

// The first character picks the order of the date pattern and the separator, the rest is the text typed.
void DateTapee(const QString& texte) {
  if (texte.isEmpty()) return;
  static const QString formats[] = {QStringLiteral("dd/mm/yyyy"), QStringLiteral("mm/dd/yyyy"),
                                    QStringLiteral("yyyy/mm/dd")};
  const char16_t reglage = texte[0].unicode();
  const QString& format = formats[reglage % 3];
  TFormatSettings reglages;
  reglages.DateSeparator = (reglage / 3) % 2 ? u'.' : u'/';
  TDateTime date = 0;
  if (!LireDateSelonFormat(texte.mid(1), format, reglages.DateSeparator, date, 2025)) return;
  int a, m, j;
  DecodeDate(date, a, m, j);
  TDateTime verifiee = 0;
  if (!TryEncodeDate(a, m, j, verifiee) || verifiee != date) std::abort();
  TDateTime relue = 0;
  const QString ecrite = FormatDateTime(format, date, reglages);
  if (!LireDateSelonFormat(ecrite, format, reglages.DateSeparator, relue, 2025) || relue != date)
    std::abort();
}

void CouleursPersonnalisees(const QString& texte) {
  const QStringList lignes = texte.split(u'\n');
  const TypeCouleursPersonnalisees couleurs = ChargerCouleursPersonnalisees(lignes);
  bool libre = false;
  for (size_t i = 0; i < couleurs.size(); ++i) {
    if (couleurs[i] == clWhite) {
      libre = true;
      continue;
    }
    // Slots fill in order, each colour once.
    if (libre || std::find(couleurs.begin(), couleurs.begin() + i, couleurs[i]) != couleurs.begin() + i) std::abort();
  }
  const QStringList ecrites = LignesCouleursPersonnalisees(couleurs);
  if (ecrites.size() != NombreCouleursPersonnalisees || ChargerCouleursPersonnalisees(ecrites) != couleurs)
    std::abort();
  for (const QString& ligne : lignes) LireHexaCouleur(ligne);
}

// A prefix of ASource that keeps its pairs whole and its breaks as single LF.
void VerifierPrefixeLimite(const QString& ACoupe, const QString& ASource) {
  if (!ASource.startsWith(ACoupe) || ACoupe.contains(u'\r')) std::abort();
  const qsizetype n = ACoupe.size();
  if (n > 0 && n < ASource.size() && ASource[n - 1].isHighSurrogate() && ASource[n].isLowSurrogate()) std::abort();
}

// The first character sets the limit (0: none); then keys as Touches reads them, U+0001 followed by a character
// choosing the selection.
void CollageLimite(const QString& texte) {
  if (texte.isEmpty()) return;
  const int32_t limite = texte[0].unicode() % 24;
  // The cut a text given by the program gets at the limit.
  const QString lignes = SautsDeParagrapheLF(texte);
  const QString coupe = CouperALaLimite(lignes, limite);
  VerifierPrefixeLimite(coupe, lignes);
  if (limite > 0 && coupe.size() > limite) std::abort();
  QString champ;
  int32_t debut = 0;
  int32_t longueur = 0;
  Touches(texte.mid(1), [&](char16_t c, const QString& reste) {
    const int32_t taille = static_cast<int32_t>(champ.size());
    if (c == 1) {
      const int32_t code = reste.isEmpty() ? 0 : reste[0].unicode();
      debut = code % (taille + 1);
      longueur = (code / (taille + 1)) % (taille - debut + 1);
      return;
    }
    QString insere;
    if (c == 2) {
      const TCollageLimite collage = TexteAColler(reste, taille, longueur, limite);
      VerifierPrefixeLimite(collage.Texte, SautsDeParagrapheLF(reste));
      if (collage.Tronque != (collage.Texte != SautsDeParagrapheLF(reste))) std::abort();
      insere = collage.Texte;
    } else if (limite <= 0 || longueur > 0 || taille < limite) {
      insere = QString(QChar(c));
    }
    champ.replace(debut, longueur, insere);
    debut = std::min<int32_t>(debut + static_cast<int32_t>(insere.size()), static_cast<int32_t>(champ.size()));
    longueur = 0;
    if (limite > 0 && champ.size() > limite) std::abort();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  switch (donnees[0] % 11) {
    case 0: Lien(texte); break;
    case 1: Telephone(texte); break;
    case 2: Adresses(texte); break;
    case 3: Masque(texte); break;
    case 4: EditionMasque(texte); break;
    case 5: EditionTelephone(texte); break;
    case 6: EditionNumerique(texte); break;
    case 7: EditionEntier(texte); break;
    case 8: DateTapee(texte); break;
    case 9: CouleursPersonnalisees(texte); break;
    default: CollageLimite(texte); break;
  }
  return 0;
}
