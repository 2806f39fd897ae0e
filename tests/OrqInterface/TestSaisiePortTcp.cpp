// The port entry: the checks and their one information box, the entries over a control (text and numeric) and
// over a list cell, and an entry asked while another one runs.

#include "Dialogues/Saisies/SaisiePortTcp.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "Listes/EditionCelluleListe.h"
#include "OutilsSaisieEnPlace.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace saisie_port_tcp {
namespace {

// Records the message boxes in memory instead of showing them, and so checks that each refusal
// gives one box and leaves the port as it was. The same rules are tried through the plain checks,
// through an editor placed over a control and through a list cell. The editor over a control is
// real and gets simulated keys from steps planned beforehand; that of the cell is replaced by a
// function that returns a prepared text at once. Both the recorder and that function are
// registered globally, so they are removed after each test.
struct TBoitePort {
  QString Message;
  QString Titre;
  TypeGenreMessageSimple Genre;
  TypeBoutonsMessageSimple Boutons;
  bool Liberer;
};

// Takes the place of the real message boxes: each call is stored and answered with OK at once, so
// no test waits for a user. Arguments left unnamed are ignored.
class TBoitesPortEnregistrees : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesPortEnregistrees, TObjetInterfacable, IGestionMessageSimple)

 public:
  // Lives by its reference count, so FBoites keeps it alive for the test to read.
  TBoitesPortEnregistrees() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple ABoutons, QWidget*, bool, bool ALiberer, uint8_t,
                        TypeOptionsMessageSimple) override {
    Boites.push_back({AMessage, ATitre, AGenre, ABoutons, ALiberer});
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    // No check here should open a timed box, so one that appears fails the test.
    ADD_FAILURE() << "boîte à délai inattendue";
    return mrOk;
  }
  bool GetIndicateur() override { return true; }
  std::vector<TBoitePort> Boites;
};

class VerificationPortTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    FBoites = CreerInterface<TBoitesPortEnregistrees>();
    // Makes the recorder the handler that message boxes go to. It must be in place before any
    // check is called.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>(
                                            IPtr<IGestionMessageSimple>(FBoites.get()))));
  }
  // Removed after each test, so that the next one registers its own recorder and starts with no
  // boxes.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // Exactly one box, OK only, no title, with that text: an error box for a refused port, an information box for the
  // warning on a port accepted.
  void AttendreUneBoite(const QString& AMessage, bool ALiberer, bool AAccepte) {
    // Stops this helper when the count is wrong; front() on an empty list would be undefined.
    ASSERT_EQ(FBoites->Boites.size(), 1u);
    const TBoitePort& b = FBoites->Boites.front();
    EXPECT_EQ(b.Message, AMessage);
    EXPECT_TRUE(b.Titre.isEmpty());
    EXPECT_EQ(b.Genre, AAccepte ? TypeGenreMessageSimple::gmsInformation : TypeGenreMessageSimple::gmsAlerte);
    EXPECT_EQ(b.Boutons, TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK});
    EXPECT_EQ(b.Liberer, ALiberer);
  }
  IPtr<TBoitesPortEnregistrees> FBoites;
};

TEST_F(VerificationPortTcp, LeTexteSansEspacesOuUnServiceDonneLePort) {
  // Spaces are taken out everywhere, not only at the ends, so this reads as 8080; the caller's
  // text is rewritten too.
  QString texte = u" 80 80 "_s;
  uint16_t port = 0;
  EXPECT_TRUE(VerifierChainePortTcpAvecMessage(texte, false, {}, port, true));
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(texte, u"8080"_s);
  texte = u"http"_s;
  EXPECT_TRUE(VerifierChainePortTcpAvecMessage(texte, true, {}, port, true));
  EXPECT_EQ(port, 80);
  EXPECT_TRUE(FBoites->Boites.empty());
}

// One call and its outcome. When there is a box, Accepte also decides its kind: an information for
// a warning, an alert for a refusal.
struct CasNumeroPort {
  uint16_t Port;
  bool SansAvertissement;
  bool Liberer;
  bool Accepte;
  const char* Message;  // none: no box
};

class VerificationNumeroPortTcp : public VerificationPortTcp, public ::testing::WithParamInterface<CasNumeroPort> {};

TEST_P(VerificationNumeroPortTcp, UneSeuleBoiteDuGenreDeLIssue) {
  const CasNumeroPort& cas = GetParam();
  // 49300 is forbidden in every case, so the other ports also show that the list stops only what
  // it names.
  EXPECT_EQ(VerifierPortTcpAvecMessage(cas.Port, cas.SansAvertissement, cas.Liberer, {49300}), cas.Accepte);
  if (cas.Message)
    AttendreUneBoite(QString::fromUtf8(cas.Message), cas.Liberer, cas.Accepte);
  else
    EXPECT_TRUE(FBoites->Boites.empty());
}

// 443 appears twice: accepted with a warning, then accepted in silence when the warning is turned
// off. 49300 is refused with the same setting, so turning off the warning does not lift the ban.
INSTANTIATE_TEST_SUITE_P(
    Ports, VerificationNumeroPortTcp,
    ::testing::Values(
        CasNumeroPort{0, false, true, false, "0 n'est pas un numéro de port valide."},
        CasNumeroPort{443, false, false, true,
                      "443 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
                      "compatibilité avec d'autres applications."},
        CasNumeroPort{443, true, true, true, nullptr},
        CasNumeroPort{49300, true, true, false, "Le port 49300 n'est pas autorisé dans ce contexte"},
        CasNumeroPort{8080, false, true, true, nullptr}));

TEST_F(VerificationPortTcp, UnServiceInconnuEstRefuseSansChangerLePort) {
  QString texte = u"zzz"_s;
  // A value that the call could not produce by accident, to show that a failure leaves the port
  // alone.
  uint16_t port = 1234;
  EXPECT_FALSE(VerifierChainePortTcpAvecMessage(texte, false, {}, port, false));
  EXPECT_EQ(port, 1234);
  AttendreUneBoite(u"Impossible de trouver le service zzz. Vérifier l'orthographe ou définir le service."_s, false,
                   false);
}

}  // namespace
}  // namespace saisie_port_tcp

namespace saisie_en_place {
namespace {

using enum TypeToucheDeValidation;

class SaisiePortTcpSurPlace : public FixtureSaisieEnPlace {
 protected:
  // AOption matters for zero in numeric mode: without it 0 is accepted as a port, with it 0 is
  // refused.
  bool Editer(uint16_t& APort, bool AModeTexte, bool AOption) {
    const bool resultat =
        EditerPortTcpSurPlace(APort, FHote, Cellule(), FTouche, AModeTexte, false, true, AOption, {49300});
    QApplication::processEvents();
    return resultat;
  }
  static TEtape Saisir(const QString& ATexte) {
    // Captures the text by copy, because the step runs long after Saisir has returned.
    return [ATexte](QLineEdit* e) {
      e->selectAll();
      QTest::keyClicks(e, ATexte);
      QTest::keyClick(e, Qt::Key_Return);
    };
  }
  TypeToucheDeValidation FTouche = tvAucune;
};

TEST_F(SaisiePortTcpSurPlace, EnModeTexteLesEspacesPartentEtLePortEstVerifie) {
  uint16_t port = 80;
  Planifier({Saisir(u" 80 80"_s)});
  EXPECT_TRUE(Editer(port, true, false));
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(FTouche, tvRetour);
  EXPECT_TRUE(FBoites->Boites.empty());

  // One step is enough: the port is checked once the editor has closed, so a refusal ends the call
  // with false instead of going on with the edit.
  Planifier({Saisir(u"49300"_s)});
  EXPECT_FALSE(Editer(port, true, false));
  EXPECT_EQ(port, 8080);
  ASSERT_EQ(FBoites->Boites.size(), 1u);
  EXPECT_EQ(FBoites->Boites[0].Message, u"Le port 49300 n'est pas autorisé dans ce contexte"_s);
}

TEST_F(SaisiePortTcpSurPlace, EnModeNumeriqueZeroNEstRefuseQuAvecLOption) {
  uint16_t port = 8080;
  Planifier({Saisir(u"0"_s)});
  EXPECT_TRUE(Editer(port, false, false));
  EXPECT_EQ(port, 0);
  EXPECT_TRUE(FBoites->Boites.empty());

  port = 8080;
  Planifier({Saisir(u"0"_s)});
  EXPECT_FALSE(Editer(port, false, true));
  // The refused 0 never reaches the caller's variable.
  EXPECT_EQ(port, 8080);
  ASSERT_EQ(FBoites->Boites.size(), 1u);
  EXPECT_EQ(FBoites->Boites[0].Message, u"0 n'est pas un numéro de port valide."_s);

  Planifier({Saisir(u"8443"_s)});
  EXPECT_TRUE(Editer(port, false, true));
  EXPECT_EQ(port, 8443);
}

TEST_F(SaisiePortTcpSurPlace, PendantUneAutreSaisieElleEstValideeEtRienNeSOuvre) {
  // imbrique starts at true, so that only the nested call can make it false.
  bool autre = false, imbrique = true;
  int editeursOuverts = 0;
  uint16_t port = 8080;
  TypeToucheDeValidation touche = tvAucune;
  QString texte = u"initial"_s;
  Planifier({[&](QLineEdit* e) {
    e->setText(u"modifié"_s);
    const QLineEdit* avant = e;
    imbrique = EditerPortTcpSurPlace(port, FHote, Cellule(), FTouche, true, false, true, false, {});
    // Another current editor after the nested call would mean that it had opened its own.
    if (EditeurCourant() != avant) ++editeursOuverts;
  }});
  autre = EditerTexteDansRect(FHote, Cellule(), 50, true, false, FiltreToucheRetour, touche, texte);
  QApplication::processEvents();
  EXPECT_FALSE(imbrique);
  EXPECT_EQ(editeursOuverts, 0);
  EXPECT_TRUE(autre);
  // The nested request ended the outer edit by accepting it, so its changed text is kept and not
  // lost.
  EXPECT_EQ(texte, u"modifié"_s);
  EXPECT_EQ(port, 8080);
}

class SaisiePortTcpCellule : public FixtureSaisieEnPlace {
 protected:
  // The least a cell host must provide: a rectangle, no creation row and no control. No real
  // editor is placed on it, as the cell editor is replaced.
  class THotePort : public IHoteEditionCellule {
   public:
    TRect RectEdition() const override { return TRect{0, 0, 100, 20}; }
    bool EditionLigneCreation() const override { return false; }
    QWidget* ControleHote() const override { return nullptr; }
  };
  void SetUp() override {
    FixtureSaisieEnPlace::SetUp();
    // Stands in for the cell's text editor: it keeps the request and the starting text for the
    // checks, then gives back FTexteSaisi as if Return had been pressed.
    DefinirEditeurTexteCellule([this](const TDemandeEditionTexte& d, TypeToucheDeValidation& t, QString& texte) {
      FDemande = d;
      FTexteInitial = texte;
      texte = FTexteSaisi;
      t = tvRetour;
      return true;
    });
  }
  void TearDown() override {
    // The function holds a pointer to this fixture and must be taken out before the fixture goes
    // away.
    DefinirEditeurTexteCellule(nullptr);
    FixtureSaisieEnPlace::TearDown();
  }
  THotePort FHoteCellule;
  TDemandeEditionTexte FDemande;
  QString FTexteInitial, FTexteSaisi;
};

TEST_F(SaisiePortTcpCellule, LesPortsReservesPassentSansAvertissement) {
  uint16_t port = 0;
  TypeToucheDeValidation touche = tvAucune;
  FTexteSaisi = u" 4 43 "_s;
  EXPECT_TRUE(EditerPortTcpCellule(port, &FHoteCellule, touche, true, {}));
  // A port of 0 opens the cell empty instead of showing a 0.
  EXPECT_TRUE(FTexteInitial.isEmpty());
  EXPECT_EQ(FDemande.LongueurMax, 30);
  EXPECT_TRUE(FDemande.VideAnnule);
  EXPECT_EQ(port, 443);
  EXPECT_EQ(touche, tvRetour);
  // 443 is a reserved port, yet no warning comes up when it is entered in a cell.
  EXPECT_TRUE(FBoites->Boites.empty());

  FTexteSaisi = u"49300"_s;
  EXPECT_FALSE(EditerPortTcpCellule(port, &FHoteCellule, touche, false, {49300}));
  // The port accepted just before is now the starting text, and it is still the value after 49300
  // is refused.
  EXPECT_EQ(FTexteInitial, u"443"_s);
  EXPECT_EQ(port, 443);
  ASSERT_EQ(FBoites->Boites.size(), 1u);
  EXPECT_EQ(FBoites->Boites[0].Message, u"Le port 49300 n'est pas autorisé dans ce contexte"_s);
}

}  // namespace
}  // namespace saisie_en_place
