// The support-request wizard: its two forms and small dialogs driven as a user would, and whole requests sent to
// the loopback support service of the tests.
#include "Assistance/CourrierAssistanceUtile.h"

#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Assistance/FicheChangementAdresseContact.h"
#include "Assistance/FicheCourrierAssistance.h"
#include "Assistance/FicheCourrierAssistance_Etape2.h"
#include "Assistance/FicheCourrierParamAvances.h"
#include "Assistance/PieceJointeFichiersLibres.h"
#include "Assistance/PieceJointeJournalEvenement.h"
#include "Plateforme/DocumentXml.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzTelephonesEdit.h"
#include "Texte/FormatTicketAssistance.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "OutilsAssistance.h"
#include "equipement/ServeurAssistanceEssai.h"

#include "Application/Fichiers/QzFile.h"

#include <QApplication>
#include <QDropEvent>
#include <QLockFile>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace courrier_assistance_utile_essai {

using outils_assistance::TEnregistrementBoitesAssistance;

IPtr<IInformationApplication> InformationEssai() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 2, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// What a server says of its base; the archive asked is recorded.
class TInfoBaseEssai : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
  ORQ_INTERFACES(TInfoBaseEssai, TObjetInterfacable, IInfoBasePourEnvoiAssistance)
 public:
  explicit TInfoBaseEssai(const QString& ANomFichier)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNomFichier(ANomFichier) {}
  QString NumeroClient = u"12345"_s;
  bool BaseChargee() override { return true; }
  QString NomFichier() override { return FNomFichier; }
  TypeVersion Version() override { return TypeVersion{2024, 0, 1, 7}; }
  QString GetNomEtablissement() override { return u"Collège Jean Moulin"_s; }
  QString GetRneEtablissement() override { return u"0123456A"_s; }
  QString GetInfoInstallation1() override { return NumeroClient; }
  QString GetInfoInstallation2() override { return QString(); }
  bool GetIndicateurInstallation() override { return false; }
  QString GetTexteComplementaire() override { return QString(); }
  bool GetReferenceComplementaire(int32_t, int32_t, IPtr<IInterface>&) override { return false; }
  bool FabriquerArchive(int32_t ANbJours, int32_t, int32_t, bool, QByteArray& AArchive) override {
    JoursDemandes << ANbJours;
    AArchive = Archive;
    return true;
  }
  void GetDescriptionFichiersBase(QString& AExtension, QString& ATexte, QString& AFiltres) override {
    AExtension = u".orq"_s;
    ATexte = u"/srv/orq/Bases"_s;
    AFiltres = u"Bases (*.orq)|*.orq"_s;
  }
  QList<int32_t> JoursDemandes;
  QByteArray Archive = "PK archive de la base";

 private:
  QString FNomFichier;
};

// A journal of one event.
class TJournalEssai : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TJournalEssai, TObjetInterfacable, ISourceJournalEvenements)
 public:
  TJournalEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t) override {
    return TDocumentXml::ChargerTexte(u"<ROOT><EVENTS><EVENT><MESSAGE>demarrage</MESSAGE></EVENT></EVENTS></ROOT>"_s);
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
};

// Runs the action on the first visible top-level window of that class as soon as it shows, while the watch it
// answers lives: a window that never shows leaves no watch behind to act on a later test's window.
template <class T>
[[nodiscard]] std::unique_ptr<QTimer> QuandVisible(std::function<void(T*)> AAction) {
  auto minuterie = std::make_unique<QTimer>();
  minuterie->setInterval(20);
  QObject::connect(minuterie.get(), &QTimer::timeout, [minuterie = minuterie.get(), AAction] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<T*>(w);
      if (!fiche || !fiche->isVisible()) continue;
      minuterie->stop();
      AAction(fiche);
      return;
    }
  });
  minuterie->start();
  return minuterie;
}

// The files' field answers its own open dialog.
class TFicheEnvoiEssai : public TFicheEnvoiCourrierAssistance {
 public:
  using TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance;
  using TFicheEnvoiCourrierAssistance::dropEvent;
  QStringList FichiersChoisis;

 protected:
  bool ChoisirFichiers(QStringList& AFichiers) override {
    AFichiers = FichiersChoisis;
    return !AFichiers.isEmpty();
  }
};

class CourrierAssistanceUtile : public AvecMagasinsTemporaires {
 protected:
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
  }
  void TearDown() override {
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    AvecMagasinsTemporaires::TearDown();
  }
  std::unique_ptr<TCourrierAssistanceUtile> Courrier(const TypePiecesJointesCourrierAssistance& APieces = {},
                                                     const IPtr<IInfoBasePourEnvoiAssistance>& AInfo = nullptr) {
    return TCourrierAssistanceSimple::Creer<TCourrierAssistanceUtile>(InformationEssai(), FSessions, FAttente, AInfo,
                                                                      APieces);
  }
  // A request whose mandatory fields are all filled, in the form.
  static void Remplir(TFicheEnvoiCourrierAssistance& AFiche) {
    AFiche.EditNom->setText(u"Jeanne Dupont"_s);
    AFiche.EditEmail->setText(u"jeanne@college.fr"_s);
    AFiche.EditTelephones->SetNumero(TGTFixe, u"0123456789"_s);
    AFiche.MemoDescription->SetTexte(u"Le planning ne s'affiche plus."_s);
    AFiche.ComboFonction->setCurrentIndex(0);
  }
  QString Fichier(const QString& ANom, const QByteArray& AContenu) {
    const QString chemin = FDossier.filePath(ANom);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(AContenu);
    return chemin;
  }
  // Bytes that no compression shrinks.
  static QByteArray Aleatoire(qsizetype ATaille) {
    QByteArray octets(ATaille, Qt::Uninitialized);
    QRandomGenerator generateur(155);
    for (char& c : octets) c = static_cast<char>(generateur.generate());
    return octets;
  }
  void DemarrerServiceAssistance(TServeurAssistanceEssai& AServeur) {
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
    const TypeCertificatTest& c = JeuCommun().Serveur;
    if (!AServeur.Demarrer(c.Pem(), c.PemCle(), TGestionContactAssistance::CleApi(), u"ok"_s)) return;
    TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                   QString::fromUtf16(ReglageUrlAssistance), AServeur.Url());
  }
  static QStringList Televerses(const TServeurAssistanceEssai& AServeur) {
    QStringList noms;
    for (const QJsonObject& o : AServeur.Journal())
      if (o[u"methode"_s] == u"PUT"_s) noms << o[u"entetes"_s].toObject()[u"X-Upload-Content-Name"_s].toString();
    noms.removeDuplicates();
    return noms;
  }
  static int32_t NombreMails(const TServeurAssistanceEssai& AServeur) {
    int32_t n = 0;
    for (const QJsonObject& o : AServeur.Journal()) n += o[u"methode"_s] == u"POST"_s ? 1 : 0;
    return n;
  }

  IPtr<TSessionsClientsHttpEssai> FSessionsEssai{CreerInterface<TSessionsClientsHttpEssai>()};
  IPtr<ISessionsClientsHttp> FSessions{FSessionsEssai.get()};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
  TEnregistrementBoitesAssistance FBoites;
};

// The console's launches (one journal, no base): "Envoyer", and no second step; cancelling sends nothing.
TEST_F(CourrierAssistanceUtile, AvecLesAppelantsDeLaConsoleUneSeuleEtape) {
  const IPtr<IPieceJointeCourrierAssistance> journal(CreerInterface<TPieceJointeJournalEvenement>(nullptr));
  QString libelle;
  bool etape2 = false;
  const auto guetEnvoi = QuandVisible<TFicheEnvoiCourrierAssistance>([&](TFicheEnvoiCourrierAssistance* AFiche) {
    libelle = AFiche->BtnValider->text();
    EXPECT_EQ(AFiche->CBPieceJointe0->Caption(), u"Joindre le journal d'évènements"_s);
    EXPECT_TRUE(AFiche->CBPieceJointe0->isVisibleTo(AFiche));
    EXPECT_FALSE(AFiche->CBPieceJointe1->isVisibleTo(AFiche));
    EXPECT_FALSE(AFiche->PanelPiecesJointesutilisateur->isVisibleTo(AFiche));
    AFiche->BtnAnnuler->click();
  });
  const auto guetEtape2 =
      QuandVisible<TFicheEnvoiCourrierAssistance_Etape2>([&](TFicheEnvoiCourrierAssistance_Etape2* AFiche) {
        etape2 = true;
        AFiche->BtnAnnuler->click();
      });
  EXPECT_FALSE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente, nullptr, nullptr, {journal},
                                                objSansBaseJointe));
  EXPECT_EQ(libelle, u"Envoyer"_s);
  auto courrier = Courrier({journal});
  EXPECT_FALSE(courrier->EtapeSuivante(objSansBaseJointe));
  EXPECT_TRUE(courrier->EtapeSuivante(objBaseJointeAChoisir));
  QTest::qWait(100);
  EXPECT_FALSE(etape2);
}

// Typed at once, as the form opens (before the window system's first turn): backspaces take from the remembered
// name, already there; the e-mail typed after a Tab stays whole in its field, whatever the form does on showing.
TEST_F(CourrierAssistanceUtile, LaFrappeDesLOuvertureResteDansSonChamp) {
  Courrier()->SetNomExpediteur(u"Jean Testeurs"_s);
  QString nom, email;
  // The typing starts as the form shows: its turn comes before any the form queues while showing.
  struct TDesLAffichage : QObject {
    std::function<void()> Action;
    bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
      if (Action && AEvenement->type() == QEvent::Show && dynamic_cast<TFicheEnvoiCourrierAssistance*>(AObjet))
        QTimer::singleShot(0, std::exchange(Action, nullptr));
      return false;
    }
  } desLAffichage;
  qApp->installEventFilter(&desLAffichage);
  desLAffichage.Action = [&] {
    auto* fiche = dynamic_cast<TFicheEnvoiCourrierAssistance*>(QApplication::activeModalWidget());
    ASSERT_NE(fiche, nullptr);
    auto& f = *fiche;
    ASSERT_EQ(f.focusWidget(), f.EditNom);
    QTest::keyClick(f.focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(f.focusWidget(), u"jean.teste"_s);
    // The form's own turns after its showing.
    QCoreApplication::processEvents();
    QTest::keyClicks(f.focusWidget(), u"ur@college.fr"_s);
    nom = f.EditNom->text();
    email = f.EditEmail->text();
    f.BtnAnnuler->click();
  };
  EXPECT_FALSE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente, nullptr, nullptr, {},
                                                objSansBaseJointe));
  EXPECT_EQ(nom, u"Jean Testeur"_s);
  EXPECT_EQ(email, u"jean.testeur@college.fr"_s);
}

// Each refusal keeps the form open with its alert titled "Envoi impossible !".
TEST_F(CourrierAssistanceUtile, RefusDeLEtapeUn) {
  QString messageTicket;
  VerifierNumeroTicket(u"12-B5"_s, u"012345"_s, false, messageTicket);
  ASSERT_FALSE(messageTicket.isEmpty());
  struct TCas {
    std::function<void(TFicheEnvoiCourrierAssistance&)> Modifier;
    QString Message;
  };
  const QList<TCas> cas{
      {[](TFicheEnvoiCourrierAssistance& f) { f.EditEmail->setText(u"jeanne@"_s); },
       u"Le format de votre adresse e-mail est incorrect."_s},
      {[](TFicheEnvoiCourrierAssistance& f) { f.EditNumTicket->setText(u"12-B5"_s); }, messageTicket},
      {[](TFicheEnvoiCourrierAssistance& f) { f.MemoDescription->SetTexte(QString()); },
       u"Un des champs obligatoires n'est pas rempli."_s},
      {[](TFicheEnvoiCourrierAssistance& f) { f.EditNom->clear(); }, u"Un des champs obligatoires n'est pas rempli."_s},
      {[](TFicheEnvoiCourrierAssistance& f) { f.EditTelephones->SetNumero(TGTFixe, QString()); },
       u"Un des champs obligatoires n'est pas rempli."_s},
      {[this](TFicheEnvoiCourrierAssistance& f) {
         f.AjouterFichiersDeposes({Fichier(u"gros.txt"_s, Aleatoire(8000001))});
       },
       u"Taille des pièces jointes trop importante. La totalité des pièces jointes comprésées ne peut dépasser 8 "
       u"Mo.\r\nVeuillez enlever des pièces jointes."_s},
  };
  for (const TCas& c : cas) {
    const IPtr<IPieceJointeCourrierAssistance> fichiers(CreerInterface<TPieceJointeFichiersLibres>());
    auto courrier = Courrier({fichiers});
    courrier->SetNumeroClient(u"012345"_s);
    TFicheEnvoiCourrierAssistance fiche;
    fiche.InitialiserFiche(courrier.get(), false);
    Remplir(fiche);
    const qsizetype avant = FBoites.Textes().size();
    EXPECT_TRUE(fiche.ValiderFermeture()) << c.Message.toStdString();
    c.Modifier(fiche);
    EXPECT_FALSE(fiche.ValiderFermeture()) << c.Message.toStdString();
    ASSERT_EQ(FBoites.Textes().size(), avant + 1);
    EXPECT_EQ(FBoites.Textes().last(), u"Envoi impossible !|"_s + c.Message);
  }
}

// Delete with the caret inside the second name takes out that file only; Backspace at the very end none.
TEST_F(CourrierAssistanceUtile, SuppressionDansLaListeDesFichiers) {
  const auto fichiers = CreerInterface<TPieceJointeFichiersLibres>();
  auto courrier = Courrier({IPtr<IPieceJointeCourrierAssistance>(fichiers)});
  TFicheEnvoiCourrierAssistance fiche;
  fiche.InitialiserFiche(courrier.get(), false);
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), u"Glisser vos fichiers"_s);
  EXPECT_FALSE(fiche.QzEditPiecesJointes->isEnabled());
  fiche.AjouterFichiersDeposes({Fichier(u"a.txt"_s, "a"), Fichier(u"bb.txt"_s, "b"), Fichier(u"c.txt"_s, "c")});
  const QString texte = u"a.txt; bb.txt; c.txt;"_s;
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), texte);
  EXPECT_TRUE(fiche.QzEditPiecesJointes->isEnabled());

  fiche.QzEditPiecesJointes->setCursorPosition(static_cast<int>(texte.size()));
  QTest::keyClick(fiche.QzEditPiecesJointes, Qt::Key_Backspace);
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), texte);
  fiche.QzEditPiecesJointes->setCursorPosition(9);
  QTest::keyClick(fiche.QzEditPiecesJointes, Qt::Key_Delete);
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), u"a.txt; c.txt;"_s);
  QStringList coches;
  for (const auto& f : fichiers->GetPiecesJointes())
    if (f->GetCochee()) coches << f->GetLibelle();
  EXPECT_EQ(coches, (QStringList{u"a.txt"_s, u"c.txt"_s}));
  fiche.QzEditPiecesJointes->selectAll();
  QTest::keyClick(fiche.QzEditPiecesJointes, Qt::Key_Backspace);
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), u"Glisser vos fichiers"_s);
}

// An oversized file from the paper clip alerts at once; the same file dropped only when the form closes.
TEST_F(CourrierAssistanceUtile, TailleVerifieeAuTromboneEtALaFermeturePourUnDepot) {
  const QString gros = Fichier(u"gros.txt"_s, Aleatoire(8100000));
  const QString alerte = u"|Taille des pièces jointes trop importante. La totalité des pièces jointes comprésées ne "
                         u"peut dépasser 8 Mo.\r\nVeuillez enlever des pièces jointes."_s;
  {
    auto courrier = Courrier({IPtr<IPieceJointeCourrierAssistance>(CreerInterface<TPieceJointeFichiersLibres>())});
    TFicheEnvoiEssai fiche;
    fiche.InitialiserFiche(courrier.get(), false);
    fiche.FichiersChoisis = {gros};
    fiche.BtnPieceJointeClick();
    EXPECT_EQ(FBoites.Textes(), QStringList{alerte});
  }
  auto courrier = Courrier({IPtr<IPieceJointeCourrierAssistance>(CreerInterface<TPieceJointeFichiersLibres>())});
  TFicheEnvoiEssai fiche;
  fiche.InitialiserFiche(courrier.get(), false);
  Remplir(fiche);
  EXPECT_TRUE(fiche.acceptDrops());
  QMimeData donnees;
  donnees.setUrls({QUrl::fromLocalFile(gros)});
  QDropEvent depot(QPointF(100, 100), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  fiche.dropEvent(&depot);
  EXPECT_EQ(fiche.QzEditPiecesJointes->text(), u"gros.txt;"_s);
  EXPECT_EQ(FBoites.Textes().size(), 1);
  EXPECT_FALSE(fiche.ValiderFermeture());
  EXPECT_EQ(FBoites.Textes().size(), 2);
  EXPECT_EQ(FBoites.Textes().last(), u"Envoi impossible !"_s + alerte);
}

// The recipient dialog will not close on a malformed address, whatever the button.
TEST_F(CourrierAssistanceUtile, LeDestinataireMalFormeGardeLaFenetre) {
  TFicheChangementAdresseContact fiche;
  fiche.SetAdresse(u"support@"_s);
  const auto guetAdresse = QuandVisible<TFicheChangementAdresseContact>([](TFicheChangementAdresseContact* AFiche) {
    AFiche->btnCancel->click();
    AFiche->btnOk->click();
    EXPECT_TRUE(AFiche->isVisible());
    AFiche->edtEmailContact->setText(u"support@talmeo.fr"_s);
    AFiche->btnOk->click();
  });
  EXPECT_EQ(fiche.ShowModal(), mrOk);
  EXPECT_EQ(fiche.Adresse(), u"support@talmeo.fr"_s);

  TFicheCourrierParamAvances methode;
  methode.SetMethode(TCourrierAssistanceSimple::me_Smtp);
  EXPECT_TRUE(methode.rbMethodeSmtp->Checked());
  methode.rbMethodeHttp->SetChecked(true);
  EXPECT_EQ(methode.Methode(), TCourrierAssistanceSimple::me_Http);
}

// The customer number: the installation's own, else the machine's setting when it is a number, else the one the
// request kept; the form's first line names it.
TEST_F(CourrierAssistanceUtile, LeNumeroDeCompteVientDeLInstallationPuisDuReglageDeLaMachine) {
  struct Cas {
    const char* Installation;  // nullptr: no base information
    const char* Reglage;
    const char* Attendu;
  };
  // In this order: a malformed setting leaves the number the request kept from the case before.
  const Cas cas[] = {{nullptr, "12-AB", ""},           {"12345", "16335", "12345"}, {"", " 16335 ", "16335"},
                     {nullptr, "16335", "16335"},      {nullptr, "12-AB", "16335"},
                     {nullptr, "123456789012345678901", "16335"}, {"", "", ""}};
  for (const Cas& c : cas) {
    TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                   QString::fromUtf16(ReglageNumeroClient), QString::fromUtf8(c.Reglage));
    IPtr<IInfoBasePourEnvoiAssistance> info;
    if (c.Installation) {
      const auto infoEssai = CreerInterface<TInfoBaseEssai>(QString());
      infoEssai->NumeroClient = QString::fromUtf8(c.Installation);
      info = IPtr<IInfoBasePourEnvoiAssistance>(infoEssai);
    }
    auto courrier = Courrier({}, info);
    EXPECT_EQ(courrier->NumeroClient(), QString::fromUtf8(c.Attendu)) << c.Reglage;
    TFicheEnvoiCourrierAssistance fiche;
    fiche.InitialiserFiche(courrier.get(), false);
    fiche.show();
    EXPECT_EQ(fiche.LabelReference->Caption(), u"N° de compte "_s + QString::fromUtf8(c.Attendu));
  }
}

// Refusing the consultation sends no base, even with a base file named.
TEST_F(CourrierAssistanceUtile, SansConsentementPasDeBase) {
  FSessionsEssai->ResultatsTests = {{TypeResultatTestConfigClientsHttp{u"https://essai"_s, etcSucces, {}, {}, {}}}};
  const QString base = Fichier(u"College.orq"_s, "base");
  const auto info = CreerInterface<TInfoBaseEssai>(base);
  auto courrier = Courrier({}, IPtr<IInfoBasePourEnvoiAssistance>(info));
  EXPECT_EQ(courrier->NomBase(), base);
  EXPECT_EQ(courrier->NumeroClient(), u"12345"_s);
  EXPECT_EQ(courrier->FiltreRecherche(), u"Bases (*.orq)|*.orq"_s);
  for (const bool autorise : {false, true}) {
    courrier->SetAvecBase(true);
    TFicheEnvoiCourrierAssistance_Etape2 fiche;
    fiche.InitialiserFiche(courrier.get(), objBaseJointeAChoisir, nullptr, InformationEssai());
    fiche.show();
    EXPECT_TRUE(fiche.CBAvecBase->Checked());
    EXPECT_FALSE(fiche.CBAvecBase->isEnabled());
    EXPECT_TRUE(fiche.LabelRGPD->text().contains(u"consentement-cbc"_s));
    if (autorise) fiche.RBAutoriser->SetChecked(true);
    EXPECT_EQ(fiche.CBAvecBase->isEnabled(), autorise);
    EXPECT_TRUE(fiche.ValiderFermeture());
    EXPECT_EQ(courrier->AvecBase(), autorise);
    EXPECT_EQ(fiche.NbJours(), 5);
  }
}

// A whole request from the event log: the journal uploaded, then the mail, and the success shown.
TEST_F(CourrierAssistanceUtile, EnvoiDuJournalParLeServiceWeb) {
  TServeurAssistanceEssai serveur;
  DemarrerServiceAssistance(serveur);
  if (serveur.Port() == 0) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  const IPtr<IPieceJointeCourrierAssistance> journal(CreerInterface<TPieceJointeJournalEvenement>(
      IPtr<ISourceJournalEvenements>(CreerInterface<TJournalEssai>())));
  const auto guetEnvoi = QuandVisible<TFicheEnvoiCourrierAssistance>([](TFicheEnvoiCourrierAssistance* AFiche) {
    Remplir(*AFiche);
    AFiche->BtnValider->click();
  });
  EXPECT_TRUE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente, nullptr, nullptr, {journal},
                                               objSansBaseJointe));
  EXPECT_EQ(Televerses(serveur), QStringList{u"JournalEvenements.xml"_s});
  EXPECT_EQ(NombreMails(serveur), 1);
  EXPECT_EQ(FBoites.Textes().last(), u"|Votre demande a été envoyée avec succès."_s);
}

// The base leaves only after the consent of the second step, the screen that says what goes: a launch without
// that step sends no base; with it, the default choices send the message alone (the server is not even asked for
// an archive), and "J'autorise" with "Joindre le fichier" sends the archive the server made.
TEST_F(CourrierAssistanceUtile, LaBaseNePartQuApresLeConsentementDeLaDeuxiemeEtape) {
  FSessionsEssai->ResultatsTests = {{TypeResultatTestConfigClientsHttp{u"https://essai"_s, etcSucces, {}, {}, {}}}};
  struct TCas {
    TypeOptionBaseJointe Option;
    bool Autoriser;
    QList<int32_t> Jours;
    QStringList Televerses;
    QByteArray Archive = "PK archive de la base";
  };
  // The last: the server answers an empty archive, which is no base to attach.
  const TCas cas[] = {
      {objSansBaseJointe, false, {}, {}},
      {objBaseJointeEnMemoire, false, {}, {}},
      {objBaseJointeEnMemoire, true, {5}, {u"College_Jean_Moulin.zip"_s}},
      {objBaseJointeEnMemoire, true, {5}, {}, QByteArray()},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Option == objSansBaseJointe ? "sans deuxième étape" : c.Autoriser ? "autorisé" : "par défaut");
    TServeurAssistanceEssai serveur;
    DemarrerServiceAssistance(serveur);
    if (serveur.Port() == 0) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
    const auto info = CreerInterface<TInfoBaseEssai>(u"/srv/orq/Bases/Collège Jean Moulin.orq"_s);
    info->Archive = c.Archive;
    const IPtr<IPieceJointeCourrierAssistance> fichiers(CreerInterface<TPieceJointeFichiersLibres>());
    const bool etape2Attendue = c.Option != objSansBaseJointe;
    bool etape2 = false;
    const auto guetEnvoi = QuandVisible<TFicheEnvoiCourrierAssistance>([&](TFicheEnvoiCourrierAssistance* AFiche) {
      EXPECT_EQ(AFiche->BtnValider->text(), etape2Attendue ? u"Suivant"_s : u"Envoyer"_s);
      Remplir(*AFiche);
      AFiche->BtnValider->click();
    });
    const auto guetEtape2 =
        QuandVisible<TFicheEnvoiCourrierAssistance_Etape2>([&](TFicheEnvoiCourrierAssistance_Etape2* AFiche) {
          etape2 = true;
          EXPECT_TRUE(AFiche->RBNonAutoriser->Checked());
          EXPECT_FALSE(AFiche->RBAutoriser->Checked());
          EXPECT_TRUE(AFiche->LabelContenuEnvoye->isVisible());
          EXPECT_TRUE(AFiche->LabelContenuEnvoye->Caption().contains(u"fichier des profils"_s));
          EXPECT_EQ(AFiche->EditNomFichier->text(), u"Collège Jean Moulin.orq"_s);
          if (c.Autoriser) {
            AFiche->RBAutoriser->SetChecked(true);
            EXPECT_TRUE(AFiche->CBAvecBase->isEnabled());
            EXPECT_TRUE(AFiche->CBAvecBase->Checked());
          }
          AFiche->BtnValider->click();
        });
    EXPECT_TRUE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente,
                                                 IPtr<IInfoBasePourEnvoiAssistance>(info), nullptr, {fichiers},
                                                 c.Option));
    EXPECT_EQ(etape2, etape2Attendue);
    EXPECT_EQ(info->JoursDemandes, c.Jours);
    EXPECT_EQ(Televerses(serveur), c.Televerses);
    EXPECT_EQ(NombreMails(serveur), 1);
  }
}

// A sending that fails shows the question form again with all the user wrote: the address, the function, the
// subject, the ticket and the whole description; the user may then send again or give up.
TEST_F(CourrierAssistanceUtile, UnEnvoiEchoueRouvreLaDemandeAvecToutCeQuiAEteSaisi) {
  TServeurAssistanceEssai serveur;
  OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  const TypeCertificatTest& certificat = JeuCommun().Serveur;
  if (!serveur.Demarrer(certificat.Pem(), certificat.PemCle(), TGestionContactAssistance::CleApi(), u"statut3"_s))
    GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                 QString::fromUtf16(ReglageUrlAssistance), serveur.Url());
  const QString description = u"Le planning ne s'affiche plus.\nDepuis ce matin, en salle 12."_s;
  int32_t affichages = 0;
  QStringList relus;
  const auto guetEnvoi = QuandVisible<TFicheEnvoiCourrierAssistance>([&](TFicheEnvoiCourrierAssistance* AFiche) {
    ++affichages;
    Remplir(*AFiche);
    AFiche->ComboFonction->setCurrentIndex(2);
    AFiche->EditObjet->setText(u"Planning vide"_s);
    AFiche->EditNumTicket->setText(u"12345-A12"_s);
    AFiche->MemoDescription->SetTexte(description);
    AFiche->BtnValider->click();
  });
  const auto guetRetour = std::make_unique<QTimer>();
  guetRetour->setInterval(20);
  QObject::connect(guetRetour.get(), &QTimer::timeout, [&] {
    if (affichages != 1 || !FBoites.Textes().size()) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TFicheEnvoiCourrierAssistance*>(w);
      if (!fiche || !fiche->isVisible()) continue;
      guetRetour->stop();
      relus = {fiche->EditNom->text(), fiche->EditEmail->text(), fiche->ComboFonction->currentText(),
               fiche->EditObjet->text(), fiche->EditNumTicket->text(),
               fiche->MemoDescription->GetTexte().replace(u"\r\n"_s, u"\n"_s)};
      fiche->BtnAnnuler->click();
      return;
    }
  });
  guetRetour->start();
  EXPECT_FALSE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente, nullptr, nullptr, {},
                                                objSansBaseJointe));
  EXPECT_EQ(NombreMails(serveur), 1);
  ASSERT_FALSE(FBoites.Textes().isEmpty());
  EXPECT_TRUE(FBoites.Textes().first().startsWith(u"|Votre demande n'a pas pu être envoyée."_s))
      << FBoites.Textes().first().toStdString();
  EXPECT_EQ(relus, (QStringList{u"Jeanne Dupont"_s, u"jeanne@college.fr"_s, u"Gestion par semaine et absences"_s,
                                u"Planning vide"_s, u"12345-A12"_s, description}));
}

// An attachment that notes the file it is written into and that file's mode at that moment.
class TPieceJointeModeEssai : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORQ_INTERFACES(TPieceJointeModeEssai, TObjetInterfacable, IPieceJointeCourrierAssistance)
 public:
  TPieceJointeModeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetCochee() override { return true; }
  void SetCochee(bool) override {}
  bool EstDisponible() override { return true; }
  bool AvecCaseACocher() override { return true; }
  QString GetLibelle() override { return u"Joindre la note"_s; }
  QString GetNomFichier() override { return u"note.txt"_s; }
  bool EcrireDansFlux(QIODevice* AFlux) override {
    if (auto* fichier = dynamic_cast<QFileDevice*>(AFlux)) Ecrits << fichier->fileName();
    return AFlux->write("note de la demande") > 0;
  }
  QStringList Ecrits;
};

// A folder of a support request as a console left it: the base's archive in it and, when given, the lock of the
// process that made it.
void DeposerDemande(const QString& ADossier, const QByteArray& AVerrou = {}) {
  ASSERT_TRUE(QDir().mkpath(ADossier));
  QFile archive(ADossier + u"/College.zip"_s);
  ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
  archive.write("PK\x05\x06");
  if (AVerrou.isEmpty()) return;
  QFile verrou(ADossier + u"/demande.verrou"_s);
  ASSERT_TRUE(verrou.open(QIODevice::WriteOnly));
  verrou.write(AVerrou);
}

// The number of a process that has ended.
qint64 ProcessusTermine() {
  QProcess processus;
  processus.start(u"true"_s, QStringList());
  if (!processus.waitForStarted(10000)) return 0;
  const qint64 numero = processus.processId();
  processus.waitForFinished(10000);
  return numero;
}

QString ModeDe(const QString& AChemin) {
  struct stat etat {};
  if (::lstat(QFile::encodeName(AChemin).constData(), &etat) != 0) return u"absent"_s;
  return QString::number(etat.st_mode & 07777, 8) + (etat.st_uid == ::geteuid() ? u""_s : u" autre"_s);
}

// A console ended during a support request leaves its folder with the school's base archived in it: the next
// request removes it, whether its console had locked it or not; the folder of a request still running in another
// console (its lock held), the folders of other tasks and a link stay.
TEST_F(CourrierAssistanceUtile, LaDemandeSuivanteEnleveLesDossiersDesDemandesInterrompues) {
  const QString cache = FDossier.filePath(u"cache"_s);
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
  const QString racine = cache + u"/orq-temporaire"_s;
  ASSERT_TRUE(DossierPriveUtilisateur(cache) && DossierPriveUtilisateur(racine));
  const qint64 termine = ProcessusTermine();
  ASSERT_GT(termine, 0);
  DeposerDemande(racine + u"/SAV-sansverrou"_s);
  DeposerDemande(racine + u"/SAV-interrompue"_s, QByteArray::number(termine) + "\nAdminServeurOrq\n\n");
  DeposerDemande(racine + u"/SAV-encours"_s);
  DeposerDemande(racine + u"/Verificateur-autre"_s);
  const QString ailleurs = FDossier.filePath(u"ailleurs"_s);
  DeposerDemande(ailleurs);
  ASSERT_TRUE(QFile::link(ailleurs, racine + u"/SAV-lien"_s));
  QLockFile enCours(racine + u"/SAV-encours/demande.verrou"_s);
  ASSERT_TRUE(enCours.tryLock(0));
  QString dossier;
  {
    const auto courrier = Courrier();
    dossier = courrier->RepertoireTempAssistance();
    EXPECT_TRUE(QFileInfo(dossier).isDir());
    QStringList restants = QDir(racine).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    restants.removeOne(QFileInfo(dossier).fileName());
    restants.removeOne(u"SAV.verrou"_s);
    EXPECT_EQ(restants, (QStringList{u"SAV-encours"_s, u"SAV-lien"_s, u"Verificateur-autre"_s}));
    EXPECT_TRUE(QFileInfo::exists(racine + u"/SAV-encours/College.zip"_s));
    EXPECT_TRUE(QFileInfo::exists(ailleurs + u"/College.zip"_s));
    // A second request of the same console leaves the first one's folder.
    const auto seconde = Courrier();
    EXPECT_TRUE(QFileInfo(dossier).isDir());
    EXPECT_NE(seconde->RepertoireTempAssistance(), dossier);
  }
  EXPECT_FALSE(QFileInfo::exists(dossier));
  enCours.unlock();
  qunsetenv("XDG_CACHE_HOME");
}

// What a support request writes lies in a new folder of the user's alone, in the user's cache folder, made 0700;
// each file is 0600 from its creation, whatever the process's umask; the folder goes with the request. A folder
// that holds it and that others may enter is refused.
TEST_F(CourrierAssistanceUtile, LesFichiersDUneDemandeSontAuSeulUtilisateur) {
  TServeurAssistanceEssai serveur;
  DemarrerServiceAssistance(serveur);
  if (serveur.Port() == 0) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  const QString cache = FDossier.filePath(u"cache"_s);
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
  const mode_t umaskAvant = ::umask(0);
  const auto info = CreerInterface<TInfoBaseEssai>(u"/srv/orq/Bases/College.orq"_s);
  const auto note = CreerInterface<TPieceJointeModeEssai>();
  QString dossier;
  QMap<QString, QString> modes;
  {
    auto courrier = Courrier({IPtr<IPieceJointeCourrierAssistance>(note)}, IPtr<IInfoBasePourEnvoiAssistance>(info));
    dossier = courrier->RepertoireTempAssistance();
    courrier->SetAvecBase(true);
    courrier->PreparerBaseJointe(true, 5);
    ASSERT_FALSE(courrier->NomFichierZip().isEmpty());
    courrier->SetNomExpediteur(u"Jeanne Dupont"_s);
    courrier->SetAdresseExpediteur(u"jeanne@college.fr"_s);
    EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, QString()));
    ASSERT_EQ(note->Ecrits.size(), 1);
    modes[u"dossier"_s] = ModeDe(dossier);
    modes[u"parent"_s] = ModeDe(QFileInfo(dossier).absolutePath());
    modes[u"archive de la base"_s] = ModeDe(courrier->NomFichierZip());
    // The attachment's file is gone once sent; its mode was noted while it was written.
    EXPECT_EQ(ModeDe(note->Ecrits.first()), u"absent"_s);
  }
  ::umask(umaskAvant);
  EXPECT_TRUE(dossier.startsWith(cache + u"/orq-temporaire/SAV-"_s)) << dossier.toStdString();
  EXPECT_EQ(QFileInfo(note->Ecrits.first()).absolutePath(), dossier);
  EXPECT_EQ(modes, (QMap<QString, QString>{{u"dossier"_s, u"700"_s},
                                           {u"parent"_s, u"700"_s},
                                           {u"archive de la base"_s, u"600"_s}}));
  EXPECT_EQ(ModeDe(dossier), u"absent"_s);
  EXPECT_EQ(Televerses(serveur), (QStringList{u"College.zip"_s, u"note.txt"_s}));

  // A folder on the way that others may enter, or a link in its place, is refused with the French reason.
  for (const bool lien : {false, true}) {
    const QString racine = FDossier.filePath(lien ? u"lien"_s : u"ouvert"_s);
    if (lien)
      ASSERT_TRUE(QFile::link(FDossier.filePath(u"cache"_s), racine));
    else
      ASSERT_EQ(::mkdir(QFile::encodeName(racine).constData(), 0755), 0);
    try {
      CreerDossierTemporairePrive(u"SAV"_s, racine);
      ADD_FAILURE() << "accepté : " << racine.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Le dossier "_s + racine +
                                 u" ne peut pas être utilisé : il doit être un dossier de l'utilisateur, fermé à tous "
                                 u"les autres."_s);
    }
  }
  qunsetenv("XDG_CACHE_HOME");
}

}  // namespace courrier_assistance_utile_essai
