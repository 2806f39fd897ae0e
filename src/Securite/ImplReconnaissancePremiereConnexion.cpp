/*
 * Holds the first-connection rules and moves them between memory, XML and a binary stream. The
 * text tables are indexed by enum values or array positions, so they must keep the order of what
 * they index. XML reading changes the object step by step and falls back on a default or a
 * refusal, whereas binary reading gathers everything in locals first. Filters are stored by
 * profile, and GetProfilsParValeur turns them round to go from a category value to its profiles.
 */
#include "Securite/ImplReconnaissancePremiereConnexion.h"

#include "Texte/Balisage/XMLUtils.h"

namespace {

// Indexed by the mode, for writing and for reading: reordering the entries would change the
// meaning of documents already written.
constexpr QStringView TextesModes[] = {u"ChercherParIdentite", u"ChercherParIdProduit", u"DoubleAuth",
                                       u"RefuserAcces"};
// Position i names the element of attribute i, in the same order as NomsAttributsParDefaut.
constexpr QStringView ElementsNomsAttributs[] = {u"NomAttributLogin",         u"NomAttributCategories",
                                                 u"NomAttributNom",           u"NomAttributPrenom",
                                                 u"NomAttributDateNaissance", u"NomAttributCodePostal",
                                                 u"NomAttributIdProduit"};
// "Techinques" is the name the servers read and write.
constexpr QStringView ElementsFiltres[] = {u"FiltresInconnu",        u"FiltresProfesseurs",
                                           u"FiltresEleves",         u"FiltresParents",
                                           u"FiltresMaitresDeStage", u"FiltresInspecteurs",
                                           u"FiltresPersonnelsAdministratifs", u"FiltresPersonnelsTechinques"};
constexpr QStringView TextesIntegrateurs[] = {u"Aucun", u"Kosmos"};

// The match is exact: an empty, unknown or differently cased text means no integrator.
TypeDestExportIdpIdProduit IntegrateurDeTexte(const QString& ATexte) {
  return ATexte == TextesIntegrateurs[DEIP_Kosmos] ? DEIP_Kosmos : DEIP_Aucun;
}

// Tests the value instead of indexing with it, so an unexpected integrator is written as none.
QString TexteIntegrateur(TypeDestExportIdpIdProduit AIntegrateur) {
  return (AIntegrateur == DEIP_Kosmos ? TextesIntegrateurs[DEIP_Kosmos] : TextesIntegrateurs[DEIP_Aucun]).toString();
}

}  // namespace

// The order must follow ElementsNomsAttributs: an entry moved in only one of them would give an
// attribute another one's default.
TypeNomsAttributs NomsAttributsParDefaut() {
  return {ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrLogin.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrCategories.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrNom.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrPrenom.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrDateNaissance.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrCodePostal.Texte(),
          ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrIDMerlune.Texte()};
}

TypeFiltresCategories FiltresCategoriesParDefaut() {
  // Profiles not assigned below keep an empty list, so no category value designates them by
  // default.
  TypeFiltresCategories filtres;
  filtres[puProfesseurs].Valeurs = TexteEnFiltreValeurs(QStringLiteral("National_3"));
  filtres[puEleves].Valeurs = TexteEnFiltreValeurs(QStringLiteral("National_1"));
  filtres[puParents].Valeurs = TexteEnFiltreValeurs(QStringLiteral("National_2"));
  filtres[puInspecteurs].Valeurs = TexteEnFiltreValeurs(QStringLiteral("National_7"));
  filtres[puPersonnelsAdministratifs].Valeurs = TexteEnFiltreValeurs(QStringLiteral("National_4;National_5;National_6"));
  return filtres;
}

TReconnaissancePremiereConnexion::TReconnaissancePremiereConnexion()
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FNomsAttributs(NomsAttributsParDefaut()),
      FFiltres(FiltresCategoriesParDefaut()) {}

IPtr<IReconnaissancePremiereConnexion> TReconnaissancePremiereConnexion::Copie(
    IReconnaissancePremiereConnexion* ASource) {
  const auto copie = CreerInterface<TReconnaissancePremiereConnexion>();
  // A null source yields a new object with the default values, not a null result.
  if (ASource) {
    copie->FMode = ASource->GetModePremiereConnexion();
    // The names as they are, even empty: a copy is identical to its source.
    copie->FNomsAttributs = ASource->GetNomsAttributs();
    copie->FFiltres = ASource->GetFiltresCategories();
    copie->FIntegrateur = ASource->GetIdentifiantIntegrateur();
  }
  return IPtr<IReconnaissancePremiereConnexion>(copie.get());
}

void TReconnaissancePremiereConnexion::SetNomsAttributs(const TypeNomsAttributs& ANoms) {
  const TypeNomsAttributs defauts = NomsAttributsParDefaut();
  // Names are handled one by one: "uid" followed by an empty name gives "uid" for the login and
  // the default "categories" for the second. Clearing a name through this method therefore
  // restores its default.
  for (size_t i = 0; i < ANoms.size(); ++i) FNomsAttributs[i] = ANoms[i].isEmpty() ? defauts[i] : ANoms[i];
}

void TReconnaissancePremiereConnexion::EcrireXml(TNoeudXml ANoeudPere) {
  // A mode above mpcRefuserAcces is written as a refusal, which also keeps the index inside the
  // table.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"ModePremiereConnexion",
                               TextesModes[FMode <= mpcRefuserAcces ? FMode : mpcRefuserAcces].toString());
  for (size_t i = 0; i < FNomsAttributs.size(); ++i)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, ElementsNomsAttributs[i], FNomsAttributs[i]);
  for (size_t p = 0; p < FFiltres.size(); ++p) {
    // The element is added even for a profile without values; it reads back as an empty list.
    TNoeudXml filtre = TXMLUtils::AjouterNoeudFils(ANoeudPere, ElementsFiltres[p]);
    for (const QString& valeur : FFiltres[p].Valeurs) TXMLUtils::AjouterNoeudTexte(filtre, u"Valeur", valeur);
  }
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantIntegrateur", TexteIntegrateur(FIntegrateur));
}

void TReconnaissancePremiereConnexion::LireXml(TNoeudXml ANoeud) {
  // An empty or unknown mode refuses access: searching by identity would let in users nobody chose to let in.
  const QString mode = TXMLUtils::ValeurTexte(ANoeud, u"ModePremiereConnexion", QString());
  FMode = mpcRefuserAcces;
  // Relies on the modes being consecutive and in the order of the table. The comparison is exact,
  // so a text in another case leaves the refusal in place.
  for (int m = mpcChercherParIdentite; m <= mpcRefuserAcces; ++m)
    if (mode == TextesModes[m]) FMode = static_cast<TypeModePremiereConnexion>(m);
  const TypeNomsAttributs defauts = NomsAttributsParDefaut();
  for (size_t i = 0; i < FNomsAttributs.size(); ++i) {
    const TNoeudXml element = ANoeud.PremierElementFils(ElementsNomsAttributs[i]);
    // Only a missing element takes the default; one that is present but empty gives an empty name,
    // unlike SetNomsAttributs.
    FNomsAttributs[i] = element ? element.Texte() : defauts[i];
  }
  for (size_t p = 0; p < FFiltres.size(); ++p) {
    // Cleared first so that a second reading does not add to the first. A profile whose element is
    // missing therefore ends with no value, not with its default filter.
    FFiltres[p].Valeurs.clear();
    // For the pupils the path is "FiltresEleves/Valeur/text()". It selects text nodes, so an empty
    // Valeur element contributes nothing.
    for (const TNoeudXml& valeur : SelectionnerNoeuds(ANoeud, ElementsFiltres[p].toString() + QStringLiteral("/Valeur/text()")))
      FFiltres[p].Valeurs << valeur.Valeur();
  }
  FIntegrateur = IntegrateurDeTexte(TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantIntegrateur", QString()));
}

bool TReconnaissancePremiereConnexion::EstIdentique(IReconnaissancePremiereConnexion* AAutre) {
  if (!AAutre) return false;
  // Attribute names are compared position by position and exactly, empty ones included.
  if (AAutre->GetModePremiereConnexion() != FMode || AAutre->GetIdentifiantIntegrateur() != FIntegrateur ||
      AAutre->GetNomsAttributs() != FNomsAttributs)
    return false;
  const TypeFiltresCategories autres = AAutre->GetFiltresCategories();
  for (size_t p = 0; p < FFiltres.size(); ++p) {
    // The order of the values does not count, as "National_4, National_5" matches "National_5,
    // National_4". The sizes are compared first because the loop below looks only for this
    // object's values and would miss extra ones on the other side.
    if (autres[p].Valeurs.size() != FFiltres[p].Valeurs.size()) return false;
    for (const QString& valeur : FFiltres[p].Valeurs)
      if (!autres[p].Valeurs.contains(valeur)) return false;
  }
  return true;
}

TypeProfilsParValeur TReconnaissancePremiereConnexion::GetProfilsParValeur() {
  TypeProfilsParValeur profils;
  for (size_t p = 0; p < FFiltres.size(); ++p)
    for (const QString& valeur : FFiltres[p].Valeurs) profils[valeur].Inclure(static_cast<TypeProfilUtilisateur>(p));
  return profils;
}

void TReconnaissancePremiereConnexion::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // No field names are written, so the order is the format itself: any change here needs the same
  // change in Deserialiser.
  AFormateur->GetMethodesParametrees()->EcrireValeurTypee(FMode);
  for (const QString& nom : FNomsAttributs) AFormateur->EcrireChaine(nom);
  for (const TypeFiltreValeursAttribut& filtre : FFiltres) {
    // The count comes first because the reader has no other way to know where a profile's values
    // end.
    AFormateur->EcrireInteger(static_cast<int32_t>(filtre.Valeurs.size()));
    for (const QString& valeur : filtre.Valeurs) AFormateur->EcrireChaine(valeur);
  }
  AFormateur->EcrireChaine(TexteIntegrateur(FIntegrateur));
}

void TReconnaissancePremiereConnexion::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  const auto mode = AFormateur->GetMethodesParametrees()->LireValeurTypee<TypeModePremiereConnexion>();
  TypeNomsAttributs noms;
  // Names are taken as stored, even empty, so that the object read back equals the one written.
  for (QString& nom : noms) nom = AFormateur->LireChaine();
  TypeFiltresCategories filtres;
  for (TypeFiltreValeursAttribut& filtre : filtres) {
    // Each value is read from the stream: a forged count ends with the stream, it reserves nothing.
    const int32_t nombre = AFormateur->LireInteger();
    // A zero or negative count reads no value and leaves the profile empty.
    for (int32_t i = 0; i < nombre; ++i) filtre.Valeurs << AFormateur->LireChaine();
  }
  const QString integrateur = AFormateur->LireChaine();
  // The stream has been read to the end of this object's data by now; only assignments remain.
  FMode = mode;
  FNomsAttributs = noms;
  FFiltres = filtres;
  FIntegrateur = IntegrateurDeTexte(integrateur);
}
