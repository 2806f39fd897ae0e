#pragma once
// The list of the files that can replace a server's base in service: its backups and archives, the bases opened
// lately, or the other bases of its folder. The model asks the server for the files by masks, reads the identity
// card of each, keeps one row per file in an article table ordered by the chosen columns, and serves the rows to
// the restore dialog's list, whose columns draw them. A search that fails part way keeps the rows found and says
// so: a truncated list must never pass for a whole one. Main thread.

#include "Communication/Sessions/UtilisateurConnecte.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Objets/Progression.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Tables/IndexXi.h"
#include "ServeursAdministres/Bases/GestionASArchivageEtSauvegarde.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class TQzCustomSkinListe;

ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeMemoire, "Base en service")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeArchive, "Archivage")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeSauvegarde, "Sauvegarde")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeAutreBase, "Base")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeDerniereBase, "Base récente %d")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeArchiveException, "Arch.de mise en service")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_TypeSauvegardeException, "Sauv.de mise en service")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_ReponseIncoherente_DDDD,
          "Réponse du serveur incohérente : %d noms de fichiers, %d numéros de masque et %d dates pour %d masques.")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_MasqueInconnu_SD,
          "Réponse du serveur incohérente : le fichier %s est rapporté au masque n°%d, qui n'existe pas.")
ORQ_TEXTE(AffBvk_RestaurationBase_RS_RechercheInterrompue, "Recherche interrompue par l'utilisateur.")

// The kind of a row.
enum class TypeAffichageRestauration : uint8_t { Memoire, Archive, Sauvegarde, AutreBase, DerniereBase };
ORQ_ENUM(TypeAffichageRestauration, Memoire, Archive, Sauvegarde, AutreBase, DerniereBase)

// What the list searches.
enum TypeGenreAffichageRestaurationBase : uint8_t {
  GARB_Aucune,  // the base in service only
  GARB_DernieresBases,
  GARB_BasesDossierActuel,
  GARB_SauvegardesEtArchives,
  GARB_Sauvegardes,
  GARB_Archives
};

// The product the list serves: it decides the archive masks and the columns shown.
enum TypeModeAffichageListeRestauration : uint8_t { MALR_ORQ, MALR_ORQMONO, MALR_QM, MALR_ORQQM, MALR_QMORQ, MALR_QR };

// The kind of a row being added: its label, its kind and whether it was made before a putting in service.
enum TypeGenreLigneRestauration : uint8_t {
  GLR_BaseEnService,
  GLR_Archive,
  GLR_Sauvegarde,
  GLR_AutreBase,
  GLR_BaseRecente,
  GLR_ArchiveMiseEnService,
  GLR_SauvegardeMiseEnService
};

enum TypeColonneAffichageRestaurationBase : uint8_t {
  TCAC_Type,
  TCAC_DateHeure,
  TCAC_NumeroOrdre,
  TCAC_NomFichierComplet,
  TCAC_NomRepertoireSeul,
  TCAC_NomFichierSeul,
  TCAC_NbMatieres,
  TCAC_NbProfs,
  TCAC_NbClasses,
  TCAC_NbParties,
  TCAC_NbGroupes,
  TCAC_NbSalles,
  TCAC_NbSites,
  TCAC_NbEleves,
  TCAC_NbResponsables,
  TCAC_NbPersonnels,
  TCAC_NbCours,
  TCAC_NbConseils,
  TCAC_NbRencontres,
  TCAC_NbAbsences,
  TCAC_NbMefs,
  TCAC_NbServPrev,
  TCAC_NbDevoirs,
  TCAC_NbEvaluations,
  TCAC_NbAbsencesEleves,
  TCAC_NbAppreciations,
  TCAC_NbNotes,
  TCAC_NbResEvaluations
};
inline constexpr int NombreColonnesAffichageRestauration = TCAC_NbResEvaluations + 1;
inline constexpr int NombreComptesAffichageRestauration = TCAC_NbResEvaluations - TCAC_NbMatieres + 1;
// The sort columns, most significant first.
using TAffichageRestaurationBaseDynArray = QList<TypeColonneAffichageRestaurationBase>;

struct TypeAffichageRestaurationBase {
  int32_t FChampTri = 0;  // never set: the display order is the comparer's
  TypeAffichageRestauration TypeRestauration = TypeAffichageRestauration::Memoire;
  bool EstExceptionnel = false;  // made of the outgoing base just before another file was put in service
  TDateTime DateHeure = 0;
  uint32_t NumeroOrdre = 0;  // 1 for the base in service, then 2, 3… in the server's order
  QString StrNomFichierComplet;
  QString StrNomRepertoireSeul;  // with its final separator
  QString StrNomFichierSeul;
  QString StrNomBaseOriginal;
  QString StrCarteIdentite;
  QString StrTypeRestauration;
  QString StrDateHeure;
  QString StrNbMatieres, StrNbProfs, StrNbClasses, StrNbParties, StrNbGroupes, StrNbSalles, StrNbSites,
      StrNbEleves, StrNbResponsables, StrNbPersonnels, StrNbCours, StrNbConseils, StrNbRencontres, StrNbAbsences,
      StrNbMefs, StrNbServPrev, StrNbDevoirs, StrNbEvaluations, StrNbAbsencesEleves, StrNbAppreciations,
      StrNbNotes, StrNbResEvals;

  // The text of a count column; empty for the other columns.
  const QString& TexteCompte(TypeColonneAffichageRestaurationBase AColonne) const;
  QString& TexteCompte(TypeColonneAffichageRestaurationBase AColonne);
};
ORQ_RECORD(TypeAffichageRestaurationBase, ORQ_CHAMP(FChampTri), ORQ_CHAMP(TypeRestauration),
           ORQ_CHAMP(EstExceptionnel), ORQ_CHAMP_TYPE(DateHeure, &TypeInfoTDateTime), ORQ_CHAMP(NumeroOrdre),
           ORQ_CHAMP(StrNomFichierComplet), ORQ_CHAMP(StrNomRepertoireSeul), ORQ_CHAMP(StrNomFichierSeul),
           ORQ_CHAMP(StrNomBaseOriginal), ORQ_CHAMP(StrCarteIdentite), ORQ_CHAMP(StrTypeRestauration),
           ORQ_CHAMP(StrDateHeure), ORQ_CHAMP(StrNbMatieres), ORQ_CHAMP(StrNbProfs), ORQ_CHAMP(StrNbClasses),
           ORQ_CHAMP(StrNbParties), ORQ_CHAMP(StrNbGroupes), ORQ_CHAMP(StrNbSalles), ORQ_CHAMP(StrNbSites),
           ORQ_CHAMP(StrNbEleves), ORQ_CHAMP(StrNbResponsables), ORQ_CHAMP(StrNbPersonnels), ORQ_CHAMP(StrNbCours),
           ORQ_CHAMP(StrNbConseils), ORQ_CHAMP(StrNbRencontres), ORQ_CHAMP(StrNbAbsences), ORQ_CHAMP(StrNbMefs),
           ORQ_CHAMP(StrNbServPrev), ORQ_CHAMP(StrNbDevoirs), ORQ_CHAMP(StrNbEvaluations),
           ORQ_CHAMP(StrNbAbsencesEleves), ORQ_CHAMP(StrNbAppreciations), ORQ_CHAMP(StrNbNotes),
           ORQ_CHAMP(StrNbResEvals))

// The description of a column: its internal name, short title, hint, width at 96 dpi and alignment.
struct TypeDescriptionColonneRestauration {
  const char16_t* Nom;
  const TTexteUtilisateur* Titre;
  const TTexteUtilisateur* Hint;
  int32_t Largeur;
  bool AlignDroite;
};
const TypeDescriptionColonneRestauration& DescriptionColonneRestauration(TypeColonneAffichageRestaurationBase AColonne);
// The text a column shows for a row.
QString TexteColonneRestauration(const TypeAffichageRestaurationBase& ALigne,
                                 TypeColonneAffichageRestaurationBase AColonne);
// "ddd dd/mm/yy hh:nn", in French whatever the workstation.
QString TexteDateRestauration(TDateTime ADate);
// The name of a path of the server (split on "\" or "/") without its folder, and without its last extension.
QString NomSeulCheminServeur(const QString& AChemin);
QString NomSansExtensionCheminServeur(const QString& AChemin);
// A name placed in a folder of the server, joined with the folder's own separator.
QString CombinerCheminServeur(const QString& ARepertoire, const QString& ANom);

// The rows, in the display order of the sort columns (lines from 1) and unique by kind, date and file.
class TAffichageRestaurationBase : public TXi<TypeAffichageRestaurationBase> {
  ORQ_CLASSE(TAffichageRestaurationBase, TXi<TypeAffichageRestaurationBase>)

 public:
  TAffichageRestaurationBase();

  static int32_t ComparerLignes(const TypeAffichageRestaurationBase& A, const TypeAffichageRestaurationBase& B,
                                const TAffichageRestaurationBaseDynArray& AColonnes);

  const TAffichageRestaurationBaseDynArray& ColsTri() const { return FColsTri; }
  // Replaces the sort columns and orders the rows again.
  void SetColsTri(const TAffichageRestaurationBaseDynArray& AColonnes);
  // False when the same file of the same kind and date is there already.
  bool AjouterLigne(const TypeAffichageRestaurationBase& ALigne);
  // The article at that line of the display order (from 1), 0 when none.
  uint32_t NumeroLigne(int32_t ALigne);

 private:
  TAffichageRestaurationBaseDynArray FColsTri{TCAC_DateHeure, TCAC_Type};
  TIndexComparaison_* FIndexAffichage;
  TIndexComparaison_* FIndexUnique;
};

class TInfosAffichageRestaurationBase {
 public:
  TInfosAffichageRestaurationBase(const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                  const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRechercheSauvegardeArchivage,
                                  const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestionArchivageSauvegarde,
                                  int32_t ANbLigneFixe, int32_t ANbLigneFixeDansTableAffichage,
                                  TypeModeAffichageListeRestauration AModeAffichage);
  ~TInfosAffichageRestaurationBase();
  TInfosAffichageRestaurationBase(const TInfosAffichageRestaurationBase&) = delete;
  TInfosAffichageRestaurationBase& operator=(const TInfosAffichageRestaurationBase&) = delete;

  // Rebuilds the rows from scratch for that base and genre.
  void Actualiser(const QString& ANomCompletBaseEnMemoire, const IPtr<IProgression>& APatience,
                  TypeGenreAffichageRestaurationBase AGenreAffichageRestaurationBase);

  TAffichageRestaurationBaseDynArray GetColsTriRestaurationBase() const { return FTableAffichage->ColsTri(); }
  void SetColsTriRestaurationBase(const TAffichageRestaurationBaseDynArray& AColonnes) {
    FTableAffichage->SetColsTri(AColonnes);
  }

  // The base in service included.
  int32_t NombreDeRestaurationBase() const { return FTableAffichage->NbArticles(); }
  // False, and an empty record, when the line does not exist.
  bool AffichageDeLigneNumero(int32_t ALigne, TypeAffichageRestaurationBase& AAffichage) const;
  // Exact names; TCAC_Type for an unknown one.
  static TypeColonneAffichageRestaurationBase GetColonneDeNom(const QString& ANom);
  static QString GetHintColonne(TypeColonneAffichageRestaurationBase AColonne);
  int32_t Row2Ligne(TQzCustomSkinListe*, int32_t ARow) const {
    return ARow + FNbLigneFixeDansTableAffichage - FNbLigneFixe + 1;
  }
  int32_t LigneSelectionnee2Ligne(TQzCustomSkinListe*, int32_t ALigneSelectionnee) const {
    return ALigneSelectionnee + FNbLigneFixeDansTableAffichage;
  }
  static TypeGenreBaseDemandee TypeAffichage2GenreBaseDemandee(TypeAffichageRestauration AType);

  TypeGenreAffichageRestaurationBase Genre() const { return FGenreAffichageRestaurationBase; }
  TypeModeAffichageListeRestauration ModeAffichage() const { return FModeAffichage; }
  int32_t NbLigneFixe() const { return FNbLigneFixe; }
  int32_t NbLigneFixeDansTableAffichage() const { return FNbLigneFixeDansTableAffichage; }
  // The user stopped the last search before any file was listed.
  bool TraitementInterrompuParUtilisateur() const { return FTraitementInterrompuParUtilisateur; }
  // Why the last search stopped before its end (the server's error, an incoherent answer, the user); empty
  // when every file the server listed was examined.
  const QString& ErreurRecherche() const { return FErreurRecherche; }
  bool ListeIncomplete() const { return !FErreurRecherche.isEmpty(); }

  // The masks of a search, each with its row kind and subfolder flag (exposed for the tests).
  struct TypeMasqueRecherche {
    QString Masque;
    TypeGenreLigneRestauration Genre;
    bool AvecSousRepertoire;
  };
  QList<TypeMasqueRecherche> MasquesRecherche(const QString& ANomCompletBaseEnMemoire, QString& ANomBase) const;

 private:
  class TLotLignes;
  void Rechercher(const QString& ANomCompletBaseEnMemoire, const IPtr<IProgression>& APatience);
  void AjouterLigne(TypeGenreLigneRestauration AGenre, const QString& ACarte, const QString& ANomComplet,
                    TDateTime ADate, uint32_t ANumero);

  IPtr<IServiceInfosFichiersServeur> FServiceInfosFichiersServeur;
  IPtr<IServiceRechercheSauvegardeArchivage> FServiceRechercheSauvegardeArchivage;
  IPtr<IAdminGestionArchivageSauvegarde> FAdminGestionArchivageSauvegarde;
  TAffichageRestaurationBase* FTableAffichage;
  TypeGenreAffichageRestaurationBase FGenreAffichageRestaurationBase = GARB_SauvegardesEtArchives;
  int32_t FNbLigneFixe;
  int32_t FNbLigneFixeDansTableAffichage;
  TypeModeAffichageListeRestauration FModeAffichage;
  bool FTraitementInterrompuParUtilisateur = false;
  QString FErreurRecherche;
};

// A column of the restore list: the title rows above the pinned rows show its short title, every other row the
// text of the model's row at that line.
class TInfoColAffichageRestaurationBase : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColAffichageRestaurationBase, TQzInfoColonneClientGraphique)

 public:
  TInfoColAffichageRestaurationBase(TypeColonneAffichageRestaurationBase ATypeColonne,
                                    TInfosAffichageRestaurationBase* AInfosAffichage)
      : FTypeColonne(ATypeColonne), FInfosAffichage(AInfosAffichage) {}
  // Appends the column to the list, which owns it.
  TInfoColAffichageRestaurationBase& CreateCol(TQzCustomSkinListe* AListe);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  TypeColonneAffichageRestaurationBase TypeColonne() const { return FTypeColonne; }

 private:
  TypeColonneAffichageRestaurationBase FTypeColonne;
  TInfosAffichageRestaurationBase* FInfosAffichage;
};
