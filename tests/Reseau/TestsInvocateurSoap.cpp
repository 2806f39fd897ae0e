// The SOAP client of invocable interfaces, through a transport of the test: the envelope of each call, the
// answers read back, faults and answers that cannot be read.

#include "Plateforme/DocumentXml.h"
#include "Reseau/Soap/InvocateurSoap.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Travels by name, not by number: ceBleu is sent as "ceBleu", and "cevert" is read back as ceVert.
enum TypeCouleurEssai : uint8_t { ceRouge, ceVert, ceBleu };
ORQ_ENUM(TypeCouleurEssai, ceRouge, ceVert, ceBleu)

ORQ_INTERFACE_INVOCABLE(ICalculSoapEssai, IInterface, "{9B2F4C71-3A8E-4D06-B5C1-7E0D2A94F683}",
                        (int32_t, Ajouter, (int32_t, A), (int32_t, B)),
                        (void, Decrire, (const QString&, Nom), (bool, Actif), (double, Taux),
                         (TDateTime, Quand, date), (const QByteArray&, Octets), (TypeCouleurEssai, Couleur),
                         (uint64_t, Grand), (QString&, Journal), (int64_t&, Compte, out)),
                        (QString, Saluer, (const QString&, Nom)),
                        (double, Somme, (TTableauOuvert<double>, Termes)))
ORQ_INTERFACE_SOAP(ICalculSoapEssai, "urn:calcul", (Ajouter, "Add"), (Decrire, "Describe", "urn:calcul/decrire"))

// One output of each simple type, for the readers.
ORQ_INTERFACE_INVOCABLE(ILecturesEssai, IInterface, "{3E7A1D95-C26B-4F80-9A34-5B8E0F1C7D62}",
                        (void, Lire, (bool&, B, out), (double&, D, out), (float&, F, out), (TDateTime&, T, out, date),
                         (QByteArray&, O, out), (TypeCouleurEssai&, C, out), (uint8_t&, U, out)))

constexpr char Soap11[] = "http://schemas.xmlsoap.org/soap/envelope/";
// In the answers built here, the version is told by the namespace of the Envelope element alone.
constexpr char Soap12[] = "http://www.w3.org/2003/05/soap-envelope";

// Wraps a body as a service would answer it. The prefixes s and xsi are declared on the envelope,
// so bodies can use s:Fault or xsi:nil without declaring them again.
QByteArray Enveloppe(const QByteArray& corps, const char* ns = Soap11) {
  return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"" + QByteArray(ns) +
         "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>" + corps + "</s:Body></s:Envelope>";
}

// Keeps what the invoker gives it and answers what the test set.
class TTransportEssai : public TObjetInterfacable, public ITransportSoap {
  ORQ_INTERFACES(TTransportEssai, TObjetInterfacable, ITransportSoap)

 public:
  // It lives until its last reference goes, so the fixture and the invoker can both hold it.
  TTransportEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AvantExecution(const QString& action) override { Actions.append(action); }
  QByteArray Executer(const QByteArray& requete) override {
    Requetes.append(requete);
    // The same answer serves each call until the test sets another one.
    return Reponse;
  }
  TypeOptionsTransportSoap GetOptions() override { return Options; }
  void SetOptions(const TypeOptionsTransportSoap& options) override { Options = options; }

  QStringList Actions;
  QList<QByteArray> Requetes;
  QByteArray Reponse;
  TypeOptionsTransportSoap Options;
};

// Each test gets its own transport, so the recorded actions and requests are those of that test
// alone.
class InvocateurSoap : public ::testing::Test {
 protected:
  // Builds an invoker over the fixture's transport and returns it as the interface it stands for,
  // so that an ordinary C++ call on the result goes through the SOAP conversion. The null pointer
  // is there only for its type, which selects the declaration.
  IPtr<ICalculSoapEssai> Invocateur(TypeOptionsConversionSoap options = {}) {
    const IPtr<TInvocateurSoap> invocateur = CreerInterface<TInvocateurSoap>(
        DeclarationSoapDe(static_cast<ICalculSoapEssai*>(nullptr)), IPtr<ITransportSoap>(FTransport.get()), options);
    return IPtr<ICalculSoapEssai>(static_cast<ICalculSoapEssai*>(invocateur->GetInterfaceConcentree().get()));
  }
  // The method element of the last request.
  TNoeudXml MethodeEnvoyee() {
    // Goes from the envelope to its first child, the body, then to the call's element. The parsed
    // document is held by the fixture because the nodes belong to it; calling this again replaces
    // it, so nodes from an earlier call must no longer be used. At least one request must have
    // been sent.
    FDocument = TDocumentXml::Charger(FTransport->Requetes.last());
    return FDocument->Racine().PremierElementFils().PremierElementFils();
  }

  IPtr<TTransportEssai> FTransport = CreerInterface<TTransportEssai>();
  std::unique_ptr<TDocumentXml> FDocument;
};

TEST_F(InvocateurSoap, EnveloppeDUnAppelEtValeurRendue) {
  const auto calcul = Invocateur();
  FTransport->Reponse = Enveloppe("<m:AddResponse xmlns:m=\"urn:calcul\"><return>5</return></m:AddResponse>");
  EXPECT_EQ(calcul->Ajouter(2, -3), 5);
  // The declaration names Ajouter "Add" outside and gives no action, so the action is the
  // service's namespace, "#" and that outer name.
  EXPECT_EQ(FTransport->Actions, QStringList{QStringLiteral("urn:calcul#Add")});
  const TNoeudXml methode = MethodeEnvoyee();
  EXPECT_EQ(FDocument->Racine().NomLocal(), QStringLiteral("Envelope"));
  EXPECT_EQ(FDocument->Racine().UriEspaceNoms(), QString::fromLatin1(Soap11));
  EXPECT_EQ(methode.NomLocal(), QStringLiteral("Add"));
  EXPECT_EQ(methode.UriEspaceNoms(), QStringLiteral("urn:calcul"));
  EXPECT_EQ(methode.Attribut(u"soap:encodingStyle"), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
  // One element per parameter, named after it and in declaration order.
  const QList<TNoeudXml> valeurs = methode.ElementsFils();
  ASSERT_EQ(valeurs.size(), 2);
  EXPECT_EQ(valeurs[0].Nom(), QStringLiteral("A"));
  EXPECT_EQ(valeurs[0].Texte(), QStringLiteral("2"));
  EXPECT_EQ(valeurs[0].Attribut(u"xsi:type"), QStringLiteral("xsd:int"));
  EXPECT_EQ(valeurs[1].Texte(), QStringLiteral("-3"));
}

TEST_F(InvocateurSoap, ChaqueTypeSimpleEcritEtRelu) {
  const auto calcul = Invocateur();
  // Compte comes before Journal here, the reverse of their declaration: output values are found by
  // name, not by position. -9000000000 also does not fit in 32 bits.
  FTransport->Reponse = Enveloppe(
      "<m:DescribeResponse xmlns:m=\"urn:calcul\"><Compte>-9000000000</Compte><Journal>lu &amp; écrit</Journal>"
      "</m:DescribeResponse>");
  // Journal travels both ways, so this text is sent and then replaced; its characters need
  // escaping in XML.
  QString journal = QStringLiteral("avant <&>");
  int64_t compte = 0;
  // The values sit at awkward places: 0.1 must not gain digits, 89 milliseconds must be written
  // .089, the bytes start with a zero, and the integer is the largest of 64 bits.
  calcul->Decrire(QStringLiteral("é\"<x>"), true, 0.1, EncodeDateTime(2026, 12, 14, 5, 6, 7, 89),
                  QByteArray("\x00\xff", 2), ceBleu, 18446744073709551615ull, journal, compte);
  // Decrire has an action of its own in the declaration, which takes the place of the namespace
  // and name.
  EXPECT_EQ(FTransport->Actions, QStringList{QStringLiteral("urn:calcul/decrire")});
  EXPECT_EQ(journal, QStringLiteral("lu & écrit"));
  EXPECT_EQ(compte, -9000000000);

  struct Cas {
    const char* nom;
    const char* type;
    const char* texte;
  };
  const QList<TNoeudXml> valeurs = MethodeEnvoyee().ElementsFils();
  const Cas attendus[] = {{"Nom", "string", "é\"<x>"},
                          {"Actif", "boolean", "true"},
                          {"Taux", "double", "0.1"},
                          {"Quand", "dateTime", "2026-12-14T05:06:07.089"},
                          {"Octets", "base64Binary", "AP8="},
                          {"Couleur", "string", "ceBleu"},
                          {"Grand", "unsignedLong", "18446744073709551615"},
                          {"Journal", "string", "avant <&>"}};  // in and out; Compte only comes back
  // Checked with ASSERT because the loop below indexes both lists together.
  ASSERT_EQ(valeurs.size(), std::size(attendus));
  for (std::size_t i = 0; i < std::size(attendus); ++i) {
    EXPECT_EQ(valeurs[i].Nom(), QString::fromUtf8(attendus[i].nom));
    EXPECT_EQ(valeurs[i].Attribut(u"xsi:type"), QStringLiteral("xsd:") + QString::fromUtf8(attendus[i].type));
    EXPECT_EQ(valeurs[i].Texte(), QString::fromUtf8(attendus[i].texte)) << attendus[i].nom;
  }
}

TEST_F(InvocateurSoap, Soap12EtEnvoiSansTypes) {
  const auto calcul = Invocateur({ocsSansTypes, ocsDocument});
  // The version is chosen by the transport's options, the style and types by the conversion
  // options above. The invoker already exists at this point, so it asks for the transport's
  // options when a call is made.
  FTransport->Options = {otsSoap12};
  FTransport->Reponse = Enveloppe("<m:SaluerResponse xmlns:m=\"urn:calcul\"><x>Bonjour</x></m:SaluerResponse>", Soap12);
  EXPECT_EQ(calcul->Saluer(QStringLiteral("Léa")), QStringLiteral("Bonjour"));
  // Saluer has no outer name in the declaration, so its own name is used.
  EXPECT_EQ(FTransport->Actions, QStringList{QStringLiteral("urn:calcul#Saluer")});
  const TNoeudXml methode = MethodeEnvoyee();
  EXPECT_EQ(FDocument->Racine().UriEspaceNoms(), QString::fromLatin1(Soap12));
  // Document style: the call's element and its parameters in the service's namespace, nothing encoded.
  EXPECT_EQ(methode.UriEspaceNoms(), QStringLiteral("urn:calcul"));
  EXPECT_EQ(methode.PremierElementFils().UriEspaceNoms(), QStringLiteral("urn:calcul"));
  EXPECT_FALSE(methode.AAttribut(u"soap:encodingStyle"));
  EXPECT_FALSE(methode.PremierElementFils().AAttribut(u"xsi:type"));
  // A SOAP 1.1 answer is no answer of SOAP 1.2.
  FTransport->Reponse = Enveloppe("<m:SaluerResponse xmlns:m=\"urn:calcul\"><x>Bonjour</x></m:SaluerResponse>");
  EXPECT_EQ(MessageLeve<EErreurSoap>([&] { calcul->Saluer(QString()); }),
            QStringLiteral("La réponse SOAP n'est pas valide : le document n'est pas une enveloppe SOAP 1.2"));
}

TEST_F(InvocateurSoap, ParametresLitterauxSansEncodageNiTypes) {
  const auto calcul = Invocateur({ocsParametresLitteraux});
  FTransport->Reponse = Enveloppe("<m:SaluerResponse xmlns:m=\"urn:calcul\"><x>Bonjour</x></m:SaluerResponse>");
  EXPECT_EQ(calcul->Saluer(QStringLiteral("Léa")), QStringLiteral("Bonjour"));
  const TNoeudXml methode = MethodeEnvoyee();
  EXPECT_EQ(methode.Nom(), QStringLiteral("m:Saluer"));
  // Literal parameters leave out both the encoding style and the types, though the envelope is the
  // same SOAP 1.1 as by default.
  EXPECT_FALSE(methode.AAttribut(u"soap:encodingStyle"));
  EXPECT_FALSE(methode.PremierElementFils().AAttribut(u"xsi:type"));
  EXPECT_EQ(methode.PremierElementFils().Texte(), QStringLiteral("Léa"));
}

TEST_F(InvocateurSoap, ResultatParNomReferenceEtNil) {
  const auto calcul = Invocateur();
  struct Cas {
    const char* corps;
    int32_t attendu;
  };
  // In turn: a lone child is the result whatever its name; Result is accepted, with blanks around
  // the number; a reference "#v" is followed to the element whose id is v, after the answer or
  // before it, so the answer is not simply the body's first child; and a nil value reads as 0.
  for (const Cas& c : {Cas{"<m:R xmlns:m=\"urn:calcul\"><autre>1</autre></m:R>", 1},
                       Cas{"<m:R xmlns:m=\"urn:calcul\"><Result> 7 </Result></m:R>", 7},
                       Cas{"<m:R xmlns:m=\"urn:calcul\"><return href=\"#v\"/></m:R><n id=\"v\">8</n>", 8},
                       Cas{"<n id=\"v\">8</n><m:R xmlns:m=\"urn:calcul\"><return href=\"#v\"/></m:R>", 8},
                       Cas{"<m:R xmlns:m=\"urn:calcul\"><return xsi:nil=\"true\"/></m:R>", 0}}) {
    FTransport->Reponse = Enveloppe(c.corps);
    EXPECT_EQ(calcul->Ajouter(0, 0), c.attendu) << c.corps;
  }
}

TEST_F(InvocateurSoap, FautesSoap11Et12) {
  const auto calcul = Invocateur();
  // A SOAP 1.1 fault: faultstring becomes the message, the code keeps its prefix, and the detail
  // is reduced to its text, "ligne 3" without the element around it.
  FTransport->Reponse = Enveloppe(
      "<s:Fault><faultcode>s:Server</faultcode><faultstring>Division par zéro</faultstring>"
      "<faultactor>urn:acteur</faultactor><detail><d>ligne 3</d></detail></s:Fault>");
  try {
    calcul->Ajouter(1, 0);
    // ADD_FAILURE lets the test go on where FAIL would leave it, so the later faults are still
    // checked.
    ADD_FAILURE() << "aucune faute";
  } catch (const EFauteSoap& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Division par zéro"));
    EXPECT_EQ(e.CodeFaute(), QStringLiteral("s:Server"));
    EXPECT_EQ(e.ActeurFaute(), QStringLiteral("urn:acteur"));
    EXPECT_EQ(e.Detail(), QStringLiteral("ligne 3"));
  }
  // Children put in the envelope's namespace are read the same.
  FTransport->Reponse = Enveloppe(
      "<s:Fault><s:faultcode>s:Client</s:faultcode><s:faultstring>Refusé</s:faultstring>"
      "<s:detail>d</s:detail><faultstring xmlns=\"urn:autre\">non</faultstring></s:Fault>");
  try {
    calcul->Ajouter(1, 0);
    ADD_FAILURE() << "aucune faute";
  } catch (const EFauteSoap& e) {
    // The other faultstring, in the namespace urn:autre, is ignored; otherwise the message could
    // be "non".
    EXPECT_EQ(e.Message(), QStringLiteral("Refusé"));
    EXPECT_EQ(e.CodeFaute(), QStringLiteral("s:Client"));
    EXPECT_EQ(e.Detail(), QStringLiteral("d"));
  }
  FTransport->Options = {otsSoap12};
  FTransport->Reponse = Enveloppe(
      "<s:Fault><s:Code><s:Value>s:Receiver</s:Value></s:Code><s:Reason><s:Text xml:lang=\"fr\">Panne</s:Text>"
      "</s:Reason></s:Fault>",
      Soap12);
  EXPECT_EQ(MessageLeve<EFauteSoap>([&] { calcul->Ajouter(1, 0); }), QStringLiteral("Panne"));
  // With no Reason in the fault, a message of the client's own is used and the code is put in it,
  // so that something still tells the faults apart.
  FTransport->Reponse = Enveloppe("<s:Fault><s:Code><s:Value>s:Sender</s:Value></s:Code></s:Fault>", Soap12);
  EXPECT_EQ(MessageLeve<EFauteSoap>([&] { calcul->Ajouter(1, 0); }),
            QStringLiteral("Le service SOAP a répondu par une faute sans explication (s:Sender)."));
}

TEST_F(InvocateurSoap, ReponseIllisibleRefuseeSansRienChanger) {
  const auto calcul = Invocateur();
  struct Cas {
    QByteArray reponse;
    const char* raison;
  };
  const QByteArray debut = "<m:DescribeResponse xmlns:m=\"urn:calcul\">";
  // The cases follow the reading from outside in: the XML, the envelope, its body, the answer's
  // element, then the values, missing, malformed or pointing nowhere.
  const Cas cas[] = {
      {"", "Document XML mal formé"},
      {"<html>panne</html>", "le document n'est pas une enveloppe SOAP 1.1"},
      {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "l'enveloppe n'a pas de corps"},
      {Enveloppe(""), "le corps ne contient pas la réponse de Describe"},
      {Enveloppe(debut + "<Journal>j</Journal></m:DescribeResponse>"), "la valeur de Compte est absente"},
      {Enveloppe(debut + "<Journal>j</Journal><Compte>douze</Compte></m:DescribeResponse>"),
       "la valeur « douze » de Compte n'est pas un xsd:long valide"},
      {Enveloppe(debut + "<Journal href=\"#x\"/><Compte>1</Compte></m:DescribeResponse>"),
       "la référence #x ne désigne aucun élément"},
  };
  for (const Cas& c : cas) {
    FTransport->Reponse = c.reponse;
    // Distinct starting values, so that any write into the caller's variables shows.
    QString journal = QStringLiteral("gardé");
    int64_t compte = 42;
    // Only the beginning is compared, so a message may add details after the reason.
    EXPECT_TRUE(MessageLeve<EErreurSoap>([&] {
                  calcul->Decrire(QString(), false, 0, 0, QByteArray(), ceRouge, 0, journal, compte);
                }).startsWith(QStringLiteral("La réponse SOAP n'est pas valide : ") + QString::fromUtf8(c.raison)))
        << c.raison;
    // In two of the cases Journal is valid and Compte is not, so the outputs must all be converted
    // before the first is stored; storing them one by one would leave "j" here.
    EXPECT_EQ(journal, QStringLiteral("gardé"));
    EXPECT_EQ(compte, 42);
  }
}

TEST_F(InvocateurSoap, ValeursHorsDeLeurType) {
  const auto calcul = Invocateur();
  struct Cas {
    const char* valeur;
    const char* xsd;
  };
  // Ajouter's result is an int: out of range, not a number, empty.
  for (const Cas& c : {Cas{"2147483648", "int"}, Cas{"1e3", "int"}, Cas{"", "int"}}) {
    FTransport->Reponse = Enveloppe("<m:R xmlns:m=\"urn:calcul\"><return>" + QByteArray(c.valeur) + "</return></m:R>");
    // The message calls the value Result although the answer's element is named return.
    EXPECT_EQ(MessageLeve<EErreurSoap>([&] { calcul->Ajouter(0, 0); }),
              QStringLiteral("La réponse SOAP n'est pas valide : la valeur « %1 » de Result n'est pas un xsd:%2 valide")
                  .arg(QString::fromUtf8(c.valeur), QString::fromUtf8(c.xsd)));
  }
}

TEST_F(InvocateurSoap, LectureDesTypesSimples) {
  // Declared by hand, since this interface has no SOAP declaration of its own; the answers can
  // then be read without an invoker or a transport.
  const TDeclarationSoap declaration{ILecturesEssai::IID, "urn:l", &TypeInfo<IPtr<ILecturesEssai>>, nullptr, {}};
  const TMethodeSoap methode(declaration, 3, TypeInfo<IPtr<ILecturesEssai>>()->Methodes[0]);
  bool b = false;
  double d = 0;
  float f = 0;
  TDateTime t = 0;
  QByteArray o;
  TypeCouleurEssai c = ceRouge;
  uint8_t u = 0;
  // One address per parameter, in declaration order. void* drops the types, so each variable must
  // have exactly the type declared for its parameter, or the reader would write over the wrong
  // memory.
  void* cadre[] = {&b, &d, &f, &t, &o, &c, &u};
  // Accepted forms: 1 for true, -INF as XML Schema writes it, a date without milliseconds, Base64
  // broken over two lines, an enumeration name in another case, and 255, the largest uint8_t. AP8A
  // gives 00 FF 00 and AA== a last 00, four bytes in all.
  methode.LireReponse(Enveloppe("<m:R xmlns:m=\"urn:l\"><B>1</B><D>-INF</D><F>2.5</F><T>2026-01-02T03:04:05</T>"
                                "<O>AP8A\r\nAA==</O><C>cevert</C><U>255</U></m:R>"),
                      false, cadre);
  EXPECT_TRUE(b);
  EXPECT_TRUE(std::isinf(d) && d < 0);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(t, EncodeDateTime(2026, 1, 2, 3, 4, 5, 0));
  EXPECT_EQ(o, QByteArray("\x00\xff\x00\x00", 4));
  EXPECT_EQ(c, ceVert);
  EXPECT_EQ(u, 255);

  // Each value breaks one reader: a word that is no boolean, infinity in lower case, month 13, a
  // character outside Base64, an unknown name, and one step above and below the range of uint8_t.
  for (const char* mauvais : {"<B>oui</B>", "<D>inf</D>", "<T>2026-13-02T03:04:05</T>", "<O>A*==</O>",
                              "<C>ceNoir</C>", "<U>256</U>", "<U>-1</U>"}) {
    // All seven values are valid here and one element is then replaced, so the refusal can come
    // only from that one.
    QByteArray corps = "<m:R xmlns:m=\"urn:l\"><B>1</B><D>1</D><F>1</F><T>2026-01-02T03:04:05</T><O></O><C>ceRouge</C>"
                       "<U>1</U></m:R>";
    // The element names have one letter, the character after "<"; "<U>256</U>" gives U.
    const QByteArray nom = QByteArray(mauvais).mid(1, 1);
    const qsizetype debut = corps.indexOf("<" + nom + ">");
    // The closing tag, such as "</U>", is 4 characters long, so fin is just past it and the
    // replacement covers the whole element.
    const qsizetype fin = corps.indexOf("</" + nom + ">") + 4;
    corps.replace(debut, fin - debut, mauvais);
    EXPECT_THROW(methode.LireReponse(Enveloppe(corps), false, cadre), EErreurSoap) << mauvais;
  }
}

TEST_F(InvocateurSoap, TypeQuiNeVoyagePasRefuseAvantEnvoi) {
  const auto calcul = Invocateur();
  const double termes[] = {1, 2};
  // The same interface serves the other tests, so a parameter that cannot travel blocks only the
  // calls of its own method, not the creation of the invoker.
  EXPECT_EQ(MessageLeve<EErreurSoap>([&] { calcul->Somme(TTableauOuvert<double>(termes, 2)); }),
            QStringLiteral("Le paramètre Termes de la méthode Somme est de type array of const, qu'un appel SOAP ne "
                           "sait pas transmettre."));
  // No request was recorded: the types are checked before anything is sent.
  EXPECT_TRUE(FTransport->Requetes.isEmpty());
}

TEST_F(InvocateurSoap, DeclarationsEnregistreesParGuid) {
  const TDeclarationSoap* declaration = ChercherInterfaceSoap(ICalculSoapEssai::IID);
  ASSERT_NE(declaration, nullptr);
  // No outer name was declared for Saluer, so the name passed in comes back unchanged.
  EXPECT_EQ(declaration->NomExterne(ICalculSoapEssai::Numero_Saluer, QStringLiteral("Saluer")), QStringLiteral("Saluer"));
  EXPECT_EQ(declaration->Action(ICalculSoapEssai::Numero_Ajouter, QStringLiteral("Add")), QStringLiteral("urn:calcul#Add"));
  // An interface without a SOAP declaration gives null, which callers must check for.
  EXPECT_EQ(ChercherInterfaceSoap(IInterface::IID), nullptr);
  // The invoker tells its transport and converter options to whoever holds the interface.
  const auto calcul = Invocateur({ocsSansTypes});
  IPtr<IInvocateurSoap> invocateur;
  void* p = nullptr;
  ASSERT_EQ(calcul->QueryInterface(IInvocateurSoap::IID, &p), S_OK);
  // By the COM convention QueryInterface returns a reference already counted, and Adopter takes it
  // over. The cast must name the interface that was asked for, since void* carries no type.
  invocateur = IPtr<IInvocateurSoap>::Adopter(static_cast<IInvocateurSoap*>(p));
  // TTransportEssai has two bases, so its address may differ from that of its ITransportSoap part;
  // the cast makes both sides the same pointer type.
  EXPECT_EQ(invocateur->GetTransport().get(), static_cast<ITransportSoap*>(FTransport.get()));
  EXPECT_TRUE(invocateur->GetOptionsConversion().Contient(ocsSansTypes));
}

}  // namespace
