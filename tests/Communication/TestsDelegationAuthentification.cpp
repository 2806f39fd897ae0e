// The delegation records: their exact bytes, the classes they come back as, and the reading of forged ones.

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// As the console's start-up declares them: the records arrive as objects of their class.
void DeclarerDelegationsEssai() {
  // The tests that read records back call this first, because a written record starts with its
  // class name and is rebuilt from it. The test that only builds an object in memory does without
  // it.
  TDelegationCASAS::DeclarerMetaInfoClasse();
  TDelegationWsFedAS::DeclarerMetaInfoClasse();
  TDelegationSamlAS::DeclarerMetaInfoClasse();
  TDelegationEduConnectAS::DeclarerMetaInfoClasse();
  TDelegationOidcAS::DeclarerMetaInfoClasse();
}

// A binary formatter over a byte array of its own.
struct TFluxDelegation {
  // The order of the three members matters: the buffer keeps the address of the byte array and the
  // formatter keeps that of the buffer, so each is built after what it points to and destroyed
  // before it.
  QByteArray FOctets;
  QBuffer Tampon{&FOctets};
  std::unique_ptr<TBinaryFormatter> Formateur;

  explicit TFluxDelegation(const QByteArray& octets = {}) : FOctets(octets) {
    // Opening for reading and writing does not truncate and starts at position 0, so the same
    // struct reads the octets it was given or, built without any, collects what is written.
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &Tampon, false);
  }
  IFormatter* Interface() { return Formateur->CommeIFormatter(); }
  // Synchronises the formatter before the array is looked at. The reference is to a member, so the
  // helpers below return a copy of it before their local stream goes away.
  const QByteArray& Octets() {
    Formateur->Synchroniser();
    return FOctets;
  }
};

// Four bytes, lowest first: 1000 gives E8 03 00 00. The value goes through an unsigned type before
// the shifts, so -1 gives FF FF FF FF.
QByteArray EntierDelegation(int32_t valeur) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<char>((static_cast<uint32_t>(valeur) >> (8 * i)) & 0xFF);
  return octets;
}
// The length prefix counts UTF-8 bytes, not characters: "Académie" has 8 characters but is
// announced as 9.
QByteArray ChaineDelegation(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  return EntierDelegation(static_cast<int32_t>(utf8.size())) + utf8;
}
// A set of 256 ordinals as a bitmap: ordinal o is bit o % 8 of byte o / 8. {0, 9, 255} sets 01 in
// byte 0, 02 in byte 1 and 80 in byte 31. Ordinals must stay within 0 to 255, the extent of the 32
// bytes.
QByteArray EspacesDelegation(std::initializer_list<int> ordinaux) {
  QByteArray octets(32, '\0');
  for (int o : ordinaux) octets[o / 8] = static_cast<char>(octets[o / 8] | (1 << (o % 8)));
  return octets;
}

// Builds the content whose bytes ContenuAttendu spells out by hand; a value changed in one must be
// changed in the other. The two indicators differ so that swapping them would show.
TypeContenuDelegationAS ContenuDelegation(TypeDelegationAuthentification protocole, bool avecEntree) {
  TypeContenuDelegationAS contenu;
  contenu.Affectations.Protocole = protocole;
  contenu.Affectations.ModesDeLogin = {ML_ModeEnseignant, ML_VieScolaire};
  contenu.Affectations.Espaces = {0, 9, 255};
  contenu.PremierIndicateur = true;
  contenu.SecondIndicateur = false;
  if (avecEntree) {
    TypeParametresASDelegation p;
    // Sixteen different bytes, so that the order in which the identifier's fields are written can
    // be seen in the result.
    p.IdParametres = TGUID::Litteral("{01020304-0506-0708-090A-0B0C0D0E0F10}");
    p.Nom = QStringLiteral("Académie");
    p.Actif = true;
    p.ModesDeLogin = {ML_ModeAdministratif};
    p.Espaces = {3};
    p.EstEntityIdForce = true;
    contenu.Parametres << p;
  }
  return contenu;
}

// The layout in order: protocol on 4 bytes, login modes on 1, spaces on 32, the two indicators,
// then the number of entries on 4. That is 43 bytes without an entry. The modes byte 06 has bits 1
// and 2 set, for ML_ModeEnseignant and ML_VieScolaire.
QByteArray ContenuAttendu(int32_t protocole, bool avecEntree) {
  QByteArray octets = EntierDelegation(protocole) + '\x06' + EspacesDelegation({0, 9, 255}) + '\x01' + '\x00';
  if (!avecEntree) return octets + EntierDelegation(0);
  // The first three fields of the identifier are written lowest byte first, so 01020304 becomes 04
  // 03 02 01, and its last eight bytes keep their order. After the name, the first 01 is Actif and
  // the second is the modes byte with ML_ModeAdministratif alone.
  return octets + EntierDelegation(1) + QByteArray::fromHex("0403020106050807090A0B0C0D0E0F10") +
         ChaineDelegation(QStringLiteral("Académie")) + '\x01' + '\x01' + EspacesDelegation({3}) + '\x01';
}

// The fields alone, with no class name in front, as the object's own Serialiser writes them.
QByteArray ContenuEcritDelegation(TObjetSerialisable* objet) {
  TFluxDelegation flux;
  objet->Serialiser(flux.Interface(), nullptr);
  return flux.Octets();
}

// The whole record as an interface is written: the class name, then the same fields.
QByteArray ObjetEcritDelegation(IInterface* objet) {
  TFluxDelegation flux;
  flux.Interface()->EcrireInterface(objet, TFSTout::Classe());
  return flux.Octets();
}

// Reads from the first byte. A record that cannot be read raises an exception, which the last test
// relies on.
IPtr<IDelegationAuthentificationAS> ObjetLuDelegation(const QByteArray& octets) {
  TFluxDelegation flux(octets);
  return LireInterfaceDe<IDelegationAuthentificationAS>(flux.Interface(), TFSTout::Classe());
}

TEST(DelegationAuthentification, LibellesDesProtocoles) {
  EXPECT_EQ(LibelleDelegationAuthentification(daAucune), QString());
  EXPECT_EQ(LibelleDelegationAuthentification(daCAS), "CAS");
  EXPECT_EQ(LibelleDelegationAuthentification(daWsFed), "Ws-Federation");
  EXPECT_EQ(LibelleDelegationAuthentification(daEduConnect), "EduConnect");
  EXPECT_EQ(LibelleDelegationAuthentification(daSAML), "SAML2");
  EXPECT_EQ(LibelleDelegationAuthentification(daOidc), "OpenID Connect");
  // A value outside the named protocols gets an empty label, like daAucune, and raises nothing.
  EXPECT_EQ(LibelleDelegationAuthentification(static_cast<TypeDelegationAuthentification>(6)), QString());
  EXPECT_EQ(sizeof(TypeOrdinauxEspaces), 32u);
}

// Each class goes through three checks, with and without an entry: its fields alone, the record
// with its class name, then the object read back from that record and compared with the one
// written.
TEST(DelegationAuthentification, OctetsDeChaqueClasseEtRelecture) {
  DeclarerDelegationsEssai();
  struct TCas {
    IPtr<TDelegationAuthentificationAS> Objet;
    const char* NomClasse;
    TGUID Interface;
    QString Texte;  // the protocol text, none for the records that have none
    // Tells an empty text from no text at all: the SAML record has an empty one and still writes
    // its zero length on 4 bytes, while the EduConnect and OIDC records add nothing.
    bool AvecTexte;
  };
  const QString texte = QStringLiteral("https://cas.exemple/");
  for (const bool avecEntree : {false, true}) {
    const TCas cas[] = {
        {CreerInterface<TDelegationCASAS>(ContenuDelegation(daCAS, avecEntree), texte), "TDELEGATIONCASAS",
         TGUID::Litteral("{59B59083-82EA-4D74-8C26-5E4B4E2218C6}"), texte, true},
        {CreerInterface<TDelegationWsFedAS>(ContenuDelegation(daWsFed, avecEntree), texte), "TDELEGATIONWSFEDAS",
         TGUID::Litteral("{3B03E9BC-4CA0-4C9D-A662-877DE911F800}"), texte, true},
        {CreerInterface<TDelegationSamlAS>(ContenuDelegation(daSAML, avecEntree), QString()), "TDELEGATIONSAMLAS",
         TGUID::Litteral("{8AEAC423-5B64-40D7-AB65-A22104FF6342}"), QString(), true},
        {CreerInterface<TDelegationEduConnectAS>(ContenuDelegation(daEduConnect, avecEntree)),
         "TDELEGATIONEDUCONNECTAS", TGUID::Litteral("{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}"), QString(), false},
        {CreerInterface<TDelegationOidcAS>(ContenuDelegation(daOidc, avecEntree)), "TDELEGATIONOIDCAS",
         TGUID::Litteral("{F1399D2A-1B98-4632-A656-42DCDCC9AE04}"), QString(), false},
    };
    for (const TCas& c : cas) {
      SCOPED_TRACE(testing::Message() << c.NomClasse << (avecEntree ? " avec entrée" : " sans entrée"));
      const int32_t protocole = c.Objet->GetProtocole();
      QByteArray attendu = ContenuAttendu(protocole, avecEntree);
      if (c.AvecTexte) attendu += ChaineDelegation(c.Texte);
      const QByteArray contenu = ContenuEcritDelegation(c.Objet.get());
      EXPECT_EQ(contenu.toHex(), attendu.toHex());
      const QByteArray ecrit = ObjetEcritDelegation(c.Objet->CommeIInterface());
      // The class name is written in capitals with its own length prefix, 16 for TDELEGATIONCASAS.
      EXPECT_EQ(ecrit, ChaineDelegation(QString::fromLatin1(c.NomClasse)) + attendu);

      const IPtr<IDelegationAuthentificationAS> lu = ObjetLuDelegation(ecrit);
      ASSERT_TRUE(lu);
      void* extension = nullptr;
      ASSERT_EQ(lu->QueryInterface(c.Interface, &extension), S_OK);
      // A successful QueryInterface hands over a counted reference in a raw pointer, so it has to
      // be given back by hand.
      static_cast<IInterface*>(extension)->_Release();
      EXPECT_EQ(lu->GetProtocole(), c.Objet->GetProtocole());
      EXPECT_EQ(lu->GetModesDeLogin(), c.Objet->GetModesDeLogin());
      EXPECT_EQ(lu->GetEspaces(), c.Objet->GetEspaces());
      EXPECT_TRUE(lu->GetPremierIndicateur());
      EXPECT_FALSE(lu->GetSecondIndicateur());
      EXPECT_EQ(lu->GetParametres(), c.Objet->GetParametres());
      if (const IPtr<IDelegationCASAS> casLu = Supports<IDelegationCASAS>(lu)) {
        EXPECT_EQ(casLu->GetTexteProtocole(), texte);
      }
    }
  }
}

TEST(DelegationAuthentification, LesParametresSontCeuxDeLObjet) {
  const IPtr<TDelegationOidcAS> objet = CreerInterface<TDelegationOidcAS>(ContenuDelegation(daOidc, true));
  const IPtr<IDelegationOidcAS> delegation = Supports<IDelegationOidcAS>(objet->CommeIInterface());
  ASSERT_TRUE(delegation);
  // Both calls must give the same address: the list is the one held by the object, not one rebuilt
  // at each call.
  EXPECT_EQ(&delegation->GetParametres(), &delegation->GetParametres());
  EXPECT_EQ(delegation->GetParametres()[0].Nom, "Académie");
  // The set is taken by value, so adding 100 to it must leave the delegation's own set as it was.
  TypeOrdinauxEspaces espaces = delegation->GetEspaces();
  espaces.Inclure(100);
  EXPECT_FALSE(delegation->GetEspaces().Contient(100));
}

TEST(DelegationAuthentification, EnregistrementsForgesRefuses) {
  DeclarerDelegationsEssai();
  const QString erreurLecture = QStringLiteral("Erreur de lecture du flux");
  const QByteArray eduConnect = ContenuAttendu(daEduConnect, true);
  // The EduConnect content read as a CAS record: the protocol text is missing.
  EXPECT_EQ(MessageLeve<Exception>([&] { ObjetLuDelegation(ChaineDelegation(QStringLiteral("TDELEGATIONCASAS")) + eduConnect); }),
            erreurLecture);
  // As itself it reads.
  EXPECT_TRUE(ObjetLuDelegation(ChaineDelegation(QStringLiteral("TDELEGATIONEDUCONNECTAS")) + eduConnect));

  const QByteArray nom = ChaineDelegation(QStringLiteral("TDELEGATIONOIDCAS"));
  QByteArray protocoleHorsEnumeration = eduConnect;
  // Byte 0 is the low byte of the protocol, and 6 is the first value after the named ones.
  protocoleHorsEnumeration[0] = 6;
  QByteArray modeHorsEnumeration = eduConnect;
  // Byte 4 holds the login modes; 08 sets bit 3, while the named modes use bits 0 to 2.
  modeHorsEnumeration[4] = '\x08';
  QByteArray nombreNegatif = ContenuAttendu(daOidc, false);
  // Without an entry the content ends with the 4-byte count. Cutting it off leaves room for
  // another one: 1000 with no entry behind it, then -1. The copy with 1000 has to be made before
  // -1 is appended to the same array.
  nombreNegatif.chop(4);
  QByteArray nombreTropGrand = nombreNegatif + EntierDelegation(1000);
  nombreNegatif += EntierDelegation(-1);
  for (const QByteArray& octets : {protocoleHorsEnumeration, modeHorsEnumeration, nombreNegatif, nombreTropGrand,
                                   eduConnect.left(eduConnect.size() - 1)})
    EXPECT_NE(MessageLeve<Exception>([&] { ObjetLuDelegation(nom + octets); }), "<rien>") << octets.toHex().constData();
  // The loop accepts any message; for the count of 1000 the test also wants the plain read error,
  // met when the announced entries are not there.
  EXPECT_EQ(MessageLeve<Exception>([&] { ObjetLuDelegation(nom + nombreTropGrand); }), erreurLecture);
}

}  // namespace
