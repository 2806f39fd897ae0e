/*
 * Maps the WS-Federation settings onto the child elements of an XML node and back, and gives small
 * text helpers for the metadata address and the group lists. Writing and reading share one table
 * of flags and one array of group element names, so both directions agree on the spelling. A user
 * datum is recognised by its enumerator's number, kept in the "Type" attribute, whereas a group
 * filter is recognised by the name of its element. Empty claim URIs and empty group lists are left
 * out on writing.
 */
#include "Securite/Type_ParamAuthWsFed.h"

#include "Reseau/Http/CodageUrl.h"
#include "Texte/Balisage/XMLUtils.h"

using namespace Qt::StringLiterals;

namespace {

// The five flags in their written order, with their element names.
struct TypeDrapeauWsFed {
  QStringView Nom;
  bool TypeParamAuthWsFed::*Champ;
};
// EcrireDansNoeud and LireDepuisNoeud both walk this table, so a flag added here is written and
// read alike. The element name may differ from the field's: "AccesInvite" goes with
// AccesInviteSansWsFed.
constexpr TypeDrapeauWsFed DrapeauxWsFed[] = {
    {u"RechercheParIdentite", &TypeParamAuthWsFed::RechercheParIdentite},
    {u"LoginDirect", &TypeParamAuthWsFed::LoginDirect},
    {u"AccesInvite", &TypeParamAuthWsFed::AccesInviteSansWsFed},
    {u"LoginDirectToutLeTemps", &TypeParamAuthWsFed::DirectToutLeTemps},
    {u"LoginDirectPasDeReponse", &TypeParamAuthWsFed::DirectPasDeReponse},
};

// The user datum a "Type" names: -1 for a text that is not a decimal number or names none.
int AttributWsFedDepuisType(const QString& AType) {
  bool ok = false;
  const int valeur = AType.trimmed().toInt(&ok, 10);
  // The bounds are the first and last enumerators, so the result can index NamespacesAttributs
  // directly: " 5 " gives 5, while "6", "abc" and an empty text give -1.
  if (!ok || valeur < auwfIdentifiantUnique || valeur > auwfGroupe) return -1;
  return valeur;
}

// Covers U+0000 to U+0020; a no-break space (U+00A0) counts as text and survives the trimming.
bool EstBlancOuControleWsFed(QChar ACaractere) { return ACaractere.unicode() <= u' '; }

}  // namespace

void TypeParamAuthWsFed::EcrireDansNoeud(TNoeudXml ANoeudPere) const {
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"Version", 1);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"URLMetadataServeur", URLMetadataServeur);
  for (const TypeDrapeauWsFed& drapeau : DrapeauxWsFed)
    TXMLUtils::AjouterNoeudBool(ANoeudPere, drapeau.Nom, this->*drapeau.Champ);
  TNoeudXml correspondances = TXMLUtils::AjouterNoeudFils(ANoeudPere, u"Correspondances");
  for (int attribut = auwfIdentifiantUnique; attribut <= auwfGroupe; ++attribut) {
    // Because empty entries are skipped, each URI has to carry its own index: with auwfNom and
    // auwfGroupe alone filled, the two elements have the types 1 and 5.
    if (NamespacesAttributs[attribut].isEmpty()) continue;
    TNoeudXml noeud = TXMLUtils::AjouterNoeudTexte(correspondances, u"Attribut", NamespacesAttributs[attribut]);
    noeud.SetAttribut(u"Type", QString::number(attribut));
  }
  for (size_t profil = 0; profil < FiltresGroupes.size(); ++profil) {
    // The names array runs parallel to FiltresGroupes. A profile without an element is read back
    // as an empty list, so nothing is lost by leaving it out.
    if (FiltresGroupes[profil].Valeurs.isEmpty()) continue;
    TNoeudXml filtres = TXMLUtils::AjouterNoeudFils(ANoeudPere, NomsFiltresGroupesWsFed[profil]);
    for (const QString& valeur : FiltresGroupes[profil].Valeurs) TXMLUtils::AjouterNoeudTexte(filtres, u"Valeur", valeur);
  }
}

void TypeParamAuthWsFed::LireDepuisNoeud(TNoeudXml ANoeud) {
  URLMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", QString());
  FEmpreinteSHA1Chiffrement = TXMLUtils::ValeurTexte(ANoeud, u"EmpreinteSHA1", QString());
  FEntityId = TXMLUtils::ValeurTexte(ANoeud, u"EntityId", QString());
  // A flag whose element is missing becomes false, whatever it held before.
  for (const TypeDrapeauWsFed& drapeau : DrapeauxWsFed) this->*drapeau.Champ = TXMLUtils::ValeurBool(ANoeud, drapeau.Nom, false);
  if (const TNoeudXml correspondances = ANoeud.PremierElementFils(u"Correspondances")) {
    for (const TNoeudXml& attribut : correspondances.ElementsFils(u"Attribut")) {
      // A type that names no datum comes from a newer or damaged file: it is skipped, the rest is read.
      const int index = AttributWsFedDepuisType(attribut.Attribut(u"Type"));
      if (index >= 0) NamespacesAttributs[index] = attribut.Texte();
    }
  }
  for (size_t profil = 0; profil < FiltresGroupes.size(); ++profil) {
    QStringList valeurs;
    if (const TNoeudXml filtres = ANoeud.PremierElementFils(NomsFiltresGroupesWsFed[profil]))
      for (const TNoeudXml& valeur : filtres.ElementsFils(u"Valeur")) valeurs << valeur.Texte();
    // Assigned even when the profile has no element, so values from before the call do not linger.
    FiltresGroupes[profil].Valeurs = valeurs;
  }
  if (const TNoeudXml login = ANoeud.PremierElementFils(u"UrlLogin")) UrlLogin = login.Texte();
  const QList<TNoeudXml> claims = ANoeud.ElementsFils(u"Claim");
  // The claims are replaced as a whole or not at all: a single "Claim" is enough to drop the
  // previous list.
  if (claims.isEmpty()) return;
  Claims.clear();
  for (const TNoeudXml& claim : claims)
    Claims << TypeClaim{TXMLUtils::ValeurTexte(claim, u"Uri", QString()),
                        TXMLUtils::ValeurTexte(claim, u"Description", QString())};
}

QString GetUrlMetadata(const QString& AUrlServeur) {
  return CombinerUrl(AUrlServeur, u"/FederationMetadata/2007-06/FederationMetadata.xml"_s, false, true);
}

QString ListeEnTexte(const QStringList& AListe) { return AListe.join(u';'); }

QStringList TexteEnListe(const QString& ATexte) {
  QStringList liste;
  for (const QStringView morceau : QStringView(ATexte).split(u';')) {
    qsizetype debut = 0;
    qsizetype fin = morceau.size();
    while (debut < fin && EstBlancOuControleWsFed(morceau[debut])) ++debut;
    while (fin > debut && EstBlancOuControleWsFed(morceau[fin - 1])) --fin;
    if (fin > debut) liste << morceau.mid(debut, fin - debut).toString();
  }
  // QString's order is that of the UTF-16 code units, as the sorted set of texts has it.
  liste.sort();
  // For "b; a;;b" the pieces kept are b, a, b, which sort to a, b, b and end as a, b.
  liste.removeDuplicates();
  return liste;
}
