// Rights of a session, connection statuses, login modes and the filters of attribute values.

#include "Communication/Authentification/Autorisation.h"
#include "Communication/Authentification/Droit.h"
#include "Communication/Authentification/InterfacesAuthentificationServeur.h"
#include "Communication/Authentification/ModeDeLogin.h"
#include "Communication/Authentification/UtilitaireAuthentification.h"

#include <gtest/gtest.h>

namespace {

// Puts the five rights in one list, so that a mask is checked by a single comparison. The fourth
// place is the right to stop the server.
QList<bool> BitsDroit(const IPtr<IDroitAdministrationServeur>& droit) {
  return {droit->DroitParametresCourrier(), droit->DroitBit1(), droit->DroitBit2(), droit->DroitArretServeur(),
          droit->DroitBit4()};
}

// The super administrator has the first four rights but not the fifth; the first connection has
// only the server stop and the fifth. Neither mask includes the other.
TEST(Droits, MasquesDuSuperAdministrateurEtDeLaPremiereConnexion) {
  EXPECT_EQ(IDroitAdministrationServeur::IID, TGUID::Litteral("{25E3ADB4-351E-461F-A611-ECC3B2520674}"));
  const IPtr<IDroitAdministrationServeur> super(CreerInterface<TDroitAdministrationServeurSuperAdministrateur>());
  EXPECT_EQ(BitsDroit(super), (QList<bool>{true, true, true, true, false}));
  const IPtr<IDroitAdministrationServeur> premiere(
      CreerInterface<TDroitAdministrationServeur>(TDroitAdministrationServeur::MasquePremiereConnexion));
  EXPECT_EQ(BitsDroit(premiere), (QList<bool>{false, false, false, true, true}));
  // Only the five low bits are read.
  EXPECT_EQ(BitsDroit(IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(0xFFFFFFE0u))),
            (QList<bool>{false, false, false, false, false}));
}

// The set is copied on the way in and on the way out: neither a change to the set given at
// creation nor one to the set returned by GetDroits reaches the object.
TEST(Droits, LesDroitsApiSontRendusEnCopie) {
  EXPECT_EQ(IDroitsApi::IID, TGUID::Litteral("{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}"));
  TypeEnsembleDroitsApi donnes{QStringLiteral("lecture"), QStringLiteral("ecriture")};
  const IPtr<IDroitsApi> droits = CreerDroitsApi(donnes);
  donnes.Ajouter(QStringLiteral("apres"));
  TypeEnsembleDroitsApi lus = droits->GetDroits();
  ASSERT_EQ(lus.Count(), 2);
  // The set is read in sorted order, not in the order of insertion: "lecture" was given first and
  // comes second.
  EXPECT_EQ(lus[0], "ecriture");
  EXPECT_EQ(lus[1], "lecture");
  lus.Ajouter(QStringLiteral("administration"));
  lus.Retirer(QStringLiteral("lecture"));
  const TypeEnsembleDroitsApi relus = droits->GetDroits();
  EXPECT_EQ(relus.Count(), 2);
  EXPECT_TRUE(relus.Contient(QStringLiteral("lecture")));
  EXPECT_FALSE(relus.Contient(QStringLiteral("administration")));
  // A right is a TDroit and answers its interface.
  EXPECT_TRUE(Supports<IDroitsApi>(droits));
}

// Only the three granted statuses have a label of their own, the two kinds of modification sharing
// one. Everything else reads as a connection in progress, including NonAutorise and the unnamed
// values 10 and 255.
TEST(Droits, LibelleDeChaqueStatutDeConnexion) {
  const QString modification = QStringLiteral("Connecté en modification");
  const QString enCours = QStringLiteral("Connexion en cours");
  const std::pair<int, QString> cas[] = {
      {AutoriseModif, modification}, {AutoriseModifRestreinte, modification},
      {AutoriseConsult, QStringLiteral("Connecté en consultation")},
      {DemandeModif, enCours}, {DemandeModifRestreinte, enCours}, {DemandeConsult, enCours},
      {NonAutorise, enCours}, {DemandeInvite, enCours}, {DemandeAdmin, enCours}, {DemandeAutomatique, enCours},
      {10, enCours}, {255, enCours}};
  for (const auto& [statut, libelle] : cas)
    EXPECT_EQ(LibelleStatutConnexion(static_cast<TypeStatutConnexion>(statut)), libelle) << statut;
}

TEST(ModesDeLogin, LibellesEtEnsembleDUnOctet) {
  EXPECT_EQ(LibelleModeDeLogin(ML_ModeAdministratif), "Administratif");
  EXPECT_EQ(LibelleModeDeLogin(ML_ModeEnseignant), "Enseignant");
  EXPECT_EQ(LibelleModeDeLogin(ML_VieScolaire), "Vie Scolaire");
  EXPECT_EQ(LibelleModeDeLogin(static_cast<TypeModeDeLogin>(3)), "???");
  EXPECT_EQ(LibelleModeDeLogin(static_cast<TypeModeDeLogin>(255)), "???");
  // One byte gives one bit per mode, so the set has room for ordinals 0 to 7 only. The delegation
  // records write it as that single byte.
  EXPECT_EQ(sizeof(TypeModesDeLogin), 1u);
}

TEST(FiltresValeurs, TexteEnValeursEtRetour) {
  // Cut at the semicolons, the text gives " b ", " a", "", "b" and " ". Once trimmed, the two
  // empty pieces are dropped, the second b is merged with the first and the rest is sorted,
  // leaving a and b.
  const QStringList valeurs = TexteEnFiltreValeurs(QStringLiteral(" b ; a;;b; "));
  EXPECT_EQ(valeurs, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  // The way back joins with a bare semicolon, so a text that goes both ways comes out normalised
  // rather than as it was typed.
  EXPECT_EQ(FiltreValeursEnTexte(TypeFiltreValeursAttribut{valeurs}), "a;b");
  // Control characters are trimmed like spaces; values inside keep their spaces.
  EXPECT_EQ(TexteEnFiltreValeurs(QStringLiteral("\tPr\u00e9nom Nom\r\n;x")),
            (QStringList{QStringLiteral("Pr\u00e9nom Nom"), QStringLiteral("x")}));
  // Separators and blanks alone give no value at all, the same result as a null string.
  EXPECT_TRUE(TexteEnFiltreValeurs(QStringLiteral(" ; ;")).isEmpty());
  EXPECT_TRUE(TexteEnFiltreValeurs(QString()).isEmpty());
  EXPECT_EQ(FiltreValeursEnTexte({}), QString());
  // Joined in their order, as given.
  EXPECT_EQ(FiltreValeursEnTexte(TypeFiltreValeursAttribut{{QStringLiteral("z"), QStringLiteral("a")}}), "z;a");
  // The two arrays differ in length: index 7 exists among the category filters but not among the
  // attribute names, so one index cannot run over both.
  EXPECT_EQ(std::tuple_size_v<TypeNomsAttributs>, 7u);
  EXPECT_EQ(std::tuple_size_v<TypeFiltresCategories>, 8u);
}

// Identifiers and operation counts are compared with literals, so a change to either in one of
// these interfaces has to be made here too, knowingly.
TEST(InterfacesAuthentificationServeur, GuidsEtNombresDOperations) {
  EXPECT_EQ(IAccesseurEspacesModesDeLogin::IID, TGUID::Litteral("{E1EB1BB1-B770-4598-9B95-FB9F4B4397F7}"));
  EXPECT_EQ(IGestionVerificationMDPReseau::IID, TGUID::Litteral("{1D6C550C-8928-4598-B8A1-CF910CAD8203}"));
  EXPECT_EQ(IGestionSecurisationCompteServeur::IID, TGUID::Litteral("{59EB816C-3A10-4683-80D3-A209BC038500}"));
  EXPECT_EQ(IAccesseurEspacesModesDeLogin::NombreOperations, 2);
  EXPECT_EQ(IGestionVerificationMDPReseau::NombreOperations, 3);
  EXPECT_EQ(IGestionSecurisationCompteServeur::NombreOperations, 32);
}

}  // namespace
