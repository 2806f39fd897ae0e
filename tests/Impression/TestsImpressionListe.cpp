// The printing of a list: its export lines read back, the report of the rows and columns chosen written as a PDF
// and read by the command-line PDF tools, and the print dialog's choices and refusals.

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Impression/CibleImprimante.h"
#include "Impression/CiblesPDF.h"
#include "Impression/ImpressionListe.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/QzSkinTransfert.h"
#include "OutilsImpression.h"
#include "support/DispositionFenetres.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace impression_liste {

using outils_impression::TEnregistrementBoites;
using outils_impression::TSystemeScripte;

QString Sortie(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  processus.waitForFinished(-1);
  return QString::fromUtf8(processus.readAllStandardOutput());
}

// An item with the delimiter, quotes, a line break or nothing comes back as it was exported.
TEST(ImpressionListe, UneLigneExporteeSeRelitEnSesElements) {
  const QList<QStringList> cas{{u"Nom"_s, u"Prénom"_s, u"Classe"_s},
                               {u"a\tb"_s, u"dit \"oui\""_s, QString()},
                               {u"\"entre\""_s, u"deux\nlignes"_s, u"fin"_s},
                               {QString(), QString()},
                               {u"seul"_s}};
  for (const QStringList& items : cas) {
    const QString ligne = LigneExportCSV(items, u'\t');
    SCOPED_TRACE(ligne.toStdString());
    EXPECT_EQ(ItemsLigneExportListe(ligne, u'\t'), items);
  }
}

// The title lines of a list's export make its columns' titles (a group's title, then its column's, as the list
// shows them one above the other); the lines after them, and only those, are its rows.
TEST(ImpressionListe, LesLignesDeTitresDeLExportFontLesTitresDesColonnes) {
  struct Cas {
    const char* Nom;
    QStringList Export;
    int32_t Titres;
    QStringList Colonnes;
    QList<QStringList> Lignes;
  };
  const Cas cas[] = {
      {"une ligne de titres", {u"Nom\tClasse"_s, u"Durand\t3A"_s}, 1, {u"Nom"_s, u"Classe"_s}, {{u"Durand"_s, u"3A"_s}}},
      {"un groupe au-dessus de ses colonnes",
       {u"Mode de connexion\tDélégation d'authentification\t"_s, u"\tAucune\tCAS"_s, u"Mode administratif\t\t"_s,
        u"Mode enseignant"_s},
       2,
       {u"Mode de connexion"_s, u"Délégation d'authentification : Aucune"_s, u"CAS"_s},
       {{u"Mode administratif"_s, QString(), QString()}, {u"Mode enseignant"_s, QString(), QString()}}},
      {"des titres seuls", {u"Nom\tClasse"_s, u"\tNiveau"_s}, 2, {u"Nom"_s, u"Classe : Niveau"_s}, {}},
      {"sans ligne de titres, la première en tient lieu", {u"a\tb"_s, u"c\td"_s}, 0, {u"a"_s, u"b"_s},
       {{u"c"_s, u"d"_s}}},
      {"rien d'exporté", {}, 1, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TContenuListeImpression contenu = ContenuLignesExportees(c.Export, c.Titres, u'\t');
    EXPECT_EQ(contenu.Colonnes, c.Colonnes);
    EXPECT_EQ(contenu.Lignes, c.Lignes);
  }
}

TContenuListeImpression ContenuEssai(int ALignes) {
  TContenuListeImpression contenu;
  contenu.Titre = u"Élèves"_s;
  contenu.Colonnes = {u"Nom"_s, u"Classe"_s, u"Prénom"_s};
  for (int i = 1; i <= ALignes; ++i)
    contenu.Lignes.append({u"Nom %1"_s.arg(i), u"Classe %1"_s.arg(i), u"Prénom %1"_s.arg(i)});
  contenu.LignesSelection = {contenu.Lignes.value(2), contenu.Lignes.value(6)};
  return contenu;
}

class ImpressionListePDF : public ::testing::Test {
 protected:
  // The report of AChoix written as one PDF; its text page by page.
  QStringList Pages(const TContenuListeImpression& AContenu, const TChoixImpressionListe& AChoix) {
    TRapport rapport;
    RemplirRapportListe(rapport, AContenu, AChoix);
    auto* cible = Creer<TCibleRapportPDF>(&rapport);
    rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
    rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
    cible->OptionsPDF().Repertoire = FDossier.path();
    cible->OptionsPDF().ConfirmationRepertoire = false;
    EXPECT_TRUE(rapport.Lancer());
    const QStringList fichiers = QDir(FDossier.path()).entryList({u"*.pdf"_s}, QDir::Files);
    if (fichiers.size() != 1) {
      ADD_FAILURE() << fichiers.join(u',').toStdString();
      return {};
    }
    const QString chemin = FDossier.filePath(fichiers.front());
    const QString info = Sortie(u"pdfinfo"_s, {chemin});
    const int nombre = info.mid(info.indexOf(u"Pages:"_s) + 6).section(u'\n', 0, 0).trimmed().toInt();
    QStringList pages;
    for (int page = 1; page <= nombre; ++page)
      pages.append(Sortie(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                            QString::number(page), chemin, u"-"_s}));
    QFile::remove(chemin);
    return pages;
  }
  QTemporaryDir FDossier;
  TEnregistrementBoites Boites;
};

// Every row in the columns kept and in their order, the column titles on each page, the title on the first only,
// the footer and the header's date and page number.
TEST_F(ImpressionListePDF, LesColonnesChoisiesDansLeurOrdreAvecLeursTitresSurChaquePage) {
  TChoixImpressionListe choix;
  choix.Colonnes = {2, 0};
  choix.Titre = u"Élèves de 6e A"_s;
  choix.Pied = u"Pied de page essai"_s;
  const QStringList pages = Pages(ContenuEssai(150), choix);
  ASSERT_GE(pages.size(), 2);
  const QString tout = pages.join(u'\n');
  for (int i : {1, 75, 150}) {
    EXPECT_TRUE(tout.contains(u"Nom %1"_s.arg(i))) << i;
    EXPECT_TRUE(tout.contains(u"Prénom %1"_s.arg(i))) << i;
  }
  EXPECT_FALSE(tout.contains(u"Classe"_s)) << tout.toStdString();
  for (qsizetype p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    const QString& page = pages[p];
    const qsizetype prenom = page.indexOf(QRegularExpression(u"Prénom\\s+Nom\\s*\\n"_s));
    EXPECT_GE(prenom, 0) << page.toStdString();
    EXPECT_EQ(page.contains(u"Élèves de 6e A"_s), p == 0);
    EXPECT_TRUE(page.contains(u"Pied de page essai"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Page %1"_s.arg(p + 1))) << page.toStdString();
  }
  // No error: only where the file went.
  ASSERT_EQ(Boites.Boites().size(), 1);
  EXPECT_EQ(Boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsInformation);
  EXPECT_TRUE(Boites.Boites()[0].Message.startsWith(u"Le fichier PDF a été enregistré : "_s))
      << Boites.Boites()[0].Message.toStdString();
}

// "Sélection" prints the selected rows alone; without a title, no title line.
TEST_F(ImpressionListePDF, LaSelectionSeuleNImprimeQueSesLignes) {
  TChoixImpressionListe choix;
  choix.Colonnes = {0, 1, 2};
  choix.SelectionSeule = true;
  choix.AvecPage = false;
  const QStringList pages = Pages(ContenuEssai(20), choix);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Nom 3 "_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(u"Nom 7 "_s)) << pages[0].toStdString();
  for (int i : {1, 2, 4, 8, 20}) EXPECT_FALSE(pages[0].contains(u"Nom %1 "_s.arg(i))) << i;
  EXPECT_FALSE(pages[0].contains(u"Élèves"_s));
}

// The pages are laid out at 600 dots an inch: the list's 8-point text is 8 points in the PDF (67 dots, 8.04 points),
// where 96 dots an inch made it 11 pixels, 8.25 points. Each text's size is read from the page's uncompressed
// content: the font's size times the scale set just before it.
TEST_F(ImpressionListePDF, UnTexteDeHuitPointsFaitHuitPointsDansLePDF) {
  TChoixImpressionListe choix;
  choix.Colonnes = {0, 1};
  choix.AvecPage = false;
  choix.AvecDate = false;
  TRapport rapport;
  RemplirRapportListe(rapport, ContenuEssai(1), choix);
  auto* cible = Creer<TCibleRapportPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  cible->OptionsPDF().Repertoire = FDossier.path();
  cible->OptionsPDF().ConfirmationRepertoire = false;
  cible->OptionsPDF().PDFModifiable = true;
  ASSERT_TRUE(rapport.Lancer());
  const QStringList fichiers = QDir(FDossier.path()).entryList({u"*.pdf"_s}, QDir::Files);
  ASSERT_EQ(fichiers.size(), 1);
  const QString ouvert = FDossier.filePath(u"ouvert.qdf"_s);
  Sortie(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, FDossier.filePath(fichiers.first()), ouvert});
  QFile fichier(ouvert);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << "qpdf n'a rien écrit";
  static const QRegularExpression echelle(uR"(^([0-9.]+) 0 0 -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ cm$)"_s);
  static const QRegularExpression police(uR"(^/F\d+ ([0-9.]+) Tf)"_s);
  double facteur = 1;
  QList<double> tailles;
  for (const QByteArray& ligne : fichier.readAll().split('\n')) {
    const QString texte = QString::fromLatin1(ligne);
    if (const auto m = echelle.match(texte); m.hasMatch()) facteur = m.captured(1).toDouble();
    else if (const auto p = police.match(texte); p.hasMatch()) tailles.append(p.captured(1).toDouble() * facteur);
  }
  // The column titles in bold, then the row; the copyright's 5 points after them.
  ASSERT_GE(tailles.size(), 2);
  for (int i : {0, 1}) EXPECT_NEAR(tailles[i], 8.0, 0.05) << i;
}

class FicheImpressionListe : public ::testing::Test {
 protected:
  FicheImpressionListe() {
    Systeme.Imprimantes->Imprimantes = {u"Bureau"_s};
    Systeme.Imprimantes->ParDefaut = u"Bureau"_s;
  }
  TSystemeScripte Systeme;
  TEnregistrementBoites Boites;
};

// "Sélection" is offered and chosen only with selected rows; every column is printed at first; the list goes to
// the printer or to a PDF only.
TEST_F(FicheImpressionListe, LaSelectionNEstOfferteQuAvecDesLignesSelectionnees) {
  for (const bool avecSelection : {true, false}) {
    SCOPED_TRACE(avecSelection);
    TContenuListeImpression contenu = ContenuEssai(10);
    if (!avecSelection) contenu.LignesSelection.clear();
    TFicheImpressionListe fiche(nullptr, contenu);
    TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
    EXPECT_EQ(panneau->RBSelection->isEnabled(), avecSelection);
    EXPECT_EQ(panneau->RBSelection->isChecked(), avecSelection);
    EXPECT_EQ(panneau->RBTout->isChecked(), !avecSelection);
    EXPECT_TRUE(panneau->RBExtraction->isHidden());
    EXPECT_TRUE(panneau->RBSortieEmail->isHidden());
    EXPECT_FALSE(panneau->RBSortiePDF->isHidden());
    EXPECT_EQ(panneau->EdtSelection->ElementsDestination().Count(), 3);
    TChoixImpressionListe choix;
    ASSERT_TRUE(fiche.Choix(choix));
    EXPECT_EQ(choix.Colonnes, (QList<int32_t>{0, 1, 2}));
    EXPECT_EQ(choix.SelectionSeule, avecSelection);
    EXPECT_EQ(choix.Titre, u"Élèves"_s);
    EXPECT_TRUE(choix.AvecDate);
    EXPECT_TRUE(choix.AvecPage);
  }
  EXPECT_TRUE(Boites.Boites().isEmpty());
}

// Choosing another output changes only the output's own settings: the dialog keeps its height and its tabs and
// buttons stay where they are, under the pointer that clicked them.
TEST_F(FicheImpressionListe, LesControlesRestentEnPlaceDUneSortieALAutre) {
  TFicheImpressionListe fiche(nullptr, ContenuEssai(10));
  TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  const auto places = [&] {
    QApplication::processEvents();
    return QList<QRect>{fiche.geometry(),
                        QRect(panneau->PageControle->mapTo(&fiche, QPoint()), panneau->PageControle->size()),
                        QRect(panneau->BoutonPrint->mapTo(&fiche, QPoint()), panneau->BoutonPrint->size())};
  };
  const QList<QRect> imprimante = places();
  QTest::mouseClick(panneau->RBSortiePDF, Qt::LeftButton, {}, QPoint(4, panneau->RBSortiePDF->height() / 2));
  ASSERT_TRUE(panneau->RBSortiePDF->isChecked());
  ASSERT_TRUE(panneau->PanelPDF->isVisible());
  EXPECT_EQ(places(), imprimante);
  QTest::mouseClick(panneau->RBSortieImprimante, Qt::LeftButton, {}, QPoint(4, panneau->RBSortieImprimante->height() / 2));
  ASSERT_TRUE(panneau->PanelImprimante->isVisible());
  EXPECT_EQ(places(), imprimante);
  // Neither output is cut: each panel has the height it asks for.
  for (QWidget* sortie : {panneau->PanelImprimante, panneau->PanelPDF}) {
    (sortie == panneau->PanelPDF ? panneau->RBSortiePDF : panneau->RBSortieImprimante)->click();
    QApplication::processEvents();
    EXPECT_GE(sortie->height(), sortie->sizeHint().height()) << sortie->objectName().toStdString();
  }
  fiche.hide();
}

// Asked from a list's menu near the screen's edge, the dialog opens centred on the main window, not pressed
// against the edge beside the pointer.
TEST_F(FicheImpressionListe, LaFicheSOuvreAuCentreDeLaFenetrePrincipale) {
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget principale;
  principale.setGeometry(ecran.adjusted(10, 10, -10, -10));
  principale.show();
  DefinirFichePrincipale(&principale);
  const auto oublier = qScopeGuard([] {
    DefinirFichePrincipale(nullptr);
    ReinitialiserPositionCurseur();
  });
  DefinirPositionCurseur(ecran.bottomRight() - QPoint(20, 20));
  TFicheImpressionListe fiche(&principale, ContenuEssai(10));
  QRect vue;
  QTimer::singleShot(0, &fiche, [&] {
    vue = fiche.geometry();
    fiche.Fermer(mrCancel);
  });
  fiche.ShowModal();
  ASSERT_LT(vue.height(), ecran.height()) << "the screen is too low for the test";
  EXPECT_LE((vue.center() - principale.geometry().center()).manhattanLength(), 4)
      << vue.x() << "," << vue.y() << " " << vue.width() << "x" << vue.height() << " dans " << ecran.width() << "x"
      << ecran.height();
}

// Without any printer the paper formats are the papers the console knows under their French names, A4 chosen, and
// the fonts the system's families; the dialog shows every caption whole, nothing outside its parent or over its
// neighbour.
TEST(FicheImpressionListeSansImprimante, LesFormatsEtLesPolicesSontOffertsEtToutSeLit) {
  const TSystemeScripte systeme;
  const TEnregistrementBoites boites;
  TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
  TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
  QStringList formats;
  for (int i = 0; i < panneau->ELabelFormat->count(); ++i) formats << panneau->ELabelFormat->itemText(i);
  for (const QPageSize::PageSizeId papier : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter})
    EXPECT_TRUE(formats.contains(NomFrancaisPapier(QPageSize(papier)))) << formats.join(u", ").toStdString();
  EXPECT_EQ(panneau->ELabelFormat->currentText(), u"A4"_s);
  EXPECT_GT(panneau->EFont->count(), 0);
  EXPECT_FALSE(panneau->EFont->currentText().isEmpty());
  // The paper chosen is the one printed: its code goes with the choices.
  TChoixImpressionListe choix;
  ASSERT_TRUE(fiche.Choix(choix));
  EXPECT_EQ(choix.FormatPapier, CodeDuPapier(QPageSize(QPageSize::A4)));
  panneau->ELabelFormat->setCurrentText(u"A3"_s);
  ASSERT_TRUE(fiche.Choix(choix));
  EXPECT_EQ(choix.FormatPapier, CodeDuPapier(QPageSize(QPageSize::A3)));
  fiche.show();
  QApplication::processEvents();
  disposition_essai::EnregistrerCapture(&fiche, u"impression-liste"_s);
  EXPECT_EQ(disposition_essai::LibellesRognes(&fiche), QStringList());
  EXPECT_EQ(disposition_essai::WidgetsHorsDeLeurParent(&fiche), QStringList());
  EXPECT_EQ(disposition_essai::WidgetsQuiSeChevauchent(&fiche), QStringList());
  EXPECT_TRUE(boites.Boites().isEmpty());
}

// No paper of the dialog without a printer, nor any of Qt's papers, is named in English: each has a French name
// (ISO sizes their usual names), the papers a table lacks their size in millimetres.
TEST(FicheImpressionListeSansImprimante, LesFormatsSontNommesEnFrancais) {
  static const QRegularExpression anglais(
      uR"(\b(envelope|letter|legal|executive|ledger|tabloid|custom|small|statement|postcard|italian|imperial|arch|)"
      uR"(fan ?fold|german|note|comm|monarch|personal|invite|chou|kaku|you|prc)\b)"_s,
      QRegularExpression::CaseInsensitiveOption);
  const TSystemeScripte systeme;
  const TEnregistrementBoites boites;
  TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
  QComboBox* formats = fiche.Panneau()->ELabelFormat;
  ASSERT_GT(formats->count(), 0);
  QStringList offerts;
  for (int i = 0; i < formats->count(); ++i) {
    offerts << formats->itemText(i);
    EXPECT_FALSE(formats->itemText(i).contains(anglais)) << formats->itemText(i).toStdString();
    // The name shown is the one of the paper printed.
    EXPECT_EQ(formats->itemText(i), NomFrancaisPapier(PapierDuCode(formats->itemData(i).toInt())));
  }
  EXPECT_EQ(offerts.removeDuplicates(), 0) << offerts.join(u", ").toStdString();
  EXPECT_EQ(formats->itemText(formats->findData(CodeDuPapier(QPageSize(QPageSize::A4)))), u"A4"_s);
  // The list open, for a look at the names as the user reads them.
  fiche.show();
  formats->showPopup();
  QApplication::processEvents();
  disposition_essai::EnregistrerCapture(formats->view()->window(), u"impression-liste-formats"_s);
  formats->hidePopup();
  for (int id = 0; id < QPageSize::LastPageSize; ++id) {
    const QString nom = NomFrancaisPapier(QPageSize(static_cast<QPageSize::PageSizeId>(id)));
    EXPECT_FALSE(nom.isEmpty()) << id;
    EXPECT_FALSE(nom.contains(anglais)) << id << ' ' << nom.toStdString();
  }
  const struct {
    QPageSize Papier;
    QString Nom;
  } cas[] = {
      {QPageSize(QPageSize::A4), u"A4"_s},
      {QPageSize(QPageSize::B5), u"B5"_s},
      {QPageSize(QPageSize::Letter), u"Lettre US"_s},
      {QPageSize(QPageSize::Legal), u"Légal US"_s},
      {QPageSize(QPageSize::Executive), u"Exécutif"_s},
      {QPageSize(QPageSize::Tabloid), u"Tabloïd"_s},
      {QPageSize(QPageSize::DLE), u"Enveloppe DL"_s},
      {QPageSize(QPageSize::C5E), u"Enveloppe C5"_s},
      {QPageSize(QPageSize::Comm10E), u"Enveloppe n° 10"_s},
      // Papers the table lacks: their portrait size, a decimal comma when a tenth is needed.
      {QPageSize(QPageSize::ArchA), u"228,6 × 304,8 mm"_s},
      {QPageSize(QSizeF(150, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), u"100 × 150 mm"_s},
      {QPageSize(), u"Personnalisé"_s},
  };
  for (const auto& c : cas) EXPECT_EQ(NomFrancaisPapier(c.Papier), c.Nom) << c.Papier.name().toStdString();
  EXPECT_TRUE(boites.Boites().isEmpty());
}

// A column taken out is not printed; with none left the dialog says why and prints nothing; a title box unticked
// gives no title.
TEST_F(FicheImpressionListe, SansColonneLaFicheRefuseEnFrancais) {
  TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
  TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
  panneau->EdtSelection->Retirer(1);
  panneau->findChild<QCheckBox*>(u"ChkTitre"_s)->setChecked(false);
  TChoixImpressionListe choix;
  ASSERT_TRUE(fiche.Choix(choix));
  EXPECT_EQ(choix.Colonnes, (QList<int32_t>{0, 2}));
  EXPECT_TRUE(choix.Titre.isEmpty());
  for (uint32_t c : {0u, 2u}) panneau->EdtSelection->Retirer(c);
  EXPECT_FALSE(fiche.Choix(choix));
  EXPECT_EQ(Boites.Textes(), QStringList{u"Impression impossible|Choisissez au moins une colonne à imprimer."_s});
}

// A print system whose one queue writes each job as a numbered PDF file of a folder.
class TImprimantesVersPDF final : public TImprimantesSysteme {
 public:
  explicit TImprimantesVersPDF(const QString& ADossier) : FDossier(ADossier) {}
  QStringList Noms() override { return {u"Bureau"_s}; }
  QString NomParDefaut() override { return u"Bureau"_s; }
  std::unique_ptr<QPrinter> CreerPrinter(const QString&) override {
    auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    imprimante->setOutputFormat(QPrinter::PdfFormat);
    imprimante->setOutputFileName(QDir(FDossier).filePath(u"travail%1.pdf"_s.arg(++Travaux)));
    return imprimante;
  }
  int Travaux = 0;

 private:
  QString FDossier;
};

// The dialog's choices kept in a registry store of the test's own, its printer writing PDF files.
class FicheImpressionListeRouverte : public ::testing::Test {
 protected:
  FicheImpressionListeRouverte() {
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
    auto systeme = std::make_unique<TImprimantesVersPDF>(FDossier.path());
    Systeme = systeme.get();
    TUtilitaireGestionImprimante::DefinirSysteme(std::move(systeme));
  }
  ~FicheImpressionListeRouverte() override {
    TUtilitaireGestionImprimante::DefinirSysteme(nullptr);
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  // Clicked on its left, where a box or a round button has its mark.
  static void Cliquer(QAbstractButton* ABouton) {
    ASSERT_TRUE(ABouton->isVisible()) << ABouton->objectName().toStdString();
    QTest::mouseClick(ABouton, Qt::LeftButton, {}, QPoint(std::min(8, ABouton->width() / 2), ABouton->height() / 2));
  }
  // The jobs the queue wrote: its settings are also made for other needs than a job.
  QStringList Travaux() const {
    QStringList fichiers;
    for (int n = 1; n <= Systeme->Travaux; ++n)
      if (const QString chemin = FDossier.filePath(u"travail%1.pdf"_s.arg(n)); QFileInfo::exists(chemin))
        fichiers.append(chemin);
    return fichiers;
  }
  // "Imprimer" clicked; the save dialog of a PDF, when it comes, answered with AFichier as a user types it.
  void Imprimer(TFicheImpressionListe& AFiche, const QString& AFichier) {
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, [&] {
      for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        auto* dialogue = qobject_cast<QFileDialog*>(fenetre);
        auto* saisie = dialogue && dialogue->isVisible() ? dialogue->findChild<QLineEdit*>(u"fileNameEdit"_s) : nullptr;
        if (!saisie) continue;
        veille.stop();
        // The path pasted whole: typed, it opens the completion's list, which takes the Return.
        saisie->setText(AFichier);
        QTest::keyClick(saisie, Qt::Key_Return);
        return;
      }
    });
    veille.start(20);
    Cliquer(AFiche.Panneau()->BoutonPrint);
  }
  static QString PagePDF(const QString& AFichier) {
    return Sortie(u"pdfinfo"_s, {AFichier}).section(u"Page size:"_s, 1, 1).section(u'\n', 0, 0).simplified();
  }
  QTemporaryDir FDossier;
  TImprimantesVersPDF* Systeme;
  TEnregistrementBoites Boites;
};

// The dialog reopens with the choices the list was last printed with, as they were printed: the output, the
// orientation, the paper (an A3 of the PDF comes back A3; then an A5 of the printer), the footer, the date box and the
// font's size.
TEST_F(FicheImpressionListeRouverte, LaFicheRevientAvecLesChoixDeLaDerniereImpression) {
  const QString pdf = FDossier.filePath(u"liste.pdf"_s);
  {
    TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
    TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
    fiche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    // The defaults of a first print.
    EXPECT_TRUE(panneau->RBSortieImprimante->isChecked());
    EXPECT_TRUE(panneau->Portrait->isChecked());
    Cliquer(panneau->Paysage);
    Cliquer(panneau->RBSortiePDF);
    Cliquer(panneau->PDFRBA3);
    Cliquer(panneau->findChild<QCheckBox*>(u"ChkPied"_s));
    auto* pied = panneau->findChild<QLineEdit*>(u"EPied"_s);
    pied->setFocus();
    QTest::keyClicks(pied, u"College Jean-Moulin"_s);
    Cliquer(panneau->findChild<QCheckBox*>(u"ImpressionDateEtHeure"_s));
    panneau->ETailleFont->setCurrentText(u"10"_s);
    Imprimer(fiche, pdf);
  }
  ASSERT_TRUE(QFileInfo::exists(pdf)) << Boites.Textes().join(u'\n').toStdString();
  EXPECT_EQ(PagePDF(pdf), u"1191 x 842 pts (A3)"_s);
  EXPECT_TRUE(Sortie(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"College Jean-Moulin"_s));
  {
    TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
    TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
    EXPECT_TRUE(panneau->RBSortiePDF->isChecked());
    EXPECT_TRUE(panneau->Paysage->isChecked());
    EXPECT_TRUE(panneau->PDFRBA3->isChecked());
    EXPECT_TRUE(panneau->findChild<QCheckBox*>(u"ChkPied"_s)->isChecked());
    EXPECT_EQ(panneau->findChild<QLineEdit*>(u"EPied"_s)->text(), u"College Jean-Moulin"_s);
    EXPECT_FALSE(panneau->findChild<QCheckBox*>(u"ImpressionDateEtHeure"_s)->isChecked());
    EXPECT_TRUE(panneau->findChild<QCheckBox*>(u"ImpressionNumeroPage"_s)->isChecked());
    EXPECT_EQ(panneau->ETailleFont->currentText(), u"10"_s);
    // Now on the printer, on A5 in portrait.
    fiche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    Cliquer(panneau->RBSortieImprimante);
    Cliquer(panneau->Portrait);
    panneau->ELabelFormat->setCurrentText(u"A5"_s);
    Imprimer(fiche, QString());
  }
  ASSERT_EQ(Travaux().size(), 1);
  EXPECT_EQ(PagePDF(Travaux().first()), u"420 x 595 pts (A5)"_s);
  TFicheImpressionListe fiche(nullptr, ContenuEssai(5));
  TQzSkinImprimanteListeDesign* panneau = fiche.Panneau();
  EXPECT_TRUE(panneau->RBSortieImprimante->isChecked());
  EXPECT_TRUE(panneau->Portrait->isChecked());
  EXPECT_EQ(panneau->ELabelFormat->currentText(), u"A5"_s);
  EXPECT_EQ(panneau->findChild<QLineEdit*>(u"EPied"_s)->text(), u"College Jean-Moulin"_s);
  // The only box: where the PDF file went.
  ASSERT_EQ(Boites.Boites().size(), 1) << Boites.Textes().join(u'\n').toStdString();
  EXPECT_EQ(Boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsInformation);
  EXPECT_TRUE(Boites.Boites()[0].Message.startsWith(u"Le fichier PDF a été enregistré : "_s));
}

// A list is printed under its own name, or its nearest named part's, or its dialog's title; never under the main
// window's title, which names the program.
TEST(ImpressionListe, LeTitreVientDeLaListeOuDeSonDialogue) {
  QWidget principale;
  principale.setWindowTitle(u"Administration Serveur"_s);
  auto* page = new QWidget(&principale);
  auto* liste = new QWidget(page);
  EXPECT_EQ(TitreListeAImprimer(liste), QString());
  page->setAccessibleName(u"Journal des opérations"_s);
  EXPECT_EQ(TitreListeAImprimer(liste), u"Journal des opérations"_s);
  liste->setAccessibleName(u"Événements"_s);
  EXPECT_EQ(TitreListeAImprimer(liste), u"Événements"_s);
  QDialog dialogue;
  dialogue.setWindowTitle(u"Comptes"_s);
  auto* autre = new QWidget(&dialogue);
  EXPECT_EQ(TitreListeAImprimer(autre), u"Comptes"_s);
}

}  // namespace impression_liste
