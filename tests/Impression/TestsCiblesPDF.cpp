// The PDF of a report's pages, read back by the command-line PDF tools.

#include "Impression/CiblesPDF.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A text grid: one line of text per block.
class TGrilleTexte : public TImprimable {
  ORQ_CLASSE(TGrilleTexte, TImprimable)
 public:
  TGrilleTexte(TRapport* ARapport, int32_t ALignes) : TImprimable(ARapport), FLignes(ALignes) {}
  QSize GetTailleBloc(bool, bool, TypeOptionsBloc& AOptions) override {
    AOptions = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
    return {Rapport()->TaillePage().width(), 400};
  }
  bool ImprimerBloc(TBlocImpression& ABloc, bool) override {
    QPainter& peintre = *Rapport()->GetPage(Rapport()->NumeroDernierePage())->Peintre;
    peintre.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    peintre.drawText(QRect(ABloc.Rect().Left, ABloc.Rect().Top, ABloc.Rect().Width(), 40), Qt::AlignLeft,
                     QStringLiteral("Ligne %1").arg(FCourant + 1));
    return true;
  }
  void Vider() override { FCourant = 0; }
  void Avancer() override { ++FCourant; }
  bool EstTermine() override { return FCourant >= FLignes; }
  TPrinterOrientation GetOrientation() override { return Orientation; }
  TPrinterOrientation Orientation = QPageLayout::Portrait;

 private:
  int32_t FLignes;
  int32_t FCourant = 0;
};

QString Sortie(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  processus.waitForFinished(-1);
  return QString::fromUtf8(processus.readAllStandardOutput());
}

TEST(CiblesPDF, LesPagesSeRelisentAvecLeurTailleLeurEnteteEtLeurPied) {
  TRapport rapport;
  rapport.Options().Orientation = QPageLayout::Portrait;
  rapport.Options().AvecBase = true;
  rapport.Options().NomBase = QStringLiteral("Base essai");
  rapport.Options().Pied = QStringList{QStringLiteral("Pied de page")};
  rapport.Options().NomProduit = QStringLiteral("Orq");
  rapport.Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5)); };
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  Creer<TGrilleTexte>(&rapport, 4);
  Creer<TGrilleTexte>(&rapport, 1)->Orientation = QPageLayout::Landscape;
  rapport.GenererPages();
  rapport.ValiderGenerationPage();

  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("essai.pdf"));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  ASSERT_TRUE(cible->GenererPDFDocument(cible->ListeDocuments().DocumentUnique(), fichier));
  fichier.close();

  const QString info = Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("9"), chemin});
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();
  // 793 × 1122 pixels at 96 pixels per inch, rounded down to points.
  EXPECT_TRUE(info.contains(QStringLiteral("Page    1 size:  594 x 841 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Page    3 size:  841 x 594 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Creator:         Talmeo"))) << info.toStdString();
  const QString texte = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
  for (const char* attendu : {"07/03/2026 09:05 - Page 1 - Base essai", "Ligne 1", "Ligne 4", "Pied de page", "© Orq"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  rapport.LibererPages();
}

TEST(CiblesPDF, LaGenerationSeuleNeLancePas) {
  TRapport rapport;
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  try {
    cible->Lancer();
    ADD_FAILURE();
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TCibleRapportGenerationPDF ne gère pas Lancer"));
  }
}

}  // namespace

namespace {

TEST(CiblesPDF, UnPDFProtegeSOuvreAvecLeMotDePasseUtilisateurEtNAutoriseQueCeQuiEstDemande) {
  QByteArray brut;
  {
    QBuffer tampon(&brut);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    QPainter peintre(&pdf);
    peintre.drawText(100, 100, QStringLiteral("Protégé"));
  }
  QTemporaryDir dossier;
  for (const bool imprimable : {true, false}) {
    const QString chemin = dossier.filePath(QStringLiteral("protege%1.pdf").arg(imprimable));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ProtegerPDF(brut, QStringLiteral("clé€"), imprimable, fichier));
    fichier.close();
    const QString etat = Sortie(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                        QStringLiteral("--password=clé€"), chemin});
    EXPECT_TRUE(etat.contains(QStringLiteral("R = 6"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("stream encryption method: AESv3"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("extract for accessibility: allowed"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("extract for any purpose: not allowed"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("modify document assembly: not allowed"))) << etat.toStdString();
    EXPECT_EQ(etat.contains(QStringLiteral("print high resolution: allowed")), imprimable) << etat.toStdString();
    EXPECT_TRUE(Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("clé€"), chemin})
                    .contains(QStringLiteral("Encrypted:       yes")));
    EXPECT_FALSE(Sortie(QStringLiteral("pdfinfo"), {chemin}).contains(QStringLiteral("Pages:")));
  }
}

TEST(CiblesPDF, LeMotDePasseProprietaireTireDixCaracteresSansAmbiguite) {
  const QString premier = MotDePasseProprietairePDF();
  EXPECT_EQ(premier.size(), 10);
  for (const QChar c : premier) EXPECT_TRUE(QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ").contains(c)) << static_cast<int>(c.unicode());
  EXPECT_NE(MotDePasseProprietairePDF(), premier);
}

}  // namespace

namespace {

TEST(CiblesPDF, LeLancementEcritLeFichierDuJobProtegeParSonMotDePasse) {
  QTemporaryDir dossier;
  TRapport rapport;
  rapport.Options().NomDuJob = QStringLiteral("Emploi/du temps");
  auto* cible = Creer<TCibleRapportPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  cible->OptionsPDF().Repertoire = dossier.path();
  cible->OptionsPDF().ConfirmationRepertoire = false;
  cible->OptionsPDF().PDFProtegeParMdp = true;
  cible->OptionsPDF().PDFModifiable = true;
  cible->OptionsPDF().PDFMotDePasse = QStringLiteral("secret");
  Creer<TGrilleTexte>(&rapport, 3);
  ASSERT_TRUE(rapport.Lancer());
  const QStringList fichiers = QDir(dossier.path()).entryList(QDir::Files);
  ASSERT_EQ(fichiers.size(), 1) << fichiers.join(u',').toStdString();
  const QString chemin = dossier.filePath(fichiers.first());
  EXPECT_TRUE(Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("secret"), chemin})
                  .contains(QStringLiteral("Pages:           2")));
  EXPECT_FALSE(Sortie(QStringLiteral("pdfinfo"), {chemin}).contains(QStringLiteral("Pages:")));
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
}

}  // namespace
