// The CAS server's record: its XML form, its addresses, its normalisation, and the profiles' labels.
#include "SecuriteEssai.h"
#include "Securite/Type_ParamAuthCas.h"

#include <cstdint>
#include <cstring>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// Gives the names in document order, so a test can check the first and last ones as well as their
// number.
QStringList ErreursEcrites(const TXmlEssai& AXml) {
  QStringList noms;
  for (const TNoeudXml& n : SelectionnerNoeuds(AXml.Racine(), u"ErreursAEnvoyer/TypeErreurCAS")) noms << n.Texte();
  return noms;
}

// Starts from a record on which Initialiser was not called, so a missing element shows the value
// that reading gives it. The root's name plays no part: the tests use both "Delegation" and "D".
TypeParamAuthCas Relu(const QString& ATexte) {
  const auto document = TXmlEssai::Lire(ATexte);
  TypeParamAuthCas param;
  param.LireDepuisNoeud(document->Racine());
  return param;
}

}  // namespace

TEST(ParamAuthCas, UnNouveauRecordEcritSesValeursParDefaut) {
  TypeParamAuthCas param;
  param.Initialiser();
  TXmlEssai xml;
  param.EcrireDansNoeud(xml.Racine());
  const TNoeudXml r = xml.Racine();
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"Version", {}), u"1"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"IDModeleConfig", {}), u"0"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"ConfigStandard", {}), u"true"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"LoginDirectToutLeTemps", {}), u"true"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"LoginDirectPasDeReponse", {}), u"false"_s);
  // An empty text alone would not tell an empty element from a missing one, so the element's
  // presence is checked as well.
  EXPECT_TRUE(NoeudExiste(r, u"UrlServeurCas"));
  EXPECT_TRUE(TXMLUtils::ValeurTexte(r, u"UrlServeurCas", {}).isEmpty());
  const QStringList erreurs = ErreursEcrites(xml);
  // The fatal check also protects first() and last(), which must not be called on an empty list.
  ASSERT_EQ(erreurs.size(), 13);
  EXPECT_EQ(erreurs.first(), u"eCAS_AucunTrouve_IdCAS_sansSAML"_s);
  EXPECT_EQ(erreurs.last(), u"eCAS_Plusieurs_IdMerlune"_s);
  // The set's bytes as they travel: member n is bit n.
  ASSERT_EQ(sizeof(TypeListeErreursAuthentification), 8u);
  uint64_t masque = 0;
  // Copies the set's raw bytes into an integer; the size check above ensures that exactly eight
  // bytes are there to copy.
  std::memcpy(&masque, &param.ErreursAEnvoyer, sizeof masque);
  // Bits 11 to 17 and 24 to 29 are set: 7 + 6 = 13 members, the same number as the names written
  // above. Renumbering the enumeration would change this mask.
  EXPECT_EQ(masque, 0x3F03F800u);
}

TEST(ParamAuthCas, EcritPuisReluDonneLeMemeRecord) {
  TypeParamAuthCas param;
  // Above 2147483647, the largest signed 32-bit value, so a signed conversion while writing or
  // reading would not give it back.
  param.IDModeleConfig = 4000000000u;
  param.ModelePersonnalisee = true;
  param.LoginDirect = true;
  param.DirectToutLeTemps = false;
  param.DirectPasDeReponse = true;
  // Reading gives true when this element is missing, so false comes back only if it was really
  // written.
  param.ConfigStandard = false;
  param.UrlLoginCas = u"https://cas.ent.fr/login"_s;
  param.UrlValidationCas = u"https://cas.ent.fr/serviceValidate"_s;
  param.UtiliserAttributLogin = true;
  param.AttributLogin = u"uid"_s;
  param.ActiverEMail = true;
  param.AdresseEMail = u"admin@college.fr"_s;
  param.ErreursAEnvoyer = {eCAS_TicketManquant, eCAS_ErreurFormatDateNaissance};
  TXmlEssai xml;
  param.EcrireDansNoeud(xml.Racine());
  // The identifier of a model is unsigned on both sides.
  EXPECT_EQ(Relu(xml.Texte()), param);
}

// The values for missing elements are not all those of a new record: LoginDirectToutLeTemps is
// true after Initialiser but false when the element is absent.
TEST(ParamAuthCas, LesElementsManquantsDonnentLesValeursDeLaLecture) {
  const TypeParamAuthCas param = Relu(u"<Delegation/>"_s);
  EXPECT_TRUE(param.ConfigStandard);
  EXPECT_FALSE(param.DirectToutLeTemps);
  EXPECT_EQ(param.ErreursAEnvoyer, ErreursAEnvoyerParDefaut());
  // A negative number and a text that is no number both read as 0; -3 does not wrap round to a
  // large unsigned value.
  EXPECT_EQ(Relu(u"<D><IDModeleConfig>-3</IDModeleConfig></D>"_s).IDModeleConfig, 0u);
  EXPECT_EQ(Relu(u"<D><IDModeleConfig>abc</IDModeleConfig></D>"_s).IDModeleConfig, 0u);
  // "1" is read as true, although the record itself writes "true".
  EXPECT_EQ(Relu(u"<D><LoginDirect>1</LoginDirect></D>"_s).LoginDirect, true);
}

// A list of errors written empty stays empty: mails switched off do not come back.
TEST(ParamAuthCas, UneListeDErreursVideEstRelueVide) {
  TypeParamAuthCas param;
  param.ErreursAEnvoyer.Vider();
  TXmlEssai xml;
  param.EcrireDansNoeud(xml.Racine());
  EXPECT_TRUE(Relu(xml.Texte()).ErreursAEnvoyer.EstVide());
  // A name that is not in the enumeration is passed over and the known one beside it is kept.
  const TypeParamAuthCas lu =
      Relu(u"<D><ErreursAEnvoyer><TypeErreurCAS>eCAS_TicketManquant</TypeErreurCAS>"
           "<TypeErreurCAS>pasUneErreur</TypeErreurCAS></ErreursAEnvoyer></D>"_s);
  EXPECT_EQ(lu.ErreursAEnvoyer, TypeListeErreursAuthentification{eCAS_TicketManquant});
  // With only unknown names the set ends up empty; the default set comes back only when the whole
  // ErreursAEnvoyer element is missing.
  EXPECT_TRUE(Relu(u"<D><ErreursAEnvoyer><TypeErreurCAS>inconnue</TypeErreurCAS></ErreursAEnvoyer></D>"_s)
                  .ErreursAEnvoyer.EstVide());
}

TEST(ParamAuthCas, AdressesDeLogin) {
  TypeParamAuthCas param;
  param.UrlServeurCas = u"https://cas.ent.fr/cas"_s;
  // The "/" is added to the service address before encoding, so it appears as the final %2F. The
  // colon stays as it is, while "/", "?" and "=" become %2F, %3F and %3D.
  EXPECT_EQ(param.GetUrlLogin(u"https://orq.college.fr/orq"_s, u"/"_s),
            u"https://cas.ent.fr/cas/login?service=https:%2F%2Forq.college.fr%2Forq%2F"_s);
  // A query keeps its parameters after the added "/".
  EXPECT_EQ(param.GetUrlLogin(u"https://orq.college.fr/orq?a=1"_s, u"/"_s),
            u"https://cas.ent.fr/cas/login?service=https:%2F%2Forq.college.fr%2Forq%2F%3Fa%3D1"_s);
  // In the standard layout both addresses are built from UrlServeurCas; without it they are empty,
  // not a bare "/login", and the record is not complete.
  param.UrlServeurCas.clear();
  EXPECT_TRUE(param.GetUrlLogin(u"https://orq.college.fr/orq"_s, u"/"_s).isEmpty());
  EXPECT_TRUE(param.GetUrlValidation(u"https://orq.college.fr/orq"_s, u"/"_s, u"/samlValidate?TARGET="_s, {}).isEmpty());
  EXPECT_FALSE(param.EstComplet());
  param.ConfigStandard = false;
  param.UrlLoginCas = u"https://sso.fr/connexion"_s;
  // In the custom layout the login address is used as given: only "?service=" and the encoded
  // service are added, with no "/login".
  EXPECT_EQ(param.GetUrlLogin(u"https://s"_s, u"/"_s), u"https://sso.fr/connexion?service=https:%2F%2Fs%2F"_s);
}

TEST(ParamAuthCas, AdressesDeValidation) {
  // One row: the configured address, and the result expected before a ticket is added.
  struct TCas {
    QString UrlValidation;
    QString Attendu;
  };
  const QString service = u"https:%2F%2Fs%2F"_s;
  // A known last segment is recognised in any case and rewritten in its usual spelling:
  // SERVICEVALIDATE becomes serviceValidate. It also chooses the parameter, TARGET for
  // samlValidate and service for the other two. An unknown ending such as "/valider" is kept and
  // gets the suffix passed by the caller.
  const TCas cas[] = {
      {u"https://sso.fr/cas/serviceValidate"_s, u"https://sso.fr/cas/serviceValidate?service="_s + service},
      {u"https://sso.fr/cas/SERVICEVALIDATE"_s, u"https://sso.fr/cas/serviceValidate?service="_s + service},
      {u"https://sso.fr/cas/SamlValidate"_s, u"https://sso.fr/cas/samlValidate?TARGET="_s + service},
      {u"https://sso.fr/cas/proxyValidate"_s, u"https://sso.fr/cas/proxyValidate?service="_s + service},
      {u"https://sso.fr/valider"_s, u"https://sso.fr/valider/samlValidate?TARGET="_s + service},
  };
  for (const TCas& c : cas) {
    // Names the row in a failure message, since all rows share the same assertions.
    SCOPED_TRACE(c.UrlValidation.toStdString());
    TypeParamAuthCas param;
    param.ConfigStandard = false;
    param.UrlValidationCas = c.UrlValidation;
    // With an empty ticket no "&ticket=" is added at all.
    EXPECT_EQ(param.GetUrlValidation(u"https://s"_s, u"/"_s, u"/samlValidate?TARGET="_s, {}), c.Attendu);
    // The ticket comes last.
    EXPECT_EQ(param.GetUrlValidation(u"https://s"_s, u"/"_s, u"/samlValidate?TARGET="_s, u"ST-1"_s),
              c.Attendu + u"&ticket=ST-1"_s);
  }
  TypeParamAuthCas standard;
  standard.UrlServeurCas = u"https://cas.fr"_s;
  EXPECT_EQ(standard.GetUrlValidation(u"https://s"_s, u"/"_s, u"/samlValidate?TARGET="_s, u"T"_s),
            u"https://cas.fr/samlValidate?TARGET="_s + service + u"&ticket=T"_s);
}

TEST(ParamAuthCas, CompletSelonLaDisposition) {
  TypeParamAuthCas param;
  param.ConfigStandard = false;
  param.UrlLoginCas = u"/login"_s;
  param.UrlValidationCas = u"https://sso.fr/serviceValidate"_s;
  // In the custom layout both addresses count, and a path without a server, such as "/login", is
  // not enough.
  EXPECT_FALSE(param.EstComplet());
  param.UrlLoginCas = u"https://sso.fr/login"_s;
  EXPECT_TRUE(param.EstComplet());
  param.UrlValidationCas = u"/samlValidate"_s;
  EXPECT_FALSE(param.EstComplet());
  param.ConfigStandard = true;
  param.UrlServeurCas = u"https://cas.fr"_s;
  // The standard layout looks only at UrlServeurCas: the record is complete although
  // UrlValidationCas still holds the path refused just above.
  EXPECT_TRUE(param.EstComplet());
}

TEST(ParamAuthCas, NormaliserRetireUnSeulSlash) {
  TypeParamAuthCas param;
  param.UrlServeurCas = u"https://cas.fr//"_s;
  param.UrlLoginCas = u"https://cas.fr/login/"_s;
  param.UrlValidationCas = u"https://cas.fr/v"_s;
  param.DirectToutLeTemps = false;
  EXPECT_TRUE(param.Normaliser());
  // One call takes away one final "/", so "//" leaves "/"; an address without one is unchanged.
  EXPECT_EQ(param.UrlServeurCas, u"https://cas.fr/"_s);
  EXPECT_EQ(param.UrlLoginCas, u"https://cas.fr/login"_s);
  EXPECT_EQ(param.UrlValidationCas, u"https://cas.fr/v"_s);
  // Normaliser also sets this field back to true, whatever the addresses hold.
  EXPECT_TRUE(param.DirectToutLeTemps);
  // UrlServeurCas still ended in "/" before this second call, yet the result is false; callers
  // must not read false as meaning that no final slash was present.
  EXPECT_FALSE(param.Normaliser());
}

TEST(ParamAuthCas, LibellesDesProfils) {
  const QString attendus[] = {u"Inconnu"_s, u"Enseignants"_s, u"Élèves"_s, u"Parents"_s,
                              u"Entreprise (Maîtres de stage)"_s, u"Académie (Inspecteurs pédagogiques)"_s,
                              u"Vie Scolaire ou Direction (Personnels)"_s, u"Appariteurs"_s};
  // The value of the enumeration is the index into attendus, so the table must keep the
  // enumeration's order and cover it to its end.
  for (int p = puInconnu; p <= puPersonnelsTechniques; ++p)
    EXPECT_EQ(LibelleProfil(static_cast<TypeProfilUtilisateur>(p)), attendus[p]);
  // 8 is one past the table's last index, 7; a value outside the enumeration gives an empty label.
  EXPECT_TRUE(LibelleProfil(static_cast<TypeProfilUtilisateur>(8)).isEmpty());
}
