#include "Securite/ImplParametresDelegationOidc.h"

#include "Reseau/Soap/InvocateurSoap.h"
#include "Texte/Balisage/XMLUtils.h"

using namespace Qt::StringLiterals;

namespace {

QString TexteBoolOidc(bool AValeur) { return AValeur ? u"true"_s : u"false"_s; }

}  // namespace

TParametresDelegationOidc::TParametresDelegationOidc(const TGUID& AIdParametres, const QString& ANom,
                                                     const TGUID& AIdSourceIdentifiant,
                                                     const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces)
    : TParametresDelegationAuthentification(AAccesseurEspaces), FIdJwks(TGUID::Nouveau()) {
  FChamps.Protocole = daOidc;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  FReconnaissance = IPtr<IReconnaissancePremiereConnexion>(CreerInterface<TReconnaissancePremiereConnexion>().get());
}

void TParametresDelegationOidc::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationOidc>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

void TParametresDelegationOidc::ReinterpreterWellKnown() {
  const TypeResultatInterpretationWellKnown resultat =
      TInterpreteurOidc::InterpreterWellKnown(FNomFichierWellKnown, FURLWellKnown);
  FIssuer = resultat.Issuer;
  FUserInfoEndPoint = resultat.UserInfoEndPoint;
  FJwksUri = resultat.JwksUri;
  FUrlLogout = resultat.UrlLogout;
  FClaims = resultat.Claims;
  FServeurContacte = resultat.ServeurContacte;
}

void TParametresDelegationOidc::ReinterpreterJwks() { FJwks = TInterpreteurOidc::InterpreterJwks(FNomFichierJwks, FJwksUri); }

void TParametresDelegationOidc::SetURLWellKnown(const QString& AUrl) {
  if (AUrl == FURLWellKnown) return;
  FURLWellKnown = AUrl;
  if (!AUrl.isEmpty()) return;
  FNomFichierWellKnown.clear();
  FNomFichierJwks.clear();
  ReinterpreterWellKnown();
  ReinterpreterJwks();
}

void TParametresDelegationOidc::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FURLWellKnown);
  AFormateur->EcrireLongWord(FIDModeleConfig);
  for (const bool valeur : {FLoginDirect, FLoginDirectToutLeTemps, FLoginDirectPasDeReponse})
    AFormateur->EcrireBooleen(valeur);
  TFSTout::Classe()->Serialiser(FReconnaissance.get(), AFormateur);
}

void TParametresDelegationOidc::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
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
  FIDModeleConfig = TXMLUtils::ValeurCardinal(ANoeud, u"IDModeleConfig", 0);
  FURLWellKnown = TXMLUtils::ValeurTexte(ANoeud, u"URLWellKnown", QString());
  FReconnaissance->LireXml(ANoeud);
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  return resultat;
}

bool TParametresDelegationOidc::EstIdentique(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationOidc> autre = Supports<IParametresDelegationAuthentificationOidc>(AAutre);
  if (!autre) return false;
  return autre->GetIDModeleConfig() == FIDModeleConfig && autre->GetURLWellKnown() == FURLWellKnown &&
         autre->GetLoginDirect() == FLoginDirect && autre->GetLoginDirectToutLeTemps() == FLoginDirectToutLeTemps &&
         autre->GetLoginDirectPasDeReponse() == FLoginDirectPasDeReponse &&
         FReconnaissance->EstIdentique(autre->GetReconnaissance().get());
}

void TParametresDelegationOidc::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  const IPtr<IParametresDelegationAuthentificationOidc> autre = Supports<IParametresDelegationAuthentificationOidc>(AAutre);
  if (!autre) throw EIntfCastError();
  FURLWellKnown = autre->GetURLWellKnown();
  FIDModeleConfig = autre->GetIDModeleConfig();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FReconnaissance = TReconnaissancePremiereConnexion::Copie(autre->GetReconnaissance().get());
  FNomFichierWellKnown.clear();
  FNomFichierJwks.clear();
  ReinterpreterWellKnown();
  ReinterpreterJwks();
}

TObject* TInstanciateurParametresDelegationOidc::CreerInstance() {
  return Creer<TParametresDelegationOidc>(TGUID(), QString(), TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationOidc::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const auto parametres =
      ::CreerInterface<TParametresDelegationOidc>(AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces);
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationOidc*>(parametres.get()));
}
