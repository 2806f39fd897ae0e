#include "Console/Pages/TableAffEvenement.h"

#include "Plateforme/Horloge.h"
#include "Plateforme/LectureXmlFlux.h"
#include "Serialisation/Objets/SerialisationXml.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

struct TypeNomCategorieEvenement {
  const char16_t* Code;
  const char16_t* Nom;
};

const TypeNomCategorieEvenement NomsCategoriesEvenements[] = {
    {u"HIST", u"Historique"},   {u"TRACE", u"Trace"},     {u"RlBC", u"Remplacement base courante"},
    {u"ANTIVIRUS", u"Antivirus"}, {u"APPLICATION", u"Application"}, {u"ARCHIVAGE", u"Archivage"},
    {u"BASE", u"Base"},         {u"EXPORT", u"Export"},   {u"IMPORT", u"Import"},
    {u"SAUVEGARDE", u"Sauvegarde"}, {u"SECURITE", u"Sécurité"}, {u"SNAPSHOT", u"Snapshot"}};

QSet<QString>& ClassesEvenementsAutorisees() {
  static QSet<QString> classes;
  return classes;
}

TDateTime JourEvenement(TDateTime ADate) { return std::floor(ADate); }

int32_t ComparerValeursEvenement(double A, double B) { return A < B ? -1 : (A > B ? 1 : 0); }

// Newer first, then the later place in the page first.
int32_t ComparerRecenceEvenements(const TypeAffEvenement& A1, const TypeAffEvenement& A2) {
  if (const int32_t r = ComparerValeursEvenement(A2.Date, A1.Date)) return r;
  return ComparerValeursEvenement(A2.Position, A1.Position);
}

}  // namespace

namespace {

// The name over the table's own text: a million events share it instead of holding a copy each.
QString NomCategorieConnue(const TypeNomCategorieEvenement& ACategorie) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(ACategorie.Nom), QStringView(ACategorie.Nom).size());
}

// The name of the category an element holds, its code compared where it lies: the text is made only for a code
// the viewer does not know.
QString NomCategorieDuNoeud(TNoeudXml ACategorie) {
  if (!ACategorie) return QString();
  for (const TypeNomCategorieEvenement& categorie : NomsCategoriesEvenements)
    if (ACategorie.TexteEgal(categorie.Code)) return NomCategorieConnue(categorie);
  return NomCategorieEvenement(ACategorie.Texte());
}

}  // namespace

QString NomCategorieEvenement(const QString& ACode) {
  for (const TypeNomCategorieEvenement& categorie : NomsCategoriesEvenements)
    if (ACode == QStringView(categorie.Code)) return NomCategorieConnue(categorie);
  return ACode;
}

TypeNiveauEvenement NiveauEvenementDeStatut(const QString& AStatut) {
  if (AStatut == u"0") return neInformation;
  if (AStatut == u"1") return neAvertissement;
  if (AStatut == u"2") return neErreur;
  return neAucun;
}

namespace {

// The same for the STATUT element of an event (none: no level), compared where its text lies.
TypeNiveauEvenement NiveauEvenementDuNoeud(TNoeudXml AStatut) {
  if (!AStatut) return neAucun;
  if (AStatut.TexteEgal(u"0")) return neInformation;
  if (AStatut.TexteEgal(u"1")) return neAvertissement;
  if (AStatut.TexteEgal(u"2")) return neErreur;
  return neAucun;
}

}  // namespace

namespace {

// The local offset (seconds) of a UTC instant, kept for the hour asked last: a page's events come in order.
int32_t DecalageLocalEvenement(int64_t AMsUtc) {
  static int64_t heure = INT64_MIN;
  static int32_t decalage = 0;
  if (AMsUtc / 3600000 != heure) {
    heure = AMsUtc / 3600000;
    decalage = QDateTime::fromMSecsSinceEpoch(heure * 3600000, Qt::UTC).toLocalTime().offsetFromUtc();
  }
  return decalage;
}

// Whether a character is one of the ASCII digits, the only ones a date holds (QChar::isDigit, a call into the
// Unicode tables, costs more than the rest of the date's reading).
bool ChiffreDateEvenement(QChar ACar) { return ACar.unicode() >= u'0' && ACar.unicode() <= u'9'; }

// ANombre digits from APos; -1 when one is not a digit.
int32_t ChiffresDateEvenement(QStringView ATexte, qsizetype APos, int32_t ANombre) {
  if (APos + ANombre > ATexte.size()) return -1;
  int32_t valeur = 0;
  for (qsizetype i = APos; i < APos + ANombre; ++i) {
    if (!ChiffreDateEvenement(ATexte[i])) return -1;
    valeur = valeur * 10 + (ATexte[i].unicode() - u'0');
  }
  return valeur;
}

}  // namespace

bool LireDateEvenement(const QString& ATexte, TDateTime& ADate) {
  // YYYY-MM-DDThh:mm:ss, then a fraction, then "Z" or an offset ±hh:mm (none: local time already).
  const QStringView texte = QStringView(ATexte).trimmed();
  if (texte.size() < 19 || texte[4] != u'-' || texte[7] != u'-' || texte[10] != u'T' || texte[13] != u':' ||
      texte[16] != u':')
    return false;
  const int32_t annee = ChiffresDateEvenement(texte, 0, 4), mois = ChiffresDateEvenement(texte, 5, 2),
                jour = ChiffresDateEvenement(texte, 8, 2), heure = ChiffresDateEvenement(texte, 11, 2),
                minute = ChiffresDateEvenement(texte, 14, 2), seconde = ChiffresDateEvenement(texte, 17, 2);
  qsizetype pos = 19;
  int32_t ms = 0;
  if (pos < texte.size() && texte[pos] == u'.') {
    int32_t chiffres = 0;
    for (++pos; pos < texte.size() && ChiffreDateEvenement(texte[pos]); ++pos, ++chiffres)
      if (chiffres < 3) ms = ms * 10 + (texte[pos].unicode() - u'0');
    if (chiffres == 0) return false;
    for (; chiffres < 3; ++chiffres) ms *= 10;
  }
  TDateTime date = 0, temps = 0;
  if (!TryEncodeDate(annee, mois, jour, date) || !TryEncodeTime(heure, minute, seconde, ms, temps)) return false;
  date += temps;
  if (pos == texte.size()) {
    ADate = date;
    return true;
  }
  int32_t decalage = 0;
  if (texte[pos] == u'Z' && pos + 1 == texte.size()) {
    decalage = 0;
  } else if ((texte[pos] == u'+' || texte[pos] == u'-') && pos + 6 == texte.size() && texte[pos + 3] == u':') {
    const int32_t h = ChiffresDateEvenement(texte, pos + 1, 2), m = ChiffresDateEvenement(texte, pos + 4, 2);
    if (h < 0 || h > 14 || m < 0 || m > 59) return false;
    decalage = (h * 60 + m) * 60 * (texte[pos] == u'-' ? -1 : 1);
  } else {
    return false;
  }
  const int64_t msUtc = DateTimeEnMsDepuis1970Arrondi(date) - int64_t(decalage) * 1000;
  // Shifted only by the difference: a date written in this machine's offset keeps its exact value.
  const int32_t ecart = DecalageLocalEvenement(msUtc) - decalage;
  ADate = ecart == 0 ? date : date + ecart / 86400.0;
  return true;
}

TTableAffEvenement::TTableAffEvenement(const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
                                       const QStringList& ADescripteur,
                                       const IPtr<IFabriqueProgression>& AFabriqueProgression)
    : FFinCharge(JourEvenement(Horloge().Maintenant())),
      FFabriqueProgression(AFabriqueProgression),
      FCategories(ACategories),
      FDescripteur(ADescripteur),
      FSource(ASource) {
  DefinirChampsStructure(QStringLiteral("FNumeroPere"), QStringLiteral("FEstUnCumul"), QStringLiteral("FEstUnCumul"),
                         QStringLiteral("FEstDeploye"), QStringLiteral("FValeurTri"), QStringLiteral("FVisible"));
  FIndexCategorie = CreerIndex(false, {QStringLiteral("Categorie")}, QStringLiteral("FEstUnCumul"));
  SetAvecArborescence(false);
}

void TTableAffEvenement::AutoriserClasseEvenement(const QString& ANomClasse) {
  ClassesEvenementsAutorisees().insert(ANomClasse);
}

void TTableAffEvenement::ChargerPages(const std::function<bool()>& AArret) {
  IPtr<IProgression> progression;
  if (FFabriqueProgression)
    progression = FFabriqueProgression->NouvelleProgression(
        TQzPatienceOptions{QzPOAvecInterruption, QzPOInfinie}, TableAffEvenement_RS_Chargement.Texte());
  bool encore = false;
  try {
    // One page is quick: the wait form shows from the second on, so that the periodic refresh shows none.
    for (bool premiere = true;; premiere = false) {
      if (!premiere && progression && !progression->EstAffiche()) progression->Afficher();
      encore = ChargerPage(FDernierePage + 1);
      if (!encore || (AArret && AArret()) || (progression && progression->EstInterrompu())) break;
    }
  } catch (...) {
    if (progression) progression->Masquer();
    throw;
  }
  if (progression) progression->Masquer();
  if (!FCategoriesChoisies) FCategoriesAffichees.unite(FCategoriesRencontrees);
  MettreAJourGroupesAffiches();
  FToutCharge = !encore;
}

bool TTableAffEvenement::ChargerPage(int32_t APage) {
  std::unique_ptr<TDocumentXml> document;
  if (FSource->PagesEnOctets()) {
    const std::optional<QByteArray> octets = FDescripteur.isEmpty() ? FSource->OctetsJournal(FCategories, APage)
                                                                     : FSource->OctetsExtraction(FDescripteur);
    if (!octets) return false;
    if (const std::optional<bool> suivant = ChargerPageEnFlux(*octets, APage)) return *suivant;
    document = FSource->DocumentDesOctets(*octets);
  } else {
    document = FDescripteur.isEmpty() ? FSource->DocumentJournal(FCategories, APage)
                                      : FSource->DocumentExtraction(FDescripteur);
  }
  const TNoeudXml racine = document ? document->Racine() : TNoeudXml();
  if (!racine || racine.Nom() != u"ROOT") return false;
  if (!LireEvenements(racine)) return false;
  FDernierePage = std::max(FDernierePage, APage);
  const TNoeudXml suivant = racine.PremierElementFils(u"JOURNALSUIVANT");
  return suivant && suivant.TexteEgal(u"true");
}

template <class FLire>
bool TTableAffEvenement::AjouterEvenementsPage(int32_t ANombre, FLire&& ALire) {
  // A page that a category filter emptied is no end: the older pages may hold events of those categories.
  if (ANombre == 0) return true;
  // The page's events added in one transaction: added alone, each would open and close its own, which costs
  // more than reading the event. Those added stay when a reading fails.
  bool ajoute = false;
  DebutTransaction();
  try {
    for (int32_t i = ANombre - 1; i >= 0; --i)
      if (!(ajoute = ALire(i))) break;
  } catch (...) {
    ValiderTransaction();
    throw;
  }
  ValiderTransaction();
  return ajoute;
}

template <class FComplement>
bool TTableAffEvenement::LireEvenementDate(QString ATexteDate, int32_t APosition, FComplement&& AComplement) {
  TypeAffEvenement evenement;
  evenement.TexteDate = std::move(ATexteDate);
  // An event without a readable date cannot be placed: it is passed over, the others still read.
  if (!LireDateEvenement(evenement.TexteDate, evenement.Date)) return true;
  evenement.Position = APosition;
  if (EvenementConnu(evenement)) return false;
  AComplement(evenement);
  // Most messages hold no line break: the search for the pair is made only where one may stand.
  if (evenement.Msg.contains(u'\r')) evenement.Msg.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return AjouterEvenement(std::move(evenement));
}

bool TTableAffEvenement::LireEvenements(TNoeudXml ARacine) {
  QList<TNoeudXml> evenements;
  for (const TNoeudXml& liste : ARacine.ElementsFils(u"EVENTS")) evenements += liste.ElementsFils(u"EVENT");
  return AjouterEvenementsPage(static_cast<int32_t>(evenements.size()),
                               [&](int32_t i) { return LireEvenement(evenements.at(i), i); });
}

// A page read as a stream: the EVENT elements of ROOT's EVENTS in the page's order, each with the text of its
// first DATE, first STATUT, last CATEGORIE and first MESSAGE, and the text of ROOT's first JOURNALSUIVANT, as the
// tree's reading takes them. The texts lie in one buffer which, with the events' room, is kept from one page to
// the next. The reading gives up (TArbreRequis) at what the tree alone reads as the viewer reads a page: a name
// in a namespace, a field holding anything but one text (an element, a CDATA section, a comment), an event
// object of a class the viewer accepts.
struct TTableAffEvenement::TLecturePageFlux final : ILecteurFluxXml {
  struct TChamp {
    qsizetype Debut = -1;  // -1: no such element
    qsizetype Longueur = 0;
  };
  struct TEvenement {
    TChamp Date, Statut, Categorie, Message;
  };
  struct TArbreRequis {};

  std::string Textes;
  std::vector<TEvenement> Evenements;
  TChamp Suivant;
  bool Racine = false;

  void Commencer() {
    Textes.clear();
    Evenements.clear();
    Suivant = {};
    Racine = false;
    FProfondeur = 0;
    FChamp = nullptr;
    FDansEvents = FDansEvent = false;
  }
  // The element's bytes; none when absent.
  QByteArrayView Octets(const TChamp& AChamp) const {
    return AChamp.Debut < 0 ? QByteArrayView() : QByteArrayView(Textes.data() + AChamp.Debut, AChamp.Longueur);
  }
  // The element's text as the tree's Texte() makes it; null when absent.
  QString Texte(const TChamp& AChamp) const {
    return AChamp.Debut < 0 ? QString() : QString::fromUtf8(Octets(AChamp));
  }

  void DebutElement(QByteArrayView AUri, QByteArrayView ANom, std::span<const TAttributFluxXml> AAttributs) override {
    if (FChamp || !AUri.isEmpty()) throw TArbreRequis{};
    switch (++FProfondeur) {
      case 1: Racine = ANom == "ROOT"; break;
      case 2:
        FDansEvents = Racine && ANom == "EVENTS";
        if (Racine && ANom == "JOURNALSUIVANT" && Suivant.Debut < 0) Ouvrir(Suivant);
        break;
      case 3:
        FDansEvent = FDansEvents && ANom == "EVENT";
        if (FDansEvent) {
          const TAttributFluxXml* classe = ChercherAttributFluxXml(AAttributs, "metainfo");
          if (classe && !classe->Valeur.isEmpty() &&
              ClassesEvenementsAutorisees().contains(QString::fromUtf8(classe->Valeur)))
            throw TArbreRequis{};
          Evenements.emplace_back();
        }
        break;
      case 4:
        if (FDansEvent) {
          TEvenement& e = Evenements.back();
          if (ANom == "DATE") {
            if (e.Date.Debut < 0) Ouvrir(e.Date);
          } else if (ANom == "STATUT") {
            if (e.Statut.Debut < 0) Ouvrir(e.Statut);
          } else if (ANom == "CATEGORIE") {
            Ouvrir(e.Categorie);
          } else if (ANom == "MESSAGE") {
            if (e.Message.Debut < 0) Ouvrir(e.Message);
          }
        }
        break;
      default: break;
    }
  }
  void FinElement() override {
    if (FChamp && FProfondeur == FProfondeurChamp) FChamp = nullptr;
    if (FProfondeur == 2) FDansEvents = false;
    if (FProfondeur == 3) FDansEvent = false;
    --FProfondeur;
  }
  void Texte(QByteArrayView AOctets, TypeTexteFluxXml AType) override {
    if (!FChamp) return;
    if (AType != TypeTexteFluxXml::Texte) throw TArbreRequis{};
    Textes.append(AOctets.data(), size_t(AOctets.size()));
    FChamp->Longueur += AOctets.size();
  }
  void AutreNoeud() override {
    if (FChamp) throw TArbreRequis{};
  }

 private:
  void Ouvrir(TChamp& AChamp) {
    AChamp = {qsizetype(Textes.size()), 0};
    FChamp = &AChamp;
    FProfondeurChamp = FProfondeur;
  }

  int32_t FProfondeur = 0;
  int32_t FProfondeurChamp = 0;
  // The field whose text is being read.
  TChamp* FChamp = nullptr;
  bool FDansEvents = false;
  bool FDansEvent = false;
};

namespace {

// Whether UTF-8 bytes spell an ASCII code.
bool OctetsEgauxCode(QByteArrayView AOctets, QStringView ACode) {
  if (AOctets.size() != ACode.size()) return false;
  for (qsizetype i = 0; i < AOctets.size(); ++i)
    if (char16_t(uint8_t(AOctets[i])) != ACode[i].unicode()) return false;
  return true;
}

}  // namespace

std::optional<bool> TTableAffEvenement::ChargerPageEnFlux(const QByteArray& AOctets, int32_t APage) {
  if (!FLecturePage) FLecturePage = std::make_unique<TLecturePageFlux>();
  TLecturePageFlux& page = *FLecturePage;
  page.Commencer();
  try {
    LireFluxXml(AOctets, page);
  } catch (const TLecturePageFlux::TArbreRequis&) {
    return std::nullopt;
  } catch (const EErreurXml&) {
    // Nothing of the page was added: the tree of the same bytes raises the source's own error.
    return std::nullopt;
  }
  if (!page.Racine) return false;
  const bool lus = AjouterEvenementsPage(static_cast<int32_t>(page.Evenements.size()), [&](int32_t i) {
    const TLecturePageFlux::TEvenement& e = page.Evenements[size_t(i)];
    return LireEvenementDate(page.Texte(e.Date), i, [&](TypeAffEvenement& AEvenement) {
      const QByteArrayView statut = page.Octets(e.Statut);
      AEvenement.Niveau = statut == "0" ? neInformation
                          : statut == "1" ? neAvertissement
                          : statut == "2" ? neErreur
                                          : neAucun;
      AEvenement.Msg = page.Texte(e.Message);
      AEvenement.Categorie = QString();
      if (e.Categorie.Debut < 0) return;
      const QByteArrayView code = page.Octets(e.Categorie);
      for (const TypeNomCategorieEvenement& categorie : NomsCategoriesEvenements)
        if (OctetsEgauxCode(code, categorie.Code)) {
          AEvenement.Categorie = NomCategorieConnue(categorie);
          return;
        }
      AEvenement.Categorie = NomCategorieEvenement(page.Texte(e.Categorie));
    });
  });
  if (!lus) return false;
  FDernierePage = std::max(FDernierePage, APage);
  return page.Octets(page.Suivant) == "true";
}

QString TTableAffEvenement::MessageEvenement(TNoeudXml AEvenement, TNoeudXml AMessage) {
  const QString classe = AEvenement.Attribut(u"metainfo");
  if (!classe.isEmpty() && ClassesEvenementsAutorisees().contains(classe)) {
    try {
      const IPtr<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(AEvenement);
      if (IPtr<IEvenementJournal> evenement = Supports<IEvenementJournal>(objet)) return evenement->GetMessage();
    } catch (const Exception&) {
      // Read from MESSAGE instead.
    }
  }
  return AMessage ? AMessage.Texte() : QString();
}

bool TTableAffEvenement::LireEvenement(TNoeudXml AEvenement, int32_t APosition) {
  // One walk over the event's elements: a page holds thousands of them.
  TNoeudXml date, statut, categorie, message;
  for (TNoeudXml fils = AEvenement.PremierFils(); fils; fils = fils.Suivant()) {
    if (!fils.EstElement()) continue;
    // Names compared where they lie: four of them on each of a page's thousands of events.
    if (fils.NomEgal(u"DATE")) {
      if (!date) date = fils;
    } else if (fils.NomEgal(u"STATUT")) {
      if (!statut) statut = fils;
    } else if (fils.NomEgal(u"CATEGORIE")) {
      categorie = fils;
    } else if (fils.NomEgal(u"MESSAGE")) {
      if (!message) message = fils;
    }
  }
  return LireEvenementDate(date ? date.Texte() : QString(), APosition, [&](TypeAffEvenement& ALu) {
    ALu.Niveau = NiveauEvenementDuNoeud(statut);
    ALu.Msg = MessageEvenement(AEvenement, message);
    ALu.Categorie = NomCategorieDuNoeud(categorie);
  });
}

bool TTableAffEvenement::AjouterEvenement(TypeAffEvenement AEvenement) {
  AEvenement.FEstUnCumul = false;
  AEvenement.FNumeroPere = GroupeCategorie(AEvenement.Categorie);
  // An event row is no group row: the group rows kept still hold.
  const uint64_t generation = GenerationArticles();
  const uint32_t numero = Ajouter(AEvenement);
  if (numero == 0) return false;
  if (FGenerationAjouts == generation && GenerationArticles() == generation + 1) {
    FGenerationAjouts = generation + 1;
    FAjoutsDepuisVisibilite.push_back(numero);
  }
  if (FGenerationCaches == generation && GenerationArticles() == generation + 1) {
    FGenerationCaches = generation + 1;
    if (FBornesAJour) NoterBornes({AEvenement.Date, AEvenement.Position});
    if (FConnusAJour) FConnus.insert({AEvenement.Date, AEvenement.Position});
  }
  const TDateTime jour = JourEvenement(AEvenement.Date);
  FDebutCharge = FDebutCharge == 0 ? jour : std::min(FDebutCharge, jour);
  // An event dated after the day the table was made (a console left open overnight) widens the period.
  FFinCharge = std::max(FFinCharge, jour);
  return true;
}

void TTableAffEvenement::ValiderCaches() {
  if (FGenerationCaches == GenerationArticles()) return;
  FGroupesParNom.clear();
  FConnus.clear();
  FConnusAJour = false;
  FBornesAJour = false;
  FGenerationCaches = GenerationArticles();
}

bool TTableAffEvenement::EvenementConnu(const TypeAffEvenement& AEvenement) {
  ValiderCaches();
  const std::pair<TDateTime, int32_t> cle{AEvenement.Date, AEvenement.Position};
  if (!FBornesAJour) {
    FAucunConnu = true;
    ParcourirEvenements([this](const TypeAffEvenement& AConnu) { NoterBornes({AConnu.Date, AConnu.Position}); });
    FBornesAJour = true;
  }
  // Pages come newest first, and each page's events are read newest first: an event read is most often older
  // than all those known, which then need no set.
  if (FAucunConnu || cle < FCleMin || FCleMax < cle) return false;
  if (!FConnusAJour) {
    FConnus.reserve(NbArticles());
    ParcourirEvenements([this](const TypeAffEvenement& AConnu) { FConnus.insert({AConnu.Date, AConnu.Position}); });
    FConnusAJour = true;
  }
  return FConnus.contains(cle);
}

void TTableAffEvenement::NoterBornes(const std::pair<TDateTime, int32_t>& ACle) {
  if (FAucunConnu) {
    FCleMin = FCleMax = ACle;
    FAucunConnu = false;
    return;
  }
  FCleMin = std::min(FCleMin, ACle);
  FCleMax = std::max(FCleMax, ACle);
}

void TTableAffEvenement::ParcourirEvenements(const std::function<void(const TypeAffEvenement&)>& AAction) const {
  std::vector<uint32_t> numeros;
  std::vector<const void*> contenus;
  ListerContenus(numeros, contenus);
  for (const void* contenu : contenus)
    if (const auto* evenement = static_cast<const TypeAffEvenement*>(contenu); evenement && !evenement->FEstUnCumul)
      AAction(*evenement);
}

uint32_t TTableAffEvenement::GroupeCategorie(const QString& ANom) {
  // The group rows found are kept while no row changed but those this table added itself.
  ValiderCaches();
  if (const auto trouve = FGroupesParNom.constFind(ANom); trouve != FGroupesParNom.cend()) return *trouve;
  if (const uint32_t groupe = LigneCategorie(ANom)) {
    FGroupesParNom.insert(ANom, groupe);
    return groupe;
  }
  TypeAffEvenement groupe;
  groupe.FEstUnCumul = true;
  groupe.FEstDeploye = true;
  groupe.Categorie = ANom;
  FCategoriesRencontrees.insert(ANom);
  // The names in locale order once, so that a sort on a million rows compares ranks instead of collating.
  QStringList noms(FCategoriesRencontrees.begin(), FCategoriesRencontrees.end());
  std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
  FRangsCategories.clear();
  for (int32_t i = 0; i < noms.size(); ++i) FRangsCategories.insert(noms.at(i), i);
  // A new group row answers for no name already kept: each kept name has its group already.
  const uint64_t generation = GenerationArticles();
  const uint32_t numero = Ajouter(groupe);
  if (numero != 0 && FGenerationCaches == generation && GenerationArticles() == generation + 1) {
    FGroupesParNom.insert(ANom, numero);
    FGenerationCaches = GenerationArticles();
  }
  return numero;
}

uint32_t TTableAffEvenement::LigneCategorie(const QString& ANom) {
  TypeAffEvenement cle;
  cle.FEstUnCumul = true;
  cle.Categorie = ANom;
  return FIndexCategorie->Chercher(&cle);
}

void TTableAffEvenement::AfficherLesPremiersEvenements() {
  if (FDernierePage < 2) ChargerPages([this] { return FDernierePage > 0; });
  if (FDernierePage >= 0) {
    FDebutAffiche = FDebutCharge;
    FFinAffiche = FFinCharge;
  }
  Recalculer();
}

void TTableAffEvenement::AfficherLesEvements(TDateTime ADebut, TDateTime AFin) {
  FDebutAffiche = JourEvenement(ADebut);
  FFinAffiche = JourEvenement(AFin);
  // Older pages only widen the period towards the past: a later end needs none.
  const auto couvert = [this] { return FDebutCharge != 0 && FDebutCharge <= FDebutAffiche; };
  if (!FToutCharge && !couvert()) ChargerPages(couvert);
  FDebutAffiche = std::max(FDebutCharge, FDebutAffiche);
  Recalculer();
}

void TTableAffEvenement::Raffraichir() {
  const int32_t derniere = FDernierePage;
  const TDateTime finChargee = FFinCharge;
  FDernierePage = -1;
  const bool toutCharge = FToutCharge;
  try {
    ChargerPages({});
  } catch (...) {
    // What was loaded stays known: the older pages are still read from where they were.
    FDernierePage = std::max(derniere, FDernierePage);
    FToutCharge = toutCharge;
    throw;
  }
  if (derniere < 0) {
    if (FDernierePage >= 0) {
      FDebutAffiche = FDebutCharge;
      FFinAffiche = FFinCharge;
    }
  } else {
    FDernierePage = derniere;
    // Reading the newest pages again says nothing of the older ones.
    FToutCharge = toutCharge;
    if (FFinAffiche == finChargee) FFinAffiche = FFinCharge;
  }
  Recalculer();
}

void TTableAffEvenement::AffecterCategoriesAffichees(const QStringList& ANoms) {
  FCategoriesAffichees = QSet<QString>(ANoms.begin(), ANoms.end());
  FCategoriesChoisies = true;
  MettreAJourGroupesAffiches();
}

void TTableAffEvenement::MettreAJourGroupesAffiches() {
  ++FVersionGroupesAffiches;
  FGroupesAffiches.clear();
  for (const QString& nom : FCategoriesAffichees)
    if (const uint32_t groupe = LigneCategorie(nom)) FGroupesAffiches.insert(groupe);
}

void TTableAffEvenement::AffecterColonneTri(TypeColListeEvenements AColonne) {
  if (AColonne == colMessage) return;
  FColonneTri = AColonne;
}

void TTableAffEvenement::SetGroupage(bool AGroupe) {
  FGroupe = AGroupe;
  // The interfacer's flag only: Recalculer filters and sorts once for the new shape, as for the other choices.
  Interfaceur()->SetAvecArborescence(AGroupe);
}

bool TTableAffEvenement::GroupageSeulChange() {
  const bool forme = FGroupe == GetAvecArborescence();
  if (EtatFiltre() != FEtatVisibilite || !forme || FGroupeVisibilite != FArborescenceVisibilite ||
      FGroupe == FGroupeVisibilite)
    return false;
  // Grouped, an event shows when it passes the filter and its group row shows expanded; a group row shows when
  // its category does. An event that passes the filter has a group row of a category shown: with every such
  // row expanded and at the top of the tree, the events show as they did flat.
  for (const uint32_t groupe : FGroupesAffiches) {
    const auto* ligne = static_cast<const TypeAffEvenement*>(Contenu(groupe));
    if (!ligne || !ligne->FEstUnCumul || !ligne->FEstDeploye || ligne->FNumeroPere != 0) return false;
  }
  return true;
}

void TTableAffEvenement::Recalculer() {
  // Grouping turned alone changes the visibility of the group rows only, when they all show expanded.
  if (GroupageSeulChange() && RecalculerVisibiliteDe(FIndexCategorie->GetNumeros())) {
    FEtatVisibilite = EtatFiltre();
    FGroupeVisibilite = FGroupe;
    FArborescenceVisibilite = GetAvecArborescence();
    NoterPasseVisibilite();
  }
  // A sort alone leaves every row's visibility as it was: the pass over the rows is made again only when what
  // the filter reads changed.
  const TypeEtatFiltreEvenements etat = EtatFiltre();
  if (etat != FEtatVisibilite || FGroupe != FGroupeVisibilite || GetAvecArborescence() != FArborescenceVisibilite) {
    // Events added since, and a period that only grew past every row seen then: the others keep their
    // visibility, the new ones alone are looked at.
    const bool ajoutsSeuls = FGroupe == FGroupeVisibilite && GetAvecArborescence() == FArborescenceVisibilite &&
                             etat.Articles == FGenerationAjouts && etat.Groupes == FEtatVisibilite.Groupes &&
                             etat.Debut == FEtatVisibilite.Debut && etat.Fin >= FEtatVisibilite.Fin &&
                             FFinChargeVisibilite <= FEtatVisibilite.Fin;
    // Marked unknown until the pass ends: one that fails leaves the next to make in full.
    const std::vector<uint32_t> ajouts = std::exchange(FAjoutsDepuisVisibilite, {});
    FGenerationAjouts = UINT64_MAX;
    FEtatVisibilite = {};
    if (!ajoutsSeuls || !RecalculerVisibiliteDe(ajouts)) RecalculerVisibilite();
    FEtatVisibilite = etat;
    FGroupeVisibilite = FGroupe;
    FArborescenceVisibilite = GetAvecArborescence();
    NoterPasseVisibilite();
  }
  RecalculerTri();
}

void TTableAffEvenement::NoterPasseVisibilite() {
  FAjoutsDepuisVisibilite.clear();
  FGenerationAjouts = GenerationArticles();
  FFinChargeVisibilite = FFinCharge;
}

QStringList TTableAffEvenement::CategoriesRencontrees() const {
  QStringList noms(FCategoriesRencontrees.begin(), FCategoriesRencontrees.end());
  noms.sort();
  return noms;
}

QStringList TTableAffEvenement::CategoriesAffichees() const {
  QStringList noms(FCategoriesAffichees.begin(), FCategoriesAffichees.end());
  noms.sort();
  return noms;
}

bool TTableAffEvenement::ToutEstDeploye() {
  // The list asks it whenever its row count changes: the few group rows, not the million events.
  if (NbArticles() == 0) return false;
  for (const uint32_t groupe : FIndexCategorie->GetNumeros()) {
    const void* ligne = Contenu(groupe);
    if (ligne && EstDeployable(groupe, ligne) && !static_cast<const TypeAffEvenement*>(ligne)->FEstDeploye)
      return false;
  }
  return true;
}

int32_t TTableAffEvenement::NombreEvenementsAffiches() {
  if (EtatFiltre() == FEtatCompte) return FCompte;
  // The rows walked in the order they lie rather than by date: the count asks no order.
  std::vector<uint32_t> numeros;
  std::vector<const void*> contenus;
  ListerContenus(numeros, contenus);
  int32_t nombre = 0;
  for (const void* contenu : contenus) {
    const auto* evenement = static_cast<const TypeAffEvenement*>(contenu);
    if (evenement && !evenement->FEstUnCumul && PasseFiltreType(*evenement)) ++nombre;
  }
  FCompte = nombre;
  FEtatCompte = EtatFiltre();
  return nombre;
}

bool TTableAffEvenement::PasseFiltreType(const TypeAffEvenement& A) {
  if (A.FEstUnCumul) return FGroupe && FCategoriesAffichees.contains(A.Categorie);
  // An event's category is its group row: a number looked up, not a name hashed, on each of a million rows.
  if (!FGroupesAffiches.contains(A.FNumeroPere)) return false;
  const TDateTime jour = JourEvenement(A.Date);
  return jour >= FDebutAffiche && jour <= FFinAffiche;
}

int32_t TTableAffEvenement::ComparerCategories(const QString& A1, const QString& A2) const {
  const auto rang1 = FRangsCategories.constFind(A1), rang2 = FRangsCategories.constFind(A2);
  if (rang1 == FRangsCategories.cend() || rang2 == FRangsCategories.cend()) return A1.localeAwareCompare(A2);
  return ComparerValeursEvenement(*rang1, *rang2);
}

int32_t TTableAffEvenement::ComparerType(const TypeAffEvenement& A1, const TypeAffEvenement& A2) {
  if (A1.FEstUnCumul && A2.FEstUnCumul) return ComparerCategories(A1.Categorie, A2.Categorie);
  int32_t resultat = 0;
  ComparerColonneType(A1, A2, FColonneTri, resultat);
  const TypeSensTris sens = Interfaceur()->GetSensTris();
  if (resultat != 0) return resultat * (sens[0] < 0 ? -1 : 1);
  return ComparerRecenceEvenements(A1, A2);
}

bool TTableAffEvenement::ComparerColonneType(const TypeAffEvenement& A1, const TypeAffEvenement& A2, int32_t ACol,
                                             int32_t& AResultat) {
  switch (ACol) {
    case colDate: AResultat = ComparerValeursEvenement(A2.Date, A1.Date); return true;
    case colNiveau: AResultat = ComparerValeursEvenement(A1.Niveau, A2.Niveau); return true;
    case colCategorie: AResultat = ComparerCategories(A1.Categorie, A2.Categorie); return true;
    default: AResultat = 0; return false;
  }
}

void TTableAffEvenement::RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeAffEvenement& A) {
  AInfos = TypeInfoCumul{};
  AInfos.FEstDeploye = A.FEstDeploye;
  AInfos.Texte = A.Categorie;
  AInfos.NumeroArticle = ANumero;
  AInfos.Initialized = true;
}

namespace {

// What ComparerType reads of a row, taken once: a sort over a million rows then moves 24 bytes a row and
// reads neither the rows' texts nor the interfacer.
struct TypeCleTriEvenement {
  TDateTime Date;
  int32_t Position;
  int32_t RangCategorie;
  uint32_t Numero;
  TypeNiveauEvenement Niveau;
  bool EstUnCumul;
};

// ComparerType on the keys, for one column and direction.
template <TypeColListeEvenements AColonne>
int32_t ComparerClesTriEvenements(const TypeCleTriEvenement& A1, const TypeCleTriEvenement& A2, int32_t ASens) {
  if (A1.EstUnCumul && A2.EstUnCumul) return ComparerValeursEvenement(A1.RangCategorie, A2.RangCategorie);
  int32_t resultat = 0;
  if constexpr (AColonne == colDate) resultat = ComparerValeursEvenement(A2.Date, A1.Date);
  if constexpr (AColonne == colNiveau) resultat = ComparerValeursEvenement(A1.Niveau, A2.Niveau);
  if constexpr (AColonne == colCategorie) resultat = ComparerValeursEvenement(A1.RangCategorie, A2.RangCategorie);
  if (resultat != 0) return resultat * ASens;
  if (const int32_t r = ComparerValeursEvenement(A2.Date, A1.Date)) return r;
  return ComparerValeursEvenement(A2.Position, A1.Position);
}

// A stable sort of the keys. Rows are mostly met in date order, one way or the other: keys already in order
// are left, keys strictly in the reverse order are reversed (no ties, so stability holds), without a sort.
template <TypeColListeEvenements AColonne>
void TrierClesEvenements(std::vector<TypeCleTriEvenement>& ACles, int32_t ASens) {
  const auto avant = [ASens](const TypeCleTriEvenement& a, const TypeCleTriEvenement& b) {
    return ComparerClesTriEvenements<AColonne>(a, b, ASens) < 0;
  };
  bool enOrdre = true, inverse = true;
  for (size_t i = 1; i < ACles.size() && (enOrdre || inverse); ++i) {
    const int32_t c = ComparerClesTriEvenements<AColonne>(ACles[i - 1], ACles[i], ASens);
    enOrdre = enOrdre && c <= 0;
    inverse = inverse && c > 0;
  }
  if (enOrdre) return;
  if (inverse) {
    std::reverse(ACles.begin(), ACles.end());
    return;
  }
  std::stable_sort(ACles.begin(), ACles.end(), avant);
}

// The events' recency (newer first, then the later place in the page first), as the rows' comparer ends.
int32_t ComparerRecenceCles(const TypeCleTriEvenement& A1, const TypeCleTriEvenement& A2) {
  if (const int32_t r = ComparerValeursEvenement(A2.Date, A1.Date)) return r;
  return ComparerValeursEvenement(A2.Position, A1.Position);
}

// A run of events in recency order, or strictly in its reverse (no ties: reversed, it keeps the stable order).
struct TRunRecence {
  size_t Debut;
  size_t Fin;
  bool Inverse;
};

// Beyond a few runs, the events are in no order worth merging: the comparison sort then.
constexpr size_t NombreMaxRunsRecence = 8;

// The events of the runs in recency order, stably: each run turned in order, then merged in turn into what comes
// before it, an event of an earlier run first among equals. Newer events appended after the others, as a refresh
// appends them, only rotate.
void FusionnerRunsRecence(std::span<TypeCleTriEvenement> AEvenements, const std::vector<TRunRecence>& ARuns) {
  const auto avant = [](const TypeCleTriEvenement& a, const TypeCleTriEvenement& b) {
    return ComparerRecenceCles(a, b) < 0;
  };
  for (const TRunRecence& run : ARuns) {
    const auto debut = AEvenements.begin() + ptrdiff_t(run.Debut), fin = AEvenements.begin() + ptrdiff_t(run.Fin);
    if (run.Inverse) std::reverse(debut, fin);
    if (run.Debut == 0) continue;
    // What comes before is in order: the run follows it, goes before it whole, or is merged into it.
    if (!avant(*debut, *(debut - 1))) continue;
    if (avant(*(fin - 1), AEvenements.front()))
      std::rotate(AEvenements.begin(), debut, fin);
    else
      std::inplace_merge(AEvenements.begin(), debut, fin, avant);
  }
}

// The keys ordered without a comparison sort, when the rows allow it: the events met in recency order (or
// strictly in its reverse, or as a few such runs, merged), so that a stable pass by level or category rank
// finishes their order, and the group rows alike in all the fields an event is compared on but dated apart from
// every event, so that they stand together, by rank, where one of them would. False, with the keys untouched,
// otherwise.
//
// The work is done in ACles itself and in ATampon, which the caller keeps from one sort to the next: a million
// keys are 24 MB, and vectors made afresh for each sort cost more in allocation and first writes to their pages
// than the sort itself.
bool TrierClesEvenementsSansComparaison(std::vector<TypeCleTriEvenement>& ACles,
                                        std::vector<TypeCleTriEvenement>& ATampon, TypeColListeEvenements AColonne,
                                        int32_t ASens, int32_t ANombreRangs) {
  // The checks first, without moving a key.
  const TypeCleTriEvenement* premierGroupe = nullptr;
  size_t nombreGroupes = 0;
  for (const TypeCleTriEvenement& cle : ACles) {
    if (std::isnan(cle.Date)) return false;
    if (!cle.EstUnCumul) continue;
    if (!premierGroupe) premierGroupe = &cle;
    // Group rows compare among themselves by rank ascending but with events by rank in the direction asked:
    // descending, that order is no order, and only the comparison sort gives what it always gave.
    if (AColonne == colCategorie && ASens < 0) return false;
    if (cle.Date != premierGroupe->Date || cle.Position != premierGroupe->Position ||
        cle.Niveau != premierGroupe->Niveau)
      return false;
    ++nombreGroupes;
  }
  const bool avecNiveaux = AColonne == colNiveau || AColonne == colCategorie;
  const auto valeurSeau = [&](const TypeCleTriEvenement& e) {
    return AColonne == colNiveau ? int32_t(e.Niveau) : e.RangCategorie;
  };
  // The events as a few runs, each in recency order or strictly in its reverse: one when the rows were met in
  // order, two when a refresh appended newer events after them, in their own order.
  std::vector<TRunRecence> runs;
  const TypeCleTriEvenement* precedent = nullptr;
  size_t rang = 0;
  for (const TypeCleTriEvenement& e : ACles) {
    if (e.EstUnCumul) continue;
    if (premierGroupe && e.Date == premierGroupe->Date) return false;
    if (avecNiveaux && (valeurSeau(e) < 0 || valeurSeau(e) >= ANombreRangs)) return false;
    if (precedent) {
      const int32_t c = ComparerRecenceCles(*precedent, e);
      TRunRecence& run = runs.back();
      if (run.Fin - run.Debut == 1) {
        run.Inverse = c > 0;
      } else if (run.Inverse != (c > 0)) {
        if (runs.size() == NombreMaxRunsRecence) return false;
        runs.push_back({rang, rang, false});
      }
    } else {
      runs.push_back({rang, rang, false});
    }
    runs.back().Fin = ++rang;
    precedent = &e;
  }

  // The group rows set apart (a few), the events packed at the front in their order.
  std::vector<TypeCleTriEvenement> groupes;
  groupes.reserve(nombreGroupes);
  auto finEvenements = ACles.end();
  if (nombreGroupes > 0) {
    finEvenements = ACles.begin();
    for (const TypeCleTriEvenement& e : ACles) {
      if (e.EstUnCumul)
        groupes.push_back(e);
      else
        *finEvenements++ = e;
    }
  }
  const auto evenements = std::span<TypeCleTriEvenement>(ACles.begin(), finEvenements);
  FusionnerRunsRecence(evenements, runs);
  if (AColonne == colDate && ASens < 0) {
    // Older first, each date's events still by later place first.
    std::reverse(evenements.begin(), evenements.end());
    for (auto debut = evenements.begin(); debut != evenements.end();) {
      const auto fin = std::find_if(debut, evenements.end(), [&](const auto& e) { return e.Date != debut->Date; });
      std::reverse(debut, fin);
      debut = fin;
    }
  } else if (avecNiveaux) {
    const auto seau = [&](const TypeCleTriEvenement& e) -> size_t {
      const int32_t valeur = valeurSeau(e);
      return size_t(ASens < 0 ? ANombreRangs - 1 - valeur : valeur);
    };
    std::vector<size_t> debuts(size_t(ANombreRangs) + 1, 0);
    for (const TypeCleTriEvenement& e : evenements) ++debuts[seau(e) + 1];
    for (size_t i = 1; i < debuts.size(); ++i) debuts[i] += debuts[i - 1];
    ATampon.resize(evenements.size());
    for (const TypeCleTriEvenement& e : evenements) ATampon[debuts[seau(e)]++] = e;
    std::copy(ATampon.begin(), ATampon.end(), evenements.begin());
  }
  if (groupes.empty()) return true;
  std::stable_sort(groupes.begin(), groupes.end(),
                   [](const auto& a, const auto& b) { return a.RangCategorie < b.RangCategorie; });
  const auto avant = [&](const TypeCleTriEvenement& a, const TypeCleTriEvenement& b) {
    switch (AColonne) {
      case colDate: return ComparerClesTriEvenements<colDate>(a, b, ASens) < 0;
      case colNiveau: return ComparerClesTriEvenements<colNiveau>(a, b, ASens) < 0;
      case colCategorie: return ComparerClesTriEvenements<colCategorie>(a, b, ASens) < 0;
      default: return ComparerClesTriEvenements<colMessage>(a, b, ASens) < 0;
    }
  };
  // Merged from the back, in place: an event comes before a group row it ties with, as std::merge puts them.
  ptrdiff_t i = evenements.size() - 1, j = ptrdiff_t(groupes.size()) - 1, k = ptrdiff_t(ACles.size()) - 1;
  while (j >= 0) {
    if (i >= 0 && avant(groupes[size_t(j)], ACles[size_t(i)]))
      ACles[size_t(k--)] = ACles[size_t(i--)];
    else
      ACles[size_t(k--)] = groupes[size_t(j--)];
  }
  return true;
}

// The keys in the order of a column and direction, without a comparison sort when the rows allow it.
void OrdonnerClesEvenements(std::vector<TypeCleTriEvenement>& ACles, std::vector<TypeCleTriEvenement>& ATampon,
                            TypeColListeEvenements AColonne, int32_t ASens, int32_t ANombreRangs) {
  if (TrierClesEvenementsSansComparaison(ACles, ATampon, AColonne, ASens, ANombreRangs)) return;
  switch (AColonne) {
    case colDate: TrierClesEvenements<colDate>(ACles, ASens); break;
    case colNiveau: TrierClesEvenements<colNiveau>(ACles, ASens); break;
    case colCategorie: TrierClesEvenements<colCategorie>(ACles, ASens); break;
    default: TrierClesEvenements<colMessage>(ACles, ASens); break;
  }
}

}  // namespace

void TTableAffEvenement::OrdonnerNumeros(std::vector<uint32_t>& ANumeros) {
  // By category descending, group rows compare among themselves by rank ascending but with events by rank
  // descending: mixed, that is no order, and the events came out of theirs. Mixed, the group rows are hidden
  // (a flat list): they go after the events, each kind in its own order.
  if (FColonneTri == colCategorie && Interfaceur()->GetSensTris()[0] < 0) {
    std::vector<uint32_t> evenements, groupes;
    for (uint32_t n : ANumeros)
      (static_cast<const TypeAffEvenement*>(Contenu(n))->FEstUnCumul ? groupes : evenements).push_back(n);
    if (!evenements.empty() && !groupes.empty()) {
      OrdonnerNumerosDUnGenre(evenements);
      OrdonnerNumerosDUnGenre(groupes);
      std::copy(groupes.begin(), groupes.end(), std::copy(evenements.begin(), evenements.end(), ANumeros.begin()));
      return;
    }
  }
  OrdonnerNumerosDUnGenre(ANumeros);
}

// The keys of a sort and the room of its bucket pass, kept from one sort to the next.
struct TTableAffEvenement::TTamponsTri {
  std::vector<TypeCleTriEvenement> Cles;
  std::vector<TypeCleTriEvenement> Tampon;
};

TTableAffEvenement::~TTableAffEvenement() = default;

void TTableAffEvenement::OrdonnerNumerosDUnGenre(std::vector<uint32_t>& ANumeros) {
  if (!FTamponsTri) FTamponsTri = std::make_unique<TTamponsTri>();
  std::vector<TypeCleTriEvenement>& cles = FTamponsTri->Cles;
  cles.resize(ANumeros.size());
  // The ranks are read only where the order uses them; the last one is kept while the rows share its text.
  const bool rangsLus = FColonneTri == colCategorie;
  QString categorie;
  int32_t rang = -1;
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    const uint32_t n = ANumeros[i];
    const auto* ligne = static_cast<const TypeAffEvenement*>(Contenu(n));
    const bool rangLu = rangsLus || ligne->FEstUnCumul;
    const bool memeTexte = rang >= 0 && ligne->Categorie.constData() == categorie.constData() &&
                           ligne->Categorie.size() == categorie.size();
    if (rangLu && !memeTexte) {
      const auto trouve = FRangsCategories.constFind(ligne->Categorie);
      // A name without a rank is collated: the rows' own comparer then.
      if (trouve == FRangsCategories.cend()) return TXiTableAffListe::OrdonnerNumeros(ANumeros);
      categorie = ligne->Categorie;
      rang = *trouve;
    }
    cles[i] = {ligne->Date, ligne->Position, rangLu ? rang : 0, n, ligne->Niveau, ligne->FEstUnCumul};
  }
  const int32_t sens = Interfaceur()->GetSensTris()[0] < 0 ? -1 : 1;
  const int32_t nombreRangs = FColonneTri == colNiveau ? neAucun + 1 : int32_t(FRangsCategories.size());
  OrdonnerClesEvenements(cles, FTamponsTri->Tampon, FColonneTri, sens, nombreRangs);
  for (size_t i = 0; i < cles.size(); ++i) ANumeros[i] = cles[i].Numero;
}

bool TTableAffEvenement::OrdonnerEnArbre(const std::vector<uint32_t>& ANumeros,
                                         const std::vector<const void*>& AContenus, std::vector<uint32_t>& APeres,
                                         std::vector<uint32_t>& AEnOrdre) {
  // Grouped, the tree is one level deep: the group rows at the top, each over the events of its category. The
  // events are then ordered once, all together, and dealt to their groups in that order: a stable sort of them
  // all gives each group's events in the order a sort of that group alone gives. Any other shape is left to the
  // general walk.
  const uint32_t base = Base();
  const auto contenu = [&](uint32_t ANumero) -> const TypeAffEvenement* {
    const size_t indice = ANumero - base;
    return ANumero > base && indice < AContenus.size() ? static_cast<const TypeAffEvenement*>(AContenus[indice])
                                                       : nullptr;
  };
  struct TGroupe {
    uint32_t Numero;
    int32_t Rang;
    uint32_t Nombre;
    uint32_t Suivant;
  };
  std::vector<TGroupe> groupes;
  for (const uint32_t numero : FIndexCategorie->GetNumeros()) {
    const TypeAffEvenement* groupe = contenu(numero);
    if (!groupe || !groupe->FEstUnCumul || groupe->FNumeroPere != 0) return false;
    const auto rang = FRangsCategories.constFind(groupe->Categorie);
    // A name without a rank is collated: the general walk then.
    if (rang == FRangsCategories.cend()) return false;
    groupes.push_back({numero, *rang, 0, 0});
  }
  std::sort(groupes.begin(), groupes.end(), [](const TGroupe& A, const TGroupe& B) { return A.Numero < B.Numero; });
  const auto groupeDe = [&](uint32_t ANumero) -> TGroupe* {
    const auto trouve = std::lower_bound(groupes.begin(), groupes.end(), ANumero,
                                         [](const TGroupe& A, uint32_t N) { return A.Numero < N; });
    return trouve != groupes.end() && trouve->Numero == ANumero ? &*trouve : nullptr;
  };
  if (!FTamponsTri) FTamponsTri = std::make_unique<TTamponsTri>();
  std::vector<TypeCleTriEvenement>& cles = FTamponsTri->Cles;
  cles.resize(ANumeros.size());
  size_t nombreEvenements = 0;
  // The events' keys and parents in one visit of each row; the category's rank only where the order reads it,
  // the last one kept while the rows share its text.
  const bool rangsLus = FColonneTri == colCategorie;
  QString categorie;
  int32_t rang = -1;
  TGroupe* dernier = nullptr;
  for (const uint32_t n : ANumeros) {
    const TypeAffEvenement* ligne = contenu(n);
    if (!ligne) return false;
    if (ligne->FEstUnCumul) continue;
    if (std::isnan(ligne->Date)) return false;
    TGroupe* groupe = dernier && dernier->Numero == ligne->FNumeroPere ? dernier : groupeDe(ligne->FNumeroPere);
    if (!groupe) return false;
    dernier = groupe;
    ++groupe->Nombre;
    APeres[n - base] = groupe->Numero - base;
    if (rangsLus && !(rang >= 0 && ligne->Categorie.constData() == categorie.constData() &&
                      ligne->Categorie.size() == categorie.size())) {
      const auto trouve = FRangsCategories.constFind(ligne->Categorie);
      if (trouve == FRangsCategories.cend()) return false;
      categorie = ligne->Categorie;
      rang = *trouve;
    }
    cles[nombreEvenements++] = {ligne->Date, ligne->Position, rangsLus ? rang : 0, n, ligne->Niveau, false};
  }
  if (nombreEvenements + groupes.size() != ANumeros.size()) return false;
  cles.resize(nombreEvenements);
  const int32_t sens = Interfaceur()->GetSensTris()[0] < 0 ? -1 : 1;
  const int32_t nombreRangs = FColonneTri == colNiveau ? neAucun + 1 : int32_t(FRangsCategories.size());
  OrdonnerClesEvenements(cles, FTamponsTri->Tampon, FColonneTri, sens, nombreRangs);
  // The group rows among themselves by rank, ties by number; each followed by the room of its events.
  std::vector<TGroupe*> parRang;
  for (TGroupe& groupe : groupes) parRang.push_back(&groupe);
  std::stable_sort(parRang.begin(), parRang.end(), [](const TGroupe* A, const TGroupe* B) { return A->Rang < B->Rang; });
  AEnOrdre.resize(ANumeros.size());
  uint32_t place = 0;
  for (TGroupe* groupe : parRang) {
    AEnOrdre[place] = groupe->Numero;
    groupe->Suivant = place + 1;
    place += 1 + groupe->Nombre;
  }
  for (const TypeCleTriEvenement& cle : cles) {
    const uint32_t pere = APeres[cle.Numero - base] + base;
    TGroupe* groupe = dernier && dernier->Numero == pere ? dernier : groupeDe(pere);
    dernier = groupe;
    AEnOrdre[groupe->Suivant++] = cle.Numero;
  }
  return true;
}
