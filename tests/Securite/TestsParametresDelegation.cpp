// The common settings of a delegation and the CAS settings: XML and binary forms, comparison, copy, the
// instanciators of the meta-information and the factory of the console.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ImplParametresDelegationCas.h"

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// The identifier and the source are fixed, so two calls with the same name give equal settings.
// The comparison tests rely on this to vary one field at a time.
IPtr<TParametresDelegationCas> Cas(const QString& ANom = u"ENT"_s) {
  return CreerInterface<TParametresDelegationCas>(IdEssai, ANom, SourceEssai, nullptr);
}

// The cast names the CAS interface explicitly, as the comparison and copy methods expect an
// interface pointer and not the class. The returned temporary lives until the end of the full
// expression, so CommeCas(b).get() can be passed straight to a call.
IPtr<IParametresDelegationAuthentificationCAS> CommeCas(const IPtr<TParametresDelegationCas>& AObjet) {
  return IPtr<IParametresDelegationAuthentificationCAS>(
      static_cast<IParametresDelegationAuthentificationCAS*>(AObjet.get()));
}

// The value is written low byte first: 258 gives 02 01 00 00. The cast to unsigned comes before
// the shift so that a negative value is shifted as plain bits.
QByteArray Entier(int32_t AValeur) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<char>((static_cast<uint32_t>(AValeur) >> (8 * i)) & 0xFF);
  return octets;
}
// The prefix counts UTF-8 bytes, not characters: "reçu" has four characters but five bytes, so its
// prefix is 05 00 00 00. An empty text is just four zero bytes.
QByteArray Chaine(const QString& ATexte) {
  const QByteArray utf8 = ATexte.toUtf8();
  return Entier(static_cast<int32_t>(utf8.size())) + utf8;
}

QByteArray Ecrit(IFSTout* AObjet) {
  TFluxEssai flux;
  AObjet->Serialiser(flux.Interface(), nullptr);
  return flux.Octets();
}

}  // namespace

TEST(ParametresDelegation, FormeXmlDesChampsCommuns) {
  const auto cas = Cas();
  // The modes are given with ML_ModeEnseignant first but are expected with ML_ModeAdministratif
  // first: the written order doesn't follow the order in which they were supplied.
  cas->SetModesDeLogin({ML_ModeEnseignant, ML_ModeAdministratif});
  TXmlEssai xml;
  cas->EcrireXml(xml.Racine(), true);
  const TNoeudXml r = xml.Racine();
  EXPECT_EQ(r.Attribut(u"Protocole"), u"daCAS"_s);
  EXPECT_EQ(r.Attribut(u"Id"), u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"_s);
  EXPECT_EQ(r.Attribut(u"Nom"), u"ENT"_s);
  // An inactive delegation has no Actif attribute at all; the attribute appears, as "true", only
  // after SetActif(true) below.
  EXPECT_FALSE(r.AAttribut(u"Actif"));
  EXPECT_FALSE(r.AAttribut(u"Espaces"));
  EXPECT_EQ(r.Attribut(u"Modes"), u"ML_ModeAdministratif ML_ModeEnseignant"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"IdSourceIdentifiant", {}), SourceEssai.EnChaine());
  EXPECT_FALSE(NoeudExiste(r, u"EntityIdForce"));
  cas->SetActif(true);
  // With false as second argument, the attributes are still written but the child elements are
  // left out, both the common ones and ConfigStandard from the CAS part.
  TXmlEssai partiel;
  cas->EcrireXml(partiel.Racine(), false);
  EXPECT_EQ(partiel.Racine().Attribut(u"Actif"), u"true"_s);
  EXPECT_FALSE(NoeudExiste(partiel.Racine(), u"IdSourceIdentifiant"));
  EXPECT_FALSE(NoeudExiste(partiel.Racine(), u"EntityIdForce"));
  EXPECT_FALSE(NoeudExiste(partiel.Racine(), u"ConfigStandard"));
}

TEST(ParametresDelegation, EcritsPuisRelusEnVersion3) {
  const auto source = Cas();
  source->SetActif(true);
  source->SetModesDeLogin({ML_VieScolaire});
  source->SetEntityIdForce(u"urn:orq"_s);
  TXmlEssai xml;
  source->EcrireXml(xml.Racine(), true);
  const auto document = TXmlEssai::Lire(xml.Texte());
  // The target starts with another name and an empty source identifier, so the equalities below
  // can only come from the reading.
  const auto lu = Cas(u"autre"_s);
  lu->SetIdSourceIdentifiant(TGUID());
  lu->LireXml(document->Racine(), 3);
  EXPECT_EQ(lu->GetIdParametres(), IdEssai);
  EXPECT_EQ(lu->GetNom(), u"ENT"_s);
  EXPECT_EQ(lu->GetIdSourceIdentifiant(), SourceEssai);
  EXPECT_TRUE(lu->GetActif());
  EXPECT_EQ(lu->GetModesDeLogin(), TypeModesDeLogin{ML_VieScolaire});
  EXPECT_EQ(lu->GetEntityIdForce(), u"urn:orq"_s);
  // The field checks above cover the common part; this comparison through the CAS interface takes
  // in the protocol's own settings as well.
  EXPECT_TRUE(lu->EstIdentique(CommeCas(source).get()));
}

// The identifier has a held value and an active state. Setting urn:a stores and activates it;
// setting urn:b returns true but keeps urn:a; setting an empty text returns false and only
// switches it off. The getter shows the value while it is active and is empty otherwise.
TEST(ParametresDelegation, IdentifiantForceCoupe) {
  const auto cas = Cas();
  EXPECT_TRUE(cas->SetEntityIdForce(u"urn:a"_s));
  EXPECT_TRUE(cas->SetEntityIdForce(u"urn:b"_s));
  EXPECT_EQ(cas->GetEntityIdForce(), u"urn:a"_s);
  EXPECT_FALSE(cas->SetEntityIdForce(QString()));
  EXPECT_TRUE(cas->GetEntityIdForce().isEmpty());
  TXmlEssai xml;
  cas->EcrireXml(xml.Racine(), true);
  const TNoeudXml entityId = xml.Racine().PremierElementFils(u"EntityIdForce");
  ASSERT_TRUE(entityId);
  // The XML keeps the held value next to Actif="false", so the switched-off state survives writing
  // and reading instead of being lost.
  EXPECT_EQ(entityId.Texte(), u"urn:a"_s);
  EXPECT_EQ(entityId.Attribut(u"Actif"), u"false"_s);
  const auto document = TXmlEssai::Lire(xml.Texte());
  const auto lu = Cas();
  lu->LireXml(document->Racine(), 3);
  EXPECT_TRUE(lu->GetEntityIdForce().isEmpty());
  // Held, not in force: a new identifier does not replace it.
  EXPECT_TRUE(lu->SetEntityIdForce(u"urn:c"_s));
  EXPECT_EQ(lu->GetEntityIdForce(), u"urn:a"_s);
}

TEST(ParametresDelegation, LectureEnVersion2) {
  // "DACAS" shows that the protocol name is matched without regard to case, and the unknown mode
  // "inconnu" is dropped without an error.
  const auto document = TXmlEssai::Lire(
      u"<D Protocole=\"DACAS\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"abc\" Actif=\"true\" "
      "Modes=\"ML_ModeEnseignant inconnu\"><ActiverAuth>true</ActiverAuth></D>"_s);
  const auto lu = Cas();
  lu->LireXml(document->Racine(), 2);
  // In version 2 the Id attribute is taken as the source identifier, and the settings get a
  // different identifier of their own, fixed here by a literal. Reading the same document as
  // version 3 would not give these values.
  EXPECT_EQ(lu->GetIdSourceIdentifiant(), IdEssai);
  EXPECT_EQ(lu->GetIdParametres(), TGUID::Litteral("{98500190-D23C-B04F-D696-3F7D28E17F72}"));
  EXPECT_EQ(lu->GetModesDeLogin(), TypeModesDeLogin{ML_ModeEnseignant});
  // A CAS document of version 2 says whether it is active in "ActiverAuth".
  EXPECT_TRUE(lu->GetActif());
  // Actif="true" is present but ActiverAuth is not, so the result is inactive. The object is made
  // active beforehand to show that the reading really clears the flag.
  const auto sansActivation = TXmlEssai::Lire(
      u"<D Protocole=\"daCAS\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"abc\" Actif=\"true\"/>"_s);
  const auto inactif = Cas();
  inactif->SetActif(true);
  inactif->LireXml(sansActivation->Racine(), 2);
  EXPECT_FALSE(inactif->GetActif());
}

// A reading that fails on an identifier leaves the settings as they were, the fields before it included.
TEST(ParametresDelegation, UneLectureQuiEchoueNeChangeRien) {
  // The first text fails on its Id. The second fails later, on the source identifier, once the
  // protocol, Id, name and Actif are readable. The values must therefore all be read before the
  // first one is assigned, otherwise the second text would leave a half-changed object.
  const QString textes[] = {
      u"<D Protocole=\"daSAML\" Id=\"pas un GUID\" Nom=\"x\"/>"_s,
      u"<D Protocole=\"daSAML\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"x\" Actif=\"true\">"
      "<IdSourceIdentifiant>illisible</IdSourceIdentifiant><ConfigStandard>false</ConfigStandard></D>"_s};
  for (const QString& texte : textes) {
    const auto document = TXmlEssai::Lire(texte);
    const auto cas = Cas();
    EXPECT_ANY_THROW(cas->LireXml(document->Racine(), 3));
    EXPECT_EQ(cas->GetProtocole(), daCAS);
    EXPECT_EQ(cas->GetNom(), u"ENT"_s);
    EXPECT_EQ(cas->GetIdParametres(), IdEssai);
    EXPECT_FALSE(cas->GetActif());
    EXPECT_TRUE(cas->GetParamAuthCas().ConfigStandard);
  }
  // An unknown protocol is no error: the settings read as no delegation.
  const auto inconnu = TXmlEssai::Lire(u"<D Protocole=\"daKerberos\" Id=\"x\"/>"_s);
  const auto cas = Cas();
  // Id="x" is no GUID either, yet nothing is thrown: once the protocol is found unknown, the
  // identifier is not interpreted. The false return tells the caller that no delegation was read.
  EXPECT_FALSE(cas->LireXml(inconnu->Racine(), 3));
  EXPECT_EQ(cas->GetProtocole(), daAucune);
}

TEST(ParametresDelegation, FormeBinaireDesChampsCommuns) {
  const auto base = CreerInterface<TParametresDelegationAuthentification>(nullptr);
  base->SetProtocole(daWsFed);
  base->Initialiser(IdEssai, u"Nom"_s, SourceEssai);
  base->SetEntityIdForce(u"urn:e"_s);
  // The protocol is the formatter's typed write of the enumeration: its ordinal on four bytes.
  const QByteArray attendu =
      Entier(daWsFed) + IdEssai.EnOctets() + Chaine(u"Nom"_s) + SourceEssai.EnOctets() + Chaine(u"urn:e"_s);
  EXPECT_EQ(Ecrit(base.get()).toHex(), attendu.toHex());
  // After the identifier is switched off, the binary form carries an empty text. The held value is
  // not sent, whereas the XML form keeps it.
  base->SetEntityIdForce(QString());
  EXPECT_EQ(Ecrit(base.get()).toHex(),
            (Entier(daWsFed) + IdEssai.EnOctets() + Chaine(u"Nom"_s) + SourceEssai.EnOctets() + Chaine({})).toHex());
}

TEST(ParametresDelegation, ComparerAvecUnAutreProtocoleLeve) {
  const auto wsFed = CreerInterface<TParametresDelegationAuthentification>(nullptr);
  wsFed->SetProtocole(daWsFed);
  // Comparing settings of different protocols is treated as a caller's error and throws with both
  // protocol names in the message. EstMemeSource, by contrast, simply answers false for the same
  // pair.
  try {
    Cas()->EstIdentique(wsFed.get());
    FAIL() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Protocole incorrect :daCAS <> daWsFed"_s);
  }
  EXPECT_FALSE(Cas()->EstMemeSource(wsFed.get()));
}

TEST(ParametresDelegation, LaFabriqueDeLaConsoleNInstancieRien) {
  DeclarerMetaInfoParametresDelegation();
  // The loop runs over the protocols from daAucune to daOidc and expects an empty pointer for
  // each, even though the meta-information has just been declared: the declaration does not make
  // this factory able to create settings.
  for (int p = daAucune; p <= daOidc; ++p)
    EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(static_cast<TypeDelegationAuthentification>(p),
                                                                           IdEssai, u"x"_s, SourceEssai));
}

TEST(ParametresDelegation, DecorationAvecEntityId) {
  const auto cas = Cas();
  const auto decoration = CreerInterface<TDecorationParametresAvecEntityId>(u"urn:deco"_s);
  cas->AjouterDecoration(IDecorationParametresAvecEntityId::IID, decoration->CommeIInterface());
  // The decoration is found by asking the decorated settings for its interface, so code holding
  // only the CAS interface can reach it. The cast picks the interface pointer that the query
  // starts from.
  const IPtr<IDecorationParametresAvecEntityId> trouvee = Supports<IDecorationParametresAvecEntityId>(
      static_cast<IParametresDelegationAuthentificationCAS*>(cas.get()));
  ASSERT_TRUE(trouvee);
  EXPECT_EQ(trouvee->GetEntityId(), u"urn:deco"_s);
  // A second decoration under the same GUID is ignored.
  cas->AjouterDecoration(IDecorationParametresAvecEntityId::IID,
                         CreerInterface<TDecorationParametresAvecEntityId>(u"urn:autre"_s)->CommeIInterface());
  EXPECT_EQ(Supports<IDecorationParametresAvecEntityId>(static_cast<IParametresDelegationAuthentificationCAS*>(cas.get()))
                ->GetEntityId(),
            u"urn:deco"_s);
  TXmlEssai xml;
  // The decoration leaves the XML protocol alone: it is still that of the CAS settings.
  cas->EcrireXml(xml.Racine(), true);
  EXPECT_EQ(xml.Racine().Attribut(u"Protocole"), u"daCAS"_s);
}

// ---- CAS ----

TEST(ParametresDelegationCas, InstanciateurEtNomParDefaut) {
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationCas>(TParametresDelegationCas::StaticClass());
  const auto parametres = instanciateur->Instancier(IdEssai, QString(), SourceEssai);
  ASSERT_TRUE(parametres);
  // An empty name is replaced by "CAS", while a name that is given is kept, as the last line of
  // this test shows.
  EXPECT_EQ(parametres->GetNom(), u"CAS"_s);
  EXPECT_EQ(parametres->GetProtocole(), daCAS);
  EXPECT_EQ(instanciateur->Instancier(IdEssai, u"ENT"_s, SourceEssai)->GetNom(), u"ENT"_s);
}

TEST(ParametresDelegationCas, AttributsCas) {
  const auto cas = Cas();
  // This is a local copy: changes to it have no effect until SetParamAuthCas puts it back. The
  // name of the login attribute alone is not enough either; the getter stays empty until
  // UtiliserAttributLogin is set.
  TypeParamAuthCas param = cas->GetParamAuthCas();
  param.AttributLogin = u"uid"_s;
  cas->SetParamAuthCas(param);
  EXPECT_TRUE(cas->GetAttributLoginCas().isEmpty());
  param.UtiliserAttributLogin = true;
  cas->SetParamAuthCas(param);
  // The getter returns the full attribute name, the CAS prefix followed by the short name "uid".
  // GetNomAttributCas builds "categories" for auCategories with the same prefix.
  EXPECT_EQ(cas->GetAttributLoginCas(), u"http://www.ja-sig.org/products/cas/uid"_s);
  EXPECT_EQ(cas->GetNomAttributCas(auCategories), u"http://www.ja-sig.org/products/cas/categories"_s);
  EXPECT_FALSE(cas->GetAccesInvite());
  cas->SetAccesInvite(true);
  EXPECT_TRUE(cas->GetParamAuthCas().AccesInviteSansCAS);
}

// In the standard configuration a different UrlLoginCas does not matter, so a and b count as the
// same source through UrlServeurCas. Once b leaves the standard configuration they differ,
// whichever side asks. Giving both the same non-standard parameters makes them equal again.
TEST(ParametresDelegationCas, MemeSource) {
  const auto a = Cas();
  const auto b = Cas();
  TypeParamAuthCas param = a->GetParamAuthCas();
  param.UrlServeurCas = u"https://cas.fr"_s;
  a->SetParamAuthCas(param);
  param.UrlLoginCas = u"https://autre.fr/login"_s;
  b->SetParamAuthCas(param);
  EXPECT_TRUE(a->EstMemeSource(CommeCas(b).get()));
  param.ConfigStandard = false;
  b->SetParamAuthCas(param);
  EXPECT_FALSE(a->EstMemeSource(CommeCas(b).get()));
  EXPECT_FALSE(b->EstMemeSource(CommeCas(a).get()));
  param.UrlValidationCas = u"https://autre.fr/serviceValidate"_s;
  a->SetParamAuthCas(param);
  b->SetParamAuthCas(param);
  EXPECT_TRUE(b->EstMemeSource(CommeCas(a).get()));
}

// The error kinds are compared both ways: settings that mail one more kind are other settings.
TEST(ParametresDelegationCas, LesErreursSontCompareesDansLesDeuxSens) {
  const auto a = Cas();
  const auto b = Cas();
  EXPECT_TRUE(a->EstIdentique(CommeCas(b).get()));
  TypeParamAuthCas param = b->GetParamAuthCas();
  // The set in b now contains everything a has plus one kind. A check that a's kinds are all found
  // in b would still succeed, which is why both directions are asserted.
  param.ErreursAEnvoyer.Inclure(eCAS_TicketManquant);
  b->SetParamAuthCas(param);
  EXPECT_FALSE(a->EstIdentique(CommeCas(b).get()));
  EXPECT_FALSE(b->EstIdentique(CommeCas(a).get()));
  // The recognition settings count in the comparison too: c differs from a by nothing else.
  const auto c = Cas();
  c->GetReconnaissance()->SetModePremiereConnexion(mpcDoubleAuth);
  EXPECT_FALSE(a->EstIdentique(CommeCas(c).get()));
}

// A copy owns its recognition: a change made through the copy leaves the settings copied from.
TEST(ParametresDelegationCas, LaCopieAUneReconnaissanceAElle) {
  const auto source = Cas();
  TypeParamAuthCas param = source->GetParamAuthCas();
  param.UrlServeurCas = u"https://cas.fr"_s;
  source->SetParamAuthCas(param);
  source->GetReconnaissance()->SetModePremiereConnexion(mpcChercherParIdProduit);
  const auto copie = Cas(u"copie"_s);
  copie->CopierDepuis(CommeCas(source).get());
  EXPECT_EQ(copie->GetParamAuthCas().UrlServeurCas, u"https://cas.fr"_s);
  EXPECT_EQ(copie->GetReconnaissance()->GetModePremiereConnexion(), mpcChercherParIdProduit);
  // Equal values with different pointers mean that the copy cloned the recognition. The change to
  // mpcDoubleAuth below then confirms that the source keeps mpcChercherParIdProduit.
  EXPECT_NE(copie->GetReconnaissance().get(), source->GetReconnaissance().get());
  copie->GetReconnaissance()->SetModePremiereConnexion(mpcDoubleAuth);
  EXPECT_EQ(source->GetReconnaissance()->GetModePremiereConnexion(), mpcChercherParIdProduit);
  // The source given here has the protocol daCAS but is an object of the common class, without the
  // CAS interface. The protocol value alone does not make it copyable, so CopierDepuis must throw.
  const auto autre = CreerInterface<TParametresDelegationAuthentification>(nullptr);
  autre->SetProtocole(daCAS);
  EXPECT_ANY_THROW(copie->CopierDepuis(autre.get()));
}

TEST(ParametresDelegationCas, SerialiserPuisDeserialiserDansUnObjetDeLInstanciateur) {
  DeclarerMetaInfoParametresDelegation();
  const auto source = Cas();
  TypeParamAuthCas param = source->GetParamAuthCas();
  param.UrlServeurCas = u"https://cas.fr/cas"_s;
  param.ErreursAEnvoyer = {eCAS_Conf_RNE};
  // 3000000000 is above 2147483647, the largest signed 32-bit value, so it comes back intact only
  // if the identifier is handled as unsigned all the way through.
  param.IDModeleConfig = 3000000000u;
  source->SetParamAuthCas(param);
  source->GetReconnaissance()->SetIdentifiantIntegrateur(DEIP_Kosmos);
  const QByteArray octets = Ecrit(source.get());
  const IPtr<IInstanciateur> instanciateur = Supports<IInstanciateur>(TParametresDelegationCas::DeclarerMetaInfoClasse());
  ASSERT_TRUE(instanciateur);
  // The object is created blank, as its empty name shows, and gets its content only from
  // Deserialiser. This is the path by which settings are rebuilt when only their class is known.
  const IPtr<IInterface> objet = instanciateur->CreerInterface();
  const IPtr<IParametresDelegationAuthentificationCAS> lu = Supports<IParametresDelegationAuthentificationCAS>(objet);
  ASSERT_TRUE(lu);
  EXPECT_TRUE(lu->GetNom().isEmpty());
  TFluxEssai flux(octets);
  Supports<IFSTout>(objet)->Deserialiser(flux.Interface(), nullptr);
  EXPECT_TRUE(lu->EstIdentique(CommeCas(source).get()));
  EXPECT_EQ(lu->GetParamAuthCas(), param);
  // Through the formatter's objects: the class travels by name and comes back as CAS settings.
  TFluxEssai objetEcrit;
  objetEcrit.Interface()->EcrireInterface(static_cast<IParametresDelegationAuthentificationCAS*>(source.get()),
                                          TFSTout::Classe());
  TFluxEssai objetLu(objetEcrit.Octets());
  const auto relu = LireInterfaceDe<IParametresDelegationAuthentificationCAS>(objetLu.Interface(), TFSTout::Classe());
  ASSERT_TRUE(relu);
  EXPECT_TRUE(relu->EstIdentique(CommeCas(source).get()));
}

// Settings whose XML text does not load raise a French error and stay as they were.
TEST(ParametresDelegationCas, UnTexteXmlIllisibleLeveEtNeChangeRien) {
  const auto source = Cas(u"source"_s);
  // The stream starts with valid common fields, so the failure comes from the CAS text that
  // follows. The two identifiers are exchanged with respect to those of Cas(): if the common
  // fields were applied before the XML was loaded, the checks on name, identifier and source below
  // would fail.
  const QByteArray debut = Entier(daCAS) + SourceEssai.EnOctets() + Chaine(u"reçu"_s) + IdEssai.EnOctets() + Chaine({});
  for (const QString& texte : {u"<Cas><Version>1</Cas>"_s, QString(), u"pas du XML"_s}) {
    TFluxEssai flux(debut + Chaine(texte));
    const auto cas = Cas();
    try {
      cas->Deserialiser(flux.Interface(), nullptr);
      // A non-fatal failure is used so that the checks after the catch and the remaining texts
      // still run.
      ADD_FAILURE() << "pas d'exception pour " << texte.toStdString();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(u"Les paramètres CAS reçus sont illisibles : "_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(cas->GetNom(), u"ENT"_s);
    EXPECT_EQ(cas->GetIdParametres(), IdEssai);
    EXPECT_EQ(cas->GetIdSourceIdentifiant(), SourceEssai);
  }
  // A stream cut in the recognition: nothing changes either.
  const QByteArray octets = Ecrit(source.get());
  // The recognition comes last in the stream, so removing two bytes leaves the common fields and
  // the XML text complete and cuts only that part. The stream carries the name "source"; still
  // finding "ENT" shows that nothing is applied until the last part has been read.
  TFluxEssai tronque(octets.left(octets.size() - 2));
  const auto cas = Cas();
  EXPECT_ANY_THROW(cas->Deserialiser(tronque.Interface(), nullptr));
  EXPECT_EQ(cas->GetNom(), u"ENT"_s);
}
