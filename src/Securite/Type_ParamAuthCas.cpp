/*
 * Carries CAS settings to XML and back, and builds from them the login and ticket-validation
 * addresses. Both builders encode the service address, then branch on ConfigStandard: fixed paths
 * below one server address, or separate custom addresses, the validation one being split by
 * DecomposerUrlValidation. Addresses are joined by plain concatenation, so the builders count on
 * Normaliser having dropped a final slash. An empty result means the chosen layout lacks its
 * address.
 */
#include "Securite/Type_ParamAuthCas.h"

#include "Reseau/Http/CodageUrl.h"
#include "Texte/Balisage/XMLUtils.h"

namespace {

// The CAS validation paths a custom validation address may end with, and the path with its parameter that the
// address then keeps.
struct TypeCheminValidationCas {
  // Fin is what the typed address is matched against; CheminComplet ends with "=", so the encoded
  // service can be appended directly. The parameter differs by path: TARGET for samlValidate,
  // service for the two others.
  QStringView Fin;
  QStringView CheminComplet;
};
constexpr TypeCheminValidationCas CheminsValidationCas[] = {
    {u"/samlValidate", u"/samlValidate?TARGET="},
    {u"/serviceValidate", u"/serviceValidate?service="},
    {u"/proxyValidate", u"/proxyValidate?service="},
};

// The service address made one parameter value.
QString ServiceEncode(const QString& AUrlService, const QString& AChemin) {
  // The combined address is encoded whole, so that its own "?" or "&" is not read as part of the
  // CAS address around it.
  return EncoderValeurParametreUrl(CombinerUrl(AUrlService, AChemin, false, false));
}

void SupprimerUnSlashFinal(QString& AUrl) {
  // One slash at most goes: "a//" becomes "a/", and an empty address stays empty.
  if (AUrl.endsWith(u'/')) AUrl.chop(1);
}

}  // namespace

TypeListeErreursAuthentification ErreursAEnvoyerParDefaut() {
  TypeListeErreursAuthentification erreurs;
  // Both ranges include their ends and follow the declaration order of the enumeration, so a kind
  // inserted inside one joins the defaults. This loop sets 0x3F800, the next one 0x3F000000.
  for (int e = eCAS_AucunTrouve_IdCAS_sansSAML; e <= eCAS_AucunTrouve_AccesRefuse; ++e)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(e));
  for (int e = eCAS_Plusieurs_IdCAS; e <= eCAS_Plusieurs_IdMerlune; ++e)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(e));
  return erreurs;
}

// The defaults come from the member initialisers, so a field added to the record is reset without
// a change here.
void TypeParamAuthCas::Initialiser() { *this = TypeParamAuthCas(); }

void TypeParamAuthCas::EcrireDansNoeud(TNoeudXml ANoeudPere) const {
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"Version", 1);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"IDModeleConfig", IDModeleConfig);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ModelePersonnalisee", ModelePersonnalisee);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirect", LoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"AccesInviteSansCAS", AccesInviteSansCAS);
  // This element and the next carry names longer than their fields; LireDepuisNoeud looks for the
  // same names, so the two methods must change together.
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirectToutLeTemps", DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirectPasDeReponse", DirectPasDeReponse);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ConfigStandard", ConfigStandard);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlServeurCas", UrlServeurCas);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlLoginCas", UrlLoginCas);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlValidationCas", UrlValidationCas);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"UtiliserAttributLogin", UtiliserAttributLogin);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AttributLogin", AttributLogin);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ActiverEMail", ActiverEMail);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseEMail", AdresseEMail);
  // Added even when no kind is chosen: its presence is what tells the reader an emptied list from
  // one never written.
  TNoeudXml erreurs = TXMLUtils::AjouterNoeudFils(ANoeudPere, u"ErreursAEnvoyer");
  const PTypeInfo info = TypeInfo<TypeErreurAuthentification>();
  // Stored by name, so reordering the enumeration leaves written documents readable, while
  // renaming a kind makes the reader skip it.
  for (const TypeErreurAuthentification e : ErreursAEnvoyer)
    TXMLUtils::AjouterNoeudTexte(erreurs, u"TypeErreurCAS", info->NomValeur(e));
}

void TypeParamAuthCas::LireDepuisNoeud(TNoeudXml ANoeud) {
  // The identifier of a model is unsigned: it is written so, it reads so (anything else gives 0).
  IDModeleConfig = TXMLUtils::ValeurCardinal(ANoeud, u"IDModeleConfig", 0);
  ModelePersonnalisee = TXMLUtils::ValeurBool(ANoeud, u"ModelePersonnalisee", false);
  LoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  AccesInviteSansCAS = TXMLUtils::ValeurBool(ANoeud, u"AccesInviteSansCAS", false);
  // A missing element reads false here although a new record starts at true; Normaliser turns it
  // on again when neither direct mode is set.
  DirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  DirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  ConfigStandard = TXMLUtils::ValeurBool(ANoeud, u"ConfigStandard", true);
  UrlServeurCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlServeurCas", QString());
  UrlLoginCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlLoginCas", QString());
  UrlValidationCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlValidationCas", QString());
  UtiliserAttributLogin = TXMLUtils::ValeurBool(ANoeud, u"UtiliserAttributLogin", false);
  AttributLogin = TXMLUtils::ValeurTexte(ANoeud, u"AttributLogin", QString());
  ActiverEMail = TXMLUtils::ValeurBool(ANoeud, u"ActiverEMail", false);
  AdresseEMail = TXMLUtils::ValeurTexte(ANoeud, u"AdresseEMail", QString());
  const TNoeudXml erreurs = ANoeud.PremierElementFils(u"ErreursAEnvoyer");
  if (!erreurs) {
    ErreursAEnvoyer = ErreursAEnvoyerParDefaut();
    return;
  }
  // A list written empty reads empty: bringing back the default set would switch the mails on again.
  ErreursAEnvoyer.Vider();
  const PTypeInfo info = TypeInfo<TypeErreurAuthentification>();
  for (const TNoeudXml& erreur : erreurs.ElementsFils(u"TypeErreurCAS")) {
    const QString nom = erreur.Texte();
    // An unknown name is skipped and the rest of the list still loads; a repeated one adds nothing
    // to the set. The sign is tested first, so NomValeur is not asked for a negative ordinal.
    const int64_t ordinal = info->ValeurNom(nom);
    // The names are compared exactly, as they are written.
    if (ordinal >= 0 && info->NomValeur(ordinal) == nom)
      ErreursAEnvoyer.Inclure(static_cast<TypeErreurAuthentification>(ordinal));
  }
}

QString TypeParamAuthCas::GetUrlLogin(const QString& AUrlService, const QString& AChemin) const {
  const QString service = ServiceEncode(AUrlService, AChemin);
  // With server address "S" this gives "S/login?service=" and the encoded service. A custom
  // address gets "?service=" straight after it, so it is expected without a query of its own.
  if (ConfigStandard) return UrlServeurCas.isEmpty() ? QString() : UrlServeurCas + QStringLiteral("/login?service=") + service;
  return UrlLoginCas.isEmpty() ? QString() : UrlLoginCas + QStringLiteral("?service=") + service;
}

// ACheminValidation must bring its parameter up to the "=", as the paths of the table do, because
// the service follows it directly.
QString TypeParamAuthCas::GetUrlValidation(const QString& AUrlService, const QString& AChemin,
                                           const QString& ACheminValidation, const QString& ATicket) const {
  const QString service = ServiceEncode(AUrlService, AChemin);
  QString url;
  if (ConfigStandard) {
    if (UrlServeurCas.isEmpty()) return QString();
    url = UrlServeurCas + ACheminValidation + service;
  } else {
    if (UrlValidationCas.isEmpty()) return QString();
    QString base;
    QString chemin;
    DecomposerUrlValidation(base, chemin);
    // A path found in the custom address wins over the caller's: "X/serviceValidate" called with
    // "/samlValidate?TARGET=" still gives "X/serviceValidate?service=". Without a known path, the
    // caller's is added to the whole address.
    url = base + (chemin.isEmpty() ? ACheminValidation : chemin) + service;
  }
  // Joined with "&" because the service parameter has already opened the query; an empty ticket
  // leaves the parameter out.
  if (!ATicket.isEmpty()) url += QStringLiteral("&ticket=") + ATicket;
  return url;
}

void TypeParamAuthCas::DecomposerUrlValidation(QString& ABase, QString& AChemin) const {
  for (const TypeCheminValidationCas& chemin : CheminsValidationCas) {
    if (UrlValidationCas.endsWith(chemin.Fin, Qt::CaseInsensitive)) {
      // The table's spelling replaces the typed one: "X/SAMLVALIDATE" gives the base "X" and the
      // path "/samlValidate?TARGET=". No ending is the tail of another, so the order of the table
      // does not matter.
      ABase = UrlValidationCas.left(UrlValidationCas.size() - chemin.Fin.size());
      AChemin = chemin.CheminComplet.toString();
      return;
    }
  }
  ABase = UrlValidationCas;
  AChemin.clear();
}

bool TypeParamAuthCas::EstComplet() const {
  if (ConfigStandard) return !UrlServeurCas.isEmpty();
  // Only the chosen layout is examined: leftovers of the other one neither help nor hinder. The
  // bare paths are compared exactly, case included.
  return !UrlLoginCas.isEmpty() && UrlLoginCas != u"/login" && !UrlValidationCas.isEmpty() &&
         UrlValidationCas != u"/samlValidate";
}

bool TypeParamAuthCas::Normaliser() {
  SupprimerUnSlashFinal(UrlServeurCas);
  SupprimerUnSlashFinal(UrlValidationCas);
  SupprimerUnSlashFinal(UrlLoginCas);
  // False says only that a mode was already chosen; the slashes above may have been dropped all
  // the same, so the result does not tell whether the record changed.
  if (DirectToutLeTemps || DirectPasDeReponse) return false;
  DirectToutLeTemps = true;
  return true;
}

// The switch has no default branch, which lets a compiler warn about a profile left without a
// label; a value outside the enumeration reaches the final return.
QString LibelleProfil(TypeProfilUtilisateur AProfil) {
  switch (AProfil) {
    case puInconnu: return Type_ParamAuthCas_RS_Inconnu.Texte();
    case puProfesseurs: return Type_ParamAuthCas_RS_ProfilProfesseurs.Texte();
    case puEleves: return Type_ParamAuthCas_RS_ProfilEleves.Texte();
    case puParents: return Type_ParamAuthCas_RS_ProfilParents.Texte();
    case puMaitresDeStage: return Type_ParamAuthCas_RS_ProfilMaitresDeStage.Texte();
    case puInspecteurs: return Type_ParamAuthCas_RS_ProfilInspecteurs.Texte();
    case puPersonnelsAdministratifs: return Type_ParamAuthCas_RS_ProfilPersonnels.Texte();
    case puPersonnelsTechniques: return Type_ParamAuthCas_RS_ProfilPersonnelsTechniques.Texte();
  }
  return QString();
}
