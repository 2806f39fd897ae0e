/*
 * Keeps the settings of one CAS delegation and carries them to and from the binary stream, XML and
 * other settings objects. Reading, writing, comparing and copying go first through the common base
 * class, which handles FChamps, then through the CAS record and the first-connection recognition.
 * The binary reader must take the parts in the order the writer puts them: common fields, record
 * text, recognition. The instanciator either makes a blank object for a reader to fill or a named
 * one that carries the spaces accessor.
 */
#include "Securite/ImplParametresDelegationCas.h"

#include "Reseau/Soap/InvocateurSoap.h"
#include "Texte/Balisage/XMLUtils.h"

TParametresDelegationCas::TParametresDelegationCas(const TGUID& AIdParametres, const QString& ANom,
                                                   const TGUID& AIdSourceIdentifiant,
                                                   const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces)
    : TParametresDelegationAuthentification(AAccesseurEspaces) {
  FParamAuthCas.Initialiser();
  FChamps.Protocole = daCAS;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  // The XML methods, EstIdentique and GetNomAttributCas use the recognition without a null test,
  // so it exists from construction on, and SetReconnaissance must not be given null.
  FReconnaissance = IPtr<IReconnaissancePremiereConnexion>(CreerInterface<TReconnaissancePremiereConnexion>().get());
}

void TParametresDelegationCas::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  // This instanciator is built without a spaces accessor. It is registered under
  // IInstanciateur::IID, the key by which code holding only the class's meta-information can get
  // at CreerInstance.
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationCas>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

void TParametresDelegationCas::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // The record travels as one string, so the stream around it does not depend on which fields the
  // record has. The root "Cas" only wraps them.
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  FParamAuthCas.EcrireDansNoeud(document->Racine());
  AFormateur->EcrireChaine(TXMLUtils::DocumentEnChaine(*document, false));
  TFSTout::Classe()->Serialiser(FReconnaissance.get(), AFormateur);
}

void TParametresDelegationCas::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Only FChamps needs saving: the common reading works on it directly, while the record and the
  // recognition are read into locals and assigned once nothing is left to read.
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
    const QString texte = AFormateur->LireChaine();
    TypeParamAuthCas lu;
    try {
      const auto document = TDocumentXml::ChargerTexte(texte);
      // This throw is caught just below and its text becomes the argument of the message, so a
      // document without a root gives "Les paramètres CAS reçus sont illisibles : Cas". Failures
      // of the common reading or of LireChaine happen outside the inner try and keep their own
      // message.
      if (!document || !document->Racine()) throw Exception(QStringLiteral("Cas"));
      lu.LireDepuisNoeud(document->Racine());
    } catch (const Exception& erreur) {
      throw Exception(Format(ImplParametresDelegationCas_RS_ParametresIllisibles_S, {erreur.Message()}));
    }
    // A new recognition, kept only once it is read whole.
    const auto reconnaissance = CreerInterface<TReconnaissancePremiereConnexion>();
    TFSTout::Classe()->Deserialiser(static_cast<IFSTout*>(reconnaissance.get()), AFormateur);
    FParamAuthCas = lu;
    FReconnaissance = IPtr<IReconnaissancePremiereConnexion>(reconnaissance.get());
  } catch (...) {
    FChamps = avant;
    throw;
  }
}

void TParametresDelegationCas::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  if (!AComplet) return;
  // The record's nodes go straight into ANoeud, beside the common ones, with no "Cas" element as
  // in the binary form. LireXml reads them from that same level.
  FParamAuthCas.EcrireDansNoeud(ANoeud);
  FReconnaissance->EcrireXml(ANoeud);
}

bool TParametresDelegationCas::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  // The common reading raises before changing anything; what follows never raises.
  const bool resultat = TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FParamAuthCas.LireDepuisNoeud(ANoeud);
  FReconnaissance->LireXml(ANoeud);
  // In version 2 the active flag comes from "ActiverAuth" and replaces what the common reading
  // left in Actif; a missing node means inactive. Other versions keep the common value.
  if (AVersion == 2) FChamps.Actif = TXMLUtils::ValeurBool(ANoeud, u"ActiverAuth", false);
  return resultat;
}

bool TParametresDelegationCas::EstIdentique(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationCAS> autre = Supports<IParametresDelegationAuthentificationCAS>(AAutre);
  if (!autre) return false;
  if (!FReconnaissance->EstIdentique(autre->GetReconnaissance().get())) return false;
  // Every field, the error kinds both ways included: settings that mail one more kind are not the same settings.
  return FParamAuthCas == autre->GetParamAuthCas();
}

// Tells whether both settings point at the same CAS server, whatever their other options. A
// standard configuration is known by its server address alone, another one by its login and
// validation addresses together. A standard and a non-standard one never match, even if some of
// their addresses are equal.
bool TParametresDelegationCas::EstMemeSource(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstMemeSource(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationCAS> autre = Supports<IParametresDelegationAuthentificationCAS>(AAutre);
  if (!autre) return false;
  const TypeParamAuthCas param = autre->GetParamAuthCas();
  if (FParamAuthCas.ConfigStandard)
    return param.ConfigStandard && param.UrlServeurCas == FParamAuthCas.UrlServeurCas;
  return !param.ConfigStandard && param.UrlLoginCas == FParamAuthCas.UrlLoginCas &&
         param.UrlValidationCas == FParamAuthCas.UrlValidationCas;
}

void TParametresDelegationCas::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  const IPtr<IParametresDelegationAuthentificationCAS> autre = Supports<IParametresDelegationAuthentificationCAS>(AAutre);
  if (!autre) throw EIntfCastError();
  FParamAuthCas = autre->GetParamAuthCas();
  // The recognition is an object held by pointer, so it is duplicated; sharing it would let a
  // change in one settings object show in the other.
  FReconnaissance = TReconnaissancePremiereConnexion::Copie(autre->GetReconnaissance().get());
}

QString TParametresDelegationCas::GetAttributLoginCas() {
  return FParamAuthCas.UtiliserAttributLogin ? EspaceNomsAttributsCas.toString() + FParamAuthCas.AttributLogin : QString();
}

QString TParametresDelegationCas::GetNomAttributCas(TypeAttributUtilisateur AAttribut) {
  const TypeNomsAttributs noms = FReconnaissance->GetNomsAttributs();
  // An attribute beyond the end of the table yields the bare namespace, not an empty string: with
  // 3 names, index 2 gives the namespace plus the third name and index 3 the namespace alone.
  return EspaceNomsAttributsCas.toString() + (AAttribut < noms.size() ? noms[AAttribut] : QString());
}

TObject* TInstanciateurParametresDelegationCas::CreerInstance() {
  // The blank identifiers and name are placeholders until Deserialiser fills the object.
  return Creer<TParametresDelegationCas>(TGUID(), QString(), TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationCas::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const QString nom = ANom.isEmpty() ? ImplParametresDelegationCas_RS_NomParDefaut.Texte() : ANom;
  const auto parametres = ::CreerInterface<TParametresDelegationCas>(AIdParametres, nom, AIdSourceIdentifiant,
                                                                    FAccesseurEspaces);
  // The cast goes up through the CAS interface, so the pointer returned is the common part of that
  // interface.
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationCAS*>(parametres.get()));
}
