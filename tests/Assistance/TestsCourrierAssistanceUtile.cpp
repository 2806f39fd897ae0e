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

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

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
    AArchive = "PK archive de la base";
    return true;
  }
  void GetDescriptionFichiersBase(QString& AExtension, QString& ATexte, QString& AFiltres) override {
    AExtension = u".orq"_s;
    ATexte = u"/srv/orq/Bases"_s;
    AFiltres = u"Bases (*.orq)|*.orq"_s;
  }
  QList<int32_t> JoursDemandes;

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
  if (serveur.Port() == 0) GTEST_SKIP() << "le service d'essai ne démarre pas ici";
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

// With the base information and no second step, the base is fetched for 0 days and attached.
TEST_F(CourrierAssistanceUtile, BaseRecupereeSansDeuxiemeEtape) {
  TServeurAssistanceEssai serveur;
  DemarrerServiceAssistance(serveur);
  if (serveur.Port() == 0) GTEST_SKIP() << "le service d'essai ne démarre pas ici";
  const auto info = CreerInterface<TInfoBaseEssai>(Fichier(u"Collège Jean Moulin.orq"_s, "base"));
  const IPtr<IPieceJointeCourrierAssistance> fichiers(CreerInterface<TPieceJointeFichiersLibres>());
  const auto guetEnvoi = QuandVisible<TFicheEnvoiCourrierAssistance>([](TFicheEnvoiCourrierAssistance* AFiche) {
    EXPECT_EQ(AFiche->BtnValider->text(), u"Envoyer"_s);
    EXPECT_EQ(AFiche->LabelReference->Caption(), u"N° de compte 12345"_s);
    Remplir(*AFiche);
    AFiche->BtnValider->click();
  });
  EXPECT_TRUE(TCourrierAssistanceUtile::Lancer(InformationEssai(), FSessions, FAttente,
                                               IPtr<IInfoBasePourEnvoiAssistance>(info), nullptr, {fichiers},
                                               objSansBaseJointe));
  EXPECT_EQ(info->JoursDemandes, QList<int32_t>{0});
  EXPECT_EQ(Televerses(serveur), QStringList{u"College_Jean_Moulin.zip"_s});
}

}  // namespace courrier_assistance_utile_essai
