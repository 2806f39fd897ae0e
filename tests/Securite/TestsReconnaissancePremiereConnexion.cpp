// The first-connection recognition: its defaults, its XML and binary forms, its comparison and its lookup.
#include "SecuriteEssai.h"
#include "Securite/ImplReconnaissancePremiereConnexion.h"

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// Checks the settings that decide what happens when a user connects for the first time. A new
// object carries default names and category filters, and the tests move it through XML and binary
// forms, then compare it with another. Defaults do not behave alike on reading: missing attribute
// names fall back to theirs, while missing filters end up empty. The lookup turns the filters
// around, from one list of values per profile to a set of profiles per value.
IPtr<TReconnaissancePremiereConnexion> Nouvelle() { return CreerInterface<TReconnaissancePremiereConnexion>(); }

// Reads into a new object, which already holds the defaults, so a test also sees what reading does
// to values that the text does not mention.
IPtr<TReconnaissancePremiereConnexion> Relue(const QString& ATexte) {
  const auto document = TXmlEssai::Lire(ATexte);
  const auto lue = Nouvelle();
  lue->LireXml(document->Racine());
  return lue;
}

// A filter that is absent and one that is empty both give an empty list; a test that must tell
// them apart also checks that the node exists.
QStringList Valeurs(const TXmlEssai& AXml, QStringView AFiltre) {
  QStringList valeurs;
  for (const TNoeudXml& n : SelectionnerNoeuds(AXml.Racine(), AFiltre.toString() + u"/Valeur"_s)) valeurs << n.Texte();
  return valeurs;
}

}  // namespace

TEST(ReconnaissancePremiereConnexion, UnNouvelObjetEcritSesValeursParDefaut) {
  TXmlEssai xml;
  Nouvelle()->EcrireXml(xml.Racine());
  const TNoeudXml r = xml.Racine();
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"ModePremiereConnexion", {}), u"RefuserAcces"_s);
  const QString noms[][2] = {{u"NomAttributLogin"_s, u"login"_s},
                             {u"NomAttributCategories"_s, u"categories"_s},
                             {u"NomAttributNom"_s, u"nom"_s},
                             {u"NomAttributPrenom"_s, u"prenom"_s},
                             {u"NomAttributDateNaissance"_s, u"dateNaissance"_s},
                             {u"NomAttributCodePostal"_s, u"codePostal"_s},
                             {u"NomAttributIdProduit"_s, u"idMerlune"_s}};
  for (const auto& nom : noms) EXPECT_EQ(TXMLUtils::ValeurTexte(r, nom[0], {}), nom[1]);
  // These values are the starting point of the lookup test further down, which counts on
  // National_3 belonging to the teachers.
  EXPECT_EQ(Valeurs(xml, u"FiltresProfesseurs"), QStringList{u"National_3"_s});
  EXPECT_EQ(Valeurs(xml, u"FiltresPersonnelsAdministratifs"),
            (QStringList{u"National_4"_s, u"National_5"_s, u"National_6"_s}));
  // The element keeps the name the servers know.
  EXPECT_TRUE(NoeudExiste(r, u"FiltresPersonnelsTechinques"));
  EXPECT_TRUE(Valeurs(xml, u"FiltresPersonnelsTechinques").isEmpty());
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"IdentifiantIntegrateur", {}), u"Aucun"_s);
}

TEST(ReconnaissancePremiereConnexion, EcritePuisRelueEstIdentique) {
  const auto source = Nouvelle();
  source->SetModePremiereConnexion(mpcDoubleAuth);
  source->SetIdentifiantIntegrateur(DEIP_Kosmos);
  TypeFiltresCategories filtres = source->GetFiltresCategories();
  // Changes one profile in a copy of the filters and sets the whole table back, so the other
  // profiles keep their default values and are compared as well.
  filtres[puMaitresDeStage].Valeurs = {u"Stage"_s};
  source->SetFiltresCategories(filtres);
  TXmlEssai xml;
  source->EcrireXml(xml.Racine());
  EXPECT_EQ(TXMLUtils::ValeurTexte(xml.Racine(), u"IdentifiantIntegrateur", {}), u"Kosmos"_s);
  const auto lue = Relue(xml.Texte());
  EXPECT_EQ(lue->GetIdentifiantIntegrateur(), DEIP_Kosmos);
  // Compared in both directions, since a comparison that only looked for its own values in the
  // other object could pass one way and fail the other.
  EXPECT_TRUE(lue->EstIdentique(source.get()));
  EXPECT_TRUE(source->EstIdentique(lue.get()));
}

// An empty or unknown mode refuses access: it never lets in users that nobody chose to let in.
TEST(ReconnaissancePremiereConnexion, UnModeVideOuInconnuRefuseLAcces) {
  // Four ways to give no valid mode: no element, an empty one, a known word in the wrong case, and
  // an unknown word. Case counts, as the check after the loop accepts ChercherParIdentite while
  // its lowercase form is refused.
  const QString textes[] = {u"<D/>"_s, u"<D><ModePremiereConnexion/></D>"_s,
                            u"<D><ModePremiereConnexion>chercherparidentite</ModePremiereConnexion></D>"_s,
                            u"<D><ModePremiereConnexion>Autre</ModePremiereConnexion></D>"_s};
  for (const QString& texte : textes) EXPECT_EQ(Relue(texte)->GetModePremiereConnexion(), mpcRefuserAcces);
  EXPECT_EQ(Relue(u"<D><ModePremiereConnexion>ChercherParIdentite</ModePremiereConnexion></D>"_s)
                ->GetModePremiereConnexion(),
            mpcChercherParIdentite);
  const auto vide = Relue(u"<D/>"_s);
  EXPECT_EQ(vide->GetNomsAttributs(), NomsAttributsParDefaut());
  // Reading replaces the default filters even when the text has none: National_3 is gone from the
  // teachers here, although a new object has it. Falling back to the defaults would give profiles
  // that the document does not grant.
  for (const TypeFiltreValeursAttribut& filtre : vide->GetFiltresCategories()) EXPECT_TRUE(filtre.Valeurs.isEmpty());
  EXPECT_EQ(vide->GetIdentifiantIntegrateur(), DEIP_Aucun);
}

TEST(ReconnaissancePremiereConnexion, UnNomVideGardeSaValeurParDefaut) {
  const auto reconnaissance = Nouvelle();
  TypeNomsAttributs noms = reconnaissance->GetNomsAttributs();
  // An empty name cannot be stored: the setter puts the default back for that entry alone, so
  // login returns while sn is kept for the name.
  noms[auLogin].clear();
  noms[auNom] = u"sn"_s;
  reconnaissance->SetNomsAttributs(noms);
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auLogin], u"login"_s);
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auNom], u"sn"_s);
  // Two objects that differ by one name only are not identical.
  EXPECT_FALSE(reconnaissance->EstIdentique(Nouvelle().get()));
}

TEST(ReconnaissancePremiereConnexion, UneValeurSousDeuxProfilsDonneLesDeux) {
  const auto reconnaissance = Nouvelle();
  TypeFiltresCategories filtres = reconnaissance->GetFiltresCategories();
  // National_3 is already a default value of the teachers. Once it is added to the inspectors, the
  // lookup must gather both profiles and not keep the first or the last one found.
  filtres[puInspecteurs].Valeurs << u"National_3"_s;
  reconnaissance->SetFiltresCategories(filtres);
  const TypeProfilsParValeur profils = reconnaissance->GetProfilsParValeur();
  EXPECT_EQ(profils.value(u"National_3"_s), (TypeProfilsUtilisateur{puProfesseurs, puInspecteurs}));
  EXPECT_EQ(profils.value(u"National_1"_s), TypeProfilsUtilisateur{puEleves});
  // Tested with contains, because value() would answer an unknown key with an empty set and hide
  // the difference.
  EXPECT_FALSE(profils.contains(u"National_9"_s));
}

TEST(ReconnaissancePremiereConnexion, FormeBinaireEtFluxTronque) {
  const auto source = Nouvelle();
  // Mode and integrator are moved away from their defaults, otherwise a field forgotten in the
  // stream would still compare as equal.
  source->SetModePremiereConnexion(mpcChercherParIdProduit);
  source->SetIdentifiantIntegrateur(DEIP_Kosmos);
  TFluxEssai ecriture;
  source->Serialiser(ecriture.Interface(), nullptr);
  const QByteArray octets = ecriture.Octets();
  TFluxEssai lecture(octets);
  const auto lue = Nouvelle();
  lue->Deserialiser(lecture.Interface(), nullptr);
  EXPECT_TRUE(lue->EstIdentique(source.get()));
  // A stream cut short raises and leaves the object as it was.
  TFluxEssai tronque(octets.left(octets.size() - 3));
  const auto intacte = Nouvelle();
  EXPECT_ANY_THROW(intacte->Deserialiser(tronque.Interface(), nullptr));
  // Compared with a new object, so a single field stored before the exception would show.
  EXPECT_TRUE(intacte->EstIdentique(Nouvelle().get()));
}
