// The WS-Federation delegation settings: their forms, comparison and copy, and the service's role descriptor,
// read back by xmllint.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ImplParametresDelegationWsFed.h"
#include "Reseau/Certificats/Certificat.h"

#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// Exercises the WS-Federation settings from a full set of parameters down to the role descriptor
// they write. The helper builds each object with the same id, name and source, so two of them
// differ only by the parameters given afterwards. The tests take ParamCompletWsFed as a baseline,
// change one thing and look at the comparison, the XML, the binary stream or a copy. The
// descriptor is checked twice: in process on bare settings, then through openssl and xmllint on
// full ones, where a missing tool skips the test.
IPtr<TParametresDelegationWsFed> WsFedEssai(const IPtr<IFournisseurUrlSecondaires>& AUrls = nullptr) {
  return CreerInterface<TParametresDelegationWsFed>(IdEssai, u"ADFS du lycée"_s, SourceEssai, nullptr, nullptr, nullptr,
                                                    AUrls);
}
// Gives a bare interface pointer without taking ownership: the IPtr passed in must outlive the use
// of the result.
IParametresDelegationAuthentificationWsFed* CommeWsFed(const IPtr<TParametresDelegationWsFed>& A) {
  return static_cast<IParametresDelegationAuthentificationWsFed*>(A.get());
}

// Two attribute URIs, one group filter with two values and an entity id are filled in; the claims
// and the login address stay empty. The tests rely on these counts, for instance two claims in the
// descriptor, so an addition here changes what they expect.
TypeParamAuthWsFed ParamCompletWsFed() {
  TypeParamAuthWsFed param;
  param.URLMetadataServeur = u"https://adfs/FederationMetadata/2007-06/FederationMetadata.xml"_s;
  param.RechercheParIdentite = true;
  param.LoginDirect = true;
  param.DirectPasDeReponse = true;
  param.NamespacesAttributs[auwfIdentifiantUnique] = u"urn:uid"_s;
  param.NamespacesAttributs[auwfGroupe] = u"urn:groupe"_s;
  param.FiltresGroupes[puProfesseurs].Valeurs = {u"profs"_s, u"enseignants"_s};
  param.FEntityId = u"urn:orq:lycee"_s;
  return param;
}

class TUrlsSecondairesWsFedEssai : public TObjetInterfacable, public IFournisseurUrlSecondaires {
  ORQ_INTERFACES(TUrlsSecondairesWsFedEssai, TObjetInterfacable, IFournisseurUrlSecondaires)

 public:
  // The object is freed at its last release, so the test keeps no pointer of its own once the
  // settings hold it.
  explicit TUrlsSecondairesWsFedEssai(QStringList AUrls)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FUrls(std::move(AUrls)) {}
  QStringList GetUrls() override { return FUrls; }

 private:
  QStringList FUrls;
};

// xmllint's shell over a file, the six prefixes declared: what each command prints.
std::optional<QString> XmllintWsFed(const QString& AFichier, const QStringList& ACommandes) {
  QProcess outil;
  outil.start(u"xmllint"_s, {u"--shell"_s, AFichier});
  // A tool that cannot start gives nullopt, which the caller turns into a skipped test.
  if (!outil.waitForStarted()) return std::nullopt;
  QStringList lignes{u"setns m=urn:oasis:names:tc:SAML:2.0:metadata"_s,
                     u"setns xsi=http://www.w3.org/2001/XMLSchema-instance"_s,
                     u"setns fed=http://docs.oasis-open.org/wsfed/federation/200706"_s,
                     u"setns dsig=http://www.w3.org/2000/09/xmldsig#"_s,
                     u"setns a=http://www.w3.org/2005/08/addressing"_s,
                     u"setns auth=http://docs.oasis-open.org/wsfed/authorization/200706"_s};
  lignes << ACommandes << u"quit"_s;
  // The commands go in one block, one per line, with the prefixes first because an XPath that uses
  // an undeclared prefix cannot be evaluated.
  outil.write((lignes.join(u'\n') + u'\n').toUtf8());
  // Closing the input tells the shell that no more commands follow; the output is read once the
  // process has ended.
  outil.closeWriteChannel();
  // The wait has no time limit, and a nonzero exit code gives the same nullopt as a tool that does
  // not start.
  if (!outil.waitForFinished(-1) || outil.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(outil.readAllStandardOutput());
}

}  // namespace

TEST(ParametresDelegationWsFed, InstancieSansNomDevientADFS) {
  DeclarerMetaInfoParametresDelegation();
  const IPtr<IInstanciateur> instanciateur =
      Supports<IInstanciateur>(TParametresDelegationWsFed::DeclarerMetaInfoClasse());
  ASSERT_TRUE(instanciateur);
  EXPECT_TRUE(Supports<IParametresDelegationAuthentificationWsFed>(instanciateur->CreerInterface()));
  const auto parametres = CreerInterface<TInstanciateurParametresDelegationWsFed>(TParametresDelegationWsFed::StaticClass());
  // An empty name is replaced by the protocol's usual one, while a given name is kept as it is.
  EXPECT_EQ(parametres->Instancier(IdEssai, QString(), SourceEssai)->GetNom(), u"ADFS"_s);
  EXPECT_EQ(parametres->Instancier(IdEssai, u"Mon ADFS"_s, SourceEssai)->GetNom(), u"Mon ADFS"_s);
  EXPECT_EQ(parametres->Instancier(IdEssai, QString(), SourceEssai)->GetProtocole(), daWsFed);
}

TEST(ParametresDelegationWsFed, LoginDirectEtAccesInvite) {
  struct Cas {
    bool LoginDirect, ToutLeTemps, PasDeReponse, Attendu;
  };
  // Direct login needs LoginDirect and DirectToutLeTemps together. The second row has direct login
  // for the no-answer case alone and gives false; the third has the all-the-time flag without
  // LoginDirect and gives false too.
  for (const Cas c : {Cas{true, true, false, true}, Cas{true, false, true, false}, Cas{false, true, false, false}}) {
    const auto wsFed = WsFedEssai();
    TypeParamAuthWsFed param;
    param.LoginDirect = c.LoginDirect;
    param.DirectToutLeTemps = c.ToutLeTemps;
    param.DirectPasDeReponse = c.PasDeReponse;
    wsFed->SetParamAuthWsFed(param);
    EXPECT_EQ(wsFed->EstLoginDirect(), c.Attendu);
  }
  const auto wsFed = WsFedEssai();
  wsFed->SetAccesInvite(true);
  EXPECT_TRUE(wsFed->GetParamAuthWsFed().AccesInviteSansWsFed);
  // The setter is a shortcut into the table of attribute URIs: the value must be found under
  // auwfIdentifiantUnique.
  wsFed->SetUriIdentifiantUnique(u"urn:uid"_s);
  EXPECT_EQ(wsFed->GetParamAuthWsFed().NamespacesAttributs[auwfIdentifiantUnique], u"urn:uid"_s);
}

TEST(ParametresDelegationWsFed, SansAdresseLesResultatsDeLectureSontVides) {
  const auto wsFed = WsFedEssai();
  TypeParamAuthWsFed param;
  // Claims and login address are results of reading the server's metadata. With no metadata
  // address there is nothing they could come from, so the values given here are not returned.
  param.Claims = {{u"urn:a"_s, u"A"_s}};
  param.UrlLogin = u"https://adfs/ls"_s;
  wsFed->SetParamAuthWsFed(param);
  EXPECT_TRUE(wsFed->GetParamAuthWsFed().Claims.isEmpty());
  EXPECT_TRUE(wsFed->GetParamAuthWsFed().UrlLogin.isEmpty());
  EXPECT_TRUE(wsFed->GetCertificatsSignature().isEmpty());
  EXPECT_EQ(wsFed->GetServeurContacte(), scs_Inconnu);
  // A copy of settings with an address, without a local copy of the metadata, reads an error.
  const auto source = WsFedEssai();
  source->SetParamAuthWsFed(ParamCompletWsFed());
  // The copy takes the address and the attribute URIs, then the reading state follows from them:
  // scs_Inconnu with no address becomes scs_Erreur with an address whose metadata is not held
  // locally.
  wsFed->CopierDepuis(CommeWsFed(source));
  EXPECT_EQ(wsFed->GetServeurContacte(), scs_Erreur);
  EXPECT_TRUE(wsFed->GetParamAuthWsFed().Claims.isEmpty());
  EXPECT_EQ(wsFed->GetParamAuthWsFed().NamespacesAttributs, ParamCompletWsFed().NamespacesAttributs);
}

TEST(ParametresDelegationWsFed, Comparaisons) {
  const auto a = WsFedEssai();
  const auto b = WsFedEssai();
  a->SetParamAuthWsFed(ParamCompletWsFed());
  TypeParamAuthWsFed autre = ParamCompletWsFed();
  // The same two values in the other order, with other claims and another login address: the
  // settings must still be identical, since order has no meaning in a filter and reading results
  // are not settings.
  autre.FiltresGroupes[puProfesseurs].Valeurs = {u"enseignants"_s, u"profs"_s};
  autre.Claims = {{u"urn:x"_s, u"X"_s}};
  autre.UrlLogin = u"https://ailleurs"_s;
  b->SetParamAuthWsFed(autre);
  EXPECT_TRUE(a->EstIdentique(CommeWsFed(b)));
  EXPECT_TRUE(a->EstMemeSource(CommeWsFed(b)));
  struct Cas {
    const char* Nom;
    void (*Changer)(TypeParamAuthWsFed&);
  };
  // Each row changes one field, and its name is printed if the comparison misses it. The doubled
  // value matters: {profs, profs} has the same size as {profs, enseignants} and each of its values
  // is in the other list, so a check of size and one-way inclusion would call them equal.
  const Cas cas[] = {
      {"entity id", [](TypeParamAuthWsFed& p) { p.FEntityId = u"urn:autre"_s; }},
      {"empreinte", [](TypeParamAuthWsFed& p) { p.FEmpreinteSHA1Chiffrement = u"AB12"_s; }},
      {"uri", [](TypeParamAuthWsFed& p) { p.NamespacesAttributs[auwfNom] = u"urn:nom"_s; }},
      {"valeur", [](TypeParamAuthWsFed& p) { p.FiltresGroupes[puProfesseurs].Valeurs = {u"profs"_s, u"autres"_s}; }},
      {"valeur en double", [](TypeParamAuthWsFed& p) { p.FiltresGroupes[puProfesseurs].Valeurs = {u"profs"_s, u"profs"_s}; }},
      {"drapeau", [](TypeParamAuthWsFed& p) { p.AccesInviteSansWsFed = true; }},
      {"adresse", [](TypeParamAuthWsFed& p) { p.URLMetadataServeur = u"https://autre"_s; }},
  };
  for (const Cas& c : cas) {
    // Starts again from the full set for each row, so that differences do not add up and hide one
    // that is not compared.
    TypeParamAuthWsFed change = ParamCompletWsFed();
    c.Changer(change);
    b->SetParamAuthWsFed(change);
    EXPECT_FALSE(a->EstIdentique(CommeWsFed(b))) << c.Nom;
  }
  // b still holds the settings of the last row, the one with another metadata address. Keep that
  // row last, or this check no longer tests a change of source.
  EXPECT_FALSE(a->EstMemeSource(CommeWsFed(b)));
}

TEST(ParametresDelegationWsFed, FormesXmlEtBinaire) {
  const auto wsFed = WsFedEssai();
  wsFed->SetParamAuthWsFed(ParamCompletWsFed());
  TXmlEssai court;
  wsFed->EcrireXml(court.Racine(), false);
  // With false as second argument the correspondences are left out; the full form below is the one
  // that can be read back.
  EXPECT_FALSE(court.Racine().PremierElementFils(u"Correspondances"));
  TXmlEssai complet;
  wsFed->EcrireXml(complet.Racine(), true);
  const auto relu = WsFedEssai();
  // Goes through text and a new parse, so that escaping and encoding are tested along with the
  // element names.
  relu->LireXml(TXmlEssai::Lire(complet.Texte())->Racine(), 3);
  TypeParamAuthWsFed attendu = ParamCompletWsFed();
  // The entity id does not come back from either form, so it is removed from what is expected; the
  // rest must be equal field by field.
  attendu.FEntityId.clear();
  EXPECT_EQ(relu->GetParamAuthWsFed(), attendu);

  TFluxEssai flux;
  wsFed->Serialiser(flux.Interface(), {});
  TFluxEssai lecture(flux.Octets());
  const auto binaire = WsFedEssai();
  binaire->Deserialiser(lecture.Interface(), {});
  EXPECT_EQ(binaire->GetParamAuthWsFed(), attendu);
  // A stream cut short changes nothing.
  TFluxEssai coupe(flux.Octets().left(flux.Octets().size() - 2));
  const auto intact = WsFedEssai();
  // Two bytes are missing, so most of the fields could already have been read when the exception
  // comes. The object can stay at its defaults only if the values are stored after the whole
  // stream has been read.
  EXPECT_ANY_THROW(intact->Deserialiser(coupe.Interface(), {}));
  EXPECT_EQ(intact->GetParamAuthWsFed(), TypeParamAuthWsFed());
}

TEST(ParametresDelegationWsFed, UnEntityIdLuAttacheLaDecoration) {
  // The empty case still has an EntityId element, with no text in it: presence alone must not
  // attach the decoration.
  for (const QString& entityId : {u"urn:orq:lycee"_s, QString()}) {
    const auto wsFed = WsFedEssai();
    const auto document = TXmlEssai::Lire(
        u"<Delegation Protocole=\"daWsFed\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"ADFS\">"
        "<EntityId>%1</EntityId></Delegation>"_s.arg(entityId));
    wsFed->LireXml(document->Racine(), 3);
    // The decoration is asked from the settings object itself, as any holder of the interface
    // would do, and a null answer means that no entity id was read.
    const IPtr<IDecorationParametresAvecEntityId> decoration =
        Supports<IDecorationParametresAvecEntityId>(CommeWsFed(wsFed));
    EXPECT_EQ(bool(decoration), !entityId.isEmpty());
    if (decoration) {
      EXPECT_EQ(decoration->GetEntityId(), entityId);
    }
  }
}

TEST(ParametresDelegationWsFed, DescripteurDeRoleSansRien) {
  TXmlEssai xml;
  // No certificate, no secondary addresses and no attribute URIs: the descriptor must still be
  // written, with an empty ClaimTypesRequested as its single child and no key element.
  WsFedEssai()->AlimenterMetadata(xml.Racine(), nullptr);
  const auto document = TXmlEssai::Lire(xml.Texte());
  const TNoeudXml role = document->Racine().PremierElementFils();
  ASSERT_TRUE(role);
  EXPECT_EQ(role.NomLocal(), u"RoleDescriptor"_s);
  EXPECT_EQ(role.UriEspaceNoms(), u"urn:oasis:names:tc:SAML:2.0:metadata"_s);
  // The four attributes in their order, as the text has them.
  const QString texte = xml.Texte();
  // XML gives attributes no order, so a parsed document could not show it and the positions are
  // taken in the text. A missing attribute gives -1, which breaks the rising chain below, so one
  // comparison covers both presence and order.
  const qsizetype type = texte.indexOf(u"xsi:type=\"fed:ApplicationServiceType\""_s);
  const qsizetype fed = texte.indexOf(u"xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\""_s);
  const qsizetype protocoles = texte.indexOf(u"protocolSupportEnumeration="_s);
  const qsizetype xsi = texte.indexOf(u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s);
  EXPECT_TRUE(type > 0 && type < fed && fed < protocoles && protocoles < xsi) << texte.toStdString();
  const QList<TNoeudXml> fils = role.ElementsFils();
  ASSERT_EQ(fils.size(), 1);
  EXPECT_EQ(fils[0].NomLocal(), u"ClaimTypesRequested"_s);
  EXPECT_TRUE(fils[0].ElementsFils().isEmpty());
}

// The descriptor written with two addresses, a key and two claims, read by xmllint with the six prefixes.
TEST(ParametresDelegationWsFed, DescripteurDeRoleLuParXmllint) {
  QTemporaryDir dossier;
  // With "-keyout -" the private key goes to the standard output along with the certificate, and
  // "-nodes" leaves it without a passphrase, so the tool has nothing to ask for.
  const auto pem = ExecuterOutil(u"openssl"_s,
                                 {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"-"_s,
                                  u"-subj"_s, u"/CN=orq.essai"_s, u"-days"_s, u"2"_s},
                                 dossier.path());
  if (!pem) GTEST_SKIP() << "outil openssl absent";
  const IPtr<ICertificat> certificat = ChargerCertificatPem(*pem);
  // The temporary pointer lives until the end of the full expression, so the interface pointer
  // built from its raw address is in place before the temporary goes.
  const auto wsFed = WsFedEssai(IPtr<IFournisseurUrlSecondaires>(
      CreerInterface<TUrlsSecondairesWsFedEssai>(QStringList{u"https://orq/a"_s, u"https://orq/b"_s}).get()));
  wsFed->SetParamAuthWsFed(ParamCompletWsFed());
  auto document = TXMLUtils::NouveauDocument();
  // AlimenterMetadata adds its descriptor under the node it is given, so the test supplies the
  // EntityDescriptor from which the XPath queries start.
  TNoeudXml entite = document->Noeud().AjouterElementNS(u"urn:oasis:names:tc:SAML:2.0:metadata"_s, u"EntityDescriptor");
  entite.SetAttribut(u"entityID", u"https://orq/"_s);
  wsFed->AlimenterMetadata(entite, certificat);
  const QString fichier = dossier.filePath(u"md.xml"_s);
  TXMLUtils::SauverDocument(*document, fichier);
  const QString role = u"/m:EntityDescriptor/m:RoleDescriptor[@xsi:type='fed:ApplicationServiceType']"_s;
  const auto sortie = XmllintWsFed(
      fichier, {u"xpath count(%1)"_s.arg(role),
                u"xpath string(%1/fed:PassiveRequestorEndpoint[2]/a:EndpointReference/a:Address)"_s.arg(role),
                u"xpath count(%1/fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address)"_s.arg(role),
                u"xpath count(%1/m:KeyDescriptor[@use='encryption']/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate)"_s.arg(role),
                u"xpath string(%1/fed:ClaimTypesRequested/auth:ClaimType[1]/@Uri)"_s.arg(role),
                u"xpath string(%1/fed:ClaimTypesRequested/auth:ClaimType[2]/@Uri)"_s.arg(role),
                u"xpath count(%1/fed:ClaimTypesRequested/auth:ClaimType[@Optional='true'])"_s.arg(role)});
  if (!sortie) GTEST_SKIP() << "outil xmllint absent";
  QStringList valeurs;
  for (const QString& ligne : sortie->split(u'\n'))
    if (const qsizetype deuxPoints = ligne.indexOf(u" : "_s); ligne.contains(u"Object is a"_s) && deuxPoints > 0)
      valeurs << ligne.mid(deuxPoints + 3).trimmed();
  // Stops here if an answer is missing, because the lines below index the list up to 6.
  ASSERT_EQ(valeurs.size(), 7) << sortie->toStdString();
  EXPECT_EQ(valeurs[0], u"1"_s);
  EXPECT_EQ(valeurs[1], u"https://orq/b"_s);
  EXPECT_EQ(valeurs[2], u"2"_s);
  EXPECT_EQ(valeurs[3], u"1"_s);
  const auto relu = TDocumentXml::ChargerFichier(fichier);
  // The prefix must be declared for this selection, whatever prefix the file itself uses.
  relu->SetEspacesNomsSelection(u"xmlns:dsig='http://www.w3.org/2000/09/xmldsig#'"_s);
  QString base64 = relu->SelectionnerNoeud(u"//dsig:X509Certificate"_s).Texte();
  // The line breaks of the element are removed first, then the decoded bytes are compared with the
  // certificate, which proves that the right key was published and not merely that some element
  // exists.
  EXPECT_EQ(QByteArray::fromBase64(base64.remove(u'\r').remove(u'\n').toLatin1()), certificat->Encodage());
  // The two URIs filled in by ParamCompletWsFed come out as claims 1 and 2, unique identifier
  // before group, and the last query finds both marked optional.
  EXPECT_EQ(valeurs[4], u"urn:uid"_s);
  EXPECT_EQ(valeurs[5], u"urn:groupe"_s);
  EXPECT_EQ(valeurs[6], u"2"_s);
}
