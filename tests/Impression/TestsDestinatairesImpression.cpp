// Recipients of printed letters: what makes two the same, their order, and text messages.

#include "Impression/DestinatairesImpression.h"
#include "Objets/TypeListe.h"

#include <gtest/gtest.h>

namespace {

// Fills recipient records by hand, then checks their reset, their equality and the order given by
// the comparer, with a list reporting whether it is still sorted. A second part drives the
// abstract recipient through a small subclass whose answers the test sets, following a text
// message from the recipient's consent to its number. Equality and comparer are checked on the
// same pair, since both must ignore the same fields.
TEST(DestinatairesImpression, UnDestinataireInitialiseEstVide) {
  TypeDestinataireImpressionCourrier d;
  d.FNom = "Durand";
  d.FNumeroRessource = 4;
  d.FChampsMaileva.Ville = "Lyon";
  d.Initialiser();
  EXPECT_EQ(d.FGenreIndividu, -1);
  EXPECT_TRUE(d.FNom.isEmpty());
  EXPECT_TRUE(d.FStrGenreDestinataireCustom.isEmpty());
  EXPECT_EQ(d.FNumeroRessource, 0u);
  EXPECT_EQ(d.FDestinatairePublipostage, nullptr);
  EXPECT_TRUE(d.FChampsMaileva.Ville.isEmpty());
  EXPECT_TRUE(d.FChampsMaileva.RectoVerso);
  EXPECT_EQ(d.FChampsMaileva.Affranchissement, TypeAffranchissementMailevaTalmeo::AMQZ_ECOPLI_GRAND_COMPTE);
}

TEST(DestinatairesImpression, LesChampsPostauxLeLibelleEtLaSourceNeComptentPas) {
  TypeDestinataireImpressionCourrier a, b;
  a.FNom = b.FNom = "Durand";
  a.FNumeroRessource = b.FNumeroRessource = 12;
  TypeDestinataireMaileva postal;
  postal.Ville = "Lyon";
  postal.CodePostal = "69001";
  a.SetChampsMaileva(postal);
  a.FStrGenreDestinataireCustom = "Tuteur";
  b.FInfoSourceImprimable.NumeroEleve = 9;
  EXPECT_EQ(a, b);
  EXPECT_EQ(TComparerObjetsParRefs<TypeDestinataireImpressionCourrier>::Comparer(a, b), 0);
  // The pair was equal just before, so this one flag accounts for the difference: unlike the
  // postal fields, it belongs to the identity.
  b.FEnvoyeParMail = true;
  EXPECT_NE(a, b);
}

// Fault: the default comparer ordered the records by their bytes, that is by where their texts lay in memory.
TEST(DestinatairesImpression, LOrdreDesDestinatairesSuitLeursChamps) {
  // The exact values -1, 0 and 1 are expected, not just a sign. In the fourth row "Aubert" comes
  // before "Zola", yet the result is 1 because genre 2 against 1 decides before the names are
  // looked at.
  struct TCas {
    int32_t GenreA;
    const char* NomA;
    int32_t GenreB;
    const char* NomB;
    int Attendu;
  };
  const TCas cas[] = {
      {0, "Martin", 0, "Durand", 1},
      {0, "Durand", 0, "Martin", -1},
      {1, "Aubert", 2, "Aubert", -1},
      {2, "Aubert", 1, "Zola", 1},
      {0, "Durand", 0, "Durand", 0},
  };
  for (const TCas& c : cas) {
    TypeDestinataireImpressionCourrier a, b;
    a.FGenreIndividu = c.GenreA;
    a.FNom = QString::fromUtf8(c.NomA);
    b.FGenreIndividu = c.GenreB;
    b.FNom = QString::fromUtf8(c.NomB);
    EXPECT_EQ(TComparerObjetsParRefs<TypeDestinataireImpressionCourrier>::Comparer(a, b), c.Attendu)
        << c.NomA << " " << c.NomB;
  }
  // A list appended in the order of the fields stays sorted, whatever the strings' addresses.
  TypeListe<TypeDestinataireImpressionCourrier> liste;
  for (const char* nom : {"Aubert", "Bernard", "Durand", "Martin"}) {
    TypeDestinataireImpressionCourrier d;
    d.FNom = QString::fromUtf8(nom);
    liste.Ajouter(d);
  }
  EXPECT_FALSE(liste.NonTrie());
}

class TDestinataireEssai : public TDestinataire {
 public:
  bool SMS = true;
  // Counts the requests for a prefix or number; mutable because the getters that raise it are
  // const.
  mutable int NumerosDemandes = 0;
  QString Indicatif = "33";
  QString Numero = "612345678";

  QString EMail() const override { return {}; }
  QString TelSMSIndicatif() const override {
    ++NumerosDemandes;
    return Indicatif;
  }
  QString TelSMSNumero() const override {
    ++NumerosDemandes;
    return Numero;
  }
  bool AccepteSMS() const override { return SMS; }
  QString Nom() const override { return "Essai"; }
  uint32_t DeterminerEtablissementLie() const override { return 0; }
  int32_t GenreDestinataireMessageConverti() const override { return 0; }
  int32_t GenreIndividuConverti() const override { return 0; }
  QString StrGenreDestinataire() const override { return {}; }
};

TEST(DestinatairesImpression, UnSMSNEstValideQuAccepteEtAvecUnNumero) {
  TDestinataireEssai d;
  EXPECT_TRUE(d.SMSValide());
  d.Numero = "0000";
  EXPECT_FALSE(d.SMSValide());
  d.SMS = false;
  d.NumerosDemandes = 0;
  // With a good number back in place, only the refused consent can make the message invalid, and
  // the zero count shows that the number is not even asked for.
  d.Numero = "612345678";
  EXPECT_FALSE(d.SMSValide());
  EXPECT_EQ(d.NumerosDemandes, 0);
  // The list starts with one entry, so finding it empty proves that the call cleared it and did
  // not merely add nothing.
  QList<TypeRefusDestinataire> refus{TypeRefusDestinataire()};
  EXPECT_FALSE(d.EstDestinataireRefuse(TypeCibleRapport::impCibleMaileva, refus));
  EXPECT_TRUE(refus.isEmpty());
  // Filled beforehand for the same reason: a failed request must wipe the old name, not leave it
  // to be read.
  TDestinataire::TypeInfosCible infos{"x", "y", 3};
  EXPECT_FALSE(d.TryGetInfosCible(infos));
  EXPECT_TRUE(infos.NomCible.isEmpty());
  EXPECT_TRUE(d.AccepteLettre());
  EXPECT_FALSE(d.AUnMotDePassePersonnalise());
}

}  // namespace
