/*
 * Checks the validation of e-mail addresses, alone and in lists, and the pairing of a name with an
 * address as a mail header writes it. The validation tests run table rows through the checker. The
 * others build pairs and look at their fields, their text form, their copies and the flat list
 * made from groups of recipients.
 */
#include "Texte/Coordonnees/NomEtAdresseEMail.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(AdresseMail, Acceptation) {
  // Accented letters and a quoted part before the "@" are accepted. Dots may neither double nor
  // stand at either end of a side, and there must be exactly one "@".
  const struct {
    const char* adresse;
    bool acceptee;
  } cas[] = {
      {"a@b.fr", true},
      {"prenom.nom@exemple.fr", true},
      {"élève@école.fr", true},
      {"x+y_z-w@sous.domaine.com", true},
      {"\"o'brien\"@exemple.ie", true},
      {"a@bfr", false},          // no dot after the "@"
      {"a..b@c.fr", false},
      {"a@c..fr", false},
      {".a@c.fr", false},
      {"a.@c.fr", false},
      {"a@.c.fr", false},
      {"a@c.fr.", false},
      {"a b@c.fr", false},
      {"a@b@c.fr", false},
      {"", false},
      {"@c.fr", false},
      // Line breaks and control characters would carry into a mail header.
      {"a@c.fr\n", false},
      {"a@c.fr\r\n", false},
      {"\na@c.fr", false},
      {"a@c.fr\nBcc: x@y.fr", false},
      {"a\x01z@c.fr", false},
      {"a@c.fr\x7f", false},
      {"a@c.fr\u0085", false},
      {"a@c.fr\t", false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TOutilsAdresseMail::EstCorrectementFormee(QString::fromUtf8(c.adresse)), c.acceptee) << c.adresse;
}

TEST(AdresseMail, Listes) {
  // An empty list is accepted although an empty address is not. The semicolon must stand between
  // two addresses, so a leading, trailing or doubled one is refused.
  const struct {
    const char* adresses;
    bool acceptees;
  } cas[] = {
      {"a@b.fr; c@d.fr", true}, {"", true},           {"  a@b.fr  ", true},     {"a@b.fr;", false},
      {"a@b.fr;;c@d.fr", false}, {"a@b.fr, c@d.fr", false}, {";a@b.fr", false}, {"a@b.fr; c@dfr", false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TOutilsAdresseMail::SontCorrectementFormees(QString::fromUtf8(c.adresses)), c.acceptees) << c.adresses;
  EXPECT_EQ(QString(OutilsAdresseMail_RS_AdresseMailIncorrecte), "Adresse e-mail est mal formée.");
  EXPECT_EQ(QString(OutilsAdresseMail_RS_AdressesMailIncorrectes), "Au moins une des adresses e-mail est mal formée.");
}

TEST(NomEtAdresseEMail, FormeEnTeteDeCourrier) {
  const TypeNomEtAdresseEMail nomme("Jean \"Le Grand\" <Dupont>", "jd@exemple.fr");
  // Quotes and angle brackets in the name become underscores, so the name cannot end its quoted
  // part or look like the address.
  EXPECT_EQ(nomme.Nom, "Jean _Le Grand_ _Dupont_");
  EXPECT_EQ(nomme.Adresse, "jd@exemple.fr");
  EXPECT_EQ(QString(nomme), "\"Jean _Le Grand_ _Dupont_\" <jd@exemple.fr>");
  EXPECT_EQ(QString(TypeNomEtAdresseEMail("", "jd@exemple.fr")), "jd@exemple.fr");
  // The address is kept as it was given.
  EXPECT_EQ(TypeNomEtAdresseEMail("x", "<a>@b.fr").Adresse, "<a>@b.fr");
}

TEST(NomEtAdresseEMail, CopieIndependante) {
  const TypeNomEtAdresseEMail original("Marie", "marie@exemple.fr");
  const TypeNomEtAdresseEMail copie = original.Dupliquer();
  EXPECT_EQ(copie.Nom, original.Nom);
  EXPECT_EQ(copie.Adresse, original.Adresse);
  // QString shares its buffer between plain copies, so different buffer addresses show that
  // Dupliquer copied the characters themselves.
  EXPECT_NE(copie.Nom.constData(), original.Nom.constData());
  EXPECT_NE(copie.Adresse.constData(), original.Adresse.constData());
}

TEST(NomEtAdresseEMail, DestinatairesDansLOrdre) {
  TypeDestinatairesEMail destinataires;
  destinataires[gdeDirect] = {TypeNomEtAdresseEMail("Direct", "d@exemple.fr")};
  destinataires[gdeEnCopieCachee] = {TypeNomEtAdresseEMail("", "c1@exemple.fr"),
                                     TypeNomEtAdresseEMail("Caché", "c2@exemple.fr")};
  // The groups are flattened in the order of their kind, then in the order given within each; the
  // kind itself is not kept in the result.
  EXPECT_EQ(DestinatairesEnChaines(destinataires),
            QStringList({"\"Direct\" <d@exemple.fr>", "c1@exemple.fr", "\"Caché\" <c2@exemple.fr>"}));
  EXPECT_EQ(NomsEtAdressesEnChaines({}), QStringList());
}

}  // namespace
