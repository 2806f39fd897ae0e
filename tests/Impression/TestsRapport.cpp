// The report engine against a scripted target and printables that record the calls they receive.

#include "Impression/Rapport.h"
#include "OutilsImpression.h"
#include "Serialisation/Objets/Proprietes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStringList>

using outils_impression::TProgressionInterrompue;

namespace {

// Page of 800 × 1000 pixels in portrait.
class TCibleEssai : public TCibleRapport {
  ORQ_CLASSE(TCibleEssai, TCibleRapport)
 public:
  // AJournal is borrowed and must outlive the target. Options are initialised in this body because
  // virtual calls made while the base constructor runs cannot yet reach the overrides of this
  // class.
  TCibleEssai(TRapport* ARapport, QStringList* AJournal) : TCibleRapport(ARapport), FJournal(AJournal) {
    InitialiserOptions();
  }
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImprimante>(); }
  void DebuterGeneration() override { FJournal->append(QStringLiteral("DebuterGeneration")); }
  int32_t CreerConvertisseur() override {
    FJournal->append(QStringLiteral("CreerConvertisseur"));
    return 96;
  }
  // The size is set on the report first and then read back, so the caller gets what the report
  // holds after the call. Landscape swaps the sides: 800 × 1000 becomes 1000 × 800.
  void GetTaillePapier(QSize& ATaille) override {
    FJournal->append(QStringLiteral("GetTaillePapier"));
    const bool paysage = FRapport->Options().Orientation == QPageLayout::Landscape;
    FRapport->SetTaillePage(paysage ? QSize(1000, 800) : QSize(800, 1000));
    ATaille = FRapport->TaillePage();
  }
  void CreerPage(TPageRapport&) override { FJournal->append(QStringLiteral("CreerPage")); }
  void ChangerOrientation(TPrinterOrientation) override { FJournal->append(QStringLiteral("ChangerOrientation")); }
  // The journal line is added before the base class does its work, so it stands ahead of anything
  // that work might log.
  void EnregistrerPage(int32_t ANumeroPage) override {
    FJournal->append(QStringLiteral("EnregistrerPage %1").arg(ANumeroPage));
    TCibleRapport::EnregistrerPage(ANumeroPage);
  }
  // Takes a copy of the page count and of each page's orientation, since the report holds no page
  // once its own Lancer has returned. Pages are numbered from 1.
  bool Lancer() override {
    FJournal->append(QStringLiteral("Lancer"));
    PagesAuLancement = FRapport->NumeroDernierePage();
    for (int32_t i = 1; i <= PagesAuLancement; ++i)
      Orientations.append(FRapport->GetPage(i)->Orientation);
    return true;
  }
  void LibererSupport() override { FJournal->append(QStringLiteral("LibererSupport")); }
  // -1 until Lancer is called, which tells a run that never reached the target from one that
  // reached it with no page.
  int32_t PagesAuLancement = -1;
  QList<TPrinterOrientation> Orientations;

 private:
  // Shared with the printables of the same test, so that calls on both sides fall in one sequence.
  // Not owned.
  QStringList* FJournal;
};

// Prints ANombre elements, one per block of AHauteur pixels over the whole width.
class TImprimableEssai : public TImprimable {
  ORQ_CLASSE(TImprimableEssai, TImprimable)
 public:
  // Passing ARapport to the base is what attaches the printable to the report: no test adds it by
  // another call.
  TImprimableEssai(TRapport* ARapport, QStringList* AJournal, int32_t ANombre, int32_t AHauteur)
      : TImprimable(ARapport), FJournal(AJournal), FNombre(ANombre), FHauteur(AHauteur) {}
  // Refuser turns down all sources, Refusee a single one. A null Refusee leaves the choice to
  // Refuser alone.
  bool AccepteSource(TSourceImprimable* ASource) override {
    FJournal->append(QStringLiteral("AccepteSource"));
    return !Refuser && (Refusee == nullptr || ASource != Refusee);
  }
  void Initialiser() override {
    FJournal->append(QStringLiteral("Initialiser"));
    TImprimable::Initialiser();
  }
  // The one place where the element counter goes back to 0. Without it EstTermine would still be
  // true when a second source comes, and that source would print nothing.
  void Vider() override { FCourant = 0; }
  // Counted but not logged, as Vider and Avancer are not logged either. A journal line added here
  // would break the test that compares the whole sequence.
  void PreparerPage() override { ++PagesPreparees; }
  bool AutoriserPiedDePage() override { return PiedAutorise; }
  TPrinterOrientation GetOrientation() override { return Orientation; }
  // The width is read at each call because the free width changes with orientation, margins and
  // repetitions. A block as wide as the page leaves no room beside it, so elements stack
  // downwards.
  QSize GetTailleBloc(bool, bool, TypeOptionsBloc& AOptions) override {
    AOptions = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
    return {Rapport()->TaillePage().width(), FHauteur};
  }
  // Returns whether something was drawn. False lets the report drop a page opened for nothing. The
  // rectangle and the page size are recorded before any return, so Blocs also holds the blocks
  // where nothing was drawn.
  bool ImprimerBloc(TBlocImpression& ABloc, bool) override {
    FJournal->append(QStringLiteral("ImprimerBloc"));
    Blocs.append(ABloc.Rect());
    Tailles.append(Rapport()->TaillePage());
    // FCourant counts from 0: with RienAPartirDe at 1, the first element is drawn and the second
    // is not.
    if (FCourant >= RienAPartirDe) return false;
    if (Dessiner && ABloc.Canvas() != nullptr) {
      ABloc.Canvas()->Brush.Color = clBlack;
      ABloc.Canvas()->FillRect({ABloc.Rect().Left, ABloc.Rect().Top, ABloc.Rect().Left + 100, ABloc.Rect().Top + 100});
    }
    // Set after the square is drawn, so the clip cannot cut this block's own drawing, only what
    // follows it. It goes straight to the QPainter beneath the canvas, hence the cast.
    if (Decouper)
      if (auto* canevas = dynamic_cast<TCanvasPeintre*>(ABloc.Canvas())) canevas->Peintre().setClipRect(0, 0, 1, 1);
    int32_t position = -1;
    // Looked up before the reservation below, otherwise the block would find the number it has
    // just placed itself. The flag is rewritten at each block, so it tells about the last one
    // only.
    NumeroDejaPlace = Rapport()->ReservationRectsNumeroPage().ChercherPage(Rapport()->NumeroDernierePage(), position);
    if (PlacerNumero)
      Rapport()->ReservationRectsNumeroPage().Ajouter(Rapport()->NumeroDernierePage(), TRect{0, 0, 100, 20});
    // With a progression that interrupts, this call throws. It comes after the reservation so that
    // an interrupted run leaves a page number behind for the tests to look for.
    if (Interrompre) Rapport()->Progresser(1);
    // Source() is the source being printed. A false here does not undo a square already drawn
    // above.
    return !RienADessiner && (SansRien == nullptr || Source() != SansRien);
  }
  void Avancer() override { ++FCourant; }
  // With ANombre at 2, this becomes true after the second Avancer.
  bool EstTermine() override { return FCourant >= FNombre; }
  // The argument is ignored, so all sources printed by this printable share one document name.
  QString GetNomDocument(int32_t) override { return NomDocument; }
  void Terminer() override { FJournal->append(QStringLiteral("Terminer")); }

  bool Refuser = false;
  int32_t PagesPreparees = 0;
  bool PiedAutorise = true;
  // The free area of the page at each block.
  QList<QSize> Tailles;
  // Leaves a clip of one pixel behind each block, as a drawing cut to its cell can.
  bool Decouper = false;
  // The blocks given, in order.
  QList<TRect> Blocs;
  // The elements from this one on draw nothing.
  int32_t RienAPartirDe = 1000;
  // A black square of 100 pixels at the block's top left.
  bool Dessiner = false;
  bool RienADessiner = false;
  bool Interrompre = false;
  // Places the page number of the current page at its top left.
  bool PlacerNumero = false;
  // The current page's number was placed already when the last block came.
  bool NumeroDejaPlace = false;
  // Compared by address; null refuses no source.
  TSourceImprimable* Refusee = nullptr;
  // The source for which nothing is drawn.
  TSourceImprimable* SansRien = nullptr;
  QString NomDocument = QStringLiteral("Document");
  TPrinterOrientation Orientation = QPageLayout::Portrait;

 private:
  QStringList* FJournal;
  int32_t FNombre;
  int32_t FHauteur;
  // Index of the element to print next, from 0.
  int32_t FCourant = 0;
};

// One report, one printer target and one journal per test. Tests add their printables and sources,
// then either call Lancer for a whole run or generate the pages, look at them and free them with
// LibererPages.
class Rapport : public ::testing::Test {
 protected:
  // The target joins the list of targets before it is made the current one, under the same type in
  // both calls. Orientation is fixed here so that sizes in the tests can count on a sheet of 800 ×
  // 1000.
  Rapport() {
    FRapport.Options().Orientation = QPageLayout::Portrait;
    // Blocks are placed from the page's origin: no page margin unless a test gives one.
    for (int i = 0; i < 4; ++i) FRapport.Options().MargesPage.SetValeur(i, 0);
    Cible = Creer<TCibleEssai>(&FRapport, &Journal);
    FRapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCibleImprimante);
    FRapport.SetCibleRapport(Cible, TypeCibleRapport::impCibleImprimante);
  }
  // The returned pointer is for setting the printable's switches before the run; the fixture never
  // deletes it.
  TImprimableEssai* AjouterImprimable(int32_t ANombre, int32_t AHauteur) {
    return Creer<TImprimableEssai>(&FRapport, &Journal, ANombre, AHauteur);
  }
  // Unlike a printable, a source is built without the report and has to be added by hand. Sources
  // are printed in the order they are added.
  TSourceImprimable* AjouterSource(bool ASurNouvellePage = true) {
    auto* source = Creer<TSourceImprimable>();
    source->SurNouvellePage = ASurNouvellePage;
    FRapport.AjouterSourceImprimable(source);
    return source;
  }
  // The journal without the lines that start with one of these names.
  QStringList Sans(const QStringList& ANoms) const {
    QStringList reste;
    for (const QString& ligne : Journal)
      if (!ANoms.contains(ligne.section(u' ', 0, 0))) reste.append(ligne);
    return reste;
  }
  // Gives an empty string when nothing is thrown, whatever Lancer returned. An exception that does
  // not derive from Exception goes through and fails the test.
  QString MessageDuLancement() {
    try {
      FRapport.Lancer();
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  // Declared before FRapport on purpose of lifetime: members are destroyed in reverse order, so
  // the journal is still there while the report goes.
  QStringList Journal;
  TRapport FRapport;
  TCibleEssai* Cible = nullptr;
};

// A mail target whose mails go to another output, as its choice says, for the recipients they cannot reach.
class TCibleMailEssai : public TCibleEssai, public ICibleRapportMail {
  ORQ_INTERFACES(TCibleMailEssai, TCibleEssai, ICibleRapportMail)
 public:
  using TCibleEssai::TCibleEssai;
  TOptionsCibleAvecProtectionPDF& GetOptionsMail() override { return OptionsMail; }
  // Read by the report when the mail output cannot reach a recipient. Of the values 0 to 4, the
  // test below expects a fallback for 1 and 2 only.
  int32_t GetChoixRepli() override { return ChoixRepli; }
  TOptionsCibleAvecProtectionPDF OptionsMail;
  int32_t ChoixRepli = 0;
};

// A recipient reachable by the outputs given only.
class TSourceDestinataire : public TSourceImprimable, public ISourceImprimableDestinataireUnique {
  ORQ_INTERFACES(TSourceDestinataire, TSourceImprimable, ISourceImprimableDestinataireUnique)
 public:
  explicit TSourceDestinataire(QList<TypeCibleRapport> ACompatibles) : Compatibles(std::move(ACompatibles)) {}
  // Answers from the list alone and leaves the list of refusals as it was given.
  bool EstCompatible(TypeCibleRapport AType, QList<TypeRefusDestinataire>&) override { return Compatibles.contains(AType); }
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override { ADestinataire.Initialiser(); }
  TObject* GetSourceSubstituee() override { return nullptr; }
  QList<TypeCibleRapport> Compatibles;
};

// The recipient accepts the printer only while the report's target is a mail one, so printing
// depends on the fallback choice alone. Without a fallback no valid recipient is left and Lancer
// throws.
TEST_F(Rapport, UnDestinataireQueLesMailsNAtteignentPasPassePourLaSortieDeRepli) {
  const struct {
    int32_t Choix;
    bool Imprime;
  } cas[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cas) {
    // Each case has its own journal and report, so a launch that threw cannot affect the next one.
    // The journal comes first because the target and the printable keep its address.
    QStringList journal;
    TRapport rapport;
    auto* cible = Creer<TCibleMailEssai>(&rapport, &journal);
    cible->ChoixRepli = c.Choix;
    rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleMail);
    rapport.SetCibleRapport(cible, TypeCibleRapport::impCibleMail);
    Creer<TImprimableEssai>(&rapport, &journal, 1, 100);
    rapport.AjouterSourceImprimable(Creer<TSourceDestinataire>(QList<TypeCibleRapport>{TypeCibleRapport::impCibleImprimante}));
    if (c.Imprime) {
      EXPECT_TRUE(rapport.Lancer()) << c.Choix;
    } else {
      EXPECT_THROW(rapport.Lancer(), EExceptionImpressionAucunDestinataireValide) << c.Choix;
    }
  }
}

// Two elements of 600 need 1200 pixels on a page of 1000, so the second opens page 2. Page 1 is
// saved before page 2 is created, and Terminer comes before the last page is saved.
TEST_F(Rapport, LeRapportAppelleCibleEtImprimableDansLOrdre) {
  AjouterImprimable(2, 600);
  AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  const QStringList attendu{
      "DebuterGeneration", "CreerConvertisseur", "AccepteSource", "Initialiser",       "GetTaillePapier",
      "CreerPage",         "ImprimerBloc",       "EnregistrerPage 1", "CreerPage",       "ImprimerBloc",
      "Terminer",          "EnregistrerPage 2",  "Lancer",            "LibererSupport"};
  EXPECT_EQ(Journal.join(u','), attendu.join(u','));
}

// Two elements of 100 would fit on one page, yet two pages are expected: without a source, each
// printable starts its own.
TEST_F(Rapport, SansSourceChaqueImprimableImprimeUneFois) {
  AjouterImprimable(1, 100);
  AjouterImprimable(1, 100);
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Journal.count(QStringLiteral("ImprimerBloc")), 2);
  EXPECT_EQ(Journal.count(QStringLiteral("Terminer")), 2);
  EXPECT_EQ(Cible->PagesAuLancement, 2);
}

// The refusal shows as an exception before any page exists, and the target is never launched.
TEST_F(Rapport, UneSourceRefuseeParToutesLesImprimablesNImprimeRien) {
  AjouterImprimable(1, 100)->Refuser = true;
  AjouterImprimable(1, 100)->Refuser = true;
  AjouterSource();
  EXPECT_EQ(MessageDuLancement(), QStringLiteral("Aucune donnée à imprimer !"));
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(Journal.count(QStringLiteral("Lancer")), 0);
}

TEST_F(Rapport, RectoVersoAjouteUnePageBlancheApresUnePremiereSourceImpaire) {
  // At 900 pixels, two elements cannot share a page of 1000, so 3 elements make 3 pages, an odd
  // number.
  AjouterImprimable(3, 900);
  FRapport.Options().GestionRectoVerso = true;
  AjouterSource();
  AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  // 3 pages, a blank 4th, 3 pages of the second source and the blank page that closes it.
  EXPECT_EQ(Cible->PagesAuLancement, 8);
  // The printable prepares its own pages, not the blank ones.
  EXPECT_EQ(static_cast<TImprimableEssai*>(FRapport.GetImprimable(0))->PagesPreparees, 6);
}

// The first printable leaves room for 100 more pixels on page 1, so only the change of orientation
// can explain the second page.
TEST_F(Rapport, UneImprimablePaysageSurUnePagePortraitOccupeeOuvreUnePage) {
  AjouterImprimable(1, 100);
  AjouterImprimable(1, 100)->Orientation = QPageLayout::Landscape;
  AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Cible->Orientations, (QList<TPrinterOrientation>{QPageLayout::Portrait, QPageLayout::Landscape}));
  EXPECT_EQ(Journal.count(QStringLiteral("ChangerOrientation")), 1);
}

TEST_F(Rapport, UneImprimableQuiFinitSurUnePageFraicheNeLaissePasDePageVide) {
  TImprimableEssai* imprimable = AjouterImprimable(1, 100);
  AjouterSource();
  // This source opens page 2, but its block returns false, so the page is withdrawn before it is
  // saved.
  imprimable->SansRien = AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Cible->PagesAuLancement, 1);
  // The filter keeps any line holding the name, so a second saved page would show up in the joined
  // text.
  EXPECT_EQ(Journal.filter(QStringLiteral("EnregistrerPage")).join(u','), QStringLiteral("EnregistrerPage 1"));
}

// The page the first printable opened for nothing goes, and the second one goes on under what the first drew.
TEST_F(Rapport, ApresUnePageRetireeLImprimableSuivanteReprendSousCeQuiEstDessine) {
  TImprimableEssai* premiere = AjouterImprimable(2, 600);
  // Element 0 takes 600 pixels of page 1. Element 1 does not fit in the rest, opens page 2 and
  // draws nothing there.
  premiere->RienAPartirDe = 1;
  TImprimableEssai* seconde = AjouterImprimable(1, 100);
  AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Cible->PagesAuLancement, 1);
  // Two blocks, although one drew nothing: the block is recorded before ImprimerBloc returns
  // false.
  ASSERT_EQ(premiere->Blocs.size(), 2);
  ASSERT_EQ(seconde->Blocs.size(), 1);
  EXPECT_GE(seconde->Blocs[0].Top, premiere->Blocs[0].Bottom);
}

// Lancer uses up the sources, so a second launch needs them added again.
TEST_F(Rapport, ApresLancerIlNeResteNiSourceNiPage) {
  AjouterImprimable(2, 100);
  AjouterSource();
  AjouterSource();
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(FRapport.NombreSources(), 0);
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(Cible->ListeDocuments().Count(), 0);
}

TEST_F(Rapport, DeuxSourcesDeMemeNomFontUnDocument) {
  AjouterImprimable(1, 100);
  AjouterSource();
  AjouterSource();
  EXPECT_EQ(FRapport.NombreDocumentEstime(), 1);
  // A refused source counts nothing.
  auto* imprimable = FRapport.GetImprimable(0);
  // The new name applies to both sources, as both ask this same printable. They still agree, so
  // the estimate stays at 1.
  static_cast<TImprimableEssai*>(imprimable)->NomDocument = QStringLiteral("Autre");
  EXPECT_EQ(FRapport.NombreDocumentEstime(), 1);
}

// The first block throws from Progresser. The printable is still told to finish and the target
// still frees its support, as the very last call.
TEST_F(Rapport, UneInterruptionLibereLesPages) {
  AjouterImprimable(2, 100)->Interrompre = true;
  AjouterSource();
  IPtr<IProgression> progression(Creer<TProgressionInterrompue>());
  FRapport.SetProgression(progression.get());
  EXPECT_EQ(MessageDuLancement(), QStringLiteral("Interruption impression utilisateur"));
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_TRUE(Journal.contains(QStringLiteral("LibererSupport")));
  EXPECT_EQ(Journal.last(), QStringLiteral("LibererSupport"));
  EXPECT_TRUE(Journal.contains(QStringLiteral("Terminer")));
}

TEST_F(Rapport, UnRunInterrompuNeLaissePasSesNumerosDePageAuSuivant) {
  auto* imprimable = AjouterImprimable(2, 100);
  imprimable->PlacerNumero = true;
  imprimable->Interrompre = true;
  AjouterSource();
  IPtr<IProgression> progression(Creer<TProgressionInterrompue>());
  FRapport.SetProgression(progression.get());
  EXPECT_EQ(MessageDuLancement(), QStringLiteral("Interruption impression utilisateur"));
  // The second run must go to its end, so the progression that interrupts is taken away first.
  FRapport.SetProgression(nullptr);
  imprimable->PlacerNumero = false;
  imprimable->Interrompre = false;
  FRapport.GenererPages();
  // Nothing places a number in the second run, so a number found here could only be left over from
  // the first.
  EXPECT_FALSE(imprimable->NumeroDejaPlace);
  FRapport.LibererPages();
}

// The bags are numbered from 1, whereas GetImprimable counts from 0. The dotted name reaches a bag
// inside a bag.
TEST_F(Rapport, LesOptionsVontDansOptionsRapportEtUnSacParImprimable) {
  AjouterImprimable(1, 100);
  AjouterImprimable(1, 100);
  TProprietes sac;
  ASSERT_TRUE(FRapport.EcrireOptions(sac));
  for (const char* nom : {"OptionsRapport", "Imprimable1", "Imprimable2", "Imprimable1.OptionsImprimable"})
    EXPECT_TRUE(sac.ProprieteExiste(QString::fromLatin1(nom))) << nom;
  EXPECT_TRUE(FRapport.LireOptions(sac));
}

TEST_F(Rapport, UnBlocPlusLargeQueLaPageNEstPasDonneEtUnSecondBlocEstRefuse) {
  AjouterImprimable(1, 100);
  FRapport.Options().Orientation = QPageLayout::Portrait;
  // Opens a page and leaves it empty, so that the test can ask for blocks itself.
  FRapport.GenererPagesInterne(true);
  const int32_t ligne = FRapport.PosLigneLibreY();
  TGouttieres gouttieres;
  // One pixel wider than the page of 800. The refusal gives null, takes no lock and leaves the row
  // where it was.
  EXPECT_EQ(FRapport.GetBloc({801, 10}, gouttieres, false), nullptr);
  EXPECT_EQ(FRapport.PosLigneLibreY(), ligne);
  ASSERT_NE(FRapport.GetBloc({200, 10}, gouttieres, false), nullptr);
  try {
    // The block above has not been released yet. Only one can be out at a time, so this request
    // throws.
    FRapport.GetBloc({200, 10}, gouttieres, false);
    ADD_FAILURE();
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Bloc verrouillé demandé pour impression"));
  }
  // False gives the block back unused, and the row does not move.
  FRapport.ReleaseBloc(false);
  EXPECT_EQ(FRapport.PosLigneLibreY(), ligne);
  FRapport.LibererPages();
}

TEST_F(Rapport, TroisBlocsDUnTiersRemplissentUneLigneEtUnQuatriemeOuvreLaSuivante) {
  AjouterImprimable(1, 100);
  FRapport.GenererPagesInterne(true);
  TGouttieres gouttieres;
  gouttieres.SetUnite(TypeUniteImp::impPixel);
  gouttieres.SetHorizontal(12);
  gouttieres.SetVertical(8);
  // Whole division: (800 - 24) / 3 = 776 / 3 gives 258, and the 2 pixels left over stay unused at
  // the right.
  const QSize tiers = FRapport.DecoupageRegulierDeLaPage(3, 1, gouttieres);
  ASSERT_EQ(tiers.width(), (800 - 2 * 12) / 3);
  struct TCas {
    int32_t Hauteur;
    TRect Attendu;
  };
  // Each left edge is the previous right edge plus 12: 258 + 12 = 270, then 528 + 12 = 540. A
  // fourth block would end at 798 + 12 + 258 = 1068, beyond 800, so it goes to the next row at 150
  // + 8 = 158.
  const TCas cas[] = {{100, {0, 0, 258, 100}},
                      {150, {270, 0, 528, 150}},
                      {120, {540, 0, 798, 120}},
                      // Under the lowest of the row, plus the vertical gutter.
                      {50, {0, 158, 258, 208}}};
  for (const TCas& c : cas) {
    TBlocImpression* bloc = FRapport.GetBloc({tiers.width(), c.Hauteur}, gouttieres, false);
    ASSERT_NE(bloc, nullptr);
    // Under the page header.
    const int32_t haut = FRapport.OriginePage().y();
    EXPECT_EQ(bloc->Rect(), (TRect{c.Attendu.Left, c.Attendu.Top + haut, c.Attendu.Right, c.Attendu.Bottom + haut}))
        << c.Hauteur;
    // True keeps the block, which moves the free position on for the next one.
    FRapport.ReleaseBloc(true);
  }
  FRapport.LibererPages();
}

TEST_F(Rapport, UneLiberationViergeRemetLeCurseurExactement) {
  AjouterImprimable(1, 100);
  FRapport.GenererPagesInterne(true);
  TGouttieres gouttieres;
  ASSERT_NE(FRapport.GetBloc({300, 100}, gouttieres, false), nullptr);
  FRapport.ReleaseBloc(true);
  const QPoint curseur = FRapport.PosBlocLibre();
  const int32_t ligne = FRapport.PosLigneLibreY();
  // Higher than the block kept before it, 400 against 100, so a row height not put back on release
  // would show.
  ASSERT_NE(FRapport.GetBloc({300, 400}, gouttieres, true), nullptr);
  FRapport.ReleaseBloc(false);
  EXPECT_EQ(FRapport.PosBlocLibre(), curseur);
  EXPECT_EQ(FRapport.PosLigneLibreY(), ligne);
  FRapport.LibererPages();
}

// Margins in pixels: page margins left 50, top 10, right 30, bottom 20; the device cannot print 12 left, 60 top,
// 5 right, 70 bottom. No header and no footer, so that the free area is the margins' work alone.
class RapportMarges : public Rapport {
 protected:
  // Runs after the constructor of Rapport, whose zero margins it replaces. The unit is set before
  // the values so that they are taken as pixels. Indices 0 to 3 are left, top, right and bottom.
  RapportMarges() {
    TOptionsRapport& options = FRapport.Options();
    options.AvecDate = options.AvecPage = options.AvecBase = options.AvecNomEtab = options.AvecCopyright = false;
    options.Pied.clear();
    TMarges& page = options.MargesPage;
    page.SetUnite(TypeUniteImp::impPixel);
    const int32_t pageMarges[] = {50, 10, 30, 20};
    for (int i = 0; i < 4; ++i) page.SetValeur(i, pageMarges[i]);
    TMarges& np = Cible->Options().MargesNonImprimable();
    np.SetUnite(TypeUniteImp::impPixel);
    const int32_t npMarges[] = {12, 60, 5, 70};
    for (int i = 0; i < 4; ++i) np.SetValeur(i, npMarges[i]);
  }
};

TEST_F(RapportMarges, LesMargesDePageComptentDepuisLeBordDeLaFeuilleHorsDeLaBandeNonImprimable) {
  AjouterImprimable(1, 100);
  FRapport.GenererPagesInterne(true);
  // The pages are drawn from the sheet's corner: x is the page margin 50, which the device prints; y the band of
  // 60 the device cannot print, wider than the page margin 10. Width 800 - max(30, 5) - 50, height
  // 1000 - max(20, 70) - 60.
  EXPECT_EQ(FRapport.OriginePage(), QPoint(50, 60));
  EXPECT_EQ(FRapport.TaillePage(), QSize(720, 870));
  FRapport.LibererPages();
}

TEST_F(RapportMarges, AvecLesMargesPostalesLaPlusGrandeMargeNonImprimableDeplaceLOrigine) {
  // The postal margins make the non-printable margins 1.3 cm on each side.
  Cible->SetMargesMaileva(true);
  AjouterImprimable(1, 100);
  FRapport.GenererPagesInterne(true);
  const TMarges& np = Cible->Options().MargesNonImprimable();
  // Makes sure the page margin of 10 at the top is the smaller one, which is why the expected y
  // below takes the non-printable margin without a max.
  ASSERT_GT(np.HautEnPixels(), 10);
  // Measured from the sheet's edge, whichever is larger.
  const QPoint origine(std::max(50, np.GaucheEnPixels()), np.HautEnPixels());
  EXPECT_EQ(FRapport.OriginePage(), origine);
  EXPECT_EQ(FRapport.TaillePage(), QSize(800 - std::max(30, np.DroiteEnPixels()) - origine.x(),
                                         1000 - std::max(20, np.BasEnPixels()) - origine.y()));
  FRapport.LibererPages();
}

// The footer band is made for the printable that starts the page: its lines never lie over what is printed.
TEST_F(Rapport, LaBandeDuPiedSeCalculePourLImprimableQuiCommenceLaPage) {
  FRapport.Options().Pied = QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Ligne 2")};
  TImprimableEssai* sansPied = AjouterImprimable(1, 100);
  sansPied->PiedAutorise = false;
  TImprimableEssai* avecPied = AjouterImprimable(1, 100);
  TSourceImprimable* premiere = AjouterSource();
  TSourceImprimable* seconde = AjouterSource();
  // Each printable refuses the other one's source, so page 1 is started by the one without a
  // footer and page 2 by the one with it.
  sansPied->Refusee = seconde;
  avecPied->Refusee = premiere;
  FRapport.GenererPages();
  ASSERT_EQ(FRapport.NumeroDernierePage(), 2);
  ASSERT_EQ(sansPied->Tailles.size(), 1);
  ASSERT_EQ(avecPied->Tailles.size(), 1);
  const int32_t lignes = 2 * FRapport.Options().PolicePied.TailleSouhaiteeEnPixels();
  // The free heights differ by exactly the two footer lines, so anything else in the band has to
  // weigh the same on both pages.
  EXPECT_EQ(avecPied->Tailles[0].height(), sansPied->Tailles[0].height() - lignes);
  FRapport.LibererPages();
}

// Both blocks fit on one page and share its canvas. If the one-pixel clip of the first survived,
// the second square would not appear.
TEST_F(Rapport, LaDecoupeLaisseeParUnBlocNeCachePasLeSuivant) {
  FRapport.Options().AvecCopyright = false;
  FRapport.Options().Pied.clear();
  TImprimableEssai* imprimable = AjouterImprimable(2, 200);
  imprimable->Dessiner = true;
  imprimable->Decouper = true;
  FRapport.GenererPages();
  // Comes before the playback, as a QPicture is complete only once the painter recording it has
  // ended.
  FRapport.ValiderGenerationPage();
  ASSERT_EQ(imprimable->Blocs.size(), 2);
  QImage feuille(800, 1000, QImage::Format_RGB32);
  // A new QImage holds undefined pixels; white makes sure that a dark one was drawn.
  feuille.fill(Qt::white);
  {
    // The braces end this painter before the pixels are read.
    QPainter peintre(&feuille);
    FRapport.GetPage(1)->Picture.play(&peintre);
  }
  const TRect second = imprimable->Blocs[1];
  // The point 50, 50 is the middle of the 100-pixel square.
  EXPECT_LT(qGray(feuille.pixel(second.Left + 50, second.Top + 50)), 128);
  FRapport.LibererPages();
}

TEST_F(Rapport, QuatreRepetitionsEnPaysageMettentDeuxFoisDeuxCopiesDansLesQuarts) {
  FRapport.Options().Orientation = QPageLayout::Landscape;
  FRapport.Options().NbRepetitionsPourMassicotage = 4;
  FRapport.Options().AvecCopyright = false;
  FRapport.Options().Pied.clear();
  TImprimableEssai* imprimable = AjouterImprimable(1, 100);
  imprimable->Orientation = QPageLayout::Landscape;
  imprimable->Dessiner = true;
  FRapport.GenererPages();
  FRapport.ValiderGenerationPage();
  // Each copy is laid out in a quarter of the 1000 × 800 sheet.
  ASSERT_EQ(FRapport.NumeroDernierePage(), 1);
  // A quarter of the sheet is 500 × 400, so the free area of a copy must end at 500 or before.
  EXPECT_LE(FRapport.OriginePage().x() + FRapport.TaillePage().width(), 500);
  QImage feuille(1000, 800, QImage::Format_RGB32);
  feuille.fill(Qt::white);
  {
    QPainter peintre(&feuille);
    FRapport.GetPage(1)->Picture.play(&peintre);
  }
  // The printed element (a black bar at the top left of each copy) is found in each quarter.
  const auto noir = [&](int32_t X, int32_t Y) { return qGray(feuille.pixel(X, Y)) < 128; };
  // 10 to the right and 50 down from the origin falls inside the square. Adding a quarter's corner
  // gives the same point in its copy.
  const int32_t x = FRapport.OriginePage().x() + 10, y = FRapport.OriginePage().y() + 50;
  for (const QPoint coin : {QPoint(0, 0), QPoint(500, 0), QPoint(0, 400), QPoint(500, 400)})
    EXPECT_TRUE(noir(coin.x() + x, coin.y() + y)) << coin.x() << "," << coin.y();
  // 300 pixels further right is past the 100-pixel square, which shows that the test for black is
  // not true everywhere.
  EXPECT_FALSE(noir(x + 300, y));
  FRapport.LibererPages();
}

// The text comes from a static function of options, time and page number, so no report is needed.
// A fixed time keeps the result the same on any day; day, month and hour are padded to two digits.
TEST(RapportEntete, LeTexteDroitJointDatePageEtBase) {
  TOptionsRapport options;
  options.AvecBase = true;
  options.NomBase = QStringLiteral("Base 2027");
  const QDateTime maintenant(QDate(2026, 3, 7), QTime(9, 5));
  EXPECT_EQ(TRapport::TexteDroitEntete(options, maintenant, 3), QStringLiteral("07/03/2026 09:05 - Page 3 - Base 2027"));
  // A part switched off takes its separator with it, so the text never starts with a dash.
  options.AvecDate = false;
  EXPECT_EQ(TRapport::TexteDroitEntete(options, maintenant, 3), QStringLiteral("Page 3 - Base 2027"));
  options.AvecPage = false;
  EXPECT_EQ(TRapport::TexteDroitEntete(options, maintenant, 3), QStringLiteral("Base 2027"));
}

TEST_F(Rapport, LesNumerosDePageSautentLesDocumentsDUnePage) {
  auto* imprimable = AjouterImprimable(3, 900);
  imprimable->NomDocument = QStringLiteral("A");
  FRapport.GenererPages();
  EXPECT_EQ(TRapport::TexteNumeroPage(2, 3, true, true), QStringLiteral("Page 2/3"));
  const QList<QPair<int32_t, QString>> attendu{{1, "Page 1/3"}, {2, "Page 2/3"}, {3, "Page 3/3"}};
  EXPECT_EQ(FRapport.NumerosDePages(), attendu);
  FRapport.LibererPages();

  AjouterImprimable(1, 10);
  // Frees the three-page printable and leaves the one-page one just added. The pointer imprimable
  // must not be used after this.
  FRapport.GetImprimable(0)->Liberer();
  FRapport.GenererPages();
  // A document of one page gets no number until the option below asks for it.
  EXPECT_TRUE(FRapport.NumerosDePages().isEmpty());
  FRapport.ReservationRectsNumeroPage().AvecPageDeDocumentUnique = true;
  EXPECT_EQ(FRapport.NumerosDePages().size(), 1);
  FRapport.LibererPages();
}

TEST_F(Rapport, LesNumerosDePageRendentSaPoliceAChaquePage) {
  auto* imprimable = AjouterImprimable(3, 900);
  // A number has to be placed on each page, otherwise its font would never be used and the checks
  // below would prove nothing.
  imprimable->PlacerNumero = true;
  TReservationRectsNumeroPage& numeros = FRapport.ReservationRectsNumeroPage();
  numeros.Police.Nom = QStringLiteral("DejaVu Serif");
  numeros.Style = TFontStyles{TFontStyle::fsBold};
  FRapport.GenererPages();
  for (int32_t numero = 1; numero <= 3; ++numero) {
    const TPageRapport* page = FRapport.GetPage(numero);
    ASSERT_TRUE(page != nullptr && page->Canevas);
    // The serif font and bold belong to the number alone. Left on the canvas, they would change
    // the text printed after it.
    EXPECT_NE(page->Canevas->Font.Name, QStringLiteral("DejaVu Serif")) << numero;
    EXPECT_FALSE(page->Canevas->Font.Style.Contient(TFontStyle::fsBold)) << numero;
  }
  FRapport.LibererPages();
}

TEST_F(Rapport, LaHauteurDuPiedCompteSesLignesLeCopyrightEtSaMarge) {
  AjouterImprimable(1, 100);
  FRapport.Options().Pied = QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Ligne 2")};
  FRapport.Options().MargePiedPage.SetUnite(TypeUniteImp::impPixel);
  FRapport.Options().MargePiedPage.SetVertical(5);
  FRapport.GenererPagesInterne(true);
  const TOptionsRapport& o = FRapport.Options();
  EXPECT_EQ(FRapport.HauteurReelPiedPage(),
            2 * o.PolicePied.TailleSouhaiteeEnPixels() + o.PolicePied.TailleMinEnPixels() + 5);
  FRapport.LibererPages();
  FRapport.Options().Pied.clear();
  FRapport.Options().AvecCopyright = false;
  FRapport.GenererPagesInterne(true);
  EXPECT_EQ(FRapport.HauteurReelPiedPage(), 0);
  FRapport.LibererPages();
}

}  // namespace
