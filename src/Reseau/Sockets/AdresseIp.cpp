/*
 * Converts IP addresses between text and raw bytes, compares and steps them, and does the
 * arithmetic of ranges and prefix blocks. Parsing tries the dotted form, then hexadecimal groups,
 * and fills the caller's address only on success. Bits are counted from the top of the first byte:
 * a block comes from clearing or setting what follows its prefix, a range is cut into blocks by
 * walking up from its first address, and two block lists are merged by joining neighbours as
 * ranges, then cutting the union again.
 */
#include "Reseau/Sockets/AdresseIp.h"

#include <QStringList>

namespace {

// Bit 0 is the top bit of the first byte, so bit 9 is the second highest of a[1]; i must stay
// below 8 × size.
bool Bit(const TypeAdresseIp& a, int i) { return (static_cast<uint8_t>(a[i / 8]) >> (7 - i % 8)) & 1; }

// Every bit from the position given (0-based) on set (ou) or cleared.
TypeAdresseIp RemplirApres(TypeAdresseIp a, int position, bool ou) {
  for (int i = 0; i < a.size(); ++i) {
    const int debutOctet = i * 8;
    // Bytes wholly inside the prefix stay as they are. With position 20, bytes 0 and 1 are
    // skipped, byte 2 keeps 4 bits (mask 0xF0) and byte 3 none (mask 0).
    if (debutOctet + 8 <= position) continue;
    const int garder = position > debutOctet ? position - debutOctet : 0;
    const uint8_t masque = static_cast<uint8_t>(0xFF00 >> garder);  // 128, 192, … 254 for 1 to 7 bits
    uint8_t octet = static_cast<uint8_t>(a[i]);
    octet = ou ? static_cast<uint8_t>(octet | ~masque) : static_cast<uint8_t>(octet & masque);
    a[i] = static_cast<char>(octet);
  }
  return a;
}

bool ChiffresDecimaux(const QString& texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool LireIPv4(const QString& texte, TypeAdresseIp& adresse) {
  const QStringList parties = texte.split(u'.');
  if (parties.size() != 4) return false;
  TypeAdresseIp resultat(4, '\0');
  for (int i = 0; i < 4; ++i) {
    // Decimal digits only: no sign, blank or hexadecimal prefix.
    if (!ChiffresDecimaux(parties[i])) return false;
    bool ok = false;
    const uint valeur = parties[i].toUInt(&ok, 10);
    // ok is false for a number too large for uint. Leading zeros pass and stay decimal: "010"
    // reads as 10.
    if (!ok || valeur > 255) return false;
    resultat[i] = static_cast<char>(valeur);
  }
  adresse = resultat;
  return true;
}

bool LireGroupes(const QString& texte, QList<uint16_t>& groupes) {
  groupes.clear();
  // No text means no groups rather than an error, which lets either side of "::" be empty, as in
  // "::1".
  if (texte.isEmpty()) return true;
  for (const QString& groupe : texte.split(u':')) {
    // An empty group means a stray colon or a second "::"; four digits at most keep the value
    // within 16 bits.
    if (groupe.isEmpty() || groupe.size() > 4) return false;
    for (QChar c : groupe)
      if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    groupes.append(static_cast<uint16_t>(groupe.toUInt(nullptr, 16)));
  }
  return true;
}

bool LireIPv6(const QString& texte, TypeAdresseIp& adresse) {
  QList<uint16_t> avant, apres;
  const qsizetype double_ = texte.indexOf(u"::");
  if (double_ >= 0) {
    if (!LireGroupes(texte.left(double_), avant) || !LireGroupes(texte.mid(double_ + 2), apres)) return false;
    // "::" has to stand for at least two groups, so "1:2:3:4:5:6:7::" is refused. For "::1", seven
    // zeros fill avant before the 1 is appended.
    if (avant.size() > 6 || apres.size() > 6 - avant.size()) return false;
    while (avant.size() + apres.size() < 8) avant.append(0);
    avant += apres;
  } else {
    if (!LireGroupes(texte, avant) || avant.size() != 8) return false;
  }
  TypeAdresseIp resultat(16, '\0');
  for (int i = 0; i < 8; ++i) {
    resultat[2 * i] = static_cast<char>(avant[i] >> 8);
    resultat[2 * i + 1] = static_cast<char>(avant[i] & 0xFF);
  }
  adresse = resultat;
  return true;
}

}  // namespace

int ComparerAdressesIp(const TypeAdresseIp& a, const TypeAdresseIp& b) {
  if (a.size() != b.size()) return static_cast<int>(a.size() - b.size());
  for (qsizetype i = 0; i < a.size(); ++i) {
    // Where char is signed, 0x80 would sort below 0x7F without the casts.
    const int d = static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    if (d != 0) return d;
  }
  return 0;
}

QString AdresseIpVersChaine(const TypeAdresseIp& adresse, int format) {
  if (adresse.isEmpty()) return QString();
  if (adresse.size() == 4)
    return QStringLiteral("%1.%2.%3.%4")
        .arg(static_cast<uint8_t>(adresse[0]))
        .arg(static_cast<uint8_t>(adresse[1]))
        .arg(static_cast<uint8_t>(adresse[2]))
        .arg(static_cast<uint8_t>(adresse[3]));
  VerifierAdresseIPv6(adresse);
  uint16_t groupes[8];
  for (int i = 0; i < 8; ++i)
    groupes[i] = static_cast<uint16_t>((static_cast<uint8_t>(adresse[2 * i]) << 8) | static_cast<uint8_t>(adresse[2 * i + 1]));
  QStringList textes;
  for (uint16_t g : groupes)
    textes.append(format == 0 ? QStringLiteral("%1").arg(g, 4, 16, QLatin1Char('0')) : QString::number(g, 16));
  if (format == 0 || format == 1) return textes.join(u':');
  // Starting from length 1 leaves a lone zero group written as 0, and the strict comparison below
  // keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 gives "2001:db8::1:0:0:1".
  int meilleurDebut = -1, meilleureLongueur = 1;
  for (int i = 0; i < 8;) {
    if (groupes[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groupes[j] == 0) ++j;
    if (j - i > meilleureLongueur) {
      meilleurDebut = i;
      meilleureLongueur = j - i;
    }
    i = j;
  }
  if (meilleurDebut < 0) return textes.join(u':');
  return textes.mid(0, meilleurDebut).join(u':') + QStringLiteral("::") +
         textes.mid(meilleurDebut + meilleureLongueur).join(u':');
}

// Empty text succeeds with an empty address, so a caller that needs a real address must test for
// that itself.
bool EssayerChaineVersAdresseIp(const QString& texte, TypeAdresseIp& adresse) {
  if (texte.isEmpty()) {
    adresse.clear();
    return true;
  }
  return LireIPv4(texte, adresse) || LireIPv6(texte, adresse);
}

TypeAdresseIp ChaineVersAdresseIp(const QString& texte) {
  TypeAdresseIp adresse;
  if (!EssayerChaineVersAdresseIp(texte, adresse)) throw EConvertError(AdresseIp_RS_ChaineAdresseIpInvalide_S, {texte});
  return adresse;
}

QString BlocIpVersChaine(const TypeBlocIp& bloc, int format) {
  return AdresseIpVersChaine(bloc.Plage.Debut, format) + u'/' + QString::number(bloc.NombreBits);
}

void VerifierAdresseIPv4(const TypeAdresseIp& adresse) {
  if (adresse.size() != 4) throw Exception(AdresseIp_RS_AdresseIpInvalide);
}

void VerifierAdresseIPv6(const TypeAdresseIp& adresse) {
  if (adresse.size() != 16) throw Exception(AdresseIp_RS_AdresseIpInvalide);
}

bool IncrementerAdresseIp(const TypeAdresseIp& adresse, TypeAdresseIp& resultat) {
  TypeAdresseIp a = adresse;
  for (qsizetype i = a.size() - 1; i >= 0; --i) {
    const uint8_t octet = static_cast<uint8_t>(a[i]);
    a[i] = static_cast<char>(octet + 1);
    if (octet != 0xFF) {
      resultat = a;
      return true;
    }
  }
  return false;
}

bool DecrementerAdresseIp(const TypeAdresseIp& adresse, TypeAdresseIp& resultat) {
  TypeAdresseIp a = adresse;
  for (qsizetype i = a.size() - 1; i >= 0; --i) {
    const uint8_t octet = static_cast<uint8_t>(a[i]);
    a[i] = static_cast<char>(octet - 1);
    if (octet != 0) {
      resultat = a;
      return true;
    }
  }
  return false;
}

int32_t NombreBitsSignificatifs(const TypeAdresseIp& adresse) {
  for (int i = static_cast<int>(adresse.size()) * 8 - 1; i >= 0; --i)
    if (Bit(adresse, i)) return i + 1;
  return 0;
}

bool TypePlageIp::Fusionner(const TypePlageIp& autre) {
  if (Debut.size() != autre.Debut.size()) return false;
  // Relies on Debut not being after autre.Debut: a range ending no later than this one is then
  // contained in it.
  if (ComparerAdressesIp(Fin, autre.Fin) >= 0) return true;
  TypeAdresseIp suivante;
  if (ComparerAdressesIp(autre.Debut, Fin) <= 0 ||
      (IncrementerAdresseIp(Fin, suivante) && ComparerAdressesIp(autre.Debut, suivante) <= 0)) {
    Fin = autre.Fin;
    return true;
  }
  return false;
}

TypeBlocIp TypeBlocIp::Create(const TypeAdresseIp& adresse, int32_t nombreBits) {
  const int32_t maximum = static_cast<int32_t>(adresse.size()) * 8;
  if (nombreBits < 0 || nombreBits > maximum)
    throw EArgumentOutOfRangeException(AdresseIp_RS_SuffixeHorsBornes_DD, {nombreBits, maximum});
  TypeBlocIp bloc;
  bloc.Plage.Debut = RemplirApres(adresse, nombreBits, false);
  bloc.Plage.Fin = RemplirApres(adresse, nombreBits, true);
  bloc.NombreBits = nombreBits;
  return bloc;
}

bool EstDansBloc(const TypeBlocIp& bloc, const TypeAdresseIp& adresse) {
  const TypeAdresseIp& debut = bloc.Plage.Debut;
  if (adresse.size() != debut.size()) return false;
  // Only the prefix bits of Debut count, Fin is not read; the bound keeps Bit inside the array.
  // With 0 bits, every address of the same length matches.
  const int32_t bits = qMin<int32_t>(bloc.NombreBits, static_cast<int32_t>(debut.size()) * 8);
  for (int i = 0; i < bits; ++i)
    if (Bit(adresse, i) != Bit(debut, i)) return false;
  return true;
}

TypeBlocsIp PlageVersBlocs(const TypePlageIp& plage) {
  if (plage.Debut.size() != plage.Fin.size()) throw Exception(AdresseIp_RS_AdresseIpInvalide);
  const int total = static_cast<int>(plage.Fin.size()) * 8;
  TypeBlocsIp blocs;
  TypeAdresseIp cur = plage.Debut;
  for (;;) {
    int p = 0;
    while (p < total && Bit(cur, p) == Bit(plage.Fin, p)) ++p;
    if (p == total) {
      blocs.append(TypeBlocIp::Create(cur, total));
      return blocs;
    }
    if (Bit(cur, p)) throw Exception(AdresseIp_RS_PlageVide);  // Fin below cur at the first difference
    TypeBlocIp bloc;
    const int32_t t = NombreBitsSignificatifs(cur);
    // cur has a bit set after position p, so its own alignment limits the block. That block keeps
    // bit p at 0 and thus ends before Fin.
    if (t > p + 1) {
      bloc = TypeBlocIp::Create(cur, t);
    } else {
      // From bit p on, cur is all zeros. The whole block of prefix p fits only if it ends exactly
      // at Fin; otherwise its lower half is taken.
      bloc = TypeBlocIp::Create(cur, p);
      if (bloc.Plage.Fin == plage.Fin) {
        blocs.append(bloc);
        return blocs;
      }
      bloc = TypeBlocIp::Create(cur, p + 1);
    }
    blocs.append(bloc);
    // Cannot overflow, as the block just added ends below Fin.
    IncrementerAdresseIp(bloc.Plage.Fin, cur);
  }
}

TypeBlocsIp FusionnerBlocs(const TypeBlocsIp& existants, const TypeBlocsIp& nouveaux) {
  struct Entree {
    TypeBlocIp Bloc;
    bool Nouveau;
  };
  QList<Entree> liste;
  qsizetype i = 0, j = 0;
  while (i < existants.size() || j < nouveaux.size()) {
    // An ordered merge of the two lists; on equal first addresses the new block goes first.
    if (j < nouveaux.size() &&
        (i == existants.size() || ComparerAdressesIp(nouveaux[j].Plage.Debut, existants[i].Plage.Debut) <= 0))
      liste.append({nouveaux[j++], true});
    else
      liste.append({existants[i++], false});
  }
  qsizetype n = 0;
  while (n < liste.size()) {
    // Only neighbours from different lists start a union, so two touching blocks of one list stay
    // separate unless a block of the other list joins them.
    if (n + 1 >= liste.size() || liste[n].Nouveau == liste[n + 1].Nouveau) {
      ++n;
      continue;
    }
    TypePlageIp plage = liste[n].Bloc.Plage;
    qsizetype fin = n + 1;
    while (fin < liste.size() && plage.Fusionner(liste[fin].Bloc.Plage)) ++fin;
    if (fin == n + 1) {
      ++n;
      continue;
    }
    // Earlier blocks of the same list were passed over and may touch the grown range. With .0/26
    // and .64/26 existing and .128/25 new, the union starts at .64 and reaches back to .0, giving
    // one /24.
    qsizetype debut = n;
    while (debut > 0) {
      TypePlageIp precedente = liste[debut - 1].Bloc.Plage;
      if (!precedente.Fusionner(plage)) break;
      plage = precedente;
      --debut;
    }
    const bool origine = liste[debut].Nouveau;
    liste.remove(debut, fin - debut);
    const TypeBlocsIp blocs = PlageVersBlocs(plage);
    for (qsizetype k = 0; k < blocs.size(); ++k) liste.insert(debut + k, {blocs[k], origine});
    n = debut + blocs.size();
  }
  TypeBlocsIp resultat;
  for (const Entree& e : liste) resultat.append(e.Bloc);
  return resultat;
}
