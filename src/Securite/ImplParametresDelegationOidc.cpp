/*
 * Keeps the settings of one OpenID Connect delegation, both the configured ones and those
 * discovered from the provider. The configured address of the discovery document is given to a
 * file manager, which reports back through SurReponseMiseAJour; the document is then interpreted,
 * and the key set address found in it is given to the same manager as a second file. The
 * discovered fields are rebuilt from these files and are neither serialised nor compared. File
 * names and addresses must be set before the interpreting methods run, and the discovery document
 * is interpreted before the keys. Without a manager the object holds its settings but requests no
 * file.
 */
#include "Securite/ImplParametresDelegationOidc.h"

#include "Reseau/Soap/InvocateurSoap.h"
#include "Texte/Balisage/XMLUtils.h"

using namespace Qt::StringLiterals;

namespace {

QString TexteBoolOidc(bool AValeur) { return AValeur ? u"true"_s : u"false"_s; }

// Holds the metadata source and the file manager shared by the settings that Instancier creates.
// Being a finalisable class, it lets the end of the application release them through Finaliser.
class TCollaborateursOidc : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TCollaborateursOidc)

 public:
  static TEmplacementsMiseAJourFichiers& Emplacements() {
    // Never freed: the end of the application empties it, and a later filling registers it again.
    static auto* emplacements = new TEmplacementsMiseAJourFichiers;
    return *emplacements;
  }
  static void Finaliser() { Emplacements().Liberer(); }
};

}  // namespace

TParametresDelegationOidc::TParametresDelegationOidc(const TGUID& AIdParametres, const QString& ANom,
                                                     const TGUID& AIdSourceIdentifiant,
                                                     const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                                                     const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers,
                                                     const IPtr<ISourceMetadataDelegation>& ASourceMetadata)
    : TParametresDelegationAuthentification(AAccesseurEspaces),
      FGestionnaireFichiers(AGestionnaireFichiers),
      FSourceMetadata(ASourceMetadata),
      FIdJwks(TGUID::Nouveau()) {
  FChamps.Protocole = daOidc;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  // The subscriber receives a plain pointer to this object, which is why the destructor has to end
  // the subscription.
  TCibleNotificationsMiseAJour* cible = this;
  FAbonne = IPtr<INotifMiseAJourFichier>(CreerInterface<TAbonneNotificationsMiseAJour>(cible).get());
  // Subscribing comes before registering, so a notification raised while the files are being
  // registered already has a receiver.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Abonner(FAbonne.get());
  EnregistrerFichiers();
  FReconnaissance = IPtr<IReconnaissancePremiereConnexion>(CreerInterface<TReconnaissancePremiereConnexion>().get());
}

TParametresDelegationOidc::~TParametresDelegationOidc() {
  // The same subscriber object must be passed as at construction. Otherwise the manager would go
  // on notifying settings that no longer exist.
  if (FGestionnaireFichiers) FGestionnaireFichiers->Desabonner(FAbonne.get());
}

void TParametresDelegationOidc::EnregistrerFichiers() {
  // An empty identifier cannot key a file or make its name unique, so nothing is registered until
  // the settings have a real one.
  if (!FSourceMetadata || !FGestionnaireFichiers || FChamps.IdParametres.EstVide()) return;
  const QString identifiant = FChamps.IdParametres.EnChaine();
  const QString texte = FSourceMetadata->GetTexte();
  // Both files are registered with the same metadata text, and the identifier in their names keeps
  // the files of different settings apart: identifier X gives oidc_X.json for the discovery
  // document and oidc_jwks_X.json for the keys.
  FGestionnaireFichiers->EnregistrerFichier(FChamps.IdParametres, u"oidc_%1.json"_s.arg(identifiant), texte);
  FGestionnaireFichiers->EnregistrerFichier(FIdJwks, u"oidc_jwks_%1.json"_s.arg(identifiant), texte);
}

// Receives the manager's reply for one file; an identifier that is neither of the two is ignored.
// A file is interpreted when the reply says it must be updated, or when no name was known before,
// since nothing had been read from it yet. With an empty previous name and a false flag the file
// is therefore still interpreted; with a known name and a false flag the fields already held are
// kept.
void TParametresDelegationOidc::SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) {
  if (!FGestionnaireFichiers) return;
  if (AIdentifiant == FChamps.IdParametres) {
    const QString avant = FNomFichierWellKnown;
    FNomFichierWellKnown = FGestionnaireFichiers->GetNomFichier(AIdentifiant);
    if (avant.isEmpty() || AAMettreAJour)
      ReinterpreterWellKnown();
    else
      FServeurContacte = scs_Contacte;
  } else if (AIdentifiant == FIdJwks) {
    const QString avant = FNomFichierJwks;
    FNomFichierJwks = FGestionnaireFichiers->GetNomFichier(AIdentifiant);
    if (avant.isEmpty() || AAMettreAJour) ReinterpreterJwks();
  }
}

void TParametresDelegationOidc::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationOidc>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

// Rebuilds every discovered field from the current file name and address, then steers the key set
// file. All the fields are replaced together, so none survives from an earlier document. The file
// name may be empty, as after the address is cleared; the fields then take what the interpreter
// returns for it.
void TParametresDelegationOidc::ReinterpreterWellKnown() {
  const TypeResultatInterpretationWellKnown resultat =
      TInterpreteurOidc::InterpreterWellKnown(FNomFichierWellKnown, FURLWellKnown);
  FIssuer = resultat.Issuer;
  FUserInfoEndPoint = resultat.UserInfoEndPoint;
  FJwksUri = resultat.JwksUri;
  FUrlLogout = resultat.UrlLogout;
  FClaims = resultat.Claims;
  FServeurContacte = resultat.ServeurContacte;
  if (!FGestionnaireFichiers) return;
  // The key set follows the address the discovery document gives.
  if (FJwksUri.isEmpty()) {
    // Without a key set address the list is emptied, so that the manager does not keep the address
    // of an earlier provider.
    FGestionnaireFichiers->SetUrls(FIdJwks, QStringList());
  } else {
    // The address is set before the refresh is requested, so that the refresh uses the new one.
    // The keys themselves arrive later through SurReponseMiseAJour, which calls ReinterpreterJwks.
    FGestionnaireFichiers->SetUrls(FIdJwks, QStringList{FJwksUri});
    FGestionnaireFichiers->Actualiser(FIdJwks);
  }
}

// The interpreter is given FJwksUri as well as the file, so this must run after
// ReinterpreterWellKnown whenever the discovery document has changed too.
void TParametresDelegationOidc::ReinterpreterJwks() { FJwks = TInterpreteurOidc::InterpreterJwks(FNomFichierJwks, FJwksUri); }

void TParametresDelegationOidc::SetURLWellKnown(const QString& AUrl) {
  // Setting the same address again does nothing: no refresh is requested and the contact state
  // stays as it is.
  if (AUrl == FURLWellKnown) return;
  if (FGestionnaireFichiers) {
    // The state shows a contact under way from the moment a new address is given until a reply
    // settles it. Clearing the address starts no contact, so it leaves the state to the
    // interpretation at the end.
    if (!AUrl.isEmpty()) FServeurContacte = scs_EnCours;
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, AUrl.isEmpty() ? QStringList() : QStringList{AUrl});
    if (!AUrl.isEmpty()) FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
  }
  FURLWellKnown = AUrl;
  if (!AUrl.isEmpty()) return;
  // With the address cleared no reply is to be waited for, so the names are dropped and both
  // interpretations run at once. That replaces the issuer, end points, claims and keys of the
  // former provider.
  FNomFichierWellKnown.clear();
  FNomFichierJwks.clear();
  ReinterpreterWellKnown();
  ReinterpreterJwks();
}

void TParametresDelegationOidc::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FURLWellKnown);
  AFormateur->EcrireLongWord(FIDModeleConfig);
  // The order of the three flags is part of the format: Deserialiser reads them into an array and
  // assigns them by position, index 0 to FLoginDirect, 1 to FLoginDirectToutLeTemps and 2 to
  // FLoginDirectPasDeReponse.
  for (const bool valeur : {FLoginDirect, FLoginDirectToutLeTemps, FLoginDirectPasDeReponse})
    AFormateur->EcrireBooleen(valeur);
  TFSTout::Classe()->Serialiser(FReconnaissance.get(), AFormateur);
}

void TParametresDelegationOidc::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
    // Everything after the common fields is read into locals and assigned only when the
    // recognition has been read too. A stream that breaks off midway thus leaves these members
    // untouched, and the handler restores FChamps.
    const QString url = AFormateur->LireChaine();
    const uint32_t modele = AFormateur->LireLongWord();
    bool drapeaux[3];
    for (bool& drapeau : drapeaux) drapeau = AFormateur->LireBooleen();
    const auto reconnaissance = CreerInterface<TReconnaissancePremiereConnexion>();
    TFSTout::Classe()->Deserialiser(static_cast<IFSTout*>(reconnaissance.get()), AFormateur);
    FURLWellKnown = url;
    FIDModeleConfig = modele;
    FLoginDirect = drapeaux[0];
    FLoginDirectToutLeTemps = drapeaux[1];
    FLoginDirectPasDeReponse = drapeaux[2];
    FReconnaissance = IPtr<IReconnaissancePremiereConnexion>(reconnaissance.get());
  } catch (...) {
    FChamps = avant;
    throw;
  }
}

void TParametresDelegationOidc::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The short form stops at the common fields; the address, the model and the login options belong
  // to the complete one.
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IDModeleConfig", QString::number(FIDModeleConfig));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLWellKnown", FURLWellKnown);
  FReconnaissance->EcrireXml(ANoeud);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirect", TexteBoolOidc(FLoginDirect));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirectToutLeTemps", TexteBoolOidc(FLoginDirectToutLeTemps));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"LoginDirectPasDeReponse", TexteBoolOidc(FLoginDirectPasDeReponse));
}

bool TParametresDelegationOidc::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  // Each missing node falls back to a neutral value: 0 for the model, an empty address, false for
  // the three login flags. Nothing of the former configuration remains in these fields.
  FIDModeleConfig = TXMLUtils::ValeurCardinal(ANoeud, u"IDModeleConfig", 0);
  FURLWellKnown = TXMLUtils::ValeurTexte(ANoeud, u"URLWellKnown", QString());
  FReconnaissance->LireXml(ANoeud);
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  if (FGestionnaireFichiers && !FURLWellKnown.isEmpty()) {
    FGestionnaireFichiers->SetUrl(FChamps.IdParametres, FURLWellKnown);
    // Files the manager can already name are interpreted at once, without waiting for a
    // notification. As the names are then known, a later reply with a false flag does not
    // interpret them again. The discovery document goes first because it supplies the FJwksUri
    // used for the keys.
    FNomFichierWellKnown = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
    FNomFichierJwks = FGestionnaireFichiers->GetNomFichier(FIdJwks);
    if (!FNomFichierWellKnown.isEmpty()) ReinterpreterWellKnown();
    if (!FNomFichierJwks.isEmpty()) ReinterpreterJwks();
  }
  return resultat;
}

bool TParametresDelegationOidc::EstIdentique(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationOidc> autre = Supports<IParametresDelegationAuthentificationOidc>(AAutre);
  if (!autre) return false;
  // Only configured values are compared. Two settings with the same address count as identical
  // even if one has received its discovery document and the other has not.
  return autre->GetIDModeleConfig() == FIDModeleConfig && autre->GetURLWellKnown() == FURLWellKnown &&
         autre->GetLoginDirect() == FLoginDirect && autre->GetLoginDirectToutLeTemps() == FLoginDirectToutLeTemps &&
         autre->GetLoginDirectPasDeReponse() == FLoginDirectPasDeReponse &&
         FReconnaissance->EstIdentique(autre->GetReconnaissance().get());
}

void TParametresDelegationOidc::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  // Registration is repeated after the common copy, because it depends on the identifier FChamps
  // holds at that point.
  EnregistrerFichiers();
  const IPtr<IParametresDelegationAuthentificationOidc> autre = Supports<IParametresDelegationAuthentificationOidc>(AAutre);
  if (!autre) throw EIntfCastError();
  FURLWellKnown = autre->GetURLWellKnown();
  FIDModeleConfig = autre->GetIDModeleConfig();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FReconnaissance = TReconnaissancePremiereConnexion::Copie(autre->GetReconnaissance().get());
  // The old names belong to the former provider's files. Dropping them keeps those files from
  // being interpreted under the copied address when there is no manager or no address.
  FNomFichierWellKnown.clear();
  FNomFichierJwks.clear();
  if (FGestionnaireFichiers && !FURLWellKnown.isEmpty()) {
    FGestionnaireFichiers->SetUrls(FChamps.IdParametres, QStringList{FURLWellKnown});
    FGestionnaireFichiers->Actualiser(FChamps.IdParametres);
    FNomFichierWellKnown = FGestionnaireFichiers->GetNomFichier(FChamps.IdParametres);
    FNomFichierJwks = FGestionnaireFichiers->GetNomFichier(FIdJwks);
  }
  // These run even with empty names, so that the discovered fields match the copied address and
  // not the one held before.
  ReinterpreterWellKnown();
  ReinterpreterJwks();
}

TObject* TInstanciateurParametresDelegationOidc::CreerInstance() {
  // No manager or source is passed, so a blank object neither subscribes nor registers files. A
  // reader can fill it without starting a download.
  return Creer<TParametresDelegationOidc>(TGUID(), QString(), TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationOidc::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const auto parametres = ::CreerInterface<TParametresDelegationOidc>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, GestionnaireFichiers(), SourceMetadata());
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationOidc*>(parametres.get()));
}

void TInstanciateurParametresDelegationOidc::DefinirCollaborateurs(
    const IPtr<ISourceMetadataDelegation>& ASource, const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire) {
  // The class is passed along with the two collaborators so that its Finaliser can be registered
  // for the end of the application.
  TCollaborateursOidc::Emplacements().Definir(ASource, AGestionnaire, TCollaborateursOidc::Classe());
}

IPtr<ISourceMetadataDelegation> TInstanciateurParametresDelegationOidc::SourceMetadata() {
  return TCollaborateursOidc::Emplacements().Source();
}

IPtr<IGestionnaireMiseAjourFichiers> TInstanciateurParametresDelegationOidc::GestionnaireFichiers() {
  return TCollaborateursOidc::Emplacements().Gestionnaire();
}
