#pragma once
// The rows of the event-log viewer: the events read page by page from a journal source, one group row per
// category met, with the period, category and sort the viewer applies. Pages are read only as far as needed:
// two at the first display, older ones when the chosen start date asks for them, and on refresh only until the
// first event already known (an event is known by its date and its place in its page).
//
// A page (ROOT): JOURNALSUIVANT "true" when an older page exists; EVENTS/EVENT, the newest last, each with DATE
// (XML Schema dateTime, shown in local time), STATUT ("0" information, "1" warning, "2" error), CATEGORIE (the
// last one counts) and MESSAGE, or the serialisation of an event object whose class the viewer accepts.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Communication/FabriqueProgression.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

ORQ_TEXTE(TableAffEvenement_RS_Chargement, "Chargement en cours ...")
ORQ_TEXTE(TableAffEvenement_RS_Information, "Information")
ORQ_TEXTE(TableAffEvenement_RS_Avertissement, "Avertissement")
ORQ_TEXTE(TableAffEvenement_RS_Erreur, "Erreur")

enum TypeNiveauEvenement : uint8_t { neInformation, neAvertissement, neErreur, neAucun };
ORQ_ENUM(TypeNiveauEvenement, neInformation, neAvertissement, neErreur, neAucun)

enum TypeColListeEvenements : uint8_t { colDate, colNiveau, colCategorie, colMessage };
ORQ_ENUM(TypeColListeEvenements, colDate, colNiveau, colCategorie, colMessage)

struct TypeAffEvenement {
  bool FEstUnCumul = false;
  int32_t FValeurTri = 0;
  bool FVisible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  TDateTime Date = 0;
  int32_t Position = 0;
  TypeNiveauEvenement Niveau = neAucun;
  QString Categorie;
  QString Msg;
  // The DATE text as the page gave it.
  QString TexteDate;
};
ORQ_RECORD(TypeAffEvenement, ORQ_CHAMP(FEstUnCumul), ORQ_CHAMP(FValeurTri), ORQ_CHAMP(FVisible),
           ORQ_CHAMP(FNumeroPere), ORQ_CHAMP(FEstDeploye), ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime),
           ORQ_CHAMP(Position), ORQ_CHAMP(Niveau), ORQ_CHAMP(Categorie), ORQ_CHAMP(Msg), ORQ_CHAMP(TexteDate))

// The name shown for a category code: the code itself when the viewer does not know it.
QString NomCategorieEvenement(const QString& ACode);
// The level of a STATUT text.
TypeNiveauEvenement NiveauEvenementDeStatut(const QString& AStatut);
// An XML Schema dateTime in local time; false when the text is not one.
bool LireDateEvenement(const QString& ATexte, TDateTime& ADate);

class TTableAffEvenement : public TXiTableAffListe<TypeAffEvenement> {
  ORQ_CLASSE(TTableAffEvenement, TXiTableAffListe<TypeAffEvenement>)

 public:
  // ACategories: the codes asked (empty for all); ADescripteur not empty: the journal is an extraction.
  TTableAffEvenement(const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
                     const QStringList& ADescripteur, const IPtr<IFabriqueProgression>& AFabriqueProgression);
  ~TTableAffEvenement() override;

  // The three ways of loading.
  void AfficherLesPremiersEvenements();
  void AfficherLesEvements(TDateTime ADebut, TDateTime AFin);
  void Raffraichir();

  // The loading steps. AArret: stops the loading once it holds. A source that gives its pages as bytes has them
  // read as a stream, which gives the rows the tree would give; the tree of the same bytes reads what the stream
  // leaves to it.
  void ChargerPages(const std::function<bool()>& AArret);
  bool ChargerPage(int32_t APage);
  bool LireEvenements(TNoeudXml ARacine);
  bool LireEvenement(TNoeudXml AEvenement, int32_t APosition);
  // Adds an event read (its category's name shown) under the group row of its category; false when refused.
  bool AjouterEvenement(TypeAffEvenement AEvenement);

  // The user's choice of categories (names shown): categories met later stay hidden until chosen.
  void AffecterCategoriesAffichees(const QStringList& ANoms);
  void AffecterColonneTri(TypeColListeEvenements AColonne);
  // Shows the group rows, each over the events of its category, from the next Recalculer.
  void SetGroupage(bool AGroupe);
  // Filters and sorts again.
  void Recalculer();

  TDateTime DebutAffiche() const { return FDebutAffiche; }
  TDateTime FinAffiche() const { return FFinAffiche; }
  TDateTime DebutCharge() const { return FDebutCharge; }
  TDateTime FinCharge() const { return FFinCharge; }
  // Sorted by name.
  QStringList CategoriesRencontrees() const;
  QStringList CategoriesAffichees() const;
  bool CategoriesChoisies() const { return FCategoriesChoisies; }
  TypeColListeEvenements ColonneTri() const { return FColonneTri; }
  int32_t DernierePage() const { return FDernierePage; }
  bool ToutEstCharge() const { return FToutCharge; }
  bool Groupe() const { return FGroupe; }
  const QStringList& CategoriesDemandees() const { return FCategories; }
  // The event rows that pass the filter.
  int32_t NombreEvenementsAffiches();
  // The group row of a category name, 0 when none.
  uint32_t LigneCategorie(const QString& ANom);

  // The classes of event objects the pages may carry (by their class entry's name); any other EVENT is read
  // from its MESSAGE.
  static void AutoriserClasseEvenement(const QString& ANomClasse);

  // The display table's hooks.
  bool PasseFiltreType(const TypeAffEvenement& A) override;
  int32_t ComparerType(const TypeAffEvenement& A1, const TypeAffEvenement& A2) override;
  bool ComparerColonneType(const TypeAffEvenement& A1, const TypeAffEvenement& A2, int32_t ACol,
                           int32_t& AResultat) override;
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeAffEvenement& A) override;
  // ComparerType's order, on keys taken once per row.
  void OrdonnerNumeros(std::vector<uint32_t>& ANumeros) override;
  // Only the group rows expand: they alone are read.
  bool ToutEstDeploye() override;
  // Grouped, the group rows by rank, each over its events in the order of a flat sort of the events alone.
  bool OrdonnerEnArbre(const std::vector<uint32_t>& ANumeros, const std::vector<const void*>& AContenus,
                       std::vector<uint32_t>& APeres, std::vector<uint32_t>& AEnOrdre) override;

 private:
  // The page's bytes read as a stream: none when only their tree reads them as a page is read (a page that does
  // not parse, or holds what the stream leaves to the tree); else ChargerPage's answer.
  std::optional<bool> ChargerPageEnFlux(const QByteArray& AOctets, int32_t APage);
  // A page's ANombre events, the newest last, read by ALire(place) from the newest in one transaction; false at
  // the first that ALire refuses.
  template <class FLire>
  bool AjouterEvenementsPage(int32_t ANombre, FLire&& ALire);
  // An event from its DATE text on: passed over (true) without a readable date, false when known or refused;
  // AComplement gives the rest of an event that is added.
  template <class FComplement>
  bool LireEvenementDate(QString ATexteDate, int32_t APosition, FComplement&& AComplement);
  QString MessageEvenement(TNoeudXml AEvenement, TNoeudXml AMessage);
  uint32_t GroupeCategorie(const QString& ANom);
  void ValiderCaches();
  // An event of that date and place already in the table.
  bool EvenementConnu(const TypeAffEvenement& AEvenement);
  void NoterBornes(const std::pair<TDateTime, int32_t>& ACle);
  void ParcourirEvenements(const std::function<void(const TypeAffEvenement&)>& AAction) const;
  // OrdonnerNumeros over rows that the rows' comparer orders: events only, group rows only, or both but not
  // by category descending.
  void OrdonnerNumerosDUnGenre(std::vector<uint32_t>& ANumeros);
  void MettreAJourGroupesAffiches();
  // Whether grouping alone turned since the last visibility pass, and the events' visibility holds through it.
  bool GroupageSeulChange();
  // What the filter reads besides the interfacer's shape: while it stays, so do the rows' visibility and the
  // count of events shown (a new sort changes neither).
  struct TypeEtatFiltreEvenements {
    uint64_t Articles = UINT64_MAX;
    uint64_t Groupes = 0;
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    bool operator==(const TypeEtatFiltreEvenements&) const = default;
  };
  TypeEtatFiltreEvenements EtatFiltre() const {
    return {GenerationArticles(), FVersionGroupesAffiches, FDebutAffiche, FFinAffiche};
  }
  // Locale order of the category names, case respected.
  int32_t ComparerCategories(const QString& A1, const QString& A2) const;

  TDateTime FDebutAffiche = 0;
  TDateTime FFinAffiche = 0;
  QSet<QString> FCategoriesRencontrees;
  // Kept while no row changed but those this table added itself (the articles' generation then is
  // FGenerationCaches): the group row of each name met, and the events known by date and place in their page,
  // which the reading passes over (the latter made on demand).
  QHash<QString, uint32_t> FGroupesParNom;
  QSet<std::pair<TDateTime, int32_t>> FConnus;
  bool FConnusAJour = false;
  // The oldest and newest of them by date then place, which most readings need alone.
  std::pair<TDateTime, int32_t> FCleMin{};
  std::pair<TDateTime, int32_t> FCleMax{};
  bool FAucunConnu = true;
  bool FBornesAJour = false;
  uint64_t FGenerationCaches = UINT64_MAX;
  QHash<QString, int32_t> FRangsCategories;
  bool FCategoriesChoisies = false;
  QSet<QString> FCategoriesAffichees;
  // The group rows of the categories shown, and the count of their changes.
  QSet<uint32_t> FGroupesAffiches;
  uint64_t FVersionGroupesAffiches = 0;
  // The filter as the last visibility pass saw it, with the shape (grouped, tree) it had; as the last count saw it.
  TypeEtatFiltreEvenements FEtatVisibilite;
  bool FGroupeVisibilite = false;
  bool FArborescenceVisibilite = false;
  // The events added one after another since the last visibility pass, while no other row changed (the
  // articles' generation then is FGenerationAjouts): a refresh's new events. When the period shown only grew
  // past every row that pass saw (dated up to FFinChargeVisibilite), their visibility alone is worked out again.
  std::vector<uint32_t> FAjoutsDepuisVisibilite;
  uint64_t FGenerationAjouts = UINT64_MAX;
  TDateTime FFinChargeVisibilite = 0;
  void NoterPasseVisibilite();
  TypeEtatFiltreEvenements FEtatCompte;
  int32_t FCompte = 0;
  TDateTime FDebutCharge = 0;
  TDateTime FFinCharge = 0;
  TypeColListeEvenements FColonneTri = colDate;
  int32_t FDernierePage = -1;
  TIndexComparaison<TypeAffEvenement>* FIndexCategorie = nullptr;
  IPtr<IFabriqueProgression> FFabriqueProgression;
  QStringList FCategories;
  QStringList FDescripteur;
  IPtr<ISourceJournalEvenements> FSource;
  bool FToutCharge = false;
  bool FGroupe = false;
  // The sort's keys, kept between sorts (made at the first).
  struct TTamponsTri;
  std::unique_ptr<TTamponsTri> FTamponsTri;
  // The stream reading of a page, its buffers kept from one page to the next (made at the first).
  struct TLecturePageFlux;
  std::unique_ptr<TLecturePageFlux> FLecturePage;
};
