/*
 * Keeps the settings of a SAML 2 delegation and reads the identity provider's metadata into a
 * login address, claims, signing certificates and a contact status. The metadata address goes to
 * the file-update manager under the identifier of the settings. The manager's replies come back
 * through the subscriber made in the constructor, and the local copy is then interpreted. The same
 * object also writes the service-provider descriptor that the identity provider needs. New
 * settings take their collaborators from process-wide slots at the moment Instancier runs, so the
 * slots must be filled before that.
 */
#include "Securite/ImplParametresDelegationSaml.h"

#include "Reseau/Soap/InvocateurSoap.h"
#include "Texte/Balisage/XMLUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Lowercase words are the XML Schema form of a boolean, which the isDefault attribute needs; the
// XML of the settings uses them too.
QString TexteBoolSaml(bool AValeur) { return AValeur ? u"true"_s : u"false"_s; }

// Base64 in lines of 76 characters separated by CR LF.
QString Base64EnLignes(const QByteArray& AOctets) {
  const QString base64 = QString::fromLatin1(AOctets.toBase64());
  QStringList lignes;
  // 100 characters give one line of 76 and one of 24, since mid stops at the end of the text.
  // Empty input gives an empty string, and no separator follows the last line.
  for (qsizetype debut = 0; debut < base64.size(); debut += 76) lignes << base64.mid(debut, 76);
  return lignes.join(u"\r\n"_s);
}

// Ties the slots to the end of the application: Definir is given this class, whose Finaliser
// empties them.
class TCollaborateursSaml : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TCollaborateursSaml)

 public:
  static TEmplacementsMiseAJourFichiers& Emplacements() {
    // Never freed: the end of the application empties it, and a later filling registers it again.
    static auto* emplacements = new TEmplacementsMiseAJourFichiers;
    return *emplacements;
  }
  static void Finaliser() { Emplacements().Liberer(); }
};

}  // namespace

// The order matters: the identifier must be in place before EnregistrerFichier, which uses it as
// key and in the file name, and the subscription comes first so that a reply to that registration
// finds its subscriber.
TParametresDelegationSaml::TParametresDelegationSaml(const TGUID& AIdParametres, const QString& ANom,
                                                     const TGUID& AIdSourceIdentifiant,
                                                     const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                                                     const IPtr<ISourceMetadataDelegation>& ASourceMetadataSP,
                                                     const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers,
                                                     const IPtr<IFournisseurUrlSecondaires>& AUrlSecondaires)
    : TParametresDelegationAuthentification(AAccesseurEspaces),
      FGestionnaireFichiers(AGestionnaireFichiers),
      FSourceMetadataSP(ASourceMetadataSP),
      FUrlSecondaires(AUrlSecondaires) {
  FChamps.Protocole = daSAML;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  // The base is private, so the conversion has to be made here, inside the class; the template
  // that builds the subscriber could not make it.
  TCibleNotificationsMiseAJour* cible = this;
  FAbonne = IPtr<INotifMiseAJourFichier>(CreerInterface<TAbonneNotificationsMiseAJour>(cible).get());
  if (FGestionnaireFichiers) FGestionnaireFichiers->Abonner(FAbonne.get());
  EnregistrerFichier();
}

TParametresDelegationSaml::~TParametresDelegationSaml() {
  // The subscriber was given a bare pointer to this object, so it must be withdrawn before the
  // fields are destroyed.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Desabonner(FAbonne.get());
}

void TParametresDelegationSaml::EnregistrerFichier() {
  // Settings built by CreerInstance have no collaborators and an empty identifier, and leave here
  // without registering anything.
  if (!FSourceMetadataSP || !FGestionnaireFichiers || FChamps.IdParametres.EstVide()) return;
  const QString nom = u"saml_%1.xml"_s.arg(FChamps.IdParametres.EnChaine());
  FGestionnaireFichiers->EnregistrerFichier(FChamps.IdParametres, nom, FSourceMetadataSP->GetTexte());
}

void TParametresDelegationSaml::SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) {
  // Replies about the files of other delegations are ignored.
  if (!FGestionnaireFichiers || AIdentifiant != FChamps.IdParametres) return;
  const QString avant = FNomFichierMetadata;
  FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(AIdentifiant);
  // The first reply that finds no earlier file name forces a reading, even when AAMettreAJour is
  // false. Later, false means that the results already read still hold, and only the status
  // changes.
  if (avant.isEmpty() || AAMettreAJour)
    Reinterpreter();
  else
    FServeurContacte = scs_Contacte;
}

void TParametresDelegationSaml::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  // No login-space accessor is passed, so settings made through this instantiator are built with a
  // null one.
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationSaml>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

// Both the file name and the address go to the interpreter, so callers set the two fields before
// calling. The results replace the former ones and are not merged with them.
void TParametresDelegationSaml::Reinterpreter() {
  TResultatInterpretation resultat = TInterpreteurMetadataSaml::Interpreter(FNomFichierMetadata, FURLMetadataServeur);
  FUrlLogin = resultat.UrlLogin;
  FClaims = resultat.Claims;
  FServeurContacte = resultat.ServeurWsFedContacte;
  FCertificatsSignature = resultat.CertificatsSignature;
}

void TParametresDelegationSaml::SetURLMetadataServeur(const QString& AUrl) {
  if (AUrl == FURLMetadataServeur) return;
  if (FGestionnaireFichiers) {
    // Set before Actualiser, so that a reply arriving during that call can still replace it with
    // the final status.
    if (!AUrl.isEmpty()) FServeurContacte = scs_EnCours;
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, AUrl.isEmpty() ? QStringList() : QStringList{AUrl});
    if (!AUrl.isEmpty()) FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
  }
  FURLMetadataServeur = AUrl;
  // A new address waits for the manager's reply to be read. An emptied one has nothing to wait
  // for, so the results are recomputed at once from an empty name and address.
  if (!AUrl.isEmpty()) return;
  FNomFichierMetadata.clear();
  Reinterpreter();
}

void TParametresDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FURLMetadataServeur);
  AFormateur->EcrireChaine(FUrlLogin);
  AFormateur->EcrireChaine(FIdentifiantUnique);
  // Deserialiser reads the flags back by position, so this order is part of the format.
  for (const bool valeur : {FLoginDirect, FLoginDirectToutLeTemps, FLoginDirectPasDeReponse, FAccesInvite})
    AFormateur->EcrireBooleen(valeur);
}

void TParametresDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The common part is overwritten before the rest is read; this copy lets a failure further on
  // put it back.
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
    // Read whole before anything changes.
    const QString url = AFormateur->LireChaine();
    const QString login = AFormateur->LireChaine();
    const QString identifiant = AFormateur->LireChaine();
    bool drapeaux[4];
    for (bool& drapeau : drapeaux) drapeau = AFormateur->LireBooleen();
    // No read is left from here on: a stream that breaks off at the third flag has not touched
    // these fields.
    FURLMetadataServeur = url;
    FUrlLogin = login;
    FIdentifiantUnique = identifiant;
    FLoginDirect = drapeaux[0];
    FLoginDirectToutLeTemps = drapeaux[1];
    FLoginDirectPasDeReponse = drapeaux[2];
    FAccesInvite = drapeaux[3];
  } catch (...) {
    FChamps = avant;
    throw;
  }
}

void TParametresDelegationSaml::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The short form keeps only the common fields.
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLMetadataServeur", FURLMetadataServeur);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirect", TexteBoolSaml(FLoginDirect));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirectToutLeTemps", TexteBoolSaml(FLoginDirectToutLeTemps));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirectPasDeReponse", TexteBoolSaml(FLoginDirectPasDeReponse));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdentifiantUnique", FIdentifiantUnique);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AccesInvite", TexteBoolSaml(FAccesInvite));
}

bool TParametresDelegationSaml::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  // The base result is returned at the end, but the fields below are read whatever it is.
  const bool resultat = TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FURLMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", QString());
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantUnique", QString());
  FAccesInvite = TXMLUtils::ValeurBool(ANoeud, u"AccesInvite", false);
  if (FGestionnaireFichiers && !FURLMetadataServeur.isEmpty()) {
    FGestionnaireFichiers->SetUrl(FChamps.IdParametres, FURLMetadataServeur);
    FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
    // With no local copy yet, the name stays empty, and the first reply to SurReponseMiseAJour
    // then triggers the reading.
    if (!FNomFichierMetadata.isEmpty()) Reinterpreter();
  }
  return resultat;
}

void TParametresDelegationSaml::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  // Done after the common copy, because the file is registered under the identifier held at that
  // point.
  EnregistrerFichier();
  const IPtr<IParametresDelegationAuthentificationSaml> autre =
      Supports<IParametresDelegationAuthentificationSaml>(AAutre);
  if (!autre) throw EIntfCastError();
  FURLMetadataServeur = autre->GetURLMetadataServeur();
  FIdentifiantUnique = autre->GetIdentifiantUnique();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FAccesInvite = autre->GetAccesInvite();
  // The former name belongs to the former address. Without a manager or an address it stays empty
  // for the reading below.
  FNomFichierMetadata.clear();
  if (FGestionnaireFichiers && !FURLMetadataServeur.isEmpty()) {
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, QStringList{FURLMetadataServeur});
    FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
    FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
  }
  // Login address, claims, certificates and status are not taken from the source object; they are
  // read again here.
  Reinterpreter();
}

void TParametresDelegationSaml::AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) {
  const QString md = QString::fromUtf16(EspaceNomsMetadataSaml);
  const QString ds = QString::fromUtf16(EspaceNomsSignatureXml);
  TNoeudXml descripteur = ANoeudPere.AjouterElementNS(md, u"SPSSODescriptor");
  descripteur.SetAttribut(u"protocolSupportEnumeration", QString::fromUtf16(ProtocoleSaml2));
  descripteur.SetAttribut(u"WantAssertionsSigned", u"true"_s);
  // Shared by all the addresses: the service address takes 0 and 1, one for each binding, and the
  // first further address 2 and 3. Only index 0 is the default, so without a service address that
  // role falls to the first further one.
  int32_t index = 0;
  const auto ajouterConsommateurs = [&](const QString& AUrl) {
    for (const char16_t* liaison : {LiaisonSamlHttpRedirect, LiaisonSamlHttpPost}) {
      TNoeudXml service = descripteur.AjouterElementNS(md, u"AssertionConsumerService");
      service.SetAttribut(u"Binding", QString::fromUtf16(liaison));
      service.SetAttribut(u"Location", AUrl);
      service.SetAttribut(u"index", QString::number(index));
      service.SetAttribut(u"isDefault", TexteBoolSaml(index == 0));
      ++index;
    }
  };
  const IPtr<IExtensionUrlServiceDelegation> extension =
      Supports<IExtensionUrlServiceDelegation>(static_cast<IParametresDelegationAuthentificationSaml*>(this));
  if (extension) ajouterConsommateurs(extension->GetUrlService());
  if (FUrlSecondaires)
    for (const QString& url : FUrlSecondaires->GetUrls()) ajouterConsommateurs(url);
  if (!ACertificat) return;
  TNoeudXml cle = descripteur.AjouterElementNS(md, u"KeyDescriptor");
  // The key is announced for encryption only; this method declares no signing key.
  cle.SetAttribut(u"use", u"encryption"_s);
  TNoeudXml infos = cle.AjouterElementNS(ds, u"KeyInfo");
  infos.AjouterElementNS(ds, u"X509Data").AjouterElementNS(ds, u"X509Certificate").AjouterTexte(
      Base64EnLignes(ACertificat->Encodage()));
}

TObject* TInstanciateurParametresDelegationSaml::CreerInstance() {
  // Collaborators enter only through the constructor, so an instance made here keeps none, even if
  // the slots are filled later.
  return Creer<TParametresDelegationSaml>(TGUID(), QString(), TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationSaml::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  // The slots are read at each call, so a later change does not reach settings already made.
  // GetUrlSecondaires is virtual, which lets a derived instantiator supply further addresses.
  const auto parametres = ::CreerInterface<TParametresDelegationSaml>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, SourceMetadata(), GestionnaireFichiers(),
      GetUrlSecondaires());
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationSaml*>(parametres.get()));
}

void TInstanciateurParametresDelegationSaml::DefinirCollaborateurs(
    const IPtr<ISourceMetadataDelegation>& ASource, const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire) {
  TCollaborateursSaml::Emplacements().Definir(ASource, AGestionnaire, TCollaborateursSaml::Classe());
}

IPtr<ISourceMetadataDelegation> TInstanciateurParametresDelegationSaml::SourceMetadata() {
  return TCollaborateursSaml::Emplacements().Source();
}

IPtr<IGestionnaireMiseAjourFichiers> TInstanciateurParametresDelegationSaml::GestionnaireFichiers() {
  return TCollaborateursSaml::Emplacements().Gestionnaire();
}
