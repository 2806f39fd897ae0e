/*
 * Exercises IP addresses kept as raw bytes, 4 for IPv4 and 16 for IPv6, with an empty value
 * accepted as no address. Text is parsed to bytes, bytes are written back in several forms, and
 * addresses are stepped, compared, grouped into blocks, and merged. Most tests walk a table of
 * inputs and expected results, streaming the input into the failure message so that the faulty row
 * can be found. Small helpers turn literals into addresses and blocks, and blocks back into text,
 * so that expectations stay readable. The tests share no state.
 */
#include "Reseau/Sockets/AdresseIp.h"

#include <gtest/gtest.h>

namespace {

// Goes through the throwing parser, so a mistyped literal in a table stops the test instead of
// being compared as an empty address.
TypeAdresseIp Ip(const char* texte) { return ChaineVersAdresseIp(QString::fromLatin1(texte)); }

// Keeps the order of the blocks, so comparing the texts also checks the order in which they were
// produced.
QStringList Textes(const TypeBlocsIp& blocs) {
  QStringList textes;
  for (const TypeBlocIp& bloc : blocs) textes.append(BlocIpVersChaine(bloc));
  return textes;
}

TypeBlocsIp Blocs(std::initializer_list<const char*> textes) {
  TypeBlocsIp blocs;
  for (const char* texte : textes) {
    const QString t = QString::fromLatin1(texte);
    const qsizetype barre = t.indexOf(u'/');
    blocs.append(TypeBlocIp::Create(ChaineVersAdresseIp(t.left(barre)), t.mid(barre + 1).toInt()));
  }
  return blocs;
}

}  // namespace

// IPv4 parts are decimal even with leading zeros: 010 gives 0a, not the octal 8. Exactly four
// parts from 0 to 255 are needed, without sign, space or hexadecimal prefix. In IPv6 a single "::"
// may stand for the missing groups, a group has at most four digits, and a dotted IPv4 tail is
// refused.
TEST(AdresseIp, LitLesFormesIPv4EtIPv6) {
  const struct {
    const char* Texte;
    const char* Hexa;  // nullptr: refused
  } cas[] = {
      {"192.168.001.010", "c0a8010a"},
      {"00.0.0.00", "00000000"},
      {"255.255.255.255", "ffffffff"},
      {"1.2.3", nullptr},
      {"1.2.3.256", nullptr},
      {"1.2..3", nullptr},
      {"1.2.3.-4", nullptr},
      {"1.2.3.$F", nullptr},
      {" 1.2.3.4", nullptr},
      {"::", "00000000000000000000000000000000"},
      {"2001:DB8::1", "20010db8000000000000000000000001"},
      {"1:2:3:4:5:6:7:8", "00010002000300040005000600070008"},
      {"::ffff:1", "000000000000000000000000ffff0001"},
      {"1::2::3", nullptr},
      {":::", nullptr},
      {"1:2:3:4:5:6:7", nullptr},
      {"12345::", nullptr},
      {"::ffff:1.2.3.4", nullptr},
      {"g::", nullptr},
  };
  for (const auto& c : cas) {
    TypeAdresseIp adresse;
    const bool lu = EssayerChaineVersAdresseIp(QString::fromLatin1(c.Texte), adresse);
    EXPECT_EQ(lu, c.Hexa != nullptr) << c.Texte;
    // The bytes are compared only when the text was both read and expected to be; a disagreement
    // was already reported just above.
    if (lu && c.Hexa) {
      EXPECT_EQ(adresse.toHex(), QByteArray(c.Hexa)) << c.Texte;
    }
  }
  // Starts non-empty to show that reading a null text succeeds and really clears the output.
  TypeAdresseIp vide("x");
  EXPECT_TRUE(EssayerChaineVersAdresseIp(QString(), vide));
  EXPECT_TRUE(vide.isEmpty());
}

TEST(AdresseIp, UnTexteIllisibleLeveUneErreurDeConversionQuiLeCite) {
  try {
    ChaineVersAdresseIp(QStringLiteral("1.2.3.256"));
    // Reached only when nothing was thrown. FAIL returns from the test rather than throwing, so
    // the handler below cannot swallow it.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("\"1.2.3.256\" n'est pas une adresse IP valide."));
  }
}

// Format 0 pads every group to four digits, 1 drops the leading zeros, and 2 also shortens the
// longest run of zero groups to "::". On a tie the first run wins, as in 2001:db8:0:0:1:0:0:1, and
// a lone zero group is written as 0. IPv4 parts lose their leading zeros.
TEST(AdresseIp, EcritLesTroisFormesIPv6) {
  const struct {
    const char* Texte;
    int Format;
    const char* Attendu;
  } cas[] = {
      {"2001:db8::1", 0, "2001:0db8:0000:0000:0000:0000:0000:0001"},
      {"2001:db8::1", 1, "2001:db8:0:0:0:0:0:1"},
      {"2001:db8::1", 2, "2001:db8::1"},
      {"2001:db8:0:0:1:0:0:1", 2, "2001:db8::1:0:0:1"},
      {"1:0:0:2:0:0:0:3", 2, "1:0:0:2::3"},
      {"0:1:2:3:4:5:6:0", 2, "0:1:2:3:4:5:6:0"},
      {"fe80::1:0:0:0", 2, "fe80::1:0:0:0"},
      {"::", 2, "::"},
      {"192.168.001.010", 2, "192.168.1.10"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(AdresseIpVersChaine(Ip(c.Texte), c.Format), QString::fromLatin1(c.Attendu)) << c.Texte;
  // An empty address is written as an empty text, but five bytes fit neither family and throw.
  EXPECT_EQ(AdresseIpVersChaine(TypeAdresseIp()), QString());
  EXPECT_THROW(AdresseIpVersChaine(TypeAdresseIp(5, '\0')), Exception);
  EXPECT_THROW(VerifierAdresseIPv4(TypeAdresseIp(16, '\0')), Exception);
  EXPECT_NO_THROW(VerifierAdresseIPv6(TypeAdresseIp(16, '\0')));
}

TEST(AdresseIp, ArithmetiqueEtComparaison) {
  TypeAdresseIp r;
  EXPECT_FALSE(IncrementerAdresseIp(Ip("255.255.255.255"), r));
  EXPECT_FALSE(IncrementerAdresseIp(TypeAdresseIp(), r));
  // ASSERT stops the test here, since the next line reads the result. The last byte overflows from
  // 255 to 0 and carries one into the third.
  ASSERT_TRUE(IncrementerAdresseIp(Ip("10.0.0.255"), r));
  EXPECT_EQ(r, Ip("10.0.1.0"));
  EXPECT_EQ(NombreBitsSignificatifs(Ip("192.168.1.0")), 24);
  EXPECT_EQ(NombreBitsSignificatifs(Ip("10.0.0.0")), 7);
  EXPECT_EQ(NombreBitsSignificatifs(Ip("0.0.0.0")), 0);
  // The family decides before the bytes do: any other order would put ff... after the zeros of
  // "::".
  EXPECT_LT(ComparerAdressesIp(Ip("255.255.255.255"), Ip("::")), 0);
  EXPECT_GT(ComparerAdressesIp(Ip("10.0.0.2"), Ip("10.0.0.1")), 0);
  EXPECT_EQ(ComparerAdressesIp(Ip("10.0.0.1"), Ip("10.0.0.1")), 0);
}

// One more and one less over all the bytes, IPv4 and IPv6, and the ends where neither is possible.
TEST(AdresseIp, UnDePlusEtUnDeMoins) {
  struct Cas {
    const char* Adresse;
    const char* Suivante;   // nullptr: no next address
    const char* Precedente; // nullptr: no previous address
  };
  const Cas cas[] = {
      {"10.0.0.1", "10.0.0.2", "10.0.0.0"},
      {"10.0.1.0", "10.0.1.1", "10.0.0.255"},
      {"10.0.0.255", "10.0.1.0", "10.0.0.254"},
      {"1.0.0.0", "1.0.0.1", "0.255.255.255"},
      {"0.0.0.0", "0.0.0.1", nullptr},
      {"0.0.0.1", "0.0.0.2", "0.0.0.0"},
      {"255.255.255.255", nullptr, "255.255.255.254"},
      {"::", "::1", nullptr},
      {"::1", "::2", "::"},
      {"2001:db8::", "2001:db8::1", "2001:db7:ffff:ffff:ffff:ffff:ffff:ffff"},
      {"2001:db8::ffff", "2001:db8::1:0", "2001:db8::fffe"},
      {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", nullptr, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Adresse);
    // A recognisable value placed in the output beforehand: when there is no next or previous
    // address, the call must return false and leave it untouched.
    const TypeAdresseIp marque = Ip("9.9.9.9");
    TypeAdresseIp suivante = marque;
    EXPECT_EQ(IncrementerAdresseIp(Ip(c.Adresse), suivante), c.Suivante != nullptr);
    EXPECT_EQ(suivante, c.Suivante ? Ip(c.Suivante) : marque);
    TypeAdresseIp precedente = marque;
    EXPECT_EQ(DecrementerAdresseIp(Ip(c.Adresse), precedente), c.Precedente != nullptr);
    EXPECT_EQ(precedente, c.Precedente ? Ip(c.Precedente) : marque);
  }
  TypeAdresseIp r = Ip("9.9.9.9");
  EXPECT_FALSE(DecrementerAdresseIp(TypeAdresseIp(), r));
  EXPECT_EQ(r, Ip("9.9.9.9"));
}

TEST(AdresseIp, BlocsEtAppartenance) {
  // The bits past the suffix are cleared for the start of the range and set for its end, so the
  // address given need not be the first of its block.
  const TypeBlocIp bloc = TypeBlocIp::Create(Ip("192.168.1.77"), 24);
  EXPECT_EQ(bloc.Plage.Debut, Ip("192.168.1.0"));
  EXPECT_EQ(bloc.Plage.Fin, Ip("192.168.1.255"));
  const TypeBlocIp tout = TypeBlocIp::Create(Ip("192.168.1.77"), 0);
  EXPECT_EQ(tout.Plage.Debut, Ip("0.0.0.0"));
  EXPECT_EQ(tout.Plage.Fin, Ip("255.255.255.255"));
  // The suffix cuts through the second byte: 11 bits keep its top three, so 255 becomes 224 at the
  // start, and filling the other five gives 255 again at the end.
  const TypeBlocIp partiel = TypeBlocIp::Create(Ip("10.255.0.0"), 11);
  EXPECT_EQ(BlocIpVersChaine(partiel), QStringLiteral("10.224.0.0/11"));
  EXPECT_EQ(partiel.Plage.Fin, Ip("10.255.255.255"));
  try {
    TypeBlocIp::Create(Ip("192.168.1.77"), 33);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Le suffixe /33 est hors bornes, sa valeur doit être comprise entre 0 et 32."));
  }
  EXPECT_TRUE(EstDansBloc(bloc, Ip("192.168.1.200")));
  EXPECT_FALSE(EstDansBloc(bloc, Ip("192.168.2.1")));
  EXPECT_FALSE(EstDansBloc(bloc, Ip("::")));
  // A default block contains the empty address, while an address of the other family is outside a
  // block whatever its bytes.
  EXPECT_TRUE(EstDansBloc(TypeBlocIp{}, TypeAdresseIp()));
}

// Expected covers given by python's ipaddress.summarize_address_range.
TEST(AdresseIp, UnePlageEstCouverteParLeMoinsDeBlocs) {
  const struct {
    const char* Debut;
    const char* Fin;
    QStringList Attendu;
  } cas[] = {
      {"10.0.0.5", "10.0.0.20",
       {"10.0.0.5/32", "10.0.0.6/31", "10.0.0.8/29", "10.0.0.16/30", "10.0.0.20/32"}},
      {"10.0.0.7", "10.0.0.7", {"10.0.0.7/32"}},
      {"::5", "::5", {"::5/128"}},
      {"0.0.0.0", "255.255.255.255", {"0.0.0.0/0"}},
      {"2001:db8::ffff", "2001:db8::1:3", {"2001:db8::ffff/128", "2001:db8::1:0/126"}},
      {"192.168.0.1", "192.168.3.254",
       {"192.168.0.1/32", "192.168.0.2/31", "192.168.0.4/30", "192.168.0.8/29", "192.168.0.16/28",
        "192.168.0.32/27", "192.168.0.64/26", "192.168.0.128/25", "192.168.1.0/24", "192.168.2.0/24",
        "192.168.3.0/25", "192.168.3.128/26", "192.168.3.192/27", "192.168.3.224/28", "192.168.3.240/29",
        "192.168.3.248/30", "192.168.3.252/31", "192.168.3.254/32"}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Textes(PlageVersBlocs({Ip(c.Debut), Ip(c.Fin)})), c.Attendu) << c.Debut << " " << c.Fin;
  try {
    // Bounds in the wrong order are an error, not an empty list.
    PlageVersBlocs({Ip("10.0.0.9"), Ip("10.0.0.8")});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Plage d'adresses IP vide."));
  }
}

TEST(AdresseIp, FusionDeDeuxListesDeBlocs) {
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"10.0.0.0/24"}), Blocs({"10.0.1.0/24"}))), QStringList{"10.0.0.0/23"});
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"10.0.0.0/24"}), Blocs({"10.0.2.0/24"}))),
            (QStringList{"10.0.0.0/24", "10.0.2.0/24"}));
  // A new block inside an existing one disappears in it.
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"10.0.0.0/16"}), Blocs({"10.0.5.0/24"}))), QStringList{"10.0.0.0/16"});
  // A new block joining two existing ones makes one range of the three.
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"10.0.0.0/24", "10.0.2.0/23"}), Blocs({"10.0.1.0/24"}))),
            (QStringList{"10.0.0.0/22"}));
  // Blocks of the same list are left as they are.
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"10.0.0.0/24", "10.0.1.0/24"}), {})), (QStringList{"10.0.0.0/24", "10.0.1.0/24"}));
  // IPv4 and IPv6 blocks never join.
  EXPECT_EQ(Textes(FusionnerBlocs(Blocs({"255.255.255.0/24"}), Blocs({"::/127"}))),
            (QStringList{"255.255.255.0/24", "::/127"}));
}
