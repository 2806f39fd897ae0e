/*
 * Ties a WS-Federation settings record to a metadata file held by a file-update manager. An
 * address that is set, loaded or copied goes to the manager under the delegation's identifier;
 * answers come back through SurReponseMiseAJour, and Reinterpreter turns the file into login
 * address, claims, certificates and status. The manager and the metadata source are optional, so
 * their uses are guarded by null tests. The instantiator at the end takes both from process-wide
 * slots, which have to be filled before Instancier runs for the new settings to receive them.
 */
#include "Securite/ImplParametresDelegationWsFed.h"

#include "Plateforme/Format.h"
#include "Reseau/Soap/InvocateurSoap.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Base64 in lines of 76 characters separated by CR LF, as the identity providers read a key.
QString Base64EnLignesWsFed(const QByteArray& AOctets) {
  const QString base64 = QString::fromLatin1(AOctets.toBase64());
  QStringList lignes;
  // mid stops at the end of the text, so the last line may be shorter: 100 bytes give 136
  // characters, cut into 76 and 60. Separators stand only between lines, and empty input gives an
  // empty string.
  for (qsizetype debut = 0; debut < base64.size(); debut += 76) lignes << base64.mid(debut, 76);
  return lignes.join(u"\r\n"_s);
}

// The group values of each profile as sets: another order, or a value given twice, is the same filter.
bool MemesFiltresGroupes(const TypeFiltresGroupes& AUns, const TypeFiltresGroupes& AAutres) {
  for (size_t profil = 0; profil < AUns.size(); ++profil) {
    // Sorting works on copies, so the order kept in the settings is untouched. For example "b, a,
    // b" and "a, b" both reduce to "a, b" and match; case still counts.
    QStringList uns = AUns[profil].Valeurs;
    QStringList autres = AAutres[profil].Valeurs;
    uns.sort();
    uns.removeDuplicates();
    autres.sort();
    autres.removeDuplicates();
    if (uns != autres) return false;
  }
  return true;
}

// A passive requestor endpoint: where the identity provider sends its tokens.
void AjouterPointAccesPassif(TNoeudXml ADescripteur, const QString& AUrl) {
  const QString fed = QString::fromUtf16(EspaceNomsFederationWsFed);
  const QString a = QString::fromUtf16(EspaceNomsAdressageWs);
  // The element declares its own prefix, which the serialised text shows as xmlns:a.
  TNoeudXml reference = ADescripteur.AjouterElementNS(fed, u"fed:PassiveRequestorEndpoint")
                            .AjouterElementNS(a, u"a:EndpointReference");
  reference.AjouterElementNS(a, u"a:Address").AjouterTexte(AUrl);
}

class TCollaborateursWsFed : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TCollaborateursWsFed)

 public:
  // Built on the first call, so it does not depend on the order in which units are initialised.
  static TEmplacementsMiseAJourFichiers& Emplacements() {
    // Never freed: the end of the application empties it, and a later filling registers it again.
    static auto* emplacements = new TEmplacementsMiseAJourFichiers;
    return *emplacements;
  }
  // Empties the slots but keeps their holder, so Emplacements() still returns a valid object
  // afterwards.
  static void Finaliser() { Emplacements().Liberer(); }
};

}  // namespace

TParametresDelegationWsFed::TParametresDelegationWsFed(const TGUID& AIdParametres, const QString& ANom,
                                                       const TGUID& AIdSourceIdentifiant,
                                                       const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                                                       const IPtr<ISourceMetadataDelegation>& ASourceMetadataSP,
                                                       const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers,
                                                       const IPtr<IFournisseurUrlSecondaires>& AUrlSecondaires)
    : TParametresDelegationAuthentification(AAccesseurEspaces),
      FGestionnaireFichiers(AGestionnaireFichiers),
      FSourceMetadataSP(ASourceMetadataSP),
      FUrlSecondaires(AUrlSecondaires) {
  FChamps.Protocole = daWsFed;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  // The target is a private base, so this conversion is possible only inside the class; the typed
  // pointer is what the subscriber is built from.
  TCibleNotificationsMiseAJour* cible = this;
  FAbonne = IPtr<INotifMiseAJourFichier>(CreerInterface<TAbonneNotificationsMiseAJour>(cible).get());
  // Subscribed before the file is registered, so an answer given during the registration would
  // already find its subscriber.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Abonner(FAbonne.get());
  EnregistrerFichier();
}

TParametresDelegationWsFed::~TParametresDelegationWsFed() {
  // The subscriber was built on a plain pointer to this object, so it has to leave the manager
  // before the object goes.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Desabonner(FAbonne.get());
}

void TParametresDelegationWsFed::EnregistrerFichier() {
  // The identifier is both the manager's key and the variable part of the file name, so an empty
  // one registers nothing.
  if (!FSourceMetadataSP || !FGestionnaireFichiers || FChamps.IdParametres.EstVide()) return;
  const QString nom = u"federationmetadata_%1.xml"_s.arg(FChamps.IdParametres.EnChaine());
  FGestionnaireFichiers->EnregistrerFichier(FChamps.IdParametres, nom, FSourceMetadataSP->GetTexte());
}

void TParametresDelegationWsFed::SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) {
  // An answer can concern another delegation; only the one bearing this identifier is taken.
  if (!FGestionnaireFichiers || AIdentifiant != FChamps.IdParametres) return;
  const QString avant = FNomFichierMetadata;
  FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(AIdentifiant);
  // With no earlier file name nothing has been read from this copy yet, so it is interpreted even
  // when the manager reports no change. Once a name is known, an unchanged file keeps the earlier
  // results and only the status moves to scs_Contacte.
  if (avant.isEmpty() || AAMettreAJour)
    Reinterpreter();
  else
    FServeurContacte = scs_Contacte;
}

void TParametresDelegationWsFed::Supprimer() {
  TParametresDelegationAuthentification::Supprimer();
  // The manager drops its entry before the file is deleted, so it is not left tracking a file that
  // has gone.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Retirer(FChamps.IdParametres);
  if (!FNomFichierMetadata.isEmpty()) QFile::remove(FNomFichierMetadata);
}

void TParametresDelegationWsFed::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  // Made without a space accessor, so the settings this instantiator creates receive a null one.
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationWsFed>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

void TParametresDelegationWsFed::Reinterpreter() {
  // The file name may be empty, as after the address is cleared; the results then still replace
  // the old ones, so nothing from a former provider remains.
  const TInterpreteurMetadataWsFed::TResultatInterpretation resultat =
      TInterpreteurMetadataWsFed::Interpreter(FNomFichierMetadata, FParamAuthWsFed.URLMetadataServeur);
  // Only the two derived members are taken from the returned record. Assigning it whole would
  // overwrite the entered settings, such as the group filters and direct logins.
  FParamAuthWsFed.UrlLogin = resultat.ParamAuthWsFed.UrlLogin;
  FParamAuthWsFed.Claims = resultat.ParamAuthWsFed.Claims;
  FServeurContacte = resultat.ServeurWsFedContacte;
  FCertificatsSignature = resultat.CertificatsSignature;
}

void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) {
  const QString url = AParam.URLMetadataServeur;
  // Compared with the stored record, so this has to come before the assignment below. An unchanged
  // address starts no new download.
  if (url != FParamAuthWsFed.URLMetadataServeur && FGestionnaireFichiers) {
    // Set before Actualiser, so the status brought by an answer replaces this one and not the
    // reverse.
    if (!url.isEmpty()) FServeurContacte = scs_EnCours;
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, url.isEmpty() ? QStringList() : QStringList{url});
    if (!url.isEmpty()) FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
  }
  FParamAuthWsFed = AParam;
  if (!FParamAuthWsFed.URLMetadataServeur.isEmpty()) return;
  // Without a file name, the next answer from the manager counts as a first one and is read in
  // full.
  FNomFichierMetadata.clear();
  Reinterpreter();
}

void TParametresDelegationWsFed::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The common part comes first because Deserialiser reads in the same order; the two must change
  // together.
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  FParamAuthWsFed.EcrireDansNoeud(document->Racine());
  AFormateur->EcrireChaine(TXMLUtils::DocumentEnChaine(*document, false));
}

void TParametresDelegationWsFed::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The common part is read into the fields before the record's text is known to be readable, so
  // they are kept here for restoring.
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
    const QString texte = AFormateur->LireChaine();
    // Reading goes into a copy, so the live record changes only after the whole document has been
    // accepted.
    TypeParamAuthWsFed lu = FParamAuthWsFed;
    try {
      const auto document = TDocumentXml::ChargerTexte(texte);
      // Raised inside the inner try, so a missing root gets the same translated message as a text
      // that does not parse.
      if (!document || !document->Racine()) throw Exception(u"WsFed"_s);
      lu.LireDepuisNoeud(document->Racine());
    } catch (const Exception& erreur) {
      throw Exception(Format(ImplParametresDelegationWsFed_RS_ParametresIllisibles_S, {erreur.Message()}));
    }
    FParamAuthWsFed = lu;
  } catch (...) {
    // Reached for every kind of exception, including a stream that fails in the common part; the
    // original exception is then passed on unchanged.
    FChamps = avant;
    throw;
  }
}

void TParametresDelegationWsFed::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  if (AComplet) FParamAuthWsFed.EcrireDansNoeud(ANoeud);
}

bool TParametresDelegationWsFed::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  // The common reading raises before changing anything; what follows never raises.
  const bool resultat = TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FParamAuthWsFed.LireDepuisNoeud(ANoeud);
  // In version 2 the active flag is read from this node and replaces what the common reading set;
  // a missing value means inactive.
  if (AVersion == 2) FChamps.Actif = TXMLUtils::ValeurBool(ANoeud, u"Actif", false);
  if (!FParamAuthWsFed.FEntityId.isEmpty())
    AjouterDecoration(IDecorationParametresAvecEntityId::IID,
                      CreerInterface<TDecorationParametresAvecEntityId>(FParamAuthWsFed.FEntityId)->CommeIInterface());
  if (FGestionnaireFichiers && !FParamAuthWsFed.URLMetadataServeur.isEmpty()) {
    FGestionnaireFichiers->SetUrl(FChamps.IdParametres, FParamAuthWsFed.URLMetadataServeur);
    // No refresh is requested here: a copy the manager already has is read at once. If it has none
    // the name stays empty, and the first answer will trigger the reading.
    FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
    if (!FNomFichierMetadata.isEmpty()) Reinterpreter();
  }
  return resultat;
}

bool TParametresDelegationWsFed::EstIdentique(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  // Settings of another protocol do not support this interface and therefore compare as different.
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Supports<IParametresDelegationAuthentificationWsFed>(AAutre);
  if (!autre) return false;
  const TypeParamAuthWsFed& a = FParamAuthWsFed;
  const TypeParamAuthWsFed b = autre->GetParamAuthWsFed();
  // The claims and the login address are reading results. The entity identifier and the encryption thumbprint
  // are settings: a change of either is a change to send.
  return a.RechercheParIdentite == b.RechercheParIdentite && a.LoginDirect == b.LoginDirect &&
         a.DirectToutLeTemps == b.DirectToutLeTemps && a.DirectPasDeReponse == b.DirectPasDeReponse &&
         a.AccesInviteSansWsFed == b.AccesInviteSansWsFed && a.URLMetadataServeur == b.URLMetadataServeur &&
         a.FEntityId == b.FEntityId && a.FEmpreinteSHA1Chiffrement == b.FEmpreinteSHA1Chiffrement &&
         a.NamespacesAttributs == b.NamespacesAttributs && MemesFiltresGroupes(a.FiltresGroupes, b.FiltresGroupes);
}

bool TParametresDelegationWsFed::EstMemeSource(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstMemeSource(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Supports<IParametresDelegationAuthentificationWsFed>(AAutre);
  // The addresses are compared as exact text, so a difference in case or a final slash makes
  // another source.
  return autre && autre->GetParamAuthWsFed().URLMetadataServeur == FParamAuthWsFed.URLMetadataServeur;
}

void TParametresDelegationWsFed::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  // Runs after the common copy because the registration uses the fields that copy may have
  // changed.
  EnregistrerFichier();
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Supports<IParametresDelegationAuthentificationWsFed>(AAutre);
  if (!autre) throw EIntfCastError();
  FParamAuthWsFed = autre->GetParamAuthWsFed();
  // The old name belongs to the former address; it must not survive when the copied record has no
  // address or there is no manager.
  FNomFichierMetadata.clear();
  const QString url = FParamAuthWsFed.URLMetadataServeur;
  if (FGestionnaireFichiers && !url.isEmpty()) {
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, QStringList{url});
    FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
    FNomFichierMetadata = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
  }
  // Runs in both cases, so the login address and claims copied with the record give way to those
  // read from this object's own file.
  Reinterpreter();
}

void TParametresDelegationWsFed::AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) {
  const QString md = QString::fromUtf16(EspaceNomsMetadataSaml);
  const QString xsi = QString::fromUtf16(EspaceNomsXmlSchemaInstance);
  const QString fed = QString::fromUtf16(EspaceNomsFederationWsFed);
  const QString auth = QString::fromUtf16(EspaceNomsAutorisationWsFed);
  const QString ds = QString::fromUtf16(EspaceNomsSignatureXml);
  TNoeudXml descripteur = ANoeudPere.AjouterElementNS(md, u"RoleDescriptor");
  // Plain attributes in this order: the providers read the type before the declarations that follow it.
  descripteur.SetAttribut(u"xsi:type", u"fed:ApplicationServiceType"_s);
  // The type value above uses the prefix fed inside an attribute's text, which has a meaning only
  // if that prefix is declared in scope.
  descripteur.SetAttribut(u"xmlns:fed", fed);
  descripteur.SetAttribut(u"protocolSupportEnumeration", fed);
  descripteur.SetAttribut(u"xmlns:xsi", xsi);
  // The class has several interface bases, so the cast names the one from which the query starts.
  const IPtr<IExtensionUrlServiceDelegation> extension =
      Supports<IExtensionUrlServiceDelegation>(static_cast<IParametresDelegationAuthentificationWsFed*>(this));
  if (extension) AjouterPointAccesPassif(descripteur, extension->GetUrlService());
  if (FUrlSecondaires)
    for (const QString& url : FUrlSecondaires->GetUrls()) AjouterPointAccesPassif(descripteur, url);
  if (ACertificat) {
    TNoeudXml cle = descripteur.AjouterElementNS(md, u"KeyDescriptor");
    // Marks the key as the one for encrypting tokens sent to the service, not for checking
    // signatures.
    cle.SetAttribut(u"use", u"encryption"_s);
    // KeyInfo declares ds as its default namespace.
    TNoeudXml infos = cle.AjouterElementNS(ds, u"KeyInfo");
    infos.AjouterElementNS(ds, u"X509Data").AjouterElementNS(ds, u"X509Certificate").AjouterTexte(
        Base64EnLignesWsFed(ACertificat->Encodage()));
  }
  TNoeudXml demandes = descripteur.AjouterElementNS(fed, u"fed:ClaimTypesRequested");
  for (const QString& uri : FParamAuthWsFed.NamespacesAttributs) {
    // A user datum with no claim assigned is left out: with two addresses filled, two claim types
    // are requested.
    if (uri.isEmpty()) continue;
    TNoeudXml type = demandes.AjouterElementNS(auth, u"auth:ClaimType");
    type.SetAttribut(u"Uri", uri);
    // Optional lets the provider issue a token even when it cannot supply this claim.
    type.SetAttribut(u"Optional", u"true"_s);
  }
}

TObject* TInstanciateurParametresDelegationWsFed::CreerInstance() {
  // A blank object with no manager or source: it neither subscribes nor registers a file.
  return Creer<TParametresDelegationWsFed>(TGUID(), QString(), TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationWsFed::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const QString nom = ANom.isEmpty() ? ImplParametresDelegationWsFed_RS_NomParDefaut.Texte() : ANom;
  // The slots are read at this moment and the settings keep their own references, so a later
  // DefinirCollaborateurs does not reach settings already made.
  const auto parametres = ::CreerInterface<TParametresDelegationWsFed>(
      AIdParametres, nom, AIdSourceIdentifiant, FAccesseurEspaces, SourceMetadata(), GestionnaireFichiers(),
      GetUrlSecondaires());
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationWsFed*>(parametres.get()));
}

void TInstanciateurParametresDelegationWsFed::DefinirCollaborateurs(
    const IPtr<ISourceMetadataDelegation>& ASource, const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire) {
  // The class is passed along so that the holder can register it for release at the end of the
  // application.
  TCollaborateursWsFed::Emplacements().Definir(ASource, AGestionnaire, TCollaborateursWsFed::Classe());
}

IPtr<ISourceMetadataDelegation> TInstanciateurParametresDelegationWsFed::SourceMetadata() {
  // Null until the slots are filled and again after their release; the settings accept that.
  return TCollaborateursWsFed::Emplacements().Source();
}

IPtr<IGestionnaireMiseAjourFichiers> TInstanciateurParametresDelegationWsFed::GestionnaireFichiers() {
  return TCollaborateursWsFed::Emplacements().Gestionnaire();
}
