/*
 * Builds the tree of a server's connected clients, with the texts and sort order of its rows. The
 * rows received are counted per gateway and sorted so that a relay comes before its clients; each
 * is then copied, given its texts and added under its parent. A relay with clients is held back
 * until a client needs it as a parent, and the group rows of user kinds are likewise created on
 * first use. The additions run in one transaction, and visibility and order are recomputed only
 * once it is validated.
 */
#include "Console/Pages/TableAffUtilisateursConnectes.h"

#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/Horloge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// The order in which the rows are walked: relay, direct connections before the others, user kind, identity.
// The order of the identifiers' memory bytes, without the byte arrays their own comparison builds.
int ComparerGuidsUtilisateurs(const TGUID& A, const TGUID& B) { return std::memcmp(&A, &B, sizeof(TGUID)); }

// Equal gateways must end up side by side, with the direct connection first: AjouterLigne
// remembers a single waiting relay, so a client walked before its relay, or after another one,
// would not find its parent.
bool AvantDansLeParcoursUtilisateurs(const TypeAffUtilisateurConnecte& A, const TypeAffUtilisateurConnecte& B) {
  if (const int passerelle = ComparerGuidsUtilisateurs(A.IdentifiantPasserelle, B.IdentifiantPasserelle))
    return passerelle < 0;
  if (A.ConnexionDirecte != B.ConnexionDirecte) return A.ConnexionDirecte;
  if (A.GenreUtilisateur != B.GenreUtilisateur) return A.GenreUtilisateur < B.GenreUtilisateur;
  return A.StrIdentite < B.StrIdentite;
}

QString TexteUtilisateurConnecte(const TypeAffUtilisateurConnecte& ALigne, int32_t ANombreConnexions) {
  QString texte;
  if (ALigne.GenreClient == GAT_Relais) {
    if (ANombreConnexions == 0) texte = Glossaire_UtilisateursConnectes_RS_RelaisSansConnexion.Texte();
    else if (ANombreConnexions == 1) texte = Glossaire_UtilisateursConnectes_RS_RelaisUneConnexion.Texte();
    else texte = Format(Glossaire_UtilisateursConnectes_RS_RelaisPlusieursConnexions_d0.Texte(), {ANombreConnexions});
  } else if (ALigne.GenreClient == GAT_ServeurHttp) {
    texte = LibelleProduitTalmeo(ALigne.Produit) + Glossaire_UtilisateursConnectes_RS_Net.Texte();
  } else {
    texte = ALigne.StrIdentite;
  }
  return texte.isEmpty() ? Glossaire_UtilisateursConnectes_RS_InformationNonDisponible.Texte() : texte;
}

QString TexteBaseConnectee(const TypeAffUtilisateurConnecte& ALigne) {
  if (ALigne.GenreClient == GAT_Relais) return u"-"_s;
  if (ALigne.StrBase.isEmpty())
    return ALigne.GenreBaseDemandee == GBD_BaseLocaleClient
               ? Glossaire_UtilisateursConnectes_RS_BaseLocaleClient.Texte()
               : Glossaire_UtilisateursConnectes_RS_InformationNonDisponible.Texte();
  switch (ALigne.GenreBaseDemandee) {
    case GBD_BaseAnneePrecedente:
      return Format(Glossaire_UtilisateursConnectes_RS_AnneePrecedente.Texte(), {ALigne.StrBase});
    case GBD_BaseArchive: return Format(Glossaire_UtilisateursConnectes_RS_Archive.Texte(), {ALigne.StrBase});
    case GBD_BaseSauvegarde: return Format(Glossaire_UtilisateursConnectes_RS_Sauvegarde.Texte(), {ALigne.StrBase});
    case GBD_BaseLocaleClient: return Glossaire_UtilisateursConnectes_RS_BaseLocaleClient.Texte();
    default: return ALigne.StrBase;
  }
}

QString TexteEtatConnexion(const TypeAffUtilisateurConnecte& ALigne, bool AServeurModeExclusif) {
  // The order of the tests decides: a service row reads as connected whatever its status, and a
  // client in exclusive mode is named as such before the next test can show the other modifying
  // clients as in temporary consultation.
  if (EstLigneService(ALigne)) return Glossaire_UtilisateursConnectes_RS_Connecte.Texte();
  if (ALigne.ModeExclusif) return Glossaire_UtilisateursConnectes_RS_ConnecteExclusif.Texte();
  if (AServeurModeExclusif && (ALigne.Statut == AutoriseModif || ALigne.Statut == AutoriseModifRestreinte))
    return Glossaire_UtilisateursConnectes_RS_ConsultationTemporaire.Texte();
  return LibelleStatutConnexion(ALigne.Statut);
}

// Whole days ("2 jours", "1 jour", nothing for none), a blank (glued, "2 jours13:05" reads as one number), then the
// rest as a time of day.
QString TexteDureeConnexion(const TypeAffUtilisateurConnecte& ALigne, TDateTime AMaintenant) {
  if (ALigne.HeureConnexion == 0) return u"-"_s;
  if (!EstStatutConnecte(ALigne.Statut)) return {};
  // A start later than the clock counts as zero instead of a negative duration. With 2.5 days
  // elapsed, jours is 2 and the remaining 0.5 is formatted as a time of day, giving "2 jours
  // 12:00" where the short time format is hours and minutes.
  const double ecoule = std::max(0.0, AMaintenant - ALigne.HeureConnexion);
  const int32_t jours = static_cast<int32_t>(std::floor(ecoule));
  QString texte;
  if (jours >= 2) texte = Format(Glossaire_UtilisateursConnectes_RS_Jours_d0.Texte(), {jours}) + u' ';
  else if (jours == 1) texte = Format(Glossaire_UtilisateursConnectes_RS_Jour_d0.Texte(), {jours}) + u' ';
  return texte + FormatDateTime(FormatSettings().ShortTimeFormat, ecoule - jours);
}

// From five characters before the first dash when that dash stands at the sixth character or later.
QString TexteApplicationConnectee(const QString& AStrVersion) {
  const qsizetype tiret = AStrVersion.indexOf(u'-');
  // In "AB 1.2.3-x" the dash is at index 8, so the text from index 3 is kept: "1.2.3-x". Without a
  // dash indexOf gives -1 and the whole text stays.
  return tiret >= 5 ? AStrVersion.mid(tiret - 5) : AStrVersion;
}

int32_t SigneComparaison(int32_t AValeur) { return AValeur < 0 ? -1 : (AValeur > 0 ? 1 : 0); }

}  // namespace

bool EstLigneService(const TypeAffUtilisateurConnecte& ALigne) {
  return ALigne.GenreClient == GAT_Relais || ALigne.GenreClient == GAT_ServeurHttp ||
         ALigne.GenreClient == GAT_ServiceWeb || ALigne.GenreClient == GAT_ClientEchangeData;
}

bool EstStatutConnecte(TypeStatutConnexion AStatut) {
  return AStatut == AutoriseModif || AStatut == AutoriseModifRestreinte || AStatut == AutoriseConsult;
}

QString TexteModeUtilisateur(uint8_t AGenreUtilisateur) {
  switch (AGenreUtilisateur) {
    case 0: return Glossaire_UtilisateursConnectes_RS_Administratif.Texte();
    case 1: return Glossaire_UtilisateursConnectes_RS_Enseignant.Texte();
    case 2: return Glossaire_UtilisateursConnectes_RS_VieScolaire.Texte();
    default: return {};
  }
}

// The machine name before the colon of "poste:port", whatever blanks stand around the colon.
QString NomPosteSession(const QString& APoste) {
  const qsizetype deuxPoints = APoste.indexOf(u':');
  return (deuxPoints < 0 ? APoste : APoste.left(deuxPoints)).trimmed();
}

// The clock is a replaceable function that CalculerTextes calls for each row, so it must not be
// left empty.
TAffichageListeUtilisateurConnecte::TAffichageListeUtilisateurConnecte()
    : Maintenant([] { return Horloge().Maintenant(); }) {
  DefinirChampsStructure(u"Pere"_s, {}, u"Deployable"_s, u"Deploye"_s, u"ValeurTri"_s, u"Visible"_s);
  SetAvecArborescence(true);
}

void TAffichageListeUtilisateurConnecte::SetColonnesTri(int32_t ATri1, int32_t ATri2) {
  FColonnesTri = {ATri1, ATri2};
}

int32_t TAffichageListeUtilisateurConnecte::ColonneTri(size_t ANiveau) {
  // The list's number counts from 1: with FColonnesListe {4, 0}, number 2 gives column 0. A number
  // of 0, or past the end, falls back to this table's own column for the level. ANiveau must be 0
  // or 1, as FColonnesTri holds two entries.
  const int32_t numero = Interfaceur()->GetColonnesTri()[ANiveau];
  if (numero >= 1 && numero <= static_cast<int32_t>(FColonnesListe.size()))
    return FColonnesListe[static_cast<size_t>(numero - 1)];
  return FColonnesTri[ANiveau];
}

void TAffichageListeUtilisateurConnecte::CalculerTextes(TypeAffUtilisateurConnecte& ALigne,
                                                         int32_t ANombreConnexions) const {
  ALigne.StrAffiche[TCUC_Poste] = ALigne.Poste;
  ALigne.StrAffiche[TCUC_NomUtil] = TexteUtilisateurConnecte(ALigne, ANombreConnexions);
  ALigne.StrAffiche[TCUC_Base] = TexteBaseConnectee(ALigne);
  ALigne.StrAffiche[TCUC_Mode] = EstLigneService(ALigne) ? u"-"_s : TexteModeUtilisateur(ALigne.GenreUtilisateur);
  ALigne.StrAffiche[TCUC_EtatCnx] = TexteEtatConnexion(ALigne, FServeurModeExclusif);
  ALigne.StrAffiche[TCUC_DureeCnx] = TexteDureeConnexion(ALigne, Maintenant());
  ALigne.StrAffiche[TCUC_Appli].clear();
  if (AvecVersion) {
    ALigne.StrAffiche[TCUC_Appli] = TexteApplicationConnectee(ALigne.StrVersion);
    // The version is parsed from the shortened text, so this must follow the line above; the
    // comparison of the application column uses it.
    TypeVersion::TryDepuisChaine(ALigne.StrAffiche[TCUC_Appli], ALigne.Version);
  }
}

void TAffichageListeUtilisateurConnecte::Remplir(IServiceInfosServeur* AService) {
  bool modeExclusif = false;
  TAffUtilisateurConnecteDynArray lignes;
  try {
    TypeFiltresAffSession filtres;
    filtres.Inclure(FAS_ClientExecutable);
    AService->GetInfosClientsConnectes(filtres, modeExclusif, lignes);
  } catch (...) {
    // Emptying through RemplirDepuis also drops the group numbers and the exclusive flag of the
    // previous answer before the error goes on to the caller.
    RemplirDepuis({}, false);
    throw;
  }
  RemplirDepuis(lignes, modeExclusif);
}

void TAffichageListeUtilisateurConnecte::RemplirDepuis(const TAffUtilisateurConnecteDynArray& ALignes,
                                                        bool AServeurModeExclusif) {
  Vider();
  FAvecRelaisEnAttente = false;
  // These maps hold row numbers of the table just emptied; if kept, they would give new rows
  // parents that no longer exist.
  FGroupesMode.clear();
  FRelais.clear();
  FServeurModeExclusif = AServeurModeExclusif;
  // The rows are walked through their addresses: the records are large.
  std::vector<const TypeAffUtilisateurConnecte*> triees;
  triees.reserve(static_cast<size_t>(ALignes.size()));
  std::unordered_map<TGUID, int32_t> connexionsParPasserelle;
  for (const TypeAffUtilisateurConnecte& ligne : ALignes) {
    triees.push_back(&ligne);
    // Only indirect rows count, and the totals must be complete before the walk, because a relay
    // comes before its clients and its text needs the number.
    if (!ligne.ConnexionDirecte) ++connexionsParPasserelle[ligne.IdentifiantPasserelle];
  }
  std::stable_sort(triees.begin(), triees.end(), [](const auto* A, const auto* B) {
    return AvantDansLeParcoursUtilisateurs(*A, *B);
  });
  DebutTransaction();
  try {
    for (const TypeAffUtilisateurConnecte* ligne : triees) {
      const auto connexions = connexionsParPasserelle.find(ligne->IdentifiantPasserelle);
      AjouterLigne(*ligne, ligne->GenreClient == GAT_Relais && connexions != connexionsParPasserelle.end()
                               ? connexions->second
                               : 0);
    }
    ValiderTransaction();
  } catch (...) {
    AnnulerTransaction();
    throw;
  }
  Publier();
}

void TAffichageListeUtilisateurConnecte::AjouterLigne(const TypeAffUtilisateurConnecte& ASource,
                                                       int32_t ANombreConnexions) {
  TypeAffUtilisateurConnecte ligne = ASource;
  ligne.Visible = true;
  ligne.Deploye = true;
  ligne.Deployable = false;
  ligne.Pere = 0;
  ligne.GenreCumul = gcuc_aucun;
  // The texts come before the relay test because the relay set aside is later copied with them.
  CalculerTextes(ligne, ANombreConnexions);
  // A relay with clients shows only as their parent.
  if (ligne.GenreClient == GAT_Relais && ligne.ConnexionDirecte && ANombreConnexions > 0) {
    FRelaisEnAttente = ligne;
    FAvecRelaisEnAttente = true;
    return;
  }
  const uint32_t groupe = GrouperParMode ? GroupeMode(ligne.GenreUtilisateur) : 0;
  ligne.Pere = groupe;
  // The gateway is checked because the waiting relay stays in place after its last client; a
  // client of another gateway keeps the group, or the root, as its parent.
  if (!ligne.ConnexionDirecte && FAvecRelaisEnAttente &&
      FRelaisEnAttente.IdentifiantPasserelle == ligne.IdentifiantPasserelle)
    ligne.Pere = LigneRelais(ligne, groupe);
  Ajouter(ligne);
}

// Gives the number of the group row of that kind, creating it at the first request and remembering
// it, so that a kind has one group per filling. It runs before the child is added, because Pere
// needs the group's number.
uint32_t TAffichageListeUtilisateurConnecte::GroupeMode(uint8_t AGenreUtilisateur) {
  const auto trouve = FGroupesMode.find(AGenreUtilisateur);
  if (trouve != FGroupesMode.end()) return trouve->second;
  TypeAffUtilisateurConnecte groupe;
  groupe.GenreCumul = gcuc_mode;
  groupe.GenreUtilisateur = AGenreUtilisateur;
  groupe.Visible = groupe.Deploye = groupe.Deployable = true;
  groupe.ConnexionDirecte = true;
  groupe.StrAffiche[TCUC_Mode] = TexteModeUtilisateur(AGenreUtilisateur);
  const uint32_t numero = Ajouter(groupe);
  FGroupesMode.emplace(AGenreUtilisateur, numero);
  return numero;
}

uint32_t TAffichageListeUtilisateurConnecte::LigneRelais(const TypeAffUtilisateurConnecte& AClient,
                                                         uint32_t APereRelais) {
  // The key combines gateway and kind. With grouping, a relay with two clients of kind 0 and one
  // of kind 1 gets two rows, one in each group, both with the text for 3 connections; without it
  // the kind is forced to 0 and a single row serves all its clients.
  const uint8_t genre = GrouperParMode ? AClient.GenreUtilisateur : 0;
  const TCleRelais cle{FRelaisEnAttente.IdentifiantPasserelle, genre};
  const auto trouve = FRelais.find(cle);
  if (trouve != FRelais.end()) return trouve->second;
  TypeAffUtilisateurConnecte relais = FRelaisEnAttente;
  relais.GenreUtilisateur = genre;
  relais.Pere = APereRelais;
  relais.Deploye = relais.Deployable = true;
  relais.GenreCumul = gcuc_relais;
  const uint32_t numero = Ajouter(relais);
  FRelais.emplace(cle, numero);
  return numero;
}

void TAffichageListeUtilisateurConnecte::Publier() {
  RecalculerVisibilite();
  RecalculerTri();
}

int32_t TAffichageListeUtilisateurConnecte::ComparerType(const TypeAffUtilisateurConnecte& A1,
                                                         const TypeAffUtilisateurConnecte& A2) {
  // Group rows are ordered by their kind's text alone, so neither the sort columns nor the
  // directions move them.
  if (A1.GenreCumul == gcuc_mode || A2.GenreCumul == gcuc_mode)
    return SigneComparaison(QString::compare(A1.StrAffiche[TCUC_Mode], A2.StrAffiche[TCUC_Mode]));
  const TypeSensTris sens = Interfaceur()->GetSensTris();
  for (size_t niveau = 0; niveau < 2; ++niveau) {
    int32_t resultat = 0;
    const int32_t colonne = ColonneTri(niveau);
    // A level without a column is skipped, and a tie goes on to the next level. The direction
    // applies to that level's result only: with sens -1, a result of -1 becomes 1.
    if (colonne >= 0 && ComparerColonneType(A1, A2, colonne, resultat) && resultat != 0)
      return resultat * (sens[niveau] < 0 ? -1 : 1);
  }
  int32_t resultat = 0;
  // Last resort for rows tied on both levels: user text, then duration, both ascending whatever
  // directions were chosen.
  ComparerColonneType(A1, A2, TCUC_NomUtil, resultat);
  if (resultat == 0) ComparerColonneType(A1, A2, TCUC_DureeCnx, resultat);
  return resultat;
}

bool TAffichageListeUtilisateurConnecte::ComparerColonneType(const TypeAffUtilisateurConnecte& A1,
                                                             const TypeAffUtilisateurConnecte& A2, int32_t ACol,
                                                             int32_t& AResultat) {
  AResultat = 0;
  if (ACol < 0 || ACol >= NombreColonnesUtilisateurConnecte) return false;
  switch (ACol) {
    // Comparing the start times avoids the texts, where "10 jours" would come before "2 jours". If
    // A1 started at 10:00 and A2 at 9:00 the same day, A1 has the shorter duration and gives -1.
    case TCUC_DureeCnx:
      // An earlier connection is a longer duration.
      AResultat = A2.HeureConnexion < A1.HeureConnexion ? -1 : (A2.HeureConnexion > A1.HeureConnexion ? 1 : 0);
      break;
    case TCUC_Appli:
      // This column sorts by product, then by kind of application, not by the text shown; the
      // version counts only with AvecVersion, since CalculerTextes does not parse it otherwise.
      AResultat = SigneComparaison(QString::compare(LibelleProduitTalmeo(A1.Produit), LibelleProduitTalmeo(A2.Produit)));
      if (AResultat == 0)
        AResultat = SigneComparaison(
            QString::compare(CodeGenreApplication(A1.GenreClient), CodeGenreApplication(A2.GenreClient)));
      if (AResultat == 0 && AvecVersion) AResultat = SigneComparaison(TypeVersion::Comparer(A1.Version, A2.Version));
      break;
    default:
      AResultat = SigneComparaison(QString::compare(A1.StrAffiche[static_cast<size_t>(ACol)],
                                                    A2.StrAffiche[static_cast<size_t>(ACol)], Qt::CaseInsensitive));
  }
  return true;
}

bool TAffichageListeUtilisateurConnecte::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) {
  TypeAffUtilisateurConnecte ligne;
  AInfos = TypeInfoCumul{};
  if (!Lire(ANumero, ligne)) return false;
  RemplirInfosCumulType(AInfos, ANumero, ligne);
  return AInfos.FLevel > 0;
}

void TAffichageListeUtilisateurConnecte::RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t,
                                                               const TypeAffUtilisateurConnecte& A) {
  AInfos = TypeInfoCumul{};
  if (A.GenreCumul == gcuc_relais) {
    // A relay sits one level deeper when kinds are grouped, since its row is then under a group
    // row; both level numbers therefore rise by one.
    AInfos.CreateLevel(A.Deploye, GrouperParMode ? 2 : 1, GrouperParMode ? 3 : 2, TypeDessinCumul::dcCustom);
    AInfos.OptionsCumul = TypeOptionsCumul{};
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocDeployable);
    AInfos.AvecCouleurs = false;
    AInfos.CustomColIndex = 0;
  } else if (A.GenreCumul == gcuc_mode && GrouperParMode) {
    AInfos.CreateLigneSeule(A.Deploye, TypeDessinCumul::dcLigne);
    AInfos.Texte = A.StrAffiche[TCUC_Mode];
  }
}
