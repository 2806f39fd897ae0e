// Printer availability and the printer's margins and resolution, through Qt's print support, against a private
// print scheduler: a cupsd started for each test on a free loopback port, with its configuration, spool and logs
// in a folder of its own, reached through CUPS_SERVER. Queues are made and checked with lpadmin and lpstat.

#include "Dessin/ImpressionDessin.h"
#include "Impression/CibleImprimante.h"
#include "Impression/GestionImprimante.h"
#include "Impression/OptionsImpression.h"
#include "Impression/RapportExemple.h"
#include "../OutilsImpression.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace outils_impression;

namespace {

QString Fixtures() { return QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) + QStringLiteral("/cups"); }

QString Programme(const QString& ANom) {
  const QString trouve = QStandardPaths::findExecutable(ANom);
  return !trouve.isEmpty() ? trouve
                           : QStandardPaths::findExecutable(ANom, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// The private scheduler; stopped when it goes.
class TOrdonnanceurPrive {
 public:
  ~TOrdonnanceurPrive() {
    if (FCupsd.state() != QProcess::NotRunning) {
      FCupsd.terminate();
      if (!FCupsd.waitForFinished()) FCupsd.kill();
      FCupsd.waitForFinished();
    }
  }

  // Empty when the scheduler answers; otherwise why it could not start.
  QString Demarrer() {
    const QString cupsd = Programme(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) return QStringLiteral("cupsd introuvable (paquet cups-daemon)");
    if (Programme(QStringLiteral("lpadmin")).isEmpty()) return QStringLiteral("lpadmin introuvable (paquet cups-client)");
    if (!FDossier.isValid()) return QStringLiteral("dossier temporaire impossible");
    const QDir dossier(FDossier.path());
    for (const char* sous : {"cache", "etat", "spool", "tmp", "journaux"}) dossier.mkpath(QLatin1String(sous));
    // The filters run as the scheduler's own user: they go through the folder and write their temporary files.
    const QFileDevice::Permissions lecture = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;
    QFile::setPermissions(FDossier.path(), lecture);
    QFile::setPermissions(dossier.filePath(QStringLiteral("tmp")),
                          lecture | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    ::chmod(QFile::encodeName(dossier.filePath(QStringLiteral("tmp"))).constData(), 01777);
    {
      QTcpServer libre;
      if (!libre.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("aucun port libre");
      FPort = libre.serverPort();
    }
    if (!Ecrire(QStringLiteral("cupsd.conf")) || !Ecrire(QStringLiteral("cups-files.conf")))
      return QStringLiteral("configuration illisible dans ") + Fixtures();
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(FPort).toLocal8Bit());
    // Nothing of the user's own choice of printer.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    FCupsd.setProcessChannelMode(QProcess::MergedChannels);
    FCupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dossier.filePath(QStringLiteral("cupsd.conf")),
                         QStringLiteral("-s"), dossier.filePath(QStringLiteral("cups-files.conf"))});
    if (!FCupsd.waitForStarted()) return QStringLiteral("cupsd ne démarre pas : ") + FCupsd.errorString();
    // It listens once its configuration is read; a scheduler that stops says why in its log.
    for (int essai = 0; essai < 400; ++essai) {
      if (FCupsd.state() == QProcess::NotRunning)
        return QStringLiteral("cupsd s'est arrêté : ") + QString::fromLocal8Bit(FCupsd.readAll()) + Journal();
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, FPort);
      if (socket.waitForConnected(200)) return {};
      QThread::msleep(25);
    }
    return QStringLiteral("cupsd n'écoute pas : ") + Journal();
  }

  // The output of a client program run against the scheduler; ACode its exit code.
  QString Client(const QString& ANom, const QStringList& AArguments, int* ACode = nullptr) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(Programme(ANom), AArguments);
    p.waitForFinished();
    if (ACode != nullptr) *ACode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
  }

  // A queue of the PDF backend with the test printer's description.
  bool AjouterFilePDF(const QString& ANom) const {
    int code = -1;
    Client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), ANom, QStringLiteral("-E"), QStringLiteral("-v"),
                                       QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                       Fixtures() + QStringLiteral("/imprimante-essai.ppd")},
           &code);
    return code == 0;
  }

  QString Journal() const {
    QFile f(FDossier.filePath(QStringLiteral("journaux/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
  }

 private:
  bool Ecrire(const QString& ANom) {
    QFile modele(Fixtures() + u'/' + ANom + QStringLiteral(".in"));
    if (!modele.open(QIODevice::ReadOnly)) return false;
    QString texte = QString::fromUtf8(modele.readAll());
    texte.replace(QStringLiteral("@PORT@"), QString::number(FPort));
    texte.replace(QStringLiteral("@DOSSIER@"), FDossier.path());
    QFile sortie(FDossier.filePath(ANom));
    return sortie.open(QIODevice::WriteOnly) && sortie.write(texte.toUtf8()) > 0;
  }

  QTemporaryDir FDossier;
  QProcess FCupsd;
  quint16 FPort = 0;
};

// One scheduler for the tests of a process (the print library keeps the server it first reached); each test
// starts without queue.
class ImprimantesCups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gOrdonnanceur = new TOrdonnanceurPrive();
    gRaison = new QString(gOrdonnanceur->Demarrer());
  }
  static void TearDownTestSuite() {
    delete gOrdonnanceur;
    delete gRaison;
  }
  void SetUp() override {
    if (!gRaison->isEmpty()) GTEST_SKIP() << gRaison->toStdString();
    for (const QString& file : FOrdonnanceur.Client(QStringLiteral("lpstat"), {QStringLiteral("-e")})
                                   .split(u'\n', Qt::SkipEmptyParts))
      FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-x"), file.trimmed()});
    TUtilitaireGestionImprimante::DefinirSysteme(nullptr);
    TUtilitaireGestionImprimante::EnregistrerSourceResolution();
  }
  void TearDown() override { TConvertisseurUnitesImp::DefinirSourceImprimante(nullptr); }

  static inline TOrdonnanceurPrive* gOrdonnanceur = nullptr;
  static inline QString* gRaison = nullptr;
  TOrdonnanceurPrive& FOrdonnanceur = *gOrdonnanceur;
};

TEST_F(ImprimantesCups, SansFileAucuneImprimanteNEstDisponible) {
  int code = -1;
  EXPECT_TRUE(FOrdonnanceur.Client(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &code).trimmed().isEmpty());
  const TEnregistrementBoites boites;
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_EQ(boites.Textes(), QStringList{"Impression impossible !|Aucune imprimante n'est disponible"});
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  const TOptionsCibleImprimante options;
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(options.MargesNonImprimable().Valeur(i), 0.0);
  EXPECT_THROW(TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcImprimante), EImpressionResolution);
}

TEST_F(ImprimantesCups, UneFilePDFParDefautEstDisponibleAvecSesMarges) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF"))) << FOrdonnanceur.Journal().toStdString();
  int code = -1;
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("EssaiPDF")}, &code);
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(FOrdonnanceur.Client(QStringLiteral("lpstat"), {QStringLiteral("-d")}).contains("EssaiPDF"));

  const TEnregistrementBoites boites;
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_TRUE(boites.Textes().isEmpty()) << boites.Textes().join('\n').toStdString();
  EXPECT_EQ(TUtilitaireGestionImprimante::NomImprimanteCourante(), "EssaiPDF");
  // The converters of the current printer take the resolution of the device a job paints on.
  uint64_t poignee = 0;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(poignee));
  std::unique_ptr<QPrinter> reglages;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetDevMode(poignee, reglages));
  EXPECT_EQ(reglages->printerName(), "EssaiPDF");
  const TConvertisseurUnitesImp convertisseur(TypeGenreHandleConvertisseur::ghcImprimante);
  EXPECT_EQ(convertisseur.PixelsPerInchPrinter(), QSize(reglages->resolution(), reglages->resolution()));
  // 18 points at the left (6.35 mm, rounded up to 6.4) and 36 points at the top (12.7 mm).
  const TOptionsCibleImprimante options;
  const TMarges& marges = options.MargesNonImprimable();
  EXPECT_DOUBLE_EQ(marges.Gauche(), 0.64);
  EXPECT_DOUBLE_EQ(marges.Haut(), 1.27);
  EXPECT_DOUBLE_EQ(marges.Droite(), marges.Gauche());
  EXPECT_DOUBLE_EQ(marges.Bas(), marges.Haut());
  EXPECT_EQ(marges.Unite(), TypeUniteImp::impCentimetre);
}

TEST_F(ImprimantesCups, UneFileSansDefautNeSuffitPas) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF"))) << FOrdonnanceur.Journal().toStdString();
  EXPECT_TRUE(FOrdonnanceur.Client(QStringLiteral("lpstat"), {QStringLiteral("-e")}).contains("EssaiPDF"));
  const TEnregistrementBoites boites;
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_EQ(boites.Textes(), QStringList{"Impression impossible !|Aucune imprimante par défaut"});
  const TOptionsCibleImprimante options;
  EXPECT_DOUBLE_EQ(options.MargesNonImprimable().Gauche(), 0.0);
}

TEST_F(ImprimantesCups, UnIndexAuDelaDesFilesRevientALaFileParDefaut) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF")));
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("EssaiPDF")});
  TUtilitaireGestionImprimante::SetPrinterIndex(1);
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  EXPECT_EQ(TUtilitaireGestionImprimante::PrinterIndex(), -1);
  TUtilitaireGestionImprimante::SetPrinterIndex(3);
  uint64_t poignee = 0;
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(poignee));
  EXPECT_EQ(TUtilitaireGestionImprimante::PrinterIndex(), 0);
  EXPECT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(poignee));
  std::unique_ptr<QPrinter> reglages;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetDevMode(poignee, reglages));
  EXPECT_EQ(reglages->printerName(), "EssaiPDF");
}

// The folder where the PDF queue's backend writes the jobs of the user running the tests.
QString DossierSortiePDF() {
  const passwd* utilisateur = ::getpwuid(::getuid());
  return QDir(QString::fromLocal8Bit(utilisateur != nullptr ? utilisateur->pw_dir : "/root")).filePath(QStringLiteral("PDF"));
}

QString SortieOutilCups(const QString& AProgramme, const QStringList& AArguments) {
  QProcess p;
  p.start(AProgramme, AArguments);
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF the queue's backend writes for the job of that title, once the queue is empty; empty when none comes.
QString AttendreSortiePDF(const TOrdonnanceurPrive& AOrdonnanceur, const QString& ATitre) {
  const QDir sortie(DossierSortiePDF());
  for (int essai = 0; essai < 600; ++essai) {
    const QString jobs = AOrdonnanceur.Client(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("EssaiPDF")});
    const QStringList trouves = sortie.entryList({ATitre + QStringLiteral("*.pdf")}, QDir::Files);
    if (!trouves.isEmpty() && jobs.trimmed().isEmpty()) return sortie.filePath(trouves.first());
    QThread::msleep(50);
  }
  return {};
}

// The file goes with the test.
struct TNettoyage {
  QString Fichier;
  ~TNettoyage() { QFile::remove(Fichier); }
};

// The box of every word of a page that pdftotext -bbox reads, in points from the sheet's top left corner.
QRectF BoiteDesMots(const QString& AFichier, int APage) {
  const QString boites = SortieOutilCups(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(APage),
                                          QStringLiteral("-l"), QString::number(APage), AFichier, QStringLiteral("-")});
  QRectF boite;
  for (const QString& ligne : boites.split(u'\n')) {
    if (!ligne.contains(QStringLiteral("<word"))) continue;
    const auto attribut = [&](const char* ANom) {
      const QString cle = QString::fromLatin1(ANom) + QStringLiteral("=\"");
      return ligne.mid(ligne.indexOf(cle) + cle.size()).section(u'"', 0, 0).toDouble();
    };
    const QRectF mot(QPointF(attribut("xMin"), attribut("yMin")), QPointF(attribut("xMax"), attribut("yMax")));
    boite = boite.isNull() ? mot : boite.united(mot);
  }
  return boite;
}

// The sample report on the test queue, its header, body and footer in the margins asked, in centimetres.
class TRapportSurFile {
 public:
  explicit TRapportSurFile(const QString& ATitre) {
    RemplirRapportExemple(Rapport);
    Rapport.Options().NomDuJob = ATitre;
    Cible = Creer<TCibleRapportImprimante>(&Rapport);
    Rapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCibleImprimante);
    Rapport.SetCibleRapport(Cible, TypeCibleRapport::impCibleImprimante);
    bool formatModifie = false;
    Cible->ActualiserParametres(formatModifie);
  }
  TRapport Rapport;
  TCibleRapportImprimante* Cible;
};

TEST_F(ImprimantesCups, LesMargesDemandeesTiennentSurLaFeuilleImprimee) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF"))) << FOrdonnanceur.Journal().toStdString();
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("EssaiPDF")});
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("EssaiPDF"), QStringLiteral("-o"),
                                                   QStringLiteral("pdftops-renderer-default=pdftocairo")});
  const TEnregistrementBoites boites;
  const QString titre = QStringLiteral("marges%1").arg(QDateTime::currentMSecsSinceEpoch());
  TRapportSurFile impression(titre);
  // The queue cannot print 6.35 mm at the left and right, 12.7 mm at the top and bottom: each margin is wider.
  const TMarges& nonImprimable = impression.Cible->Options().MargesNonImprimable();
  ASSERT_DOUBLE_EQ(nonImprimable.Gauche(), 0.64);
  ASSERT_DOUBLE_EQ(nonImprimable.Haut(), 1.27);
  TMarges& marges = impression.Rapport.Options().MargesPage;
  marges.SetGauche(2.0);
  marges.SetHaut(2.5);
  marges.SetDroite(1.5);
  marges.SetBas(3.0);
  impression.Rapport.SetRangePage(1, 1);
  ASSERT_TRUE(impression.Rapport.Lancer()) << boites.Textes().join('\n').toStdString();
  const QString fichier = AttendreSortiePDF(FOrdonnanceur, titre);
  ASSERT_FALSE(fichier.isEmpty()) << FOrdonnanceur.Journal().toStdString();
  const TNettoyage nettoyage{fichier};
  ASSERT_TRUE(SortieOutilCups(QStringLiteral("pdfinfo"), {fichier}).contains(QStringLiteral("595 x 842 pts")));

  // The text block's four margins on the sheet, each within a millimetre of the one asked.
  const QRectF texte = BoiteDesMots(fichier, 1);
  ASSERT_FALSE(texte.isNull());
  const double mm = 72.0 / 25.4;
  const struct {
    const char* Cote;
    double Mesure;
    double Demandee;
  } cotes[] = {
      {"gauche", texte.left() / mm, 20.0},
      {"haut", texte.top() / mm, 25.0},
      {"droite", (595.276 - texte.right()) / mm, 15.0},
      {"bas", (841.89 - texte.bottom()) / mm, 30.0},
  };
  for (const auto& c : cotes) EXPECT_NEAR(c.Mesure, c.Demandee, 1.0) << c.Cote;
}

// A run in landscape takes the band the queue cannot print on a landscape sheet (its portrait top and bottom at
// the left and right), and the paper of the report turned.
TEST_F(ImprimantesCups, UnePagePaysagePrendLesMargesNonImprimablesDeLaFeuillePaysage) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF"))) << FOrdonnanceur.Journal().toStdString();
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("EssaiPDF")});
  const TEnregistrementBoites boites;
  const QString titre = QStringLiteral("paysage%1").arg(QDateTime::currentMSecsSinceEpoch());
  TRapportSurFile impression(titre);
  impression.Rapport.Options().Orientation = QPageLayout::Landscape;
  auto* grille = dynamic_cast<TImprimableGrilleExemple*>(impression.Rapport.GetImprimable(0));
  ASSERT_NE(grille, nullptr);
  grille->Orientation = QPageLayout::Landscape;
  impression.Rapport.SetRangePage(1, 1);
  ASSERT_TRUE(impression.Rapport.Lancer()) << boites.Textes().join('\n').toStdString();
  const TNettoyage nettoyage{AttendreSortiePDF(FOrdonnanceur, titre)};
  const TMarges& marges = impression.Cible->Options().MargesNonImprimable();
  EXPECT_DOUBLE_EQ(marges.Gauche(), 1.27);
  EXPECT_DOUBLE_EQ(marges.Haut(), 0.64);
  EXPECT_EQ(impression.Rapport.TaillePapier(), QSize(2970, 2100));
}

TEST_F(ImprimantesCups, LesPagesDeuxATroisDuRapportExempleSortentDeLaFilePDFSurLaFeuille) {
  ASSERT_TRUE(FOrdonnanceur.AjouterFilePDF(QStringLiteral("EssaiPDF"))) << FOrdonnanceur.Journal().toStdString();
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("EssaiPDF")});
  // The PostScript of the queue made by the renderer that keeps the text readable in the backend's PDF.
  FOrdonnanceur.Client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("EssaiPDF"), QStringLiteral("-o"),
                                                   QStringLiteral("pdftops-renderer-default=pdftocairo")});
  const TEnregistrementBoites boites;
  // A title of its own: the backend names the file after it.
  const QString titre = QStringLiteral("essai%1").arg(QDateTime::currentMSecsSinceEpoch());
  TRapportSurFile impression(titre);
  TRapport& rapport = impression.Rapport;
  auto* cible = impression.Cible;
  EXPECT_EQ(cible->OptionsImprimante().FormatPapier, 9);
  rapport.SetRangePage(2, 3);
  ASSERT_TRUE(rapport.Lancer()) << boites.Textes().join('\n').toStdString();
  EXPECT_EQ(cible->TitresTravaux(), QStringList{titre});

  // The job goes through the filters, then the backend writes it.
  const QString fichier = AttendreSortiePDF(FOrdonnanceur, titre);
  ASSERT_FALSE(fichier.isEmpty()) << FOrdonnanceur.Journal().toStdString();
  const TNettoyage nettoyage{fichier};

  const QString info = SortieOutilCups(QStringLiteral("pdfinfo"), {fichier});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
  // Every word of the two pages lies inside the sheet.
  const QString boitesMots = SortieOutilCups(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fichier, QStringLiteral("-")});
  int mots = 0;
  for (const QString& ligne : boitesMots.split(u'\n')) {
    if (!ligne.contains(QStringLiteral("<word"))) continue;
    ++mots;
    const auto attribut = [&](const char* ANom) {
      const QString cle = QString::fromLatin1(ANom) + QStringLiteral("=\"");
      return ligne.mid(ligne.indexOf(cle) + cle.size()).section(u'"', 0, 0).toDouble();
    };
    EXPECT_GE(attribut("xMin"), 0.0) << ligne.toStdString();
    EXPECT_GE(attribut("yMin"), 0.0) << ligne.toStdString();
    EXPECT_LE(attribut("xMax"), 595.0) << ligne.toStdString();
    EXPECT_LE(attribut("yMax"), 842.0) << ligne.toStdString();
  }
  EXPECT_GT(mots, 50);
  const QString texte = SortieOutilCups(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichier, QStringLiteral("-")});
  EXPECT_TRUE(texte.contains(QStringLiteral("Page 2"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Page 3"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("Page 1\n"))) << texte.toStdString();
}

}  // namespace
