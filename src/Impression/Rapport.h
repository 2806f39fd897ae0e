#pragma once
// The report engine: a report runs each printable source through each printable that accepts it; printables ask
// for blocks of the page and draw into them; the report lays the blocks out on pages kept as pictures, and hands
// each finished page to the current target, which then outputs them.

#include "Dessin/Canevas.h"
#include "Dessin/ImpressionDessin.h"
#include "Impression/DestinatairesImpression.h"
#include "Impression/DocumentsImpression.h"
#include "Impression/ErreursImpression.h"
#include "Impression/OptionsImpression.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/Progression.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <QPainter>
#include <QPicture>
#include <array>
#include <memory>
#include <vector>

class TProprietes;
class TRapport;

ORQ_TEXTE(Rapport_RS_ImpressionIncomplete, "Impression incomplète")
ORQ_TEXTE(Rapport_RS_ElementsNonImprimes, "Ces éléments n'ont pas pu être imprimés :")
ORQ_TEXTE(Rapport_RS_CreationArchives, "Création des archives...")

// A source with several recipients.
struct ISourceImprimableDestinataires : IInterface {
  ORQ_INTERFACE(ISourceImprimableDestinataires, IInterface, "{7CF0A12C-7956-4415-A978-D69937529071}")
  virtual void GetDestinataires(TypeListe<TypeDestinataireImpressionCourrier>& ADestinataires) = 0;
  virtual bool EstCompatible(TypeCibleRapport ATypeCible, QList<TypeRefusDestinataire>& ARaisonsRefus) = 0;
};

// A source with one recipient; after a run the report puts its substitute back in its place.
struct ISourceImprimableDestinataireUnique : IInterface {
  ORQ_INTERFACE(ISourceImprimableDestinataireUnique, IInterface, "{73F08592-4621-4711-9FDF-5F9F83142054}")
  virtual bool EstCompatible(TypeCibleRapport ATypeCible, QList<TypeRefusDestinataire>& ARaisonsRefus) = 0;
  virtual void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) = 0;
  virtual TObject* GetSourceSubstituee() = 0;
};

// A printable that gives its header and footer models a context value (0: none).
struct IContexteModeles : IInterface {
  ORQ_INTERFACE(IContexteModeles, IInterface, "{EA42BE3B-B077-43CC-B5C6-5800E58856BE}")
  virtual int64_t GetContexteModeles() = 0;
};

// A document of a run kept as PDF in the archive: its bytes and the document it was made of.
struct TLettreArchivee {
  QByteArray Flux;
  const TDocument* Document = nullptr;
};

// A target that sends its documents once the run is over.
struct ICibleAvecEnvoiDiffere : IInterface {
  ORQ_INTERFACE(ICibleAvecEnvoiDiffere, IInterface, "{EC70A67B-A4C2-44F3-AD1E-E60D2E8C335C}")
  virtual void EnvoyerDiffere(IProgression* AProgression) = 0;
  // The descriptions of the archived letters (each one's PDF and document), for the user named.
  virtual void PreparerEnvoi(const QString& AUtilisateur, const QList<TLettreArchivee>& AArchives) = 0;
};

// A mail target: the PDF options of its mails, and the choice of another output for a recipient its mails cannot
// reach (0 none, 1 and 2 the printer, 3 and 4 the postal mail).
struct ICibleRapportMail : IInterface {
  ORQ_INTERFACE(ICibleRapportMail, IInterface, "{6A349EF7-888B-49B8-B25B-6A3A0102F92F}")
  virtual TOptionsCibleAvecProtectionPDF& GetOptionsMail() = 0;
  virtual int32_t GetChoixRepli() = 0;
};

// A header or footer model that a printable loads by its identifier.
struct IModeleEntetePied : IInterface {
  ORQ_INTERFACE(IModeleEntetePied, IInterface, "{3F51CA1D-5EF3-4831-8451-65A998F9EBB4}")
  virtual int32_t Hauteur(ICanvas& ACanvas, int32_t ALargeur) = 0;
  virtual void Dessiner(ICanvas& ACanvas, const TRect& ARect) = 0;
  virtual void AppliquerContexte(int64_t AValeur) = 0;
  virtual uint32_t GetIdentModele() = 0;
};

// The placement options of the next block.
enum class TypeOptionBloc : uint8_t {
  obNouvellePage = 1,
  obForcerAGauche = 2,
  obHauteurFixe = 4,
  obHauteurMinimale = 8,
  obIgnorer = 64
};
using TypeOptionsBloc = uint8_t;
constexpr bool AvecOption(TypeOptionsBloc AOptions, TypeOptionBloc AOption) {
  return (AOptions & static_cast<uint8_t>(AOption)) != 0;
}

// One set of data to print.
class TSourceImprimable : public TObjetInterfacable {
  ORQ_CLASSE(TSourceImprimable, TObjetInterfacable)
 public:
  TSourceImprimable();
  bool SurNouvellePage = true;
  bool PremierePagePaysage = false;
  const TGUID& IdSource() const { return FIdSource; }

 private:
  TGUID FIdSource;
};

// Draws one kind of content, block after block.
class TImprimable : public TObjetInterfacable {
  ORQ_CLASSE(TImprimable, TObjetInterfacable)
 public:
  // Registers itself in the report's printables.
  explicit TImprimable(TRapport* ARapport);
  ~TImprimable() override;

  virtual bool ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) = 0;
  virtual void ChargerModelesEntetePied() {}
  virtual bool ModelesEntetePiedPerimes();
  virtual int32_t HauteurMinimaleBloc(TBlocImpression&) { return 0; }
  virtual void ImprimerRenvois(TBlocImpression&, bool) {}
  virtual QSize GetTailleBloc(bool ANouvellePage, bool AModeRenvois, TypeOptionsBloc& AOptionsBloc);
  virtual void Initialiser();
  virtual void Vider() {}
  virtual void Terminer() {}
  virtual void Avancer() = 0;
  virtual bool EstTermine() { return true; }
  virtual bool AvecRenvoisEnAttente() { return false; }
  virtual bool DoitImprimerRenvois();
  virtual bool AutoriserPiedDePage() { return true; }
  virtual void ImprimerEnTetePage(TBlocImpression&, QPoint&, QSize&) {}
  virtual void LireOptions(TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes);
  virtual void TransmettreContexteModeles();
  virtual void PreparerPage() {}
  virtual QString GetNomDocument(int32_t) { return {}; }
  virtual TPrinterOrientation GetOrientation();
  virtual bool AvecCadreAdresse() { return false; }
  virtual bool AccepteSource(TSourceImprimable*) { return true; }

  void SetSource(TSourceImprimable* ASource) { FSource = ASource; }
  TSourceImprimable* Source() const { return FSource; }
  bool AEncoreAImprimer();
  bool EnDebut() const { return FEnDebut; }
  bool EnSimulation() const { return FEnSimulation; }
  TRapport* Rapport() const { return FRapport; }
  TOptionsImprimable& Options() const { return *FOptions; }
  int32_t HauteurPiedPersonnalise(ICanvas& ACanvas, int32_t ALargeur);
  void DessinerPiedPersonnalise(ICanvas& ACanvas, const TRect& ARect);
  // The rectangle less the text margins of the options on the axes asked; a side never passes its opposite.
  TRect ReduireRectParMarges(const TRect& ARect, bool AHorizontal, bool AVertical) const;
  TRect RectDansMarges(const TRect& ARect) const { return ReduireRectParMarges(ARect, true, true); }
  // Writes the text inside the text margins; nothing when no room is left. Alignments: 0 left/top, 1 right/bottom,
  // 2 centre.
  void EcrireTexteDansMarges(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, uint8_t AAlignHoriz,
                             uint8_t AAlignVert, bool ACouperSiDepasse, const QString& ATexteCoupure) const;

 protected:
  std::unique_ptr<TOptionsImprimable> FOptions;
  IPtr<IModeleEntetePied> FModeleEntete;
  IPtr<IModeleEntetePied> FModelePied;

 private:
  friend class TRapport;
  friend class TSimulateurNomImprimableAvantLancement;
  bool FEnSimulation = false;
  TRapport* FRapport;
  TSourceImprimable* FSource = nullptr;
  bool FEnDebut = false;
};

// One page of a run: a picture drawn through a canvas while the page is open, its size in device pixels beside.
struct TPageRapport {
  QPicture Picture;
  QSize Taille;
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  // Its header and footer are drawn.
  bool Finalisee = false;
  std::unique_ptr<QPainter> Peintre;
  std::unique_ptr<TCanvasPeintre> Canevas;
  // Completes the picture.
  void Fermer();
};

// An output target.
class TCibleRapport : public TObjetInterfacable {
  ORQ_CLASSE(TCibleRapport, TObjetInterfacable)
 public:
  explicit TCibleRapport(TRapport* ARapport);
  // Completes construction with the options of the target kind; call from the subclass's constructor.
  void InitialiserOptions() { FOptions = CreerOptions(); }

  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  virtual void GetTaillePapier(QSize&) {}
  virtual void LibererSupport() {}
  virtual QSize GetTaillePage() { return {}; }
  virtual void EnregistrerPage(int32_t ANumeroPage);
  virtual bool GetMargesMaileva() { return FMargesMaileva; }
  virtual void LireOptions(TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes);
  // The resolution of the pages; the screen's by default.
  virtual int32_t CreerConvertisseur();
  virtual void CreerPage(TPageRapport&) {}
  virtual void ActualiserParametres(bool& AFormatPapierModifie) { AFormatPapierModifie = false; }
  virtual void DebuterGeneration() {}
  virtual void ChangerOrientation(TPrinterOrientation) {}
  virtual void GenererApercu();
  virtual void LibererApercu();
  virtual bool Lancer() = 0;
  virtual bool EstNoirEtBlanc() { return false; }
  virtual bool EstLisibiliteNoirEtBlanc() { return false; }

  void SetMargesMaileva(bool AValeur);
  TOptionsCible& Options() const { return *FOptions; }
  TListeDocuments& ListeDocuments() { return FListeDocuments; }
  TRapport* Rapport() const { return FRapport; }

 protected:
  TRapport* FRapport;
  std::unique_ptr<TOptionsCible> FOptions;

 private:
  TListeDocuments FListeDocuments;
  bool FMargesMaileva = false;
};

// One target per kind, owned.
class TListeCibleRapport {
 public:
  TListeCibleRapport() = default;
  ~TListeCibleRapport() { Vider(); }
  TListeCibleRapport(const TListeCibleRapport&) = delete;
  TListeCibleRapport& operator=(const TListeCibleRapport&) = delete;
  // Frees the target already at that kind.
  void AjouterCible(TCibleRapport* ACible, TypeCibleRapport ATypeCible);
  // Nullptr for impCibleAucune.
  TCibleRapport* GetCibleRapport(TypeCibleRapport ATypeCible) const;
  void Vider();

 private:
  std::array<TCibleRapport*, 8> FListe{};
};

// The name a printable would give the document of a source, before the run.
class TSimulateurNomImprimableAvantLancement {
 public:
  TSimulateurNomImprimableAvantLancement(TImprimable* AImprimable, TSourceImprimable* ASourceImprimable)
      : FImprimable(AImprimable), FSourceImprimable(ASourceImprimable) {}
  // Raises EAbortImpressionSource when the printable refuses the source.
  QString SimulerNomDocument();

 private:
  TImprimable* FImprimable;
  TSourceImprimable* FSourceImprimable;
};

// The report: printables, sources, the current target, and the pages of a run.
class TRapport {
 public:
  TRapport();
  virtual ~TRapport();
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;

  virtual void GenererPagesInterne(bool AMiseEnPageSeule);
  virtual void GenererPages();
  virtual bool EstImpressionArchivee() { return false; }
  // Receives a batch of the run's documents made into PDF for the archive; they go when it returns.
  virtual void TraiterArchives(const QList<TLettreArchivee>&) {}
  // Each document of the run as PDF, in batches to TraiterArchives; then a postal or signing target sends them.
  virtual void CreerArchives();
  virtual bool LireOptions(TProprietes& AProprietes);
  virtual bool EcrireOptions(TProprietes& AProprietes);
  virtual double GetMargeMailevaEnCm() { return 1.3; }
  // The postal fields of a recipient; none here, the sources' reports fill them.
  virtual TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier&, int32_t,
                                                           bool) {
    return {};
  }

  void SetCibleRapport(TCibleRapport* ACible, TypeCibleRapport AType);
  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
  TListeCibleRapport& ListeCibles() { return FListeCibles; }
  TOptionsRapport& Options() { return FOptions; }
  // The report takes the source; answers its position.
  int32_t AjouterSourceImprimable(TSourceImprimable* ASource);
  void ViderSourcesImprimable();
  int32_t NombreSources() const { return static_cast<int32_t>(FSourcesImprimable.size()); }
  TImprimable* GetImprimable(int32_t ANum) const;
  int32_t NombreImprimables() const { return static_cast<int32_t>(FImprimables.size()); }
  TImprimable* ImprimableCourant() const { return FImprimableCourant; }
  int32_t NombreDocumentEstime();
  QList<TGUID>& FiltresSources() { return FFiltresSources; }

  bool Lancer();
  // The PDF of one document of the run: for the archive printable and unprotected, else with the current PDF or
  // mail target's protection and paper.
  QByteArray GenererStreamPDFDocument(const TDocument& ADocument, bool APourArchivage);
  void LancerApercu();
  void LibererApercu();
  bool EstApercu() const { return FEstApercu; }
  // The preview's pages go to the target's output: the sources are filtered again.
  void SetEstApercu(bool AValeur) { FEstApercu = AValeur; }
  // The pages the current target outputs.
  void SetRangePage(int32_t APremierePage, int32_t ADernierePage);
  void ValiderGenerationPage();
  void LibererPages();
  int32_t NumeroDernierePage() const { return static_cast<int32_t>(FListePages.size()); }
  // From 1; nullptr beyond the last page.
  TPageRapport* GetPage(int32_t ANum) const;
  // The buffer page's canvas when there is one, else the last page's.
  ICanvas* CanevasCourant() const;
  TRepartiteurBloc& RepartiteurBloc() { return FRepartiteurBloc; }
  int32_t ResolutionPages() const { return FResolution; }

  IProgression* Progression() const { return FProgression.get(); }
  void SetProgression(IProgression* AProgression) { FProgression = IPtr<IProgression>(AProgression); }
  void InitProgression(uint32_t AMax);
  void Progresser(uint32_t AVariation);
  void TitreInfoProgression(const QString& ATitre);
  void MasquerProgression();
  void AfficherProgression();
  // The messages of the elements that could not be printed during the last generation, each once.
  const QStringList& ErreursElements() const { return FErreursElements; }

  // The page layout.
  QPoint OriginePage() const { return FOriginePage; }
  QSize TaillePage() const { return FTaillePage; }
  void SetTaillePage(const QSize& ATaille) { FTaillePage = ATaille; }
  QSize TaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(const QSize& ATaille) { FTaillePapier = ATaille; }
  int32_t PosLigneLibreY() const { return FPosLigneLibreY; }
  // A block of that size at the next free place, or nullptr when it does not fit; raises when one is lent.
  TBlocImpression* GetBloc(const QSize& ATaille, const TGouttieres& AGouttieres, bool AForcerAGauche);
  // AUtilise false puts the free position back where it was.
  void ReleaseBloc(bool AUtilise);
  void AppliquerBlocAdaptatif(TBlocImpression& ABloc);
  // The size of one cell of a grid of ATaille, gutters between the cells.
  static QSize DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY, const TGouttieres& AGouttieres,
                                 const QSize& ATaille);
  // The size of one cell of a grid of the free page.
  QSize DecoupageRegulierDeLaPage(int32_t ANbColonnes, int32_t ANbLignes, const TGouttieres& AGouttieres) const;
  void NouvellePage(bool APremierePage);
  void NouvellePageBlanche();
  void CalculerMiseEnPage();
  // The right text of a page header: date and time, page number and base name, joined by " - ".
  static QString TexteDroitEntete(const TOptionsRapport& AOptions, const QDateTime& AMaintenant, int32_t ANumeroPage);
  static QString TexteNumeroPage(int32_t ANumero, int32_t ANombre, bool AAvecPageTotale, bool ALibellePage);
  // The number written on each page of the target's documents: none on a document of one page unless asked.
  QList<QPair<int32_t, QString>> NumerosDePages() const;
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() { return FReservationRectsNumeroPage; }
  int32_t HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  // The clock of the page headers.
  std::function<QDateTime()> Horloge = [] { return QDateTime::currentDateTime(); };
  void ReinitialiserPositionLibre();
  QPoint PosBlocLibre() const { return FPosBlocLibre; }

 protected:
  bool ImprimerSource(TSourceImprimable* ASource, TBlocImpression*& ABloc, bool& ABlocImprime, bool& ANouvellePage,
                      bool& AModeRenvois, bool& ADernierePageRetiree);
  bool FiltrerSource(TSourceImprimable* ASource);
  void FinaliserPage();
  void ImprimerNumerosPages();
  void LibererConvertisseur();
  QStringList LignesPiedAutorisees() const;
  void RetirerDernierePage();
  void CreerPageTampon();
  // Draws the buffer page in every cell of the sheet's grid, then forgets it.
  void RepeterPageTampon();
  // One alert listing the elements that could not be printed, once the pages are made.
  void SignalerErreursElements();

 private:
  friend class TImprimable;
  // A new page of the target at the end of the lists, neither laid out nor set up.
  void AjouterPage();
  TBlocImpression FBloc;
  bool FBlocEstReserve = false;
  bool FGenerationEnCours = false;
  IPtr<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;
  std::vector<TSourceImprimable*> FSourcesImprimable;
  QList<TGUID> FFiltresSources;
  TCibleRapport* FCibleCourante = nullptr;
  TypeCibleRapport FTypeCibleCourante = TypeCibleRapport::impCibleAucune;
  TListeCibleRapport FListeCibles;
  TOptionsRapport FOptions;
  QStringList FErreursElements;
  TImprimable* FImprimableCourant = nullptr;
  bool FPremierePage = false;
  std::vector<std::unique_ptr<TPageRapport>> FListePages;
  // The last page registered with the target: a page finished twice is registered once.
  int32_t FDernierePageEnregistree = 0;
  QPoint FOriginePage, FOriginePourNouvellePage;
  QSize FTaillePage, FTaillePourNouvellePage;
  QSize FTaillePapier;
  // The whole printable area of a page, before the header and footer.
  QSize FTaillePleine;
  // With repetitions for cutting, one copy of the page is drawn here, then repeated on the sheet.
  std::unique_ptr<TPageRapport> FPageTampon;
  TRepartiteurBloc FRepartiteurBloc;
  TReservationRectsNumeroPage FReservationRectsNumeroPage;
  int32_t FHauteurEntete = 0, FHauteurLignePied = 0, FHauteurReelPiedPage = 0, FHauteurPiedDePagePersonnalise = 0;
  QPoint FPosBlocLibre, FAnciennePosBlocLibre;
  int32_t FPosLigneLibreY = 0, FAnciennePosLigneLibreY = -1;
  // The cursor when the last page was started; -1: none.
  QPoint FDernierePagePosBlocLibre;
  int32_t FDernierePagePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation = QPageLayout::Portrait;
  bool FEstApercu = false;
  int32_t FResolution = 96;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
};

// A new output target of that kind for the report, made its current one (before the options kept are read, so that
// the target's own are read into it too).
template <class T>
T* CreerCibleCourante(TRapport& ARapport, TypeCibleRapport AType) {
  auto* cible = Creer<T>(&ARapport);
  ARapport.ListeCibles().AjouterCible(cible, AType);
  ARapport.SetCibleRapport(cible, AType);
  return cible;
}
